// The tick settings sheet's general page: symbol, watch list, layout and
// sub-chart, tab strip, title, rotations and font.
#include "panes/tick/pane/tickmodesheet.h"

#include "common/base/appwnd.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>

namespace {

// Edits the record's general settings with two timings: a resolved symbol, the two rotation
// switches and the symbol id switch reach the record at once, while the other choices wait in the
// controls or in m_list for ApplyChanges. Typed symbols pass through SelectSymbol, whether they
// come from the search button, Enter, loss of focus or leaving the page. Those callers raise
// m_busy around it so that a focus change during the lookup does not start another one. The
// rotation switches must be current in the record because DoDataExchange consults them before
// checking the cycle times.
constexpr int kMinCycle = 3;
constexpr int kMaxCycle = 180;
constexpr UINT kLayoutBitmap = 54;
constexpr UINT kStrLayoutTip = 43600;   // 43600..43604
constexpr UINT kStrSearchTip = 43610;
// Layout n has icon id 1102 + n, so 1103 to 1107 stand for layouts 1 to 5. The range in the
// message map and the subtraction in OnLayoutIcon rely on the same numbering.
constexpr UINT kFirstLayoutIcon = 1103;

bool Checked(const CWnd* page, int id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }

} // namespace

// Control ids belong to one page only: 1198 and 1201 here are the tab strip and symbol rotation
// boxes, while the chart page uses the same numbers for other settings.
BEGIN_MESSAGE_MAP(CTickGeneralPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnSearch)
    ON_BN_CLICKED(1102, OnChooseList)
    ON_COMMAND_RANGE(1103, 1107, OnLayoutIcon)
    ON_BN_CLICKED(1198, OnShowTabClicked)
    ON_BN_CLICKED(1200, OnRotateClicked)
    ON_BN_CLICKED(1201, OnSymbolRotateClicked)
    ON_BN_CLICKED(1202, OnShowSymbolIdClicked)
    ON_CONTROL(EN_KILLFOCUS, 1121, OnSymbolKillFocus)
END_MESSAGE_MAP()

CTickGeneralPage::CTickGeneralPage() : CModePropertyPage(kTemplate) {}

CTickGeneralPage::~CTickGeneralPage() = default;

CTickModeData* CTickGeneralPage::Record() const
{
    return SheetRecord<CTickModeData, CTickModeSheet>();
}

void CTickGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    // The controls are attached before the spin box exchanges below, which work on the attached
    // objects.
    DDX_Control(pDX, 1101, m_search);
    DDX_Control(pDX, 1275, m_subchart);
    DDX_Control(pDX, 1276, m_fontSize);
    DDX_Control(pDX, 1277, m_textFace);
    DDX_Control(pDX, 1278, m_digitFace);
    DDX_Control(pDX, 1123, m_cycleSpin);
    DDX_Control(pDX, 1124, m_symbolCycleSpin);
    CTickModeData* record = Record();
    // The cycle times are checked only while the rotation that uses them is on.
    DDX_SpinBox(pDX, 1123, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleValue);
    // The test reads the record, not the check box; the two agree because OnRotateClicked stores
    // each click. Without a record the range check is skipped.
    if (record && record->GetRotate())
        DDV_MinMaxSpinBox(pDX, 1123, m_cycleSpin, kMinCycle, kMaxCycle, 0, m_cycleValue);
    DDX_SpinBox(pDX, 1124, m_symbolCycleSpin, kMinCycle, kMaxCycle, 0, m_symbolCycleValue);
    if (record && record->GetSymbolRotate())
        DDV_MinMaxSpinBox(pDX, 1124, m_symbolCycleSpin, kMinCycle, kMaxCycle, 0, m_symbolCycleValue);
}

