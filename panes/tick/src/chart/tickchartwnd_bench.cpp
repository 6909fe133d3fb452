// The tick chart's benchmark curves: the keys of the checked benchmarks,
// their prices on the chart's axis, their curves under the symbol's own and
// the strips their new minutes repaint.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/stock/quotecheck.h"
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <chrono>
#include <climits>

using namespace tickchart;

namespace {

constexpr int kFieldDate = 3;
// Read here as seconds of the day, the same unit as m_sessions and m_arrTickTimes.
constexpr int kTickTime = 47;
constexpr int kMinuteOpen = 511;
constexpr int kMinuteHigh = 512;
constexpr int kMinuteLow = 513;
constexpr int kMinuteClose = 514;
// Pixels of the flat piece drawn at the left of a minute curve. DrawBenchMark and
// CalcNewestBenchRect both shift their left edge by it, so the curve and the strip that repaints
// it agree only while they use the same value.
constexpr int kStub = 10;

// Zero or a negative n gives 1; 9 is the largest n whose power still fits an int.
int Pow10(int n) {
    int v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

// The checked symbols of a list: its items, and for kind 0 its custom slots.
std::vector<CString> CheckedSymbols(const CTickBenchmarkList& list, int kind) {
    // The order matters, items first and custom slots after them: LoadBenchmarks compares this
    // list with its keys position by position. Symbols that appear twice are kept twice.
    std::vector<CString> out;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.IsCheckedAt(i) && !list.GetSymbolAt(i).IsEmpty()) out.push_back(list.GetSymbolAt(i));
    if (kind == 0)
        for (int i = 0; i < list.GetCustomCount(); ++i)
            if (list.IsCustomCheckedAt(i) && !list.GetCustomSymbolAt(i).IsEmpty())
                out.push_back(list.GetCustomSymbolAt(i));
    return out;
}

// Whether two keys trade at a common time of the day.
bool OverlappingTradeTime(const CStockKey* a, const CStockKey* b) {
    // Each trade time packs a start and an end as HHMMHHMM. For 9301130 the start is 9 * 3600 + 30
    // * 60 = 34200 and the end 11 * 3600 + 30 * 60 = 41400. The first empty slot ends the list.
    const auto sections = [](const CStockKey* k) {
        std::vector<std::pair<int, int>> s;
        for (int i = 0; i < 4; ++i) {
            const int t = k->GetTradeTime(i);
            if (t <= 0 || t == QV_MISSING) break;
            s.emplace_back(t / 1000000 * 3600 + t / 10000 % 100 * 60, t / 100 % 100 * 3600 + t % 100 * 60);
        }
        return s;
    };
    // Both ends count, so sections that only touch overlap. A section whose end is before its
    // start matches nothing, and a key without sections overlaps with no other key.
    for (auto [a0, a1] : sections(a))
        for (auto [b0, b1] : sections(b))
            if (a1 >= a0 && b1 >= b0 && b1 >= a0 && a1 >= b0) return true;
    return false;
}

// The log the chart's timed steps write to.
CQVLog& BenchLog() {
    static CQVLog log("TickChartWnd");
    return log;
}

// Whole milliseconds, rounded down. The steady clock keeps the result right when the system time
// is set while a step runs.
long long BenchElapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// A benchmark minute as its curve draws it: its column, the rows of its
// open, high, low and close, and the high and low rows of the minute before.
struct BenchStroke {
    int x = 0;
    int yOpen = 0, yHigh = 0, yLow = 0, yClose = 0;
    // Kept with the minute because DrawBenchStroke decides from them whether the minute made a new
    // high or low.
    int yHighBefore = 0, yLowBefore = 0;
};

// The compact stroke of a minute: down to a new low, up to a new high, the
// whole column when both are new, else on to the close (rows grow
// downwards). The pen stays where the stroke ends.
void DrawBenchStroke(CDC* dc, const BenchStroke& p) {
    // Draws the whole column and leaves the pen on the close, so that the next stroke starts
    // there.
    const auto full = [&] {
        dc->LineTo(p.x, p.yOpen);
        dc->MoveTo(p.x, p.yHigh);
        dc->LineTo(p.x, p.yLow);
        dc->MoveTo(p.x, p.yClose);
    };
    // Rows grow downwards, so a smaller row is a higher price. With 100 and 120 as the high and
    // low rows before, a minute of 95 to 118 goes up to 95, one of 104 to 125 goes down to 125,
    // one of 95 to 125 draws the full column, and one of 104 to 118 goes straight to its close.
    if (p.yHigh >= p.yHighBefore)
        dc->LineTo(p.x, p.yLow > p.yLowBefore ? p.yLow : p.yClose);
    else if (p.yLow > p.yLowBefore)
        full();
    else
        dc->LineTo(p.x, p.yHigh);
}

} // namespace

