#pragma once
// The history-download schedule window: on the left a task panel of the
// exchanges with their symbol kinds, on the right the schedule groups of the
// chosen kind with their window, last and next download, status, a menu
// button and a progress bar. A group's menu starts or stops it by hand,
// switches its schedule on or off and changes its window; a button sets the
// windows and policies of many groups at once.
//
// The window owns the one scheduler (histschedule.h) and receives what the
// scheduler and its workers post: progress (0x5A9), a download's end (0x5A7)
// and row refreshes. The frame manager starts the scheduler when the quote
// connection is up, stops it when the connection goes, and shows the window
// on its command 1933.
#include "info/histschedule.h"
#include "info/userdlgs.h"
#include "kit/xtlistctrl.h"
#include "kit/xtptaskpanel.h"
#include "kit/xtresize.h"
#include "win32/ctrl.h"
#include "win32/dlg.h"

#include <memory>
#include <vector>

class CXTButton;
class CQVIconButton;

inline constexpr UINT kHistScheduleTemplate = 379;
inline constexpr UINT kHistTimeTemplate = 380;
inline constexpr UINT kHistBatchTemplate = 381;
inline constexpr UINT kHistGroupMenu = 1944;
inline constexpr UINT kHistMenuButtonBitmap = 97;
inline constexpr UINT kCmdHistRunNow = 1945;
inline constexpr UINT kCmdHistStop = 1946;
inline constexpr UINT kCmdHistSwitchOn = 1947;
inline constexpr UINT kCmdHistSwitchOff = 1948;
inline constexpr UINT kCmdHistChangeWindow = 1949;
inline constexpr UINT kCmdHistBatch = 6664;
inline constexpr UINT kHistRowButtonFirst = 6850;
inline constexpr UINT kHistRowButtonLast = 6899;

// The task panel of the exchanges: a caption toggles its group and runs the
// group's selected link; a link runs.
class CScheduleTaskPanel : public CXTPTaskPanel {
    DECLARE_DYNAMIC(CScheduleTaskPanel)
public:
    void OnLButtonUp(UINT nFlags, CPoint point);

protected:
    DECLARE_MESSAGE_MAP()
};

// A list with a progress bar and a small button embedded in two columns of
// every row; a click on a column header sorts the rows (the bars go with
// their rows).
class CPrgListCtrl : public CSizedListCtrl {
    DECLARE_DYNAMIC(CPrgListCtrl)
public:
    CPrgListCtrl();
    ~CPrgListCtrl() override;

    void SetProgressColumn(int column) { m_nProgressCol = column; }
    void SetButtonColumn(int column) { m_nButtonCol = column; }
    void CreateRowControls();
    void DeleteRowControls();
    void ResetProgress();
    // Mode 1: the bar's range becomes 0..value; otherwise its position.
    void SetProgress(int row, int value, int mode);
    CProgressCtrl* GetBar(int row) const;
    CQVIconButton* GetButton(int row) const;
    int GetRowControlCount() const { return static_cast<int>(m_bars.size()); }
    void PlaceRowControls();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The list also scrolls without a scroll message (keys, type-ahead,
    // a row brought into view): the row controls follow their rows then too.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnDestroy();
    BOOL OnDeleteAllItems(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    DECLARE_MESSAGE_MAP()

private:
    int m_nProgressCol = 1;
    int m_nButtonCol = 0;
    std::vector<std::unique_ptr<CProgressCtrl>> m_bars;
    std::vector<std::unique_ptr<CQVIconButton>> m_buttons;
};

class CHistScheduleDlg : public CXTResizeDialog {
    DECLARE_DYNAMIC(CHistScheduleDlg)
public:
    static constexpr UINT kListId = 6663;
    static constexpr UINT kPanelId = 6662;
    static constexpr int kGroupIdBase = 10060;
    static constexpr int kGroupIdStep = 40;

    CHistScheduleDlg();
    ~CHistScheduleDlg() override;

    // Creates and loads the scheduler when there is none, starts it and
    // creates the window (hidden) under `parent` when it does not exist.
    // `ownConfigFile` names the application's own schedule file, used when
    // the system document cannot be read.
    BOOL StartScheduler(CWnd* parent, const CString& ownConfigFile);
    void StopScheduler();
    void ReloadScheduler(const CString& ownConfigFile);
    CHistScheduler* GetScheduler() const { return m_pScheduler.get(); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The rows of the kind shown: exchange id and kind from a task item id.
    BOOL ShowKind(int exchId, int kind);
    CHistSymbol* GetCurrentKind() const { return m_pCurrent; }
    CPrgListCtrl& GetList() { return m_list; }
    CScheduleTaskPanel& GetPanel() { return m_panel; }
    int FindRow(const CHistSchGroup* group) const;
    // The row texts of a group: 0 name, 1 window, 2 last, 3 next, 4 status.
    static CString RowText(const CHistSchGroup& group, int column);
    // Runs a group menu command on a row (the commands of menu 1944).
    void RunGroupCommand(UINT id, int row);
    BOOL IsGroupCommandEnabled(UINT id, int row) const;

    void OnDestroy();
    void OnClose();
    LRESULT OnTaskPanelNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnDownloadEnded(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshRow(WPARAM wParam, LPARAM lParam);
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBatch();
    void OnRowButton(UINT id);
    void OnUpdateGroupCommand(CCmdUI* pCmdUI);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillTaskPanel();
    void FillGroupList(CHistSymbol* kind);
    void RefreshRow(CHistSchGroup* group, int mode);
    void ShowGroupMenu(int row, CPoint screen);
    int SelectedRow() const;

    CPrgListCtrl m_list;
    std::unique_ptr<CXTButton> m_pBatch;
    std::unique_ptr<CXTButton> m_pClose;
    CScheduleTaskPanel m_panel;
    CHistSymbol* m_pCurrent = nullptr;
    std::unique_ptr<CHistScheduler> m_pScheduler;
};

// The window of one group: from and to within the group's configured window.
class CHistTimeDlg : public CDialog {
public:
    CHistTimeDlg(CHistSchGroup* group, BOOL switchOn, CWnd* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;

    // hour x 100 + minute; TRUE when the window lies in the default window
    // (which may run past midnight), with the times to store.
    static BOOL AcceptWindow(int defStart, int defEnd, int from, int to, int& outFrom, int& outTo);

private:
    CHistSchGroup* m_pGroup;
    BOOL m_bSwitchOn;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
};

// The windows and policies of many groups at once.
class CHistBatchTimeDlg : public CDialog {
public:
    CHistBatchTimeDlg(CHistScheduler* scheduler, CWnd* parent);
    ~CHistBatchTimeDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDefaults();
    void OnTickAll();
    void OnClearAll();

    // The window a ticked group gets for a range (hour x 100 + minute, the
    // end past 2400 when it runs past midnight), as "HH:MM-HH:MM".
    static CString BatchWindow(int defStart, int defEnd, int rangeStart, int rangeEnd);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CHistScheduler* m_pScheduler;
    std::unique_ptr<class CXTCheckListBox> m_pList;
    std::vector<std::unique_ptr<CXTButton>> m_buttons;
    CDateTimeCtrl m_from;
    CDateTimeCtrl m_to;
};
