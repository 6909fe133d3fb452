// The main frame follows the session's connection events (0x46E, event 18
// "state service-id"): the status bar's connection and trade indicators.
#include "frame_fixture.h"

#include "info/usersettings.h"

#include "app/mainframe/mainstatusbar.h"
#include "qvs/qvsapi.h"
#include "common/base/sysparam.h"

#include <cstring>

namespace frametest {
namespace {

// Sends the frame a relayed event block: the event at 0, its text at 76.
void SendEvent(HWND frame, int kind, const char* text) {
    char block[512] = {};
    const int32_t k = kind;
    std::memcpy(block, &k, sizeof k);
    std::strncpy(block + 76, text, sizeof block - 77);
    ::SendMessage(frame, WM_QVS_NOTIFY, QVS_NOTIFY_EVENT, reinterpret_cast<LPARAM>(block));
}

TEST_F(FrameTest, ConnectionEventsSetTheStatusBarIndicators) {
    CMainStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    CXTPStatusBarPane* connection = bar->FindPane(CMainStatusBar::kPaneConnection);
    CXTPStatusBarPane* trade = bar->FindPane(CMainStatusBar::kPaneTrade);
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(trade, nullptr);
    const CString offTip = CStrUtil::LoadResourceString(43779);
    const CString blinkTip = CStrUtil::LoadResourceString(43780);
    const CString onWords = CStrUtil::LoadResourceString(43778);
    struct Step {
        int kind;
        const char* text;
        const char* connection;  // "on", "off", "blink"; null: unchanged
        int tradeOn;             // 1 on, 0 off, -1 unchanged
    };
    const Step steps[] = {
        {18, "3", "on", -1},          // the session is connected
        {18, "2 ", nullptr, 1},       // logged in (the trade login as the primary one)
        {18, "4", "blink", -1},       // the connection was lost: another server is tried
        {18, "3", "on", -1},          // back
        {18, "2 other", nullptr, -1}, // another trading service than the active one
        {18, "0 other", nullptr, -1},
        {17, "0", nullptr, -1},       // other events change nothing
        {18, "", nullptr, -1},        // nothing readable
        {18, "0", nullptr, 0},        // logged out
        {18, "5", "off", -1},         // no session any more
        {18, "9", "off", -1},         // an unknown state counts as off
    };
    CString lastTip = connection->GetTooltip();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.kind) + " '" + s.text + "'");
        const BOOL tradeBefore = trade->IsEnabled();
        SendEvent(hFrame, s.kind, s.text);
        const CString tip = connection->GetTooltip();
        if (!s.connection) {
            EXPECT_EQ(tip, lastTip);
        } else if (std::strcmp(s.connection, "on") == 0) {
            EXPECT_GE(tip.Find(onWords), 0) << tip.GetString();
            EXPECT_FALSE(bar->IsBlinking());
        } else if (std::strcmp(s.connection, "blink") == 0) {
            EXPECT_EQ(tip, blinkTip);
            EXPECT_TRUE(bar->IsBlinking());
        } else {
            EXPECT_EQ(tip, offTip);
            EXPECT_FALSE(bar->IsBlinking());
        }
        lastTip = tip;
        if (s.tradeOn < 0)
            EXPECT_EQ(trade->IsEnabled(), tradeBefore);
        else
            EXPECT_EQ(trade->IsEnabled(), s.tradeOn ? TRUE : FALSE);
    }
}

// Other notifications than events leave the indicators alone.
TEST_F(FrameTest, OnlyEventNotificationsReachTheIndicators) {
    CMainStatusBar* bar = frame->GetStatusBar();
    CXTPStatusBarPane* connection = bar->FindPane(CMainStatusBar::kPaneConnection);
    const CString before = connection->GetTooltip();
    char block[512] = {};
    const int32_t kind = 18;
    std::memcpy(block, &kind, sizeof kind);
    std::strcpy(block + 76, "3");
    ::SendMessage(hFrame, WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(block));
    ::SendMessage(hFrame, WM_QVS_NOTIFY, QVS_NOTIFY_EVENT, 0);
    EXPECT_EQ(connection->GetTooltip(), before);
}

