// The progress and busy bar: travel, timer and painting.
#include "dizi/progressctrlex.h"

#include <algorithm>

// Draws either a percentage bar or a block that bounces or wraps round while work of unknown
// length goes on. m_nRange serves both: it is the full value in progress mode and the block's
// length in pixels in busy mode. Recalc turns size and settings into a start and a length of
// travel, the timer moves the offset along it through Advance, and Draw reads the result. Start
// does nothing without a window and busy mode, so Create and SetMode come first.
IMPLEMENT_DYNAMIC(CProgressCtrlEx, CWnd)

BEGIN_MESSAGE_MAP(CProgressCtrlEx, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressCtrlEx::CProgressCtrlEx(int step, int position)
    : m_nStep(std::max(1, step)),
      m_nOffset(std::max(0, position)),
      m_nFirst(std::max(0, position)),
      m_crBlock(RGB(0, 120, 215)),
      m_crBack(::GetSysColor(COLOR_WINDOW)),
      m_crFrame(::GetSysColor(COLOR_BTNSHADOW)),
      m_crText(::GetSysColor(COLOR_WINDOWTEXT)) {}

CProgressCtrlEx::~CProgressCtrlEx() {
    // Destroyed here, while this class's message map is still in force, the window still reaches
    // OnDestroy, which stops the timer.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CProgressCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(nullptr, "", dwStyle | WS_CHILD, rect, pParentWnd, nID)) return FALSE;
    Recalc();
    return TRUE;
}

void CProgressCtrlEx::SetRange(int range) {
    // At least 1, since Draw divides by it.
    m_nRange = std::max(1, range);
    m_nPos = std::clamp(m_nPos, 0, m_nRange);
    Recalc();
}

void CProgressCtrlEx::SetColors(COLORREF block, COLORREF back, COLORREF frame, COLORREF text) {
    m_crBlock = block;
    m_crBack = back;
    m_crFrame = frame;
    m_crText = text;
    if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::SetMode(int mode) {
    m_nMode = mode == kBusy ? kBusy : kProgress;
    if (m_nMode == kProgress) End();
    if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::SetBusyType(int type) { m_nBusyType = type == kBusyBounce ? kBusyBounce : kBusyWrap; }

void CProgressCtrlEx::SetBusyFill(int fill) {
    m_nBusyFill = fill ? 1 : 0;
    if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::SetBusySettings(int interval, int length, int from, int to) {
    m_nInterval = std::max(10, interval);
    if (length > 0) m_nRange = length;
    m_nFrom = from;
    m_nTo = to;
    // Setting a timer under an id already in use replaces it, so a running bar takes the new
    // interval at once.
    if (m_bRunning && m_hWnd) SetTimer(kTimer, static_cast<UINT>(m_nInterval), nullptr);
    Recalc();
}

void CProgressCtrlEx::Recalc() {
    CRect client(0, 0, 0, 0);
    if (m_hWnd) GetClientRect(&client);
    client.DeflateRect(1, 1);
    const int len = m_nRange;
    // The block's left edge: from (left + from% of the block) to
    // (right - block + to% of the block).
    m_nTravelStart = client.left + m_nFrom * len / 100;
    // A client 200 wide runs from 1 to 199 inside the frame. For a block of 40, from 0 and to 0
    // give a left edge from 1 to 159; from -100 and to 100 give -39 to 199, so the block slides in
    // from out of sight and out again.
    const int end = client.right - len + m_nTo * len / 100;
    m_nTravelLength = std::max(0, end - m_nTravelStart);
    m_nOffset = std::clamp(m_nOffset, 0, m_nTravelLength);
    if (m_hWnd) Invalidate(FALSE);
}

void CProgressCtrlEx::Start() {
    if (!m_hWnd || m_nMode != kBusy) return;
    Recalc();
    m_bRunning = TRUE;
    SetTimer(kTimer, static_cast<UINT>(m_nInterval), nullptr);
    Invalidate(FALSE);
}

void CProgressCtrlEx::End() {
    if (m_bRunning && m_hWnd) KillTimer(kTimer);
    m_bRunning = FALSE;
    m_nOffset = m_nFirst;
    m_nDirection = 1;
    if (m_hWnd) Invalidate(FALSE);
}

int CProgressCtrlEx::SetPos(int pos) {
    const int old = m_nPos;
    m_nPos = std::clamp(pos, 0, m_nRange);
    if (m_hWnd && old != m_nPos) Invalidate(FALSE);
    return old;
}

void CProgressCtrlEx::Advance() {
    if (m_nTravelLength <= 0) return;
    if (m_nBusyType == kBusyBounce) {
        m_nOffset += m_nDirection * m_nStep;
        // With a travel of 158, a step of 5 and an offset of 155, the sum 160 is cut to 158 and
        // the next tick goes back to 153.
        if (m_nOffset >= m_nTravelLength) {
            m_nOffset = m_nTravelLength;
            m_nDirection = -1;
        } else if (m_nOffset <= 0) {
            m_nOffset = 0;
            m_nDirection = 1;
        }
    } else {
        m_nOffset += m_nStep;
        // An offset equal to the travel length is still shown; the block starts over once it is
        // past it.
        if (m_nOffset > m_nTravelLength) m_nOffset = 0;
    }
}

void CProgressCtrlEx::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    // A WM_TIMER already queued can arrive after KillTimer.
    if (!m_bRunning) return;
    Advance();
    Invalidate(FALSE);
}

namespace {

COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
    auto part = [&](int x, int y) { return x + (y - x) * num / den; };
    return RGB(part(GetRValue(a), GetRValue(b)), part(GetGValue(a), GetGValue(b)), part(GetBValue(a), GetBValue(b)));
}

}  // namespace

void CProgressCtrlEx::Draw(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, m_crBack);
    dc->Draw3dRect(&client, m_crFrame, m_crFrame);
    CRect inner = client;
    inner.DeflateRect(1, 1);
    if (inner.IsRectEmpty()) return;
    if (m_nMode == kBusy) {
        if (!m_bRunning) return;
        const int left = GetBlockLeft();
        const int len = m_nRange;
        // Shaded: a ramp of a quarter of the block at each end.
        const int ramp = m_nBusyFill ? std::max(1, len / 4) : 0;
        for (int x = std::max(left, inner.left); x < std::min(left + len, inner.right); ++x) {
            // The distance to the nearer end. A shaded block of 40 has a ramp of 10: d = 0 mixes
            // in 1/11 of the block colour, d = 9 has 10/11, and from d = 10 on the colour is full.
            const int d = std::min(x - left, left + len - 1 - x);
            const COLORREF c = ramp && d < ramp ? Mix(m_crBack, m_crBlock, d + 1, ramp + 1) : m_crBlock;
            dc->FillSolidRect(x, inner.top, 1, inner.Height(), c);
        }
        return;
    }
    const int filled = static_cast<int>(static_cast<long long>(inner.Width()) * m_nPos / m_nRange);
    if (filled > 0) dc->FillSolidRect(inner.left, inner.top, filled, inner.Height(), m_crBlock);
    CString text;
    // Widened so that the product cannot overflow. The division cuts down: 999 of 1000 shows 99%,
    // and 100% appears at the full value.
    text.Format("%d%%", static_cast<int>(static_cast<long long>(m_nPos) * 100 / m_nRange));
    CFont* old = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crText);
    dc->DrawText(text.GetString(), text.GetLength(), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SelectObject(old);
}

void CProgressCtrlEx::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}

// Draw fills the whole client area itself; erasing first would make the bar flicker.
BOOL CProgressCtrlEx::OnEraseBkgnd(CDC*) { return TRUE; }

void CProgressCtrlEx::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Recalc();
}

void CProgressCtrlEx::OnDestroy() {
    if (m_bRunning) KillTimer(kTimer);
    m_bRunning = FALSE;
    CWnd::OnDestroy();
}
