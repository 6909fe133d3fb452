// Pixel checks of fills, lines, mix modes, object selection, clipping, blits
// and mapping modes on memory DCs.
#include "gdi_test_util.h"
#include "gdi/gdi_internal.h"
#include "win32/picture.h"
#include "win32/prefetch.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <memory>
#include <thread>
#include <vector>

using gditest::Canvas;

namespace {

// Fonts need the application object; every GDI test program makes one.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_gdi";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A background of varied pixels, so that mix modes are checked on more than one value.
void noise(Canvas& c, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.dc.SetPixel(x, y, RGB((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x ^ y) & 0xFF));
}

} // namespace

TEST(GdiFill, FillSolidRectPaintsExactlyTheRectangleAndSetsTheBackgroundColour) {
    Canvas c(40, 30);
    c.dc.FillSolidRect(5, 6, 10, 4, kRed);
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 40, 30}), 40);
    EXPECT_EQ(c.count(kRed, RECT{5, 6, 15, 10}), 40);
    EXPECT_EQ(c.dc.GetBkColor(), kRed);   // MFC leaves the colour as background
    // Negative extents are normalised: the column left of x.
    c.dc.FillSolidRect(20, 0, -1, 3, kBlue);
    EXPECT_EQ(c.count(kBlue, RECT{19, 0, 20, 3}), 3);
    EXPECT_EQ(c.count(kBlue, RECT{0, 0, 40, 30}), 3);
    // Absurd coordinates are limited, not overflowed.
    c.dc.FillSolidRect(CRect(-2147483647, 25, 2147483647, 30), kBlue);
    EXPECT_EQ(c.count(kBlue, RECT{0, 25, 40, 30}), 200);
}

TEST(GdiFill, Draw3dRectFramesWithTwoColours) {
    Canvas c(20, 20);
    c.dc.Draw3dRect(2, 3, 10, 8, kRed, kBlue);
    EXPECT_EQ(c.at(2, 3), kRed);      // top-left corner
    EXPECT_EQ(c.at(10, 3), kRed);     // top row up to cx - 1
    EXPECT_EQ(c.at(11, 3), kBlue);    // top-right corner belongs to the right edge
    EXPECT_EQ(c.at(11, 10), kBlue);   // bottom-right
    EXPECT_EQ(c.at(2, 10), kBlue);    // bottom row
    EXPECT_EQ(c.at(5, 5), kWhite);    // inside untouched
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 20, 20}) + c.count(kBlue, RECT{0, 0, 20, 20}), 2 * 10 + 2 * 8 - 4);
}

TEST(GdiFill, RectangleWithPenAndBrushFollowsWindowsEdges) {
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = c.dc.SelectObject(&pen);
    CBrush* oldBrush = c.dc.SelectObject(&brush);
    c.dc.Rectangle(2, 2, 8, 6);           // right and bottom exclusive
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 20, 20}), 2 * 6 + 2 * 4 - 4);
    EXPECT_EQ(c.count(kBlue, RECT{0, 0, 20, 20}), 4 * 2);
    EXPECT_EQ(c.at(7, 5), kRed);
    EXPECT_EQ(c.at(8, 5), kWhite);
    c.dc.SelectStockObject(NULL_PEN);     // without a pen one pixel less each way
    c.dc.Rectangle(10, 10, 14, 14);
    EXPECT_EQ(c.count(kBlue, RECT{10, 10, 15, 15}), 9);
    c.dc.SelectObject(oldPen);
    c.dc.SelectObject(oldBrush);
}

TEST(GdiLines, LineToExcludesItsEndPoint) {
    Canvas c(20, 20);
    CPen pen(PS_SOLID, 0, kRed);
    CPen* old = c.dc.SelectObject(&pen);
    c.dc.MoveTo(2, 5);
    c.dc.LineTo(12, 5);
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 20, 20}), 10);
    EXPECT_EQ(c.at(11, 5), kRed);
    EXPECT_EQ(c.at(12, 5), kWhite);
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(12, 5));
    c.dc.SelectObject(old);
}

TEST(GdiLines, XorAndNotDrawingTwiceRestoresTheBackgroundExactly) {
    Canvas c(64, 48);
    noise(c, 64, 48);
    const QImage before = c.image();
    CPen white(PS_SOLID, 1, kWhite);
    CPen wide(PS_SOLID, 3, RGB(10, 200, 30));
    CPen dotted(PS_DOT, 1, RGB(200, 10, 30));
    struct Case {
        int rop;
        CPen* pen;
    } cases[] = {{R2_XORPEN, &white}, {R2_NOT, &white}, {R2_XORPEN, &wide}, {R2_NOT, &dotted}, {R2_XORPEN, &dotted}};
    for (const Case& k : cases) {
        CPen* old = c.dc.SelectObject(k.pen);
        int oldRop = c.dc.SetROP2(k.rop);
        for (int pass = 0; pass < 2; ++pass) {
            c.dc.MoveTo(3, 0);
            c.dc.LineTo(3, 48);                // the column drag line of a grid
            c.dc.MoveTo(0, 2);
            c.dc.LineTo(60, 40);               // a slanted trend line
            POINT tri[] = {{10, 10}, {50, 20}, {20, 40}};
            c.dc.Polyline(tri, 3);
            c.dc.MoveTo(-100000, -50010);      // a trend line extended far past the area
            c.dc.LineTo(100000, 49990);
        }
        EXPECT_EQ(c.image(), before) << "rop " << k.rop;
        c.dc.SetROP2(oldRop);
        c.dc.SelectObject(old);
    }
    // Inverting figures the same way.
    c.dc.SetROP2(R2_NOT);
    c.dc.SelectStockObject(NULL_BRUSH);
    for (int pass = 0; pass < 2; ++pass) {
        c.dc.Rectangle(5, 5, 40, 30);
        c.dc.Ellipse(10, 8, 50, 40);
    }
    c.dc.SetROP2(R2_COPYPEN);
    CRect r(4, 4, 30, 20);
    c.dc.DrawFocusRect(r);
    c.dc.DrawFocusRect(r);
    c.dc.InvertRect(r);
    c.dc.InvertRect(r);
    EXPECT_EQ(c.image(), before);
    // One XOR pass does change pixels.
    CPen* old = c.dc.SelectObject(&white);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.MoveTo(3, 0);
    c.dc.LineTo(3, 48);
    EXPECT_NE(c.image(), before);
    c.dc.SelectObject(old);
}

