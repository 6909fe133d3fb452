// COXChartEngine: point-and-figure columns from ticks, minute bars and daily
// bars, history paging in both directions and the merge of the current
// period's live data.
#include "chart/oxchartengine.h"

#include "chart/tachartview.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <ctime>
#include <new>

// The state of one pass of the column builder. Before the first column it
// gathers the pending range; afterwards it works on the last column.
struct COXChartEngine::Builder {
    bool bars = false;
    bool pending = false;
    int pDate = 0, pTime = 0, pOpen = 0, pHigh = 0, pLow = 0, pCount = 0, pFirst = 0;
    int refBox = 0;                 // ticks: the box of the first price
    int firstHigh = 0, firstLow = 0;   // bars: the first bar's high and low
    int pTop = 0, pBottom = 0;      // bars: the pending box range
    // The date and number of the newest column. A column that starts on the same date gets the
    // next number, and a new date starts again at 0.
    int curDate = 0;
    int seq = 0;
};

namespace {

// Gives year * 100 + week, with weeks starting on Sunday. 20240106, a Saturday, gives 202400 and
// 20240107 gives 202401. Only equality of two results is used, by CoversPeriod.
int WeekOfYear(int yyyymmdd) {
    std::tm t{};
    t.tm_year = yyyymmdd / 10000 - 1900;
    t.tm_mon = yyyymmdd / 100 % 100 - 1;
    t.tm_mday = yyyymmdd % 100;
    // Noon keeps the calendar day unchanged if mktime shifts the hour for daylight saving.
    t.tm_hour = 12;
    // mktime fills in the weekday and the day of the year, which %U is computed from.
    std::mktime(&t);
    char text[8] = {};
    std::strftime(text, sizeof text, "%U", &t);
    return (yyyymmdd / 10000) * 100 + std::atoi(text);
}

// Turns seconds of the day into hhmmss: 3661 gives 10101. Values outside one day wrap round, so
// -60 gives 235900.
int Hhmmss(int secs) {
    secs = ((secs % 86400) + 86400) % 86400;
    return secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60;
}

// Decides whether two records are the same one, which is how the paging code finds the overlap
// between a fetched block and the held history.
bool SameKey(const OXRecord& a, const OXRecord& b) {
    return a.key[0] == b.key[0] && a.key[1] == b.key[1] && a.key[2] == b.key[2];
}

// Record order by trade date, calendar date and time.
bool Before(const OXRecord& a, const OXRecord& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.key[0] != b.key[0]) return a.key[0] < b.key[0];
    if (a.time != b.time) return a.time < b.time;
    return a.key[2] < b.key[2];
}

} // namespace

COXChartEngine::COXChartEngine() = default;
COXChartEngine::~COXChartEngine() = default;

// Sorts a frequency code into the kind that decides which library call fetches the records and
// which rules build the columns. A code outside 1 to 22 gives None, for which nothing is fetched
// or built.
COXChartEngine::Kind COXChartEngine::KindOf(int freq) {
    const int f = QVBaseFrequency(freq);
    if (f == 1) return Kind::Tick;
    if ((f >= 2 && f <= 7) || (f >= 17 && f <= 22)) return Kind::Minute;
    if (f >= 8 && f <= 16) return Kind::Daily;
    return Kind::None;
}

// Brings a price to four decimals so that prices and box sizes share one scale: 1234 with 2
// decimals becomes 123400. With more than four decimals the surplus digits are cut off, not
// rounded.
int COXChartEngine::Normalise(int price, int decimals) {
    for (int i = decimals; i < 4; ++i) price *= 10;
    for (int i = 4; i < decimals; ++i) price /= 10;
    return price;
}

// Empties the records, columns and window. The box parameters, the key and the frequency stay as
// they are.
void COXChartEngine::Reset() {
    m_columns.clear();
    m_history.clear();
    m_live.clear();
    m_firstVisible = m_visibleCount = 0;
    m_hasColumns = FALSE;
    m_liveMerged = FALSE;
    m_liveStart = -1;
    m_top = m_bottom = 0;
    m_oldestLoaded = m_newestLoaded = FALSE;
}

const OXColumn* COXChartEngine::GetColumn(int i) const {
    return i >= 0 && i < GetColumnCount() ? m_columns[static_cast<size_t>(i)].get() : nullptr;
}

// The index counts from the left edge of the window, not from the first column held.
const OXColumn* COXChartEngine::GetVisibleColumn(int i) const {
    if (i < 0 || i >= m_visibleCount) return nullptr;
    return GetColumn(m_firstVisible + i);
}

// Reports how many columns lie to the right of the window: 120 columns with 50 shown from 30 give
// 40. While newer records are still unloaded the number is unknown, so the result is FALSE with
// -1.
BOOL COXChartEngine::HasNewer(int* out) const {
    if (!m_newestLoaded) {
        if (out) *out = -1;
        return FALSE;
    }
    if (out) *out = std::max(0, GetColumnCount() - m_firstVisible - m_visibleCount);
    return TRUE;
}

