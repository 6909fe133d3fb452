#pragma once
// Formula functions of the moving-average and volume indicators. Each
// computes the bars from index `from` to `to` - 1 into `out` (one point per
// bar, already aligned), keeps its running sums in the points so that a later
// bar continues from the previous point, and answers a success flag.
#include "chart/tarecords.h"

#include <vector>

// params: period, average type (0 simple, 1 exponential, 2 weighted), price type.
bool CalcMA(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, const std::vector<int>& params, int from,
            int to);
// Three smoothed medians (periods 13, 8, 5) shifted 8, 5 and 3 bars forward.
bool CalcAlligator(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, int from, int to);
// params: period, upper step %, lower step %, band count.
bool CalcMAChannel(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, const std::vector<int>& params,
                   int from, int to);
// params: period, upper and lower width in hundredths of a deviation, band count.
bool CalcBBand(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, const std::vector<int>& params,
               int from, int to);
// params: five periods (0 switches a line off); lines 0-4 and their sums at 5-9.
bool CalcVolumeMA(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, const std::vector<int>& params,
                  int from, int to);
// Line 0 = extra value 0 of each bar (missing when 0).
bool CalcExtraValue(const std::vector<TAKData>& bars, std::vector<TAValueData>& out, int from, int to);
