#pragma once
// The rows of a tick list (the tick pane's time-and-sales list and the
// tick-list base window): one symbol's trades in time order with its event
// ticks (tick kind 28) merged in.
//
// Entry encoding: e >= 0 is trade e (of the list's trade kind), e < 0 is
// event -e - 1. Events whose text is the "A" or "B" mark text (strings 39136,
// 39137) are not rows: they mark the trade their field 198 names. Any other
// event with a time (field 47 > 0) stands just before the trade of index 198
// (or at the end when that trade does not exist yet); events of the same
// trade keep their order.
//
// A full rebuild lays every row out again. An incremental one only appends:
// entries that are new since the last build go to the end in merged order,
// so an event that belongs before a shown trade is appended once (shown at its
// place after the next full rebuild) and no shown row is ever repeated.
// Rows whose time is missing, 0 or beyond 86400 are never shown; with a log
// name each such tick is written to the log.
#include "win32/cstring.h"

#include <algorithm>
#include <set>
#include <vector>

class CStockKey;

// Where the rows read their ticks.
class ITickListSource {
public:
    virtual ~ITickListSource() = default;
    virtual int GetTickCount(int kind) const = 0;
    // QV_MISSING (0x80000000) when missing.
    virtual int GetTickValue(int kind, int index, int field) const = 0;
    virtual CString GetTickText(int kind, int index, int field) const = 0;
};

// The source over a quote key.
class CStockKeyTickSource : public ITickListSource {
public:
    explicit CStockKeyTickSource(const CStockKey* key) : m_key(key) {}
    int GetTickCount(int kind) const override;
    int GetTickValue(int kind, int index, int field) const override;
    CString GetTickText(int kind, int index, int field) const override;

private:
    const CStockKey* m_key;
};

class CTickListRows {
public:
    static constexpr int kEventKind = 28;

    static BOOL IsEvent(int entry) { return entry < 0; }
    static int EventIndex(int entry) { return -entry - 1; }
    static int EventEntry(int index) { return -index - 1; }

    void SetTradeKind(int kind) { m_tradeKind = kind; }
    int GetTradeKind() const { return m_tradeKind; }
    // The class named in log lines of skipped ticks; null logs nothing.
    void SetLogName(const char* name) { m_logName = name; }

    // The rows a day of a listed stock brings: a full build holds room for
    // them (or half as many again as the trades so far, when more), so that
    // the day's trades append without growing the rows. The busiest symbols
    // trade several times as often and grow as they go.
    static constexpr int kDayRows = 8192;
    static size_t DayCapacity(int rows) {
        return static_cast<size_t>(std::max(kDayRows, rows + rows / 2));
    }

    // Builds the rows from the source; readEvents FALSE leaves kind 28 unread.
    // Returns the number of rows appended.
    int Rebuild(const ITickListSource& source, BOOL full, BOOL readEvents);
    void Clear();
    // Rows of a list that builds its own: trade entries (no events) in the
    // given order; a row may repeat.
    void Assign(const std::vector<int>& trades);

    // The kind and index an entry reads.
    int KindOf(int entry) const { return IsEvent(entry) ? kEventKind : m_tradeKind; }
    static int IndexOf(int entry) { return IsEvent(entry) ? EventIndex(entry) : entry; }

    const std::vector<int>& GetRows() const { return m_rows; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    // The entry of a row; 0 outside the rows.
    int GetEntry(int row) const;
    // The first row showing the entry, -1 when none.
    int FindRow(int entry) const;
    const std::vector<int>& GetMerged() const { return m_merged; }
    // Grows whenever rows already there may change (a full rebuild, Clear);
    // an incremental build only appends, so the rows before stay as they were.
    unsigned GetGeneration() const { return m_generation; }

    BOOL IsMarkedA(int trade) const { return m_markA.count(trade) > 0; }
    BOOL IsMarkedB(int trade) const { return m_markB.count(trade) > 0; }
    // The mark shown beside an entry's price: an event's own text, the "A" or
    // "B" text of a marked trade, else empty.
    CString GetMark(const ITickListSource& source, int entry) const;

private:
    BOOL IsShownTime(const ITickListSource& source, int position, int entry) const;
    // Rebuild when no event is a row (the merged order is the trades' own).
    int AppendTrades(const ITickListSource& source, BOOL full, int trades, int events);
    // Rebuild with `events` event ticks to read (marks and rows), or when
    // the merged order is not the trades' own: out of the new trades' way.
    [[gnu::noinline]] int RebuildMerged(const ITickListSource& source, BOOL full, int events);

    int m_tradeKind = 1;
    const char* m_logName = nullptr;
    std::vector<int> m_merged;          // trades and events in display order
    bool m_plainMerged = true;          // m_merged is 0, 1, 2... (no event among them)
    unsigned m_generation = 0;
    std::vector<int> m_rows;            // what is shown
    std::vector<char> m_tradeMerged;    // per trade index: in m_merged
    std::vector<char> m_eventMerged;    // per event index: in m_merged
    std::set<int> m_markA;
    std::set<int> m_markB;
    CString m_textA;
    CString m_textB;
};
