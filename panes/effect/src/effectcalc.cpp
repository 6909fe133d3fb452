// The date and scale rules of the performance comparison chart.
#include "panes/effect/effectcalc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace effect {

// Turns dates held as yyyymmdd numbers into days, weeks or months for the comparison chart, and
// fits the chart's percent axis to its height. The functions keep no state. Week and month tests
// rest on PeriodAnchor or on the date number's digits, so records, today's quote and the range
// start can be compared by period. Frequency types run from 0 to 5 and bar frequencies from 8 to
// 13; the two numberings must not be mixed.
bool IsDailyFreqType(int t) { return t == 0 || t == 3; }
bool IsWeeklyFreqType(int t) { return t == 1 || t == 4; }
bool IsMonthlyFreqType(int t) { return t == 2 || t == 5; }
bool IsDailyFreq(int f) { return f == 8 || f == 11; }
bool IsWeeklyFreq(int f) { return f == 9 || f == 12; }
bool IsMonthlyFreq(int f) { return f == 10 || f == 13; }

int ToDateNumber(const CTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); }

bool IsValidDateNumber(int date)
{
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    return y >= 1970 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

CTime FromDateNumber(int date)
{
    if (!IsValidDateNumber(date))
        return CTime(0);
    return CTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return -1;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// Weeks start on Sunday and are counted from 1 January. 20240110 gives (10 + 2 - 2) / 7 + 1 = 2,
// so its key is 20240102. The month is part of the key, so one week across a month end has two
// keys.
int PeriodKey(int freqType, int date)
{
    const int y = date / 10000, m = date / 100 % 100, d = date % 100;
    if (IsDailyFreqType(freqType))
        return date;
    if (IsMonthlyFreqType(freqType))
        return y * 100 + m;
    if (!IsWeeklyFreqType(freqType))
        return 0;
    int dayOfYear = d;
    for (int i = 1; i < m; ++i)
        dayOfYear += DaysInMonth(y, i);
    // Weekday of 1 January, 1 for Sunday to 7 for Saturday.
    const int firstWeekday = y >= 1970 ? CTime(y, 1, 1, 12, 0, 0).GetDayOfWeek() : 1;
    const int week = (dayOfYear + firstWeekday - 2) / 7 + 1;
    return y * 10000 + m * 100 + week;
}

CTime PresetRangeStart(int kind, const CTime& today)
{
    int y = today.GetYear(), m = today.GetMonth(), d = today.GetDay();
    static const int monthsBack[] = {1, 2, 3, 6};
    if (kind >= 0 && kind <= 3) {
        m -= monthsBack[kind];
        if (m < 1) {
            m += 12;
            --y;
        }
    } else if (kind == 4) {
        m = 1;
        d = 1;
    } else if (kind >= 5 && kind <= 9) {
        y -= kind - 4;
    }
    // Stepping back from 31 March by one month would name 31 February; the day is cut to the
    // month's last one.
    d = std::min(d, DaysInMonth(y, m));
    return CTime(y, m, d, 0, 0, 0);
}

CTime PeriodAnchor(int freq, const CTime& t)
{
    // GetDayOfWeek is 1 for Sunday, so the anchor is the Saturday before the week: Wednesday 10
    // January 2024 goes back four days to the 6th. The time of day stays.
    if (IsWeeklyFreq(freq))
        return CTime(t.GetTime() - static_cast<std::time_t>(t.GetDayOfWeek()) * 86400);
    if (IsMonthlyFreq(freq))
        return CTime(t.GetYear(), t.GetMonth(), 1, 0, 0, 0);
    return t;
}

// Both ends count. Wednesday 10 to Monday 15 January 2024 is 2 weeks, as the anchors, the 6th and
// the 13th, lie seven days apart.
int CountPeriods(int freq, const CTime& s, const CTime& e)
{
    if (IsDailyFreq(freq))
        return static_cast<int>((e.GetTime() - s.GetTime()) / 86400) + 1;
    if (IsWeeklyFreq(freq)) {
        const std::time_t days = (PeriodAnchor(freq, e).GetTime() - PeriodAnchor(freq, s).GetTime()) / 86400;
        return static_cast<int>(days / 7) + 1;
    }
    if (IsMonthlyFreq(freq))
        return (e.GetYear() - s.GetYear()) * 12 + e.GetMonth() - s.GetMonth() + 1;
    return 0;
}

// Gives -1 when the range ends before today, 1 for the same period and 0 for another. Unset or
// invalid dates count as the same period.
int CheckSamePeriod(int freq, int today, int last, int endDate)
{
    if (endDate < today)
        return -1;
    if (today == 0 || last == 0 || today == 19700101 || last == 19700101 || !IsValidDateNumber(today) ||
        !IsValidDateNumber(last))
        return 1;
    if (IsWeeklyFreq(freq))
        return PeriodAnchor(freq, FromDateNumber(today)).GetTime() == PeriodAnchor(freq, FromDateNumber(last)).GetTime()
                   ? 1
                   : 0;
    if (IsMonthlyFreq(freq))
        return today / 100 == last / 100 ? 1 : 0;
    if (IsDailyFreq(freq))
        return today == last ? 1 : 0;
    return 0;
}

bool IsNewPeriod(int ackDate, int today, int freq)
{
    if (ackDate == 0)
        return true;
    if (today == 0)
        return false;
    if (today == 19700101)
        return true;
    if (ackDate == 19700101)
        return false;
    if (IsWeeklyFreq(freq)) {
        const CTime a = FromDateNumber(ackDate), t = FromDateNumber(today);
        const std::time_t wa = a.GetTime() - static_cast<std::time_t>(a.GetDayOfWeek()) * 86400;
        const std::time_t wt = t.GetTime() - static_cast<std::time_t>(t.GetDayOfWeek()) * 86400;
        return wa != wt;
    }
    if (IsMonthlyFreq(freq))
        return ackDate / 100 != today / 100;
    return true;
}

// The records must be in ascending date order. earliest holds the lowest first date over several
// calls, with -1 for none yet.
void TrimToRange(std::vector<QVHistData>& records, int freq, const CTime& s, int& earliest)
{
    const int anchor = ToDateNumber(PeriodAnchor(freq, s));
    // Stays at the end when every record is older than the anchor, so all of them go.
    size_t first = records.size();
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].tradeDate == anchor) {
            first = i;
            break;
        }
        if (records[i].tradeDate > anchor) {
            // Without a record on the anchor, the one before it is kept too: for anchor 20240101,
            // a record of 20231201 stays ahead of 20240102.
            first = i == 0 ? 0 : i - 1;
            break;
        }
    }
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(first));
    if (!records.empty() && (earliest == -1 || earliest > records.front().tradeDate))
        earliest = records.front().tradeDate;
}

