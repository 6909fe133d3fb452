#pragma once
// The Hong Kong page: a tick pane that arranges the market windows of one
// Hong Kong stock in one fixed layout (layout 6). It lives as a member of the
// Hong Kong module view (CHKModuleViewWnd) below the view's title strip and
// differs from the ordinary tick pane in that it
//   - keeps a settings record of its own with fixed defaults and never marks
//     a page as changed;
//   - has ten child kinds, two of them tab containers (kinds 6 and 9);
//   - places the children in fixed proportions (LayoutSix);
//   - relays every quote notification to its children with its own rule,
//     remembering whether the quote and the trades of its symbol changed,
//     and runs two timers (173 every 5 s, 174 every 500 ms).
// The tab choices of the two containers travel with the navigation history
// as a text "count;index,tab#index,tab#" (GetTabStateText).
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"

#include <map>

class CHKModuleViewWnd;

class CHKPageWnd : public CTickPaneWnd {
    DECLARE_DYNCREATE(CHKPageWnd)
public:
    static constexpr int kLayout = 6;
    static constexpr int kChildKinds = 10;
    static constexpr UINT kControlId = 9676;
    static constexpr UINT kSlowTimer = 173;
    static constexpr UINT kFastTimer = 174;

    CHKPageWnd();
    ~CHKPageWnd() override;

    // ---- the tick pane's operations ----
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void InitialUpdate() override;
    CTickModeData* GetTickModeData(int index = 1) override;
    void MarkPageModified(int level) override;
    void ArrangeChildren(CDC* pDC, int layout) override;
    CRuntimeClass* GetChildClass(int kind) override;
    BOOL CreateChildObjects() override;
    void SelectChildren(int layout) override;
    BOOL LoadBenchmarkLists(CTickModeData* data, CStockKey* key, BOOL reload) override;
    CWnd* GetToolWnd() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The chart page of the kind-9 container that shows (the drawing
    // tools' target); without that container the tick pane's own rule.
    CTickChildWnd* GetToolTarget() override;
    // Inside a tick pane's Hong Kong child: that pane's page answers.
    BOOL GetPageSplitState() const override;

    CTickChildWnd* GetHKToolTarget() { return GetToolTarget(); }

    void SetHostView(CWnd* view);
    CHKModuleViewWnd* GetHostView() const { return m_hostView; }
    // A key for the symbol, its quote and trades asked for.
    BOOL CreateOwnKey(const CString& symbol);
    BOOL CreateWatchList();
    BOOL ChangeSymbol(const CString& symbol, BOOL force);
    // The view's reload (0x605): the key's buffers and data again, every
    // child told.
    void Refresh();
    void OnFontChangedByView();
    // The symbol handed on as the user's choice: to the page view that
    // holds the page, else to the main frame's symbol input.
    void ShowSymbolFromPane(const CString& symbol, BOOL flag);
    BOOL IsQuoteUpdatedFlag() const { return m_quoteUpdated; }
    BOOL IsTickUpdatedFlag() const { return m_tickUpdated; }

    // ---- tab state ----
    CString GetTabStateText();
    void RestoreTabState(const CString& text);
    // "n;i,t#i,t#" read into index -> tab (at most n items).
    static std::map<int, int> ParseTabState(const CString& text);
    const std::map<int, int>& GetTabState() const { return m_tabState; }

    // The ten rectangles of layout 6 for a client of w x h with line height
    // lineHeight (index kind - 1).
    static std::array<CRect, kChildKinds> LayoutSixRects(int w, int h, int lineHeight);
    BOOL LayoutSix(CDC* pDC);
    // An off-screen context of at least w x h from the program's one memory
    // context that the panes borrow (GetSharedMemDC), so every Hong Kong page
    // shares it; null for an empty size.
    CDC* GetPageMemDC(int width, int height, BOOL compatible);

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnPaint();
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolMessage(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void PaintPane(CDC* pDC);
    void TellChildren(WPARAM wParam, LPARAM lParam, BOOL relevant);
    // The symbol tables changed: a new key, lists and layout, as at the start.
    void RestartForNewTables();

    CTickModeData m_modeData;
    CHKModuleViewWnd* m_hostView = nullptr;
    BOOL m_quoteUpdated = FALSE;
    BOOL m_tickUpdated = FALSE;
    std::map<int, int> m_tabState;
};
