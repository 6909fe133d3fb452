// Keys and clicks given to controls: each key reaches the window once, a key
// release goes to the window that has the focus by then, modifiers of a
// simulated key do not stay held, and clicks land where they were aimed.
#include "ctrl_fixture.h"

namespace {

// An edit that records its key messages and passes the focus on with Tab.
class KeyLogEdit : public CEdit {
public:
    std::vector<std::pair<UINT, UINT>> keys;  // message, key
    HWND next = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_KEYUP) {
            keys.emplace_back(message, static_cast<UINT>(wParam));
            if (message == WM_KEYDOWN && wParam == VK_TAB && next) {
                ::SetFocus(next);
                return 0;
            }
        }
        return CEdit::WindowProc(message, wParam, lParam);
    }
};

// A plain child that records its key messages and clicks.
class KeyLogWnd : public CWnd {
public:
    std::vector<std::pair<UINT, UINT>> keys;
    std::vector<CPoint> clicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_KEYUP) keys.emplace_back(message, static_cast<UINT>(wParam));
        if (message == WM_LBUTTONDOWN) clicks.emplace_back(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

int CountOf(const std::vector<std::pair<UINT, UINT>>& keys, UINT msg, UINT vk) {
    int n = 0;
    for (auto& k : keys)
        if (k.first == msg && k.second == vk) ++n;
    return n;
}

} // namespace

TEST_F(CtrlTest, KeysTheEditDoesNotUseReachItOnce) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    MakeControl(parent, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 41, 10, 10, 160, 24);
    KeyLogEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(41, &parent));
    edit.SetFocus();
    for (UINT vk : {UINT(VK_F5), UINT(VK_ESCAPE), UINT(VK_F12), UINT('A')}) {
        Key(edit, vk, vk == 'A' ? "a" : nullptr);
        EXPECT_EQ(CountOf(edit.keys, WM_KEYDOWN, vk), 1) << vk;
        EXPECT_EQ(CountOf(edit.keys, WM_KEYUP, vk), 1) << vk;
    }
    EXPECT_EQ(TextOf(edit), "a");
    edit.UnsubclassWindow();
    parent.DestroyWindow();
}

TEST_F(CtrlTest, KeyReleaseAfterTheFocusMovedGoesToTheNewFocus) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    MakeControl(parent, WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 42, 10, 10, 160, 24);
    KeyLogEdit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(42, &parent));
    KeyLogWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_CHILD | WS_VISIBLE, 10, 50, 160, 24, parent.m_hWnd, nullptr));
    edit.next = other.m_hWnd;
    edit.SetFocus();
    win32ui::SimulateKey(edit.m_hWnd, VK_TAB, true);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(::GetFocus(), other.m_hWnd);
    // The release comes in through whichever widget the input system still
    // thinks has the key: the window with the focus hears it.
    win32ui::SimulateKey(edit.m_hWnd, VK_TAB, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(CountOf(other.keys, WM_KEYUP, VK_TAB), 1);
    EXPECT_EQ(CountOf(edit.keys, WM_KEYUP, VK_TAB), 0);
    EXPECT_EQ(::GetFocus(), other.m_hWnd);  // the release does not take the focus back
    edit.UnsubclassWindow();
    other.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(CtrlTest, SimulatedModifiersAreReleasedWithTheirKeyOrButton) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    KeyLogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, parent.m_hWnd, nullptr));
    w.SetFocus();
    win32ui::SimulateKey(w.m_hWnd, VK_RIGHT, true, MK_SHIFT | MK_CONTROL);
    EXPECT_LT(::GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(::GetKeyState(VK_CONTROL), 0);
    win32ui::SimulateKey(w.m_hWnd, VK_RIGHT, false, MK_SHIFT | MK_CONTROL);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(::GetKeyState(VK_CONTROL), 0);

    win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONDOWN, 5, 5, MK_LBUTTON | MK_SHIFT);
    EXPECT_LT(::GetKeyState(VK_SHIFT), 0);
    win32ui::SimulateMouse(w.m_hWnd, WM_LBUTTONUP, 5, 5, MK_SHIFT);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);

    // A modifier pressed on its own stays down until its own release.
    win32ui::SimulateKey(w.m_hWnd, VK_SHIFT, true, MK_SHIFT);
    win32ui::SimulateKey(w.m_hWnd, 'A', true, MK_SHIFT, "A");
    win32ui::SimulateKey(w.m_hWnd, 'A', false, MK_SHIFT, "A");
    EXPECT_LT(::GetKeyState(VK_SHIFT), 0);
    win32ui::SimulateKey(w.m_hWnd, VK_SHIFT, false, 0);
    EXPECT_GE(::GetKeyState(VK_SHIFT), 0);
    win32ui::PumpPendingMessages();
    w.DestroyWindow();
    parent.DestroyWindow();
}

