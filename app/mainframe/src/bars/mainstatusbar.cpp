// CMainStatusBar: panes, indicators, clock, timed and idle messages.
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/tradepaneswitch.h"

#include "common/base/appwnd.h"
#include "common/base/appservices.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/qvcmgr.h"
#include "kit/xtpbufferdc.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpimagemanager.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/icon.h"
#include "win32/app.h"
#include "win32/wnddc.h"

#include <set>
#include <string>
#include <vector>

// Shows the main frame's screen tabs, connection indicators and clock in one status bar, and lets
// short timed messages borrow the text pane, id 0. ShowTimedMessage hands the text to a hidden
// child window, which runs the timer and posts kMsgTimedMessage back to the bar, with 0 to begin
// and 1 to end. OnTimedMessage then writes or restores the pane, and a pending flag makes OnPaint
// draw that pane alone. A one-second timer offers the idle message once its deadline has passed.
// The enabled states of the trade and message-service panes are kept in members, because
// OnUpdateCmdUI has to put them back after the base class has run.
IMPLEMENT_DYNAMIC(CStatusMessageWnd, CXTPStatusBarPaneWnd)
IMPLEMENT_DYNAMIC(CMainStatusBar, CXTPStatusBar)

namespace {

constexpr UINT kConnectionMenu = 7015;   // the indicators' context menu
constexpr UINT kIconOn = 7025;       // connected (also the pressed image)
constexpr UINT kIconPartly = 7026;   // some connections up
constexpr UINT kIconOff = 7027;      // not connected
constexpr UINT kBlinkIcons[4] = {159, 160, 161, 162};
constexpr int kIconSize = 16;

// The four frames of the connecting animation, shared by every bar.
const HICON* BlinkIcons() {
    // Loaded on the first call and kept from then on. The handles are shared, so a caller must not
    // destroy them.
    static HICON icons[4] = {};
    static bool loaded = false;
    if (!loaded) {
        for (int i = 0; i < 4; ++i) icons[i] = win32::LoadIconState(kBlinkIcons[i], kIconSize, kIconSize, win32::IconState::Normal);
        loaded = true;
    }
    return icons;
}

HICON Icon(UINT id) { return win32::LoadIconState(id, kIconSize, kIconSize, win32::IconState::Normal); }

// Returns an empty string when the item can't be read. The call is told 127, one less than the
// buffer, and the last byte is zeroed again, so the text stays terminated even when all 127 bytes
// are filled.
CString LoginItem(int item) {
    char buffer[128] = {};
    if (!QVSGetLoginInfo(item, buffer, 127)) return CString();
    buffer[127] = 0;
    return CString(buffer);
}

// One connection of the message service.
struct MessageConnection {
    CString name;
    CString host;
    int port = 0;
    BOOL connected = FALSE;
};

} // namespace

// ---- CStatusMessageWnd ----

BEGIN_MESSAGE_MAP(CStatusMessageWnd, CXTPStatusBarPaneWnd)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CStatusMessageWnd::CreateHidden(CWnd* pBar) {
    return CXTPStatusBarPaneWnd::Create(nullptr, WS_CHILD, CRect(0, 0, 0, 0), pBar, 0);
}

// The notice is posted, not sent, so the bar handles it after ShowTimedMessage has returned. A
// null text is stored as an empty one.
void CStatusMessageWnd::Start(LPCSTR text, int left, int right) {
    m_text = text ? text : "";
    m_left = left;
    m_right = right;
    SetTimer(kTimerId, kShowMs, nullptr);
    m_active = 1;
    if (CWnd* bar = GetParent()) bar->PostMessage(CMainStatusBar::kMsgTimedMessage, 0, 0);
}

// Clearing the pending flag as well matters: left set, it would make the bar's next OnPaint draw
// pane 0 alone instead of the whole bar.
void CStatusMessageWnd::Stop() {
    m_paintPending = 0;
    if (m_active) KillTimer(kTimerId);
    m_active = 0;
    ShowWindow(SW_HIDE);
}

// A window timer repeats until it is killed, so it is stopped on its first tick. m_active stays
// set until the bar handles the posted 1 and calls Stop; until then the message still counts as
// shown.
void CStatusMessageWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimerId) return;
    KillTimer(kTimerId);
    if (CWnd* bar = GetParent()) bar->PostMessage(CMainStatusBar::kMsgTimedMessage, 1, 0);
}

