#pragma once
// The page-number table: numbers 0 to 999 that the user types to open a page,
// each with an address and a title, and the companion map of the main frame.
//
//   0 - 499   system numbers: filled from the menu configuration (memory only)
//   500 - 999 user numbers: addresses of saved pages, kept in PageNo.xml of the
//             user's data folder
//   891, 893, 895, 981, 983, 985
//             reserved numbers inside the user range: code entries of the
//             address configuration that the main frame maps to its own
//             account-query commands (memory only)
//
// Each number has a primary entry (system or user) and a code entry (from the
// "Code" attribute of the address configuration); lookups prefer the primary
// one. The table is one object for the whole program (CPageNoTable::Instance).
#include "win32/afx.h"
#include "win32/afxcoll.h"

#include <array>

class CPageNoTable {
public:
    static constexpr int kCount = 1000;
    static constexpr int kFirstUser = 500;

    CPageNoTable();
    CPageNoTable(const CPageNoTable&) = delete;
    CPageNoTable& operator=(const CPageNoTable&) = delete;

    // The program's table.
    static CPageNoTable& Instance();

    // Remembers the folder of PageNo.xml and loads it (Load's result).
    BOOL SetFolderAndLoad(const CString& folder);
    // Empties the user numbers and reads them from PageNo.xml: FALSE when the
    // file is missing or does not parse (the user numbers then stay empty).
    BOOL Load();
    // Writes the 500 user numbers to PageNo.xml (write-then-rename): FALSE
    // when the file cannot be written; the old file then stays.
    BOOL Save();
    const CString& GetFolder() const { return m_folder; }

    // Empties both outputs; the primary entry when its address is set, else
    // the code entry when its address is set, else FALSE.
    BOOL Get(int n, CString* address, CString* title) const;
    BOOL HasAddress(int n) const;
    // The lowest user number without a primary address; -1 when all are used.
    int GetFirstFreeUserNumber() const;

    // 500 <= n <= 999: the title is derived from the address; an empty
    // address clears the number.
    void SetUserPage(int n, const CString& address);
    // 0 <= n < 500.
    void SetSystemEntry(int n, const CString& address, const CString& title);
    // 0 <= n <= 999.
    void SetCodeEntry(int n, const CString& address, const CString& title);
    void ClearSystemEntries();
    void ClearUserEntries();
    // The code entries of 0 to 499 and of the reserved numbers.
    void ClearCodeEntries();

    static BOOL IsSystemNumber(int n) { return n >= 0 && n < kFirstUser; }
    static BOOL IsUserNumber(int n) { return n >= kFirstUser && n < kCount; }
    static BOOL IsReservedNumber(int n);

    // Companion map: address key -> page name of the companion program.
    void SetCompanionTag(const char* key, const char* tag);
    // TRUE when the key is there with a non-empty tag.
    BOOL GetCompanionTag(const char* key, CString& tag) const;
    void ClearCompanionTags();

    // Rewrites the addresses of PageNo.xml in `folder` from oldText to newText
    // (the data folder moved); the table becomes that folder's but is not
    // reloaded. Shows "Can not write to <path>" when the file cannot be
    // written back.
    void ReplaceInFile(const CString& oldText, const CString& newText, const CString& folder);

private:
    struct Entry {
        CString address;
        CString title;
    };
    std::array<Entry, kCount> m_primary;
    std::array<Entry, kCount> m_code;
    CMapStringToString m_companion;
    CString m_folder;

    CString FilePath(const CString& folder) const;
};

// The program's page-number store as the menu configuration and the menu
// builder use it: the operations on the one table (CPageNoTable::Instance()).
//   menu pages    0 - 499, filled by the menu builder (primary entries)
//   module pages  the "Code" entries of the module map and the home
//                 document (code entries; lookups prefer a menu page)
class CPageNoStore {
public:
    static BOOL IsMenuCode(int n) { return CPageNoTable::IsSystemNumber(n); }
    static BOOL IsUserCode(int n) { return CPageNoTable::IsUserNumber(n); }
    // The account-query pages 891, 893, 895, 981, 983 and 985.
    static BOOL IsTradeCode(int n) { return CPageNoTable::IsReservedNumber(n); }
    // A menu page number's address and name; other numbers are ignored.
    static void SetMenuPage(int n, LPCTSTR address, LPCTSTR name);
    // Address and description under the number (0 to 999; others ignored).
    static void SetModulePage(int n, LPCTSTR address, LPCTSTR desc);
    // Empties the 500 menu page numbers.
    static void ClearMenuPages();
    // Empties the module pages of 0 to 499 and of the account-query pages.
    static void ClearModulePages();
    // The menu entry when its address is set, else the module entry; FALSE
    // (both outputs empty) when neither has an address.
    static BOOL GetPage(int n, CString& address, CString& name);
    static void SetCompanionPage(LPCTSTR key, LPCTSTR name);
    // TRUE when a non-empty companion page name is stored for the key.
    static BOOL LookupCompanionPage(LPCTSTR key, CString& name);
};

// The title of a page address: the text after its last backslash or slash up
// to the first '.' of that remainder; an address without either is its own
// title ("C:\Data\Page\My.Page.qao" -> "My", "/home/u/Page/My.qap" -> "My",
// "abc.qao" -> "abc.qao").
CString GetPageTitle(const CString& address);