void COXChartEngine::SetParams(int method, int value, int reversal, int reference) {
    m_method = method;
    m_value = value;
    m_reversal = reversal;
    // Method 0 takes the value as the box size. Method 1 takes it as hundredths of a percent of
    // the reference: value 100 and reference 500000 give 5000. Another method leaves the size
    // alone.
    if (method == 0) m_boxSize = value;
    else if (method == 1) m_boxSize = static_cast<int>(static_cast<double>(value) * reference * 0.0001);
    // The builder divides by the box size, so zero or less, for instance from a reference of 0,
    // becomes 1.
    if (m_boxSize <= 0) m_boxSize = 1;
    if (m_reversal <= 0) m_reversal = 1;
}

// Builds the chart from records handed in, without asking the library. Both ends are marked as
// loaded, so later scrolling only moves the window, which starts on the newest columns.
void COXChartEngine::SetHistory(int freq, const std::vector<OXRecord>& records, int count) {
    Reset();
    m_freq = freq;
    m_history = records;
    m_oldestLoaded = m_newestLoaded = TRUE;
    BuildAll();
    const int n = GetColumnCount();
    m_visibleCount = std::min(count, n);
    m_firstVisible = std::max(0, n - count);
    m_hasColumns = n > 0;
}

// Called first by the window operations, because the fetch and merge methods read the key,
// frequency and decimals from the members. The key is kept as a plain pointer and not owned, so it
// must outlive its use here.
BOOL COXChartEngine::TakeSettings(KChartViewSettings* s, CStockKey* key, int freq) {
    if (!s || !key) return FALSE;
    m_key = key;
    m_freq = freq;
    m_decimals = key->GetDecimalPt();
    return TRUE;
}

void COXChartEngine::ComputeBoxSize(KChartViewSettings* s, CStockKey* key) {
    const int method = s->ox[0];
    int reference = 0;
    // A percentage box needs a reference price: the close of one bar of frequency 8 or, if that
    // fetch does not return exactly one, field 6 of the key.
    if (method == 1) {
        QVHistData* raw = nullptr;
        const int n = key->GetNewHistData(8, -1, 0, 1, 0, &raw, TRUE, FALSE);
        reference = n == 1 && raw ? raw[0].close : key->GetField(6);
        delete[] raw;
        // A missing price becomes 0, which SetParams turns into a box size of 1.
        reference = QVIsMissing(reference) ? 0 : Normalise(reference, m_decimals);
    } else if (method != 0) {
        // Another method keeps the box size it had.
        m_value = s->ox[1];
        m_reversal = s->ox[2] > 0 ? s->ox[2] : 1;
        if (m_boxSize <= 0) m_boxSize = 1;
        return;
    }
    SetParams(method, s->ox[1], s->ox[2], reference);
}

// ---- building -----------------------------------------------------------------------------------

void COXChartEngine::StartBuilder(Builder& b) const {
    b = Builder{};
    b.bars = KindOf(m_freq) != Kind::Tick;
    // When building resumes behind kept columns, the numbering goes on from the last one: after
    // number 2 of a date, the next column of that date is 3.
    if (!m_columns.empty()) {
        b.curDate = m_columns.back()->date;
        b.seq = m_columns.back()->sequence;
    }
}

// Rebuilds every column from the whole history. Records added in front can change where the first
// column starts and so all that follow. The window is not adjusted here, so callers set it
// afterwards.
BOOL COXChartEngine::BuildAll() {
    m_columns.clear();
    m_top = m_bottom = 0;
    m_largestVolume = -1.0;
    m_liveStart = -1;
    Builder b;
    StartBuilder(b);
    return Run(b, m_history, 0, static_cast<int>(m_history.size()), false);
}

BOOL COXChartEngine::Run(Builder& b, const std::vector<OXRecord>& records, int from, int to, bool live) {
    try {
        return RunRecords(b, records, from, to, live);
    } catch (const std::bad_alloc&) {
        // Out of memory for a column: no half-built columns are kept.
        m_columns.clear();
        m_hasColumns = FALSE;
        return FALSE;
    }
}

