#pragma once
// The content of a page document: its page tabs and page-wide settings, kept
// under the document's root element "Page".
//
//   <Page Version="116" [FileDate="20240305"] PageNo="2" Active="0" [ShowTab="1"] [Lock="1"]
//         [System="1"] [SyncSymbol="1"] [Rotate="1"] RotateTimer="3" CheckSum="1a2b3c">
//     <Pages Index="0">page tab</Pages> ...
//     <SymbolList Index="0" ListID=".."/> ... <TitleList Index="0" ID=".." .../> ...  (inside each tab)
//   </Page>
//
// "CheckSum" covers the text after the root's start tag (see
// ComputePageCheckSum): a page file changed by hand after saving is refused.
// A document that cannot be read leaves a reason (GetLoadError) that the page
// document shows with its own message.
#include "win32/afxwin.h"

#include <vector>

class IAttrSet;
class CPageRecord;

constexpr int kPageFormatVersion = 116;
constexpr int kPageFormatOldest = 100;
constexpr int kMaxPageTabs = 16;       // tabs of one page document
constexpr int kMaxPagePanes = 64;      // pane records over all tabs

// Why a page document was refused (string ids; the argument is GetLoadErrorArg).
enum : int {
    kPageErrNone = 0,
    kPageErrVersion = 35360,    // version %s not read
    kPageErrCheckSum = 35361,   // changed after it was saved
    kPageErrTabCount = 35362,   // %s tabs
    kPageErrTab = 35363,        // tab %s: its size or area count
    kPageErrArea = 35364,       // tab %s, area %s
    kPageErrMemory = 20003,
};

class CPageSetRecord {
public:
    CPageSetRecord();
    // A deep copy; running out of memory leaves fewer pages and error 20003.
    CPageSetRecord(const CPageSetRecord& other);
    CPageSetRecord& operator=(const CPageSetRecord&) = delete;
    virtual ~CPageSetRecord();

    // Reads a page document's root. A system page (from the packed system
    // store) is not checked against its "CheckSum" and is marked System; other
    // pages of version 103 and later are checked when `checkSum` is TRUE.
    // FALSE leaves the reason in GetLoadError.
    BOOL Load(IAttrSet* root, BOOL systemPage, BOOL checkSum = TRUE);
    // Writes the root's attributes, the tabs (with the user lists and column
    // sets their panes use, unless saved as a system page) and "CheckSum" last.
    BOOL Save(IAttrSet* root) const;

    int GetLoadError() const { return m_nLoadError; }
    const CString& GetLoadErrorArg() const { return m_strLoadErrorArg; }
    const CString& GetLoadErrorArg2() const { return m_strLoadErrorArg2; }
    // The reason in the edition's words ("" when the last read succeeded).
    CString GetLoadErrorText() const;

    // ---- tabs
    void RemoveAllPages();
    // Inserts at `index` (-1 appends) and raises the tab count.
    void AddPage(int index, CPageRecord* page);
    // Inserts after position `index` (appends for an index outside the list)
    // and raises the tab count; FALSE for a null page.
    BOOL InsertPage(int index, CPageRecord* page);
    // Inserts before position `index`; the caller sets the tab count.
    void InsertPageAt(int index, CPageRecord* page);
    // Deletes the record at `index`; the caller sets the tab count and the
    // active tab. FALSE for an index outside the list or an empty position.
    BOOL RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    int GetTabCount() const { return m_nTabCount; }
    // The record of tab i when i is below both the tab count and the list size.
    CPageRecord* GetPage(int i) const;
    // The record of the active tab, or null when "Active" is out of range.
    CPageRecord* GetActivePage() const;
    CPageRecord* GetCurrentPage() const { return GetActivePage(); }
    // TRUE when every tab is an empty page.
    BOOL IsEmpty() const;
    BOOL AllPagesEmpty() const { return IsEmpty(); }
    // Pane records over all tabs.
    int GetPaneCount() const;
    // TRUE when a tab is named exactly so (searching up to the first missing tab).
    BOOL HasPageName(const CString& name) const;
    // TRUE (after telling the user, message 35092) when `extra` more panes
    // would pass the limit of 64.
    BOOL CheckPaneLimit(int extra) const;

    BOOL IsLocked() const { return m_nLock != 0; }
    BOOL IsSystem() const { return m_nSystem != 0; }

    int m_nTabCount = 0;          // "PageNo"
    int m_nActive = -1;           // "Active"
    int m_nSystem = 0;            // "System"
    BOOL m_bSaveAsSystem = FALSE; // protected save: "FileDate", no embedded lists
    int m_nLock = 0;              // "Lock"
    int m_nShowTab = 0;           // "ShowTab"
    int m_nSyncSymbol = 0;        // "SyncSymbol"
    int m_nRotate = 0;            // "Rotate"
    int m_nRotateTimer = 3;       // "RotateTimer"
    CString m_strSyncSymbol;      // the symbol shared across the tabs (not stored)
    std::vector<CPageRecord*> m_pages;  // owned

private:
    BOOL LoadTabs(IAttrSet* root, BOOL systemPage, int version);
    BOOL Fail(int reason, const CString& arg = CString(), const CString& arg2 = CString());

    int m_nLoadError = kPageErrNone;
    CString m_strLoadErrorArg;
    CString m_strLoadErrorArg2;
};

// The page name used by the document and the views.
using CPageSet = CPageSetRecord;

// The damage check of a page text: the bytes after the first '>' (quotes and
// white space skipped) folded into 32 bits, as lower-case hexadecimal of at
// least four digits; "" when the text has no '>'.
CString ComputePageCheckSum(const CString& xml);
// "FileDate" of a system page: year, month and day as "%04d%02d%02d".
CString FormatPageFileDate(const SYSTEMTIME& date);
