// CStockKey: stored data, information tables, extended attributes, history,
// server indicator data, past days, copies and per-symbol integers.
#include "qvstock/stockkey.h"

#include "format.h"
#include "win32/files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

struct SharedTables {
    std::map<int, CArray<CStringArray>> info;
    std::vector<QVExchRecord> exchanges;
    // Kept apart from the list, so that a source with no exchanges counts as loaded and is not
    // asked again on each read.
    bool exchangesLoaded = false;
};

// One set for the whole process, built on first use and shared by the CStockKey objects.
SharedTables& Tables() {
    static SharedTables t;
    return t;
}

} // namespace

// ---- stored data ---------------------------------------------------------------------------

BOOL CStockKey::UpdateDBData(int kind, const char* text) {
    if (!m_data) return FALSE;
    qv::IQuoteSource* source = qv::GetQuoteSource();
    // A key holding its own copy (see fnDupCopy) does not ask the source, so its data stays as it
    // was copied.
    if (!source || m_owned) return FALSE;
    std::string t = text ? text : "";
    if (kind == DB_PROFILE) {
        // A block the key holds is there already: only a new one is announced.
        if (m_blocks.count({kind, t})) return TRUE;
        m_blocks[{kind, t}] = qv::detail::ProfileBody(m_data->Static());
        source->QueueSymbolNotify(VDS_DB_DATA, *m_data, kind, 0);
        return TRUE;
    }
    // Fetched into a local first: when the source fails, the records already held stay as they
    // were.
    DBCache cache;
    if (!source->DBData(*m_data, kind, t, cache.items, &cache.date)) return FALSE;
    m_db[{kind, t}] = std::move(cache);
    // The date is read from the stored entry, since cache has been moved from by now.
    source->QueueSymbolNotify(VDS_DB_DATA, *m_data, kind, m_db[{kind, t}].date);
    return TRUE;
}

// Loads the records on first use, without the notification that UpdateDBData sends. An empty
// answer is kept and not asked for again; a failed one is not kept, so the next call tries once
// more.
int CStockKey::GetDBItemCount(int kind, const char* text) const {
    if (!m_data) return 0;
    std::string t = text ? text : "";
    auto it = m_db.find({kind, t});
    if (it == m_db.end()) {
        qv::IQuoteSource* source = qv::GetQuoteSource();
        if (!source || m_owned) return 0;
        DBCache cache;
        if (!source->DBData(*m_data, kind, t, cache.items, &cache.date)) return 0;
        it = m_db.emplace(std::make_pair(kind, t), std::move(cache)).first;
    }
    return static_cast<int>(it->second.items.size());
}

// The count call does the loading. An index inside its range proves that the entry exists, so the
// find below needs no check. The pointer leads into the cache and is lost when UpdateDBData or
// ReleaseDBData replaces or drops the entry.
const CStringArray* CStockKey::GetDBItemStringArrayAt(int kind, int index, const char* text) const {
    if (index < 0 || index >= GetDBItemCount(kind, text)) return nullptr;
    auto it = m_db.find({kind, text ? text : ""});
    return &it->second.items[static_cast<size_t>(index)].texts;
}

int CStockKey::GetDBItemDateAt(int kind, int index, const char* text) const {
    if (index < 0 || index >= GetDBItemCount(kind, text)) return QV_MISSING;
    auto it = m_db.find({kind, text ? text : ""});
    return it->second.items[static_cast<size_t>(index)].date;
}

int CStockKey::GetDBDataDate(int kind, const char* text) const {
    // Called for its side effect of loading the records; the count itself is not needed.
    GetDBItemCount(kind, text);
    auto it = m_db.find({kind, text ? text : ""});
    return it == m_db.end() ? QV_MISSING : it->second.date;
}

// Serves the profile text and builds it from the key's static data on first request. No source is
// involved, so this works for copied keys too, unlike UpdateDBData.
BOOL CStockKey::GetDBBlockData(int kind, CString& text, const char* filter) {
    text.Empty();
    if (!m_data || m_fixPage >= 0 || kind != DB_PROFILE) return FALSE;
    std::string t = filter ? filter : "";
    auto it = m_blocks.find({kind, t});
    // A block that is held is returned as first built, even if the static data has changed since;
    // ReleaseDBData drops it so that it can be built afresh.
    if (it == m_blocks.end()) it = m_blocks.emplace(std::make_pair(kind, t), qv::detail::ProfileBody(m_data->Static())).first;
    text = it->second.c_str();
    return TRUE;
}

