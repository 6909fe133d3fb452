// The pane frame driven by messages: tab rotation, symbols between the
// panes of a link group and the tabs of a multi-sync area, mode switches.
#include "frame_fixture.h"

#include "common/stock/stockmgr.h"
#include "dizi/multidoctabctrl.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"
#include "common/menu/modehidden.h"
#include "scoped_responder.h"

#include <cstring>
#include <string>
#include <vector>

#include "win32/commctrl.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"

using namespace panetest;

namespace {

// Drives whole pages of test panes by timer ticks, commands and tab notices, and checks what the
// frames, the page records and the document make of them. A symbol can reach a pane in two ways:
// as a message, noted in received, or straight into its settings, seen through Data. Many checks
// depend on telling the two apart. Boxes, dialogs and pop-up menus are answered by responders,
// which must be in place before the command is sent, because the send returns only when the whole
// exchange is over.
constexpr int kTick = 12;   // a test pane mode
constexpr int kOther = 13;  // another test pane mode

// None and One build the same type as a pane's received list, so that whole lists can be compared
// and an extra message fails the test as well as a missing one.
std::vector<std::string> None() { return {}; }
std::vector<std::string> One(const char* s) { return {s}; }

} // namespace

TEST_F(PageFrameTest, ThreeTabsRotateZeroOneTwoZeroAndOneTabStays)
{
    // The first area has something to turn, the second is the control with a single tab.
    OpenPage({AreaSpec{{{kTick, -1}, {kTick, -1}, {kOther, -1}}}, AreaSpec{{{kTick, -1}}}});
    CPaneFrame* three = Frame(0);
    CPaneFrame* one = Frame(1);
    ASSERT_TRUE(three && one);
    ASSERT_EQ(three->GetPaneCount(), 3);
    EXPECT_EQ(three->GetActiveIndex(), 0);
    // Two areas: the zoom button beside the strip; one tab: neither.
    EXPECT_TRUE(three->GetDlgItem(kPaneFrameZoomId)->IsWindowVisible());
    EXPECT_TRUE(three->GetTabStrip()->IsWindowVisible());
    EXPECT_FALSE(one->GetTabStrip()->IsWindowVisible());
    EXPECT_FALSE(one->GetDlgItem(kPaneFrameZoomId)->IsWindowVisible());
    // From tab 0 the ticks lead to 1, then 2, then back to 0.
    for (int expected : {1, 2, 0}) {
        // The tick is sent by hand, so the test neither waits for a real timer nor needs one to
        // run.
        three->SendMessage(WM_TIMER, kPaneFrameRotateTimer, 0);
        EXPECT_EQ(three->GetActiveIndex(), expected);
        EXPECT_EQ(three->GetTabStrip()->GetCurSel(), expected);
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(three->GetPaneWnd(t)->IsWindowVisible() != FALSE, t == expected) << "tab " << t;
        EXPECT_TRUE(three->GetPaneWnd(expected)->IsReady());
    }
    // Command 6261 turns the tabs the same way.
    three->SendMessage(WM_COMMAND, kCmdFrameNextTab, 0);
    // The loop ended on tab 0, so one more step gives 1.
    EXPECT_EQ(three->GetActiveIndex(), 1);

    one->SendMessage(WM_TIMER, kPaneFrameRotateTimer, 0);
    EXPECT_EQ(one->GetActiveIndex(), 0);
}

