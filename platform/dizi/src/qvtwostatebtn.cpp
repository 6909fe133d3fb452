// The two-state picture button.
#include "dizi/qvtwostatebtn.h"

// Paints a button from a bitmap strip of equal cells, picking the cell by check and enabled state.
// Check state and style are kept in members by answering the BM_ messages here, without passing
// them to the base class. Draw serves both OnPaint and Printing.
IMPLEMENT_DYNAMIC(CQVTwoStateBtn, CButton)

BEGIN_MESSAGE_MAP(CQVTwoStateBtn, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(BM_SETCHECK, OnSetCheck)
    ON_MESSAGE(BM_GETCHECK, OnGetCheck)
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CQVTwoStateBtn::CQVTwoStateBtn() = default;
CQVTwoStateBtn::~CQVTwoStateBtn() = default;

BOOL CQVTwoStateBtn::InitBitmap(UINT bitmapId, CSize cell, int schemeStyle) {
    CBitmap loaded;
    if (!loaded.LoadBitmap(bitmapId)) return FALSE;
    // Detached, or the local CBitmap would delete the bitmap on return.
    return InitBitmap(static_cast<HBITMAP>(loaded.Detach()), cell, schemeStyle);
}

// On TRUE the button owns the bitmap; on FALSE the former picture stays.
BOOL CQVTwoStateBtn::InitBitmap(HBITMAP bitmap, CSize cell, int schemeStyle) {
    if (!bitmap || cell.cx <= 0 || cell.cy <= 0) return FALSE;
    m_bitmap.DeleteObject();
    m_bitmap.Attach(bitmap);
    m_cell = cell;
    m_nScheme = schemeStyle;
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
}

// Default passes on the message being handled, so call this from a message handler. Focus goes
// back only if this press took it and the former window still exists.
void CQVTwoStateBtn::PressKeepingFocus() {
    const HWND before = ::GetFocus();
    Default();
    if (m_bSkipFocus && before != m_hWnd && ::GetFocus() == m_hWnd && before && ::IsWindow(before)) ::SetFocus(before);
}

void CQVTwoStateBtn::OnLButtonDown(UINT, CPoint) { PressKeepingFocus(); }
void CQVTwoStateBtn::OnLButtonDblClk(UINT, CPoint) { PressKeepingFocus(); }

int CQVTwoStateBtn::GetCellCount() const {
    BITMAP bm{};
    if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&bm) || m_cell.cx <= 0) return 0;
    // Rounds down: a 70 pixel bitmap with 16 pixel cells has 4.
    return bm.bmWidth / m_cell.cx;
}

LRESULT CQVTwoStateBtn::OnSetCheck(WPARAM wParam, LPARAM) {
    if (m_nCheck != static_cast<int>(wParam)) {
        m_nCheck = static_cast<int>(wParam);
        Invalidate(FALSE);
    }
    return 0;
}

LRESULT CQVTwoStateBtn::OnGetCheck(WPARAM, LPARAM) {
    return m_nCheck;
}

LRESULT CQVTwoStateBtn::OnSetStyle(WPARAM wParam, LPARAM lParam) {
    m_nDrawStyle = static_cast<int>(wParam);
    if (lParam) Invalidate(FALSE);
    return 0;
}

void CQVTwoStateBtn::Draw(CDC* dc, const CRect& rect) {
    const COLORREF back = m_nScheme ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(&rect, back);
    if (m_nDrawStyle != 2)
        dc->Draw3dRect(&rect, ::GetSysColor(m_nCheck ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT),
                       ::GetSysColor(m_nCheck ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
    const int cells = GetCellCount();
    if (cells == 0) return;
    // Cell 0 is unchecked, 1 checked and 3 disabled. With fewer than four cells a disabled button
    // keeps its check picture.
    int cell = m_nCheck && cells > 1 ? 1 : 0;
    if (m_hWnd && !IsWindowEnabled() && cells >= 4) cell = 3;
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&m_bitmap);
    // Centres the cell: 16 in a width of 24 starts 4 in.
    const int x = rect.left + (rect.Width() - m_cell.cx) / 2;
    const int y = rect.top + (rect.Height() - m_cell.cy) / 2;
    dc->BitBlt(x, y, m_cell.cx, m_cell.cy, &mem, cell * m_cell.cx, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CQVTwoStateBtn::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    Draw(&dc, r);
}

BOOL CQVTwoStateBtn::OnEraseBkgnd(CDC*) {
    return TRUE;
}

// Draws at the button's place in its parent, so the DC's origin must be the parent's client
// corner.
void CQVTwoStateBtn::Printing(CDC* dc) {
    if (!dc || !m_hWnd) return;
    CRect r;
    GetWindowRect(&r);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
    Draw(dc, r);
}
