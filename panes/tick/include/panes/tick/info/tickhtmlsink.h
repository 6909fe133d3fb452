#pragma once
// The web-page children of the tick pane.
//
// CTickHtmlSink is the one browser view a tick pane owns (control id 7544)
// and lends to whichever web-page child it shows. It loads the page of the
// child's page kind for the pane's symbol from the address template of
// type 7 of the menu configuration (three numbers: page kind, symbol type,
// sub type; then the symbol), with the pane's fonts and the colour scheme
// as the page's style sheet, and answers the page's host calls.
//
// CTickHtmlSinkBaseWnd is the tick child of each sub-chart that is a web page
// (kinds 10, 11, 14-17, 20, 23-25, 29, 32-36, 41, 44; kind 22 is
// CTickBasicInfoWnd). The child the pane shows takes the sink as its own
// child window, sets the page kind of its sub-chart and lets the sink load.
//
// CPaneHtmlCtrl is a browser control whose clicks activate the host pane.
#include "info/htmlviewwnd.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "web/qvhtmlctrl.h"

class CTickPaneWnd;

class CTickHtmlSink : public CHtmlViewWnd {
    DECLARE_DYNCREATE(CTickHtmlSink)
public:
    static constexpr UINT kControlId = 7544;
    static constexpr UINT kMsgPaneSymbol = 0x601;
    static constexpr UINT kMsgColors = 0x604;
    static constexpr UINT kMsgReload = 0x605;
    static constexpr UINT kMsgActivatePane = 0x52E;

    CTickHtmlSink();
    ~CTickHtmlSink() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The pane owns and deletes the object.
    void PostNcDestroy() override {}
    // Hosted as a page's view, the sink loads its tick page too.
    void OnInitialUpdate() override { LoadTickPage(); }
    // Printing as a view: the page at the largest whole scale that fits the
    // printer's page (a 300-pixel margin across, 400 down), centred across
    // and 200 pixels down for print modes 1 and 2.
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    static int PrintScale(int horzRes, int vertRes, int width, int height);
    // The page symbol; FALSE while there is none.
    BOOL GetFollowedSymbol(CString& strText) override;
    // Every symbol the pane shows has its page.
    BOOL IsKnownSymbol(const CString&) override { return TRUE; }

    void SetHtmlKind(int kind) { m_nHtmlKind = kind; }
    int GetHtmlKind() const { return m_nHtmlKind; }
    BOOL IsSinkLoaded() const { return m_bSinkFlag; }
    const CString& GetCss() const { return m_strCss; }
    CFontSet& GetSinkFonts() { return m_sinkFonts; }
    const CString& GetPageSymbol() const { return m_strPageSymbol; }
    // The address the last load navigated to (empty before one).
    const CString& GetLoadedAddress() const { return m_strPageAddress; }

    // Loads the page of the current page kind for the pane's symbol.
    void LoadTickPage();
    // The symbol message: drops the page's data channels and loads the page
    // when the pane can be seen in its page.
    void OnPageSymbol(const CString& symbol);
    // The pane's font size and faces, then the page's style again.
    void ApplyPaneFonts();
    // The style sheet: the scheme's page style at the sink's font sizes.
    void BuildCss();
    BOOL IsExchangeAuthorized();
    void ShowBlankBody();
    void ShowNotAuthorized();
    // Draws the page into a DC at a scale (printing, the pane's picture).
    void DrawInto(CDC* pDC, int scale);

    // The page address for a template of three numbers: page kind, symbol
    // type, sub type (-1 and -1 for the market index symbol), with
    // "&support=1/0" when the pane has a rotation list.
    static CString FormatPageAddress(const CString& format, int htmlKind, int symbolType, int subType,
                                     BOOL indexSymbol, int support);
    // Whether `subchart` is in the comma-separated list `listed`.
    static BOOL IsListedSubchart(const CString& listed, int subchart);

    // ---- page host operations answered differently from the page view
    void SetPageInfo(CString& address, CString& title) override;
    // Keeps the neighbour symbols that the page view forgets here.
    void SetPageContext(CString& area, CString& symbol, CString& mode) override;
    void GetBrowserSize(CString& out) override;
    void OnProgress(int, int) override {}
    void OnDocumentComplete(CString& address) override;
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;
    void SetNamedValue(CString& name, CString& value) override;
    void GetNamedValue(CString& name, CString& out) override;

protected:
    // The tick child the sink is lent to, and its pane.
    CTickChildWnd* ParentChild() const;
    CTickPaneWnd* HostPane() const;
    CString BuildBody(const CString& body) const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    void OnDestroy();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnActivatePane(WPARAM, LPARAM);
    LRESULT OnSymbolMsg(WPARAM wParam, LPARAM);
    LRESULT OnColorsMsg(WPARAM, LPARAM);
    LRESULT OnReloadMsg(WPARAM, LPARAM);
    void OnFontSizeCommand(UINT nID);
    void OnUpdateFontSizeCommand(CCmdUI* pCmdUI);

    int m_nHtmlKind = 16;
    BOOL m_bSinkFlag = FALSE;
    CString m_strCss;
    CFontSet m_sinkFonts;
    CString m_strPageSymbol;

    DECLARE_MESSAGE_MAP()
};

class CTickHtmlSinkBaseWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickHtmlSinkBaseWnd)
public:
    CTickHtmlSinkBaseWnd();
    ~CTickHtmlSinkBaseWnd() override;

    // The page kind of a sub-chart (0 for a sub-chart that is no web page).
    static int HtmlKindOf(int subchart);
    // The page kind of the pane's current sub-chart.
    int CurrentHtmlKind();

    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnDraw(CDC* pDC) override;
    void SetHtmlSink(CWnd* sink) override;
    CTickHtmlSink* GetSink() const { return m_pSink; }

protected:
    BOOL SinkReady() const;
    void OnSize(UINT nType, int cx, int cy);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnActivatePane(WPARAM, LPARAM);

    CTickHtmlSink* m_pSink = nullptr;
    BOOL m_bSavedNoFocus = TRUE;

    DECLARE_MESSAGE_MAP()
};

// Kind 22, the basic information page: not offered for symbols of type 16
// with sub type 102, 201 or 203.
class CTickBasicInfoWnd : public CTickHtmlSinkBaseWnd {
    DECLARE_DYNCREATE(CTickBasicInfoWnd)
public:
    BOOL IsAvailable() override;
    static BOOL IsOfferedFor(int symbolType, int subType);
};

class CPaneHtmlCtrl : public CQVHtmlCtrl {
    DECLARE_DYNAMIC(CPaneHtmlCtrl)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
