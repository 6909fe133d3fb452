// The tick chart's indicator area: the chosen intraday indicator computed
// from the chart's own trades, under the price and volume areas.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/chart/tickindicatordlg.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace tickchart;

namespace {

constexpr int kIndFieldTime = 47;
constexpr int kIndFieldPrice = 48;
constexpr int kIndFieldVolume = 51;
constexpr int kIndFieldSide = 53;
constexpr UINT kStrIndNoData = 43399;   // the indicator's data are not given to this chart
constexpr UINT kStrIndNone = 43400;     // no indicator chosen
constexpr BYTE kIndZeroPattern = 170;

// y of a value on the area's scale from low (bottom row) to high (top row).
int IndValueToY(const CRect& plot, double v, double high, double low) {
    const int b = plot.bottom - 1;
    if (high <= low) return (plot.top + b) / 2;
    const double y = b - (b - plot.top) * (v - low) / (high - low);
    return std::clamp(static_cast<int>(std::lround(y)), static_cast<int>(plot.top), b);
}

} // namespace

bool CTickChartWnd::ComputeIndicator(CStockKey* key, const CRect& area, IndResult& out, std::vector<int>& xs) {
    out = IndResult{};
    xs.clear();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || !IsTradeIndicator(data->GetInd())) return false;
    const TickRows rows(*this, key, m_nTradeTickKind);
    const int n = rows.Count();
    const int cTime = rows.Field(kIndFieldTime), cPrice = rows.Field(kIndFieldPrice),
              cVolume = rows.Field(kIndFieldVolume), cSide = rows.Field(kIndFieldSide);
    std::vector<IndTrade> trades(static_cast<size_t>(std::max(n, 0)));
    xs.assign(trades.size(), INT_MIN);
    for (int i = 0; i < n; ++i) {
        IndTrade& t = trades[static_cast<size_t>(i)];
        t.time = rows.At(i, cTime);
        t.price = rows.At(i, cPrice);
        t.volume = rows.At(i, cVolume);
        t.side = rows.At(i, cSide);
        // Excluded trades count nowhere, as in the curves.
        if (IsSkippedTick(i) || t.volume == QV_MISSING) {
            t.time = 0;
            continue;
        }
        if (t.time < 1 || t.time > 86400) continue;
        if (m_bTickMode) {
            if (m_nTickFirst >= 0 && i >= m_nTickFirst) xs[static_cast<size_t>(i)] = TickIndexToX(area, i);
        } else {
            xs[static_cast<size_t>(i)] = TimeToX(area, t.time, FALSE);
        }
    }
    if (!ComputeTradeIndicator(data->GetInd(), trades, out)) return false;
    // The scale covers the points shown (tick by tick, the trades in view);
    // bars and differences keep their zero.
    bool any = false;
    double high = 0, low = 0;
    for (const IndLine& l : out.lines)
        for (size_t i = 0; i < l.values.size() && i < xs.size(); ++i) {
            const double v = l.values[i];
            if (xs[i] == INT_MIN || std::isnan(v)) continue;
            high = any ? std::max(high, v) : v;
            low = any ? std::min(low, v) : v;
            any = true;
        }
    if (any && (out.bars || out.zeroLine)) {
        high = std::max(high, 0.0);
        low = std::min(low, 0.0);
    }
    if (any) {
        out.high = high;
        out.low = low;
    } else {
        out.high = out.low = 0;
    }
    return true;
}

