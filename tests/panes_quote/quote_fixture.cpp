/*
 * Brings up a simulated quote service for each test and takes it down again. SetUp fixes the
 * program clock to the exchange clock before starting the service, then connects and pumps it;
 * Relay copies its notices into the fixture. TearDown clears the pool's keys before the service
 * ends.
 */
#include "quote_fixture.h"

#include "common/base/appwnd.h"
#include "resources/ui.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

namespace quotetest {

namespace {

} // namespace

void QuoteFixture::SetUp() {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ASSERT_TRUE(scheme.ok());

    win32::Clock::SetTestTime(clock.NowMs() * 1000);
    sim::SetQuoteExchange(kSeed, kDate);
    VDSetClock(&clock);
    VDSetNotifyCallback(&QuoteFixture::Relay, this);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    VDRTConnectInfo info;
    ASSERT_TRUE(VDRTConnect(&info));
    VDPump();
    pool.Init("quote table test");
}

void QuoteFixture::TearDown() {
    pool.ClearPoolStockKey();
    VDFini();
    VDSetClock(nullptr);
    VDSetNotifyCallback(nullptr, nullptr);
    win32::Clock::ClearTestTime();
}

void QuoteFixture::Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
    auto* self = static_cast<QuoteFixture*>(ctx);
    sorvik::test::CopyQuoteNotice(msg, kind, handle, &self->relayed);
}

void QuoteFixture::Run(int seconds) {
    // The clocks differ in unit: Run(5) adds 5000 milliseconds here and 5000000 microseconds
    // below.
    clock.Advance(static_cast<int64_t>(seconds) * 1000);
    win32::Clock::Advance(static_cast<int64_t>(seconds) * 1000000);
    // Cleared before pumping, so relayed holds this run's notices only.
    relayed.clear();
    VDPump();
}

} // namespace quotetest
