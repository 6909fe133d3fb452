// The performance pane's settings sheet and its comparison page.
#include "panes/effect/effectmodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "dizi/selectdate.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "panes/shared/alertlistbox.h"
#include "resources/strings.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kMode = 16;
constexpr char kInstance[] = "D472D564-07FC-4925-A1E0-922FA4167627";
constexpr UINT kStrSymbolTip = 43610;
constexpr UINT kFirstFreqText = 60002;    // .. 60007
constexpr UINT kFirstRangeText = 60012;   // .. 60021
constexpr UINT kStrBadRange = 60050;      // with 60051 daily, 60052 weekly, 60053 monthly
constexpr UINT kStrDuplicates = 60071;
constexpr UINT kStrNotADate = 60072;
constexpr UINT kStrDateOutOfRange = 60073;
constexpr int kSeparators[] = {1151, 1152, 1153, 1154};

// Reads digits up to the first other character. No leading digit gives 0, which ParseDateEdit
// rejects for each part of a date; its limit of 10 characters also keeps the sum within an int.
int LeadingNumber(const CString& text)
{
    int v = 0;
    for (int i = 0; i < text.GetLength() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        v = v * 10 + (text[i] - '0');
    return v;
}

// The first item that begins with the face (any case), else the one found for
// the default face; a face the list lacks stays the page's own.
void SelectEffectFace(CComboBox& combo, const CString& face, UINT defaultFace)
{
    // An empty face skips the search, so the default face is tried instead of a match on an empty
    // prefix.
    int at = face.IsEmpty() ? CB_ERR : combo.FindString(-1, face);
    if (at < 0)
        at = combo.FindString(-1, CStrUtil::LoadResourceString(defaultFace));
    combo.SetCurSel(at);
}

} // namespace

// Handlers change the page's own members, and SaveSettings later writes them to the record in one
// go. Ids map to slots by subtraction: buttons 1103 to 1108 and edits 1123 to 1128 both stand for
// m_others 0 to 5, each edit lying 20 above its button, as 1121 does above 1101.
BEGIN_MESSAGE_MAP(CEffectComparePage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnMainSymbolButton)
    ON_CONTROL_RANGE(BN_CLICKED, 1103, 1108, OnOtherSymbolButton)
    ON_BN_CLICKED(1102, OnChooseList)
    ON_CONTROL_RANGE(BN_CLICKED, 1180, 1182, OnRangeMode)
    ON_CONTROL_RANGE(BN_CLICKED, 1109, 1111, OnDateButton)
    ON_BN_CLICKED(1198, OnShowIdClicked)
    ON_BN_CLICKED(1199, OnRotateClicked)
    ON_BN_CLICKED(1200, OnGridClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1178, 1179, OnLockClicked)
    ON_BN_CLICKED(25002, OnTitleClicked)
    ON_BN_CLICKED(25003, OnHidePriceClicked)
    ON_CONTROL_RANGE(CBN_SELCHANGE, 1275, 1280, OnComboChanged)
    ON_CONTROL(EN_KILLFOCUS, 1121, OnMainSymbolLeft)
    ON_CONTROL_RANGE(EN_KILLFOCUS, 1123, 1128, OnOtherSymbolLeft)
END_MESSAGE_MAP()

CEffectComparePage::~CEffectComparePage()
{
    // The tooltip's window is destroyed while its object still exists. The pointer is null if
    // Create failed or the dialog was not opened.
    if (m_tips && m_tips->GetSafeHwnd())
        m_tips->DestroyWindow();
}

CEffectModeData* CEffectComparePage::Record() const
{
    return SheetRecord<CEffectModeData, CEffectModeSheet>();
}

void CEffectComparePage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1101, m_symbolButtons[0]);
    // Slot 0 is the main symbol's button and slots 1 to 6 are the compared ones, hence the shift
    // by one.
    for (int i = 0; i < 6; ++i)
        DDX_Control(pDX, 1103 + i, m_symbolButtons[i + 1]);
    for (int i = 0; i < 3; ++i)
        DDX_Control(pDX, 1109 + i, m_dateButtons[i]);
    DDX_Control(pDX, 1132, m_cycle);
    DDX_Control(pDX, 1275, m_freq);
    DDX_Control(pDX, 1276, m_range);
    DDX_Control(pDX, 1277, m_size);
    DDX_Control(pDX, 1278, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1280, m_lineWidth);
    DDX_SpinBox(pDX, 1132, m_cycle, 3, 180, 0, m_cycleTime);
    // Runs only while rotation is on, so this check cannot make UpdateData fail over a disabled
    // cycle box.
    if (m_rotate)
        DDV_MinMaxSpinBox(pDX, 1132, m_cycle, 3, 180, 0, m_cycleTime);
}

