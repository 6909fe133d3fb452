// The pointer side of the multi-chart grid: the symbol names as links, the
// symbol's menu, the tool tips of the lines and status icons, and the host
// operations through which the drawing tools read the charts.
#include "panes/multichart/multichartbase.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "common/stock/quotecheck.h"
#include "common/stock/stocklist.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "pages/modes/multichartmodedata.h"
#include "panes/multichart/multichartpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "win32/commctrl.h"
#include "win32/encoding.h"

#include <ctime>

namespace {

// Mouse moves set a name-hover flag on the grid's items, and clicks, double clicks and the symbol
// menu act on the cell that holds that flag, not on their own point, so they depend on OnMouseMove
// and OnMouseLeave having run first. Tool tips travel as a number: HitTestLines finds the lines
// near the pointer, OnToolHitTest packs the result with the position into an id, and GetTipText
// unpacks it when the tip asks for its text. The drawing-tool methods treat a cell index as an
// area and convert between pixels and a trade index with a price, using the shared m_scaleMax and
// m_scaleMin.
bool EmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The charts are drawn from the minute series and the tools read the trade
// ticks: a minute found under the pointer stands for the last trade of that
// minute (trades come in time order); -1 when there is none.
int LastTradeOfMinute(CStockKey* key, int minuteIndex)
{
    const int t = key->GetTickField(CMultiChartItem::kMinuteSeries, minuteIndex, FID_TIME);
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kTradeSeries);
    if (!IsValidSecondOfDay(t) || n <= 0)
        return -1;
    // Binary search for the last trade whose minute is not later than the wanted one. With t =
    // 36000 (minute 600) and trades at 35990, 36010, 36050 and 36070, mid goes 1, 2, 3: the first
    // two are accepted, the third is minute 601, and 2 is returned. A minute without trades of its
    // own yields the last trade before it.
    int lo = 0, hi = n - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int tm = key->GetTickField(CMultiChartItem::kTradeSeries, mid, FID_TIME);
        if (!IsValidSecondOfDay(tm) || tm / 60 <= t / 60) {
            // A tick without a valid time moves the search to the right but never becomes the
            // result; the earlier match is kept.
            found = IsValidSecondOfDay(tm) ? mid : found;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

} // namespace

// ---- queries ----

int CMultiChartBase::GetHoverCell() const
{
    // The hovered cell is not stored as an index. It is derived from the items' flags, and the
    // lowest flagged index wins.
    for (int i = 0; i < GetVisibleCount(); ++i)
        if (m_items[i].GetNameHover() == 1)
            return i;
    return -1;
}

int CMultiChartBase::HitCell(int x, int y) const
{
    for (int i = 0; i < GetVisibleCount(); ++i)
        if (m_items[i].PtInCell(x, y))
            return i;
    return -1;
}

// The icon argument is optional and is written only on a hit, so a caller's rectangle keeps its
// old value when -1 is returned.
int CMultiChartBase::HitIcon(int x, int y, RECT* icon) const
{
    for (int i = 0; i < GetVisibleCount(); ++i) {
        const CRect r(m_items[i].GetIconRect());
        if (!r.IsRectEmpty() && r.PtInRect(CPoint(x, y))) {
            if (icon) *icon = r;
            return i;
        }
    }
    return -1;
}

// Returns -1 for no line, otherwise one number that says which cell and which of its lines were
// hit: (index + 1) * 100, plus 1 for the cell's own line, plus 10 for the mark symbol's line. Cell
// index 2 with both lines under the pointer gives 300 + 1 + 10 = 311. OnToolHitTest and GetTipText
// rely on these digits.
int CMultiChartBase::HitTestLines(const RECT& probe, int x, int y)
{
    CStockKey* mark = GetMarkKey();
    for (int i = 0; i < GetVisibleCount(); ++i) {
        CStockKey* key = GetCellKey(i);
        if (!key)
            continue;
        int own = 0, onMark = 0;
        m_items[i].HitTestLine(nullptr, key, m_scaleMax, probe, POINT{x, y}, &own, FALSE);
        // The mark's line counts only when both symbols have the same trade date; otherwise just
        // the cell's own line can be hit.
        if (mark && mark->GetField(FID_TRADE_DATE) == key->GetField(FID_TRADE_DATE))
            m_items[i].HitTestLine(key, mark, m_scaleMax, probe, POINT{x, y}, &onMark, TRUE);
        if (own || onMark)
            return (i + 1) * 100 + (own ? 1 : 0) + (onMark ? 10 : 0);
    }
    return -1;
}

BOOL CMultiChartBase::GetStatusTip(CStockKey* key, CString& tip)
{
    tip.Empty();
    if (!key)
        return FALSE;
    UINT id = 0;
    // The status and trade mode fields hold character codes, so they are compared with '2' and not
    // 2. The trade mode is looked at only when the status is none of the three listed, so a status
    // text takes precedence. With no match the tip stays empty and FALSE is returned.
    switch (key->GetField(FID_STATUS)) {
    case '2': id = 40114; break;
    case '3': id = 40115; break;
    case '7': id = 40118; break;
    default:
        switch (key->GetField(FID_TRADE_MODE)) {
        case '1': id = 64627; break;
        case '2': id = 64628; break;
        default: break;
        }
    }
    if (id)
        tip = CStrUtil::LoadResourceString(id);
    return !tip.IsEmpty();
}

// ---- pointer ----

void CMultiChartBase::OnMouseMove(UINT flags, CPoint point)
{
    // Windows drops a leave request once it has delivered WM_MOUSELEAVE, so it must be made again
    // after each leave; OnMouseLeave clears m_tracking for that. Storing the call's result means a
    // failed request is repeated on the next move.
    if (!m_tracking) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        track.dwHoverTime = 1;
        m_tracking = ::TrackMouseEvent(&track);
    }
    CMultiChartModeData* data = GetModeData();
    if (!data)
        return;
    // h is the cell highlighted before this move and c the one under the pointer now. h must be
    // read before any SetNameHover call below, because GetHoverCell reads those same flags.
    const int h = GetHoverCell();
    const int c = HitCell(point.x, point.y);
    const RECT T = c >= 0 ? m_items[c].GetTitleRect() : RECT{};
    const RECT S = c >= 0 ? m_items[c].GetSecondRect() : RECT{};
    const CRect P(h >= 0 ? m_items[h].GetTitleRect() : RECT{});
    if (!EmptyRect(T) && !EmptyRect(S)) {
        if (CRect(T).PtInRect(point)) {
            if (CStockKey* key = GetCellKey(c)) {
                CClientDC dc(this);
                CFontRef* font = data->GetLargerFont(0);
                // Only the text of the name acts as a link, not the whole title strip, so its
                // width is measured here. A title from 10 to 110 with a 60 pixel caption gives a
                // link from 10 to 70; a 140 pixel caption is cut at 110. Without a font the width
                // is 0 and no point hits the name.
                const CString caption = GetSymbolCaption(key->GetID(), CString(), data->GetShowSymbolID() != 0);
                const int w = font ? font->CalcTextSize(&dc, caption).cx : 0;
                CRect name(T);
                name.right = std::min<int>(T.right, T.left + w);
                const int before = m_items[c].GetNameHover();
                const int now = name.PtInRect(point) ? 1 : 0;
                // On entering a name, the flag of the previous cell is dropped first; left set, it
                // could win in GetHoverCell and clicks would go to the wrong symbol.
                if (now && h >= 0 && h != c)
                    m_items[h].SetNameHover(0);
                m_items[c].SetNameHover(now);
                // Repaints only when the state flips, so moving along a name does not redraw it on
                // every message. UpdateWindow paints at once instead of waiting for the queue to
                // run empty.
                if (before != now) {
                    InvalidateRect(&name, FALSE);
                    UpdateWindow();
                }
                if (c != h && h >= 0)
                    InvalidateRect(&P, FALSE);
            } else if (h >= 0) {
                m_items[h].SetNameHover(0);
                InvalidateRect(&P, FALSE);
            }
        } else if (h >= 0) {
            m_items[h].SetNameHover(0);
            InvalidateRect(&P, FALSE);
        }
    }
    // The base class sees the move only while this window is the pane's current tool window; the
    // hover handling above does not depend on that.
    CMultiChartPaneWnd* pane = GetPane();
    if (pane && pane->GetToolWnd() == this)
        CToolPaneBase::OnMouseMove(flags, point);
}

