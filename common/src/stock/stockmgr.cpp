// CStockMgr: the notify window, the registration of windows and the relay of
// the five service notifications; creation and release of the services.
#include "common/stock/stockmgr.h"
#include "common/symbol/symbolsearch.h"

#include "common/managers/msgsymbol.h"

#include "common/stock/newscage.h"
#include "common/menu/autoplaylist.h"
#include "common/managers/managerregistry.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvstock.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvrcfile/qvrcfile.h"
#include "qvtitle/qvtitle.h"
#include "qvtrade/servertime.h"
#include "win32/localmoment.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>

CStockMgr* g_pStockMgr = nullptr;

namespace {
CQVLog g_log("StockMgr");

// The message service's events of new rows (lParam the stream's CMsgSymbol):
// one row (MSGN_ROW) or several at once (MSGN_ROWS, also when a stream is
// subscribed and its rows are read in one go).
bool IsNewItemsKind(WPARAM kind) { return kind == MSGN_ROW || kind == MSGN_ROWS; }

// The quote service's clock runs in exchange time.
constexpr long long kExchangeUtcOffsetSeconds = 8 * 3600;

// Relays slower than this are logged.
constexpr DWORD kSlowRelayMs = 200;

// Strings of the trade side's symbol lists in trade-login mode.
constexpr UINT kTradeListFirst = 47271, kTradeListLast = 47276;

// Information tables the quote data library prepares at Init, in this order.
constexpr int kInfoTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 9, 17, 21, 22, 14, 15, 24, 26, 28, 29, 30};

template <typename T>
T ReadAt(LPARAM block, size_t offset) {
    T v{};
    std::memcpy(&v, reinterpret_cast<const char*>(block) + offset, sizeof v);
    return v;
}

// A record that claims more entries than it holds would send every window
// reading it past its end: a symbol record (kinds 4, 5, 25) holds at most
// QV_NOTIFY_MAX_KINDS tick kinds, a symbol-change record (kind 2) at most ten
// ids of 19 characters. Such a record is logged and goes no further.
bool RecordFits(int kind, LPARAM lParam) {
    if (!lParam) return true;
    if (kind == VDS_QUOTE_TICK || kind == VDS_TICK || kind == 25) {
        const int32_t count = ReadAt<int32_t>(lParam, offsetof(VDSSymbolRecord, count));
        if (count >= 0 && count <= QV_NOTIFY_MAX_KINDS) return true;
        char id[20];
        std::memcpy(id, reinterpret_cast<const char*>(lParam), 19);
        id[19] = '\0';
        g_log.Write(QVLOG_WARN,
                    "CStockMgr::OnQuoteNotify ignores a tick record of kind %d for [%s]: %d entries, at most %d", kind,
                    id, static_cast<int>(count), QV_NOTIFY_MAX_KINDS);
        return false;
    }
    if (kind == VDS_EXCH_SYMBOL_CHANGE) {
        constexpr int kMaxIds = static_cast<int>(sizeof(VDSExchSymbolChange::text) / 19);
        const int32_t count = ReadAt<int32_t>(lParam, offsetof(VDSExchSymbolChange, count));
        if (count >= 0 && count <= kMaxIds) return true;
        g_log.Write(QVLOG_WARN,
                    "CStockMgr::OnQuoteNotify ignores a symbol-change record of exchange %d: %d ids, at most %d",
                    static_cast<int>(ReadAt<int16_t>(lParam, offsetof(VDSExchSymbolChange, exchId))),
                    static_cast<int>(count), kMaxIds);
        return false;
    }
    return true;
}

} // namespace

