#pragma once
// The side pane at the left edge of the main frame: one dialog
// (CTarvelPaneDlg) with a row of tab buttons above one tree control that the
// current page fills (symbols, lists, indicators, favourite pages, the help
// menu of the current web page), and an arrow button that collapses the pane
// to a thin strip and expands it again. The docking manager
// (CTarvelDockingPaneManager) owns the pane and decides by the active
// document which tabs are offered and whether the pane shows.
#include "kit/xtbutton.h"
#include "kit/xtpdocking.h"
#include "kit/xtresize.h"
#include "win32/commctrlex.h"
#include "win32/ctrl.h"
#include "win32/tooltip.h"

#include <array>
#include <memory>
#include <vector>

class CRegConfig;
class CTarvelDockingPaneManager;
class CTarvelPaneDlg;

// What a page is told about a tree notification or a relayed message.
struct CTarvelPageEvent {
    CTreeCtrl* tree = nullptr;
    // The dialog's owner (the main frame): pages send their requests there.
    CWnd* owner = nullptr;
    // The tree's notification header (NMTREEVIEW for the expansion and
    // selection notices); null for messages 1124 and 1134.
    NMHDR* header = nullptr;
    // What the dialog returns (0 unless the page sets it).
    LRESULT* result = nullptr;
};

// One page of the side pane. Every operation but Populate does nothing by
// default and, where it returns a result, returns TRUE.
class CTarvelPanePage {
public:
    virtual ~CTarvelPanePage() = default;
    virtual BOOL AttachTree(CTreeCtrl* tree);
    // The page's tab button at a position; FALSE without a tab control.
    virtual BOOL InsertTab(CTabCtrl* tab, int position);
    // The page's tip over the tab rectangle at a position; FALSE without a tooltip.
    virtual BOOL AddTabTip(CWnd* tab, CToolTipCtrl* tip, int position);
    // Fills the (already emptied) tree.
    virtual BOOL Populate(CTreeCtrl* tree) = 0;
    virtual BOOL OnSelChanged(CTarvelPageEvent& event);
    virtual BOOL OnSelChanging(CTarvelPageEvent& event);
    virtual BOOL OnItemExpanding(CTarvelPageEvent& event);
    virtual BOOL OnItemExpanded(CTarvelPageEvent& event);
    virtual BOOL OnClick(CTarvelPageEvent& event);
    virtual BOOL OnRClick(CTarvelPageEvent& event);
    // A quote notification (message 1124) or a login-service notification
    // (message 1134) that reached the dialog.
    virtual BOOL OnQuoteNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnSessionNotify(CTarvelPageEvent& event, WPARAM wParam, LPARAM lParam);
    // Help data from the host (kinds 0 menu text, 1 item code, 2 refresh).
    virtual BOOL SetData(int kind, const CString& text);
    virtual BOOL RemoveTabTip(CWnd* tab, CToolTipCtrl* tip);
    // Forgets the page's data.
    virtual void Clear() {}

protected:
    // The tab button of text `textId` and image `image` at a position.
    static BOOL InsertTabOf(CTabCtrl* tab, int position, UINT textId, int image);
    // The tip `tipId` (tool id and text) over the tab rectangle at a position.
    static BOOL AddTipOf(CWnd* tab, CToolTipCtrl* tip, int position, UINT tipId);
    static BOOL RemoveTipOf(CWnd* tab, CToolTipCtrl* tip, UINT tipId);
};

// Helpers of the pages' trees.
namespace tarvelpane {
// Collapses an item and deletes its children (they are made again on the next
// expansion).
void CollapseReset(CTreeCtrl* tree, HTREEITEM item);
// An empty child that gives the item an expand button.
HTREEITEM AddPlaceholder(CTreeCtrl* tree, HTREEITEM item);
void DeleteChildren(CTreeCtrl* tree, HTREEITEM item);
int ItemImage(const CTreeCtrl* tree, HTREEITEM item);
// The item of an expansion or selection notice (the new item).
HTREEITEM EventItem(const CTarvelPageEvent& event);
UINT EventAction(const CTarvelPageEvent& event);
} // namespace tarvelpane

// The tree shared by all pages. It opens and closes folders on a click on the
// icon or the label (the expand notices go to the dialog as if the user had
// used the expand button), walks the tree with the arrow keys, and hands every
// other message to the dialog, so that the main frame's keys work while the
// pane has the focus.
class CTarvelPaneTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CTarvelPaneTreeCtrl)
public:
    CTarvelPaneTreeCtrl() = default;
    // The page that fills the tree now (-1 none).
    int GetPageId() const { return m_pageId; }
    void SetPageId(int id) { m_pageId = id; }
    void SetDialog(CTarvelPaneDlg* dialog) { m_pDialog = dialog; }
    // Expands or collapses an item with the expansion notices to the parent
    // (TVN_ITEMEXPANDING, which may refuse, then TVN_ITEMEXPANDED). FALSE when
    // refused or there is no such item.
    BOOL ExpandWithNotify(HTREEITEM item, UINT code);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // The item under the point when the point is on its icon, label or state
    // icon; null otherwise.
    HTREEITEM ItemOnPoint(CPoint point) const;
    // Opens or closes an item by its icon and selects it (both buttons).
    void ClickItem(HTREEITEM item);
    int m_pageId = -1;
    CTarvelPaneDlg* m_pDialog = nullptr;
};