LRESULT CMultiChartBase::OnMouseLeave(WPARAM, LPARAM)
{
    m_tracking = FALSE;
    const int h = GetHoverCell();
    if (h >= 0) {
        m_items[h].SetNameHover(0);
        const CRect title(m_items[h].GetTitleRect());
        InvalidateRect(&title, FALSE);
    }
    return 1;
}

void CMultiChartBase::OnLButtonDown(UINT, CPoint)
{
    // The point is ignored: a click counts only while a name is flagged as hovered.
    const int h = GetHoverCell();
    CStockKey* key = h >= 0 ? GetCellKey(h) : nullptr;
    CMultiChartPaneWnd* pane = GetPane();
    if (key && pane)
        pane->NotifyPageSymbol(key->GetID(), FALSE, TRUE, CString(), -1);
}

void CMultiChartBase::OnLButtonDblClk(UINT, CPoint)
{
    // Windows sends an ordinary button-down before the double click, so OnLButtonDown has normally
    // announced the symbol already. The list stays null when there is no mode data, and the text
    // is then built with a null list.
    const int h = GetHoverCell();
    CStockKey* key = h >= 0 ? GetCellKey(h) : nullptr;
    CMultiChartPaneWnd* pane = GetPane();
    if (!key || !pane)
        return;
    CListID* list = nullptr;
    if (CMultiChartModeData* data = GetModeData())
        list = data->GetListID(0);
    pane->RequestMainFrameAction(51, pane->BuildSymbolText(key, list, TRUE));
}

