// The symbol-list library: list ids, the symbol table and the list manager.
#include "qvsymbol/qvsymbol.h"

#include "msxml/msxml.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "win32/encoding.h"
#include "win32/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <strings.h>

namespace {

// The keys of m_byId are made with this function, so each look-up by id has to raise its text the
// same way or it misses.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::vector<std::string> Split(std::string_view all, char sep) {
    std::vector<std::string> out;
    while (!all.empty()) {
        // Cuts off one piece per turn, trims it and drops it if nothing is left: " 2330.TW
        // ,,2317.TW," gives two entries. Code that needs the position of an empty field cannot use
        // this.
        size_t p = all.find(sep);
        std::string_view one = all.substr(0, p);
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.front()))) one.remove_prefix(1);
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.back()))) one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        if (p == std::string_view::npos) break;
        all.remove_prefix(p + 1);
    }
    return out;
}

void Copy(char* dst, size_t size, const std::string& text) {
    win32::CopyUtf8Field(dst, size, text);
}

const char* ExchCode(int exch) {
    switch (exch) {
    case 1: return "TW";
    case 2: return "OT";
    case 4: return "TF";
    case 8: return "SH";
    case 9: return "SZ";
    case 12: return "HK";
    case 13: return "FX";
    case 31: return "CN";
    default: return "";
    }
}

// Exchanges 1 and 2 share the suffix "TW", so the suffix of an id does not tell them apart; Find
// compares Entry::exch as well. ExchCode does separate them, as "TW" and "OT".
const char* ExchSuffix(int exch) {
    switch (exch) {
    case 1: case 2: return "TW";
    case 4: return "TF";
    case 8: return "SH";
    case 9: return "SZ";
    case 12: return "HK";
    case 13: return "FX";
    default: return "";
    }
}

} // namespace

// ---- CListID -----------------------------------------------------------------------------------

void CListID::SetData(int type, const char* id, BOOL flag) {
    (void)flag;
    m_type = type;
    m_id = id ? id : "";
    // The name and symbols belonged to the former list. Whoever wants them for the new one must
    // set them after this call, as FromStringForList does.
    m_name.Empty();
    m_symbols.Empty();
}

void CListID::Empty() {
    m_type = LISTTYPE_DEFAULT;
    m_id.Empty();
    m_name.Empty();
    m_symbols.Empty();
}

BOOL CListID::SetNameAndList(const CQVSymbolListMgr* manager) {
    if (!manager) return FALSE;
    // These are the two kinds the manager keeps as lists; groups and the other kinds have no
    // stored name to read.
    if (m_type != LISTTYPE_USER && m_type != LISTTYPE_TS) return FALSE;
    CString name, symbols;
    // The results go into locals first, so a list the manager does not know leaves this object as
    // it was.
    if (!manager->GetQVSymbolListName(m_id, name, m_type)) return FALSE;
    manager->GetSymbolList(m_id, symbols, m_type);
    m_name = name;
    m_symbols = symbols;
    return TRUE;
}

BOOL CListID::SetNameAndList(const char* name, const CQVSymbolListMgr* manager) {
    BOOL ok = SetNameAndList(manager);
    // A given name wins over the stored one and is set even when the look-up failed; the return
    // value still reports the look-up.
    if (name && *name) m_name = name;
    return ok;
}

void CListID::SetNameAndList(const char* name, const char* symbols) {
    m_name = name ? name : "";
    m_symbols = symbols ? symbols : "";
}

CString CListID::ToString() const {
    CString s;
    s.Format("%d,%s", m_type, m_id.GetString());
    return s;
}

CString CListID::ToListString() const {
    CString s;
    // The parts are not escaped. FromStringForList splits at the first two bars, so the id and the
    // name must not contain '|'.
    s.Format("%d,%s|%s|%s", m_type, m_id.GetString(), m_name.GetString(), m_symbols.GetString());
    return s;
}

BOOL CListID::FromString(const char* text) {
    // Asking for a digit refuses an empty text and a leading sign or blank, all of which atoi
    // would accept.
    if (!text || !std::isdigit(static_cast<unsigned char>(text[0]))) return FALSE;
    const char* comma = std::strchr(text, ',');
    int type = std::atoi(text);
    // The bound is the highest QVListType, LISTTYPE_GROUP2, and must grow with the enum. For
    // "2,TSE,TSE23" atoi stops at the first comma, giving kind 2, and the id is the rest,
    // "TSE,TSE23". A text without a comma gives an empty id.
    if (type < 0 || type > 7) return FALSE;
    SetData(type, comma ? comma + 1 : "", TRUE);
    return TRUE;
}

BOOL CListID::FromStringForList(const char* text) {
    if (!text) return FALSE;
    std::string all(text);
    size_t bar = all.find('|');
    // Has to come before the name and symbols are stored, because it ends in SetData, which clears
    // both. "1,L001|Mine|2330.TW,2317.TW" gives kind 1, id "L001", name "Mine" and two symbols.
    if (!FromString(all.substr(0, bar).c_str())) return FALSE;
    if (bar != std::string::npos) {
        std::string rest = all.substr(bar + 1);
        size_t bar2 = rest.find('|');
        m_name = rest.substr(0, bar2).c_str();
        // The temporary string lives until the end of the whole statement, so its pointer is still
        // good while the assignment reads it.
        m_symbols = bar2 == std::string::npos ? "" : rest.substr(bar2 + 1).c_str();
    }
    return TRUE;
}

BOOL CListID::IsEqualGroup(const CListID& other) const {
    if (m_type != other.m_type) return FALSE;
    // Kind 2 with "TSE,TSE23" and kind 2 with "TSE,TSE24" both reduce to "TSE" and count as equal
    // here, although operator== tells them apart.
    int a = m_id.Find(','), b = other.m_id.Find(',');
    CString ga = a < 0 ? m_id : m_id.Left(a), gb = b < 0 ? other.m_id : other.m_id.Left(b);
    return ga == gb;
}

// ---- CSymbolTableMgr ----------------------------------------------------------------------------

struct CSymbolTableMgr::Entry {
    SymbolInfo info{};
    // The id keeps the letter case of the quote service; the upper-case form exists as the map key
    // alone. Look-ups hand out this one.
    std::string id, code, name;
    int exch = 0, type = 0, subType = 0, industry = 0;
    int lotSize = 0;     // shares per trading unit, 0 unknown
    int limitDate = 0;   // trade date (yyyymmdd) of the limit prices, 0 unknown
    // Either price may be QV_MISSING even when limitDate is set, so both are tested before use.
    int limitUp = 0, limitDown = 0;
    std::string nameEn, industryName;
};

