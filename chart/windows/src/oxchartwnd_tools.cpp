// COXChartWnd as the host of the drawing tools: one chart area (key "3"),
// points as (column, price), a column known by its start date and its
// sequence among the columns of that date.
#include "chart/oxchartwnd.h"

#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "chart/toolyvaluewnd.h"
#include "pages/records/panerecord.h"
#include "pages/records/tooldraw.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The single area is area 0 inside the class and "3" towards the tool store. GetAreaKey,
// FindAreaByKey and DrawFigures must agree on this key.
constexpr const char* kAreaKey = "3";
constexpr UINT kDateLabel = 39003, kSymbolLabel = 39016, kPriceLabel = 39018;
constexpr UINT kOpenLabel = 41051, kHighLabel = 41052, kLowLabel = 41053, kLastLabel = 41054;
constexpr int kTextColour = 21;
constexpr UINT kPointFormat = 43752;
constexpr UINT kValueCaptionId = 9000;

// Decimals of a price as the symbol's tick table shows it.
int SpreadDecimals(CStockKey* key, int normalised, int decimals) {
    if (!key) return std::max(decimals, 0);
    int price = normalised;
    // Prices are held in units of 0.0001, but the lookup takes them with the given number of
    // decimals. With 2 decimals, 123400 (12.34) becomes 1234.
    for (int i = decimals; i < 4; ++i) price /= 10;
    for (int i = 4; i < decimals; ++i) price *= 10;
    // Starts as the caller's decimals, so these stand if the lookup sets nothing. The clamp then
    // bounds the count to 0 to 4.
    int shown = decimals;
    key->FindSpread(price, &shown);
    return std::clamp(shown, 0, 4);
}

} // namespace

// The gate of nearly all tool calls. A visible count of at least one matters most: callers clamp
// an index to 0..count - 1, and std::clamp needs a range whose upper end is not below its lower.
bool COXChartWnd::ToolsReady() const {
    return m_rows >= 3 && m_cols >= 3 && m_engine->HasColumns() && m_engine->GetVisibleCount() > 0;
}

// Without a column at the index, the date, time and prices stay zero while index and price are
// still set. High and low are the box bounds of the column, not its highest and lowest trades;
// FormatToolPoint shows the latter.
ToolPoint COXChartWnd::ColumnPoint(int index, double price) const {
    ToolPoint p{};
    p.barIndex = index;
    p.value = price;
    if (const OXColumn* c = m_engine->GetVisibleColumn(index)) {
        p.tradeDate = c->date;
        p.time = c->time;
        p.timeKey = c->sequence;
        p.open = c->open;
        p.high = c->highBox;
        p.low = c->lowBox;
        p.close = c->last;
    }
    return p;
}

BOOL COXChartWnd::GetAreaRect(RECT* out, int) {
    if (!out || m_rows < 3 || m_cols < 3) return FALSE;
    *out = m_rcChart;
    return TRUE;
}

BOOL COXChartWnd::GetAreaKey(int area, CString* out) {
    if (area != 0 || !out) return FALSE;
    *out = kAreaKey;
    return TRUE;
}

int COXChartWnd::FindAreaByKey(const char* key, BOOL) { return key && std::strcmp(key, kAreaKey) == 0 ? 0 : -1; }

// A null out makes this a plain test of whether the area exists; HitTestArea passes its own out
// straight through.
BOOL COXChartWnd::GetAreaInfo(int area, ChartAreaInfo* out) {
    if (area != 0 || m_rows < 3 || m_cols < 3) return FALSE;
    if (out) {
        out->area = m_rcChart;
        // The bars end one column before the last: with left 5, cells of 10 and 50 columns, right
        // is 495.
        out->bars = RECT{m_rcChart.left, m_rcChart.top, m_rcChart.left + GetCell() * (m_cols - 1), m_rcChart.bottom};
        out->frequency = GetFreq();
    }
    return TRUE;
}