TEST_F(FrameTest, SessionEventsOfFontsColoursMenusAndPages) {
    // Every window of the frame hears of new fonts (24) and colours (25).
    struct Listener : CWnd {
        int fonts = 0, colours = 0;
        LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
            if (msg == 0x609) ++fonts;
            if (msg == 0x604) ++colours;
            return CWnd::WindowProc(msg, w, l);
        }
    } listener;
    ASSERT_TRUE(listener.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), frame, 0x7F01));
    SendEvent(hFrame, 24, "");
    SendEvent(hFrame, 25, "");
    EXPECT_EQ(listener.fonts, 1);
    EXPECT_EQ(listener.colours, 1);
    // 19 without a text changes nothing; 20 offers the start pages again.
    SendEvent(hFrame, 19, "");
    SendEvent(hFrame, 20, "");
    MSG msg{};
    bool restore = false;
    while (::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        restore = restore || LOWORD(msg.wParam) == 6013;
    EXPECT_TRUE(restore);
    listener.DestroyWindow();
}

TEST_F(FrameTest, StartStepThreeSetsTheNormalModeWithoutLastTVMode) {
    ASSERT_NE(g_pSysParam, nullptr);
    const int kept = g_pSysParam->GetLastTVMode();
    g_pSysParam->SetLastTVMode(0);
    ::SendMessage(hFrame, CMainFrame::kMsgStartStep, 3, 0);
    EXPECT_EQ(frame->GetScreenMode(), 0);
    g_pSysParam->SetLastTVMode(kept);
}

TEST_F(FrameTest, OutsideCommandsWithoutTheirTextAnswerZero) {
    for (WPARAM code : {4, 6, 7, 8}) EXPECT_EQ(::SendMessage(hFrame, 0x40C, code, 0), 0) << code;
    EXPECT_EQ(::SendMessage(hFrame, 0x40C, 3, 0), 1);
    EXPECT_EQ(::SendMessage(hFrame, 0x40C, 9, 0), 1);
}

// The session's title addition stands last in the frame's title.
TEST_F(FrameTest, TitleEndsWithTheSessionsTitleText) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_TRUE(settings);
    settings->TitleSuffix = "";
    const CString plain = frame->ComposeTitle();
    EXPECT_EQ(plain.Right(1), "]");
    settings->TitleSuffix = "A123";
    EXPECT_EQ(frame->ComposeTitle(), plain + " [A123]");
    settings->TitleSuffix = "";
    EXPECT_EQ(frame->ComposeTitle(), plain);
}

// Switching the simplified interface lays the normal screen out again from
// the frame's key of that interface (start-up step 2).
TEST_F(FrameTest, SimplifiedInterfaceSwitchRebindsTheFrameKey) {
    const int before = mgr->IsSimpleMode();
    mgr->SetSimpleMode(1);
    EXPECT_EQ(frame->GetRegistryPath().Right(7), "-Simple") << frame->GetRegistryPath().GetString();
    mgr->SetSimpleMode(0);
    EXPECT_NE(frame->GetRegistryPath().Right(7), "-Simple") << frame->GetRegistryPath().GetString();
    mgr->SetSimpleMode(before);
}

// Code 0 from outside closes the frame, but not while a modal window holds
// one of the frames: the user is told and the frame stays.
TEST_F(FrameTest, OutsideCloseWaitsForAnOpenModalWindow) {
    MSG msg{};
    while (::PeekMessage(&msg, hFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {}
    ::EnableWindow(hFrame, FALSE);
    asked.clear();
    EXPECT_EQ(::SendMessage(hFrame, 0x40C, 0, 0), 1);
    ::EnableWindow(hFrame, TRUE);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(63009).str());
    EXPECT_FALSE(::PeekMessage(&msg, hFrame, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) << "no close asked for";
    EXPECT_TRUE(::IsWindow(hFrame));
    // Without a modal window the frame is asked to close.
    EXPECT_EQ(::SendMessage(hFrame, 0x40C, 0, 0), 1);
    EXPECT_TRUE(::PeekMessage(&msg, hFrame, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(asked.size(), 1u);
}

} // namespace
} // namespace frametest
