#pragma once
// The small K-line chart of the index the option strategies are written on
// ("TSE.TW"), a child window of the strategy order-entry and tracking views.
//
// The chart engine (CTAObj) holds the bars, the indicators (moving averages
// and the volume sub chart) and does the drawing; this window lays out the
// price area, the volume area and the scale strips, keeps the newest bars in
// view at 8 pixels a bar, reloads when the size or frequency changes and
// turns the trade library's quote notifications (0x464, relayed by
// CStockMgr2) into repaints: a tick that adds no bar and moves no range
// repaints only the newest bar's column and the title labels that changed.
//
// The window derives from the drawing-tool host but takes no drawing tool.
#include "chart/toolpanebase.h"
#include "common/controls/iconbuttonpictures.h"
#include "dizi/qviconbutton.h"
#include "pages/modes/modedata.h"
#include "win32/afxwin.h"

#include <memory>
#include <vector>

class CTAObj;
class CStockKey;
class CTAStockKey;
class CColorSet;
class CMemDC;
class CToolYValueWnd;

// The chart's own settings: the chart style handed to the engine and the
// chart frequency. Built by the chart, never saved: every chart starts at
// style 1 and frequency 8 (day).
class CStrategyKChartModeData : public CModeData {
    DECLARE_DYNCREATE(CStrategyKChartModeData)
public:
    CStrategyKChartModeData();
    CStrategyKChartModeData(const CStrategyKChartModeData& other);
    CStrategyKChartModeData& operator=(const CStrategyKChartModeData& other);
    ~CStrategyKChartModeData() override = default;

    int GetFreqType() const override { return m_nFreq; }
    int GetChartStyle() const { return m_nChartStyle; }
    void SetFreqType(int freq) { m_nFreq = freq; }

    int m_nChartStyle = 1;
    int m_nFreq = 8;
};

// The rectangles of one layout of the chart.
struct StrategyKChartLayout {
    RECT chart{};       // price and volume areas together
    RECT price{};       // the price area (upper part)
    RECT volume{};      // the volume area (the lower quarter, at least kVolumeMinHeight)
    RECT priceScale{};  // the strip right of the chart area
    RECT timeScale{};   // the strip below the chart area
    RECT button{};      // the frequency button, empty when the area is too narrow
};

// The visible bar window: first and last bar index, the empty slots kept
// after the newest bar.
struct StrategyKChartBars {
    int first = 0;
    int last = -1;
    int margin = 0;
    bool operator==(const StrategyKChartBars&) const = default;
};

class CStrategyKChart : public CToolPaneBase {
    DECLARE_DYNCREATE(CStrategyKChart)
public:
    static constexpr UINT kChildId = 348;
    static constexpr UINT kFreqButtonId = 8998;
    static constexpr UINT kReadoutId = 9000;
    static constexpr UINT kQuoteNotifyMsg = 0x464;   // 1124
    static constexpr UINT kFirstFreqCmd = 8582;
    static constexpr UINT kLastFreqCmd = 8603;
    static constexpr UINT kFreqMenu = 8580;
    // The frequency button's picture, and the one while the mouse is over it.
    static constexpr UINT kButtonBitmap = 9564;
    static constexpr UINT kButtonActiveBitmap = 9565;
    static constexpr int kBarPixels = 8;
    static constexpr int kButtonSize = 16;
    static constexpr int kNoClientCapacity = 200;
    // The least volume area the engine draws bars in: its 16-pixel title
    // band over 30 rows.
    static constexpr int kVolumeMinHeight = 16 + 30;
    static constexpr const char* kSymbol = "TSE.TW";

    CStrategyKChart();
    ~CStrategyKChart() override;

    // ---- the window's arithmetic (no window needed) ----
    // Lays out a client rectangle with a scale width and a digit-font
    // height; all empty for an empty rectangle.
    static StrategyKChartLayout CalcLayout(const RECT& client, int scaleWidth, int fontHeight);
    // Bars that fit a chart area of that width (rounded, at least 1).
    static int CalcBarCapacity(int chartWidth);
    // Empty slots after the newest bar: a fifth of the capacity at tick
    // frequency, else 2; capacity - 1 (at least 0) for two slots or fewer.
    static int CalcRightMargin(int capacity, bool tick);
    // The window after a reload of `total` bars.
    static StrategyKChartBars CalcReloadBars(int capacity, int total, int margin);
    // Left offset of the first bar in the chart area.
    static int CalcBarXOffset(int total, int capacity, const RECT& chart, int first, int last);
    // The bars the engine loads for a window: *count and *lead.
    static void CalcLoadRange(int capacity, int first, int last, int maxPeriod, int total, int* count, int* lead);
    // The window after a quote update that added `added` bars (0 or less:
    // none) to make `total`.
    static StrategyKChartBars FollowQuote(const StrategyKChartBars& bars, int capacity, int total, int added,
                                          int freq);

    // ---- window ----
    BOOL Create(CWnd* parent, const RECT& rect, UINT id = kChildId);

