#pragma once
// The lists of alert items that the settings pages of the quote-list and
// signal panes offer: an owner-drawn list and a check list whose rows carry a
// QVBaseAttr (not owned) and take their text colour from the item's colour
// class. And the spin-box helpers of those pages: a spin box shows, hides,
// enables and disables together with the arrows beside it.
#include "qvstock/qvdefs.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <vector>

class CQVSymbolListMgr;

// Text colour of an alert list's row: class 0 red, class 1 green, others the
// window-text colour (grey when the list box is disabled).
COLORREF AlertRowColour(int colourClass, BOOL enabled);

// Owner-drawn list of alert items; each row's item data is a QVBaseAttr the
// list does not own.
class CAlertListBox : public CListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    // Byte order of the two rows' record texts (second against first).
    static int CompareItem(DWORD_PTR first, DWORD_PTR second);
    // The same for the two items of a compare-item record (a sorted list
    // without strings asks its owner to order its rows).
    int CompareItem(LPCOMPAREITEMSTRUCT cis);
};

// Check list of alert items, rows coloured as in CAlertListBox.
class CAlertCheckListBox : public CCheckListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
};

// Shows or hides, enables or disables a spin box of a page together with the
// arrows beside it.
void ShowSpinBox(CWnd* spin, BOOL show, BOOL enable);
void EnableSpinBox(CWnd* spin, BOOL enable);

// The symbols of each sub-group of an alert category's group (`kind`, `id`),
// one list per sub-group in order; an empty list for a sub-group that cannot
// be read.
std::vector<std::vector<CString>> AlertSubGroupSymbols(CQVSymbolListMgr* lists, int kind, const char* id);
