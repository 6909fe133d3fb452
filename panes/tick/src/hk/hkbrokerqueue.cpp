// The Hong Kong broker queue's two layouts, its display lists, and the
// broker row record.
#include "panes/tick/hk/hkbrokerqueue.h"

#include "common/paint/colorset.h"
#include "common/stock/quotecheck.h"
#include "qvstock/qvstock.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns a flat run of integers from a tick series into bid and ask levels with the brokers queued
// at each, then into display lists, and keeps a record for a single broker row. Load picks one of
// two layouts and hands the run to its decoder; both fill the same level vectors, and m_stepped
// tells GetBroker where the brokers were put. A decoder that lacks required data clears the queue,
// so readers get a whole queue or an empty one. CBrokerRow takes its values first, then its names,
// and is then read for texts and colours.
constexpr int kFirstLevels = 5;

// v[i], or FALSE when i is past the run.
bool At(const std::vector<int>& v, long long i, int& out) {
    // Positions are 64-bit so that a sum of offsets is compared in full before it is narrowed. A
    // failed read leaves out as it was.
    if (i < 0 || i >= static_cast<long long>(v.size())) return false;
    out = v[static_cast<size_t>(i)];
    return true;
}

} // namespace

// ---- CHKBrokerQueue ----

void CHKBrokerQueue::Clear() {
    m_totalBrokers = m_bidBrokerTotal = m_askBrokerTotal = m_stepCountsStart = 0;
    m_stepped = FALSE;
    m_bid.clear();
    m_ask.clear();
    m_brokers.clear();
    m_counts[0].clear();
    m_counts[1].clear();
}

// Clear runs before the checks, so an unbound key or another exchange leaves an empty queue, not
// the previous symbol's. ModifyHKTickID may answer with a different series than the one asked for;
// that series is updated before its length is read.
BOOL CHKBrokerQueue::Load(CStockKey* key, int kind) {
    Clear();
    if (!key || !key->IsBound() || key->GetExchID() != kHongKongExchange) return FALSE;
    const int used = key->ModifyHKTickID(kind);
    if (used != kind) key->UpdateTick(used, 0, 0);
    const int n = key->GetTickCurrentIndex(used);
    if (n <= 0) return FALSE;
    std::vector<int> v(static_cast<size_t>(n));
    // Field 48 of record i becomes v[i], so the decoders work on plain positions and need no key.
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = key->GetTickField(used, i, 48);
    // Series 9 carries a price for each level; any other series carries just the best prices, so
    // its decoder needs the key's price steps.
    if (used == 9) return DecodeListed(v);
    return DecodeStepped(
        v, [key](int p) { return key->FindLowerPrice(p); }, [key](int p) { return key->FindUpperPrice(p); });
}

// Layout: two level counts, (price, value, brokers) triples, the brokers, then optional counts.
// For {1, 1, 100, 5, 2, 101, 7, 1, 11, 12, 13} the bid level is 100 with two brokers and the ask
// level 101 with one; the brokers start at 2 + 3 * 2 = 8, so 11 and 12 belong to the bid and 13 to
// the ask.
BOOL CHKBrokerQueue::DecodeListed(const std::vector<int>& v) {
    Clear();
    const long long n = static_cast<long long>(v.size());
    if (n <= 0) return FALSE;
    m_stepped = FALSE;
    auto fail = [this]() {
        Clear();
        return FALSE;
    };
    // bid triples from index 2, ask triples after them
    int running = 0;
    long long at = 2;
    for (int side = 0; side < 2; ++side) {
        const int count = side == 0 ? v[0] : (n > 1 ? v[1] : 0);
        if (count <= 0) continue;
        int total = 0;
        for (int k = 0; k < count; ++k, at += 3) {
            auto level = std::make_unique<CHKBrokerQueueLevel>();
            if (!At(v, at, level->price) || !At(v, at + 1, level->value) || !At(v, at + 2, level->brokerCount))
                return fail();
            // The running count goes on from bid to ask, so firstBroker indexes the one shared
            // m_brokers list and not a list per side.
            level->firstBroker = running;
            running += level->brokerCount;
            total += level->brokerCount;
            (side == 0 ? m_bid : m_ask).push_back(std::move(level));
        }
        (side == 0 ? m_bidBrokerTotal : m_askBrokerTotal) = total;
    }
    m_totalBrokers = m_bidBrokerTotal + m_askBrokerTotal;
    const long long s = 2 + 3LL * static_cast<long long>(m_bid.size() + m_ask.size());
    for (int i = 0; i < m_totalBrokers; ++i) {
        int b = 0;
        // Brokers are required: a run that ends among them empties the whole queue, while one that
        // ends among the counts below is still accepted.
        if (!At(v, s + i, b)) return fail();
        m_brokers.push_back(b);
    }
    // up to five per-level counts a side, to the end of the run
    const long long t = s + m_totalBrokers;
    for (int i = 0; i < 2 * kFirstLevels; ++i) {
        int c = 0;
        // With seven integers left the bid side gets five counts and the ask side two.
        if (!At(v, t + i, c)) break;
        m_counts[i < kFirstLevels ? 0 : 1].push_back(c);
    }
    return TRUE;
}

