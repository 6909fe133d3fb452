#pragma once
// The fill-report bar window inside the strip at the bottom of a main
// frame. It lists the newest order and fill reports of the customer's chosen
// accounts as the broker pushes them (through the grid of
// matchreportgridwnd.h), keeps the accounts' report streams subscribed at
// the message service while the customer is logged in, and opens an
// account's report page on a double click of a row's link. It plays no
// sound and never flashes.
//
// The settings it subscribes by are the main frame's record
// (CMainFrame::GetMatchReportBarData); the settings it draws with are the
// grid's copy, which ApplySettings refreshes. Commands 6262 (show the bar)
// and 6263 (its settings) of its menu go to the main frame.
#include "win32/afxcoll.h"
#include "win32/afxwin.h"

class CMatchReportGridWnd;
class CMatchReportBarData;
class CMsgSymbol;
struct CMatchReportMessage;

inline constexpr UINT ID_MATCHREPORTBAR_SHOW = 6262;
inline constexpr UINT ID_MATCHREPORTBAR_SETTING = 6263;

class CMatchReportBarWnd : public CWnd {
    DECLARE_DYNCREATE(CMatchReportBarWnd)
public:
    enum : UINT { kId = 9232, kMenu = 9420, kColorsMessage = 0x604, kStyleMessage = 0x60B };

    CMatchReportBarWnd();
    ~CMatchReportBarWnd() override;

    // Columns, text height, layout and scroll bar of the grid; makes the
    // window ready for settings.
    void ResetGrid();
    BOOL IsReady() const { return m_ready; }
    // Takes new settings into the grid's copy: subscriptions follow a change
    // of accounts or kinds, the grid re-measures after a font change. TRUE
    // when the lines or the fonts changed. FALSE at once without a grid,
    // settings or before ResetGrid.
    BOOL ApplySettings(CMatchReportBarData* settings);
    int GetRowHeight() const;
    int GetHeaderHeight() const;
    CMatchReportGridWnd* GetGrid() const { return m_grid; }
    const CStringArray& GetMessageIds() const { return m_msgIds; }

    // Login (TRUE) or logout: the streams of the chosen accounts.
    void SubscribeReports(BOOL login);
    // A settings change from `before` to `after`: FALSE when the accounts
    // (as a set) and the kinds are the same; else the rows are emptied and
    // the streams follow the new choice.
    BOOL ResubscribeOnChange(CMatchReportBarData* before, CMatchReportBarData* after);
    // Whether a stream record is one of the bar's: its id is one of the
    // subscribed ids and its key one of the chosen accounts.
    BOOL IsReportForBar(const CString& msgId, const CString& msgKey) const;
    void AddReport(const CMatchReportMessage& message);

    LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenRow(WPARAM wParam, LPARAM lParam);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnEnable(BOOL enable);
    void OnBarSetting();
    void OnUpdateBarSetting(CCmdUI* cmd);
    void OnShowBar();
    void OnUpdateShowBar(CCmdUI* cmd);
    LRESULT OnColorChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CMatchReportBarData* FrameSettings() const;
    void RebuildMessageIds(CUIntArray& kinds, BOOL loggedInOnly);

    CMatchReportGridWnd* m_grid = nullptr;
    BOOL m_ready = FALSE;
    CStringArray m_msgIds;
    BOOL m_enabling = FALSE;
};

// Whether two kind lists differ: another length, or an old kind missing
// from the new list.
BOOL DisTypeListsDiffer(const CUIntArray& before, const CUIntArray& after);

// The address of an account's report page from the configured address
// `pattern`, whose "%s" receives the account.
CString MatchReportPageUrl(const CString& pattern, const CString& account);
