// The K-line chart settings sheet, its page helpers, the frequency copy
// dialog and the general and main-chart pages.
#include "panes/kchart/kchartmodesheet.h"

#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "common/paint/fontmgr.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "win32/wnddc.h"
#include "kchartfreq.h"

#include <vector>

namespace {

// Edits one K-line chart record through a property sheet whose pages reach it with Record().
// InitControls copies the record into the controls; most click and selection handlers write their
// value back at once, while spin boxes and font faces wait for ApplyChanges. Typed symbols are
// resolved on Enter, on focus loss and when the page is left, with m_busy keeping the focus
// handler out of a check already running. The sheet adds some or all of its five pages and notes
// them in m_present, which the keyboard shortcuts need to find a page's position.
constexpr int kMode = 10;
constexpr char kInstance[] = "A6E715F1-89A3-44e6-939F-A30771894DA9";
constexpr UINT kSearchTip = 43610;
constexpr UINT kIconBitmap = 55;
constexpr COLORREF kMask = RGB(192, 192, 192);
// Limits of the rotation time, shared by the data exchange, its range check and the spin box set
// up in InitControls, so change them here only.
constexpr int kMinCycle = 3;
constexpr int kMaxCycle = 180;

} // namespace

// ---- frequency copy dialog ----

BEGIN_MESSAGE_MAP(CFreqCopyDlg, CDialog)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CFreqCopyDlg::CFreqCopyDlg(CWnd*, int listPos, unsigned char* flags)
    : CDialog(kTemplate), m_listPos(listPos), m_flags(flags)
{
}

// Builds one check box per frequency in iterator order, so box k, control 1198 + k and flags[k]
// all stand for the same frequency. The loop stops at kCount even if the iterator has more.
void CFreqCopyDlg::CreateBoxes()
{
    int k = 0;
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End() && k < kCount; ++it, ++k) {
        const int code = *it;
        // Box 0 takes the place of box 1: the offered ones stand in two
        // columns of eleven and ten.
        const int at = k == 0 ? 0 : k - 1;
        // Fills the first column downwards, then the second. Box 12 has at = 11, so column 1 and
        // row 0, which puts its left edge at 140 and its top at 15.
        const CRect r(30 + (at / 11) * 110, 15 + (at % 11) * 30, 30 + (at / 11) * 110 + 110, 15 + (at % 11) * 30 + 20);
        m_boxes[static_cast<size_t>(k)].Create(kchartfreq::MenuText(code).GetString(),
                                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_LEFT | BS_AUTOCHECKBOX, r,
                                               this, static_cast<UINT>(1198 + k));
        // Disabling only stops the user from changing the box. OnInitDialog still checks it and
        // OnOK reads just the check state, so its flag comes back as 1.
        if (kchart::IsTickFreq(code))
            m_boxes[static_cast<size_t>(k)].EnableWindow(FALSE);
    }
}

int CFreqCopyDlg::OnCreate(LPCREATESTRUCT)
{
    CreateBoxes();
    // Any result other than -1 lets window creation go on.
    return 1;
}

BOOL CFreqCopyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The boxes were made with the window; they take the dialog's font.
    const HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // Boxes beyond the number of frequencies have no window and are skipped here and in OnOK.
    for (CButton& box : m_boxes)
        if (box.GetSafeHwnd()) {
            if (font)
                box.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            box.SetCheck(BST_CHECKED);
        }
    // The combo lacks the first frequency, so list position p belongs to box p + 1: position 4
    // locks box 5. With no selection, -1 gives box 0, which is hidden below anyway.
    const int own = m_listPos + 1;
    if (own >= 0 && own < kCount && m_boxes[static_cast<size_t>(own)].GetSafeHwnd())
        m_boxes[static_cast<size_t>(own)].EnableWindow(FALSE);
    // Box 0 is the frequency that FillFreqCombo drops from its list. It is unchecked as well as
    // hidden, because OnOK would otherwise report it as chosen.
    if (m_boxes[0].GetSafeHwnd()) {
        m_boxes[0].SetCheck(BST_UNCHECKED);
        m_boxes[0].ShowWindow(SW_HIDE);
    }
    return TRUE;
}

// Writes kCount bytes of 0 or 1 into the caller's array, which must outlive the dialog. A box
// without a window gives 0, and a null array is skipped. Cancel does not come through here, so the
// array then keeps what the caller put in it.
void CFreqCopyDlg::OnOK()
{
    if (m_flags)
        for (int k = 0; k < kCount; ++k)
            m_flags[k] = m_boxes[static_cast<size_t>(k)].GetSafeHwnd() &&
                                 m_boxes[static_cast<size_t>(k)].GetCheck() == BST_CHECKED
                             ? 1
                             : 0;
    CDialog::OnOK();
}

// ---- page helpers ----

CKChartModeData* CKChartModePage::Record() const
{
    // The result can be null; callers test it before use.
    return SheetRecord<CKChartModeData, CKChartModeSheet>();
}

void CKChartModePage::Show(UINT id, BOOL on)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

