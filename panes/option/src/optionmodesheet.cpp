// The option T-quote pane's settings sheet and its series page.
#include "panes/option/optionmodesheet.h"

#include "common/base/appwnd.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "panes/option/optionpanewnd.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <array>

namespace {

// Runs the settings sheet of the option quote pane and its series page, both working on a
// COptionModeData record. The page picks a contract through three linked lists, group, series and
// contract, each later one filled from the selections before it, so they must be refilled in that
// order. Clicks on the option buttons write to the record at once, while the cycle seconds and
// font faces are taken over in ApplyChanges. The sheet can restore the record from the defaults or
// save it as the new defaults, without the settings that belong to a single pane.
constexpr int kMode = 6;
constexpr char kInstance[] = "90509C04-73F6-4620-A16A-05F2FEE41C07";
// Same limits as in COptionModeData::Normalize, which resets a value outside them to 3; a wider
// range here would accept values that do not last.
constexpr int kMinCycle = 3;
constexpr int kMaxCycle = 180;

// Show type radios (1 both sides, 2 calls, 3 puts, 4 the spread view).
constexpr std::array<UINT, 4> kShowTypeIds = {1180, 1181, 1182, 1187};
// What the spread view greys: arrangement, strike order, field layout, the
// quote strip and arbitrage.
constexpr std::array<UINT, 8> kSpreadGreyed = {1178, 1179, 1183, 1184, 1185, 1186, 1198, 1199};

// The entry of `list` to select: the last one equal to `text`; 0 when none.
int LastEqual(const CStringArray& list, const CString& text)
{
    // No match gives 0, the first entry, so a list that is not empty gets a usable selection
    // either way. With duplicates the later one wins: looking for A in A, B, A gives 2.
    int at = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text)
            at = static_cast<int>(i);
    return at;
}

} // namespace

// ---- series page ----

BEGIN_MESSAGE_MAP(COptionSeriesPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_CONTROL(CBN_SELCHANGE, 1276, OnSizeChanged)
    ON_CONTROL(CBN_SELCHANGE, 1279, OnGroupChanged)
    ON_CONTROL(CBN_SELCHANGE, 1280, OnSeriesChanged)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnContractChanged)
    ON_BN_CLICKED(1202, OnCycleClicked)
    ON_BN_CLICKED(1178, OnTypeClicked)
    ON_BN_CLICKED(1179, OnTypeClicked)
    ON_BN_CLICKED(1180, OnShowTypeClicked)
    ON_BN_CLICKED(1181, OnShowTypeClicked)
    ON_BN_CLICKED(1182, OnShowTypeClicked)
    ON_BN_CLICKED(1187, OnShowTypeClicked)
    ON_BN_CLICKED(1183, OnPriceSortClicked)
    ON_BN_CLICKED(1184, OnPriceSortClicked)
    ON_BN_CLICKED(1185, OnFieldTypeClicked)
    ON_BN_CLICKED(1186, OnFieldTypeClicked)
    ON_BN_CLICKED(1198, OnShowQuoteClicked)
    ON_BN_CLICKED(1199, OnArbitrageClicked)
END_MESSAGE_MAP()

COptionModeData* COptionSeriesPage::Record() const
{
    return SheetRecord<COptionModeData, COptionModeSheet>();
}

void COptionSeriesPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1276, m_size);
    DDX_Control(pDX, 1279, m_group);
    DDX_Control(pDX, 1280, m_series);
    DDX_Control(pDX, 1275, m_contract);
    DDX_Control(pDX, 1121, m_cycle);
    DDX_Control(pDX, 1277, m_textFace);
    DDX_Control(pDX, 1278, m_digitFace);
    DDX_SpinBox(pDX, 1121, m_cycle, kMinCycle, kMaxCycle, 0, m_cycleValue);
    // The range check runs only while cycling is on, so a number in the disabled box does not hold
    // up the sheet. A failed check makes UpdateData return FALSE, which ApplyChanges passes on.
    COptionModeData* record = Record();
    if (record && record->GetCycleMode())
        DDV_MinMaxSpinBox(pDX, 1121, m_cycle, kMinCycle, kMaxCycle, 0, m_cycleValue);
}

