// The tick chart's painting: the paint order, the status text, the time
// axis, the price scale and labels, the area borders, the volume bars and
// labels, the largest-volume mark and the price curves of the three modes.
#include "panes/tick/chart/tickchartwnd.h"

#include "chart/toolmgr.h"
#include "common/stock/quotecheck.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "common/base/sysparam.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "ridaravir/drawfunc.h"
#include "zirevu/exchauth.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <typeinfo>

using namespace tickchart;

namespace {

constexpr int kTickTime = 47;
constexpr int kTickPrice = 48;
constexpr int kTickVolume = 51;
constexpr int kMinuteOpen = 511;
constexpr int kMinuteHigh = 512;
constexpr int kMinuteLow = 513;
constexpr int kMinuteClose = 514;
// The volume bars read this field first and use kTickVolume for a record that lacks it.
constexpr int kMinuteVolume = 515;
// kGridPattern goes to the grid lines of both axes, and kRefPattern marks the reference price
// apart from them.
constexpr BYTE kGridPattern = 170;
constexpr BYTE kRefPattern = 204;
// The curves begin with a stub this wide at the reference price.
constexpr int kStub = 10;

CQVLog& ChartLog() {
    // Created at the first message and shared by the chart windows of the process.
    static CQVLog log("TickChartWnd");
    return log;
}

// A looser test than IsValidSecondOfDay: it refuses only the two values that mean no time.
bool TimeOk(int t) { return t != 0 && t != QV_MISSING; }

// A price curve's three pens: flat, rise, fall (all flat for one colour),
// taken from the chart's kept pens.
class PenSet {
public:
    // The pens belong to the chart's array and not to this object, so they outlive it. kept[1] and
    // kept[2] are not touched when the curve has one colour.
    PenSet(CDC* dc, std::array<TickChartPen, 3>& kept, int width, COLORREF flat, COLORREF rise, COLORREF fall,
           bool threeColours, bool flatCaps)
        : m_dc(dc) {
        const int style = PS_SOLID | (flatCaps ? PS_ENDCAP_FLAT | PS_GEOMETRIC : 0);
        m_flat = kept[0].Get(style, width, flat);
        if (threeColours) {
            m_rise = kept[1].Get(style, width, rise);
            m_fall = kept[2].Get(style, width, fall);
        }
        m_three = threeColours;
        // The DC's own pen is remembered for the destructor. A kept pen must not stay selected,
        // because TickChartPen::Get deletes it when another style, width or colour is asked for.
        m_old = dc->SelectObject(m_flat);
        m_current = m_flat;
    }
    ~PenSet() { m_dc->SelectObject(m_old); }
    PenSet(const PenSet&) = delete;
    PenSet& operator=(const PenSet&) = delete;
    // Picks the pen for a move from before to now: 101 after 100 is a rise, 99 a fall, and an
    // equal price takes the flat pen. The DC is touched only when the pen changes.
    void Select(long long now, long long before) {
        CPen* pen = m_flat;
        if (m_three && now > before) pen = m_rise;
        if (m_three && now < before) pen = m_fall;
        if (pen != m_current) m_dc->SelectObject(pen);
        m_current = pen;
    }

private:
    CDC* m_dc;
    CPen* m_flat = nullptr;
    CPen* m_rise = nullptr;
    CPen* m_fall = nullptr;
    CPen* m_old = nullptr;
    CPen* m_current = nullptr;
    bool m_three = false;
};

// The previous point of a curve, drawn when the next one is reached.
struct Point {
    // closeBefore chooses the colour, and yHighBefore and yLowBefore choose the compact stroke.
    // They are copied from the preceding point, so a point can be drawn without looking back at
    // the records.
    int x = 0, yOpen = 0, yHigh = 0, yLow = 0, yClose = 0;
    int close = 0, closeBefore = 0;
    int yHighBefore = 0, yLowBefore = 0;
};

// Goes to the open, draws the column from high to low and leaves the pen at the close, where the
// next stroke begins.
void FullStroke(CDC* dc, const Point& p) {
    dc->LineTo(p.x, p.yOpen);
    dc->MoveTo(p.x, p.yHigh);
    dc->LineTo(p.x, p.yLow);
    dc->MoveTo(p.x, p.yClose);
}

// y grows downwards, so a greater yHigh is a lower price. After a high at 50 and a low at 60, a
// point of 52 and 64 goes to its low 64, one of 45 and 58 to its high 45, and one of 48 and 63,
// which passes both, gets the full stroke.
void CompactStroke(CDC* dc, const Point& p) {
    if (p.yHigh >= p.yHighBefore) {
        dc->LineTo(p.x, p.yLow > p.yLowBefore ? p.yLow : p.yClose);
    } else if (p.yLow > p.yLowBefore) {
        FullStroke(dc, p);
    } else {
        dc->LineTo(p.x, p.yHigh);
    }
}

// Where the strokes leave the pen.
POINT FullStrokeEnd(const Point& p) { return POINT{p.x, p.yClose}; }

// Must follow CompactStroke branch by branch. A stroke outside the clip is replaced by a move to
// this point, and a different end would make a partial paint join the next stroke from the wrong
// place.
POINT CompactStrokeEnd(const Point& p) {
    if (p.yHigh >= p.yHighBefore) return POINT{p.x, p.yLow > p.yLowBefore ? p.yLow : p.yClose};
    if (p.yLow > p.yLowBefore) return FullStrokeEnd(p);
    return POINT{p.x, p.yHigh};
}

// Whether a rectangle lies wholly outside the clip box: drawing there
// cannot change a pixel.
bool Misses(const CRect& clip, int left, int top, int right, int bottom) {
    // An empty clip box counts as no limit, so nothing is left out then. The right and bottom
    // edges are exclusive: a box that ends at clip.left misses.
    return !clip.IsRectEmpty() &&
           (right <= clip.left || left >= clip.right || bottom <= clip.top || top >= clip.bottom);
}
bool Misses(const CRect& clip, const CRect& r) { return Misses(clip, r.left, r.top, r.right, r.bottom); }

// A dotted horizontal line from x1 to x2 (x2 > x1, x2 left out) drawn over
// the part of it inside the clip: its start moves on by whole 8-pixel
// patterns, so every pixel it still draws is the one the whole line gives.
void ClippedGridLine(CDC* dc, const CRect& clip, int x1, int x2, int y, BYTE pattern, COLORREF colour,
                     COLORREF gap) {
    if (!clip.IsRectEmpty()) {
        if (y < clip.top || y >= clip.bottom || x2 <= clip.left || x1 >= clip.right) return;
        // With x1 at 11 and the clip starting at 50, the start moves by 39 / 8 * 8 = 32 to 43. It
        // stays up to 7 pixels left of the clip, and the dots keep their phase.
        if (clip.left > x1) x1 += (clip.left - x1) / 8 * 8;
        x2 = std::min<int>(x2, clip.right);
        // A row of the clip box between a trade's two strips shows nothing.
        const CRect row(x1, y, x2, y + 1);
        if (!dc->RectVisible(&row)) return;
    }
    CDrawFunc::DrawArtLine(dc, x1, y, x2, y, pattern, colour, gap);
}

// "9:00", "13:00": an hour of the time axis.
CString HourLabel(int hour) {
    // The longest text has five characters, as in "23:00". No terminator is written, since the
    // length is passed along. The digits are right for hours from 0 to 99.
    char text[8];
    int n = 0;
    if (hour >= 10) text[n++] = static_cast<char>('0' + hour / 10);
    text[n++] = static_cast<char>('0' + hour % 10);
    text[n++] = ':';
    text[n++] = '0';
    text[n++] = '0';
    return CString(text, n);
}

// The steady clock does not jump when the system time is set. Its value has a meaning only as a
// difference between two calls.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ---- the paint ----

CRect CTickChartWnd::PaintClip(CDC* pDC) {
    // During OnDraw the clip box was read once for its target and is handed out from there. For
    // another DC, or outside OnDraw, the DC itself is asked; a null DC gives an empty box, which
    // Misses treats as no limit.
    if (m_bPainting && pDC && pDC == m_pPaintTarget) return m_rcPaintClip;
    CRect clip;
    if (pDC) pDC->GetClipBox(&clip);
    return clip;
}

// The returned pen stays owned by this object and holds until a call with other values deletes it.
// Callers therefore select their former pen back when they have finished.
CPen* TickChartPen::Get(int style, int width, COLORREF colour) {
    if (!m_pen.GetSafeHandle() || style != m_style || width != m_width || colour != m_colour) {
        m_pen.DeleteObject();
        m_pen.CreatePen(style, width, colour);
        m_style = style;
        m_width = width;
        m_colour = colour;
    }
    return &m_pen;
}

// Holds the values that stay the same during one OnDraw. As the destructor drops them, each early
// return of the paint leaves the chart without stale pointers.
struct CTickChartWnd::PaintHold {
    explicit PaintHold(CTickChartWnd& chart) : chart(chart) {
        chart.m_pPaintData = chart.GetHostModeData();
        chart.m_paintFonts = {};
        chart.m_bPaintFirstMinuteKnown = false;
        chart.m_nPaintDigitLine = -1;
        // Set last, after the kept values have been put in place.
        chart.m_bPainting = true;
    }
    ~PaintHold() {
        chart.m_bPainting = false;
        chart.m_pPaintData = nullptr;
        chart.m_paintFonts = {};
        chart.m_bPaintFirstMinuteKnown = false;
        chart.m_nPaintDigitLine = -1;
        chart.m_pPaintKey = nullptr;
        chart.m_pPaintTarget = nullptr;
    }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;
    CTickChartWnd& chart;
};

void CTickChartWnd::OnDraw(CDC* pDC) {
    if (!pDC || !GetSafeHwnd()) return;
    const PaintHold hold(*this);
    m_rcLastInvalid.SetRectEmpty();
    m_nPendingRects = 0;
    CRect client;
    GetClientRect(&client);
    CRect clip;
    pDC->GetClipBox(&clip);
    // An empty clip box is taken as a request for the whole client area.
    if (clip.IsRectEmpty()) clip = client;
    // Without a memory DC the chart draws straight on pDC, and the copy step below does nothing.
    CDC* mem = GetMemDC(client.Width(), client.Height(), FALSE);
    CDC* target = mem ? mem : pDC;
    // The memory DC is clipped to the update region itself (two strips of a
    // trade rather than their box), within the clip box. The two regions
    // are kept from paint to paint.
    if (mem) {
        CRgn& region = m_paintRegion;
        CRgn& update = m_updateRegion;
        if (region.GetSafeHandle())
            region.SetRectRgn(&clip);
        else
            region.CreateRectRgnIndirect(&clip);
        if (!update.GetSafeHandle()) update.CreateRectRgn(0, 0, 0, 0);
        // The update region is joined in only when the call reports 1. Otherwise the clip box
        // alone limits the memory DC.
        if (::GetSystemClipRgn(pDC->GetSafeHdc(), static_cast<HRGN>(update.m_hObject)) == 1)
            region.CombineRgn(&region, &update, RGN_AND);
        mem->SelectClipRgn(&region);
    }
    // Read after the region has been selected. Earlier it would give the memory DC's former clip,
    // and the drawing code would leave out the wrong parts.
    target->GetClipBox(&m_rcPaintClip);
    m_pPaintTarget = target;
    const auto copy = [&] {
        if (!mem) return;
        pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), mem, clip.left, clip.top, SRCCOPY);
        // The clip is taken off again so that it does not limit a later use of the memory DC.
        mem->SelectClipRgn(nullptr);
    };
    CStockKey* key = GetStockKey();
    // Either notice takes the place of the chart. It still has to be copied, as it was drawn on
    // the target.
    if (DrawUnavailableText(target) || (key && DrawClosedNotice(target, key))) {
        copy();
        return;
    }
    PaintChart(target, client, FALSE);
    copy();
    // The current tool's rubber band (the inspector's cross-hair) goes over
    // the fresh picture.
    if (IsNoRubberBandAfterPaint()) return;
    if (CToolMgr* mgr = GetToolMgr()) mgr->DrawRubberBand(this, pDC, FALSE);
}

