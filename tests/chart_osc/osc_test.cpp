// The oscillator formulas against textbook computations written out here
// bar by bar, the range forms against the full forms, and bad input.
#include "chart/taformulas.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The marker for a slot without a value. It is stored and not computed, so the tests compare it
// exactly, while real values get a tolerance or an equality check of their own.
constexpr double kOscMissing = kTAMissing;

// Sixty bars of a wave on a rising trend, prices in hundredths; every fifth
// bar is an inside bar of its predecessor.
std::vector<TAKData> OscBars(int count = 60) {
    // The table holds no randomness, so two calls with the same count give equal bars. Bar 0
    // closes at 10000, opens at 9980 and spans 9955 to 10030; the seeds checked in the MACD and
    // DMI tests follow from these numbers.
    std::vector<TAKData> bars(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TAKData& b = bars[static_cast<size_t>(i)];
        // The date must not be 0: the extremes test below shows that a bar dated 0 is left out of
        // a search. Each bar gets the next number, so the dates also rise.
        b.date = 20240101 + i;
        b.close = 10000 + 15 * i + static_cast<int>(std::lround(400 * std::sin(i * 0.45)));
        b.open = b.close - 20 + (i % 3) * 20;
        b.high = std::max(b.open, b.close) + 30 + (i % 4) * 10;
        b.low = std::min(b.open, b.close) - 25 - (i % 5) * 10;
        b.volume = 1000 + 10 * i;
        // Bars 5, 10, 15 and so on are squeezed inside the bar before, which gives the directional
        // movement a case where neither side moves. Bar 0 has no predecessor and is skipped.
        if (i > 0 && i % 5 == 0) {
            const TAKData& p = bars[static_cast<size_t>(i - 1)];
            b.high = p.high - 5;
            b.low = p.low + 5;
            // std::clamp needs low <= high. The predecessor has i % 5 == 4, so its low lies 65
            // under its body and its high at least 30 over it; of that range of 95 or more, at
            // least 85 is left after taking 5 off both ends.
            b.close = std::clamp(b.close, b.low, b.high);
            b.open = std::clamp(b.open, b.low, b.high);
        }
    }
    return bars;
}

// OscPoints aligned as the indicator base aligns them: dated, four missing slots.
std::vector<TAValueData> OscPoints(const std::vector<TAKData>& bars) {
    // One point per bar, in the same order, since the formulas and the checks match bars and
    // points by index.
    std::vector<TAValueData> out(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        out[i].SetDate(bars[i].date);
        out[i].SetTime(bars[i].time);
        // Four is only the starting size: the MACD and DMI tests read slots 4 to 6 after a
        // calculation, so those formulas store running state beyond the slots made here.
        out[i].ResetValues(4);
    }
    return out;
}

// Reads one slot of one bar. The bar index is not checked, so it must lie within the points.
double OscAt(const std::vector<TAValueData>& out, int i, unsigned slot) { return out[static_cast<size_t>(i)].GetValue(slot); }

// Compares one slot of every bar with a reference. The tolerance is relative for values above 1
// and absolute below: 1e-12 allows 1e-8 at a price of 10000 but 1e-12 at a rate of 0.1. Missing
// values must match exactly, so the bar where a line starts is tested as well.
void ExpectSeries(const std::vector<TAValueData>& out, unsigned slot, const std::vector<double>& want, double tol,
                  const char* what) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. It keeps the loop
    // below from reading past the shorter of the two.
    ASSERT_EQ(out.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == kOscMissing) EXPECT_EQ(out[i].GetValue(slot), kOscMissing) << what << " bar " << i;
        else EXPECT_NEAR(out[i].GetValue(slot), want[i], tol * std::max(1.0, std::fabs(want[i]))) << what << " bar " << i;
    }
}

// ---- textbook references ----

std::vector<double> RefSMA(const std::vector<TAKData>& b, int n) {
    // Each window is summed afresh rather than carried along, so no rounding error builds up from
    // bar to bar. With n = 5 the first mean stands at bar 4, over bars 0 to 4.
    std::vector<double> r(b.size(), kOscMissing);
    for (size_t i = static_cast<size_t>(n - 1); i < b.size(); ++i) {
        double s = 0;
        for (int k = 0; k < n; ++k) s += b[i - static_cast<size_t>(k)].close;
        r[i] = s / n;
    }
    return r;
}

std::vector<double> RefWMA(const std::vector<TAKData>& b, int n) {
    // The newest close has weight n and the oldest weight 1. For n = 5 the weights 5, 4, 3, 2, 1
    // add up to 15, so the latest close counts for a third.
    std::vector<double> r(b.size(), kOscMissing);
    for (size_t i = static_cast<size_t>(n - 1); i < b.size(); ++i) {
        double s = 0, w = 0;
        for (int k = 0; k < n; ++k) {
            s += (n - k) * static_cast<double>(b[i - static_cast<size_t>(k)].close);
            w += n - k;
        }
        r[i] = s / w;
    }
    return r;
}

// K, D and RSV of the stochastic {n, k, d}: both lines start at 50 at bar n-2.
void RefKD(const std::vector<TAKData>& b, int n, int ks, int ds, std::vector<double>* K, std::vector<double>* D,
           std::vector<double>* R) {
    K->assign(b.size(), kOscMissing);
    D->assign(b.size(), kOscMissing);
    R->assign(b.size(), kOscMissing);
    // At bar n - 2 no window is complete yet, so rsv stays 50 and the smoothing leaves both lines
    // at 50: (50 * 2 + 50) / 3 = 50. That bar shows K and D but no RSV.
    double k = 50, d = 50;
    for (size_t a = static_cast<size_t>(n - 2); a < b.size(); ++a) {
        double rsv = 50;
        if (a >= static_cast<size_t>(n - 1)) {
            double hi = -1e300, lo = 1e300;
            // Adding 1 before taking n away keeps the unsigned index from wrapping: at a = 8 and n
            // = 9 it gives 0, and the window is bars 0 to 8.
            for (size_t j = a + 1 - static_cast<size_t>(n); j <= a; ++j) {
                hi = std::max(hi, static_cast<double>(b[j].high));
                lo = std::min(lo, static_cast<double>(b[j].low));
            }
            // A window without any range would divide by zero; the neutral 50 is used and also
            // recorded as the RSV.
            rsv = hi == lo ? 50 : 100.0 * (b[a].close - lo) / (hi - lo);
            (*R)[a] = rsv;
        }
        k = (k * (ks - 1) + rsv) / ks;
        // D smooths the K of the same bar, so K has to be updated first.
        d = (d * (ds - 1) + k) / ds;
        (*K)[a] = k;
        (*D)[a] = d;
    }
}