void CKChartModePage::Enable(UINT id, BOOL on)
{
    if (CWnd* item = GetDlgItem(static_cast<int>(id)))
        item->EnableWindow(on ? TRUE : FALSE);
}

// Call this from a WM_PAINT handler only: CPaintDC validates the update region, and without that
// Windows would keep sending paint messages.
void CKChartModePage::PaintSeparators(std::initializer_list<int> ids)
{
    CPaintDC dc(this);
    const std::vector<int> items(ids);
    DrawSeparators(dc, items);
}

// Each item carries its frequency code as item data, so SelectFreq and SelectedFreq work by code
// and not by position. The positions still matter to CFreqCopyDlg, which counts on exactly one
// entry missing at the front.
void CKChartModePage::FillFreqCombo(CComboBox& combo, int freq)
{
    combo.ResetContent();
    for (CFreqIterator it = CFreqIterator::Begin(); it != CFreqIterator::End(); ++it) {
        const int at = combo.AddString(kchartfreq::MenuText(*it).GetString());
        combo.SetItemData(at, static_cast<DWORD_PTR>(*it));
    }
    // Removed only after the loop, so the first frequency is left out whatever its code.
    // SelectFreq must then map code 1 to one that is still listed.
    combo.DeleteString(0);
    SelectFreq(combo, freq);
}

void CKChartModePage::SelectFreq(CComboBox& combo, int freq)
{
    // Code 1 has no item of its own, so a record holding it shows as frequency 2. The record
    // itself is not changed here.
    if (freq == 1)
        freq = 2;
    // Cleared first, so a code that is not in the list leaves nothing selected instead of the
    // previous choice.
    combo.SetCurSel(-1);
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == freq) {
            combo.SetCurSel(i);
            return;
        }
}

// Gives 0 when nothing is selected, which is no valid frequency code; OnFreqChanged ignores it.
int CKChartModePage::SelectedFreq(CComboBox& combo)
{
    const int at = combo.GetCurSel();
    return at < 0 ? 0 : static_cast<int>(combo.GetItemData(at));
}

BOOL CKChartModePage::AskCopyTargets(CComboBox& combo, unsigned char flags[CFreqCopyDlg::kCount])
{
    // Cleared before the dialog opens, so a cancelled dialog leaves no targets marked.
    for (int k = 0; k < CFreqCopyDlg::kCount; ++k)
        flags[k] = 0;
    CFreqCopyDlg dlg(this, combo.GetCurSel(), flags);
    return qvDoModal(&dlg, 0, 1, 0) == IDOK;
}

// ---- general page ----

BEGIN_MESSAGE_MAP(CKChartGeneralPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_BN_CLICKED(1101, OnSearch)
    ON_BN_CLICKED(1102, OnChooseList)
    ON_BN_CLICKED(1178, OnLockClicked)
    ON_BN_CLICKED(1179, OnLockClicked)
    ON_BN_CLICKED(1199, OnRotateClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1198, 1198, OnSwitchClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1200, 1204, OnSwitchClicked)
    ON_CONTROL_RANGE(BN_CLICKED, 1212, 1212, OnSwitchClicked)
    ON_CONTROL(CBN_SELCHANGE, 1275, OnFreqChanged)
    ON_CONTROL(CBN_SELCHANGE, 1276, OnFontSizeChanged)
    ON_CONTROL(CBN_SELCHANGE, 1277, OnLineWidthChanged)
    ON_CONTROL(EN_KILLFOCUS, 1121, OnSymbolKillFocus)
END_MESSAGE_MAP()

CKChartGeneralPage::CKChartGeneralPage() : CKChartModePage(kTemplate) {}

// Destroys the tooltip's window before the member releases the object. The pointer is empty if the
// page was never shown or the tooltip could not be created.
CKChartGeneralPage::~CKChartGeneralPage()
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

// Runs in both directions: the first call attaches the controls, later calls with UpdateData(TRUE)
// read them. The controls must be attached before InitControls uses the members.
void CKChartGeneralPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1275, m_freq);
    DDX_Control(pDX, 1276, m_fontSize);
    DDX_Control(pDX, 1277, m_lineWidth);
    DDX_Control(pDX, 1278, m_textFace);
    DDX_Control(pDX, 1279, m_digitFace);
    DDX_Control(pDX, 1101, m_search);
    DDX_Control(pDX, 1123, m_rotateSpin);
    DDX_SpinBox(pDX, 1123, m_rotateSpin, kMinCycle, kMaxCycle, 0, m_rotateSeconds);
    CKChartModeData* record = Record();
    // The range is enforced only while rotation is on, so an out-of-range time in an unused field
    // cannot keep the user on the page.
    if (record && record->GetSymbolRotate())
        DDV_MinMaxSpinBox(pDX, 1123, m_rotateSpin, kMinCycle, kMaxCycle, 0, m_rotateSeconds);
}