// Returns the area number, so 0 is a hit and -1 a miss. PtInRect leaves out the right and bottom
// edges.
int COXChartWnd::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL) {
    if (!pt || !GetModeData() || !PtInRect(&m_rcChart, *pt) || !GetAreaInfo(0, out)) return -1;
    return 0;
}

BOOL COXChartWnd::PointToToolPoint(int area, POINT* pt, ToolPoint* out) {
    if (area != 0 || !pt || !out || !ToolsReady()) return FALSE;
    const int cell = GetCell();
    // With the chart's left at 5 and cells of 10, x = 38 falls into column 3. Points left or right
    // of the shown columns snap to the nearest one, so a tool dragged outside still gets a real
    // column.
    const int column = std::clamp(static_cast<int>((pt->x - m_rcChart.left) / cell), 0, m_engine->GetVisibleCount() - 1);
    const int row = std::clamp(static_cast<int>((pt->y - m_rcChart.top) / cell), 0, m_rows - 1);
    *out = ColumnPoint(column, PriceOfRow(row));
    return TRUE;
}

// The reverse of PointToToolPoint. The x is the centre of the column's cell, so converting it back
// yields the same column, while y follows the exact price and need not sit on a row. Without
// clamp, out still receives the coordinates of a point outside the area, and the FALSE result
// tells that it is outside.
BOOL COXChartWnd::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL clamp, BOOL* found) {
    if (found) *found = FALSE;
    if (area != 0 || !out || !in || !ToolsReady()) return FALSE;
    const int cell = GetCell();
    const int count = m_engine->GetVisibleCount();
    int x = m_rcChart.left + cell / 2 + cell * in->barIndex;
    int y = static_cast<int>((WindowTopPrice() - in->value) / GetBoxSize() * cell) + m_rcChart.top;
    // The allowed x range runs from the centre of the first shown column to that of the last one,
    // not to the edges of the chart.
    const int firstX = m_rcChart.left + cell / 2, lastX = firstX + cell * (count - 1);
    const int bottom = m_rcChart.top + m_rows * cell;
    bool valid = x >= firstX && x <= lastX && y >= m_rcChart.top && y <= bottom;
    if (clamp) {
        x = std::clamp(x, firstX, lastX);
        y = std::clamp(y, static_cast<int>(m_rcChart.top), bottom);
        valid = true;
    }
    *out = POINT{x, y};
    if (found) *found = valid ? TRUE : FALSE;
    return valid ? TRUE : FALSE;
}

// Clamped, so a point outside the shown columns or rows ends up on the edge and the call fails
// just when the area, the pointers or the chart state do not allow it.
BOOL COXChartWnd::ToolPointToPoint(int area, ToolPoint* in, POINT* out) {
    return ToolPointToClient(area, out, in, TRUE, nullptr);
}

BOOL COXChartWnd::FormatValue(int, double value, CString* out) {
    CStockKey* key = GetStockKey();
    if (!key || !out) return FALSE;
    char buf[64];
    // Values count in 0.0001: 123400 with 2 decimals prints as 12.34. The symbol key serves here
    // as a condition, not as a source of decimals.
    std::snprintf(buf, sizeof buf, "%.*f", std::max(m_engine->GetDecimals(), 0), value * 0.0001);
    *out = buf;
    return TRUE;
}

