// The check tree of the news filter pages: a click on an item or the space
// key toggles it with its children, marks its parent by the children and
// tells the parent window; open items stay open.
#include "info/checktreectrl.h"

#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class NoticeWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> notices;
    std::vector<WORD> keys;

protected:
    LRESULT OnNotice(WPARAM w, LPARAM l) {
        notices.emplace_back(w, l);
        return 0;
    }
    void OnTreeKey(NMHDR* header, LRESULT* result) {
        keys.push_back(reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NoticeWnd, CWnd)
    ON_MESSAGE(WM_LBUTTONDOWN, OnNotice)
    ON_NOTIFY(TVN_KEYDOWN, 1226, OnTreeKey)
END_MESSAGE_MAP()

class CheckTree : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 300, 300, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 280, 280), &owner,
                                1226));
        ASSERT_TRUE(tree.LoadImages());
        parent = tree.InsertItem("甲", 0, 0);
        for (const char* name : {"甲一", "甲二"}) children.push_back(tree.InsertItem(name, 0, 0, parent));
        other = tree.InsertItem("乙", 0, 0);
        tree.Expand(parent, TVE_EXPAND);
    }
    void TearDown() override {
        tree.DestroyWindow();
        owner.DestroyWindow();
    }
    CPoint Middle(HTREEITEM item) {
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return r.CenterPoint();
    }

    NoticeWnd owner;
    CCheckTreeCtrl tree;
    HTREEITEM parent = nullptr;
    HTREEITEM other = nullptr;
    std::vector<HTREEITEM> children;
};

TEST_F(CheckTree, ClickTogglesAndMarksTheParent) {
    const CPoint at = Middle(children[0]);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(tree.GetMark(children[0]), CCheckTreeCtrl::kChecked);
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kPartial);
    ASSERT_EQ(owner.notices.size(), 1u);
    EXPECT_EQ(owner.notices[0], (std::pair<WPARAM, LPARAM>{1226, 1}));

    // Space on the selected parent: a partly checked parent is cleared with
    // its children; once more checks them all.
    tree.SelectItem(parent);
    tree.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kUnchecked);
    for (HTREEITEM child : children) EXPECT_EQ(tree.GetMark(child), CCheckTreeCtrl::kUnchecked);
    EXPECT_EQ(owner.notices.back(), (std::pair<WPARAM, LPARAM>{1226, 0})) << "no top-level item checked";
    EXPECT_EQ(owner.keys, std::vector<WORD>{VK_SPACE}) << "the key then has its usual handling";
    tree.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kChecked);
    for (HTREEITEM child : children) EXPECT_EQ(tree.GetMark(child), CCheckTreeCtrl::kChecked);
    EXPECT_EQ(owner.notices.back(), (std::pair<WPARAM, LPARAM>{1226, 1}));
    // a click on a parent whose children are all checked clears them all
    const CPoint top = Middle(parent);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(top.x, top.y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(top.x, top.y));
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kUnchecked);
    for (HTREEITEM child : children) EXPECT_EQ(tree.GetMark(child), CCheckTreeCtrl::kUnchecked);
    EXPECT_EQ(owner.notices.back(), (std::pair<WPARAM, LPARAM>{1226, 0}));
    // a click left of an item (its indent) changes nothing and tells nothing
    const size_t told = owner.notices.size();
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(children[1], &row, TRUE));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, row.CenterPoint().y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, row.CenterPoint().y));
    EXPECT_EQ(tree.GetMark(children[1]), CCheckTreeCtrl::kUnchecked);
    EXPECT_EQ(owner.notices.size(), told);

    tree.ToggleItem(other);
    tree.ResetAllItems(CCheckTreeCtrl::kUnchecked);
    EXPECT_FALSE(tree.HasCheckedRoot());
    EXPECT_EQ(tree.GetMark(other), CCheckTreeCtrl::kUnchecked);
}

