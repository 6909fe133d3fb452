// The tick chart: creation, data accessors, modes, sessions, reloads and
// quote notifications. Scales and labels are in tickchartwnd_scale.cpp, the
// painting in tickchartwnd_paint.cpp, the seconds buckets and their worker
// in tickchartwnd_secs.cpp.
#include "panes/tick/chart/tickchartwnd.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "chart/toolmgr.h"
#include "common/stock/stockmgr.h"
#include "qvtrade/tradecenter.h"
#include "chart/toolyvaluewnd.h"
#include "dizi/fontref.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "win32/commctrl.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <typeinfo>

using namespace tickchart;

IMPLEMENT_DYNCREATE(CTickChartWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickChartWnd, CTickChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_TICKCHART_BUCKETS_READY, OnBucketsReady)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_VT_DEALS_CHANGED, OnDealsChanged)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

CQVLog& ChartLog() {
    static CQVLog log("TickChartWnd");
    return log;
}

constexpr int kFieldStatus = 5;
constexpr int kFieldRef = 6;
constexpr int kFieldLimitUp = 10;
constexpr int kFieldLimitDown = 11;
constexpr int kFieldMode = 12;
constexpr int kTickTime = 47;

// Symbol types that have a volume to show.
bool HasVolume(int type) {
    switch (type) {
    case 1: case 2: case 3: case 4: case 6: case 9: case 11: case 12: case 13: case 15: case 16: case 17:
    case 18: case 20: case 26: case 27: case 31: case 32:
    case 41:   // the bills market's rates: amounts in millions
        return true;
    default:
        return false;
    }
}

} // namespace

int CTickChartWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTickChildWnd::OnCreate(lpcs) == -1) return -1;
    // The drawing tools' time and value windows, hidden until a tool shows them.
    for (CToolYValueWnd** wnd : {&m_wndYValueL, &m_wndYValueR}) {
        *wnd = new CToolYValueWnd;
        if (!(*wnd)->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, 9000)) {
            delete *wnd;
            *wnd = nullptr;
            return -1;
        }
    }
    EnableToolTips(TRUE);
    return 0;
}

void CTickChartWnd::OnDestroy() {
    // A running worker is stopped and joined before the window goes.
    ReleaseWorkJob();
    ClearBenchmarks();
    UnregisterDealNotify();
    FreeDeals();
    DropCDPBalloon();
    CTickChildWnd::OnDestroy();
    m_wndYValueL = m_wndYValueR = nullptr;   // they end with their windows
}

void CTickChartWnd::ResetMarks() {
    m_nMinPriceIdx = QV_MISSING;
    m_nMinPrice = INT_MAX;
    m_nMaxPriceIdx = QV_MISSING;
    m_nMaxPrice = QV_MISSING;
    m_nMinPriceShown = INT_MAX;
    m_nMaxPriceShown = QV_MISSING;
    m_rcMaxMark.SetRectEmpty();
    m_rcMinMark.SetRectEmpty();
    m_rcMaxMarkShown.SetRectEmpty();
    m_rcMinMarkShown.SetRectEmpty();
    ResetMaxMinVolMark();
    m_rcMaxMinVol.SetRectEmpty();
    m_rcMaxMinVolShown.SetRectEmpty();
    FollowMarkMove();
}

void CTickChartWnd::ResetMaxMinVolMark() {
    m_nMaxMinVolX = m_nMaxMinVolY = m_nMaxMinVol = m_nMaxMinVolShown = 0;
    m_bMaxMinVolSet = FALSE;
}

void CTickChartWnd::FollowMarkMove() {
    // A notification of any symbol repaints a moved mark (OnVDDataNotify):
    // while one waits, with the mark shown, the chart hears them all.
    bool waiting = m_bMaxMinVolSet && (m_rcMaxMinVol != m_rcMaxMinVolShown || m_nMaxMinVol != m_nMaxMinVolShown);
    if (waiting) {
        CTickModeData* data = GetHostModeData();
        waiting = data && data->GetShowMaxMinuteVol();
    }
    SetHearsAllSymbols(waiting);
}

void CTickChartWnd::LogStepTime(CStockKey* key, const char* step, std::chrono::steady_clock::time_point start) const {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    if (ms > 10)
        ChartLog().Write(QVLOG_INFO, "[%s]TickChartWnd %s over elapse([%d]millisecs)!",
                         key ? key->GetID().GetString() : "", step, static_cast<int>(ms));
}

BOOL CTickChartWnd::LogPerformance() const {
    IAppServices* app = GetAppServices();
    return app && app->GetSettings().nLogPerformance != 0;
}

// ---- data accessors ----

int CTickChartWnd::GetTickFieldString(CStockKey* key, int kind, int index, int field, CString& text, int flag) {
    text = "--";
    if (!key) return QV_MISSING;
    return key->GetTickFieldString(kind, index, field, text, flag);
}

int CTickChartWnd::GetTickCurrentIndex(CStockKey* key, int kind) { return key ? key->GetTickCurrentIndex(kind) : 0; }

int CTickChartWnd::GetTickField(CStockKey* key, int kind, int index, int field) {
    return key ? key->GetTickField(kind, index, field) : QV_MISSING;
}

int CTickChartWnd::GetField(CStockKey* key, int field) { return key ? key->GetField(field) : QV_MISSING; }

int CTickChartWnd::GetFieldString(CStockKey* key, int field, CString& text, int flag) {
    text = "--";
    if (!key) return QV_MISSING;
    return key->GetFieldString(field, text, flag);
}

