// The ticker tape base: items, the step, painting by tiles, hit codes, hover,
// press and drag.
#include "panes/shared/marqueewnd.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <string_view>

namespace {

// Pixels per step by speed index, before GetStepPixels scales them by the font size: index 0 moves
// 4 pixels, index 3 moves 2.
constexpr int kStepTable[7] = {4, 1, 1, 2, 1, 1, 1};
constexpr int kBackground = 20;
constexpr int kText = 21;
constexpr int kFreeCursor = 995;
constexpr UINT kItemMenu = 9001;

// The remainder with the sign of the divisor's (offsets wrap into 0..W-1).
int Wrap(int value, int width)
{
    // The C++ remainder takes the sign of the dividend, so a negative one is moved up by one
    // width: -30 in a width of 100 becomes 70.
    const int r = value % width;
    return r < 0 ? r + width : r;
}

// The first `count` characters of a UTF-8 text (never half a character).
CString MarqueeTipPrefix(const CString& text, int count)
{
    const std::string_view bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
    size_t at = 0;
    for (int n = 0; n < count && at < bytes.size(); ++n)
        at += win32::Utf8SeqLen(bytes, at);
    // A sequence cut off at the end of the text can carry `at` past the last byte, so the length
    // is limited to what is there.
    return CString(bytes.data(), static_cast<int>(std::min(at, bytes.size())));
}

} // namespace

// ---- speed ----

int CMarqueeData::SetSpeed(int index)
{
    // An index outside 0 to 6 is refused with -1 and the speed stays; otherwise the previous index
    // is returned.
    if (index < 0 || index > 6)
        return -1;
    const int old = m_speed;
    m_speed = index;
    return old;
}

// Larger fonts move faster, in integer arithmetic: speed 3 with size 18 gives 2 * 18 / 12 = 3
// pixels, speed 1 gives 1.
int CMarqueeData::GetStepPixels() const
{
    int step = kStepTable[std::clamp(m_speed, 0, 6)];
    if (m_fontSize > 12)
        step = step * m_fontSize / 12;
    return std::max(step, 1);
}

// ---- base item ----

