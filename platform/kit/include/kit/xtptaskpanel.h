#pragma once
// CXTPTaskPanel: a window of groups stacked from the top, each a caption band
// (clicked to open or close it) over its items: links (clicked to run) and
// texts. Items are kept by the panel; the owner hears clicks and changes
// through XTPWM_TASKPANEL_NOTIFY (wParam an XTP_TPN_* code, lParam the item).
#include "win32/gdi.h"
#include "win32/wnd.h"

#include <memory>
#include <vector>

#define XTPWM_TASKPANEL_NOTIFY 0x27EC

// Codes of XTPWM_TASKPANEL_NOTIFY (lParam: the item, unless told otherwise).
#define XTP_TPN_CLICK 1                 // a link item was clicked
#define XTP_TPN_RCLICK 2                // the right button went up over an item (a group caption too)
#define XTP_TPN_STARTDRAG 3             // not sent: items are not dragged
#define XTP_TPN_ENDLABELEDIT 4          // not sent: captions are not edited in place
#define XTP_TPN_ITEMDROP 5              // not sent
#define XTP_TPN_GROUPEXPANDING 6        // lParam XTP_TPNGROUPEXPANDING*; answering XTP_ACTION_CANCEL keeps the state
#define XTP_TPN_FOCUSEDITEMCHANGED 7    // the focused item changed (by click, key or call)

#ifndef XTP_ACTION_CANCEL
#define XTP_ACTION_CANCEL 1
#endif

enum XTPTaskPanelItemType {
    xtpTaskItemTypeGroup = 0,
    xtpTaskItemTypeLink = 1,
    xtpTaskItemTypeText = 2,
    xtpTaskItemTypeControl = 3,
};

// How the panel behaves: explorer groups of links; a list whose clicked item
// stays selected; a tool box whose groups open one at a time.
enum XTPTaskPanelBehaviour {
    xtpTaskPanelBehaviourExplorer = 0,
    xtpTaskPanelBehaviourList = 1,
    xtpTaskPanelBehaviourToolbox = 2,
};

// What the mouse lights: nothing, the text, the item, or the item's image.
enum XTPTaskPanelHotTrackStyle {
    xtpTaskPanelHighlightDefault = 0,
    xtpTaskPanelHighlightText = 1,
    xtpTaskPanelHighlightImage = 2,
    xtpTaskPanelHighlightItem = 3,
    xtpTaskPanelHighlightNone = 4,
};

enum XTPTaskPanelItemLayout {
    xtpTaskItemLayoutDefault = 0,
    xtpTaskItemLayoutImages = 1,
    xtpTaskItemLayoutImagesWithText = 2,
    xtpTaskItemLayoutImagesWithTextBelow = 3,
};

// Theme numbers are kept (GetCurrentTheme); every theme draws the kit's look.
enum XTPTaskPanelPaintTheme {
    xtpTaskPanelThemeOfficeXPPlain = 0,
    xtpTaskPanelThemeToolbox = 1,
    xtpTaskPanelThemeNativeWinXP = 8,
    xtpTaskPanelThemeShortcutBarOffice2003 = 11,
};

class CXTPTaskPanel;
class CXTPTaskPanelGroup;
class CDC;
class CScrollBar;

// An element of the panel: a group or one of a group's items.
class CXTPTaskPanelItem : public CCmdTarget {
    DECLARE_DYNAMIC(CXTPTaskPanelItem)
public:
    ~CXTPTaskPanelItem() override;

