// The alert list boxes and the signal sheet's alert-list page.
#include "panes/signal/signalsheet.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"
#include "pages/modes/checklistrows.h"
#include "pages/modes/wizardsheet.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kNoSelection = 43500;
constexpr UINT kNoneSwitchedOn = 43509;
constexpr UINT kNoneChosen = 43523;
constexpr UINT kSuffixTaiwan = 47340;
constexpr UINT kSuffixHongKong = 47341;
constexpr UINT kSuffixChina = 47342;
constexpr UINT kNameTaiwan = 47343;
constexpr UINT kNameHongKong = 47344;
constexpr UINT kNameChina = 47345;
// Group kinds passed to the symbol list manager. The second kind is asked for only when the user's
// feature string holds kExtraFeature, and its groups then follow the first kind's in the category
// combo.
constexpr int kAlertGroups = 12;
constexpr int kExtraAlertGroups = 102;
constexpr int kAlertListKind = 21;
constexpr char kExtraFeature[] = "BRV04";

// strnlen stops at the end of the array, so a field that fills all N bytes with no terminator
// still gives a string of at most N characters.
template <size_t N> CString Bounded(const char (&text)[N]) { return CString(text, static_cast<int>(strnlen(text, N))); }

// A null record gives an empty string, so callers can compare ids without testing the pointer
// first.
CString RecordId(const QVBaseAttr* r) { return r ? Bounded(r->info.id) : CString(); }
CString RecordName(const QVBaseAttr* r) { return r ? Bounded(r->info.name) : CString(); }

// Compares whole codes between semicolons, trimmed and without regard to case: "abc; brv04"
// matches BRV04, while "BRV041" does not. The walk uses its own copy because the caller's string
// is const.
BOOL HasFeature(const CString& features, const char* wanted)
{
    CString rest = features;
    CString code;
    while (CStrUtil::GetNextField(rest, code, ';')) {
        code.Trim();
        if (code.CompareNoCase(wanted) == 0)
            return TRUE;
    }
    return FALSE;
}

} // namespace

// ---- alert-list page ----

BEGIN_MESSAGE_MAP(CSignalAlertListPage, CModePropertyPage)
    ON_WM_DESTROY()
    ON_BN_CLICKED(1103, OnAdd)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1104, OnRemove)
    ON_BN_CLICKED(1101, OnMoveUp)
    ON_BN_CLICKED(1102, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_CONTROL(CBN_SELENDOK, 1275, OnCategoryChanged)
    ON_CONTROL(CBN_SELENDOK, 1276, OnSubCategoryChanged)
END_MESSAGE_MAP()

CSignalAlertListPage::~CSignalAlertListPage()
{
    // Usually OnDestroy has already done this. FreeTables empties the vectors it walks, so a
    // second call finds nothing to free.
    FreeTables();
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
}

// Can be null, so the methods that use the record test it before they touch it.
CSignalModeData* CSignalAlertListPage::Record() const
{
    return SheetRecord<CSignalModeData, CSignalModeSheet>();
}

void CSignalAlertListPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1275, m_category);
    DDX_Control(pDX, 1276, m_subCategory);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
    DDX_Control(pDX, 1101, m_up);
    DDX_Control(pDX, 1102, m_down);
    DDX_Control(pDX, 1103, m_add);
    DDX_Control(pDX, 1104, m_remove);
}

BOOL CSignalAlertListPage::OnInitDialog()
{
    // The base call comes first because it runs the data exchange that attaches the control
    // members; InitControls fills those controls and needs their windows.
    CModePropertyPage::OnInitDialog();
    InitControls();
    m_tips = SetUpMoveButtons(m_up, m_down);
    if (!m_tips)
        return FALSE;
    return TRUE;
}

void CSignalAlertListPage::OnDestroy()
{
    // The rows of both list boxes hold raw pointers into these tables, so no row's item data may
    // be followed after this point.
    FreeTables();
    CModePropertyPage::OnDestroy();
}

