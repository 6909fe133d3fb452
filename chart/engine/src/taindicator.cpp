/*
 * Maps bars and values to pixels, works out value ranges and texts for an indicator, and paints
 * its plot and title through GDI. A frame converts between bar or value and pixel, while the
 * indicator holds its values by line and point, and the base Calculate returns FALSE, so the
 * numbers have to come from an override. The range pass goes before painting, because Draw takes
 * its scale from m_dMax and m_dMin and some kinds also read the line extremes that GetValueRange
 * stores. Draw then picks one painting method by draw kind, and those methods share the bar and
 * line helpers. Titles and legends format the same values; the title keeps its names, texts and
 * extents between paints, so drawing and measuring go through one layout routine.
 */
#include "chart/taindicator.h"

#include "chart/taobj.h"
#include "common/paint/chartvalueformat.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "common/stock/quotecheck.h"
#include "common/symbol/symbolinput.h"
#include "qvstock/stockkey.h"
#include "ridaravir/drawfunc.h"
#include "win32/encoding.h"
#include "win32/gdi.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <iterator>

// ---- frame -------------------------------------------------------------------------------

double TAChartFrame::SlotWidth() const {
    // The width stays fractional so that rounding does not add up over the bars: 100 pixels for 30
    // slots give 3.33 a slot. Without slots it is 0, which BarAt and DrawLines test before they
    // divide by it.
    int w = plot.right - plot.left;
    return slots > 0 ? static_cast<double>(w) / slots : 0.0;
}

// Gives the centre column of the bar's slot. With plot.left 10, first 100 and slots 5 wide, bar
// 102 lies at 2 * 5 + 2.5 = 12.5, floored to 12, so column 22. Bars outside the window get columns
// outside the plot, as nothing is clamped here.
int TAChartFrame::BarX(int bar) const {
    double sw = SlotWidth();
    return plot.left + static_cast<int>(std::floor((bar - first) * sw + sw / 2.0));
}

// Scales the value linearly between the bottom row, plot.bottom - 1, and the top row. With rows 0
// to 100 and a range of 0 to 50, the value 20 gives r = 0.4 and row 60, or row 40 when inverted. A
// value outside the range lands outside the plot, so callers that need it inside clamp the row
// themselves.
int TAChartFrame::ValueY(double v) const {
    int top = plot.top, bottom = plot.bottom - 1;
    int height = bottom - top;
    double hi = max, lo = min;
    if (logScale) {
        // A logarithm needs a positive number, so a value or bound at or below zero falls back to
        // the middle row.
        if (v <= 0 || hi <= 0 || lo <= 0) return (top + bottom) / 2;
        v = std::log(v);
        hi = std::log(hi);
        lo = std::log(lo);
    }
    // A flat or empty range would divide by zero below. Writing the test as !(hi > lo) also
    // catches a NaN bound, which a plain hi <= lo would let through.
    if (height <= 0 || !(hi > lo) || hi == kTAMissing || lo == kTARangeMin) return (top + bottom) / 2;
    double r = (v - lo) / (hi - lo);
    if (invert) r = 1.0 - r;
    return bottom - static_cast<int>(std::lround(r * height));
}

// The inverse of BarX for a whole slot: with plot.left 10 and slots 5 wide, the columns 20 to 24
// give first + 2. The result is not held to the window or to the bars that exist, so a column left
// of the plot gives an index below first.
int TAChartFrame::BarAt(int x) const {
    const double sw = SlotWidth();
    if (sw <= 0) return first;
    return first + static_cast<int>(std::floor((x - plot.left) / sw));
}

// The inverse of ValueY: with rows 0 to 100 and a range of 0 to 50, row 60 gives 0.4 and so 20. An
// unset range gives 0.
double TAChartFrame::ValueAt(int y) const {
    const int top = plot.top, bottom = plot.bottom - 1;
    const int height = bottom - top;
    double hi = max, lo = min;
    if (hi == kTAMissing || lo == kTARangeMin) return 0.0;
    if (logScale && (hi <= 0 || lo <= 0)) return (hi + lo) / 2;
    if (logScale) {
        hi = std::log(hi);
        lo = std::log(lo);
    }
    double v;
    if (height <= 0 || !(hi > lo)) {
        // On a logarithmic scale hi and lo are logarithms by now, so their mean turns into the
        // geometric mean when the last line applies exp.
        v = (hi + lo) / 2;
    } else {
        double r = static_cast<double>(bottom - y) / height;
        if (invert) r = 1.0 - r;
        v = lo + r * (hi - lo);
    }
    return logScale ? std::exp(v) : v;
}

// ---- base --------------------------------------------------------------------------------

const TAPriceColumns* CTAIndicator::PriceColumns(const std::vector<TAKData>& bars) const {
    return m_pOwner ? m_pOwner->GetPriceColumns(&bars) : nullptr;
}

// Fixes the number of lines from the indicator id and gives the per-line vectors that same length,
// so a line below m_nLineCount can index them. The maxima start at kTAMissing and the minima at
// kTARangeMin, which readers take as no range yet, and the empty title rectangles mean that
// nothing has been drawn.
CTAIndicator::CTAIndicator(const TAIndicatorParam& param, CTAObj* owner) : m_param(param), m_pOwner(owner) {
    if (m_param.id == 3010 || m_param.id == 3011) {
        // The band count comes from the fourth parameter; a record without
        // one draws a single band.
        int k = m_param.params.size() >= 4 ? m_param.params[3] : 1;
        // The count is held to 1 to 50, so the line count stays between 3 and 101; a parameter of
        // 2 gives 2 * 2 + 1 = 5 lines.
        if (k < 1) k = 1;
        if (k > 50) k = 50;
        m_nLineCount = 2 * k + 1;
    } else if (m_param.id == 3015 || m_param.id == 3017) {
        m_nLineCount = 1;
    } else {
        m_nLineCount = 5;
    }
    size_t n = static_cast<size_t>(m_nLineCount);
    m_lineRanges.assign(n, {kTAMissing, kTARangeMin});
    m_titleTexts.assign(n, CString());
    m_valueTexts.assign(n, CString());
    m_titleRects.assign(n, RECT{});
    m_lineMax.assign(n, kTAMissing);
    m_lineMin.assign(n, kTARangeMin);
}

CTAIndicator::~CTAIndicator() = default;

// An index outside the parameters reads as 0 instead of failing. LayoutTitle relies on this: for
// id 2001 a missing period leaves the entry out just like a period of 0.
int CTAIndicator::GetParam(int i) const {
    if (i < 0 || i >= GetParamCount()) return 0;
    return m_param.params[static_cast<size_t>(i)];
}

// The point is copied into a small ring of buffers and the returned pointer leads into that ring.
// It stays good until as many further calls as the ring has places have been made, so copy the
// point out to keep it longer. An index outside the points gives null.
const TAValueData* CTAIndicator::GetPoint(int i) const {
    if (i < 0 || i >= GetPointCount()) return nullptr;
    TAValueData* p = &m_pointCopies[m_nextPointCopy++ % std::size(m_pointCopies)];
    m_values.CopyPoint(static_cast<size_t>(i), p);
    return p;
}

COLORREF CTAIndicator::GetColor(int index) const { return m_pOwner ? m_pOwner->GetColor(index) : 0; }

// Lines the stored points up with the bars from first up to, but not including, count. The tests
// come before Realign, so a false return leaves the values as they were.
bool CTAIndicator::AlignValues(const std::vector<TAKData>* bars, int first, int count) {
    if (!bars || bars->empty() || static_cast<int>(bars->size()) < count || first < 0 || count < 0 || count < first)
        return false;
    const std::vector<TAKData>& b = *bars;
    int have = GetPointCount();
    // With first at 0 there is nothing to compare, and with fewer points than count some of the
    // slots do not exist yet. Otherwise the points in the range must carry the dates and times of
    // their bars; a stored 0 counts as unset and matches whatever the bar has.
    if (first > 0 && have >= count) {
        for (int i = first; i < count; ++i) {
            const int date = m_values.GetDate(static_cast<size_t>(i)), time = m_values.GetTime(static_cast<size_t>(i));
            if ((date != 0 && date != b[static_cast<size_t>(i)].date) ||
                (time != 0 && time != b[static_cast<size_t>(i)].time))
                return false;
        }
    }
    m_values.Realign(b.data(), static_cast<size_t>(first), static_cast<size_t>(count));
    return true;
}

// Draw asks this to choose between the plot and the empty mark. A point counts by its date, not by
// its values, and a window that ends beyond the stored points is accepted without looking at them.
bool CTAIndicator::HasPointsInRange(int first, int last) const {
    if (m_values.empty()) return false;
    if (last >= GetPointCount()) return true;
    if (last < first) return false;
    for (int i = std::max(first, 0); i <= last; ++i)
        if (m_values[static_cast<size_t>(i)].GetDate() != 0) return true;
    return false;
}

// Finds the first bar of the year in which the visible window starts. The search begins at bar 0,
// since the year may have begun long before the window.
int CTAIndicator::GetYearStartIndex(const std::vector<TAKData>* bars) const {
    if (!bars || bars->empty() || !m_pOwner) return 0;
    auto price = m_pOwner->GetPriceSeries();
    if (!price) return 0;
    const std::vector<TAKData>& b = *bars;
    const int n = static_cast<int>(b.size());
    int i = price->GetWindowStart();
    if (i < 0 || i >= n) return 0;
    // The first dated bar from the window start on (bar 0 when none).
    while (i < n && !TAIsValidDate(b[static_cast<size_t>(i)].date)) ++i;
    if (i >= n) i = 0;
    // Integer division drops month and day: 20240315 becomes 20240000, and adding 101 gives
    // 20240101.
    const int jan1 = b[static_cast<size_t>(i)].date / 10000 * 10000 + 101;
    // When bar i has a valid date it passes this test itself, so the loop ends there at the
    // latest. The 0 after the loop is left for bars without a valid date.
    for (int j = 0; j <= i; ++j)
        if (TAIsValidDate(b[static_cast<size_t>(j)].date) && b[static_cast<size_t>(j)].date >= jan1) return j;
    return 0;
}