int CTickChartWnd::TickRows::CountThroughChart() const { return m_chart.GetTickCurrentIndex(m_key, m_kind); }

int CTickChartWnd::TickRows::AtThroughChart(int index, int field) const {
    return m_chart.GetTickField(m_key, m_kind, index, field);
}

// ---- fonts and layout ----

CFontRef* CTickChartWnd::GetChartFont(int kind) {
    if (m_bPainting && (kind == 0 || kind == 1)) {
        CFontRef*& held = m_paintFonts[static_cast<size_t>(kind)];
        if (!held)
            if (CTickModeData* data = GetHostModeData()) held = data->GetSmallerFont(kind);
        return held;
    }
    CTickModeData* data = GetHostModeData();
    return data ? data->GetSmallerFont(kind) : nullptr;
}

CTickModeData* CTickChartWnd::GetHostModeData() {
    if (m_bPainting && m_pPaintData) return m_pPaintData;
    if (m_bInTrade && m_pTradeData) return m_pTradeData;
    return CTickChildWnd::GetHostModeData();
}

unsigned CTickChartWnd::SeeFonts(const CTickModeData* data) {
    const Fonts& f = m_fontsSeen;
    if (!(f.data == data && data && f.size == data->GetFontSize() && f.fontChanges == m_nFontChanges &&
          f.textFace == data->GetTextFontFace() && f.digitFace == data->GetDigitFontFace()))
        FontsChanged(data);
    m_bTradeFontsKnown = m_bInTrade;
    return m_nFontGeneration;
}

void CTickChartWnd::FontsChanged(const CTickModeData* data) {
    Fonts& f = m_fontsSeen;
    f.data = data;
    f.size = data ? data->GetFontSize() : 0;
    f.textFace = data ? data->GetTextFontFace() : CString();
    f.digitFace = data ? data->GetDigitFontFace() : CString();
    f.fontChanges = m_nFontChanges;
    if (++m_nFontGeneration == 0) ++m_nFontGeneration;   // 0 stands for "never"
}

struct CTickChartWnd::TradeScope {
    explicit TradeScope(CTickChartWnd& chart) : chart(chart) {
        chart.m_bInTrade = true;
        chart.m_bTradeClientKnown = chart.m_bTradeFirstMinuteKnown = chart.m_bTradeFontsKnown = false;
        chart.m_pTradeKey = chart.GetStockKey();
        chart.m_pTradeData = chart.CTickChildWnd::GetHostModeData();
    }
    ~TradeScope() {
        chart.m_bInTrade = chart.m_bTradeClientKnown = chart.m_bTradeFirstMinuteKnown = chart.m_bTradeFontsKnown = false;
        chart.m_pTradeKey = nullptr;
        chart.m_pTradeData = nullptr;
    }
    CTickChartWnd& chart;
};

void CTickChartWnd::GetChartClientRect(CRect& client) {
    if (m_bInTrade && m_bTradeClientKnown) {
        client = m_rcTradeClient;
        return;
    }
    GetClientRect(&client);
    if (m_bInTrade) {
        m_rcTradeClient = client;
        m_bTradeClientKnown = true;
    }
}

int CTickChartWnd::GetDigitLineHeight(CDC* pDC) {
    // The paint's own DC and font stay for the paint: measured once in it.
    const bool paint = m_bPainting && pDC && pDC == m_pPaintTarget;
    if (paint && m_nPaintDigitLine >= 0) return m_nPaintDigitLine;
    // Asked by the volume scale on every trade: kept for its fonts.
    CTickModeData* data = pDC ? nullptr : GetHostModeData();
    if (data && FontStampHolds(m_digitLineFonts, data) && m_bDigitLineValid) return m_nDigitLineKept;
    CFontRef* font = GetChartFont(1);
    const int height = font ? LineSpacing(font->CalcTextSizeCached(pDC, "0").cy) : 0;
    if (data) {   // a measure on a paint's DC leaves the kept one alone
        m_bDigitLineValid = true;
        m_nDigitLineKept = height;
    }
    if (paint) m_nPaintDigitLine = height;
    return height;
}

BOOL CTickChartWnd::CalcLayout(CDC* pDC, const RECT& client, Areas& areas) {
    CFontRef* font = GetChartFont(1);
    for (CRect& r : areas) r.SetRectEmpty();
    if (!font) return FALSE;
    CTickModeData* data = GetHostModeData();
    CRect rc(client);
    int cdpWidth = 0;
    if (data && data->GetShowCDP()) {
        cdpWidth = font->CalcTextSizeCached(pDC, "*").cx * 3 / 2;
        rc.right -= cdpWidth;
    }
    if (!CalcAreas(pDC, rc, areas)) return FALSE;
    if (cdpWidth > 0 && !areas[kPrice].IsRectEmpty())
        areas[kCdp] = CRect(client.right - cdpWidth, areas[kPrice].top, client.right, areas[kPrice].bottom);
    return TRUE;
}

