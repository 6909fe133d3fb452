#pragma once
// The K-line chart pane (mode 10): one symbol at one chart frequency, drawn
// by one chart window of the chart-window family chosen by the main chart's
// type in the pane's settings record (CKChartModeData).
//
// The pane keeps the symbol (from its settings, else the first symbol of the
// settings' watch list) in a quote key of its own, hands every quote
// notification first to that key and then to the chart window, and lays the
// chart window out over its client area above a 16-pixel strip holding the
// horizontal scroll bar that the chart window drives.
//
// The chart window reaches the pane as its CTAChartHost: the pane hands it a
// KChartViewSettings made from the settings record for the shown frequency
// and copies back what the window writes (zoom step, blank slots, area
// ratios, selected area).
#include "chart/chartstylelist.h"
#include "chart/tachartview.h"
#include "common/stock/stocklist.h"
#include "common/symbol/chartquickcode.h"
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CCmdUI;
class CChartCommand;
class CInspectWnd;
class CQVIconButton;
class CQVToolTip;
class CTAChartWnd;
struct InspectGroup;
namespace kchart {
class KChartMainSettings;
}
struct ToolPoint;
class CFlatScrollbar;
class CKChartModeData;
class CStockList;
class CStockKey;
class CTABaseWnd;
class CTAStockKey;

class CKChartPaneWnd : public CPaneWnd, public CTAChartHost {
    DECLARE_DYNCREATE(CKChartPaneWnd)
public:
    static constexpr UINT kScrollBarId = 8551;
    // The vertical scroll bar at the chart's right, for charts that want one.
    static constexpr UINT kVScrollBarId = 8550;
    static constexpr int kVScrollWidth = 16;
    static constexpr int kStripHeight = 16;
    static constexpr UINT kInspectId = 9096;
    static constexpr int kSplitterWidth = 2;
    // Inspect panel width without settings.
    static constexpr int kDefaultInspectWidth = 165;
    // The splitter keeps the panel at least this far from the client's left.
    static constexpr int kMinInspectEdge = 15;
    // The bottom strip's buttons, left to right, 16 x 16 each.
    static constexpr int kButtonCount = 6;
    static constexpr UINT kButtonIds[kButtonCount] = {8563, 8558, 8552, 8553, 8554, 8555};

    CKChartPaneWnd();
    ~CKChartPaneWnd() override;

    // The chart window class of a main-chart type: CTAChartWnd for 0, 1, 2
    // and 5, COXChartWnd for the point-and-figure chart (3), CDuelChartWnd
    // for the two-symbol chart (4), CTLBChartWnd for the three-line-break
    // chart (6); null for any other type.
    static CRuntimeClass* GetChartWndClass(int type);
    // The child id of the chart window of a type (100 + type; type 5 is
    // drawn by the K-line window of type 1).
    static UINT GetChartWndId(int type);
    // Brings the drawn figures of a page saved in an older format up to
    // date: format 105 numbered the tools differently, and before format
    // 115 a compared symbol's sub chart was keyed "37,2" where it is now
    // "37,1". Only the sections that change are written back; TRUE when
    // the text changed.
    static BOOL ConvertOldToolData(CString& text, int pageVersion);

    // ---- pane operations ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void InitialUpdate() override;
    // Ends a drawing tool that is current or being edited on the chart: the
    // chart lets it go and repaints, the main frame takes tool 0 and the
    // cursor is free again; 1 when there was one.
    int CancelDrawingTool(int value) override;
    // The chart takes the space character itself.
    BOOL WantsMessage(MSG* msg) override;
    // The settings' watch list.
    CListID* GetSymbolList() override;
    // The system fonts changed: the chart takes the settings' font size.
    void OnFontChanged() override;
    void DrawBackground(CDC* pDC) override;
    // The whole pane drawn into a DC (a printed or saved page): the
    // background, the inspect panel, the chart, the scroll bars and the
    // strip's buttons, each at its place (kchartpanewnd_print.cpp).
    void DrawContent(CDC* pDC, int scale) override;
    void ApplyModeData(CModeData* modeData) override;
    void OnPaneActivate(BOOL active) override;
    BOOL GetSymbolID(CString& out) override;
    CPaneWnd* AcceptsSymbol(const char* symbol) override;
    CWnd* GetToolWnd() override;
    void SetSubscribed(BOOL active) override;
    void OnViewActivate(BOOL shown) override;
    // The mode's name; with withSymbol, the symbol's name (its id when the
    // quote service has none), a blank and the mode's name.
    void GetPaneTitle(CString* out, BOOL withSymbol) override;

