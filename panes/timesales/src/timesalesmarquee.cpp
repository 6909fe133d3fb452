// The time-and-sales ticker: trade rows, their items and the window.
#include "panes/timesales/timesalesmarquee.h"

#include "common/paint/colorset.h"
#include "common/paint/pricetext.h"
#include "common/stock/stocklist.h"
#include "dizi/fontref.h"
#include "pages/view/panewnd.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalespanewnd.h"
#include "panes/timesales/timesalesrows.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Formats trades into rows, keeps the rows newest first in two bounded queues and shows them as
// scrolling ticker items. OnTrade passes a trade to the store, which formats it and pushes the row
// to both queues; MakeItem later pops the newest row into an item, or fills in a login status when
// no row is left. Each item measures its parts relative to its own origin, and drawing, hit
// testing and widths all use those rectangles, so Measure has to run first. The mouse handlers
// decode a hit code back to an item and hand its symbol to the parent pane.
constexpr int kBack = 20;
constexpr int kText = 21;
constexpr int kUp = 28;
constexpr int kDown = 29;
constexpr int kLimitUpBack = 31;
constexpr int kLimitDownBack = 33;
constexpr int kLimitUpText = 347;
constexpr int kLimitDownText = 348;
constexpr UINT kLoggedIn = 47247;
constexpr UINT kNotLoggedIn = 47248;
constexpr UINT kFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;

// Without a scheme each entry is white, so callers may pass null.
COLORREF Colour(CColorSet* scheme, int entry) { return scheme ? scheme->GetColor(entry) : RGB(255, 255, 255); }

CSize TextSize(CDC* dc, CFontRef* font, const CString& text)
{
    // Empty text takes no space and needs no font call; Measure relies on this to collapse absent
    // parts.
    if (text.IsEmpty())
        return CSize(0, 0);
    return font->CalcTextSize(dc, text);
}

// Moves an item-relative rectangle to the item's position and tests it against the clip. An empty
// rectangle never intersects, so parts without text are skipped too. The moved rectangle is left
// in placed even when the result is false.
bool Meets(const RECT& r, int x, int y, const RECT& clip, CRect& placed)
{
    placed = r;
    placed.OffsetRect(x, y);
    CRect meet;
    return meet.IntersectRect(&placed, &clip) != FALSE;
}

void Underline(CDC* dc, const CRect& r, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    // The bottom edge is exclusive, so the line runs just below the rectangle and not through the
    // text.
    dc->MoveTo(r.left, r.bottom);
    dc->LineTo(r.right, r.bottom);
    // The old pen must be selected back before the local pen is destroyed, as a GDI object should
    // not be deleted while a DC holds it.
    dc->SelectObject(old);
}

} // namespace

// ---- item ----

CString RAZMarqueeItem::GetToolTipText(int) const { return m_text + " " + m_priceText; }

void RAZMarqueeItem::SetRow(const RAZTradeRow& row)
{
    SetTime(row.timeText);
    SetName(row.name);
    SetPriceText(row.priceText);
    SetPrice(row.price);
    SetChangeText(row.changeText);
    SetChange(row.change);
    SetLimitUp(row.limitUp);
    SetLimitDown(row.limitDown);
    SetSymbolType(row.symbolType);
    SetSymbolId(row.symbolId);
    // An index other than -1 is what makes the name clickable in HitTest.
    SetRowIndex(row.symbolIndex);
}

void RAZMarqueeItem::SetStatus(const CString& time, const CString& name)
{
    SetTime(time);
    SetName(name);
    SetPriceText(CString());
    SetChangeText(CString());
    SetPrice(0);
    SetChange(0);
    SetLimitUp(0);
    SetLimitDown(0);
    SetSymbolType(0);
    SetSymbolId(CString());
    // -1 marks an item without a symbol: HitTest then reports 0, so clicks do not notify the pane
    // and no record menu opens.
    SetRowIndex(-1);
}

// Returns 1 neutral, 2 up, 3 down, 4 limit up, 5 limit down. The limit tests come before the
// matching sign tests because a limit price normally has a change too: price 1100 with limit up
// 1100 and change 100 gives 4, while 1090 with change 90 gives 2.
int RAZMarqueeItem::GetColourState() const
{
    // No price means neutral. This also keeps unknown limits, stored as 0, from matching a price
    // of 0 below.
    if (m_price < 1)
        return 1;
    if (m_price == m_limitUp)
        return 4;
    if (m_change > 0)
        return 2;
    if (m_price == m_limitDown)
        return 5;
    if (m_change < 0)
        return 3;
    return 1;
}