BOOL CKChartGeneralPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    // These controls only mark where the separators go; OnPaint draws the lines for the same ids.
    for (int id : {1151, 1152, 1153, 1154})
        Show(static_cast<UINT>(id), FALSE);
    m_rotateSpin.EnsureArrows();
    m_tip = std::make_unique<CQVToolTip>();
    if (!m_tip->Create(this)) {
        m_tip.reset();
        return FALSE;
    }
    m_tip->AddWindowTool(&m_search, CStrUtil::LoadResourceString(kSearchTip).GetString());
    m_search.SetBitmap(kIconBitmap, 16, 16, 2, kMask);
    m_search.SetDisplayStyle(2, TRUE);
    InitControls();
    return TRUE;
}

void CKChartGeneralPage::OnPaint() { PaintSeparators({1151, 1152, 1153, 1154}); }

// Loads the whole page from the record, and does nothing without a record or a window. It stores
// nothing, so the fallback symbol chosen below is merely displayed.
void CKChartGeneralPage::InitControls()
{
    CKChartModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // Fonts: the known faces, the record's (or the default) selected.
    // A face the font list lacks selects the default face's item.
    ShowFaceChoice(m_textFace, record->GetTextFontFace(), 36021);
    ShowFaceChoice(m_digitFace, record->GetDigitFontFace(), 36022);
    // Symbol.
    m_busy = FALSE;
    CString symbol;
    // A record without a symbol gets one from the stock manager, based on the record's list. If
    // that yields nothing either, the edit keeps its text.
    if (!record->GetSymbol(symbol) || symbol.IsEmpty()) {
        if (g_pStockMgr)
            g_pStockMgr->GetValidSymbolID(symbol, record->GetListID(1));
    }
    CString display;
    if (!symbol.IsEmpty() && GetSymbolInfoName(symbol, display)) {
        // Remembers the last accepted text; OnKillActive puts it back if the user leaves the edit
        // empty.
        m_symbolText = display;
        SetDlgItemText(1121, display.GetString());
    }
    Check(1200, record->GetShowSymbolID());
    // Rotation and lock.
    m_rotateSeconds = record->GetSymbolCycleTime();
    m_rotateSpin.SetRange(kMinCycle, kMaxCycle);
    m_rotateSpin.SetDP(0);
    m_rotateSpin.SetValue(m_rotateSeconds);
    Check(1199, record->GetSymbolRotate());
    // Must follow the check of 1199, because it reads that box to decide on the spin box.
    EnableRotation();
    ShowListName();
    Check(1178, record->GetLockSymbol());
    // The two lock buttons are set as opposites from one flag; OnLockClicked reads back only 1178.
    Check(1179, !record->GetLockSymbol());
    FillFreqCombo(m_freq, record->GetFreq());
    FillFontSizeCombo(&m_fontSize);
    SelectFontSizeCombo(&m_fontSize, record->GetFontSize());
    Check(1198, record->GetShowGrid() != 0);
    Check(1204, record->GetShowTitle() == 1);
    m_lineWidth.FillWidths();
    // The list starts at width 1, so item index is width minus one: width 3 selects item 2.
    // OnLineWidthChanged adds the one back.
    m_lineWidth.SetCurSel(record->GetLineWidth() - 1);
    Check(1201, record->GetShowHighLowPrice());
    Check(1202, record->GetFixedShowInspectWnd());
    Check(1212, record->GetShowPan(0));
    Check(1203, record->GetShowDR());
}

// Locking the symbol rules out rotation, so it disables both controls. The spin box needs an
// unlocked symbol and a checked 1199 as well. The lock comes from the record and not from the
// buttons, so the record must be updated first.
void CKChartGeneralPage::EnableRotation()
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    const BOOL unlocked = !record->GetLockSymbol();
    Enable(1199, unlocked);
    m_rotateSpin.EnableWindow(unlocked && Checked(1199));
}

// Shows the name of the record's list in a disabled field. The list's type decides which lookup
// applies. For the types named in the switch, a failed lookup leaves the earlier text in place.
void CKChartGeneralPage::ShowListName()
{
    CKChartModeData* record = Record();
    Enable(1122, FALSE);
    if (!record)
        return;
    CListID* id = record->GetListID(1);
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!id || !lists)
        return;
    const int kind = id->GetType();
    const CString name = id->GetID();
    CString text;
    switch (kind) {
    case 1:
    case 6:
        if (lists->GetQVSymbolListName(name.GetString(), text, kind))
            SetDlgItemText(1122, text.GetString());
        return;
    case 2:
    case 3:
    case 7:
        // Group lookups use codes of their own: list type 2 becomes 1, 3 stays 3 and 7 becomes
        // 101.
        if (lists->GetGroupName(kind == 2 ? 1 : kind == 3 ? 3 : 101, name.GetString(), text, 1))
            SetDlgItemText(1122, text.GetString());
        return;
    default: break;
    }
    // Any other kind: the name of the user's default list, shown even when empty.
    int index = -1;
    QVSymbolListInfo info{};
    if (lists->GetDefaultListIdx(&index) && index >= 0) {
        if (lists->GetQVSymbolListInfo(index, &info, 1))
            lists->GetQVSymbolListName(info.id, text, 1);
        SetDlgItemText(1122, text.GetString());
    }
}