BOOL CTickChartWnd::BenchTradesWith(const CStockKey* a, const CStockKey* b) {
    return a && b && OverlappingTradeTime(a, b);
}

// Forgets what the partial repaints build on, so that the next paint starts from nothing. It has
// to run whenever the scale, the sessions or the keys change, since strokes already on the screen
// no longer match then.
void CTickChartWnd::ResetDrawState() {
    m_drawState.Reset();
    m_nStripMinutes = -1;
    m_stripRows = StripRows{};
    m_bucketRows = StripRows{};
    m_nMinuteVolScanned = 0;
    m_closedStrokes = ClosedStrokeRows{};
    m_closedVolumeTops = ClosedVolumeTops{};
    // The entries are emptied in place and their number is kept: DrawBenchMark and
    // CalcNewestBenchRect find a benchmark's state by its index and give up when the index is past
    // the end.
    for (TickChartDrawState::Curve& c : m_benchState) c = TickChartDrawState::Curve{};
}

BOOL CTickChartWnd::IsBenchmarkShown() {
    CTickModeData* data = GetHostModeData();
    return data && data->GetShowBenchmark();
}

// The result is 0 or 1 whatever the pane holds, because callers use it directly as the subscript
// of m_arrBenchKeys. Kind 0 scales prices by the reference prices, kind 1 by the decimals; see
// ScaleBenchmarkPrice.
int CTickChartWnd::GetBenchmarkKind() {
    CTickModeData* data = GetHostModeData();
    if (!data) return 1;
    const int kind = data->GetBenchmarkListIndex();
    return kind == 0 ? 0 : 1;
}

void CTickChartWnd::ClearBenchmarks() {
    // The other symbols were registered with raw pointers to the keys, so they are let go before
    // the keys are destroyed.
    OtherSymbols().Clear();
    for (auto& keys : m_arrBenchKeys) keys.clear();
    m_benchState.clear();
}

// Brings the keys in line with the checked symbols and returns early when nothing changed, so it
// can be called again cheaply. Hidden benchmarks are dropped, not just left undrawn.
void CTickChartWnd::LoadBenchmarks() {
    CTickModeData* data = GetHostModeData();
    if (!data) {
        ClearBenchmarks();
        return;
    }
    const int kind = GetBenchmarkKind();
    const CTickBenchmarkList* list = data->GetBenchmarkList(kind);
    const std::vector<CString> wanted = list ? CheckedSymbols(*list, kind) : std::vector<CString>{};
    if (wanted.empty() || !data->GetShowBenchmark()) {
        ClearBenchmarks();
        return;
    }
    auto& keys = m_arrBenchKeys[static_cast<size_t>(kind)];
    // Same length and same symbols in the same order. If a symbol was left out below, because it
    // is the chart's own or its setup failed, the lengths differ and the next call builds the keys
    // again, which also gives the failed symbol another try.
    bool same = keys.size() == wanted.size();
    for (size_t i = 0; same && i < keys.size(); ++i) same = keys[i] && keys[i]->GetID() == wanted[i];
    if (same && m_benchState.size() == keys.size()) return;
    // Empties the lists of both kinds, so just the kind in use holds keys. The reference taken
    // above stays good, as its vector is cleared and not replaced.
    ClearBenchmarks();
    CStockKey* own = GetStockKey();
    for (const CString& id : wanted) {
        if (own && own->GetID() == id) continue;   // the symbol's own curve is drawn anyway
        auto key = std::make_unique<CStockKey>();
        if (!key->Setup(id) || !key->IsBound()) continue;
        // The trade ticks feed the tick-by-tick curves and the minute ticks the ordinary ones;
        // both are requested now, so a change of mode needs no new key.
        key->UpdateTick(m_nTradeTickKind, 0, 0);
        key->UpdateTick(28, 0, 0);
        key->UpdateTick(m_nMinuteTickKind, 0, 0);
        key->UpdateQuote();   // the range is worked out on this quote
        keys.push_back(std::move(key));
    }
    // One state per key under the same index. It is sized from the keys and not from the wanted
    // symbols, some of which may have been skipped.
    m_benchState.assign(keys.size(), TickChartDrawState::Curve{});
    // The benchmarks' notifications reach the chart through its pane.
    for (const auto& list : m_arrBenchKeys)
        for (const auto& bench : list) OtherSymbols().Add(bench.get());
}