TEST_F(PageFrameTest, RotationTimerFollowsTheAreaSetting)
{
    OpenPage({AreaSpec{{{kTick, -1}, {kTick, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->GetTabStrip()->IsWindowVisible());
    EXPECT_FALSE(area->GetDlgItem(kPaneFrameZoomId)->IsWindowVisible()) << "a page of one area has no zoom";
    EXPECT_FALSE(area->IsRotating());
    area->SetRotate(TRUE);
    area->SetRotateTime(2);
    area->RestartRotateTimer(TRUE);
    // KillTimer succeeds only if the timer exists. It also removes it, so the check after the
    // second restart cannot be met by a timer left over from this one.
    EXPECT_TRUE(area->KillTimer(kPaneFrameRotateTimer)) << "the timer was running";
    area->SetRotate(FALSE);
    // The same call as before, now with rotation off, so the area's setting alone makes the
    // difference.
    area->RestartRotateTimer(TRUE);
    EXPECT_FALSE(area->KillTimer(kPaneFrameRotateTimer)) << "an area that does not rotate starts no timer";
}

TEST_F(PageFrameTest, SymbolReachesItsGroupAndEveryTabOfAMultiSyncArea)
{
    // Four areas cover the cases: the sender, a plain area and a multi-sync area of group 1, and
    // an area of group 2. The third has the same tabs as the second and differs only in the
    // multi-sync flag.
    AreaSpec sender{{{kTick, 1}}};
    AreaSpec plain{{{kTick, 1}, {kOther, 1}}};
    AreaSpec multi{{{kTick, 1}, {kOther, 1}}, 0, true};
    AreaSpec otherGroup{{{kTick, 2}}};
    OpenPage({sender, plain, multi, otherGroup});
    ASSERT_TRUE(Pane(0, 0) && Pane(1, 0) && Pane(1, 1) && Pane(2, 0) && Pane(2, 1) && Pane(3, 0));

    Pane(0, 0)->SyncSymbol("2330.TW");

    // The sender is expected to get no message back, which would otherwise start the symbol round
    // again.
    EXPECT_EQ(Pane(0, 0)->received, None()) << "the sender";
    EXPECT_EQ(Pane(1, 0)->received, One("2330.TW")) << "active tab of a plain area";
    EXPECT_EQ(Pane(1, 1)->received, None());
    EXPECT_EQ(Data(1, 1)->symbol, "OLD11") << "a hidden tab of a plain area keeps its symbol";
    EXPECT_EQ(Pane(2, 0)->received, One("2330.TW")) << "active tab of a multi-sync area";
    // The hidden tab gets no message, yet its settings change. This is the difference from the
    // active tab, whose own message handler stores the symbol.
    EXPECT_EQ(Pane(2, 1)->received, None());
    EXPECT_EQ(Data(2, 1)->symbol, "2330.TW") << "every tab of a multi-sync area takes it";
    EXPECT_EQ(Frame(2)->GetAreaSymbolText(), "2330.TW");
    EXPECT_EQ(Pane(3, 0)->received, None()) << "another group";
    EXPECT_EQ(Data(3, 0)->symbol, "OLD30");
}

TEST_F(PageFrameTest, OnlyTheActiveTabOfAGroupSpreadsItsSymbol)
{
    OpenPage({AreaSpec{{{kTick, 1}, {kOther, 1}}}, AreaSpec{{{kTick, 1}}}, AreaSpec{{{kTick, -1}}}});
    // Tab 1 is in group 1 like the pane of area 1, so only its being hidden keeps the symbol back.
    Pane(0, 1)->SyncSymbol("1101.TW");
    EXPECT_EQ(Pane(1, 0)->received, None()) << "a hidden tab does not spread";
    Pane(2, 0)->SyncSymbol("1101.TW");
    EXPECT_EQ(Pane(1, 0)->received, None()) << "a pane without a group does not spread";
    // An empty text spreads the pane's own symbol.
    Pane(0, 0)->SyncSymbol("");
    // The list holds one entry, so this also confirms that the two earlier attempts left nothing
    // behind.
    EXPECT_EQ(Pane(1, 0)->received, One("OLD00"));
}

TEST_F(PageFrameTest, PageSymbolGoesToTheActivePaneThenToItsGroup)
{
    // Area 0 is the active one. The first three areas share group 4 and the last, which sends, has
    // no group.
    OpenPage({AreaSpec{{{kTick, 4}}}, AreaSpec{{{kTick, 4}}}, AreaSpec{{{kTick, 4}, {kOther, 4}}, 0, true},
              AreaSpec{{{kTick, -1}}}},
             0);
    // A symbol chosen in a pane without a group still reaches the page's
    // active pane and, through it, the active pane's group.
    Pane(3, 0)->NotifyPageSymbol("2454.TW", FALSE, TRUE, "", -1);
    EXPECT_EQ(Pane(0, 0)->received, One("2454.TW"));
    EXPECT_EQ(Pane(1, 0)->received, One("2454.TW"));
    EXPECT_EQ(Pane(2, 0)->received, One("2454.TW"));
    // Here the hidden tab does get the message, unlike with SyncSymbol above, where only its
    // settings are changed.
    EXPECT_EQ(Pane(2, 1)->received, One("2454.TW")) << "multi-sync areas: every tab";
    EXPECT_EQ(Pane(3, 0)->received, None()) << "the sender";

    Pane(3, 0)->NotifyPageSymbol("", FALSE, TRUE, "", -1);
    // The counts are compared with those after the first call, so 1 means that nothing was added.
    EXPECT_EQ(Pane(0, 0)->received.size(), 1u) << "an empty symbol goes nowhere";
    EXPECT_EQ(Pane(1, 0)->received.size(), 1u);
}

TEST_F(PageFrameTest, TabsOfAMultiSyncAreaShareTheActiveSymbol)
{
    OpenPage({AreaSpec{{{kTick, 3}, {kOther, 3}, {kTick, 5}}, 0, true}});
    CPaneFrame* area = Frame(0);
    // Written straight into the settings, so no message is involved and only ShareActiveSymbol can
    // spread it.
    Data(0, 0)->symbol = "2603.TW";
    // Tab 2 is locked here and is also in group 5. The first step below shows the lock at work,
    // and in the second its group is a further reason to leave it alone.
    Data(0, 2)->locked = TRUE;
    area->ShareActiveSymbol();
    EXPECT_EQ(area->GetAreaSymbolText(), "2603.TW");
    EXPECT_EQ(Data(0, 1)->symbol, "2603.TW");
    EXPECT_EQ(Data(0, 2)->symbol, "OLD02") << "a locked pane keeps its symbol";

    // A group's symbol handed to the frame: the active ready pane by message,
    // the other tabs of the group through their settings, other groups not.
    area->SyncSymbolToTabs("2609.TW", FALSE, nullptr, 3);
    // One entry only: the earlier ShareActiveSymbol sent the active pane no message.
    EXPECT_EQ(Pane(0, 0)->received, One("2609.TW"));
    EXPECT_EQ(Data(0, 1)->symbol, "2609.TW");
    EXPECT_EQ(Data(0, 2)->symbol, "OLD02");
}

// One way of switching modes: the flag passed to SwitchMode, and whether the list is expected to
// go over to the new mode's settings.
struct SwitchCase {
    const char* name;
    BOOL force;
    bool listCarried;
};

class SwitchModeTest : public PageFrameTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchModeTest, SwitchModeKeepsTheSymbol)
{
    OpenPage({AreaSpec{{{kTick, -1}, {kTick, -1}}}});
    CPaneFrame* area = Frame(0);
    CPaneRecord* record = area->GetActivePaneRecord();
    ASSERT_TRUE(record);
    Data(0, 0)->symbol = "2317.TW";
    Data(0, 0)->list.SetData(6, "mine");
    // Settings for the new mode are put into the record beforehand, so that the switch finds test
    // settings and the test can look at them afterwards.
    auto* target = new CTestModeData(kOther);
    record->AddModeData(target, kOther);
    // The handle is kept, not the pane pointer, because the switch destroys that window.
    const HWND before = area->GetPaneWnd(0)->GetSafeHwnd();

    ASSERT_TRUE(area->SwitchMode(kOther, GetParam().force));
    EXPECT_EQ(record->GetModeNo(), kOther);
    CPaneWnd* pane = area->GetPaneWnd(0);
    ASSERT_TRUE(pane);
    EXPECT_NE(pane->GetSafeHwnd(), before);
    EXPECT_FALSE(::IsWindow(before)) << "the old window is gone";
    // The control id follows the mode: 100 + 13 = 113 for the new pane.
    EXPECT_EQ(pane->GetDlgCtrlID(), 100 + kOther);
    EXPECT_TRUE(pane->IsReady());
    EXPECT_TRUE(pane->IsWindowVisible());
    // The symbol goes over in both cases, while the list goes over only when the switch is not
    // forced.
    EXPECT_EQ(target->symbol, "2317.TW");
    EXPECT_EQ(target->list.GetType() == 6 && target->list.GetID() == "mine", GetParam().listCarried);
    EXPECT_TRUE(area->GetShowModeTB());
    EXPECT_EQ(Data(0, 1)->symbol, "OLD01") << "the other tab is untouched";
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Force, SwitchModeTest,
                         ::testing::Values(SwitchCase{"Kept", FALSE, true}, SwitchCase{"Forced", TRUE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameTest, SwitchingToTheSameModeOrOneWithoutPaneChangesNothing)
{
    OpenPage({AreaSpec{{{kTick, -1}}}});
    CPaneFrame* area = Frame(0);
    CPaneWnd* pane = area->GetPaneWnd(0);
    // The current mode counts as success, but the pane must stay the same object and not be made
    // anew.
    EXPECT_TRUE(area->SwitchMode(kTick, FALSE));
    EXPECT_EQ(area->GetPaneWnd(0), pane);
    // Mode 17 has settings but never a pane window.
    EXPECT_FALSE(area->SwitchMode(17, FALSE));
    EXPECT_EQ(area->GetPaneWnd(0), pane);
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kTick);
    // Checked before the command below, so the level 2 found at the end is known to come from it.
    EXPECT_EQ(doc->GetModifiedLevel(), 0);

    // Choosing a mode through the frame's command marks the page changed.
    area->GetActivePaneRecord()->AddModeData(new CTestModeData(kOther), kOther);
    // The first command id stands for mode 1, so mode 13 is the first id plus 12.
    area->SendMessage(WM_COMMAND, kCmdFrameSelectModeFirst - 1 + kOther, 0);
    EXPECT_EQ(area->GetActivePaneRecord()->GetModeNo(), kOther);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
}

TEST_F(PageFrameTest, ModeMenuOffersOnlyModesWithAPaneAndChoosesOne)
{
    OpenPage({AreaSpec{{{kTick, -1}}}});
    CPaneWnd* pane = Frame(0)->GetPaneWnd(0);
    // The menu is handed to the caller, and the smart pointer deletes the object at the end of the
    // test.
    std::unique_ptr<CMenu> menu(pane->BuildModeMenu());
    ASSERT_TRUE(menu);
    std::vector<int> modes;
    // An item's id is 8475 plus its mode, so 8487 turns back into mode 12. The numbers are copied
    // because the menu is destroyed before they are checked.
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        modes.push_back(static_cast<int>(menu->GetMenuItemID(i)) - 8475);
    // The items are those of menu 8475, named as the modes are.
    CString text, name;
    menu->GetMenuString(8475 + kTick, text, MF_BYCOMMAND);
    // Mode names follow the same pattern from 36001, which gives string 36013 for mode 12.
    name.LoadString(36001 + kTick);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text, name);
    EXPECT_EQ(menu->GetMenuState(8475 + 17, MF_BYCOMMAND), static_cast<UINT>(-1)) << "mode 17 is never offered";
    menu->DestroyMenu();
    EXPECT_NE(std::find(modes.begin(), modes.end(), kTick), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), kOther), modes.end());
    for (int mode : modes) {
        EXPECT_TRUE(CPaneFrame::ClassOfMode(mode)) << mode;
        EXPECT_FALSE(IsModeHidden(mode)) << mode;
    }

    UINT offered = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++offered;
        // Answers with item 8488, that is mode 13, as if the user had picked it.
        return 8475 + kOther;
    });
    Frame(0)->GetActivePaneRecord()->AddModeData(new CTestModeData(kOther), kOther);
    // The chosen mode's wizard runs first; Finish takes the mode.
    int wizards = 0;
    auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // Only property sheets are counted and finished. Other dialogs pass without an answer from
        // here.
        if (auto* sheet = dynamic_cast<CPropertySheet*>(ev.dialog)) {
            ++wizards;
            sheet->PressButton(PSBTN_FINISH);
        }
    });
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(10, 10));
    // The lambda refers to the local counter wizards, so the earlier responder is put back as soon
    // as the menu has done its work.
    win32ui::SetDialogResponder(previous);
    EXPECT_EQ(offered, 1u);
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(Frame(0)->GetActivePaneRecord()->GetModeNo(), kOther);

    // An area that turns its tabs offers no menu.
    Frame(0)->SetRotate(TRUE);
    // The switch replaced the pane's window, so the pane must be fetched again. The old pointer
    // may not be used.
    CPaneWnd* now = Frame(0)->GetPaneWnd(0);
    now->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(now->GetSafeHwnd()), MAKELPARAM(10, 10));
    // Still the one menu from before, so the responder was not called a second time.
    EXPECT_EQ(offered, 1u);
    xtpkit::SetPopupBarResponder(nullptr);
}

