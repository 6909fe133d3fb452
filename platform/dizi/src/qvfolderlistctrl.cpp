// The folder list: reading a folder, moving about under the root, and the
// delete, rename and new-folder operations.
#include "dizi/qvfolderlistctrl.h"

#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/dlgtemplate.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/msgbox.h"
#include "dlgbuttons.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The rows come from one of two sources: m_entries, read from disk by ShowFolder, or m_records,
// supplied through AppendRecordItem. m_bRecords says which one is in force, and GetItemInfo hides
// the difference from its callers. In both cases a row number serves as the index into the source,
// so the control must not reorder its rows.
IMPLEMENT_DYNAMIC(CQVFolderListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CQVFolderListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT_EX(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

bool Simplified() {
    return win32::GetACP() == CP_GB2312;
}

const char* T(const char* traditional, const char* simplified) {
    return Simplified() ? simplified : traditional;
}

// The message for a name that cannot be used.
CString InvalidNameText(const CString& name) {
    CString text;
    text.Format(T("「%s」不是可用的名稱：不可空白，也不可包含 \\ / : * ? \" < > |。",
                  "“%s”不是可用的名称：不能为空，也不能包含 \\ / : * ? \" < > |。"),
                name.GetString());
    return text;
}

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 0x7F have where char is signed.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Brings paths to one form so that IsUnder can compare them as plain strings. weakly_canonical
// also accepts a path whose last parts don't exist; on an error the resolved path is used as it
// is. Trailing slashes go, but a lone "/" stays.
std::string Clean(const std::string& path) {
    std::string native = win32::ResolvePath(path);
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(native), ec);
    std::string s = ec ? native : p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The character after the root must be a slash, so "/data/ab" does not count as under "/data/a". A
// root that itself ends in a slash, such as "/", needs no further one. The root must not be empty.
bool IsUnder(const std::string& path, const std::string& root) {
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            (root.back() == '/' || path[root.size()] == '/'));
}

// The name dialog: one edit with the proposed name, OK and Cancel.
class CNameDlg : public CDialog {
public:
    // Holds the proposed name before DoModal and the typed one after OK; Cancel leaves it as it
    // was.
    CString m_name;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetDlgItemText(1001, m_name);
        return TRUE;
    }
    void OnOK() override {
        // Read the edit before the base class ends the dialog, because its controls are gone once
        // DoModal returns.
        GetDlgItemText(1001, m_name);
        CDialog::OnOK();
    }
};

} // namespace

CQVFolderListCtrl::CQVFolderListCtrl() = default;
CQVFolderListCtrl::~CQVFolderListCtrl() = default;

// The owner is handed to the callback, and it is also the parent for message boxes and the window
// whose caption changes. Without one, GetParent stands in for it there.
void CQVFolderListCtrl::SetNotifyProc(QVFolderNotifyProc proc, CWnd* owner) {
    m_pProc = proc;
    m_pOwner = owner;
}

LRESULT CQVFolderListCtrl::Notify(UINT code, LPARAM param) { return SendNotify(code, param); }

// With no callback set the answer is 0, which DrawThumbItem takes as "no preview drawn".
LRESULT CQVFolderListCtrl::SendNotify(UINT code, LPARAM param) {
    return m_pProc ? m_pProc(code, param, m_pOwner) : 0;
}

void CQVFolderListCtrl::SetDispStyle(int style) {
    // Styles 3 (thumbnails) and 4 (columns with size and date) are kept; any other value becomes
    // 1, the plain name list.
    m_nDisp = style == 4 || style == 3 ? style : 1;
    // Fill rebuilds the rows from m_entries, so calling it while records are shown would empty the
    // list.
    if (m_hWnd && !m_bRecords) Fill();
}

void CQVFolderListCtrl::InitUserImageList() {
    if (!m_hWnd) return;
    if (!m_thumbImages) {
        m_thumbImages = std::make_unique<CImageList>();
        // Blank cells: the list uses their height for its rows; the thumbnails
        // themselves are drawn item by item.
        if (!m_thumbImages->Create(kThumbWidth + 8, kThumbHeight + 8, ILC_COLOR24, 0, 1)) {
            m_thumbImages.reset();
            return;
        }
    }
    SetImageList(m_thumbImages.get(), LVSIL_SMALL);
}