    UINT GetID() const { return m_nID; }
    void SetID(UINT nID) { m_nID = nID; }
    CString GetCaption() const { return m_strCaption; }
    virtual void SetCaption(LPCSTR lpszCaption);
    CString GetTooltip() const { return m_strTooltip; }
    void SetTooltip(LPCSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : ""; }
    XTPTaskPanelItemType GetType() const { return m_type; }
    BOOL IsGroup() const { return m_type == xtpTaskItemTypeGroup; }
    int GetIconIndex() const { return m_nIconIndex; }
    void SetIconIndex(int nIndex) { m_nIconIndex = nIndex; }
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible);
    DWORD_PTR GetItemData() const { return m_dwData; }
    void SetItemData(DWORD_PTR dwData) { m_dwData = dwData; }
    CXTPTaskPanel* GetTaskPanel() const { return m_pPanel; }
    // The rectangle of the item (a group's caption band) in panel client
    // coordinates, as last laid out; empty while hidden.
    CRect GetHitTestRect() const { return m_rcHit; }
    void RedrawPanel() const;

protected:
    explicit CXTPTaskPanelItem(XTPTaskPanelItemType type) : m_type(type) {}
    UINT m_nID = 0;
    CString m_strCaption;
    CString m_strTooltip;
    XTPTaskPanelItemType m_type;
    int m_nIconIndex = -1;
    BOOL m_bEnabled = TRUE;
    BOOL m_bVisible = TRUE;
    DWORD_PTR m_dwData = 0;
    CXTPTaskPanel* m_pPanel = nullptr;
    CRect m_rcHit;
    friend class CXTPTaskPanel;
    friend class CXTPTaskPanelGroup;
};

// A link or text item of a group.
class CXTPTaskPanelGroupItem : public CXTPTaskPanelItem {
    DECLARE_DYNAMIC(CXTPTaskPanelGroupItem)
public:
    explicit CXTPTaskPanelGroupItem(XTPTaskPanelItemType type = xtpTaskItemTypeLink) : CXTPTaskPanelItem(type) {}
    CXTPTaskPanelGroup* GetParentGroup() const { return m_pGroup; }
    // The selection of the item's group (one item per group).
    BOOL IsItemSelected() const;
    void SetItemSelected(BOOL bSelected);
    BOOL IsItemFocused() const;

protected:
    CXTPTaskPanelGroup* m_pGroup = nullptr;
    friend class CXTPTaskPanelGroup;
    friend class CXTPTaskPanel;
};

// A group: its caption band and its items.
class CXTPTaskPanelGroup : public CXTPTaskPanelItem {
    DECLARE_DYNAMIC(CXTPTaskPanelGroup)
public:
    CXTPTaskPanelGroup() : CXTPTaskPanelItem(xtpTaskItemTypeGroup) {}
    ~CXTPTaskPanelGroup() override;

    CXTPTaskPanelGroupItem* AddLinkItem(UINT nID, int nImage = -1);
    CXTPTaskPanelGroupItem* AddTextItem(LPCSTR lpszText);
    // Takes over an item made by the caller (a derived item).
    CXTPTaskPanelGroupItem* AddItem(CXTPTaskPanelGroupItem* pItem);
    BOOL RemoveItem(CXTPTaskPanelGroupItem* pItem);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPTaskPanelGroupItem* GetAt(int nIndex) const;
    CXTPTaskPanelGroupItem* FindItem(UINT nID) const;
    int IndexOf(const CXTPTaskPanelGroupItem* pItem) const;

    // Open (items shown) or closed. Opening by call does not notify.
    BOOL IsExpanded() const { return m_bExpanded; }
    void SetExpanded(BOOL bExpanded = TRUE);
    // Whether a click on the caption may open and close the group.
    BOOL IsExpandable() const { return m_bExpandable; }
    void SetExpandable(BOOL bExpandable) { m_bExpandable = bExpandable; }
    BOOL IsCaptionVisible() const { return m_bCaptionVisible; }
    void ShowCaption(BOOL bShow);
    // A special group draws its caption band in the accent colour.
    BOOL IsSpecialGroup() const { return m_bSpecial; }
    void SetSpecialGroup(BOOL bSpecial = TRUE);
    CXTPTaskPanelGroupItem* GetSelectedItem() const { return m_pSelected; }
    void SetSelectedItem(CXTPTaskPanelGroupItem* pItem);
    // Client rectangle of the items' area as last laid out (empty when closed).
    CRect GetClientRect() const { return m_rcItems; }

protected:
    std::vector<std::unique_ptr<CXTPTaskPanelGroupItem>> m_items;
    CXTPTaskPanelGroupItem* m_pSelected = nullptr;
    BOOL m_bExpanded = FALSE;
    BOOL m_bExpandable = TRUE;
    BOOL m_bCaptionVisible = TRUE;
    BOOL m_bSpecial = FALSE;
    CRect m_rcItems;
    friend class CXTPTaskPanel;
    friend class CXTPTaskPanelGroupItem;
};

