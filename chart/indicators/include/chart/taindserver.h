#pragma once
// The sub-chart indicators whose values the quote service computes: margin
// balances (1-4), institutional trading and holdings (5-9, 41-44), major
// players' trading (10, 22-26), chip concentration (11), turnover and
// valuations (12, 13, 27-30, 34-36), the shares in issue (31) and the
// values of an option or a warrant (201-213: theoretical price, volatilities,
// Greeks, gearing, hedge and exercise ratios) and the institutions' futures
// and options positions (215-217, 219-236). The bars
// handed to them carry a server record each as their extra values x0..x3;
// an id copies, scales, differences, sums or accumulates them into its
// lines and draws them by its draw kind.
#include "chart/taindicator.h"

#include <vector>

class CTAIndServer : public CTAIndicator {
public:
    CTAIndServer(const TAIndicatorParam& param, CTAObj* owner);
    // Whether an id is one of this class's.
    static bool IsServerId(int id);

    // FALSE without bars (nothing written) and, for the year-to-date ids,
    // without a price series; otherwise writes points 0..barCount-1.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    int GetPeriod() const override;
    CString GetLineName(int line) const override;
    // The year-to-date ids leave their name out: the total's word (41155
    // for symbol type 2, 41153 otherwise) and the day's word (41154).
    CString GetShortLineName(int line) const override;
    int GetDrawKind() const override;
    COLORREF GetLineColor(int line) const override;
    int AllowsScaleBelowZero(CStockAttr*) const override;
    CString FormatValue(double v, int line, int decimals) const override;
    // Volatilities read in percent.
    CString GetUnitText(int line) const override;
    // One inspection entry: the indicator's name, no value, colour 21.
    int GetInspectEntries(CString** cursor) override { return WriteInspectEntryOf(*this, cursor); }
    // The name of the inspection entry of a server-valued id (0: none).
    static unsigned InspectNameId(int id);
    static int WriteInspectEntryOf(const CTAIndicator& ind, CString** cursor);

    // The first bar of the calendar year in which the chart window begins
    // (0 without a price series or for a window past the bars).
    int GetYearStartIndex(const std::vector<TAKData>& bars, int count) const;

private:
    // The points as the reading form writes them: the bar's date, lines
    // 0-2 from the scratch columns.
    void WritePoints(const std::vector<TAKData>& bars, int count, bool datedOnly);
    std::vector<double> m_col[3];
};