// Finds the shown column of a stored anchor. A column that is scrolled out of view is not found,
// and out stays untouched then.
BOOL COXChartWnd::AnchorToToolPoint(int area, int, int date, int sequence, double value, ToolPoint* out,
                                    BOOL* found) {
    if (found) *found = FALSE;
    if (area != 0 || !out || !ToolsReady()) return FALSE;
    const int price = static_cast<int>(value);
    for (int i = 0; i < m_engine->GetVisibleCount(); ++i) {
        const OXColumn* c = m_engine->GetVisibleColumn(i);
        if (!c) continue;
        // A date of -10 stands for any date: the first shown column whose boxes span the price is
        // taken, and the result carries that column's own date and sequence.
        const bool match = date == -10 ? (c->lowBox <= price && price <= c->highBox)
                                       : (c->date == date && c->sequence == sequence);
        if (!match) continue;
        *out = ColumnPoint(i, price);
        out->tradeDate = date == -10 ? c->date : date;
        out->timeKey = date == -10 ? c->sequence : sequence;
        if (found) *found = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL COXChartWnd::UpdateAnchorIndex(int, ToolPoint*, ToolAnchor* anchor) {
    if (!anchor) return FALSE;
    // The inner max keeps the clamp range valid when no column is shown; the index becomes 0 then.
    anchor->barIndex = std::clamp(anchor->barIndex, 0, std::max(m_engine->GetVisibleCount() - 1, 0));
    return TRUE;
}

BOOL COXChartWnd::IsToolPointVisible(ToolPoint* pt, int frequency, int) {
    if (!pt || !ToolsReady() || frequency != GetFreq()) return FALSE;
    if (pt->barIndex < 0 || pt->barIndex >= m_engine->GetVisibleCount()) return FALSE;
    const int top = WindowTopPrice();
    // With a top of 1000, boxes of 10 and 20 rows, prices from 800 to 1000 count as visible. The
    // floor of 0 keeps negative prices out.
    const int bottom = std::max(0, top - GetBoxSize() * m_rows);
    return pt->value >= bottom && pt->value <= top ? TRUE : FALSE;
}

std::vector<ToolPoint> COXChartWnd::GetBarsBetween(int date1, int sequence1, int date2, int sequence2) {
    std::vector<ToolPoint> out;
    if (!ToolsReady()) return out;
    int first = -1;
    for (int i = 0; i < m_engine->GetVisibleCount(); ++i) {
        const OXColumn* c = m_engine->GetVisibleColumn(i);
        if (!c) continue;
        // Collecting starts at the first date and sequence and includes both ends. If the start is
        // not shown the result is empty; if the end is not met after the start, the columns up to
        // the last shown one are returned.
        if (first < 0 && c->date == date1 && c->sequence == sequence1) first = i;
        if (first < 0) continue;
        out.push_back(ColumnPoint(i, c->last));
        if (c->date == date2 && c->sequence == sequence2) break;
    }
    return out;
}

void COXChartWnd::LoadToolData() {
    CPaneRecord* record = GetPaneData();
    CStockKey* key = GetStockKey();
    if (!record || !key) return;
    CString current;
    record->GetToolDataKey(current);
    // The IDs are compared without regard to case, and the key is set just when the symbol has
    // changed, so a repeated call for the same symbol leaves the record alone.
    if (current.CompareNoCase(key->GetID()) != 0) record->SetToolKey(key->GetID());
}

void COXChartWnd::DrawFigures(CDC* dc) {
    CPaneRecord* record = GetPaneData();
    if (!dc || !record || record->GetToolCount() == 0 || !ToolsReady()) return;
    CRgn clip;
    if (!clip.CreateRectRgnIndirect(&m_rcChart)) return;
    // The figures may reach past the chart, so they are clipped to it. The later groups paint over
    // the earlier ones.
    dc->SelectClipRgn(&clip);
    DrawShapeObjects(dc, GetFreq(), kAreaKey, &clip);
    DrawToolObjects(dc, GetFreq(), kAreaKey, &clip);
    DrawAllSymbolObjects(dc, GetFreq(), kAreaKey, &clip);
    // Removes the clipping altogether; a clip region the caller had selected before is not
    // restored.
    dc->SelectClipRgn(nullptr);
}

void COXChartWnd::ShowValueCaption(double value, int area, const ToolPoint&, COLORREF, BOOL) {
    if (area != 0 || !ToolsReady() || !GetSafeHwnd()) {
        // Emptying the remembered text makes the next shown caption differ from it, which forces a
        // new placement.
        m_valueCaption.Empty();
        if (m_valueWnd && m_valueWnd->GetSafeHwnd() && m_valueWnd->IsWindowVisible()) m_valueWnd->ShowWindow(SW_HIDE);
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value * 0.0001);
    if (!m_valueWnd) {
        // Created on first use. After a failed creation the pointer is null again, so the next
        // call makes another attempt.
        m_valueWnd = new CToolYValueWnd;
        if (!m_valueWnd->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, this, kValueCaptionId)) {
            delete m_valueWnd;
            m_valueWnd = nullptr;
            return;
        }
    }
    // With a top of 1000, boxes of 10 and cells of 8, the price 975 lies 2.5 boxes down, that is
    // 20 pixels below the chart's top.
    const int y = static_cast<int>((WindowTopPrice() - value) / GetBoxSize() * GetCell()) + m_rcChart.top;
    RECT r{};
    m_valueWnd->SetColorSet(GetColorSet());
    m_valueWnd->SetWindowText(buf);
    m_valueWnd->CalcTextRect(m_digitFont.get(), &r);
    const int w = r.right + 4, h = r.bottom;
    RECT now{};
    m_valueWnd->GetWindowRect(&now);
    // GetWindowRect answers in screen coordinates, while the axis and SetWindowPos of a child work
    // in this window's client coordinates.
    ScreenToClient(&now);
    // Position, visibility and text are compared first, so repeated calls with the same value do
    // not repaint the caption.
    const bool moved = now.left != m_rcAxis.left || now.top != y - h / 2 || !m_valueWnd->IsWindowVisible();
    if (moved || m_valueCaption != buf) {
        m_valueWnd->SetWindowPos(nullptr, m_rcAxis.left, y - h / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_valueWnd->Invalidate(TRUE);
        m_valueWnd->UpdateWindow();
    }
    m_valueCaption = buf;
}

// Moves a point by whole columns and rows and scrolls the chart when the target lies outside the
// view. A positive rowStep goes down: from 1000 with boxes of 10, two rows lead to 980.
BOOL COXChartWnd::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int columnStep, int rowStep) {
    if (area != 0 || !in || !out || !ToolsReady()) return FALSE;
    const int box = GetBoxSize();
    int index = in->barIndex + columnStep;
    if (index < 0) {
        // At the left edge the chart scrolls by one column if older ones remain, and the point
        // stays in the first shown column. The right edge works alike with newer columns.
        if (!m_engine->IsOldestLoaded() || m_engine->GetFirstVisible() > 0) ScrollColumns(-1);
        index = 0;
    } else if (index > m_engine->GetVisibleCount() - 1) {
        int right = 0;
        if ((m_engine->HasNewer(&right) && right > 0) || !m_engine->IsNewestLoaded()) ScrollColumns(1);
        // The count is read again because the scroll may have changed it.
        index = m_engine->GetVisibleCount() - 1;
    }
    const OXColumn* column = m_engine->GetVisibleColumn(index);
    if (!column) return FALSE;
    int price = static_cast<int>(in->value);
    if (rowStep != 0) price -= rowStep * box;
    else if (columnStep != 0) price = column->direction == 1 ? column->highBox : column->lowBox;
    const int top = WindowTopPrice();
    // The price of the last shown row, hence one box less than the row count: 1000 with 20 rows of
    // 10 gives 810.
    const int bottom = top - box * (m_rows - 1);
    if (m_gridTop != 0 && price > m_gridTop) price = top;
    else if (price < m_gridBottom - box) price = bottom;
    else if (price > top || price < bottom) {
        // Outside the shown rows: the rows scroll to it.
        const int wantTop = rowStep != 0 ? (price > top ? price : price + box * (m_rows - 1))
                                         : (column->direction == 1 ? price : price + box * (m_rows - 1));
        // The scroll position counts boxes from the top of the grid: a grid top of 1200 and a
        // wanted top of 1100 with boxes of 10 give row 10. The clamp keeps it within the scroll
        // bar's range.
        const int row = std::clamp((m_gridTop - wantTop) / box, 0, std::max(static_cast<int>(m_vInfo.nMax), 0));
        OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(row), nullptr);
    }
    *out = ColumnPoint(index, price);
    int right = 0;
    const bool atEnd = m_engine->HasNewer(&right) && right == 0;
    // Following the latest column goes on just while the point stands in the last shown column and
    // nothing newer lies to its right.
    SetFollowLatest(index == m_engine->GetVisibleCount() - 1 && atEnd ? TRUE : FALSE);
    return TRUE;
}

