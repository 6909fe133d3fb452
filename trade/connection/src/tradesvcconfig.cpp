// The per-service trade configuration and its cache.
#include "trade/connection/tradesvcconfig.h"

#include "common/base/appwnd.h"
#include "trade/connection/tradeframeservices.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/order.h"

#include <cstdlib>
#include <string>

namespace {

// Extra-configuration keys of the action numbers 0-6.
constexpr const char* kActionKeys[] = {"LoginDB", "LoginConfirm", "TradeBar", "QueryOrder",
                                       "MatchOrder", "Logout", "TarvelUSDownload"};

} // namespace

void CTradeSvcConfig::Clear() {
    m_reports.clear();
    m_markets.clear();
    m_currencies.clear();
    m_exchanges.clear();
    m_default = TradeDefaultSetting();
    m_views.clear();
    m_extra.clear();
    m_sources.clear();
    m_actions.clear();
    m_nPwdFirst = m_nPwdSecond = 0;
}

BOOL CTradeSvcConfig::Load() {
    if (m_strTSID.IsEmpty())
        return TRUE;
    Clear();
    CDealMgr* mgr = DealMgr();
    const char* id = m_strTSID.GetString();
    const bool ok = mgr && mgr->GetActReportInfoList(id, m_reports) && mgr->GetSupportMarket(id, m_markets) &&
                    mgr->GetSupportCurrency(id, m_currencies) && mgr->GetSupportExchange(id, m_exchanges) &&
                    mgr->GetTradeDefaultSetting(id, m_default) && mgr->GetViewSetting(id, m_views) &&
                    mgr->GetExtraConfig(id, m_extra) && mgr->GetSourceList(id, m_sources) &&
                    mgr->GetActionList(id, m_actions) && mgr->GetPwdSetting(id, m_nPwdFirst, m_nPwdSecond);
    if (!ok) {
        Clear();
        return FALSE;
    }
    return TRUE;
}

int CTradeSvcConfig::GetTradeDefaultValue() { return m_default.Values[2]; }

int CTradeSvcConfig::GetViewSettingValue(WORD wViewKey, int nIndex) {
    auto it = m_views.find(wViewKey);
    if (it == m_views.end())
        return -1;
    switch (nIndex) {
    case 0: return it->second.Value0;
    case 1: return it->second.Value1;
    case 3: return it->second.Value3;
    case 5: return it->second.Value5;
    default: return -1;
    }
}

CString CTradeSvcConfig::GetViewSettingText(WORD wViewKey, int nIndex) {
    auto it = m_views.find(wViewKey);
    if (it == m_views.end())
        return CString();
    CString text;
    switch (nIndex) {
    case 2: return it->second.Value2;
    case 4: return it->second.Value4;
    case 0:
    case 1:
    case 3:
    case 5: text.Format("%d", GetViewSettingValue(wViewKey, nIndex)); return text;
    default: return CString();
    }
}

DWORD CTradeSvcConfig::GetActReportFlags(int nListNo, int nCode) { return GetCodeFlags(nListNo, nCode); }

DWORD CTradeSvcConfig::GetCodeFlags(int nType, int nCode) const {
    auto list = m_reports.find(static_cast<WORD>(nType));
    if (list == m_reports.end())
        return 0;
    for (const CActReportInfo& info : list->second)
        if (info.Code == nCode)
            return info.Flags;
    return 0;
}

BOOL CTradeSvcConfig::LookupActReportInfo(int nListNo, COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    auto list = m_reports.find(static_cast<WORD>(nListNo));
    if (list == m_reports.end())
        return FALSE;
    for (const CActReportInfo& info : list->second) {
        if (info.Code != pOrder->ReportCode)
            continue;
        pOrder->OrderFlags = static_cast<int>(info.Flags);
        pOrder->StatusText = info.StatusText;
        pOrder->KeyTemplate = info.KeyTemplate;
        return TRUE;
    }
    pOrder->OrderFlags = 0;
    pOrder->StatusText.Format("%02d", pOrder->ReportCode);
    pOrder->KeyTemplate.Empty();
    return FALSE;
}

int CTradeSvcConfig::GetActReportDisplay(int nListNo, int nCode) {
    auto list = m_reports.find(static_cast<WORD>(nListNo));
    if (list == m_reports.end())
        return 1;
    for (const CActReportInfo& info : list->second)
        if (info.Code == nCode)
            return info.Display;
    return 1;
}

BOOL CTradeSvcConfig::MarketKeyOf(const COrder& order, CString& key) {
    if (!order.Exchange.IsEmpty()) {
        key = order.Exchange;
        return TRUE;
    }
    // The symbol's suffix; an overseas order whose trade id is the bare code
    // ("0005") names its market in its quote id ("0005.HK").
    const CString& symbol =
        order.ID.Find('.') < 0 && order.DealType == VT_DEAL_OVERSEAS ? order.StockID : order.ID;
    const int dot = symbol.ReverseFind('.');
    if (dot < 0)
        return FALSE;
    key = symbol.Mid(dot + 1);
    return TRUE;
}

const CMarketInfo* CTradeSvcConfig::MarketByCode(const CString& code) const {
    for (const CMarketInfo& m : m_markets)
        if (m.Code == code)
            return &m;
    return nullptr;
}

const CMarketInfo* CTradeSvcConfig::MarketByTradeType(int tt) const {
    for (const CMarketInfo& m : m_markets)
        if (m.TradeType == tt)
            return &m;
    return nullptr;
}

