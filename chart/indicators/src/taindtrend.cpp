/*
 * Three price overlays compute points from bars and paint them: stop marks drawn as small plus
 * signs, five pivot lines, and an equilibrium chart with a coloured cloud. Calculate fills
 * m_values for the whole series; CTAIndSAR also has CalculateEx, which redoes only the tail and
 * falls back to the full pass. Draw and DrawTitle read those points, so a calculation has to come
 * first. The owner's price series limits how far drawing goes and, for the equilibrium chart, sets
 * how many slots follow the newest bar.
 */
#include "chart/taindtrend.h"

#include "chart/tadataseries.h"
#include "chart/taobj.h"
#include "chart/tatrendformulas.h"
#include "ridaravir/drawfunc.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// An indicator made without parameters takes the defaults.
TAIndicatorParam WithDefaults(TAIndicatorParam p, std::initializer_list<int> d) {
    // Defaults replace an empty list only. A list that is present but short stays as given, which
    // is why CTAIndIKH checks GetParamCount before it reads three periods.
    if (p.params.empty()) p.params.assign(d);
    return p;
}

} // namespace

// ---- parabolic stop and reverse -------------------------------------------------------------

CTAIndSAR::CTAIndSAR(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndicator(WithDefaults(param, {2, 2, 2}), owner) {}

BOOL CTAIndSAR::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty()) return FALSE;
    return CalcSAR(*bars, m_values, m_param.params, 0, std::min(m_nBarCount, static_cast<int>(bars->size()))) ? TRUE
                                                                                                            : FALSE;
}

BOOL CTAIndSAR::CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                            int recordKind) {
    // The pass restarts one bar before the tail: with 100 bars and newBars 1 it begins at index
    // 98. If newBars covers the whole series, or CalcSAR refuses, the full pass below runs
    // instead.
    if (bars && newBars < m_nBarCount &&
        CalcSAR(*bars, m_values, m_param.params, std::max(m_nBarCount - newBars - 1, 0),
                std::min(m_nBarCount, static_cast<int>(bars->size()))))
        return TRUE;
    return Calculate(key, bars, barCount, to, recordKind);
}

CString CTAIndSAR::GetLineName(int line) const {
    if (line != 0) return CString();
    // The multipliers are single-precision, as the settings store them.
    const float hundredth = 0.01f, tenth = 0.1f;
    char buf[96];
    // Parameters are whole numbers, hundredths for the first two and tenths for the third, so the
    // defaults 2, 2, 2 read as 0.020, 0.020 and 0.200.
    std::snprintf(buf, sizeof buf, "%s(%.3f, %.3f, %.3f)", TAResText(41180).GetString(),
                  static_cast<double>(GetParam(0) * hundredth), static_cast<double>(GetParam(1) * hundredth),
                  static_cast<double>(GetParam(2) * tenth));
    return CString(buf);
}

void CTAIndSAR::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int, int) {
    if (!dc) return;
    if (m_pOwner)
        if (auto price = m_pOwner->GetPriceSeries()) last = std::min(last, price->GetVisibleEnd() - 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetLineColor(0));
    CPen* old = dc->SelectObject(&pen);
    for (int i = std::max(first, 0); i <= last && i < m_nBarCount && i < GetPointCount(); ++i) {
        const double v = GetValue(i, 0);
        if (!IsValidValue(v, 0)) continue;
        const int x = frame.BarX(i), y = frame.ValueY(v);
        // LineTo leaves out its end pixel, so each stroke covers three pixels, x - 1 to x + 1 and
        // y - 1 to y + 1, and the two form a plus centred on the point.
        dc->MoveTo(x - 1, y);
        dc->LineTo(x + 2, y);
        dc->MoveTo(x, y - 1);
        dc->LineTo(x, y + 2);
    }
    dc->SelectObject(old);
}

// ---- pivot levels ----------------------------------------------------------------------------

BOOL CTAIndCDP::Calculate(CStockKey* key, const std::vector<TAKData>* bars, int, int, int) {
    // The symbol is noted before the bars are checked, so this happens even when there is nothing
    // to compute.
    NoteSymbol(key);
    if (!bars || bars->empty()) return FALSE;
    return CalcCDP(*bars, m_values, 0, std::min(m_nBarCount, static_cast<int>(bars->size()))) ? TRUE : FALSE;
}

void CTAIndCDP::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int, int penWidth) {
    if (!dc) return;
    DrawOverlayLines(dc, frame, first, last, 0, 4, penWidth, m_nBarCount);
}

