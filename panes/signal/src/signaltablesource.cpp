// The signal table's rows: scanning, filtering and merging the signal ticks
// of the alert symbols.
#include "panes/signal/signaltablesource.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolinput.h"
#include "panes/signal/signalmodedata.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Reads the ticks of the alert symbols into sets of accepted records, one set per alert and tick
// kind, and merges the sets into m_rows, which SignalRowBefore keeps newest first. Attach has to
// come after SetModeData, because Rebuild scans at once with the filters and thresholds of the
// settings. ScanSet reads back from the newest tick and may stop at a limit; ContinueScan reads
// the older ticks once a single alert is on show. OnNewTicks goes on from m_lastIndex, which
// ScanSet writes too, and puts accepted ticks into the set and the visible rows.
constexpr int kMissing = static_cast<int>(0x80000000u);
constexpr UINT kMarketLabels[] = {47337, 47338, 47339};   // TW, HK, SH

// Rebuild makes one event set for each kind returned here. A market outside 0 to 2 gets an empty
// list, so its alert has no sets and adds no rows.
std::vector<int> SignalTickKinds(int market)
{
    switch (market) {
    case 0: return {24, 25};
    case 1: return {24};
    case 2: return {24, 25};
    default: return {};
    }
}

CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

} // namespace

// Orders rows by time, then signal id, tick index and target id, each descending. Only when all
// four agree is *same set, and the result is then false; MergeSet and InsertRow use that to
// replace a row instead of doubling it. Price and volume take no part in the comparison.
bool SignalRowBefore(const CSignalRecord& a, const CSignalRecord& b, bool* same)
{
    if (same)
        *same = false;
    if (a.timeValue != b.timeValue)
        return a.timeValue > b.timeValue;
    const int c = a.signalId.Compare(b.signalId);
    if (c != 0)
        return c > 0;
    if (a.tickIndex != b.tickIndex)
        return a.tickIndex > b.tickIndex;
    const int t = a.targetId.Compare(b.targetId);
    if (t != 0)
        return t > 0;
    if (same)
        *same = true;
    return false;
}

// Each GetTickFieldString call gives both the number and the text of a field. stockId is the stock
// the signal is about, not the alert symbol. The date comes from the alert symbol's quote and not
// from the tick, so the quote must be updated before ticks are read.
BOOL CSignalTickRec::Fill(CStockKey& key, int kind, int tick)
{
    timeValue = key.GetTickFieldString(kind, tick, FID_TIME, timeText);
    key.GetTickFieldString(kind, tick, FID_SIGNAL_TARGET, stockId);
    price = key.GetTickFieldString(kind, tick, FID_PRICE, priceText);
    date = signalmsg::LocalDateOf(key.GetField(FID_TRADE_DATE));
    volume = key.GetTickField(kind, tick, FID_VOLUME);
    total = key.GetTickField(kind, tick, FID_TOTAL_VOLUME);
    ref = key.GetTickField(kind, tick, FID_REF);
    inOut = key.GetTickField(kind, tick, FID_SIDE);
    avgVolume = key.GetTickField(kind, tick, FID_REF_VOLUME);
    tickIndex = tick;
    // The other fields are filled even when this is FALSE, so the caller has to drop the record on
    // the result alone.
    return timeValue != 0 && timeValue != kMissing;
}

// ---- settings and list -------------------------------------------------------------------------------

void CSignalTableSource::SetModeData(CSignalModeData* settings)
{
    m_settings = settings;
    LoadMemberIds();
}

