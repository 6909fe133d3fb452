#pragma once
// CXTListCtrl: a report-style list view with the kit's flat header (sort
// mark, frozen columns), switchable column sizing and column auto-sizing.
// CXTSortClass: sorts the rows of a list view by the text of one column.
#include "kit/xtheaderctrl.h"
#include "win32/ctrl.h"

#include <memory>
#include <string>
#include <vector>

// How CXTSortClass compares the texts of a column.
enum XTSortType {
    xtSortInt = 1,       // whole numbers (atol); text that is no number counts as 0
    xtSortString = 2,    // text, letters compared without regard to case
    xtSortDateTime = 3,  // dates and times: runs of digits compared as numbers, left to right
    xtSortDecimal = 4,   // numbers with decimals (atof); text that is no number counts as 0
};

class CXTListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CXTListCtrl)
public:
    CXTListCtrl();
    ~CXTListCtrl() override;

    // Puts the list's header (the child with id 0) under the kit's flat
    // header. A header already held by a CXTHeaderCtrl of the caller is used
    // as it is. FALSE when the list has no header.
    virtual BOOL SubclassHeader(BOOL bBoldFont = FALSE);
    // The flat header once the header is subclassed, else nullptr.
    CXTFlatHeaderCtrl* GetFlatHeaderCtrl() const;

    // While disabled the user cannot drag or double-click a column edge.
    void DisableColumnSizing(bool bDisable);
    bool IsColumnSizingDisabled() const { return m_bNoSizing; }
    // Sizes a column (-1: every column) to the wider of its texts and caption.
    void AutoSizeColumn(int iCol = -1);

    // The header's sort mark; returns the former sort column. Kept also
    // while the header is not subclassed.
    int SetSortImage(int iSortCol, BOOL bSortAsc);
    int GetSortedCol(BOOL* pbAscending = nullptr) const;
    // Sorts the rows by the text of a column (string comparison) and sets
    // the sort mark.
    virtual bool SortList(int nCol, bool bAscending);

    // Removes then adds extended list styles; returns the former styles.
    DWORD ModifyExtendedStyle(DWORD dwRemove, DWORD dwAdd);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CXTFlatHeaderCtrl* m_pHeader = nullptr;
    std::unique_ptr<CXTFlatHeaderCtrl> m_ownHeader;
    bool m_bNoSizing = false;
    int m_nSortCol = -1;
    BOOL m_bSortAsc = TRUE;
};

class CXTSortClass {
public:
    // Takes hold of the rows' item data for the time of the sort; the
    // destructor gives every row its own data back.
    CXTSortClass(CListCtrl* pListCtrl, int nSortCol);
    virtual ~CXTSortClass();
    CXTSortClass(const CXTSortClass&) = delete;
    CXTSortClass& operator=(const CXTSortClass&) = delete;

    // Stable: rows with equal texts keep their order.
    void Sort(bool bAscending, XTSortType eType);

    // The comparison used for one pair of texts (<0, 0, >0), ascending.
    static int Compare(const char* a, const char* b, XTSortType eType);

private:
    struct Entry {
        std::string text;
        DWORD_PTR data;
    };
    static int CALLBACK CompareEntries(LPARAM l1, LPARAM l2, LPARAM data);
    CListCtrl* m_pList;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
