#pragma once
// Formula functions of the trend overlays and the state indicators: the
// stop-and-reverse level, the contrarian levels, the Ichimoku lines, the
// breakout state and the line-break state. Each keeps its state (stop
// level, acceleration, extreme, direction, current line) in extra slots of
// the points, so a range computation continues from the point before the
// range. Prices stay in the bars' units (times 100).
#include "chart/talineset.h"
#include "chart/tarecords.h"

#include <vector>

// params {start, step} in hundredths, {limit} in tenths. Slots: 0 stop
// level, 1 base for the next bar, 2 acceleration in thousandths, 3 extreme,
// 4 direction (+1 rising, -1 falling).
template <class Points>
bool CalcSAR(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
// Slots: 0 high alert, 1 near high, 2 pivot, 3 near low, 4 low alert, from
// the bar before.
template <class Points>
bool CalcCDP(const std::vector<TAKData>& bars, Points& out, int from, int to);
// params {conversion, base, span}; `fill` the points the leading spans run
// to, `priced` the bars with prices. Slots: 0 conversion, 1 base, 2 lagging
// span, 3 leading span A, 4 leading span B.
template <class Points>
bool CalcIchimoku(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int fill, int from,
                  int to, int priced);
// params {n}: slot 0 the previous close, 1 the close, 2 the state (1 breakout
// up, 2 breakout down, 3 start).
template <class Points>
bool CalcBreakoutState(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from,
                       int to);
// params {d lines}: slot 0 top and 1 bottom of the line drawn at the bar, 2
// its kind (1 rising, 2 falling, 3 none), 3-4 start and end of the current
// line, 5 +1 where a line starts. `from` 0 is the full form; a later `from`
// continues from the current line of the point before (in full when that
// point has none). False for d < 1 or an undated bar 0.
template <class Points>
bool CalcLineBreak(const std::vector<TAKData>& bars, Points& out, const std::vector<int>& params, int from, int to);
