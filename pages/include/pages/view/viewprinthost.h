#pragma once
// What the document view (CqvView) asks of the program around its document
// while it lays out, prints, previews or saves a picture: its main frame and
// the frame's layout mode, the frame's bars during a print preview, the
// application's main window while the preview runs, and the folder the last
// picture was saved in.
//
// The page document (CqvDoc, app/doc) implements it for its own main frame
// and the application object; the view finds it on its document
// (dynamic_cast).
#include "win32/cstring.h"
#include "win32/types.h"

class CWnd;

class IViewPrintHost {
public:
    // The main frame of the document's child frame, or null.
    virtual CWnd* GetMainFrameWnd() const = 0;
    // The main frame's layout mode (2: the bare layout that prints nothing);
    // -1 without a main frame.
    virtual int GetMainFrameLayoutMode() const = 0;
    // The main frame's bars hidden for a preview (FALSE) and back after it
    // (TRUE); nothing without a main frame.
    virtual void SetMainFramePreviewState(BOOL bLeaving) = 0;
    // While a preview starts or ends, the application's main window is the
    // given window (null: its own again); nothing without the application.
    virtual void SetAppMainWndOverride(CWnd* pWnd) = 0;
    // The application's "Setting"/"LastDirectory" value; empty and nothing
    // written without the application.
    virtual CString GetLastDirectory() const = 0;
    virtual void SetLastDirectory(const CString& folder) = 0;

protected:
    ~IViewPrintHost() = default;
};
