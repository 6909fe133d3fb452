// The quick-trade settings sheet and its three pages.
#include "trade/quick/qtsettingdlg.h"

#include "trade/quick/qtmodedata.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvtrade/tradecolor.h"
#include "win32/afxwin.h"
#include "zirevu/textutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// Runs a three-page property sheet that edits one QTModeData record, which each page fetches from
// the sheet through SheetSettings. Every page copies the record into its controls and fields when
// its dialog is initialised, follows clicks in OnCommand and writes back from SaveSettings, which
// both OnApply and OnOK call. Some actions reach the record sooner: the hot key box on page 2 and
// the defaults buttons of pages 2 and 3. Pages 1 and 2 are tied together because spread orders and
// hot keys exclude each other, so page 2 puts page 1's spread choice aside while hot keys are on
// and brings it back afterwards. Page 3 keeps a model of colour items beside its list, and the two
// must stay in the same order.
IMPLEMENT_DYNAMIC(CQTModePP_1, CPropertyPage)
IMPLEMENT_DYNAMIC(CQTModePP_2, CPropertyPage)
IMPLEMENT_DYNAMIC(CQTModePP_3, CPropertyPage)
IMPLEMENT_DYNAMIC(CQTSettingDlg, CPropertySheet)

namespace {

CQVLog g_log("CQTSettingDlg");
constexpr int kLogChoice = 64;

// Resource ids of the texts. The ids with a range beside them are the first of a run, and callers
// add a zero-based row, column or item number, so the third hot key function is 59704 + 2 = 59706.
// The resource order must therefore match the row order.
enum : UINT {
    kStrNotNumber = 37460,
    kStrZero = 59590,
    kStrAbove = 63109,
    kStrConfirmOn = 63110,
    kStrKeyColumns = 59701,   // 59701-59703
    kStrKeyFunctions = 59704, // 59704-59712
    kStrKeyNames = 59720,     // 59720-59728
    kStrColorColumns = 59740, // 59740-59742
    kStrColorItems = 59743,   // 59743-59756
    kStrFontSizes = 59760,    // 59760-59763
    kStrHotKeysOn = 59764,
};

// Placeholder controls that mark where page 1 draws its divider lines. They are hidden once the
// page is loaded, but their rectangles still give OnPaint the positions.
constexpr int kSeparators[] = {1151, 1152, 1153, 1154};
constexpr unsigned kDefaultPresets[CQTModePP_1::kPresets] = {1, 2, 3, 5, 10, 15, 20, 50};
// The trade colour of each ladder colour item's default background.
constexpr int kDefaultBackIndex[CQTModePP_3::kItems] = {55, 55, 57, 59, 59, 63, 64, 65, 66, 50, 51, 51, 54, 51};
constexpr int kPaletteColours = 64;

// An id with no string resource gives an empty string, as the result of LoadString is not passed
// on.
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// Gives null when the page does not sit in a CQTSettingDlg or when the sheet has no record, so
// callers test the result before using it.
QTModeData* SheetSettings(const CPropertyPage* page) {
    auto* sheet = dynamic_cast<CQTSettingDlg*>(page->GetSheet());
    return sheet ? sheet->GetSettings() : nullptr;
}

// A preset edit's text: 1 and the value for a whole number (blanks around it
// allowed), 0 for anything else.
int ReadUnsigned(const CString& text, unsigned& out) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) return 0;
    // Testing for digits first matters because strtoul would accept a sign and turn "-1" into a
    // huge positive number. It also rejects inner blanks and trailing letters, such as "1 2" or
    // "12a".
    for (int i = 0; i < t.GetLength(); ++i)
        if (t[i] < '0' || t[i] > '9') return 0;
    // strtoul reports overflow only through errno and does not clear it on success, so an old
    // error left there would make a good number fail.
    errno = 0;
    const unsigned long v = std::strtoul(t, nullptr, 10);
    if (errno != 0 || v > 0xFFFFFFFFul) return 0;
    out = static_cast<unsigned>(v);
    return 1;
}