BOOL CStockKey::ReleaseDBData(int kind, const char* filter) {
    std::pair<int, std::string> k{kind, filter ? filter : ""};
    bool freed = m_blocks.erase(k) > 0;
    // The erase stands left of the ||, so the records are freed even when a block was freed
    // already.
    freed = m_db.erase(k) > 0 || freed;
    return freed ? TRUE : FALSE;
}

// ---- information tables -----------------------------------------------------------------------

namespace {
// Valid types run from 1 to QV_INFO_TYPE_COUNT - 1. The rows arrive in a local list, so a failed
// load leaves the old table in use.
BOOL LoadInfo(int type) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source || type <= 0 || type >= QV_INFO_TYPE_COUNT) return FALSE;
    std::vector<CStringArray> rows;
    if (!source->InfoTable(type, rows)) return FALSE;
    CArray<CStringArray>& table = Tables().info[type];
    // The table is refilled in place, so a table pointer from GetInfoArray survives a reload, but
    // references to its old rows do not.
    table.RemoveAll();
    for (auto& r : rows) table.Add(r);
    return TRUE;
}
} // namespace

// Loads a table and announces it (notification kind 11).
BOOL CStockKey::AddInfoData(int type) {
    if (!LoadInfo(type)) return FALSE;
    qv::GetQuoteSource()->QueueValueNotify(VDS_INFO_DATA, type);
    return TRUE;
}

// Pointers handed out by GetInfoArray for this type end here. The next read loads the table again,
// as it also does after FreeInfoData.
BOOL CStockKey::RemoveInfoData(int type) { return Tables().info.erase(type) > 0; }
// Reloads a table without announcing it.
BOOL CStockKey::SetInfoData(int type) { return LoadInfo(type); }
void CStockKey::FreeInfoData() { Tables().info.clear(); }

// Returns the shared table and loads it when it is not there yet. The result belongs to the store
// and must not be freed by the caller.
const CArray<CStringArray>* CStockKey::GetInfoArray(int type) {
    auto& info = Tables().info;
    auto it = info.find(type);
    if (it == info.end()) {
        qv::IQuoteSource* source = qv::GetQuoteSource();
        std::vector<CStringArray> rows;
        if (!source || type <= 0 || type >= QV_INFO_TYPE_COUNT || !source->InfoTable(type, rows)) return nullptr;
        // The entry is created after the load has succeeded; otherwise a failure would leave an
        // empty table that later calls take for a loaded one.
        CArray<CStringArray>& table = info[type];
        for (auto& r : rows) table.Add(r);
        return &table;
    }
    return &it->second;
}

// Copies the rows out, so the result does not depend on later reloads or removals of the shared
// table.
BOOL CStockKey::GetInfoData(int type, QVInfoData& out) {
    out.RemoveAll();
    const CArray<CStringArray>* table = GetInfoArray(type);
    if (!table) return FALSE;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) out.Add(table->GetAt(i));
    return TRUE;
}

// Copies the first row whose first cell equals code. A positive cols fixes the length of the
// result; zero or less takes the row as it is.
BOOL CStockKey::GetInfoStringArray(int type, const char* code, CStringArray& out, const char* symbolId, int cols) {
    (void)symbolId;
    out.RemoveAll();
    const CArray<CStringArray>* table = GetInfoArray(type);
    if (!table || !code) return FALSE;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& row = table->GetAt(i);
        // The size test comes first because an empty row has no cell 0 to compare.
        if (row.GetSize() == 0 || row.GetAt(0) != code) continue;
        INT_PTR n = cols > 0 ? std::min<INT_PTR>(cols, row.GetSize()) : row.GetSize();
        for (INT_PTR k = 0; k < n; ++k) out.Add(row.GetAt(k));
        // Pads short rows: a row of 3 cells with cols 5 gets 2 empty texts, so callers can index
        // up to cols - 1.
        for (INT_PTR k = n; k < cols; ++k) out.Add(CString());
        return TRUE;
    }
    return FALSE;
}

BOOL CStockKey::SetExchInfo() {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!source) return FALSE;
    // Emptying and refilling the list invalidates a pointer that GetExchInfo gave out earlier.
    Tables().exchanges.clear();
    source->Exchanges(Tables().exchanges);
    Tables().exchangesLoaded = true;
    return TRUE;
}

void CStockKey::FreeExchInfo() {
    Tables().exchanges.clear();
    Tables().exchangesLoaded = false;
}

