// Document template of a main frame's screens.
#include "app/doc/pagedoctemplate.h"

#include "app/doc/childframe.h"
#include "app/doc/qvdoc.h"
#include "mainframeof.h"
#include "pages/records/pagesetrecord.h"
#include "trade/orderentry/datview.h"
#include "trade/orderentry/tradepage.h"

#include <cstring>

namespace {
// Opens addresses on the numbered screens of a main frame, one child frame per screen. OpenPage
// and OpenPageInBackground settle the screen, then either have OpenInNewFrame build document and
// frame, or have OpenInActiveFrame load the address into the document the screen already has.
// While a frame is built, m_nPendingScreen tells CChildFrame::OnCreate which screen it is for.
// SetMainFrame must come first, since the calls that choose a screen return null without a main
// frame.
int g_untitledOpened = 0;
} // namespace

CPageDocTemplate::CPageDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                   CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CPageDocTemplate::~CPageDocTemplate() = default;

int CPageDocTemplate::CountUntitled() { return g_untitledOpened; }

CFrameWnd* CPageDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = this;
    context.m_pCurrentFrame = pOther;
    context.m_pLastView = nullptr;
    if (!m_pFrameClass)
        return nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    // LoadFrame creates the window, and the context passed along leads CChildFrame::OnCreate back
    // to this template for its screen number and main frame.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, m_pMainFrame, &context))
        return nullptr;  // a frame that failed to load deletes itself
    return frame;
}

CDocument* CPageDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL)
{
    return OpenPage(lpszPathName, -1, 0);
}

void CPageDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    if (auto* doc = dynamic_cast<CqvDoc*>(pDocument)) {
        doc->SetTitle(CqvDoc::NextUntitledTitle());
        doc->SetPageModified(0, TRUE, FALSE);
    }
}

CFrameWnd* CPageDocTemplate::GetDocFrame(CDocument* pDoc) const
{
    if (!pDoc || pDoc->m_viewList.empty() || !pDoc->m_viewList.front())
        return nullptr;
    return pDoc->m_viewList.front()->GetParentFrame();
}

CqvDoc* CPageDocTemplate::ActiveDocOfScreen(int nScreen) const
{
    IDocMainFrame* main = DocFrame(m_pMainFrame);
    CChildFrame* frame = main ? main->GetScreenChildFrame(nScreen) : nullptr;
    return frame ? dynamic_cast<CqvDoc*>(frame->GetActiveDocument()) : nullptr;
}

CqvDoc* CPageDocTemplate::OpenPage(LPCSTR lpszPath, int nScreen, int nFlags)
{
    IDocMainFrame* main = DocFrame(m_pMainFrame);
    IFramePages* pages = FramePages(m_pMainFrame);
    if (nScreen < 0)
        nScreen = pages ? pages->GetCurrentScreen() : -1;
    if (nScreen < 0 || !main || !pages)
        return nullptr;
    // Comes before the frame test because it may make the screen, and that test decides between a
    // new and a reused frame.
    main->PrepareExtraScreen(nScreen);
    if (!pages->HasScreenFrame(nScreen))
        return OpenInNewFrame(lpszPath, nScreen);
    if (!pages->ActivateScreen(nScreen, TRUE, TRUE))
        return nullptr;
    CqvDoc* doc = ActiveDocOfScreen(nScreen);
    return doc ? OpenInActiveFrame(lpszPath, doc, nFlags, TRUE) : nullptr;
}

CqvDoc* CPageDocTemplate::OpenPageInBackground(LPCSTR lpszPath, int nScreen, int nFlags)
{
    IDocMainFrame* main = DocFrame(m_pMainFrame);
    IFramePages* pages = FramePages(m_pMainFrame);
    if (nScreen < 0)
        nScreen = pages ? pages->GetCurrentScreen() : -1;
    if (nScreen < 0 || !main || !pages)
        return nullptr;
    main->PrepareExtraScreen(nScreen);
    if (!pages->HasScreenFrame(nScreen))
        return OpenInNewFrame(lpszPath, nScreen);
    // Unlike OpenPage, a screen that has a frame is not activated first, and the update below is
    // told not to make it visible.
    CqvDoc* doc = ActiveDocOfScreen(nScreen);
    return doc ? OpenInActiveFrame(lpszPath, doc, nFlags, FALSE) : nullptr;
}