CString TAResText(UINT id) {
    CString text;
    // Id 0 stands for no text and gives an empty string without a lookup.
    if (id) text.LoadString(id);
    return text;
}

namespace {

// The stride of one record. For kinds 2 to 5 it is 8 bytes for the head plus 8 for each of the
// kind - 1 doubles, so kind 3 takes 8 + 2 * 8 = 24. It has to agree with the offsets in
// GetTARecordValue.
int RecordSize(int kind) {
    switch (kind) {
    case 2: return 16;
    case 3: return 24;
    case 4: return 32;
    case 5: return 40;
    default: return 48;
    }
}

} // namespace

// Reads the int at the head of record i. The copy by memcpy makes no demand on the alignment of
// the buffer, and an index outside the records gives 0. A kind outside 2 to 5 is read here with
// the 48-byte stride, while GetTARecordValue turns it down.
int CTAIndicator::GetTARecordDate(const void* records, int i, int count, int kind) {
    if (!records || i < 0 || i >= count) return 0;
    int date = 0;
    std::memcpy(&date, static_cast<const unsigned char*>(records) + static_cast<size_t>(i) * RecordSize(kind),
                sizeof date);
    return date;
}

double CTAIndicator::GetTARecordValue(const void* records, int i, int count, int kind, int line) {
    if (!records || i < 0 || i >= count || line < 0 || line > 3) return 0.0;
    if (kind < 2 || kind > 5 || line > kind - 2) return 0.0;
    double v = 0.0;
    std::memcpy(&v, static_cast<const unsigned char*>(records) + static_cast<size_t>(i) * RecordSize(kind) + 8 + 8 * line,
                sizeof v);
    return v;
}

