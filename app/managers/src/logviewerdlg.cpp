// The log-file viewer (see the header for what it shows and how).
#include "app/managers/logviewerdlg.h"

#include "common/base/appwnd.h"
#include "common/base/folderwatcher.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/wnddc.h"
#include "win32/process.h"
#include "win32/timeutil.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT kIdsColumnFirst = 37183;   // 37183-37186: column titles
constexpr UINT kIdsLevelFirst = 37187;    // 37187-37190: level names
constexpr UINT kIdsBrowseTitle = 37191;
constexpr UINT kIdsFolderGone = 37192;
constexpr UINT kIdsBadMaxRows = 37193;
// The time has milliseconds: its column is wide enough for "23:59:59.999".
constexpr int kColumnWidths[4] = {70, 90, 70, 420};
constexpr int kDefaultLevel = 2;          // info
constexpr DWORD kListStyles = LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_INFOTIP;  // 0x501
// WM_QUERYDRAGICON: the icon shown while the minimised window is dragged.
constexpr UINT kMsgQueryDragIcon = 0x0037;
constexpr const char* kLevelNames[4] = {"error", "warn", "info", "debug"};

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsFolder(const CString& path) {
    struct stat st;
    return !path.IsEmpty() && ::stat(path.GetString(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// ---- lines ---------------------------------------------------------------------------

BOOL CLogViewerDlg::ParseLine(const CString& line, LogLine& out) {
    const std::string& s = line.str();
    size_t pos = 0;
    CString* fields[3] = {&out.source, &out.time, &out.level};
    for (CString* field : fields) {
        while (pos < s.size() && IsBlank(s[pos])) ++pos;
        const size_t start = pos;
        while (pos < s.size() && !IsBlank(s[pos])) ++pos;
        if (pos == start) return FALSE;
        *field = CString(s.substr(start, pos - start));
    }
    size_t end = s.size();
    while (pos < end && IsBlank(s[pos])) ++pos;
    while (end > pos && IsBlank(s[end - 1])) --end;
    out.text = CString(s.substr(pos, end - pos));
    return TRUE;
}

int CLogViewerDlg::LevelIndex(const CString& level) {
    for (int i = 0; i < 4; ++i)
        if (level.CompareNoCase(kLevelNames[i]) == 0) return i;
    return -1;
}

CString CLogViewerDlg::TodayLogFile(const CString& folder) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char name[32];
    std::snprintf(name, sizeof name, "QV%04u%02u%02u.log", now.wYear, now.wMonth, now.wDay);
    CString path = folder;
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '/' && path[path.GetLength() - 1] != '\\') path += "/";
    return path + name;
}

// ---- the dialog ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CLogViewerDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CLogViewerDlg, CXTResizeDialog)
    ON_CONTROL(CBN_SELCHANGE, IDC_LOGVIEW_LEVEL, OnLevelChanged)
    ON_BN_CLICKED(IDC_LOGVIEW_BROWSE, OnBrowseFolder)
    ON_BN_CLICKED(IDC_LOGVIEW_NOTEPAD, OnOpenInNotepad)
    ON_MESSAGE(WM_FOLDER_CHANGED, OnFolderChanged)
    ON_WM_PAINT()
    ON_MESSAGE(kMsgQueryDragIcon, OnQueryDragIconMsg)
END_MESSAGE_MAP()

CLogViewerDlg::CLogViewerDlg(CWnd* pParent) : CXTResizeDialog(kLogViewerDialog, pParent) {}

CLogViewerDlg::~CLogViewerDlg() {
    // The watcher's thread ends before the window it posts to.
    m_pWatcher.reset();
}

BOOL CLogViewerDlg::ShowViewer(CWnd* pParent) {
    if (!GetSafeHwnd() && !Create(kLogViewerDialog, pParent)) return FALSE;
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return TRUE;
}

void CLogViewerDlg::DoDataExchange(CDataExchange* pDX) {
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGVIEW_LEVEL, m_levelBox);
    DDX_Control(pDX, IDC_LOGVIEW_LIST, m_list);
    DDX_Text(pDX, IDC_LOGVIEW_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_LOGVIEW_FILTER, m_strFilterText);
    DDX_Text(pDX, IDC_LOGVIEW_MAXROWS, m_strMaxRowsText);
}