// Runs without a PaintHold, so PaintClip asks pDC itself. Passing TRUE leaves out the deal marks,
// the alert lines, the tool figures and the timing messages in PaintChart.
void CTickChartWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    if (DrawUnavailableText(pDC)) return;
    // A market closed to the user shows its notice instead of the chart.
    if (CStockKey* key = GetStockKey(); key && DrawClosedNotice(pDC, key)) return;
    PaintChart(pDC, client, TRUE);
}

// With a plot rectangle just that part is filled, in the plot's colour. Without one the whole
// client gets the surrounding colour.
void CTickChartWnd::FillChartBackground(CDC* pDC, const CRect& client, const CRect* plot) {
    if (plot)
        pDC->FillSolidRect(plot, SchemeColor(41));
    else
        pDC->FillSolidRect(&client, SchemeColor(20));
}

void CTickChartWnd::PaintChart(CDC* pDC, const CRect& client, BOOL forPrint) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) {
        FillChartBackground(pDC, client, nullptr);
        return;
    }
    // Tick mode starts over because its walk begins at the first shown trade in each paint.
    // DrawMinPrice and DrawMinVol may begin at a later record and build on the extremes found
    // before.
    if (m_bTickMode) ResetMarks();
    Areas a;
    const BOOL laid = CalcLayout(pDC, client, a);
    // This chart fills its plot solid over the client's background: a paint
    // that lies inside the plot (a trade's strips) shows none of the
    // client's fill. A chart of another kind may fill its plot otherwise.
    const CRect clip = PaintClip(pDC);
    const bool plotCovers = laid && typeid(*this) == typeid(CTickChartWnd) && !clip.IsRectEmpty() &&
                            clip.left >= a[kCurve].left && clip.right <= a[kCurve].right &&
                            clip.top >= a[kCurve].top && clip.bottom <= a[kCurve].bottom;
    if (!plotCovers) FillChartBackground(pDC, client, nullptr);
    // Without a layout there are no areas to draw in, so the plain background is the whole
    // picture.
    if (!laid) return;
    FillChartBackground(pDC, client, &a[kCurve]);
    // The time axis' grid runs on through the indicator area, and its hour
    // marks stand on the lowest area.
    CRect axisCurve = a[kCurve];
    if (!a[kInd].IsRectEmpty()) {
        FillChartBackground(pDC, client, &a[kInd]);
        axisCurve.bottom = a[kInd].bottom;
    }
    // Drawn right after the background, so that grid, bars and curves lie on top of the large
    // text.
    DrawStatusText(pDC, a[kCurve]);
    if (m_bTickMode)
        DrawTickTimeAxis(pDC, key, a[kTime], axisCurve);
    else
        DrawSessionTimeAxis(pDC, key, a[kTime], axisCurve);
    // Zeroed before the scale is drawn. If DrawPriceScale does not run or gives up, DrawPriceLine
    // sees 0 and 0 and draws neither CDP nor alert lines.
    m_nScaleTop = m_nScaleBottom = 0;
    int kind = 0, position = 0;
    // Needs a price range and a reference position. Any position other than 3 splits the area at
    // the reference price.
    if ((m_nHighPrice != 0 || m_nLowPrice != 0) && RefPosition(key, kind, position))
        DrawPriceScale(pDC, key, a[kPriceLabel], a[kPrice], position != 3);
    if (m_nVolMode != 0 && (!a[kVolume].IsRectEmpty() || !a[kVolLabel].IsRectEmpty() || !a[kOverVolLabel].IsRectEmpty()))
        DrawVolumeLabels(pDC, a);
    DrawAreaBorders(pDC, a);
    // Has to follow the price scale, whose top and bottom place these lines.
    DrawCDPLevels(pDC, key, a[kPrice], a[kCdp]);
    if (!a[kVolume].IsRectEmpty() && m_nVolMax > 0) {
        const long long start = NowMs();
        if (m_bTickMode)
            DrawTickVol(pDC, a[kVolume]);
        else
            DrawMinVol(pDC, a[kVolume]);
        const long long ms = NowMs() - start;
        if (!forPrint && LogPerformance() && ms > 10)
            ChartLog().Write(QVLOG_INFO, "[%s]TickChart DrawMinVol over elapse([%d]millisecs)!", key->GetID().GetString(),
                             static_cast<int>(ms));
    }
    if (m_bShowInd && !a[kInd].IsRectEmpty()) DrawIndicator(pDC, key, a);
    if (HasPriceDiff(key)) {
        // Computed even while the bars are hidden, so m_rcPriceDiff follows the layout either way.
        CalcPriceDiffArea(a[kCurve], a[kVolume], a[kPrice]);
        if (data->GetShowPriceDiff()) DrawPriceDiffBars(pDC, m_rcPriceDiff);
    }
    if (IsValidQuoteValue(m_nHighPrice, key->GetSymbolType(), key->GetSubType()) &&
        IsValidQuoteValue(m_nLowPrice, key->GetSymbolType(), key->GetSubType()) && m_nLowPrice != INT_MAX &&
        !a[kPrice].IsRectEmpty())
        DrawPriceCurves(pDC, a[kPrice]);
    if (!forPrint) {
        DrawDealMarks(pDC, a[kCurve], a[kPrice]);
        DrawAlertPriceLines(pDC, a[kPrice]);
    }
    {
        const long long start = NowMs();
        // Comes after the price curves, whose walk finds the highest and lowest price that are
        // marked here.
        DrawMaxMin(pDC, key, a[kPrice]);
        const long long ms = NowMs() - start;
        if (!forPrint && LogPerformance() && ms > 10)
            ChartLog().Write(QVLOG_INFO, "[%s]TickChart DrawMaxMin over elapse([%d]millisecs)!",
                             key->GetID().GetString(), static_cast<int>(ms));
    }
    {
        const long long start = NowMs();
        // Comes after DrawMaxMin, because the label is placed with regard to the two price marks.
        DrawMaxMinVol(pDC, a);
        const long long ms = NowMs() - start;
        if (!forPrint && LogPerformance() && ms > 10)
            ChartLog().Write(QVLOG_INFO, "[%s]TickChart DrawMaxMinVol over elapse([%d]millisecs)!",
                             key->GetID().GetString(), static_cast<int>(ms));
    }
    FollowMarkMove();
    // A copy for the pane's own DC is the chart alone, without the tools.
    if (!forPrint) DrawToolFigures(pDC);
}

