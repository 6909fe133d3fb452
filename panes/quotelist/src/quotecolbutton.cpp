// The quote list's column-scroll buttons.
#include "panes/quotelist/quotecolbutton.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"

namespace {

constexpr int kCellWidth = 16;
constexpr int kCellHeight = 9;
constexpr int kFrameLight = 52;
constexpr int kFrameDark = 53;

int SchemeStyle(CWnd* wnd) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetStyle() : 0;
}

COLORREF Entry(CWnd* wnd, int entry, COLORREF fallback) {
    CColorSet* scheme = GetColorSetOfWnd(wnd);
    return scheme ? scheme->GetColor(entry) : fallback;
}

} // namespace

BEGIN_MESSAGE_MAP(CQuoteColButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CQuoteColButton::CreateButton(CWnd* parent, UINT id) {
    // The id is stored before Create because PaintTo picks the bitmap column from it. The bitmap
    // is loaded only while no handle is held, so a repeated call does not load over an attached
    // one.
    m_id = id;
    if (!m_bitmap.GetSafeHandle()) m_bitmap.LoadBitmap(kBitmap);
    return Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), parent, id);
}

// Each style owns a pair of columns, the forward button taking the second. The double modulo folds
// negative styles into 0 to 2: style -1 becomes 2. A disabled forward button in style 1 gets
// column 1 + 2 = 3, so the cell starts at (48, 9).
CPoint CQuoteColButton::CellOf(UINT id, int style, BOOL enabled) {
    const int column = (id == kForwardId ? 1 : 0) + 2 * (((style % 3) + 3) % 3);
    return CPoint(column * kCellWidth, enabled ? 0 : kCellHeight);
}

void CQuoteColButton::Frame(CDC* dc, const CRect& rect, BOOL sunken) {
    const COLORREF light = Entry(this, kFrameLight, RGB(255, 255, 255));
    const COLORREF dark = Entry(this, kFrameDark, RGB(64, 64, 64));
    dc->Draw3dRect(&rect, sunken ? dark : light, sunken ? light : dark);
}

void CQuoteColButton::PaintTo(CDC* dc, const CRect& rect) {
    if (!dc || !m_bitmap.GetSafeHandle()) return;
    const BOOL enabled = IsWindowEnabled();
    const CPoint cell = CellOf(m_id, SchemeStyle(this), enabled);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, cell.x, cell.y, kCellWidth, kCellHeight,
                   SRCCOPY);
    // The member bitmap has to leave the memory DC before that DC goes, since a bitmap can be
    // selected into only one DC at a time.
    memory.SelectObject(old);
    if (enabled) Frame(dc, rect, FALSE);
}

void CQuoteColButton::DrawItem(LPDRAWITEMSTRUCT item) {
    if (item) PaintTo(CDC::FromHandle(item->hDC), CRect(item->rcItem));
}

// PaintTo stretches its cell over the whole item, so reporting the erase as done avoids a flash of
// background.
BOOL CQuoteColButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CQuoteColButton::OnLButtonDown(UINT flags, CPoint point) {
    // The base class goes first because it may repaint the button through DrawItem, which would
    // cover the sunken frame with a raised one.
    CButton::OnLButtonDown(flags, point);
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Frame(&dc, client, TRUE);
}

void CQuoteColButton::OnLButtonUp(UINT flags, CPoint point) {
    CButton::OnLButtonUp(flags, point);
    // The base handler sends the click to the parent, which may destroy this button, so the handle
    // is tested before drawing.
    if (!GetSafeHwnd()) return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    Frame(&dc, client, FALSE);
    if (CWnd* parent = GetParent()) parent->SetFocus();
}
