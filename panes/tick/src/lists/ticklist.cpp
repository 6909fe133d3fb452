// The merged rows of a tick list.
#include "panes/tick/lists/ticklist.h"

#include "qvlog/qvlog.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

constexpr int kTimeField = 47;
constexpr int kEventTextField = 197;
constexpr int kEventTradeField = 198;
constexpr int kLastSecond = 86400;

CQVLog g_log("TickList");

} // namespace

// ---- the key as a source ----

int CStockKeyTickSource::GetTickCount(int kind) const { return m_key ? m_key->GetTickCurrentIndex(kind) : 0; }

int CStockKeyTickSource::GetTickValue(int kind, int index, int field) const {
    return m_key ? m_key->GetTickField(kind, index, field) : QV_MISSING;
}

CString CStockKeyTickSource::GetTickText(int kind, int index, int field) const {
    CString text;
    if (m_key) m_key->GetTickFieldString(kind, index, field, text, 0);
    return text;
}

// ---- rows ----

void CTickListRows::Clear() {
    ++m_generation;
    m_plainMerged = true;
    m_merged.clear();
    m_rows.clear();
    m_tradeMerged.clear();
    m_eventMerged.clear();
    m_markA.clear();
    m_markB.clear();
}

void CTickListRows::Assign(const std::vector<int>& trades) {
    Clear();
    m_rows = trades;
}

int CTickListRows::GetEntry(int row) const {
    return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)] : 0;
}

int CTickListRows::FindRow(int entry) const {
    auto it = std::find(m_rows.begin(), m_rows.end(), entry);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

CString CTickListRows::GetMark(const ITickListSource& source, int entry) const {
    if (IsEvent(entry)) return source.GetTickText(kEventKind, EventIndex(entry), kEventTextField);
    if (IsMarkedA(entry)) return m_textA;
    if (IsMarkedB(entry)) return m_textB;
    return CString();
}

BOOL CTickListRows::IsShownTime(const ITickListSource& source, int position, int entry) const {
    const int time = source.GetTickValue(KindOf(entry), IndexOf(entry), kTimeField);
    if (time != QV_MISSING && time >= 1 && time <= kLastSecond) return TRUE;
    if (m_logName)
        g_log.Write(QVLOG_TRACE, "%s: FilterValidTimeData Idx = %d, TickIdx = %d, lTime = %d", m_logName, position,
                    entry, time);
    return FALSE;
}

int CTickListRows::Rebuild(const ITickListSource& source, BOOL full, BOOL readEvents) {
    const int events = readEvents ? std::max(source.GetTickCount(kEventKind), 0) : 0;
    if (events == 0) {
        // Without events no trade is marked and no event is a row: the new
        // trades are appended to a merged order of trades alone.
        if (!m_markA.empty()) m_markA.clear();
        if (!m_markB.empty()) m_markB.clear();
        const int trades = std::max(source.GetTickCount(m_tradeKind), 0);
        if (full || (m_plainMerged && trades >= static_cast<int>(m_merged.size())))
            return AppendTrades(source, full, trades, 0);
    }
    return RebuildMerged(source, full, events);
}

int CTickListRows::RebuildMerged(const ITickListSource& source, BOOL full, int events) {
    m_markA.clear();
    m_markB.clear();

    // Events that are rows, as (trade index, event index).
    std::vector<std::pair<int, int>> inserts;
    if (events > 0) {
        m_textA = CStrUtil::LoadResourceString(39136);
        m_textB = CStrUtil::LoadResourceString(39137);
    }
    for (int i = 0; i < events; ++i) {
        const CString text = source.GetTickText(kEventKind, i, kEventTextField);
        const int trade = source.GetTickValue(kEventKind, i, kEventTradeField);
        if (!m_textA.IsEmpty() && text == m_textA) {
            m_markA.insert(trade);
        } else if (!m_textB.IsEmpty() && text == m_textB) {
            m_markB.insert(trade);
        } else {
            const int time = source.GetTickValue(kEventKind, i, kTimeField);
            if (time != QV_MISSING && time > 0) inserts.emplace_back(trade, i);
        }
    }
    std::stable_sort(inserts.begin(), inserts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const int trades = std::max(source.GetTickCount(m_tradeKind), 0);
    if (inserts.empty() && (full || (m_plainMerged && trades >= static_cast<int>(m_merged.size()))))
        return AppendTrades(source, full, trades, events);
    std::vector<int> working;
    working.reserve(static_cast<size_t>(trades) + inserts.size());
    for (int t = 0; t < trades; ++t) working.push_back(t);
    // Events of existing trades go just before their trade, from the last to
    // the first so that earlier inserts do not shift later ones (events of one
    // trade thus keep their order); the others follow the trades in order.
    auto tail = std::lower_bound(inserts.begin(), inserts.end(), trades,
                                 [](const auto& a, int t) { return a.first < t; });
    for (auto it = std::make_reverse_iterator(tail); it != inserts.rend(); ++it)
        working.insert(working.begin() + std::max(it->first, 0), EventEntry(it->second));
    for (auto it = tail; it != inserts.end(); ++it) working.push_back(EventEntry(it->second));

    if (full) {
        ++m_generation;
        m_merged.clear();
        m_rows.clear();
        m_tradeMerged.clear();
        m_eventMerged.clear();
        m_rows.reserve(DayCapacity(trades));
        m_tradeMerged.reserve(DayCapacity(trades));
    }
    m_tradeMerged.resize(static_cast<size_t>(trades), 0);
    m_eventMerged.resize(static_cast<size_t>(events), 0);

    const int before = GetRowCount();
    for (size_t p = 0; p < working.size(); ++p) {
        const int e = working[p];
        char& seen = IsEvent(e) ? m_eventMerged[static_cast<size_t>(EventIndex(e))]
                                : m_tradeMerged[static_cast<size_t>(e)];
        if (seen) continue;
        seen = 1;
        if (IsShownTime(source, static_cast<int>(p), e)) m_rows.push_back(e);
    }
    m_merged = std::move(working);
    m_plainMerged = inserts.empty();
    return GetRowCount() - before;
}

int CTickListRows::AppendTrades(const ITickListSource& source, BOOL full, int trades, int events) {
    // No event is a row: the merged order is the trades in index order, and
    // what an incremental build adds is the trades after the last merged one.
    if (full) {
        ++m_generation;
        m_merged.clear();
        m_rows.clear();
        m_tradeMerged.clear();
        m_eventMerged.clear();
        m_merged.reserve(DayCapacity(trades));
        m_rows.reserve(DayCapacity(trades));
        m_tradeMerged.reserve(DayCapacity(trades));
    }
    m_tradeMerged.resize(static_cast<size_t>(trades), 0);
    m_eventMerged.resize(static_cast<size_t>(events), 0);
    const int before = GetRowCount();
    for (int t = static_cast<int>(m_merged.size()); t < trades; ++t) {
        m_merged.push_back(t);
        m_tradeMerged[static_cast<size_t>(t)] = 1;
        if (IsShownTime(source, t, t)) m_rows.push_back(t);
    }
    m_plainMerged = true;
    return GetRowCount() - before;
}
