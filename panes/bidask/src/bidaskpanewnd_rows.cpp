// The bid/ask pane's data: data sets, the subscription and the statistics rows.
#include "panes/bidask/bidaskpanewnd.h"

#include "panes/bidask/bidaskmodedata.h"
#include "qvstock/qvdefs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Tick fields of a row's columns: the field and its limit-price part.
struct ColumnField {
    // Index into Row. Columns 0 and 9 to 11 are absent from the table because BuildRow fills them
    // itself.
    int column;
    int field;
    // Equal to field where there is no limit part; SumField then skips the subtraction, which
    // would otherwise give 0.
    int limitField;
};
constexpr ColumnField kColumnFields[] = {
    {1, FID_STAT_BID_VOLUME, FID_LIMIT_UP_BID_VOLUME},   {2, FID_STAT_ASK_VOLUME, FID_LIMIT_DOWN_ASK_VOLUME},
    {3, FID_STAT_TRADE_VOLUME, FID_STAT_TRADE_VOLUME},   {5, FID_STAT_BID_ORDERS, FID_LIMIT_UP_BID_ORDERS},
    {6, FID_STAT_ASK_ORDERS, FID_LIMIT_DOWN_ASK_ORDERS}, {7, FID_STAT_TRADE_COUNT, FID_STAT_TRADE_COUNT},
};

// (a * 100 / b) in hundredths of a percent; 0 for a zero or missing b.
int Ratio(int a, int b)
{
    if (b == 0 || b == QV_MISSING || a == QV_MISSING)
        return 0;
    // The added 0.5 rounds to nearest before the cast cuts the fraction: 2 of 3 gives 6666.67,
    // stored as 6667.
    return static_cast<int>((static_cast<double>(a) * 100.0 / b) * 100.0 + 0.5);
}

} // namespace

// Reads the decimal digits as flags, the last digit standing for set 4 and each one to its left
// for the set below. A nonzero digit selects its set, whatever its value, and the sign is ignored.
// 10203 gives {4, 2, 0}, highest first, so front() is the highest set chosen.
std::vector<int> CBidAskPaneWnd::DataSetsOf(int dataType)
{
    if (dataType == 0)
        return {0};
    const std::string digits = std::to_string(dataType < 0 ? -dataType : dataType);
    const int length = static_cast<int>(digits.size());
    std::vector<int> sets;
    for (int n = length - 1; n >= 0; --n) {
        // Counting from the right end keeps short numbers aligned: in 101 the last digit is set 4
        // and the first is set 2. Digits beyond the fifth from the right give a negative set and
        // are dropped.
        const int set = n - length + 5;
        if (digits[static_cast<size_t>(n)] != '0' && set >= 0)
            sets.push_back(set);
    }
    return sets;
}

void CBidAskPaneWnd::SetDataTypes(int dataType) { m_sets = DataSetsOf(dataType); }

int CBidAskPaneWnd::KindForType(int set)
{
    switch (set) {
    case 1: return 35;
    case 2: return 36;
    case 3: return 37;
    case 4: return 34;
    default: return 33;
    }
}

int CBidAskPaneWnd::ReadKind(int set) const
{
    if (m_fallback && HasDataType(0))
        return kFallbackKind;
    return KindForType(set);
}

BOOL CBidAskPaneWnd::HasDataType(int set) const
{
    return std::find(m_sets.begin(), m_sets.end(), set) != m_sets.end();
}

// Without a key the count is 0 and TickField gives QV_MISSING, so callers need no test of their
// own.
int CBidAskPaneWnd::TickCount(int kind) const { return m_key ? m_key->GetTickCurrentIndex(kind) : 0; }

int CBidAskPaneWnd::TickField(int kind, int index, int fid) const
{
    return m_key ? m_key->GetTickField(kind, index, fid) : QV_MISSING;
}

// m_key comes from the pool, so it is dropped together with the pool's entry.
void CBidAskPaneWnd::ForgetKey()
{
    m_pool.ClearPoolStockKey();
    m_key = nullptr;
    m_subscribed = FALSE;
}

// Replaces the old symbol's key with the one for the current settings. An empty id leaves the pane
// unsubscribed with a null key.
BOOL CBidAskPaneWnd::Subscribe()
{
    CBidAskModeData* settings = GetSettings();
    if (!settings)
        return FALSE;
    const CString id = settings->GetID();
    m_pool.ClearPoolStockKey();
    m_key = nullptr;
    m_subscribed = !id.IsEmpty() && m_pool.AddPoolStockKey(id, false, true, true);
    if (m_subscribed)
        m_key = m_pool.GetPoolStockKey(id.GetString());
    if (m_key) {
        m_key->UpdateQuote();
        for (int set : m_sets)
            m_key->UpdateTick(ReadKind(set), 0, 0);
        // Requested whether or not the fallback is on, since RebuildRows may turn to this kind.
        m_key->UpdateTick(kFallbackKind, 0, 0);
    }
    return m_subscribed;
}

BOOL CBidAskPaneWnd::AnyCategoryTickUpdated() const
{
    if (!m_key)
        return FALSE;
    for (int set : m_sets)
        if (m_key->IsTickUpdated(ReadKind(set)))
            return TRUE;
    // Covers a fallback without set 0 chosen, where ReadKind does not return the fallback kind.
    return m_fallback && m_key->IsTickUpdated(kFallbackKind);
}