BOOL CEffectComparePage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // These controls serve as place holders: they are hidden here, and OnPaint passes the same ids
    // to DrawSeparators.
    for (int id : kSeparators)
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(SW_HIDE);
    for (CQVIconButton& b : m_symbolButtons) {
        b.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
        b.SetDisplayStyle(2, TRUE);
    }
    for (CQVIconButton& b : m_dateButtons) {
        b.SetBitmap(55, 16, 16, 0, RGB(192, 192, 192));
        b.SetDisplayStyle(2, TRUE);
    }
    m_cycle.EnsureArrows();
    m_tips = std::make_unique<CQVToolTip>();
    if (!m_tips->Create(this, 0)) {
        m_tips.reset();
        return FALSE;
    }
    m_tips->AddWindowTool(&m_symbolButtons[0], CStrUtil::LoadResourceString(kStrSymbolTip));
    m_lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    // The members have to be read from the record before InitControls, which fills the controls
    // from them; OnRestoreDefault keeps the same order.
    LoadSettings();
    InitControls();
    return TRUE;
}

void CEffectComparePage::OnPaint()
{
    CPaintDC dc(this);
    DrawSeparators(dc, kSeparators);
}

// ---- the page's copy ----

void CEffectComparePage::LoadSettings()
{
    CEffectModeData* record = Record();
    if (!record)
        return;
    const CStringArray& others = record->GetOthersID();
    // A record may hold fewer than six symbols; the remaining slots are blanked so that no earlier
    // symbol stays behind.
    for (int i = 0; i < 6; ++i)
        m_others[i] = i < others.GetSize() ? others[i] : CString();
    m_showId = record->GetShowSymbolID();
    m_rotate = record->GetRotate();
    m_lock = record->GetLockSymbol();
    m_cycleTime = record->GetCycleTime();
    m_fontSize = record->GetFontSize();
    m_face = record->GetTextFontFace();
    m_digitFaceText = record->GetDigitFontFace();
    m_lineWidthValue = record->GetLineWidth();
    m_grid = record->GetDrawGrid();
    m_freqType = record->GetFreqType();
    m_rangeType = record->GetRangeType();
    m_rangeMode = record->GetRangeMode();
    m_histDate = record->GetHistDate();
    m_startDate = record->GetStartDate();
    m_endDate = record->GetEndDate();
    m_title = record->GetDrawTitle();
    m_hidePrice = record->GetHidePrice();
    if (GetSafeHwnd())
        UpdateData(FALSE);
}

// Writes the members as they stand; dates, their order and duplicates are checked in OnApply.
void CEffectComparePage::SaveSettings()
{
    CEffectModeData* record = Record();
    if (!record)
        return;
    // Brings in the cycle time from its spin box. Switches, combos and symbols are kept current by
    // their own handlers.
    if (GetSafeHwnd())
        UpdateData(TRUE);
    record->SetSymbolID(m_symbol, TRUE, FALSE);
    CStringArray others;
    for (const CString& id : m_others)
        others.Add(id);
    record->SetOthersID(others);
    record->SetShowSymbolID(m_showId);
    record->SetRotate(m_rotate);
    record->SetLockSymbol(m_lock);
    // With rotation off the record keeps its former cycle time.
    if (m_rotate)
        record->SetCycleTime(m_cycleTime);
    record->SetFontSize(m_fontSize);
    record->SetTextFontFace(m_face);
    record->SetDigitFontFace(m_digitFaceText);
    record->SetLineWidth(m_lineWidthValue);
    record->SetDrawGrid(m_grid);
    record->SetFreqType(m_freqType);
    record->SetRangeType(m_rangeType);
    record->SetRangeMode(m_rangeMode);
    record->SetHistDate(m_histDate);
    record->SetStartDate(m_startDate);
    record->SetEndDate(m_endDate);
    // SetListID rewrites the object it is given, so m_listId itself may change here.
    record->SetListID(m_listId);
    record->SetDrawTitle(m_title);
    record->SetHidePrice(m_hidePrice);
}