void CQVFolderListCtrl::InitSystemImageList() {
    // This detaches the list but does not free m_thumbImages, which InitUserImageList can attach
    // again.
    if (m_hWnd && GetImageList(LVSIL_SMALL)) SetImageList(nullptr, LVSIL_SMALL);
}

// The first record after a folder listing switches the source and drops the entries, but rows
// already in the control stay. Call DeleteRecordItems first, so that row numbers and record
// indexes start together at 0.
int CQVFolderListCtrl::AppendRecordItem(const FolderItemInfo& record) {
    if (!m_bRecords) {
        m_entries.clear();
        m_bRecords = true;
    }
    // Each record has its own allocation, so the pointer stored as the row's item data stays valid
    // when the vector grows.
    m_records.push_back(std::make_unique<FolderItemInfo>(record));
    FolderItemInfo* item = m_records.back().get();
    // While this flag is set, OnItemChanged sends no selection notices for changes made by the
    // code itself.
    m_bFilling = true;
    const int row = InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, GetItemCount(), item->name, 0, 0,
                               I_IMAGECALLBACK, reinterpret_cast<LPARAM>(item));
    m_bFilling = false;
    return row;
}

void CQVFolderListCtrl::DeleteRecordItems() {
    m_bFilling = true;
    if (m_hWnd) {
        // The rows go before the records are freed, because their item data points at them. The
        // columns go too, so the caller has to insert its own before appending.
        DeleteAllItems();
        while (DeleteColumn(0)) {
        }
    }
    m_bFilling = false;
    m_records.clear();
    m_entries.clear();
    // The list stays in record mode, even while empty, until ShowFolder next runs.
    m_bRecords = true;
}