// Threads asking at once for the wrapper of one handle all get the same
// one, made once; an attached object is its own wrapper on every thread.
TEST(GdiObjects, WrappersAreTheSameOnEveryThread) {
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    CBrush attached(kBlue);
    constexpr int kThreads = 8;
    std::vector<CGdiObject*> seen(kThreads), seenAttached(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            seen[static_cast<size_t>(i)] = CGdiObject::FromHandle(pen);
            seenAttached[static_cast<size_t>(i)] = CGdiObject::FromHandle(attached.m_hObject);
        });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->m_hObject, pen);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], seen[0]);
        EXPECT_EQ(seenAttached[static_cast<size_t>(i)], &attached);
    }
    DeleteObject(pen);
}

TEST(GdiObjects, SelectObjectReturnsThePreviousObject) {
    Canvas c(8, 8);
    CPen a(PS_SOLID, 1, kRed), b(PS_DASH, 1, kBlue);
    CPen* first = c.dc.SelectObject(&a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));   // a new DC starts with the stock black pen
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN))), first);   // same temporary wrapper
    EXPECT_EQ(c.dc.SelectObject(&b), &a);                      // permanent wrappers come back as themselves
    EXPECT_EQ(c.dc.SelectObject(first), &b);
    // Handle form.
    CBrush br(kRed);
    HGDIOBJ prev = SelectObject(c.dc.m_hDC, br.m_hObject);
    EXPECT_EQ(prev, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(c.dc.m_hDC, prev), br.m_hObject);
    // Nested scoped selections restore in reverse order.
    CFont f1, f2;
    LOGFONT lf{};
    lf.lfHeight = -12;
    f1.CreateFontIndirect(&lf);
    lf.lfHeight = -20;
    f2.CreateFontIndirect(&lf);
    CGdiObject* s1 = CDC::SelectGdiObject(c.dc.m_hDC, f1.m_hObject);
    CGdiObject* s2 = CDC::SelectGdiObject(c.dc.m_hDC, f2.m_hObject);
    EXPECT_EQ(s2, &f1);
    CDC::SelectGdiObject(c.dc.m_hDC, s2->m_hObject);
    EXPECT_EQ(c.dc.GetCurrentFont(), &f1);
    CDC::SelectGdiObject(c.dc.m_hDC, s1->m_hObject);
    EXPECT_EQ(c.dc.GetCurrentFont()->m_hObject, GetStockObject(SYSTEM_FONT));
    // Selecting a region sets the clip and reports its type.
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(c.dc.SelectObject(&rgn), SIMPLEREGION);
}

TEST(GdiObjects, DeletedHandlesStayInvalidAndSelectedBitmapsCannotBeDeleted) {
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen));
    HPEN again = CreatePen(PS_SOLID, 1, kBlue);   // may reuse the slot, never the handle
    EXPECT_NE(again, pen);
    DeleteObject(again);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));   // stock objects survive
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);

    Canvas c(4, 4);
    EXPECT_FALSE(DeleteObject(c.bitmap.m_hObject));
    BITMAP bm{};
    ASSERT_EQ(c.bitmap.GetBitmap(&bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A bitmap compatible with a fresh memory DC is monochrome, as on Windows.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap mono;
    mono.CreateCompatibleBitmap(&mem, 8, 8);
    mono.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetObjectType(mem.m_hDC), OBJ_MEMDC);
}

TEST(GdiClip, ClippingLimitsEveryKindOfDrawing) {
    Canvas c(40, 40);
    CRgn rgn;
    rgn.CreateRectRgn(10, 10, 20, 20);
    c.dc.SelectClipRgn(&rgn);
    c.dc.ExcludeClipRect(12, 12, 14, 14);
    CRect box;
    EXPECT_EQ(c.dc.GetClipBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(10, 10, 20, 20));
    c.dc.FillSolidRect(0, 0, 40, 40, kRed);
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 40, 40}), 100 - 4);
    EXPECT_EQ(c.at(12, 12), kWhite);

    int saved = c.dc.SaveDC();
    c.dc.IntersectClipRect(0, 0, 15, 40);
    CPen pen(PS_SOLID, 1, kBlue);
    c.dc.SelectObject(&pen);
    c.dc.MoveTo(0, 15);
    c.dc.LineTo(40, 15);
    EXPECT_EQ(c.count(kBlue, RECT{0, 0, 40, 40}), 5);
    c.dc.RestoreDC(saved);                      // back to the 10..20 clip and the old pen
    c.dc.MoveTo(0, 16);
    c.dc.LineTo(40, 16);
    EXPECT_EQ(c.count(RGB(0, 0, 0), RECT{0, 16, 40, 17}), 10);

    c.dc.SelectClipRgn(nullptr);
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 40, 40));
    c.dc.FillSolidRect(30, 30, 2, 2, kBlue);
    EXPECT_EQ(c.at(31, 31), kBlue);
}

