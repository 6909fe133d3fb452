#pragma once
#include "win32/cstring.h"
// Classes of chart frequency codes as the engine tests them (the codes are
// the quote library's: 1 tick, 2-7 and 17-22 minutes, 8 day, 9 week, 10
// month, 11-13 adjusted day, week and month, 14 quarter, 15 half year, 16
// year).
namespace tafreq {
inline bool IsValid(int f) { return f >= 1 && f <= 22; }
inline bool IsTick(int f) { return f == 1; }
inline bool IsMin(int f) { return (f >= 2 && f <= 7) || (f >= 17 && f <= 22); }
inline bool IsDWM(int f) { return f >= 8 && f <= 10; }
inline bool IsAdjustDWM(int f) { return f >= 11 && f <= 13; }
inline bool IsDAdjustD(int f) { return f == 8 || f == 11; }
inline bool IsWAdjustW(int f) { return f == 9 || f == 12; }
inline bool IsMAdjustM(int f) { return f == 10 || f == 13; }
inline bool IsQHY(int f) { return f >= 14 && f <= 16; }
inline bool IsDailyKind(int f) { return IsDWM(f) || IsAdjustDWM(f) || IsQHY(f); }
// The short name of a frequency on charts ("5分", "日", ...), empty for an
// unknown code.
CString KChartText(int f);
} // namespace tafreq