// Looks for the localised market name anywhere in the caption and takes the first hit, in the
// order Taiwan, Hong Kong, China. The result is an exchange id that MarketSuffix understands, or
// -1 when the caption names none of the three.
int CSignalAlertListPage::MarketOfName(const CString& name)
{
    if (name.Find(CStrUtil::LoadResourceString(kNameTaiwan)) >= 0)
        return 1;
    if (name.Find(CStrUtil::LoadResourceString(kNameHongKong)) >= 0)
        return 7;
    if (name.Find(CStrUtil::LoadResourceString(kNameChina)) >= 0)
        return 8;
    return -1;
}

CString CSignalAlertListPage::MarketSuffix(int market) const
{
    // -1 asks for the market of the category now selected, worked out from its caption. With no
    // selection, or a caption that names no market, the suffix is empty.
    if (market == -1) {
        const int selected = m_category.GetSafeHwnd() ? m_category.GetCurSel() : -1;
        if (selected < 0)
            return CString();
        CString name;
        m_category.GetLBText(selected, name);
        market = MarketOfName(name);
        if (market == -1)
            return CString();
    }
    switch (market) {
    case 1: return CStrUtil::LoadResourceString(kSuffixTaiwan);
    case 7: return CStrUtil::LoadResourceString(kSuffixHongKong);
    // Exchanges 8 and 9 share one suffix, although MarketOfName only returns 8 for China; 9 can
    // arrive through a record's own exchId.
    case 8:
    case 9: return CStrUtil::LoadResourceString(kSuffixChina);
    default: return CString();
    }
}

// A category number is a row of the category combo. Both ends of a range are inclusive, and a
// number outside every range, such as -1 for no selection, gives null.
const CSignalAlertListPage::Range* CSignalAlertListPage::RangeOf(int category) const
{
    for (const Range& r : m_ranges)
        if (category >= r.first && category <= r.last)
            return &r;
    return nullptr;
}

BOOL CSignalAlertListPage::CategoryInfo(int category, GroupInfo& info) const
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    const Range* range = RangeOf(category);
    // The manager counts groups from 0 within each kind, so the range's start is subtracted. With
    // ranges 0 to 2 and 3 to 4, category 4 is group 1 of the second kind.
    if (!lists || !range || !lists->GetGroupInfo(range->kind, nullptr, category - range->first, &info))
        return FALSE;
    // Both arrays are closed here so that callers can use them as C strings.
    info.id[sizeof info.id - 1] = '\0';
    info.caption[sizeof info.caption - 1] = '\0';
    return TRUE;
}

// The tables own the record buffers, which come from the quote API and go back through VDFree.
// m_selection only points into those buffers, so it has to be emptied along with them.
void CSignalAlertListPage::FreeTables()
{
    for (Category& c : m_categories)
        if (c.records)
            VDFree(c.records);
    m_categories.clear();
    m_selection.clear();
}

void CSignalAlertListPage::InitControls()
{
    if (!GetSafeHwnd() || !Record())
        return;
    // The steps below depend on each other: the ranges number the categories, the combo rows
    // follow the ranges, the sub-categories need a selected category, and the selection needs both
    // the tables and a sub-category.
    m_ranges.clear();
    if (CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr) {
        const int n = lists->GetGroupCount(kAlertGroups, nullptr);
        if (n > 0)
            m_ranges.push_back({kAlertGroups, 0, n - 1});
        IAppServices* app = GetAppServices();
        if (app && HasFeature(app->GetUserFeatures(FALSE), kExtraFeature)) {
            const int m = lists->GetGroupCount(kExtraAlertGroups, nullptr);
            // The second range starts where the first ends, and a negative first count is treated
            // as 0. With n = 3 and m = 2 it covers 3 to 4; with n = 0 it covers 0 to 1.
            if (m > 0)
                m_ranges.push_back({kExtraAlertGroups, std::max(n, 0), std::max(n, 0) + m - 1});
        }
    }
    m_category.ResetContent();
    for (const Range& r : m_ranges)
        for (int c = r.first; c <= r.last; ++c) {
            GroupInfo info{};
            // A group that cannot be read still gets an empty row, because the row number serves
            // as the category number and as the index into m_categories.
            m_category.AddString(CategoryInfo(c, info) ? info.caption : "");
        }
    m_category.SetCurSel(0);
    FillSubCategories();
    BuildTables();
    const int sub = m_subCategory.GetCurSel();
    BuildSelection(sub);
    FillAvailable(sub);
    FillChosen();
    // Comes last because it compares the two lists and needs both filled.
    DropChosenFromAvailable();
}