void CStatusMessageWnd::OnSize(UINT nType, int cx, int cy) {
    CXTPStatusBarPaneWnd::OnSize(nType, cx, cy);
    if (m_active) {
        KillTimer(kTimerId);
        m_active = 0;
    }
}

// The timer is killed while the window handle is still valid, before the base class finishes the
// destruction.
void CStatusMessageWnd::OnDestroy() {
    if (m_active) KillTimer(kTimerId);
    m_active = 0;
    CXTPStatusBarPaneWnd::OnDestroy();
}

// ---- CMainStatusBar ----

BEGIN_MESSAGE_MAP(CMainStatusBar, CXTPStatusBar)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_RBUTTONDOWN()
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
    ON_MESSAGE(CMainStatusBar::kMsgTimedMessage, OnTimedMessage)
END_MESSAGE_MAP()

CMainStatusBar::CMainStatusBar() : m_idleDeadline(CTime::GetCurrentTime()) {}

// The children normally go with the bar's window. A handle still set here means one is left over,
// and it is destroyed while its C++ object is still whole.
CMainStatusBar::~CMainStatusBar() {
    if (m_messageWnd.m_hWnd) m_messageWnd.DestroyWindow();
    if (m_tabs.m_hWnd) m_tabs.DestroyWindow();
}

// The pane id doubles as the image id, which is why the callers pass the same id to SetIconIndex.
// The normal image is the one replaced later to show a state; the disabled one is drawn while the
// pane is disabled.
void CMainStatusBar::RegisterPaneIcons(UINT nPaneId, bool withHot) {
    CXTPImageManager* images = GetImageManager();
    images->SetIcon(Icon(kIconOn), nPaneId, CSize(kIconSize, kIconSize), xtpImageNormal);
    images->SetIcon(Icon(kIconOff), nPaneId, CSize(kIconSize, kIconSize), xtpImageDisabled);
    if (withHot) images->SetIcon(Icon(kIconPartly), nPaneId, CSize(kIconSize, kIconSize), xtpImageHot);
}

// FALSE can be returned after the bar's window already exists, when one of the panes or children
// fails. The panes must be set up before the FindPane calls and before AddMessageServicePane,
// which places itself next to the connection pane.
BOOL CMainStatusBar::Create(CWnd* pParentWnd, int nScreens, DWORD dwStyle, UINT nID) {
    if (!CXTPStatusBar::Create(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID)) return FALSE;
    // Left to right. Id 0 is the text pane, which the rest of the class looks up with
    // CommandToIndex(0).
    static const UINT kIndicators[] = {kPaneTabs, 0, kPaneTrade, kPaneConnection, kPaneClock};
    if (!SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) return FALSE;
    if (!m_tabs.Create(0x50000001, CRect(0, 0, 0, 0), this, CScreenTabCtrl::kControlId)) return FALSE;
    if (!m_tabs.CreateScreenTabs(nScreens)) return FALSE;
    CXTPStatusBarPane* message = FindPane(0);
    if (!message) return FALSE;
    message->SetStyle(SBPS_STRETCH | SBPS_NOBORDERS);

    const struct {
        UINT pane;
        UINT text;
        UINT tip;
    } indicators[] = {{kPaneTrade, 38248, 43782}, {kPaneConnection, 38249, 43779}};
    for (const auto& ind : indicators) {
        CXTPStatusBarPane* pane = FindPane(ind.pane);
        if (!pane) return FALSE;
        RegisterPaneIcons(ind.pane, false);
        pane->SetText(CStrUtil::LoadResourceString(ind.text));
        pane->SetIconIndex(static_cast<int>(ind.pane));
        // Both indicators start with a border and disabled. BestFit comes after the text and the
        // icon, so that it can measure both.
        pane->SetStyle((pane->GetStyle() & ~SBPS_NOBORDERS) | SBPS_DISABLED);
        pane->BestFit();
        pane->SetTooltip(CStrUtil::LoadResourceString(ind.tip));
    }
    GetImageManager()->SetIcon(Icon(kIconOn), kPaneConnection, CSize(kIconSize, kIconSize), xtpImagePressed);

    IAppServices* app = GetAppServices();
    if (app && app->UsesTradeLogin()) AddMessageServicePane();

    CXTPStatusBarPane* clock = FindPane(kPaneClock);
    if (!clock) return FALSE;
    // As wide as the widest time in the pane's font.
    clock->SetText(" 88:88:88 ");
    // The measured width is set explicitly before the sample text is cleared, so the pane keeps
    // its room while it is empty.
    clock->BestFit();
    clock->SetWidth(clock->GetWidth());
    clock->SetText("");
    if (!m_messageWnd.CreateHidden(this)) return FALSE;
    // Drives OnIdleTick once a second; the idle periods are therefore kept to about a second.
    m_barTimer = SetTimer(kIdleTimerId, 1000, nullptr);
    EnableToolTips(TRUE);
    return TRUE;
}