BOOL CMultiChartBase::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // The order sets the priority: a drag in the pane comes first, then the drawing tools, and
    // only then the plain arrow.
    CMultiChartPaneWnd* pane = GetPane();
    if (pane && pane->ShowDragCursor())
        return TRUE;
    if (CToolPaneBase::OnSetCursor(wnd, hitTest, message))
        return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Builds the menu for the hovered name and returns null when no name is hovered, the cell has no
// symbol or the pane gives no menu. The cell index goes to m_contextCell and *cell before those
// checks, so both may be -1 after a null return.
CMenu* CMultiChartBase::BuildContextMenu(int* cell, POINT* screenPoint)
{
    const CString label = CStrUtil::LoadResourceString(kStrAddToList);
    const int h = GetHoverCell();
    if (cell) *cell = h;
    m_contextCell = h;
    CStockKey* key = h >= 0 ? GetCellKey(h) : nullptr;
    CMultiChartPaneWnd* pane = GetPane();
    if (!key || !pane)
        return nullptr;
    if (screenPoint) {
        // The menu is anchored to the lower left corner of the title, converted to screen
        // coordinates, and not to the pointer.
        const RECT& title = m_items[h].GetTitleRect();
        CPoint p(title.left, title.bottom);
        ClientToScreen(&p);
        *screenPoint = p;
    }
    CMenu* menu = pane->BuildSymbolMenu(key);
    if (!menu)
        return nullptr;
    menu->AppendMenu(MF_STRING, CMultiChartPaneWnd::kCmdAddToList, label);
    CListID* list = nullptr;
    if (CMultiChartModeData* data = GetModeData())
        list = data->GetListID(0);
    // Reached only once the menu exists; the early returns above skip this change of the pane's
    // current symbol.
    pane->SetCurrentSymbol(key, list, CString());
    return menu;
}

// ---- tool tips ----