// Wilder RSI; both means start at close[n-1] / 400.
std::vector<double> RefRSI(const std::vector<TAKData>& b, int n) {
    std::vector<double> r(b.size(), kOscMissing);
    // The seed comes from bar n - 1 although the smoothing starts at bar 1, so there must be at
    // least n bars, and a change to that one close shifts the whole line. Equal seeds start the
    // index at 50.
    double up = b[static_cast<size_t>(n - 1)].close / 400.0, dn = up;
    for (size_t i = 1; i < b.size(); ++i) {
        double ch = b[i].close - b[i - 1].close;
        // With n = 6, both means at 25 and a rise of 12, the means become 137 / 6 and 125 / 6, and
        // the index is 100 * 137 / 262 = 52.29.
        up = (up * (n - 1) + std::max(ch, 0.0)) / n;
        dn = (dn * (n - 1) + std::max(-ch, 0.0)) / n;
        // The smoothing runs from bar 1, but the value is shown only from bar n: bar 6 for a
        // period of 6. Earlier bars still shape it through the means.
        if (static_cast<int>(i) >= n) r[i] = up + dn == 0 ? 0 : 100 * up / (up + dn);
    }
    return r;
}

// MACD over the typical price (H + 2C + L) / 4 with EMA factors 2 / (n + 1).
void RefMACD(const std::vector<TAKData>& b, int f, int s, int g, std::vector<double>* dif, std::vector<double>* sig) {
    dif->assign(b.size(), kOscMissing);
    sig->assign(b.size(), kOscMissing);
    double ef = 0, es = 0, eg = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double p = (b[i].high + 2.0 * b[i].close + b[i].low) / 4;
        // Both averages start at the first typical price, so their difference and the signal start
        // at 0.
        if (i == 0) {
            ef = es = p;
            eg = 0;
        } else {
            ef = ef * (f - 1.0) / (f + 1) + p * 2.0 / (f + 1);
            es = es * (s - 1.0) / (s + 1) + p * 2.0 / (s + 1);
            // The signal takes the difference of this same bar, so it must follow the two updates
            // above. With g = 9 it keeps 0.8 of its old value and adds 0.2 of the new difference.
            eg = eg * (g - 1.0) / (g + 1) + (ef - es) * 2.0 / (g + 1);
        }
        // All three averages run from bar 0 but are hidden until the longer period has passed, bar
        // 26 for {12, 26, 9}. The signal appears at that bar too, without a further wait for its
        // own period.
        if (static_cast<int>(i) >= std::max(f, s)) {
            (*dif)[i] = ef - es;
            (*sig)[i] = eg;
        }
    }
}

// Wilder's directional movement, seeded as the chart does: DM means at
// close / 10000, the true-range mean at five times that, ADX at 20.
void RefDMI(const std::vector<TAKData>& b, int n, std::vector<double>* pdi, std::vector<double>* mdi,
            std::vector<double>* adx) {
    pdi->assign(b.size(), kOscMissing);
    mdi->assign(b.size(), kOscMissing);
    adx->assign(b.size(), kOscMissing);
    // A first close of 10000 gives movement means of 1, a true-range mean of 5 and an ADX of 20.
    // The positive range seed also keeps the divisions by tr below away from zero.
    double pm = b[0].close / 10000.0, mm = pm, tr = 5 * pm, ax = 20;
    for (size_t i = 1; i < b.size(); ++i) {
        double up = std::max(0, b[i].high - b[i - 1].high), dn = std::max(0, b[i - 1].low - b[i].low);
        double hi = std::max(b[i].high, b[i - 1].close), lo = std::min(b[i].low, b[i - 1].close);
        // Only the larger move counts: a high up by 30 with a low down by 10 gives 30 and 0. Equal
        // moves, and the inside bars where both are 0, add nothing to either side.
        pm = (pm * (n - 1) + (up > dn ? up : 0)) / n;
        mm = (mm * (n - 1) + (dn > up ? dn : 0)) / n;
        tr = (tr * (n - 1) + (hi - lo)) / n;
        double p = 100 * pm / tr, m = 100 * mm / tr;
        // Without movement on either side the quotient would be 0 / 0; the index then takes 0 for
        // this bar.
        double dx = p + m == 0 ? 0 : 100 * std::fabs(p - m) / (p + m);
        ax = (ax * (n - 1) + dx) / n;
        // The first values show at bar n - 1, one bar earlier than in the RSI reference: bar 13
        // for a period of 14.
        if (static_cast<int>(i) >= n - 1) {
            (*pdi)[i] = p;
            (*mdi)[i] = m;
            (*adx)[i] = ax;
        }
    }
}

} // namespace

// The second parameter picks the kind of average: 0 gives the simple mean, 2 the weighted one. The
// last two arguments are a range of bars whose end is not included, so 0 and 60 cover the whole
// table.
TEST(Oscillators, MovingAveragesMatchTheTextbook) {
    auto bars = OscBars();
    for (int n : {5, 20}) {
        auto out = OscPoints(bars);
        ASSERT_TRUE(CalcMA(bars, out, {n, 0, 0}, 0, 60));
        ExpectSeries(out, 0, RefSMA(bars, n), 1e-12, "SMA");
        out = OscPoints(bars);
        ASSERT_TRUE(CalcMA(bars, out, {n, 2, 0}, 0, 60));
        ExpectSeries(out, 0, RefWMA(bars, n), 1e-12, "WMA");
    }
}

