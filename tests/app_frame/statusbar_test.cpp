// Main status bar and its screen tabs, on a plain frame that records the
// commands the bar sends it.
#include "app/mainframe/mainstatusbar.h"
#include "app/startup/sorvikapp.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Every command is noted and reported as handled, so none goes on to the frame's own handling. The
// list holds just the low word, the command number.
class OwnerFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

class StatusBarTest : public ::testing::Test {
protected:
    // The edition and its resource loaders come before the status bar, whose captions and tips are
    // read from the string resources. The layout and the pumped messages give the bar and its tabs
    // their places, which the test with the mouse click needs.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app = std::make_unique<CSorvikApp>();
        // Created with new and never deleted here: an MFC frame window deletes itself when its
        // window is destroyed.
        owner = new OwnerFrame;
        ASSERT_TRUE(owner->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
        owner->ShowWindow(SW_SHOW);
        statusBar = std::make_unique<CMainStatusBar>();
        ASSERT_TRUE(bar().Create(owner, 3, 0x50008200, 59393));
        owner->RecalcLayout();
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The bar goes before the frame that is its parent, and the application object outlives
        // both.
        statusBar.reset();
        owner->DestroyWindow();
        win32ui::PumpPendingMessages();
        app.reset();
        home.reset();
    }
    // The tabs from left to right as pairs of screen number and kind, so that one comparison
    // covers number, order and kind.
    std::vector<std::pair<int, int>> Entries() {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < bar().GetScreenTabs().GetEntryCount(); ++i)
            out.emplace_back(bar().GetScreenTabs().GetEntry(i).screen, bar().GetScreenTabs().GetEntry(i).kind);
        return out;
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<CSorvikApp> app;
    OwnerFrame* owner = nullptr;
    std::unique_ptr<CMainStatusBar> statusBar;
    CMainStatusBar& bar() { return *statusBar; }
};

using TabList = std::vector<std::pair<int, int>>;

TEST_F(StatusBarTest, PanesInOrderAndTheTabsOfThreeScreens) {
    std::vector<UINT> ids;
    for (int i = 0; i < bar().GetPaneCount(); ++i) ids.push_back(bar().GetItemID(i));
    EXPECT_EQ(ids, (std::vector<UINT>{5061, 0, 5075, 5065, 5066}));
    // Position and screen number are different things: the fourth tab, index 3, belongs to screen
    // 4. GetItem() takes the position, GetScreenKind() the screen number.
    EXPECT_EQ(Entries(), (TabList{{0, 1}, {1, 1}, {2, 1}, {4, 3}}));
    const CString name = CStrUtil::LoadResourceString(37373);
    EXPECT_STREQ(bar().GetScreenTabs().GetItem(0)->GetCaption().GetString(), (" " + name + " 1 ").GetString());
    EXPECT_STREQ(bar().GetScreenTabs().GetItem(3)->GetCaption().GetString(), CStrUtil::LoadResourceString(38230).GetString());
    EXPECT_EQ(bar().GetCurrentScreen(), 0);
    EXPECT_EQ(bar().GetScreenKind(4), 3);
    // Kind 0 means that there is no tab for the screen.
    EXPECT_EQ(bar().GetScreenKind(3), 0);
    EXPECT_EQ(bar().FindKindScreen(), 4);
}

TEST_F(StatusBarTest, ReportAndExtraTabsFollowTheAccountQueryService) {
    // No account-query service: no report tab; extra tabs once each.
    EXPECT_FALSE(bar().AddReportScreenTab());
    // The return value tells whether a tab was really added or removed. A second 6 is refused as a
    // duplicate, while 8 is refused although it was never there.
    EXPECT_TRUE(bar().AddExtraScreenTab(6));
    EXPECT_FALSE(bar().AddExtraScreenTab(6));
    EXPECT_FALSE(bar().AddExtraScreenTab(8));
    EXPECT_EQ(Entries(), (TabList{{0, 1}, {1, 1}, {2, 1}, {4, 3}, {6, 5}}));
    EXPECT_TRUE(bar().RemoveExtraScreenTab(6));
    EXPECT_FALSE(bar().RemoveExtraScreenTab(6));

    // With the login kind set, the report tab of screen 3 is allowed. It goes between screens 2
    // and 4 and not to the end, so the tabs stay in order of their screen numbers.
    app->SetQueryLoginKind(1);
    EXPECT_TRUE(bar().AddReportScreenTab());
    EXPECT_FALSE(bar().AddReportScreenTab());
    EXPECT_EQ(Entries(), (TabList{{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 3}}));
    EXPECT_TRUE(bar().RemoveReportScreenTab());
    EXPECT_EQ(bar().GetScreenKind(3), 0);
}

