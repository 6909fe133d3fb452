// The index bar pane's settings sheet and its bar page.
#include "panes/indexbar/barmodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "pages/modes/checklistrows.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

namespace {

// Edits which index bars a pane offers and draws, working on the record the sheet owns.
// InitControls loads that record into the controls, the button and list handlers shift rows
// between the available and the chosen list, and ApplyChanges reads the rows back. A row carries
// its bar id as item data, while the two lists are compared by row text. After a change to either
// list the button rules have to run again, because they depend on both contents and selections.
// The pane sees nothing of this until the dialog ends with OK and its caller copies the record.
constexpr int kMode = 2;
constexpr char kInstance[] = "262B7523-E397-4573-9811-B45578A90449";
constexpr UINT kNoSelection = 43500;
constexpr UINT kNoBar = 43502;
constexpr UINT kNoTickedBar = 43503;
// Category titles are consecutive strings in the order of kCategories, so category 3 takes 43144.
// Inserting a category in the middle of the table shifts the titles of those after it.
constexpr UINT kFirstCategoryText = 43141;

// The six categories: first bar id, the id after the last, first text.
struct Category {
    UINT first;
    UINT end;
    UINT text;
};
// The ranges are half open, so the first row covers ids 1 to 13. These ids and texts have to agree
// with the pane's own item catalogue, or the chooser would offer bars the pane does not draw or
// name them differently.
constexpr Category kCategories[] = {
    {1, 14, 43001}, {101, 114, 43021}, {201, 212, 43041}, {301, 310, 43061}, {401, 410, 43081}, {601, 606, 43121},
};
constexpr int kCategoryCount = static_cast<int>(sizeof kCategories / sizeof kCategories[0]);

} // namespace

// ---- bar page ----

BEGIN_MESSAGE_MAP(CBarItemPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_CONTROL(CBN_SELENDOK, 1275, OnCategoryChanged)
    ON_CONTROL(LBN_SELCHANGE, 1225, OnAvailableChanged)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1101, OnAdd)
    ON_BN_CLICKED(1102, OnRemove)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
END_MESSAGE_MAP()

CBarItemPage::~CBarItemPage() = default;

// The position returned is also the row of the category combo box, because InitControls adds the
// titles in table order. Ids in the gaps between ranges, such as 14 or 501, give -1.
int CBarItemPage::CategoryOf(UINT id)
{
    for (int k = 0; k < kCategoryCount; ++k)
        if (id >= kCategories[k].first && id < kCategories[k].end)
            return k;
    return -1;
}

// The text id moves in step with the bar id inside a category: bar 103 is in the second row, so
// its text is 43021 + 103 - 101 = 43023. An unknown id gives an empty string.
CString CBarItemPage::BarText(UINT id)
{
    const int k = CategoryOf(id);
    return k < 0 ? CString() : CStrUtil::LoadResourceString(kCategories[k].text + id - kCategories[k].first);
}

// The record belongs to the sheet, not to the page. Callers test the result for null before they
// use it.
CBarModeData* CBarItemPage::Record() const
{
    return SheetRecord<CBarModeData, CBarModeSheet>();
}

void CBarItemPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_add);
    DDX_Control(pDX, 1102, m_remove);
    DDX_Control(pDX, 1103, m_up);
    DDX_Control(pDX, 1104, m_down);
    DDX_Control(pDX, 1275, m_category);
    DDX_Control(pDX, 1276, m_size);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
    DDX_Control(pDX, 1199, m_title);
    DDX_Control(pDX, 1277, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
}

BOOL CBarItemPage::OnInitDialog()
{
    // The base call comes first because it binds the member controls through DoDataExchange, and
    // the steps below already use them.
    CModePropertyPage::OnInitDialog();
    if (CWnd* line = GetDlgItem(1151))
        line->ShowWindow(SW_HIDE);
    m_tips = SetUpMoveButtons(m_up, m_down);
    if (!m_tips)
        return FALSE;
    InitControls();
    return TRUE;
}

// The tip window is destroyed while the page's own window is still being torn down, and the object
// is released after it. The handle test covers a tip whose window is already gone.
void CBarItemPage::OnDestroy()
{
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
    m_tips.reset();
    CModePropertyPage::OnDestroy();
}

void CBarItemPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparator[] = {1151};
    DrawSeparators(dc, kSeparator);
}

// Starting at -1 searches from the top of the list, and a negative result means no match. It
// serves both lists, since a check list box is also a list box.
int CBarItemPage::Find(CListBox& list, const CString& text) { return list.FindString(-1, text); }

// Clearing comes before the range test, so a combo box without a selection (-1) leaves an empty
// list instead of the rows of the former category. The id is attached at the position AddString
// returns, which need not be the end if the list sorts.
void CBarItemPage::FillAvailable(int category)
{
    m_available.ResetContent();
    if (category < 0 || category >= m_category.GetCount() || category >= kCategoryCount)
        return;
    for (UINT id = kCategories[category].first; id < kCategories[category].end; ++id) {
        const int at = m_available.AddString(BarText(id));
        m_available.SetItemData(at, id);
    }
}

// Also run when the sheet refreshes its pages, so each list is emptied before it is filled. Chosen
// rows are added first, ticks are matched to them by id, and Refill comes last because it needs
// both lists complete to take the chosen bars out of the available one.
void CBarItemPage::InitControls()
{
    CBarModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    m_category.ResetContent();
    for (int k = 0; k < kCategoryCount; ++k)
        m_category.AddString(CStrUtil::LoadResourceString(kFirstCategoryText + static_cast<UINT>(k)));
    m_category.SetCurSel(0);
    FillAvailable(0);

    m_barIDs.Copy(record->GetBarIDs());
    m_select.Copy(record->GetSelectList());
    m_chosen.ResetContent();
    for (INT_PTR i = 0; i < m_barIDs.GetSize(); ++i) {
        const UINT id = m_barIDs[i];
        // An id outside the categories has no text to show and gets no row. ApplyChanges builds
        // its lists from the rows, so such an id is dropped from the record at the next apply.
        if (CategoryOf(id) < 0)
            continue;
        const int at = m_chosen.AddString(BarText(id));
        m_chosen.SetItemData(at, id);
    }
    if (m_chosen.GetCount() > 0)
        m_chosen.SetCurSel(m_chosen.GetCount() - 1);
    ApplyMoveRule(m_chosen.GetCurSel());
    for (INT_PTR s = 0; s < m_select.GetSize(); ++s)
        for (int i = 0; i < m_chosen.GetCount(); ++i)
            if (m_chosen.GetItemData(i) == m_select[s]) {
                m_chosen.SetCheck(i, 1);
                break;
            }
    m_title.SetCheck(record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    Refill();
}

// Expects the available list to be freshly filled for the shown category. Each chosen text is
// searched anew, so positions shifted by an earlier deletion do no harm. The selection in the
// chosen list is kept if there is one; otherwise the first row is taken and its move buttons are
// updated.
void CBarItemPage::Refill()
{
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString text;
        m_chosen.GetText(i, text);
        const int at = Find(m_available, text);
        if (at >= 0)
            m_available.DeleteString(static_cast<UINT>(at));
    }
    if (m_available.GetCount() > 0)
        m_available.SetCurSel(0);
    if (m_chosen.GetCount() > 0 && m_chosen.GetCurSel() < 0) {
        m_chosen.SetCurSel(0);
        ApplyMoveRule(0);
    }
    ApplyAddRemoveRule();
}

void CBarItemPage::OnCategoryChanged()
{
    FillAvailable(m_category.GetCurSel());
    Refill();
}

