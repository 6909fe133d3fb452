// An area that shows a pane already is given another mode from the layout
// menu: the menu carries the mode chooser and the list of modes, the items
// are offered on a page the user may change (not for a mode the user is not
// shown), and choosing one puts the new mode's pane in place of the old one
// and marks the page changed.
#include "frame_fixture.h"

#include "common/menu/modehidden.h"
#include "app/mainframe/mainframe.h"
#include "kit/xtpcommandbars.h"
#include "pages/view/paneservices.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "win32/afxdlgs.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace panetest;

namespace {

constexpr int kModeBefore = 12;
constexpr int kModeAfter = 13;
constexpr int kNeverOfferedMode = 17;
constexpr int kPerformanceMode = 16;
constexpr UINT kCmdModeChooser = 6102;
constexpr UINT kCmdModeList = 6150;
constexpr UINT ModeItemCommand(int mode) { return 6150 + static_cast<UINT>(mode); }

bool MenuBarHolds(HMENU menu, UINT id)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == id)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub && MenuBarHolds(sub, id))
            return true;
    }
    return false;
}

struct ModeItemState {
    bool enabled = false;
    int checked = -1;
};

ModeItemState ModeItemStateOf(CPaneFrame* area, UINT id)
{
    struct ModeProbe : CCmdUI {
        ModeItemState s;
        void Enable(BOOL on) override { s.enabled = on != FALSE; }
        void SetCheck(int check) override { s.checked = check; }
    } probe;
    probe.m_nID = id;
    area->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.s;
}

