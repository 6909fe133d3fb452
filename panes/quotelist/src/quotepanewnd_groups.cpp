// The quote-list pane's group combo: the groups the user chose for the pane
// in its settings (the user's lists, the trade service's lists, market and
// special groups), the choice of one of them as the pane's list, and the
// tests that tell whether a list belongs to the chosen groups.
#include "panes/quotelist/quotepanewnd.h"

#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "dizi/qvcombos.h"
#include "pages/records/pagerecord.h"
#include "pages/view/paneservices.h"
#include "panes/quotelist/quotelistmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kUserListsText = 46101;
constexpr UINT kSystemListsText = 46102;
// This is the smallest drop-down width in pixels; FillGroupCombo starts from it and wider entries
// can only raise it.
constexpr int kMinDropWidth = 150;

// Gives null while there is no stock manager, so callers test the result before use.
CQVSymbolListMgr* SymbolLists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// The group kind of the symbol-list library that holds a named group.
int GroupHandleKind(int kind) { return kind == 3 ? 3 : kind == 7 ? 101 : 1; }

// For these two kinds the kind alone names the choice. Their lists are read straight from the
// library by kind, without a group id or a group handle.
bool IsListFamily(int kind) { return kind == LISTTYPE_USER || kind == LISTTYPE_TS; }

