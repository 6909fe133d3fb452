#pragma once
// What the document view (CqvView) asks of the view windows that show a web
// page in a browser control: re-using it for the document's next address, the
// symbols it knows, and printing through the browser. CHtmlViewWnd (info)
// implements it; the view finds it on its hosted window (dynamic_cast).
#include "win32/cstring.h"
#include "win32/types.h"

class IBrowserViewWnd {
public:
    // A browser view is re-used for the next web address of its document
    // while it navigated fewer times than this.
    static constexpr int kMaxReuseNavigations = 500;

    virtual int GetNavigationCount() const = 0;
    // Re-uses the view for another address of its document (the owner view).
    virtual void Reopen(const CString& address) = 0;
    virtual BOOL IsKnownSymbol(const CString& symbol) = 0;
    virtual BOOL Print() = 0;
    virtual BOOL PrintPreview() = 0;

protected:
    ~IBrowserViewWnd() = default;
};