// GetClipBox and RectVisible tell where drawing reaches: for clips of no,
// one and several rectangles, an empty one, moved origins and a paint's
// system clip of strips, with and without a clip of the application's.
TEST(GdiClip, ClipQueriesTellWhereDrawingReaches) {
    struct Case {
        const char* name;
        std::vector<QRect> system;   // device pixels; none: the whole image
        std::vector<RECT> app;       // device pixels; none: no clip selected
        POINT viewportOrg, windowOrg;
    };
    const Case cases[] = {
        {"no clip", {}, {}, {0, 0}, {0, 0}},
        {"one rectangle", {}, {{5, 6, 17, 13}}, {0, 0}, {0, 0}},
        {"two rectangles", {}, {{2, 2, 8, 30}, {20, 4, 28, 9}}, {0, 0}, {0, 0}},
        {"empty clip", {}, {{9, 9, 9, 20}}, {0, 0}, {0, 0}},
        {"moved origins", {}, {{5, 6, 17, 13}}, {3, -2}, {-4, 5}},
        {"system strips", {QRect(0, 4, 32, 3), QRect(0, 20, 32, 5)}, {}, {0, 0}, {0, 0}},
        {"system strips and a rectangle", {QRect(0, 4, 32, 3), QRect(0, 20, 32, 5)}, {{0, 0, 10, 32}}, {2, 1}, {0, 0}},
        {"system strip past the image", {QRect(-5, 10, 50, 4)}, {}, {0, 0}, {0, 0}},
    };
    constexpr int kSize = 32;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QImage img(kSize, kSize, QImage::Format_RGB32);
        img.fill(Qt::white);
        QRegion system;
        for (const QRect& r : k.system) system += r;
        HDC dc = win32::gdi::CreateImageDC(&img, QPoint(0, 0), k.system.empty() ? nullptr : &system,
                                           win32::gdi::DcKind::Paint);
        ASSERT_NE(dc, nullptr);
        SetViewportOrgEx(dc, k.viewportOrg.x, k.viewportOrg.y, nullptr);
        SetWindowOrgEx(dc, k.windowOrg.x, k.windowOrg.y, nullptr);
        if (!k.app.empty()) {
            HRGN rgn = CreateRectRgn(0, 0, 0, 0);
            for (const RECT& r : k.app) {
                HRGN part = CreateRectRgnIndirect(&r);
                CombineRgn(rgn, rgn, part, RGN_OR);
                DeleteObject(part);
            }
            ExtSelectClipRgn(dc, rgn, RGN_COPY);
            EXPECT_EQ(ExtSelectClipRgn(dc, rgn, RGN_COPY + 1), RGN_ERROR);   // no such mode
            EXPECT_EQ(ExtSelectClipRgn(dc, rgn, 0), RGN_ERROR);
            DeleteObject(rgn);
        }
        HBRUSH red = CreateSolidBrush(kRed);
        const RECT all{-100, -100, 100, 100};
        FillRect(dc, &all, red);
        DeleteObject(red);
        win32::gdi::FlushImage(&img);
        // Logical = device - viewport origin + window origin.
        const int dx = k.windowOrg.x - k.viewportOrg.x, dy = k.windowOrg.y - k.viewportOrg.y;
        const auto drawn = [&](int x, int y) { return img.pixel(x, y) == qRgb(255, 0, 0); };
        QRect bounds;
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (drawn(x, y)) {
                    bounds |= QRect(x, y, 1, 1);
                    ++count;
                }
        RECT box;
        const int type = GetClipBox(dc, &box);
        if (count == 0) {
            EXPECT_EQ(type, NULLREGION);
            EXPECT_EQ(CRect(box), CRect(0, 0, 0, 0));
        } else {
            EXPECT_EQ(type, count == bounds.width() * bounds.height() ? SIMPLEREGION : COMPLEXREGION);
            EXPECT_EQ(CRect(box), CRect(bounds.left() + dx, bounds.top() + dy, bounds.right() + 1 + dx, bounds.bottom() + 1 + dy));
        }
        // Rectangles of 1x1 and 4x3 pixels everywhere, given either way round.
        for (const QSize size : {QSize(1, 1), QSize(4, 3)})
            for (int y = -2; y < kSize; ++y)
                for (int x = -2; x < kSize; ++x) {
                    bool any = false;
                    for (int j = y; j < y + size.height(); ++j)
                        for (int i = x; i < x + size.width(); ++i)
                            any = any || (i >= 0 && j >= 0 && i < kSize && j < kSize && drawn(i, j));
                    const RECT r{x + dx, y + dy, x + dx + size.width(), y + dy + size.height()};
                    const RECT flipped{r.right, r.bottom, r.left, r.top};
                    ASSERT_EQ(RectVisible(dc, &r), any ? TRUE : FALSE) << x << "," << y;
                    ASSERT_EQ(RectVisible(dc, &flipped), any ? TRUE : FALSE) << x << "," << y;
                }
        win32::gdi::ReleaseImageDC(dc);
    }
}