// Copies the ids of the chosen watch list for PassesFilters. After a failure below the clear,
// m_memberIds is empty, and with the list switch on an empty list rejects every stock.
BOOL CSignalTableSource::LoadMemberIds()
{
    // The old ids stay here, but PassesFilters returns before it reads them when there are no
    // settings.
    if (!m_settings)
        return FALSE;
    // The ids of a list no longer chosen must not go on filtering.
    m_memberIds.clear();
    if (!g_pStockMgr)
        return FALSE;
    CListID id = m_settings->GetWatchListID();
    if (id.GetID().IsEmpty())
        return FALSE;
    CStockList* list = nullptr;
    if (!g_pStockMgr->CreateStockList(&id, &list, FALSE) || !list)
        return FALSE;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString s;
        if (list->GetSymbolIdString(i, s, FALSE))
            m_memberIds.push_back(s);
    }
    // The ids have been copied into m_memberIds, so the list is needed no longer.
    list->Release();
    return TRUE;
}

void CSignalTableSource::Attach(CStockList* alerts)
{
    m_list = alerts;
    // Indexes recorded for the former list would make OnNewTicks skip ticks of the new one.
    // Rebuild records them afresh through ScanSet.
    m_lastIndex.clear();
    if (m_list)
        Rebuild();
}

// Resolves the list position to an id and then to the pooled key on each call. The result is null
// without a pool or list, for a position out of range or for an empty id, and the callers here
// test for it.
CStockKey* CSignalTableSource::GetAlertKey(int alert) const
{
    if (!m_pool || !m_list || alert < 0 || alert >= m_list->GetCount())
        return nullptr;
    CString id;
    if (!m_list->GetSymbolIdString(alert, id, FALSE) || id.IsEmpty())
        return nullptr;
    return m_pool->GetPoolStockKey(id.GetString());
}

// The pointer leads into m_sets and is good only until the next Rebuild, which clears that vector.
const std::vector<std::unique_ptr<CSignalEventSet>>* CSignalTableSource::GetSets(int alert) const
{
    return alert >= 0 && alert < static_cast<int>(m_sets.size()) ? &m_sets[static_cast<size_t>(alert)] : nullptr;
}

void CSignalTableSource::Rebuild()
{
    m_sets.clear();
    m_alertCount = m_list ? m_list->GetCount() : 0;
    // An alert without a key keeps its empty entry, so an index means the same alert in the list
    // and in m_sets, and tab i + 1 finds the sets at i.
    m_sets.resize(static_cast<size_t>(m_alertCount));
    for (int i = 0; i < m_alertCount; ++i) {
        CStockKey* key = GetAlertKey(i);
        if (!key)
            continue;
        for (int kind : SignalTickKinds(signalmsg::GetMarket(key->GetID()))) {
            auto set = std::make_unique<CSignalEventSet>();
            set->kind = kind;
            m_sets[static_cast<size_t>(i)].push_back(std::move(set));
        }
    }
    for (int i = 0; i < m_alertCount; ++i)
        for (auto& set : m_sets[static_cast<size_t>(i)])
            ScanSet(i, *set);
}

// ---- the rules ------------------------------------------------------------------------------------------

double CSignalTableSource::GetThreshold(int market, int kind) const
{
    // Both tables are indexed by market: the condition id to look for, and the factor for
    // thresholds of kind 0. In market 1 a parameter of 5 gives 5 * 10000 = 50000 for kind 0; for
    // another kind a parameter of 150 is a percentage and gives 1.5.
    static const int kCondition[] = {1, 7, 8};
    static const double kMultiplier[] = {1, 10000, 1};
    if (!m_settings || market < 0 || market > 2)
        return 0;
    for (const CAlertCondition& c : m_settings->GetConditions()) {
        if (!c.m_enabled || c.m_id != kCondition[market] || c.m_kind != kind)
            continue;
        // The first enabled condition that matches ends the search, even when it has no parameter.
        if (c.m_params.empty())
            return 0;
        return kind == 0 ? kMultiplier[market] * c.m_params[0] : c.m_params[0] * 0.01;
    }
    // With a threshold of 0, PassesVolumeRule accepts any tick whose volume is above 0.
    return 0;
}

