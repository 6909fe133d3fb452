// The page export and symbol-list export dialogs, their multi-selection
// folder list and the check of where a bundle may be written.
#include "pages/dialogs/exportdlgs.h"

#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "qvcommon/qvcommon.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/afxdlgs.h"
#include "win32/commctrl.h"
#include "win32/files.h"
#include "win32/menu.h"
#include "win32/wnddc.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr UINT kStrPageNote = 47703;
constexpr UINT kStrPageSaveTitle = 47407;
constexpr UINT kStrListSaveTitle = 47406;
constexpr UINT kStrListFilter = 62984;
constexpr UINT kStrCheckAll = 59380;
constexpr UINT kStrClearAll = 59381;
constexpr UINT kStrSystemList = 59382;
constexpr UINT kStrTargetRefused = 47408;
constexpr UINT kStrPageExtension = 36031;
constexpr UINT kDefaultButtonsBitmap = 55;
// OFN_OVERWRITEPROMPT leaves the question about replacing an existing file to the save dialog; the
// export functions do not ask again.
constexpr DWORD kSaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// A native folder path without its trailing separators.
std::string NativeFolder(const CString& windowsForm)
{
    // Stripping stops at one character, so a bare "/" stays "/" and does not become an empty path,
    // which Inside would treat as no folder at all.
    std::string native = win32::NativePath(windowsForm.GetString());
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    return native;
}