// A repaint of a narrow strip strokes only what reaches it: wide lines whose
// points lie outside the strip but whose width, caps or joins reach into it
// give the same pixels there as the whole picture does.
TEST(GdiClip, WideStrokesInAStripMatchTheWholePicture) {
    const auto draw = [](Canvas& c) {
        for (int width : {2, 6, 9}) {
            CPen pen(PS_SOLID, width, kBlue);
            CPen* old = c.dc.SelectObject(&pen);
            c.dc.MoveTo(0, 4 + 10 * width);
            c.dc.LineTo(17, 4 + 10 * width);    // ends left of the strip: its cap reaches in
            c.dc.LineTo(30, 4 + 10 * width + 20);
            c.dc.MoveTo(26, 2);                 // right of the strip, within the pen's reach
            c.dc.LineTo(26, 100);
            c.dc.MoveTo(60, 0);                 // far outside
            c.dc.LineTo(60, 100);
            c.dc.SelectObject(old);
        }
    };
    Canvas whole(80, 110), strip(80, 110);
    draw(whole);
    CRgn rgn;
    rgn.CreateRectRgn(20, 0, 24, 110);
    strip.dc.SelectClipRgn(&rgn);
    draw(strip);
    const QImage a = whole.image(), b = strip.image();
    int inked = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 20 && x < 24;
            EXPECT_EQ(b.pixel(x, y), inside ? a.pixel(x, y) : qRgb(255, 255, 255)) << x << "," << y;
            inked += inside && a.pixel(x, y) != qRgb(255, 255, 255);
        }
    EXPECT_GT(inked, 40);
}

// Wide solid segments give the pixels Qt's stroker gives the same segment
// anywhere on the picture: widths, end caps, short and long vectors, starts
// near and across the edges, with and without a clip of two rectangles.
TEST(GdiLines, WideSegmentsMatchQtsStroker) {
    struct Pen {
        int style, width;
        Qt::PenCapStyle cap;
        Qt::PenJoinStyle join;
    };
    const Pen pens[] = {
        {PS_SOLID, 2, Qt::RoundCap, Qt::RoundJoin},
        {PS_SOLID, 3, Qt::RoundCap, Qt::RoundJoin},
        {PS_SOLID, 6, Qt::RoundCap, Qt::RoundJoin},
        {PS_GEOMETRIC | PS_ENDCAP_FLAT, 2, Qt::FlatCap, Qt::RoundJoin},
        {PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, Qt::SquareCap, Qt::MiterJoin},
    };
    const QPoint vectors[] = {{0, 0}, {1, 0}, {0, 1}, {3, -1}, {4, 7}, {-2, 5}, {0, -37}, {5, 120}, {-9, -3}, {17, 2}};
    const QPoint starts[] = {{1, 1}, {40, 60}, {117, 3}, {63, 141}, {-3, 70}, {90, 150}};
    constexpr int kW = 160, kH = 160;
    LOGBRUSH lb{BS_SOLID, RGB(20, 90, 200), 0};
    for (bool clipped : {false, true}) {
        QRegion region = QRegion(30, 0, 12, kH) + QRegion(100, 20, 50, 90);
        for (const Pen& pen : pens) {
            Canvas c(kW, kH);
            CPen gp;
            if (pen.style & PS_GEOMETRIC)
                gp.Attach(ExtCreatePen(static_cast<DWORD>(pen.style), static_cast<DWORD>(pen.width), &lb, 0, nullptr));
            else
                gp.CreatePen(pen.style, pen.width, lb.lbColor);
            CPen* old = c.dc.SelectObject(&gp);
            if (clipped) {
                CRgn a, b;
                a.CreateRectRgn(30, 0, 42, kH);
                b.CreateRectRgn(100, 20, 150, 110);
                a.CombineRgn(&a, &b, RGN_OR);
                c.dc.SelectClipRgn(&a);
            }
            QImage want(kW, kH, QImage::Format_RGB32);
            want.fill(qRgb(255, 255, 255));
            QPainter p(&want);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (clipped) p.setClipRegion(region);
            QPen qp(QColor(20, 90, 200));
            qp.setWidthF(pen.width);
            qp.setCapStyle(pen.cap);
            qp.setJoinStyle(pen.join);
            for (const QPoint& from : starts)
                for (const QPoint& v : vectors) {
                    c.dc.MoveTo(from.x(), from.y());
                    c.dc.LineTo(from.x() + v.x(), from.y() + v.y());
                    QPainterPath path;
                    path.moveTo(from);
                    path.lineTo(from + v);
                    p.strokePath(path, qp);
                }
            p.end();
            c.dc.SelectObject(old);
            EXPECT_EQ(c.image(), want) << "width " << pen.width << " cap " << pen.cap << (clipped ? " clipped" : "");
        }
    }
}

