// The deal manager's presentation lists of a service: read from the
// "TradeConfig" section of the service's trade layout (format in
// qvtrade/tradeconfig.h).
#include "qvtrade/dealmgr.h"
#include "qvtrade/layout.h"
#include "qvtradeproxy/tradeproxy.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The layout of a service, parsed; `ok` is false for an unknown service or a
// layout that does not parse. `config` is null when the layout has no
// "TradeConfig" section.
struct ConfigDoc {
    bool ok = false;
    std::unique_ptr<CXTPPropExchangeXMLNode> root;
    std::unique_ptr<CXTPPropExchange> config;
};

ConfigDoc OpenConfig(CDealMgr* mgr, const char* tsid) {
    ConfigDoc doc;
    if (!mgr || !tsid || !*tsid || !mgr->GetConfigObject(tsid))
        return doc;
    CString layout = CLayoutBuilder::GetLayoutXML(tsid);
    if (layout.IsEmpty()) {
        doc.ok = true;   // a service without a layout has no lists
        return doc;
    }
    doc.root = std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "VexoConfig");
    if (!doc.root->LoadFromString(layout))
        return doc;
    doc.ok = true;
    if (doc.root->IsSectionExists("TradeConfig"))
        doc.config.reset(doc.root->GetSection("TradeConfig"));
    return doc;
}

// Calls fn(section) for every child `item` of the section `list` of the
// configuration.
template <class Fn>
void ForEach(CXTPPropExchange* config, const char* list, const char* item, Fn fn) {
    if (!config || !config->IsSectionExists(list))
        return;
    CXTPPropExchangeSection section(config->GetSection(list));
    CXTPPropExchangeEnumeratorPtr items(section->GetEnumerator(item));
    POSITION pos = items->GetPosition(0, TRUE);
    while (pos) {
        CXTPPropExchangeSection child(items->GetNext(pos));
        fn(&child);
    }
}

int Int(CXTPPropExchange* px, const char* name) {
    int v = 0;
    PX_Int(px, name, v, 0);
    return v;
}

CString Text(CXTPPropExchange* px, const char* name) {
    CString v;
    PX_String(px, name, v, "");
    return v;
}

} // namespace

BOOL CDealMgr::GetActReportInfoList(const char* tsid, CActReportInfoLists& lists) {
    lists.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "ActReports", "List", [&](CXTPPropExchange* list) {
        std::vector<CActReportInfo>& entries = lists[static_cast<WORD>(Int(list, "No"))];
        CXTPPropExchangeEnumeratorPtr statuses(list->GetEnumerator("Status"));
        POSITION pos = statuses->GetPosition(0, TRUE);
        while (pos) {
            CXTPPropExchangeSection s(statuses->GetNext(pos));
            CActReportInfo info;
            info.Code = Int(&s, "Code");
            info.Flags = static_cast<DWORD>(Int(&s, "Flags"));
            info.Display = Int(&s, "Display");
            info.StatusText = Text(&s, "Text");
            info.KeyTemplate = Text(&s, "Key");
            entries.push_back(info);
        }
    });
    return TRUE;
}

BOOL CDealMgr::GetSupportMarket(const char* tsid, std::vector<CMarketInfo>& markets) {
    markets.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Markets", "Market", [&](CXTPPropExchange* m) {
        CMarketInfo info;
        info.Code = Text(m, "Code");
        info.Name = Text(m, "Name");
        info.MarketNo = Int(m, "MarketNo");
        info.MarketNo2 = Int(m, "MarketNo2");
        info.MarketFlag = Int(m, "Flag");
        info.TradeType = Int(m, "TT");
        markets.push_back(info);
    });
    return TRUE;
}

BOOL CDealMgr::IsSupportedTradeSymbolType(const char* tsid, int symbolType) const {
    // The product bit of a symbol type: 1 stock, 2 futures (a spread too), 4
    // options, 16 overseas, 32 emerging stock.
    int bit = 0;
    switch (symbolType) {
    case 1: bit = 1; break;
    case 6: bit = 2; break;
    case 9: bit = 4; break;
    case 12: bit = 32; break;
    case 16: bit = 16; break;
    default: return FALSE;
    }
    // Only the product bits count: the mask carries other flags too.
    constexpr int kProductBits = 1 | 2 | 4 | 8 | 16 | 32;
    int mask = 0;
    if (!tsid || !*tsid || !VTGetTSServiceType(tsid, &mask) || (mask & kProductBits) == 0)
        return TRUE;
    return (mask & bit) != 0;
}

BOOL CDealMgr::GetSupportCurrency(const char* tsid, std::vector<CCurrencyInfo>& currencies) {
    currencies.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Currencies", "Currency", [&](CXTPPropExchange* c) {
        currencies.push_back(CCurrencyInfo{Text(c, "Code"), Text(c, "Name")});
    });
    return TRUE;
}

