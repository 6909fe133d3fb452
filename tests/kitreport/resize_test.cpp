// The resizable dialog: anchored controls move and stretch with the dialog;
// the size it opened with is its minimum.
#include "kit/xtresize.h"
#include "kit_fixture.h"

namespace {

const char* kTemplate = R"(<dialog id="39001" caption="Resize" x="0" y="0" width="200" height="120"
        style="WS_POPUP|WS_CAPTION|WS_SYSMENU">
  <control id="100" class="Edit" x="10" y="10" width="120" height="14" style="WS_BORDER"/>
  <control id="101" class="Static" x="10" y="30" width="180" height="60" text="body"/>
  <control id="1" class="Button" x="90" y="98" width="50" height="14" text="OK"/>
  <control id="2" class="Button" x="145" y="98" width="50" height="14" text="Cancel"/>
  <control id="102" class="Button" x="10" y="98" width="50" height="14" text="Settings"/>
  <control id="103" class="Static" x="150" y="10" width="40" height="14" text="mid"/>
</dialog>)";

class CAnchoredDlg : public CXTResizeDialog {
public:
    CAnchoredDlg() : CXTResizeDialog(39001u, nullptr) {}
    BOOL OnInitDialog() override {
        CXTResizeDialog::OnInitDialog();
        SetResize(100, SZ_TOP_LEFT, SZ_TOP_RIGHT);          // stretches to the right
        SetResize(101, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);       // stretches both ways
        SetResize(1, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);     // keeps its distance to the corner
        SetResize(2, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
        SetResize(102, SZ_BOTTOM_LEFT, SZ_BOTTOM_LEFT);     // stays at the bottom left
        SetResize(103, SZ_TOP_CENTER, SZ_TOP_CENTER);       // moves by half the growth
        missingAnchored = SetResize(999, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT);
        return TRUE;
    }
    BOOL missingAnchored = TRUE;
};

CRect ItemRect(CWnd& dlg, int id) {
    CRect rc;
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, id), &rc);
    dlg.ScreenToClient(&rc);
    return rc;
}

} // namespace

class Resize : public KitTest {};

TEST_F(Resize, AnchoredControlsMoveAndStretchWithTheDialog) {
    std::string error;
    ASSERT_TRUE(AfxRegisterDialogTemplate(kTemplate, &error)) << error;
    CAnchoredDlg dlg;
    ASSERT_TRUE(dlg.Create(39001u, nullptr));
    EXPECT_FALSE(dlg.missingAnchored);
    EXPECT_TRUE(dlg.GetStyle() & WS_THICKFRAME);
    std::map<int, CRect> before;
    for (int id : {100, 101, 1, 2, 102, 103}) before[id] = ItemRect(dlg, id);

    CRect win;
    dlg.GetWindowRect(&win);
    const int dx = 100, dy = 60;
    dlg.SetWindowPos(nullptr, 0, 0, win.Width() + dx, win.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();

    struct Case {
        int id;
        int dl, dt, dr, db;  // expected change of each edge
    } cases[] = {
        {100, 0, 0, dx, 0},        {101, 0, 0, dx, dy},  {1, dx, dy, dx, dy},
        {2, dx, dy, dx, dy},       {102, 0, dy, 0, dy},  {103, dx / 2, 0, dx / 2, 0},
    };
    for (auto& c : cases) {
        CRect a = before[c.id], b = ItemRect(dlg, c.id);
        EXPECT_EQ(b.left - a.left, c.dl) << c.id;
        EXPECT_EQ(b.top - a.top, c.dt) << c.id;
        EXPECT_EQ(b.right - a.right, c.dr) << c.id;
        EXPECT_EQ(b.bottom - a.bottom, c.db) << c.id;
    }

    // A control anchored after the resize still follows from where it stands.
    CRect mid = ItemRect(dlg, 103);
    dlg.SetResize(103, SZ_TOP_RIGHT, SZ_TOP_RIGHT);
    dlg.SetWindowPos(nullptr, 0, 0, win.Width() + dx + 20, win.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(ItemRect(dlg, 103).left - mid.left, 20);

    // Back to the first size: everything where it began.
    dlg.SetWindowPos(nullptr, 0, 0, win.Width(), win.Height(), SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    for (int id : {100, 101, 1, 2, 102}) EXPECT_EQ(ItemRect(dlg, id), before[id]) << id;

    // The opening size is the minimum.
    MINMAXINFO mmi{};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, win.Width());
    EXPECT_EQ(mmi.ptMinTrackSize.y, win.Height());
    // The size grip answers as the bottom-right sizing border.
    CRect grip = dlg.GetGripRect();
    ASSERT_FALSE(grip.IsRectEmpty());
    CPoint pt = grip.CenterPoint();
    dlg.ClientToScreen(&pt);
    EXPECT_EQ(dlg.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), HTBOTTOMRIGHT);
    dlg.DestroyWindow();
}

TEST_F(Resize, ResizeHelperOnAPlainWindow) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, host.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(7))));
    CXTResize resize(&host, xtResizeNoVertical | xtResizeNoMinsize);
    resize.Init();
    ASSERT_TRUE(resize.SetResize(7, SZ_TOP_LEFT, SZ_BOTTOM_RIGHT));
    host.SetWindowPos(nullptr, 0, 0, 340, 260, SWP_NOMOVE | SWP_NOZORDER);
    resize.Size();
    CRect rc = ItemRect(host, 7);
    EXPECT_EQ(rc.Width(), 90);   // stretched by the 40 pixels of width
    EXPECT_EQ(rc.Height(), 20);  // no vertical sizing
    EXPECT_EQ(resize.GetMinSize(), CSize(0, 0));
    host.DestroyWindow();
}
