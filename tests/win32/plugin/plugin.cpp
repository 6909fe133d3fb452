// A small plug-in for the module loading tests.
extern "C" __attribute__((visibility("default"))) int TarvelPluginVersion() { return 7; }
extern "C" __attribute__((visibility("default"))) int TarvelPluginAdd(int a, int b) { return a + b; }
