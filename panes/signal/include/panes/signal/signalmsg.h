#pragma once
// Signal messages of the signal pane (mode 8).
//
// An alert symbol ("AL000001.TW") is a pseudo-symbol of the quote service
// whose ticks of kinds 24 and 25 are market signals; tick field 108 names the
// stock a signal is about. `CSignalRecord` is one such signal ready to show
// (the table and the scrolling line both show it); `CSignalQueue` turns
// the new ticks the pane hands it into messages for the scrolling line,
// keeps the newest 50 and gives them out one by one, starting over with the
// kept ones when all have been shown.
#include "win32/afxwin.h"

#include <deque>

class CSignalModeData;
class CStockKey;
class CStockList;
class CStockkeyPoolMgr;

// One signal message. Prices and volumes are the quote library's integers;
// 0x80000000 is a missing value.
struct CSignalRecord {
    CString timeText;        // 0  time of the signal (or of the status line)
    CString caption;         // 1  the target stock's "name(id)"
    CString targetId;        // 2  the stock the signal is about
    CString priceText;       // 3
    CString changeText;      // 4
    CString ratioText;       // 5
    CString volumeText;      // 6  single volume
    CString totalText;       // 7  total volume
    CString message;         // 8  the alert symbol's name, condition values filled in
    CString signalId;        // 9  the alert symbol's id
    int ratioSign = 0;       // 10
    int changeSign = 0;      // 11 above 0 up, below 0 down, 0 flat
    int ref = 0;             // 12 reference price
    int price = 0;           // 13
    int volume = -1;         // 14 single volume, -1 unset
    int total = -1;          // 15 total volume, -1 unset
    int inOut = 0;           // 16 49 at the bid, 50 at the ask
    int prevPrice = 0;       // 17 the target's field 82
    int limitUp = 0;         // 18
    int limitDown = 0;       // 19
    int timeValue = 0;       // 20
    int date = 0;            // 21 yyyymmdd
    int symbolType = 0;      // 22 the target's symbol type
    int tickIndex = -1;      // 23 -1 unset
    COLORREF colour = 0;     // 24 colour of the message text
    CString serverInfo;      // 25 not used

    CSignalRecord() = default;
    CSignalRecord(const CSignalRecord&) = default;
    CSignalRecord(CSignalRecord&&) = default;
    // Assignment takes every field but the server text, which stays the
    // target's own.
    CSignalRecord& operator=(const CSignalRecord& other);
    CSignalRecord& operator=(CSignalRecord&& other);
    // The same signal: the ten texts equal byte for byte and the values from
    // the ratio sign to the tick index equal (colour and server text aside).
    BOOL IsEqual(const CSignalRecord& other) const;
};

// Who colours a message (the signal pane).
class CSignalColourer {
public:
    virtual ~CSignalColourer() = default;
    virtual COLORREF GetMessageColor(const CSignalRecord& message) const = 0;
};

namespace signalmsg {
// The market of an alert id ("TW" 0, "HK" 1, "SH" 2, else -1), from the
// symbol table or the text after the last '.'.
int GetMarket(const CString& id);
// The threshold kind of the six threshold alert symbols (0 amount, 1 ratio);
// FALSE for any other id.
BOOL LookUpAlertKind(const CString& id, int* kind);
// Replaces "%1", "%2", ... of `text` by the parameters of the next enabled
// condition of the market (1 TW, 7 HK, 8 SH) whose list index is `alert`,
// highest number first ("%10" is not "%1" and "0"); 0 and the text
// unchanged when there is none.
int FillConditionValues(const CSignalModeData* settings, int alert, CString& text, int market);
// The date of a time value (seconds since 1970) in local time as yyyymmdd.
int LocalDateOf(int timeValue);
}

class CSignalQueue {
public:
    static constexpr int kLimit = 50;

    void SetSymbolList(CStockList* list) { m_list = list; }
    void SetPoolMgr(CStockkeyPoolMgr* pool) { m_pool = pool; }
    void SetModeData(CSignalModeData* settings) { m_settings = settings; }
    CStockList* GetSymbolList() const { return m_list; }
    CSignalModeData* GetModeData() const { return m_settings; }

    // Builds the message of tick `tick` of kind `kind` (24 or 25) of the
    // alert symbol at `alert` and puts it at the head of the queue and of the
    // history (each dropping its oldest at the limit). FALSE, nothing changed,
    // for another kind, a missing list, pool or key, an empty target or a
    // signal the filters reject.
    BOOL AddFromTick(int alert, const CSignalColourer* colourer, int tick, int kind);
    BOOL BuildMessage(CSignalRecord& out, int alert, int tick, int kind);
    BOOL PassesFilters(CStockKey& alertKey, CStockKey& target, int tick, int kind) const;

    // The next message to show: the queue's head, the queue refilled from the
    // history when it is empty. FALSE when both are empty.
    BOOL TakeNext(CSignalRecord& out);
    // The status message shown when there is none: the time and string 47246
    // after a login, string 47248 (no time) before. Returns the login state.
    BOOL MakePlaceholder(CSignalRecord& out) const;
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    int GetQueueCount() const { return static_cast<int>(m_queue.size()); }
    void Clear();

private:
    CStockKey* GetPoolStockKey(int alert) const;

    CStockkeyPoolMgr* m_pool = nullptr;
    CStockList* m_list = nullptr;
    CSignalModeData* m_settings = nullptr;
    std::deque<CSignalRecord> m_queue;     // newest first
    std::deque<CSignalRecord> m_history;   // newest first
};
