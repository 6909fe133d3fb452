// The advance/decline pane: the AdvID table, subscriptions, the series and
// the update path of quote notifications, commands and settings.
#include "panes/adv/advpanewnd.h"

#include "common/base/appwnd.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/advmodedata.h"
#include "pages/view/paneservices.h"
#include "panes/adv/advmodesheet.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "zirevu/dbchecker.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// Keeps the data of the chosen AdvID current: a base symbol's series, a companion symbol's points
// and the axis ranges around both. The AdvID picks a table row of symbols and tick kinds; the
// stock keys come from the pool, ticks are requested, and the ranges are initialised before the
// series are built, because building only widens or adjusts them. A quote notification goes to the
// base part first and, when that part returns nothing positive and the chart is not a mainland
// one, to the companion part. Companion points live in a process-wide store shared by the panes,
// while a pane reads its own copy of them, so a change to the store has to be followed by a copy
// step. Changed settings run through the same sequence again.
IMPLEMENT_DYNCREATE(CAdvPaneWnd, CPaneWnd)

BEGIN_MESSAGE_MAP(CAdvPaneWnd, CPaneWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnNeedToolTipText)
    ON_COMMAND(CAdvPaneWnd::kCmdToggleTitle, OnToggleTitle)
    ON_UPDATE_COMMAND_UI(CAdvPaneWnd::kCmdToggleTitle, OnUpdateToggleTitle)
    ON_COMMAND(CAdvPaneWnd::kCmdSettings, OnSettings)
    ON_COMMAND_RANGE(6105, 6107, OnFontCommand)
    ON_COMMAND(kCmdPanePageDefaults, OnPageDefaults)
    ON_COMMAND(kCmdPaneResetFonts, OnResetFontsCmd)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteMessage)
    ON_MESSAGE(kMsgPaneColorsChanged, OnRepaintAll)
    ON_MESSAGE(kMsgPaneReloadQuote, OnReloadData)
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrModeNames = 36001;
// Base of the chart names: the AdvID is added to it, so AdvID 3 loads string 44007.
constexpr UINT kStrChartNameBase = 44004;
constexpr int kQuoteDate = 3;
constexpr int kQuoteStatus = 5;
constexpr int kQuoteRef = 6;
constexpr int kQuoteVolumeUnit = 128;
constexpr int kNotOpen = 49;
constexpr int kTime = 47;

// Row advId - 1 serves an AdvID, so the order of the rows matters. A row holds the base symbol
// with tick kinds p and q, the companion symbol with kinds r and s, and the number of base curves.
// Rows 7 and 8 are equal because those charts read different fields (73 and 75) of the same tick;
// rows 9 and 10 do the same with fields 165 and 166.
const AdvKinds kTable[] = {
    {"TSE.TW", 1, 1, "TSEADV.TW", 11, 11, 2},   {"TSE.TW", 4, 5, "TSEADV.TW", 12, 13, 2},
    {"TSE.TW", 8, 8, "TSEADV.TW", 14, 14, 2},   {"TSE.TW", 19, 19, "TSEADV.TW", 15, 15, 2},
    {"TSE.TW", 20, 20, "TSEADV.TW", 16, 16, 2}, {"TSE.TW", 6, 7, "TSEADV.TW", 17, 18, 2},
    {"TSE.TW", 8, 8, "TSEADV.TW", 14, 14, 1},   {"TSE.TW", 8, 8, "TSEADV.TW", 14, 14, 1},
    {"TSE.TW", 26, 26, "TSEADV.TW", 23, 23, 1}, {"TSE.TW", 26, 26, "TSEADV.TW", 23, 23, 1},
    {"000001.SH", 1, 11, "000001.SH", 1, 11, 2}, {"399001.SZ", 1, 11, "399001.SZ", 1, 11, 2},
};

BOOL IsTaiwan(int adv) { return adv >= 1 && adv <= 10; }
BOOL IsMainland(int adv) { return adv == 11 || adv == 12; }
// These charts show percentages made by Ratio, and so use other range margins than the charts of
// index points or counts.
BOOL IsRatioChart(int adv) { return adv >= 2 && adv <= 6; }

// The smallest int marks a field without a value. It has to be caught before any arithmetic, or it
// would enter the series as about minus two billion.
double FieldOrZero(int v) { return v == static_cast<int>(0x80000000) ? 0.0 : static_cast<double>(v); }
BOOL IsMissingInt(int v) { return v == static_cast<int>(0x80000000); }

} // namespace

// ---- companion store ----

AdvCompanionStore& AdvCompanionStore::Get()
{
    // One instance serves all panes of the process, so panes showing the same series append to and
    // clear the same points.
    static AdvCompanionStore store;
    return store;
}

// Null for AdvID 0, 11 and 12, which have no companion series; callers test for it.
AdvCompanionStore::Series* AdvCompanionStore::SeriesOf(int advId)
{
    const int at = CAdvPaneWnd::SeriesIndexOf(advId);
    return at < 0 ? nullptr : &series[at];
}

// Only grows the vectors, so constructing another pane leaves points that are already stored in
// place.
void AdvCompanionStore::Reserve(size_t n)
{
    for (Series& s : series)
        if (s.points.size() < n)
            s.points.resize(n);
}

// A negative index is taken as 0 and an index past the end grows the vector, so the returned
// reference holds only until the next growth. The series' count is not touched; callers keep it
// themselves.
AdvCompanionPoint& AdvCompanionStore::At(Series& s, int i)
{
    if (i < 0)
        i = 0;
    if (static_cast<size_t>(i) >= s.points.size())
        s.points.resize(static_cast<size_t>(i) + 1);
    return s.points[static_cast<size_t>(i)];
}

// ---- the table and the pure rules ----

const AdvKinds* CAdvPaneWnd::KindsOf(int advId)
{
    // AdvID 0, which GetAdvID returns when there are no settings, gives null here, and that makes
    // the loading and building methods stop early.
    return advId >= 1 && advId <= 12 ? &kTable[advId - 1] : nullptr;
}

// AdvIDs 7 and 8 share slot 6, because one stored point carries the values of both. The later
// charts therefore move down by one: 9 gives 7 and 10 gives 8.
int CAdvPaneWnd::SeriesIndexOf(int advId)
{
    if (advId >= 1 && advId <= 6)
        return advId - 1;
    if (advId == 7 || advId == 8)
        return 6;
    if (advId == 9 || advId == 10)
        return advId - 2;
    return -1;
}

