#pragma once
// Print preview: the print job's description (CPrintInfo), the frame's saved
// state while it shows a preview (CPrintPreviewState) and the preview view
// (CPreviewView) that pages through a view's printout, one or two pages at a
// time, zoomed to fit or magnified, with a tool bar of its commands.
#include "win32/afxext.h"
#include "win32/app.h"
#include "win32/view.h"

#include <vector>

// Preview commands (tool bar buttons and their command ids)
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
#define AFX_IDW_PREVIEW_BAR 0xE802
// The built-in dialog template of the preview bar, used when the resource
// given to DoPrintPreview has none.
#define AFX_IDD_PREVIEW_TOOLBAR 30722

class CPrintInfo {
public:
    CPrintInfo() = default;
    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

    BOOL m_bDirect = FALSE;           // printing without asking for the printer
    BOOL m_bPreview = FALSE;          // the job draws into a preview
    BOOL m_bContinuePrinting = TRUE;  // cleared by OnPrepareDC to end a job of unknown length
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;      // pages the preview shows side by side (1 or 2)
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;                 // the printable page in printer units
    CString m_strPageDesc;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;         // 0xFFFF: unknown, the view ends the job
};

// What the frame keeps while it shows a preview, to be put back afterwards.
struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu = nullptr;            // the frame's menu, hidden during the preview
    HWND hWndFocus = nullptr;
    std::vector<HWND> hiddenBars;     // bars the preview hid
    BOOL (*lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
};

class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    CPreviewView();
    ~CPreviewView() override;

    // Starts the preview of `pPrintView`'s printout; FALSE when the view
    // declines or no preview device can be made.
    virtual BOOL SetPrintView(CView* pPrintView);
    // Zooms to `nNewState` keeping `point` (client coordinates) over the same
    // spot of page `nPage` where it can.
    virtual void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
    virtual void SetCurrentPage(UINT nPage, BOOL bClearRatios);
    UINT GetZoomState() const { return m_nZoomState; }
    UINT GetCurrentPage() const { return m_nCurrentPage; }
    UINT GetPages() const { return m_nPages; }      // pages shown: 1 or 2
    // Pages of the printout rendered so far (the whole job once its end is known).
    UINT GetRenderedPages() const;
    // The screen rectangle of shown page slot `nSlot` (0 or 1), client coordinates.
    CRect GetPageRect(UINT nSlot) const { return nSlot < 2 ? m_pageInfo[nSlot].rectScreen : CRect(); }
    HDC GetPreviewDC() const { return m_hPreviewDC; }
    CPrintInfo* GetPreviewInfo() const { return m_pPreviewInfo; }

    // Commands of the tool bar
    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);

    void OnDraw(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Puts the frame back as it was before the preview and destroys this view
    // (the printed view's OnEndPrintPreview calls it).
    void ClosePreview();

    CView* m_pPrintView = nullptr;   // whose printout is shown
    CView* m_pOrigView = nullptr;    // the frame's view before the preview
    CPrintPreviewState* m_pPreviewState = nullptr;
    // The preview bar: a dialog bar made from the template DoPrintPreview was
    // given, docked at the top of the frame; its controls' commands reach
    // this view through the frame's routing. It exists before the view's
    // window, so a derived view's OnCreate may replace its controls.
    CDialogBar* m_pToolBar = nullptr;

protected:
    struct PAGE_INFO {
        CRect rectScreen;            // where the page is drawn
        CSize sizeUnscaled;          // the page in screen pixels at 100%
        CSize sizeScaleRatio;        // cx/cy: numerator/denominator of the shown scale
    };
    // Places shown page slot `nPage` for the zoom state and client size.
    virtual void PositionPage(UINT nPage);
    // The scale (numerator, denominator) that fits `actualSize` into `windowSize`.
    virtual CSize CalcScaleRatio(CSize windowSize, CSize actualSize);
    // Which shown page slot holds `point` (client coordinates), or -1.
    int FindPageRect(CPoint point) const;
    // Renders the printout up to page `nPage`; FALSE when the job ends before it.
    BOOL EnsurePage(UINT nPage);
    void LayoutPages();
    // Enables the bar's controls and names the page-count button now (the
    // idle update does the same through the handlers).
    void UpdateBar();

    CPrintInfo* m_pPreviewInfo = nullptr;
    HDC m_hPreviewDC = nullptr;
    BOOL m_bDocOpen = FALSE;
    BOOL m_bJobEnded = FALSE;
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    UINT m_nZoomOutPages = 1;
    PAGE_INFO m_pageInfo[2];
    DECLARE_MESSAGE_MAP()
};
