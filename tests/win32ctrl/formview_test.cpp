// A form view: controls from a template inside a frame's view, data exchange
// at the first update, the dialog keyboard.
#include "ctrl_fixture.h"

#include "win32/formview.h"

#include <QApplication>
#include <QScrollBar>

#include <functional>

namespace {

// The two edits share x=40 and the first ends at y 7+13=20, above the second at 24. The position
// checks in the test below rest on these numbers. The ids 3101, 3102 and 1 are the ones the test
// looks up, and 9101 must match the id the OrderForm constructor passes on.
const char* kOrderForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="9101" width="200" height="60" style="WS_CHILD">
  <control id="IDC_STATIC" class="Static" x="7" y="9" width="30" height="8" text="價格"/>
  <control id="3101" class="Edit" x="40" y="7" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="3102" class="Edit" x="40" y="24" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="1" class="Button" x="110" y="7" width="50" height="14" text="下單" style="BS_DEFPUSHBUTTON|WS_TABSTOP"/>
</dialog>)";

// The frame creates this view from its runtime class, so it needs the dynamic-creation macros and
// a constructor without arguments.
class OrderForm : public CFormView {
    DECLARE_DYNCREATE(OrderForm)
public:
    // The initial value is set before the first exchange, so it is what the price edit must show
    // after the initial update.
    CString m_price = "612.5";
    OrderForm() : CFormView(9101u) {}

protected:
    // One DDX_Text call serves both directions: pDX decides whether the member is written to edit
    // 3101 or read back from it. Edit 3102 is not bound to any member.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 3101, m_price); }
};
IMPLEMENT_DYNCREATE(OrderForm, CFormView)

TEST_F(CtrlTest, FormViewHoldsTheTemplateControlsAndExchangesData) {
    std::string err;
    // The template has to be registered before the frame is created, because creating the view
    // looks it up by id 9101.
    ASSERT_TRUE(AfxRegisterDialogTemplate(kOrderForm, &err)) << err;
    CCreateContext ctx{};
    // The frame's Create reads the view class from this context and makes the view itself; the
    // test never constructs an OrderForm directly.
    ctx.m_pNewViewClass = RUNTIME_CLASS(OrderForm);
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "委託", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300), nullptr, nullptr, 0, &ctx));
    // This triggers the view's initial update, which runs DoDataExchange towards the controls.
    // Without it the price edit would not hold "612.5" below.
    frame->InitialUpdateFrame(nullptr, TRUE);
    win32ui::PumpPendingMessages();
    // If the frame has no active view, the view is found as the child with the first pane id. The
    // cast gives null for any other class, which the next assertion catches.
    auto* form = dynamic_cast<OrderForm*>(frame->GetActiveView() ? frame->GetActiveView() : frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(form);
    CWnd* price = form->GetDlgItem(3101);
    CWnd* qty = form->GetDlgItem(3102);
    ASSERT_TRUE(price && qty && form->GetDlgItem(1));
    // The first update put the member into its control.
    EXPECT_EQ(TextOf(*price), "612.5");
    // Controls are placed in dialog units of the template's font, in order.
    CRect pr, qr;
    price->GetWindowRect(&pr);
    qty->GetWindowRect(&qr);
    EXPECT_EQ(pr.left, qr.left);
    // The tops are compared with a tolerance of two pixels. In the template the gap between the
    // edits is 4 dialog units (20 to 24).
    EXPECT_GT(qr.top, pr.bottom - 2);
    // Tab moves between the form's controls.
    price->SetFocus();
    // The key goes down in the price; the window system gives its release to
    // the control that has the focus then.
    win32ui::SimulateKey(*price, VK_TAB, true);
    win32ui::SimulateKey(*qty, VK_TAB, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(::GetFocus(), qty->GetSafeHwnd());
    // Typed values come back into the member.
    price->SetWindowText("613");
    // TRUE runs the exchange from controls to members; until this call m_price still holds "612.5"
    // although the edit shows "613".
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(std::string(form->m_price), "613");
    frame->DestroyWindow();
}

// ---- Scrolling: the bars, and the controls going with the drawing ----------

const char* kTallForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<dialog id="9102" width="320" height="240" style="WS_CHILD">
  <control id="IDC_STATIC" class="Static" x="7" y="9" width="40" height="8" text="帳號"/>
  <control id="3201" class="Edit" x="50" y="7" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="3202" class="Edit" x="200" y="120" width="60" height="13" style="WS_BORDER|WS_TABSTOP"/>
  <control id="3203" class="Button" x="250" y="216" width="60" height="14" text="送出" style="WS_TABSTOP"/>
</dialog>)";

