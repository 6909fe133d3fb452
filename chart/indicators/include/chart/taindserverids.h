#pragma once
// The server-valued indicators with a behaviour of their own beside the
// shared reading of CTAIndServer (and, for 45 and 54, the extra-value
// formulas of CTAIndFormula):
//   37        another symbol's values, as a line or as candles, titled by
//             the symbol's caption;
//   38-40, 46 a series the quote service computes for a code, titled by the
//             code's name;
//   45        buying and selling with their difference as bars on the
//             indicator's own scale;
//   47, 49-53 the institutions' trading and holdings;
//   54        the two offsets as bars up and down from zero;
//   215-236   the institutions' futures and options positions: two series
//             and their difference (the difference does not widen the
//             scale), or one of the four values.
#include "chart/taindformula.h"
#include "chart/taindserver.h"


// Legend of the futures and options positions: none for a symbol without
// prices (type 6, sub-type 1), the unit after every value.
class CTAIndPositionBase : public CTAIndServer {
public:
    using CTAIndServer::CTAIndServer;
    int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) override;
};

// Two series and their difference (draw kind 13).
class CTAIndPairBase : public CTAIndPositionBase {
public:
    using CTAIndPositionBase::CTAIndPositionBase;
    // The difference line takes no part in the value range.
    void GetLineRange(int first, int last, int line, double* max, double* min) const override;
    void GetValueRangeInt(int first, int last, int* max, int* min) override;
};

class CTAInd215 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd216 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd217 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd219 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd220 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd221 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd222 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd223 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
class CTAInd224 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
// 233-236: the amounts (233, 234) or the contracts (235, 236) of the
// futures (233, 235) or the options (234, 236).
class CTAInd233 : public CTAIndPairBase { public: using CTAIndPairBase::CTAIndPairBase; };
// 225-232: one of the four values of the futures or the options records.
class CTAInd225 : public CTAIndPositionBase { public: using CTAIndPositionBase::CTAIndPositionBase; };

// The institutions' trading (47) and holdings (49-53).
class CTAInd47 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd49 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd50 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd51 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd52 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd53 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };

// Another symbol's close, open, high and low; the first parameter 2 shows
// them as candles.
class CTAInd37 : public CTAIndServer {
public:
    using CTAIndServer::CTAIndServer;
    // As candles: the caption, then open, high, low and close with their
    // names and a mark against the bar before.
    int DrawTitle(CDC* dc, int left, int top, int right, int barIndex, int decimals, BOOL underline = FALSE) override;
    // As candles: a first entry with the caption, then the four prices, all
    // in the colour of line 0 and without marks (five entries); as a line
    // the base's entries, always with the unit.
    int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) override;
    // The compared symbol's caption (the text parameter up to its first
    // comma, by name and code).
    CString GetCaption() const;
};

// A series computed for a code (the text parameter).
class CTAIndCodeSeries : public CTAIndServer {
public:
    using CTAIndServer::CTAIndServer;
    // The code's name in the stock library's info table 8; a code that
    // table does not hold is named from the table the code was chosen from
    // (10 commodities for 39, 11 options for 40, 24 economic for 46).
    CString GetLineName(int line) const override;
    // The short name of every line (the inspection window's rows).
    CString GetShortLineName(int line) const override;
};
class CTAInd38 : public CTAIndCodeSeries { public: using CTAIndCodeSeries::CTAIndCodeSeries; };
class CTAInd39 : public CTAIndCodeSeries { public: using CTAIndCodeSeries::CTAIndCodeSeries; };
class CTAInd40 : public CTAIndCodeSeries { public: using CTAIndCodeSeries::CTAIndCodeSeries; };
class CTAInd46 : public CTAIndCodeSeries { public: using CTAIndCodeSeries::CTAIndCodeSeries; };

