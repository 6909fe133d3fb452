// The ex-dividend and ex-rights marks: matching the events to the bars,
// the icons and the balloon.
#include "chart/drmarks.h"

#include "chart/taindicator.h"
#include "chart/tadate.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "dizi/balloonhelp.h"
#include "pages/modes/chartpointmarker.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "tafreq.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Places dividend and rights events on the bars of a chart and explains them in a balloon.
// ShowMarks and ShowMarksByDate each choose the bars, give each an anchor point and the date of
// the following chosen bar, then pass them to BuildAreas and DrawIcons. BuildAreas groups the
// matching events by anchor in m_areas, and DrawIcons stores there the rectangle each icon covers.
// OnMouseMove tests those rectangles, so it finds nothing until a drawing pass has filled them.
int ToInt(const CString& s) { return std::atoi(s.GetString()); }

int LocalToday() {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

// Falls back to the trade date when the bar carries no date of its own.
int BarDateOf(const QVHistData& b) { return b.date > 0 ? b.date : b.tradeDate; }

} // namespace

CDRMarks::CDRMarks() = default;

CDRMarks::~CDRMarks() { CloseBalloon(); }

// Decides whether an event belongs to a bar, with dates as yyyymmdd numbers. The week test comes
// before the check for equal years, so a week that spans New Year can still match.
bool CDRMarks::EventMatches(int freq, int event, int bar, int next, bool last) {
    if (freq == 9 || freq == 12) {
        if (!tadate::IsValid(event) || !tadate::IsValid(bar)) return false;
        return tadate::WeekStart(event) == tadate::WeekStart(bar);
    }
    if (bar == 0 || event == 0 || bar / 10000 != event / 10000) return false;
    const int bm = bar / 100 % 100, em = event / 100 % 100;
    switch (freq) {
    case 16: return true;
    // Months are grouped by whole division from zero: June gives 5 / 6 = 0 and July 6 / 6 = 1, so
    // they fall in different halves. The quarter case below works alike with 3.
    case 15: return (bm - 1) / 6 == (em - 1) / 6;
    case 14: return (bm - 1) / 3 == (em - 1) / 3;
    case 10:
    case 13: return bm == em;
    // A bar also takes the events up to the next chosen bar: with bars on 20240510 and 20240513,
    // an event on 20240511 goes to the first. The last bar has no successor to bound it, so there
    // the dates must be equal.
    default: return last ? event == bar : bar <= event && event < next;
    }
}

// Events that share an anchor share one area and so one icon. Texts stay in ascending date order,
// and one with an equal date goes after those already there.
void CDRMarks::AddEvent(POINT anchor, const TipText& text) {
    auto area = std::find_if(m_areas.begin(), m_areas.end(),
                             [&](const MarkArea& a) { return a.Anchor.x == anchor.x && a.Anchor.y == anchor.y; });
    if (area == m_areas.end()) {
        m_areas.push_back(MarkArea{});
        // The iterator is taken again because push_back may have moved the vector's storage.
        area = m_areas.end() - 1;
        area->Anchor = anchor;
    }
    const int date = ToInt(text.Date);
    auto at = std::find_if(area->Texts.begin(), area->Texts.end(), [&](const TipText& t) { return ToInt(t.Date) > date; });
    area->Texts.insert(at, text);
}

RECT CDRMarks::InsetBarRect(int left, int top, int right, int bottom, int w) {
    // The right side gives up the rest of the bar width, which matters when it is odd: a width of
    // 5 moves left in by 3 and right in by 4.
    if (w > 0) return RECT{left + w / 2 + 1, top, right + w / 2 - w - 1, bottom};
    return RECT{left + 1, top, right - 1, bottom};
}

void CDRMarks::SetBarCountFrom(CTAObj* chart) {
    // Set even without a chart or price series; the count is then 0, which keeps ShowMarksByDate
    // from moving the last bar next to the one before it.
    m_hasBarCount = 1;
    auto price = chart ? chart->GetPriceSeries() : nullptr;
    m_barCount = price ? price->GetDataEnd() : 0;
}

// A today of 0 means the local date of the machine. Records with fewer than three strings and
// events later than today are skipped.
void CDRMarks::BuildAreas(CStockKey* key, int freq, const std::vector<QVHistDataRef>& chosen, int today) {
    if (today == 0) today = LocalToday();
    const int records = key->GetDBItemCount(kDividendRecords, "");
    for (int r = 0; r < records; ++r) {
        const CStringArray* rec = key->GetDBItemStringArrayAt(kDividendRecords, r, "");
        if (!rec || rec->GetSize() < 3) continue;
        const TipText text{rec->GetAt(0), rec->GetAt(1), rec->GetAt(2)};
        const int d = ToInt(text.Date);
        if (d > today) continue;
        // The search does not stop at the first match, so an event is added to each chosen bar it
        // fits.
        for (size_t k = 0; k < chosen.size(); ++k) {
            const bool last = k + 1 == chosen.size();
            if (EventMatches(freq, d, BarDateOf(*chosen[k].bar), chosen[k].next, last)) AddEvent(chosen[k].anchor, text);
        }
    }
}

