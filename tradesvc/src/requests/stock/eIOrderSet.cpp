// "eIOrderSet.aspx": registered under its page (the class is in condorders.h).
#include "condorders.h"

RAZ_REGISTER_REQUEST(CPageReq_eIOrderSet, "eIOrderSet.aspx", 1)
