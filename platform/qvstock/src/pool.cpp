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

namespace {
// Bytes p[0..n) (n 1 to 8) as a word, the first byte lowest, the rest zero;
// read by whole loads, not through memory.
uint64_t Word(const char* p, size_t n) {
    if (n == 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return a | (static_cast<uint64_t>(b) << ((n - 4) * 8));
    }
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint64_t>(u[0]) | (static_cast<uint64_t>(u[n / 2]) << (8 * (n / 2))) |
           (static_cast<uint64_t>(u[n - 1]) << (8 * (n - 1)));
}
} // namespace

// The id hashed eight bytes at a time, each word folded to upper case as
// FoldAscii folds its bytes (the ASCII letters a-z only), so that ids that
// differ only in case hash alike.
size_t CStockkeyPoolMgr::IdHash::operator()(std::string_view s) const noexcept {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    for (size_t at = 0; at < s.size(); at += 8) {
        uint64_t w = Word(s.data() + at, std::min<size_t>(8, s.size() - at));
        const uint64_t low7 = w & ~kHigh;
        const uint64_t fromA = low7 + kOnes * (0x80 - 'a');        // high bit: the byte is 'a' or above
        const uint64_t pastZ = low7 + kOnes * (0x80 - 'z' - 1);    // high bit: the byte is above 'z'
        w ^= ((fromA & ~pastZ & ~w & kHigh) >> 2);                 // a-z lose their 0x20
        h = (h ^ w) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 29;
    }
    h *= 0xC4CEB9FE1A85EC53ULL;
    return static_cast<size_t>(h ^ (h >> 32));
}

bool CStockkeyPoolMgr::IdEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

CStockkeyPoolMgr::CStockkeyPoolMgr(int flag) { (void)flag; }

// Every notification of the quote service comes to every pool, and most
// concern none of its keys: the id's hash is taken once, its bit among the
// keys' bits answers most of them, and the others look in an open-addressed
// index of the keys' hashes (made again after the keys change).
CStockKey* CStockkeyPoolMgr::FindForNotify(std::string_view id) {
    if (m_fastStale) RebuildFastIndex();
    const size_t h = IdHash{}(id);
    const size_t bit = h >> 56;
    if (!(m_idBits[bit >> 6] & (1ULL << (bit & 63)))) return nullptr;
    const size_t mask = m_fast.size() - 1;
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const FastSlot& slot = m_fast[i];
        if (!slot.key) return nullptr;
        if (slot.hash != h) continue;
        if (slot.id ? IdEqual{}(*slot.id, id) : IdEqual{}(std::string_view(slot.text, slot.length), id)) return slot.key;
    }
}

// Keys added: the index is made at once, so that the notifications that
// follow allocate nothing (keys removed leave it to the next notification,
// which reuses its memory).
void CStockkeyPoolMgr::KeepFastIndex() {
    if (m_fastStale) RebuildFastIndex();
}

void CStockkeyPoolMgr::RebuildFastIndex() {
    size_t size = 16;
    while (size < m_keys.size() * 2 + 2) size *= 2;
    m_fast.assign(size, FastSlot{});
    for (uint64_t& w : m_idBits) w = 0;
    for (const auto& [id, entry] : m_keys) {
        const size_t h = IdHash{}(id);
        const size_t bit = h >> 56;
        m_idBits[bit >> 6] |= 1ULL << (bit & 63);
        size_t i = h & (size - 1);
        while (m_fast[i].key) i = (i + 1) & (size - 1);
        FastSlot& slot = m_fast[i];
        slot.hash = h;
        slot.key = entry.key.get();
        if (id.size() <= sizeof slot.text) {
            slot.length = static_cast<uint8_t>(id.size());
            std::memcpy(slot.text, id.data(), id.size());
        } else {
            slot.id = &id;
        }
    }
    m_fastStale = false;
}

