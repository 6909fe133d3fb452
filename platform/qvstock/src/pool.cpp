// CStockkeyPoolMgr, CStaticKey, the notification entry, the source registry
// and the frequency helpers.
#include "qvstock/qvstock.h"

#include "fixpage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace qv {
namespace {
IQuoteSource* g_source = nullptr;
}
IQuoteSource* GetQuoteSource() { return g_source; }
void SetQuoteSource(IQuoteSource* source) { g_source = source; }
} // namespace qv

int QVFrequencyMinutes(int freq) {
    switch (freq) {
    case FREQ_MIN1: return 1;
    case FREQ_MIN2: return 2;
    case FREQ_MIN5: return 5;
    case FREQ_MIN10: return 10;
    case FREQ_MIN15: return 15;
    case FREQ_MIN20: return 20;
    case FREQ_MIN30: return 30;
    case FREQ_MIN45: return 45;
    case FREQ_MIN60: return 60;
    case FREQ_MIN90: return 90;
    case FREQ_MIN120: return 120;
    case FREQ_MIN240: return 240;
    default: return 0;
    }
}

int QVBaseFrequency(int freq) {
    switch (freq) {
    case FREQ_ADJ_DAY: case FREQ_ALT_DAY: return FREQ_DAY;
    case FREQ_ADJ_WEEK: case FREQ_ALT_WEEK: return FREQ_WEEK;
    case FREQ_ADJ_MONTH: case FREQ_ALT_MONTH: return FREQ_MONTH;
    case FREQ_ALT_QUARTER: return FREQ_QUARTER;
    case FREQ_ALT_HALF_YEAR: return FREQ_HALF_YEAR;
    case FREQ_ALT_YEAR: return FREQ_YEAR;
    default: return freq >= 1 && freq <= 22 ? freq : 0;
    }
}

// ---- CStaticKey ------------------------------------------------------------------------------

int CStaticKey::GetFieldString(const char* symbolId, int fid, CString& text, int flag) {
    CStockKey key;
    if (!key.Setup(symbolId)) {
        text = "--";
        return QV_MISSING;
    }
    return key.GetFieldString(fid, text, flag);
}

BOOL CStaticKey::GetExtAttrField(const char* symbolId, int group, const char* item, CString& value) {
    CStockKey key;
    if (!key.Setup(symbolId)) {
        value.Empty();
        return FALSE;
    }
    return key.GetExtAttrField(group, item, value);
}

// ---- CStockkeyPoolMgr ----------------------------------------------------------------------------

namespace {
// Symbol ids are ASCII: their letters fold to upper case without the locale's
// table (bytes outside a-z stay as they are).
inline unsigned char FoldAscii(unsigned char c) {
    return static_cast<unsigned char>(c - (static_cast<unsigned char>(c - 'a') < 26u ? 0x20 : 0));
}
} // namespace

size_t CStockkeyPoolMgr::IdHash::operator()(std::string_view s) const noexcept {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) {
        h ^= FoldAscii(c);
        h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h);
}

bool CStockkeyPoolMgr::IdEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

CStockkeyPoolMgr::CStockkeyPoolMgr(int flag) { (void)flag; }

CStockkeyPoolMgr::~CStockkeyPoolMgr() { ClearPoolStockKey(); }

BOOL CStockkeyPoolMgr::Init(const char* name) {
    m_name = name ? name : "";
    return TRUE;
}

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <class F>
void ForEachId(const char* ids, F f) {
    if (!ids) return;
    std::string_view all(ids);
    while (!all.empty()) {
        size_t comma = all.find(',');
        std::string_view one = Trim(all.substr(0, comma));
        if (!one.empty() && one.size() < 20) f(one);
        if (comma == std::string_view::npos) break;
        all.remove_prefix(comma + 1);
    }
}
} // namespace

CStockKey* CStockkeyPoolMgr::Add(std::string_view id, bool fromList, bool* added) {
    if (added) *added = false;
    auto it = m_keys.find(id);
    if (it == m_keys.end()) {
        auto key = std::make_unique<CStockKey>();
        if (!key->Setup(std::string(id).c_str())) return nullptr;
        std::string canonical = key->GetID().str();
        it = m_keys.emplace(std::move(canonical), Entry{std::move(key), 0, false}).first;
        if (added) *added = true;
    }
    if (fromList) ++it->second.lists;
    else it->second.single = true;
    return it->second.key.get();
}

BOOL CStockkeyPoolMgr::AddPoolStockKey(const char* id, bool bReplace, bool bSubscribe, bool bUpdate) {
    (void)bSubscribe;
    if (!id || !*id) return FALSE;
    if (bReplace) {
        auto it = m_keys.find(std::string_view(id));
        if (it != m_keys.end()) {
            int lists = it->second.lists;
            m_keys.erase(it);
            CStockKey* k = Add(id, false, nullptr);
            if (!k) return FALSE;
            m_keys.find(std::string_view(id))->second.lists = lists;
        }
    }
    CStockKey* key = Add(id, false, nullptr);
    if (!key) return FALSE;
    if (bUpdate) key->UpdateQuote();
    return TRUE;
}

CStockKey* CStockkeyPoolMgr::AdoptPoolStockKey(std::unique_ptr<CStockKey> key) {
    if (!key) return nullptr;
    std::string id = key->GetID().str();
    if (id.empty()) return nullptr;
    int lists = 0;
    if (auto it = m_keys.find(std::string_view(id)); it != m_keys.end()) {
        lists = it->second.lists;
        m_keys.erase(it);
    }
    CStockKey* raw = key.get();
    m_keys.emplace(std::move(id), Entry{std::move(key), lists, true});
    return raw;
}