// The pages drive their edits and combo boxes by message: the dialog's
// children are plain windows to the page.
void LimitEdit(CWnd* page, int id, int chars) { ::SendDlgItemMessage(page->GetSafeHwnd(), id, EM_LIMITTEXT, chars, 0); }
void ComboReset(CWnd* page, int id) { ::SendDlgItemMessage(page->GetSafeHwnd(), id, CB_RESETCONTENT, 0, 0); }
void ComboAdd(CWnd* page, int id, const CString& text) {
    ::SendDlgItemMessage(page->GetSafeHwnd(), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
}
// An item number past the last entry leaves the combo box with nothing selected.
void ComboSelect(CWnd* page, int id, int item) { ::SendDlgItemMessage(page->GetSafeHwnd(), id, CB_SETCURSEL, item, 0); }
// Gives CB_ERR, which is -1, when nothing is selected.
int ComboSelection(CWnd* page, int id) { return static_cast<int>(::SendDlgItemMessage(page->GetSafeHwnd(), id, CB_GETCURSEL, 0, 0)); }
int ComboCount(CWnd* page, int id) { return static_cast<int>(::SendDlgItemMessage(page->GetSafeHwnd(), id, CB_GETCOUNT, 0, 0)); }
// An id the dialog does not contain is passed over silently.
void EnableItem(CWnd* page, int id, BOOL enable) {
    if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(enable);
}

} // namespace

// ---------------------------------------------------------------------------
// Page 1: volumes, clicks, confirmation, spread orders

BEGIN_MESSAGE_MAP(CQTModePP_1, CPropertyPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CQTModePP_1::CQTModePP_1() : CPropertyPage(kQTModePage1Template) {}

QTModeData* CQTModePP_1::Settings() const { return SheetSettings(this); }

BOOL CQTModePP_1::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    LoadPage();
    return TRUE;
}

// Fills the controls and the fields from the record. Setting a check box from code sends no
// BN_CLICKED, so OnCommand does not run here and the fields have to be set directly.
void CQTModePP_1::LoadPage() {
    QTModeData* s = Settings();
    if (!s) return;
    CUIntArray presets;
    s->GetPresets(presets);
    for (int i = 0; i < kPresets; ++i) {
        // A record with fewer presets than edits fills the rest with 0, and a 0 is shown as an
        // empty edit. ValidatePresets refuses an empty edit, so the user has to fill it in before
        // leaving the page.
        m_presets[i] = i < presets.GetSize() ? presets[i] : 0;
        CString t;
        if (m_presets[i]) t.Format("%u", m_presets[i]);
        SetDlgItemText(kFirstPresetId + i, t);
        // Three characters cap what can be typed at 999; the tighter check against kMaxPreset
        // comes in ValidatePresets.
        LimitEdit(this, kFirstPresetId + i, 3);
    }
    m_nRBtnDel = s->GetRBtnDel();
    m_nShowCom = s->GetShowCom();
    m_nDblClk = s->GetDblClk();
    CheckDlgButton(kRBtnDelId, m_nRBtnDel ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kConfirmId, m_nShowCom ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kDoubleClickId, m_nDblClk ? BST_CHECKED : BST_UNCHECKED);
    // The single and double click buttons are two views of one field, so they are set as
    // opposites.
    CheckDlgButton(kSingleClickId, m_nDblClk ? BST_UNCHECKED : BST_CHECKED);
    ComboReset(this, kSpreadPtId);
    ComboReset(this, kSpreadNumId);
    // Item n of either combo box stands for the value n + 1. The first box offers 1 to 3 and the
    // second 1 to 10, which is why the selections below subtract 1 and SaveSettings adds it back.
    for (int i = 1; i <= 10; ++i) {
        CString t;
        t.Format("%d", i);
        if (i <= 3) ComboAdd(this, kSpreadPtId, t);
        ComboAdd(this, kSpreadNumId, t);
    }
    m_nSpreadOrder = s->GetSpreadOrder();
    // Hot keys win over spread orders: while they are on, the spread box is shown unticked and is
    // disabled along with its combo boxes. With hot keys off and no spread order, the box itself
    // stays usable and only the combo boxes are disabled.
    const BOOL keys = s->GetKeyEnable() != 0;
    if (!keys && m_nSpreadOrder == 1) {
        // The tick must come first, because EnableSpreadControls reads it to decide whether the
        // combo boxes are enabled.
        CheckDlgButton(kSpreadId, BST_CHECKED);
        EnableSpreadControls(TRUE);
    } else {
        CheckDlgButton(kSpreadId, BST_UNCHECKED);
        EnableItem(this, kSpreadNumId, FALSE);
        EnableItem(this, kSpreadPtId, FALSE);
        EnableItem(this, kSpreadId, !keys);
    }
    // Clamping keeps a stored value outside the list from leaving the box without a selection: 0
    // becomes 1 and selects item 0, 12 becomes 10 and selects item 9.
    ComboSelect(this, kSpreadNumId, std::clamp(s->GetSpreadNum(), 1, 10) - 1);
    ComboSelect(this, kSpreadPtId, std::clamp(s->GetSpreadPt(), 1, 3) - 1);
    for (int id : kSeparators)
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
}