void CTickChartWnd::DrawStatusText(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || !g_pSysParam) return;
    const int state = GetField(key, 5), mode = GetField(key, 12);
    const int exch = key->GetExchID(), entitlement = GetField(key, 714);
    CString text;
    int colour = 152;
    const auto load = [&](UINT id, int c) {
        text.LoadString(id);
        colour = c;
    };
    int delay = 0;
    // The first match wins, so the order is a ranking: the states 50, 51 and 55 come before the
    // mode, the mode before a delayed feed, and that before an end-of-day one. The remaining
    // states show only if none of these holds.
    if (state == 50) load(40114, 548);
    else if (state == 51) load(40115, 548);
    else if (state == 55) load(40118, 548);
    else if (mode == 49) load(64627, 548);
    else if (mode == 50) load(64628, 548);
    else if (CExchAuthUtil::IsDelay(exch, entitlement, &delay) && delay > 0 && CExchAuthUtil::IsInTradingTime(state)) {
        CString format;
        format.LoadString(64616);
        text.Format(format, delay);
        colour = 548;
    } else if (CExchAuthUtil::IsEOD(exch, entitlement) && CExchAuthUtil::IsInTradingTime(state)) {
        load(64614, 549);
    } else if (state == 10) load(40160, 540);
    else if (state == 11) load(40161, 541);
    else if (state == 52 || state == 53) load(40116, 152);
    else if (state == 54 && g_pSysParam->GetShowSimQuote()) load(40117, 152);
    if (text.IsEmpty() || area.IsRectEmpty()) return;
    CFontRef* base = data->GetFont(0);
    if (!base) return;
    LOGFONT lf{};
    base->GetFont()->GetLogFont(&lf);
    const int h = std::abs(lf.lfHeight);
    int chars = 0;
    // Counts the characters of UTF-8 text and not its bytes. Continuation bytes have the form
    // 10xxxxxx and are skipped, so a character of three bytes counts once.
    for (const char* c = text.GetString(); *c; ++c)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++chars;
    chars = std::max(chars, 1);
    // The height is three times the base font's, but no more than the width left for a character.
    // With a base of 12, a width of 600 and 4 characters this is min(36, 150), set as -36, which
    // asks for a character height.
    lf.lfHeight = -std::min(3 * h, area.Width() / chars);
    lf.lfWidth = 0;
    // The font is kept for as long as it is asked for the same way.
    if (!m_statusFont.GetSafeHandle() || std::memcmp(&lf, &m_statusLogFont, sizeof lf) != 0) {
        m_statusFont.DeleteObject();
        m_statusFont.CreateFontIndirect(&lf);
        m_statusLogFont = lf;
    }
    CFont* old = pDC->SelectObject(&m_statusFont);
    // The text stands in the middle of the area; a paint that cannot reach
    // it (its box with a margin of its height for glyphs standing out of
    // it) leaves it out.
    const CSize size = pDC->GetTextExtent(text);
    const int x = area.left + (area.Width() - size.cx) / 2, y = area.top + (area.Height() - size.cy) / 2;
    // The text's box is widened by its height on each side before the test, so glyphs that reach
    // out of it are not cut off in a partial paint.
    if (!Misses(PaintClip(pDC), x - size.cy, y - size.cy, x + size.cx + size.cy, y + 2 * size.cy)) {
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = pDC->SetTextColor(SchemeColor(colour));
        CRect rc(area);
        pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(oldColour);
        pDC->SetBkMode(oldMode);
    }
    // The former font goes back in, also when the text was left out. m_statusFont must be free to
    // be deleted when the next paint needs another size.
    pDC->SelectObject(old);
}

// ---- time axis and borders ----