// Turns typed text into a symbol, rewrites the edit with its display name and stores it in the
// record. The name is looked up before anything is stored, so a symbol without one changes neither
// edit nor record. While m_busy is set, OnSymbolKillFocus returns at once, so a focus change
// during the lookup starts no second check.
BOOL CKChartGeneralPage::ValidateSymbolText(const CString& typed)
{
    CKChartModeData* record = Record();
    m_busy = TRUE;
    CString symbol;
    if (!record || !ResolveSymbolInput(m_hWnd, typed, symbol))
        return FALSE;
    CString display;
    if (!GetSymbolInfoName(symbol, display))
        return FALSE;
    m_symbolText = display;
    SetDlgItemText(1121, display.GetString());
    // The compare symbol is brought into line only when SetSymbol reports success.
    if (record->SetSymbol(symbol, FALSE, TRUE))
        record->EnsureCompareSymbol();
    m_busy = FALSE;
    return TRUE;
}

// Passes empty text instead of the edit's content, so the search does not depend on what was
// typed.
void CKChartGeneralPage::OnSearch() { ValidateSymbolText(CString()); }

void CKChartGeneralPage::OnChooseList()
{
    CKChartModeData* record = Record();
    CQVSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
    if (!record || !lists)
        return;
    CListID* current = record->GetListID(1);
    int kind = current ? current->GetType() : 0;
    CString name = current ? current->GetID() : CString();
    // The K-line chart steps through special lists too (option 3 offers them).
    if (!CQVSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), m_hWnd, kind, name, 3, FALSE))
        return;
    CListID chosen;
    FillListIDByKind(&chosen, kind, name);
    record->SetListID(chosen);
    ShowListName();
}

void CKChartGeneralPage::OnLockClicked()
{
    // Stored before EnableRotation, which reads the lock from the record.
    if (CKChartModeData* record = Record())
        record->SetLockSymbol(Checked(1178));
    EnableRotation();
}

void CKChartGeneralPage::OnRotateClicked()
{
    if (CKChartModeData* record = Record())
        record->SetSymbolRotate(Checked(1199));
    // No test of the lock is needed, since 1199 is disabled while the symbol is locked.
    m_rotateSpin.EnableWindow(Checked(1199));
}

// Shared by the check boxes that merely set one flag in the record. 1199 lies between their ids
// but has its own handler, because it also switches the spin box. A new id needs a case here and
// an entry in the message map.
void CKChartGeneralPage::OnSwitchClicked(UINT id)
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    const BOOL on = Checked(id);
    switch (id) {
    case 1198: record->SetShowGrid(on); break;
    case 1200: record->SetShowSymbolID(on); break;
    case 1201: record->SetShowHighLowPrice(on); break;
    case 1202: record->SetFixedShowInspectWnd(on ? 1 : 0); break;
    case 1203: record->SetShowDR(on ? 1 : 0); break;
    case 1204: record->SetShowTitle(on ? 1 : 0); break;
    case 1212: record->SetShowPan(0, on ? 1 : 0); break;
    default: break;
    }
}

void CKChartGeneralPage::OnFreqChanged()
{
    CKChartModeData* record = Record();
    const int freq = SelectedFreq(m_freq);
    if (!record || freq <= 0)
        return;
    record->SetFreq(freq);
    // Read again from the record in case the new frequency brings a different setting.
    Check(1203, record->GetShowDR());
}

void CKChartGeneralPage::OnFontSizeChanged()
{
    if (CKChartModeData* record = Record())
        record->SetFontSize(GetFontSizeComboSel(&m_fontSize));
}

void CKChartGeneralPage::OnLineWidthChanged()
{
    if (CKChartModeData* record = Record())
        record->SetLineWidth(m_lineWidth.GetCurSel() + 1);
}

void CKChartGeneralPage::OnSymbolKillFocus()
{
    CWnd* focus = CWnd::GetFocus();
    // A null focus means that it went to no window of this thread, such as when the user switches
    // programs; checking then could pull the focus back.
    if (!focus || m_busy)
        return;
    if (CWnd* sheet = GetParentSheet())
        if (focus->GetSafeHwnd() == ::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL))
            return;
    CString text;
    GetDlgItemText(1121, text);
    // Empty text is accepted for now; OnKillActive restores the last good one.
    if (text.IsEmpty())
        return;
    if (!ValidateSymbolText(text))
        if (CWnd* edit = GetDlgItem(1121))
            edit->SetFocus();
}

// Runs when the user switches pages or presses OK; returning FALSE keeps this page active. The
// text is checked again here because the focus handler does not cover every way of leaving the
// edit.
BOOL CKChartGeneralPage::OnKillActive()
{
    CString text;
    GetDlgItemText(1121, text);
    if (!text.IsEmpty()) {
        m_busy = TRUE;
        const BOOL ok = ValidateSymbolText(text);
        m_busy = FALSE;
        if (!ok) {
            if (CWnd* edit = GetDlgItem(1121))
                edit->SetFocus();
            return FALSE;
        }
    } else {
        SetDlgItemText(1121, m_symbolText.GetString());
    }
    // The base call runs UpdateData(TRUE) and so the range check in DoDataExchange, which can also
    // refuse to leave the page.
    return CPropertyPage::OnKillActive();
}

