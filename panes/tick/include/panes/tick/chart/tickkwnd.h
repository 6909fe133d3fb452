#pragma once
// The K-line child of a tick pane (kind 8): the bars of the pane's symbol at
// the pane's chart frequency (the FreqType setting, the day by default), a
// volume sub chart under them, a price scale on the right, a time axis at the
// bottom and a 16 x 16 button in the chart's top-left corner that opens the
// menu of chart frequencies (commands 8582-8603).
//
// The chart engine (CTAObj) loads, computes and draws the bars; it reads the
// frequency from the pane's own settings record. This window owns the
// geometry, decides how many 8-pixel bar slots fit and which are visible,
// keeps the newest bar in view with a few empty slots after it (the right
// margin) as trades arrive, and decides how much to repaint: a trade that
// only changes the newest bar within the ranges shown repaints that bar's
// column and the two title lines.
#include "pages/records/tatoolpoint.h"
#include "common/controls/iconbuttonpictures.h"
#include "dizi/qviconbutton.h"
#include "panes/tick/pane/tickchildwnd.h"
#include "panes/tick/chart/tickkfreq.h"
#include "win32/ctrl.h"

#include <memory>
#include <vector>

class CTAObj;
class CTAStockKey;
class CTickModeData;
class CToolYValueWnd;


class CTickKWnd : public CTickChildWnd {
    DECLARE_DYNCREATE(CTickKWnd)
public:
    static constexpr int kSlotWidth = 8;
    static constexpr UINT kButtonId = 8998;
    static constexpr UINT kFirstFreqCmd = 8582;
    static constexpr UINT kLastFreqCmd = 8603;
    static constexpr UINT kFreqMenu = 8580;
    static constexpr UINT kButtonBitmap = 9564;
    // The button's picture while the mouse is over it.
    static constexpr UINT kButtonActiveBitmap = 9565;
    // Control id of the two cross-hair labels.
    static constexpr UINT kLabelId = 9000;
    // Slots asked for while the window has no size yet.
    static constexpr int kUnsizedSlots = 200;

    // ---- geometry (no window needed) ----
    // The rectangles of the layout of a client rectangle for a measuring-font text width `w`
    // (of "999999.") and height `h`; all empty for an empty client.
    struct Geometry {
        RECT chart{}, priceScale{}, timeAxis{}, button{};
    };
    static Geometry CalcLayout(const RECT& client, int w, int h);
    // The chart split: the main area over the volume area, the split line a
    // quarter of the height above the bottom.
    static void SplitChartRect(const RECT& chart, RECT areas[2]);
    // Slots of a chart width: the whole part of (width - 2) / 8, at least 1.
    static int CalcBarCount(int width);
    // Empty slots right of the newest bar after a load.
    static int CalcRightMargin(int viewCount, int freq);
    // The window after a load of `total` bars.
    static void CalcWindow(int viewCount, int total, int margin, int* first, int* last);
    // x offset of the first slot inside the chart.
    static int CalcFirstBarX(int total, int viewCount, const RECT& chart, int first, int last);
    // The sizes handed to the engine for a window of `count` slots: the slots
    // holding a bar and the warm-up bars before the window.
    static void CalcRequestRange(int count, int first, int last, int period, int total, int* shown, int* lead);
    // Moves the window after `added` new bars (0: only the newest changed)
    // of `total`, as the trades of a chart at `freq` do.
    static void FollowNewBars(int freq, int viewCount, int total, int added, int* first, int* last, int* margin);
    // The frequency shown: 8 without settings; the setting, with an adjusted
    // day, week or month lowered to the plain one while the symbol has no
    // adjusted data.
    static int GetChartFreq(CStockKey* key, CTickModeData* settings);
    static int ChartFreqOf(int freqType, bool hasAdjustedData);

