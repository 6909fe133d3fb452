// The bid/ask strength chart of a tick pane (kind 12): its minute buckets,
// sessions and scale, the notifications and commands, and its painting.
#include "panes/tick/bidask/tickbachartwnd.h"

#include "common/base/appservices.h"
#include "chart/toolmgr.h"
#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// Turns a symbol's ticks into one bucket per minute and paints the buckets as value lines above a
// band of difference bars. Rebuild reads the stock key into m_items, resuming at the last bucket's
// endTick, and derives the value scale. Layout turns that scale and the client area into
// rectangles, which the painting and the tool geometry both read. ItemX places a bucket by session
// time. A tick notification that leaves the scale unchanged repaints just the right end, and
// m_cacheIndex with m_cacheX carries the starting bucket from InvalidateRightEnd to
// DrawStartIndex. Whatever moves the buckets on screen must set m_cacheIndex back to -1.
IMPLEMENT_DYNCREATE(CTickBAChartWnd, CTickBAChartBase)

BEGIN_MESSAGE_MAP(CTickBAChartWnd, CTickBAChartBase)
    ON_WM_SIZE()
    ON_COMMAND(CTickBAChartWnd::kAllButtonId, OnAllButton)
    ON_COMMAND(CTickBAChartWnd::kRegularButtonId, OnRegularButton)
END_MESSAGE_MAP()

