// The trade controls of the menu bar: the trade button (6799) at its right
// end, which answers with the current trade pane's menu; the place holder
// 6910 (hidden; chosen it reads the menu again), after which the current
// trade pane's menu (its items 6705-6798) is inserted, or else the three
// pop-ups 6911-6913 of the pane's classic menu. The trade controls show
// on the trade screen, the page menus on the pages. The items a view
// address opens that view of the trade page, an item with the parameter
// "CMD" posts its command, a web item runs its handler.
#include "app/mainframe/mainframe.h"

#include "common/controls/barcontrols.h"
#include "resources/strings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpcommandbarsdefs.h"
#include "trade/connection/mgrvt2.h"
#include "trade/orderentry/tradepage.h"
#include "trade/orderentry/tradepanemanager.h"
#include "trade/orderentry/trademenubutton.h"
#include "qvcommon/qvcommon.h"
#include "win32/menu.h"

#include <vector>

namespace {

constexpr int kTradeMenuPlace = 6910;
constexpr int kTradeSubMenuFirst = 6911;
constexpr int kTradeSubMenuLast = 6913;
constexpr int kFirstGroupCommand = 500;
// The trade button's caption, its picture, the trade pop-up's picture and
// the switch ("1") that keeps the button when it has a caption.
constexpr UINT kStrTradeButton = 10052;
constexpr UINT kBmpTradeButton = 10053;
constexpr UINT kBmpTradePopup = 10054;
constexpr UINT kStrKeepTradeButton = 10054;
constexpr UINT kStrNoTradeMenu = 10055;
// The document templates under which the menu bar's controls show: the
// trade page's and the pages'.
constexpr UINT kTemplateTradePage = 1014;
constexpr UINT kTemplatePages = 2;
// Pop-ups that hold these commands show under every template.
constexpr int kCmdSystemParams = 6418;
constexpr int kCmdAbout = 57664;
// So does the system pop-up (it holds the exit): log-out and exit stay at
// hand on the trade screen.
constexpr int kCmdExit = 1942;
constexpr int kTradeSystemPopup = 7007;
constexpr int kPageSystemPopup = 7008;

bool IsTradeItem(int id) {
    return id >= static_cast<int>(kTradeMenuFirstId) && id <= static_cast<int>(kTradeMenuLastId);
}

CXTPMenuBar* MenuBarOf(CMainFrame* frame) {
    CXTPCommandBars* bars = frame->GetCommandBars();
    return bars ? bars->GetMenuBar() : nullptr;
}

} // namespace

BOOL CMainFrame::CreateTradeMenuControl(XTP_COMMANDBARS_CREATECONTROL* cc) {
    if (!cc) return FALSE;
    const CString caption = CStrUtil::LoadResourceString(kStrTradeButton);
    if (!caption.IsEmpty()) {
        // The picture button, made once and kept by the frame.
        if (m_tradeMenuButton && !m_tradeMenuButton->GetSafeHwnd()) DestroyTradeMenuButton();   // went with its bar
        if (!m_tradeMenuButton) {
            auto* button = new CTradeMenuButton;
            CWnd* parent = this;
            if (cc->pCommandBar && cc->pCommandBar->GetSafeHwnd()) parent = cc->pCommandBar;
            if (button->CreateButton(parent, kBmpTradeButton, caption)) {
                button->SetOwner(this);
                m_tradeMenuButton = button;
            } else {
                delete button;
            }
        }
        CXTPControl* control = nullptr;
        if (m_tradeMenuButton) control = CXTPControlCustom::CreateControlCustom(m_tradeMenuButton);
        else control = new CXTPControlButton;
        control->SetID(kCmdTradeMenuButton);
        control->SetFlags(control->GetFlags() | xtpFlagRightAlign);
        control->SetCaption(caption);
        control->SetTooltip(caption);
        control->SetDescription(caption);
        cc->strCaption = caption;
        cc->pControl = control;
        return TRUE;
    }
    // Without a caption: a pop-up of the trade menu (with its picture when
    // there is one).
    auto* popup = new CImagePopupControl;
    popup->SetControlType(xtpControlPopup);
    popup->SetID(kCmdTradeMenuButton);
    CBitmap picture;
    BITMAP size{};
    if (picture.LoadBitmap(kBmpTradePopup) && picture.GetBitmap(&size) &&
        popup->SetImageFromResource(size.bmWidth, size.bmHeight, kBmpTradePopup))
        popup->SetCaption("");
    else
        popup->SetCaption(cc->strCaption.GetString());
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    if (bar) {
        if (CTradePaneManager* manager = GetTradePaneManager()) manager->BuildTradeMenu2007(bar->GetControls());
        bar->SetTitle(CXTPPaintManager::StripMnemonics(cc->strCaption.GetString()));
        popup->SetCommandBar(bar);
        bar->InternalRelease();
    }
    popup->SetFlags(popup->GetFlags() | xtpFlagRightAlign);
    cc->pControl = popup;
    return TRUE;
}

