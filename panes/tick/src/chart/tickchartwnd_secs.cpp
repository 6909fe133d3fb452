// The tick chart's seconds buckets, their worker thread and the repaint
// strips of new data.
//
// The worker owns its job: the private copy of the key, the copies of the
// sessions and the skipped ticks, the bucket array it fills, its counters and
// its stop flag. The window only reads the job after the worker posted
// message 1404 (and is joined), and releases a job only after setting its
// stop flag and joining its thread, so the worker never writes to memory the
// window freed or resized.
#include "panes/tick/chart/tickchartwnd.h"

#include "dizi/balloonhelp.h"

#include "common/frame/monitorlist.h"
#include "common/stock/quotecheck.h"
#include "dizi/fontref.h"
#include "pages/records/panerecord.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

using namespace tickchart;

namespace {

constexpr int kTickTime = 47;
constexpr int kTickPrice = 48;
constexpr int kTickVolume = 51;
constexpr int kTickTotal = 52;
constexpr int kMinuteOpen = 511;
constexpr int kMinuteHigh = 512;
constexpr int kMinuteLow = 513;
constexpr int kMinuteClose = 514;
constexpr int kMinuteVolume = 515;
// A first fold of more trades than this goes to the worker.
constexpr int kWorkerThreshold = 3000;
constexpr int kStub = 10;

CQVLog& ChartLog() {
    static CQVLog log("TickChartWnd");
    return log;
}

int g_screenWidthForTest = 0;
std::atomic<bool>* g_workerHold = nullptr;
std::atomic<bool> g_workerFail{false};
std::atomic<unsigned> g_jobSerial{0};
std::atomic<int> g_started{0}, g_delivered{0}, g_abandoned{0}, g_stopped{0};

} // namespace

struct TickChartWorkJob {
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<int> workCount{0};
    std::atomic<int> workFirst{-1};
    std::vector<TickBucket> buckets;
    unsigned serial = 0;
    int mergeSecs = 5;
    int tickCount = 0;
    int symbolType = 0;
    int subType = 0;
    CStockKey key;
    std::set<int> skip;
    Sessions sessions;
    HWND hwnd = nullptr;
};

CTickChartWnd::CTickChartWnd() {
    // Of other symbols' notifications the chart needs its benchmarks' and,
    // while its largest-volume mark moves, any one.
    SetHearsAllSymbols(false);
    m_aPriceLabels.fill(QV_MISSING);
    m_nLastField10 = m_nLastField11 = QV_MISSING;
    ResetMarks();
    ResetDrawState();
}

CTickChartWnd::~CTickChartWnd() { ReleaseWorkJob(); }

void CTickChartWnd::SetScreenWidthForTest(int width) { g_screenWidthForTest = width; }
void CTickChartWnd::SetWorkerHoldForTest(std::atomic<bool>* hold) { g_workerHold = hold; }
void CTickChartWnd::SetWorkerFailForTest(bool fail) { g_workerFail = fail; }

CTickChartWnd::WorkerStats CTickChartWnd::GetWorkerStats() {
    WorkerStats s;
    s.started = g_started.load();
    s.delivered = g_delivered.load();
    s.abandoned = g_abandoned.load();
    s.stopped = g_stopped.load();
    return s;
}

// ---- bucket width ----

void CTickChartWnd::InitChartDrawSecs() {
    int maxRes = g_screenWidthForTest;
    if (maxRes <= 0) {
        maxRes = ::GetSystemMetrics(SM_CXSCREEN);
        CMonitorList& monitors = CMonitorList::Instance();
        if (monitors.GetMonitorCount() == 0) monitors.EnumMonitors();
        // Without a monitor the width stays as it was.
        if (monitors.GetMonitorCount() == 0) return;
        for (int i = 0; i < monitors.GetMonitorCount() && i < CMonitorList::kMaxMonitors; ++i) {
            RECT rc{};
            if (monitors.GetMonitorRect(i, rc) && rc.right > rc.left) maxRes = std::max<int>(maxRes, rc.right - rc.left);
        }
    }
    if (maxRes <= 0) return;
    const int total = TotalSeconds(m_sessions);
    if (m_sessions.Count() == 0 || total <= 0) return;
    m_nMergeSecs = ChooseMergeSecs(total, maxRes);
    if (CStockKey* key = GetStockKey())
        ChartLog().Write(QVLOG_INFO, "[%s]TickChart InitChartDrawSecs MaxRes:%d MergeSecs:%d", key->GetID().GetString(),
                         maxRes, m_nMergeSecs);
    const int count = total / m_nMergeSecs;
    m_nPendingBuilds = 0;
    m_nBucketsUsed = 0;
    m_arrBuckets.clear();
    if (m_nMergeSecs < 60) m_arrBuckets.assign(static_cast<size_t>(count), TickBucket{});
    ReleaseWorkJob();
}

