#pragma once
// The rules of the tick chart (CTickChartWnd) that need no window: the
// session time axis (seconds of the day <-> x over up to four sessions laid
// end to end), the trading sessions of a symbol, the seconds buckets and
// their width, the price and volume scales, the label step fitting and the
// split of the client rectangle into the chart's areas.
//
// The chart gathers the inputs from its key, its settings record and its
// fonts and applies the results; tests drive these functions with tables.
#include "win32/afxwin.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tickchart {

inline constexpr int kMissing = static_cast<int>(0x80000000u);

// Sessions in seconds since midnight; an end may pass 86400 (a session that
// runs past midnight). Only the first four count.
struct Sessions {
    std::vector<unsigned> start;
    std::vector<unsigned> end;
    int Count() const { return static_cast<int>(std::min(start.size(), end.size())); }
    bool operator==(const Sessions&) const = default;
};

// ---- sessions ----
// Sessions from the quote library's trade times (HHMMhhmm, stopping at the
// first value that is 0, negative or missing); the last session's end is
// extensionMinutes later than its close.
Sessions SessionsFromTradeTimes(const std::array<int, 4>& tradeTimes, int extensionMinutes);
// The trading-time sections of trade times (HHMMhhmm, stopping at the
// first value that is 0, negative or missing) as (start, end) seconds of
// the day; a section that closes before it opens runs past midnight.
std::vector<std::pair<int, int>> TradeTimeSections(const std::array<int, 4>& tradeTimes);
// Sessions widened to cover a benchmark's trading-time sections, on one
// trading day: the sections from the first that runs past midnight on lie
// on the next calendar day. Only sessions on the dates of a benchmark
// section move: a benchmark section that begins before (or in a gap
// before) a session moves that session's start earlier, one that ends after
// (or in a gap after) a session moves its end later. The number and order
// of the sessions stay; a session past midnight keeps its end.
Sessions WidenSessionsToSections(const Sessions& own, const std::vector<std::pair<int, int>>& sections);
// Minutes added to the last session: 10 with benchmarks shown or for the
// extended-close symbol types 2-4, 11 and 15, else 7.
int CloseExtension(bool benchmarksShown, int symbolType);
// Sum of the session lengths (end - start).
int TotalSeconds(const Sessions& s);

// ---- session axis ----
// x of a time of day in the rectangle's width. firstMinuteTime is the time
// of the symbol's first minute tick (kMissing when there is none);
// haveKey false stands for a chart without a symbol (times outside every
// session then map to the left edge). clamp: with one session a time after
// its end maps to the left edge.
int TimeToX(const RECT& rc, int time, bool clamp, const Sessions& s, bool haveKey, int firstMinuteTime);
// Time of day at an x of the rectangle.
int XToTime(double x, const RECT& rc, const Sessions& s);
// Index of the session holding a time; the last one for a time after the
// last end; -1 otherwise.
int GetSessionIndex(int time, const Sessions& s);
// Whether one of the first four sessions holds a time of day (a session
// past midnight holds the hours after it up to its end).
bool InSessions(int time, const Sessions& s);

// ---- seconds buckets ----
// One bucket of a few seconds of trades. A bucket with nTime 0 is empty.
struct TickBucket {
    int nTime = 0, nOpen = 0, nHigh = 0, nLow = 0, nClose = 0;
    int nVolume = 0, nField52 = 0, nFirstTick = 0, nEndTick = 0;
    bool operator==(const TickBucket&) const = default;
};
// Trading seconds before a time: the sum of the lengths of the sessions
// before the one holding it plus its place in that one; a time in no
// session counts the whole of every session.
int SessionOffset(int time, const Sessions& s);
// Seconds per bucket for `total` trading seconds on a screen `maxRes`
// pixels wide: 5, 10, 15, 20, 30 or 60 (60 means no buckets).
int ChooseMergeSecs(int total, int maxRes);
// Volume of one tick for the fold: ticks with an invalid volume add 0.
using VolumeReader = int (*)(const void* ctx, int index);
// Folds tick `index` (time, price, volume, field 52) into a bucket; true
// when the bucket changed. Volumes of other ticks are re-read through
// `volumeOf` when the tick lies before or inside the bucket's range.
bool FoldTick(TickBucket& b, int index, int time, int price, int volume, int field52, VolumeReader volumeOf,
              const void* ctx);

