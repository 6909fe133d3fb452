/*
 * Keeps a queue of accounts that received trade notices while not on display and flashes an icon
 * while entries wait. Classify filters a raw notice by the active service, then either returns a
 * result for the shown account or hands the account to Queue, which stores it and starts the
 * timer. Each tick picks the icon image and may post the icon's own command to the host window,
 * and TakeFirst gives out the oldest entry. The list, the timer and the flashing flag must change
 * together, so Start needs a non-empty list and the methods that empty it also end the timer.
 */
#include "trade/reports/pendingaccounts.h"

#include "info/usersettings.h"
#include "qvreport/qvreport.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "trade/connection/tradesvcconfig.h"
#include "win32/icon.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
// The indicator's strip of images (6 normal, 7 flash), how often it
// flashes, and the automatic fill-report bit that shows the accounts by
// itself.
constexpr UINT kIndicatorBitmap = 76;
constexpr UINT kIndicatorMillis = 1000;
constexpr int kAutoShowPending = 8;

// Offsets count raw bytes from the start of the notice, so memcpy is used instead of a cast that
// would assume alignment. The caller must keep offset + 4 within the record.
int32_t IntAt(const TradeNotice* notice, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(notice) + offset, sizeof v);
    return v;
}
} // namespace

CReportPendingAccounts::~CReportPendingAccounts() { Destroy(); }

BOOL CReportPendingAccounts::CreateIndicator() {
    if (!m_pHost || !m_pHost->GetSafeHwnd() ||
        !m_indicator.Create("", WS_CHILD | SS_ICON | SS_NOTIFY, CRect(0, 0, 16, 16), m_pHost, IDC_REPORT_NOTIFY_ICON))
        return FALSE;
    CImageList images;
    if (images.Create(kIndicatorBitmap, 16, 1, RGB(192, 192, 192))) {
        // ImageList_GetIcon makes a new icon that outlives the local image list, so this class
        // owns both handles and Destroy has to free them.
        m_iconNormal = ImageList_GetIcon(images, 6, 0);
        m_iconFlash = ImageList_GetIcon(images, 7, 0);
    }
    ShowIcon(FALSE);
    return TRUE;
}

void CReportPendingAccounts::UpdatePresence(size_t accountCount) {
    if (!m_indicator.GetSafeHwnd()) return;
    const BOOL shown = accountCount > 1;
    m_indicator.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    m_indicator.EnableWindow(shown);
    m_indicator.RedrawWindow();
}

// Can run more than once: the handles are walked by address so that each is nulled after it is
// freed, and the destructor may then repeat the call.
void CReportPendingAccounts::Destroy() {
    if (m_pHost && m_pHost->GetSafeHwnd()) m_pHost->KillTimer(REPORT_TIMER_PENDING);
    m_bFlashing = FALSE;
    m_keys.clear();
    for (HICON* icon : {&m_iconNormal, &m_iconFlash})
        if (*icon) {
            ::DestroyIcon(*icon);
            *icon = nullptr;
        }
}

void CReportPendingAccounts::ShowIcon(BOOL flash) {
    if (m_indicator.GetSafeHwnd()) m_indicator.SetIcon(flash ? m_iconFlash : m_iconNormal);
}

// SetTimer with the same window and id replaces the running timer, so a call for each queued
// account still leaves one timer and merely restarts its interval.
void CReportPendingAccounts::Start() {
    if (m_keys.empty()) return;
    m_bFlashing = TRUE;
    if (m_pHost && m_pHost->GetSafeHwnd()) m_pHost->SetTimer(REPORT_TIMER_PENDING, kIndicatorMillis, nullptr);
}

void CReportPendingAccounts::Stop() {
    m_bFlashing = FALSE;
    if (m_pHost && m_pHost->GetSafeHwnd()) m_pHost->KillTimer(REPORT_TIMER_PENDING);
    ShowIcon(FALSE);
}

