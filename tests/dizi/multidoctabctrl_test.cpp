// The document tab strip driven with the mouse and keys as a user would, with
// the messages its owner receives.
#include "dizi/multidoctabctrl.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tabs = CMultiDocTabCtrl;

// The owner: records the strip's messages; may delete a tab on a close.
class COwnerWnd : public CWnd {
public:
    // One line for each strip message, in order of arrival: message number in hex, then wParam and
    // lParam in decimal, so "65c 2 0". The tests compare the whole list, so an extra message fails
    // them as surely as a lost one.
    std::vector<std::string> log;
    bool deleteOnClose = false;
    bool acceptMoves = true;
    // Not owned. Make fills it in, and it must be set before a close arrives with deleteOnClose
    // on, since the handler calls through it.
    Tabs* strip = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= Tabs::kTabSelecting && message <= Tabs::kTabContextMenu) {
            char line[64];
            if (message == Tabs::kTabContextMenu) {
                // wParam carries the address of a POINT here, so the coordinates are written into
                // the text at once and the log holds no pointer.
                auto* pt = reinterpret_cast<POINT*>(wParam);
                snprintf(line, sizeof line, "menu %d,%d", static_cast<int>(pt->x), static_cast<int>(pt->y));
            } else {
                snprintf(line, sizeof line, "%x %d %d", message, static_cast<int>(wParam), static_cast<int>(lParam));
            }
            log.push_back(line);
            // The tab is deleted from inside the handler of the close message, so the strip has to
            // cope with losing it at that moment.
            if (message == Tabs::kTabClose && deleteOnClose) strip->DeleteItem(static_cast<int>(wParam));
            // The answer matters for a move: 1 lets the new order stand, 0 makes the strip put the
            // tabs back.
            return message == Tabs::kTabMoved && acceptMoves ? 1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TabStripTest : public ::testing::Test {
protected:
    // Called by each test in place of a SetUp, because style and rectangle differ: style 1 lays
    // the tabs out in a row, style 0 stacks them downwards. The rectangle is in the owner's client
    // coordinates.
    void Make(int style, CRect rect, const std::vector<const char*>& names) {
        win32ui::EnsureTestApplication();
        owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 800, 600, nullptr, nullptr);
        owner.ShowWindow(SW_SHOW);
        owner.MoveWindow(0, 0, 800, 600);
        strip = std::make_unique<Tabs>(style);
        ASSERT_TRUE(strip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, &owner, 9301));
        strip->SetOwner(&owner);
        owner.strip = strip.get();
        for (size_t i = 0; i < names.size(); ++i) strip->InsertItem(static_cast<int>(i), names[i]);
        // A selection made by code sends the owner nothing, so the log is still empty when the
        // test proper begins.
        strip->SetCurSel(0);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        // The strip goes before its parent. The checks cover a strip that was not made and windows
        // that are already gone.
        if (strip && ::IsWindow(strip->m_hWnd)) strip->DestroyWindow();
        if (::IsWindow(owner.m_hWnd)) owner.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // The point is in the strip's client coordinates, the same as GetItemRect gives. Pumping after
    // every event lets posted work finish before the test looks at the result.
    void Mouse(UINT message, CPoint p, WPARAM flags = 0) {
        win32ui::SimulateMouse(strip->m_hWnd, message, p.x, p.y, flags);
        win32ui::PumpPendingMessages();
    }
    void Click(CPoint p) {
        Mouse(WM_LBUTTONDOWN, p, MK_LBUTTON);
        Mouse(WM_LBUTTONUP, p);
    }
    std::string Names() const {
        std::string s;
        for (int i = 0; i < strip->GetItemCount(); ++i) s += (i ? "," : "") + std::string(strip->GetItemText(i));
        return s;
    }
    // Declared before the strip, so it is destroyed after it and the strip's destructor still
    // finds its owner alive.
    COwnerWnd owner;
    std::unique_ptr<Tabs> strip;
};

