#pragma once
// Formula functions of the volume indicators and accumulations, and the
// series helpers they share. C, H, L, O are the stored prices of a bar
// (times 100), V its volume. Three kinds of running total occur: totals
// re-based at an anchor bar that the reference index fixes (CalcOBV,
// CalcWilliamsAD), totals from an accumulation start bar (the indicator
// passes it) and totals over a moving window. Each answers false for an
// empty bar vector; the range forms also where their comment says so.
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <vector>

// ---- series helpers ----
// Moving average of `series` (indexed from `from`) into slot `slot` of the
// points from..to-1, its running state in slots 3 (the value) and 4 (the
// sum); a missing value counts as absent. `first` is the first index with a
// series value. False for a period below 1.
template <class Points>
bool CalcSeriesMA(const std::vector<double>& series, int first, Points& out, unsigned slot, int n, int from, int to);
// Exponential average of a whole array: ((n-1) previous + 2 x) / (n+1),
// from the first element. False for an empty source.
bool CalcArrayEMA(const std::vector<double>& source, std::vector<double>& target, int n);
// Whole-number absolute change of `source` from element to element (0 at
// element 0) for from..to-1, into slot `slot` of the points and appended to
// `target`.
template <class Points>
bool CalcAbsChange(const std::vector<double>& source, std::vector<double>& target, int from, int to, Points& out,
                   unsigned slot);
// True range of bar i against the close `lag` bars before: the largest of
// H - L, |H - Cp| and |L - Cp| (H - L without that bar).
double CalcTrueRange(const std::vector<TAKData>& bars, int i, int lag);

// The anchor bar of the re-based totals for `count` bars, reference index r
// and anchor step p: the latest bar whose position (the last bar at r) is a
// multiple of p; bar 0 (no re-basing) for a step below 1.
int GetAnchorBar(int count, int r, int p);

// ---- re-based totals ----
// params {anchor step}; slot 0 the total re-based to read 0 at the anchor,
// 1 the offset, 2 0.0.
template <class Points>
bool CalcOBV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int ref);
// Range form: continues slot 0 from the point before; false for `from` 0.
template <class Points>
bool CalcOBVFrom(const std::vector<TAKData>& bars, Points& out, int from, int to);
// params {anchor step}; slot 0 the re-based line, 1 the raw line.
template <class Points>
bool CalcWilliamsAD(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int ref);
// The step of the Williams line at bar i (i > 0).
double WilliamsADStep(const std::vector<TAKData>& bars, int i);

// ---- totals from the accumulation start bar `start` ----
// Full forms run from `start` to the end; `from` > `start` continues from
// the point before.
template <class Points>
bool CalcWilliamsADSum(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcChaikinAD(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcVolumeForce(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcNVI(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcPVI(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcPVT(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);
template <class Points>
bool CalcIntradayIntensity(const std::vector<TAKData>& bars, Points& out, int start, int from, int to);

// ---- per bar and windowed ----
// Slot 0 V x ((C - L) - (H - C)) / (H - L), 0 for H = L.
template <class Points>
bool CalcMoneyFlowVolume(const std::vector<TAKData>& bars, Points& out, int from, int to);
// Slot 0 V / C, missing for C = 0.
template <class Points>
bool CalcVolumePerPrice(const std::vector<TAKData>& bars, Points& out, int from, int to);
// params {n}: slot 0 the ease of movement, 1 its n-bar average.
template <class Points>
bool CalcEMV(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n}: slot 0 the money flow index, 1 the typical price, 2-3 the
// sums, 4-5 the flows.
template <class Points>
bool CalcMFI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n}: slot 0 the volume ratio, 1-3 the rising, falling and
// unchanged volume, 4-5 the volume and class of the bar leaving next.
template <class Points>
bool CalcVR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params {n}: slot 0 the per-cent change of the volume over n bars.
template <class Points>
bool CalcVolumeROC(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
