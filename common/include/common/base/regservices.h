#pragma once
// Registry services the dialogs and the start-up share: DWORD settings in the
// application's own key under HKEY_CURRENT_USER, the deletion of a key tree,
// and a copier that moves a settings key to another place once.
#include "win32/afx.h"
#include "win32/registry.h"

// A DWORD of the application's key (section, entry); FALSE when it cannot be
// read (value untouched).
BOOL ReadUserRegDword(LPCSTR pszEntry, DWORD* pValue, LPCSTR pszSection);
// Writes a DWORD into the application's key; FALSE when the store refuses.
BOOL WriteUserRegDword(LPCSTR pszEntry, DWORD value, LPCSTR pszSection);
// Deletes the key and everything below it, deepest keys first; nothing for a
// null root or an empty path. A sub-key that cannot be removed stops the walk
// and the key stays.
void DeleteRegKeyTree(HKEY hRoot, LPCSTR pszPath);

// The registry key of main frame `number` under HKEY_CURRENT_USER:
// Software\<company>\<product>\<number> ("<number>-Simple" in the simplified
// interface), the company and product being the application's registry key
// and profile name.
CString MakeFrameRegistryPath(int number, BOOL bSimple);
// The frame's part of it ("<number>" or "<number>-Simple").
CString MakeFrameKeyName(int number, BOOL bSimple);

// Copies a key tree into another key, once: when the destination already
// holds a sub-key or a value nothing is copied. Every key of the tree gives
// its text (REG_SZ) and DWORD values to the destination key itself (a key's
// own values after its sub-keys', so they win over a sub-key's value of the
// same name); every sub-key named as the skip name is left out, at any depth.
class CRegKeyCopier {
public:
    CRegKeyCopier() = default;
    virtual ~CRegKeyCopier() = default;

    void Set(HKEY hSourceRoot, LPCSTR pszSource, HKEY hDestRoot, LPCSTR pszDest, LPCSTR pszSkip = "");
    // FALSE when a root or path is missing; TRUE otherwise (also when the
    // destination held something already and nothing was copied). With
    // bDeleteSource the source tree is deleted after a copy that took every
    // value (a value that cannot be read, of another type or that cannot be
    // written keeps the source where it is).
    virtual BOOL Run(BOOL bDeleteSource);

protected:
    // Write one value into the destination key (made when missing).
    virtual BOOL WriteString(LPCSTR pszName, LPCSTR pszText);
    virtual BOOL WriteDword(LPCSTR pszName, DWORD value);

private:
    void CopyKey(HKEY hRoot, const CString& path);
    BOOL DestinationHoldsSomething() const;

    HKEY m_hSourceRoot = nullptr;
    CString m_strSource;
    HKEY m_hDestRoot = nullptr;
    CString m_strDest;
    CString m_strSkip;
    bool m_bLeftOut = false;   // the current run left a value behind
};
