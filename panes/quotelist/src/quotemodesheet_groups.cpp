// The quote list settings sheet's group page: the lists and market groups
// the pane pages through.
#include "panes/quotelist/quotemodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/checklistrows.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Message shown when add, remove or a move is asked for while no row is selected.
constexpr UINT kNoSelection = 43500;
constexpr UINT kUserLists = 46101;
constexpr UINT kSystemLists = 46102;

CQVSymbolListMgr* Lists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

BOOL HasFeature(const CString& features, const char* wanted) {
    CString rest = features;
    CString code;
    // Each pass takes one field off the copy, so the loop ends when the list is used up and the
    // caller's string is left as it was.
    while (CStrUtil::GetNextField(rest, code, ';')) {
        code.Trim();
        if (code.CompareNoCase(wanted) == 0)
            return TRUE;
    }
    return FALSE;
}

// The list kind of a group kind: 2 markets and industries, 7 the extra
// groups, 3 any other.
int ListKindOf(int groupKind) { return groupKind == 1 ? 2 : groupKind == 101 ? 7 : 3; }

} // namespace

BEGIN_MESSAGE_MAP(CQuoteGroupPage, CModePropertyPage)
    ON_WM_DESTROY()
    ON_CONTROL(LBN_SELCHANGE, 1225, OnAvailableChanged)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1101, OnMoveUp)
    ON_BN_CLICKED(1102, OnMoveDown)
    ON_BN_CLICKED(1103, OnAdd)
    ON_BN_CLICKED(1104, OnRemove)
END_MESSAGE_MAP()

CQuoteGroupPage::~CQuoteGroupPage() {
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
}

CQuoteModeData* CQuoteGroupPage::Record() const {
    return SheetRecord<CQuoteModeData, CQuoteModeSheet>();
}

void CQuoteGroupPage::DoDataExchange(CDataExchange* pDX) {
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_up);
    DDX_Control(pDX, 1102, m_down);
    DDX_Control(pDX, 1103, m_add);
    DDX_Control(pDX, 1104, m_remove);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
}

BOOL CQuoteGroupPage::OnInitDialog() {
    CModePropertyPage::OnInitDialog();
    m_tips = SetUpMoveButtons(m_up, m_down);
    InitControls();
    return TRUE;
}

// Rows of both lists hold raw pointers to the entries, so the lists are emptied before the entries
// are freed.
void CQuoteGroupPage::OnDestroy() {
    m_available.ResetContent();
    m_chosen.ResetContent();
    FreeEntries();
    FreeGroupKinds();
    CModePropertyPage::OnDestroy();
}

// m_entries owns the entries, while m_textEntries and the list rows only point at them. After this
// call no row filled earlier may be read.
void CQuoteGroupPage::FreeEntries() {
    m_texts.clear();
    m_textEntries.clear();
    m_entries.clear();
}

// The three vectors are parallel: one index stands for the same group kind in all of them, so they
// are cleared together.
void CQuoteGroupPage::FreeGroupKinds() {
    m_groupCache.clear();
    m_groupKinds.clear();
    m_groupLengths.clear();
}