BOOL COptionSeriesPage::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members; the spin box and
    // InitControls need that done first.
    CModePropertyPage::OnInitDialog();
    // Hidden because OnPaint passes the same id to DrawSeparators and the separator is drawn
    // instead.
    if (CWnd* item = GetDlgItem(1151))
        item->ShowWindow(SW_HIDE);
    m_cycle.EnsureArrows();
    InitControls();
    return TRUE;
}

void COptionSeriesPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151};
    DrawSeparators(dc, kSeparators);
}

void COptionSeriesPage::FillGroups()
{
    // m_groupKeys runs parallel to the list, so a selection index finds its key. That holds only
    // while the combo box does not sort its entries.
    m_group.ResetContent();
    m_groupKeys.RemoveAll();
    CStringArray names, keys;
    if (g_pStockMgr)
        g_pStockMgr->GetInfoPairs(names, keys);
    // Only the exchanges the login holds a right for.
    COptionPaneWnd::FilterGroupsByRights(names, keys);
    int select = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        m_group.AddString(names[i]);
        m_groupKeys.Add(keys[i]);
        // m_row is the table row of the record's contract: group name, group key, series, contract
        // name, contract id. Without a match the first entry is selected.
        if (m_row.GetSize() > 1 && names[i] == m_row[0] && keys[i] == m_row[1])
            select = static_cast<int>(i);
    }
    if (m_group.GetCount() > 0)
        m_group.SetCurSel(select);
}

void COptionSeriesPage::FillSeries()
{
    m_series.ResetContent();
    m_seriesValues.RemoveAll();
    // The list is emptied before this check, so without a group there is no series, and
    // FillContracts then finds nothing either.
    const int group = m_group.GetCurSel();
    if (group < 0 || group >= m_groupKeys.GetSize())
        return;
    if (g_pStockMgr)
        g_pStockMgr->GetInfoThirdFields(m_groupKeys[group], m_seriesValues);
    for (INT_PTR i = 0; i < m_seriesValues.GetSize(); ++i)
        m_series.AddString(m_seriesValues[i]);
    // m_row still describes the contract the page started with after the group changes, so its
    // series is selected again if the new group has one with the same text.
    if (m_series.GetCount() > 0)
        m_series.SetCurSel(m_row.GetSize() > 2 ? LastEqual(m_seriesValues, m_row[2]) : 0);
}

void COptionSeriesPage::FillContracts()
{
    m_contract.ResetContent();
    m_contractIds.RemoveAll();
    const int group = m_group.GetCurSel();
    const int series = m_series.GetCurSel();
    if (group < 0 || group >= m_groupKeys.GetSize() || series < 0 || series >= m_seriesValues.GetSize())
        return;
    CStringArray names;
    if (g_pStockMgr)
        g_pStockMgr->GetInfoItems(m_groupKeys[group], m_seriesValues[series], names, m_contractIds);
    int select = 0;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        m_contract.AddString(names[i]);
        if (m_row.GetSize() > 4 && names[i] == m_row[3] && m_contractIds[i] == m_row[4])
            select = static_cast<int>(i);
    }
    if (m_contract.GetCount() > 0)
        m_contract.SetCurSel(select);
}

void COptionSeriesPage::ComposeGroupInfo()
{
    // Joins the three selections as key, series and contract id, for example "A,B,C". An
    // incomplete selection leaves the record's former text.
    COptionModeData* record = Record();
    const int group = m_group.GetCurSel();
    const int series = m_series.GetCurSel();
    const int contract = m_contract.GetCurSel();
    if (!record || group < 0 || group >= m_groupKeys.GetSize() || series < 0 ||
        series >= m_seriesValues.GetSize() || contract < 0 || contract >= m_contractIds.GetSize())
        return;
    record->SetSymbolGroupInfo(m_groupKeys[group] + "," + m_seriesValues[series] + "," + m_contractIds[contract]);
}

