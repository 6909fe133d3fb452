#pragma once
// The signal pane (mode 8): the signals of the alert symbols its settings
// list (AlertID), shown as a table, newest first, with one tab for all alert
// symbols and, with two or more, one tab per alert symbol (Type 1), or as a
// scrolling line of messages (Type 2, speeds 1-3 by commands 9166-9168).
//
// The pane owns the alert symbol list (a stock list of ids), subscribes the
// alert symbols in its own quote pool with their signal ticks (kinds 24 and
// 25), routes quote notifications to the table, rotates the tabs on timer 4
// (CycleTime seconds, tab 0 skipped) and relays keys, commands and new
// settings.
#include "common/controls/gridbasewnd.h"
#include "dizi/qvcolortabctrl.h"
#include "dizi/qviconbutton.h"
#include "dizi/qvtooltip.h"
#include "pages/view/panewnd.h"
#include "panes/signal/signalmarquee.h"
#include "panes/signal/signalmsg.h"
#include "panes/signal/signalsidectrls.h"
#include "panes/signal/signaltablesource.h"
#include "qvstock/stockkey.h"

#include <string>
#include <vector>

class CSignalModeData;
class CSignalPaneWnd;
class CStockList;

// The table (child 9180): eight fields (time, stock, price, change, change
// %, single volume, total volume, message) in the settings' AllFieldSort
// order; price and volume texts are filled when a row is first painted.
class CSignalTableWnd : public CGridBaseWnd {
public:
    static constexpr int kFieldCount = 8;

    int Create(CWnd* parent, const RECT& rect, UINT id);
    CSignalTableSource& GetSource() { return m_source; }
    void SetQuotePool(CStockkeyPoolMgr* pool) { m_source.SetQuotePool(pool); }
    // The source alone takes a new alert list (the rows stay until Refresh).
    void AttachSource(CStockList* alerts) { m_source.Attach(alerts); }
    // The source reads the ids of the settings' watch list again.
    BOOL ReloadMemberIds() { return m_source.LoadMemberIds(); }
    // The source takes the pane's settings (and reloads the watch list's ids).
    void SetModeDataToSource(CSignalModeData* settings) { m_source.SetModeData(settings); }
    // Set by the pane while its context menus are open; returns the previous value.
    BOOL SetMenuFlag(BOOL flag)
    {
        const BOOL old = m_menuFlag;
        m_menuFlag = flag;
        return old;
    }
    BOOL GetMenuFlag() const { return m_menuFlag; }
    void SelectTab(int tab);
    int GetSelectedTab() const { return m_tab; }
    void Attach(CStockList* alerts);
    void Refresh();
    void Reset();
    void OnTabChanged(int tab);
    BOOL OnTicksNotify(int alert, int tick, int kind);
    BOOL OnAlertTicksAdded(int alert);
    void OnAlertsChanged(int alert, int kind, int reason);
    void ApplyFont();
    // Scroll actions: 1/7 line up, 2/8 line down, 3/4 cursor page up/down,
    // 5/6 page up/down, 9 thumb to `position`, 11 first row, 12 last rows.
    void Scroll(int action, int position);
    int GetTopRow() const { return m_top; }
    void SetTopRow(int row) { if (row >= 0) m_top = row; }
    int GetCursorRow() const { return m_cursor; }
    void SetCursorRow(int row) { if (row >= 0) m_cursor = row; }
    BOOL RowsExceedView();
    void KeepTopRowValid();
    void RebuildColumns();
    // The field id at a column position.
    int FieldAt(int position) const;
    // The shown columns and widths of the current tab.
    void LayoutColumns() override;
    // Draws the grid into `dc` (printing, pictures).
    void PrintTo(CDC* dc) { OnDraw(dc); }
    // Stores the current tab's eight widths with `width` at `position`
    // (`width` -1: the column's automatic width).
    void StoreColumnWidth(int position, int width);
    // The automatic width of column `position` (0-7) into the current tab's
    // width set; without a full set, the eight automatic widths become it.
    void ResetColumnWidth(int position);
    // The width of column `position` (0-7) in the grid, without a new layout.
    void SetColumnWidthValue(int position, int width);
    // The pane lays its views out again for its client size; the top row
    // goes back to 0 when every row fits or in bare full screen.
    void UpdateLayout();
    // The row whose stock name is under a client point; -1 for none. Only
    // the caption itself counts, not the blank part of the cell after it.
    int NameRowAt(CPoint point);
    // The visible row whose stock name is underlined; -1 for none.
    int GetHoverRow() const { return m_hoverRow; }
    // Underlines the name under `point` (client), or clears the underline
    // when the point is off every name.
    void UpdateHover(CPoint point);
    void ClearHover();
    static constexpr UINT kHoverTimer = 3;

    // ---- the grid base's painting ----
    void DrawHeaderCell(int column, const RECT* cell, CDC* pDC) override;
    void DrawBackground(CDC* pDC, const RECT* area) override;
    int GetTextHeight() override;
    void DrawRowCells(int row, const RECT* rowRect, CDC* pDC) override;
    void DrawCell(int row, int column, const RECT* cell, CDC* pDC) override;
    int GetRowHeight() override;
    void UpdateRowTextHeight();

