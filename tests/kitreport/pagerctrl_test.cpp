// The kit's pager: the parent sizes the content, the arrow buttons scroll a
// taller child in steps the parent may change, the child's notices reach
// the pager's parent.
#include "kit/xtmenulistbox.h"
#include "kit/xtpagerctrl.h"
#include "kit_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

// Puts a list of entries inside a pager and lets the owner window play the parent that answers the
// pager's notices. The owner sets the content height when asked for a size, may replace the scroll
// step, and records what it hears. Tests set the owner's fields first, then call SetChild or press
// a button, and compare the position, the child's place and the recorded notices.
class CPagerOwner : public CWnd {
public:
    int contentHeight = 0;  // 0: leave the size asked for alone
    int step = 0;           // 0: leave the pager's step alone
    // Counts size requests, so a test can see that the pager really asked.
    int calcs = 0;
    std::vector<NMPGSCROLL> scrolls;
    std::vector<WPARAM> picks;
    // Each notice begins with an NMHDR, so the code is read first and tells which larger structure
    // lParam points to. Other codes go on to CWnd.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == PGN_CALCSIZE) {
            auto* calc = reinterpret_cast<NMPGCALCSIZE*>(lParam);
            ++calcs;
            // Writes the height only if the pager asks for one; at 0 the proposed size stands.
            if (contentHeight && (calc->dwFlag & PGF_CALCHEIGHT)) calc->iHeight = contentHeight;
            return TRUE;
        }
        if (hdr->code == PGN_SCROLL) {
            auto* sc = reinterpret_cast<NMPGSCROLL*>(lParam);
            // Copied before the step is replaced, so the record keeps what the pager proposed. A
            // stored pointer would not do, as the structure belongs to the sender.
            scrolls.push_back(*sc);
            if (step) sc->iScroll = step;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    LRESULT OnPick(WPARAM wp, LPARAM) {
        picks.push_back(wp);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPagerOwner, CWnd)
    ON_MESSAGE(XTWM_MENULISTBOX_NOTIFY, OnPick)
END_MESSAGE_MAP()

class Pager : public KitTest {
protected:
    CPagerOwner owner;
    CXTPagerCtrl pager;
    // Members are destroyed in reverse order: list, pager, owner, so children go before their
    // parents.
    CXTMenuListBox list;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
        ASSERT_TRUE(pager.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 210), &owner, 6682));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 120, 50), &pager, 6641));
        // The list's parent is the pager, but its owner is the outer window, where OnPick is
        // mapped.
        list.SetOwner(&owner);
        HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
        for (const char* s : {"交易所", "新聞來源", "期貨", "選擇權", "海外"}) list.InsertMenuItem(-1, icon, s);
    }
    // Converts the child's screen position to the pager's client coordinates. It turns negative
    // once the child is scrolled past the top edge.
    int ChildTop() {
        CRect r;
        list.GetWindowRect(&r);
        pager.ScreenToClient(&r);
        return r.top;
    }
    // x = 60 is the middle of the 120-wide pager, so y alone decides what is hit.
    void Press(int y) {
        win32ui::SimulateMouse(pager.m_hWnd, WM_LBUTTONDOWN, 60, y, MK_LBUTTON);
        win32ui::SimulateMouse(pager.m_hWnd, WM_LBUTTONUP, 60, y, 0);
        win32ui::PumpPendingMessages();
    }
};

}  // namespace

