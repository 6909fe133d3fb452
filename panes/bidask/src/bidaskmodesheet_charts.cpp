// The bid/ask settings sheet's chart-list page: the chart kinds offered as
// tabs (available 1225, chosen 1226 with switches), the font and the title.
#include "panes/bidask/bidaskmodesheet.h"

#include "common/base/appwnd.h"
#include "common/paint/fontmgr.h"
#include "pages/modes/checklistrows.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>

namespace {

// Lets the user choose which chart kinds are offered, in which order, and which are switched on,
// by moving rows between an available and a chosen list. A row's item data holds its zero-based
// kind, so the rows themselves are the state: InitControls fills them from the record and
// ApplyChanges reads them back in order. Font faces wait for ApplyChanges too, while font size and
// title go to the record at once. Handlers that add or remove rows set the buttons again
// afterwards.
constexpr UINT kKindNames = 44030;   // 44030..44039
constexpr UINT kNoSelection = 43500;
constexpr UINT kUpTip = 43615;
constexpr UINT kDownTip = 43616;

} // namespace

BEGIN_MESSAGE_MAP(CBidAskChartListPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnAdd)
    ON_CONTROL(LBN_DBLCLK, 1225, OnAdd)
    ON_BN_CLICKED(1102, OnRemove)
    ON_BN_CLICKED(1103, OnMoveUp)
    ON_BN_CLICKED(1104, OnMoveDown)
    ON_BN_CLICKED(1198, OnTitleClicked)
    ON_CONTROL(LBN_SELCHANGE, 1226, OnChosenChanged)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnSizeChanged)
END_MESSAGE_MAP()

CBidAskChartListPage::~CBidAskChartListPage()
{
    // The tip exists only if OnInitDialog created it; its window goes before m_tip deletes the
    // object.
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

CBidAskModeData* CBidAskChartListPage::Record() const
{
    return SheetRecord<CBidAskModeData, CBidAskModeSheet>();
}

// The kind counts from zero, so kind 0 loads 44030; callers keep it below kChartTypes.
CString CBidAskChartListPage::KindName(UINT kind) { return CStrUtil::LoadResourceString(kKindNames + kind); }

void CBidAskChartListPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_add);
    DDX_Control(pDX, 1102, m_remove);
    DDX_Control(pDX, 1103, m_up);
    DDX_Control(pDX, 1104, m_down);
    DDX_Control(pDX, 1225, m_available);
    DDX_Control(pDX, 1226, m_chosen);
    DDX_Control(pDX, 1275, m_size);
    DDX_Control(pDX, 1276, m_textFace);
    DDX_Control(pDX, 1277, m_digitFace);
}

BOOL CBidAskChartListPage::OnInitDialog()
{
    // The base call attaches the member controls, which must be done before the tool tip and the
    // bitmaps use m_up and m_down.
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
    if (CWnd* item = GetDlgItem(1151))
        item->ShowWindow(SW_HIDE);
    return TRUE;
}

void CBidAskChartListPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151};
    DrawSeparators(dc, kSeparators);
}

void CBidAskChartListPage::FillAvailable()
{
    // Emptied first, since OnRemove calls this again on a filled list.
    m_available.ResetContent();
    m_allIds.RemoveAll();
    for (UINT kind = 0; kind < static_cast<UINT>(CBidAskModeData::kChartTypes); ++kind) {
        const int at = m_available.AddString(KindName(kind));
        m_available.SetItemData(at, kind);
        m_allIds.Add(kind);
    }
}

