// The split page view: paging through the list, the symbol slots of both
// variants, the sub-chart cycle, the settings text; the view opened from the
// quote menu's page on the simulated market, its keys and symbol messages;
// the settings sheet.
#include "frame_fixture.h"
#include "../common_grid/quote_market.h"

#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "common/base/qvcpathmgr.h"
#include "app/mainframe/splitpagedlg.h"
#include "app/mainframe/splitpageview.h"
#include "common/paint/fontmgr.h"
#include "common/stock/stocklist.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "dizi/qvmodeicon.h"
#include "pages/records/pagerecord.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/panewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvrcfile/qvrcfile.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace frametest {
namespace {

// One call of StepBase(): the start of the group on show, the length of the list, the group size,
// the direction and the start expected afterwards.
struct StepCase {
    int base, count, step;
    BOOL forward;
    int expected;
};

TEST(SplitPageView, StepsThroughTheListByGroups) {
    // With 10 entries in groups of 4 the starts are 0, 4 and 8. Forward from 8 would give 12, past
    // the end, so it wraps to 0. Back from 0 goes to the start of the last group, (10 - 1) / 4 * 4
    // = 8, and with exactly 8 entries to 4, not to an empty group at 8. An empty list or a step of
    // 0 leaves the base as it was, and a list shorter than one group stays at 0.
    const StepCase cases[] = {
        {0, 10, 4, TRUE, 4},  {4, 10, 4, TRUE, 8},  {8, 10, 4, TRUE, 0},  {0, 10, 4, FALSE, 8},
        {8, 10, 4, FALSE, 4}, {0, 8, 4, FALSE, 4},  {4, 8, 4, TRUE, 0},   {0, 12, 7, TRUE, 7},
        {7, 12, 7, TRUE, 0},  {0, 12, 7, FALSE, 7}, {3, 0, 4, TRUE, 3},   {3, 10, 0, FALSE, 3},
        {0, 2, 3, FALSE, 0},
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(CSplitPageView::StepBase(c.base, c.count, c.step, c.forward), c.expected)
            << c.base << " of " << c.count << " by " << c.step << (c.forward ? " forward" : " back");
}

TEST(SplitPageView, SlotsAndListIndexes) {
    // The plain view: each area its own slot; from N on the same symbols again.
    for (int a = 0; a < 6; ++a) EXPECT_EQ(CSplitPageView::SlotOfArea(a, FALSE), a);
    // Three symbols from base 5: the index is the base plus the slot modulo 3, so slot 4 gives 5 +
    // 4 % 3 = 6, the symbol of slot 1.
    const int plain[6] = {5, 6, 7, 5, 6, 7};
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(CSplitPageView::ListIndexOfSlot(slot, 3, 5, FALSE), plain[slot]);
    // The special variant: areas 3 and 4 hold no symbol, the others slots 0,1,2,3,6,5,4.
    const int slotOfArea[9] = {0, 1, 2, -1, -1, 3, 6, 5, 4};
    // The last row runs backwards: area 6 takes slot 6 and area 8 takes slot 4. The -1 of areas 3
    // and 4 is no list position and must not be added to a base.
    for (int a = 0; a < 9; ++a) EXPECT_EQ(CSplitPageView::SlotOfArea(a, TRUE), slotOfArea[a]) << a;
    // The variant has seven slots for its nine areas, so no slot wraps although N is 9: slot 6
    // from base 7 is entry 13.
    for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(CSplitPageView::ListIndexOfSlot(slot, 9, 7, TRUE), 7 + slot);
}

// The sub-chart kinds form a ring in an order of their own, not by number, so the cases pick the
// places where the next kind is not simply one higher, and both ends of the ring.
TEST(SplitPageView, SubChartKindsCycleAndCountsMapToTemplates) {
    struct Cycle {
        int kind;
        BOOL forward;
        int next;
    } const cycles[] = {{1, TRUE, 2}, {3, TRUE, 30}, {30, TRUE, 37}, {37, TRUE, 4}, {21, TRUE, 31},
                        {31, TRUE, 1}, {1, FALSE, 31}, {4, FALSE, 37}, {39, TRUE, 0}, {0, FALSE, 0}};
    // 31 is the last kind and leads to 1, and going back from 1 gives 31 again. 39 and 0 are not
    // in the ring, and a kind outside it gives 0 in either direction.
    for (const Cycle& c : cycles) EXPECT_EQ(CSplitPageView::NextSubChart(c.kind, c.forward), c.next) << c.kind;
    // The two tables run in parallel, and a command is 7515 plus its kind: kind 30 belongs to
    // command 7545. A kind added to one table needs its command at the same index in the other.
    for (int i = 0; i < CSplitPageView::kSubChartCount; ++i)
        EXPECT_EQ(CSplitPageView::kSubChartCommands[i], 7515u + static_cast<UINT>(CSplitPageView::kSubChartKinds[i]));
    // Counts 2 and 4 share one template, and so do 3 and 6, so the template alone doesn't tell how
    // many symbols a page shows. A count that isn't offered, such as 5, gives command 0 and an
    // empty template name.
    struct Count {
        int n;
        UINT command;
        const char* page;
    } const counts[] = {{2, 8020, "4.qvs"}, {3, 8021, "6_1.qvs"}, {4, 8022, "4.qvs"},
                        {6, 8023, "6_1.qvs"}, {9, 8024, "9.qvs"}, {5, 0, ""}};
    for (const Count& c : counts) {
        EXPECT_EQ(CSplitPageView::CommandOfCount(c.n), c.command) << c.n;
        EXPECT_EQ(CSplitPageView::TemplateOfCount(c.n), c.page) << c.n;
        // Command 0 stands for no count, so the way back is checked just for the counts that have
        // a command.
        if (c.command) {
            EXPECT_EQ(CSplitPageView::CountOfCommand(c.command), c.n);
        }
    }
}

TEST(SplitPageView, SettingsTextRoundTripAndRefusals) {
    // Each field gets a value of its own, different from the defaults where those are known, so
    // that a field lost or swapped on the way through the text shows up.
    CSplitPageSettings s;
    s.SymbolCount = 4;
    s.SubChart1 = 30;
    s.SubChart2 = 2;
    s.FontSize = 14;
    s.TextFontFace = "Face A";
    s.DigitFontFace = "Face B";
    s.WatchListID = "2,TSE";
    s.BaseSymbolIndex = 8;
    // The marker is not at the start of the text, so IsSpecial() has to find it inside Extra;
    // comparing the whole string would miss it.
    s.Extra = "x BRVSPPage";
    CSplitPageSettings back;
    // The comparisons below mean nothing unless the text was read, so a refusal ends the test
    // here.
    ASSERT_TRUE(back.FromText(s.ToText()));
    EXPECT_EQ(back.SymbolCount, 4);
    EXPECT_EQ(back.SubChart1, 30);
    EXPECT_EQ(back.SubChart2, 2);
    EXPECT_EQ(back.FontSize, 14);
    EXPECT_EQ(back.TextFontFace, "Face A");
    EXPECT_EQ(back.DigitFontFace, "Face B");
    EXPECT_EQ(back.WatchListID, "2,TSE");
    EXPECT_EQ(back.BaseSymbolIndex, 8);
    EXPECT_TRUE(back.IsSpecial());

    // "Extra" may be missing; size 0 and an empty face take the system's.
    CSplitPageSettings old;
    ASSERT_TRUE(old.FromText("<data FontSize=\"0\" TextFontFace=\"\" DigitFontFace=\"Face B\" SymbolCount=\"2\" "
                             "SubChart1=\"1\" SubChart2=\"3\" WatchListID=\"\" BaseSymbolIndex=\"0\"/>"));
    EXPECT_GT(old.FontSize, 0);
    // The digit face is named in the text and is still not kept: with size 0 and an empty text
    // face the fonts are replaced together, not one by one.
    EXPECT_NE(old.DigitFontFace, "Face B");
    EXPECT_TRUE(old.Extra.IsEmpty());
    EXPECT_FALSE(old.IsSpecial());

    // A page without settings starts with three symbols, kinds 3 and 1.
    CSplitPageSettings fresh;
    fresh.SetDefaults();
    // Three symbols fill the six areas twice, once with each sub-chart kind, which is why the
    // defaults need two kinds.
    EXPECT_EQ(fresh.SymbolCount, 3);
    EXPECT_EQ(fresh.SubChart1, 3);
    EXPECT_EQ(fresh.SubChart2, 1);
    EXPECT_EQ(fresh.BaseSymbolIndex, 0);
    EXPECT_GT(fresh.FontSize, 0);

    // Refused are an empty text, an element that isn't closed, a size that is no number, and an
    // otherwise full text without FontSize. Extra may be left out, as above, but FontSize may not.
    const char* refused[] = {"", "<data", "<data FontSize=\"x\"/>",
                             "<data TextFontFace=\"\" DigitFontFace=\"\" SymbolCount=\"2\" SubChart1=\"1\" "
                             "SubChart2=\"3\" WatchListID=\"\" BaseSymbolIndex=\"0\"/>"};
    for (const char* text : refused) {
        // The copy starts with base index 8, and the last text carries a 0 for it. A reader that
        // stored values before finding the missing one would overwrite the 8, so the check shows
        // that a refused text leaves the old index in place.
        CSplitPageSettings keep = back;
        EXPECT_FALSE(keep.FromText(text)) << text;
        EXPECT_EQ(keep.BaseSymbolIndex, 8) << text;
    }
}

// The page of the quote menu, opened on the simulated market.
class SplitPageFrame : public FrameTest {
protected:
    // The order matters: the market has to exist before FrameTest::SetUp() builds the frame, and
    // the notify window is made after that. A failed ASSERT ends SetUp() and skips the test body,
    // but TearDown() still runs and has to cope with a half-built fixture.
    void SetUp() override {
        // The simulated market with the stock manager over it comes first:
        // the view takes its list from the stock manager when it is made.
        win32ui::EnsureTestApplication();
        marketHome = std::make_unique<sorvik::test::TempHome>();
        // The market's files lie under the temporary home, so the home is made first and removed
        // last.
        market = std::make_unique<quotemarket::QuoteMarket>(marketHome->str() + "/market");
        ASSERT_TRUE(market->ok) << market->failure;
        FrameTest::SetUp();
        ASSERT_TRUE(market->mgr->CreateNotifyWnd(mgr));
        ASSERT_TRUE(GetQvcPathMgr().Init());
        // The path manager must be initialised before it is asked for the user data directory, and
        // the resource file is opened after its path is set.
        ASSERT_TRUE(qvRCSetPath(GetQvcPathMgr().GetUserDataDir()));
        ASSERT_TRUE(qvRCFileInit("TW")) << qvRcGetLastError();
    }
    // The frame goes first, while the resource file and the market are still there for it. The
    // market follows, and its directory goes at the very end.
    void TearDown() override {
        FrameTest::TearDown();
        qvRCFileFini();
        // The frame manager takes the stock manager with it when it goes.
        if (market && g_pStockMgr != market->mgr)
            market->mgr = nullptr;
        // This comes after the pointer above has been cleared, so the market doesn't go with a
        // pointer to a stock manager that is already gone.
        market.reset();
        marketHome.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> marketHome;
    std::unique_ptr<quotemarket::QuoteMarket> market;
    // Goes the way of a user's menu choice: expand the macro in the address, let the frame execute
    // it, then take the child of the active view. The result is null if the active view is of
    // another type or holds another child, so callers assert it before use. Since the function
    // returns a value, it can use EXPECT but not ASSERT.
    CSplitPageView* Open() {
        // The address of the quote menu's entry, as the menu expands it.
        const CString url = app->ExpandUrlMacros("page://[SORVIK.RCFILE]\\Quote\\MultiSymbol.qvp");
        EXPECT_TRUE(frame->ExecuteUrl(url, 0)) << url.GetString() << (asked.empty() ? "" : asked[0].text);
        // Messages posted while the page opens are handled here, before the active view is asked
        // for.
        win32ui::PumpPendingMessages();
        auto* view = dynamic_cast<CqvView*>(frame->GetActiveViewWnd());
        return view ? dynamic_cast<CSplitPageView*>(view->GetChildWnd()) : nullptr;
    }
    // The frame with the page, for a person to look at.
    void Picture(const std::string& name) {
        // A fixed size after a restore makes pictures of different runs comparable, and the layout
        // and pending messages are finished before the window is drawn.
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(0, 0, 1280, 760);
        frame->RecalcLayout();
        win32ui::PumpPendingMessages();
        // The environment variable names the folder for the pictures; without it they go into the
        // test's own home.
        const char* dir = std::getenv("SORVIK_FRAME_PICTURES");
        const std::string path = (std::filesystem::path(dir ? dir : home->str()) / (name + ".png")).string();
        EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame, path.c_str()));
    }
    // Reads the symbol from the pane's current mode data, that is, what the area really holds and
    // not what the settings say. "?" means that the area has no frame, no active pane or no tick
    // data. It differs from the "Blank" of ListSymbol(), so a missing pane doesn't pass for an
    // empty slot.
    static CString SymbolOf(CSplitPageView* view, int area) {
        CPaneFrame* f = view->GetFrame(area);
        CPaneWnd* pane = f ? f->GetActivePaneWnd() : nullptr;
        auto* tick = pane ? dynamic_cast<CTickModeData*>(pane->GetCurrentModeData()) : nullptr;
        return tick ? tick->GetSymbolID() : CString("?");
    }
    // The expected side of the comparisons: the list's symbol at that index, or "Blank" past the
    // end of the list. A last group that isn't full can thus be compared in the same way as a full
    // one.
    static CString ListSymbol(CSplitPageView* view, int index) {
        CString id;
        if (view->GetStockList() && index < view->GetStockList()->GetCount())
            view->GetStockList()->GetSymbolIdString(index, id, FALSE);
        return id.IsEmpty() ? CString("Blank") : id;
    }
};

TEST_F(SplitPageFrame, QuoteMenuPageShowsThreeSymbolsTwiceAndPagesThroughTheList) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view);
    const CSplitPageSettings& s = view->GetSettings();
    EXPECT_EQ(s.SymbolCount, 3);
    EXPECT_EQ(s.SubChart1, 3);
    EXPECT_EQ(s.SubChart2, 1);
    EXPECT_FALSE(s.WatchListID.IsEmpty());
    ASSERT_TRUE(view->GetStockList());
    const int count = view->GetStockList()->GetCount();
    // With three symbols or fewer, Page Down would wrap to 0 at once and the step to 3 below could
    // not be seen.
    ASSERT_GT(count, 3);
    ASSERT_EQ(view->GetFrameCount(), 6);
    // Areas 0 to 2 are the first group and 3 to 5 the second, so areas 1 and 4 both show entry 1.
    for (int a = 0; a < 6; ++a) EXPECT_EQ(SymbolOf(view, a), ListSymbol(view, a % 3)) << a;
    // The settings went into the page record's text.
    EXPECT_NE(view->GetPageRecord()->GetSplitData().Find("SymbolCount=\"3\""), -1);
    Picture("splitpage-view-tw");

    // Page Down shows the next three, Page Up comes back.
    MSG down{view->m_hWnd, WM_KEYDOWN, VK_NEXT, 0};
    EXPECT_TRUE(view->PreTranslateMessage(&down));
    EXPECT_EQ(view->GetSettings().BaseSymbolIndex, 3);
    for (int a = 0; a < 6; ++a) EXPECT_EQ(SymbolOf(view, a), ListSymbol(view, 3 + a % 3)) << a;
    MSG up{view->m_hWnd, WM_KEYDOWN, VK_PRIOR, 0};
    EXPECT_TRUE(view->PreTranslateMessage(&up));
    EXPECT_EQ(view->GetSettings().BaseSymbolIndex, 0);
    // Back from the first group: the start of the last one.
    view->SendMessage(WM_COMMAND, 6204, 0);
    // The expected start is computed from the length of the list, so the check holds for a
    // simulated market of another size: 10 entries would give 9.
    EXPECT_EQ(view->GetSettings().BaseSymbolIndex, CSplitPageView::StepBase(0, count, 3, FALSE));
}

