// Which features the user's account allows.
#include "common/stock/featurecheck.h"

#include "common/stock/stockmgr.h"
#include "win32/app.h"

BOOL IsFeatureAllowed(int feature) {
    if (feature != 14 || !AfxGetApp()) return TRUE;
    const int mode = GetAccountQueryMode();
    return mode == 0 || mode == 4 ? FALSE : TRUE;
}

BOOL IsSupportedReportKind(int kind) {
    if (!AfxGetApp()) return TRUE;
    return kind == 1 || kind == 2 || kind == 4 ? TRUE : FALSE;
}

void KeepSupportedReportKinds(CUIntArray& kinds) {
    for (INT_PTR i = kinds.GetSize() - 1; i >= 0; --i)
        if (!IsSupportedReportKind(static_cast<int>(kinds[i]))) kinds.RemoveAt(i);
}