BOOL CLogViewerDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    // 1. Anchors and icons.
    static const XT_SIZING kAnchors[] = {
        {IDC_LOGVIEW_LIST, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT},
        {IDC_LOGVIEW_FOLDER, SZ_TOP_LEFT, SZ_TOP_RIGHT},
        {IDC_LOGVIEW_BROWSE, SZ_TOP_RIGHT, SZ_TOP_RIGHT},
        {IDC_LOGVIEW_NOTEPAD, SZ_TOP_RIGHT, SZ_TOP_RIGHT},
        {IDC_LOGVIEW_LEVEL_LABEL, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDC_LOGVIEW_LEVEL, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDC_LOGVIEW_FILTER_LABEL, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDC_LOGVIEW_FILTER, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDC_LOGVIEW_MAXROWS_LABEL, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDC_LOGVIEW_MAXROWS, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT},
        {IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT},
    };
    SetResize(kAnchors, static_cast<int>(std::size(kAnchors)));
    // The hint beside the row count (no id of its own) moves down with it.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetNextWindow())
        if (child->GetDlgCtrlID() == IDC_STATIC) SetResize(child, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);
    if (CWinApp* app = AfxGetApp()) m_hIcon = app->LoadIcon(2);
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    // 2. Columns, flat header, list styles.
    for (int i = 0; i < 4; ++i)
        m_list.InsertColumn(i, LoadText(kIdsColumnFirst + static_cast<UINT>(i)), LVCFMT_LEFT, kColumnWidths[i]);
    m_list.SubclassHeader();
    m_list.ModifyExtendedStyle(0, kListStyles);
    // 3. Level names, "info" chosen.
    m_levelBox.SetWindowText("");
    for (int i = 0; i < 4; ++i) m_levelBox.AddString(LoadText(kIdsLevelFirst + static_cast<UINT>(i)));
    m_levelBox.SetCurSel(kDefaultLevel);
    // 4. The log folder: where the program's logger writes.
    m_strFolder = QVLogDefaultFolder().c_str();
    SetDlgItemText(IDC_LOGVIEW_FOLDER, m_strFolder);
    // 5. Caption.
    GetWindowText(m_strBaseCaption);
    UpdateCaption();
    // 6. Row limit, then the file.
    const int rows = std::atoi(m_strMaxRowsText.GetString());
    if (rows > 0) m_nMaxRows = rows;
    ReadFile();
    // 7. The folder watcher.
    m_pWatcher = std::make_unique<CFolderWatcher>();
    m_pWatcher->Init(m_hWnd, m_strFolder);
    m_pWatcher->Start();
    m_list.SetFocus();
    return FALSE;  // the focus is set
}

void CLogViewerDlg::UpdateCaption() {
    m_strLogFile = TodayLogFile(m_strFolder);
    SetWindowText(m_strBaseCaption + " - " + m_strLogFile);
}

void CLogViewerDlg::ReadFile() {
    if (!::IsWindow(m_list.GetSafeHwnd())) return;
    std::vector<std::string> entries;
    std::uint64_t next = m_nReadOffset;
    // A file that does not open (not there yet) leaves the table as it is;
    // entries read before a damaged record are still shown.
    const bool ok = qvlog::ReadEntries(m_strLogFile.GetString(), m_nReadOffset, entries, next);
    if (!ok && entries.empty()) return;
    m_list.SetRedraw(FALSE);
    for (const std::string& e : entries) HandleLine(CString(e));
    m_list.SetRedraw(TRUE);
    if (next > m_nReadOffset) m_nReadOffset = next;
}

void CLogViewerDlg::HandleLine(const CString& line) {
    LogLine parsed;
    if (!ParseLine(line, parsed)) return;
    if (!m_strFilter.IsEmpty() && m_strFilter.CompareNoCase(parsed.source) != 0) return;
    if (m_levelBox.GetCurSel() < LevelIndex(parsed.level)) return;
    const int row = m_list.InsertItem(0, parsed.source);
    if (row < 0) return;
    m_list.SetItemText(row, 1, parsed.time);
    m_list.SetItemText(row, 2, parsed.level);
    m_list.SetItemText(row, 3, parsed.text);
    while (m_list.GetItemCount() > m_nMaxRows) m_list.DeleteItem(m_list.GetItemCount() - 1);
}

void CLogViewerDlg::Reload() {
    m_list.DeleteAllItems();
    m_nReadOffset = 0;
    ReadFile();
}

void CLogViewerDlg::ChangeFolder(const CString& folder) {
    m_strFolder = folder;
    SetDlgItemText(IDC_LOGVIEW_FOLDER, m_strFolder);
    UpdateCaption();
    if (m_pWatcher) {
        m_pWatcher->SetFolder(m_strFolder);
        m_pWatcher->Rewatch();
    }
    Reload();
}

void CLogViewerDlg::SortByColumn(int column, BOOL rightButton) {
    if (column < 0 || column >= 4) return;
    BOOL ascending = TRUE;
    if (rightButton) {
        // The direction the header shows on that column.
        BOOL shown = TRUE;
        ascending = m_list.GetSortedCol(&shown) == column ? shown : m_bSortAsc;
    } else if (column == m_nSortCol) {
        ascending = !m_bSortAsc;
    }
    m_nSortCol = column;
    m_bSortAsc = ascending;
    m_list.SortList(column, ascending != FALSE);
    m_list.SetSortImage(column, ascending);
}

