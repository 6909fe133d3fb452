// The bid/ask chart as the host of the drawing tools and the data window:
// two areas, the main plot ("1") and the opening band ("FIRST"); a point is a
// row of the pane at a value.
#include "panes/bidask/bidaskchart.h"

#include "chart/datawindowitem.h"
#include "chart/toolmgr.h"
#include "chart/toolyvaluewnd.h"
#include "dizi/fontref.h"
#include "panes/bidask/bidaskmodedata.h"
#include "panes/bidask/bidaskpanewnd.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// 34205 seconds give 09:30:05; a missing or negative time shows as 00:00:00.
CString TimeText(int seconds)
{
    char buf[16];
    if (seconds < 0 || seconds == QV_MISSING)
        seconds = 0;
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return CString(buf);
}

CString ValueText(double v, bool whole)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.2f", v);
    CString text(buf);
    // A small negative value such as -0.003 prints as "-0.00"; the sign is dropped by showing a
    // plain "0".
    if (text == "-0.00" || text == "-0.000" || text == "-0")
        text = "0";
    return text;
}

// Time of day in seconds -> hhmmss.
int Hhmmss(int seconds) { return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60; }

} // namespace

int CBidAskChart::MinPlotHeight() { return std::max(10, FontHeight(SmallDigitFont())); }

// Area -1 means the whole plot, other numbers go through GetAreaRange. An unknown area leaves the
// output untouched, while an area with an empty rectangle is written out and still answered with
// FALSE.
BOOL CBidAskChart::GetAreaRect(RECT* out, int area)
{
    if (!out)
        return FALSE;
    RECT r{};
    if (area == -1) {
        // The plot: the chart less its right and bottom pixel, when it is
        // large enough to point at.
        *out = RECT{};
        if (IsRectEmpty(&m_chartRect) || m_chartRect.right - m_chartRect.left < 10 ||
            m_chartRect.bottom - m_chartRect.top < MinPlotHeight())
            return FALSE;
        *out = RECT{m_chartRect.left, m_chartRect.top, m_chartRect.right - 1, m_chartRect.bottom - 1};
        return TRUE;
    }
    if (!GetAreaRange(area, &r, nullptr, nullptr))
        return FALSE;
    *out = r;
    return !IsRectEmpty(&r);
}

// FindAreaByKey reads these strings back, so a key changed here has to change there too.
BOOL CBidAskChart::GetAreaKey(int area, CString* out)
{
    if (!out || (area != 0 && area != 1))
        return FALSE;
    *out = area == 0 ? "1" : "FIRST";
    return TRUE;
}

int CBidAskChart::FindAreaByKey(const char* key, BOOL)
{
    if (!key)
        return -1;
    const CString k(key);
    if (k == "1")
        return 0;
    if (k == "FIRST")
        return 1;
    return -1;
}

// The band can be hit only while m_band is set, because its rectangle and range are answered by
// GetAreaRange even when it is off.
int CBidAskChart::HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL)
{
    if (!pt || !GetStockKey() || !PtInRect(&m_chartRect, *pt))
        return -1;
    int area = -1;
    if (PtInRect(&m_mainRect, *pt))
        area = 0;
    else if (m_band && PtInRect(&m_bandRect, *pt))
        area = 1;
    // Only a caller that asks for details gets the checks of GetAreaInfo on plot size and rows;
    // with a null output the area number is returned without them.
    if (area >= 0 && out && !GetAreaInfo(area, out))
        return -1;
    return area;
}

// With a null output this only tests whether the area can be used. A plot that is too small clears
// both rectangles; the other failures leave the output as it was.
BOOL CBidAskChart::GetAreaInfo(int area, ChartAreaInfo* out)
{
    CBidAskPaneWnd* pane = GetHostPane();
    CBidAskModeData* settings = GetSettings();
    if (!pane || !settings || (area != 0 && area != 1))
        return FALSE;
    if (m_chartRect.right - m_chartRect.left < 10 || m_chartRect.bottom - m_chartRect.top < MinPlotHeight()) {
        if (out)
            out->area = out->bars = RECT{};
        return FALSE;
    }
    if (!GetStockKey() || pane->GetRowCount() == 0)
        return FALSE;
    if (out) {
        RECT r{};
        GetAreaRange(area, &r, nullptr, nullptr);
        out->area = r;
        out->bars = r;
        // The bars end at the last row's pixel, measured across the whole chart rectangle and not
        // the area's own.
        out->bars.right = RowToX(pane->GetRowCount() - 1, m_chartRect);
        // Other frequencies leave the caller's value in place.
        if (settings->GetFreq() == 105)
            out->frequency = 3;
        else if (settings->GetFreq() == 101)
            out->frequency = 2;
    }
    return TRUE;
}

