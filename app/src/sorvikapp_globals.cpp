// The program's global singletons, constructed before the application object
// runs and destroyed after it, in reverse order. Each is reached through one
// accessor. Objects of other parts of the program join this list where their
// classes live; their place in the order is kept in the comments.
#include "app/appregconfig.h"
#include "app/qvcpathmgr.h"

namespace {

// 1. the service manager registry (CQvcMgr)
// 2. the store of drawn chart tools
// 3. the page-number table
// 4. the folder layout
CQvcPathMgr g_pathMgr;
// 5. the machine-wide and the per-application registry configuration
CAppRegConfig g_machineRegConfig;
CAppRegConfig g_appRegConfig;
// 6. the font factory, the start-up texts (kept by the application object),
//    the module-data and monitor object, the default pane record, the system
//    parameters, the menu configuration, the symbol-entry history, the
//    linked-account store, the process log manager, the thread pool and the
//    default font set follow in this order.

} // namespace

CQvcPathMgr& GetQvcPathMgr() { return g_pathMgr; }
CAppRegConfig& GetMachineRegConfig() { return g_machineRegConfig; }
CAppRegConfig& GetAppRegConfig() { return g_appRegConfig; }
