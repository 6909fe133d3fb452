// "eQueryTrade.aspx" (type 2, sub-command 22): the combined trade query of
// one account.
#include "querytrade.h"

class eQueryTrade : public TSQueryTradeRequest {
public:
    eQueryTrade() : TSQueryTradeRequest(false) {}
    CString GetPageName() const override { return "eQueryTrade.aspx"; }
};

RAZ_REGISTER_REQUEST(eQueryTrade, "eQueryTrade.aspx", 1)
