// The kit's list of large icon entries: a click on an entry tells the owner
// which one; hovering lights an entry; a derived list that swallows the
// mouse stays still. Set SORVIK_KIT_PICS to a folder to keep a picture.
#include "kit/xtmenulistbox.h"
#include "kit_fixture.h"

#include "win32/icon.h"

#include <cstdlib>
#include <vector>

namespace {

// Drives the menu list with simulated mouse messages and looks at two results: the hot entry the
// list reports and the notices its owner records. The fixture's owner lives as long as the test,
// while the lists are locals that each test creates and fills through the same helper. Picks add
// up in the owner until the test ends, so expected counts are running totals.
class CMenuOwner : public CWnd {
public:
    // First is the index of the entry, second the control ID of the list that sent the notice.
    std::vector<std::pair<WPARAM, LPARAM>> picks;
    LRESULT OnPick(WPARAM wp, LPARAM lp) {
        picks.push_back({wp, lp});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_MESSAGE(XTWM_MENULISTBOX_NOTIFY, OnPick)
END_MESSAGE_MAP()

// A list that shows entries only (the mouse does nothing).
class CStillMenuList : public CXTMenuListBox {
protected:
    // The four bodies are empty and don't call the base class, so a message that reaches them ends
    // here.
    void OnMouseMove(UINT, CPoint) {}
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnMouseLeave() {}
    DECLARE_MESSAGE_MAP()
};

// Message lookup starts at the most derived map, so these entries are found before those of
// CXTMenuListBox. Without them the base handlers would still get the mouse.
BEGIN_MESSAGE_MAP(CStillMenuList, CXTMenuListBox)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

class MenuList : public KitTest {
protected:
    CMenuOwner owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 400, nullptr, nullptr));
    }
    // Index -1 appends and 0 inserts at the front. The three-line entry therefore ends up as 0 and
    // pushes the other two to 1 and 2, the order the tests count on.
    void Fill(CXTMenuListBox& list) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 150, 330), &owner, 6641));
        HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
        EXPECT_EQ(list.InsertMenuItem(-1, icon, "交易所"), 0);
        EXPECT_EQ(list.InsertMenuItem(-1, icon, "新聞來源"), 1);
        EXPECT_EQ(list.InsertMenuItem(0, icon, "報價模組\n版本: 2.1\n日期: 2026/12/01"), 0);  // three lines, first
    }
    // Gives a point in the list's own client coordinates, which is what the simulated mouse
    // messages carry.
    CPoint Middle(CXTMenuListBox& list, int i) {
        CRect r;
        list.GetItemRect(i, &r);
        return r.CenterPoint();
    }
    // The release passes 0 because no button is down any more; pumping then lets queued messages
    // arrive before the caller checks.
    void Click(HWND h, CPoint p) {
        win32ui::SimulateMouse(h, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        win32ui::SimulateMouse(h, WM_LBUTTONUP, p.x, p.y, 0);
        win32ui::PumpPendingMessages();
    }
};

}  // namespace

TEST_F(MenuList, EntriesAreTallEnoughForTheirLines) {
    CXTMenuListBox list;
    Fill(list);
    int icon = ::GetSystemMetrics(SM_CYICON);
    auto height = [&](int i) {
        CRect r;
        list.GetItemRect(i, &r);
        return r.Height();
    };
    EXPECT_EQ(height(1), CXTMenuListBox::ItemHeightFor(1));
    EXPECT_EQ(height(2), CXTMenuListBox::ItemHeightFor(1));
    EXPECT_EQ(height(0), CXTMenuListBox::ItemHeightFor(3));
    EXPECT_GT(CXTMenuListBox::ItemHeightFor(1), icon + 12);  // icon and a line of text
    // Two more lines must add more than 24 pixels, so over 12 for each line.
    EXPECT_GT(CXTMenuListBox::ItemHeightFor(3), CXTMenuListBox::ItemHeightFor(1) + 24);
    if (const char* dir = std::getenv("SORVIK_KIT_PICS")) {
        // Hovers first so that the picture shows entry 1 lit.
        win32ui::SimulateMouse(list.m_hWnd, WM_MOUSEMOVE, Middle(list, 1).x, Middle(list, 1).y, 0);
        win32ui::PumpPendingMessages();
        RenderPng(owner.m_hWnd, std::string(dir) + "/menulistbox.png");
    }
}

TEST_F(MenuList, ClickOnAnEntryTellsTheOwner) {
    CXTMenuListBox list;
    Fill(list);
    struct Case {
        int entry;  // -1: below the last entry
        // Total so far, not per click: 1, 2, still 2 after the click on empty space, then 3.
        size_t picks;
    } cases[] = {{2, 1}, {0, 2}, {-1, 2}, {1, 3}};
    for (const Case& c : cases) {
        // y = 315 is near the bottom of the 320-high list, below its last entry.
        CPoint p = c.entry >= 0 ? Middle(list, c.entry) : CPoint(40, 315);
        Click(list.m_hWnd, p);
        // Must stop the test on a mismatch, as back() on an empty vector is undefined.
        ASSERT_EQ(owner.picks.size(), c.picks) << c.entry;
        if (c.entry >= 0) {
            EXPECT_EQ(owner.picks.back().first, static_cast<WPARAM>(c.entry));
            EXPECT_EQ(owner.picks.back().second, 6641);
        }
    }
    // Pressed on one entry and released on another: no pick.
    win32ui::SimulateMouse(list.m_hWnd, WM_LBUTTONDOWN, Middle(list, 0).x, Middle(list, 0).y, MK_LBUTTON);
    win32ui::SimulateMouse(list.m_hWnd, WM_LBUTTONUP, Middle(list, 1).x, Middle(list, 1).y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.picks.size(), 3u);
}

TEST_F(MenuList, HoverLightsAnEntryUnlessTheListSwallowsTheMouse) {
    CXTMenuListBox list;
    Fill(list);
    win32ui::SimulateMouse(list.m_hWnd, WM_MOUSEMOVE, Middle(list, 1).x, Middle(list, 1).y, 0);
    EXPECT_EQ(list.GetHotItem(), 1);
    // SendMessage returns after the handler has run, so the hot entry can be read without pumping.
    list.SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(list.GetHotItem(), -1);

    CStillMenuList still;
    Fill(still);
    win32ui::SimulateMouse(still.m_hWnd, WM_MOUSEMOVE, Middle(still, 1).x, Middle(still, 1).y, 0);
    EXPECT_EQ(still.GetHotItem(), -1);
    Click(still.m_hWnd, Middle(still, 1));
    // Holds for both lists, as they share the owner: the first was only hovered, and the second
    // dropped the click.
    EXPECT_TRUE(owner.picks.empty());
}
