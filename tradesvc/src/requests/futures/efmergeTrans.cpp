// "efmergeTrans.aspx" (type 4, sub-command 12): the merged transaction list,
// its text handed to the host whole.
#include "futcommon.h"

class efmergeTrans : public TSFutTextQuery {
public:
    efmergeTrans() : TSFutTextQuery("efmergeTrans.aspx") {}
};

RAZ_REGISTER_REQUEST(efmergeTrans, "efmergeTrans.aspx", 1)