BOOL CBidAskPaneWnd::LeaveFallback()
{
    if (!m_fallback)
        return FALSE;
    for (int set : m_sets) {
        // Asks for the set's own kind, because ReadKind could still answer with the fallback.
        if (TickCount(KindForType(set)) > 0) {
            // Cleared before the rebuild so that ReadKind turns to the sets' own kinds.
            m_fallback = FALSE;
            if (m_key)
                for (int s : m_sets)
                    m_key->UpdateTick(KindForType(s), 0, 0);
            RebuildRows();
            return TRUE;
        }
    }
    return FALSE;
}

void CBidAskPaneWnd::RebuildRows()
{
    // Without the symbol there are no rows, and no stand-in statistics are
    // taken: the sets' own kinds are read once the symbol comes.
    if (!HasTickSource()) {
        m_rows.clear();
        return;
    }
    int count = QV_MISSING;
    for (int set : m_sets) {
        const int n = TickCount(ReadKind(set));
        // The shortest set decides: with 5 and 4 ticks only indexes 0 to 3 exist in both, so 4
        // rows can be summed.
        count = count == QV_MISSING ? n : std::min(count, n);
    }
    if (count == QV_MISSING)
        count = 0;
    if (count == 0 && HasDataType(0)) {
        // Set before BuildRow runs, since ReadKind and SumField choose their source by it. It
        // stays on until LeaveFallback finds data.
        m_fallback = TRUE;
        count = TickCount(kFallbackKind);
    }
    m_rows.clear();
    for (int i = 0; i < count; ++i)
        BuildRow(i);
}

// Takes in the newest tick that all the sets have, without rebuilding the earlier rows.
void CBidAskPaneWnd::UpdateLastRow()
{
    int count = QV_MISSING;
    for (int set : m_sets) {
        const int n = TickCount(ReadKind(set));
        count = count == QV_MISSING ? n : std::min(count, n);
    }
    if (count == QV_MISSING || count <= 0 || m_sets.empty())
        return;
    const int last = m_rows.empty() ? QV_MISSING : m_rows.back()[0];
    const int time = TickField(ReadKind(m_sets.front()), count - 1, FID_TIME);
    if (time == QV_MISSING)
        return;
    // A tick older than the last row is ignored; one with the same time replaces that row through
    // BuildRow.
    if (last == QV_MISSING || time >= last)
        BuildRow(count - 1);
}

int CBidAskPaneWnd::SumField(int index, int field, int limitField) const
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || m_sets.empty())
        return QV_MISSING;
    const int time = TickField(ReadKind(m_sets.front()), index, FID_TIME);
    if (time == 0 || time == QV_MISSING)
        return QV_MISSING;
    // Unless the settings include limit orders, each set's limit part is taken off: 500 with a
    // limit part of 120 adds 380. A missing limit part leaves the value whole.
    const BOOL withLimits = settings->GetUpDownLimit() != 0 || field == limitField;
    int total = 0;
    int value = QV_MISSING;
    for (int set : m_sets) {
        const int kind = ReadKind(set);
        value = TickField(kind, index, field);
        if (!withLimits && value != QV_MISSING) {
            const int limit = TickField(kind, index, limitField);
            if (limit != QV_MISSING)
                value -= limit;
        }
        // In fallback the sets can all read one kind, and adding them would count it once per set;
        // the last value read is returned instead.
        if (m_fallback)
            continue;
        // A set without the value makes the sum missing; later sets are
        // added to that number as they come.
        if (value == QV_MISSING)
            total = QV_MISSING;
        else
            total += value;
    }
    return m_fallback ? value : total;
}

// Adds the tick as a new row or overwrites the last one, so ticks must come in index order. A tick
// with no time is skipped.
void CBidAskPaneWnd::BuildRow(int index)
{
    CBidAskModeData* settings = GetSettings();
    if (!settings || m_sets.empty())
        return;
    const int time = TickField(ReadKind(m_sets.front()), index, FID_TIME);
    if (time == 0 || time == QV_MISSING)
        return;
    Row row;
    row.fill(QV_MISSING);
    row[0] = time;
    for (const ColumnField& c : kColumnFields)
        row[static_cast<size_t>(c.column)] = SumField(index, c.field, c.limitField);
    // The ratios need columns 1 to 7 filled first. A volume of 5 over 2 orders gives 25000.
    row[9] = Ratio(row[1], row[5]);
    row[10] = Ratio(row[2], row[6]);
    row[11] = Ratio(row[3], row[7]);

    const int last = m_rows.empty() ? QV_MISSING : m_rows.back()[0];
    bool append = true;
    const int freq = settings->GetFreq();
    // The first tick and interval 115 skip the buckets: only a repeated time overwrites the row.
    if (index != 0 && freq != 115) {
        const int bucket = freq == 105 ? 5 : 1;
        if (m_rows.empty())
            append = true;
        else if (last == time)
            append = false;
        else if (last > time)
            append = true;
        else {
            // A row that does not end on a bucket boundary is still open.
            const bool onBoundary = (last / 60 % 60) % bucket == 0 && last % 60 == 0;
            append = onBoundary;
        }
    } else {
        append = m_rows.empty() || last != time;
    }
    if (append)
        m_rows.push_back(row);
    else
        m_rows.back() = row;
}

// A row or column out of range gives QV_MISSING, the same as a cell without data.
int CBidAskPaneWnd::GetRowValue(int row, int column) const
{
    if (row < 0 || column < 0 || row >= GetRowCount() || column >= kColumns)
        return QV_MISSING;
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