    CTickKWnd();
    ~CTickKWnd() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // ---- the tick child protocol ----
    void OnDraw(CDC* pDC) override;
    void OnSymbolChanged() override;
    void OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) override;
    void OnFontChanged() override;
    void OnShowChild(BOOL shown) override;
    void OnDataReload() override;
    BOOL IsMouseOver() override;
    void DrawToDC(CDC* pDC, int scale) override;
    // The chart's own key of the pane's symbol: the engine builds the live
    // minute bars of the day from a chart key, and the window takes the
    // trade marks of its own key without taking them from the other
    // children. The pane's key when no chart key can be made.
    CStockKey* GetStockKey() override;

    // The whole layout for a client rectangle (nothing without settings).
    virtual void CalcLayoutFor(const RECT& client);

    // Reloads the bars of `key` at `freq` for the window's width; FALSE (the
    // window kept) when the chart cannot be set up.
    BOOL LoadBars(CStockKey* key, int freq, BOOL reset);
    // The value ranges of the two areas again; *changed set to 1 when one of
    // them grew.
    BOOL CalcRanges(CStockKey* key, int* changed);

    // ---- frequency menu and commands ----
    void OnFreqButton();
    virtual void OnFreqCommand(UINT id);
    virtual void OnUpdateFreqCommand(CCmdUI* pCmdUI);
    // Whether a reload after a width or frequency change drops the symbol's
    // indicator data of the previous load first (not here).
    virtual BOOL ReloadDropsIndicators() { return FALSE; }
    // The memory DC a paint draws in: the one the direct parent pane lends.
    virtual CDC* GetPaintMemDC(int cx, int cy) { return GetMemDC(cx, cy, FALSE); }
    // Gives the frequency button its two pictures again (the plain one and
    // the one under the mouse).
    void ResetFreqButtonIcons();
    // Prepares the frequency pop-up for a symbol: the adjusted items dropped
    // without adjusted data, the tick item always, the chart's checked.
    static void PrepareFreqMenu(CMenu* popup, int chartFreq, bool hasAdjustedData);

    int GetFirstBar() const { return m_nFirstBar; }
    int GetLastBar() const { return m_nLastBar; }
    int GetViewCount() const { return m_nViewCount; }
    int GetRightMargin() const { return m_nRightMargin; }
    int GetFirstBarX() const { return m_nFirstBarX; }
    int GetSubScale() const { return m_nSubScale; }
    const RECT& GetChartRect() const { return m_rcChart; }
    const RECT& GetAreaRect(int i) const { return m_rcArea[i == 1 ? 1 : 0]; }
    const RECT& GetButtonRect() const { return m_rcButton; }
    CTAObj* GetEngine() const { return m_pTAObj.get(); }

    // ---- drawing-tool host ----
    // The window hosts the data window tool and the select-and-edit tool on its two
    // areas, 0 the main chart and 1 the volume chart. An area is stored in a
    // figure by its key: "2" for the main chart, "2001,5,10,2,n" for area n.
    static CString AreaKeyOf(int area);
    // The area of a key: 0 for "2" (any case) and for anything unknown; the
    // last character's digit for a key with four commas.
    static int AreaOfKey(const char* key);
    // The key without its area number: "2" stays, others lose their last
    // two characters.
    static void TrimKey(CString* key);
    // The area holding a point, each rectangle widened by one pixel to the
    // right and the bottom; -1 for none.
    static int AreaAt(const RECT areas[2], POINT pt);
    // Where a time label of width `w` whose left edge would be at `x` goes:
    // pulled left to end at the price strip's right edge `stripRight`.
    static int TimeLabelX(int x, int w, int stripRight) { return x + w > stripRight ? stripRight - w : x; }
    // One label of the time axis to place: the x of its bar and its text's
    // width.
    struct AxisLabel {
        int x = 0;
        int width = 0;
    };
    // Pixels kept free between two labels of the time axis.
    static constexpr int kAxisLabelGap = 4;
    // The text rectangles of the time axis's labels, in bar order: each
    // centred on its bar, pushed right to start at `left` and left to end at
    // `right` (the price strip's right edge); a label whose bar lies outside
    // `barLeft`..`barRight` (the chart), or that would come closer than
    // kAxisLabelGap to the label drawn before it, is left out (an empty
    // rectangle), so the first date and any month after it never overlap.
    static std::vector<RECT> PlaceAxisLabels(const std::vector<AxisLabel>& labels, int barLeft, int barRight,
                                             int left, int right, int top, int bottom);
    // The labels the last paint drew on the time axis, left to right.
    struct DrawnAxisLabel {
        CString text;
        RECT rect{};
    };
    const std::vector<DrawnAxisLabel>& GetDrawnAxisLabels() const { return m_drawnAxisLabels; }

    int GetSupportedToolFlags() override { return 0x1001; }
    BOOL IsToolTarget() override;
    BOOL GetAreaRect(RECT* out, int area) override;
    int GetAreaCount() override { return 2; }
    BOOL GetAreaKey(int area, CString* out) override;
    int FindAreaByKey(const char* key, BOOL flag) override;
    int GetDefaultArea() override { return 0; }
    void NormaliseKey(CString* key) override { TrimKey(key); }
    int HitTestArea(POINT* pt, ChartAreaInfo* out, BOOL byYOnly) override;
    BOOL GetAreaInfo(int area, ChartAreaInfo* out) override;
    BOOL PointToToolPoint(int area, POINT* pt, ToolPoint* out) override;
    BOOL FormatValue(int area, double value, CString* out) override;
    BOOL ToolPointToClient(int area, POINT* out, ToolPoint* in, BOOL flag, BOOL* found) override;
    BOOL ToolPointToPoint(int area, ToolPoint* in, POINT* out) override;
    BOOL AnchorToToolPoint(int area, int frequency, int date, int time, double value, ToolPoint* out,
                           BOOL* found) override;
    BOOL MoveToolPoint(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep) override;
    // A pixel step onto the price chart's bottom row goes on into the sub
    // chart, one onto the sub chart's top row back into the price chart.
    BOOL MoveToolPointAcross(int area, ToolPoint* in, ToolPoint* out, int barStep, int pixelStep,
                             ToolStepArea* where) override;
    BOOL IsToolPointVisible(ToolPoint* pt, int frequency, int area) override;
    void FormatToolPoint(int area, ToolPoint* pt, CString* out) override;
    void OnToolObjectChanged(int area, const char* key) override;
    CFont* GetToolValueFont() override;
    // Stores the cross value and moves the two labels (UpdateValueLabels);
    // area -1 hides them.
    void ShowValueCaption(double value, int area, const ToolPoint& pt, COLORREF colour, BOOL flag) override;
    int GetBarWidth() override { return kSlotWidth; }
    BOOL SupportsInspector() override { return TRUE; }
    int InspectAt(int area, const ToolPoint& pt, InspectItem* items, int max) override;
    // The data window tool stands on a bar: the window follows new bars with the
    // tool while that bar is the newest.
    void OnToolObjectSelect(int area, int frequency, int date, int time, double value) override;
    std::vector<ToolPoint> GetBarsBetween(int date1, int time1, int date2, int time2) override;
    RECT GetDateScaleRect() override { return m_rcTimeAxis; }
    // A tool chosen while this window is the pane's tool target: the tool
    // leaves the window and, working on the main chart, comes back on the
    // newest bar (the data window tool then follows new bars).
    void OnToolActivate(BOOL active) override;
    // Hands the newest bar's close, date and time to the current tool when
    // it works on this window (`attached`: it was just attached again, so
    // it is taken as on the window, else only the data window tool is fed);
    // whether the tool got the bar.
    BOOL FollowLatestBar(BOOL attached);

    // The stored cross value the labels show.
    struct CrossValue {
        double value = 0.0;
        int area = -1;
        ToolPoint point;
        BOOL extra = FALSE;
        BOOL show = FALSE;
    };
    const CrossValue& GetCrossValue() const { return m_crossValue; }
    CToolYValueWnd* GetPriceLabel() const { return m_wndPriceLabel; }
    CToolYValueWnd* GetTimeLabel() const { return m_wndTimeLabel; }
    void UpdateValueLabels();
    // Draws the figures stored with the pane for the chart's frequency on
    // the main and the volume area (the pane record's figures of this
    // symbol).
    void DrawStoredFigures(CDC* dc);
    // Takes the pane record to the figures of the chart's symbol.
    void SyncToolKey();

    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    // Hidden (another child takes the place): the two cross-hair labels go.
    void OnShowWindow(BOOL show, UINT status);

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT type, int cx, int cy);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void DoLayout();
    bool ComputeIndicators(CStockKey* key, int first, int last);
    void CalcTimeMarks(CStockKey* key);
    void TickUpdate(CStockKey* key);
    void Reload(CStockKey* key);
    // Repaints all unless the pane holds painting (then marks it).
    void RepaintAll();
    // Steps 4 to 7 of the painting into `dc`; `sized` tells whether the
    // chart is big enough for bars.
    void PaintChart(CDC* dc, bool* sized);
    bool IsSizeFit(CDC* dc);
    RECT LastBarColumn() const;
    // The rectangle the engine draws an area into (its scale strip and, for
    // the main chart, its own time axis included).
    RECT EngineRect(int area) const;
    // The volume chart's plot inside its engine rectangle (below the title
    // band, left of the scale) and the height of the engine's scale labels.
    RECT SubPlotRect() const;
    int SubLabelHeight();
    // Places one label at `at` (the value label centred on y, the time label
    // below it, ending at the price strip); whether it moved.
    bool PlaceLabel(CToolYValueWnd*& wnd, const CString& text, POINT at, bool timeLabel);

    std::unique_ptr<CTAObj> m_pTAObj;
    std::unique_ptr<CTAStockKey> m_chartKey;
    CQVIconButton m_btnFreq;
    // The button's 16 x 16 pictures (bitmaps 9564 and 9565).
    CIconButtonPictures m_freqPictures;
    int m_nFirstBar = 0;
    int m_nLastBar = 0;
    int m_nFirstBarX = 0;
    int m_nViewCount = 0;
    int m_nRightMargin = 2;
    RECT m_rcChart{};
    RECT m_rcArea[2]{};
    RECT m_rcLegendShown[2]{};
    RECT m_rcPriceScale{};
    RECT m_rcTimeAxis{};
    RECT m_rcButton{};
    int m_cxLast = 0;
    int m_cyLast = 0;
    double m_dMainHigh = 0, m_dSubHigh = 0, m_dMainLow = 0, m_dSubLow = 0;
    // The number of labels of the volume chart's scale last laid out.
    int m_nSubScale = 0;
    // The cross-hair labels on the price scale and the time axis (child
    // windows, deleted with their window).
    CToolYValueWnd* m_wndPriceLabel = nullptr;
    CToolYValueWnd* m_wndTimeLabel = nullptr;
    CrossValue m_crossValue;
    std::vector<DrawnAxisLabel> m_drawnAxisLabels;
};
