// The status bar (panes by id, widths, styles, text, windows in panes, command
// update, tool tips) and the tab control (items, selection notifications,
// widths along the strip).
#include "kit/xtpframe.h"
#include "kit/xtpstatusbar.h"
#include "kit/xtptabcontrol.h"
#include "kit_fixture.h"

namespace {

constexpr UINT ID_TRADE = 5075;
constexpr UINT ID_CONN = 5065;
constexpr UINT ID_CLOCK = 5066;
constexpr UINT ID_TABS = 5061;

class CStatusFrame : public CXTPFrameWnd {
public:
    CXTPStatusBar bar;
    void OnUpdateConn(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnUpdateClock(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CStatusFrame, CXTPFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_CONN, OnUpdateConn)
    ON_UPDATE_COMMAND_UI(ID_CLOCK, OnUpdateClock)
END_MESSAGE_MAP()

class CTabParent : public CWnd {
public:
    Recorder rec;
    BOOL refuse = FALSE;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == TCN_SELCHANGING) {
            rec.Add("changing");
            *pResult = refuse;
            return TRUE;
        }
        if (hdr->code == TCN_SELCHANGE) {
            rec.Add("change");
            *pResult = 1;
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
};

} // namespace

class StatusBar : public KitTest {};

TEST_F(StatusBar, PanesByIdWithWidthsStylesAndText) {
    auto* frame = new CStatusFrame;
    ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW));
    frame->MoveWindow(0, 0, 800, 400);
    frame->ShowWindow(SW_SHOW);
    CXTPStatusBar& bar = frame->bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR));
    const UINT ids[] = {ID_TABS, 0, ID_TRADE, ID_CONN, ID_CLOCK};
    ASSERT_TRUE(bar.SetIndicators(ids, 5));
    bar.SendMessage(SB_SETMINHEIGHT, 22);
    frame->RecalcLayout();

    // Panes by id.
    EXPECT_EQ(bar.GetPaneCount(), 5);
    EXPECT_EQ(bar.CommandToIndex(ID_CONN), 3);
    EXPECT_EQ(bar.CommandToIndex(9999), -1);
    EXPECT_EQ(bar.GetItemID(4), ID_CLOCK);
    EXPECT_EQ(bar.FindPane(ID_TRADE)->GetIndex(), 2);
    EXPECT_TRUE(bar.GetPaneStyle(1) & SBPS_STRETCH);

    // Widths: fixed panes keep theirs; the message pane takes the rest.
    bar.SetPaneWidth(0, 120);
    bar.SetPaneWidth(2, 60);
    bar.SetPaneWidth(3, 70);
    bar.SetPaneWidth(4, 80);
    CRect r0, r1, r2, r3, r4, client;
    bar.GetClientRect(&client);
    bar.GetItemRect(0, &r0);
    bar.GetItemRect(1, &r1);
    bar.GetItemRect(2, &r2);
    bar.GetItemRect(3, &r3);
    bar.GetItemRect(4, &r4);
    const int gap = r2.Width() - 60;   // the room the bar keeps between panes
    EXPECT_GT(gap, 0);
    EXPECT_EQ(r0.Width(), 120 + gap);
    EXPECT_EQ(r3.Width(), 70 + gap);
    EXPECT_EQ(r4.Width(), 80 + gap);
    EXPECT_EQ(r1.left, r0.right);
    EXPECT_EQ(r2.left, r1.right);
    EXPECT_LE(r4.right, client.right);
    EXPECT_GE(r4.right, client.right - 4);
    EXPECT_GT(r1.Width(), 300);
    // The bar sits at the bottom of the frame at its minimum height or more.
    CRect barRect, frameClient;
    bar.GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    frame->GetClientRect(&frameClient);
    EXPECT_EQ(barRect.bottom, frameClient.bottom);
    EXPECT_GE(barRect.Height(), 22);

    // A pane added before another, and removed again.
    CXTPStatusBarPane* added = bar.AddIndicator(5068, bar.CommandToIndex(ID_TRADE));
    ASSERT_TRUE(added);
    EXPECT_EQ(bar.CommandToIndex(5068), 2);
    EXPECT_EQ(bar.CommandToIndex(ID_TRADE), 3);
    EXPECT_EQ(bar.AddIndicator(5068), nullptr);   // ids are unique
    added->SetWidth(0);
    CRect rAdded;
    bar.GetItemRect(2, &rAdded);
    EXPECT_EQ(rAdded.Width(), gap);
    EXPECT_TRUE(bar.RemoveIndicator(5068));
    EXPECT_FALSE(bar.RemoveIndicator(5068));

    // Best fit to text and the message pane's text through WM_SETTEXT.
    CXTPStatusBarPane* trade = bar.FindPane(ID_TRADE);
    trade->SetText("交易中 trading");
    trade->BestFit();
    EXPECT_EQ(trade->GetWidth(), trade->GetBestFitWidth());
    EXPECT_GT(trade->GetWidth(), 40);
    bar.SetWindowText("Ready");
    EXPECT_EQ(bar.GetPaneText(1), "Ready");
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Ready");
    frame->SetMessageText("A message");
    EXPECT_EQ(bar.GetPaneText(1), "A message");

    // Idle update: panes without a handler are disabled.
    app->m_pMainWnd = frame;
    app->OnIdle(0);
    EXPECT_FALSE(bar.FindPane(ID_TRADE)->IsEnabled());
    EXPECT_TRUE(bar.FindPane(ID_CONN)->IsEnabled());
    EXPECT_TRUE(bar.GetPaneStyle(bar.CommandToIndex(ID_TRADE)) & SBPS_DISABLED);

    // A window inside a pane follows the pane.
    CWnd* child = new CWnd;
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &bar, 77));
    ASSERT_TRUE(bar.AddControl(child, ID_TABS, TRUE));
    bar.SetPaneWidth(0, 150);
    CRect childRect, paneRect;
    child->GetWindowRect(&childRect);
    bar.ScreenToClient(&childRect);
    bar.GetItemRect(0, &paneRect);
    EXPECT_TRUE(paneRect.PtInRect(childRect.TopLeft()));
    EXPECT_GE(childRect.Width(), 145);
    EXPECT_EQ(bar.GetPaneControl(ID_TABS), child);

    // Tool tips by pane.
    bar.FindPane(ID_CONN)->SetTooltip("Connected");
    CRect rc;
    bar.GetItemRect(bar.CommandToIndex(ID_CONN), &rc);
    TOOLINFO ti{};
    EXPECT_EQ(bar.OnToolHitTest(rc.CenterPoint(), &ti), static_cast<INT_PTR>(ID_CONN));
    ASSERT_TRUE(ti.lpszText);
    EXPECT_STREQ(ti.lpszText, "Connected");
    free(ti.lpszText);
    bar.GetItemRect(1, &rc);
    EXPECT_EQ(bar.OnToolHitTest(rc.CenterPoint(), nullptr), -1);

    app->m_pMainWnd = nullptr;
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