// Called by page 2 as well, possibly before this page has a window, in which case there is nothing
// to enable and LoadPage sets the state later. The combo boxes follow the tick, so a caller that
// changes the tick must do so before this call.
void CQTModePP_1::EnableSpreadControls(BOOL enable) {
    if (!GetSafeHwnd()) return;
    EnableItem(this, kSpreadId, enable);
    const BOOL combos = enable && IsDlgButtonChecked(kSpreadId) == BST_CHECKED;
    EnableItem(this, kSpreadPtId, combos);
    EnableItem(this, kSpreadNumId, combos);
}

// Lets page 2 change the choice from outside. Any nonzero value is stored as 1, and the field is
// set even when the page has no window yet.
void CQTModePP_1::SetSpreadOrderField(int value) {
    m_nSpreadOrder = value ? 1 : 0;
    if (GetSafeHwnd()) CheckDlgButton(kSpreadId, m_nSpreadOrder ? BST_CHECKED : BST_UNCHECKED);
}

void CQTModePP_1::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    for (int id : kSeparators) {
        CWnd* w = GetDlgItem(id);
        if (!w) continue;
        CRect rc;
        w->GetWindowRect(&rc);
        // GetWindowRect answers in screen coordinates, while the paint DC works in those of the
        // page.
        ScreenToClient(&rc);
        // The line runs from the placeholder's left edge to 7 pixels short of the page's right
        // edge, at the placeholder's middle. A placeholder with top 40 and height 8 gives a strip
        // from 44 to 46.
        CRect line(rc.left, rc.top + rc.Height() / 2, client.right - 7, rc.top + rc.Height() / 2 + 2);
        dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP);
    }
}

// Checks the edits in order and stops at the first bad one, showing the message for it and
// selecting its whole text so that typing replaces it. Returns 1 only when every edit passed;
// after a 0 the array is filled just up to the bad entry and must not be used.
int CQTModePP_1::ValidatePresets(unsigned values[kPresets]) {
    for (int i = 0; i < kPresets; ++i) {
        CString t;
        GetDlgItemText(kFirstPresetId + i, t);
        unsigned v = 0;
        UINT message = 0;
        // An empty edit or "12a" counts as not a number, "0" has its own message, and a value
        // above kMaxPreset gets the third. The order matters because v is meaningful only once the
        // text has been read.
        if (!ReadUnsigned(t, v)) message = kStrNotNumber;
        else if (v == 0) message = kStrZero;
        else if (v > kMaxPreset) message = kStrAbove;
        if (message) {
            ShowMessageStr(this, Text(message), MB_OK);
            if (CWnd* e = GetDlgItem(kFirstPresetId + i)) e->SetFocus();
            ::SendDlgItemMessage(GetSafeHwnd(), kFirstPresetId + i, EM_SETSEL, 0, -1);
            return 0;
        }
        values[i] = v;
    }
    return 1;
}

// Without a record the page loaded nothing and stores nothing: its empty
// edits are not checked, so the sheet can be left and closed.
BOOL CQTModePP_1::OnKillActive() {
    // Returning FALSE from here keeps the user on the page, so a bad preset has to be corrected
    // before another page can be opened.
    if (!Settings()) return TRUE;
    unsigned values[kPresets];
    return ValidatePresets(values) ? TRUE : FALSE;
}

// Returns 0 only when a preset is refused, and then nothing has been written, since validation
// comes before the first setter. No record counts as success.
int CQTModePP_1::SaveSettings() {
    QTModeData* s = Settings();
    if (!s) return 1;
    unsigned values[kPresets];
    if (!ValidatePresets(values)) return 0;
    CUIntArray presets;
    for (unsigned v : values) presets.Add(v);
    s->SetPresets(presets);
    s->SetRBtnDel(m_nRBtnDel);
    s->SetShowCom(m_nShowCom);
    s->SetDblClk(m_nDblClk);
    s->SetSpreadOrder(m_nSpreadOrder);
    // The combo boxes have no click handler and no field, so their state is read here, with item 0
    // standing for the value 1.
    s->SetSpreadPt(ComboSelection(this, kSpreadPtId) + 1);
    s->SetSpreadNum(ComboSelection(this, kSpreadNumId) + 1);
    return 1;
}

// FALSE tells the property sheet that the page refused the changes, which keeps the sheet open.
BOOL CQTModePP_1::OnApply() { return SaveSettings() ? TRUE : FALSE; }

void CQTModePP_1::OnOK() { SaveSettings(); }

