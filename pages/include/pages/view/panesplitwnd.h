#pragma once
// The split window of panes that show two child windows one above the other
// (a list over a story, a chart over a table), and the area description that
// divides such a pane into one or two rows.
#include "dizi/qvsplitwnd.h"

// An area description for panes: no panes yet, a border of 1.
class CPaneSplitArea : public CArea {
public:
    CPaneSplitArea();
    // Before SplitRows the caller sets the size with SetSinglePane(width, height).
    // Both rows shown: the top row is H * topWeight / (topWeight + bottomWeight)
    // high (H when the weights add up to 0 or that gives 0); pane 0 is
    // (b, b, W - b, h - b), pane 1 (b, h + b, W - b, H - b). Otherwise one
    // pane (b, b, W - b, H - b).
    void SplitRows(BOOL showTop, BOOL showBottom, int topWeight, int bottomWeight);
};

class CPaneSplitWnd : public CQVSplitWnd {
    DECLARE_DYNCREATE(CPaneSplitWnd)
public:
    CPaneSplitWnd() = default;
    using CQVSplitWnd::CreatePanes;
    // Creates one pane window per pane of `area`, pane i of classes[i], each
    // given the value `param` points to; the windows are shown. FALSE at the
    // first window that cannot be made (the ones made so far stay).
    BOOL CreatePanes(CArea area, void* param, CRuntimeClass* const* classes);

protected:
    DECLARE_MESSAGE_MAP()
};

// A window's parent as an MFC window.
CWnd* GetParentWnd(CWnd* wnd);