LRESULT RelayToStockMgr(UINT message, WPARAM wParam, LPARAM lParam) {
    CStockMgr* mgr = g_pStockMgr;
    if (!mgr) return 0;
    HWND hWnd = mgr->GetSafeHwnd();
    if (!hWnd || !::IsWindow(hWnd)) return 0;
    return ::SendMessage(hWnd, message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(CStockMgr, CWnd)
    ON_MESSAGE(WM_QUOTE_NOTIFY, OnQuoteNotify)
    ON_MESSAGE(WM_SESSION_NOTIFY, OnSessionNotify)
    ON_MESSAGE(WM_MSG_NOTIFY, OnMsgServiceNotify)
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnMsgDirectNotify)
END_MESSAGE_MAP()

// ---- pools added for their windows -----------------------------------------------------

namespace {
// Symbol ids as the relay keeps them: ASCII letters in upper case (as the
// pools compare ids).
char FoldChar(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return static_cast<char>(c - (static_cast<unsigned char>(c - 'a') < 26u ? 0x20 : 0));
}
std::string FoldId(std::string_view id) {
    std::string out(id);
    for (char& c : out) c = FoldChar(c);
    return out;
}
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Bits = std::vector<uint64_t>;
void SetBit(Bits& bits, size_t i, bool on) {
    if (i / 64 >= bits.size()) {
        if (!on) return;
        bits.resize(i / 64 + 1, 0);
    }
    if (on) bits[i / 64] |= 1ULL << (i % 64);
    else bits[i / 64] &= ~(1ULL << (i % 64));
}
} // namespace

// What the relay knows of the pools added for their windows: for each window
// the ids its pools hold (with the number of its pools holding each), and,
// by position in the notify list, the windows that take every notification
// (`open`: those without a pool) and the windows holding each id.
struct CStockMgr::PoolFilter final : CStockkeyPoolRelay {
    explicit PoolFilter(CStockMgr& m) : mgr(m) {}
    CStockMgr& mgr;
    struct Wnd {
        int pools = 0;
        std::unordered_map<std::string, int> ids;
    };
    std::unordered_map<CStockkeyPoolMgr*, HWND> pools;
    std::unordered_map<HWND, Wnd> wnds;
    Bits open;
    std::unordered_map<std::string, Bits, TextHash, std::equal_to<>> holders;
    // Moves with every change of `open` and `holders`: a relay that holds an
    // id's positions looks them up again when it moved.
    uint32_t version = 0;

    template <class F>
    void ForPositionsOf(HWND hWnd, F f) const {
        for (size_t i = 0; i < mgr.m_notifyList.size(); ++i)
            if (!mgr.m_notifyList[i].removed && mgr.m_notifyList[i].hWnd == hWnd) f(i);
    }
    const Bits* Holders(std::string_view folded) const {
        auto it = holders.find(folded);
        return it == holders.end() ? nullptr : &it->second;
    }
    // The first position from `i` on that takes a notification of the id
    // whose holders are `held`; SIZE_MAX when none.
    size_t Next(size_t i, const Bits* held) const {
        auto word = [&](size_t w) {
            return (w < open.size() ? open[w] : 0) | (held && w < held->size() ? (*held)[w] : 0);
        };
        const size_t words = std::max(open.size(), held ? held->size() : 0);
        size_t w = i / 64;
        if (w >= words) return SIZE_MAX;
        uint64_t bits = word(w) & (~0ULL << (i % 64));
        while (!bits) {
            if (++w >= words) return SIZE_MAX;
            bits = word(w);
        }
        return w * 64 + static_cast<size_t>(std::countr_zero(bits));
    }
    // A window registered at position `at`.
    void Registered(HWND hWnd, size_t at) {
        if (auto it = wnds.find(hWnd); it != wnds.end()) {
            for (const auto& [id, n] : it->second.ids) SetBit(holders[id], at, true);
        } else {
            SetBit(open, at, true);
        }
        ++version;
    }
    // The positions made again from the windows (after the list moved).
    void Rebuild() {
        open.assign((mgr.m_notifyList.size() + 63) / 64, 0);
        holders.clear();
        for (size_t i = 0; i < mgr.m_notifyList.size(); ++i) {
            const NotifyEntry& e = mgr.m_notifyList[i];
            if (e.removed) continue;
            Registered(e.hWnd, i);
        }
        ++version;
    }
    void Reset() {
        for (auto& [pool, hWnd] : pools) pool->BindRelay(nullptr);
        pools.clear();
        wnds.clear();
        open.clear();
        holders.clear();
        ++version;
    }
    BOOL Add(HWND hWnd, CStockkeyPoolMgr* pool) {
        if (!pool) return FALSE;
        if (auto it = pools.find(pool); it != pools.end()) return it->second == hWnd;
        if (pool->GetRelay()) return FALSE;
        pools.emplace(pool, hWnd);
        if (++wnds[hWnd].pools == 1) ForPositionsOf(hWnd, [&](size_t i) { SetBit(open, i, false); });
        ++version;
        pool->BindRelay(this);
        return TRUE;
    }
    BOOL Remove(CStockkeyPoolMgr* pool) {
        auto it = pools.find(pool);
        if (it == pools.end()) return FALSE;
        const HWND hWnd = it->second;
        for (const std::string& id : pool->GetPoolIds()) OnPoolIdRemoved(pool, id);
        pools.erase(it);
        pool->BindRelay(nullptr);
        auto w = wnds.find(hWnd);
        if (w != wnds.end() && --w->second.pools <= 0) {
            wnds.erase(w);
            ForPositionsOf(hWnd, [&](size_t i) { SetBit(open, i, true); });
        }
        ++version;
        return TRUE;
    }

    void OnPoolIdAdded(CStockkeyPoolMgr* pool, std::string_view id) override {
        auto it = pools.find(pool);
        if (it == pools.end()) return;
        std::string folded = FoldId(id);
        if (++wnds[it->second].ids[folded] != 1) return;
        Bits& bits = holders[folded];
        ForPositionsOf(it->second, [&](size_t i) { SetBit(bits, i, true); });
        ++version;
    }
    void OnPoolIdRemoved(CStockkeyPoolMgr* pool, std::string_view id) override {
        auto it = pools.find(pool);
        if (it == pools.end()) return;
        auto w = wnds.find(it->second);
        if (w == wnds.end()) return;
        const std::string folded = FoldId(id);
        auto n = w->second.ids.find(folded);
        if (n == w->second.ids.end() || --n->second > 0) return;
        w->second.ids.erase(n);
        // the id's entry stays (a running relay may hold it); its bits go
        if (auto h = holders.find(folded); h != holders.end())
            ForPositionsOf(it->second, [&](size_t i) { SetBit(h->second, i, false); });
        ++version;
    }
    void OnPoolEnded(CStockkeyPoolMgr* pool) override {
        if (!pools.count(pool)) return;
        Remove(pool);
    }
};

CStockMgr::CStockMgr() { m_notifyList.reserve(64); }

BOOL CStockMgr::AddNotifyPool(HWND hWnd, CStockkeyPoolMgr* pool) {
    if (!pool) return FALSE;
    if (!m_pools) {
        // made with the first pool: a manager whose windows add none keeps none
        m_pools = std::make_unique<PoolFilter>(*this);
        m_pools->Rebuild();
    }
    return m_pools->Add(hWnd, pool);
}

BOOL CStockMgr::RemoveNotifyPool(CStockkeyPoolMgr* pool) { return m_pools ? m_pools->Remove(pool) : FALSE; }

CStockMgr::~CStockMgr() {
    Fini();
    if (g_pStockMgr == this) g_pStockMgr = nullptr;
}

BOOL CStockMgr::CreateNotifyWnd(CWnd* parent) {
    return Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), parent, IDC_STOCKMGR_NOTIFY);
}