// Returns FALSE for an index out of range and then leaves info untouched. Folder entries have no
// image or value of their own, so they report -1 and 0.
BOOL CQVFolderListCtrl::GetItemInfo(int index, FolderItemInfo& info) const {
    if (m_bRecords) {
        if (index < 0 || index >= static_cast<int>(m_records.size())) return FALSE;
        info = *m_records[static_cast<size_t>(index)];
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return FALSE;
    const Entry& e = m_entries[static_cast<size_t>(index)];
    info.path = PathOf(index).c_str();
    info.name = DisplayName(e);
    info.folder = e.folder;
    info.image = -1;
    info.value = 0;
    return TRUE;
}

// Compares full paths without regard to case and returns the first match, or -1 for none or for a
// null or empty path.
int CQVFolderListCtrl::GetSpecifiedIndex(LPCSTR path) const {
    if (!path || !*path) return -1;
    const int count = m_bRecords ? static_cast<int>(m_records.size()) : static_cast<int>(m_entries.size());
    FolderItemInfo info;
    for (int i = 0; i < count; ++i)
        if (GetItemInfo(i, info) && info.path.CompareNoCase(path) == 0) return i;
    return -1;
}

void CQVFolderListCtrl::SetFocusIndex(int index) {
    const int count = m_hWnd ? GetItemCount() : 0;
    if (count <= 0) return;
    // A row number from before a refresh may now be too high: 7 in a list of 5 selects row 4. The
    // empty list has to be excluded above, since std::clamp needs its lower bound not to exceed
    // the upper.
    index = std::clamp(index, 0, count - 1);
    SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(index, FALSE);
}

void CQVFolderListCtrl::ChangeCaption() {
    CWnd* owner = m_pOwner ? m_pOwner : GetParent();
    if (owner && owner->m_hWnd && !m_strTitle.IsEmpty()) owner->SetWindowText(m_strTitle);
}

void CQVFolderListCtrl::Report(const CString& text) {
    m_strError = text;
    CWnd* owner = m_pOwner ? m_pOwner : GetParent();
    ::MessageBox(owner ? owner->m_hWnd : m_hWnd, text, T("資料夾", "文件夹"), MB_OK | MB_ICONEXCLAMATION);
}

// Sets the root, the filter and the title, then lists the start folder. A start that is missing or
// lies outside the root falls back to the root. A failed read is reported in a message box.
BOOL CQVFolderListCtrl::Show(LPCSTR root, LPCSTR start, LPCSTR ext, int, LPCSTR title) {
    if (!root || !*root) return FALSE;
    m_root = Clean(root);
    m_ext = ext ? Lower(ext) : "";
    // ShowFolder compares with the extension that fs::path returns, which includes the dot, so
    // "TXT" has to become ".txt" here.
    if (!m_ext.empty() && m_ext[0] != '.') m_ext.insert(0, 1, '.');
    m_strTitle = title ? title : "";
    std::string folder = start && *start ? Clean(start) : m_root;
    if (!IsUnder(folder, m_root)) folder = m_root;
    // The listing itself is Refresh's, so that a derived list lists its own way.
    m_showTarget = folder;
    // Refresh takes just a row to focus, so the folder and the wish for a message box reach it
    // through these two members. They must be reset afterwards, or later refreshes would list this
    // folder again instead of m_folder.
    m_bShowReport = true;
    const BOOL shown = Refresh(-1);
    m_showTarget.clear();
    m_bShowReport = false;
    return shown;
}

BOOL CQVFolderListCtrl::Refresh(int focusIndex) {
    const std::string folder = m_showTarget.empty() ? m_folder : m_showTarget;
    if (folder.empty()) return FALSE;
    const BOOL shown = ShowFolder(folder, m_bShowReport);
    // -1 means that no row is to be selected; any other value is clamped to the list.
    if (shown && focusIndex != -1) SetFocusIndex(focusIndex);
    return shown;
}

// Reads the folder into a local vector first, then replaces the old state and notifies last, so a
// callback that queries the list sees the new content. Record mode ends here whether or not the
// read succeeds.
BOOL CQVFolderListCtrl::ShowFolder(const std::string& folder, bool report) {
    std::vector<Entry> entries;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    m_records.clear();
    m_bRecords = false;
    if (ec) {
        m_entries.clear();
        // The unreadable folder still becomes the current one, with an empty list, so MoveUp can
        // lead out of it.
        m_folder = folder;
        if (m_hWnd) Fill();
        CString text;
        text.Format(T("無法讀取資料夾「%s」：%s", "无法读取文件夹“%s”：%s"), folder.c_str(),
                    ec == std::errc::permission_denied ? T("沒有權限", "没有权限")
                    : ec == std::errc::no_such_file_or_directory ? T("資料夾不存在", "文件夹不存在")
                                                                 : ec.message().c_str());
        if (report) Report(text);
        else m_strError = text;
        Notify(kContentChanged, 0);
        return FALSE;
    }
    for (const auto& de : it) {
        Entry e;
        e.name = de.path().filename().string();
        // Names that start with a dot are left out of the list.
        if (e.name.empty() || e.name[0] == '.') continue;
        // A separate error code keeps trouble with one item from throwing or from failing the
        // whole listing.
        std::error_code ec2;
        e.folder = de.is_directory(ec2);
        if (!e.folder) {
            // What is neither a folder nor a regular file, such as a link without a target, is
            // skipped.
            if (!de.is_regular_file(ec2)) continue;
            // m_ext is already in lower case, so "A.TXT" passes the filter ".txt". Folders are not
            // filtered.
            if (!m_ext.empty() && Lower(de.path().extension().string()) != m_ext) continue;
            e.size = de.file_size(ec2);
        }
        auto t = de.last_write_time(ec2);
        if (!ec2) {
            // File-clock to system-clock: the same instant measured from now on both.
            const auto system = std::chrono::system_clock::now() +
                                std::chrono::duration_cast<std::chrono::system_clock::duration>(t - fs::file_time_type::clock::now());
            e.modified = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
        }
        entries.push_back(std::move(e));
    }
    // Folders come first, then names without regard to case. With any other m_nSort the entries
    // keep the order of the directory iterator, which is unspecified.
    if (m_nSort == 1)
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.folder != b.folder) return a.folder;
            return Lower(a.name) < Lower(b.name);
        });
    // Compare before m_folder is overwritten; rereading the same folder sends kContentChanged
    // alone.
    const bool moved = folder != m_folder;
    m_folder = folder;
    m_entries = std::move(entries);
    m_strError.Empty();
    if (m_hWnd) Fill();
    if (moved) Notify(kFolderChanged, 0);
    Notify(kContentChanged, 0);
    return TRUE;
}

