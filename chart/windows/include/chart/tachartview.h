#pragma once
// What a chart window reads and writes of its pane's settings for the
// frequency it shows (KChartViewSettings), and what it asks of the pane that
// hosts it (CTAChartHost).
//
// The pane keeps the settings record and the symbol; it hands the chart
// window a KChartViewSettings of the current frequency (the engine's chart
// settings plus the window's own values: zoom step, blank slots, area
// weights, ratios and states, display switches) and takes back what the
// window changed (zoom step, blank slots, ratios, selected area) when the
// window calls OnChartSettingsWritten.
#include "chart/taobj.h"
#include "win32/cstring.h"
#include "win32/types.h"
#include "win32/commctrl.h"
#include "win32/winuser.h"

#include <vector>

class CStockKey;
class CColorSet;
class CPaneRecord;
class CToolMgr;
struct InspectGroup;

// Sub-chart slots of the chart: 0-4 indicator sub charts, 5 the news area.
inline constexpr int kTASubSlots = 6;
inline constexpr int kTANewsSlot = 5;

struct KChartViewSettings {
    CString symbol;                 // symbol text as the pane shows it
    CString compareSymbol;          // the two-symbol chart's second symbol
    KChartSettings chart;           // main chart and the indicator sub charts (slots 0-4 in order)
    bool newsShown = false;         // sub-chart slot 5
    int zoomStep = 3;               // StatusIdx: index into the bar-width table
    int nullSize = 5;               // blank slots right of the data (NullSize)
    int tickNullSize = 0;           // the same for tick charts (TickNullSize)
    bool showTitle = true;
    bool showSymbolID = false;
    bool showPriceAxis = true;
    int coord = 0;                  // 2: logarithmic price scale
    bool showDR = false;            // ex-dividend and ex-rights marks (ShowDR at frequencies 8-16)
    int selectedArea = 0;           // 0..6
    int mainHeight = 10;            // height weights
    int subHeight[kTASubSlots] = {5, 5, 5, 5, 5, 5};
    double mainRatio = 0.0;         // height shares; 0 = not laid out yet
    double subRatio[kTASubSlots] = {};
    int maximized = -1;             // -1 none, 0 the main chart, 1 + slot a sub chart
    bool layoutChanged = false;
    int tlbLines = 3;               // TLB: lines a reversal of the three-line-break chart must pass
    int ox[3] = {1, 50, 3};         // OX: point-and-figure box method, box value, reversal count
    int textHeight = 12;            // pixels of the small texts (scales, values); titles 3 more

    // Bar width in pixels of zoom step i (0..21): 3, 4, 6, 8, ..., 24, 27, ...,
    // 54 and 1 for step 21; 8 for an unknown step.
    static int BarWidthOfStep(int step);
    int GetBarWidth() const { return BarWidthOfStep(zoomStep); }
    // One step towards narrower bars; at 1 pixel the step stays.
    void NarrowerBarStep();
    // One step towards wider bars; false (unchanged) at 54 pixels.
    bool WiderBarStep();
    void ResetZoom() { zoomStep = 3; }

    int GetMainChartType() const { return chart.main.type; }
    bool IsMainChartShown() const { return chart.main.type != 5; }
    // Whether sub-chart slot i is shown (slot 5: the news area).
    bool IsSubChartShown(int slot) const;
    void SetSubChartShown(int slot, bool shown);
    int GetSubChartId(int slot) const;
    // Any of the eight moving averages on.
    bool IsMAShown() const;
    bool IsAreaMaximized() const { return maximized >= 0; }
    void SetSelectedArea(int area) { selectedArea = area >= 0 && area <= 6 ? area : 0; }
};

// The operations of the pane that hosts a chart window. The chart window
// finds its host as its parent window.
class CTAChartHost {
public:
    virtual ~CTAChartHost() = default;
    // Settings of the shown frequency; null when the pane has none.
    virtual KChartViewSettings* GetChartViewSettings() = 0;
    // The pane's symbol; null when it has none.
    virtual CStockKey* GetChartStockKey() = 0;
    // The chart frequency code for the pane's symbol and settings.
    virtual int GetChartFreq() = 0;
    // Colour scheme (null: the window's main frame's).
    virtual CColorSet* GetChartColorSet() { return nullptr; }
    // The pane's horizontal scroll bar.
    virtual void SetChartScrollInfo(const SCROLLINFO& info) { (void)info; }
    // The pane's vertical scroll bar, shown while the chart wants one; Get
    // reads it back (the track position while the thumb is dragged).
    virtual void SetChartVScrollInfo(const SCROLLINFO& info) { (void)info; }
    virtual BOOL GetChartVScrollInfo(SCROLLINFO* info) { (void)info; return FALSE; }
    // While the page's split window is busy the chart defers its repaints.
    virtual BOOL IsPageBusy() { return FALSE; }
    virtual BOOL IsActiveChartPane() { return TRUE; }
    // The pane forbids the symbol-entry bar over its chart.
    virtual BOOL IsSymbolBarSuppressed() { return FALSE; }
    // The page was changed by the user (level 1 a click, 2 a layout change).
    virtual void SetPageModified(int level) { (void)level; }
    // The system parameter KeyBoardType (0 or 1).
    virtual int GetKeyBoardType() { return 0; }
    // The system parameter ShowTSEKData: listed stocks (symbol type 1) take
    // their day to year bars from the alternative series 24-29.
    virtual BOOL IsShowTSEKData() { return FALSE; }
    // Quote fields 47 and 48 as the pane saw them before it passed the last
    // quote notification to the symbol; FALSE when the pane keeps none.
    virtual BOOL GetRecordedTrade(int* time, int* price) {
        (void)time;
        (void)price;
        return FALSE;
    }
    // The window wrote into the settings (zoom, blank slots, ratios, selection).
    virtual void OnChartSettingsWritten() {}
    // A click on a symbol's title in the chart: the symbol goes to the
    // page's linked panes (with openPage, the symbol's page opens too).
    virtual void LinkChartSymbol(const CString& id, BOOL openPage) {
        (void)id;
        (void)openPage;
    }
    // The qv.ini switch LogPerformance.
    virtual BOOL IsLogPerformance() { return FALSE; }
    // The record that keeps the pane's drawn figures and the drawing-tool
    // manager (null: the pane window's own, when the host is a pane window).
    virtual CPaneRecord* GetChartPaneRecord() { return nullptr; }
    virtual CToolMgr* GetChartToolMgr() { return nullptr; }
    // The chart's areas or its newest shown bar changed: the pane's data
    // inspection window follows them.
    virtual void OnChartInspectChanged() {}
    // The chart's own scroll and area keys run as the pane's chart commands:
    // scroll by a number of bars, select the next (TRUE) or previous area,
    // maximise or restore the selected area. FALSE: the host runs none and
    // the window takes the step itself.
    virtual BOOL RunScrollCommand(int bars) { (void)bars; return FALSE; }
    virtual BOOL RunSelectAreaCommand(BOOL forward) { (void)forward; return FALSE; }
    virtual BOOL RunMaximizeAreaCommand() { return FALSE; }
    // The chart shows another frequency than the pane asked for (adjusted
    // prices without adjusted data show the plain ones): the pane keeps it.
    virtual void SetChartFreq(int freq) { (void)freq; }
    // The pane's data-inspection window: whether it is shown, its rows
    // aligned with the chart's areas (whether the main chart has an area,
    // the areas' rectangles in the chart's client coordinates), and the
    // values it shows (it repaints at once).
    virtual BOOL IsChartInspectShown() { return FALSE; }
    virtual void SetChartInspectAreas(BOOL mainShown, const std::vector<RECT>& areas) {
        (void)mainShown;
        (void)areas;
    }
    virtual void SetChartInspectValues(const std::vector<InspectGroup>& groups) { (void)groups; }
    // The page shows one of its split areas zoomed to the whole page.
    virtual BOOL IsPageSplitZoomed() { return FALSE; }
};
