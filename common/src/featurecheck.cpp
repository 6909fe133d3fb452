// Which features the user's account allows.
#include "common/featurecheck.h"

#include "common/stockmgr.h"
#include "win32/app.h"

BOOL IsFeatureAllowed(int feature) {
    if (feature != 14 || !AfxGetApp()) return TRUE;
    const int mode = GetAccountQueryMode();
    return mode == 0 || mode == 4 ? FALSE : TRUE;
}
