// The start-up switches of qv.ini (see startupsettings.h).
#include "common/base/startupsettings.h"

#include "common/base/qvcpathmgr.h"

#include "win32/profile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool ParseInt(const std::string& text, int& out) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(" \t");
    std::string t = text.substr(b, e - b + 1);
    if (t.empty()) return false;
    size_t i = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (i == t.size()) return false;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < -2147483648LL || v > 2147483647LL) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

CString CStartupSettings::IniPath() { return CQvcPathMgr::FindProgramFile("qv.ini"); }

int CStartupSettings::ReadInt(LPCSTR pszIniPath, LPCSTR pszSection, LPCSTR pszKey, int nDefault) {
    static const char kMissing[] = "\x01";
    char buf[64] = {};
    GetPrivateProfileString(pszSection, pszKey, kMissing, buf, sizeof buf, pszIniPath);
    int v = nDefault;
    if (std::strcmp(buf, kMissing) == 0 || !ParseInt(buf, v)) return nDefault;
    return v;
}

CString CStartupSettings::ReadText(LPCSTR pszIniPath, LPCSTR pszSection, LPCSTR pszKey, int nMaxBytes) {
    std::vector<char> buf(static_cast<size_t>(nMaxBytes) + 1, 0);
    GetPrivateProfileString(pszSection, pszKey, "", buf.data(), static_cast<DWORD>(buf.size()), pszIniPath);
    return CString(buf.data());
}

void CStartupSettings::ReadLogging(LPCSTR ini) {
    nLogEncrypt = ReadInt(ini, "App", "LogEncrypt", 1);
    nLogLevel = ReadInt(ini, "App", "LogLevel", 255);
    nLogPeriod = ReadInt(ini, "App", "LogPeriod", 30);
}

void CStartupSettings::ReadRest(LPCSTR ini) {
    nCheckSanity = ReadInt(ini, "App", "CheckSanity", 1);
    nEditSystemPage = ReadInt(ini, "App", "EditSystemPage", 0);
    nRTVersion = ReadInt(ini, "App", "RTVersion", -1);
    nSystemTimeInterval = ReadInt(ini, "App", "SystemTimeInterval", 200);
    nExecOrder = ReadInt(ini, "App", "ExecOrder", 0);
    nAddAP = ReadInt(ini, "App", "AddAP", 0);
    if (nAddAP > 4) nAddAP = 4;
    if (nAddAP < 0) nAddAP = 0;
    nConnMsg = ReadInt(ini, "App", "ConnMsg", 1);
    nQuoteAPIEnable = ReadInt(ini, "RT", "QuoteAPIEnable", -1);
    nQuoteAPICount = ReadInt(ini, "RT", "QuoteAPICount", -1);
    strQuoteAPIExch = ReadText(ini, "RT", "QuoteAPIExch", 259);
    nMultiInst = ReadInt(ini, "App", "MultiInst", -1);
    nUserLevel = ReadInt(ini, "User", "UserLevel", 0);
    nLogPerformance = ReadInt(ini, "App", "LogPerformance", 0);
    nShowSplash = ReadInt(ini, "App", "ShowSplash", 1);
    nDebugPage = ReadInt(ini, "App", "DebugPage", 0);
    nEcho = ReadInt(ini, "RT", "Echo", 1);
    nNoDelay = ReadInt(ini, "RT", "NoDelay", 0);
    nEchoPeriod = ReadInt(ini, "RT", "EchoPeriod", 100);
    strMonitor = ReadText(ini, "RT", "Monitor", 1023);
    strMonitor.TrimRight();
}

void CStartupSettings::ReadAll(LPCSTR ini) {
    nLang = ReadInt(ini, "App", "Lang", 0);
    ReadLogging(ini);
    ReadRest(ini);
}

void CStartupSettings::ReadWebDataHost(CString& host, CString& ip) {
    const CString ini = IniPath();
    host = ReadText(ini, "Web", "NoHistoryHost", 255);
    ip = ReadText(ini, "Web", "NoHistoryHostIP", 64);
}

BOOL CStartupSettings::IsAddressOnHost(const CString& address, const CString& host, const CString& ip) {
    std::string rest = address.GetString();
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos)
        rest = rest.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    const size_t user = rest.rfind('@');
    if (user != std::string::npos)
        rest = rest.substr(user + 1);
    rest = rest.substr(0, rest.find(':'));
    CString part = rest.c_str();
    part.MakeLower();
    for (CString name : {host, ip}) {
        name.Trim();
        name.MakeLower();
        if (!name.IsEmpty() && name == part)
            return TRUE;
    }
    return FALSE;
}

BOOL CStartupSettings::IsWebDataAddress(const CString& address) {
    CString host, ip;
    ReadWebDataHost(host, ip);
    return IsAddressOnHost(address, host, ip);
}
