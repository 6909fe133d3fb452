// The performance comparison chart's layout and painting: legend, plot,
// percent labels, date labels, status marks and the empty chart.
#include "panes/effect/effectcomparewnd.h"

#include "common/base/appwnd.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "panes/effect/effectmodedata.h"
#include "panes/effect/effectpanewnd.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <cmath>

using namespace effect;

namespace {

// Passes null through, so callers need to test one pointer instead of two.
CFont* FontOf(CFontRef* ref) { return ref ? ref->GetFont() : nullptr; }

// Without a font the height is 0, so a caller that divides by it must check first. The font
// selected before is put back, as callers may be in the middle of drawing.
int TextHeight(CDC* dc, CFont* font, const char* sample = "9")
{
    if (!font)
        return 0;
    CFont* old = dc->SelectObject(font);
    const int h = dc->GetTextExtent(sample).cy;
    dc->SelectObject(old);
    return h;
}

int TextWidth(CDC* dc, CFont* font, const CString& text)
{
    if (!font || text.IsEmpty())
        return 0;
    CFont* old = dc->SelectObject(font);
    const int w = dc->GetTextExtent(text).cx;
    dc->SelectObject(old);
    return w;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void DottedLine(CDC* dc, int x1, int y1, int x2, int y2, CColorSet* scheme)
{
    CDrawFunc::DrawArtLine(dc, x1, y1, x2, y2, 170, scheme->GetColor(73), scheme->GetColor(20));
}

} // namespace

// ---- coordinates ----

int CEffectCompareWnd::IndexToX(int i, int first, int last) const
{
    // Returns the middle of the slot. With a plot from 100 to 400 and slots 0 to 2, each slot is
    // 100 wide and slot 1 lies at 100 + 100 * 1.5 = 250.
    if (first < 0 || last < 0 || last < first)
        return 0;
    const double w = static_cast<double>(m_plot.right - m_plot.left) / (last - first + 1);
    return static_cast<int>(m_plot.left + w * (i - first + 0.5));
}

int CEffectCompareWnd::XToIndex(int x, int first, int last) const
{
    if (first < 0 || last < 0 || last < first)
        return 0;
    const double w = static_cast<double>(m_plot.right - m_plot.left) / (last - first + 1);
    // A plot without width would make the slot width a zero divisor.
    if (w <= 0)
        return first;
    return static_cast<int>((x - m_plot.left) / w + first + 0.5);
}

// The top value maps to the plot's top edge and the bottom value to the bottom passed in. With
// values from 10 to -10 on a plot from 20 to 220, 5 lands at 20 + 200 * 5 / 20 = 70. Callers must
// drop kMissingValue beforehand, as nothing here tests for it.
int CEffectCompareWnd::ValueToY(double v, int bottom) const
{
    const double span = m_topValue - m_bottomValue;
    // Equal extremes would divide by zero, so a flat range is put on the top edge.
    if (span == 0)
        return m_plot.top;
    return static_cast<int>(m_plot.top + (bottom - m_plot.top) * (m_topValue - v) / span + 0.5);
}

double CEffectCompareWnd::YToValue(int y) const
{
    const int h = m_plot.bottom - m_plot.top;
    if (h == 0)
        return m_topValue;
    return m_topValue - (y - m_plot.top - 0.5) * (m_topValue - m_bottomValue) / h;
}

// ---- layout ----

void CEffectCompareWnd::CalcLayout(const CRect& rect)
{
    CEffectModeData* settings = GetSettings();
    if (!GetPane() || !settings || rect.IsRectEmpty() || rect.Height() == 0 || !GetSafeHwnd())
        return;
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    if (!digits)
        return;
    CClientDC dc(this);
    const int w = TextWidth(&dc, digits, m_widestLabel.IsEmpty() ? CString("-9999%") : m_widestLabel);
    const int h = TextHeight(&dc, digits);
    CRect r = rect;
    r.DeflateRect(2, 2);
    // The vertical edges must stay here, because ComputeYScale has already turned the percent
    // labels into pixel rows. Emptying the label makes the next call a full layout again.
    if (!m_widestLabel.IsEmpty()) {
        m_percentStrip.right = r.right;
        m_percentStrip.left = r.right - w;
        const int edge = std::max<int>(r.left, r.right - w - 2);
        m_dateStrip.right = edge;
        m_plot.right = edge - 1;
        m_widestLabel.Empty();
        return;
    }
    CRect area;
    if (w < r.Width()) {
        m_percentStrip.SetRect(r.right - w, r.top, r.right, r.bottom);
        // With a right edge of 500 and labels 40 wide, the strip runs from 460 to 500, the date
        // strip ends at 458 and the plot, once deflated, at 457.
        const int edge = std::max<int>(r.left, r.right - w - 2);
        // The height is a tick of half a text line, a gap of 2 and the text line itself, as
        // DrawDateLabels uses them: 6 + 2 + 12 = 20 for text 12 high.
        m_dateStrip.SetRect(r.left, r.bottom - (h / 2 + h + 2), edge, r.bottom);
        const int right = (m_percentStrip.left < 3 || r.left >= edge) ? r.right : edge;
        area.SetRect(r.left, r.top, right, m_dateStrip.top);
    } else {
        // The label doesn't fit in the window. The plot ends up with a negative width after the
        // deflate below, which makes DrawChart stop before it draws the plot.
        m_percentStrip.SetRectEmpty();
        m_dateStrip.SetRectEmpty();
        area.SetRect(r.left, r.top, r.left, r.bottom);
    }
    m_plot = area;
    // The one pixel left around the plot is where DrawChart and DrawEmptyChart paint the frame.
    m_plot.DeflateRect(1, 1);
}

// ---- painting ----

void CEffectCompareWnd::Draw(CDC* dc)
{
    // Repaints what the clip box touches. The date labels come after the chart because DrawChart
    // places them; when the chart is skipped, the positions from an earlier paint are used.
    CEffectModeData* settings = GetSettings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!dc || !GetPane() || !settings || !scheme)
        return;
    CRect client;
    GetClientRect(&client);
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    CFont* text = FontOf(settings->GetSmallerFont(0));
    if (!digits || !text || client.Height() < TextHeight(dc, digits))
        return;
    CRect clip;
    dc->GetClipBox(&clip);
    if (clip.IsRectEmpty())
        clip = client;
    dc->FillSolidRect(&clip, scheme->GetColor(20));
    const int halfText = TextHeight(dc, text) / 2;
    CRect strip = m_percentStrip;
    // Percent labels are centred on their value, so one near the end of the strip can reach past
    // it by half a line.
    strip.InflateRect(0, halfText);
    CRect meet;
    // An empty plot always leads to DrawChart, since that is where CalcLayout gets the chance to
    // give it a size.
    if (meet.IntersectRect(&clip, &m_plot) || meet.IntersectRect(&clip, &strip) || m_plot.IsRectEmpty())
        DrawChart(dc, client);
    if (meet.IntersectRect(&clip, &m_dateStrip))
        DrawDateLabels(dc, digits, scheme->GetColor(74));
    CRgn region;
    region.CreateRectRgnIndirect(&m_plot);
    CPen pen(PS_SOLID, 1, scheme->GetColor(349));
    CPen* oldPen = dc->SelectObject(&pen);
    DrawAllSymbolObjects(dc, settings->GetFreqType(), "2", &region);
    // The pen is a local object and must be out of the device context before it is destroyed.
    dc->SelectObject(oldPen);
    // The fill above has wiped out a rubber band in progress, so it is drawn again if the active
    // tool works in this window.
    if (!IsNoRubberBandAfterPaint())
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this)
            mgr->DrawRubberBand(this, dc, FALSE);
}

