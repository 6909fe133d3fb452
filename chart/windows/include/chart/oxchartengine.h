#pragma once
// The point-and-figure column engine: turns the price history of one symbol
// at one chart frequency into columns of rising boxes (X) and falling boxes
// (O) on a grid of price boxes; a new column starts only when the price turns
// by the reversal count of boxes. The chart window keeps one engine, asks it
// for the columns of its visible window, scrolls it and merges the current
// period's live data into it.
//
// Every price the engine keeps is normalised to four decimal places (the
// price times 10000), whatever the symbol's decimal places.
#include "win32/types.h"

#include <memory>
#include <vector>

class CStockKey;
struct KChartViewSettings;

// One point-and-figure column.
struct OXColumn {
    int direction = 0;     // 1 X (rising), 0 O (falling)
    int date = 0;          // date of the record that started the column
    int time = 0;          // its time (hhmmss)
    int lowBox = 0;        // price of the lowest box
    int highBox = 0;       // price of the highest box
    int sequence = 0;      // number among the columns that started on the same date
    int open = 0;
    int highest = 0;       // highest price (bar high) taken in
    int lowest = 0;        // lowest price (bar low) taken in
    int last = 0;          // last price taken in (bars: the high of an X, the low of an O)
    int firstRecord = 0;   // index of the first record in the history; -1 from the live records
    int recordCount = 0;

    int BoxCount(int boxSize) const { return boxSize > 0 ? (highBox - lowBox) / boxSize + 1 : 0; }
};

// One record as the engine keeps it: a bar, or a tick with its price in all
// four prices. The continuation key is what the next request starts from.
struct OXRecord {
    int date = 0;          // trade date
    int time = 0;          // hhmmss; 0 for daily and longer bars
    double volume = 0.0;
    int close = 0, open = 0, high = 0, low = 0;
    int key[3] = {};       // calendar date, time, sequence
};

class COXChartEngine {
public:
    // Records asked for per request.
    static constexpr int kBlock = 201;

    COXChartEngine();
    ~COXChartEngine();
    COXChartEngine(const COXChartEngine&) = delete;
    COXChartEngine& operator=(const COXChartEngine&) = delete;

    // Full reset and first load of `count` visible columns; FALSE without
    // settings or symbol, for a symbol of type 6 sub type 1, or when the
    // live merge fails.
    BOOL Load(KChartViewSettings* s, CStockKey* key, int freq, int count);
    BOOL ScrollOlder(KChartViewSettings* s, CStockKey* key, int freq, int shift, int count);
    BOOL ScrollNewer(KChartViewSettings* s, CStockKey* key, int freq, int shift, int count);
    // The current period's live data: the refetch form drops the live records
    // first; the update form keeps them and asks again only for new ticks.
    BOOL MergeLive(KChartViewSettings* s, CStockKey* key, int freq, int count);
    BOOL UpdateLive(KChartViewSettings* s, CStockKey* key, int freq, int count);
    // The column of the first record (history, else live) before any column
    // could be formed; FALSE without records.
    BOOL FirstRecordColumn(OXColumn& out) const;
    void Reset();

    // ---- what the window reads ----
    int GetVisibleCount() const { return m_visibleCount; }
    int GetFirstVisible() const { return m_firstVisible; }
    double GetLargestVolume() const { return m_largestVolume; }
    // Column first visible + i; null outside the window.
    const OXColumn* GetVisibleColumn(int i) const;
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const OXColumn* GetColumn(int i) const;
    // Columns right of the window, when the newest data is loaded.
    BOOL HasNewer(int* out) const;
    BOOL HasColumns() const { return m_hasColumns; }
    BOOL IsOldestLoaded() const { return m_oldestLoaded; }
    BOOL IsNewestLoaded() const { return m_newestLoaded; }
    BOOL IsLiveMerged() const { return m_liveMerged; }
    int GetBoxSize() const { return m_boxSize; }
    int GetReversal() const { return m_reversal; }
    int GetTop() const { return m_top; }
    int GetBottom() const { return m_bottom; }
    int GetDecimals() const { return m_decimals; }
    int GetFreq() const { return m_freq; }
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    int GetLiveCount() const { return static_cast<int>(m_live.size()); }

    // ---- building from given records ----
    // The parameters as the settings hold them (method 0 fixed box, 1 a share
    // of `reference`, normalised); a box size or reversal below 1 becomes 1.
    void SetParams(int method, int value, int reversal, int reference = 0);
    // Takes normalised records as the history of frequency `freq` and builds
    // every column from them; the window shows the newest `count`.
    void SetHistory(int freq, const std::vector<OXRecord>& records, int count);
    // Deletes the columns and builds them again from the whole history.
    BOOL BuildAll();

    // Normalises a price of `decimals` places to four.
    static int Normalise(int price, int decimals);
    static int Down(int p, int b) { return b > 0 ? b * (p / b) : p; }
    static int Up(int p, int b) { return b > 0 ? b * ((b + p - 1) / b) : p; }

private:
    struct Builder;
    enum class Kind { None, Tick, Minute, Daily };
    static Kind KindOf(int freq);
    BOOL TakeSettings(KChartViewSettings* s, CStockKey* key, int freq);
    void ComputeBoxSize(KChartViewSettings* s, CStockKey* key);
    // Runs records [from, to) of a buffer through the builder.
    BOOL Run(Builder& b, const std::vector<OXRecord>& records, int from, int to, bool live);
    BOOL RunRecords(Builder& b, const std::vector<OXRecord>& records, int from, int to, bool live);
    // Puts a block of records in front of (or behind) the history; FALSE
    // (and the history dropped) when memory runs out.
    BOOL TakeBlock(const std::vector<OXRecord>& block, bool front);
    void StartBuilder(Builder& b) const;
    BOOL LoadOlder(int date, int time, int offset, int count);
    BOOL LoadNewer(int offset, int count);
    int FetchEnding(int date, int time, int skip, int count, std::vector<OXRecord>& out);
    void TrimNewer();
    void TrimOlder();
    BOOL Merge(bool refetch, int count);
    BOOL CoversPeriod(int today) const;
    int Today() const;

    int m_method = 0;
    int m_value = 0;
    int m_reversal = 0;
    int m_boxSize = 0;
    BOOL m_hasColumns = FALSE;
    BOOL m_liveMerged = FALSE;
    CStockKey* m_key = nullptr;
    int m_freq = 0;
    int m_decimals = 0;
    std::vector<std::unique_ptr<OXColumn>> m_columns;
    std::vector<OXRecord> m_history;
    std::vector<OXRecord> m_live;
    int m_top = 0;
    int m_bottom = 0;
    int m_firstVisible = 0;
    int m_visibleCount = 0;
    BOOL m_oldestLoaded = FALSE;
    BOOL m_newestLoaded = FALSE;
    int m_liveStart = -1;
    double m_largestVolume = -1.0;
};
