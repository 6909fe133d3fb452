// The main frame's login-service commands: each window or update command
// reaches the programs of the family with its session code (the version
// check only after a yes), their states while logged out, and the alert
// set-up of the menu symbol and the alert history through the frame manager;
// the frame's timers, the quote notifications it takes and passes on to its
// command bars, the values its web pages keep per screen, and the settings and
// tools commands it runs itself or through the frame manager.
#include "app/managers/qvcmgr.h"
#include "frame_fixture.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/menubuilder.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "pages/records/pagesetrecord.h"
#include "trade/connection/mgrvt2.h"
#include "zirevu/dbchecker.h"

#include "qvalert/alertdlg.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvs/qvsapi.h"
#include "win32/dlg.h"

#include <cstring>
#include <map>
#include <string>
#include <unistd.h>

namespace frametest {
namespace {

// The event types the family window was told, in order.
std::vector<int> g_events;

// The window procedure behind the fixture's window: it turns WM_QVS_NOTIFY messages into entries
// of g_events, which EventsOf clears and returns. Other kinds of notification are also answered
// with 0, but leave no entry, as does an event whose block QVSGetNotify cannot deliver.
LRESULT CALLBACK FamilyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_QVS_NOTIFY) {
        char block[512];
        int code = -1;
        if (wp == QVS_NOTIFY_EVENT && QVSGetNotify(lp, block, &code)) {
            std::int32_t type = 0;
            // The type is the first 32 bits of the block. Copying the bytes avoids reading a char
            // array through an int pointer, which may be misaligned.
            std::memcpy(&type, block, sizeof type);
            g_events.push_back(type);
        }
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Records what an update handler decides. The start value -1 means that no handler called Enable,
// which is different from 0, disabled.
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
        // A message-only window: it is never shown and gets no broadcasts, but posted and sent
        // messages still reach FamilyProc while the queue is pumped.
        family = CreateWindowEx(0, "FrameServiceFamily", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(family);
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSSetNotify(family));
        // The process id in the name keeps test processes that run at the same time from
        // registering under one name.
        ASSERT_TRUE(QVSRegister(("FrameService" + std::to_string(getpid())).c_str(), 0));
        // Cleared last, so that an event arriving during the set-up is not taken for the result of
        // a command.
        g_events.clear();
    }
    void TearDown() override
    {
        // The service is shut down before the window it notifies is destroyed, and the base
        // fixture, set up first, goes last.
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
        // Only a state of 0 leads to the direct calls below. A command whose state nobody set
        // gives -1, which also counts as true, and is sent as WM_COMMAND.
        if (Enabled(command))
            ::SendMessage(hFrame, WM_COMMAND, command, 0);
        else if (command == 6438)
            frame->OnServiceUpdate();
        else
            frame->OnServiceWindowCommand(command);
        // The condition never becomes true, so the pump runs to its full limit. The case that
        // expects no event needs this wait, because stopping at the first event would not show
        // that none, or no second one, arrives.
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
    // For 6412 to 6417 the event type is the command less 6406: 6412 gives 6 and 6417 gives 11.
    // Commands 6438 and 6442 break that pattern with 21 and 22. The last row repeats 6442 with the
    // answer No and expects an empty list.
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
            // This has to stop the test on a mismatch, since the next lines read asked[0].
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, CStrUtil::LoadResourceString(37260).GetString());
            // The mask keeps just the bits of the two flags, so an icon or other style may be
            // added freely. Both must be present: a Yes/No question whose default button is No.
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
        // The handlers are called directly with a probe instead of through OnCmdMsg, so the answer
        // is the handler's own. Command 6438 has a separate handler; the others share one that
        // tells them apart by m_nID.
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
    // The alert manager must be initialised before it is handed to InitTarvelSymbolAlertData. The
    // test owns it and frees it itself at the end.
    auto alerts = std::make_unique<CQvAlertMgr>(true);
    ASSERT_EQ(alerts->Init(home->str().c_str(), "test", mgrHwnd, ""), 1);
    ASSERT_TRUE(InitTarvelSymbolAlertData(alerts.get()));
    std::string symbolShown;
    UINT shown = 0;
    // The responder runs when a dialog appears. It notes the template and the symbol field, then
    // cancels, without which the modal dialog would keep the SendMessage below from returning.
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
    // A result of 0 from rfind with start position 0 means "begins with", so the dialog may show
    // the symbol with or without its ".TW" ending.
    EXPECT_EQ(symbolShown.rfind("2330", 0), 0u) << symbolShown;
    EXPECT_TRUE(frame->GetMenuSymbol().IsEmpty()) << "the menu symbol is used once";