// A second call does nothing, as the pane is already there. The pane goes right after the
// connection indicator, or at index -1 when that one isn't found.
void CMainStatusBar::AddMessageServicePane() {
    if (FindPane(kPaneMessageService)) return;
    RegisterPaneIcons(kPaneMessageService, true);
    GetImageManager()->SetIcon(Icon(kIconOn), kPaneMessageService, CSize(kIconSize, kIconSize), xtpImagePressed);
    int at = CommandToIndex(kPaneConnection);
    CXTPStatusBarPane* pane = AddIndicator(kPaneMessageService, at >= 0 ? at + 1 : -1);
    if (!pane) return;
    pane->SetText(CStrUtil::LoadResourceString(38250));
    pane->SetIconIndex(static_cast<int>(kPaneMessageService));
    pane->SetStyle((pane->GetStyle() & ~SBPS_NOBORDERS) | SBPS_DISABLED);
    pane->BestFit();
    // Gives the pane its first real state and tooltip; the null arguments mean that no result is
    // wanted.
    UpdateMessageServiceState(nullptr, nullptr);
}

// Counting starts afresh from now: with 300 the next idle message is due five minutes after this
// call, whatever was left of the old period.
void CMainStatusBar::SetIdlePeriod(int seconds) {
    m_idlePeriod = seconds;
    m_idleDeadline = CTime::GetCurrentTime() + CTimeSpan(seconds);
}

// A fifth of the idle period, but at least 10 seconds: 300 gives 60, while 30 gives 6 and is
// raised to 10.
int CMainStatusBar::ShortInterval() const {
    int s = m_idlePeriod / 5;
    return s < 10 ? 10 : s;
}

// Before the deadline nothing happens. If a message is showing when it passes, the idle message is
// put off by the short interval rather than replacing the one on screen.
void CMainStatusBar::OnIdleTick() {
    CTime now = CTime::GetCurrentTime();
    if (now < m_idleDeadline) return;
    if (IsTimedMessageShown()) {
        m_idleDeadline = now + CTimeSpan(ShortInterval());
        return;
    }
    // Without an id or a text the deadline is left in the past, so the next tick tries again and a
    // message set later appears at once.
    if (m_idleMessageId == 0) return;
    CString text = CStrUtil::LoadResourceString(m_idleMessageId);
    if (text.IsEmpty()) return;
    ShowTimedMessage(text);
    // Moved on even if ShowTimedMessage refused, for example because the bar is hidden; the next
    // try then waits a full period. When a shown message runs out, OnTimedMessage counts the
    // period again from that moment.
    m_idleDeadline = now + CTimeSpan(m_idlePeriod);
}

BOOL CMainStatusBar::IsTimedMessageShown() const { return m_messageWnd.m_hWnd && m_messageWnd.IsActive(); }

// Returns FALSE for a null or empty text, a hidden bar or a missing text pane. TRUE means the
// message has been started; the pane itself changes when the posted notice arrives.
BOOL CMainStatusBar::ShowTimedMessage(LPCSTR text) {
    if (!text || !*text || !IsWindowVisible()) return FALSE;
    // The earlier message is ended first, which kills its timer and restores the idle text, so the
    // new one gets its full time.
    if (IsTimedMessageShown()) HideTimedMessage();
    int index = CommandToIndex(0);
    if (index < 0) return FALSE;
    CRect rc;
    GetItemRect(index, &rc);
    int width = 0;
    {
        // Measured in the bar's own font, since a fresh DC has the system font selected. The old
        // font goes back before the DC is released at the end of the block.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetStatusFont());
        width = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
    }
    m_messageWnd.ShowWindow(SW_SHOWNOACTIVATE);
    m_messageWnd.Start(text, rc.left, rc.left + width);
    return TRUE;
}