namespace {

constexpr BYTE kDotted = 170;
constexpr long long kSlowMs = 10;

// Built on the first call, so no log object exists until something slow is reported.
CQVLog& ChartLog() {
    static CQVLog log("TickBAChartWnd");
    return log;
}

// Read again for each notification and paint, so a changed setting takes effect without a restart.
// Without app services timing stays off.
bool LogPerformance() {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// The steady clock cannot jump when the system time is set. The cast cuts to whole milliseconds,
// so 10.9 ms counts as 10 and is not logged.
long long MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

// The symbol types that carry the third series, TickBAItem::c. Rebuild, ValueRows and DrawChart
// must agree on this test, or the scale, the rows and the lines would not match.
bool IsTwoOrEleven(int type) { return type == 2 || type == 11; }

// A tick value, missing read as 0.
int Field(CStockKey* key, int kind, int index, int field) {
    // Without this the missing marker's own number would enter the sums and the scale.
    const int v = key->GetTickField(kind, index, field);
    return v == QV_MISSING ? 0 : v;
}

} // namespace

// ---- rules ----

int CTickBAChartWnd::TickKindOf(int symbolType) {
    // The kind also decides how buckets are filled: TICK_TRADE ticks are added up by side,
    // TICK_MARKET_STATS ticks are taken as they stand. 0 means the chart has nothing to show:
    // Rebuild reads nothing and Paint writes the unavailable text.
    if (symbolType == 1) return TICK_TRADE;
    if (symbolType == 2 || symbolType == 4 || symbolType == 6 || symbolType == 9) return TICK_MARKET_STATS;
    return 0;
}

UINT CTickBAChartWnd::LegendDiffLabelOf(int symbolType) {
    if (IsTwoOrEleven(symbolType)) return 40433;
    if (symbolType == 6 || symbolType == 9) return 40439;
    return 40436;
}

// Unpacks trade times written as HHMMhhmm into start and end seconds of the day. For symbol type
// 1, 9001330 gives hh 9, mm 0, eh 13, em 30: the start is 32400 and the end, with 5 extra minutes,
// is 815 * 60 = 48900, or 13:35.
CTickBAChartWnd::Sessions CTickBAChartWnd::SessionsOf(const int tradeTimes[3], int symbolType) {
    Sessions s;
    const int extra = symbolType == 2 || symbolType == 3 || symbolType == 11 ? 10 : 5;
    int n = 1;
    // A third time counts only when there is a second one.
    if (tradeTimes[1] != -1) n = tradeTimes[2] != -1 ? 3 : 2;
    s.count = n;
    for (int i = 0; i < n; ++i) {
        const int v = tradeTimes[i];
        const int hh = v / 1000000, mm = v / 10000 % 100, eh = v / 100 % 100, em = v % 100;
        // The first session keeps its opening minutes; a later one starts on its full hour.
        s.start[i] = i == 0 ? hh * 3600 + mm * 60 : hh * 3600;
        // The first of several sessions ends on its closing minute. A lone session and the later
        // ones get the extra minutes, so ticks that arrive shortly after the close still fall
        // inside.
        const int x = i == 0 && n > 1 ? 0 : extra;
        s.end[i] = (eh * 60 + em + x) * 60;
    }
    return s;
}

// Widens the range so that a fifth of it, the distance between two level lines, is a round number.
// With low 0 and high 535, c is 50: 535 is no multiple, so high becomes 585 and then climbs by 1
// until a fifth of it is 150, at 750. An empty scale of 0 and 0 stays as it is.
void CTickBAChartWnd::RoundScale(double& low, double& high) {
    double u = 1;
    if (high > 100 && high < 1000) u = 10;
    else if (high >= 1000 && high < 100000) u = 100;
    else if (high >= 100000) u = 1000;
    const long long c = static_cast<long long>(5 * u);
    if (static_cast<long long>(high - low) % c != 0) high += static_cast<double>(c);
    // The guard ends the search after a million steps even if no round fifth is found.
    for (int guard = 0; guard < 1000000 && static_cast<long long>((high - low) * 0.2) % c != 0; ++guard) high += 1;
    high = std::trunc(high);
    low = std::trunc(low);
}

// Maps a bucket key, in seconds of the day, to a pixel. Sessions are laid end to end, so the break
// between them takes no width. With 9:00 to 12:00 and 13:00 to 16:05 the total is 21900 seconds;
// on a chart 730 wide, 13:00 lands at left + 1 + 730 * 10800 / 21900 = left + 361, the same pixel
// as 12:00.
int CTickBAChartWnd::MinuteX(const Sessions& s, int minute, int left, int right, bool first) {
    const double w = right - left;
    // The first bucket is pinned to the left edge whatever its time, so the curve begins at the
    // border.
    if (first || minute <= 0 || s.count <= 0) return left + 1;
    const int l0 = s.end[0] - s.start[0];
    if (s.count == 1) {
        if (l0 <= 0) return left + 1;
        const int x = left + 1 + static_cast<int>(w * (minute - s.start[0]) / l0);
        // Minutes before the opening or after the end stay on the chart's edges.
        return std::clamp(x, left, right - 1);
    }
    const int l1 = s.end[1] - s.start[1];
    const int total = l0 + l1 + (s.count == 3 ? s.end[2] - s.start[2] : 0);
    if (total <= 0) return left + 1;
    if (minute >= s.start[0] && minute <= s.end[0]) return left + 1 + static_cast<int>(w * (minute - s.start[0]) / total);
    if (s.count == 2 || (minute >= s.start[1] && minute <= s.end[1]))
        return left + 1 + static_cast<int>(w * (l0 + (minute - s.start[1])) / total);
    return left + 1 + static_cast<int>(w * (l0 + l1 + (minute - s.start[2])) / total);
}

// ---- window ----

CTickBAChartWnd::CTickBAChartWnd() = default;

void CTickBAChartWnd::LoadSessions() {
    m_sessions = Sessions{};
    // Without a key the chart keeps a single default session, so the count is 1 rather than 0.
    m_sessions.count = 1;
    CStockKey* key = GetStockKey();
    if (!key) return;
    int times[3] = {key->GetTradeTime(0), key->GetTradeTime(1), key->GetTradeTime(2)};
    if (times[0] == -1) {
        // With a count of 0 MinuteX puts each bucket at the left edge and the hour axis is not
        // drawn.
        m_sessions.count = 0;
        return;
    }
    if (times[1] == -1) times[2] = -1;
    m_sessions = SessionsOf(times, key->GetSymbolType());
}

// Reads the ticks not yet in a bucket, or all of them after a clear. Returns TRUE when the scale
// changed, which tells the caller that old pixels no longer fit and that repainting the right end
// is not enough.
BOOL CTickBAChartWnd::Rebuild(BOOL clear) {
    const double oldLow = m_scaleLow, oldHigh = m_scaleHigh;
    if (clear) {
        m_items.clear();
        m_maxAbsDiff = 0;
        m_cacheIndex = -1;
    }
    // endTick is the index after the last tick taken, so the next call goes on exactly there.
    const int start = m_items.empty() ? 0 : m_items.back().endTick;
    m_noRise = true;
    CStockKey* key = GetStockKey();
    const int type = key ? key->GetSymbolType() : 0;
    const int kind = TickKindOf(type);
    if (!key || kind == 0) return FALSE;
    const int n = key->GetTickCurrentIndex(kind);
    if (n <= 0) {
        // No ticks (any more): an empty scale.
        m_scaleLow = m_scaleHigh = 0;
        // Reports a change only if there was a scale on screen to remove.
        return oldLow != 0 || oldHigh != 0 ? TRUE : FALSE;
    }
    if (start >= n) return FALSE;
    try {
        // There can be no more buckets than ticks, so the loop never has to grow the vector. A
        // shortage of memory shows up here, where the buckets can be dropped, and the next call
        // starts again at tick 0.
        m_items.reserve(static_cast<size_t>(n));
    } catch (...) {
        m_items.clear();
        return FALSE;
    }
    const int exch = key->GetExchID();
    // Mode 2 takes its values from the statistics of the whole market less its two sub-markets,
    // instead of from the ticks themselves.
    const bool fromStats = kind == TICK_MARKET_STATS && m_mode == 2 && HasModeButtons(type);
    if (fromStats) {
        // All three kinds are brought up to date first, because the rows are later read side by
        // side with one index.
        key->UpdateTick(TICK_STATS_WHOLE, 0, 0);
        key->UpdateTick(TICK_SUB_MARKET1, 0, 0);
        key->UpdateTick(TICK_SUB_MARKET2, 0, 0);
    }
    const int statCount = fromStats ? key->GetTickCurrentIndex(TICK_STATS_WHOLE) : 0;
    // Starts at 0 in an incremental call too: the first new tick walks through the earlier rows
    // and so finds the statistics in force at its time.
    int readPos = 0;
    // The statistics of the last whole minute read; a tick between whole
    // minutes keeps them (none before the first).
    double statA = 0, statB = 0, statC = 0;
    double hi = 0, lo = 0;
    for (int i = start; i < n; ++i) {
        const int t = key->GetTickField(kind, i, FID_TIME);
        // Only times from 1 to 86400 are seconds of a day. A skipped tick opens no bucket.
        if (t == QV_MISSING || t < 1 || t > 86400) continue;
        // On these exchanges ticks after the second session's end are dropped; the next line drops
        // those after the first session's end for another group.
        if ((exch == 7 || exch == 8 || exch == 9) && m_sessions.count > 1 && t > m_sessions.end[1]) continue;
        if ((exch == 1 || exch == 2 || exch == 3) && t > m_sessions.end[0]) continue;
        // Cuts to the start of the minute: 32465, which is 9:01:05, becomes 32460.
        int minute = t / 60 * 60;
        // A key of 0 would be treated as no time by MinuteX and skipped by the drawing loops, so
        // the first minute of the day gets key 1.
        if (minute <= 1) minute = 1;
        double pa = 0, pb = 0, pc = 0;
        bool rise = false;
        if (kind == TICK_TRADE) {
            CString sideText;
            key->GetTickFieldString(kind, i, FID_SIDE, sideText);
            // Side 2 adds to a and side 1 to b. A trade of another side counts for neither but
            // still extends or opens its bucket.
            const int side = std::atoi(sideText.GetString());
            const int vol = Field(key, kind, i, FID_VOLUME);
            if (side == 2) pa = vol;
            else if (side == 1) pb = vol;
            rise = pa - pb > 0;
        } else if (fromStats) {
            // Moves on to the newest whole-minute row that is not later than the tick. With rows
            // at 32400, 32460 and 32520 and a tick at 32465, the row at 32460 is used.
            while (readPos < statCount) {
                const int st = key->GetTickField(TICK_STATS_WHOLE, readPos, FID_TIME);
                if (st == 0 || st == QV_MISSING || st % 60 != 0) {
                    ++readPos;
                    continue;
                }
                // The later row is left unread, so that it is still there for a tick that reaches
                // its time.
                if (st > t) break;
                auto part = [&](int field) {
                    return static_cast<double>(Field(key, TICK_STATS_WHOLE, readPos, field)) -
                           Field(key, TICK_SUB_MARKET1, readPos, field) - Field(key, TICK_SUB_MARKET2, readPos, field);
                };
                statA = part(FID_STAT_BID_VOLUME);
                statB = part(FID_STAT_ASK_VOLUME);
                statC = IsTwoOrEleven(type) ? part(FID_STAT_TRADE_VOLUME) : 0;
                ++readPos;
            }
            pa = statA;
            pb = statB;
            pc = statC;
            rise = pa > pb;
        } else {
            pa = Field(key, kind, i, FID_STAT_BID_VOLUME);
            pb = Field(key, kind, i, FID_STAT_ASK_VOLUME);
            pc = IsTwoOrEleven(type) ? Field(key, kind, i, FID_STAT_TRADE_VOLUME) : 0;
            rise = pa > pb;
        }
        if (rise) m_noRise = false;
        // Just the newest bucket is compared, so ticks are expected in time order. A tick that
        // steps back to an earlier minute would open a second bucket with the same key.
        if (m_items.empty() || m_items.back().key != minute) {
            TickBAItem item;
            item.key = minute;
            item.firstTick = i;
            item.endTick = i + 1;
            // A trade tick holds one trade's volume, so a new bucket starts from the totals of the
            // one before: after a = 300, a side 2 trade of 20 opens the next minute with 320.
            // Statistics are already complete values and simply replace what was there.
            if (kind == TICK_TRADE) {
                const TickBAItem* prev = m_items.empty() ? nullptr : &m_items.back();
                item.a = (prev ? prev->a : 0) + pa;
                item.b = (prev ? prev->b : 0) + pb;
                item.c = 0;
            } else {
                item.a = pa;
                item.b = pb;
                item.c = pc;
            }
            item.d = item.a - item.b;
            m_items.push_back(item);
        } else {
            TickBAItem& item = m_items.back();
            item.endTick = i + 1;
            if (kind == TICK_TRADE) {
                item.a += pa;
                item.b += pb;
            } else {
                // The last tick of the minute wins, so the bucket ends up with the minute's
                // closing values.
                item.a = pa;
                item.b = pb;
                item.c = pc;
            }
            item.d = item.a - item.b;
        }
        const TickBAItem& last = m_items.back();
        // hi and lo begin at 0, so the range takes in the zero line even when all values lie on
        // one side of it.
        hi = std::max({hi, last.a, last.b});
        lo = std::min({lo, last.a, last.b});
        if (IsTwoOrEleven(type)) {
            hi = std::max(hi, last.c);
            lo = std::min(lo, last.c);
        }
        // Measured after each tick, so it also covers peaks inside a minute. It only grows between
        // clears, and the bars are drawn relative to it.
        m_maxAbsDiff = std::max(m_maxAbsDiff, static_cast<int>(std::fabs(last.d)));
    }
    // Ticks skipped at the end count as read too; otherwise each later call would go through them
    // again.
    if (!m_items.empty()) m_items.back().endTick = std::max(m_items.back().endTick, n);
    // Leaves 7 percent of room above the highest line before rounding: 500 becomes 535, and
    // RoundScale makes that 750.
    m_scaleHigh = hi * 1.07;
    m_scaleLow = lo - lo * 0.07;
    RoundScale(m_scaleLow, m_scaleHigh);
    return oldLow != m_scaleLow || oldHigh != m_scaleHigh ? TRUE : FALSE;
}

// Starts over for a new symbol. The ticks are fetched and the sessions loaded before Rebuild,
// which reads the first and filters by the end times of the second.
void CTickBAChartWnd::OnSymbolChanged() {
    m_scaleLow = m_scaleHigh = 0;
    m_items.clear();
    CStockKey* key = GetStockKey();
    const int kind = key ? TickKindOf(key->GetSymbolType()) : 0;
    if (key && kind) key->UpdateTick(kind, 0, 0);
    LoadSessions();
    Rebuild(TRUE);
    ShowModeButtons(key && HasModeButtons(key->GetSymbolType()));
    CToolMgr* mgr = GetToolMgr();
    // A tool that is switched on is given the last bucket at once, and nothing while there are no
    // buckets.
    if (mgr && mgr->IsToolOn(this) && !m_items.empty()) FeedToolLast(FALSE, FALSE, FALSE);
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTickBAChartWnd::OnShowChild(BOOL shown) {
    // A child that becomes visible loads everything again, so changes made while it was hidden
    // need no tracking.
    if (shown) OnSymbolChanged();
}

// Empties the chart without reading anything. With no buckets the resume point is tick 0, so the
// next tick notification finds all ticks new and fills the chart again.
void CTickBAChartWnd::OnDataReload() {
    CToolMgr* mgr = GetToolMgr();
    if (!mgr) return;
    if (mgr->IsToolOn(this)) {
        CancelTool();
        AttachTool();
        m_valueShown = TRUE;
    }
    m_scaleLow = m_scaleHigh = 0;
    m_items.clear();
    m_maxAbsDiff = 0;
    m_cacheIndex = -1;
    if (GetSafeHwnd()) {
        Invalidate(FALSE);
        // Paints now instead of waiting for the message loop, so the old curve disappears right
        // away.
        UpdateWindow();
    }
}

void CTickBAChartWnd::OnToolActivate(BOOL active) { CTickBAChartBase::OnToolActivate(active); }

// Chooses the cheapest update a notification allows: refresh the key's ticks, extend the last
// buckets, or rebuild from tick 0. Data of another symbol is ignored, and without a key the window
// is only repainted.
void CTickBAChartWnd::OnVDDataNotify(WPARAM kind, LPARAM, BOOL forThisSymbol) {
    const bool timed = LogPerformance();
    const auto t0 = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    CStockKey* key = GetStockKey();
    if (!key) {
        if (GetSafeHwnd()) Invalidate(FALSE);
        return;
    }
    if (!forThisSymbol) return;
    const int type = key->GetSymbolType();
    const int tickKind = TickKindOf(type);
    // Used when existing buckets can no longer be trusted to match the ticks. If the pane is
    // holding back its repaints, only the pending flag is set, and neither the tool nor the window
    // is touched.
    auto fullRebuild = [&] {
        m_scaleLow = m_scaleHigh = 0;
        Rebuild(TRUE);
        LoadSessions();
        if (IsPaneRepaintDeferred()) {
            SetPaneRepaintPending(TRUE);
            return;
        }
        FeedToolLast(FALSE, TRUE, FALSE);
        if (GetSafeHwnd()) Invalidate(FALSE);
    };
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        // Only the key is refreshed. The buckets follow with the next tick notification, whose
        // test against endTick notices the additional ticks.
        if (tickKind) key->UpdateTick(tickKind, 0, 0);
        break;
    case VDS_QUOTE: fullRebuild(); break;
    // The service sends new ticks that came with a new quote as one
    // notification of both.
    case VDS_QUOTE_TICK:
    case VDS_TICK: {
        if (!tickKind) break;
        // The pane's children share one key: a tick another child took
        // first is still new to this chart.
        const int endTick = m_items.empty() ? 0 : m_items.back().endTick;
        bool updated = key->IsTickUpdated(tickKind) != FALSE || key->GetTickCurrentIndex(tickKind) > endTick;
        if (m_mode == 2 && HasModeButtons(type)) updated = updated || key->IsTickUpdated(TICK_STATS_WHOLE);
        if (!updated) break;
        key->UpdateTick(tickKind, 0, 0);
        // A new scale moves every line point vertically, so the whole chart is repainted and the
        // cached starting bucket is given up. With the same scale the older pixels still hold.
        if (Rebuild(FALSE)) {
            m_cacheIndex = -1;
            Repaint();
        } else if (!IsPaneRepaintDeferred()) {
            InvalidateRightEnd();
        }
        if (IsPaneRepaintDeferred()) SetPaneRepaintPending(TRUE);
        else FeedToolLast(FALSE, TRUE, FALSE);
        break;
    }
    case VDS_TICK_RELOAD:
    case 19:
        // Reloaded ticks may differ from those already added up, so the buckets are built afresh
        // rather than extended.
        if (tickKind && key->IsTickUpdated(tickKind)) {
            key->UpdateTick(tickKind, 0, 0);
            fullRebuild();
        }
        break;
    default: break;
    }
    if (timed) {
        const long long ms = MsSince(t0);
        // On whole milliseconds this is the same limit as ms > kSlowMs in OnDraw.
        if (ms >= 11)
            ChartLog().Write(64, "[%s]TickBAChartWnd OnVDDataNotify over elapse([%d]millisecs, message=[%d])!",
                             key->GetID().GetString(), static_cast<int>(ms), static_cast<int>(kind));
    }
}

// Invalidates the strip from the last pixel column before the newest bucket's, and remembers a
// bucket further left to draw from. With buckets at x 96, 98, 99 and 100 the strip runs from 99 to
// 102 and the bucket at 96 is cached, so the line enters the strip from outside and joins the old
// pixels.
void CTickBAChartWnd::InvalidateRightEnd() {
    if (!GetSafeHwnd() || m_items.empty()) return;
    CRect u;
    u.UnionRect(&m_rcLines, &m_rcBars);
    // Before the first layout there is no area to narrow down to, so the whole window is
    // repainted.
    if (u.IsRectEmpty()) {
        Invalidate(FALSE);
        return;
    }
    const int last = static_cast<int>(m_items.size()) - 1;
    const int lastX = ItemX(last);
    // If no bucket lies further left, the strip covers the chart from its left edge and the cache
    // stays at -1, which makes the drawing begin with the first bucket.
    int left = u.left;
    m_cacheIndex = -1;
    // Several minutes can share a pixel on a narrow chart, so the search compares pixels and not
    // indexes.
    for (int i = last - 1; i >= 0; --i) {
        const int x = ItemX(i);
        if (x <= lastX - 1) {
            left = x;
            for (int j = i - 1; j >= 0; --j) {
                const int xj = ItemX(j);
                if (xj <= x - 2) {
                    m_cacheIndex = j;
                    m_cacheX = xj;
                    break;
                }
            }
            break;
        }
    }
    CRect r(std::max(left, static_cast<int>(u.left)), u.top, std::min(lastX + 2, static_cast<int>(u.right)), u.bottom);
    InvalidateUnlessPending(this, &r, FALSE);
}

void CTickBAChartWnd::ModeCommand(int mode) {
    if (!TakeModeCommand(mode)) return;
    if (CTickModeData* data = GetHostModeData()) {
        // The choice goes into the page's data and the pane is marked as modified, so that the
        // stored mode and the chart agree.
        data->SetSubMarket(mode);
        if (CTickPaneWnd* pane = FindHostTickPane(nullptr)) pane->SetPageModified(2, 0, 0);
    }
    // The old buckets hold values of the other mode's source and cannot be extended, hence the
    // clear.
    Rebuild(TRUE);
    Invalidate(FALSE);
}

void CTickBAChartWnd::OnAllButton() { ModeCommand(1); }
void CTickBAChartWnd::OnRegularButton() { ModeCommand(2); }

void CTickBAChartWnd::OnSize(UINT type, int cx, int cy) {
    // The cached x belongs to the old width.
    m_cacheIndex = -1;
    CWnd::OnSize(type, cx, cy);
}

// ---- geometry for the tools ----

int CTickBAChartWnd::ItemX(int index) {
    // An index outside the buckets gives the left edge, so a caller may ask even when the chart is
    // empty.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return m_rcChart.left + 1;
    return MinuteX(m_sessions, m_items[static_cast<size_t>(index)].key, m_rcChart.left, m_rcChart.right, index == 0);
}

// Gives a tool the rectangle and value range of an area: 0 is the lines, 1 the difference bars,
// and other numbers both together with a range of 0 to 0.
BOOL CTickBAChartWnd::GetAreaGeometry(int area, RECT* rect, double* low, double* high) {
    if (m_rcChart.IsRectEmpty() && GetSafeHwnd() && GetHostModeData()) {
        // Not painted yet: the layout the next paint makes.
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        Layout(&dc, client, false);
    }
    RECT r{};
    double lo = 0, hi = 0;
    const double l = std::trunc(m_scaleLow), h = std::trunc(m_scaleHigh);
    if (area == 0) {
        r = m_rcLines;
        lo = l;
        hi = h;
    } else if (area == 1) {
        // Starts at the bottom of the lines and not at m_rcBars.top, because the bar rectangle
        // reaches up into the line area and the two tool areas would overlap.
        r = RECT{m_rcBars.left, m_rcLines.bottom, m_rcBars.right, m_rcBars.bottom};
        // The bar area has a nominal range, a fifth of the line range below its low: a scale of 0
        // to 750 gives -150 to 0.
        lo = std::trunc(l - (h - l) * 0.2);
        hi = l;
    } else {
        r = RECT{m_rcLines.left, m_rcLines.top, m_rcLines.right, m_rcBars.bottom};
    }
    if (rect) *rect = r;
    if (low) *low = lo;
    if (high) *high = hi;
    return TRUE;
}

int CTickBAChartWnd::SavedMode(CTickModeData* data) { return data ? data->GetSubMarket() : 0; }

CString CTickBAChartWnd::KeyText(int key, bool) {
    // The key is a second of the day, so 32460 reads 09:01:00.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", key / 3600, key / 60 % 60, key % 60);
    return CString(buf);
}

// Fills three parallel lists, one entry per row. The difference must stay last, because DrawLegend
// replaces the last label. Types without the third series leave out 2 in the which list.
void CTickBAChartWnd::ValueRows(std::vector<UINT>& labels, std::vector<int>& colours, std::vector<int>& which) {
    const int type = SymbolType();
    // The difference row shares its colours with the bars: 132 for those above zero, 133 for those
    // below.
    const int dColour = m_noRise ? 133 : 132;
    if (IsTwoOrEleven(type)) {
        labels = {40430, 40431, 40432, kStrDiff};
        colours = {28, 29, 78, dColour};
        which = {0, 1, 2, 3};
    } else if (type == 6 || type == 9) {
        labels = {40437, 40438, kStrDiff};
        colours = {28, 29, dColour};
        which = {0, 1, 3};
    } else {
        labels = {40434, 40435, kStrDiff};
        colours = {28, 29, dColour};
        which = {0, 1, 3};
    }
}

// ---- painting ----

CString CTickBAChartWnd::YLabelText(double value) {
    CStockKey* key = GetStockKey();
    if (!key) return CString();
    CString text;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, value, FID_VOLUME,
                     key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr,
                     key->GetSymbolType() == 2 ? 1 : 0);
    return text;
}