int RAZMarqueeItem::ItemHeight() const
{
    const int h = std::max({m_rect.bottom - m_rect.top, m_priceRect.bottom - m_priceRect.top,
                            m_changeRect.bottom - m_changeRect.top});
    // The floor of 10 keeps the spacing in GetWidth above zero for an item that has not been
    // measured.
    return std::max(h, 10);
}

// Lays out name, time, price and change from left to right, starting at 20. With all texts 16 high
// and 60, 50, 40 and 30 wide, the name spans 20 to 80, the time 85 to 135, the price 140 to 180
// and the change 185 to 233. If a font is missing, the old rectangles stay.
void RAZMarqueeItem::Measure(CDC* dc, CFontRef* font0, CFontRef* font1)
{
    if (!font0 || !font1)
        return;
    int x = 20;
    auto place = [&](RECT& rect, CFontRef* font, const CString& text, bool gap) {
        CSize size = TextSize(dc, font, text);
        // The gap is added only before a part that has text, so an empty part leaves no hole
        // between its neighbours.
        if (!text.IsEmpty() && gap)
            x += 5;
        rect = RECT{x, 0, x + size.cx, size.cy};
        x = rect.right;
    };
    place(m_rect, font0, m_text, false);
    place(m_timeRect, font1, m_timeText, true);
    place(m_priceRect, font1, m_priceText, true);
    CSize change = TextSize(dc, font1, m_changeText);
    if (!m_changeText.IsEmpty()) {
        // The triangle takes a square of the text height plus 2, so a text 30 wide and 16 high
        // needs 48. Draw shifts the text by the same rule, so the two must change together.
        change.cx += change.cy + 2;  // room for the triangle
        x += 5;
    }
    m_changeRect = RECT{x, 0, x + change.cx, change.cy};
    // One shared bottom lets DT_VCENTER line up texts of two different fonts.
    const LONG bottom = std::max({m_rect.bottom, m_timeRect.bottom, m_priceRect.bottom, m_changeRect.bottom});
    m_rect.bottom = m_timeRect.bottom = m_priceRect.bottom = m_changeRect.bottom = bottom;
}

int RAZMarqueeItem::HitTest(int x, int y)
{
    // Only the name reacts to the mouse. The point is relative to the item, as are the rectangles.
    return m_rowIndex != -1 && CRect(m_rect).PtInRect(CPoint(x, y)) ? 1 : 0;
}

int RAZMarqueeItem::GetWidth()
{
    // Measure starts at 20, so a right edge of 0 means the item has not been measured; it then
    // gets 20 heights, at least 200.
    if (m_changeRect.right == 0)
        return 20 * ItemHeight();
    // Five heights of space separate this item from the next: a right edge of 233 and a height of
    // 16 give 313.
    return m_changeRect.right + 5 * ItemHeight();
}

RECT RAZMarqueeItem::GetPartRect(int part)
{
    // The part numbers are those Draw takes as hoverPart. The time has no number of its own.
    switch (part) {
    case 1: return m_rect;
    case 2: return m_priceRect;
    case 3: return m_changeRect;
    default: return RECT{0, 0, 0, 0};
    }
}

int RAZMarqueeItem::GetTextWidth() { return std::max<int>(m_changeRect.right - m_rect.left, 0); }

void RAZMarqueeItem::CopyFrom(const CMarqueeItem& other)
{
    // The text and the main rectangle are not in the list below and are left to this base call. A
    // field added to this class must be added to the list, or copies lose it.
    CMarqueeItem::CopyFrom(other);
    if (const auto* o = dynamic_cast<const RAZMarqueeItem*>(&other)) {
        m_priceRect = o->m_priceRect;
        m_changeRect = o->m_changeRect;
        m_timeRect = o->m_timeRect;
        m_priceText = o->m_priceText;
        m_changeText = o->m_changeText;
        m_timeText = o->m_timeText;
        m_limitUp = o->m_limitUp;
        m_limitDown = o->m_limitDown;
        m_change = o->m_change;
        m_price = o->m_price;
        m_symbolType = o->m_symbolType;
        m_symbolId = o->m_symbolId;
        m_rowIndex = o->m_rowIndex;
    }
}

