// The kit's task panel (groups opened and closed, links clicked, selection
// per group, the order of the owner's notices, a derived panel's own button
// handling) and shortcut bar (items as rows and as strip buttons, the chosen
// item's window, the owner asked and told). SORVIK_KIT_PICS keeps pictures.
#include "kit/xtpshortcutbar.h"
#include "kit/xtptaskpanel.h"
#include "kit_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The owner records "code:id" of the panel's and the bar's notices.
class CPanelOwner : public CWnd {
public:
    std::vector<std::string> heard;
    LRESULT panelAnswer = 0;   // answer to a group about to open or close
    LRESULT barAnswer = 0;     // answer to an item about to be chosen
    LRESULT OnTaskPanel(WPARAM wp, LPARAM lp) {
        if (wp == XTP_TPN_GROUPEXPANDING) {
            auto* info = reinterpret_cast<XTP_TPNGROUPEXPANDING*>(lp);
            heard.push_back("expanding:" + std::to_string(info->pGroup->GetID()) + (info->bExpanding ? "+" : "-"));
            return panelAnswer;
        }
        auto* item = reinterpret_cast<CXTPTaskPanelItem*>(lp);
        heard.push_back(std::to_string(wp) + ":" + std::to_string(item ? item->GetID() : 0));
        return 0;
    }
    LRESULT OnShortcutBar(WPARAM wp, LPARAM lp) {
        if (wp == XTP_SBN_RCLICK) {
            auto* pt = reinterpret_cast<POINT*>(lp);
            heard.push_back("rclick:" + std::to_string(pt->x) + "," + std::to_string(pt->y));
            return 0;
        }
        auto* item = reinterpret_cast<CXTPShortcutBarItem*>(lp);
        heard.push_back("bar" + std::to_string(wp) + ":" + std::to_string(item->GetID()));
        return wp == XTP_SBN_SELECTION_CHANGING ? barAnswer : 0;
    }
    std::string Joined() const {
        std::string s;
        for (const auto& h : heard) s += (s.empty() ? "" : ",") + h;
        return s;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPanelOwner, CWnd)
    ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnTaskPanel)
    ON_MESSAGE(XTPWM_SHORTCUTBAR_NOTIFY, OnShortcutBar)
END_MESSAGE_MAP()

// A panel that, as a schedule window's does, handles the button going up
// itself: a caption toggles its group and runs the group's selected link.
class CCaptionRunsPanel : public CXTPTaskPanel {
public:
    void OnLButtonUp(UINT, CPoint point) {
        CXTPTaskPanelItem* pressed = GetPressedItem();
        if (!pressed) return;
        m_pPressed = nullptr;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        if (HitTestItem(point) != pressed) return;
        if (auto* group = dynamic_cast<CXTPTaskPanelGroup*>(pressed)) {
            group->SetExpanded(!group->IsExpanded());
            if (group->GetSelectedItem()) OnClick(group->GetSelectedItem());
        } else {
            OnClick(static_cast<CXTPTaskPanelGroupItem*>(pressed));
        }
        Invalidate(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCaptionRunsPanel, CXTPTaskPanel)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void Click(CWnd& wnd, CPoint p) {
    win32ui::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::SimulateMouse(wnd.GetSafeHwnd(), WM_LBUTTONUP, p.x, p.y, 0);
    win32ui::PumpPendingMessages();
}

CPoint CentreOf(const CXTPTaskPanelItem* item, const CXTPTaskPanel& panel) {
    return item->GetHitTestRect().CenterPoint() - CPoint(0, panel.GetScrollOffset());
}

class Panels : public KitTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 480, 420, nullptr, nullptr));
    }
    void TearDown() override {
        owner.DestroyWindow();
        KitTest::TearDown();
    }
    // Two exchanges with their kinds, as a schedule window fills its panel.
    void Fill(CXTPTaskPanel& panel) {
        const char* exchanges[] = {"台灣證券交易所", "期貨交易所"};
        const char* kinds[] = {"上市股票", "權證", "指數"};
        for (int e = 0; e < 2; ++e) {
            CXTPTaskPanelGroup* g = panel.AddGroup(static_cast<UINT>(10060 + 40 * (e + 1)));
            g->SetCaption(exchanges[e]);
            for (int k = 0; k < 3; ++k) {
                CXTPTaskPanelGroupItem* item = g->AddLinkItem(g->GetID() + static_cast<UINT>(k));
                item->SetCaption(kinds[k]);
                item->SetTooltip(kinds[k]);
            }
            g->SetSelectedItem(g->GetAt(0));
        }
        panel.GetAt(0)->SetExpanded(TRUE);
    }
    CPanelOwner owner;
};

} // namespace

