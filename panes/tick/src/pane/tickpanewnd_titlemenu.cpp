// The tick pane's right click: none over the group band, the symbol menu
// over the title's symbol text, the pane menu (7510) everywhere else; and
// the symbol menu the split page view asks for.
#include "panes/tick/pane/tickpanewnd.h"

#include "common/base/appwnd.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "panes/quotelist/tradeorderentry.h"

#include <memory>

namespace {

constexpr UINT kPaneMenu = 7510;
constexpr UINT kCmdAddToList = 6118;
constexpr UINT kStrAddToList = 40031;

} // namespace

BOOL CTickPaneWnd::IsOnGroupBand(CWnd* from, CPoint point) const {
    if (m_groupButton && m_groupButton->GetSafeHwnd()) {
        if (from && from->GetSafeHwnd() == m_groupButton->GetSafeHwnd()) return TRUE;
        if (m_groupButton->GetStyle() & WS_VISIBLE) {
            CRect button;
            m_groupButton->GetWindowRect(&button);
            ScreenToClient(&button);
            if (button.PtInRect(point)) return TRUE;
        }
    }
    for (const GroupEntry& g : m_groups)
        if (!g.rect.IsRectEmpty() && g.rect.PtInRect(point)) return TRUE;
    return FALSE;
}

BOOL CTickPaneWnd::IsOnTitleSymbol(CPoint point) {
    CTickModeData* data = GetTickModeData(1);
    if (!data || !m_stockKey) return FALSE;
    return GetTitleRect(data->GetLayout(), TRUE).PtInRect(point) ? TRUE : FALSE;
}

CPoint CTickPaneWnd::TitleSymbolMenuCorner() {
    CTickModeData* data = GetTickModeData(1);
    const CRect text = data ? GetTitleRect(data->GetLayout(), TRUE) : CRect();
    CPoint corner(text.left, text.bottom);
    ClientToScreen(&corner);
    return corner;
}

std::unique_ptr<CMenu> CTickPaneWnd::BuildTitleSymbolMenu() {
    HideTitleBox();
    CTickModeData* data = GetTickModeData(1);
    if (!data || !m_stockKey) return nullptr;
    std::unique_ptr<CMenu> menu(BuildSymbolMenu(m_stockKey));
    CListID list = data->GetWatchListID();
    SetCurrentSymbol(m_stockKey, list.IsEmpty() ? nullptr : &list, CString());
    if (!menu) {
        // No menu of the symbol's type (or no main frame): the pane's own
        // items of the symbol stand alone.
        menu = std::make_unique<CMenu>();
        if (!menu->CreatePopupMenu()) return nullptr;
    }
    TrimMenuForSimpleMode(menu.get());
    // Adding to a list takes the pane's symbol.
    m_menuSymbol.Empty();
    if (menu->GetMenuItemCount() > 0) menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kCmdAddToList, CStrUtil::LoadResourceString(kStrAddToList));
    AppendSymbolCmdMenuItem(menu.get());
    return menu;
}

void CTickPaneWnd::OnContextMenu(CWnd* pWnd, CPoint point) {
    // The pane becomes the shown tab of its page first.
    ActivateInPage();
    CTickModeData* data = GetTickModeData(1);
    if (!data) {
        HideTitleBox();
        return;
    }
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    CPoint client = point;
    ScreenToClient(&client);
    if (IsOnGroupBand(pWnd, client)) return;
    CMenu resource;
    std::unique_ptr<CMenu> symbolMenu;
    CMenu* popup = nullptr;
    const BOOL onSymbol = IsOnTitleSymbol(client);
    if (onSymbol) {
        symbolMenu = BuildTitleSymbolMenu();
        popup = symbolMenu.get();
        point = TitleSymbolMenuCorner();
    } else {
        HideTitleBox();
        if (resource.LoadMenu(kPaneMenu)) popup = resource.GetSubMenu(0);
        if (popup) {
            PrepareContextMenu(popup);
            TrimMenuForSimpleMode(popup);
        }
    }
    if (!popup) return;
    if (WantsCompanionItems(m_stockKey)) AppendCompanionMenuItems(popup);
    m_menuBusy = TRUE;
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    HWND self = m_hWnd;
    // The symbol's items are the main frame's: it gives their states.
    CWnd* owner = this;
    if (onSymbol)
        if (CWnd* main = GetMainFrame()) owner = main;
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, owner);
    if (!::IsWindow(self)) return;
    m_menuBusy = FALSE;
    // The command comes back to the active pane by the frame's route; the
    // pane answers it itself when it has no main frame.
    if (chosen != 0) {
        CStockKey* key = m_stockKey;
        if (!GetMainFrame() || !DispatchSymbolCommand(chosen, key)) SendMessage(WM_COMMAND, chosen, 0);
    }
    // The symbol menu's buy and sell go with it.
    if (onSymbol) ITradeOrderEntry::DropMenuContexts();
}

BOOL CTickPaneWnd::ShowTitleSymbolMenu(int x, int y) {
    if (!GetSafeHwnd() || !GetTickModeData(1) || !m_stockKey) return FALSE;
    CPoint client(x, y);
    ScreenToClient(&client);
    if (!IsOnTitleSymbol(client)) return FALSE;
    std::unique_ptr<CMenu> menu = BuildTitleSymbolMenu();
    if (!menu) return FALSE;
    const CPoint corner = TitleSymbolMenuCorner();
    m_menuBusy = TRUE;
    FilterContextMenu(menu.get());
    AppendPanePrefMenuItem(menu.get());
    HWND self = m_hWnd;
    // Without TPM_RETURNCMD the chosen item goes to the owner as a command:
    // the main frame, which answers the symbol's items and routes the rest
    // to the active pane.
    CWnd* owner = GetMainFrame();
    CXTPCommandBars::TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, corner.x, corner.y, owner ? owner : this);
    if (::IsWindow(self)) m_menuBusy = FALSE;
    ITradeOrderEntry::DropMenuContexts();
    return TRUE;
}

void CTickPaneWnd::LinkSymbol(const CString& id, BOOL doubleClick) {
    if (id.IsEmpty()) return;
    NotifyPageSymbol(id, doubleClick, TRUE, CString(), -1);
}
