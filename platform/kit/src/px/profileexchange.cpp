// Property exchange over the application's profile.
#include "px/profileexchange.h"

#include "win32/app.h"
#include "win32/registry.h"
#include "win32/winerror.h"

namespace {
// A value no profile string holds: tells an absent value from an empty one.
constexpr const char* kAbsent = "\x01\x02";
} // namespace

CXTPProfileExchange::CXTPProfileExchange(BOOL bLoading, LPCSTR lpszSection)
    : m_pApp(AfxGetApp()), m_strSection(lpszSection ? lpszSection : "") {
    m_bLoading = bLoading;
}

CXTPPropExchange* CXTPProfileExchange::GetSection(LPCSTR pszSection) {
    auto* sec = new CXTPProfileExchange(m_bLoading, (m_strSection + "-" + (pszSection ? pszSection : "")).GetString());
    InitSection(sec);
    return sec;
}

BOOL CXTPProfileExchange::IsSectionExists(LPCSTR pszSection) {
    if (!m_pApp) return FALSE;
    HKEY app = m_pApp->GetAppRegistryKey();
    if (!app) return FALSE;
    HKEY key = nullptr;
    LSTATUS r = ::RegOpenKeyEx(app, (m_strSection + "-" + (pszSection ? pszSection : "")).GetString(), 0, KEY_READ, &key);
    if (key) ::RegCloseKey(key);
    ::RegCloseKey(app);
    return r == ERROR_SUCCESS;
}

void CXTPProfileExchange::EmptySection() {
    // Values of a profile section are replaced one by one as they are stored.
}

BOOL CXTPProfileExchange::ExchangeText(LPCSTR pszPropName, CString& value) {
    if (!m_pApp || !pszPropName) return FALSE;
    if (IsStoring()) return m_pApp->WriteProfileString(m_strSection.GetString(), pszPropName, value.GetString());
    CString v = m_pApp->GetProfileString(m_strSection.GetString(), pszPropName, kAbsent);
    if (v == kAbsent) return FALSE;
    value = v;
    return TRUE;
}