// Width of the strip left of the chart: the widest of the six level labels, but at least two
// digits, plus a margin. It depends on the scale, so a new scale can shift the chart's left edge
// and with it all x positions.
int CTickBAChartWnd::LabelWidth(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetSmallerFont(1) : nullptr;
    if (!GetStockKey() || !font) return 0;
    int w = 2 * font->CalcTextSize(dc, CString("0")).cx;
    if (m_scaleHigh != 0) {
        for (int k = 0; k <= 5; ++k)
            w = std::max(w, static_cast<int>(font->CalcTextSize(dc, YLabelText(m_scaleLow + k * (m_scaleHigh - m_scaleLow) * 0.2)).cx));
    }
    return w + font->CalcTextSize(dc, CString(".0")).cx + 4;
}

// Works from top to bottom, each rectangle building on the ones before: button row, legend, chart,
// time axis, label strip, and last the split between lines and bars. It needs the current scale
// for the label width and the band.
void CTickBAChartWnd::Layout(CDC* dc, const CRect& client, bool background) {
    CTickModeData* data = GetHostModeData();
    CFontRef* text = data ? data->GetFont(0) : nullptr;
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    const int textH = text ? text->CalcTextSize(dc, CString("國")).cy + 2 : 14;
    const int digitH = digit ? digit->CalcTextSize(dc, CString("0")).cy : 12;
    const int labelW = LabelWidth(dc);
    const int type = SymbolType();
    const int rowH = std::max({textH, digitH, 18});
    const int off = background ? 1 : 0;
    if (HasModeButtons(type) && m_btnAll && m_btnRegular) {
        m_rcTopRow = CRect(client.left, client.top + 1 + off, client.right, client.top + rowH + 1 + off);
        m_rcLegend = CRect(client.left + labelW, m_rcTopRow.bottom + 2, client.right, m_rcTopRow.bottom + 2 + textH);
    } else {
        m_rcTopRow.SetRectEmpty();
        m_rcLegend = CRect(client.left + labelW, client.top, client.right, client.top + textH);
    }
    int right = client.right - 3;
    if (type == 11 && digit) right = client.right - digit->CalcTextSize(dc, CString(":00")).cx;
    // Leaves one and a half digit heights for the hour labels, but keeps the chart at least 2
    // pixels high in a very low window.
    const int bottom = std::max(m_rcLegend.bottom + 2, static_cast<int>(client.bottom - digitH * 3 / 2));
    m_rcChart = CRect(client.left + labelW, m_rcLegend.bottom, right, bottom);
    m_axisTop = m_rcChart.bottom + digitH / 2 < client.bottom - digitH ? m_rcChart.bottom + digitH / 2
                                                                       : client.bottom - digitH;
    m_rcTimeAxis = CRect(client.left, m_axisTop, client.right, client.bottom);
    m_rcYLabels = CRect(client.left, m_rcChart.top, client.left + labelW, client.bottom);
    // The line area and the difference band under it.
    const double g = std::max(m_scaleHigh, std::fabs(m_scaleLow)), t = std::max(m_scaleLow, 0.0);
    const int h = m_rcChart.Height();
    // The band is about a sixth of the chart height. With a scale of 0 to 750 and h = 300 it is
    // 125 * 300 / 750 = 50: the lines end 50 pixels above the bottom and the bars take the lowest
    // 100.
    m_band = g - t > 0 ? static_cast<int>(std::trunc(std::trunc(t + (g - t) / 6) * h / (g - t))) : 0;
    m_band = std::clamp(m_band, 0, std::max(h / 2, 0));
    m_rcLines = m_rcChart;
    m_rcLines.bottom -= m_band;
    // Two bands high, so its middle is the bottom of the line area. That is the zero line:
    // positive bars rise into the line area and negative ones hang below it.
    m_rcBars = CRect(m_rcChart.left, m_rcChart.bottom - 2 * m_band, m_rcChart.right, m_rcChart.bottom);
}

