#pragma once
// Stock lists: the in-memory form of one symbol list of the symbol library
// (a user list, a group, every symbol, an ad-hoc text of ids or a
// trade-service list). Quote panes create one through the stock manager
// (CStockMgr::CreateStockList), share it by reference count, subscribe its
// symbols, fetch their quotes in one request, and ask it for every quote
// notification whether it concerns one of its symbols and at which positions
// (MatchNotify).
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxcoll.h"
#include "win32/cobject.h"
#include "win32/cstring.h"

#include <cstdint>
#include <utility>
#include <vector>

class CStockMgr;
class CStockKey;

// Full symbol id -> list position. A symbol at several positions keeps its
// first position here and every further one in the chained table (made on
// demand, recursively; deleting a table deletes its chain).
//
// Every pane asks its table about every quote notification, and most ids are
// not in it: a 256-bit filter of the ids held (one bit each, from a hash
// read off the id's bytes) answers those without the map. The filter only
// ever holds a superset of the ids, so it is kept by AddEntry and Clear, the
// only ways to change the table (the map's own setters are hidden).
class CStockTable : public CMapStringToPtr {
public:
    CStockTable();
    ~CStockTable();
    CStockTable(const CStockTable&) = delete;
    CStockTable& operator=(const CStockTable&) = delete;

    // 0 for an empty id; an id already held at the same position changes
    // nothing; one held at another position goes to the chained table.
    BOOL AddEntry(const char* id, int position);
    // First position of an id, -1 when the table does not hold it.
    int LookupFirst(const char* id) const;
    // Appends the id's position of this table and of every chained table that
    // holds it; FALSE when none does (or without an array).
    BOOL LookupAll(const char* id, CUIntArray* positions) const;
    void Clear();
    const CStockTable* GetChain() const { return m_pChain; }

    // The filter's bit of an id (0-255).
    static unsigned FilterBit(const char* id) {
        // the bytes gathered a word at a time, then one multiply
        uint64_t w[3] = {0, 0, 0};
        unsigned n = 0;
        for (; n < 24 && id[n]; ++n) w[n >> 3] |= static_cast<uint64_t>(static_cast<unsigned char>(id[n])) << ((n & 7) * 8);
        uint64_t h = w[0] ^ (w[1] * 0xC2B2AE3D27D4EB4FULL) ^ (w[2] * 0x165667B19E3779F9ULL) ^ (static_cast<uint64_t>(n) << 59);
        h *= 0x9E3779B97F4A7C15ULL;
        return static_cast<unsigned>(h >> 56);
    }
    // Whether the table may hold an id: false means it surely does not.
    bool MayHold(const char* id) const {
        const unsigned bit = FilterBit(id);
        return (m_filter[bit >> 6] >> (bit & 63)) & 1;
    }

private:
    // changed only through AddEntry and Clear, which keep the filter
    using CMapStringToPtr::SetAt;
    using CMapStringToPtr::operator[];
    using CMapStringToPtr::RemoveKey;
    using CMapStringToPtr::RemoveAll;
    void NoteId(const char* id) {
        const unsigned bit = FilterBit(id);
        m_filter[bit >> 6] |= 1ULL << (bit & 63);
    }
    uint64_t m_filter[4] = {0, 0, 0, 0};
    CStockTable* m_pChain = nullptr;
};

// One symbol position of a list.
class CStockListItem {
public:
    CStockListItem() = default;
    explicit CStockListItem(const SymbolInfo& info, int value = 0) : m_info(info), m_value(value) {}
    virtual ~CStockListItem();
    CStockListItem(const CStockListItem&) = delete;
    CStockListItem& operator=(const CStockListItem&) = delete;

    SymbolInfo m_info{};            // the symbol library's record, as delivered
    int m_value = 0;                // a benchmark list keeps the benchmark value here
    CStockKey* m_pKey = nullptr;    // owned; made on demand

    void DeleteKey();
    // The full symbol id (at most 19 characters, trailing blanks cut).
    CString GetFullId() const;
};

// A group entry of a list: a heading line of a user list (its id holds ':'),
// with its position among all the library list's positions.
using CStockListGroupEntry = std::pair<int, CString>;

class CStockList : public CObject {
    DECLARE_DYNCREATE(CStockList)
public:
    CStockList();
    ~CStockList() override;
    CStockList(const CStockList&) = delete;
    CStockList& operator=(const CStockList&) = delete;

    // ---- reference count ----
    void AddRef() { ++m_refCount; }
    // Deletes the list when the last holder lets it go.
    void Release();
    int GetRefCount() const { return m_refCount; }

