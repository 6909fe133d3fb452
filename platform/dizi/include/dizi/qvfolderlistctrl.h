#pragma once
// A list of one folder's subfolders and files of one extension, under a root
// it never leaves: move into subfolders and back up, delete, rename and make
// folders, each confirmed and reported to the user in the edition's words.
//
// The owner registers a function (SetNotifyProc) that the list calls with a
// code, a parameter and the owner's window:
//   kSelChanged (1)  the selection changed (parameter: the selected index or -1);
//   kFolderChanged (2) another folder is shown;
//   kActivated (3)   an item was activated (double click or Enter);
//   kContentChanged (6) items were added, renamed or deleted.
// Keys: Enter activates, Backspace moves up, Delete deletes, F2 renames.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <string>
#include <vector>

class CQVFolderListCtrl;
using QVFolderNotifyProc = LRESULT (*)(UINT code, LPARAM param, CWnd* owner);

class CQVFolderListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CQVFolderListCtrl)

public:
    enum Notify { kSelChanged = 1, kFolderChanged = 2, kActivated = 3, kContentChanged = 6 };
    // Operations SetOp allows.
    enum Op { OpDelete = 1, OpRename = 2, OpNewFolder = 4 };

    CQVFolderListCtrl();
    ~CQVFolderListCtrl() override;

    void SetNotifyProc(QVFolderNotifyProc proc, CWnd* owner);
    // Empties the list's cut/copy clipboard (the list keeps none: nothing to do).
    void ClearCB() {}
    void SetOp(UINT mask) { m_nOp = mask; }
    // 1 sorts by name (folders first), 0 keeps the folder's order.
    void SetSortStyle(int style) { m_nSort = style; }
    // 1 names only, 4 names with size and time.
    void SetDispStyle(int style);

    // Shows `start` (under `root`; else the root) with its subfolders and its
    // files ending in `ext` (".qap" or "qap"). FALSE, with a message box and
    // GetLastErrorText, when the folder cannot be read.
    BOOL Show(LPCSTR root, LPCSTR start, LPCSTR ext, int flag, LPCSTR title);
    BOOL Refresh();
    const CString& GetLastErrorText() const { return m_strError; }

    // FALSE when nothing is selected; else the full path, the name shown
    // (files without their extension) and whether it is a folder.
    BOOL GetCurSelInfo(CString& path, CString& name, BOOL& isFolder) const;
    int GetSelectedIndex() const;
    CString GetCurrentFolderName() const;
    BOOL CanMoveUp() const;
    BOOL MoveUp();
    BOOL MoveTo(LPCSTR name);

    // The file operations, confirmed and reported by the list itself.
    virtual BOOL DoDeleteItem(int index);
    virtual BOOL DoUIRenameItem(int index);
    virtual BOOL DoUINewFolder(LPCSTR name);

    // Asks the user for a name (a small dialog); FALSE when cancelled.
    virtual BOOL AskName(LPCSTR caption, CString& name);

protected:
    BOOL OnItemChanged(NMHDR* header, LRESULT* result);
    BOOL OnDblClick(NMHDR* header, LRESULT* result);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

    struct Entry {
        std::string name;   // on disk
        bool folder = false;
        unsigned long long size = 0;
        long long modified = 0;
    };
    LRESULT Notify(UINT code, LPARAM param);
    BOOL ShowFolder(const std::string& folder, bool report);
    void Fill();
    std::string PathOf(int index) const;
    CString DisplayName(const Entry& e) const;
    void Report(const CString& text);
    bool IsValidName(const CString& name) const;
    void SelectByName(const std::string& name);

    QVFolderNotifyProc m_pProc = nullptr;
    CWnd* m_pOwner = nullptr;
    UINT m_nOp = OpDelete | OpRename | OpNewFolder;
    int m_nSort = 1;
    int m_nDisp = 1;
    std::string m_root;     // native, no trailing separator
    std::string m_folder;   // native, under the root
    std::string m_ext;      // ".qap", lower case
    std::vector<Entry> m_entries;
    CString m_strError;
    bool m_bFilling = false;
};
