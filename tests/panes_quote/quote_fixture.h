#pragma once
// The simulated exchange with a test clock, a quote pool of a few symbols and
// a colour scheme, for the quote-table engine and the quote grids. The quote
// service's notifications are collected and can be handed to the tests.
#include "common/paint/colorset.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quotetest {

inline constexpr uint64_t kSeed = 20240605;
inline constexpr int kDate = 20240605;

class QuoteFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Moves both clocks (the exchange's and the program's) and pumps the
    // quote service; the notifications land in `relayed`.
    void Run(int seconds);
    // The quote store behind a key, for tests that set a field by hand.
    static qv::SymbolData* Store(CStockKey* key) { return const_cast<qv::SymbolData*>(key->GetData()); }
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle);

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CStockkeyPoolMgr pool;
    sorvik::test::QuoteNotices relayed;
};

} // namespace quotetest