// Each step feeds the next: the axis gives the slots, ComputeReturns the values and their
// extremes, ComputeYScale the final scale and labels, CalcLayout the plot's width. The plot is
// drawn after all of them, because IndexToX and ValueToY read the finished plot and scale.
void CEffectCompareWnd::DrawChart(CDC* dc, const CRect& client)
{
    CEffectModeData* settings = GetSettings();
    CColorSet* scheme = GetColorSetOfWnd(this);
    CEffectPaneWnd* pane = GetPane();
    // PlaceLabel compares with the boxes already placed, so leftovers from the previous paint
    // would keep new labels out.
    m_labelX.clear();
    m_labelTexts.clear();
    m_labelBoxes.clear();
    CStockKey* main = GetMainKey();
    auto empty = [&] {
        CalcLayout(client);
        DrawLegend(dc, FALSE);
        DrawEmptyChart(dc, settings);
    };
    // History for any one symbol is enough for a chart. The main symbol needs a key, but it may
    // lack history.
    bool any = main && FindSeries(main->GetID()) && !FindSeries(main->GetID())->records.empty();
    for (int i = 0; i < 6 && !any; ++i)
        if (CStockKey* key = pane->GetOtherStockKey(i))
            if (const Series* s = FindSeries(key->GetID()); s && !s->records.empty())
                any = true;
    if (!main || !any) {
        empty();
        return;
    }
    CFont* old = dc->SelectObject(FontOf(settings->GetFont(1)));
    // An empty axis (0) and a failed range (-1) both give a negative last slot and end in the
    // empty chart.
    const int last = BuildDateAxis() - 1;
    // Must be set before the legend is drawn, as DrawLegendEntry tests it before it shows a
    // return.
    m_lastSlot = last;
    dc->SelectObject(old);
    if (last < 0) {
        empty();
        return;
    }
    ComputeReturns();
    // This pass paints nothing. It finds how many lines the legend needs and sets the plot's top,
    // from which ComputeYScale then takes the height and the label rows.
    DrawLegend(dc, TRUE);
    ComputeYScale(dc);
    CalcLayout(client);
    if (m_plot.Width() <= 0)
        return;
    // Sets the plot's top once more, which is needed when CalcLayout did a full layout and moved
    // it back to the window's top.
    DrawLegend(dc, FALSE);
    if (m_plot.Height() <= 0)
        return;
    dc->SetBkMode(TRANSPARENT);
    CRect frame = m_plot;
    frame.InflateRect(1, 1);
    dc->FillSolidRect(&frame, scheme->GetColor(41));
    dc->Draw3dRect(&frame, scheme->GetColor(70), scheme->GetColor(70));
    // Has to come before the grid, whose vertical lines stand at the positions of the placed
    // labels.
    PlaceDateLabels(dc, 0, last);
    if (settings->GetDrawGrid() && !m_plot.IsRectEmpty())
        for (int x : m_labelX)
            DottedLine(dc, x, m_plot.top, x, m_plot.bottom, scheme);
    DrawPercentLabels(dc, settings->GetDrawGrid(), FontOf(settings->GetSmallerFont(1)), scheme->GetColor(21));
    const CStringArray& others = settings->GetOthersID();
    // Goes from the last symbol to the first, so earlier ones lie on top, and the main symbol's
    // wider line covers them all. The colour follows the position p in the settings, as in the
    // legend, while the values follow the pane's key index i.
    for (INT_PTR p = std::min<INT_PTR>(others.GetSize(), 6) - 1; p >= 0; --p) {
        for (int i = 0; i < 6; ++i) {
            CStockKey* key = pane->GetOtherStockKey(i);
            CString id = others[p];
            id.Trim();
            if (!key || id.IsEmpty() || key->GetID() != id)
                continue;
            if (const Series* s = FindSeries(key->GetID()); s && !s->records.empty())
                DrawValueLine(dc, m_otherValues[i], last, settings->GetLineWidth(),
                              scheme->GetColor(372 + static_cast<int>(p)));
        }
    }
    if (const Series* s = FindSeries(main->GetID()); s && !s->records.empty())
        DrawValueLine(dc, m_mainValues, last, settings->GetLineWidth() + 1, scheme->GetColor(371));
}