// The share of fa in the sum, in percent: 30 and 10 give 75. A missing operand or a zero sum gives
// kMissing instead of a division by zero. The sum is formed in double, so two large ints cannot
// overflow.
double CAdvPaneWnd::Ratio(int fa, int fb)
{
    if (IsMissingInt(fa) || IsMissingInt(fb))
        return kMissing;
    const double sum = static_cast<double>(fa) + fb;
    if (sum == 0)
        return kMissing;
    return 100.0 * fa / sum;
}

// Picks the largest of 11, 5, 3 and 1 that fits: a capacity of 7 gives 5 lines, and a capacity of
// 1 or less gives none.
int CAdvPaneWnd::GridLinesFor(int capacity)
{
    if (capacity <= 1)
        return 0;
    for (int n : {11, 5, 3, 1})
        if (n <= capacity)
            return n;
    return 1;
}

// ---- life cycle ----

CAdvPaneWnd::CAdvPaneWnd()
    : m_pool(0), m_compTimes(kSeriesSize, 0), m_base0(kSeriesSize, 0), m_base1(kSeriesSize, 0),
      m_comp0(kSeriesSize, 0), m_comp1(kSeriesSize, 0)
{
    AdvCompanionStore::Get().Reserve(kSeriesSize);
}

CAdvPaneWnd::~CAdvPaneWnd()
{
    m_pool.ClearPoolStockKey();
    m_back.DeleteObject();
    m_memDC.reset();
}

// The cast gives null when the record of mode 3 is absent or of another type, so callers have to
// test the result.
CAdvModeData* CAdvPaneWnd::GetAdvModeData() const { return dynamic_cast<CAdvModeData*>(GetModeData(3)); }

int CAdvPaneWnd::GetAdvID() const
{
    const CAdvModeData* settings = GetAdvModeData();
    return settings ? settings->GetAdvID() : 0;
}

int CAdvPaneWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CPaneWnd::OnCreate(lpcs) == -1)
        return -1;
    return 0;
}

void CAdvPaneWnd::OnDestroy()
{
    CPaneWnd::OnDestroy();
    m_pool.ClearPoolStockKey();
    // Both pointers came from the pool that was just cleared. As null they make later calls take
    // their early returns.
    m_baseKey = m_companionKey = nullptr;
}

BOOL CAdvPaneWnd::PreTranslateMessage(MSG* pMsg) { return CPaneWnd::PreTranslateMessage(pMsg); }

void CAdvPaneWnd::InitialUpdate()
{
    // Init is tried again on a later call as long as it has not succeeded. The base class's
    // InitialUpdate is called from within LoadSymbols, after the ticks are requested.
    if (!m_poolReady)
        m_poolReady = m_pool.Init("AdvPane");
    LoadSymbols();
    if (!m_baseKey && !m_companionKey)
        SetDefaultRanges();
    EnableToolTips(TRUE);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Used when neither symbol could be loaded: it gives the axes non-empty spans around a reference
// of 100.
void CAdvPaneWnd::SetDefaultRanges()
{
    m_baseRef = m_compRef = 100.0;
    m_compMin = 99.95;
    m_compMax = 100.05;
    m_baseMin = m_baseLowMin = 0;
    m_baseMax = m_baseLowMax = 100.0;
}

void CAdvPaneWnd::ApplyModeData(CModeData* data)
{
    auto* edited = dynamic_cast<CAdvModeData*>(data);
    if (!edited || !GetAdvModeData())
        return;
    if (ApplySettings(*edited) && m_hWnd)
        Invalidate(FALSE);
}

void CAdvPaneWnd::HoldRepaint(BOOL hold)
{
    // Read before the base class call, so the decision rests on what Repaint recorded while
    // painting was held. Releasing the hold then turns any number of skipped repaints into one.
    const BOOL pending = IsRepaintPending();
    CPaneWnd::HoldRepaint(hold);
    if (!hold && pending && m_hWnd) {
        Invalidate(FALSE);
        SetRepaintPending(FALSE);
    }
}

void CAdvPaneWnd::SetSubscribed(BOOL subscribed)
{
    CPaneWnd::SetSubscribed(subscribed);
    if (!m_poolReady)
        return;
    // Unsubscribing gives up the pool's keys, so subscribing again has to load the symbols and
    // rebuild the series from the start.
    if (subscribed) {
        LoadSymbols();
    } else {
        m_pool.ClearPoolStockKey();
        m_baseKey = m_companionKey = nullptr;
    }
}

void CAdvPaneWnd::OnFontChanged()
{
    if (!IsReady())
        return;
    RescaleAxes();
    Invalidate(FALSE);
    // level 2, not forced, and the document refreshes its frame counts
    SetPageModified(2, 0, 1);
}

CString CAdvPaneWnd::GetTitleText() const
{
    CString caption = CStrUtil::LoadResourceString(kStrModeNames + 3);
    const int adv = GetAdvID();
    if (adv >= 1 && adv <= 12) {
        // The chart name goes before the mode name; if the name string is empty, the mode name
        // stands alone.
        const CString name = CStrUtil::LoadResourceString(kStrChartNameBase + static_cast<UINT>(adv));
        if (!name.IsEmpty())
            return name + " " + caption;
    }
    return caption;
}

void CAdvPaneWnd::GetPaneTitle(CString* out, BOOL)
{
    if (out)
        *out = GetTitleText();
}

// ---- symbols and ticks ----

void CAdvPaneWnd::RecreateMemDC()
{
    // The old DC goes first, so without a window, or when creation fails, m_memDC stays null
    // rather than keeping an outdated DC.
    m_memDC.reset();
    if (!m_hWnd)
        return;
    CClientDC window(this);
    auto dc = std::make_unique<CDC>();
    if (!dc->CreateCompatibleDC(&window))
        return;
    dc->SetMapMode(window.GetMapMode());
    m_memDC = std::move(dc);
}

BOOL CAdvPaneWnd::HasTicks(CStockKey* key, int kind) const
{
    // GetTickCurrentIndex is used as the number of ticks: the newest one sits at that value minus
    // 1, and 0 means there are none.
    return key && kind > 0 && key->GetTickCurrentIndex(kind) > 0;
}

// Without a base key this is FALSE, so a missing symbol does not count as not open.
BOOL CAdvPaneWnd::BaseNotOpen() const { return m_baseKey && m_baseKey->GetField(kQuoteStatus) == kNotOpen; }

// Turns the time in field 3 into a local day as yyyymmdd, so that a plain integer comparison
// orders days. It returns 0, which is below any real day, when the quote or the field is missing.
int CAdvPaneWnd::QuoteDay(CStockKey* key) const
{
    if (!key || !key->IsQuoteValid())
        return 0;
    const int value = key->GetField(kQuoteDate);
    if (IsMissingInt(value))
        return 0;
    const time_t t = static_cast<time_t>(value);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void CAdvPaneWnd::LoadSymbols()
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    RecreateMemDC();
    m_pool.ClearPoolStockKey();
    m_baseKey = m_companionKey = nullptr;
    if (k) {
        if (m_pool.AddPoolStockKey(k->base, false, true, true))
            m_baseKey = m_pool.GetPoolStockKey(k->base);
        if (m_pool.AddPoolStockKey(k->companion, false, true, true))
            m_companionKey = m_pool.GetPoolStockKey(k->companion);
    }
    // Requested before any series is built, as the code below reads the ticks and their counts
    // from these keys.
    RequestTicks(TRUE, TRUE);
    CPaneWnd::InitialUpdate();
    if (!k)
        return;
    if (m_baseKey) {
        // The ranges have to be set first: BuildBaseSeries widens them value by value and would
        // otherwise extend the bounds of the previous symbol.
        InitRanges(TRUE, TRUE);
        BuildBaseSeries();
    }
    if (IsTaiwan(adv) && m_companionKey) {
        AdvCompanionStore& store = AdvCompanionStore::Get();
        const int day = QuoteDay(m_companionKey);
        if (day > store.dayStamp)
            store.dayStamp = day;
        // With live companion ticks the shared points are kept: outdated ones are dropped, the
        // rest copied to this pane, and the current tick is appended. AppendCompanionPoint writes
        // only the store and the count, so ExtendCompanionWithLast has to copy the new point.
        // Otherwise the companion starts over from the last base tick.
        if (HasTicks(m_companionKey, k->r) && !BaseNotOpen()) {
            CheckCompanionDay();
            TrimCompanionToMinute();
            RefreshCompanionCopy();
            AppendCompanionPoint();
            ExtendCompanionWithLast();
        } else {
            ReseedCompanion();
        }
    }
}

// For AdvIDs 1 to 10 the result is that of adding the companion, otherwise that of adding the
// base. TRUE therefore does not prove that m_baseKey is set; RequestTicks and BuildBaseSeries test
// the keys themselves. Mainland charts are left without a companion key.
BOOL CAdvPaneWnd::ReloadSymbols()
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    m_pool.ClearPoolStockKey();
    m_baseKey = m_companionKey = nullptr;
    if (!k)
        return FALSE;
    const char* base = adv == 12 ? "399001.sz" : k->base;
    BOOL added = m_pool.AddPoolStockKey(base, false, true, true);
    if (added)
        m_baseKey = m_pool.GetPoolStockKey(base);
    if (IsTaiwan(adv)) {
        added = m_pool.AddPoolStockKey(k->companion, false, true, true);
        if (added)
            m_companionKey = m_pool.GetPoolStockKey(k->companion);
    }
    return added;
}