// Cuts the range to whole numbers towards zero, so 12.9 becomes 12 and -3.7 becomes -3. The clamp
// comes first because converting a double beyond the int range is undefined, and an unset range
// may hold such a value.
void CTAIndicator::GetDisplayRangeInt(int* max, int* min) const {
    const auto whole = [](double v) {
        return static_cast<int>(std::clamp(v, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    };
    if (max) *max = whole(m_dMax);
    if (min) *min = whole(m_dMin);
}

// Modes 1 to 3 have fixed ranges and ignore the window and the line; other modes measure the
// line's values.
void CTAIndicator::GetLineRangeByMode(int first, int last, int line, double* max, double* min) const {
    switch (GetRangeMode()) {
    case 1: GetFixedRange0To100(max, min); break;
    case 2: GetFixedRangeSym100(max, min); break;
    case 3: GetFixedRangeNeg100To0(max, min); break;
    default: GetLineRange(first, last, line, max, min); break;
    }
}

// Compares the newest visible point that has a valid date with m_lastPoint. It does not update
// m_lastPoint, so it keeps answering true until the stored point is renewed elsewhere.
bool CTAIndicator::IsLastPointChanged() const {
    if (m_values.empty() || !m_pOwner) return false;
    auto price = m_pOwner->GetPriceSeries();
    if (!price) return false;
    // The visible end may lie beyond the stored points, hence the smaller of the two. Undated
    // slots at the end are stepped over, and the first dated one settles the answer.
    for (int i = std::min(price->GetVisibleEnd() - 1, GetPointCount() - 1); i >= 0; --i) {
        if (!TAIsValidDate(GetPointDate(i))) continue;
        TAValueData point;
        m_values.CopyPoint(static_cast<size_t>(i), &point);
        return !(point == m_lastPoint);
    }
    return false;
}

BOOL CTAIndicator::Calculate(CStockKey*, const std::vector<TAKData>*, int, int, int) { return FALSE; }

// Drops the fifth argument and forwards the rest, so a class that needs nothing of it has to
// override just Calculate.
BOOL CTAIndicator::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int,
                               int recordKind) {
    return Calculate(key, bars, barCount, to, recordKind);
}

// The largest parameter, so {5, 20, 10} gives 20. Starting from 0 means that no parameters, or
// negative ones alone, give 0.
int CTAIndicator::GetPeriod() const {
    int best = 0;
    for (int v : m_param.params) best = std::max(best, v);
    return best;
}

// Finds the extremes of one line over the bars first to last, both included. A memo holds the
// extremes of the points before the newest, so the repeated calls of a live chart look at few
// points. With nothing valid in the window the two results stay at kTAMissing and kTARangeMin.
void CTAIndicator::GetLineRange(int first, int last, int line, double* max, double* min) const {
    double hi = kTAMissing, lo = kTARangeMin;
    // The end is held to both the stored points and the bar count, so slots beyond either do not
    // take part.
    const int end = std::min(last, std::min(GetPointCount(), m_nBarCount) - 1);
    auto fold = [&](int from, int to, double* h, double* l) {
        for (int i = from; i < to; ++i) {
            const double v = m_values.GetValue(static_cast<size_t>(i), static_cast<unsigned>(line));
            if (!IsValidValue(v, line)) continue;
            *h = std::max(*h, v);
            *l = std::min(*l, v);
        }
    };
    // Forget what was worked out from points written since.
    if (const size_t written = m_values.TakeWrittenFrom(); written != TALineSet::kNoneWritten)
        for (LineRangeMemo& m : m_rangeMemo)
            if (m.first >= 0 && written < static_cast<size_t>(m.upTo)) m.first = -1;
    const int start = std::max(first, 0);
    // An empty window leaves through here before the memo is touched; a negative line must too,
    // since it would become a huge index below.
    if (line < 0 || end < start) {
        *max = hi;
        *min = lo;
        return;
    }
    // Two windows a line: the chart's ranges start at the first shown bar
    // and its scale at the bar before it; the one used last comes first.
    const size_t at = 2 * static_cast<size_t>(line);
    if (at + 1 >= m_rangeMemo.size()) m_rangeMemo.resize(at + 2);
    // When the front entry is for another start, the two change places. If the second one fitted,
    // it is now in front; if not, the entry used longest ago is in front and gets overwritten,
    // while the recent one survives behind it.
    if (m_rangeMemo[at].first != start) {
        std::swap(m_rangeMemo[at], m_rangeMemo[at + 1]);
        if (m_rangeMemo[at].first != start) m_rangeMemo[at] = LineRangeMemo{start, start, kTAMissing, kTARangeMin};
    }
    LineRangeMemo& m = m_rangeMemo[at];
    // The memo covers its start up to, but not including, upTo, and the last point is folded into
    // the local results alone. For bars 100 to 300 the first call folds 100 to 299 and sets upTo
    // to 300. A new price in point 300 then leaves the memo valid, and a new bar 301 adds just
    // point 300 to it.
    if (m.upTo <= end) {
        // Points before the last one into the memo, then the last one.
        fold(m.upTo, end, &m.max, &m.min);
        m.upTo = end;
        hi = m.max;
        lo = m.min;
        fold(end, end + 1, &hi, &lo);
    } else {
        // The memo reaches past the end asked for, and extremes cannot be taken back out of it.
        // This window is measured afresh and the memo stays as it is.
        fold(start, end + 1, &hi, &lo);
    }
    *max = hi;
    *min = lo;
}

void CTAIndicator::GetIntRangeLines(int* from, int* to) const {
    static const int kLast[] = {-1, 0, 1, 2, 3, -1, -1, 1, 2, 4, 0, -1, 1, 2, 2, 1, -1, -1, -1, -1, 3, -1};
    int kind = GetDrawKind();
    *from = 0;
    *to = kind >= 0 && kind <= 21 ? kLast[kind] : -1;
    // Overlays that paint themselves take the range of every line they have.
    if (kind == 5) *to = m_nLineCount - 1;
}

// Joins the ranges of the shown lines and answers false when none has a valid value. On the way it
// stores the extremes of each line it measures in m_lineMax and m_lineMin, which Draw reads for
// the bars of kinds 14 and 15. A hidden line is skipped and keeps its earlier entries.
bool CTAIndicator::GetValueRange(int first, int last, double* max, double* min) {
    int from, to;
    GetIntRangeLines(&from, &to);
    double hi = kTAMissing, lo = kTARangeMin;
    for (int line = from; line <= to && line < m_nLineCount; ++line) {
        if (!IsLineShown(line)) continue;
        double a, b;
        GetLineRange(first, last, line, &a, &b);
        m_lineMax[static_cast<size_t>(line)] = a;
        m_lineMin[static_cast<size_t>(line)] = b;
        if (a != kTAMissing) hi = std::max(hi, a);
        if (b != kTARangeMin) lo = std::min(lo, b);
    }
    *max = hi;
    *min = lo;
    return hi != kTAMissing && lo != kTARangeMin;
}

COLORREF CTAIndicator::GetLineColor(int line) const { return GetColor(223 + line); }

// The table gives the entries by draw kind, and the line count caps them so that no entry asks for
// a line that does not exist. Kind 5 has 11 in the table, but an indicator with 5 lines shows 5.
int CTAIndicator::GetTitleLineCount() const {
    static const int kTitles[] = {0, 1, 2, 3, 4, 11, 3, 2, 3, 5, 1, 2, 2, 3, 3, 2, 3, 1, 1, 3, 4, 2};
    int kind = GetDrawKind();
    int n = kind >= 0 && kind <= 21 ? kTitles[kind] : 0;
    return std::min(n, m_nLineCount);
}

namespace {

CString Printf(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return CString(buf);
}

CString PrintfP(int precision, double v) {
    char buf[512];
    // The precision is held to 0 to 12. With it even the largest double, 309 digits before the
    // point, fits into the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(precision, 0, 12), v);
    return CString(buf);
}

bool In(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Futures-like symbols whose volumes count in lots (type 16, these sub types).
bool InLots(int type, int sub) { return type == 16 && (sub == 1 || (sub >= 101 && sub <= 103) || sub == 107); }

} // namespace

// Sets the symbol that the texts and units are made for. Null clears it, after which SymbolType
// falls back to the type in the parameters and the sub type to 0.
void CTAIndicator::SetSymbolAttr(const CStockAttr* attr) {
    if (!attr) {
        m_attr.reset();
        m_emergingUnit.Empty();
        return;
    }
    // Attributes that share the same data object mean the same symbol, so the copy and the unit
    // are kept.
    if (m_attr && m_attr->GetData() == attr->GetData()) return;
    // A copy of the attributes (they share the symbol's data), so that the
    // texts need nothing of the caller's key later.
    m_attr = std::make_shared<CStockAttr>(*attr);
    // The cast is made on the caller's object, because the copy above is a plain CStockAttr and
    // would not pass for a key any more. Attributes that are not a key give null here.
    m_emergingUnit = GetEmergingStockUnit(dynamic_cast<const CStockKey*>(attr));
}

int CTAIndicator::SymbolType() const { return m_attr ? m_attr->GetSymbolType() : m_param.symbolType; }

int CTAIndicator::SymbolSubType() const { return m_attr ? m_attr->GetSubType() : 0; }

CString CTAIndicator::FormatValue(double v, int line, int decimals) const {
    return FormatValueById(v, line, decimals, true);
}

// Turns a value into text by indicator id and then, for many ids, by symbol type. The tests run
// from top to bottom and the first that fits returns, so a new id must go before any range that
// contains it. An invalid or missing value gives the no-value text, and some pairs of id and type
// give an empty string.
CString CTAIndicator::FormatValueById(double v, int line, int decimalPt, bool twoDecimals) const {
    if (!IsValidValue(v, line) || v == kTAMissing) return TAResText(41169);
    CStockAttr* attr = m_attr.get();
    const int id = GetId();
    const int s = SymbolType();
    const int sub = SymbolSubType();
    // Prices are whole numbers scaled by the decimals: with 2 decimals the unit is 100, and 12345
    // reads as 123.45. A negative count is taken as 0.
    const double unit = std::pow(10.0, std::max(decimalPt, 0));
    const auto divided = [&](double divisor) {
        CString t;
        FormatDividedValue(attr, v, divisor, nullptr, nullptr, &t, 0, 0);
        return t;
    };
    const auto shortScale = [](double x) {
        CString t;
        FormatShortScaleUnits(x, &t, 1);
        return t;
    };
    // The decimals of the symbol's tick spread at this value.
    const auto spreadDecimals = [&]() {
        // Starts from the given decimals and lets FindSpread change them for the price level. The
        // value is clamped because the spread lookup takes an int and a larger double could not be
        // converted.
        int d = std::max(decimalPt, 0);
        if (attr) attr->FindSpread(static_cast<int>(std::clamp(v, -2.0e9, 2.0e9)), &d);
        return std::max(d, 0);
    };
    const auto other = [&](double x) {
        // For ids 210 and 211 a zero shows as "--" instead of a number. GetUnitTextOf gives no
        // unit for that zero and LayoutTitle ends the title at it, so the three places belong
        // together.
        if ((id == 210 || id == 211) && x == 0) return CString("--");
        return Printf(twoDecimals ? "%.2f" : "%.0f", x);
    };
    const bool wholeMarket = s >= 2 && s <= 4;
    if (id == 1) {
        if (s == 1) return divided(1);
        if (wholeMarket) return divided(10000);
        if (InLots(s, sub)) return shortScale(v);
        return CString();
    }
    if (id == 2) {
        if (s == 1 || s == 6 || s == 9) return Printf("%.0f", v);
        if (InLots(s, sub)) return shortScale(v);
        return divided(10000);
    }
    if (In(id, {4, 12, 17, 18})) return s == 1 || s == 6 || s == 9 ? Printf("%.0f", v) : divided(10000);
    if ((id >= 5 && id <= 8) || (id >= 49 && id <= 53)) {
        if (s == 1) return divided(1);
        if (wholeMarket) return divided(10000);
        if (s == 12) return v != 0 ? GetEmergingStockFormat(attr, 51, v) : CString("0");
        return CString();
    }
    if (id == 10) return divided(line == 2 && m_dMax > 1000 ? 10000 : 1);
    // The divisor follows the top of the range, not the value, so that the numbers of one chart
    // share a scale. GetUnitTextOf tests the same limit of 1000 for id 13; change both or the unit
    // no longer fits the number.
    if (id == 13) return divided(m_dMax > 1000 ? 10000 : 1);
    if (In(id, {14, 27, 45, 2008})) return divided(wholeMarket ? 10000 : 1);
    if (In(id, {16, 22, 23, 25, 26, 31, 101, 102, 215, 216, 217, 2002, 2014, 2015}) || (id >= 219 && id <= 236))
        return Printf("%.0f", v);
    if (id == 19) return s == 2 ? divided(10000) : Printf("%.0f", v);
    if (In(id, {28, 203, 204, 205, 206, 207, 212, 213, 2010})) return Printf("%.4f", v);
    if (id == 48 || id == 2001) {
        // Without volume on the chart the value means nothing, so the no-value text appears in
        // place of a 0.
        if (!m_pOwner || !m_pOwner->GetHasVolume()) return TAResText(41169);
        CString t;
        FormatVolumeText(attr, v, m_dMax, m_pOwner->GetLotSize(), &t);
        return t;
    }
    // These values are stored as fractions and shown as percentages: 0.1234 reads as 12.34.
    if (In(id, {202, 209, 210, 211})) return other(v * 100.0);
    if (In(id, {1004, 1010, 1011, 1021, 1022})) {
        const int p = spreadDecimals();
        // Fewer than 3 decimals become 2, and an odd count goes up to the next even one: 3 gives
        // 4, 4 stays and 5 gives 6.
        return PrintfP(p < 3 ? 2 : p + (p % 2), v / unit);
    }
    if (In(id, {1020, 1028, 1029, 1031}) || (id >= 3001 && id <= 3017)) {
        const int p = spreadDecimals();
        // Type 6 shows at least two decimals even where its spread needs fewer; other types take
        // the decimals of the spread as they are.
        return PrintfP(s == 6 ? std::max(p, 2) : p, v / unit);
    }
    if (id == 2004 || id == 2007) return shortScale(v);
    if (id == 2009) {
        double x = v / unit;
        if (wholeMarket) x *= 10000;
        // The absolute value is tested so that large negative amounts switch format at the same
        // size as positive ones.
        if (std::fabs(x) >= 1e10) {
            CString t;
            FormatLargeAmount(&x, &t, 1, true);
            return t;
        }
        return shortScale(x);
    }
    if (id == 2006) return other(v * unit * (m_pOwner ? m_pOwner->GetLotSize() : 1));
    return other(v);
}

// Uses the top of the range and not the value shown, so the unit stays the same from bar to bar.
CString CTAIndicator::GetUnitText(int line) const { return GetUnitTextOf(m_dMax, line); }

bool CTAIndicator::IsPlainText(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up belong to multibyte text and end the check. The cast to unsigned char
        // above matters, since isalnum is undefined for a negative char. An empty text counts as
        // plain.
        if (c >= 0x80) return false;
        if (std::isalnum(c) || c == ' ' || std::strchr("%()+,-./=?_", c)) continue;
        return false;
    }
    return true;
}

// Scales the price by the symbol's own decimals and writes it with six places before
// TruncateDecimals brings it to the number asked for: 12345 with 2 decimals starts out as
// "123.450000". With a null argument out keeps its old text.
void CTAIndicator::FormatPrice(CStockAttr* attr, CString* out, double value, int decimals) const {
    if (!attr || !out) return;
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value / std::pow(10.0, std::max(attr->GetDecimalPt(), 0)));
    CString text(buf);
    TruncateDecimals(text, std::max(decimals, 0));
    *out = text;
}

