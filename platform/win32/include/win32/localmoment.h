#pragma once
// A local date and time given as yyyymmdd and hhmmss numbers, as the quote
// and trade services announce their clocks.
#include <ctime>

namespace win32 {

// The moment of the local date and time; false for a date or time that is
// none (month 13, hour 24, minute 60, a negative time, a year before 1970).
bool LocalMomentOf(int date, int time, std::time_t* moment);

// The local date (yyyymmdd) and time (hhmmss) of a moment.
bool SplitLocalMoment(std::time_t moment, int* date, int* time);

} // namespace win32