void CAdvPaneWnd::RequestTicks(BOOL basePart, BOOL companionPart)
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (k && k->p > 0 && k->q > 0 && k->r > 0 && k->s > 0) {
        if (basePart && m_baseKey) {
            m_baseKey->UpdateQuote();
            m_baseKey->UpdateTick(k->p, 0, 0);
            m_baseKey->UpdateTick(k->q, 0, 0);
        }
        if (companionPart && m_companionKey) {
            m_companionKey->UpdateTick(k->r, 0, 0);
            m_companionKey->UpdateTick(k->s, 0, 0);
        }
    }
    // The number of companion points at which HandleCompanion starts dropping old ones. It is set
    // even if no key was loaded, and AdvIDs 11 and 12 leave it as it was.
    if (adv == 1)
        m_compSlots = 80;
    else if (adv >= 2 && adv <= 10)
        m_compSlots = 30;
}

// Mainland charts read minute data through a separate key that the pane owns. It is kept while the
// base symbol's ID stays the same and rebuilt when the ID changes, which ends the life of the
// earlier pointer. A failed Setup drops the new key, so the next call tries again.
CTAStockKey* CAdvPaneWnd::MinuteKey()
{
    if (!m_baseKey)
        return nullptr;
    const CString id = m_baseKey->GetID();
    if (!m_minuteKey || m_minuteKey->GetID() != id) {
        m_minuteKey = std::make_unique<CTAStockKey>();
        if (!m_minuteKey->Setup(id.GetString())) {
            m_minuteKey.reset();
            return nullptr;
        }
    }
    m_minuteKey->UpdateQuote();
    return m_minuteKey.get();
}

// ---- the base series ----

void CAdvPaneWnd::SetSeries(std::vector<double>& series, int i, double v)
{
    if (i < 0)
        return;
    // Growing fills the gap with kMissing: writing index 5 into a series of 3 leaves 3 and 4 as
    // missing values, not as zeros.
    if (static_cast<size_t>(i) >= series.size())
        series.resize(static_cast<size_t>(i) + 1, kMissing);
    series[static_cast<size_t>(i)] = v;
}

// Any index outside the series reads as kMissing, so callers may pass -1 for "no tick". A series
// number other than 0 means the second curve.
double CAdvPaneWnd::GetBaseValue(int series, int i) const
{
    const std::vector<double>& s = series == 0 ? m_base0 : m_base1;
    return i >= 0 && static_cast<size_t>(i) < s.size() ? s[static_cast<size_t>(i)] : kMissing;
}

double CAdvPaneWnd::GetCompanionValue(int series, int i) const
{
    const std::vector<double>& s = series == 0 ? m_comp0 : m_comp1;
    return i >= 0 && static_cast<size_t>(i) < s.size() ? s[static_cast<size_t>(i)] : kMissing;
}

int32_t CAdvPaneWnd::GetCompanionTime(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < m_compTimes.size() ? m_compTimes[static_cast<size_t>(i)] : 0;
}

// The value of base series `curve` at tick i; `stored` tells whether the
// rule stores it (an unstored index keeps its value).
double CAdvPaneWnd::BaseValue(int curve, int i) const
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    CStockKey* key = m_baseKey;
    if (!k || !key)
        return kMissing;
    const int kind = curve == 0 ? k->p : k->q;
    // Raw integer field of tick i; it may be the missing marker, so the cases below test it or
    // pass it through Ratio.
    auto f = [&](int fid) { return key->GetTickField(kind, i, fid); };
    switch (adv) {
    case 1:
        // The field holds hundredths: 1234567 becomes 12345.67.
        if (curve == 0)
            return IsMissingInt(f(48)) ? kMissing : f(48) * 0.01;
        // The second curve of AdvID 1 has no value at the first tick. Field 52 only decides
        // whether the tick counts; the value itself comes from field 51.
        if (i == 0 || IsMissingInt(f(52)) || IsMissingInt(f(51)))
            return kMissing;
        return f(51) * 0.0001;
    case 2: return curve == 0 ? Ratio(f(55), f(54)) : Ratio(f(15), f(14));
    case 3: case 4: case 5: return curve == 0 ? Ratio(f(72), f(74)) : Ratio(f(73), f(75));
    case 6: return curve == 0 ? Ratio(f(56), f(57)) : Ratio(f(61), f(62));
    case 7: return IsMissingInt(f(73)) ? kMissing : f(73);
    case 8: return IsMissingInt(f(75)) ? kMissing : f(75);
    case 9: return IsMissingInt(f(165)) ? kMissing : f(165);
    case 10: return IsMissingInt(f(166)) ? kMissing : f(166);
    default: return kMissing;
    }
}