BOOL CTickGeneralPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    CBitmap pictures;
    // One bitmap supplies the five 64 by 64 pictures, and picture i belongs to layout i + 1. The
    // tests run in order, so Add is reached only with a list and a loaded bitmap.
    if (!m_layoutImages.Create(64, 64, ILC_COLOR24, 5, 0) || !pictures.LoadBitmap(kLayoutBitmap) ||
        m_layoutImages.Add(&pictures, static_cast<COLORREF>(CLR_NONE)) < 0) {
        // Without the layout pictures the sheet cannot be used.
        if (CPropertySheet* sheet = GetSheet())
            sheet->EndDialog(IDCANCEL);
        return FALSE;
    }
    // Made before the icons, because each icon is registered with the tooltip as soon as it is
    // created.
    m_tips = std::make_unique<CQVToolTip>();
    if (!m_tips->Create(this, 0))
        return FALSE;
    m_tips->AddWindowTool(&m_search, CStrUtil::LoadResourceString(kStrSearchTip).GetString());
    for (int i = 0; i < 5; ++i) {
        const UINT id = kFirstLayoutIcon + static_cast<UINT>(i);
        CWnd* placeholder = GetDlgItem(static_cast<int>(id));
        if (!placeholder)
            continue;
        // The placeholder's place must be read before its window is destroyed. GetWindowRect gives
        // screen coordinates, while Create wants them relative to this page.
        CRect r;
        placeholder->GetWindowRect(&r);
        ScreenToClient(&r);
        placeholder->ShowWindow(SW_HIDE);
        // Destroying the placeholder frees its id for the icon, which takes it over so that its
        // clicks fall in the ON_COMMAND_RANGE entry.
        placeholder->DestroyWindow();
        // An icon that cannot be created is left without a window; this is why the other loops
        // over m_layoutIcons test GetSafeHwnd.
        if (!m_layoutIcons[i].Create(WS_CHILD | WS_VISIBLE, r, this, id))
            continue;
        m_tips->AddWindowTool(&m_layoutIcons[i], CStrUtil::LoadResourceString(kStrLayoutTip + static_cast<UINT>(i)).GetString());
        m_layoutIcons[i].SetImage(&m_layoutImages, i, 64, 64);
    }
    // Layout 1 shows as chosen until InitControls replaces it with the saved layout; it stays if
    // there is no record.
    m_layoutIcons[0].SetCheck(TRUE);
    for (int id : {1151, 1152})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    m_search.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
    m_search.SetDisplayStyle(2, TRUE);
    for (CQVSpinBox* spin : {&m_cycleSpin, &m_symbolCycleSpin}) {
        spin->SetRange(kMinCycle, kMaxCycle);
        spin->SetDP(0);
        spin->EnsureArrows();
    }
    // Runs last because it puts values into the spin boxes, icons and combos prepared above.
    InitControls();
    return TRUE;
}

void CTickGeneralPage::OnPaint()
{
    CPaintDC dc(this);
    static constexpr int kSeparators[] = {1151, 1152};
    DrawSeparators(dc, kSeparators);
    // A sunken frame one pixel outside each layout picture.
    for (CQVModeIcon& icon : m_layoutIcons) {
        if (!icon.GetSafeHwnd())
            continue;
        CRect r;
        icon.GetWindowRect(&r);
        ScreenToClient(&r);
        r.InflateRect(1, 1);
        // Shadow on the top and left with highlight on the bottom and right makes the frame look
        // sunken.
        dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
}

// ---- filling ----

void CTickGeneralPage::ShowSymbol()
{
    CTickModeData* record = Record();
    if (!record)
        return;
    CString symbol;
    // A record without a symbol gets one from the stock manager, based on its list. If that also
    // yields nothing, the edit is left empty and the record is not touched.
    if (!record->GetSymbol(symbol) || symbol.IsEmpty()) {
        if (g_pStockMgr)
            g_pStockMgr->GetValidSymbolID(symbol, record->GetListID(1));
    }
    m_symbol = symbol;
    // Stores a substituted symbol too, so the record and the edit name the same one.
    if (!symbol.IsEmpty())
        record->SetSymbol(symbol, FALSE, FALSE);
    m_display.Empty();
    // m_display holds the text as shown, not the symbol id; OnSearch compares against it to see
    // whether the user typed something new. A failed name lookup leaves it empty.
    if (symbol.IsEmpty() || !GetSymbolInfoName(symbol, m_display))
        m_display.Empty();
    SetDlgItemText(1121, m_display.GetString());
    CheckDlgButton(1202, record->GetShowSymbolID() ? BST_CHECKED : BST_UNCHECKED);
}

void CTickGeneralPage::ShowListName()
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    // Reads the page's own m_list, so a list just chosen in OnChooseList shows its name before it
    // is applied.
    const int kind = m_list.GetType();
    const CString name = m_list.GetID();
    if (lists) {
        // Each kind has its own lookup: kinds 1 and 6 are passed on as they are, while 2, 3 and 7
        // become group arguments 1, 3 and 101. Other kinds show an empty name.
        switch (kind) {
        case 1: case 6: lists->GetQVSymbolListName(name.GetString(), text, kind); break;
        case 2: lists->GetGroupName(1, name.GetString(), text, 0); break;
        case 3: lists->GetGroupName(3, name.GetString(), text, 0); break;
        case 7: lists->GetGroupName(101, name.GetString(), text, 0); break;
        default: break;
        }
    }
    SetDlgItemText(1122, text.GetString());
}

