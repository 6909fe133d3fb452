#pragma once
// The order and fill report notification (CActReportNotifyWnd): a hidden
// child window registered with the program's stock manager, which relays the
// message service's WM_MSG_NOTIFY (1144). A message instance (wParam 5, the
// message record in lParam) of a trading service's report stream carries one
// fixed-width report text of the broker: it becomes an order record, its
// status is looked up in the service's report lists, a fill asks the trade
// connection manager to refresh that service's holdings, and the report is
// announced to the trade windows as a trade notification of the order (the
// windows look the order up and merge it, as for the customer's own orders).
//
// Report texts (at most 266 characters; the first two the record type):
//   01, 02, 05 overseas reports, 03 Taiwan stock, 04 Taiwan futures and
//   options, 06 emerging stock; other types are ignored.
#include "qvtrade/order.h"
#include "win32/wnd.h"

#include <memory>

class CMgrVT2;
class CMsgSymbol;
class CTradeSvcConfig;

class CActReportNotifyWnd : public CWnd {
public:
    static constexpr UINT kCtrlId = 338;
    static constexpr int kMaxReportLength = 266;

    CActReportNotifyWnd();
    ~CActReportNotifyWnd() override;

    // Creates the window as a hidden child of `parent` (the trade connection
    // manager whose services report; else the program's manager is asked).
    BOOL CreateNotifyWnd(CWnd* parent);

    // The report text of one message record as an order: FALSE for an empty
    // or too long text, a type this program does not know, or a record the
    // broker marks rejected. `tsid` names the reporting service, `uid` and
    // `accountText` come from the message record; `config` is the service's
    // configuration (its report lists), null when it has none.
    static BOOL ParseReport(const CString& text, const CString& tsid, const CString& uid,
                            const CString& accountText, CTradeSvcConfig* config, COrder& order);
    // The key by which a clicked notification opens its report: the
    // order's key template with [TSID], [TYPE], [TT] and [UID] filled in, or
    // "Q:<tsid>:<deal>:<tt>:<uid>:<flags>"; without an order the service's
    // general key.
    static CString BuildActReportKey(const COrder* order, const CString& tsid);
    // The holdings kind a record type refreshes: 1 Taiwan stock, 2 futures
    // and options, 3 overseas, 4 emerging stock; 0 for other types.
    static int HoldingsKindOfType(int type);
    // The quantities of overseas types 1 and 2 from the record's four
    // quantity fields, by the report's flags.
    static void SplitVolumes(int flags, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, COrder& order);
    // Trade type of the stock report's trade-type character.
    static int MapTradeTypeChar(char c);

    // Message 1144: builds and hands on the report of a message instance;
    // then, on a trade login with the report sound on and a report that was
    // not dropped, plays the report sound (wave 825) unless one was played
    // in the last second.
    LRESULT OnActReport(WPARAM wParam, LPARAM lParam);
    // TRUE, and `last` takes `now`, when the two tick counts lie more than
    // 1000 ms apart.
    static BOOL IsSoundDue(DWORD now, DWORD& last);
    // Builds the report of one message record and hands it on; 0 when the
    // record was dropped.
    int BuildReport(const CMsgSymbol* record);

    // The last report built (for the windows that show it).
    const COrder& GetLastReport() const { return m_last; }
    int GetReportCount() const { return m_count; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Announces the report to the trade windows through the trade
    // connection manager's relay (WM_VT_TRADE_NOTIFY).
    void AnnounceToTradeWindows(const COrder& order, int type) const;
    CMgrVT2* Manager() const;

    CMgrVT2* m_pMgr = nullptr;
    std::unique_ptr<CTradeSvcConfig> m_config;
    COrder m_last;
    int m_count = 0;
};
