#pragma once
// What the page view, the view windows and the trade windows ask of the MDI
// child frame that shows a page document: its screen, its main frame and its
// title. CChildFrame (app/doc) implements it; a document hands out its frame
// (IPageDocument::GetChildFrame), and a main frame's active MDI child is one
// when it implements it (dynamic_cast).
#include "win32/types.h"

class CWnd;

class IPageChildFrame {
public:
    // The numbered screen of its main frame the frame belongs to.
    virtual int GetScreenNo() const = 0;
    // The main frame the frame belongs to, or null.
    virtual CWnd* GetMainFrameWnd() const = 0;
    // Frame title from the document title, its modified marks and (with
    // bAddMode) the mode of the active pane; renames the screen tab.
    virtual void UpdateTitle(BOOL bAddMode) = 0;

protected:
    ~IPageChildFrame() = default;
};