    // No history window may exist beforehand, otherwise the check after the command would prove
    // nothing. It is closed again after each opening for the same reason.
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
    // Reset so that the set-up dialog seen earlier in this test cannot satisfy the check after
    // command 1930.
    shown = 0;
    ::SendMessage(hFrame, WM_COMMAND, 1930, 0);
    EXPECT_EQ(shown, qvalert::kSetupDialog);
    SetPrimaryConnState(0);
    // Freed while the window mgrHwnd, which it was given in Init, still exists; the fixture's
    // TearDown runs only after the test body.
    alerts.reset();
}

// ---- timers, quote notifications, page values and the frame manager's commands ----

constexpr UINT kMsgQuoteNotify = 0x464;

// What the command bars' windows were sent: the quote notifications and the
// idle updates.
struct BarSpy {
    struct Seen {
        HWND bar;
        WPARAM wParam;
        LPARAM lParam;
    };
    // These members are static because a window procedure is a plain function without an object.
    // All spies therefore share them, and a test should have just one spy alive at a time.
    static inline std::vector<Seen> notes;
    static inline int idleUpdates = 0;
    static inline std::map<HWND, WNDPROC> previous;
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == kMsgQuoteNotify)
            notes.push_back({h, wp, lp});
        if (msg == WM_IDLEUPDATECMDUI)
            ++idleUpdates;
        // Each message goes on to the window's original procedure, so a watched window behaves as
        // it does without the spy.
        return ::CallWindowProc(previous[h], h, msg, wp, lp);
    }
    // Bars without a window are skipped and a null pointer gives an empty list. The windows are
    // kept in GetAt order, which the forwarding test compares with the order of arrival.
    explicit BarSpy(CXTPCommandBars* bars)
    {
        notes.clear();
        idleUpdates = 0;
        for (int i = 0; bars && i < bars->GetCount(); ++i)
            if (CXTPCommandBar* bar = bars->GetAt(i); bar && bar->GetSafeHwnd())
                Watch(bar->GetSafeHwnd());
    }
    // Also the frame's own window (the idle update it sends itself).
    BarSpy(HWND frame, bool)
    {
        idleUpdates = 0;
        Watch(frame);
    }
    void Watch(HWND h)
    {
        // SetWindowLongPtr installs Proc and returns the procedure it replaces, which both Proc
        // and the destructor look up by window handle.
        previous[h] = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        windows.push_back(h);
    }
    // Puts the original procedures back, skipping windows destroyed in the meantime. The map is
    // emptied only after the loop because the loop reads from it.
    ~BarSpy()
    {
        for (HWND h : windows)
            if (::IsWindow(h))
                ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous[h]));
        previous.clear();
    }
    std::vector<HWND> windows;
};

// A changed symbol list: the 16-bit list type, then the list's name.
struct ListRecord {
    std::int16_t type;
    char name[64];
};

ListRecord MakeList(int type, const char* name)
{
    // The record starts zeroed and at most 63 characters are copied, so the name is always
    // terminated, even when a longer one is cut.
    ListRecord r{};
    r.type = static_cast<std::int16_t>(type);
    std::strncpy(r.name, name, sizeof r.name - 1);
    return r;
}

// As with StateProbe, -1 in either field means that no handler set it.
struct CheckProbe : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

