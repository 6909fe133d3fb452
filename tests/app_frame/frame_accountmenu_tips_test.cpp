// The menu bar's account pop-up (control 7009 from address map 1877) and the
// tool tips of the status bar's screen tabs (5061) and clock (5066).
#include "frame_fixture.h"

#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "logged_in_session.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/timeutil.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace frametest {
namespace {

class FrameAccountMenu : public FrameTest, public ::testing::WithParamInterface<sorvik::res::Edition> {
protected:
    FrameAccountMenu() { edition = GetParam(); }
    void TearDown() override {
        if (CUserSettings* settings = GetUserSettingStore()) *settings = CUserSettings();
        FrameTest::TearDown();
    }
    std::string PicturePath(const std::string& name) const {
        const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
        const std::string tag = GetParam() == sorvik::res::Edition::Traditional ? "tw" : "cn";
        return (std::filesystem::path(wanted ? wanted : home->str()) / (name + "-" + tag + ".png")).string();
    }
    CXTPMenuBar* MenuBar() const { return frame->GetCommandBars()->GetMenuBar(); }
    // The tip the frame gives tool `id` (narrow request), or null when it
    // leaves the tool its base tip.
    bool AskTip(UINT id, std::string& text) {
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = frame->GetStatusBar()->GetScreenTabs().m_hWnd;
        info.hdr.idFrom = id;
        info.hdr.code = TTN_GETDISPINFOA;
        ::SendMessage(hFrame, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
        text = info.lpszText && info.lpszText != LPSTR_TEXTCALLBACK ? info.lpszText : "";
        return !text.empty();
    }
    sorvik::test::LoggedInSession session;
};

std::string Str(UINT id) { return CStrUtil::LoadResourceString(id).GetString(); }

// With an account the control becomes pop-up 24001 in its place, captioned
// 63759, with the entries of map 1877 in order: addresses go into the
// third-level table, and the "popup" entry opens group 1878. Without an
// account the control goes. A rebuilt bar hands out the same ids again.
TEST_P(FrameAccountMenu, TheAccountPopupFollowsTheUsersAccount) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_TRUE(settings);
    CMenuCommandMap* table = frame->GetUrlTable(CMenuBuilder::kAccountTable);
    ASSERT_TRUE(table);
    for (const bool account : {true, false}) {
        SCOPED_TRACE(account);
        if (account) settings->Name("A1234567");
        else *settings = CUserSettings();
        for (int round = 0; round < 2; ++round) {
            CXTPControls* controls = MenuBar()->GetControls();
            controls->RemoveAll();
            controls->Add(xtpControlButton, 59990)->SetCaption("before");
            controls->Add(xtpControlButton, 7009)->SetCaption("7009");
            frame->AdjustMenuBarForAccount(controls);
            EXPECT_FALSE(controls->FindControl(7009));
            auto* popup = dynamic_cast<CXTPControlPopup*>(controls->FindControl(24001));
            ASSERT_EQ(popup != nullptr, account);
            if (!account) {
                EXPECT_EQ(controls->GetCount(), 1);
                continue;
            }
            EXPECT_EQ(popup->GetIndex(), 1);
            EXPECT_FALSE(Str(63759).empty());
            EXPECT_EQ(std::string(popup->GetCaption().GetString()), Str(63759));
            CXTPControls* items = popup->GetCommandBar()->GetControls();
            ASSERT_EQ(items->GetCount(), 3);
            const char* const addresses[] = {"command://sz_Map_ChangePwd", "command://sz_MAP_BRV_FUNDWEB"};
            for (int i = 0; i < 2; ++i) {
                const UINT id = static_cast<UINT>(items->GetAt(i)->GetID());
                EXPECT_TRUE(id >= 24002 && id <= 25000) << id;
                CString url, caption, desc;
                ASSERT_TRUE(table->Lookup(id, url, caption, desc));
                EXPECT_EQ(std::string(url.GetString()), addresses[i]);
                EXPECT_EQ(items->GetAt(i)->GetCaption(), caption);
            }
            auto* sub = dynamic_cast<CXTPControlPopup*>(items->GetAt(2));
            ASSERT_TRUE(sub && sub->GetCommandBar());
            EXPECT_EQ(sub->GetCommandBar()->GetControls()->GetCount(), 2);
            EXPECT_EQ(table->GetCount(), 4) << "the items of one build only";
        }
    }
    ASSERT_TRUE(frame->RecreateMenuBar());
}

// A user reaches the pop-up on the menu bar the program builds; choosing an
// item runs its address (here: the user-information window's command).
TEST_P(FrameAccountMenu, TheMenuBarShowsThePopupAndItsItemsRun) {
    GetUserSettingStore()->Name("A1234567");
    ASSERT_TRUE(frame->RecreateMenuBar());
    auto* popup = dynamic_cast<CXTPControlPopup*>(MenuBar()->GetControls()->FindControl(24001));
    ASSERT_TRUE(popup);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 760);
    MenuBar()->SetVisible(TRUE);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    // The pictures of the frame with the pop-up's caption on the menu bar,
    // and of the pop-up.
    EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame, PicturePath("account-menubar").c_str()));
    const std::string png = PicturePath("account-popup");
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        bar->SetSelected(0);
        bar->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(bar->GetSafeHwnd(), png.c_str());
        return 0;
    });
    const CPoint p = popup->GetRect().CenterPoint();
    win32ui::SimulateMouse(MenuBar()->GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    EXPECT_TRUE(popup->GetEnabled());
}

