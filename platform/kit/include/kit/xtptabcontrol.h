#pragma once
// Tabs: CXTPTabManager (the items, selection and layout of a tab strip, drawn
// by a CXTPTabPaintManager), CXTPTabControl (a window holding a tab strip
// that notifies its parent with TCN_SELCHANGING / TCN_SELCHANGE), and the
// items (CXTPTabManagerItem, CXTPRibbonTab).
//
// Items are laid out along the strip from its header margins: each item as
// wide as its caption and icon (layout xtpTabLayoutAutoSize), all equal
// (xtpTabLayoutFixed), shrunk to fit (xtpTabLayoutSizeToFit,
// xtpTabLayoutCompressed). Tabs at the left or right run top to bottom.
// Appearance and colour styles are kept (callers ask for them) and drawn in
// the kit's one look; the colour set's colours, when set, are the ones used.
// Items that do not fit (auto-size and fixed layouts) scroll behind two
// arrow buttons at the end of the strip. Every tab control has its own paint
// manager, so one control's position or fonts never change another's.
#include "kit/xtpcommandbarstooltip.h"
#include "kit/xtptheme.h"
#include "win32/wnd.h"

#include <memory>
#include <vector>

class CXTPTabManager;
class CXTPTabPaintManager;

enum XTPTabPosition {
    xtpTabPositionTop = 0,
    xtpTabPositionLeft = 1,
    xtpTabPositionBottom = 2,
    xtpTabPositionRight = 3,
};

enum XTPTabLayoutStyle {
    xtpTabLayoutAutoSize = 0,
    xtpTabLayoutSizeToFit = 1,
    xtpTabLayoutFixed = 2,
    xtpTabLayoutCompressed = 3,
    xtpTabLayoutMultiRow = 4,
    xtpTabLayoutRotated = 5,
};

enum XTPTabAppearanceStyle {
    xtpTabAppearancePropertyPage = 0,
    xtpTabAppearancePropertyPageSelected = 1,
    xtpTabAppearancePropertyPageFlat = 2,
    xtpTabAppearancePropertyPage2003 = 3,
    xtpTabAppearanceStateButtons = 4,
    xtpTabAppearanceVisualStudio = 5,
    xtpTabAppearanceFlat = 6,
    xtpTabAppearanceExcel = 7,
    xtpTabAppearanceVisio = 8,
    xtpTabAppearanceVisualStudio2005 = 9,
    xtpTabAppearancePropertyPage2007 = 10,
    xtpTabAppearancePropertyPageAccess2007 = 11,
};

enum XTPTabColorStyle {
    xtpTabColorDefault = 0x0001,
    xtpTabColorVisualStudio2003 = 0x0002,
    xtpTabColorOffice2003 = 0x0004,
    xtpTabColorWinNative = 0x0008,
    xtpTabColorVisualStudio2005 = 0x0010,
    xtpTabColorOffice2007 = 0x0020,
    xtpTabColorOffice2007Access = 0x0040,
};

enum XTPTabNavigateButton {
    xtpTabNavigateButtonLeft = 1,
    xtpTabNavigateButtonRight = 2,
    xtpTabNavigateButtonClose = 3,
};

enum XTPTabNavigateButtonFlags {
    xtpTabNavigateButtonNone = 0,
    xtpTabNavigateButtonAutomatic = 1,
    xtpTabNavigateButtonAlways = 2,
};

class CXTPTabManagerItem : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPTabManagerItem)
public:
    CXTPTabManagerItem();
    ~CXTPTabManagerItem() override;

    CString GetCaption() const { return m_strCaption; }
    void SetCaption(LPCSTR lpszCaption);
    CString GetTooltip() const { return m_strToolTip; }
    void SetTooltip(LPCSTR lpszTooltip) { m_strToolTip = lpszTooltip ? lpszTooltip : ""; }
    int GetIndex() const { return m_nIndex; }
    DWORD_PTR GetData() const { return m_dwData; }
    void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
    int GetImageIndex() const { return m_nImage; }
    void SetImageIndex(int nImage);
    // The window shown while the item is selected (hidden otherwise).
    HWND GetHandle() const { return m_hWnd; }
    void SetHandle(HWND hWnd) { m_hWnd = hWnd; }
    BOOL IsSelected() const;
    void Select();
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible);
    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    BOOL IsHighlighted() const;
    BOOL IsPressed() const;
    // CLR_DEFAULT: the look's colour.
    COLORREF GetColor() const { return m_clrItem; }
    void SetColor(COLORREF clr) { m_clrItem = clr; }
    CRect GetRect() const { return m_rcItem; }
    void SetRect(CRect rc) { m_rcItem = rc; }
    CXTPTabManager* GetTabManager() const { return m_pTabManager; }
    void Remove();
    // Redraws the item's rectangle.
    void Redraw() const;

