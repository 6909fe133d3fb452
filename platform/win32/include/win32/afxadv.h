#pragma once
// MFC's most-recently-used list: names kept most recent first and saved in a
// section of the application's profile as entries "<format % n>" numbered
// from 1.
#include "win32/cstring.h"

#include <vector>

class CCmdUI;

#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
public:
    // nStart: the number of the first entry in a menu ("&1 ..."); the section
    // and the entry format ("File%d") name the profile values.
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[static_cast<size_t>(nIndex)]; }
    const CString& operator[](int nIndex) const { return m_arrNames[static_cast<size_t>(nIndex)]; }

    virtual void Remove(int nIndex);
    // Puts the name first (a name already listed, compared without case,
    // moves up); the last one falls off a full list.
    virtual void Add(LPCSTR lpszPathName);
    // Replaces the menu item of pCmdUI (and those of the list after it) by
    // the names, "&<n> <name>" with ids from pCmdUI->m_nID; an empty list
    // shows the item's first text, disabled.
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    // The name for a menu: cut to the display length with "..." in front.
    BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir = nullptr, int nCurDir = 0,
                        BOOL bAtLeastName = TRUE) const;

    int m_nSize;
    std::vector<CString> m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the menu item's text before the list replaced it
};
