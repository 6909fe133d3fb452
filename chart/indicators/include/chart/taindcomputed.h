#pragma once
// The update rule of the computed sub-chart indicators.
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
    // Whether a kept line of the last point differs from the kept value (the
    // kept values then follow the point); 0 without a last point.
    int IsLastValueChanged() override;

protected:
    // Lines of the last point kept (0: the engine always repaints titles).
    virtual int KeptLines() const = 0;
    // The update test: every price (kAlways), a changed close (kClose), a
    // last bar changed in its high, low and close (kChangedHLC) or in its
    // open too (kChangedOHLC), or the same last bar, one of its high, low
    // and close unchanged (kSameBarHLC).
    enum UpdateTest { kAlways, kClose, kChangedHLC, kChangedOHLC, kSameBarHLC };
    virtual UpdateTest GetUpdateTest() const { return kAlways; }
    // Work after points from..to-1 were computed (the scaling of 1009).
    virtual void AfterCompute(CStockKey*, int, int) {}
    int IsPriceUpdateRelevant(const std::vector<TAKData>* bars) override;
    const TAKData* LastBar(const std::vector<TAKData>* bars) const;
    void KeepLastValues();

    double m_dLastClose = 0.0;
    TAKData m_lastBar{};
    double m_dKept[3] = {0.0, 0.0, 0.0};
};