void CTickChartWnd::DrawSessionTimeAxis(CDC* pDC, CStockKey*, const CRect& strip, CRect curve) {
    CFontRef* font = GetChartFont(1);
    if (!font) return;
    // Must come before the first HourLabelSize, which uses its kept sizes for the font noted here.
    CheckHourLabelFont(font);
    const CSize zero = HourLabelSize(pDC, font, kZeroLabel);
    const int gap = std::max<int>(zero.cx, 3);
    // Too small an area gets no axis at all, neither labels nor grid lines.
    if (curve.Width() < 2 * zero.cx || curve.Height() < zero.cy) return;
    CTickModeData* data = GetHostModeData();
    // The same stub as in DrawMinPrice, so the hours stand under their own records.
    if (data && data->GetChart() != 3) curve.left += kStub;
    int prevRight = -1;
    bool drawn = false;
    const CRect paintClip = PaintClip(pDC);
    const int n = m_sessions.Count();
    for (int i = 0; i < n && i < 4; ++i) {
        const unsigned start = m_sessions.start[static_cast<size_t>(i)], end = m_sessions.end[static_cast<size_t>(i)];
        if (start == end) continue;
        // Rounds up to the first full hour of the session: a start at 33300, which is 9:15, gives
        // 36899 / 3600 = 10.
        int firstHour = static_cast<int>((start + 3599) / 3600);
        // A second session that starts where the first one ended would repeat that hour. With
        // 43200 for both, firstHour goes from 12 to 13. The remainder makes an end at 86400 equal
        // to a start at 0.
        if (i == 1 && m_sessions.end[0] % 86400 == start % 86400) ++firstHour;
        // A session that runs over midnight has hours above 24. The position uses hour 25 as it
        // is, while the label takes 25 % 24 and reads "1:00".
        for (int hour = firstHour; hour <= static_cast<int>(end / 3600); ++hour) {
            const int t = hour * 3600;
            if (static_cast<unsigned>(t) < start) continue;
            const CSize size = HourLabelSize(pDC, font, hour % 24);
            const int x = TimeToX(curve, t, FALSE);
            // A label is left out if it would touch the one before or reach the strip's right
            // edge. The grid line below is drawn all the same.
            if ((!drawn || prevRight < x - size.cx / 2) && x + size.cx / 2 < strip.right) {
                // A glyph may stand out of its advance by a little: the
                // label is left out only well clear of the clip.
                if (!Misses(paintClip, x - size.cx / 2 - size.cy, strip.top, x + size.cx / 2 + size.cy, strip.bottom))
                    DrawCellText(pDC, HourLabel(hour % 24), x - size.cx / 2, strip.top, &strip, font,
                                 SchemeColor(74), SchemeColor(20), 0);
                if (!Misses(paintClip, x, curve.bottom, x + 1, curve.bottom + size.cy / 2))
                    pDC->FillSolidRect(x, curve.bottom, 1, size.cy / 2, SchemeColor(74));
                // Updated even when the label itself missed the clip. A partial paint thus chooses
                // the same labels as a full one.
                prevRight = x + size.cx / 2 + gap;
                drawn = true;
            }
            // The lines next to the left and right border are left out, as they would run into it.
            if (x != curve.left + 1 && x != curve.right - 1 && !Misses(paintClip, x, curve.top + 1, x + 1, curve.bottom))
                CDrawFunc::DrawArtLine(pDC, x, curve.top + 1, x, curve.bottom, kGridPattern, SchemeColor(73),
                                       SchemeColor(20));
        }
    }
}

void CTickChartWnd::CheckHourLabelFont(CFontRef* font) {
    // The kept sizes hold for one font in one state. When the pointer or the stamp differs they
    // are all marked unknown and measured again on demand.
    if (font != m_hourLabelFont || !FontStampHolds(m_hourLabelFonts, GetHostModeData())) {
        m_hourLabelFont = font;
        m_hourLabelKnown = {};
    }
}

CSize CTickChartWnd::HourLabelSize(CDC* pDC, CFontRef* font, int label) {
    const auto measure = [&] {
        return font->CalcTextSizeCached(pDC, label == kZeroLabel ? CString("0") : HourLabel(label));
    };
    // Labels outside the table, or a font other than the noted one, are measured directly and
    // leave the table untouched.
    if (label < 0 || label > kZeroLabel || font != m_hourLabelFont) return measure();
    const auto i = static_cast<size_t>(label);
    if (!m_hourLabelKnown[i]) {
        m_hourLabelSizes[i] = measure();
        m_hourLabelKnown[i] = true;
    }
    return m_hourLabelSizes[i];
}

void CTickChartWnd::DrawTickTimeAxis(CDC* pDC, CStockKey* key, const CRect& strip, const CRect& curve) {
    CFontRef* font = GetChartFont(1);
    if (!font || m_nTickFirst < 0) return;
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (n <= 0) return;
    const int gap = std::max<int>(font->CalcTextSizeCached(pDC, "0").cx, 3);
    int prevRight = -1;
    // Compared with the text of each trade, so trades at the very start that read "00:00" get no
    // label.
    CString prev = "00:00";
    const CRect paintClip = PaintClip(pDC);
    for (int i = m_nTickFirst; i < n; ++i) {
        CString text;
        GetTickFieldString(key, m_nTradeTickKind, i, kTickTime, text, 1);
        // Several trades share one time text. A label is tried where the text changes, and a trade
        // without a time is passed over.
        if (text == "--" || text.IsEmpty() || text == prev) continue;
        const CSize size = font->CalcTextSizeCached(pDC, text);
        const int x = TickIndexToX(curve, i);
        // The positions are taken to grow with the index, so the first label past the right edge
        // ends the walk.
        if (x + size.cx / 2 >= strip.right) break;
        // prevRight already contains one gap and the test asks for another, which leaves at least
        // two between neighbouring labels.
        if (prevRight < x - size.cx / 2 - gap) {
            // A time is wider than the strip's margin left of the curve: the
            // first label is kept whole inside the strip.
            const int left = std::max<int>(x - size.cx / 2, strip.left);
            if (!Misses(paintClip, left - size.cy, strip.top, left + size.cx + size.cy, strip.bottom))
                DrawCellText(pDC, text, left, strip.top, &strip, font, SchemeColor(74), SchemeColor(20), 0);
            prevRight = x + size.cx / 2 + gap;
            // The vertical limits are set so wide that the column alone decides. The first shown
            // trade gets no line, since it stands at the start of the curve.
            if (i != m_nTickFirst && !Misses(paintClip, x, INT_MIN / 2, x + 1, INT_MAX / 2)) {
                CDrawFunc::DrawArtLine(pDC, x, curve.top + 1, x, curve.bottom, kGridPattern, SchemeColor(73),
                                       SchemeColor(20));
                pDC->FillSolidRect(x, curve.bottom, 1, size.cy / 2, SchemeColor(74));
            }
        }
        // Set for labels left out as well, so a time without room is not tried again at its next
        // trade.
        prev = text;
    }
}

void CTickChartWnd::DrawAreaBorders(CDC* pDC, const Areas& a) {
    CTickModeData* data = GetHostModeData();
    if (!GetStockKey()) return;
    const COLORREF c = SchemeColor(70);
    // The price area's frame comes first, and the curve area stands in when there is none. The
    // volume strip has a frame of its own in mode 2 only.
    if (!a[kPrice].IsRectEmpty())
        CDrawFunc::DrawChartBorder(pDC, a[kPrice], c, 1);
    else if (!a[kCurve].IsRectEmpty())
        CDrawFunc::DrawChartBorder(pDC, a[kCurve], c, 1);
    if (data && data->GetVolume() == 2 && !a[kVolume].IsRectEmpty()) CDrawFunc::DrawChartBorder(pDC, a[kVolume], c, 1);
    if (!a[kInd].IsRectEmpty()) CDrawFunc::DrawChartBorder(pDC, a[kInd], c, 1);
}

// ---- price scale ----