void CMarqueeItem::Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0, CFont*)
{
    CRect rect(m_rect);
    rect.OffsetRect(x, y);
    CRect meet;
    // Items outside the area to be painted are skipped before the DC is changed.
    if (!meet.IntersectRect(&rect, &clip))
        return;
    const COLORREF colour = scheme ? scheme->GetColor(kText) : RGB(255, 255, 255);
    CFont* old = font0 ? dc->SelectObject(font0) : nullptr;
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    dc->DrawText(m_text, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    // hoverPart is the hover code relative to this item, so 1 means that the pointer is on its
    // text, which is then underlined.
    if (hoverPart == 1) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->MoveTo(rect.left, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
        dc->SelectObject(oldPen);
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(mode);
    if (old)
        dc->SelectObject(old);
}

// Fills m_rect with the size of the text, starting at 0, 0. Widths and hit tests rest on it, so it
// has to run after a change of text or font.
void CMarqueeItem::Measure(CDC* dc, CFontRef* font0, CFontRef*)
{
    CFont* old = font0 ? dc->SelectObject(font0->GetFont()) : nullptr;
    CRect rect(0, 0, 0, 0);
    dc->DrawText(m_text, &rect, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    m_rect = rect;
    if (old)
        dc->SelectObject(old);
}

// Takes coordinates relative to the item and returns the part hit, 0 for none. The part becomes
// the last digit of the window's hit code, so an override has to stay within 1 to 9.
int CMarqueeItem::HitTest(int x, int y)
{
    return CRect(m_rect).PtInRect(CPoint(x, y)) ? 1 : 0;
}

// The item is wider than its text by its base height, which leaves a space before the next item:
// base height 16 and text 50 give 66. The minimum is 20.
int CMarqueeItem::GetWidth() { return std::max(GetBaseHeight() + GetTextWidth(), 20); }

RECT CMarqueeItem::GetPartRect(int part) { return part == 1 ? m_rect : RECT{0, 0, 0, 0}; }

int CMarqueeItem::GetTextWidth() { return m_rect.right - m_rect.left; }

CString CMarqueeItem::GetToolTipText(int part) const
{
    return part == 1 ? CString("MarqueeItemName") : CString("無此 ToolTip");
}

// The rectangle is copied with the text, so the copy has the same width without being measured
// again.
void CMarqueeItem::CopyFrom(const CMarqueeItem& other)
{
    m_rect = other.m_rect;
    m_text = other.m_text;
}

void CMarqueeItem::OnContextMenu(CMarqueeWnd* wnd, int screenX, int screenY)
{
    if (!wnd || !wnd->GetSafeHwnd())
        return;
    CMenu menu;
    if (!menu.LoadMenu(kItemMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Step does nothing while the window is busy, so the tape stands still under the open menu.
    // The previous state is kept for restoring.
    const BOOL busy = wnd->SetBusy(TRUE);
    HWND self = wnd->GetSafeHwnd();
    CXTPCommandBars::TrackPopupMenu(popup, 0, screenX, screenY, wnd);
    // A command may have destroyed the window while the menu was open, so the saved handle is
    // checked before `wnd` is used again.
    if (::IsWindow(self))
        wnd->SetBusy(busy);
    menu.DestroyMenu();
}

// ---- window ----

BEGIN_MESSAGE_MAP(CMarqueeWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(CMarqueeWnd::kStepMessage, OnStepMessage)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_CANCELMODE()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_SETCURSOR()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolText)
END_MESSAGE_MAP()

CMarqueeWnd::CMarqueeWnd() = default;

CMarqueeWnd::~CMarqueeWnd()
{
    // The worker is stopped before the items and cursors are released.
    m_timer.Stop();
    if (m_itemCursor)
        ::DestroyCursor(m_itemCursor);
    if (m_freeCursor)
        ::DestroyCursor(m_freeCursor);
    for (CMarqueeItemArray& segment : m_segments) {
        for (CMarqueeItem* item : segment)
            delete item;
        segment.clear();
    }
}

BOOL CMarqueeWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    // The class registered here has no background brush; the background is painted by
    // EraseBackground.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::PreCreateWindow(cs);
}

// Starts at 1 by 1 pixel, so the parent has to size the window. If the timer cannot start, the
// window is destroyed again and success means that both exist.
BOOL CMarqueeWnd::Create(CWnd* parent, int id)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), parent, static_cast<UINT>(id)))
        return FALSE;
    if (!m_timer.Start(GetSafeHwnd(), kStepMessage, kStepPeriodMs)) {
        DestroyWindow();
        return FALSE;
    }
    // Without this, MFC would not call OnToolHitTest for the window.
    EnableToolTips(TRUE);
    return TRUE;
}

// The timer counts its pauses, so m_paused lets repeated calls with the same value through once.
// Step also checks the flag, which stops messages that were already in the queue.
void CMarqueeWnd::PauseThread(BOOL pause)
{
    if (pause && !m_paused) {
        m_timer.Pause();
        m_paused = TRUE;
    } else if (!pause && m_paused) {
        m_timer.Resume();
        m_paused = FALSE;
    }
}

BOOL CMarqueeWnd::SetBusy(BOOL busy)
{
    const BOOL old = m_busy;
    m_busy = busy;
    return old;
}

int CMarqueeWnd::ClientWidth()
{
    if (!GetSafeHwnd())
        return 0;
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

// Empties the segments in use and goes back to a single one.
void CMarqueeWnd::ClearItems()
{
    for (int i = 0; i < std::max(m_segmentCount, 1); ++i)
        DeleteItems(m_segments[i]);
    m_segmentCount = 1;
    std::fill(std::begin(m_segmentWidths), std::end(m_segmentWidths), 0);
    int parentWidth = 0;
    if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr) {
        CRect r;
        parent->GetClientRect(&r);
        parentWidth = r.Width();
    }
    // A negative offset is empty tape ahead of the first item; with the parent's width, new
    // content comes in from the right edge.
    m_offset = -parentWidth;
    if (GetSafeHwnd())
        Invalidate();
}

int CMarqueeWnd::GetContentWidth() const
{
    int width = 0;
    for (int i = 0; i < m_segmentCount; ++i)
        width += m_segmentWidths[i];
    // At least 1, because the callers divide by this width.
    return std::max(width, 1);
}

