#pragma once
// Signal messages of the signal pane (mode 8).
//
// An alert symbol ("AL000001.TW") is a pseudo-symbol of the quote service
// whose ticks of kinds 24 and 25 are market signals; tick field 108 names the
// stock a signal is about. `CSignalMsgRec` is one such signal ready to show
// (the table and the scrolling line both show it); `CSignalMsgSource` turns
// the new ticks the pane hands it into messages for the scrolling line,
// keeps the newest 50 and gives them out one by one, starting over with the
// kept ones when all have been shown.
#include "win32/afxwin.h"

#include <deque>
#include <vector>

class CFontRef;
class CSignalModeData;
class CStockKey;
class CStockList;
class CStockkeyPoolMgr;

// One signal message. Prices and volumes are the quote library's integers;
// 0x80000000 is a missing value.
struct CSignalMsgRec {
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

    CSignalMsgRec() = default;
    CSignalMsgRec(const CSignalMsgRec&) = default;
    CSignalMsgRec(CSignalMsgRec&&) = default;
    CSignalMsgRec& operator=(const CSignalMsgRec&) = default;
    CSignalMsgRec& operator=(CSignalMsgRec&&) = default;
    // The same signal: the ten texts equal byte for byte and the values from
    // the ratio sign to the tick index equal (colour and server text aside).
    BOOL IsEqual(const CSignalMsgRec& other) const;
};

// The table's rows and other arrays of messages.
using CSignalMsgArray = std::vector<CSignalMsgRec>;
// The name the signal table's code knows the record by.
using CSignalRecord = CSignalMsgRec;

// A display item that shows one message (an item of the scrolling line).
class CSignalMsgItem {
public:
    virtual ~CSignalMsgItem() = default;
    virtual void SetMessage(const CSignalMsgRec& rec, CFontRef* textFont, CFontRef* digitFont) = 0;
};

// Who colours a message (the signal pane).
class CSignalColourer {
public:
    virtual ~CSignalColourer() = default;
    virtual COLORREF GetMessageColor(const CSignalMsgRec& message) const = 0;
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
// The day's limit prices of a stock from the symbol table (values 170 and
// 171), taken only when the trade date they are of (value 169) is `date`
// (yyyymmdd); FALSE, nothing set, otherwise.
BOOL LookUpDayLimits(const CString& id, int date, int* limitUp, int* limitDown);
}

// What the message source keeps: the alert list and quote pool it reads
// (not owned), the settings, and the messages not yet shown.
class CSignalMsgStore {
public:
    static constexpr int kLimit = 50;
    virtual ~CSignalMsgStore() = default;

protected:
    CStockkeyPoolMgr* m_pool = nullptr;
    CStockList* m_list = nullptr;
    std::deque<CSignalMsgRec> m_queue;     // newest first
    CSignalModeData* m_settings = nullptr;
    int m_limit = kLimit;
};

class CSignalMsgSource : public CSignalMsgStore {
public:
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
    BOOL BuildMessage(CSignalMsgRec& out, int alert, int tick, int kind);
    BOOL PassesFilters(CStockKey& alertKey, CStockKey& target, int tick, int kind) const;
    // TRUE when the tick passes the price filter of market slot `slot`: its
    // price text reads more than the slot's price setting / 100.
    BOOL FailsPriceFilter(CStockKey& alertKey, int tick, int kind, int slot) const;
    // TRUE when the stock's average volume (extended attribute V1 of group
    // 4) is known and not below the slot's setting.
    BOOL FailsAvgVolFilter(CStockKey& target, int slot) const;
    // The stock's exchange is one of ExchID (Taiwan through TSE / OTC).
    BOOL PassesExchFilter(CStockKey& target) const;
    static int GetMarket(const CString& id) { return signalmsg::GetMarket(id); }
    int FillConditionValues(int alert, CString& text, const CString& id, int market, int thresholdKind) const;

    // The next message to show: the queue's head, the queue refilled from the
    // history when it is empty. FALSE when both are empty.
    BOOL TakeNext(CSignalMsgRec& out);
    // The status message shown when there is none: the time and string 47246
    // after a login, string 47248 (no time) before. Returns the login state.
    BOOL MakePlaceholder(CSignalMsgRec& out) const;
    // Gives every item one message, the last item the first one taken (the
    // status message when none is left); nothing for no item or a null one.
    int FillItems(const std::vector<CSignalMsgItem*>& items);
    // The settings' text (0) and digit (1) fonts; null without settings.
    CFontRef* GetFontRef(int kind) const;
    int GetHistoryCount() const { return static_cast<int>(m_history.size()); }
    int GetQueueCount() const { return static_cast<int>(m_queue.size()); }
    void Clear();
    ~CSignalMsgSource() override { Clear(); }

private:
    CStockKey* GetPoolStockKey(int alert) const;
    void RefillQueue();

    std::deque<CSignalMsgRec> m_history;   // newest first
};
