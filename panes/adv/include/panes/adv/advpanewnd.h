#pragma once
// CAdvPaneWnd: the advance/decline pane (mode 3).
//
// One of twelve intraday market-statistics charts, chosen by the AdvID of
// its CAdvModeData. AdvID 1 to 10 are charts of the Taiwan stock exchange:
// the pane subscribes the weighted index "TSE.TW", whose ticks hold the
// statistics over the session (the left chart, shown with Type 2), and its
// companion "TSEADV.TW", whose ticks hold one snapshot each; the snapshots
// taken since the start of the index's current minute make the short right
// chart, kept for all panes in AdvCompanionStore. AdvID 11 and 12 are the
// Shanghai and Shenzhen index charts: one session chart of one-minute bars
// (index line, equal-weight line, change bars and volume).
//
// Value ranges are initialised from the symbols' references, widened by
// every value and rounded to a grid by the axis scalings; the painting and
// the hit tests of the tool tips share the coordinate functions below.
#include "pages/view/panewnd.h"
#include "qvstock/stockkey.h"
#include "win32/gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAdvModeData;
class CFontRef;
class CTAStockKey;

// One minute of AdvID 11 and 12.
struct AdvMinuteRecord {
    double index = 0;      // index value
    double second = 0;     // equal-weight line value
    double volume = 0;     // volume (hundreds of millions of shares)
    int32_t time = 0;      // seconds since midnight
};

// One snapshot point of the right chart.
struct AdvCompanionPoint {
    int32_t time = 0;
    double value1 = 0;
    double value2 = 0;
};

// The process-wide store of the right chart's points: nine series (AdvID 1
// to 6, 7 and 8 together, 9, 10) and the newest companion quote day seen.
// Only the user-interface thread touches it.
class AdvCompanionStore {
public:
    struct Series {
        std::vector<AdvCompanionPoint> points;
        int count = 0;
    };
    static AdvCompanionStore& Get();
    // The series of an AdvID (1 to 10); null for any other.
    Series* SeriesOf(int advId);
    // Every series' array at least n points long.
    void Reserve(size_t n);
    // Point i of a series, the array grown with zero points to reach it.
    static AdvCompanionPoint& At(Series& series, int i);
    int dayStamp = 0;
    Series series[9];
};

// The tick kinds an AdvID reads: p and q of the base symbol, r and s of the
// companion, and its curve count.
struct AdvKinds {
    const char* base;
    int p, q;
    const char* companion;
    int r, s;
    int curves;
};

class CAdvPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CAdvPaneWnd)
public:
    static constexpr UINT kMenu = 8425;
    static constexpr UINT kCmdToggleTitle = 7502;
    static constexpr UINT kCmdSettings = 6115;
    static constexpr double kMissing = -2147483648.0;
    static constexpr int kSeriesSize = 1600;
    // Hit codes of the tool ids.
    enum HitCode { kHitRight0 = 100, kHitRight1 = 200, kHitLeft0 = 10000, kHitLeft1 = 20000, kHitBoth = 40000,
                   kHitSecond = 50000 };

    CAdvPaneWnd();
    ~CAdvPaneWnd() override;

    // ---- the AdvID table and the pure rules ----
    static const AdvKinds* KindsOf(int advId);
    // 100 Fa / (Fa + Fb); the missing mark when a field is missing or both are 0.
    static double Ratio(int fa, int fb);
    // Grid lines for a line capacity k: 0 for k <= 1, else the largest of
    // 11, 5, 3, 1 not above k.
    static int GridLinesFor(int capacity);
    static int ValueToY(double v, double minimum, double maximum, const RECT& area);
    static int PosToX(int position, int first, int last, const RECT& area);
    static BOOL SegmentHitsRect(int x1, int y1, int x2, int y2, const RECT& box);
    static int SeriesIndexOf(int advId);

    // ---- CPaneWnd ----
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void InitialUpdate() override;
    void ApplyModeData(CModeData* data) override;
    void HoldRepaint(BOOL hold) override;
    void SetSubscribed(BOOL subscribed) override;
    void OnFontChanged() override;
    void GetPaneTitle(CString* out, BOOL withSymbol) override;
    void DrawContent(CDC* pDC, int scale) override;
    void OnDraw(CDC* pDC);
    void Print(CDC* pDC, CPoint offset);
    void DrawToDC(CDC* pDC);

    CAdvModeData* GetAdvModeData() const;
    int GetAdvID() const;
    // The caption: the chart's name, a blank and the mode's name.
    CString GetTitleText() const;
    // The settings sheet's result: the record takes the copy and the pane
    // follows the differences. TRUE when there is a record.
    BOOL ApplySettings(const CAdvModeData& edited);
    // The context menu as shown (the caller owns the holder); null without settings.
    CMenu* BuildContextMenu(CMenu& holder);

    // ---- what the tests and the painters read ----
    CStockKey* GetBaseKey() const { return m_baseKey; }
    CStockKey* GetCompanionKey() const { return m_companionKey; }
    const CRect& GetRightArea() const { return m_rightArea; }
    const CRect& GetLeftArea() const { return m_leftArea; }
    int GetBaseCount() const { return m_baseCount; }
    int GetCompanionCount() const { return m_compCount; }
    int GetCompanionSlots() const { return m_compSlots; }
    int GetCurveCount() const { return m_curves; }
    double GetBaseValue(int series, int i) const;
    double GetCompanionValue(int series, int i) const;
    int32_t GetCompanionTime(int i) const;
    const std::vector<AdvMinuteRecord>& GetMinutes() const { return m_minutes; }
    void GetBaseRange(double* minimum, double* maximum) const { *minimum = m_baseMin; *maximum = m_baseMax; }
    void GetCompanionRange(double* minimum, double* maximum) const { *minimum = m_compMin; *maximum = m_compMax; }
    void GetBaseLowerRange(double* minimum, double* maximum) const { *minimum = m_baseLowMin; *maximum = m_baseLowMax; }
    void GetCompanionLowerRange(double* minimum, double* maximum) const
    {
        *minimum = m_compLowMin;
        *maximum = m_compLowMax;
    }
    double GetBaseReference() const { return m_baseRef; }
    double GetCompanionReference() const { return m_compRef; }
    int GetPercentSpan() const { return m_percentSpan; }
    CSize GetBackBitmapSize() const { return CSize(m_backW, m_backH); }
    // Tool tip texts of the left and right charts ("" when none).
    CString GetBaseTipText(int curve, int i) const;
    CString GetCompanionTipText(int series, int i) const;
    // The text of a tool id, as the tool tip shows it.
    CString GetToolText(UINT_PTR id) const;

    // ---- ranges and scales ----
    void InitRanges(BOOL basePart, BOOL companionPart);
    int ScaleCompanionAxis(int height, int part);
    int ScaleBaseAxis(int height, int part);
    void RescaleAxes();
    int GetSessionStart() const;
    int GetSessionEnd(BOOL plus300) const;
    int GetSlotCount() const;
    int GetChangeBarLength(double change, double minimum, double maximum, const RECT& area) const;
    // The right chart's positions as drawn and hit: the slot count of
    // PosToX and the first point shown (the companion slots and 0, but a
    // chart narrower than 80 pixels or than its point count fits them).
    void GetCompanionPositions(int* slots, int* first) const;

    // ---- companion store operations ----
    void AppendCompanionPoint();
    void CheckCompanionDay();
    void TrimCompanionToMinute();
    void DropCompanionPoints(int n);
    void SeedCompanionPoint();
    void ReseedCompanion();
    void RefreshCompanionCopy();
    void CopyCompanionPoint(int i);
    void ClearCompanionStore();

    // ---- data ----
    void LoadSymbols();
    BOOL ReloadSymbols();
    void RequestTicks(BOOL basePart, BOOL companionPart);
    void BuildBaseSeries();
    void ResetBaseSeries();
    void ResetCompanionPart();
    LRESULT OnQuoteNotify(WPARAM kind, LPARAM data);

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    BOOL OnNeedToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* pCmdUI);
    void OnSettings();
    void OnFontCommand(UINT id);
    void OnPageDefaults();
    void OnResetFontsCmd();
    LRESULT OnQuoteMessage(WPARAM kind, LPARAM data);
    LRESULT OnRepaintAll(WPARAM, LPARAM);
    LRESULT OnReloadData(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // data
    void RecreateMemDC();
    void SetDefaultRanges();
    int HandleBase(WPARAM kind, LPARAM data);
    int HandleCompanion(WPARAM kind, LPARAM data);
    void Repaint();
    BOOL BaseNotOpen() const;
    BOOL HasTicks(CStockKey* key, int kind) const;
    int QuoteDay(CStockKey* key) const;
    double BaseValue(int curve, int i) const;
    AdvCompanionPoint SnapshotPoint() const;
    AdvCompanionPoint SeedPoint() const;
    CTAStockKey* MinuteKey();
    void ExtendBaseRange(double v, int series, double up, double down);
    void ExtendMinuteRange(const AdvMinuteRecord& r);
    void ExtendCompanionRange(int i, double v1, double v2);
    void ExtendCompanionWithLast();
    void SetSeries(std::vector<double>& series, int i, double v);
    // drawing
    void DrawTitleBar(CDC* dc, const CRect& box);
    void DrawChartFrames(CDC* dc);
    void DrawSessionChartFrame(CDC* dc);
    void DrawValueGrid(CDC* dc, int part, const CRect& area, int count, BOOL leftSide);
    void DrawSessionValueGrid(CDC* dc, int part, const CRect& area, int count);
    void DrawSeries(CDC* dc, BOOL left);
    void DrawMinuteSeries(CDC* dc);
    void DrawHourAxis(CDC* dc);
    int GetRightAxisWidth(CDC* dc);
    int GetLeftAxisWidth(CDC* dc);
    void EnsureBackBitmap();
    void PaintThroughBackBitmap();
    void DottedLine(CDC* dc, int x1, int y1, int x2, int y2);
    int Measure(CDC* dc, CFontRef* font, const CString& text) const;
    // tips
    int HitBaseLine(CPoint point, CRect* box) const;
    int HitBaseBar(CPoint point, CRect* box) const;
    int HitCompanionLine(CPoint point, CRect* box) const;
    int HitCompanionBar(CPoint point, CRect* box) const;
    int HitSeriesLine(CPoint point, BOOL companion, int series, CRect* box) const;
    int HitMinuteLine(CPoint point, BOOL second, CRect* box) const;
    int HitMinuteBar(CPoint point, CRect* box) const;
    int BaseX(int curve, int i) const;
    CRect BaseMainArea() const;
    CRect CompanionMainArea() const;

    CRect m_rightArea;
    CRect m_leftArea;
    CStockkeyPoolMgr m_pool;
    CStockKey* m_baseKey = nullptr;
    CStockKey* m_companionKey = nullptr;
    std::unique_ptr<CTAStockKey> m_minuteKey;
    std::vector<int32_t> m_compTimes;
    std::vector<double> m_base0, m_base1;
    std::vector<double> m_comp0, m_comp1;
    std::vector<AdvMinuteRecord> m_minutes;
    double m_baseMax = 100.0, m_baseMin = 0;
    double m_compMax = 55.0, m_compMin = 45.0;
    double m_compLowMax = 0, m_compLowMin = 0;
    double m_baseLowMax = 0, m_baseLowMin = 0;
    double m_baseRef = 0, m_compRef = 0;
    int m_curves = 0;
    int m_baseCount = 0;
    int m_base0Count = 0;       // ticks of kind p built into base series 0
    int m_base1Count = 0;       // ticks of kind q built into base series 1
    int m_compCount = 0;
    int m_compSlots = 80;
    std::unique_ptr<CDC> m_memDC;
    CBitmap m_back;
    int m_backW = 0, m_backH = 0;
    int m_percentSpan = 0;
    BOOL m_poolReady = FALSE;
    mutable std::u16string m_tipW;
};