// Looks the lot size up once per stock and keeps the answer in m_lotSizes, the fallback of 1
// included. CompleteRow of the table uses the same cache.
long CSignalTableSource::LotSize(const CString& stockId)
{
    const std::string id(stockId.GetString());
    auto it = m_lotSizes.find(id);
    if (it != m_lotSizes.end())
        return it->second;
    long lot = 1;
    CSymbolTableMgr* table = SymbolTable();
    // A missing table, a failed lookup and a size of 0 or less all end as 1, so multiplying by the
    // lot leaves the volume as it is.
    if (!table || !table->LookUpSymbolGetValue(186, stockId, "", &lot) || lot <= 0)
        lot = 1;
    m_lotSizes.emplace(id, lot);
    return lot;
}

// Kind 0 compares the volume in shares with the threshold: 20 lots of 1000 are 20000, which passes
// 10000. The other kinds compare lots with a multiple of the average: at an average of 40 and a
// threshold of 1.5, 61 passes and 60 does not.
BOOL CSignalTableSource::PassesVolumeRule(const CSignalTickRec* rec, int kind, double threshold)
{
    if (!rec)
        return FALSE;
    // The cast comes before the product, so a large volume times the lot size is not computed in
    // integers and cannot overflow.
    if (kind == 0)
        return static_cast<double>(rec->volume) * LotSize(rec->stockId) > threshold;
    return rec->volume > rec->avgVolume * threshold;
}

// Applies the exchange, watch list, price and average-volume filters in this order, each only
// while it is switched on; the first that fails rejects the tick. Without settings nothing is
// filtered.
BOOL CSignalTableSource::PassesFilters(const CSignalTickRec* rec, int market) const
{
    if (!m_settings || !rec)
        return TRUE;
    CSymbolTableMgr* table = SymbolTable();
    CStockKey target;
    const BOOL known = target.Setup(rec->stockId.GetString());
    // the class of the stock for the price and average-volume switches
    int c = -1;
    if (market == 0)
        c = 5;
    else if (market == 1)
        c = 4;
    else if (market == 2 && table && known) {
        int board = 0;
        const CString cls = target.GetSubExchange().Left(1);
        // Market 2 has four classes: board 8 gives 0 for A and 1 for B, board 9 gives 2 for A and
        // 3 for B. For any other board or letter c stays -1.
        if (table->LookUpSymbolGetInt(SYMFLD_EXCH, rec->stockId, "", &board) && (board == 8 || board == 9) &&
            (cls == "A" || cls == "B"))
            c = (board == 8 ? 0 : 2) + (cls == "B" ? 1 : 0);
    }
    if (m_settings->GetFilterByExch()) {
        int board = 0;
        // While this filter is on, a stock whose exchange cannot be found is rejected, as there is
        // nothing to compare with the chosen ones.
        if (!table || !known || !table->LookUpSymbolGetInt(SYMFLD_EXCH, rec->stockId, "", &board))
            return FALSE;
        const CString cls = target.GetSubExchange().Left(1);
        // The OTC market is quoted as exchange 2 (sub-exchange "OTC"): the
        // OTC switch of exchange 1 admits it like a class "O" stock.
        const int listedBoard = board == 2 ? 1 : board;
        BOOL pass = FALSE;
        const CUIntArray& exch = m_settings->GetExchID();
        for (INT_PTR k = 0; k < exch.GetSize() && !pass; ++k) {
            const int m = static_cast<int>(exch[k]);
            // An exchange without switches of its own (OTC, emerging, Hong
            // Kong as the quote service numbers them) admits its own stocks.
            if (m == board && m != 1 && m != 7 && m != 8 && m != 9) {
                pass = TRUE;
                break;
            }
            if (m != listedBoard)
                continue;
            int sub = 0;
            switch (m) {
            // cls holds only the first letter of the sub-exchange, so "OTC" arrives here as "O".
            case 1: pass = (m_settings->GetTSE() && cls == "T") || (m_settings->GetOTC() && cls == "O"); break;
            case 7:
            case 8:
            case 9:
                if (!table->LookUpSymbolGetInt(SYMFLD_SUBTYPE, rec->stockId, "", &sub))
                    return FALSE;
                if (m == 7)
                    pass = (sub == 2 && m_settings->GetHKStock()) || (sub == 204 && m_settings->GetHKFutOpt());
                else
                    pass = m == 8 ? m_settings->GetShanghai() : m_settings->GetShenzhen();
                break;
            default: break;
            }
        }
        if (!pass)
            return FALSE;
    }
    // The ids are compared as whole strings with those LoadMemberIds stored, so both must be
    // written the same way.
    if (m_settings->GetSymbolList() &&
        std::find(m_memberIds.begin(), m_memberIds.end(), rec->stockId) == m_memberIds.end())
        return FALSE;
    // Without a class there is no switch to ask for, and the price and average-volume filters are
    // left out.
    if (c < 0)
        return TRUE;
    if (m_settings->IsPriceFilterOn(c) > 0) {
        // The limit is stored in hundredths: 2000 becomes 20. The price has to be above it, so
        // 20.00 is rejected and 20.05 passes.
        const int threshold = m_settings->GetPriceLimit(c) / 100;
        // The raw price serves only to rule out missing and non-positive values; the comparison
        // uses the number read from the price text, which is in the unit of the limit.
        if (rec->price == kMissing || rec->price <= 0 || rec->priceText.IsEmpty() || rec->priceText == "--" ||
            !(std::atof(rec->priceText.GetString()) > threshold))
            return FALSE;
    }
    // Unlike the price, an average volume equal to the limit passes. One that is unknown or not
    // positive is rejected.
    if (m_settings->IsAvgVolFilterOn(c) > 0) {
        int v = 0;
        if (!table || !table->LookUpSymbolGetExAttr(4, rec->stockId, &v) || v <= 0 || v == kMissing ||
            v < m_settings->GetAvgVolLimit(c))
            return FALSE;
    }
    return TRUE;
}

