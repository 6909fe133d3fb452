// The report's sort by keys read once: a million rows sorted through the
// items' Compare spend their time fetching record, item list and item for
// every comparison. Plain number and text items compare by their value
// alone, so their values are read into an array beside the rows and the
// array is sorted instead: the same order, ties in their old order.
#include "kit/xtpreportcontrol.h"
#include "report/report_internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>

struct XTPReportSortKeyReader {
    // A number item's value, when Compare compares by it: another number
    // item's Compare does.
    static bool Number(const CXTPReportRecordItem* item, double& value) {
        if (typeid(*item) != typeid(CXTPReportRecordItemNumber)) return false;
        value = static_cast<const CXTPReportRecordItemNumber*>(item)->m_dValue;
        return true;
    }
    // A text item's text, when Compare compares by it: both items without
    // a caption of their own.
    static bool Text(const CXTPReportRecordItem* item, const char*& text) {
        if (typeid(*item) != typeid(CXTPReportRecordItemText) || !item->m_strCaption.IsEmpty()) return false;
        text = static_cast<const CXTPReportRecordItemText*>(item)->m_strText.GetString();
        return true;
    }
};

namespace {

// One column's key of one row, as two numbers that order as Compare does: a
// number's value (finite or infinite) as its bits, ordered; a text's first
// sixteen bytes, big-endian, zeros after its end, the rest of a longer text
// compared only when they tie.
struct Key {
    uint64_t high = 0, low = 0;
};

enum class Kind { Number, Text };

// The order of doubles as unsigned numbers; -0 is 0, as their difference
// says (Compare's sign of a - b orders any two doubles but NaN this way).
uint64_t NumberKey(double d) {
    if (d == 0) d = 0;
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    return bits >> 63 ? ~bits : bits | (uint64_t{1} << 63);
}

// A text's first sixteen bytes as two big-endian words, zeros after its end
// (n bytes long).
Key TextKey(const char* text, size_t n) {
    unsigned char bytes[16] = {};
    std::memcpy(bytes, text, std::min<size_t>(n, 16));
    auto word = [&bytes](int from) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[from + i];
        return v;
    };
    Key key;
    key.high = word(0);
    key.low = word(8);
    return key;
}

struct Entry {
    Key first;                 // the first column's key
    uint32_t index = 0;        // the row's place before the sort
};

// A number column's key alone: two thirds of an entry to move per pass.
struct NumberEntry {
    uint64_t key;
    uint32_t index;
};

uint64_t Word(const Entry& e, int w) { return w ? e.first.high : e.first.low; }
uint64_t Word(const NumberEntry& e, int w) { return w ? 0 : e.key; }

// Sorts by the key upwards (high, then low), keeping the entries' order
// among ties: a radix sort on eleven-bit digits from the lowest, each pass
// stable, those on which every entry has the same digit left out. Eleven
// bits keep the places being written few enough to stay in cache.
template <class E>
void RadixSort(std::vector<E>& entries, int keyBits) {
    constexpr int kDigitBits = 11;
    constexpr size_t kBuckets = size_t{1} << kDigitBits;
    const int digits = (keyBits + kDigitBits - 1) / kDigitBits;
    // Digit d of a key of two words, counted from its lowest bit; one may
    // span the low and the high word.
    auto digitOfWords = [](uint64_t low, uint64_t high, int d) {
        const int bit = d * kDigitBits;
        const int shift = bit % 64;
        uint64_t v = (bit < 64 ? low : high) >> shift;
        if (bit < 64 && shift + kDigitBits > 64) v |= high << (64 - shift);
        return static_cast<size_t>(v & (kBuckets - 1));
    };
    auto digitOf = [&digitOfWords](const E& e, int d) { return digitOfWords(Word(e, 0), Word(e, 1), d); };
    if (entries.empty()) return;
    // Only the digits on which some entries differ are counted and sorted.
    uint64_t differLow = 0, differHigh = 0;
    const uint64_t firstLow = Word(entries[0], 0), firstHigh = Word(entries[0], 1);
    for (const E& e : entries) {
        differLow |= Word(e, 0) ^ firstLow;
        differHigh |= Word(e, 1) ^ firstHigh;
    }
    std::vector<int> sorted;
    for (int d = 0; d < digits; ++d)
        if (digitOfWords(differLow, differHigh, d) != 0) sorted.push_back(d);
    if (sorted.empty()) return;
    std::vector<uint32_t> counts(sorted.size() * kBuckets, 0);
    for (const E& e : entries)
        for (size_t j = 0; j < sorted.size(); ++j) ++counts[j * kBuckets + digitOf(e, sorted[j])];
    std::vector<E> other(entries.size());
    for (size_t j = 0; j < sorted.size(); ++j) {
        const int d = sorted[j];
        uint32_t* count = &counts[j * kBuckets];
        uint32_t at = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = at;
            at += c;
        }
        for (const E& e : entries) other[count[digitOf(e, d)]++] = e;
        entries.swap(other);
    }
}

} // namespace