CSymbolTableMgr* CStockMgr::GetSymbolTableMgr() {
    return m_pSymbolListMgr ? m_pSymbolListMgr->GetSymbolTableMgr() : nullptr;
}

BOOL CStockMgr::IsLogin() const { return QVSIsLogin(); }

// ---- registration ------------------------------------------------------------------

BOOL CStockMgr::AddNotifyWnd(HWND hWnd) {
    for (const NotifyEntry& e : m_notifyList)
        if (!e.removed && e.hWnd == hWnd) return FALSE;
    m_notifyList.push_back({hWnd, false});
    if (m_pools) m_pools->Registered(hWnd, m_notifyList.size() - 1);
    return TRUE;
}

BOOL CStockMgr::RemoveNotifyWnd(HWND hWnd) {
    auto it = std::find_if(m_notifyList.begin(), m_notifyList.end(),
                           [hWnd](const NotifyEntry& e) { return !e.removed && e.hWnd == hWnd; });
    if (it == m_notifyList.end()) return FALSE;
    if (m_relayDepth > 0) {
        // a relay is walking the list: keep every position where it is
        it->removed = true;
        m_listHasRemoved = true;
    } else {
        m_notifyList.erase(it);
        if (m_pools) m_pools->Rebuild();
    }
    return TRUE;
}