void CEffectCompareWnd::DrawValueLine(CDC* dc, const std::deque<double>& values, int last, int width,
                                      COLORREF colour)
{
    CPen pen(PS_SOLID, std::max(width, 1), colour);
    CPen* old = dc->SelectObject(&pen);
    bool started = false;
    const int bottom = m_plot.bottom;
    for (size_t j = 0; j < values.size() && static_cast<int>(j) <= last; ++j) {
        // A missing value is passed over without lifting the pen, so the line runs straight from
        // the value before the gap to the one after it.
        if (values[j] == kMissingValue)
            continue;
        const int x = IndexToX(static_cast<int>(j), 0, last);
        const int y = ValueToY(values[j], bottom);
        if (!started) {
            dc->MoveTo(x, y);
            started = true;
        } else {
            dc->LineTo(x, y);
        }
    }
    // MoveTo alone leaves no mark, so a single value is drawn as a line one pixel long.
    if (started && values.size() == 1)
        dc->LineTo(IndexToX(0, 0, last) + 1, ValueToY(values[0], bottom));
    dc->SelectObject(old);
}

// Needs the extremes from ComputeReturns and the plot's top from the measuring legend pass. On an
// early return the raw extremes stay and there are no percent labels.
void CEffectCompareWnd::ComputeYScale(CDC* dc)
{
    m_percentLabels.clear();
    CEffectModeData* settings = GetSettings();
    CStockKey* main = GetMainKey();
    if (!settings || !main || !main->IsQuoteValid())
        return;
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    const int h = TextHeight(dc, digits);
    const PercentScale scale = ComputePercentScale(m_topValue, m_bottomValue, m_plot.Height(), h, main->FindSpread(1));
    if (!scale.valid)
        return;
    // The scale's limits must be in place before the loop, because ValueToY reads them for the
    // label rows.
    m_topValue = scale.top;
    m_bottomValue = scale.bottom;
    for (double v : scale.labels)
        m_percentLabels.emplace_back(ValueToY(v, m_plot.bottom - 1), FormatPercentLabel(v, scale.oneDecimal));
    const CString t = FormatPercentLabel(scale.top, scale.oneDecimal);
    const CString b = FormatPercentLabel(scale.bottom, scale.oneDecimal);
    // The longer text is judged by its characters, not its pixels, and a tie goes to the top
    // label. Setting it also tells the next CalcLayout to refit the width alone.
    m_widestLabel = t.GetLength() >= b.GetLength() ? t : b;
}