LRESULT CMainStatusBar::OnTimedMessage(WPARAM wParam, LPARAM) {
    if (wParam == 0) {
        // The begin notice was posted, so the message may have been ended in the meantime, for
        // example by a resize; the late notice is then dropped.
        if (!m_messageWnd.IsActive()) return 0;
        int index = CommandToIndex(0);
        // Written without a repaint, because the invalidation below brings the one paint that is
        // wanted.
        if (index >= 0 && GetPaneText(index) != m_messageWnd.GetText()) SetPaneText(index, m_messageWnd.GetText(), FALSE);
        m_messageWnd.m_paintPending = 1;
        // Only the message pane is painted for it (OnPaint).
        CRect rc;
        if (index >= 0) GetItemRect(index, &rc);
        // With no pane or an empty rectangle there is nothing to aim at, so the whole bar is
        // invalidated and OnPaint still gets its turn to clear the pending flag.
        if (rc.IsRectEmpty()) Invalidate(FALSE);
        else InvalidateRect(&rc, FALSE);
        return 0;
    }
    HideTimedMessage();
    // The message ran its full time, so the next idle message waits a whole period from now.
    m_idleDeadline = CTime::GetCurrentTime() + CTimeSpan(m_idlePeriod);
    return 0;
}

void CMainStatusBar::OnPaint() {
    if (!m_messageWnd.m_paintPending) {
        CXTPStatusBar::OnPaint();
        return;
    }
    // A timed message: pane 0 alone, through a buffer, over the bar's
    // background.
    CPaintDC dc(this);
    const int index = CommandToIndex(0);
    CRect rc;
    if (index >= 0) GetItemRect(index, &rc);
    if (!rc.IsRectEmpty()) {
        CXTPBufferDC buffer(&dc, rc);
        CDC* pDC = buffer.IsBuffered() ? static_cast<CDC*>(&buffer) : static_cast<CDC*>(&dc);
        if (CXTPPaintManager* pm = GetPaintManager()) pm->FillStatusBar(pDC, this);
        DrawPaneEntry(pDC, index, rc);
    }
    // Good for one paint; the next WM_PAINT goes through the base class again.
    m_messageWnd.m_paintPending = 0;
}

// Stop comes first: DrawPaneEntry shifts pane 0 while a message is active, and the idle text must
// be drawn at the pane's normal left edge.
void CMainStatusBar::HideTimedMessage() {
    m_messageWnd.Stop();
    int index = CommandToIndex(0);
    if (index >= 0) SetPaneText(index, CStrUtil::LoadResourceString(AFX_IDS_IDLEMESSAGE), TRUE);
}

// Ends a message before its time, for a resize or a more important text. The next idle message
// then comes after the short interval instead of the full period.
void CMainStatusBar::EndTimedMessage() {
    if (!m_messageWnd.m_hWnd || !m_messageWnd.IsActive()) return;
    HideTimedMessage();
    m_idleDeadline = CTime::GetCurrentTime() + CTimeSpan(ShortInterval());
}

// While a timed message is up, a null or empty text and the standard idle text are refused with
// -1, so routine idle updates can't wipe it. A different text ends the message and is then set as
// usual.
LRESULT CMainStatusBar::OnSetTextMsg(WPARAM wParam, LPARAM lParam) {
    if (IsTimedMessageShown()) {
        auto text = reinterpret_cast<LPCSTR>(lParam);
        CString idle = CStrUtil::LoadResourceString(AFX_IDS_IDLEMESSAGE);
        if (CommandToIndex(0) < 0 || !text || !*text || idle == text) return -1;
        EndTimedMessage();
    }
    return CXTPStatusBar::OnSetTextMsg(wParam, lParam);
}