// A symbol for every pane of the page (0x60D) sent to the frame reaches its
// active page: every area shows it.
TEST_F(SplitPageFrame, TheFramePassesABroadcastSymbolToItsActivePage) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view && view->GetFrameCount() == 6);
    // Index 5 lies outside the first group, entries 0 to 2, so the areas have to change to pass.
    const CString other = ListSymbol(view, 5);
    // SendMessage() returns after the message has been handled, so the pointer into the local
    // string stays valid for the whole call. The answer 1 has to come back through the frame.
    EXPECT_EQ(::SendMessage(hFrame, 0x60D, reinterpret_cast<WPARAM>(other.GetString()), 0), 1);
    for (int a = 0; a < 6; ++a) EXPECT_EQ(SymbolOf(view, a), other) << a;
}

// Command 6203 (F5) makes every window of the active view read its quote
// data again (0x605).
TEST_F(SplitPageFrame, TheRefreshCommandTellsEveryWindowOfTheActiveView) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view);
    // A bare child window that counts the message and passes everything on. As it is no pane of
    // the page, it shows that the message goes to all child windows, not just to the known panes.
    struct Probe : CWnd {
        int refreshed = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == 0x605) ++refreshed;
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 4, 4), view, 4712));
    ::SendMessage(hFrame, WM_COMMAND, 6203, 0);
    // Exactly one: a window told twice would read its data twice.
    EXPECT_EQ(probe.refreshed, 1);
    // The window goes while the probe is still a complete object; in the base class destructor its
    // WindowProc() override would no longer be in force.
    probe.DestroyWindow();
}

