// The communication log files and the log windows (the format is in the
// header).
#include "app/managers/commlog.h"

#include "common/base/qvcpathmgr.h"
#include "common/base/appservices.h"
#include "kit/xtppropexchange.h"
#include "qvlog/qvlog.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/files.h"
#include "win32/wnddc.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// Keeps communication log entries in one XML file per kind and day, and shows the current day's
// file in a report window. Entries logged while the program runs go through a queue to a writer
// thread, which groups them by file and appends each group in one load and save. Direct reads and
// writes wait for that queue first, so they see the entries logged before them. Entries loaded for
// the window pass into its rows, which delete them. Once the writer has been ended, a new entry is
// saved on its caller's thread.
constexpr UINT kIdsKindRealtime = 37172;
constexpr UINT kIdsKindActReport = 37173;
constexpr UINT kIdsNoItems = 37473;
constexpr UINT kIdsNoGroupBy = 37474;
constexpr UINT kIdsColumnTime = 38988;     // 38988-38990: the column titles
constexpr UINT kIdsColumnKind = 38989;
constexpr UINT kIdsColumnText = 38990;
constexpr UINT kDialogIcon = 2;
// WM_QUERYDRAGICON: the icon shown while the minimised window is dragged.
constexpr UINT kMsgQueryDragIcon = 0x0037;
constexpr const char* kTimeFormat = "%Y/%m/%d %H:%M:%S";

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

// Zero is the real-time kind; every other value takes the report's name.
CString KindName(uint32_t kind) { return LoadText(kind != 0 ? kIdsKindActReport : kIdsKindRealtime); }

// The encoding named in the region's declaration line ("big5", "gb2312");
// UTF-8 outside a known region.
CString RegionEncoding() {
    const IAppServices* app = GetAppServices();
    const CString name = app ? app->GetRegionName() : CString();
    return name.IsEmpty() ? CString("UTF-8") : name;
}

void FreeEntries(std::vector<CommLogEntry*>& entries) {
    for (CommLogEntry* e : entries) delete e;
    entries.clear();
}

// Adds the entries at the end of the file (an absent or unreadable file
// starts a new document) and saves it once.
BOOL AppendToFile(const std::string& path, const CString& encoding, const std::vector<const CommLogEntry*>& entries) {
    CXTPPropExchangeXMLNode root(TRUE, nullptr, "CommLog");
    bool any = false;
    for (const CommLogEntry* entry : entries) {
        if (!entry) continue;
        // The file is loaded at the first entry that is not null, so a list without one leaves the
        // disk untouched and still counts as success.
        if (!any) {
            root.LoadFromFile(path.c_str());   // absent or unreadable: an empty root
            root.SetEncoding(encoding);
            any = true;
        }
        CXTPPropExchangeXMLNode log(FALSE, nullptr, "Log");
        log.SetCompactMode(TRUE);
        log.UseDefaultOnSave(FALSE);
        // The PX_ functions load and save through the same non-const reference, so the const
        // entry's fields are copied into locals first.
        DWORD type = entry->kind;
        PX_DWord(&log, "CommLogType", type);
        COleDateTime time = entry->time;
        PX_DateTime(&log, "Time", time);
        CString text = entry->description;
        PX_String(&log, "Desc", text);
        // Leaving here comes before the save, so the file on disk keeps its former content and
        // none of the batch is written.
        if (!root.PutSection(&log)) return FALSE;
    }
    if (!any) return TRUE;
    return root.SaveToFile(path.c_str(), TRUE) == S_OK ? TRUE : FALSE;
}

// The appends handed over by AppendCommLogLater, saved on a thread of their
// own in the order given. Each turn takes what is pending and saves each file
// once with its entries.
class CommLogWriter {
public:
    static CommLogWriter& Get() {
        // Made on first use and destroyed at the program's end, where the destructor saves what is
        // still queued and joins the thread.
        static CommLogWriter writer;
        return writer;
    }
    ~CommLogWriter() { End(); }