// The message is ended before the base class lays out the panes, because its stored left and right
// edges belong to the old layout. The tabs come last, as their test needs the new pane rectangles.
void CMainStatusBar::OnSize(UINT nType, int cx, int cy) {
    EndTimedMessage();
    CXTPStatusBar::OnSize(nType, cx, cy);
    ShowTabsWhenRoom();
}

void CMainStatusBar::ShowTabsWhenRoom() {
    // The kit hides a pane's control while the pane has no room and does not
    // show it again by itself.
    CXTPStatusBarPane* pane = FindPane(kPaneTabs);
    if (!pane || !m_tabs.m_hWnd) return;
    if (pane->IsVisible() && !pane->GetRect().IsRectEmpty() && !m_tabs.IsWindowVisible()) m_tabs.ShowWindow(SW_SHOWNA);
}

void CMainStatusBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kIdleTimerId) {
        OnIdleTick();
    } else if (nIDEvent == kBlinkTimerId) {
        const HICON* icons = BlinkIcons();
        if (CXTPImageManagerIcon* icon = GetImageManager()->GetImage(kPaneConnection)) {
            // The frame replaces the pane's normal image, which stays that way until
            // SetPaneNormalImage loads a steady one.
            icon->SetIcon(icons[m_blinkFrame], xtpImageNormal);
            if (CXTPStatusBarPane* pane = FindPane(kPaneConnection)) pane->Redraw();
        }
        m_blinkFrame = (m_blinkFrame + 1) % 4;
    }
}

// Hiding the message and stopping the timers need the window and its panes, so the base class is
// called last.
void CMainStatusBar::OnDestroy() {
    if (m_barTimer) KillTimer(kIdleTimerId);
    m_barTimer = 0;
    if (IsTimedMessageShown()) HideTimedMessage();
    StopBlinking();
    CXTPStatusBar::OnDestroy();
}

// Leaves the last frame as the pane's image; SetConnectionState sets a steady icon right after
// this call.
void CMainStatusBar::StopBlinking() {
    if (m_blinkTimer) KillTimer(kBlinkTimerId);
    m_blinkTimer = 0;
    m_blinkFrame = 0;
}

// `from` names a state, and that state's icon is loaded again and put in place of the normal
// image. With xtpImageHot the pane shows icon 7026 while enabled. The disabled image is not
// touched.
void CMainStatusBar::SetPaneNormalImage(UINT nPaneId, XTPImageState from) {
    CXTPImageManagerIcon* icon = GetImageManager()->GetImage(nPaneId);
    if (!icon) return;
    // The registered images of the pane (normal may have been replaced).
    HICON source = nullptr;
    switch (from) {
    case xtpImagePressed: source = Icon(kIconOn); break;
    case xtpImageDisabled: source = Icon(kIconOff); break;
    case xtpImageHot: source = Icon(kIconPartly); break;
    default: source = Icon(kIconOn); break;
    }
    icon->SetIcon(source, xtpImageNormal);
    if (CXTPStatusBarPane* pane = FindPane(nPaneId)) pane->Redraw();
}

// States 0 and 5 show the off icon, 4 the connected one, and 6 starts the animation. Another value
// keeps the icon and a running animation as they are and sets the default tooltip. pTip is filled
// even if the pane doesn't exist.
void CMainStatusBar::SetConnectionState(int state, CString* pTip) {
    CString tip = CStrUtil::LoadResourceString(43779);
    CXTPStatusBarPane* pane = FindPane(kPaneConnection);
    if (state == 0 || state == 5) {
        StopBlinking();
        SetPaneNormalImage(kPaneConnection, xtpImageDisabled);
    } else if (state == 4) {
        StopBlinking();
        SetPaneNormalImage(kPaneConnection, xtpImagePressed);
        CString item29 = LoginItem(29);
        if (!item29.IsEmpty()) {
            // Item 30 is preferred in the brackets and item 29 is the fallback; without item 29
            // the tooltip has no brackets at all, whatever item 30 holds.
            CString item30 = LoginItem(30);
            tip.Format("[%s%s] %s", CStrUtil::LoadResourceString(43792).GetString(),
                       (item30.IsEmpty() ? item29 : item30).GetString(), CStrUtil::LoadResourceString(43778).GetString());
        } else {
            tip = CStrUtil::LoadResourceString(43778);
        }
        if (VDRTGetPullState() != 0) tip += "(HTTP)";
    } else if (state == 6) {
        // A repeated state 6 leaves the running animation alone; starting over would throw it back
        // to the first frame on each call.
        if (!m_blinkTimer) {
            if (CXTPImageManagerIcon* icon = GetImageManager()->GetImage(kPaneConnection)) icon->SetIcon(BlinkIcons()[0], xtpImageNormal);
            m_blinkFrame = 0;
            m_blinkTimer = SetTimer(kBlinkTimerId, 200, nullptr);
        }
        tip = CStrUtil::LoadResourceString(43780);
    }
    if (pane) pane->SetTooltip(tip);
    if (pTip) *pTip = tip;
}