// Runs after the box has already changed its own state. Ticking it takes effect only if the user
// agrees to the message; any other answer removes the tick again. Unticking needs no agreement.
// Just the field changes here, and the record follows in SaveSettings.
void CQTModePP_1::OnCheckWindowConfirmCheck() {
    if (IsDlgButtonChecked(kConfirmId) == BST_CHECKED) {
        g_log.Write(kLogChoice, "CQTModePP_1::OnCheckWindowConfirmCheck()--CheckBox, User Click \"v\"");
        if (ShowMessageStr(this, Text(kStrConfirmOn), MB_OKCANCEL) == IDOK) {
            m_nShowCom = 1;
            g_log.Write(kLogChoice,
                        "CQTModePP_1::OnCheckWindowConfirmCheck()--MessageBox, User Click \"OK\" ConfirmCheck Setting");
        } else {
            CheckDlgButton(kConfirmId, BST_UNCHECKED);
            m_nShowCom = 0;
            g_log.Write(kLogChoice,
                        "CQTModePP_1::OnCheckWindowConfirmCheck()--MessageBox, User Click \"Cancel\" ConfirmCheck Setting");
        }
    } else {
        g_log.Write(kLogChoice, "CQTModePP_1::OnCheckWindowConfirmCheck()--CheckBox, User Click \"x\"");
        m_nShowCom = 0;
    }
    g_log.Write(kLogChoice, "CQTModePP_1::OnCheckWindowConfirmCheck()--User %s the ConfirmCheck Setting",
                m_nShowCom == 1 ? "Check" : "UnCheck");
}

// Puts the defaults into the controls and fields only; the record keeps its old values until
// SaveSettings. The presets go into the edits alone, because saving reads them from there.
void CQTModePP_1::SetDefaultSetting() {
    CheckDlgButton(kSingleClickId, BST_UNCHECKED);
    CheckDlgButton(kDoubleClickId, BST_CHECKED);
    m_nDblClk = 1;
    CheckDlgButton(kConfirmId, BST_UNCHECKED);
    m_nShowCom = 0;
    g_log.Write(kLogChoice, "CQTModePP_1::SetDefaultSetting()--User %s the ConfirmCheck Setting", "UnCheck");
    CheckDlgButton(kSpreadId, BST_UNCHECKED);
    m_nSpreadOrder = 0;
    CheckDlgButton(kRBtnDelId, BST_UNCHECKED);
    m_nRBtnDel = 0;
    ComboSelect(this, kSpreadPtId, 0);
    ComboSelect(this, kSpreadNumId, 0);
    // Read after the box was unticked above, so both combo boxes end up disabled.
    const BOOL combos = IsDlgButtonChecked(kSpreadId) == BST_CHECKED;
    EnableItem(this, kSpreadPtId, combos);
    EnableItem(this, kSpreadNumId, combos);
    for (int i = 0; i < kPresets; ++i) {
        CString t;
        t.Format("%u", kDefaultPresets[i]);
        SetDlgItemText(kFirstPresetId + i, t);
        LimitEdit(this, kFirstPresetId + i, 3);
    }
}

// Clicks handled here end with TRUE and go no further; everything else passes to the base class.
// The handlers keep the fields in step with the boxes, which SaveSettings relies on because it
// stores the fields without looking at the boxes again.
BOOL CQTModePP_1::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kSingleClickId: m_nDblClk = 0; return TRUE;
        case kDoubleClickId: m_nDblClk = 1; return TRUE;
        case kRBtnDelId: m_nRBtnDel = IsDlgButtonChecked(kRBtnDelId) == BST_CHECKED ? 1 : 0; return TRUE;
        case kConfirmId: OnCheckWindowConfirmCheck(); return TRUE;
        case kSpreadId: {
            m_nSpreadOrder = IsDlgButtonChecked(kSpreadId) == BST_CHECKED ? 1 : 0;
            EnableItem(this, kSpreadPtId, m_nSpreadOrder);
            EnableItem(this, kSpreadNumId, m_nSpreadOrder);
            return TRUE;
        }
        case kDefaultsId: SetDefaultSetting(); return TRUE;
        default: break;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Page 2: hot keys

