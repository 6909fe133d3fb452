#pragma once
// The fill-report pane (mode 14): the customer's order and fill reports as
// the message service pushes them, for the accounts and report kinds of its
// settings (CMatchReportModeData), in the fill-report grid or as a scrolling
// strip. The pane keeps one message-service subscription per pair of message
// id and account, follows the login state, and opens the account's report
// page when a row's link is double-clicked. Its settings command (6115)
// opens the settings sheet; on a system page the chosen accounts are kept in
// the user's MatchReport.xml.
#include "pages/view/panewnd.h"
#include "win32/afxcoll.h"

class CMatchReportModeData;
class CMatchReportPaneGridWnd;
class CMatchReportMarqueeWnd;

class CMatchReportPaneWnd : public CPaneWnd {
    DECLARE_DYNCREATE(CMatchReportPaneWnd)
public:
    enum : UINT { kGridId = 9191, kTickerId = 9194, kMenu = 9220 };

    CMatchReportPaneWnd();
    ~CMatchReportPaneWnd() override;

    CMatchReportModeData* GetSettings() const;
    CMatchReportPaneGridWnd* GetGrid() const { return m_grid; }
    CMatchReportMarqueeWnd* GetTicker() const { return m_ticker; }
    const CStringArray& GetMessageIds() const { return m_msgIds; }

    void InitialUpdate() override;
    void DrawBackground(CDC* pDC) override;
    void DrawContent(CDC* pDC, int scale) override;
    BOOL CanOpenSettings(BOOL proposed) override;
    void OnFontChanged() override;
    // The ticker stands still while the page holds its repaints.
    void HoldRepaint(BOOL hold) override;

    // TRUE: the selected accounts' streams of each kind; FALSE: every
    // account's released.
    void Subscribe(BOOL on);
    BOOL IsOwnNotice(const CString& msgId, const CString& msgKey) const;
    int GetTitleHeight();
    void Layout(int cx, int cy);
    // The view of ShowType: the grid (0) or the running ticker (1).
    void ShowActiveView();
    void RefreshFonts();
    // Takes the settings sheet's record; the subscriptions are redone only
    // when the accounts or the kinds changed. FALSE without settings.
    BOOL ApplySettings(CMatchReportModeData& edited);
    BOOL IsOnSystemPage() const;
    void OnSettings();

    LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSessionNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenFillPage(WPARAM wParam, LPARAM lParam);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnColorChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnReload(WPARAM wParam, LPARAM lParam);
    void OnFontCommand(UINT id);
    void OnUpdateFontCommand(CCmdUI* cmd);
    void OnToggleTitle();
    void OnUpdateToggleTitle(CCmdUI* cmd);
    void OnShowType(UINT id);
    void OnUpdateShowType(CCmdUI* cmd);
    void OnSpeed(UINT id);
    void OnUpdateSpeed(CCmdUI* cmd);
    DECLARE_MESSAGE_MAP()

private:
    void DrawTitle(CDC* dc);
    void RepaintViews();

    CMatchReportPaneGridWnd* m_grid = nullptr;
    CMatchReportMarqueeWnd* m_ticker = nullptr;
    CString m_userName;
    CString m_loginId;
    CStringArray m_msgIds;
};
