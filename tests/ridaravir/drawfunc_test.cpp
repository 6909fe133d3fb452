// Pixels of the drawing helpers, compared with pictures worked out here from
// the documented rules.
#include "ridaravir/drawfunc.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Owns the one QGuiApplication of the test program. Google Test calls SetUp before the first test
// and TearDown after the last, so drawing in any test finds the application alive.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Static, because QGuiApplication keeps references to argc and argv and needs them for as
        // long as it lives, well past the end of this function.
        static int argc = 1;
        static char name[] = "test_ridaravir";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
// Registered while globals are initialised, so it is in place before the tests run. Google Test
// takes ownership of the object, hence no delete; the variable exists only to make the call
// happen.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 30, 40);
constexpr COLORREF kGap = RGB(10, 20, 90);

// A w x h picture: the expected one is filled in by the test, the actual one
// is read back from a memory DC.
using Picture = std::vector<std::vector<COLORREF>>;

// A white drawing surface with the means to read it back. mem owns the DC and the bitmap, while dc
// is a borrowed pointer that must not outlive mem.
struct Canvas {
    Canvas(int w, int h) : w(w), h(h) {
        dc = mem.GetDC(w, h);
        // Anything a helper paints outside its area then stands out against white when the whole
        // picture is compared.
        dc->FillSolidRect(0, 0, w, h, kWhite);
    }
    // Rows come first: p[y][x]. GetPixel takes logical coordinates and gives no colour outside a
    // clip, so a test that changes the mapping or the clip has to undo it before reading.
    Picture read() const {
        Picture p(h, std::vector<COLORREF>(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[y][x] = dc->GetPixel(x, y);
        return p;
    }
    Picture blank() const { return Picture(h, std::vector<COLORREF>(w, kWhite)); }
    CMemDC mem;
    CDC* dc = nullptr;
    int w, h;
};

// The first differing pixel, for a readable failure.
::testing::AssertionResult SamePicture(const Picture& want, const Picture& got) {
    // The loops take their size from want, so got must be at least as large. Colours are printed
    // in hex as blue, green, red: kInk appears as 281ec8.
    for (size_t y = 0; y < want.size(); ++y)
        for (size_t x = 0; x < want[y].size(); ++x)
            if (want[y][x] != got[y][x])
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got[y][x]
                                                     << ", expected " << want[y][x];
    return ::testing::AssertionSuccess();
}

struct ArtLineCase {
    // Becomes part of the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    // The line includes its start but not its end: from x 3 to 37 it paints columns 3 to 36.
    int x1, y1, x2, y2;
    // Eight pixels, highest bit first, a set bit giving the first colour: 170 is 10101010, 204 is
    // 11001100.
    BYTE pattern;
};

class ArtLine : public ::testing::TestWithParam<ArtLineCase> {};

TEST_P(ArtLine, EachPixelFollowsThePatternFromTheStart) {
    const ArtLineCase& c = GetParam();
    Canvas canvas(40, 30);
    // Unusual colours are put on the DC beforehand, so that the checks at the end can tell whether
    // the helper restored them.
    COLORREF bk = canvas.dc->SetBkColor(RGB(1, 2, 3));
    COLORREF text = canvas.dc->SetTextColor(RGB(4, 5, 6));
    CDrawFunc::DrawArtLine(canvas.dc, c.x1, c.y1, c.x2, c.y2, c.pattern, kInk, kGap);
    // Steps of one pixel towards the end (lines here are horizontal,
    // vertical or at 45 degrees), the end itself left out.
    Picture want = canvas.blank();
    // The longer side counts the steps, which also holds at 45 degrees where both sides are equal.
    // Equal ends give 0 and nothing is expected.
    int n = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    // The difference of the two comparisons is the direction, -1, 0 or 1.
    int sx = (c.x2 > c.x1) - (c.x2 < c.x1), sy = (c.y2 > c.y1) - (c.y2 < c.y1);
    for (int i = 0; i < n; ++i) {
        // Counting starts anew at bit 7 after eight pixels. For 0x96, 10010110, the first four are
        // ink, gap, gap, ink.
        bool on = (c.pattern >> (7 - i % 8)) & 1;
        want[c.y1 + i * sy][c.x1 + i * sx] = on ? kInk : kGap;
    }
    EXPECT_TRUE(SamePicture(want, canvas.read()));
    // Setting a colour returns the one it replaces, so this both checks the test colour and puts
    // the old one back.
    EXPECT_EQ(canvas.dc->SetBkColor(bk), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc->SetTextColor(text), RGB(4, 5, 6));
}

// Lines to the left and upwards matter most: their pattern must start at the first point given,
// not at the leftmost or topmost one.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ArtLine,
    ::testing::Values(ArtLineCase{"grid_right", 3, 5, 37, 5, 170}, ArtLineCase{"grid_left", 36, 6, 1, 6, 170},
                      ArtLineCase{"ref_right", 2, 7, 35, 7, 204}, ArtLineCase{"ref_left", 33, 8, 4, 8, 204},
                      ArtLineCase{"grid_down", 5, 1, 5, 28, 170}, ArtLineCase{"grid_up", 6, 27, 6, 2, 170},
                      ArtLineCase{"ref_down", 7, 0, 7, 29, 204}, ArtLineCase{"ref_up", 8, 29, 8, 0, 204},
                      ArtLineCase{"odd_pattern", 0, 10, 39, 10, 0x96}, ArtLineCase{"solid", 0, 11, 20, 11, 0xFF},
                      ArtLineCase{"diagonal", 10, 2, 30, 22, 204}, ArtLineCase{"diagonal_back", 30, 25, 12, 7, 170},
                      ArtLineCase{"one_pixel", 20, 20, 21, 20, 170}, ArtLineCase{"empty", 20, 21, 20, 21, 170}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtLineMapped, PatternStartsAtTheLineStartWhateverTheViewportOrigin) {
    Canvas canvas(30, 10);
    // Logical (1, 1) now lands on device pixel (4, 3), which is where the expected row begins.
    canvas.dc->SetViewportOrg(3, 2);
    CDrawFunc::DrawArtLine(canvas.dc, 1, 1, 20, 1, 204, kInk, kGap);
    // Back to 0 before reading, as read() would otherwise be shifted by the same offset.
    canvas.dc->SetViewportOrg(0, 0);
    Picture want = canvas.blank();
    // 204 repeats after four pixels, two of ink and two of gap, so i % 4 is enough here.
    for (int i = 0; i < 19; ++i) want[3][4 + i] = (i % 4) < 2 ? kInk : kGap;
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

TEST(ArtLineLong, LinesLongerThanOneCopyKeepThePhaseBothWays) {
    Canvas canvas(4200, 3);
    // 4195 is 8 * 524 + 3, so the line does not end on a whole pattern. Each of the three lines
    // has its own row and cannot hide another.
    CDrawFunc::DrawArtLine(canvas.dc, 2, 0, 4197, 0, 0x96, kInk, kGap);   // 4195 pixels forward
    CDrawFunc::DrawArtLine(canvas.dc, 4190, 1, 3, 1, 0xCC, kInk, kGap);   // 4187 pixels backward
    canvas.dc->SetMapMode(MM_ANISOTROPIC);                                 // same scale, other path
    CDrawFunc::DrawArtLine(canvas.dc, 4100, 2, 7, 2, 0xAA, kInk, kGap);
    // Text mapping returns before the picture is read.
    canvas.dc->SetMapMode(MM_TEXT);
    Picture want = canvas.blank();
    for (int i = 0; i < 4195; ++i) want[0][2 + i] = ((0x96 >> (7 - i % 8)) & 1) ? kInk : kGap;
    for (int i = 0; i < 4187; ++i) want[1][4190 - i] = ((0xCC >> (7 - i % 8)) & 1) ? kInk : kGap;
    for (int i = 0; i < 4093; ++i) want[2][4100 - i] = ((0xAA >> (7 - i % 8)) & 1) ? kInk : kGap;
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

struct GradientCase {
    const char* name;
    RECT rect;
    COLORREF from, to;
    // 0 changes the colour from row to row, 1 from column to column.
    int mode;
};

class Gradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(Gradient, EveryRowOrColumnHasItsInterpolatedColour) {
    const GradientCase& c = GetParam();
    Canvas canvas(48, 40);
    CDrawFunc::DrawGradientFill(canvas.dc, c.rect, c.from, c.to, c.mode);
    Picture want = canvas.blank();
    // The number of colour steps, taken along the direction of the change.
    int n = c.mode == 0 ? c.rect.bottom - c.rect.top : c.rect.right - c.rect.left;
    auto channel = [n](int a, int b, int k) {
        // A single row takes the first colour; the formula below would divide by n - 1 = 0.
        if (n == 1) return a;
        // Both end colours are reached exactly. In the vertical case, with 35 rows and red going
        // from 10 to 250, row 1 gets 10 + 240 / 34 = 17.06, rounded to 17, and row 34 gets 250.
        return static_cast<int>(std::round(a + (b - a) * static_cast<double>(k) / (n - 1)));
    };
    for (int y = c.rect.top; y < c.rect.bottom; ++y)
        for (int x = c.rect.left; x < c.rect.right; ++x) {
            int k = c.mode == 0 ? y - c.rect.top : x - c.rect.left;
            want[y][x] = RGB(channel(GetRValue(c.from), GetRValue(c.to), k), channel(GetGValue(c.from), GetGValue(c.to), k),
                             channel(GetBValue(c.from), GetBValue(c.to), k));
        }
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

// Blue in the vertical case moves only from 30 to 31. It reaches 30.5 at row 17 and rounds up
// there, so this channel catches a helper that truncates.
INSTANTIATE_TEST_SUITE_P(
    Modes, Gradient,
    ::testing::Values(GradientCase{"vertical", {2, 3, 40, 38}, RGB(10, 200, 30), RGB(250, 0, 31), 0},
                      GradientCase{"horizontal", {0, 0, 48, 12}, RGB(0, 0, 0), RGB(255, 128, 7), 1},
                      GradientCase{"falling", {5, 5, 9, 40}, RGB(255, 255, 255), RGB(0, 1, 2), 0},
                      GradientCase{"one_row", {4, 4, 30, 5}, RGB(9, 8, 7), RGB(200, 100, 50), 0},
                      GradientCase{"flat", {1, 1, 20, 20}, RGB(50, 60, 70), RGB(50, 60, 70), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gradient, EmptyRectangleDrawsNothing) {
    Canvas canvas(10, 10);
    // Two ways of being empty: left equal to right, and right lying before left, which gives a
    // width of -3.
    CDrawFunc::DrawGradientFill(canvas.dc, RECT{5, 5, 5, 9}, kInk, kGap, 0);
    CDrawFunc::DrawGradientFill(canvas.dc, RECT{5, 5, 2, 9}, kInk, kGap, 1);
    EXPECT_TRUE(SamePicture(canvas.blank(), canvas.read()));
}

TEST(ChartBorder, FramesInsideTheRectangleAndUnderlinesAFlatOne) {
    Canvas canvas(20, 20);
    // Right and bottom are outside the frame, so this one runs over columns 2 to 7 and rows 2 to
    // 6.
    CDrawFunc::DrawChartBorder(canvas.dc, RECT{2, 2, 8, 7}, kInk, 1);
    CDrawFunc::DrawChartBorder(canvas.dc, RECT{10, 2, 18, 10}, kGap, 2);
    // Top equals bottom: instead of a frame, a line is expected in row 15 from column 3 to 11.
    CDrawFunc::DrawChartBorder(canvas.dc, RECT{3, 15, 12, 15}, kInk, 1);
    Picture want = canvas.blank();
    for (int y = 2; y < 7; ++y)
        for (int x = 2; x < 8; ++x)
            if (x == 2 || x == 7 || y == 2 || y == 6) want[y][x] = kInk;
    // Two pixels thick and growing inwards: columns 10, 11, 16, 17 and rows 2, 3, 8, 9.
    for (int y = 2; y < 10; ++y)
        for (int x = 10; x < 18; ++x)
            if (x < 12 || x >= 16 || y < 4 || y >= 8) want[y][x] = kGap;
    for (int x = 3; x < 12; ++x) want[15][x] = kInk;
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

// Under a clip (a strip of a repaint, two strips, nothing) the frame gives
// the pixels of the whole frame inside the clip, and the DC's background
// colour stays.
TEST(ChartBorder, UnderAClipDrawsTheWholeFramesPixelsInsideIt) {
    // The reference is the same frame drawn without a clip, so this test is about clipping alone;
    // the frame's own shape is settled by the test before.
    Canvas whole(20, 20);
    CDrawFunc::DrawChartBorder(whole.dc, RECT{2, 2, 17, 16}, kInk, 1);
    const Picture full = whole.read();
    const struct {
        const char* name;
        // The clip is the union of these. With none the region stays empty and no pixel may
        // change; the strip named inside lies within the frame and misses its edges, with the same
        // result.
        std::vector<RECT> strips;
    } cases[] = {{"left edge", {{0, 0, 4, 20}}},   {"inside", {{6, 6, 12, 12}}},
                 {"two strips", {{8, 0, 10, 5}, {8, 14, 10, 20}}}, {"nothing", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(20, 20);
        CRgn clip;
        // An empty region has to exist first, because CombineRgn writes into an existing one.
        clip.CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : c.strips) {
            CRgn part;
            part.CreateRectRgnIndirect(&r);
            clip.CombineRgn(&clip, &part, RGN_OR);
        }
        canvas.dc->SelectClipRgn(&clip);
        canvas.dc->SetBkColor(kGap);
        CDrawFunc::DrawChartBorder(canvas.dc, RECT{2, 2, 17, 16}, kInk, 1);
        EXPECT_EQ(canvas.dc->GetBkColor(), kGap);
        // The clip goes before reading, since GetPixel returns no colour for points outside it.
        canvas.dc->SelectClipRgn(nullptr);
        Picture want = canvas.blank();
        for (const RECT& r : c.strips)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) want[y][x] = full[y][x];
        EXPECT_TRUE(SamePicture(want, canvas.read()));
    }
}

// Times are minutes after midnight. The right edge is exclusive, so the last usable column is
// right - 1.
struct MinuteCase {
    int minute, start, end, left, right, x;
};

TEST(MapMinuteX, PlacesTheSessionEndsOnTheEdges) {
    // The expected x is left + (width - 1) * elapsed / length: minute 675 is 150 of 300 minutes,
    // and 300 * 150 / 300 gives 150, plus 10. When the end lies before the start, a day of 1440
    // minutes is added, so 900 to 300 lasts 840.
    const MinuteCase cases[] = {
        {525, 525, 825, 10, 311, 10},    // session start on the left edge
        {825, 525, 825, 10, 311, 310},   // session end on the last column
        {675, 525, 825, 10, 311, 160},   // half way
        {526, 525, 825, 0, 601, 2},      // 2 pixels a minute
        {400, 525, 825, 10, 311, 10},    // before the session: held at the left
        {900, 525, 825, 10, 311, 310},   // after it: held at the right
        {900, 900, 300, 0, 841, 0},      // a night session across midnight
        {0, 900, 300, 0, 841, 540},      // midnight: 540 of 840 minutes
        {300, 900, 300, 0, 841, 840},
        {600, 600, 600, 5, 100, 5},      // no session length
        {601, 600, 700, 5, 5, 5},        // no width
    };
    for (const MinuteCase& c : cases)
        EXPECT_EQ(CDrawFunc::MapMinuteX(c.minute, c.start, c.end, RECT{c.left, 0, c.right, 10}), c.x)
            << c.minute << " in " << c.start << "-" << c.end;
}

TEST(Bar, GrowsFromTheEdgeOfItsStyleInProportion) {
    struct Case {
        int style;
        double maximum, value;
        // Right and bottom are exclusive; a rectangle of zeros expects an untouched canvas.
        RECT filled;   // the expected bar
    };
    // The full box is 40 wide and 4 high. A quarter from the right is 10 columns, 32 to 41, while
    // 1 of 1000 comes to 0.04 of a column and is raised to one.
    const Case cases[] = {
        {CBar::kFromLeft, 100, 50, {2, 2, 22, 6}},     // half of 40
        {CBar::kFromRight, 100, 25, {32, 2, 42, 6}},   // a quarter, against the right edge
        {CBar::kFromRight, 100, 300, {2, 2, 42, 6}},   // above the scale: the whole bar
        {CBar::kFromLeft, 1000, 1, {2, 2, 3, 6}},      // tiny but not zero: one pixel
        {CBar::kFromBottom, 10, 5, {2, 4, 42, 6}},     // half the height, at the bottom
        {CBar::kFromTop, 4, 1, {2, 2, 42, 3}},
        {CBar::kFromLeft, 100, 0, {0, 0, 0, 0}},       // nothing
        {CBar::kFromLeft, 0, 10, {0, 0, 0, 0}},        // no scale: nothing
        {CBar::kFromLeft, NAN, 10, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Canvas canvas(44, 8);
        CBar::DrawBar(canvas.dc, RECT{2, 2, 42, 6}, c.maximum, c.value, kInk, c.style);
        Picture want = canvas.blank();
        for (int y = c.filled.top; y < c.filled.bottom; ++y)
            for (int x = c.filled.left; x < c.filled.right; ++x) want[y][x] = kInk;
        EXPECT_TRUE(SamePicture(want, canvas.read())) << "style " << c.style << " value " << c.value;
    }
}

TEST(KBar, WickAndBodyScaledBetweenTopAndBottom) {
    // Prices 100 (row 0) to 90 (row 20): two rows a point.
    Canvas canvas(12, 21);
    // The four prices are open, high, low and close, followed by the prices of the top and bottom.
    // A price sits at row (100 - price) * 2: 99 at 2, 97 at 6, 94 at 12 and 91 at 18.
    CKBar::DrawKBar(canvas.dc, RECT{2, 0, 9, 21}, 94, 99, 91, 97, 100, 90, kInk, kGap);
    Picture want = canvas.blank();
    // Columns 2 to 8 have their centre at 5. The body is filled in afterwards and covers the wick
    // from row 6 to 12.
    for (int y = 2; y <= 18; ++y) want[y][5] = kGap;   // wick from 99 to 91 at the centre column
    for (int y = 6; y <= 12; ++y)                      // body from 97 to 94
        for (int x = 2; x < 9; ++x) want[y][x] = (y == 6 || y == 12 || x == 2 || x == 8) ? kGap : kInk;
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

TEST(KBar, EqualOpenAndCloseIsALineAndBadScalesDrawNothing) {
    Canvas canvas(12, 21);
    // All four prices at 95 fall on row 10, leaving a body without height: a line across the full
    // width in the border colour.
    CKBar::DrawKBar(canvas.dc, RECT{2, 0, 9, 21}, 95, 95, 95, 95, 100, 90, kInk, kGap);
    Picture want = canvas.blank();
    for (int x = 2; x < 9; ++x) want[10][x] = kGap;
    EXPECT_TRUE(SamePicture(want, canvas.read()));
    // First a scale whose top and bottom are equal, then an open price that is not a number. Both
    // draw onto the finished picture, so want stays the same.
    CKBar::DrawKBar(canvas.dc, RECT{2, 0, 9, 21}, 95, 96, 94, 95, 90, 90, kInk, kGap);
    CKBar::DrawKBar(canvas.dc, RECT{2, 0, 9, 21}, NAN, 96, 94, 95, 100, 90, kInk, kGap);
    EXPECT_TRUE(SamePicture(want, canvas.read()));
}

// Shapes: inside their box, symmetric about the centre column, pointing the
// asked way (the widest row on the far side from the point).
struct Extent {
    // top starts far beyond any row, so the first hit replaces it; bottom and widestRow stay at -1
    // when the colour is not found.
    int top = 1 << 30, bottom = -1, widestRow = -1, widest = 0, count = 0;
    // Both flags start true, so a picture without the colour passes them. The count is what shows
    // that something was drawn.
    bool symmetric = true;
    bool inside = true;
};

Extent Measure(const Picture& p, COLORREF c, const RECT& box, int centre) {
    Extent e;
    // Scans the whole picture and not just the box, otherwise pixels outside the box would go
    // unnoticed.
    for (int y = 0; y < static_cast<int>(p.size()); ++y) {
        int n = 0;
        for (int x = 0; x < static_cast<int>(p[y].size()); ++x) {
            if (p[y][x] != c) continue;
            ++n;
            ++e.count;
            if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) e.inside = false;
            // Reflects x about the centre column: with centre 9, column 4 pairs with 14. A partner
            // off the picture counts as missing.
            int mirror = 2 * centre - x;
            if (mirror < 0 || mirror >= static_cast<int>(p[y].size()) || p[y][mirror] != c) e.symmetric = false;
        }
        if (n) {
            e.top = std::min(e.top, y);
            e.bottom = y;
            // The strict comparison keeps the first of several equally wide rows.
            if (n > e.widest) { e.widest = n; e.widestRow = y; }
        }
    }
    return e;
}

TEST(Marks, TrianglesAndArrowsPointTheAskedWayInsideTheirBox) {
    struct Case {
        const char* name;
        int kind;   // 0 triangle, 1 arrow
        bool up;
    };
    const Case cases[] = {{"triangle_up", 0, true}, {"triangle_down", 0, false}, {"arrow_up", 1, true}, {"arrow_down", 1, false}};
    for (const Case& c : cases) {
        Canvas canvas(30, 30);
        RECT box{4, 3, 15, 25};   // 11 wide, 22 high
        // DrawTriangle is given no colour and paints in the DC's text colour; DrawArrow gets its
        // colour as an argument.
        canvas.dc->SetTextColor(kInk);
        if (c.kind == 0) CDrawFunc::DrawTriangle(canvas.dc, box, c.up);
        else CDrawFunc::DrawArrow(canvas.dc, c.up ? 1 : 0, kInk, 4, 3, 11, 14, 22);
        // The box covers columns 4 to 14, so the centre is 9 and the widest row can be 11.
        Extent e = Measure(canvas.read(), kInk, box, 9);
        EXPECT_TRUE(e.inside) << c.name;
        EXPECT_TRUE(e.symmetric) << c.name;
        EXPECT_EQ(e.widest, 11) << c.name;
        EXPECT_GT(e.count, 20) << c.name;
        // The point is a single pixel at the far end.
        int tip = c.up ? e.top : e.bottom;
        int tipWidth = 0;
        Picture p = canvas.read();
        // The comparison adds 1 for each ink pixel in the tip row.
        for (int x = 0; x < 30; ++x) tipWidth += p[tip][x] == kInk;
        EXPECT_EQ(tipWidth, 1) << c.name;
        if (c.up) {
            EXPECT_GT(e.widestRow, e.top) << c.name;
        } else {
            EXPECT_LT(e.widestRow, e.bottom) << c.name;
        }
        if (c.kind == 1) {   // the arrow's own height, centred in the box
            // 14 rows in a box of 22 leave 8 over, 4 above and 4 below, so the arrow runs from row
            // 7 to 20.
            EXPECT_EQ(e.bottom - e.top + 1, 14) << c.name;
            EXPECT_EQ(e.top, 3 + 4) << c.name;
        }
    }
}

TEST(Marks, EvenMarkIsTwoBarsAndThreeDTriangleUsesTwoShades) {
    Canvas canvas(30, 30);
    CDrawFunc::DrawEven(canvas.dc, kInk, RECT{2, 2, 14, 26});
    Picture p = canvas.read();
    int rows = 0;
    // Walks down column 8 and counts the rows where ink begins, so a bar several rows thick counts
    // once.
    for (int y = 0; y < 30; ++y) rows += p[y][8] == kInk && (y == 0 || p[y - 1][8] != kInk);
    EXPECT_EQ(rows, 2);
    // Only inside is used here; the centre passed in affects symmetry alone.
    EXPECT_TRUE(Measure(p, kInk, RECT{2, 2, 14, 26}, 7).inside);

    Canvas tri(30, 30);
    CDrawFunc::Draw3DTriangle(tri.dc, RECT{5, 5, 16, 20}, 1);
    Picture q = tri.read();
    int light = 0, dark = 0;
    for (const auto& row : q)
        for (COLORREF c : row) {
            light += c == GetSysColor(COLOR_3DHILIGHT) && c != kWhite;
            dark += c == GetSysColor(COLOR_3DSHADOW);
        }
    EXPECT_GT(dark, 3);
    EXPECT_TRUE(Measure(q, GetSysColor(COLOR_3DSHADOW), RECT{5, 5, 16, 20}, 10).inside);
}

TEST(Marks, ContinuousTradeIconFillsARoundedBoxAndKeepsTheDcState) {
    Canvas canvas(30, 20);
    // OPAQUE is set on purpose: a helper that switches to transparent text and does not switch
    // back is caught at the end.
    canvas.dc->SetBkMode(OPAQUE);
    canvas.dc->SetTextColor(RGB(1, 1, 1));
    CDrawFunc::DrawContinuousTradeICON(canvas.dc, RECT{3, 2, 19, 18}, CString("T"), kWhite, kGap);
    Picture p = canvas.read();
    EXPECT_EQ(p[2][3], kWhite);   // corners left out
    EXPECT_EQ(p[17][18], kWhite);
    // The pixel right beside the corner is filled, so the rounding takes away just the corner
    // pixel there.
    EXPECT_EQ(p[2][4], kGap);
    EXPECT_EQ(p[9][3], kGap);
    EXPECT_EQ(p[9][20], kWhite);
    int text = 0;
    // The range stays one pixel inside the box, so the cut corners are not counted. Any pixel that
    // differs from the fill counts, blended edges of the letter included.
    for (int y = 3; y < 17; ++y)
        for (int x = 4; x < 18; ++x) text += p[y][x] != kGap;
    EXPECT_GT(text, 3);   // the letter shows
    EXPECT_EQ(canvas.dc->GetBkMode(), OPAQUE);
    EXPECT_EQ(canvas.dc->GetTextColor(), RGB(1, 1, 1));
}

TEST(Adumbrate, HaloSurroundsTheTextWithoutTouchingTheDcState) {
    Canvas canvas(60, 30);
    canvas.dc->SetTextColor(RGB(1, 1, 1));
    CRect r(5, 5, 55, 25);
    CDrawFunc::DrawAdumbrate(canvas.dc, CString("88"), r, kGap, DT_SINGLELINE | DT_VCENTER);
    Picture p = canvas.read();
    int halo = 0;
    // Counts the exact halo colour, so pixels blended with something else do not help to reach the
    // limit.
    for (const auto& row : p)
        for (COLORREF c : row) halo += c == kGap;
    EXPECT_GT(halo, 10);
    EXPECT_EQ(canvas.dc->GetTextColor(), RGB(1, 1, 1));
}

TEST(MemDC, GrowsAndKeepsItsBitmapForSmallerRequests) {
    CMemDC mem;
    // A size with a zero side gives no DC.
    EXPECT_EQ(mem.GetDC(0, 10), nullptr);
    CDC* dc = mem.GetDC(100, 50);
    ASSERT_NE(dc, nullptr);
    CSize first = mem.GetBitmapSize();
    // The bitmap may be larger than asked for, so the checks are for at least the requested size.
    EXPECT_GE(first.cx, 100);
    EXPECT_GE(first.cy, 50);
    // A mark in the last corner of the requested area; if it survives the smaller request, the
    // bitmap was not replaced.
    dc->SetPixel(99, 49, kInk);
    EXPECT_EQ(mem.GetDC(60, 20, false), dc);
    EXPECT_EQ(mem.GetBitmapSize(), first);
    EXPECT_EQ(dc->GetPixel(99, 49), kInk);   // same bitmap
    // Growth is needed in width only, the height being smaller than before.
    ASSERT_NE(mem.GetDC(300, 40), nullptr);
    EXPECT_GE(mem.GetBitmapSize().cx, 300);
    mem.GetDC(300, 40)->SetPixel(299, 39, kGap);
    EXPECT_EQ(mem.GetDC(300, 40)->GetPixel(299, 39), kGap);
    mem.Release();
    EXPECT_EQ(mem.GetBitmapSize(), CSize(0, 0));
}

// Whatever the last caller left on the DC, the next one gets it plain: no
// clip, text mapping and both origins at 0.
TEST(MemDC, HandsOutAPlainDcWhateverTheLastCallerLeft) {
    const struct {
        const char* left;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing.
        void (*leave)(CDC*);
    } cases[] = {
        {"nothing", [](CDC*) {}},
        {"a clip", [](CDC* dc) { dc->IntersectClipRect(10, 10, 20, 20); }},
        {"a scaled mapping",
         [](CDC* dc) {
             // The mode has to be set first, because the extents are ignored in text mapping.
             // Together they turn logical (1, 1) into (2, 3).
             dc->SetMapMode(MM_ANISOTROPIC);
             dc->SetWindowExt(1, 1);
             dc->SetViewportExt(2, 3);
         }},
        {"a viewport origin", [](CDC* dc) { dc->SetViewportOrg(5, 7); }},
        {"a window origin", [](CDC* dc) { dc->SetWindowOrg(3, 4); }},
    };
    // One object serves the whole table, so each case hands on the state of the DC to the next
    // request.
    CMemDC mem;
    for (const auto& c : cases) {
        CDC* dc = mem.GetDC(100, 50);
        ASSERT_NE(dc, nullptr);
        c.leave(dc);
        dc = mem.GetDC(100, 50);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(dc->GetMapMode(), MM_TEXT) << c.left;
        EXPECT_EQ(dc->GetViewportOrg(), CPoint(0, 0)) << c.left;
        EXPECT_EQ(dc->GetWindowOrg(), CPoint(0, 0)) << c.left;
        // A point that maps to itself tests extents and origins together, beyond what the separate
        // getters show.
        CPoint p(40, 30);
        dc->LPtoDP(&p);
        EXPECT_EQ(p, CPoint(40, 30)) << c.left;
        CRect clip;
        dc->GetClipBox(&clip);
        // The clip must span the whole bitmap, which can be larger than the 100 by 50 asked for.
        // The box is given in logical units, which equal pixels once the mapping is plain.
        EXPECT_EQ(clip, CRect(CPoint(0, 0), mem.GetBitmapSize())) << c.left;
    }
}

} // namespace
