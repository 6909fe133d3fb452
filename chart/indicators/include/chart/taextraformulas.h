#pragma once
// Formula functions of the indicators whose values the quote service sends
// with each bar (the bar's extra values e0, e1, ...): they copy, combine,
// accumulate or smooth those values. Reading an extra value the bar does not
// have gives the missing value, used as it stands.
//
// The copies and combinations have a full form only (a range recomputes in
// full: their Update forms below change nothing and answer false);
// CalcExtraDiffAverages, CalcExtraNonZero and CalcExtraDiffSum compute the
// points `from` to `to` - 1. All answer false for an empty bar vector.
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <vector>

// Slot 0 = e0 where the date is not 0, else missing; slots 1, 2 missing.
template <class Points>
bool CopyExtraValueLine(const std::vector<TAKData>& bars, Points& out);
// Slot 0 = -e0 where the date is neither 0 nor the missing date and the bar
// holds e0, else missing; slots 1, 2 missing.
template <class Points>
bool CalcNegatedExtraLine(const std::vector<TAKData>& bars, Points& out);
// Slot 0 = e0 on the valid bars only.
template <class Points>
bool CalcExtraLine(const std::vector<TAKData>& bars, Points& out);
// Slots e0, e1, e0 - e1 (three missing values where the date is 0).
template <class Points>
bool CalcExtraPairDiff(const std::vector<TAKData>& bars, Points& out);
// Slots e0, e1, e1 - e0.
template <class Points>
bool CalcExtraPairRevDiff(const std::vector<TAKData>& bars, Points& out);
// Slot 0 = e1 / (e0 + e1) x 100 where the date is not 0 and e0 or e1 is not
// 0; other points keep what they held.
template <class Points>
bool CalcExtraShare(const std::vector<TAKData>& bars, Points& out);
// Extra value `which` (0 or 1) in slot 0 and its change from the point
// before in slot 1 (0 at bar 0).
template <class Points>
bool CalcExtraChange(const std::vector<TAKData>& bars, Points& out, unsigned which);
// CalcExtraChange of e0 and of e1.
template <class Points>
bool CalcExtraValueChange(const std::vector<TAKData>& bars, Points& out);
template <class Points>
bool CalcExtraValue1Change(const std::vector<TAKData>& bars, Points& out);
// Slots e0, e1, e0 - e1 from bar 1 on (bar 0 is not written).
template <class Points>
bool CalcExtraPairSpread(const std::vector<TAKData>& bars, Points& out);
// Slots e0 - e2 and e1 - e2 at every bar.
template <class Points>
bool CalcExtraOffsets(const std::vector<TAKData>& bars, Points& out);
// params {n}: the ratio (s0 / s1) / (s2 / s3) of the n-bar sums of e0..e3.
// False for a period below 1.
template <class Points>
bool CalcExtraRatioSum(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params);
// params {n}: exponential average of the share e0 / (e0 + e1) x 100,
// restarted after every bar dated 0. False for a period below 1.
template <class Points>
bool CalcExtraShareEMA(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params);
// params {m1, m2} (0 switches one off): slots 0 and 1 the averages of
// e1 - e0 over m1 and m2 bars, 2 e1 - e0, 3 and 4 the running sums.
template <class Points>
bool CalcExtraDiffAverages(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                           int to);
// Slot 0 = e0 where it is not 0, slots 1 and 2 missing (valid bars).
template <class Points>
bool CalcExtraNonZero(const std::vector<TAKData>& bars, Points& out, int from, int to);
// Slot 0 = the running sum of e0 - e1 (valid bars).
template <class Points>
bool CalcExtraDiffSum(const std::vector<TAKData>& bars, Points& out, int from, int to);

// The range forms of the copies and combinations (bars from..to-1 of
// barCount): they change nothing and answer false, so that their callers
// recompute in full.
template <class Points>
bool UpdateCopyExtraValueLine(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                              int barCount, int from, int to);
template <class Points>
bool UpdateNegatedExtraLine(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                            int barCount, int from, int to);
template <class Points>
bool UpdateExtraLine(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                     int barCount, int from, int to);
template <class Points>
bool UpdateExtraPairDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                         int barCount, int from, int to);
template <class Points>
bool UpdateExtraPairRevDiff(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                            int barCount, int from, int to);
template <class Points>
bool UpdateExtraPairSpread(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                           int barCount, int from, int to);
template <class Points>
bool UpdateExtraShare(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                      int barCount, int from, int to);
template <class Points>
bool UpdateExtraValueChange(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                            int barCount, int from, int to);
template <class Points>
bool UpdateExtraValue1Change(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                             int barCount, int from, int to);
template <class Points>
bool UpdateExtraOffsets(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params,
                        int barCount, int from, int to);
