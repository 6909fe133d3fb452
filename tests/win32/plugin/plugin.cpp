// A small plug-in for the module loading tests.
extern "C" __attribute__((visibility("default"))) int TarvelPluginVersion() { return 7; }
extern "C" __attribute__((visibility("default"))) int TarvelPluginAdd(int a, int b) { return a + b; }

#include "win32/version.h"
// One name=value pair for each line, ended by \n; the versions appear in dotted and in comma form,
// and ProductName is not ASCII.
SORVIK_VERSION_INFO("FileVersion=6.2.0.15\n"
                    "ProductVersion=6, 2, 0, 0\n"
                    "ProductName=Sorvik 測試\n"
                    "Translation=0404 03B6\n");
