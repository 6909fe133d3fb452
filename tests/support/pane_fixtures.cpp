/*
 * Builds pane frames over a stock manager fed by simulated quotes, in two arrangements.
 * PaneFrameFixture makes its host together with the pane frame, after the stock manager is
 * running, while PaneHostFixture makes the host first and lets the stock manager notify it. In
 * both, time moves only when a test calls Run, which advances the clock and then pumps the quotes
 * that have come due. Both tear-downs close the pane frame before dropping the records, since the
 * frame was created on the address of that list.
 */
#include "pane_fixtures.h"

#include "resources/ui.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sorvik::test {

StateCmdUI AskState(CWnd* wnd, UINT id) {
    StateCmdUI ui;
    ui.m_nID = id;
    // FALSE keeps DoUpdate from disabling a command that has no handler, so an unanswered command
    // leaves both fields at -1.
    ui.DoUpdate(wnd, FALSE);
    return ui;
}

// ---- PaneFrameFixture ----

void PaneFrameFixture::SetUp() {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ASSERT_TRUE(scheme.ok());
    ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(InitSimQuotes(kSimDate, kSimDate, &clock, &RelayQuoteToStockMgr, nullptr));
    ASSERT_TRUE(ConnectSimQuotes(m_pumps.afterConnect));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(mgr, &notify, home.str().c_str()));
    if (m_pumps.afterStockMgr) VDPump();
}

void PaneFrameFixture::TearDown() {
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    frame = nullptr;
    if (::IsWindow(hostHwnd)) ::DestroyWindow(hostHwnd);
    win32ui::PumpPendingMessages();
    // The list holds the same pointer as `record`, so it is emptied before the record is deleted.
    records.clear();
    delete record;
    record = nullptr;
    // The frame manager ends the stock manager it finds when its window goes.
    if (g_pStockMgr == mgr) delete mgr;
    g_pStockMgr = nullptr;
    mgr = nullptr;
    StopSimQuotes();
    notify.DestroyWindow();
}

bool PaneFrameFixture::MakePaneFrame(int mode, CModeData* data, int width, int height, CPaneWnd** pane) {
    auto* host = new CFrameMgr;
    if (!host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED | WS_CLIPCHILDREN, CRect(0, 0, width, height), nullptr,
                        0)) {
        ADD_FAILURE() << "no frame";
        // No record has taken `data` yet, so it is freed here; once AddModeData has it, later
        // failure paths must leave it alone.
        delete data;
        return false;
    }
    hostHwnd = host->m_hWnd;
    host->ShowWindow(SW_SHOW);
    record = new CPaneRecord;
    record->SetModeNo(mode);
    record->AddModeData(data, mode);
    records.push_back(record);
    frame = new CPaneFrame;
    CRect client;
    host->GetClientRect(&client);
    if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, host, 1, &records)) {
        ADD_FAILURE() << "no pane frame";
        return false;
    }
    *pane = frame->GetPaneWnd(0);
    return true;
}

// InitialUpdate runs once the pane has its final rectangle, and is skipped for a pane that is
// already ready. Any size message from MoveWindow came before that update, so WM_SIZE is sent
// again for the ready pane to lay itself out.
void PaneFrameFixture::ReadyPane(CPaneWnd* pane, bool fit) {
    CRect inside;
    if (fit) {
        frame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
    }
    if (!pane->IsReady()) pane->InitialUpdate();
    if (fit) pane->SendMessage(WM_SIZE, 0, MAKELPARAM(inside.Width(), inside.Height()));
}

void PaneFrameFixture::Run(int seconds, int step) {
    // Whole steps are taken: Run(10, 5) advances and pumps twice. `step` must be positive, and
    // must divide `seconds` for the clock to move by exactly that much.
    for (int i = 0; i < seconds; i += step) {
        clock.Advance(step * 1000);
        VDPump();
    }
}

void PaneFrameFixture::SavePicture(HWND wnd, const char* name) {
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, (std::string(dir) + "/" + name).c_str()));
}

// ---- PaneHostFixture ----

void PaneHostFixture::SetUp() {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    ASSERT_TRUE(scheme.ok());
    win32::Clock::SetTestTime(clock.NowMs() * 1000);
    host = new CFrameMgr;
    ASSERT_TRUE(host->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, m_host.width, m_host.height),
                               nullptr, 0));
    hostHwnd = host->m_hWnd;
    ASSERT_TRUE(InitSimQuotes(kSimDate, kSimDate, &clock, &RelayQuoteToStockMgr, nullptr));
    if (!m_host.connectAfterStockMgr) {
        ASSERT_TRUE(ConnectSimQuotes());
    }
    // Runs after InitSimQuotes in either order of connection, so an override can rely on the quote
    // service being initialised, but on its being connected only when connectAfterStockMgr is
    // false.
    ASSERT_NO_FATAL_FAILURE(BeforeStockMgr());
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(mgr, host, home.str().c_str()));
    if (m_host.connectAfterStockMgr) {
        ASSERT_TRUE(ConnectSimQuotes());
    }
}

void PaneHostFixture::TearDown() {
    DropPaneFrame();
    if (mgr) {
        // The stock manager is ended before the host window goes. With the global cleared, the
        // host finds no manager to end a second time.
        g_pStockMgr = nullptr;
        mgr->Fini();
        delete mgr;
        mgr = nullptr;
    }
    if (::IsWindow(hostHwnd)) ::DestroyWindow(hostHwnd);
    win32ui::PumpPendingMessages();
    StopSimQuotes();
    win32::Clock::ClearTestTime();
}

CPaneWnd* PaneHostFixture::MakePaneFrame(int mode, CModeData* data, const CRect& rect) {
    record = new CPaneRecord;
    record->SetModeNo(mode);
    record->AddModeData(data, mode);
    records.push_back(record);
    frame = new CPaneFrame;
    if (!frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, host, 1, &records)) {
        ADD_FAILURE() << "the pane frame was not created";
        // A frame that got a window is freed by destroying it; only one without a window is
        // deleted directly. The record stays in `records` for DropPaneFrame to release.
        if (frame->GetSafeHwnd()) frame->DestroyWindow();
        else delete frame;
        frame = nullptr;
        return nullptr;
    }
    return frame->GetPaneWnd(0);
}

void PaneHostFixture::DropPaneFrame() {
    // A frame deletes itself when its window goes.
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    else delete frame;
    frame = nullptr;
    DropOwnWindows();
    records.clear();
    delete record;
    record = nullptr;
}

void PaneHostFixture::Run(int seconds) {
    for (int s = 0; s < seconds; ++s) {
        // Both clocks move by the same second, 1000 ms and 1000000 µs, before the pump, so quote
        // handlers see them agree.
        clock.Advance(1000);
        win32::Clock::Advance(1000000);
        VDPump();
    }
}

} // namespace sorvik::test
