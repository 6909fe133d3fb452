// The frequency commands of the K-line pane's menus.
#include "kchartfreq.h"

#include "zirevu/frequency.h"

namespace kchartfreq {

int OfCommand(UINT command) {
    const int freq = CFrequencyUtility::SwitchFrequencyType(command);
    return CFrequencyUtility::IsValid(freq) ? freq : 0;
}

CString MenuText(int freq) { return CFrequencyUtility::GetDlgString(freq); }

BOOL IsValid(int freq) { return CFrequencyUtility::IsValid(freq); }

int Count() { return CFrequencyUtility::size; }

} // namespace kchartfreq
