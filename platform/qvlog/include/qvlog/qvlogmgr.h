#pragma once
// The process log manager: one for the program, writing the trade views'
// diagnostic lines and the start and end of each user action through the
// logger it was given.
//
// Lines (level QVLOG_INFO):
//   WriteLog:        "<source>\t<topic>\t<text>"
//   WriteProcStart:  "ProcStart\t<name>"
//   WriteProcEnd:    "ProcEnd\t<name>\t<ms>" with the milliseconds since the
//                    same thread's WriteProcStart of that name ("-" without one)
// Before Init (or after Init(nullptr)) the lines go to the program log.
// Safe from any thread.
#include "qvlog/qvlog.h"

class CQvLogMgr {
public:
    static void Init(CQVLog* pLog);
    static CQVLog* GetLog();
    static void WriteLog(LPCTSTR pszSource, LPCTSTR pszTopic, LPCTSTR pszText);
    static void WriteProcStart(LPCTSTR pszName);
    static void WriteProcEnd(LPCTSTR pszName);
};