INT_PTR CMultiChartBase::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    auto* self = const_cast<CMultiChartBase*>(this);
    const CRect probe(point.x - 1, point.y - 1, point.x + 1, point.y + 1);
    UINT_PTR id = 0;
    RECT rect = probe;
    const int code = self->HitTestLines(probe, point.x, point.y);
    // The tip is renewed when the id changes, so the position is mixed in on a 3 pixel grid and
    // the tip follows the pointer along a line. Code 311 at (100, 50) gives 3110000 + 16 * 100 +
    // 33 = 3111633. The modulo keeps the position part below 10000, so it cannot spill into the
    // code. The smallest code is 101, which puts line ids above 1000000.
    if (code != -1)
        id = static_cast<UINT_PTR>(code) * 10000 + ((point.y / 3) % 100) * 100 + ((point.x / 3) % 100);
    RECT icon{};
    // The icon wins over a line; its text is asked for when the tip shows.
    if (HitIcon(point.x, point.y, &icon) >= 0) {
        // The fixed id 1 lies below the range of line ids, so GetTipText decodes no names from it
        // and finds the icon by position instead.
        id = 1;
        rect = icon;
    }
    if (pTI && id) {
        pTI->hwnd = m_hWnd;
        pTI->uId = id;
        pTI->rect = rect;
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return id ? static_cast<INT_PTR>(id) : -1;
}

CString CMultiChartBase::GetTipText(UINT_PTR id, POINT pt)
{
    CString text;
    // Undoes the packing of OnToolHitTest. For 3111633 the cell is 3 - 1 = 2, 311 is odd, so the
    // cell's own line was hit, and 31 is odd, so the mark's line was hit too. Code 310 would give
    // an even 310 and an odd 31: the mark alone.
    if (id > 1000000) {
        CString name, bench;
        const int cell = static_cast<int>(id / 1000000) - 1;
        if ((id / 10000) % 2 == 1)
            if (CStockKey* key = GetCellKey(cell))
                name = key->GetName();
        if ((id / 100000) % 2 == 1)
            if (CStockKey* mark = GetMarkKey())
                bench = mark->GetName();
        if (!name.IsEmpty() && !bench.IsEmpty())
            text = name + "\r\n" + bench;
        else if (!bench.IsEmpty())
            text = bench;
        else
            text = name;
    }
    // The icon is looked up again from the point, not from the id. Over the icon of a cell with a
    // symbol its text replaces the line names, even when it is empty.
    const int iconCell = HitIcon(pt.x, pt.y, nullptr);
    if (iconCell >= 0)
        if (CStockKey* key = GetCellKey(iconCell)) {
            CString tip;
            GetStatusTip(key, tip);
            text = tip;
        }
    return text;
}

