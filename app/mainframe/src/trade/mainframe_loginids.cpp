// CMainFrame: the login IDs of the active trading service in the account
// pop-up of the menu bar, and the switch to one of them.
//
// The account pop-up is the pop-up that holds the linked-accounts command
// (6699). When it opens it shows menu 18 and, below a separator, one item per
// login ID of the service whose login entry lets the main ID have linked IDs
// ("MultiUID"): "<display ID> (<logged in | not connected>)". The items take
// ids of the trade-service table (23001-24000); choosing one makes that login
// the service's current one (the frame manager's switch), and the item of the
// current login carries the check mark.
#include "app/mainframe/mainframe.h"

#include "trade/connection/tradeframeservices.h"
#include "common/base/appwnd.h"
#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "common/stock/featurecheck.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "resources/strings.h"
#include "trade/connection/tradeconncmds.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/orderentry/tradepanemanager.h"
#include "win32/menu.h"

namespace {

constexpr UINT kAccountMenuResource = 18;
constexpr UINT kStrLoggedIn = 37376;
constexpr UINT kStrNotConnected = 37374;
constexpr UINT kCmdShowFillBar = 6262;
constexpr UINT kCmdFillBarSettings = 6263;
constexpr int kFillReportFeature = 14;

} // namespace

CString CMainFrame::GetFrameTradeServiceId() const {
    CTradePaneManager* manager = GetTradePaneManager();
    return manager ? manager->GetActiveTSID() : CString();
}

int CMainFrame::BuildLoginIdMenu(CMenu* menu) {
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(GetFrameTradeServiceId());
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kTradeServiceTable);
    if (!menu || !entry || entry->GetMultiUID() == 0 || !table)
        return 0;
    table->Clear();
    int added = 0;
    for (int i = 0; i < entry->GetUIDCount(); ++i) {
        const CTradeSvcUIDEntry* uid = entry->GetUIDAt(i);
        if (!uid || uid->m_strUID.IsEmpty())
            continue;
        const CString shown = uid->m_strDispUID.IsEmpty() ? uid->m_strUID : uid->m_strDispUID;
        CString label;
        label.Format("%s (%s)", shown.GetString(),
                     CStrUtil::LoadResourceString(uid->m_accounts.empty() ? kStrNotConnected : kStrLoggedIn).GetString());
        // A label that a menu would read as a mnemonic keeps its ampersands.
        CString caption = label;
        caption.Replace("&", "&&");
        const UINT id = table->Add(uid->m_strUID, label, label);
        if (id == 0)
            break;
        menu->AppendMenu(MF_STRING, id, caption);
        ++added;
    }
    return added;
}

BOOL CMainFrame::FillAccountPopup(CXTPPopupBar* popup) {
    CXTPControls* controls = popup ? popup->GetControls() : nullptr;
    if (!controls || !controls->FindControl(xtpControlError, static_cast<int>(kCmdLinkedAccounts), FALSE, FALSE))
        return FALSE;
    CMenu resource;
    if (!resource.LoadMenu(kAccountMenuResource))
        return FALSE;   // the pop-up stays as it was
    CMenu* items = resource.GetSubMenu(0);
    CMenu built;
    if (!items || !built.CreatePopupMenu())
        return FALSE;
    for (int i = 0; i < items->GetMenuItemCount(); ++i) {
        const UINT id = items->GetMenuItemID(i);
        CString text;
        items->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (id == 0)
            built.AppendMenu(MF_SEPARATOR);
        else
            built.AppendMenu(MF_STRING, id, text);
    }
    CMenu logins;
    if (logins.CreatePopupMenu() && BuildLoginIdMenu(&logins) > 0) {
        built.AppendMenu(MF_SEPARATOR);
        for (int i = 0; i < logins.GetMenuItemCount(); ++i) {
            CString text;
            logins.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            built.AppendMenu(MF_STRING, logins.GetMenuItemID(i), text);
        }
    }
    return popup->LoadMenu(&built, TRUE);
}

void CMainFrame::ApplyFillBarVisibility(CXTPPopupBar* popup) {
    CXTPControls* controls = popup ? popup->GetControls() : nullptr;
    if (!controls)
        return;
    const BOOL allowed = IsFeatureAllowed(kFillReportFeature);
    for (UINT id : {kCmdShowFillBar, kCmdFillBarSettings})
        if (CXTPControl* c = controls->FindControl(xtpControlError, static_cast<int>(id), FALSE, FALSE))
            c->SetVisible(allowed);
}

void CMainFrame::OnLoginIdItem(UINT nID) {
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kTradeServiceTable);
    CString uid, caption, desc;
    ITradeFrameServices* mgr = GetTradeFrameServices();
    if (!table || !table->Lookup(nID, uid, caption, desc) || !mgr)
        return;
    mgr->ActivateUID(GetFrameTradeServiceId(), uid, this);
}

void CMainFrame::OnUpdateLoginIdItem(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kTradeServiceTable);
    CString uid, caption, desc;
    if (!table || !table->Lookup(pCmdUI->m_nID, uid, caption, desc))
        return;
    if (CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(GetFrameTradeServiceId()))
        pCmdUI->SetCheck(uid == entry->GetCurrentUID() ? 1 : 0);
}