void CTickBAChartWnd::DrawLegend(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CFontRef* font = data ? data->GetFont(0) : nullptr;
    CColorSet* scheme = GetColorScheme();
    if (!font || !scheme) return;
    std::vector<UINT> labels;
    std::vector<int> colours, which;
    ValueRows(labels, colours, which);
    // The legend names the difference by its own series' text; the data
    // window and the status line use the common one (40443).
    labels.back() = LegendDiffLabelOf(SymbolType());
    CFont* old = dc->SelectObject(font->GetFont());
    const int dash = font->CalcTextSize(dc, CString("-")).cx;
    // Each label has its dash to the left of x, so the first one starts a dash's width in.
    int x = m_rcLegend.left + dash;
    dc->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < labels.size(); ++i) {
        const CString label = CStrUtil::LoadResourceString(labels[i]);
        dc->SetTextColor(scheme->GetColor(colours[i]));
        CRect dashBox(x - dash, m_rcLegend.top, x, m_rcLegend.bottom);
        dc->DrawText("-", &dashBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        const int w = font->CalcTextSize(dc, label).cx;
        CRect box(x, m_rcLegend.top, std::min(x + w, static_cast<int>(m_rcLegend.right)), m_rcLegend.bottom);
        dc->DrawText(label, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // One dash width is the gap and the other holds the next label's dash.
        x += w + 2 * dash;
    }
    dc->SelectObject(old);
}

// Finds the bucket from which a partial repaint must draw. It has to lie left of the clip, or the
// segment that crosses the clip's edge would be missing. A clip as wide as the chart, or no cached
// bucket, means starting at 0.
int CTickBAChartWnd::DrawStartIndex(const CRect& clip) {
    const int n = static_cast<int>(m_items.size());
    if (n == 0 || clip.Width() >= m_rcChart.Width() || m_cacheIndex < 0) return 0;
    if (m_cacheIndex < n && m_cacheX < clip.left) return m_cacheIndex;
    // Reached when the clip reaches further left than the cached bucket, as when another window
    // uncovered part of the chart.
    for (int i = n - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)].key > 0 && ItemX(i) < clip.left - 2) return i;
    return 0;
}

