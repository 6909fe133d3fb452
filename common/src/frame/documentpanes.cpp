// The active document of a main frame (see common/frame/documentpanes.h).
#include "common/frame/documentpanes.h"

#include "win32/afxwin.h"

CDocument* GetActiveDocumentOf(CWnd* pMainFrame) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(pMainFrame);
    CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
    return child ? child->GetActiveDocument() : nullptr;
}
