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
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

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

// Sorts the n entries by the key upwards (high, then low), keeping their
// order among ties: a radix sort on eleven-bit digits from the lowest, each
// pass stable between `entries` and `other` (as many), those on which every
// entry has the same digit left out. Eleven bits keep the places being
// written few enough to stay in cache. Gives the array that holds the
// sorted entries, one or the other.
template <class E>
E* RadixSort(E* entries, E* other, size_t n, std::vector<uint32_t>& counts, int keyBits) {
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
    if (n == 0) return entries;
    // Only the digits on which some entries differ are counted and sorted.
    uint64_t differLow = 0, differHigh = 0;
    const uint64_t firstLow = Word(entries[0], 0), firstHigh = Word(entries[0], 1);
    for (size_t i = 0; i < n; ++i) {
        differLow |= Word(entries[i], 0) ^ firstLow;
        differHigh |= Word(entries[i], 1) ^ firstHigh;
    }
    int sorted[(128 + kDigitBits - 1) / kDigitBits];
    size_t passes = 0;
    for (int d = 0; d < digits; ++d)
        if (digitOfWords(differLow, differHigh, d) != 0) sorted[passes++] = d;
    if (passes == 0) return entries;
    counts.assign(passes * kBuckets, 0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < passes; ++j) ++counts[j * kBuckets + digitOf(entries[i], sorted[j])];
    for (size_t j = 0; j < passes; ++j) {
        const int d = sorted[j];
        uint32_t* count = &counts[j * kBuckets];
        uint32_t at = 0;
        for (size_t b = 0; b < kBuckets; ++b) {
            const uint32_t c = count[b];
            count[b] = at;
            at += c;
        }
        for (size_t i = 0; i < n; ++i) other[count[digitOf(entries[i], d)]++] = entries[i];
        std::swap(entries, other);
    }
    return entries;
}

// Memory kept for as many entries of one kind or another as asked, grown
// when more are asked for. The entries are plain values, written before
// they are read.
class Store {
public:
    template <class E>
    E* For(size_t n) {
        static_assert(std::is_trivially_copyable_v<E> && std::is_trivially_destructible_v<E> &&
                      alignof(E) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        const size_t bytes = n * sizeof(E);
        if (bytes > m_size) {
            m_bytes.reset();
            m_bytes.reset(new std::byte[bytes]);
            m_size = bytes;
        }
        return std::launder(reinterpret_cast<E*>(m_bytes.get()));
    }

private:
    std::unique_ptr<std::byte[]> m_bytes;
    size_t m_size = 0;
};

} // namespace

struct XTPReportSortBuffers::Arrays {
    Store first;                       // the first column's entries
    Store other;                       // the radix sort's second array
    std::vector<Key> later;            // the other columns' keys, by row place
    std::vector<const char*> texts;    // the texts of 16 bytes or more, by row place and column
    std::vector<uint32_t> counts;      // the radix sort's counts
    std::vector<uint32_t> order;
};

XTPReportSortBuffers::XTPReportSortBuffers() : m(std::make_unique<Arrays>()) {}

XTPReportSortBuffers::~XTPReportSortBuffers() = default;

void XTPReportSortBuffers::Fit(size_t rows) {
    if (rows >= m_rows / 4) return;
    *m = Arrays();  // in place: Order() stays where it was
    m_rows = 0;
}

std::vector<uint32_t>& XTPReportSortBuffers::Order() { return m->order; }

struct XTPReportSortKeys::Impl {
    std::vector<CXTPReportColumn*> columns;
    size_t rows = 0, count = 0;
    size_t added = 0;
    bool failed = false;
    std::vector<Kind> kinds;
    std::vector<bool> increasing;
    std::unique_ptr<XTPReportSortBuffers> own;  // when the caller keeps none
    XTPReportSortBuffers* buffers = nullptr;
    XTPReportSortBuffers::Arrays* arrays = nullptr;
    bool numbersOnly = false;          // one number column: its keys alone
    NumberEntry* numbers = nullptr;    // `rows` of them, in the arrays' first store
    Entry* entries = nullptr;          // the same, when not numbers alone
    bool anyLong = false;
};

XTPReportSortKeys::XTPReportSortKeys(const std::vector<CXTPReportColumn*>& columns, size_t rows,
                                     XTPReportSortBuffers* buffers)
    : m(std::make_unique<Impl>()) {
    m->columns = columns;
    m->rows = rows;
    m->count = columns.size();
    m->failed = columns.empty() || rows > UINT32_MAX;
    m->kinds.assign(m->count, Kind::Number);
    for (CXTPReportColumn* c : columns) m->increasing.push_back(c->IsSortedIncreasing() != FALSE);
    if (!buffers) {
        m->own = std::make_unique<XTPReportSortBuffers>();
        buffers = m->own.get();
    }
    buffers->Fit(rows);
    m->buffers = buffers;
    m->arrays = buffers->m.get();
}

XTPReportSortKeys::~XTPReportSortKeys() = default;