// Turns the key's time stamp, in seconds, into a yyyymmdd number in local time. 0 stands for no
// date, and both AnchorToToolPoint and GetLatestPoint refuse to work with it.
int CBidAskChart::TodayDate() const
{
    CStockKey* key = GetStockKey();
    if (!key)
        return 0;
    const int stamp = key->GetField(FID_TRADE_DATE);
    if (stamp == QV_MISSING || stamp <= 0)
        return 0;
    const std::time_t t = static_cast<std::time_t>(stamp);
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Builds the point that the other tool methods exchange. Its timeKey is the row number, not a time
// of day, which is why AnchorToToolPoint can use a time argument as a row. The four price fields
// carry the three series cut to whole numbers, the third one twice, and IsPointOnSeries compares
// against them with the same cut.
BOOL CBidAskChart::RowToToolPoint(int row, double value, ToolPoint* out) const
{
    CBidAskPaneWnd* pane = GetHostPane();
    if (!out || !pane || row < 0)
        return FALSE;
    // The row is tested against the series because they are indexed below, and their length dates
    // from the last ComputeSeries.
    for (const auto& s : m_series)
        if (row >= static_cast<int>(s.size()))
            return FALSE;
    *out = ToolPoint{};
    out->barIndex = row;
    out->timeKey = row;
    out->value = value;
    out->tradeDate = TodayDate();
    out->time = Hhmmss(std::max(pane->GetCell(row, 0), 0));
    const auto at = static_cast<size_t>(row);
    out->open = static_cast<int>(m_series[0][at]);
    out->high = static_cast<int>(m_series[1][at]);
    out->low = static_cast<int>(m_series[2][at]);
    out->close = static_cast<int>(m_series[2][at]);
    return TRUE;
}

// The x position is looked up across the whole chart, the y position within the given area.
BOOL CBidAskChart::PointToToolPoint(int area, POINT* pt, ToolPoint* out)
{
    CBidAskPaneWnd* pane = GetHostPane();
    RECT r{};
    double max = 0, min = 0;
    if (!pt || !out || !pane || !GetAreaRange(area, &r, &max, &min))
        return FALSE;
    int row = RowFromX(pt->x, m_chartRect);
    // Right of all rows the last one is taken. In an empty pane this leaves -1, which
    // RowToToolPoint rejects.
    if (row < 0)
        row = pane->GetRowCount() - 1;
    return RowToToolPoint(row, YToValue(pt->y, r, min, max), out);
}

// The lenient way from a point to pixels: a row out of range is moved to the nearest one, and with
// follow set the newest tick replaces the point's own row. ToolPointToPoint does the same mapping
// but refuses such a row.
BOOL CBidAskChart::ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL follow, BOOL* found)
{
    if (found)
        *found = FALSE;
    CBidAskPaneWnd* pane = GetHostPane();
    RECT r{};
    double max = 0, min = 0;
    if (!out || !in || !pane || !GetAreaRange(area, &r, &max, &min))
        return FALSE;
    if (m_chartRect.right - m_chartRect.left <= 9 || m_chartRect.bottom - m_chartRect.top < MinPlotHeight())
        return FALSE;
    CStockKey* key = GetStockKey();
    int row = in->barIndex;
    if (follow && key)
        row = key->GetTickCurrentIndex(kDataTickKind) - 1;
    if (row < 0 || row >= pane->GetRowCount())
        row = std::clamp(row, 0, std::max(pane->GetRowCount() - 1, 0));
    int x = RowToX(row, r);
    // RowToX goes no further than right - 1, so this is met only when the rectangle has no width.
    if (x >= r.right) {
        if (!follow)
            return FALSE;
        x = r.right - 1;
    }
    out->x = x;
    out->y = ValueToY(in->value, min, max, r);
    if (found)
        *found = TRUE;
    return TRUE;
}

