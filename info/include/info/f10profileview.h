#pragma once
// CF10ProfileView: the company profile of one symbol ("http-F10" addresses):
// a one-line quote strip (CF10QuoteWnd) above the profile page. The symbol
// and an optional symbol list travel inside the address:
//
//   http-F10://host/path?@symbolid=2330.TW|AL000134.TW&@funcid=0001
//
// The browser is sent the "http" form without the list; the list becomes the
// profile list shared by every profile view (commands 6204 and 6205 step
// through it, wrapping at both ends).
//
// A subclass that lives inside a tick pane (its document is a page
// document) gives the pane's symbol, list and fonts through HostSymbol.
#include "info/htmlviewwnd.h"

class CStockKey;
class CF10ProfileView;

// The quote strip: the symbol's name (a link to the symbol input), then the
// time and five labelled values, coloured by the house rules.
class CBaseAttrWnd : public CWnd {
public:
    static constexpr int kCellCount = 12;
    // The space between one cell and the next, the name's included.
    static constexpr int kCellGap = 10;
    // The quote field shown by each value cell (cells 1, 3, ... 11).
    static const int kCellFields[7];

    CBaseAttrWnd();
    ~CBaseAttrWnd() override;

    virtual void LayoutCells(CDC* pDC, CRect* cells);
    virtual CString GetCaption();
    // The key and the fonts of the host view (the basic-attribute view's
    // by default); null when there are none.
    virtual CStockKey* GetStockKey();
    virtual CFontSet* GetFonts();
    virtual CRect GetNameRect(CDC* pDC);
    // Draws the strip into a DC of the strip's size.
    void DrawStrip(CDC* pDC, const CRect& client);
    // The background entry of the price cell: 31 at the limit up, 33 at the
    // limit down (the second wins when both match), 20 otherwise.
    static int PriceBackgroundEntry(int price, int limitUp, int limitDown);
    // The colour entry of the change value: 28 above 0, 29 below, 21 flat or missing.
    static int ChangeEntry(int change);
    // How many cells (from cell 0) are drawn in a strip whose client area
    // ends at `right`: the name always, then each cell that ends inside, up
    // to the first that does not; a label is left out with its value, so no
    // cell is cut and no label stands without its value.
    static int ShownCellCount(const CRect* cells, int right);

protected:
    CString CellText(int cell);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    BOOL m_bHover = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CF10QuoteWnd : public CBaseAttrWnd {
public:
    explicit CF10QuoteWnd(CF10ProfileView* view) : m_pView(view) {}
    CStockKey* GetStockKey() override;
    CFontSet* GetFonts() override;

private:
    CF10ProfileView* m_pView;
};

class CF10ProfileView : public CHtmlViewWnd {
    DECLARE_DYNCREATE(CF10ProfileView)
public:
    static constexpr int kStripId = 9655;

    CF10ProfileView();
    ~CF10ProfileView() override;

    void OnInitialUpdate() override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    // The quick code 999: the symbol's Hong Kong module page, or a message
    // for a symbol of another kind. Other texts are not taken.
    BOOL OnSymbolEntry(const CString& strText, BOOL bParam) override;
    BOOL IsKnownSymbol(const CString&) override { return TRUE; }
    void ResizeBrowser(int cx, int cy) override;
    void ShowSymbol(const CString& symbol) override;
    BOOL NavigateDocument(const CString& address, BOOL bKeepScheme, BOOL bHistory) override;
    virtual void LayoutChildren(CQVHtmlCtrl* browser, int cx, int cy);

    // Page host operations answered differently from the web page view.
    void SetPageInfo(CString& address, CString& title) override;
    void SetPageContext(CString& area, CString& symbol, CString& mode) override;
    void GetBrowserSize(CString& out) override;
    void OnProgress(int progress, int maximum) override;
    void OnDocumentComplete(CString& address) override;
    void GetEnvValue(CString& name, CString& parameter, CString& a3, CString& out) override;
    void OpenUrl(CString& address) override;