// Picks the unit that belongs to the number from FormatValueById, so the divisors there and the
// units here have to change together. Most ids need just the symbol type; value matters where the
// unit depends on size, as for id 10, or on being zero, as for 210 and 211.
CString CTAIndicator::GetUnitTextOf(double value, int line) const {
    const int id = GetId();
    const int s = SymbolType();
    const int sub = SymbolSubType();
    const bool lots = s == 16 && (sub == 1 || (sub >= 101 && sub <= 103) || sub == 107);
    const auto share = [] { return TAResText(41059); };
    const auto tenThousand = [] { return TAResText(41167) + TAResText(41059); };
    switch (id) {
    case 1:
        if (s == 1) return share();
        if (s == 2) return TAResText(41062);
        if (s == 3 || s == 4) return tenThousand();
        if (lots) return TAResText(41055);
        return CString();
    case 2:
        if (s == 1) return share();
        if (s >= 2 && s <= 4) return tenThousand();
        if (s == 6 || s == 9) return TAResText(41061);
        if (lots) return TAResText(41067);
        return CString();
    case 3: case 9: case 11: case 15: case 28: case 29: case 30: case 34: case 35: case 41: case 42: case 43: case 44:
        return TAResText(41063);
    case 4: case 17: case 18:
        if (s == 1) return share();
        if (s >= 2 && s <= 4) return tenThousand();
        if (s == 6 || s == 9) return TAResText(41061);
        return CString();
    case 5: case 6: case 7: case 8: case 12:
        if (s == 1) return share();
        if (s == 2) return TAResText(41062);
        if (s == 3 || s == 4) return tenThousand();
        // SetSymbolAttr looked this unit up beforehand, because it needs the caller's key and
        // m_attr is no key.
        if (s == 12) return m_emergingUnit;
        return CString();
    case 10:
        if (line == 0) return TAResText(41147);
        if (line == 1) return TAResText(41168);
        if (line == 2) return TAResText(value > 100 ? 41062 : 41167);
        return CString();
    case 13: return TAResText(m_dMax > 1000 ? 41062 : 41167);
    case 14:
        if (s == 1) return share();
        if (s >= 2 && s <= 4) return TAResText(41062);
        return CString();
    case 16: case 20: case 21: return share();
    case 19:
        if (s == 2) return tenThousand();
        if (s == 6 || s == 9) return TAResText(41061);
        if (s == 11) return share();
        return CString();
    case 22: case 26: case 48: case 101: case 102: return TAResText(41147);
    case 27: return TAResText(41062);
    case 31: return TAResText(41061);
    case 45: return s >= 1 && s <= 4 ? TAResText(41147) : CString();
    case 49: case 50: case 51: case 52: case 53: case 2001: case 2008: {
        if (s == 12) return m_emergingUnit;
        CString t;
        GetQuantityUnitTextByValue(m_attr.get(), value, &t);
        return t;
    }
    case 202: case 209: case 1001: case 1002: case 1003: case 1005: case 1006: case 1007: case 1008: case 1012:
    case 1015: case 1024: case 1030: case 1032: case 1033: case 2005: case 2016: case 2017:
        return TAResText(41063);
    case 210: case 211: return value != 0 ? TAResText(41063) : CString();
    default:
        if (id >= 219 && id <= 236) return TAResText(41061);
        return CString();
    }
}

void CTAIndicator::DrawEmpty(CDC* dc, const RECT& rc) const {
    if (!dc) return;
    // A dotted line along the middle row and "0" at its right end.
    const int mid = rc.top + (rc.bottom - rc.top) / 2;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(GetColor(21));
    // The height of the digit is held to at least 1 so that the rectangle below is not empty. With
    // the middle at row 50 and a height of 13 it runs from 44 to 57, two pixels right of the plot
    // where the scale's labels stand.
    const int h = std::max(static_cast<int>(dc->GetTextExtent(CString("0")).cy), 1);
    RECT r{rc.right + 2, mid - h / 2, rc.right + 2 + 4 * h, mid - h / 2 + h};
    dc->DrawText(CString("0"), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (rc.right > rc.left) CDrawFunc::DrawArtLine(dc, rc.left, mid, rc.right, mid, 170, GetColor(73), GetColor(20));
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
}

// Joins the points of bars and values, two parallel lists of the same length. A bar that the
// caller left out is bridged by a straight segment between its neighbours.
void CTAIndicator::DrawPolyline(CDC* dc, const TAChartFrame& frame, const std::vector<int>& bars,
                                const std::vector<double>& values, COLORREF color, int penWidth) const {
    if (!dc || bars.empty()) return;
    const int w = std::max(penWidth, 1);
    const int top = frame.plot.top, bottom = frame.plot.bottom - 1;
    // Rows beyond the scale are held at the plot's edge, so the line runs along it. The inner max
    // keeps the bounds in order when the plot has no height, since std::clamp is undefined with
    // its lower bound above the upper one.
    const auto row = [&](double v) { return std::clamp(frame.ValueY(v), top, std::max(top, bottom)); };
    const int oldMode = dc->SetBkMode(OPAQUE);
    if (bars.size() == 1) {
        // A single value: a square of twice the pen width and one, its row
        // on the scale's bounds cut to whole numbers (linear scales).
        const int x = frame.BarX(bars[0]);
        int y = row(values[0]);
        const double hi = std::trunc(frame.max), lo = std::trunc(frame.min);
        // Needs a linear, upright scale with a usable range; otherwise the row from ValueY stays.
        if (!frame.logScale && !frame.invert && hi > lo && frame.max != kTAMissing && frame.min != kTARangeMin &&
            std::isfinite(hi - lo)) {
            const double d = hi - values[0];
            y = top;
            // With bounds 10 and 0 over 100 rows, the value 7.5 lies 2.5 below the top and so 25
            // rows down. The clamp keeps a far-off value within what an int can hold before the
            // plot's own limits apply.
            if (d != 0) y += static_cast<int>(std::lround(std::clamp(d * (bottom - top) / (hi - lo), -1.0e6, 1.0e6)));
            y = std::clamp(y, top, std::max(top, bottom));
        }
        dc->FillSolidRect(x - w, y - w, 2 * w + 1, 2 * w + 1, color);
    } else {
        CPen pen;
        pen.CreatePen(PS_SOLID, w, color);
        CPen* old = dc->SelectObject(&pen);
        // A segment wholly left or right of the clip box (by more than the
        // pen reaches) paints nothing: the pen is solid, so the segments
        // after it paint as they would after a stroke through it.
        RECT clip{};
        // When no clip box can be had, or it is empty, nothing is left out and the whole line is
        // drawn.
        const bool clipped = dc->GetClipBox(&clip) != NULLREGION && !IsRectEmpty(&clip);
        const int reach = w + 1;
        int px = frame.BarX(bars[0]);
        bool at = false;   // the pen stands at point i - 1
        auto moveTo = [&](size_t i, int x) {
            dc->MoveTo(x, row(values[i]));
            at = true;
        };
        if (!clipped) moveTo(0, px);
        for (size_t i = 1; i < bars.size(); ++i) {
            const int x = frame.BarX(bars[i]);
            // Both ends must lie beyond the same side; a segment that crosses the box has one end
            // on the other side or inside and is drawn.
            if (clipped && (std::max(px, x) < clip.left - reach || std::min(px, x) >= clip.right + reach)) {
                at = false;
            } else {
                // After skipped segments the pen still stands at an older point, so it first moves
                // to the start of this one. Without that a line would run across the part that was
                // left out.
                if (!at) moveTo(i - 1, px);
                dc->LineTo(x, row(values[i]));
            }
            // Moves on for skipped segments too, as the next test and moveTo need the column of
            // the point just before.
            px = x;
        }
        // The old pen goes back before the new one is destroyed at the end of the block, because
        // GDI does not delete an object that is still selected.
        dc->SelectObject(old);
    }
    dc->SetBkMode(oldMode);
}

// Draws with a pen of its own and puts the old one back before that pen goes. LineTo leaves out
// its end point, so a thin line stops one pixel short of x2, y2.
void CTAIndicator::DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, int width) {
    if (!dc) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, std::max(width, 1), colour);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

COLORREF CTAIndicator::DrawnLineColor(int line) const {
    if (line == 2 && GetDrawKind() == 16) return GetColor(264);
    return GetLineColor(line);
}

// The smallest of the requested bar, the last visible one, the last stored point and the last bar.
// Without points it is -1, and loops that start at 0 then do nothing.
int CTAIndicator::LastDrawnBar(int last) const {
    if (m_pOwner)
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    return std::min({last, GetPointCount() - 1, m_nBarCount - 1});
}

// Paints the lines fromLine to toLine one after the other, each from its valid points. The point
// lists are members, emptied but not released for each line, so that a repaint can reuse their
// memory.
void CTAIndicator::DrawLines(CDC* dc, const TAChartFrame& frame, int first, int last, int fromLine, int toLine,
                             int penWidth, bool checkBars) {
    const QVHistData* bars = nullptr;
    int barCount = 0;
    if (checkBars && m_pOwner) {
        const auto& cache = m_pOwner->GetCachedBars();
        bars = cache.data();
        barCount = static_cast<int>(cache.size());
    }
    last = LastDrawnBar(last);
    // Only the bars inside the clip box (and one beyond each edge, for the
    // segments that cross it) are drawn.
    RECT clip{};
    if (dc->GetClipBox(&clip) != NULLREGION && clip.right > clip.left) {
        const double sw = frame.SlotWidth();
        if (sw > 0) {
            // With slots 5 wide and a clip box 100 pixels right of the plot's edge, the first bar
            // is 20 - 1 = 19 slots after the frame's first. The right side rounds up and adds one
            // instead.
            first = std::max(first, frame.first + static_cast<int>(std::floor((clip.left - frame.plot.left) / sw)) - 1);
            last = std::min(last, frame.first + static_cast<int>(std::ceil((clip.right - frame.plot.left) / sw)) + 1);
        }
    }
    const int end = last;
    for (int line = fromLine; line <= toLine && line < m_nLineCount; ++line) {
        if (!IsLineShown(line)) continue;
        m_drawBars.clear();
        m_drawValues.clear();
        for (int i = std::max(first, 0); i <= end; ++i) {
            double v = m_values[static_cast<size_t>(i)].GetValue(static_cast<unsigned>(line));
            if (!IsValidValue(v, line)) continue;
            // With checkBars set, a point also needs a cached bar with a trade date; a point past
            // the cached bars is left out as well.
            if (bars && (i >= barCount || bars[i].tradeDate <= 0)) continue;
            m_drawBars.push_back(i);
            m_drawValues.push_back(v);
        }
        DrawPolyline(dc, frame, m_drawBars, m_drawValues, DrawnLineColor(line), penWidth);
    }
}