TEST_F(StatusBar, TabControlSelectsItemsAndNotifiesItsParent) {
    CTabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tabs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 100, nullptr, nullptr));
    CXTPTabControl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 30), &parent, ID_TABS));
    tabs.GetPaintManager()->SetPosition(xtpTabPositionBottom);
    tabs.InsertItem(0, " Screen 1 ");
    tabs.InsertItem(1, " Screen 2 ");
    CXTPTabManagerItem* ribbon = tabs.InsertItem(1, " Trade ", nullptr, -1, new CXTPRibbonTab);
    ribbon->SetData(4);
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetItem(1), ribbon);
    EXPECT_TRUE(ribbon->IsKindOf(RUNTIME_CLASS(CXTPRibbonTab)));
    EXPECT_EQ(tabs.FindItem(4), ribbon);
    // Items run along the strip, each as wide as its caption.
    CRect a = tabs.GetItem(0)->GetRect(), b = tabs.GetItem(1)->GetRect(), c = tabs.GetItem(2)->GetRect();
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(c.left, b.right);
    EXPECT_LT(b.Width(), a.Width());
    EXPECT_EQ(tabs.GetItemsLength(), c.right - a.left);

    // The first item inserted was selected. Selection by code does not
    // notify; a click does (and may be refused).
    EXPECT_EQ(tabs.SetCurSel(0), 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(parent.rec.events.empty());
    CPoint p = c.CenterPoint();
    win32ui::SimulateMouse(tabs.GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(parent.rec.Joined(), "changing,change");
    EXPECT_EQ(tabs.GetCurSel(), 2);
    parent.refuse = TRUE;
    parent.rec.Clear();
    p = a.CenterPoint();
    win32ui::SimulateMouse(tabs.GetSafeHwnd(), WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(parent.rec.Joined(), "changing");
    EXPECT_EQ(tabs.GetCurSel(), 2);

    // Deleting the selected item selects a neighbour.
    EXPECT_TRUE(tabs.DeleteItem(2));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_FALSE(tabs.DeleteItem(7));
    tabs.DestroyWindow();
    parent.DestroyWindow();
}

// Tabs sit at the side their position names, the page beside them; the first
// item inserted is selected; each control keeps its own position.
struct TabSide {
    XTPTabPosition position;
    const char* name;
};

class TabPositions : public KitTest, public ::testing::WithParamInterface<TabSide> {};

TEST_P(TabPositions, TabsAtTheSideAskedAndThePageBesideThem) {
    CTabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tabs", WS_OVERLAPPEDWINDOW, 0, 0, 420, 320, nullptr, nullptr));
    CXTPTabControl tabs, other;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, ID_TABS));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, ID_TABS + 1));
    tabs.SetPosition(GetParam().position);
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &tabs, 1));
    tabs.InsertItem(0, "委託", page.GetSafeHwnd());
    tabs.InsertItem(1, "成交");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(page.GetStyle() & WS_VISIBLE);  // the selected item's window is shown

    CRect client = tabs.GetControlRect();
    CRect item = tabs.GetItem(0)->GetRect(), pageRect;
    page.GetWindowRect(&pageRect);
    tabs.ScreenToClient(&pageRect);
    ASSERT_FALSE(item.IsRectEmpty());
    // The strip is within a few pixels of its side, the page fills the rest.
    switch (GetParam().position) {
    case xtpTabPositionTop:
        EXPECT_LE(item.top, 4);
        EXPECT_GE(pageRect.top, item.bottom);
        EXPECT_EQ(pageRect.bottom, client.bottom);
        break;
    case xtpTabPositionBottom:
        EXPECT_GE(item.bottom, client.bottom - 4);
        EXPECT_LE(pageRect.bottom, item.top);
        EXPECT_EQ(pageRect.top, client.top);
        break;
    case xtpTabPositionLeft:
        EXPECT_LE(item.left, 4);
        EXPECT_GE(pageRect.left, item.right);
        break;
    case xtpTabPositionRight:
        EXPECT_GE(item.right, client.right - 4);
        EXPECT_LE(pageRect.right, item.left);
        break;
    }
    // The other control was not moved by this one's position.
    EXPECT_EQ(other.GetPosition(), xtpTabPositionTop);
    EXPECT_NE(other.GetPaintManager(), tabs.GetPaintManager());
    page.DestroyWindow();
    tabs.DestroyWindow();
    other.DestroyWindow();
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Sides, TabPositions,
                         ::testing::Values(TabSide{xtpTabPositionTop, "Top"}, TabSide{xtpTabPositionBottom, "Bottom"},
                                           TabSide{xtpTabPositionLeft, "Left"}, TabSide{xtpTabPositionRight, "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusBar, TabsThatDoNotFitScrollBehindArrows) {
    CTabParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "tabs", WS_OVERLAPPEDWINDOW, 0, 0, 320, 120, nullptr, nullptr));
    CXTPTabControl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, ID_TABS));
    tabs.InsertItem(0, "自選一");
    CXTPTabManagerNavigateButton* right = tabs.FindNavigateButton(xtpTabNavigateButtonRight);
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->GetRect().IsRectEmpty());  // everything fits: no arrows
    for (int i = 1; i < 12; ++i) tabs.InsertItem(i, ("自選股清單 " + std::to_string(i)).c_str());
    ASSERT_FALSE(right->GetRect().IsRectEmpty());
    CRect area = tabs.GetItemsArea();
    EXPECT_LE(area.right, right->GetRect().left);
    EXPECT_EQ(tabs.GetScrollOffset(), 0);
    // The last tab is beyond the arrows: not hit, and a click on the right
    // arrow brings the next cut tab into view.
    CXTPTabManagerItem* last = tabs.GetItem(11);
    EXPECT_GT(last->GetRect().left, area.right);
    CPoint arrow = right->GetRect().CenterPoint();
    win32ui::SimulateMouse(tabs.GetSafeHwnd(), WM_LBUTTONDOWN, arrow.x, arrow.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_GT(tabs.GetScrollOffset(), 0);
    EXPECT_EQ(tabs.GetCurSel(), 0);  // the arrow selects nothing
    // Selecting a tab scrolls it wholly into view.
    tabs.SetCurSel(11);
    CRect r = last->GetRect();
    EXPECT_GE(r.left, area.left);
    EXPECT_LE(r.right, area.right);
    EXPECT_EQ(tabs.HitTest(r.CenterPoint()), last);
    EXPECT_LT(tabs.GetItem(0)->GetRect().right, area.left);
    EXPECT_EQ(tabs.HitTest(CPoint(area.left - 1, r.CenterPoint().y)), nullptr);
    // The left arrow scrolls back.
    CXTPTabManagerNavigateButton* left = tabs.FindNavigateButton(xtpTabNavigateButtonLeft);
    int before = tabs.GetScrollOffset();
    CPoint back = left->GetRect().CenterPoint();
    win32ui::SimulateMouse(tabs.GetSafeHwnd(), WM_LBUTTONDOWN, back.x, back.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_LT(tabs.GetScrollOffset(), before);
    if (const char* keep = std::getenv("KITBARS_TABS_PNG")) win32ui::RenderWindowToPng(tabs.GetSafeHwnd(), keep);
    tabs.DestroyWindow();
    parent.DestroyWindow();
}
