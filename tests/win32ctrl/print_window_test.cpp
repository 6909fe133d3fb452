// WM_PRINT into a memory DC: a window with its children prints what it shows.
#include "ctrl_fixture.h"

#include <QImage>

#include "test_home.h"

namespace {

// A child that paints stripes of its own.
class Stripes : public CWnd {
protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        // Bars are 4 pixels high and start every 8: y = 0, 16, 32 come out green, y = 8, 24, 40
        // red. The 4 rows between two bars are not painted here and keep the erased background.
        // PrintFlagTest reads a pixel of the red bar at y = 8, so moving or recolouring the bars
        // breaks it.
        for (int y = 0; y < r.bottom; y += 8) dc.FillSolidRect(0, y, r.right, 4, y % 16 ? RGB(220, 30, 30) : RGB(30, 160, 60));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(4, 4, "成交");
    }
    DECLARE_MESSAGE_MAP()
};
// OnPaint overrides no virtual method; WM_PAINT finds it only through this map.
BEGIN_MESSAGE_MAP(Stripes, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // 0x00RRGGBB, top row first
    // Drops the top byte, which a 32-bit BI_RGB bitmap leaves without meaning. There is no range
    // check: x must be below w and y below h.
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)] & 0xFFFFFF; }
};

// Sends WM_PRINT with `flags` to `wnd` into a fresh bitmap filled with `fill`.
Pixels Print(HWND wnd, DWORD flags, COLORREF fill) {
    // The whole window rectangle sizes the bitmap, not the client area, so that frame and borders
    // have room when PRF_NONCLIENT is given.
    CRect r;
    ::GetWindowRect(wnd, &r);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC still holds a 1x1 monochrome bitmap, and a bitmap
    // compatible with it would have no colours.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, r.Width(), r.Height());
    ::ReleaseDC(nullptr, screen);
    // Kept to take bmp out of the DC again, as GetDIBits and DeleteObject both need a bitmap that
    // is not selected.
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT all{0, 0, r.Width(), r.Height()};
    HBRUSH b = ::CreateSolidBrush(fill);
    ::FillRect(mem, &all, b);
    ::DeleteObject(b);
    ::SendMessage(wnd, WM_PRINT, reinterpret_cast<WPARAM>(mem), static_cast<LPARAM>(flags));
    ::SelectObject(mem, old);
    Pixels out;
    out.w = r.Width();
    out.h = r.Height();
    out.px.resize(static_cast<size_t>(out.w * out.h));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = out.w;
    // A negative height asks for the top row first, so y counts down from the top as in a QImage.
    bi.bmiHeader.biHeight = -out.h;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so w * h values hold the whole picture.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    ::GetDIBits(mem, bmp, 0, static_cast<UINT>(out.h), out.px.data(), &bi, DIB_RGB_COLORS);
    ::DeleteDC(mem);
    ::DeleteObject(bmp);
    return out;
}

// The alpha byte is cut off so that the value compares directly with Pixels::at.
uint32_t Rgb(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

TEST_F(CtrlTest, PrintOfAWindowWithChildrenMatchesItsPainting) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(320, 180));
    MakeControl(parent, WC_BUTTON, BS_PUSHBUTTON, 90, 10, 10, 100, 30, "買進");
    MakeControl(parent, WC_EDIT, WS_BORDER, 91, 10, 50, 140, 24, "2330 台積電");
    MakeControl(parent, WC_STATIC, SS_LEFT, 92, 10, 84, 140, 20, "委託數量");
    Stripes stripes;
    ASSERT_TRUE(stripes.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(180, 10, 300, 120), &parent, 93));
    win32ui::PumpPendingMessages();

    sorvik::test::TempHome home;
    std::string png = home.str() + "/shown.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png.c_str()));
    QImage shown(QString::fromStdString(png));
    ASSERT_FALSE(shown.isNull());

    // Magenta marks what the print leaves out: a pixel it never touches keeps the fill and counts
    // as a difference from the shown picture.
    Pixels printed = Print(parent.GetSafeHwnd(), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN, RGB(255, 0, 255));
    // The sizes must agree before the loop, which reads both pictures by the printed one's width
    // and height.
    ASSERT_EQ(printed.w, shown.width());
    ASSERT_EQ(printed.h, shown.height());
    int differ = 0;
    for (int y = 0; y < printed.h; ++y)
        for (int x = 0; x < printed.w; ++x)
            if (printed.at(x, y) != Rgb(shown, x, y)) ++differ;
    EXPECT_EQ(differ, 0);
}

// Which parts a flag set prints: the parent's own pixels, a child's pixels.
struct FlagCase {
    const char* name;
    DWORD flags;
    // Hides the parent, not the child, before printing.
    bool hidden;
    bool parentDrawn;
    bool childDrawn;
};

// The last two cases differ only in PRF_CHECKVISIBLE: with it a hidden window prints nothing,
// without it the hidden window prints in full.
const FlagCase kFlagCases[] = {
    {"ClientOnly", PRF_CLIENT, false, true, false},
    {"ClientAndChildren", PRF_CLIENT | PRF_CHILDREN, false, true, true},
    {"ChildrenOnly", PRF_CHILDREN, false, false, true},
    {"HiddenChecked", PRF_CHECKVISIBLE | PRF_CLIENT | PRF_CHILDREN, true, false, false},
    {"HiddenUnchecked", PRF_CLIENT | PRF_CHILDREN, true, true, true},
};

class PrintFlagTest : public CtrlTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(PrintFlagTest, FlagsChooseWhatIsPrinted) {
    const FlagCase& c = GetParam();
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(200, 120));
    Stripes stripes;
    // The child covers x from 100 to 200, so (20, 20) is the parent's alone and (150, 8) is (50,
    // 8) in the stripes.
    ASSERT_TRUE(stripes.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 120), &parent, 94));
    win32ui::PumpPendingMessages();
    if (c.hidden) parent.ShowWindow(SW_HIDE);
    const COLORREF fill = RGB(255, 0, 255);
    Pixels p = Print(parent.GetSafeHwnd(), c.flags, fill);
    // Pixels hold 0x00RRGGBB while a COLORREF is 0x00BBGGRR; magenta reads the same both ways.
    uint32_t magenta = 0xFF00FF;
    // The parent's own face at (20, 20); the stripes' first red row at (150, 8).
    EXPECT_EQ(p.at(20, 20) != magenta, c.parentDrawn);
    // RGB(220, 30, 30) in the byte order of Pixels: 220 is 0xDC, 30 is 0x1E.
    EXPECT_EQ(p.at(150, 8) == 0xDC1E1E, c.childDrawn);
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Flags, PrintFlagTest, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

} // namespace