TEST_F(StatusBarTest, SelectingSendsTheScreenCommandAndSelectScreenIsQuiet) {
    // Selecting from code changes the tab but sends nothing to the owner; a command sent back from
    // here could make the owner select again. The current screen and an unknown one leave
    // everything as it is.
    bar().SelectScreen(2);
    EXPECT_EQ(bar().GetCurrentScreen(), 2);
    bar().SelectScreen(2);
    bar().SelectScreen(7);   // no such tab
    EXPECT_EQ(bar().GetCurrentScreen(), 2);
    EXPECT_TRUE(owner->commands.empty());

    // A click on the tab of screen 1.
    CXTPTabManagerItem* item = bar().GetScreenTabs().GetItem(1);
    CRect rc = item->GetRect();
    // The middle of the tab's rectangle is sure to hit it; press and release go to the tab window
    // itself.
    const LPARAM at = MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y);
    bar().GetScreenTabs().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    bar().GetScreenTabs().SendMessage(WM_LBUTTONUP, 0, at);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(bar().GetCurrentScreen(), 1);
    // A click sends 9450 plus the screen number, here 9451, and sends it once.
    EXPECT_EQ(owner->commands, (std::vector<UINT>{9450 + 1}));
}

TEST_F(StatusBarTest, RenamedTabKeepsAtMostSixteenBytes) {
    CString caption;
    // Twenty characters of two bytes each make 40 bytes. The cut at 16 leaves eight whole
    // characters and doesn't split one in the middle.
    for (int i = 0; i < 20; ++i) caption += "國";
    ASSERT_TRUE(bar().SetTabText(0, caption));
    CString shown = bar().GetScreenTabs().GetItem(0)->GetCaption();
    EXPECT_EQ(shown, CString("國國國國國國國國"));
    EXPECT_FALSE(bar().SetTabText(9, "x"));
}

TEST_F(StatusBarTest, IdleMessageWaitsWhileATimedMessageShows) {
    // The test sets the clock itself, in microseconds, so five minutes pass without waiting and
    // the deadlines come out exact.
    win32::Clock::SetTestTime(1'800'000'000LL * 1000000);
    bar().SetIdlePeriod(300);
    bar().SetIdleMessageId(43784);
    win32::Clock::Advance(300LL * 1000000);
    bar().OnIdleTick();
    EXPECT_TRUE(bar().IsTimedMessageShown());
    const CTime shownAt = CTime::GetCurrentTime();
    // Showing the idle message sets the next deadline one full period after the present moment.
    EXPECT_EQ((bar().GetIdleDeadline() - shownAt).GetTotalSeconds(), 300);

    // At the next deadline another message is on show: wait 60 seconds more.
    bar().ShowTimedMessage("成交回報：2330 買進 1 張");
    win32::Clock::Advance(300LL * 1000000);
    bar().OnIdleTick();
    // The idle message doesn't push out the one on show, and the retry comes after 60 seconds, not
    // after the whole period of 300.
    EXPECT_EQ((bar().GetIdleDeadline() - CTime::GetCurrentTime()).GetTotalSeconds(), 60);

    // An empty text or the idle text keeps the message; another text ends it.
    bar().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_TRUE(bar().IsTimedMessageShown());
    bar().SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("下單完成"));
    EXPECT_FALSE(bar().IsTimedMessageShown());
    // The test time is shared by the whole process; left in place, it would freeze the clock for
    // the tests that follow.
    win32::Clock::ClearTestTime();
}