CString CSignalTableSource::AlertName(int alert, CStockKey& key) const
{
    CString name = key.GetName();
    const CString id = key.GetID();
    const int market = signalmsg::GetMarket(id);
    if (market >= 0)
        name += "(" + CStrUtil::LoadResourceString(kMarketLabels[market]) + ")";
    int kind = 0;
    // Only the result of the lookup counts here, the kind itself is not used. Ids it does not know
    // keep their name without condition values.
    if (signalmsg::LookUpAlertKind(id, &kind))
        signalmsg::FillConditionValues(m_settings, alert, name, market);
    return alertcond::AlertListCaption(m_settings ? m_settings->GetConditions() : CAlertConditionList(), id, name);
}

// Gives AutoWidth a sample for the message column. Length is counted in characters, the condition
// values are left out, and the first market label stands in for that of any market. With a list
// but no keys only the bracketed label is returned.
CString CSignalTableSource::GetLongestAlertCaption() const
{
    if (!m_list)
        return CString();
    CString longest;
    for (int i = 0; i < m_list->GetCount(); ++i)
        if (CStockKey* key = GetAlertKey(i)) {
            const CString name = key->GetName();
            if (name.GetLength() >= longest.GetLength())
                longest = name;
        }
    return longest + "(" + CStrUtil::LoadResourceString(kMarketLabels[0]) + ")";
}

// ---- scanning -------------------------------------------------------------------------------------------

BOOL CSignalTableSource::AcceptTick(CStockKey& key, int alert, const CSignalEventSet& set, int tick,
                                    double threshold, CSignalTickRec& out)
{
    (void)alert;
    // Fill comes first because the filters read the record it makes.
    if (!out.Fill(key, set.kind, tick))
        return FALSE;
    // set.id must hold the alert's id by now; ScanSet stores it before its loop.
    const int market = signalmsg::GetMarket(set.id);
    if (!PassesFilters(&out, market))
        return FALSE;
    int kind = 0;
    // The volume rule concerns only ids that LookUpAlertKind knows; ticks of other alerts need to
    // pass the filters alone.
    if (signalmsg::LookUpAlertKind(set.id, &kind) && !PassesVolumeRule(&out, kind, threshold))
        return FALSE;
    return TRUE;
}

