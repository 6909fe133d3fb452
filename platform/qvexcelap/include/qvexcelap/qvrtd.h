#pragma once
// The real-time-data server of the spreadsheet feed: the same topic/item feed
// as the DDE server (qvexcelap/feed.h) on the socket "rtd-<application id>".
#include "win32/types.h"

// Keeps the start parameters; FALSE without an application id.
BOOL TarvelRTDInit(HINSTANCE instance, const char* programFolder, const char* text1, const char* text2,
                   const char* appId);
// Looks at the command line: "/RegServer", "/UnregServer" (also with '-')
// are set-up commands, handled here: the continue flag is cleared and 0 is
// returned. Otherwise the continue flag is left alone and 1 is returned.
int TarvelRTDProcessCmdLine(const char* commandLine, BOOL* continueRun, int* spare);
// Starts serving; FALSE when the socket cannot be made.
BOOL TarvelRTDRegisterClassFactory();
// Stops serving; may be called again.
void TarvelRTDFini();
void OnTarvelRTDNotify(WPARAM kind, LPARAM data);
