// The main frame's command gate: which commands run and which items show
// enabled while logged out, and while connected for a user with or without
// exchange rights; the frame's own commands (exit); and the refresh of fonts
// and panes after the system parameters changed.
#include "frame_fixture.h"

#include "app/mainframe/newsbarhost.h"
#include "app/mainframe/newsbarsettingdlg.h"
#include "info/newsbarmodedata.h"

#include "common/paint/fontmgr.h"
#include "kit/xtpcommandbars.h"
#include "common/base/sysparam.h"
#include "qvs/qvsapi.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace frametest {
namespace {

// An item of a window (as a bar's control or a menu item would be) whose
// enabled state the frame sets.
struct ItemProbe : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

// A child window of the frame that records the pane messages it gets.
class PaneProbe : public CWnd {
public:
    std::vector<UINT> got;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == 0x604 || message == 0x609) got.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class FrameCommandGate : public FrameTest {
protected:
    void TearDown() override {
        QVSSetConnState(0);
        QVSSetUserInfo(0, "");
        FrameTest::TearDown();
    }
    // The frame's answer for an item of command `id`: 1 enabled, 0 disabled,
    // -1 untouched.
    int StateOf(UINT id, bool withElement = true) {
        ItemProbe probe;
        probe.m_nID = id;
        if (withElement) probe.m_pOther = frame;
        frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        return probe.enabled;
    }
    // Logged out (0), connected with exchange rights (1) or without (2).
    void SetSession(int kind) {
        ASSERT_TRUE(QVSSetConnState(kind == 0 ? 0 : 2));
        ASSERT_TRUE(QVSSetUserInfo(0, kind == 1 ? "1,2" : ""));
    }
};

TEST_F(FrameCommandGate, OfflineCommandsAreTheScreensRefreshRecentPagesAndExit) {
    const struct {
        UINT id;
        bool offline;
    } cases[] = {
        {9450, true},  {9459, true},  {9460, false}, {6460, true},  {6468, true},  {6469, true},
        {6471, true},  {6472, false}, {6203, true},  {6202, false}, {57616, true}, {57631, true},
        {57632, false}, {57665, true}, {1942, true},  {1940, false}, {2001, false}, {6402, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CMainFrame::IsOfflineCommand(c.id) != FALSE, c.offline) << c.id;
}

// 1 enabled, 0 disabled, for each session kind: logged out, connected with
// exchange rights, connected without.
TEST_F(FrameCommandGate, ItemsShowEnabledByConnectionAndExchangeRights) {
    const struct {
        UINT id;
        int loggedOut, withRights, withoutRights;
    } cases[] = {
        {1940, 1, 0, 0},    // login: the frame manager's rule while connected
        {1912, 1, -1, 1},   // connection settings (the frame manager's)
        {7007, 1, 1, 1},    // the system pop-ups (always enabled)
        {7008, 1, 1, 1},
        {7009, 0, -1, 1},
        {6258, 1, 1, 1},    // offered in every state (the tool bars' pop-up buttons)
        {6270, 1, 1, 1},
        {1941, 0, 1, 1},    // logout
        {11077, 0, 0, 1},   // (the test user's settings hold no account)
        {24001, 0, -1, 1},  // the account pop-up and the third-level items
        {25000, 0, 1, 1},
        {5075, 0, -1, 1},
        {6402, 0, 1, 0},    // a colour preset
        {2001, 0, 1, 0},    // a top-menu address item
        {57664, 0, 1, 0},   // about
    };
    for (int kind = 0; kind < 3; ++kind) {
        SetSession(kind);
        for (const auto& c : cases) {
            const int want = kind == 0 ? c.loggedOut : kind == 1 ? c.withRights : c.withoutRights;
            EXPECT_EQ(StateOf(c.id), want) << "session " << kind << ", command " << c.id;
        }
    }
}

// Offline commands keep their own rules while logged out: the status-bar tab
// of screen 0 stays enabled, as connected.
TEST_F(FrameCommandGate, OfflineCommandsKeepTheirOwnRulesWhileLoggedOut) {
    SetSession(0);
    EXPECT_EQ(StateOf(6460), 1);
    SetSession(2);
    EXPECT_EQ(StateOf(6460), 0) << "without exchange rights only the listed items show";
}

// The check before a command runs has no item: the gate leaves it alone, so
// that a user without exchange rights can still run a command, and a logged
// out user's command is stopped by the command gate instead.
TEST_F(FrameCommandGate, CommandsRunWithoutExchangeRightsAndStopWhileLoggedOut) {
    for (int kind : {2, 0}) {
        SetSession(kind);
        EXPECT_EQ(StateOf(6402, false), -1) << kind;
        frame->SetColorPreset(0);
        ::SendMessage(hFrame, WM_COMMAND, 6402, 0);
        EXPECT_EQ(frame->GetColorPreset(), kind == 2 ? 1 : 0) << kind;
    }
}

// The system menu as a logged-out user opens it: the login and the exit
// enabled, the rest greyed; its picture for a person to look at.
TEST_F(FrameCommandGate, TheSystemMenuOffersLoginAndExitWhileLoggedOut) {
    SetSession(0);
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png = (std::filesystem::path(wanted ? wanted : home->str()) / "mainframe-loggedout-menu.png").string();
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 760);
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_TRUE(menuBar && menuBar->GetControls()->GetCount() > 0);
    menuBar->SetVisible(TRUE);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    std::map<int, BOOL> enabled;
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        CXTPControls* items = popup->GetControls();
        for (int i = 0; i < items->GetCount(); ++i) enabled[items->GetAt(i)->GetID()] = items->GetAt(i)->GetEnabled();
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str());
        return 0;
    });
    CPoint p = menuBar->GetControl(0)->GetRect().CenterPoint();
    win32ui::SimulateMouse(menuBar->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    const std::map<int, BOOL> want = {{1940, TRUE}, {1942, TRUE}, {1941, FALSE}, {1923, FALSE}, {1927, FALSE}};
    for (const auto& [id, on] : want) {
        ASSERT_TRUE(enabled.count(id)) << id;
        EXPECT_EQ(enabled[id], on) << id;
    }
}

