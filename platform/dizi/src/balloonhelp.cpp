// Balloon help windows and the password edit that shows one for Caps Lock.
#include "dizi/balloonhelp.h"

#include "win32/gdi.h"

#include <algorithm>

namespace {

constexpr int kMargin = 8;       // text to the body's edge
constexpr int kStem = 14;        // stem height
constexpr int kStemWidth = 14;   // stem base width
constexpr int kStemOffset = 18;  // stem tip from the body's near corner
constexpr int kCorner = 12;      // rounding of the body
constexpr int kMaxTextWidth = 320;

HFONT TextFont() { return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)); }

// The bold face of the text font, made once.
HFONT TitleFont() {
    static HFONT bold = [] {
        LOGFONT lf{};
        ::GetObject(TextFont(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        return ::CreateFontIndirect(&lf);
    }();
    return bold ? bold : TextFont();
}

CSize Measure(HDC dc, HFONT font, const CString& text) {
    if (text.IsEmpty()) return CSize(0, 0);
    HGDIOBJ old = ::SelectObject(dc, font);
    RECT r{0, 0, kMaxTextWidth, 0};
    ::DrawText(dc, text.GetString(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, old);
    return CSize(r.right - r.left, r.bottom - r.top);
}

}  // namespace

IMPLEMENT_DYNAMIC(CBalloonHelp, CWnd)

BEGIN_MESSAGE_MAP(CBalloonHelp, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_ACTIVATE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CBalloonHelp::CBalloonHelp() : m_crBack(::GetSysColor(COLOR_INFOBK)), m_crText(::GetSysColor(COLOR_INFOTEXT)) {}

CBalloonHelp::~CBalloonHelp() {
    if (m_hWnd) DestroyWindow();
}

BOOL CBalloonHelp::Create(LPCSTR title, LPCSTR content, const CPoint& anchor, unsigned options, CWnd* pParentWnd,
                          LPCSTR /*url*/, unsigned timeoutMs, HICON /*icon*/) {
    if (m_hWnd) return FALSE;
    m_strTitle = title ? title : "";
    m_strContent = content ? content : "";
    m_nOptions = options;
    m_nTimeout = timeoutMs;
    m_ptAnchor = anchor;
    HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    if (owner) ::ClientToScreen(owner, &m_ptAnchor);
    // Owned by the top-level window, as pop-ups are; shown without taking the
    // focus from the window the user types in.
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    m_hFocusAtOpen = ::GetFocus();
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), m_strTitle, WS_POPUP, 0, 0, 10, 10,
                  top ? top : owner, nullptr))
        return FALSE;
    Layout();
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    StartTimers();
    return TRUE;
}

void CBalloonHelp::StartTimers() {
    if (!m_hWnd) return;
    KillTimer(kTimeoutTimer);
    if (m_nTimeout != 0 && m_nTimeout != kNoTimeout) SetTimer(kTimeoutTimer, m_nTimeout, nullptr);
    if (m_nOptions & unCLOSE_ON_MOUSE_MOVE) {
        ::GetCursorPos(&m_ptMouseStart);
        SetTimer(kMouseTimer, 100, nullptr);
    }
}