namespace {

// The rows a bar range maps onto: the plot's top to its bottom - 1.
struct Rows {
    int top, bottom;
    double max, min;
    explicit Rows(const TAChartFrame& f, double hi, double lo)
        : top(f.plot.top), bottom(f.plot.bottom - 1), max(hi), min(lo) {}
    // The painting methods ask this first, because the row functions need a real range. The last
    // test also refuses two finite bounds whose difference overflows.
    bool Valid() const { return max > min && max != kTAMissing && min != kTARangeMin && std::isfinite(max - min); }
    // Rounded row of a value.
    int Of(double v) const { return CTAIndicator::YOfValueLinear(v, 0, top, 0, bottom, max, min); }
    // Truncated row of a value.
    int Int(double v) const { return CTAIndicator::YOfIntValue(v, 0, top, 0, bottom, max, min); }
    // The top plus the rounded distance (none for the top value itself).
    int Clipped(double v) const { return CTAIndicator::YOfValueClipped(v, 0, top, 0, bottom, max, min); }
};

// Per channel `share` of the colour and the rest of the background.
COLORREF Blend(COLORREF back, COLORREF colour, double share) {
    // The result is cut, not rounded: half of 0 over a background of 255 gives 127.
    const auto mix = [&](int b, int c) { return static_cast<int>((1.0 - share) * b + share * c); };
    return RGB(mix(GetRValue(back), GetRValue(colour)), mix(GetGValue(back), GetGValue(colour)),
               mix(GetBValue(back), GetBValue(colour)));
}

// Fills a bar; one at least 3 pixels high and wide gets its inside filled
// again with the blend (share < 0: none).
void FillBar(CDC* dc, RECT r, COLORREF colour, COLORREF back, double share) {
    // Callers may pass the corners the wrong way round, as DrawSignedIntBar does for a value below
    // zero, and still get a filled bar.
    if (r.bottom < r.top) std::swap(r.top, r.bottom);
    if (r.right < r.left) std::swap(r.left, r.right);
    dc->FillSolidRect(&r, colour);
    // Below 3 pixels either way a one-pixel border would leave no inside, so such a bar stays in
    // the solid colour.
    if (share >= 0 && r.bottom - r.top >= 3 && r.right - r.left >= 3) {
        const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        dc->FillSolidRect(&in, Blend(back, colour, share));
    }
}

// The four prices must be above zero, which leaves out empty slots and bars without trades. An
// index outside the bars also answers false, so callers need no bounds test of their own.
bool HasPrices(const QVHistData* bars, int count, int i) {
    if (!bars || i < 0 || i >= count) return false;
    const QVHistData& b = bars[i];
    return b.close > 0 && b.open > 0 && b.high > 0 && b.low > 0;
}

} // namespace

// Paints a bar from the row of frame.min up to the value. A value at or below the minimum would
// have no height and gets one row, so that it still shows.
void CTAIndicator::DrawValueBar(CDC* dc, const TAChartFrame& frame, int bar, double v, int barWidth,
                                COLORREF color, double blend) const {
    if (!dc) return;
    const int w = std::max(barWidth, 1);
    const int left = frame.BarX(bar) - w / 2;
    const int bottom = frame.ValueY(frame.min);
    int top = std::min(frame.ValueY(v), bottom);
    if (top == bottom) --top;
    // FillBar takes a share of 0 as an inside of pure background, so a blend of 0 or less goes in
    // as -1 to keep the bar solid.
    FillBar(dc, RECT{left, top, left + w, bottom}, color, GetColor(0), blend > 0 ? blend : -1.0);
}

// Draws the bars on a range passed in separately; of the frame just the plot and the columns
// count. That lets Draw put bars and lines with different scales into one plot.
void CTAIndicator::DrawIntBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                               double max, double min) const {
    if (!Rows(frame, max, min).Valid()) return;
    const int end = std::min(last, GetPointCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i) {
        const double v = GetValue(i, line);
        if (v == kTAMissing || !std::isfinite(v)) continue;
        DrawIntBar(dc, frame, i, v, barWidth, max, min);
    }
}

void CTAIndicator::DrawIntBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                              double min) const {
    const Rows rows(frame, max, min);
    if (!dc || !rows.Valid()) return;
    const int w = std::max(barWidth, 1);
    const int left = frame.BarX(bar) - w / 2;
    // Value and row are both cut to whole numbers, unlike the rounded rows of DrawSignedBar, so
    // the two kinds of bar may differ by a row for the same value.
    int top = rows.Int(std::trunc(value));
    const int bottom = rows.Int(min);
    if (top == bottom) --top;
    FillBar(dc, RECT{left, top, left + w, bottom}, GetColor(21), GetColor(0), 0.6);
}

void CTAIndicator::DrawSignedIntBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                                     double max, double min) const {
    if (!Rows(frame, max, min).Valid()) return;
    const int end = std::min(last, GetPointCount() - 1);
    for (int i = std::max(first, 0); i <= end; ++i) {
        const double v = GetValue(i, line);
        if (v == kTAMissing || !std::isfinite(v)) continue;
        DrawSignedIntBar(dc, frame, i, v, barWidth, max, min);
    }
}

// The bar runs between the value and the zero row. A value below zero puts top under bottom, which
// FillBar puts right. The share of -1 keeps the bar solid, so the background passed before it has
// no effect.
void CTAIndicator::DrawSignedIntBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth,
                                    double max, double min) const {
    const Rows rows(frame, max, min);
    if (!dc || !rows.Valid()) return;
    const int w = std::max(barWidth, 1);
    const int left = frame.BarX(bar) - w / 2;
    int top = rows.Clipped(value);
    const int bottom = rows.Int(0.0);
    if (top == bottom) --top;
    FillBar(dc, RECT{left, top, left + w, bottom}, GetColor(225), 0, -1.0);
}

// Paints one line as bars about zero, 265 above it and 266 for the rest, so a zero takes the
// second colour.
void CTAIndicator::DrawHistogram(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                                 double max, double min) const {
    if (!Rows(frame, max, min).Valid()) return;
    const COLORREF up = GetColor(265), down = GetColor(266);
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount - 1});
    for (int i = std::max(first, 0); i <= end; ++i) {
        const double v = GetValue(i, line);
        if (!IsValidValue(v, line)) continue;
        DrawSignedBar(dc, frame, i, v, barWidth, max, min, v > 0 ? up : down);
    }
}

// Paints a bar from the zero row to the value. Bottom edges are exclusive: with zero at row 50, a
// value at row 40 fills 40 to 49 and one at row 60 fills 51 to 60 after the shift, which leaves
// row 50 free between them.
void CTAIndicator::DrawSignedBar(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth, double max,
                                 double min, COLORREF colour) const {
    const Rows rows(frame, max, min);
    if (!dc || !rows.Valid()) return;
    const int w = std::max(barWidth, 1);
    const int y0 = rows.Of(0.0);
    const int left = frame.BarX(bar) - w / 2;
    RECT r{left, 0, left + w, 0};
    if (value >= 0) {
        r.top = rows.Of(value);
        r.bottom = y0;
    } else {
        // Below the zero row, one row lower when the scale reaches above zero.
        r.top = y0;
        r.bottom = rows.Of(value);
        if (max > 0) {
            ++r.top;
            ++r.bottom;
        }
    }
    // A value too small for a row of its own ends up here and still leaves a mark at zero.
    if (r.bottom <= r.top) {
        // Nothing to fill: a line across the bar at the zero row.
        dc->FillSolidRect(left, y0, w, 1, colour);
        return;
    }
    FillBar(dc, r, colour, GetColor(0), 0.6);
}

// Works like DrawHistogram, but a bar shows only where the price series has prices, and negate
// turns a line that is stored positive downwards.
void CTAIndicator::DrawSymmetricBars(CDC* dc, const TAChartFrame& frame, int first, int last, int line, int barWidth,
                                     double max, double min, bool negate, int upColour, int downColour) const {
    const Rows rows(frame, max, min);
    if (!rows.Valid() || !m_pOwner) return;
    auto price = m_pOwner->GetPriceSeries();
    const QVHistData* bars = price ? price->GetBars() : nullptr;
    if (!bars) return;
    const int count = price->GetRecordCount();
    const COLORREF up = GetColor(upColour), down = GetColor(downColour);
    last = LastDrawnBar(last);
    for (int i = std::max(first, 0); i <= last; ++i) {
        double v = GetValue(i, line);
        if (!HasPrices(bars, count, i) || !IsValidValue(v, line)) continue;
        // The validity test comes first, since a missing value with its sign turned would no
        // longer be recognised as missing.
        if (negate) v = -v;
        DrawSignedBarHalf(dc, frame, i, v, barWidth, max, min, v > 0 ? up : down);
    }
}

void CTAIndicator::DrawSignedBarHalf(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth,
                                     double max, double min, COLORREF colour) const {
    const Rows rows(frame, max, min);
    if (!dc || !rows.Valid()) return;
    const int w = std::max(barWidth, 1);
    const int y0 = rows.Of(0.0);
    const int x = frame.BarX(bar);
    // The width stays w for odd numbers too: 5 gives x - 2 to x + 3, the right end exclusive.
    RECT r{x - w / 2, 0, x + w - w / 2, 0};
    if (value > 0) {
        r.top = rows.Of(value);
        r.bottom = y0;
        // Unlike DrawSignedBar, a value too small for the scale gets a bar one row high here,
        // above zero for a positive value and below for the others.
        if (r.top == y0) r.top = y0 - 1;
    } else {
        r.top = y0;
        r.bottom = rows.Of(value);
        // One row lower when the range reaches above zero, as DrawSignedBar.
        if (max > 0) {
            ++r.top;
            ++r.bottom;
        }
        if (r.bottom == r.top) ++r.bottom;
    }
    FillBar(dc, r, colour, GetColor(0), 0.5);
}

void CTAIndicator::DrawTwoColourBars(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) const {
    DrawSymmetricBars(dc, frame, first, last, 0, barWidth, m_dMax, m_dMin, false, 265, 265);
    DrawSymmetricBars(dc, frame, first, last, 1, barWidth, m_dMax, m_dMin, true, 266, 266);
}

