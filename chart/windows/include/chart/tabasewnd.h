#pragma once
// The base of the chart windows of a K-line chart pane. The pane (the parent
// window, a CTAChartHost) owns the settings, the symbol and the scroll bars,
// and drives its chart window only through the virtual operations declared
// here; each has a neutral default, so a chart kind overrides what it needs.
#include "chart/tachartview.h"
#include "chart/toolpanebase.h"
#include "win32/afxwin.h"

class CQVSymbolEditToolBar;
struct KChartSubChart;

class CStockKey;
class CColorSet;
class CScrollBar;

// A capability request of the pane (kind, sub-kind).
struct TAChartRequest {
    int kind = 0;
    int subKind = 0;
};

class CTABaseWnd : public CToolPaneBase {
    DECLARE_DYNCREATE(CTABaseWnd)

public:
    CTABaseWnd();
    ~CTABaseWnd() override;

    // ---- operations the pane calls ----
    virtual void ApplySettings();                                      // 1
    virtual void OnVDDataNotify(int kind, const char* data, BOOL handled);   // 2
    virtual void OnSymbolChanged() {}                                  // 3
    virtual void OnSymbolListChanged() {}                              // 4
    virtual void OnHistoryReset() {}                                   // 5
    virtual void OnLoginNotify(int state) { (void)state; }             // 6
    virtual void ResetLayout() {}                                      // 7
    virtual int RecalcLayout() { return 0; }                           // 8
    virtual void OnFreqChanged() {}                                    // 9
    virtual void OnIndicatorsChanged() {}                              // 10
    virtual void OnSettingsChanged(KChartViewSettings* oldSettings, KChartViewSettings* newSettings, int flag) {   // 11
        (void)oldSettings;
        (void)newSettings;
        (void)flag;
    }
    virtual void OnHScroll(UINT code, UINT pos, CScrollBar* bar) {     // 12
        (void)code;
        (void)pos;
        (void)bar;
    }
    virtual void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {     // 13
        (void)code;
        (void)pos;
        (void)bar;
    }
    virtual BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) {        // 14
        (void)key;
        (void)repeat;
        (void)flags;
        return FALSE;
    }
    virtual void OnColorSetChanged();                                  // 15
    virtual void OnZoomCommand(UINT id) { (void)id; }                  // 16
    virtual void OnToolChanged(BOOL on) { (void)on; }                  // 17
    virtual void OnPaneMessage60E() {}                                 // 18
    virtual BOOL SupportsRequest(const TAChartRequest& request) { (void)request; return TRUE; }   // 19
    virtual BOOL WantsVerticalScrollBar() { return TRUE; }            // 20
    virtual void PrintToDC(CDC* dc, int offsetFactor) {                // 21
        (void)dc;
        (void)offsetFactor;
    }
    virtual BOOL CalcChartInfo(BOOL reset, BOOL* changed) {            // 22
        (void)reset;
        if (changed) *changed = FALSE;
        return TRUE;
    }
    virtual void GetChartAreaRect(int area, RECT* out) { (void)area; (void)out; }   // 23
    virtual void OnCaptionHover(POINT pt) { (void)pt; }                // 24
    virtual BOOL OnQuoteUpdated(CStockKey* key) { (void)key; return TRUE; }   // 25
    virtual int RefreshToolValue() { return 0; }                       // 26
    virtual RECT GetSecondCaptionRect() { return RECT{}; }             // 27
    virtual HMENU GetSecondCaptionMenu() { return nullptr; }           // 28
    virtual BOOL BeforeChartInfo() { return TRUE; }                    // 29
    virtual BOOL ScrollBy(int bars) { (void)bars; return FALSE; }      // 30
    virtual void ToggleAreaMaximized() {}                              // 31
    virtual void SelectNextArea(BOOL forward) { (void)forward; }       // 32
    virtual void UpdateNow() {}                                        // 33
    // The pane is shown or hidden: the symbol-entry bar that stood over the
    // chart (or was about to come) goes away and stops reporting to it.
    virtual void DetachSymbolBar(BOOL shown) { (void)shown; }          // 34
    virtual void OnPaneActivate(BOOL active) { (void)active; }         // 35
    virtual void OnLoginServiceNotify() {}                             // 36
    // Places the symbol-entry bar over the title's start (the chart's own
    // layout); a chart kind without a bar has nothing to place.
    virtual void PlaceSymbolBar() {}                                   // 37
    // The record's font size changed: the window takes it and lays out.
    virtual void OnFontChanged() {}                                    // 37
    // Whether the chart takes this key message of the pane (the pane asks
    // for the typed space); every key by default.
    virtual BOOL AcceptsKeyMessage(const MSG* msg) { (void)msg; return TRUE; }   // 38

    // ---- look-ups ----
    CTAChartHost* GetKChartPane() const;
    KChartViewSettings* GetModeData() const;
    CStockKey* GetStockKey() const;
    // The frequency code; 8 without a pane.
    int GetFreq() const;
    BOOL IsActivePane() const;
    // The pane forbids the symbol-entry bar over its chart.
    BOOL IsSymbolBarSuppressed() const;
    CColorSet* GetColorSet();
    BOOL IsPageBusy() const;
    BOOL IsLogPerformance() const;

    // ---- tool host: the pane's record and tool manager ----
    CPaneRecord* GetPaneData() override;
    CToolMgr* GetToolMgr() override;
    BOOL IsOnActivePage() override;
    CColorSet* GetToolColorSet() override { return GetColorSet(); }
    // The bar width and main chart type of the pane's K-line settings for
    // the shown frequency (0 and 1 without a pane).
    int GetKLineBarWidth() override;
    int GetToolMainChartType() override;
    // Without a symbol no tool; the time section tool (20) only on the plain
    // or adjusted day chart (8, 11) of a stock (symbol type 1) whose main
    // chart has bars (type not 3, 4 or 6); where it is refused while current
    // the manager goes back to the select tool.
    BOOL CanUseTool(int toolId) override;
    static constexpr int kTimeSectionTool = 20;

    BOOL IsSetUp() const { return m_setUp; }
    BOOL IsRepaintPending() const { return m_repaintPending; }
    void ClearRepaintPending() { m_repaintPending = FALSE; }
    RECT GetCaptionRect() const { return m_captionRect; }

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs);
    void PostNcDestroy() override;

    // The tip of the symbol's status mark at `mark` (tool id 1): the hit
    // test, and the text the tip asks for, which the tip shows on top.
    INT_PTR StatusMarkHitTest(CPoint point, TOOLINFO* info, const RECT& mark) const;
    BOOL StatusMarkTipText(NMHDR* nm, LRESULT* result);
    // Puts `text` in the tip's text request, narrow or wide.
    static void SetTipText(NMHDR* nm, const CString& text);
    // The symbol the entry bar's text names, as the main frame resolves it;
    // FALSE without a bar, a text or a symbol it names.
    BOOL ResolveSymbolBarText(CQVSymbolEditToolBar* bar, CString* symbol);
    // The key of a sub chart's figures in area `area`: its indicator, its
    // parameters (the text of indicator 38) and the area.
    static CString SubChartKeyOf(const KChartSubChart& sub, int area);

    BOOL m_setUp = FALSE;
    BOOL m_repaintPending = FALSE;
    RECT m_captionRect{};
    SIZE m_lastSize{};
};