void CEffectCompareWnd::DrawPercentLabels(CDC* dc, BOOL grid, CFont* font, COLORREF colour)
{
    const int h9 = TextHeight(dc, font);
    if (m_plot.Width() <= 0 || m_plot.Height() < h9 || !font)
        return;
    CColorSet* scheme = GetColorSetOfWnd(this);
    CFont* old = dc->SelectObject(font);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    for (const auto& [y, text] : m_percentLabels) {
        // Centres the label on its value: y = 100 with text 12 high gives a box from 94 to 106.
        CRect box(m_percentStrip.left, y - h9 / 2, m_percentStrip.right, y - h9 / 2 + h9);
        // A label that would run up into the legend is dropped together with its grid line.
        if (box.top < m_percentStrip.top)
            continue;
        CString shown = text;
        dc->DrawText(shown, &box, DT_SINGLELINE | DT_VCENTER);
        if (grid && scheme)
            DottedLine(dc, m_plot.left, y, m_plot.right, y, scheme);
    }
    dc->SelectObject(old);
}

// Returns false just when the label would pass the plot's right edge. An overlap returns true
// although nothing is added, so the caller counts that year or month as done and doesn't try again
// at the next slot. Widths are measured in the font the caller has selected.
bool CEffectCompareWnd::PlaceLabel(CDC* dc, int x, const CString& text, int top, int bottom)
{
    const int w99 = dc->GetTextExtent("99").cx;
    // The width of two digits is added as spacing: a text of 40 pixels with "99" at 12 takes up
    // 52.
    const CRect box(x, top, x + w99 + dc->GetTextExtent(text).cx, bottom);
    if (box.right > m_plot.right)
        return false;
    for (const CRect& placed : m_labelBoxes) {
        CRect meet;
        if (meet.IntersectRect(&placed, &box))
            return true;
    }
    m_labelX.push_back(x);
    m_labelTexts.push_back(text);
    m_labelBoxes.push_back(box);
    return true;
}