// State 1 enables the indicator and 2 disables it; other values, 3 among them, change nothing. The
// result is kept in m_tradeEnabled for OnUpdateCmdUI.
void CMainStatusBar::SetTradeState(int state) {
    if (state == 3) return;
    CXTPStatusBarPane* pane = FindPane(kPaneTrade);
    if (!pane) return;
    if (state == 1) {
        pane->SetTooltip(CStrUtil::LoadResourceString(43781));
        m_tradeEnabled = TRUE;
    } else if (state == 2) {
        pane->SetTooltip(CStrUtil::LoadResourceString(43782));
        m_tradeEnabled = FALSE;
    } else {
        return;
    }
    pane->SetEnabled(m_tradeEnabled);
}

// The state returned is 1 when all connections are up, 2 when there are connections but not all
// are up, and 0 when there are none. With two of three up it is 2 and the pane shows the
// partly-connected icon; with none of three up it is also 2, but the pane is disabled. If the pane
// doesn't exist, neither output is written.
void CMainStatusBar::UpdateMessageServiceState(CString* pTip, int* pState) {
    CXTPStatusBarPane* pane = FindPane(kPaneMessageService);
    if (!pane) return;
    // The message service's channels: the account-query service's and the
    // trading services' (one entry each, in the manager's order).
    std::vector<MessageConnection> connections;
    if (MgrMsg* msg = GetMgrMsg())
        for (const CMsgConnection* c : msg->GetConnections())
            if (c) connections.push_back({c->m_strKey, c->m_strAddress, c->m_nPort, c->m_bConnected ? TRUE : FALSE});
    CString tip = CStrUtil::LoadResourceString(37173) + ":";
    int connected = 0;
    std::set<std::string> listed;
    for (const auto& c : connections) {
        if (c.connected) ++connected;
        CString key;
        key.Format("%s[%s:%d]", c.name.GetString(), c.host.GetString(), c.port);
        // A connection with the same name, host and port is listed once in the tooltip, yet it has
        // already been counted above, so `connected` stays comparable with connections.size().
        if (!listed.insert(key.GetString()).second) continue;
        CString part;
        part.Format("%s-%s ", key.GetString(), CStrUtil::LoadResourceString(c.connected ? 38993 : 38992).GetString());
        tip += part;
    }
    int state = 0;
    if (!connections.empty() && connected == static_cast<int>(connections.size())) {
        SetPaneNormalImage(kPaneMessageService, xtpImagePressed);
        state = 1;
        m_messageServiceEnabled = TRUE;
    } else if (connected > 0) {
        SetPaneNormalImage(kPaneMessageService, xtpImageHot);
        state = 2;
        m_messageServiceEnabled = TRUE;
    } else if (!connections.empty()) {
        // No image is set here: the pane is disabled below, and DrawPaneEntry then uses the
        // disabled image.
        state = 2;
        m_messageServiceEnabled = FALSE;
    } else {
        tip += " " + CStrUtil::LoadResourceString(37377);
        m_messageServiceEnabled = FALSE;
    }
    pane->SetEnabled(m_messageServiceEnabled);
    pane->SetTooltip(tip);
    if (pTip) *pTip = tip;
    if (pState) *pState = state;
}

// A null time means the current one. The spaces around the time match the sample text that fixed
// the pane's width in Create.
void CMainStatusBar::SetClock(const CTime* pTime) {
    CTime t = pTime ? *pTime : CTime::GetCurrentTime();
    int index = CommandToIndex(kPaneClock);
    if (index < 0) return;
    SetPaneText(index, t.Format(" %H:%M:%S "), TRUE);
}