class FrameQuoteNotify : public FrameTest {
protected:
    CheckProbe StateOf(UINT id)
    {
        CheckProbe probe;
        probe.m_nID = id;
        probe.m_pOther = frame;
        frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        return probe;
    }
    BOOL Handles(UINT id)
    {
        // With a handler-info structure passed in, MFC's OnCmdMsg only looks the handler up and
        // reports whether there is one. The command itself is not run, so asking has no side
        // effects.
        AFX_CMDHANDLERINFO info{};
        return frame->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
    }
};

TEST_F(FrameQuoteNotify, EveryNotificationGoesOnToEachCommandBarUnchanged)
{
    BarSpy spy(frame->GetCommandBars());
    // Without this check the test would pass emptily if no bar had a window, since zero notes
    // would equal zero windows.
    ASSERT_FALSE(spy.windows.empty());
    ListRecord other = MakeList(2, "");
    // One kind comes with a list record, one with a null record and one with a number that is no
    // pointer at all. The frame must pass on the last two without reading through lParam.
    const struct {
        WPARAM kind;
        LPARAM record;
    } cases[] = {{13, reinterpret_cast<LPARAM>(&other)}, {3, 0}, {99, 1234}};
    for (const auto& c : cases) {
        BarSpy::notes.clear();
        EXPECT_EQ(::SendMessage(hFrame, kMsgQuoteNotify, c.kind, c.record), 0);
        // Exactly one note for each watched window; this also makes the index in the loop below
        // valid.
        ASSERT_EQ(BarSpy::notes.size(), spy.windows.size()) << c.kind;
        for (size_t i = 0; i < spy.windows.size(); ++i) {
            EXPECT_EQ(BarSpy::notes[i].bar, spy.windows[i]) << "in the command bars' order";
            EXPECT_EQ(BarSpy::notes[i].wParam, c.kind);
            EXPECT_EQ(BarSpy::notes[i].lParam, c.record);
        }
    }
}

