// The program's global singletons, each reached through one accessor. They
// are made at their first use (after the platform layers' own statics, so
// that they go before those at exit: a registry key is closed while the
// registry still stands). Objects of other parts of the program keep their
// accessors where their classes live (the folder layout's GetQvcPathMgr is
// in common/src/base/qvcpathmgr.cpp).
#include "app/framemgr/appregconfig.h"

CAppRegConfig& GetMachineRegConfig() {
    static CAppRegConfig machine;
    return machine;
}

CAppRegConfig& GetAppRegConfig() {
    static CAppRegConfig application;
    return application;
}
