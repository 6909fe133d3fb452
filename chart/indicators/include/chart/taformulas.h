#pragma once
// Formula functions of the moving-average and volume indicators. Each
// computes the bars from index `from` to `to` - 1 into `out` (one point per
// bar, already aligned), keeps its running sums in the points so that a later
// bar continues from the previous point, and answers a success flag.
//
// `Points` is either a std::vector<TAValueData> (one record per point) or a
// TALineSet (one array per value slot, what the indicator classes keep);
// both forms are compiled into the library and give the same values.
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <vector>

// A computation over a TALineSet keeps the running values that a later
// computation of a tail continues from (running sums, the smoothed averages
// of RSI and MACD, the true ranges) for its last this many bars only: the
// lines are written at every bar, the running-value slots of older bars are
// left as they stood. A tail computation (from > 0) that finds no running
// value at the bar before it answers false without computing, and the
// indicator then computes from the first bar, which gives the same values.
// The point records (std::vector<TAValueData>) keep them at every bar.
inline constexpr int kTARunningValuesKept = 1024;

// The long runs over the price columns take four bars a step on processors
// with AVX, and two bars a step (the form every processor runs) elsewhere;
// both give the same values. Turning the four-bar form off makes this
// processor take the two-bar form too; turning it on where the processor has
// no AVX leaves it off. On by default where the processor has AVX.
void TASetFourBarSteps(bool on);
bool TAFourBarSteps();

// params: period, average type (0 simple, 1 exponential, 2 weighted), price type.
// `columns`, where given, are the price columns of `bars` (the owner's,
// TAPriceColumns::Holds): the long runs read them instead of the records,
// with the same values. The same for the band, MACD and true range below.
template <class Points>
bool CalcMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
            int to, const TAPriceColumns* columns = nullptr);
// Three smoothed medians (periods 13, 8, 5) shifted 8, 5 and 3 bars forward.
template <class Points>
bool CalcAlligator(const std::vector<TAKData>& bars, Points& out, int from, int to);
// params: period, upper step %, lower step %, band count.
template <class Points>
bool CalcMAChannel(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to);
// params: period, upper and lower width in hundredths of a deviation, band count.
template <class Points>
bool CalcBollinger(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
               int from, int to, const TAPriceColumns* columns = nullptr);
// params: five periods (0 switches a line off); lines 0-4 and their sums at 5-9.
template <class Points>
bool CalcVolumeMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                  int from, int to);
// ---- the averages one by one (params: period, -, price type) ----
// Slots: 0 average, 1 running sum, 2 missing.
template <class Points>
bool CalcSMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// Slot 0: the mean of bars 0..n-1 at bar n-1, then ((n-1) E + 2 P) / (n+1).
template <class Points>
bool CalcEMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// Slot 0: the linearly weighted average (the newest bar weighs n).
template <class Points>
bool CalcWMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: period, upper and lower width, smoothing period. Slot 0 the band
// width in per cent of the mean, 1 its exponential average. `work` is kept
// by the caller between calls (the band and the smoothed width of each bar).
template <class Points>
bool CalcBandWidth(const std::vector<TAKData>& bars, Points& out, std::vector<TAValueData>& work,
                        const std::vector<int>& params, int from, int to);
// params {n}: slot 0 the close less the average of n/2 + 1 bars before,
// 1 the sum, 2 the average.
template <class Points>
bool CalcDPO(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n, m}: slot 0 the n-bar average less the m-bar average of the
// close, 1 and 2 the two sums.
template <class Points>
bool CalcMADiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n, c}: slot 0 the change of the n-bar average over c bars, 1 the
// sum, 2 the average.
template <class Points>
bool CalcMAChange(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n}: slot 0 the volume's per-cent distance from its n-bar average.
template <class Points>
bool CalcVolumeOsc(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);

// ---- shared helpers of the oscillators ----
// Largest price of a type over the dated bars first..end-1: the missing value
// when end lies past the bars, 2.2250738585072014e-308 for an empty range or
// a range without a dated bar. Zero and negative prices are found like any other.
double GetHighest(const std::vector<TAKData>& bars, int first, int end, int type);
// Smallest price of a type over the dated bars first..end-1: the missing value
// when end lies past the bars, 1.7976931348623157e308 for an empty range.
double GetLowest(const std::vector<TAKData>& bars, int first, int end, int type);