// The factors apply only when a value passes the present bound. With a maximum of 100 and up =
// 1.0005, a value of 200 sets 200.1, and a later 200.05 leaves it alone. Values of zero or less
// are ignored.
void CAdvPaneWnd::ExtendBaseRange(double v, int series, double up, double down)
{
    if (v <= 0)
        return;
    // The second curve of AdvID 1 has a range of its own and is entered there without a margin.
    if (series == 1 && GetAdvID() == 1) {
        if (v > m_baseLowMax)
            m_baseLowMax = v;
        if (v < m_baseLowMin)
            m_baseLowMin = v;
        return;
    }
    if (v > m_baseMax)
        m_baseMax = v * up;
    if (v < m_baseMin)
        m_baseMin = v * down;
}

void CAdvPaneWnd::ExtendMinuteRange(const AdvMinuteRecord& r)
{
    // The index and the second line share the main range with a margin of 0.05 percent; the volume
    // has the low range to itself and gets no margin.
    for (double v : {r.index, r.second}) {
        if (v <= 0)
            continue;
        if (v > m_baseMax)
            m_baseMax = v * 1.0005;
        if (v < m_baseMin)
            m_baseMin = v * 0.9995;
    }
    if (r.volume > 0) {
        if (r.volume > m_baseLowMax)
            m_baseLowMax = r.volume;
        if (r.volume < m_baseLowMin)
            m_baseLowMin = r.volume;
    }
}

void CAdvPaneWnd::BuildBaseSeries()
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (!k || !m_baseKey)
        return;
    m_curves = k->curves;
    if (IsMainland(adv)) {
        CTAStockKey* ta = MinuteKey();
        if (!ta)
            return;
        std::vector<QVMinTick> index, second;
        QVMinTick* bars = nullptr;
        int n = ta->GetNewMinTickData(k->p, 2, &bars, TRUE);
        // Copied at once, because the next call writes to the same pointer variable.
        if (bars && n > 0)
            index.assign(bars, bars + n);
        n = ta->GetNewMinTickData(k->q, 2, &bars, TRUE);
        if (bars && n > 0)
            second.assign(bars, bars + n);
        const int unitField = m_baseKey->GetField(kQuoteVolumeUnit);
        const double unit = IsMissingInt(unitField) ? 1.0 : unitField;
        // Only minutes present in both lists count. The records are first sized for the longer
        // list, so that both loops can fill them without bounds checks, and then cut: 240 and 238
        // bars leave 238 records, each with both values.
        m_baseCount = static_cast<int>(std::min(index.size(), second.size()));
        const size_t records = std::max(index.size(), second.size());
        m_minutes.assign(records, AdvMinuteRecord{});
        for (size_t i = 0; i < index.size(); ++i) {
            m_minutes[i].index = index[i].close * 0.01;
            // The volume is multiplied by the quote's unit and scaled down by 1e8: 5000000 with a
            // unit of 100 becomes 5. A missing unit counts as 1.
            m_minutes[i].volume = index[i].volume * unit * 1e-8;
            m_minutes[i].time = index[i].secs;
        }
        for (size_t i = 0; i < second.size(); ++i) {
            m_minutes[i].second = second[i].close * 0.01;
            m_minutes[i].time = second[i].secs;
        }
        m_minutes.resize(static_cast<size_t>(m_baseCount));
        for (const AdvMinuteRecord& r : m_minutes)
            ExtendMinuteRange(r);
    } else {
        // Percentages keep their exact extremes, while points and counts get a margin of 0.05
        // percent.
        const double up = IsRatioChart(adv) ? 1.0 : 1.0005, down = IsRatioChart(adv) ? 1.0 : 0.9995;
        const int n0 = m_baseKey->GetTickCurrentIndex(k->p);
        const int n1 = m_curves > 1 ? m_baseKey->GetTickCurrentIndex(k->q) : 0;
        // A two-curve chart counts only the ticks both kinds have. The loops below still fill each
        // curve to its own length.
        m_baseCount = m_curves > 1 ? std::min(n0, n1) : n0;
        m_base0Count = n0;
        m_base1Count = n1;
        for (int curve = 0; curve < m_curves; ++curve) {
            std::vector<double>& series = curve == 0 ? m_base0 : m_base1;
            const int n = curve == 0 ? n0 : n1;
            for (int i = 0; i < n; ++i) {
                const double v = BaseValue(curve, i);
                BOOL store = TRUE;
                // AdvID 7 accepts zero, while 8 to 10 need a positive value. The other charts
                // store whatever BaseValue returns, kMissing included.
                if (adv == 7)
                    store = v != kMissing && v >= 0;
                else if (adv >= 8 && adv <= 10)
                    store = v != kMissing && v > 0;
                if (store)
                    SetSeries(series, i, v);
                else if (static_cast<size_t>(i) >= series.size())
                    SetSeries(series, i, kMissing);
                // Reads the value back instead of using v, so the range follows what the series
                // really holds when the new value was not stored.
                ExtendBaseRange(GetBaseValue(curve, i), curve, up, down);
            }
        }
        // Done after the loop because it replaces the minimum found there: the first value, if
        // positive, becomes the lower bound.
        if (adv >= 7 && adv <= 10 && GetBaseValue(0, 0) > 0)
            m_baseMin = GetBaseValue(0, 0);
    }
    // A minimum still at 0 would squeeze the curve against the top, so the bound is put 5 percent
    // below the reference price. The integer division drops the decimals: a field of 1712345 gives
    // 17123 and a minimum of 16266.85.
    if ((adv == 1 || IsMainland(adv)) && m_baseMin == 0) {
        const int f6 = m_baseKey->GetField(kQuoteRef);
        const int p = IsMissingInt(f6) ? 0 : f6 / 100;
        m_baseMin = p - p * 0.05;
    }
}

