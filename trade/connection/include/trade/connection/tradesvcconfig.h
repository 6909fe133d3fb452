#pragma once
// The per-service trade configuration: a copy of the presentation lists the
// deal manager holds for one trading service (report statuses, markets,
// currencies, exchanges, view settings, extra texts, order sources, actions,
// password rules), with the look-ups the report grids, trade views and trade
// windows make on them. One object per service id lives in the frame
// manager's cache for the rest of the run; the active service's object is
// the report library's configuration (QVSetReportConfigUtil).
#include "qvreport/qvreport.h"
#include "qvtrade/tradeconfig.h"
#include "win32/cstring.h"

#include <map>
#include <memory>
#include <vector>

class COrder;

class CTradeSvcConfig : public IActReportConfig {
public:
    explicit CTradeSvcConfig(const CString& tsid) : m_strTSID(tsid) {}
    ~CTradeSvcConfig() override = default;

    // ---- IActReportConfig (the order of these operations is fixed)
    // The third value of the default trade setting.
    int GetTradeDefaultValue() override;
    // Value 0, 1, 3 or 5 of a view key; -1 for another index or a missing key.
    int GetViewSettingValue(WORD wViewKey, int nIndex) override;
    // Value 0-5 of a view key as text ("%d" for the numbers); empty for
    // another index or a missing key.
    CString GetViewSettingText(WORD wViewKey, int nIndex) override;
    // The flags of a status of a status list; 0 when either is missing.
    DWORD GetActReportFlags(int nListNo, int nCode) override;
    // The market of an order: by the symbol's market suffix (or the order's
    // exchange), else by a trade type of 100 or more; sets the market fields
    // (and with bSetTradeType its TT). FALSE with MarketNo -1 when none fits.
    BOOL ResolveMarketInfo(COrder* pOrder, BOOL bSetTradeType) override;
    BOOL FindMarketByCode(LPCTSTR lpszCode, CMarketInfo* pOut) override;
    BOOL FindMarketByTradeType(int nTT, CMarketInfo* pOut) override;
    // CurrencyName = GetCurrencyName(Currency); FALSE for a null order.
    BOOL ResolveCurrencyName(COrder* pOrder) override;
    // MarketName = the exchange's name of the symbol's market suffix (or the
    // order's exchange); the key itself (FALSE) when none is listed.
    BOOL ResolveExchangeName(COrder* pOrder) override;
    // The name of an order source; FALSE (out unchanged) when not listed.
    BOOL GetSourceName(WORD wSourceType, char cCode, CString& strOut) override;
    // ---- its own
    // The name of a currency; the code itself when not listed.
    virtual CString GetCurrencyName(LPCTSTR lpszCode);
    // The service's default trade setting as loaded.
    const TradeDefaultSetting& GetTradeDefaultSetting() const { return m_default; }

    // Copies the deal manager's lists for the service; FALSE (everything
    // empty) when one of them cannot be read. An empty id loads nothing.
    BOOL Load();
    // Status text, flags and key template of the order's ReportCode in a
    // status list. A list without that code: flags 0, the code as "%02d",
    // no template, FALSE; no list or no order: FALSE, order unchanged.
    BOOL LookupActReportInfo(int nListNo, COrder* pOrder);
    // The flags of the entry with a code in the list of a type (the status
    // list of that account kind); 0 when the list or the entry is missing.
    DWORD GetCodeFlags(int nType, int nCode) const;
    // The display value of a status; 1 (shown) when list or status is missing.
    int GetActReportDisplay(int nListNo, int nCode);
    // The web address of an action: 0 "LoginDB", 1 "LoginConfirm",
    // 2 "TradeBar", 3 "QueryOrder", 4 "MatchOrder", 5 "Logout",
    // 6 "TarvelUSDownload"; FALSE for another number or a missing key.
    BOOL GetActionUrl(int nAction, CString& strOut);
    BOOL GetPwdSetting(int& first, int& second);
    BOOL GetBrokerInfo(std::map<CString, CString>* pInfo);
    CString GetMarketName(LPCTSTR lpszCode);
    const CString& GetTSID() const { return m_strTSID; }
    // The action list (id to text).
    const std::map<int, CString>& GetActions() const { return m_actions; }
    // The launch mark: set when the broker's web page launched the program
    // for this service; the web trade login dialog takes it (clearing it)
    // and starts the login by itself.
    void SetLaunchMark(int on) { m_nLaunched = on ? 1 : 0; }
    BOOL HasLaunchMark() const { return m_nLaunched != 0; }
    BOOL TakeLaunchMark() {
        const BOOL was = m_nLaunched != 0;
        m_nLaunched = 0;
        return was;
    }

private:
    void Clear();
    // The market key of an order: its exchange when set, else the symbol's
    // text after the last "." (for an overseas order whose trade id has none,
    // its quote id's); FALSE when the symbol has no ".".
    static BOOL MarketKeyOf(const COrder& order, CString& key);
    const CMarketInfo* MarketByCode(const CString& code) const;
    const CMarketInfo* MarketByTradeType(int tt) const;

    CString m_strTSID;
    CActReportInfoLists m_reports;
    std::vector<CMarketInfo> m_markets;
    std::vector<CCurrencyInfo> m_currencies;
    std::vector<CExchangeInfo> m_exchanges;
    TradeDefaultSetting m_default;
    std::map<WORD, ViewSetting> m_views;
    std::map<CString, CString> m_extra;
    CSourceLists m_sources;
    std::map<int, CString> m_actions;
    int m_nPwdFirst = 0;
    int m_nPwdSecond = 0;
    int m_nLaunched = 0;
};

// The configurations by service id, owned by the frame manager.
class CTradeSvcConfigCache {
public:
    // The configuration of a service, loaded on its first request; null for
    // an empty id. A load that fails is not kept: the next request loads
    // again.
    CTradeSvcConfig* Lookup(LPCTSTR lpszTSID);
    int GetCount() const { return static_cast<int>(m_configs.size()); }

private:
    std::map<CString, std::unique_ptr<CTradeSvcConfig>> m_configs;
};

// The frame manager's configuration of a service; null without a frame
// manager, for an empty id or when it cannot be loaded.
CTradeSvcConfig* GetTradeSvcConfig(LPCTSTR lpszTSID);

// The flags the active service's configuration holds for an entry type and
// a code given as the first `length` characters of a decimal text; 0 for a
// null text, without an active service's configuration, list or entry.
DWORD GetServiceCodeFlags(int type, const char* code, int length);