void CMainStatusBar::RepaintControls() {
    // The switch's buttons are its children.
    if (m_tradeSwitch && m_tradeSwitch->m_hWnd)
        m_tradeSwitch->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Gives the text pane the width the other visible panes leave over. With a 1000-pixel bar, inner
// borders of 2 and panes of 100 (text), 200 and 90, room is 997 - 107 - 207 - 97 = 586, and the
// text pane grows from 100 to 686. When the panes don't fit, room is negative and the pane
// shrinks, down to 0.
void CMainStatusBar::UpdateStretchWidth() {
    int index = CommandToIndex(0);
    if (index < 0 || !m_hWnd) return;
    CRect rc;
    GetWindowRect(&rc);
    CRect borders = GetInnerBorders();
    const int border = 1;
    int room = rc.Width() - borders.left - borders.right + border;
    for (int i = 0; i < GetPaneCount(); ++i) {
        CXTPStatusBarPane* pane = GetPane(i);
        if (!pane->IsVisible()) continue;
        room -= GetPaneWidth(i) + border + 6;
    }
    int width = GetPaneWidth(index) + room;
    SetPaneWidth(index, width < 1 ? 0 : width);
}

// The base class runs first because it may disable panes whose ids have no command handler in the
// frame; the lines after it put the right states back.
void CMainStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) {
    CXTPStatusBar::OnUpdateCmdUI(pTarget, bDisableIfNoHandler);
    // The bar's own panes keep their states whatever the frame says.
    for (UINT id : {static_cast<UINT>(kPaneTabs), static_cast<UINT>(kPaneConnection), static_cast<UINT>(kPaneClock)})
        if (CXTPStatusBarPane* pane = FindPane(id)) pane->SetEnabled(TRUE);
    if (CXTPStatusBarPane* pane = FindPane(kPaneTrade)) pane->SetEnabled(m_tradeEnabled);
    if (CXTPStatusBarPane* pane = FindPane(kPaneMessageService)) pane->SetEnabled(m_messageServiceEnabled);
    if (CXTPStatusBarPane* pane = FindPane(kPaneTradeSwitch)) {
        auto* sw = dynamic_cast<CTradePaneSwitchWnd*>(m_tradeSwitch);
        // A null or different window in m_tradeSwitch makes the cast null, which disables the pane
        // just as a switch without a manager does.
        pane->SetEnabled(sw && sw->HasManager());
    }
}

BOOL CMainStatusBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm && nm->idFrom == CScreenTabCtrl::kControlId && nm->code == static_cast<UINT>(TCN_SELCHANGE)) {
        int screen = m_tabs.GetCurrentScreen();
        // A tab change becomes a menu-style command to the parent: screen 2 gives 9452. It is
        // sent, not posted, so the parent has handled it when this returns.
        if (CWnd* owner = GetParent()) owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(9450 + screen), 0);
        if (pResult) *pResult = 1;
        return TRUE;
    }
    // The strip asks before it changes (TCN_SELCHANGING): a non-zero answer
    // would refuse every change, so other notifications keep their default.
    return CXTPStatusBar::OnNotify(wParam, lParam, pResult);
}

void CMainStatusBar::OnRButtonDown(UINT nFlags, CPoint point) {
    // The connection and message-service indicators offer the connection
    // menu; its commands go to the bar's main frame.
    for (int i = 0; i < GetPaneCount(); ++i) {
        CXTPStatusBarPane* pane = GetPane(i);
        const UINT id = pane ? pane->GetID() : 0;
        if (id != kPaneConnection && id != kPaneMessageService) continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (!rc.PtInRect(point)) continue;
        CWnd* frame = GetMainFrameOfWnd(this);
        CMenu menu;
        if (frame && menu.LoadMenu(kConnectionMenu) && menu.GetSubMenu(0)) {
            CPoint at = point;
            // The click comes in the bar's client coordinates, but the menu is placed in screen
            // coordinates.
            ClientToScreen(&at);
            CXTPCommandBars::TrackPopupMenu(menu.GetSubMenu(0), TPM_RIGHTBUTTON, at.x, at.y, frame);
        }
        break;
    }
    CXTPStatusBar::OnRButtonDown(nFlags, point);
}