// The tree's own check state follows every mark: set for checked and partly
// checked items, cleared for unchecked ones and by a reset; the second click
// of a double click changes nothing.
TEST_F(CheckTree, CheckStateIsTheMark) {
    tree.ToggleItem(children[1]);
    EXPECT_TRUE(tree.IsItemChecked(children[1]));
    EXPECT_FALSE(tree.IsItemChecked(children[0]));
    EXPECT_NE(tree.GetItemState(children[1], TVIS_STATEIMAGEMASK) >> 12, 2u) << "no checked state image: it would draw a second mark";
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kPartial);
    EXPECT_TRUE(tree.IsItemChecked(parent)) << "a partly checked parent has its check state";
    EXPECT_TRUE(tree.HasCheckedRoot());
    tree.ToggleItem(parent);
    EXPECT_FALSE(tree.IsItemChecked(parent));
    for (HTREEITEM child : children) EXPECT_FALSE(tree.IsItemChecked(child));
    EXPECT_FALSE(tree.HasCheckedRoot());

    const CPoint at = Middle(other);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    const size_t told = owner.notices.size();
    tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(tree.GetMark(other), CCheckTreeCtrl::kChecked);
    EXPECT_TRUE(tree.IsItemChecked(other));
    EXPECT_EQ(owner.notices.size(), told);

    tree.ResetAllItems(CCheckTreeCtrl::kUnchecked);
    EXPECT_FALSE(tree.IsItemChecked(other));
    EXPECT_FALSE(tree.HasCheckedRoot());
}

// Loading the marks again makes a fresh list of the three cells.
TEST_F(CheckTree, MarksLoadAgainFromTheBitmap) {
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(tree.LoadImages()) << load;
        CImageList* images = tree.GetImageList(TVSIL_NORMAL);
        ASSERT_NE(images, nullptr);
        EXPECT_EQ(images->GetImageCount(), 3) << "load " << load;
    }
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kUnchecked);
}

// The tree answers its own expanding notice (reflected by the owner):
// collapsing is refused, expanding allowed.

TEST_F(CheckTree, OpenItemsStayOpen) {
    auto ask = [&](UINT action) {
        NMTREEVIEW notice{};
        notice.hdr.hwndFrom = tree.m_hWnd;
        notice.hdr.idFrom = 1226;
        notice.hdr.code = TVN_ITEMEXPANDING;
        notice.action = action;
        notice.itemNew.hItem = parent;
        return owner.SendMessage(WM_NOTIFY, 1226, reinterpret_cast<LPARAM>(&notice));
    };
    EXPECT_EQ(ask(TVE_COLLAPSE), 1);
    EXPECT_EQ(ask(TVE_EXPAND), 0);
}

// The keys that close an item in a tree (Left, the keypad minus) leave an
// open item open, as the user sees it: the item keeps its children shown.
TEST_F(CheckTree, KeysDoNotCloseAnOpenItem) {
    owner.ShowWindow(SW_SHOW);
    tree.SetFocus();
    tree.SelectItem(parent);
    ASSERT_TRUE(tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
    for (UINT key : {static_cast<UINT>(VK_LEFT), static_cast<UINT>(VK_SUBTRACT)}) {
        win32ui::SimulateKey(tree.m_hWnd, key, true);
        win32ui::SimulateKey(tree.m_hWnd, key, false);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED) << key;
        CRect row;
        EXPECT_TRUE(tree.GetItemRect(children[0], &row, TRUE)) << "children still shown, key " << key;
    }
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kUnchecked) << "closing keys check nothing";
    // a click on the expand button beside the open item neither closes nor checks it
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(parent, &label, TRUE));
    UINT where = 0;
    const CPoint button(4, label.CenterPoint().y);
    tree.HitTest(button, &where);
    EXPECT_FALSE(where & TVHT_ONITEM) << where;
    const size_t told = owner.notices.size();
    win32ui::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, button.x, button.y, MK_LBUTTON);
    win32ui::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, button.x, button.y);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(tree.GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(tree.GetMark(parent), CCheckTreeCtrl::kUnchecked);
    EXPECT_EQ(owner.notices.size(), told) << "a click beside the item is not reported";
}

} // namespace
