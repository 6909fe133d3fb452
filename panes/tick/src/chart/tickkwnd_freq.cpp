// The frequency classes and commands of the utility library for the K-line
// child, kept apart from the quote library's headers.
#include "panes/tick/chart/tickkfreq.h"

#include "zirevu/frequency.h"

namespace tickkfreq {

bool IsTick(int freq) { return CFrequencyUtility::IsTick(freq) != FALSE; }
bool IsMin(int freq) { return CFrequencyUtility::IsMin(freq) != FALSE; }
bool IsAdjustDWM(int freq) { return CFrequencyUtility::IsAdjustDWM(freq) != FALSE; }
int FromCommand(unsigned id) { return CFrequencyUtility::SwitchFrequencyType(id); }
unsigned CommandOf(int freq) { return CFrequencyUtility::SwitchKChartPopupID(freq); }

} // namespace tickkfreq
