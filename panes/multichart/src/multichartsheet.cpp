// The multi-chart pane's settings sheet and its page.
#include "panes/multichart/multichartsheet.h"

#include "common/base/appwnd.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/multichart/multichartpanewnd.h"
#include "panes/shared/alertlistbox.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMode = 12;
constexpr char kInstance[] = "CD3C1079-3857-46b2-98AD-192CD19086D0";
constexpr int kSeparators[] = {1156, 1157};
constexpr UINT kStrDefaultTextFace = 36021;
constexpr UINT kStrDefaultDigitFace = 36022;

// Sets the flag for the lifetime of the guard.
struct Resolving {
    // The destructor clears the flag on every way out of the scope. It sets FALSE and does not
    // restore the former value, so a nested guard on the same flag would end the outer one's
    // protection early.
    BOOL& flag;
    explicit Resolving(BOOL& f) : flag(f) { flag = TRUE; }
    ~Resolving() { flag = FALSE; }
};

} // namespace

// The handlers fall into two groups. List, check boxes, font size and line width go into the
// record as soon as they change; rows, columns, interval, font faces and the mark symbol stay in
// the controls until ApplyChanges.
BEGIN_MESSAGE_MAP(CMultiChartGeneralPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnChooseList)
    ON_BN_CLICKED(1102, OnMarkButton)
    ON_BN_CLICKED(1202, OnCycleClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1201, OnCheckClicked)
    ON_CONTROL(CBN_SELCHANGE, 1278, OnSizeChanged)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnLineWidthChanged)
    ON_CONTROL(EN_KILLFOCUS, 1125, OnMarkEditLeft)
END_MESSAGE_MAP()

CMultiChartGeneralPage::~CMultiChartGeneralPage() = default;

// The result can be null, so callers test it before use.
CMultiChartModeData* CMultiChartGeneralPage::Record() const
{
    return SheetRecord<CMultiChartModeData, CMultiChartModeSheet>();
}

void CMultiChartGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1278, m_size);
    DDX_Control(pDX, 1121, m_listName);
    DDX_Control(pDX, 1125, m_markEdit);
    DDX_Control(pDX, 1202, m_cycleCheck);
    DDX_Control(pDX, 1198, m_lockCheck);
    DDX_Control(pDX, 1199, m_markCheck);
    DDX_Control(pDX, 1200, m_volumeCheck);
    DDX_Control(pDX, 1201, m_idCheck);
    DDX_Control(pDX, 1102, m_markButton);
    DDX_Control(pDX, 1122, m_interval);
    DDX_Control(pDX, 1123, m_rowsSpin);
    DDX_Control(pDX, 1124, m_colsSpin);
    DDX_Control(pDX, 1275, m_lineWidth);
    DDX_Control(pDX, 1276, m_textFace);
    DDX_Control(pDX, 1277, m_digitFace);
    DDX_SpinBox(pDX, 1123, m_rowsSpin, 1, 5, 0, m_rowsValue);
    DDV_MinMaxSpinBox(pDX, 1123, m_rowsSpin, 1, 5, 0, m_rowsValue);
    DDX_SpinBox(pDX, 1124, m_colsSpin, 1, 5, 0, m_colsValue);
    DDV_MinMaxSpinBox(pDX, 1124, m_colsSpin, 1, 5, 0, m_colsValue);
    DDX_SpinBox(pDX, 1122, m_interval, 3, 180, 0, m_intervalValue);
    // The interval's range check is added only in cycle mode, the same condition under which
    // ApplyChanges writes the cycle time.
    CMultiChartModeData* record = Record();
    if (record && record->GetCycleMode())
        DDV_MinMaxSpinBox(pDX, 1122, m_interval, 3, 180, 0, m_intervalValue);
}

BOOL CMultiChartGeneralPage::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches the control members
    // used below.
    CModePropertyPage::OnInitDialog();
    // The separator controls serve only as place holders: they are hidden here and OnPaint hands
    // the same ids to DrawSeparators.
    for (int id : kSeparators)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    m_markButton.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
    m_markButton.SetDisplayStyle(2, TRUE);
    for (CQVSpinBox* spin : {&m_interval, &m_rowsSpin, &m_colsSpin})
        spin->EnsureArrows();
    InitControls();
    return TRUE;
}

void CMultiChartGeneralPage::OnPaint()
{
    CPaintDC dc(this);
    DrawSeparators(dc, kSeparators);
}