BOOL CEffectComparePage::ApplyChanges()
{
    SaveSettings();
    return TRUE;
}

CString CEffectComparePage::DateText(const CTime& t)
{
    CString text;
    text.Format("%04d/%02d/%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return text;
}

// Turns a list id into the text shown for it. Kinds 1 and 6 look up a list name, kinds 2 and 7 a
// group name under 1 or 101; if the lookup fails or there is no manager, the raw name is shown.
// Other kinds show the id's text without its first two characters, or nothing if it is no longer
// than that.
CString CEffectComparePage::ListName(int kind, const CString& name)
{
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    CString text;
    switch (kind) {
    case 1:
    case 6:
        if (lists && lists->GetQVSymbolListName(name.GetString(), text, kind))
            return text;
        return name;
    case 2:
    case 7:
        if (lists && lists->GetGroupName(kind == 2 ? 1 : 101, name.GetString(), text, 1))
            return text;
        return name;
    default: {
        CListID id(kind, name.GetString());
        const CString whole = id.ToString();
        return whole.GetLength() > 2 ? whole.Mid(2) : CString();
    }
    }
}

void CEffectComparePage::ShowListName()
{
    if (CWnd* edit = GetDlgItem(1122))
        edit->SetWindowText(ListName(m_listId.GetType(), m_listId.GetID()));
}

void CEffectComparePage::ShowOthers()
{
    for (int i = 0; i < 6; ++i) {
        CWnd* edit = GetDlgItem(1123 + i);
        if (!edit)
            continue;
        // Cleared first, so a blank slot or a symbol without a display name shows as empty. The id
        // in m_others does not change.
        edit->SetWindowText("");
        CString display;
        if (!m_others[i].IsEmpty() && GetSymbolInfoName(m_others[i], display))
            edit->SetWindowText(display);
    }
}

void CEffectComparePage::InitControls()
{
    CEffectModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // 1. the main symbol (one of the watch list when the record has none)
    CString symbol;
    // The fallback symbol goes into the page's copy; the record takes it at SaveSettings.
    if (!record->GetSymbol(symbol) || symbol.IsEmpty()) {
        symbol.Empty();
        if (g_pStockMgr)
            g_pStockMgr->GetValidSymbolID(symbol, record->GetListID(1));
    }
    m_symbol = symbol;
    CString display;
    SetDlgItemText(1121, !symbol.IsEmpty() && GetSymbolInfoName(symbol, display) ? display : CString());
    // 2. compared symbols
    ShowOthers();
    // 3. lock, 4. rotation
    CheckDlgButton(1178, BST_UNCHECKED);
    CheckDlgButton(1179, BST_UNCHECKED);
    CheckDlgButton(m_lock ? 1178 : 1179, BST_CHECKED);
    EnableSpinBox(&m_cycle, m_rotate ? TRUE : FALSE);
    m_cycle.SetValue(m_cycleTime);
    // 5. watch list
    if (CListID* list = record->GetListID(1)) {
        // Copied by value, so choosing another list on the page leaves the record's list alone
        // until saving.
        m_listId.SetData(list->GetType(), list->GetID(), TRUE);
        ShowListName();
    }
    // 6. switches
    CheckDlgButton(1198, m_showId ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1199, m_rotate ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1200, m_grid ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(25002, m_title ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(25003, m_hidePrice ? BST_CHECKED : BST_UNCHECKED);
    // 7. frequency, 8. period (each item once however often this runs)
    m_freq.ResetContent();
    // The record stores the index, so the order of the texts matters: index 3 shows string 60005.
    // OnComboChanged stores the chosen index the same way.
    for (int i = 0; i < 6; ++i)
        m_freq.SetItemData(m_freq.AddString(CStrUtil::LoadResourceString(kFirstFreqText + static_cast<UINT>(i))),
                           static_cast<DWORD_PTR>(i));
    m_freq.SetCurSel(m_freqType);
    m_range.ResetContent();
    for (int i = 0; i < 10; ++i)
        m_range.SetItemData(m_range.AddString(CStrUtil::LoadResourceString(kFirstRangeText + static_cast<UINT>(i))),
                            static_cast<DWORD_PTR>(i));
    m_range.SetCurSel(m_rangeType);
    for (UINT id = 1180; id <= 1182; ++id)
        CheckDlgButton(static_cast<int>(id), BST_UNCHECKED);
    // Going through OnRangeMode also enables the fields of the mode. A mode outside 0 to 2 leaves
    // the three buttons unchecked and the enabled states as they were.
    if (m_rangeMode >= 0 && m_rangeMode <= 2)
        OnRangeMode(static_cast<UINT>(1180 + m_rangeMode));
    SetDlgItemText(1129, DateText(m_histDate));
    SetDlgItemText(1130, DateText(m_startDate));
    SetDlgItemText(1131, DateText(m_endDate));
    // 9. font size, 10. faces
    FillFontSizeCombo(&m_size);
    SelectFontSizeCombo(&m_size, m_fontSize);
    FillFaceCombo(m_textFace, CString());
    FillFaceCombo(m_digitFace, CString());
    SelectEffectFace(m_textFace, m_face, 36021);
    SelectEffectFace(m_digitFace, m_digitFaceText, 36022);
    // 11. line width
    m_lineWidth.FillWidths();
    // Width n sits at index n - 1: a stored 0 selects index 0 and a 9 selects index 4. The clamp
    // affects the display alone; m_lineWidthValue keeps the stored number until another width is
    // picked.
    m_lineWidth.SetCurSel(std::clamp(m_lineWidthValue, 1, 5) - 1);
    UpdateData(FALSE);
    Invalidate();
}

// ---- switches and choices kept in the page's copy ----

void CEffectComparePage::OnShowIdClicked() { m_showId = Checked(1198) ? 1 : 0; }

void CEffectComparePage::OnRotateClicked()
{
    m_rotate = Checked(1199) ? 1 : 0;
    EnableSpinBox(&m_cycle, m_rotate ? TRUE : FALSE);
}

void CEffectComparePage::OnGridClicked() { m_grid = Checked(1200) ? 1 : 0; }

// The two buttons are one choice, so the state of 1178 is enough to tell locked from unlocked.
void CEffectComparePage::OnLockClicked(UINT) { m_lock = Checked(1178) ? 1 : 0; }

void CEffectComparePage::OnTitleClicked() { m_title = Checked(25002) ? 1 : 0; }

void CEffectComparePage::OnHidePriceClicked() { m_hidePrice = Checked(25003) ? 1 : 0; }

// Apart from the font size, a combo with no selection leaves the former value in place, since
// CB_ERR is negative.
void CEffectComparePage::OnComboChanged(UINT id)
{
    CString text;
    switch (id) {
    case 1275:
        if (m_freq.GetCurSel() >= 0)
            m_freqType = m_freq.GetCurSel();
        break;
    case 1276:
        if (m_range.GetCurSel() >= 0)
            m_rangeType = m_range.GetCurSel();
        break;
    case 1277:
        m_fontSize = GetFontSizeComboSel(&m_size);
        break;
    case 1278:
        if (m_textFace.GetCurSel() >= 0)
            m_textFace.GetLBText(m_textFace.GetCurSel(), m_face);
        break;
    case 1279:
        if (m_digitFace.GetCurSel() >= 0)
            m_digitFace.GetLBText(m_digitFace.GetCurSel(), m_digitFaceText);
        break;
    default:
        // The message map sends ids 1275 to 1280 here, so this branch is 1280; the width is the
        // index plus one.
        if (m_lineWidth.GetCurSel() >= 0)
            m_lineWidthValue = m_lineWidth.GetCurSel() + 1;
        break;
    }
}

// Sets the radio buttons itself because InitControls and OnDateButton also call it without a
// click. Id 1181 gives mode 1 and enables edit 1129; mode 0 enables the period combo, and mode 2
// the edits 1130 and 1131.
void CEffectComparePage::OnRangeMode(UINT id)
{
    for (UINT other = 1180; other <= 1182; ++other)
        CheckDlgButton(static_cast<int>(other), other == id ? BST_CHECKED : BST_UNCHECKED);
    m_rangeMode = static_cast<int>(id - 1180);
    auto enable = [this](int control, BOOL on) {
        if (CWnd* w = GetDlgItem(control))
            w->EnableWindow(on);
    };
    enable(1276, m_rangeMode == 0);
    enable(1129, m_rangeMode == 1);
    enable(1130, m_rangeMode == 2);
    enable(1131, m_rangeMode == 2);
}

void CEffectComparePage::OnChooseList()
{
    if (!m_lists || !g_pStockMgr)
        return;
    int kind = m_listId.GetType();
    CString name = m_listId.GetID();
    // Works on local copies, so m_listId stays as it was when no list is chosen.
    if (!CQVSymbolListMgr::DoSelectUI(m_lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 0, false))
        return;
    FillListIDByKind(&m_listId, kind, name);
    ShowListName();
}

// ---- symbols ----

CString CEffectComparePage::ResolveSymbolEdit(UINT id, BOOL leaving)
{
    CWnd* edit = GetDlgItem(static_cast<int>(id));
    if (!edit)
        return CString();
    CString text;
    edit->GetWindowText(text);
    if (leaving && text.IsEmpty())
        return CString();
    // Holds the flag for the life of a scope and clears it on every way out, early returns
    // included. While it is set, the focus handlers and date buttons return at once; otherwise a
    // focus change during the search would start another one.
    struct Resolving {
        BOOL& flag;
        explicit Resolving(BOOL& f) : flag(f) { flag = TRUE; }
        ~Resolving() { flag = FALSE; }
    };
    CString symbol;
    {
        Resolving busy(m_resolving);
        if (!ResolveSymbolInput(m_hWnd, text, symbol)) {
            edit->SetWindowText("");
            // Still inside the scope, so the lost-focus notice that this may cause is ignored.
            edit->SetFocus();
            return CString();
        }
    }
    CString display;
    if (!GetSymbolInfoName(symbol, display))
        return CString();
    // Leaving an edit ends here, so tabbing past a symbol already shown opens no second search. A
    // button press ends here too if the text was not yet the display name.
    if (leaving || display.CompareNoCase(text) != 0) {
        edit->SetWindowText(display);
        return symbol;
    }
    // The button pressed on a symbol already shown: the search offers another.
    CString chosen;
    {
        Resolving busy(m_resolving);
        if (!ResolveSymbolInput(m_hWnd, CString(), chosen))
            return CString();
    }
    if (!GetSymbolInfoName(chosen, display))
        return CString();
    edit->SetWindowText(display);
    return chosen;
}

void CEffectComparePage::OnMainSymbolButton() { m_symbol = ResolveSymbolEdit(1121, FALSE); }

// Button 1105, for example, fills slot 2 and works on edit 1125.
void CEffectComparePage::OnOtherSymbolButton(UINT id) { m_others[id - 1103] = ResolveSymbolEdit(id + 20, FALSE); }

// Takes the focused window as the place the user is heading for. Without this test, going to
// Cancel with half-typed text in an edit would start a symbol search.
BOOL CEffectComparePage::IsLeavingToCancel() const
{
    CWnd* focus = CWnd::GetFocus();
    CWnd* sheet = GetParentSheet();
    return focus && sheet && focus->GetSafeHwnd() == ::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL);
}

void CEffectComparePage::OnMainSymbolLeft()
{
    if (m_resolving || IsLeavingToCancel())
        return;
    const CString symbol = ResolveSymbolEdit(1121, TRUE);
    // A blank or unresolved entry keeps the former main symbol. The compared symbols differ:
    // emptying an edit clears its slot.
    if (!symbol.IsEmpty())
        m_symbol = symbol;
}

void CEffectComparePage::OnOtherSymbolLeft(UINT id)
{
    if (m_resolving || IsLeavingToCancel())
        return;
    m_others[id - 1123] = ResolveSymbolEdit(id, TRUE);
}

BOOL CEffectComparePage::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x')) {
        if (CWnd* button = GetDlgItem(1101); button && button->IsWindowEnabled()) {
            ResolveSymbolEdit(1121, FALSE);
            return TRUE;
        }
    }
    // Enter in a symbol edit resolves the text and is consumed, so it does not reach the sheet's
    // default button. This changes the edit alone; m_symbol and m_others follow when the focus
    // leaves it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        const int id = focus ? focus->GetDlgCtrlID() : 0;
        if (id == 1121 || (id >= 1123 && id <= 1128)) {
            CString text;
            focus->GetWindowText(text);
            if (text.IsEmpty()) {
                ResolveSymbolEdit(static_cast<UINT>(id), FALSE);
            } else {
                CString symbol, display;
                m_resolving = TRUE;
                const BOOL ok = ResolveSymbolInput(m_hWnd, text, symbol) && GetSymbolInfoName(symbol, display);
                m_resolving = FALSE;
                if (ok) {
                    focus->SetWindowText(display);
                } else {
                    focus->SetWindowText("");
                    focus->SetFocus();
                }
            }
            return TRUE;
        }
    }
    return CModePropertyPage::PreTranslateMessage(pMsg);
}

