// CStockTable, CStockListItem and CStockList: loading a list from the symbol
// library, reading its items, matching notifications, quotes and editing.
#include "common/stock/stocklist.h"

#include "common/stock/stockmgr.h"

#include "common/managers/managerregistry.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

// Loads a list of symbols from the symbol library or the quote service and serves its ids, keys,
// quotes, notifications and edits. Setup chooses the source by the type of the list id and fills
// m_items, whose items the list owns. BuildIdTable then maps ids to positions in m_table, through
// which MatchNotify turns a notification into rows. Keys are made later, in FetchQuotes, and
// dropped when an exchange reports changed symbols. Code that changes m_items must rebuild
// m_table, because the table stores positions.
IMPLEMENT_DYNCREATE(CStockList, CObject)

namespace {
CQVLog g_log("StockList");

constexpr UINT IDS_ALL_SYMBOLS = 46103;   // "全部商品"
constexpr int kIdWidth = 20;   // symbol id field of a record (at most 19 characters)

// Without a manager registry the key is empty, and the requests go out with that.
CString VersionKey() {
    IManagerRegistry* mgr = GetManagerRegistry();
    return mgr ? mgr->GetVersionKey() : CString();
}

// Length of a fixed text field up to its terminator, trailing blanks cut.
size_t FieldLength(const char* field, size_t width) {
    size_t n = 0;
    while (n < width && field[n]) ++n;
    while (n > 0 && field[n - 1] == ' ') --n;
    // An 8-byte field holding AB C and two blanks gives 4: inner blanks count, trailing ones
    // don't. A field of blanks gives 0.
    return n;
}

// Searches the trimmed text only, so bytes after the terminator can't give a false hit.
bool HasChar(const char* field, size_t width, char c) {
    return std::memchr(field, c, FieldLength(field, width)) != nullptr;
}

// Compares trimmed texts, so AB padded with blanks equals AB padded with zeros, and leftovers
// behind a terminator don't matter.
bool SameField(const char* a, const char* b, size_t width) {
    const size_t la = FieldLength(a, width), lb = FieldLength(b, width);
    return la == lb && std::memcmp(a, b, la) == 0;
}
} // namespace

// Decides whether a loaded item still equals its source record. Text fields are compared trimmed,
// because a byte comparison would report differences in mere padding.
bool SameSymbolRecord(const SymbolInfo& a, const SymbolInfo& b) {
    return a.exchId == b.exchId && SameField(a.id, b.id, sizeof a.id) &&
           SameField(a.code2, b.code2, sizeof a.code2) && SameField(a.name, b.name, sizeof a.name) &&
           a.value == b.value;
}

// Passes an explicit length, since a full field has no terminator.
CString SymbolRecordText(const char* field, size_t width) {
    return CString(field, static_cast<int>(FieldLength(field, width)));
}

// ---- CStockTable ---------------------------------------------------------------------------

CStockTable::CStockTable() { InitHashTable(10); }

// Each table owns the next one, so this deletes the whole chain.
CStockTable::~CStockTable() { delete m_pChain; }

// Stores a position for an id. A map holds one value per key, so a second position of the same id
// goes into the chained table: with an id at positions 0 and 5, this table holds 0 and the chained
// one 5. Adding the same pair again changes nothing.
BOOL CStockTable::AddEntry(const char* id, int position) {
    if (!id || !*id) return FALSE;
    CStockTable* table = this;
    for (;;) {
        void* value = nullptr;
        if (!table->Lookup(id, value)) {
            // The id has to be noted along with the entry, because the lookups give up at once
            // when MayHold denies an id.
            table->NoteId(id);
            table->SetAt(id, reinterpret_cast<void*>(static_cast<intptr_t>(position)));
            return TRUE;
        }
        if (static_cast<int>(reinterpret_cast<intptr_t>(value)) == position) return TRUE;
        if (!table->m_pChain) table->m_pChain = new CStockTable();
        table = table->m_pChain;
    }
}

// Gives the position that was added first, which is the lowest one after BuildIdTable. -1 stands
// for unknown, since 0 is a valid position.
int CStockTable::LookupFirst(const char* id) const {
    void* value = nullptr;
    if (!id || !MayHold(id) || !Lookup(id, value)) return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(value));
}

// Adds one position per table in the chain to the caller's array without emptying it. An id at 0
// and 5 adds 0, then 5.
BOOL CStockTable::LookupAll(const char* id, CUIntArray* positions) const {
    if (!positions || !id) return FALSE;
    // a chained table holds only ids this one holds
    if (!MayHold(id)) return FALSE;
    BOOL found = FALSE;
    for (const CStockTable* table = this; table; table = table->m_pChain) {
        void* value = nullptr;
        if (table->Lookup(id, value)) {
            positions->Add(static_cast<UINT>(reinterpret_cast<intptr_t>(value)));
            found = TRUE;
        }
    }
    return found;
}

// The filter words must be reset together with the map, or they would keep describing ids that are
// gone.
void CStockTable::Clear() {
    RemoveAll();
    m_filter[0] = m_filter[1] = m_filter[2] = m_filter[3] = 0;
    delete m_pChain;
    m_pChain = nullptr;
}

// ---- CStockListItem ------------------------------------------------------------------------

CStockListItem::~CStockListItem() { DeleteKey(); }

void CStockListItem::DeleteKey() {
    delete m_pKey;
    m_pKey = nullptr;
}

// Takes at most 19 characters, so that the text and its terminator fit a buffer of kIdWidth.
CString CStockListItem::GetFullId() const { return SymbolRecordText(m_info.id, 19); }

// ---- CStockList: life ----------------------------------------------------------------------

CStockList::CStockList() = default;

// Clear doesn't end the quote subscription, so the handle is released here.
CStockList::~CStockList() {
    CStockList::Clear();
    if (m_quoteHandle) VDRemoveQuote(m_quoteHandle, 1, 1);
}

