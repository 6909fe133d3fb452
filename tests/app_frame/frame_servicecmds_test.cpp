// The main frame's login-service commands: each window or update command
// reaches the programs of the family with its session code (the version
// check only after a yes), their states while logged out, and the alert
// set-up of the menu symbol and the alert history through the frame manager.
#include "app/managers/qvcmgr.h"
#include "frame_fixture.h"

#include "qvalert/alertdlg.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvs/qvsapi.h"
#include "win32/dlg.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace frametest {
namespace {

// The event types the family window was told, in order.
std::vector<int> g_events;

LRESULT CALLBACK FamilyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_QVS_NOTIFY) {
        char block[512];
        int code = -1;
        if (wp == QVS_NOTIFY_EVENT && QVSGetNotify(lp, block, &code)) {
            std::int32_t type = 0;
            std::memcpy(&type, block, sizeof type);
            g_events.push_back(type);
        }
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

struct StateProbe : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

class FrameServiceCommands : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = FamilyProc;
        wc.lpszClassName = "FrameServiceFamily";
        RegisterClass(&wc);
        family = CreateWindowEx(0, "FrameServiceFamily", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(family);
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSSetNotify(family));
        ASSERT_TRUE(QVSRegister(("FrameService" + std::to_string(getpid())).c_str(), 0));
        g_events.clear();
    }
    void TearDown() override
    {
        QVSPFini();
        QVSFiniData();
        QVSFini();
        if (family)
            DestroyWindow(family);
        FrameTest::TearDown();
    }
    // The events that arrive for a while after a command (run by its
    // handler itself when the command is disabled while logged out).
    std::vector<int> EventsOf(UINT command)
    {
        g_events.clear();
        if (Enabled(command))
            ::SendMessage(hFrame, WM_COMMAND, command, 0);
        else if (command == 6438)
            frame->OnServiceUpdate();
        else
            frame->OnServiceWindowCommand(command);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        return g_events;
    }
    int Enabled(UINT command)
    {
        StateProbe probe;
        probe.m_nID = command;
        frame->OnCmdMsg(command, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe.enabled;
    }
    HWND family = nullptr;
};

TEST_F(FrameServiceCommands, EachCommandReachesTheFamilyWithItsCode)
{
    const struct {
        UINT command;
        int answer;  // to the question of the version check
        std::vector<int> events;
    } cases[] = {
        {6412, IDNO, {6}},  {6413, IDNO, {7}},  {6414, IDNO, {8}},  {6415, IDNO, {9}},
        {6416, IDNO, {10}}, {6417, IDNO, {11}}, {6438, IDNO, {21}}, {6442, IDYES, {22}},
        {6442, IDNO, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        answer = c.answer;
        asked.clear();
        EXPECT_EQ(EventsOf(c.command), c.events);
        if (c.command == 6442) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(37260).GetString());
            EXPECT_EQ(asked[0].type & (MB_YESNO | MB_DEFBUTTON2), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
        } else {
            EXPECT_TRUE(asked.empty());
        }
    }
}

// The commands' own rules; the frame's command gate, which shows only the
// login and connection items while logged out, comes before them.
TEST_F(FrameServiceCommands, WhileLoggedOutTheirRulesOfferOnlyTheAlertAndNetworkWindows)
{
    QVSSetConnState(0);
    const struct {
        UINT command;
        int enabled;
    } cases[] = {{6412, 1}, {6413, 1}, {6414, 0}, {6415, 1}, {6416, 0}, {6417, 0}, {6438, 0}};
    for (const auto& c : cases) {
        StateProbe probe;
        probe.m_nID = c.command;
        if (c.command == 6438)
            frame->OnUpdateServiceUpdate(&probe);
        else
            frame->OnUpdateServiceWindowCommand(&probe);
        EXPECT_EQ(probe.enabled, c.enabled) << c.command;
    }
}

TEST_F(FrameServiceCommands, TheSymbolAlertSetUpTakesTheMenuSymbolAndTheHistoryOpens)
{
    auto alerts = std::make_unique<CQvAlertMgr>(true);
    ASSERT_EQ(alerts->Init(home->str().c_str(), "test", mgrHwnd, ""), 1);
    ASSERT_TRUE(InitTarvelSymbolAlertData(alerts.get()));
    std::string symbolShown;
    UINT shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            shown = e.templateId;
            char text[64] = {};
            ::GetDlgItemText(e.hDlg, qvalert::kSetupSymbol, text, sizeof text);
            symbolShown = text;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    frame->SetMenuSymbol("2330.TW");
    ::SendMessage(hFrame, WM_COMMAND, 6426, 0);
    EXPECT_EQ(shown, qvalert::kSetupDialog);
    EXPECT_EQ(symbolShown.rfind("2330", 0), 0u) << symbolShown;
    EXPECT_TRUE(frame->GetMenuSymbol().IsEmpty()) << "the menu symbol is used once";

    EXPECT_EQ(alerts->GetAlertHistWnd(), nullptr);
    mgr->OnAlertHistory();   // 1931 (offered while connected)
    EXPECT_NE(alerts->GetAlertHistWnd(), nullptr);
    alerts->CloseAlertHistory();
    // The main frame's System menu passes both commands to the frame
    // manager, which offers them while connected.
    ASSERT_EQ(SetPrimaryConnState(2), 1);
    ::SendMessage(hFrame, WM_COMMAND, 1931, 0);
    EXPECT_NE(alerts->GetAlertHistWnd(), nullptr);
    alerts->CloseAlertHistory();
    shown = 0;
    ::SendMessage(hFrame, WM_COMMAND, 1930, 0);
    EXPECT_EQ(shown, qvalert::kSetupDialog);
    SetPrimaryConnState(0);
    alerts.reset();
}

} // namespace
} // namespace frametest