// The record of XTP_TPN_GROUPEXPANDING.
struct XTP_TPNGROUPEXPANDING {
    BOOL bExpanding = FALSE;
    CXTPTaskPanelGroup* pGroup = nullptr;
};

// Metrics and colours of the panel; derived managers draw their own steps.
class CXTPTaskPanelPaintManager {
public:
    CXTPTaskPanelPaintManager();
    virtual ~CXTPTaskPanelPaintManager();
    // Around the groups (panel edge to groups, with m_nGroupSpacing between
    // two groups), inside a group's items area, around each item.
    CRect m_rcControlMargins{8, 8, 8, 8};
    int m_nGroupSpacing = 10;
    CRect m_rcGroupOuterMargins{0, 0, 0, 0};
    CRect m_rcGroupInnerMargins{8, 6, 8, 6};
    CRect m_rcItemOuterMargins{0, 1, 0, 1};
    CRect m_rcItemInnerMargins{4, 2, 4, 2};
    int m_nCaptionHeight = 25;
    COLORREF m_clrBackground;
    COLORREF m_clrGroupBack;
    COLORREF m_clrCaption;
    COLORREF m_clrCaptionText;
    COLORREF m_clrSpecialCaption;
    COLORREF m_clrSpecialCaptionText;
    COLORREF m_clrLink;
    COLORREF m_clrText;
    COLORREF m_clrSelection;
    COLORREF m_clrHot;

    CFont* GetItemFont() { return &m_fntItem; }
    CFont* GetCaptionFont() { return &m_fntCaption; }
    virtual void FillTaskPanel(CDC* pDC, CXTPTaskPanel* pPanel);
    virtual void DrawGroupCaption(CDC* pDC, CXTPTaskPanelGroup* pGroup, CRect rc, BOOL bHot, BOOL bPressed);
    virtual void FillGroupClientFace(CDC* pDC, CXTPTaskPanelGroup* pGroup, CRect rc);
    virtual void DrawGroupItem(CDC* pDC, CXTPTaskPanelGroupItem* pItem, CRect rc, BOOL bHot, BOOL bPressed);
    // Height of an item of the panel's width.
    virtual int GetItemHeight(CDC* pDC, CXTPTaskPanelGroupItem* pItem, int nWidth);

protected:
    CFont m_fntItem;
    CFont m_fntCaption;
    CFont m_fntUnderline;
};

class CXTPTaskPanel : public CWnd {
    DECLARE_DYNAMIC(CXTPTaskPanel)
public:
    CXTPTaskPanel();
    ~CXTPTaskPanel() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- groups
    CXTPTaskPanelGroup* AddGroup(UINT nID, int nImage = -1);
    // Takes over a group made by the caller.
    CXTPTaskPanelGroup* AddGroup(CXTPTaskPanelGroup* pGroup);
    BOOL RemoveGroup(CXTPTaskPanelGroup* pGroup);
    void RemoveAllGroups();
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CXTPTaskPanelGroup* GetAt(int nIndex) const;
    CXTPTaskPanelGroup* FindGroup(UINT nID) const;
    // A group item by id in any group.
    CXTPTaskPanelGroupItem* FindItem(UINT nID) const;