void CTickChartWnd::DrawPriceScale(CDC* pDC, CStockKey* key, const CRect& column, const CRect& priceArea,
                                   BOOL split) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = GetChartFont(1);
    if (!data || !font || priceArea.IsRectEmpty()) return;
    const BOOL percent = data->GetYLabel() == 2;
    int top = m_nHighPrice, bottom = m_nLowPrice;
    // On the percent scale the range sits inside the percent frame, as the
    // curves and the label values place it.
    CRect area(priceArea);
    // May change the range as well as the rectangle, so everything below uses top, bottom and area
    // in place of the members and priceArea.
    FitPercentRect(key, top, bottom, area);
    int ref = 0;
    const bool refOk = GetRefPrice(key, ref) != FALSE;
    CRect upper = area, lower;
    int splitY = 0;
    const CRect paintClip = PaintClip(pDC);
    if (split) {
        // This return comes before the scale is published, so a chart that cannot be split shows
        // no price lines either.
        if (!refOk || !SplitPriceArea(key, ref, area, upper, lower, splitY)) return;
        ClippedGridLine(pDC, paintClip, area.left + 1, area.right, splitY, kRefPattern, SchemeColor(90),
                        SchemeColor(20));
        // The split line is also the zero line of the price-difference bars, which
        // CalcPriceDiffArea reads later in the same paint.
        m_nDiffBase = splitY;
    } else if (refOk) {
        const int y = PriceToY(ref, area, area, 0, top, bottom, true);
        m_nDiffBase = y;
        if (ref >= bottom && ref <= top && y >= area.top && y < area.bottom)
            ClippedGridLine(pDC, paintClip, area.left + 1, area.right, y, kRefPattern, SchemeColor(90), SchemeColor(20));
    }
    // From here on DrawPriceLine accepts prices in this range.
    m_nScaleTop = top;
    m_nScaleBottom = bottom;
    const int type = key->GetSymbolType();
    const bool futures = type == 2 || type == 3 || type == 4 || type == 15;
    // Found once for the loop. DrawPriceLabel then returns at once if the whole column lies
    // outside the clip, while the grid lines are still drawn.
    m_bPriceLabelsClipped = Misses(paintClip, column) ? TRUE : FALSE;
    for (int p : m_aPriceLabels) {
        if (p == QV_MISSING || p < bottom || p > top) continue;
        const int y = split ? PriceToY(p, upper, lower, ref, top, bottom, false)
                            : PriceToY(p, area, area, 0, top, bottom, true);
        DrawPriceLabel(pDC, key, font, p, column, y, percent);
        // The reference line is already there with its own pattern, and a grid line over it would
        // mix the two.
        if (refOk && p == ref) continue;
        if (y - area.top <= 3) continue;
        // Near the split line a grid line would crowd it. Futures give up just the line on the
        // same row, other symbols those up to 2 rows away.
        if (split && (futures ? y == splitY : std::abs(y - splitY) <= 2)) continue;
        ClippedGridLine(pDC, paintClip, area.left + 1, area.right, y, kGridPattern, SchemeColor(73), SchemeColor(20));
    }
}

void CTickChartWnd::DrawPriceLabel(CDC* pDC, CStockKey* key, CFontRef* font, int price, const CRect& column, int y,
                                   BOOL percent) {
    // The label is drawn inside its column only.
    if (IsPriceLabelColumnClipped()) return;
    // The limits are compared as formatted text, so a label takes the limit colours when it reads
    // the same as the limit price.
    CString up, down, text;
    const bool haveUp = GetFieldString(key, 10, up, 0) != QV_MISSING;
    const bool haveDown = GetFieldString(key, 11, down, 0) != QV_MISSING;
    const int refField = GetField(key, 6);
    key->GetPriceString(price, text, 0);
    int fg = 22, bg = 20;
    if (haveUp && up == text) {
        fg = 347;
        bg = 31;
    } else if (!haveDown || down != text) {
        if (price == QV_MISSING) {
            text = "--";
            fg = 27;
        } else {
            // A price above field 6 takes colour 28, one below it 29 and an equal one 27. Without
            // that field there is nothing to compare with, and it is 27 as well.
            fg = price > refField ? 28 : (price < refField ? 29 : 27);
            if (refField == QV_MISSING) fg = 27;
        }
    } else {
        fg = 348;
        bg = 33;
    }
    // The ratio replaces the text after the colours have been chosen, so a percent label is
    // coloured like its price.
    if (percent) {
        int ref = 0;
        if (!GetRefPrice(key, ref) || price == QV_MISSING) return;
        key->GetPriceChangeRatioString(price, ref, text, 0);
    }
    const CSize size = font->CalcTextSizeCached(pDC, text);
    CRect cell(column.right - size.cx, y - size.cy / 2, column.right, y - size.cy / 2 + size.cy);
    // The limit backgrounds are filled by hand over the whole cell; background 20 is what the
    // column already has.
    if (bg != 20) pDC->FillSolidRect(&cell, SchemeColor(bg));
    DrawCellText(pDC, text, column.right - size.cx, y - size.cy / 2, &column, font, SchemeColor(fg), SchemeColor(bg),
                 0);
}

// ---- volume ----

namespace {

// Missing mode data counts as the logarithmic scale.
bool LinearScale(CTickModeData* data) { return data && data->GetVolumeScale() == 1; }

// The scale maximum of the volume bars: the largest volume on a linear
// scale, the power of ten that covers it on a logarithmic one.
double ScaleMaximum(int volMax, bool linear, bool overlaid, int h, int lh) {
    if (linear) return volMax;
    // Raising the volume to at least 10 keeps the logarithm at 1 or more, so there is no logarithm
    // of 0.
    const double m = std::max(volMax, 10);
    // Overlaid bars get the next power above: 1000 gives exponent 4, as does 5000. Otherwise an
    // exact power suffices and 1000 gives 3. The 1e-9 stops a logarithm that comes out a hair
    // above 3 from being rounded up to 4.
    int e = overlaid ? static_cast<int>(std::log10(m)) + 1 : static_cast<int>(std::ceil(std::log10(m) - 1e-9));
    if (overlaid) return std::pow(10.0, e);
    const int denom = h - lh - 1;
    // Stretches the exponent by the strip's height over the height less one label line, to make
    // room at the top. With h 101, lh 12 and e 4 this is 400 / 88 = 4.55, rounded to 5, so the
    // scale ends at 100000.
    const int n = denom > 0 ? static_cast<int>(std::floor(e * (h - 1.0) / denom + 0.5)) : e;
    return std::pow(10.0, n);
}

} // namespace

// Uses the same inputs as the drawing functions, so a position computed from it agrees with the
// bars. 0 means that there is no scale.
double CTickChartWnd::VolumeScaleMaximum(CDC* pDC, const CRect& area, BOOL& linear) {
    CTickModeData* data = GetHostModeData();
    linear = LinearScale(data);
    if (!data || area.IsRectEmpty() || m_nVolMax <= 0) return 0;
    return ScaleMaximum(m_nVolMax, linear != FALSE, m_nVolMode == 2, area.Height(), GetDigitLineHeight(pDC));
}

void CTickChartWnd::DrawVolumeLabels(CDC* pDC, const Areas& a) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    CFontRef* font = GetChartFont(1);
    if (!key || !data || !font) return;
    const bool linear = LinearScale(data);
    const bool overlaid = m_nVolMode == 2;
    if (overlaid && linear && m_nHighPrice == 0 && m_nLowPrice == 0) return;
    const CRect& area = a[kVolume];
    const CRect& column = overlaid ? a[kOverVolLabel] : a[kVolLabel];
    if (area.IsRectEmpty()) return;
    const int lh = GetDigitLineHeight(pDC);   // the digit line of `font`: the labels stand this far apart
    const double maximum = ScaleMaximum(m_nVolMax, linear, overlaid, area.Height(), lh);
    if (maximum <= 0) return;
    const CString id = key->GetID();
    const int volRef = GetField(key, 13), unit = GetField(key, 128);
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    // Formatted texts are kept and found again by everything the formatting depends on. A value
    // that is new takes the next slot in turn, so the oldest entry is the one that goes. The text
    // is returned as a copy and outlives its slot.
    const auto textOf = [&](int v) {
        for (const VolumeLabelText& e : m_volumeTexts)
            if (e.set && e.value == v && e.ref == volRef && e.unit == unit && e.type == type && e.sub == sub &&
                e.id == id)
                return e.text;
        VolumeLabelText& e = m_volumeTexts[m_nNextVolumeText];
        m_nNextVolumeText = (m_nNextVolumeText + 1) % m_volumeTexts.size();
        e = VolumeLabelText{id, CString(), type, sub, v, volRef, unit, true};
        FormatQuoteValue(id, type, sub, &e.text, v, kTickVolume, volRef, unit, nullptr, 0);
        return e.text;
    };
    // The text of the scale's foot, 0 on a linear scale and 1 on a logarithmic one. A further
    // label that would read the same is not shown.
    const CString base = textOf(linear ? 0 : 1);
    CRect clip(column);
    // Overlaid labels start at the column's left edge and may run on into the chart, so their clip
    // is made 200 pixels wide.
    if (overlaid) clip = CRect(column.left, column.top, column.left + 200, column.bottom);
    int prev = INT_MIN;
    const CRect paintClip = PaintClip(pDC);
    for (int k = 0; k < 4; ++k) {
        const int v = m_aVolLabels[static_cast<size_t>(k)];
        const CString text = textOf(v);
        const int y = VolumeToY(v, area, linear, maximum);
        // A logarithmic label within one text line of the top ends the loop, and its grid line
        // goes with it.
        if (!linear && !overlaid && y < area.top + lh) break;
        const bool showText = k == 0 || (text != base && (linear ? v != prev : true));
        // On a linear scale a label that is left out loses its grid line as well; on a logarithmic
        // one the line is still drawn.
        if (linear && !showText) continue;
        if (linear && !overlaid && y < area.top + lh) break;
        if (showText && !Misses(paintClip, clip)) {
            const CSize size = font->CalcTextSizeCached(pDC, text);
            const int x = overlaid ? column.left : column.right - size.cx;
            DrawCellText(pDC, text, x, y - size.cy / 2, &clip, font, SchemeColor(21), SchemeColor(20), 0);
        }
        if (!overlaid && v != 0)
            ClippedGridLine(pDC, paintClip, area.left + 1, area.right, y, kGridPattern, SchemeColor(73),
                            SchemeColor(20));
        prev = v;
    }
}