BOOL CTickChartWnd::GetAreas(CDC* pDC, Areas& areas) {
    if (!GetSafeHwnd()) {
        for (CRect& r : areas) r.SetRectEmpty();
        return FALSE;
    }
    CRect client;
    if (pDC) GetClientRect(&client);
    else GetChartClientRect(client);
    // Every trade asks for the areas: without a DC they are kept for the
    // same size, label columns, modes and fonts.
    if (pDC) return CalcLayout(pDC, client, areas);
    CTickModeData* data = GetHostModeData();
    if (data) {
        const AreasKey key{client,       m_nVolMode,         m_nRefLineY,        m_nPriceLabelW,
                           m_nVolLabelW, data->GetShowCDP(), m_bShowInd ? 1 : 0, m_nIndLabelW};
        const bool fontsHold = FontStampHolds(m_areasFonts, data);
        if (fontsHold && m_bAreasValid && key == m_areasKey) {
            areas = m_areasKept;
            return m_bAreasKept;
        }
        m_areasKey = key;
    }
    const BOOL ok = CalcLayout(nullptr, client, areas);
    m_bAreasValid = data != nullptr;
    m_areasKept = areas;
    m_bAreasKept = ok;
    return ok;
}

int CTickChartWnd::FirstMinuteTime(CStockKey* key) {
    // A trade notification asks for the own key's first minute several times.
    const bool own = m_bInTrade && key && key == m_pTradeKey;
    if (own && m_bTradeFirstMinuteKnown) return m_nTradeFirstMinute;
    int t = QV_MISSING;
    if (key) {
        const TickRows minutes(*this, key, m_nMinuteTickKind);
        if (minutes.Count() > 0) t = minutes.At(0, minutes.Field(kTickTime));
    }
    if (own) {
        m_nTradeFirstMinute = t;
        m_bTradeFirstMinuteKnown = true;
    }
    return t;
}

int CTickChartWnd::TimeToX(const RECT& rc, int time, BOOL clamp) {
    if (m_bPainting) {   // the symbol and its first minute stay for the paint
        if (!m_bPaintFirstMinuteKnown) {
            m_pPaintKey = GetStockKey();
            m_nPaintFirstMinute = FirstMinuteTime(m_pPaintKey);
            m_bPaintFirstMinuteKnown = true;
        }
        return tickchart::TimeToX(rc, time, clamp != FALSE, m_sessions, m_pPaintKey != nullptr, m_nPaintFirstMinute);
    }
    if (m_bInTrade) return TradeTimeToX(rc, time, clamp != FALSE);
    CStockKey* key = GetStockKey();
    return tickchart::TimeToX(rc, time, clamp != FALSE, m_sessions, key != nullptr, FirstMinuteTime(key));
}

int CTickChartWnd::TradeTimeToX(const RECT& rc, int time, bool clamp) {
    const int first = m_bTradeFirstMinuteKnown ? m_nTradeFirstMinute : FirstMinuteTime(m_pTradeKey);
    const bool haveKey = m_pTradeKey != nullptr;
    if (first != m_nTradeXFirst || haveKey != m_bTradeXHaveKey) {   // the places hold for one first minute
        m_nTradeX = m_nTradeXNext = 0;
        m_nTradeXFirst = first;
        m_bTradeXHaveKey = haveKey;
    }
    // The newest places are asked most: looked at first, and a full table
    // writes over its oldest.
    constexpr int kMask = static_cast<int>(std::tuple_size_v<decltype(m_tradeX)>) - 1;
    for (int k = 1; k <= m_nTradeX; ++k) {
        const TradeX& e = m_tradeX[static_cast<size_t>((m_nTradeXNext - k) & kMask)];
        if (e.time == time && e.left == rc.left && e.right == rc.right && e.clamp == clamp) return e.x;
    }
    const int x = tickchart::TimeToX(rc, time, clamp, m_sessions, haveKey, first);
    m_tradeX[static_cast<size_t>(m_nTradeXNext)] = TradeX{rc.left, rc.right, time, clamp, x};
    m_nTradeXNext = (m_nTradeXNext + 1) & kMask;
    if (m_nTradeX <= kMask) ++m_nTradeX;
    return x;
}

int CTickChartWnd::TradeTimeToXForTest(const RECT& rc, int time, bool clamp) {
    const TradeScope trade(*this);
    return TradeTimeToX(rc, time, clamp);
}

int CTickChartWnd::TickIndexToX(const RECT& rc, int index) const {
    const int slot = index - m_nTickFirst;
    return rc.left + 1 + std::max(slot, 0) * m_nPxPerTick;
}

// ---- modes and data ----

BOOL CTickChartWnd::IsSecsMode() {
    CTickModeData* data = GetHostModeData();
    return data && data->GetChart() == 5 && m_nMergeSecs < 60;
}

void CTickChartWnd::ResetData(BOOL withPoints) {
    m_tradesSeen.Forget();
    if (withPoints) ClearPriceDiff();
    m_nTickFirst = -1;
    m_arrTickTimes.clear();
    m_nHighPrice = QV_MISSING;
    m_nLowPrice = INT_MAX;
    m_nVolMax = 0;
}

void CTickChartWnd::UpdateModes() {
    m_bTickMode = 0;
    m_nVolMode = 0;
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return;
    m_bTickMode = data->GetChart() == 3 ? 1 : 0;
    const int volume = data->GetVolume();
    if (volume == 1 || !HasVolume(key->GetSymbolType()))
        m_nVolMode = 0;
    else
        m_nVolMode = volume == 2 ? 1 : 2;
    UpdateIndicatorFlag();
    LoadSessions(key, data);
    if (m_bTickMode) {
        BOOL changed = FALSE;
        if (m_nTickFirst < 0)
            ScrollTicksToEnd(changed);
        else
            KeepLastTickVisible();
        LoadTickTimes();
    }
}