TEST(Oscillators, KDNineThreeThree) {
    // The slots are K, D and RSV in that order. The exact checks on 50 hold because (50 * 2 + 50)
    // / 3 has no rounding error.
    auto bars = OscBars();
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcKD(bars, out, {9, 3, 3}, 0, 60));
    std::vector<double> K, D, R;
    RefKD(bars, 9, 3, 3, &K, &D, &R);
    ExpectSeries(out, 0, K, 1e-12, "K");
    ExpectSeries(out, 1, D, 1e-12, "D");
    ExpectSeries(out, 2, R, 1e-12, "RSV");
    // The start: nothing before bar 7, K = D = 50 there, the first RSV at bar 8.
    EXPECT_EQ(OscAt(out, 6, 0), kOscMissing);
    EXPECT_EQ(OscAt(out, 7, 0), 50.0);
    EXPECT_EQ(OscAt(out, 7, 1), 50.0);
    EXPECT_EQ(OscAt(out, 7, 2), kOscMissing);
    // One smoothing step from the start value: (2 * 50 + RSV) / 3.
    EXPECT_DOUBLE_EQ(OscAt(out, 8, 0), (100 + OscAt(out, 8, 2)) / 3);
}

TEST(Oscillators, KFamilyAndFlatWindows) {
    // Ten flat bars: KD takes RSV 50, the raw value alone is missing.
    std::vector<TAKData> flat(10);
    // The fields after the date and the time are open, high, low, close, volume and the extra
    // values, here with all four prices at 500.
    for (int i = 0; i < 10; ++i) flat[static_cast<size_t>(i)] = TAKData{20240101 + i, 0, 500, 500, 500, 500, 1, {}};
    auto out = OscPoints(flat);
    ASSERT_TRUE(CalcKD(flat, out, {9, 3, 3}, 0, 10));
    EXPECT_EQ(OscAt(out, 9, 2), 50.0);
    EXPECT_EQ(OscAt(out, 9, 0), 50.0);
    out = OscPoints(flat);
    ASSERT_TRUE(CalcRSV(flat, out, {9}, 0, 10));
    EXPECT_EQ(OscAt(out, 9, 0), kOscMissing);
    // The single line: slot 0 the raw value, slot 1 smoothed like K.
    auto bars = OscBars();
    out = OscPoints(bars);
    ASSERT_TRUE(CalcKSmooth(bars, out, {9, 3}, 0, 60));
    std::vector<double> K, D, R;
    RefKD(bars, 9, 3, 3, &K, &D, &R);
    ExpectSeries(out, 1, K, 1e-12, "K line");
    // Unlike KD, which leaves its RSV slot missing at bar 7, this formula stores the starting 50
    // in slot 0 of that bar.
    EXPECT_EQ(OscAt(out, 7, 0), 50.0);
    EXPECT_DOUBLE_EQ(OscAt(out, 30, 0), R[30]);
    // J by mode: 3K - 2D, 3D - 2K, none.
    for (int mode : {0, 1, 2}) {
        // Mode 1 gives 3K - 2D, mode 2 gives 3D - 2K, and mode 0 leaves slot 2 missing. The points
        // are made anew for each mode, so a J left by another mode can't be mistaken for a result.
        out = OscPoints(bars);
        ASSERT_TRUE(CalcKDJ(bars, out, {9, 3, 3, mode}, 0, 60));
        const double k = K[40], d = D[40];
        const double want = mode == 1 ? 3 * k - 2 * d : mode == 2 ? 3 * d - 2 * k : kOscMissing;
        if (want == kOscMissing) EXPECT_EQ(OscAt(out, 40, 2), kOscMissing);
        else EXPECT_NEAR(OscAt(out, 40, 2), want, 1e-9) << mode;
    }
}

TEST(Oscillators, WilliamsRAtTheEdgesOfItsWindow) {
    std::vector<TAKData> bars(3);
    bars[0] = TAKData{20240101, 0, 100, 120, 90, 100, 1, {}};
    bars[1] = TAKData{20240102, 0, 100, 110, 95, 100, 1, {}};
    // The close of 120 lies above this bar's own high of 115 but equals the high of bar 0. Over
    // three bars the result is therefore 0, while over two bars it is (115 - 120) / 23 * -100,
    // about 21.7: the value is not held to the range from -100 to 0.
    bars[2] = TAKData{20240103, 0, 100, 115, 92, 120, 1, {}};
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcWilliamsR(bars, out, {3, 2, 1}, 0, 3));
    EXPECT_DOUBLE_EQ(OscAt(out, 2, 0), 0.0);                              // close at the window high
    EXPECT_DOUBLE_EQ(OscAt(out, 2, 1), (115 - 120) / (115.0 - 92) * -100); // over bars 1-2
    EXPECT_EQ(OscAt(out, 1, 0), kOscMissing);
    // The three-bar window runs from 90 to 120, so a close of 90 gives 30 / 30 * -100 = -100. The
    // second call writes over the points of the first.
    bars[2].close = 90;
    ASSERT_TRUE(CalcWilliamsR(bars, out, {3, 2, 1}, 0, 3));
    EXPECT_DOUBLE_EQ(OscAt(out, 2, 0), -100.0);                           // at the low
}

