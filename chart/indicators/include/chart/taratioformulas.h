#pragma once
// Formula functions of the momentum, deviation and sentiment ratios: BIAS
// and its difference, momentum with its average and its change, the price
// ratio, the AR and BR ratios, the psychological line, the commodity
// channel index, the per-bar accumulation/distribution oscillator and the
// up-range ratio. Each computes the points `from` to `to` - 1 from a window
// of bars ending at the point (nothing is carried between points) and
// answers a success flag; prices are the stored ones (times 100).
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <vector>

// params: up to three periods; slots 0-2 the percentage distance of the
// close from its average over each period.
template <class Points>
bool CalcBias(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: two periods; slot 0 the first BIAS minus the second.
template <class Points>
bool CalcBiasDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: distance n; slot 0 C - C[n bars before], slot 1 its n-bar average.
template <class Points>
bool CalcMTM(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: distance n; slot 0 C - 2 C[n] + C[2n].
template <class Points>
bool CalcMomentumChange(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: distance n; slot 0 C / C[n] x 100.
template <class Points>
bool CalcPriceRatio(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: period n; slot 0 the ratio (AR from the opens, BR from the closes before).
template <class Points>
bool CalcAR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
template <class Points>
bool CalcBR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: two periods; slots 0-1 the share of rising closes.
template <class Points>
bool CalcPSY(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// params: up to three periods; slots 0-2 the commodity channel index.
template <class Points>
bool CalcCCI(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// Slot 0 ((C - O) + (H - L)) / 2 (H - L) x 100 (50 for H = L).
template <class Points>
bool CalcADOsc(const std::vector<TAKData>& bars, Points& out, int from, int to);
// params: lead-in n; slot 0 (H - previous C) / true range x 100.
template <class Points>
bool CalcUpRangeRatio(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                      int to);
// The simple n-element moving average of `source` into `target` over the
// elements first..end-1 (target grows to `end` when shorter): the first
// n - 1 of them get the missing value, a range of fewer than n elements
// missing values only; missing source values are added like any number.
void CalcSMAOfSeries(const std::vector<double>& source, std::vector<double>& target, int first, int end, int n);
