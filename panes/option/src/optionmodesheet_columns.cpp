// The option settings sheet's column page: the quote fields shown as
// columns, in order. The chosen list always ends with a blank entry that
// stands for the place after the last column: an added field goes before
// the chosen entry, so choosing the blank entry appends.
#include "panes/option/optionmodesheet.h"

#include "common/base/appwnd.h"
#include "common/stock/stockmgr.h"
#include "pages/modes/checklistrows.h"
#include "qvtitle/qvtitle.h"
#include "resources/strings.h"

namespace {

// Lets the user build the ordered column list from two list boxes, the fields still offered and
// the fields chosen. A row's item data, not its text, carries the field id, and the blank row
// carries kEndMarker instead. InitControls fills both lists from the sheet's record, the handlers
// move rows between or within them, and ApplyChanges writes the order back to the record. Handlers
// that change the chosen list finish with the button rules, which read the row counts and the
// selection.
constexpr UINT kNoSelection = 43500;
constexpr UINT kNeedColumn = 43524;
constexpr UINT kUpTip = 43615;
constexpr UINT kDownTip = 43616;
constexpr char kMarkerText[] = " ";

// Null without a stock manager, so callers test the result before they ask for names.
RODIvuviRer* Titles() { return g_pStockMgr ? g_pStockMgr->GetTitleMgr() : nullptr; }

// The title manager's name of a quote field; empty for a field without one.
CString FieldName(RODIvuviRer& titles, UINT id)
{
    char name[260] = {};
    if (!titles.GetFieldName(static_cast<int>(id), name, sizeof name))
        return CString();
    return CString(name);
}

} // namespace

BEGIN_MESSAGE_MAP(COptionColumnPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_CONTROL(LBN_SELCHANGE, 1225, OnAvailableChanged)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1101, OnAdd)
    ON_BN_CLICKED(1102, OnRemove)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

COptionColumnPage::~COptionColumnPage()
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

COptionModeData* COptionColumnPage::Record() const
{
    return SheetRecord<COptionModeData, COptionModeSheet>();
}

void COptionColumnPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_add);
    DDX_Control(pDX, 1102, m_remove);
    DDX_Control(pDX, 1103, m_up);
    DDX_Control(pDX, 1104, m_down);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
}

BOOL COptionColumnPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    m_tip = std::make_unique<CQVToolTip>();
    if (!m_tip->Create(this, 0)) {
        m_tip.reset();
        return FALSE;
    }
    m_tip->AddWindowTool(&m_up, CStrUtil::LoadResourceString(kUpTip).GetString());
    m_tip->AddWindowTool(&m_down, CStrUtil::LoadResourceString(kDownTip).GetString());
    m_up.SetBitmap(55, 16, 16, 3, RGB(192, 192, 192));
    m_down.SetBitmap(55, 16, 16, 4, RGB(192, 192, 192));
    m_up.SetDisplayStyle(2, TRUE);
    m_down.SetDisplayStyle(2, TRUE);
    InitControls();
    return TRUE;
}

void COptionColumnPage::OnPaint() { CPaintDC dc(this); }

void COptionColumnPage::OnDestroy()
{
    // The page's tips go with the page.
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
    m_tip.reset();
    CModePropertyPage::OnDestroy();
}

// Compares whole names without regard to case and returns the first match, or -1. Both lists take
// their names from FieldName, so an equal name counts as the same field.
int COptionColumnPage::FindExact(CListBox& list, const CString& text)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        CString item;
        list.GetText(i, item);
        if (item.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

// Goes by the item data, so -1 or an index past the end is simply no marker.
BOOL COptionColumnPage::IsMarker(int index) const
{
    return index >= 0 && index < m_chosen.GetCount() && m_chosen.GetItemData(index) == kEndMarker;
}

void COptionColumnPage::FillAvailable()
{
    m_available.ResetContent();
    RODIvuviRer* titles = Titles();
    if (!titles)
        return;
    for (UINT id : kOfferedFields) {
        const CString name = FieldName(*titles, id);
        if (name.IsEmpty())
            continue;
        // The id is attached at the index AddString returns, which stays right even if the list
        // box sorts its rows.
        const int at = m_available.AddString(name);
        m_available.SetItemData(at, id);
    }
}

// Expects a freshly filled available list, as both callers provide, and then repairs the
// selections and the buttons.
void COptionColumnPage::DropChosenFromAvailable()
{
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString text;
        m_chosen.GetText(i, text);
        const int found = FindExact(m_available, text);
        if (found >= 0)
            m_available.DeleteString(static_cast<UINT>(found));
    }
    if (m_available.GetCount() > 0)
        m_available.SetCurSel(0);
    // Reached without a selection when OnRemove took the last column: only the blank row is left,
    // and selecting it switches Up, Down and Remove off.
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0) {
        m_chosen.SetCurSel(0);
        ApplyMoveRule(0);
    }
    ApplyAddRemoveRule();
}

void COptionColumnPage::InitControls()
{
    COptionModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    FillAvailable();
    RODIvuviRer* titles = Titles();
    if (titles) {
        m_ids.Copy(record->GetTitleID());
        m_chosen.ResetContent();
        // A field without a name gets no row, and since ApplyChanges rebuilds the ids from the
        // rows, it is gone from the record after the next apply.
        for (INT_PTR i = 0; i < m_ids.GetSize(); ++i) {
            const CString name = FieldName(*titles, m_ids[i]);
            if (name.IsEmpty())
                continue;
            const int at = m_chosen.AddString(name);
            m_chosen.SetItemData(at, m_ids[i]);
        }
        const int marker = m_chosen.AddString(kMarkerText);
        m_chosen.SetItemData(marker, kEndMarker);
        m_chosen.SetCurSel(marker);
        ApplyMoveRule(marker);
    }
    DropChosenFromAvailable();
}

