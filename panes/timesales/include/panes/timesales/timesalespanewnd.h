#pragma once
// The time-and-sales pane (mode 5): the trades of every symbol of one symbol
// list as they arrive, newest last, in one to five grids filled like
// newspaper columns (Type 1), a scrolling ticker (Type 2), or grids above a
// ticker strip (Type 3). It owns the list's subscription, the queue of new
// trades, the ring of shown ones, the display positions, five grids (ids
// 9032-9036) and the ticker (id 9031).
//
// Quote notifications (1124): kind 0 with state 100 / 101 subscribes or
// unsubscribes; the first data of the process before any connection state
// acts as a connection (once for all panes); kind 1 rebuilds; kind 2 naming
// a symbol of the list rebuilds; kind 5 trades of the list's symbols (tick
// kind 1) feed the queue (or the ticker in Type 2) and are drained into the
// grids at once, widening the columns their texts need.
#include "pages/view/panewnd.h"
#include "panes/timesales/timesalesdisplay.h"
#include "panes/timesales/timesalesgridwnd.h"
#include "panes/timesales/timesalesmarquee.h"
#include "panes/timesales/timesalesrows.h"
#include "qvstock/stockkey.h"

class CStockList;
class RAZModeData;

class RAZPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(RAZPaneWnd)
public:
    static constexpr int kGridCount = 5;
    static constexpr UINT kMarqueeId = 9031;
    static constexpr UINT kFirstGridId = 9032;
    static constexpr int kQueueLimit = 400;

    RAZPaneWnd();
    ~RAZPaneWnd() override;

    // ---- the pane base's operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    // Type 1 and 3: the title strip and the shown grids; Type 2 and 3: the
    // ticker; each at its place times the scale (percent).
    void DrawContent(CDC* pDC, int scale) override;
    void ApplyModeData(CModeData* data) override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void SetSubscribed(BOOL subscribed) override;
    // The ticker alone (Type 2) runs while the view is shown and stops while
    // it is hidden.
    void OnViewShow(BOOL shown) override;
    // While the split bar is dragged the ticker holds still; let go, it runs
    // again (when shown) and is repainted.
    void HoldRepaint(BOOL hold) override;
    // The fonts changed: widths measured again, laid out, refilled, the
    // ticker re-measured and the page marked changed.
    void OnFontChanged() override;

    RAZModeData* GetSettings() const;
    // The grids shown (Column clamped to 1..5; 1 without settings).
    int GetColumnCount() const;
    CStockList* GetStockList() const { return m_list; }
    RAZGridWnd& GetGrid(int i) { return m_grids[i]; }
    RAZMarqueeWnd& GetMarquee() { return m_marquee; }
    const RAZDisplay& GetDisplay() const { return m_display; }
    const RAZGridRowRing& GetRing() const { return m_ring; }
    const RAZGridRowQueue& GetQueue() const { return m_queue; }
    BOOL HasSeenConnection() const { return m_connected; }
    CString GetListTitle() const;

    // Loads the settings' list again and subscribes it.
    void LoadList();
    // Empties everything (with reset) and loads the list again.
    void Rebuild(BOOL reset);
    // Places the title strip, the grids and the ticker; shows and hides them.
    void Layout();
    // Moves waiting trades into the grids (at most ten at a time).
    void DrainQueue();
    // The loading step (timer 123): the pool's key of the next list item is
    // taken, so that its quotes arrive before its first trade.
    void LoadStep();
    int GetLoadIndex() const { return m_loadIndex; }
    // Column widths from the titles and every shown trade's texts; widening
    // for new trades only grows them (TRUE when a column grew).
    void MeasureColumns();
    bool WidenColumns(const RAZGridRow& row);

    // ---- menus (timesalespanewnd_menu.cpp) ----
    // The pane menu (resource 9001: title switch, restore page) at a screen point.
    void ShowPaneMenu(CPoint screen);
    // A trade row's menu: the symbol commands and add-to-list (6120).
    void ShowRecordMenu(CPoint screen, const CString& id);
    const CString& GetMenuSymbol() const { return m_menuSymbol; }
    BOOL IsMenuBusy() const { return m_busy; }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnStepMessage(WPARAM, LPARAM);
    void OnContextMenu(CWnd* wnd, CPoint point);
    // The page's drag cursor while the pane is dragged, else the arrow.
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnAddSymbol();
    void OnRestorePage();
    // ---- view commands (timesalespanewnd_cmd.cpp) ----
    // 9003-9007: one to five grids.
    void OnColumnCount(UINT id);
    void OnUpdateColumnCount(CCmdUI* pCmdUI);
    // 9008-9010: ticker speed 0, 3, 6.
    void OnTickerSpeed(UINT id);
    void OnUpdateTickerSpeed(CCmdUI* pCmdUI);
    // 9015: grids <-> ticker.
    void OnSwitchView();
    // 9016: as many grids as fit the width.
    void OnFitColumns();
    // 6105-6107: font larger, smaller, default.
    void OnFontSize(UINT id);
    void OnUpdateFontSize(CCmdUI* pCmdUI);
    // 6115: the settings sheet edits a copy; OK applies it.
    void OnSettings();
    // 0x604: repaint; 0x605: fonts and layout again.
    LRESULT OnRepaintAll(WPARAM, LPARAM);
    LRESULT OnAppearanceChanged(WPARAM, LPARAM);
    // 0x46E: a user-list change (kind 3, record kind 4) that left the pane's
    // list out of date rebuilds it; a list id the rebuild had to replace is
    // stored and the page marked changed.
    LRESULT OnServiceNotify(WPARAM kind, LPARAM data);
    // 0x602: a list id (CListID* in wParam) from the page; refused for list
    // kind 3 and while the symbol list is locked; a different list rebuilds.
    LRESULT OnSetList(WPARAM wParam, LPARAM);
    // 0x608: a list id text (wParam); a readable one becomes the pane's list.
    LRESULT OnSetListText(WPARAM wParam, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void SetupGridColumns();
    // The width a column needs at least (its title; the time's sample) and
    // the width one trade's text needs in it.
    int ColumnFloorWidth(CDC* dc, int column) const;
    int ColumnTextWidth(CDC* dc, int column, const RAZGridRow& row) const;
    BOOL IsTickerShown() const;
    void FillDisplay(int kind);
    void OnTrades(LPARAM data, const CUIntArray& positions);
    void Subscribe(BOOL on);
    int TitleHeight() const;
    void RepaintGrids();
    // Stores a grid count (unbounded; users clamp it) and lays out again.
    void SetColumnSetting(int column);
    // Fonts and widths again, layout, refill and repaint (font commands, 0x605).
    void RefreshAppearance();

    RAZMarqueeWnd m_marquee;
    RAZGridWnd m_grids[kGridCount];
    CStockkeyPoolMgr m_pool;
    int m_request = 0;
    CStockList* m_list = nullptr;
    RAZGridRowQueue m_queue;
    RAZGridRowRing m_ring;
    RAZDisplay m_display;
    BOOL m_busy = FALSE;
    BOOL m_subscribedList = FALSE;
    BOOL m_connected = FALSE;  // a connection state (or a first data notice) was seen by this pane
    CString m_menuSymbol;      // the symbol of the last row menu (command 6120)
    int m_loadIndex = 0;       // the next list item of the loading step
    BOOL m_loading = TRUE;     // the loading step runs
    int m_eightWidth = 0;      // width of "8" in the digit font
    int m_wideWidth = 0;       // width of "國" in the text font
};
