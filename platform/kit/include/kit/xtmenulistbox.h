#pragma once
// CXTMenuListBox: a list of large entries, each an icon above one or more
// lines of text ('\n' separates lines), like the shortcut list of an
// outlook bar. The entry under the mouse is lit; a click on an entry sends
// XTWM_MENULISTBOX_NOTIFY to the owner (wParam: entry index, lParam: the
// list's control id).
#include "win32/ctrl.h"
#include "win32/gdi.h"

#include <vector>

#define XTWM_MENULISTBOX_NOTIFY 0x273B

class CXTMenuListBox : public CListBox {
    DECLARE_DYNAMIC(CXTMenuListBox)
public:
    CXTMenuListBox();
    ~CXTMenuListBox() override;

    // The list is drawn by itself: the owner-draw and string styles are added.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Adds an entry at a position (-1: at the end) with an icon of the
    // program's resources or an icon handle (the list does not take it over;
    // nullptr: no icon). Returns the entry's index or LB_ERR.
    int InsertMenuItem(int iIndex, UINT nIconID, LPCSTR lpszText);
    int InsertMenuItem(int iIndex, HICON hIcon, LPCSTR lpszText);
    int AddMenuItem(UINT nIconID, LPCSTR lpszText) { return InsertMenuItem(-1, nIconID, lpszText); }
    // Removes every entry.
    void ResetMenuItems();

    int GetHotItem() const { return m_nHot; }
    // The height of an entry with a number of text lines.
    static int ItemHeightFor(int nLines);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseLeave();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    int EntryAt(CPoint point) const;
    void SetHot(int nItem);

    std::vector<HICON> m_icons;  // by entry index
    CFont m_font;
    int m_nHot = -1;
    int m_nPressed = -1;
    bool m_bTracking = false;
};
