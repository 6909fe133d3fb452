#pragma once
// The tab strip of the trade views: a kit tab control whose tabs each carry a
// caption, an icon index and, once the view exists, the view's window (shown
// when its tab is selected, as the kit's tab control does for item windows).
#include "kit/xtptabcontrol.h"

class CDatMainTab : public CXTPTabControl {
public:
    // Inserts a tab at `index` (clamped to the end); `view` may be null until
    // the view is made. Returns the tab's index, -1 on failure.
    int InsertView(int index, LPCSTR caption, HWND view, int icon);
    // Gives an existing tab its view window.
    BOOL SetViewWindow(int index, HWND view);
    HWND GetViewWindow(int index) const;
};