const void* CStockKey::GetExchInfo(int* count) {
    // Without a source the loaded flag stays false, so the next call tries again. count is set
    // even when the result is null.
    if (!Tables().exchangesLoaded) SetExchInfo();
    if (count) *count = static_cast<int>(Tables().exchanges.size());
    return Tables().exchanges.empty() ? nullptr : Tables().exchanges.data();
}

// Symbol-type and indicator tables are built into the library.
BOOL CStockKey::SetSymbolTypeInfo() { return TRUE; }
void CStockKey::FreeSymbolTypeInfo() {}
BOOL CStockKey::SetTADataInfo() { return TRUE; }
void CStockKey::FreeTADataInfo() {}

// ---- extended attributes ------------------------------------------------------------------------

BOOL CStockKey::GetExtendAttr(int group, CString& text) const {
    // Emptied first, so a missing group leaves no old text behind. The first entry with the group
    // number wins.
    text.Empty();
    if (!m_data) return FALSE;
    for (const auto& a : m_data->extAttrs) {
        if (a.first == group) {
            text = a.second.c_str();
            return TRUE;
        }
    }
    return FALSE;
}

// Looks up one item in "name=value;name=value" text, ignoring the case of the name. From
// "a=1;lot=1000" the item "LOT" gives "1000". Blanks are not trimmed, and an item with nothing
// after its '=' is found with an empty value.
BOOL CStockKey::ParseExtAttr(const char* text, const char* item, CString& value) {
    value.Empty();
    if (!text || !item || !*item) return FALSE;
    size_t itemLen = std::strlen(item);
    const char* p = text;
    while (*p) {
        const char* end = std::strchr(p, ';');
        size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // The length test comes first and keeps the look at p[itemLen] inside the current item.
        // The '=' test stops "lot" from matching "lots=5".
        if (len > itemLen && p[itemLen] == '=' && strncasecmp(p, item, itemLen) == 0) {
            value = CString(p + itemLen + 1, static_cast<int>(len - itemLen - 1));
            return TRUE;
        }
        if (!end) break;
        p = end + 1;
    }
    return FALSE;
}

BOOL CStockKey::GetExtAttrField(int group, const char* item, CString& value) const {
    CString text;
    if (!GetExtendAttr(group, text)) {
        value.Empty();
        return FALSE;
    }
    return ParseExtAttr(text, item, value);
}

BOOL CStockKey::GetExtAttrIntField(int group, const char* item, int& value) const {
    CString v;
    if (!GetExtAttrField(group, item, v) || v.IsEmpty()) return FALSE;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    // No digits at all means failure and leaves value untouched; digits followed by other text
    // count, so "12abc" gives 12.
    if (end == v.GetString()) return FALSE;
    value = static_cast<int>(n);
    return TRUE;
}

// ---- history ------------------------------------------------------------------------------------

int CStockKey::GetNewHistData(int freq, int date, int time, int count, int skip, QVHistData** out,
                              BOOL bOldestFirst, BOOL bWithToday) {
    (void)bWithToday;
    // Set to null before the checks, so the caller can test the pointer after a return of 0.
    if (out) *out = nullptr;
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!m_data || !out || !source || count <= 0) return 0;
    std::vector<QVHistData> bars;
    int n = source->HistBars(*m_data, freq, date, time, count, skip < 0 ? 0 : skip, bars);
    if (n <= 0) return 0;
    // The source's order is taken as oldest first, so it is turned round for callers who want the
    // newest bar first.
    if (!bOldestFirst) std::reverse(bars.begin(), bars.end());
    *out = new QVHistData[bars.size()];
    // The array comes from new[] and passes to the caller, who must release it with delete[].
    std::copy(bars.begin(), bars.end(), *out);
    return static_cast<int>(bars.size());
}

int CStockKey::GetHistDataCount(int freq) const {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    return m_data && source ? source->HistCount(*m_data, freq) : 0;
}

int CStockKey::GetHistAckDate(int freq) const {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    return m_data && source ? source->HistAckDate(*m_data, freq) : 0;
}

// The history counts volumes in the symbol's volume unit (lots of a Taiwan
// share, contracts, index units), the unit that charts show and the quote's
// volume fields count in: one history unit is one shown unit at every
// frequency. (The shares in a lot are the symbol table's lot size.)
int CStockKey::GetDBLotSize(int freq) const {
    (void)freq;
    return 1;
}

