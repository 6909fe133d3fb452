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
//   kPreview (5)     display style 3 asks for an item's preview (parameter: a
//                    FolderPreviewParam*; TRUE when one was drawn, else the
//                    list draws an empty frame);
//   kContentChanged (6) items were added, renamed or deleted.
// Every code passes through the virtual SendNotify, so a derived list may
// answer some itself. A derived list may also fill the list with its own
// item records (AppendRecordItem) instead of a folder's content.
// Keys: Enter activates, Backspace moves up, Delete deletes, F2 renames.
#include "win32/afxwin.h"
#include "win32/ctrl.h"

#include <memory>
#include <string>
#include <vector>

class CQVFolderListCtrl;
class CImageList;

// One listed item: its path, the name shown, whether it is a folder, its
// image (-1: none) and a value of the one who listed it.
struct FolderItemInfo {
    CString path;
    CString name;
    BOOL folder = FALSE;
    int image = -1;
    LPARAM value = 0;
};

// The preview request of display style 3: the item and the rectangle of its
// thumbnail in the device context.
struct FolderPreviewParam {
    int index;
    HDC hdc;
    int left, top, right, bottom;
};

using QVFolderNotifyProc = LRESULT (*)(UINT code, LPARAM param, CWnd* owner);

class CQVFolderListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CQVFolderListCtrl)

public:
    enum Notify { kSelChanged = 1, kFolderChanged = 2, kActivated = 3, kPreview = 5, kContentChanged = 6 };
    // The thumbnail of display style 3, in pixels.
    static constexpr int kThumbWidth = 72;
    static constexpr int kThumbHeight = 48;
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
    // 1 names only, 3 names beside a preview thumbnail, 4 names with size
    // and time.
    void SetDispStyle(int style);
    int GetDispStyle() const { return m_nDisp; }

    // Shows `start` (under `root`; else the root) with its subfolders and its
    // files ending in `ext` (".qap" or "qap"). FALSE, with a message box and
    // GetLastErrorText, when the folder cannot be read.
    BOOL Show(LPCSTR root, LPCSTR start, LPCSTR ext, int flag, LPCSTR title);
    // Lists the folder shown (or the one Show asks for) again; the focus goes
    // to `focusIndex` when it is not -1.
    virtual BOOL Refresh(int focusIndex = -1);
    // Passes a notification to the owner's function.
    virtual LRESULT SendNotify(UINT code, LPARAM param);
    const CString& GetLastErrorText() const { return m_strError; }

    // FALSE when nothing is selected; else the full path, the name shown
    // (files without their extension) and whether it is a folder.
    BOOL GetCurSelInfo(CString& path, CString& name, BOOL& isFolder) const;
    int GetSelectedIndex() const;
    // The item at `index`; FALSE when there is none.
    BOOL GetItemInfo(int index, FolderItemInfo& info) const;
    // The index of the item whose path is `path` (any letter case), -1 when
    // none is.
    int GetSpecifiedIndex(LPCSTR path) const;
    // Selects and focuses the item at `index`, clamped to the first and the
    // last item, and scrolls it into view.
    void SetFocusIndex(int index);
    // The owner's caption: the title given to Show, when there was one.
    void ChangeCaption();
    // Display style 3's image list (thumbnail-high rows), or none (the
    // system's rows) for the other styles.
    void InitUserImageList();
    void InitSystemImageList();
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
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void DrawThumbItem(HDC dc, int index, const RECT& row, bool selected, bool focused);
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
    bool HasRoot() const { return !m_root.empty(); }
    // Item records of a derived list: the list owns them from insertion on;
    // DeleteRecordItems empties the list and lets them go.
    int AppendRecordItem(const FolderItemInfo& record);
    void DeleteRecordItems();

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
    CString m_strTitle;
    bool m_bFilling = false;
    std::vector<std::unique_ptr<FolderItemInfo>> m_records;   // while listed instead of m_entries
    bool m_bRecords = false;
    std::unique_ptr<CImageList> m_thumbImages;
    std::string m_showTarget;   // the folder Show asks Refresh for
    bool m_bShowReport = false;
};
