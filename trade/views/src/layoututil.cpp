// Layout helpers of the trade views' forms.
#include "trade/views/layoututil.h"

#include "win32/afxwin.h"
#include "win32/wnddc.h"

#include <algorithm>

// Widens the combo box's drop-down list to fit its longest entry, measured in the box's own font,
// and returns that width. The box's present width is the lower limit; a box without a window gives
// 0.
int LayoutUIUtil::CalcFitComboBoxWidth(CComboBox& box) {
    if (!box.m_hWnd)
        return 0;
    CRect rc;
    box.GetWindowRect(&rc);
    CClientDC dc(&box);
    CFont* font = box.GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    int text = 0;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        text = std::max(text, static_cast<int>(dc.GetTextExtent(entry).cx));
    }
    if (old)
        dc.SelectObject(old);
    // The entries' margins and the list's scroll bar.
    const int width = std::max(static_cast<int>(rc.Width()),
                               text + 2 * ::GetSystemMetrics(SM_CXEDGE) + 6 + ::GetSystemMetrics(SM_CXVSCROLL));
    // With an edge of 2 and a scroll bar of 17, a 100-pixel text needs 127; a box 150 wide keeps
    // 150.
    box.SetDroppedWidth(static_cast<UINT>(width));
    return width;
}