// Finds the selected category's handle from its id, then lists the groups under that handle.
// Whenever a lookup fails the combo is left empty, which BuildSelection and FillAvailable turn
// into an empty list.
void CSignalAlertListPage::FillSubCategories()
{
    m_subCategory.ResetContent();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    const int c = m_category.GetCurSel();
    const Range* range = RangeOf(c);
    GroupInfo info{};
    if (!lists || m_category.GetCount() == 0 || c < 0 || !range || !CategoryInfo(c, info))
        return;
    void* handle = nullptr;
    if (!lists->GetGroupHandle(range->kind, info.id, &handle, 0) || !handle)
        return;
    const int n = lists->GetGroupCount(range->kind, handle);
    for (int j = 0; j < n; ++j) {
        GroupInfo sub{};
        if (lists->GetGroupInfo(range->kind, handle, j, &sub)) {
            sub.caption[sizeof sub.caption - 1] = '\0';
            m_subCategory.AddString(sub.caption);
        } else {
            // The empty row keeps later rows in place; BuildSelection uses the combo row as its
            // index into subLists.
            m_subCategory.AddString("");
        }
    }
    m_subCategory.SetCurSel(0);
}

// Loads the records and sub-group symbol lists of every category at once, so that changing
// category later needs no new load of records. Old tables are freed first.
void CSignalAlertListPage::BuildTables()
{
    FreeTables();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists || m_ranges.empty())
        return;
    for (const Range& range : m_ranges) {
        for (int c = range.first; c <= range.last; ++c) {
            Category category;
            GroupInfo info{};
            if (CategoryInfo(c, info)) {
                if (range.kind == kAlertGroups || range.kind == kExtraAlertGroups) {
                    void* records = nullptr;
                    int count = 0;
                    if (lists->GetBaseAttrs(MarketOfName(info.caption), kAlertListKind, &records, &count, 1) &&
                        records) {
                        // From here the category owns the buffer, and FreeTables releases it. A
                        // negative count is stored as 0 so that loops over the records simply do
                        // not run.
                        category.records = static_cast<QVBaseAttr*>(records);
                        category.count = std::max(count, 0);
                    } else if (records) {
                        // A buffer can be handed back even when the call reports failure; nothing
                        // keeps it, so it is released at once.
                        VDFree(records);
                    }
                }
                category.subLists = AlertSubGroupSymbols(lists, range.kind, info.id);
            }
            // Pushed even when the lookup failed, so that m_categories has one entry per category
            // number.
            m_categories.push_back(std::move(category));
        }
    }
}

// Joins the sub-category's ids with the category's records. Only the entry for sub is filled, the
// others stay empty, and the result follows the order of the records rather than that of the ids.
void CSignalAlertListPage::BuildSelection(int sub)
{
    m_selection.clear();
    const int c = m_category.GetCurSel();
    if (m_categories.empty() || c < 0 || c >= static_cast<int>(m_categories.size()) || sub < 0 ||
        sub >= m_subCategory.GetCount())
        return;
    const Category& category = m_categories[static_cast<size_t>(c)];
    m_selection.resize(static_cast<size_t>(m_subCategory.GetCount()));
    if (sub >= static_cast<int>(category.subLists.size()))
        return;
    const std::vector<CString>& ids = category.subLists[static_cast<size_t>(sub)];
    for (int i = 0; i < category.count; ++i) {
        const QVBaseAttr* record = &category.records[i];
        const CString id = RecordId(record);
        for (const CString& wanted : ids)
            if (id == wanted)
                m_selection[static_cast<size_t>(sub)].push_back(record);
    }
}

