#pragma once
// The view of every MDI child frame. It draws nothing itself: it hosts one
// window derived from CChildViewWnd, chosen from the document's kind, and
// passes commands, focus, size, activation and printing to it. Its document
// is a page document (IPageDocument, CqvDoc of app/doc); a browser view window
// (IBrowserViewWnd) and a fixed page's (IFixedPageView) print themselves.
#include "common/paint/dccopy.h"
#include "win32/afxwin.h"

class CChildViewWnd;
class CPrintInfo;
class CPaneWnd;
class CQVPrintDialog;
class CMainFrame;
class IBrowserViewWnd;
class IFixedPageView;
class IPageDocument;
class IViewPrintHost;

// Messages of the view.
constexpr UINT kMsgViewSymbol = 0x601;       // a symbol text for the hosted window
constexpr UINT kMsgViewSymbolList = 0x602;   // a symbol list for a page view
constexpr UINT kMsgMainViewResized = 1475;   // posted to the main frame after a resize

class CqvView : public CView, public IViewPrintState {
    DECLARE_DYNCREATE(CqvView)
public:
    CqvView();
    ~CqvView() override;

    IPageDocument* GetDocument() const;
    CChildViewWnd* GetChildWnd() const { return m_pChild; }
    BOOL HasChildWindow() const;
    // Whether the hosted window takes a symbol chosen in the symbol entry.
    BOOL CanTakeSymbol(LPCSTR lpszSymbol, int nOption);
    // Whether a character typed in the view may open the symbol entry.
    BOOL CanTypeSymbol();
    BOOL InterpretSymbolText(CMainFrame* pMainFrame, CString& strText);
    virtual void OnFrameActivate(BOOL bActivate);
    BOOL IsPrintAllowed() const { return m_bPrintAllowed; }
    void SetPrintAllowed(BOOL bAllowed) { m_bPrintAllowed = bAllowed; }
    int GetPrintMode() const { return m_nPrintMode; }
    // The orientation of the application's printer settings: 1 portrait
    // (also without settings), 2 landscape.
    static int PrinterOrientation();
    BOOL IsInPreview() const { return m_bPreview; }
    // The print mode while the view prints or previews (a window printing
    // itself then copies through device-independent bits), else 0.
    int IsInPrintPreview() const override { return m_bPrinting || m_bPreview ? (m_nPrintMode ? m_nPrintMode : 1) : 0; }

    // TRUE when printing, preview and bitmap saving may run now (not in
    // layout mode 2 of the main frame).
    BOOL CanPrintNow() const;
    // Whether the bitmap command is offered for this document.
    BOOL CanSaveBitmap() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnDraw(CDC* pDC) override;
    // The background of a page document: the client area in colour 0 of the
    // main frame's colour scheme; with the page set's tab strip shown, a
    // strip kTabStripWidth wide at the left in colour 20 and the rest in
    // colour 12. On a printer or preview DC (bScreen FALSE) the fill is moved
    // by `origin`, and nothing is drawn while a zoomed pane is shown.
    void DrawBackground(CDC* pDC, BOOL bScreen, CPoint origin);
    static constexpr int kTabStripWidth = 25;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    LRESULT OnViewSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnViewSymbolList(WPARAM wParam, LPARAM lParam);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnSaveBitmap();
    void OnUpdatePrint(CCmdUI* pCmdUI);
    void OnUpdateSaveBitmap(CCmdUI* pCmdUI);

    // FALSE for documents that print through their browser or not at all.
    BOOL PrintsItself() const;
    // The same for the print preview (modules 8-11 and 14 are previewed).
    BOOL PreviewsItself() const;
    // The print dialog on the program's template, set up by SetUpPrintDialog;
    // sets the print mode (0 when cancelled). kPrintChosen gives the printer
    // DC to the caller; kPrintedItself: an active news pane asked for its
    // selection (or shown zoomed) printed itself and the print mode is 1.
    enum { kPrintCancelled = 0, kPrintChosen = 1, kPrintedItself = 2 };
    // `pOwner`: the dialog's owner (null: this view).
    int AskPrintMode(HDC* phDC, CWnd* pOwner = nullptr);
    // The dialog's flags from the view: a zoomed pane prints its selection
    // (print mode 3, no page numbers, no all-pages choice); the range of the
    // print mode is chosen; pages and module views have no page numbers,
    // module views no selection; a news pane keeps the orientation for its
    // selection.
    void SetUpPrintDialog(CQVPrintDialog& dlg);
    // The active pane of a page view child, or null.
    CPaneWnd* ActivePagePane() const;
    // The page view child shows a zoomed pane.
    BOOL ShowsZoomedPane() const;
    // The active pane of the page is a news pane (mode 11).
    BOOL ActivePaneIsNews() const;
    // A news pane that prints itself: active, and the print mode is 3 or
    // its area is zoomed.
    BOOL NewsPrintsItself() const;
    static constexpr int kNewsMode = 11;

protected:
    CRuntimeClass* ChooseChildClass() const;
    // The news pane prints itself when NewsPrintsItself; the print mode is 1 then.
    BOOL PrintNewsItself();
    // The document's main frame, and the program around the document while
    // the view prints (its document, see pages/view/viewprinthost.h).
    CWnd* GetMainFrame() const;
    IViewPrintHost* GetPrintHost() const;
    // The hosted browser view of a document that prints through it, or null.
    IBrowserViewWnd* BrowserChild() const;
    IFixedPageView* FixedPageChild() const;

    CChildViewWnd* m_pChild = nullptr;
    BOOL m_bPreview = FALSE;
    BOOL m_bPrinting = FALSE;  // the print command's job runs
    BOOL m_bPrintAllowed = TRUE;
    int m_nPrintMode = 2;
    int m_nColors = 0;
    CPrintPreviewState* m_pPreviewState = nullptr;  // owned while a preview runs
    DECLARE_MESSAGE_MAP()
};
