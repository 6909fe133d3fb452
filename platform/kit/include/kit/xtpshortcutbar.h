#pragma once
// CXTPShortcutBar: a window whose items sit at its bottom, one row each (up
// to the expanded-lines count) and the rest as small buttons in a strip
// below them; the selected item's window fills the area above. The owner
// hears through XTPWM_SHORTCUTBAR_NOTIFY (wParam an XTP_SBN_* code).
#include "win32/gdi.h"
#include "win32/wnd.h"

#include <memory>
#include <vector>

#define XTPWM_SHORTCUTBAR_NOTIFY 0x27E7

// Codes of XTPWM_SHORTCUTBAR_NOTIFY.
#define XTP_SBN_SELECTION_CHANGING 1   // lParam the item about to be chosen; answering -1 refuses
#define XTP_SBN_RCLICK 2               // lParam a POINT* (client coordinates) of a right click
#define XTP_SBN_SELECTION_CHANGED 3    // lParam the chosen item

// Theme numbers are kept (GetCurrentTheme); every theme draws the kit's look.
enum XTPShortcutBarPaintTheme {
    xtpShortcutThemeOffice2000 = 0,
    xtpShortcutThemeOfficeXP = 1,
    xtpShortcutThemeOffice2003 = 2,
    xtpShortcutThemeNativeWinXP = 3,
    xtpShortcutThemeOffice2007 = 4,
};

class CXTPShortcutBar;
class CXTPToolTipContext;

class CXTPShortcutBarItem : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPShortcutBarItem)
public:
    UINT GetID() const { return m_nID; }
    void SetID(UINT nID) { m_nID = nID; }
    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCSTR lpszCaption);
    CString GetTooltip() const { return m_strTooltip; }
    void SetTooltip(LPCSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
    // The window shown above the items while this item is chosen (not owned).
    CWnd* GetClientWindow() const { return m_pWnd; }
    void SetClientWindow(CWnd* pWnd);
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible);
    BOOL IsSelected() const;
    BOOL IsExpanded() const { return m_bExpanded; }   // shown as a row (not in the strip)
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    DWORD_PTR GetItemData() const { return m_dwData; }
    void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
    CRect GetItemRect() const { return m_rcItem; }   // as last laid out
    CXTPShortcutBar* GetShortcutBar() const { return m_pBar; }

protected:
    UINT m_nID = 0;
    CString m_strCaption;
    CString m_strTooltip;
    CWnd* m_pWnd = nullptr;
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bExpanded = TRUE;
    DWORD_PTR m_dwData = 0;
    CRect m_rcItem;
    CXTPShortcutBar* m_pBar = nullptr;
    friend class CXTPShortcutBar;
};

// Draws the bar's parts; derived managers change any step.
class CXTPShortcutBarPaintManager {
public:
    CXTPShortcutBarPaintManager();
    virtual ~CXTPShortcutBarPaintManager();
    virtual void FillShortcutBar(CDC* pDC, CXTPShortcutBar* pBar);
    // The band between the client window and the items (the sizing gripper).
    virtual void DrawShortcutBarGripper(CDC* pDC, CXTPShortcutBar* pBar);
    virtual void DrawShortcutItem(CDC* pDC, CXTPShortcutBarItem* pItem);
    virtual void DrawExpandButton(CDC* pDC, CRect rc);
    CFont* GetFont() { return &m_fntItem; }
    COLORREF m_clrFace;
    COLORREF m_clrBorder;
    COLORREF m_clrText;
    COLORREF m_clrSelected;
    COLORREF m_clrHot;
    COLORREF m_clrPressed;

protected:
    CFont m_fntItem;
    CFont m_fntBold;
};

class CXTPShortcutBar : public CWnd {
    DECLARE_DYNAMIC(CXTPShortcutBar)
public:
    CXTPShortcutBar();
    ~CXTPShortcutBar() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CXTPShortcutBarItem* AddItem(UINT nID, CWnd* pWnd = nullptr);
    BOOL RemoveItem(CXTPShortcutBarItem* pItem);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPShortcutBarItem* GetItem(int nIndex) const;
    CXTPShortcutBarItem* FindItem(UINT nID) const;
    CXTPShortcutBarItem* HitTest(CPoint point) const;

    // Chooses an item: its window shows above the items, the previous one's
    // hides. By call nobody is notified; by the user the owner is asked
    // first (XTP_SBN_SELECTION_CHANGING) and told after.
    void SelectItem(CXTPShortcutBarItem* pItem);
    CXTPShortcutBarItem* GetSelectedItem() const { return m_pSelected; }
    CXTPShortcutBarItem* GetHotItem() const { return m_pHot; }

    // How many items show as rows (the rest go to the strip); -1: all.
    void SetExpandedLinesCount(int nCount);
    int GetExpandedLinesCount() const { return m_nExpandedLines; }
    void SetItemHeight(int nHeight);   // rows and the strip (at least 12)
    int GetItemHeight() const { return m_nItemHeight; }
    void ShowExpandButton(BOOL bShow);
    BOOL IsExpandButtonVisible() const { return m_bShowExpand; }
    // Whether the gripper band is shown.
    void ShowGripper(BOOL bShow);
    BOOL IsGripperVisible() const { return m_bShowGripper; }
    // A chosen item stays chosen (TRUE) or the choice only notifies.
    void SetSingleSelection(BOOL bSingle = TRUE) { m_bSingleSelection = bSingle; }
    BOOL IsSingleSelection() const { return m_bSingleSelection; }
    void SetTheme(XTPShortcutBarPaintTheme theme);
    XTPShortcutBarPaintTheme GetCurrentTheme() const { return m_theme; }
    void SetCustomTheme(CXTPShortcutBarPaintManager* pPaintManager);
    CXTPShortcutBarPaintManager* GetPaintManager() const { return m_pPaintManager.get(); }
    CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext; }

    // The rectangles of the last layout (client coordinates).
    CRect GetClientPaneRect() const { return m_rcClient; }
    CRect GetGripperRect() const { return m_rcGripper; }
    CRect GetExpandButtonRect() const { return m_rcExpand; }
    void Reposition();

    LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);

protected:
    // The user chose an item (the click): ask, choose, tell.
    virtual void OnItemChosen(CXTPShortcutBarItem* pItem);
    virtual void OnExpandButton();
    void DrawBar(CDC* pDC);
    void Layout();

    std::vector<std::unique_ptr<CXTPShortcutBarItem>> m_items;
    std::unique_ptr<CXTPShortcutBarPaintManager> m_pPaintManager;
    CXTPToolTipContext* m_pToolTipContext = nullptr;
    CXTPShortcutBarItem* m_pSelected = nullptr;
    CXTPShortcutBarItem* m_pHot = nullptr;
    CXTPShortcutBarItem* m_pPressed = nullptr;
    int m_nExpandedLines = -1;
    int m_nItemHeight = 32;
    BOOL m_bShowExpand = TRUE;
    BOOL m_bShowGripper = TRUE;
    BOOL m_bSingleSelection = TRUE;
    BOOL m_bTracking = FALSE;
    XTPShortcutBarPaintTheme m_theme = xtpShortcutThemeOffice2003;
    CRect m_rcClient, m_rcGripper, m_rcExpand;
    DECLARE_MESSAGE_MAP()
};
