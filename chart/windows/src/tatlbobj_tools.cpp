// CTATLBObj for the drawing tools and the cross-hair: points to lines and
// values and back, lines found by their end date and time, the status-bar
// text of a point and the rows of the data window tool.
#include "chart/tatlbobj.h"

#include "chart/tadate.h"

#include "common/paint/chartvalueformat.h"
#include "common/paint/colorset.h"
#include "common/paint/texthelpers.h"
#include "common/stock/quotecheck.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "tlbfreq.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Ids of string resources. The ones named as formats are printf patterns that CString::Format
// fills in FormatToolPoint, so a change to the number, order or type of their placeholders must be
// made together with the arguments there.
constexpr UINT kDateLabel = 39003, kSymbolLabel = 39016, kPriceLabel = 39018;
constexpr UINT kOpenLabel = 41051, kHighLabel = 41052, kLowLabel = 41053, kCloseLabel = 41054;
constexpr UINT kNoValueText = 41169;
constexpr UINT kLineLabel = 47375;
constexpr UINT kStartLabel = 41230, kEndLabel = 41231, kTopLabel = 41232, kBottomLabel = 41233;
constexpr UINT kPointFormat = 43754;
constexpr UINT kDateFormat = 43760, kDayTimeFormat = 41200, kDayTimeSecFormat = 41201;
constexpr UINT kMonthFormat = 41204, kYearFormat = 41205;
constexpr UINT kChangeLabel = 41064, kVolumeLabel = 41058;
// Indexes handed to Color(), not colour values themselves.
constexpr int kTextColour = 21, kRiseColour = 28, kFallColour = 29;
constexpr int kRowColour = 223, kAltRowColour = 224;   // the inspector's rows in mode 4

CString Res(UINT id) { return CStrUtil::LoadResourceString(id); }

// Prefers the calendar date and falls back to the trade date when the first is zero or negative.
// 20240305 gives "2024/03/05"; if both are zero the result is "00/00/00", which GetInspectValues
// replaces with the no-value text.
CString DateText(int calendar, int trade) {
    const int d = calendar > 0 ? calendar : trade;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    return CString(buf);
}

// Splits an hhmmss number by decimal digits: 93005 gives 9, 30 and 5, shown as "09:30:05".
CString TimeText(int t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t / 10000, t / 100 % 100, t % 100);
    return CString(buf);
}

} // namespace

// Counts the visible slots that really hold a line. With 50 lines, the first visible at 30 and
// room for 40, it gives 20; the other slots stay empty. A negative room or a first index beyond
// the lines gives 0. Callers rely on first + result never passing the line count when they index
// m_lines.
int CTATLBObj::FilledSlots(int visible, int first, int lines) {
    return std::clamp(lines - first, 0, std::max(visible, 0));
}

// Narrows the area sideways to the x positions of the first and last filled slots, while top and
// bottom stay those of the whole area. With no filled slot the area comes back unchanged.
RECT CTATLBObj::GetPlotSpan(const RECT& area, int gap, int visible, int filled) {
    const RECT plot = PlotRect(area, gap);
    RECT out = area;
    if (visible <= 0 || filled <= 0) return out;
    out.left = IndexToX(&plot, 0, 0, visible - 1);
    out.right = IndexToX(&plot, filled - 1, 0, visible - 1);
    return out;
}

// The time half of the key that identifies a line. Only tick and minute charts use it; all other
// frequencies get 0, so their lines match by trade date alone. Every lookup by date and time in
// this class part compares against this value, so a stored time must have been made by the same
// rule.
int CTATLBObj::LineTime(CStockKey* key, const TLBLine& line) const {
    const int f = GetFrequency(key);
    return tlbfreq::IsTick(f) || tlbfreq::IsMin(f) ? line.endTime : 0;
}

void CTATLBObj::FillToolPoint(CStockKey* key, int line, double value, ToolPoint* out) const {
    if (!out || line < 0 || line >= GetLineCount()) return;
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    *out = ToolPoint{};
    out->barIndex = line - m_firstVisible;
    out->value = value;
    out->tradeDate = l.endTradeDate;
    out->time = LineTime(key, l);
    out->timeKey = out->time;
    out->open = l.open;
    // High and low are the edges of the line's body, cut to whole numbers, not the line's own high
    // and low fields; GetBarsBetween puts those in afterwards.
    out->high = static_cast<int>(l.Top());
    out->low = static_cast<int>(l.Bottom());
    out->close = l.close;
}