    // ---- the controls beside the table (children of the pane) ----
    static constexpr UINT kScrollBarId = 9183;
    static constexpr UINT kTopButtonId = 9184;
    static constexpr UINT kPrevColumnId = 1101;
    static constexpr UINT kNextColumnId = 1102;
    static constexpr int kSideWidth = 16;
    // The width the side controls take from a table `height` high in a pane
    // `paneWidth` wide: 16 when the rows or the columns do not fit, else 0.
    int GetSideWidth(int paneWidth, int height);
    // The shown columns are wider than the pane (less the scroll bar).
    BOOL ColumnsExceedWidth();
    // Places the arrows (columns do not fit), the newest-row button and the
    // scroll bar (rows do not fit) at the table's right; hidden for Type 2.
    void LayoutSideControls();
    void UpdateScrollBar();
    // Enables the previous / next column arrows by what is scrolled out.
    void UpdateArrowButtons();
    // 9184: the newest row; 1101 / 1102: one column back / on. TRUE when handled.
    BOOL OnSideCommand(UINT id);
    // A request of the scroll bar (SB_ code, thumb position).
    void OnScrollBar(UINT code, int position);
    void OnColorSchemeChanged();
    // Paints the shown side controls into `dc`, positions times scale / 100.
    void PrintSideControls(CDC* dc, int scale);
    CSignalScrollBar& GetScrollBar() { return m_scrollBar; }
    CQVIconButton& GetTopButton() { return m_topButton; }
    CSignalArrowButton& GetArrowButton(int direction) { return m_arrows[direction ? 1 : 0]; }

    // ---- tips ----
    // One line per shown column of the row (top + visible row), the message last.
    CString GetTipText(int visibleRow);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
    BOOL OnNeedToolText(UINT id, NMHDR* header, LRESULT* result);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The name column (field 1); -1 when it is not shown.
    int NameColumn() const;
    void InvalidateName(int visibleRow);
    CSignalPaneWnd* Pane() const;
    CSignalModeData* Settings() const;
    int AutoWidth(int field);
    // Fills the price, change and volume texts of a row the first time.
    void CompleteRow(int index);
    void AfterRowsChanged();

    int CreateSideControls(CWnd* pane);
    void PlaceSide(CWnd& control, int x, int y, int cx, int cy, BOOL shown);

    CSignalTableSource m_source;
    int m_top = 0;
    int m_cursor = 0;
    int m_tab = 0;
    int m_hoverRow = -1;
    BOOL m_trackingLeave = FALSE;
    BOOL m_menuFlag = FALSE;
    BOOL m_inLayout = FALSE;
    CSignalScrollBar m_scrollBar;
    CQVIconButton m_topButton;
    CSignalArrowButton m_arrows[2];
    CQVToolTip m_sideTips;
    CString m_tipText;
    std::u16string m_wideTip;
};

// The tab strip (child 9182): tab 0 all alert symbols, tab k alert symbol k.
// Each shown tab has a tip with the pane's text for it: "全部" for tab 0,
// the alert symbol's name with its condition values for the others.
class CSignalTabCtrl : public CQVColorTabCtrl {
public:
    void FillTabs();
    BOOL GetTabText(int tab, CString& text) const;
    void ApplyScheme();
    // The strip's tab menu names each alert tab as the pane does (name and values).
    CString GetMenuText(int index) override;
    // Lays the tabs out and gives every shown tab its tip again.
    void RecalcTabLayout() override;
    // The tips of the shown tabs; a tab's tool id is its index + 1 and its
    // text is asked of the pane when the tip shows.
    CQVToolTip& GetTabTips() { return m_tabTips; }
    // The strip's rectangle of a shown tab, its slanted edge included; empty
    // for a tab scrolled out of the strip.
    CRect GetTabTipRect(int index);

protected:
    void OnDestroy();
    BOOL OnNeedTabTip(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateTabTips();

    CQVToolTip m_tabTips;
    std::vector<CRect> m_tipPlaces;
    CString m_tipText;
    std::u16string m_wideTip;
};

class CSignalPaneWnd : public CPaneWnd, public CSignalColourer {
    DECLARE_DYNCREATE(CSignalPaneWnd)
public:
    static constexpr UINT kTableId = 9180;
    static constexpr UINT kMarqueeId = 9181;
    static constexpr UINT kTabId = 9182;
    static constexpr UINT kRotationTimer = 4;
    static constexpr int kTabHeight = 18;

    CSignalPaneWnd();
    ~CSignalPaneWnd() override;