CString CQVFolderListCtrl::DisplayName(const Entry& e) const {
    if (e.folder || m_ext.empty()) return CString(e.name.c_str());
    // Cutting by length works because ShowFolder admits just files with this extension:
    // "report.TXT" has 10 characters, less 4 leaves "report".
    return CString(e.name.substr(0, e.name.size() - m_ext.size()).c_str());
}

// Rebuilds rows and columns from m_entries, since the columns depend on the display style. Row i
// shows entry i, on which GetItemInfo and PathOf rely.
void CQVFolderListCtrl::Fill() {
    m_bFilling = true;
    DeleteAllItems();
    while (DeleteColumn(0)) {
    }
    CRect client;
    GetClientRect(&client);
    if (m_nDisp == 3) InitUserImageList();
    else InitSystemImageList();
    if (m_nDisp == 4) {
        // The other two columns take 220 of the 230 set aside. A client width of 400 leaves 170
        // for the name, and one of 300 gives the minimum of 120.
        InsertColumn(0, T("名稱", "名称"), LVCFMT_LEFT, std::max<int>(120, client.Width() - 230));
        InsertColumn(1, T("大小", "大小"), LVCFMT_RIGHT, 80);
        InsertColumn(2, T("修改日期", "修改日期"), LVCFMT_LEFT, 140);
    } else {
        InsertColumn(0, T("名稱", "名称"), LVCFMT_LEFT, std::max<int>(120, client.Width() - 4));
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        CString name = DisplayName(e);
        if (e.folder) name = "[" + name + "]";
        const int row = InsertItem(static_cast<int>(i), name);
        if (m_nDisp == 4) {
            // Rounds up to whole KB: 1 byte and 1024 bytes both show 1 KB, 1025 show 2, and an
            // empty file shows 0.
            if (!e.folder) SetItemText(row, 1, std::to_string((e.size + 1023) / 1024).append(" KB").c_str());
            char when[32] = "";
            const std::time_t t = static_cast<std::time_t>(e.modified);
            std::tm tm{};
            // A zero time leaves the date blank instead of showing the start of the epoch.
            if (e.modified && localtime_r(&t, &tm)) std::strftime(when, sizeof when, "%Y/%m/%d %H:%M", &tm);
            SetItemText(row, 2, when);
        }
    }
    m_bFilling = false;
}

// Looks in m_entries alone; records carry their own path and are reached through GetItemInfo.
std::string CQVFolderListCtrl::PathOf(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return std::string();
    return (fs::path(m_folder) / m_entries[index].name).string();
}

int CQVFolderListCtrl::GetSelectedIndex() const {
    return m_hWnd ? GetNextItem(-1, LVNI_SELECTED) : -1;
}

// On FALSE, with nothing selected, the three outputs keep their previous values.
BOOL CQVFolderListCtrl::GetCurSelInfo(CString& path, CString& name, BOOL& isFolder) const {
    FolderItemInfo info;
    if (!GetItemInfo(GetSelectedIndex(), info)) return FALSE;
    path = info.path;
    name = info.name;
    isFolder = info.folder;
    return TRUE;
}

CString CQVFolderListCtrl::GetCurrentFolderName() const {
    return CString(m_folder.c_str());
}

BOOL CQVFolderListCtrl::CanMoveUp() const {
    return !m_folder.empty() && m_folder != m_root && IsUnder(m_folder, m_root);
}