// ---- dates and the period ----

BOOL CEffectComparePage::ParseDateEdit(UINT id, CTime& time, BOOL& outOfRange)
{
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    text.Remove(' ');
    text.Remove('@');
    const int first = text.Find('/'), last = text.ReverseFind('/');
    if (text.GetLength() < 8 || text.GetLength() > 10 || first < 0 || first == last)
        return FALSE;
    const int year = LeadingNumber(text.Left(first));
    const int month = LeadingNumber(text.Mid(first + 1, last - first - 1));
    const int day = LeadingNumber(text.Mid(last + 1));
    outOfRange = FALSE;
    if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31) {
        outOfRange = TRUE;
        return FALSE;
    }
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    // A value of -1 lets mktime decide whether summer time applies; a fixed 0 could move midnight
    // by an hour.
    parts.tm_isdst = -1;
    const std::time_t when = std::mktime(&parts);
    if (when == static_cast<std::time_t>(-1)) {
        outOfRange = TRUE;
        return FALSE;
    }
    time = CTime(when);
    // mktime carries over a day the month lacks, so 2023/02/30 becomes 2023/03/02; the edit is
    // rewritten to show the date in use.
    SetDlgItemText(static_cast<int>(id), DateText(time));
    return TRUE;
}

// Compares whole periods: both dates go back to a common point of their day, week or month, and
// the first must then be earlier. With a monthly frequency 5 and 28 March are refused as the same
// month, while 31 March and 1 April pass.
BOOL CEffectComparePage::IsRangeOrdered(int freq, const CTime& start, const CTime& end)
{
    auto midnight = [](const CTime& t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); };
    CTime a = midnight(start), b = midnight(end);
    switch (freq) {
    case 0:
    case 3:
        break;
    case 1:
    case 4:
        // GetDayOfWeek runs from 1 for Sunday to 7 for Saturday, so each date goes back to the
        // Saturday before its week. Wednesday 10 and Friday 12 January 2024 both give the 6th and
        // count as equal.
        a -= CTimeSpan(a.GetDayOfWeek(), 0, 0, 0);
        b -= CTimeSpan(b.GetDayOfWeek(), 0, 0, 0);
        a = midnight(a);
        b = midnight(b);
        break;
    case 2:
    case 5:
        a = CTime(a.GetYear(), a.GetMonth(), 1, 0, 0, 0);
        b = CTime(b.GetYear(), b.GetMonth(), 1, 0, 0, 0);
        break;
    // A frequency outside 0 to 5 is not held to any order.
    default:
        return TRUE;
    }
    return a < b;
}