// Answers both the ANSI and the wide form of the tip request. Setting a maximum width is what
// makes the tool tip control honour the line break GetTipText puts between two names.
BOOL CMultiChartBase::OnNeedToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (!pNMHDR)
        return FALSE;
    ::SendMessage(pNMHDR->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 500);
    // names may hold '&', shown as it stands
    const LONG_PTR style = ::GetWindowLongPtr(pNMHDR->hwndFrom, GWL_STYLE);
    if (!(style & TTS_NOPREFIX))
        ::SetWindowLongPtr(pNMHDR->hwndFrom, GWL_STYLE, style | TTS_NOPREFIX);
    UINT_PTR id = pNMHDR->idFrom;
    // A tool named by its window stands for that window's control id.
    if (reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    // The text is chosen for where the pointer is now, which may differ from the point that
    // OnToolHitTest saw.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    const CString text = GetTipText(id, pt);
    if (pNMHDR->code == TTN_NEEDTEXTW) {
        // The control receives only a pointer, so the text has to outlive this call; the members
        // m_tipW and m_tipA hold it until the next request. A local buffer would be gone before
        // the tip is drawn.
        m_tipW = win32::Utf8ToUtf16(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
        reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->lpszText = reinterpret_cast<WCHAR*>(m_tipW.data());
    } else {
        m_tipA.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
        reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->lpszText = m_tipA.data();
    }
    if (pResult)
        *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// ---- drawing-tool host ----

BOOL CMultiChartBase::GetAreaRect(RECT* out, int)
{
    // The area number is ignored: whichever cell is asked for, the answer is the whole client
    // area.
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return FALSE;
    if (out) *out = client;
    return TRUE;
}

int CMultiChartBase::HitTestArea(POINT* pt, ChartAreaInfo* info, BOOL)
{
    // Filled in before any check, so it is set even when -1 is returned; the two rectangles are
    // written only on a hit.
    if (info)
        info->frequency = 1;
    if (!pt)
        return -1;
    const int a = HitCell(pt->x, pt->y);
    if (a < 0 || a >= GetVisibleCount())
        return -1;
    CStockKey* key = GetCellKey(a);
    const RECT& C = m_items[a].GetCellRect();
    if (!key || !CRect(C).PtInRect(*pt))
        return -1;
    if (info) {
        info->area = C;
        info->bars = m_items[a].GetDataRect(C, key, a);
    }
    return a;
}

// Gives the same data as HitTestArea, but by index. With a null info it just tells whether the
// cell exists and has a symbol.
BOOL CMultiChartBase::GetAreaInfo(int area, ChartAreaInfo* info)
{
    if (area < 0 || area >= GetVisibleCount())
        return FALSE;
    CStockKey* key = GetCellKey(area);
    if (!key)
        return FALSE;
    const RECT& C = m_items[area].GetCellRect();
    if (info) {
        info->area = C;
        info->bars = m_items[area].GetDataRect(C, key, area);
        info->frequency = 1;
    }
    return TRUE;
}

// Turns a pixel into a trade index and a price. It may fill part or all of the result and still
// return FALSE, so the return value tells whether the point was really in the cell's height and on
// a trade.
BOOL CMultiChartBase::PointToToolPoint(int area, POINT* pt, ToolPoint* out)
{
    if (area < 0 || area >= GetVisibleCount() || !pt || !out)
        return FALSE;
    CStockKey* key = GetCellKey(area);
    if (!key)
        return FALSE;
    const RECT& C = m_items[area].GetCellRect();
    int first = -1, last = -1;
    const CRect D(m_items[area].GetDataRect(C, key, area, &first, &last));
    if (EmptyRect(C) || D.IsRectEmpty() || first < 0)
        return FALSE;
    // The trade date is held as a time_t and handed out as year * 10000 + month * 100 + day in
    // local time; tm counts years from 1900 and months from 0, hence the two corrections.
    const int d = key->GetField(FID_TRADE_DATE);
    if (d == 0 || d == QV_MISSING)
        return FALSE;
    const time_t t = static_cast<time_t>(d);
    std::tm local{};
    localtime_r(&t, &local);
    out->tradeDate = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kTradeSeries);
    if (n <= 0)
        return FALSE;
    int i = -1;
    // Points beside the data snap to the first or last minute that GetDataRect reported, so a tool
    // dragged past the edge stays attached to the chart.
    if (pt->x < D.left)
        i = first;
    else if (pt->x <= D.right)
        i = m_items[area].FindNearestTick(key, C, pt->x, &i) ? i : n - 1;
    else
        i = last;
    // Up to here i counts minutes; from here on it counts trades. ToolPointToPoint and
    // FormatToolPoint read timeKey as a trade index, so a minute index must not get past this
    // line.
    if (i != -1)
        i = LastTradeOfMinute(key, i);
    out->barIndex = out->timeKey = i;
    BOOL found = FALSE;
    if (i != -1) {
        // The trade's price is only the fallback. It is overwritten below by the value at the
        // pointer's height when the symbol has a reference price and YToValue succeeds.
        const int p = key->GetTickField(CMultiChartItem::kTradeSeries, i, FID_PRICE);
        out->value = p;
        out->open = out->high = out->low = out->close = p;
        found = TRUE;
    }
    int y = pt->y;
    const BOOL inside = C.top <= y && y <= C.bottom;
    // A height outside the cell is still converted, at the nearest edge: with a cell from 100 to
    // 200, y = 230 is read as 200, and the method then returns FALSE.
    if (!inside)
        y = std::clamp<int>(y, C.top, C.bottom);
    if (CMultiChartItem::GetReferencePrice(key) != QV_MISSING) {
        double v = 0;
        if (m_items[area].YToValue(y, &m_scaleMax, &m_scaleMin, &v)) {
            const int r = static_cast<int>(v);
            out->value = r;
            out->open = out->high = out->low = out->close = r;
        }
    }
    return inside && found;
}

// The way back from PointToToolPoint. x is set even for a trade index out of range, using time 0,
// but the result is then FALSE.
BOOL CMultiChartBase::ToolPointToPoint(int area, ToolPoint* in, POINT* out)
{
    if (area < 0 || area >= GetVisibleCount() || !in || !out)
        return FALSE;
    CStockKey* key = GetCellKey(area);
    if (!key)
        return FALSE;
    const RECT& C = m_items[area].GetCellRect();
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kTradeSeries);
    if (n <= 0)
        return FALSE;
    const int i = in->timeKey;
    // Trade times are cut down to the full minute because the chart has one point per minute:
    // 36050 becomes 36000.
    const int t = (i >= 0 && i < n) ? key->GetTickField(CMultiChartItem::kTradeSeries, i, FID_TIME) / 60 * 60 : 0;
    out->x = m_items[area].TimeToX(C, t, key);
    out->y = 0;
    // Without a reference price there is no height to compute; the caller gets x, a y of 0 and
    // FALSE.
    if (CMultiChartItem::GetReferencePrice(key) == QV_MISSING)
        return FALSE;
    const double v = in->value;
    // The small addition keeps a value just under a whole number from being truncated one too low:
    // 1249.99999 becomes 1250 and not 1249.
    const int tv = static_cast<int>(v + 0.0001);
    const BOOL inside = m_scaleMin <= tv && tv <= m_scaleMax;
    if (inside)
        out->y = m_items[area].ValueToY(v, &m_scaleMax, &m_scaleMin);
    else
        out->y = v == m_scaleMax ? C.top : C.bottom;
    return i >= 0 && i < n && inside;
}