CColorSet* CMarqueeWnd::Scheme() { return GetColorSetOfWnd(this); }

// Centres the tallest item: a client height of 40 and a base height of 16 give 12. Painting, hit
// testing and the tip rectangles share this value, so text and pointer stay matched.
int CMarqueeWnd::TopMargin()
{
    int base = 0;
    for (int i = 0; i < m_segmentCount; ++i)
        for (CMarqueeItem* item : m_segments[i])
            base = std::max(base, item->GetBaseHeight());
    if (base == 0 || !GetSafeHwnd())
        return 1;
    CRect client;
    GetClientRect(&client);
    return std::clamp((client.Height() - base) / 2, 1, base);
}

// ---- items ----

void CMarqueeWnd::RefillItems()
{
    // Trimming lowers m_offset by the widths it removes, so the segment is measured again once the
    // new items are in.
    TrimScrolledItems(m_segments[0]);
    AppendItems(m_segments[0]);
    MeasureSegment(0);
}

// `dst` and `src` have to be different arrays, since CreateItems deletes the old contents of `dst`
// before the copying starts. If it fails, `dst` is unchanged.
void CMarqueeWnd::CopyItems(CMarqueeItemArray& dst, const CMarqueeItemArray& src)
{
    if (!CreateItems(dst, static_cast<int>(src.size())))
        return;
    for (size_t i = 0; i < src.size(); ++i)
        dst[i]->CopyFrom(*src[i]);
}

// The array owns its items, so they are deleted before it is emptied.
void CMarqueeWnd::DeleteItems(CMarqueeItemArray& items)
{
    for (CMarqueeItem*& item : items) {
        delete item;
        item = nullptr;
    }
    items.clear();
}

// The new items are collected in a separate array, and the old ones are deleted after all
// allocations have succeeded. On failure `items` keeps its contents.
BOOL CMarqueeWnd::CreateItems(CMarqueeItemArray& items, int count)
{
    CMarqueeItemArray made;
    try {
        for (int i = 0; i < count; ++i)
            made.push_back(NewItem());
    } catch (const std::bad_alloc&) {
        for (CMarqueeItem* item : made)
            delete item;
        return FALSE;
    }
    DeleteItems(items);
    items = std::move(made);
    return TRUE;
}

// A result of 0 tells Load that there is nothing to show yet.
int CMarqueeWnd::LoadItems(CMarqueeItemArray& items) { return CreateItems(items, 2) ? 1 : 0; }

// Measures the items and stores the sum of their widths, which GetContentWidth uses for the repeat
// distance. It needs the window for its DC and does nothing without one.
void CMarqueeWnd::MeasureSegment(int segment)
{
    if (segment < 0 || segment >= kSegments || !GetSafeHwnd())
        return;
    CClientDC dc(this);
    int width = 0;
    for (CMarqueeItem* item : m_segments[segment]) {
        item->Measure(&dc, GetItemFontRef(0), GetItemFontRef(1));
        width += item->GetWidth();
    }
    m_segmentWidths[segment] = width;
}

void CMarqueeWnd::OnEmptyContextMenu(CWnd*, int, int) {}
// Items are drawn with GetItemFont but measured with GetItemFontRef, so an override has to give
// the same fonts in both; otherwise text and item width no longer agree. Null keeps the font of
// the DC.
CFont* CMarqueeWnd::GetItemFont(int) { return nullptr; }
CFontRef* CMarqueeWnd::GetItemFontRef(int) { return nullptr; }

// Draws one copy of the whole content from tileX on. The steps in x have to match those in
// HitTest, or the pointer would hit the wrong item.
void CMarqueeWnd::DrawTile(CDC* dc, RECT clip, int tileX)
{
    CColorSet* scheme = Scheme();
    const int top = TopMargin();
    int x = tileX;
    for (int i = 0; i < m_segmentCount; ++i) {
        int j = 0;
        for (CMarqueeItem* item : m_segments[i]) {
            // Subtracting the item's own code leaves its part: with m_hover 21, item 2 gets 1 and
            // is underlined, while item 1 gets 11 and is not.
            item->Draw(dc, scheme, clip, x, top, m_hover - (i * 10000 + j * 10), GetItemFont(0), GetItemFont(1));
            x += item->GetWidth();
            ++j;
        }
        x += kSegmentGap;
    }
}