void CDRMarks::DrawIcons(CDC* dc, CColorSet* colors, const RECT& rect) {
    // The icons, inside the chart and in the scheme's style.
    const int style = std::clamp(colors->GetStyle(), 0, 2);
    for (MarkArea& a : m_areas) {
        CChartPointMarker icon;
        icon.SetClamp(TRUE);
        // Emptied first, so an icon that could not be drawn leaves no area for the mouse to hit.
        a.Rect = RECT{};
        if (icon.Draw(dc, rect.left, rect.top, rect.right, rect.bottom, a.Anchor.x, a.Anchor.y, style))
            a.Rect = icon.GetDrawnRect();
    }
}

// Returns false when something needed is missing, before the old areas are touched. Once they are
// cleared it returns true, even if no bar qualifies or no frame is available.
bool CDRMarks::ShowMarks(CDC* dc, CStockKey* key, int freq, CTAObj* chart, CColorSet* colors, const RECT& rect,
                         int chartType, int today) {
    if (!dc || !key || !chart || !colors) return false;
    auto price = chart->GetPriceSeries();
    const std::vector<QVHistData>& bars = chart->GetCachedBars();
    if (!price || bars.empty()) return false;
    m_areas.clear();
    // The bars of the window.
    const int first = price->GetLead();
    const int end = std::min(price->GetVisibleEnd(), static_cast<int>(bars.size()));
    std::vector<int> chosen;
    for (int i = first; i < end; ++i) {
        const QVHistData& b = bars[static_cast<size_t>(i)];
        if (b.tradeDate <= 0) continue;
        // Only chart type 0 insists on four valid prices; other types need just a trade date.
        if (chartType == 0) {
            const int t = key->GetSymbolType(), s = key->GetSubType();
            if (!IsValidQuoteValue(b.close, t, s) || !IsValidQuoteValue(b.open, t, s) ||
                !IsValidQuoteValue(b.high, t, s) || !IsValidQuoteValue(b.low, t, s))
                continue;
        }
        chosen.push_back(i);
    }
    TAChartFrame frame;
    if (chosen.empty() || !chart->GetFrame(0, chart->GetMainRect(), &frame)) return true;
    std::vector<QVHistDataRef> refs;
    for (size_t k = 0; k < chosen.size(); ++k) {
        const QVHistData& b = bars[static_cast<size_t>(chosen[k])];
        const bool last = k + 1 == chosen.size();
        QVHistDataRef ref;
        ref.bar = &b;
        // The following chosen bar counts, not the following bar in the series, so events dated on
        // a skipped bar can fall to the bar before it.
        ref.next = BarDateOf(bars[static_cast<size_t>(last ? chosen[k] : chosen[k + 1])]);
        ref.anchor = POINT{frame.BarX(chosen[k]), frame.ValueY(chartType != 0 ? b.high : b.close)};
        refs.push_back(ref);
    }
    BuildAreas(key, freq, refs, today);
    DrawIcons(dc, colors, rect);
    return true;
}

// Does the work of ShowMarks for an axis made of time slots: bars are found by date and time, and
// x comes from the slot number instead of the bar index.
bool CDRMarks::ShowMarksByDate(CDC* dc, CStockKey* key, int freq, CTAObj* chart, CColorSet* colors,
                               const std::vector<std::pair<int, int>>& slotTimes, int left, int top, int right,
                               int bottom, int barWidth, int firstSlot, int lastSlot, int today) {
    if (!dc || !key || !chart || !colors) return false;
    auto price = chart->GetPriceSeries();
    if (!price || !price->GetBars()) return false;
    m_areas.clear();
    const QVHistData* bars = price->GetBars();
    const int count = price->GetDataCount();
    // The (slot, bar) pairs of the bars on the axis, in series order.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < count; ++i) {
        const QVHistData& b = bars[i];
        if (b.tradeDate < 1 || b.close < 1 || b.open < 1 || b.high < 1 || b.low < 1) continue;
        const int s = CTAObj::FindBarByDateTime(slotTimes, BarDateOf(b), b.time, 0,
                                                static_cast<int>(slotTimes.size()) - 1);
        // A bar whose time has no slot on the axis is dropped.
        if (s >= 0) pairs.emplace_back(s, i);
    }
    std::vector<std::pair<int, int>> taken;
    if (pairs.size() == 1) {
        taken = pairs;
    } else if (pairs.size() > 1) {
        const bool weekOrMonth = tafreq::IsWAdjustW(freq) || tafreq::IsMAdjustM(freq);
        bool lastTaken = false;
        // A pair is kept when the next one sits in the adjoining slot. On week or month charts a
        // final bar beyond a gap is moved up beside its predecessor: slots 3, 4 and 9 become 3, 4
        // and 5.
        for (size_t k = 0; k + 1 < pairs.size(); ++k) {
            if (pairs[k + 1].first - pairs[k].first == 1) {
                taken.push_back(pairs[k]);
            } else if (k + 2 == pairs.size() && weekOrMonth && (m_hasBarCount == 0 || m_barCount > 1)) {
                taken.push_back(pairs[k]);
                taken.emplace_back(pairs[k].first + 1, pairs[k + 1].second);
                lastTaken = true;
            }
        }
        // The loop stops one short of the end, so the last pair is added here unless it was
        // already moved up.
        if (!lastTaken) taken.push_back(pairs.back());
    }
    TAChartFrame frame;
    // The frame is filled by hand from the caller's rectangle, while the scale's limits, inversion
    // and log setting come from the chart.
    frame.plot = CTAObj::LineChartPlot(RECT{left, top, right, bottom}, barWidth);
    frame.max = chart->GetChartMax(0);
    frame.min = chart->GetChartMin(0);
    frame.invert = chart->GetInvertScale();
    frame.logScale = chart->IsLogScale();
    std::vector<QVHistDataRef> refs;
    for (size_t k = 0; k < taken.size(); ++k) {
        const QVHistData& b = bars[taken[k].second];
        const bool last = k + 1 == taken.size();
        QVHistDataRef ref;
        ref.bar = &b;
        ref.next = BarDateOf(bars[last ? taken[k].second : taken[k + 1].second]);
        ref.anchor = POINT{CTAObj::LineChartX(frame.plot, taken[k].first, firstSlot, lastSlot), frame.ValueY(b.close)};
        refs.push_back(ref);
    }
    BuildAreas(key, freq, refs, today);
    DrawIcons(dc, colors, InsetBarRect(left, top, right, bottom, barWidth));
    return true;
}