void CKChartGeneralPage::OnCancel()
{
    // Set before closing, so the edit losing focus during teardown does not start a symbol check.
    m_busy = TRUE;
    CPropertyPage::OnCancel();
}

// Handles Alt+X as the search button and Enter in the symbol edit as a check of its text.
// Returning TRUE consumes the key, so Enter there does not press the sheet's default button and
// close it.
BOOL CKChartGeneralPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == 'X' && m_search.GetSafeHwnd() && m_search.IsWindowEnabled()) {
        OnSearch();
        return TRUE;
    }
    CWnd* edit = GetDlgItem(1121);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && edit && msg->hwnd == edit->GetSafeHwnd()) {
        CString text;
        GetDlgItemText(1121, text);
        m_busy = TRUE;
        const BOOL ok = ValidateSymbolText(text);
        m_busy = FALSE;
        if (!ok)
            edit->SetFocus();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

// Stores only what the handlers have not already written: the rotation time and the two font
// faces. A failed validation returns FALSE before the record is touched.
BOOL CKChartGeneralPage::ApplyChanges()
{
    CKChartModeData* record = Record();
    if (!record || !UpdateData(TRUE))
        return FALSE;
    const int seconds = m_rotateSpin.GetValue();
    // With rotation off the time in the record stays as it was, matching the range check that is
    // skipped in that case.
    if (UpdateData(TRUE) && record->GetSymbolRotate())
        record->SetSymbolCycleTime(seconds);
    CString face;
    // With no face selected the index is -1 and the record keeps its face.
    if (m_textFace.GetCurSel() >= 0) {
        m_textFace.GetLBText(m_textFace.GetCurSel(), face);
        record->SetTextFontFace(face);
    }
    if (m_digitFace.GetCurSel() >= 0) {
        m_digitFace.GetLBText(m_digitFace.GetCurSel(), face);
        record->SetDigitFontFace(face);
    }
    return TRUE;
}

// ---- main-chart page ----

BEGIN_MESSAGE_MAP(CKChartMainChartPage, CModePropertyPage)
    ON_WM_PAINT()
    ON_CONTROL(CBN_SELCHANGE, 1277, OnBoxKindChanged)
    ON_BN_CLICKED(1181, OnTypeClicked)
    ON_BN_CLICKED(1183, OnTypeClicked)
    ON_BN_CLICKED(1185, OnTypeClicked)
    ON_BN_CLICKED(1186, OnTypeClicked)
    ON_BN_CLICKED(1187, OnTypeClicked)
    ON_BN_CLICKED(1188, OnTypeClicked)
    ON_BN_CLICKED(1189, OnTypeClicked)
    ON_BN_CLICKED(1182, OnScaleClicked)
    ON_BN_CLICKED(1184, OnScaleClicked)
    ON_BN_CLICKED(1101, OnSearch)
    ON_BN_CLICKED(1212, OnPanClicked)
    ON_BN_CLICKED(6687, OnTickSignalClicked)
    ON_CONTROL(EN_KILLFOCUS, 1125, OnCompareKillFocus)
END_MESSAGE_MAP()

CKChartMainChartPage::CKChartMainChartPage() : CKChartModePage(kTemplate)
{
    // Find gives a position, so a match at the very start is 0 and counts; only a negative result
    // means absent. The flag then decides whether 6687 and its separator appear.
    if (IAppServices* app = GetAppServices())
        m_tickSignal = app->GetUserFeatures(FALSE).Find("BRV02") >= 0 ? TRUE : FALSE;
}

CKChartMainChartPage::~CKChartMainChartPage()
{
    if (m_tip && m_tip->GetSafeHwnd())
        m_tip->DestroyWindow();
}

void CKChartMainChartPage::DoDataExchange(CDataExchange* pDX)
{
    CModePropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, 1124, m_boxSize);
    DDX_Control(pDX, 1123, m_reversal);
    DDX_Control(pDX, 1126, m_lineBreak);
    DDX_Control(pDX, 1277, m_boxKind);
    DDX_Control(pDX, 1101, m_search);
    // The box size keeps the range and decimals its kind gives it.
    int minimum = 0, maximum = 0, decimals = 0;
    // Taken from the control, since ShowBoxSize changes the limits with the box kind; fixed
    // numbers here would contradict it.
    m_boxSize.GetRange(minimum, maximum, decimals);
    DDX_SpinBox(pDX, 1124, m_boxSize, minimum, maximum, decimals, m_boxValue);
    DDX_SpinBox(pDX, 1123, m_reversal, 1, 10, 0, m_reversalValue);
    DDX_SpinBox(pDX, 1126, m_lineBreak, 1, 1000, 0, m_lineBreakValue);
    // Box size and reversal are checked only while type 1186 is selected, and the line count only
    // for 1189. Values of a chart type not in use cannot block the page.
    if (Checked(1186)) {
        DDV_MinMaxSpinBox(pDX, 1124, m_boxSize, minimum, maximum, decimals, m_boxValue);
        DDV_MinMaxSpinBox(pDX, 1123, m_reversal, 1, 10, 0, m_reversalValue);
    }
    if (Checked(1189))
        DDV_MinMaxSpinBox(pDX, 1126, m_lineBreak, 1, 1000, 0, m_lineBreakValue);
}