// Draws the full hours. The counter i runs across all sessions: with 9:00 to 12:00 and 13:00 to
// 16:05, H1 is 3 and F is 7, so i from 0 to 3 gives 9 to 12 and i from 4 to 7 gives 13 to 16.
void CTickBAChartWnd::DrawHourAxis(CDC* dc) {
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    CColorSet* scheme = GetColorScheme();
    const Sessions& s = m_sessions;
    if (!digit || !scheme || s.count <= 0) return;
    const int l0 = s.end[0] - s.start[0];
    const int l1 = s.count > 1 ? s.end[1] - s.start[1] : 0;
    const int l2 = s.count > 2 ? s.end[2] - s.start[2] : 0;
    const int total = l0 + l1 + l2;
    if (l0 <= 0 || total <= 0) return;
    const int F = s.count == 1 ? l0 / 3600 : total / 3600 + 1;
    const int H1 = l0 / 3600, H2 = (l0 + l1) / 3600;
    const int w = m_rcChart.Width();
    // The sections of the axis, one per session in proportion to its length.
    const int sec0R = m_rcChart.left + static_cast<int>(static_cast<double>(w) * l0 / total);
    const int sec1R = sec0R + static_cast<int>(static_cast<double>(w) * l1 / total);
    int prevRight = m_rcTimeAxis.left;
    for (int i = 0; i <= F; ++i) {
        // A session that opens at 8:45 has its hour 8 before the start of the axis, so that mark
        // is left out.
        if (i == 0 && s.start[0] % 3600 != 0) continue;
        int hour = 0, secL = m_rcChart.left, secR = m_rcChart.right, ss = s.start[0], se = s.end[0];
        if (s.count == 1 || i <= H1) {
            hour = s.start[0] / 3600 + i;
            if (s.count > 1) secR = sec0R;
        } else if (s.count == 2 || i <= H2) {
            // Skips the second session's opening hour when it equals the hour in which the first
            // one ended, which is already marked.
            if (s.start[1] / 3600 + i == H1 + s.end[0] / 3600 + 1) continue;
            hour = s.start[1] / 3600 + i - H1 - 1;
            secL = sec0R;
            secR = s.count == 2 ? m_rcChart.right : sec1R;
            ss = s.start[1];
            se = s.end[1];
        } else {
            hour = s.start[2] / 3600 + i - H2 - 1;
            if (hour == s.end[1] / 3600) continue;
            secL = sec1R;
            ss = s.start[2];
            se = s.end[2];
        }
        if (se <= ss) continue;
        const int m = hour * 3600;
        const int cx = std::clamp(secL + 1 + static_cast<int>(static_cast<double>(secR - secL) * (m - ss) / (se - ss)),
                                  secL, std::max(secL, secR - 1));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d:00", hour);
        const CString label(buf);
        const int lw = digit->CalcTextSize(dc, label).cx;
        const int left = cx - lw / 2;
        // A label that would touch the previous one is dropped, but its hour line is still drawn,
        // so a narrow chart loses text and not its grid.
        if (left > prevRight) {
            prevRight = left + lw;
            if (!(s.count == 2 && i == H1 + 1))
                DrawCellText(dc, label, left, m_axisTop, &m_rcTimeAxis, digit, scheme->GetColor(74),
                             scheme->GetColor(20), ETO_CLIPPED);
        }
        // The first hour lies on the border, and the first mark of the second session on the joint
        // with the end of the first, so neither needs a line.
        const bool skipLine = i == 0 || (s.count >= 2 && i == H1 + 1);
        if (!skipLine && m_rcChart.Height() >= 1)
            CDrawFunc::DrawArtLine(dc, cx, m_rcChart.top + 1, cx, m_rcChart.bottom - 1, kDotted, scheme->GetColor(73),
                                   scheme->GetColor(20));
    }
}

