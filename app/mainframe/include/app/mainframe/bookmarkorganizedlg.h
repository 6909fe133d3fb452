#pragma once
// The bookmark organiser: edits one category of BookMark.xml. The right tree
// holds the category's folders and items (reorder, rename in place, delete,
// new folder); the left tree the bookmarks a chosen source offers (the
// user's saved pages, or a top menu with its symbol-list groups and news
// providers), from which items are added. Nothing is written before OK,
// which rewrites the whole file from the edited categories. The window
// kit's tree has no in-place label editing, so Rename asks for the new text
// in the name dialog.
#include "app/mainframe/bookmarkstore.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>
#include <vector>

class CMenuItemData;
class CQVIconButton;
class CToolTipCtrl;

// A node of a source tree: 1 a folder of page files, 2 a menu group, 3 a
// news group; children are nodes or bookmark items (kind 4).
struct SourceTreeNode : BookmarkEntry {
    SourceTreeNode() : BookmarkEntry(2) {}
    CString Name;
    CString Path;
    const CMenuItemData* Menu = nullptr;
    std::vector<std::unique_ptr<BookmarkEntry>> Children;
};

class CBookmarkOrganizeDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 25345;
    CBookmarkOrganizeDlg(CWnd* parent, int categoryIndex, const CString& categoryName);
    ~CBookmarkOrganizeDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;

    // ---- the operations of the buttons (also for the tests) ----
    BOOL AddFromSource();
    BOOL NewFolder(const CString& name);
    BOOL MoveUp();
    BOOL MoveDown();
    BOOL DeleteSelected();
    // A new text for the entry of a bookmark-tree item: FALSE (with its
    // message) when the name is refused.
    BOOL RenameEntry(HTREEITEM item, const CString& text);
    // Edits the label of a bookmark-tree item in place (button 1105): an
    // edit box of at most 60 characters over the item's label. An edit in
    // progress is ended (taken) first. FALSE without an item.
    BOOL BeginLabelEdit(HTREEITEM item);
    // Ends the edit in progress: `take` renames the entry with the typed
    // text (a refused name opens the edit again on the same item), else
    // nothing changes. Losing the focus takes the edit too.
    void EndLabelEdit(BOOL take);
    // The edit box while a label is edited, else null; the item edited.
    CEdit* GetLabelEdit() { return m_editItem && m_labelEdit.GetSafeHwnd() ? &m_labelEdit : nullptr; }
    HTREEITEM GetEditedItem() const { return m_editItem; }
    // Enter and Escape end a label edit instead of closing the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    const BookmarkCategoryList& GetCategories() const { return m_categories; }
    CTreeCtrl& GetBookmarkTree() { return m_bookmarkTree; }
    CTreeCtrl& GetSourceTree() { return m_sourceTree; }
    CComboBox& GetSourceList() { return m_sourceList; }
    void FillSourceTree();

protected:
    void OnMoveUp() { MoveUp(); }
    void OnMoveDown() { MoveDown(); }
    void OnAdd() { AddFromSource(); }
    void OnRename();
    void OnDelete() { DeleteSelected(); }
    void OnNewFolder();
    void OnSourceChange();
    void OnSourceDblClk(NMHDR* nmhdr, LRESULT* result);
    void OnSourceSelChanged(NMHDR* nmhdr, LRESULT* result);
    void OnTreeSelChanged(NMHDR* nmhdr, LRESULT* result);
    void OnTreeSelChanging(NMHDR* nmhdr, LRESULT* result);
    void OnTreeClick(NMHDR* nmhdr, LRESULT* result);
    void OnTreeExpanded(NMHDR* nmhdr, LRESULT* result);
    void OnLabelEditKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    BookmarkFolder* Category();
    // The folder an entry of the bookmark tree sits in (the category at the
    // top level) and its position there.
    BookmarkFolder* FolderOf(HTREEITEM item, int* position);
    // Where a new entry goes: the folder, its tree item (TVI_ROOT for the
    // category), the tree item to insert after and the position.
    BOOL FindInsertPoint(BookmarkFolder*& folder, HTREEITEM& parent, HTREEITEM& after, int& position);
    int DepthOf(HTREEITEM item);
    void FillBookmarkTree();
    void InsertEntries(BookmarkFolder& folder, HTREEITEM parent);
    void FillSourceList();
    void AddPageFiles(const CString& folder, SourceTreeNode& node, HTREEITEM parent);
    void AddSourceItem(const CString& caption, const CString& url, SourceTreeNode& node, HTREEITEM parent);
    void AddMenuSources(const CMenuItemData* menu, SourceTreeNode& node, HTREEITEM parent,
                        const std::vector<CString>& features);
    void AddSymbolGroups(const CString& pattern, const CString& key, SourceTreeNode& node, HTREEITEM parent);
    void AddNewsProviders(const CString& pattern, SourceTreeNode& node, HTREEITEM parent, BOOL inGroup);
    // Copies a tree item with its subtree after `after` under `parent`.
    HTREEITEM CopyTreeItem(HTREEITEM item, HTREEITEM parent, HTREEITEM after);
    void UpdateButtons();
    // Shows the label edit box over an item with a text.
    BOOL OpenLabelEdit(HTREEITEM item, const CString& text);

    int m_categoryIndex;
    CString m_categoryName;
    BookmarkCategoryList m_categories;
    SourceTreeNode m_sourceRoot;
    HTREEITEM m_clickedItem = nullptr;
    // The label edit: its box, the item edited (null when none) and the
    // guard of its ending (destroying the box takes its focus away).
    CEdit m_labelEdit;
    HTREEITEM m_editItem = nullptr;
    BOOL m_endingEdit = FALSE;
    CComboBox m_sourceList;
    CTreeCtrl m_sourceTree;
    CTreeCtrl m_bookmarkTree;
    CImageList m_images;
    std::unique_ptr<CQVIconButton> m_buttons[5];
    std::unique_ptr<CToolTipCtrl> m_tips;
};
