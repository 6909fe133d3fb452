#pragma once
// The Hong Kong module view and its tick-pane host.
//
// CHKModuleViewWnd shows one Hong Kong stock as a fixed composition of market
// windows: a title strip with the symbol's caption over the Hong Kong page
// (CHKPageWnd, control id 9676). It opens as module 16 of the module
// addresses ("module://16?0005.HK|list"), the symbol then coming from the
// document's address, or inside a tick pane as the content of child kind 38
// (CTickHKWnd, control id 9116), which hands it the pane's symbol. The title
// strip holds two index lines right of the caption (CTickStockIndexWnd over
// the second quarter, CTickIndustryWnd over the rest). For a symbol that is
// not a Hong Kong stock the page and the index lines are hidden and a notice
// (35082) is drawn instead.
//
// Keys and commands: Insert adds the symbol to a list (6118), numeric-pad
// minus and plus step through the address's list (6204, 6205), the font
// commands (6105-6107), the drawing tools (7150-7164) and F7/F8 to the
// symbol's pages (6481, 6482). Messages: 0x601 a new symbol, 0x604 the
// colour scheme changed, 0x605 reload.
#include "pages/view/childviewwnd.h"
#include "panes/tick/hk/hkpagewnd.h"
#include "panes/tick/pane/tickchildwnd.h"

#include <array>

class CCmdUI;
class CTickIndexWnd;

namespace hkview {

// The mark of an address that has the document follow the view's symbol;
// no part of the symbol or the list.
inline constexpr char kFollowMark[] = ";SetSymbolToDoc";
CString WithoutFollowMark(const CString& text);
// The symbol part of a module address's query: after ";PG," when present,
// then up to the first "|".
CString DocSymbol(const CString& query);
// The query up to the first "|".
CString DocSymbolPlain(const CString& query);
// The list part of the full address: from ";PG," on when present, else the
// text after the first "|" (not when it is the last character); empty when
// there is none.
CString DocListID(const CString& address);
// Wraps a list index: past the end to 0, below 0 to count - 1.
int WrapIndex(int index, int count);
// The print scale for a device of hr x v pixels and a view of w x h.
int PrintScale(int hr, int v, int w, int h);

} // namespace hkview

class CHKModuleViewWnd : public CChildViewWnd {
    DECLARE_DYNCREATE(CHKModuleViewWnd)
public:
    static constexpr UINT kHostedId = 9116;
    static constexpr UINT kStrNotHongKong = 35082;

    CHKModuleViewWnd();
    ~CHKModuleViewWnd() override;

    // ---- the page view's operations ----
    void OnInitialUpdate() override;
    void PrintContent(CDC* pDC, int nPrintMode, int nOrientation, CPrintInfo* pInfo) override;
    BOOL OnSymbolEntry(const CString& strText, BOOL bParam) override;
    BOOL GetSelectionText(CString& strText, BOOL bParam) override;
    // The current tabs of the tab containers, kept by the navigation history
    // and given back when the entry is shown again.
    BOOL GetViewStateText(CString& strText) override;
    // The symbol shown, while the address asks the document to follow it.
    BOOL GetFollowedSymbol(CString& strText) override;

    // The symbol of a hosting CTickHKWnd (empty: a module view of its own).
    void SetHostSymbol(const CString& symbol) { m_hostSymbol = symbol; }
    BOOL IsHosted() const { return !m_hostSymbol.IsEmpty(); }
    CHKPageWnd& GetPage() { return m_page; }
    // The index lines of the title strip: 0 the stock's, 1 the industry's.
    CTickIndexWnd* GetIndexWnd(int index) const;
    // A quote notification the page received, for the index lines' lists.
    void TellIndexWindows(WPARAM kind, LPARAM data, BOOL relevant);
    BOOL GetSymbolText(CString& out);
    BOOL IsHongKongSymbolShown();
    // The caption box in the title strip (left 3, as wide as the caption,
    // at most a quarter of the width).
    CRect GetCaptionRect();
    int GetTitleHeight();
    BOOL IsCaptionHover() const { return m_hover; }
    // Draws the view into a foreign DC at a scale (printing, the host
    // pane's picture).
    void DrawImage(CDC* pDC, int scale);
    void PrintView(CDC* pDC, int printKind, int page, int pageCount);
    void ApplyFontChange();
    // The previous (-1) or next (+1) symbol of the address's list; TRUE when
    // the symbol changed.
    BOOL StepSymbol(int direction);
    void ChangeSymbolTo(const CString& symbol);

    // The document address of the view (the hosting pane's page for a hosted
    // view); empty without one.
    CString GetDocAddress() const;
    void ReplaceDocSymbol(const CString& symbol, BOOL plain);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnSetSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolNotice(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    void OnAddToList();
    void OnUpdateAlwaysOn(CCmdUI* pCmdUI);
    void OnStep(UINT id);
    void OnFontCmd(UINT id);
    void OnUpdateFontCmd(CCmdUI* pCmdUI);
    void OnToolCmd(UINT id);
    void OnUpdateToolCmd(CCmdUI* pCmdUI);
    void OnOpenSymbolPage(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DrawTitle(CDC* pDC, const CRect& strip);
    void DrawNotHKMessage(CDC* pDC, const CRect& area);
    void UpdateHover(CPoint point);
    void InvalidateCaption();
    void PlaceChildren();
    void UpdateShowState();
    CFontRef* TitleFont();

    void CreateIndexWindows();
    void DestroyIndexWindows();

    CHKPageWnd m_page;
    std::array<CTickIndexWnd*, 2> m_index{};
    CString m_hostSymbol;
    int m_fontSize = 0;
    BOOL m_hover = FALSE;
    BOOL m_initialised = FALSE;
    BOOL m_followSymbol = FALSE;
    bool m_trackingLeave = false;
};

// Tick child kind 38: hosts a Hong Kong module view over its whole client
// area and passes the pane's symbol, font, reload, printing, keys and
// drawing-tool events on to it.
class CPageViewWnd;

class CTickHKWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickHKWnd)
public:
    static constexpr int kKind = 38;

    CTickHKWnd();
    ~CTickHKWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnColorChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    void DrawToDC(CDC* pDC, int scale) override;
    void OnToolActivate(BOOL active) override;
    // The view's settings take the host pane's whole record, except what
    // makes up the Hong Kong page itself (its symbol, layout, tab strip,
    // title, indicator and rotation choices), the view's title strip in the
    // font one size larger; the page's chart that takes the tools re-applies
    // them.
    virtual void ApplyHostSettings();

    BOOL CreateModuleView();
    // Takes the pane's symbol again; the pane takes the focus when it is
    // shown in the active frame of its page.
    void SyncSymbol();
    CHKModuleViewWnd* GetModuleView() const { return m_view; }
    // The page view that holds the host pane (null outside a page) and that
    // page view's parent, the outer frame of a Hong Kong module window.
    CPageViewWnd* GetHostPageView();
    CWnd* GetHostPageViewParent();

    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnShowWindow(BOOL show, UINT status);
    LRESULT OnToolMessage(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DestroyView();

    CHKModuleViewWnd* m_view = nullptr;
    CString m_symbol;
    int m_created = 0;
};