void CTickBAChartWnd::DrawChart(CDC* dc, const CRect& clip) {
    CColorSet* scheme = GetColorScheme();
    CTickModeData* data = GetHostModeData();
    CFontRef* digit = data ? data->GetSmallerFont(1) : nullptr;
    if (!scheme || !data || m_rcChart.Width() <= 0 || m_rcChart.Height() <= 0) return;
    CDrawFunc::DrawChartBorder(dc, m_rcChart, scheme->GetColor(70), 1);
    CRect inner = m_rcChart;
    inner.DeflateRect(1, 1);
    dc->FillSolidRect(&inner, scheme->GetColor(41));
    dc->SetBkMode(TRANSPARENT);
    // Must be the same g and t as in Layout, or the lines would not fit the area that was cut out
    // for them.
    const double g = std::max(m_scaleHigh, std::fabs(m_scaleLow)), t = std::max(m_scaleLow, 0.0);
    const int lineBottom = m_rcLines.bottom, top = m_rcChart.top;
    // The value levels.
    if (digit && g - t > 0) {
        const int h = digit->GetHeight();
        if (h * 4 / 3 < m_rcChart.Height()) {
            // Chosen so that the lowest level passes the spacing test: its distance is h + 2, and
            // h + 1 is required.
            int last = lineBottom + h + 2;
            for (int k = 0; k <= 5; ++k) {
                const double v = std::trunc(t + (g - t) * k * 0.2);
                int y = m_scaleHigh != 0 ? lineBottom - static_cast<int>((lineBottom - top) * v / m_scaleHigh) : lineBottom;
                y = std::max(y, top);
                // Levels go from bottom to top, and one without room for its label above the last
                // drawn level is left out.
                if (last - y < h + 1) continue;
                if (k < 5) {
                    // Gives way to the top level, which always lies on the border and therefore
                    // gets a label but no line.
                    if (y - top < h + 1) continue;
                    CDrawFunc::DrawArtLine(dc, m_rcChart.left + 1, y, m_rcChart.right, y, kDotted, scheme->GetColor(73),
                                           scheme->GetColor(20));
                }
                if ((g - t) * 0.2 != 0 || k == 0) {
                    const CString text = YLabelText(m_scaleLow + k * (g - t) * 0.2);
                    const int w = digit->CalcTextSize(dc, text).cx;
                    const int right = m_rcChart.left - 2;
                    // Centred on its level, kept inside the label strip.
                    const int boxTop = std::max(y - h / 2, static_cast<int>(m_rcYLabels.top));
                    CRect box(right - w, boxTop, right, boxTop + h);
                    DrawCellText(dc, text, box.left, box.top, &m_rcYLabels, digit, scheme->GetColor(21),
                                 scheme->GetColor(20), ETO_CLIPPED);
                }
                last = y;
            }
        }
    }
    DrawHourAxis(dc);
    if (m_items.empty()) return;
    const int first = DrawStartIndex(clip);
    // The difference bars about the zero line.
    if (m_band > 0 && m_maxAbsDiff > 0) {
        const int zero = m_rcChart.bottom - m_band;
        for (size_t i = static_cast<size_t>(first); i < m_items.size(); ++i) {
            const TickBAItem& it = m_items[i];
            if (it.key <= 0 || (m_sessions.count > 0 && it.key > m_sessions.end[0])) continue;
            const int x = ItemX(static_cast<int>(i));
            const int d = static_cast<int>(it.d);
            if (d > 0) {
                // The largest difference fills the band and the others are in proportion: with a
                // band of 50 and a maximum of 400, a difference of 200 is 25 pixels high.
                const int hgt = std::min(static_cast<int>(std::trunc(static_cast<double>(zero - m_rcBars.top) * d / m_maxAbsDiff)), m_band);
                CDrawFunc::DrawChartBorder(dc, CRect(x, zero - hgt, x + 1, zero), scheme->GetColor(132), 1);
            } else if (d < 0) {
                const int hgt = std::min(static_cast<int>(std::trunc(static_cast<double>(m_rcBars.bottom - zero) * -d / m_maxAbsDiff)), m_band);
                CDrawFunc::DrawChartBorder(dc, CRect(x, zero, x + 1, zero + hgt), scheme->GetColor(133), 1);
            }
        }
    }
    // The lines.
    if (m_scaleHigh > 0 && m_rcChart.Height() > 15 && g - t > 0) {
        const int type = SymbolType();
        // Values outside the scale are held at the area's edges, so a line never runs into the
        // legend or below the zero line.
        auto yOf = [&](double v) {
            const int y = lineBottom - 1 - static_cast<int>((v - m_scaleLow) * (lineBottom - top) / (g - t));
            return std::clamp(y, top, lineBottom);
        };
        const int width = std::max(data->GetLineWidth(), 1);
        struct Series {
            int colour;
            double TickBAItem::*value;
        };
        std::vector<Series> series = {{76, &TickBAItem::a}, {77, &TickBAItem::b}};
        if (IsTwoOrEleven(type)) series.push_back({78, &TickBAItem::c});
        for (const Series& s : series) {
            CPen pen(PS_SOLID, width, scheme->GetColor(s.colour));
            CPen* old = dc->SelectObject(&pen);
            const TickBAItem& start = m_items[static_cast<size_t>(first)];
            // A full drawing rises from zero at the left border to the first value. A partial one
            // must not repeat that and begins at its starting bucket.
            if (first == 0) {
                dc->MoveTo(m_rcChart.left + 1, yOf(0));
                dc->LineTo(ItemX(0), yOf(start.*s.value));
            } else {
                dc->MoveTo(ItemX(first), yOf(start.*s.value));
            }
            for (size_t i = static_cast<size_t>(first) + 1; i < m_items.size(); ++i)
                if (m_items[i].key >= 1) dc->LineTo(ItemX(static_cast<int>(i)), yOf(m_items[i].*s.value));
            // The pen is destroyed at the end of each pass and must no longer be selected in the
            // device context by then.
            dc->SelectObject(old);
        }
    }
}

