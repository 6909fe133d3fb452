// "efQueryHisWithdraw.aspx" (type 4, sub-command 28): the history of
// withdrawal applications; as the day's list, with the bank name in F14 and
// the later fields moved (state flag in F18).
#include "futcommon.h"
#include "futwithdraw.h"

class CPageReq_efQueryHisWithdraw : public TSFutWithdrawList {
public:
    CPageReq_efQueryHisWithdraw() : TSFutWithdrawList("efQueryHisWithdraw.aspx", true) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryHisWithdraw, "efQueryHisWithdraw.aspx", 1)
