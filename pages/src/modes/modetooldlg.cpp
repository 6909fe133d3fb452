/*
 * Provides the base dialog for the tool strips of the pane modes, a table from mode number to
 * strip class, and the label and drop-down button the strips use. Creating a strip prepares its
 * brush, then data exchange attaches the child controls, and only after that does InitControls set
 * them up; sizing messages are ignored until the corner button exists. A strip reports to its
 * parent by sent messages, one for changed settings and one for the corner button. For printing it
 * draws itself into a memory context kept per strip class and copies the result out.
 */
#include "pages/modes/modetooldlg.h"

#include "pages/modes/modeclasstable.h"

#include "common/base/appwnd.h"
#include "common/frame/framepages.h"
#include "common/paint/colorset.h"
#include "common/paint/dccopy.h"
#include "pages/view/qvview.h"
#include "ridaravir/drawfunc.h"
#include "dizi/qvtwostatebtn.h"
#include "kit/xtpcommandbars.h"
#include "win32/dlg.h"
#include "win32/msgmap.h"
#include "win32/preview.h"

#include <map>

IMPLEMENT_DYNCREATE(CBaseModeToolDlg, CXTResizeDialog)
IMPLEMENT_DYNAMIC(CModeToolLabel, CStatic)
IMPLEMENT_DYNAMIC(CDropMenuButton, CXTButton)