    // ---- the pane base's operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The table's column notices: a dragged border stores the tab's widths,
    // a double click on a border gives that column its automatic width.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void DrawContent(CDC* pDC, int scale) override;
    void ApplyModeData(CModeData* data) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    // The page holds its panes: the scrolling line holds too.
    void HoldRepaint(BOOL hold) override;
    // The scrolling view runs (TRUE) or pauses; the table view has nothing to animate.
    void EnableAnimation(BOOL enable);
    // The ShowDB setting when asked (non-zero), else 0.
    int QueryShowDB(BOOL ask) const;
    // The page view shows or hides the pane: its scrolling view runs or pauses.
    void OnViewShow(BOOL shown) override;
    // The pane's settings are offered while its record keeps the database switch.
    BOOL CanOpenSettings(BOOL proposed) override;
    // Backspace and space step the tabs instead of starting symbol entry.
    BOOL WantsMessage(MSG* pMsg) override;

    CSignalModeData* GetSignalModeData() const;
    CSignalTableWnd& GetTable() { return m_table; }
    CSignalTabCtrl& GetTabCtrl() { return m_tabs; }
    CSignalMarqueeWnd& GetMarquee() { return m_marquee; }
    CStockList* GetAlertList() const { return m_list; }
    CStockkeyPoolMgr& GetPool() { return m_pool; }
    BOOL HasSubscription() const { return m_handle != 0; }
    BOOL IsMenuOpen() const { return m_menuOpen != 0; }

    BOOL GetTabText(int tab, CString& text) const;
    // Colour entry 28 for the signals of a rising alert symbol, 29 for a
    // falling one, 27 otherwise (and for an alert in no signal group); a
    // later group's direction replaces an earlier one's.
    COLORREF GetMessageColor(const CSignalMsgRec& message) const override;
    int GetSignalGroupCount() const { return static_cast<int>(m_groupAttrs.size()); }
    void LayoutViews(int cx, int cy);
    // Type 1 shows the table (and the strip), Type 2 the running ticker.
    void ShowViews();
    int GetCaptionHeight() const;
    BOOL IsCaptionHidden() const;
    // The caption's text: the shown alert symbol's name with its values and market.
    CString GetCaptionText() const;
    void BuildAlertList();
    void ReloadAlertList(BOOL refresh);
    void OnTabSelChange();
    // Timer 4: the next alert tab (tab 0 skipped).
    void RotateTab();
    void ShowPaneMenu(CPoint screen);
    void ShowSymbolMenu(CPoint screen, const CString& id);
    void OpenSymbol(const CString& id);
    // Takes `edited` and redoes only what its differences need: a new alert
    // list, filters or conditions reload the lists; new columns, type,
    // speed, tab strip, rotation or fonts redo only what they concern.
    BOOL ApplySettings(const CSignalModeData& edited);
    static BOOL HaveListSettingsChanged(CSignalModeData& before, CSignalModeData& now);
    static BOOL HaveConditionsChanged(const CSignalModeData& before, const CSignalModeData& now);
    static BOOL HaveColumnsChanged(const CSignalModeData& before, const CSignalModeData& now);
    // One empty width set per tab and the default start columns.
    void RebuildColumnSets();
    // StartColumn[tab] becomes `column`.
    void SaveStartColumn(int tab, int column);
    // The stored (or, with `useDefault`, the default) start column of a tab.
    int StartColumnOf(int tab, BOOL useDefault) const;
    // The table scrolls from the current tab's start column: the stored one
    // when columns are cut off (only with `keepWhenCut`), else the default,
    // which is stored.
    void PlaceTabStartColumn(BOOL keepWhenCut);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // The pane's scroll bar: the request goes to the table, the bar follows.
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);
    LRESULT OnColorSetChange(WPARAM, LPARAM);
    LRESULT OnSymbolDataRefresh(WPARAM, LPARAM);
    // 0x46E: kind 3 with event 26 (a new login) starts the signals again.
    LRESULT OnLoginNotify(WPARAM kind, LPARAM data);
    // 0x602: the page's symbol list, taken when SymbolList is set.
    LRESULT OnLinkedListChange(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnFontSize(UINT id);
    void OnAddSymbol();
    // 6115: the settings sheet.
    void OnSettings();
    // 9166-9168: ticker speed 1, 2, 3.
    void OnSpeed(UINT id);
    void OnUpdateSpeed(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CString GetIdListText() const;
    void StartRotation();
    void RefreshFonts();
    void RepaintAll();
    // The table and the scrolling line start again from the list's signals.
    void RestartViews();

    CSignalTableWnd m_table;
    CSignalTabCtrl m_tabs;
    CSignalMarqueeWnd m_marquee;
    CStockList* m_list = nullptr;
    CStockkeyPoolMgr m_pool;
    int m_handle = 0;
    // Per signal group (the symbol lists' alert groups, kind 12): the base
    // records of its alert symbols, whose byte 94 is the direction of their
    // signals; groups 0-2 are those of exchanges 1, 7 and 8.
    struct SignalGroupAttrs {
        QVBaseAttr* records = nullptr;
        int count = 0;
    };
    std::vector<SignalGroupAttrs> m_groupAttrs;
    void LoadSignalGroupAttrs();
    void FreeSignalGroupAttrs();
    CString m_menuSymbol;
    int m_menuOpen = 0;
};