    // ---- chart host ----
    KChartViewSettings* GetChartViewSettings() override;
    CStockKey* GetChartStockKey() override;
    int GetChartFreq() override;
    CColorSet* GetChartColorSet() override;
    void SetChartScrollInfo(const SCROLLINFO& info) override;
    void SetChartVScrollInfo(const SCROLLINFO& info) override;
    BOOL GetChartVScrollInfo(SCROLLINFO* info) override;
    BOOL IsPageBusy() override;
    BOOL IsPageSplitZoomed() override;
    BOOL IsActiveChartPane() override;
    void SetPageModified(int level) override;
    int GetKeyBoardType() override;
    BOOL IsShowTSEKData() override;
    void OnChartSettingsWritten() override;
    BOOL IsLogPerformance() override;
    void LinkChartSymbol(const CString& id, BOOL openPage) override;
    void OnChartInspectChanged() override { UpdateInspectPanel(); }
    // The chart window's scroll, area and maximise keys, as chart commands.
    BOOL RunScrollCommand(int bars) override;
    BOOL RunSelectAreaCommand(BOOL forward) override;
    BOOL RunMaximizeAreaCommand() override;
    void SetChartFreq(int freq) override;
    // The inspect panel as the chart windows of their own kinds feed it.
    BOOL IsChartInspectShown() override;
    void SetChartInspectAreas(BOOL mainShown, const std::vector<RECT>& areas) override;
    void SetChartInspectValues(const std::vector<InspectGroup>& groups) override;
    // The chart's double-click action: the main frame opens the page of the
    // key's symbol (and the list, unless of type 5); main-frame action 51.
    static constexpr int kOpenSymbolPageAction = 51;
    BOOL OpenSymbolAction(CStockKey* key, CListID* list);

    // ---- the pane's own ----
    CKChartModeData* GetChartModeData() const;
    CTAStockKey* GetStockKey() const { return m_key; }
    // The pane's subscription pool: it holds exactly the shown symbol's key.
    const CStockkeyPoolMgr& GetQuotePool() const { return m_pool; }
    CTABaseWnd* GetChartWnd() const { return m_chart; }
    CFlatScrollbar* GetHScrollBar() const { return m_hScroll.get(); }
    CFlatScrollbar* GetVScrollBar() const { return m_vScroll.get(); }
    int GetChartType() const { return m_chartType; }
    CStockList* GetWatchList() const { return m_watchList; }