    // ---- virtual operations ----
    // Whether a quote notification of `kind` (message 1124) concerns the
    // list: kinds 3-6 give (first position & 0xFFFF) * 65536 + 1 and append
    // every position of the symbol; kinds 1, 2, 13, 14, 32, 34 give 1 or 0;
    // 33 always 1; others 0. Without a table the list's own is used.
    virtual int MatchNotify(int kind, LPARAM data, CUIntArray* positions = nullptr, const CStockTable* table = nullptr);
    // Loads the list for `listId`. Sets *redirect to 1 when the list could not
    // be loaded and `listId` was rewritten to the default group (the factory
    // then makes the list again for the new id).
    virtual BOOL Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback);
    // Whether the loaded content still equals the symbol library's list.
    virtual BOOL IsCurrent();
    // Re-reads the items in place after a list notification: TRUE when the
    // list still holds the library's content (read again when it had
    // changed); FALSE when the object cannot follow in place (the list is
    // gone or now stands for another list, or its quotes are subscribed),
    // and the holder then makes a new list object.
    virtual BOOL Refresh();
    virtual CString GetListName() const;
    // Deletes every item (and its key) and the group entries.
    virtual void Clear();

    // ---- filling without the library ----
    // One item per benchmark record (94-byte symbol record, 32-bit value at 96).
    BOOL SetItemsFromBenchmark(const void* records, int count);
    // One item per 94-byte symbol record.
    BOOL SetItemsFromRecords(const SymbolInfo* records, int count);

    // ---- reading items ----
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CStockListItem* GetItem(int position) const;
    // Symbol id into `buffer` (at least 20 bytes); with `cut` the text before
    // the last '.'. Returns the length, 0 and an empty buffer when none.
    int GetSymbolId(int position, char* buffer, BOOL cut) const;
    int GetSymbolIdString(int position, CString& text, BOOL cut) const;
    int GetSymbolCode(int position, char* buffer) const;   // second code, buffer of 20
    int GetSymbolName(int position, char* buffer) const;   // name, buffer of 49
    CStockKey* GetStockKey(int position) const;
    int GetItemValue(int position) const;
    BOOL FindSymbol(const char* id, int* position) const;
    const CStockTable& GetIdTable() const { return m_table; }
    // Enters a further id (such as an item's second code) for a position.
    BOOL AddIdEntry(const char* id, int position) { return m_table.AddEntry(id, position); }
    const std::vector<CStockListGroupEntry>& GetGroupEntries() const { return m_groupEntries; }
    // Enters the full id of every item that holds a '.' with its position.
    void BuildIdTable();

    const QVSymbolListInfo& GetListInfo() const { return m_info; }
    const CListID& GetRequestedID() const { return m_requestedId; }
    const CListID& GetActualID() const { return m_actualId; }
    CStockMgr* GetOwner() const { return m_pOwner; }

    // ---- quotes ----
    // Subscribes a comma-joined text of ids (an empty text ends the subscription).
    BOOL SubscribeQuotes(const char* ids, int flags);
    // Subscribes the selected items (all without a selection).
    BOOL Subscribe(const int* selection, int count, int flags);
    int GetSubscription() const { return m_quoteHandle; }
    // Gives keys to the selected items that have none, then fetches in one
    // request the quotes of those whose quote is not valid (all with `force`).
    BOOL FetchQuotes(const int* selection, int count, BOOL force);
    // Values of an extended attribute field kind (152-154, 159, 160, 162) of
    // positions 0 to positions.GetSize()-1.
    BOOL GetExtendedAttr(int fieldKind, CStringArray& out, const CUIntArray& positions);

    // ---- editing a user list (the library first, then the items) ----
    BOOL DeleteSymbol(const char* listId, int libraryPos, int itemPos);
    BOOL InsertSymbol(const char* listId, int libraryPos, int itemPos, const char* symbol, BOOL insert);
    BOOL ReplaceSymbol(const char* listId, int libraryPos, int itemPos, const char* symbol);
    BOOL SwapSymbols(const char* listId, int libraryA, int libraryB, int itemA, int itemB);
    BOOL SaveSymbolList();

    // Joins the full ids of the selected items with ","; FALSE when a
    // selected position has no item.
    BOOL JoinIds(const int* selection, int count, CString& text) const;

protected:
    // Group type a notification of kind 13 or 14 compares with (1 for
    // groups, 3 for special lists, 101 for second-type groups, else 0).
    int GetNotifyGroupType() const;
    BOOL LoadLibraryList(int index, int type);
    BOOL LoadAllSymbols();
    BOOL LoadAdHoc(const char* text);
    void RebuildGroupEntries();
    BOOL CompareLibraryList(int index, int type);
    BOOL Fallback(CListID* listId, BOOL* redirect);
    BOOL AppendItem(const SymbolInfo& info, int value = 0);
    // Kinds 1 and 2 of MatchNotify.
    int MatchExchange(int exchId, CUIntArray* positions, const CStockTable& table);
    int MatchSymbolChange(const VDSExchSymbolChange& change, CUIntArray* positions, const CStockTable& table);

    QVSymbolListInfo m_info{};
    std::vector<CStockListItem*> m_items;           // owned
    CStockMgr* m_pOwner = nullptr;
    CQVSymbolListMgr* m_pListMgr = nullptr;
    int m_quoteHandle = 0;
    CStockTable m_table;
    CListID m_requestedId;
    CListID m_actualId;
    int m_refCount = 1;
    std::vector<CStockListGroupEntry> m_groupEntries;
};

// Two symbol records are the same symbol when their exchange ids, their three
// texts and their trailing values are equal.
bool SameSymbolRecord(const SymbolInfo& a, const SymbolInfo& b);
// A fixed text field of a record as a CString, trailing blanks cut.
CString SymbolRecordText(const char* field, size_t width);