// Turns a benchmark price into the integer units of the chart's axis. Fractions are cut off, and 0
// comes back when a key is missing.
int CTickChartWnd::ScaleBenchmarkPrice(CStockKey* bench, int price, int chartRef, int benchRef) {
    CStockKey* own = GetStockKey();
    if (!bench || !own) return 0;
    switch (GetBenchmarkKind()) {
    case 0:
        // Same percentage from the reference price: a benchmark at 5100 on a reference of 5000 is
        // up 2%, and with a chart reference of 20000 it lands on 5100 * 20000 / 5000 = 20400. The
        // product is taken in 64 bits, since 250000 * 200000 already exceeds an int. A zero
        // reference gives 0.
        return benchRef != 0 ? static_cast<int>(static_cast<long long>(price) * chartRef / benchRef) : 0;
    case 1:
        // Same price level, with only the decimals changed: 12345 with two decimals (123.45)
        // becomes 12345 * 1000 / 100 = 123450 on a chart with three. The reference prices play no
        // part.
        return static_cast<int>(static_cast<long long>(price) * Pow10(own->GetDecimalPt()) /
                                Pow10(bench->GetDecimalPt()));
    default:
        return 0;
    }
}

void CTickChartWnd::MergeBenchmarkSessions(CStockKey* key, CStockKey* bench) {
    if (!key || !bench) return;
    std::array<int, 4> times{};
    for (int i = 0; i < 4; ++i) times[static_cast<size_t>(i)] = bench->GetTradeTime(i);
    const auto sections = TradeTimeSections(times);
    // Without sections the chart keeps its hours unchanged and the log gets a line.
    if (sections.empty()) {
        BenchLog().Write(QVLOG_INFO, "BenchMark Symbol (%s) gets no trade time section", bench->GetID().GetString());
        return;
    }
    m_sessions = WidenSessionsToSections(m_sessions, sections);
}

// Follows a change of the checked benchmarks through the chart. The keys come first, then the
// modes and sessions, then the points and the range that are worked out on them, and the repaint
// last.
void CTickChartWnd::OnBenchmarkChanged() {
    // Emptied so that a benchmark just removed does not leave its old extremes on the axis.
    m_nHighPrice = QV_MISSING;
    m_nLowPrice = INT_MAX;
    LoadBenchmarks();
    // Cleared right before UpdateModes, so that the test below sees just the changes of this call.
    m_bSessionsChanged = false;
    UpdateModes();
    CStockKey* key = GetStockKey();
    // The second buckets are laid out on the sessions, so new hours mean filling them again from
    // the first trade.
    if (m_bSessionsChanged) {
        InitChartDrawSecs();
        if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
    }
    // The difference points are thrown away and built again from tick 0, and only if the chart
    // still has a price difference to show.
    ClearPriceDiff();
    if (HasPriceDiff(key)) BuildPriceDiffPoints(key, PriceTickKind(), 0, GetTickCurrentIndex(key, PriceTickKind()));
    ResetDrawState();
    if (key) RecalcAll(nullptr, key);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

// Stretches hi and lo over the scaled benchmark prices and never narrows them. TRUE means the
// benchmarks were looked at, not that the range grew; FALSE means they are hidden or the chart has
// no reference price.
BOOL CTickChartWnd::WidenByBenchmarks(CStockKey* key, int& hi, int& lo) {
    if (!IsBenchmarkShown()) return FALSE;
    int ref = 0;
    if (!GetRefPrice(key, ref)) return FALSE;
    const int date = GetField(key, kFieldDate);
    for (auto& bench : m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())]) {
        // A benchmark still on another trade date would stretch the axis for a curve that
        // DrawBenchmarkCurves does not draw.
        if (!bench || GetField(bench.get(), kFieldDate) != date) continue;
        int benchRef = 0;
        if (!GetRefPrice(bench.get(), benchRef)) continue;
        // Tick-by-tick: the benchmark's trades within the held trades' times.
        int from = 0, n = GetTickCurrentIndex(bench.get(), m_nMinuteTickKind);
        if (m_bTickMode) {
            int last = 0;
            if (!GetShownTickRange(bench.get(), GetTickCurrentIndex(bench.get(), m_nTradeTickKind), from, last))
                continue;
            // GetShownTickRange gives an inclusive last index, while the loop below stops before
            // n.
            n = last + 1;
        }
        const int kind = m_bTickMode ? m_nTradeTickKind : m_nMinuteTickKind;
        const int field = m_bTickMode ? 48 : kMinuteClose;
        for (int i = from; i < n; ++i) {
            // minutes off the chart's hours (a night session) are not drawn
            if (!m_bTickMode && !tickchart::InSessions(GetTickField(bench.get(), kind, i, kTickTime), m_sessions))
                continue;
            int p = GetTickField(bench.get(), kind, i, field);
            // Tested before scaling, so that a missing or zero price cannot pull the low down to
            // the bottom of the axis.
            if (p == QV_MISSING || p < 1) continue;
            p = ScaleBenchmarkPrice(bench.get(), p, ref, benchRef);
            hi = std::max(hi, p);
            lo = std::min(lo, p);
        }
    }
    return TRUE;
}