void CTAIndicator::DrawCandles(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) const {
    const int w = std::max(barWidth, 1);
    const COLORREF filled = GetColor(285), hollow = GetColor(265);
    last = LastDrawnBar(last);
    for (int i = std::max(first, 0); i <= last; ++i) {
        // Line 0 the close, line 1 the open, 2 the high, 3 the low.
        const double c = GetValue(i, 0), o = GetValue(i, 1), h = GetValue(i, 2), l = GetValue(i, 3);
        // A candle needs its four values; with one missing the bar is left out whole.
        if (!IsValidValue(c, 0) || !IsValidValue(o, 1) || !IsValidValue(h, 2) || !IsValidValue(l, 3)) continue;
        RECT body{};
        int wickTop = 0, wickBottom = 0;
        CandleRect(frame, i, c, o, h, l, w, &body, &wickTop, &wickBottom);
        // A bar that rose (close above open) is hollow red, the others
        // filled green.
        const bool rose = o < c;
        DrawCandle(dc, body, wickTop, wickBottom, rose ? hollow : filled, rose);
    }
}

int CTAIndicator::YOfCandleValue(double v, int top, int bottom, double max, double min, bool logScale) {
    if (logScale) {
        // Logarithms stop at 0, so a value of 1 or less counts as 1. ValueY would send a value of
        // 0 to the middle row instead, which would tear a candle apart.
        const auto ln = [](double x) { return x > 0 ? std::max(std::log(x), 0.0) : 0.0; };
        v = ln(v);
        max = ln(max);
        min = ln(min);
    }
    return YOfValueLinear(v, 0, top, 0, bottom, max, min);
}

// Works out body and wick in rows without painting. The bottom rows belong to the candle, so
// DrawCandle adds one when it fills. Sorting the rows makes it work on an inverted scale, where a
// higher price lies lower.
void CTAIndicator::CandleRect(const TAChartFrame& frame, int bar, double close, double open, double upper,
                              double lower, int barWidth, RECT* body, int* wickTop, int* wickBottom) const {
    if (!body || !wickTop || !wickBottom) return;
    const int w = std::max(barWidth, 1);
    // Rows of the frame (inverted or not); a logarithmic frame by the
    // candles' own logarithms.
    const auto row = [&](double v) {
        if (!frame.logScale) return frame.ValueY(v);
        // YOfCandleValue has no switch for inversion, so max and min change places to turn the
        // scale over.
        return YOfCandleValue(v, frame.plot.top, frame.plot.bottom - 1, frame.invert ? frame.min : frame.max,
                              frame.invert ? frame.max : frame.min, true);
    };
    const int left = frame.BarX(bar) - w / 2;
    int bodyTop = row(open), bodyBottom = row(close);
    if (bodyTop > bodyBottom) std::swap(bodyTop, bodyBottom);
    int top = row(upper), bottom = row(lower);
    if (top > bottom) std::swap(top, bottom);
    *body = RECT{left, bodyTop, left + w, bodyBottom};
    *wickTop = top;
    *wickBottom = bottom;
}

// Paints the wick, then the body over it, then the inside of a hollow body. The order matters, as
// each fill covers what lies under it and the wick must not show through the body.
void CTAIndicator::DrawCandle(CDC* dc, const RECT& body, int wickTop, int wickBottom, COLORREF colour,
                              bool hollow) const {
    if (!dc) return;
    const int w = body.right - body.left;
    const int cx = (body.left + body.right) / 2;
    if (w > 10) {
        // A wide body: the wick a narrow column of its own.
        const int half = w / 11;
        // A width of 22 gives half 2 and a wick 5 pixels wide, a width of 11 gives 3. The added 1
        // counts the last row in, so a wick from a row to itself is still visible.
        dc->FillSolidRect(cx - half, wickTop, 2 * half + 1, wickBottom + 1 - wickTop, colour);
    } else {
        dc->FillSolidRect(cx, wickTop, 1, wickBottom + 1 - wickTop, colour);
    }
    // With open equal to close the body is one row high and looks like a dash.
    const RECT filled{body.left, body.top, body.right, body.bottom + 1};
    dc->FillSolidRect(&filled, colour);
    if (hollow && w > 2 && filled.bottom - filled.top > 2) {
        const RECT in{filled.left + 1, filled.top + 1, filled.right - 1, filled.bottom - 1};
        dc->FillSolidRect(&in, Blend(GetColor(0), colour, 0.5));
    }
}

// Chooses the painting by draw kind. Kinds 1 to 4 and 10 use the frame as given, logarithmic or
// not; most others use a linear copy on m_dMax and m_dMin. Where a kind has both, the bars come
// first so that the lines stay visible on top. Kinds without a case paint nothing here.
void CTAIndicator::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) {
    if (!dc) return;
    // No value in the window: the empty-chart mark; a plot too low for a
    // drawing: nothing.
    if (!HasPointsInRange(first, last)) {
        DrawEmpty(dc, frame.plot);
        return;
    }
    if (frame.plot.bottom - frame.plot.top < 30) return;
    if (!m_pOwner || !m_pOwner->GetPriceSeries()) return;
    const auto lineMax = [&](int j) { return j < static_cast<int>(m_lineMax.size()) ? m_lineMax[static_cast<size_t>(j)] : kTAMissing; };
    const auto lineMin = [&](int j) { return j < static_cast<int>(m_lineMin.size()) ? m_lineMin[static_cast<size_t>(j)] : kTARangeMin; };
    // The scale as it stands, linear.
    TAChartFrame scale = frame;
    scale.max = m_dMax;
    scale.min = m_dMin;
    scale.logScale = false;
    const int kind = GetDrawKind();
    switch (kind) {
    case 1: case 2: case 3: case 4: DrawLines(dc, frame, first, last, 0, kind - 1, penWidth, false); break;
    case 6: {
        // Lines 0 and 1 on a range of their own with a tenth of room above.
        const double hi = std::max(lineMax(0), lineMax(1)), lo = std::min(lineMin(0), lineMin(1));
        if (hi != kTAMissing && lo != kTARangeMin) {
            TAChartFrame own = scale;
            own.max = 1.1 * hi;
            own.min = lo;
            DrawLines(dc, own, first, last, 0, 1, penWidth, false);
        }
        DrawLines(dc, scale, first, last, 2, 2, penWidth, false);
        break;
    }
    case 7: case 8: case 9: {
        const int barLine = kind == 7 ? 1 : kind == 8 ? 2 : 4;
        CollectLineRanges(first, last, barLine + 1);
        TAChartFrame lines = scale;
        int maxI = 0, minI = 0;
        GetDisplayRangeInt(&maxI, &minI);
        lines.max = maxI;
        lines.min = minI;
        int barMax = 0, barMin = 0;
        GetRangeByKind(&barMax, &barMin, dc, frame.plot.top, frame.plot.bottom);
        DrawIntBars(dc, frame, first, LastDrawnBar(last), barLine, barWidth, barMax, barMin);
        DrawLines(dc, lines, first, last, 0, kind == 7 ? 0 : kind == 8 ? 1 : 3, penWidth, false);
        break;
    }
    case 10: DrawLines(dc, frame, first, last, 0, 0, penWidth, false); break;
    case 12: {
        TAChartFrame lines = scale;
        int maxI = 0, minI = 0;
        GetDisplayRangeInt(&maxI, &minI);
        lines.max = maxI;
        lines.min = minI;
        // Bars and line share the same whole-number range here, unlike kinds 7 to 9, where the
        // bars have one of their own.
        DrawSignedIntBars(dc, frame, first, LastDrawnBar(last), 1, barWidth, lines.max, lines.min);
        DrawLines(dc, lines, first, last, 0, 0, penWidth, false);
        break;
    }
    case 13:
        DrawHistogram(dc, frame, first, last, 2, barWidth, m_dMax, m_dMin);
        DrawLines(dc, scale, first, last, 0, 1, penWidth, false);
        break;
    case 14: case 15: {
        // Bars on a range symmetric about zero, a tenth beyond their largest.
        const int barLine = kind == 14 ? 2 : 1;
        const double a = lineMax(barLine), b = lineMin(barLine);
        if (a != kTAMissing && b != kTARangeMin) {
            // The sum shows which side reaches further: extremes of 30 and -10 give 33, while 10
            // and -40 give 44. The range from -hi to hi puts zero in the middle row.
            const double hi = a + b > 0 ? 1.1 * a : -1.1 * b;
            DrawSymmetricBars(dc, frame, first, last, barLine, barWidth, hi, -hi);
        }
        DrawLines(dc, scale, first, last, 0, kind == 14 ? 1 : 0, penWidth, false);
        break;
    }
    case 16:
        DrawTwoColourBars(dc, frame, first, last, barWidth);
        DrawLines(dc, scale, first, last, 2, 2, penWidth, false);
        break;
    case 19: DrawStackedBars(dc, frame, first, last, barWidth, 3); break;
    case 21: DrawTwoColourBarsClipped(dc, frame, first, last, barWidth); break;
    case 20: {
        // The candles on the display range, linear.
        TAChartFrame candles = frame;
        double hi = kTAMissing, lo = kTARangeMin;
        GetDisplayRange(&hi, &lo);
        // A flat or missing display range leaves the bounds of the frame in place.
        if (hi != kTAMissing && lo != kTARangeMin && hi > lo) {
            candles.max = hi;
            candles.min = lo;
        }
        candles.logScale = false;
        DrawCandles(dc, candles, first, last, barWidth);
        break;
    }
    default: break;
    }
}


