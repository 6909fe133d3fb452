// CTAObj: the time axis. The labels of the chart areas picked by frequency
// (which bars get one, its text, its weight and the room it reserves), their
// drawing under the chart with the dotted grid at their columns, the
// unit-based time marks of the chart hosts, and the ordering of (date, time)
// pairs by the unit of a frequency.
#include "chart/taobj.h"

#include "chart/tadate.h"
#include "dizi/fontref.h"
#include "pages/modes/modedata.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "tafreq.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace {

// Formats up to four integers. Patterns that use fewer ignore the rest, so "%02d" with only a is
// fine. The text is cut at 95 characters.
CString Fmt(const char* fmt, int a, int b = 0, int c = 0, int d = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
    return CString(buf);
}

// A date pattern of the resources (month and day, then hour and minute).
CString FmtResource(UINT id, int a, int b, int c = 0, int d = 0) {
    const CString pattern = CStrUtil::LoadResourceString(id);
    // The resource text is used directly as a printf pattern, so it may hold integer conversions
    // only, at most four. Without one the built-in pattern applies, and a time of 00:00 then shows
    // the date alone.
    if (pattern.IsEmpty()) return c || d ? Fmt("%02d/%02d %02d:%02d", a, b, c, d) : Fmt("%02d/%02d", a, b);
    return Fmt(pattern.GetString(), a, b, c, d);
}

// Dates are packed as yyyymmdd: 20240315 gives 2024, 3 and 15. A date of 0 gives 0 for all three
// parts.
int Year(int ymd) { return ymd / 10000; }
int Month(int ymd) { return ymd / 100 % 100; }
int Day(int ymd) { return ymd % 100; }

// Local seconds of a (date, time) pair.
long long Seconds(int date, int time) {
    // Times are packed as hhmmss: 93015 is 9 * 3600 + 30 * 60 + 15 = 34215 seconds. The cast comes
    // before the multiplication because a day number above 24855 times 86400 no longer fits in 32
    // bits.
    return static_cast<long long>(tadate::DayNumber(date)) * 86400 + time / 10000 * 3600 + time / 100 % 100 * 60 +
           time % 100;
}

// Measures the labels in the settings' smaller digit font, or in the DC's
// font without one.
class LabelMeter {
public:
    LabelMeter(CDC* dc, CModeData* modeData) : m_dc(dc), m_font(modeData ? modeData->GetSmallerFont(1) : nullptr) {}
    int Width(const CString& text) const {
        if (m_font) return static_cast<int>(m_font->CalcTextSize(m_dc, text).cx);
        if (m_dc) return static_cast<int>(m_dc->GetTextExtent(text).cx);
        // With neither font nor DC each character counts as 6 pixels, so a layout is still
        // possible.
        return 6 * text.GetLength();
    }

private:
    CDC* m_dc;
    CFontRef* m_font;
};

// One record of the walk: a bar of the array or a date pair.
struct Slot {
    // The defaults describe an empty slot. The walk below returns one for an index outside the
    // data, and its date of 0 then matches no real year, month or day.
    bool valid = false;
    int date = 0;
    int time = 0;
};

} // namespace

bool FreqTimeLess::operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const {
    if (a.first <= 0 || b.first <= 0 || !tadate::IsValid(a.first) || !tadate::IsValid(b.first)) return false;
    const long long sa = Seconds(a.first, a.second), sb = Seconds(b.first, b.second);
    if (tafreq::IsDAdjustD(freq)) return sa / 86400 < sb / 86400;
    if (tafreq::IsWAdjustW(freq)) {
        // The time value less (day of week + 1) whole days, Sunday 0; the
        // time of day stays in the key.
        const long long ka = sa - (tadate::Weekday(a.first) + 1) * 86400LL;
        // Every day from Sunday to Saturday moves back to the Saturday before it: Sunday by 1 day,
        // Monday by 2, Friday by 6. Days of one week therefore tie when their times of day are
        // equal.
        const long long kb = sb - (tadate::Weekday(b.first) + 1) * 86400LL;
        return ka < kb;
    }
    // Day and time are ignored for all of these frequencies, so two pairs of the same month tie.
    if (tafreq::IsMAdjustM(freq) || tafreq::IsQHY(freq))
        return Year(a.first) < Year(b.first) || (Year(a.first) == Year(b.first) && Month(a.first) < Month(b.first));
    if (tafreq::IsTick(freq)) return sa < sb;
    // The remaining frequencies compare whole minutes: 09:30:05 and 09:30:59 tie, while the branch
    // above keeps them apart.
    return sa / 60 < sb / 60;
}

