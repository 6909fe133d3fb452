// The colour-scheme tab strip: layout, slices, hit test by the slanted
// edges, printing, buttons and their tips.
#include "dizi/qvcolortabctrl.h"

#include "dizi/qvtooltip.h"
#include "edition.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Lays out, paints and hit-tests a strip of tabs with slanted edges. RecalcTabLayout measures the
// tabs, decides whether they fit, picks the visible run and places the buttons. DrawTabList and
// HitTestTab then walk that run in the same steps, an edge cell and a body for each tab and one
// closing cell, so the three have to change together. The tab faces are copied from a bitmap cut
// by the slices below, in the arrangement MakeTagBitmap paints. The colour source is a single
// pointer shared by the instances of the class.
CQVColorTabCtrl::SchemeColorSource g_source = nullptr;

// Slices of the tag strip (x, width).
struct Slice {
    int x, width;
};
constexpr Slice kSelectedBody{10, 42}, kOtherBody{82, 56};
constexpr Slice kFirstEdgeSelected{0, 10}, kFirstEdge{72, 10};
constexpr Slice kEdgeBeforeSelected{256, 10}, kEdgeAfterSelected{308, 10}, kEdgeBetween{138, 10};
constexpr Slice kEndSelected{52, 10}, kEnd{440, 10};

// Where a point falls in an edge cell split along its diagonals: u and v
// run from 0 to 1 across and down.
bool AboveMainDiagonal(double u, double v) { return v < u; }       // the top-right half
bool AboveAntiDiagonal(double u, double v) { return v < 1 - u; }   // the top-left half
bool InLeftQuarter(double u, double v) { return u < v && u < 1 - v; }
bool InRightQuarter(double u, double v) { return u > v && u > 1 - v; }