BOOL CTickChartWnd::IsSessionChanged(const std::vector<unsigned>& starts, const std::vector<unsigned>& ends) const {
    return m_sessions.start != starts || m_sessions.end != ends;
}

// ---- folding on the interface thread ----

namespace {

struct VolumeSource {
    CTickChartWnd* wnd;
    CStockKey* key;
    int kind;
    int (CTickChartWnd::*get)(CStockKey*, int, int, int);
};

int ReadVolume(const void* ctx, int index) {
    const auto* s = static_cast<const VolumeSource*>(ctx);
    const int v = (s->wnd->*(s->get))(s->key, s->kind, index, kTickVolume);
    return IsValidNonNegative(v) ? v : 0;
}

int ReadKeyVolume(const void* ctx, int index) {
    const int v = static_cast<const CStockKey*>(ctx)->GetTickField(TICK_TRADE, index, kTickVolume);
    return v > 0 ? v : 0;
}

} // namespace

int CTickChartWnd::UpdateSecsBuckets(int first, int count) {
    if (first == 0 && count > kWorkerThreshold) {
        first = count - 1;
        if (m_nPendingBuilds > 0) {
            ++m_nPendingBuilds;
        } else {
            m_nPendingBuilds = 1;
            StartSecsThread();
        }
    }
    return FoldTradeTicks(first, count);
}

int CTickChartWnd::FoldTradeTicks(int first, int count) {
    CStockKey* key = GetStockKey();
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (first < 0 || count < 0 || first >= count || !key || n == 0 || first >= n || count > n) return 0;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    VolumeSource src{this, key, m_nTradeTickKind, &CTickChartWnd::GetTickField};
    bool changed = false;
    for (int i = first; i < count; ++i) {
        if (IsSkippedTick(i)) continue;
        const int t = GetTickField(key, m_nTradeTickKind, i, kTickTime);
        const int p = GetTickField(key, m_nTradeTickKind, i, kTickPrice);
        if (!IsValidSecondOfDay(t) || !IsValidQuoteValue(p, type, sub)) continue;
        int v = GetTickField(key, m_nTradeTickKind, i, kTickVolume);
        int w = GetTickField(key, m_nTradeTickKind, i, kTickTotal);
        if (!IsValidNonNegative(v)) v = 0;
        if (w == QV_MISSING || w < 0) w = 0;
        const int index = SessionOffset(t, m_sessions) / std::max(m_nMergeSecs, 1);
        if (index < 0 || index >= static_cast<int>(m_arrBuckets.size())) continue;
        m_nBucketsUsed = std::max(m_nBucketsUsed, index + 1);
        if (FoldTick(m_arrBuckets[static_cast<size_t>(index)], i, t, p, v, w, &ReadVolume, &src)) changed = true;
    }
    return changed ? 1 : 2;
}

// ---- the worker ----

void CTickChartWnd::StartSecsThread() {
    CStockKey* key = GetStockKey();
    if (!key) return;
    const int n = key->GetTickCurrentIndex(TICK_TRADE);
    if (n <= 0) return;
    if (m_pWorkJob) {
        ++m_nPendingBuilds;
        return;
    }
    auto job = std::make_unique<TickChartWorkJob>();
    job->serial = ++g_jobSerial;
    job->mergeSecs = m_nMergeSecs;
    job->tickCount = n;
    job->buckets.assign(m_arrBuckets.size(), TickBucket{});
    job->symbolType = key->GetSymbolType();
    job->subType = key->GetSubType();
    if (!job->key.fnDupCopy(*key)) {
        ChartLog().Write(QVLOG_INFO, "[%s]TickChart StartSecsThread: the key could not be copied",
                         key->GetID().GetString());
        return;
    }
    job->sessions = m_sessions;
    job->skip = m_setSkipTicks;
    job->hwnd = GetSafeHwnd();
    TickChartWorkJob* raw = job.get();
    try {
        job->thread = std::thread([this, raw] { DoThreadProc(raw); });
    } catch (const std::exception& e) {
        // No thread: nothing will be delivered, so the job is not kept.
        ChartLog().Write(QVLOG_INFO, "[%s]TickChart StartSecsThread: no worker (%s)", key->GetID().GetString(),
                         e.what());
        return;
    }
    ++g_started;
    m_pWorkJob = std::move(job);
}

