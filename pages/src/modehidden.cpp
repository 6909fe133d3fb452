// Which pane modes are offered.
#include "pages/modehidden.h"

#include "app/startup/sorvikapp.h"

namespace {
constexpr int kTradePaneMode = 5;
constexpr int kMatchReportMode = 14;
}

BOOL IsModeHidden(int mode)
{
    switch (mode) {
    case 16:
    case 17:
        return TRUE;
    case kMatchReportMode: {
        const CSorvikApp* app = GetSorvikApp();
        const int queryMode = app ? app->GetQueryLoginKind() : 0;
        return queryMode != 1 && queryMode != 2;
    }
    case kTradePaneMode:
        // Offered only when the active trading service supports account
        // trading; the trade stack's deal manager answers that (later), so
        // until it exists there is no active service and the mode is hidden.
        return TRUE;
    default:
        return FALSE;
    }
}