TEST_F(SplitPageFrame, SymbolOfAnAreaReachesItsPartnerAndSpaceCyclesTheGroupKind) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view && view->GetFrameCount() == 6);
    // The second half accepts a page on which area 1 is active already, in case the call then
    // reports no change.
    ASSERT_TRUE(view->SetActiveFrame(1, FALSE) || view->GetPageRecord()->GetActiveArea() == 1);
    const CString other = ListSymbol(view, 5);
    // The message names no area, so the symbol goes to the active one, area 1, and to area 1 + 3 =
    // 4, which shows the same slot in the lower group. Area 0 belongs to another slot and keeps
    // its symbol.
    view->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>(other.GetString()), 0);
    EXPECT_EQ(SymbolOf(view, 1), other);
    EXPECT_EQ(SymbolOf(view, 4), other);
    EXPECT_NE(SymbolOf(view, 0), other);

    // Space on the lower group cycles the second kind (1 -> 2), Backspace goes back.
    ASSERT_TRUE(view->SetActiveFrame(4, FALSE));
    MSG space{view->m_hWnd, WM_KEYDOWN, VK_SPACE, 0};
    EXPECT_TRUE(view->PreTranslateMessage(&space));
    EXPECT_EQ(view->GetSettings().SubChart2, 2);
    EXPECT_EQ(view->GetSettings().SubChart1, 3);
    MSG back{view->m_hWnd, WM_KEYDOWN, VK_BACK, 0};
    EXPECT_TRUE(view->PreTranslateMessage(&back));
    EXPECT_EQ(view->GetSettings().SubChart2, 1);
}