void CTickChartWnd::DrawMinVol(CDC* pDC, CRect area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    const int n = GetTickCurrentIndex(key, m_nMinuteTickKind);
    if (!key || !data || n < 0 || m_sessions.Count() == 0 || !GetColorScheme()) return;
    const bool linear = LinearScale(data);
    const double maximum = ScaleMaximum(m_nVolMax, linear, m_nVolMode == 2, area.Height(), GetDigitLineHeight(pDC));
    if (maximum <= 0) return;
    CPen* old = pDC->SelectObject(m_volumePen.Get(PS_SOLID, 1, SchemeColor(75)));
    // The last row of the strip, where its border runs. LineTo leaves out its end point, so a bar
    // stops just above.
    const int baseline = area.bottom - 1;
    if (data->GetChart() != 3) area.left += kStub;
    const CRect clip = PaintClip(pDC);
    // Nothing would show, so the walk is saved. The pen has to go back first, as m_volumePen must
    // not stay selected.
    if (clip.IsRectEmpty()) {
        pDC->SelectObject(old);
        return;
    }
    m_drawState.volume.last = n - 1;
    // In a partial paint the bars left of the clip are already in place, and the walk can start
    // near it.
    const int start = StartIndex(key, m_nMinuteTickKind, area, clip, m_drawState.volume, FALSE);
    const bool logSteps = LogPerformance() != FALSE;
    const long long began = logSteps ? NowMs() : 0;
    const TickRows rows(*this, key, m_nMinuteTickKind);
    const int cTime = rows.Field(kTickTime), cMinuteVolume = rows.Field(kMinuteVolume),
              cVolume = rows.Field(kTickVolume);
    for (int i = start; i < n; ++i) {
        const int t = rows.At(i, cTime);
        if (!IsValidSecondOfDay(t)) continue;
        int v = rows.At(i, cMinuteVolume);
        // A record without a minute volume is drawn with its trade volume.
        if (v == QV_MISSING) v = rows.At(i, cVolume);
        if (!IsValidNonNegative(v)) continue;
        const int x = TimeToX(area, t, FALSE);
        const int y = VolumeToY(v, area, linear, maximum);
        // A bar is one column wide: one well beside the clip box draws
        // nothing (the pen is left where the bar would have left it).
        if (x >= clip.left - 1 && x <= clip.right) {
            pDC->MoveTo(x, y);
            pDC->LineTo(x, baseline);
        } else {
            pDC->MoveTo(x, baseline);
        }
        // Equality counts too. When the same bar is met again after a change of size, its position
        // is refreshed, and of two equal volumes the later one is marked.
        if (y <= baseline && v >= m_nMaxMinVol) {
            m_nMaxMinVolShown = m_nMaxMinVol;
            m_nMaxMinVol = v;
            m_nMaxMinVolX = x;
            m_nMaxMinVolY = y;
            m_bMaxMinVolSet = TRUE;
        }
    }
    pDC->SelectObject(old);
    if (logSteps) {
        const long long ms = NowMs() - began;
        // A full walk from record 0 is logged however fast it was, a partial one only if it took
        // more than 10 milliseconds.
        if (ms > 10 || start == 0)
            ChartLog().Write(QVLOG_INFO,
                             "[%s]TickChart DrawMinVol Clip(%d, %d), Start:%d, End:%d over elapse([%d]millisecs)!",
                             key->GetID().GetString(), static_cast<int>(clip.left), static_cast<int>(clip.right),
                             start, n, static_cast<int>(ms));
    }
}

// Draws one bar for each shown trade. It sets no largest-volume mark; that one belongs to the
// minute bars.
void CTickChartWnd::DrawTickVol(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data || m_nTickFirst < 0) return;
    const bool linear = LinearScale(data);
    const double maximum = ScaleMaximum(m_nVolMax, linear, m_nVolMode == 2, area.Height(), GetDigitLineHeight(pDC));
    if (maximum <= 0) return;
    CPen* old = pDC->SelectObject(m_volumePen.Get(PS_SOLID, 1, SchemeColor(75)));
    const int baseline = area.bottom - 1;
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    for (int i = m_nTickFirst; i < n; ++i) {
        // Excluded trades are left out here as they are in DrawTickPrice, so bars and curve agree.
        if (IsSkippedTick(i)) continue;
        const int v = GetTickField(key, m_nTradeTickKind, i, kTickVolume);
        if (v == QV_MISSING || v <= 0) continue;
        const int x = TickIndexToX(area, i);
        pDC->MoveTo(x, VolumeToY(v, area, linear, maximum));
        pDC->LineTo(x, baseline);
    }
    pDC->SelectObject(old);
}

void CTickChartWnd::DrawMaxMinVol(CDC* pDC, const Areas& a) {
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    CFontRef* font = GetChartFont(1);
    if (!pDC || !data || !key || !font || !GetColorScheme() || !data->GetShowMaxMinuteVol() || !m_bMaxMinVolSet)
        return;
    CRect area;
    // The bars lie over the price area in mode 3 and in their own strip in mode 2. For another
    // mode area stays empty and no mark is drawn.
    if (data->GetVolume() == 3)
        area = a[kPrice];
    else if (data->GetVolume() == 2)
        area = a[kVolume];
    if (area.IsRectEmpty() || !area.PtInRect(CPoint(m_nMaxMinVolX, m_nMaxMinVolY)) || m_nMaxMinVol <= 0) return;
    CString value;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &value, m_nMaxMinVol, kTickVolume,
                     GetField(key, 13), GetField(key, 128), nullptr, 0);
    if (value.IsEmpty()) return;
    CFont* oldFont = pDC->SelectObject(font->GetFont());
    CString text;
    CRect rc;
    if (PlaceMaxMinVolLabel(pDC, area, value, text, rc)) {
        const int oldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF oldColour = pDC->SetTextColor(SchemeColor(445));
        pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(oldColour);
        pDC->SetBkMode(oldMode);
        // Kept for StartIndex, which redraws the whole curve when the clip may cover this label.
        m_rcMaxMinVol = rc;
    }
    pDC->SelectObject(oldFont);
}