BOOL CBidAskChart::ToolPointToPoint(int area, ToolPoint* in, POINT* out)
{
    CBidAskPaneWnd* pane = GetHostPane();
    RECT r{};
    double max = 0, min = 0;
    if (!in || !out || !pane || !GetStockKey() || !GetAreaRange(area, &r, &max, &min))
        return FALSE;
    if (m_chartRect.right - m_chartRect.left <= 9 || m_chartRect.bottom - m_chartRect.top < MinPlotHeight())
        return FALSE;
    if (in->barIndex < 0 || in->barIndex >= pane->GetRowCount())
        return FALSE;
    out->x = RowToX(in->barIndex, r);
    out->y = ValueToY(in->value, min, max, r);
    return TRUE;
}

// Restores a point from a stored date and row. An anchor of another day is refused, since the rows
// held here belong to the current trade date.
BOOL CBidAskChart::AnchorToToolPoint(int area, int, int date, int time, double value, ToolPoint* out, BOOL* found)
{
    if (found)
        *found = FALSE;
    CBidAskPaneWnd* pane = GetHostPane();
    if (!out || !pane || !GetStockKey() || !GetSettings() || time < 0)
        return FALSE;
    const int today = TodayDate();
    if (today == 0 || date != today)
        return FALSE;
    // The anchor's key is its row.
    if (!RowToToolPoint(time, value, out))
        return FALSE;
    RECT r{};
    double max = 0, min = 0;
    GetAreaRange(area, &r, &max, &min);
    // The raised value still maps to the top pixel, because ValueToY holds everything above the
    // range there.
    if (ValueToY(value, min, max, r) <= r.top)
        out->value = value + 1;
    if (found)
        *found = TRUE;
    return TRUE;
}

// Without a ToolStepArea a step over the edge between the areas is not reported: the value stays
// as it was, and the call still succeeds.
BOOL CBidAskChart::MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep)
{
    return MoveToolPointAcross(area, in, out, barStep, pixelStep, nullptr);
}

// Moves a point by one row, by pixels, or both. Only the sign of barStep counts, so 5 moves one
// row just as 1 does. When the pixel step would leave the area, the value is kept and the other
// area is named in the last argument: its second member is set for a step down into the main plot,
// its third for a step up into the band.
BOOL CBidAskChart::MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                                       ToolStepArea* where)
{
    if (where)
        *where = ToolStepArea{area, FALSE, FALSE};
    CBidAskPaneWnd* pane = GetHostPane();
    RECT r{};
    double max = 0, min = 0;
    if (!in || !out || !pane || !GetAreaRange(area, &r, &max, &min) || pane->GetRowCount() == 0)
        return FALSE;
    const int last = pane->GetRowCount() - 1;
    int row = std::clamp(in->barIndex, 0, last);
    if (barStep != 0) {
        // Rows without a time are stepped over.
        const int dir = barStep > 0 ? 1 : -1;
        row += dir;
        // The bounds are tested before the cell is read, as row may already be one past either
        // end; the clamp after the loop brings it back.
        while (row > 0 && row <= last && pane->GetCell(row, 0) == 0)
            row += dir;
        row = std::clamp(row, 0, last);
    }
    double value = in->value;
    if (pixelStep != 0) {
        // Three pixels a step, up for a negative step as on the screen.
        const int y = ValueToY(value, min, max, r);
        const int moved = y + 3 * pixelStep;
        // The band lies above the main plot, so leaving it downwards means reaching its bottom
        // edge. The opposite way, below, is open only while the band is on; otherwise the value is
        // held at the top of the range.
        if (area == 1 && moved >= m_bandRect.bottom) {
            // Out of the opening band into the main plot below it.
            if (where)
                *where = ToolStepArea{0, TRUE, FALSE};
        } else if (area == 0 && m_band && moved < m_mainRect.top) {
            if (where)
                *where = ToolStepArea{1, FALSE, TRUE};
        } else {
            value = YToValue(moved, r, min, max);
            // YToValue holds its result within the range, so a step at the edge may bring no
            // change in the wanted direction.
            const bool stuck = pixelStep < 0 ? value <= in->value : value >= in->value;
            if (stuck) {
                // At the range's edge: on by one step's worth of value.
                const int sign = pixelStep > 0 ? 1 : -1;
                // Lets the value go past the range by one pixel's worth. With pixel rows 0 to 100,
                // range 0 to 50 and divisor 100, a step up from 5000 adds 4950 - 4900 and gives
                // 5050.
                value = in->value + (YToValue(y, r, min, max) - YToValue(y - sign, r, min, max));
            }
        }
    }
    if (!RowToToolPoint(row, value, out))
        return FALSE;
    // These replace the series values set by RowToToolPoint, so IsPointOnSeries accepts the moved
    // point only where all three series cut to this same number.
    out->open = out->high = out->low = out->close = static_cast<int>(value);
    SetFollowLatest(row >= last);
    return TRUE;
}