BEGIN_MESSAGE_MAP(CQTModePP_2, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CQTModePP_2::CQTModePP_2() : CPropertyPage(kQTModePage2Template) {}

QTModeData* CQTModePP_2::Settings() const { return SheetSettings(this); }

BOOL CQTModePP_2::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The list must be attached to its dialog control before anything below uses it. LoadPage and
    // SaveSettings test its handle for the same reason.
    m_list.SubclassDlgItem(kListId, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES |
                            LVS_EX_GRIDLINES);
    for (int c = 0; c < 3; ++c) m_list.InsertColumn(c, Text(kStrKeyColumns + c), LVCFMT_CENTER, 40);
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    // Column 0 is made as wide as three full-width characters in the list's own font, which is why
    // that font is selected into the DC before measuring.
    const int first = dc.GetTextExtent(CString("國國國")).cx;
    dc.SelectObject(old);
    CRect client;
    m_list.GetClientRect(&client);
    // The other two columns share what is left, three fifths and two fifths. Taking the last one
    // by subtraction loses no pixel to rounding: 101 splits into 60 and 41. A list narrower than
    // column 0 gives them 0 rather than a negative width.
    const int rest = std::max(0, client.Width() - first);
    m_list.SetColumnWidth(0, first);
    m_list.SetColumnWidth(1, rest * 3 / 5);
    m_list.SetColumnWidth(2, rest - rest * 3 / 5);
    for (int i = 0; i < kRows; ++i) {
        m_list.InsertItem(i, "");
        m_list.SetItemText(i, 1, Text(kStrKeyFunctions + i));
        m_list.SetItemText(i, 2, Text(kStrKeyNames + i));
    }
    // A window can be subclassed by m_header only once, hence the test of its handle.
    if (CHeaderCtrl* h = m_list.GetHeaderCtrl(); h && !m_header.GetSafeHwnd()) m_header.SubclassWindow(h->GetSafeHwnd());
    for (int c = 0; c < 3; ++c) m_header.FreezeColumn(c);
    if (CWnd* w = GetDlgItem(1151)) w->ShowWindow(SW_HIDE);
    LoadPage(0);
    return TRUE;
}

// With a nonzero argument the values come from a temporary record filled by LoadLegacyRegistry,
// and the sheet's own record is not changed. The rows must already be in the list, as their count
// limits which ticks are set.
void CQTModePP_2::LoadPage(int defaults) {
    QTModeData fresh;
    const QTModeData* s = Settings();
    if (defaults) {
        fresh.LoadLegacyRegistry();
        s = &fresh;
    }
    if (!s || !m_list.GetSafeHwnd()) return;
    m_nKeyEnable = s->GetKeyEnable();
    CheckDlgButton(kEnableId, m_nKeyEnable ? BST_CHECKED : BST_UNCHECKED);
    // The record names only the ticked rows, so all ticks are cleared first. Stored keys 0 and 3
    // then tick the first and fourth rows, and an index past the last row is skipped.
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, FALSE);
    CUIntArray keys;
    s->GetKeyCheck(keys);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        if (static_cast<int>(keys[i]) < m_list.GetItemCount()) m_list.SetCheck(static_cast<int>(keys[i]), TRUE);
    // Kept so that switching hot keys off can restore a spread order even if they were already on
    // when the sheet opened.
    m_nRememberedSpread = s->GetStoredSpreadOrder();
}

// Ticking the box asks the user first. After a yes, page 1's spread order is remembered and then
// cleared both in the record and on page 1: a 1 there is kept in m_nRememberedSpread, and
// unticking later writes the 1 back. After a no, the tick is removed and the spread order is left
// alone.
void CQTModePP_2::OnEnableCheck() {
    QTModeData* s = Settings();
    auto* sheet = dynamic_cast<CQTSettingDlg*>(GetSheet());
    if (IsDlgButtonChecked(kEnableId) == BST_CHECKED) {
        if (ShowMessageStr(this, Text(kStrHotKeysOn), MB_YESNO) == IDYES) {
            m_nKeyEnable = 1;
            // The value to bring back is the one page 1 shows (the user may
            // have changed it there), else the record's.
            if (s) m_nRememberedSpread = s->GetSpreadOrder();
            // Page 1's field is trusted only once that page has a window, since it is loaded from
            // the record at that point. This must run before SetSpreadOrderField(0) below, or the
            // remembered value would be 0.
            if (sheet && sheet->Page1().GetSafeHwnd()) m_nRememberedSpread = sheet->Page1().GetSpreadOrder();
            if (s) {
                s->SetSpreadOrder(0);
                s->SetKeyEnable(1);
            }
            if (sheet) {
                sheet->Page1().SetSpreadOrderField(0);
                sheet->Page1().EnableSpreadControls(FALSE);
            }
        } else {
            CheckDlgButton(kEnableId, BST_UNCHECKED);
            m_nKeyEnable = 0;
            if (s) s->SetKeyEnable(0);
        }
        return;
    }
    UncheckedPath();
}