TEST(GdiRegion, CombinationsAndHitTests) {
    CRgn a, b, u;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateEllipticRgn(5, 5, 25, 25);
    u.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(u.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(u.PtInRegion(1, 1));
    EXPECT_TRUE(u.PtInRegion(15, 15));
    EXPECT_FALSE(u.PtInRegion(24, 5));
    EXPECT_EQ(u.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
    POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
    CRgn t;
    t.CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(t.PtInRegion(2, 2));
    EXPECT_FALSE(t.PtInRegion(15, 15));
    t.OffsetRgn(100, 0);
    CRect box;
    t.GetRgnBox(&box);
    EXPECT_EQ(box.left, 100);
    EXPECT_FALSE(a.PtInRegion(10, 5));          // right edge excluded
}

// A narrow strip copied through a clip of two rectangles (a chart's repaint
// of its newest minute): every pixel inside the clip comes from the source,
// none outside it changes.
TEST(GdiBlit, BitBltCopiesANarrowStripThroughTheClip) {
    Canvas src(64, 90), dst(64, 90);
    noise(src, 64, 90);
    const QImage s = src.image();
    CRgn clip;
    clip.CreateRectRgn(20, 3, 32, 40);
    CRgn lower;
    lower.CreateRectRgn(20, 52, 32, 88);
    clip.CombineRgn(&clip, &lower, RGN_OR);
    dst.dc.SelectClipRgn(&clip);
    dst.dc.BitBlt(18, 0, 16, 90, &src.dc, 15, 0, SRCCOPY);
    const QImage d = dst.image();
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 20 && x < 32 && ((y >= 3 && y < 40) || (y >= 52 && y < 88));
            const QRgb want = inside ? s.pixel(x - 3, y) : qRgb(255, 255, 255);
            ASSERT_EQ(d.pixel(x, y), want) << x << "," << y;
        }
}

TEST(GdiBlit, BitBltCopiesAndInverts) {
    Canvas src(16, 16), dst(32, 32);
    noise(src, 16, 16);
    const QImage s = src.image();
    dst.dc.BitBlt(8, 4, 16, 16, &src.dc, 0, 0, SRCCOPY);
    QImage d = dst.image();
    EXPECT_EQ(d.copy(8, 4, 16, 16), s);
    EXPECT_EQ(dst.at(7, 4), kWhite);
    // SRCINVERT twice restores; once it XORs.
    const QImage before = dst.image();
    dst.dc.BitBlt(0, 0, 16, 16, &src.dc, 0, 0, SRCINVERT);
    QRgb x = dst.image().pixel(3, 3) & 0xFFFFFF;
    EXPECT_EQ(x, (s.pixel(3, 3) ^ before.pixel(3, 3)) & 0xFFFFFF);
    dst.dc.BitBlt(0, 0, 16, 16, &src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.image(), before);
    // Pattern and destination-only codes.
    dst.dc.PatBlt(0, 0, 4, 4, DSTINVERT);
    QRgb b0 = before.pixel(0, 0);
    EXPECT_EQ(dst.at(0, 0), RGB(255 - qRed(b0), 255 - qGreen(b0), 255 - qBlue(b0)));
    CBrush red(kRed);
    dst.dc.SelectObject(&red);
    dst.dc.PatBlt(0, 28, 4, 4, PATCOPY);
    EXPECT_EQ(dst.count(kRed, RECT{0, 28, 4, 32}), 16);
    // Overlapping copy within one image (scrolling).
    dst.dc.BitBlt(1, 0, 31, 32, &dst.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.count(kRed, RECT{1, 28, 5, 32}), 16);
    // Stretching doubles the pixels.
    Canvas big(32, 32);
    big.dc.StretchBlt(0, 0, 32, 32, &src.dc, 0, 0, 16, 16, SRCCOPY);
    EXPECT_EQ(big.image().pixel(5, 9), s.pixel(2, 4));
}

TEST(GdiBlit, MonochromeBitmapsMapThroughTextAndBackgroundColours) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap mono;
    mono.CreateBitmap(8, 8, 1, 1, nullptr);
    CBitmap* old = mem.SelectObject(&mono);
    mem.PatBlt(0, 0, 8, 8, WHITENESS);
    mem.PatBlt(0, 0, 4, 8, BLACKNESS);
    Canvas c(8, 8);
    c.dc.SetTextColor(kRed);
    c.dc.SetBkColor(kBlue);
    c.dc.BitBlt(0, 0, 8, 8, &mem, 0, 0, SRCCOPY);
    EXPECT_EQ(c.at(1, 1), kRed);    // black bits take the text colour
    EXPECT_EQ(c.at(6, 1), kBlue);   // white bits the background colour
    // Colour to monochrome: the source's background colour becomes white.
    c.dc.FillSolidRect(0, 0, 8, 8, kRed);
    c.dc.FillSolidRect(0, 0, 2, 8, kBlue);
    c.dc.SetBkColor(kRed);
    mem.BitBlt(0, 0, 8, 8, &c.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mem.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(mem.GetPixel(5, 0), RGB(255, 255, 255));
    mem.SelectObject(old);
}

TEST(GdiMapping, AnisotropicAndIsotropicScaling) {
    Canvas c(200, 100);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(1000, 1000);
    c.dc.SetViewportExt(100, 50);
    CPoint p(500, 500);
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(50, 25));
    c.dc.FillSolidRect(0, 0, 1000, 1000, kRed);
    EXPECT_EQ(c.count(kRed, RECT{0, 0, 200, 100}), 100 * 50);
    c.dc.SetViewportOrg(100, 0);
    c.dc.FillSolidRect(0, 0, 200, 200, kBlue);
    EXPECT_EQ(c.count(kBlue, RECT{100, 0, 120, 10}), 200);
    CPoint q(120, 10);
    c.dc.DPtoLP(&q);
    EXPECT_EQ(q, CPoint(200, 200));

    // Isotropic: the smaller scale wins on both axes.
    c.dc.SetMapMode(MM_ISOTROPIC);
    c.dc.SetViewportOrg(0, 0);
    c.dc.SetWindowExt(100, 100);
    c.dc.SetViewportExt(200, 100);
    CSize e = c.dc.GetViewportExt();
    EXPECT_EQ(e, CSize(100, 100));
    // Back to pixels; the window origin moves logical coordinates.
    c.dc.SetMapMode(MM_TEXT);
    c.dc.SetWindowOrg(10, 10);
    c.dc.FillSolidRect(10, 10, 1, 1, kWhite);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_GT(c.dc.GetDeviceCaps(HORZRES), 0);
}