PercentScale ComputePercentScale(double top, double bottom, int height, int fontHeight, int spread)
{
    PercentScale out;
    if (fontHeight <= 0)
        return out;
    const int rows = std::min(height / fontHeight, 12);
    const int span = height - 1;
    if (rows <= 0 || span <= 0)
        return out;
    const double range = top - bottom;
    double m;
    if (range <= 0)
        m = spread;
    else if (range < 10)
        m = range * 0.5;
    else if (range < 40)
        m = range * 0.1;
    else
        m = range * 0.03;
    if (range + 2 * m <= 0)
        return out;
    const double k = span / (range + 2 * m);
    const double half = (fontHeight + 4) * 0.5;
    double t = m;
    // The zero line needs half a label of room at both edges; the margin grows when either side
    // has less.
    if ((m + top) * k < half || std::abs(std::trunc(bottom - m)) * k < half)
        t = std::max(half / k - top + 1, half / k + bottom + 1);
    // The integer division cuts to whole percents, and the added 1 keeps the data inside. With 12
    // rows, 10 and -5 become 12 and -7, and the step 2.
    top = static_cast<double>(static_cast<long long>((top + t + 1) * 100) / 100);
    bottom = static_cast<double>(static_cast<long long>((bottom - (t + 1)) * 100) / 100);
    const double step0 = (top - bottom) / rows;
    if (step0 < 0)
        return out;
    long long s = static_cast<long long>(step0 * 100);
    double step;
    if (s <= 100) {
        step = static_cast<double>(s / 10 + 1) * 0.1;
        out.oneDecimal = true;
    } else if (s <= 500) {
        step = (top - bottom > 100 || s > 400) ? 5 : static_cast<double>((s + 100) / 100);
    } else {
        if (s % 1000 != 0) {
            const long long q = s / 1000;
            // Larger steps round up to a multiple of 5 percent: 1200 becomes 1500, a step of 15,
            // and 620 becomes 1000, a step of 10.
            s = q == 0 ? 1000 : (s % 1000 <= 500 ? q * 1000 + 500 : (q + 1) * 1000);
        }
        step = static_cast<double>(s / 100);
    }
    out.top = top;
    out.bottom = bottom;
    out.step = step;
    // Labels are multiples counted from zero, so zero falls on the grid whenever the scale reaches
    // it.
    for (int i = 0; -i * step >= bottom && i < 1000; ++i)
        out.labels.push_back(-i * step);
    for (int i = 1; i * step <= top && i < 1000; ++i)
        out.labels.push_back(i * step);
    out.valid = true;
    return out;
}

CString FormatPercentLabel(double value, bool oneDecimal)
{
    CString text;
    text.Format("%f", value);
    const int dot = text.Find('.');
    if (dot >= 0)
        text = text.Left(oneDecimal ? dot + 2 : dot);
    // Digits are cut off, not rounded, so -0.04 leaves "-0.0"; the sign is dropped.
    if (text == "-0" || text == "-0.0")
        text = text.Mid(1);
    return text + "%";
}

} // namespace effect