// The vectors keep their length and are filled with kMissing, so no old value remains readable.
// The ranges left here are placeholders; the notification and reload paths call InitRanges and
// BuildBaseSeries afterwards.
void CAdvPaneWnd::ResetBaseSeries()
{
    m_baseCount = 0;
    m_base0Count = 0;
    m_base1Count = 0;
    m_baseMin = 0;
    m_baseMax = 1.0;
    m_baseLowMin = 0;
    m_baseLowMax = 1.0;
    m_baseRef = 0;
    std::fill(m_base0.begin(), m_base0.end(), kMissing);
    std::fill(m_base1.begin(), m_base1.end(), kMissing);
    m_minutes.clear();
}

// Clears only this pane's copy and ranges. The shared points stay until ClearCompanionStore sets
// their count to 0.
void CAdvPaneWnd::ResetCompanionPart()
{
    m_compCount = 0;
    m_compLowMax = 1.0;
    m_compLowMin = 0;
    m_compMax = 55.0;
    m_compMin = 45.0;
    std::fill(m_comp0.begin(), m_comp0.end(), kMissing);
    std::fill(m_comp1.begin(), m_comp1.end(), kMissing);
}

// ---- companion store operations ----

AdvCompanionPoint CAdvPaneWnd::SnapshotPoint() const
{
    AdvCompanionPoint point;
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    CStockKey* key = m_companionKey;
    if (!k || !key)
        return point;
    // The companion's current tick is read at index 0, whereas SeedPoint reads the last tick of
    // the base key.
    auto f = [&](int kind, int fid) { return key->GetTickField(kind, 0, fid); };
    // Turns a missing ratio into 0, which ExtendCompanionRange skips for these charts.
    auto share = [](int a, int b) {
        const double v = Ratio(a, b);
        return v == kMissing ? 0.0 : v;
    };
    const int t = f(k->r, kTime);
    point.time = IsMissingInt(t) ? 0 : t;
    switch (adv) {
    case 1:
        point.value1 = IsMissingInt(f(11, 48)) ? 0 : f(11, 48) * 0.01;
        point.value2 = FieldOrZero(f(11, 51));
        break;
    case 2:
        point.value1 = share(f(12, 55), f(12, 54));
        point.value2 = share(f(13, 15), f(13, 14));
        break;
    case 3: case 4: case 5:
        point.value1 = Ratio(f(k->r, 72), f(k->r, 74));
        point.value2 = Ratio(f(k->r, 73), f(k->r, 75));
        break;
    case 6:
        point.value1 = share(f(17, 56), f(17, 57));
        point.value2 = share(f(18, 61), f(18, 62));
        break;
    // Both fields are stored whichever of the two charts is shown, because AdvIDs 7 and 8 share
    // one series. CopyCompanionPoint later picks the right one.
    case 7: case 8:
        point.value1 = FieldOrZero(f(14, 73));
        point.value2 = FieldOrZero(f(14, 75));
        break;
    case 9: point.value1 = FieldOrZero(f(23, 165)); break;
    case 10: point.value1 = FieldOrZero(f(23, 166)); break;
    default: break;
    }
    return point;
}

// Builds a starting point from the newest base ticks for the time when the companion has nothing
// usable. Without ticks the last index is -1 and the time stays 0.
AdvCompanionPoint CAdvPaneWnd::SeedPoint() const
{
    AdvCompanionPoint point;
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    CStockKey* key = m_baseKey;
    if (!k || !key)
        return point;
    const int lastP = key->GetTickCurrentIndex(k->p) - 1;
    const int lastQ = key->GetTickCurrentIndex(k->q) - 1;
    const int t = lastP >= 0 ? key->GetTickField(k->p, lastP, kTime) : 0;
    point.time = IsMissingInt(t) ? 0 : t;
    auto positive = [](int v) { return IsMissingInt(v) || v < 0 ? 0.0 : static_cast<double>(v); };
    switch (adv) {
    case 3: case 4: case 5:
        point.value1 = Ratio(key->GetTickField(k->p, lastP, 72), key->GetTickField(k->p, lastP, 74));
        point.value2 = Ratio(key->GetTickField(k->q, lastQ, 73), key->GetTickField(k->q, lastQ, 75));
        break;
    case 7: case 8:
        point.value1 = positive(key->GetTickField(8, key->GetTickCurrentIndex(8) - 1, 73));
        point.value2 = positive(key->GetTickField(8, key->GetTickCurrentIndex(8) - 1, 75));
        break;
    case 9: case 10:
        point.value1 = positive(key->GetTickField(26, key->GetTickCurrentIndex(26) - 1, adv == 9 ? 165 : 166));
        break;
    // AdvIDs 1, 2 and 6 take the values from the base series, so BuildBaseSeries must have run
    // before. An index of -1 comes back as kMissing.
    default:
        point.value1 = GetBaseValue(0, lastP);
        point.value2 = GetBaseValue(1, lastQ);
        break;
    }
    return point;
}

void CAdvPaneWnd::AppendCompanionPoint()
{
    const int adv = GetAdvID();
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(adv);
    if (!s || !m_companionKey || !KindsOf(adv))
        return;
    const AdvCompanionPoint point = SnapshotPoint();
    // A second tick with the same time replaces the last point: a count of 5 goes to 4, slot 4 is
    // rewritten, and the count is 5 again.
    if (s->count > 0 && AdvCompanionStore::At(*s, s->count - 1).time == point.time)
        --s->count;
    AdvCompanionStore::At(*s, s->count) = point;
    ++s->count;
    m_compCount = s->count;
}

// Empties the shared series when it no longer joins up with the current tick: there is no
// companion key, the quote's day is later than the stored one, or too much time has passed since
// the last point.
void CAdvPaneWnd::CheckCompanionDay()
{
    AdvCompanionStore& store = AdvCompanionStore::Get();
    const int adv = GetAdvID();
    AdvCompanionStore::Series* s = store.SeriesOf(adv);
    if (!s)
        return;
    if (!m_companionKey) {
        s->count = 0;
        return;
    }
    const int day = QuoteDay(m_companionKey);
    if (day > store.dayStamp) {
        store.dayStamp = day;
        s->count = 0;
        return;
    }
    const AdvKinds* k = KindsOf(adv);
    if (s->count > 0 && k) {
        const int t = m_companionKey->GetTickField(k->r, 0, kTime);
        // A gap of more than 30 seconds starts the series afresh: after a last point at 36000, a
        // tick at 36030 continues it and one at 36031 clears it.
        if (!IsMissingInt(t) && t - AdvCompanionStore::At(*s, s->count - 1).time > 30)
            s->count = 0;
    }
}