// Reads all groups of one kind into the cache. A kind loaded before loses its old slot and is
// appended again, so loading 1, 3 and then 1 leaves the order 3, 1, which is also the order in
// which FillAvailableList offers them.
BOOL CQuoteGroupPage::LoadGroupKind(int kind) {
    for (size_t i = 0; i < m_groupKinds.size(); ++i)
        if (m_groupKinds[i] == kind) {
            m_groupCache.erase(m_groupCache.begin() + static_cast<std::ptrdiff_t>(i));
            m_groupKinds.erase(m_groupKinds.begin() + static_cast<std::ptrdiff_t>(i));
            m_groupLengths.erase(m_groupLengths.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    CQVSymbolListMgr* lists = Lists();
    if (!lists)
        return FALSE;
    // A negative count is taken as zero; cast to size_t it would ask for an enormous vector.
    const int count = std::max(lists->GetGroupCount(kind, nullptr), 0);
    try {
        std::vector<GroupInfo> records(static_cast<size_t>(count), GroupInfo{});
        m_groupCache.push_back(std::move(records));
        m_groupKinds.push_back(kind);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    std::vector<GroupInfo>& records = m_groupCache.back();
    for (int i = 0; i < count; ++i) {
        GroupInfo& info = records[static_cast<size_t>(i)];
        if (lists->GetGroupInfo(kind, nullptr, i, &info)) {
            info.id[sizeof info.id - 1] = '\0';
            info.caption[sizeof info.caption - 1] = '\0';
        } else {
            info = GroupInfo{};   // a group it cannot read offers nothing
        }
    }
    m_groupLengths.push_back(count);
    return TRUE;
}

// Each entry is allocated on its own, so its address stays the same when m_entries grows and the
// pointers in the list rows remain valid. A null id is stored as an empty one, and a long id is
// cut to fit the array.
CQuoteGroupPage::GroupEntry* CQuoteGroupPage::AddEntry(int kind, const char* id) {
    auto entry = std::make_unique<GroupEntry>();
    entry->kind = kind;
    std::strncpy(entry->id, id ? id : "", sizeof entry->id - 1);
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

// Returns null for a row outside the list, so the -1 of an empty selection can be passed in
// directly.
const CQuoteGroupPage::GroupEntry* CQuoteGroupPage::EntryOf(const CListBox& list, int row) {
    return row >= 0 && row < list.GetCount() ? reinterpret_cast<const GroupEntry*>(list.GetItemData(row)) : nullptr;
}

void CQuoteGroupPage::InitControls() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    m_groupIDs.Copy(record->GetGroupIDs());
    m_groupTypes.Copy(record->GetGroupTypes());
    m_selected.Copy(record->GetSelectedGroups());
    // Both lists are emptied before their entries are freed, and the kinds are loaded before the
    // available list is built from them.
    m_available.ResetContent();
    m_chosen.ResetContent();
    FreeEntries();
    FreeGroupKinds();
    LoadGroupKind(1);
    LoadGroupKind(3);
    IAppServices* app = GetAppServices();
    if (app && HasFeature(app->GetUserFeatures(FALSE), "BRV01"))
        LoadGroupKind(101);
    // The chosen rows are found by searching the available list, so that list must be complete at
    // this point. Only afterwards may the chosen rows be dropped from it.
    FillAvailableList();
    FillChosenList();
    DropChosenFromAvailable();
}

void CQuoteGroupPage::FillAvailableList() {
    // Besides the row, the text and its entry are remembered in m_texts and m_textEntries.
    // OnRemove rebuilds the full list from these two, so they must grow in step.
    auto add = [&](const CString& text, int kind, const char* id) {
        const GroupEntry* entry = AddEntry(kind, id);
        const int at = m_available.AddString(text);
        m_available.SetItemDataPtr(at, const_cast<GroupEntry*>(entry));
        m_texts.push_back(text);
        m_textEntries.push_back(entry);
    };
    m_available.ResetContent();
    FreeEntries();
    CQVSymbolListMgr* lists = Lists();
    if (!lists)
        return;   // without the symbol-list library nothing can be offered
    // The two fixed rows have no group id and are told apart by their kind, 1 or 6. The second is
    // offered only when the library reports at least one list of that kind.
    add(CStrUtil::LoadResourceString(kUserLists), 1, "");
    if (lists->GetQVSymbolListCount(6) != 0)
        add(CStrUtil::LoadResourceString(kSystemLists), 6, "");
    for (size_t k = 0; k < m_groupCache.size(); ++k) {
        const int count = k < m_groupLengths.size() ? m_groupLengths[k] : 0;
        for (int i = 0; i < count && i < static_cast<int>(m_groupCache[k].size()); ++i) {
            const GroupInfo& info = m_groupCache[k][static_cast<size_t>(i)];
            void* handle = nullptr;
            // groups without sub-groups are not offered
            if (!lists->GetGroupHandle(info.groupType, info.id, &handle, 0) || !handle ||
                lists->GetGroupCount(info.groupType, handle) == 0)
                continue;
            // The entry keeps the list kind and not the group kind: group kind 1 is stored as 2,
            // 101 as 7 and 3 as 3. The saved group types are compared with these values.
            add(info.caption, ListKindOf(info.groupType), info.id);
        }
    }
}

void CQuoteGroupPage::FillChosenList() {
    // The selected groups are saved as positions in the id array. With three ids and the positions
    // 0 and 2, the marks become true, false, true; a position beyond the ids is ignored.
    std::vector<bool> marked(static_cast<size_t>(m_groupIDs.GetSize()), false);
    for (INT_PTR i = 0; i < m_selected.GetSize(); ++i)
        if (m_selected[i] < marked.size())
            marked[m_selected[i]] = true;
    // Ids and types are saved in two arrays, so the loop stops at the end of the shorter one.
    for (INT_PTR p = 0; p < m_groupIDs.GetSize() && p < m_groupTypes.GetSize(); ++p) {
        for (int a = 0; a < m_available.GetCount(); ++a) {
            const GroupEntry* entry = EntryOf(m_available, a);
            // Kind and id must both match, since the fixed rows share an empty id and differ only
            // in kind.
            if (!entry || entry->kind != static_cast<int>(m_groupTypes[p]) ||
                std::strcmp(entry->id, m_groupIDs[p].GetString()) != 0)
                continue;
            CString text;
            m_available.GetText(a, text);
            const int at = m_chosen.AddString(text);
            // The chosen row points at the same entry as the available row; deleting the row later
            // does not free the entry.
            m_chosen.SetItemDataPtr(at, const_cast<GroupEntry*>(entry));
            m_chosen.SetCheck(at, marked[static_cast<size_t>(p)] ? 1 : 0);
            break;
        }
    }
    const int last = m_chosen.GetCount() - 1;
    m_chosen.SetCurSel(last);
    ApplyChosenRule(last);
    for (INT_PTR i = 0; i < m_selected.GetSize(); ++i)
        if (static_cast<int>(m_selected[i]) < m_chosen.GetCount())
            m_chosen.SetCheck(static_cast<int>(m_selected[i]), 1);
}

BOOL CQuoteGroupPage::ChosenHasText(const CString& text, BOOL prefix) const { return ListHasText(m_chosen, text, prefix); }

void CQuoteGroupPage::DropChosenFromAvailable() {
    // Runs from the last row to the first, so a deletion does not move rows that are still to be
    // checked.
    for (int a = m_available.GetCount() - 1; a >= 0; --a) {
        CString text;
        m_available.GetText(a, text);
        if (ChosenHasText(text, FALSE))
            m_available.DeleteString(static_cast<UINT>(a));
    }
    // Deleting rows can lose the selection, so the first available row is selected, and the chosen
    // list gets one if it has rows but no selection. The buttons are set afterwards because they
    // depend on both.
    m_available.SetCurSel(0);
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0)
        m_chosen.SetCurSel(0);
    ApplyListRule();
}

void CQuoteGroupPage::ApplyChosenRule(int index) {
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CQuoteGroupPage::ApplyListRule() {
    ApplyPickerButtons(m_available, m_chosen, m_add, m_remove);
}

// A row whose text is already in the chosen list cannot be added again, so adding is refused as
// soon as it is selected; for other rows the button is enabled.
void CQuoteGroupPage::OnAvailableChanged() {
    const int at = m_available.GetCurSel();
    CString text;
    if (at >= 0)
        m_available.GetText(at, text);
    if (at >= 0 && ChosenHasText(text, FALSE)) {
        RefuseAdd(m_add, m_remove);
    } else {
        m_add.EnableWindow(TRUE);
    }
}

void CQuoteGroupPage::OnChosenChanged() { ApplyChosenRule(m_chosen.GetCurSel()); }

void CQuoteGroupPage::OnAdd() {
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyListRule();
        return;
    }
    CString text;
    m_available.GetText(from, text);
    if (ChosenHasText(text, FALSE)) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    const int selected = m_chosen.GetCurSel();
    // Inserts below the selected row, or at the end when -1 is passed because nothing is selected.
    const int at = m_chosen.InsertString(selected < 0 ? -1 : selected + 1, text);
    // The entry is taken from the available row, so this must happen before that row is deleted
    // below.
    m_chosen.SetItemDataPtr(at, const_cast<GroupEntry*>(EntryOf(m_available, from)));
    m_chosen.SetCheck(at, 1);
    m_chosen.SetCurSel(at);
    ApplyChosenRule(at);
    m_available.DeleteString(static_cast<UINT>(from));
    const int count = m_available.GetCount();
    // Keeps the selection at the same place after the deletion, or moves it up one if the last row
    // went. From 5 rows, adding row 2 selects row 2 again, adding row 4 selects row 3, and an
    // emptied list gives -1.
    const int next = count == 0 ? -1 : from < count ? from : from - 1;
    if (next >= 0) {
        m_available.SetCurSel(next);
        CString nextText;
        m_available.GetText(next, nextText);
        if (ChosenHasText(nextText, TRUE)) {
            m_add.EnableWindow(FALSE);
            m_remove.SetFocus();
        } else {
            m_add.EnableWindow(TRUE);
        }
    }
    ApplyListRule();
}

void CQuoteGroupPage::OnRemove() {
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyListRule();
        return;
    }
    const int next = RemoveListRow(m_chosen, at);
    // Refills the available list with everything offered at first, in its first order, so the
    // removed row returns to its old place. The rows still chosen are then dropped again. The
    // texts and entries are paired by index, hence the test for equal sizes.
    if (m_texts.size() == m_textEntries.size()) {
        m_available.ResetContent();
        for (size_t i = 0; i < m_texts.size(); ++i) {
            const int row = m_available.AddString(m_texts[i]);
            m_available.SetItemDataPtr(row, const_cast<GroupEntry*>(m_textEntries[i]));
        }
    }
    DropChosenFromAvailable();
    ApplyChosenRule(next);
    ApplyListRule();
}

void CQuoteGroupPage::Move(int delta) {
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        return;
    }
    // A move past either end is ignored without a message; only a missing selection is reported.
    const int target = at + delta;
    if (target < 0 || target >= m_chosen.GetCount())
        return;
    if (EntryOf(m_chosen, at) && EntryOf(m_chosen, target))
        SwapCheckListRows(m_chosen, at, target);
    m_chosen.SetCurSel(target);
    // The move buttons depend on the row's position, so they are set again for the place it has
    // reached.
    ApplyChosenRule(target);
}

void CQuoteGroupPage::OnMoveUp() { Move(-1); }

void CQuoteGroupPage::OnMoveDown() { Move(1); }

// Writes the chosen rows back in list order, as ids and types at matching positions. The checked
// rows are saved as row numbers, which FillChosenList reads as positions: three rows with the
// first and third checked give 0 and 2.
BOOL CQuoteGroupPage::ApplyChanges() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    CStringArray ids;
    CUIntArray types, selected;
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        const GroupEntry* entry = EntryOf(m_chosen, row);
        if (!entry)
            continue;
        ids.Add(entry->id);
        types.Add(static_cast<UINT>(entry->kind));
        if (m_chosen.GetCheck(row))
            selected.Add(static_cast<UINT>(row));
    }
    record->SetGroupID(ids);
    record->SetGroupType(types);
    record->SetSelectedGroup(selected);
    return TRUE;
}