void CBidAskChart::OnToolObjectSelect(int, int, int, int time, double) { UpdateLatestFlag(time); }

// The row is compared with the newest tick of the key, whereas MoveToolPointAcross compares with
// the pane's last row. OnToolObjectSelect hands its time argument in here as a row.
void CBidAskChart::UpdateLatestFlag(int row)
{
    CStockKey* key = GetStockKey();
    if (!key)
        return;
    SetFollowLatest(row >= key->GetTickCurrentIndex(kDataTickKind) - 1);
}

// The series are cut to whole numbers just as RowToToolPoint did. Once a recalculation changes one
// of them by a whole unit at this row, the stored point no longer matches.
BOOL CBidAskChart::IsPointOnSeries(const ToolPoint& pt) const
{
    if (!GetSettings() || !GetStockKey() || pt.barIndex < 0)
        return FALSE;
    const auto at = static_cast<size_t>(pt.barIndex);
    for (const auto& s : m_series)
        if (at >= s.size())
            return FALSE;
    return pt.open == static_cast<int>(m_series[0][at]) && pt.high == static_cast<int>(m_series[1][at]) &&
           pt.low == static_cast<int>(m_series[2][at]);
}

// The host's answer whether a point stands on the data: here, on the three
// series at its row.
BOOL CBidAskChart::IsToolPointVisible(ToolPoint* pt, int, int)
{
    return pt && IsPointOnSeries(*pt);
}

void CBidAskChart::FormatToolPoint(int, ToolPoint* pt, CString* out)
{
    if (pt && out)
        *out = GetPointStatusText(*pt);
}

CString CBidAskChart::GetCursorValueText(int area, double value) const
{
    RECT r{};
    double max = 0, min = 0;
    GetAreaRange(area, &r, &max, &min);
    const double f = ValueDivisor();
    // The maximum itself is pulled just inside the range: with range 0 to 50 and divisor 100, 5000
    // becomes 4999, which one decimal still shows as 50.0.
    if (value >= f * max)
        value = f * max - 1;
    if (value < f * min)
        value = f * min;
    char buf[64];
    const bool whole = IsKsei() && CurrentType() != 1 && CurrentType() != 4;
    std::snprintf(buf, sizeof buf, whole ? "%.0f" : "%.1f", value / f);
    return CString(buf);
}

// Testing one series for the length is enough, since ComputeSeries gives all three the same size.
// The row is only lowered after that, or lifted to 0, so it stays a valid index.
CString CBidAskChart::GetPointStatusText(const ToolPoint& pt) const
{
    CBidAskPaneWnd* pane = GetHostPane();
    CStockKey* key = GetStockKey();
    if (!pane || pt.barIndex < 0 || pt.timeKey < 0 || pt.barIndex >= static_cast<int>(m_series[1].size()))
        return CString();
    // Beyond the newest tick or the newest row the newest one speaks.
    int row = pt.barIndex;
    if (key)
        row = std::min(row, key->GetTickCurrentIndex(kDataTickKind) - 1);
    row = std::clamp(row, 0, std::max(pane->GetRowCount() - 1, 0));
    const bool ksei = IsKsei() && CurrentType() != 1 && CurrentType() != 4;
    const double d = ksei ? 1.0 : (CurrentType() == 1 || CurrentType() == 4 ? 1.0 : 100.0);
    CString text;
    const auto at = static_cast<size_t>(row);
    // The loaded text must take two strings and three doubles in this order. The temporary strings
    // live until the statement ends, long enough for the pointers passed here.
    text.Format(CStrUtil::LoadResourceString(ksei ? 43759 : 43758).GetString(), key ? key->GetName().GetString() : "",
                TimeText(pane->GetCell(row, 0)).GetString(), m_series[0][at] / d, m_series[1][at] / d,
                m_series[2][at] / d);
    return text;
}

