// A library in the plug-in folder whose init export declines to start: it
// returns no plug-in object.
class CFrameMgr;
class ITarvelPlugin;
extern "C" __attribute__((visibility("default"))) ITarvelPlugin* TarvelPluginInit(void*, CFrameMgr*) { return nullptr; }
