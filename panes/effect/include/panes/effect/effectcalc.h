#pragma once
// The date and scale rules of the performance pane's comparison chart, kept
// apart from the windows so that they can be checked on their own.
//
// Dates are yyyymmdd numbers or local times. FreqType is the settings'
// 0..5 (daily, weekly, monthly, then the same with adjusted prices); a
// frequency is the quote library's 8..13 for the same bars.
#include "qvstock/qvdefs.h"
#include "win32/cstring.h"
#include "win32/timeutil.h"

#include <vector>

namespace effect {

inline constexpr double kMissingValue = -2147483648.0;
inline constexpr int kMissingPrice = static_cast<int>(0x80000000);

bool IsDailyFreqType(int freqType);
bool IsWeeklyFreqType(int freqType);
bool IsMonthlyFreqType(int freqType);
bool IsDailyFreq(int freq);
bool IsWeeklyFreq(int freq);
bool IsMonthlyFreq(int freq);

int ToDateNumber(const CTime& t);
// 00:00 local time of a yyyymmdd date; the epoch for a date that is none.
CTime FromDateNumber(int date);
bool IsValidDateNumber(int date);
int DaysInMonth(int year, int month);

// The key of the period a date falls in: the date itself for daily bars,
// year * 10000 + month * 100 + week of the year for weekly ones (two days of
// one week in different months have different keys), yyyymm for monthly
// ones; 0 for another FreqType.
int PeriodKey(int freqType, int date);
// The preset range's start (kind 0..9: one, two, three and six months back,
// 1 January, one to five years back) from `today`, at 00:00; a day the
// target month lacks becomes the month's last.
CTime PresetRangeStart(int kind, const CTime& today);
// The last Saturday before the date for weekly bars, the first of the month
// for monthly ones, the time itself otherwise.
CTime PeriodAnchor(int freq, const CTime& t);
// Periods from s to e, both counted.
int CountPeriods(int freq, const CTime& s, const CTime& e);
// Whether today's bar t belongs to the newest record l: -1 when the range
// ends before t, 1 when either is missing or they share the period, else 0.
int CheckSamePeriod(int freq, int today, int last, int endDate);
// Whether today starts a new period after the acknowledged date.
bool IsNewPeriod(int ackDate, int today, int freq);
// Drops the records before the range start s: the record on the anchor of s
// stays, else the one before the first later record (the base price); none
// stays when all lie before. Lowers `earliest` (-1: none yet) to the first
// kept record's date.
void TrimToRange(std::vector<QVHistData>& records, int freq, const CTime& s, int& earliest);

// The percent scale of a plot: the top and bottom values rounded out to
// leave room for the labels, the label step and the labels' values.
struct PercentScale {
    double top = 0;
    double bottom = 0;
    double step = 0;
    bool oneDecimal = false;
    std::vector<double> labels;
    bool valid = false;
};
// `top` and `bottom` are the highest and lowest return, `height` the plot's
// pixels, `fontHeight` the label font's, `spread` the main symbol's tick
// spread (the margin of a flat chart).
PercentScale ComputePercentScale(double top, double bottom, int height, int fontHeight, int spread);
// "12%", "-5%", "0.4%" (one decimal when asked for).
CString FormatPercentLabel(double value, bool oneDecimal);

} // namespace effect