void CAdvPaneWnd::TrimCompanionToMinute()
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(adv);
    if (!s || !k || !HasTicks(m_baseKey, k->p) || !HasTicks(m_baseKey, k->q))
        return;
    const int t = m_baseKey->GetTickField(k->p, m_baseKey->GetTickCurrentIndex(k->p) - 1, kTime);
    if (IsMissingInt(t))
        return;
    // Rounds down to the full minute, so 36059 becomes 36000. Points before the minute of the last
    // base tick are dropped. The scan stops at the first later point and so relies on times in
    // ascending order.
    const int minute = t / 60 * 60;
    int i = 0;
    while (i < s->count && AdvCompanionStore::At(*s, i).time < minute)
        ++i;
    DropCompanionPoints(i);
}

void CAdvPaneWnd::DropCompanionPoints(int n)
{
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(GetAdvID());
    // The shared points are moved only while this pane's count agrees with the store's count.
    if (!s || n <= 0 || m_compCount != s->count)
        return;
    n = std::min(n, s->count);
    // Moves the remaining points to the front: with 10 points and n = 3, slots 3 to 9 become 0 to
    // 6 and the count 7. The pane's copy still has the old layout, so callers follow up with
    // RefreshCompanionCopy.
    for (int i = n; i < s->count; ++i)
        AdvCompanionStore::At(*s, i - n) = AdvCompanionStore::At(*s, i);
    s->count -= n;
}

// Overwrites the first point but leaves the count alone; HandleBase raises an empty series to 1 so
// that the seed gets copied.
void CAdvPaneWnd::SeedCompanionPoint()
{
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(GetAdvID());
    if (!s)
        return;
    AdvCompanionStore::At(*s, 0) = SeedPoint();
}

void CAdvPaneWnd::ReseedCompanion()
{
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(GetAdvID());
    if (!s)
        return;
    // The count stays 0 although slot 0 is filled: the pane can show the seed, and the next
    // AppendCompanionPoint overwrites it with a real tick.
    s->count = 0;
    m_compCount = 0;
    AdvCompanionStore::At(*s, 0) = SeedPoint();
    CopyCompanionPoint(0);
}

void CAdvPaneWnd::RefreshCompanionCopy()
{
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(GetAdvID());
    if (!s)
        return;
    m_compCount = s->count;
    for (int i = 0; i < s->count; ++i)
        CopyCompanionPoint(i);
}

void CAdvPaneWnd::CopyCompanionPoint(int i)
{
    const int adv = GetAdvID();
    AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(adv);
    if (!s || i < 0)
        return;
    // Taken by value, so the work below does not depend on a reference into a vector that can
    // grow.
    const AdvCompanionPoint p = AdvCompanionStore::At(*s, i);
    if (static_cast<size_t>(i) >= m_compTimes.size())
        m_compTimes.resize(static_cast<size_t>(i) + 1, 0);
    m_compTimes[static_cast<size_t>(i)] = p.time;
    double v0 = p.value1, v1 = p.value2;
    // AdvID 8 shows the second value of the point it shares with AdvID 7. From AdvID 7 on there is
    // one companion curve, so the second series is set to 0.
    if (adv == 8)
        v0 = p.value2;
    if (adv >= 7)
        v1 = 0;
    SetSeries(m_comp0, i, v0);
    SetSeries(m_comp1, i, v1);
    ExtendCompanionRange(i, v0, v1);
}

void CAdvPaneWnd::ClearCompanionStore()
{
    // Other panes showing the same series lose these points too; AdvIDs 7 and 8 clear each
    // other's.
    if (AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(GetAdvID()))
        s->count = 0;
}

void CAdvPaneWnd::ExtendCompanionRange(int i, double v1, double v2)
{
    const int adv = GetAdvID();
    const BOOL ratio = IsRatioChart(adv);
    const double up = ratio ? 1.05 : 1.0003, down = ratio ? 0.95 : 0.9997;
    // The first point of a ratio chart replaces the range instead of widening it, which discards
    // the default of 45 to 55. Values of 40 and 60 give 38 to 63. If neither is positive, the old
    // range stays.
    if (ratio && i == 0) {
        double hi = 0, lo = 0;
        BOOL any = FALSE;
        for (double v : {v1, v2}) {
            if (v <= 0)
                continue;
            hi = any ? std::max(hi, v) : v;
            lo = any ? std::min(lo, v) : v;
            any = TRUE;
        }
        if (any) {
            m_compMax = hi * 1.05;
            m_compMin = lo * 0.95;
        }
    }
    auto widen = [&](double v) {
        if (v > m_compMax)
            m_compMax = v * up;
        if (v < m_compMin)
            m_compMin = v * down;
    };
    // Zero is a real value for AdvIDs 9 and 10 and may pull the minimum down; elsewhere it stands
    // for no data.
    if (v1 > 0 || (v1 == 0 && (adv == 9 || adv == 10)))
        widen(v1);
    if (v2 > 0) {
        // The second value of AdvID 1 belongs to the low range, as it does in the base series.
        if (adv == 1) {
            if (v2 > m_compLowMax)
                m_compLowMax = v2;
            if (v2 < m_compLowMin)
                m_compLowMin = v2;
        } else {
            widen(v2);
        }
    }
}

void CAdvPaneWnd::ExtendCompanionWithLast()
{
    if (m_compCount > 0)
        CopyCompanionPoint(m_compCount - 1);
}

// ---- notifications ----

void CAdvPaneWnd::Repaint()
{
    if (!m_hWnd)
        return;
    // While the page is being split or painting is held, only the flag is set, and HoldRepaint
    // later acts on it. Otherwise UpdateWindow paints at once instead of waiting for the message
    // queue.
    if (GetPageSplitState() || IsHoldingRepaint()) {
        SetRepaintPending(TRUE);
        return;
    }
    Invalidate(FALSE);
    UpdateWindow();
}

LRESULT CAdvPaneWnd::OnQuoteMessage(WPARAM kind, LPARAM data) { return OnQuoteNotify(kind, data); }

LRESULT CAdvPaneWnd::OnQuoteNotify(WPARAM kind, LPARAM data)
{
    if (!IsReady())
        return 0;
    const int adv = GetAdvID();
    if (kind == 1) {
        // Kind 1 reloads the keys and rebuilds the base, but keeps the companion points collected
        // so far and adds the current one.
        if (ReloadSymbols()) {
            RequestTicks(TRUE, FALSE);
            ResetBaseSeries();
            AppendCompanionPoint();
            InitRanges(TRUE, FALSE);
            BuildBaseSeries();
            ExtendCompanionWithLast();
            Repaint();
        }
        return 0;
    }
    const int result = HandleBase(kind, data);
    // A positive result from the base part ends the matter; otherwise the same notification is
    // offered to the companion. Mainland charts have no companion part and return the base result.
    if (result <= 0 && !IsMainland(adv))
        return HandleCompanion(kind, data);
    return result;
}

