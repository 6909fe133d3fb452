// The frequency texts of chart titles (kept apart from the quote library's
// headers, which name the frequency codes differently).
#include "chartwndutil.h"
#include "zirevu/frequency.h"

CString chartwnd::FreqTitleText(int f) {
    return CFrequencyUtility::GetKChartString(f);
}