// The three indicators are drawn here, text first and the icon to its right; other panes go to the
// base class. While a timed message is shown, pane 0 starts no further left than the message's own
// left edge.
void CMainStatusBar::DrawPaneEntry(CDC* pDC, int nIndex, CRect rcItem) {
    CXTPStatusBarPane* pane = GetPane(nIndex);
    if (!pane) return;
    const UINT id = pane->GetID();
    if (id != kPaneConnection && id != kPaneTrade && id != kPaneMessageService) {
        if (id == 0 && IsTimedMessageShown()) rcItem.left = std::max<int>(rcItem.left, m_messageWnd.GetLeft());
        CXTPStatusBar::DrawPaneEntry(pDC, nIndex, rcItem);
        return;
    }
    CRect rc = rcItem;
    if (pane->GetBackgroundColor() != CLR_DEFAULT) {
        CRect fill = rc;
        // Leaves one pixel on each side so the fill doesn't cover the pane's border.
        if (!(pane->GetStyle() & SBPS_NOBORDERS)) fill.DeflateRect(1, 1);
        pDC->FillSolidRect(&fill, pane->GetBackgroundColor());
    }
    CFont* old = pDC->SelectObject(pane->GetTextFont() ? pane->GetTextFont() : GetStatusFont());
    CRect margins = pane->GetMargins();
    rc.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    CString text = pane->GetText();
    CXTPImageManagerIcon* icon = pane->GetImage();
    const BOOL enabled = pane->IsEnabled();
    int textWidth = text.IsEmpty() ? 0 : pDC->GetTextExtent(text).cx;
    int align = pane->GetTextAlignment();
    if (align == DT_RIGHT || align == DT_CENTER) {
        // Text and icon are aligned as one block, with a gap of 2 between them. A 50-pixel text
        // and a 16-pixel icon make 68; centred in 100 pixels, the block moves right by 16. A block
        // too wide for the pane stays at the left edge.
        int content = textWidth + (icon ? icon->GetWidth() + (text.IsEmpty() ? 0 : 2) : 0);
        if (content <= rc.Width()) {
            if (align == DT_RIGHT) rc.left = rc.right - content;
            else rc.left += (rc.Width() - content) / 2;
        }
    }
    // If disabled text isn't drawn, rc.left doesn't move either, so the icon takes the place of
    // the text.
    if (enabled || GetDrawDisabledText()) {
        pDC->SetBkMode(TRANSPARENT);
        COLORREF clr = pane->GetTextColor() != CLR_DEFAULT ? pane->GetTextColor() : GetXtremeColor(COLOR_BTNTEXT);
        if (!enabled) clr = GetXtremeColor(COLOR_GRAYTEXT);
        pDC->SetTextColor(clr);
        CRect rcText = rc;
        pDC->DrawText(text, &rcText, DT_NOPREFIX | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER);
        rc.left += textWidth + 2;
    }
    // The icon is left out when its full width doesn't fit in what the text has left over.
    if (icon && rc.Width() >= icon->GetWidth()) {
        CPoint pt(rc.left, rc.top + (rc.Height() - icon->GetHeight()) / 2);
        icon->Draw(pDC, pt, enabled ? xtpImageNormal : xtpImageDisabled);
    }
    pDC->SelectObject(old);
}

// The base class is asked first, and its hit is passed on with TTF_IDISHWND removed, so that uId
// is read as an id and not as a window handle. Otherwise the pane under the point is the tool,
// with its id as the result. The text pane has no tooltip, and -1 means no tool.
INT_PTR CMainStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    INT_PTR hit = CXTPStatusBar::OnToolHitTest(point, pTI);
    if (hit != -1) {
        if (pTI) pTI->uFlags &= ~TTF_IDISHWND;
        return hit;
    }
    for (int i = 0; i < GetPaneCount(); ++i) {
        CXTPStatusBarPane* pane = GetPane(i);
        if (pane->GetID() == 0) continue;
        CRect rc;
        GetItemRect(i, &rc);
        if (!rc.PtInRect(point)) continue;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = pane->GetID();
            pTI->rect = rc;
            // The text is asked for when the tip is about to show, so a tooltip changed in the
            // meantime is the one displayed.
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return static_cast<INT_PTR>(pane->GetID());
    }
    return -1;
}
