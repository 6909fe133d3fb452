// The login result texts of the session manager (see sessionmanager.h).
#include "common/managers/sessionmanager.h"

// Turns a login result code into a text id and a retry flag: code 3 gives 37050 without retry, an
// unlisted code 37047 with retry.
UINT ISessionManager::LoginErrorTextId(long code, BOOL* pRetry) {
    UINT id = 37047;
    BOOL retry = TRUE;
    if (code >= 1 && code <= 6) {
        id = 37048 + static_cast<UINT>(code - 1);
        retry = FALSE;
    } else if (code == 50) {
        id = 37210;
        retry = FALSE;
    } else if (code == 98) {
        id = 37026;
    } else if (code == 99) {
        id = 37054;
    } else if (code == 100) {
        id = 37046;
    }
    if (pRetry)
        *pRetry = retry;
    return id;
}
