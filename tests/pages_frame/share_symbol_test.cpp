// The page view's symbol sharing: a pane's symbol becomes the main frame's
// current symbol and reaches the panes linked with it; the area count is
// that of the page's current split.
#include "frame_fixture.h"
#include "dizi/multidoctabctrl.h"

#include <string>
#include <vector>

using namespace panetest;

namespace {

constexpr int kTestMode = 12;

} // namespace

TEST_F(PageFrameTest, SharedSymbolReachesTheLinkedPanesAndTheMainFrame)
{
    OpenPage({AreaSpec{{{kTestMode, 1}}}, AreaSpec{{{kTestMode, 1}}}, AreaSpec{{{kTestMode, -1}}}});
    ASSERT_TRUE(Pane(0, 0) && Pane(1, 0) && Pane(2, 0));
    EXPECT_EQ(view->GetAreaCount(), 3);
    Frame(0)->ActivateTab(0, TRUE);
    view->ShareSymbol("2317.TW", Pane(0, 0), FALSE, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame->GetCurrentSymbolText(), "2317.TW");
    EXPECT_EQ(Pane(1, 0)->received, std::vector<std::string>{"2317.TW"}) << "the linked area";
    EXPECT_TRUE(Pane(2, 0)->received.empty()) << "an area outside the group";

    // Without sync only the main frame takes it.
    view->ShareSymbol("1101.TW", Pane(0, 0), FALSE, FALSE);
    EXPECT_EQ(frame->GetCurrentSymbolText(), "1101.TW");
    EXPECT_EQ(Pane(1, 0)->received.size(), 1u);
}

TEST_F(PageFrameTest, AreaCountOfAOneAreaPage)
{
    OpenPage({AreaSpec{{{kTestMode, -1}}}});
    EXPECT_EQ(view->GetAreaCount(), 1);
}

TEST_F(PageFrameTest, ASymbolEnteredInAMultiSyncAreaReachesItsOtherTabs)
{
    AreaSpec both{{{kTestMode, -1}, {kTestMode, -1}}};
    both.multiSync = true;
    OpenPage({both, AreaSpec{{{kTestMode, -1}, {kTestMode, -1}}}});
    ASSERT_TRUE(Pane(0, 0) && Data(0, 1) && Data(1, 1));
    Frame(0)->ActivateTab(0, TRUE);
    // The symbol entry hands the typed symbol to the page's active pane.
    view->SendMessage(kMsgPageSymbol, reinterpret_cast<WPARAM>("2317.TW"), 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Pane(0, 0)->received, std::vector<std::string>{"2317.TW"});
    EXPECT_EQ(Data(0, 1)->symbol, "2317.TW") << "the hidden tab of the multi-sync area";
    EXPECT_EQ(Data(1, 1)->symbol, "OLD11") << "another area without a link";

    // Shown, the tab shows it.
    Frame(0)->ActivateTab(1, FALSE);
    win32ui::PumpPendingMessages();
    CString shown;
    ASSERT_TRUE(Pane(0, 1));
    EXPECT_TRUE(Pane(0, 1)->GetSymbolID(shown));
    EXPECT_EQ(shown, "2317.TW");
    // The multi-sync area's strip shows the shared symbol after its tabs;
    // the other area's shows none.
    ASSERT_TRUE(Frame(0)->GetTabStrip() && Frame(1)->GetTabStrip());
    EXPECT_FALSE(Frame(0)->GetCaptionText().IsEmpty());
    EXPECT_EQ(Frame(0)->GetTabStrip()->GetDeleteStr(), Frame(0)->GetCaptionText());
    EXPECT_TRUE(Frame(1)->GetTabStrip()->GetDeleteStr().IsEmpty());
}