CString CTAIndCDP::GetLineName(int line) const {
    return line >= 0 && line < 5 ? TAResText(41181 + static_cast<unsigned>(line)) : CString();
}

// ---- equilibrium chart -----------------------------------------------------------------------

CTAIndIKH::CTAIndIKH(const TAIndicatorParam& param, CTAObj* owner)
    : CTAIndicator(WithDefaults(param, {9, 26, 52}), owner) {}

// The result adds the second period to the longest of the three: with 9, 26 and 52 it is 26 + 52 =
// 78. Fewer than three parameters give 1.
int CTAIndIKH::GetPeriod() const {
    if (GetParamCount() < 3) return 1;
    return GetParam(1) + std::max({GetParam(0), GetParam(1), GetParam(2)});
}

BOOL CTAIndIKH::Calculate(CStockKey*, const std::vector<TAKData>* bars, int, int, int) {
    if (!bars || bars->empty() || GetParamCount() < 3) return FALSE;
    const int n = std::min(m_nBarCount, static_cast<int>(bars->size()));
    // The slots after the newest bar, dated by the price series, carry the
    // leading spans forward.
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    // The span never falls below n, so every real bar keeps its slot even if the series reports a
    // smaller end. With n = 100 and a span end of 126, slots 100 to 125 are the forward ones.
    const int span = price ? std::max(price->GetSpanEnd(), n) : n;
    m_span.assign(bars->begin(), bars->begin() + n);
    m_span.resize(static_cast<size_t>(span));
    // A slot the series has not dated takes the newest bar's date: the
    // computation needs a dated slot, the drawing reads the series' own.
    const int newest = n > 0 ? m_span[static_cast<size_t>(n - 1)].date : 0;
    for (int i = n; i < span; ++i) {
        const int d = price ? price->GetRecordDate(i) : 0;
        m_span[static_cast<size_t>(i)].date = TAIsValidDate(d) ? d : newest;
    }
    if (static_cast<int>(m_values.size()) < span) m_values.Resize(static_cast<size_t>(span));
    return CalcIchimoku(m_span, m_values, m_param.params, span, 0, span, n) ? TRUE : FALSE;
}

COLORREF CTAIndIKH::GetLineColor(int line) const { return line >= 0 && line <= 6 ? GetColor(257 + line) : 0; }

CString CTAIndIKH::GetLineName(int line) const {
    static const unsigned kNames[5] = {41186, 41187, 41188, 41189, 41190};
    if (GetParamCount() < 3 || line < 0 || line > 4) return CString();
    const int period = line == 0 ? GetParam(0) : line == 4 ? GetParam(2) : GetParam(1);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%d", TAResText(kNames[line]).GetString(), period);
    return CString(buf);
}

void CTAIndIKH::Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int, int penWidth) {
    auto price = m_pOwner ? m_pOwner->GetPriceSeries() : nullptr;
    if (!dc || !price || price->GetRecordCount() == 0) return;
    const int visibleEnd = price->GetVisibleEnd();
    const int end = std::min(last, GetPointCount() - 1);
    // A bar, and a slot of the series' span, needs its date; slots beyond
    // both carry the spans alone.
    const int spanEnd = price->GetSpanEnd();
    auto dated = [&](int j) {
        return (j >= m_nBarCount && j >= spanEnd) || TAIsValidDate(price->GetRecordDate(j));
    };
    // The cloud first, so that the lines stay on top of it.
    const RECT& rc = frame.plot;
    CPen up, down;
    up.CreatePen(PS_SOLID, std::max(penWidth, 1), GetLineColor(5));
    down.CreatePen(PS_SOLID, std::max(penWidth, 1), GetLineColor(6));
    CPen* old = dc->SelectObject(&up);
    const int oldMode = dc->SetBkMode(OPAQUE);
    for (int j = std::max(first, 0); j <= end; ++j) {
        if (!dated(j)) continue;
        const double a = GetValue(j, 3), b = GetValue(j, 4);
        if (!IsValidValue(a, 3) || !IsValidValue(b, 4)) continue;
        const int x = frame.BarX(j);
        // Both ends are clamped to the plot so that a span outside the scale does not paint over
        // neighbouring areas. If both fall beyond the same edge, the ends meet and the stroke has
        // no length.
        const int y3 = std::clamp(frame.ValueY(a), static_cast<int>(rc.top), static_cast<int>(rc.bottom));
        const int y4 = std::clamp(frame.ValueY(b), static_cast<int>(rc.top), static_cast<int>(rc.bottom));
        // Span B above span A (y3 below y4 on the screen) takes the second colour.
        dc->SelectObject(y3 > y4 ? &down : &up);
        dc->MoveTo(x, y3);
        dc->LineTo(x, y4);
    }
    dc->SetBkMode(oldMode);
    dc->SelectObject(old);
    for (int line = 0; line < 5; ++line) {
        m_drawBars.clear();
        m_drawValues.clear();
        for (int j = std::max(first, 0); j <= end; ++j) {
            if (!dated(j)) continue;
            if (line <= 1 && j >= visibleEnd) continue;
            const double v = GetValue(j, line);
            if (!IsValidValue(v, line)) continue;
            m_drawBars.push_back(j);
            m_drawValues.push_back(v);
        }
        DrawPolyline(dc, frame, m_drawBars, m_drawValues, GetLineColor(line), penWidth);
    }
}