// Finds the line under a pixel and the value there. The result is TRUE on every path: when there
// is no output, line or filled slot, the output simply keeps its former content.
BOOL CTATLBObj::PointToToolPoint(CStockKey* key, int area, const RECT& areaRect, int gap, POINT pt, int visible,
                                 ToolPoint* out, bool* pastEnd) const {
    if (pastEnd) *pastEnd = false;
    const int lines = GetLineCount();
    const int filled = FilledSlots(visible, m_firstVisible, lines);
    if (!out || lines == 0 || visible <= 0 || filled <= 0) return TRUE;
    const RECT plot = PlotRect(areaRect, gap);
    // A point right of the plot is given the first slot behind the filled ones, so that the next
    // test treats it like a click in the empty part; a point left of the plot counts as slot 0.
    int slot = pt.x > plot.right ? filled : pt.x < plot.left ? 0 : XToIndex(&plot, pt.x, visible);
    slot = std::max(slot, 0);
    // Empty slots have no line, so the point is pulled back to the last filled one and the caller
    // learns of it through pastEnd.
    if (slot >= filled) {
        slot = filled - 1;
        if (pastEnd) *pastEnd = true;
    }
    const int line = std::min(m_firstVisible + slot, lines - 1);
    const double max = GetAreaHigh(area), min = GetAreaLow(area);
    double value = 0;
    // Snaps to the close when it lies within one pixel of the cursor. If the rows above and below
    // stand for 5010 and 4990 and the close is 5000, the value is exactly 5000 rather than what
    // the pixel converts to. The min and max make the test independent of which row has the larger
    // value.
    if (area == 0) {
        const double above = YToValue(&plot, pt.y - 1, max, min, m_logScale);
        const double below = YToValue(&plot, pt.y + 1, max, min, m_logScale);
        const double close = m_lines[static_cast<size_t>(line)].close;
        value = close >= std::min(above, below) && close <= std::max(above, below)
                    ? close
                    : YToValue(&plot, pt.y, max, min, m_logScale);
    }
    if (area == 0 || GetSubIndicator(area - 1)) {
        // The bounds are sorted first because std::clamp needs its low bound not to exceed the
        // high one.
        value = std::clamp(value, std::min(min, max), std::max(min, max));
        if (std::fabs(std::trunc(value)) == 1000000000.0) value = 0;
    }
    FillToolPoint(key, line, value, out);
    return TRUE;
}

// Maps a point back to pixels for drawing, with its slot forced into the filled ones. Only x is
// certain to be written: y keeps the caller's value when the area has no indicator or the value
// falls outside the plot, and the result is still TRUE.
BOOL CTATLBObj::ToolPointToPoint(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int visible,
                                 POINT* out) const {
    const int filled = FilledSlots(visible, m_firstVisible, GetLineCount());
    if (!out || !m_hasHist || filled <= 0 || visible <= 0) return FALSE;
    const RECT plot = PlotRect(areaRect, gap);
    const int slot = std::clamp(pt.barIndex, 0, filled - 1);
    out->x = IndexToX(&plot, m_firstVisible + slot, m_firstVisible, m_firstVisible + visible - 1);
    int y = 0;
    if (AreaValueY(area, plot, pt.value, &y) && y >= plot.top && y <= plot.bottom) out->y = y;
    return TRUE;
}

// Chooses the scale for a value: the main chart uses its own high, low and log setting, a sub
// chart asks its indicator. Area 1 belongs to sub indicator 0. On FALSE y is not touched, which
// lets callers preset a default.
BOOL CTATLBObj::AreaValueY(int area, const RECT& plot, double v, int* y) const {
    if (!y) return FALSE;
    if (area == 0) {
        *y = ValueToY(v, &plot, GetAreaHigh(0), GetAreaLow(0), m_logScale);
        return TRUE;
    }
    // A sub chart's value on its indicator's scale.
    const CTAIndicator* ind = GetSubIndicator(area - 1);
    if (!ind) return FALSE;
    *y = ind->YOfValue(plot.left, plot.top, plot.right, plot.bottom, v);
    return TRUE;
}