// Draws the curve of each benchmark that has ticks, the chart's trade date and common trading
// hours. The refs and the scale come from the caller, so the curves share the axis of the symbol's
// own.
void CTickChartWnd::DrawBenchmarkCurves(CDC* pDC, CStockKey* key, const CRect& upper, const CRect& lower, int top,
                                        int bottom, int ref, BOOL single) {
    if (!pDC || !key || !GetHostModeData() || !IsBenchmarkShown()) return;
    const bool log = LogPerformance() != FALSE;
    const auto started = std::chrono::steady_clock::now();
    const int date = GetField(key, kFieldDate);
    const int kind = m_bTickMode ? m_nTradeTickKind : m_nMinuteTickKind;
    auto& bench = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    for (size_t i = 0; i < bench.size(); ++i) {
        CStockKey* b = bench[i].get();
        if (!b || GetField(b, kFieldDate) != date || !BenchTradesWith(key, b)) continue;
        if (GetTickCurrentIndex(b, kind) <= 0) continue;
        // The position in the list goes along as the index. It picks the colour and the draw
        // state, so a benchmark keeps its colour when one before it is skipped.
        if (m_bTickMode)
            DrawTickBenchMark(pDC, b, upper, lower, top, bottom, ref, single, static_cast<int>(i));
        else
            DrawBenchMark(pDC, b, upper, lower, top, bottom, ref, single, static_cast<int>(i));
    }
    if (!log) return;
    const long long ms = BenchElapsedMs(started);
    if (ms > 10)
        BenchLog().Write(QVLOG_INFO, "[%s]TickChart DrawBenchMark over elapse([%d]millisecs!)", key->GetID().GetString(),
                         static_cast<int>(ms));
}

