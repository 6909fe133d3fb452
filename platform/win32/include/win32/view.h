#pragma once
// Views: CView (a child window showing a document inside a frame) and
// CScrollView (a view with a scrollable logical area).
#include "win32/doc.h"
#include "win32/frame.h"
#include "win32/gdi.h"

class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual BOOL IsSelected(const CObject* pDocItem) const { return FALSE; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // Printing (the print and preview machinery calls these)
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, class CPreviewView* pView);
    // Replaces this view in its frame by a preview of `pPrintView`'s printout
    // (a view of `pPreviewViewClass`, a CPreviewView) with its tool bar; the
    // frame keeps what it hides in `pState` until the preview closes.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        struct CPrintPreviewState* pState);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

    CDocument* m_pDocument = nullptr;

protected:
    friend class CDocument;
    friend class CFrameWnd;
    DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    // Sets the scrollable area (device units, MM_TEXT) and the page and line
    // steps; the view shows a bar in each direction whose total is larger
    // than its client (range 0..total-1, page the client) and hides it
    // otherwise. A total of 0 leaves that direction's bar to the view.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = CSize(0, 0), const SIZE& sizeLine = CSize(0, 0));
    CPoint GetScrollPosition() const { return m_pos; }
    // Scrolls the drawing and moves the child windows by the same amount;
    // the bars follow.
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalDev; }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    // Shows, hides and sets the bars for the total and the client, and
    // brings the position back inside what can be scrolled.
    void UpdateBars();
    void ClampPosition();
    void ScrollBy(int dx, int dy);
    // The position a thumb message asks for: the bar's 32-bit track
    // position when it is the one the message carries.
    int ThumbPosition(int nBar, UINT nPos);
    int m_nMapMode = 1;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    CPoint m_pos;
    bool m_bInsideUpdate = false;
    bool m_bBarsStale = false;  // a size or total changed while the bars were set
    bool m_bBarShown[2] = {false, false};  // SB_HORZ, SB_VERT shown by this view
    DECLARE_MESSAGE_MAP()
};