BEGIN_MESSAGE_MAP(CBaseModeToolDlg, CXTResizeDialog)
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(CBaseModeToolDlg::kCornerButton, OnCornerButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CModeToolLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace {

// The strips' text colour on their background.
constexpr COLORREF kStripText = RGB(68, 162, 255);
constexpr int kCornerSize = 16;

} // namespace

namespace {

// The table is a function-local static, so it is ready on first use even when a registration runs
// during the program's static initialisation.
CRuntimeClass* (&StripClasses())[kPaneModeCount] {
    static CRuntimeClass* classes[kPaneModeCount] = {};
    return classes;
}

} // namespace

// Null stands both for a mode out of range and for a mode without a registered strip.
CRuntimeClass* GetModeToolClass(int mode) {
    if (mode < 0 || mode > kMaxPaneMode) return nullptr;
    return StripClasses()[mode];
}

// The first registration of a mode stays; a second one returns FALSE and changes nothing.
BOOL RegisterModeToolClass(int mode, CRuntimeClass* stripClass) {
    if (mode < 0 || mode > kMaxPaneMode || !stripClass || StripClasses()[mode]) return FALSE;
    StripClasses()[mode] = stripClass;
    return TRUE;
}

// ---- the strip base ----

CBaseModeToolDlg::CBaseModeToolDlg(CWnd* parent) : CXTResizeDialog(kTemplate, parent) {}
CBaseModeToolDlg::CBaseModeToolDlg(UINT templateId, CWnd* parent) : CXTResizeDialog(templateId, parent) {}
// Destroys the window while the brush and the corner button still exist. The derived part of the
// object is already gone here, so overrides in derived strips no longer run.
CBaseModeToolDlg::~CBaseModeToolDlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CBaseModeToolDlg::CreateFrom(UINT templateId, CWnd* parent) {
    // Made before the window, because colour requests can arrive as soon as the dialog paints.
    if (!m_backBrush.GetSafeHandle()) m_backBrush.CreateSolidBrush(m_backColor);
    return CDialog::Create(templateId, parent);
}

BOOL CBaseModeToolDlg::CreateDlg(CWnd* parent) { return CreateFrom(kTemplate, parent); }

// The base ignores its argument and only normalises its own data. Strips with a record of their
// own override this and copy from the object.
void CBaseModeToolDlg::SetModeData(CObject*) { m_modeData.Normalize(); }
CModeData* CBaseModeToolDlg::GetModeData() { return &m_modeData; }
void CBaseModeToolDlg::PrintToDC(CDC*, int) {}

int CBaseModeToolDlg::GetPrintFlag(CWnd* wnd) {
    // The print flag of the main frame's active view: set while it shows a
    // print preview (the preview's own view stands for the page view then).
    auto* pages = dynamic_cast<IFramePages*>(GetMainFrameOfWnd(wnd));
    CWnd* view = pages ? pages->GetActiveViewWnd() : nullptr;
    if (auto* preview = dynamic_cast<CPreviewView*>(view)) view = preview->m_pPrintView;
    auto* page = dynamic_cast<CqvView*>(view);
    return page && page->IsInPreview() ? 1 : 0;
}

void CBaseModeToolDlg::PrintStrip(CDC* dc) {
    // One memory context per strip class, made on first use and kept to the
    // end of the program.
    static std::map<const CRuntimeClass*, std::unique_ptr<CMemDC>> memories;
    if (!dc || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    const int printFlag = GetPrintFlag(this);
    // Strips of the same class share one context, so the drawing and the copy out of it have to
    // finish within this call.
    std::unique_ptr<CMemDC>& memory = memories[GetRuntimeClass()];
    if (!memory) memory = std::make_unique<CMemDC>();
    CDC* target = memory->GetDC(client.Size(), printFlag == 0);
    // Without a memory context the strip is drawn straight into the caller's DC, and the copy at
    // the end is skipped.
    CDC* into = target ? target : dc;
    // The dialog's own paint does not erase (no PRF_ERASEBKGND): its
    // background is the strip's brush colour.
    into->FillSolidRect(&client, m_backColor);
    SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(into->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    if (target) CopyDCRegion(dc, target, client.left, client.top, client.right, client.bottom, printFlag);
}

void CBaseModeToolDlg::OnLayout(int, int) {}

// Runs on every UpdateData. The button object is made only once, and DDX_Control attaches a
// control only if it has no window yet, so repeats do no harm. Derived strips call this first and
// then attach their own controls.
void CBaseModeToolDlg::DoDataExchange(CDataExchange* pDX) {
    if (!m_pCorner) m_pCorner = std::make_unique<CQVTwoStateBtn>();
    DDX_Control(pDX, kCornerButton, *m_pCorner);
    // The corner button takes the focus when clicked, like the strip's
    // other buttons.
    m_pCorner->SetSkipFocus(FALSE);
}

BOOL CBaseModeToolDlg::OnInitDialog() {
    // UpdateData runs the exchange that attaches the controls; InitControls relies on them, so a
    // failure ends the setup here.
    if (!UpdateData(FALSE)) return FALSE;
    InitControls();
    return TRUE;
}

void CBaseModeToolDlg::SetUpCornerBitmap() {
    if (!m_pCorner || !m_pCorner->GetSafeHwnd()) return;
    CColorSet* colours = GetColorSetOfWnd(this);
    m_pCorner->InitBitmap(kCornerBitmap, CSize(kCornerSize, kCornerSize), colours ? colours->GetStyle() : 0);
    m_pCorner->SetButtonStyle(2, TRUE);
}

void CBaseModeToolDlg::InitControls() { SetUpCornerBitmap(); }

void CBaseModeToolDlg::SetBackColor(COLORREF colour) {
    m_backColor = colour;
    // A GDI object must be empty before CreateSolidBrush can fill it again, so the old brush goes
    // first.
    if (m_backBrush.GetSafeHandle()) m_backBrush.DeleteObject();
    m_backBrush.CreateSolidBrush(colour);
    if (m_pCorner && m_pCorner->GetSafeHwnd()) {
        SetUpCornerBitmap();
        m_pCorner->InvalidateRect(nullptr, TRUE);
    }
}

// SendMessage returns only after the parent has handled the change, so a strip must store the new
// value in its record before calling this.
void CBaseModeToolDlg::NotifySettingsChanged() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_MODETOOL_CHANGED, 0, 0);
}

void CBaseModeToolDlg::OnCornerButton() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kCmdModeToolCorner, 0);
}

void CBaseModeToolDlg::OnSize(UINT type, int cx, int cy) {
    CXTResizeDialog::OnSize(type, cx, cy);
    // WM_SIZE already arrives while the dialog is being created, before the corner button is
    // attached; such calls stop here.
    if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_pCorner || !m_pCorner->GetSafeHwnd()) return;
    OnLayout(cx, cy);
    // Keeps the button in the bottom right corner: a strip of 400 by 24 puts it at 384, 8. It is
    // placed after OnLayout, so its position does not depend on the override.
    m_pCorner->MoveWindow(cx - kCornerSize, cy - kCornerSize, kCornerSize, kCornerSize, TRUE);
}

// The returned brush stays the strip's property; Windows uses it for the background and does not
// delete it.
HBRUSH CBaseModeToolDlg::OnCtlColor(CDC* pDC, CWnd*, UINT) {
    pDC->SetBkMode(TRANSPARENT);
    if (!m_backBrush.GetSafeHandle()) m_backBrush.CreateSolidBrush(m_backColor);
    pDC->SetTextColor(kStripText);
    return static_cast<HBRUSH>(m_backBrush.GetSafeHandle());
}

