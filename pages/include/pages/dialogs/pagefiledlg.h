#pragma once
// Dialogs that browse the user's page files and favourites.
//
// Both are resizable and share one frame: a folder list fixed on one root
// folder (its subfolders and its files of one extension), four folder buttons
// (up, delete, new folder, rename), a drop-down button that switches the list
// between names only and names with size and time, OK and Cancel. The
// display style is one per-user setting ("Settings" / "DisplayStyle") shared
// by every such dialog; each dialog class remembers its last size for the
// life of the process.
//
// COpenPageDlg (template 202) picks an existing page file under the user's
// Page folder and remembers the folder it was picked from; OK on a folder
// enters it. COrganizeFavoriteDlg (template 211) deletes, renames and files
// the user's favourites; its OK button enters a selected folder or closes,
// and its page-number button runs the page number dialog (CPageNoDlg).
#include "kit/xtresize.h"
#include "win32/afxwin.h"

#include <memory>

class CDropIconButton;
class CQVFolderListCtrl;
class CQVIconButton;

inline constexpr UINT kOpenPageDialog = 202;
inline constexpr UINT kOrganizeFavoriteDialog = 211;
inline constexpr int kPageFileList = 1225;
inline constexpr int kPageFileUp = 1101;
inline constexpr int kPageFileDelete = 1102;
inline constexpr int kPageFileNewFolder = 1103;
inline constexpr int kPageFileRename = 1104;
inline constexpr int kPageFilePlaceFirst = 1105;  // place buttons 1105-1107, always hidden
inline constexpr int kOpenPageStyleButton = 1108;
inline constexpr int kFavoriteStyleButton = 1105;
inline constexpr int kFavoritePageNumbers = 1106;
inline constexpr int kOpenPageNote = 5952;
inline constexpr UINT kDisplayStyleMenu = 11;
inline constexpr UINT kCmdDisplayNames = 10000;
inline constexpr UINT kCmdDisplayDetails = 10001;
// Main frame commands that run the dialogs.
inline constexpr UINT kCmdOpenPageFile = 6002;
inline constexpr UINT kCmdOrganizeFavorites = 6431;

// The per-user display style of the page file dialogs: 0 names only, 1 names
// with size and time (0 also when nothing is stored).
int GetPageFileDisplayStyle();
BOOL SetPageFileDisplayStyle(int style);

// Whether `folder` lies under `root` (the root itself included), compared
// without regard to case, as the open-page dialog decides where to start.
BOOL IsFolderUnderRoot(const CString& folder, const CString& root);

// The frame both dialogs share. Derived dialogs give their root, extension,
// style button id and what OK and the notifications do.
class CPageFileDlgBase : public CXTResizeDialog {
public:
    ~CPageFileDlgBase() override;

    CQVFolderListCtrl* GetFolderList() const { return m_list.get(); }
    int GetDisplayStyle() const { return m_nDisplayStyle; }

protected:
    CPageFileDlgBase(UINT templateId, int styleButton, CWnd* parent);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The folder shown at start and its root, in the list's own form.
    virtual CString GetRoot() const = 0;
    virtual CString GetStartFolder() const { return GetRoot(); }
    virtual CString GetExtension() const = 0;
    // Called after the standard set-up, before the folder is shown.
    virtual void OnInitFrame() {}
    // The folder list of control 1225 (a derived list where a dialog needs one).
    virtual std::unique_ptr<CQVFolderListCtrl> CreateFolderList();
    virtual LRESULT OnListNotify(UINT code, LPARAM param) = 0;
    virtual void UpdateButtons() = 0;
    // Remembered width and height of the dialog class.
    virtual CSize& RememberedSize() const = 0;

    void ShowFolder();
    void SetDisplayStyle(int style);
    void ShowStyleMenu();
    void DeleteSelected();
    // Enters the selected folder; FALSE when the selection is not a folder.
    BOOL EnterSelectedFolder();
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    std::unique_ptr<CQVFolderListCtrl> m_list;
    std::unique_ptr<CQVIconButton> m_buttons[4];
    std::unique_ptr<CDropIconButton> m_styleButton;
    CString m_strTitle;
    int m_nDisplayStyle = 0;
    int m_nStyleButton;

private:
    static LRESULT ListNotify(UINT code, LPARAM param, CWnd* owner);
    void SetButtonImages();
};

class COpenPageDlg : public CPageFileDlgBase {
public:
    // `option` is kept for callers that pass one; it changes nothing.
    explicit COpenPageDlg(CWnd* parent, int option = 0);
    ~COpenPageDlg() override;

    // The full path of the chosen page file after OK.
    const CString& GetPagePath() const { return m_strPagePath; }
    // The remembered folder of the process (tests reset it).
    static void ForgetFolder();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    CString GetRoot() const override;
    CString GetStartFolder() const override;
    CString GetExtension() const override;
    void OnInitFrame() override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override;

private:
    CString m_strPagePath;
    int m_nOption;
};

class COrganizeFavoriteDlg : public CPageFileDlgBase {
public:
    explicit COrganizeFavoriteDlg(CWnd* parent);
    ~COrganizeFavoriteDlg() override;

protected:
    void OnOK() override;
    // Button 1106 runs the page number dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnInitFrame() override;
    CString GetRoot() const override;
    CString GetExtension() const override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override;
};