struct ClickCase {
    const char* name;
    DWORD exStyle;
    DWORD style;
    int x, y, w, h;  // the child in its parent
    int px, py;      // the click in the child's client area
    DWORD outerExStyle = 0;  // non-zero: the child sits in a middle window with this style
};

const ClickCase kClickCases[] = {
    {"Plain", 0, 0, 10, 10, 200, 330, 30, 300},
    {"Border", 0, WS_BORDER, 10, 10, 200, 330, 30, 300},
    {"ClientEdge", WS_EX_CLIENTEDGE, 0, 10, 10, 200, 330, 30, 300},
    {"ClientEdgeAndBorder", WS_EX_CLIENTEDGE, WS_BORDER, 20, 5, 220, 340, 30, 300},
    {"InsideAnEdgedWindow", 0, 0, 0, 0, 200, 330, 30, 300, WS_EX_CLIENTEDGE},
    {"EdgedInsideAnEdgedWindow", WS_EX_CLIENTEDGE, 0, 4, 3, 200, 330, 30, 300, WS_EX_CLIENTEDGE},
};

class ClickPlaceTest : public CtrlTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickPlaceTest, SimulatedClickArrivesAtTheGivenClientPoint) {
    const ClickCase& c = GetParam();
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(480, 400));
    CWnd middle;
    HWND site = parent.m_hWnd;
    if (c.outerExStyle) {
        ASSERT_TRUE(middle.CreateEx(c.outerExStyle, nullptr, "middle", WS_CHILD | WS_VISIBLE, 8, 6, 260, 370, site, nullptr));
        site = middle.m_hWnd;
    }
    KeyLogWnd w;
    ASSERT_TRUE(w.CreateEx(c.exStyle, nullptr, "w", WS_CHILD | WS_VISIBLE | c.style, c.x, c.y, c.w, c.h, site, nullptr));
    win32ui::PumpPendingMessages();
    Click(w.m_hWnd, c.px, c.py);
    ASSERT_EQ(w.clicks.size(), 1u);
    EXPECT_EQ(w.clicks[0].x, c.px);
    EXPECT_EQ(w.clicks[0].y, c.py);
    w.DestroyWindow();
    if (middle.m_hWnd) middle.DestroyWindow();
    parent.DestroyWindow();
}

// A framed top-level window asked for at the screen's corner: the window
// system keeps its frame on the screen and the window's record follows, so a
// click in a child arrives where it was aimed.
TEST_F(CtrlTest, ClickInAChildOfAFramedWindowAtTheScreensCorner) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 480, 420, nullptr, nullptr));
    KeyLogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_CHILD | WS_VISIBLE, 0, 0, 240, 400, top.m_hWnd, nullptr));
    win32ui::PumpPendingMessages();
    Click(w.m_hWnd, 30, 300);
    ASSERT_EQ(w.clicks.size(), 1u);
    EXPECT_EQ(w.clicks[0], CPoint(30, 300));
    w.DestroyWindow();
    top.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Frames, ClickPlaceTest, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });
