// The colour picker button and its pop-up.
#include "controls/xt_theme.h"
#include "kit/xtcolorpicker.h"
#include "win32/monitor.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CXTColorPopup, CWnd)
IMPLEMENT_DYNAMIC(CXTColorPicker, CButton)

namespace {

constexpr int kColumns = 8;
constexpr int kCell = 18;
constexpr int kGap = 3;
constexpr int kMargin = 6;
constexpr int kChoiceHeight = 22;  // the default / no-colour row

// The kit's palette: a grey ramp and seven hues in five steps.
const COLORREF kPalette[] = {
    RGB(0, 0, 0),       RGB(64, 64, 64),    RGB(96, 96, 96),    RGB(128, 128, 128), RGB(160, 160, 160),
    RGB(192, 192, 192), RGB(224, 224, 224), RGB(255, 255, 255), RGB(128, 0, 0),     RGB(192, 32, 32),
    RGB(255, 0, 0),     RGB(255, 128, 128), RGB(128, 64, 0),    RGB(224, 112, 0),   RGB(255, 160, 64),
    RGB(255, 208, 160), RGB(128, 128, 0),   RGB(208, 192, 0),   RGB(255, 255, 0),   RGB(255, 255, 160),
    RGB(0, 96, 0),      RGB(0, 160, 64),    RGB(0, 255, 0),     RGB(176, 240, 176), RGB(0, 96, 96),
    RGB(0, 160, 160),   RGB(0, 255, 255),   RGB(176, 240, 240), RGB(0, 0, 128),     RGB(43, 108, 176),
    RGB(0, 0, 255),     RGB(160, 192, 255), RGB(96, 0, 96),     RGB(160, 64, 160),  RGB(255, 0, 255),
    RGB(240, 176, 240), RGB(64, 32, 0),     RGB(128, 96, 64),   RGB(192, 160, 128), RGB(240, 224, 208),
};

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
    pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

// A swatch: the colour, or white with a red stroke for "no colour".
void Swatch(CDC* pDC, const CRect& rc, COLORREF clr) {
    if (clr == CLR_NONE) {
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        int n = std::min(rc.Width(), rc.Height());
        for (int i = 0; i < n; ++i) pDC->SetPixelV(rc.left + i, rc.bottom - 1 - i, RGB(220, 0, 0));
    } else {
        pDC->FillSolidRect(&rc, clr);
    }
    Frame(pDC, rc, xtkit::kBorder);
}

bool HasChoiceRow(DWORD style) { return (style & (CPS_XT_NOFILL | CPS_XT_DEFAULT)) != 0; }

} // namespace

// ---------------------------------------------------------------------------
// Pop-up

BEGIN_MESSAGE_MAP(CXTColorPopup, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTColorPopup::CXTColorPopup(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CXTColorPopup::~CXTColorPopup() {
    m_bEnded = TRUE;
    m_bAutoDelete = FALSE;
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

COLORREF CXTColorPopup::GetColor(int nIndex) const {
    return nIndex >= 0 && nIndex < GetColorCount() ? m_colors[static_cast<size_t>(nIndex)] : CLR_NONE;
}

CRect CXTColorPopup::GetCellRect(int nIndex) const {
    int top = kMargin + (HasChoiceRow(m_dwStyle) ? kChoiceHeight + kGap : 0);
    if (nIndex == -2) return CRect(kMargin, kMargin, kMargin + kColumns * (kCell + kGap) - kGap, kMargin + kChoiceHeight);
    if (nIndex < 0 || nIndex >= GetColorCount()) return CRect();
    int col = nIndex % kColumns, row = nIndex / kColumns;
    int x = kMargin + col * (kCell + kGap), y = top + row * (kCell + kGap);
    return CRect(x, y, x + kCell, y + kCell);
}

int CXTColorPopup::HitTest(CPoint pt) const {
    if (HasChoiceRow(m_dwStyle) && GetCellRect(-2).PtInRect(pt)) return -2;
    for (int i = 0; i < GetColorCount(); ++i)
        if (GetCellRect(i).PtInRect(pt)) return i;
    return -1;
}

BOOL CXTColorPopup::Create(CRect rcButton, CWnd* pOwner, DWORD dwStyle, COLORREF clrColor, COLORREF clrDefault,
                           const COLORREF* pColors, int nColors) {
    if (m_hWnd || !pOwner || !pOwner->GetSafeHwnd()) return FALSE;
    if (pColors && nColors > 0)
        m_colors.assign(pColors, pColors + nColors);
    else
        m_colors.assign(std::begin(kPalette), std::end(kPalette));
    m_dwStyle = dwStyle;
    m_clrColor = clrColor;
    m_clrDefault = clrDefault;
    m_hOwner = pOwner->GetSafeHwnd();
    int rows = (GetColorCount() + kColumns - 1) / kColumns;
    int w = 2 * kMargin + kColumns * (kCell + kGap) - kGap;
    int h = 2 * kMargin + rows * (kCell + kGap) - kGap + (HasChoiceRow(dwStyle) ? kChoiceHeight + kGap : 0);
    // Below the button, or above it when the screen ends below.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    CRect work(0, 0, 1 << 15, 1 << 15);
    if (::GetMonitorInfo(::MonitorFromRect(&rcButton, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
    int x = std::max(static_cast<int>(work.left), std::min(static_cast<int>(rcButton.left), static_cast<int>(work.right) - w));
    int y = rcButton.bottom;
    if (y + h > work.bottom) y = std::max(static_cast<int>(work.top), static_cast<int>(rcButton.top) - h);
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    HWND top = ::GetAncestor(m_hOwner, GA_ROOT);
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, "", WS_POPUP, x, y, w, h, top ? top : m_hOwner, nullptr))
        return FALSE;
    ShowWindow(SW_SHOW);
    SetFocus();
    SetCapture();
    return TRUE;
}

void CXTColorPopup::EndSelection(int nCode, COLORREF clr) {
    if (m_bEnded) return;
    m_bEnded = TRUE;
    HWND owner = m_hOwner;
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_hWnd) DestroyWindow();  // may delete this object
    if (owner && ::IsWindow(owner)) ::SendMessage(owner, XTWM_COLORPOPUP_RESULT, static_cast<WPARAM>(nCode), static_cast<LPARAM>(clr));
}

void CXTColorPopup::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

void CXTColorPopup::OnPaint() {
    using namespace xtkit;
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, kWindow);
    Frame(&dc, rc, kBorder);
    if (HasChoiceRow(m_dwStyle)) {
        CRect choice = GetCellRect(-2);
        dc.FillSolidRect(&choice, m_nHot == -2 ? kHover : kButtonFace);
        Frame(&dc, choice, m_nHot == -2 ? kAccent : kBorder);
        COLORREF c = (m_dwStyle & CPS_XT_NOFILL) ? CLR_NONE : m_clrDefault;
        Swatch(&dc, CRect(choice.left + 4, choice.top + 4, choice.left + 18, choice.bottom - 4), c);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kText);
        CFont font;
        LOGFONT lf = ThemeLogFont();
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        CRect rt(choice.left + 24, choice.top, choice.right - 4, choice.bottom);
        dc.DrawText((m_dwStyle & CPS_XT_NOFILL) ? "No colour" : "Automatic", -1, &rt,
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    for (int i = 0; i < GetColorCount(); ++i) {
        CRect cell = GetCellRect(i);
        Swatch(&dc, cell, m_colors[static_cast<size_t>(i)]);
        bool chosen = m_colors[static_cast<size_t>(i)] == m_clrColor;
        if (i == m_nHot || (chosen && (m_dwStyle & CPS_XT_SHOW3DSELECTION))) {
            CRect f = cell;
            f.InflateRect(2, 2);
            Frame(&dc, f, i == m_nHot ? kAccent : kAccentDark);
        }
    }
}

BOOL CXTColorPopup::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTColorPopup::OnMouseMove(UINT nFlags, CPoint point) {
    int hot = HitTest(point);
    if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate(FALSE);
    }
}

void CXTColorPopup::OnLButtonUp(UINT nFlags, CPoint point) {
    int hit = HitTest(point);
    if (hit == -2)
        EndSelection(CPN_XT_SELENDOK, (m_dwStyle & CPS_XT_NOFILL) ? CLR_NONE : m_clrDefault);
    else if (hit >= 0)
        EndSelection(CPN_XT_SELENDOK, m_colors[static_cast<size_t>(hit)]);
}

void CXTColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int n = GetColorCount();
    switch (nChar) {
    case VK_ESCAPE:
        EndSelection(CPN_XT_SELENDCANCEL, m_clrColor);
        return;
    case VK_RETURN:
        if (m_nHot >= 0)
            EndSelection(CPN_XT_SELENDOK, m_colors[static_cast<size_t>(m_nHot)]);
        else if (m_nHot == -2)
            EndSelection(CPN_XT_SELENDOK, (m_dwStyle & CPS_XT_NOFILL) ? CLR_NONE : m_clrDefault);
        return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        int step = nChar == VK_LEFT ? -1 : nChar == VK_RIGHT ? 1 : nChar == VK_UP ? -kColumns : kColumns;
        int cur = m_nHot < 0 ? 0 : m_nHot;
        m_nHot = std::max(0, std::min(n - 1, cur + step));
        Invalidate(FALSE);
        return;
    }
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void CXTColorPopup::OnLButtonDown(UINT nFlags, CPoint point) {
    CRect rc;
    GetClientRect(&rc);
    // The mouse is captured: a press outside the pop-up ends it without a choice.
    if (!rc.PtInRect(point)) EndSelection(CPN_XT_SELENDCANCEL, m_clrColor);
}

void CXTColorPopup::OnCaptureChanged(CWnd* pWnd) {
    // Another window took the mouse (another application came forward).
    if (pWnd != this && !m_bEnded) EndSelection(CPN_XT_SELENDCANCEL, m_clrColor);
}

// ---------------------------------------------------------------------------
// Picker

BEGIN_MESSAGE_MAP(CXTColorPicker, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_MESSAGE(XTWM_COLORPICKER_DROPDOWN, OnDropDown)
    ON_MESSAGE(XTWM_COLORPOPUP_RESULT, OnPopupResult)
END_MESSAGE_MAP()

CXTColorPicker::CXTColorPicker() = default;

CXTColorPicker::~CXTColorPicker() {
    if (m_hPopup && ::IsWindow(m_hPopup)) ::DestroyWindow(m_hPopup);
}

void CXTColorPicker::SetColor(COLORREF clr) {
    m_clrColor = clr;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTColorPicker::ModifyCPStyle(DWORD dwRemove, DWORD dwAdd) {
    m_dwPopup = (m_dwPopup & ~dwRemove) | dwAdd;
    if (m_hWnd) Invalidate(FALSE);
}

void CXTColorPicker::SetColors(const COLORREF* pColors, int nCount) {
    if (pColors && nCount > 0)
        m_colors.assign(pColors, pColors + nCount);
    else
        m_colors.clear();
}

BOOL CXTColorPicker::IsPopupOpen() const { return m_hPopup && ::IsWindow(m_hPopup); }

void CXTColorPicker::ShowPopupWindow() {
    if (IsPopupOpen() || !m_hWnd) return;
    CRect rc;
    GetWindowRect(&rc);
    auto* popup = new CXTColorPopup(TRUE);
    if (!popup->Create(rc, this, m_dwPopup, m_clrColor, m_clrDefault, m_colors.empty() ? nullptr : m_colors.data(),
                       static_cast<int>(m_colors.size()))) {
        delete popup;
        return;
    }
    m_hPopup = popup->GetSafeHwnd();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CPN_XT_DROPDOWN), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CXTColorPicker::OnClicked() {
    // Asked once the click is over, so the pop-up keeps the focus it takes.
    PostMessage(XTWM_COLORPICKER_DROPDOWN, 0, 0);
    return TRUE;
}

LRESULT CXTColorPicker::OnDropDown(WPARAM, LPARAM) {
    ShowPopupWindow();
    return 0;
}

LRESULT CXTColorPicker::OnPopupResult(WPARAM wParam, LPARAM lParam) {
    m_hPopup = nullptr;
    int code = static_cast<int>(wParam);
    if (code == CPN_XT_SELENDOK) SetColor(static_cast<COLORREF>(lParam));
    HWND self = m_hWnd;
    int id = GetDlgCtrlID();
    if (CWnd* parent = GetParent()) {
        HWND hParent = parent->GetSafeHwnd();
        ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(self));
        if (::IsWindow(hParent) && ::IsWindow(self))
            ::SendMessage(hParent, WM_COMMAND, MAKEWPARAM(id, CPN_XT_CLOSEUP), reinterpret_cast<LPARAM>(self));
    }
    return 0;
}

void CXTColorPicker::OnPaint() {
    using namespace xtkit;
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    BOOL enabled = IsWindowEnabled();
    BOOL pushed = (GetState() & BST_PUSHED) || IsPopupOpen();
    dc.FillSolidRect(&rc, pushed ? kPressed : kButtonFace);
    Frame(&dc, rc, ::GetFocus() == m_hWnd || pushed ? kAccent : kBorder);
    int arrowW = 14;
    CRect swatch(rc.left + 4, rc.top + 4, rc.right - arrowW - 4, rc.bottom - 4);
    if (m_dwPopup & CPS_XT_SHOWHEXVALUE) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", GetRValue(m_clrColor), GetGValue(m_clrColor), GetBValue(m_clrColor));
        CFont* font = GetFont();
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        CSize sz = dc.GetTextExtent(hex, static_cast<int>(std::strlen(hex)));
        CRect rt(swatch.right - sz.cx, rc.top, swatch.right, rc.bottom);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(enabled ? kText : kTextDisabled);
        dc.DrawText(hex, -1, &rt, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (old) dc.SelectObject(old);
        swatch.right = rt.left - 4;
    }
    if (swatch.Width() > 2 && swatch.Height() > 2) {
        if (enabled)
            Swatch(&dc, swatch, m_clrColor);
        else
            Frame(&dc, swatch, kLine);
    }
    COLORREF arrow = enabled ? kTextMuted : kTextDisabled;
    int cx = rc.right - arrowW / 2 - 3, cy = rc.top + rc.Height() / 2 - 1;
    for (int k = 0; k < 4; ++k) dc.FillSolidRect(cx - 3 + k, cy + k, 7 - 2 * k, 1, arrow);
}

BOOL CXTColorPicker::OnEraseBkgnd(CDC*) { return TRUE; }

void DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    auto* picker = dynamic_cast<CXTColorPicker*>(CWnd::FromHandlePermanent(h));
    if (!picker) return;  // not a picker: nothing to exchange
    if (pDX->m_bSaveAndValidate)
        value = picker->GetColor();
    else
        picker->SetColor(value);
}