// Places the years before the months, so that a month gives way where the two collide.
void CEffectCompareWnd::PlaceDateLabels(CDC* dc, int first, int last)
{
    CEffectModeData* settings = GetSettings();
    if (!settings)
        return;
    CFont* old = dc->SelectObject(FontOf(settings->GetSmallerFont(1)));
    const CString format = LoadText(41204);
    const bool monthly = IsMonthlyFreqType(settings->GetFreqType());
    int lastYear = 0, lastMonth = 0;
    for (int i = first; i <= last && i < static_cast<int>(m_axis.size()); ++i) {
        // Monthly keys have no day part. Multiplying by 100 gives them the daily form, so 202403
        // becomes 20240300 and the same divisions yield 2024 and 3.
        const int k = monthly ? m_axis[static_cast<size_t>(i)] * 100 : m_axis[static_cast<size_t>(i)];
        const int year = k / 10000;
        if (year == lastYear)
            continue;
        CString text;
        text.Format(format, year, k / 100 % 100);
        if (PlaceLabel(dc, IndexToX(i, first, last), text, m_plot.top, m_plot.bottom)) {
            lastYear = year;
            lastMonth = k / 100 % 100;
        }
    }
    // For days from November 2023 to February 2024 the years are labelled in November and January.
    // In this pass November and January overlap those labels and merely update lastMonth, while
    // December and February are placed if they have room.
    if (IsDailyFreqType(settings->GetFreqType())) {
        for (int i = first; i <= last && i < static_cast<int>(m_axis.size()); ++i) {
            const int k = m_axis[static_cast<size_t>(i)];
            const int month = k / 100 % 100;
            if (month == lastMonth)
                continue;
            CString text;
            text.Format(format, month, k % 100);
            if (PlaceLabel(dc, IndexToX(i, first, last), text, m_plot.top, m_plot.bottom))
                lastMonth = month;
        }
    }
    dc->SelectObject(old);
}

void CEffectCompareWnd::DrawDateLabels(CDC* dc, CFont* font, COLORREF colour)
{
    if (!font)
        return;
    CFont* old = dc->SelectObject(font);
    dc->SetTextColor(colour);
    dc->SetBkMode(TRANSPARENT);
    const int halfNine = dc->GetTextExtent("9").cx / 2;
    for (size_t i = 0; i < m_labelX.size(); ++i) {
        const int x = m_labelX[i];
        const CSize size = dc->GetTextExtent(m_labelTexts[i]);
        const int tick = size.cy / 2;
        dc->FillSolidRect(x, m_dateStrip.top, 1, tick, colour);
        // The text starts half a digit left of the tick, so its first digit is centred under it.
        CRect box(x - halfNine, m_dateStrip.top + tick + 2, m_dateStrip.right - 1, m_dateStrip.top + tick + 2 + size.cy);
        CString text = m_labelTexts[i];
        dc->DrawText(text, &box, DT_SINGLELINE | DT_VCENTER);
    }
    dc->SelectObject(old);
}

// Decides whether the legend reserves room for a mark, while GetStatusMarkInfo decides what is
// painted there. A code known to just one of them gives an empty gap or no mark at all.
bool CEffectCompareWnd::HasStatusMark(CStockKey* key)
{
    if (!key)
        return false;
    const int state = key->GetField(5);
    const int second = key->GetField(12);
    return state == '2' || state == '3' || state == '7' || second == '1' || second == '2';
}

void CEffectCompareWnd::DrawStatusMark(CDC* dc, const CRect& box, CStockKey* key)
{
    CEffectModeData* settings = GetSettings();
    if (box.IsRectEmpty() || !key || !settings)
        return;
    CString text;
    COLORREF textColour = 0, fill = 0;
    if (!GetStatusMarkInfo(key->GetField(5), key->GetField(12), text, &textColour, &fill, GetColorSetOfWnd(this)) ||
        text.IsEmpty())
        return;
    dc->FillSolidRect(&box, fill);
    dc->Draw3dRect(&box, textColour, textColour);
    // Two sizes below the normal text but at least 8: 12 gives 10, and 9 gives 8.
    CFontRef* font = CFontRef::Acquire(settings->GetTextFontFace(), std::max(settings->GetFontSize() - 2, 8), FW_NORMAL);
    CFont* old = font ? dc->SelectObject(font->GetFont()) : nullptr;
    dc->SetTextColor(textColour);
    dc->SetBkMode(TRANSPARENT);
    CRect r = box;
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (font) {
        // The old font goes back first, as the device context must not hold a font whose reference
        // has been released.
        dc->SelectObject(old);
        font->Release();
    }
}

