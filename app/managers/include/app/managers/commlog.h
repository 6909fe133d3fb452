#pragma once
// The communication log: a day-by-day record of connection events, one XML
// file per kind and day in the "CommLog" folder of the program's writable
// folder, and the two windows that list the day's entries.
//
// Kinds: 0 the real-time connection log ("CommRT<yyyymmdd>.xml"), 1 the
// activity-report log ("CommActRpt<yyyymmdd>.xml"); any kind other than 1
// goes to the real-time file. A file holds one CommLog root and one Log
// element per entry, in the order written, each carrying its values as
// attributes:
//
//   <CommLog>
//     <Log CommLogType="0" Time="2024-05-02 09:00:01" Desc="連線"/>
//   </CommLog>
//
// The entry's value stays in memory and is never written. An element without
// CommLogType reads back with the kind kCommLogUnread (all bits set).
//
// The frame manager is the one writer (CFrameMgr::AddCommLog): it hands the
// entry to the logs' writer thread (AppendCommLogLater), which appends it to
// the file, then to the log window of its kind, which shows it as a row
// (CCommLogRecord) and owns it from then on.
#include "kit/xtpreportcontrol.h"
#include "kit/xtpreportrecord.h"
#include "kit/xtpreportrecorditem.h"
#include "kit/xtresize.h"
#include "win32/cstring.h"
#include "win32/timeutil.h"

#include <cstdint>
#include <vector>

// Kinds of entries.
enum : uint32_t {
    COMMLOG_REALTIME = 0,
    COMMLOG_ACTREPORT = 1,
};
inline constexpr uint32_t kCommLogUnread = 0xFFFFFFFFu;

// Dialog template of the log window and its controls.
inline constexpr UINT kCommLogDialog = 239;
enum : UINT {
    IDC_COMMLOG_REPORT = 6966,   // placeholder, replaced by the report
    IDC_COMMLOG_SPARE = 6967,    // disabled and hidden
};

struct CommLogEntry {
    uint32_t kind = 0;
    COleDateTime time;
    CString description;
    int32_t value = 0;
};

// The folder of the log files: "<program's writable folder>\CommLog\".
CString GetCommLogFolder();
// Creates the folder when it is missing; FALSE when it cannot be made.
BOOL EnsureCommLogFolder();
// "<folder><CommRT|CommActRpt><yyyymmdd>.xml" for a kind and a local date.
CString CommLogFileName(const CString& folder, uint32_t kind, const COleDateTime& day);

// Reads (bLoading) or appends the day's file of `kind` in `folder`.
// Reading frees what `entries` holds, then fills it with the file's entries in
// document order (empty when the file cannot be read); TRUE when the file was
// read. Appending adds every entry of `entries` at the end of the file (an
// absent or unreadable file starts a new document); FALSE when it cannot be
// saved. The entries stay the caller's. Both forms wait first for the
// appends handed to the writer thread (FlushCommLogs), so that a file is read
// and appended to after them. Appending saves the file once with all the
// entries (the same document as saving after each).
BOOL ExchangeCommLog(BOOL bLoading, const CString& folder, uint32_t kind, const COleDateTime& day,
                     std::vector<CommLogEntry*>& entries);
// Today's file in the log folder.
BOOL ExchangeCommLog(BOOL bLoading, uint32_t kind, std::vector<CommLogEntry*>& entries);

// Appends a copy of the entry to today's file of its kind (the folder and
// the day when it is called) on the logs' writer thread: the caller does not
// wait for the save. The appends are saved in the order given; each turn of
// the writer saves each file once with the entries pending for it (by
// write-then-rename, as every save). A save that fails is logged as a
// warning. Once the writer has ended, the caller saves the entry itself.
void AppendCommLogLater(const CommLogEntry& entry);
// Waits until every entry handed to AppendCommLogLater is saved (or failed).
void FlushCommLogs();
// Saves what is pending and ends the writer thread (the program's end).
void EndCommLogWrites();

// One row of a log window: the entry's time ("%Y/%m/%d %H:%M:%S"), the kind's
// name (string 37173 for a non-zero kind, else 37172) and the text. The row
// owns its entry (none for a row made empty, which holds the present time and
// two empty texts).
class CCommLogRecord : public CXTPReportRecord {
    DECLARE_DYNCREATE(CCommLogRecord)
public:
    CCommLogRecord();
    explicit CCommLogRecord(CommLogEntry* entry);
    ~CCommLogRecord() override;

    const CommLogEntry* GetEntry() const { return m_pEntry; }

private:
    void AddItems(const COleDateTime& time, const CString& kind, const CString& text);
    CommLogEntry* m_pEntry = nullptr;
};

// The log window of one kind: today's entries of that kind as a report
// grid, oldest first, new entries appended as they are written. Modeless and
// resizable; the frame manager makes it once, shows it on its command and
// keeps it until it goes.
class CCommLogDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CCommLogDlg)
public:
    CCommLogDlg(uint32_t kind, CWnd* pParent = nullptr);
    ~CCommLogDlg() override;

    uint32_t GetKind() const { return m_nKind; }
    // The window is made on first use; FALSE when it cannot be.
    BOOL ShowLog(CWnd* pParent);
    // One row per entry, in order; the rows take the entries. 0 (the entries
    // stay the caller's) when there is no window, else 1.
    int AddEntries(std::vector<CommLogEntry*>& entries);
    CXTPReportControl& GetReport() { return m_report; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

protected:
    void OnPaint();
    LRESULT OnQueryDragIconMsg(WPARAM wParam, LPARAM lParam);
    void OnSpareCommand();

    uint32_t m_nKind;
    CXTPReportControl m_report;
    HICON m_hIcon = nullptr;
    DECLARE_MESSAGE_MAP()
};
