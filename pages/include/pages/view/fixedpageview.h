#pragma once
// What the document view (CqvView) asks of the view windows of a fixed page
// of the quote service (modules 2 and 22): printing and print preview
// through their browser control. CFixViewWnd (info) implements it; the view
// finds it on its hosted window (dynamic_cast).
#include "win32/types.h"

class IFixedPageView {
public:
    virtual BOOL PrintPage() = 0;
    virtual BOOL PreviewPage() = 0;

protected:
    ~IFixedPageView() = default;
};