// Returns the array of GetNewHistData directly, under the same ownership. Take care with the
// arguments: skip comes before count here, but after it in GetNewHistData.
QVHistData* CStockKey::GetNewKData(int freq, int date, int time, int skip, int count, BOOL bOldestFirst,
                                   BOOL bWithToday, int* outCount) {
    QVHistData* out = nullptr;
    int n = GetNewHistData(freq, date, time, count, skip, &out, bOldestFirst, bWithToday);
    if (outCount) *outCount = n;
    return out;
}

// Fetches ticks by date; the time and today arguments have no effect. Order, ownership and the
// null result on failure are as in GetNewHistData.
int CStockKey::GetNewTickData(int date, int time, int count, int skip, QVHistTick** out, BOOL bOldestFirst,
                              BOOL bWithToday) {
    (void)time;
    (void)bWithToday;
    if (out) *out = nullptr;
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!m_data || !out || !source || count <= 0) return 0;
    std::vector<QVHistTick> ticks;
    int n = source->HistTicks(*m_data, date, count, skip < 0 ? 0 : skip, ticks);
    if (n <= 0) return 0;
    if (!bOldestFirst) std::reverse(ticks.begin(), ticks.end());
    *out = new QVHistTick[ticks.size()];
    std::copy(ticks.begin(), ticks.end(), *out);
    return static_cast<int>(ticks.size());
}

// Registers nothing: it answers whether the key is set and the frequency has a known base, and
// RemoveHistDataType gives the same answer.
BOOL CStockKey::AddHistDataType(int freq) { return m_data && QVBaseFrequency(freq) > 0; }
BOOL CStockKey::RemoveHistDataType(int freq) { return m_data && QVBaseFrequency(freq) > 0; }
BOOL CStockKey::IsAdjustDataAvailable() const {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    return m_data && source && source->HasAdjustments(*m_data) ? TRUE : FALSE;
}
BOOL CStockKey::IsServerSupport(int freq) const { return m_data && QVBaseFrequency(freq) > 0; }
int CStockKey::beta_From(int freq, BOOL toChart) {
    (void)toChart;
    return freq;     // the library numbers frequencies as the charts do
}

// ---- server indicator data ------------------------------------------------------------------------

BOOL CStockKey::IsTADataTypeSupported(int type, int freq, int* format) const {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    int f = 0;
    BOOL ok = m_data && source && source->TASupported(*m_data, type, freq, &f);
    // The format is reported as 0 when unsupported, whatever the source wrote into f.
    if (format) *format = ok ? f : 0;
    return ok;
}

// Packs indicator records into one raw block for the caller. Each record has a 4-byte date, 4 zero
// bytes and then fmt doubles from offset 8.
int CStockKey::GetNewTAData(int type, int freq, const char* text, int endDate, int count, void** out, int* format,
                            BOOL bOldestFirst) {
    if (out) *out = nullptr;
    if (format) *format = 0;
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!m_data || !out || !source || count <= 0) return 0;
    std::vector<double> values;
    std::vector<int> dates;
    int fmt = 0;
    int n = source->TARecords(*m_data, type, freq, text ? text : "", endDate, count, values, dates, &fmt);
    // A format outside 1 to 4 is refused, since it sets the record size and the number of doubles
    // copied below.
    if (n <= 0 || fmt < 1 || fmt > 4) return 0;
    // One double makes a record of 16 bytes and four make 40, so the doubles stay on 8-byte
    // boundaries.
    const size_t size = 8 + 8 * static_cast<size_t>(fmt);
    // Allocated as char[] but handed out as void*, so it must be cast back to char* before
    // delete[].
    char* block = new char[size * static_cast<size_t>(n)];
    std::memset(block, 0, size * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // For newest first the records are read from the end: with n = 5, output 0 takes source
        // record 4.
        int src = bOldestFirst ? i : n - 1 - i;
        char* rec = block + size * static_cast<size_t>(i);
        std::memcpy(rec, &dates[static_cast<size_t>(src)], 4);
        // The values lie one record after another, so with fmt 2 record 3 starts at values[6].
        std::memcpy(rec + 8, &values[static_cast<size_t>(src) * static_cast<size_t>(fmt)], 8 * static_cast<size_t>(fmt));
    }
    *out = block;
    if (format) *format = fmt;
    return n;
}

BOOL CStockKey::AddTADataType(int type, int freq, const char* text) {
    (void)text;
    return IsTADataTypeSupported(type, freq, nullptr);
}