void CMarqueeWnd::EraseBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(0, 0, 0));
}

void CMarqueeWnd::TrimScrolledItems(CMarqueeItemArray& items)
{
    // A short list is kept whole, however far it has scrolled.
    if (items.size() < 10)
        return;
    size_t count = 0;
    int sum = 0;
    // Counts the items that lie completely to the left of the window.
    while (count < items.size() && sum + items[count]->GetWidth() <= m_offset)
        sum += items[count++]->GetWidth();
    for (size_t i = 0; i < count; ++i) {
        // The offset drops by the width removed, so the visible items keep their place: with
        // widths 60 and 70 and offset 100, the first item goes and the offset becomes 40.
        m_offset -= items[i]->GetWidth();
        delete items[i];
    }
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
}

void CMarqueeWnd::AppendItems(CMarqueeItemArray& items)
{
    items.push_back(NewItem());
    items.push_back(NewItem());
}

// ---- the step ----

void CMarqueeWnd::Load()
{
    // m_loaded stays FALSE after a failure, so a later step tries again.
    if (!LoadItems(m_segments[0]))
        return;
    m_segmentCount = 1;
    MeasureSegment(0);
    // The tape begins one window width before its first item, which then enters at the right edge.
    m_offset = -ClientWidth();
    m_loaded = TRUE;
    Invalidate();
}

LRESULT CMarqueeWnd::OnStepMessage(WPARAM, LPARAM)
{
    MSG queued;
    // Step messages that piled up during slow work are removed, so the tape moves once instead of
    // jumping to catch up.
    while (::PeekMessage(&queued, GetSafeHwnd(), kStepMessage, kStepMessage, PM_REMOVE)) {
    }
    Step();
    return 1;
}

void CMarqueeWnd::OnTimer(UINT_PTR) { Step(); }

// One beat of the tape: load on first sight, check whether it has to stand still, add items if the
// end is near, then move the offset and scroll the window.
void CMarqueeWnd::Step()
{
    if (m_paused || !m_active)
        return;
    int width = GetContentWidth();
    const int step = m_speed.GetStepPixels();
    // The tape moves on the beats where the counter returns to 0; a divider of 3 means one move in
    // three beats.
    m_tick = (m_tick + 1) % m_speed.GetTickDivider();
    // Loading waits until the window is visible, so a hidden pane loads no items.
    if (!m_loaded && IsWindowVisible()) {
        Load();
        return;
    }
    // The tape is held while it is dragged, busy, pressed or hovered. Past this line m_hover is 0.
    if (m_dragging || m_busy || m_tick != 0 || m_pressed != 0 || m_hover != 0)
        return;
    // The tape stands still while the pointer rests on an item part.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    int code = 0;
    // The pointer counts when this window is the topmost one under it, not when another window
    // covers the spot.
    if (::WindowFromPoint(cursor) == GetSafeHwnd()) {
        ScreenToClient(&cursor);
        code = HitTest(cursor.x, cursor.y);
    }
    if (code != m_hover) {
        SetHover(code);
        if (code != 0)
            return;
    }
    // `edge` is the content position at the right border of the window.
    const int edge = m_offset + ClientWidth();
    // The end of the copy that is at the right border: edge 250 and width 200 give (250 + 199) /
    // 200 * 200 = 400. Before the first item has come in, it is the end of the first copy.
    int boundary = edge <= 0 ? width : (edge + width - 1) / width * width;
    if (boundary <= 0)
        boundary = width;
    // True when this step would carry the border past the end of the copy. With edge 398, boundary
    // 400 and step 4, new items are added before the repeat comes into view.
    if (m_loaded && edge <= boundary && boundary < edge + step) {
        RefillItems();
        width = GetContentWidth();
    }
    // Read after RefillItems, because trimming changes m_offset; the difference passed to ScrollBy
    // is then the step alone.
    const int old = m_offset;
    m_offset += step;
    // The content repeats after `width` pixels, so 203 in a width of 200 shows the same picture as
    // 3. Negative offsets belong to the empty lead-in and are not wrapped.
    if (m_offset > 0)
        m_offset %= width;
    ScrollBy(old);
}