TEST(Oscillators, RSISixAndTwelve) {
    auto bars = OscBars();
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcRSI(bars, out, {6, 12}));
    ExpectSeries(out, 0, RefRSI(bars, 6), 1e-9, "RSI6");
    ExpectSeries(out, 1, RefRSI(bars, 12), 1e-9, "RSI12");
    EXPECT_EQ(OscAt(out, 5, 0), kOscMissing);
    EXPECT_NE(OscAt(out, 6, 0), kOscMissing);
    EXPECT_EQ(OscAt(out, 11, 1), kOscMissing);
    EXPECT_NE(OscAt(out, 12, 1), kOscMissing);
    // Equal closes: both means shrink alike and the index stays 50.
    std::vector<TAKData> flat(20);
    for (int i = 0; i < 20; ++i) flat[static_cast<size_t>(i)] = TAKData{20240101 + i, 0, 500, 500, 500, 500, 1, {}};
    auto f = OscPoints(flat);
    // The seeds are 500 / 400 = 1.25 on both sides, and each bar multiplies both by (n - 1) / n,
    // so their ratio never moves.
    ASSERT_TRUE(CalcRSI(flat, f, {6, 12}));
    EXPECT_DOUBLE_EQ(OscAt(f, 19, 0), 50.0);
    EXPECT_DOUBLE_EQ(OscAt(f, 19, 1), 50.0);
    // Fewer bars than the longer period: true, nothing written.
    std::vector<TAKData> few(flat.begin(), flat.begin() + 10);
    auto g = OscPoints(few);
    const auto before = g;
    EXPECT_TRUE(CalcRSI(few, g, {6, 12}));
    EXPECT_EQ(g, before);
}

TEST(Oscillators, MACDFromBarTwentySix) {
    auto bars = OscBars();
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcMACD(bars, out, {12, 26, 9}, 0, 60));
    std::vector<double> dif, sig;
    RefMACD(bars, 12, 26, 9, &dif, &sig);
    ExpectSeries(out, 0, dif, 1e-9, "DIF");
    ExpectSeries(out, 1, sig, 1e-9, "signal");
    EXPECT_EQ(OscAt(out, 25, 0), kOscMissing);
    EXPECT_NE(OscAt(out, 26, 0), kOscMissing);
    // Slot 2 holds the difference less its signal, the third line of the MACD.
    EXPECT_NEAR(OscAt(out, 40, 2), dif[40] - sig[40], 1e-9);
    // Slots 3 and 4 hold the two running averages, which a range calculation can go on from. Both
    // start at the typical price of bar 0: (10030 + 20000 + 9955) / 4 = 9996.25, which a double
    // holds exactly.
    const double p0 = (bars[0].high + 2.0 * bars[0].close + bars[0].low) / 4;
    EXPECT_EQ(OscAt(out, 0, 3), p0);
    EXPECT_EQ(OscAt(out, 0, 4), p0);
}

TEST(Oscillators, DMISeedsAndWilderSmoothing) {
    auto bars = OscBars();
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcDMI(bars, out, {14}));
    // Bar 0 closes at 100.00: DM means 1.0, true-range mean 5.0, ADX 20.
    EXPECT_FLOAT_EQ(static_cast<float>(OscAt(out, 0, 4)), 1.0f);
    // Slots 4 to 6 hold the running means and slot 3 the running ADX. They are filled from bar 0,
    // long before the visible lines start at bar 13.
    EXPECT_FLOAT_EQ(static_cast<float>(OscAt(out, 0, 5)), 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(OscAt(out, 0, 6)), 5.0f);
    EXPECT_EQ(OscAt(out, 0, 3), 20.0);
    std::vector<double> p, m, a;
    RefDMI(bars, 14, &p, &m, &a);
    // The means run in single precision.
    ExpectSeries(out, 0, p, 1e-4, "+DI");
    ExpectSeries(out, 1, m, 1e-4, "-DI");
    ExpectSeries(out, 2, a, 1e-4, "ADX");
    // Bar 5 is an inside bar: neither mean grows.
    EXPECT_LT(OscAt(out, 5, 4), OscAt(out, 4, 4));
    // With no movement added, a mean shrinks to 13 / 14 of its value. As the seeds are positive it
    // can't reach 0, so the strict comparison holds.
    EXPECT_LT(OscAt(out, 5, 5), OscAt(out, 4, 5));
    // The oscillator: +DI - -DI.
    auto osc = OscPoints(bars);
    // The difference goes to slot 0, which moves +DI to slot 1; the running ADX keeps slot 3 as in
    // the full calculation.
    ASSERT_TRUE(CalcDMIDiff(bars, osc, {14}));
    for (int i : {13, 30, 59}) {
        EXPECT_DOUBLE_EQ(OscAt(osc, i, 0), OscAt(out, i, 0) - OscAt(out, i, 1)) << i;
        EXPECT_DOUBLE_EQ(OscAt(osc, i, 1), OscAt(out, i, 0)) << i;
        EXPECT_DOUBLE_EQ(OscAt(osc, i, 3), OscAt(out, i, 3)) << i;
    }
    EXPECT_EQ(OscAt(osc, 12, 0), kOscMissing);
}

TEST(Oscillators, PriceSelectorAndExtremes) {
    // Types 0, 1 and 2 read close, high and low, and type 7 the volume. Types 3 to 5 are means:
    // type 3 is 64 / 3 and type 5 is 74 / 4 = 18.5.
    TAKData b{20240101, 0, 10, 40, 4, 20, 7.5, {}};
    const double want[8] = {20, 40, 4, (4 + 20 + 40) * 0.3333333333333333, (4 + 40 + 40) * 0.25, (4 + 20 + 40 + 10) * 0.25,
                            0.0, 7.5};
    for (int t = 0; t < 8; ++t) EXPECT_DOUBLE_EQ(GetPriceByType(b, t), want[t]) << t;
    // A missing close is read as a price of 0, not passed on as a missing value.
    b.close = kTAMissingInt;
    EXPECT_EQ(GetPriceByType(b, 0), 0.0);
    // Zero and negative prices: the highest is found.
    std::vector<TAKData> bars(3);
    const int highs[3] = {-30, -5, -12};
    for (int i = 0; i < 3; ++i) bars[static_cast<size_t>(i)] = TAKData{20240101 + i, 0, 0, highs[i], -40, -20, 1, {}};
    // The arguments are the first bar, the bar after the last, and the price type, here 1 for the
    // high and 2 for the low.
    EXPECT_EQ(GetHighest(bars, 0, 3, 1), -5.0);
    EXPECT_EQ(GetLowest(bars, 0, 3, 2), -40.0);
    bars[1].high = 0;
    EXPECT_EQ(GetHighest(bars, 0, 3, 1), 0.0);
    // A range that reaches past the last bar gives the missing marker, while an empty range inside
    // the table gives the smallest positive normal double for the highest and the largest double
    // for the lowest. Real highs of 0 or less lie below that first number, so a search must not
    // use it as its starting maximum.
    EXPECT_EQ(GetHighest(bars, 0, 4, 1), kOscMissing);
    EXPECT_EQ(GetHighest(bars, 2, 2, 1), 2.2250738585072014e-308);
    EXPECT_EQ(GetLowest(bars, 2, 2, 1), 1.7976931348623157e308);
    // With bar 1 left out, the highs are -30 and -12.
    bars[1].date = 0;   // an empty slot takes no part
    EXPECT_EQ(GetHighest(bars, 0, 3, 1), -12.0);
}