    CStockKey* GetKey() const { return m_pKey; }
    CFontSet& GetFontSet() { return m_fonts; }
    const CString& GetCurrentSymbol() const { return m_strCurSymbol; }
    BOOL IsEmbedded() const { return m_bEmbedded; }
    // The symbol shown, when the view was opened with the mark that asks the
    // document to follow it (";SetSymbolToDoc").
    BOOL GetFollowedSymbol(CString& strText) override;
    static BOOL FollowsDocSymbol(const CString& address);

    // The symbol and the list of the document's address (the list, when
    // there is one, becomes the profile list).
    CString GetProfileSymbol();
    void SetProfileSymbol(const CString& symbol);
    // The next (+1) or previous (-1) symbol of the profile list after the
    // document's symbol; FALSE without a list or a symbol.
    BOOL StepProfileSymbol(int direction, CString& symbol);
    BOOL IsProfileAvailable();

    // ---- address forms (the profile list is read and changed)
    static CString& ProfileListId();
    static void NormaliseListId(CString& listId);
    static void ToWebForm(CString& address);
    static void ExtractListId(CString& address);
    static void ExtractSymbolAndList(CString& address);
    static void ToF10Form(CString& address);
    static BOOL InsertListId(CString& address, const CString& listId);
    // The symbol and list of a query with "@symbolid=" or "b=".
    static void ParseSymbolParam(const CString& query, CString& symbol, CString& list);
    static void ParseBParam(const CString& query, CString& symbol, CString& list);
    // The index after stepping: wraps past both ends; 0 for a symbol not in the list.
    static int StepIndex(int index, int count, int direction);
    // Whether a configured profile address may be formatted with the symbol
    // text and the two numbers: its conversions, "%%" aside, are at most
    // "%s", "%d", "%d" in that order.
    static BOOL IsProfileAddressTemplate(const CString& pattern);

    // ---- quote-field predicates of the quote grids
    static BOOL IsTextField(int field);
    static BOOL IsLabelField(int field);
    static BOOL IsOwnColorField(int field);

protected:
    // The symbol, list and fonts of the tick pane that hosts the view; FALSE
    // for a view that is not inside a pane.
    virtual BOOL HostSymbol(CString& symbol, CString& listId);
    // Whether the hosting pane is visible in its page (TRUE outside a pane).
    virtual BOOL IsHostVisible() { return TRUE; }
    // The font size and faces of the hosting pane's settings into the view's
    // font set, on every load inside a pane; nothing outside a pane.
    virtual void TakeHostFonts() {}
    // The window that takes the focus while the view sits hidden in a pane
    // (the hosting pane); the parent window by default.
    virtual CWnd* GetFocusHost() { return GetParent(); }
    void Load();
    BOOL SubscribeProfileSymbol(const CString& symbol);
    void WriteSymbolToDoc(const CString& symbol);
    void ShowNotAvailablePage();
    void ShowBlankTablePage();
    CString BuildPage(const CString& body) const;
    // The strip and the page at their places in the view.
    void DrawContent(CDC* pDC);
    // The two numbers of the address template for a symbol (symbol-table
    // fields 110 and 111).
    void TemplateNumbers(const CString& symbol, int& first, int& second) const;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    LRESULT OnShowSymbolMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoginResult(WPARAM wParam, LPARAM lParam);
    void OnFontSize(UINT nID);
    void OnUpdateFontSize(CCmdUI* pCmdUI);
    void OnStep(UINT nID);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnNothing();
    void OnUpdateNever(CCmdUI* pCmdUI);
    void OnAddToList();
    void OnOpenSymbolPage(UINT nID);

    std::unique_ptr<CF10QuoteWnd> m_pStrip;
    CStockKey* m_pKey = nullptr;
    CString m_strPrevListId;
    CString m_strCurSymbol;
    BOOL m_bEmbedded = FALSE;
    BOOL m_bFollowSymbol = FALSE;

    DECLARE_MESSAGE_MAP()
};
