// The chart frequency names of the frequency library, kept out of the files
// that see the quote library's frequency codes (both name them alike).
#include "tafreq.h"

#include "zirevu/frequency.h"

namespace tafreq {

CString KChartText(int f) { return CFrequencyUtility::GetKChartString(f); }

} // namespace tafreq
