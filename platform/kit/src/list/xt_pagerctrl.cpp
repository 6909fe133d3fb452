// The kit's pager: one child scrolled by arrow buttons.
#include "kit/xtpagerctrl.h"

#include "controls/xt_theme.h"
#include "win32/wnddc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPagerCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTPagerCtrl, CWnd)
    ON_MESSAGE(PGM_SETCHILD, OnSetChild)
    ON_MESSAGE(PGM_RECALCSIZE, OnRecalcSize)
    ON_MESSAGE(PGM_SETBORDER, OnSetBorder)
    ON_MESSAGE(PGM_GETBORDER, OnGetBorder)
    ON_MESSAGE(PGM_SETPOS, OnSetPos)
    ON_MESSAGE(PGM_GETPOS, OnGetPos)
    ON_MESSAGE(PGM_SETBUTTONSIZE, OnSetButtonSize)
    ON_MESSAGE(PGM_GETBUTTONSIZE, OnGetButtonSize)
    ON_MESSAGE(PGM_SETBKCOLOR, OnSetBkColor)
    ON_MESSAGE(PGM_GETBKCOLOR, OnGetBkColor)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
constexpr int kStep = 16;  // pixels per button press unless the parent says otherwise
}

// One arrow button: a press steps the pager back or forth.
class CXTPagerCtrl::CArrow : public CWnd {
public:
    CArrow(CXTPagerCtrl* pager, bool back) : m_pager(pager), m_back(back) {}
    void OnLButtonDown(UINT, CPoint) {
        bool live = m_back ? m_pager->m_pos > 0 : m_pager->m_pos < m_pager->GetMaxPos();
        if (!live) return;
        bool v = m_pager->Vertical();
        m_pager->Step(m_back ? (v ? PGF_SCROLLUP : PGF_SCROLLLEFT) : (v ? PGF_SCROLLDOWN : PGF_SCROLLRIGHT));
    }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        m_pager->PaintArrow(&dc, r, m_back);
    }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    CXTPagerCtrl* m_pager;
    bool m_back;
};

BEGIN_MESSAGE_MAP(CXTPagerCtrl::CArrow, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTPagerCtrl::CXTPagerCtrl() : m_back(xtkit::kSurface) {}

CXTPagerCtrl::~CXTPagerCtrl() = default;

BOOL CXTPagerCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::CreateEx(0, cls, "", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID)) return FALSE;
    for (int i = 0; i < 2; ++i) {
        m_arrows[i] = std::make_unique<CArrow>(this, i == 0);
        if (!m_arrows[i]->CreateEx(0, cls, "", WS_CHILD, CRect(0, 0, 1, 1), this, 0)) return FALSE;
    }
    return TRUE;
}

bool CXTPagerCtrl::Vertical() const { return (GetStyle() & PGS_HORZ) == 0; }

int CXTPagerCtrl::Extent() const {
    CRect r;
    GetClientRect(&r);
    return (Vertical() ? r.Height() : r.Width()) - 2 * m_border;
}

int CXTPagerCtrl::GetMaxPos() const {
    int ext = Extent();
    if (m_content <= ext) return 0;
    return m_content - (ext - 2 * m_button);
}