// Reads from the newest tick to the oldest, so the records come out newest first. A stopIndex of
// -1 means that the ticks were read to the end; otherwise it is the tick at which the limit was
// reached, where ContinueScan goes on. Earlier records are dropped, so a rescan applies changed
// settings to the whole set.
void CSignalTableSource::ScanSet(int alert, CSignalEventSet& set)
{
    set.records.clear();
    CStockKey* key = GetAlertKey(alert);
    if (!key)
        return;
    key->UpdateQuote();
    key->UpdateTick(set.kind, 0, 0);
    set.id = key->GetID();
    set.name = AlertName(alert, *key);
    const int n = key->GetTickCurrentIndex(set.kind);
    // the ticks the scan reads count as processed for OnNewTicks
    CString lastKey;
    lastKey.Format("%s:%d", set.id.GetString(), set.kind);
    // With 120 ticks, 119 is recorded and the next live tick handled is 120. Without this
    // OnNewTicks would read the scanned ticks again.
    m_lastIndex[std::string(lastKey.GetString())] = n - 1;
    set.records.reserve(static_cast<size_t>(std::min(n, kScanLimit)));
    int kind = 0;
    const double threshold =
        signalmsg::LookUpAlertKind(set.id, &kind) ? GetThreshold(signalmsg::GetMarket(set.id), kind) : 0;
    set.stopIndex = -1;
    for (int t = n - 1; t >= 0; --t) {
        CSignalTickRec rec;
        if (!AcceptTick(*key, alert, set, t, threshold, rec))
            continue;
        set.records.push_back(rec);
        if (static_cast<int>(set.records.size()) >= kScanLimit) {
            set.stopIndex = t;
            break;
        }
    }
}

// Resumes below the tick at which ScanSet stopped: after a stop at 40 it reads 39 down to 0. These
// ticks are older than the ones held, so appending them keeps the order.
void CSignalTableSource::ContinueScan(int alert, CSignalEventSet& set)
{
    const int s = set.stopIndex;
    if (s == 0)
        return;
    // Marks the set as finished before reading, so a second call returns at once and appends
    // nothing twice.
    set.stopIndex = 0;
    if (s < 0)
        return;
    CStockKey* key = GetAlertKey(alert);
    if (!key)
        return;
    const int n = key->GetTickCurrentIndex(set.kind);
    int kind = 0;
    const double threshold =
        signalmsg::LookUpAlertKind(set.id, &kind) ? GetThreshold(signalmsg::GetMarket(set.id), kind) : 0;
    for (int t = s - 1; t >= 0 && static_cast<int>(set.records.size()) < n; --t) {
        CSignalTickRec rec;
        if (AcceptTick(*key, alert, set, t, threshold, rec))
            set.records.push_back(rec);
    }
}

// A kind of -1 rescans each set of the alert. The rows are not touched here; ShowAlertRows has to
// follow if the alert is in view.
void CSignalTableSource::RescanAlert(int alert, int kind)
{
    if (alert < 0 || alert >= static_cast<int>(m_sets.size()))
        return;
    for (auto& set : m_sets[static_cast<size_t>(alert)]) {
        if (kind != -1 && set->kind != kind)
            continue;
        ScanSet(alert, *set);
    }
}

// ---- rows -------------------------------------------------------------------------------------------------