// Feeds the records from `from` up to but not including `to` through the column rules. Without a
// column they gather in the pending range until a direction is clear; after that each record
// extends the last column, reverses into a new one or just joins it. Direction 1 is rising and 0
// is falling. Records must come oldest first.
BOOL COXChartEngine::RunRecords(Builder& b, const std::vector<OXRecord>& records, int from, int to, bool live) {
    const Kind kind = KindOf(m_freq);
    if (kind == Kind::None) return TRUE;
    const int box = std::max(m_boxSize, 1);
    // Both values are at least 1, which keeps the box divisions valid and makes a reversal need at
    // least one full box.
    const int rev = std::max(m_reversal, 1);
    auto newColumn = [&](const OXRecord& r, int index, int dir, int low, int high, int price, int hi, int lo) {
        auto c = std::make_unique<OXColumn>();
        c->direction = dir;
        c->date = r.date;
        c->time = r.time;
        c->lowBox = low;
        c->highBox = high;
        c->open = c->last = price;
        c->highest = hi;
        c->lowest = lo;
        // firstRecord is an index into m_history. Live records are not in that list, so their
        // columns carry -1, and the trim and merge code tests for it.
        c->firstRecord = live ? -1 : index;
        c->recordCount = 1;
        if (r.date == b.curDate) {
            ++b.seq;
        } else {
            b.seq = 0;
            b.curDate = r.date;
        }
        c->sequence = b.seq;
        m_columns.push_back(std::move(c));
    };
    // Opens the first column from the whole pending range. It takes the date and index of the
    // record that began the range, so a rebuild from firstRecord sees the same records again.
    auto firstColumn = [&](int dir, int low, int high, int open, int last) {
        auto c = std::make_unique<OXColumn>();
        c->direction = dir;
        c->date = b.pDate;
        c->time = b.pTime;
        c->lowBox = low;
        c->highBox = high;
        c->open = open;
        c->last = last;
        c->highest = b.pHigh;
        c->lowest = b.pLow;
        c->recordCount = b.pCount;
        c->firstRecord = live ? -1 : b.pFirst;
        c->sequence = 0;
        b.seq = 0;
        b.curDate = b.pDate;
        m_top = high;
        m_bottom = low;
        m_columns.push_back(std::move(c));
    };
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(records.size()); ++i) {
        const OXRecord& r = records[static_cast<size_t>(i)];
        if (!b.bars) {
            // Records without a price, or intraday ones without a time, are passed over entirely:
            // they count in no column and do not touch the largest volume.
            if (r.time == 0 || r.close == 0) continue;
        } else {
            if (r.high == 0 || r.low == 0) continue;
            if (kind == Kind::Minute && r.time == 0) continue;
        }
        m_largestVolume = std::max(m_largestVolume, r.volume);
        const int hi = b.bars ? r.high : r.close;
        const int lo = b.bars ? r.low : r.close;
        const int dn = Down(hi, box);    // ticks: of the price; bars: of the high
        const int up = Up(lo, box);      // ticks: of the price; bars: of the low
        if (m_columns.empty()) {
            if (!b.pending) {
                b.pending = true;
                b.pDate = r.date;
                b.pTime = r.time;
                b.pOpen = r.close;
                b.pHigh = hi;
                b.pLow = lo;
                b.pCount = 0;
                b.pFirst = i;
                b.seq = 0;
                // For ticks this is the box every later tick is compared with until one leaves it
                // and so sets the direction.
                b.refBox = up;
                b.firstHigh = hi;
                b.firstLow = lo;
                b.pTop = dn;
                b.pBottom = up;
            }
            b.pHigh = std::max(b.pHigh, hi);
            b.pLow = std::min(b.pLow, lo);
            ++b.pCount;
            if (!b.bars) {
                // Ticks still in the first box only widen the pending range and its count.
                if (up == b.refBox) continue;
                if (up > b.refBox) firstColumn(1, b.refBox, dn, b.pOpen, r.close);
                else firstColumn(0, up, b.refBox, b.pOpen, r.close);
            } else {
                // Bars widen one box range together, so several small bars can add up to the first
                // column.
                b.pTop = std::max(b.pTop, dn);
                b.pBottom = std::min(b.pBottom, up);
                // The first column of bars must span the reversal count. With box 100 and reversal
                // 3, a range of 4700 to 4900 waits and 4700 to 5000 is enough.
                if ((b.pTop - b.pBottom) / box < rev) continue;
                // A close in the upper half of the range makes the column rise: for 4700 to 5000
                // the middle is 4850, so 4900 rises and 4800 falls. A rising column opens at the
                // first bar's high, a falling one at its low.
                if (r.close >= (b.pBottom + b.pTop) / 2) firstColumn(1, b.pBottom, b.pTop, b.firstHigh, b.pHigh);
                else firstColumn(0, b.pBottom, b.pTop, b.firstLow, b.pLow);
            }
            continue;
        }
        // Columns are held by unique_ptr, so this reference stays valid when newColumn grows the
        // vector.
        OXColumn& c = *m_columns.back();
        bool joins = true;
        // Extension is tested before reversal, so a bar that does both extends the column. With a
        // top of 5000, a bar with dn 5100 and up 4600 moves the top to 5100 and starts no falling
        // column.
        if (c.direction == 1) {
            if (dn >= c.highBox) {
                c.highBox = dn;
                m_top = std::max(m_top, dn);
            } else if ((c.highBox - up) / box >= rev) {
                // The new column starts one box below the old top. With box 100, reversal 3, top
                // 5000 and up 4700, the drop is 3 boxes and the falling column covers 4700 to
                // 4900.
                const int high = c.highBox - box;
                m_bottom = std::min(m_bottom, up);
                newColumn(r, i, 0, up, high, b.bars ? lo : r.close, hi, lo);
                joins = false;
            }
        } else {
            if (up <= c.lowBox) {
                c.lowBox = up;
                m_bottom = std::min(m_bottom, up);
            } else if ((dn - c.lowBox) / box >= rev) {
                // The mirror case: from a bottom of 4700, dn 5000 starts a rising column that
                // covers 4800 to 5000.
                const int low = c.lowBox + box;
                m_top = std::max(m_top, dn);
                newColumn(r, i, 1, low, dn, b.bars ? hi : r.close, hi, lo);
                joins = false;
            }
        }
        // A record that neither extends nor reverses still belongs to the column. It updates the
        // exact extremes and the count but leaves the boxes alone. For bars, `last` follows the
        // high of a rising column and the low of a falling one.
        if (joins) {
            c.last = b.bars ? (c.direction == 1 ? hi : lo) : r.close;
            c.highest = std::max(c.highest, hi);
            c.lowest = std::min(c.lowest, lo);
            ++c.recordCount;
        }
    }
    return TRUE;
}

