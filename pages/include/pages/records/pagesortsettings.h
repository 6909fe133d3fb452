#pragma once
// What a page rule's sort event ("sort:...", CPageTriggerHandler::ApplySort)
// sets in the settings of a pane that is not ready to take the event itself.
// The quote list's settings record implements it (CQuoteModeData,
// panes/quotelist); the handler finds it in the pane record's settings of
// mode 4 by dynamic_cast.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

class IPageSortSettings {
public:
    virtual ~IPageSortSettings() = default;
    // Takes the rule's list (as the settings' SetSymbol takes a list text)
    // and its row order, then the first row on screen, the sort column and
    // the direction, each only when it is not -1.
    virtual void ApplyPageSort(const CString& list, const CUIntArray& indexes, int screenStart, int column,
                               int ascending) = 0;
};
