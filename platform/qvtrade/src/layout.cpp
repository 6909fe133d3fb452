// The broker's trade layout texts and the layout's property document.
#include "qvtrade/layout.h"

#include "qvtrade/dealmgr.h"

namespace {

// Indexes of a service's configuration texts.
enum : int { kLayoutText = 0, kColorSetText = 1, kTradeBookText = 2, kViewSetText = 3 };

CString ConfigText(const char* tsid, int index) {
    CDealMgr* mgr = DealMgr();
    ITSConfig* config = mgr ? mgr->GetConfigObject(tsid) : nullptr;
    const char* text = config ? config->GetConfigText(index) : nullptr;
    if (config && !text && config->LoadConfigTexts())   // read on first use
        text = config->GetConfigText(index);
    return text ? CString(text) : CString();
}

// A section of the layout's "GroupDocs" as XML text; empty when absent.
CString GroupDocsSection(const char* tsid, const char* name) {
    CString layout = ConfigText(tsid, kLayoutText);
    if (layout.IsEmpty())
        return CString();
    CXTPPropExchangeXMLNode root(TRUE, nullptr, "VexoConfig");
    if (!root.LoadFromString(layout) || !root.IsSectionExists("GroupDocs"))
        return CString();
    CXTPPropExchangeSection docs(root.GetSection("GroupDocs"));
    auto xml = [](const CXTPPropExchangeSection& s) {
        auto* node = dynamic_cast<CXTPPropExchangeXMLNode*>(static_cast<CXTPPropExchange*>(s));
        return node ? node->GetXML() : CString();
    };
    if (!name)
        return xml(docs);
    if (!docs->IsSectionExists(name))
        return CString();
    CXTPPropExchangeSection section(docs->GetSection(name));
    return xml(section);
}

} // namespace

CString CLayoutBuilder::GetLayoutXML(const char* tsid) { return ConfigText(tsid, kLayoutText); }
CString CLayoutBuilder::GetTradeBookXML(const char* tsid) { return ConfigText(tsid, kTradeBookText); }
CString CLayoutBuilder::GetTradeViewSetXML(const char* tsid) { return ConfigText(tsid, kViewSetText); }

CString CLayoutBuilder::GetMenuXML(int serviceType, const char* tsid) {
    (void)serviceType;
    CString menu = GroupDocsSection(tsid, "TradeMenu2007");
    return menu.IsEmpty() ? GroupDocsSection(tsid, "TradeMenu") : menu;
}

BOOL CDatAppProp::InitAppData(int supportTrade, const char* tsid) {
    CString docs = GroupDocsSection(tsid, nullptr);
    if (docs.IsEmpty() || !LoadFromString(docs))
        return FALSE;
    m_layoutType = supportTrade;
    m_tsid = tsid ? tsid : "";
    return TRUE;
}
