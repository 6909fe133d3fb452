#pragma once
// The document template of a main frame: opens page, web and module
// addresses on the frame's numbered screens, one child frame per screen.
// Opening on a screen that already has a frame re-opens the address in that
// frame's document. The main frame (CMainFrame) answers IDocMainFrame
// (app/doc/docmainframe.h) and IFramePages.
#include "win32/afxwin.h"

class CqvDoc;
class CPageSetRecord;

// Flags of OpenPage: the page is not added to the recent list.
constexpr int kOpenPageNoRecent = 4;

class CPageDocTemplate : public CMultiDocTemplate {
public:
    CPageDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                     CRuntimeClass* pViewClass);
    ~CPageDocTemplate() override;

    void SetMainFrame(CMDIFrameWnd* pMainFrame) { m_pMainFrame = pMainFrame; }
    CMDIFrameWnd* GetMainFrame() const { return m_pMainFrame; }
    // The screen a frame being created belongs to (-1 outside OpenInNewFrame).
    int GetPendingScreen() const { return m_nPendingScreen; }

    CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) override;
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    // Opens the address (null: a new empty page) on the screen (-1: the
    // current one). Returns the document, or null with the error code set.
    CqvDoc* OpenPage(LPCSTR lpszPath, int nScreen, int nFlags);
    CqvDoc* OpenPageInBackground(LPCSTR lpszPath, int nScreen, int nFlags);
    CqvDoc* OpenInNewFrame(LPCSTR lpszPath, int nScreen);
    CqvDoc* OpenInActiveFrame(LPCSTR lpszPath, CqvDoc* pDoc, int nFlags, BOOL bMakeVisible);
    CqvDoc* OpenCopyOfPageSet(const CPageSetRecord& pageSet);
    CFrameWnd* GetDocFrame(CDocument* pDoc) const;

    // How many new untitled pages the templates opened in new frames.
    static int CountUntitled();

private:
    CqvDoc* ActiveDocOfScreen(int nScreen) const;
    int m_nPendingScreen = -1;
    CMDIFrameWnd* m_pMainFrame = nullptr;
};

// The frame's template of the trade page (kTradePageTemplateId over CqvDoc,
// CChildFrame and the trade page CDatView; the frame's document manager
// takes it).
CPageDocTemplate* CreateTradePageTemplate(CMDIFrameWnd* pFrame);