    // Makes the chart window for a main-chart type (Algorithm in the .cpp);
    // FALSE leaves the pane without a chart window.
    BOOL CreateChartWnd(int type);
    // Drops the pane's key and sets one up for the settings' symbol.
    BOOL ResubscribeSymbol();
    // Binds the settings' watch list (one reference held).
    BOOL LoadSymbolList();
    // The pane takes `list` (its reference) as its watch list object in
    // place of the one it held, and builds the special-list table.
    void AdoptWatchList(CStockList* list);
    // The pane's pool added to the stock manager for the window
    // (CStockMgr::AddNotifyPool), so that the relay hands it the symbol
    // notifications of its own symbol only, while everything the pane acts
    // on comes through its key: not with a two-symbol chart (its second key
    // follows another symbol) nor with a special watch list (its
    // pseudo-symbol's rows rebuild the members); removed otherwise. Called
    // whenever the chart window or the watch list changes.
    void BindNotifyPool();
    BOOL IsNotifyPoolBound() const { return m_poolNotify; }
    // ---- the newest bars (kchartpanewnd_bars.cpp) ----
    // The three newest bars of the chart frequency (oldest first), the last
    // completed or made from the live quote; the chart window reads them.
    static constexpr int kQuoteBarCount = 3;
    QVHistData* GetQuoteBars() const { return m_quoteBars.get(); }
    // Rebuilds the buffer from the newest history and the live quote (date
    // -1 or <= 0: the newest data); 1 when it was rebuilt.
    int AddKChartQuoteData(CStockKey* key, QVHistData* bars, int date);
    // The same for the pane's key and buffer.
    int AddKChartQuoteData();
    // The newest bar (or bars) made from the live quote, the trade ticks
    // (tick frequency) or the minute records (minute frequencies).
    void BuildQuoteBar(CStockKey* key, QVHistData* bars, int freq);
    // The live quote merged into the last history bar of a period in progress.
    void MergeQuoteIntoBar(CStockKey* key, QVHistData* last, int count, int freq);
    // Whether `trading` (yyyymmdd) falls in a later period of `freq` than `last`.
    static BOOL IsNewPeriod(int last, int trading, int freq);
    // A quarter, half-year or year bar made from the quote dated at its
    // period's end.
    void SetPeriodEndDate(CStockKey* key, QVHistData* bar);
    // Whether the newest history bar is of the key's trade date.
    BOOL IsLastBarCurrent(CStockKey* key);
    // The frequency the quote library is asked for: with the system
    // parameter ShowTSEKData, a listed stock's day to year bars come from the
    // alternative series 24-29.
    static int MapFrequency(CStockKey* key, int freq);
    // The frequency the chart shows for the key and the settings (the chart
    // model's answer: the tick chart of the two-symbol and three-line-break
    // charts is a day chart, adjusted prices without adjusted data plain).
    int GetFrequency(CStockKey* key);

    // Fills the special-list table (symbol id to item index) from a
    // CSpecialList watch list; empties it for any other list.
    void BuildSpecialListTable();
    const CStockTable& GetSpecialListTable() const { return m_specialTable; }
    // The first symbol of the watch list; empty without one.
    CString GetFirstListSymbol() const;
    // A symbol chosen for the pane (message 0x601; forced by 0x608). TRUE
    // when the pane took it.
    BOOL ChangeSymbol(const CString& text, BOOL force);
    // Applies an edited copy of the settings record; TRUE when the chart
    // must be repainted.
    BOOL ApplySettings(CKChartModeData* current, CKChartModeData* wanted);
    // Rebuilds the chart window's settings from the record.
    void FillViewSettings();
    // The chart and strip rectangles for a client rectangle.
    CRect GetChartRect(const CRect& client) const;
    CRect GetStripRect(const CRect& client) const;
    void RelayoutClient(const CRect& client);
    // Places the bottom strip (scroll bar and buttons) at the bottom of r.
    void LayoutBottomStrip(const CRect& r);

    // ---- inspect panel and splitter (kchartpanewnd_insp.cpp) ----
    CInspectWnd* GetInspectWnd() const { return m_inspect.get(); }
    // Whether the pane shows its inspect panel: never for chart types 3, 4
    // and 6; always with the settings' FixedShowInspectWnd; otherwise, with
    // the system parameter SingleFrameDockingInspect, when the pane is alone
    // on its page or its area is zoomed.
    BOOL IsInspectPanelShown();
    // Places the panel (and the splitter) at the left of r, or hides it, and
    // moves r.left past them.
    void LayoutInspectPanel(CRect& r);
    CRect GetSplitterRect() const { return m_splitter; }
    // The splitter bar dragged to x: its left edge at least client.left +
    // kMinInspectEdge, its right edge at most client.left + a third of the
    // client's width; the bar keeps its width.
    static CRect ClampSplitterBar(const CRect& client, const CRect& bar, int x);
    BOOL IsDraggingSplitter() const { return m_splitDrag; }
    // The panel follows the chart: its areas and the newest shown bar's
    // values (nothing while the panel is hidden). With onlyWhenChanged the
    // values are built again only when what they are read from may have
    // changed since the panel last showed them: another load or non-trade
    // notification of the chart, other bars in number or in the newest and
    // the newest shown bar, a series fed by the quote, or groups set
    // elsewhere (a new quote of a chart whose values come from its bars
    // alone shows the same).
    void UpdateInspectPanel(bool onlyWhenChanged = false);
    // The panel shows the bar under a point of the chart window (client
    // coordinates of the chart window); FALSE when no bar lies there.
    BOOL InspectAt(POINT chartPoint);
    // The panel's groups for a bar of a K-line chart: group 0 the symbol
    // (header), the change and its percentage; group 1 the date, the time
    // on intraday charts, the four prices and the main chart's overlays;
    // one group per indicator sub chart, headed by the indicator's lines.
    static BOOL BuildInspectGroups(CTAChartWnd* chart, CStockKey* key, const ToolPoint& pt,
                                   std::vector<InspectGroup>* out);