// The menus are rebuilt (the build forgets the groups it listed before) for
// a reloaded menu configuration and for a changed list a menu shows, not for
// a list no menu shows nor for list types other than 1 and 3.
TEST_F(FrameQuoteNotify, TheMenusAreRebuiltOnlyForTheirConfigurationAndTheirLists)
{
    CMenuBuilder* builder = frame->GetMenuBuilder();
    ASSERT_NE(builder, nullptr);
    // The rows vary one thing at a time: a name no menu shows, a list type of 2, and kind 13 in
    // place of 14 are left alone, while kind 14 with type 1 or 3 rebuilds. Kinds 12 and 16 rebuild
    // with no list named.
    const struct {
        WPARAM kind;
        int type;
        const char* name;
        bool rebuilt;
    } cases[] = {
        {14, 1, "Other", false}, {14, 2, "Shown", false}, {13, 1, "Shown", false},
        {14, 1, "Shown", true},  {14, 3, "Shown", true},  {12, 0, "", true}, {16, 0, "", true},
    };
    for (const auto& c : cases) {
        // The key is a marker, planted anew in each round because a rebuild removes it. In the row
        // {14, 3, "Shown"} the key (3, "Shown") is added, the message names the same list, and the
        // missing key afterwards proves the rebuild. Rows of type 0 use type 1 for the marker.
        builder->AddMenuGroupKey(c.type == 0 ? 1 : c.type, "Shown");
        ListRecord record = MakeList(c.type, c.name);
        ::SendMessage(hFrame, kMsgQuoteNotify, c.kind, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(!builder->HasMenuGroupKey(c.type == 0 ? 1 : c.type, "Shown"), c.rebuilt)
            << c.kind << " " << c.type << " " << c.name;
    }
}

TEST_F(FrameQuoteNotify, PageValuesBelongToTheirScreenAndGoWithTheLogin)
{
    frame->SelectScreen(1, FALSE, FALSE);
    ASSERT_EQ(frame->GetCurrentScreen(), 1);
    frame->SetPageSlot(2, "2330.TW");
    frame->SetPageValue('n', "Market", "TSE");
    CString value;
    frame->GetPageSlot(2, value);
    EXPECT_STREQ(value, "2330.TW");
    frame->GetPageValue('n', "Market", value);
    EXPECT_STREQ(value, "TSE");
    frame->GetPageSlot(1, value);
    EXPECT_TRUE(value.IsEmpty()) << "a slot never set";

    frame->SelectScreen(2, FALSE, FALSE);
    ASSERT_EQ(frame->GetCurrentScreen(), 2);
    frame->GetPageSlot(2, value);
    EXPECT_TRUE(value.IsEmpty()) << "slot 2 of screen 1 is not screen 2's";
    frame->GetPageValue('n', "Market", value);
    EXPECT_TRUE(value.IsEmpty());
    // A full-screen display keeps the screen's values.
    frame->SelectScreen(1, FALSE, FALSE);
    frame->SetScreenMode(1);
    frame->GetPageSlot(2, value);
    EXPECT_STREQ(value, "2330.TW");
    frame->SetScreenMode(0);

    // The login change must drop the values of all screens. Screen 1 is selected again afterwards
    // because its slot 2 held "2330.TW" until now; on screen 2 the slot was empty anyway.
    frame->OnLoginStateChanged(2);
    win32ui::PumpPendingMessages();
    frame->SelectScreen(1, FALSE, FALSE);
    frame->GetPageSlot(2, value);
    EXPECT_TRUE(value.IsEmpty()) << "a new login starts without the old values";
}

TEST_F(FrameQuoteNotify, TheIdleTimerUpdatesTheBarsOnlyWhileASettingsDialogIsOpen)
{
    // The spy sits on the frame's own window, where the idle update sent by the timer handler
    // arrives.
    BarSpy spy(hFrame, true);
    ::SendMessage(hFrame, WM_TIMER, CMainFrame::kIdleTimerId, 0);
    EXPECT_EQ(BarSpy::idleUpdates, 0) << "the application's idle processing does it";
    {
        // The checker counts as an open settings dialog from AddRef until it is destroyed at the
        // end of this block. The last check relies on that.
        CSingleDBChecker dialog;
        dialog.AddRef();
        ::SendMessage(hFrame, WM_TIMER, CMainFrame::kIdleTimerId, 0);
        EXPECT_GT(BarSpy::idleUpdates, 0);
    }
    BarSpy::idleUpdates = 0;
    ::SendMessage(hFrame, WM_TIMER, CMainFrame::kIdleTimerId, 0);
    EXPECT_EQ(BarSpy::idleUpdates, 0);
}

TEST_F(FrameQuoteNotify, TheRestoreTimerAsksForTheLastRunsPages)
{
    MSG msg{};
    // Empties the queue of earlier commands for the frame, so that the one found below can only
    // come from the timer.
    while (::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    ::SendMessage(hFrame, WM_TIMER, CMainFrame::kRestoreTimerId, 0);
    // The timer handler posts the command and does not run it at once, so it is still in the
    // queue. Taking it out with PM_REMOVE also keeps it from being carried out later in the test.
    ASSERT_TRUE(::PeekMessage(&msg, hFrame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(msg.wParam), CMainFrame::kCmdRestorePages);
    EXPECT_EQ(msg.lParam, 0);
}

// 1928 of the frame manager (its System menu) reaches the frame's 6410 and
// 1929 its 6411; each opens its editor once, never beside another settings
// dialog.
TEST_F(FrameQuoteNotify, TheListEditorsOpenOneSettingsDialogAtATime)
{
    // The stock manager of a started program, with its list and title
    // managers (the frame manager deletes it with its window).
    if (!g_pStockMgr)
        g_pStockMgr = new CStockMgr;
    ASSERT_TRUE(g_pStockMgr->Init());
    ASSERT_NE(g_pStockMgr->GetSymbolListMgr(), nullptr);
    ASSERT_NE(g_pStockMgr->GetTitleMgr(), nullptr);
    for (UINT command : {6410u, 6411u}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(Handles(command));
        // Counts the dialogs for one command: 1 after the frame's own command, 2 after the frame
        // manager's, and still 2 when a settings dialog is already open.
        int shown = 0;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                ++shown;
                // If SORVIK_PICS names a folder, the first dialog of each command is also saved
                // there as a picture. The checks do not depend on it.
                if (const char* folder = std::getenv("SORVIK_PICS"); folder && *folder && shown == 1)
                    win32ui::RenderWindowToPng(
                        e.hDlg, (std::string(folder) + "/listeditor-" + std::to_string(command) + ".png").c_str());
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        ::SendMessage(hFrame, WM_COMMAND, command, 0);
        EXPECT_EQ(shown, 1);
        ::SendMessage(mgrHwnd, WM_COMMAND, command == 6410 ? 1928 : 1929, 0);
        EXPECT_EQ(shown, 2) << "the frame manager's command through the active frame";
        // Stands for another open settings dialog. It goes out of scope at the end of each round,
        // so the second command also starts with none open.
        CSingleDBChecker open;
        open.AddRef();
        asked.clear();
        ::SendMessage(hFrame, WM_COMMAND, command, 0);
        EXPECT_EQ(shown, 2) << "another settings dialog is open";
    }
}

TEST_F(FrameQuoteNotify, TheFrameManagersCommandsTakeItsRules)
{
    for (UINT id = 1910; id <= 1919; ++id)
        EXPECT_TRUE(Handles(id)) << id;
    // The switch may start on or off. The test expects the opposite after one command and the
    // first state after two, which also leaves the setting as it was found.
    const int before = StateOf(1910).checked;
    ASSERT_NE(before, -1) << "the frame manager checks its pop-up switch";
    ::SendMessage(hFrame, WM_COMMAND, 1910, 0);
    EXPECT_EQ(StateOf(1910).checked, before ? 0 : 1) << "the switch went to the frame manager";
    ::SendMessage(hFrame, WM_COMMAND, 1910, 0);
    EXPECT_EQ(StateOf(1910).checked, before);
    EXPECT_EQ(StateOf(1915).enabled, -1) << "the frame manager leaves its reserved ids as they are";
}

TEST_F(FrameQuoteNotify, CommandStatesOfTheSettingsAndToolsMenus)
{
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(SetPrimaryConnState(2), 1);
    // The value is saved and put back below, so that the changes made here do not remain in the
    // settings store.
    const int autoPro = settings->AutoPro;
    settings->AutoPro = 0;
    EXPECT_EQ(StateOf(6425).enabled, 1) << "the trading password page while connected";
    settings->AutoPro = 2;
    EXPECT_EQ(StateOf(6425).enabled, 0) << "not with the automatic login";
    settings->AutoPro = autoPro;
    EXPECT_EQ(StateOf(11069).enabled, 0);
    EXPECT_EQ(StateOf(6422).enabled, 1) << "the other-account login follows the primary connection";
    EXPECT_EQ(StateOf(11070).enabled, 1);
    for (UINT id : {7006u, 7007u, 7008u})
        EXPECT_EQ(StateOf(id).enabled, 1) << id;
    // No handler sets a state for 11071, so the probe keeps its -1 although the command does have
    // a handler.
    EXPECT_EQ(StateOf(11071).enabled, -1);
    EXPECT_TRUE(Handles(11071));
    EXPECT_TRUE(Handles(11070));
    EXPECT_TRUE(Handles(6271));
    // The same two commands that were enabled above must now be disabled, which shows that the
    // primary connection decides their state.
    SetPrimaryConnState(0);
    EXPECT_EQ(StateOf(11070).enabled, 0);
    EXPECT_EQ(StateOf(6422).enabled, 0);
}

TEST_F(FrameQuoteNotify, HintTextLockedPageAndLoginQueries)
{
    frame->SetStatusText("Hint");
    // The qualified name calls CFrameWnd's version of GetMessageBar directly, whatever the derived
    // frame classes declare under that name.
    CWnd* bar = frame->CFrameWnd::GetMessageBar();
    ASSERT_NE(bar, nullptr);
    CString shown;
    bar->GetWindowText(shown);
    EXPECT_STREQ(shown, "Hint");

    EXPECT_FALSE(frame->IsActivePagePinned());
    ASSERT_TRUE(frame->NewPageFromLayout("Blank", TRUE));
    win32ui::PumpPendingMessages();
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->IsPageDoc());
    ASSERT_NE(doc->GetPageSet(), nullptr);
    EXPECT_FALSE(frame->IsActivePagePinned());
    doc->GetPageSet()->m_nLock = 1;
    EXPECT_TRUE(frame->IsActivePagePinned());
    doc->GetPageSet()->m_nLock = 0;

    // Both sides are reduced to true or false first, because a BOOL may hold any nonzero value for
    // true.
    EXPECT_EQ(frame->IsLoggedIn() != FALSE, QVSIsLogin() != FALSE);
}

TEST_F(FrameQuoteNotify, TheTradeViewKeepsItsValuesByKeyInTheFrame)
{
    int value = 7;
    EXPECT_FALSE(frame->GetTradeViewValue("ViewTab", value));
    EXPECT_EQ(value, 7) << "a key never set leaves the value";
    frame->SetTradeViewValue("ViewTab", 3);
    frame->SetTradeViewValue("Other", 9);
    ASSERT_TRUE(frame->GetTradeViewValue("ViewTab", value));
    EXPECT_EQ(value, 3);
    // The same store is reached through the interface: the 4 written here replaces the 3 written
    // through the frame.
    ITradePageFrame* page = frame;
    page->SetTradeViewValue("ViewTab", 4);
    ASSERT_TRUE(page->GetTradeViewValue("ViewTab", value));
    EXPECT_EQ(value, 4);
}

// OK in the custom tool bars' sheet saves the bars, changed or not.
TEST_F(FrameQuoteNotify, TheCustomBarsAreSavedAfterOK)
{
    // The same word is planted in the registry and used as the default when reading back. The
    // final check therefore fails both if OK saved nothing and if the value is missing.
    ASSERT_TRUE(frame->GetRegistry().Save("CustomBar0", "Data", "stale"));
    int shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            ++shown;
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    ::SendMessage(hFrame, WM_COMMAND, 6220, 0);
    ASSERT_EQ(shown, 1);
    EXPECT_STRNE(frame->GetRegistry().LoadString("CustomBar0", "Data", "stale"), "stale");
}

// The menu bar's trade button opens the address the broker gives for it.
TEST_F(FrameQuoteNotify, TheTradeButtonOpensTheBrokersAddress)
{
    // The blanks around the address are deliberate input: GetTradeButtonText must return it
    // without them.
    ASSERT_TRUE(QVSSetTradeExtra("<MultiUID>1</MultiUID><TradeButton> module://4 </TradeButton>"));
    EXPECT_STREQ(CMgrVT2::GetTradeButtonText(), "module://4");
    ::SendMessage(hFrame, WM_COMMAND, 6799, 0);
    // The page opens through queued messages, so they are processed before the active document is
    // examined.
    win32ui::PumpPendingMessages();
    CqvDoc* doc = frame->GetActiveDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(std::string(doc->GetUrlText().GetString()).find("module://4"), std::string::npos)
        << doc->GetUrlText().GetString();
    // With no TradeButton element in the text, the button's address must become empty and not keep
    // the previous one.
    QVSSetTradeExtra("<MultiUID>1</MultiUID>");
    EXPECT_TRUE(CMgrVT2::GetTradeButtonText().IsEmpty());
    QVSSetTradeExtra("");
}

} // namespace
} // namespace frametest