// ---- showing the record ----

void CMultiChartGeneralPage::InitControls()
{
    // The controls are filled from the record alone, so this can run again whenever the record
    // changes. Without a window there is nothing to fill.
    CMultiChartModeData* record = Record();
    if (!record || !m_hWnd)
        return;
    // the face lists in the order the font manager keeps them
    for (CComboBox* combo : {&m_textFace, &m_digitFace}) {
        // Emptied first, otherwise a second run would list each face twice.
        combo->ResetContent();
        if (g_pFontMgr)
            if (CMapStringToString* names = g_pFontMgr->GetFaceNames()) {
                POSITION pos = names->GetStartPosition();
                while (pos) {
                    CString key, value;
                    names->GetNextAssoc(pos, key, value);
                    // An entry with an empty value is listed under its key.
                    combo->AddString(value.IsEmpty() ? key : value);
                }
            }
    }
    ShowList();
    // Must follow the filling of the face lists, because SelectFace looks for the faces in them.
    ShowFonts();
    m_cycleCheck.SetCheck(record->GetCycleMode() ? BST_CHECKED : BST_UNCHECKED);
    m_lockCheck.SetCheck(record->IsSymbolLocked() ? BST_CHECKED : BST_UNCHECKED);
    ShowInterval();
    ShowGrid();
    m_markCheck.SetCheck(record->GetMark() ? BST_CHECKED : BST_UNCHECKED);
    ShowMarkSymbol();
    m_volumeCheck.SetCheck(record->GetVolChart() ? BST_CHECKED : BST_UNCHECKED);
    ShowLineWidth();
    m_idCheck.SetCheck(record->GetShowSymbolID() ? BST_CHECKED : BST_UNCHECKED);
}

void CMultiChartGeneralPage::ShowList()
{
    m_listName.EnableWindow(FALSE);
    CMultiChartModeData* record = Record();
    CListID* id = record ? record->GetListID(1) : nullptr;
    if (!id)
        return;
    // the list id's text form: the kind digit, a comma, the name
    CString text;
    // Type 1 with the name "Tech" gives "1,Tech": the first character yields kind 1 and Mid(2)
    // yields "Tech". The split counts on a type of one digit. With an empty name the text is two
    // characters long and an empty name is passed on.
    text.Format("%d,%s", id->GetType(), id->GetID().GetString());
    const int kind = text.GetLength() > 0 ? text[0] - '0' : 0;
    ShowListName(kind, text.GetLength() > 2 ? text.Mid(2) : CString());
}

void CMultiChartGeneralPage::ShowListName(int kind, const CString& name)
{
    CString shown;
    // When no display name is found the control keeps its former text.
    if (MultiChartListName(kind, name, shown))
        m_listName.SetWindowText(shown);
}

void CMultiChartGeneralPage::SelectFace(CComboBox& combo, const CString& face, UINT fallback)
{
    // FindString ignores case and accepts an entry that merely begins with the face name. If
    // neither the face nor the fallback is listed, CB_ERR reaches SetCurSel and the combo is left
    // without a selection.
    int at = face.IsEmpty() ? CB_ERR : combo.FindString(-1, face);
    if (at == CB_ERR)
        at = combo.FindString(-1, CStrUtil::LoadResourceString(fallback));
    combo.SetCurSel(at);
}

void CMultiChartGeneralPage::ShowFonts()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, record->GetFontSize());
    // An empty face in the record stands for the default, so the default's name is looked up in
    // its place.
    const CString text = record->GetTextFontFace().IsEmpty() ? CStrUtil::LoadResourceString(kStrDefaultTextFace)
                                                             : record->GetTextFontFace();
    const CString digit = record->GetDigitFontFace().IsEmpty() ? CStrUtil::LoadResourceString(kStrDefaultDigitFace)
                                                               : record->GetDigitFontFace();
    SelectFace(m_textFace, text, kStrDefaultTextFace);
    SelectFace(m_digitFace, digit, kStrDefaultDigitFace);
}

void CMultiChartGeneralPage::ShowInterval()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    m_intervalValue = record->GetCycleTime();
    m_interval.SetRange(3, 180);
    m_interval.SetDP(0);
    m_interval.SetUseInnerMinMax(TRUE);
    m_interval.SetValue(m_intervalValue);
    // The interval can be edited only while cycling is on; OnCycleClicked keeps to the same rule.
    EnableSpinBox(&m_interval, record->GetCycleMode() ? TRUE : FALSE);
}

