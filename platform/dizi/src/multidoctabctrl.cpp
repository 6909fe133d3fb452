// The document tab strip: layout, painting, mouse and keys, notifications.
#include "dizi/multidoctabctrl.h"

#include "dizi/fontref.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CBaseMultiDocTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMultiDocTabCtrl, CBaseMultiDocTabCtrl)

BEGIN_MESSAGE_MAP(CBaseMultiDocTabCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

namespace {

constexpr int kPad = 6;          // text to tab edge
constexpr int kCloseSize = 14;   // close button room at a tab's end
constexpr int kArrow = 16;       // each scroll button
constexpr int kDragSlop = 4;     // pixels before a press becomes a drag

// The UTF-8 characters of a text.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Height of one character of a vertical tab: the taller of the font's cell and
// a square character, and a pixel between lines.
int LineHeight(HDC dc) {
    TEXTMETRIC tm{};
    ::GetTextMetrics(dc, &tm);
    SIZE size{0, 0};
    ::GetTextExtentPoint32(dc, "\xE5\x9C\x8B", 3, &size);   // a wide character
    return std::max<int>(tm.tmHeight, size.cx) + 1;
}

COLORREF Readable(COLORREF text, COLORREF face) {
    if (text != face) return text;
    int luma = (GetRValue(face) * 299 + GetGValue(face) * 587 + GetBValue(face) * 114) / 1000;
    return luma > 128 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

} // namespace

CBaseMultiDocTabCtrl::CBaseMultiDocTabCtrl(int style) : m_nStyle(style == 0 ? 0 : 1), m_bClose(style != 0) {
    m_colours[0] = ::GetSysColor(COLOR_BTNFACE);
    m_colours[1] = RGB(255, 255, 255);
    m_colours[2] = ::GetSysColor(COLOR_BTNFACE);
    m_colours[3] = RGB(0, 0, 0);
    m_colours[4] = RGB(64, 64, 64);
}

CBaseMultiDocTabCtrl::~CBaseMultiDocTabCtrl() = default;

BOOL CBaseMultiDocTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(nullptr, "", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HFONT CBaseMultiDocTabCtrl::Font() const {
    return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void CBaseMultiDocTabCtrl::Measure() {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, Font());
    m_nLine = LineHeight(dc);
    for (auto& tab : m_tabs) {
        if (IsVertical()) {
            tab.length = kPad * 2 + static_cast<int>(Characters(tab.text).size()) * m_nLine;
        } else {
            SIZE size{0, 0};
            ::GetTextExtentPoint32(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size);
            tab.length = kPad * 2 + size.cx + (m_bClose ? kCloseSize : 0);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

int CBaseMultiDocTabCtrl::Length() const {
    if (!m_hWnd) return 0;
    CRect client;
    GetClientRect(&client);
    return IsVertical() ? client.Height() : client.Width();
}

bool CBaseMultiDocTabCtrl::LastFits() const {
    int total = 0;
    for (int i = m_nFirst; i < GetItemCount(); ++i) total += m_tabs[i].length;
    return total <= Available();
}

bool CBaseMultiDocTabCtrl::Overflows() const {
    int total = 0;
    for (const auto& tab : m_tabs) total += tab.length;
    return total > Length();
}

int CBaseMultiDocTabCtrl::Available() const {
    return Overflows() ? std::max(0, Length() - 2 * kArrow) : Length();
}

int CBaseMultiDocTabCtrl::InsertItem(int index, LPCSTR text, LPARAM data) {
    index = std::clamp(index, 0, GetItemCount());
    m_tabs.insert(m_tabs.begin() + index, Tab{text ? text : "", data, 0});
    if (m_nCurSel >= index) ++m_nCurSel;
    if (m_nCurSel < 0) m_nCurSel = 0;
    RecalcLayout();
    return index;
}

BOOL CBaseMultiDocTabCtrl::DeleteItem(int index) {
    if (index < 0 || index >= GetItemCount()) return FALSE;
    m_tabs.erase(m_tabs.begin() + index);
    if (m_nCurSel > index || m_nCurSel >= GetItemCount()) --m_nCurSel;
    if (GetItemCount() == 0) m_nCurSel = -1;
    RecalcLayout();
    return TRUE;
}

void CBaseMultiDocTabCtrl::DeleteAllItems() {
    m_tabs.clear();
    m_nCurSel = -1;
    m_nFirst = 0;
    RecalcLayout();
}

CString CBaseMultiDocTabCtrl::GetItemText(int index) const {
    if (index < 0 || index >= GetItemCount()) return CString();
    return CString(m_tabs[index].text.c_str());
}

BOOL CBaseMultiDocTabCtrl::SetItemText(int index, LPCSTR text) {
    if (index < 0 || index >= GetItemCount()) return FALSE;
    m_tabs[index].text = text ? text : "";
    RecalcLayout();
    return TRUE;
}

LPARAM CBaseMultiDocTabCtrl::GetItemData(int index) const {
    return index >= 0 && index < GetItemCount() ? m_tabs[index].data : 0;
}

int CBaseMultiDocTabCtrl::SetCurSel(int index) {
    const int old = m_nCurSel;
    if (index < 0 || index >= GetItemCount()) return -1;
    m_nCurSel = index;
    ScrollIntoView(index);
    if (m_hWnd) Invalidate(FALSE);
    return old;
}

BOOL CBaseMultiDocTabCtrl::MoveItem(int from, int to) {
    const int n = GetItemCount();
    if (from < 0 || from >= n || to < 0 || to >= n) return FALSE;
    if (from == to) return TRUE;
    Tab tab = m_tabs[from];
    m_tabs.erase(m_tabs.begin() + from);
    m_tabs.insert(m_tabs.begin() + to, tab);
    if (m_nCurSel == from)
        m_nCurSel = to;
    else if (from < m_nCurSel && to >= m_nCurSel)
        --m_nCurSel;
    else if (from > m_nCurSel && to <= m_nCurSel)
        ++m_nCurSel;
    RecalcLayout();
    return TRUE;
}

void CBaseMultiDocTabCtrl::SetTabFont(CFont* font, BOOL redraw) {
    m_hFont = font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
    Measure();
    if (redraw) RecalcLayout();
}

void CBaseMultiDocTabCtrl::SetTabFont(CFontRef* font, BOOL redraw) {
    SetTabFont(font ? font->GetFont() : nullptr, redraw);
}

void CBaseMultiDocTabCtrl::SetColorStyle(const COLORREF* colours, int count) {
    for (int i = 0; colours && i < count && i < 5; ++i) m_colours[i] = colours[i];
    if (m_hWnd) Invalidate(FALSE);
}

void CBaseMultiDocTabCtrl::SetSysColorStyle(int style) {
    m_nSysStyle = style;
    if (m_hWnd) Invalidate(FALSE);
}

void CBaseMultiDocTabCtrl::ShowCloseButtons(BOOL show) {
    m_bClose = show && !IsVertical();
    RecalcLayout();
}

void CBaseMultiDocTabCtrl::ScrollIntoView(int index) {
    if (index < 0 || index >= GetItemCount()) return;
    if (!Overflows()) {
        m_nFirst = 0;
        return;
    }
    if (index < m_nFirst) {
        m_nFirst = index;
        return;
    }
    // Move the first tab on until the tab ends inside the room.
    const int room = Available();
    for (;;) {
        int end = 0;
        for (int i = m_nFirst; i <= index; ++i) end += m_tabs[i].length;
        if (end <= room || m_nFirst >= index) break;
        ++m_nFirst;
    }
}

void CBaseMultiDocTabCtrl::RecalcLayout() {
    Measure();
    if (!Overflows()) m_nFirst = 0;
    m_nFirst = std::clamp(m_nFirst, 0, std::max(0, GetItemCount() - 1));
    ScrollIntoView(m_nCurSel);
    if (m_hWnd) Invalidate(FALSE);
}

CRect CBaseMultiDocTabCtrl::GetItemRect(int index) const {
    if (index < m_nFirst || index >= GetItemCount() || !m_hWnd) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    int pos = 0;
    for (int i = m_nFirst; i < index; ++i) pos += m_tabs[i].length;
    const int room = Available();
    if (pos >= room) return CRect(0, 0, 0, 0);
    const int end = std::min(pos + m_tabs[index].length, room);
    return IsVertical() ? CRect(0, pos, client.right, end) : CRect(pos, 0, end, client.bottom);
}

CRect CBaseMultiDocTabCtrl::GetCloseRect(int index) const {
    if (!m_bClose) return CRect(0, 0, 0, 0);
    CRect r = GetItemRect(index);
    if (r.IsRectEmpty() || r.Width() < kCloseSize + kPad) return CRect(0, 0, 0, 0);
    const int mid = (r.top + r.bottom) / 2;
    return CRect(r.right - kCloseSize, mid - 5, r.right - 4, mid + 5);
}

CRect CBaseMultiDocTabCtrl::GetScrollRect(BOOL forward) const {
    if (!m_hWnd || !Overflows()) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    const int start = Length() - 2 * kArrow + (forward ? kArrow : 0);
    return IsVertical() ? CRect(0, start, client.right, start + kArrow)
                        : CRect(start, 0, start + kArrow, client.bottom);
}

int CBaseMultiDocTabCtrl::HitTest(POINT point) const {
    for (int i = m_nFirst; i < GetItemCount(); ++i)
        if (GetItemRect(i).PtInRect(point)) return i;
    return -1;
}

LRESULT CBaseMultiDocTabCtrl::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* owner = GetOwner();
    if (!owner || !::IsWindow(owner->m_hWnd)) return 0;
    return owner->SendMessage(message, wParam, lParam);
}

void CBaseMultiDocTabCtrl::SelectByUser(int index) {
    if (index < 0 || index >= GetItemCount() || index == m_nCurSel) return;
    const int old = m_nCurSel;
    HWND self = m_hWnd;
    Notify(kTabSelecting, index, old);
    if (!::IsWindow(self) || index >= GetItemCount()) return;   // the owner may have changed the tabs
    SetCurSel(index);
    Notify(kTabSelChanged, index, old);
}

void CBaseMultiDocTabCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

BOOL CBaseMultiDocTabCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CBaseMultiDocTabCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    Draw(&dc, client);
}

void CBaseMultiDocTabCtrl::DrawTab(CDC* dc, int index, const CRect& r) {
    const bool selected = index == m_nCurSel;
    const COLORREF face = m_colours[selected ? 1 : 2];
    const COLORREF text = Readable(m_colours[selected ? 3 : 4], face);
    const COLORREF line = Readable(m_colours[4], m_colours[0]);
    CRect body = r;
    if (IsVertical()) body.DeflateRect(selected ? 0 : 2, 1, 1, 1);
    else body.DeflateRect(1, selected ? 0 : 2, 1, 1);
    dc->FillSolidRect(&body, face);
    // Edges: a flat frame, or raised edges in the themed style.
    CPen pen(PS_SOLID, 1, line);
    CPen* oldPen = dc->SelectObject(&pen);
    if (IsVertical()) {
        dc->MoveTo(body.right - 1, body.top);
        dc->LineTo(body.left, body.top);
        dc->LineTo(body.left, body.bottom - 1);
        dc->LineTo(body.right, body.bottom - 1);
    } else {
        dc->MoveTo(body.left, body.bottom);
        dc->LineTo(body.left, body.top);
        dc->LineTo(body.right - 1, body.top);
        dc->LineTo(body.right - 1, body.bottom);
    }
    if (m_nSysStyle != 0 && selected) {
        CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        dc->SelectObject(&light);
        dc->MoveTo(body.left + 1, body.bottom - 1);
        dc->LineTo(body.left + 1, body.top + 1);
        dc->LineTo(body.right - 1, body.top + 1);
        dc->SelectObject(&pen);
    }
    dc->SelectObject(oldPen);

    CFont* oldFont = dc->SelectObject(CFont::FromHandle(Font()));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(text);
    const std::string& s = m_tabs[index].text;
    if (IsVertical()) {
        int y = body.top + kPad;
        for (const auto& ch : Characters(s)) {
            if (y + m_nLine > body.bottom) break;
            CSize size = dc->GetTextExtent(ch.c_str(), static_cast<int>(ch.size()));
            dc->TextOut(body.left + (body.Width() - size.cx) / 2, y, ch.c_str(), static_cast<int>(ch.size()));
            y += m_nLine;
        }
    } else {
        CRect textRect = body;
        textRect.DeflateRect(kPad, 0, kPad + (m_bClose ? kCloseSize - 4 : 0), 0);
        dc->DrawText(s.c_str(), static_cast<int>(s.size()), &textRect,
                     DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    dc->SelectObject(oldFont);

    CRect close = GetCloseRect(index);
    if (!close.IsRectEmpty() && (selected || m_nSysStyle == 0)) {
        CPen cross(PS_SOLID, 1, text);
        CPen* old = dc->SelectObject(&cross);
        CRect c = close;
        c.DeflateRect(2, 1);
        for (int k = 0; k < 2; ++k) {   // two pixels thick
            dc->MoveTo(c.left + k, c.top);
            dc->LineTo(c.right + k - 1, c.bottom);
            dc->MoveTo(c.right - 1 + k - 1, c.top);
            dc->LineTo(c.left + k - 1, c.bottom);
        }
        dc->SelectObject(old);
    }
}

void CBaseMultiDocTabCtrl::Draw(CDC* dc, const CRect& client) {
    dc->FillSolidRect(&client, m_colours[0]);
    for (int i = m_nFirst; i < GetItemCount(); ++i) {
        CRect r = GetItemRect(i);
        if (r.IsRectEmpty()) break;
        DrawTab(dc, i, r);
    }
    if (const CRect caption = CaptionRect(dc, client); !caption.IsRectEmpty()) {
        CFont* oldFont = dc->SelectObject(CFont::FromHandle(Font()));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(Readable(m_colours[4], m_colours[0]));
        CRect r = caption;
        dc->DrawText(m_strDelete.GetString(), m_strDelete.GetLength(), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->SelectObject(oldFont);
    }
    if (!Overflows()) return;
    // Arrow buttons: triangles pointing back and on; a spent direction is grey.
    const COLORREF ink = Readable(m_colours[4], m_colours[0]);
    for (int forward = 0; forward < 2; ++forward) {
        CRect r = GetScrollRect(forward);
        dc->FillSolidRect(&r, m_colours[2]);
        const bool can = forward ? !LastFits() : m_nFirst > 0;
        const COLORREF c = can ? ink : ::GetSysColor(COLOR_GRAYTEXT);
        const CPoint mid = r.CenterPoint();
        for (int k = 0; k < 4; ++k) {
            // k-th scan line of a 4-pixel triangle.
            const int d = forward ? k - 2 : 1 - k;
            if (IsVertical()) dc->FillSolidRect(mid.x - k, mid.y + d, 2 * k + 1, 1, c);
            else dc->FillSolidRect(mid.x + d, mid.y - k, 1, 2 * k + 1, c);
        }
    }
}

void CBaseMultiDocTabCtrl::SetDeleteStr(LPCSTR text) {
    const CString caption = text ? text : "";
    if (caption == m_strDelete) return;
    m_strDelete = caption;
    if (m_hWnd) Invalidate(FALSE);
}

CRect CBaseMultiDocTabCtrl::CaptionRect(CDC* dc, const CRect& client) const {
    if (m_strDelete.IsEmpty() || IsVertical() || Overflows() || !dc) return CRect(0, 0, 0, 0);
    int end = client.left;
    for (int i = m_nFirst; i < GetItemCount(); ++i) {
        const CRect r = GetItemRect(i);
        if (r.IsRectEmpty()) break;
        end = std::max(end, static_cast<int>(r.right));
    }
    CFont* oldFont = dc->SelectObject(CFont::FromHandle(Font()));
    const CSize size = dc->GetTextExtent(m_strDelete.GetString(), m_strDelete.GetLength());
    dc->SelectObject(oldFont);
    const int right = client.right - kPad;
    const int left = right - static_cast<int>(size.cx);
    if (left < end + kPad) return CRect(0, 0, 0, 0);
    return CRect(left, client.top, right, client.bottom);
}

CRect CBaseMultiDocTabCtrl::GetDeleteStrRect() {
    if (!m_hWnd) return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    return CaptionRect(&dc, client);
}

void CBaseMultiDocTabCtrl::Printing(CDC* dc, double scale) {
    if (!dc || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // The strip draws itself in its own pixels at the DC's origin. A printer
    // or preview DC that already maps the page's pixels to the paper scales
    // it; a plain DC is given the scale here.
    const int saved = dc->SaveDC();
    if (dc->GetMapMode() == MM_TEXT && scale > 0 && scale != 1.0) {
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(client.Width(), client.Height());
        dc->SetViewportExt(static_cast<int>(client.Width() * scale), static_cast<int>(client.Height() * scale));
    }
    dc->IntersectClipRect(&client);
    Draw(dc, client);
    dc->RestoreDC(saved);
}

void CBaseMultiDocTabCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    for (int forward = 0; forward < 2; ++forward) {
        if (GetScrollRect(forward).PtInRect(point)) {
            if (forward && !LastFits()) ++m_nFirst;
            if (!forward && m_nFirst > 0) --m_nFirst;
            Invalidate(FALSE);
            return;
        }
    }
    const int index = HitTest(point);
    if (index < 0) return;
    if (GetCloseRect(index).PtInRect(point)) {
        Notify(kTabClose, index, 0);
        return;
    }
    SelectByUser(index);
    if (!::IsWindow(m_hWnd) || index >= GetItemCount()) return;
    m_nDragTab = m_nDragFrom = HitTest(point);
    m_ptDown = point;
    m_bDragging = false;
    SetCapture();
}

void CBaseMultiDocTabCtrl::OnMouseMove(UINT, CPoint point) {
    if (m_nDragTab < 0) return;
    const int moved = IsVertical() ? std::abs(point.y - m_ptDown.y) : std::abs(point.x - m_ptDown.x);
    if (!m_bDragging && moved < kDragSlop) return;
    m_bDragging = true;
    // The tab under the mouse (along the strip) takes the dragged tab's place.
    CPoint along = point;
    if (IsVertical()) along.x = 1;
    else along.y = 1;
    const int over = HitTest(along);
    if (over >= 0 && over != m_nDragTab) {
        MoveItem(m_nDragTab, over);
        m_nDragTab = over;
        UpdateWindow();
    }
}

void CBaseMultiDocTabCtrl::OnLButtonUp(UINT, CPoint) {
    const int from = m_nDragFrom, to = m_nDragTab;
    const bool dragged = m_bDragging;
    m_nDragTab = m_nDragFrom = -1;
    m_bDragging = false;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (dragged && from >= 0 && to >= 0 && from != to) FinishMove(from, to);
}

void CBaseMultiDocTabCtrl::FinishMove(int from, int to) {
    // The owner keeps its own list in tab order: a move it does not take up
    // (answers 0, as an owner that does not know the message does) is undone.
    HWND self = m_hWnd;
    if (Notify(kTabMoved, from, to) == 0 && ::IsWindow(self) && to < GetItemCount()) MoveItem(to, from);
}

void CBaseMultiDocTabCtrl::OnCaptureChanged(CWnd* wnd) {
    if (wnd && wnd->m_hWnd == m_hWnd) return;
    if (m_nDragTab >= 0 && m_bDragging && m_nDragFrom != m_nDragTab) {
        const int from = m_nDragFrom, to = m_nDragTab;
        m_nDragTab = m_nDragFrom = -1;
        m_bDragging = false;
        FinishMove(from, to);
        return;
    }
    m_nDragTab = m_nDragFrom = -1;
    m_bDragging = false;
}

void CBaseMultiDocTabCtrl::OnRButtonUp(UINT, CPoint point) {
    CWnd* owner = GetOwner();
    if (!owner) return;
    POINT pt = point;
    ::MapWindowPoints(m_hWnd, owner->m_hWnd, &pt, 1);
    Notify(kTabContextMenu, reinterpret_cast<WPARAM>(&pt), 0);
}

UINT CBaseMultiDocTabCtrl::OnGetDlgCode() {
    return DLGC_WANTARROWS;
}

void CBaseMultiDocTabCtrl::OnKeyDown(UINT ch, UINT, UINT) {
    const UINT back = IsVertical() ? VK_UP : VK_LEFT;
    const UINT on = IsVertical() ? VK_DOWN : VK_RIGHT;
    if (ch == back && m_nCurSel > 0) SelectByUser(m_nCurSel - 1);
    else if (ch == on && m_nCurSel + 1 < GetItemCount()) SelectByUser(m_nCurSel + 1);
    else if (ch == VK_HOME) SelectByUser(0);
    else if (ch == VK_END) SelectByUser(GetItemCount() - 1);
}