void CBalloonHelp::Layout() {
    if (!m_hWnd) return;
    HDC dc = ::GetDC(m_hWnd);
    const CSize t = Measure(dc, TitleFont(), m_strTitle);
    const CSize c = Measure(dc, TextFont(), m_strContent);
    ::ReleaseDC(m_hWnd, dc);
    const int gap = (t.cy && c.cy) ? 4 : 0;
    const int w = std::max({t.cx, c.cx, 2 * kStemOffset}) + 2 * kMargin;
    const int h = t.cy + gap + c.cy + 2 * kMargin;
    // Below the anchor with the stem up; above it when there is no room below.
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    m_bStemUp = m_ptAnchor.y + kStem + h <= screenH || m_ptAnchor.y - kStem - h < 0;
    int left = m_ptAnchor.x - kStemOffset;
    if (screenW > 0) left = std::max(0, std::min(left, screenW - w));
    const int top = m_bStemUp ? m_ptAnchor.y : m_ptAnchor.y - kStem - h;
    m_rcBody = m_bStemUp ? CRect(0, kStem, w, kStem + h) : CRect(0, 0, w, h);
    SetWindowPos(nullptr, left, top, w, h + kStem, SWP_NOZORDER | SWP_NOACTIVATE);

    // The window's shape: the rounded body and the stem.
    const int tipX = std::clamp(static_cast<int>(m_ptAnchor.x - left), 1, w - 1);
    const int baseX = std::clamp(tipX, kCorner / 2, std::max(kCorner / 2, w - kCorner / 2 - kStemWidth));
    POINT stem[3];
    if (m_bStemUp) {
        stem[0] = {tipX, 0};
        stem[1] = {baseX, kStem + 1};
        stem[2] = {baseX + kStemWidth, kStem + 1};
    } else {
        stem[0] = {tipX, h + kStem};
        stem[1] = {baseX, h - 1};
        stem[2] = {baseX + kStemWidth, h - 1};
    }
    HRGN body = ::CreateRoundRectRgn(m_rcBody.left, m_rcBody.top, m_rcBody.right + 1, m_rcBody.bottom + 1, kCorner, kCorner);
    HRGN tip = ::CreatePolygonRgn(stem, 3, WINDING);
    ::CombineRgn(body, body, tip, RGN_OR);
    ::DeleteObject(tip);
    ::SetWindowRgn(m_hWnd, body, TRUE);  // the window owns the region now
    Invalidate();
}

void CBalloonHelp::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(m_hWnd, shape) == 0) {  // no shape set
        ::DeleteObject(shape);
        shape = ::CreateRectRgnIndirect(&client);
    }
    HBRUSH back = ::CreateSolidBrush(m_crBack);
    HBRUSH frame = ::CreateSolidBrush(m_crText);
    ::FillRgn(dc.GetSafeHdc(), shape, back);
    ::FrameRgn(dc.GetSafeHdc(), shape, frame, 1, 1);
    ::DeleteObject(back);
    ::DeleteObject(frame);
    ::DeleteObject(shape);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    CRect r = m_rcBody;
    r.DeflateRect(kMargin, kMargin);
    HDC h = dc.GetSafeHdc();
    HGDIOBJ old = ::SelectObject(h, TitleFont());
    if (!m_strTitle.IsEmpty()) {
        RECT t = r;
        ::DrawText(h, m_strTitle.GetString(), -1, &t, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        t.right = r.right;
        ::DrawText(h, m_strTitle.GetString(), -1, &t, DT_WORDBREAK | DT_NOPREFIX);
        r.top = t.bottom + 4;
    }
    ::SelectObject(h, TextFont());
    if (!m_strContent.IsEmpty()) ::DrawText(h, m_strContent.GetString(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(h, old);
}

void CBalloonHelp::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimeoutTimer) {
        DestroyWindow();
        return;
    }
    if (nIDEvent == kMouseTimer) {
        CPoint p;
        ::GetCursorPos(&p);
        if (std::abs(p.x - m_ptMouseStart.x) > m_nTolerance || std::abs(p.y - m_ptMouseStart.y) > m_nTolerance)
            DestroyWindow();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

// The balloon never keeps the activation: the window the user works in keeps
// it, and with it the focus.
void CBalloonHelp::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE && pWndOther && ::IsWindow(pWndOther->GetSafeHwnd()))
    {
        ::SetActiveWindow(pWndOther->GetSafeHwnd());
        if (m_hFocusAtOpen && ::IsWindow(m_hFocusAtOpen) &&
            ::GetAncestor(m_hFocusAtOpen, GA_ROOT) == ::GetAncestor(pWndOther->GetSafeHwnd(), GA_ROOT))
            ::SetFocus(m_hFocusAtOpen);
    }
}

