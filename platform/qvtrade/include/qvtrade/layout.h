#pragma once
// The broker's trade layout as the trade panes and views read it: the texts of
// a trading service's configuration (trade layout, colour set, trade book,
// trade view set) and the layout's property document (CDatAppProp).
#include "kit/xtppropexchange.h"
#include "win32/cstring.h"

class CLayoutBuilder {
public:
    // The configuration texts of a service (empty for an unknown service or
    // one without the text): the whole trade layout, the trade book (the
    // accounting group 513) and the trade view set.
    static CString GetLayoutXML(const char* tsid);
    static CString GetTradeBookXML(const char* tsid);
    static CString GetTradeViewSetXML(const char* tsid);
    // The trade menu of the layout: its "TradeMenu2007" section, else its
    // classic "TradeMenu" section, as XML text; empty when it has neither.
    // The service type does not change which menu a layout gives.
    static CString GetMenuXML(int serviceType, const char* tsid);
};

// The "GroupDocs" section of a service's trade layout as a property document:
// its attributes (ClassBarLayoutHandler, InitDoc ...), its "TradeBar" section
// and its "GroupDoc" sections.
class CDatAppProp : public CXTPPropExchangeXMLNode {
public:
    CDatAppProp() : CXTPPropExchangeXMLNode(TRUE, nullptr, "GroupDocs") {}
    // Loads the layout of the service for the product kinds `supportTrade`
    // (bits 1 stock, 2 futures, 4 options, 8 option combinations, 16
    // overseas); FALSE when the service has no layout.
    BOOL InitAppData(int supportTrade, const char* tsid);
    // The product kinds the property was made for.
    int GetLayoutType() const { return m_layoutType; }
    int GetSupportTrade() const { return m_layoutType; }
    const CString& GetTSID() const { return m_tsid; }

private:
    int m_layoutType = 0;
    CString m_tsid;
};