// The price is a whole number scaled by GetDecimalPt: 12345 with 2 places is 123.45. The number of
// decimals shown comes from FindSpread instead.
CString CEffectCompareWnd::PriceText(CStockKey* key, int price) const
{
    if (!key || price == 0 || price == kMissingPrice)
        return "--";
    int decimals = 0;
    key->FindSpread(1, &decimals);
    CString text;
    text.Format("%.*f", decimals, price / std::pow(10.0, key->GetDecimalPt()));
    // Drops up to two trailing zeros: 1.2500 becomes 1.25 and 1.2340 becomes 1.234. As this needs
    // at least three decimals, one always remains after the point.
    if (key->GetExchID() == 12 && decimals > 2) {
        if (text.Right(2) == "00")
            text = text.Left(text.GetLength() - 2);
        else if (text.Right(1) == "0")
            text = text.Left(text.GetLength() - 1);
    }
    return text;
}

// Keeps as many leading characters as fit beside the dots. If five characters of equal width fit,
// 123.45 becomes 12... with three dots. The result is empty when not even the first character
// fits. The font must already be selected in dc.
CString CEffectCompareWnd::ShortenNumberText(CDC* dc, const CRect& box, const CString& text)
{
    if (!dc || dc->GetTextExtent(text).cx <= box.Width())
        return text;
    if (text.IsEmpty() || dc->GetTextExtent(text.Left(1)).cx > box.Width())
        return CString();
    // As many dots as fit beside the first character, at most three.
    int dots = 0;
    while (dots < 3 && dc->GetTextExtent(text.Left(1) + CString('.', dots + 1)).cx <= box.Width())
        ++dots;
    const CString tail('.', dots);
    for (int keep = text.GetLength() - 1; keep >= 1; --keep) {
        const CString candidate = text.Left(keep) + tail;
        if (dc->GetTextExtent(candidate).cx <= box.Width())
            return candidate;
    }
    return text.Left(1) + tail;
}