void CMultiChartGeneralPage::ShowGrid()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    m_rowsValue = record->GetRows();
    m_colsValue = record->GetCols();
    for (CQVSpinBox* spin : {&m_rowsSpin, &m_colsSpin}) {
        spin->SetRange(1, 5);
        spin->SetDP(0);
        spin->SetUseInnerMinMax(TRUE);
    }
    m_rowsSpin.SetValue(m_rowsValue);
    m_colsSpin.SetValue(m_colsValue);
}

void CMultiChartGeneralPage::ShowMarkSymbol()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    CString display;
    // The edit text, m_markText and m_markId change together. If the record has no symbol, or its
    // name cannot be found, all three are emptied while the record keeps its id.
    if (!record->GetMarkID().IsEmpty() && GetSymbolInfoName(record->GetMarkID(), display)) {
        m_markText = display;
        m_markId = record->GetMarkID();
        m_markEdit.SetWindowText(display);
        return;
    }
    m_markEdit.SetWindowText("");
    m_markText.Empty();
    m_markId.Empty();
}

void CMultiChartGeneralPage::ShowLineWidth()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    m_lineWidth.FillWidths();
    // Widths 1 to 5 map to indexes 0 to 4. A recorded 0 is raised to 1 and selects index 0; a
    // recorded 9 is lowered to 5 and selects index 4.
    m_lineWidth.SetCurSel(std::clamp(record->GetLineWidth(), 1, 5) - 1);
}

// ---- choices written at once ----

void CMultiChartGeneralPage::OnChooseList()
{
    CMultiChartModeData* record = Record();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    // A null g_pStockMgr also leaves lists null, so this test covers the use of g_pStockMgr
    // further down.
    if (!record || !lists)
        return;
    CListID* id = record->GetListID(1);
    // The current list is offered as the starting choice, or kind 1 with an empty name if there is
    // none. The same two variables are read again after the dialog as the user's choice.
    int kind = id ? id->GetType() : 1;
    CString name = id ? id->GetID() : CString();
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 1, false))
        return;
    ShowListName(kind, name);
    CListID chosen;
    FillListIDByKind(&chosen, kind, name);
    record->SetListID(chosen);
}

void CMultiChartGeneralPage::OnCycleClicked()
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    const BOOL on = m_cycleCheck.GetCheck() == BST_CHECKED;
    record->SetCycleMode(on ? 1 : 0);
    EnableSpinBox(&m_interval, on);
}

void CMultiChartGeneralPage::OnCheckClicked(UINT id)
{
    CMultiChartModeData* record = Record();
    if (!record)
        return;
    // One handler serves the four check boxes 1198 to 1201, and the control id decides which
    // setting is written.
    const int on = IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
    switch (id) {
    case 1198: record->SetLockSymbol(on); break;
    case 1199: record->SetMark(on); break;
    case 1200: record->SetVolChart(on); break;
    case 1201: record->SetShowSymbolID(IsDlgButtonChecked(1201)); break;
    default: break;
    }
}

void CMultiChartGeneralPage::OnSizeChanged()
{
    if (CMultiChartModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_size));
}

void CMultiChartGeneralPage::OnLineWidthChanged()
{
    CMultiChartModeData* record = Record();
    // GetCurSel gives -1 without a selection, which must not be stored as width 0. Otherwise index
    // 2 is stored as width 3, the reverse of ShowLineWidth.
    if (record && m_lineWidth.GetCurSel() >= 0)
        record->SetLineWidth(m_lineWidth.GetCurSel() + 1);
}

// ---- the benchmark symbol ----

BOOL CMultiChartGeneralPage::ResolveMarkText(const CString& text)
{
    // While this guard lives OnMarkEditLeft returns at once, so a focus change during the lookup
    // cannot start a second one.
    Resolving busy(m_resolving);
    CString symbol, display;
    // Both lookups must succeed before anything is changed; on failure the former symbol and the
    // typed text stay.
    if (!ResolveSymbolInput(m_hWnd, text, symbol) || !GetSymbolInfoName(symbol, display))
        return FALSE;
    m_markText = display;
    m_markId = symbol;
    m_markEdit.SetWindowText(display);
    return TRUE;
}