void CMarqueeWnd::ScrollBy(int oldOffset)
{
    if (!GetSafeHwnd() || oldOffset == m_offset)
        return;
    ScrollWindow(oldOffset - m_offset, 0);
    // Paints the uncovered strip at once instead of leaving it for a later WM_PAINT.
    UpdateWindow();
}

// ---- painting ----

void CMarqueeWnd::OnPaint()
{
    CPaintDC dc(this);
    CFont* font = GetItemFont(0);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CRect update;
    // Taken before the window origin moves, so the box is still in client coordinates; the shift
    // by m_offset turns it into content coordinates.
    dc.GetClipBox(&update);
    const int width = GetContentWidth();
    CRect clip(update);
    clip.OffsetRect(m_offset, 0);
    const CPoint origin = dc.SetWindowOrg(m_offset, 0);
    // Nothing is drawn at negative content positions, so the lead-in stays empty.
    const int left = std::max<int>(clip.left, 0);
    const int right = std::max<int>(clip.right, 0);
    // Draws just the copies that touch the update area. With width 200, offset 150 and a client
    // width of 300, the area is 150 to 450 and copies 0, 1 and 2 are drawn.
    for (int k = left / width; k <= right / width; ++k)
        DrawTile(&dc, clip, k * width);
    dc.SetWindowOrg(origin);
    if (old)
        dc.SelectObject(old);
}

BOOL CMarqueeWnd::OnEraseBkgnd(CDC* dc)
{
    EraseBackground(dc);
    return TRUE;
}

// Paints the whole tape through a memory bitmap. If the bitmap cannot be made, `target` stays the
// given DC and the same steps draw directly.
void CMarqueeWnd::PaintBuffered(CDC* dc)
{
    SetBusy(TRUE);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    CBitmap bitmap;
    CDC* target = dc;
    CBitmap* oldBitmap = nullptr;
    if (mem.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        oldBitmap = mem.SelectObject(&bitmap);
        mem.SetMapMode(dc->GetMapMode());
        mem.SelectClipRgn(nullptr);
        target = &mem;
    }
    EraseBackground(target);
    CFont* font = GetItemFont(0);
    CFont* oldFont = font ? target->SelectObject(font) : nullptr;
    const int width = GetContentWidth();
    CRect clip(client);
    clip.OffsetRect(m_offset, 0);
    const CPoint origin = target->SetWindowOrg(m_offset, 0);
    const int left = std::max<int>(clip.left, 0);
    const int right = std::max<int>(clip.right, 0);
    for (int k = left / width; k <= right / width; ++k)
        DrawTile(target, clip, k * width);
    // The origin goes back before the copy, because BitBlt reads the memory DC from 0, 0.
    target->SetWindowOrg(origin);
    if (oldFont)
        target->SelectObject(oldFont);
    if (target == &mem) {
        dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldBitmap);
    }
    SetBusy(FALSE);
}

// ---- hit codes and the pointer ----

int CMarqueeWnd::HitTest(int x, int y)
{
    const int width = GetContentWidth();
    // Maps the point into the repeating content: x 30 with offset 190 and width 200 gives 20. In
    // the lead-in the remainder is negative and nothing is hit.
    int d = (x + m_offset) % width;
    if (d < 0)
        return 0;
    const int dy = y - TopMargin();
    for (int i = 0; i < m_segmentCount; ++i) {
        int j = 0;
        for (CMarqueeItem* item : m_segments[i]) {
            const int part = item->HitTest(d, dy);
            if (part != 0)
                return part + j * 10 + i * 10000;
            // From here on d is relative to the start of the next item.
            d -= item->GetWidth();
            ++j;
        }
        d -= kSegmentGap;
    }
    return 0;
}

// Repaints on a change of code, as the underline depends on it.
void CMarqueeWnd::SetHover(int code)
{
    if (code == m_hover)
        return;
    m_hover = code;
    if (GetSafeHwnd())
        Invalidate();
}