// Draws the parts that meet the clip, with x and y as the item's origin. Font, colours and
// background mode are put back at the end, so the caller's DC leaves as it came.
void RAZMarqueeItem::Draw(CDC* dc, CColorSet* scheme, RECT clip, int x, int y, int hoverPart, CFont* font0,
                          CFont* font1)
{
    const int mode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldBack = dc->GetBkColor();
    const COLORREF oldText = dc->SetTextColor(Colour(scheme, kText));
    CFont* oldFont = nullptr;
    auto select = [&](CFont* f) {
        if (!f)
            return;
        CFont* prev = dc->SelectObject(f);
        // Only the first replaced font is remembered. Later calls replace one of the item's own
        // fonts, which must not be what is restored at the end.
        if (!oldFont)
            oldFont = prev;
    };
    CRect r;
    if (Meets(m_rect, x, y, clip, r)) {
        select(font0);
        dc->DrawText(m_text, &r, kFormat);
    }
    if (Meets(m_timeRect, x, y, clip, r)) {
        select(font1);
        dc->DrawText(m_timeText, &r, kFormat);
    }
    const int state = GetColourState();
    if (Meets(m_priceRect, x, y, clip, r)) {
        select(font1);
        const int oldMode = dc->GetBkMode();
        switch (state) {
        case 2: dc->SetTextColor(Colour(scheme, kUp)); break;
        case 3: dc->SetTextColor(Colour(scheme, kDown)); break;
        case 4:
            // A limit price gets a filled box. Background mode and colour are reset after the
            // text, so the change part is drawn transparent again.
            dc->SetBkMode(OPAQUE);
            dc->SetBkColor(Colour(scheme, kLimitUpBack));
            dc->SetTextColor(Colour(scheme, kLimitUpText));
            dc->FillSolidRect(&r, Colour(scheme, kLimitUpBack));
            break;
        case 5:
            dc->SetBkMode(OPAQUE);
            dc->SetBkColor(Colour(scheme, kLimitDownBack));
            dc->SetTextColor(Colour(scheme, kLimitDownText));
            dc->FillSolidRect(&r, Colour(scheme, kLimitDownBack));
            break;
        default: dc->SetTextColor(Colour(scheme, kText)); break;
        }
        dc->DrawText(m_priceText, &r, kFormat);
        dc->SetBkMode(oldMode);
        dc->SetBkColor(oldBack);
    }
    dc->SetTextColor(Colour(scheme, kText));
    CRect change;
    if (Meets(m_changeRect, x, y, clip, change)) {
        const int h = change.Height() - 1;
        // With the change part at 185 and 16 high, the triangle spans 186 to 199 and the text
        // starts at 203.
        CRect tri(change.left + 1, change.top + 1, change.left + h - 1, change.top + h - 1);
        if (state == 2 || state == 4) {
            CDrawFunc::DrawTriangle(dc, tri, TRUE, Colour(scheme, kUp));
            dc->SetTextColor(Colour(scheme, kUp));
        } else if (state == 3 || state == 5) {
            CDrawFunc::DrawTriangle(dc, tri, FALSE, Colour(scheme, kDown));
            dc->SetTextColor(Colour(scheme, kDown));
        }
        select(font1);
        CRect text = change;
        // The text is shifted in the neutral state as well, where no triangle is drawn.
        text.left += change.Height() + 2;
        dc->DrawText(m_changeText, &text, kFormat);
    }
    const COLORREF mark = Colour(scheme, kText);
    if (hoverPart == 1 || hoverPart == 2) {
        CRect part(hoverPart == 1 ? m_rect : m_priceRect);
        part.OffsetRect(x, y);
        Underline(dc, part, mark);
    } else if (hoverPart == 3) {
        CRect c(m_changeRect);
        c.OffsetRect(x, y);
        // Skips the triangle so that only the change text is underlined.
        c.left += c.Height() + 2;
        Underline(dc, c, mark);
    }
    if (oldFont)
        dc->SelectObject(oldFont);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    dc->SetBkMode(mode);
}

// ---- store ----

CStockKey* RAZTradeStore::GetStockKey(int symbolIndex) const
{
    // Both sources must be set and the index must lie within the list. Null is a normal result
    // that callers have to test.
    if (!m_pool || !m_list || symbolIndex < 0 || symbolIndex >= m_list->GetCount())
        return nullptr;
    CString id;
    // The lookup takes two steps: the list turns the index into an ID, and the pool turns the ID
    // into the key.
    m_list->GetSymbolIdString(symbolIndex, id, FALSE);
    return id.IsEmpty() ? nullptr : m_pool->GetPoolStockKey(id.GetString());
}

