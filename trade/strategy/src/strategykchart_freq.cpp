// The frequency classes the strategy K chart asks about, from the chart
// frequency utility (kept apart: its names clash with the quote library's).
#include "zirevu/frequency.h"

namespace strategykchart {

bool IsTickFreq(int freq) { return CFrequencyUtility::IsTick(freq) != FALSE; }
bool IsMinuteFreq(int freq) { return CFrequencyUtility::IsMin(freq) != FALSE; }
bool IsAdjustedDWM(int freq) { return CFrequencyUtility::IsAdjustDWM(freq) != FALSE; }
int FreqOfCommand(unsigned id) { return CFrequencyUtility::SwitchFrequencyType(id); }

} // namespace strategykchart