void CMultiChartGeneralPage::OnMarkButton()
{
    // The comparison ignores case: with "ABC" shown, a typed "abc" counts as the same symbol and
    // an empty text is passed on. The result is not needed, as a failed lookup changes nothing.
    CString text;
    m_markEdit.GetWindowText(text);
    // on the symbol already shown the search is offered for another
    ResolveMarkText(text.CompareNoCase(m_markText) != 0 ? text : CString());
}

void CMultiChartGeneralPage::OnMarkEditLeft()
{
    if (m_resolving)
        return;
    // GetFocus gives null when the focus went to a window of another thread, such as another
    // program; the text is then left unresolved for now.
    CWnd* focus = GetFocus();
    if (!focus)
        return;
    // A click on Cancel must close the sheet even if the text names no symbol, so it is not
    // resolved here.
    if (CWnd* sheet = GetParentSheet())
        if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL); cancel && focus->m_hWnd == cancel->m_hWnd)
            return;
    CString text;
    m_markEdit.GetWindowText(text);
    // Empty text is accepted and drops the symbol held by the page. The record is not touched.
    if (text.IsEmpty()) {
        m_markText.Empty();
        m_markId.Empty();
        m_markEdit.SetWindowText("");
        return;
    }
    if (!ResolveMarkText(text))
        m_markEdit.SetFocus();
}

BOOL CMultiChartGeneralPage::PreTranslateMessage(MSG* pMsg)
{
    // Enter in the mark edit resolves the text and is consumed, so it does not reach the sheet's
    // default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_markEdit.m_hWnd) {
        CString text;
        m_markEdit.GetWindowText(text);
        if (!ResolveMarkText(text))
            m_markEdit.SetFocus();
        return TRUE;
    }
    // Alt+X acts as the mark button, whichever control has the focus, as long as the button is
    // enabled.
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') && m_markButton.m_hWnd &&
        m_markButton.IsWindowEnabled()) {
        OnMarkButton();
        return TRUE;
    }
    return CModePropertyPage::PreTranslateMessage(pMsg);
}

// Returning FALSE keeps the page active, so the user cannot leave it with a text that names no
// symbol. An emptied edit does not hold the page: the recorded symbol is shown again.
BOOL CMultiChartGeneralPage::OnKillActive()
{
    CString text;
    m_markEdit.GetWindowText(text);
    if (!text.IsEmpty()) {
        if (!ResolveMarkText(text)) {
            m_markEdit.SetFocus();
            return FALSE;
        }
    } else {
        ShowMarkSymbol();
    }
    // The MFC base runs UpdateData, so a value rejected in DoDataExchange also keeps the page
    // active.
    return CPropertyPage::OnKillActive();
}

// Writes the settings that were held back in the controls. The mark symbol comes last, so when it
// is missing or unresolved the result is FALSE although the grid, interval and faces are already
// in the record.
BOOL CMultiChartGeneralPage::ApplyChanges()
{
    CMultiChartModeData* record = Record();
    if (!record || !UpdateData(TRUE))
        return FALSE;
    record->SetRows(m_rowsSpin.GetValue());
    record->SetCols(m_colsSpin.GetValue());
    if (record->GetCycleMode())
        record->SetCycleTime(m_interval.GetValue());
    CString face;
    // Without a selection the face stays empty, which ShowFonts reads as the default.
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    // With the mark off its symbol is neither required nor written, and the record keeps the id it
    // had.
    if (m_markCheck.GetCheck() != BST_CHECKED)
        return TRUE;
    CString text;
    m_markEdit.GetWindowText(text);
    if (text.IsEmpty()) {
        ShowMessageId(this, kStrMarkMissing, 0);
        return FALSE;
    }
    // Resolved again so that m_markId belongs to the text now in the edit, not to an earlier
    // entry.
    if (!ResolveMarkText(text)) {
        m_markEdit.SetFocus();
        return FALSE;
    }
    record->SetMarkID(m_markId);
    return TRUE;
}

// ---- the sheet ----

CMultiChartModeSheet::CMultiChartModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode)
{
    // The sheet stores only a pointer to the page; as a member, the page lives as long as the
    // sheet.
    AddPage(&m_page);
}

CMultiChartModeSheet::~CMultiChartModeSheet() = default;

void CMultiChartModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode); }

BOOL CMultiChartModeSheet::OnSaveAsDefault() { return SaveAsDefaultsFrom(m_record, kMode); }
