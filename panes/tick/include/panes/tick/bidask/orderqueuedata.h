#pragma once
// The order queue at one price, decoded from a tick stream of a symbol.
//
// The quote server sends the queue of resting orders at the best bid (tick
// kind 30) and at the best ask (tick kind 31) as one integer cell per tick
// row, in field 48 of the row:
//
//   row 0          the price of the queue (read in its text form)
//   row 1          N, the number of orders
//   rows 2..N+1    the volume of each order, in queue order
//   from row N+2   up to five update commands
//
// An update command starts with its type cell t (positive):
//   1  a count c, then c volumes (orders added at the tail)
//   2  nothing
//   3  a count c, then c pairs (order index, new volume)
//   4  a count c, then c order indexes (orders that left the queue)
//   5  one value (the total number of orders at the price)
//   other types: a count c and no value rows.
#include "win32/afxwin.h"

#include <cstdint>
#include <vector>

class CStockKey;

class COrderQueueCmd {
public:
    COrderQueueCmd() = default;
    COrderQueueCmd(const COrderQueueCmd& other);
    COrderQueueCmd& operator=(const COrderQueueCmd& other);
    virtual ~COrderQueueCmd();

    void Reset();
    // Reads the value rows of this command (its Type set) from `start` with
    // `count` items, `end` being the number of rows of the kind. Answers the
    // last row used, or -1 without a key or when `start` is not below `end`
    // (the data texts are then left alone), or when `count` is more items
    // than any queue holds.
    int Decode(const CStockKey* key, int start, int count, int kind, int type, int end);
    // Data text `index`; empty out of range.
    CString GetData(int index) const;
    bool operator==(const COrderQueueCmd& other) const;
    bool operator!=(const COrderQueueCmd& other) const { return !(*this == other); }

    int32_t Type = 0;
    int32_t Cnt = 0;
    CStringArray Data;
};

class COrderQueueData {
public:
    COrderQueueData() = default;
    COrderQueueData(const COrderQueueData& other);
    COrderQueueData& operator=(const COrderQueueData& other);
    virtual ~COrderQueueData();

    void Reset();
    // Rebuilds the record from a tick kind of the key: 1 when the stream held
    // a price, a positive order count (no more than any queue holds) and at
    // least three rows, else 0 (with what could be read). Without a key 0
    // and the record unchanged.
    int Load(CStockKey* key, int kind);
    // Reads up to five update commands from row `start`: 1 when it stopped at
    // the end of the stream, after five commands or after a command that ends
    // the stream; 0 on a type cell of 0 or less or a negative count (or one
    // of more items than any queue holds).
    int ReadCommands(const CStockKey* key, int start, int kind);

    CString GetPrice() const { return Price; }
    uint32_t GetVolume(int index) const;
    int GetCmdCount() const { return static_cast<int>(UpdateCmd.size()); }
    int GetCmdType(int i) const;
    int GetCmdCount(int i) const;
    CString GetCmdData(int i, int j) const;
    // The record as a text for the log.
    CString LogDump() const;

    bool operator==(const COrderQueueData& other) const;
    bool operator!=(const COrderQueueData& other) const { return !(*this == other); }

    CString Price;
    int32_t TotalVolCnt = 0;
    std::vector<uint32_t> Vols;
    std::vector<COrderQueueCmd*> UpdateCmd;   // owned

private:
    void CopyFrom(const COrderQueueData& other);
};