TEST_F(SplitPageFrame, AnotherCountRebuildsTheLayoutFromItsTemplate) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view);
    // Pages forward first, so that the base is 3 and its return to 0 can be seen after the count
    // changes.
    view->SendMessage(WM_COMMAND, 6205, 0);
    CSplitPageSettings s = view->GetSettings();
    ASSERT_EQ(s.BaseSymbolIndex, 3);
    // Base 3 begins a group of three but not one of nine, whose starts are 0, 9, 18 and so on; the
    // new count therefore begins again at the top of the list.
    s.SymbolCount = 9;
    view->ApplySettings(s);
    EXPECT_EQ(view->GetFrameCount(), 9);
    EXPECT_EQ(view->GetSettings().BaseSymbolIndex, 0);
    for (int a = 0; a < 9; ++a) EXPECT_EQ(SymbolOf(view, a), ListSymbol(view, a)) << a;
    // The page record's text has to follow the change too, not just the view's own copy of the
    // settings.
    EXPECT_NE(view->GetPageRecord()->GetSplitData().Find("SymbolCount=\"9\""), -1);
}

TEST_F(SplitPageFrame, TheQuickReportVariantShowsSevenSymbolsInItsSlotOrder) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view);
    // The route is read before the variant is set, so that the 2 below is known to come from the
    // change.
    EXPECT_EQ(view->GetPaneChildOrderRoute(), -1) << "the customer's route";
    CSplitPageSettings s = view->GetSettings();
    s.Extra = "BRVSPPage";
    s.SymbolCount = 4;   // the variant always has nine areas
    view->ApplySettings(s);
    // The orders from the prices of its pane children take route 2.
    EXPECT_EQ(view->GetPaneChildOrderRoute(), 2);
    ASSERT_EQ(view->GetSettings().SymbolCount, 9);
    ASSERT_EQ(view->GetFrameCount(), 9);
    const CPageRecord* page = view->GetPageRecord();
    EXPECT_EQ(page->GetActivePaneRecord(4)->GetModeNo(), 15);
    auto* tick3 = dynamic_cast<CTickModeData*>(page->GetActivePaneRecord(3)->GetCurrentModeData());
    ASSERT_NE(tick3, nullptr);
    // Kind 39 is outside the ring that Space steps through, so no key press could have put it
    // there; it comes with the variant's layout.
    EXPECT_EQ(tick3->GetSubchart(), 39);
    const int slotOfArea[9] = {0, 1, 2, -1, -1, 3, 6, 5, 4};
    // Areas 3 and 4 are left out because they hold no symbol. Area 6 shows entry 6 and area 8
    // entry 4, the reversed row again.
    for (int a : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(SymbolOf(view, a), ListSymbol(view, slotOfArea[a])) << a;
    Picture("splitpage-variant-tw");
    // Paging steps by seven; Space changes nothing.
    view->SendMessage(WM_COMMAND, 6205, 0);
    // The step is the number of slots, 7, and not the count of 9 in the settings; stepping by nine
    // would skip two symbols on each page. By the rule of StepBase() the simulated list needs more
    // than seven entries here, or the base would wrap to 0.
    EXPECT_EQ(view->GetSettings().BaseSymbolIndex, 7);
    MSG space{view->m_hWnd, WM_KEYDOWN, VK_SPACE, 0};
    const int kind = view->GetSettings().SubChart1;
    // The key is still taken, although the kind stays the same.
    EXPECT_TRUE(view->PreTranslateMessage(&space));
    EXPECT_EQ(view->GetSettings().SubChart1, kind);
}