TEST_F(PageFrameTest, UserListChangeRetypesTheTabsThatUseIt)
{
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}, {kTick, -1}}}});
    Data(0, 0)->list.SetData(6, "mine");
    Data(0, 1)->list.SetData(6, "theirs");
    Data(0, 2)->list.SetData(6, "mine");
    struct Case {
        int change;
        int type;
    };
    // Each pair is a change code and the list type expected after it. For example, code 101 turns
    // type 6 into type 7.
    for (const Case c : {Case{1, 2}, Case{3, 3}, Case{101, 7}, Case{2, 0}}) {
        // The case before has changed the type, and only a list of type 6 named "mine" is a fair
        // start for the next one.
        Data(0, 0)->list.SetData(6, "mine");
        Data(0, 2)->list.SetData(6, "mine");
        // The notice is a two-byte code followed by the list's name with its closing zero: 2 + 4 +
        // 1 = 7 bytes. Copying the bytes avoids writing a 16-bit value through a pointer that may
        // not be aligned.
        unsigned char change[2 + 5] = {};
        const uint16_t type = static_cast<uint16_t>(c.change);
        std::memcpy(change, &type, 2);
        std::memcpy(change + 2, "mine", 5);
        EXPECT_TRUE(Frame(0)->OnSymbolListChanged(change)) << c.change;
        EXPECT_EQ(Data(0, 0)->list.GetType(), c.type) << c.change;
        EXPECT_EQ(Data(0, 2)->list.GetType(), c.type) << c.change;
        // This list has another name and is set only once, before the loop, so a single wrong
        // match would show in this and the later rounds.
        EXPECT_EQ(Data(0, 1)->list.GetType(), 6) << "another list";
    }
}