void CMarqueeWnd::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = HitTest(point.x, point.y);
    // A press on an item holds that item, while a press beside the items starts dragging the tape.
    if (m_pressed == 0) {
        m_dragging = TRUE;
        m_dragX = point.x;
        m_dragY = point.y;
    }
    // With the capture, moves and the release also arrive when the pointer has left the window.
    SetCapture();
    CWnd::OnLButtonDown(flags, point);
}

void CMarqueeWnd::OnMouseMove(UINT flags, CPoint point)
{
    // A request for WM_MOUSELEAVE is used up when the message comes, so it is renewed with the
    // moves.
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    ::TrackMouseEvent(&track);
    if (m_dragging) {
        if (point.x != m_dragX) {
            const int old = m_offset;
            const int width = GetContentWidth();
            // In the lead-in the tape can be pulled back by one window width at most. Otherwise it
            // wraps: offset 10, width 200 and 30 pixels to the right give 180.
            if (m_offset < 0)
                m_offset = std::max(m_offset + m_dragX - point.x, -ClientWidth());
            else
                m_offset = Wrap(m_offset + width + m_dragX - point.x, width);
            m_dragX = point.x;
            m_dragY = point.y;
            ScrollBy(old);
        }
        return;
    }
    int code = HitTest(point.x, point.y);
    // While an item is pressed, no other item lights up.
    if (m_pressed != 0 && code != m_pressed)
        code = 0;
    SetHover(code);
    CWnd::OnMouseMove(flags, point);
}

void CMarqueeWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_pressed != 0) {
        m_pressed = 0;
        ::ReleaseCapture();
    }
    if (m_dragging) {
        if (point.x != m_dragX) {
            const int old = m_offset;
            const int width = GetContentWidth();
            m_offset = Wrap(width + m_dragX + m_offset - point.x, width);
            ScrollBy(old);
        }
        m_dragging = FALSE;
        ::ReleaseCapture();
    }
    CWnd::OnLButtonUp(flags, point);
}

// Ends a press or a drag without a normal release, for the right button and WM_CANCELMODE. After a
// press the hover can be worked out again from the pointer, since the pointer may have left the
// pressed item.
void CMarqueeWnd::EndPress(BOOL recomputeHover)
{
    if (m_pressed != 0) {
        m_pressed = 0;
        if (recomputeHover) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ScreenToClient(&cursor);
            SetHover(HitTest(cursor.x, cursor.y));
        }
        ::ReleaseCapture();
    }
    if (m_dragging) {
        m_dragging = FALSE;
        ::ReleaseCapture();
    }
}

void CMarqueeWnd::OnRButtonDown(UINT flags, CPoint point)
{
    EndPress(TRUE);
    CWnd::OnRButtonDown(flags, point);
}

void CMarqueeWnd::OnCancelMode() { EndPress(TRUE); }

void CMarqueeWnd::OnContextMenu(CWnd*, CPoint point)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // The hit test needs client coordinates, while the menus are placed with the original screen
    // point.
    CPoint client = point;
    ScreenToClient(&client);
    const int code = HitTest(client.x, client.y);
    if (code == 0) {
        OnEmptyContextMenu(parent, point.x, point.y);
        return;
    }
    // Just part 1 of an item has a menu; other parts are ignored.
    if (code % 10 != 1)
        return;
    const int segment = code / 10000;
    const size_t item = static_cast<size_t>((code % 10000) / 10);
    if (segment < m_segmentCount && item < m_segments[segment].size())
        m_segments[segment][item]->OnContextMenu(this, point.x, point.y);
}

void CMarqueeWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // A narrower window shortens the lead-in: offset -500 at a width of 300 becomes -300, so the
    // first item waits at the right edge and not beyond it.
    if (m_offset < -cx)
        m_offset = -cx;
    Invalidate();
}

LRESULT CMarqueeWnd::OnMouseLeave(WPARAM, LPARAM)
{
    SetHover(0);
    return 1;
}

void CMarqueeWnd::OnDestroy()
{
    CWnd::OnDestroy();
    // The destructor calls Stop again and then finds no worker left.
    m_timer.Stop();
}

// ---- cursor and tips ----