BOOL CDealMgr::GetSupportExchange(const char* tsid, std::vector<CExchangeInfo>& exchanges) {
    exchanges.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Exchanges", "Exchange", [&](CXTPPropExchange* e) {
        exchanges.push_back(CExchangeInfo{Text(e, "Code"), Text(e, "Name")});
    });
    return TRUE;
}

BOOL CDealMgr::GetTradeDefaultSetting(const char* tsid, TradeDefaultSetting& setting) {
    setting = TradeDefaultSetting();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    if (!doc.config || !doc.config->IsSectionExists("TradeDefault"))
        return TRUE;
    CXTPPropExchangeSection s(doc.config->GetSection("TradeDefault"));
    CString values = Text(&s, "Values");
    const char* p = values.GetString();
    for (int i = 0; i < TradeDefaultSetting::kCount && *p; ++i) {
        char* end = nullptr;
        setting.Values[i] = static_cast<int>(std::strtol(p, &end, 10));
        p = end;
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return TRUE;
}

std::vector<int> CDealMgr::GetOffSetAry(int deal) {
    switch (deal) {
    case VT_DEAL_FUTURE:
    case VT_DEAL_OPTION:
    case VT_DEAL_OPTION_COMBO:
    case VT_DEAL_FUTURE_COMBO: return {VT_OFFSET_AUTO, VT_OFFSET_OPEN, VT_OFFSET_CLOSE};
    default: return {};
    }
}

BOOL CDealMgr::GetViewSetting(const char* tsid, std::map<WORD, ViewSetting>& settings) {
    settings.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "ViewSettings", "View", [&](CXTPPropExchange* v) {
        ViewSetting s;
        s.Value0 = Int(v, "V0");
        s.Value1 = Int(v, "V1");
        s.Value2 = Text(v, "V2");
        s.Value3 = Int(v, "V3");
        s.Value4 = Text(v, "V4");
        s.Value5 = Int(v, "V5");
        settings[static_cast<WORD>(Int(v, "Key"))] = s;
    });
    return TRUE;
}

BOOL CDealMgr::GetExtraConfig(const char* tsid, std::map<CString, CString>& extra) {
    extra.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Extra", "Item", [&](CXTPPropExchange* item) {
        extra[Text(item, "Key")] = Text(item, "Value");
    });
    return TRUE;
}

BOOL CDealMgr::GetSourceList(const char* tsid, CSourceLists& sources) {
    sources.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Sources", "Source", [&](CXTPPropExchange* s) {
        CSourceInfo info;
        info.Name = Text(s, "Name");
        info.Code = Text(s, "Code");
        info.Index = Int(s, "Index");
        if (info.Code.GetLength() != 1)   // a source is named by one character
            return;
        sources[static_cast<WORD>(Int(s, "Type"))][info.Code.GetString()[0]] = info;
    });
    return TRUE;
}

BOOL CDealMgr::GetActionList(const char* tsid, std::map<int, CString>& actions) {
    actions.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    ForEach(doc.config.get(), "Actions", "Action",
            [&](CXTPPropExchange* a) { actions[Int(a, "ID")] = Text(a, "Text"); });
    return TRUE;
}

BOOL CDealMgr::GetHtmlTextMessage(const char* tsid, int number, const char* key, CString& url, CString& text,
                                  int& width, int& height) {
    url.Empty();
    text.Empty();
    width = height = 0;
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    BOOL found = FALSE;
    ForEach(doc.config.get(), "Messages", "Message", [&](CXTPPropExchange* m) {
        if (found || Int(m, "No") != number || (key && *key && Text(m, "Key") != key))
            return;
        url = Text(m, "Url");
        text = Text(m, "Text");
        width = Int(m, "Width");
        height = Int(m, "Height");
        found = !url.IsEmpty() || !text.IsEmpty();
    });
    return found;
}

BOOL CDealMgr::GetFooter(const char* tsid, DWORD footerId, CString& url, CString& text) {
    url.Empty();
    text.Empty();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || footerId == 0)
        return FALSE;
    BOOL found = FALSE;
    ForEach(doc.config.get(), "Footers", "Footer", [&](CXTPPropExchange* f) {
        if (found || static_cast<DWORD>(Int(f, "No")) != footerId)
            return;
        url = Text(f, "Url");
        text = Text(f, "Text");
        found = !url.IsEmpty() || !text.IsEmpty();
    });
    return found;
}

int CDealMgr::GetFooterHeight(DWORD footerId) {
    ConfigDoc doc = OpenConfig(this, GetActServiceTSID());
    if (!doc.ok || footerId == 0)
        return 0;
    int height = 0;
    BOOL found = FALSE;
    ForEach(doc.config.get(), "Footers", "Footer", [&](CXTPPropExchange* f) {
        if (found || static_cast<DWORD>(Int(f, "No")) != footerId)
            return;
        height = Int(f, "Height");
        found = TRUE;
    });
    return height;
}