// Rebuilds the combo for a layout and selects one kind. With keepDefault set, wanted is ignored;
// otherwise it is kept if the new layout allows it, and the layout's default replaces it if not.
void CTickGeneralPage::FillSubchartCombo(int layout, BOOL keepDefault, int wanted)
{
    m_subchart.ResetContent();
    for (int kind : tickmodesheet::SubchartKinds(layout)) {
        const int at = m_subchart.AddString(tickmodesheet::KindText(kind));
        // The kind travels as item data because positions differ between layouts; readers of the
        // combo must use the data, not the index.
        m_subchart.SetItemData(at, static_cast<DWORD_PTR>(kind));
    }
    const int select = !keepDefault && tickmodesheet::IsSubchartAllowed(wanted, layout)
                           ? wanted
                           : tickmodesheet::DefaultSubchart(layout);
    // Cleared first, so nothing stays selected if the kind is not in the list.
    m_subchart.SetCurSel(-1);
    for (int i = 0; i < m_subchart.GetCount(); ++i)
        if (static_cast<int>(m_subchart.GetItemData(i)) == select)
            m_subchart.SetCurSel(i);
}

void CTickGeneralPage::InitControls()
{
    CTickModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // Lowers the flag that OnCancel leaves raised.
    m_busy = FALSE;
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), kDefaultTextFace);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), kDefaultDigitFace);
    ShowSymbol();
    CheckDlgButton(1201, record->GetSymbolRotate() ? BST_CHECKED : BST_UNCHECKED);
    m_symbolCycleSpin.EnableWindow(record->GetSymbolRotate() ? TRUE : FALSE);
    m_symbolCycleValue = record->GetSymbolCycleTime();
    m_symbolCycleSpin.SetValue(m_symbolCycleValue);
    CheckDlgButton(1178, record->IsSymbolLocked() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1179, record->IsSymbolLocked() ? BST_UNCHECKED : BST_CHECKED);
    if (const CListID* list = record->GetListID(1))
        FillListIDByKind(&m_list, list->GetType(), list->GetID());
    ShowListName();
    const int layout = record->GetSavedLayout();
    for (int i = 0; i < 5; ++i)
        if (m_layoutIcons[i].GetSafeHwnd())
            m_layoutIcons[i].SetCheck(i + 1 == layout);
    FillSubchartCombo(layout, TRUE, 0);
    // The layout's default is already selected here, and the record's kind replaces it only if the
    // combo lists it.
    for (int i = 0; i < m_subchart.GetCount(); ++i)
        if (static_cast<int>(m_subchart.GetItemData(i)) == record->GetSubchart())
            m_subchart.SetCurSel(i);
    CheckDlgButton(1198, record->GetShowTab() ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no click message, so the handler is called directly to enable or
    // disable the alignment buttons.
    OnShowTabClicked();
    CheckDlgButton(1180, record->GetTabAlignType() == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Any stored alignment other than 1 shows as the second button.
    CheckDlgButton(1181, record->GetTabAlignType() == 1 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(1199, record->GetShowTitle() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1203, record->GetShowGroupInfo() ? BST_CHECKED : BST_UNCHECKED);
    FillFontSizeCombo(&m_fontSize);
    SelectFontSizeCombo(&m_fontSize, record->GetFontSize());
    CheckDlgButton(1200, record->GetRotate() ? BST_CHECKED : BST_UNCHECKED);
    m_cycleSpin.EnableWindow(record->GetRotate() ? TRUE : FALSE);
    m_cycleValue = record->GetCycleTime();
    m_cycleSpin.SetValue(m_cycleValue);
}

// ---- symbol ----

BOOL CTickGeneralPage::SelectSymbol(const CString& text)
{
    CTickModeData* record = Record();
    CString id, display;
    // The lookup fills local strings, so a failure leaves the record, m_symbol, m_display and the
    // edit text unchanged.
    if (!record || !ResolveSymbolAndName(this, text, id, display))
        return FALSE;
    m_symbol = id;
    record->SetSymbol(id, FALSE, FALSE);
    m_display = display;
    SetDlgItemText(1121, display.GetString());
    return TRUE;
}

void CTickGeneralPage::OnSearch()
{
    CString text;
    GetDlgItemText(1121, text);
    // Raised before the lookup: should the focus leave the edit meanwhile, OnSymbolKillFocus would
    // otherwise look the same text up again.
    m_busy = TRUE;
    // The same text as shown: let the user choose in the symbol search.
    SelectSymbol(text.CompareNoCase(m_display) != 0 ? text : CString());
    m_busy = FALSE;
}

void CTickGeneralPage::OnSymbolKillFocus()
{
    if (m_busy)
        return;
    CWnd* focus = CWnd::GetFocus();
    CWnd* sheet = GetParentSheet();
    CWnd* cancel = sheet ? sheet->GetDlgItem(IDCANCEL) : nullptr;
    // Moving to the Cancel button must not start a lookup, or a half-typed symbol would get in the
    // way of leaving the sheet.
    if (focus && cancel && focus->m_hWnd == cancel->m_hWnd)
        return;
    CString text;
    GetDlgItemText(1121, text);
    if (text.IsEmpty()) {
        SetDlgItemText(1121, "");
        return;
    }
    m_busy = TRUE;
    const BOOL found = SelectSymbol(text);
    m_busy = FALSE;
    if (!found)
        if (CWnd* edit = GetDlgItem(1121))
            edit->SetFocus();
}

BOOL CTickGeneralPage::OnKillActive()
{
    CString text;
    GetDlgItemText(1121, text);
    if (!text.IsEmpty()) {
        m_busy = TRUE;
        const BOOL found = SelectSymbol(text);
        m_busy = FALSE;
        if (!found) {
            if (CWnd* edit = GetDlgItem(1121))
                edit->SetFocus();
            // Returning FALSE keeps this page active, so text that names no symbol cannot be left
            // behind by switching pages.
            return FALSE;
        }
    } else {
        // An emptied edit is not an error: the record's symbol is put back in it.
        ShowSymbol();
    }
    return CModePropertyPage::OnKillActive();
}

void CTickGeneralPage::OnCancel()
{
    // The flag stays raised on purpose, so that the edit losing focus while the sheet closes
    // starts no lookup.
    m_busy = TRUE;
    CModePropertyPage::OnCancel();
}

BOOL CTickGeneralPage::PreTranslateMessage(MSG* pMsg)
{
    // Alt+X acts as the search button, but only while that button is enabled.
    if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == 'X' && m_search.GetSafeHwnd() &&
        m_search.IsWindowEnabled()) {
        OnSearch();
        return TRUE;
    }
    CWnd* edit = GetDlgItem(1121);
    // Enter in the symbol edit is used up here; passed on, it would reach the sheet's default
    // button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && edit && pMsg->hwnd == edit->m_hWnd) {
        CString text;
        GetDlgItemText(1121, text);
        m_busy = TRUE;
        if (!SelectSymbol(text))
            edit->SetFocus();
        m_busy = FALSE;
        return TRUE;
    }
    return CModePropertyPage::PreTranslateMessage(pMsg);
}