void CSignalAlertListPage::FillAvailable(int sub)
{
    m_available.ResetContent();
    if (sub < 0 || sub >= static_cast<int>(m_selection.size()))
        return;
    // One pass per class groups the rows by colour class, 0 first and 2 last, keeping the
    // selection's order within a class. A record of any other class is not listed.
    for (int colourClass = 0; colourClass <= 2; ++colourClass)
        for (const QVBaseAttr* record : m_selection[static_cast<size_t>(sub)])
            if (record->colorClass == colourClass) {
                const int at = m_available.AddString(ShownName(record));
                m_available.SetItemDataPtr(at, const_cast<QVBaseAttr*>(record));
            }
    m_available.SetCurSel(0);
}

void CSignalAlertListPage::FillChosen()
{
    m_chosen.ResetContent();
    const CSignalModeData* record = Record();
    if (!record)
        return;
    // Saved ids lead the search, so the rows come out in the user's saved order. All categories
    // are searched, not just the selected one, since chosen alerts may come from different
    // markets.
    for (const CString& id : record->GetAlertSelectID()) {
        for (int g = 0; g < m_category.GetCount() && g < static_cast<int>(m_categories.size()); ++g) {
            CString name;
            m_category.GetLBText(g, name);
            if (MarketOfName(name) == -1)
                continue;
            const Category& category = m_categories[static_cast<size_t>(g)];
            for (int i = 0; i < category.count; ++i) {
                const QVBaseAttr* r = &category.records[i];
                if (RecordId(r) != id)
                    continue;
                const int at = m_chosen.AddString(ShownName(r) + MarketSuffix(r->info.exchId));
                m_chosen.SetItemDataPtr(at, const_cast<QVBaseAttr*>(r));
            }
        }
    }
    // With no rows this is -1, which clears the selection and tells ApplyMoveRule that nothing is
    // selected.
    const int last = m_chosen.GetCount() - 1;
    m_chosen.SetCurSel(last);
    ApplyMoveRule(last);
    // The chosen rows and the switched-on alerts are separate lists in the record; the second only
    // sets ticks, so it has to wait until the rows exist.
    for (const CString& id : record->GetAlertID())
        for (int row = 0; row < m_chosen.GetCount(); ++row)
            if (RecordId(RowRecord(m_chosen, row)) == id) {
                m_chosen.SetCheck(row, 1);
                break;
            }
}

// The caption depends on the record's conditions as well as on the alert's id and name. Without a
// record an empty condition list is used.
CString CSignalAlertListPage::ShownName(const QVBaseAttr* record) const
{
    const CSignalModeData* settings = Record();
    return alertcond::AlertListCaption(settings ? settings->GetConditions() : CAlertConditionList(), RecordId(record),
                                       RecordName(record));
}

const QVBaseAttr* CSignalAlertListPage::RowRecord(const CListBox& list, int row)
{
    return reinterpret_cast<const QVBaseAttr*>(list.GetItemData(row));
}

// Keeps an alert from being offered while it is already chosen. Rows are matched by id, not by
// pointer, because the chosen row may point into another category's table. Call it after each
// FillAvailable, which puts every alert of the sub-category back.
void CSignalAlertListPage::DropChosenFromAvailable()
{
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        const CString id = RecordId(RowRecord(m_chosen, row));
        for (int a = 0; a < m_available.GetCount(); ++a)
            if (RecordId(RowRecord(m_available, a)) == id) {
                m_available.DeleteString(static_cast<UINT>(a));
                // The deletion shifts the rows behind it, so the scan stops here and starts afresh
                // for the next chosen row.
                break;
            }
    }
    m_available.SetCurSel(0);
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0)
        m_chosen.SetCurSel(0);
    ApplyAddRemoveRule();
}