// The collapse and expand button: the kit's button with a black triangle.
class CPaneArrowButton : public CXTButton {
    DECLARE_DYNAMIC(CPaneArrowButton)
public:
    enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
    CPaneArrowButton() = default;
    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    // The triangle's three corners in a button rectangle.
    static void ArrowPoints(const CRect& button, int direction, POINT out[3]);

private:
    int m_direction = kLeft;
};

class CTarvelPaneDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CTarvelPaneDlg)
public:
    static constexpr UINT kTemplateId = 337;
    static constexpr UINT kTabCtrlId = 1317;
    static constexpr UINT kTreeId = 1315;
    static constexpr UINT kArrowId = 741;
    static constexpr UINT kMsgQuoteNotify = 1124;
    static constexpr UINT kMsgSessionNotify = 1134;
    static constexpr UINT kTreeImages = 9265;
    static constexpr UINT kTabImages = 9266;
    enum PageId { kPageSymbol = 0, kPageList = 1, kPageIndicator = 2, kPageFavorite = 3, kPageHelp = 4, kPageCount = 5 };
    static constexpr int kArrowWidth = 10;

    CTarvelPaneDlg();
    ~CTarvelPaneDlg() override;

    // Creates the dialog (template 337) as a child of the frame with the frame
    // as owner.
    BOOL CreateIn(CWnd* pFrame);
    void SetManager(CTarvelDockingPaneManager* manager) { m_pManager = manager; }
    CTarvelDockingPaneManager* GetManager() const { return m_pManager; }

    // Makes the page current; returns the activation result.
    BOOL SelectPage(int pageId);
    // Replaces the tab order when it differs and builds the tab row and tips
    // again; TRUE when the order was already equal.
    BOOL SetTabOrder(const std::vector<unsigned>& ids);
    const std::vector<unsigned>& GetTabOrder() const { return m_tabOrder; }
    void ShowTabs(BOOL bShow);
    BOOL IsTabsVisible() const { return m_tabsVisible; }
    // The arrow and the flag only; the pane's width is not changed.
    void SetCollapsed(BOOL bCollapsed);
    BOOL IsCollapsed() const { return m_collapsed; }
    int GetCurrentPage() const { return m_currentPage; }
    // The tab position whose page fills the tree (see the help-only mode).
    int GetCurrentPosition() const;
    void RefreshFonts();
    void ClearPages();
    BOOL SetHelpData(int kind, const CString& text);
    // The three state values in section "Setting"; FALSE without a settings object.
    BOOL SaveState(CRegConfig* config);
    BOOL LoadState(CRegConfig* config);

    CTabCtrl& GetTabCtrl() { return m_tab; }
    CTarvelPaneTreeCtrl& GetTree() { return m_tree; }
    CPaneArrowButton& GetArrowButton() { return m_arrow; }
    CToolTipCtrl& GetToolTip() { return m_tip; }
    CTarvelPanePage* GetPage(int pageId) const;
    // The tree's focus is allowed (set through the manager).
    void AllowFocus();
    BOOL IsFocusAllowed() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter and Escape never close the pane.
    void OnOK() override {}
    void OnCancel() override {}

protected:
    BOOL OnInitDialog() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnQuoteNotifyMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotifyMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyFormat(WPARAM wParam, LPARAM lParam);
    void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeRClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnArrowButton();
    DECLARE_MESSAGE_MAP()

private:
    void BuildTabRow();
    void RefreshTabTips();
    BOOL ActivatePosition(int position);
    // The page id at a tab position (-1 outside the order).
    int PageAtPosition(int position) const;
    // The tab position of a page id (-1 when the order lacks it).
    int PositionOfPage(int pageId) const;
    BOOL OrderHas(int pageId) const;
    void Layout();
    void FitTabTexts();
    CTarvelPanePage* CurrentPositionPage() const;
    CTarvelPageEvent MakeEvent(NMHDR* header, LRESULT* result);
    // Hands a tree notification to the current page.
    void ForwardTree(BOOL (CTarvelPanePage::*op)(CTarvelPageEvent&), NMHDR* header, LRESULT* pResult);

    CTabCtrl m_tab;
    CTarvelPaneTreeCtrl m_tree;
    std::array<std::unique_ptr<CTarvelPanePage>, kPageCount> m_pages;
    CImageList m_treeImages;
    CImageList m_tabImages;
    CToolTipCtrl m_tip;
    CPaneArrowButton m_arrow;
    BOOL m_collapsed = FALSE;
    CTarvelDockingPaneManager* m_pManager = nullptr;
    BOOL m_tabsVisible = TRUE;
    std::vector<unsigned> m_tabOrder;
    int m_currentPage = 0;
    HFONT m_tabFont = nullptr;
};

// The docking pane that holds the dialog.
class CTarvelPane : public CXTPDockingPane {
    DECLARE_DYNCREATE(CTarvelPane)
public:
    CTarvelPane();
    ~CTarvelPane() override;

    CTarvelPaneDlg& GetDialog() { return m_dialog; }
    int m_expandedWidth = 200;
    int m_collapsedWidth = 10;
    // While set the host leaves the pane alone in docking notices and state.
    BOOL m_suspended = FALSE;
    BOOL m_closable = TRUE;
    // The width the pane is given (its docking width), recorded by the layout.
    void OnSizeParent(int width);

private:
    CTarvelPaneDlg m_dialog;
};
