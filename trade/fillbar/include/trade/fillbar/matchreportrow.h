#pragma once
// Order and fill reports of the broker as display rows.
//
// The broker pushes its reports through the message service as fixed-width
// texts, one per item of a stream (CMsgSymbol): kind "10" for stock reports,
// kind "11" for futures and options reports, which may carry two legs.
// CMatchReportRow is one parsed report; CMatchReportRowStore keeps the rows
// of one grid, newest first, at most 300, without duplicates;
// CMatchReportFillStore keeps the two short lists (the 10 newest, and those
// still to be shown) from which the fill-report pane's scrolling list takes
// its items.
#include "win32/afxcoll.h"
#include "win32/cstring.h"

#include <vector>

class CMatchReportMarqueeItem;
class CMsgSymbol;

inline constexpr int kMatchReportMissingPrice = static_cast<int>(0x80000000u);

struct CMatchReportRow {
    int date = 0;            // YYYYMMDD
    int time = 0;            // HHMMSS
    int account = 0;
    int reportClass = 0;     // 1 taken, 2 filled, 3 cancelled, 4 changed, 5 type 6, 0 other
    int sideClass = 0;       // 1 buy / 2 sell of a fill, 3 buy / 4 sell of other reports, 0 none
    int refPrice1 = 0;       // the symbol's two reference prices of the report's day
    int refPrice2 = 0;
    int price = 0;
    BYTE secondLeg = 0;      // the row of the second leg of a two-leg report
    int itemIndex = 0;       // index of the text among the stream's items
    CString msgId;
    CString timeText;
    CString orderNo;
    CString accountText;
    CString reportText;
    CString sideText;
    CString symbol;
    CString symbolText;
    CString priceText;
    CString quantityText;
    CString extraText;       // the feed's placeholder row only
    int classBits = 0;       // 1 (types 1, 2), 64 (3, 6), 32 (4), 4 (88)
    int quantity = 0;
    int serial = 0;
    int marketCode = -1;     // 3, 2, 1, 9 stock markets, 5 futures, 6 options, 999 other
    int extFlag = 0;
    CString extCode;
    CString extMessage;
};

// How the rows read the quote service: a report code to the program's
// symbol id, the symbol's decimals and price text, its reference prices and
// its caption. The program's own uses the quote proxy, the quote library and
// the symbol table; a null one leaves the codes and raw numbers as they are.
class IMatchReportSymbols {
public:
    virtual ~IMatchReportSymbols() = default;
    // The program's id of an exchange code; FALSE when it cannot be converted.
    virtual BOOL ToSymbolId(const CString& code, CString& id) = 0;
    // FALSE when the quote library does not know the symbol.
    virtual BOOL GetDecimals(const CString& id, int& decimals) = 0;
    virtual CString FormatPrice(const CString& id, int value) = 0;
    // Field 169 (the day), 170 and 171 of the symbol table; FALSE when missing.
    virtual BOOL GetRefPrices(const CString& id, int& day, int& ref1, int& ref2) = 0;
    virtual CString GetCaption(const CString& id) = 0;
};
// The quote service's symbols (one object for the program).
IMatchReportSymbols* GetMatchReportSymbols();

// A price field at `base` decimals (2 stock texts, 3 futures texts) in the
// units of a symbol with `decimals`.
int ScaleReportPrice(int value, int base, int decimals);
// Market code of a market character.
int MarketCodeOf(char c);
// The key under which two rows are the same report.
CString BuildRowKey(const CMatchReportRow& row);

// The parsers. Each fills `row` (from a new row) and returns FALSE when the
// report type is not one they know (the fields read up to there stay).
BOOL ParseStockReport(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                      IMatchReportSymbols* symbols);
BOOL ParseStockReportEx(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                        IMatchReportSymbols* symbols);
BOOL ParseFutOptLeg(const CString& text, int leg, int item, const CString& msgId, CMatchReportRow& row,
                    IMatchReportSymbols* symbols);
BOOL ParseFutOptSpread(const CString& text, int item, const CString& msgId, CMatchReportRow& row,
                       IMatchReportSymbols* symbols);