// A binary search, so the pairs must already be sorted in the order FreqTimeLess gives for this
// same frequency. Of several pairs in one unit the first index is returned, and -1 when the unit
// has none.
int CTAObj::FindBarByDateTime(const std::vector<std::pair<int, int>>& pairs, int date, int time, int frequency) {
    const auto range = std::equal_range(pairs.begin(), pairs.end(), std::make_pair(date, time), ::FreqTimeLess(frequency));
    if (range.first == range.second) return -1;
    return static_cast<int>(range.first - pairs.begin());
}

// Right and bottom are exclusive, so boxes that only share an edge do not overlap. Boxes without
// height at the same top never overlap either: CalcTimeAxis passes top and bottom as 0, so there
// no label is rejected for overlapping.
bool CTAObj::IsLabelRectFree(const RECT& r, const std::vector<RECT>& rects) {
    for (const RECT& o : rects)
        if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) return false;
    return true;
}

// Walks the slots first to last - 1 and fills xs, labels and rects in parallel, one entry each per
// label. Bars take precedence over pairs. The bar array carries no length, so the caller must make
// it readable up to last - 1, and also at first - 1 when first is above 0. An invalid frequency or
// a null output returns before anything is cleared.
void CTAObj::CollectTimeLabels(CDC* dc, CModeData* modeData, const QVHistData* bars,
                               const std::vector<std::pair<int, int>>* pairs, int left, int top, int right,
                               int bottom, int frequency, int first, int last, int, std::vector<int>* xs,
                               std::vector<TimeLabel>* labels, std::vector<RECT>* rects, bool newestDate) const {
    if (!tafreq::IsValid(frequency) || !xs || !labels || !rects) return;
    xs->clear();
    labels->clear();
    rects->clear();
    if (!bars && !pairs) return;
    const LabelMeter meter(dc, modeData);
    // One digit's width is added to the right of each box that place() makes, which keeps
    // neighbouring labels apart.
    const int nine = meter.Width("9");
    const RECT plot{left, top, right, bottom};
    const bool intraday = (frequency >= 1 && frequency <= 6) || (frequency >= 17 && frequency <= 19);
    const bool hourly = frequency == 7 || (frequency >= 20 && frequency <= 22);
    const bool daily = tafreq::IsDAdjustD(frequency);
    const bool weekly = tafreq::IsWAdjustW(frequency);
    const int count = pairs && !bars ? static_cast<int>(pairs->size()) : -1;
    const auto at = [&](int i) {
        Slot s;
        if (i < 0) return s;
        if (bars) {
            const QVHistData& b = bars[i];
            s.valid = b.tradeDate != 0 && b.close != 0 && b.open != 0 && b.high != 0 && b.low != 0;
            s.date = b.date > 0 ? b.date : b.tradeDate;
            s.time = b.time;
            return s;
        }
        if (i >= count) return s;
        const auto& p = (*pairs)[static_cast<size_t>(i)];
        s.date = p.first;
        s.time = p.second;
        // Hourly pairs need a time as well; one with time 0 is passed over.
        s.valid = p.first >= 1 && (!hourly || p.second >= 1);
        return s;
    };
    // The state of the last placed label.
    int lastDate = 0, lastTime = 0, lastLevel = 0;
    bool started = false;
    // Tries to put a label at bar i. The last* state moves only on success, so a rejected label
    // leaves the comparison with the last placed one, and a later bar may try again where its
    // branch allows it.
    const auto place = [&](int i, const CString& text, bool bold, int level, const Slot& s) {
        const int w = meter.Width(text);
        const int x = XOfBar(plot, i, first, last);
        int l = std::max(plot.left, x - w / 2);
        if (x + w / 2 > plot.right) l = plot.right - w;
        const RECT r{l, top, l + w + nine, bottom};
        // The spare digit counts here too: a 40 pixel text with a 6 pixel digit must start at
        // least 46 pixels before the right edge.
        if (r.right > plot.right) return;
        TimeLabel label{i, text, bold};
        if (IsLabelRectFree(r, *rects)) {
            xs->push_back(x);
            labels->push_back(label);
            rects->push_back(r);
        } else if ((intraday || weekly) && !labels->empty() && lastLevel < level) {
            // On a collision a more important label takes the place of the last one, for example a
            // day (level 1) over an hour (level 0). All three vectors change together to stay
            // parallel.
            xs->back() = x;
            labels->back() = label;
            rects->back() = r;
        } else {
            return;
        }
        lastDate = s.date;
        lastTime = s.time;
        lastLevel = level;
    };
    // This label goes in before the walk, so later ones that collide with it are dropped, as daily
    // labels do not replace each other. It also stands first in the vectors although its bar is
    // the newest.
    if (daily && newestDate) {
        // The newest bar's full date, kept inside the plot.
        for (int i = last - 1; i >= first; --i) {
            const Slot s = at(i);
            if (!s.valid) continue;
            const CString text = Fmt("%04d/%02d/%02d", Year(s.date), Month(s.date), Day(s.date));
            const int w = meter.Width(text);
            const int x = XOfBar(plot, i, first, last);
            int r = x + w / 2;
            if (r - w < plot.left) r = plot.left + w;
            else if (r > plot.right) r = plot.right;
            if (r - w < plot.left) break;
            xs->push_back(x);
            labels->push_back(TimeLabel{i, text, false});
            rects->push_back(RECT{r - w, top, r, bottom});
            break;
        }
    }
    for (int i = first; i < last; ++i) {
        if (!bars && count < 0) break;
        const Slot s = at(i);
        if (!s.valid) continue;
        // The slot directly before, even when it lies left of the window or is not valid. It tells
        // whether this bar is the first of its day, month or year.
        const Slot prev = at(i - 1);
        if (!started) {
            started = true;
            // The state is set before the label is tried, so the walk has a reference date even if
            // the first label does not fit. Level 2 keeps later labels from replacing it.
            lastDate = s.date;
            lastTime = s.time;
            lastLevel = 0;
            if (intraday || hourly)
                place(i, FmtResource(41202, Month(s.date), Day(s.date), s.time / 10000, s.time / 100 % 100), false, 2, s);
            else if (daily || weekly)
                place(i, Fmt("%04d/%02d/%02d", Year(s.date), Month(s.date), Day(s.date)), false, 2, s);
            else
                place(i, frequency == 16 ? Fmt("%04d", Year(s.date)) : Fmt("%04d/%02d", Year(s.date), Month(s.date)),
                      false, 2, s);
            continue;
        }
        if (intraday) {
            const bool sameDay = s.date % 10000 == lastDate % 10000;
            if (Year(s.date) != Year(lastDate)) {
                place(i, Fmt("%04d/%02d", Year(s.date), Month(s.date)), true, 2, s);
            } else if (sameDay) {
                // The hour is compared with the last placed label, so 95500 followed by 100000
                // writes "10". If that finds no room, the next bar of the hour tries again.
                if (s.time / 10000 != lastTime / 10000) place(i, Fmt("%02d", s.time / 10000), false, 0, s);
            } else if (prev.date != 0 && Day(prev.date) == Day(s.date)) {
                // The day's first bar has passed without a label. Taking over the date lets hour
                // labels follow, instead of writing the date in the middle of the day.
                lastDate = s.date;
            } else {
                place(i, FmtResource(41204, Month(s.date), Day(s.date)), true, 1, s);
            }
        } else if (hourly) {
            if (s.date % 10000 == lastDate % 10000) continue;
            if (Year(s.date) == Year(lastDate)) place(i, FmtResource(41204, Month(s.date), Day(s.date)), false, 0, s);
            else place(i, Fmt("%04d/%02d", Year(s.date), Month(s.date)), true, 0, s);
        } else if (daily) {
            if (Month(s.date) == Month(lastDate)) continue;
            if (Year(s.date) == Year(lastDate)) {
                // A month is tried only at its first bar. If that label found no room, the month
                // stays without one.
                if (prev.date != 0 && Month(prev.date) == Month(s.date)) continue;
                place(i, Fmt("%02d", Month(s.date)), false, 0, s);
            } else {
                place(i, Fmt("%04d/%02d", Year(s.date), Month(s.date)), true, 0, s);
            }
        } else if (weekly) {
            const int m = Month(s.date);
            if (Year(lastDate) == Year(s.date) && Year(prev.date) == Year(s.date)) {
                // Only months 3, 6 and 9 are named, each at its first bar; the turn of the year
                // gets the year instead. A year that found no room is tried again at the following
                // bars, since lastDate still holds the old year.
                if ((m == 3 || m == 6 || m == 9) && Month(prev.date) != m) place(i, Fmt("%02d", m), false, 0, s);
            } else {
                place(i, Fmt("%04d", Year(s.date)), true, 1, s);
            }
        } else {
            // The year is tried only at its first bar and is not repeated later if it did not fit.
            if (Year(s.date) != Year(lastDate) && Year(s.date) != Year(prev.date))
                place(i, Fmt("%04d", Year(s.date)), false, 0, s);
        }
    }
}

