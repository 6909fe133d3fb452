#pragma once
// Layout helpers of the trade views' forms.
#include "win32/ctrl.h"

namespace LayoutUIUtil {

// Fits a combo box's drop-down list to its texts: the list becomes wide
// enough for the longest entry (with its scroll bar), never narrower than the
// box itself; the box keeps its size and place, so nothing beside it is
// covered. Returns the list's new width (0 for a box without a window).
int CalcFitComboBoxWidth(CComboBox& box);

} // namespace LayoutUIUtil