// Returns TRUE only when a new entry was added. An unlisted account, one without a usable market
// and a duplicate all give FALSE and leave the timer alone.
BOOL CReportPendingAccounts::Queue(const CAccountKey& listed) {
    if (!m_pList || !m_pList->IsListedAccount(listed)) return FALSE;
    CAccountKey key = listed;
    int market = -1;
    if (key.kind == VTP_ACC_STOCK || key.kind == VTP_ACC_STOCK2) market = REPORT_MARKET_STOCK;
    else if (key.kind == VTP_ACC_FUTOPT) market = REPORT_MARKET_FUTOPT;
    else if (key.kind == VTP_ACC_OVERSEAS) market = REPORT_MARKET_OVERSEAS;
    else if (key.kind == VTP_ACC_ALL) {
        // An all-markets key is narrowed to the first market that has accounts. The assignment
        // relies on account kinds being numbered one above their market.
        for (int m = REPORT_MARKET_STOCK; m <= REPORT_MARKET_OVERSEAS; ++m)
            if (m_pList->HasMarketAccounts(m)) {
                market = m;
                key.kind = m + 1;
                break;
            }
    }
    if (market < 0 || !m_pList->HasMarketAccounts(market)) return FALSE;
    // The comparison comes after the narrowing, so an all-markets key and the single-market key it
    // turns into count as the same entry.
    if (std::find(m_keys.begin(), m_keys.end(), key) != m_keys.end()) return FALSE;
    m_keys.push_back(key);
    Start();
    return TRUE;
}

BOOL CReportPendingAccounts::TakeFirst(CAccountKey* key) {
    if (m_keys.empty()) return FALSE;
    if (key) *key = m_keys.front();
    m_keys.erase(m_keys.begin());
    if (m_keys.empty()) Stop();
    return TRUE;
}

// Undoes the narrowing done in Queue: a single-market key that is not listed itself maps back to
// the all-markets entry of the same id if that one is listed. Otherwise the key comes back
// unchanged, so the caller still has to test it.
CAccountKey CReportPendingAccounts::ListedAccountOf(const CAccountKey& key) const {
    if (!m_pList || m_pList->IsListedAccount(key))
        return key;
    const CAccountKey every{key.id, VTP_ACC_ALL};
    const bool market = key.kind == VTP_ACC_STOCK || key.kind == VTP_ACC_FUTOPT || key.kind == VTP_ACC_OVERSEAS;
    return market && m_pList->IsListedAccount(every) ? every : key;
}

void CReportPendingAccounts::DropUnlisted() {
    if (m_pList)
        m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(),
                                    [this](const CAccountKey& k) { return !m_pList->IsListedAccount(ListedAccountOf(k)); }),
                     m_keys.end());
    if (m_keys.empty()) Stop();
    else Start();
}

BOOL CReportPendingAccounts::Remove(const CAccountKey& key) {
    const size_t before = m_keys.size();
    m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(),
                                [&key](const CAccountKey& k) {
                                    // An all-markets key removes each entry with that id, while a
                                    // specific kind removes just its own entry.
                                    return k.id == key.id && (k.kind == key.kind || key.kind == VTP_ACC_ALL);
                                }),
                 m_keys.end());
    const BOOL removed = m_keys.size() != before;
    if (m_keys.empty() && (removed || m_bFlashing)) Stop();
    return removed;
}

void CReportPendingAccounts::Clear() {
    m_keys.clear();
    Stop();
}

void CReportPendingAccounts::OnTimer() {
    // The parity of the clock's seconds picks the image, so no phase is stored: second 1001 shows
    // the flash icon, 1002 the normal one.
    ShowIcon(std::time(nullptr) % 2 != 0);
    CUserSettings* settings = GetUserSettingStore();
    // The posted command has a zero high word, the same as a click on the icon (STN_CLICKED), and
    // it is handled after this tick has returned.
    if (settings && (settings->GetActReportAuto() & kAutoShowPending) && m_pHost && m_pHost->GetSafeHwnd())
        m_pHost->PostMessage(WM_COMMAND, IDC_REPORT_NOTIFY_ICON, 0);
}

