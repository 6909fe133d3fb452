#pragma once
// The basic-attribute view of module 7 ("module://7?2330.TW|2,TSE24"): a
// one-line quote strip (CBaseAttrWnd, id 9655) over an HTML pane
// (CBaseAttrHtmlWnd, id 9656) that shows the symbol's basic attributes, the
// quote library's data block 15.
//
// The address query names the symbol, optionally "|" and a symbol list that
// the step commands walk (6204 previous, 6205 next, no wrap-around); page
// state the main frame appends as ";PG,<state>" replaces the query:
// "2330.TW;PG,2317.TW|2,TSE24" shows 2317.TW.
//
// Messages: 0x601 another symbol, 0x604 the colour scheme changed, 0x605
// refresh, 1124 quote notifications. Commands: 6105-6107 font size, 6118 add
// to a symbol list, 6204/6205 step, 6481/6482 the symbol's pages; the quick
// code "*999" opens a Hong Kong symbol's module view (module 16).
//
// CTickBaseAttrHtmlWnd is the same HTML pane inside a tick pane, which
// hands it the pane's key and font size.
#include "pages/view/childviewwnd.h"
#include "common/paint/fontmgr.h"
#include "info/f10profileview.h"
#include "web/qvhtmlctrl.h"

#include <functional>
#include <memory>

class CStockKey;
class CStockList;

// The pane's browser control: a left click inside a tick pane's pane first
// makes that tick pane the active pane of its page.
class CBaseAttrQVHtmlCtrl : public CQVHtmlCtrl {
public:
    BOOL PreTranslateMessage(MSG* pMsg) override;
};

class CBaseAttrHtmlWnd : public CWnd {
    DECLARE_DYNAMIC(CBaseAttrHtmlWnd)
public:
    static constexpr UINT kCtrlId = 1;
    static constexpr int kBlockType = 15;

    CBaseAttrHtmlWnd();
    ~CBaseAttrHtmlWnd() override;

    // The quote key of the host (the basic-attribute view's key), or null.
    virtual CStockKey* GetStockKey();
    // The font size of the host's font set; the system parameters' default
    // size for a pane without a parent.
    virtual int GetFontSize();
    // Makes the host's pane the active pane of its page (tick panes).
    virtual void ActivateHostPane() {}

    // The control's options, then LoadPage.
    void Configure();
    // The empty page, then the symbol's block when there is one.
    void LoadPage();
    // The body of the page: the block of the key's symbol, or the notice of
    // a symbol kind without basic attributes. TRUE when the block was read.
    BOOL GetBody(CString& body);
    void ResetPage();
    void ReleaseBody();
    CString BuildStyleHead();
    // Whether the symbol kind offers its basic attributes: the menu
    // configuration's function codes of the kind contain "27".
    static BOOL HasProfileFunction(int symbolType, int subType);
    // The colour scheme's style text with its font-size placeholders
    // replaced for a size (steps of the size table; 0 for a size not in it).
    static CString StyleHeadFor(const CString& style, int size);
    static CString PageText(const CString& head, const CString& body);