// The references line, x and full form a cursor handed from entry to entry. The measuring pass
// moves it exactly as the painting pass does, which keeps the plot's top the same in both. A
// position of -1 means the main symbol; others index m_otherMarks by key.
void CEffectCompareWnd::DrawLegendEntry(CDC* dc, CStockKey* key, const CString& id, COLORREF colour, int position,
                                        CRect& line, int& x, BOOL measure, BOOL& full)
{
    CEffectModeData* settings = GetSettings();
    CFont* text = FontOf(settings->GetSmallerFont(0));
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    CClientDC probe(this);
    CRect client;
    GetClientRect(&client);
    const int d9 = TextWidth(dc, digits, "9");
    const int h9 = d9 / 2;
    CRect& mark = position < 0 ? m_mainMark : m_otherMarks[position];
    // Cleared first, so an entry without a status mark doesn't keep the rectangle of an earlier
    // paint.
    mark.SetRectEmpty();
    // A full line sends the next entry to a new line.
    if (full)
        x = line.right;
    full = FALSE;
    auto newLine = [&] {
        line.OffsetRect(0, line.Height() + 2);
        x = client.left;
    };
    const CString name = GetSymbolCaption(id);
    const int n = TextWidth(dc, text, name);
    const Series* series = FindSeries(id);
    const bool shown = series && !series->records.empty() && m_lastSlot != -1;
    CString price = "--", ret = "--";
    // The price shows without history too; the return needs the series.
    const int current = key && !settings->GetHidePrice() ? GetCurrentPrice(key) : 0;
    if (key && !settings->GetHidePrice())
        price = PriceText(key, current);
    if (shown && !settings->GetHidePrice()) {
        const double first = series->records.front().close;
        CTime s, e;
        int startKey = 0, endKey = 0;
        // The return is shown only if the range reaches the first record's period; otherwise the
        // dashes stay.
        const bool inRange = GetDateRange(&s, &e) && GetRangeKeys(s, e, &startKey, &endKey) &&
                             endKey >= GetPeriodKey(series->records.front().tradeDate);
        if (current != 0 && current != kMissingPrice && first != 0 && first != kMissingPrice && inRange) {
            // Runs from the first stored close to the current price: 50 to 55 gives (+10.00%). A
            // zero return carries no plus sign.
            const double r = (current - first) / first * 100.0;
            ret.Format(r > 0 ? "(+%.2f%%)" : "(%.2f%%)", r);
        }
    }
    const int p = TextWidth(dc, digits, price);
    const int r = TextWidth(dc, digits, ret);
    int markWidth = 0;
    if (HasStatusMark(key))
        markWidth = TextHeight(dc, text, "\xE5\x9C\x8B") + 6;
    auto room = [&] { return line.right - x; };
    // The main symbol comes first and stays on the first line however narrow the window is. The
    // others wrap when the whole entry doesn't fit.
    if (position >= 0 && room() < markWidth + (settings->GetHidePrice() ? n + d9 : d9 + h9 + p + n + r))
        newLine();
    if (markWidth) {
        const int side = markWidth - 5;
        mark.SetRect(x + 2, line.top + (line.Height() - side) / 2, x + 2 + side, line.top + (line.Height() - side) / 2 + side);
        if (!measure)
            DrawStatusMark(dc, mark, key);
        x += markWidth;
    }
    // Paints at x without moving it, so each caller advances x itself, in the measuring pass too.
    auto put = [&](CFont* font, const CString& s, int w, UINT format, bool status) {
        CRect box(x, line.top, x + w, line.bottom);
        if (!measure) {
            CFont* old = dc->SelectObject(font);
            COLORREF c = colour;
            if (status)
                FillStatusBackground(key, dc, GetColorSetOfWnd(this), &box, &c, id);
            dc->SetTextColor(c);
            dc->SetBkMode(TRANSPARENT);
            CString t = s;
            dc->DrawText(t, &box, format);
            dc->SelectObject(old);
        }
    };
    const UINT nameFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const UINT numberFormat = DT_SINGLELINE | DT_VCENTER;
    if (settings->GetHidePrice()) {
        put(text, name, n, nameFormat, false);
        x += n + d9 + 1;
        return;
    }
    // The forms are tried from widest to narrowest: name, price and return; name and price; name
    // and a shortened price; name alone. A narrower test placed earlier would hide the wider
    // forms.
    if (room() >= n + p + r + d9 + h9) {
        put(text, name, n, nameFormat, true);
        x += n + h9 + 1;
        put(digits, price, p, numberFormat, false);
        x += p + h9 + 1;
        put(digits, ret, r, numberFormat, false);
        x += r + h9 + 1;
    } else if (room() >= n + p + d9) {
        put(text, name, n, nameFormat, true);
        x += n + h9 + 1;
        put(digits, price, p, numberFormat, false);
        x += p + h9 + 1;
    } else if (room() >= n + h9 + 1) {
        put(text, name, n, nameFormat, true);
        x += n + h9 + 1;
        CRect rest(x, line.top, line.right, line.bottom);
        // ShortenNumberText measures with the selected font, so the digit font has to be in place
        // during the call.
        CFont* old = dc->SelectObject(digits);
        const CString cut = ShortenNumberText(dc, rest, price);
        dc->SelectObject(old);
        put(digits, cut, rest.Width(), numberFormat, false);
        x = line.right;
        full = TRUE;
    } else {
        put(text, name, n, nameFormat, false);
        x += n + h9 + 1;
    }
}

// Entries follow the order in the settings, and each is matched to a pane key by ID. After each
// entry the top of the plot and of the percent strip moves below the current line, so they end up
// under the last one.
void CEffectCompareWnd::DrawLegend(CDC* dc, BOOL measure)
{
    CEffectModeData* settings = GetSettings();
    CEffectPaneWnd* pane = GetPane();
    CColorSet* scheme = GetColorSetOfWnd(this);
    if (!settings || !pane || !scheme)
        return;
    CRect client;
    GetClientRect(&client);
    CFont* text = FontOf(settings->GetSmallerFont(0));
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    const CString sample = LoadText(60066);
    const int height = std::max(TextHeight(dc, text, sample), TextHeight(dc, digits, sample));
    CRect line(client.left, client.top, client.right, client.top + height);
    int x = client.left;
    BOOL full = FALSE;
    auto after = [&] {
        m_plot.top = line.bottom + 2;
        m_percentStrip.top = line.bottom + 2;
    };
    CString mainId = settings->GetSymbolText();
    mainId.Trim();
    CStockKey* main = GetMainKey();
    // Without a key the main entry still shows the symbol text from the settings, with dashes for
    // the numbers.
    DrawLegendEntry(dc, main, main ? main->GetID() : mainId, scheme->GetColor(371), -1, line, x, measure, full);
    after();
    const CStringArray& others = settings->GetOthersID();
    bool used[6] = {};
    for (INT_PTR p = 0; p < std::min<INT_PTR>(others.GetSize(), 6); ++p) {
        CString id = others[p];
        id.Trim();
        if (id.IsEmpty())
            continue;
        for (int i = 0; i < 6; ++i) {
            CStockKey* key = pane->GetOtherStockKey(i);
            if (!key || key->GetID() != id)
                continue;
            used[i] = true;
            DrawLegendEntry(dc, key, id, scheme->GetColor(372 + static_cast<int>(p)), i, line, x, measure, full);
            after();
            break;
        }
    }
    // Keys that got no entry in this pass lose their mark rectangles from an earlier one.
    for (int i = 0; i < 6; ++i)
        if (!used[i])
            m_otherMarks[i].SetRectEmpty();
}