TEST_F(Panels, TaskPanelOpensGroupsAndRunsLinks) {
    CXTPTaskPanel panel;
    ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(8, 8, 230, 400), &owner, 6662));
    panel.SetBehaviour(xtpTaskPanelBehaviourToolbox);
    Fill(panel);
    CXTPTaskPanelGroup* first = panel.GetAt(0);
    CXTPTaskPanelGroup* second = panel.GetAt(1);
    EXPECT_EQ(panel.FindItem(10101)->GetParentGroup(), first);
    EXPECT_FALSE(first->GetClientRect().IsRectEmpty());
    EXPECT_TRUE(second->GetClientRect().IsRectEmpty());
    EXPECT_TRUE(owner.heard.empty());   // building by call tells nobody

    // A link: focused, selected in its group, run.
    Click(panel, CentreOf(first->GetAt(2), panel));
    EXPECT_EQ(owner.Joined(), "7:10102,1:10102");
    EXPECT_EQ(first->GetSelectedItem(), first->GetAt(2));
    EXPECT_EQ(second->GetSelectedItem(), second->GetAt(0));   // other groups keep theirs
    owner.heard.clear();

    // A caption: asked, then opened; a tool box closes the other group.
    Click(panel, CentreOf(second, panel));
    EXPECT_EQ(owner.Joined(), "expanding:10140+");
    EXPECT_TRUE(second->IsExpanded());
    EXPECT_FALSE(first->IsExpanded());
    EXPECT_TRUE(first->GetAt(0)->GetHitTestRect().IsRectEmpty());
    owner.heard.clear();
    // The owner may refuse.
    owner.panelAnswer = XTP_ACTION_CANCEL;
    Click(panel, CentreOf(second, panel));
    EXPECT_TRUE(second->IsExpanded());
    owner.panelAnswer = 0;
    // A group that may not close ignores its caption.
    second->SetExpandable(FALSE);
    owner.heard.clear();
    Click(panel, CentreOf(second, panel));
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_TRUE(second->IsExpanded());

    // Pressing on one link and letting go over another runs nothing.
    CPoint a = CentreOf(second->GetAt(0), panel), b = CentreOf(second->GetAt(1), panel);
    win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONDOWN, a.x, a.y, MK_LBUTTON);
    win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONUP, b.x, b.y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(owner.heard.empty());
    // Keys move the focus over the shown links and Enter runs one.
    panel.SetFocus();
    panel.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    panel.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(owner.Joined(), "7:10140,1:10140");
    owner.heard.clear();
    // The right button names the item under it; a disabled link is not run.
    CPoint r = CentreOf(second->GetAt(1), panel);
    win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_RBUTTONUP, r.x, r.y, 0);
    second->GetAt(2)->SetEnabled(FALSE);
    Click(panel, CentreOf(second->GetAt(2), panel));
    EXPECT_EQ(owner.Joined(), "2:10141");

    // Removing a group forgets what pointed into it.
    panel.SetFocusedItem(second->GetAt(0));
    EXPECT_TRUE(panel.RemoveGroup(second));
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);
    EXPECT_EQ(panel.GetGroupCount(), 1);
}

TEST_F(Panels, DerivedPanelRunsTheSelectedLinkFromTheCaption) {
    CCaptionRunsPanel panel;
    ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(8, 8, 230, 400), &owner, 6662));
    panel.SetBehaviour(xtpTaskPanelBehaviourToolbox);
    Fill(panel);
    CXTPTaskPanelGroup* second = panel.GetAt(1);
    Click(panel, CentreOf(second, panel));
    EXPECT_TRUE(second->IsExpanded());
    EXPECT_EQ(owner.Joined(), "7:10140,1:10140");
}