void CTAIndicator::DrawStackedBars(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int lines) {
    // Lines 0..lines-1 stacked from the scale's bottom, up to the largest
    // sum of the bars in view or the scale's top where that is higher.
    double top = kTAMissing, bottom = kTARangeMin;
    GetStackedRange(first, last, &top, &bottom, lines);
    if (top == kTAMissing) return;
    if (m_dMax != kTAMissing && m_dMax >= top) top = m_dMax;
    TAChartFrame f = frame;
    f.logScale = false;
    f.max = top;
    f.min = bottom;
    if (m_pOwner) {
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    const COLORREF background = GetColor(0);
    const int w = std::max(barWidth, 1);
    // A bar count of 0 counts as not set here, and the stored points alone set the end.
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount > 0 ? m_nBarCount - 1 : GetPointCount() - 1});
    for (int i = std::max(first, 0); i <= end; ++i) {
        if (!IsValidValue(GetValue(i, 0), 0)) continue;
        const int x = frame.BarX(i);
        double base = bottom;
        for (int j = 0; j < lines; ++j) {
            const double v = GetValue(i, j);
            if (!IsValidValue(v, j)) continue;
            const COLORREF c = GetColor(223 + j);
            // Each piece runs from the sum so far to that sum plus its value: from a base of 0,
            // the values 10, 20 and 30 fill 0 to 10, 10 to 30 and 30 to 60. A piece without height
            // gets one row.
            RECT r{x - w / 2, f.ValueY(base + v), x + w - w / 2, f.ValueY(base)};
            if (r.bottom == r.top) r.top -= 1;
            FillBar(dc, r, c, background, 0.6);
            base += v;
        }
    }
}

void CTAIndicator::DrawTwoColourBarsClipped(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth) {
    // Line 0 up from zero in 265, line 1 negated down from it in 266, on
    // the scale as it stands; the zero row stays inside the area.
    TAChartFrame f = frame;
    f.logScale = false;
    // An unset or flat range keeps the bounds that came with the frame.
    if (m_dMax != kTAMissing && m_dMin != kTARangeMin && m_dMax > m_dMin) {
        f.max = m_dMax;
        f.min = m_dMin;
    }
    if (m_pOwner) {
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    }
    const int end = std::min({last, GetPointCount() - 1, m_nBarCount > 0 ? m_nBarCount - 1 : GetPointCount() - 1});
    for (int pass = 0; pass < 2; ++pass) {
        const COLORREF c = GetColor(pass == 0 ? 265 : 266);
        for (int i = std::max(first, 0); i <= end; ++i) {
            double v = GetValue(i, pass);
            if (!IsValidValue(v, pass) || GetPointDate(i) == 0) continue;
            if (pass == 1) v = -v;
            DrawSignedBarClipped(dc, f, i, v, barWidth, c);
        }
    }
}

// Holds both ends of the bar inside the plot. When the range does not contain zero, say 10 to 50,
// the zero row is clamped to the bottom and the bar starts there instead of below the plot.
void CTAIndicator::DrawSignedBarClipped(CDC* dc, const TAChartFrame& frame, int bar, double value, int barWidth,
                                        COLORREF colour) const {
    if (!dc) return;
    // The lowest row: the frame maps the scale's bottom onto plot.bottom - 1.
    const int top = static_cast<int>(frame.plot.top);
    const int lowest = std::max(top, static_cast<int>(frame.plot.bottom) - 1);
    const int zero = std::clamp(frame.ValueY(0.0), top, lowest);
    const int y = std::clamp(frame.ValueY(value), top, lowest);
    const int w = std::max(barWidth, 1);
    const int x = frame.BarX(bar);
    RECT r{x - w / 2, std::min(y, zero), x + w - w / 2, std::max(y, zero)};
    if (r.bottom == r.top) r.top -= 1;
    FillBar(dc, r, colour, GetColor(0), 0.5);
}

int CTAIndicator::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline) {
    // Only the low byte of underline counts, so a value such as 0x100 reads as not set.
    return LayoutTitle(dc, left, top, right, barIndex, decimals, true, nullptr, (underline & 0xFF) != 0);
}

// Runs the same layout without painting, so the measured rectangles match those of DrawTitle for
// the same arguments. The rectangles of the last paint stay as they are.
int CTAIndicator::MeasureTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals,
                               std::vector<TATitleItem>* items) {
    return LayoutTitle(dc, left, top, right, barIndex, decimals, false, items, false);
}

// Appends the entries of the last DrawTitle to items without clearing it first. An empty rectangle
// marks an entry that was not drawn.
void CTAIndicator::GetDrawnTitleItems(std::vector<TATitleItem>* items) const {
    if (!items) return;
    for (size_t line = 0; line < m_titleRects.size() && line < m_titleTexts.size(); ++line)
        if (!IsRectEmpty(&m_titleRects[line])) items->push_back(TATitleItem{m_titleRects[line], m_titleTexts[line]});
}