BOOL CStockKey::RemoveTADataType(int type, int freq, const char* text) {
    (void)type;
    (void)freq;
    (void)text;
    // Adding an indicator type keeps nothing on the key, so there is nothing to remove and a set
    // key is enough for success.
    return m_data != nullptr;
}

// ---- one past day ---------------------------------------------------------------------------------

BOOL CStockKey::AddHistDailyDataRequest(int freq, int date) {
    qv::IQuoteSource* source = qv::GetQuoteSource();
    if (!m_data || !source || m_owned) return FALSE;
    HistDay day;
    // The past day gets its own SymbolData with the same static data, which leaves the key's
    // current quote and ticks untouched.
    day.data = std::make_unique<qv::SymbolData>(m_data->Static());
    if (!source->PastDay(*m_data, date, *day.data)) return FALSE;
    // Stored once the source has filled it. A day loaded earlier under the same date is replaced,
    // and m_histDate follows the latest load.
    m_histDays[date] = std::move(day);
    m_histDate = date;
    // The day can already be read when this is queued. freq plays no part in the loading; it is
    // passed on to the receivers of the notification.
    source->QueueSymbolNotify(VDS_HIST_DAY, *m_data, freq, date);
    return TRUE;
}

BOOL CStockKey::UpdateHistDailyData(int date) { return AddHistDailyDataRequest(FREQ_TICK, date); }

void CStockKey::ClearHistDailyData() {
    m_histDays.clear();
    m_histDate = 0;
}

// Works on the day loaded last and returns its number of ticks, which is one past the last valid
// index. After ClearHistDailyData it is 0.
int CStockKey::GetHistDailyTickCurrentIndex(int kind) const { return GetHistDailyTickCount(m_histDate, kind); }

int CStockKey::GetHistDailyField(int date, int fid) const {
    auto it = m_histDays.find(date);
    return it == m_histDays.end() ? QV_MISSING : it->second.data->Field(fid);
}

int CStockKey::GetHistDailyFieldString(int date, int fid, CString& text, int flag) const {
    auto it = m_histDays.find(date);
    if (it == m_histDays.end()) {
        text = "--";
        return QV_MISSING;
    }
    int v = it->second.data->Field(fid);
    // Formatted with the static data stored with that day, not with the key's present data.
    qv::detail::FormatValue(it->second.data->Static(), fid, v, text, flag);
    return v;
}

int CStockKey::GetHistDailyTickCount(int date, int kind) const {
    auto it = m_histDays.find(date);
    if (it == m_histDays.end()) return 0;
    const qv::TickSeries* s = it->second.data->Ticks(kind);
    return s ? s->Count() : 0;
}

int CStockKey::GetHistDailyTickField(int date, int kind, int index, int fid) const {
    auto it = m_histDays.find(date);
    if (it == m_histDays.end()) return QV_MISSING;
    const qv::TickSeries* s = it->second.data->Ticks(kind);
    if (!s || index < 0 || index >= s->Count()) return QV_MISSING;
    int c = s->Column(fid);
    // Unknown columns and text columns both read as QV_MISSING, since a text has no integer value
    // to return.
    return c < 0 || s->IsText(c) ? QV_MISSING : s->Get(index, c);
}

// The "--" text is set here for a day that is not loaded. For a loaded day with a bad index the
// formatter receives QV_MISSING and decides the text.
int CStockKey::GetHistDailyTickFieldString(int date, int kind, int index, int fid, CString& text, int flag) const {
    int v = GetHistDailyTickField(date, kind, index, fid);
    auto it = m_histDays.find(date);
    if (it == m_histDays.end()) {
        text = "--";
        return QV_MISSING;
    }
    qv::detail::FormatValue(it->second.data->Static(), fid, v, text, flag);
    return v;
}

// The date merely has to be loaded; the times come from the key's own trading sessions. -1 marks a
// day that is not held.
int CStockKey::GetHistDailyTimeSection(int date, int i) const {
    if (m_histDays.find(date) == m_histDays.end()) return -1;
    return GetTradeTime(i);
}

// ---- copies --------------------------------------------------------------------------------------

