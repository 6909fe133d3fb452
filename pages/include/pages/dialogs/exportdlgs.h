#pragma once
// Exporting saved pages and symbol lists to carry them to another
// installation.
//
// CExportPageDlg (template 213) picks page files and folders under the user's
// Page folder (several at once); CExportSymbolListDlg (template 224) checks
// symbol lists of the user. Both end by asking for the target file with the
// save-file dialog. RunPageExport and RunSymbolListExport (commands 6015 and
// 6019) run a dialog, write the chosen pages into a page bundle (".qao") or
// the chosen lists into a list bundle (".qsl") and report the outcome.
//
// A bundle goes where the user puts it, except into the program's own
// folders: inside the install folder only a bundle file (".qao" or ".qsl")
// under the users' folders is written, so no file of the program is ever
// replaced by one (IsExportTargetAllowed).
#include "pages/dialogs/pagefiledlg.h"
#include "dizi/qvfolderlistctrl.h"
#include "kit/xtresize.h"
#include "win32/afxcoll.h"
#include "win32/ctrl.h"

#include <memory>
#include <vector>

class CQVIconButton;
class CQVSymbolListMgr;
struct QVSymbolListInfo;

inline constexpr UINT kExportPageDialog = 213;
inline constexpr UINT kExportSymbolListDialog = 224;
inline constexpr int kExportPageNote = 5954;
inline constexpr int kExportPageStyleButton = 1105;
inline constexpr int kExportListCheckAll = 1101;
inline constexpr int kExportListClearAll = 1102;
inline constexpr int kExportListButtonPlace = 1153;
inline constexpr UINT kCmdExportPages = 6015;
inline constexpr UINT kCmdExportSymbolLists = 6019;

// The folder list of the page export: several items may be selected, it has
// no context menu and none of the folder list's keys (nothing is deleted or
// renamed from it).
class CPickFolderListCtrl : public CQVFolderListCtrl {
public:
    CPickFolderListCtrl() = default;
    // Allows selecting several items.
    void SetMultiStyle();
    // Names are not edited here: a rename is refused (FALSE).
    BOOL DoUIRenameItem(int index) override;

protected:
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class CExportPageDlg : public CPageFileDlgBase {
public:
    // `folder`: where the save-file dialog starts (empty: the user's Page
    // folder).
    CExportPageDlg(CWnd* owner, const CString& folder);
    ~CExportPageDlg() override;

    // After IDOK: the chosen file's folder (ending in "\"), the chosen file
    // and the selected pages and folders in list order.
    const CString& GetExportFolder() const { return m_strExportFolder; }
    const CString& GetTargetPath() const { return m_strTargetPath; }
    const CStringArray& GetPagePaths() const { return m_pagePaths; }
    // The folder shown last, remembered for the process (tests reset it).
    static void ForgetFolder();
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A selection change of the list: OK exactly while an item is selected.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    CString GetRoot() const override;
    CString GetStartFolder() const override;
    CString GetExtension() const override;
    void OnInitFrame() override;
    std::unique_ptr<CQVFolderListCtrl> CreateFolderList() override;
    LRESULT OnListNotify(UINT code, LPARAM param) override;
    void UpdateButtons() override;
    CSize& RememberedSize() const override { return m_size; }

private:
    void ShowExportStyleMenu();

    CString m_strExportFolder;
    CString m_strTargetPath;
    CStringArray m_pagePaths;
    mutable CSize m_size{0, 0};   // this dialog keeps no size
};

class CExportSymbolListDlg : public CXTResizeDialog {
public:
    // `folder`: where the save-file dialog starts (empty: the user's list
    // export folder, Data\Qsl). The lists come from `manager` (null: the
    // stock manager's).
    CExportSymbolListDlg(const CString& folder, CWnd* owner, CQVSymbolListMgr* manager = nullptr);
    ~CExportSymbolListDlg() override;

    // After IDOK: the chosen file's folder (ending in "\"), its name, and the
    // ids of the checked lists in row order.
    const CString& GetExportFolder() const { return m_strExportFolder; }
    const CString& GetFileName() const { return m_strFileName; }
    const CStringArray& GetListIds() const { return m_listIds; }

    CListCtrl& GetList() { return m_list; }
    void CheckAll(BOOL check);
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void CreateButtons();
    void FillList();
    BOOL AnyChecked() const;

    CListCtrl m_list;
    std::unique_ptr<CQVIconButton> m_checkAll;
    std::unique_ptr<CQVIconButton> m_clearAll;
    std::vector<std::unique_ptr<QVSymbolListInfo>> m_records;
    CQVSymbolListMgr* m_pManager;
    CString m_strExportFolder;
    CString m_strFileName;
    CStringArray m_listIds;
    BOOL m_bFilling = FALSE;
};

// Whether a bundle of `extension` ("qao" or "qsl") may be written at `path`:
// an absolute path outside the installed program folder and, inside the
// install folder, a file of that extension under the users' folders.
BOOL IsExportTargetAllowed(const CString& path, LPCSTR extension);

// The pages of a selection: every entry naming a folder is taken out and the
// page files (".qap") in it and its sub-folders, at any depth, go at the end.
void ExpandExportFolders(CStringArray& paths);

// Writes the page files `paths` (under the user's Page folder) into the
// bundle at `bundlePath`. FALSE for an empty list, a refused target or a page
// file that cannot be read (the message box names it); the earlier bundle at
// the path then stays as it was.
BOOL ExportPageBundle(const CString& bundlePath, const CStringArray& paths, CWnd* owner);
// Writes the user lists `ids` with their names and symbols into the bundle
// `folder` + `fileName`. FALSE for an empty folder or list, a refused
// target, no symbol-list manager or a list it does not know.
BOOL ExportSymbolListBundle(const CString& folder, const CString& fileName, const CStringArray& ids,
                            CQVSymbolListMgr* manager = nullptr);

// Commands 6015 and 6019 owned by `owner`: the dialog, the bundle, and
// message 47402 (written) or 47403 (not written). The export folder is
// remembered for the next export of the same kind.
void RunPageExport(CWnd* owner);
void RunSymbolListExport(CWnd* owner);
// The remembered export folders (tests reset them).
void ForgetExportFolders();