CSignalRecord CSignalTableSource::FormatSignalMessage(const CSignalTickRec& rec, const CString& name,
                                                      const CString& id) const
{
    // Copies the raw numbers but no price, change or volume texts. Those stay empty, which tells
    // CompleteRow of the table to make them when the row is first painted.
    CSignalRecord m;
    m.timeText = rec.timeText;
    m.caption = GetSymbolCaption(rec.stockId, CString(), TRUE, FALSE);
    m.targetId = rec.stockId;
    m.message = name;
    m.signalId = id;
    m.ref = rec.ref;
    m.price = rec.price;
    m.volume = rec.volume;
    m.total = rec.total;
    m.inOut = rec.inOut;
    m.timeValue = rec.timeValue;
    m.date = rec.date;
    m.tickIndex = rec.tickIndex;
    return m;
}

// The row is replaced where it stands and nothing is sorted, so time, signal id, tick index and
// target id must stay the same.
void CSignalTableSource::SetRow(int n, const CSignalRecord& rec)
{
    if (n >= 0 && n < GetRowCount())
        m_rows[static_cast<size_t>(n)] = rec;
}

void CSignalTableSource::MergeSet(const CSignalEventSet& set)
{
    // Both the rows and the set are newest first: one pass merges them, a
    // record equal to a row replacing it. Under the cap the merge ends at 300.
    const size_t cap = Capped() ? static_cast<size_t>(kRowCap) : SIZE_MAX;
    std::vector<CSignalRecord> out;
    out.reserve(std::min(cap, m_rows.size() + set.records.size()));
    size_t i = 0, j = 0, formatted = SIZE_MAX;
    CSignalRecord m;
    while (out.size() < cap && (i < m_rows.size() || j < set.records.size())) {
        if (j >= set.records.size()) {
            out.push_back(std::move(m_rows[i++]));
            continue;
        }
        // formatted remembers which record m holds, so one that waits while several newer rows
        // pass is formatted once. After m is moved out, j advances and the next record is
        // formatted afresh.
        if (formatted != j) {
            m = FormatSignalMessage(set.records[j], set.name, set.id);
            formatted = j;
        }
        bool same = false;
        if (i < m_rows.size() && SignalRowBefore(m_rows[i], m, &same)) {
            out.push_back(std::move(m_rows[i++]));
            continue;
        }
        // Rows at 10 and 8 merged with records at 9 and 8 give 10, 9, 8; if the two at 8 are the
        // same signal, the old row is skipped here and the record takes its place.
        if (same)
            ++i;
        out.push_back(std::move(m));
        ++j;
    }
    m_rows = std::move(out);
}

// Searches from the top, so a newest tick finds its place at once. A row with the same keys is
// overwritten and the row count stays as it is.
void CSignalTableSource::InsertRow(const CSignalRecord& rec)
{
    size_t at = 0;
    bool same = false;
    while (at < m_rows.size() && SignalRowBefore(m_rows[at], rec, &same))
        ++at;
    if (at < m_rows.size()) {
        SignalRowBefore(m_rows[at], rec, &same);
        if (same) {
            m_rows[at] = rec;
            return;
        }
    }
    if (Capped() && static_cast<int>(m_rows.size()) >= kRowCap) {
        // At the cap a record older than the last row is dropped; any other pushes the last row
        // out.
        if (at >= m_rows.size())
            return;
        m_rows.pop_back();
    }
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), rec);
}

void CSignalTableSource::RemoveAlertRows(const CString& id)
{
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(),
                                [&](const CSignalRecord& r) { return r.signalId == id; }),
                 m_rows.end());
}

void CSignalTableSource::UpdateLongestCaption()
{
    m_longestCaption.Empty();
    for (const CSignalRecord& r : m_rows)
        if (r.caption.GetLength() > m_longestCaption.GetLength())
            m_longestCaption = r.caption;
}

// shown is 0 for the alerts together or the alert index plus 1. Rows are built from the sets
// alone, which must have been scanned before.
void CSignalTableSource::RebuildVisible(int shown)
{
    m_shown = shown;
    m_rows.clear();
    if (shown == 0) {
        for (size_t i = 0; i < m_sets.size(); ++i)
            for (auto& set : m_sets[i]) {
                // When several alerts are shown together, the first limited scan of each is
                // enough; a lone alert gets its older ticks too.
                if (m_alertCount == 1)
                    ContinueScan(static_cast<int>(i), *set);
                MergeSet(*set);
            }
    } else if (shown - 1 < static_cast<int>(m_sets.size())) {
        for (auto& set : m_sets[static_cast<size_t>(shown - 1)]) {
            ContinueScan(shown - 1, *set);
            MergeSet(*set);
        }
    }
    UpdateLongestCaption();
}

