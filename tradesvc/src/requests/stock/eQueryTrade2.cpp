// "eQueryTrade2.aspx" (type 2, sub-command 50): the combined trade query of
// several accounts; holdings name their account.
#include "querytrade.h"

class CPageReq_eQueryTrade2 : public TSQueryTradeRequest {
public:
    CPageReq_eQueryTrade2() : TSQueryTradeRequest(true) {}
    CString GetPageName() const override { return "eQueryTrade2.aspx"; }
    int AllowsMultiAccount() const override { return 1; }
};

RAZ_REGISTER_REQUEST(CPageReq_eQueryTrade2, "eQueryTrade2.aspx", 1)