// Element 0 is not read. In {0, 2, 1, 100, 101, 50, 3, 40, 2, 60, 4, 1, 0, 2, 11, 12, 13} there
// are two bid levels and one ask level, best prices 100 and 101, and three (value, count) pairs
// from index 5. Broker counts 1, 0, 2 start at 11 and the brokers at 14, so 11 goes to the first
// bid level and 12 and 13 to the ask.
BOOL CHKBrokerQueue::DecodeStepped(const std::vector<int>& v, const std::function<int(int)>& lower,
                                   const std::function<int(int)>& upper) {
    Clear();
    if (v.empty()) return FALSE;
    auto fail = [this]() {
        Clear();
        return FALSE;
    };
    m_stepped = TRUE;
    int counts[2] = {0, 0};
    if (!At(v, 1, counts[0]) || !At(v, 2, counts[1])) return fail();
    // A negative count becomes zero here because the price positions and the pair offsets below
    // are both worked out from these counts.
    counts[0] = std::max(counts[0], 0);
    counts[1] = std::max(counts[1], 0);
    // the best prices: bid at 3; ask at 4 after a bid price, else at 3
    long long priceAt[2] = {-1, -1};
    if (counts[0] > 0) priceAt[0] = 3;
    if (counts[1] > 0) priceAt[1] = counts[0] > 0 ? 4 : 3;
    for (int side = 0; side < 2; ++side) {
        int price = kMissing;
        if (priceAt[side] >= 0 && !At(v, priceAt[side], price)) return fail();
        for (int k = 0; k < counts[side]; ++k) {
            auto level = std::make_unique<CHKBrokerQueueLevel>();
            // Each price is stepped from the level before it, bids downwards and asks upwards.
            // Once a price is kMissing it is no longer stepped, so the remaining levels of that
            // side are kMissing too.
            if (k > 0 && price != kMissing) price = side == 0 ? lower(price) : upper(price);
            level->price = price;
            (side == 0 ? m_bid : m_ask).push_back(std::move(level));
        }
    }
    // (value, count) of the first five levels, after the prices
    long long p = 3 + (counts[0] > 0 ? 1 : 0) + (counts[1] > 0 ? 1 : 0);
    for (int side = 0; side < 2; ++side) {
        // A side of eight levels has five pairs; the other three levels keep the value their
        // record was created with.
        const int pairs = std::min(counts[side], kFirstLevels);
        for (int k = 0; k < pairs; ++k, p += 2) {
            int value = 0, count = 0;
            if (!At(v, p, value) || !At(v, p + 1, count)) return fail();
            (side == 0 ? m_bid : m_ask)[static_cast<size_t>(k)]->value = value;
            m_counts[side].push_back(count);
        }
    }
    m_stepCountsStart = static_cast<int>(p);
    // broker counts, then the brokers, bid levels first
    long long at = p;
    for (int side = 0; side < 2; ++side)
        for (auto& level : side == 0 ? m_bid : m_ask) {
            // The counts of both sides come before the first broker, so this pass must finish
            // before the next one starts reading brokers at the right position.
            if (!At(v, at++, level->brokerCount)) return fail();
            level->brokerCount = std::max(level->brokerCount, 0);
        }
    for (int side = 0; side < 2; ++side)
        for (auto& level : side == 0 ? m_bid : m_ask)
            for (int i = 0; i < level->brokerCount; ++i) {
                int b = 0;
                if (!At(v, at++, b)) return fail();
                level->brokers.push_back(b);
            }
    return TRUE;
}

int CHKBrokerQueue::GetLevelCountOf(int side) const {
    return side == 0 || side == 1 ? static_cast<int>(Side(side).size()) : 0;
}

const CHKBrokerQueueLevel* CHKBrokerQueue::GetLevel(int level, int side) const {
    if (side != 0 && side != 1) return nullptr;
    const auto& levels = Side(side);
    if (level < 0 || level >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<size_t>(level)].get();
}