void CBidAskChartListPage::InitControls()
{
    CBidAskModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    FillAvailable();
    m_chartIds.Copy(record->GetChartID());
    m_selectIds.Copy(record->GetSelectChartID());
    m_chosen.ResetContent();
    for (INT_PTR i = 0; i < m_chartIds.GetSize(); ++i) {
        const UINT kind = m_chartIds[i];
        // An unknown kind in the record is dropped here; otherwise it would load a string id
        // beyond 44039 and be written back by ApplyChanges.
        if (kind >= static_cast<UINT>(CBidAskModeData::kChartTypes))
            continue;
        const CString name = KindName(kind);
        const int at = m_chosen.AddString(name);
        m_chosen.SetItemData(at, kind);
        const int found = m_available.FindString(-1, name);
        if (found >= 0)
            m_available.DeleteString(static_cast<UINT>(found));
    }
    m_available.SetCurSel(0);
    // This is -1 for an empty list, and the button update runs for that case too.
    const int last = m_chosen.GetCount() - 1;
    UpdateMoveButtons(last);
    if (last >= 0)
        m_chosen.SetCurSel(last);
    // Matched by kind and not by row, as the two lists need not line up; a switched-on kind that
    // is not among the chosen rows is ignored.
    for (INT_PTR i = 0; i < m_selectIds.GetSize(); ++i)
        for (int j = 0; j < m_chosen.GetCount(); ++j)
            if (m_chosen.GetItemData(j) == m_selectIds[i]) {
                m_chosen.SetCheck(j, 1);
                break;
            }
    UpdateAddRemoveButtons();
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    CheckDlgButton(1198, record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
}

void CBidAskChartListPage::UpdateMoveButtons(int index)
{
    ApplyMoveButtons(m_chosen, index, m_up, m_down);
    ApplyRemoveButton(m_chosen, m_add, m_remove);
}

void CBidAskChartListPage::UpdateAddRemoveButtons() { ApplyPickerButtons(m_available, m_chosen, m_add, m_remove); }

BOOL CBidAskChartListPage::RequireSelection(BOOL chosen)
{
    // The cast gives both branches the type CListBox, so list refers to the control itself.
    CListBox& list = chosen ? static_cast<CListBox&>(m_chosen) : m_available;
    if (list.GetCurSel() >= 0)
        return TRUE;
    ShowMessageId(this, kNoSelection);
    return FALSE;
}

void CBidAskChartListPage::OnAdd()
{
    if (!RequireSelection(FALSE)) {
        UpdateAddRemoveButtons();
        return;
    }
    const int from = m_available.GetCurSel();
    CString text;
    m_available.GetText(from, text);
    if (m_chosen.FindString(-1, text) >= 0) {
        RefuseAdd(m_add, m_remove);
        return;
    }
    // The row moves first, as the index that comes back sets the move buttons and the new contents
    // of both lists decide the add and remove buttons.
    UpdateMoveButtons(MoveRowToCheckList(m_available, from, m_chosen));
    UpdateAddRemoveButtons();
}

void CBidAskChartListPage::OnRemove()
{
    if (!RequireSelection(TRUE)) {
        UpdateAddRemoveButtons();
        return;
    }
    UpdateMoveButtons(RemoveListRow(m_chosen, m_chosen.GetCurSel()));
    // The list is refilled and the kinds still chosen are taken out again, which brings the
    // removed kind back without working out its place. With kinds 0 and 2 chosen, removing 0
    // leaves only 2 missing from the available list.
    FillAvailable();
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        CString text;
        m_chosen.GetText(i, text);
        const int found = m_available.FindString(-1, text);
        if (found >= 0)
            m_available.DeleteString(static_cast<UINT>(found));
    }
    m_available.SetCurSel(0);
    UpdateAddRemoveButtons();
}

void CBidAskChartListPage::Move(int delta)
{
    const int target = MoveCheckListSelection(m_chosen, delta, this, kNoSelection);
    // With a negative target the buttons stay as they are.
    if (target >= 0)
        UpdateMoveButtons(target);
}

void CBidAskChartListPage::OnMoveUp() { Move(-1); }

void CBidAskChartListPage::OnMoveDown() { Move(1); }

void CBidAskChartListPage::OnChosenChanged() { UpdateMoveButtons(m_chosen.GetCurSel()); }

void CBidAskChartListPage::OnSizeChanged()
{
    if (CBidAskModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_size));
}

void CBidAskChartListPage::OnTitleClicked()
{
    if (CBidAskModeData* record = Record())
        record->SetShowTitle(IsDlgButtonChecked(1198) == BST_CHECKED ? 1 : 0);
}

BOOL CBidAskChartListPage::ApplyChanges()
{
    CBidAskModeData* record = Record();
    if (!record)
        return FALSE;
    // The array kinds keeps the row order and on is its ticked part: rows 4, 1, 7 with 1 unticked
    // give {4, 1, 7} and {4, 7}. An empty kinds is allowed and makes GetActiveChartIDs return its
    // list of all kinds.
    CUIntArray kinds, on;
    for (int i = 0; i < m_chosen.GetCount(); ++i) {
        const UINT kind = static_cast<UINT>(m_chosen.GetItemData(i));
        kinds.Add(kind);
        if (m_chosen.GetCheck(i))
            on.Add(kind);
    }
    record->SetChartID(kinds);
    record->SetSelectChartID(on);
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // Emptied so that a missing digit font selection stores an empty name and not the text font
    // just read.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    return TRUE;
}