CqvDoc* CPageDocTemplate::OpenInNewFrame(LPCSTR lpszPath, int nScreen)
{
    auto* doc = dynamic_cast<CqvDoc*>(CreateNewDocument());
    if (!doc)
        return nullptr;
    const BOOL autoDelete = doc->m_bAutoDelete;
    // With automatic deletion off, a frame that fails to load leaves the document alive, so the
    // failure branch can remove and delete it exactly once. The flag is put back before the later
    // DestroyWindow calls, which rely on it to free the document.
    doc->m_bAutoDelete = FALSE;
    m_nPendingScreen = nScreen;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    m_nPendingScreen = -1;
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        RemoveDocument(doc);
        delete doc;
        return nullptr;
    }
    if (lpszPath) {
        doc->BeginWaitCursor();
        const BOOL opened = doc->OnOpenDocument(lpszPath);
        doc->EndWaitCursor();
        if (!opened) {
            frame->DestroyWindow();  // takes the document with it
            return nullptr;
        }
        doc->SetPathName(lpszPath, TRUE);
    } else {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Counts only pages that opened; an empty page put into a reused frame is not counted.
        ++g_untitledOpened;
    }
    InitialUpdateFrame(frame, doc, TRUE);
    return doc;
}

CqvDoc* CPageDocTemplate::OpenInActiveFrame(LPCSTR lpszPath, CqvDoc* pDoc, int nFlags, BOOL bMakeVisible)
{
    if (!pDoc)
        return nullptr;
    // Must run before the contents change, so that the history keeps the page being left.
    pDoc->SaveHistoryState();
    if (lpszPath && std::strcmp(lpszPath, "page://") != 0) {
        pDoc->BeginWaitCursor();
        const BOOL opened = pDoc->OnOpenDocument(lpszPath);
        pDoc->EndWaitCursor();
        if (!opened)
            return nullptr;
        // Flags 0 or 3 pass TRUE for the recent list; 4 or 5 contain kOpenPageNoRecent and pass
        // FALSE.
        pDoc->SetPathName(lpszPath, (nFlags & kOpenPageNoRecent) == 0);
    } else if (!pDoc->OnNewDocument()) {
        return nullptr;
    }
    InitialUpdateFrame(GetDocFrame(pDoc), pDoc, bMakeVisible);
    return pDoc;
}

CqvDoc* CPageDocTemplate::OpenCopyOfPageSet(const CPageSetRecord& pageSet)
{
    IFramePages* pages = FramePages(m_pMainFrame);
    const int screen = pages ? pages->GetCurrentScreen() : -1;
    // A missing main frame gives screen -1, so the first test also keeps a null pages pointer from
    // being used.
    if (screen < 0 || !pages->ActivateScreen(screen, TRUE, TRUE))
        return nullptr;
    CqvDoc* doc = ActiveDocOfScreen(screen);
    if (!doc)
        return nullptr;
    // The history takes the old page before SetDefaultTitle and ReplaceWithPageSet change the
    // document's title and contents.
    doc->SaveHistoryState();
    SetDefaultTitle(doc);
    if (!doc->ReplaceWithPageSet(pageSet))
        return nullptr;
    InitialUpdateFrame(GetDocFrame(doc), doc, TRUE);
    return doc;
}

CPageDocTemplate* CreateTradePageTemplate(CMDIFrameWnd* pFrame)
{
    auto* tmpl = new CPageDocTemplate(kTradePageTemplateId, RUNTIME_CLASS(CqvDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CDatView));
    // Without this, OpenPage would find no main frame and return null.
    tmpl->SetMainFrame(pFrame);
    return tmpl;
}