// Describes the first record as a column of its own, taken from the history or, if that is empty,
// from the live records. Load uses it for the vertical range while the data is too short for a
// real column.
BOOL COXChartEngine::FirstRecordColumn(OXColumn& out) const {
    const std::vector<OXRecord>& from = !m_history.empty() ? m_history : m_live;
    if (from.empty()) return FALSE;
    const OXRecord& r = from.front();
    const int box = std::max(m_boxSize, 1);
    out = OXColumn{};
    out.date = r.date;
    out.time = r.time;
    out.open = r.open;
    out.highest = r.high;
    out.lowest = r.low;
    out.last = r.close;
    if (KindOf(m_freq) == Kind::Tick) {
        out.highest = out.lowest = out.open = out.last = r.close;
        out.highBox = out.lowBox = Down(r.close, box);
    } else {
        out.highBox = Down(r.high, box);
        out.lowBox = Down(r.low, box);
    }
    out.recordCount = 1;
    return TRUE;
}

// ---- history ------------------------------------------------------------------------------------

int COXChartEngine::FetchEnding(int date, int time, int skip, int count, std::vector<OXRecord>& out) {
    // Fills `out` with up to `count` records ending at the given date and time, after stepping
    // back over `skip` of them; date -1 asks for the newest. Callers rely on the oldest record
    // being first. A result below `count` tells them that the library has no more.
    out.clear();
    if (!m_key) return 0;
    const Kind kind = KindOf(m_freq);
    if (kind == Kind::None) return 0;
    if (kind == Kind::Tick) {
        QVHistTick* ticks = nullptr;
        const int n = m_key->GetNewTickData(date, time, count, skip, &ticks, TRUE, TRUE);
        for (int i = 0; i < n && ticks; ++i) {
            const QVHistTick& t = ticks[i];
            OXRecord r;
            r.date = t.date;
            r.time = t.time;
            r.volume = t.volume;
            r.close = r.open = r.high = r.low = Normalise(t.price, m_decimals);
            // The key identifies a record across blocks. It prefers the calendar date and falls
            // back to the trade date when there is none.
            r.key[0] = t.date2 > 0 ? t.date2 : t.date;
            r.key[1] = t.time;
            r.key[2] = t.seq;
            out.push_back(r);
        }
        // The library hands over the array, so it is freed here once the records are copied.
        delete[] ticks;
        return n;
    }
    QVHistData* bars = nullptr;
    const int n = m_key->GetNewHistData(m_freq, date, time, count, skip, &bars, TRUE, TRUE);
    for (int i = 0; i < n && bars; ++i) {
        const QVHistData& h = bars[i];
        OXRecord r;
        r.date = h.tradeDate;
        r.time = h.time;
        r.volume = h.volume;
        r.close = Normalise(h.close, m_decimals);
        r.open = Normalise(h.open, m_decimals);
        r.high = Normalise(h.high, m_decimals);
        r.low = Normalise(h.low, m_decimals);
        r.key[0] = h.date > 0 ? h.date : h.tradeDate;
        r.key[1] = h.time;
        // A daily and longer bar is named by its date alone.
        r.key[2] = kind == Kind::Minute ? h.seq : 0;
        out.push_back(r);
    }
    delete[] bars;
    return n;
}

