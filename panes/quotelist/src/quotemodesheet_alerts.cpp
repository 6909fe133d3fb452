// The quote list settings sheet's alert page: the alert items the pane
// shows, the per-exchange alert conditions and the message column.
#include "panes/quotelist/quotemodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/checklistrows.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>

namespace {

// Resource string ids. The first three are the endings shown after a chosen item's caption, the
// last three are the texts looked for in a category's caption to tell its exchange.
constexpr UINT kSuffixTaiwan = 47340;
constexpr UINT kSuffixHongKong = 47341;
constexpr UINT kSuffixChina = 47342;
constexpr UINT kNameTaiwan = 47343;
constexpr UINT kNameHongKong = 47344;
constexpr UINT kNameChina = 47345;
// The symbol-list library's alert categories (their sub-categories hold the
// items' ids), and the extra categories of the users with "BRV04".
constexpr int kAlertGroups = 12;
constexpr int kExtraAlertGroups = 102;
constexpr int kAlertItemKind = 21;

// One check box and one parameter per exchange: Taiwan (1), Hong Kong (7),
// China (8); each parameter's default is its minimum.
const AlertConditionControls kConditionTable = {
    {1, 0, 0, 1198, -1, 0, 0, -1, -1, -1},  {1, 2, 1, 1121, 1198, 0, 100, 100, 999999, 0},
    {7, 0, 0, 1199, -1, 1, 0, -1, -1, -1},  {7, 2, 1, 1122, 1199, 1, 15, 15, 999999, 0},
    {8, 0, 0, 1200, -1, 2, 0, -1, -1, -1},  {8, 2, 1, 1123, 1200, 2, 1000, 1000, 999999, 0},
};
// Spin step of each parameter box, indexed like m_spins, so the order must follow the index column
// of the table above: 50 for Taiwan, 5 for Hong Kong, 500 for China.
constexpr int kSteps[] = {50, 5, 500};

// Reads at most N characters, so a fixed array that is filled to its last byte and has no
// terminator is not read past its end.
template <size_t N> CString Bounded(const char (&text)[N]) { return CString(text, static_cast<int>(strnlen(text, N))); }
// A null item gives an empty id, so callers can pass the result of RowItem straight in without
// testing it.
CString ItemId(const QVBaseAttr* r) { return r ? Bounded(r->info.id) : CString(); }
CString ItemText(const QVBaseAttr* r) { return r ? Bounded(r->info.name) : CString(); }

CQVSymbolListMgr* Lists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

// Compares whole fields of the semicolon-separated list, trimmed and without regard to case: "abc;
// brv04" contains "BRV04", while "BRV041" does not match it. The walk uses up a copy, so the
// caller's string stays intact.
BOOL HasFeature(const CString& features, const char* wanted) {
    CString rest = features;
    CString code;
    while (CStrUtil::GetNextField(rest, code, ';')) {
        code.Trim();
        if (code.CompareNoCase(wanted) == 0)
            return TRUE;
    }
    return FALSE;
}

void Show(CWnd* page, int id, BOOL on) {
    if (CWnd* item = page->GetDlgItem(id))
        item->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

} // namespace

BEGIN_MESSAGE_MAP(CQuoteAlertPage, CModePropertyPage)
    ON_WM_DESTROY()
    ON_BN_CLICKED(1107, OnAdd)
    ON_BN_CLICKED(1108, OnRemove)
    ON_BN_CLICKED(1105, OnMoveUp)
    ON_BN_CLICKED(1106, OnMoveDown)
    ON_CONTROL(LBN_DBLCLK, 1227, OnAdd)
    ON_CONTROL(LBN_SELCHANGE, 1228, OnChosenChanged)
    ON_CONTROL(CBN_SELENDOK, 1275, OnCategoryChanged)
    ON_CONTROL(CBN_SELENDOK, 1276, OnSubCategoryChanged)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1200, OnConditionClicked)
    ON_BN_CLICKED(1201, OnMessageField)
END_MESSAGE_MAP()

CQuoteAlertPage::~CQuoteAlertPage() {
    // Frees the item arrays if OnDestroy has not already done so. After OnDestroy the category
    // list is empty and this call does nothing.
    FreeData();
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
}