// Unlike ToolPointToPoint, this accepts lines scrolled off to the left and does not check that y
// lies in the plot, so a figure may reach beyond the view.
BOOL CTATLBObj::ToolPointToPointChecked(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int visible,
                                        POINT* out, BOOL clamp) const {
    const int filled = FilledSlots(visible, m_firstVisible, GetLineCount());
    if (!out) return FALSE;
    ToolPoint p = pt;
    // With no filled slot the index becomes 0, and the next test then rejects it because 0 is
    // greater than -1.
    if (clamp) p.barIndex = std::clamp(p.barIndex, 0, std::max(filled - 1, 0));
    if (p.barIndex < -m_firstVisible || p.barIndex > filled - 1 || visible <= 0) {
        *out = POINT{0, 0};
        return FALSE;
    }
    const RECT plot = PlotRect(areaRect, gap);
    out->x = IndexToX(&plot, m_firstVisible + p.barIndex, m_firstVisible, m_firstVisible + visible - 1);
    // The plot's top is the fallback row when AreaValueY finds no indicator for the area.
    int y = plot.top;
    AreaValueY(area, plot, p.value, &y);
    out->y = y;
    return TRUE;
}

// Rebuilds a tool point from a stored date and time by taking the first line that ends there. The
// result tells whether such a line exists; valid tells separately whether the point may be used,
// so TRUE can come with valid set to FALSE.
BOOL CTATLBObj::AnchorToToolPoint(CStockKey* key, BOOL keep, int date, int time, double value, ToolPoint* out,
                                  BOOL* valid) const {
    if (valid) *valid = FALSE;
    if (!out || date == -10) return FALSE;
    for (int i = 0; i < GetLineCount(); ++i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        if (l.endTradeDate != date || LineTime(key, l) != time) continue;
        FillToolPoint(key, i, value, out);
        out->tradeDate = date;
        const double max = GetAreaHigh(0), min = GetAreaLow(0);
        // A high and low that are both 0 count as no scale, so no value is in range then. With
        // keep set, the range does not matter.
        const bool inRange = !(max == 0 && min == 0) && value >= min && value <= max;
        if (valid) *valid = out->barIndex >= 0 && (keep || inRange) ? TRUE : FALSE;
        return TRUE;
    }
    return FALSE;
}

// Maps an anchor on a slot range given by the caller instead of the current view. No line is
// looked up and barIndex is not limited, so anchors outside first to last get an x by the same
// scale.
BOOL CTATLBObj::AnchorToPointExt(int area, const RECT& areaRect, int gap, const ToolPoint& pt, int first, int last,
                                 POINT* out) const {
    if (!out || last < first) return FALSE;
    const RECT plot = PlotRect(areaRect, gap);
    out->x = IndexToX(&plot, first + pt.barIndex, first, last);
    int y = plot.top;
    AreaValueY(area, plot, pt.value, &y);
    out->y = y;
    return TRUE;
}

// Searches the visible lines only, so a line that exists but is scrolled out of view gives FALSE.
BOOL CTATLBObj::HasLineAt(CStockKey* key, const ToolPoint& pt, int visible) const {
    const int filled = FilledSlots(visible, m_firstVisible, GetLineCount());
    for (int s = 0; s < filled; ++s) {
        const TLBLine& l = m_lines[static_cast<size_t>(m_firstVisible + s)];
        if (l.endTradeDate == pt.tradeDate && LineTime(key, l) == pt.timeKey) return TRUE;
    }
    return FALSE;
}

BOOL CTATLBObj::IsLastLine(CStockKey* key, int date, int time) const {
    if (m_lines.empty()) return FALSE;
    const TLBLine& l = m_lines.back();
    return l.endTradeDate == date && LineTime(key, l) == time ? TRUE : FALSE;
}

// Collects the lines from one end date and time to the other, both included, with the close as
// each point's value. Points outside the view are included and may have a negative barIndex.
std::vector<ToolPoint> CTATLBObj::GetBarsBetween(CStockKey* key, int date1, int time1, int date2, int time2) const {
    std::vector<ToolPoint> out;
    auto find = [&](int date, int time) {
        for (int i = 0; i < GetLineCount(); ++i) {
            const TLBLine& l = m_lines[static_cast<size_t>(i)];
            if (l.endTradeDate == date && LineTime(key, l) == time) return i;
        }
        return -1;
    };
    const int a = find(date1, time1), b = find(date2, time2);
    // Also covers a missing second end: with a = 4 and b = -1, b is less than a and the list stays
    // empty. Ends given in reverse order are not swapped but give an empty list too.
    if (a < 0 || b < a) return out;
    for (int i = a; i <= b; ++i) {
        ToolPoint p{};
        FillToolPoint(key, i, m_lines[static_cast<size_t>(i)].close, &p);
        // Replaces the body edges written by FillToolPoint with the line's own high and low.
        p.high = m_lines[static_cast<size_t>(i)].high;
        p.low = m_lines[static_cast<size_t>(i)].low;
        out.push_back(p);
    }
    return out;
}