TEST(Oscillators, SmoothedRates) {
    auto bars = OscBars();
    const size_t N = bars.size();
    // ATR 14: the mean of the last 14 true ranges, the first at bar 13.
    std::vector<double> tr(N), atr(N, kOscMissing);
    for (size_t i = 0; i < N; ++i) {
        tr[i] = bars[i].high - bars[i].low;
        // Bar 0 has no earlier close, so its true range is just high less low. It still counts in
        // the first mean at bar 13, over bars 0 to 13.
        if (i > 0) {
            tr[i] = std::max({tr[i], std::fabs(double(bars[i - 1].close) - bars[i].high),
                              std::fabs(double(bars[i - 1].close) - bars[i].low)});
        }
    }
    for (size_t i = 13; i < N; ++i) {
        double s = 0;
        for (size_t k = i - 13; k <= i; ++k) s += tr[k];
        atr[i] = s / 14;
    }
    auto out = OscPoints(bars);
    ASSERT_TRUE(CalcATR(bars, out, {14}, 0, int(N)));
    ExpectSeries(out, 0, atr, 1e-12, "ATR");

    // ROC {12, 12}: a fraction from bar 12, its average shown from bar 24.
    std::vector<double> roc(N, kOscMissing), avg(N, kOscMissing);
    double e = 0;
    for (size_t i = 12; i < N; ++i) {
        roc[i] = (bars[i].close - double(bars[i - 12].close)) / bars[i - 12].close;
        // The average starts with the first rate at bar 12 and then uses 2 / (12 + 1). It runs
        // unseen for twelve bars and is shown from bar 12 + 12 = 24.
        e = i == 12 ? roc[i] : (11 * e + 2 * roc[i]) / 13;
        if (i >= 24) avg[i] = e;
    }
    out = OscPoints(bars);
    ASSERT_TRUE(CalcROC(bars, out, {12, 12}, 0, int(N)));
    ExpectSeries(out, 0, roc, 1e-12, "ROC");
    ExpectSeries(out, 1, avg, 1e-12, "ROC average");

    // TRIX 9: the change of a triple average of the closes, from bar 9.
    std::vector<double> t1(N), t2(N), t3(N), trix(N, kOscMissing);
    for (size_t i = 0; i < N; ++i) {
        // The factor is 2 / (9 + 1) = 0.2 for all three stages. Each stage feeds on the same bar's
        // value of the one before, so the order of the next three lines matters.
        const double a = 2.0 / 10;
        t1[i] = i ? t1[i - 1] + a * (bars[i].close - t1[i - 1]) : bars[0].close;
        t2[i] = i ? t2[i - 1] + a * (t1[i] - t2[i - 1]) : t1[0];
        t3[i] = i ? t3[i - 1] + a * (t2[i] - t3[i - 1]) : t2[0];
        if (i >= 9) trix[i] = 100 * (t3[i] - t3[i - 1]) / t3[i - 1];
    }
    out = OscPoints(bars);
    ASSERT_TRUE(CalcTRIX(bars, out, {9, 15}, 0, int(N)));
    ExpectSeries(out, 0, trix, 1e-9, "TRIX");

    // Mass index {9, 25}: the sum of the 25 ratios of the range's averages,
    // the first at bar 33 over bars 9 to 33.
    std::vector<double> ratio(N), mi(N, kOscMissing);
    double m1 = 0, m2 = 0;
    for (size_t i = 0; i < N; ++i) {
        const double r = bars[i].high - bars[i].low;
        m1 = i ? m1 + 0.2 * (r - m1) : r;
        m2 = i ? m2 + 0.2 * (m1 - m2) : r;
        ratio[i] = m1 / m2;
        // The first sum needs 9 + 25 - 1 = 33 bars before it. The ratios of bars 0 to 8 are left
        // out because the averages are still close to their common seed, where the ratio is 1.
        if (i >= 33) {
            double s = 0;
            for (size_t k = i - 24; k <= i; ++k) s += ratio[k];
            mi[i] = s;
        }
    }
    out = OscPoints(bars);
    ASSERT_TRUE(CalcMassIndex(bars, out, {9, 25}, 0, int(N)));
    ExpectSeries(out, 0, mi, 1e-9, "mass index");

    // VHF 10: the close's range over the sum of its changes; flat closes give 1.
    std::vector<double> vhf(N, kOscMissing);
    // Ten closes have ten changes only if the close before the window is counted too, so the first
    // value is at bar 10: closes of bars 1 to 10, changes from bar 0 on.
    for (size_t i = 10; i < N; ++i) {
        double hi = -1e300, lo = 1e300, s = 0;
        for (size_t k = i - 9; k <= i; ++k) {
            hi = std::max(hi, double(bars[k].close));
            lo = std::min(lo, double(bars[k].close));
            s += std::fabs(double(bars[k].close) - bars[k - 1].close);
        }
        vhf[i] = (hi - lo) / s;
    }
    out = OscPoints(bars);
    ASSERT_TRUE(CalcVHF(bars, out, {10}, 0, int(N)));
    ExpectSeries(out, 0, vhf, 1e-12, "VHF");
    std::vector<TAKData> flat(15);
    for (int i = 0; i < 15; ++i) flat[size_t(i)] = TAKData{20240101 + i, 0, 500, 510, 490, 500, 1, {}};
    auto f = OscPoints(flat);
    ASSERT_TRUE(CalcVHF(flat, f, {10}, 0, 15));
    // The highs and lows differ, but only the closes count; without any change the quotient would
    // be 0 / 0 and the formula gives 1.
    EXPECT_EQ(OscAt(f, 14, 0), 1.0);
}

