#pragma once
// The parts with which an intraday tick chart works out its geometry: the
// split of the client rectangle into plot areas and label strips
// (CChartLayout), the symbol's trading sessions (CChartSessions), the
// time-to-x mapping (CChartTimeAxis), the price range with its label prices
// (CChartPriceAxis), the per-minute volume buckets with their scale
// (CChartVolumeAxis) and the benchmark symbols drawn for comparison
// (CChartCompareList).
//
// The parts own no window and paint nothing. The chart binds each one to the
// pane's current key and tick settings record before every use and draws
// with the results. Prices are the quote library's integers, times seconds
// since midnight. Every computation answers FALSE instead of raising: no
// key, no settings, no font, an empty rectangle, no reference price.
#include "win32/afxwin.h"

#include <vector>

class CDC;
class CFontRef;
class CStockKey;
class CTickModeData;
class CWnd;

// Seconds of a session bound from its HHMM form.
class CChartTimeAxis {
public:
    CChartTimeAxis();
    virtual ~CChartTimeAxis();

    void Set(int start1, int start2, int end1, int end2);
    void SetAll(int start1, int start2, int start3, int end1, int end2, int end3);
    int GetStart(int session) const { return m_start[session]; }
    int GetEnd(int session) const { return m_end[session]; }

    // The sessions laid end to end, their gaps removed; the area's left edge
    // without a first session or span.
    int TimeToX(const RECT& area, int seconds) const;
    // The inverse over sessions 1 and 2.
    int XToTime(int x, const RECT& area) const;
    // Indexes of tick kind 1 (trades); -1 when there is none.
    int FindTickAtX(CStockKey* key, const RECT& area, int x) const;
    int FindTickNearX(CStockKey* key, const RECT& area, int x) const;
    int FindTickAtTime(CStockKey* key, const RECT& area, int x, int seconds) const;

private:
    // Valid trades (a time and a price) in index order, with their x.
    struct Tick {
        int index;
        int time;
        int x;
    };
    std::vector<Tick> ValidTicks(CStockKey* key, const RECT& area) const;
    int FindByX(CStockKey* key, const RECT& area, int x, bool pastLast) const;

    int m_start[3];
    int m_end[3];
};

class CChartPart {
public:
    virtual ~CChartPart();
    void Bind(CStockKey* key, CTickModeData* settings) {
        m_key = key;
        m_settings = settings;
    }
    CStockKey* GetKey() const { return m_key; }
    CTickModeData* GetSettings() const { return m_settings; }
    // The settings' digit font one size smaller; null without settings.
    CFontRef* GetFont() const;

protected:
    // The size of a text in the part font (0 x 0 without it).
    CSize TextSize(CDC* pDC, const CString& text) const;

    CTickModeData* m_settings = nullptr;
    CStockKey* m_key = nullptr;
};

class CChartSessions : public CChartPart {
public:
    // The first two sessions; only the last one keeps its closing extension.
    BOOL Read(int starts[2], int ends[2]) const;
    // Three sessions; end 1 loses its extension only when a third exists.
    BOOL ReadThree(int starts[3], int ends[3]) const;
    // The closing extension in minutes: 10 with ShowBenchmark or for symbol
    // types 2, 3, 4, 11 and 15, else 7.
    int CloseExtension() const;

private:
    int ReadSessions(int count, int* starts, int* ends) const;
};

class CChartLayout : public CChartPart {
public:
    struct Areas {
        CRect plot, price, priceLabel, volume, volumeLabel, spare, time;
    };
    void SetLabelWidths(int priceWidth, int volumeWidth);
    int GetPriceLabelWidth() const { return m_priceWidth; }
    int GetVolumeLabelWidth() const { return m_volumeWidth; }
    // The areas of a client rectangle; with no DC the desktop's is used for
    // measuring. A plot narrower than three "00:00" heights or lower than
    // one leaves every other area (and the time strip) empty.
    BOOL Calc(CDC* pDC, const RECT& client, Areas& out) const;

private:
    int m_priceWidth = 2;
    int m_volumeWidth = 2;
};

class CChartPriceAxis : public CChartPart {
public:
    static constexpr int kLabels = 10;
    static constexpr int kNoPrice = static_cast<int>(0x80000000u);

    // The upper area from the top to the reference line, the lower one
    // below it; one area over all in scale mode 3.
    struct Split {
        CRect upper, lower;
        int y = 0;
        BOOL single = FALSE;
    };

    CChartPriceAxis();

    void SetTimeAxis(const CChartTimeAxis& axis) { m_time = axis; }
    CChartLayout& GetLayout() { return m_layout; }
    void BindAll(CStockKey* key, CTickModeData* settings) {
        Bind(key, settings);
        m_layout.Bind(key, settings);
    }

