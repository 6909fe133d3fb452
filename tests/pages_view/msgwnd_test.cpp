// The message window that covers a pane frame: what it paints with and
// without a text and without a colour scheme, and its shown state.
#include "pages/view/msgwnd.h"

#include "common/frame/colorsetowner.h"
#include "common/paint/colorset.h"
#include "common/paint/fontmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each test draws a CMsgWnd into a memory bitmap of the window's size and judges the result by its
// pixels. Paint fills the bitmap with kUntouched, calls DrawTo and sorts sampled pixels into
// background, other colours and untouched, so a missing paint can be told from a wrong one. The
// host window supplies the colour scheme and can withhold it. SetUp puts the fixture's font
// manager into the global pointer, and TearDown puts the earlier one back.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A window outside every main frame that holds its own colour scheme.
class CSchemeHost : public CWnd, public IColorSetOwner {
public:
    CColorSet scheme;
    // Set to false, it makes GetColorSet return null, so a test can take the scheme away while the
    // windows stay alive.
    bool withScheme = true;
    CColorSet* GetColorSet() override { return withScheme ? &scheme : nullptr; }
};

class MsgWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // The presets are loaded before SelectPreset(0) below picks one of them.
        CColorSet::LoadPresets(kColorSetResourceId);
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        ASSERT_TRUE(fonts.Init());
        host.scheme.SelectPreset(0);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 360, 120,
                                  nullptr, nullptr));
        ASSERT_TRUE(msg.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 120), &host, 25218));
        msg.SetOwner(&host);
        CClientDC screen(&host);
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 360, 120));
        old = mem.SelectObject(&bitmap);
    }
    void TearDown() override {
        // The bitmap has to leave the context before it is deleted, so the one selected at first
        // goes back in.
        mem.SelectObject(old);
        if (::IsWindow(host.m_hWnd)) host.DestroyWindow();
        win32ui::PumpPendingMessages();
        // The fonts end only after the windows that may draw with them are destroyed.
        fonts.Term();
        g_pFontMgr = previousFonts;
    }
    // Paints the window into the memory picture, filled first with a colour
    // that no scheme uses; the number of pixels of each kind in the middle band.
    void Paint(int& background, int& other, int& untouched) {
        mem.FillSolidRect(0, 0, 360, 120, kUntouched);
        msg.DrawTo(&mem);
        background = other = untouched = 0;
        const COLORREF back = host.scheme.GetColor(20);
        // Every second pixel each way is enough: 60 rows of 180 make 10,800 samples.
        for (int y = 0; y < 120; y += 2)
            for (int x = 0; x < 360; x += 2) {
                const COLORREF c = mem.GetPixel(x, y);
                c == kUntouched ? ++untouched : c == back ? ++background : ++other;
            }
    }

    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    CSchemeHost host;
    CMsgWnd msg;
    CDC mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(MsgWndTest, AnEmptyTextPaintsOnlyTheBackground) {
    int background = 0, other = 0, untouched = 0;
    Paint(background, other, untouched);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(untouched, 0);
    EXPECT_GT(background, 0);
}

TEST_F(MsgWndTest, TheTextIsCentredInTheSchemesTextColour) {
    msg.SetText("尚未設定篩選條件");
    EXPECT_EQ(msg.GetText(), "尚未設定篩選條件");
    int background = 0, other = 0, untouched = 0;
    Paint(background, other, untouched);
    EXPECT_GT(other, 0);
    EXPECT_EQ(untouched, 0);
    // The text stands in the middle: the corners keep the background.
    const COLORREF back = host.scheme.GetColor(20);
    // The points lie two pixels in from each edge: 357 is 360 - 3 and 117 is 120 - 3.
    for (const CPoint p : {CPoint(2, 2), CPoint(357, 2), CPoint(2, 117), CPoint(357, 117)})
        EXPECT_EQ(mem.GetPixel(p.x, p.y), back) << p.x << "," << p.y;
    bool textColour = false;
    // Looks at each pixel until one matches exactly, because smoothed glyph edges can have mixed
    // colours.
    for (int y = 40; y < 80 && !textColour; ++y)
        for (int x = 60; x < 300 && !textColour; ++x) textColour = mem.GetPixel(x, y) == host.scheme.GetColor(21);
    EXPECT_TRUE(textColour);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        msg.Invalidate();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(host.m_hWnd, (std::string(dir) + "/pane_message.png").c_str()));
    }
}

TEST_F(MsgWndTest, WithoutAColourSchemeNothingIsPainted) {
    host.withScheme = false;
    msg.SetText("尚未設定篩選條件");
    int background = 0, other = 0, untouched = 0;
    Paint(background, other, untouched);
    // Neither count can be negative, so a sum of 0 means that all samples are untouched.
    EXPECT_EQ(background + other, 0);
    msg.DrawTo(nullptr);   // no context: nothing
}

TEST_F(MsgWndTest, ShowKeepsTheStateItGave) {
    // The window was created with WS_VISIBLE, yet it does not count as shown until Show is called.
    EXPECT_FALSE(msg.IsShown());
    EXPECT_EQ(msg.GetOwner(), &host);
    msg.Show(TRUE);
    EXPECT_TRUE(msg.IsShown());
    EXPECT_TRUE(msg.GetStyle() & WS_VISIBLE);
    msg.Show(FALSE);
    EXPECT_FALSE(msg.IsShown());
    EXPECT_FALSE(msg.GetStyle() & WS_VISIBLE);
}

} // namespace