// Each event adds its label, date and text, for example 2024/06/05 for 20240605, with a line break
// between events. An unknown kind goes without a label.
CString CDRMarks::BalloonContent(const std::vector<TipText>& texts) {
    CString out;
    for (const TipText& t : texts) {
        const int kind = ToInt(t.Kind);
        const UINT label = kind == 1 ? kLabelCash : kind == 2 ? kLabelStock : kind == 3 ? kLabelBoth : 0;
        const int d = ToInt(t.Date);
        CString date;
        date.Format("%04d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
        if (!out.IsEmpty()) out += "\n";
        if (label) out += CStrUtil::LoadResourceString(label) + ":";
        out += date + "\n" + t.Text;
    }
    return out;
}

CString CDRMarks::BalloonTitle(const std::vector<TipText>& texts) {
    if (texts.empty()) return CString();
    int kind = ToInt(texts.front().Kind);
    // Differing kinds in one area turn the title into the combined one, so 1 with 2 gives 3. A
    // single unknown kind gives an empty title.
    for (const TipText& t : texts)
        if (ToInt(t.Kind) != kind) kind = 3;
    const UINT title = kind == 1 ? kTitleCash : kind == 2 ? kTitleStock : kind == 3 ? kTitleBoth : 0;
    return title ? CStrUtil::LoadResourceString(title) : CString();
}

// Returns 0 when disabled or when the balloon for the same mark is still up, and 1 otherwise, even
// if creating the balloon failed.
int CDRMarks::OnMouseMove(int x, int y, BOOL enabled) {
    if (!enabled) return 0;
    const POINT pt{x, y};
    int found = -1;
    for (size_t i = 0; i < m_areas.size() && found < 0; ++i)
        if (PtInRect(&m_areas[i].Rect, pt)) found = static_cast<int>(i);
    if (found < 0) {
        CloseBalloon();
        m_current = -1;
        return 1;
    }
    // Testing m_balloon as well lets a later move over the same mark try again after a failed
    // creation.
    if (found == m_current && m_balloon) return 0;
    m_current = found;
    const MarkArea& a = m_areas[static_cast<size_t>(found)];
    CloseBalloon();
    auto balloon = std::make_unique<CBalloonHelp>();
    balloon->SetBackgroundColor(::GetSysColor(COLOR_INFOBK));
    balloon->SetForegroundColor(::GetSysColor(COLOR_INFOTEXT));
    balloon->SetTimeout(CBalloonHelp::kNoTimeout);
    balloon->SetMouseMoveTolerance(a.Rect.bottom - a.Rect.top);
    const CPoint anchor((a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2);
    // The balloon is kept only if its window was created; otherwise the local pointer frees it.
    if (balloon->Create(BalloonTitle(a.Texts), BalloonContent(a.Texts), anchor, CBalloonHelp::unCLOSE_ON_MOUSE_MOVE,
                        m_pOwner, "", CBalloonHelp::kNoTimeout))
        m_balloon = std::move(balloon);
    return 1;
}

void CDRMarks::CloseBalloon() {
    if (!m_balloon) return;
    // The window goes before the object that wraps it, and the handle is tested because the window
    // may no longer exist.
    if (m_balloon->GetSafeHwnd()) m_balloon->DestroyWindow();
    m_balloon.reset();
}
