#pragma once
// Settings kept in the user's registry (HKEY_CURRENT_USER): texts and
// integers by section (a sub-key) and name.
#include "win32/afx.h"
#include "win32/registry.h"

#include <vector>

// A settings object on one key, opened once (CRegConfig::Init) and used by
// the settings records of a window.
class CRegConfig {
public:
    CRegConfig() = default;
    ~CRegConfig();
    CRegConfig(const CRegConfig&) = delete;
    CRegConfig& operator=(const CRegConfig&) = delete;

    // Opens (creating it when missing) HKEY_CURRENT_USER\<pszKeyPath>, for
    // instance "Software\\Sorvik\\QuoteTerminal\\Frame1". FALSE when it
    // cannot be opened; every later call then fails.
    BOOL Init(LPCSTR pszKeyPath);
    // The same under another hive (HKEY_LOCAL_MACHINE for machine-wide keys).
    BOOL Init(HKEY hRoot, LPCSTR pszKeyPath);
    BOOL IsOpen() const { return m_hKey != nullptr; }
    void Close();

    // Reads a value: FALSE (out untouched) when it is missing or not of a
    // readable kind. An integer may be stored as a number or a decimal text.
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, int& value) const;
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, DWORD& value) const;
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, CString& value) const;
    // The value, or the default when it cannot be read.
    int LoadInt(LPCSTR pszSection, LPCSTR pszName, int nDefault) const;
    CString LoadString(LPCSTR pszSection, LPCSTR pszName, LPCSTR pszDefault) const;
    // A byte array (REG_BINARY; a text or number gives its stored bytes).
    BOOL Load(LPCSTR pszSection, LPCSTR pszName, std::vector<BYTE>& value) const;

    // Writes a value (an integer as a DWORD, a text as a string); FALSE when
    // the key is not open or the store refuses.
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, int value);
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, DWORD value);
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, LPCSTR value);
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, const CString& value) { return Save(pszSection, pszName, value.GetString()); }
    BOOL Save(LPCSTR pszSection, LPCSTR pszName, const BYTE* data, UINT nBytes);
    // Removes a value; TRUE when it is gone (also when it was not there).
    BOOL Delete(LPCSTR pszSection, LPCSTR pszName);

private:
    HKEY m_hKey = nullptr;
};

// The application's registry key (HKEY_CURRENT_USER\Software\<registry
// key>\<profile name> of the running CWinApp, or a key path given), opened
// for reading (KEY_READ) or writing (KEY_WRITE) for the life of the object,
// with the profile calls of the settings records.
class CQvcRegMgr {
public:
    explicit CQvcRegMgr(REGSAM access = KEY_READ, LPCSTR pszKeyPath = nullptr);
    ~CQvcRegMgr();
    CQvcRegMgr(const CQvcRegMgr&) = delete;
    CQvcRegMgr& operator=(const CQvcRegMgr&) = delete;

    BOOL IsOpen() const { return m_hKey != nullptr; }
    // The key path used (empty when there is no application key).
    const CString& GetKeyPath() const { return m_strPath; }

    BOOL GetProfileDword(LPCSTR pszSection, LPCSTR pszEntry, DWORD* pValue) const;
    BOOL GetProfileString(LPCSTR pszSection, LPCSTR pszEntry, CString& value) const;
    // With read access only, writes fail (FALSE).
    BOOL WriteProfileDword(LPCSTR pszSection, LPCSTR pszEntry, DWORD value);
    BOOL WriteProfileString(LPCSTR pszSection, LPCSTR pszEntry, LPCSTR value);

private:
    HKEY m_hKey = nullptr;
    REGSAM m_access;
    CString m_strPath;
};