// Computes the anchor's place after a drag from one screen point to another. The column offset is
// the difference of the two cells, so crossing a cell border moves by one column even for a few
// pixels. The point behind to is both input and output.
BOOL COXChartWnd::MoveAnchorByOffset(int area, const ToolAnchor& in, ToolAnchor* out, POINT from, POINT* to,
                                     int* state) {
    (void)state;
    if (area != 0 || !out || !to || !ToolsReady()) return FALSE;
    *out = in;
    const int count = m_engine->GetVisibleCount();
    // The anchor's column by its date and sequence (its index may be stale).
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (const OXColumn* c = m_engine->GetVisibleColumn(i); c && c->date == in.date && c->sequence == in.timeKey) at = i;
    // An anchor that lies on no shown column stays where it is.
    if (at < 0) return TRUE;
    const int cell = GetCell();
    const int box = GetBoxSize();
    // The offset of the drag in columns and in price.
    const int columns = (to->x - m_rcChart.left) / cell - (from.x - m_rcChart.left) / cell;
    // Screen y grows downwards, so dragging up raises the price: 16 pixels up with cells of 8 and
    // boxes of 10 add 20.
    const int price = static_cast<int>(static_cast<double>(from.y - to->y) / cell * box);
    const int index = std::clamp(at + columns, 0, count - 1);
    const int top = WindowTopPrice();
    const int bottom = std::max(0, top - box * (m_rows - 1));
    const int wanted = static_cast<int>(in.value) + price;
    const int value = std::clamp(wanted, bottom, top);
    // Where the hold shortened the move, the drag's screen offset shrinks.
    to->x -= (at + columns - index) * cell;
    // Gives back the part that was cut off. If 1030 was wanted and the top is 1000 with boxes of
    // 10, y moves down by 3 cells.
    to->y += static_cast<int>(static_cast<double>(wanted - value) / box * cell);
    out->barIndex = index;
    out->value = value;
    return TRUE;
}