void COptionSeriesPage::EnableByShowType(int showType)
{
    // Type 4 disables them all. The arbitrage box 1199 also needs type 1, so with type 2 the other
    // controls are enabled and 1199 is not.
    for (UINT id : kSpreadGreyed)
        if (CWnd* item = GetDlgItem(static_cast<int>(id)))
            item->EnableWindow(showType != 4 && (id != 1199 || showType == 1));
}

void COptionSeriesPage::InitControls()
{
    COptionModeData* record = Record();
    // A property page has no window before it is first shown, so there may be no controls to fill
    // yet.
    if (!record || !GetSafeHwnd())
        return;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    // The cascade starts from the record's contract (the table's first one
    // when the record names none).
    CString symbol;
    // GetSymbol stores a fallback symbol in a record that has none, so opening the page can
    // already change the record.
    record->GetSymbol(symbol);
    m_row.RemoveAll();
    // Cleared after a failed lookup so that the lists fall back to their first entries.
    if (g_pStockMgr && !symbol.IsEmpty() && !g_pStockMgr->FindInfoRow(symbol, m_row))
        m_row.RemoveAll();
    FillGroups();
    FillSeries();
    FillContracts();
    ComposeGroupInfo();

    CheckDlgButton(1178, record->GetType() == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1179, record->GetType() == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1202, record->GetCycleMode() ? BST_CHECKED : BST_UNCHECKED);
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    m_cycleValue = record->GetCycleSec();
    m_cycle.SetRange(kMinCycle, kMaxCycle);
    m_cycle.SetDP(0);
    m_cycle.SetUseInnerMinMax(TRUE);
    m_cycle.SetValue(m_cycleValue);
    m_cycle.EnableWindow(record->GetCycleMode() ? TRUE : FALSE);
    for (size_t i = 0; i < kShowTypeIds.size(); ++i)
        CheckDlgButton(static_cast<int>(kShowTypeIds[i]),
                       record->m_showType == static_cast<int>(i) + 1 ? BST_CHECKED : BST_UNCHECKED);
    EnableByShowType(record->m_showType);
    CheckDlgButton(1183, record->m_priceSortType == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1184, record->m_priceSortType == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1185, record->m_fieldType == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1186, record->m_fieldType == 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1198, record->m_showQuote ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1199, record->m_showArbitrage ? BST_CHECKED : BST_UNCHECKED);
}

void COptionSeriesPage::OnSizeChanged()
{
    if (COptionModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_size));
}

void COptionSeriesPage::OnGroupChanged()
{
    // SetCurSel sends no CBN_SELCHANGE, so the dependent lists must be refilled by hand. The
    // record's symbol is not set here; ApplyChanges does that.
    FillSeries();
    FillContracts();
    ComposeGroupInfo();
}

void COptionSeriesPage::OnSeriesChanged()
{
    FillContracts();
    ComposeGroupInfo();
}

void COptionSeriesPage::OnContractChanged()
{
    COptionModeData* record = Record();
    const int at = m_contract.GetCurSel();
    if (!record || m_contractIds.GetSize() == 0 || at < 0 || at >= m_contractIds.GetSize())
        return;
    record->SetSymbol(m_contractIds[at], TRUE, FALSE);
    ComposeGroupInfo();
}

void COptionSeriesPage::OnCycleClicked()
{
    const BOOL on = Checked(1202);
    // DoDataExchange asks the record for this flag, so it has to be current before the next
    // UpdateData.
    if (COptionModeData* record = Record())
        record->SetCycleMode(on ? 1 : 0);
    m_cycle.EnableWindow(on);
}

void COptionSeriesPage::OnTypeClicked()
{
    COptionModeData* record = Record();
    if (!record)
        return;
    // With neither button checked the type stays as it is.
    if (Checked(1179))
        record->SetType(2);
    else if (Checked(1178))
        record->SetType(1);
}

void COptionSeriesPage::OnShowTypeClicked()
{
    COptionModeData* record = Record();
    if (!record)
        return;
    int showType = 0;
    // Searches from the last button down and stops at the first checked one: 1187 at index 3 gives
    // 4. None checked gives 0.
    for (int i = static_cast<int>(kShowTypeIds.size()) - 1; i >= 0 && showType == 0; --i)
        if (Checked(kShowTypeIds[static_cast<size_t>(i)]))
            showType = i + 1;
    record->m_showType = showType;
    EnableByShowType(showType);
}