BOOL CQVFolderListCtrl::MoveUp() {
    if (!CanMoveUp()) return FALSE;
    // Take the name before ShowFolder changes m_folder. Going up from "/data/a/b" then lists
    // "/data/a" with "b" selected.
    const std::string from = fs::path(m_folder).filename().string();
    if (!ShowFolder(fs::path(m_folder).parent_path().string(), true)) return FALSE;
    SelectByName(from);
    return TRUE;
}

// Accepts the name of a subfolder in the current listing, not a path: IsValidName rejects
// separators and "..", and the name must match an entry exactly, including case.
BOOL CQVFolderListCtrl::MoveTo(LPCSTR name) {
    if (!name || !IsValidName(name)) return FALSE;
    for (const auto& e : m_entries)
        if (e.folder && (e.name == name || DisplayName(e) == CString(name)))
            return ShowFolder((fs::path(m_folder) / e.name).string(), true);
    return FALSE;
}

// Expects the name as stored on disk, including an extension that DisplayName hides. Without a
// match the selection stays as it is.
void CQVFolderListCtrl::SelectByName(const std::string& name) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == name) {
            SetItemState(static_cast<int>(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            EnsureVisible(static_cast<int>(i), FALSE);
            return;
        }
    }
}

bool CQVFolderListCtrl::IsValidName(const CString& name) const {
    const std::string s = name.GetString();
    // The limit of 200 counts bytes, not characters. Leading and trailing spaces are refused,
    // though AskName has already trimmed a typed name.
    if (s.empty() || s == "." || s == ".." || s.size() > 200 || s.front() == ' ' || s.back() == ' ') return false;
    return s.find_first_of("\\/:*?\"<>|") == std::string::npos &&
           std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Returns FALSE if deleting is not enabled, if records are shown, if the index is out of range, if
// the user declines or if the removal fails. A folder goes with all its contents.
BOOL CQVFolderListCtrl::DoDeleteItem(int index) {
    if (!(m_nOp & OpDelete) || m_bRecords || index < 0 || index >= static_cast<int>(m_entries.size())) return FALSE;
    const Entry e = m_entries[index];
    CString question;
    question.Format(e.folder ? T("確定要刪除資料夾「%s」及其中的所有檔案嗎？", "确定要删除文件夹“%s”及其中的所有文件吗？")
                             : T("確定要刪除「%s」嗎？", "确定要删除“%s”吗？"),
                    DisplayName(e).GetString());
    CWnd* owner = m_pOwner ? m_pOwner : GetParent();
    // The second button, No, is the default, so pressing Enter at once deletes nothing.
    if (::MessageBox(owner ? owner->m_hWnd : m_hWnd, question, T("刪除", "删除"), MB_YESNO | MB_ICONQUESTION |
                                                                                        MB_DEFBUTTON2) != IDYES)
        return FALSE;
    std::error_code ec;
    const std::string path = PathOf(index);
    if (e.folder) fs::remove_all(path, ec);
    else fs::remove(path, ec);
    if (ec) {
        CString text;
        text.Format(T("無法刪除「%s」：%s", "无法删除“%s”：%s"), DisplayName(e).GetString(),
                    ec == std::errc::permission_denied ? T("沒有權限", "没有权限") : ec.message().c_str());
        Report(text);
        // Refresh after a failure too, because remove_all may have deleted part of the folder
        // before it stopped.
        Refresh();
        return FALSE;
    }
    Refresh();
    return TRUE;
}

// Builds the dialog template in memory. The name goes in as the proposal and comes back trimmed
// after OK. On Cancel, or if the dialog can't be created, it is unchanged and the result is FALSE.
BOOL CQVFolderListCtrl::AskName(LPCSTR caption, CString& name) {
    DlgTemplateEx t;
    t.caption = caption;
    t.font = Simplified() ? "宋体" : "新細明體";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t.cx = 180;
    t.cy = 50;
    DlgItemTemplateEx edit;
    edit.className = "Edit";
    // CNameDlg reads and writes the edit under this same id.
    edit.id = 1001;
    edit.style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    edit.x = 8;
    edit.y = 8;
    edit.cx = 164;
    edit.cy = 13;
    const auto [ok, cancel] = dizi::DefaultAndCancelButtons(T("確定", "确定"), 68, 30);
    t.items = {edit, ok, cancel};
    CNameDlg dlg;
    dlg.m_name = name;
    if (!dlg.InitModalIndirect(t, m_pOwner ? m_pOwner : GetParent()) || dlg.DoModal() != IDOK) return FALSE;
    name = dlg.m_name;
    name.Trim();
    return TRUE;
}

BOOL CQVFolderListCtrl::DoUIRenameItem(int index) {
    if (!(m_nOp & OpRename) || m_bRecords || index < 0 || index >= static_cast<int>(m_entries.size())) return FALSE;
    const Entry e = m_entries[index];
    CString name = DisplayName(e);
    // Cancelling and confirming the unchanged name both end without a message.
    if (!AskName(T("重新命名", "重命名"), name) || name == DisplayName(e)) return FALSE;
    if (!IsValidName(name)) {
        Report(InvalidNameText(name));
        return FALSE;
    }
    // The user edited a name without its extension, so it is put back here in the lower case of
    // m_ext: with the filter ".txt", "Notes.TXT" renamed to "Plan" becomes "Plan.txt".
    const std::string target = std::string(name.GetString()) + (e.folder ? "" : m_ext);
    const fs::path to = fs::path(m_folder) / target;
    std::error_code ec;
    // Extensions match without regard to case, so names must not clash that way either.
    const bool clash = std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& other) {
        // The item itself is excluded, so a change of case alone is no clash at this point.
        return &other != &m_entries[index] && Lower(other.name) == Lower(target);
    });
    // The disk is checked as well, since the list leaves out dot names and files with other
    // extensions. Without this check fs::rename could silently replace an existing file.
    if (clash || fs::exists(to, ec)) {
        CString text;
        text.Format(T("「%s」已經存在。", "“%s”已经存在。"), name.GetString());
        Report(text);
        return FALSE;
    }
    fs::rename(PathOf(index), to, ec);
    if (ec) {
        CString text;
        text.Format(T("無法重新命名「%s」：%s", "无法重命名“%s”：%s"), DisplayName(e).GetString(),
                    ec == std::errc::permission_denied ? T("沒有權限", "没有权限") : ec.message().c_str());
        Report(text);
        return FALSE;
    }
    Refresh();
    // Must follow Refresh, because the new name enters m_entries there.
    SelectByName(target);
    return TRUE;
}

