#pragma once
// A small K-line chart of the host's symbol at the daily frequency: bars, a
// price scale on the right and a time scale at the bottom, always showing
// the newest bars and following the trades as they arrive. No indicator
// panels, no drawing tools, no mouse interaction.
//
// The chart engine (CTAObj) loads, computes and draws the bars; it reads a
// private copy of the host's tick settings whose frequency is the day (8).
// Every bar takes a slot of 8 pixels; a few empty slots are kept right of
// the newest bar (the margin: 2, a fifth of the slots at tick frequency).
// New trades extend the loaded bars; only the newest bar's column is
// repainted while neither the price range nor the bar count changes.
#include "panes/tick/info/panechildwnd.h"

#include <memory>

class CTAObj;
class CTickModeData;

class CPaneKWnd : public CPaneChildWnd {
    DECLARE_DYNCREATE(CPaneKWnd)
public:
    static constexpr int kFrequency = 8;
    static constexpr int kSlotWidth = 8;

    // The layout of a client rectangle for a price-scale width `w` and a
    // digit-font height `e` (the rectangles stay empty for an empty client).
    struct Layout {
        RECT chart{}, frame{}, priceAxis{}, timeAxis{};
    };
    static Layout CalcLayout(const RECT& client, int w, int e);
    // Bar slots of a chart width: width / 8 + 0.5 cut to a whole number, at
    // least 1.
    static int CalcBarCount(int chartWidth);
    // The empty slots right of the newest bar for `barCount` slots.
    static int CalcRightMargin(int barCount, bool tickFrequency);
    // The visible window after a load of `total` bars: *first and *last slot.
    static void CalcWindow(int barCount, int total, int margin, int* first, int* last);
    // x offset of the first bar from the chart's left edge.
    static int CalcBarStartX(int total, int barCount, const RECT& chart, int first, int last);
    // The frequency whose bar notifications (kind 10) concern the chart: the
    // alternative history series of listed stocks while ShowTSEKData is on.
    static int MapNotifyFrequency(int freq, int symbolType, bool showTSEKData);

    CPaneKWnd();
    ~CPaneKWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    BOOL IsMouseOver() override;
    void DrawToDC(CDC* pDC, int scale) override;
    BOOL IsToolTarget() override { return FALSE; }
    // Deferred painting through the tick pane above, however deep the chart
    // sits below it (the integrated information window is its parent).
    void SetPaneRepaintPending(BOOL pending) override;
    BOOL IsPaneRepaintDeferred() override;

    // Loads the newest bars of `key` at `frequency` for the window's width;
    // FALSE (the old window kept) when the data cannot be prepared.
    BOOL Reload(CStockKey* key, int frequency, BOOL full);

    int GetFirstBar() const { return m_firstBar; }
    int GetLastBar() const { return m_lastBar; }
    int GetBarCount() const { return m_barCount; }
    int GetRightMarginSlots() const { return m_rightMargin; }
    int GetBarStartX() const { return m_barStartX; }
    const RECT& GetChartRect() const { return m_chartRect; }
    CTAObj* GetEngine() const { return m_pEngine.get(); }

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DoLayout();
    void CalcRange(bool* widened);
    void AfterReload();
    void FollowTrades(CStockKey* key);
    // Draws into `dc` (the client's coordinates); false when nothing but
    // the background could be drawn.
    void Paint(CDC* dc);
    RECT LastBarColumn() const;

    std::unique_ptr<CTAObj> m_pEngine;
    std::unique_ptr<CTickModeData> m_pSettings;
    int m_firstBar = 0;
    int m_lastBar = 0;
    int m_barStartX = 0;
    int m_barCount = 0;
    int m_rightMargin = 2;
    RECT m_chartRect{}, m_frameRect{}, m_priceAxisRect{}, m_timeAxisRect{};
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    double m_rangeHigh = 0;
    double m_rangeLow = 0;
};