int CAdvPaneWnd::HandleBase(WPARAM kind, LPARAM data)
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (!GetAdvModeData() || !k || !m_baseKey)
        return 0;
    const int result = m_baseKey->OnVDSDataNotify(kind, data);
    // A result of 0 ends the base part, and the caller then tries the companion key.
    if (result == 0)
        return 0;
    switch (kind) {
    // Kind 2 needs new keys first and then goes on as kind 3. The row k stays valid, since the
    // AdvID has not changed.
    case 2:
        if (!ReloadSymbols())
            return result;
        [[fallthrough]];
    case 3:
        RequestTicks(TRUE, FALSE);
        ResetBaseSeries();
        InitRanges(TRUE, FALSE);
        BuildBaseSeries();
        Repaint();
        break;
    case 4:
    case 5: {
        if (!m_baseKey)
            break;
        const BOOL updated =
            m_baseKey->IsTickUpdated(k->p) || m_baseKey->IsTickUpdated(k->q) || m_baseKey->IsQuoteUpdated();
        // Both tick kinds must have data, as the trimming and the seed read the last tick of each.
        if (!updated || !HasTicks(m_baseKey, k->p) || !HasTicks(m_baseKey, k->q))
            break;
        RequestTicks(TRUE, TRUE);
        m_compMax = 55.0;
        m_compMin = 45.0;
        m_compLowMax = 1.0;
        m_compLowMin = 0;
        InitRanges(TRUE, TRUE);
        BuildBaseSeries();
        if (BaseNotOpen()) {
            ReseedCompanion();
        } else {
            CheckCompanionDay();
            TrimCompanionToMinute();
            // Slot 0 takes the newest base values, so the companion part joins the end of the base
            // curve. This comes after BuildBaseSeries, whose series the seed may read, and before
            // the copy that brings it to the pane.
            SeedCompanionPoint();
            if (AdvCompanionStore::Series* s = AdvCompanionStore::Get().SeriesOf(adv); s && s->count == 0)
                s->count = 1;
            RefreshCompanionCopy();
        }
        RescaleAxes();
        Repaint();
        break;
    }
    case 6: {
        const char* block = reinterpret_cast<const char*>(data);
        if (!block)
            break;
        int16_t tickKind = 0;
        // The tick kind is a 16-bit number at byte 20 of the block; memcpy reads it without
        // requiring alignment. Blocks of other kinds change nothing here.
        std::memcpy(&tickKind, block + 20, sizeof tickKind);
        if (tickKind != k->p && tickKind != k->q)
            break;
        ResetBaseSeries();
        InitRanges(TRUE, TRUE);
        BuildBaseSeries();
        if ((!HasTicks(m_baseKey, k->p) && !HasTicks(m_baseKey, k->q)) || BaseNotOpen())
            ReseedCompanion();
        Repaint();
        break;
    }
    default: break;
    }
    return result;
}

int CAdvPaneWnd::HandleCompanion(WPARAM kind, LPARAM data)
{
    const int adv = GetAdvID();
    const AdvKinds* k = KindsOf(adv);
    if (!IsTaiwan(adv) || !k || !m_companionKey)
        return 0;
    const int result = m_companionKey->OnVDSDataNotify(kind, data);
    if (result == 0)
        return 0;
    BOOL handled = FALSE;
    // Kind 3 discards the companion's points in the shared store as well as in this pane, then
    // sets up the ranges and the axis again.
    if (kind == 3) {
        ClearCompanionStore();
        ResetCompanionPart();
        InitRanges(TRUE, TRUE);
        CRect client;
        if (m_hWnd)
            GetClientRect(&client);
        ScaleCompanionAxis(client.Height(), 2);
        handled = TRUE;
    } else if (kind == 4) {
        const char* block = reinterpret_cast<const char*>(data);
        BOOL listed = FALSE;
        if (block) {
            int32_t count = 0;
            std::memcpy(&count, block + 20, sizeof count);
            // The block has a 32-bit count at byte 20 and 16-bit kinds from byte 24 on, so entry 2
            // is at byte 28. QV_NOTIFY_MAX_KINDS bounds the loop whatever count says, and a
            // negative count gives no pass.
            for (int32_t i = 0; i < count && i < QV_NOTIFY_MAX_KINDS && !listed; ++i) {
                int16_t listedKind = 0;
                std::memcpy(&listedKind, block + 24 + 2 * i, sizeof listedKind);
                listed = listedKind == k->r || listedKind == k->s;
            }
        }
        if (listed) {
            RequestTicks(TRUE, TRUE);
            // Once the slots are full, the oldest quarter is dropped in one go, so the points are
            // not moved for every new tick: 20 of 80, or 7 of 30. The copy is refreshed because
            // the remaining points have new indexes.
            if (m_compCount >= m_compSlots) {
                CheckCompanionDay();
                DropCompanionPoints(m_compSlots / 4);
                RefreshCompanionCopy();
            }
            AppendCompanionPoint();
            ExtendCompanionWithLast();
            RescaleAxes();
            handled = TRUE;
        }
    }
    if (handled) {
        // Comes last so that it wins over a point just added: while the base is not open, only the
        // seed is shown.
        if (BaseNotOpen())
            ReseedCompanion();
        Repaint();
    }
    return result;
}

LRESULT CAdvPaneWnd::OnRepaintAll(WPARAM, LPARAM)
{
    if (IsReady() && m_hWnd)
        Invalidate(FALSE);
    return 0;
}

// Rebuilds the base part only; the companion points stay. The key's buffer is emptied before the
// new request, and the series is built after UpdateData.
LRESULT CAdvPaneWnd::OnReloadData(WPARAM, LPARAM)
{
    if (!IsReady())
        return 0;
    ResetBaseSeries();
    RecreateMemDC();
    if (m_baseKey) {
        m_baseKey->ClearBuffer(1);
        RequestTicks(TRUE, FALSE);
        m_baseKey->UpdateData(1);
        InitRanges(TRUE, FALSE);
        BuildBaseSeries();
    }
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
    return 0;
}

// ---- settings and commands ----