// ---- events ----------------------------------------------------------------------------

void CLogViewerDlg::OnLevelChanged() { Reload(); }

void CLogViewerDlg::OnMaxRowsEnter() {
    CString text;
    GetDlgItemText(IDC_LOGVIEW_MAXROWS, text);
    text.Trim();
    const int rows = std::atoi(text.GetString());
    if (text.IsEmpty() || text == "0" || rows <= 0) {
        ShowMessageId(this, kIdsBadMaxRows);
        SetDlgItemInt(IDC_LOGVIEW_MAXROWS, static_cast<UINT>(m_nMaxRows), FALSE);
        if (CWnd* edit = GetDlgItem(IDC_LOGVIEW_MAXROWS)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    m_nMaxRows = rows;
    m_strMaxRowsText = text;
    Reload();
}

void CLogViewerDlg::OnFilterEnter() {
    GetDlgItemText(IDC_LOGVIEW_FILTER, m_strFilterText);
    m_strFilter = m_strFilterText;
    Reload();
}

BOOL CLogViewerDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter in the two fields is the dialog's, before the field sees it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        const HWND focus = ::GetFocus();
        if (focus && focus == ::GetDlgItem(m_hWnd, IDC_LOGVIEW_MAXROWS)) {
            OnMaxRowsEnter();
            return TRUE;
        }
        if (focus && focus == ::GetDlgItem(m_hWnd, IDC_LOGVIEW_FILTER)) {
            OnFilterEnter();
            return TRUE;
        }
    }
    return CXTResizeDialog::PreTranslateMessage(pMsg);
}

BOOL CLogViewerDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->code == LVN_COLUMNCLICK && hdr->idFrom == IDC_LOGVIEW_LIST) {
        SortByColumn(reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem, FALSE);
        return TRUE;
    }
    CHeaderCtrl* header = ::IsWindow(m_list.GetSafeHwnd()) ? m_list.GetHeaderCtrl() : nullptr;
    if (hdr && hdr->code == NM_RCLICK && header && hdr->hwndFrom == header->GetSafeHwnd()) {
        HDHITTESTINFO hit{};
        ::GetCursorPos(&hit.pt);
        header->ScreenToClient(&hit.pt);
        const int column = static_cast<int>(header->SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        SortByColumn(column, TRUE);
        return TRUE;
    }
    return CXTResizeDialog::OnNotify(wParam, lParam, pResult);
}

void CLogViewerDlg::OnBrowseFolder() {
    CFolderPickerDialog dlg(m_strFolder, 0, this);
    const CString title = LoadText(kIdsBrowseTitle);
    dlg.m_ofn.lpstrTitle = title.GetString();
    if (dlg.DoModal() != IDOK) return;
    CString chosen = dlg.GetFolderPath();
    if (chosen.IsEmpty() || chosen == m_strFolder) return;
    ChangeFolder(chosen);
}

void CLogViewerDlg::OnOpenInNotepad() {
    CFileDialog dlg(TRUE, "log", m_strLogFile, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                    "Log Files (*.log)|*.log|All Files (*.*)|*.*||", this);
    dlg.m_ofn.lpstrTitle = "Open Log File";
    dlg.m_ofn.lpstrInitialDir = m_strFolder.GetString();
    if (dlg.DoModal() != IDOK) return;
    // "notepad.exe" is the desktop's text editor here (ShellExecute).
    ::ShellExecute(nullptr, "open", "notepad.exe", dlg.GetPathName(), nullptr, SW_SHOWNORMAL);
}

LRESULT CLogViewerDlg::OnFolderChanged(WPARAM wParam, LPARAM) {
    switch (wParam) {
    case CFolderWatcher::kFileName:
        // A new day's file: the caption and the table follow it.
        if (TodayLogFile(m_strFolder) != m_strLogFile) {
            UpdateCaption();
            Reload();
        }
        break;
    case CFolderWatcher::kFolderName:
        if (!IsFolder(m_strFolder)) ShowMessageId(this, kIdsFolderGone);
        break;
    case CFolderWatcher::kFileWritten:
        ReadFile();
        break;
    default: break;
    }
    return 0;
}

void CLogViewerDlg::OnPaint() {
    if (!IsIconic() || !m_hIcon) {
        CXTResizeDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((rect.Width() - cx + 1) / 2, (rect.Height() - cy + 1) / 2, m_hIcon);
}

LRESULT CLogViewerDlg::OnQueryDragIconMsg(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

// The viewer lives with the frame manager: closing only hides it.
void CLogViewerDlg::OnOK() { ShowWindow(SW_HIDE); }
void CLogViewerDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CLogViewerDlg::PostNcDestroy() {
    // Owned by the frame manager, not by its window.
    m_pWatcher.reset();
}