// Switches hot keys off, for a click on the box and for the defaults button alike.
void CQTModePP_2::UncheckedPath() {
    QTModeData* s = Settings();
    auto* sheet = dynamic_cast<CQTSettingDlg*>(GetSheet());
    // With hot keys already off (the defaults button) page 1's spread order
    // was never put aside: the customer's choice there stands.
    const BOOL wasOn = m_nKeyEnable != 0;
    // Cleared only after wasOn has taken the old value.
    m_nKeyEnable = 0;
    if (s) {
        s->SetKeyEnable(0);
        s->SetSpreadOrder(m_nRememberedSpread);
    }
    if (sheet) {
        if (wasOn) sheet->Page1().SetSpreadOrderField(m_nRememberedSpread);
        // Comes after the spread box has its tick back, because the combo boxes are enabled
        // according to that tick.
        sheet->Page1().EnableSpreadControls(TRUE);
    }
}

// Stores the numbers of the ticked rows, so ticks on the first and fourth rows give 0 and 3.
// Without a record or an attached list it leaves everything as it was.
void CQTModePP_2::SaveSettings() {
    QTModeData* s = Settings();
    if (!s || !m_list.GetSafeHwnd()) return;
    m_nKeyEnable = IsDlgButtonChecked(kEnableId) == BST_CHECKED ? 1 : 0;
    s->SetKeyEnable(m_nKeyEnable);
    CUIntArray keys;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i)) keys.Add(static_cast<UINT>(i));
    s->SetKeyCheck(keys);
}

BOOL CQTModePP_2::OnApply() {
    SaveSettings();
    return TRUE;
}

void CQTModePP_2::OnOK() { SaveSettings(); }

void CQTModePP_2::OnSize(UINT nType, int cx, int cy) {
    CPropertyPage::OnSize(nType, cx, cy);
    Invalidate();
}

// Hot keys go off in the record at once through UncheckedPath, whereas the ticks set on every row
// reach it only in SaveSettings.
void CQTModePP_2::SetDefaultSetting() {
    CheckDlgButton(kEnableId, BST_UNCHECKED);
    UncheckedPath();
    for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetCheck(i, TRUE);
}

BOOL CQTModePP_2::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED && id == kEnableId) {
        OnEnableCheck();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kDefaultsId) {
        SetDefaultSetting();
        return TRUE;
    }
    // Enter inside the page (the list has the focus): the page's choices
    // go into the working copy; the sheet stays open.
    if (id == IDOK && (code == BN_CLICKED || code == 0)) {
        OnOK();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Page 3: font size and colours

BOOL CQTColorList::GetEditInfo(int row, int column, int* count, const COLORREF** palette, COLORREF* defaultColor) {
    if (column < 1 || column > 2 || row < 0) return FALSE;
    if (count) *count = static_cast<int>(m_palette.size());
    // The pointer leads into m_palette itself, so it holds only as long as that vector is neither
    // resized nor destroyed.
    if (palette) *palette = m_palette.empty() ? nullptr : m_palette.data();
    // Columns 1 and 2 use default lists 0 and 1. A row past the end of its list falls back to
    // white for column 1 and black for column 2.
    const auto& defaults = m_defaults[column - 1];
    if (defaultColor)
        *defaultColor = static_cast<size_t>(row) < defaults.size() ? defaults[static_cast<size_t>(row)]
                        : column == 1                               ? RGB(255, 255, 255)
                                                                    : RGB(0, 0, 0);
    return TRUE;
}

// Rule values are written as plain decimal numbers, and other values take the base class's colour
// format. ParseValue depends on this text to recognise them again.
CString CQTColorList::FormatValue(int value) {
    if (IsRuleValue(value)) {
        CString t;
        t.Format("%d", value);
        return t;
    }
    return CColorCellListCtrl::FormatValue(value);
}

// Reverses FormatValue. The three values -3 to -1 are compared as text first, because their short
// form would otherwise be caught by the length test. Any other text under six characters counts as
// -1, and the rest goes to the base class.
int CQTColorList::ParseValue(const CString& text) {
    for (int v = -3; v <= -1; ++v)
        if (text == FormatValue(v)) return v;
    if (text.GetLength() < 6) return -1;
    return CColorCellListCtrl::ParseValue(text);
}

// The cell's text is the source of the value, so whatever writes a colour cell must use a form
// that ParseValue reads.
BOOL CQTColorList::GetCellValue(int row, int column, int* value) {
    if (!IsColorColumn(column) || row < 0 || row >= GetItemCount()) return FALSE;
    const int v = ParseValue(GetItemText(row, column));
    if (value) *value = v;
    return TRUE;
}

BEGIN_MESSAGE_MAP(CQTModePP_3, CPropertyPage)
END_MESSAGE_MAP()

CQTModePP_3::CQTModePP_3() : CPropertyPage(kQTModePage3Template) {}

QTModeData* CQTModePP_3::Settings() const { return SheetSettings(this); }

// An item number outside the table gives white.
COLORREF CQTModePP_3::DefaultBack(int i) {
    return i >= 0 && i < kItems ? GetColor(kDefaultBackIndex[i]) : RGB(255, 255, 255);
}

BOOL CQTModePP_3::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(kListId, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int c = 0; c < 3; ++c) m_list.InsertColumn(c, Text(kStrColorColumns + c), LVCFMT_CENTER, 60);
    m_list.MarkColorColumn(1);
    m_list.MarkColorColumn(2);
    // White is filled in first, so the palette has its full size and defined entries even if no
    // colour set is found for the window.
    m_list.m_palette.assign(kPaletteColours, RGB(255, 255, 255));
    if (CColorSet* scheme = GetColorSetOfWnd(this)) scheme->LoadPalette(kPaletteColours, m_list.m_palette.data(), 0);
    m_list.m_defaults[0].clear();
    m_list.m_defaults[1].clear();
    for (int i = 0; i < kItems; ++i) {
        m_list.m_defaults[0].push_back(DefaultBack(i));
        m_list.m_defaults[1].push_back(RGB(0, 0, 0));
    }
    // The sizes must be in the box before LoadPage, which checks the record's font size against
    // the number of entries. Selecting item 1 is the fallback when that size is out of range.
    for (int i = 0; i < 4; ++i) ComboAdd(this, kFontSizeId, Text(kStrFontSizes + i));
    ComboSelect(this, kFontSizeId, 1);
    if (CHeaderCtrl* h = m_list.GetHeaderCtrl(); h && !m_header.GetSafeHwnd()) m_header.SubclassWindow(h->GetSafeHwnd());
    for (int c = 0; c < 3; ++c) m_header.FreezeColumn(c);
    if (CWnd* w = GetDlgItem(1151)) w->ShowWindow(SW_HIDE);
    LoadPage(0);
    return TRUE;
}

