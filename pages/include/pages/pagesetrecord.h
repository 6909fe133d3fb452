#pragma once
// The content of a page document: its page tabs and page-wide settings, kept
// under the document's root element "Page".
//
//   <Page Version="116" [FileDate="202435"] PageNo="2" Active="0" [ShowTab="1"] [Lock="1"]
//         [System="1"] [SyncSymbol="1"] [Rotate="1"] RotateTimer="3" CheckSum="1a2b3c">
//     <Pages Index="0">page tab</Pages> ...
//   </Page>
//
// "CheckSum" covers the text after the root's start tag (see
// ComputePageCheckSum): a page file changed by hand after saving is refused.
#include "win32/afxwin.h"

#include <vector>

class IAttrSet;
class CPageRecord;

constexpr int kPageFormatVersion = 116;

class CPageSetRecord {
public:
    CPageSetRecord();
    // A deep copy.
    CPageSetRecord(const CPageSetRecord& other);
    CPageSetRecord& operator=(const CPageSetRecord&) = delete;
    virtual ~CPageSetRecord();

    // Reads a page document's root. A system page (from the packed system
    // store) is not checked against its "CheckSum" and is marked System; other
    // pages of version 103 and later are checked when `checkSum` is TRUE.
    BOOL Load(IAttrSet* root, BOOL systemPage, BOOL checkSum = TRUE);
    // Writes the root's attributes, the tabs and "CheckSum" last.
    BOOL Save(IAttrSet* root) const;

    void RemoveAllPages();
    // Inserts at `index` (-1 appends) and raises the tab count.
    void AddPage(int index, CPageRecord* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    // The record of tab i, or null.
    CPageRecord* GetPage(int i) const;
    // The record of the active tab, or null when "Active" is out of range.
    CPageRecord* GetCurrentPage() const { return GetPage(m_nActive); }
    // TRUE when every tab is an empty page.
    BOOL AllPagesEmpty() const;

    int m_nTabCount = 0;          // "PageNo"
    int m_nActive = -1;           // "Active"
    int m_nSystem = 0;            // "System"
    BOOL m_bSaveAsSystem = FALSE; // protected save: "FileDate", no embedded lists
    int m_nLock = 0;              // "Lock"
    int m_nShowTab = 0;           // "ShowTab"
    int m_nSyncSymbol = 0;        // "SyncSymbol"
    int m_nRotate = 0;            // "Rotate"
    int m_nRotateTimer = 3;       // "RotateTimer"
    std::vector<CPageRecord*> m_pages;  // owned

private:
    BOOL LoadTabs(IAttrSet* root, BOOL systemPage, int version);
};

// The page name used by the document and the views.
using CPageSet = CPageSetRecord;

// The damage check of a page text: the bytes after the first '>' (quotes and
// white space skipped) folded into 32 bits, as lower-case hexadecimal of at
// least four digits; "" when the text has no '>'.
CString ComputePageCheckSum(const CString& xml);
