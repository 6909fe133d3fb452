#pragma once
// The update rule and the shared answers of the computed sub-chart
// indicators (ids 1001 to 1033).
#include "chart/taindicator.h"

#include <vector>

// The update rule shared by the classes. `Base` gives the formulas (Full,
// Range); the class answers which lines it keeps (KeptLines) and whether a
// new price is worth a tail update (IsPriceUpdateRelevant).
template <class Base>
class CTAIndComputed : public Base {
public:
    using Base::Base;
    // Records the bar state, computes every bar and keeps the last point's
    // lines.
    BOOL Calculate(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int recordKind) override;
    // A tail update from the bar before the new ones when fewer bars are new
    // than computed and the update test passes; otherwise, or when the tail
    // cannot be computed, everything again.
    BOOL CalculateEx(CStockKey* key, const std::vector<TAKData>* bars, int barCount, int to, int newBars,
                     int recordKind) override;
    // Whether a compared line of the last point differs from the kept value
    // (the compared lines then follow the point); 0 without a last point.
    int IsLastValueChanged() override;
    // The integer range of bars first..last: the largest maximum and the
    // smallest minimum of the lines the indicator ranges over (RangeLines);
    // the base's where the indicator names none.
    void GetValueRangeInt(int first, int last, int* max, int* min) override;
    // The percent marks (0..100) for the indicators read on a fixed 0..100
    // axis; the base's marks for the others.
    void GetScaleMarks(int* count, std::vector<int>* marks, CDC* dc, int top, int bottom) const override;
    // The fixed 0..100 integer range of those indicators (100 and 0); the
    // base's for the others.
    void GetDisplayRangeInt(int* max, int* min) const override;
    // The inspector's entry of the indicator at the cursor (four texts: its
    // name, an empty value, the text colour as a number and an empty trend);
    // the cursor moves on by one entry. 0 without a cursor.
    int GetInspectEntries(CString** cursor) override;
    // The string of the indicator's name in the inspector.
    static unsigned InspectNameId(int id);
    // The lines the integer range takes (0: the base's range).
    static int RangeLines(int id);
    // Whether the indicator reads on the fixed 0..100 axis.
    static bool HasPercentAxis(int id);

    // Lines of the last point kept and compared.
    static constexpr int kMaxKept = 6;
    double GetKeptValue(int k) const { return k >= 0 && k < kMaxKept ? m_dKept[k] : 0.0; }
    double GetLastClose() const { return m_dLastClose; }
    const TAKData& GetLastBar() const { return m_lastBar; }

protected:
    // Lines of the last point kept (0: the engine always repaints titles).
    virtual int KeptLines() const = 0;
    // Lines that IsLastValueChanged compares and keeps (the kept ones unless
    // the class says fewer).
    virtual int ComparedLines() const { return KeptLines(); }
    // The update test: every price (kAlways), a changed close (kClose), a
    // last bar changed in its high and low (kChangedHL), in its high, low
    // and close (kChangedHLC) or in its open too (kChangedOHLC), or the same
    // last bar, one of its high, low and close unchanged (kSameBarHLC).
    // kAlways keeps the last bar too (the test then always passes).
    enum UpdateTest { kAlways, kClose, kChangedHL, kChangedHLC, kChangedOHLC, kSameBarHLC };
    virtual UpdateTest GetUpdateTest() const { return kAlways; }
    // Whether CalculateEx may update the tail at all (false: always in full).
    virtual bool UpdatesTail() const { return true; }
    // Work after points from..to-1 were computed (the scaling of 1009).
    virtual void AfterCompute(CStockKey*, int, int) {}
    // Line 0 of points from..to-1 from the price unit into the symbol's
    // units (divided by 10 to the symbol's decimal point); nothing without a
    // key.
    void ScaleLine0ToSymbolUnits(CStockKey* key, int from, int to);
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    const TAKData* LastBar(const std::vector<TAKData>* bars) const;
    void KeepLastValues(int lines);

    double m_dLastClose = 0.0;
    TAKData m_lastBar{};
    double m_dKept[kMaxKept] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};
