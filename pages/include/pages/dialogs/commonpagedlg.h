#pragma once
// The common pages organiser (template 200, the main frame's command 6000):
// the user's Page folder as a tree of folders and page files on the left,
// the common pages (at most 20) in menu order on the right. Pages are added
// from the left; entries are removed, moved up and down and renamed in place
// on the right; OK gives the new list back.
#include "kit/xtresize.h"
#include "win32/afxcoll.h"
#include "win32/ctrl.h"

#include <map>
#include <memory>
#include <vector>

class CQVIconButton;
class CQVToolTip;

inline constexpr UINT kCommonPageDialog = 200;
inline constexpr int kCommonPageUp = 1102;
inline constexpr int kCommonPageDown = 1103;
inline constexpr int kCommonPageAdd = 1104;
inline constexpr int kCommonPageRename = 1105;
inline constexpr int kCommonPageRemove = 1106;
inline constexpr int kCommonPageFolders = 1315;
inline constexpr int kCommonPageList = 1316;
inline constexpr int kMaxCommonPages = 20;
// The main frame's command that runs the organiser.
inline constexpr UINT kCmdOrganizeCommonPages = 6000;

class CCommonPageDlg : public CXTResizeDialog {
public:
    // The main frame's 20 paths and names; the pairs with a path are taken.
    CCommonPageDlg(const CStringArray& paths, const CStringArray& names, CWnd* parent);
    ~CCommonPageDlg() override;

    // After IDOK: the entries' names in order, and their paths in slots 0 to
    // GetResultNames().GetSize() - 1 of GetPaths().
    const CStringArray& GetResultNames() const { return m_resultNames; }
    const CStringArray& GetPaths() const { return m_paths; }
    // The names of the entries (the input ones, the added ones, without the
    // removed ones).
    const CStringArray& GetNames() const { return m_names; }

    CTreeCtrl& GetFolderTree() { return m_folders; }
    CTreeCtrl& GetListTree() { return m_list; }
    // The unique display name of `base` against `names` (any letter case):
    // the base itself, else "base(n)" with the smallest n from 1.
    static CString UniqueName(const CString& base, const CStringArray& names);

    void AddSelectedPage();
    void RemoveSelected();
    void MoveSelected(bool up);
    // Starts editing the selected entry's name in place.
    void RenameSelected();
    // Ends the edit with `text` (null: cancelled); FALSE when the name was
    // refused and the editing goes on.
    BOOL EndRename(const CString* text);
    BOOL IsRenaming() const { return m_edit.m_hWnd != nullptr; }
    CEdit& GetRenameEdit() { return m_edit; }
    // Enter and Esc go to the name being edited, not to the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    struct Node {
        int kind = 1;
        CString name;
        CString path;
        std::vector<std::unique_ptr<Node>> children;
    };
    void BuildTree(const CString& folder, HTREEITEM parentItem, Node& parent);
    void UpdateButtons();
    void StartEdit(HTREEITEM item);
    void CloseEdit();
    void OnListClick();
    void OnFolderDoubleClick();

    std::unique_ptr<CQVIconButton> m_up, m_down, m_rename, m_remove;
    CButton m_add;
    CTreeCtrl m_folders;
    CTreeCtrl m_list;
    CImageList m_images;
    std::unique_ptr<CQVToolTip> m_tips;
    Node m_root;
    CStringArray m_paths;
    CStringArray m_names;
    CStringArray m_resultNames;
    CString m_oldName;
    std::map<CString, CString> m_nameMap;
    HTREEITEM m_clicked = nullptr;
    // The in-place editor of an entry's name.
    CEdit m_edit;
    HTREEITEM m_editItem = nullptr;
    CString m_extension;
};
