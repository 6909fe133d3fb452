// The frame manager's clock listeners: windows that want a call on every
// fifth timer event of the quote service (the quote grids drop their change
// highlights from it).
#include "app/framemgr/framemgr.h"

#include "app/startup/qvcmgr.h"
#include "info/usersettings.h"
#include "quote/vdapi.h"
#include "resources/strings.h"

#include <algorithm>

namespace {

constexpr UINT kSessionEndedString = 37381;

// Runs 1, 2, 3, 4, 5, 1, ... with the quote service's timer events; the
// server-time message calls the listeners when it stands at 5.
int g_fiveStep = 0;

// Called by the quote service on the thread that pumps it: counts the event
// and posts the server time to the frame manager's window.
void ClockTimerEvent(void* context, int) {
    if (g_fiveStep >= 5) g_fiveStep = 0;
    ++g_fiveStep;
    HWND hWnd = static_cast<HWND>(context);
    if (hWnd && ::IsWindow(hWnd))
        ::PostMessage(hWnd, WM_FRAMEMGR_SERVERTIME, static_cast<WPARAM>(VDGetServerDate()),
                      static_cast<LPARAM>(VDGetServerTime()));
}

} // namespace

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
    m_nClockEventId = VDAddTimerEvent(kFrameClockEventMs, &ClockTimerEvent, m_hWnd);
    return m_nClockEventId != 0;
}

void CFrameMgr::StopClockEvents() {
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
    // The session ends at the end time the login gave.
    CheckSessionEnd(m_nServerDate, m_nServerTime);
    return 0;
}