// Measures with the font selected in pDC, so the caller selects the mark font first. The size is
// taken with the arrow in front and used for both forms of the text.
BOOL CTickChartWnd::PlaceMaxMinVolLabel(CDC* pDC, const CRect& area, const CString& value, CString& text, CRect& rc) {
    if (!pDC || area.IsRectEmpty() || value.IsEmpty()) return FALSE;
    CString before, after;
    before.LoadString(39145);
    after.LoadString(39146);
    CRect calc(0, 0, 0, 0);
    pDC->DrawText(before + value, &calc, DT_CALCRECT | DT_SINGLELINE);
    bool arrowAfter = false;
    if (!PlaceVolumeMarkLabel(CPoint(m_nMaxMinVolX, m_nMaxMinVolY), calc.Size(), area, m_rcMaxMark, m_rcMinMark, rc,
                              arrowAfter))
        return FALSE;
    text = arrowAfter ? value + after : before + value;
    return TRUE;
}

// ---- price curves ----

void CTickChartWnd::DrawStrokeWithTails(CDC* pDC, CPen* flat, CPen* rise, CPen* fall, int closeBefore, int close,
                                        int x, int y, int yEnd, int yAbove, int yBelow) {
    // The main line takes its colour from the two closes; a missing rise or fall pen is replaced
    // by the flat one. This function selects pens without putting the former one back, which is
    // left to the caller.
    if (!pDC || !flat) return;
    pDC->SelectObject(close > closeBefore && rise ? rise : (close < closeBefore && fall ? fall : flat));
    pDC->LineTo(x, y);
    // A tail is drawn only where it has a length. The final MoveTo puts the pen at yEnd for the
    // next stroke.
    if (yAbove != yEnd) {
        pDC->SelectObject(rise ? rise : flat);
        pDC->MoveTo(x, yAbove);
        pDC->LineTo(x, yEnd);
    }
    if (yBelow != yEnd) {
        pDC->SelectObject(fall ? fall : flat);
        pDC->MoveTo(x, yBelow);
        pDC->LineTo(x, yEnd);
    }
    pDC->MoveTo(x, yEnd);
}

int CTickChartWnd::StartIndex(CStockKey* key, int kind, const CRect& area, const CRect& clip,
                              const TickChartDrawState::Curve& curve, BOOL buckets) {
    // Finds the record from which a partial paint may start. Without a remembered restart, or with
    // a clip as wide as the area, the whole curve is drawn.
    if (curve.restart == -1 || clip.Width() >= area.Width()) return 0;
    // A clip box that is a mark's (the highest and lowest price, the
    // largest volume: now or as last drawn) redraws the whole curve.
    const std::pair<const CRect*, const CRect*> pairs[] = {{&m_rcMaxMark, &m_rcMaxMarkShown},
                                                            {&m_rcMinMark, &m_rcMinMarkShown},
                                                            {&m_rcMaxMinVol, &m_rcMaxMinVolShown}};
    for (const auto& [now, shown] : pairs) {
        CRect marks;
        marks.UnionRect(now, shown);
        if (marks.Width() > 0 && clip.Width() >= marks.Width()) return 0;
    }
    // The remembered record serves if it lies left of the clip. Otherwise the walk goes back to
    // one more than 2 pixels left of it, so that the stroke entering the clip is drawn: for a clip
    // at 300 that is the first with x below 298.
    if (curve.restartX < clip.left) return curve.restart;
    for (int i = curve.restart - 1; i >= 0; --i) {
        const int t = buckets ? m_arrBuckets[static_cast<size_t>(i)].nTime : GetTickField(key, kind, i, kTickTime);
        if (!IsValidSecondOfDay(t)) continue;
        if (TimeToX(area, t, FALSE) < clip.left - 2) return i;
    }
    return 0;
}

void CTickChartWnd::DrawPriceCurves(CDC* pDC, const CRect& area) {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || !data) return;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    // The same computation places the curves, the price lines and the marks, which is what keeps
    // them on top of each other.
    if (!CalcPriceScale(key, area, upper, lower, top, bottom, ref, single)) return;
    const int count = IsSecsMode() ? m_nBucketsUsed : GetTickCurrentIndex(key, PriceTickKind());
    // The benchmarks first, so that the symbol's curve lies on top.
    if (IsBenchmarkShown()) DrawBenchmarkCurves(pDC, key, upper, lower, top, bottom, ref, single);
    // Tick mode places its points by trade index and has no stub, so it has a drawing function of
    // its own.
    if (m_bTickMode) {
        DrawTickPrice(pDC, key, upper, lower, top, bottom, ref, count, single);
        return;
    }
    const long long start = NowMs();
    DrawMinPrice(pDC, key, upper, lower, top, bottom, ref, count, single, IsSecsMode());
    const long long ms = NowMs() - start;
    if (LogPerformance() && ms > 10)
        ChartLog().Write(QVLOG_INFO, "[%s]TickChart DrawMinPrice over elapse([%d]millisecs)!", key->GetID().GetString(),
                         static_cast<int>(ms));
}