TEST_F(PageFrameTest, PaneNamesAreMadeUnique)
{
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}}}});
    Frame(0)->GetPaneRecordAt(0)->SetPaneName("A");
    Frame(0)->GetPaneRecordAt(1)->SetPaneName("A(1)");
    CString out;
    // Both "A" and "A(1)" are taken, so the first free number is 2.
    Frame(0)->MakeUniquePaneName("A", out);
    EXPECT_EQ(out, "A(2)");
    Frame(0)->MakeUniquePaneName("B", out);
    // An empty result means that the wanted name can be used as it is. A caller must not take it
    // for the new name.
    EXPECT_TRUE(out.IsEmpty()) << "a free name needs no number";
    EXPECT_TRUE(Frame(0)->IsPaneNameUsed("A(1)", FALSE));
    EXPECT_FALSE(Frame(0)->IsPaneNameUsed("B", FALSE));
}

TEST_F(PageFrameTest, PanesAreRegisteredForNotificationsWhileTheyExist)
{
    ASSERT_TRUE(g_pStockMgr);
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}}}, AreaSpec{{{kTick, -1}}}});
    // The count is taken once the page is open and later ones are compared with it, so windows
    // registered by other parts of the program do not matter.
    const int shown = g_pStockMgr->GetNotifyWndCount();
    // A mode switch trades one registered window for another.
    Frame(1)->GetActivePaneRecord()->AddModeData(new CTestModeData(kOther), kOther);
    ASSERT_TRUE(Frame(1)->SwitchMode(kOther, FALSE));
    EXPECT_EQ(g_pStockMgr->GetNotifyWndCount(), shown);
    // Closing the page unregisters its three panes.
    doc->OnCloseDocument();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(g_pStockMgr->GetNotifyWndCount(), shown - 3);
}