    void Add(std::string path, CString encoding, const CommLogEntry& entry) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_ended) {
                // The thread starts with the first entry. The lock is held, so two callers cannot
                // both start one, and Run waits for the lock until the entry is queued.
                if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
                m_pending.push_back(Pending{std::move(path), std::move(encoding), entry});
                m_wake.notify_one();
                return;
            }
        }
        // The writer has ended (the program's end): saved here.
        Save({Pending{std::move(path), std::move(encoding), entry}});
    }

    void Flush() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // An empty queue is not enough: Run takes the entries out before it saves them, and
        // m_saving covers that time. When nothing was ever queued, both conditions hold and this
        // returns at once.
        m_idle.wait(lock, [this] { return m_pending.empty() && !m_saving; });
    }

    void End() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Set under the lock, so an entry is either queued before this and still saved by Run,
            // or its Add sees the flag and saves it itself.
            m_ended = true;
            m_wake.notify_one();
        }
        // Joined without the lock, which Run needs to finish. The id test keeps the writer thread
        // from joining itself, and a second call finds nothing joinable, so the destructor may
        // follow EndCommLogWrites.
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
    }

private:
    struct Pending {
        std::string path;
        CString encoding;
        CommLogEntry entry;
    };

    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ended || !m_pending.empty(); });
            // The wait ends with an empty queue only when m_ended is set; entries still pending at
            // the end get their turn first.
            if (m_pending.empty()) return;   // ended, with nothing left
            std::deque<Pending> turn;
            // Takes the whole queue in one step. m_saving is set under the same lock, so Flush
            // never finds the queue empty while these entries are still unsaved.
            turn.swap(m_pending);
            m_saving = true;
            // Released during the file work, so that Add does not wait for the disk; entries that
            // arrive meanwhile form the next turn.
            lock.unlock();
            Save(turn);
            lock.lock();
            m_saving = false;
            m_idle.notify_all();
        }
    }

    // Each file once, with its entries in the order they came.
    static void Save(const std::deque<Pending>& turn) {
        // Marks entries already grouped. With the paths A, B, A the first pass saves entries 0 and
        // 2 to A, the second saves entry 1 to B, and the third is skipped, so A is loaded and
        // saved once. The encoding is that of a group's first entry.
        std::vector<bool> done(turn.size(), false);
        for (size_t i = 0; i < turn.size(); ++i) {
            if (done[i]) continue;
            std::vector<const CommLogEntry*> entries;
            for (size_t j = i; j < turn.size(); ++j) {
                if (done[j] || turn[j].path != turn[i].path) continue;
                entries.push_back(&turn[j].entry);
                done[j] = true;
            }
            if (!AppendToFile(turn[i].path, turn[i].encoding, entries))
                CQVLog("CFrameMgr").Write(QVLOG_WARN, "CFrameMgr::AddCommLog: the log of kind %u cannot be written",
                                          turn[i].entry.kind);
        }
    }

    // Guards m_pending, m_saving and m_ended; m_wake and m_idle both wait on it.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Pending> m_pending;
    bool m_saving = false;
    bool m_ended = false;
    std::thread m_thread;
};

} // namespace

// ---- files ------------------------------------------------------------------------------------

CString GetCommLogFolder() {
    CString base = GetQvcPathMgr().GetInstallDir();
    // Falls back to the home program folder when no install folder is set. A separator is added
    // only where the base lacks one; with both folders empty the result is the relative
    // "CommLog\".
    if (base.IsEmpty()) base = win32::HomeProgramFolder().c_str();
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '\\' && base[base.GetLength() - 1] != '/') base += "\\";
    return base + "CommLog\\";
}

BOOL EnsureCommLogFolder() {
    const int rc = ::SHCreateDirectoryEx(nullptr, GetCommLogFolder(), nullptr);
    // A folder that is already there counts as success, so this can be called before every write.
    return rc == ERROR_SUCCESS || rc == ERROR_ALREADY_EXISTS;
}

CString CommLogFileName(const CString& folder, uint32_t kind, const COleDateTime& day) {
    CString name;
    // The day is written as four digits for the year and two each for month and day, so file names
    // of one kind sort by date.
    name.Format("%s%s%s.xml", folder.GetString(), kind == COMMLOG_ACTREPORT ? "CommActRpt" : "CommRT",
                day.Format("%Y%m%d").GetString());
    return name;
}