// ---- scales ----
// y of a price. single: over [low, high] in `upper`; otherwise split at
// `split`: prices at or above it in `upper` over [split, high], lower ones
// in `lower` over [low, split].
int PriceToY(int price, const RECT& upper, const RECT& lower, int split, int high, int low, bool single);
// PriceToY of a price with a fraction, without truncating the y.
double PriceToYF(double price, const RECT& upper, const RECT& lower, int split, int high, int low, bool single);
double YToPrice(double y, const RECT& upper, const RECT& lower, int split, int high, int low, bool single);
// y of a volume: linear or logarithmic up to `maximum`; never above the top.
int VolumeToY(double volume, const RECT& rc, bool linear, double maximum);
// The volume at a y: the inverse of VolumeToY (0 at the bottom row).
double YToVolume(double y, const RECT& rc, bool linear, double maximum);
// The linear volume step of a maximum (the nice-step rule).
int LinearVolumeStep(int maximum);
// Step fitting of price labels: step = ceil(span / capacity) x unit, count
// = (top - bottom) / step (exact) or that less one, grown until at most
// `most` labels. False when the step or the count is not positive.
bool FitLabelStep(int span, int capacity, int unit, int most, int top, int bottom, bool exact, int& step,
                  int& count);

// ---- the largest-volume mark ----
// Where the label of the largest one-minute volume stands beside its bar's
// top point `bar`: right of the bar (after = false: the arrow before the
// value) unless that passes the area's right edge, then left of it (after =
// true: the arrow after the value); kept inside the area vertically; moved
// to the bar's other side, or under or over a mark, away from the highest-
// and lowest-price marks. `size` is the label text's size. False when the
// label cannot lie wholly inside the area.
bool PlaceVolumeMarkLabel(CPoint bar, CSize size, const RECT& area, const RECT& highMark, const RECT& lowMark,
                          CRect& out, bool& after);

// The price range of a symbol of type 17 on multiples of ten price steps:
// the top raised to a multiple of 10 x step, the bottom lowered to one (one
// further when it is one already, never below 0), and both moved out by
// half of it when they are closer than twenty steps.
void RoundRangeToTenSteps(int step, int& high, int& low);

// ---- areas ----
struct Metrics {
    int textHeight = 0;    // height of "00:00"
    int textWidth = 0;     // width of "00:00"
    int priceLabelW = 0;   // widths of the widest labels (used as at least 2)
    int volLabelW = 0;
    bool indicator = false;   // an indicator area under the price and volume areas
    int indLabelW = 0;        // width of its widest label
};
enum Area { kCurve, kPrice, kPriceLabel, kVolume, kVolLabel, kOverVolLabel, kInd, kIndLabel, kTime, kCdp,
            kAreaCount };
using Areas = std::array<CRect, kAreaCount>;
// Splits a client rectangle: volMode 0 none, 1 own area, 2 overlaid;
// refLineY -1 or the top of an overlaid volume area. False when the
// rectangle is empty or the areas would be inverted; a rectangle too small
// for labels gives only the curve area. With m.indicator the lower part of
// the curve area (a label line apart from the areas above it) becomes the
// indicator area and its label column, when the curve area is tall enough.
bool CalcAreas(const RECT& rc, const Metrics& m, int volMode, int refLineY, Areas& out);
// The three splits of a curve area (already inside the margins of a working
// rectangle): a price label column at its left, then the price area alone,
// a volume area of its own under it (a third of the height), or a volume
// area laid over its lower half (from refLineY when not -1). Each moves the
// curve area right of its column; false when the working rectangle or the
// curve area is empty.
bool LayoutPlain(const RECT& work, CRect& curve, const Metrics& m, Areas& out);
bool LayoutSepVol(const RECT& work, CRect& curve, const Metrics& m, Areas& out);
bool LayoutOverVol(const RECT& work, CRect& curve, const Metrics& m, int refLineY, Areas& out);

// The tick kinds the intraday indicator `ind` (1 to 68; any other id reads
// the trades) needs besides the chart's own, for a symbol of type 2 or of
// another type; indicators 67 and 68 add the minute ticks in minute mode.
std::vector<int> IndicatorTickKinds(int ind, int symbolType, bool tickMode, int tradeKind, int minuteKind);
// Whether a symbol's type and sub-type can have an indicator under its
// tick chart: types 1 to 4, 6, 9 to 13, and 15 with sub-type 1 or 2.
bool IndicatorAvailable(int symbolType, int subType);

} // namespace tickchart