    // ---- commands (kchartpanewnd_cmd.cpp) ----
    // Chart type of commands 8605-8611 (0, 1, 2, 3, 4, 6, 5); 1 for any
    // other command. The command of a type; 8606 for a type without one.
    static int ChartTypeOfCommand(UINT command);
    static UINT CommandOfChartType(int type);
    // The item after (forward) or before `current` in `items`, wrapping at
    // either end; the first item when `current` is not there; " " for an
    // empty list.
    static CString NeighbourOf(const std::vector<CString>& items, const CString& current, BOOL forward);
    std::vector<CString> GetWatchListSymbols() const;
    CString GetNeighbourSymbol(const CString& current, BOOL forward) const;
    // Steps through the watch list: 6204 the previous symbol, 6205 the next;
    // nothing while the symbol is locked.
    void MoveSymbol(UINT cmd, BOOL notify);
    // The frequency popup of button 8558 (the first popup of the context
    // menu 8580's items): commands 8583-8603 (the tick chart left out, the
    // adjusted prices only when the symbol has them), the shown frequency
    // checked.
    BOOL BuildFreqMenu(CMenu* menu);
    void EditFreqPopup(CMenu* freq);
    // The chart's context menu (menu 8580) for a click at a screen point:
    // the frequencies, chart kinds, overlays (grayed for kinds 3, 4 and 6),
    // the five indicator lists (grayed unless the point is on one of the
    // first five sub charts, whose indicator is checked), the switches, the
    // page's own items and the flagged chart styles at position 17. FALSE
    // when the point is on a chart area that is no shown sub chart.
    BOOL BuildContextMenu(CMenu* menu, CPoint screen = CPoint(-1, -1));
    // Chart area under a screen point (0 the main chart, n the n-th shown
    // sub chart); -1 for none.
    int ContextMenuArea(CPoint screen) const;
    // Menu command of an indicator id (8650 + id, 8720 + id - 100, ...); 0
    // for an id of no indicator list.
    static UINT CommandOfIndicator(int id);
    // The chart styles flagged for the menu, inserted at the top of the
    // popup as commands 25600 upward (last style first).
    void FillStylePopup(CMenu* popup);
    const std::vector<CString>& GetStyleMenuNames() const { return m_styleNames; }
    const CString& GetStyleName() const { return m_styleName; }
    // Commands 25600-25699: the style of the menu entry replaces the
    // settings.
    void OnStyleCommand(UINT id);
    void OnContextMenu(CWnd* wnd, CPoint point);

