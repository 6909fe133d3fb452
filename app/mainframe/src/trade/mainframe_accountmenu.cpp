// CMainFrame: the account pop-up of the menu bar (control 7009). For a user
// with an account it lists the account services of address map 1877; each
// entry runs its address through the third-level address table, and an entry
// whose address names a "popup" opens the group its address numbers.
#include "app/mainframe/mainframe.h"

#include "app/mainframe/menubuilder.h"
#include "app/mainframe/menucommandmap.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modulemap.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "resources/strings.h"

#include <cstdlib>
#include <set>

namespace {

constexpr UINT kStrAccountMenu = 63759;

// The group a "popup" address numbers: the number of its address part (the
// text between "://" and "?"), or of the whole text without "://".
int PopupGroupOf(const CString& url) {
    CString address = url;
    const int sep = address.Find("://");
    if (sep >= 0) address = address.Mid(sep + 3);
    const int query = address.Find('?');
    if (query >= 0) address = address.Left(query);
    return std::atoi(address.GetString());
}

// Fills `items` with group `groupId` of the map; `open` holds the groups on
// the way down, so that a group naming itself or an enclosing group ends
// there instead of repeating without end.
void FillAccountItems(CXTPCommandBars* bars, CXTPControls* items, CModuleMap* map, CMenuCommandMap* table,
                      int groupId, std::set<int>& open) {
    CModuleGroup group;
    if (!map->GetGroup(groupId, group) || !open.insert(groupId).second) return;
    for (const CModuleItem& entry : group.m_items) {
        CString caption = entry.m_strName;
        caption.Replace("&", "&&");
        if (entry.m_strUrl.Find("popup") >= 0) {
            CXTPPopupBar* sub = CXTPPopupBar::CreatePopupBar(bars);
            if (!sub) continue;
            sub->SetTitle(entry.m_strName);
            FillAccountItems(bars, sub->GetControls(), map, table, PopupGroupOf(entry.m_strUrl), open);
            auto* popup = new CXTPControlPopup;
            popup->SetControlType(xtpControlPopup);
            popup->SetCommandBar(sub);
            sub->InternalRelease();
            items->Add(popup, 0);
            popup->SetCaption(caption);
            continue;
        }
        if (entry.m_strUrl.IsEmpty()) continue;
        const UINT id = table->Add(entry.m_strUrl, entry.m_strName, "");
        if (!id) continue;   // the table is full
        if (CXTPControl* item = items->Add(xtpControlButton, static_cast<int>(id))) item->SetCaption(caption);
    }
    open.erase(groupId);
}

// The account the user logged in with (empty: none).
CString UserAccount() {
    CUserSettings* settings = GetUserSettingStore();
    return settings ? settings->Name() : CString();
}

} // namespace

void CMainFrame::AdjustMenuBarForAccount(CXTPControls* controls) {
    if (!controls) return;
    CXTPControl* control = controls->FindControl(static_cast<int>(kAccountMenuControl));
    if (!control) control = controls->FindControl(static_cast<int>(kAccountMenuId));
    if (!control) return;
    const int index = control->GetIndex();
    CXTPCommandBars* bars = GetCommandBars();
    CMenuConfig* config = GetMenuConfig();
    CModuleMap* map = config ? config->GetUrlMap(kAccountMapId) : nullptr;
    CMenuCommandMap* table = GetUrlTable(CMenuBuilder::kAccountTable);
    if (UserAccount().IsEmpty() || !bars || !map || !table) {
        controls->Remove(control);
        return;
    }
    CXTPPopupBar* popupBar = CXTPPopupBar::CreatePopupBar(bars);
    if (!popupBar) return;
    const CString title = CStrUtil::LoadResourceString(kStrAccountMenu);
    popupBar->SetTitle(CXTPPaintManager::StripMnemonics(title));
    // The table holds this pop-up's items alone: a rebuilt bar starts it anew.
    table->Clear();
    std::set<int> open;
    FillAccountItems(bars, popupBar->GetControls(), map, table, kAccountMapId, open);
    auto* popup = new CXTPControlPopup;
    popup->SetControlType(xtpControlPopup);
    popup->SetCommandBar(popupBar);
    popupBar->InternalRelease();
    controls->Remove(control);
    controls->Add(popup, static_cast<int>(kAccountMenuId), nullptr, index);
    popup->SetCaption(title);
}