std::string Lower(std::string s)
{
    // tolower is undefined for negative values other than EOF, so a byte above 127 must pass
    // through unsigned char first.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether `path` is `folder` or lies below it (any letter case); both are
// made absolute and free of "." and ".." first.
bool Inside(const std::string& path, const std::string& folder)
{
    // Without this test an empty folder would contain every absolute path: the compare over zero
    // characters succeeds and p[0] is "/".
    if (folder.empty())
        return false;
    // lexically_normal works on the text alone, so the target file does not have to exist yet.
    const std::string p = Lower(fs::path(path).lexically_normal().string());
    std::string f = Lower(fs::path(folder).lexically_normal().string());
    // Normalising keeps a trailing separator ("/a/b/." becomes "/a/b/"), and with it the boundary
    // test below would look one character too far.
    while (f.size() > 1 && f.back() == '/')
        f.pop_back();
    // The character after the prefix must be a separator. With folder "/a/b", the path "/a/b/x"
    // passes because p[4] is "/", while "/a/bc" fails because p[4] is "c".
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

// Makes the export folder and its missing parents ("//" counts as one
// separator); failures are left to the save-file dialog.
void MakeExportFolder(const CString& folder)
{
    CString cleaned = folder;
    cleaned.Replace("//", "\\");
    if (!cleaned.IsEmpty())
        win32::CreateFolders(win32::ResolvePath(cleaned.GetString()));
}

// The folder part of a chosen file's path, in the Windows form with a
// trailing "\".
CString FolderWithSlash(const CString& path)
{
    // ReverseFind gives -1 for a separator that does not occur, so the larger result is the last
    // separator of either kind.
    int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    CString folder = cut >= 0 ? path.Left(cut) : CString();
    folder.Replace("/", "\\");
    return folder + "\\";
}

CString FileNameOf(const CString& path)
{
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return cut >= 0 ? path.Mid(cut + 1) : path;
}

// The save-file dialog of an export; FALSE when cancelled. A target in the
// program's folders is refused with a message and the dialog asked again.
BOOL AskTarget(CWnd* owner, LPCSTR extension, const CString& filter, UINT titleId, const CString& folder,
               CString& chosen)
{
    // m_ofn keeps bare pointers to the title and start folder, so both strings are locals that
    // outlive every round of the loop.
    const CString title = LoadText(titleId);
    const CString start = CString(win32::ResolvePath(folder.GetString()).c_str());
    for (;;) {
        CFileDialog dialog(FALSE, extension, nullptr, kSaveFlags, filter, owner);
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = start;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        // The path is stored before it is checked. After a refusal followed by a cancel, `chosen`
        // still holds the refused path, so callers may use it only when the result is TRUE.
        chosen = dialog.GetPathName();
        // The bundle writers make the same check again before they write. Making it here lets the
        // user pick another target without losing the selection.
        if (IsExportTargetAllowed(chosen, extension))
            return TRUE;
        qvShowMessage(owner ? owner->GetSafeHwnd() : nullptr, kStrTargetRefused, MB_OK | MB_ICONEXCLAMATION,
                      chosen.GetString());
    }
}

// Remembered for the process: the last folder shown under the Page root.
CString g_exportPageFolder;

} // namespace

// ------------------------------------------------------------------ target check

BOOL IsExportTargetAllowed(const CString& path, LPCSTR extension)
{
    // The tests run from general to special: empty or relative paths are refused, then the program
    // folder, then everything outside the install folder is accepted whatever its extension. What
    // remains lies in the install folder and has to meet the users-folder rule at the end.
    if (path.IsEmpty())
        return FALSE;
    const std::string native = win32::NativePath(path.GetString());
    if (native.empty() || native.front() != '/')
        return FALSE;   // a relative path would land wherever the process runs
    const CQvcPathMgr& paths = GetQvcPathMgr();
    // This comes before the IsInit test, so the program folder is refused even while the path
    // manager is not initialised.
    if (Inside(native, NativeFolder(CQvcPathMgr::GetProgramDir())))
        return FALSE;
    if (!paths.IsInit() || !Inside(native, NativeFolder(paths.GetInstallDir())))
        return TRUE;
    // A null extension gives an empty `ext`, which refuses any target inside the install folder.
    const std::string ext = extension ? Lower(std::string(".") + extension) : std::string();
    const std::string name = Lower(fs::path(native).filename().string());
    // Inside the install folder a target must lie under the users folder and have a name before
    // its extension. For "qao", "A.QAO" is lowered to "a.qao", 5 characters against 4, and its
    // last 4 match; a file named just ".qao" is refused.
    return Inside(native, NativeFolder(paths.GetUsersDir())) && !ext.empty() && name.size() > ext.size() &&
           name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// ------------------------------------------------------------------ folder list

BEGIN_MESSAGE_MAP(CPickFolderListCtrl, CQVFolderListCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CPickFolderListCtrl::SetMultiStyle() { ModifyStyle(LVS_SINGLESEL, 0); }

// The empty handler keeps the base list's context menu from opening in the export dialog.
void CPickFolderListCtrl::OnContextMenu(CWnd*, CPoint) {}

BOOL CPickFolderListCtrl::DoUIRenameItem(int) { return FALSE; }

// Calls CListCtrl directly and skips CQVFolderListCtrl, so key handling of the folder list's own
// does not run here.
void CPickFolderListCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) { CListCtrl::OnKeyDown(ch, repeat, flags); }

// ------------------------------------------------------------------ page export

CExportPageDlg::CExportPageDlg(CWnd* owner, const CString& folder)
    : CPageFileDlgBase(kExportPageDialog, kExportPageStyleButton, owner), m_strExportFolder(folder)
{
    // The folder is empty on the first export of the process and after ForgetExportFolders. It is
    // where the save dialog starts, and is separate from the folder shown in the list.
    if (m_strExportFolder.IsEmpty())
        m_strExportFolder = GetQvcPathMgr().GetUserPageDir();
}

CExportPageDlg::~CExportPageDlg() = default;

// The remembered folder is private to this source file, so ForgetExportFolders has to clear it
// through this method.
void CExportPageDlg::ForgetFolder() { g_exportPageFolder.Empty(); }

std::unique_ptr<CQVFolderListCtrl> CExportPageDlg::CreateFolderList() { return std::make_unique<CPickFolderListCtrl>(); }

CString CExportPageDlg::GetRoot() const { return CString(NativeFolder(GetQvcPathMgr().GetUserPageDir()).c_str()); }

CString CExportPageDlg::GetStartFolder() const
{
    // The remembered folder outlives the dialog while the user's Page folder may change, so it is
    // used only if it still lies under the current root.
    const CString root = GetRoot();
    return !g_exportPageFolder.IsEmpty() && IsFolderUnderRoot(g_exportPageFolder, root) ? g_exportPageFolder : root;
}

CString CExportPageDlg::GetExtension() const { return LoadText(kStrPageExtension); }

void CExportPageDlg::OnInitFrame()
{
    ::SetDlgItemText(m_hWnd, kExportPageNote, LoadText(kStrPageNote));
    for (int id : {1106, 1107})
        if (HWND place = Item(id))
            ::ShowWindow(place, SW_HIDE);
    // m_list is held as the base type, hence the cast. Several rows must be selectable because
    // OnOK collects the whole selection.
    if (auto* list = dynamic_cast<CPickFolderListCtrl*>(m_list.get()))
        list->SetMultiStyle();
}

BOOL CExportPageDlg::OnInitDialog()
{
    CPageFileDlgBase::OnInitDialog();
    ::EnableWindow(Item(IDOK), m_list && m_list->GetSelectedCount() > 0);
    if (m_list)
        m_list->SetFocus();
    // FALSE tells the dialog manager that the focus has already been set; TRUE would move it to
    // the first tab stop.
    return FALSE;
}

void CExportPageDlg::UpdateButtons()
{
    if (!m_list)
        return;
    ::EnableWindow(Item(kPageFileUp), m_list->CanMoveUp());
    // The loop relies on the ids from kPageFileDelete to kPageFileRename being consecutive.
    // OnCommand swallows clicks from the same range.
    for (int id = kPageFileDelete; id <= kPageFileRename; ++id)
        ::EnableWindow(Item(id), FALSE);
    // The three values are required by GetCurSelInfo but not used; its result alone decides
    // whether OK is enabled.
    CString path, name;
    BOOL folder = FALSE;
    ::EnableWindow(Item(IDOK), m_list->GetCurSelInfo(path, name, folder));
}

LRESULT CExportPageDlg::OnListNotify(UINT code, LPARAM)
{
    switch (code) {
    case CQVFolderListCtrl::kSelChanged:
    case CQVFolderListCtrl::kFolderChanged:
    case 4:
        UpdateButtons();
        return 1;
    case CQVFolderListCtrl::kContentChanged:
        if (m_list && m_list->GetItemCount() == 0)
            ::EnableWindow(Item(IDOK), FALSE);
        UpdateButtons();
        return 1;
    // Activating an item takes the same path as the OK button, including its check for an empty
    // selection.
    case CQVFolderListCtrl::kActivated:
        OnOK();
        return 1;
    default:
        return 0;
    }
}

BOOL CExportPageDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // With multiple selection, rows can be added or dropped one at a time, so OK is set from the
    // count at each item change. The base class still gets the notification afterwards.
    if (header && header->idFrom == static_cast<UINT_PTR>(kPageFileList) && header->code == LVN_ITEMCHANGED && m_list)
        ::EnableWindow(Item(IDOK), m_list->GetSelectedCount() > 0);
    return CPageFileDlgBase::OnNotify(wParam, lParam, pResult);
}

BOOL CExportPageDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnCancel();
        // TRUE ends the handling of the key, so neither the base class nor the focused control
        // receives this Escape.
        return TRUE;
    }
    return CPageFileDlgBase::PreTranslateMessage(msg);
}