// The columns come from the last label layout, so the area must use the same horizontal
// coordinates as that layout.
void CTAObj::DrawVerticalGridAt(CDC* dc, const RECT& area) const {
    if (!dc) return;
    for (int x : m_gridX)
        if (x <= area.right) CDrawFunc::DrawArtLine(dc, x, area.top + 1, x, area.bottom, 170, GetColor(73), GetColor(20));
}

void CTAObj::DrawTimeAxis(CDC* dc, int left, int top, int right, int bottom, int barWidth, int first, int last,
                          COLORREF colour, CFont* font) {
    // Cleared before the checks, so a call that draws nothing leaves no boxes of an earlier
    // drawing.
    m_drawnLabelRects.clear();
    if (!dc || last < first || GetTotalBarCount() == 0) return;
    RECT text{left + 1, top, right - 1, bottom};
    if (barWidth > 0) {
        text.left = left + 1 + barWidth / 2;
        // Half a bar is kept free on each side, the odd pixel on the right: for an area 0 to 300
        // and a bar width of 5, the text runs from 3 to 296.
        text.right = right - 1 - (barWidth - barWidth / 2);
    }
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    LOGFONT lf{};
    if (CFont* current = dc->GetCurrentFont()) current->GetLogFont(&lf);
    CFont* base = dc->GetCurrentFont();
    // The three vectors can differ in length: CalcTimeAxis without a price series clears the
    // labels but not the columns and boxes.
    const size_t n = std::min({m_timeLabels.size(), m_gridX.size(), m_timeLabelRects.size()});
    for (size_t i = 0; i < n; ++i) {
        LOGFONT weighted = lf;
        weighted.lfWeight = m_timeLabels[i].major ? 700 : 400;
        CFont f;
        f.CreateFontIndirect(&weighted);
        CFont* before = dc->SelectObject(&f);
        const CSize size = dc->GetTextExtent(m_timeLabels[i].text);
        const int h = static_cast<int>(size.cy);
        // The tick takes the upper half of a text height and the text starts 2 pixels below it.
        // With a height of 12 the tick covers 6 pixels and the text runs from top + 8 to top + 20.
        dc->FillSolidRect(m_gridX[i], top, 1, h / 2, colour);
        RECT r{m_timeLabelRects[i].left, top + h / 2 + 2, text.right, top + h / 2 + 2 + h};
        dc->DrawText(m_timeLabels[i].text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        m_drawnLabelRects.push_back(RECT{r.left, r.top, std::min(r.left + static_cast<int>(size.cx), static_cast<int>(r.right)), r.bottom});
        // The font must leave the DC before f is destroyed at the end of this pass, as GDI does
        // not delete a selected font.
        dc->SelectObject(before ? before : base);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    if (oldFont) dc->SelectObject(oldFont);
}

// Units 0 and 1 give year/month and month/day. Units 2 to 6 give the time, with the date before it
// on a new day, as in "3/15  09:30". Any other unit leaves the text as it was.
void CTAObj::FormatTimeMark(QVHistData bar, bool newDay, CString* out, int unit) {
    if (!out) return;
    const int date = bar.date > 0 ? bar.date : bar.tradeDate;
    const int hh = bar.time / 10000, mi = bar.time / 100 % 100;
    switch (unit) {
    case 0: *out = Fmt("%d/%02d", Year(date), Month(date)); break;
    case 1: *out = Fmt("%d/%02d", Month(date), Day(date)); break;
    case 2: case 3: case 4: case 5: case 6:
        *out = newDay ? Fmt("%d/%02d", Month(date), Day(date)) + Fmt("  %02d:%02d", hh, mi) : Fmt("%02d:%02d", hh, mi);
        break;
    default: break;
    }
}

// Returns 0 without a price series or after an exception, otherwise 1, even when there are no bars
// or the room runs out early.
int CTAObj::CalcTimeAxisMarks(CDC* dc, CStockKey* key, CModeData* modeData, int aLeft, int aTop, int aRight,
                              int aBottom, int, int, int xRight, int, int barWidth, bool chooseUnit) {
    try {
        m_timeMarks.clear();
        auto price = GetPriceSeries();
        const QVHistData* bars = price ? price->GetBars() : nullptr;
        if (!price) return 0;
        RECT plot{aLeft + 1, aTop, aRight - 1, aBottom};
        if (barWidth > 0) {
            plot.left = aLeft + 1 + barWidth / 2;
            plot.right = aRight - 1 - (barWidth - barWidth / 2);
        }
        const int first = price->GetLead(), last = price->GetLead() + price->GetSlots() - 1;
        const int spanEnd = price->GetSpanEnd();
        if (chooseUnit) {
            int counts[7] = {};
            CountTimeUnits(counts);
            int unit = -1;
            // Takes the first unit, counting from 0, with at least three marks. The choice is kept
            // in m_timeAxisMode, so calls without chooseUnit go on using it.
            for (int u = 0; u < 7 && unit < 0; ++u)
                if (counts[u] > 2) unit = u;
            if (unit < 0) {
                const int f = GetFrequency(key);
                unit = tafreq::IsDailyKind(f) ? 1 : 6;
            }
            m_timeAxisMode = unit;
        }
        const int unit = m_timeAxisMode;
        if (!bars) return 1;
        const LabelMeter meter(dc, modeData);
        const int nine = dc ? static_cast<int>(dc->GetTextExtent(CString("9")).cx) : 6;
        // The start value -1 differs from every real date and is not 0, so the first dated bar
        // counts as a change in units 0 and 1 too.
        int prevDate = -1, prevTime = -1;
        bool daySeen = false;
        std::vector<int> seenFlags;
        int prevX = 0, prevWidth = 0;
        for (int i = first; i <= last && i < spanEnd; ++i) {
            const QVHistData& b = bars[i];
            if (b.tradeDate == 0 || b.open == 0 || b.high == 0 || b.low == 0 || b.close == 0) continue;
            const int date = b.date > 0 ? b.date : b.tradeDate;
            const int time = b.time;
            const int minute = time / 100 % 100;
            bool mark = false, newDay = false;
            switch (unit) {
            case 0: mark = date / 100 != prevDate / 100 && date != 0 && prevDate != 0; break;
            case 1: mark = Day(date) != Day(prevDate) && date != 0 && prevDate != 0; break;
            case 2: newDay = date != prevDate; mark = newDay || time / 10000 != prevTime / 10000; break;
            case 3:
                // A bar with time 0 does not open a new day here; the day starts at its first bar
                // with a time.
                newDay = date != prevDate && time != 0;
                mark = newDay || (date == prevDate && minute % 30 == 0);
                break;
            case 4:
            case 5: {
                const int every = unit == 4 ? 15 : 5;
                newDay = date != prevDate;
                mark = newDay || (minute % every == 0 && minute != prevTime / 100 % 100);
                break;
            }
            case 6: newDay = date != prevDate; mark = newDay || minute != prevTime / 100 % 100; break;
            default: break;
            }
            if (!mark) continue;
            // The state moves on before the room is checked, so a mark dropped for lack of space
            // still counts as used and is not tried again at the next bar.
            if (newDay) {
                prevDate = date;
                prevTime = time;
                daySeen = true;
            } else if (unit <= 1) {
                prevDate = date;
            } else {
                prevTime = time;
            }
            const int x = XOfBar(plot, i, first, last);
            const bool dayMark = newDay || m_timeMarks.empty();
            CString text;
            FormatTimeMark(b, dayMark, &text, unit);
            const int w = meter.Width(text);
            // Texts start at their bar's column. The first one that would pass xRight ends the
            // walk, and the marks made so far stay.
            if (x + w > xRight) return 1;
            // More than a digit's width must lie between texts: after a 30 pixel text at 100 with
            // a 6 pixel digit, the next may start at 137.
            if (m_timeMarks.empty() || x > prevX + prevWidth + nine) {
                m_timeMarks.push_back(TimeMark{x, text});
                seenFlags.push_back(daySeen ? 1 : 0);
                prevX = x;
                prevWidth = w;
            } else if (daySeen && seenFlags.back() == 0) {
                m_timeMarks.back() = TimeMark{x, text};
                seenFlags.back() = 1;
                prevX = x;
                prevWidth = w;
            }
        }
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
