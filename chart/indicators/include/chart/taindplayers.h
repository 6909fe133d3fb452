#pragma once
// The major players' indicators 101-107: sub charts over the values the
// quote service sends with each bar (the bars' extra values x0..x3). Ids
// 101, 102, 105 and 107 read the major players' buying and selling (x0, x1
// of data set 17, as ids 22 to 25 do), 103 and 106 the four values of the
// chip series (data set 60). There is no id 104.
//
//   101  |x0 - x1| cut to a whole number
//   102  the running total of x0 - x1 from the first bar of the year in
//        which the chart window begins, up to the window's last bar
//   103  the ratio of ratios (x0 / x1) * (x3 / x2) of the bar
//   105  the share 100 x0 / (x0 + x1) and its n-bar mean
//   106  the ratio of ratios of the 10-bar sums of x0..x3
//   107  the share smoothed by an n-bar exponential mean
//
// Each id is a class of its own on CTAIndPlayers, which holds what they
// share: the name string, the value texts and units and the entry of the
// inspection rows.
#include "chart/taindicator.h"

#include <vector>

class CTAIndPlayers : public CTAIndicator {
public:
    // `nameId` is the string of the indicator's name.
    CTAIndPlayers(const TAIndicatorParam& param, CTAObj* owner, unsigned nameId);

    unsigned GetNameId() const { return m_nameId; }
    // The value texts and units are the base's by id: 101 and 102 whole
    // numbers of lots ("%.0f", unit 41147), the others ratios and shares
    // ("%.2f", no unit); a missing value reads 41169.
    // One entry of four texts at *cursor: the name, an empty text, the
    // colour of scheme entry 21 as a number (the fourth is left as it is);
    // the cursor moves on by four. 0 without a cursor, else 1.
    int GetInspectEntries(CString** cursor) override;

protected:
    // The bar count the computation may read: the smaller of barCount, the
    // bars and the aligned points.
    int ComputedCount(const std::vector<TAKData>& bars, int barCount) const;
    // Writes lines 0-2 of points 0..count-1 from the columns.
    void WriteLines(int count, const std::vector<double>& l0, const std::vector<double>& l1,
                    const std::vector<double>& l2);

private:
    unsigned m_nameId;
};

// Major players' buying less selling, as a whole number of lots.
class CTAInd101 : public CTAIndPlayers {
public:
    CTAInd101(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override;
};

// The year's running total of the major players' buying less selling.
class CTAInd102 : public CTAIndPlayers {
public:
    CTAInd102(const TAIndicatorParam& param, CTAObj* owner);
    // FALSE without bars or without the owner's price series.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override;
    // The window takes in bars enough to reach back to the year's start.
    int GetPeriod() const override { return 500; }
    // The first bar (a valid date) on or after 1 January of the year of the
    // first dated bar from the chart window's first bar on (bar 0's year
    // when none follows); 0 when the window begins beyond the bars.
    int GetYearStartIndex(const std::vector<TAKData>& bars, int count) const;
};

// The chip ratio of the bar: (x0 / x1) * (x3 / x2).
class CTAInd103 : public CTAIndPlayers {
public:
    // The ratio is the bar's own: the period is always 1.
    CTAInd103(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override;
};

// The major players' buying share and its mean over n bars (parameter 0).
class CTAInd105 : public CTAIndPlayers {
public:
    CTAInd105(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 2; }
    CString GetLineName(int line) const override;
};

// The chip ratio of the 10-bar sums.
class CTAInd106 : public CTAIndPlayers {
public:
    // The sums are always over 10 bars, whatever the settings hold.
    CTAInd106(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override;
};

// The major players' buying share smoothed over n bars (parameter 0).
class CTAInd107 : public CTAIndPlayers {
public:
    CTAInd107(const TAIndicatorParam& param, CTAObj* owner);
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetDrawKind() const override { return 1; }
    CString GetLineName(int line) const override;
};