TEST_F(SplitPageFrame, RightClickOnAPaneOpensTheViewMenu) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view && view->GetFrameCount() == 6);
    // Each flag starts at the value that fails, so the test can't pass if no menu comes up.
    bool countChecked = false, otherChecked = true, hasSettings = false;
    // The responder stands in for the user: it gets the finished menu, reads its check marks and
    // returns the command to choose. The page shows three symbols, so 8021 must be checked and
    // 8024 not.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) -> UINT {
        CXTPControl* three = bar->FindControl(xtpControlError, 8021, FALSE, TRUE);
        CXTPControl* nine = bar->FindControl(xtpControlError, 8024, FALSE, TRUE);
        countChecked = three && three->GetChecked();
        otherChecked = nine && nine->GetChecked();
        hasSettings = bar->FindControl(xtpControlError, 6115, FALSE, TRUE) != nullptr;
        return 8024;
    });
    CPaneWnd* pane = view->GetFrame(4)->GetActivePaneWnd();
    ASSERT_TRUE(pane);
    MSG click{pane->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20)};
    EXPECT_TRUE(view->PreTranslateMessage(&click));
    // The responder refers to locals of this test and is taken out before they go.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(hasSettings);
    EXPECT_TRUE(countChecked);
    EXPECT_FALSE(otherChecked);
    // The choice of nine symbols rebuilds the page from its template.
    EXPECT_EQ(view->GetSettings().SymbolCount, 9);
    EXPECT_EQ(view->GetFrameCount(), 9);
}