// Expects symbolIndex to be set and fills in the rest of the row. FALSE means there is no list or
// no key, and AddTrade then drops the trade.
BOOL RAZTradeStore::FormatRow(RAZTradeRow& row, const RAZTradeData& trade) const
{
    if (!m_list)
        return FALSE;
    CStockList* list = m_list;
    list->AddRef();
    // Releases the reference on each return path. It keeps its own pointer, so the release goes to
    // the list that was referenced.
    struct Hold {
        CStockList* list;
        ~Hold() { list->Release(); }
    } hold{list};
    const CStockKey* key = GetStockKey(row.symbolIndex);
    if (!key)
        return FALSE;
    row.symbolType = key->GetSymbolType();
    row.symbolId = key->GetID();
    key->GetFieldString(2, row.name, 0);
    row.timeText.Empty();
    // The time is in seconds since midnight: 34205 becomes 09:30:05. Zero or less leaves the text
    // empty, and the item then gives it no room.
    if (trade.time > 0)
        row.timeText.Format("%02d:%02d:%02d", trade.time / 3600, trade.time / 60 % 60, trade.time % 60);
    // Symbols of type 17 show the bid in place of the trade price.
    const int p = row.symbolType == 17 ? trade.bid : trade.price;
    if (p != QV_MISSING && p != 0) {
        int decimals = 0;
        key->FindSpread(p, &decimals);
        FormatScaledPrice(p, 10, key->GetDecimalPt(), decimals, row.priceText);
        row.price = p;
    } else {
        row.priceText.Empty();
        row.price = 0;
    }
    // The trade's own reference price comes first, with field 6 of the key as fallback. If neither
    // is usable, change and limits become 0, so the item is drawn neutral.
    int r = trade.refPrice;
    if (r <= 0 || r == QV_MISSING)
        r = key->GetField(6);
    if (r <= 0 || r == QV_MISSING) {
        row.changeText.Empty();
        row.change = 0;
        row.limitUp = row.limitDown = 0;
    } else {
        // The text holds the size of the change without a sign. Price 990 against 1000 formats 10
        // and stores -10, and the triangle and colour show the direction.
        key->GetPriceChangeString(std::abs(row.price - r), 0, row.changeText);
        row.change = row.price - r;
        row.limitUp = trade.limitUp;
        row.limitDown = trade.limitDown;
    }
    if (row.changeText.IsEmpty())
        row.changeText = "--";
    return TRUE;
}

void RAZTradeStore::AddTrade(int symbolIndex, const RAZTradeData& trade)
{
    RAZTradeRow row;
    row.symbolIndex = symbolIndex;
    if (!FormatRow(row, trade))
        return;
    // Both queues get the same row. m_queue is used up by PopNewest, while m_recent keeps its rows
    // so that they can be shown again.
    for (std::deque<RAZTradeRow>* list : {&m_queue, &m_recent}) {
        if (m_limit <= 0)
            continue;
        // The oldest row is at the back: with a limit of 3, a new D turns C B A into D C B.
        if (static_cast<int>(list->size()) >= m_limit)
            list->pop_back();
        list->push_front(row);
    }
}

void RAZTradeStore::RemoveSymbol(int symbolIndex)
{
    // Both queues must be purged, or TopUp would bring the symbol back from the recent rows. Items
    // already made are not changed here.
    for (std::deque<RAZTradeRow>* list : {&m_queue, &m_recent})
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const RAZTradeRow& r) { return r.symbolIndex == symbolIndex; }),
                    list->end());
}

BOOL RAZTradeStore::PopNewest(RAZTradeRow& row)
{
    // An empty queue leaves the caller's row as it was.
    if (m_queue.empty())
        return FALSE;
    row = m_queue.front();
    m_queue.pop_front();
    return TRUE;
}

// Appends up to n rows from the front of source and tells whether exactly n were copied; n of 0 or
// less copies nothing. The two deques must differ, because push_back would invalidate the
// iterators being walked.
BOOL RAZTradeStore::TopUp(std::deque<RAZTradeRow>& destination, const std::deque<RAZTradeRow>& source, int n)
{
    int copied = 0;
    for (auto it = source.begin(); it != source.end() && copied < n; ++it, ++copied)
        destination.push_back(*it);
    return copied == n;
}