HCURSOR CMarqueeWnd::LoadItemCursor(int id) { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }

BOOL CMarqueeWnd::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // Child windows choose their own cursor through the base class.
    if (wnd != this)
        return CWnd::OnSetCursor(wnd, hitTest, message);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    HCURSOR cursor = nullptr;
    // A last digit other than 0 means an item part. The two cursors are loaded on first use and
    // kept, so a later change of scheme does not replace the item cursor.
    if (HitTest(point.x, point.y) % 10 != 0) {
        if (!m_itemCursor)
            if (CColorSet* scheme = Scheme())
                m_itemCursor = LoadItemCursor(scheme->GetCursorResId());
        cursor = m_itemCursor;
    } else {
        if (!m_freeCursor)
            m_freeCursor = LoadItemCursor(kFreeCursor);
        cursor = m_freeCursor;
    }
    if (cursor)
        ::SetCursor(cursor);
    return TRUE;
}

// Splits a hit code back into segment and index. Items can be trimmed after a code was made, so
// both are checked against the current arrays.
CMarqueeItem* CMarqueeWnd::ItemAt(int code) const
{
    if (code <= 0)
        return nullptr;
    const int segment = code / 10000;
    const size_t index = static_cast<size_t>((code % 10000) / 10);
    if (segment >= m_segmentCount || index >= m_segments[segment].size())
        return nullptr;
    return m_segments[segment][index];
}

CString CMarqueeWnd::GetTipText(int code) const
{
    CMarqueeItem* item = ItemAt(code);
    return item ? item->GetToolTipText(code % 10) : CString();
}

// Tells the tooltip which tool lies under the point: -1 for none, otherwise the hit code as its
// id. The rectangle is filled in for part 1 when the caller passed a structure.
INT_PTR CMarqueeWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    auto* self = const_cast<CMarqueeWnd*>(this);
    const int code = self->HitTest(point.x, point.y);
    if (code == 0)
        return -1;
    CMarqueeItem* item = ItemAt(code);
    if (code % 10 != 1 || !item || !pTI)
        return code;
    // The item's origin in the content: the widths before it.
    int start = 0;
    const int segment = code / 10000, index = (code % 10000) / 10;
    for (int i = 0; i < segment; ++i) {
        for (CMarqueeItem* it : m_segments[i])
            start += it->GetWidth();
        start += kSegmentGap;
    }
    for (int j = 0; j < index; ++j)
        start += m_segments[segment][static_cast<size_t>(j)]->GetWidth();
    // The content repeats every W pixels: the copy under the point.
    const int width = GetContentWidth();
    const int inContent = Wrap(point.x + m_offset, width);
    CRect tool(item->GetPartRect(1));
    // point.x - inContent is where the copy under the pointer begins. With width 200, offset 150
    // and x 80, inContent is 30 and the copy begins at 50; `start` then leads to the item.
    tool.OffsetRect(point.x - inContent + start, self->TopMargin());
    CRect client;
    GetClientRect(&client);
    tool.IntersectRect(&tool, &client);
    pTI->hwnd = m_hWnd;
    // The code comes back as idFrom in OnNeedToolText, which finds the item by it.
    pTI->uId = static_cast<UINT_PTR>(code);
    pTI->rect = tool;
    // The text is not given here but requested through TTN_NEEDTEXT when the tip is about to
    // appear.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    return code;
}

BOOL CMarqueeWnd::OnNeedToolText(UINT, NMHDR* header, LRESULT* result)
{
    if (!header)
        return FALSE;
    // At most 80 characters; each form keeps the buffer it last handed out.
    const CString text = MarqueeTipPrefix(GetTipText(static_cast<int>(header->idFrom)), kTipChars);
    // The texts are UTF-8, so the wide form of the request needs a conversion. The result is
    // stored in a member because the tooltip reads the pointer after this function has returned.
    if (header->code == TTN_NEEDTEXTW) {
        m_wideTip = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = reinterpret_cast<WCHAR*>(m_wideTip.data());
    } else {
        m_tipText = text;
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = const_cast<LPSTR>(m_tipText.GetString());
    }
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    if (result)
        *result = 0;
    return TRUE;
}
