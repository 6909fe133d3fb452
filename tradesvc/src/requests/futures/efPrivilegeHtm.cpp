// "efPrivilegeHtm.aspx" (type 4, sub-command 47): the futures account's
// trading privileges in one settlement currency (p0 the date yyyymmdd, p1
// the currency code, p2 1), the broker's statement handed to the host whole.
#include "futcommon.h"

class CPageReq_efPrivilegeHtm : public TSFutTextQuery {
public:
    CPageReq_efPrivilegeHtm() : TSFutTextQuery("efPrivilegeHtm.aspx") {}
};

RAZ_REGISTER_REQUEST(CPageReq_efPrivilegeHtm, "efPrivilegeHtm.aspx", 1)
