// The one export of the trading-service library.
#include "tshld/razservice.h"

extern "C" __attribute__((visibility("default"))) int GetTSObject(IRAZService** out) {
    if (!out)
        return 0;
    *out = &RAZService::Instance();
    return 1;
}