// Reports the last filled slot. Each output is optional, and none is written when no slot is
// filled.
BOOL CTATLBObj::GetInspectSlot(CStockKey* key, int visible, int* close, int* date, int* time) const {
    const int filled = FilledSlots(visible, m_firstVisible, GetLineCount());
    if (filled <= 0) return FALSE;
    const TLBLine& l = m_lines[static_cast<size_t>(std::min(m_firstVisible + filled - 1, GetLineCount() - 1))];
    if (close) *close = l.close;
    if (date) *date = l.endTradeDate;
    if (time) *time = LineTime(key, l);
    return TRUE;
}

// With no filled slot this leaves the index just before the first visible line.
void CTATLBObj::ResetInspectSlot(int visible) {
    m_inspectLine = m_firstVisible + FilledSlots(visible, m_firstVisible, GetLineCount()) - 1;
}

// Builds the cross-hair's two captions, value and time, with their positions. On FALSE nothing is
// written, as all checks come before the first output.
BOOL CTATLBObj::GetCaptionTexts(CStockKey* key, int area, double value, int slot, int visible, const RECT& plot,
                                const RECT& priceAxis, CString* priceText, POINT* pricePoint, CString* timeText,
                                POINT* timePoint) const {
    if (area < 0 || area >= kAreas || m_lines.empty() || visible <= 0 || !priceText || !pricePoint || !timeText ||
        !timePoint)
        return FALSE;
    CTAIndicator* ind = area > 0 ? GetSubIndicator(area - 1) : nullptr;
    if (area > 0 && !ind) return FALSE;
    // Remembered even though the method is const, so the member has to stay mutable.
    m_captionPlot = plot;
    if (area == 0) {
        // Prices are whole numbers scaled by the symbol's decimal places: 12345 with 2 places is
        // 123.45. The number of digits shown comes from m_decimals and is independent of that
        // scale.
        const int d = key ? std::max(key->GetDecimalPt(), 0) : 0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", std::max(m_decimals, 0), value / std::pow(10.0, d));
        *priceText = buf;
        *pricePoint = POINT{priceAxis.left, ValueToY(value, &plot, GetAreaHigh(0), GetAreaLow(0), m_logScale)};
    } else {
        // The sub chart's indicator gives the text and the row.
        if (ind->GetPointCount() > 0) ind->FormatValueText(key, GetFrequency(key), value, priceText, FALSE);
        else *priceText = Res(kNoValueText);
        *pricePoint = POINT{priceAxis.left, ind->YOfValue(plot.left, plot.top, plot.right, plot.bottom, value)};
    }
    // A slot in the empty part is held at the last line, and the time caption's x uses this same
    // line, so text and position stay together.
    const int line = std::clamp(m_firstVisible + slot, 0, GetLineCount() - 1);
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    const int date = l.endDate > 0 ? l.endDate : l.endTradeDate;
    const int f = GetFrequency(key);
    // The text gets finer with the frequency. For 20240305 and 93000, frequency 16 shows "2024",
    // the QHY group "2024/03", the DWM groups "2024/03/05", and the rest "03/05 09:30".
    if (date <= 0) *timeText = Res(kNoValueText);
    else if (f == 16) timeText->Format("%d", date / 10000);
    else if (tlbfreq::IsQHY(f)) timeText->Format("%d/%02d", date / 10000, date / 100 % 100);
    else if (tlbfreq::IsDWM(f) || tlbfreq::IsAdjustDWM(f))
        timeText->Format("%d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
    else
        timeText->Format("%02d/%02d %02d:%02d", date / 100 % 100, date % 100, l.endTime / 10000, l.endTime / 100 % 100);
    *timePoint = POINT{IndexToX(&plot, line, m_firstVisible, m_firstVisible + visible - 1), plot.bottom + 2};
    return TRUE;
}

// Composes the status-bar text from two sources: date and volume come from the line in the point's
// slot, the four prices from the point itself. High and low are therefore whatever the caller
// stored there, such as body edges from FillToolPoint.
void CTATLBObj::FormatToolPoint(CStockKey* key, const ToolPoint& pt, int visible, CString* out) const {
    const int filled = FilledSlots(visible, m_firstVisible, GetLineCount());
    if (!out || !key || filled <= 0) return;
    const int line = m_firstVisible + std::clamp(pt.barIndex, 0, filled - 1);
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    const int f = GetFrequency(key);
    const int d = l.endDate > 0 ? l.endDate : l.endTradeDate;
    CString date;
    if (f == 16) date.Format(Res(kYearFormat).GetString(), d / 10000);
    else if (tlbfreq::IsQHY(f)) date.Format(Res(kMonthFormat).GetString(), d / 10000, d / 100 % 100);
    else if (tlbfreq::IsMin(f)) date.Format(Res(kDayTimeFormat).GetString(), d % 100, l.endTime / 10000, l.endTime / 100 % 100);
    else if (tlbfreq::IsDWM(f) || tlbfreq::IsAdjustDWM(f))
        date.Format(Res(kDateFormat).GetString(), d / 10000, d / 100 % 100, d % 100);
    else
        date.Format(Res(kDayTimeSecFormat).GetString(), d % 100, l.endTime / 10000, l.endTime / 100 % 100,
                    l.endTime % 100);
    auto price = [&](int p) {
        CString text;
        key->GetPriceString(p, text);
        return text;
    };
    CString volume;
    // The no-value mark must be tested before the max with 0, which would otherwise hide it if it
    // is negative. The lot size is kept at 1 or more.
    if (l.volume != TLBLine::kNoValue) FormatVolumeText(key, std::max(l.volume, 0.0), 0.0, std::max(m_lotSize, 1), &volume);
    if (volume.IsEmpty()) volume = Res(kNoValueText);
    // The loaded pattern has to take seven strings in this order: name, date, open, high, low,
    // close, volume.
    out->Format(Res(kPointFormat).GetString(), key->GetName().GetString(), date.GetString(),
                price(pt.open).GetString(), price(pt.high).GetString(), price(pt.low).GetString(),
                price(pt.close).GetString(), volume.GetString());
}

// Finds the line for a point by its date and time, since barIndex goes stale when the view scrolls
// or lines change.
int CTATLBObj::FindInspectLine(CStockKey* key, const ToolPoint& pt) const {
    const int lines = GetLineCount();
    auto matches = [&](int i) {
        const TLBLine& l = m_lines[static_cast<size_t>(i)];
        return l.endTradeDate == pt.tradeDate && LineTime(key, l) == pt.timeKey;
    };
    // The point's own slot is tried first; it is the quick case, and it also decides which line
    // wins when several end at the same date and time.
    const int own = m_firstVisible + pt.barIndex;
    if (own >= 0 && own < lines && matches(own)) return own;
    for (int i = 0; i < lines; ++i)
        if (matches(i)) return i;
    return -1;
}

// Fills a fixed array for the data window and returns the number of rows written. A found line
// gives 11 rows, 3 more with times on tick and minute charts and 1 more with the value, so 15 at
// most.
int CTATLBObj::SetInspectSlot(CStockKey* key, const ToolPoint& pt, InspectItem* items, int max, int mode, BOOL alt,
                              BOOL withValue) {
    // Set from the slot before any check, so it changes even when no rows are written or no line
    // matches the point.
    m_inspectLine = m_firstVisible + pt.barIndex;
    if (!key || !items || max <= 0) return 0;
    const int line = FindInspectLine(key, pt);
    const COLORREF colour = Color(kTextColour);
    // In mode 4 the symbol and what follows it read in the inspector's own colour.
    const COLORREF rowColour = mode == 4 ? Color(alt ? kAltRowColour : kRowColour) : colour;
    const bool minutes = tlbfreq::IsMin(GetFrequency(key)) || tlbfreq::IsTick(GetFrequency(key));
    int n = 0;
    auto add = [&](const CString& label, const CString& value, COLORREF c) {
        // Rows beyond the array's size are dropped silently, which keeps the later calls free of
        // size checks.
        if (n >= max) return;
        items[n].Label = label;
        items[n].Value = value;
        items[n].Color = c;
        items[n].Mark.Empty();
        ++n;
    };
    if (line < 0) {
        // No line ends on the point: its own date.
        add(Res(kDateLabel), DateText(0, pt.tradeDate), colour);
        add(Res(kSymbolLabel), key->GetName(), rowColour);
        return n;
    }
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    // Zero, negative and missing prices read as the no-value text instead of as a number.
    auto price = [&](int p) {
        CString text;
        if (p <= 0 || QVIsMissing(p)) return Res(kNoValueText);
        key->GetPriceString(p, text);
        return text;
    };
    add(Res(kDateLabel), DateText(l.endDate, l.endTradeDate), colour);
    // The empty label makes the time read as a second row of the date above it.
    if (minutes) add(CString(), TimeText(l.endTime), colour);
    add(Res(kSymbolLabel), key->GetName(), rowColour);
    add(Res(kOpenLabel), price(l.open), rowColour);
    add(Res(kHighLabel), price(l.high), rowColour);
    add(Res(kLowLabel), price(l.low), rowColour);
    add(Res(kCloseLabel), price(l.close), rowColour);
    if (withValue) {
        char buf[64];
        const int d = std::max(key->GetDecimalPt(), 0);
        std::snprintf(buf, sizeof buf, "%.*f", std::max(m_decimals, 0), pt.value / std::pow(10.0, d));
        add(Res(kPriceLabel), CString(buf), rowColour);
    }
    add(LineCountLabel(), GetLineStateText(line), GetLineColor(line));
    add(Res(kStartLabel), DateText(l.startDate, l.startTradeDate), rowColour);
    if (minutes) add(CString(), TimeText(l.startTime), rowColour);
    add(Res(kEndLabel), DateText(l.endDate, l.endTradeDate), rowColour);
    if (minutes) add(CString(), TimeText(l.endTime), rowColour);
    add(Res(kTopLabel), price(static_cast<int>(l.Top())), rowColour);
    add(Res(kBottomLabel), price(static_cast<int>(l.Bottom())), rowColour);
    return n;
}

// Appends the break count to the label text, so 3 puts the digit 3 directly behind it. Both
// inspector methods share it to keep their labels alike.
CString CTATLBObj::LineCountLabel() const {
    CString count;
    count.Format("%d", GetLineBreakCount());
    return Res(kLineLabel) + count;
}

// The grouped form of the inspector: group 0 holds the symbol caption, group 1 the rows. The
// result counts group 1 only, and is 0 with an empty list when no line matches. Unlike
// SetInspectSlot, it moves m_inspectLine only after a line was found.
int CTATLBObj::GetInspectValues(CStockKey* key, const ToolPoint& pt, std::vector<InspectGroup>* out, int mainType) {
    (void)mainType;   // every main-chart type of this chart lists the same rows
    if (!out) return 0;
    out->clear();
    if (!key) return 0;
    const int line = FindInspectLine(key, pt);
    if (line < 0) return 0;
    m_inspectLine = line;
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    const COLORREF colour = Color(kTextColour);
    const int f = GetFrequency(key);
    InspectGroup head;
    head.Id = 0;
    InspectItem symbol;
    symbol.Label = GetSymbolCaption(key);
    symbol.Color = colour;
    head.Items.push_back(symbol);
    InspectGroup rows;
    rows.Id = 1;
    auto add = [&](UINT label, const CString& value, COLORREF c, const char* mark = "") {
        InspectItem item;
        item.Label = label ? Res(label) : CString();
        item.Value = value;
        item.Color = c;
        item.Mark = mark;
        rows.Items.push_back(item);
    };
    auto price = [&](int p) {
        CString text;
        if (p <= 0 || QVIsMissing(p)) return Res(kNoValueText);
        key->GetPriceString(p, text);
        return text;
    };
    // The date as the frequency reads it.
    const int d = l.endDate > 0 ? l.endDate : l.endTradeDate;
    CString date;
    // Tick and minute charts show only the time here, without the date.
    if (tlbfreq::IsTick(f) || tlbfreq::IsMin(f))
        date.Format("%02d:%02d:%02d", l.endTime / 10000, l.endTime / 100 % 100, l.endTime % 100);
    else if (f == 16) date.Format("%02d", d / 10000);
    else if (tlbfreq::IsQHY(f)) date.Format("%02d/%02d", d / 10000, d / 100 % 100);
    else date = DateText(l.endDate, l.endTradeDate);
    // Tested after the formatting, so it overrides the time text as well when the line has no
    // date.
    if (d <= 0) date = Res(kNoValueText);
    add(kDateLabel, date, colour);
    add(kOpenLabel, price(l.open), colour);
    add(kHighLabel, price(l.high), colour);
    add(kLowLabel, price(l.low), colour);
    add(kCloseLabel, price(l.close), colour);
    // The change of the close against the previous line's close.
    const TLBLine* prev = line > 0 ? &m_lines[static_cast<size_t>(line - 1)] : nullptr;
    // The first line has no predecessor, and a zero or missing close on either side gives no
    // meaningful difference, so all these cases show the no-value text.
    if (!prev || l.close <= 0 || QVIsMissing(l.close) || prev->close <= 0 || QVIsMissing(prev->close)) {
        add(kChangeLabel, Res(kNoValueText), colour);
    } else {
        // The difference stays in scaled price units: 10150 after 10200 is -50, shown with its
        // sign, in the fall colour and with mark "D". Equal closes give "N" in the text colour.
        const int diff = l.close - prev->close;
        CString text;
        key->GetPriceString(diff, text, QVFMT_SIGNED);
        add(kChangeLabel, text, diff > 0 ? Color(kRiseColour) : diff < 0 ? Color(kFallColour) : colour,
            diff > 0 ? "U" : diff < 0 ? "D" : "N");
    }
    // The volume in shown units with its unit text.
    CString volume;
    if (l.volume != TLBLine::kNoValue && l.volume >= 0) {
        FormatVolumeText(key, l.volume, std::max(m_volumeHigh, 0.0), std::max(m_lotSize, 1), &volume);
        // The unit is added only behind a real number, so that an empty text can still turn into
        // the no-value text below.
        if (!volume.IsEmpty()) {
            CString unit;
            GetQuantityUnitTextByValue(key, l.volume, &unit);
            volume += unit;
        }
    }
    add(kVolumeLabel, volume.IsEmpty() ? Res(kNoValueText) : volume, colour);
    InspectItem state;
    state.Label = LineCountLabel();
    state.Value = GetLineStateText(line);
    state.Color = GetLineColor(line);
    rows.Items.push_back(state);
    const int count = static_cast<int>(rows.Items.size());
    out->push_back(std::move(head));
    out->push_back(std::move(rows));
    return count;
}

// Finds the bar of a date and time within first to last, with both limits cut to the array. Day
// and intraday frequencies return the first match; week and month comparisons run on and keep the
// last one in the range. Bars without a date are skipped, and -1 means no match.
int CTATLBObj::FindBarByTime(const DateTime* bars, int first, int last, int date, int time, int freq, int count) {
    if (!bars || date <= 0) return -1;
    const int end = std::min(last, count - 1);
    int found = -1;
    for (int i = std::max(first, 0); i <= end; ++i) {
        const int d = bars[i].date;
        if (d <= 0) continue;
        switch (freq) {
        case 8:
        case 11:
            if (d == date) return i;
            break;
        case 9:
        case 12:
            // Both dates are checked before their week starts are compared, so an invalid date
            // never matches.
            if (tadate::IsValid(d) && tadate::IsValid(date) && tadate::WeekStart(d) == tadate::WeekStart(date)) found = i;
            break;
        case 10:
        case 13:
        case 14:
        case 15:
        case 16:
            // Dividing by 100 drops the day: 20240305 and 20240328 both become 202403.
            if (d / 100 == date / 100) found = i;
            break;
        default:
            // Seconds are ignored: 93015 and 93059 both become 930.
            if (d == date && bars[i].time / 100 == time / 100) return i;
            break;
        }
    }
    return found;
}

// Moves a point by slots, pixels or both, as keyboard steps would. The flags report limits
// reached. FALSE means bad input, no filled slot or a move that changed nothing, but the two early
// exits at the chart's ends return TRUE with the point unchanged; length tells them apart, with 1
// at the right end, 0 at the left and 2 after a full run.
BOOL CTATLBObj::MoveToolPoint(CStockKey* key, int area, const RECT& areaRect, int gap, int visible, int areaCount,
                              const ToolPoint& in, ToolPoint* out, int slotStep, int pixelStep, int* length,
                              int* flags) const {
    if (flags) *flags = 0;
    if (length) *length = 0;
    if (!out) return FALSE;
    *out = in;
    const int lines = GetLineCount();
    const int filled = FilledSlots(visible, m_firstVisible, lines);
    if (filled <= 0) return FALSE;
    const int last = filled - 1;
    if (in.barIndex == last && slotStep > 0) {
        if (length) *length = 1;
        if (flags) *flags |= kMoveAtEnd;
        return TRUE;
    }
    if (in.barIndex == 0 && slotStep < 0) return TRUE;
    const int slot = std::clamp(in.barIndex + slotStep, 0, last);
    const int line = std::min(m_firstVisible + slot, lines - 1);
    const TLBLine& l = m_lines[static_cast<size_t>(line)];
    // Set for the slot landed on, so a purely vertical move on the last slot reports the end too.
    if (slot == last && flags) *flags |= kMoveAtEnd;
    const RECT plot = PlotRect(areaRect, gap);
    const double max = GetAreaHigh(area), min = GetAreaLow(area);
    double value = in.value;
    int y = 0;
    if (pixelStep != 0) {
        // The lowest row allowed is 2 pixels above the plot's bottom, and the plot must be at
        // least 2 pixels high for std::clamp to have valid bounds.
        y = std::clamp(ValueToY(in.value, &plot, max, min, m_logScale) + pixelStep, static_cast<int>(plot.top),
                       static_cast<int>(plot.bottom) - 2);
        value = YToValue(&plot, y, max, min, m_logScale);
    } else if (area == 0) {
        value = l.close;
    }
    // A sideways step on the main chart follows the closes, even when a pixel step came with it; a
    // zero close keeps the old value. All other moves stay within the area's range.
    if (slotStep == 0 || area != 0) value = std::clamp(value, std::min(min, max), std::max(min, max));
    else value = l.close != 0 ? l.close : in.value;
    FillToolPoint(key, line, value, out);
    // Equality is enough because y was limited to this row: with the bottom at 300, 297 plus a
    // step of 4 is held at 298. The next-area flag is added only if another area lies below.
    if (flags && pixelStep > 0 && y == plot.bottom - 2) {
        *flags |= kMoveAtBottom;
        if (area + 1 < areaCount) *flags |= kMoveNextArea;
    } else if (flags && pixelStep < 0 && y == plot.top) {
        *flags |= kMoveAtTop;
        if (area != 0) *flags |= kMovePrevArea;
    }
    if (length) *length = 2;
    // Compares whole points, so a move held at a limit with no other change gives FALSE.
    return *out == in ? FALSE : TRUE;
}

// Drags an anchor by the cursor's movement, not to the cursor's place, so the distance between the
// two is kept. FALSE with valid input means that the anchor was held at a limit; out and to are
// filled in that case as well.
BOOL CTATLBObj::DragToolPoint(int area, const RECT& areaRect, int gap, int visible, int slotTotal, POINT from,
                              POINT* to, const ToolPoint& in, ToolPoint* out, int* flags) const {
    if (flags) *flags = 0;
    if (!out || !to) return FALSE;
    *out = in;
    if (visible <= 0) return FALSE;
    const RECT plot = PlotRect(areaRect, gap);
    const int slots = XToIndex(&plot, to->x, visible) - XToIndex(&plot, from.x, visible);
    const double max = GetAreaHigh(area), min = GetAreaLow(area);
    double value = in.value + YToValue(&plot, to->y, max, min, m_logScale) - YToValue(&plot, from.y, max, min, m_logScale);
    if (area == 0) value = std::max(value, 0.0);
    out->value = value;
    // barIndex is taken here as counted from the chart's first line, so the first visible line is
    // subtracted to get the slot.
    const int slot = in.barIndex - m_firstVisible;
    if (flags) {
        if (slots > 0 && slot == FilledSlots(visible, m_firstVisible, GetLineCount()) - 1) *flags |= kDragAtEnd;
        if (slots < 0 && slot == 0) *flags |= kDragAtStart;
    }
    const int wanted = in.barIndex + slots;
    // With an anchor at 3 and a drag of -5 slots, wanted is -2 and the anchor stops at 0. It has
    // gone only 3 slots, so a drag that began in slot 10 has its cursor set back to slot 7.
    out->barIndex = std::clamp(wanted, 0, std::max(slotTotal - m_reserveCount, 0));
    if (out->barIndex == wanted) return TRUE;
    // Held at a limit: the cursor's x is taken back by the slots not gone,
    // so the figure's other anchors move by no more than this one did.
    to->x = IndexToX(&plot, XToIndex(&plot, from.x, visible) + out->barIndex - in.barIndex, 0, visible - 1);
    return FALSE;
}

// Stamps an anchor with its line's trade date and time key, the pair the lookups above search by.
// barIndex is a line index here, and first must not be negative, since only the slot test keeps a
// negative index out. On FALSE the anchor is unchanged.
BOOL CTATLBObj::GetSlotDate(CStockKey* key, int first, int visible, ToolAnchor* anchor) const {
    if (!anchor) return FALSE;
    const int slot = anchor->barIndex - first;
    if (slot < 0 || slot >= visible || anchor->barIndex >= GetLineCount()) return FALSE;
    const TLBLine& l = m_lines[static_cast<size_t>(anchor->barIndex)];
    anchor->date = l.endTradeDate;
    anchor->timeKey = LineTime(key, l);
    return TRUE;
}