int CHKBrokerQueue::GetLevelBrokerCount(int level, int side) const {
    const CHKBrokerQueueLevel* l = GetLevel(level, side);
    return l ? l->brokerCount : 0;
}

// The stepped layout keeps brokers inside each level and leaves m_totalBrokers at 0, so it has to
// be answered before the range checks on the shared list.
int CHKBrokerQueue::GetBroker(int level, int side, int i) const {
    const CHKBrokerQueueLevel* l = GetLevel(level, side);
    if (!l || i < 0) return kMissing;
    if (m_stepped) return i < static_cast<int>(l->brokers.size()) ? l->brokers[static_cast<size_t>(i)] : kMissing;
    if (i >= l->brokerCount || l->firstBroker == kMissing || l->firstBroker < 0) return kMissing;
    const long long index = static_cast<long long>(l->firstBroker) + i;
    if (index >= m_totalBrokers || index >= static_cast<long long>(m_brokers.size())) return kMissing;
    return m_brokers[static_cast<size_t>(index)];
}

int CHKBrokerQueue::GetLevelPriceText(const CStockAttr* attr, int level, int side, CString& text) const {
    // The dashes are set first, so every early return leaves a text that can be shown.
    text = "--";
    const CHKBrokerQueueLevel* l = GetLevel(level, side);
    if (!attr || !l) return kMissing;
    attr->GetPriceString(l->price, text, 0);
    return l->price;
}

int CHKBrokerQueue::GetLevelValueText(int level, int side, CString& text) const {
    text = "--";
    const CHKBrokerQueueLevel* l = GetLevel(level, side);
    if (!l) return kMissing;
    text.Format("%d", l->value);
    return l->value;
}

// This is the count delivered with the level's value, kept apart from brokerCount, which is the
// number of brokers listed for the level.
int CHKBrokerQueue::GetLevelCount(int level, int side) const {
    if (side != 0 && side != 1) return 0;
    const std::vector<int>& c = m_counts[side];
    return level >= 0 && level < static_cast<int>(c.size()) ? c[static_cast<size_t>(level)] : 0;
}

// 7 becomes "00007" and then "0007"; a number of four or more digits is left whole. FindBrokerName
// relies on this equal width.
CString CHKBrokerQueue::PadBroker(int number) {
    CString text;
    text.Format("%d", number);
    if (text.GetLength() < 4) {
        text = "0000" + text;
        text = text.Right(4);
    }
    return text;
}

// Rows are first number, last number, name. The comparison is by text, which agrees with numeric
// order only for numbers of equal width: "0450" lies between "0400" and "0499". The first matching
// row ends the search, with an empty name unless it has exactly three entries.
CString CHKBrokerQueue::FindBrokerName(const CArray<CStringArray>* table, const CString& number) {
    if (!table) return CString();
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        if (row.GetSize() < 2) continue;
        if (row.GetAt(0).Compare(number) <= 0 && number.Compare(row.GetAt(1)) <= 0)
            return row.GetSize() == 3 ? row.GetAt(2) : CString();
    }
    return CString();
}

// Broker counts 2, 0, 1 on the bid side give a length of 2 separators + 2 + 1 + 1 = 6: two
// brokers, "-1s", a blank, "-2s", one broker. Both vectors grow in step, so an index means the
// same entry in each.
void CHKBrokerQueue::BuildSideList(const CHKBrokerQueue& queue, int side, const CArray<CStringArray>* table,
                                   std::vector<CString>& texts, std::vector<CString>& names) {
    texts.clear();
    names.clear();
    const int levels = queue.GetLevelCountOf(side);
    long long length = levels - 1;
    for (int k = 0; k < levels; ++k) {
        const int count = queue.GetLevelBrokerCount(k, side);
        if (count > 0) length += count;
        else if (count == 0) length += 1;
    }
    if (length < 1) return;
    texts.reserve(static_cast<size_t>(length));
    names.reserve(static_cast<size_t>(length));
    const char* sign = side == 0 ? "-" : "+";
    for (int k = 0; k < levels; ++k) {
        const int count = queue.GetLevelBrokerCount(k, side);
        if (count == 0) {
            texts.emplace_back();
            names.emplace_back();
        }
        for (int i = 0; i < count; ++i) {
            const CString number = PadBroker(queue.GetBroker(k, side, i));
            texts.push_back(number);
            names.push_back(FindBrokerName(table, number));
        }
        // The last level gets no separator, because by then the list has reached the length
        // computed above.
        if (static_cast<long long>(texts.size()) < length) {
            CString separator;
            separator.Format("%s%d%s", sign, k + 1, "s");
            texts.push_back(separator);
            names.push_back(separator);
        }
    }
}

