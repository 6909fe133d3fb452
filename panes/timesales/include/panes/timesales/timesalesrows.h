#pragma once
// The rows of the time-and-sales pane: every trade of the pane's symbols
// becomes one RAZGridRow, formatted once when it arrives so that painting only
// reads it. New rows wait in a bounded queue (RAZGridRowQueue); the pane moves
// them into a ring (RAZGridRowRing) that keeps the latest rows, and the grids
// paint from the ring in the display order the ring computes.
//
// Field ids are the quote library's: 1 id, 2 name, 6 reference, 10/11 limits,
// 47 time, 48 price, 49/50 bid/ask, 51/52 volume/total, 53 in/out mark,
// 78 change, 79 change ratio, 82, 109 sub type, 112 exchange, 128, 150 the
// price chosen by the pane (trade, bid or ask), 155-157 and 164 other names.
// Missing values hold QV_MISSING (0x80000000). Used on the UI thread only.
#include "win32/cstring.h"

#include <memory>
#include <vector>

class CStockKey;
class CStockList;
class CStockkeyPoolMgr;

// One trade as the pane hands it in (prices in the quote library's scaled
// integers, the time in seconds since midnight).
struct RAZTradeData {
    int refPrice = 0;
    int price = 0;
    int bid = 0;  // also the trade price of symbol type 17
    int ask = 0;
    int volume = 0;
    int totalVolume = 0;
    int field82 = 0;
    char field53 = ' ';
    int limitUp = 0;
    int limitDown = 0;
    int time = 0;
    int volumeRemainder = 0;       // emerging stocks (type 12): the part below one lot
    int totalVolumeRemainder = 0;
};

struct RAZGridRow {
    int symbolIndex = 0;
    int symbolType = 0;
    CString symbolId;
    CString name;
    CString text164, text155, text156, text157;
    CString priceText;
    int price = 0;
    int field82 = 0;
    CString volumeText;
    int volume = 0;
    CString totalVolumeText;
    int totalVolume = 0;
    int subType = 0;
    int limitUp = 0;
    int limitDown = 0;
    int refPrice = 0;
    CString changeText;
    int change = 0;
    CString ratioText;
    int ratioChange = 0;
    CString timeText;
    int time = 0;
    CString bidText;
    int bid = 0;
    CString askText;
    int ask = 0;
    CString exchangeName;
    int exchangeIndex = 0;
    CString chosenPriceText;
    int chosenPrice = 0;
    CString text53;
    CString text128;
    int value128 = 0;
};

// What both containers share: the pane's symbol list and quote pool (neither
// owned) and the building of rows.
class RAZGridRowFiller {
public:
    virtual ~RAZGridRowFiller() = default;

    void SetStockList(CStockList* list) { m_list = list; }
    void SetKeyPool(CStockkeyPoolMgr* pool) { m_pool = pool; }
    // The pool's key of the list's symbol at `index`; null without pool or
    // list or for an index outside the list.
    CStockKey* GetStockKey(CStockList* list, int index) const;
    // Fills `row` (its symbol index set) from the trade; `priceKind` chooses
    // the price of field 150: 1 the trade, 49 the bid, 50 the ask. FALSE
    // (row unchanged) when the symbol is not in the list or the pool.
    BOOL FillRow(RAZGridRow* row, const RAZTradeData& trade, int priceKind) const;
    // The index of the key's exchange in the quote library's exchange table,
    // its name into `name`; QV_MISSING (name unchanged) when not found.
    static int FindExchange(const CStockKey* key, CString& name);

protected:
    CStockList* m_list = nullptr;
    CStockkeyPoolMgr* m_pool = nullptr;
};

// Waiting rows, oldest first, at most limit + 1 of them.
class RAZGridRowQueue : public RAZGridRowFiller {
public:
    ~RAZGridRowQueue() override = default;
    // Empties the queue and sets the limit; a negative limit does nothing.
    void Reset(int limit);
    // Builds a row of the trade; a trade that gives no row is dropped. The
    // oldest row goes when the queue already holds more than the limit.
    void Push(int symbolIndex, const RAZTradeData& trade, int priceKind);
    // Hands the oldest row to the caller; FALSE (null) when empty.
    BOOL Pop(std::unique_ptr<RAZGridRow>& row);
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    void DeleteAll() { m_rows.clear(); }
    int GetLimit() const { return m_limit; }

private:
    int m_limit = 0;
    std::vector<std::unique_ptr<RAZGridRow>> m_rows;
};

// The latest rows in a ring of positions.
class RAZGridRowRing : public RAZGridRowFiller {
public:
    ~RAZGridRowRing() override = default;

    // Drops every row and sets the capacity (all positions empty, write
    // position 0); returns the old capacity. A negative capacity does nothing
    // and is returned.
    int Reset(int capacity);
    // Stores the row at the write position (dropping the one there) and
    // advances; returns the position written. With capacity 0 or no row
    // nothing is stored, 0 is returned and the row stays the caller's.
    int Put(std::unique_ptr<RAZGridRow>& row);
    const RAZGridRow* GetRow(int position) const;
    int GetCapacity() const { return m_capacity; }
    int GetUsedCount() const { return m_full ? m_capacity : m_write; }
    int GetWritePosition() const { return m_write; }
    BOOL IsFull() const { return m_full; }
    // The position of the oldest row, -1 when there is none.
    int GetOldest() const;
    // (position + 1) modulo the capacity; -1 for a negative position or no capacity.
    int NextPosition(int position) const;
    int GetSymbolType(int position) const;
    int GetSymbolIndex(int position) const;
    // Fills the slots with the positions to show, oldest first: the newest
    // slots.size() rows, rotated by `start` when the ring holds more rows than
    // slots; otherwise the rows from slot 0 and -1 after them. Returns the
    // slot after the newest row (see the source).
    int GetOrder(std::vector<int>& slots, int start) const;
    // The text and value of a field of the row at `position` (text empty and
    // QV_MISSING without a row). Mode 0 cuts the exchange from field 1's id;
    // mode 1 drops the leading '-' of a negative value's text.
    int GetCellText(int position, int fieldId, CString& text, int mode) const;
    // Changes the capacity keeping the newest rows in order.
    void Resize(int capacity);

private:
    std::vector<std::unique_ptr<RAZGridRow>> m_positions;
    BOOL m_full = FALSE;
    int m_write = 0;
    int m_capacity = 0;
};
