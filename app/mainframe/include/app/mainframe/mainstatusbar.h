#pragma once
// CMainStatusBar: the main frame's status bar. Left to right: the screen tabs
// (pane 5061), the stretching message pane (0), the trade-pane switch (5068,
// once made), the trade indicator (5075), the connection indicator (5065),
// in trade-login mode the message-service indicator (5076), and the clock
// (5066). It shows timed messages in the message pane for 10 seconds, repeats
// an idle message at a fixed period, and keeps the indicators' icons and tool
// tips in step with the states the frame reports.
#include "app/mainframe/screentabs.h"
#include "common/frame/framestatusbar.h"
#include "kit/xtpstatusbar.h"
#include "win32/timeutil.h"

// Times one message of the bar (10 seconds); the bar paints the text.
class CStatusMessageWnd : public CXTPStatusBarPaneWnd {
    DECLARE_DYNAMIC(CStatusMessageWnd)
public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kShowMs = 10000;

    BOOL CreateHidden(CWnd* pBar);
    // Starts timing a message whose text spans [left, right) of the bar.
    void Start(LPCSTR text, int left, int right);
    // Stops timing (no message).
    void Stop();
    BOOL IsActive() const { return m_active; }
    const CString& GetText() const { return m_text; }
    int GetLeft() const { return m_left; }

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

private:
    CString m_text;
    int m_right = 0;
    int m_left = 0;
    int m_paintPending = 0;
    int m_active = 0;
    friend class CMainStatusBar;
    DECLARE_MESSAGE_MAP()
};

class CMainStatusBar : public CXTPStatusBar, public IFrameStatusBar {
    DECLARE_DYNAMIC(CMainStatusBar)
public:
    enum : UINT {
        kPaneTabs = 5061,
        kPaneConnection = 5065,
        kPaneClock = 5066,
        kPaneTradeSwitch = 5068,
        kPaneTrade = 5075,
        kPaneMessageService = 5076,
    };
    // Posted by the message window: wParam 0 paint the message, 1 it timed out.
    static constexpr UINT kMsgTimedMessage = 0x7E7;
    static constexpr UINT_PTR kIdleTimerId = 1;
    static constexpr UINT_PTR kBlinkTimerId = 2;

    CMainStatusBar();
    ~CMainStatusBar() override;

    BOOL Create(CWnd* pParentWnd, int nScreens, DWORD dwStyle, UINT nID);
    void SetIdlePeriod(int seconds);
    void SetIdleMessageId(UINT nID) { m_idleMessageId = nID; }
    int GetIdlePeriod() const { return m_idlePeriod; }
    CTime GetIdleDeadline() const { return m_idleDeadline; }
    // Connection states 0/5 off, 4 connected, 6 connecting (blinks); the
    // tool tip is copied to *pTip when given.
    void SetConnectionState(int state, CString* pTip = nullptr);
    BOOL IsBlinking() const { return m_blinkTimer != 0; }
    // Trade states 1 connected, 2 not connected (3 changes nothing).
    void SetTradeState(int state) override;
    void UpdateMessageServiceState(CString* pTip, int* pState);
    void AddMessageServicePane();
    // Writes the time (the local time when null) into the clock pane.
    void SetClock(const CTime* pTime = nullptr);
    // Shows a message for 10 seconds; FALSE while the bar is hidden.
    BOOL ShowTimedMessage(LPCSTR text);
    void EndTimedMessage();
    BOOL IsTimedMessageShown() const;
    void RepaintControls();
    // One tick of the idle-message timer (what timer 1 runs every second).
    void OnIdleTick();
    // Gives the message pane the room the other panes leave.
    void UpdateStretchWidth();
    // Shows the screen tabs again once their pane has room.
    void ShowTabsWhenRoom();

    // Screen tabs.
    CScreenTabCtrl& GetScreenTabs() { return m_tabs; }
    int GetScreenKind(int screen) const { return m_tabs.GetScreenKind(screen); }
    int GetCurrentScreen() const { return m_tabs.GetCurrentScreen(); }
    int GetCurrentScreenIndex() const { return m_tabs.GetCurrentScreenIndex(); }
    void SelectScreen(int screen) override { m_tabs.SelectScreen(screen); }
    int FindKindScreen() const { return m_tabs.FindKindScreen(); }
    BOOL AddReportScreenTab() { return m_tabs.AddReportScreenTab(); }
    BOOL RemoveReportScreenTab() { return m_tabs.RemoveReportScreenTab(); }
    BOOL AddExtraScreenTab(int screen) { return m_tabs.AddExtraScreenTab(screen); }
    BOOL RemoveExtraScreenTab(int screen) { return m_tabs.RemoveExtraScreenTab(screen); }
    BOOL SetTabText(int position, LPCSTR text) { return m_tabs.RenameScreenTab(position, text); }
    // The trade-pane switch (not made by the bar itself).
    CWnd* GetTradePaneSwitch() const { return m_tradeSwitch; }
    // The switch window over pane 5068 (CTradePaneSwitchWnd::Create sets it).
    void SetTradePaneSwitch(CWnd* pSwitch) { m_tradeSwitch = pSwitch; }
    // What the switch keeps while it is hidden: whether it is shown, and
    // where the current trade pane and the report pane were and whether
    // they were hidden already when the switch hid them.
    struct TradeSwitchMemory {
        int shown = 1;
        int tradePaneWasHidden = 0;
        int reportPaneWasHidden = 0;
        int tradePaneDirection = 3;
        int reportPaneDirection = 3;
    };
    TradeSwitchMemory& GetTradeSwitchMemory() { return m_switchMemory; }

    void DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;

    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnPaint();
    // A timed message waits to be painted (pane 0 alone).
    BOOL IsMessagePaintPending() const { return m_messageWnd.m_paintPending; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT OnTimedMessage(WPARAM wParam, LPARAM lParam);

    // ---- IFrameStatusBar: the tab of a page's screen takes the page's name
    void NameScreenTab(int screen, const CString& text) override {
        CScreenTabCtrl& tabs = GetScreenTabs();
        if (tabs.GetCurrentScreen() == screen && tabs.GetScreenKind(tabs.GetCurrentScreen()) == 1)
            SetTabText(tabs.GetCurrentScreenIndex(), text);
    }

private:
    void HideTimedMessage();
    void StopBlinking();
    void SetPaneNormalImage(UINT nPaneId, XTPImageState from);
    void RegisterPaneIcons(UINT nPaneId, bool withHot);
    int ShortInterval() const;

    CScreenTabCtrl m_tabs;
    int m_blinkFrame = 0;
    UINT_PTR m_blinkTimer = 0;
    CWnd* m_tradeSwitch = nullptr;
    CStatusMessageWnd m_messageWnd;
    UINT m_idleMessageId = 0;
    int m_idlePeriod = 600;
    UINT_PTR m_barTimer = 0;
    CTime m_idleDeadline;
    TradeSwitchMemory m_switchMemory;
    // Enabled states the indicators were given (kept over idle updates).
    BOOL m_tradeEnabled = FALSE;
    BOOL m_messageServiceEnabled = FALSE;

    DECLARE_MESSAGE_MAP()
};