BOOL CTradeSvcConfig::ResolveMarketInfo(COrder* pOrder, BOOL bSetTradeType) {
    if (!pOrder)
        return FALSE;
    auto apply = [pOrder](const CMarketInfo& m) {
        pOrder->MarketName = m.Name;
        pOrder->MarketNo = m.MarketNo;
        pOrder->MarketNo2 = m.MarketNo2;
        pOrder->MarketFlag = m.MarketFlag;
    };
    CString key;
    if (MarketKeyOf(*pOrder, key)) {
        if (const CMarketInfo* m = MarketByCode(key)) {
            apply(*m);
            if (bSetTradeType)
                pOrder->TT = m->TradeType;
            return TRUE;
        }
        pOrder->MarketName = key;
    }
    if (pOrder->TT >= 100) {
        if (const CMarketInfo* m = MarketByTradeType(pOrder->TT)) {
            apply(*m);
            return TRUE;
        }
    }
    pOrder->MarketNo = -1;
    return FALSE;
}

BOOL CTradeSvcConfig::FindMarketByCode(LPCTSTR lpszCode, CMarketInfo* pOut) {
    const CMarketInfo* m = MarketByCode(CString(lpszCode ? lpszCode : ""));
    if (!m)
        return FALSE;
    if (pOut) {
        pOut->Name = m->Name;
        pOut->MarketNo = m->MarketNo;
        pOut->MarketNo2 = m->MarketNo2;
        pOut->TradeType = m->TradeType;
        pOut->MarketFlag = m->MarketFlag;
    }
    return TRUE;
}

BOOL CTradeSvcConfig::FindMarketByTradeType(int nTT, CMarketInfo* pOut) {
    const CMarketInfo* m = MarketByTradeType(nTT);
    if (!m)
        return FALSE;
    if (pOut) {
        pOut->Name = m->Name;
        pOut->MarketNo = m->MarketNo;
        pOut->MarketNo2 = m->MarketNo2;
        pOut->MarketFlag = m->MarketFlag;
    }
    return TRUE;
}

CString CTradeSvcConfig::GetCurrencyName(LPCTSTR lpszCode) {
    const CString code = lpszCode ? lpszCode : "";
    for (const CCurrencyInfo& c : m_currencies)
        if (c.Code == code)
            return c.Name;
    return code;
}

BOOL CTradeSvcConfig::ResolveCurrencyName(COrder* pOrder) {
    if (!pOrder)
        return FALSE;
    pOrder->CurrencyName = GetCurrencyName(pOrder->Currency);
    return TRUE;
}

BOOL CTradeSvcConfig::ResolveExchangeName(COrder* pOrder) {
    CString key;
    if (!pOrder || !MarketKeyOf(*pOrder, key))
        return FALSE;
    for (const CExchangeInfo& e : m_exchanges) {
        if (e.Code == key) {
            pOrder->MarketName = e.Name;
            return TRUE;
        }
    }
    pOrder->MarketName = key;
    return FALSE;
}

BOOL CTradeSvcConfig::GetSourceName(WORD wSourceType, char cCode, CString& strOut) {
    auto type = m_sources.find(wSourceType);
    if (type == m_sources.end())
        return FALSE;
    auto source = type->second.find(cCode);
    if (source == type->second.end())
        return FALSE;
    strOut = source->second.Name;
    return TRUE;
}

BOOL CTradeSvcConfig::GetActionUrl(int nAction, CString& strOut) {
    if (nAction < 0 || nAction > 6)
        return FALSE;
    auto it = m_extra.find(kActionKeys[nAction]);
    if (it == m_extra.end())
        return FALSE;
    strOut = it->second;
    return TRUE;
}

BOOL CTradeSvcConfig::GetPwdSetting(int& first, int& second) {
    first = m_nPwdFirst;
    second = m_nPwdSecond;
    return TRUE;
}

BOOL CTradeSvcConfig::GetBrokerInfo(std::map<CString, CString>* pInfo) {
    if (!pInfo)
        return FALSE;
    if (CDealMgr* mgr = DealMgr())
        mgr->GetBrokerInfo(m_strTSID, *pInfo);
    return TRUE;
}

CString CTradeSvcConfig::GetMarketName(LPCTSTR lpszCode) {
    const CString code = lpszCode ? lpszCode : "";
    const CMarketInfo* m = MarketByCode(code);
    return m ? m->Name : code;
}

CTradeSvcConfig* CTradeSvcConfigCache::Lookup(LPCTSTR lpszTSID) {
    if (!lpszTSID || !*lpszTSID)
        return nullptr;
    const CString tsid = lpszTSID;
    auto it = m_configs.find(tsid);
    if (it != m_configs.end())
        return it->second.get();
    try {
        auto config = std::make_unique<CTradeSvcConfig>(tsid);
        // A configuration that could not be read is not kept: the service's
        // lists may be readable on the next request (after its library came up).
        if (!config->Load())
            return nullptr;
        return m_configs.emplace(tsid, std::move(config)).first->second.get();
    } catch (...) {
        return nullptr;
    }
}

CTradeSvcConfig* GetTradeSvcConfig(LPCTSTR lpszTSID) {
    ITradeFrameServices* mgr = GetTradeFrameServices();
    CTradeSvcConfigCache* cache = mgr ? mgr->GetTradeSvcConfigCache() : nullptr;
    return cache ? cache->Lookup(lpszTSID) : nullptr;
}

DWORD GetServiceCodeFlags(int type, const char* code, int length) {
    if (!code)
        return 0;
    std::string digits;
    for (int i = 0; i < length && code[i]; ++i)
        digits += code[i];
    CDealMgr* mgr = DealMgr();
    if (!mgr)
        return 0;
    const CString tsid = mgr->GetActServiceTSID();
    const CTradeSvcConfig* config = tsid.IsEmpty() ? nullptr : GetTradeSvcConfig(tsid);
    return config ? config->GetCodeFlags(type, std::atoi(digits.c_str())) : 0;
}