void COptionSeriesPage::OnPriceSortClicked()
{
    if (COptionModeData* record = Record())
        record->m_priceSortType = Checked(1184) ? 2 : Checked(1183) ? 1 : 0;
}

void COptionSeriesPage::OnFieldTypeClicked()
{
    if (COptionModeData* record = Record())
        record->m_fieldType = Checked(1186) ? 2 : 1;
}

void COptionSeriesPage::OnShowQuoteClicked()
{
    if (COptionModeData* record = Record())
        record->m_showQuote = Checked(1198) ? 1 : 0;
}

void COptionSeriesPage::OnArbitrageClicked()
{
    if (COptionModeData* record = Record())
        record->m_showArbitrage = Checked(1199) ? 1 : 0;
}

BOOL COptionSeriesPage::ApplyChanges()
{
    COptionModeData* record = Record();
    if (!record)
        return FALSE;
    // No contract to show (no series the login may see): the sheet stays
    // open; only Cancel ends it.
    const int at = m_contract.GetCurSel();
    if (at < 0 || at >= m_contractIds.GetSize())
        return FALSE;
    const int value = m_cycle.GetValue();
    // Runs the checks in DoDataExchange. A refused value skips SetCycleSec, but the symbol and the
    // font faces are still stored; the return value then reports the failure.
    const BOOL exchanged = UpdateData(TRUE);
    if (record->GetCycleMode() && exchanged)
        record->SetCycleSec(value);
    const BOOL stored = record->SetSymbol(m_contractIds[at], TRUE, FALSE);
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // Cleared so that a digit list without a selection stores an empty face and not the text face.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    // A refused cycle value keeps the sheet open on the value the user was
    // told about, rather than closing with the old cycle silently kept.
    return stored && exchanged;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(COptionModeSheet, CModePropertySheet)
    ON_COMMAND_RANGE(1115, 1116, OnSelectPage)
END_MESSAGE_MAP()

COptionModeSheet::COptionModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The order fixes the page indexes that OnSelectPage derives from the button ids: 1115 gives
    // page 0, the series, and 1116 gives page 1, the columns.
    AddPage(&m_seriesPage);
    AddPage(&m_columnPage);
}

COptionModeSheet::~COptionModeSheet() = default;

BOOL COptionModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    // Invisible buttons whose mnemonics switch pages: Alt+D series, Alt+Q columns.
    m_pageKeys[0].Create("(&D)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1115);
    // The zero size keeps both buttons out of sight, while WS_VISIBLE lets their mnemonics work.
    // Their ids must stay within the range in the message map.
    m_pageKeys[1].Create("(&Q)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1116);
    return TRUE;
}

void COptionModeSheet::OnSelectPage(UINT id) { SetActivePage(static_cast<int>(id - 1115)); }

void COptionModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL COptionModeSheet::OnSaveAsDefault()
{
    // The cast gives null when no record of this kind comes back, and nothing is saved then.
    auto* defaults = dynamic_cast<COptionModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    // Assign goes together with operator=, which copies only COptionModeData's own fields. The
    // resets below must come after both, or the copy would put the pane's values back.
    defaults->Assign(m_record);
    *defaults = m_record;
    // The column widths, first column and scroll row are the pane's own: a
    // new pane sizes its columns afresh and starts at the top.
    const CUIntArray none;
    defaults->SetCallGridColWidth(none);
    defaults->SetPutGridColWidth(none);
    defaults->SetSpreadQuoteGridColWidth(none);
    defaults->SetFirstCol(0);
    defaults->SetFontStored(TRUE);
    CString scroll;
    // Keeps the active item and sets the row to 0, so an item X gives "X,0".
    scroll.Format("%s,%d", defaults->GetActiveItem().GetString(), 0);
    defaults->SetScrollPosInfo(scroll);
    return SaveDefaultRecords();
}