// Draws the frame, date labels and grid from the range bar's dates, with one slot per calendar
// day, as there are no records to build an axis from. The caller runs CalcLayout and DrawLegend
// first, since m_plot must be ready.
void CEffectCompareWnd::DrawEmptyChart(CDC* dc, CEffectModeData* settings)
{
    CColorSet* scheme = GetColorSetOfWnd(this);
    CEffectPaneWnd* pane = GetPane();
    if (!settings || !scheme || !pane)
        return;
    CRect frame = m_plot;
    frame.InflateRect(1, 1);
    dc->FillSolidRect(&frame, scheme->GetColor(41));
    dc->Draw3dRect(&frame, scheme->GetColor(70), scheme->GetColor(70));
    CDateRangeEdit& range = pane->GetRangeBar().GetEdit();
    CFont* digits = FontOf(settings->GetSmallerFont(1));
    const int h = TextHeight(dc, digits);
    if (range.GetStartYear() >= 1971 && range.GetEndYear() >= 1971) {
        const CTime start(range.GetStartYear(), range.GetStartMonth(), range.GetStartDay(), 0, 0, 0);
        const CTime end(range.GetEndYear(), range.GetEndMonth(), range.GetEndDay(), 0, 0, 0);
        // Less than a full day would leave n at 0 and no slots to place labels on.
        if (end.GetTime() - start.GetTime() >= 86400) {
            const int n = static_cast<int>((end.GetTime() - start.GetTime()) / 86400);
            CFont* old = dc->SelectObject(digits);
            const CString format = LoadText(41204);
            int lastYear = 1971, lastMonth = 3;
            for (int i = 0; i <= n; ++i) {
                const CTime day(start.GetTime() + static_cast<std::time_t>(i) * 86400);
                if (day.GetYear() == lastYear)
                    continue;
                CString text;
                text.Format(format, day.GetYear(), day.GetMonth());
                if (PlaceLabel(dc, IndexToX(i, 0, n - 1), text, m_plot.top, m_plot.bottom))
                    lastYear = day.GetYear();
            }
            // Months come second for the same reason as in PlaceDateLabels: the year labels
            // already hold their places.
            if (IsDailyFreqType(settings->GetFreqType())) {
                for (int i = 0; i <= n; ++i) {
                    const CTime day(start.GetTime() + static_cast<std::time_t>(i) * 86400);
                    if (day.GetMonth() == lastMonth)
                        continue;
                    CString text;
                    text.Format(format, day.GetMonth(), day.GetDay());
                    if (PlaceLabel(dc, IndexToX(i, 0, n - 1), text, m_plot.top, m_plot.bottom))
                        lastMonth = day.GetMonth();
                }
            }
            dc->SelectObject(old);
            if (!m_plot.IsRectEmpty() && settings->GetDrawGrid())
                for (int x : m_labelX)
                    DottedLine(dc, x, m_plot.top, x, m_plot.bottom, scheme);
        }
    }
    // A height of 0 means there is no font, and it would be the divisor in the next step.
    if (h > 0 && m_plot.Width() > 0) {
        // A plot 244 high with text of 16 has room for 15 rows, cut to 12. The spacing is 240 / 12
        // = 20, which gives 11 lines, at 20 to 220 below the top.
        const int rows = std::min(m_plot.Height() / h, 12);
        if (rows > 0) {
            const int spacing = (m_plot.Height() - 4) / rows;
            for (int i = 1; i < rows; ++i)
                DottedLine(dc, m_plot.left, m_plot.top + i * spacing, m_plot.right, m_plot.top + i * spacing, scheme);
        }
    }
}