BOOL CStockKey::fnDupCopy(const CStockKey& source) {
    // Copying onto itself must stop here, because Reset below would drop the very data to be
    // copied.
    if (&source == this) return FALSE;
    if (!source.m_data) return FALSE;
    auto copy = std::make_shared<qv::SymbolData>(source.m_data->Static());
    // The copy is complete before Reset runs, and the flags are set after it, so that Reset cannot
    // undo them.
    copy->CopyFrom(*source.m_data);
    Reset();
    m_data = std::move(copy);
    qv::NoteSetup();
    // Marks the data as the key's own: from here on UpdateDBData, GetDBItemCount and
    // AddHistDailyDataRequest no longer turn to the source.
    m_owned = true;
    m_subscribed = false;
    m_takenQuote = source.m_takenQuote;
    m_takenTick = source.m_takenTick;
    m_takenRows = source.m_takenRows;
    return TRUE;
}

// The broker queue of a Hong Kong stock is served in its stepped layout.
int CStockKey::ModifyHKTickID(int kind) const {
    if (kind == TICK_BROKER_QUEUE && m_data && m_data->Static().exchId == 12) return TICK_BROKER_STEPS;
    return kind;
}

// Uses nothing but the symbol id in attr. A key already on that symbol is left alone; otherwise it
// is set up anew.
BOOL CStockKey::SetQuoteData(const QVQuoteAttr* attr, const void* data, int length, BOOL own) {
    (void)data;
    (void)length;
    (void)own;
    if (!attr) return FALSE;
    if (m_data && IsMyID(attr->id)) return TRUE;
    // The id is copied as 20 raw bytes, which may fill the field without a terminator, so a 21st
    // byte closes the string.
    char id[21];
    std::memcpy(id, attr->id, 20);
    id[20] = '\0';
    return Setup(id);
}

CString CStockKey::GetEMGStockTitleUnit() const {
    if (!m_data || m_data->Static().symbolType != 12) return CString();
    return CString("股");
}

// ---- integers kept per symbol type and per symbol ------------------------------------------------------

namespace {

// An in-memory copy of one "key=number" file. The mutex covers loading, reading and changing, and
// the set methods change memory alone until an update method writes the file.
struct IntStore {
    std::mutex mu;
    std::string loadedFrom;     // the file read last: a new user data folder reads its own
    std::map<std::string, int> values;
};

IntStore& TypeStore() {
    static IntStore s;
    return s;
}

IntStore& SymbolStore() {
    static IntStore s;
    return s;
}

std::string StorePath(const char* name) { return win32::HomeFolder() + "/Data/" + name; }

// Reads the file once per path; the caller must hold s.mu. When the home folder changes, the
// values in memory are replaced, so changes meant for the old folder must be saved before that.
void Load(IntStore& s, const char* name) {
    std::string path = StorePath(name);
    if (s.loadedFrom == path) return;
    // Noted before the read, so a file that does not exist yet is tried once and the store simply
    // starts empty.
    s.loadedFrom = path;
    s.values.clear();
    std::string text;
    if (!win32::ReadWholeFile(path, text)) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Splits at the last '=': "9|lot=1000" gives the key "9|lot" and the value 1000. Lines
        // without '=' or with nothing before it are skipped.
        size_t eq = line.rfind('=');
        if (eq != std::string::npos && eq > 0) s.values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        pos = end + 1;
    }
}

// Writes the whole map, so the store must have been loaded first or the entries on disk would be
// lost. The caller holds s.mu.
BOOL Save(IntStore& s, const char* name) {
    std::string text;
    for (const auto& v : s.values) text += v.first + "=" + std::to_string(v.second) + "\n";
    win32::CreateFolders(win32::HomeFolder() + "/Data");
    return win32::AtomicSave(StorePath(name), text) ? TRUE : FALSE;
}

// An '=' or a line end inside a key would make Load split the saved line in the wrong place.
bool ValidKey(const char* key) { return key && *key && !std::strpbrk(key, "=\n\r"); }

constexpr const char* kTypeFile = "qvSymbolType.dat";
constexpr const char* kSymbolFile = "qvStockData.dat";

} // namespace

BOOL CStockKey::fnSymbolTypeGetInt(int symbolType, const char* key, int& value) {
    if (!ValidKey(key)) return FALSE;
    IntStore& s = TypeStore();
    std::lock_guard<std::mutex> lock(s.mu);
    Load(s, kTypeFile);
    // Type and name are joined by '|', so type 9 with "lot" is kept as "9|lot". value stays
    // untouched when there is no entry.
    auto it = s.values.find(std::to_string(symbolType) + "|" + key);
    if (it == s.values.end()) return FALSE;
    value = it->second;
    return TRUE;
}