// Pages backwards in blocks until the window is filled or the library runs out. `offset` is the
// number of columns to stay to the right of the window. m_oldestLoaded is set once the start of
// the data is reached.
BOOL COXChartEngine::LoadOlder(int date, int time, int offset, int count) {
    m_oldestLoaded = FALSE;
    const bool tick = KindOf(m_freq) == Kind::Tick;
    std::vector<OXRecord> block;
    for (;;) {
        // Ticks are asked for by day: the held ticks of that day are skipped
        // but the oldest of them, which the block then ends with.
        int skip = 0;
        if (tick && date > 0) {
            for (const OXRecord& r : m_history)
                if (r.date == date) ++skip;
            // With 12 held ticks on that day, 11 are skipped. The block then ends with the oldest
            // held tick, which serves as the overlap.
            skip = std::max(skip - 1, 0);
        }
        const int n = FetchEnding(date, time, skip, kBlock, block);
        if (n <= 0) break;
        const bool held = !m_history.empty();
        // The block ends with the record it was asked to end at, which the history already holds.
        // Without this step it would be stored twice.
        if (held && SameKey(block.back(), m_history.front())) block.pop_back();
        // Nothing left after dropping the overlap, or a block that starts with the oldest held
        // record, means no progress. Stopping here keeps the loop from running forever.
        if (held && (block.empty() || SameKey(block.front(), m_history.front()))) {
            m_oldestLoaded = TRUE;
            break;
        }
        if (!TakeBlock(block, true)) break;
        BuildAll();
        if (n < kBlock) {
            m_oldestLoaded = TRUE;
            break;
        }
        // One column beyond the need is loaded, because the shape of the first column depends on
        // where the history starts.
        if (GetColumnCount() >= offset + count + 1) break;
        date = m_history.front().date;
        time = m_history.front().time;
    }
    const int n = GetColumnCount();
    // With 120 columns, offset 20 and count 50 the window starts at 50. With too few columns it
    // starts at 0 and shows what there is.
    if (n < offset + count) {
        m_firstVisible = 0;
        m_visibleCount = std::min(count, n);
    } else {
        m_firstVisible = n - offset - count;
        m_visibleCount = count;
    }
    return TRUE;
}

// Pages forwards until the window is filled or the newest record is held. Unlike in LoadOlder,
// `offset` is the index of the window's first column, counted from the left.
BOOL COXChartEngine::LoadNewer(int offset, int count) {
    m_newestLoaded = FALSE;
    std::vector<OXRecord> block;
    // The library reads back from a key; the records after the newest held
    // one are found by stepping back from the newest in blocks.
    for (int round = 0; round < 100000 && !m_history.empty(); ++round) {
        // A copy, because TakeBlock changes m_history.
        const OXRecord last = m_history.back();
        int skip = 0;
        int found = -1;
        int n = 0;
        for (;;) {
            n = FetchEnding(-1, 0, skip, kBlock, block);
            if (n <= 0) break;
            for (int i = static_cast<int>(block.size()) - 1; i >= 0; --i)
                if (SameKey(block[static_cast<size_t>(i)], last)) {
                    found = i;
                    break;
                }
            // The search ends when the held record is found, when the library has no more, or when
            // the block already reaches back to or beyond that record.
            if (found >= 0 || n < kBlock || !Before(last, block.front())) break;
            // Stepping by one less than a block makes neighbouring blocks share a record, so none
            // is missed between them.
            skip += kBlock - 1;
        }
        if (found < 0) {
            // Nothing after the held records, or the key is gone.
            m_newestLoaded = n > 0 || skip == 0;
            break;
        }
        const int after = static_cast<int>(block.size()) - found - 1;
        const int take = std::min(after, kBlock - 1);
        if (!TakeBlock(std::vector<OXRecord>(block.begin() + found + 1, block.begin() + found + 1 + take), false)) break;
        // Only the block that ends at the newest record can complete the history. After a step
        // back, newer records remain and another round fetches them.
        if (take == 0 || (skip == 0 && take == after)) m_newestLoaded = TRUE;
        if (take > 0) BuildAll();
        if (m_newestLoaded || GetColumnCount() >= offset + count + 1) break;
    }
    const int n = GetColumnCount();
    // If the columns end before the window would, it is moved back to the right end: 60 columns
    // with offset 40 and count 50 start at 10.
    if (n < offset + count) {
        if (count < n) {
            m_firstVisible = n - count;
            m_visibleCount = count;
        } else {
            m_firstVisible = 0;
            m_visibleCount = n;
        }
    } else {
        m_firstVisible = offset;
        m_visibleCount = count;
    }
    return TRUE;
}