BOOL CExportPageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        if (id == kExportPageStyleButton) {
            ShowExportStyleMenu();
            return TRUE;
        }
        if (id >= kPageFileDelete && id <= kPageFileRename)
            return TRUE;   // nothing is changed from this dialog
    }
    return CPageFileDlgBase::OnCommand(wParam, lParam);
}

// The display-style menu; the choice holds for this dialog only.
void CExportPageDlg::ShowExportStyleMenu()
{
    CMenu menu;
    CMenu* popup = menu.LoadMenu(kDisplayStyleMenu) ? menu.GetSubMenu(0) : nullptr;
    if (!popup)
        return;
    popup->CheckMenuItem(kCmdDisplayNames, MF_BYCOMMAND | (m_nDisplayStyle == 0 ? MF_CHECKED : MF_UNCHECKED));
    popup->CheckMenuItem(kCmdDisplayDetails, MF_BYCOMMAND | (m_nDisplayStyle == 1 ? MF_CHECKED : MF_UNCHECKED));
    CRect rc;
    ::GetWindowRect(Item(kExportPageStyleButton), &rc);
    // TPM_RETURNCMD makes the call return the chosen command in place of sending WM_COMMAND, so
    // the choice is handled right below. A dismissed menu returns 0 and changes nothing.
    const UINT chosen = CXTPCommandBars::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                        rc.left, rc.bottom, this);
    // `popup` is a submenu owned by `menu`, so the menu may be destroyed only once tracking has
    // ended.
    menu.DestroyMenu();
    if (chosen != kCmdDisplayNames && chosen != kCmdDisplayDetails)
        return;
    m_nDisplayStyle = chosen == kCmdDisplayDetails ? 1 : 0;
    // The dialog's styles 0 and 1 are not the list's own numbers: names (0) is passed as 1 and
    // details (1) as 4.
    if (m_list)
        m_list->SetDispStyle(m_nDisplayStyle == 1 ? 4 : 1);
}