// With a proposed name the folder is created without asking; null opens the name dialog with a
// default. The new folder ends up selected.
BOOL CQVFolderListCtrl::DoUINewFolder(LPCSTR proposed) {
    if (!(m_nOp & OpNewFolder) || m_bRecords || m_folder.empty()) return FALSE;
    CString name = proposed ? proposed : T("新資料夾", "新建文件夹");
    if (!proposed && !AskName(T("新增資料夾", "新建文件夹"), name)) return FALSE;
    if (!IsValidName(name)) {
        Report(InvalidNameText(name));
        return FALSE;
    }
    std::error_code ec;
    const fs::path to = fs::path(m_folder) / name.GetString();
    // create_directory returns false without an error when the directory is already there, so a
    // clear error code below means that the name is taken.
    if (fs::exists(to, ec) || !fs::create_directory(to, ec)) {
        CString text;
        text.Format(T("無法新增資料夾「%s」：%s", "无法新建文件夹“%s”：%s"), name.GetString(),
                    ec ? ec.message().c_str() : T("已經存在", "已经存在"));
        Report(text);
        return FALSE;
    }
    Refresh();
    SelectByName(name.GetString());
    return TRUE;
}

BOOL CQVFolderListCtrl::OnItemChanged(NMHDR* header, LRESULT*) {
    const auto* lv = reinterpret_cast<NMLISTVIEW*>(header);
    // Reacts when the selected bit flips, not when just the focus moves. Moving from one row to
    // another can bring two notices, and the index is -1 while nothing is selected.
    if (!m_bFilling && ((lv->uNewState ^ lv->uOldState) & LVIS_SELECTED)) Notify(kSelChanged, GetSelectedIndex());
    // With the _EX form of the map entry, FALSE lets the parent window receive the notification as
    // well.
    return FALSE;
}

