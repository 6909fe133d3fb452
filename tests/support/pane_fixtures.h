#pragma once
// Fixtures of the pane tests: a pane in a pane frame over the program's stock
// manager on the simulated market (kSimDate, seeded with it), the market's
// clock at 10:00, a user folder of the test's own and one colour scheme.
//
// PaneFrameFixture: each pane frame fills a frame manager made for it (the
// grids count their rows only under one); the stock manager's notify window
// is a window of its own, and the frame manager ends the stock manager when
// its window goes (the tear-down ends it otherwise).
//
// PaneHostFixture: the pane frames sit under one frame manager made for the
// test, which is also the stock manager's notify window; the program's clock
// (win32::Clock) follows the market's.
//
// AskState: what a pane's command-update handler says of a command.
#include "app/framemgr/framemgr.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/modedata.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "pane_test_env.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/msgmap.h"

#include <gtest/gtest.h>

namespace sorvik::test {

// What a window's command-update handler says of a command: enabled and
// checked as 1 or 0, -1 while it says nothing.
struct StateCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

// Asks `wnd` for the state of command `id`.
StateCmdUI AskState(CWnd* wnd, UINT id);

// Whether the quote service delivers what it has at each step of a
// PaneFrameFixture's set-up: after connecting (before the stock manager
// exists) and after the stock manager's start.
struct PaneFramePumps {
    bool afterConnect = true;
    bool afterStockMgr = true;
};

// The host of a PaneHostFixture, and when the quote service connects.
struct PaneHost {
    int width = 1000;
    int height = 900;
    // The stock manager starts before the quote service connects (after the
    // connection otherwise).
    bool connectAfterStockMgr = false;
};

class PaneFrameFixture : public ::testing::Test {
protected:
    using Pumps = PaneFramePumps;
    PaneFrameFixture() = default;
    explicit PaneFrameFixture(Pumps pumps) : m_pumps(pumps) {}

    void SetUp() override;
    void TearDown() override;

    // A frame manager of this size with a pane frame filling it, holding one
    // pane of `mode` on `data` (which it takes). The pane is made ready; with
    // `fit` it is first laid over the whole frame and shown, and sized after.
    // Null, with a failure naming `what`, when a step fails or the pane is
    // not a `Pane`.
    template <class Pane>
    Pane* MakePane(int mode, CModeData* data, int width, int height, const char* what, bool fit = true) {
        CPaneWnd* made = nullptr;
        if (!MakePaneFrame(mode, data, width, height, &made)) return nullptr;
        auto* pane = dynamic_cast<Pane*>(made);
        if (!pane) {
            ADD_FAILURE() << "no " << what;
            return nullptr;
        }
        ReadyPane(pane, fit);
        return pane;
    }

    // Moves the market's clock by `seconds`, `step` seconds at a time,
    // delivering what each step brings.
    void Run(int seconds, int step = 1);
    // The window's picture as `name` in the folder SORVIK_PICS names, when it
    // names one.
    static void SavePicture(HWND wnd, const char* name);

    TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kSimDate, 10 * 3600)};
    TestColorScheme scheme;
    CWnd notify;
    CStockMgr* mgr = nullptr;
    HWND hostHwnd = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;
    CPaneFrame* frame = nullptr;

private:
    // The host and the frame with the pane's record, and the frame's first
    // pane in `pane`; false, with a failure, when the host or the frame is not
    // made.
    bool MakePaneFrame(int mode, CModeData* data, int width, int height, CPaneWnd** pane);
    void ReadyPane(CPaneWnd* pane, bool fit);

    Pumps m_pumps;
};

class PaneHostFixture : public ::testing::Test {
protected:
    using Host = PaneHost;
    PaneHostFixture() = default;
    explicit PaneHostFixture(Host host) : m_host(host) {}

    void SetUp() override;
    void TearDown() override;

    // Between the quote service's start and the stock manager's: what the
    // stock manager is to find, such as user files (a fatal failure stops the
    // set-up).
    virtual void BeforeStockMgr() {}
    // Windows a test made of its own beside the pane frame, closed once the
    // frame is gone and before its records are.
    virtual void DropOwnWindows() {}

    // A pane frame at `rect` under the host holding one pane of `mode` on
    // `data` (which it takes), and the frame's first pane; null, with a
    // failure and `frame` null, when the frame is not made.
    CPaneWnd* MakePaneFrame(int mode, CModeData* data, const CRect& rect);
    // Closes the pane frame and drops its records.
    void DropPaneFrame();
    // Moves the market's clock and the program's by `seconds`, a second at a
    // time, delivering what each second brings.
    void Run(int seconds);

    TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kSimDate, 10 * 3600)};
    TestColorScheme scheme;
    CFrameMgr* host = nullptr;
    HWND hostHwnd = nullptr;
    CStockMgr* mgr = nullptr;
    CPaneFrame* frame = nullptr;
    CPaneRecord* record = nullptr;
    CPaneRecordList records;

private:
    Host m_host;
};

} // namespace sorvik::test