ReportNoticeClass CReportPendingAccounts::Classify(int kind, const TradeNotice* notice) {
    ReportNoticeClass r;
    if (!notice || !m_pList) return r;
    const CString active = DealMgr() ? DealMgr()->GetActServiceTSID() : CString();
    // The extra zero byte ends the text even when the id fills its whole field.
    char tsid[sizeof notice->tsid + 1] = {};
    std::memcpy(tsid, notice->tsid, sizeof notice->tsid);
    if (active.IsEmpty() || active != tsid) return r;
    char account[sizeof notice->account + 1] = {};
    std::memcpy(account, notice->account, sizeof notice->account);
    const CAccountKey key{CString(account), notice->accountKind};
    const BOOL shown = m_pList->IsShownAccount(key);
    switch (kind) {
    case 0: {
        // Event 100 with its flag refreshes the shown account whichever
        // account it names; 100 without it, and codes but 100 and 300, are
        // ignored.
        const int code = IntAt(notice, 72);
        if (code == 100 && IntAt(notice, 76) != 0) r = {1, 7};
        else if (code != 300) return ReportNoticeClass{};
        // A result set by code 100 survives here: if the account is not shown it is queued and {1,
        // 7} is still returned. Code 300 for such an account queues it and returns the default
        // result.
        if (shown) r = {1, 7};
        else Queue(key);
        return r;
    }
    case 1: {
        if (!shown) {
            Queue(key);
            return r;
        }
        char code[sizeof *notice - 72 + 1] = {};
        std::memcpy(code, reinterpret_cast<const char*>(notice) + 72, sizeof code - 1);
        // The flags the active service's configuration gives the report code.
        CTradeSvcConfig* config = GetTradeSvcConfig(active);
        r = {1, config ? static_cast<unsigned>(config->GetActReportFlags(notice->accountKind, std::atoi(code))) : 0u};
        return r;
    }
    case 2:
        if (!shown) {
            Queue(key);
            return r;
        }
        // The two fields combine as bits: the first alone gives 3, the second alone 4, both give
        // 7.
        return {1, (IntAt(notice, 72) != 0 ? 3u : 0u) | (IntAt(notice, 76) != 0 ? 4u : 0u)};
    case 3:
        if (!shown) Queue(key);
        return r;
    case 4:
        if (!shown) {
            Queue(key);
            return r;
        }
        return {3, 7};
    case 5:
        if (!shown) {
            Queue(key);
            return r;
        }
        return {2, notice->fillFlag != 0 ? 7u : 3u};
    default: return r;
    }
}

// The outputs are written only when TRUE is returned, so a caller may keep its old values on
// FALSE.
BOOL ParseServiceNotice(WPARAM kind, const void* data, BOOL* loggedIn, CString* service) {
    if (!data || !loggedIn || !service)
        return FALSE;
    const auto* bytes = static_cast<const char*>(data);
    if (kind == 3) {
        // The session's event block: the event type at its start, its text
        // from byte 76 (as the session manager fills and relays it).
        int32_t code = 0;
        std::memcpy(&code, bytes, sizeof code);
        char text[512 - 76 + 1] = {};
        std::memcpy(text, bytes + 76, sizeof text - 1);
        char id[64] = {};
        int state = -1;
        // The service name is optional, since one converted field is enough. "2 ABC" gives logged
        // in with service ABC, "0 ABC" logged out, and "1 ABC" is refused.
        if (code != 18 || !text[0] || std::sscanf(text, "%d %63s", &state, id) < 1 || (state != 0 && state != 2))
            return FALSE;
        *service = id;
        *loggedIn = state == 2;
        return TRUE;
    }
    if (kind == 8) {
        char id[33] = {};
        std::memcpy(id, bytes, 32);
        if (!id[0])
            return FALSE;
        int32_t flag = 0;
        std::memcpy(&flag, bytes + 32, sizeof flag);
        *service = id;
        *loggedIn = flag != 0;
        return TRUE;
    }
    return FALSE;
}