TEST_F(TabStripTest, AClickSelectsATabAndTellsTheOwnerBeforeAndAfter) {
    Make(1, CRect(10, 10, 610, 34), {"頁面1", "頁面2", "頁面3"});
    Click(strip->GetItemRect(2).CenterPoint());
    EXPECT_EQ(strip->GetCurSel(), 2);
    // wParam is the tab being selected and lParam the one selected before: from tab 0 to tab 2.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"65c 2 0", "65d 2 0"}));
    owner.log.clear();
    Click(strip->GetItemRect(2).CenterPoint());   // the selected tab again: nothing
    EXPECT_TRUE(owner.log.empty());
    strip->SetCurSel(0);                          // by code: nothing
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(TabStripTest, DraggingATabMovesItAndTheSelectionGoesWithIt) {
    Make(1, CRect(0, 0, 600, 24), {"A", "B", "C", "D"});
    // Both points are taken before the drag starts, because the rectangles change as soon as tabs
    // trade places.
    const CPoint from = strip->GetItemRect(0).CenterPoint();
    const CPoint to = strip->GetItemRect(2).CenterPoint();
    Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, CPoint(from.x + 2, from.y), MK_LBUTTON);   // within the slop: no move yet
    EXPECT_EQ(Names(), "A,B,C,D");
    Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, to);
    EXPECT_EQ(Names(), "B,C,A,D");
    EXPECT_EQ(strip->GetCurSel(), 2);
    // A was selected already, so pressing on it reports no selection; the log holds just the move,
    // from index 0 to index 2.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"65f 0 2"}));

    // An owner that does not take the move up gets its tabs back as they were.
    owner.acceptMoves = false;
    owner.log.clear();
    const CPoint c = strip->GetItemRect(1).CenterPoint();
    Mouse(WM_LBUTTONDOWN, c, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, strip->GetItemRect(3).CenterPoint(), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, strip->GetItemRect(3).CenterPoint());
    EXPECT_EQ(Names(), "B,C,A,D");
    EXPECT_EQ(strip->GetCurSel(), 1);   // the click on C still selected it
    // The press on C, at index 1, takes the selection from A at index 2 and reports it first. The
    // move from 1 to 3 follows and is answered with 0, which undoes the order but not the
    // selection.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"65c 1 2", "65d 1 2", "65f 1 3"}));
}

TEST_F(TabStripTest, CloseButtonsAskTheOwnerWhichDecides) {
    Make(1, CRect(0, 0, 600, 24), {"A", "B", "C"});
    strip->SetCurSel(2);
    Click(strip->GetCloseRect(1).CenterPoint());
    // No 65c or 65d in the log: pressing the close button of tab 1 does not select that tab.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"65e 1 0"}));
    EXPECT_EQ(strip->GetItemCount(), 3);   // the owner did not delete it
    owner.deleteOnClose = true;
    Click(strip->GetCloseRect(1).CenterPoint());
    EXPECT_EQ(Names(), "A,C");
    EXPECT_EQ(strip->GetCurSel(), 1);   // still on C
    // A vertical page strip has no close buttons.
    Tabs vertical(0);
    EXPECT_TRUE(vertical.GetCloseRect(0).IsRectEmpty());
}

TEST_F(TabStripTest, RightClickAsksForTheMenuAtThePointInTheOwner) {
    // The strip stands away from the owner's corner, so a point left in strip coordinates would
    // differ from the expected one by 10 and 20.
    Make(1, CRect(10, 20, 610, 44), {"A", "B"});
    const CPoint p = strip->GetItemRect(1).CenterPoint();
    Mouse(WM_RBUTTONDOWN, p, MK_RBUTTON);
    Mouse(WM_RBUTTONUP, p);
    ASSERT_EQ(owner.log.size(), 1u);
    EXPECT_EQ(owner.log[0], "menu " + std::to_string(p.x + 10) + "," + std::to_string(p.y + 20));
}

TEST_F(TabStripTest, ArrowKeysSelectNeighbours) {
    Make(0, CRect(0, 0, 25, 500), {"一", "二", "三"});
    ::SetFocus(strip->m_hWnd);
    struct Key { UINT vk; int sel; };
    // The keys run on from one another, starting at tab 0. The third Down finds the last tab
    // selected and stays at 2 instead of wrapping round to 0.
    const Key keys[] = {{VK_DOWN, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_UP, 1}, {VK_HOME, 0}, {VK_END, 2}};
    for (const auto& k : keys) {
        win32ui::SimulateKey(strip->m_hWnd, k.vk, true);
        win32ui::SimulateKey(strip->m_hWnd, k.vk, false);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(strip->GetCurSel(), k.sel) << k.vk;
    }
}

TEST_F(TabStripTest, AVerticalStripStacksTabsDownwardsByTheirCharacters) {
    Make(0, CRect(0, 0, 25, 500), {"自選", "大盤走勢", "x"});
    CRect a = strip->GetItemRect(0), b = strip->GetItemRect(1), c = strip->GetItemRect(2);
    EXPECT_EQ(a.left, 0);
    EXPECT_EQ(a.right, 25);
    EXPECT_EQ(b.top, a.bottom);
    EXPECT_EQ(c.top, b.bottom);
    // The tabs hold 2, 4 and 1 characters. Subtracting heights cancels any fixed margin: b - a is
    // two lines and a - c is one, hence the factor 2.
    EXPECT_EQ(b.Height() - a.Height(), 2 * (a.Height() - c.Height()));   // two more characters, two more lines
    // Without this the equation above would also hold for three tabs of equal height, as 0 = 2 *
    // 0.
    EXPECT_GT(a.Height() - c.Height(), 0);
}