// Rebuilds the model from the record, or from a temporary one filled by LoadLegacyRegistry when
// the argument is nonzero, and then redraws the list from it. Without a source record it returns
// with the list as it was.
void CQTModePP_3::LoadPage(int defaults) {
    QTModeData fresh;
    const QTModeData* s = Settings();
    if (defaults) {
        fresh.LoadLegacyRegistry();
        s = &fresh;
    }
    if (!s) return;
    if (s->GetFontSize() >= 0 && s->GetFontSize() < ComboCount(this, kFontSizeId)) {
        ComboSelect(this, kFontSizeId, s->GetFontSize());
        m_nFontSize = s->GetFontSize();
    }
    m_items.clear();
    m_byIndex.clear();
    for (int i = 0; i < kItems; ++i) {
        ColorItem item;
        item.label = Text(kStrColorItems + i);
        item.index = i;
        COLORREF v = 0;
        // Part 0 is the background and part 1 the text colour. Where the record has no colour for
        // a part, the background takes the item's default and the text black.
        item.back = s->GetItemColour(v, i, 0) ? v : DefaultBack(i);
        item.text = s->GetItemColour(v, i, 1) ? v : RGB(0, 0, 0);
        m_items.push_back(item);
        m_byIndex[i] = static_cast<size_t>(i);
    }
    FillList();
}

// Rows are added in item order, so a row number equals its item index. OnColorChosen looks items
// up by row and needs this to hold.
void CQTModePP_3::FillList() {
    if (!m_list.GetSafeHwnd()) return;
    m_list.DeleteAllItems();
    for (int i = 0; i < kItems; ++i) {
        const auto it = m_byIndex.find(i);
        if (it == m_byIndex.end()) continue;
        const ColorItem& item = m_items[it->second];
        const int row = m_list.InsertItem(m_list.GetItemCount(), item.label);
        m_list.SetCellValue(row, 1, static_cast<int>(item.back));
        m_list.SetCellValue(row, 2, static_cast<int>(item.text));
    }
    m_list.RemeasureRows();
    LayoutColumns();
    m_list.Invalidate();
}

void CQTModePP_3::LayoutColumns() {
    CRect client;
    m_list.GetClientRect(&client);
    int width = client.Width();
    CRect first;
    const int count = m_list.GetItemCount();
    // Leaves room for a vertical scroll bar that is needed but not yet present. With 14 rows of 20
    // pixels starting at 24, the rows end at 304, so a client height of 300 reserves the bar's
    // width.
    if (count > 0 && m_list.GetItemRect(0, &first, LVIR_BOUNDS) &&
        count * first.Height() + first.top >= client.Height() && !(m_list.GetStyle() & WS_VSCROLL))
        width -= ::GetSystemMetrics(SM_CXVSCROLL);
    CClientDC dc(&m_list);
    CFont* old = dc.SelectObject(m_list.GetFont());
    const int label = dc.GetTextExtent(CString("國國國國國國國%")).cx;
    dc.SelectObject(old);
    // The colour columns are equal and at most 150 wide, and the label column takes the rest. With
    // a label of 120, a width of 400 gives 140 each and 120 for the label, while 600 gives 150
    // each and 300. A width below the label's leaves the colour columns at 0.
    const int c = std::min(std::max(0, width - label) / 2, 150);
    m_list.SetColumnWidth(1, c);
    m_list.SetColumnWidth(2, c);
    m_list.SetColumnWidth(0, width - 2 * c);
}

