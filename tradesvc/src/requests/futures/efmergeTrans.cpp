// "efmergeTrans.aspx" (type 4, sub-command 12): the merged transaction list,
// its text handed to the host whole.
#include "futcommon.h"

class CPageReq_efmergeTrans : public TSFutTextQuery {
public:
    CPageReq_efmergeTrans() : TSFutTextQuery("efmergeTrans.aspx") {}
};

RAZ_REGISTER_REQUEST(CPageReq_efmergeTrans, "efmergeTrans.aspx", 1)
