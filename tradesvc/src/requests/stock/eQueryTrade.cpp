// "eQueryTrade.aspx" (type 2, sub-command 22): the combined trade query of
// one account.
#include "querytrade.h"

class CPageReq_eQueryTrade : public TSQueryTradeRequest {
public:
    CPageReq_eQueryTrade() : TSQueryTradeRequest(false) {}
    CString GetPageName() const override { return "eQueryTrade.aspx"; }
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryTrade, "eQueryTrade.aspx", 1)
