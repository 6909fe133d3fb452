#pragma once
// The accounts a report has heard of but does not show: a trade notice of
// another listed account of the active service queues the account (first in,
// first out, never twice) and the report's indicator (control 652, a bell)
// flashes once a second (timer 9239) until the queue is empty. The report
// shows the first waiting account when the indicator is clicked, or by
// itself on each flash when the customer's automatic fill-report setting has
// its "switch to the account" bit. The trade report and the quick report
// each keep one.
#include "trade/reports/reportcontroller.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <vector>

// An account of a report's list: its id and kind (1 to 4).
struct CAccountKey {
    CString id;
    int kind = 0;
    bool operator==(const CAccountKey& o) const { return kind == o.kind && id == o.id; }
};

// What a trade notice asks of a report: the action (0 none, 1 query again,
// 2 one order changed, 3 orders added) and the grids (bits 1 and 2 the
// orders grid, 4 every grid of the layout, 0xE0 overseas accounts).
struct ReportNoticeClass {
    int action = 0;
    unsigned flags = 0;
};

// What the queue asks of its report.
class IReportAccountList {
public:
    virtual ~IReportAccountList() = default;
    virtual BOOL IsListedAccount(const CAccountKey& key) = 0;
    virtual BOOL IsShownAccount(const CAccountKey& key) = 0;
    // The list has accounts of the market (0 stock, 1 futures and options,
    // 2 overseas): its market button is enabled.
    virtual BOOL HasMarketAccounts(int market) = 0;
};

enum : UINT { IDC_REPORT_NOTIFY_ICON = 652 };

// A session-service notice (0x46E) about a trading service: kind 3 (event 18,
// "state service") or kind 8 (the service and its login flag). TRUE with the
// service id and whether it logged in (state 2) or out (state 0); FALSE for
// any other notice.
BOOL ParseServiceNotice(WPARAM kind, const void* data, BOOL* loggedIn, CString* service);
enum : UINT_PTR { REPORT_TIMER_PENDING = 9239 };

class CReportPendingAccounts {
public:
    CReportPendingAccounts(CWnd* host, IReportAccountList* list) : m_pHost(host), m_pList(list) {}
    ~CReportPendingAccounts();
    CReportPendingAccounts(const CReportPendingAccounts&) = delete;
    CReportPendingAccounts& operator=(const CReportPendingAccounts&) = delete;

    // The indicator on the host, with the normal and flash images of its
    // strip; hidden until the list has more than one account.
    BOOL CreateIndicator();
    CStatic& GetIndicator() { return m_indicator; }
    // Shown (and enabled) while the list has more than one account.
    void UpdatePresence(size_t accountCount);
    // Stops the timer and lets the icons go (the host's destruction).
    void Destroy();

    // The notice's meaning for the report (the active service's notices
    // only); another listed account is queued.
    ReportNoticeClass Classify(int kind, const TradeNotice* notice);
    // Queues a listed account under its market (an account of every market
    // under the first market the list has accounts of); TRUE when added.
    BOOL Queue(const CAccountKey& key);
    // Takes the first waiting account; the indicator stops with the last.
    BOOL TakeFirst(CAccountKey* key);
    // Accounts no longer listed go; the indicator flashes while some wait.
    void DropUnlisted();
    // The listed account a waiting key stands for: the key itself, or the
    // account of every market (kind 0) it was queued for under one market.
    CAccountKey ListedAccountOf(const CAccountKey& key) const;
    // The account shown now waits no longer (an account of every market
    // also under the market it was queued under); the indicator stops with
    // the last. TRUE when one went.
    BOOL Remove(const CAccountKey& key);
    void Clear();
    const std::vector<CAccountKey>& GetKeys() const { return m_keys; }
    BOOL IsFlashing() const { return m_bFlashing; }

    // Timer 9239: odd seconds show the flash image; with the automatic
    // setting the host gets command 652 (the next account is shown).
    void OnTimer();

private:
    void Start();
    void Stop();
    void ShowIcon(BOOL flash);

    CWnd* m_pHost;
    IReportAccountList* m_pList;
    CStatic m_indicator;
    HICON m_iconNormal = nullptr;
    HICON m_iconFlash = nullptr;
    std::vector<CAccountKey> m_keys;
    BOOL m_bFlashing = FALSE;
};
