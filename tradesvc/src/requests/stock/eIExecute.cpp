// "eIExecute.aspx": registered under its page (the class is in condorders.h).
#include "condorders.h"

RAZ_REGISTER_REQUEST(CPageReq_eIExecute, "eIExecute.aspx", 1)