void CXTPagerCtrl::PlaceArrows() {
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(m_border, m_border);
    CRect first = r, second = r;
    if (Vertical()) {
        first.bottom = first.top + m_button;
        second.top = second.bottom - m_button;
    } else {
        first.right = first.left + m_button;
        second.left = second.right - m_button;
    }
    bool paged = ::IsWindow(m_child) && GetMaxPos() > 0;
    const CRect* at[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        if (!m_arrows[i] || !m_arrows[i]->m_hWnd) continue;
        const CRect& b = *at[i];
        ::SetWindowPos(m_arrows[i]->m_hWnd, HWND_TOP, b.left, b.top, b.Width(), b.Height(),
                       SWP_NOACTIVATE | (paged ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        m_arrows[i]->Invalidate();
    }
}

void CXTPagerCtrl::Layout() {
    if (!m_hWnd) return;
    if (!::IsWindow(m_child)) {
        PlaceArrows();
        return;
    }
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(m_border, m_border);
    m_pos = std::clamp(m_pos, 0, std::max(0, GetMaxPos()));
    bool paged = GetMaxPos() > 0;
    int lead = paged ? m_button : 0;
    if (Vertical())
        ::SetWindowPos(m_child, nullptr, r.left, r.top + lead - m_pos, r.Width(), std::max(m_content, 0), SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ::SetWindowPos(m_child, nullptr, r.left + lead - m_pos, r.top, std::max(m_content, 0), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceArrows();
    Invalidate();
}

LRESULT CXTPagerCtrl::OnSetChild(WPARAM, LPARAM lParam) {
    m_child = reinterpret_cast<HWND>(lParam);
    if (::IsWindow(m_child) && ::GetParent(m_child) != m_hWnd) ::SetParent(m_child, m_hWnd);
    m_pos = 0;
    OnRecalcSize(0, 0);
    return 0;
}

LRESULT CXTPagerCtrl::OnRecalcSize(WPARAM, LPARAM) {
    if (!::IsWindow(m_child)) return 0;
    CRect r;
    GetClientRect(&r);
    r.DeflateRect(m_border, m_border);
    CRect child;
    ::GetWindowRect(m_child, &child);
    NMPGCALCSIZE calc{};
    calc.hdr.hwndFrom = m_hWnd;
    calc.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    calc.hdr.code = PGN_CALCSIZE;
    calc.dwFlag = Vertical() ? PGF_CALCHEIGHT : PGF_CALCWIDTH;
    // Unanswered, the child keeps its size.
    calc.iWidth = Vertical() ? r.Width() : child.Width();
    calc.iHeight = Vertical() ? child.Height() : r.Height();
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, calc.hdr.idFrom, reinterpret_cast<LPARAM>(&calc));
    m_content = std::max(0, Vertical() ? calc.iHeight : calc.iWidth);
    Layout();
    return 0;
}

LRESULT CXTPagerCtrl::OnSetBorder(WPARAM, LPARAM lParam) {
    int old = m_border;
    m_border = std::max(0, static_cast<int>(lParam));
    Layout();
    return old;
}

LRESULT CXTPagerCtrl::OnGetBorder(WPARAM, LPARAM) { return m_border; }

LRESULT CXTPagerCtrl::OnSetPos(WPARAM, LPARAM lParam) {
    m_pos = static_cast<int>(lParam);
    Layout();
    return 0;
}

LRESULT CXTPagerCtrl::OnGetPos(WPARAM, LPARAM) { return m_pos; }

LRESULT CXTPagerCtrl::OnSetButtonSize(WPARAM, LPARAM lParam) {
    int old = m_button;
    m_button = std::max(1, static_cast<int>(lParam));
    Layout();
    return old;
}

LRESULT CXTPagerCtrl::OnGetButtonSize(WPARAM, LPARAM) { return m_button; }

LRESULT CXTPagerCtrl::OnSetBkColor(WPARAM, LPARAM lParam) {
    COLORREF old = m_back;
    m_back = static_cast<COLORREF>(lParam);
    Invalidate();
    return static_cast<LRESULT>(old);
}

LRESULT CXTPagerCtrl::OnGetBkColor(WPARAM, LPARAM) { return static_cast<LRESULT>(m_back); }

void CXTPagerCtrl::Step(int dir) {
    NMPGSCROLL sc{};
    sc.hdr.hwndFrom = m_hWnd;
    sc.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    sc.hdr.code = PGN_SCROLL;
    GetClientRect(&sc.rcParent);
    sc.iDir = dir;
    sc.iXpos = Vertical() ? 0 : m_pos;
    sc.iYpos = Vertical() ? m_pos : 0;
    sc.iScroll = kStep;
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, sc.hdr.idFrom, reinterpret_cast<LPARAM>(&sc));
    bool back = dir == PGF_SCROLLUP || dir == PGF_SCROLLLEFT;
    m_pos += back ? -sc.iScroll : sc.iScroll;
    Layout();
}

void CXTPagerCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    Layout();
}

BOOL CXTPagerCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTPagerCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, m_back);
}

void CXTPagerCtrl::PaintArrow(CDC* pDC, const CRect& rect, bool back) {
    pDC->FillSolidRect(&rect, m_back);
    // Dark while the direction can scroll, pale at the end.
    bool live = back ? m_pos > 0 : m_pos < GetMaxPos();
    COLORREF c = live ? xtkit::kText : xtkit::kTextDisabled;
    CPoint m = rect.CenterPoint();
    for (int k = 0; k < 4; ++k) {
        int half = back ? k : 3 - k;
        if (Vertical()) pDC->FillSolidRect(m.x - half, m.y - 2 + k, 2 * half + 1, 1, c);
        else pDC->FillSolidRect(m.x - 2 + k, m.y - half, 1, 2 * half + 1, c);
    }
}

BOOL CXTPagerCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The child's commands go on to the pager's parent.
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CXTPagerCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Reflected to the child first (its own handling), then to the parent.
    if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
    HWND parent = ::GetParent(m_hWnd);
    LRESULT r = parent ? ::SendMessage(parent, WM_NOTIFY, wParam, lParam) : 0;
    if (pResult) *pResult = r;
    return TRUE;
}
