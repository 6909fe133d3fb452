// "efEquity.aspx" (type 4, sub-command 8): the futures account's equity page,
// its text handed to the host whole.
#include "futcommon.h"

class CPageReq_efEquity : public TSFutTextQuery {
public:
    CPageReq_efEquity() : TSFutTextQuery("efEquity.aspx") {}
};

RAZ_REGISTER_REQUEST(CPageReq_efEquity, "efEquity.aspx", 1)