void CTickChartWnd::LoadSessions(CStockKey* key, CTickModeData* data) {
    std::array<int, 4> times{};
    for (int i = 0; i < 4; ++i) times[static_cast<size_t>(i)] = key ? key->GetTradeTime(i) : QV_MISSING;
    const bool bench = data && data->GetShowBenchmark();
    const int extension = GetCloseExtension(key, data);
    const bool levelBenchmarks = bench && IsBenchmarkShown() && GetBenchmarkKind() == 1;
    // The sessions follow the trade times alone: a quote that leaves them as
    // they were costs nothing.
    if (!levelBenchmarks && m_bSessionsLoaded && times == m_sessionTimes && extension == m_nSessionExtension &&
        m_benchSessionTimes.empty())
        return;
    LoadSessionsAgain(times, extension, levelBenchmarks);
}

int CTickChartWnd::GetCloseExtension(CStockKey* key, CTickModeData* data) {
    return CloseExtension(data && data->GetShowBenchmark(), key ? key->GetSymbolType() : 0);
}

void CTickChartWnd::LoadSessionsAgain(const std::array<int, 4>& times, int extension, bool levelBenchmarks) {
    // Level benchmarks widen the sessions to their own trading hours.
    std::vector<std::array<int, 4>> benchTimes;
    if (levelBenchmarks)
        for (const auto& b : m_arrBenchKeys[1]) {
            if (!b) continue;
            std::array<int, 4> t{};
            for (int i = 0; i < 4; ++i) t[static_cast<size_t>(i)] = b->GetTradeTime(i);
            benchTimes.push_back(t);
        }
    if (m_bSessionsLoaded && times == m_sessionTimes && extension == m_nSessionExtension &&
        benchTimes == m_benchSessionTimes)
        return;
    // The sessions of the trade times, widened by each level benchmark.
    Sessions next = SessionsFromTradeTimes(times, extension);
    if (!benchTimes.empty()) {
        std::swap(next, m_sessions);
        for (const auto& b : m_arrBenchKeys[1])
            if (b) MergeBenchmarkSessions(GetStockKey(), b.get());
        std::swap(next, m_sessions);
    }
    m_benchSessionTimes = std::move(benchTimes);
    m_bSessionsLoaded = true;
    m_sessionTimes = times;
    m_nSessionExtension = extension;
    if (next == m_sessions) return;
    m_sessions = std::move(next);
    m_bSessionsChanged = true;
    m_nTradeX = m_nTradeXNext = 0;
}

void CTickChartWnd::SetSessions(Sessions sessions) {
    m_bSessionsLoaded = true;
    if (sessions == m_sessions) return;
    m_sessions = std::move(sessions);
    m_bSessionsChanged = true;
    m_nTradeX = m_nTradeXNext = 0;
}

BOOL CTickChartWnd::LoadTickTimes() {
    m_arrTickTimes.clear();
    if (m_nTickFirst < 0) return TRUE;
    CStockKey* key = GetStockKey();
    const int n = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (n <= m_nTickFirst) return TRUE;
    try {
        m_arrTickTimes.reserve(static_cast<size_t>(n - m_nTickFirst));
    } catch (...) {
        return FALSE;
    }
    for (int i = m_nTickFirst; i < n; ++i) m_arrTickTimes.push_back(GetTickField(key, m_nTradeTickKind, i, kTickTime));
    return TRUE;
}

BOOL CTickChartWnd::ScrollTicksToEnd(BOOL& changed) {
    const int before = m_nTickFirst;
    CStockKey* key = GetStockKey();
    const int count = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (count < m_nTickFirst) m_nTickFirst = -1;
    Areas a;
    GetAreas(nullptr, a);
    const int w = a[kPrice].Width();
    if (w > 0) {
        int n = w - 2;
        n = n > 1 ? n - 1 : 0;
        m_nTickFirst = std::max(0, count - n / std::max(m_nPxPerTick, 1));
    } else {
        m_nTickFirst = -1;
    }
    changed = before != m_nTickFirst;
    return TRUE;
}

BOOL CTickChartWnd::KeepLastTickVisible() {
    CStockKey* key = GetStockKey();
    const int count = GetTickCurrentIndex(key, m_nTradeTickKind);
    if (count < m_nTickFirst) m_nTickFirst = -1;
    Areas a;
    GetAreas(nullptr, a);
    const int w = a[kPrice].Width();
    if (w <= 0) {
        m_nTickFirst = -1;
        return TRUE;
    }
    const int k = (w - 1) / std::max(m_nPxPerTick, 1);
    if (count - m_nTickFirst >= k) m_nTickFirst = count - k;
    m_nTickFirst = std::max(m_nTickFirst, 0);
    return TRUE;
}

void CTickChartWnd::FullReload(BOOL remember) {
    ResetData(TRUE);
    CStockKey* key = GetStockKey();
    if (key && remember) {
        m_nLastField5 = GetField(key, kFieldStatus);
        m_nLastField12 = GetField(key, kFieldMode);
    }
    LoadBenchmarks();
    UpdateModes();
    ReloadMarkData(key);
    InitChartDrawSecs();
    if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
    SubscribeIndicatorTicks();
    ResetMarks();
    m_nLastField10 = m_nLastField11 = QV_MISSING;
    ResetDrawState();
    if (key) RecalcAll(nullptr, key);
    // A new symbol: the tool on this chart moves to its newest trade.
    if (remember)
        if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) TrackLatestTick(FALSE);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

