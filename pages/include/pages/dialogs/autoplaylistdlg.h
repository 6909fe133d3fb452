#pragma once
// The auto-play list dialogs. CAutoPlayListDlg (template 214) shows every
// list of the store by name: add, change, delete and rename lists, each
// change saved to "AutoPlayList.xml" of the user's data folder at once; OK
// chooses the selected list for the calling main window. CAutoPlayListPage
// (template 215) is the one page of the sheet that puts a list together from
// the user's page files, favourites and the main menus' entries.
#include "win32/afxcoll.h"
#include "win32/afxdlgs.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>
#include <vector>

class CAutoPlayList;
class CAutoPlayListStore;
class CQVIconButton;
class CQVSpinBox;
class CQVToolTip;

inline constexpr UINT kAutoPlayListDialog = 214;
inline constexpr UINT kAutoPlayListPageDialog = 215;
// List dialog controls.
inline constexpr int kAutoPlayLists = 1225;
inline constexpr int kAutoPlayAddList = 1101;
inline constexpr int kAutoPlayChangeList = 1102;
inline constexpr int kAutoPlayDeleteList = 1103;
inline constexpr int kAutoPlayRenameList = 1104;
inline constexpr int kAutoPlayViewMenu = 1105;
inline constexpr UINT kAutoPlayViewList = 10000;
inline constexpr UINT kAutoPlayViewReport = 10001;
// List page controls.
inline constexpr int kAutoPlayName = 1122;
inline constexpr int kAutoPlaySeconds = 1121;
inline constexpr int kAutoPlaySource = 1275;
inline constexpr int kAutoPlayTree = 1225;
inline constexpr int kAutoPlayPages = 1226;
inline constexpr int kAutoPlayAddPage = 1101;
inline constexpr int kAutoPlayRemovePage = 1102;
inline constexpr int kAutoPlayPageUp = 1103;
inline constexpr int kAutoPlayPageDown = 1104;
inline constexpr int kAutoPlayMinSeconds = 5;
inline constexpr int kAutoPlayMaxSeconds = 120;

// The list-name rule of the auto-play lists: not empty, shorter than 260
// characters, none of / \ < > : " | and no full stop or blank.
bool IsAutoPlayListName(const CString& name);

class CAutoPlayListPage : public CPropertyPage {
    DECLARE_DYNAMIC(CAutoPlayListPage)

public:
    enum { kAddMode = 0, kChangeMode = 1 };
    // Mode 0 adds a list (`store` checks the name), mode 1 changes `list`.
    CAutoPlayListPage(CWnd* parent, int mode, CAutoPlayList* list, CAutoPlayListStore* store);
    ~CAutoPlayListPage() override;

    // After IDOK: the name, the pages' names and addresses in play order, and
    // the seconds every page stays.
    const CString& GetName() const { return m_name; }
    const CStringArray& GetPageNames() const { return m_pageNames; }
    const CStringArray& GetPageUrls() const { return m_pageUrls; }
    int GetSeconds() const { return m_seconds; }

    CTreeCtrl& GetTree() { return m_tree; }
    CListBox& GetPageList() { return m_pages; }
    CComboBox& GetSourceBox() { return m_sources; }
    // Rebuilds the tree from source `index` (0 page folder, 1 favourites,
    // 2-4 menu roots 0-2), without the pages already in the list.
    void SelectSource(int index);
    void AddSelectedPage();
    void RemoveSelectedPage();
    void MoveSelectedPage(bool up);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    struct Node {
        CString name;
        CString url;
        bool folder = false;
        std::vector<std::unique_ptr<Node>> children;
    };
    void BuildSource(int index);
    void InsertNodes(const Node& parent, HTREEITEM parentItem);
    bool InList(const CString& url) const;
    void UpdateButtons();
    void PlaceSheetButtons();

    int m_mode;
    CAutoPlayList* m_list;
    CAutoPlayListStore* m_store;
    int m_sourceIndex = 0;
    Node m_root;
    CEdit m_nameEdit;
    std::unique_ptr<CQVSpinBox> m_spin;
    CComboBox m_sources;
    CTreeCtrl m_tree;
    CListBox m_pages;
    CButton m_add, m_remove;
    std::unique_ptr<CQVIconButton> m_up, m_down;
    std::unique_ptr<CQVToolTip> m_tips;
    CString m_name;
    CStringArray m_pageNames;
    CStringArray m_pageUrls;
    int m_seconds = kAutoPlayMinSeconds;
};

class CAutoPlayListDlg : public CDialog {
public:
    CAutoPlayListDlg(CAutoPlayListStore* store, int frameKey, CWnd* parent);
    ~CAutoPlayListDlg() override;

    CListCtrl& GetListView() { return m_view; }
    // The view style of every opening (0 list, 1 report) while the program runs.
    static int GetViewStyle() { return s_viewStyle; }
    void SetViewStyle(int style);
    int GetSelectedIndex() const;
    void SelectIndex(int index);

    void AddList();
    void ChangeList();
    void DeleteList();
    // Starts editing the selected entry's name in place.
    void RenameSelected();
    // Ends the edit with `text` (null: cancelled); FALSE when the name was
    // refused (the edit then stays).
    BOOL EndRename(const CString* text);
    BOOL IsRenaming() const { return m_edit.m_hWnd != nullptr; }
    CEdit& GetRenameEdit() { return m_edit; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void Refill();
    void UpdateButtons();
    void ShowViewMenu();
    // Runs the sheet with the page; FALSE when cancelled.
    BOOL RunPage(CAutoPlayListPage& page, UINT caption);
    CAutoPlayList* BuildList(const CAutoPlayListPage& page, const CString& name, const CString& id) const;
    void Save() const;
    void CloseEdit();

    static int s_viewStyle;
    CAutoPlayListStore* m_store;
    int m_frameKey;
    CListCtrl m_view;
    CImageList m_images;
    std::unique_ptr<CQVIconButton> m_buttons[5];
    CEdit m_edit;
    int m_editIndex = -1;
};