// Puts a block before or after the held records. After FALSE both records and columns are gone, so
// the callers leave their loops at once.
BOOL COXChartEngine::TakeBlock(const std::vector<OXRecord>& block, bool front) {
    try {
        m_history.insert(front ? m_history.begin() : m_history.end(), block.begin(), block.end());
        return TRUE;
    } catch (const std::bad_alloc&) {
        // Out of memory for the history: it is dropped with its columns.
        m_history.clear();
        m_history.shrink_to_fit();
        m_columns.clear();
        m_hasColumns = FALSE;
        return FALSE;
    }
}

// Drops the columns to the right of the window with their records, to bound memory after paging
// back. Live data goes as well, and m_newestLoaded is cleared so that ScrollNewer fetches the
// dropped part again.
void COXChartEngine::TrimNewer() {
    const int cut = m_firstVisible + m_visibleCount;
    if (cut >= GetColumnCount()) return;
    // The first record of the first dropped column is the new length of the history: 900 keeps
    // records 0 to 899. A live column has -1 here, and then the history stays whole.
    const int record = m_columns[static_cast<size_t>(cut)]->firstRecord;
    m_columns.erase(m_columns.begin() + cut, m_columns.end());
    if (record >= 0 && record < static_cast<int>(m_history.size())) m_history.resize(static_cast<size_t>(record));
    m_live.clear();
    m_liveStart = -1;
    m_liveMerged = FALSE;
    m_newestLoaded = FALSE;
}

// Drops the columns to the left of the window with their records. Every stored index must then
// move with them: firstRecord by the records removed, m_liveStart by the columns removed, and the
// window back to 0.
void COXChartEngine::TrimOlder() {
    const int cut = m_firstVisible;
    if (cut <= 0 || cut >= GetColumnCount()) return;
    const int record = m_columns[static_cast<size_t>(cut)]->firstRecord;
    // A live column names no place in the history, so there is nothing to cut by.
    if (record < 0) return;
    m_columns.erase(m_columns.begin(), m_columns.begin() + cut);
    m_history.erase(m_history.begin(), m_history.begin() + std::min(record, static_cast<int>(m_history.size())));
    for (auto& c : m_columns)
        if (c->firstRecord >= 0) c->firstRecord -= record;
    if (m_liveStart >= 0) m_liveStart = std::max(-1, m_liveStart - cut);
    m_oldestLoaded = FALSE;
    m_firstVisible = 0;
}

// ---- the operations of the window -------------------------------------------------------------

BOOL COXChartEngine::Load(KChartViewSettings* s, CStockKey* key, int freq, int count) {
    Reset();
    if (!TakeSettings(s, key, freq)) return FALSE;
    if (key->GetSymbolType() == 6 && key->GetSubType() == 1) return FALSE;
    // The box size must be set before LoadOlder, which builds columns with it.
    ComputeBoxSize(s, key);
    // Set ahead of the load because paging starts at the newest record. Merge does nothing without
    // this flag.
    m_newestLoaded = TRUE;
    LoadOlder(-1, 0, 0, count);
    if (!Merge(true, count)) return FALSE;
    OXColumn first;
    // Without a column the first record at least gives the vertical range, and m_hasColumns stays
    // FALSE.
    if (m_columns.empty()) {
        if (FirstRecordColumn(first)) {
            m_top = first.highBox;
            m_bottom = first.lowBox;
        }
    } else {
        m_hasColumns = TRUE;
    }
    return TRUE;
}

// Moves the window `shift` columns to the left. The right edge is the anchor, so a changed `count`
// grows or shrinks the left side: 50 columns from 100, shift 10 and count 50 give a start of 90;
// count 60 gives 80.
BOOL COXChartEngine::ScrollOlder(KChartViewSettings* s, CStockKey* key, int freq, int shift, int count) {
    if (shift < 0 || !TakeSettings(s, key, freq)) return FALSE;
    const int n = GetColumnCount();
    const int newFirst = m_firstVisible + m_visibleCount - shift - count;
    if (m_oldestLoaded) {
        m_firstVisible = std::max(newFirst, 0);
        m_visibleCount = std::min(count, n);
        return m_hasColumns;
    }
    // Older records are fetched as soon as no spare column would remain to the left of the window.
    if (count > n - 1 || newFirst <= 0) {
        m_hasColumns = FALSE;
        int date = -1, time = 0;
        if (!m_history.empty()) {
            date = m_history.front().date;
            time = m_history.front().time;
        }
        // The offset is the number of columns to the right of the new window: 60 held, 50 shown
        // from 5 and shift 10 give 60 + 10 - 5 - 50 = 15.
        LoadOlder(date, time, n + shift - m_firstVisible - m_visibleCount, count);
        if (!m_columns.empty()) {
            if (m_visibleCount >= count && GetColumnCount() > 200) TrimNewer();
            // This test must follow the trim. TrimNewer clears the flag, and live data must not be
            // joined to a history whose newest part was dropped.
            if (m_newestLoaded) Merge(true, count);
            else if (m_liveMerged) m_live.clear();
            m_hasColumns = TRUE;
        }
        return m_hasColumns;
    }
    m_firstVisible = newFirst;
    m_visibleCount = count;
    return m_hasColumns;
}