void CTickChartWnd::DoThreadProc(TickChartWorkJob* job) {
    // Reads only the job; writes only the job's buckets and counters.
    WPARAM result = 0;
    try {
        const int limit = static_cast<int>(job->buckets.size());
        bool touched = false;
        for (int i = 0; i < job->tickCount; ++i) {
            while (g_workerHold && g_workerHold->load() && !job->stop.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (job->stop.load()) {
                ChartLog().Write(QVLOG_INFO, "CTickChartWnd::DoThreadProc UI terminal!\n");
                ++g_stopped;
                return;
            }
            if (g_workerFail.load()) throw std::runtime_error("test failure");
            if (job->skip.count(i)) continue;
            const int t = job->key.GetTickField(TICK_TRADE, i, kTickTime);
            if (t <= 0 || t == QV_MISSING) continue;
            const int p = job->key.GetTickField(TICK_TRADE, i, kTickPrice);
            if (!IsValidQuoteValue(p, job->symbolType, job->subType)) continue;
            int v = job->key.GetTickField(TICK_TRADE, i, kTickVolume);
            int w = job->key.GetTickField(TICK_TRADE, i, kTickTotal);
            if (v <= 0) v = 0;
            if (w <= 0) w = 0;
            const int index = SessionOffset(t, job->sessions) / std::max(job->mergeSecs, 1);
            if (index < 0 || index >= limit) continue;
            if (!touched) {
                job->workFirst.store(index);
                touched = true;
            }
            if (index + 1 > job->workCount.load()) job->workCount.store(index + 1);
            FoldTick(job->buckets[static_cast<size_t>(index)], i, t, p, v, w, &ReadKeyVolume, &job->key);
        }
    } catch (...) {
        ChartLog().Write(QVLOG_INFO, "CTickChartWnd::DoThreadProc catch exception and break!\n");
        result = 1;
    }
    if (result == 0) ++g_delivered;
    if (job->hwnd) ::PostMessage(job->hwnd, WM_TICKCHART_BUCKETS_READY, result, static_cast<LPARAM>(job->serial));
}

void CTickChartWnd::ReleaseWorkJob() {
    if (!m_pWorkJob) return;
    m_pWorkJob->stop.store(true);
    if (m_pWorkJob->thread.joinable()) m_pWorkJob->thread.join();
    m_pWorkJob.reset();
}

LRESULT CTickChartWnd::OnBucketsReady(WPARAM wParam, LPARAM lParam) {
    // A message of a job released since is stale.
    if (!m_pWorkJob || static_cast<unsigned>(lParam) != m_pWorkJob->serial) return 0;
    TickChartWorkJob& job = *m_pWorkJob;
    if (job.thread.joinable()) job.thread.join();
    const int n = job.workCount.load();
    const int first = job.workFirst.load();
    const bool usable = wParam == 0 && n > 0 && first >= 0 && n - 1 < static_cast<int>(job.buckets.size()) &&
                        n - 1 < static_cast<int>(m_arrBuckets.size()) && first < static_cast<int>(job.buckets.size());
    CStockKey* key = GetStockKey();
    if (!usable) {
        // An abandoned build is released so that later builds run.
        ++g_abandoned;
        ChartLog().Write(QVLOG_INFO, "[%s]TickChart bucket build abandoned (%s)",
                         key ? key->GetID().GetString() : "", wParam != 0 ? "error" : "nothing built");
    } else {
        const TickBucket& w = job.buckets[static_cast<size_t>(n - 1)];
        const TickBucket& u = m_arrBuckets[static_cast<size_t>(n - 1)];
        unsigned from = static_cast<unsigned>(w.nFirstTick), to = static_cast<unsigned>(w.nEndTick);
        if (u.nTime != 0) {
            from = std::min(from, static_cast<unsigned>(u.nFirstTick));
            to = std::max(to, static_cast<unsigned>(u.nEndTick));
        }
        if (from != static_cast<unsigned>(-1) && to != static_cast<unsigned>(-1)) {
            m_arrBuckets = job.buckets;
            m_arrBuckets[static_cast<size_t>(n - 1)] = TickBucket{};
            m_nBucketsUsed = std::max(m_nBucketsUsed, n);
            // Trades that came while the worker ran are folded again here,
            // from the first trade of the worker's last bucket.
            const int count = GetTickCurrentIndex(key, m_nTradeTickKind);
            const int end = count > 0 ? count : static_cast<int>(to);
            if (static_cast<int>(from) < end) FoldTradeTicks(static_cast<int>(from), end);
        }
    }
    m_pWorkJob.reset();
    m_nPendingBuilds = std::max(m_nPendingBuilds - 1, 0);
    if (m_nPendingBuilds > 0) {
        StartSecsThread();
        m_nPendingBuilds = 0;
    }
    ResetDrawState();
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
    return 0;
}

// ---- repaint strips ----

BOOL CTickChartWnd::WalkBack(CStockKey* key, int kind, const CRect& rc, TickChartDrawState::Curve& curve, int bound0,
                             int& xNew, int& x0, BOOL buckets, BOOL everyPoint, NewestWalk* walk) {
    if (walk) *walk = NewestWalk{};
    const TickRows rows(*this, key, kind);
    const int n = buckets ? m_nBucketsUsed : rows.Count();
    const int timeField = rows.Field(kTickTime);
    const auto timeOf = [&](int i) {
        return buckets ? m_arrBuckets[static_cast<size_t>(i)].nTime : rows.At(i, timeField);
    };
    int newest = -1;
    for (int i = n - 1; i >= 0; --i)
        if (IsValidSecondOfDay(timeOf(i))) {
            newest = i;
            break;
        }
    if (newest < 0) return FALSE;
    // TimeToX with the axis's first minute looked up once for the walk.
    CStockKey* own = GetStockKey();
    const bool trade = m_bInTrade && own == m_pTradeKey;
    const int first = trade ? 0 : FirstMinuteTime(own);
    const auto xOf = [&](int t) {
        return trade ? TradeTimeToX(rc, t, false) : tickchart::TimeToX(rc, t, false, m_sessions, own != nullptr, first);
    };
    xNew = xOf(timeOf(newest));
    int start = std::min(newest - 2, curve.last - 1);
    start = std::max(start, 0);
    int bound = std::min(xNew - 1, bound0);
    x0 = xNew;
    bool found = false;
    bool allValid = true;
    bool restartSet = false;
    const int last = curve.last;
    for (int i = start; i >= 0; --i) {
        const int t = timeOf(i);
        if (!IsValidSecondOfDay(t)) {
            allValid = false;
            if (!everyPoint) continue;
        }
        const int x = xOf(t);
        if (x > bound) continue;
        if (!found) {
            x0 = x;
            bound = x - 2;
            found = true;
        } else {
            curve.restart = i;
            curve.restartX = x;
            restartSet = true;
            break;
        }
    }
    if (x0 == xNew) {
        curve.restart = -1;
        curve.restartX = rc.left;
        restartSet = true;
        x0 = rc.left;
    }
    if (walk) {
        walk->done = true;
        walk->allValid = allValid;
        walk->left = rc.left;
        walk->right = rc.right;
        walk->bound = bound0;
        walk->last = last;
        walk->xNew = xNew;
        walk->x0 = x0;
        walk->restartSet = restartSet;
        walk->restart = curve.restart;
        walk->restartX = curve.restartX;
    }
    return TRUE;
}

namespace {

CRect Inset(CRect rc, bool stub) {
    if (stub && !rc.IsRectEmpty()) rc.left += kStub;
    return rc;
}

} // namespace

BOOL CTickChartWnd::CalcNewestBucketRect(CRect& out) {
    out.SetRectEmpty();
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key || m_nBucketsUsed <= 0) return TRUE;
    Areas a;
    if (!GetAreas(nullptr, a)) return TRUE;
    const CRect price = a[kPrice];
    const CRect rc = Inset(price, data->GetChart() != 3);
    int xNew = 0, x0 = 0;
    if (!WalkBack(key, 0, rc, m_drawState.secsPrice, INT_MAX, xNew, x0, TRUE, FALSE)) return TRUE;
    const int lw = data->GetLineWidth();
    out = CRect(std::max<int>(price.left, x0), price.top, std::min<int>(price.right, xNew + 2 * lw), price.bottom);
    if (out.left >= out.right) {
        out.SetRectEmpty();
        return TRUE;
    }
    // The strip's columns change only in the rows the strokes from the edge
    // bucket on reach, now and at the last paint (the closed buckets stay
    // as they were, and the newest one only widens): the rest of the
    // height is left as it stands.
    const StripRows shown = m_bucketRows;
    bool extreme = false;
    m_bucketRows = NewestBucketRows(key, price, x0, extreme);
    if (extreme || m_bucketRows.top > m_bucketRows.bottom) return TRUE;
    int top = m_bucketRows.top, bottom = m_bucketRows.bottom;
    if (shown.top <= shown.bottom) {
        if (!shown.SameScale(m_bucketRows)) return TRUE;
        top = std::min(top, shown.top);
        bottom = std::max(bottom, shown.bottom);
    }
    // The pen's width on both sides, and a row for its rounding.
    out.top = std::max<LONG>(out.top, top - lw - 1);
    out.bottom = std::min<LONG>(out.bottom, bottom + lw + 2);
    if (out.top >= out.bottom) out.SetRectEmpty();
    return TRUE;
}

