// The pen dialogs of drawn chart figures and their colour picker.
#include "chart/toolpendlg.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/mycolorpopup.h"
#include "win32/wnddc.h"

#include <vector>

// ---- CQvColorPicker ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CQvColorPicker, CXTColorPicker)

BEGIN_MESSAGE_MAP(CQvColorPicker, CXTColorPicker)
    ON_MESSAGE(XTWM_COLORPICKER_DROPDOWN, OnDropDownRequest)
    ON_MESSAGE(CPN_XT_SELENDOK, OnPopupChosen)
    ON_MESSAGE(CPN_XT_SELENDCANCEL, OnPopupCancelled)
END_MESSAGE_MAP()

CQvColorPicker::CQvColorPicker() = default;
CQvColorPicker::~CQvColorPicker() = default;

// Opens the popup on the scheme's palette, starting from the picker's current and default colours.
// The result comes back later as a message, handled by OnPopupChosen or OnPopupCancelled.
LRESULT CQvColorPicker::OnDropDownRequest(WPARAM, LPARAM) {
    if (!m_hWnd || !IsWindowEnabled()) return 0;
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!scheme) {
        // No scheme applies (a dialog without a main frame): the kit's palette.
        ShowPopupWindow();
        return 0;
    }
    // Zero-filled, so an entry that LoadPalette leaves unset shows as black rather than as a
    // random colour.
    std::vector<COLORREF> colours(kPopupColors, 0);
    scheme->LoadPalette(kPopupColors, colours.data(), 0);
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(1, 1);
    // The popup is placed in screen coordinates, so the client rectangle, already one pixel
    // smaller on each side, is converted last.
    ClientToScreen(&rc);
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    if (!popup->Create(rc, this, kPopupColors, colours.data(), GetColor(), GetDefaultColor())) {
        // After a failed Create the object still belongs to this method and has to be freed here.
        delete popup;
        return 0;
    }
    popup->SetFocus();
    return 0;
}

// The chosen colour travels in wParam.
LRESULT CQvColorPicker::OnPopupChosen(WPARAM wParam, LPARAM) {
    if (!IsWindowEnabled()) return 0;   // a disabled picker keeps its colour
    // Set before the parent is told: CToolColorDlg answers the notification by reading the picker
    // back at once, and in the other order it would store the previous colour.
    SetColor(static_cast<COLORREF>(wParam));
    // Control id in the low word and code in the high word is the form that the dialog's
    // ON_CONTROL entries match.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CPN_XT_SELENDOK), reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

// The picker's colour stays as it was; only the parent hears of the cancel.
LRESULT CQvColorPicker::OnPopupCancelled(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CPN_XT_SELENDCANCEL),
                            reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}

// ---- CToolLineDlg --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolLineDlg, CDialog)

BEGIN_MESSAGE_MAP(CToolLineDlg, CDialog)
    ON_CONTROL(CBN_SELCHANGE, CToolLineDlg::kStyleCombo, OnStyleChanged)
    ON_CONTROL(CBN_SELCHANGE, CToolLineDlg::kWidthCombo, OnWidthChanged)
END_MESSAGE_MAP()

CToolLineDlg::CToolLineDlg(CWnd* parent) : CDialog(IDD, parent) {}
CToolLineDlg::~CToolLineDlg() = default;

// Call it before the dialog opens, since OnInitDialog selects the combo items from these members.
// Null keeps the present values.
void CToolLineDlg::SetPen(const ToolPen* pen) {
    if (!pen) return;
    m_nStyle = pen->style;
    m_nWidth = pen->width;
}

// Reads the members, not the combos, so it also works once the dialog's window is gone. Only style
// and width are written; the colours in the pen stay untouched.
void CToolLineDlg::GetPen(ToolPen* out) const {
    if (!out) return;
    out->style = m_nStyle;
    out->width = m_nWidth;
}

void CToolLineDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Attaches the combo members to their windows; until this has run, calls on them have no
    // window to act on.
    DDX_Control(pDX, kStyleCombo, m_styleCombo);
    DDX_Control(pDX, kWidthCombo, m_widthCombo);
}

namespace {

// Items as tall as the text "1" in the combo's own font.
void SetTextItemHeight(CComboBox& combo) {
    CClientDC dc(&combo);
    CFont* font = combo.GetFont();
    // A fresh DC holds the system font, so without this the text would be measured in the wrong
    // font.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize size = dc.GetTextExtent("1", 1);
    // The combo's font must not stay selected in a DC that is about to be released.
    if (old) dc.SelectObject(old);
    // Index -1 addresses the combo's selection field rather than an item of its list.
    if (size.cy > 0) combo.SetItemHeight(-1, static_cast<UINT>(size.cy));
}

void FillDigits(CComboBox& combo, int first, int last) {
    // A combo that already has items is left alone, so nothing is added twice.
    if (combo.GetCount() > 0) return;
    for (int n = first; n <= last; ++n) {
        // One character per number, so the range must stay within 0 to 9.
        char text[4] = {static_cast<char>('0' + n), 0};
        combo.AddString(text);
    }
}

} // namespace

