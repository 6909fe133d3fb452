// CRecentFileList: names most recent first, kept in the application profile.
#include "win32/afxadv.h"
#include "win32/app.h"
#include "win32/menu.h"
#include "win32/msgmap.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The format must hold one integer conversion: "File%d" with 1 gives "File1". Longer names are cut
// at 255 characters.
CString EntryName(const CString& format, int number) {
    char buf[256];
    std::snprintf(buf, sizeof(buf), static_cast<LPCSTR>(format), number);
    return CString(buf);
}

} // namespace

// The list has m_nSize slots from here on, with empty strings for unused ones, and a negative size
// counts as 0. The other methods index up to m_nSize on that promise.
CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(std::max(0, nSize)),
      m_arrNames(static_cast<size_t>(std::max(0, nSize))),
      m_strSectionName(lpszSection ? lpszSection : ""),
      m_strEntryFormat(lpszEntryFormat ? lpszEntryFormat : "File%d"),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {}

// An empty slot is added at the end, so the length stays the same and the names stay without gaps.
void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    m_arrNames.emplace_back();
}

void CRecentFileList::Add(LPCSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_nSize == 0) return;
    int at = m_nSize - 1;  // a new name pushes the last one out
    // A known name, compared without regard to case, moves to the front and takes the new
    // spelling: adding C to A, B, C, D gives C, A, B, D, while a new E gives E, A, B, C.
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[static_cast<size_t>(i)].CompareNoCase(lpszPathName) == 0) {
            at = i;
            break;
        }
    }
    for (int i = at; i > 0; --i) m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = lpszPathName;
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, i + 1), "");
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    // Every entry is written, empty ones too, so a shorter list leaves no
    // stale names behind.
    for (int i = 0; i < m_nSize; ++i)
        app->WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, i + 1), m_arrNames[static_cast<size_t>(i)]);
}

// FALSE for an empty slot is how UpdateMenu finds the end of the list. The last three parameters
// are ignored.
BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR, int, BOOL) const {
    if (nIndex < 0 || nIndex >= m_nSize) return FALSE;
    const CString& name = m_arrNames[static_cast<size_t>(nIndex)];
    if (name.IsEmpty()) return FALSE;
    std::string s(static_cast<LPCSTR>(name));
    // Lengths are in bytes. With a limit of 20, the 27 bytes of "C:\work\reports\summary.txt"
    // become "...ports\summary.txt". A limit of 3 or less turns shortening off.
    if (m_nMaxDisplayLength > 3 && static_cast<int>(s.size()) > m_nMaxDisplayLength) {
        // Keep the end (the file name), whole UTF-8 characters only.
        size_t from = s.size() - static_cast<size_t>(m_nMaxDisplayLength - 3);
        while (from < s.size() && (static_cast<unsigned char>(s[from]) & 0xC0) == 0x80) ++from;
        s = "..." + s.substr(from);
    }
    strName = s.c_str();
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    if (!pCmdUI) return;
    CMenu* menu = pCmdUI->m_pMenu;
    // The placeholder's caption is saved before its item is deleted below, so that it can be shown
    // again.
    if (m_strOriginal.IsEmpty() && menu) menu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (!menu) return;
    // Items from an earlier update go too; their ids follow on from the first.
    for (int i = 0; i < m_nSize; ++i) menu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    for (int i = 0; i < m_nSize; ++i) {
        CString shown;
        if (!GetDisplayName(shown, i)) break;
        // '&' in a name stays a character.
        std::string text;
        // The menu would take a single '&' as a mnemonic mark, so "R&D.txt" is passed as
        // "R&&D.txt".
        for (const char* p = shown; *p; ++p) {
            if (*p == '&') text += '&';
            text += *p;
        }
        CString item;
        item.Format("&%d %s", static_cast<int>(m_nStart) + i, text.c_str());
        menu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID + static_cast<UINT>(i), item);
    }
    // The items now in the menu are past the ones the update loop visits.
    --pCmdUI->m_nIndex;
    // The menu's length has changed, so the loop's limit is renewed. The flag below records that
    // the item was handled, as Enable isn't called on this path.
    pCmdUI->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}