    // ---- the titles' symbol menus (kchartpanewnd_titlemenu.cpp) ----
    enum TitleSymbol { kNoTitleSymbol = 0, kMainTitleSymbol = 1, kCompareTitleSymbol = 2 };
    // Which title's symbol caption a screen point lies on.
    int TitleSymbolAt(CPoint screen) const;
    // The caption's rectangle of a title in screen coordinates (empty when
    // the chart shows none).
    CRect TitleSymbolRect(int which) const;
    // The key of a title's symbol: the pane's, or the compare symbol's of
    // the two-symbol chart; null when there is none.
    CStockKey* TitleSymbolKey(int which) const;
    // The main frame's menu of the title's symbol, then adding the symbol to
    // a list (main title) or choosing another compare symbol (compare
    // title), sending the code and the companion program's items; the
    // symbol becomes the page's current one. Null without its key.
    std::unique_ptr<CMenu> BuildTitleSymbolMenu(int which);
    // Tracks that menu at the caption's bottom-left corner and runs the
    // choice; FALSE when there is no such menu.
    BOOL ShowTitleSymbolMenu(int which);
    BOOL IsTitleMenuOpen() const { return m_titleMenuOpen; }
    void OnMenuButton();
    void OnFreqMenuButton();
    void OnFreqCommand(UINT id);
    void OnUpdateFreqCommand(CCmdUI* ui);
    void OnChartTypeCommand(UINT id);
    void OnUpdateChartTypeCommand(CCmdUI* ui);
    void OnSymbolStep(UINT id);
    void OnUpdateSymbolStep(CCmdUI* ui);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* ui);
    void OnToggleHighLow();
    // The settings sheet: 6115 with every page, 8555 without the general and
    // main-chart pages. On OK the pane takes the edited record.
    void OnSettingsCommand(UINT id);
    void OnUpdateToggleHighLow(CCmdUI* ui);
    // 8997: shows or hides the symbol's news under the K-line chart (sub-chart
    // slot 5 of the shown frequency); offered only on the K-line chart.
    void OnToggleNewsArea();
    void OnUpdateToggleNewsArea(CCmdUI* ui);
    // Overlays of the main chart, commands 8620-8636: the moving averages
    // 0-7, the alligator, the moving-average channel, the Bollinger band,
    // SAR, CDP, Ichimoku, the price-volume histogram, the zig-zag and the
    // cost line. -1 for another command.
    static int GetOverlay(kchart::KChartMainSettings* main, UINT id);
    static BOOL SetOverlay(kchart::KChartMainSettings* main, UINT id, BOOL on);
    void OnOverlayCommand(UINT id);
    void OnUpdateOverlayCommand(CCmdUI* ui);
    // Indicator commands 8651-8867: the indicator's group (entry 0 of a sub
    // chart's indicator list) and id (entry 1); -1 and -1 for a command
    // outside the tables (FALSE).
    static BOOL IndicatorOfCommand(UINT command, int* group, int* id);
    // Index (0-5) of the n-th shown sub chart of the settings' frequency
    // (n from 1); -1 for n <= 0, without settings or fewer sub charts.
    static int ShownSubChartIndex(CKChartModeData* data, int n);
    int GetShownSubChartIndex(int n) { return ShownSubChartIndex(GetChartModeData(), n); }
    // Shown chart areas: the main chart (not for type 5) and the shown sub
    // charts; the last count without settings.
    int CountShownCharts();
    // The selected sub chart shows the command's indicator with its default
    // parameters; nothing with the main chart selected.
    void OnIndicatorCommand(UINT command);
    // Timer 1 steps to the next symbol every SymbolCycleTime seconds while
    // the settings' SymbolRotate is on.
    static constexpr UINT_PTR kRotateTimer = 1;
    void UpdateRotateTimer();
    BOOL IsRotating() const { return m_rotate; }
    void OnTimer(UINT_PTR id);

    // ---- sub charts, inspector, export and styles (kchartpanewnd_edit.cpp) ----
    // Shown chart areas: the main chart (not for type 5) and the shown sub
    // charts.
    int GetVisibleAreaCount();
    // 8991 / 8992: the selected sub chart in the indicator choice / the
    // parameter dialog (the main chart: the sheet's moving-average and
    // overlay pages); 8993 adds a sub chart below the selected area; 8994
    // removes the selected area.
    void OnEditSubChart();
    void OnEditSubChartAlt();
    void OnAddSubChart();
    void OnRemoveSubChart();
    void OnUpdateEditSubChart(CCmdUI* ui);
    void OnUpdateEditSubChartAlt(CCmdUI* ui);
    void OnUpdateSubChartCommand(CCmdUI* ui);
    // 8990: the main frame's inspector tool (7163); checked while it is the
    // current tool.
    void OnInspectorCommand();
    // Asks for the two-symbol chart's compare symbol.
    void OnCompareSymbolCommand();
    void OnUpdateInspectorCommand(CCmdUI* ui);
    // 7150-7170 chosen in the context menu: the drawing tool goes to the main
    // frame, whose active pane frame starts it; the update is the frame's.
    void OnDrawingToolCommand(UINT id);
    void OnUpdateDrawingToolCommand(CCmdUI* ui);
    // Whether the chart can be exported (a K-line window with bars).
    BOOL CanExport();
    // 8559: the shown bars and indicator values to the spreadsheet; message
    // 62961 when there is nothing to export. FALSE when nothing was written.
    BOOL ExportToSpreadsheet();
    void OnExportCommand() { ExportToSpreadsheet(); }
    // 8560: a saved style put on the chart; 8561: the chart's set-up saved
    // as a new style (message 62972 at kMaxStyles); 8562: the styles
    // managed.
    static constexpr int kMaxStyles = 100;
    static constexpr int kMaxMenuStyles = 20;
    void OnSelectStyleCommand();
    void OnSaveStyleCommand();
    void OnManageStylesCommand();
    // Saves the current set-up under `name` (what 8561 does after its
    // dialog): flagged for the menu while fewer than kMaxMenuStyles are.
    BOOL AddCurrentStyle(const CString& name);
    ChartStyleList& GetStyles() { return m_styles; }
    // Reads the saved styles again over a copy of `data`; FALSE when the
    // file is damaged and stays in place (the commands then save nothing).
    BOOL LoadStyles(const CKChartModeData& data);


    // ---- keys, quick codes and outside commands (kchartpanewnd_keys.cpp) ----
    // The key handed to a drawing tool: on the close-line chart (type 0)
    // with a chart window, Page Up, Page Down, Right and the menu key become
    // the left Windows key, and so do 0x41, 0x51, 0x61 and 0x71 (A, Q,
    // numeric 1 and F2 as keys; A, Q, a and q as characters) while a tool is
    // tracking or Ctrl is held; any other key is unchanged.
    static UINT MapKeyForChart(UINT code, int chartType, BOOL hasChart, BOOL trackingOrCtrl);
    UINT MapKeyForChart(UINT code);
    // The two keyboard schemes of the system parameters' KeyBoardType; TRUE
    // when the key was used.
    BOOL HandleKeyScheme0(UINT key, UINT repeat, UINT flags);
    BOOL HandleKeyScheme1(UINT key, UINT repeat, UINT flags);
    // The chart command of quick-code number `number` ("*nn" codes for
    // keyboard type 0, "/nn" for 1); the empty command for a number without
    // one.
    static std::shared_ptr<CChartCommand> MakeQuickCommand(int number, int keyBoardType);
    BOOL RunQuickCode(const CString& code) override;
    // The main frame's hot keys: +, -, F2-F4 and F6-F24 go through the
    // second keyboard scheme whatever the keyboard type.
    BOOL HandleHotKey(UINT key, int* pDefault) override;
    // 9242-9250: 1 to 9 chart areas; 9251: the price scale; 9252: the other
    // price kind (adjusted or plain).
    BOOL RunCommandId(UINT id) override;
    // The same commands reaching the pane by command routing.
    void OnAreaLayoutCommand(UINT id) { RunCommandId(id); }
    // Their items: 9251 checked on the logarithmic scale, 9252 only on a
    // day, week or month chart (plain or adjusted).
    void OnUpdateAreaLayoutCommand(CCmdUI* pCmdUI);
    // The quick codes again, in the keyboard type's variant.
    void ReloadQuickCodes();
    const ChartQuickCodeMap& GetQuickCodes();
    CChartCommand* GetQuickCommand() const { return m_quickCommand.get(); }
    // Keys typed on the chart window come to the pane's handlers.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The chart window takes the record again (a flag changed) and repaints.
    void ReapplyChartSettings(int flag = 0);
    // Relays to the chart window.
    BOOL ScrollChart(int bars);
    void ToggleMaximizedArea();
    void SelectNextArea(BOOL forward);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT key, UINT repeat, UINT flags);
    // 6105-6107: the font one step larger, smaller, or the default size.
    void OnFontCommand(UINT id);
    // 8995: a symbol chosen in the symbol search.
    void OnSymbolSearch();
    void OnUpdateSymbolSearch(CCmdUI* ui);
    // 6118, 6123: the pane's symbol into a symbol list.
    void OnAddToListCommand();
    // 6121: the page goes back to its delivered version (6122 to the main
    // frame).
    void OnRestorePageCommand() { PostPageCommand(); }

    // ---- bottom strip ----
    CQVIconButton* GetStripButton(int i) const;
    CQVToolTip* GetToolTip() const { return m_toolTip.get(); }

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    // 0x603: the current drawing tool changed (lParam 1: on); 0x60E: the
    // chart's detail window closes.
    LRESULT OnToolChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseDetailMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    // Session notifications: 0 the connection state to the chart; 3 with
    // event 4 (lists changed), 15 (figures changed elsewhere), 26 (repaint),
    // 27 (lay out again) or 31 (trade information changed: the chart reads
    // its bars again).
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSymbolMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnForceSymbolMessage(WPARAM wParam, LPARAM lParam);
    // 0x602: wParam a CListID the pane's settings take as their watch list;
    // 1 when the new list has items.
    LRESULT OnListMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadHistory(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    void OnZoom(UINT id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnCancelMode();
    // Losing the focus ends a figure being placed on the chart, unless the
    // comment tool has its text pop-up open.
    void OnKillFocus(CWnd* newWnd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Converts the pane record's figures when its page is of an older
    // format (once: a text already edited is left alone) and reloads the
    // figures of the current symbol.
    void ConvertRecordToolData();
    void CopyBackViewSettings();
    void TellChartSymbolChanged();
    // After a symbol change: on a multi-sync area the active pane's symbol
    // goes to the frame's other tabs, otherwise the tab names are renewed.
    void TellFrameSymbolChanged();
    void InvertSplitter(const CRect& bar);
    CPoint ButtonCorner(UINT id) const;
    void TrackAndRun(CMenu* popup, CPoint screen);
    void EndSplitterDrag(BOOL commit, int x);
    // The chart and strip rectangle after the panel, in bare full screen
    // stretched so that the strip falls outside the client area.
    CRect ChartAndStripRect(const CRect& client);

    CTABaseWnd* m_chart = nullptr;
    std::unique_ptr<CFlatScrollbar> m_hScroll;
    std::unique_ptr<CFlatScrollbar> m_vScroll;
    std::unique_ptr<CInspectWnd> m_inspect;
    // What the panel's values were last built from.
    struct InspectSource {
        const void* chart = nullptr;
        unsigned revision = 0;
        unsigned groupsChanges = 0;
        size_t bars = 0;
        int shownIndex = -1;
        QVHistData shown{};
        QVHistData newest{};
        bool operator==(const InspectSource& o) const;
    };
    InspectSource m_inspectSource;
    bool m_inspectSourceValid = false;
    std::unique_ptr<CQVIconButton> m_buttons[kButtonCount];
    std::unique_ptr<CQVToolTip> m_toolTip;
    CRect m_splitter{0, 0, 0, 0};
    BOOL m_splitDrag = FALSE;
    CRect m_splitBar{0, 0, 0, 0};
    // The pane's own subscription pool and its one key (owned by the pool):
    // a chart key, so that minute charts read the live minute bars.
    CStockkeyPoolMgr m_pool;
    // Whether m_pool is added to the stock manager (BindNotifyPool).
    BOOL m_poolNotify = FALSE;
    CTAStockKey* m_key = nullptr;
    CString m_keySymbol;
    // The three newest bars (null when it could not be allocated).
    std::unique_ptr<QVHistData[]> m_quoteBars;
    CStockList* m_watchList = nullptr;
    // Symbol id to item index, filled only for a CSpecialList watch list.
    CStockTable m_specialTable;
    KChartViewSettings m_view;
    int m_viewFreq = 0;
    int m_chartType = 1;
    // The chart styles, reloaded whenever the context menu opens; the names
    // behind commands 25600 upward, the chosen entry and the current style.
    ChartStyleList m_styles;
    std::vector<CString> m_styleNames;
    int m_styleChosen = -1;
    CString m_styleName;
    BOOL m_rotate = FALSE;
    int m_chartCount = 0;
    // 1 while the settings sheet shows every page (6115), 0 for 8555.
    int m_settingsFlag = 1;
    // While the main title's symbol menu is open.
    BOOL m_titleMenuOpen = FALSE;
    // The quick codes (loaded at creation, else on first use) and the
    // command of the last one (the empty command before the first).
    ChartQuickCodeMap m_quickCodes;
    BOOL m_quickCodesLoaded = FALSE;
    std::shared_ptr<CChartCommand> m_quickCommand;
};