CStockKey* CStockkeyPoolMgr::GetPoolStockKey(std::string_view id) const {
    auto it = m_keys.find(id);
    return it == m_keys.end() ? nullptr : it->second.key.get();
}

CStockKey* CStockkeyPoolMgr::GetPoolStockKey(const char* id) const {
    return id ? GetPoolStockKey(std::string_view(id)) : nullptr;
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(const char* id) {
    if (!id) return FALSE;
    auto it = m_keys.find(std::string_view(id));
    if (it == m_keys.end()) return FALSE;
    m_keys.erase(it);
    return TRUE;
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(CStockKey* key) {
    if (!key) return FALSE;
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (it->second.key.get() == key) {
            m_keys.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void CStockkeyPoolMgr::ClearPoolStockKey() {
    m_keys.clear();
    m_lists.clear();
}

int CStockkeyPoolMgr::AddQuoteListWithData(const char* ids, bool bSubscribe, bool bWithTicks, bool bUpdate) {
    (void)bSubscribe;
    (void)bWithTicks;
    std::vector<std::string> members;
    ForEachId(ids, [&](std::string_view id) {
        if (CStockKey* k = Add(id, true, nullptr)) {
            members.push_back(k->GetID().str());
            if (bUpdate) k->UpdateQuote();
        }
    });
    if (members.empty()) return 0;
    int handle = m_nextHandle++;
    m_lists.emplace(handle, std::move(members));
    return handle;
}

void CStockkeyPoolMgr::DropFromList(std::string_view id) {
    auto it = m_keys.find(id);
    if (it == m_keys.end()) return;
    if (it->second.lists > 0) --it->second.lists;
    if (it->second.lists == 0 && !it->second.single) m_keys.erase(it);
}

BOOL CStockkeyPoolMgr::UpdateQuoteListWithData(int handle, const char* ids, bool bSubscribe, bool bWithTicks) {
    (void)bSubscribe;
    (void)bWithTicks;
    auto it = m_lists.find(handle);
    if (it == m_lists.end()) return FALSE;
    std::vector<std::string> members;
    ForEachId(ids, [&](std::string_view id) {
        if (CStockKey* k = Add(id, true, nullptr)) members.push_back(k->GetID().str());
    });
    for (const std::string& old : it->second) DropFromList(old);
    it->second = std::move(members);
    return TRUE;
}

BOOL CStockkeyPoolMgr::RemoveQuoteListWithData(int handle) {
    auto it = m_lists.find(handle);
    if (it == m_lists.end()) return FALSE;
    for (const std::string& id : it->second) DropFromList(id);
    m_lists.erase(it);
    return TRUE;
}

BOOL CStockkeyPoolMgr::UpdateStocksData(int kind, const char* ids) {
    (void)kind;
    BOOL any = FALSE;
    ForEachId(ids, [&](std::string_view id) {
        if (CStockKey* k = GetPoolStockKey(id)) {
            k->ClearBuffer(0);
            any = TRUE;
        }
    });
    return any;
}

CStockKey* CStockkeyPoolMgr::DoVDSDataNotify(WPARAM kind, LPARAM data) {
    if (!data) return nullptr;
    switch (static_cast<int>(kind)) {
    case VDS_QUOTE: case VDS_QUOTE_TICK: case VDS_TICK: case VDS_TICK_RELOAD:
    case VDS_DB_DATA: case VDS_BAR_DATA: case VDS_HIST_DAY: {
        const char* rec = reinterpret_cast<const char*>(data);
        size_t len = strnlen(rec, 19);
        auto it = m_keys.find(std::string_view(rec, len));
        if (it == m_keys.end()) return nullptr;
        return it->second.key->OnVDSDataNotify(kind, data) ? it->second.key.get() : nullptr;
    }
    case VDS_SYMBOL_TABLE:
    case VDS_EXCH_SYMBOL_CHANGE: {
        CStockKey* first = nullptr;
        for (auto& e : m_keys)
            if (e.second.key->OnVDSDataNotify(kind, data) && !first) first = e.second.key.get();
        return first;
    }
    default:
        return nullptr;
    }
}

// ---- notification entry -------------------------------------------------------------------------------

namespace {
std::atomic<long long> g_notifies{0};
}

LRESULT qvStockVDSDataNotify(HWND hwnd, WPARAM kind, LPARAM data) {
    (void)hwnd;
    ++g_notifies;
    switch (static_cast<int>(kind)) {
    case VDS_INFO_DATA:
        if (data) {
            int16_t type;
            std::memcpy(&type, reinterpret_cast<const void*>(data), sizeof type);
            if (CStockKey::GetInfoArray(type)) CStockKey::SetInfoData(type);
        }
        return 1;
    case VDS_SYMBOL_TABLE:
        CStockKey::SetExchInfo();
        return 1;
    case VDS_QUOTE:
    case VDS_QUOTE_TICK:
        // fixed pages whose member traded announce their change
        if (data) {
            const char* rec = reinterpret_cast<const char*>(data);
            qv::detail::AnnounceFixPages(std::string_view(rec, strnlen(rec, 19)));
        }
        return 1;
    case VDS_INVALID:
        return 0;
    default:
        return 1;
    }
}

void qvStockFini() {
    CStockKey::FreeInfoData();
    CStockKey::FreeExchInfo();
}

long long qvStockNotifyCount() { return g_notifies.load(); }

CStockKey* CStockkeyPoolMgr::Search(const char* id) const {
    std::string_view s(id ? id : "");
    size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    if (a == std::string_view::npos) return nullptr;
    return GetPoolStockKey(s.substr(a, b - a + 1));
}