CTickChartWnd::StripRows CTickChartWnd::NewestBucketRows(CStockKey* key, const CRect& price, int x0, bool& extreme) {
    StripRows rows;
    extreme = false;
    CTickModeData* data = GetHostModeData();
    const int n = std::min<int>(m_nBucketsUsed, static_cast<int>(m_arrBuckets.size()));
    if (!data || n <= 0) return rows;
    // Benchmarks' curves, price differences and tools drawn along with the
    // newest trade may reach rows of their own.
    if (IsBenchmarkShown() && GetBenchmarkCount() > 0) return rows;
    if (HasPriceDiff(key) && data->GetShowPriceDiff()) return rows;
    if (IsFollowLatest())
        if (CPaneRecord* record = GetPaneData(); record && record->GetToolCount() > 0) return rows;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    const auto drawn = [&](const TickBucket& b) {
        return b.nTime != 0 && b.nTime != QV_MISSING && IsValidSecondOfDay(b.nTime) && usable(b.nClose);
    };
    CRect area = price;
    if (data->GetChart() != 3) area.left += kStub;
    // The last bucket left of the strip: the strokes in the strip start
    // from it. Without it (the first bucket of a session: strokes from the
    // reference line) there are no rows to narrow to.
    int edge = -1;
    for (int i = n - 1; i >= 0; --i) {
        const TickBucket& b = m_arrBuckets[static_cast<size_t>(i)];
        if (!drawn(b)) continue;
        const int x = TimeToX(area, b.nTime, FALSE);
        if (x <= 0) return rows;
        if (x < x0) {
            if (i == n - 1) return rows;
            edge = i;
            break;
        }
    }
    if (edge < 0) return rows;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!KeptPriceScale(key, price, upper, lower, top, bottom, ref, single)) return rows;
    int yTop = INT_MAX, yBottom = INT_MIN;
    for (int i = edge; i < n; ++i) {
        const TickBucket& b = m_arrBuckets[static_cast<size_t>(i)];
        if (!drawn(b)) continue;
        const int values[] = {b.nClose, b.nOpen, b.nHigh, b.nLow};
        if (i == n - 1) {
            const int high = usable(b.nHigh) ? b.nHigh : b.nClose, low = usable(b.nLow) ? b.nLow : b.nClose;
            extreme = m_nMaxPrice == QV_MISSING || m_nMinPrice == INT_MAX || high >= m_nMaxPrice ||
                      low <= m_nMinPrice;
        }
        for (const int v : values) {
            if (!usable(v)) continue;
            const int y = PriceToY(v, upper, lower, ref, top, bottom, single != FALSE);
            yTop = std::min(yTop, y);
            yBottom = std::max(yBottom, y);
        }
    }
    if (yTop > yBottom) return rows;
    rows.Set(yTop, yBottom, upper, lower, top, bottom, ref, data->GetChart(), data->GetLineWidth());
    return rows;
}