int CStockMgr::GetNotifyWndCount() const {
    return static_cast<int>(std::count_if(m_notifyList.begin(), m_notifyList.end(),
                                          [](const NotifyEntry& e) { return !e.removed; }));
}

// ---- relay --------------------------------------------------------------------------

LRESULT CStockMgr::SendNotifyWndMsg(UINT message, WPARAM wParam, LPARAM lParam) {
    const size_t count = m_notifyList.size();
    const DWORD start = ::GetTickCount();
    ++m_relayDepth;
    // Windows appended during the relay lie beyond `count` and get nothing;
    // windows removed during it are marked and skipped.
    if (m_pools && message == WM_QUOTE_NOTIFY && lParam && !m_pools->wnds.empty() &&
        QVIsSymbolNotify(static_cast<int>(wParam))) {
        RelayToHolders(message, wParam, lParam, count);
    } else {
        for (size_t i = 0; i < count && i < m_notifyList.size(); ++i) {
            const NotifyEntry e = m_notifyList[i];
            if (e.removed || !e.hWnd || !::IsWindow(e.hWnd)) continue;
            ::SendMessage(e.hWnd, message, wParam, lParam);
        }
    }
    if (--m_relayDepth == 0 && m_listHasRemoved) {
        std::erase_if(m_notifyList, [](const NotifyEntry& e) { return e.removed; });
        m_listHasRemoved = false;
        if (m_pools) m_pools->Rebuild();
    }
    if (wParam == VDS_TRADE_INFO && lParam)
        g_log.Write(QVLOG_INFO, "$VDS_TradeInfoChange: ExchID = %d", ReadAt<int16_t>(lParam, 0));
    // The quote data library reads its data as the quote service's records:
    // the other services' notifications reuse the same kind numbers with other
    // data (a request handle, a message stream), which it must never read.
    if (message == WM_QUOTE_NOTIFY) qvStockVDSDataNotify(GetSafeHwnd(), wParam, lParam);
    const DWORD elapsed = ::GetTickCount() - start;
    if (elapsed > kSlowRelayMs)
        g_log.Write(QVLOG_INFO,
                    "CStockMgr::SendNotifyWndMsg over elapse error ! elapse = [%d]millisecs message=[%d:%d]",
                    static_cast<int>(elapsed), static_cast<int>(message), static_cast<int>(wParam));
    return 1;
}

// A notification of one symbol: the windows without an added pool and those
// whose pools hold the symbol, in their order. Whether a window holds it is
// asked when its turn comes, so a window served earlier may add the symbol
// to a pool of a later one, or drop it.
void CStockMgr::RelayToHolders(UINT message, WPARAM wParam, LPARAM lParam, size_t count) {
    const char* rec = reinterpret_cast<const char*>(lParam);
    std::array<char, 19> text;
    const size_t length = strnlen(rec, text.size());
    for (size_t i = 0; i < length && i < text.size(); ++i) text[i] = FoldChar(rec[i]);
    const std::string_view id(text.data(), length);
    const PoolFilter& f = *m_pools;
    const Bits* held = f.Holders(id);
    uint32_t version = f.version;
    for (size_t i = 0; i < count && i < m_notifyList.size(); ++i) {
        if (version != f.version) {
            held = f.Holders(id);
            version = f.version;
        }
        i = f.Next(i, held);
        if (i >= count || i >= m_notifyList.size()) break;
        const NotifyEntry e = m_notifyList[i];
        if (e.removed || !e.hWnd || !::IsWindow(e.hWnd)) continue;
        ::SendMessage(e.hWnd, message, wParam, lParam);
    }
}