void CExportPageDlg::OnOK()
{
    // Every early return in this method leaves the dialog open. The target, the export folder and
    // the remembered folder are set only after all steps have succeeded.
    if (!m_list || m_list->GetSelectedCount() == 0)
        return;
    // The folder is made first because the save dialog is opened in it.
    MakeExportFolder(m_strExportFolder);
    CString chosen;
    if (!AskTarget(this, "qao", "qao Files (*.qao)|*.qao||", kStrPageSaveTitle, m_strExportFolder, chosen))
        return;
    // Collected afresh, so that a retried OK lists no page twice.
    m_pagePaths.RemoveAll();
    POSITION pos = m_list->GetFirstSelectedItemPosition();
    while (pos) {
        FolderItemInfo info;
        // GetNextSelectedItem also advances `pos`, so it must be called exactly once per round.
        // One item without usable information drops the whole collection, so that no partial list
        // is left behind.
        if (!m_list->GetItemInfo(m_list->GetNextSelectedItem(pos), info) || info.path.IsEmpty()) {
            m_pagePaths.RemoveAll();
            return;
        }
        // A selected folder is added as its own path; RunPageExport later has ExpandExportFolders
        // replace it with the page files below it.
        m_pagePaths.Add(info.path);
    }
    m_strExportFolder = FolderWithSlash(chosen);
    m_strTargetPath = chosen;
    g_exportPageFolder = m_list->GetCurrentFolderName();
    EndDialog(IDOK);
}

// ------------------------------------------------------------------ symbol-list export

CExportSymbolListDlg::CExportSymbolListDlg(const CString& folder, CWnd* owner, CQVSymbolListMgr* manager)
    : CXTResizeDialog(kExportSymbolListDialog, owner), m_pManager(manager), m_strExportFolder(folder)
{
    // If there is no stock manager either, the pointer stays null and FillList leaves the list
    // empty.
    if (!m_pManager && g_pStockMgr)
        m_pManager = g_pStockMgr->GetSymbolListMgr();
    if (m_strExportFolder.IsEmpty())
        m_strExportFolder = GetQvcPathMgr().GetUserListDir();
}

CExportSymbolListDlg::~CExportSymbolListDlg() = default;

BOOL CExportSymbolListDlg::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_listIds.RemoveAll();
    // Everything below works on the subclassed list, so the dialog closes as cancelled when the
    // control cannot be attached.
    if (!m_list.SubclassDlgItem(1225, this)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, client.Width() - 4);
    CreateButtons();
    FillList();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), AnyChecked());
    return TRUE;
}

void CExportSymbolListDlg::CreateButtons()
{
    const CString checkText = LoadText(kStrCheckAll);
    const CString clearText = LoadText(kStrClearAll);
    CSize size;
    {
        CClientDC dc(this);
        CFont* font = GetFont();
        // The text is measured in the dialog's font, which the buttons are given later. The old
        // font goes back into the DC before the DC is released at the end of the block.
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        const CSize a = dc.GetTextExtent(checkText);
        const CSize b = dc.GetTextExtent(clearText);
        if (old)
            dc.SelectObject(old);
        // Both buttons share the size of the longer text. Texts 50 and 70 wide and 13 high give 96
        // by 23.
        size = CSize(std::max(a.cx, b.cx) + 26, std::max(a.cy, b.cy) + 10);
    }
    CPoint at(0, 0);
    // The placeholder control supplies the top left corner, converted from screen to client
    // coordinates. Without it the buttons start at (0, 0).
    if (CWnd* place = GetDlgItem(kExportListButtonPlace)) {
        CRect rc;
        place->GetWindowRect(&rc);
        ScreenToClient(&rc);
        at = rc.TopLeft();
        place->ShowWindow(SW_HIDE);
    }
    m_checkAll = std::make_unique<CQVIconButton>();
    m_clearAll = std::make_unique<CQVIconButton>();
    const CRect first(at.x, at.y, at.x + size.cx, at.y + size.cy);
    // The second button begins 6 pixels after the first: with x = 10 and a width of 96, the first
    // spans 10 to 106 and the second 112 to 208.
    const CRect second(first.right + 6, at.y, first.right + 6 + size.cx, at.y + size.cy);
    if (!m_checkAll->Create(checkText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, first, this, kExportListCheckAll) ||
        !m_clearAll->Create(clearText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, second, this, kExportListClearAll))
        return;
    int cell = 6;
    // The buttons take consecutive cells of the bitmap, 6 for check all and 7 for clear all, so
    // the order in this list matters.
    for (CQVIconButton* button : {m_checkAll.get(), m_clearAll.get()}) {
        button->SetFont(GetFont());
        button->SetBitmap(kDefaultButtonsBitmap, 16, 16, cell++, RGB(192, 192, 192));
        button->SetDisplayStyle(1, TRUE);
    }
}