BOOL CTickChartWnd::RecalcAll(CDC* pDC, CStockKey* key) {
    if (!key) return FALSE;
    BOOL changed = FALSE;
    if (m_bTickMode && m_nVolMode != 0) {
        // In tick-by-tick mode the volume column is measured first, so that
        // the trades are placed in the final price area.
        CalcVolumeMax(changed);
        CalcVolumeLabels(pDC);
        CalcVolumeLabelWidth(pDC);
    }
    CalcPriceRange(changed);
    CalcPriceLabels(pDC);
    CalcPriceLabelWidth(pDC);
    if (m_bTickMode) {
        ScrollTicksToEnd(changed);
        if (changed) {
            CalcPriceRange(changed);
            CalcPriceLabels(pDC);
            CalcPriceLabelWidth(pDC);
        }
        KeepLastTickVisible();
        LoadTickTimes();
    }
    if (m_nVolMode != 0) {
        CalcVolumeMax(changed);
        CalcVolumeLabels(pDC);
        CalcVolumeLabelWidth(pDC);
    }
    // The indicator's label column is measured again at the next paint.
    m_nIndLabelW = 0;
    return TRUE;
}

BOOL CTickChartWnd::RecalcScales(CDC* pDC, CStockKey* key) {
    if (!key) return FALSE;
    BOOL changed = FALSE;
    CalcPriceRange(changed);
    CalcPriceLabels(pDC);
    CalcPriceLabelWidth(pDC);
    if (m_nVolMode != 0) {
        CalcVolumeMax(changed);
        CalcVolumeLabels(pDC);
        CalcVolumeLabelWidth(pDC);
    }
    return TRUE;
}

BOOL CTickChartWnd::RecalcLabels(CDC* pDC, CStockKey* key) {
    if (!key) return FALSE;
    CalcPriceLabels(pDC);
    CalcPriceLabelWidth(pDC);
    if (m_nVolMode != 0) {
        BOOL changed = FALSE;
        CalcVolumeMax(changed);
        CalcVolumeLabels(pDC);
        CalcVolumeLabelWidth(pDC);
    }
    if (m_bTickMode) {
        KeepLastTickVisible();
        LoadTickTimes();
    }
    return TRUE;
}

// ---- the pane's calls ----

void CTickChartWnd::OnSymbolChanged() { FullReload(TRUE); }

void CTickChartWnd::ReloadMarkData(CStockKey* key) {
    m_setSkipTicks.clear();
    LoadSkipTicks();
    DropCDPBalloon();
    m_nTipIndex = -1;
    ClearPriceDiff();
    for (CDPLevel& l : m_aCDP) l = CDPLevel();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return;
    if (HasPriceDiff(key)) {
        const int kind = PriceTickKind();
        const int n = GetTickCurrentIndex(key, kind);
        if (n > 0) BuildPriceDiffPoints(key, kind, 0, n);
    }
    if (data->GetShowCDP()) RequestCDPLevels(key);
    ReloadAlertPrices();
    ReloadDeals();
    if (!m_bDealNotify) RegisterDealNotify();
}

void CTickChartWnd::OnShowChild(BOOL shown) {
    if (shown) {
        FullReload(FALSE);
    } else {
        ClearBenchmarks();
        UnregisterDealNotify();
        FreeDeals();
        DropCDPBalloon();
        m_nTipIndex = -1;
    }
}

void CTickChartWnd::OnDataReload() {
    // The drawing tool on this chart starts afresh on the reloaded data and
    // follows the newest trade again.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) {
        CancelTool();
        AttachTool();
        SetFollowLatest(TRUE);
    }
    ResetData(TRUE);
    UpdateModes();
    InitChartDrawSecs();
    CStockKey* key = GetStockKey();
    // The benchmark symbols' data are asked for anew as well.
    if (IsBenchmarkShown())
        for (auto& list : m_arrBenchKeys)
            for (auto& bench : list)
                if (bench) {
                    bench->ClearBuffer(1);
                    bench->UpdateQuote();
                    bench->UpdateData(1);
                }
    ReloadMarkData(key);
    if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
    ResetDrawState();
    if (key) {
        RecalcAll(nullptr, key);
        m_nLastField5 = GetField(key, kFieldStatus);
        m_nLastField12 = GetField(key, kFieldMode);
    }
    ResetMarks();
    m_nLastField10 = m_nLastField11 = QV_MISSING;
    if (!GetSafeHwnd()) return;
    InvalidateRect(nullptr, TRUE);
    UpdateWindow();
}