BOOL CDealMgr::GetTradeBarSetting(const char* tsid, int marketKind, TradeBarSetting& setting) {
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    BOOL found = FALSE;
    ForEach(doc.config.get(), "TradeBarSettings", "TradeBarSetting", [&](CXTPPropExchange* t) {
        if (found || Int(t, "Market") != marketKind)
            return;
        // Exactly five whole numbers, else the entry is not taken.
        int values[5] = {};
        int count = 0;
        bool good = true;
        std::string text = Text(t, "Values").GetString();
        std::stringstream in(text);
        std::string part;
        while (good && std::getline(in, part, ',')) {
            char* end = nullptr;
            const long v = std::strtol(part.c_str(), &end, 10);
            while (end && *end == ' ')
                ++end;
            good = end != part.c_str() && end && *end == '\0' && count < 5;
            if (good)
                values[count++] = static_cast<int>(v);
        }
        if (!good || count != 5)
            return;
        for (int i = 0; i < 5; ++i)
            setting.value[i] = values[i];
        found = TRUE;
    });
    return found;
}

BOOL CDealMgr::GetPwdSetting(const char* tsid, int& first, int& second) {
    first = second = 0;
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok)
        return FALSE;
    if (doc.config && doc.config->IsSectionExists("PwdSetting")) {
        CXTPPropExchangeSection s(doc.config->GetSection("PwdSetting"));
        first = Int(&s, "First");
        second = Int(&s, "Second");
    }
    return TRUE;
}

BOOL CDealMgr::GetBrokerInfo(const char* tsid, std::map<CString, CString>& info) {
    info.clear();
    ITSConfig* config = (tsid && *tsid) ? GetConfigObject(tsid) : nullptr;
    if (!config)
        return FALSE;
    char buffer[256] = {};
    if (config->GetBrokerID(buffer, sizeof buffer))
        info["BrokerID"] = buffer;
    buffer[0] = '\0';
    if (config->GetBrokerName(buffer, sizeof buffer))
        info["BrokerName"] = buffer;
    return TRUE;
}

BOOL CDealMgr::ParseTradeBarSeq(const char* text, std::vector<int>& kinds) {
    kinds.clear();
    if (!text || !*text)
        return FALSE;
    std::stringstream in(text);
    std::string part;
    bool seen[7] = {};
    while (std::getline(in, part, ',')) {
        const char* p = part.c_str();
        while (*p == ' ')
            ++p;
        char* end = nullptr;
        const long kind = std::strtol(p, &end, 10);
        while (end && *end == ' ')
            ++end;
        if (end == p || !end || *end || kind < 0 || kind > 6 || seen[kind]) {
            kinds.clear();
            return FALSE;
        }
        seen[kind] = true;
        kinds.push_back(static_cast<int>(kind));
    }
    return kinds.empty() ? FALSE : TRUE;
}

BOOL CDealMgr::GetTradeBarSeq(const char* tsid, std::vector<int>& kinds) {
    kinds.clear();
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || !doc.config || !doc.config->IsSectionExists("TradeBarSeq"))
        return FALSE;
    CXTPPropExchangeSection seq(doc.config->GetSection("TradeBarSeq"));
    return ParseTradeBarSeq(Text(&seq, "Value").GetString(), kinds);
}

int CDealMgr::GetTradeBarType(const char* tsid) {
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || !doc.root || !doc.root->IsSectionExists("GroupDocs"))
        return 0;
    CXTPPropExchangeSection docs(doc.root->GetSection("GroupDocs"));
    int type = 0;
    PX_Int(&docs, "TradeBarType", type, 0);
    return type == 1 ? 1 : 0;
}

BOOL CDealMgr::GetCASetting(const char* tsid, int& value) {
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || !doc.config || !doc.config->IsSectionExists("CASetting"))
        return FALSE;
    CXTPPropExchangeSection ca(doc.config->GetSection("CASetting"));
    CString text;
    PX_String(&ca, "Value", text, "");
    char* end = nullptr;
    const long read = std::strtol(text.GetString(), &end, 10);
    if (text.IsEmpty() || (end && *end) || read < 0 || read > 100000)
        return FALSE;
    value = static_cast<int>(read);
    return TRUE;
}

CString CDealMgr::GetTradeExe(const char* tsid) {
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || !doc.config || !doc.config->IsSectionExists("TradeExe"))
        return CString();
    CXTPPropExchangeSection exe(doc.config->GetSection("TradeExe"));
    return Text(&exe, "Name");
}

CString CDealMgr::GetHomeLayout(const char* tsid) {
    ConfigDoc doc = OpenConfig(this, tsid);
    if (!doc.ok || !doc.config || !doc.config->IsSectionExists("HomeLayout"))
        return CString();
    CXTPPropExchangeSection home(doc.config->GetSection("HomeLayout"));
    if (!home->IsSectionExists("GroupDoc"))
        return CString();
    CXTPPropExchangeSection group(home->GetSection("GroupDoc"));
    auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(static_cast<CXTPPropExchange*>(group));
    if (!node)
        return CString();
    return node->GetXML();
}