// ---- stochastic family: params RSV period n, K smoothing, D smoothing ----
// The raw value RSV = (close - L) / (H - L) x 100 over the n bars ending at a
// bar; K and D are smoothed from 50: K = ((k-1) K' + RSV) / k, D likewise
// from K. Every form serves the full (0, bar count) and the range computation.
// Slots: 0 K, 1 D, 2 RSV. `columns` as for CalcMA (the high, low and close
// columns).
template <class Points>
bool CalcKD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
            int to, const TAPriceColumns* columns = nullptr);
// Slots: 0 RSV, 1 K, 2 missing (params n, k).
template <class Points>
bool CalcKSmooth(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
           int to);
// Slots: 0 K, 1 D, 2 J, 3 RSV; params n, k, d, J mode (1: 3K - 2D, 2: 3D - 2K).
template <class Points>
bool CalcKDJ(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to);
// Slot 0 RSV (missing over a flat window).
template <class Points>
bool CalcRSV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to);
// Slots 0-2: Williams %R of three periods (-100 .. 0; -50 over a flat window).
template <class Points>
bool CalcWilliamsR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to);

// ---- RSI: params two periods; Wilder-smoothed mean rise and fall ----
// Slots: 0 RSI(p1), 1 RSI(p2), 2 missing, 3-4 mean rise, 5-6 mean fall.
// Full form: with fewer bars than the longer period it writes nothing and
// answers true. `columns` as for CalcMA (the close column).
template <class Points>
bool CalcRSI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
             const TAPriceColumns* columns = nullptr);
// Range form: continues from the means of the point before `from`; false
// for `from` 0 or too few bars (the caller then computes in full).
template <class Points>
bool CalcRSIFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                 int from, int to);

// ---- MACD: params fast, slow, signal period; price (H + 2C + L) / 4 ----
// Slots: 0 DIF, 1 signal, 2 DIF - signal (from bar max(fast, slow)), 3 fast
// average, 4 slow average, 5 signal average.
template <class Points>
bool CalcMACD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
              int from, int to, const TAPriceColumns* columns = nullptr);

// ---- directional movement: param period n; Wilder smoothing ----
// Slots: 0 +DI, 1 -DI, 2 ADX (from bar n-1), 3 ADX carried, 4 +DM mean,
// 5 -DM mean, 6 true-range mean. Bar 0 seeds ADX 20, the DM means with the
// close x 0.0001 and the true-range mean with five times that.
template <class Points>
bool CalcDMI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params);
// Range form: false for `from` 0 or fewer than n bars.
template <class Points>
bool CalcDMIFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                 int from, int to);
// The oscillator: slot 0 +DI - -DI, 1 +DI, 2 -DI (from bar n-1), 3-6 as CalcDMI.
template <class Points>
bool CalcDMIDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params);
template <class Points>
bool CalcDMIDiffFrom(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to);

// ---- smoothed rates (full and range computation in one form) ----
// Average true range, params {n}: slot 0 the simple average of the true
// range (from bar n-1), 3 the true range, 4 the running sum.
template <class Points>
bool CalcATR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to, const TAPriceColumns* columns = nullptr);
// Rate of change, params {distance b, smoothing c}: slot 0 the change over b
// bars as a fraction, 1 its exponential average (from bar b + c), 2 the
// average carried.
template <class Points>
bool CalcROC(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to);
// TRIX of two periods: the per-cent change of a triple exponential average
// of the closes (slots 0 and 1). The averages run over all bars on every call.
template <class Points>
bool CalcTRIX(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
              int from, int to);
// Mass index, params {average period b, sum length c}: slot 0 the sum of the
// last c ratios (from bar b + c - 1), 1 and 2 the two averages of the range,
// 3 their ratio.
template <class Points>
bool CalcMassIndex(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                   int from, int to);
// Vertical horizontal filter, params {n}: slot 0 the close's range over the
// sum of its changes (from bar n; 1 without change), 1 the whole-number change.
template <class Points>
bool CalcVHF(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
             int to);