// With a limit of 50, nothing queued and 8 recent rows, a request for one item appends 8 copies
// and uses one, leaving 7 for later calls. New trades enter at the front and so pass those copies.
// The result is 0 when no item was filled.
int RAZTradeStore::FillItems(const CMarqueeItemArray& items)
{
    // Too few queued: copies of the recent rows, newest first, follow them.
    if (static_cast<int>(m_queue.size()) < static_cast<int>(items.size()))
        TopUp(m_queue, m_recent, m_limit - static_cast<int>(m_queue.size()));
    int filled = 0;
    for (CMarqueeItem* item : items) {
        RAZTradeRow row;
        if (!PopNewest(row))
            break;
        if (auto* trade = dynamic_cast<RAZMarqueeItem*>(item)) {
            trade->SetRow(row);
            ++filled;
        }
    }
    return filled > 0 ? 1 : 0;
}

int RAZTradeStore::FillStatusItems(const CMarqueeItemArray& items)
{
    CString time;
    CString name;
    // Only a logged-in status carries a time. It is taken once here and stays fixed in the item.
    if (QVSIsLogin()) {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        time.Format("%d/%d/%d %02d:%02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                    now.wSecond);
        name = CStrUtil::LoadResourceString(kLoggedIn);
    } else {
        name = CStrUtil::LoadResourceString(kNotLoggedIn);
    }
    for (CMarqueeItem* item : items)
        if (auto* trade = dynamic_cast<RAZMarqueeItem*>(item))
            trade->SetStatus(time, name);
    return 1;
}

// ---- window ----

BEGIN_MESSAGE_MAP(RAZMarqueeWnd, CMarqueeWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_SIZE()
END_MESSAGE_MAP()

void RAZMarqueeWnd::SetStockList(CStockList* list)
{
    // Null is ignored and the previous list stays. The window and the store must hold the same
    // list, since LoadItems tests one and FormatRow uses the other.
    if (!list)
        return;
    m_list = list;
    m_store.SetStockList(list);
}

void RAZMarqueeWnd::SetKeyPool(CStockkeyPoolMgr* pool)
{
    m_pool = pool;
    // Null is passed on here; GetStockKey then finds no key and new trades are dropped.
    m_store.SetKeyPool(pool);
}

void RAZMarqueeWnd::OnTrade(int symbolIndex, const RAZTradeData& trade)
{
    // Stops re-entry while the store is being changed. A nested trade is dropped, not kept for
    // later.
    if (m_guard)
        return;
    m_guard = TRUE;
    m_store.AddTrade(symbolIndex, trade);
    m_guard = FALSE;
}

void RAZMarqueeWnd::RemoveSymbol(int symbolIndex)
{
    // Shares the flag with OnTrade, so a removal that arrives during an insert is ignored.
    if (m_guard)
        return;
    m_guard = TRUE;
    m_store.RemoveSymbol(symbolIndex);
    m_guard = FALSE;
}

void RAZMarqueeWnd::SetRowLimit(int n)
{
    if (n < 0)
        return;
    // The queues are emptied because AddTrade removes just one row for each one it adds: 50 rows
    // under a new limit of 10 would stay at 50. A limit of 0 stores nothing.
    m_store.Clear();
    m_store.ClearRecent();
    m_store.SetLimit(n);
}

void RAZMarqueeWnd::Reset()
{
    // The earlier busy state is kept and restored at the end, so a caller that had already set it
    // stays busy.
    const BOOL busy = SetBusy(TRUE);
    m_store.Clear();
    m_store.ClearRecent();
    for (int i = 0; i < m_segmentCount; ++i)
        DeleteItems(m_segments[i]);
    m_segmentCount = 0;
    std::fill(std::begin(m_segmentWidths), std::end(m_segmentWidths), 0);
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    // A client 600 wide gives an offset of -600, whereas Restart begins at 0.
    m_offset = -client.Width();
    // With no segment in use nothing would be drawn or trimmed again: the
    // next step loads the newest trade (or the status item) afresh.
    m_loaded = FALSE;
    if (GetSafeHwnd())
        Invalidate();
    SetBusy(busy);
}

// Drops rows and items like Reset, but also activates the window, starts at offset 0 and does not
// invalidate.
void RAZMarqueeWnd::Restart()
{
    m_store.Clear();
    m_store.ClearRecent();
    for (int i = 0; i < m_segmentCount; ++i) {
        DeleteItems(m_segments[i]);
        m_segmentWidths[i] = 0;
    }
    SetActive(TRUE);
    // Cleared only after the loop, which needs the old count to free the items.
    m_segmentCount = 0;
    m_offset = 0;
    m_loaded = FALSE;
}

void RAZMarqueeWnd::RemeasureAll()
{
    for (int i = 0; i < m_segmentCount; ++i)
        MeasureSegment(i);
}

// The caller takes over the new item; the local array only lends it to the store. The status text
// is the fallback, so an item is returned even without trades.
RAZMarqueeItem* RAZMarqueeWnd::MakeItem()
{
    auto* item = new RAZMarqueeItem;
    CMarqueeItemArray one{item};
    if (!m_store.FillItems(one))
        m_store.FillStatusItems(one);
    return item;
}

int RAZMarqueeWnd::LoadItems(CMarqueeItemArray& items)
{
    if (!m_list)
        return 0;
    // Created before the old items are deleted, so a failed allocation leaves the segment as it
    // was.
    RAZMarqueeItem* item = MakeItem();
    DeleteItems(items);
    items.push_back(item);
    return 1;
}

void RAZMarqueeWnd::AppendItems(CMarqueeItemArray& items) { items.push_back(MakeItem()); }

RAZModeData* RAZMarqueeWnd::Settings() const
{
    // Settings given directly win over the pane's. The result can be null, which the font getters
    // pass on and which Measure and Draw accept.
    if (m_settings)
        return m_settings;
    auto* pane = dynamic_cast<CPaneWnd*>(GetParent());
    return pane ? dynamic_cast<RAZModeData*>(pane->GetModeData(5)) : nullptr;
}

CFont* RAZMarqueeWnd::GetItemFont(int kind)
{
    CFontRef* ref = GetItemFontRef(kind);
    return ref ? ref->GetFont() : nullptr;
}

CFontRef* RAZMarqueeWnd::GetItemFontRef(int kind)
{
    RAZModeData* settings = Settings();
    return settings ? settings->GetFont(kind) : nullptr;
}

void RAZMarqueeWnd::EraseBackground(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, Colour(Scheme(), kBack));
}

void RAZMarqueeWnd::NotifySymbolAt(CPoint point, int clickKind)
{
    // The code is segment times 10000 plus item index times 10 plus part: 20031 is segment 2, item
    // 3, part 1.
    const int code = HitTest(point.x, point.y);
    const int segment = code / 10000;
    const size_t index = static_cast<size_t>((code % 10000) / 10);
    if (segment >= m_segmentCount || index >= m_segments[segment].size())
        return;
    auto* item = dynamic_cast<RAZMarqueeItem*>(m_segments[segment][index]);
    if (auto* pane = dynamic_cast<CPaneWnd*>(GetParent()); item && pane)
        pane->NotifyPageSymbol(item->GetSymbolId(), clickKind, 1, CString(), -1);
}

void RAZMarqueeWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A click on a name is used up here and does not reach the base class. Windows sends a
    // button-down before a double click, so the pane gets kind 0 and then kind 1.
    if (HitTest(point.x, point.y) % 10 == 1) {
        NotifySymbolAt(point, 0);
        return;
    }
    CMarqueeWnd::OnLButtonDown(flags, point);
}

void RAZMarqueeWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (HitTest(point.x, point.y) % 10 == 1) {
        NotifySymbolAt(point, 1);
        return;
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void RAZMarqueeWnd::OnEmptyContextMenu(CWnd*, int screenX, int screenY)
{
    if (auto* pane = dynamic_cast<RAZPaneWnd*>(GetParent()))
        pane->ShowPaneMenu(CPoint(screenX, screenY));
}

void RAZMarqueeWnd::OnContextMenu(CWnd*, CPoint point)
{
    auto* pane = dynamic_cast<RAZPaneWnd*>(GetParent());
    if (!pane)
        return;
    // The point arrives in screen coordinates. HitTest needs client ones, while the menus take the
    // original, so a copy is converted.
    CPoint client = point;
    ScreenToClient(&client);
    const int code = HitTest(client.x, client.y);
    auto* item = code % 10 == 1 ? dynamic_cast<RAZMarqueeItem*>(ItemAt(code)) : nullptr;
    if (item && item->GetRowIndex() >= 0) {
        pane->ShowRecordMenu(point, item->GetSymbolId());
        return;
    }
    OnEmptyContextMenu(pane, point.x, point.y);
}

void RAZMarqueeWnd::OnSize(UINT type, int cx, int cy)
{
    CMarqueeWnd::OnSize(type, cx, cy);
    RemeasureAll();
}