void CTickChartWnd::NewestTickSlotsRect(CStockKey* key, const Areas& a, CRect& out) {
    const CRect price = a[kPrice];
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (n <= 0 || m_arrTickTimes.empty() || m_nTickFirst < 0) return;
    const int newestTime = m_arrTickTimes.back();
    int j = 0;
    for (int i = static_cast<int>(m_arrTickTimes.size()) - 2; i >= 0; --i) {
        const int t = m_arrTickTimes[static_cast<size_t>(i)];
        if (t == newestTime) {
            ++j;
            continue;
        }
        if (IsValidSecondOfDay(t)) break;
    }
    const int x1 = TickIndexToX(price, n - 1);
    const int x0 = TickIndexToX(price, std::max(m_nTickFirst, n - j - 1));
    out = CRect(std::max<int>(x0 - 2, price.left), price.top, std::min<int>(x1 + 2, price.right), price.bottom);
    // A benchmark's line into the newest slot may start far to the left.
    // A benchmark trade newer than the chart's newest trade stands at the
    // left edge until the chart's own trade of its time arrives, so the
    // strip starts there whenever benchmarks are drawn (a benchmark strip
    // meeting this one would miss that line).
    if (IsBenchmarkShown() && GetBenchmarkCount() > 0) out.left = price.left;
    CRect time = a[kTime];
    if (CFontRef* font = GetChartFont(1)) {
        const int w = font->CalcTextSizeCached(nullptr, "00:00").cx;
        time.left = std::max<int>(time.left, x0 - w / 2);
        time.right = std::min<int>(time.right, x1 + w / 2);
    }
    out.UnionRect(&out, &time);
}