// Loading replaces the list: the old entries are deleted, and the new ones belong to the caller.
// An absent or unreadable file gives FALSE and an empty list. Saving appends to the day's file and
// leaves the entries with the caller, so saving the same list twice writes its entries twice.
BOOL ExchangeCommLog(BOOL bLoading, const CString& folder, uint32_t kind, const COleDateTime& day,
                     std::vector<CommLogEntry*>& entries) {
    const CString file = CommLogFileName(folder, kind, day);
    const std::string path = win32::NativePath(file.GetString());
    // What the writer thread still holds for the file goes in first.
    FlushCommLogs();
    if (bLoading) {
        FreeEntries(entries);
        CXTPPropExchangeXMLNode root(TRUE, nullptr, "CommLog");
        if (!root.LoadFromFile(path.c_str())) return FALSE;
        CXTPPropExchangeEnumeratorPtr logs(root.GetEnumerator("Log"));
        POSITION pos = logs->GetPosition();
        while (pos) {
            CXTPPropExchangeSection log(logs->GetNext(pos));
            auto* entry = new CommLogEntry;
            // An entry whose type is missing keeps this marker instead of passing for kind 0, the
            // real-time kind.
            DWORD type = kCommLogUnread;
            PX_DWord(&log, "CommLogType", type, kCommLogUnread);
            entry->kind = type;
            PX_DateTime(&log, "Time", entry->time);
            PX_String(&log, "Desc", entry->description);
            entries.push_back(entry);
        }
        return TRUE;
    }
    std::vector<const CommLogEntry*> appended(entries.begin(), entries.end());
    return AppendToFile(path, RegionEncoding(), appended);
}

BOOL ExchangeCommLog(BOOL bLoading, uint32_t kind, std::vector<CommLogEntry*>& entries) {
    return ExchangeCommLog(bLoading, GetCommLogFolder(), kind, COleDateTime::GetCurrentTime(), entries);
}

void AppendCommLogLater(const CommLogEntry& entry) {
    // The day is fixed when the entry is handed over, not when it is saved, so an entry queued
    // just before midnight still goes to that day's file. The queue holds a copy, so the caller
    // may free its entry at once.
    const CString file = CommLogFileName(GetCommLogFolder(), entry.kind, COleDateTime::GetCurrentTime());
    CommLogWriter::Get().Add(win32::NativePath(file.GetString()), RegionEncoding(), entry);
}

void FlushCommLogs() { CommLogWriter::Get().Flush(); }

void EndCommLogWrites() { CommLogWriter::Get().End(); }

// ---- rows -------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCommLogRecord, CXTPReportRecord)

CCommLogRecord::CCommLogRecord() { AddItems(COleDateTime::GetCurrentTime(), CString(), CString()); }

// Takes over the entry, which the destructor deletes; a null entry gives a row with the current
// time and empty texts.
CCommLogRecord::CCommLogRecord(CommLogEntry* entry) : m_pEntry(entry) {
    if (entry)
        AddItems(entry->time, KindName(entry->kind), entry->description);
    else
        AddItems(COleDateTime::GetCurrentTime(), CString(), CString());
}

CCommLogRecord::~CCommLogRecord() { delete m_pEntry; }

// The order of the items must match the column indexes 0, 1 and 2 set in OnInitDialog.
void CCommLogRecord::AddItems(const COleDateTime& time, const CString& kind, const CString& text) {
    CXTPReportRecordItem* when = AddItem(new CXTPReportRecordItemDateTime(time));
    when->SetFormatString(kTimeFormat);
    AddItem(new CXTPReportRecordItemText(kind));
    AddItem(new CXTPReportRecordItemText(text));
}

// ---- the log window ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCommLogDlg, CXTResizeDialog)

BEGIN_MESSAGE_MAP(CCommLogDlg, CXTResizeDialog)
    ON_WM_PAINT()
    ON_MESSAGE(kMsgQueryDragIcon, OnQueryDragIconMsg)
    ON_COMMAND(IDC_COMMLOG_SPARE, OnSpareCommand)
END_MESSAGE_MAP()

CCommLogDlg::CCommLogDlg(uint32_t kind, CWnd* pParent) : CXTResizeDialog(kCommLogDialog, pParent), m_nKind(kind) {}

CCommLogDlg::~CCommLogDlg() {
    // Destroyed here, while the object is still a CCommLogDlg, so that messages sent on the way
    // still reach this class's handlers.
    if (GetSafeHwnd()) DestroyWindow();
}

// Creates the window on the first call only; later calls bring back the hidden or minimised one.
// The file is read in OnInitDialog, so showing it again does not reload it.
BOOL CCommLogDlg::ShowLog(CWnd* pParent) {
    if (!GetSafeHwnd() && !Create(kCommLogDialog, pParent)) return FALSE;
    if (IsIconic()) ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return TRUE;
}