bool XTPReportSortKeys::Add(const CXTPReportRecordItem* const* items) {
    Impl& k = *m;
    auto fail = [&k] {
        k.failed = true;
        return false;
    };
    if (k.failed) return false;
    const size_t i = k.added;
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
            k.numbers = k.arrays->first.For<NumberEntry>(k.rows);
        } else {
            k.entries = k.arrays->first.For<Entry>(k.rows);
            k.arrays->later.clear();
            k.arrays->later.reserve(k.rows * (k.count - 1));
        }
        k.buffers->m_rows = std::max(k.buffers->m_rows, k.rows);
    }
    if (k.numbersOnly) {
        if (!items[0] || !XTPReportSortKeyReader::Number(items[0], number) || std::isnan(number))
            return fail();
        const uint64_t key = NumberKey(number);
        k.numbers[i] = {k.increasing[0] ? key : ~key, static_cast<uint32_t>(i)};
        k.added = i + 1;
        return true;
    }
    std::vector<Key>& later = k.arrays->later;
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
                if (!k.anyLong) k.arrays->texts.assign(k.rows * k.count, nullptr);
                k.anyLong = true;
                k.arrays->texts[i * k.count + c] = text;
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
            k.entries[i] = {key, static_cast<uint32_t>(i)};
        else
            later.push_back(key);
    }
    k.added = i + 1;
    return true;
}

bool XTPReportSortKeys::Order(std::vector<uint32_t>& order) {
    Impl& k = *m;
    const size_t n = k.rows, count = k.count;
    if (k.failed || k.added != n) return false;
    XTPReportSortBuffers::Arrays& arrays = *k.arrays;
    order.resize(n);
    if (k.numbersOnly) {
        const NumberEntry* sorted =
            RadixSort(k.numbers, arrays.other.For<NumberEntry>(n), n, arrays.counts, 64);
        for (size_t i = 0; i < n; ++i) order[i] = sorted[i].index;
        return true;
    }
    Entry* entries = k.entries;
    const std::vector<Key>& later = arrays.later;
    const std::vector<const char*>& texts = arrays.texts;
    // < 0, 0 or > 0 as column c of row a goes before, with or after row b's.
    auto compare = [&k, &texts, count](const Key& a, const Key& b, size_t c, uint32_t ia, uint32_t ib) {
        if (a.high != b.high) return a.high < b.high ? -1 : 1;
        if (a.low != b.low) return a.low < b.low ? -1 : 1;
        if (!k.anyLong || k.kinds[c] == Kind::Number) return 0;
        // The same first sixteen bytes: a text that ends within them ends
        // where the other does.
        const char* ta = texts[ia * count + c];
        const char* tb = texts[ib * count + c];
        if (!ta || !tb) return 0;
        const int r = std::strcmp(ta + 16, tb + 16);
        return k.increasing[c] ? r : -r;
    };
    if (count == 1) {
        // Entries start in the rows' order, so ties keep it: the order a
        // stable sort gives.
        entries = RadixSort(entries, arrays.other.For<Entry>(n), n, arrays.counts, 128);
        if (k.anyLong) {
            // Runs alike in their first sixteen bytes are ordered by the rest.
            for (size_t i = 0; i < n;) {
                size_t j = i + 1;
                while (j < n && entries[j].first.high == entries[i].first.high &&
                       entries[j].first.low == entries[i].first.low)
                    ++j;
                if (j - i > 1)
                    std::stable_sort(entries + i, entries + j, [&](const Entry& a, const Entry& b) {
                        return compare(a.first, b.first, 0, a.index, b.index) < 0;
                    });
                i = j;
            }
        }
    } else {
        // Ties go by the rows' old places: the order a stable sort gives.
        std::sort(entries, entries + n, [&](const Entry& a, const Entry& b) {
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

bool OrderByNumberKeys(const double* keys, size_t n, bool increasing, std::vector<uint32_t>& order,
                       XTPReportSortBuffers* buffers) {
    if (n > UINT32_MAX) return false;
    std::unique_ptr<XTPReportSortBuffers> own;
    if (!buffers) {
        own = std::make_unique<XTPReportSortBuffers>();
        buffers = own.get();
    }
    buffers->Fit(n);
    XTPReportSortBuffers::Arrays& arrays = *buffers->m;
    NumberEntry* entries = arrays.first.For<NumberEntry>(n);
    for (size_t i = 0; i < n; ++i) {
        if (std::isnan(keys[i])) return false;
        const uint64_t key = NumberKey(keys[i]);
        entries[i] = {increasing ? key : ~key, static_cast<uint32_t>(i)};
    }
    buffers->m_rows = std::max(buffers->m_rows, n);
    const NumberEntry* sorted = RadixSort(entries, arrays.other.For<NumberEntry>(n), n, arrays.counts, 64);
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = sorted[i].index;
    return true;
}

bool OrderByItemKeys(const std::vector<CXTPReportRecord*>& records, const std::vector<CXTPReportColumn*>& columns,
                     std::vector<uint32_t>& order, XTPReportSortBuffers* buffers) {
    const size_t n = records.size();
    XTPReportSortKeys keys(columns, n, buffers);
    std::vector<const CXTPReportRecordItem*> items(columns.size());
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) __builtin_prefetch(records[i + kPrefetchAhead]);
        if (!records[i]) return false;
        for (size_t c = 0; c < columns.size(); ++c) items[c] = records[i]->GetItem(columns[c]);
        if (!keys.Add(items.data())) return false;
    }
    return keys.Order(order);
}

bool SortRowsByItemKeys(std::vector<CXTPReportRow*>& rows, const std::vector<CXTPReportColumn*>& columns,
                        XTPReportSortBuffers* buffers) {
    std::vector<CXTPReportRecord*> records(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) records[i] = rows[i]->GetRecord();
    std::vector<uint32_t> own;
    std::vector<uint32_t>& order = buffers ? buffers->Order() : own;
    if (!OrderByItemKeys(records, columns, order, buffers)) return false;
    std::vector<CXTPReportRow*> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) sorted[i] = rows[order[i]];
    rows.swap(sorted);
    return true;
}