    // The range by the settings' YScale; compare symbols of the same trading
    // date widen an automatic range. *changed when a bound moved.
    BOOL CalcRange(const std::vector<CStockKey*>* compare, BOOL* changed);
    BOOL CalcLabels(CDC* pDC, CWnd* window);
    BOOL CalcLabelWidth(CDC* pDC);
    void GetRange(int& high, int& low) const {
        high = m_high;
        low = m_low;
    }
    void SetRange(int high, int low) {
        m_high = high;
        m_low = low;
    }
    const int* GetLabels() const { return m_labels; }
    int GetLabelWidth() const { return m_labelWidth; }

    // Quote field 6 when positive, else the first positive value of the
    // minute series (kind 50, field 514), else kNoPrice.
    static int GetReferencePrice(CStockKey* key);
    // The automatic range kind of the symbol type (1 to 4).
    int GetScaleKind() const;
    // 3 (one area) for kind 4, no reference or one outside the range; else
    // 1 with the reference in the middle, 2 otherwise.
    int GetScaleMode() const;
    BOOL GetAreas(const RECT& priceArea, Split& out) const;
    int PriceToY(int price, const Split& areas) const;
    double PriceToYExact(double price, const Split& areas) const;
    int YToPrice(int y, const Split& areas) const;
    BOOL IsChangeRatioLabels() const;
    BOOL IsIndexLike() const;
    void FormatAxisPrice(int price, CString& text, BOOL extraDecimal) const;
    // The label text as the chart draws it (change ratio, axis price or the
    // symbol's price text).
    CString LabelText(int price, int styleArgument) const;

private:
    BOOL AutoRange(int kind, const std::vector<CStockKey*>* compare, int& high, int& low) const;
    BOOL PercentRange(int& high, int& low) const;
    void Type17Rounding(int& high, int& low) const;
    void KeepAboveZero(int& low) const;
    int Step(int price) const;

    CChartTimeAxis m_time;
    CChartLayout m_layout;
    int m_high = 0;
    int m_low = 0;
    int m_labels[kLabels] = {};
    int m_labelWidth = 0;
};

class CChartVolumeAxis : public CChartPart {
public:
    static constexpr int kLabels = 4;

    void SetTimeAxis(const CChartTimeAxis& axis) { m_time = axis; }
    CChartLayout& GetLayout() { return m_layout; }
    void BindAll(CStockKey* key, CTickModeData* settings) {
        Bind(key, settings);
        m_layout.Bind(key, settings);
    }

    // One bucket a minute of trades, in trade order.
    BOOL BuildBuckets();
    BOOL CalcMax(BOOL* changed);
    BOOL CalcLabels(CDC* pDC, CWnd* window);
    BOOL CalcLabelWidth(CDC* pDC);
    unsigned GetMax() const { return m_max; }
    int GetLabelWidth() const { return m_labelWidth; }
    const unsigned* GetLabels() const { return m_labels; }
    void CopyBuckets(std::vector<unsigned>& times, std::vector<unsigned>& volumes) const {
        times = m_times;
        volumes = m_volumes;
    }
    // The bucket of the time's minute; -1 when there is none.
    int FindBucket(int seconds) const;
    BOOL IsLinear() const;
    static int VolumeToY(double volume, const RECT& area, double maximum);
    static double YToVolume(int y, const RECT& area, double maximum);
    // The label step of a maximum (before the rows are considered).
    static unsigned LabelStep(unsigned maximum);
    // A volume as the chart shows it (quote field 51's form).
    CString VolumeText(double value, double* shown) const;

private:
    CChartTimeAxis m_time;
    CChartLayout m_layout;
    std::vector<unsigned> m_times;
    std::vector<unsigned> m_volumes;
    unsigned m_max = 0;
    int m_labelWidth = 0;
    unsigned m_labels[kLabels] = {};
};

class CChartCompareList : public CChartPart {
public:
    // The compare symbol being handled.
    virtual void SetKey(CStockKey* key) { m_key = key; }
    void CopyTimeAxis(const CChartTimeAxis& axis) { m_time = axis; }
    CChartLayout& GetLayout() { return m_layout; }

    // The checked symbols of the settings' benchmark list, each a new key
    // with its trades asked for.
    BOOL Rebuild(std::vector<CStockKey*>& list);
    static void Clear(std::vector<CStockKey*>& list);
    BOOL IsShown() const;
    BOOL IsKeyTickUpdated() const;
    // What a new trade of the key repaints: from the nearest earlier tick
    // with another x (or the price area's left) to the last tick, over the
    // price area.
    CRect CalcNewTickRect(CWnd* window);

private:
    CChartTimeAxis m_time;
    CChartLayout m_layout;
};