void CTickChartWnd::OnYScaleChanged() {
    ResetData(FALSE);
    UpdateModes();
    ResetDrawState();
    CStockKey* key = GetStockKey();
    if (key) {
        CTickModeData* data = GetHostModeData();
        if (data && data->GetShowCDP()) RequestCDPLevels(key);
        if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
        RecalcAll(nullptr, key);
        ResetMarks();
        m_nLastField10 = m_nLastField11 = QV_MISSING;
    }
    // The tool on this chart stands on the newest trade of the new scale.
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) {
        TrackLatestTick(FALSE);
        SetFollowLatest(TRUE);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

BOOL CTickChartWnd::UpdateIndicatorFlag() {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    const bool typeOk = key && IndicatorAvailable(key->GetSymbolType(), key->GetSubType());
    m_bShowInd = typeOk && data && data->GetShowInd() ? TRUE : FALSE;
    return TRUE;
}

void CTickChartWnd::SubscribeIndicatorTicks() {
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return;
    const std::vector<int> kinds =
        IndicatorTickKinds(data->GetInd(), key->GetSymbolType(), m_bTickMode != 0, m_nTradeTickKind, m_nMinuteTickKind);
    if ((kinds.size() > 0 && kinds[0] == 38) || (kinds.size() > 1 && kinds[1] == 38)) {
        key->UpdateTick(38, 0, 0);
        // The keys linked behind it (bounded, in case the links run in a circle).
        CStockKey* linked = key->GetNextLinkedKey();
        for (int n = 0; linked && linked != key && n < 64; ++n) {
            linked->UpdateTick(38, 0, 0);
            linked = linked->GetNextLinkedKey();
        }
    }
    for (size_t i = 0; i < kinds.size() && i < 3; ++i)
        if (kinds[i] > 0 && kinds[i] != m_nTradeTickKind && kinds[i] != 28) key->UpdateTick(kinds[i], 0, 0);
}

void CTickChartWnd::OnIndicatorChanged() {
    UpdateIndicatorFlag();
    m_nIndLabelW = 0;
    SubscribeIndicatorTicks();
    ResetDrawState();
    if (CToolMgr* mgr = GetToolMgr()) {
        mgr->UpdateValue(this, FALSE, 0, 0, 0);
        mgr->EndUpdate(this, FALSE);
    }
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickChartWnd::OnFontChanged() {
    // Layout, font size or display settings changed: the label columns and
    // the held ticks follow the new areas.
    ++m_nFontChanges;
    UpdateModes();
    ResetDrawState();
    CStockKey* key = GetStockKey();
    if (key) RecalcAll(nullptr, key);
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickChartWnd::OnColorChanged() {
    ResetDrawState();
    if (GetSafeHwnd()) InvalidateRect(nullptr, TRUE);
}

void CTickChartWnd::OnLineWidthChanged() { OnColorChanged(); }

void CTickChartWnd::OnSize(UINT type, int cx, int cy) {
    CTickChildWnd::OnSize(type, cx, cy);
    if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
        m_nPxPerTick = 1;
        return;
    }
    const int firstBefore = m_nTickFirst;
    if (m_bTickMode) {
        KeepLastTickVisible();
        if (firstBefore == -1) {
            BOOL changed = FALSE;
            ScrollTicksToEnd(changed);
        }
        LoadTickTimes();
    }
    ResetDrawState();
    CStockKey* key = GetStockKey();
    if (!key) return;
    BOOL changed = FALSE;
    if (m_nTickFirst != firstBefore) CalcPriceRange(changed);
    CalcPriceLabels(nullptr);
    CalcPriceLabelWidth(nullptr);
    if (m_nVolMode != 0) {
        CalcVolumeMax(changed);
        CalcVolumeLabels(nullptr);
        CalcVolumeLabelWidth(nullptr);
    }
}

// ---- quote notifications ----

void CTickChartWnd::OnVDDataNotify(WPARAM kind, LPARAM data, BOOL forThisSymbol) {
    // The pane tells only the children of its current layout.
    if (!GetSafeHwnd()) return;
    // `r` is what the symbol's own data changed, `more` what moved besides
    // (benchmarks, marks). A trade of the symbol runs straight through; what
    // only some charts or some moments need is worked out of line.
    CRect r, more;
    NotifyFacts facts;
    m_rcPriceStrip.SetRectEmpty();
    m_rcVolumeStrip.SetRectEmpty();
    if (forThisSymbol) {
        LoadSkipTicks();
        r = OnQuoteNotify(kind, data, &facts);
        if (IsFollowLatest()) [[unlikely]]
            FollowLatestTrade();
    } else
        OtherSymbols().Refresh();   // a benchmark set up again is looked for under its new ids
    // Most notifications concern other symbols: without benchmark keys and
    // with the largest-volume mark where it was shown there is nothing to
    // look up.
    if (!m_arrBenchKeys[0].empty() || !m_arrBenchKeys[1].empty()) NotifyBenchmarks(kind, data, more);
    if (forThisSymbol && (!facts.data || facts.data->GetShowMaxMinPrice())) AddMovedMarks(more);
    CTickModeData* md = facts.data;
    if (m_bMaxMinVolSet && (m_rcMaxMinVol != m_rcMaxMinVolShown || m_nMaxMinVol != m_nMaxMinVolShown)) [[unlikely]]
        md = MoveMaxMinVolMark(more);
    CRect all;
    all.UnionRect(&r, &more);
    if (all.IsRectEmpty()) return;
    if (!md) md = GetHostModeData();
    const int lineWidth = md ? md->GetLineWidth() : 2;
    if (IsPaneRepaintDeferred()) [[unlikely]] {
        DeferRepaint(all, lineWidth);
        return;
    }
    // A trade gave the client rectangle it was worked out for (nothing since
    // moved the window).
    CRect client = facts.client;
    if (client.IsRectEmpty()) GetClientRect(&client);
    if (!m_bTickMode && all.Width() >= client.Width()) ResetDrawState();
    // A trade's two strips repaint as two rectangles: their box would take
    // in every row between the price curve and the volume bars. The strips
    // of one notification share one reading of the pending bounds.
    PendingBounds pending;
    if (!m_rcPriceStrip.IsRectEmpty() && !m_rcVolumeStrip.IsRectEmpty() && r == StripsBox()) {
        InvalidatePart(m_rcPriceStrip, lineWidth, pending);
        InvalidatePart(m_rcVolumeStrip, lineWidth, pending);
        if (!more.IsRectEmpty()) InvalidatePart(more, lineWidth, pending);
    } else {
        InvalidatePart(all, lineWidth, pending);
    }
}

bool CTickChartWnd::MarksTradesSeen(CStockKey* key) {
    // The plain chart, drawn from its key's trades and minutes alone: no
    // benchmark, indicator or price difference, which follow rows or keys
    // of their own, nor a kind of chart that reads its data another way.
    return typeid(*this) == typeid(CTickChartWnd) && ReadsKeyTicks() && m_arrBenchKeys[0].empty() &&
           m_arrBenchKeys[1].empty() && !m_bShowInd && !HasPriceDiff(key);
}

void CTickChartWnd::FollowLatestTrade() {
    // A tool standing on the newest trade moves on with the trades.
    const int trades = GetTickCurrentIndex(GetStockKey(), m_nTradeTickKind);
    if (trades == m_nTrackedTrades) return;
    if (CToolMgr* mgr = GetToolMgr(); mgr && mgr->GetToolPane() == this) {
        m_nTrackedTrades = trades;
        TrackLatestTick(FALSE);
    }
}

void CTickChartWnd::NotifyBenchmarks(WPARAM kind, LPARAM data, CRect& more) {
    auto& bench = m_arrBenchKeys[static_cast<size_t>(GetBenchmarkKind())];
    for (size_t i = 0; i < bench.size(); ++i)
        if (bench[i] && bench[i]->OnVDSDataNotify(kind, data)) {
            const CRect b = OnBenchmarkNotify(bench[i].get(), static_cast<int>(i), kind);
            more.UnionRect(&more, &b);
        }
}

CTickModeData* CTickChartWnd::MoveMaxMinVolMark(CRect& more) {
    CTickModeData* md = GetHostModeData();
    if (md && md->GetShowMaxMinuteVol()) {
        // The largest-volume mark moves with its bar: both places repaint.
        more.UnionRect(&more, &m_rcMaxMinVol);
        more.UnionRect(&more, &m_rcMaxMinVolShown);
        m_rcMaxMinVolShown = m_rcMaxMinVol;
    }
    FollowMarkMove();
    return md;
}

void CTickChartWnd::DeferRepaint(CRect all, int lineWidth) {
    SetPaneRepaintPending(TRUE);
    all.top = std::max<LONG>(0, all.top - lineWidth / 2);
    m_rcLastInvalid.UnionRect(&m_rcLastInvalid, &all);
}

void CTickChartWnd::InvalidatePart(CRect r, int lineWidth, PendingBounds& pending) {
    r.top = std::max<LONG>(0, r.top - lineWidth / 2);
    m_rcLastInvalid.UnionRect(&m_rcLastInvalid, &r);
    if (IsInvalidationPending(r, pending)) return;
    InvalidateRect(&r, TRUE);
    pending.known = false;   // the bounds grew
    KeepPendingRect(r);
}

void CTickChartWnd::KeepPendingRect(const CRect& r) {
    // Both are in the update region; with the same columns and rows that
    // overlap or touch (or the same rows and such columns) their union is
    // one rectangle of it. A trade's strip mostly continues the one before.
    for (int i = 0; i < m_nPendingRects; ++i) {
        CRect& k = m_pendingRects[static_cast<size_t>(i)];
        const bool columns = k.left == r.left && k.right == r.right && r.top <= k.bottom && r.bottom >= k.top;
        const bool rows = k.top == r.top && k.bottom == r.bottom && r.left <= k.right && r.right >= k.left;
        if (columns || rows) {
            k.UnionRect(&k, &r);
            return;
        }
    }
    // Else the newest take the place of the oldest.
    if (m_nPendingRects == static_cast<int>(m_pendingRects.size())) {
        std::move(m_pendingRects.begin() + 1, m_pendingRects.end(), m_pendingRects.begin());
        --m_nPendingRects;
    }
    m_pendingRects[static_cast<size_t>(m_nPendingRects++)] = r;
}

BOOL CTickChartWnd::IsInvalidationPending(const CRect& r, PendingBounds& pending) {
    // A busy second repaints the newest bar many times before one paint:
    // a rectangle inside one invalidated since the last paint is still
    // waiting for it (the window's pending bounds confirm that no paint came
    // in between).
    const CRect* kept = nullptr;
    for (int i = 0; i < m_nPendingRects && !kept; ++i)
        if (Covers(m_pendingRects[static_cast<size_t>(i)], r)) kept = &m_pendingRects[static_cast<size_t>(i)];
    if (!kept) return FALSE;
    if (!pending.known) {
        pending.any = GetUpdateRect(&pending.rect, FALSE);
        pending.known = true;
    }
    if (!pending.any) {
        m_nPendingRects = 0;
        return FALSE;
    }
    return Covers(pending.rect, *kept);
}

CRect CTickChartWnd::OnQuoteNotify(WPARAM kind, LPARAM data, NotifyFacts* facts) {
    // Trades come many times a second; the other kinds take their own way.
    if (kind != VDS_QUOTE_TICK && kind != VDS_TICK) return OnOtherQuoteNotify(kind, data);
    const TradeScope trade(*this);
    CRect client;
    GetChartClientRect(client);
    CStockKey* key = GetStockKey();
    CTickModeData* md = GetHostModeData();
    if (facts) {
        facts->client = client;
        facts->data = md;
    }
    if (!key || !md) return CRect();
    // Trades the chart worked out already (the notification changed the
    // book, not the trades) are not worked out again.
    const bool markable = MarksTradesSeen(key);
    const bool ticks = (key->IsTickUpdated(m_nTradeTickKind) || key->IsTickUpdated(m_nMinuteTickKind)) &&
                       !(markable && m_tradesSeen.Holds(key, m_nTradeTickKind, m_nMinuteTickKind, client));
    const int up = GetField(key, kFieldLimitUp), down = GetField(key, kFieldLimitDown);
    const bool limits =
        kind == VDS_QUOTE_TICK && key->IsQuoteUpdated() && (up != m_nLastField10 || down != m_nLastField11);
    CRect r;
    if (ticks || limits) {
        if (markable)
            m_tradesSeen.Take(key, m_nTradeTickKind, m_nMinuteTickKind, client);
        else
            m_tradesSeen.Forget();
        m_nLastField10 = up;
        m_nLastField11 = down;
        const int firstBefore = m_nTickFirst;
        m_bSessionsChanged = false;
        UpdateModes();
        const bool sessionsChanged = m_bSessionsChanged;
        bool whole = m_bTickMode && firstBefore != m_nTickFirst;
        if (IsSecsMode() && !sessionsChanged && !m_arrBuckets.empty()) {
            const int from = m_nBucketsUsed > 0 ? m_arrBuckets[static_cast<size_t>(m_nBucketsUsed - 1)].nEndTick : 0;
            UpdateSecsBuckets(from, GetTickCurrentIndex(key, m_nTradeTickKind));
        }
        if (UpdatePriceDiff(key) && md->GetShowPriceDiff()) whole = true;
        BOOL changed = FALSE;
        const bool logSteps = LogPerformance() != FALSE;
        TimedStep(logSteps, key, "CalcPriceValue", [&] { CalcPriceRange(changed); });
        if (changed) {
            CalcPriceLabels(nullptr);
            CalcPriceLabelWidth(nullptr);
            whole = true;
        }
        if (m_nVolMode != 0) {
            BOOL volChanged = FALSE;
            TimedStep(logSteps, key, m_nVolMode == 1 ? "CalcVolSepLabel" : "CalcVolOverLabel",
                      [&] { CalcVolumeMax(volChanged); });
            if (volChanged || (m_nVolMode == 2 && changed)) {
                CalcVolumeLabels(nullptr);
                CalcVolumeLabelWidth(nullptr);
                whole = true;
            }
        }
        if (sessionsChanged) {
            InitChartDrawSecs();
            if (IsSecsMode()) UpdateSecsBuckets(0, GetTickCurrentIndex(key, m_nTradeTickKind));
            whole = true;
        }
        if (whole) {
            ResetDrawState();
            return client;
        }
        // Nothing from here on moves the areas: both strips take them as
        // laid out once.
        CRect price, volume;
        NewestWalk walk;
        Areas a;
        if (GetAreas(nullptr, a)) {
            CalcNewestPriceRect(price, &walk, &a);
            if (m_nVolMode != 0) CalcNewestVolumeRect(volume, &walk, &a);
        }
        r.UnionRect(&price, &volume);
        // Every value of the indicator area may move with its scale: the
        // area and its labels are painted again.
        if (m_bShowInd && !a[kInd].IsRectEmpty()) {
            CRect ind;
            ind.UnionRect(&a[kInd], &a[kIndLabel]);
            r.UnionRect(&r, &ind);
        }
        m_rcPriceStrip = price;
        m_rcVolumeStrip = volume;
    }
    const int st = GetField(key, kFieldStatus), mode = GetField(key, kFieldMode);
    if (st != m_nLastField5 || mode != m_nLastField12) {
        m_nLastField5 = st;
        m_nLastField12 = mode;
        Areas a;
        if (GetAreas(nullptr, a)) r.UnionRect(&r, &a[kCurve]);
    }
    return r;
}

CRect CTickChartWnd::OnOtherQuoteNotify(WPARAM kind, LPARAM) {
    CRect client;
    GetChartClientRect(client);
    CRect none;
    CStockKey* key = GetStockKey();
    CTickModeData* data = GetHostModeData();
    if (!key || !data) return none;
    switch (kind) {
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE:
        FullReload(FALSE);
        return client;
    case VDS_QUOTE: {
        // A quote without trades: only the limits and the market status can
        // change what the chart shows.
        CRect r;
        const int up = GetField(key, kFieldLimitUp), down = GetField(key, kFieldLimitDown);
        if (up != m_nLastField10 || down != m_nLastField11) {
            m_nLastField10 = up;
            m_nLastField11 = down;
            BOOL changed = FALSE;
            CalcPriceRange(changed);
            if (changed) {
                CalcPriceLabels(nullptr);
                CalcPriceLabelWidth(nullptr);
                ResetDrawState();
                return client;
            }
        }
        const int st = GetField(key, kFieldStatus), mode = GetField(key, kFieldMode);
        if (st != m_nLastField5 || mode != m_nLastField12) {
            m_nLastField5 = st;
            m_nLastField12 = mode;
            Areas a;
            if (GetAreas(nullptr, a)) r = a[kCurve];
        }
        return r;
    }
    case VDS_TICK_RELOAD:
        ResetDrawState();
        FullReload(FALSE);
        return client;
    case VDS_DB_DATA:
        if (!data->GetShowCDP()) return none;
        LoadCDPLevels(key);
        ResetDrawState();
        RecalcAll(nullptr, key);
        return client;
    default:
        return none;
    }
}