int CBalloonHelp::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CBalloonHelp::OnLButtonDown(UINT, CPoint) { DestroyWindow(); }

void CBalloonHelp::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (m_nOptions & unCLOSE_ON_KEYPRESS) {
        DestroyWindow();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CBalloonHelp::SetTitle(LPCSTR title) {
    m_strTitle = title ? title : "";
    if (m_hWnd) {
        SetWindowText(m_strTitle);
        Layout();
    }
}

void CBalloonHelp::SetContent(LPCSTR content) {
    m_strContent = content ? content : "";
    Layout();
}

void CBalloonHelp::SetAnchorPoint(CPoint anchor, CWnd* pWndAnchor) {
    if (pWndAnchor && pWndAnchor->GetSafeHwnd()) ::ClientToScreen(pWndAnchor->GetSafeHwnd(), &anchor);
    m_ptAnchor = anchor;
    Layout();
}

void CBalloonHelp::SetBackgroundColor(COLORREF color) {
    m_crBack = color;
    if (m_hWnd) Invalidate();
}

void CBalloonHelp::SetForegroundColor(COLORREF color) {
    m_crText = color;
    if (m_hWnd) Invalidate();
}

void CBalloonHelp::SetTimeout(unsigned timeoutMs) {
    m_nTimeout = timeoutMs;
    if (m_hWnd) {
        KillTimer(kTimeoutTimer);
        if (m_nTimeout != 0 && m_nTimeout != kNoTimeout) SetTimer(kTimeoutTimer, m_nTimeout, nullptr);
    }
}

IMPLEMENT_DYNAMIC(CBalloonEdit, CEdit)

BEGIN_MESSAGE_MAP(CBalloonEdit, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_KEYUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBalloonEdit::CBalloonEdit() = default;

CBalloonEdit::~CBalloonEdit() { delete m_pBalloon; }

CBalloonHelp* CBalloonEdit::GetBalloon() const {
    return m_pBalloon && ::IsWindow(m_pBalloon->GetSafeHwnd()) ? m_pBalloon : nullptr;
}

void CBalloonEdit::ShowBalloon() {
    if (!m_hWnd) return;
    HideBalloon();
    CRect r;
    GetClientRect(&r);
    m_pBalloon = new CBalloonHelp;
    m_pBalloon->Create(m_strTitle, m_strContent, CPoint(std::min(r.Width() / 2, 20), r.bottom), 0, this, "",
                       m_nTimeout);
}

void CBalloonEdit::HideBalloon() {
    delete m_pBalloon;  // destroys its window when it still has one
    m_pBalloon = nullptr;
}

bool CBalloonEdit::IsCapsLockOn() const { return (::GetKeyState(VK_CAPITAL) & 0x01) != 0; }

void CBalloonEdit::CheckCapsLock() {
    if (IsCapsLockOn() && ::GetFocus() == m_hWnd) {
        if (!GetBalloon()) ShowBalloon();
    } else {
        HideBalloon();
    }
}

void CBalloonEdit::OnSetFocus(CWnd* pOldWnd) {
    CEdit::OnSetFocus(pOldWnd);
    CheckCapsLock();
}

void CBalloonEdit::OnKillFocus(CWnd* pNewWnd) {
    CEdit::OnKillFocus(pNewWnd);
    // The balloon itself taking the activation for a moment is no leaving.
    const HWND balloon = m_pBalloon ? m_pBalloon->GetSafeHwnd() : nullptr;
    if (balloon && (::GetActiveWindow() == balloon || (pNewWnd && pNewWnd->GetSafeHwnd() == balloon))) return;
    HideBalloon();
}

void CBalloonEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
    if (nChar == VK_CAPITAL) CheckCapsLock();
}

void CBalloonEdit::OnDestroy() {
    HideBalloon();
    CEdit::OnDestroy();
}