// ---- range forms ----

struct OscFormula {
    const char* name;
    // The full form computes every bar from nothing. The range form gets a first bar and an end
    // and must carry on from what the earlier points hold.
    std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&)> full;
    std::function<bool(const std::vector<TAKData>&, std::vector<TAValueData>&, int, int)> range;
};

std::vector<OscFormula> AllFormulas() {
    // Most formulas use one function for both forms. RSI, DMI and the DI difference have a
    // separate function for the range, so their two forms can drift apart if just one is edited.
    return {
        {"SMA", [](auto& b, auto& o) { return CalcMA(b, o, {10, 0, 0}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcMA(b, o, {10, 0, 0}, f, t); }},
        {"WMA", [](auto& b, auto& o) { return CalcMA(b, o, {10, 2, 0}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcMA(b, o, {10, 2, 0}, f, t); }},
        {"KD", [](auto& b, auto& o) { return CalcKD(b, o, {9, 3, 3}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcKD(b, o, {9, 3, 3}, f, t); }},
        {"K", [](auto& b, auto& o) { return CalcKSmooth(b, o, {9, 3}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcKSmooth(b, o, {9, 3}, f, t); }},
        {"KDJ", [](auto& b, auto& o) { return CalcKDJ(b, o, {9, 3, 3, 1}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcKDJ(b, o, {9, 3, 3, 1}, f, t); }},
        {"RSV", [](auto& b, auto& o) { return CalcRSV(b, o, {9}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcRSV(b, o, {9}, f, t); }},
        {"WilliamsR", [](auto& b, auto& o) { return CalcWilliamsR(b, o, {14, 28, 42}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcWilliamsR(b, o, {14, 28, 42}, f, t); }},
        {"RSI", [](auto& b, auto& o) { return CalcRSI(b, o, {6, 12}); },
         [](auto& b, auto& o, int f, int t) { return CalcRSIFrom(b, o, {6, 12}, f, t); }},
        {"MACD", [](auto& b, auto& o) { return CalcMACD(b, o, {12, 26, 9}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcMACD(b, o, {12, 26, 9}, f, t); }},
        {"DMI", [](auto& b, auto& o) { return CalcDMI(b, o, {14}); },
         [](auto& b, auto& o, int f, int t) { return CalcDMIFrom(b, o, {14}, f, t); }},
        {"DIOsc", [](auto& b, auto& o) { return CalcDMIDiff(b, o, {14}); },
         [](auto& b, auto& o, int f, int t) { return CalcDMIDiffFrom(b, o, {14}, f, t); }},
        {"ATR", [](auto& b, auto& o) { return CalcATR(b, o, {14}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcATR(b, o, {14}, f, t); }},
        {"ROC", [](auto& b, auto& o) { return CalcROC(b, o, {12, 12}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcROC(b, o, {12, 12}, f, t); }},
        {"TRIX", [](auto& b, auto& o) { return CalcTRIX(b, o, {9, 15}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcTRIX(b, o, {9, 15}, f, t); }},
        {"MassIndex", [](auto& b, auto& o) { return CalcMassIndex(b, o, {9, 25}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcMassIndex(b, o, {9, 25}, f, t); }},
        {"VHF", [](auto& b, auto& o) { return CalcVHF(b, o, {42}, 0, int(b.size())); },
         [](auto& b, auto& o, int f, int t) { return CalcVHF(b, o, {42}, f, t); }},
    };
}

// GoogleTest looks for this function in the namespace of the type, so it must stay beside the
// struct. Failure messages then show the formula's name as the parameter.
void PrintTo(const OscFormula& f, std::ostream* os) { *os << f.name; }

class RangeForm : public ::testing::TestWithParam<OscFormula> {};

// The comparison is exact and takes whole points, hidden running state included, so a range form
// has to repeat the same arithmetic as the full form. The tail of 20 starts at bar 40, ahead of
// the first values of the period of 42, so the start of a line falls inside the range as well.
TEST_P(RangeForm, EqualsTheFullFormOverTheLastBars) {
    const OscFormula& f = GetParam();
    auto bars = OscBars();
    const int n = static_cast<int>(bars.size());
    for (int tail : {1, 3, 20}) {
        auto full = OscPoints(bars);
        ASSERT_TRUE(f.full(bars, full));
        // The last bar changes (a tick), then the tail is recomputed in place.
        auto live = full;
        auto moved = bars;
        moved.back().close += 37;
        moved.back().high += 40;
        // Clearing the tail makes sure that old results can't pass for new ones. The points before
        // it stay, as they hold the state to continue from.
        for (int i = n - tail; i < n; ++i) live[static_cast<size_t>(i)].ResetValues(4);
        ASSERT_TRUE(f.range(moved, live, n - tail, n)) << tail;
        auto want = OscPoints(moved);
        ASSERT_TRUE(f.full(moved, want));
        for (int i = 0; i < n; ++i) EXPECT_EQ(live[static_cast<size_t>(i)], want[static_cast<size_t>(i)]) << f.name << " tail " << tail << " bar " << i;
    }
}

// The case run here is the empty table, which both forms must refuse; periods of 0 are covered by
// the test after the instantiation.
TEST_P(RangeForm, PeriodZeroOrNoBarsWriteNothing) {
    const OscFormula& f = GetParam();
    std::vector<TAKData> none;
    std::vector<TAValueData> empty;
    EXPECT_FALSE(f.full(none, empty));
    EXPECT_FALSE(f.range(none, empty, 0, 0));
}

// The formula names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formulas, RangeForm, ::testing::ValuesIn(AllFormulas()),
                         [](const ::testing::TestParamInfo<OscFormula>& info) { return std::string(info.param.name); });

TEST(OscillatorsBadInput, AZeroPeriodFailsAndWritesNothing) {
    auto bars = OscBars(30);
    const std::vector<std::function<bool(std::vector<TAValueData>&)>> calls = {
        [&](auto& o) { return CalcMA(bars, o, {0, 0, 0}, 0, 30); },
        [&](auto& o) { return CalcKD(bars, o, {0, 3, 3}, 0, 30); },
        [&](auto& o) { return CalcKD(bars, o, {9, 0, 3}, 0, 30); },
        [&](auto& o) { return CalcKD(bars, o, {9, 3, 0}, 0, 30); },
        [&](auto& o) { return CalcKSmooth(bars, o, {0, 3}, 0, 30); },
        [&](auto& o) { return CalcKDJ(bars, o, {0, 3, 3, 1}, 0, 30); },
        [&](auto& o) { return CalcRSV(bars, o, {0}, 0, 30); },
        [&](auto& o) { return CalcRSI(bars, o, {6, 0}); },
        [&](auto& o) { return CalcRSIFrom(bars, o, {0, 12}, 20, 30); },
        [&](auto& o) { return CalcMACD(bars, o, {12, 26, 0}, 0, 30); },
        [&](auto& o) { return CalcMACD(bars, o, {0, 26, 9}, 0, 30); },
        [&](auto& o) { return CalcDMI(bars, o, {0}); },
        [&](auto& o) { return CalcDMIFrom(bars, o, {0}, 20, 30); },
        [&](auto& o) { return CalcDMIDiff(bars, o, {0}); },
        [&](auto& o) { return CalcATR(bars, o, {0}, 0, 30); },
        [&](auto& o) { return CalcROC(bars, o, {12, 0}, 0, 30); },
        [&](auto& o) { return CalcTRIX(bars, o, {9, 0}, 0, 30); },
        [&](auto& o) { return CalcMassIndex(bars, o, {0, 25}, 0, 30); },
        [&](auto& o) { return CalcVHF(bars, o, {0}, 0, 30); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        auto out = OscPoints(bars);
        // The copy shows that the parameters are checked before any writing: with {6, 0} the valid
        // period of 6 must not leave values in slot 0 either.
        const auto before = out;
        EXPECT_FALSE(calls[i](out)) << i;
        EXPECT_EQ(out, before) << i;
    }
    // The range forms that cannot continue from bar 0 say so.
    auto out = OscPoints(bars);
    // There is no point before bar 0 to take the running means from, so these forms need a start
    // later than 0; a caller has to use the full form there.
    EXPECT_FALSE(CalcRSIFrom(bars, out, {6, 12}, 0, 30));
    EXPECT_FALSE(CalcDMIFrom(bars, out, {14}, 0, 30));
    EXPECT_FALSE(CalcDMIDiffFrom(bars, out, {14}, 0, 30));
}

// ---- the indicator classes the factory makes ----

TEST(LegendEntries, NameValueUnitColourAndTrend) {
    auto bars = OscBars();
    const int n = static_cast<int>(bars.size());
    CTAObj obj;
    auto rsi = obj.CreateIndicator(1001, 1, 6, 12, 0, 0, "", {1, 1, 0, 0});
    // The order matters: the bar count first, then the points aligned to the bars, then the
    // calculation that fills them.
    rsi->SetBarCount(n);
    ASSERT_TRUE(rsi->AlignValues(&bars, 0, n));
    ASSERT_TRUE(rsi->Calculate(nullptr, &bars, n, n - 1, 0));
    CString none;
    // The text is loaded rather than written out, so the check follows the string table.
    none.LoadString(41169);
    auto entries = [&](int bar, BOOL unit) {
        // Each of the two lines takes four strings: name, value with its unit, colour as a decimal
        // number, and trend. The call moves the cursor past what it wrote, so it must end at 8.
        std::vector<CString> e(8);
        CString* cursor = e.data();
        EXPECT_EQ(rsi->GetLegendEntries(bar, 0, &cursor, unit), 2);
        EXPECT_EQ(cursor, e.data() + 8);
        return e;
    };
    for (int bar : {20, 30, 45}) {
        std::vector<CString> e = entries(bar, TRUE);
        for (int line = 0; line < 2; ++line) {
            const double v = rsi->GetPoint(bar)->GetValue(static_cast<unsigned>(line));
            const double pv = rsi->GetPoint(bar - 1)->GetValue(static_cast<unsigned>(line));
            char want[32];
            std::snprintf(want, sizeof want, "%.2f%%", v);
            EXPECT_STREQ(e[line * 4 + 1].GetString(), want) << bar;
            // The trend compares the values as displayed, with two decimals: a step from 52.291 to
            // 52.294 counts as no change.
            const double a = std::round(pv * 100), b = std::round(v * 100);
            EXPECT_STREQ(e[line * 4 + 3].GetString(), b > a ? "U" : b < a ? "D" : "N") << bar;
            EXPECT_EQ(std::strtoul(e[line * 4 + 2].GetString(), nullptr, 10), rsi->GetLineColor(line));
        }
        EXPECT_STREQ(e[0].GetString(), "RSI 6");
    }
    // Bar 0 has no value: the no-value text, no unit and no trend; the same
    // for a bar outside the points.
    for (int bar : {0, n + 5}) {
        std::vector<CString> e = entries(bar, TRUE);
        EXPECT_STREQ(e[1].GetString(), none.GetString()) << bar;
        EXPECT_TRUE(e[3].IsEmpty()) << bar;
    }
    std::vector<CString> plain = entries(30, FALSE);
    EXPECT_EQ(plain[1].Find('%'), -1);
    // A null cursor is accepted and reported as no entries.
    CString* nothing = nullptr;
    EXPECT_EQ(rsi->GetLegendEntries(30, 0, &nothing, TRUE), 0);
}

TEST(StochasticClasses, KDJTakesThreeForAZeroSmoothingAndShowsTheRawLineByFlag) {
    auto bars = OscBars();
    const int n = static_cast<int>(bars.size());
    std::vector<double> K, D, R;
    RefKD(bars, 9, 3, 3, &K, &D, &R);
    CTAObj obj;
    for (std::vector<int> flags : {std::vector<int>{1, 1, 1, 0}, std::vector<int>{1, 1, 1, 1}}) {
        // The class replaces a smoothing of 0 with 3, so the lines must equal the {9, 3, 3}
        // reference, while CalcKD itself refuses a 0. The last number is the mode, and 1 makes J =
        // 3K - 2D.
        auto kdj = obj.CreateIndicator(1030, 1, 9, 0, 0, 1, "", flags);
        ASSERT_NE(kdj, nullptr);
        EXPECT_EQ(kdj->GetDrawKind(), 4);
        kdj->SetBarCount(n);
        ASSERT_TRUE(kdj->AlignValues(&bars, 0, n));
        ASSERT_TRUE(kdj->Calculate(nullptr, &bars, n, n - 1, 0));
        for (int i = 8; i < n; ++i) {
            EXPECT_NEAR(kdj->GetPoint(i)->GetValue(0), K[static_cast<size_t>(i)], 1e-9) << i;
            EXPECT_NEAR(kdj->GetPoint(i)->GetValue(2), 3 * K[static_cast<size_t>(i)] - 2 * D[static_cast<size_t>(i)], 1e-9) << i;
        }
        EXPECT_EQ(kdj->IsLineShown(3), flags[3] != 0);
        EXPECT_TRUE(kdj->IsLineShown(2));
    }
    auto kd = obj.CreateIndicator(1002, 1, 9, 3, 3, 0, "", {1, 1, 0, 0});
    EXPECT_FALSE(kd->IsLineShown(2)) << "the raw value of KD only by the fourth flag";
    EXPECT_TRUE(obj.CreateIndicator(1002, 1, 9, 3, 3, 0, "", {1, 1, 0, 1})->IsLineShown(2));
    EXPECT_EQ(obj.CreateIndicator(1012, 1, 0, 0, 0, 0, "", {})->GetParam(2), 42) << "defaults 14, 28, 42";
    EXPECT_EQ(obj.CreateIndicator(1032, 1, 0, 0, 0, 0, "", {})->GetParam(0), 9);
}

struct ClassCase {
    int id, p1, p2, p3;
};

class OscillatorClass : public ::testing::TestWithParam<ClassCase> {};

// One object is updated step by step and the other computed in full each time, and their points
// must be equal bit for bit after a tick and again after a new bar.
TEST_P(OscillatorClass, TickAndNewBarEqualAFullPass) {
    const ClassCase c = GetParam();
    CTAObj obj;
    auto live = obj.CreateIndicator(c.id, 1, c.p1, c.p2, c.p3, 0, "", {1, 1, 1, 1});
    auto fresh = obj.CreateIndicator(c.id, 1, c.p1, c.p2, c.p3, 0, "", {1, 1, 1, 1});
    ASSERT_NE(live, nullptr);
    auto bars = OscBars();
    // The lambda reads the shared bars by reference, so it sees later changes. Clearing first
    // keeps values of an earlier pass out of the full result.
    auto full = [&](CTAIndicator& ind) {
        const int n = static_cast<int>(bars.size());
        ind.SetBarCount(n);
        ind.ClearValues();
        ASSERT_TRUE(ind.AlignValues(&bars, 0, n));
        ASSERT_TRUE(ind.Calculate(nullptr, &bars, n, n - 1, 0));
    };
    auto update = [&](int newBars) {
        const int n = static_cast<int>(bars.size());
        live->SetBarCount(n);
        // Alignment starts at the last bar known before: bar 59 both for a tick on 60 bars (60 - 0
        // - 1) and for one new bar (61 - 1 - 1).
        ASSERT_TRUE(live->AlignValues(&bars, n - newBars - 1, n));
        ASSERT_TRUE(live->CalculateEx(nullptr, &bars, n, n - 1, newBars, 0));
    };
    full(*live);
    // Close and low move while the high stays, and the low falls further than the close, so the
    // close remains inside the bar.
    bars.back().close -= 55;
    bars.back().low -= 60;
    update(0);
    full(*fresh);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(*live->GetPoint(i), *fresh->GetPoint(i)) << "tick, bar " << i;
    TAKData next = bars.back();
    next.date += 1;
    next.close += 80;
    next.high += 90;
    bars.push_back(next);
    update(1);
    full(*fresh);
    ASSERT_EQ(live->GetPointCount(), 61);
    for (int i = 0; i < 61; ++i) EXPECT_EQ(*live->GetPoint(i), *fresh->GetPoint(i)) << "new bar, bar " << i;
    // Two missing values would be equal as well; this makes sure that the new bar really got a
    // value.
    EXPECT_NE(live->GetPoint(60)->GetValue(0), kOscMissing);
}

INSTANTIATE_TEST_SUITE_P(Ids, OscillatorClass,
                         ::testing::Values(ClassCase{1001, 6, 12, 0}, ClassCase{1002, 9, 3, 3}, ClassCase{1003, 9, 3, 0},
                                           ClassCase{1004, 12, 26, 9}, ClassCase{1013, 14, 0, 0},
                                           ClassCase{1014, 14, 0, 0}, ClassCase{1002, 0, 0, 0},
                                           ClassCase{1021, 14, 0, 0}, ClassCase{1023, 9, 25, 0},
                                           ClassCase{1025, 12, 12, 0}, ClassCase{1026, 9, 15, 0},
                                           ClassCase{1027, 42, 0, 0}, ClassCase{1012, 14, 28, 42},
                                           ClassCase{1030, 9, 3, 3}, ClassCase{1030, 9, 0, 0},
                                           ClassCase{1032, 9, 0, 0}),
                         [](const ::testing::TestParamInfo<ClassCase>& info) {
                             // Ids 1002 and 1030 occur twice with different parameters, so the
                             // index keeps the names apart: 1002_1 and 1002_6.
                             return std::to_string(info.param.id) + "_" + std::to_string(info.index);
                         });
