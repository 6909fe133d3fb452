#pragma once
// The chart frequencies as the utility library classes them and the menu
// commands 8582-8603 that choose them, for the tick pane's K-line child (the
// utility library's frequency header and the quote library's do not meet in
// one translation unit).
namespace tickkfreq {

inline constexpr int kTick = 1;
inline constexpr int kDay = 8;
bool IsTick(int freq);
bool IsMin(int freq);
bool IsAdjustDWM(int freq);
// The frequency of a command (0 for other ids) and the command of a frequency.
int FromCommand(unsigned id);
unsigned CommandOf(int freq);

} // namespace tickkfreq