// The pane itself hands a right-button release to the view: the view's menu
// comes, not the pane's mode menu.
TEST_F(SplitPageFrame, APaneGivesItsRightClickToTheView) {
    CSplitPageView* view = Open();
    ASSERT_TRUE(view && view->GetFrameCount() == 6);
    bool viewMenu = false, modeMenu = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) -> UINT {
        // The flags add up over all menus that open, so a mode menu coming after the view's menu
        // would be noticed as well.
        viewMenu = viewMenu || bar->FindControl(xtpControlError, 8021, FALSE, TRUE) != nullptr;
        modeMenu = modeMenu || bar->FindControl(xtpControlError, 8476, FALSE, TRUE) != nullptr;
        return 0;
    });
    CPaneWnd* pane = view->GetFrame(4)->GetActivePaneWnd();
    ASSERT_TRUE(pane);
    const int count = view->GetSettings().SymbolCount;
    MSG click{pane->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(20, 20)};
    // Here the message enters at the pane, not at the view as in the test before, so it passes
    // only if the pane hands it on.
    EXPECT_TRUE(pane->PreTranslateMessage(&click));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(viewMenu);
    EXPECT_FALSE(modeMenu);
    EXPECT_EQ(view->GetSettings().SymbolCount, count) << "nothing chosen";
}

