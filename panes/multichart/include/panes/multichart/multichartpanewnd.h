#pragma once
// CMultiChartPaneWnd: the pane of mode 12 (多股走勢), a grid of small intraday
// charts over the symbols of a list.
//
// The pane owns the grid window (CMultiChartBase, its only child, filling the
// pane) and the quote pool in which the grid subscribes the shown page and the
// benchmark symbol. It turns the framework's messages and commands into grid
// operations: quote and login notifications, symbols and lists from linked
// panes, the font commands, the settings sheet (6115), the add-to-list
// command (6120), the context menu, the paging keys and the wheel, the tab
// title, printing, and showing or hiding its tab (a hidden tab holds no
// subscriptions). Its settings are a CMultiChartModeData.
#include "pages/view/panewnd.h"
#include "panes/multichart/multichartbase.h"
#include "qvstock/stockkey.h"

#include <memory>

class CMultiChartModeData;

// The shown name of a list of `kind` and `name` (its name, a group's name, or
// the default list's name); FALSE when a group of kind 2, 3 or 7 is unknown.
BOOL MultiChartListName(int kind, const CString& name, CString& out);

class CMultiChartPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CMultiChartPaneWnd)
public:
    static constexpr UINT kMenu = 7800;
    static constexpr UINT kCmdSettings = 6115;
    static constexpr UINT kCmdAddToList = 6120;

    CMultiChartPaneWnd();
    ~CMultiChartPaneWnd() override;

    // ---- CPaneWnd ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // FALSE: keys go to the grid, never to a drawing tool.
    BOOL WantsMessage(MSG* pMsg) override;
    void InitialUpdate() override;
    void DrawContent(CDC* pDC, int scale) override;
    // Takes a symbol only when the grid's list holds it.
    CPaneWnd* AcceptsSymbol(const char* symbol) override;
    CWnd* GetToolWnd() override { return &m_grid; }
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    void ApplyModeData(CModeData* data) override;

    BOOL CanTakeSymbol(const CString& id) const;
    void DrawToDC(CDC* pDC, int scale);
    CString GetTitleText();
    CMultiChartModeData* GetMultiChartModeData() const;
    CMultiChartBase& GetGrid() { return m_grid; }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    // The edited copy of the settings sheet applied: TRUE (and the parts it
    // touched refreshed).
    BOOL ApplySettings(CMultiChartModeData* current, const CMultiChartModeData& edited);
    // The menu as the pane shows it for a cell (-1: the pane's own menu);
    // the caller owns it.
    CMenu* BuildPaneMenu(CPoint* point, int* cell, CMenu& holder, std::unique_ptr<CMenu>& owned);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnSysColorChange();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnFontCommand(UINT id);
    void OnSettings();
    void OnAddToList();
    void OnResetFontsCmd();
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowSymbol(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetSymbolList(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorsChanged(WPARAM, LPARAM);
    LRESULT OnReloadData(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CMultiChartBase m_grid;
    CStockkeyPoolMgr m_pool;
    BOOL m_poolReady = FALSE;
};