BOOL CKChartMainChartPage::OnInitDialog()
{
    CModePropertyPage::OnInitDialog();
    Show(1152, FALSE);
    Show(1157, FALSE);
    for (CQVSpinBox* spin : {&m_boxSize, &m_reversal, &m_lineBreak})
        spin->EnsureArrows();
    m_tip = std::make_unique<CQVToolTip>();
    if (!m_tip->Create(this)) {
        m_tip.reset();
        return FALSE;
    }
    m_tip->AddWindowTool(&m_search, CStrUtil::LoadResourceString(kSearchTip).GetString());
    m_search.SetBitmap(kIconBitmap, 16, 16, 2, kMask);
    m_search.SetDisplayStyle(2, TRUE);
    InitControls();
    return TRUE;
}

void CKChartMainChartPage::OnPaint()
{
    if (m_tickSignal)
        PaintSeparators({1152, 1157});
    else
        PaintSeparators({1152});
}

// Rebuilds the box controls from the record. The two strings are added in the order of the kind
// values, so the combo index is the kind. A kind other than 0 or 1 leaves the combo unselected and
// the size control as it was.
void CKChartMainChartPage::ShowBoxSize()
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    m_boxKind.ResetContent();
    m_boxKind.AddString(CStrUtil::LoadResourceString(44068).GetString());
    m_boxKind.AddString(CStrUtil::LoadResourceString(44069).GetString());
    int kind = -1;
    record->GetOXParam(0, kind);
    int value = 0;
    record->GetOXParam(1, value);
    if (kind == 0 || kind == 1) {
        Show(1151, kind == 1);
        m_boxKind.SetCurSel(kind);
        if (kind == 0) {
            // Values are whole numbers with implied decimals: with four, 327670000 reads as
            // 32767.0000, while the other kind's 10000 with two reads as 100.00.
            m_boxSize.SetRange(1, 327670000);
            m_boxSize.SetDP(4);
        } else {
            m_boxSize.SetRange(1, 10000);
            m_boxSize.SetDP(2);
        }
        m_boxSize.SetUseInnerMinMax(TRUE);
        m_boxSize.SetValue(value);
    }
    // Stands as the default if the record supplies no value.
    int reversal = 3;
    record->GetOXParam(2, reversal);
    m_reversal.SetRange(1, 10);
    m_reversal.SetDP(0);
    m_reversal.SetValue(reversal);
    // The exchange variables follow the controls, so a later transfer to the controls does not
    // bring back stale values.
    m_boxValue = m_boxSize.GetValue();
    m_reversalValue = m_reversal.GetValue();
}

void CKChartMainChartPage::InitControls()
{
    CKChartModeData* record = Record();
    if (!record || !GetSafeHwnd())
        return;
    // Indexed by chart type, so the order must agree with the pairs in OnTypeClicked. Type 3
    // checks 1186; type 0 and values outside 1 to 6 fall back to 1181.
    static constexpr UINT kRadios[7] = {1181, 1183, 1185, 1186, 1187, 1188, 1189};
    for (UINT id : kRadios)
        Check(id, FALSE);
    const int type = record->GetMainChartType(record->GetFreq());
    Check(type >= 1 && type <= 6 ? kRadios[type] : 1181, TRUE);
    ShowBoxSize();
    int lines = 3;
    record->GetTLBLines(lines);
    m_lineBreak.SetRange(1, 1000);
    m_lineBreak.SetDP(0);
    m_lineBreak.SetUseInnerMinMax(TRUE);
    m_lineBreak.SetValue(lines);
    m_lineBreakValue = m_lineBreak.GetValue();
    // Any scale other than 2 shows as 1182, and OnScaleClicked stores that choice as 1.
    Check(1182, record->GetCoord() != 2);
    Check(1184, record->GetCoord() == 2);
    m_busy = FALSE;
    CString compare;
    record->GetCompareSymbol(compare);
    // As on the general page, a missing symbol is replaced for display only and not written to the
    // record.
    if (compare.IsEmpty() && g_pStockMgr)
        g_pStockMgr->GetValidSymbolID(compare, record->GetListID(1));
    CString display;
    if (!compare.IsEmpty() && GetSymbolInfoName(compare, display)) {
        m_compareText = display;
        SetDlgItemText(1125, display.GetString());
    }
    Check(1212, record->GetShowPan(1));
    if (m_tickSignal) {
        Show(6687, TRUE);
        Check(6687, record->GetShowTickSignal());
    } else {
        Show(6687, FALSE);
        Check(6687, FALSE);
    }
}