CQuoteModeData* CQuoteAlertPage::Record() const {
    return SheetRecord<CQuoteModeData, CQuoteModeSheet>();
}

// Looks for the exchange names as substrings of the caption and returns the first hit in the order
// 1, 7, 8. The result depends on the loaded resource strings, and -1 means the caption names none
// of the three exchanges.
int CQuoteAlertPage::ExchangeFromCategoryName(const CString& name) {
    if (name.Find(CStrUtil::LoadResourceString(kNameTaiwan)) >= 0)
        return 1;
    if (name.Find(CStrUtil::LoadResourceString(kNameHongKong)) >= 0)
        return 7;
    if (name.Find(CStrUtil::LoadResourceString(kNameChina)) >= 0)
        return 8;
    return -1;
}

CString CQuoteAlertPage::ExchangeSuffix(int exchange) {
    switch (exchange) {
    case 1: return CStrUtil::LoadResourceString(kSuffixTaiwan);
    case 7: return CStrUtil::LoadResourceString(kSuffixHongKong);
    // Exchange 9 shares China's suffix. It can only come from an item's own exchange id, as
    // ExchangeFromCategoryName returns no 9.
    case 8:
    case 9: return CStrUtil::LoadResourceString(kSuffixChina);
    default: return CString();
    }
}

// Takes the exchange from the category selected in the combo, which is where the item that OnAdd
// is adding comes from. With no selection, or a category without an exchange, the suffix is empty.
CString CQuoteAlertPage::CategorySuffix() const {
    const int at = m_category.GetSafeHwnd() ? m_category.GetCurSel() : -1;
    if (at < 0)
        return CString();
    CString name;
    m_category.GetLBText(at, name);
    return ExchangeSuffix(ExchangeFromCategoryName(name));
}

void CQuoteAlertPage::DoDataExchange(CDataExchange* pDX) {
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1227, m_available);
    DDX_Control(pDX, 1228, m_chosen);
    DDX_Control(pDX, 1105, m_up);
    DDX_Control(pDX, 1106, m_down);
    DDX_Control(pDX, 1107, m_add);
    DDX_Control(pDX, 1108, m_remove);
    DDX_Control(pDX, 1275, m_category);
    DDX_Control(pDX, 1276, m_subCategory);
    DDX_Control(pDX, 1201, m_messageField);
    // The framework runs this method again on every UpdateData call, so the table is copied just
    // once and later passes keep using the same m_controls.
    if (m_controls.empty())
        m_controls = kConditionTable;
    alertcond::ExchangeAlertConditionControls(pDX, m_controls, m_boxes, kConditions, m_spins);
    for (int i = 0; i < kConditions; ++i)
        m_spins[i].SetDelta(kSteps[i]);
}

BOOL CQuoteAlertPage::OnInitDialog() {
    CModePropertyPage::OnInitDialog();
    // Bit 0x10 of the account's trade support sets the flag that ShowPermittedConditions reads, so
    // this has to come before InitControls. Without a deal manager the flag keeps its earlier
    // value.
    if (CDealMgr* deal = DealMgr())
        m_tradeService = (deal->GetAccountSupportTrade(deal->GetActServiceTSID()) & 0x10) != 0;
    m_tips = SetUpMoveButtons(m_up, m_down);
    InitControls();
    return TRUE;
}

// The rows' item data points into the arrays that FreeData releases, so both lists are emptied
// first; otherwise their rows would hold dangling pointers.
void CQuoteAlertPage::OnDestroy() {
    m_available.ResetContent();
    m_chosen.ResetContent();
    FreeData();
    CModePropertyPage::OnDestroy();
}

// The arrays came from GetBaseAttrs and are released with VDFree. m_subItems only borrows pointers
// into them, so it must be cleared at the same time. A list row that still refers to an item must
// not be read after this.
void CQuoteAlertPage::FreeData() {
    for (Category& c : m_categories)
        if (c.items)
            VDFree(c.items);
    m_categories.clear();
    m_subItems.clear();
}

