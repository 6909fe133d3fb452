// The program's identity (see appidentity.h).
#include "common/base/appidentity.h"

#include "resources/version.h"

namespace {

CString g_appId;

} // namespace

const CString& GetQvAppId() { return g_appId; }

void SetQvAppId(const CString& appId) { g_appId = appId; }

const CVerInfo& GetVersionTexts() {
    static const CVerInfo info = [] {
        CVerInfo v;
        CFileVersion fv;
        if (fv.Open())
            fv.VersionInfo(v);
        return v;
    }();
    return info;
}