void CKChartMainChartPage::OnTypeClicked()
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    static constexpr std::pair<UINT, int> kOrder[] = {{1181, 0}, {1183, 1}, {1185, 2}, {1186, 3},
                                                      {1187, 4}, {1189, 6}, {1188, 5}};
    // All the type buttons share this handler, which looks for the checked one instead of relying
    // on which was clicked. The ids are not in type order: 1188 is 5 and 1189 is 6.
    for (const auto& [id, type] : kOrder)
        if (Checked(id)) {
            record->SetMainChartType(type);
            return;
        }
}

void CKChartMainChartPage::OnBoxKindChanged()
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    // The kind is stored first because ShowBoxSize reads it back from the record. A box size typed
    // but not yet applied is replaced by the record's value. Selecting an item from code sends no
    // CBN_SELCHANGE, so this does not call itself.
    record->SetOXParam(0, m_boxKind.GetCurSel());
    ShowBoxSize();
}

void CKChartMainChartPage::OnScaleClicked()
{
    CKChartModeData* record = Record();
    if (!record)
        return;
    if (Checked(1182))
        record->SetCoord(1);
    else if (Checked(1184))
        record->SetCoord(2);
}

void CKChartMainChartPage::OnSearch() { ValidateCompareText(CString()); }

void CKChartMainChartPage::OnPanClicked()
{
    if (CKChartModeData* record = Record())
        record->SetShowPan(1, Checked(1212) ? 1 : 0);
}

void CKChartMainChartPage::OnTickSignalClicked()
{
    if (CKChartModeData* record = Record())
        record->SetShowTickSignal(Checked(6687) ? 1 : 0);
}

// Works like the general page's check but leaves m_busy alone; the focus, Enter and page-leaving
// paths set it around the call.
BOOL CKChartMainChartPage::ValidateCompareText(const CString& typed)
{
    CKChartModeData* record = Record();
    CString symbol;
    if (!record || !ResolveSymbolInput(m_hWnd, typed, symbol))
        return FALSE;
    CString display;
    if (!GetSymbolInfoName(symbol, display))
        return FALSE;
    m_compareText = display;
    SetDlgItemText(1125, display.GetString());
    record->SetCompareSymbol(symbol);
    return TRUE;
}

void CKChartMainChartPage::OnCompareKillFocus()
{
    CWnd* focus = CWnd::GetFocus();
    if (!focus || m_busy)
        return;
    if (CWnd* sheet = GetParentSheet())
        if (focus->GetSafeHwnd() == ::GetDlgItem(sheet->GetSafeHwnd(), IDCANCEL))
            return;
    CString text;
    GetDlgItemText(1125, text);
    if (text.IsEmpty())
        return;
    m_busy = TRUE;
    const BOOL ok = ValidateCompareText(text);
    m_busy = FALSE;
    if (!ok)
        if (CWnd* edit = GetDlgItem(1125))
            edit->SetFocus();
}

BOOL CKChartMainChartPage::OnKillActive()
{
    CString text;
    GetDlgItemText(1125, text);
    BOOL ok = TRUE;
    // An empty edit is normally fine, but chart type 1187 needs a compare symbol, so then even
    // empty text must go through the check.
    if (!text.IsEmpty() || Checked(1187)) {
        m_busy = TRUE;
        ok = ValidateCompareText(text);
        m_busy = FALSE;
    }
    if (!ok) {
        if (CWnd* edit = GetDlgItem(1125))
            edit->SetFocus();
        return FALSE;
    }
    return CPropertyPage::OnKillActive();
}