// Both ends of a range are inclusive. A kind with no groups is stored with last one below first,
// such as 0 to -1, and so matches no category.
const CQuoteAlertPage::Range* CQuoteAlertPage::RangeOf(int category) const {
    for (const Range& r : m_ranges)
        if (category >= r.first && category <= r.last)
            return &r;
    return nullptr;
}

// Turns a position in the category combo into a position within its own group kind. With 4
// ordinary categories, category 5 lies in the range that starts at 4 and is asked for as group 1
// of the extra kind.
BOOL CQuoteAlertPage::CategoryInfo(int category, GroupInfo& info) const {
    CQVSymbolListMgr* lists = Lists();
    const Range* range = RangeOf(category);
    if (!lists || !range || !lists->GetGroupInfo(range->kind, nullptr, category - range->first, &info))
        return FALSE;
    // The texts are used as C strings from here on, so the last byte of each array is forced to
    // zero.
    info.id[sizeof info.id - 1] = '\0';
    info.caption[sizeof info.caption - 1] = '\0';
    return TRUE;
}

// Gives back the pointer stored with the row, or null for a row outside the list, which includes
// the -1 of an empty selection.
const QVBaseAttr* CQuoteAlertPage::RowItem(const CListBox& list, int row) {
    return row >= 0 && row < list.GetCount() ? reinterpret_cast<const QVBaseAttr*>(list.GetItemData(row)) : nullptr;
}

void CQuoteAlertPage::InitControls() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // The order matters: the combos are filled from the ranges, the sub-category's items are
    // picked from the loaded categories, and the chosen list needs both the category combo and the
    // categories before its rows can be taken out of the available list.
    BuildCategoryRanges();
    FillCategoryCombo();
    FillSubCategoryCombo();
    LoadCategories();
    SelectSubCategoryItems(m_subCategory.GetCurSel());
    FillAvailableItems(0);
    FillChosenItems();
    DropChosenFromAvailable();
    // This enables or disables the boxes, and ShowConditionParameters reads that state below, so
    // it has to run before the loop.
    ShowPermittedConditions();
    alertcond::LoadAlertConditions(m_controls, m_boxes, m_spins, record->GetAlertConditions());
    for (int id = 1198; id <= 1200; ++id)
        ShowConditionParameters(id);
    m_messageField.SetCheck(record->GetShowMessageField() ? BST_CHECKED : BST_UNCHECKED);
}

// Lays the group kinds end to end in one numbering, which the category combo and m_categories
// share. With 4 ordinary and 2 extra categories the ranges are 0 to 3 for kind 12 and 4 to 5 for
// kind 102.
void CQuoteAlertPage::BuildCategoryRanges() {
    m_ranges.clear();
    CQVSymbolListMgr* lists = Lists();
    if (!lists)
        return;
    const int n = lists->GetGroupCount(kAlertGroups, nullptr);
    m_ranges.push_back({kAlertGroups, 0, n - 1});
    IAppServices* app = GetAppServices();
    if (app && HasFeature(app->GetUserFeatures(FALSE), "BRV04"))
        m_ranges.push_back({kExtraAlertGroups, n, n + lists->GetGroupCount(kExtraAlertGroups, nullptr) - 1});
}

void CQuoteAlertPage::FillCategoryCombo() {
    m_category.ResetContent();
    for (const Range& r : m_ranges)
        for (int c = r.first; c <= r.last; ++c) {
            // A category that cannot be read still gets a row with an empty caption. Skipping it
            // would shift the rows after it, and a combo index would no longer be the category's
            // number.
            GroupInfo info{};
            m_category.AddString(CategoryInfo(c, info) ? info.caption : "");
        }
    m_category.SetCurSel(0);
}

