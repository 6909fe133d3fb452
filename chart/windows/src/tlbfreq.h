#pragma once
// Frequency classes of the three-line-break chart: 1 ticks, 2-7 and 17-22
// minutes, 8-10 day, week and month, 11-13 their adjusted forms, 14-16
// quarter, half-year and year.
namespace tlbfreq {

inline bool IsTick(int f) { return f == 1; }
inline bool IsMin(int f) { return (f >= 2 && f <= 7) || (f >= 17 && f <= 22); }
inline bool IsDWM(int f) { return f >= 8 && f <= 10; }
inline bool IsAdjustDWM(int f) { return f >= 11 && f <= 13; }
inline bool IsDAdjustD(int f) { return f == 8 || f == 11; }
inline bool IsWAdjustW(int f) { return f == 9 || f == 12; }
inline bool IsMAdjustM(int f) { return f == 10 || f == 13; }
inline bool IsQHY(int f) { return f >= 14 && f <= 16; }
inline bool IsDailyKind(int f) { return IsDWM(f) || IsAdjustDWM(f) || IsQHY(f); }

} // namespace tlbfreq