struct XTPReportSortKeys::Impl {
    std::vector<CXTPReportColumn*> columns;
    size_t rows = 0, count = 0;
    bool failed = false;
    std::vector<Kind> kinds;
    std::vector<bool> increasing;
    bool numbersOnly = false;          // one number column: its keys alone
    std::vector<NumberEntry> numbers;
    std::vector<Entry> entries;
    std::vector<Key> later;            // the other columns' keys, by row place
    std::vector<const char*> texts;    // the texts of 16 bytes or more, by row place and column
    bool anyLong = false;
};

XTPReportSortKeys::XTPReportSortKeys(const std::vector<CXTPReportColumn*>& columns, size_t rows)
    : m(std::make_unique<Impl>()) {
    m->columns = columns;
    m->rows = rows;
    m->count = columns.size();
    m->failed = columns.empty() || rows > UINT32_MAX;
    m->kinds.assign(m->count, Kind::Number);
    for (CXTPReportColumn* c : columns) m->increasing.push_back(c->IsSortedIncreasing() != FALSE);
}

XTPReportSortKeys::~XTPReportSortKeys() = default;

bool XTPReportSortKeys::Add(const CXTPReportRecordItem* const* items) {
    Impl& k = *m;
    auto fail = [&k] {
        k.failed = true;
        return false;
    };
    if (k.failed) return false;
    const size_t i = k.numbersOnly ? k.numbers.size() : k.entries.size();
    if (i == k.rows) return fail();
    double number = 0;
    const char* text = nullptr;
    if (i == 0) {
        // The first row tells each column's kind; the rest must be alike.
        for (size_t c = 0; c < k.count; ++c) {
            if (!items[c]) return fail();
            k.kinds[c] = XTPReportSortKeyReader::Number(items[c], number) ? Kind::Number : Kind::Text;
        }
        k.numbersOnly = k.count == 1 && k.kinds[0] == Kind::Number;
        if (k.numbersOnly) {
            k.numbers.reserve(k.rows);
        } else {
            k.entries.reserve(k.rows);
            k.later.reserve(k.rows * (k.count - 1));
        }
    }
    if (k.numbersOnly) {
        if (!items[0] || !XTPReportSortKeyReader::Number(items[0], number) || std::isnan(number))
            return fail();
        const uint64_t key = NumberKey(number);
        k.numbers.push_back({k.increasing[0] ? key : ~key, static_cast<uint32_t>(i)});
        return true;
    }
    for (size_t c = 0; c < k.count; ++c) {
        const CXTPReportRecordItem* item = items[c];
        if (!item) return fail();
        Key key;
        if (k.kinds[c] == Kind::Number) {
            if (!XTPReportSortKeyReader::Number(item, number) || std::isnan(number)) return fail();
            key.high = NumberKey(number);
        } else {
            if (!XTPReportSortKeyReader::Text(item, text)) return fail();
            const size_t len = strnlen(text, 17);
            key = TextKey(text, len);
            if (len >= 16) {
                if (!k.anyLong) k.texts.assign(k.rows * k.count, nullptr);
                k.anyLong = true;
                k.texts[i * k.count + c] = text;
            }
        }
        // A column sorted downwards compares its keys turned over; only the
        // rest of two long texts (after sixteen bytes alike) is compared as
        // it stands and its answer turned.
        if (!k.increasing[c]) {
            key.high = ~key.high;
            key.low = ~key.low;
        }
        if (c == 0)
            k.entries.push_back({key, static_cast<uint32_t>(i)});
        else
            k.later.push_back(key);
    }
    return true;
}