BOOL CQVFolderListCtrl::OnDblClick(NMHDR*, LRESULT*) {
    const int index = GetSelectedIndex();
    // The notice names the selected row, and without a selection nothing is sent.
    if (index >= 0) Notify(kActivated, index);
    return FALSE;
}

void CQVFolderListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    // The other styles leave drawing to the control. In style 3 the answer to the first stage asks
    // for a call per item, and the answer to the item stage stops the default drawing.
    if (m_nDisp != 3) return;
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    const int index = static_cast<int>(cd->nmcd.dwItemSpec);
    RECT row = cd->nmcd.rc;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The row is widened to the client area so that background and focus frame span the full
    // width.
    row.left = client.left;
    row.right = client.right;
    DrawThumbItem(cd->nmcd.hdc, index, row, (cd->nmcd.uItemState & CDIS_SELECTED) != 0,
                  (cd->nmcd.uItemState & CDIS_FOCUS) != 0);
    *result = CDRF_SKIPDEFAULT;
}

// One row of display style 3: the thumbnail in a frame at the left, the name
// beside it.
void CQVFolderListCtrl::DrawThumbItem(HDC dc, int index, const RECT& row, bool selected, bool focused) {
    FolderItemInfo info;
    if (!GetItemInfo(index, info)) return;
    const bool active = ::GetFocus() == m_hWnd;
    // A selected row turns grey when the list loses the focus, and its text then keeps the normal
    // window colour.
    const COLORREF back = selected ? ::GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : ::GetSysColor(COLOR_WINDOW);
    const COLORREF text = selected && active ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF oldBk = ::SetBkColor(dc, back);
    ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &row, nullptr, 0, nullptr);
    // In a row as high as the image list's cells, kThumbHeight + 8, this leaves 4 pixels above and
    // below.
    const int top = row.top + (row.bottom - row.top - kThumbHeight) / 2;
    RECT thumb{row.left + 6, top, row.left + 6 + kThumbWidth, top + kThumbHeight};
    // The area offered to the callback lies one pixel inside the thumbnail on each side, which
    // leaves room for the frame drawn afterwards.
    FolderPreviewParam param{index, dc, thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
    // The callback draws straight into dc and returns nonzero if it did. For folders it is not
    // asked; they and items without a preview get a blank area.
    if (info.folder || !SendNotify(kPreview, reinterpret_cast<LPARAM>(&param))) {
        RECT inside{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
        ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
        ::ExtTextOut(dc, 0, 0, ETO_OPAQUE, &inside, nullptr, 0, nullptr);
    }
    ::FrameRect(dc, &thumb, ::GetSysColorBrush(COLOR_BTNSHADOW));
    RECT label{thumb.right + 8, row.top, row.right - 4, row.bottom};
    CString name = info.folder ? "[" + info.name + "]" : info.name;
    const COLORREF oldText = ::SetTextColor(dc, text);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, name, name.GetLength(), &label, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBk);
    if (focused && active) {
        RECT focus = row;
        ::DrawFocusRect(dc, &focus);
    }
}

// The keys handled here don't reach the base class. With nothing selected the index is -1, which
// the delete and rename methods reject themselves, while Return needs its own check.
void CQVFolderListCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    const int index = GetSelectedIndex();
    switch (ch) {
    case VK_RETURN:
        if (index >= 0) Notify(kActivated, index);
        return;
    case VK_BACK: MoveUp(); return;
    case VK_DELETE: DoDeleteItem(index); return;
    case VK_F2: DoUIRenameItem(index); return;
    default: CListCtrl::OnKeyDown(ch, repeat, flags);
    }
}