// Writes at most max entries and returns how many were written. The order is time, name, title,
// series lines and cursor value, so a short array loses the cursor value first.
int CBidAskChart::InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max)
{
    CBidAskPaneWnd* pane = GetHostPane();
    CBidAskModeData* settings = GetSettings();
    if (!pane || !settings || !items || max <= 0 || pane->GetRowCount() == 0)
        return 0;
    const int row = std::clamp(pt.barIndex, 0, pane->GetRowCount() - 1);
    const int type = settings->GetType();
    const bool ksei = IsKsei();
    const double factor = type == 1 || type == 4 ? 1.0 : 0.01;
    int count = 0;
    auto add = [&](UINT label, const CString& value, int entry) {
        if (count >= max)
            return;
        items[count].Label = CStrUtil::LoadResourceString(label);
        items[count].Value = value;
        items[count].Color = Color(entry);
        ++count;
    };
    add(40202, TimeText(pane->GetCell(row, 0)), 21);
    CStockKey* key = GetStockKey();
    add(39016, key ? key->GetName() : CString(), 21);
    auto series = [&](int s) {
        const auto& v = m_series[static_cast<size_t>(s)];
        // The row was limited by the pane's current count, but the series may be shorter if rows
        // came in since the last recalculation.
        return row < static_cast<int>(v.size()) ? ValueText(v[static_cast<size_t>(row)] * factor, ksei) : CString("--");
    };
    const bool partial = settings->HasPartialDataSets() != FALSE;
    // Ties a label's string number to an index into m_series and a colour entry. Types 7 and 8
    // list the first two series and types 9 and 10 the third, matching what m_shown marks in
    // ComputeSeries.
    struct Line {
        UINT label;
        int series;
        int color;
    };
    std::vector<Line> lines;
    UINT title = 0;
    switch (type) {
    case 1:
    case 4:
        title = 40224;
        lines = {{40209, 0, 28}, {40210, 1, 29}, {40211, 2, 78}};
        break;
    case 2:
    case 5:
        title = ksei ? 40225 : partial ? 40250 : 40222;
        lines = {{40203, 0, 76}, {40204, 1, 77}, {40205, 2, 78}};
        break;
    case 3:
    case 6:
        title = ksei ? 40226 : partial ? 40251 : 40223;
        lines = {{40206, 0, 76}, {40207, 1, 77}, {40208, 2, 78}};
        break;
    case 7: title = ksei ? 40225 : 40222; lines = {{40244, 0, 76}, {40245, 1, 77}}; break;
    case 8: title = ksei ? 40225 : 40222; lines = {{40246, 0, 76}, {40247, 1, 77}}; break;
    case 9: title = ksei ? 40225 : 40222; lines = {{40248, 2, 78}}; break;
    case 10: title = ksei ? 40225 : 40222; lines = {{40249, 2, 78}}; break;
    default: break;
    }
    // An unknown type has neither title nor lines and shows just the time, the name and the cursor
    // value.
    if (title) {
        add(title, CString(), 21);
        for (const Line& l : lines)
            add(l.label, series(l.series), l.color);
    }
    add(39018, GetCursorValueText(area, pt.value), 21);
    return count;
}