void Triangle(CDC* dc, POINT a, POINT b, POINT c, COLORREF colour) {
    CBrush brush(colour);
    CPen pen(PS_SOLID, 1, colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    POINT pts[3] = {a, b, c};
    dc->Polygon(pts, 3);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

}  // namespace

IMPLEMENT_DYNAMIC(CQVColorTabCtrl, CQVTabCtrl)

BEGIN_MESSAGE_MAP(CQVColorTabCtrl, CQVTabCtrl)
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CQVColorTabCtrl::SetSchemeColorSource(SchemeColorSource source) { g_source = source; }

CQVColorTabCtrl::CQVColorTabCtrl() = default;

CQVColorTabCtrl::~CQVColorTabCtrl() {
    if (m_pToolTip && ::IsWindow(m_pToolTip->m_hWnd)) m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

// An installed source is asked first and is given this control, so it can answer differently for
// different strips. Without one, fixed text colours and the system's button face serve; entries
// not named here get the face colour.
COLORREF CQVColorTabCtrl::GetSchemeColor(int entry) {
    if (g_source) return g_source(this, entry);
    switch (entry) {
    case kColorSelText: return RGB(0, 0, 0);
    case kColorText: return RGB(64, 64, 64);
    default: return ::GetSysColor(COLOR_BTNFACE);
    }
}

void CQVColorTabCtrl::SetTabFont(CFont* font, BOOL repaint) {
    if (!font || !font->GetSafeHandle()) return;
    LOGFONT lf{};
    font->GetLogFont(&lf);
    // Name, weight and style are taken over, but the character height is set to 12 pixels whatever
    // size is passed in.
    lf.lfHeight = -12;
    // Deleted after the LOGFONT was read, so passing m_font itself works.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    RecalcTabLayout();
    if (repaint && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CQVColorTabCtrl::SetTagStyle(int first, int second) {
    m_nStyle = first;
    m_nTagStyle2 = second;
    if (m_hWnd) Invalidate(FALSE);
}

int CQVColorTabCtrl::GetTabTextWidth(int, BOOL, const CString& text) {
    CClientDC dc(m_hWnd ? this : nullptr);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    const CSize size = dc.GetTextExtent(text.GetString(), text.GetLength());
    if (old) dc.SelectObject(old);
    return size.cx;
}

int CQVColorTabCtrl::GetButtonAreaWidth() {
    if (!m_hWnd) return 1;
    CRect client;
    GetClientRect(&client);
    // Four square buttons as high as the strip, plus one pixel: 81 for a height of 20. The menu
    // button is counted whether or not it is wanted.
    return 4 * client.Height() + 1;
}

void CQVColorTabCtrl::RecalcTabLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int count = GetTabCount();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        m_tabs[i].width = GetTabTextWidth(i, i == m_nCurSel, m_tabs[i].text);
        total += m_tabs[i].width + kEdge;
    }
    // Besides the tabs there has to be room for the end piece and one square of the strip's
    // height, where PlaceColorButtons puts the menu button when the tabs fit.
    m_bScrollMode = count > 0 && total + client.Height() + kEdge > client.Width();
    if (!m_bScrollMode) {
        m_nFirstVisible = 0;
        m_nVisibleCount = count;
    } else {
        // The visible run is built around the selection, so scroll mode needs one; count is above
        // 0 here, which makes index 0 valid.
        if (m_nCurSel < 0) m_nCurSel = 0;
        const int avail = client.Width() - GetButtonAreaWidth();
        // The room for whole tabs: what is left of the tab area after the
        // end piece. The selection is counted in view against the same room
        // as the visible tabs below, so it never ends just outside them.
        const int room = avail - kEdge;
        m_nFirstVisible = std::clamp(m_nFirstVisible, 0, count - 1);
        if (m_nFirstVisible > m_nCurSel) {
            m_nFirstVisible = m_nCurSel;
        } else {
            int whole = 0;
            for (int i = m_nFirstVisible, used = 0; i < count; ++i) {
                used += m_tabs[i].width + kEdge;
                if (used > room) break;
                ++whole;
            }
            // A selection beyond the whole tabs becomes the first visible one. Cells of 60 in a
            // room of 130 give whole = 2, so with the run starting at 0, selecting tab 2 moves the
            // start to 2, while tab 1 leaves it alone.
            if (m_nCurSel >= m_nFirstVisible + whole) m_nFirstVisible = m_nCurSel;
        }
        // The tabs that fit whole with the end piece (a cut one would show
        // its name behind "..."; the first is shown in any case), then earlier
        // tabs brought back while they fit into what is left.
        int remain = room;
        m_nVisibleCount = 0;
        for (int i = m_nFirstVisible; i < count; ++i) {
            const int need = m_tabs[i].width + kEdge;
            // The first tab goes in even if it is wider than the room. That makes remain negative,
            // which ends this loop and keeps the one below from adding tabs.
            if (m_nVisibleCount > 0 && need > remain) break;
            remain -= need;
            ++m_nVisibleCount;
        }
        if (m_nFirstVisible + m_nVisibleCount == count) {
            // Fills the gap after the last tab. Five cells of 60 in a room of 200, starting at tab
            // 4: one is shown and 140 is left, so tabs 3 and 2 come back, 20 remains and the run
            // is 2 to 4.
            while (m_nFirstVisible > 0 && m_tabs[m_nFirstVisible - 1].width + kEdge <= remain) {
                --m_nFirstVisible;
                remain -= m_tabs[m_nFirstVisible].width + kEdge;
                ++m_nVisibleCount;
            }
        }
    }
    EnsureToolTips();
    PlaceColorButtons(total);
    Invalidate(FALSE);
}

void CQVColorTabCtrl::EnsureToolTips() {
    // Called on each layout, but the tips are made once, after the buttons exist. A failed Create
    // leaves the pointer null, so the next layout tries again.
    if (m_pToolTip || !m_pButtons[0]) return;
    m_pToolTip = new CQVToolTip;
    if (!m_pToolTip->Create(this)) {
        delete m_pToolTip;
        m_pToolTip = nullptr;
        return;
    }
    struct Text {
        Button button;
        UINT id;
        const char* traditional;
        const char* simplified;
    };
    static const Text kTexts[] = {{ButtonMenu, 47252, "頁籤清單", "页签列表"},
                                  {ButtonBack, 47249, "上一個頁籤", "上一个页签"},
                                  {ButtonOn, 47250, "下一個頁籤", "下一个页签"},
                                  {ButtonRotate, 47251, "自動輪播", "自动轮播"}};
    for (const Text& t : kTexts) {
        // A strip of its own may give its own words.
        CString text = GetToolTipText(t.button);
        // Next in line is the string resource; the built-in words serve if that is missing or
        // empty.
        if (text.IsEmpty() && (!text.LoadString(t.id) || text.IsEmpty()))
            text = dizi::EditionText(t.traditional, t.simplified);
        m_pToolTip->AddWindowTool(GetButton(t.button), text);
    }
}

void CQVColorTabCtrl::PlaceColorButtons(int total) {
    if (!m_pButtons[0]) return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    auto place = [&](Button b, bool show, int left) {
        CWnd* w = GetButton(b);
        if (!w || !w->m_hWnd) return;
        if (show) w->SetWindowPos(nullptr, left, 0, h, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else w->ShowWindow(SW_HIDE);
    };
    if (m_bScrollMode) {
        // From the right edge inwards, with x moving by one button per call. With right = 400 and
        // h = 20 the menu is at 380, rotate at 360, on at 340 and back at 320; without the menu
        // the other three sit 20 further right.
        int x = client.right;
        place(ButtonMenu, m_bWantMenu, m_bWantMenu ? (x -= h) : 0);
        place(ButtonRotate, true, x -= h);
        place(ButtonOn, true, x -= h);
        place(ButtonBack, true, x -= h);
    } else {
        place(ButtonBack, false, 0);
        place(ButtonOn, false, 0);
        place(ButtonRotate, false, 0);
        place(ButtonMenu, m_bWantMenu && GetTabCount() > 0, total + kEdge);
    }
}

// Returns a tab index, or -1 where the point belongs to none. tabRect is written for a hit on a
// body or on the end piece; a hit on another edge cell leaves it as it was, so the caller has to
// give it a value beforehand.
int CQVColorTabCtrl::HitTestTab(CPoint point, CRect* tabRect) {
    if (GetTabCount() == 0 || m_nVisibleCount <= 0) return -1;
    const CRect list = GetTabListRect();
    if (point.y < list.top || point.y >= list.bottom) return -1;
    const double height = std::max(1, list.Height());
    int x = list.left;
    const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
    for (int i = m_nFirstVisible; i <= last; ++i) {
        if (point.x >= x && point.x < x + kEdge) {
            // The half pixel takes the middle of the pixel, which keeps u and v strictly between 0
            // and 1.
            const double u = (point.x - x + 0.5) / kEdge, v = (point.y - list.top + 0.5) / height;
            if (i == m_nFirstVisible) return AboveAntiDiagonal(u, v) ? i : -1;
            // Two tabs share this cell. A selected tab has the first claim and leaves its
            // neighbour the left quarter; otherwise the left neighbour comes first. Index i - 1
            // lies in the visible run because the first visible tab was dealt with above.
            if (i == m_nCurSel) {
                if (AboveMainDiagonal(u, v)) return i;
                return InLeftQuarter(u, v) ? i - 1 : -1;
            }
            if (AboveAntiDiagonal(u, v)) return i - 1;
            return InRightQuarter(u, v) ? i : -1;
        }
        CRect body(x + kEdge, list.top, std::min<int>(x + kEdge + m_tabs[i].width, list.right), list.bottom);
        if (body.PtInRect(point)) {
            if (tabRect) *tabRect = body;
            return i;
        }
        x += kEdge + m_tabs[i].width;
    }
    if (point.x >= x && point.x < x + kEdge) {
        const double u = (point.x - x + 0.5) / kEdge, v = (point.y - list.top + 0.5) / height;
        if (AboveAntiDiagonal(u, v)) {
            if (tabRect) *tabRect = CRect(x, list.top, x + kEdge, list.bottom);
            return last;
        }
    }
    return -1;
}

void CQVColorTabCtrl::DrawTabList(CDC* dc, const CRect& rect) {
    if (!dc || GetTabCount() == 0) return;
    CFont* oldFont = m_font.GetSafeHandle() ? dc->SelectObject(&m_font) : nullptr;
    const COLORREF back = GetSchemeColor(kColorBack);
    dc->FillSolidRect(&rect, back);
    const int tag = GetTagIndex();
    CBitmap* strip = tag >= 0 && tag < kTagBitmaps ? m_TagBitmap[tag] : nullptr;
    // Without a bitmap for the current style just the background is painted.
    if (!strip || !strip->GetSafeHandle()) {
        if (oldFont) dc->SelectObject(oldFont);
        return;
    }
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* oldBitmap = mem.SelectObject(strip);
    const int top = rect.top, h = rect.Height();
    // Saves the clip region along with the text colour and background mode that change below;
    // RestoreDC(-1) brings them back.
    dc->SaveDC();
    dc->IntersectClipRect(&rect);
    auto blit = [&](int x, int width, const Slice& s) {
        // A slice is stretched to the width asked for and the strip's height, so one body picture
        // serves tabs of different widths.
        dc->StretchBlt(x, top, width, h, &mem, s.x, 0, s.width, kTagHeight, SRCCOPY);
    };
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SetBkMode(TRANSPARENT);
    int x = rect.left;
    const int last = std::min(GetTabCount(), m_nFirstVisible + m_nVisibleCount) - 1;
    for (int i = m_nFirstVisible; i <= last; ++i) {
        const bool selected = i == m_nCurSel;
        // The edge before the tab.
        if (i == m_nFirstVisible) {
            blit(x, kEdge, selected ? kFirstEdgeSelected : kFirstEdge);
        } else if (selected) {
            Triangle(dc, {x, top}, {x + kEdge, top + h}, {x + kEdge, top}, back);
            blit(x, kEdge, kEdgeBeforeSelected);
        } else if (i - 1 == m_nCurSel) {
            Triangle(dc, {x, top}, {x, top + h}, {x + kEdge, top}, back);
            blit(x, kEdge, kEdgeAfterSelected);
        } else {
            blit(x, kEdge, kEdgeBetween);
        }
        // The body and its text.
        const int width = m_tabs[i].width;
        // The text rectangle ends at the visible edge, so a cut name gets its dots there, while
        // the blit keeps the full width and is clipped.
        CRect body(x + kEdge, top, std::min<int>(x + kEdge + width, rect.right), top + h);
        if (body.left < body.right) {
            blit(body.left, width, selected ? kSelectedBody : kOtherBody);
            dc->SetTextColor(GetSchemeColor(selected && m_bKeepSelectedColor ? kColorSelText : kColorText));
            const CString& text = m_tabs[i].text;
            CSize extent = dc->GetTextExtent(text.GetString(), text.GetLength());
            if (tm.tmInternalLeading < 3) {
                CRect tr = body;
                // In a body 20 high with text of 12, 20 is more than 16, so the rectangle shrinks
                // to the lowest 14 pixels and the name sits near the bottom.
                if (tr.Height() > extent.cy + 4) tr.top = tr.bottom - extent.cy - 2;
                dc->DrawText(text.GetString(), text.GetLength(), &tr, DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
            } else {
                dc->DrawText(text.GetString(), text.GetLength(), &body,
                             DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
            }
        }
        x += kEdge + width;
    }
    // The end piece, then the background to the right.
    Triangle(dc, {x, top}, {x, top + h}, {x + kEdge, top}, back);
    blit(x, kEdge, last == m_nCurSel ? kEndSelected : kEnd);
    if (x + kEdge < rect.right) dc->FillSolidRect(x + kEdge, top, rect.right - x - kEdge, h, back);
    dc->RestoreDC(-1);
    mem.SelectObject(oldBitmap);
    if (oldFont) dc->SelectObject(oldFont);
}

// Renders the strip into a screen bitmap and sends it to the target as device-independent bits,
// since a bitmap made for the screen need not suit a printer's DC. A failure on the way ends the
// method with nothing printed.
void CQVColorTabCtrl::PrintTabs(CDC* dc) {
    if (!dc || !m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (w <= 0 || h <= 0) return;
    CClientDC screen(nullptr);
    CDC mem;
    CBitmap picture;
    if (!mem.CreateCompatibleDC(&screen) || !picture.CreateCompatibleBitmap(&screen, w, h))
        return;  // no memory: nothing printed
    CBitmap* old = mem.SelectObject(&picture);
    mem.FillSolidRect(&client, m_crBack);
    DrawTabList(&mem, GetTabListRect());
    PrintingScrollControl(&mem);
    // GetDIBits requires that the bitmap is not selected into a DC.
    mem.SelectObject(old);
    // The picture as device-independent bits, as few bits per pixel as hold
    // the screen's colours: 1 for a monochrome screen, else 24 (the 4- and
    // 8-bit forms need a palette, which this system's screens do not have).
    const int depth = screen.GetDeviceCaps(BITSPIXEL) * std::max(1, screen.GetDeviceCaps(PLANES));
    const WORD bitCount = depth <= 1 ? 1 : 24;
    std::vector<BYTE> header;
    std::vector<BYTE> bits;
    try {
        header.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        // Rows are padded to four bytes: 101 pixels at 24 bits are 303 bytes and take (2424 + 31)
        // / 32 * 4 = 304.
        bits.assign(static_cast<size_t>((w * bitCount + 31) / 32 * 4) * static_cast<size_t>(h), 0);
    } catch (const std::bad_alloc&) {
        return;  // no memory: nothing printed
    }
    auto* info = reinterpret_cast<BITMAPINFO*>(header.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = w;
    info->bmiHeader.biHeight = h;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bitCount;
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = bitCount == 1 ? 2 : 0;
    if (::GetDIBits(screen.GetSafeHdc(), static_cast<HBITMAP>(picture.GetSafeHandle()), 0, static_cast<UINT>(h),
                    bits.data(), info, DIB_RGB_COLORS) <= 0)
        return;
    ::StretchDIBits(dc->GetSafeHdc(), 0, 0, w, h, 0, 0, w, h, bits.data(), info, DIB_RGB_COLORS, SRCCOPY);
}

BOOL CQVColorTabCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW)) {
        ::SetCursor(arrow);
        return TRUE;
    }
    return CQVTabCtrl::OnSetCursor(pWnd, nHitTest, message);
}

// In a dialog the arrow keys would otherwise move the focus and not reach OnKeyDown.
UINT CQVColorTabCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CQVColorTabCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const int count = GetTabCount();
    int next = m_nCurSel;
    switch (nChar) {
    case VK_LEFT: next = std::max(0, m_nCurSel - 1); break;
    case VK_RIGHT: next = std::min(count - 1, m_nCurSel + 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: CQVTabCtrl::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    // The ends are stops, with no wrapping round. Without tabs next can be -1, which the count
    // test keeps from SetCurSel.
    if (count > 0 && next != m_nCurSel) SetCurSel(next, TRUE);
}

void CQVColorTabCtrl::OnDestroy() {
    if (m_pToolTip && ::IsWindow(m_pToolTip->m_hWnd)) m_pToolTip->DestroyWindow();
    CQVTabCtrl::OnDestroy();
}

// Paints the full set of slices from four colours. The caller owns the returned bitmap and has to
// delete it; null means that the DC or the bitmap could not be created.
HBITMAP CQVColorTabCtrl::MakeTagBitmap(COLORREF selected, COLORREF other, COLORREF frame, COLORREF back) {
    CClientDC screen(nullptr);
    CDC mem;
    CBitmap strip;
    // Made compatible with the screen and not with mem, whose initial one-bit bitmap would give a
    // monochrome strip.
    if (!mem.CreateCompatibleDC(&screen) || !strip.CreateCompatibleBitmap(&screen, kTagWidth, kTagHeight)) return nullptr;
    CBitmap* old = mem.SelectObject(&strip);
    mem.FillSolidRect(0, 0, kTagWidth, kTagHeight, back);
    const int h = kTagHeight;
    auto body = [&](const Slice& s, COLORREF face) {
        mem.FillSolidRect(s.x, 0, s.width, h, face);
        mem.FillSolidRect(s.x, 0, s.width, 1, frame);
    };
    // An edge cell: the tab on its left slants down to the right, the tab on
    // its right slants up from the left; faces as given, `none` for no tab.
    auto edge = [&](const Slice& s, COLORREF left, COLORREF right, bool hasLeft, bool hasRight) {
        for (int y = 0; y < h; ++y) {
            // In a cell 10 wide the split lies 0 pixels in at the top row and 5 in half way down.
            // The right tab's edge mirrors it, so both faces widen towards the bottom.
            const int split = s.x + y * s.width / h;  // the left tab's edge runs from top-left to bottom-right
            if (hasLeft) mem.FillSolidRect(s.x, y, split - s.x, 1, left);
            if (hasRight) mem.FillSolidRect(s.x + s.width - (split - s.x) - 1, y, split - s.x + 1, 1, right);
            // The lines come after both faces, which overlap in the lower half and would cover
            // them.
            if (hasLeft) mem.SetPixel(split, y, frame);
            if (hasRight) mem.SetPixel(s.x + s.width - 1 - (split - s.x), y, frame);
        }
        mem.FillSolidRect(s.x, 0, s.width, 1, frame);
    };
    body(kSelectedBody, selected);
    body(kOtherBody, other);
    edge(kFirstEdgeSelected, back, selected, false, true);
    edge(kFirstEdge, back, other, false, true);
    edge(kEdgeBeforeSelected, other, selected, true, true);
    edge(kEdgeAfterSelected, selected, other, true, true);
    edge(kEdgeBetween, other, other, true, true);
    edge(kEndSelected, selected, back, true, false);
    edge(kEnd, other, back, true, false);
    mem.SelectObject(old);
    // Detach gives up ownership; otherwise the destructor of strip would delete the bitmap on
    // return.
    return static_cast<HBITMAP>(strip.Detach());
}