protected:
    CString m_strCaption;
    CString m_strToolTip;
    int m_nIndex = -1;
    DWORD_PTR m_dwData = 0;
    int m_nImage = -1;
    HWND m_hWnd = nullptr;
    BOOL m_bVisible = TRUE;
    BOOL m_bEnabled = TRUE;
    COLORREF m_clrItem = CLR_DEFAULT;
    CRect m_rcItem;
    CXTPTabManager* m_pTabManager = nullptr;
    friend class CXTPTabManager;
};

// A tab of a ribbon look (kept as its own item class; it may carry a context
// colour and a context-group edge).
class CXTPRibbonTab : public CXTPTabManagerItem {
    DECLARE_DYNCREATE(CXTPRibbonTab)
public:
    CXTPRibbonTab() = default;
    int GetContextColor() const { return m_nContextColor; }
    void SetContextColor(int nColor) { m_nContextColor = nColor; }
    BOOL m_bContextGroupStart = FALSE;
    BOOL m_bContextGroupEnd = FALSE;

protected:
    int m_nContextColor = 0;
};

class CXTPTabManagerNavigateButton {
public:
    CXTPTabManagerNavigateButton(UINT nID, XTPTabNavigateButtonFlags flags) : m_nID(nID), m_dwFlags(flags) {}
    UINT GetID() const { return m_nID; }
    XTPTabNavigateButtonFlags GetFlags() const { return m_dwFlags; }
    void SetFlags(XTPTabNavigateButtonFlags dwFlags) { m_dwFlags = dwFlags; }
    CRect GetRect() const { return m_rcButton; }
    void SetRect(CRect rc) { m_rcButton = rc; }

private:
    UINT m_nID;
    XTPTabNavigateButtonFlags m_dwFlags;
    CRect m_rcButton;
};

// The appearance values of a tab look.
class CXTPTabPaintManagerAppearanceSet {
public:
    CRect m_rcHeaderMargin = CRect(0, 0, 0, 0);   // room around the strip
    CRect m_rcButtonMargin = CRect(0, 0, 0, 0);   // room around each item's text
    int m_nButtonHeight = 0;                      // 0: from the font
    virtual ~CXTPTabPaintManagerAppearanceSet() = default;
    virtual void RefreshMetrics() {}
};

// The colours of a tab look; a custom value set by the caller wins.
class CXTPTabPaintManagerColorSet {
public:
    virtual ~CXTPTabPaintManagerColorSet() = default;
    virtual void RefreshMetrics();
    CXTPPaintManagerColor m_clrHeaderFace;
    CXTPPaintManagerColor m_clrButtonNormal;       // tab background
    CXTPPaintManagerColor m_clrButtonPressed;
    CXTPPaintManagerColor m_clrButtonHighlighted;  // hot tab
    CXTPPaintManagerColor m_clrButtonSelected;     // selected (checked) tab
    CXTPPaintManagerColor m_clrTextNormal;
    CXTPPaintManagerColor m_clrTextSelected;
    CXTPPaintManagerColor m_clrTextDisabled;
    CXTPPaintManagerColor m_clrFrameBorder;
    CXTPPaintManagerColor m_clrAccent;
};

