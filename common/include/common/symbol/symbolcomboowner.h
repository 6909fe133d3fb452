#pragma once
// The owner side of a searching symbol box that stands on a window other
// than the main frame (the mini trade's quote page): the box finds it up its
// edit window's parents, sets its full-search-next flag from the ">" entry
// and asks it for the box's edit window.
#include "win32/types.h"

class CWnd;

class ISymbolComboOwner {
public:
    virtual ~ISymbolComboOwner() = default;
    // The next resolution of the box's text goes straight to the complete
    // symbol search.
    virtual void RequestFullSearchNext() = 0;
    // The edit window of the owner's symbol box (shown first with bShow when
    // the owner can show it), or null.
    virtual CWnd* FindSymbolEdit(BOOL bShow) = 0;
};