// Draws the minute curve: the flat start at the reference price, a line on to the first usable
// minute, then one stroke per minute from the restart point on. The rectangles come by value
// because their left edges are moved here.
void CTickChartWnd::DrawBenchMark(CDC* pDC, CStockKey* bench, CRect upper, CRect lower, int top, int bottom, int ref,
                                  BOOL single, int index) {
    CTickModeData* data = GetHostModeData();
    if (!pDC || !bench) return;
    // The first ten take the entries 79 to 88 in turn, index 3 getting 82; later ones all share
    // 88.
    const int colour = index < 10 ? 79 + index : 88;
    // One pen whatever the direction of a stroke.
    CPen pen(PS_SOLID, data ? data->GetLineWidth() : 1, SchemeColor(colour));
    // From here on each return has to select the old pen again, since the local pen must not be
    // destroyed while the device context still holds it.
    CPen* old = pDC->SelectObject(&pen);
    int benchRef = 0;
    const int n = GetTickCurrentIndex(bench, m_nMinuteTickKind);
    if (!GetRefPrice(bench, benchRef) || n <= 0 || m_sessions.Count() == 0) {
        pDC->SelectObject(old);
        return;
    }
    const int type = bench->GetSymbolType(), sub = bench->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    // Scales to the chart's units first and then finds the row, so the reference price of the
    // benchmark goes through the same two steps as its minutes.
    const auto yOf = [&](int p) {
        return PriceToY(ScaleBenchmarkPrice(bench, p, ref, benchRef), upper, lower, ref, top, bottom, single != FALSE);
    };
    const int chart = data ? data->GetChart() : 0;
    const int x0 = TimeToX(upper, static_cast<int>(m_sessions.start[0]), FALSE);
    const int y0 = yOf(benchRef);
    pDC->MoveTo(x0, y0);
    // Chart type 3 has no flat start and keeps the full width. For the others the time axis begins
    // after it, so both areas are moved before the next TimeToX.
    if (data && chart != 3) {
        pDC->LineTo(x0 + kStub, y0);
        upper.left += kStub;
        lower.left += kStub;
    }
    const CRect clip = PaintClip(pDC);
    // The flat start is already drawn at this point; without a clip or a state only the minutes
    // are left out.
    if (clip.IsRectEmpty() || index < 0 || index >= static_cast<int>(m_benchState.size())) {
        pDC->SelectObject(old);
        return;
    }
    TickChartDrawState::Curve& state = m_benchState[static_cast<size_t>(index)];
    state.last = n - 1;
    // Two minutes earlier than the restart point, because a stroke begins where the one before it
    // ended and compares its rows with that minute's high and low.
    const int start = std::max(StartIndex(bench, m_nMinuteTickKind, upper, clip, state, FALSE) - 2, 0);
    // Only the benchmark's minutes within the chart's hours are drawn: those
    // of another session (a futures night session) have no place on the
    // axis and would stick to its ends.
    const auto shown = [&](int t) { return t != 0 && t != QV_MISSING && tickchart::InSessions(t, m_sessions); };
    BenchStroke p;
    p.x = x0 + (data && chart != 3 ? kStub : 0);
    // Looks for the first usable minute from index 0 even when drawing restarts later: the level
    // line up to it belongs to each paint, and its column is where the curve begins.
    for (int i = 0; i < n; ++i) {
        const int t = GetTickField(bench, m_nMinuteTickKind, i, kTickTime);
        const int c = GetTickField(bench, m_nMinuteTickKind, i, kMinuteClose);
        if (shown(t) && usable(c)) {
            p.x = TimeToX(upper, t, FALSE);
            pDC->LineTo(p.x, y0);
            break;
        }
    }
    // Seeds the minute before with the reference row, so the first real minute is judged as a new
    // high or low against that level.
    p.yOpen = p.yHigh = p.yLow = p.yClose = p.yHighBefore = p.yLowBefore = y0;
    const bool log = LogPerformance() != FALSE;
    const auto started = std::chrono::steady_clock::now();
    // Drawing from a restart: the first minute drawn is where the pen starts.
    bool placed = start == 0;
    for (int i = start; i < n; ++i) {
        const int t = GetTickField(bench, m_nMinuteTickKind, i, kTickTime);
        if (!shown(t)) continue;
        const int c = GetTickField(bench, m_nMinuteTickKind, i, kMinuteClose);
        if (!usable(c)) continue;
        const int x = TimeToX(upper, t, TRUE);
        const int y = yOf(c);
        // A minute that falls left of the one before is skipped, as the curve may not run
        // backwards; one in the same column is drawn.
        if (x <= 0 || y <= 0 || (placed && x < p.x)) continue;
        int o = GetTickField(bench, m_nMinuteTickKind, i, kMinuteOpen);
        int h = GetTickField(bench, m_nMinuteTickKind, i, kMinuteHigh);
        int l = GetTickField(bench, m_nMinuteTickKind, i, kMinuteLow);
        // The open is repaired first because the high and low fall back on it. With a close of 510
        // and an open of 505, a missing high becomes 510 and a missing low 505.
        if (!usable(o)) o = c;
        if (!usable(h)) h = std::max(o, c);
        if (!usable(l)) l = std::min(o, c);
        BenchStroke next;
        next.x = x;
        next.yClose = y;
        // With the four rows equal, each branch of DrawBenchStroke ends on the close and the curve
        // becomes a plain line from close to close.
        if (chart == 4) {
            next.yOpen = next.yHigh = next.yLow = y;
        } else {
            next.yOpen = yOf(o);
            next.yHigh = yOf(h);
            next.yLow = yOf(l);
        }
        // Drawing runs one minute behind: p is stroked when the next usable minute turns up, and
        // the last one after the loop.
        if (placed) {
            DrawBenchStroke(pDC, p);
            next.yHighBefore = p.yHigh;
            next.yLowBefore = p.yLow;
        } else {
            // On a restart this minute only gives the pen its place. With its own rows as the rows
            // before, it counts as no new high or low, and its stroke ends where the pen already
            // is.
            pDC->MoveTo(x, y);
            next.yHighBefore = next.yHigh;
            next.yLowBefore = next.yLow;
            placed = true;
        }
        p = next;
    }
    if (log) {
        const long long ms = BenchElapsedMs(started);
        // A drawing from the first minute is logged however short it was, a partial one only above
        // 10 milliseconds.
        if (ms > 10 || start == 0)
            BenchLog().Write(QVLOG_INFO,
                             "[%s]TickChart DrawBenchMark%d Clip(%d, %d), Start:%d, End:%d over elapse([%d]millisecs)!",
                             bench->GetID().GetString(), index, static_cast<int>(clip.left),
                             static_cast<int>(clip.right), start, n, static_cast<int>(ms));
    }
    if (placed) DrawBenchStroke(pDC, p);
    pDC->SelectObject(old);
}