BOOL CCommLogDlg::OnInitDialog() {
    CXTResizeDialog::OnInitDialog();
    // 1. Icons and the caption, led by the kind's name.
    if (CWinApp* app = AfxGetApp()) m_hIcon = app->LoadIcon(kDialogIcon);
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    CString caption;
    GetWindowText(caption);
    SetWindowText(KindName(m_nKind) + caption);
    // 2. The report takes the placeholder's place and id.
    CWnd* placeholder = GetDlgItem(IDC_COMMLOG_REPORT);
    CRect rect;
    if (placeholder) {
        // The place is read before the placeholder goes, and the placeholder goes before the
        // report is made, so that the id names one control when SetResize looks it up.
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        placeholder->DestroyWindow();
    }
    if (!placeholder ||
        !m_report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, IDC_COMMLOG_REPORT)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    if (CWnd* spare = GetDlgItem(IDC_COMMLOG_SPARE)) {
        spare->EnableWindow(FALSE);
        spare->ShowWindow(SW_HIDE);
    }
    // 3. Anchors.
    SetResize(IDC_COMMLOG_REPORT, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
    SetResize(IDC_COMMLOG_SPARE, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
    // 4. Grid lines and the paint manager's texts.
    CXTPReportPaintManager* paint = m_report.GetPaintManager();
    paint->SetGridStyle(FALSE, xtpReportGridSolid);
    paint->SetGridStyle(TRUE, xtpReportGridNoLines);
    paint->m_strNoItems = LoadText(kIdsNoItems);
    paint->m_strNoGroupBy = LoadText(kIdsNoGroupBy);
    // 5. Columns, sorted by time.
    CXTPReportColumn* time = m_report.AddColumn(new CXTPReportColumn(0, LoadText(kIdsColumnTime), 140, FALSE,
                                                                     XTP_REPORT_NOICON, TRUE, TRUE));
    m_report.AddColumn(new CXTPReportColumn(1, LoadText(kIdsColumnKind), 120, TRUE, XTP_REPORT_NOICON, TRUE, FALSE));
    m_report.AddColumn(new CXTPReportColumn(2, LoadText(kIdsColumnText), 480, TRUE, XTP_REPORT_NOICON, FALSE, TRUE));
    // Ascending, so the newest entry is the last row, the one AddEntries scrolls to.
    m_report.GetColumns()->GetSortOrder()->Add(time, TRUE);
    // 6. Today's entries of this kind.
    std::vector<CommLogEntry*> entries;
    ExchangeCommLog(TRUE, m_nKind, entries);
    // On success the rows own the entries and the list is empty; on 0 they still belong to this
    // method, which deletes them.
    if (!AddEntries(entries))
        for (CommLogEntry* e : entries) delete e;
    return TRUE;
}

// Returns 1 when the rows have taken over the entries, and 0, with the list unchanged, when there
// is no window or report yet.
int CCommLogDlg::AddEntries(std::vector<CommLogEntry*>& entries) {
    if (!GetSafeHwnd() || !m_report.GetSafeHwnd()) return 0;
    for (CommLogEntry* entry : entries) m_report.AddRecord(new CCommLogRecord(entry));
    entries.clear();
    // Builds the visible rows from the records, so the last row can be looked up only after it.
    m_report.Populate();
    CXTPReportRows* rows = m_report.GetRows();
    if (rows && rows->GetCount() > 0) m_report.EnsureVisible(rows->GetAt(rows->GetCount() - 1));
    return 1;
}

void CCommLogDlg::OnPaint() {
    if (!IsIconic() || !m_hIcon) {
        CXTResizeDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    // Centres the icon, with an odd remainder rounded up: a width of 37 and an icon of 32 give (37
    // - 32 + 1) / 2 = 3.
    dc.DrawIcon((rect.Width() - cx + 1) / 2, (rect.Height() - cy + 1) / 2, m_hIcon);
}

LRESULT CCommLogDlg::OnQueryDragIconMsg(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

void CCommLogDlg::OnSpareCommand() {}

// The window lives with the frame manager: closing only hides it.
void CCommLogDlg::OnOK() { ShowWindow(SW_HIDE); }
void CCommLogDlg::OnCancel() { ShowWindow(SW_HIDE); }

void CCommLogDlg::PostNcDestroy() {
    // Owned by the frame manager, not by its window.
}