TEST_F(PageFrameTest, LayoutMenuCarriesTheModeChooserAndEveryOfferedMode)
{
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        HMENU menu = LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(2));
        ASSERT_TRUE(menu);
        EXPECT_TRUE(MenuBarHolds(menu, kCmdModeChooser));
        // The list of modes (6150): the main frame fills it with the modes
        // the user is offered when the bar is made.
        EXPECT_TRUE(MenuBarHolds(menu, kCmdModeList));
        EXPECT_FALSE(MenuBarHolds(menu, ModeItemCommand(kNeverOfferedMode)));
        DestroyMenu(menu);
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(PageFrameTest, AnAreaWithAPaneTakesAnotherModeFromTheMenu)
{
    OpenPage({AreaSpec{{{kModeBefore, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    CPaneWnd* before = area->GetPaneWnd(0);
    ASSERT_TRUE(before);

    EXPECT_TRUE(ModeItemStateOf(area, kCmdModeChooser).enabled) << "the chooser is offered for a pane with a mode";
    const ModeItemState own = ModeItemStateOf(area, ModeItemCommand(kModeBefore));
    EXPECT_TRUE(own.enabled);
    EXPECT_EQ(own.checked, 1);
    const ModeItemState other = ModeItemStateOf(area, ModeItemCommand(kModeAfter));
    EXPECT_TRUE(other.enabled);
    EXPECT_EQ(other.checked, 0);
    ASSERT_TRUE(IsModeHidden(kNeverOfferedMode));
    EXPECT_FALSE(ModeItemStateOf(area, ModeItemCommand(kNeverOfferedMode)).enabled);

    // The menu's command reaches the active area through the main frame.
    frame->SendMessage(WM_COMMAND, ModeItemCommand(kModeAfter), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kModeAfter);
    EXPECT_NE(area->GetPaneWnd(0), before) << "the new mode's pane is in place";
    EXPECT_EQ(ModeItemStateOf(area, ModeItemCommand(kModeAfter)).checked, 1);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);

    // A hidden mode and a system page take nothing.
    frame->SendMessage(WM_COMMAND, ModeItemCommand(kNeverOfferedMode), 0);
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kModeAfter);
    doc->GetPageSet()->m_nSystem = 1;
    EXPECT_FALSE(ModeItemStateOf(area, ModeItemCommand(kModeBefore)).enabled);
    frame->SendMessage(WM_COMMAND, ModeItemCommand(kModeBefore), 0);
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kModeAfter);
    doc->GetPageSet()->m_nSystem = 0;
}

bool PopupHolds(CMenu* menu, UINT id)
{
    return menu && MenuBarHolds(menu->GetSafeHmenu(), id);
}

// The performance pane is offered as the other modes are: in the layout
// menu's list of modes, in the area's right-click mode menu and in the pane
// menu's commands, and choosing it puts a performance pane in the area.
TEST_F(PageFrameTest, ThePerformancePaneIsOfferedAndTakenLikeTheOtherModes)
{
    OpenPage({AreaSpec{{{kModeBefore, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    ASSERT_FALSE(IsModeHidden(kPerformanceMode));
    EXPECT_TRUE(CMainFrame::IsModeListed(kPerformanceMode));
    CMenu list;
    ASSERT_TRUE(list.CreatePopupMenu());
    ASSERT_TRUE(CMainFrame::BuildModeListMenu(&list));
    EXPECT_TRUE(PopupHolds(&list, ModeItemCommand(kPerformanceMode))) << "the layout menu's list of modes";
    EXPECT_FALSE(PopupHolds(&list, ModeItemCommand(kNeverOfferedMode)));
    CString caption;
    list.GetMenuString(ModeItemCommand(kPerformanceMode), caption, MF_BYCOMMAND);
    EXPECT_EQ(caption, CStrUtil::LoadResourceString(36017));

    std::unique_ptr<CMenu> modes(area->GetPaneWnd(0)->BuildModeMenu());
    ASSERT_TRUE(modes);
    EXPECT_TRUE(PopupHolds(modes.get(), kMenuPaneModes + kPerformanceMode)) << "the area's mode menu";
    EXPECT_TRUE(ModeItemStateOf(area, ModeItemCommand(kPerformanceMode)).enabled);

    // Chosen from the layout menu through the main frame.
    frame->SendMessage(WM_COMMAND, ModeItemCommand(kPerformanceMode), 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(area->GetActivePaneRecord()->GetModeNo(), kPerformanceMode);
    auto* pane = dynamic_cast<CEffectPaneWnd*>(area->GetPaneWnd(0));
    ASSERT_TRUE(pane) << "a performance pane stands in the area";
    EXPECT_TRUE(pane->GetEffectModeData());
    EXPECT_EQ(ModeItemStateOf(area, ModeItemCommand(kPerformanceMode)).checked, 1);

    // Another mode, then the performance pane again from the area's own
    // mode menu, whose wizard opens at the comparison settings.
    frame->SendMessage(WM_COMMAND, ModeItemCommand(kModeAfter), 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(area->GetActivePaneRecord()->GetModeNo(), kModeAfter);
    int wizards = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++wizards;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/effect-wizard.png").c_str());
        win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
    });
    area->SendMessage(WM_COMMAND, kMenuPaneModes + kPerformanceMode, 0);
    win32ui::SetDialogResponder(nullptr);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kPerformanceMode);
    pane = dynamic_cast<CEffectPaneWnd*>(area->GetPaneWnd(0));
    ASSERT_TRUE(pane);

    // The pane's right-click menu is tracked for the main frame, whose
    // routing brings the chosen command back to the pane.
    ASSERT_TRUE(pane->GetEffectModeData());
    const int title = pane->GetEffectModeData()->GetDrawTitle();
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        EXPECT_TRUE(popup->GetControls()->FindControl(static_cast<int>(CEffectPaneWnd::kCmdToggleTitle)));
        return static_cast<int>(CEffectPaneWnd::kCmdToggleTitle);
    });
    CRect client;
    pane->GetClientRect(&client);
    CPoint at(client.right - 10, client.bottom - 40);
    pane->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_NE(pane->GetEffectModeData()->GetDrawTitle(), title);

    // Its settings sheet opens only while the page is not locked.
    CPageSetRecord* set = doc->GetPageSet();
    ASSERT_TRUE(set);
    int sheets = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++sheets;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    set->m_nLock = 1;
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_EQ(sheets, 0) << "locked page";
    set->m_nLock = 0;
    pane->SendMessage(WM_COMMAND, 6115, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(sheets, 1);
}

} // namespace
