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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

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

CStockMgr::CStockMgr() { m_notifyList.reserve(64); }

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
    for (size_t i = 0; i < count && i < m_notifyList.size(); ++i) {
        const NotifyEntry e = m_notifyList[i];
        if (e.removed || !e.hWnd || !::IsWindow(e.hWnd)) continue;
        ::SendMessage(e.hWnd, message, wParam, lParam);
    }
    if (--m_relayDepth == 0 && m_listHasRemoved) {
        std::erase_if(m_notifyList, [](const NotifyEntry& e) { return e.removed; });
        m_listHasRemoved = false;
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
