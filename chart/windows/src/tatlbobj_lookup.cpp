// CTATLBObj: the smaller lookups of the three-line-break engine -- the width
// of a line body, a bar's prices as a body rectangle, the strip of the chart
// that a live update may change, and the line that belongs to a date and
// time.
#include "chart/tatlbobj.h"

#include "chart/taindicator.h"
#include "win32/gdi.h"

#include <algorithm>

namespace {

// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian).
int DaysOf(int yyyymmdd) {
    int y = yyyymmdd / 10000;
    const int m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    y -= m <= 2 ? 1 : 0;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The Sunday that starts the week of a day count (1970-01-01 was a Thursday).
int WeekStart(int days) { return days - ((days % 7 + 7 + 4) % 7); }

} // namespace

RECT CTATLBObj::GetPlotRect(const RECT& area, int leftGap) { return PlotRect(area, leftGap); }

int CTATLBObj::GetLineBodyWidth(int width, int count) {
    // Odd widths 41 down to 3: the widest whose body and a 2-pixel gap fit
    // `count` times.
    for (int w = 41; w >= 3; w -= 2)
        if ((w + 2) * count < width) return w;
    return 3;
}

void CTATLBObj::MapBarToRect(const QVHistData* bar, const RECT& plot, double top, double bottom, RECT* body,
                             int* yHigh, int* yLow, BOOL log) {
    if (!bar || !body) return;
    if (bar->high <= 0 || bar->low <= 0 || bar->open <= 0 || bar->close <= 0) {
        *body = RECT{};
        if (yHigh) *yHigh = 0;
        if (yLow) *yLow = 0;
        return;
    }
    const int yOpen = ValueToY(bar->open, &plot, top, bottom, log);
    const int yClose = ValueToY(bar->close, &plot, top, bottom, log);
    body->top = std::min(yOpen, yClose);
    body->bottom = std::max(yOpen, yClose);
    if (body->left > body->right) std::swap(body->left, body->right);
    if (yHigh) *yHigh = ValueToY(bar->high, &plot, top, bottom, log);
    if (yLow) *yLow = ValueToY(bar->low, &plot, top, bottom, log);
}

BOOL CTATLBObj::GetUpdateRect(const RECT& chart, int first, int last, int leftGap, RECT* out) const {
    if (!out || !m_hasHist) return FALSE;
    const RECT plot = GetPlotRect(chart, leftGap);
    const int width = m_settings && m_settings->GetBarWidth() == 1
                          ? 1
                          : GetLineBodyWidth(plot.right - plot.left, last - first + 1);
    *out = chart;
    if (m_fetch <= 0) return TRUE;
    const int k = m_fetch > 1 ? m_fetch - 2 : 0;
    out->left = IndexToX(&plot, k, 0, m_slots) - width / 2;
    return TRUE;
}

int CTATLBObj::FindLineByTime(int freq, int date, int time, const TLBLine* lines, int count, int mode) {
    if (date < 1 || !lines) return -1;
    const int day = DaysOf(date);
    int found = -1;
    for (int i = 0; i < count; ++i) {
        const TLBLine& l = lines[i];
        const int d = mode == 4 && l.endDate > 0 ? l.endDate : l.endTradeDate;
        if (d <= 0) continue;
        switch (freq) {
        case 8:
        case 11:
            if (DaysOf(d) == day) return i;
            break;
        case 9:
        case 12:
            if (WeekStart(DaysOf(d)) == WeekStart(day)) found = i;
            break;
        case 10:
        case 13:
        case 14:
        case 15:
        case 16:
            if (d / 100 == date / 100) found = i;
            break;
        default:
            if (d == date && l.endTime / 100 == time / 100) return i;
            break;
        }
    }
    return found;
}

// ---- titles of the main chart's overlays ----------------------------------------------------------

void CTATLBObj::DrawMainTitles(CDC* dc, CStockKey* key, KChartViewSettings* settings, RECT* area, int decimals,
                               int symbolType, RECT* inOut) {
    (void)symbolType;   // the overlays format their values by their own symbol attributes
    if (!dc || !key || !settings || !area || !inOut || !m_hasHist || m_hist.empty()) return;
    const int n = static_cast<int>(m_hist.size());
    // The settings' smaller digit font, as the window makes it.
    CFont font;
    font.CreateFont(-(settings->textHeight > 0 ? settings->textHeight : 12), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                    DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
    CFont* old = dc->SelectObject(&font);
    const CSize nine = dc->GetTextExtent("9", 1);
    const int cw = static_cast<int>(nine.cx), ch = static_cast<int>(nine.cy);
    RECT first = *area;
    InflateRect(&first, -2, -2);
    first.bottom = first.top + ch;
    RECT r = first;
    RECT titles{};
    bool fits = false;
    int rows = 0;
    for (size_t i = 0; i < m_mainIndicators.size(); ++i) {
        const std::shared_ptr<CTAIndicator> held = m_mainIndicators[i];
        if (!held) continue;
        const int id = held->GetId();
        if (id >= 3001 && id <= 3006) {
            // Moving averages side by side; one that would start right of
            // the area is left out (the next one is still tried).
            if (i > 0) {
                r.left = titles.right + 2 * cw;
                if (r.left > area->right) continue;
            }
        } else if (id >= 3009 && id <= 3014) {
            // One row each.
            if (i > 0) {
                ++rows;
                r = first;
                OffsetRect(&r, 0, (ch + 2) * rows);
            }
        }
        if (r.bottom < area->bottom) fits = true;
        std::vector<TATitleItem> items;
        if (fits) {
            held->DrawTitle(dc, r.left, r.top, r.right, n - 1, decimals);
            held->GetDrawnTitleItems(&items);
        } else {
            held->MeasureTitle(dc, r.left, r.top, r.right, n - 1, decimals, &items);
        }
        for (const TATitleItem& item : items) {
            if (IsRectEmpty(&titles)) titles = item.rect;
            else UnionRect(&titles, &titles, &item.rect);
        }
    }
    dc->SelectObject(old);
    if (IsRectEmpty(&titles)) titles = r;
    if (IsRectEmpty(inOut)) *inOut = titles;
    else UnionRect(inOut, inOut, &titles);
    m_areaTitle[0] = *inOut;
}
