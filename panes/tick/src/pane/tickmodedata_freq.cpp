// The bar-frequency check of the tick settings, apart from the quote
// library's headers whose frequency names clash with the utility library's.
#include "zirevu/frequency.h"

BOOL IsValidTickFrequency(int freq) { return CFrequencyUtility::IsValid(freq); }