// The return value is TRUE on each path; an empty out is what says there is nothing to repaint.
// The strip spans the full height of the price area, since a new minute may reach any row.
BOOL CTickChartWnd::CalcNewestBenchRect(CStockKey* bench, int index, CRect& out) {
    out.SetRectEmpty();
    CTickModeData* data = GetHostModeData();
    if (!bench || index < 0 || index >= static_cast<int>(m_benchState.size())) return TRUE;
    Areas a;
    if (!GetAreas(nullptr, a) || a[kPrice].IsRectEmpty()) return TRUE;
    const CRect price = a[kPrice];
    // Only a benchmark of the set in use has a curve to repaint.
    const auto& inUse = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    if (static_cast<size_t>(index) >= inUse.size() || !inUse[static_cast<size_t>(index)] ||
        !inUse[static_cast<size_t>(index)]->IsMyID(bench->GetID().GetString()))
        return TRUE;
    CRect rc = price;
    // The same shift as in DrawBenchMark, so that WalkBack works on the columns the curve was
    // drawn in.
    if (data && data->GetChart() != 3) rc.left += kStub;
    int xNew = 0, x0 = 0;
    if (m_bTickMode) {
        // Tick by tick: from the benchmark's first trade in the shown times
        // to its newest, in the chart's trade slots.
        if (m_arrTickTimes.empty()) return TRUE;
        const int n = GetTickCurrentIndex(bench, m_nTradeTickKind);
        int newest = QV_MISSING, earliest = QV_MISSING;
        // Walks back over ticks without a valid time, so the newest usable trade decides the right
        // end.
        for (int i = n - 1; i >= 0 && newest == QV_MISSING; --i) {
            const int t = GetTickField(bench, m_nTradeTickKind, i, kTickTime);
            if (IsValidSecondOfDay(t)) newest = t;
        }
        if (newest == QV_MISSING) return TRUE;
        const int firstShown = m_arrTickTimes.front();
        for (int i = 0; i < n && earliest == QV_MISSING; ++i) {
            const int t = GetTickField(bench, m_nTradeTickKind, i, kTickTime);
            if (IsValidSecondOfDay(t) && t >= firstShown) earliest = t;
        }
        xNew = TickTimeToX(price, newest);
        x0 = earliest == QV_MISSING ? price.left : TickTimeToX(price, earliest);
        // With a single column there is no width to go by, so the strip starts at the left edge of
        // the price area.
        if (x0 == xNew) x0 = price.left;
    } else if (!WalkBack(bench, m_nMinuteTickKind, rc, m_benchState[static_cast<size_t>(index)], INT_MAX, xNew, x0,
                         FALSE, FALSE)) {
        return TRUE;
    }
    // Room for the thickness of the pen to the right of the newest column. Chart type 4 gets one
    // line width on the left as well.
    const int w = data ? 2 * data->GetLineWidth() : 10;
    const int left = data && data->GetChart() == 4 ? x0 - data->GetLineWidth() : x0;
    // Clamped to the price area; if nothing is left between the two edges the result is made
    // empty.
    out = CRect(std::max<int>(price.left, left), price.top, std::min<int>(price.right, xNew + w), price.bottom);
    if (out.left >= out.right) out.SetRectEmpty();
    return TRUE;
}

// Works the price range out from nothing, then the labels from the range and their width from the
// labels. The changed flag is not used: callers come here when the whole client area has to be
// painted anyway.
CRect CTickChartWnd::BenchmarkRangeAgain() {
    CRect client;
    GetClientRect(&client);
    m_nHighPrice = QV_MISSING;
    m_nLowPrice = INT_MAX;
    BOOL changed = FALSE;
    CalcPriceRange(changed);
    CalcPriceLabels(nullptr);
    CalcPriceLabelWidth(nullptr);
    if (m_nVolMode == 2) {
        BOOL volChanged = FALSE;
        CalcVolumeMax(volChanged);
        if (volChanged) {
            CalcVolumeLabels(nullptr);
            CalcVolumeLabelWidth(nullptr);
        }
    }
    return client;
}