// ---- the label ----

void CModeToolLabel::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // The control's current font with the style bits set and cleared and the
    // label's height (the rules of the trade library's font static).
    LOGFONT lf{};
    HFONT current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    // A control that uses the system font answers WM_GETFONT with null, and the label then keeps
    // that font.
    if (!current || !::GetObject(current, sizeof lf, &lf)) return;
    if (m_styleSet & kBold) lf.lfWeight = FW_BOLD;
    if (m_styleSet & kItalic) lf.lfItalic = TRUE;
    if (m_styleSet & kUnderline) lf.lfUnderline = TRUE;
    if (m_styleSet & kStrikeOut) lf.lfStrikeOut = TRUE;
    // The clear bits are applied after the set bits, so a style named in both ends up off.
    if (m_styleClear & kBold) lf.lfWeight = FW_NORMAL;
    if (m_styleClear & kItalic) lf.lfItalic = FALSE;
    if (m_styleClear & kUnderline) lf.lfUnderline = FALSE;
    if (m_styleClear & kStrikeOut) lf.lfStrikeOut = FALSE;
    // Zero keeps the current height. As in any LOGFONT, a negative height means character height
    // and a positive one cell height.
    if (m_height != 0) lf.lfHeight = m_height;
    if (m_font.GetSafeHandle()) m_font.DeleteObject();
    // The control keeps only the handle, so m_font has to live as long as the label shows it.
    if (m_font.CreateFontIndirect(&lf)) SetFont(&m_font, FALSE);
}

// Returning a brush, even the empty one, stops the request from going on to the parent, whose
// OnCtlColor would set the strip's text colour instead. The hollow brush leaves the strip's
// background visible behind the text.
HBRUSH CModeToolLabel::CtlColor(CDC* pDC, UINT) {
    pDC->SetTextColor(m_textColor);
    pDC->SetBkColor(m_backColor);
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// ---- the drop-down button ----

CDropMenuButton::CDropMenuButton() { m_menu.CreatePopupMenu(); }
CDropMenuButton::~CDropMenuButton() = default;

void CDropMenuButton::ResetMenu() {
    // Goes from the last item to the first, because each deletion moves the later items up by one
    // position.
    for (int i = m_menu.GetMenuItemCount() - 1; i >= 0; --i) m_menu.DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
}

// Opens the menu under the button's lower left corner and returns the id of the chosen item, or 0
// when none was chosen.
UINT CDropMenuButton::ShowMenu(CWnd* owner) {
    CRect r;
    GetWindowRect(&r);
    return CXTPCommandBars::TrackPopupMenu(&m_menu, 0x182, r.left, r.bottom, owner, nullptr, nullptr, nullptr);
}

void CDropMenuButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    const RECT R = lpDIS->rcItem;
    const int g = kBorderGap;
    const int x = R.right - g - kArrowWidth;
    const RECT text{R.left + g, R.top, x - 1, R.bottom};
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CString caption;
    GetWindowText(caption);
    const CSize size = dc->GetTextExtent(caption);
    // Centres the caption in the part left of the arrow: a caption 24 wide in a space 40 wide
    // starts 8 from its left edge. The position must be set before the base class draws.
    const CPoint textPos(text.left + (text.right - text.left - size.cx) / 2, R.top + (R.bottom - R.top - size.cy) / 2);
    SetTextAndImagePos(GetImagePos(), textPos, FALSE);
    CXTButton::DrawItem(lpDIS);
    const int m = (R.top + R.bottom) / 2;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    // The arrow's strokes around the middle height m. LineTo leaves out its end point, so the top
    // edge covers x + 1 to x + 8, and the tip at x + 4 is painted by the third stroke, which
    // starts there.
    const POINT lines[][2] = {{{x + 1, m - 2}, {x + 9, m - 2}}, {{x + 1, m - 2}, {x + 4, m + 4}}, {{x + 4, m + 4}, {x, m - 3}},
                              {{x + 5, m + 3}, {x + 8, m - 3}}, {{x + 5, m + 4}, {x + 8, m - 2}}};
    for (const auto& l : lines) {
        dc->MoveTo(l[0]);
        dc->LineTo(l[1]);
    }
    // The pen must leave the DC before its destructor deletes it.
    dc->SelectObject(old);
}
