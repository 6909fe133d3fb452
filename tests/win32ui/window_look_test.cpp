// Layered windows (opacity, colour key), window shapes, cursor confinement,
// thread message hooks and keyboard layouts.
#include "ui_fixture.h"

#include <QImage>

#include <cstdlib>

#include "test_home.h"

namespace {

// A window that fills its client area with one colour.
class Solid : public CWnd {
public:
    explicit Solid(COLORREF c) : color_(c) {}
    std::vector<UINT> heard;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect r;
            GetClientRect(&r);
            dc.FillSolidRect(&r, color_);
            return 0;
        }
        if (message == WM_INPUTLANGCHANGE || message == WM_VSCROLL) heard.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    COLORREF color_;
};

BOOL MakeTop(CWnd& w, int width, int height) {
    LPCSTR cls = AfxRegisterWndClass(0);
    return w.CreateEx(0, cls, "top", WS_POPUP | WS_VISIBLE, 30, 30, width, height, nullptr, nullptr);
}

BOOL MakeChild(CWnd& w, CWnd& parent, DWORD exStyle, const RECT& r) {
    LPCSTR cls = AfxRegisterWndClass(0);
    return w.CreateEx(exStyle, cls, "child", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      parent.GetSafeHwnd(), nullptr);
}

QImage Render(HWND h, const sorvik::test::TempHome& home) {
    std::string png = home.str() + "/look.png";
    if (!win32ui::RenderWindowToPng(h, png.c_str())) return QImage();
    return QImage(QString::fromStdString(png));
}

struct BlendCase {
    const char* name;
    BYTE alpha;
};
const BlendCase kBlends[] = {{"Opaque", 255}, {"Half", 128}, {"Quarter", 64}, {"Clear", 0}};

class BlendTest : public UiTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, LayeredChildBlendsOverItsParentInARenderedPicture) {
    BYTE a = GetParam().alpha;
    Solid parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    ASSERT_TRUE(MakeTop(parent, 120, 80));
    ASSERT_TRUE(MakeChild(child, parent, WS_EX_LAYERED, RECT{20, 20, 100, 60}));
    ASSERT_TRUE(SetLayeredWindowAttributes(child, 0, a, LWA_ALPHA));
    BYTE got = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(child, nullptr, &got, &flags));
    EXPECT_EQ(got, a);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    sorvik::test::TempHome home;
    QImage img = Render(parent, home);
    ASSERT_FALSE(img.isNull());
    QColor c = img.pixelColor(60, 40);
    // Expected blend of red over blue, worked out by hand for each alpha.
    int red = (255 * a + 127) / 255;
    int blue = 255 - red;
    EXPECT_NEAR(c.red(), red, 2);
    EXPECT_NEAR(c.blue(), blue, 2);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 255));  // the parent outside the child
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Alphas, BlendTest, ::testing::ValuesIn(kBlends),
                         [](const ::testing::TestParamInfo<BlendCase>& i) { return std::string(i.param.name); });

TEST_F(UiTest, LayeredAttributesNeedALayeredWindowAndKeyOutAColour) {
    Solid parent(RGB(0, 0, 255)), plain(RGB(0, 255, 0)), keyed(RGB(255, 0, 0));
    ASSERT_TRUE(MakeTop(parent, 120, 80));
    ASSERT_TRUE(MakeChild(plain, parent, 0, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 128, LWA_ALPHA));
    // The key colour lets the parent show through.
    ASSERT_TRUE(MakeChild(keyed, parent, WS_EX_LAYERED, RECT{20, 20, 100, 60}));
    ASSERT_TRUE(SetLayeredWindowAttributes(keyed, RGB(255, 0, 0), 255, LWA_COLORKEY));
    sorvik::test::TempHome home;
    QImage img = Render(parent, home);
    EXPECT_EQ(img.pixelColor(60, 40), QColor(0, 0, 255));
    parent.DestroyWindow();
}

