// The program's global singletons, each reached through one accessor. They
// are made at their first use (after the platform layers' own statics, so
// that they go before those at exit: a registry key is closed while the
// registry still stands). Objects of other parts of the program keep their
// accessors where their classes live.
#include "app/startup/appregconfig.h"
#include "common/base/qvcpathmgr.h"

CQvcPathMgr& GetQvcPathMgr() {
    static CQvcPathMgr pathMgr;
    return pathMgr;
}

CAppRegConfig& GetMachineRegConfig() {
    static CAppRegConfig machine;
    return machine;
}

CAppRegConfig& GetAppRegConfig() {
    static CAppRegConfig application;
    return application;
}
