// A library in the plug-in folder that is not a plug-in: it has no init export.
extern "C" __attribute__((visibility("default"))) int NotAPlugin() { return 1; }