CSymbolTableMgr::CSymbolTableMgr() = default;
// Defined here, where Entry is complete: destroying the map's unique_ptr<Entry> would not compile
// with the forward declaration in the header.
CSymbolTableMgr::~CSymbolTableMgr() = default;

int CSymbolTableMgr::GetCount() const {
    std::shared_lock lk(m_lock);
    return static_cast<int>(m_byId.size());
}

BOOL CSymbolTableMgr::Load(const std::vector<std::string>& ids) {
    // Nothing to load counts as success, without a request to the service and without a new
    // version number.
    if (ids.empty()) return TRUE;
    std::string text;
    for (const std::string& id : ids) text += id + ",";
    void* recs = nullptr;
    int count = 0;
    // The request runs without m_lock, so look-ups on other threads are not held up while the
    // service answers.
    if (!VDGetBaseAttrs(text.c_str(), &recs, &count, 1)) return FALSE;
    for (int i = 0; i < count; ++i) {
        const QVBaseAttr& a = static_cast<const QVBaseAttr*>(recs)[i];
        auto e = std::make_unique<Entry>();
        e->info = a.info;
        e->id = a.info.id;
        e->code = a.info.code2;
        e->name = a.info.name;
        e->exch = a.info.exchId;
        e->type = a.symbolType;
        e->subType = a.subType;
        e->lotSize = a.lotSize;
        e->limitDate = a.limitDate;
        e->limitUp = a.limitUp;
        e->limitDown = a.limitDown;
        e->nameEn = a.nameEn;
        e->industryName = a.industry;
        // The industry code is the first two digits of a four-character code of symbol type 1:
        // "2330" gives 23. For every other symbol it stays 0.
        if (e->type == 1 && e->code.size() == 4) e->industry = std::atoi(e->code.substr(0, 2).c_str());
        // The entry is finished before the lock is taken, and the lock is held for one entry at a
        // time, so a search running meanwhile may see part of the batch.
        std::unique_lock lk(m_lock);
        // Replacing an entry destroys the old one. A pointer from Find is therefore good just as
        // long as the caller holds the lock.
        m_byId[Upper(e->id)] = std::move(e);
    }
    // Counted once the batch is in: a list check that read the number during the loop is stamped
    // with the former one and will be made again.
    m_version.fetch_add(1, std::memory_order_release);
    VDFree(recs);
    return TRUE;
}

BOOL CSymbolTableMgr::RebuildSymbolTable(const char* text, int exchId) {
    (void)text;
    // every group of the quote service, top groups hold all their symbols
    void* groups = nullptr;
    int count = 0;
    // The ids are collected before anything is removed, so a failure here leaves the table as it
    // was.
    if (!VDFindSymbolGroup(1, "", "", &groups, &count)) return FALSE;
    std::vector<std::string> ids;
    for (int g = 0; g < count; ++g) {
        const GroupInfo& gi = static_cast<const GroupInfo*>(groups)[g];
        void* recs = nullptr;
        int n = 0;
        if (!VDGetGroupSymbol(gi.id, "", &recs, &n, 1)) continue;
        for (int i = 0; i < n; ++i) {
            const SymbolInfo& si = static_cast<const SymbolInfo*>(recs)[i];
            // A symbol that belongs to several groups is collected several times; this does no
            // harm, since Load stores by id and the later record replaces the earlier one.
            if (exchId < 0 || si.exchId == exchId) ids.emplace_back(si.id);
        }
        VDFree(recs);
    }
    VDFree(groups);
    {
        // The lock must be released before Load, which takes the same non-recursive mutex and
        // would otherwise deadlock. Between this block and the end of Load, look-ups can miss
        // symbols that are about to return.
        std::unique_lock lk(m_lock);
        m_version.fetch_add(1, std::memory_order_release);
        // A negative exchange empties the table; otherwise the entries of that one exchange go and
        // the rest stay. erase returns the next iterator, which keeps the loop valid after a
        // removal.
        if (exchId < 0) m_byId.clear();
        else
            for (auto it = m_byId.begin(); it != m_byId.end();)
                it = it->second->exch == exchId ? m_byId.erase(it) : std::next(it);
    }
    return Load(ids);
}

// The caller holds m_lock, shared or alone, and copies what it needs before letting go. Null and
// empty texts find nothing.
const CSymbolTableMgr::Entry* CSymbolTableMgr::Find(const char* symbol, const char* second) const {
    if (!symbol || !*symbol) return nullptr;
    std::string s = Upper(symbol);
    if (s.find('.') == std::string::npos) {
        if (second && *second) {
            // an exchange code or number completes the code
            std::string ex = Upper(second);
            // `second` may be a code, a suffix or a number: "OT", "TW" and "2" each find a symbol
            // of exchange 2.
            int n = std::atoi(ex.c_str());
            // The map is ordered by full id, so a code with a given exchange needs a walk over the
            // table, and the first match in key order wins. With a second text given, the default
            // exchanges are not tried.
            for (const auto& [id, e] : m_byId)
                if (Upper(e->code) == s && (ex == ExchCode(e->exch) || ex == ExchSuffix(e->exch) || n == e->exch))
                    return e.get();
            return nullptr;
        }
        for (int exch : m_defaultExch) {
            auto it = m_byId.find(s + "." + ExchSuffix(exch));
            // The exchange is compared because 1 and 2 build the same key. With the order 1, 2, a
            // symbol "1234.TW" of exchange 2 is found on the first turn but passed over, then
            // returned on the second. If 2 is not among the default exchanges, the bare code is
            // unknown.
            if (it != m_byId.end() && it->second->exch == exch) return it->second.get();
        }
        return nullptr;
    }
    // A text with a dot is taken as a full id, and neither `second` nor the default exchanges play
    // a part.
    auto it = m_byId.find(s);
    return it == m_byId.end() ? nullptr : it->second.get();
}

BOOL CSymbolTableMgr::LookUpSymbolGetString(int field, const char* symbol, const char* second, CString& out) const {
    std::shared_lock lk(m_lock);
    const Entry* e = Find(symbol, second);
    if (!e) return FALSE;
    switch (field) {
    // The texts are copied into `out` while the lock is held, since the entry may be replaced as
    // soon as it is released. This field gives the id in the service's spelling, whatever case was
    // asked for.
    case SYMFLD_EXISTS: out = e->id.c_str(); return TRUE;
    case SYMFLD_NAME: out = e->name.c_str(); return TRUE;
    case SYMFLD_EXCH: out = ExchCode(e->exch); return TRUE;
    case 155: out = e->nameEn.c_str(); return TRUE;
    case 158: out = e->industryName.c_str(); return TRUE;
    default: return FALSE;
    }
}

