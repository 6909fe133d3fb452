// "eIOrderMultiCancel.aspx": registered under its page (the class is in condorders.h).
#include "condorders.h"

RAZ_REGISTER_REQUEST(CPageReq_eIOrderMultiCancel, "eIOrderMultiCancel.aspx", 1)
