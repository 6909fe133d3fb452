// The trade views' callback object registered by the program.
#include "qvtradeview/tradeservice.h"

namespace {
CTradeServiceInterface* g_service = nullptr;
}

void QVSetTradeServiceUtil(CTradeServiceInterface* service) { g_service = service; }
CTradeServiceInterface* QVGetTradeServiceUtil() { return g_service; }
