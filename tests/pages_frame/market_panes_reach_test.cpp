// The sector (9), signal (8) and time-and-sales (5) panes as their user
// reaches them: the layout menu's list of modes, the area's right-click mode
// menu with its page wizard, and the pane-type box of the tool bars; each
// pane then answers its own right-click menu and its settings sheet.
#include "frame_fixture.h"

#include "app/mainframe/mainframe.h"
#include "common/menu/modehidden.h"
#include "kit/xtpcommandbars.h"
#include "common/controls/qvtoolbar.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/paneservices.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/signal/signalpanewnd.h"
#include "panes/timesales/timesalespanewnd.h"
#include "win32/afxdlgs.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace panetest;

namespace {

constexpr int kSectorMode = 9;
constexpr int kSignalMode = 8;
constexpr int kTimeSalesMode = 5;
constexpr UINT kNoAlertChosenText = 43523;
constexpr UINT ListItemOf(int mode) { return 6150 + static_cast<UINT>(mode); }

bool MenuHolds(HMENU menu, UINT id)
{
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == id)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub && MenuHolds(sub, id))
            return true;
    }
    return false;
}

bool IsPaneOfMode(CPaneWnd* pane, int mode)
{
    switch (mode) {
    case kSectorMode: return dynamic_cast<CSectorPaneWnd*>(pane) != nullptr;
    case kSignalMode: return dynamic_cast<CSignalPaneWnd*>(pane) != nullptr;
    case kTimeSalesMode: return dynamic_cast<RAZPaneWnd*>(pane) != nullptr;
    default: return false;
    }
}

void Picture(HWND wnd, const std::string& name)
{
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir)
        win32ui::RenderWindowToPng(wnd, (std::string(dir) + "/" + name + ".png").c_str());
}

// Every command item of a tracked pop-up, sub-menus included.
void CollectCommands(CXTPControls* controls, std::set<int>& ids)
{
    for (int i = 0; controls && i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        if (!control)
            continue;
        if (auto* popup = dynamic_cast<CXTPControlPopup*>(control); popup && popup->GetCommandBar())
            CollectCommands(popup->GetCommandBar()->GetControls(), ids);
        else if (control->GetID() > 0)
            ids.insert(control->GetID());
    }
}

} // namespace

// The list of modes of the layout menu and the area's own mode menu offer
// the sector and signal panes under their mode names, and choosing one puts
// that pane in the area; the time-and-sales pane follows the trading
// service's offer (hidden without one, as the pane-type box hides it).
TEST_F(PageFrameTest, TheSectorSignalAndTimeSalesPanesAreReachedFromTheMenus)
{
    OpenPage({AreaSpec{{{12, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    CMenu list;
    ASSERT_TRUE(list.CreatePopupMenu());
    ASSERT_TRUE(CMainFrame::BuildModeListMenu(&list));
    for (int mode : {kSectorMode, kSignalMode, kTimeSalesMode}) {
        SCOPED_TRACE(mode);
        const bool offered = !IsModeHidden(mode);
        EXPECT_EQ(MenuHolds(list.GetSafeHmenu(), ListItemOf(mode)), offered) << "the layout menu's list of modes";
        if (!offered)
            continue;
        CString caption;
        list.GetMenuString(ListItemOf(mode), caption, MF_BYCOMMAND);
        EXPECT_EQ(caption, CStrUtil::LoadResourceString(36001 + mode));
        std::unique_ptr<CMenu> modes(area->GetPaneWnd(0)->BuildModeMenu());
        ASSERT_TRUE(modes);
        EXPECT_TRUE(MenuHolds(modes->GetSafeHmenu(), kMenuPaneModes + mode)) << "the area's mode menu";

        frame->SendMessage(WM_COMMAND, ListItemOf(mode), 0);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(area->GetActivePaneRecord()->GetModeNo(), mode);
        EXPECT_TRUE(IsPaneOfMode(area->GetPaneWnd(0), mode));
        frame->SendMessage(WM_COMMAND, ListItemOf(12), 0);
        win32ui::PumpPendingMessages();

        // The area's mode menu runs the page wizard at the mode's pages.
        int wizards = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ++wizards;
            // Next through the mode's pages, then Finish.
            for (int step = 0; step < 6; ++step) {
                Picture(e.hDlg, "wizard-mode" + std::to_string(mode) + "-" + std::to_string(step));
                HWND finish = ::GetDlgItem(e.hDlg, ID_WIZFINISH);
                if (finish && ::IsWindowVisible(finish) && ::IsWindowEnabled(finish))
                    break;
                win32ui::ClickDlgItem(e.hDlg, ID_WIZNEXT);
            }
            win32ui::ClickDlgItem(e.hDlg, ID_WIZFINISH);
            if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg))
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        area->SendMessage(WM_COMMAND, kMenuPaneModes + mode, 0);
        win32ui::SetDialogResponder(nullptr);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(wizards, 1);
        // Without the quote service's alert categories a new signal pane has
        // no alert to watch, and Finish says so.
        if (mode == kSignalMode && area->GetActivePaneRecord()->GetModeNo() != mode) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], CStrUtil::LoadResourceString(kNoAlertChosenText).GetString());
            frame->SendMessage(WM_COMMAND, ListItemOf(mode), 0);
            win32ui::PumpPendingMessages();
        }
        asked.clear();
        ASSERT_EQ(area->GetActivePaneRecord()->GetModeNo(), mode);
        CPaneWnd* pane = area->GetPaneWnd(0);
        ASSERT_TRUE(IsPaneOfMode(pane, mode));
        Picture(pane->m_hWnd, "reached-mode" + std::to_string(mode));

        // Its right-click menu is the pane's own, with its settings item.
        std::set<int> items;
        int menus = 0;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            ++menus;
            CollectCommands(popup->GetControls(), items);
            return 0;
        });
        CRect client;
        pane->GetClientRect(&client);
        CPoint at(client.right - 4, client.bottom - 4);
        pane->ClientToScreen(&at);
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
        win32ui::PumpPendingMessages();
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_EQ(menus, 1);
        EXPECT_TRUE(items.count(6115)) << "settings";
        EXPECT_TRUE(items.count(6105) && items.count(6106) && items.count(6107)) << "font size";

        // The settings sheet opens from the menu's command; Cancel keeps the pane.
        int sheets = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ++sheets;
            Picture(e.hDlg, "sheet-mode" + std::to_string(mode));
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(sheets, 1);
        EXPECT_EQ(area->GetPaneWnd(0), pane);
        frame->SendMessage(WM_COMMAND, ListItemOf(12), 0);
        win32ui::PumpPendingMessages();
    }

    // The tool bars' pane-type box lists the same modes.
    CXTPCommandBars* bars = frame->GetCommandBars();
    ASSERT_TRUE(bars);
    for (int i = 0; i < bars->GetCount(); ++i) {
        auto* bar = dynamic_cast<CQVToolBar*>(bars->GetAt(i));
        CXTPControlComboBox* box = bar ? bar->GetModeBox() : nullptr;
        if (!box)
            continue;
        for (int mode : {kSectorMode, kSignalMode, kTimeSalesMode}) {
            bool listed = false;
            for (int k = 0; k < box->GetCount(); ++k)
                listed = listed || static_cast<int>(box->GetItemData(k)) == mode;
            EXPECT_EQ(listed, !IsModeHidden(mode)) << "mode " << mode << " in the pane-type box";
        }
    }
}
