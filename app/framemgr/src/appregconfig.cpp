// Registry configurations of the program (see app/framemgr/appregconfig.h).
#include "app/framemgr/appregconfig.h"

#include "common/base/appservices.h"

// Turns a configuration number into a registry hive and key path, keeps both in m_hHive and
// m_strKeyPath, and hands them to m_config.Init. The short InitKey fetches the company, product
// and application names from the running program and passes them to the long one. Paths come from
// BuildKeyPath, where a null name counts as empty text and a null application ID leaves out the
// last level, as for the machine-wide key.
CString CAppRegConfig::BuildKeyPath(LPCSTR pszCompany, LPCSTR pszProduct, LPCSTR pszAppId) {
    CString path;
    if (pszAppId)
        path.Format("Software\\%s\\%s\\%s", pszCompany ? pszCompany : "", pszProduct ? pszProduct : "", pszAppId);
    else
        path.Format("Software\\%s\\%s", pszCompany ? pszCompany : "", pszProduct ? pszProduct : "");
    return path;
}

BOOL CAppRegConfig::InitKey(int n, int nKind) {
    IAppServices* app = GetAppServices();
    if (!app) return FALSE;
    const CAppIdentity& id = app->GetIdentity();
    return InitKey(n, nKind, id.strCompanyKey, id.strProductKey, GetQvAppId());
}

BOOL CAppRegConfig::InitKey(int n, int nKind, LPCSTR pszCompany, LPCSTR pszProduct, LPCSTR pszAppId) {
    if (n == kMachine) {
        m_hHive = HKEY_LOCAL_MACHINE;
        m_strKeyPath = BuildKeyPath(pszCompany, pszProduct);
        return m_config.Init(m_hHive, m_strKeyPath);
    }
    CString appKey = BuildKeyPath(pszCompany, pszProduct, pszAppId);
    if (n == kApplication) {
        m_hHive = HKEY_CURRENT_USER;
        m_strKeyPath = appKey;
        return m_config.Init(m_hHive, m_strKeyPath);
    }
    if (n < 0) return FALSE;
    // Built in a local, so an unknown kind returns with hive and path unchanged. Number 3 of
    // kindSimple ends in "\3-Simple".
    CString path;
    if (nKind == kindFrame)
        path.Format("%s\\%d", appKey.GetString(), n);
    else if (nKind == kindSimple)
        path.Format("%s\\%d-%s", appKey.GetString(), n, "Simple");
    else
        return FALSE;
    m_hHive = HKEY_CURRENT_USER;
    m_strKeyPath = path;
    return m_config.Init(m_hHive, m_strKeyPath);
}