BOOL CTickChartWnd::CalcNewestPriceRect(CRect& out, NewestWalk* walk, const Areas* areas) {
    if (walk) *walk = NewestWalk{};
    out.SetRectEmpty();
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return FALSE;
    if (!areas) return NewestPriceRectOnAreas(out, walk);
    const Areas& a = *areas;
    if (m_bTickMode) {
        NewestTickSlotsRect(key, a, out);
        return TRUE;
    }
    const CRect price = a[kPrice];
    const int lw = data->GetLineWidth();
    CRect bucket;
    if (IsSecsMode()) {
        // Seconds mode draws no minute curve: the bucket strip is all.
        CalcNewestBucketRect(out);
        return TRUE;
    }
    if (GetTickCurrentIndex(key, m_nMinuteTickKind) <= 0) {
        out = bucket;
        return TRUE;
    }
    const CRect rc = Inset(price, data->GetChart() != 3);
    int xNew = 0, x0 = 0;
    const int bound = bucket.IsRectEmpty() ? INT_MAX : static_cast<int>(bucket.left);
    if (!WalkBack(key, m_nMinuteTickKind, rc, m_drawState.minutePrice, bound, xNew, x0, FALSE, FALSE, walk)) {
        out = bucket;
        return TRUE;
    }
    const int left = data->GetChart() == 4 ? x0 - lw : x0;
    out = CRect(std::max<int>(price.left, left), price.top, std::min<int>(price.right, xNew + 2 * lw), price.bottom);
    if (!bucket.IsRectEmpty()) out.right = std::max(out.right, bucket.right);
    if (!bucket.IsRectEmpty()) out.left = std::min(out.left, bucket.left);
    TrimPriceStrip(key, price, x0, lw, out);
    return TRUE;
}

BOOL CTickChartWnd::NewestPriceRectOnAreas(CRect& out, NewestWalk* walk) {
    Areas laid;
    if (!GetAreas(nullptr, laid)) return TRUE;
    return CalcNewestPriceRect(out, walk, &laid);
}

BOOL CTickChartWnd::NewestVolumeRectOnAreas(CRect& out, const NewestWalk* priceWalk) {
    Areas laid;
    if (!GetAreas(nullptr, laid)) return TRUE;
    return CalcNewestVolumeRect(out, priceWalk, &laid);
}

void CTickChartWnd::TrimPriceStrip(CStockKey* key, const CRect& price, int x0, int lineWidth, CRect& strip) {
    // The rows the newest strokes reach now; with those of the strokes the
    // screen shows (worked out by the notification before, in the same
    // minute) they are all that change.
    const int n = GetTickCurrentIndex(key, m_nMinuteTickKind);
    const bool sameMinute = n == m_nStripMinutes;
    const StripRows shown = m_stripRows;
    bool extreme = false;
    m_nStripMinutes = n;
    m_stripRows = NewestStrokeRows(key, price, x0, extreme);
    // A new minute adds a point (and closes the one before), a new high or
    // low moves its mark, a new scale or layout moves everything: the whole
    // height repaints.
    if (!sameMinute || extreme || strip.IsRectEmpty() || shown.top > shown.bottom ||
        m_stripRows.top > m_stripRows.bottom || !shown.SameScale(m_stripRows))
        return;
    const int top = std::min(shown.top, m_stripRows.top), bottom = std::max(shown.bottom, m_stripRows.bottom);
    // The pen's width on both sides, and a row for its rounding.
    strip.top = std::max<LONG>(strip.top, top - lineWidth - 1);
    strip.bottom = std::min<LONG>(strip.bottom, bottom + lineWidth + 2);
    if (strip.top >= strip.bottom) strip.SetRectEmpty();
}

