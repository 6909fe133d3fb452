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
#include "chart/tachartview.h"
#include "pages/panewnd.h"
#include "win32/afxwin.h"

#include <memory>

class CCmdUI;
class CFlatScrollbar;
class CKChartModeData;
class CStockList;
class CTABaseWnd;
class CTAStockKey;

class CKChartPaneWnd : public CPaneWnd, public CTAChartHost {
    DECLARE_DYNCREATE(CKChartPaneWnd)
public:
    static constexpr UINT kScrollBarId = 8551;
    static constexpr int kStripHeight = 16;

    CKChartPaneWnd();
    ~CKChartPaneWnd() override;

    // The chart window class of a main-chart type: CTAChartWnd for 0, 1, 2
    // and 5; null for the point-and-figure (3), two-symbol (4) and
    // three-line-break (6) charts, whose windows are not part of the program.
    static CRuntimeClass* GetChartWndClass(int type);
    // The child id of the chart window of a type (100 + type; type 5 is
    // drawn by the K-line window of type 1).
    static UINT GetChartWndId(int type);

    // ---- pane operations ----
    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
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
    BOOL IsPageBusy() override;
    BOOL IsActiveChartPane() override;
    void SetPageModified(int level) override;
    int GetKeyBoardType() override;
    void OnChartSettingsWritten() override;
    BOOL IsLogPerformance() override;

    // ---- the pane's own ----
    CKChartModeData* GetChartModeData() const;
    CTAStockKey* GetStockKey() const { return m_key.get(); }
    CTABaseWnd* GetChartWnd() const { return m_chart; }
    CFlatScrollbar* GetHScrollBar() const { return m_hScroll.get(); }
    int GetChartType() const { return m_chartType; }
    CStockList* GetWatchList() const { return m_watchList; }

    // Makes the chart window for a main-chart type (Algorithm in the .cpp);
    // FALSE leaves the pane without a chart window.
    BOOL CreateChartWnd(int type);
    // Drops the pane's key and sets one up for the settings' symbol.
    BOOL ResubscribeSymbol();
    // Binds the settings' watch list (one reference held).
    BOOL LoadSymbolList();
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

    // ---- messages ----
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSymbolMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnForceSymbolMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadHistory(WPARAM wParam, LPARAM lParam);
    LRESULT OnColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    void OnZoom(UINT id);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void CopyBackViewSettings();
    void TellChartSymbolChanged();

    CTABaseWnd* m_chart = nullptr;
    std::unique_ptr<CFlatScrollbar> m_hScroll;
    std::unique_ptr<CTAStockKey> m_key;
    CString m_keySymbol;
    CStockList* m_watchList = nullptr;
    KChartViewSettings m_view;
    int m_viewFreq = 0;
    int m_chartType = 1;
};