// ---- notification handlers -------------------------------------------------------------

LRESULT CStockMgr::OnQuoteNotify(WPARAM wParam, LPARAM lParam) {
    if (!RecordFits(static_cast<int>(wParam), lParam)) return 0;
    CSymbolTableMgr* table = GetSymbolTableMgr();
    switch (static_cast<int>(wParam)) {
    case VDS_CONNECT_STATE:
        if (lParam) {
            const int32_t state = ReadAt<int32_t>(lParam, 0);
            if (state == VDCONN_UP || state == VDCONN_UP_PULL || state == 108) m_connected = 1;
            else if (state == VDCONN_DOWN || state == VDCONN_DOWN_PULL || state == 109) m_connected = 0;
            // The frame manager's status display follows the same states
            // once the frame manager holds a quote-connection state.
        }
        break;
    case VDS_SYMBOL_TABLE:
        if (lParam && table) {
            table->RebuildSymbolTable("", ReadAt<int16_t>(lParam, 0));
            CStockKey::SetExchInfo();
            m_pSymbolListMgr->UpdateQVSymbolList();
        }
        break;
    case VDS_EXCH_SYMBOL_CHANGE:
        if (lParam && m_pSymbolListMgr) {
            const int32_t count = ReadAt<int32_t>(lParam, 0);
            char text[193];
            std::memcpy(text, reinterpret_cast<const char*>(lParam) + 4, 192);
            text[192] = '\0';
            const int exchId = ReadAt<int16_t>(lParam, 196);
            const int32_t type = ReadAt<int32_t>(lParam, 200);
            m_pSymbolListMgr->UpdateExchSymbolChange(count, text, exchId, type);
            if (count != 0) {
                if (type == 0 || type == 3) table->UpdateSymbols(exchId, text, count);
                else if (type == 1) table->AddSymbols(exchId, text, count);
                else table->RemoveSymbols(exchId, text, count);
            }
        }
        break;
    case VDS_INFO_DATA:
        if (lParam) CStockKey::SetInfoData(ReadAt<int16_t>(lParam, 0));
        break;
    case VDS_NEWS:
        RebuildAuthorisedExchanges();
        if (table) table->RebuildSymbolTable("", -1);
        if (!m_pNewsCage || !m_pNewsCage->OnNewsNotify(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam)))
            return 0;
        break;
    case VDS_GROUP_TYPE:
        if (lParam && m_pSymbolListMgr) m_pSymbolListMgr->UpdateGroupType(ReadAt<int16_t>(lParam, 0));
        break;
    case VDS_GROUP:
        if (lParam && m_pSymbolListMgr)
            m_pSymbolListMgr->UpdateGroup(ReadAt<int16_t>(lParam, 0), reinterpret_cast<const char*>(lParam) + 2);
        break;
    case VDS_SPREAD_INFO:
        CStockAttr::SetSpreadInfo();
        break;
    case VDS_NEWS_SYNC:
    case VDS_NEWS_DAYS:
    case VDS_NEWS_HEADLINE:
    case VDS_NEWS_HEADLINES:
    case VDS_NEWS_CATEGORY:
        // the news service takes them first; only what it accepts is relayed
        if (!m_pNewsCage || !m_pNewsCage->OnNewsNotify(static_cast<int>(wParam), reinterpret_cast<const void*>(lParam)))
            return 0;
        break;
    case VDS_SERVER_TIME:
        OnServerTime();
        break;
    default:
        // Kinds 32 and 34 reach the trade library's stock manager through the
        // relay: its window is one of the registered ones (CMgrVT2).
        break;
    }
    return SendNotifyWndMsg(WM_QUOTE_NOTIFY, wParam, lParam);
}