BOOL CEffectComparePage::CheckRange(int freq, const CTime& start, const CTime& end)
{
    if (IsRangeOrdered(freq, start, end))
        return TRUE;
    // Uses the same grouping as IsRangeOrdered: 1 and 4 weekly, 2 and 5 monthly, the rest daily.
    const UINT unit = freq == 1 || freq == 4 ? 60052 : freq == 2 || freq == 5 ? 60053 : 60051;
    CString text;
    text.Format(CStrUtil::LoadResourceString(kStrBadRange), CStrUtil::LoadResourceString(unit).GetString());
    ShowMessageStr(this, text, 0);
    return FALSE;
}

void CEffectComparePage::OnDateButton(UINT id)
{
    if (m_resolving)
        return;
    // the picker's range mode is chosen as by a click on its radio button
    OnRangeMode(id == 1109 ? 1181 : 1182);
    const UINT edit = id + 20;
    // Refers to the member behind the button, which is assigned at the end; a cancelled or refused
    // pick leaves it unchanged.
    CTime& stored = id == 1109 ? m_histDate : id == 1110 ? m_startDate : m_endDate;
    CTime date;
    BOOL outOfRange = FALSE;
    // A readable date in the edit is where the picker starts; other text falls back to the stored
    // date without a message.
    if (!ParseDateEdit(edit, date, outOfRange))
        date = stored;
    if (!qvSelectDate(date, this))
        return;
    // The single date is measured against now, and start and end against each other, so neither
    // end can be moved past the other.
    const BOOL ok = id == 1109   ? CheckRange(m_freqType, date, CTime::GetCurrentTime())
                    : id == 1110 ? CheckRange(m_freqType, date, m_endDate)
                                 : CheckRange(m_freqType, m_startDate, date);
    if (!ok)
        return;
    stored = date;
    SetDlgItemText(static_cast<int>(edit), DateText(date));
}

