#pragma once
// The program's registry configurations: the machine-wide key, the
// per-application key and the keys of each main frame, each a CRegConfig with
// the text of its key path.
//
//   machine-wide      HKEY_LOCAL_MACHINE\Software\<company>\<product>
//   per-application   HKEY_CURRENT_USER\Software\<company>\<product>\<app id>
//   main frame n      <per-application>\<n>
//   simple mode of n  <per-application>\<n>-Simple
#include "zirevu/regconfig.h"

#include <vector>

class CAppRegConfig {
public:
    enum { kMachine = -2, kApplication = -1 };
    enum { kindFrame = 0, kindSimple = 1 };

    // n = -2: machine-wide; n = -1: per-application; n >= 0: main frame n
    // (kind 0) or its simple mode (kind 1). Other kinds leave the object as
    // it is (FALSE). The key paths follow the identity of the application
    // object (company key, product key, application id).
    BOOL InitKey(int n, int nKind = kindFrame);
    // The same with the identity given (tests, set-up commands).
    BOOL InitKey(int n, int nKind, LPCSTR pszCompany, LPCSTR pszProduct, LPCSTR pszAppId);

    const CString& GetKeyPath() const { return m_strKeyPath; }
    HKEY GetHive() const { return m_hHive; }
    BOOL IsOpen() const { return m_config.IsOpen(); }

    BOOL Load(LPCSTR pszSection, LPCSTR pszName, int& value) const { return m_config.Load(pszSection, pszName, value); }
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, DWORD& value) const { return m_config.Load(pszSection, pszName, value); }
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, CString& value) const { return m_config.Load(pszSection, pszName, value); }
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, std::vector<BYTE>& value) const { return m_config.Load(pszSection, pszName, value); }
    int LoadInt(LPCSTR pszSection, LPCSTR pszName, int nDefault) const { return m_config.LoadInt(pszSection, pszName, nDefault); }
    CString LoadString(LPCSTR pszSection, LPCSTR pszName, LPCSTR pszDefault) const { return m_config.LoadString(pszSection, pszName, pszDefault); }
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, int value) { return m_config.Save(pszSection, pszName, value); }
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, DWORD value) { return m_config.Save(pszSection, pszName, value); }
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, LPCSTR value) { return m_config.Save(pszSection, pszName, value); }
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, const BYTE* data, UINT nBytes) { return m_config.Save(pszSection, pszName, data, nBytes); }

    CRegConfig& Config() { return m_config; }

    // "Software\<company>\<product>[\<app id>]".
    static CString BuildKeyPath(LPCSTR pszCompany, LPCSTR pszProduct, LPCSTR pszAppId = nullptr);

private:
    CRegConfig m_config;
    CString m_strKeyPath;
    HKEY m_hHive = nullptr;
};

// The two program-wide configurations.
CAppRegConfig& GetMachineRegConfig();
CAppRegConfig& GetAppRegConfig();