// ---- other handlers ----

void CTickGeneralPage::OnChooseList()
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!lists)
        return;
    // The dialog works on copies, so cancelling it leaves m_list as it was.
    int kind = m_list.GetType();
    CString name = m_list.GetID();
    // g_pStockMgr needs no test of its own here, because lists can be non-null only if it is.
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 1, false))
        return;
    FillListIDByKind(&m_list, kind, name);
    ShowListName();
}

int CTickGeneralPage::GetCheckedLayout() const
{
    for (int i = 0; i < 5; ++i)
        if (m_layoutIcons[i].GetSafeHwnd() && m_layoutIcons[i].IsChecked())
            return i + 1;
    // Zero means no icon is checked, and ApplyChanges then leaves the record's layout alone.
    return 0;
}

std::vector<int> CTickGeneralPage::GetListedSubcharts()
{
    std::vector<int> kinds;
    for (int i = 0; i < m_subchart.GetCount(); ++i)
        kinds.push_back(static_cast<int>(m_subchart.GetItemData(i)));
    return kinds;
}

int CTickGeneralPage::GetSelectedSubchart()
{
    const int at = m_subchart.GetCurSel();
    // Zero stands for no selection, which ApplyChanges takes as nothing to store.
    return at < 0 ? 0 : static_cast<int>(m_subchart.GetItemData(at));
}