// The last release deletes the list, so the pointer must not be used after giving up a reference.
void CStockList::Release() {
    if (--m_refCount <= 0) delete this;
}

// Deletes the items with their keys, which invalidates pointers handed out by GetItem and
// GetStockKey. List info, list ids and the quote handle are kept.
void CStockList::Clear() {
    for (CStockListItem* item : m_items) delete item;
    m_items.clear();
    m_groupEntries.clear();
    m_table.Clear();
}

CString CStockList::GetListName() const { return SymbolRecordText(m_info.name, sizeof m_info.name); }

// The list takes ownership of the new item. The id table isn't touched, so a caller that appends
// must run BuildIdTable at the end.
BOOL CStockList::AppendItem(const SymbolInfo& info, int value) {
    auto* item = new (std::nothrow) CStockListItem(info, value);
    if (!item) return FALSE;
    m_items.push_back(item);
    return TRUE;
}

// Reads records of 100 bytes: the symbol record at the start and a 32-bit value at byte 96. memcpy
// is used because the raw buffer need not be aligned for these types. The result is all records or
// an empty list.
BOOL CStockList::SetItemsFromBenchmark(const void* records, int count) {
    Clear();
    const char* rec = static_cast<const char*>(records);
    for (int i = 0; rec && i < count; ++i, rec += 100) {
        SymbolInfo info;
        int32_t value = 0;
        std::memcpy(&info, rec, sizeof info);
        std::memcpy(&value, rec + 96, sizeof value);
        if (!AppendItem(info, value)) {
            Clear();
            return FALSE;
        }
    }
    BuildIdTable();
    return TRUE;
}

// Replaces the content with copies of the records. Null records give an empty list and TRUE.
BOOL CStockList::SetItemsFromRecords(const SymbolInfo* records, int count) {
    Clear();
    for (int i = 0; records && i < count; ++i)
        if (!AppendItem(records[i])) {
            Clear();
            return FALSE;
        }
    BuildIdTable();
    return TRUE;
}

// ---- reading items ---------------------------------------------------------------------------

CStockListItem* CStockList::GetItem(int position) const {
    if (position < 0 || position >= GetCount()) return nullptr;
    return m_items[static_cast<size_t>(position)];
}