// Makes the date and sequence fit the index again. MoveAnchorByOffset finds an anchor by these
// two, so skipping this step would make the next drag start from the old column.
BOOL COXChartWnd::SettleMovedAnchor(int, ToolAnchor* anchor) {
    if (!anchor || anchor->barIndex < 0) return FALSE;
    const OXColumn* c = m_engine->GetVisibleColumn(anchor->barIndex);
    if (!c) return FALSE;
    anchor->date = c->date;
    anchor->timeKey = c->sequence;
    return TRUE;
}

BOOL COXChartWnd::MoveObjectAnchors(ToolDrawObject* obj, POINT from, POINT* to) {
    if (!obj || !to || !ToolsReady()) return FALSE;
    const size_t n = std::min<size_t>(obj->anchors.size(), 3);
    // First every anchor shortens the move where it is held, so that all of
    // them then move by the same offset and the figure keeps its shape.
    for (size_t i = 0; i < n; ++i) {
        // The computed anchor is dropped here; this pass is run for its effect on the shared drag
        // point.
        ToolAnchor out;
        MoveAnchorByOffset(0, obj->anchors[i], &out, from, to, nullptr);
    }
    bool moved = false;
    for (size_t i = 0; i < n; ++i) {
        ToolAnchor& anchor = obj->anchors[i];
        ToolAnchor out = anchor;
        if (!MoveAnchorByOffset(0, anchor, &out, from, to, nullptr)) continue;
        anchor = out;
        SettleMovedAnchor(0, &anchor);
        // Set as well for an anchor that lies on no shown column and therefore kept its place.
        moved = true;
    }
    return moved ? TRUE : FALSE;
}

