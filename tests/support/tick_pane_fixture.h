#pragma once
// A tick pane in a pane frame over the simulated exchange with a test clock.
// Quote notifications of the service are sent to the pane as the stock
// manager relays them (message 1124, kind and record).
#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ticktest {

inline constexpr uint64_t kSeed = 20240605;
inline constexpr int kDate = 20240605;

// A child kind that counts what the pane tells it and is always available.
class CCountingChild : public CTickChildWnd {
    DECLARE_DYNCREATE(CCountingChild)
public:
    BOOL IsAvailable() override { return TRUE; }
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override {
        ++notified;
        if (forThisSymbol) ++concerned;
        CTickChildWnd::OnVDDataNotify(kind, data, forThisSymbol);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_VSCROLL) scrolls.push_back(static_cast<int>(LOWORD(wParam)));
        if (message == WM_KEYDOWN) keys.push_back(static_cast<UINT>(wParam));
        return CTickChildWnd::WindowProc(message, wParam, lParam);
    }
    int notified = 0;
    int concerned = 0;
    std::vector<int> scrolls;
    std::vector<UINT> keys;
};

// A tick pane whose every kind is the counting child.
class CCountingTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CCountingTickPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind >= 1 && kind <= tickpane::kKindCount ? RUNTIME_CLASS(CCountingChild) : nullptr;
    }
};

class TickPaneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the frame with one tick pane on `symbol` in `layout`.
    CTickPaneWnd* MakePane(const char* symbol, int layout, bool counting, int width = 900, int height = 560);
    // Destroys the frame, its pane and the host window.
    void TearDownPane();
    // Moves the clock and sends the service's notifications to the pane.
    void Run(int seconds);
    // The pane on `symbol` in `layout` showing child `kind` in the sub-mode
    // place, offered beside the time-and-sales list as the settings sheet's
    // rotation list does; null when the pane or the kind cannot be shown.
    CTickChildWnd* ShowSubKind(const char* symbol, int kind, int layout = 2);
    // Shows the pane and writes its picture to $SORVIK_PICS/name when set.
    void SavePanePicture(const char* name);
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle);

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CWnd host;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CTickPaneWnd* pane = nullptr;
    // The pane class MakePane uses when set (else by `counting`).
    CRuntimeClass* paneClass = nullptr;
    sorvik::test::QuoteNotices relayed;
};

} // namespace ticktest