TEST(GdiBackend, ImageDCsShareOnePainterAndHonourTheSystemClip) {
    QImage backing(50, 40, QImage::Format_ARGB32_Premultiplied);
    backing.fill(0xFFFFFFFF);
    QRegion update(QRect(0, 0, 25, 40));
    HDC paint = win32::gdi::CreateImageDC(&backing, QPoint(0, 0), &update, win32::gdi::DcKind::Paint);
    HDC client = win32::gdi::CreateImageDC(&backing, QPoint(0, 0), nullptr, win32::gdi::DcKind::Window);
    ASSERT_NE(paint, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(win32::gdi::ImageHasDCs(&backing));
    CDC pdc, cdc;
    pdc.Attach(paint);
    cdc.Attach(client);
    pdc.FillSolidRect(0, 0, 50, 40, kRed);          // only the update region
    CPen white(PS_SOLID, 1, kWhite);
    cdc.SelectObject(&white);
    cdc.SetROP2(R2_XORPEN);
    cdc.MoveTo(30, 0);
    cdc.LineTo(30, 40);                             // drawn outside the update region
    CRect r(2, 2, 20, 20);
    pdc.DrawText("AB", &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    win32::gdi::FlushImage(&backing);
    EXPECT_EQ(backing.pixel(10, 30), 0xFFFF0000u);
    EXPECT_EQ(backing.pixel(40, 30), 0xFFFFFFFFu);
    EXPECT_EQ(backing.pixel(30, 5), 0xFF000000u);   // white XOR white
    cdc.SelectStockObject(BLACK_PEN);
    win32::gdi::ReleaseImageDC(pdc.Detach());
    win32::gdi::ReleaseImageDC(cdc.Detach());
    EXPECT_FALSE(win32::gdi::ImageHasDCs(&backing));
    EXPECT_EQ(CDC::FromHandle(paint), nullptr);
    // Not a 32-bit image: refused.
    QImage gray(4, 4, QImage::Format_Grayscale8);
    EXPECT_EQ(win32::gdi::CreateImageDC(&gray, QPoint(), nullptr, win32::gdi::DcKind::Window), nullptr);
}

// A window DC's clip is the image, its system clip and its selected clip
// together, whether each is one rectangle, several or none: a fill covers
// exactly that, and the clip box is its bounds.
TEST(GdiBackend, ImageDCsClipToTheImageTheSystemClipAndTheSelectedClip) {
    const QPoint origin(5, 3);   // the DC's (0, 0) on the image
    const QRegion none;
    const QRegion twoStrips = QRegion(2, 1, 10, 30) + QRegion(20, 4, 6, 12);
    const struct {
        const char* name;
        const QRegion* system;   // null: no system clip
        QRegion selected;        // selected only when `select`
        bool select;
    } cases[] = {
        {"nothing", nullptr, {}, false},
        {"system rectangle", nullptr, {}, false},
        {"system strips", &twoStrips, {}, false},
        {"empty system clip", &none, {}, false},
        {"selected rectangle", nullptr, QRegion(10, 5, 20, 10), true},
        {"selected past the image", nullptr, QRegion(40, 20, 60, 60), true},
        {"strips and a rectangle", &twoStrips, QRegion(0, 6, 30, 6), true},
        {"empty selection", nullptr, QRegion(), true},
    };
    const QRegion systemRect(3, 2, 30, 25);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const QRegion* system = i == 1 ? &systemRect : c.system;
        QImage backing(50, 40, QImage::Format_RGB32);
        backing.fill(0xFFFFFFFF);
        HDC hdc = win32::gdi::CreateImageDC(&backing, origin, system, win32::gdi::DcKind::Paint);
        ASSERT_NE(hdc, nullptr);
        if (c.select) {
            HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
            for (const QRect& r : c.selected) {
                HRGN one = ::CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
                ::CombineRgn(rgn, rgn, one, RGN_OR);
                ::DeleteObject(one);
            }
            ::SelectClipRgn(hdc, rgn);
            ::DeleteObject(rgn);
        }
        RECT fill{-10, -10, 100, 100};
        ::SetBkColor(hdc, kRed);
        ::ExtTextOut(hdc, 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
        RECT box{};
        ::GetClipBox(hdc, &box);
        win32::gdi::ReleaseImageDC(hdc);
        win32::gdi::FlushImage(&backing);
        QRegion want(backing.rect());
        if (system) want &= system->translated(origin);
        if (c.select) want &= c.selected.translated(origin);
        for (int y = 0; y < backing.height(); ++y)
            for (int x = 0; x < backing.width(); ++x)
                ASSERT_EQ(backing.pixel(x, y) == 0xFFFF0000u, want.contains(QPoint(x, y))) << x << "," << y;
        const QRect b = want.boundingRect().translated(-origin);
        const RECT wantBox = want.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
        EXPECT_TRUE(::EqualRect(&box, &wantBox)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(GdiGradient, HorizontalGradientRunsBetweenTheVertexColours) {
    Canvas c(11, 4);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {11, 4, 0xff00, 0, 0, 0}};
    GRADIENT_RECT g{0, 1};
    EXPECT_TRUE(c.dc.GradientFill(v, 2, &g, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(c.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(c.at(10, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetRValue(c.at(5, 2)), 128);
}

TEST(GdiShapes, ArcFromAPointBackToItselfIsAWholeEllipseAndPathsBecomeRegions) {
    Canvas c(40, 40);
    CPen pen(PS_SOLID, 1, kRed);
    c.dc.SelectObject(&pen);
    c.dc.Arc(5, 5, 35, 35, 20, 5, 20, 5);
    // Ink on all four sides of the circle.
    EXPECT_GT(c.count(kRed, RECT{0, 0, 40, 8}), 0);
    EXPECT_GT(c.count(kRed, RECT{0, 32, 40, 40}), 0);
    EXPECT_GT(c.count(kRed, RECT{0, 0, 8, 40}), 0);
    EXPECT_GT(c.count(kRed, RECT{32, 0, 40, 40}), 0);
    EXPECT_EQ(c.at(20, 20), kWhite);
    // A quarter arc counterclockwise from 3 o'clock to 12 o'clock stays in the top-right quarter.
    Canvas q(40, 40);
    q.dc.SelectObject(&pen);
    q.dc.Arc(5, 5, 35, 35, 35, 20, 20, 5);
    EXPECT_GT(q.count(kRed, RECT{20, 0, 40, 21}), 10);
    EXPECT_EQ(q.count(kRed, RECT{0, 0, 19, 40}) + q.count(kRed, RECT{0, 22, 40, 40}), 0);
    // A hit region from a path.
    POINT tri[] = {{0, 0}, {30, 0}, {0, 30}};
    c.dc.BeginPath();
    c.dc.Polygon(tri, 3);
    c.dc.EndPath();
    CRgn hit;
    ASSERT_TRUE(hit.CreateFromPath(&c.dc));
    EXPECT_TRUE(hit.PtInRegion(5, 5));
    EXPECT_FALSE(hit.PtInRegion(25, 25));
    // PATINVERT twice (the splitter's inverted bar) restores the pixels.
    const QImage before = c.image();
    CBrush gray(RGB(128, 128, 128));
    c.dc.SelectObject(&gray);
    c.dc.PatBlt(10, 0, 4, 40, PATINVERT);
    EXPECT_NE(c.image(), before);
    c.dc.PatBlt(10, 0, 4, 40, PATINVERT);
    EXPECT_EQ(c.image(), before);
}

TEST(GdiObjects, PointFontsAndBitmapResources) {
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(90, "新細明體"));
    LOGFONT lf{};
    f.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);   // 9 points at 96 pixels per inch
    EXPECT_STREQ(lf.lfFaceName, "新細明體");

    // LoadBitmap decodes what the resource module's loader gives.
    static QByteArray png;
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(0xFF00FF00u);
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    win32::SetBitmapResourceLoader([](UINT id, const char*, const unsigned char** data, size_t* size) {
        if (id != 30996) return false;
        *data = reinterpret_cast<const unsigned char*>(png.constData());
        *size = static_cast<size_t>(png.size());
        return true;
    });
    CBitmap bm, missing;
    EXPECT_TRUE(bm.LoadBitmap(30996));
    EXPECT_FALSE(missing.LoadBitmap(30997));
    BITMAP info{};
    bm.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    win32::SetBitmapResourceLoader(nullptr);
}

TEST(GdiObjects, APictureInMemoryBecomesABitmapOfItsOwn) {
    // A picture another module hands out (a PNG or an SVG): its own bitmap of
    // the picture's size; bytes that are no picture give none.
    QByteArray png;
    QImage img(5, 4, QImage::Format_RGB32);
    img.fill(0xFF0000FFu);
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    static const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='36' height='12'>"
                              "<rect width='36' height='12' fill='#b4141e'/></svg>";
    const struct {
        const void* data;
        size_t size;
        int width, height;   // 0: no bitmap
    } cases[] = {
        {png.constData(), static_cast<size_t>(png.size()), 5, 4},
        {svg, sizeof svg - 1, 36, 12},
        {"not a picture", 13, 0, 0},
        {nullptr, 10, 0, 0},
        {svg, 0, 0, 0},
    };
    for (const auto& c : cases) {
        HBITMAP made = CreateBitmapFromPicture(c.data, c.size);
        if (!c.width) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        BITMAP info{};
        ASSERT_TRUE(::GetObject(made, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_TRUE(::DeleteObject(made));
    }
}

TEST(GdiObjects, BitmapResourceLoadedAgainIsABitmapOfItsOwn) {
    // Each load gives a bitmap of its own, decoded from what the loader
    // gives at that moment.
    static QByteArray png;
    auto encode = [](QRgb colour) {
        QImage img(3, 2, QImage::Format_RGB32);
        img.fill(colour);
        png.clear();
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    };
    auto loader = [](UINT id, const char*, const unsigned char** data, size_t* size) {
        if (id != 30996) return false;
        *data = reinterpret_cast<const unsigned char*>(png.constData());
        *size = static_cast<size_t>(png.size());
        return true;
    };
    encode(0xFF00FF00u);
    win32::SetBitmapResourceLoader(loader);
    CBitmap first, second;
    ASSERT_TRUE(first.LoadBitmap(30996));
    ASSERT_TRUE(second.LoadBitmap(30996));
    const QImage* a = win32::gdi::BitmapImage(first);
    const QImage* b = win32::gdi::BitmapImage(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    {
        // Drawing into one leaves the other as loaded.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&first);
        dc.FillSolidRect(0, 0, 3, 2, RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
        dc.SelectObject(old);
    }
    EXPECT_EQ(win32::gdi::BitmapImage(first)->pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(win32::gdi::BitmapImage(second)->pixel(1, 1), 0xFF00FF00u);
    CBitmap third;
    ASSERT_TRUE(third.LoadBitmap(30996));
    EXPECT_EQ(win32::gdi::BitmapImage(third)->pixel(1, 1), 0xFF00FF00u);
    // Other bytes under the same number.
    encode(0xFF0000FFu);
    CBitmap fourth;
    ASSERT_TRUE(fourth.LoadBitmap(30996));
    EXPECT_EQ(win32::gdi::BitmapImage(fourth)->pixel(1, 1), 0xFF0000FFu);
    win32::SetBitmapResourceLoader(nullptr);
}

TEST(GdiObjects, BitmapResourceDecodedAheadIsTheSamePicture) {
    // A drawn picture with text, larger than the kept small pictures, decoded
    // ahead on another thread: LoadBitmap gives the same pixels as a decode
    // of its own.
    static QByteArray svg;
    static QByteArray other;
    svg = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
          "<rect width='400' height='300' fill='#204080'/>"
          "<text x='20' y='150' font-size='40' fill='white'>\xE5\x95\x9F\xE5\x8B\x95 Start</text></svg>";
    other = "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'>"
            "<rect width='400' height='300' fill='#C02020'/></svg>";
    static bool useOther = false;
    auto loader = [](UINT id, const char*, const unsigned char** data, size_t* size) {
        if (id != 30998) return false;
        const QByteArray& bytes = useOther ? other : svg;
        *data = reinterpret_cast<const unsigned char*>(bytes.constData());
        *size = static_cast<size_t>(bytes.size());
        return true;
    };
    win32::SetBitmapResourceLoader(loader);
    CBitmap plain;
    ASSERT_TRUE(plain.LoadBitmap(30998));
    const QImage expected = *win32::gdi::BitmapImage(plain);
    ASSERT_EQ(expected.size(), QSize(400, 300));

    EXPECT_FALSE(win32::PrefetchBitmap(30999));   // no such picture
    ASSERT_TRUE(win32::PrefetchBitmap(30998));
    EXPECT_TRUE(win32::PrefetchBitmap(30998));    // asked for once
    CBitmap ahead, again;
    ASSERT_TRUE(ahead.LoadBitmap(30998));
    EXPECT_EQ(*win32::gdi::BitmapImage(ahead), expected);
    ASSERT_TRUE(again.LoadBitmap(30998));         // decoded as always once taken
    EXPECT_EQ(*win32::gdi::BitmapImage(again), expected);

    // A decode asked for before the resources change is not used after.
    ASSERT_TRUE(win32::PrefetchBitmap(30998));
    useOther = true;
    win32::SetBitmapResourceLoader(loader);
    CBitmap changed;
    ASSERT_TRUE(changed.LoadBitmap(30998));
    EXPECT_EQ(win32::gdi::BitmapImage(changed)->pixel(200, 150), 0xFFC02020u);
    useOther = false;
    win32::SetBitmapResourceLoader(nullptr);
    EXPECT_FALSE(win32::PrefetchBitmap(30998));   // no loader
    win32::gdi::detail::EndStartupReads();
}

TEST(GdiObjects, FontsMadeWhileTheirTablesAreFilledAheadMeasureAsAfter) {
    // Text measured on this thread while another fills the font database's
    // tables measures as it does once that thread has ended.
    auto measure = [] {
        std::vector<LONG> widths;
        for (const char* face : {"新細明體", "Arial", "Times New Roman", "Courier New", "Tahoma"}) {
            CFont f;
            EXPECT_TRUE(f.CreatePointFont(100, face));
            CDC dc;
            EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
            CFont* old = dc.SelectObject(&f);
            widths.push_back(dc.GetTextExtent(CString("Ax 12.35 \xE6\x88\x90\xE4\xBA\xA4")).cx);
            dc.SelectObject(old);
        }
        return widths;
    };
    ASSERT_TRUE(win32::PrefetchFontDatabase());
    const std::vector<LONG> during = measure();
    win32::gdi::detail::EndStartupReads();
    EXPECT_EQ(measure(), during);
}

TEST(GdiBackend, PainterDCsDrawScaledThroughTheGivenPainter) {
    // A page of 600 x 400 device pixels at 300 dpi, drawn the way printing
    // scales a screen layout: MM_ISOTROPIC from 96-dpi units.
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(0xFFFFFFFFu);
    QPainter painter(&page);
    HDC h = win32::gdi::CreatePainterDC(&painter, QRect(0, 0, 600, 400), 300, win32::gdi::DcKind::Printer);
    ASSERT_NE(h, nullptr);
    CDC dc;
    dc.Attach(h);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 600);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    win32::gdi::SetDeviceCap(h, NUMCOLORS, 2);
    EXPECT_EQ(dc.GetDeviceCaps(NUMCOLORS), 2);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(300, 300);
    dc.FillSolidRect(10, 10, 20, 10, kRed);       // 31..94 x 31..62 on the page
    CFont f;
    f.CreatePointFont(120, "新細明體", &dc);
    dc.SelectObject(&f);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 50, "列印");
    win32::gdi::ReleasePainterDC(dc.Detach());
    painter.end();
    EXPECT_EQ(page.pixel(60, 45), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(20, 45), 0xFFFFFFFFu);
    int ink = 0;
    for (int y = 150; y < 260; ++y)
        for (int x = 25; x < 150; ++x) ink += (page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 200);
}
