// Docking panes on a frame: the notifications (0x2AAD) of showing, closing,
// floating, hiding and docking, the site's power to cancel, the frame's layout
// around docked panes, and layouts saved and restored.
#include "kit/xtpdocking.h"
#include "kit/xtpframe.h"
#include "kit/xtppropexchange.h"
#include "kit_fixture.h"

namespace {

constexpr UINT kPane = 6703;
constexpr UINT kOther = 6600;

class CDockFrame : public CXTPMDIFrameWnd {
public:
    CXTPDockingPaneManager manager;
    Recorder rec;
    BOOL cancelClosing = FALSE;
    BOOL cancelDragging = TRUE;
    std::vector<std::unique_ptr<CWnd>> children;

    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) {
        if (wParam == XTP_DPN_SHOWWINDOW) {
            auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
            rec.Add("show:" + std::to_string(pane->GetID()));
            if (!pane->GetChild()) {
                // The site attaches the pane's window the first time it shows.
                auto child = std::make_unique<CWnd>();
                child->Create(nullptr, "pane window", WS_CHILD, CRect(0, 0, 10, 10), this, 4000 + pane->GetID());
                pane->Attach(child.get());
                children.push_back(std::move(child));
            }
            return TRUE;
        }
        if (wParam == XTP_DPN_ACTION) {
            auto* a = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
            rec.Add("action:" + std::to_string(a->action));
            if (a->action == xtpPaneActionClosing && cancelClosing) a->bCancel = TRUE;
            if (a->action == xtpPaneActionDragging && cancelDragging) {
                a->bCancel = TRUE;
                return TRUE;
            }
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDockFrame, CXTPMDIFrameWnd)
    ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnDockingPaneNotify)
END_MESSAGE_MAP()

CDockFrame* MakeDockFrame() {
    auto* frame = new CDockFrame;
    if (!frame->LoadFrame(0, WS_OVERLAPPEDWINDOW)) return nullptr;
    frame->MoveWindow(0, 0, 800, 600);
    frame->ShowWindow(SW_SHOW);
    if (!frame->manager.InstallDockingPanes(frame)) return nullptr;
    return frame;
}

CRect ClientOf(HWND h, CWnd* in) {
    CRect rc;
    ::GetWindowRect(h, &rc);
    in->ScreenToClient(&rc);
    return rc;
}

} // namespace

class DockingPanes : public KitTest {};

