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

    // Selection by code does not notify; a click does (and may be refused).
    EXPECT_EQ(tabs.SetCurSel(0), -1);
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