// Swaps one key for a fresh one of the same symbol at the same index, so the colours and states of
// the others stay where they are.
void CTickChartWnd::ReplaceBenchmarkKey(int index) {
    auto& keys = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    if (index < 0 || index >= static_cast<int>(keys.size()) || !keys[static_cast<size_t>(index)]) return;
    const CString id = keys[static_cast<size_t>(index)]->GetID();
    auto key = std::make_unique<CStockKey>();
    if (!key->Setup(id) || !key->IsBound()) return;   // the old key stays until the symbol is back
    key->UpdateTick(m_nTradeTickKind, 0, 0);
    key->UpdateTick(28, 0, 0);
    key->UpdateTick(m_nMinuteTickKind, 0, 0);
    key->UpdateQuote();
    // The old key is destroyed by this assignment, which is why the other symbols are registered
    // again from the current keys right after it.
    keys[static_cast<size_t>(index)] = std::move(key);
    OtherSymbols().Clear();
    for (const auto& list : m_arrBenchKeys)
        for (const auto& bench : list) OtherSymbols().Add(bench.get());
}

// Takes in one notification of a benchmark and returns the area to repaint, empty for none.
// Whenever the scale may have moved, the draw state is reset and the whole client area comes back.
CRect CTickChartWnd::OnBenchmarkNotify(CStockKey* bench, int index, WPARAM kind) {
    CRect client;
    GetClientRect(&client);
    CRect none;
    if (!bench) return none;
    const bool shown = IsBenchmarkShown() != FALSE;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // The symbol was set up again: its key is taken anew.
        ResetDrawState();
        // If bench is the key at this index it is gone after the call, so nothing further down
        // this case may use it. The swap is made for hidden benchmarks too.
        ReplaceBenchmarkKey(index);
        return shown ? BenchmarkRangeAgain() : none;
    case VDS_QUOTE: {
        // A quote moves the curve only through the benchmark's reference
        // price or trade date (its bid and ask change many times a second).
        const bool moved = bench->IsFieldUpdated(6) || bench->IsFieldUpdated(3);
        // Done whether or not the curve moves, so the key holds the current quote when the
        // benchmarks are shown later.
        bench->UpdateQuote();
        if (!moved || !shown) return none;
        ResetDrawState();
        return BenchmarkRangeAgain();
    }
    case VDS_TICK_RELOAD: {
        if (!shown) return none;
        ResetDrawState();
        m_nHighPrice = QV_MISSING;
        m_nLowPrice = INT_MAX;
        if (CStockKey* key = GetStockKey()) RecalcAll(nullptr, key);
        return client;
    }
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        const bool trades = bench->IsTickUpdated(m_nTradeTickKind) || bench->IsTickUpdated(m_nMinuteTickKind);
        // Ticks of other kinds change nothing in the curves, and hidden benchmarks cost no
        // recalculation.
        if (!shown || !trades) return none;
        bench->UpdateTick(m_nTradeTickKind, 0, 0);
        bench->UpdateTick(m_nMinuteTickKind, 0, 0);
        CStockKey* key = GetStockKey();
        m_bSessionsChanged = false;
        UpdateModes();
        BOOL changed = FALSE;
        TimedStep(key, "CalcBenchLabel", [&] { CalcPriceRange(changed); });
        CRect r;
        // Labels are measured again only when the range really changed, which keeps the ordinary
        // tick down to a narrow strip.
        if (changed) {
            CalcPriceLabels(nullptr);
            CalcPriceLabelWidth(nullptr);
            r = client;
        }
        if (m_nVolMode == 2) {
            BOOL volChanged = FALSE;
            CalcVolumeMax(volChanged);
            if (volChanged) {
                CalcVolumeLabels(nullptr);
                CalcVolumeLabelWidth(nullptr);
                r = client;
            }
        }
        // Level benchmarks widen the sessions to their own hours.
        if (m_bSessionsChanged) {
            InitChartDrawSecs();
            if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
            r = client;
        }
        // A new scale, new volume labels or new hours make the strokes on the screen stale, so
        // they are all drawn again. Otherwise only the strip of the newest minutes is returned.
        if (!r.IsRectEmpty()) {
            ResetDrawState();
            return r;
        }
        // The benchmark's trades in tick-by-tick mode are drawn up to the
        // chart's own newest trade: they show with the chart's next trade.
        if (!m_bTickMode) CalcNewestBenchRect(bench, index, r);
        return r;
    }
    default:
        return none;
    }
}