void CQuoteAlertPage::FillSubCategoryCombo() {
    m_subCategory.ResetContent();
    CQVSymbolListMgr* lists = Lists();
    const int c = m_category.GetCurSel();
    const Range* range = RangeOf(c);
    GroupInfo info{};
    if (!lists || c < 0 || !range || !CategoryInfo(c, info))
        return;
    void* handle = nullptr;
    if (!lists->GetGroupHandle(range->kind, info.id, &handle, 0) || !handle)
        return;
    const int n = lists->GetGroupCount(range->kind, handle);
    for (int j = 0; j < n; ++j) {
        // An unreadable sub-category is added as an empty row too, because SelectSubCategoryItems
        // uses the combo index to pick the list of symbols.
        GroupInfo sub{};
        sub.caption[0] = '\0';
        if (lists->GetGroupInfo(range->kind, handle, j, &sub))
            sub.caption[sizeof sub.caption - 1] = '\0';
        m_subCategory.AddString(sub.caption);
    }
    m_subCategory.SetCurSel(0);
}

// Reads the items of every category at once, so a change of category needs no reload and the
// chosen list can hold items of several categories. It frees the old arrays first, so no list row
// may be used afterwards until it is filled again.
void CQuoteAlertPage::LoadCategories() {
    FreeData();
    CQVSymbolListMgr* lists = Lists();
    if (!lists)
        return;
    for (const Range& range : m_ranges) {
        for (int c = range.first; c <= range.last; ++c) {
            Category category;
            GroupInfo info{};
            if (CategoryInfo(c, info)) {
                void* items = nullptr;
                int count = 0;
                if (lists->GetBaseAttrs(ExchangeFromCategoryName(info.caption), kAlertItemKind, &items, &count, 1) &&
                    items) {
                    category.items = static_cast<QVBaseAttr*>(items);
                    category.count = std::max(count, 0);
                } else if (items) {
                    // The call can report failure and still hand back an array; as no category
                    // takes it over, it is freed here.
                    VDFree(items);
                }
                category.subSymbols = AlertSubGroupSymbols(lists, range.kind, info.id);
            }
            // Added even when nothing could be read, which keeps the index in m_categories equal
            // to the combo index.
            m_categories.push_back(std::move(category));
        }
    }
}

// Collects the items whose ids belong to the sub-category, in the order of the category's array
// and not in that of the ids. The pointers are borrowed from m_categories. An index out of range
// leaves the selection empty.
void CQuoteAlertPage::SelectSubCategoryItems(int sub) {
    m_subItems.clear();
    const int c = m_category.GetCurSel();
    if (c < 0 || c >= static_cast<int>(m_categories.size()))
        return;
    const Category& category = m_categories[static_cast<size_t>(c)];
    if (sub < 0 || sub >= static_cast<int>(category.subSymbols.size()))
        return;
    const std::vector<CString>& ids = category.subSymbols[static_cast<size_t>(sub)];
    for (int i = 0; i < category.count; ++i) {
        const QVBaseAttr* item = &category.items[i];
        const CString id = ItemId(item);
        for (const CString& wanted : ids)
            if (id == wanted)
                m_subItems.push_back(item);
    }
}

// The rows come from m_subItems, so SelectSubCategoryItems must have run for the same
// sub-category; the argument here is only checked against the combo.
void CQuoteAlertPage::FillAvailableItems(int sub) {
    m_available.ResetContent();
    if (sub < 0 || sub >= m_subCategory.GetCount())
        return;
    // Three passes group the rows by colour class and keep the array order within a class. Items
    // of classes 2, 0, 1, 0 are added as second, fourth, third, first. An item of another class
    // gets no row.
    for (int colourClass = 0; colourClass <= 2; ++colourClass)
        for (const QVBaseAttr* item : m_subItems)
            if (item->colorClass == colourClass) {
                const int at = m_available.AddString(ShownName(item));
                m_available.SetItemDataPtr(at, const_cast<QVBaseAttr*>(item));
            }
    m_available.SetCurSel(0);
}

// The caption is built from the alert conditions held in the record as well as the item's own
// text, so available and chosen rows show the same wording before the suffix is added.
CString CQuoteAlertPage::ShownName(const QVBaseAttr* item) const {
    const CQuoteModeData* settings = Record();
    return alertcond::AlertListCaption(settings ? settings->GetAlertConditions() : CAlertConditionList(), ItemId(item),
                                       ItemText(item));
}