// Shows the value beside the plot and the time below it, or hides both captions when flag is off
// or something needed is absent.
void CBidAskChart::ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF, BOOL flag)
{
    CBidAskPaneWnd* pane = GetHostPane();
    CFont* font = SmallDigitFont();
    if ((area != 0 && area != 1) || !pane || !font || !m_valueWnd || !m_timeWnd) {
        // Either window may be the one that is null here, so each is tested; past this point both
        // are known to exist.
        for (CToolYValueWnd* w : {m_valueWnd, m_timeWnd})
            if (w && w->GetSafeHwnd())
                w->ShowWindow(SW_HIDE);
        return;
    }
    if (!flag) {
        for (CToolYValueWnd* w : {m_valueWnd, m_timeWnd})
            if (w->GetSafeHwnd()) {
                w->SetWindowText("");
                w->ShowWindow(SW_HIDE);
            }
        UpdateWindow();
        return;
    }
    RECT r{};
    double max = 0, min = 0;
    GetAreaRange(area, &r, &max, &min);
    const int row = std::clamp(pt.barIndex, 0, std::max(pane->GetRowCount() - 1, 0));
    const CString valueText = GetCursorValueText(area, value);
    const CString timeText = TimeText(pane->GetCell(row, 0));
    const int vy = ValueToY(value, min, max, r);
    const int tx = RowToX(row, m_chartRect);
    m_valueWnd->SetColorSet(GetToolColorSet());
    m_timeWnd->SetColorSet(GetToolColorSet());
    // CalcTextRect is given no text, so the captions are set before they are measured.
    m_valueWnd->SetWindowText(valueText);
    m_timeWnd->SetWindowText(timeText);
    RECT vr{}, tr{};
    m_valueWnd->CalcTextRect(font, &vr);
    m_timeWnd->CalcTextRect(font, &tr);
    const int vw = vr.right - vr.left + 4, vh = vr.bottom - vr.top;
    const int tw = tr.right - tr.left + 4, th = tr.bottom - tr.top;
    m_valueWnd->ShowWithFont(font);
    m_timeWnd->ShowWithFont(font);
    // The caption ends two pixels left of the area, centred on the value's pixel: with the area at
    // 60 and a width of 40 it covers 18 to 58.
    m_valueWnd->SetWindowPos(nullptr, r.left - 2 - vw, vy - vh / 2, vw, vh,
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int left = tx - tw / 2;
    // Near the right edge the caption is shifted back inside: with the edge at 400, width 50 and
    // tx 390, left goes from 365 to 350.
    if (left + tw > m_chartRect.right)
        left = m_chartRect.right - tw;
    m_timeWnd->SetWindowPos(nullptr, left, m_chartRect.bottom + 1, tw, th,
                            SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow();
}

void CBidAskChart::UpdateToolValue(BOOL show, double value, int date, int time)
{
    if (CToolMgr* tools = GetToolMgr())
        tools->UpdateValue(this, show, value, date, time);
}

void CBidAskChart::EndToolUpdate(BOOL flag)
{
    if (CToolMgr* tools = GetToolMgr())
        tools->EndUpdate(this, flag);
}

// The newest point lies on the third series at its last row. It fails without a key, rows or a
// trade date, so callers need no checks of their own.
BOOL CBidAskChart::GetLatestPoint(ToolPoint* out) const
{
    if (!out || !GetStockKey() || m_series[2].empty() || TodayDate() == 0)
        return FALSE;
    const int last = static_cast<int>(m_series[2].size()) - 1;
    if (!RowToToolPoint(last, m_series[2].back(), out))
        return FALSE;
    // Cut to a whole number, which makes the value equal to the point's close.
    out->value = static_cast<int>(m_series[2].back());
    return TRUE;
}

void CBidAskChart::FeedInspectorLatest(BOOL flag)
{
    ToolPoint latest{};
    if (!flag || !GetLatestPoint(&latest))
        return;
    // The row goes out as the time, together with the trade date, the pair that AnchorToToolPoint
    // takes back.
    UpdateToolValue(TRUE, latest.value, latest.tradeDate, latest.timeKey);
    EndToolUpdate(TRUE);
    SetFollowLatest(TRUE);
}

// Restarts a tool that is on so that it stands on the newest point. Its state is read before
// CancelTool, which comes first; if there is no newest point, the tool is not attached again.
void CBidAskChart::RefreshInspector()
{
    CToolMgr* tools = GetToolMgr();
    const BOOL on = tools && tools->IsToolOn(this);
    if (on)
        CancelTool();
    ToolPoint latest{};
    if (on && GetLatestPoint(&latest)) {
        AttachTool();
        UpdateToolValue(TRUE, latest.value, latest.tradeDate, latest.timeKey);
        EndToolUpdate(TRUE);
        SetFollowLatest(TRUE);
    }
}

void CBidAskChart::EndInspector() { EndToolUpdate(FALSE); }