void CExportSymbolListDlg::FillList()
{
    // Inserting rows raises LVN_ITEMCHANGED. The flag keeps OnNotify from rescanning the checks
    // for a half-filled list; OnInitDialog sets the OK button once afterwards.
    m_bFilling = TRUE;
    // The rows go before the records, because their item data points into the records.
    m_list.DeleteAllItems();
    m_records.clear();
    if (m_pManager) {
        const CString mark = LoadText(kStrSystemList);
        const int count = m_pManager->GetQVSymbolListCount(LISTTYPE_USER);
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<QVSymbolListInfo>();
            *record = QVSymbolListInfo{};
            // A list that cannot be read is skipped, so row numbers may fall behind `i`. That is
            // why rows are appended at the current item count.
            if (!m_pManager->GetQVSymbolListInfo(i, record.get(), LISTTYPE_USER))
                continue;
            CString text = record->name;
            // The mark is added to the displayed text only; the record keeps the plain name.
            if (m_pManager->IsSystemList(record->id))
                text += mark;
            const int row = m_list.InsertItem(m_list.GetItemCount(), text);
            // The row borrows the record and m_records owns it. Growing the vector moves the
            // unique_ptr but not the record, so the stored address stays valid until the next
            // fill.
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
            m_records.push_back(std::move(record));
        }
    }
    m_bFilling = FALSE;
}

BOOL CExportSymbolListDlg::AnyChecked() const
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i))
            return TRUE;
    return FALSE;
}

void CExportSymbolListDlg::CheckAll(BOOL check)
{
    // Each SetCheck also reaches OnNotify, which updates OK from the rows done so far; the line
    // after the loop sets the final state.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        m_list.SetCheck(i, check);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), check && m_list.GetItemCount() > 0);
}

BOOL CExportSymbolListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kExportListCheckAll || LOWORD(wParam) == kExportListClearAll)) {
        CheckAll(LOWORD(wParam) == kExportListCheckAll);
        return TRUE;
    }
    return CXTResizeDialog::OnCommand(wParam, lParam);
}

BOOL CExportSymbolListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // LVN_ITEMCHANGED also arrives for selection and focus changes, so the state is taken from the
    // check boxes themselves and not from the notification.
    if (header && header->idFrom == 1225 && header->code == LVN_ITEMCHANGED && !m_bFilling)
        ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), AnyChecked());
    return CXTResizeDialog::OnNotify(wParam, lParam, result);
}

void CExportSymbolListDlg::OnOK()
{
    // Emptied first, so that a second OK after a cancelled save dialog does not list an id twice.
    m_listIds.RemoveAll();
    MakeExportFolder(m_strExportFolder);
    CString chosen;
    // A filter is made of pairs of label and pattern separated by "|" and closed by "||". The
    // loaded text supplies just the start of the label.
    if (!AskTarget(this, "qsl", LoadText(kStrListFilter) + "(*.qsl)|*.qsl||", kStrListSaveTitle, m_strExportFolder,
                   chosen))
        return;
    // Rows are matched by check box, not by selection, and each gives the id from its record
    // because the row text may carry the system mark.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        if (m_list.GetCheck(i))
            if (const auto* record = reinterpret_cast<const QVSymbolListInfo*>(m_list.GetItemData(i)))
                m_listIds.Add(record->id);
    // The folder is stored with a trailing "\", which ExportSymbolListBundle strips before
    // joining: "D:\Out\" and "a.qsl" become "D:\Out\a.qsl".
    m_strExportFolder = FolderWithSlash(chosen);
    m_strFileName = FileNameOf(chosen);
    EndDialog(IDOK);
}
