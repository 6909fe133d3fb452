#pragma once
// The log-file viewer: today's program log ("QV<yyyymmdd>.log" in the log
// folder) as a live table of four columns (source, time, level, text), newest
// row on top. It reads the file from where it stopped whenever the folder
// watcher reports a change, filters the rows by level and by source (the
// first field), keeps at most a chosen number of rows and moves on to the new
// day's file at the first change after midnight. Modeless and resizable; the
// frame manager makes it once and shows it on its command 1923.
//
// Lines are read as three fields separated by white space, then the rest of
// the line trimmed of blanks, tabs, CR and LF; a line with fewer than three
// fields is skipped. The third field is the level: "error", "warn", "info",
// "debug" (any case) are levels 0 to 3, anything else has no level and is
// shown at every choice. A level choice shows the rows of its level and the
// ones above it.
#include "kit/xtlistctrl.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"

#include <cstdint>
#include <memory>

class CFolderWatcher;

// Dialog template and controls.
constexpr UINT kLogViewerDialog = 387;
enum : UINT {
    IDC_LOGVIEW_FOLDER = 6689,
    IDC_LOGVIEW_BROWSE = 6690,
    IDC_LOGVIEW_NOTEPAD = 6691,
    IDC_LOGVIEW_LIST = 6692,
    IDC_LOGVIEW_FOLDER_LABEL = 6693,
    IDC_LOGVIEW_FILTER = 6694,
    IDC_LOGVIEW_LEVEL = 6695,
    IDC_LOGVIEW_MAXROWS = 6696,
    IDC_LOGVIEW_LEVEL_LABEL = 651,
    IDC_LOGVIEW_FILTER_LABEL = 653,
    IDC_LOGVIEW_MAXROWS_LABEL = 654,
};

class CLogViewerDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CLogViewerDlg)
public:
    // One line of the log as the table shows it.
    struct LogLine {
        CString source;
        CString time;
        CString level;
        CString text;
    };
    // FALSE for a line with fewer than three fields.
    static BOOL ParseLine(const CString& line, LogLine& out);
    // 0 error, 1 warn, 2 info, 3 debug; -1 for any other text.
    static int LevelIndex(const CString& level);
    // "<folder>/QV<yyyymmdd>.log" for today's local date.
    static CString TodayLogFile(const CString& folder);

    explicit CLogViewerDlg(CWnd* pParent = nullptr);
    ~CLogViewerDlg() override;

    // The window is made on first use; FALSE when it cannot be.
    BOOL ShowViewer(CWnd* pParent);

    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetLogFile() const { return m_strLogFile; }
    int GetMaxRows() const { return m_nMaxRows; }
    std::uint64_t GetReadOffset() const { return m_nReadOffset; }
    CXTListCtrl& GetList() { return m_list; }
    int GetSortColumn() const { return m_nSortCol; }
    BOOL IsSortAscending() const { return m_bSortAsc; }

    // Empties the table and reads the file from its start.
    void Reload();
    // Reads what was added to the file since the last read.
    void ReadFile();
    // Shows another folder: caption, watcher and table follow.
    void ChangeFolder(const CString& folder);
    // Sorts by a column as a click on its header does (right: in the
    // direction the header shows).
    void SortByColumn(int column, BOOL rightButton);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

protected:
    void OnLevelChanged();
    void OnBrowseFolder();
    void OnOpenInNotepad();
    void OnMaxRowsEnter();
    void OnFilterEnter();
    LRESULT OnFolderChanged(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    LRESULT OnQueryDragIconMsg(WPARAM wParam, LPARAM lParam);
    void HandleLine(const CString& line);
    void UpdateCaption();

    CComboBox m_levelBox;
    CXTListCtrl m_list;
    CString m_strFolder;
    CString m_strFilterText;
    CString m_strMaxRowsText = "1000";
    CString m_strBaseCaption;
    CString m_strLogFile;
    CString m_strFilter;      // the filter in force (taken on Enter)
    int m_nMaxRows = 1000;
    std::uint64_t m_nReadOffset = 0;
    int m_nSortCol = -1;
    BOOL m_bSortAsc = TRUE;
    HICON m_hIcon = nullptr;
    std::unique_ptr<CFolderWatcher> m_pWatcher;
    DECLARE_MESSAGE_MAP()
};
