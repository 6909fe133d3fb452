// "efQueryWithdraw.aspx" (type 4, sub-command 9): the day's withdrawal
// applications; the hook adds the creation date and time (F2, F3), whether
// the application may be changed (F13) and the state flag (F17).
#include "futcommon.h"
#include "futwithdraw.h"

class CPageReq_efQueryWithdraw : public TSFutWithdrawList {
public:
    CPageReq_efQueryWithdraw() : TSFutWithdrawList("efQueryWithdraw.aspx", false) {}
};

RAZ_REGISTER_REQUEST(CPageReq_efQueryWithdraw, "efQueryWithdraw.aspx", 1)