// Places the entries from left to right and returns where the next one would start, or right when
// an entry did not fit. With draw set it also paints them and records their rectangles; otherwise
// it fills items at most. A null dc returns left.
int CTAIndicator::LayoutTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, bool draw,
                              std::vector<TATitleItem>* items, bool underline) {
    if (!dc) return left;
    const int id = GetId();
    const bool p = barIndex >= 0 && barIndex < GetPointCount();
    const bool prev = p && barIndex >= 1;
    // The server's values of an empty slot read as missing.
    const bool datedOnly = id >= 1 && id <= 33;
    const auto valueAt = [&](int bar, int line) {
        if (datedOnly && GetPointDate(bar) == 0) return kTAMissing;
        return GetValue(bar, line);
    };
    // The zig-zag (3016) formats by the bar, not by the line.
    const auto fmtLine = [&](int line, int bar) { return id == 3016 ? bar : line; };
    int x = left;
    int n = GetTitleLineCount();
    if (draw) {
        // The items of this paint replace those of the last one.
        std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
        std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
        dc->SetBkMode(TRANSPARENT);
    }
    const CSize nine = TitleExtent(dc, CString("9"));
    // The width of a digit is the measure for gaps and arrows. At least 4 keeps u / 4 from
    // becoming 0 with a tiny font.
    const int u = std::max(static_cast<int>(nine.cx), 4);
    // Candles (kind 20): the symbol's caption, then open, high, low and
    // close (lines 1, 2, 3 and 0), the unit after the last one only.
    const bool candles = GetDrawKind() == 20;
    if (candles) n = std::min(5, m_nLineCount);
    for (int entry = 0; entry < n && x < right; ++entry) {
        static const int kCandleLines[] = {-1, 1, 2, 3, 0};
        const int line = candles ? kCandleLines[entry] : entry;
        if (candles && line < 0) {
            // The caption alone.
            const CString& caption = CandleCaption();
            if (caption.IsEmpty()) continue;
            const CSize cs = TitleExtent(dc, caption);
            if (x + cs.cx > right) return right;
            RECT r{x, top, x + static_cast<int>(cs.cx), top + static_cast<int>(cs.cy)};
            if (draw) {
                CDrawFunc::DrawAdumbrate(dc, caption, r, GetColor(41), DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
                dc->SetTextColor(GetLineColor(0));
                dc->DrawText(caption, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
                if (underline)
                    CDrawFunc::DrawChartBorder(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, GetColor(21), 1);
                m_titleRects[static_cast<size_t>(entry)] = r;
                m_titleTexts[static_cast<size_t>(entry)] = caption;
            }
            if (items) items->push_back(TATitleItem{r, caption});
            x = r.right + u;
            continue;
        }
        if (!candles && !IsLineShown(line)) continue;
        // The volume's averages: a period of 0 shows no entry.
        if (id == 2001 && GetParam(line) == 0) continue;
        const CString name = candles ? TAResText(41050 + static_cast<UINT>(entry)) : TitleNameOf(line);
        if (name.IsEmpty()) continue;
        const double v = p ? valueAt(barIndex, line) : kTAMissing;
        // A valid value reads as a number; any other as the no-value text.
        const bool hasValue = IsValidValue(v, line) != 0;
        // A zero of the percent lines 210 and 211 shows "--" and ends the title.
        const bool zeroEnds = hasValue && (id == 210 || id == 211) && v == 0.0;
        // Points into the title cache, slot 0 for the bar shown. It stays null for a missing value
        // or an ending zero, and then the entry has no arrow and no unit.
        const TitleValue* shown = hasValue && !zeroEnds ? &TitleValueOf(line, 0, v, decimals, fmtLine(line, barIndex)) : nullptr;
        const CString text =
            name + " " + (zeroEnds ? CString("--") : shown ? shown->text : FormatValue(v, fmtLine(line, barIndex), decimals));
        CSize sz = TitleExtent(dc, text);
        // Against the bar before: an arrow up or down as the shown texts
        // differ, "=" when they read the same.
        const double pv = shown && prev ? valueAt(barIndex - 1, line) : kTAMissing;
        const bool mark = shown && prev && IsValidValue(pv, line);
        const CString unit = shown && (!candles || entry == 4) ? GetUnitText(line) : CString();
        const CSize us = unit.IsEmpty() ? CSize(0, 0) : TitleExtent(dc, unit);
        // An entry shows whole or not at all: one that would run past the
        // right end is left out with the entries after it.
        // Room after a value for the arrow (a quarter digit before it and
        // one after) and the unit.
        const int tail = shown ? u / 4 + u / 4 + u : 0;
        // With u at 8 the arrow takes 2 + 2 + 8 = 12 pixels. They are counted even when no arrow
        // will be drawn, so an entry does not come and go as the price moves.
        if (x + sz.cx + tail + us.cx > right) return right;
        RECT r{x, top, x + static_cast<int>(sz.cx), top + static_cast<int>(sz.cy)};
        if (draw) {
            // Haloed in colour 41 so that it reads over lines and bars.
            CDrawFunc::DrawAdumbrate(dc, text, r, GetColor(41), DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            dc->SetTextColor(GetLineColor(line));
            dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        x = r.right + u / 4;
        if (mark) {
            // Slot 1 holds the bar before, so formatting it does not overwrite the shown value.
            // The cache already has room for this line and does not grow here, which keeps the
            // pointer shown valid.
            const double a = TitleValueOf(line, 1, pv, decimals, fmtLine(line, barIndex - 1)).number;
            const double b = shown->number;
            if (draw && a != b)
                CDrawFunc::DrawArrow(dc, b > a ? 1 : 0, GetColor(b > a ? 28 : 29), x, top, u, nine.cy, sz.cy);
            else if (draw)
                CDrawFunc::DrawEven(dc, GetColor(21), x, top, u, nine.cy, sz.cy);
        }
        // A shown value keeps the arrow's place whether or not one is drawn.
        if (shown) x += u / 4 + u;
        if (!unit.IsEmpty()) {
            RECT ur{x, top, x + static_cast<int>(us.cx), top + static_cast<int>(us.cy)};
            if (draw) {
                // Haloed like the name, in the line's colour.
                CDrawFunc::DrawAdumbrate(dc, unit, ur, GetColor(41), DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
                dc->SetTextColor(GetLineColor(line));
                dc->DrawText(unit, &ur, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            }
            x = ur.right;
        }
        // The rectangle grows over arrow and unit, so the underline and the recorded area cover
        // the whole entry.
        r.right = x;
        if (draw && underline) CDrawFunc::DrawChartBorder(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, GetColor(21), 1);
        if (draw && static_cast<size_t>(entry) < m_titleRects.size()) {
            m_titleRects[static_cast<size_t>(entry)] = r;
            m_titleTexts[static_cast<size_t>(entry)] = text + unit;
        }
        if (items) items->push_back(TATitleItem{r, text + unit});
        // The next entry two digits further on.
        x += 2 * u;
        if (zeroEnds) break;
    }
    return x;
}

// Looks a line's name up once and keeps it until the id, the parameters, the line count or the
// code page change. The reference leads into the cache, and a later call may clear or enlarge
// that, so LayoutTitle takes a copy.
const CString& CTAIndicator::TitleNameOf(int line) {
    // The names come from the parameters and the string tables; selecting
    // the other edition switches the code page with the tables.
    const UINT codePage = win32::GetACP();
    if (m_titleNameParams != m_param.params || m_titleNameId != m_param.id || m_titleNameLines != m_nLineCount ||
        m_titleNameCodePage != codePage) {
        m_titleNames.clear();
        m_titleNameId = m_param.id;
        m_titleNameParams = m_param.params;
        m_titleNameLines = m_nLineCount;
        m_titleNameCodePage = codePage;
    }
    const size_t i = static_cast<size_t>(std::max(line, 0));
    if (m_titleNames.size() <= i) m_titleNames.resize(i + 1);
    // The flag is kept apart from the name, so that a line with an empty name is not looked up
    // again in each paint.
    auto& [known, name] = m_titleNames[i];
    if (!known) {
        name = GetLineName(line);
        known = true;
    }
    return name;
}

// Keeps two formatted values for each line, slot 0 for the shown bar and slot 1 for the one
// before. Comparing bits instead of numbers lets a NaN match itself, where == would format it anew
// each time.
const CTAIndicator::TitleValue& CTAIndicator::TitleValueOf(int line, int slot, double v, int decimals, int formatLine) {
    const size_t i = static_cast<size_t>(std::max(line, 0));
    if (m_titleValues.size() <= i) m_titleValues.resize(i + 1);
    TitleValue& t = m_titleValues[i][slot != 0 ? 1 : 0];
    // The same bits and decimals read the same (a trade leaves the bar
    // before alone, and the paint after the change check draws what the
    // check formatted).
    if (!t.set || std::bit_cast<std::uint64_t>(t.v) != std::bit_cast<std::uint64_t>(v) || t.decimals != decimals ||
        t.formatLine != formatLine) {
        t.text = FormatValue(v, formatLine, decimals);
        t.formatLine = formatLine;
        // The number is read back from the text, so the arrow compares what the reader sees:
        // 10.001 and 10.004 at two decimals are equal.
        t.number = std::atof(t.text.GetString());
        t.v = v;
        t.decimals = decimals;
        t.set = true;
    }
    return t;
}

// Measures a text once for the font selected in the dc and keeps the result. Extents of another
// font would be wrong, so a change of font empties the list.
CSize CTAIndicator::TitleExtent(CDC* dc, const CString& text) {
    const HGDIOBJ font = ::GetCurrentObject(dc->GetSafeHdc(), OBJ_FONT);
    if (!font) return dc->GetTextExtent(text);
    if (font != m_extentFont) {
        m_titleExtents.clear();
        m_nextTitleExtent = 0;
        m_extentFont = font;
    }
    for (const auto& [known, size] : m_titleExtents)
        if (known == text) return size;
    // The lines' texts and the values they took lately (a price moves
    // among a few ticks): the oldest makes room.
    const CSize size = dc->GetTextExtent(text);
    // Up to 64 texts are added; after that the index runs round the list, so the 65th text
    // replaces the first.
    if (m_titleExtents.size() < 64) {
        m_titleExtents.emplace_back(text, size);
    } else {
        m_titleExtents[m_nextTitleExtent] = {text, size};
        m_nextTitleExtent = (m_nextTitleExtent + 1) % m_titleExtents.size();
    }
    return size;
}

// Works the caption out on first use and keeps it, empty or not. A parameter text of "A,B" gives
// the symbol "A", and a text that starts with a comma gives no caption.
const CString& CTAIndicator::CandleCaption() {
    if (!m_candleCaptionKnown) {
        // The symbol named by the text parameter, up to its first comma.
        CString symbol = m_param.text;
        if (const int comma = symbol.Find(','); comma >= 0) symbol = symbol.Left(comma);
        m_candleCaption = symbol.IsEmpty() ? CString() : GetSymbolCaption(symbol, CString(), TRUE, FALSE);
        m_candleCaptionKnown = true;
    }
    return m_candleCaption;
}

int CTAIndicator::GetShortLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) {
    // The flag makes GetLegendEntries use the short names for this one call. It is cleared
    // afterwards also when nothing was written, so a later plain call gets the full names.
    m_shortLineNames = true;
    const int n = GetLegendEntries(barIndex, decimals, cursor, withUnit);
    m_shortLineNames = false;
    return n;
}

// Writes four strings an entry: name, value, colour as a decimal number, and trend. The cursor
// moves past what was written and the result is the number of entries. The caller has to provide
// the room: 20 strings for candles, otherwise four for each title line.
int CTAIndicator::GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) {
    if (!cursor || !*cursor) return 0;
    if (GetDrawKind() == 20 && m_nLineCount >= 4) {
        // Candles: the symbol, then open, high, low and close (lines 1, 2, 3
        // and 0), all in the colour of line 0, without trends.
        const bool inside = barIndex >= 0 && barIndex < GetPointCount();
        char colour[16];
        std::snprintf(colour, sizeof colour, "%u", static_cast<unsigned>(GetLineColor(0)));
        CString* e = *cursor;
        e[0] = TAResText(39016);
        e[1] = CandleCaption();
        e[2] = colour;
        e[3].Empty();
        static const int kLines[] = {1, 2, 3, 0};
        for (int k = 0; k < 4; ++k) {
            // The caption takes the first four strings, so the open starts at e + 4 and the close
            // at e + 16.
            CString* f = e + 4 * (k + 1);
            const double v = inside ? GetValue(barIndex, kLines[k]) : kTAMissing;
            f[0] = TAResText(41051 + static_cast<UINT>(k));
            f[1] = FormatValue(v, kLines[k], decimals);
            if (withUnit && IsValidValue(v, kLines[k]) && f[1] != TAResText(41169)) f[1] += GetUnitText(kLines[k]);
            f[2] = colour;
            f[3].Empty();
        }
        *cursor += 20;
        return 5;
    }
    CString none;
    none.LoadString(41169);
    const int n = GetTitleLineCount();
    const bool inside = barIndex >= 0 && barIndex < GetPointCount();
    int written = 0;
    for (int line = 0; line < n; ++line) {
        // A hidden line takes no strings, so the entries stay next to each other and their
        // position does not tell the line number.
        if (!IsLineShown(line)) continue;
        CString* e = *cursor;
        const double v = inside ? m_values[static_cast<size_t>(barIndex)].GetValue(static_cast<unsigned>(line)) : kTAMissing;
        const int fmt = GetId() == 3016 ? barIndex : line;
        CString value = FormatValue(v, fmt, decimals);
        // Neither no-value text takes a unit.
        const bool hasValue = IsValidValue(v, line) && value != none && value != TAResText(39118);
        e[0] = m_shortLineNames ? GetShortLineName(line) : GetLineName(line);
        e[1] = value;
        if (withUnit && hasValue) e[1] += GetUnitText(line);
        char colour[16];
        std::snprintf(colour, sizeof colour, "%u", static_cast<unsigned>(GetLineColor(line)));
        e[2] = colour;
        e[3].Empty();
        // Without a bar before, or without a number to show, the trend stays empty, which is not
        // the same as "N" for unchanged.
        if (inside && barIndex >= 1 && hasValue) {
            const double pv = m_values[static_cast<size_t>(barIndex - 1)].GetValue(static_cast<unsigned>(line));
            if (IsValidValue(pv, line)) {
                // The trend as the texts read, so that a change below the
                // shown precision reads unchanged (the volumes 1 and 2 by
                // their values).
                const bool byValue = GetId() == 1 || GetId() == 2;
                // At two decimals 10.001 and 10.004 both read 10.00 and give "N". Ids 1 and 2
                // compare the values themselves and would give "U" for such a rise.
                const double a = byValue ? pv : std::atof(FormatValue(pv, fmt, decimals).GetString());
                const double b = byValue ? v : std::atof(value.GetString());
                e[3] = b > a ? "U" : b < a ? "D" : "N";
            }
        }
        *cursor += 4;
        ++written;
    }
    return written;
}