TEST_F(Panels, ShortcutBarShowsTheChosenItemsWindow) {
    CXTPShortcutBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 240, 400), &owner, 25219));
    bar.ShowExpandButton(FALSE);
    bar.SetExpandedLinesCount(2);
    bar.SetItemHeight(22);
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_CHILD, 0, 0, 10, 10, bar.GetSafeHwnd(), nullptr));
    CXTPTaskPanel lists;
    ASSERT_TRUE(lists.Create(WS_CHILD, CRect(0, 0, 10, 10), &bar, 25221));
    lists.SetOwner(&owner);
    CXTPTaskPanelGroup* group = lists.AddGroup(1);
    group->SetCaption("自選股清單");
    group->SetExpanded(TRUE);
    group->SetExpandable(FALSE);
    group->SetSpecialGroup();
    for (UINT i = 0; i < 3; ++i) group->AddLinkItem(i)->SetCaption(("自選 " + std::to_string(i + 1)).c_str());
    group->SetSelectedItem(group->GetAt(0));

    const struct {
        UINT id;
        const char* caption;
        CWnd* wnd;
    } items[] = {{25220, "權證搜尋", &page}, {25224, "權證排行", &page}, {25221, "我的清單", &lists}};
    for (const auto& i : items) {
        CXTPShortcutBarItem* item = bar.AddItem(i.id, i.wnd);
        item->SetCaption(i.caption);
        item->SetTooltip(i.caption);
    }
    // Two rows, the third item in the strip below them.
    CXTPShortcutBarItem* search = bar.FindItem(25220);
    CXTPShortcutBarItem* ranks = bar.FindItem(25224);
    CXTPShortcutBarItem* mine = bar.FindItem(25221);
    EXPECT_TRUE(search->IsExpanded());
    EXPECT_FALSE(mine->IsExpanded());
    EXPECT_EQ(search->GetItemRect().Height(), 22);
    EXPECT_GT(mine->GetItemRect().top, ranks->GetItemRect().top);
    EXPECT_LT(mine->GetItemRect().Width(), ranks->GetItemRect().Width());

    // By call: chosen silently, its window fills the area above the items.
    bar.SelectItem(search);
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_TRUE(page.IsWindowVisible());
    CRect at;
    page.GetWindowRect(&at);
    bar.ScreenToClient(&at);
    EXPECT_EQ(at, bar.GetClientPaneRect());
    EXPECT_LT(at.bottom, search->GetItemRect().top);

    // By the user: asked, chosen, told. The same window stays for two items.
    Click(bar, ranks->GetItemRect().CenterPoint());
    EXPECT_EQ(owner.Joined(), "bar1:25224,bar3:25224");
    EXPECT_TRUE(ranks->IsSelected());
    EXPECT_TRUE(page.IsWindowVisible());
    owner.heard.clear();
    Click(bar, mine->GetItemRect().CenterPoint());
    EXPECT_TRUE(lists.IsWindowVisible());
    EXPECT_FALSE(page.IsWindowVisible());
    // The owner refuses a change: nothing moves.
    owner.barAnswer = -1;
    owner.heard.clear();
    Click(bar, search->GetItemRect().CenterPoint());
    EXPECT_EQ(owner.Joined(), "bar1:25220");
    EXPECT_TRUE(mine->IsSelected());
    owner.barAnswer = 0;
    owner.heard.clear();
    bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(30, 300));
    EXPECT_EQ(owner.Joined(), "rclick:30,300");

    // The panel inside the bar tells its own owner.
    owner.heard.clear();
    Click(lists, CentreOf(group->GetAt(1), lists));
    EXPECT_EQ(owner.Joined(), "7:1,1:1");

    if (const char* dir = std::getenv("SORVIK_KIT_PICS")) {
        CXTPTaskPanel schedule;
        ASSERT_TRUE(schedule.Create(WS_CHILD | WS_VISIBLE, CRect(250, 8, 470, 380), &owner, 6662));
        schedule.SetBehaviour(xtpTaskPanelBehaviourToolbox);
        Fill(schedule);
        schedule.GetAt(0)->SetSelectedItem(schedule.GetAt(0)->GetAt(1));
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(owner.GetSafeHwnd(), (std::string(dir) + "/task_panel_shortcut_bar.png").c_str());
    }
}