TEST_F(DockingPanes, HiddenFloatedAndShownAgainWithNotifications) {
    CDockFrame* frame = MakeDockFrame();
    ASSERT_TRUE(frame);
    CXTPDockingPaneManager& m = frame->manager;
    CXTPDockingPane* pane = m.CreatePane(kPane, CRect(0, 0, 230, 115), xtpPaneDockBottom);
    ASSERT_TRUE(pane);
    pane->SetTitle("Report");
    EXPECT_EQ(m.FindPane(kPane), pane);
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_EQ(m.GetPaneDirection(pane), xtpPaneDockBottom);
    frame->RecalcLayout();
    // The docked pane takes the bottom of the client area from the MDI client.
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    CRect mdi = ClientOf(frame->m_hWndMDIClient, frame);
    CRect container = pane->GetPaneWindowRect();
    frame->ScreenToClient(&container);
    EXPECT_EQ(container.Height(), 115 + 4);   // the pane's height and its splitter
    EXPECT_EQ(container.bottom, frameClient.bottom);
    EXPECT_EQ(mdi.bottom, container.top);

    // Shown: the site is told and attaches its window, which fills the pane.
    frame->rec.Clear();
    m.ShowPane(kPane);
    EXPECT_EQ(frame->rec.Joined(), "show:6703,action:14");   // shown, activated
    ASSERT_TRUE(pane->GetChild());
    EXPECT_TRUE(pane->GetChild()->IsWindowVisible());
    EXPECT_TRUE(pane->IsShown());

    // Hidden (closed): closing, closed; the window is hidden.
    frame->rec.Clear();
    m.ClosePane(pane);
    EXPECT_EQ(frame->rec.Joined(), "action:2,action:3");
    EXPECT_TRUE(pane->IsClosed());
    EXPECT_FALSE(pane->IsShown());
    EXPECT_FALSE(pane->GetChild()->IsWindowVisible());
    EXPECT_TRUE(m.IsPaneClosed(kPane));
    frame->RecalcLayout();
    mdi = ClientOf(frame->m_hWndMDIClient, frame);
    EXPECT_EQ(mdi.bottom, frameClient.bottom);   // the client area got its room back

    // Floated: floating, floated, and the window shows in the floating frame.
    frame->rec.Clear();
    CXTPDockingPaneMiniWnd* mini = m.FloatPane(pane, CRect(300, 200, 520, 360));
    ASSERT_TRUE(mini);
    EXPECT_EQ(frame->rec.Joined(), "action:0,action:1,show:6703");
    EXPECT_TRUE(pane->IsFloating());
    EXPECT_TRUE(pane->IsShown());
    EXPECT_EQ(pane->GetMiniWnd(), mini);
    EXPECT_TRUE(::IsChild(mini->GetSafeHwnd(), pane->GetChild()->GetSafeHwnd()));

    // Closed again and shown again: it comes back floating where it was.
    m.ClosePane(pane);
    frame->rec.Clear();
    m.ShowPane(kPane, FALSE);
    EXPECT_EQ(frame->rec.Joined(), "action:0,action:1,show:6703");
    EXPECT_TRUE(pane->IsFloating());
    ASSERT_TRUE(pane->GetMiniWnd());
    CRect rc = pane->GetMiniWnd()->GetPaneWindowRect();
    EXPECT_EQ(rc.left, 300);
    EXPECT_EQ(rc.top, 200);

    // Docked back: docking, docked, shown.
    frame->rec.Clear();
    m.DockPane(pane, xtpPaneDockBottom);
    EXPECT_EQ(frame->rec.Joined(), "action:4,action:5,show:6703");
    EXPECT_TRUE(pane->IsDocked());

    // The site may refuse an action.
    frame->cancelClosing = TRUE;
    frame->rec.Clear();
    m.ClosePane(pane);
    EXPECT_EQ(frame->rec.Joined(), "action:2");
    EXPECT_TRUE(pane->IsDocked());
    frame->cancelClosing = FALSE;

    // Auto-hide: to a side tab; shown again it slides out.
    frame->rec.Clear();
    m.HidePane(pane);
    EXPECT_EQ(frame->rec.Joined(), "action:18,action:19");
    EXPECT_TRUE(pane->IsHidden());
    EXPECT_FALSE(pane->IsShown());
    frame->rec.Clear();
    m.ShowPane(pane, FALSE);
    EXPECT_EQ(frame->rec.Joined(), "action:12,action:13,show:6703");
    EXPECT_TRUE(pane->IsShown());
    EXPECT_EQ(m.GetExpandedPane(), pane);
    frame->rec.Clear();
    m.CollapseExpanded();
    EXPECT_EQ(frame->rec.Joined(), "action:10,action:11");
    EXPECT_FALSE(pane->IsShown());
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

TEST_F(DockingPanes, NeighboursTabsAndLayoutsSavedAndRestored) {
    CDockFrame* frame = MakeDockFrame();
    ASSERT_TRUE(frame);
    CXTPDockingPaneManager& m = frame->manager;
    CXTPDockingPane* report = m.CreatePane(kPane, CRect(0, 0, 200, 120), xtpPaneDockBottom);
    CXTPDockingPane* order = m.CreatePane(kOther, CRect(0, 0, 180, 100), xtpPaneDockLeft, m.GetClientPane());
    CXTPDockingPane* third = m.CreatePane(kOther + 1, CRect(0, 0, 180, 100), xtpPaneDockBottom, order);
    ASSERT_TRUE(report && order && third);
    frame->RecalcLayout();
    // The bottom pane spans the frame's width; the left one sits beside the
    // client area above it; the third shares the left strip below the second.
    CRect rReport = report->GetPaneWindowRect(), rOrder = order->GetPaneWindowRect(), rThird = third->GetPaneWindowRect();
    EXPECT_EQ(rOrder.left, rReport.left);
    EXPECT_LE(rOrder.bottom, rReport.top);
    EXPECT_EQ(rThird.left, rOrder.left);
    EXPECT_EQ(rThird.top, rOrder.bottom);
    // Attached as a tab to the report pane.
    m.AttachPane(third, report);
    EXPECT_EQ(third->GetTabbedContainer(), report->GetTabbedContainer());
    EXPECT_EQ(report->GetTabbedContainer()->GetPaneCount(), 2);
    EXPECT_EQ(report->GetTabbedContainer()->GetItemCount(), 2);

    // Save the arrangement with one pane floating and one closed.
    m.FloatPane(order, CRect(400, 300, 600, 420));
    m.ClosePane(third);
    CXTPDockingPaneLayout layout(&m);
    m.GetLayout(&layout);
    EXPECT_EQ(layout.GetPaneCount(), 3);
    layout.Save("DockLayout");
    CXTPPropExchangeXMLNode px(FALSE, nullptr, "Layout");
    layout.DoPropExchange(&px);

    // Rearrange, then put the saved arrangement back (from the registry and from XML).
    m.DockPane(order, xtpPaneDockRight);
    m.ShowPane(third, FALSE);
    EXPECT_FALSE(order->IsFloating());
    CXTPDockingPaneLayout loaded(&m);
    ASSERT_TRUE(loaded.Load("DockLayout"));
    m.SetLayout(&loaded);
    EXPECT_TRUE(order->IsFloating());
    EXPECT_TRUE(third->IsClosed());
    EXPECT_TRUE(report->IsDocked());
    EXPECT_EQ(m.GetPaneDirection(report), xtpPaneDockBottom);
    EXPECT_EQ(order->GetMiniWnd()->GetPaneWindowRect().left, 400);

    CXTPPropExchangeXMLNode back(TRUE, nullptr, "Layout");
    ASSERT_TRUE(back.LoadFromString(px.GetXML()));
    CXTPDockingPaneLayout fromXml(&m);
    fromXml.DoPropExchange(&back);
    EXPECT_EQ(fromXml.GetPaneCount(), 3);
    m.DockPane(order, xtpPaneDockTop);
    m.SetLayout(&fromXml);
    EXPECT_TRUE(order->IsFloating());

    // Destroying a pane takes it out of the list.
    m.DestroyPane(kOther + 1);
    EXPECT_EQ(m.FindPane(kOther + 1), nullptr);
    EXPECT_EQ(m.GetPaneCount(), 2);
    CXTPDockingPaneInfoList& list = m.GetPaneList();
    int n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        EXPECT_TRUE(list.GetNext(pos));
        ++n;
    }
    EXPECT_EQ(n, 2);
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

TEST_F(DockingPanes, ContainerMaximisedInItsStripAndRestored) {
    CDockFrame* frame = MakeDockFrame();
    ASSERT_TRUE(frame);
    CXTPDockingPaneManager& m = frame->manager;
    CXTPDockingPane* upper = m.CreatePane(kOther, CRect(0, 0, 180, 100), xtpPaneDockLeft);
    CXTPDockingPane* lower = m.CreatePane(kOther + 1, CRect(0, 0, 180, 100), xtpPaneDockBottom, upper);
    CXTPDockingPane* alone = m.CreatePane(kPane, CRect(0, 0, 200, 120), xtpPaneDockRight);
    ASSERT_TRUE(upper && lower && alone);
    frame->RecalcLayout();
    CXTPDockingPaneTabbedContainer* top = upper->GetTabbedContainer();
    CXTPDockingPaneTabbedContainer* single = alone->GetTabbedContainer();
    ASSERT_TRUE(top && single);
    CXTPDockingPaneCaptionButton* maximise = top->FindCaptionButton(XTP_IDS_DOCKINGPANE_MAXIMIZE);
    CXTPDockingPaneCaptionButton* restore = top->FindCaptionButton(XTP_IDS_DOCKINGPANE_RESTORE);
    ASSERT_TRUE(maximise && restore);
    // Sharing a strip: restored; the button shows only when the manager offers it.
    EXPECT_TRUE(top->IsPaneRestored());
    EXPECT_FALSE(top->IsPaneMaximized());
    EXPECT_FALSE(single->IsPaneRestored()) << "alone in its strip there is nothing to maximise against";
    EXPECT_FALSE(top->IsCaptionButtonVisible(maximise));
    m.ShowCaptionMaximizeButton(TRUE);
    EXPECT_TRUE(top->IsCaptionButtonVisible(maximise));
    EXPECT_FALSE(top->IsCaptionButtonVisible(restore));
    EXPECT_FALSE(single->IsCaptionButtonVisible(single->FindCaptionButton(XTP_IDS_DOCKINGPANE_MAXIMIZE)));
    EXPECT_FALSE(maximise->GetRect().IsRectEmpty());

    const int before = lower->GetPaneWindowRect().Height();
    top->OnCaptionButtonClick(maximise);
    frame->RecalcLayout();
    EXPECT_TRUE(top->IsPaneMaximized());
    EXPECT_TRUE(top->IsCaptionButtonVisible(restore));
    EXPECT_FALSE(top->IsCaptionButtonVisible(maximise));
    // The other container keeps its caption only; the maximised one takes the rest.
    const int caption = m.GetPaintManager()->GetCaptionHeight() + 2;
    EXPECT_EQ(lower->GetTabbedContainer()->GetPaneWindowRect().Height(), caption);
    EXPECT_EQ(top->GetPaneWindowRect().bottom, lower->GetTabbedContainer()->GetPaneWindowRect().top);
    EXPECT_LT(lower->GetPaneWindowRect().Height(), before);

    top->OnCaptionButtonClick(restore);
    frame->RecalcLayout();
    EXPECT_TRUE(top->IsPaneRestored());
    EXPECT_EQ(lower->GetPaneWindowRect().Height(), before);
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}

TEST_F(DockingPanes, ThemedFloatingFramesHaveASizingBorder) {
    CDockFrame* frame = MakeDockFrame();
    ASSERT_TRUE(frame);
    CXTPDockingPaneManager& m = frame->manager;
    CXTPDockingPane* plain = m.CreatePane(kOther, CRect(0, 0, 180, 100), xtpPaneDockLeft);
    CXTPDockingPane* themed = m.CreatePane(kOther + 1, CRect(0, 0, 180, 100), xtpPaneDockRight);
    ASSERT_TRUE(plain && themed);
    CXTPDockingPaneMiniWnd* plainMini = m.FloatPane(plain, CRect(100, 100, 300, 260));
    ASSERT_TRUE(plainMini);
    EXPECT_FALSE(plainMini->IsThemed());
    EXPECT_FALSE(plainMini->HasSizingBorder());
    EXPECT_EQ(plainMini->GetBorderSize(), 1);

    m.SetThemedFloatingFrames(TRUE);
    CXTPDockingPaneMiniWnd* mini = m.FloatPane(themed, CRect(400, 100, 600, 260));
    ASSERT_TRUE(mini);
    EXPECT_TRUE(mini->IsThemed());
    ASSERT_TRUE(mini->HasSizingBorder());
    const int border = mini->GetBorderSize();
    EXPECT_GT(border, 1);
    CRect inner = ClientOf(mini->GetContainer()->GetSafeHwnd(), mini);
    EXPECT_EQ(inner.left, border);
    EXPECT_EQ(inner.top, border);

    // Dragging the right edge widens the frame; the container follows.
    CRect was;
    mini->GetWindowRect(&was);
    const CPoint edge(was.Width() - 1, was.Height() / 2);
    mini->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x + 40, edge.y));
    mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge.x + 40, edge.y));
    CRect now;
    mini->GetWindowRect(&now);
    EXPECT_EQ(now.Width(), was.Width() + 40);
    EXPECT_EQ(now.left, was.left);
    EXPECT_EQ(ClientOf(mini->GetContainer()->GetSafeHwnd(), mini).Width(), now.Width() - 2 * border);

    // Without its sizing border the edge no longer sizes it.
    mini->SetSizingBorder(FALSE);
    EXPECT_EQ(ClientOf(mini->GetContainer()->GetSafeHwnd(), mini).left, mini->GetBorderSize());
    const CPoint edge2(now.Width() - 1, now.Height() / 2);
    mini->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge2.x, edge2.y));
    mini->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge2.x + 40, edge2.y));
    mini->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge2.x + 40, edge2.y));
    CRect after;
    mini->GetWindowRect(&after);
    EXPECT_EQ(after.Width(), now.Width());
    frame->DestroyWindow();
    win32ui::PumpPendingMessages();
}
