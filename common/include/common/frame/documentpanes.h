#pragma once
// What the symbol entry of the command bars asks of the document a main
// frame shows: whether the active pane of its active page has a mode.
//
// The page document (CqvDoc, app/doc) implements it; it is found on a main
// frame's active document (GetActiveDocumentOf) by dynamic_cast.
#include "win32/types.h"

class CDocument;
class CWnd;

class IDocumentPanes {
public:
    // TRUE when the active pane of the active page tab has the mode.
    virtual BOOL ActivePaneHasMode(int mode) const = 0;

protected:
    ~IDocumentPanes() = default;
};

// The document of a main frame's active MDI child (any MDI frame window);
// null without one.
CDocument* GetActiveDocumentOf(CWnd* pMainFrame);