    virtual LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam, const char* symbol);
    virtual void Refresh(BOOL reload);
    virtual void RefreshWithTool();
    virtual void Relayout();
    // Draws the window into `dc`; only what meets `clip` is drawn again.
    virtual void Draw(CDC* dc, const RECT& clip);

    // Reloads the bars for the symbol and the effective frequency; FALSE
    // without a symbol or when the engine fails.
    BOOL Reload();
    // The settings' frequency, 3 lower for an adjusted day, week or month
    // when the symbol has no adjusted data.
    int GetEffectiveFrequency() const;
    // A frequency menu command (8582-8603): the frequency is stored and the
    // chart reloaded when it differs from the effective one.
    void OnFrequencyCommand(UINT id);
    BOOL IsFrequencyCommandEnabled(UINT id) const;
    // The frequency items' update: enabled as above, checked for the
    // effective frequency.
    void OnUpdateFrequencyCommand(CCmdUI* pCmdUI) const;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The frequency button: menu 8580's frequency list (without the adjusted
    // frequencies when the symbol has none), the effective one checked.
    void OnFrequencyButton();
    // That list as the button shows it; FALSE when the menu cannot be read.
    BOOL BuildFrequencyMenu(CMenu* menu, CMenu** popup) const;
    // The strategy order view's click in its list: nothing to do here.
    void OnListClick() {}

    // ---- tool host: no tool is accepted ----
    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL CanUseTool(int) override { return FALSE; }
    int GetAreaCount() override { return 2; }
    BOOL GetAreaRect(RECT* out, int area) override;
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    void NormaliseKey(CString* key) override;
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    // An area's rectangle, its visible bars' x range and the frequency;
    // FALSE for an area without width or height.
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    // Chart terms from and to pixels, and the value text, through the engine.
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    // A point handed in for the value read-outs: kept, and the price and
    // time read-outs follow it (hidden with the flag clear or no area).
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    CToolYValueWnd* GetPriceReadout() const { return m_pPriceReadout; }
    CToolYValueWnd* GetTimeReadout() const { return m_pTimeReadout; }
    CQVIconButton& GetFreqButton() { return m_btnFreq; }
    const CIconButtonPictures& GetFreqButtonPictures() const { return m_freqPictures; }

    // ---- state ----
    CTAObj* GetEngine() const { return m_pEngine.get(); }
    // The chart's key of the symbol: null while the trade library's pool
    // does not hold the symbol. The engine needs a chart key (minute bars),
    // so the chart keeps one of its own, fed with every notification of the
    // pool's symbol before the chart looks at it.
    CStockKey* GetStockKey() const;
    CStockKey* GetPoolKey() const;
    CStrategyKChartModeData& GetModeData() { return m_modeData; }
    const StrategyKChartLayout& GetLayout() const { return m_layout; }
    const StrategyKChartBars& GetBars() const { return m_bars; }
    int GetCapacity() const { return m_nCapacity; }
    int GetBarXOffset() const { return m_nBarXOffset; }
    // What the last quote update invalidated: everything, or these rectangles.
    BOOL WasLastUpdateFull() const { return m_bLastUpdateFull; }
    const std::vector<RECT>& GetLastUpdateRects() const { return m_lastUpdateRects; }
    // Repaints only these rectangles at the next paint (drawn from the bars
    // as they stand, each under its own clip).
    void InvalidateParts(const std::vector<RECT>& rects);
    // The newest bar's column over both areas from the last drawing.
    RECT GetLastBarRect() const;

protected:
    // The chart clips its children (the button and the read-outs).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int OnCreateChart();
    void OnSizeChart(UINT type, int cx, int cy);
    void OnPaintChart();
    void OnDestroyChart();
    void LayoutClient();
    BOOL PrepareAreas();
    void RequestBarData();
    void RepaintAll(BOOL now);
    void InvalidatePart(const RECT& r);
    void MoveButton();
    RECT ButtonRect() const;
    CFont* DigitFont();
    RECT MainEngineRect() const;
    RECT SubEngineRect() const;
    RECT EngineRect(int area) const;
    CColorSet* ColorSet() const;
    bool IsTickFreq() const;
    bool IsMinuteFreq() const;
    void UpdateReadouts();
    void PlaceReadout(CToolYValueWnd* wnd, const CString& text, POINT at, bool time);

    std::unique_ptr<CTAObj> m_pEngine;
    std::unique_ptr<CTAStockKey> m_pKey;
    CQVIconButton m_btnFreq;
    CIconButtonPictures m_freqPictures;
    StrategyKChartBars m_bars;
    int m_nBarXOffset = 0;
    int m_nCapacity = 0;
    StrategyKChartLayout m_layout;
    int m_nClientWidth = 0;
    int m_nClientHeight = 0;
    int m_nFontHeight = 1;     // the digit font's height, measured by the layout
    double m_dPriceMax = 0, m_dPriceMin = 0;
    double m_dVolMax = 0, m_dVolMin = 0;
    std::vector<RECT> m_titleRects;        // title labels drawn last (main, volume)
    CStrategyKChartModeData m_modeData;
    CString m_strSymbol;
    bool m_bPooled = false;
    bool m_bRegistered = false;
    std::unique_ptr<CMemDC> m_pMemDC;
    SIZE m_paintedSize{};
    std::vector<RECT> m_dirty;             // the partial update's rectangles
    bool m_bDirtyAll = true;
    BOOL m_bLastUpdateFull = FALSE;
    std::vector<RECT> m_lastUpdateRects;
    CFont m_digitFont;
    CColorSet* m_pPaintColors = nullptr;   // set while a partial paint draws its rectangles
    CStockKey* m_pPaintKey = nullptr;
    // The value read-outs (the windows delete themselves with their window)
    // and the point last handed in for them.
    CToolYValueWnd* m_pPriceReadout = nullptr;
    CToolYValueWnd* m_pTimeReadout = nullptr;
    struct ToolValue {
        double value = 0;
        int area = -1;
        int extra = 0;
        ToolPoint point;
        BOOL show = FALSE;
    } m_toolValue;
};