// The rows of one stream item, as the stores take them: none, one or two.
// FALSE when a stock text of an unknown market ends the whole record.
BOOL ParseReportItem(const CString& text, int item, const CString& msgId, BOOL spreadAsOne,
                     std::vector<CMatchReportRow>& rows, IMatchReportSymbols* symbols);

// What a stream record carries for the stores: its id and key, its texts,
// the new items and the withdrawn ones.
struct CMatchReportMessage {
    CString msgId;
    CString msgKey;
    const CStringArray* items = nullptr;
    int firstNew = 0;
    int newCount = 0;
    std::vector<int> withdrawn;
};
// The record of a CMsgSymbol: its last update's items are the new ones; the
// items whose text changed are withdrawn and come again as new rows.
CMatchReportMessage MessageOf(const CMsgSymbol& symbol);

class CMatchReportRowStore {
public:
    static constexpr int kMaxRows = 300;

    // Withdrawn items leave, then each new text becomes rows.
    void AddMessage(const CMatchReportMessage& message, IMatchReportSymbols* symbols);
    // By time, newest first; a row with the same time and key as a stored
    // one is dropped. FALSE when the row was not taken.
    BOOL InsertRow(const CMatchReportRow& row);
    void RemoveWithdrawn(const CMatchReportMessage& message);
    // With `remove`: the rows of an id in `ids` and an account in `accounts`
    // leave; without it only those stay.
    void RemoveByIdAndKey(const CStringArray& ids, const CStringArray& accounts, BOOL remove);
    void RemoveAll() { m_rows.clear(); }
    BOOL GetRow(int n, CMatchReportRow& out) const;
    const CMatchReportRow* RowAt(int n) const;
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // The first n rows (at most the count) to the end of `other`.
    void CopyTo(int n, CMatchReportRowStore& other) const;

private:
    std::vector<CMatchReportRow> m_rows;
};

// A doubly linked list of rows whose nodes are made in blocks of 10.
class CMatchReportRowList {
public:
    CMatchReportRowList() = default;
    ~CMatchReportRowList();
    CMatchReportRowList(const CMatchReportRowList&) = delete;
    CMatchReportRowList& operator=(const CMatchReportRowList&) = delete;

    void AddHead(const CMatchReportRow& row);
    void AddTail(const CMatchReportRow& row);
    CMatchReportRow RemoveHead();
    void RemoveTail();
    void RemoveAll();
    int GetCount() const { return m_count; }
    // Row n from the head (null outside).
    const CMatchReportRow* GetAt(int n) const;

private:
    struct Node {
        Node* prev = nullptr;
        Node* next = nullptr;
        CMatchReportRow row;
    };
    Node* NewNode();
    void FreeNode(Node* node);

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    std::vector<Node*> m_blocks;
    int m_count = 0;
};

class CMatchReportFillStore {
public:
    static constexpr int kMaxRows = 10;

    // As the store, but withdrawn items are not looked at and a two-leg
    // report is one row.
    void AddMessage(const CMatchReportMessage& message, IMatchReportSymbols* symbols);
    void FillFromStore(const CMatchReportRowStore& store);
    // The next row to show: the pending list's head, refilled from the
    // latest rows when empty; a placeholder row (string 47461) when there is
    // none at all.
    CMatchReportRow NextRow();
    // Each of the strip's items takes the next row, the last item first and
    // the first last. FALSE, with no item touched, when there is none or one
    // of them is missing.
    BOOL FillItems(const std::vector<CMatchReportMarqueeItem*>& items);
    // Both lists emptied.
    void Clear() {
        m_latest.RemoveAll();
        m_pending.RemoveAll();
    }
    int GetLatestCount() const { return m_latest.GetCount(); }
    int GetPendingCount() const { return m_pending.GetCount(); }
    const CMatchReportRowList& Latest() const { return m_latest; }

private:
    void AddRow(const CMatchReportRow& row);
    CMatchReportRowList m_latest;
    CMatchReportRowList m_pending;
};
