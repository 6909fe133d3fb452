// The look-up of a tool manager's interface (see panetools.h).
#include "pages/view/panetools.h"

namespace {

IPaneToolMgr* (*g_lookup)(CToolMgr*) = nullptr;

} // namespace

void SetPaneToolMgrLookup(IPaneToolMgr* (*lookup)(CToolMgr* mgr)) { g_lookup = lookup; }

IPaneToolMgr* PaneToolMgrOf(CToolMgr* mgr) { return mgr && g_lookup ? g_lookup(mgr) : nullptr; }