TEST_F(Pager, ContentSizeDecidesWhetherButtonsScroll) {
    struct Case {
        int content;
        int border;
        // Content minus the visible part, or 0 if it fits. With border 5 the 200-high pager keeps
        // 190, the two buttons take 30, and 500 - 160 = 340 remains to scroll; the child then
        // starts at 5 + 15 = 20.
        int maxPos;
        int top;  // the child's top at position 0
    } cases[] = {
        {150, 0, 0, 0},                 // fits: no buttons
        {200, 0, 0, 0},                 // exactly fits
        {500, 0, 500 - (200 - 30), 15},  // buttons of 15 at both ends
        {500, 5, 500 - (190 - 30), 20},
    };
    // The setter returns the earlier size, here the default of 12.
    EXPECT_EQ(pager.SetButtonSize(15), 12);
    for (const Case& c : cases) {
        owner.contentHeight = c.content;
        pager.SetBorder(c.border);
        // Comes after the height and border are set, so the child is laid out with this case's
        // values.
        pager.SetChild(list.m_hWnd);
        EXPECT_EQ(pager.GetContentSize(), c.content);
        EXPECT_EQ(pager.GetMaxPos(), c.maxPos) << c.content;
        EXPECT_EQ(pager.GetPos(), 0);
        EXPECT_EQ(ChildTop(), c.top) << c.content;
        CRect child;
        list.GetWindowRect(&child);
        EXPECT_EQ(child.Height(), c.content);
        EXPECT_EQ(child.Width(), 120 - 2 * c.border);
    }
    // At least one request for each of the four cases; more are allowed.
    EXPECT_GE(owner.calcs, 4);
}

TEST_F(Pager, ButtonsStepThroughTheContentAsTheParentSays) {
    owner.contentHeight = 300;
    pager.SetButtonSize(15);
    pager.SetChild(list.m_hWnd);
    // The table below is built on this number: 300 - (200 - 30) = 130. With another range its
    // positions would mean nothing.
    ASSERT_EQ(pager.GetMaxPos(), 130);
    // The position carries over from case to case: 0, 16, 116, then 216 held at 130, and at last
    // 130 - 40 = 90. With 15-pixel buttons, y = 5 hits the upper one, 195 the lower one and 100
    // neither.
    struct Case {
        int y;     // where the pager is pressed
        int step;  // the parent's step (0: the pager's own)
        int pos;   // the position afterwards
        int dir;   // PGN_SCROLL's direction, 0: no notice
    } cases[] = {
        {5, 0, 0, 0},                       // up at the top: nothing
        {195, 0, 16, PGF_SCROLLDOWN},       // the pager's own step
        {195, 100, 116, PGF_SCROLLDOWN},
        {195, 100, 130, PGF_SCROLLDOWN},    // held at the end
        {195, 100, 130, 0},
        {100, 100, 130, 0},                 // on the child's area: not a button
        {5, 40, 90, PGF_SCROLLUP},
    };
    for (const Case& c : cases) {
        // Cleared for each press, so the count below belongs to this press alone.
        owner.scrolls.clear();
        owner.step = c.step;
        Press(c.y);
        EXPECT_EQ(pager.GetPos(), c.pos) << c.y << " " << c.step;
        // The child starts below the 15-pixel button and moves up by the position: at 16 its top
        // is -1.
        EXPECT_EQ(ChildTop(), 15 - c.pos);
        if (c.dir) {
            ASSERT_EQ(owner.scrolls.size(), 1u);
            EXPECT_EQ(owner.scrolls[0].iDir, c.dir);
            EXPECT_EQ(owner.scrolls[0].hdr.idFrom, 6682u);
        } else {
            EXPECT_TRUE(owner.scrolls.empty());
        }
    }
    if (const char* dir = std::getenv("SORVIK_KIT_PICS")) RenderPng(owner.m_hWnd, std::string(dir) + "/pager.png");
}

TEST_F(Pager, ChildSpeaksToTheOwnerThroughThePager) {
    // Makes the content exactly as high as the five entries.
    owner.contentHeight = 5 * CXTMenuListBox::ItemHeightFor(1);
    pager.SetChild(list.m_hWnd);
    CRect r;
    list.GetItemRect(1, &r);
    // The point is in the list's own coordinates, so it doesn't matter where the pager has placed
    // the list.
    win32ui::SimulateMouse(list.m_hWnd, WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(list.m_hWnd, WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.picks, (std::vector<WPARAM>{1}));
}