// Looks for a whole entry in a list parted by semicolons, ignoring case and blanks around it. In
// "A1; BRV01" the second part is trimmed to "BRV01" and matches, while "BRV012" would not.
bool HasFeature(const CString& features, const char* code) {
    int start = 0;
    // The test is "<=" so that an empty last part is still looked at. After the last part, start
    // becomes length + 1 and the loop ends, also for an empty text.
    while (start <= features.GetLength()) {
        int end = features.Find(';', start);
        if (end < 0) end = features.GetLength();
        CString part = features.Mid(start, end - start);
        part.Trim();
        if (part.CompareNoCase(code) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The library's text arrays may be full to the last byte without a closing zero, so the length is
// bounded by the array size.
CString FixedText(const char* text, size_t size) { return CString(text, static_cast<int>(strnlen(text, size))); }

} // namespace

// When the first list is of the LISTTYPE_TS kind it stands for every index, so a caller asking for
// list 1 gets list 0. Otherwise the index is passed on as it is. The result can be null.
CListID* CQuotePaneWnd::GetListID(CModeData* data, int index) {
    if (!data) return nullptr;
    CListID* first = data->GetListID(0);
    if (first && first->GetType() == LISTTYPE_TS) return first;
    return index == 0 ? first : data->GetListID(index);
}

BOOL CQuotePaneWnd::IsWarrantPage() {
    CPageRecord* page = GetPageRecord();
    return page && page->IsWarrantPage();
}

// Splits at the first comma: "G,S" gives "G" and "S", "G" gives "G" and an empty sub-group, and
// "G,S,T" gives "G" and "S,T". Both outputs are emptied before text is read, so text must not be
// one of them. FirstListOfGroup builds the joined form.
void CQuotePaneWnd::SplitGroupText(const CString& text, CString& groupId, CString& subGroupId) {
    groupId.Empty();
    subGroupId.Empty();
    const int comma = text.Find(',');
    if (comma < 0) {
        groupId = text;
        return;
    }
    groupId = text.Left(comma);
    subGroupId = text.Mid(comma + 1);
}

void CQuotePaneWnd::LoadGroupNames() {
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = SymbolLists();
    // Leaving here keeps the names loaded earlier, because the map is cleared only after this test
    // has passed.
    if (!data || !lists || data->GetSelectedGroups().GetSize() == 0) return;
    m_groupNames.clear();
    std::vector<int> kinds = {1, 3};
    IAppServices* app = GetAppServices();
    // Kind 101 is where GroupHandleKind looks for groups of kind 7. Without the feature their
    // names are not loaded, and FillGroupCombo then leaves those groups out.
    if (app && HasFeature(app->GetUserFeatures(FALSE), "BRV01")) kinds.push_back(101);
    for (int kind : kinds) {
        const int count = lists->GetGroupCount(kind, nullptr);
        for (int i = 0; i < count; ++i) {
            GroupInfo info{};
            // A group without sub-groups has no list to offer, so it gets no name here and no
            // entry in the combo.
            if (!lists->GetGroupInfo(kind, nullptr, i, &info) || info.hasSubGroups == 0) continue;
            // The key is the id alone. If two kinds hold a group with the same id, the caption of
            // the kind read later remains.
            m_groupNames[FixedText(info.id, sizeof info.id)] = FixedText(info.caption, sizeof info.caption);
        }
    }
}

// Tells whether a list of this kind and group is among the chosen ones. The index returned is the
// position in the chosen groups, not in the kinds or ids: with chosen {4, 2} and a match on group
// 2, index is 1. It is -1 when nothing matches.
BOOL CQuotePaneWnd::FindSelectedGroup(int kind, const CString& groupId, int& index) {
    index = -1;
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !SymbolLists()) return FALSE;
    const CUIntArray& chosen = data->GetSelectedGroups();
    const CUIntArray& kinds = data->GetGroupTypes();
    const CStringArray& ids = data->GetGroupIDs();
    for (INT_PTR p = 0; p < chosen.GetSize(); ++p) {
        const UINT g = chosen[p];
        // The chosen numbers index the kinds and ids arrays, which can be shorter than a number
        // saved in the settings, so a number past the end is skipped.
        if (g >= static_cast<UINT>(kinds.GetSize()) || static_cast<int>(kinds[g]) != kind) continue;
        // A list family matches by its kind alone; other groups must also have the same id,
        // ignoring case.
        if (!IsListFamily(kind) && (g >= static_cast<UINT>(ids.GetSize()) || ids[g].CompareNoCase(groupId) != 0))
            continue;
        index = static_cast<int>(p);
        return TRUE;
    }
    return FALSE;
}

// Order counts as well as content: chosen {1, 2} against {2, 1} is a difference. Ids are compared
// with their case, unlike in FindSelectedGroup.
BOOL CQuotePaneWnd::GroupSettingsDiffer(CQuoteModeData& before, CQuoteModeData& after) {
    const CStringArray& oldIds = before.GetGroupIDs();
    const CStringArray& newIds = after.GetGroupIDs();
    // Equal sizes are settled first, as the loop below uses one index for both arrays; the same
    // holds for the two later pairs.
    if (oldIds.GetSize() != newIds.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < oldIds.GetSize(); ++i)
        if (oldIds[i] != newIds[i]) return TRUE;
    const CUIntArray& oldChosen = before.GetSelectedGroups();
    const CUIntArray& newChosen = after.GetSelectedGroups();
    if (oldChosen.GetSize() != newChosen.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < oldChosen.GetSize(); ++i) {
        if (oldChosen[i] != newChosen[i]) return TRUE;
        const UINT g = oldChosen[i];
        const CString oldId = g < static_cast<UINT>(oldIds.GetSize()) ? oldIds[g] : CString();
        const CString newId = g < static_cast<UINT>(newIds.GetSize()) ? newIds[g] : CString();
        if (oldId != newId) return TRUE;
    }
    // The kinds count too: a group id may name a group of another kind.
    const CUIntArray& oldKinds = before.GetGroupTypes();
    const CUIntArray& newKinds = after.GetGroupTypes();
    if (oldKinds.GetSize() != newKinds.GetSize()) return TRUE;
    for (INT_PTR i = 0; i < oldKinds.GetSize(); ++i)
        if (oldKinds[i] != newKinds[i]) return TRUE;
    return FALSE;
}

// Gives the list text that CListID keeps for the group's first list: a bare list id for a list
// family, "group,sub-group" for other kinds. An empty text means that nothing could be found, and
// callers then leave the current list alone.
CString CQuotePaneWnd::FirstListOfGroup(int kind, const CString& groupId) {
    CQVSymbolListMgr* lists = SymbolLists();
    if (!lists) return CString();
    if (IsListFamily(kind)) {
        QVSymbolListInfo info{};
        if (lists->GetQVSymbolListCount(kind) < 1 || !lists->GetQVSymbolListInfo(0, &info, kind)) return CString();
        // The list combo and the list loader name a list by its id.
        return FixedText(info.id, sizeof info.id);
    }
    // The library files groups under its own kinds: 3 stays 3, 7 becomes 101, and the rest become
    // 1.
    const int handleKind = GroupHandleKind(kind);
    void* handle = nullptr;
    if (!lists->GetGroupHandle(handleKind, groupId, &handle, 1) || !handle ||
        lists->GetGroupCount(handleKind, handle) <= 0)
        return CString();
    GroupInfo first{};
    if (!lists->GetGroupInfo(handleKind, handle, 0, &first)) return CString();
    return groupId + "," + FixedText(first.id, sizeof first.id);
}

// Rebuilds the combo from the settings and selects the entry of the current list. It may also
// change that list, when it belongs to none of the entries. FALSE means the combo was left without
// entries or could not be used. LoadGroupNames has to run first, since groups without a loaded
// name are left out.
BOOL CQuotePaneWnd::FillGroupCombo() {
    // Reset on each fill, so the flag stays set only if a chosen list family is found empty this
    // time.
    m_bNotifyPage = false;
    if (!m_pGroupCombo || !m_pGroupCombo->GetSafeHwnd()) return FALSE;
    m_pGroupCombo->ResetContent();
    CQuoteModeData* data = GetQuoteModeData();
    CQVSymbolListMgr* lists = SymbolLists();
    CListID* current = data ? GetListID(data, 0) : nullptr;
    if (!current || !lists) return FALSE;
    const CUIntArray& chosen = data->GetSelectedGroups();
    const CUIntArray& kinds = data->GetGroupTypes();
    const CStringArray& ids = data->GetGroupIDs();
    if (chosen.GetSize() == 0) return FALSE;
    CString currentGroup, currentSub;
    SplitGroupText(current->GetID(), currentGroup, currentSub);

    int matchItem = -1;
    for (INT_PTR p = 0; p < chosen.GetSize(); ++p) {
        const UINT g = chosen[p];
        if (g >= static_cast<UINT>(kinds.GetSize())) continue;
        const int kind = static_cast<int>(kinds[g]);
        const CString id = g < static_cast<UINT>(ids.GetSize()) ? ids[g] : CString();
        bool match = false;
        CString text;
        if (IsListFamily(kind)) {
            match = kind == current->GetType();
            if (lists->GetQVSymbolListCount(kind) < 1) {
                // The family has no list yet: the main frame's list
                // selectors are told of list changes until it has.
                m_bNotifyPage = true;
                continue;
            }
            text = CStrUtil::LoadResourceString(kind == LISTTYPE_USER ? kUserListsText : kSystemListsText);
        } else {
            // The kind is tested with the id, because groups of different kinds may share an id.
            match = kind == current->GetType() && id.CompareNoCase(currentGroup) == 0;
            const auto name = m_groupNames.find(id);
            if (name == m_groupNames.end()) continue;
            text = name->second;
        }
        const int item = m_pGroupCombo->AddString(text);
        // The position is stored because skipped groups make item numbers and positions differ: if
        // the second of three groups is left out, items 0 and 1 carry 0 and 2.
        m_pGroupCombo->SetItemData(item, static_cast<DWORD_PTR>(p));
        if (match && matchItem < 0) matchItem = item;
    }
    if (m_pGroupCombo->GetCount() == 0) return FALSE;

    if (matchItem < 0) {
        // The list is in none of the chosen groups: the first group's first
        // list becomes the settings' list.
        matchItem = 0;
        // No range test is needed for kinds[g] here, since an entry was added only after its
        // number had passed that test in the loop above.
        const UINT g = chosen[static_cast<INT_PTR>(m_pGroupCombo->GetItemData(0))];
        const int kind = static_cast<int>(kinds[g]);
        const CString text = FirstListOfGroup(kind, g < static_cast<UINT>(ids.GetSize()) ? ids[g] : CString());
        // current points at the settings' own list, so this changes the settings directly. If the
        // group has no list, the old one stays although the first entry is selected.
        if (!text.IsEmpty()) current->SetData(kind, text, TRUE);
    }
    m_pGroupCombo->SetCurSel(matchItem);
    CString selected;
    m_pGroupCombo->GetLBText(matchItem, selected);
    m_pGroupCombo->SetCurSelString(selected);

    // The drop-down as wide as its widest entry.
    int widest = kMinDropWidth;
    // Without a font or a window no text can be measured, and the smallest width is used.
    if (m_pTextFont && m_hWnd) {
        CClientDC dc(this);
        for (int i = 0; i < m_pGroupCombo->GetCount(); ++i) {
            CString text;
            m_pGroupCombo->GetLBText(i, text);
            widest = std::max<int>(widest, m_pTextFont->CalcTextSize(&dc, text).cx);
        }
    }
    // The text width alone would let the scroll bar and the two side edges cover the end of the
    // widest entry.
    m_pGroupCombo->SetDroppedWidth(
        static_cast<UINT>(widest + ::GetSystemMetrics(SM_CXVSCROLL) + 2 * ::GetSystemMetrics(SM_CXEDGE)));
    m_pGroupCombo->EnableWindow(!data->IsSymbolLocked() && !data->GetLockGroup());
    return TRUE;
}

void CQuotePaneWnd::ChooseGroupItem(int item) {
    CQuoteModeData* data = GetQuoteModeData();
    if (!data || !m_pGroupCombo || item < 0 || item >= m_pGroupCombo->GetCount()) return;
    // Each entry carries its position in SelectedGroup, so that groups left
    // out of the combo do not shift the entries after them.
    const INT_PTR p = static_cast<INT_PTR>(m_pGroupCombo->GetItemData(item));
    const CUIntArray& chosen = data->GetSelectedGroups();
    if (p < 0 || p >= chosen.GetSize()) return;
    const UINT g = chosen[p];
    if (g >= static_cast<UINT>(data->GetGroupTypes().GetSize())) return;
    const int kind = static_cast<int>(data->GetGroupTypes()[g]);
    const CString id = g < static_cast<UINT>(data->GetGroupIDs().GetSize()) ? data->GetGroupIDs()[g] : CString();
    const CString text = FirstListOfGroup(kind, id);
    // A group without lists leaves the pane on the list it has.
    if (text.IsEmpty()) return;
    CListID list(kind, text);
    // The message carries the address of a local object. SendMessage returns only after the
    // handler has run, so the address holds; a posted message would arrive when the object is
    // gone.
    SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&list), 0);
    SendListToSyncGroup(&list);
    SendListToMainFrame(4, &list);
    Invalidate(FALSE);
}

void CQuotePaneWnd::OnGroupChosen() {
    // With nothing selected GetCurSel gives -1, which ChooseGroupItem turns away.
    if (m_pGroupCombo) ChooseGroupItem(m_pGroupCombo->GetCurSel());
    if (CWnd* parent = GetParent()) parent->SetFocus();
}