LRESULT CStockMgr::OnMsgServiceNotify(WPARAM wParam, LPARAM lParam) {
    if (lParam && IsNewItemsKind(wParam)) {
        // New items: an item "12" followed by a ticket announces an
        // account-query answer; a ticket the account-query service takes is
        // consumed here. The range is read again after every item, since the
        // call may add items to the block. Every ticket of the block is handed
        // on: a block of several rows may announce several answers.
        const auto* symbol = reinterpret_cast<const CMsgSymbol*>(lParam);
        bool consumed = false;
        for (int k = 0;; ++k) {
            const int first = symbol->m_nUpdateStart;
            if (first < 0 || k >= symbol->m_nUpdateCount || first + k >= symbol->m_arrRows.GetSize()) break;
            const CString& item = symbol->m_arrRows.GetAt(first + k);
            if (item.GetLength() < 2 || item[0] != '1' || item[1] != '2') continue;
            // a ticket shorter than 16 characters is taken as it is, never
            // read beyond the end of the item
            TORParamAsyncTDFReady ticket{};
            std::memcpy(ticket.notice, static_cast<const char*>(item) + 2,
                        std::min<size_t>(16, static_cast<size_t>(item.GetLength() - 2)));
            if (TORAsyncTDFReady(&ticket)) consumed = true;
        }
        if (consumed) return 1;
    }
    return SendNotifyWndMsg(WM_MSG_NOTIFY, wParam, lParam);
}

void CStockMgr::SplitLocalTime(long long seconds, int* date, int* time) {
    win32::SplitLocalMoment(static_cast<std::time_t>(seconds), date, time);
}

void CStockMgr::OnServerTime() {
    // The server clock is the quote service's: its date and time are the
    // exchange's (UTC+8); the services below take local date and time.
    const int serverDate = VDGetServerDate();
    const int serverTime = VDGetServerTime();
    if (serverDate <= 0 || serverTime < 0) return;
    std::tm utc{};
    utc.tm_year = serverDate / 10000 - 1900;
    utc.tm_mon = serverDate / 100 % 100 - 1;
    utc.tm_mday = serverDate % 100;
    utc.tm_hour = serverTime / 10000;
    utc.tm_min = serverTime / 100 % 100;
    utc.tm_sec = serverTime % 100;
    const long long seconds = static_cast<long long>(timegm(&utc)) - kExchangeUtcOffsetSeconds;
    SplitLocalTime(seconds, &m_serverDate, &m_serverTime);
    if (GetAccountQueryMode() != 0) TORSetServerTime(m_serverDate, m_serverTime);
    // The trade library dates its orders by the server's day.
    VTSetServerTime(m_serverDate, m_serverTime);
}

LRESULT CStockMgr::OnQueryNotify(WPARAM wParam, LPARAM lParam) {
    return SendNotifyWndMsg(WM_QUERY_NOTIFY, wParam, lParam);
}

LRESULT CStockMgr::OnMsgDirectNotify(WPARAM wParam, LPARAM lParam) {
    return SendNotifyWndMsg(WM_MSG_DIRECT_NOTIFY, wParam, lParam);
}

// ---- services ----------------------------------------------------------------------------