// Has no data exchange of its own. Its template of 320 by 240 dialog units is larger than the 300
// by 220 pixel frame the tests open, so it must scroll both ways.
class TallForm : public CFormView {
    DECLARE_DYNCREATE(TallForm)
public:
    TallForm() : CFormView(9102u) {}
};
IMPLEMENT_DYNCREATE(TallForm, CFormView)

// A long list drawn by a plain scroll view, with one child window far down.
class LongView : public CScrollView {
    DECLARE_DYNCREATE(LongView)
public:
    // Larger than 65535, the highest value that fits the 16-bit position in a scroll message.
    static constexpr int kTotal = 200000;
    CButton far;
    void OnInitialUpdate() override {
        CScrollView::OnInitialUpdate();
        // The view is still at position 0 here, so the child's client coordinates equal its place
        // in the drawing: its top is at 100000.
        far.Create("底部", WS_CHILD | WS_VISIBLE, CRect(10, 100000, 90, 100024), this, 77);
        // A total width of 0 means that no client width is ever too small, so only the vertical
        // bar can be needed.
        SetScrollSizes(MM_TEXT, CSize(0, kTotal));
    }

protected:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(LongView, CScrollView)

class ScrollViewTest : public CtrlTest {
protected:
    CFrameWnd* frame_ = nullptr;
    // Points at the view living inside frame_; it is usable only after Open and until the frame is
    // destroyed.
    CScrollView* view_ = nullptr;