// Takes the selected row of the chosen list, or -1 for none.
void CSignalAlertListPage::ApplyMoveRule(int index)
{
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CSignalAlertListPage::ApplyAddRemoveRule() { ApplyPickerButtons(m_available, m_chosen, m_add, m_remove); }

void CSignalAlertListPage::OnAdd()
{
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    const QVBaseAttr* record = RowRecord(m_available, from);
    const CString id = RecordId(record);
    // The same alert can be reached through another category, so the id is checked against the
    // chosen rows before anything is inserted.
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        if (RecordId(RowRecord(m_chosen, row)) == id) {
            RefuseAdd(m_add, m_remove);
            return;
        }
    const CString suffix = MarketSuffix(-1);
    const int selected = m_chosen.GetCurSel();
    // The new row goes directly below the selected one: with row 2 selected it becomes row 3. With
    // no selection, -1 makes InsertString append it.
    const int at = m_chosen.InsertString(selected < 0 ? -1 : selected + 1, ShownName(record) + suffix);
    m_chosen.SetItemDataPtr(at, const_cast<QVBaseAttr*>(record));
    // A newly added alert starts switched on.
    m_chosen.SetCheck(at, 1);
    m_chosen.SetCurSel(at);
    ApplyMoveRule(at);
    DropAddedRow(m_available, from, suffix, m_chosen, m_add, m_remove);
    ApplyAddRemoveRule();
}

void CSignalAlertListPage::OnRemove()
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    const int next = RemoveListRow(m_chosen, at);
    // The offered list is rebuilt instead of having the row put back, so the alert returns to its
    // colour-class position, and only if it belongs to the sub-category on show. The next call
    // then takes out what is still chosen.
    FillAvailable(m_subCategory.GetCurSel());
    DropChosenFromAvailable();
    ApplyMoveRule(next);
    ApplyAddRemoveRule();
}

void CSignalAlertListPage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_chosen, delta, this, kNoSelection);
    // A negative result means there is no new row to report, so the buttons stay as they are.
    if (target >= 0)
        ApplyMoveRule(target);
}

void CSignalAlertListPage::OnMoveUp() { Move(-1); }

void CSignalAlertListPage::OnMoveDown() { Move(1); }

void CSignalAlertListPage::OnChosenChanged() { ApplyMoveRule(m_chosen.GetCurSel()); }

// Sub-category 0 is used directly because FillSubCategories selects the first row. The tables
// cover all categories and are not reloaded, and the chosen list keeps its rows.
void CSignalAlertListPage::OnCategoryChanged()
{
    m_subCategory.SetCurSel(0);
    FillSubCategories();
    BuildSelection(0);
    FillAvailable(0);
    DropChosenFromAvailable();
}

void CSignalAlertListPage::OnSubCategoryChanged()
{
    const int sub = m_subCategory.GetCurSel();
    BuildSelection(sub);
    FillAvailable(sub);
    DropChosenFromAvailable();
}

// Tells an empty choice the user made from one that was unavoidable because no category has any
// records; ApplyChanges relies on the difference in the wizard.
bool CSignalAlertListPage::HasListedAlerts() const
{
    for (const Category& category : m_categories)
        if (category.records && category.count > 0)
            return true;
    return false;
}

BOOL CSignalAlertListPage::ApplyChanges()
{
    CSignalModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return FALSE;
    CStringArray offered;
    // The ids are taken in row order, which is how moves up and down reach the record.
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        offered.Add(RecordId(RowRecord(m_chosen, row)));
    if (offered.GetSize() == 0) {
        // In the page wizard, with no alert list to choose from, the
        // record's own lists stand, so that its settings can finish.
        if (dynamic_cast<CWizardPropertySheet*>(GetParentSheet()) && !HasListedAlerts())
            return TRUE;
        ShowMessageId(this, kNoneChosen);
        return FALSE;
    }
    record->SetAlertSelectID(offered);
    // The ticked rows form a subset in the same order: rows A, B, C with A and C ticked give A, B,
    // C as chosen and A, C as switched on.
    CStringArray on;
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        if (m_chosen.GetCheck(row))
            on.Add(RecordId(RowRecord(m_chosen, row)));
    if (on.GetSize() == 0) {
        ShowMessageId(this, kNoneSwitchedOn);
        return FALSE;
    }
    record->SetAlertID(on);
    return TRUE;
}