// ---- CBrokerRow ----

void CBrokerRow::Reset() {
    // The smallest int marks a missing price, since 0 is a value GetColors treats separately.
    m_price = static_cast<int>(0x80000000u);
    m_volume = 0.0;
    m_code.Empty();
    m_name.Empty();
    m_shortName.Empty();
    m_extra1.Empty();
    m_extra2.Empty();
    m_infoKind = 1;
}

// The names are left alone, so LookupNames has to run after this to match them to the new code.
void CBrokerRow::SetValues(const CString& code, double volume, int price) {
    m_code = code;
    m_volume = volume;
    m_price = price;
}

// "AB" followed by five three-byte characters is cut to 2 + 4 * 3 = 14 bytes. One-byte characters
// do not count towards the four, and a name with fewer wide ones comes back whole.
CString CBrokerRow::CutAfterFourWide(const CString& name) {
    // Texts are UTF-8: a character of more than one byte counts as wide.
    const char* s = name.GetString();
    const int n = name.GetLength();
    int wide = 0;
    for (int i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A last character whose bytes are cut short must not carry the scan past the end of the
        // name.
        len = std::min(len, n - i);
        if (len > 1 && ++wide == 4) return name.Left(i + len);
        i += len;
    }
    return name;
}

void CBrokerRow::LookupNames(const CStockAttr* attr, BOOL extras) {
    if (!attr || m_code.IsEmpty()) return;
    CStringArray entry;
    const CString id = attr->GetID();
    if (!CStockKey::GetInfoStringArray(m_infoKind, m_code, entry, id, 4)) {
        // Kind 5 falls back to the code itself; for other kinds a failed lookup leaves the names
        // as they were.
        if (m_infoKind == 5) m_name = m_shortName = m_code;
        return;
    }
    if (m_infoKind == 5) {
        if (entry.GetSize() < 2) return;
        m_name = entry.GetAt(1);
        m_shortName = CutAfterFourWide(m_name);
        return;
    }
    if (entry.GetSize() < 4) return;
    m_name = entry.GetAt(1);
    if (extras) {
        m_extra1 = entry.GetAt(2);
        m_extra2 = entry.GetAt(3);
    }
}

CString CBrokerRow::GetPriceText(const CStockAttr* attr) const {
    CString text;
    if (attr && m_price != static_cast<int>(0x80000000u)) attr->GetPriceString(m_price, text, 0);
    return text;
}

// Column counts vary: kind 5 gives two, or three with attr for the price; other kinds give two, or
// four with extras. Readers must pass the same flags to know which column is which.
void CBrokerRow::GetDisplayTexts(CStringArray& out, BOOL extras, const CStockAttr* attr) const {
    CString volume;
    if (attr && attr->GetSymbolType() == 12) volume = GetEmergingStockFormat(attr, static_cast<int>(m_volume), 1.0);
    else volume.Format("%.0f", m_volume);
    out.RemoveAll();
    if (m_infoKind == 5) {
        out.Add(extras ? m_name : m_shortName);
        out.Add(volume);
        if (attr) out.Add(GetPriceText(attr));
        return;
    }
    out.Add(m_name);
    if (extras) {
        out.Add(m_extra1);
        out.Add(m_extra2);
    }
    out.Add(volume);
}

// Without a scheme the caller's colours stay untouched. Fields 10 and 11 are tested before the
// comparison with field 6, so a price at either limit gets its own background as well as its text
// colour.
void CBrokerRow::GetColors(CColorSet* scheme, const CStockKey* key, COLORREF& text, COLORREF& back) const {
    if (!scheme) return;
    text = scheme->GetColor(27);
    back = scheme->GetColor(20);
    if (!key || m_price == 0) return;
    const int missing = static_cast<int>(0x80000000u);
    const int ref = key->GetField(6);
    // a missing price never matches a missing limit price
    if (m_price == missing) return;
    if (m_price == key->GetField(10)) {
        back = scheme->GetColor(31);
        text = scheme->GetColor(347);
    } else if (m_price == key->GetField(11)) {
        back = scheme->GetColor(33);
        text = scheme->GetColor(348);
    } else if (m_price == missing || ref <= 0 || m_price == ref) {
        text = scheme->GetColor(27);
    } else {
        text = scheme->GetColor(m_price > ref ? 28 : 29);
    }
}