    void SetUp() override {
        CtrlTest::SetUp();
        std::string err;
        ASSERT_TRUE(AfxRegisterDialogTemplate(kTallForm, &err)) << err;
    }
    void TearDown() override {
        // frame_ stays null if a test ends before Open has made a frame. The window goes first,
        // while the base fixture is still set up.
        if (frame_) frame_->DestroyWindow();
        CtrlTest::TearDown();
    }
    // Opens a frame whose outer size is cx by cy, so the view's client area is smaller than that.
    // The pending messages are handled before view_ is looked up, so that tests start from a
    // settled layout.
    void Open(CRuntimeClass* cls, int cx, int cy) {
        CCreateContext ctx{};
        ctx.m_pNewViewClass = cls;
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "捲動", WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy), nullptr, nullptr, 0, &ctx));
        frame_->InitialUpdateFrame(nullptr, TRUE);
        win32ui::PumpPendingMessages();
        view_ = dynamic_cast<CScrollView*>(frame_->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(view_);
    }
    // Where the children are in the view's client area.
    std::vector<CRect> Children() const {
        // The rectangles come in sibling order. Tests compare two such lists index by index, so
        // that order must not change while scrolling. Coordinates turn negative once a child is
        // scrolled past the top or left edge.
        std::vector<CRect> out;
        for (CWnd* c = view_->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
            CRect r;
            c->GetWindowRect(&r);
            view_->ScreenToClient(&r);
            out.push_back(r);
        }
        return out;
    }
    bool HasBar(int nBar) const { return (view_->GetStyle() & (nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0; }
    // The bar the user drags: the view's own scroll-bar widget.
    QScrollBar* BarWidget(Qt::Orientation o) const {
        CRect wr;
        view_->GetWindowRect(&wr);
        for (QWidget* w : QApplication::allWidgets()) {
            auto* bar = qobject_cast<QScrollBar*>(w);
            // isVisibleTo asks whether the bar would show if its window did, so a bar hidden by
            // the view is skipped even when the window itself is not on a display.
            if (!bar || bar->orientation() != o || !bar->isVisibleTo(bar->window())) continue;
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            // Other windows may have bars of the same orientation, so the bar's top left corner
            // must lie inside this view's window rectangle.
            if (wr.PtInRect(CPoint(at.x(), at.y()))) return bar;
        }
        return nullptr;
    }
    // The position kept by the view and the one kept by each bar must agree; this also holds for a
    // direction without a bar, where both are expected to be 0.
    void ExpectBarsFollow() const {
        const CPoint pos = view_->GetScrollPosition();
        EXPECT_EQ(view_->GetScrollPos(SB_VERT), pos.y);
        EXPECT_EQ(view_->GetScrollPos(SB_HORZ), pos.x);
    }
};

// A form smaller than its template shows both bars, and whatever scrolls it
// (wheel, bar, scroll messages) moves its controls by exactly the scrolled
// amount.
TEST_F(ScrollViewTest, FormSmallerThanItsTemplateShowsBarsAndItsControlsFollowTheScroll) {
    Open(RUNTIME_CLASS(TallForm), 300, 220);
    const CSize total = view_->GetTotalSize();
    CRect client;
    view_->GetClientRect(&client);
    ASSERT_LT(client.Width(), total.cx);
    ASSERT_LT(client.Height(), total.cy);
    ASSERT_TRUE(HasBar(SB_VERT));
    ASSERT_TRUE(HasBar(SB_HORZ));
    for (int n : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(view_->GetScrollInfo(n, &si));
        EXPECT_EQ(si.nMin, 0);
        // The range is inclusive, so the last reachable position is nMax - nPage + 1. With a total
        // of 400 and a client of 180, nMax is 399 and the last position 399 - 180 + 1 = 220, which
        // is total minus client.
        EXPECT_EQ(si.nMax, (n == SB_VERT ? total.cy : total.cx) - 1);
        EXPECT_EQ(static_cast<int>(si.nPage), n == SB_VERT ? client.Height() : client.Width());
        EXPECT_EQ(si.nPos, 0);
    }
    // Taken at position 0 and used as the base for every later step. The four entries are the four
    // controls of kTallForm.
    const std::vector<CRect> home = Children();
    ASSERT_EQ(home.size(), 4u);

    HWND v = view_->GetSafeHwnd();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    // The order matters, since each step starts where the one before left the view. "Past the
    // bottom" moves nothing only because "to the bottom" ran just before it.
    const Step steps[] = {
        {"wheel down", [&] {
             // Wheel messages carry screen coordinates, so the client's centre is converted first.
             CPoint c = client.CenterPoint();
             view_->ClientToScreen(&c);
             ::SendMessage(v, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(c.x, c.y));
         }, true},
        {"line down", [&] { ::SendMessage(v, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }, true},
        {"line right", [&] { ::SendMessage(v, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }, true},
        {"bar page down", [&] {
             QScrollBar* bar = BarWidget(Qt::Vertical);
             ASSERT_TRUE(bar);
             bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
         }, true},
        {"bar thumb dragged", [&] {
             QScrollBar* bar = BarWidget(Qt::Horizontal);
             ASSERT_TRUE(bar);
             // While the slider is held down, Qt treats the new position as a drag; letting go
             // ends it.
             bar->setSliderDown(true);
             bar->setSliderPosition(bar->maximum() / 2 + 3);
             bar->setSliderDown(false);
         }, true},
        {"thumb position", [&] { ::SendMessage(v, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 21), 0); }, true},
        {"to the bottom", [&] { ::SendMessage(v, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0); }, true},
        {"past the bottom", [&] { ::SendMessage(v, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0); }, false},
        {"wheel up", [&] {
             CPoint c = client.CenterPoint();
             view_->ClientToScreen(&c);
             ::SendMessage(v, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(c.x, c.y));
         }, true},
        {"to the top", [&] { ::SendMessage(v, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0); }, true},
    };
    for (const Step& s : steps) {
        const CPoint before = view_->GetScrollPosition();
        s.act();
        win32ui::PumpPendingMessages();
        const CPoint after = view_->GetScrollPosition();
        EXPECT_EQ(after != before, s.moves) << s.what;
        EXPECT_GE(after.x, 0) << s.what;
        EXPECT_LE(after.y, total.cy - client.Height()) << s.what;
        const std::vector<CRect> now = Children();
        ASSERT_EQ(now.size(), home.size());
        for (size_t i = 0; i < now.size(); ++i) {
            CRect want = home[i];
            // The expected place is worked out from home, not from the previous step, so small
            // errors cannot add up unseen. At y position 21 a control that began at top 50 must be
            // at 29.
            want.OffsetRect(-after.x, -after.y);
            EXPECT_EQ(now[i], want) << s.what << ", control " << i;
        }
        ExpectBarsFollow();
    }
    // The last step returned the view to the top, but no step moved it back sideways, so x keeps
    // its offset.
    EXPECT_EQ(view_->GetScrollPosition().y, 0);
    EXPECT_GT(view_->GetScrollPosition().x, 0) << "the thumb drag moved it sideways";
    ASSERT_TRUE(win32ui::RenderWindowToPng(frame_->GetSafeHwnd(), Png("win32ctrl-formview-scrolled.png").c_str()));
}

// A bar shows only where the total is larger than the client; one bar may
// make the other direction need its bar. A view grown past its total
// scrolls back to the start with its controls where they began.
TEST_F(ScrollViewTest, BarsShowOnlyWhereTheTotalIsLargerThanTheClient) {
    Open(RUNTIME_CLASS(TallForm), 300, 220);
    const CSize total = view_->GetTotalSize();
    const std::vector<CRect> home = Children();
    ::SendMessage(view_->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    ::SendMessage(view_->GetSafeHwnd(), WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // Both directions must be scrolled away from 0 first, or the return to the start checked below
    // would prove nothing.
    ASSERT_GT(view_->GetScrollPosition().y, 0);
    ASSERT_GT(view_->GetScrollPosition().x, 0);
    ASSERT_NE(Children(), home);

    view_->SetWindowPos(nullptr, 0, 0, total.cx + 100, total.cy + 100, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(HasBar(SB_VERT));
    EXPECT_FALSE(HasBar(SB_HORZ));
    EXPECT_EQ(view_->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(Children(), home);
    ExpectBarsFollow();

    // The frame around the client (no bars now).
    CRect wr, cr;
    view_->GetWindowRect(&wr);
    view_->GetClientRect(&cr);
    // Adding this to a wanted client size gives the outer size to ask for, so the cases below can
    // be exact to one pixel.
    const CSize edge(wr.Width() - cr.Width(), wr.Height() - cr.Height());
    const int sbv = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        int dx, dy;  // the client without bars, against the total
        bool horz, vert;
    };
    // With {0, -1} the height is one pixel short; the vertical bar then takes sbv from the width,
    // so the horizontal bar is needed too. With {sbv, -1} the spare width absorbs the vertical bar
    // and it stays alone. {-1, 0} and {-1, sbh} are the same pair turned sideways.
    for (const Case& c : {Case{0, 0, false, false}, Case{0, -1, true, true}, Case{sbv, -1, false, true},
                          Case{-1, 0, true, true}, Case{-1, sbh, true, false}, Case{40, 40, false, false}}) {
        view_->SetWindowPos(nullptr, 0, 0, total.cx + c.dx + edge.cx, total.cy + c.dy + edge.cy, SWP_NOMOVE | SWP_NOZORDER);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(HasBar(SB_HORZ), c.horz) << c.dx << "," << c.dy;
        EXPECT_EQ(HasBar(SB_VERT), c.vert) << c.dx << "," << c.dy;
        view_->GetClientRect(&cr);
        EXPECT_EQ(cr.Width(), total.cx + c.dx - (c.vert ? sbv : 0));
        EXPECT_EQ(cr.Height(), total.cy + c.dy - (c.horz ? sbh : 0));
        ::SendMessage(view_->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        const CPoint pos = view_->GetScrollPosition();
        // For {0, -1} the client height is total.cy - 1 - sbh, so the bottom position is 1 + sbh.
        EXPECT_EQ(pos.y, c.vert ? total.cy - cr.Height() : 0) << c.dx << "," << c.dy;
        ExpectBarsFollow();
        ::SendMessage(view_->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    }
}

// Dragging the thumb of a long view reaches positions a scroll message's 16
// bits cannot carry; the child far down goes with it.
TEST_F(ScrollViewTest, TheThumbReachesPositionsPastSixteenBits) {
    Open(RUNTIME_CLASS(LongView), 300, 240);
    auto* view = dynamic_cast<LongView*>(view_);
    ASSERT_TRUE(view && view->far.m_hWnd);
    EXPECT_TRUE(HasBar(SB_VERT));
    EXPECT_FALSE(HasBar(SB_HORZ)) << "nothing to scroll sideways";
    QScrollBar* bar = BarWidget(Qt::Vertical);
    ASSERT_TRUE(bar);
    bar->setSliderDown(true);
    // Cut to 16 bits, 150000 would become 150000 - 131072 = 18928, so a position taken from the
    // message alone would fail the check below. The slider is still held during that check.
    bar->setSliderPosition(150000);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view->GetScrollPosition().y, 150000) << "followed while dragged";
    bar->setSliderPosition(123456);
    bar->setSliderDown(false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(view->GetScrollPosition().y, 123456);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 123456);
    CRect r;
    view->far.GetWindowRect(&r);
    view->ScreenToClient(&r);
    // The child's top ends at -23456, far above the client area.
    EXPECT_EQ(r.top, 100000 - 123456);
}

// A scroll-bar control inside a view scrolls its own value, not the view.
TEST_F(ScrollViewTest, AControlsScrollMessageLeavesTheViewWhereItIs) {
    Open(RUNTIME_CLASS(TallForm), 300, 220);
    CScrollBar ctl;
    // The message below carries this control's handle in its LPARAM; a view's own bar sends 0
    // there, as in the other tests.
    ASSERT_TRUE(ctl.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(2, 2, 18, 80), view_, 3299));
    ::SendMessage(view_->GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(ctl.GetSafeHwnd()));
    EXPECT_EQ(view_->GetScrollPosition(), CPoint(0, 0));
    // Destroyed here, while the parent view still exists; TearDown destroys the frame later.
    ctl.DestroyWindow();
}

} // namespace