class CXTPTabPaintManager : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPTabPaintManager)
public:
    CXTPTabPaintManager();
    ~CXTPTabPaintManager() override;
    void InternalAddRef() { ++m_nRefs; }
    void InternalRelease();

    void SetAppearance(XTPTabAppearanceStyle tabAppearance);
    XTPTabAppearanceStyle GetAppearance() const { return m_tabAppearance; }
    void SetColor(XTPTabColorStyle tabColor);
    XTPTabColorStyle GetColor() const { return m_tabColor; }
    void SetLayout(XTPTabLayoutStyle tabLayout) { m_tabLayout = tabLayout; }
    XTPTabLayoutStyle GetLayout() const { return m_tabLayout; }
    void SetPosition(XTPTabPosition tabPosition) { m_tabPosition = tabPosition; }
    XTPTabPosition GetPosition() const { return m_tabPosition; }
    void DisableLunaColors(BOOL bDisable) { m_bDisableLunaColors = bDisable; }
    BOOL IsLunaColorsDisabled() const { return m_bDisableLunaColors; }
    CXTPTabPaintManagerAppearanceSet* GetAppearanceSet() const { return m_pAppearanceSet.get(); }
    CXTPTabPaintManagerColorSet* GetColorSet() const { return m_pColorSet.get(); }
    void SetAppearanceSet(CXTPTabPaintManagerAppearanceSet* pSet) { m_pAppearanceSet.reset(pSet); }
    void SetColorSet(CXTPTabPaintManagerColorSet* pSet) { m_pColorSet.reset(pSet); }
    // Fonts (copied); the vertical font is used for tabs at the left or right.
    void SetFontIndirect(const LOGFONT* pLogFont, BOOL bUseStandardFont = FALSE);
    CFont* GetFont() { return &m_fntNormal; }
    CFont* GetBoldFont() { return &m_fntBold; }
    CFont* GetVerticalFont() { return &m_fntVertical; }
    void SetVerticalFont(const LOGFONT* pLogFont);
    // Recomputes fonts and colours (derived managers change them here).
    virtual void RefreshMetrics();

    // Size of an item's tab along the strip and across it.
    virtual CSize GetItemSize(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem);
    // Lays the items out inside rcControl.
    virtual void RepositionTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    // Draws the strip (background, items, buttons).
    virtual void DrawTabControl(CXTPTabManager* pManager, CDC* pDC, CRect rcControl);
    virtual void DrawTabItem(CDC* pDC, CXTPTabManager* pManager, CXTPTabManagerItem* pItem);
    // Thickness of the strip.
    virtual int GetHeaderHeight(CXTPTabManager* pManager);

    BOOL m_bShowIcons = TRUE;
    BOOL m_bBoldSelected = FALSE;
    BOOL m_bHotTracking = TRUE;
    BOOL m_bFillBackground = TRUE;
    int m_nFixedTabWidth = 70;
    int m_nMinTabWidth = 20;
    int m_nItemPadding = 10;
    CSize m_szIcon = CSize(16, 16);

protected:
    XTPTabAppearanceStyle m_tabAppearance = xtpTabAppearancePropertyPage;
    XTPTabColorStyle m_tabColor = xtpTabColorDefault;
    XTPTabLayoutStyle m_tabLayout = xtpTabLayoutAutoSize;
    XTPTabPosition m_tabPosition = xtpTabPositionTop;
    BOOL m_bDisableLunaColors = TRUE;
    std::unique_ptr<CXTPTabPaintManagerAppearanceSet> m_pAppearanceSet;
    std::unique_ptr<CXTPTabPaintManagerColorSet> m_pColorSet;
    CFont m_fntNormal;
    CFont m_fntBold;
    CFont m_fntVertical;
    LOGFONT m_lfNormal{};
    BOOL m_bCustomVertical = FALSE;
    long m_nRefs = 1;
};

class CXTPTabManager {
public:
    CXTPTabManager();
    virtual ~CXTPTabManager();

    // Inserts an item at nItem (-1 or past the end: appended). pItem (taken
    // over) may be a derived item class; null makes a plain item.
    CXTPTabManagerItem* InsertItem(int nItem, LPCSTR lpszItem, HWND hwndChild = nullptr, int nImage = -1,
                                   CXTPTabManagerItem* pItem = nullptr);
    BOOL DeleteItem(int nItem);
    void DeleteAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPTabManagerItem* GetItem(int nIndex) const;
    CXTPTabManagerItem* FindItem(DWORD_PTR dwData) const;
    int GetCurSel() const;
    // Selects an item (notifying as the derived control does); -1 on failure.
    int SetCurSel(int nIndex);
    CXTPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
    virtual void SetSelectedItem(CXTPTabManagerItem* pItem);
    CXTPTabManagerItem* GetHighlighted() const { return m_pHighlighted; }
    CXTPTabManagerItem* GetPressed() const { return m_pPressed; }
    CXTPTabManagerItem* HitTest(CPoint point) const;
    // Scrolls the strip so that the item is wholly in view.
    void EnsureVisible(CXTPTabManagerItem* pItem);
    // Items that do not fit scroll along the strip behind the navigate
    // buttons: the scroll offset (pixels along the strip), the part of the
    // strip the items show in, the navigate button at a point (null: none).
    int GetScrollOffset() const { return m_nScrollOffset; }
    void SetScrollOffset(int nOffset) { m_nScrollOffset = nOffset < 0 ? 0 : nOffset; }
    CRect GetItemsArea() const { return m_rcItemsArea; }
    void SetItemsArea(CRect rc) { m_rcItemsArea = rc; }
    CXTPTabManagerNavigateButton* NavigateButtonAt(CPoint point);
    // Scrolls by one item towards the start (-1) or the end (+1).
    void ScrollItems(int nDirection);