// The settings sheet, run on a copy of the settings.
class SplitPageSheet : public SplitPageFrame {
protected:
    // What the settings page showed while the sheet was open. The first three values are read
    // before `act` runs and the last one after it, whatever `act` did.
    struct Run {
        bool countButtons = false;
        int selected = 0;
        bool secondKindEnabled = false;
        bool enabledAfterThree = false;
    };
    // Opens the sheet over `s`, records the page's state, runs `act` on the
    // page and presses OK.
    Run Show(CSplitPageSheet& sheet, const std::function<void(HWND page)>& act, const std::string& png = "") {
        Run out;
        // DoModal() doesn't return until the sheet closes, so all work on the page is done in this
        // responder, which stays set until Show() returns. It writes into `out` and reads `sheet`
        // by reference.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                CSplitPagePage* page = sheet.GetSettingsPage();
                HWND hPage = page->m_hWnd;
                out.countButtons = ::IsWindowVisible(::GetDlgItem(hPage, 1105)) != FALSE;
                out.selected = page->GetSelectedCount();
                out.secondKindEnabled = ::IsWindowEnabled(::GetDlgItem(hPage, 1276)) != FALSE;
                if (!png.empty()) {
                    const char* dir = std::getenv("SORVIK_FRAME_PICTURES");
                    const std::string path =
                        (std::filesystem::path(dir ? dir : home->str()) / (png + ".png")).string();
                    win32ui::RenderWindowToPng(e.hDlg, path.c_str());
                }
                // `act` may be empty when a test just wants to press OK.
                if (act) act(hPage);
                out.enabledAfterThree = ::IsWindowEnabled(::GetDlgItem(hPage, 1276)) != FALSE;
                // OK ends the modal loop; without it DoModal() would not come back.
                win32ui::ClickDlgItem(e.hDlg, IDOK);
            });
        sheet.DoModal();
        return out;
    }
};