// ---- tick-by-tick mode ----

int CTickChartWnd::TickTimeToX(const RECT& rc, int time) const {
    // The times must be sorted ascending. The first slot at or after the time is taken: with slots
    // 34200, 34203, 34203, 34210, two pixels a slot and a left edge of 100, 34203 gives 103 and
    // 34205 gives 107. A time after the last slot gives the first column, 101.
    const auto it = std::lower_bound(m_arrTickTimes.begin(), m_arrTickTimes.end(), time);
    if (it == m_arrTickTimes.end()) return rc.left + 1;
    return rc.left + 1 + static_cast<int>(it - m_arrTickTimes.begin()) * m_nPxPerTick;
}

// For valid ticks at 34200, 34205 and 34210, a time of 34207 gives index 1, as index 2 is the
// first one later. If none is later the answer is to. The index returned may belong to a tick
// without a valid time or price, so callers that draw test it again.
int CTickChartWnd::LastTickNotAfter(CStockKey* key, int from, int to, int time) {
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    for (int i = from; i <= to; ++i) {
        const int t = GetTickField(key, m_nTradeTickKind, i, kTickTime);
        const int p = GetTickField(key, m_nTradeTickKind, i, 48);
        if (!IsValidSecondOfDay(t) || !IsValidQuoteValue(p, type, sub)) continue;
        // A key whose first trade is already later starts at its first trade.
        if (t > time) return std::max(i - 1, from);
    }
    return to;
}

// Both indexes are inclusive. The first is the last trade not after the first slot, so the curve
// already has a price at the left edge; the second search goes on from there. On failure both are
// -1.
BOOL CTickChartWnd::GetShownTickRange(CStockKey* key, int count, int& first, int& last) {
    first = last = -1;
    if (!key || m_arrTickTimes.empty() || count <= 0) return FALSE;
    first = LastTickNotAfter(key, 0, count - 1, m_arrTickTimes.front());
    last = LastTickNotAfter(key, std::max(first, 0), count - 1, m_arrTickTimes.back());
    return first >= 0 && last >= 0;
}

void CTickChartWnd::DrawTickBenchMark(CDC* pDC, CStockKey* bench, const CRect& upper, const CRect& lower, int top,
                                      int bottom, int ref, BOOL single, int index) {
    CTickModeData* data = GetHostModeData();
    int benchRef = 0;
    const int n = GetTickCurrentIndex(bench, m_nTradeTickKind);
    if (!pDC || !bench || !GetRefPrice(bench, benchRef) || n < 0) return;
    int first = 0, last = 0;
    if (!GetShownTickRange(bench, n, first, last)) return;
    // Index 0 to 9 gives 79 to 88, 10 to 24 gives 134 to 148, and the rest share 148.
    const int colour = index >= 0 && index < 10 ? 79 + index : (index >= 10 && index <= 24 ? 124 + index : 148);
    // One pixel thinner than the minute curves, but at least one.
    CPen pen(PS_SOLID, std::max(data ? data->GetLineWidth() - 1 : 1, 1), SchemeColor(colour));
    CPen* old = pDC->SelectObject(&pen);
    bool havePrev = false;
    int px = 0, py = 0;
    for (int i = first; i <= last; ++i) {
        const int t = GetTickField(bench, m_nTradeTickKind, i, kTickTime);
        const int p = GetTickField(bench, m_nTradeTickKind, i, 48);
        if (t == 0 || t == QV_MISSING || p == 0 || p == QV_MISSING) continue;
        const int x = TickTimeToX(upper, t);
        const int y = PriceToY(ScaleBenchmarkPrice(bench, p, ref, benchRef), upper, lower, ref, top, bottom,
                               single != FALSE);
        // The first point, and one next to a coordinate of 0, only places the pen, so no line is
        // drawn from or to a point without a real position.
        if (!havePrev || px == 0 || py == 0 || x == 0 || y == 0) {
            pDC->MoveTo(x, y);
        } else if (x < 0 || y < 0) {
        } else if (x < px) {
            // Left out without touching px, so the next trade is still measured against the last
            // column taken.
            continue;
        } else {
            pDC->LineTo(x, y);
        }
        havePrev = true;
        px = x;
        py = y;
    }
    pDC->SelectObject(old);
}