// With three columns and the blank row the count is 4: index 0 may only go down, index 1 both
// ways, index 2 only up, and index 3, the blank row, neither way.
void COptionColumnPage::ApplyMoveRule(int index)
{
    const int count = m_chosen.GetCount();
    const BOOL valid = index >= 0 && index < count;
    // The blank last entry never moves, and nothing moves below it.
    m_up.EnableWindow(valid && index != 0 && index != count - 1);
    m_down.EnableWindow(valid && index < count - 2);
    if (valid && !IsMarker(index)) {
        m_remove.EnableWindow(TRUE);
    } else {
        // The focus leaves Remove before it is disabled; a disabled window that holds the focus
        // would swallow the keyboard.
        m_add.SetFocus();
        m_remove.EnableWindow(FALSE);
    }
}

void COptionColumnPage::ApplyAddRemoveRule()
{
    if (m_available.GetCount() == 0) {
        RefuseAdd(m_add, m_remove);
    } else {
        m_add.EnableWindow(TRUE);
    }
    const int at = m_chosen.GetCurSel();
    if (m_chosen.GetCount() == 0 || at < 0 || IsMarker(at)) {
        m_add.SetFocus();
        m_remove.EnableWindow(FALSE);
    } else {
        m_remove.EnableWindow(TRUE);
    }
}

void COptionColumnPage::OnAvailableChanged()
{
    const int at = m_available.GetCurSel();
    if (at < 0)
        return;
    CString text;
    m_available.GetText(at, text);
    if (FindExact(m_chosen, text) >= 0) {
        RefuseAdd(m_add, m_remove);
    } else {
        m_add.EnableWindow(TRUE);
    }
}

// With A, B and the blank row, adding C while the blank row (2) is selected gives A, B, C, blank
// and selects 3, so the next field is appended too. With B (1) selected, C goes in at 1 and B
// stays selected at 2.
void COptionColumnPage::OnAdd()
{
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    CString text;
    m_available.GetText(from, text);
    if (FindExact(m_chosen, text) >= 0) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    // Before the chosen entry (the top without one); the chosen entry stays
    // chosen.
    const int selected = m_chosen.GetCurSel();
    const int at = m_chosen.InsertString(selected < 0 ? 0 : selected, text);
    // The id must be read here, before the row it comes from is deleted below.
    m_chosen.SetItemData(at, m_available.GetItemData(from));
    if (selected >= 0)
        m_chosen.SetCurSel(at + 1);
    else
        m_chosen.SetCurSel(-1);
    ApplyMoveRule(at + 1);
    m_available.DeleteString(static_cast<UINT>(from));
    const int left = m_available.GetCount();
    // The row that moved up into the gap is selected, so repeated adds walk down the list; after
    // the last row it starts again at the top.
    if (left > 0)
        m_available.SetCurSel(from < left ? from : 0);
    // With nothing left to add, the selection leaves the blank row for the last column, where
    // Remove is of use.
    if (left == 0 && IsMarker(m_chosen.GetCurSel()) && m_chosen.GetCount() > 1) {
        const int before = m_chosen.GetCount() - 2;
        m_chosen.SetCurSel(before);
        ApplyMoveRule(before);
    }
    OnAvailableChanged();
    ApplyAddRemoveRule();
}

void COptionColumnPage::OnRemove()
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    if (IsMarker(at))
        return;
    const int count = m_chosen.GetCount();
    // The selection after the removal. In A, B, C, blank (count 4), removing C at 2 selects B at
    // 1, while removing A at 0 keeps 0, which is then B. With one column and the blank row there
    // is none, hence -1.
    const int next = count == 2 ? -1 : at == count - 2 ? at - 1 : at;
    m_chosen.DeleteString(static_cast<UINT>(at));
    if (next >= 0)
        m_chosen.SetCurSel(next);
    ApplyMoveRule(next);
    // The offered list is refilled whole, so that the removed field returns to its place among the
    // offered fields and not to the end.
    FillAvailable();
    DropChosenFromAvailable();
}

void COptionColumnPage::Move(int delta)
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        return;
    }
    const int target = at + delta;
    if (target < 0 || target >= m_chosen.GetCount())
        return;
    // The blank last entry keeps its place: the selection moves on, the rows
    // stay.
    if (IsMarker(at) || IsMarker(target))
        m_chosen.SetCurSel(target);
    else
        SwapListRows(m_chosen, at, target);
    ApplyMoveRule(target);
}

void COptionColumnPage::OnMoveUp() { Move(-1); }

void COptionColumnPage::OnMoveDown() { Move(1); }

void COptionColumnPage::OnChosenChanged() { ApplyMoveRule(m_chosen.GetCurSel()); }

BOOL COptionColumnPage::ApplyChanges()
{
    COptionModeData* record = Record();
    if (!record)
        return FALSE;
    // One row means the blank row alone, and the pane needs at least one column.
    if (m_chosen.GetCount() == 1) {
        ShowMessageId(this, kNeedColumn);
        return FALSE;
    }
    m_ids.RemoveAll();
    for (int i = 0; i < m_chosen.GetCount(); ++i)
        if (!IsMarker(i))
            m_ids.Add(static_cast<UINT>(m_chosen.GetItemData(i)));
    record->SetTitleID(m_ids);
    // The pane sizes its call and put columns afresh.
    const CUIntArray none;
    // Widths are stored by position, so old ones would land on the wrong columns. Empty lists
    // match no column count, which makes RecalcColumns in the pane use computed widths.
    record->SetCallGridColWidth(none);
    record->SetPutGridColWidth(none);
    return TRUE;
}