    // ---- look and behaviour
    void SetBehaviour(XTPTaskPanelBehaviour behaviour) { m_behaviour = behaviour; }
    XTPTaskPanelBehaviour GetBehaviour() const { return m_behaviour; }
    void SetTheme(XTPTaskPanelPaintTheme theme);
    XTPTaskPanelPaintTheme GetCurrentTheme() const { return m_theme; }
    void SetHotTrackStyle(XTPTaskPanelHotTrackStyle style) { m_hotTrack = style; }
    XTPTaskPanelHotTrackStyle GetHotTrackStyle() const { return m_hotTrack; }
    void SetItemLayout(XTPTaskPanelItemLayout layout);
    XTPTaskPanelItemLayout GetItemLayout() const { return m_itemLayout; }
    void AllowDrag(BOOL bAllow) { m_bAllowDrag = bAllow; }
    // Panel margins (left, top, right, bottom) and the space between groups.
    void SetMargins(long nLeft, long nTop, long nRight, long nBottom, long nMiddle);
    // A paint manager of the caller's (taken over; null: the default one).
    void SetCustomTheme(CXTPTaskPanelPaintManager* pPaintManager);
    CXTPTaskPanelPaintManager* GetPaintManager() const { return m_pPaintManager.get(); }

    // ---- state
    CXTPTaskPanelItem* HitTestItem(CPoint point) const;
    CXTPTaskPanelGroupItem* GetFocusedItem() const { return m_pFocused; }
    // Focuses an item (notifies XTP_TPN_FOCUSEDITEMCHANGED when it changes).
    void SetFocusedItem(CXTPTaskPanelGroupItem* pItem);
    CXTPTaskPanelItem* GetHotItem() const { return m_pHot; }
    CXTPTaskPanelItem* GetPressedItem() const { return m_pPressed; }
    int GetScrollOffset() const { return m_nOffset; }
    // Opens or closes a group as a click on its caption does: asks the owner
    // (XTP_TPN_GROUPEXPANDING), then changes; a tool box closes the others.
    BOOL ToggleGroup(CXTPTaskPanelGroup* pGroup);
    // Runs a link item as a click does: selects it (list and tool box),
    // focuses it and notifies XTP_TPN_CLICK.
    virtual void OnClick(CXTPTaskPanelGroupItem* pItem);
    // Sends XTPWM_TASKPANEL_NOTIFY to the owner (the parent unless set).
    LRESULT NotifyOwner(WPARAM wParam, LPARAM lParam);
    // Lays the groups out again and repaints.
    void Reposition();

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // Handlers (derived panels may map their own).
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnMouseLeave();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnCaptureChanged(CWnd* pWnd);

protected:
    void DrawPanel(CDC* pDC);
    void Layout();
    void SetHot(CXTPTaskPanelItem* pItem);
    void ScrollTo(int nOffset);
    // Visible link items in panel order (for the keys).
    std::vector<CXTPTaskPanelGroupItem*> FocusableItems() const;

    std::vector<std::unique_ptr<CXTPTaskPanelGroup>> m_groups;
    std::unique_ptr<CXTPTaskPanelPaintManager> m_pPaintManager;
    XTPTaskPanelBehaviour m_behaviour = xtpTaskPanelBehaviourExplorer;
    XTPTaskPanelPaintTheme m_theme = xtpTaskPanelThemeOfficeXPPlain;
    XTPTaskPanelHotTrackStyle m_hotTrack = xtpTaskPanelHighlightDefault;
    XTPTaskPanelItemLayout m_itemLayout = xtpTaskItemLayoutDefault;
    BOOL m_bAllowDrag = TRUE;
    CXTPTaskPanelItem* m_pHot = nullptr;
    CXTPTaskPanelItem* m_pPressed = nullptr;
    CXTPTaskPanelGroupItem* m_pFocused = nullptr;
    int m_nOffset = 0;        // pixels scrolled
    int m_nContent = 0;       // height of everything
    BOOL m_bTracking = FALSE; // TrackMouseEvent asked
    friend class CXTPTaskPanelItem;
    friend class CXTPTaskPanelGroup;
    DECLARE_MESSAGE_MAP()
};