// The counterpart of ScrollOlder: it moves the right edge `shift` columns to the right and fetches
// newer records when no spare column would remain there.
BOOL COXChartEngine::ScrollNewer(KChartViewSettings* s, CStockKey* key, int freq, int shift, int count) {
    if (shift < 0 || !TakeSettings(s, key, freq)) return FALSE;
    const int n = GetColumnCount();
    int newFirst = m_firstVisible + shift + m_visibleCount - count;
    if (m_newestLoaded) {
        // The window stops at the last column: with 120 columns and count 50, a start of 80
        // becomes 70.
        if (n - newFirst - count < 0) newFirst = std::max(n - count, 0);
        m_firstVisible = newFirst;
        m_visibleCount = std::min(count, n - newFirst);
        return m_hasColumns;
    }
    if (count > n - 1 || n - newFirst - count <= 0) {
        m_hasColumns = FALSE;
        LoadNewer(m_firstVisible + shift, count);
        if (!m_columns.empty()) {
            // Trimming comes before the merge, while the column indexes still describe the loaded
            // history.
            if (m_visibleCount >= count && GetColumnCount() > 200) TrimOlder();
            if (m_newestLoaded) Merge(true, count);
            m_hasColumns = TRUE;
        }
        return m_hasColumns;
    }
    m_firstVisible = newFirst;
    m_visibleCount = count;
    return m_hasColumns;
}

BOOL COXChartEngine::MergeLive(KChartViewSettings* s, CStockKey* key, int freq, int count) {
    if (!TakeSettings(s, key, freq)) return FALSE;
    return Merge(true, count);
}

// Unlike MergeLive, this keeps the live records held so far and reads intraday data again only
// when the key reports an update.
BOOL COXChartEngine::UpdateLive(KChartViewSettings* s, CStockKey* key, int freq, int count) {
    if (!TakeSettings(s, key, freq)) return FALSE;
    const BOOL ok = Merge(false, count);
    m_hasColumns = !m_columns.empty();
    return ok;
}

// The end date comes first and the trading date replaces it when missing. A result of 0 means no
// usable date, and Merge then adds no live records.
int COXChartEngine::Today() const {
    if (!m_key) return 0;
    int today = m_key->GetEndDate();
    if (today == QV_MISSING) today = m_key->GetTradingDate();
    return today > 0 ? today : 0;
}

// Tells whether the newest history record already belongs to today's period: the same week, month
// or day, depending on the frequency. By month, 20240531 does not cover 20240603. Merge uses this
// to avoid counting a period twice.
BOOL COXChartEngine::CoversPeriod(int today) const {
    if (today <= 0 || m_history.empty()) return FALSE;
    const int last = m_history.back().date;
    const int f = QVBaseFrequency(m_freq);
    if (f == 9 || f == 12) return WeekOfYear(last) == WeekOfYear(today);
    if (f == 10 || (f >= 13 && f <= 16)) return last / 100 == today / 100;
    return last == today;
}

