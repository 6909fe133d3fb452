#pragma once
// The small bookmark dialogs: the name dialog (a new category, a category's
// new name, a new folder), the add-bookmark dialog (the current page into a
// category or one of its folders) and the category-order dialog. Their
// callers show them with qvDoModal.
#include "app/mainframe/bookmarkstore.h"
#include "win32/afxwin.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

// The name check of the name and add dialogs: the text trimmed; an empty
// text (message 62989), a name a file could not have (the check's own
// message) and one of 62 bytes or more in the edition's code page (62988) are
// refused. `owner` (may be null) owns the messages.
BOOL CheckBookmarkName(CString& text, CWnd* owner);

// A new category named through the name dialog (under the settings-dialog
// gate): the new element and its index, null (index unchanged) when the
// gate refuses, the user cancels or AddBookmarkCategory refuses.
msxml::IXMLDOMElementPtr AddBookmarkCategoryWithDialog(int& index, CWnd* owner);
// The category at `index` renamed through the name dialog: FALSE for an
// index outside the categories, a refused gate, a cancel, the old name again
// (letter case aside) or a name another category has (62927).
BOOL RenameBookmarkCategory(int index, const CString& oldName, CWnd* owner);

class CBookmarkNameDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 25344;
    // Kinds: 0 a new category, 2 a new folder, 4 a category's new name.
    CBookmarkNameDlg(CWnd* parent, const CString& text, int kind);

    const CString& GetName() const { return m_text; }
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_text;
    int m_kind;
};

class CBookmarkAddDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 25359;
    CBookmarkAddDlg(int categoryIndex, const CString& name, const CString& url, CWnd* parent);
    ~CBookmarkAddDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    const CString& GetName() const { return m_name; }
    // Whether OK stored the bookmark.
    BOOL WasAdded() const { return m_added; }

protected:
    void OnTreeSelChanged(NMHDR* nmhdr, LRESULT* result);
    void OnTreeExpanded(NMHDR* nmhdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void InsertFolders(BookmarkFolderTreeNode& node, HTREEITEM parent);

    CString m_name;
    CString m_url;
    int m_categoryIndex;
    BookmarkFolderTreeNode m_root;
    msxml::IXMLDOMDocumentPtr m_document;
    msxml::IXMLDOMElementPtr m_selected;
    CImageList m_images;
    CTreeCtrl m_tree;
    BOOL m_valid = FALSE;
    BOOL m_added = FALSE;
};

class CBookmarkOrderDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 25346;
    explicit CBookmarkOrderDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void MoveCategoryUp();
    void MoveCategoryDown();
    const BookmarkCategoryList& GetCategories() const { return m_categories; }

protected:
    void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    void FillList(int select);
    void UpdateButtons();

    BookmarkCategoryList m_categories;
    CListBox m_list;
};