TEST_F(PageFrameTest, PickingATabInTheStripActivatesItAndMarksThePage)
{
    // The page opens with area 1 active, so that picking a tab in area 0 has to change the active
    // area as well.
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}, {kTick, -1}}}, AreaSpec{{{kTick, -1}}}}, 1);
    CPaneFrame* area = Frame(0);
    EXPECT_FALSE(area->IsActiveFrame());
    EXPECT_EQ(doc->GetModifiedLevel(), 0);
    // The strip's own notice is sent with the tab's position, so no mouse click at a screen
    // position is needed.
    area->SendMessage(CMultiDocTabCtrl::kTabSelecting, 2, 0);
    EXPECT_EQ(area->GetActiveIndex(), 2);
    EXPECT_TRUE(area->IsActiveFrame()) << "the picked area becomes the page's active area";
    EXPECT_TRUE(area->GetPaneWnd(2)->IsWindowVisible());
    EXPECT_FALSE(area->GetPaneWnd(0)->IsWindowVisible());
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
}

// Writes the picture of a page of two areas, the first with three tabs, when
// SORVIK_PANE_FRAME_PNG names a file.
TEST_F(PageFrameTest, PictureOfAFrameWithThreeTabs)
{
    // Tab 1 is active from the start. The second area has mode 0, so the page also shows an area
    // without a chosen mode.
    OpenPage({AreaSpec{{{kTick, 2}, {kOther, 2}, {kTick, 2}}, 1}, AreaSpec{{{0, 2}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area && area->GetTabStrip());
    EXPECT_EQ(area->GetTabStrip()->GetItemCount(), 3);
    EXPECT_TRUE(area->GetTabStrip()->IsWindowVisible());
    Data(0, 1)->symbol = "2330.TW";
    // The symbol was changed behind the frame's back, so the tab names must be refreshed by hand.
    area->RefreshTabNames();
    win32ui::PumpPendingMessages();
    if (const char* path = std::getenv("SORVIK_PANE_FRAME_PNG")) {
        // Paints the page and its child windows at once, so the picture does not depend on paint
        // messages still waiting.
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), path));
    }
}