    CBaseAttrQVHtmlCtrl* GetHtmlCtrl() const { return m_pCtrl.get(); }
    // The body last shown (for the tests and printing).
    const CString& GetShownBody() const { return m_strBody; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void ShowPage(const CString& body);
    int SchemeStyle();
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDestroy();

    std::unique_ptr<CBaseAttrQVHtmlCtrl> m_pCtrl;
    CString m_strHead;
    CString m_strBody;
    DECLARE_MESSAGE_MAP()
};

// The pane inside a tick pane: the pane's key and font size.
class CTickBaseAttrHtmlWnd : public CBaseAttrHtmlWnd {
    DECLARE_DYNAMIC(CTickBaseAttrHtmlWnd)
public:
    void SetHostKey(CStockKey* key) { m_pKey = key; }
    void SetHostFontSize(int size) { m_nFontSize = size; }
    CStockKey* GetStockKey() override { return m_pKey; }
    int GetFontSize() override;
    void ActivateHostPane() override;

private:
    CStockKey* m_pKey = nullptr;
    int m_nFontSize = 0;
};

class CBaseAttrViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CBaseAttrViewWnd)
public:
    static constexpr UINT kStripId = 9655;
    static constexpr UINT kHtmlId = 9656;
    static constexpr UINT kStrNotHongKong = 35082;
    static constexpr int kHongKongModule = 16;

    CBaseAttrViewWnd();
    ~CBaseAttrViewWnd() override;

    // ---- the address query ----
    // The text after the first ";PG," (or the whole query), up to its first "|".
    static CString SymbolOfQuery(const CString& query);
    // The same text after its first "|"; empty without one.
    static CString ListOfQuery(const CString& query);
    // Symbol type 16 with sub-type 2, 201, 203, 204 or 205.
    static BOOL IsHKSymbol(int symbolType, int subType);
    // The integer print scale for a printer of H x V device units and a
    // view of w x h: the tighter side with its margin, at least 1.
    static int PrintScale(int H, int V, int w, int h);
    // Prints a view as this view prints: without print information a
    // picture as shown; else at PrintScale, centred for modes 1 and 2,
    // through an off-screen picture of the client area. `header` (may be
    // empty) draws before the scaling, with the client and device sizes.
    static void PrintScaled(CWnd* view, CDC* pDC, int nPrintMode, CPrintInfo* pInfo,
                            const std::function<void(CDC*)>& draw,
                            const std::function<void(int w, int h, int H, int V)>& header = {});
    // Quick code 999: the Hong Kong module page of the symbol (with its list
    // when there is one), or a message when the key is no Hong Kong symbol.
    static void OpenHongKongModule(CWnd* from, CStockKey* key, const CString& symbol, const CString& list);

    CString GetSymbolFromDoc() const;
    CString GetListFromDoc() const;
    CStockKey* GetKey() const { return m_pKey; }
    CFontSet& GetFontSet() { return m_fonts; }
    CBaseAttrWnd& GetStrip() { return m_strip; }
    CBaseAttrHtmlWnd& GetHtmlPane() { return m_html; }
    BOOL IsNextEnabled() const { return m_bNext; }
    BOOL IsPrevEnabled() const { return m_bPrev; }

    // A new key for the symbol (none for an empty or unknown one).
    void SubscribeSymbol(const CString& symbol);
    // The symbol into the address, a new key, the step flags and the pane.
    void SetSymbol(const CString& symbol);
    void SetSymbolToDoc(const CString& symbol);
    // The previous (-1) or next (+1) symbol of the address's list.
    BOOL StepSymbol(int direction, CString& symbol);
    void UpdateStepFlags();
    void LayoutChildren(int cx, int cy);

    // ---- the view base's operations ----
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    BOOL OnSymbolEntry(const CString& strText, BOOL bParam) override;
    BOOL GetSelectionText(CString& strText, BOOL bParam) override;
    // The view's symbol: the state a page opened from the view carries.
    BOOL GetFollowedSymbol(CString& strText) override;
    int GetModeText(CString& strText, int nParam) override;

protected:
    // The list of the address (released by the caller), and the index of
    // the symbol in it (0 when it is not there); null without one.
    CStockList* OpenList(const CString& symbol, int& index) const;
    void DrawContent(CDC* pDC);
    void PrintHeaderAndFooter(CDC* pDC, int w, int h, int H, int V, CPrintInfo* pInfo);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnShowSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    void OnAddToList();
    void OnFontSize(UINT nID);
    void OnUpdateFontSize(CCmdUI* pCmdUI);
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnStep(UINT nID);
    void OnUpdateStep(CCmdUI* pCmdUI);
    void OnOpenSymbolPage(UINT nID);

    CBaseAttrWnd m_strip;
    CBaseAttrHtmlWnd m_html;
    CFontSet m_fonts;
    CStockKey* m_pKey = nullptr;
    BOOL m_bNext = FALSE;
    BOOL m_bPrev = FALSE;
    BOOL m_bRegistered = FALSE;
    DECLARE_MESSAGE_MAP()
};