int CTAIndIKH::DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline) {
    if (!dc) return left;
    // Cleared first, so that a line skipped below for its name or width leaves an empty rectangle
    // and text instead of those from the previous call.
    std::fill(m_titleRects.begin(), m_titleRects.end(), RECT{});
    std::fill(m_titleTexts.begin(), m_titleTexts.end(), CString());
    const CString none = TAResText(41169);
    const CSize nine = dc->GetTextExtent(CString("9"));
    const int u = std::max(static_cast<int>(nine.cx), 4);
    const UINT format = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF halo = GetColor(41);
    auto haloed = [&](const CString& s, RECT r, COLORREF c) {
        CDrawFunc::DrawAdumbrate(dc, s, r, halo, format);
        dc->SetTextColor(c);
        dc->DrawText(s, &r, format);
    };
    int x = left;
    for (int line = 0; line < GetTitleLineCount(); ++line) {
        const CString& name = TitleNameOf(line);
        if (name.IsEmpty()) continue;
        const double v = GetValue(barIndex, line);
        const CString value = FormatValue(v, line, decimals);
        const CString text = name + " " + value;
        const bool hasValue = value != none;
        const double pv = barIndex >= 1 ? GetValue(barIndex - 1, line) : kTAMissing;
        const bool mark = hasValue && barIndex >= 1 && IsValidValue(v, line) && pv != kTAMissing;
        const CString unit = hasValue ? GetUnitText(line) : CString();
        const CSize ts = dc->GetTextExtent(text);
        const CSize us = unit.IsEmpty() ? CSize(0, 0) : dc->GetTextExtent(unit);
        // Worked example: text 60 wide, u = 8, a mark and no unit give 60 + 2 + 8 = 70, and the
        // next line starts a further 8 to the right, at x + 78.
        const int width = static_cast<int>(ts.cx) + u / 4 + (mark ? u : 0) + static_cast<int>(us.cx);
        // A line that does not fit is left out; the next ones may.
        if (x + width > right) continue;
        RECT r{x, top, x + static_cast<int>(ts.cx), top + static_cast<int>(ts.cy)};
        const COLORREF c = GetLineColor(line);
        haloed(text, r, c);
        int at = r.right + u / 4;
        if (mark) {
            // The formatted texts are compared, not the raw values, so the arrow agrees with what
            // is on screen: a move too small to alter the text shows the equals sign.
            const double a = std::atof(FormatValue(pv, line, decimals).GetString());
            const double b = std::atof(value.GetString());
            if (a != b) CDrawFunc::DrawArrow(dc, b > a ? 1 : 0, GetColor(b > a ? 28 : 29), at, top, u, nine.cy, ts.cy);
            else {
                RECT er{at, top, at + u, r.bottom};
                haloed(CString("="), er, GetColor(21));
            }
            at += u;
        }
        if (!unit.IsEmpty()) {
            RECT ur{at, top, at + static_cast<int>(us.cx), r.bottom};
            haloed(unit, ur, c);
            at = ur.right;
        }
        r.right = at;
        // One bounds test covers both lists, so m_titleTexts has to be at least as long as
        // m_titleRects.
        if (static_cast<size_t>(line) < m_titleRects.size()) {
            m_titleRects[static_cast<size_t>(line)] = r;
            m_titleTexts[static_cast<size_t>(line)] = text + unit;
        }
        x = at + u;
    }
    dc->SetBkMode(oldMode);
    return x;
}