BOOL CStockMgr::Init() {
    if (!m_pSymbolListMgr) m_pSymbolListMgr = new CQVSymbolListMgr();
    if (!m_pTitleMgr) m_pTitleMgr = new RODIvuviRer();
    if (!m_pAutoPlayStore) m_pAutoPlayStore = new CAutoPlayListStore();
    if (!m_pNewsCage) m_pNewsCage = new CNewsCage();

    // Before the first login the session has no HTML host and no user id:
    // both stay empty until the login brings them.
    char buffer[260] = {};
    if (QVSGetHtmlHost(buffer, sizeof buffer)) m_htmlServer = buffer;
    else g_log.Write(QVLOG_INFO, "CStockMgr::Init no HTML host yet");
    std::memset(buffer, 0, sizeof buffer);
    if (QVSGetUserInfo(9, buffer, sizeof buffer, "")) m_userId = buffer;
    else g_log.Write(QVLOG_INFO, "CStockMgr::Init no user id yet");

    InitManagers();

    CStockAttr::DebugStart();
    CStockAttr::SetSpreadInfo();
    CStockKey::SetExchInfo();
    CStockKey::SetSymbolTypeInfo();
    CStockKey::SetTADataInfo();
    for (int type : kInfoTypes) CStockKey::AddInfoData(type);
    m_pNewsCage->LoadCategories();
    // The alerts' symbols get their quote keys now that the tables are up.
    if (IManagerRegistry* registry = GetManagerRegistry()) registry->MakeAlertStockKeys();
    return TRUE;
}

BOOL CStockMgr::InitManagers() {
    if (!m_pSymbolListMgr || !m_pTitleMgr || m_userDataFolder.IsEmpty()) return FALSE;
    // In trade-login mode the symbol lists start with the trade side's lists.
    CStringArray tradeLists;
    const BOOL tradeMode = UsesTradeLogin() ? TRUE : FALSE;
    if (tradeMode) {
        for (UINT id = kTradeListFirst; id <= kTradeListLast; ++id) {
            CString text;
            text.LoadString(id);
            tradeLists.Add(text);
        }
    }
    if (!m_pSymbolListMgr->Init(m_userDataFolder, 0, 1, tradeMode, &tradeLists, 0, tradeMode)) return FALSE;
    if (!m_pTitleMgr->Init(m_userDataFolder)) return FALSE;
    m_pTitleMgr->InitVersion(1);
    // The system store's column sets (those the system pages name).
    {
        std::vector<std::string> sets;
        if (qvGetSysTitleSets(sets) == 0 && qvInitSysTitleMap()) qvGetSysTitleSets(sets);
        if (!sets.empty()) m_pTitleMgr->SetSystemSets(sets);
    }
    if (g_pSysParam->GetDefExchMode() == 1) {
        CUIntArray ids;
        g_pSysParam->GetUserDefExch(ids);
        CString order;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            CString id;
            id.Format(i ? ",%u" : "%u", ids[i]);
            order += id;
        }
        m_pSymbolListMgr->SetUseUserDefExch(TRUE);
        m_pSymbolListMgr->UpdateDefaultExch(order);
    }
    // The user's auto-play lists; a list that does not load leaves none.
    if (m_pAutoPlayStore) m_pAutoPlayStore->Load(m_userDataFolder);
    return TRUE;
}

void CStockMgr::Fini() {
    // The symbol boxes' searches read the symbol list and table freed below.
    CloseSymbolSearches();
    if (m_pNewsCage) {
        m_pNewsCage->ReleaseProviders("");
        m_pNewsCage->FreeCategories();
    }
    qvStockFini();
    CStockKey::FreeInfoData();
    CStockKey::FreeTADataInfo();
    CStockKey::FreeSymbolTypeInfo();
    CStockKey::FreeExchInfo();
    CStockAttr::FreeSpreadInfo();
    m_notifyList.clear();
    m_listHasRemoved = false;
    if (m_pools) m_pools->Reset();
    delete m_pNewsCage;
    m_pNewsCage = nullptr;
    delete m_pSymbolListMgr;
    m_pSymbolListMgr = nullptr;
    delete m_pTitleMgr;
    m_pTitleMgr = nullptr;
    delete m_pAutoPlayStore;
    m_pAutoPlayStore = nullptr;
    ClearAuthorisedExchanges();
    if (GetSafeHwnd() && ::IsWindow(GetSafeHwnd())) DestroyWindow();
}
