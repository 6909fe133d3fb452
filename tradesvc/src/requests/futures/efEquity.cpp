// "efEquity.aspx" (type 4, sub-command 8): the futures account's equity page,
// its text handed to the host whole.
#include "futcommon.h"

class efEquity : public TSFutTextQuery {
public:
    efEquity() : TSFutTextQuery("efEquity.aspx") {}
};

RAZ_REGISTER_REQUEST(efEquity, "efEquity.aspx", 1)