CStockkeyPoolMgr::~CStockkeyPoolMgr() {
    if (CStockkeyPoolRelay* relay = m_relay) {
        m_relay = nullptr;
        relay->OnPoolEnded(this);
    }
    ClearPoolStockKey();
}

CStockkeyPoolMgr::KeyMap::iterator CStockkeyPoolMgr::Insert(std::string id, Entry entry) {
    auto it = m_keys.emplace(std::move(id), std::move(entry)).first;
    m_fastStale = true;
    if (m_relay) m_relay->OnPoolIdAdded(this, it->first);
    return it;
}

void CStockkeyPoolMgr::Erase(KeyMap::iterator it) {
    // the key goes first: what the relay is told is what the pool holds
    const std::string id = it->first;
    m_keys.erase(it);
    m_fastStale = true;
    if (m_relay) m_relay->OnPoolIdRemoved(this, id);
}

void CStockkeyPoolMgr::BindRelay(CStockkeyPoolRelay* relay) {
    m_relay = relay;
    if (relay)
        for (const auto& e : m_keys) relay->OnPoolIdAdded(this, e.first);
}

std::vector<std::string> CStockkeyPoolMgr::GetPoolIds() const {
    std::vector<std::string> out;
    out.reserve(m_keys.size());
    for (const auto& e : m_keys) out.push_back(e.first);
    return out;
}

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
        it = Insert(std::move(canonical), Entry{std::move(key), 0, false});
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
            Erase(it);
            CStockKey* k = Add(id, false, nullptr);
            if (!k) return FALSE;
            m_keys.find(std::string_view(id))->second.lists = lists;
        }
    }
    CStockKey* key = Add(id, false, nullptr);
    if (!key) return FALSE;
    if (bUpdate) key->UpdateQuote();
    KeepFastIndex();
    return TRUE;
}

CStockKey* CStockkeyPoolMgr::AdoptPoolStockKey(std::unique_ptr<CStockKey> key) {
    if (!key) return nullptr;
    std::string id = key->GetID().str();
    if (id.empty()) return nullptr;
    int lists = 0;
    if (auto it = m_keys.find(std::string_view(id)); it != m_keys.end()) {
        lists = it->second.lists;
        Erase(it);
    }
    CStockKey* raw = key.get();
    Insert(std::move(id), Entry{std::move(key), lists, true});
    KeepFastIndex();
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
    Erase(it);
    return TRUE;
}

BOOL CStockkeyPoolMgr::DelPoolStockKey(CStockKey* key) {
    if (!key) return FALSE;
    for (auto it = m_keys.begin(); it != m_keys.end(); ++it) {
        if (it->second.key.get() == key) {
            Erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

void CStockkeyPoolMgr::ClearPoolStockKey() {
    if (m_relay)
        while (!m_keys.empty()) Erase(m_keys.begin());
    m_keys.clear();
    m_fastStale = true;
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
    KeepFastIndex();
    if (members.empty()) return 0;
    int handle = m_nextHandle++;
    m_lists.emplace(handle, std::move(members));
    return handle;
}

void CStockkeyPoolMgr::DropFromList(std::string_view id) {
    auto it = m_keys.find(id);
    if (it == m_keys.end()) return;
    if (it->second.lists > 0) --it->second.lists;
    if (it->second.lists == 0 && !it->second.single) Erase(it);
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
    KeepFastIndex();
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
    if (QVIsSymbolNotify(static_cast<int>(kind))) {
        const char* rec = reinterpret_cast<const char*>(data);
        const std::string_view id(rec, strnlen(rec, 19));
        CStockKey* key = FindForNotify(id);
        if (!key) return nullptr;
        // A record of the key's own symbol id, byte for byte, is surely the
        // key's (what its OnVDSDataNotify would answer, without the copy and
        // the case-blind compares).
        if (const qv::SymbolData* own = key->GetData(); own && own->Id() == id) return key;
        return key->OnVDSDataNotify(kind, data) ? key : nullptr;
    }
    switch (static_cast<int>(kind)) {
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