BOOL CToolLineDlg::OnInitDialog() {
    // Must come first: the base class runs DoDataExchange, which attaches the combos used below.
    CDialog::OnInitDialog();
    FillDigits(m_styleCombo, 0, 4);
    FillDigits(m_widthCombo, 1, 5);
    SetTextItemHeight(m_styleCombo);
    SetTextItemHeight(m_widthCombo);
    m_styleCombo.SetCurSel(m_nStyle);
    // Widths start at 1 and item indexes at 0, so width 3 selects item 2. A width outside 1 to 5,
    // say 7, selects nothing and stays in m_nWidth until the user picks another.
    m_widthCombo.SetCurSel(m_nWidth - 1);
    UpdateData(FALSE);
    return TRUE;
}

void CToolLineDlg::OnStyleChanged() {
    const int sel = m_styleCombo.GetCurSel();
    // Item index and style are the same number here; -1 means no selection and keeps the old
    // style.
    if (sel >= 0) m_nStyle = sel;
}

void CToolLineDlg::OnWidthChanged() {
    const int sel = m_widthCombo.GetCurSel();
    // Reverses the shift made in OnInitDialog: item 2 is width 3.
    if (sel >= 0) m_nWidth = sel + 1;
}

// ---- CToolColorDlg -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolColorDlg, CDialog)

BEGIN_MESSAGE_MAP(CToolColorDlg, CDialog)
    ON_CONTROL(CPN_XT_SELENDOK, CToolColorDlg::kLinePicker, OnLinePicked)
    ON_CONTROL(CPN_XT_SELENDOK, CToolColorDlg::kFillPicker, OnFillPicked)
END_MESSAGE_MAP()

CToolColorDlg::CToolColorDlg(CWnd* parent) : CDialog(IDD, parent) {}
CToolColorDlg::~CToolColorDlg() = default;

// Like CToolLineDlg::SetPen, meant for before the dialog opens; it takes only the two colours of
// the pen.
void CToolColorDlg::SetPenColours(const ToolPen* pen) {
    if (!pen) return;
    m_clrLine = pen->line;
    m_clrFill = pen->fill;
}

void CToolColorDlg::GetPenColours(ToolPen* out) const {
    if (!out) return;
    out->line = m_clrLine;
    out->fill = m_clrFill;
}

void CToolColorDlg::SetDefaultColours(COLORREF line, COLORREF fill) {
    m_clrDefLine = line;
    m_clrDefFill = fill;
}

void CToolColorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kLinePicker, m_linePicker);
    DDX_Control(pDX, kFillPicker, m_fillPicker);
    // Runs in both directions: UpdateData(FALSE) puts the member into the picker, UpdateData(TRUE)
    // fetches it back.
    DDX_XTColorPicker(pDX, kLinePicker, m_clrLine);
    // Without a fill the fill colour is shown but never read back.
    if (!pDX->m_bSaveAndValidate || m_bFillEnabled) DDX_XTColorPicker(pDX, kFillPicker, m_clrFill);
}

BOOL CToolColorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_linePicker.ModifyCPStyle(0, CPS_XT_SHOW3DSELECTION);
    m_fillPicker.ModifyCPStyle(0, CPS_XT_SHOW3DSELECTION);
    m_linePicker.SetDefaultColor(m_clrDefLine);
    m_linePicker.SetColor(m_clrLine);
    m_fillPicker.SetDefaultColor(m_clrDefFill);
    m_fillPicker.SetColor(m_clrFill);
    UpdateData(FALSE);
    if (!m_bFillEnabled) {
        if (CWnd* label = GetDlgItem(kFillLabel)) label->EnableWindow(FALSE);
        // A disabled picker neither opens its popup nor accepts a colour, so m_clrFill keeps what
        // SetPenColours gave and GetPenColours hands it back unchanged.
        m_fillPicker.EnableWindow(FALSE);
    }
    return TRUE;
}

// Reads back both pickers, not just the line's, through DoDataExchange.
void CToolColorDlg::OnLinePicked() { UpdateData(TRUE); }

void CToolColorDlg::OnFillPicked() { UpdateData(TRUE); }