BOOL CAdvPaneWnd::ApplySettings(const CAdvModeData& edited)
{
    CAdvModeData* settings = GetAdvModeData();
    if (!settings)
        return FALSE;
    SetPageModified(2, 1, 0);
    // The old values have to be saved before CopyFrom overwrites the record, since they decide
    // below how much is rebuilt.
    const int oldAdv = settings->GetAdvID(), oldType = settings->GetType(), oldTitle = settings->GetShowTitle();
    const int oldOverlap = settings->GetOverlap(), oldSize = settings->GetFontSize();
    const CString oldText = settings->GetTextFontFace(), oldDigit = settings->GetDigitFontFace();
    settings->CopyFrom(edited);
    const int adv = settings->GetAdvID();
    BOOL invalidate = FALSE;
    // A new AdvID changes symbols, fields and scales, so the series, counts and ranges start over.
    // The base has to be built before the companion, because a seed can read the base series.
    if (adv != oldAdv) {
        ReloadSymbols();
        m_rightArea.SetRectEmpty();
        m_leftArea.SetRectEmpty();
        m_compLowMax = 1.0;
        m_compLowMin = 0;
        m_baseCount = m_compCount = 0;
        m_compMin = 45.0;
        m_compMax = 55.0;
        m_baseLowMin = 0;
        m_baseLowMax = 1.0;
        m_baseMin = 0;
        m_baseMax = 1.0;
        m_baseRef = 0;
        for (std::vector<double>* s : {&m_base0, &m_base1, &m_comp0, &m_comp1})
            std::fill(s->begin(), s->end(), kMissing);
        m_minutes.clear();
        RequestTicks(TRUE, TRUE);
        InitRanges(TRUE, TRUE);
        BuildBaseSeries();
        const AdvKinds* k = KindsOf(adv);
        // The companion is seeded when its key exists but neither of its kinds has ticks, or when
        // the base is not open. For mainland charts the other branch has no effect, since they
        // have no companion series.
        if (k && ((m_companionKey && !HasTicks(m_companionKey, k->r) && !HasTicks(m_companionKey, k->s)) ||
                  BaseNotOpen())) {
            ReseedCompanion();
        } else {
            CheckCompanionDay();
            RefreshCompanionCopy();
            AppendCompanionPoint();
            ExtendCompanionWithLast();
        }
        RescaleAxes();
        RefreshFrameTabs();
        invalidate = TRUE;
    }
    if (settings->GetShowTitle() != oldTitle || settings->GetType() != oldType || settings->GetOverlap() != oldOverlap)
        invalidate = TRUE;
    // Font changes also move the axis scaling, while the title, type and overlap above need only a
    // repaint.
    if (settings->GetFontSize() != oldSize || settings->GetTextFontFace() != oldText ||
        settings->GetDigitFontFace() != oldDigit) {
        RescaleAxes();
        invalidate = TRUE;
    }
    if (invalidate && m_hWnd)
        Invalidate(FALSE);
    Repaint();
    // TRUE means the settings were applied, not that anything differed.
    return TRUE;
}

// The popup belongs to the holder, so the caller has to keep the holder alive while the popup is
// in use. Null means there is no menu to show.
CMenu* CAdvPaneWnd::BuildContextMenu(CMenu& holder)
{
    if (!GetAdvModeData() || !holder.LoadMenu(kMenu))
        return nullptr;
    CMenu* popup = holder.GetSubMenu(0);
    if (!popup)
        return nullptr;
    FilterContextMenu(popup);
    AppendPanePrefMenuItem(popup);
    TrimMenuForSimpleMode(popup);
    return popup;
}

void CAdvPaneWnd::OnContextMenu(CWnd*, CPoint point)
{
    if (!GetAdvModeData())
        return;
    ActivateInPage();
    CMenu menu;
    CMenu* popup = BuildContextMenu(menu);
    if (!popup)
        return;
    // Windows sends -1, -1 when the menu is opened from the keyboard; it then appears at the
    // pane's top left corner.
    if (point.x == -1 && point.y == -1) {
        CRect r;
        GetWindowRect(&r);
        point = r.TopLeft();
    }
    // The menu runs its own message loop, in which the pane may be destroyed. The handle is kept
    // in a local so that IsWindow can be asked afterwards without touching a member.
    HWND self = m_hWnd;
    // Owned by the main frame: the items' states come through its command
    // routing, which ends at this pane, the active one of its page.
    CWnd* main = GetMainFrameOfWnd(this);
    const UINT chosen =
        CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, main ? main : this);
    if (::IsWindow(self) && chosen != 0)
        RunMenuCommand(chosen);
}

void CAdvPaneWnd::OnToggleTitle()
{
    CAdvModeData* settings = GetAdvModeData();
    if (!settings)
        return;
    settings->SetShowTitle(settings->GetShowTitle() ? 0 : 1);
    Invalidate(FALSE);
    SetPageModified(2, 1, 0);
}

void CAdvPaneWnd::OnUpdateToggleTitle(CCmdUI* pCmdUI)
{
    CAdvModeData* settings = GetAdvModeData();
    pCmdUI->SetCheck(settings && settings->GetShowTitle() ? 1 : 0);
    OnUpdatePaneCmd(pCmdUI);
}

// 6105 enlarges, 6106 reduces and 6107 resets the font. If the size does not change, the page is
// not marked as modified.
void CAdvPaneWnd::OnFontCommand(UINT id)
{
    CAdvModeData* settings = GetAdvModeData();
    if (!IsReady() || !settings)
        return;
    BOOL changed = FALSE;
    if (id == 6105)
        changed = settings->IncreaseFontSize();
    else if (id == 6106)
        changed = settings->DecreaseFontSize();
    else
        changed = settings->ResetFontSize();
    if (changed) {
        RescaleAxes();
        Invalidate(FALSE);
        SetPageModified(2, 1, 0);
    }
}

void CAdvPaneWnd::OnPageDefaults() { PostRestorePage(); }

void CAdvPaneWnd::OnResetFontsCmd()
{
    // Posted rather than sent, so the main frame acts only after this handler has returned.
    if (CWnd* main = GetMainFrameOfWnd(this))
        main->PostMessage(WM_COMMAND, kCmdMainResetFonts, 0);
}

void CAdvPaneWnd::OnSettings()
{
    CAdvModeData* settings = GetAdvModeData();
    if (!settings || IsPageLocked())
        return;
    CSingleDBChecker gate;
    if (!gate.Check(this))
        return;
    // The sheet edits a record of its own, so leaving it with anything but OK does not touch the
    // pane's settings. ApplySettings then compares the edited record with the present one.
    CAdvModeSheet sheet(this);
    sheet.GetRecord().Assign(*settings);
    sheet.GetRecord().CopyFrom(*settings);
    if (qvDoModal(&sheet, 0, 1, 0) == IDOK) {
        ApplySettings(sheet.GetRecord());
        Invalidate(FALSE);
    }
}