void CTickChartWnd::DrawIndicator(CDC* pDC, CStockKey* key, const Areas& a) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = GetChartFont(1);
    const CRect& area = a[kInd];
    if (!key || !data || !font || area.IsRectEmpty()) return;
    // The paint filled the area and drew its border and the time grid.
    const int id = data->GetInd();
    const int th = font->CalcTextSizeCached(pDC, "00:00").cy;
    CRect inner(area);
    inner.DeflateRect(1, 1);
    // The name line at the top; the values stand below it.
    CRect title(inner.left + 2, inner.top, inner.right, inner.top + th);
    const CRect plot(inner.left, title.bottom + 2, inner.right, inner.bottom);
    int x = title.left;
    const auto write = [&](const CString& text, int colour) {
        if (text.IsEmpty() || x >= title.right) return;
        DrawCellText(pDC, text, x, title.top, &title, font, SchemeColor(colour), SchemeColor(41), 0);
        x += font->CalcTextSizeCached(pDC, text).cx + font->CalcTextSizeCached(pDC, "0").cx;
    };
    if (id <= 0) {
        write(CStrUtil::LoadResourceString(kStrIndNone), 21);
        return;
    }
    write(CTickIndicatorDlg::GetIndicatorName(id), 21);
    IndResult r;
    std::vector<int> xs;
    if (!ComputeIndicator(key, area, r, xs)) {
        write(CStrUtil::LoadResourceString(kStrIndNoData), 27);
        return;
    }
    const CString symbol = key->GetID();
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const int volRef = GetField(key, 13), unit = GetField(key, 128);
    const auto textOf = [&](double v) {
        CString text;
        const int iv = static_cast<int>(std::lround(v));
        switch (r.kind) {
        case IndValueKind::kPrice: key->GetPriceString(iv, text, 0); break;
        case IndValueKind::kVolume:
            FormatQuoteValue(symbol, type, sub, &text, std::abs(iv), kIndFieldVolume, volRef, unit, nullptr, 0);
            if (iv < 0) text = "-" + text;
            break;
        case IndValueKind::kCount: text.Format("%d", iv); break;
        }
        return text;
    };
    // The last value of every line beside the name.
    for (const IndLine& l : r.lines) {
        double last = kIndNoValue;
        for (auto it = l.values.rbegin(); it != l.values.rend(); ++it)
            if (!std::isnan(*it)) {
                last = *it;
                break;
            }
        if (l.name) write(CStrUtil::LoadResourceString(l.name), l.color);
        if (!std::isnan(last)) write(textOf(last), l.color);
    }
    if (!r.HasValues() || plot.Height() < 4) return;
    // Value labels: the top and the bottom of the scale, and zero between
    // them when it has a line of room; the widest sets the label column.
    const int lh = GetDigitLineHeight(pDC);
    const CRect& column = a[kIndLabel];
    std::vector<std::pair<double, int>> labels = {{r.high, IndValueToY(plot, r.high, r.high, r.low)},
                                                  {r.low, IndValueToY(plot, r.low, r.high, r.low)}};
    if (r.high == r.low) labels.pop_back();
    if (r.low < 0 && r.high > 0) {
        const int y0 = IndValueToY(plot, 0, r.high, r.low);
        if (y0 - labels[0].second > lh + 1 && labels[1].second - y0 > lh + 1) labels.push_back({0.0, y0});
    }
    int widest = 0;
    for (const auto& [v, y] : labels) {
        const CString text = textOf(v);
        const CSize size = font->CalcTextSizeCached(pDC, text);
        widest = std::max(widest, static_cast<int>(size.cx));
        if (!column.IsRectEmpty())
            DrawCellText(pDC, text, column.right - size.cx, y - size.cy / 2, &column, font, SchemeColor(21),
                         SchemeColor(20), 0);
        // A dotted line at zero when the values fall below it.
        if (v == 0 && r.zeroLine)
            CDrawFunc::DrawArtLine(pDC, plot.left + 1, y, plot.right, y, kIndZeroPattern, SchemeColor(73),
                                   SchemeColor(41));
    }
    if (widest > m_nIndLabelW) {
        // A wider label than the column: laid out again.
        m_nIndLabelW = widest;
        m_bAreasValid = false;
        ResetDrawState();
        if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
    }
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&plot);
    for (const IndLine& l : r.lines) {
        CPen pen(PS_SOLID, 1, SchemeColor(l.color));
        CPen* old = pDC->SelectObject(&pen);
        bool started = false;
        const int base = IndValueToY(plot, 0, r.high, r.low);
        for (size_t i = 0; i < l.values.size() && i < xs.size(); ++i) {
            const double v = l.values[i];
            if (xs[i] == INT_MIN || std::isnan(v)) continue;
            const int y = IndValueToY(plot, v, r.high, r.low);
            if (r.bars) {
                pDC->MoveTo(xs[i], y);
                pDC->LineTo(xs[i], base + 1);
            } else if (!started) {
                pDC->MoveTo(xs[i], y);
                started = true;
            } else {
                pDC->LineTo(xs[i], y);
            }
        }
        pDC->SelectObject(old);
    }
    pDC->RestoreDC(saved);
}