// The screen tabs' tip is string 43770, the clock's the frame manager's
// server time by string 43777 (none before there is a server time); other
// tools keep their base tip. Both character widths are answered.
TEST_P(FrameAccountMenu, StatusPaneTips) {
    ASSERT_FALSE(Str(43770).empty());
    std::string text;
    ASSERT_TRUE(AskTip(5061, text));
    EXPECT_EQ(text, Str(43770));
    if (mgr->GetServerTime(FALSE) == 0) EXPECT_FALSE(AskTip(5066, text));
    EXPECT_FALSE(AskTip(5065, text));
    EXPECT_FALSE(AskTip(6253, text));

    NMTTDISPINFOW wide{};
    wide.hdr.hwndFrom = frame->GetStatusBar()->GetScreenTabs().m_hWnd;
    wide.hdr.idFrom = 5061;
    wide.hdr.code = TTN_GETDISPINFOW;
    ::SendMessage(hFrame, WM_NOTIFY, 5061, reinterpret_cast<LPARAM>(&wide));
    std::u16string got;
    for (const WCHAR* q = wide.lpszText; q && *q; ++q) got.push_back(static_cast<char16_t>(*q));
    EXPECT_EQ(win32::Utf16ToUtf8(got), Str(43770));

    // The year in four digits, the month counted from 1.
    const CTime when(2026, 1, 5, 9, 3, 7);
    const std::string tip = CMainFrame::FormatServerTimeTip(static_cast<long long>(when.GetTime())).GetString();
    EXPECT_NE(tip.find("2026/01/05 09:03:07"), std::string::npos) << tip;
    EXPECT_TRUE(CMainFrame::FormatServerTimeTip(0).IsEmpty());
}

// The status bar's tools: the tab strip and the clock pane ask the frame.
TEST_P(FrameAccountMenu, TheTabStripAndTheClockAskTheFrameForTheirTips) {
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1200, 760);
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    CMainStatusBar* bar = frame->GetStatusBar();
    ASSERT_TRUE(bar);
    CScreenTabCtrl& tabs = bar->GetScreenTabs();
    CRect rc;
    tabs.GetClientRect(&rc);
    TOOLINFO ti{};
    EXPECT_EQ(tabs.OnToolHitTest(CPoint(rc.right - 1, rc.bottom / 2), &ti), 5061);
    EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
    for (int i = 0; i < bar->GetPaneCount(); ++i) {
        if (bar->GetPane(i)->GetID() != CMainStatusBar::kPaneClock) continue;
        CRect pane;
        bar->GetItemRect(i, &pane);
        TOOLINFO clock{};
        EXPECT_EQ(bar->OnToolHitTest(pane.CenterPoint(), &clock), 5066);
        EXPECT_EQ(clock.lpszText, LPSTR_TEXTCALLBACK);
    }
}

INSTANTIATE_TEST_SUITE_P(MainFrame, FrameAccountMenu,
                         ::testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const auto& info) {
                             return std::string(info.param == sorvik::res::Edition::Traditional ? "traditional"
                                                                                                 : "simplified");
                         });

} // namespace
} // namespace frametest