// Buying and selling of the trading power and their difference.
class CTAInd45 : public CTAIndFormula {
public:
    using CTAIndFormula::CTAIndFormula;
    int GetDrawKind() const override { return 14; }
    CString GetLineName(int line) const override;
    // The difference as bars (28 above zero, 29 below) and buying and
    // selling as lines, all on the indicator's own scale.
    void Draw(CDC* dc, const TAChartFrame& frame, int first, int last, int barWidth, int penWidth) override;
    // Selling reaches down to its negated largest value, so the bars of the
    // difference fit the scale.
    void GetLineRange(int first, int last, int line, double* max, double* min) const override;
};

// Buying and selling volume less the third value, as bars up and down.
class CTAInd54 : public CTAIndFormula {
public:
    using CTAIndFormula::CTAIndFormula;
    int GetDrawKind() const override { return 21; }
    CString GetLineName(int line) const override;
    // The base's entries with the value formatted as the chart shows it and
    // the unit always after it.
    int GetLegendEntries(int barIndex, int decimals, CString** cursor, BOOL withUnit) override;
};

// The extra-value formulas drawn with bars: buying and selling with their
// difference (14, 16, 19, 20: kind 14), a count and its change (17, 18:
// kind 15) and the averaged difference (48: kind 13).
class CTAIndExtraBars : public CTAIndFormula {
public:
    using CTAIndFormula::CTAIndFormula;
    // Kind 14 (the difference as bars on a range symmetric about zero, the
    // two series as lines), 15 (17, 18) and 13 (48), drawn by the base.
    int GetDrawKind() const override;
};
class CTAInd14 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd16 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd17 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd18 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd19 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd20 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };
class CTAInd48 : public CTAIndExtraBars { public: using CTAIndExtraBars::CTAIndExtraBars; };

// The values of an option or a warrant that the quote service computes
// (201 theoretical price ... 213), one bar each.
class CTAIndOptionValue : public CTAIndServer {
public:
    using CTAIndServer::CTAIndServer;
    // Lines 0 and 1 collected, then combined by the draw kind (line 0).
    void GetValueRangeInt(int first, int last, int* max, int* min) override;
};
class CTAInd201 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd202 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd203 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd204 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd205 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd206 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd207 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd208 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd209 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd210 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd211 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd212 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };
class CTAInd213 : public CTAIndOptionValue { public: using CTAIndOptionValue::CTAIndOptionValue; };

// The rest of the server-valued family: margin, institutions, major
// players, turnover and valuations (the shared reading of CTAIndServer).
class CTAInd5 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd6 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd7 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd8 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd9 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd10 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd11 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd12 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd13 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd22 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd23 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd24 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd25 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd26 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd27 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd28 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd29 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd30 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd31 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd34 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd35 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd36 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd41 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd42 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
class CTAInd43 : public CTAIndServer { public: using CTAIndServer::CTAIndServer; };
// Shares, one value and copies through the extra-value formulas.
class CTAInd15 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };
// The series with its sign reversed (214) and the series on valid bars
// only (218).
class CTAInd214 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };
class CTAInd218 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };
class CTAInd21 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };
class CTAInd32 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };
class CTAInd33 : public CTAIndFormula { public: using CTAIndFormula::CTAIndFormula; };

// The margin balances (1-4) and the institutions' holding ratio (44): the
// integer range of the lines they show.
class CTAIndIntRange : public CTAIndServer {
public:
    using CTAIndServer::CTAIndServer;
    // 1: lines 0 and 1 combined by the draw kind; 2: line 1 (the change);
    // 3, 4, 44: line 0.
    void GetValueRangeInt(int first, int last, int* max, int* min) override;
};
class CTAInd1 : public CTAIndIntRange { public: using CTAIndIntRange::CTAIndIntRange; };
class CTAInd2 : public CTAIndIntRange { public: using CTAIndIntRange::CTAIndIntRange; };
class CTAInd3 : public CTAIndIntRange { public: using CTAIndIntRange::CTAIndIntRange; };
class CTAInd4 : public CTAIndIntRange { public: using CTAIndIntRange::CTAIndIntRange; };
class CTAInd44 : public CTAIndIntRange { public: using CTAIndIntRange::CTAIndIntRange; };