void CQuoteAlertPage::FillChosenItems() {
    const CQuoteModeData* record = Record();
    if (record) {
        m_selectIDs.Copy(record->GetSelectAlertID());
        m_checkedIDs.Copy(record->GetCheckedAlertID());
    }
    m_chosen.ResetContent();
    if (!record)
        return;
    const CStringArray& selected = m_selectIDs;
    // The outer loop runs over the saved ids so that the rows keep the saved order. An id that no
    // category holds gets no row.
    for (INT_PTR s = 0; s < selected.GetSize(); ++s) {
        for (int g = 0; g < m_category.GetCount() && g < static_cast<int>(m_categories.size()); ++g) {
            CString name;
            m_category.GetLBText(g, name);
            // Categories whose caption names no exchange are passed over when the saved ids are
            // looked up.
            if (ExchangeFromCategoryName(name) == -1)
                continue;
            const Category& category = m_categories[static_cast<size_t>(g)];
            for (int i = 0; i < category.count; ++i) {
                const QVBaseAttr* item = &category.items[i];
                if (ItemId(item) != selected[s])
                    continue;
                const int at = m_chosen.AddString(ShownName(item) + ExchangeSuffix(item->info.exchId));
                m_chosen.SetItemDataPtr(at, const_cast<QVBaseAttr*>(item));
            }
        }
    }
    // An empty list gives -1 here, which clears the selection and reaches ApplyChosenRule as "no
    // row".
    const int last = m_chosen.GetCount() - 1;
    m_chosen.SetCurSel(last);
    ApplyChosenRule(last);
    const CStringArray& checked = m_checkedIDs;
    // Check marks are restored by id and not by position, since a saved id without a row would
    // shift the positions.
    for (INT_PTR k = 0; k < checked.GetSize(); ++k)
        for (int row = 0; row < m_chosen.GetCount(); ++row)
            if (ItemId(RowItem(m_chosen, row)) == checked[k]) {
                m_chosen.SetCheck(row, 1);
                break;
            }
}

// Compares ids and not texts, because a chosen row's text carries the exchange suffix and the
// available one does not.
void CQuoteAlertPage::DropChosenFromAvailable() {
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        const CString id = ItemId(RowItem(m_chosen, row));
        for (int a = 0; a < m_available.GetCount(); ++a)
            if (ItemId(RowItem(m_available, a)) == id) {
                m_available.DeleteString(static_cast<UINT>(a));
                break;
            }
    }
    m_available.SetCurSel(0);
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0)
        m_chosen.SetCurSel(0);
    ApplyListRule();
}

void CQuoteAlertPage::ApplyChosenRule(int index) {
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CQuoteAlertPage::ApplyListRule() {
    ApplyPickerButtons(m_available, m_chosen, m_add, m_remove);
}

void CQuoteAlertPage::OnAdd() {
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ApplyListRule();
        return;
    }
    const QVBaseAttr* item = RowItem(m_available, from);
    const CString id = ItemId(item);
    // The item may already be chosen, so its id is looked up first and a repeat is refused without
    // touching either list.
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        if (ItemId(RowItem(m_chosen, row)) == id) {
            RefuseAdd(m_add, m_remove);
            return;
        }
    const CString suffix = CategorySuffix();
    const int selected = m_chosen.GetCurSel();
    // The new row goes right below the selected one, so with row 2 selected it becomes row 3.
    // Without a selection, -1 makes the list box append it at the end.
    const int at = m_chosen.InsertString(selected < 0 ? -1 : selected + 1, ShownName(item) + suffix);
    m_chosen.SetItemDataPtr(at, const_cast<QVBaseAttr*>(item));
    m_chosen.SetCheck(at, 1);
    m_chosen.SetCurSel(at);
    ApplyChosenRule(at);
    DropAddedRow(m_available, from, suffix, m_chosen, m_add, m_remove);
    ApplyListRule();
}

void CQuoteAlertPage::OnRemove() {
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ApplyListRule();
        return;
    }
    const int next = RemoveListRow(m_chosen, at);
    // The removed item may belong to another category than the one on show, so the available list
    // is refilled from the current sub-category instead of getting the row back. The items still
    // chosen are then taken out again.
    FillAvailableItems(m_subCategory.GetCurSel());
    DropChosenFromAvailable();
    // Comes last because DropChosenFromAvailable can change the selection and the buttons; the
    // move buttons are set for the row that follows the removed one.
    ApplyChosenRule(next);
}