// The buffer must hold 20 bytes, as up to 19 characters and a terminator are written. It is set to
// an empty text before the item is checked, so it is readable after a failure too.
int CStockList::GetSymbolId(int position, char* buffer, BOOL cut) const {
    if (!buffer) return 0;
    buffer[0] = '\0';
    const CStockListItem* item = GetItem(position);
    if (!item) return 0;
    size_t n = FieldLength(item->m_info.id, sizeof item->m_info.id);
    if (n == 0 || n >= kIdWidth) return 0;
    // Cuts at the last dot: 2330.TW becomes 2330 and the result is 4. An id without a dot stays
    // whole.
    if (cut) {
        const char* dot = nullptr;
        for (size_t i = 0; i < n; ++i)
            if (item->m_info.id[i] == '.') dot = item->m_info.id + i;
        if (dot) n = static_cast<size_t>(dot - item->m_info.id);
    }
    std::memcpy(buffer, item->m_info.id, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The text is set in every case and is empty when the position or the id is unusable.
int CStockList::GetSymbolIdString(int position, CString& text, BOOL cut) const {
    char buffer[128];
    const int n = GetSymbolId(position, buffer, cut);
    text = buffer;
    return n;
}

// Unlike the id, the code keeps trailing blanks. A code of 20 or more characters is refused, so
// the buffer needs 20 bytes.
int CStockList::GetSymbolCode(int position, char* buffer) const {
    if (!buffer) return 0;
    buffer[0] = '\0';
    const CStockListItem* item = GetItem(position);
    if (!item) return 0;
    size_t n = 0;
    while (n < sizeof item->m_info.code2 && item->m_info.code2[n]) ++n;
    if (n == 0 || n >= kIdWidth) return 0;
    std::memcpy(buffer, item->m_info.code2, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The buffer needs 49 bytes: up to 48 for a full name and one for the terminator.
int CStockList::GetSymbolName(int position, char* buffer) const {
    if (!buffer) return 0;
    buffer[0] = '\0';
    const CStockListItem* item = GetItem(position);
    if (!item) return 0;
    const size_t n = FieldLength(item->m_info.name, 48);
    if (n == 0) return 0;
    std::memcpy(buffer, item->m_info.name, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// The key stays owned by the item and may be null, since keys are made on demand. A symbol
// notification can delete it, so callers shouldn't keep the pointer.
CStockKey* CStockList::GetStockKey(int position) const {
    const CStockListItem* item = GetItem(position);
    return item ? item->m_pKey : nullptr;
}

int CStockList::GetItemValue(int position) const {
    const CStockListItem* item = GetItem(position);
    return item ? item->m_value : 0;
}

// Linear search on the trimmed id, case included; the first hit wins. It reads the items and not
// m_table, so it also finds ids without a dot, which the table leaves out.
BOOL CStockList::FindSymbol(const char* id, int* position) const {
    if (position) *position = -1;
    if (!id) return FALSE;
    const size_t len = std::strlen(id);
    for (int i = 0; i < GetCount(); ++i) {
        const SymbolInfo& info = m_items[static_cast<size_t>(i)]->m_info;
        if (FieldLength(info.id, sizeof info.id) == len && std::memcmp(info.id, id, len) == 0) {
            if (position) *position = i;
            return TRUE;
        }
    }
    return FALSE;
}

// Has to follow any insertion, removal or exchange of items, because the positions stored before
// are then wrong.
void CStockList::BuildIdTable() {
    m_table.Clear();
    char id[kIdWidth];
    for (int i = 0; i < GetCount(); ++i) {
        const SymbolInfo& info = m_items[static_cast<size_t>(i)]->m_info;
        const size_t n = std::min<size_t>(FieldLength(info.id, sizeof info.id), 19);
        // Ids without a dot are left out, so quote notifications can't match such rows.
        if (!std::memchr(info.id, '.', n)) continue;
        std::memcpy(id, info.id, n);
        id[n] = '\0';
        m_table.AddEntry(id, i);
    }
}

// Joins ids with commas, either for the given positions or, with a null selection, for the whole
// list. One bad position empties the text and fails the call. An empty list gives TRUE with an
// empty text, so callers test both.
BOOL CStockList::JoinIds(const int* selection, int count, CString& text) const {
    text.Empty();
    // A selection longer than the list is cut to the list's size.
    const int used = selection ? std::min(count, GetCount()) : GetCount();
    for (int k = 0; k < used; ++k) {
        const int position = selection ? selection[k] : k;
        const CStockListItem* item = GetItem(position);
        if (!item) {
            text.Empty();
            return FALSE;
        }
        if (k) text += ',';
        text += item->GetFullId();
    }
    return TRUE;
}

// ---- set-up --------------------------------------------------------------------------------------

BOOL CStockList::Fallback(CListID* listId, BOOL* redirect) {
    // Leaves the list empty. Success means that a default group was found for listId, not that it
    // was loaded; redirect tells the caller so.
    Clear();
    g_log.Write(QVLOG_INFO, "CStockList::Setup GetDefaultGroupListID, Type=%d, ID=%s", listId ? listId->GetType() : -1,
                listId ? static_cast<const char*>(listId->GetID()) : "");
    if (!m_pOwner || !listId) return FALSE;
    const BOOL found = m_pOwner->GetDefaultGroupListID(m_pListMgr, listId, TRUE);
    if (found && redirect) *redirect = TRUE;
    return found;
}

// Loads the list that listId names. The type decides the source, and nearly every failure ends in
// Fallback. The requested and the actual id are stored at the very end, so a failing load leaves
// the ids of the previous list in place.
BOOL CStockList::Setup(CStockMgr* owner, CQVSymbolListMgr* listMgr, CListID* listId, BOOL* redirect, BOOL fallback) {
    m_pOwner = owner;
    m_pListMgr = listMgr;
    if (redirect) *redirect = FALSE;
    Clear();
    if (!listId || !listMgr) return Fallback(listId, redirect);

    // Local copies, because a default list is resolved to a user list below while listId keeps the
    // type that was asked for.
    int type = listId->GetType();
    CString id = listId->GetID();
    CListID actual;
    if (type == LISTTYPE_DEFAULT) {
        int index = -1;
        QVSymbolListInfo info{};
        if (!listMgr->GetDefaultListIdx(&index) || index < 0) return Fallback(listId, redirect);
        if (!listMgr->GetQVSymbolListInfo(index, &info, LISTTYPE_USER)) return Fallback(listId, redirect);
        id = info.id;
        type = LISTTYPE_USER;
    }
    auto findAndLoad = [&](int listType) -> int {   // index loaded, -1 not found, -2 a failing read
        const int lists = listMgr->GetQVSymbolListCount(listType);
        for (int i = 0; i < lists; ++i) {
            QVSymbolListInfo info{};
            if (!listMgr->GetQVSymbolListInfo(i, &info, listType)) {
                if (listType == LISTTYPE_TS) g_log.Write(QVLOG_INFO, "CStockList::Setup forloop goto err_out, i = %d", i);
                // Kept apart from not found: for the TS type a failing read leads to Fallback,
                // while a missing list continues with an empty one.
                return -2;
            }
            // Loading stops at the first list with this id. If its rows can't be read, the answer
            // is the same as for a missing list.
            if (id == info.id) return LoadLibraryList(i, listType) ? i : -1;
        }
        return -1;
    };
    switch (type) {
    case LISTTYPE_USER: {
        if (findAndLoad(LISTTYPE_USER) < 0) return Fallback(listId, redirect);
        listId->SetNameAndList(listMgr);
        // The actual id is taken from the list info just loaded. For a default list it therefore
        // names the user list behind it, which IsCurrent compares later.
        actual.SetData(LISTTYPE_USER, CString(m_info.id, static_cast<int>(FieldLength(m_info.id, 36))), TRUE);
        break;
    }
    case LISTTYPE_ALL:
        if (!LoadAllSymbols()) return Fallback(listId, redirect);
        actual.SetData(LISTTYPE_ALL, "", TRUE);
        break;
    case LISTTYPE_ADHOC:
        if (!LoadAdHoc(id)) return Fallback(listId, redirect);
        break;
    case LISTTYPE_TS: {
        // The TS lists are loaded on first need; once some are there, the search uses them.
        if (listMgr->GetQVSymbolListCount(LISTTYPE_TS) == 0) {
            g_log.Write(QVLOG_INFO, "CStockList::Setup call LoadTSList()");
            listMgr->LoadTSList();
        }
        g_log.Write(QVLOG_INFO, "CStockList::Setup for $List_TS, ID=%s, ListCnt=%d", static_cast<const char*>(id),
                    listMgr->GetQVSymbolListCount(LISTTYPE_TS));
        const int found = findAndLoad(LISTTYPE_TS);
        if (found == -2) return Fallback(listId, redirect);
        if (found < 0) {
            // A list whose load failed partway may have left items behind.
            Clear();
            if (fallback && !listMgr->GetQVSymbolListInfo(0, &m_info, LISTTYPE_TS)) return FALSE;
        }
        actual.SetData(LISTTYPE_TS, CString(m_info.id, static_cast<int>(FieldLength(m_info.id, 36))), TRUE);
        break;
    }
    // Types that this class doesn't load, LISTTYPE_SPECIAL among them, are redirected.
    default: return Fallback(listId, redirect);
    }
    m_requestedId = *listId;
    m_actualId = actual;
    // Comes last, when the items have their final positions.
    BuildIdTable();
    return TRUE;
}

// Copies the rows of one library list. Rows with a colon in the id are group rows: they don't
// become items but are remembered with their library position. With rows A, :G, B the items are A
// and B, and the group entry has position 1.
BOOL CStockList::LoadLibraryList(int index, int type) {
    QVSymbolListInfo info{};
    if (!m_pListMgr || !m_pListMgr->GetQVSymbolListInfo(index, &info, type)) return FALSE;
    const int n = m_pListMgr->GetQVSymbolCount(index, type);
    CStringArray ids;
    m_pListMgr->GetSymbolListIDs(index, type, ids);
    m_groupEntries.clear();
    for (int i = 0; i < n; ++i) {
        SymbolInfo rec{};
        if (!m_pListMgr->GetQVSymbolInfo(index, type, i, &rec)) return FALSE;
        if (HasChar(rec.id, sizeof rec.id, ':')) {
            if (i < ids.GetSize()) {
                CString text = ids[i];
                const int colon = text.Find(':');
                // The entry keeps the text without its first colon.
                if (colon >= 0) text.Delete(colon, 1);
                m_groupEntries.emplace_back(i, text);
            }
            continue;
        }
        // Items appended so far stay in m_items when a row fails; the callers clear them.
        if (!AppendItem(rec)) return FALSE;
    }
    // Set after all rows were read, so a failed load doesn't replace the list info.
    m_info = info;
    return TRUE;
}

// Takes the library's symbols except group rows and names the list from a string resource.
BOOL CStockList::LoadAllSymbols() {
    SymbolInfo* records = nullptr;
    int count = 0;
    if (!m_pListMgr || !m_pListMgr->GetSymbolInfos(-1, -1, &records, &count)) return FALSE;
    // Takes over the array, so the early return in the loop can't leak it.
    std::unique_ptr<SymbolInfo[]> owned(records);
    for (int i = 0; i < count; ++i)
        if (!HasChar(records[i].id, sizeof records[i].id, ':') && !AppendItem(records[i])) return FALSE;
    CString name;
    name.LoadString(IDS_ALL_SYMBOLS);
    // Cleared first, so that a shorter name leaves no rest of the previous one.
    std::memset(m_info.name, 0, sizeof m_info.name);
    std::memcpy(m_info.name, static_cast<const char*>(name), std::min<size_t>(64, name.GetLength()));
    return TRUE;
}

BOOL CStockList::LoadAdHoc(const char* text) {
    // An empty text is a valid list without symbols.
    if (!text || !*text) return TRUE;
    void* records = nullptr;
    int count = 0;
    if (!VDGetSymbolInfos(text, &records, &count)) {
        if (records) VDFree(records);
        return FALSE;
    }
    BOOL ok = TRUE;
    for (int i = 0; ok && i < count; ++i) ok = AppendItem(static_cast<const SymbolInfo*>(records)[i]);
    // The block from the service is released on both outcomes; the items hold their own copies.
    if (records) VDFree(records);
    return ok;
}

void CStockList::RebuildGroupEntries() {
    m_groupEntries.clear();
    if (!m_pListMgr) return;
    // A default list is stored as one of the user's lists, so the library has to be asked for that
    // type.
    const int type = m_requestedId.GetType() == LISTTYPE_DEFAULT ? LISTTYPE_USER : m_requestedId.GetType();
    const int lists = m_pListMgr->GetQVSymbolListCount(type);
    for (int index = 0; index < lists; ++index) {
        QVSymbolListInfo info{};
        if (!m_pListMgr->GetQVSymbolListInfo(index, &info, type)) continue;
        if (m_actualId.GetID() != info.id) continue;
        const int n = m_pListMgr->GetQVSymbolCount(index, type);
        for (int i = 0; i < n; ++i) {
            SymbolInfo rec{};
            if (m_pListMgr->GetQVSymbolInfo(index, type, i, &rec) && HasChar(rec.id, sizeof rec.id, ':'))
                m_groupEntries.emplace_back(i, SymbolRecordText(rec.id, sizeof rec.id));
        }
        return;
    }
}

// ---- is the loaded content current? ------------------------------------------------------------------

BOOL CStockList::CompareLibraryList(int index, int type) {
    const int n = m_pListMgr->GetQVSymbolCount(index, type);
    // Group rows and items together must account for all library rows. This settles added or
    // removed rows before any record is compared.
    if (n != static_cast<int>(m_groupEntries.size()) + GetCount()) return FALSE;
    CStringArray ids;
    m_pListMgr->GetSymbolListIDs(index, type, ids);
    // i counts library rows and nextItem only symbols. With rows A, :G, B, row 2 is compared with
    // item 1.
    size_t nextItem = 0;
    for (int i = 0; i < n; ++i) {
        SymbolInfo rec{};
        if (!m_pListMgr->GetQVSymbolInfo(index, type, i, &rec)) return FALSE;
        if (HasChar(rec.id, sizeof rec.id, ':')) {
            auto it = std::find_if(m_groupEntries.begin(), m_groupEntries.end(),
                                   [i](const CStockListGroupEntry& e) { return e.first == i; });
            CString text = i < ids.GetSize() ? ids[i] : SymbolRecordText(rec.id, sizeof rec.id);
            const int colon = text.ReverseFind(':');
            if (colon >= 0) text.Delete(colon, 1);
            if (it == m_groupEntries.end() || strcasecmp(text, it->second) != 0) {
                RebuildGroupEntries();
                return FALSE;
            }
            continue;
        }
        if (nextItem >= m_items.size() || !SameSymbolRecord(rec, m_items[nextItem]->m_info)) return FALSE;
        ++nextItem;
    }
    return TRUE;
}

// Reads the source again and compares it with what is loaded. A changed name, order or record
// makes the list outdated, as does a source that can't be read.
BOOL CStockList::IsCurrent() {
    if (!m_pListMgr) return FALSE;
    const CString name = GetListName();
    auto findList = [&](int type, bool noCase) -> int {
        const int lists = m_pListMgr->GetQVSymbolListCount(type);
        for (int i = 0; i < lists; ++i) {
            QVSymbolListInfo info{};
            if (!m_pListMgr->GetQVSymbolListInfo(i, &info, type)) continue;
            const bool sameId = noCase ? strcasecmp(info.id, m_actualId.GetID()) == 0 : m_actualId.GetID() == info.id;
            const bool sameName = noCase ? strcasecmp(info.name, name) == 0 : name == info.name;
            if (sameId && sameName) return i;
        }
        return -1;
    };
    switch (m_requestedId.GetType()) {
    case LISTTYPE_DEFAULT: {
        int index = -1;
        QVSymbolListInfo info{};
        // The default is looked up again, so the list also counts as outdated when the user has
        // chosen another default list.
        if (!m_pListMgr->GetDefaultListIdx(&index) || index < 0 ||
            !m_pListMgr->GetQVSymbolListInfo(index, &info, LISTTYPE_USER))
            return FALSE;
        if (strcasecmp(info.id, m_actualId.GetID()) != 0 || strcasecmp(info.name, name) != 0) return FALSE;
        return CompareLibraryList(index, LISTTYPE_USER);
    }
    case LISTTYPE_USER:
    case LISTTYPE_TS: {
        const int index = findList(m_requestedId.GetType(), false);
        return index >= 0 && CompareLibraryList(index, m_requestedId.GetType());
    }
    case LISTTYPE_ALL: {
        SymbolInfo* records = nullptr;
        int count = 0;
        if (!m_pListMgr->GetSymbolInfos(-1, -1, &records, &count)) return FALSE;
        std::unique_ptr<SymbolInfo[]> owned(records);
        size_t next = 0;
        for (int i = 0; i < count; ++i) {
            if (HasChar(records[i].id, sizeof records[i].id, ':')) continue;
            if (next >= m_items.size() || !SameSymbolRecord(records[i], m_items[next]->m_info)) return FALSE;
            ++next;
        }
        // Catches symbols that vanished from the end: with 3 source records and 4 items all 3
        // match, but next is 3 and not 4.
        return next == m_items.size();
    }
    case LISTTYPE_ADHOC: {
        void* records = nullptr;
        int count = 0;
        // The records come back in the order of the requested ids, so they can be compared by
        // index once the counts agree.
        BOOL same = VDGetBaseAttrs(m_requestedId.GetID(), &records, &count, 1) && count == GetCount();
        for (int i = 0; same && i < count; ++i)
            same = SameSymbolRecord(static_cast<const QVBaseAttr*>(records)[i].info, m_items[static_cast<size_t>(i)]->m_info);
        if (records) VDFree(records);
        return same;
    }
    default: return FALSE;
    }
}

// Reloads the list if its source has changed. FALSE asks the caller to set up anew, and the
// present content may then already be gone, because Setup clears before it loads.
BOOL CStockList::Refresh() {
    if (IsCurrent()) return TRUE;
    // Items handed out with a quote subscription are not replaced under it.
    if (!m_pOwner || !m_pListMgr || m_quoteHandle != 0) return FALSE;
    // A copy, because Setup may write a replacement id into its argument, and m_requestedId is
    // assigned from that argument.
    CListID id = m_requestedId;
    const CListID actual = m_actualId;
    BOOL redirect = FALSE;
    if (!Setup(m_pOwner, m_pListMgr, &id, &redirect, FALSE) || redirect) return FALSE;
    // A default list that now resolves to another user list is reloaded but still reported as
    // FALSE.
    return m_actualId == actual ? TRUE : FALSE;
}

// ---- notifications ------------------------------------------------------------------------------

int CStockList::GetNotifyGroupType() const {
    // The group type that notifications carry for this kind of list. 0 means that group
    // notifications don't concern it, and MatchNotify rejects them.
    switch (m_requestedId.GetType()) {
    case LISTTYPE_GROUP: return 1;
    case LISTTYPE_SPECIAL: return 3;
    case LISTTYPE_GROUP2: return 101;
    default: return 0;
    }
}

// Drops the keys of the affected items, so that the next FetchQuotes creates them afresh. The
// result is 1 when at least one of them is in the given table.
int CStockList::MatchExchange(int exchId, CUIntArray* positions, const CStockTable& table) {
    int result = 0;
    char id[kIdWidth];
    for (int i = 0; i < GetCount(); ++i) {
        CStockListItem* item = m_items[static_cast<size_t>(i)];
        bool affected = item->m_info.exchId == exchId;
        if (!affected && item->m_info.exchId == 0 && m_pOwner) {
            int value = 0;
            CString full = item->GetFullId();
            affected = m_pOwner->LookUpSymbolGetInt(SYMFLD_EXCH, full, "", &value) && value >= 1;
        }
        if (!affected) continue;
        const size_t n = std::min<size_t>(FieldLength(item->m_info.id, sizeof item->m_info.id), 19);
        if (n == 0) continue;
        // Done before the table lookup, so the key goes even if the caller's table doesn't show
        // the symbol.
        item->DeleteKey();
        std::memcpy(id, item->m_info.id, n);
        id[n] = '\0';
        if (table.LookupFirst(id) >= 0) {
            result = 1;
            if (positions) table.LookupAll(id, positions);
        }
    }
    return result;
}

// Handles a notification that names up to ten symbols of one exchange. The first pass drops the
// keys of the named items and collects their ids; the second fetches all their records in one
// request and builds new keys. If the request fails, the items stay without keys until FetchQuotes
// makes them.
int CStockList::MatchSymbolChange(const VDSExchSymbolChange& change, CUIntArray* positions,
                                  const CStockTable& table) {
    // Checked before any field is read, since the count controls how far the loop goes into the
    // text.
    if (change.count < 1 || change.count > 10) return 0;
    int result = 0;
    CString request;
    std::vector<int> changed;
    char id[kIdWidth];
    for (int i = 0; i < GetCount(); ++i) {
        CStockListItem* item = m_items[static_cast<size_t>(i)];
        if (item->m_info.exchId != change.exchId) continue;
        const size_t len = std::min<size_t>(FieldLength(item->m_info.id, sizeof item->m_info.id), 19);
        if (len == 0) continue;
        for (int f = 0; f < change.count; ++f) {
            // The ids are packed 19 bytes apart without terminators, so field 2 starts at byte 38.
            const char* field = change.text + f * 19;
            const size_t flen = FieldLength(field, 19);
            if (flen < len || std::memcmp(field, item->m_info.id, len) != 0) continue;
            item->DeleteKey();
            std::memcpy(id, item->m_info.id, len);
            id[len] = '\0';
            request += id;
            request += ',';
            changed.push_back(i);
            if (table.LookupFirst(id) >= 0) {
                result = 1;
                if (positions) table.LookupAll(id, positions);
            }
            // One match is enough. A second would put the item into the request twice.
            break;
        }
    }
    if (changed.empty()) return result;
    // Removes the trailing comma, so that the request names as many ids as there are entries in
    // changed.
    request.Delete(request.GetLength() - 1, 1);
    void* records = nullptr;
    int count = 0;
    // Record k belongs to changed[k], an assignment that holds only if the service answered for
    // every id.
    if (VDGetBaseAttrs(request, &records, &count, 1) && records && count == static_cast<int>(changed.size())) {
        const auto* attrs = static_cast<const QVBaseAttr*>(records);
        const CString version = VersionKey();
        for (size_t k = 0; k < changed.size(); ++k) {
            CStockListItem* item = m_items[static_cast<size_t>(changed[k])];
            const SymbolInfo& rec = attrs[k].info;
            // A record without a name updates the other fields but leaves the item's id as it was.
            if (FieldLength(rec.name, sizeof rec.name) != 0) {
                item->m_info = rec;
            } else {
                item->m_info.exchId = rec.exchId;
                std::memcpy(item->m_info.code2, rec.code2, sizeof rec.code2);
                std::memcpy(item->m_info.name, rec.name, sizeof rec.name);
                item->m_info.value = rec.value;
            }
            auto key = std::make_unique<CStockKey>();
            if (key->Setup(item->GetFullId(), 0, &attrs[k], version, 1)) item->m_pKey = key.release();
        }
    }
    if (records) VDFree(records);
    return result;
}

// Tells whether a notification concerns this list and, if asked, which rows. A caller may pass its
// own table, for example to get positions in a different order; otherwise m_table is used. Results
// other than 0 mean yes.
int CStockList::MatchNotify(int kind, LPARAM data, CUIntArray* positions, const CStockTable* table) {
    const CStockTable& t = table ? *table : m_table;
    switch (kind) {
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
    case VDS_TICK:
    case VDS_TICK_RELOAD: {
        if (!data) return 0;
        // the record starts with the zero-terminated id (at most 19 characters)
        const char* rec = reinterpret_cast<const char*>(data);
        char id[kIdWidth];
        size_t n = 0;
        // Stops at 19 characters, so a record without a terminator can't overrun the buffer.
        while (n < 19 && rec[n]) {
            id[n] = rec[n];
            ++n;
        }
        id[n] = '\0';
        const int first = t.LookupFirst(id);
        if (first < 0) return 0;
        if (positions) t.LookupAll(id, positions);
        // Packs the first position into the upper 16 bits and sets the lowest bit. Position 3
        // gives 3 * 65536 + 1 = 196609, and position 0 gives 1, which stays distinct from no
        // match.
        return (first & 0xFFFF) * 65536 + 1;
    }
    case VDS_SYMBOL_TABLE: {
        if (!data) return 0;
        int16_t exchId = 0;
        // Copied bytewise, since nothing guarantees the alignment of the notification data.
        std::memcpy(&exchId, reinterpret_cast<const void*>(data), sizeof exchId);
        return MatchExchange(exchId, positions, t);
    }
    case VDS_EXCH_SYMBOL_CHANGE: {
        if (!data) return 0;
        VDSExchSymbolChange change;
        std::memcpy(&change, reinterpret_cast<const void*>(data), sizeof change);
        return MatchSymbolChange(change, positions, t);
    }
    case VDS_GROUP_TYPE:
    case VDS_GROUP: {
        if (!data) return 0;
        int16_t groupType = 0;
        std::memcpy(&groupType, reinterpret_cast<const void*>(data), sizeof groupType);
        if (groupType != GetNotifyGroupType() || GetNotifyGroupType() == 0) return 0;
        if (kind == VDS_GROUP_TYPE) return 1;
        // The group name follows the two bytes of the group type.
        const char* name = reinterpret_cast<const char*>(data) + 2;
        CString group = m_requestedId.GetID();
        // Only the part of the list id before the first comma is compared with the name.
        const int comma = group.Find(',');
        if (comma >= 0) group = group.Left(comma);
        return group == name ? 1 : 0;
    }
    case 32:
    case 34:
        // Here data is the exchange id itself and not a pointer, so 0 is not tested as null.
        for (const CStockListItem* item : m_items)
            if (item->m_info.exchId == static_cast<int>(data)) return 1;
        return 0;
    case 33: return 1;
    default: return 0;
    }
}

// ---- quotes ---------------------------------------------------------------------------------

BOOL CStockList::SubscribeQuotes(const char* ids, int flags) {
    if (ids && *ids) {
        if (!m_quoteHandle) {
            m_quoteHandle = VDAddQuote(ids, flags, 1);
            return m_quoteHandle != 0;
        }
        return VDUpdateQuote(m_quoteHandle, ids, flags, 1);
    }
    if (m_quoteHandle) VDRemoveQuote(m_quoteHandle, flags, 1);
    m_quoteHandle = 0;
    return TRUE;
}

BOOL CStockList::Subscribe(const int* selection, int count, int flags) {
    CString text;
    // An empty text is refused here, because SubscribeQuotes would take it as a request to cancel
    // the subscription.
    if (!JoinIds(selection, count, text) || text.IsEmpty()) return FALSE;
    return SubscribeQuotes(text, flags);
}

// Brings the quotes of the selected items, or of all, up to date with at most two requests: one
// for missing keys, one for stale quotes. Items without a dot in the id are passed over. With
// force, quotes that are still valid are fetched too.
BOOL CStockList::FetchQuotes(const int* selection, int count, BOOL force) {
    const int used = selection ? std::min(count, GetCount()) : GetCount();
    auto itemAt = [&](int k) { return GetItem(selection ? selection[k] : k); };
    auto hasDot = [](const CStockListItem* item) {
        return std::memchr(item->m_info.id, '.', FieldLength(item->m_info.id, sizeof item->m_info.id)) != nullptr;
    };
    const CString version = VersionKey();

    // 1. keys for the items that have none
    std::vector<CStockListItem*> fresh;
    CString text;
    for (int k = 0; k < used; ++k) {
        CStockListItem* item = itemAt(k);
        if (item && !item->m_pKey && hasDot(item)) {
            // The comma depends on fresh and not on k, because items passed over before must not
            // leave an empty entry.
            if (!fresh.empty()) text += ',';
            text += item->GetFullId();
            fresh.push_back(item);
        }
    }
    if (!fresh.empty()) {
        void* records = nullptr;
        int n = 0;
        // Records are assigned to items by index, so a different count makes the whole answer
        // unusable.
        const BOOL ok = VDGetBaseAttrs(text, &records, &n, 1) && records && n == static_cast<int>(fresh.size());
        int made = 0;
        for (int i = 0; ok && i < n; ++i) {
            auto key = std::make_unique<CStockKey>();
            if (key->Setup(fresh[static_cast<size_t>(i)]->GetFullId(), 0, static_cast<const QVBaseAttr*>(records) + i,
                           version, 1)) {
                fresh[static_cast<size_t>(i)]->m_pKey = key.release();
                ++made;
            }
        }
        if (records) VDFree(records);
        // Some failed keys are tolerated, and those items simply get no quote. Not one new key out
        // of the request counts as failure.
        if (!ok || made == 0) return FALSE;
    }

    // 2. the items whose quote is stale
    std::vector<CStockListItem*> stale;
    for (int k = 0; k < used; ++k) {
        CStockListItem* item = itemAt(k);
        if (item && item->m_pKey && (force || !item->m_pKey->IsQuoteValid()) && hasDot(item)) stale.push_back(item);
    }
    if (stale.empty()) return TRUE;

    // 3. one request block: 19-byte id, 96-byte quote attributes, L bytes of quote
    struct Entry {
        QVQuoteAttr attr;
        int length;
        size_t offset;
    };
    std::vector<Entry> entries;
    size_t total = 0;
    for (CStockListItem* item : stale) {
        Entry e{};
        // An item that can't tell its quote length still gets an entry, with room for id and
        // attributes alone.
        if (!item->m_pKey->GetQuoteAttrAndLength(&e.attr, &e.length) || e.length < 0) e.length = 0;
        e.offset = total;
        // 115 is the 19-byte id plus 96 bytes of attributes. With quote lengths 10 and 20 the
        // offsets are 0 and 125, and the total is 260.
        total += 115 + static_cast<size_t>(e.length);
        entries.push_back(e);
    }
    // Zero-filled, so ids shorter than 19 bytes are padded.
    std::vector<char> block(total, 0);
    for (size_t i = 0; i < stale.size(); ++i) {
        const CString id = stale[i]->GetFullId();
        std::memcpy(block.data() + entries[i].offset, static_cast<const char*>(id), std::min(19, id.GetLength()));
        std::memcpy(block.data() + entries[i].offset + 19, &entries[i].attr, sizeof(QVQuoteAttr));
    }
    // 4. one call for all of them
    if (!VDGetQuote(block.data(), static_cast<int>(total), static_cast<int>(entries.size()), version)) return FALSE;
    BOOL all = TRUE;
    for (size_t i = 0; i < stale.size(); ++i) {
        const Entry& e = entries[i];
        // the key reads the quote where the service keeps it and takes no
        // copy of the block
        QVQuoteAttr attr;
        // Copied out because the attributes start at byte 19 of an entry, where they aren't
        // aligned.
        std::memcpy(&attr, block.data() + e.offset + 19, sizeof attr);
        if (!stale[i]->m_pKey->SetQuoteData(&attr, block.data() + e.offset + 115, e.length, FALSE)) all = FALSE;
    }
    return all;
}

BOOL CStockList::GetExtendedAttr(int fieldKind, CStringArray& out, const CUIntArray& positions) {
    CString ids;
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        const CStockListItem* item = GetItem(static_cast<int>(i));
        if (!item) break;
        if (i) ids += ',';
        ids += item->GetFullId();
    }
    // The field kind selects the attribute group to request and the part to extract from its text.
    // 153, 154 and 162 share group 9 and differ in the part: 154 takes V2.
    int group = -1;
    const char* sub = "V1";
    switch (fieldKind) {
    case 152: group = 11; break;
    case 153: group = 9; break;
    case 154: group = 9; sub = "V2"; break;
    case 159:
    case 160: group = 12; break;
    case 162: group = 9; sub = "V3"; break;
    default: break;
    }
    void* records = nullptr;
    int count = 0;
    if (!VDGetExtendAttr(ids, group, &records, &count)) {
        if (records) VDFree(records);
        return FALSE;
    }
    const char* rec = static_cast<const char*>(records);
    // Each record has 130 bytes, with the text in the 128 bytes from byte 2 on.
    for (int i = 0; rec && i < count; ++i, rec += 130) {
        CString text(rec + 2, static_cast<int>(FieldLength(rec + 2, 128)));
        // An empty attribute becomes the placeholder text before parsing, so out still receives
        // one value per record.
        if (text.IsEmpty()) text = "--";
        CString value;
        CStockKey::ParseExtAttr(text, sub, value);
        out.Add(value);
    }
    if (records) VDFree(records);
    return TRUE;
}

// ---- editing a user list ------------------------------------------------------------------------

BOOL CStockList::DeleteSymbol(const char* listId, int libraryPos, int itemPos) {
    if (m_requestedId.GetType() != LISTTYPE_USER || !m_pListMgr) return FALSE;
    if (!m_pListMgr->DeleteSymbolList(listId, libraryPos)) return FALSE;
    // Removing a row shifts the library positions of the group rows behind it.
    RebuildGroupEntries();
    // An item position out of range is tolerated: the library row is gone, and the loaded items
    // stay.
    if (itemPos >= 0 && itemPos < GetCount()) {
        delete m_items[static_cast<size_t>(itemPos)];
        m_items.erase(m_items.begin() + itemPos);
    }
    BuildIdTable();
    return TRUE;
}

namespace {
// Index of a list of a type by its id text, -1 when none.
int ListIndexOf(const CQVSymbolListMgr* mgr, const char* id, int type) {
    const int lists = mgr->GetQVSymbolListCount(type);
    for (int i = 0; i < lists; ++i) {
        QVSymbolListInfo info{};
        if (mgr->GetQVSymbolListInfo(i, &info, type) && std::strcmp(info.id, id ? id : "") == 0) return i;
    }
    return -1;
}
} // namespace

namespace {
// The user's default list (type 0) is one of the user's lists (type 1).
bool IsUserList(const CListID& id) { return id.GetType() == LISTTYPE_USER || id.GetType() == LISTTYPE_DEFAULT; }
} // namespace

// Adds the symbol to the library list, then reads the new row back to get its full record. If
// reading back fails, the result is FALSE although the library already holds the symbol.
BOOL CStockList::InsertSymbol(const char* listId, int libraryPos, int itemPos, const char* symbol, BOOL insert) {
    if (!IsUserList(m_requestedId) || !m_pListMgr) return FALSE;
    if (!m_pListMgr->InsertSymbolList(listId, libraryPos, symbol, insert)) return FALSE;
    RebuildGroupEntries();
    // Without insert the symbol goes behind the given row, so both positions move on by one: 2 and
    // 1 become 3 and 2. In an empty list there is no row to go behind.
    if (!insert && GetCount() > 0) {
        ++libraryPos;
        ++itemPos;
    }
    SymbolInfo rec{};
    const int index = ListIndexOf(m_pListMgr, listId, LISTTYPE_USER);
    if (index < 0 || !m_pListMgr->GetQVSymbolInfo(index, LISTTYPE_USER, libraryPos, &rec)) return FALSE;
    auto* item = new CStockListItem(rec);
    // Keeps the iterator below within the vector whatever position the caller passed.
    itemPos = std::clamp(itemPos, 0, GetCount());
    m_items.insert(m_items.begin() + itemPos, item);
    BuildIdTable();
    return TRUE;
}

// Here itemPos must be valid from the start, and it is checked before the library is touched.
BOOL CStockList::ReplaceSymbol(const char* listId, int libraryPos, int itemPos, const char* symbol) {
    if (!IsUserList(m_requestedId) || !m_pListMgr || itemPos < 0 || itemPos >= GetCount()) return FALSE;
    if (!m_pListMgr->ReplaceSymbolList(listId, libraryPos, symbol)) return FALSE;
    SymbolInfo rec{};
    const int index = ListIndexOf(m_pListMgr, listId, LISTTYPE_USER);
    if (index < 0 || !m_pListMgr->GetQVSymbolInfo(index, LISTTYPE_USER, libraryPos, &rec)) return FALSE;
    // The old item goes together with its key; the new one has none until the next FetchQuotes.
    delete m_items[static_cast<size_t>(itemPos)];
    m_items[static_cast<size_t>(itemPos)] = new CStockListItem(rec);
    BuildIdTable();
    return TRUE;
}

// Both item positions are checked before the library is changed, so a refused call alters nothing.
// Swapping the pointers moves the keys along with their symbols.
BOOL CStockList::SwapSymbols(const char* listId, int libraryA, int libraryB, int itemA, int itemB) {
    if (m_requestedId.GetType() != LISTTYPE_USER || !m_pListMgr) return FALSE;
    if (itemA == itemB || itemA < 0 || itemB < 0 || itemA >= GetCount() || itemB >= GetCount()) return FALSE;
    if (!m_pListMgr->SwapSymbolList(listId, libraryA, libraryB)) return FALSE;
    std::swap(m_items[static_cast<size_t>(itemA)], m_items[static_cast<size_t>(itemB)]);
    BuildIdTable();
    return TRUE;
}

// Only a user's list is saved; the symbol library writes every user list.
BOOL CStockList::SaveSymbolList() { return IsUserList(m_requestedId) && m_pListMgr ? m_pListMgr->SaveSymbolList() : FALSE; }