namespace {

// Pop-up `popup` takes sub-menu `position` (0 trade, 1 query, 2 book) of the
// pane's classic menu; its caption stays when the menu has no such part.
void FillClassicPopup(CTradePaneManager* manager, CXTPControlPopup* popup, int position) {
    CXTPCommandBar* bar = popup ? popup->GetCommandBar() : nullptr;
    if (!bar) return;
    bar->GetControls()->RemoveAll();
    CMenu menu;
    if (!manager || !menu.CreatePopupMenu()) return;
    manager->BuildTradeMenu(&menu);
    if (CMenu* sub = position < menu.GetMenuItemCount() ? menu.GetSubMenu(position) : nullptr) {
        CString caption;
        menu.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
        bar->LoadMenu(sub);
        popup->SetCaption(caption);
        bar->SetTitle(CXTPPaintManager::StripMnemonics(caption.GetString()));
    }
    menu.DestroyMenu();
}

} // namespace

BOOL CMainFrame::CreateTradeSubMenuControl(XTP_COMMANDBARS_CREATECONTROL* cc) {
    if (!cc || cc->nID < kTradeSubMenuFirst || cc->nID > kTradeSubMenuLast) return FALSE;
    auto* popup = new CXTPControlPopup;
    popup->SetControlType(xtpControlPopup);
    popup->SetID(cc->nID);
    popup->SetCaption(cc->strCaption.GetString());
    if (CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars())) {
        bar->SetTitle(CXTPPaintManager::StripMnemonics(cc->strCaption.GetString()));
        popup->SetCommandBar(bar);
        bar->InternalRelease();
    }
    FillClassicPopup(GetTradePaneManager(), popup, cc->nID - kTradeSubMenuFirst);
    cc->strCaption = popup->GetCaption();
    cc->pControl = popup;
    return TRUE;
}

void CMainFrame::AdjustMenuBarControls() {
    CXTPMenuBar* menuBar = MenuBarOf(this);
    CXTPControls* controls = menuBar ? menuBar->GetControls() : nullptr;
    if (!controls) return;
    // A trade button with a caption stays only with the switch.
    if (!CStrUtil::LoadResourceString(kStrTradeButton).IsEmpty() &&
        CStrUtil::LoadResourceString(kStrKeepTradeButton) != "1")
        if (CXTPControl* button = controls->FindControl(static_cast<int>(kCmdTradeMenuButton)))
            controls->Remove(button);
    RefreshTradeMenu();
    // Each control shows under the template it belongs to.
    for (int i = 0; i < controls->GetCount(); ++i) {
        CXTPControl* control = controls->GetAt(i);
        const int id = control->GetID();
        auto* popup = dynamic_cast<CXTPControlPopup*>(control);
        UINT templ = 0;
        if (popup) {
            CXTPCommandBar* bar = popup->GetCommandBar();
            if (IsTradeItem(id) || (id >= kTradeSubMenuFirst && id <= kTradeSubMenuLast) || id == kTradeSystemPopup)
                templ = kTemplateTradePage;
            else if (id == kPageSystemPopup)
                templ = kTemplatePages;
            else if (!bar || (!bar->GetControls()->FindControl(xtpControlError, kCmdSystemParams, FALSE, TRUE) &&
                              !bar->GetControls()->FindControl(xtpControlError, kCmdAbout, FALSE, TRUE) &&
                              !bar->GetControls()->FindControl(xtpControlError, kCmdExit, FALSE, TRUE)))
                templ = kTemplatePages;
        } else if (IsTradeItem(id)) {
            templ = kTemplateTradePage;
        }
        if (templ != 0 && !control->IsDocTemplateAssigned(templ)) control->AssignDocTemplate(templ);
    }
}