CTickChartWnd::StripRows CTickChartWnd::NewestStrokeRows(CStockKey* key, const CRect& price, int x0, bool& extreme) {
    StripRows rows;
    extreme = false;
    CTickModeData* data = GetHostModeData();
    if (!data) return rows;
    const int type = key->GetSymbolType(), sub = key->GetSubType();
    const auto usable = [&](int v) { return IsValidQuoteValue(v, type, sub) != FALSE; };
    CRect area = price;
    if (data->GetChart() != 3) area.left += kStub;
    // The newest minute's strokes start where the point at the strip's left
    // edge ended: the rows are those of every record from that point on.
    // That record is looked for first: without it (the first minute of a
    // session, strokes from further left) there are no rows to narrow to,
    // and the scale is not needed.
    const TickRows minutes(*this, key, m_nMinuteTickKind);
    const int n = minutes.Count();
    const int timeField = minutes.Field(kTickTime), closeField = minutes.Field(kMinuteClose);
    // Minutes below the newest two only close: what an earlier trade found
    // of them on the same edge and area holds, and the walk stops where it
    // stopped.
    ClosedStrokeRows& memo = m_closedStrokes;
    const int closedEnd = std::max(n - 2, 0);
    const bool known = memo.key == key && memo.area == area && memo.x0 == x0 && memo.edge >= 0 &&
                       memo.end <= closedEnd && memo.edge <= memo.end;
    const int stop = known ? memo.end : 0;
    int edge = -1;
    for (int i = n - 1; i >= stop; --i) {
        const int t = minutes.At(i, timeField);
        if (!IsValidSecondOfDay(t)) continue;
        if (!usable(minutes.At(i, closeField))) continue;
        const int x = TimeToX(area, t, FALSE);
        if (x < x0) return rows;   // the strokes come from further left
        if (i < n - 1 && x <= x0) {
            edge = i;
            break;
        }
    }
    if (edge < 0 && known) edge = memo.edge;
    if (edge < 0) return rows;
    // Price differences and tools drawn along with the newest trade may
    // reach rows of their own.
    if (HasPriceDiff(key) && data->GetShowPriceDiff()) return rows;
    if (IsFollowLatest())
        if (CPaneRecord* record = GetPaneData(); record && record->GetToolCount() > 0) return rows;
    CRect upper, lower;
    int top = 0, bottom = 0, ref = 0;
    BOOL single = TRUE;
    if (!KeptPriceScale(key, price, upper, lower, top, bottom, ref, single)) return rows;
    const int openField = minutes.Field(kMinuteOpen), highField = minutes.Field(kMinuteHigh),
              lowField = minutes.Field(kMinuteLow);
    int yTop = INT_MAX, yBottom = INT_MIN;
    const auto addRows = [&](int i, int& rowTop, int& rowBottom) {
        if (!IsValidSecondOfDay(minutes.At(i, timeField))) return;
        const int close = minutes.At(i, closeField);
        if (!usable(close)) return;
        const int values[] = {close, minutes.At(i, openField), minutes.At(i, highField), minutes.At(i, lowField)};
        if (i == n - 1) {
            const int high = usable(values[2]) ? values[2] : close, low = usable(values[3]) ? values[3] : close;
            extreme = m_nMaxPrice == QV_MISSING || m_nMinPrice == INT_MAX || high >= m_nMaxPrice ||
                      low <= m_nMinPrice;
        }
        for (const int v : values) {
            if (!usable(v)) continue;
            const int y = PriceToY(v, upper, lower, ref, top, bottom, single != FALSE);
            rowTop = std::min(rowTop, y);
            rowBottom = std::max(rowBottom, y);
        }
    };
    // The closed minutes from the edge on, kept on this scale.
    const bool sameScale = known && memo.edge == edge && memo.scaled && memo.upper == upper &&
                           memo.lower == lower && memo.high == top && memo.low == bottom && memo.ref == ref &&
                           memo.single == single;
    if (!sameScale) {
        memo = ClosedStrokeRows{};
        memo.key = key;
        memo.area = area;
        memo.x0 = x0;
        memo.edge = edge;
        memo.end = edge;
        memo.scaled = true;
        memo.upper = upper;
        memo.lower = lower;
        memo.high = top;
        memo.low = bottom;
        memo.ref = ref;
        memo.single = single;
    }
    for (; memo.end < closedEnd; ++memo.end) addRows(memo.end, memo.top, memo.bottom);
    yTop = memo.top;
    yBottom = memo.bottom;
    for (int i = n - 1; i >= memo.end; --i) addRows(i, yTop, yBottom);
    rows.Set(yTop, yBottom, upper, lower, top, bottom, ref, data->GetChart(), data->GetLineWidth());
    return rows;
}

BOOL CTickChartWnd::NewestTickVolumeColumns(CStockKey* key, const CRect& vol, int& x0, int& x1) {
    const TickRows trades(*this, key, m_nTradeTickKind);
    const int n = trades.Count();
    if (n <= 0 || m_nTickFirst < 0) return FALSE;
    const int timeField = trades.Field(kTickTime);
    const int newest = trades.At(n - 1, timeField);
    int j = 0;
    for (int i = n - 2; i >= m_nTickFirst && trades.At(i, timeField) == newest; --i) ++j;
    x1 = TickIndexToX(vol, n - 1);
    x0 = TickIndexToX(vol, std::max(m_nTickFirst, n - j - 2));
    return TRUE;
}