TEST_F(UiTest, WindowShapeCutsTheWindow) {
    Solid parent(RGB(0, 0, 255)), child(RGB(255, 0, 0));
    ASSERT_TRUE(MakeTop(parent, 140, 100));
    ASSERT_TRUE(MakeChild(child, parent, 0, RECT{20, 20, 120, 80}));
    // An octagon: the corners are cut.
    POINT oct[8] = {{20, 0}, {80, 0}, {100, 20}, {100, 40}, {80, 60}, {20, 60}, {0, 40}, {0, 20}};
    ASSERT_TRUE(SetWindowRgn(child, CreatePolygonRgn(oct, 8, WINDING), TRUE));
    HRGN back = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(GetWindowRgn(child, back), RGN_ERROR);
    EXPECT_TRUE(PtInRegion(back, 50, 30));
    EXPECT_FALSE(PtInRegion(back, 2, 2));
    DeleteObject(back);
    sorvik::test::TempHome home;
    QImage img = Render(parent, home);
    EXPECT_EQ(img.pixelColor(70, 50), QColor(255, 0, 0));  // middle of the child
    EXPECT_EQ(img.pixelColor(22, 22), QColor(0, 0, 255));  // a cut corner shows the parent
    // No region: the whole rectangle again.
    ASSERT_TRUE(SetWindowRgn(child, nullptr, TRUE));
    img = Render(parent, home);
    EXPECT_EQ(img.pixelColor(22, 22), QColor(255, 0, 0));
    parent.DestroyWindow();
}

TEST_F(UiTest, ClipCursorKeepsTheCursorInside) {
    RECT box{5000, 6000, 5010, 6010};
    ASSERT_TRUE(ClipCursor(&box));
    RECT got{};
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got.left, 5000);
    EXPECT_EQ(got.bottom, 6010);
    POINT pt{};
    ASSERT_TRUE(GetCursorPos(&pt));
    EXPECT_TRUE(PtInRect(&box, pt));
    ASSERT_TRUE(ClipCursor(nullptr));
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_NE(got.left, 5000);
}

// Hook procedures record what they see and pass it on.
std::vector<std::string>* g_seen = nullptr;
HHOOK g_first = nullptr;
LRESULT CALLBACK FirstHook(int code, WPARAM wp, LPARAM lp) {
    auto* ret = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && ret->message == WM_VSCROLL) g_seen->push_back("first:" + std::to_string(ret->lResult));
    return CallNextHookEx(g_first, code, wp, lp);
}
LRESULT CALLBACK SecondHook(int code, WPARAM wp, LPARAM lp) {
    auto* ret = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && ret->message == WM_VSCROLL) g_seen->push_back("second");
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(UiTest, CallWndProcRetHookSeesMessagesAfterTheWindow) {
    std::vector<std::string> seen;
    g_seen = &seen;
    Solid w(RGB(1, 2, 3));
    ASSERT_TRUE(MakeTop(w, 50, 50));
    g_first = SetWindowsHookEx(WH_CALLWNDPROCRET, FirstHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(g_first);
    HHOOK second = SetWindowsHookEx(WH_CALLWNDPROCRET, SecondHook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(second);
    w.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // The window had it first; the newest hook runs before the older one.
    EXPECT_EQ(w.heard, (std::vector<UINT>{WM_VSCROLL}));
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "first:0"}));
    EXPECT_TRUE(UnhookWindowsHookEx(second));
    EXPECT_TRUE(UnhookWindowsHookEx(g_first));
    EXPECT_FALSE(UnhookWindowsHookEx(g_first));
    seen.clear();
    w.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(SetWindowsHookEx(WH_CALLWNDPROCRET, nullptr, nullptr, 0));
    g_seen = nullptr;
    w.DestroyWindow();
}

TEST_F(UiTest, EnglishLayoutTurnsTheInputMethodOffUntilRestored) {
    Solid w(RGB(1, 2, 3));
    ASSERT_TRUE(MakeTop(w, 50, 50));
    w.SetFocus();
    char saved[KL_NAMELENGTH] = "";
    ASSERT_TRUE(GetKeyboardLayoutName(saved));
    EXPECT_EQ(std::strlen(saved), 8u);
    HIMC ctx = ImmGetContext(w);
    ASSERT_TRUE(ctx);
    ASSERT_TRUE(LoadKeyboardLayout("00000409", KLF_ACTIVATE));
    char now[KL_NAMELENGTH] = "";
    GetKeyboardLayoutName(now);
    EXPECT_STREQ(now, "00000409");
    EXPECT_FALSE(ImmGetOpenStatus(ctx));
    // Back to the saved layout, as the program does after its dialog.
    ASSERT_TRUE(LoadKeyboardLayout(saved, KLF_ACTIVATE));
    GetKeyboardLayoutName(now);
    EXPECT_STREQ(now, saved);
    if (std::string(saved) != "00000409") {
        EXPECT_TRUE(ImmGetOpenStatus(ctx));
        EXPECT_EQ(w.heard, (std::vector<UINT>{WM_INPUTLANGCHANGE, WM_INPUTLANGCHANGE}));
    }
    EXPECT_FALSE(LoadKeyboardLayout("bad", KLF_ACTIVATE));
    ImmReleaseContext(w, ctx);
    w.DestroyWindow();
}

} // namespace