void CTickChartWnd::DrawMinPrice(CDC* pDC, CStockKey* key, CRect upper, CRect lower, int top, int bottom, int ref,
                                 int count, BOOL single, BOOL buckets) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !key || count <= 0 || !GetColorScheme() || !data || m_sessions.Count() == 0) return;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    const int chart = data->GetChart();
    // Selects the flat pen now and puts the DC's own pen back when the function is left, also by
    // the early return further down.
    PenSet pens(pDC, m_curvePens, data->GetLineWidth(), SchemeColor(78), SchemeColor(76), SchemeColor(77),
                data->GetLineColor() == 2, buckets != FALSE);
    const auto yOf = [&](int price) { return PriceToY(price, upper, lower, ref, top, bottom, single != FALSE); };
    const int x0 = TimeToX(upper, static_cast<int>(m_sessions.start[0]), FALSE);
    const int y0 = yOf(ref);
    const CRect clip = PaintClip(pDC);
    // The stub and the reference line are level: one that passes well clear
    // of the clip box (by more than the pen is wide) draws nothing, and the
    // pen moves on as the line would take it (the pens are solid: no dash
    // pattern goes on from it).
    const int reach = std::max(data->GetLineWidth(), 1) + 2;
    int at = x0;
    const auto levelTo = [&](int x) {
        if (Misses(clip, std::min(at, x) - reach, y0 - reach, std::max(at, x) + reach + 1, y0 + reach + 1))
            pDC->MoveTo(x, y0);
        else
            pDC->LineTo(x, y0);
        at = x;
    };
    pDC->MoveTo(x0, y0);
    // upper and lower are copies, so moving their left edge past the stub shifts the records here
    // and nothing in the caller.
    if (chart != 3) {
        levelTo(x0 + kStub);
        upper.left += kStub;
        lower.left += kStub;
    }
    if (clip.IsRectEmpty()) return;
    // Seconds and minutes keep separate restart positions, as their record indices do not
    // correspond.
    TickChartDrawState::Curve& state = buckets ? m_drawState.secsPrice : m_drawState.minutePrice;
    state.last = count - 1;
    const int kind = m_nMinuteTickKind;
    const int restartAt = StartIndex(key, kind, upper, clip, state, buckets);
    // Two records before the restart give the strokes their extent.
    const int start = std::max(restartAt - 2, 0);

    struct Rec {
        int time, open, high, low, close;
    };
    // The minute records' columns are looked up once for the walk.
    const TickRows rows(*this, key, kind);
    const int cTime = rows.Field(kTickTime), cOpen = rows.Field(kMinuteOpen), cHigh = rows.Field(kMinuteHigh),
              cLow = rows.Field(kMinuteLow), cClose = rows.Field(kMinuteClose);
    const auto read = [&](int i) {
        Rec r{};
        if (buckets) {
            const TickBucket& b = m_arrBuckets[static_cast<size_t>(i)];
            r = {b.nTime, b.nOpen, b.nHigh, b.nLow, b.nClose};
        } else {
            r = {rows.At(i, cTime), rows.At(i, cOpen), rows.At(i, cHigh), rows.At(i, cLow), rows.At(i, cClose)};
        }
        return r;
    };
    // Both ends of a session belong to it.
    const auto inSession = [&](int t) {
        for (int s = 0; s < m_sessions.Count(); ++s)
            if (m_sessions.start[static_cast<size_t>(s)] <= static_cast<unsigned>(t) &&
                static_cast<unsigned>(t) <= m_sessions.end[static_cast<size_t>(s)])
                return true;
        return false;
    };
    // The reference line runs from the stub to the first drawable record.
    int firstTime = QV_MISSING;
    // Searched from record 0 even in a partial paint, so the reference line ends at the same place
    // as in a full one.
    for (int i = 0; i < count; ++i) {
        const Rec r = read(i);
        if (TimeOk(r.time) && usable(r.close) && inSession(r.time)) {
            firstTime = r.time;
            break;
        }
    }
    // With no drawable record the line runs to the time of the last one.
    if (firstTime == QV_MISSING) firstTime = read(count - 1).time;
    if (!buckets) firstTime -= firstTime % 60;
    Point p;
    p.x = TimeToX(upper, firstTime, FALSE);
    levelTo(p.x);
    p.yOpen = p.yHigh = p.yLow = p.yClose = y0;
    // The first point stands on the reference price, so the first real record is coloured by its
    // rise or fall against it.
    p.close = p.closeBefore = ref;
    p.yHighBefore = p.yLowBefore = y0;
    // A stroke runs from where the pen stands down its point's column,
    // through no row but those of the pen and the point: one that passes
    // well clear of the clip box (the records before a trade's strip) draws
    // nothing and only moves the pen to where the stroke leaves it.
    POINT pen{p.x, y0};
    // Chart 4 is a line of closes and takes the compact stroke. Seconds buckets and the charts 5
    // and 6 show the whole column from high to low.
    const bool full = chart != 4 && (buckets || chart == 6 || chart == 5);
    const auto draw = [&](const Point& q) {
        Point s = q;
        // With the four heights made equal, each branch of CompactStroke ends at the close.
        if (chart == 4) s.yOpen = s.yHigh = s.yLow = q.yClose;
        const POINT end = full ? FullStrokeEnd(s) : CompactStrokeEnd(s);
        const int top = std::min({static_cast<int>(pen.y), s.yOpen, s.yHigh, s.yLow, s.yClose});
        const int bottom = std::max({static_cast<int>(pen.y), s.yOpen, s.yHigh, s.yLow, s.yClose});
        if (Misses(clip, std::min<int>(pen.x, s.x) - reach, top - reach, std::max<int>(pen.x, s.x) + reach + 1,
                   bottom + reach + 1)) {
            pDC->MoveTo(end.x, end.y);
        } else {
            pens.Select(s.close, s.closeBefore);
            if (full)
                FullStroke(pDC, s);
            else
                CompactStroke(pDC, s);
        }
        // Kept in step with the DC's pen position, since the next extent test starts from here.
        pen = end;
    };
    const bool logSteps = LogPerformance() != FALSE;
    const long long began = logSteps ? NowMs() : 0;
    bool metSession = false;
    for (int i = start; i < count; ++i) {
        Rec r = read(i);
        if (!TimeOk(r.time)) continue;
        // Records before the first one inside a session are dropped. After that the test is not
        // repeated, so a record between two sessions stays in the curve.
        if (!metSession) {
            if (!inSession(r.time)) continue;
            metSession = true;
        }
        if (!usable(r.close)) continue;
        const int x = TimeToX(upper, r.time, FALSE);
        const int y = yOf(r.close);
        if (x <= 0 || y <= 0) continue;
        // Filled in before the extremes are compared, so a missing high or low cannot become the
        // day's mark. An open of 100 and a close of 98 without a low give a low of 98.
        if (!usable(r.open)) r.open = r.close;
        if (!usable(r.high)) r.high = std::max(r.open, r.close);
        if (!usable(r.low)) r.low = std::min(r.open, r.close);
        // A strictly higher price is needed, so the earliest of equal highs keeps the mark. A
        // record that steps back in x is not drawn and does not count.
        if (r.high > m_nMaxPrice && x >= p.x) {
            m_nMaxPrice = r.high;
            m_nMaxPriceIdx = r.time;
        }
        if (r.low < m_nMinPrice) {
            if (x < p.x) continue;
            m_nMinPrice = r.low;
            m_nMinPriceIdx = r.time;
        }
        if (x < p.x) continue;
        // Drawing lags one record behind: the point before is drawn now, and the last one after
        // the loop.
        draw(p);
        Point q;
        q.x = x;
        q.yOpen = yOf(r.open);
        q.yHigh = yOf(r.high);
        q.yLow = yOf(r.low);
        q.yClose = y;
        q.close = r.close;
        q.closeBefore = p.close;
        // For the line of closes the previous close stands for both the high and the low, matching
        // the heights made equal in draw.
        q.yHighBefore = chart == 4 ? p.yClose : p.yHigh;
        q.yLowBefore = chart == 4 ? p.yClose : p.yLow;
        p = q;
    }
    if (logSteps) {
        const long long ms = NowMs() - began;
        if (ms > 10 || restartAt == 0)
            ChartLog().Write(QVLOG_INFO,
                             buckets ? "[%s]TickChart DrawSecsPrice Clip(%d, %d), Start:%d, End:%d over "
                                       "elapse([%d]millisecs)!"
                                     : "[%s]TickChart DrawMinPrice Clip(%d, %d), Start:%d, End:%d over "
                                       "elapse([%d]millisecs)!",
                             key->GetID().GetString(), static_cast<int>(clip.left), static_cast<int>(clip.right),
                             restartAt, count, static_cast<int>(ms));
    }
    // The last point has no successor to trigger its stroke. If no record was usable, this is
    // still the starting point on the reference price.
    draw(p);
}

void CTickChartWnd::DrawTickPrice(CDC* pDC, CStockKey* key, const CRect& upper, const CRect& lower, int top,
                                  int bottom, int ref, int count, BOOL single) {
    CTickModeData* data = GetHostModeData();
    if (!data || m_nTickFirst < 0 || m_nTickFirst >= count) return;
    PenSet pens(pDC, m_curvePens, data->GetLineWidth(), SchemeColor(78), SchemeColor(76), SchemeColor(77),
                data->GetLineColor() == 2, false);
    bool havePrev = false;
    int px = 0, py = 0, pprice = 0;
    for (int i = m_nTickFirst; i < count; ++i) {
        if (IsSkippedTick(i)) continue;
        const int price = GetTickField(key, m_nTradeTickKind, i, kTickPrice);
        if (price == 0 || price == QV_MISSING) continue;
        const int x = TickIndexToX(upper, i);
        const int y = PriceToY(price, upper, lower, ref, top, bottom, single != FALSE);
        // The first usable trade, or a position of 0 on either side, moves the pen without a line.
        if (!havePrev || px == 0 || py == 0 || x == 0 || y == 0) {
            pDC->MoveTo(x, y);
        } else if (x < 0 || y < 0) {
        } else if (x < px) {
            // A trade that would step back is ignored and does not become the previous point, so
            // the next one is joined to the point before it.
            continue;
        } else {
            pens.Select(price, pprice);
            pDC->LineTo(x, y);
            // An extreme whose trade now lies before the first shown one is replaced by the price
            // at hand, whatever that is, and grows again from there. The mark thus belongs to a
            // trade on the chart.
            if ((m_nMaxPriceIdx != QV_MISSING && m_nMaxPriceIdx < m_nTickFirst) || price > m_nMaxPrice) {
                m_nMaxPrice = price;
                m_nMaxPriceIdx = i;
            }
            if ((m_nMinPriceIdx != QV_MISSING && m_nMinPriceIdx < m_nTickFirst) || price < m_nMinPrice) {
                m_nMinPrice = price;
                m_nMinPriceIdx = i;
            }
        }
        havePrev = true;
        px = x;
        py = y;
        pprice = price;
    }
}