BOOL CStockKey::fnSymbolTypeSetInt(int symbolType, const char* key, int value) {
    if (!ValidKey(key)) return FALSE;
    IntStore& s = TypeStore();
    std::lock_guard<std::mutex> lock(s.mu);
    Load(s, kTypeFile);
    // Changes memory only; fnUpdateSymbolFile puts it on disk.
    s.values[std::to_string(symbolType) + "|" + key] = value;
    return TRUE;
}

BOOL CStockKey::fnUpdateSymbolFile() {
    IntStore& s = TypeStore();
    std::lock_guard<std::mutex> lock(s.mu);
    // Needed even when nothing has been read yet: saving an unloaded store would replace the file
    // with an empty one.
    Load(s, kTypeFile);
    return Save(s, kTypeFile);
}

BOOL CStockKey::fnStockDataGetInt(const char* key, int& value) const {
    if (!m_data || !ValidKey(key)) return FALSE;
    IntStore& s = SymbolStore();
    std::lock_guard<std::mutex> lock(s.mu);
    Load(s, kSymbolFile);
    // Filed under the symbol id and not the key object, so two keys on the same symbol share their
    // integers.
    auto it = s.values.find(m_data->Static().id + "|" + key);
    if (it == s.values.end()) return FALSE;
    value = it->second;
    return TRUE;
}

BOOL CStockKey::fnStockDataSetInt(const char* key, int value) {
    if (!m_data || !ValidKey(key)) return FALSE;
    IntStore& s = SymbolStore();
    std::lock_guard<std::mutex> lock(s.mu);
    Load(s, kSymbolFile);
    s.values[m_data->Static().id + "|" + key] = value;
    return TRUE;
}

BOOL CStockKey::fnStockDataRemoveInt(const char* key) {
    if (!m_data || !ValidKey(key)) return FALSE;
    IntStore& s = SymbolStore();
    std::lock_guard<std::mutex> lock(s.mu);
    Load(s, kSymbolFile);
    // FALSE means that there was no such entry. The file keeps the old line until
    // fnUpdateStockFile.
    return s.values.erase(m_data->Static().id + "|" + key) > 0;
}

// ---- lists kept per symbol ---------------------------------------------------------------------------

namespace {

// Lists of texts and integers by "symbol|key", one line an entry in a file of
// its own: "S<tab>symbol|key<tab>text" or "I<tab>symbol|key<tab>number", the
// text with backslash, tab and line ends escaped.
struct ArrayStore {
    // Guards both maps and loadedFrom; the integer stores have mutexes of their own.
    std::mutex mu;
    std::string loadedFrom;
    std::map<std::string, std::vector<std::string>> texts;
    std::map<std::string, std::vector<int>> ints;
};

ArrayStore& Arrays() {
    static ArrayStore s;
    return s;
}

constexpr const char* kArrayFile = "qvStockArray.dat";

// The backslash itself is escaped too, so a real tab (\t in the file) and a typed backslash
// followed by t (\\t in the file) remain distinct.
std::string Escape(std::string_view t) {
    std::string out;
    for (char c : t) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view t) {
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        // A lone backslash at the very end has no partner and is kept as it is.
        if (t[i] != '\\' || i + 1 == t.size()) {
            out += t[i];
            continue;
        }
        char c = t[++i];
        // Characters other than t, n and r stand for themselves, which is also how a doubled
        // backslash becomes one.
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Follows the same rules as Load: the caller holds the lock, and a path is read once.
void LoadArrays(ArrayStore& s) {
    std::string path = StorePath(kArrayFile);
    if (s.loadedFrom == path) return;
    s.loadedFrom = path;
    s.texts.clear();
    s.ints.clear();
    std::string text;
    if (!win32::ReadWholeFile(path, text)) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        // Moved on before the checks, because the continue below would otherwise read the same bad
        // line forever.
        pos = end + 1;
        size_t t1 = line.find('\t');
        size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        // A valid line has a one-character tag and two tabs. In "S<tab>X|k<tab>abc" the tabs are
        // at 1 and 5, so the key is the 3 characters from 2 and the text starts at 6.
        if (t2 == std::string_view::npos || t1 != 1) continue;
        std::string key(line.substr(2, t2 - 2));
        std::string_view value = line.substr(t2 + 1);
        // Lines with the same key are appended in file order, so list indexes are the same after
        // saving and loading.
        if (line[0] == 'S') s.texts[key].push_back(Unescape(value));
        else if (line[0] == 'I') s.ints[key].push_back(std::atoi(std::string(value).c_str()));
    }
}

BOOL SaveArrays(ArrayStore& s) {
    std::string text;
    // The text is escaped but the key is written as it is, which is why ValidArrayKey must keep
    // tabs out of keys.
    for (const auto& [key, list] : s.texts)
        for (const std::string& t : list) text += "S\t" + key + "\t" + Escape(t) + "\n";
    for (const auto& [key, list] : s.ints)
        for (int v : list) text += "I\t" + key + "\t" + std::to_string(v) + "\n";
    win32::CreateFolders(win32::HomeFolder() + "/Data");
    return win32::AtomicSave(StorePath(kArrayFile), text) ? TRUE : FALSE;
}

bool ValidArrayKey(const char* key) { return ValidKey(key) && !std::strchr(key, '\t'); }

} // namespace

