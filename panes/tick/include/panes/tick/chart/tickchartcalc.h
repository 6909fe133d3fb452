#pragma once
// The calculation objects of the small intraday charts (the mini chart of
// the integrated information window): the price scale with its labelled
// levels, the areas of the window, the symbol's session times, the chart's
// font and the mapping of times and prices to pixels. Each is bound to a
// symbol key and the host's tick settings record.
#include "win32/afxcoll.h"
#include "win32/cstring.h"
#include "win32/gdi.h"

class CDC;
class CFontRef;
class CStockKey;
class CTickModeData;
class CWnd;

// Times and prices to pixels over three sessions joined end to end.
class CTickAxisMapper {
public:
    CTickAxisMapper();
    void SetSessions(int start0, int start1, int start2, int end0, int end1, int end2);
    void GetSessions(int starts[3], int ends[3]) const;
    // area.left while no first session is set; else the time's offset on
    // the joined sessions over their total length.
    int TimeToX(const RECT& area, int seconds) const;
    // One range over `upper` (single), else a price from the reference up
    // in `upper` and one below it in `lower`.
    static int PriceToY(int price, const RECT& upper, const RECT& lower, int reference, int maximum, int minimum,
                        BOOL single);

private:
    int m_start[3];
    int m_end[3];
};

// The symbol's trading sessions in seconds of the day.
class CTickSessionTimes {
public:
    void Bind(CStockKey* key, CTickModeData* settings) {
        m_pKey = key;
        m_pSettings = settings;
    }
    // FALSE (arrays untouched) without a key or settings.
    BOOL GetSessionTimes(int starts[3], int ends[3]) const;
    // One pair per session (at most three), the last end with its closing
    // extension; missing sessions 0.
    BOOL ReadSessionTimes(int starts[3], int ends[3]) const;

private:
    CStockKey* m_pKey = nullptr;
    CTickModeData* m_pSettings = nullptr;
};

// The digit font of the settings one size step smaller.
class CTickChartFont {
public:
    void Bind(CStockKey* key, CTickModeData* settings) {
        m_pKey = key;
        m_pSettings = settings;
    }
    BOOL GetFont(CFontRef** font, int reserved = 0) const;

private:
    CStockKey* m_pKey = nullptr;
    CTickModeData* m_pSettings = nullptr;
};

// The areas of a small chart's client rectangle.
class CTickChartLayout {
public:
    struct Areas {
        RECT chart{}, price{}, label{}, volume{}, volumeLabel{}, spare{}, timeAxis{};
    };
    void Bind(CStockKey* key, CTickModeData* settings) {
        m_pKey = key;
        m_pSettings = settings;
    }
    void SetLabelWidth(int width) { m_nLabelWidth = width; }
    // FALSE for an empty client, without the font or without room. A chart
    // area narrower than three text heights or lower than one leaves every
    // other area empty.
    BOOL Layout(CDC* pDC, const RECT& client, Areas& out) const;

private:
    CStockKey* m_pKey = nullptr;
    CTickModeData* m_pSettings = nullptr;
    int m_nLabelWidth = 0;
};

// The price range, its labelled levels and the reference price.
class CTickPriceScale {
public:
    static constexpr int kLevelCount = 10;
    CTickPriceScale();
    void Bind(CStockKey* key, CTickModeData* settings);
    void SetSessions(const CTickAxisMapper& mapper);
    // The range from the series and the quote by the YScale setting; within
    // the day it only grows. *changed 1 when a bound moved.
    BOOL Recalc(int* changed, CPtrArray* related);
    // Up to ten level prices between the bounds for the window's chart.
    BOOL CalcLevels(CDC* pDC, CWnd* pWnd);
    BOOL CalcLabelWidth(CDC* pDC);
    void GetRange(int out[2]) const;
    void GetLevels(int out[kLevelCount]) const;
    int GetLabelWidth() const { return m_nLabelWidth; }
    void SetRange(int maximum, int minimum) {
        m_nMax = maximum;
        m_nMin = minimum;
    }
    BOOL GetDrawArea(const RECT& area, RECT* upper, RECT* lower, int* maximum, int* minimum, int* reference,
                     BOOL* single) const;
    // 1 the reference in the middle of the range, 2 inside it, 3 elsewhere.
    BOOL GetReferenceKind(int* kind, int* scale) const;
    static int GetReferencePrice(CStockKey* key);
    BOOL IsDecimalScale() const;
    BOOL IsPercentLabel(BOOL* flag) const;
    void FormatValue(int value, CString& text, BOOL flag) const;
    BOOL IsThreeColourLine() const;
    BOOL SplitArea(int reference, const RECT& area, RECT* upper, RECT* lower, int* y) const;
    CTickModeData* GetSettings() const { return m_pSettings; }

private:
    CStockKey* m_pKey = nullptr;
    CTickModeData* m_pSettings = nullptr;
    CTickChartLayout m_layout;
    CTickAxisMapper m_mapper;
    int m_nMax = 0;
    int m_nMin = 0;
    int m_levels[kLevelCount] = {};
    int m_nLabelWidth = 0;
};
