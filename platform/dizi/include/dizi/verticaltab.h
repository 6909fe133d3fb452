#pragma once
// A column of steps (for a wizard): each item a title and a second line,
// stacked top to bottom, the active one highlighted. With a fixed item the
// column only shows where the user is (clicks change nothing); without one a
// click makes an item active and tells the parent WM_COMMAND (id, kItemChosen).
#include "win32/afxwin.h"

#include <string>
#include <vector>

class CVerticalTab : public CWnd {
    DECLARE_DYNAMIC(CVerticalTab)

public:
    static constexpr UINT kItemChosen = 1;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void RemoveAllItems();
    int AddItem(LPCSTR title, LPCSTR second = nullptr);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CString GetItemTitle(int index) const;
    CString GetItemSecondLine(int index) const;
    void SetActiveItem(int index);
    int GetActiveItem() const { return m_nActive; }
    // -1: none fixed.
    void SetFixedItem(int index) { m_nFixed = index; }
    int GetFixedItem() const { return m_nFixed; }
    CRect GetItemRect(int index) const;
    void SetTextFont(CFont* font);

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Item {
        std::string title, second;
    };
    int ItemHeight() const;
    std::vector<Item> m_items;
    int m_nActive = -1;
    int m_nFixed = -1;
    HFONT m_hFont = nullptr;
};