// One answer to the question and what must follow: how many tabs are left and which of them is
// active.
struct CloseCase {
    const char* name;
    int answer;
    int tabsLeft;
    int activeAfter;
};

class CloseTabTest : public PageFrameTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTabTest, ClosingATabAsksFirst)
{
    // The tab to be closed, number 2, is also the active one, so closing it forces the area to
    // choose another.
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}, {kTick, -1}}, 2}});
    CPaneFrame* area = Frame(0);
    std::string question;
    sorvik::test::ScopedResponder responder(win32ui::SetMessageBoxResponder, [&](const win32ui::MessageBoxEvent& box) {
        question = box.text;
        return GetParam().answer;
    });
    // The handle can still be asked about after the window is gone.
    const HWND closing = area->GetPaneWnd(2)->GetSafeHwnd();
    // The notice is answered 1 whether or not the tab is closed, so the result does not tell the
    // two apart.
    EXPECT_EQ(area->SendMessage(CMultiDocTabCtrl::kTabClose, 2, 0), 1);
    responder.Restore();
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(area->GetPaneCount(), GetParam().tabsLeft);
    EXPECT_EQ(area->GetTabStrip()->GetItemCount(), GetParam().tabsLeft);
    // The window side and the page record must agree, or a saved page would not match what is
    // shown.
    EXPECT_EQ(doc->GetPageInfo()->GetArea(0)->m_panes.size(), static_cast<size_t>(GetParam().tabsLeft));
    EXPECT_EQ(area->GetActiveIndex(), GetParam().activeAfter);
    // The window must be gone exactly when a tab was lost, and must still be there after Cancel.
    EXPECT_EQ(::IsWindow(closing) != FALSE, GetParam().tabsLeft == 3);
    EXPECT_TRUE(area->GetActivePaneWnd()->IsWindowVisible());
}