void CMainFrame::RefreshTradeMenu() {
    CXTPMenuBar* menuBar = MenuBarOf(this);
    CXTPControls* controls = menuBar ? menuBar->GetControls() : nullptr;
    CXTPControl* place = controls ? controls->FindControl(kTradeMenuPlace) : nullptr;
    if (!place) return;
    place->SetVisible(FALSE);
    // The menu built last lies between the place holder and 6911.
    CXTPControl* firstSub = controls->FindControl(kTradeSubMenuFirst);
    const int from = controls->IndexOf(place) + 1;
    int to = firstSub ? controls->IndexOf(firstSub) : from;
    for (int i = to - 1; i >= from; --i) controls->Remove(i);
    to = from;
    CTradePaneManager* manager = GetTradePaneManager();
    // The classic pop-ups first: the menu built last is the one whose items
    // the commands look up.
    for (int id = kTradeSubMenuFirst; id <= kTradeSubMenuLast; ++id)
        FillClassicPopup(manager, dynamic_cast<CXTPControlPopup*>(controls->FindControl(id)), id - kTradeSubMenuFirst);
    int added = 0;
    if (manager && manager->FindTradePane(-1)) {
        // Built into a bar of its own, then moved in front of 6911.
        if (CXTPPopupBar* scratch = CXTPPopupBar::CreatePopupBar(GetCommandBars())) {
            added = manager->BuildTradeMenu2007(scratch->GetControls());
            std::vector<CXTPControl*> built;
            for (int i = 0; i < scratch->GetControls()->GetCount(); ++i) built.push_back(scratch->GetControls()->GetAt(i));
            int at = to;
            for (CXTPControl* c : built) {
                scratch->GetControls()->Detach(c);
                controls->Add(c, 0, nullptr, at++);
                c->AssignDocTemplate(kTemplateTradePage);
            }
            scratch->InternalRelease();
        }
    }
    // The classic pop-ups stand in while the pane has no menu of its own.
    for (int id = kTradeSubMenuFirst; id <= kTradeSubMenuLast; ++id)
        if (CXTPControl* sub = controls->FindControl(id)) {
            auto* popup = dynamic_cast<CXTPControlPopup*>(sub);
            const bool empty = !popup || !popup->GetCommandBar() || popup->GetCommandBar()->GetControlCount() == 0;
            sub->SetVisible(added == 0 && !empty);
        }
    // The trade button's pop-up (when the button is one) follows the menu.
    if (auto* button = dynamic_cast<CXTPControlPopup*>(controls->FindControl(static_cast<int>(kCmdTradeMenuButton))))
        if (CXTPCommandBar* bar = button->GetCommandBar()) {
            bar->GetControls()->RemoveAll();
            if (manager) manager->BuildTradeMenu2007(bar->GetControls());
        }
    menuBar->DelayLayout();
}

void CMainFrame::DestroyTradeMenuButton() {
    if (!m_tradeMenuButton) return;
    // The bar's control lets go of the window first.
    if (CXTPMenuBar* menuBar = MenuBarOf(this))
        if (auto* custom = dynamic_cast<CXTPControlCustom*>(
                menuBar->GetControls()->FindControl(static_cast<int>(kCmdTradeMenuButton)));
            custom && custom->GetControl() == m_tradeMenuButton)
            custom->SetControl(nullptr);
    if (m_tradeMenuButton->GetSafeHwnd()) m_tradeMenuButton->DestroyWindow();
    delete m_tradeMenuButton;
    m_tradeMenuButton = nullptr;
}

void CMainFrame::OnTradeMenuButton() {
    // A broker that names an address for the button has it opened.
    if (const CString address = CMgrVT2::GetTradeButtonText(); !address.IsEmpty()) {
        ExecuteUrl(address, 0);
        return;
    }
    // Otherwise the trade menu under the button.
    CTradePaneManager* manager = GetTradePaneManager();
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars) return;
    if (!manager) {
        qvShowMessage(m_hWnd, kStrNoTradeMenu, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(bars);
    if (!bar) return;
    CRect r;
    if (m_tradeMenuButton && m_tradeMenuButton->GetSafeHwnd()) {
        m_tradeMenuButton->GetWindowRect(&r);
    } else {
        CPoint p;
        ::GetCursorPos(&p);
        r = CRect(p, p);
    }
    if (manager->BuildTradeMenu2007(bar->GetControls()) > 0) {
        CXTPCommandBars::TrackPopupMenu(bar, TPM_RIGHTALIGN, r.right, r.bottom, this);
    } else {
        // A pane without a menu of its own: its classic menu, flat; without
        // either the customer is told why nothing opens.
        CMenu menu;
        if (menu.CreatePopupMenu() && manager->BuildTradeMenuFlat(&menu) > 0)
            CXTPCommandBars::TrackPopupMenu(&menu, TPM_RIGHTALIGN, r.right, r.bottom, this);
        else
            qvShowMessage(m_hWnd, kStrNoTradeMenu, MB_OK | MB_ICONINFORMATION);
        menu.DestroyMenu();
    }
    bar->InternalRelease();
}

void CMainFrame::OnTradeMenuCommand(UINT nID) {
    CTradePaneManager* manager = GetTradePaneManager();
    if (!manager)
        return;
    const CString param = manager->LookupItemParam(nID);
    const DWORD tag = manager->LookupMenuAddress(nID);
    if (tag == 0) {
        if (manager->PostMenuCommand(nID, param) || manager->RunMenuHandler(nID, param))
            return;
    }
    if (tag == 0)
        return;
    // View group (low word - 500) and view (high word) of the trade page.
    const int group = static_cast<int>(LOWORD(tag)) - kFirstGroupCommand;
    HandleTradeJump(this, MAKEWPARAM(static_cast<WORD>(group), HIWORD(tag)), 0);
}

void CMainFrame::OnUpdateTradeMenuCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- values the trade view keeps in the frame ----

void CMainFrame::SetTradeViewValue(LPCSTR key, int value) { m_tradeViewValues[CString(key ? key : "")] = value; }

BOOL CMainFrame::GetTradeViewValue(LPCSTR key, int& value) const {
    auto it = m_tradeViewValues.find(CString(key ? key : ""));
    if (it == m_tradeViewValues.end()) return FALSE;
    value = it->second;
    return TRUE;
}