bool XTPReportSortKeys::Order(std::vector<uint32_t>& order) {
    Impl& k = *m;
    const size_t n = k.rows, count = k.count;
    if (k.failed || (k.numbersOnly ? k.numbers.size() : k.entries.size()) != n) return false;
    order.resize(n);
    if (k.numbersOnly) {
        RadixSort(k.numbers, 64);
        for (size_t i = 0; i < n; ++i) order[i] = k.numbers[i].index;
        return true;
    }
    std::vector<Entry>& entries = k.entries;
    const std::vector<Key>& later = k.later;
    // < 0, 0 or > 0 as column c of row a goes before, with or after row b's.
    auto compare = [&k, count](const Key& a, const Key& b, size_t c, uint32_t ia, uint32_t ib) {
        if (a.high != b.high) return a.high < b.high ? -1 : 1;
        if (a.low != b.low) return a.low < b.low ? -1 : 1;
        if (!k.anyLong || k.kinds[c] == Kind::Number) return 0;
        // The same first sixteen bytes: a text that ends within them ends
        // where the other does.
        const char* ta = k.texts[ia * count + c];
        const char* tb = k.texts[ib * count + c];
        if (!ta || !tb) return 0;
        const int r = std::strcmp(ta + 16, tb + 16);
        return k.increasing[c] ? r : -r;
    };
    if (count == 1) {
        // Entries start in the rows' order, so ties keep it: the order a
        // stable sort gives.
        RadixSort(entries, 128);
        if (k.anyLong) {
            // Runs alike in their first sixteen bytes are ordered by the rest.
            for (size_t i = 0; i < n;) {
                size_t j = i + 1;
                while (j < n && entries[j].first.high == entries[i].first.high &&
                       entries[j].first.low == entries[i].first.low)
                    ++j;
                if (j - i > 1)
                    std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(i),
                                     entries.begin() + static_cast<std::ptrdiff_t>(j),
                                     [&](const Entry& a, const Entry& b) {
                                         return compare(a.first, b.first, 0, a.index, b.index) < 0;
                                     });
                i = j;
            }
        }
    } else {
        // Ties go by the rows' old places: the order a stable sort gives.
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            int r = compare(a.first, b.first, 0, a.index, b.index);
            for (size_t c = 1; r == 0 && c < count; ++c)
                r = compare(later[a.index * (count - 1) + (c - 1)], later[b.index * (count - 1) + (c - 1)], c, a.index,
                            b.index);
            return r != 0 ? r < 0 : a.index < b.index;
        });
    }
    for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
    return true;
}

bool OrderByItemKeys(const std::vector<CXTPReportRecord*>& records, const std::vector<CXTPReportColumn*>& columns,
                     std::vector<uint32_t>& order) {
    const size_t n = records.size();
    XTPReportSortKeys keys(columns, n);
    std::vector<const CXTPReportRecordItem*> items(columns.size());
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) __builtin_prefetch(records[i + kPrefetchAhead]);
        if (!records[i]) return false;
        for (size_t c = 0; c < columns.size(); ++c) items[c] = records[i]->GetItem(columns[c]);
        if (!keys.Add(items.data())) return false;
    }
    return keys.Order(order);
}

bool SortRowsByItemKeys(std::vector<CXTPReportRow*>& rows, const std::vector<CXTPReportColumn*>& columns) {
    std::vector<CXTPReportRecord*> records(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) records[i] = rows[i]->GetRecord();
    std::vector<uint32_t> order;
    if (!OrderByItemKeys(records, columns, order)) return false;
    std::vector<CXTPReportRow*> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) sorted[i] = rows[order[i]];
    rows.swap(sorted);
    return true;
}