// Merges the sets of one alert into the rows without asking whether the alert is on show; the
// caller has to check that.
void CSignalTableSource::ShowAlertRows(int alert, int reason)
{
    if (alert < 0 || alert >= static_cast<int>(m_sets.size()))
        return;
    auto& sets = m_sets[static_cast<size_t>(alert)];
    // MergeSet adds and replaces but does not drop a row whose tick is gone from the set, so for
    // this reason the alert's rows are removed first. The sets of an alert share one id, and the
    // first will do.
    if (reason == 3 && !sets.empty())
        RemoveAlertRows(sets.front()->id);
    for (auto& set : sets) {
        if (m_shown != 0 || m_alertCount == 1)
            ContinueScan(alert, *set);
        MergeSet(*set);
    }
    UpdateLongestCaption();
}

// Puts a live tick into the set by time. A record with the same time and tick index is overwritten
// in place.
void CSignalTableSource::InsertEvent(CSignalEventSet& set, const CSignalTickRec& rec)
{
    auto it = set.records.begin();
    while (it != set.records.end() && it->timeValue > rec.timeValue)
        ++it;
    for (auto same = it; same != set.records.end() && same->timeValue == rec.timeValue; ++same)
        if (same->tickIndex == rec.tickIndex) {
            *same = rec;
            return;
        }
    while (it != set.records.end() && it->timeValue >= rec.timeValue)
        ++it;
    set.records.insert(it, rec);
}

// Handles the ticks after the last processed one up to tick: with 119 recorded and 122 notified it
// reads 120, 121 and 122. FALSE means only that the alert has no key; TRUE does not say that a row
// was added.
BOOL CSignalTableSource::OnNewTicks(int alert, int tick, int kind)
{
    CStockKey* key = GetAlertKey(alert);
    if (!key)
        return FALSE;
    CString k;
    k.Format("%s:%d", key->GetID().GetString(), kind);
    const std::string name(k.GetString());
    auto found = m_lastIndex.find(name);
    // Without an entry the ticks are read from index 0.
    const int last = found == m_lastIndex.end() ? -1 : found->second;
    if (last < tick) {
        key->UpdateQuote();
        key->UpdateTick(kind, 0, 0);
        CSignalEventSet* set = nullptr;
        if (alert < static_cast<int>(m_sets.size()))
            for (auto& s : m_sets[static_cast<size_t>(alert)])
                if (s->kind == kind)
                    set = s.get();
        if (set) {
            int thresholdKind = 0;
            const double threshold = signalmsg::LookUpAlertKind(set->id, &thresholdKind)
                                         ? GetThreshold(signalmsg::GetMarket(set->id), thresholdKind)
                                         : 0;
            for (int t = last + 1; t <= tick; ++t) {
                CSignalTickRec rec;
                if (!AcceptTick(*key, alert, *set, t, threshold, rec))
                    continue;
                InsertEvent(*set, rec);
                // The set takes the tick whichever tab is open, so a later RebuildVisible finds
                // it; the rows take it only if the alert is in view.
                if (m_shown == 0 || m_shown == alert + 1) {
                    const CSignalRecord m = FormatSignalMessage(rec, set->name, set->id);
                    InsertRow(m);
                    if (m.caption.GetLength() > m_longestCaption.GetLength())
                        m_longestCaption = m.caption;
                }
            }
        }
    }
    // A late notice with a lower index must not move the mark back, or ticks already handled would
    // be read again.
    m_lastIndex[name] = std::max(last, tick);
    return TRUE;
}