// A timed message is painted in its pane alone, once.
TEST_F(StatusBarTest, ATimedMessageIsPaintedOnce) {
    ASSERT_TRUE(bar().ShowTimedMessage("成交回報：2330 買進 1 張"));
    EXPECT_FALSE(bar().IsMessagePaintPending()) << "asked for by a posted message";
    // Pumping delivers the posted request, and UpdateWindow() then paints what is invalid at once,
    // so the flag is read after the painting.
    win32ui::PumpPendingMessages();
    bar().UpdateWindow();
    EXPECT_FALSE(bar().IsMessagePaintPending()) << "painted";
    // Painting must not use up the text: the pane still has it, and the message still counts as
    // shown.
    EXPECT_STREQ(bar().GetPaneText(bar().CommandToIndex(0)).GetString(), "成交回報：2330 買進 1 張");
    EXPECT_TRUE(bar().IsTimedMessageShown());
}

TEST_F(StatusBarTest, ConnectionStateBlinksOnceAndStops) {
    CString tip;
    bar().SetConnectionState(6, &tip);
    EXPECT_TRUE(bar().IsBlinking());
    EXPECT_STREQ(tip.GetString(), CStrUtil::LoadResourceString(43780).GetString());
    // The same state again must not stop the blinking. The tip pointer may be left out when the
    // caller doesn't need the text.
    bar().SetConnectionState(6);
    EXPECT_TRUE(bar().IsBlinking());
    bar().SetConnectionState(4, &tip);
    EXPECT_FALSE(bar().IsBlinking());
    bar().SetConnectionState(0, &tip);
    EXPECT_STREQ(tip.GetString(), CStrUtil::LoadResourceString(43779).GetString());
}

TEST_F(StatusBarTest, TradeIndicatorFollowsTheTradeState) {
    struct Step {
        int state;
        BOOL enabled;
        UINT tip;
    };
    // State 3 changes nothing by itself: after 1 the pane stays enabled with tip 43781, after 2 it
    // stays disabled with tip 43782. The order of the steps is therefore part of the test.
    const Step steps[] = {{1, TRUE, 43781}, {3, TRUE, 43781}, {2, FALSE, 43782}, {3, FALSE, 43782}, {1, TRUE, 43781}};
    CXTPStatusBarPane* pane = bar().FindPane(CMainStatusBar::kPaneTrade);
    ASSERT_NE(pane, nullptr);
    for (const Step& step : steps) {
        bar().SetTradeState(step.state);
        EXPECT_EQ(pane->IsEnabled(), step.enabled) << "state " << step.state;
        EXPECT_STREQ(pane->GetTooltip().GetString(), CStrUtil::LoadResourceString(step.tip).GetString());
    }
}

TEST_F(StatusBarTest, MessageServicePaneWithoutConnections) {
    CString tip;
    // -1 is a value the update doesn't give here, so it shows that the output is left untouched as
    // long as there is no pane.
    int state = -1;
    bar().UpdateMessageServiceState(&tip, &state);   // no pane yet: nothing
    EXPECT_EQ(state, -1);
    bar().AddMessageServicePane();
    // The pane goes directly after the connection pane, so the positions of the panes behind it
    // move; look them up by command, not by a fixed index.
    EXPECT_EQ(bar().CommandToIndex(CMainStatusBar::kPaneMessageService), bar().CommandToIndex(CMainStatusBar::kPaneConnection) + 1);
    bar().UpdateMessageServiceState(&tip, &state);
    EXPECT_EQ(state, 0);
    EXPECT_STREQ(tip.GetString(),
                 (CStrUtil::LoadResourceString(37173) + ": " + CStrUtil::LoadResourceString(37377)).GetString());
    EXPECT_FALSE(bar().FindPane(CMainStatusBar::kPaneMessageService)->IsEnabled());
}

TEST_F(StatusBarTest, ClockShowsTheGivenTimeInItsOwnWidth) {
    // One-digit hour, minute and second show that each part is filled up to two digits.
    const CTime t(2026, 12, 17, 9, 5, 7);
    bar().SetClock(&t);
    const int index = bar().CommandToIndex(5066);
    EXPECT_STREQ(bar().GetPaneText(index).GetString(), " 09:05:07 ");
    EXPECT_GT(bar().GetPaneWidth(index), 30);
}

} // namespace