BOOL CTickChartWnd::CalcNewestVolumeRect(CRect& out, const NewestWalk* priceWalk, const Areas* areas) {
    out.SetRectEmpty();
    CTickModeData* data = GetHostModeData();
    CStockKey* key = GetStockKey();
    if (!data || !key) return FALSE;
    if (!areas) return NewestVolumeRectOnAreas(out, priceWalk);
    const CRect vol = (*areas)[kVolume];
    if (vol.IsRectEmpty()) return TRUE;
    int x0 = 0, x1 = 0;
    if (m_bTickMode) {
        if (!NewestTickVolumeColumns(key, vol, x0, x1)) return TRUE;
    } else {
        const CRect rc = Inset(vol, data->GetChart() != 3);
        TickChartDrawState::Curve& curve = m_drawState.volume;
        // The price strip's walk, when every record it looked at had a valid
        // time, is the walk this strip would make (it keeps records of any
        // time, the price strip only valid ones).
        if (priceWalk && priceWalk->done && priceWalk->allValid && priceWalk->bound == INT_MAX &&
            priceWalk->left == rc.left && priceWalk->right == rc.right && priceWalk->last == curve.last) {
            x1 = priceWalk->xNew;
            x0 = priceWalk->x0;
            if (priceWalk->restartSet) {
                curve.restart = priceWalk->restart;
                curve.restartX = priceWalk->restartX;
            }
        } else if (!WalkBack(key, m_nMinuteTickKind, rc, curve, INT_MAX, x1, x0, FALSE, TRUE)) {
            return TRUE;
        }
    }
    out = CRect(std::max<int>(vol.left, x0), vol.top, std::min<int>(vol.right, x1 + 2), vol.bottom);
    if (out.left >= out.right) {
        out.SetRectEmpty();
        return TRUE;
    }
    // In a volume area of its own the strip runs from the top of its
    // tallest bar down: the rows above show what they showed (a new scale
    // repaints the whole chart).
    if (!m_bTickMode && m_nVolMode == 1) {
        BOOL linear = TRUE;
        const double maximum = VolumeScaleMaximum(nullptr, vol, linear);
        if (maximum <= 0) return TRUE;
        CRect area(vol);
        if (data->GetChart() != 3) area.left += kStub;
        int top = vol.bottom;
        const TickRows minutes(*this, key, m_nMinuteTickKind);
        const int timeField = minutes.Field(kTickTime), volumeField = minutes.Field(kMinuteVolume),
                  tickVolumeField = minutes.Field(kTickVolume);
        const int n = minutes.Count();
        // One minute's bar: false when its column is left of the strip
        // (the walk from the newest stops there).
        const auto bar = [&](int i, int& barTop, bool& right, int& maxX) {
            const int t = minutes.At(i, timeField);
            if (!IsValidSecondOfDay(t)) return true;
            const int x = TimeToX(area, t, FALSE);
            if (x < out.left) return false;
            if (x >= out.right) {
                right = true;
                return true;
            }
            int v = minutes.At(i, volumeField);
            if (v == QV_MISSING) v = minutes.At(i, tickVolumeField);
            if (!IsValidNonNegative(v)) return true;
            barTop = std::min(barTop, VolumeToY(v, area, linear != FALSE, maximum));
            maxX = std::max(maxX, x);
            return true;
        };
        // The newest two minutes are read each time; the closed ones below
        // them only change the kept top when new ones close.
        const int closedEnd = std::max(n - 2, 0);
        bool reachedClosed = true;
        {
            bool right = false;
            int maxX = INT_MIN;
            for (int i = n - 1; i >= closedEnd; --i)
                if (!bar(i, top, right, maxX)) {
                    reachedClosed = false;
                    break;
                }
        }
        if (reachedClosed) {
            ClosedVolumeTops& memo = m_closedVolumeTops;
            const bool known = memo.key == key && memo.area == area && memo.left == out.left &&
                               memo.linear == linear && memo.maximum == maximum && memo.end <= closedEnd &&
                               (memo.right == out.right || (!memo.pastRight && memo.maxX < out.right));
            if (!known) {
                memo = ClosedVolumeTops{};
                memo.key = key;
                memo.area = area;
                memo.left = out.left;
                memo.linear = linear;
                memo.maximum = maximum;
                // From the newest closed minute down to the strip's left.
                for (int i = closedEnd - 1; i >= 0; --i)
                    if (!bar(i, memo.top, memo.pastRight, memo.maxX)) break;
            } else {
                // Minutes closed since: a column left of the strip cuts
                // off everything below it, as the walk from the newest does.
                for (int i = memo.end; i < closedEnd; ++i) {
                    int barTop = INT_MAX, maxX = INT_MIN;
                    bool right = false;
                    if (!bar(i, barTop, right, maxX)) {
                        memo.top = INT_MAX;
                        memo.maxX = INT_MIN;
                        memo.pastRight = false;
                        continue;
                    }
                    memo.top = std::min(memo.top, barTop);
                    memo.maxX = std::max(memo.maxX, maxX);
                    memo.pastRight = memo.pastRight || right;
                }
            }
            memo.end = closedEnd;
            memo.right = out.right;
            top = std::min(top, memo.top);
        }
        out.top = std::max<int>(vol.top, top - 1);
    }
    return TRUE;
}