BOOL CStockKey::fnStockDataArrayAddString(const char* key, const char* text) {
    if (!m_data || !ValidArrayKey(key) || !text) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    // Creates the list on first use and appends. Duplicates are kept, and the order of adding
    // gives the index.
    s.texts[m_data->Static().id + "|" + key].emplace_back(text);
    return TRUE;
}

BOOL CStockKey::fnStockDataArrayAddInt(const char* key, int value) {
    if (!m_data || !ValidArrayKey(key)) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    s.ints[m_data->Static().id + "|" + key].push_back(value);
    return TRUE;
}

BOOL CStockKey::fnStockDataRemoveStringArray(const char* key) {
    if (!m_data || !ValidArrayKey(key)) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    // Drops the whole list of texts; integers stored under the same key live in the other map and
    // remain.
    return s.texts.erase(m_data->Static().id + "|" + key) > 0;
}

BOOL CStockKey::fnStockDataRemoveIntArray(const char* key) {
    if (!m_data || !ValidArrayKey(key)) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    return s.ints.erase(m_data->Static().id + "|" + key) > 0;
}

// An unset key, a bad name and a list that does not exist all give 0.
int CStockKey::fnStockDataGetSizeOfStringArray(const char* key) const {
    if (!m_data || !ValidArrayKey(key)) return 0;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    auto it = s.texts.find(m_data->Static().id + "|" + key);
    return it == s.texts.end() ? 0 : static_cast<int>(it->second.size());
}

int CStockKey::fnStockDataGetSizeOfIntArray(const char* key) const {
    if (!m_data || !ValidArrayKey(key)) return 0;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    auto it = s.ints.find(m_data->Static().id + "|" + key);
    return it == s.ints.end() ? 0 : static_cast<int>(it->second.size());
}

BOOL CStockKey::fnStockDataGetStringFromArray(const char* key, int index, CString& text) const {
    if (!m_data || !ValidArrayKey(key)) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    auto it = s.texts.find(m_data->Static().id + "|" + key);
    // The list must exist before its size is read, hence the order of the tests. On failure text
    // keeps its old value.
    if (it == s.texts.end() || index < 0 || index >= static_cast<int>(it->second.size())) return FALSE;
    text = it->second[static_cast<size_t>(index)].c_str();
    return TRUE;
}

BOOL CStockKey::fnStockDataGetIntFromArray(const char* key, int index, int& value) const {
    if (!m_data || !ValidArrayKey(key)) return FALSE;
    ArrayStore& s = Arrays();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadArrays(s);
    auto it = s.ints.find(m_data->Static().id + "|" + key);
    // Same bounds rule as for texts: valid indexes run from 0 to size - 1, and value is left alone
    // otherwise.
    if (it == s.ints.end() || index < 0 || index >= static_cast<int>(it->second.size())) return FALSE;
    value = it->second[static_cast<size_t>(index)];
    return TRUE;
}

// Writes both per-symbol files, integers and then lists, and reports success if both were written.
BOOL CStockKey::fnUpdateStockFile() {
    BOOL ok;
    {
        IntStore& s = SymbolStore();
        // The inner block releases this lock before the list store is locked, so the two are not
        // held together and cannot deadlock against each other.
        std::lock_guard<std::mutex> lock(s.mu);
        Load(s, kSymbolFile);
        ok = Save(s, kSymbolFile);
    }
    ArrayStore& a = Arrays();
    std::lock_guard<std::mutex> lock(a.mu);
    LoadArrays(a);
    // SaveArrays stands first, so the lists are written even when saving the integers has failed.
    return SaveArrays(a) && ok;
}