BOOL CKChartMainChartPage::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_SYSKEYDOWN && msg->wParam == 'X' && m_search.GetSafeHwnd() && m_search.IsWindowEnabled()) {
        OnSearch();
        return TRUE;
    }
    CWnd* edit = GetDlgItem(1125);
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && edit && msg->hwnd == edit->GetSafeHwnd()) {
        CString text;
        GetDlgItemText(1125, text);
        m_busy = TRUE;
        const BOOL ok = ValidateCompareText(text);
        m_busy = FALSE;
        if (!ok)
            edit->SetFocus();
        return TRUE;
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

BOOL CKChartMainChartPage::ApplyChanges()
{
    CKChartModeData* record = Record();
    if (!record)
        return FALSE;
    // Validation comes first, so on failure the record keeps its old values. Parameters are then
    // stored only for the selected chart type, the same condition under which DoDataExchange
    // checked them.
    const BOOL ok = UpdateData(TRUE);
    if (ok && Checked(1186)) {
        record->SetOXParam(1, m_boxSize.GetValue());
        record->SetOXParam(2, m_reversal.GetValue());
    }
    if (!ok)
        return FALSE;
    if (Checked(1189)) {
        m_lineBreakValue = m_lineBreak.GetValue();
        record->SetTLBLines(m_lineBreakValue);
    }
    return TRUE;
}

// ---- sheet ----

BEGIN_MESSAGE_MAP(CKChartModeSheet, CModePropertySheet)
    ON_CONTROL_RANGE(BN_CLICKED, 1115, 1119, OnPageAccelerator)
END_MESSAGE_MAP()

CKChartModeSheet::CKChartModeSheet(CWnd* pane, int pageSet) : CModePropertySheet(kInstance, pane, kMode)
{
    // Sets 2 and 3 leave out pages, and m_present must be cleared for each of them, or
    // OnPageAccelerator would count pages that were not added. Other values add all five.
    if (pageSet == 2) {
        m_present[0] = m_present[1] = 0;
        AddPage(&m_ma);
        AddPage(&m_overlay);
        AddPage(&m_indicator);
    } else if (pageSet == 3) {
        m_present[0] = m_present[1] = m_present[4] = 0;
        AddPage(&m_ma);
        AddPage(&m_overlay);
    } else {
        for (int k = 0; k < kPages; ++k)
            AddPage(PageAt(k));
    }
}

// Adds no pages; SelectPages has to do so before the sheet is shown.
CKChartModeSheet::CKChartModeSheet(CWnd* pane) : CModePropertySheet(kInstance, pane, kMode) {}

CKChartModeSheet::~CKChartModeSheet() = default;

// This numbering is shared by m_present, the shortcut letters in OnInitDialog and the ids from
// 1115 on, so a reordering must be made in all of them.
CModePropertyPage* CKChartModeSheet::PageAt(int k)
{
    switch (k) {
    case 0: return &m_general;
    case 1: return &m_main;
    case 2: return &m_ma;
    case 3: return &m_overlay;
    case 4: return &m_indicator;
    default: return nullptr;
    }
}

// Adds the pages that the record's display flags allow. The record must be filled beforehand, and
// a second call would add pages again. Group 0 offers the main-chart page, group 1 the studies and
// indicators, any other group every page whose flag is on.
void CKChartModeSheet::SelectPages(int group)
{
    m_present[0] = m_record.GetShowPan(0) ? 1 : 0;
    m_present[1] = m_record.GetShowPan(1) ? 1 : 0;
    // Entry 2 is the main chart's studies (moving averages and overlays, the
    // flag both pages edit), entry 3 the sub charts' indicators.
    m_present[2] = m_present[3] = m_record.GetShowPan(2) ? 1 : 0;
    m_present[4] = m_record.GetShowPan(3) ? 1 : 0;
    // Entries outside the group are cleared too, so m_present describes exactly the pages added.
    if (group == 0) {
        m_present[0] = m_present[2] = m_present[3] = m_present[4] = 0;
        if (m_present[1])
            AddPage(&m_main);
    } else if (group == 1) {
        m_present[0] = m_present[1] = 0;
        for (int k = 2; k < kPages; ++k)
            if (m_present[static_cast<size_t>(k)])
                AddPage(PageAt(k));
    } else {
        for (int k = 0; k < kPages; ++k)
            if (m_present[static_cast<size_t>(k)])
                AddPage(PageAt(k));
    }
}

BOOL CKChartModeSheet::OnInitDialog()
{
    CModePropertySheet::OnInitDialog();
    static constexpr const char* kKeys[kPages] = {"(&G)", "(&M)", "(&S)", "(&I)", "(&B)"};
    for (int k = 0; k < kPages; ++k)
        m_keys[static_cast<size_t>(k)].Create(kKeys[k], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                              static_cast<UINT>(1115 + k));
    return TRUE;
}

void CKChartModeSheet::OnPageAccelerator(UINT id)
{
    const int k = static_cast<int>(id) - 1115;
    if (k < 0 || k >= kPages || !m_present[static_cast<size_t>(k)])
        return;
    int count = 0;
    // The active page is set by position among the added pages, not by page number. With entries
    // 2, 3 and 4 present, id 1118 gives k = 3 and a count of 2, so position 1 is activated.
    for (int i = 0; i <= k; ++i)
        count += m_present[static_cast<size_t>(i)] ? 1 : 0;
    SetActivePage(count - 1);
}

void CKChartModeSheet::OnRestoreDefault() { RestoreDefaultsInto(m_record, kMode, 0); }

BOOL CKChartModeSheet::OnSaveAsDefault()
{
    // The result is null if there are no defaults to write to, and then nothing is saved.
    auto* defaults = dynamic_cast<CKChartModeData*>(ApplyAndAskSaveDefaults(kMode));
    if (!defaults)
        return FALSE;
    defaults->Assign(m_record);
    *defaults = m_record;
    // The sizes of the chart areas and the zoom step are the pane's own.
    const int freq = defaults->GetFreq();
    // Zeroes the area sizes in the defaults only, for the record's current frequency; m_record
    // keeps the pane's layout. This must come after the copy, which would otherwise overwrite the
    // zeros.
    defaults->SetMainY(freq, 0);
    for (int i = 0; i < CKChartModeData::kSubCount; ++i)
        defaults->SetSubY(freq, i, 0);
    defaults->SetStatusIdx(CKChartModeData::kDefaultStatusIdx);
    defaults->SetFontStored(TRUE);
    // The changes so far are in memory; the result tells whether writing them out succeeded.
    return GetQvcPathMgr().SaveDefaultPaneRecord();
}