// A bar item without an update rule of its own, greyed while logged out,
// is enabled again after the login.
TEST_F(FrameCommandGate, BarItemsGreyedWhileLoggedOutComeBackAfterTheLogin) {
    CXTPMenuBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    ASSERT_TRUE(menuBar);
    CXTPControl* item = menuBar->GetControls()->Add(xtpControlPopup, 5039);
    ASSERT_TRUE(item);
    for (int kind : {0, 1}) {
        SetSession(kind);
        item->UpdateCommandUI(frame, TRUE);
        EXPECT_EQ(item->GetEnabled() != FALSE, kind == 1) << kind;
    }
    menuBar->GetControls()->Remove(item);
}

TEST_F(FrameCommandGate, ExitClosesTheFrameWhileLoggedOut) {
    SetSession(0);
    mgr->SetClosing(TRUE);
    ::SendMessage(hFrame, WM_COMMAND, 57665, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(hFrame));
}

TEST_F(FrameCommandGate, SystemFontsTakeTheFacesAndEveryPaneHearsColoursThenFonts) {
    PaneProbe pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), frame, 4711));
    const CString textFace = g_pFontMgr->GetTextFace(), digitFace = g_pFontMgr->GetDigitFace();
    CString oldText, oldDigit;
    g_pSysParam->GetDefaultFontFaces(oldText, oldDigit);

    g_pSysParam->SetDefaultFontFaces("Noto Sans CJK TC", "DejaVu Sans Mono");
    frame->ApplySystemFonts();
    EXPECT_EQ(g_pFontMgr->GetTextFace(), CString("Noto Sans CJK TC"));
    EXPECT_EQ(g_pFontMgr->GetDigitFace(), CString("DejaVu Sans Mono"));
    EXPECT_EQ(pane.got, (std::vector<UINT>{0x604, 0x609}));

    g_pSysParam->SetDefaultFontFaces(oldText, oldDigit);
    g_pFontMgr->SetTextFace(textFace);
    g_pFontMgr->SetDigitFace(digitFace);
    pane.DestroyWindow();
}

// Without an active HTML or page view the two forwarded messages do nothing
// and answer 1.
TEST_F(FrameCommandGate, ForwardedMessagesAnswerOneWithoutAView) {
    CString address = "http://localhost/";
    EXPECT_EQ(::SendMessage(hFrame, 0x5C8, reinterpret_cast<WPARAM>(&address), 0), 1);
    EXPECT_EQ(::SendMessage(hFrame, 0x60D, reinterpret_cast<WPARAM>("2330.TW"), 0), 1);
}

// The news bar's commands: the settings (6254) are kept by the frame and do
// not show the bar; 6253 shows it filled, and a shown bar takes new rows at
// once; 6253 again hides it.
TEST_F(FrameCommandGate, TheNewsBarCommandsShowTheBarAndApplyItsSettings) {
    CNewsBarHost* host = frame->GetNewsBarHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(frame->GetNewsBarData(), nullptr);
    int rows = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.templateId != CNewsBarSettingDlg::kTemplate) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        ::SendDlgItemMessage(ev.hDlg, CNewsBarSettingDlg::kRowsCombo, CB_SETCURSEL, rows - 3, 0);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    rows = 4;
    ::SendMessage(hFrame, WM_COMMAND, 6254, 0);
    EXPECT_EQ(frame->GetNewsBarData()->GetRows(), 4);
    EXPECT_FALSE(::IsWindowVisible(host->GetSafeHwnd())) << "the settings do not show the bar";

    ::SendMessage(hFrame, WM_COMMAND, 6253, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(frame->IsNewsBarShown());
    EXPECT_TRUE(host->IsReady());
    EXPECT_TRUE(::IsWindowVisible(host->GetSafeHwnd()));
    CRect four;
    host->GetWindowRect(&four);

    rows = 8;
    ::SendMessage(hFrame, WM_COMMAND, 6254, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetNewsBarData()->GetRows(), 8);
    CRect eight;
    host->GetWindowRect(&eight);
    EXPECT_GT(eight.Height(), four.Height());
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        std::filesystem::create_directories(dir);
        frame->MoveWindow(0, 0, 1280, 760);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame, (std::string(dir) + "/frame-newsbar.png").c_str()));
    }
    win32ui::SetDialogResponder(nullptr);

    ::SendMessage(hFrame, WM_COMMAND, 6253, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(frame->IsNewsBarShown());
    EXPECT_FALSE(::IsWindowVisible(host->GetSafeHwnd()));
}

} // namespace
} // namespace frametest