// With OK the three tabs become two and tab 1 takes over. With Cancel there are still three and
// tab 2 stays active.
INSTANTIATE_TEST_SUITE_P(Answers, CloseTabTest,
                         ::testing::Values(CloseCase{"Ok", IDOK, 2, 1}, CloseCase{"Cancel", IDCANCEL, 3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameTest, TheLastTabIsNeverClosed)
{
    OpenPage({AreaSpec{{{kTick, -1}}}});
    // Should a question come up it is answered with OK, so the tab cannot have survived merely
    // because closing was declined.
    sorvik::test::ScopedResponder responder(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK));
    Frame(0)->SendMessage(WM_COMMAND, kCmdFrameDeleteTab, 0);
    responder.Restore();
    EXPECT_EQ(Frame(0)->GetPaneCount(), 1);
}

TEST_F(PageFrameTest, ArrangingRenamingAndRotatingTheTabsOfAnArea)
{
    OpenPage({AreaSpec{{{kTick, -1}, {kOther, -1}, {kTick, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    // The pointers are kept so that the test can follow the same pane and record to their new
    // place.
    CPaneWnd* first = area->GetPaneWnd(0);
    CPaneRecord* firstRecord = area->GetPaneRecordAt(0);
    // The arrangement dialog moves the first tab down and renames it; the
    // windows, the frame's records and the area record follow.
    std::vector<UINT> opened;
    // One responder serves the three dialogs and tells them apart by template id: 217 arranges the
    // tabs, 221 takes a name and 25183 sets the rotation. It stays in place for the rotation
    // command at the end of the test.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            opened.push_back(e.templateId);
            if (e.templateId == 221) {
                ::SetDlgItemText(e.hDlg, 1121, "主圖");
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            } else if (e.templateId == 217) {
                ::SendDlgItemMessage(e.hDlg, 1225, LB_SETCURSEL, 0, 0);
                win32ui::ClickDlgItem(e.hDlg, 1102);
                win32ui::ClickDlgItem(e.hDlg, 1103);
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            } else if (e.templateId == 25183) {
                ::SendDlgItemMessage(e.hDlg, 1178, BM_SETCHECK, BST_UNCHECKED, 0);
                ::SendDlgItemMessage(e.hDlg, 1179, BM_SETCHECK, BST_CHECKED, 0);
                ::SetDlgItemText(e.hDlg, 1121, "7");
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            }
        });
    area->SendMessage(WM_COMMAND, kCmdFrameArrangeTabs, 0);
    // The order shows that the name dialog was opened from the arrangement and not before it.
    EXPECT_EQ(opened, (std::vector<UINT>{217, 221}));
    EXPECT_EQ(area->GetPaneWnd(1), first);
    EXPECT_EQ(area->GetPaneRecordAt(1), firstRecord);
    // The frame's list and the area record are separate, so the move has to be made in both.
    EXPECT_EQ(area->GetAreaRecord()->m_panes[1], firstRecord);
    EXPECT_EQ(firstRecord->GetPaneName(), "主圖");
    EXPECT_EQ(area->GetActiveIndex(), 1) << "the active tab moved with its pane";
    EXPECT_EQ(area->GetTabStrip()->GetItemText(1), "主圖");
    EXPECT_EQ(doc->GetModifiedLevel(), 2);

    // Renaming the active tab to another tab's name is refused (the dialog
    // stays open; the second round cancels it).
    opened.clear();
    // The first tab gets the name that the active tab, now at place 1, will then ask for.
    area->GetPaneRecordAt(0)->SetPaneName("甲");
    const std::string other = "甲";
    int round = 0;
    // Takes the place of the responder above until Restore, which brings the earlier one back for
    // the rotation dialog.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> rename(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            // Only the first dialog is filled in, and later ones are left alone, so the name is
            // not entered twice.
            if (round++)
                return;
            ::SetDlgItemText(e.hDlg, 1121, other.c_str());
            // OK must be refused for the dialog to be still open when Cancel is pressed. Had it
            // been accepted, the record would carry the new name below.
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    area->SendMessage(WM_COMMAND, kCmdFrameRenameTab, 0);
    EXPECT_EQ(firstRecord->GetPaneName(), "主圖");
    rename.Restore();

    // Rotation every 7 seconds: stored in the area and the timer runs.
    area->SendMessage(WM_COMMAND, kCmdFrameRotation, 0);
    EXPECT_TRUE(area->IsRotating());
    EXPECT_EQ(area->GetRotateTime(), 7);
    // Success proves that the timer was running, and it is stopped by the same call.
    EXPECT_TRUE(area->KillTimer(kPaneFrameRotateTimer));
}

TEST_F(PageFrameTest, AddedTabsMultiSyncAndTheStripsMenu)
{
    OpenPage({AreaSpec{{{kTick, 3}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area);
    // A one-tab area shows its strip on demand only.
    EXPECT_FALSE(area->IsTabStripShown());
    area->SendMessage(WM_COMMAND, kCmdFrameShowTabs, 0);
    EXPECT_TRUE(area->IsTabStripShown());
    EXPECT_TRUE(area->GetTabStrip()->IsWindowVisible());
    // The same command hides the strip again, so it is a switch and not a one-way order.
    area->SendMessage(WM_COMMAND, kCmdFrameShowTabs, 0);
    EXPECT_FALSE(area->IsTabStripShown());

    // A new tab comes after the active one, without a mode, in its group.
    area->SendMessage(WM_COMMAND, kCmdFrameAddTab, 0);
    ASSERT_EQ(area->GetPaneCount(), 2);
    EXPECT_EQ(area->GetActiveIndex(), 1);
    CPaneRecord* added = area->GetPaneRecordAt(1);
    EXPECT_EQ(added->GetModeNo(), 0);
    // The group is taken from the active tab, which was opened with SyncID 3.
    EXPECT_EQ(added->GetSyncID(), 3);
    ASSERT_EQ(area->GetAreaRecord()->m_panes.size(), 2u);
    // The same record object must stand in the frame and in the area record, not a copy.
    EXPECT_EQ(area->GetAreaRecord()->m_panes[1], added);
    EXPECT_TRUE(area->GetTabStrip()->IsWindowVisible());
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
    win32ui::PumpPendingMessages();

    // Multi-sync asks first; Cancel keeps it off.
    int answer = IDCANCEL;
    int asked = 0;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes(
        win32ui::SetMessageBoxResponder, [&](const win32ui::MessageBoxEvent&) {
            ++asked;
            return answer;
        });
    area->SendMessage(WM_COMMAND, kCmdFrameMultiSync, 0);
    EXPECT_FALSE(area->IsMultiSync());
    answer = IDOK;
    area->SendMessage(WM_COMMAND, kCmdFrameMultiSync, 0);
    EXPECT_TRUE(area->IsMultiSync());
    // One question for each command, including the one that was cancelled.
    EXPECT_EQ(asked, 2);

    // The strip's menu lists the tabs, then the commands (ids are their
    // places in the menu); choosing the first tab shows it.
    std::vector<std::string> captions;
    std::vector<int> disabled;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            captions.emplace_back(control->GetCaption().GetString());
            if (!control->GetEnabled())
                disabled.push_back(i);
        }
        // A tab's id is its position + 1, so 1 picks the first tab.
        return 1;
    });
    POINT at{4, 4};
    EXPECT_EQ(area->SendMessage(CMultiDocTabCtrl::kTabContextMenu, reinterpret_cast<WPARAM>(&at), 0), 255);
    xtpkit::SetPopupBarResponder(nullptr);
    // The added tab was active until now, so the change to 0 comes from the choice in the menu.
    EXPECT_EQ(area->GetActiveIndex(), 0);
    ASSERT_GE(captions.size(), 4u) << "two tabs and the commands";
    // Places 0 and 1 are the two tabs, which makes place 2 the first command.
    EXPECT_FALSE(captions[2].empty()) << "the add command follows the tabs";
}

TEST_F(PageFrameTest, TheLinkDisplayIsSwitchedForEveryPageButNotWhileZoomed)
{
    OpenPage({AreaSpec{{{kTick, 2}}}, AreaSpec{{{kTick, 2}}}});
    auto* main = dynamic_cast<CMainFrame*>(view->GetMainFrame());
    ASSERT_TRUE(main);
    // The starting value is read and not assumed, so the test works whichever way the display is
    // set.
    const int before = main->GetShowSync();
    view->SendMessage(WM_COMMAND, kCmdPageLinkDisplay, 0);
    EXPECT_EQ(main->GetShowSync(), before ? 0 : 1);
    // Zoomed: the command does nothing.
    ASSERT_TRUE(view->SetZoom(TRUE));
    view->SendMessage(WM_COMMAND, kCmdPageLinkDisplay, 0);
    // The value must be the one left by the first switch, which shows that the command was ignored
    // and not merely undone.
    EXPECT_EQ(main->GetShowSync(), before ? 0 : 1);
    ASSERT_TRUE(view->SetZoom(FALSE));
    view->SendMessage(WM_COMMAND, kCmdPageLinkDisplay, 0);
    // With the zoom off the command works again, and this second switch leads back to the starting
    // value.
    EXPECT_EQ(main->GetShowSync(), before);
}