// Leaves the output string untouched when the area, the symbol or the trade index is not usable.
void CMultiChartBase::FormatToolPoint(int area, ToolPoint* pt, CString* out)
{
    if (!out || !pt || area < 0 || area >= GetVisibleCount())
        return;
    CStockKey* key = GetCellKey(area);
    if (!key)
        return;
    const int i = pt->timeKey;
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kTradeSeries);
    if (i < 0 || i >= n)
        return;
    CString time, price, open, high, low, ref;
    key->GetTickFieldString(CMultiChartItem::kTradeSeries, i, FID_TIME, time, 0);
    key->GetTickFieldString(CMultiChartItem::kTradeSeries, i, FID_PRICE, price, 0);
    // Volumes in the symbol's own units, "0" when the tick has none.
    auto volumeText = [&](int field) {
        const int v = key->GetTickField(CMultiChartItem::kTradeSeries, i, field);
        CString text("0");
        if (v != QV_MISSING)
            FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, FID_VOLUME,
                             key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
        return text;
    };
    const CString volume = volumeText(FID_VOLUME), total = volumeText(FID_TOTAL_VOLUME);
    // Open, high, low and reference come from the symbol's current fields, while time, price and
    // volumes belong to the chosen trade; the prices stored in the tool point are not used.
    key->GetFieldString(FID_OPEN, open, 0);
    key->GetFieldString(FID_HIGH, high, 0);
    key->GetFieldString(FID_LOW, low, 0);
    key->GetFieldString(FID_REF, ref, 0);
    // The arguments must stay in the order of the placeholders in the kStrValueText resource,
    // total volume last. Format takes a variable argument list that is not type checked, hence the
    // explicit GetString calls.
    out->Format(CStrUtil::LoadResourceString(kStrValueText).GetString(), key->GetName().GetString(), time.GetString(),
                price.GetString(), volume.GetString(), open.GetString(), high.GetString(), low.GetString(),
                ref.GetString(), total.GetString());
}