TEST_F(TabStripTest, TabsThatDoNotFitScrollWithArrowButtonsAndFollowTheSelection) {
    std::vector<const char*> names = {"第一頁", "第二頁", "第三頁", "第四頁", "第五頁", "第六頁", "第七頁", "第八頁"};
    Make(1, CRect(0, 0, 300, 24), names);
    // TRUE names the button that scrolls on towards the last tab, FALSE the one that scrolls back,
    // as the clicks below show.
    ASSERT_FALSE(strip->GetScrollRect(TRUE).IsRectEmpty());
    EXPECT_EQ(strip->GetFirstVisible(), 0);
    strip->SetCurSel(7);
    EXPECT_GT(strip->GetFirstVisible(), 0);
    CRect last = strip->GetItemRect(7);
    EXPECT_FALSE(last.IsRectEmpty());
    // The scroll buttons stand after the tabs, so a last tab shown whole must end before the first
    // of them.
    EXPECT_LE(last.right, strip->GetScrollRect(FALSE).left);
    const int first = strip->GetFirstVisible();
    Click(strip->GetScrollRect(FALSE).CenterPoint());
    EXPECT_EQ(strip->GetFirstVisible(), first - 1);
    Click(strip->GetScrollRect(TRUE).CenterPoint());
    EXPECT_EQ(strip->GetFirstVisible(), first);
    Click(strip->GetScrollRect(TRUE).CenterPoint());   // the last tab already shows
    EXPECT_EQ(strip->GetFirstVisible(), first);
    EXPECT_TRUE(owner.log.empty());
}

// One edit and its outcome. For a move, a is the old index and b the new one; delete and insert
// use a alone, and b is a filler 0.
struct SelCase {
    const char* op;
    int a, b;
    int selBefore, selAfter;
    const char* names;
};

class TabStripEdits : public TabStripTest, public ::testing::WithParamInterface<SelCase> {};

TEST_P(TabStripEdits, TheSelectionStaysOnItsTab) {
    const SelCase& c = GetParam();
    Make(1, CRect(0, 0, 600, 24), {"A", "B", "C", "D"});
    strip->SetCurSel(c.selBefore);
    // Compared as std::string, since == on two const char* would compare addresses and not the
    // words.
    if (std::string(c.op) == "move") EXPECT_TRUE(strip->MoveItem(c.a, c.b));
    else if (std::string(c.op) == "delete") EXPECT_TRUE(strip->DeleteItem(c.a));
    else strip->InsertItem(c.a, "N");
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(strip->GetCurSel(), c.selAfter);
}

// Moving A from 0 to 3 with C selected slides C from 2 to 1. Deleting the selected last tab, 3,
// hands the selection to its left neighbour, 2. Inserting at 0 pushes a selected B from 1 to 2,
// and inserting at 4, the count, appends.
INSTANTIATE_TEST_SUITE_P(Cases, TabStripEdits,
                         ::testing::Values(SelCase{"move", 0, 3, 0, 3, "B,C,D,A"}, SelCase{"move", 0, 3, 2, 1, "B,C,D,A"},
                                           SelCase{"move", 3, 0, 1, 2, "D,A,B,C"}, SelCase{"move", 3, 0, 3, 0, "D,A,B,C"},
                                           SelCase{"delete", 1, 0, 2, 1, "A,C,D"}, SelCase{"delete", 3, 0, 3, 2, "A,B,C"},
                                           SelCase{"delete", 2, 0, 1, 1, "A,B,D"}, SelCase{"insert", 0, 0, 1, 2, "N,A,B,C,D"},
                                           SelCase{"insert", 4, 0, 3, 3, "A,B,C,D,N"}));

// The caption stands right-aligned after the tabs of a horizontal strip, and
// only while it fits there whole; a vertical strip shows none.
TEST_F(TabStripTest, TheCaptionShowsAfterTheTabsOnlyWhereItFitsWhole) {
    Make(1, CRect(10, 10, 610, 34), {"頁面1", "頁面2"});
    EXPECT_TRUE(strip->GetDeleteStrRect().IsRectEmpty()) << "no caption";
    strip->SetDeleteStr("台積電");
    const CRect caption = strip->GetDeleteStrRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    CRect client;
    strip->GetClientRect(&client);
    EXPECT_LT(caption.right, client.right);
    EXPECT_GT(caption.left, strip->GetItemRect(1).right) << "clear of the last tab";

    // 200 wide letters cannot fit beside the tabs in a 600 pixel strip; the caption is then left
    // out, not cut short.
    strip->SetDeleteStr(std::string(200, 'W').c_str());
    EXPECT_TRUE(strip->GetDeleteStrRect().IsRectEmpty()) << "too long to show whole";
    strip->SetDeleteStr("");
    EXPECT_TRUE(strip->GetDeleteStrRect().IsRectEmpty());
}

} // namespace