void CTickGeneralPage::OnLayoutIcon(UINT id)
{
    for (int i = 0; i < 5; ++i)
        if (m_layoutIcons[i].GetSafeHwnd())
            m_layoutIcons[i].SetCheck(kFirstLayoutIcon + static_cast<UINT>(i) == id);
    // The selected kind is read as an argument, before FillSubchartCombo empties the combo. Icon
    // 1105 gives layout 1105 - 1102 = 3.
    FillSubchartCombo(static_cast<int>(id) - 1102, FALSE, GetSelectedSubchart());
}

void CTickGeneralPage::OnShowTabClicked()
{
    const BOOL on = Checked(this, 1198);
    for (int id : {1180, 1181})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on);
}

void CTickGeneralPage::OnRotateClicked()
{
    const BOOL on = Checked(this, 1200);
    // Stored at once, not in ApplyChanges, because DoDataExchange and ApplyChanges both ask the
    // record whether the cycle time counts.
    if (CTickModeData* record = Record())
        record->SetRotate(on ? 1 : 0);
    m_cycleSpin.EnableWindow(on);
}

void CTickGeneralPage::OnSymbolRotateClicked()
{
    const BOOL on = Checked(this, 1201);
    // Stored at once for the same reason as the other rotation switch.
    if (CTickModeData* record = Record())
        record->SetSymbolRotate(on ? 1 : 0);
    m_symbolCycleSpin.EnableWindow(on);
}

void CTickGeneralPage::OnShowSymbolIdClicked()
{
    if (CTickModeData* record = Record())
        record->SetShowSymbolID(Checked(this, 1202) ? 1 : 0);
}

BOOL CTickGeneralPage::ApplyChanges()
{
    CTickModeData* record = Record();
    if (!record)
        return FALSE;
    if (!GetSafeHwnd())
        return TRUE;
    // This is the last symbol that was resolved or shown, not the text now in the edit.
    if (!m_symbol.IsEmpty())
        record->SetSymbol(m_symbol, FALSE, FALSE);
    // One exchange checks both cycle times (each only while its rotation is
    // on); a refused value is not stored, the others are.
    const int symbolCycle = m_symbolCycleSpin.GetValue();
    const int cycle = m_cycleSpin.GetValue();
    // Unlike on the chart page, a refused exchange does not end the method: it holds back the
    // cycle times, while the settings below are still stored and the result is TRUE.
    const BOOL exchanged = UpdateData(TRUE);
    if (exchanged && record->GetSymbolRotate())
        record->SetSymbolCycleTime(symbolCycle);
    record->SetLockSymbol(Checked(this, 1178) ? 1 : 0);
    record->SetListID(m_list);
    if (const int layout = GetCheckedLayout())
        record->SetLayout(layout);
    record->SetShowTab(Checked(this, 1198) ? 1 : 0);
    // With neither button checked, the record keeps its alignment.
    if (Checked(this, 1180))
        record->SetTabAlignType(1);
    else if (Checked(this, 1181))
        record->SetTabAlignType(2);
    record->SetShowTitle(Checked(this, 1199) ? 1 : 0);
    record->SetShowGroupInfo(Checked(this, 1203) ? 1 : 0);
    if (const int kind = GetSelectedSubchart())
        record->SetSubchart(kind);
    if (const int size = GetFontSizeComboSel(&m_fontSize); size > 0)
        record->SetFontSize(size);
    CString face;
    if (m_textFace.GetCurSel() >= 0)
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
    record->SetTextFontFace(face);
    // Emptied so that the text face is not stored as the digit face when the second combo has no
    // selection.
    face.Empty();
    if (m_digitFace.GetCurSel() >= 0)
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
    record->SetDigitFontFace(face);
    if (exchanged && record->GetRotate())
        record->SetCycleTime(cycle);
    return TRUE;
}