    CXTPTabPaintManager* GetPaintManager() const;
    // A paint manager of this strip (taken over).
    void SetPaintManager(CXTPTabPaintManager* pPaintManager);
    XTPTabPosition GetPosition() const;
    void SetPosition(XTPTabPosition position);
    BOOL IsHorizontalPosition() const;
    CXTPTabManagerNavigateButton* FindNavigateButton(UINT nID);
    CXTPImageManager* GetImageManager() const { return m_pImageManager ? m_pImageManager : XTPImageManager(); }
    void SetImageManager(CXTPImageManager* pImageManager);

    // Lays the items out in the strip's rectangle.
    void Reposition();
    // The rectangle the strip draws in.
    virtual CRect GetControlRect() const = 0;
    virtual void RedrawControl(LPCRECT lpRect = nullptr) = 0;
    // Selection notification hooks (the control sends TCN_ messages).
    virtual BOOL OnBeforeItemClick(CXTPTabManagerItem*) { return TRUE; }
    virtual void OnItemClick(CXTPTabManagerItem* pItem);
    virtual void OnItemsChanged();
    virtual BOOL OnSelectionChanging(CXTPTabManagerItem*) { return TRUE; }
    virtual void OnSelectionChanged(CXTPTabManagerItem*) {}

    void SetHighlighted(CXTPTabManagerItem* pItem);
    void SetPressed(CXTPTabManagerItem* pItem) { m_pPressed = pItem; }
    // Total length of the items (along the strip), after Reposition.
    int GetItemsLength() const;

protected:
    void Renumber();
    // A tab control selects the first item it is given; other strips leave it
    // to their owner.
    virtual BOOL SelectsFirstItem() const { return FALSE; }
    int m_nScrollOffset = 0;
    CRect m_rcItemsArea;
    std::vector<std::unique_ptr<CXTPTabManagerItem>> m_items;
    CXTPTabManagerItem* m_pSelected = nullptr;
    CXTPTabManagerItem* m_pHighlighted = nullptr;
    CXTPTabManagerItem* m_pPressed = nullptr;
    CXTPTabPaintManager* m_pPaintManager = nullptr;
    CXTPImageManager* m_pImageManager = nullptr;
    std::vector<CXTPTabManagerNavigateButton> m_buttons;
    friend class CXTPTabManagerItem;
};

// The process's tab paint manager shared by strips without their own.
CXTPTabPaintManager* XTPTabPaintManager();

class CXTPTabControl : public CWnd, public CXTPTabManager {
    DECLARE_DYNAMIC(CXTPTabControl)
public:
    CXTPTabControl();
    ~CXTPTabControl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    CRect GetControlRect() const override;
    void RedrawControl(LPCRECT lpRect = nullptr) override;
    void SetSelectedItem(CXTPTabManagerItem* pItem) override;
    BOOL OnSelectionChanging(CXTPTabManagerItem* pItem) override;
    void OnSelectionChanged(CXTPTabManagerItem* pItem) override;
    void OnItemsChanged() override;

    CXTPToolTipContext* GetToolTipContext() const { return m_pToolTipContext.get(); }
    void EnableToolTips(BOOL bEnable = TRUE) { m_bToolTips = bEnable; }
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    LRESULT OnSetFontMsg(WPARAM wParam, LPARAM lParam);

protected:
    BOOL SelectsFirstItem() const override { return TRUE; }
    void ShowSelectedWindow();
    std::unique_ptr<CXTPToolTipContext> m_pToolTipContext;
    BOOL m_bToolTips = TRUE;
    BOOL m_bMouseTracked = FALSE;
    DECLARE_MESSAGE_MAP()
};
