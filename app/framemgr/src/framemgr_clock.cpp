// The frame manager's clock listeners: windows that want a call on every
// fifth timer event of the quote service (the quote grids drop their change
// highlights from it).
#include "app/framemgr/framemgr.h"

#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "info/usersettings.h"
#include "qvalert/symbolalertdata.h"
#include "qvlog/qvlog.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"
#include "win32/timeutil.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr UINT kSessionEndedString = 37381;

// Runs 1, 2, 3, 4, 5, 1, ... with the quote service's timer events; the
// server-time message calls the listeners when it stands at 5.
int g_fiveStep = 0;

constexpr UINT_PTR kMinuteTimer = 1;
constexpr UINT_PTR kWatchdogTimer = 4;
constexpr UINT_PTR kAlertResetTimer = 5;
constexpr UINT kAlertResetMs = 3 * 60 * 1000;

FrameWatchdog g_watchdog;

// Called by the quote service on the thread that pumps it: reports the
// watchdog, counts the event and posts the server time to the frame
// manager's window.
void ClockTimerEvent(void* context, int) {
    for (const CString& line : g_watchdog.Event()) CQVLog("CFrameMgr").Write(QVLOG_INFO, "%s", line.GetString());
    if (g_fiveStep >= 5) g_fiveStep = 0;
    ++g_fiveStep;
    HWND hWnd = static_cast<HWND>(context);
    if (hWnd && ::IsWindow(hWnd))
        ::PostMessage(hWnd, WM_FRAMEMGR_SERVERTIME, static_cast<WPARAM>(VDGetServerDate()),
                      static_cast<LPARAM>(VDGetServerTime()));
}

} // namespace

FrameWatchdog& GetFrameWatchdog() { return g_watchdog; }

void FrameWatchdog::Tick(DWORD now) {
    if (previous == 0) previous = now;
    ++ticks;
    lastInterval = now - previous;
    if (lastInterval > kBusyMs) ++busyTicks;
    previous = now;
}

std::vector<CString> FrameWatchdog::Event() {
    std::vector<CString> lines;
    if (lastInterval >= kStallMs) {
        CString line;
        line.Format("TimerShift equal %u s (record when more than 2 seconds)", static_cast<unsigned>(lastInterval));
        lines.push_back(line);
        lastInterval = 0;
    }
    if (events >= kEventsPerCount) {
        if ((ticks > 0 && busyTicks * 10 > ticks * 3) || ticks < kFewTicks) {
            CString line;
            line.Format("TimerShift WM_TIMER count : %u , WM_TIMER busy count : %u", ticks, busyTicks);
            lines.push_back(line);
        }
        ticks = 0;
        busyTicks = 0;
        events = 0;
    }
    ++events;
    return lines;
}

BOOL RunDailyAlertReset(int hhmmss, ITarvelSymbolAlertData* data, int& done) {
    if (hhmmss < 70000 || hhmmss >= 72000) return FALSE;
    if (hhmmss >= 71000) {
        done = 0;
        return FALSE;
    }
    if (done || !data) return FALSE;
    done = 1;
    data->Reset();
    return TRUE;
}

void CFrameMgr::StartClockTimers() {
    if (!m_hWnd) return;
    IAppServices* app = GetAppServices();
    const int interval = app ? app->GetSettings().nSystemTimeInterval : 200;
    if (interval > 0) SetTimer(kWatchdogTimer, static_cast<UINT>(interval), nullptr);
    SetTimer(kAlertResetTimer, kAlertResetMs, nullptr);
}

void CFrameMgr::OnMinuteTimer() {
    m_nMinuteCounter = (m_nMinuteCounter + 1) % 60;
    ClockTick(m_nMinuteCounter == 0);
}

void CFrameMgr::OnTimeChange() {
    m_nMinuteCounter = 0;
    // The trading services check their trade dates against the new clock.
    if (CMgrVT2* trade = GetMgrVT2())
        trade->RequestTradeDateCheck(CString());
    // The quote library forgets the server time it held.
    VDSetServerTime(-1, -1);
}

void CFrameMgr::OnWatchdogTimer() {
    g_watchdog.Tick(::GetTickCount());
    for (int i = 0; i < GetMainFrameCount(); ++i)
        if (CMainFrame* frame = GetMainFrame(i); frame && frame->GetSafeHwnd()) frame->UpdateWindow();
}