// The index is the selected row of the chosen list and may be -1 when nothing is selected.
void CBarItemPage::ApplyMoveRule(int index)
{
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CBarItemPage::ApplyAddRemoveRule() { ApplyPickerButtons(m_available, m_chosen, m_add, m_remove); }

// Refill keeps chosen bars out of this list, so the refusal applies to a row whose text is still
// found among the chosen ones.
void CBarItemPage::OnAvailableChanged()
{
    const int at = m_available.GetCurSel();
    if (at < 0)
        return;
    CString text;
    m_available.GetText(at, text);
    if (Find(m_chosen, text) >= 0) {
        RefuseAdd(m_add, m_remove);
    } else {
        m_add.EnableWindow(TRUE);
    }
}

// Reached from the button and from a double click, so the selection and the duplicate test are
// made here and do not rely on the button being disabled. The combined button rule runs last and
// decides the final state.
void CBarItemPage::OnAdd()
{
    const int from = m_available.GetCurSel();
    if (from < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    CString text;
    m_available.GetText(from, text);
    if (Find(m_chosen, text) >= 0) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    ApplyMoveRule(MoveRowToCheckList(m_available, from, m_chosen));
    OnAvailableChanged();
    ApplyAddRemoveRule();
}

void CBarItemPage::OnRemove()
{
    const int at = m_chosen.GetCurSel();
    if (at < 0) {
        ShowMessageId(this, kNoSelection);
        ApplyAddRemoveRule();
        return;
    }
    // The text has to be read before the row is deleted, because it is what decides below whether
    // the bar returns to the available list.
    CString removed;
    m_chosen.GetText(at, removed);
    ApplyMoveRule(RemoveListRow(m_chosen, at));
    // Back into the available list only when it belongs to the shown category.
    const int category = m_category.GetCurSel();
    BOOL offered = FALSE;
    if (category >= 0 && category < kCategoryCount)
        for (UINT id = kCategories[category].first; id < kCategories[category].end && !offered; ++id)
            offered = BarText(id) == removed;
    // The available list is rebuilt rather than given one more row. With the first category shown,
    // removing bar 5 rebuilds it, while removing bar 103 leaves it alone because that bar is in
    // the second category.
    if (offered)
        OnCategoryChanged();
    ApplyAddRemoveRule();
}

// A negative target means no move took place, and the buttons then keep their state.
void CBarItemPage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_chosen, delta, this, kNoSelection);
    if (target >= 0)
        ApplyMoveRule(target);
}

void CBarItemPage::OnMoveUp() { Move(-1); }

void CBarItemPage::OnMoveDown() { Move(1); }

void CBarItemPage::OnChosenChanged() { ApplyMoveRule(m_chosen.GetCurSel()); }

BOOL CBarItemPage::ApplyChanges()
{
    CBarModeData* record = Record();
    if (!record)
        return FALSE;
    if (m_chosen.GetCount() == 0) {
        ShowMessageId(this, kNoBar);
        return FALSE;
    }
    CUIntArray bars, ticked;
    // One pass over the rows builds both lists, so the row order becomes the drawing order and the
    // ticked ids follow the same order.
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        const UINT id = static_cast<UINT>(m_chosen.GetItemData(i));
        bars.Add(id);
        if (m_chosen.GetCheck(i))
            ticked.Add(id);
    }
    record->SetBarIDs(bars);
    if (ticked.GetSize() == 0) {
        ShowMessageId(this, kNoTickedBar);
        return FALSE;
    }
    record->SetSelectList(ticked);
    record->SetShowTitle(m_title.GetCheck() == BST_CHECKED ? 1 : 0);
    record->SetFontSize(GetFontSizeComboSel(&m_size));
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // The variable is reused, so without this an unselected digit font would be stored with the
    // name of the text font.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    return TRUE;
}

// ---- sheet ----

CBarModeSheet::CBarModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) { AddPage(&m_page); }

CBarModeSheet::~CBarModeSheet() = default;

BOOL CBarModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    return TRUE;
}

// A null result covers both a refused question and a record of another type. The defaults go into
// the working record alone, and the opened pages are then refreshed from it, so Cancel still
// leaves the pane as it was.
void CBarModeSheet::OnRestoreDefault()
{
    auto* defaults = dynamic_cast<CBarModeData*>(AskRestoreDefaults(kMode));
    if (!defaults)
        return;
    m_record.Assign(*defaults);
    m_record.CopyFrom(*defaults);
    RefreshOpenedPages();
}

// The working record is copied over the stored defaults and marked as carrying its own font before
// the file is saved. The result of the save is passed on to the caller.
BOOL CBarModeSheet::OnSaveAsDefault()
{
    auto* defaults = dynamic_cast<CBarModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    defaults->CopyFrom(m_record);
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
