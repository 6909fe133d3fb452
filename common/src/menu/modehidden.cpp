// Which pane modes are offered.
#include "common/menu/modehidden.h"

#include "common/base/appservices.h"
#include "qvtrade/dealmgr.h"

namespace {
constexpr int kTradePaneMode = 5;
constexpr int kMatchReportMode = 14;
constexpr int kNeverOfferedMode = 17;
constexpr int kTradePaneAccountBit = 0x10;
}

BOOL IsModeHidden(int mode)
{
    switch (mode) {
    case kNeverOfferedMode:
        return TRUE;
    case kMatchReportMode: {
        const IAppServices* app = GetAppServices();
        const int queryMode = app ? app->GetQueryLoginKind() : 0;
        return queryMode != 1 && queryMode != 2;
    }
    case kTradePaneMode: {
        // Offered only when an account of the active trading service
        // supports it (bit 0x10 of the service's account kinds); without a
        // deal manager or an active service the mode is hidden.
        const CDealMgr* deal = DealMgr();
        if (!deal) return TRUE;
        const CString service = deal->GetActServiceTSID();
        return service.IsEmpty() || (deal->GetAccountSupportTrade(service) & kTradePaneAccountBit) == 0;
    }
    default:
        return FALSE;
    }
}

std::vector<int> GetOfferedModes()
{
    std::vector<int> modes;
    for (int mode = 1; mode <= 17; ++mode)
        if (!IsModeHidden(mode)) modes.push_back(mode);
    return modes;
}