BOOL CSymbolTableMgr::LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) const {
    std::shared_lock lk(m_lock);
    const Entry* e = Find(symbol, second);
    if (!e || !out) return FALSE;
    switch (field) {
    case SYMFLD_TYPE: *out = e->type; return TRUE;
    case SYMFLD_SUBTYPE: *out = e->subType; return TRUE;
    case SYMFLD_EXCH: *out = e->exch; return TRUE;
    case 172: *out = e->industry; return TRUE;
    case 186:
        // An unknown unit is reported as FALSE with *out untouched, so a caller does not get 0 to
        // divide by.
        if (e->lotSize <= 0) return FALSE;
        *out = e->lotSize;
        return TRUE;
    // the day's limit prices and the trade date they are of
    case 169:
        if (e->limitDate <= 0) return FALSE;
        *out = e->limitDate;
        return TRUE;
    case 170:
    case 171: {
        const int v = field == 170 ? e->limitUp : e->limitDown;
        // A price counts only together with its trade date, which field 169 gives; a caller that
        // needs the prices of a certain day has to compare that date.
        if (e->limitDate <= 0 || v == QV_MISSING) return FALSE;
        *out = v;
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CSymbolTableMgr::LookUpSymbolGetValue(int field, const char* symbol, const char* second, long* out) const {
    int v = 0;
    if (!out || !LookUpSymbolGetInt(field, symbol, second, &v)) return FALSE;
    *out = v;
    return TRUE;
}

BOOL CSymbolTableMgr::LookUpSymbolGetExAttr(int group, const char* symbol, int* out) const {
    if (!out) return FALSE;
    std::string id;
    {
        // The lock covers the look-up alone. The id is copied out, so the key below works without
        // holding the table.
        std::shared_lock lk(m_lock);
        const Entry* e = Find(symbol, nullptr);
        if (!e) return FALSE;
        id = e->id;
    }
    CStockKey key;
    if (!key.Setup(id.c_str())) return FALSE;
    return key.GetExtAttrIntField(group, "V1", *out);
}

BOOL CSymbolTableMgr::LookUpNameGetSymbolID(const char* name, CString& id) const {
    if (!name || !*name) return FALSE;
    std::shared_lock lk(m_lock);
    // Names are not indexed, so this walks the table. If several symbols share the name, the one
    // whose upper-case id sorts first is returned.
    for (const auto& [key, e] : m_byId)
        if (e->name == name) {
            id = e->id.c_str();
            return TRUE;
        }
    return FALSE;
}

BOOL CSymbolTableMgr::GetSymbolAndExchID(const char* symbol, CString& code, int& exchId) const {
    std::shared_lock lk(m_lock);
    const Entry* e = Find(symbol, nullptr);
    if (!e) return FALSE;
    code = e->code.c_str();
    exchId = e->exch;
    return TRUE;
}

BOOL CSymbolTableMgr::HandleDefaultExchangeSymbol(const char* text, CString& out) const {
    std::shared_lock lk(m_lock);
    // Full ids are accepted too: "2330.tw" gives "2330.TW". The list methods therefore use this
    // both to complete a code and to test whether a symbol is known.
    const Entry* e = Find(text, nullptr);
    if (!e) return FALSE;
    out = e->id.c_str();
    return TRUE;
}

void CSymbolTableMgr::InitAuthorizedExch(const CUIntArray& exchIds) {
    m_authorized.clear();
    for (INT_PTR i = 0; i < exchIds.GetSize(); ++i) m_authorized.push_back(static_cast<int>(exchIds[i]));
    // The flag separates "not set yet", which admits every exchange, from a set but empty list,
    // which admits none.
    m_authorizedSet = true;
}

BOOL CSymbolTableMgr::IsAuthorizedExch(int exchId) const {
    if (!m_authorizedSet) return TRUE;
    return std::find(m_authorized.begin(), m_authorized.end(), exchId) != m_authorized.end();
}

BOOL CSymbolTableMgr::IsSupportUJKExch(int exchId) const { return exchId == 12; }

CString CSymbolTableMgr::MapExchIDsToExchName(const CUIntArray& exchIds) const {
    std::vector<QVExchRecord> all;
    void* recs = nullptr;
    int n = 0;
    CString out;
    if (!VDGetExch(&recs, &n, 1)) return out;
    // The names follow the order of the ids passed in, and an id without an exchange record is
    // left out.
    for (INT_PTR i = 0; i < exchIds.GetSize(); ++i)
        for (int k = 0; k < n; ++k) {
            const QVExchRecord& r = static_cast<const QVExchRecord*>(recs)[k];
            if (r.exchId == static_cast<int>(exchIds[i])) {
                if (!out.IsEmpty()) out += ",";
                out += r.name;
            }
        }
    VDFree(recs);
    return out;
}

namespace {
std::vector<std::string> IdsOfText(const char* text, int count) {
    std::vector<std::string> ids;
    if (!text) return ids;
    size_t len = strnlen(text, 192);
    // Ids stand in fields of 19 characters, the second starting at byte 19. At most 192 bytes are
    // read, which is room for ten such fields, and the last field may be shorter.
    for (int i = 0; i < count && static_cast<size_t>(i) * 19 < len; ++i) {
        std::string one(text + i * 19, std::min<size_t>(19, len - static_cast<size_t>(i) * 19));
        while (!one.empty() && (one.back() == ' ' || one.back() == '\0')) one.pop_back();
        if (!one.empty()) ids.push_back(one);
    }
    // Some texts are joined by commas instead. "2330.TW,2317.TW" with a count of 1 was read above
    // as a single 15-character id; the comma shows the real form, and Split gives both ids.
    if (ids.empty() || (count == 1 && std::strchr(text, ','))) ids = Split(text, ',');
    return ids;
}
} // namespace

BOOL CSymbolTableMgr::AddSymbols(int exchId, const char* text, int count) {
    (void)exchId;
    return Load(IdsOfText(text, count));
}

// Adding and updating are the same work: Load fetches the current record and stores it under its
// id, whether or not there was one before.
BOOL CSymbolTableMgr::UpdateSymbols(int exchId, const char* text, int count) { return AddSymbols(exchId, text, count); }

BOOL CSymbolTableMgr::RemoveSymbols(int exchId, const char* text, int count) {
    (void)exchId;
    BOOL any = FALSE;
    // The text is taken apart before the lock, which keeps the time short in which look-ups have
    // to wait.
    const std::vector<std::string> ids = IdsOfText(text, count);
    std::unique_lock lk(m_lock);
    m_version.fetch_add(1, std::memory_order_release);
    // With |= the erase runs for every id, also after the first success; a short-circuiting ||
    // would stop removing there.
    for (const std::string& id : ids) any |= m_byId.erase(Upper(id)) > 0;
    return any;
}

void CSymbolTableMgr::SetDefaultExchanges(const std::vector<int>& order) {
    std::unique_lock lk(m_lock);
    m_version.fetch_add(1, std::memory_order_release);
    // An empty order is ignored, because without default exchanges no bare code could be completed
    // any more.
    if (!order.empty()) m_defaultExch = order;
}

// ---- CQVSymbolListMgr ---------------------------------------------------------------------------

CQVSymbolListMgr::CQVSymbolListMgr() = default;
CQVSymbolListMgr::~CQVSymbolListMgr() = default;

// Returns FALSE so that callers can write `return Fail(...)`. A success does not clear the text,
// and some methods return FALSE without setting it, so the text may stem from an earlier call.
BOOL CQVSymbolListMgr::Fail(const char* text) const {
    m_lastError = text;
    return FALSE;
}

std::string CQVSymbolListMgr::FilePath() const {
    // Without a user folder the file lies in User/Data below the home folder.
    std::string folder = m_folder.empty() ? win32::HomeFolder() + "/User/Data" : m_folder;
    return win32::NativePath(folder) + "/SymbolList.xml";
}

BOOL CQVSymbolListMgr::Init(const char* userFolder, int option, int flag, BOOL tradeMode, const CStringArray* tsNames,
                            int reserved, BOOL tradeMode2) {
    (void)option;
    (void)flag;
    (void)reserved;
    (void)tradeMode2;
    // Must be set before Load, which builds the file's path from it.
    m_folder = userFolder ? userFolder : "";
    // The result is not used: the user's lists are read even when the quote service gives no
    // symbols.
    m_table.RebuildSymbolTable("", -1);
    if (!Load()) return FALSE;
    if (tradeMode && tsNames) {
        for (INT_PTR i = 0; i < tsNames->GetSize(); ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "TS%03d", static_cast<int>(i + 1));
            // Ids count from 1, so the first name becomes "TS001". A system list already read from
            // the file keeps its saved name and entries instead of being overwritten by an empty
            // one.
            if (!FindList(id, LISTTYPE_TS)) AddSymbolList(id, LISTTYPE_TS, tsNames->GetAt(i), "", 0);
        }
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::Load() {
    m_lists.clear();
    std::string path = FilePath();
    std::string bytes;
    // An unreadable file is taken for a first start. The list made here exists in memory until
    // SaveSymbolList is called, and it is kept even if the group cannot be read, so that there is
    // a default list.
    if (!win32::ReadWholeFile(path, bytes)) {
        // first start: one user list with the largest listed stocks
        List l;
        l.type = LISTTYPE_USER;
        l.id = "L001";
        l.name = "自選股";
        void* recs = nullptr;
        int n = 0;
        if (VDGetGroupSymbol("TSE", "", &recs, &n, 1)) {
            for (int i = 0; i < n && l.entries.size() < 12; ++i) l.entries.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
            VDFree(recs);
        }
        m_lists.push_back(std::move(l));
        m_defaultIdx = 0;
        return TRUE;
    }
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    // A file that exists but does not parse makes Init fail; it is not treated as a first start.
    // m_lists is already empty at this point.
    if (doc->loadBytes(bytes) != VARIANT_TRUE) return Fail("SymbolList.xml cannot be read");
    msxml::IXMLDOMElementPtr root = doc->documentElement();
    if (!root) return Fail("SymbolList.xml has no lists");
    // Not compared with the number of lists here; GetDefaultListIdx brings it into range when it
    // is read.
    m_defaultIdx = std::atoi(root->getAttribute("Default").ToString());
    for (msxml::IXMLDOMNodePtr node : root->selectNodes("List")) {
        msxml::IXMLDOMElementPtr el = node;
        if (!el) continue;
        List l;
        l.type = std::atoi(el->getAttribute("Type").ToString());
        l.id = el->getAttribute("ID").ToString().str();
        l.name = el->getAttribute("Name").ToString().str();
        // Elements without an id or of another kind are left out, and since saving writes m_lists
        // alone, they are gone from the file after the next save.
        if (l.id.empty() || (l.type != LISTTYPE_USER && l.type != LISTTYPE_TS)) continue;
        l.entries = Split(el->text().str(), ',');
        m_lists.push_back(std::move(l));
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::SaveSymbolList() {
    msxml::IXMLDOMDocumentPtr doc = msxml::CreateDOMDocument();
    const char* enc = win32::GetACP() == CP_GB2312 ? "gb2312" : "big5";
    // the declaration names the edition's encoding, in which the file is written
    if (doc->loadXML(std::string("<?xml version=\"1.0\" encoding=\"") + enc + "\"?><SymbolList/>") != VARIANT_TRUE)
        return Fail("the list document cannot be made");
    msxml::IXMLDOMElementPtr root = doc->documentElement();
    root->setAttribute("Version", 1);
    // The index counts user lists only, not positions in m_lists, where system lists may stand
    // between them.
    root->setAttribute("Default", m_defaultIdx);
    for (const List& l : m_lists) {
        if (l.session) continue;   // holdings lists come from the trade services
        msxml::IXMLDOMElementPtr el = doc->createElement("List");
        el->setAttribute("Type", l.type);
        el->setAttribute("ID", l.id);
        el->setAttribute("Name", l.name);
        std::string text;
        for (const std::string& e : l.entries) {
            // Load splits at the commas again, so an entry, a heading included, must not contain
            // one.
            if (!text.empty()) text += ',';
            text += e;
        }
        el->put_text(text);
        root->appendChild(el);
    }
    std::string path = FilePath();
    size_t slash = path.rfind('/');
    // The folder may not exist yet on a first start, and saving needs it.
    if (slash != std::string::npos) win32::CreateFolders(path.substr(0, slash));
    if (doc->save(path) != S_OK) return Fail("SymbolList.xml cannot be written");
    return TRUE;
}

// Kind and id together name a list, so a user list and a system list may share an id. The id is
// compared with regard to case. The pointer is good until a list is added or removed.
CQVSymbolListMgr::List* CQVSymbolListMgr::FindList(const char* id, int type) {
    if (!id) return nullptr;
    for (List& l : m_lists)
        if (l.type == type && l.id == id) return &l;
    return nullptr;
}

const CQVSymbolListMgr::List* CQVSymbolListMgr::FindList(const char* id, int type) const {
    // The other form changes nothing itself, so casting const away here merely shares its loop.
    return const_cast<CQVSymbolListMgr*>(this)->FindList(id, type);
}

const CQVSymbolListMgr::List* CQVSymbolListMgr::ListAt(int index, int type) const {
    int k = 0;
    for (const List& l : m_lists) {
        if (l.type != type) continue;
        // k advances on lists of the wanted kind alone: with kinds 1, 6, 1, index 1 of kind 1 is
        // the third list. A negative or too large index matches nothing.
        if (k++ == index) return &l;
    }
    return nullptr;
}

int CQVSymbolListMgr::GetQVSymbolListCount(int type) const {
    return static_cast<int>(std::count_if(m_lists.begin(), m_lists.end(), [type](const List& l) { return l.type == type; }));
}

BOOL CQVSymbolListMgr::GetQVSymbolListInfo(int index, QVSymbolListInfo* info, int type) const {
    const List* l = ListAt(index, type);
    if (!l || !info) return FALSE;
    Copy(info->id, sizeof info->id, l->id);
    Copy(info->name, sizeof info->name, l->name);
    return TRUE;
}

BOOL CQVSymbolListMgr::GetQVSymbolListName(const char* id, CString& name, int type) const {
    const List* l = FindList(id, type);
    if (!l) return FALSE;
    name = l->name.c_str();
    return TRUE;
}

int CQVSymbolListMgr::GetQVSymbolCount(int index, int type) const {
    const List* l = ListAt(index, type);
    // An index without a list gives 0, the same answer as an empty list.
    return l ? static_cast<int>(l->entries.size()) : 0;
}

BOOL CQVSymbolListMgr::GetSymbolListIDs(int index, int type, CStringArray& ids) const {
    ids.RemoveAll();
    const List* l = ListAt(index, type);
    if (!l) return FALSE;
    for (const std::string& e : l->entries) ids.Add(e.c_str());
    return TRUE;
}

BOOL CQVSymbolListMgr::GetQVSymbolInfo(int index, int type, int position, SymbolInfo* out) const {
    const List* l = ListAt(index, type);
    if (!l || !out || position < 0 || position >= static_cast<int>(l->entries.size())) return FALSE;
    const std::string& e = l->entries[static_cast<size_t>(position)];
    // Cleared first, so a heading's record has zeros in the fields that are not filled and cannot
    // pass on old values.
    std::memset(out, 0, sizeof *out);
    if (e.find(':') != std::string::npos) {     // a heading inside the list
        Copy(out->id, sizeof out->id, e);
        // The id field keeps the whole entry and the name takes what follows the first colon:
        // ":Banks" gives the id ":Banks" and the name "Banks".
        Copy(out->name, sizeof out->name, e.substr(e.find(':') + 1));
        return TRUE;
    }
    return GetSymbolInfo(e.c_str(), nullptr, 0, out);
}

BOOL CQVSymbolListMgr::GetSymbolList(const char* id, CString& symbols, int type) const {
    symbols.Empty();
    const List* l = FindList(id, type);
    if (!l) return FALSE;
    // Headings are joined in as well, so the text can be handed to AddSymbolList to make the same
    // list again.
    for (const std::string& e : l->entries) {
        if (!symbols.IsEmpty()) symbols += ",";
        symbols += e.c_str();
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::GetDefaultListIdx(int* index) const {
    if (!index) return FALSE;
    // Removing lists does not change m_defaultIdx, so it may lie past the end and is brought into
    // range here: with index 2 and two lists left, the answer is 1. Without user lists it is -1
    // and FALSE.
    int n = GetQVSymbolListCount(LISTTYPE_USER);
    *index = n == 0 ? -1 : std::clamp(m_defaultIdx, 0, n - 1);
    return *index >= 0;
}

BOOL CQVSymbolListMgr::SetDefaultListIdx(int index) {
    if (index < 0 || index >= GetQVSymbolListCount(LISTTYPE_USER)) return Fail("no such list");
    m_defaultIdx = index;
    return TRUE;
}

BOOL CQVSymbolListMgr::AddSymbolList(const char* id, int type, const char* name, const char* symbols, int flag) {
    (void)flag;
    // Every check comes before the list is made, so a refused call leaves neither a new list nor a
    // changed one.
    if (!id || !*id || std::strlen(id) > 36) return Fail("a list id has 1 to 36 characters");
    if (type != LISTTYPE_USER && type != LISTTYPE_TS) return Fail("only user and system lists are kept");
    // The length is taken after FromUtf8, not on the UTF-8 text, in which a Han character uses
    // three bytes.
    if (name && win32::FromUtf8(name).size() > 64) return Fail("a list name has at most 64 bytes");
    // An existing list is overwritten in place and keeps its position, so the indexes of the other
    // lists do not move.
    List* l = FindList(id, type);
    if (!l) {
        m_lists.push_back(List{});
        l = &m_lists.back();
        l->type = type;
        l->id = id;
    }
    l->name = name ? name : "";
    // The entries are stored as given, without completing codes or asking the symbol table;
    // CheckValidSymbolList finds unknown ones later.
    l->entries = Split(symbols ? symbols : "", ',');
    l->validAt.reset();
    return TRUE;
}

BOOL CQVSymbolListMgr::RemoveSymbolList(const char* id, int type) {
    // The null test of `id` has to come before the comparison, since comparing a std::string with
    // a null pointer is undefined.
    auto it = std::find_if(m_lists.begin(), m_lists.end(), [&](const List& l) { return l.type == type && id && l.id == id; });
    if (it == m_lists.end()) return Fail("no such list");
    m_lists.erase(it);
    return TRUE;
}

BOOL CQVSymbolListMgr::InsertSymbolList(const char* id, int position, const char* symbolText, BOOL insert) {
    List* l = FindList(id, LISTTYPE_USER);
    if (!l) return Fail("no such list");
    if (!symbolText || !*symbolText) return Fail("no symbol");
    std::string s = symbolText;
    // A text with a colon is a heading and skips the symbol table. Anything else is stored under
    // its full id, so "2330" goes in as "2330.TW".
    if (s.find(':') == std::string::npos) {
        CString full;
        if (!m_table.HandleDefaultExchangeSymbol(symbolText, full)) return Fail("unknown symbol");
        s = full.str();
    }
    int n = static_cast<int>(l->entries.size());
    // TRUE places the entry before the position, FALSE behind it: in a list of three, position 1
    // gives index 1 or 2. Positions outside the list are moved to its nearest end, so a large one
    // appends.
    int at = insert ? std::clamp(position, 0, n) : std::clamp(position + 1, 0, n);
    l->entries.insert(l->entries.begin() + at, s);
    // Every method that changes which entries a list has must drop the stamp, or
    // CheckValidSymbolList would go on giving the old answer.
    l->validAt.reset();
    return TRUE;
}

BOOL CQVSymbolListMgr::DeleteSymbolList(const char* id, int position) {
    List* l = FindList(id, LISTTYPE_USER);
    if (!l || position < 0 || position >= static_cast<int>(l->entries.size())) return Fail("no such position");
    l->entries.erase(l->entries.begin() + position);
    l->validAt.reset();
    return TRUE;
}

BOOL CQVSymbolListMgr::ReplaceSymbolList(const char* id, int position, const char* symbolText) {
    List* l = FindList(id, LISTTYPE_USER);
    if (!l || position < 0 || position >= static_cast<int>(l->entries.size())) return Fail("no such position");
    CString full;
    // There is no exception for headings as in InsertSymbolList: the new text must be a symbol of
    // the table. The old entry stays when it is not.
    if (!symbolText || !m_table.HandleDefaultExchangeSymbol(symbolText, full)) return Fail("unknown symbol");
    l->entries[static_cast<size_t>(position)] = full.str();
    l->validAt.reset();
    return TRUE;
}

BOOL CQVSymbolListMgr::SwapSymbolList(const char* id, int a, int b) {
    List* l = FindList(id, LISTTYPE_USER);
    int n = l ? static_cast<int>(l->entries.size()) : 0;
    if (!l || a < 0 || b < 0 || a >= n || b >= n) return Fail("no such position");
    // The validity stamp may stay, because the order of the entries has no bearing on whether the
    // table knows them.
    std::swap(l->entries[static_cast<size_t>(a)], l->entries[static_cast<size_t>(b)]);
    return TRUE;
}

BOOL CQVSymbolListMgr::CheckValidSymbolList(const char* id, int type) const {
    const List* l = FindList(id, type);
    if (!l) return FALSE;
    // A list found whole stays so until its entries or the symbol table
    // change (the panes ask on every layout and paint).
    const uint64_t now = m_table.GetVersion();
    // An empty optional equals no number, so an edited list is checked again. The version was read
    // before the loop: if the table changes meanwhile, the stamp below is already outdated and the
    // next call repeats the check.
    if (l->validAt == now) return TRUE;
    for (const std::string& e : l->entries) {
        CString full;
        // Only success is remembered. A list with an unknown symbol is walked on each call, up to
        // that symbol.
        if (e.find(':') == std::string::npos && !m_table.HandleDefaultExchangeSymbol(e.c_str(), full)) return FALSE;
    }
    l->validAt = now;
    return TRUE;
}

BOOL CQVSymbolListMgr::CheckSymbolListExist(const char* id, int type) const { return FindList(id, type) != nullptr; }

BOOL CQVSymbolListMgr::CheckListAndNameExist(const char* id, const char* name, int flag) const {
    (void)flag;
    const List* l = FindList(id, LISTTYPE_USER);
    return l && name && l->name == name;
}

BOOL CQVSymbolListMgr::IsSystemList(const char* id) const { return FindList(id, LISTTYPE_TS) != nullptr; }

BOOL CQVSymbolListMgr::LoadTSList() { return TRUE; }   // system lists are kept with the user lists

BOOL CQVSymbolListMgr::GetSymbolInfos(int exchId, int symbolType, SymbolInfo** records, int* count) const {
    if (!records || !count) return FALSE;
    *records = nullptr;
    *count = 0;
    std::vector<SymbolInfo> out;
    LoadGroups();
    for (const auto& g : m_groups) {
        // m_groups holds the top groups of several group types side by side; the markets alone are
        // wanted here.
        if (g->info.groupType != 1) continue;
        void* recs = nullptr;
        int n = 0;
        if (!VDGetGroupSymbol(g->info.id, "", &recs, &n, 1)) continue;
        for (int i = 0; i < n; ++i) {
            const SymbolInfo& si = static_cast<const SymbolInfo*>(recs)[i];
            // The record's `value` is compared as the symbol type. A symbol that two market groups
            // hold is listed twice, as repeats are not removed.
            if ((exchId < 0 || si.exchId == exchId) && (symbolType < 0 || si.value == symbolType)) out.push_back(si);
        }
        VDFree(recs);
    }
    // When nothing matches, the answer is TRUE with a null array and a count of 0, on which the
    // caller's delete[] does nothing.
    if (!out.empty()) {
        *records = new SymbolInfo[out.size()];
        std::copy(out.begin(), out.end(), *records);
    }
    *count = static_cast<int>(out.size());
    return TRUE;
}

BOOL CQVSymbolListMgr::GetSymbolInfo(const char* symbol, const void* exchTable, int exchCount, SymbolInfo* out) const {
    (void)exchTable;
    (void)exchCount;
    if (!out) return FALSE;
    // Cleared before the look-up, so after a failure the caller finds zeros and not the previous
    // symbol.
    std::memset(out, 0, sizeof *out);
    CString full;
    // The service is asked with the completed id, so a bare code works here as well.
    if (!m_table.HandleDefaultExchangeSymbol(symbol, full)) return Fail("unknown symbol");
    void* recs = nullptr;
    int n = 0;
    if (!VDGetSymbolInfos(full, &recs, &n) || n != 1) return Fail("unknown symbol");
    *out = *static_cast<const SymbolInfo*>(recs);
    VDFree(recs);
    return TRUE;
}

int CQVSymbolListMgr::GetTradeLotSize(const char* symbol, const CSymbolTableMgr* table) const {
    const CSymbolTableMgr* t = table ? table : &m_table;
    int type = 0;
    // Serves as a test that the symbol exists; the type itself is not used. The result 0 stands
    // for an unknown symbol or one without a base record.
    if (!t->LookUpSymbolGetInt(SYMFLD_TYPE, symbol, nullptr, &type)) return 0;
    void* recs = nullptr;
    int n = 0;
    CString full;
    t->HandleDefaultExchangeSymbol(symbol, full);
    if (!VDGetBaseAttrs(full, &recs, &n, 1) || n != 1) return 0;
    int lot = static_cast<const QVBaseAttr*>(recs)->lotSize;
    VDFree(recs);
    return lot;
}

// ---- groups ----

void CQVSymbolListMgr::LoadGroups() const {
    if (m_groupsLoaded) return;
    // Set before loading, so a service that does not answer is not asked again on each call; the
    // next try comes after one of the Update methods has cleared the flag.
    m_groupsLoaded = true;
    // Moving a unique_ptr does not move the node it owns, so handles given out and the nodes'
    // parent pointers keep their addresses.
    for (auto& g : m_groups) m_retired.push_back(std::move(g));
    m_groups.clear();
    int type = 1;
    // A std::function because the lambda calls itself. It captures `type` by reference and so
    // reads whichever type the loop at the end has set.
    std::function<void(const char*, std::vector<std::unique_ptr<GroupNode>>&, GroupNode*)> load =
        [&](const char* parent, std::vector<std::unique_ptr<GroupNode>>& into, GroupNode* up) {
            void* recs = nullptr;
            int n = 0;
            if (!VDFindSymbolGroup(type, parent, "", &recs, &n)) return;
            for (int i = 0; i < n; ++i) {
                auto g = std::make_unique<GroupNode>();
                g->info = static_cast<const GroupInfo*>(recs)[i];
                g->parent = up;
                // The children are loaded before the node is put into its list; g.get() is already
                // the final address, since push_back moves the pointer alone.
                if (g->info.hasSubGroups) load(g->info.id, g->children, g.get());
                into.push_back(std::move(g));
            }
            VDFree(recs);
        };
    // the market groups (type 1), the special lists (type 3), the
    // statistics symbols (type 4), then the alert categories (type 12)
    for (int t : {1, 3, 4, 12}) {
        type = t;
        load("", m_groups, nullptr);
    }
}

CQVSymbolListMgr::GroupNode* CQVSymbolListMgr::FindGroup(const char* id) const {
    if (!id) return nullptr;
    LoadGroups();
    std::string want = Upper(id);
    // "parent,child": the child below that parent, else the parent itself
    std::string child;
    // For "TSE,TSE23" the first walk looks for "TSE" in the whole tree and the second for "TSE23"
    // below it.
    size_t comma = want.find(',');
    if (comma != std::string::npos) {
        child = want.substr(comma + 1);
        want = want.substr(0, comma);
    }
    // The walk compares with whatever this points to, which lets one lambda serve both searches.
    std::string* target = &want;
    std::function<GroupNode*(const std::vector<std::unique_ptr<GroupNode>>&)> walk =
        [&](const std::vector<std::unique_ptr<GroupNode>>& list) -> GroupNode* {
        for (const auto& g : list) {
            // A parent is compared before its children, and top groups in load order 1, 3, 4, 12.
            // Should two types share an id, the first is returned, and the callers compare the
            // group type afterwards.
            if (Upper(g->info.id) == *target) return g.get();
            if (GroupNode* c = walk(g->children)) return c;
        }
        return nullptr;
    };
    GroupNode* parent = walk(m_groups);
    if (!parent || child.empty()) return parent;
    target = &child;
    GroupNode* below = walk(parent->children);
    return below ? below : parent;
}

// Group types: 1 the markets and their industries, 3 the special lists
// (each sub-group one pseudo-symbol naming the list's members), 4 the
// statistics symbols of the bid/ask pane (one sub-group per market), 12 the
// alert categories (whose sub-categories hold alert-list pseudo-symbols).
static bool KnownGroupType(int groupType) {
    return groupType == 1 || groupType == 3 || groupType == 4 || groupType == 12;
}

int CQVSymbolListMgr::GetGroupCount(int groupType, void* parent) const {
    if (!KnownGroupType(groupType)) return 0;
    LoadGroups();
    // The handle is cast without a check, so it must come from GetGroupHandle of this manager. A
    // null parent means the top groups.
    const auto& list = parent ? static_cast<GroupNode*>(parent)->children : m_groups;
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [&](const auto& g) { return g->info.groupType == groupType; }));
}

BOOL CQVSymbolListMgr::GetGroupInfo(int groupType, void* parent, int index, GroupInfo* out) const {
    if (!KnownGroupType(groupType) || !out || index < 0) return FALSE;
    LoadGroups();
    const auto& list = parent ? static_cast<GroupNode*>(parent)->children : m_groups;
    for (const auto& g : list) {
        if (g->info.groupType != groupType) continue;
        // Groups of other types do not use up the index, so indexes run from 0 to GetGroupCount -
        // 1 for the same type and parent.
        if (index-- == 0) {
            *out = g->info;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CQVSymbolListMgr::GetGroupHandle(int groupType, const char* id, void** handle, int flag) const {
    (void)flag;
    if (!KnownGroupType(groupType) || !handle) return FALSE;
    GroupNode* g = FindGroup(id);
    // FindGroup searches every type, so a group of another type is turned into "not found", and
    // *handle becomes null.
    if (g && g->info.groupType != groupType) g = nullptr;
    *handle = g;
    return g != nullptr;
}

BOOL CQVSymbolListMgr::GetGroupName(int groupType, const char* id, CString& name, int flag) const {
    (void)flag;
    if (!KnownGroupType(groupType)) return FALSE;
    GroupNode* g = FindGroup(id);
    if (!g || g->info.groupType != groupType) return FALSE;
    name = g->info.caption;
    return TRUE;
}

int CQVSymbolListMgr::GetGroupSymbolCount(void* handle) const {
    auto* g = static_cast<GroupNode*>(handle);
    if (!g) return 0;
    if (!g->symbolsLoaded) {
        // Symbols are read on first use and once per node, a failed read included. After a reload
        // the new nodes start unread, while old handles keep the symbols they had.
        g->symbolsLoaded = true;
        void* recs = nullptr;
        int n = 0;
        if (VDGetGroupSymbol(g->info.id, "", &recs, &n, 1)) {
            // The records are copied, so the service's block can be freed at once.
            g->symbols.assign(static_cast<const SymbolInfo*>(recs), static_cast<const SymbolInfo*>(recs) + n);
            VDFree(recs);
        }
    }
    return static_cast<int>(g->symbols.size());
}

BOOL CQVSymbolListMgr::GetGroupSymbolInfo(void* handle, int index, SymbolInfo* out) const {
    // The count call also loads the symbols, which must happen before they are indexed below. A
    // null handle counts 0 and fails here.
    if (!out || index < 0 || index >= GetGroupSymbolCount(handle)) return FALSE;
    *out = static_cast<GroupNode*>(handle)->symbols[static_cast<size_t>(index)];
    return TRUE;
}

BOOL CQVSymbolListMgr::GetGroupListIDs(int groupType, void* handle, CStringArray& ids) const {
    ids.RemoveAll();
    if (groupType != 1 || !handle) return FALSE;
    // Must run before the loop: until this call has loaded them, the node's symbols are empty.
    int n = GetGroupSymbolCount(handle);
    for (int i = 0; i < n; ++i) ids.Add(static_cast<GroupNode*>(handle)->symbols[static_cast<size_t>(i)].id);
    return TRUE;
}

// The alert lists of an exchange: the base records (QVBaseAttr, freed with
// VDFree) of the alert-list symbols of that exchange that the alert
// categories hold, each once, in category order.
BOOL CQVSymbolListMgr::GetBaseAttrs(int exchId, int kind, void** records, int* count, int flag) const {
    (void)kind;
    (void)flag;
    if (!records || !count) return FALSE;
    *records = nullptr;
    *count = 0;
    LoadGroups();
    std::vector<std::string> ids;
    std::function<void(const std::vector<std::unique_ptr<GroupNode>>&)> walk =
        [&](const std::vector<std::unique_ptr<GroupNode>>& list) {
            for (const auto& g : list) {
                // Groups of other types are left out together with everything below them.
                if (g->info.groupType != 12) continue;
                const int n = GetGroupSymbolCount(g.get());
                for (int i = 0; i < n; ++i) {
                    const SymbolInfo& si = g->symbols[static_cast<size_t>(i)];
                    std::string id(si.id, strnlen(si.id, sizeof si.id));
                    // The exchange must match exactly, so -1 does not mean any exchange here,
                    // unlike in GetSymbolInfos.
                    if (si.exchId == exchId && std::find(ids.begin(), ids.end(), id) == ids.end())
                        ids.push_back(id);
                }
                walk(g->children);
            }
        };
    walk(m_groups);
    // Without alert lists the call succeeds with null and 0, and the service is not asked.
    if (ids.empty()) return TRUE;
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ",") + id;
    return VDGetBaseAttrs(text.c_str(), records, count, 1);
}

// ---- default exchanges ----

BOOL CQVSymbolListMgr::IsDefaultExchange(int exchId) const {
    return std::find(m_defExch.begin(), m_defExch.end(), exchId) != m_defExch.end();
}

BOOL CQVSymbolListMgr::LoadDefExchOrder(const char* order) {
    std::vector<int> ids;
    for (const std::string& s : Split(order ? order : "", ',')) {
        int v = std::atoi(s.c_str());
        // Pieces that are not positive numbers are dropped: "2,x,1" gives the order 2, 1. If
        // nothing is left, the former order stays in force.
        if (v > 0) ids.push_back(v);
    }
    if (ids.empty()) return Fail("no exchange");
    m_defExch = ids;
    // The order is held twice: m_defExch answers questions about it, the table's copy completes
    // bare codes. Both have to change together, or the order shown would not be the one used.
    m_table.SetDefaultExchanges(ids);
    return TRUE;
}

CString CQVSymbolListMgr::GetDefExchOrder() const {
    CString s;
    // The result, such as "1,2,4,12,13", has the form LoadDefExchOrder reads.
    for (size_t i = 0; i < m_defExch.size(); ++i) s.AppendFormat(i ? ",%d" : "%d", m_defExch[i]);
    return s;
}

BOOL CQVSymbolListMgr::ReLoadDefaultExch() {
    // With the user's own order switched on, the current order is left alone; otherwise the
    // built-in one is put back.
    if (!m_useUserDefExch) {
        m_defExch = {1, 2, 4, 12, 13};
        m_table.SetDefaultExchanges(m_defExch);
    }
    return TRUE;
}

BOOL CQVSymbolListMgr::UpdateDefaultExch(const char* order) { return LoadDefExchOrder(order); }

// ---- changes announced by the quote service ----

BOOL CQVSymbolListMgr::UpdateQVSymbolList() {
    // The groups are just marked here and read again at their next use, when LoadGroups retires
    // the old tree.
    m_groupsLoaded = false;
    return m_table.RebuildSymbolTable("", -1);
}

BOOL CQVSymbolListMgr::UpdateExchSymbolChange(int count, const char* text, int exchId, int updateType) {
    // Stands before the test of the count, so a notice without symbols still makes the groups load
    // again.
    m_groupsLoaded = false;
    if (count <= 0) return TRUE;
    // Types 0 and 3 refresh records and 1 adds them; any other number ends in the removal below.
    if (updateType == 0 || updateType == 3) return m_table.UpdateSymbols(exchId, text, count);
    if (updateType == 1) return m_table.AddSymbols(exchId, text, count);
    return m_table.RemoveSymbols(exchId, text, count);
}

BOOL CQVSymbolListMgr::UpdateGroup(int groupType, const char* name) {
    (void)name;
    // The mark covers the whole tree, so the next use reads the groups of every loaded type again,
    // not just the markets.
    if (groupType == 1) m_groupsLoaded = false;
    return TRUE;
}

BOOL CQVSymbolListMgr::UpdateGroupType(int groupType) {
    if (groupType == 1) m_groupsLoaded = false;
    return TRUE;
}

BOOL CQVSymbolListMgr::ReplaceSymbolListExchID(CString& text, const char* from, const char* to) {
    if (!from || !to || !*from) return FALSE;
    std::vector<std::string> ids = Split(text.str(), ',');
    std::string out;
    BOOL changed = FALSE;
    for (std::string& id : ids) {
        size_t dot = id.rfind('.');
        // The suffix is what follows the last dot, compared without regard to case, so `from` and
        // `to` are given without a dot. An id without a dot stays as it is.
        if (dot != std::string::npos && strcasecmp(id.c_str() + dot + 1, from) == 0) {
            id = id.substr(0, dot + 1) + to;
            changed = TRUE;
        }
        if (!out.empty()) out += ',';
        out += id;
    }
    // Written back even when no suffix changed, with blanks around ids and empty pieces removed;
    // the return value reports suffix changes alone.
    text = out.c_str();
    return changed;
}

BOOL CSymbolTableMgr::GetDefaultExchange(const char* code, CString& exchange) const {
    exchange.Empty();
    // A text with a dot already names its market, so there is no default to work out.
    if (!code || !*code || std::strchr(code, '.')) return FALSE;
    CString full;
    // No lock is taken in this method: the call takes the shared lock itself, and locking a
    // std::shared_mutex twice on one thread is undefined.
    if (!HandleDefaultExchangeSymbol(code, full)) return FALSE;
    std::string id = full.str();
    size_t dot = id.find('.');
    if (dot == std::string::npos) return FALSE;
    exchange = id.substr(dot + 1).c_str();
    return TRUE;
}

BOOL CQVSymbolListMgr::FindSymoblInGroupList(const CListID& list, const char* symbol) const {
    if (!symbol || !*symbol || (list.GetType() != LISTTYPE_GROUP && list.GetType() != LISTTYPE_GROUP2)) return FALSE;
    void* handle = nullptr;
    if (!GetGroupHandle(1, list.GetID().GetString(), &handle, 0) || !handle) return FALSE;
    int n = GetGroupSymbolCount(handle);
    for (int i = 0; i < n; ++i) {
        SymbolInfo si{};
        // The comparison is bounded by the id field and covers the whole id, so `symbol` must
        // carry its suffix: "2330.tw" matches "2330.TW", while "2330" does not.
        if (GetGroupSymbolInfo(handle, i, &si) && strncasecmp(si.id, symbol, sizeof si.id) == 0) return TRUE;
    }
    return FALSE;
}