// Blanks repeats without closing the gaps, so the other symbols keep their slots: main A with B,
// A, B leaves B and two blanks. The main symbol wins over the slots, and among equal slots the
// first stays. The comparison is case-sensitive.
BOOL CEffectComparePage::RemoveDuplicateSymbols()
{
    BOOL removed = FALSE;
    for (int i = 0; i < 6; ++i) {
        if (m_others[i].IsEmpty())
            continue;
        if (m_others[i] == m_symbol) {
            m_others[i].Empty();
            removed = TRUE;
            continue;
        }
        for (int j = i + 1; j < 6; ++j)
            if (m_others[j] == m_others[i]) {
                m_others[j].Empty();
                removed = TRUE;
            }
    }
    return removed;
}

// Checks the controls, the dates of the chosen range mode and then duplicates; the first failure
// returns FALSE before OnOK. Dates of a mode not chosen are not parsed, so text left in those
// edits cannot block the page.
BOOL CEffectComparePage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    auto parse = [this](UINT id, CTime& into) {
        BOOL outOfRange = FALSE;
        if (ParseDateEdit(id, into, outOfRange))
            return TRUE;
        ShowMessageId(this, outOfRange ? kStrDateOutOfRange : kStrNotADate, 0);
        if (CWnd* edit = GetDlgItem(static_cast<int>(id)))
            edit->SetFocus();
        return FALSE;
    };
    if (m_rangeMode == 1) {
        if (!parse(1129, m_histDate))
            return FALSE;
        if (!CheckRange(m_freqType, m_histDate, CTime::GetCurrentTime())) {
            // Offers the picker for the refused date but still returns FALSE, so the user applies
            // again with the new choice.
            OnDateButton(1109);
            return FALSE;
        }
    } else if (m_rangeMode == 2) {
        if (!parse(1130, m_startDate) || !parse(1131, m_endDate))
            return FALSE;
        if (!CheckRange(m_freqType, m_startDate, m_endDate))
            return FALSE;
    }
    // The repeats are already blanked at this point. Returning FALSE lets the user see what is
    // left before applying again.
    if (RemoveDuplicateSymbols()) {
        ShowMessageId(this, kStrDuplicates, 0);
        ShowOthers();
        return FALSE;
    }
    OnOK();
    return TRUE;
}

// ---- sheet ----

CEffectModeSheet::CEffectModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) { AddPage(&m_page); }

CEffectModeSheet::~CEffectModeSheet() = default;

void CEffectModeSheet::OnRestoreDefault()
{
    auto* defaults = dynamic_cast<CEffectModeData*>(AskRestoreDefaults(kMode));
    // A null result or a record of another type fails the cast, and the current settings stay.
    if (!defaults)
        return;
    m_record.Assign(*defaults);
    m_record = *defaults;
    // Normalize may replace the list and symbol, so it has to run before the page reads the record
    // again.
    m_record.Normalize();
    // A page not yet opened has no controls to fill; it reads the record in its own OnInitDialog.
    if (m_page.IsInitialized()) {
        m_page.LoadSettings();
        m_page.InitControls();
    }
}

BOOL CEffectModeSheet::OnSaveAsDefault()
{
    // With no defaults record of this type the method returns FALSE and writes nothing; otherwise
    // the result is that of the file write.
    auto* defaults = dynamic_cast<CEffectModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    *defaults = m_record;
    // Only a record stored with its font is written to the defaults file.
    defaults->SetFontStored(TRUE);
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