// Joins today's live data to the history and rebuilds just the columns it can affect. With
// `refetch` the live records are dropped and read anew. A FALSE result leaves m_liveMerged
// cleared.
BOOL COXChartEngine::Merge(bool refetch, int count) {
    // While newer history is unloaded, live data would follow a gap, so it is left out and this
    // counts as success.
    if (!m_newestLoaded) return TRUE;
    if (!m_key) return FALSE;
    const Kind kind = KindOf(m_freq);
    const int before = GetColumnCount();
    // Taken before the columns change, since it decides afterwards whether the window follows the
    // new end.
    const bool atRightEnd = m_firstVisible + m_visibleCount == before;
    const int today = Today();
    const bool covered = CoversPeriod(today);
    if (refetch) m_live.clear();
    bool rebuild = refetch;
    if (kind == Kind::Tick) {
        if (!covered && today > 0 && (refetch || m_key->IsTickUpdated(1))) {
            const int n = m_key->GetTickCurrentIndex(1);
            if (n > 0) {
                m_live.clear();
                for (int i = 0; i < n; ++i) {
                    OXRecord r;
                    r.date = today;
                    r.time = Hhmmss(m_key->GetTickField(1, i, 47));
                    r.close = r.open = r.high = r.low = Normalise(m_key->GetTickField(1, i, 48), m_decimals);
                    m_live.push_back(r);
                }
                rebuild = true;
            }
        }
    } else if (kind == Kind::Minute) {
        if (!covered && today > 0 && (refetch || m_key->IsTickUpdated(51)) && m_key->GetTickCurrentIndex(51) > 0) {
            // The minute records come from CTAStockKey alone, so another kind of key cannot be
            // merged here.
            auto* ta = dynamic_cast<CTAStockKey*>(m_key);
            if (!ta) return m_liveMerged = FALSE;
            const std::vector<QVMinTick>& minutes = ta->GetMinTickData(m_freq);
            if (minutes.empty()) return m_liveMerged = FALSE;
            m_live.clear();
            for (const QVMinTick& m : minutes) {
                OXRecord r;
                r.date = today;
                r.time = Hhmmss(m.secs);
                r.volume = m.volume;
                r.open = Normalise(m.open, m_decimals);
                r.high = Normalise(m.high, m_decimals);
                r.low = Normalise(m.low, m_decimals);
                r.close = Normalise(m.close, m_decimals);
                m_live.push_back(r);
            }
            rebuild = true;
        }
    } else if (kind == Kind::Daily) {
        auto field = [&](int fid) {
            const int v = m_key->GetField(fid);
            // A missing or non-positive field becomes 0, which the tests below treat as no value.
            return QVIsMissing(v) || v <= 0 ? 0 : Normalise(v, m_decimals);
        };
        const int open = field(7), high = field(8), low = field(9), last = field(48);
        if (covered) {
            // The history's last bar is today's period, so it is updated in place. The high only
            // rises and the low only falls, which makes repeated merges harmless.
            OXRecord& bar = m_history.back();
            if (high > 0) bar.high = std::max(bar.high, high);
            if (low > 0) bar.low = std::min(bar.low, low);
            if (last > 0) bar.close = last;
        } else {
            if (today <= 0) return m_liveMerged = FALSE;
            OXRecord bar;
            bar.date = today;
            bar.open = open;
            bar.high = high;
            bar.low = low;
            bar.close = last;
            m_live.assign(1, bar);
        }
        rebuild = true;
    } else {
        return m_liveMerged = FALSE;
    }

    BOOL built = TRUE;
    if (rebuild) {
        Builder b;
        if (kind == Kind::Daily) {
            if (m_history.empty() || m_columns.empty()) {
                m_top = m_bottom = 0;
                m_oldestLoaded = TRUE;
            }
            int from = -1;
            // The last column is taken off and built again from its first record, because the
            // changed bar may lie in it. If that column came from the live bar its index is -1,
            // and only the live bar is run again.
            if (!m_columns.empty()) {
                from = m_columns.back()->firstRecord;
                m_columns.pop_back();
            } else if (!m_history.empty()) {
                from = 0;
            }
            m_liveStart = -1;
            StartBuilder(b);
            if (from >= 0) built = Run(b, m_history, from, static_cast<int>(m_history.size()), false);
            if (built && !m_live.empty() && m_live.front().high != 0 && m_live.front().low != 0)
                built = Run(b, m_live, 0, 1, true);
        } else {
            int from = -1;
            if (m_history.empty()) {
                m_columns.clear();
            } else if (m_liveStart >= 0 && m_liveStart < GetColumnCount()) {
                // m_liveStart is the last history column at the time live records were added. They
                // may have extended it, so it is removed with all that follow and rebuilt from
                // history before the live records run again.
                from = m_columns[static_cast<size_t>(m_liveStart)]->firstRecord;
                m_columns.erase(m_columns.begin() + m_liveStart, m_columns.end());
            }
            // Without a column the pending range of the history comes again.
            if (m_columns.empty() && !m_history.empty()) from = 0;
            m_liveStart = -1;
            StartBuilder(b);
            if (from >= 0) built = Run(b, m_history, from, static_cast<int>(m_history.size()), false);
            if (built && !m_live.empty()) {
                if (!m_history.empty() && !m_columns.empty()) {
                    // Noted before the live records run, so that the next merge knows where to
                    // cut.
                    m_liveStart = GetColumnCount() - 1;
                } else {
                    m_top = m_bottom = 0;
                    m_oldestLoaded = TRUE;
                }
                built = Run(b, m_live, 0, static_cast<int>(m_live.size()), true);
            }
            // Without history every column is live, so the next merge starts at the first one.
            if (m_history.empty()) m_liveStart = m_columns.empty() ? -1 : 0;
        }
    }
    if (!built) return m_liveMerged = FALSE;
    m_liveMerged = TRUE;

    const int n = GetColumnCount();
    // A window at the right end shows all columns while they are fewer than `count`.
    if (atRightEnd && n < count) {
        m_firstVisible = 0;
        m_visibleCount = n;
    } else if (!atRightEnd && n >= m_firstVisible + m_visibleCount) {
        // a window away from the right end stays
    } else {
        // A window at the right end follows new columns: with count 50, going from 100 to 101
        // columns moves its start from 50 to 51.
        m_visibleCount = count;
        m_firstVisible = std::max(0, n - count);
        m_visibleCount = std::min(count, n - m_firstVisible);
    }
    return TRUE;
}