void CQuoteAlertPage::Move(int delta) {
    // A negative result means there is no new row to set the buttons for, so they stay as they
    // are.
    const int target = MoveCheckListSelection(m_chosen, delta, this, 0);
    if (target >= 0)
        ApplyChosenRule(target);
}

void CQuoteAlertPage::OnMoveUp() { Move(-1); }

void CQuoteAlertPage::OnMoveDown() { Move(1); }

void CQuoteAlertPage::OnChosenChanged() { ApplyChosenRule(m_chosen.GetCurSel()); }

// Only the sub-category combo and the available list change. The loaded categories stay, so the
// pointers in the chosen rows remain valid.
void CQuoteAlertPage::OnCategoryChanged() {
    m_subCategory.SetCurSel(0);
    FillSubCategoryCombo();
    SelectSubCategoryItems(0);
    FillAvailableItems(0);
    DropChosenFromAvailable();
}

void CQuoteAlertPage::OnSubCategoryChanged() {
    const int sub = m_subCategory.GetCurSel();
    SelectSubCategoryItems(sub);
    FillAvailableItems(sub);
    DropChosenFromAvailable();
}

// ---- conditions ---------------------------------------------------------------------------

void CQuoteAlertPage::ShowPermittedConditions() {
    std::vector<int> permitted;
    if (!alertcond::PermittedConditionExchanges(m_tradeService, permitted))
        return;   // the exchange list cannot be read: the boxes keep their state
    for (const AlertConditionControl& c : m_controls) {
        // Only the check boxes (type 0) are handled here; the parameters follow in
        // ShowConditionParameters through their owner's id.
        if (c.type != 0 || !m_boxes[c.index].GetSafeHwnd())
            continue;
        const BOOL on = std::find(permitted.begin(), permitted.end(), c.conditionId) != permitted.end();
        m_boxes[c.index].EnableWindow(on);
        m_boxes[c.index].ShowWindow(on ? SW_SHOW : SW_HIDE);
    }
}

void CQuoteAlertPage::ShowConditionParameters(int checkId) {
    CWnd* box = GetDlgItem(checkId);
    const BOOL on = box && box->IsWindowEnabled();
    for (const AlertConditionControl& c : m_controls) {
        if (c.ownerId != checkId || c.type != 1)
            continue;
        ShowSpinBox(&m_spins[c.index], on, on);
        // Controls 1122 and 1123 each have two more items on the page that must appear and vanish
        // with them; 1121 has none here.
        if (c.controlId == 1122) {
            Show(this, 1246, on);
            Show(this, 1157, on);
        } else if (c.controlId == 1123) {
            Show(this, 1247, on);
            Show(this, 1158, on);
        }
    }
}

void CQuoteAlertPage::OnConditionClicked(UINT id) { ShowConditionParameters(static_cast<int>(id)); }

// Written to the record at once on the click, so ApplyChanges does not deal with this setting.
void CQuoteAlertPage::OnMessageField() {
    if (CQuoteModeData* record = Record())
        record->SetShowMessageField(m_messageField.GetCheck() == BST_CHECKED ? 1 : 0);
}

BOOL CQuoteAlertPage::ApplyChanges() {
    CQuoteModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    // The first array takes every row in list order, the second only the checked ones. With rows A
    // checked, B unchecked and C checked, they become A, B, C and A, C.
    CStringArray offered, on;
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        const CString id = ItemId(RowItem(m_chosen, row));
        offered.Add(id);
        if (m_chosen.GetCheck(row))
            on.Add(id);
    }
    record->SetSelectAlertID(offered);
    record->SetCheckedAlertID(on);
    // The record's present conditions are passed in along with the controls, and the result
    // replaces them.
    record->SetAlertConditions(alertcond::SaveAlertConditions(m_controls, m_boxes, m_spins, record->GetAlertConditions()));
    return TRUE;
}