// Unlike MoveToolPoint this does not scroll: the index is held within the shown columns and the
// price is kept.
BOOL COXChartWnd::ShiftToolPoint(int area, ToolPoint* in, ToolPoint* out, int columnStep) {
    if (area != 0 || !in || !out || !ToolsReady()) return FALSE;
    const int index = std::clamp(in->barIndex + columnStep, 0, m_engine->GetVisibleCount() - 1);
    if (!m_engine->GetVisibleColumn(index)) return FALSE;
    *out = ColumnPoint(index, in->value);
    return TRUE;
}

int COXChartWnd::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) {
    CStockKey* key = GetStockKey();
    CColorSet* colors = GetColorSet();
    if (area != 0 || !items || max <= 0 || !key || !colors || !ToolsReady()) return 0;
    if (key->GetSymbolType() == 6 && key->GetSubType() == 1) return 0;
    const OXColumn* c = m_engine->GetVisibleColumn(pt.barIndex);
    // The index alone may be stale after a scroll or new data, so the column must also match the
    // point's date and sequence.
    if (!c || c->date != pt.tradeDate || c->sequence != pt.timeKey) return 0;
    const COLORREF colour = colors->GetColor(kTextColour);
    int n = 0;
    // Drops rows beyond the caller's max, so n is also the number of items filled. Label 0 gives a
    // row without a caption.
    auto add = [&](UINT label, const CString& value) {
        if (n >= max) return;
        items[n].Label = label ? CStrUtil::LoadResourceString(label) : CString();
        items[n].Value = value;
        items[n].Color = colour;
        items[n].Mark.Empty();
        ++n;
    };
    auto price = [&](int p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", SpreadDecimals(key, p, m_engine->GetDecimals()), p * 0.0001);
        return CString(buf);
    };
    char buf[64];
    // The date is one number in the form yyyymmdd: 20240315 prints as 2024/03/15.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", c->date / 10000, c->date / 100 % 100, c->date % 100);
    add(kDateLabel, buf);
    const int freq = GetFreq();
    // Just these frequencies get a row with the time, and it carries no caption.
    if (freq == 1 || (freq >= 2 && freq <= 7) || (freq >= 17 && freq <= 22)) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", c->time / 10000, c->time / 100 % 100, c->time % 100);
        add(0, buf);
    }
    add(kSymbolLabel, key->GetName());
    add(kOpenLabel, price(c->open));
    add(kHighLabel, price(c->highBox));
    add(kLowLabel, price(c->lowBox));
    add(kLastLabel, price(c->last));
    // This is the price under the pointer, not one of the column's, and it shows four decimals
    // whatever the symbol uses.
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<int>(pt.value) * 0.0001);
    add(kPriceLabel, buf);
    return n;
}

void COXChartWnd::OnToolObjectSelect(int, int, int date, int sequence, double) {
    const int last = m_engine->GetVisibleCount() - 1;
    const OXColumn* c = last >= 0 ? m_engine->GetVisibleColumn(last) : nullptr;
    // Selecting a figure at the last shown column keeps the chart following the latest data; any
    // other column switches that off.
    SetFollowLatest(c && c->date == date && c->sequence == sequence ? TRUE : FALSE);
}

void COXChartWnd::FormatToolPoint(int, ToolPoint* pt, CString* out) {
    CStockKey* key = GetStockKey();
    if (!pt || !out || !key || !ToolsReady()) return;
    const OXColumn* c = m_engine->GetVisibleColumn(pt->barIndex);
    // On a stale point out keeps its previous text.
    if (!c || c->date != pt->tradeDate || c->sequence != pt->timeKey) return;
    auto price = [&](int p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", SpreadDecimals(key, p, m_engine->GetDecimals()), p * 0.0001);
        return CString(buf);
    };
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", c->date / 10000, c->date / 100 % 100, c->date % 100);
    // The temporary strings live until the end of this full statement, so their raw pointers are
    // valid for the whole Format call.
    out->Format(CStrUtil::LoadResourceString(kPointFormat).GetString(), key->GetName().GetString(), date,
                price(c->open).GetString(), price(c->highest).GetString(), price(c->lowest).GetString(),
                price(c->last).GetString());
}