TEST_F(SplitPageSheet, CountButtonsSecondKindAndTheBaseIndex) {
    CSplitPageSettings s;
    s.SetDefaults();
    // Neither 4 nor 8 is a default, so a reset can be told from values that were kept.
    s.SymbolCount = 4;
    s.BaseSymbolIndex = 8;
    {
        CSplitPageSheet sheet(frame, s, FALSE);
        const Run r = Show(
            sheet, [&](HWND page) { ::SendMessage(page, WM_COMMAND, MAKEWPARAM(1104, BN_CLICKED), 0); },
            "splitpage-sheet-tw");
        EXPECT_TRUE(r.countButtons);
        EXPECT_EQ(r.selected, 4);
        // Four symbols fill their four areas once, so there is no second group and no second kind
        // to choose. With three the page shows two groups, and the box is enabled as soon as the
        // button is pressed, before OK.
        EXPECT_FALSE(r.secondKindEnabled);
        EXPECT_TRUE(r.enabledAfterThree);
        EXPECT_EQ(sheet.GetSettings().SymbolCount, 3);
        // A new count makes the old base meaningless, so it returns to 0.
        EXPECT_EQ(sheet.GetSettings().BaseSymbolIndex, 0);
    }
    {
        // Only a font changes: the base index stays.
        CSplitPageSheet sheet(frame, s, FALSE);
        Show(sheet, [&](HWND page) {
            CComboBox* size = static_cast<CComboBox*>(CWnd::FromHandle(::GetDlgItem(page, 1277)));
            SelectFontSizeCombo(size, 20);
        });
        EXPECT_EQ(sheet.GetSettings().SymbolCount, 4);
        EXPECT_EQ(sheet.GetSettings().BaseSymbolIndex, 8);
        EXPECT_EQ(sheet.GetSettings().FontSize, 20);
    }
    {
        // A face that is not installed selects the default face.
        CSplitPageSettings bad = s;
        bad.TextFontFace = "No Such Face";
        CSplitPageSheet sheet(frame, bad, FALSE);
        Show(sheet, nullptr);
        EXPECT_EQ(sheet.GetSettings().TextFontFace, CStrUtil::LoadResourceString(36021));
    }
    {
        // The special variant has no count buttons and keeps N.
        CSplitPageSettings special = s;
        // The variant's count is fixed at nine, which is also why its base index of 8 survives OK:
        // nothing on the sheet can change the count.
        special.SymbolCount = 9;
        special.Extra = "BRVSPPage";
        CSplitPageSheet sheet(frame, special, TRUE);
        const Run r = Show(sheet, nullptr);
        EXPECT_FALSE(r.countButtons);
        EXPECT_FALSE(r.secondKindEnabled) << "nine symbols: no second sub-chart";
        EXPECT_EQ(sheet.GetSettings().SymbolCount, 9);
        EXPECT_EQ(sheet.GetSettings().BaseSymbolIndex, 8);
    }
}

// The simplified edition's sheet and page, for a person to look at.
class SplitPageSimplified : public SplitPageSheet {
protected:
    // The edition is set in the constructor because gtest runs it before SetUp(), where the frame
    // is built.
    SplitPageSimplified() { edition = sorvik::res::Edition::Simplified; }
};

TEST_F(SplitPageSimplified, SheetAndPagePictures) {
    CSplitPageSettings s;
    s.SetDefaults();
    CSplitPageSheet sheet(frame, s, FALSE);
    const Run r = Show(sheet, nullptr, "splitpage-sheet-cn");
    EXPECT_TRUE(r.countButtons);
    EXPECT_EQ(r.selected, 3);
    CSplitPageView* view = Open();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetFrameCount(), 6);
    Picture("splitpage-view-cn");
}

} // namespace
} // namespace frametest
