#pragma once
// The start-up switches of qv.ini ([App], [RT], [User]), read by the
// application object (CSorvikApp::GetSettings) and asked for by every part
// through IAppServices (common/base/appservices.h).
#include "win32/cstring.h"
#include "win32/types.h"

// The file is only read; a missing file or key, and a value that is not a
// decimal number, give the default.
struct CStartupSettings {
    // [App]
    int nLang = 0;
    int nLogEncrypt = 1;
    int nLogLevel = 255;
    int nLogPeriod = 30;
    int nCheckSanity = 1;
    int nEditSystemPage = 0;
    int nRTVersion = -1;
    int nSystemTimeInterval = 200;
    int nExecOrder = 0;
    int nAddAP = 0;          // clamped to 0..4
    int nConnMsg = 1;
    int nMultiInst = -1;
    int nLogPerformance = 0;
    int nShowSplash = 1;
    int nDebugPage = 0;
    // [RT]
    int nQuoteAPIEnable = -1;
    int nQuoteAPICount = -1;
    CString strQuoteAPIExch;  // at most 259 bytes
    int nEcho = 1;
    int nNoDelay = 0;
    int nEchoPeriod = 100;
    CString strMonitor;       // at most 1023 bytes, trailing blanks removed
    // [User]
    int nUserLevel = 0;

    // Reads the logging keys (LogEncrypt, LogLevel, LogPeriod).
    void ReadLogging(LPCSTR pszIniPath);
    // Reads what DoInitApp reads (everything but Lang and the logging keys).
    void ReadRest(LPCSTR pszIniPath);
    // Reads every key.
    void ReadAll(LPCSTR pszIniPath);

    // One integer of a profile file: the default when the key is missing or
    // its value is not a (blank-surrounded) signed decimal number in range.
    static int ReadInt(LPCSTR pszIniPath, LPCSTR pszSection, LPCSTR pszKey, int nDefault);
    static CString ReadText(LPCSTR pszIniPath, LPCSTR pszSection, LPCSTR pszKey, int nMaxBytes);

    // The path of qv.ini: the home folder's copy of the program folder when
    // it holds one, else the installed program folder
    // (CSorvikApp::GetQvIniPath).
    static CString IniPath();

    // The web-data host ([Web] NoHistoryHost and its IPv4 address
    // NoHistoryHostIP): its pages open with a history entry. The HTML view
    // and the time-section window ask the same rule.
    static void ReadWebDataHost(CString& host, CString& ip);
    // Whether the host part of an address (no scheme, user, port, path or
    // query) is the host name or the IP, letter case aside; an empty name
    // or IP matches nothing.
    static BOOL IsAddressOnHost(const CString& address, const CString& host, const CString& ip);
    // Both together, with the settings of qv.ini.
    static BOOL IsWebDataAddress(const CString& address);
};