void CFrameMgr::OnAlertResetTimer() {
    const std::time_t now = GetServerTime(FALSE);
    if (now == 0) return;
    const CTime t(now);
    RunDailyAlertReset(t.GetHour() * 10000 + t.GetMinute() * 100 + t.GetSecond(), GetITarvelSymbolAlertDataHandle(),
                       m_nAlertResetDone);
}

namespace {

// Every main frame's status bar clock at `when`.
void SetStatusClocks(const CFrameMgr& mgr, std::time_t when) {
    const CTime time(when);
    for (int i = 0; i < mgr.GetMainFrameCount(); ++i) {
        CMainFrame* frame = mgr.GetMainFrame(i);
        CMainStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
        if (bar && bar->GetSafeHwnd()) bar->SetClock(&time);
    }
}

} // namespace

void CFrameMgr::ClockTick(BOOL minute) {
    if (!m_pServerClock) return;
    m_pServerClock->Update(minute);
    const std::time_t now = GetServerTime(TRUE);
    if (now == 0) return;
    SetStatusClocks(*this, now);
    if (minute) {
        const CTime t(now);
        CheckSessionEnd(t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(),
                        t.GetHour() * 10000 + t.GetMinute() * 100 + t.GetSecond());
    }
}

void CFrameMgr::AddClockListener(IFrameClockListener* listener) {
    if (!listener || HasClockListener(listener)) return;
    m_clockListeners.push_back(listener);
}

void CFrameMgr::RemoveClockListener(IFrameClockListener* listener) {
    if (!listener) return;
    m_clockListeners.erase(std::remove(m_clockListeners.begin(), m_clockListeners.end(), listener),
                           m_clockListeners.end());
}

BOOL CFrameMgr::HasClockListener(IFrameClockListener* listener) const {
    return std::find(m_clockListeners.begin(), m_clockListeners.end(), listener) != m_clockListeners.end();
}

void CFrameMgr::NotifyClockListeners() {
    const std::vector<IFrameClockListener*> listeners = m_clockListeners;
    for (IFrameClockListener* listener : listeners) {
        if (!HasClockListener(listener)) continue;   // removed by an earlier one
        try {
            listener->OnClockTick();
        } catch (...) {
        }
    }
}

BOOL CFrameMgr::StartClockEvents() {
    if (m_nClockEventId != 0) return TRUE;
    if (!m_hWnd) return FALSE;
    if (!m_pServerClock) m_pServerClock = std::make_unique<CServerClock>();
    // The clocks show the server time at once, and a session whose end time
    // has passed ends now rather than at the first event.
    ClockTick(TRUE);
    m_nClockEventId = VDAddTimerEvent(kFrameClockEventMs, &ClockTimerEvent, m_hWnd);
    return m_nClockEventId != 0;
}

void CFrameMgr::StopClockEvents() {
    m_pServerClock.reset();
    if (m_nClockEventId == 0) return;
    VDRemoveTimerEvent(m_nClockEventId);
    m_nClockEventId = 0;
}

BOOL IsSessionEnded(const CString& endText, int date, int time) {
    if (endText.IsEmpty() || date <= 0) return FALSE;
    CString now;
    now.Format("%08d-%06d", date, time);
    return now.Compare(endText) > 0 ? TRUE : FALSE;
}

void CFrameMgr::CheckSessionEnd(int date, int time) {
    CUserSettings* settings = GetUserSettingStore();
    if (!settings || !IsSessionEnded(settings->RightsExpiry(), date, time) || !IsPrimaryConnected()) return;
    // Logged out without a question: the quote connection goes too and the
    // end time is cleared.
    LogoutPrimary(1);
    if (!IsPrimaryConnected()) ShowSessionNotice(CStrUtil::LoadResourceString(kSessionEndedString));
}

LRESULT CFrameMgr::OnServerTime(WPARAM wParam, LPARAM lParam) {
    m_nServerDate = static_cast<int>(wParam);
    m_nServerTime = static_cast<int>(lParam);
    if (g_fiveStep >= 5) NotifyClockListeners();
    // The status bar clocks show the time the message carries.
    if (const std::time_t when = CServerClock::LocalTimeOf(m_nServerDate, m_nServerTime)) SetStatusClocks(*this, when);
    // The session ends at the end time the login gave.
    CheckSessionEnd(m_nServerDate, m_nServerTime);
    return 0;
}