// Copies the colour just picked from the list cell into the model, which is what SaveSettings
// stores. Column 1 is the background and column 2 the text; a cell outside these or without an
// item is ignored.
void CQTModePP_3::OnColorChosen() {
    int row = -1, column = -1, value = 0;
    if (!m_list.GetCurrentCell(&row, &column) || row < 0 || row >= kItems || column < 1 || column > 2) return;
    if (!m_list.GetCellValue(row, column, &value)) return;
    const auto it = m_byIndex.find(row);
    if (it == m_byIndex.end()) return;
    ColorItem& item = m_items[it->second];
    (column == 1 ? item.back : item.text) = static_cast<COLORREF>(value);
}

void CQTModePP_3::SaveSettings() {
    QTModeData* s = Settings();
    // An empty model means the page never loaded, and storing it would replace the record's
    // colours with nothing usable.
    if (!s || m_items.empty()) return;
    s->SetFontSize(m_nFontSize);
    // Each item adds three numbers in a fixed order: background, text, index. SetDefaultSetting
    // builds its text in the same order, so the two must change together.
    CUIntArray2 colours;
    for (int i = 0; i < kItems; ++i) {
        const ColorItem& item = m_items[m_byIndex[i]];
        colours.Add(static_cast<UINT>(item.back));
        colours.Add(static_cast<UINT>(item.text));
        colours.Add(static_cast<UINT>(item.index));
    }
    s->SetColourText(colours.ToString());
}

BOOL CQTModePP_3::OnApply() {
    SaveSettings();
    return TRUE;
}

void CQTModePP_3::OnOK() { SaveSettings(); }

// Called when the sheet is cancelled. It sets the model and the cells to -1 and does not write to
// the record.
void CQTModePP_3::OnReset() {
    for (ColorItem& item : m_items) item.back = item.text = static_cast<COLORREF>(-1);
    if (m_list.GetSafeHwnd())
        for (int row = 0; row < m_list.GetItemCount(); ++row) {
            m_list.SetItemText(row, 1, "-1");
            m_list.SetItemText(row, 2, "-1");
        }
}

// Unlike page 1's defaults, these go straight into the record. They must be stored before
// LoadPage(0), which reads them back to rebuild the model and the list. Without a record only the
// font size changes.
void CQTModePP_3::SetDefaultSetting() {
    m_nFontSize = 1;
    ComboSelect(this, kFontSizeId, 1);
    if (QTModeData* s = Settings()) {
        CUIntArray2 colours;
        for (int i = 0; i < kItems; ++i) {
            colours.Add(static_cast<UINT>(DefaultBack(i)));
            colours.Add(0);
            colours.Add(static_cast<UINT>(i));
        }
        s->SetColourText(colours.ToString());
        s->SetFontSize(1);
    }
    LoadPage(0);
}

BOOL CQTModePP_3::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kListId && code == CColorCellListCtrl::kNotifyChosen) {
        OnColorChosen();
        return TRUE;
    }
    // This notification comes from a choice made by the user, not from ComboSelect, so LoadPage
    // and SetDefaultSetting set m_nFontSize themselves. With nothing selected, the -1 becomes 0.
    if (id == kFontSizeId && code == CBN_SELENDOK) {
        m_nFontSize = std::max(0, ComboSelection(this, kFontSizeId));
        m_list.ResetCurrentCell();
        return TRUE;
    }
    if (id == kDefaultsId && code == BN_CLICKED) {
        SetDefaultSetting();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------
// The sheet

CQTSettingDlg::CQTSettingDlg(LPCSTR caption, CWnd* pParent) : CPropertySheet(caption, pParent) {
    // The flag removes the Apply button and has to be set before the sheet's window is created.
    // OnApply still runs on each created page when the user presses OK.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The pages are members of the sheet, so they live as long as it does and are not deleted
    // separately. This order also sets the order of the tabs.
    AddPage(&m_page1);
    AddPage(&m_page2);
    AddPage(&m_page3);
}

CQTSettingDlg::~CQTSettingDlg() = default;