// Shared by the screen and by DrawToDC. With background set, the top row moves down a pixel, the
// buttons are printed into the target and the tool figure is left out.
void CTickBAChartWnd::Paint(CDC* dc, const CRect& client, const CRect& clip, bool background) {
    CColorSet* scheme = GetColorScheme();
    if (!scheme) return;
    dc->FillSolidRect(&client, scheme->GetColor(20));
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || TickKindOf(key->GetSymbolType()) == 0) {
        ShowModeButtons(false);
        if (data) {
            CFontRef* font = data->GetLargerFont(1);
            const CString text = CStrUtil::LoadResourceString(kStrUnavailable) + CStrUtil::LoadResourceString(kStrTitle);
            DrawCellText(dc, text, client.left, client.top, &client, font, scheme->GetColor(120), scheme->GetColor(20),
                         ETO_CLIPPED);
        }
        return;
    }
    if (!data) return;
    // Done on each paint, so the rectangles follow a changed scale, font or window size before
    // anything is drawn with them.
    Layout(dc, client, background);
    if (!m_rcTopRow.IsRectEmpty() && m_btnAll && m_btnRegular) {
        SetButtonPictures(false);
        const int top = m_rcTopRow.top + 1, h = std::max(m_rcTopRow.Height() - 2, 0);
        m_btnAll->SetWindowPos(nullptr, client.left + 2, top, 32, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_btnRegular->SetWindowPos(nullptr, client.left + 38, top, 64, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        CheckModeButtons();
        if (background) {
            // The buttons are windows of their own and would not show up in a foreign device
            // context by themselves.
            m_btnAll->Printing(dc);
            m_btnRegular->Printing(dc);
        }
    } else {
        ShowModeButtons(false);
    }
    DrawLegend(dc);
    DrawChart(dc, clip);
    if (!background) DrawToolFigure(dc);
}

void CTickBAChartWnd::OnDraw(CDC* pDC) {
    if (!pDC) return;
    const bool timed = LogPerformance();
    const auto t0 = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    CRect client;
    GetClientRect(&client);
    // Paint gets the clip as well as the client area: the layout needs the full size, and the clip
    // only limits which buckets are drawn.
    PaintClipBox(pDC, [&](CDC* dc, const CRect& clip) { Paint(dc, client, clip, false); });
    if (timed) {
        const long long ms = MsSince(t0);
        if (ms > kSlowMs) {
            CStockKey* key = GetStockKey();
            ChartLog().Write(64, "[%s]TickBAChartWnd OnDraw over elapse([%d]millisecs)!",
                             key ? key->GetID().GetString() : "", static_cast<int>(ms));
        }
    }
}

void CTickBAChartWnd::DrawToDC(CDC* pDC, int) {
    if (!pDC) return;
    // The layout made for the other target can differ from the one on screen, so the cached
    // position is not kept. Passing the client area as the clip draws every bucket.
    m_cacheIndex = -1;
    CRect client;
    GetClientRect(&client);
    Paint(pDC, client, client, true);
}
