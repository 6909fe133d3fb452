// Text: Chinese faces, extents and metrics, DrawText layout, and a picture of
// a sample for people to look at.
#include "gdi_test_util.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using gditest::Canvas;

namespace {

constexpr COLORREF kTextWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

HFONT makeFont(const char* face, int height, int weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

} // namespace

TEST(GdiText, ChineseFaceDrawsGlyphsWithEmSquareMetrics) {
    for (const char* face : {"新細明體", "細明體", "標楷體", "宋体"}) {
        Canvas c(200, 40);
        CFont font;
        font.Attach(makeFont(face, -16));
        CFont* old = c.dc.SelectObject(&font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
        EXPECT_EQ(tm.tmHeight, 16) << face;                 // cell height = character height
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        CSize one = c.dc.GetTextExtent("台");
        EXPECT_EQ(one, CSize(16, 16)) << face;              // a Chinese character is one em wide
        CSize three = c.dc.GetTextExtent("台積電");
        EXPECT_EQ(three.cx, 48);
        CSize mixed = c.dc.GetTextExtent("台積電 2330");
        EXPECT_GT(mixed.cx, 48 + 4 * 5);
        EXPECT_LT(mixed.cx, 48 + 5 * 12);
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.TextOut(4, 4, "台積電");
        // Ink inside the text box, none outside it.
        EXPECT_GT(c.countNot(kTextWhite, RECT{4, 4, 52, 20}), 60) << face;
        EXPECT_EQ(c.countNot(kTextWhite, RECT{60, 0, 200, 40}), 0);
        EXPECT_EQ(c.countNot(kTextWhite, RECT{0, 22, 200, 40}), 0);
        c.dc.SelectObject(old);
    }
}

TEST(GdiText, LatinFacesAndTextAlignment) {
    Canvas c(200, 40);
    CFont font;
    font.Attach(makeFont("Arial", -14));
    c.dc.SelectObject(&font);
    CSize s = c.dc.GetTextExtent("1234.56");
    EXPECT_GT(s.cx, 7 * 5);
    EXPECT_LT(s.cx, 7 * 10);
    TEXTMETRIC tm{};
    c.dc.GetTextMetrics(&tm);
    EXPECT_EQ(s.cy, tm.tmHeight);
    EXPECT_GE(tm.tmHeight, 14);
    // Chinese characters in a Latin face come from the edition's Chinese face.
    EXPECT_EQ(c.dc.GetTextExtent("台積電").cx, 3 * 14);
    EXPECT_EQ(c.dc.GetTextExtent("2330台積電").cx, c.dc.GetTextExtent("2330").cx + 3 * 14);
    // Right-aligned at x = 150: the ink ends at or just before 150.
    c.dc.SetTextAlign(TA_RIGHT | TA_TOP);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(150, 5, "1234.56");
    EXPECT_EQ(c.countNot(kTextWhite, RECT{151, 0, 200, 40}), 0);
    EXPECT_GT(c.countNot(kTextWhite, RECT{150 - s.cx, 5, 150, 5 + s.cy}), 20);
    // Opaque mode paints the text cell in the background colour.
    c.dc.SetTextAlign(TA_LEFT | TA_TOP);
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(RGB(0, 0, 255));
    c.dc.TextOut(0, 20, "88");
    CSize e = c.dc.GetTextExtent("88");
    EXPECT_GT(c.count(RGB(0, 0, 255), RECT{0, 20, e.cx, 20 + e.cy}), e.cx * e.cy / 3);
    // ExtTextOut clipped to a rectangle leaves the rest alone.
    Canvas d(100, 30);
    d.dc.SelectObject(&font);
    CRect clip(0, 0, 10, 30);
    d.dc.ExtTextOut(0, 0, ETO_CLIPPED | ETO_OPAQUE, &clip, "WWWWWW", nullptr);
    EXPECT_EQ(d.countNot(kTextWhite, RECT{10, 0, 100, 30}), 0);
}

// Plain ASCII text is shaped from a table of the face's glyphs; the same
// characters shaped with the rest (a string that also holds a character the
// table does not cover) get the same positions and draw the same pixels.
TEST(GdiText, AsciiTextMatchesTheGeneralShaping) {
    for (const char* face : {"Arial", "新細明體"}) {
        CFont font;
        font.Attach(makeFont(face, -15));
        const char* ascii = "Vol 17,400.50 (+2.5%) ~AZ|_";
        const std::string mixed = std::string(ascii) + "\x01";   // a control character goes the general way
        const int n = static_cast<int>(std::strlen(ascii));
        Canvas a(320, 24), b(320, 24);
        a.dc.SelectObject(&font);
        b.dc.SelectObject(&font);
        std::vector<INT> dxA(static_cast<size_t>(n)), dxB(static_cast<size_t>(n) + 1);
        SIZE sa{}, sb{};
        ASSERT_TRUE(GetTextExtentExPoint(a.dc.GetSafeHdc(), ascii, n, -1, nullptr, dxA.data(), &sa));
        ASSERT_TRUE(GetTextExtentExPoint(b.dc.GetSafeHdc(), mixed.c_str(), n + 1, -1, nullptr, dxB.data(), &sb));
        for (int i = 0; i < n; ++i) EXPECT_EQ(dxA[static_cast<size_t>(i)], dxB[static_cast<size_t>(i)]) << face << " " << i;
        EXPECT_EQ(sa.cx, sb.cx) << face;   // the control character takes no room
        a.dc.SetBkMode(TRANSPARENT);
        b.dc.SetBkMode(TRANSPARENT);
        a.dc.TextOut(3, 3, ascii);
        b.dc.TextOut(3, 3, mixed.c_str());
        EXPECT_EQ(a.image(), b.image()) << face;
        EXPECT_GT(a.countNot(kTextWhite, RECT{0, 0, 320, 24}), 100) << face;
        // A grid cell's single line, aligned and cut at the cell, and clipped
        // text over a coloured background.
        for (UINT align : {DT_LEFT, DT_CENTER, DT_RIGHT}) {
            for (const CRect& cell : {CRect(2, 2, 300, 22), CRect(40, 2, 120, 22)}) {
                Canvas p(320, 24, RGB(250, 240, 200)), q(320, 24, RGB(250, 240, 200));
                p.dc.SelectObject(&font);
                q.dc.SelectObject(&font);
                for (Canvas* c : {&p, &q}) {
                    c->dc.SetBkMode(TRANSPARENT);
                    c->dc.SetTextColor(RGB(200, 30, 30));
                }
                CRect r1(cell), r2(cell);
                const UINT fmt = align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
                p.dc.DrawText(ascii, n, &r1, fmt);
                q.dc.DrawText(mixed.c_str(), n + 1, &r2, fmt);
                EXPECT_EQ(p.image(), q.image()) << face << " " << align << " " << cell.left;
                CRect clip(cell);
                p.dc.ExtTextOut(cell.left - 7, 4, ETO_CLIPPED, &clip, ascii, static_cast<UINT>(n), nullptr);
                q.dc.ExtTextOut(cell.left - 7, 4, ETO_CLIPPED, &clip, mixed.c_str(), static_cast<UINT>(n + 1), nullptr);
                EXPECT_EQ(p.image(), q.image()) << face << " clipped " << cell.left;
            }
        }
        // A size whose glyphs were all drawn the general way before its
        // table first measures them.
        CFont other;
        other.Attach(makeFont(face, -16));
        Canvas c(320, 24), d(320, 24);
        c.dc.SelectObject(&other);
        d.dc.SelectObject(&other);
        c.dc.SetBkMode(TRANSPARENT);
        d.dc.SetBkMode(TRANSPARENT);
        c.dc.TextOut(3, 3, mixed.c_str());
        d.dc.TextOut(3, 3, ascii);
        EXPECT_EQ(c.image(), d.image()) << face << " drawn first";
        std::vector<INT> dxC(static_cast<size_t>(n) + 1), dxD(static_cast<size_t>(n));
        SIZE sc{}, sd{};
        ASSERT_TRUE(GetTextExtentExPoint(c.dc.GetSafeHdc(), mixed.c_str(), n + 1, -1, nullptr, dxC.data(), &sc));
        ASSERT_TRUE(GetTextExtentExPoint(d.dc.GetSafeHdc(), ascii, n, -1, nullptr, dxD.data(), &sd));
        for (int i = 0; i < n; ++i) EXPECT_EQ(dxC[static_cast<size_t>(i)], dxD[static_cast<size_t>(i)]) << face << " " << i;
        EXPECT_EQ(sc.cx, sd.cx) << face;
    }
}

// Glyphs are blended into the pixels by their coverage: white on black gives
// the coverage itself, and a colour over a background of varied pixels gives
// per channel (t + 128 + (t >> 8)) >> 8 with t = colour * a + back * (255 - a),
// the pixels without coverage left as they were.
TEST(GdiText, GlyphsBlendByTheirCoverage) {
    CFont font;
    font.Attach(makeFont("Arial", -17));
    const char* text = "8,765.43 WAV%";
    Canvas cover(200, 28, RGB(0, 0, 0)), c(200, 28);
    cover.dc.SelectObject(&font);
    c.dc.SelectObject(&font);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 200; ++x) c.dc.SetPixel(x, y, RGB((x * 13 + y * 7) & 0xFF, (x * 3 + y * 29) & 0xFF, (x * y) & 0xFF));
    const QImage back = c.image();
    cover.dc.SetBkMode(TRANSPARENT);
    c.dc.SetBkMode(TRANSPARENT);
    cover.dc.SetTextColor(RGB(255, 255, 255));
    const COLORREF ink = RGB(200, 30, 90);
    c.dc.SetTextColor(ink);
    cover.dc.TextOut(5, 4, text);
    c.dc.TextOut(5, 4, text);
    const QImage a = cover.image(), out = c.image();
    const auto mix = [](int ch, int d, int cov) {
        const int t = ch * cov + d * (255 - cov);
        return (t + 128 + (t >> 8)) >> 8;
    };
    int partial = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 200; ++x) {
            const int cov = qRed(a.pixel(x, y));
            ASSERT_EQ(qGreen(a.pixel(x, y)), cov);
            const QRgb d = back.pixel(x, y);
            const QRgb want = cov == 0 ? d
                                       : qRgb(mix(GetRValue(ink), qRed(d), cov), mix(GetGValue(ink), qGreen(d), cov),
                                              mix(GetBValue(ink), qBlue(d), cov));
            ASSERT_EQ(out.pixel(x, y), want) << x << "," << y << " coverage " << cov;
            partial += cov > 0 && cov < 255;
        }
    EXPECT_GT(partial, 50);
}

TEST(GdiText, DrawTextCalcRectWrapsAndMeasures) {
    Canvas c(300, 200);
    CFont font;
    font.Attach(makeFont("新細明體", -12));
    c.dc.SelectObject(&font);
    CSize ext = c.dc.GetTextExtent("委買 委賣");
    CRect r(10, 10, 10, 10);
    int h = c.dc.DrawText("委買 委賣", &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(r, CRect(10, 10, 10 + ext.cx, 22));
    // Word breaking: three words of 24 pixels in 60 pixels make two lines.
    CRect w(0, 0, 60, 0);
    h = c.dc.DrawText("委買 委賣 成交", &w, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(w.Height(), 24);
    EXPECT_LE(w.Width(), 60);
    // Chinese text without spaces breaks between characters.
    CRect cj(0, 0, 50, 0);
    h = c.dc.DrawText("一二三四五六七八九十", &cj, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 36);   // 4 + 4 + 2 characters
    // Explicit line breaks.
    CRect ml(0, 0, 200, 0);
    EXPECT_EQ(c.dc.DrawText("A\r\nB\nC", &ml, DT_CALCRECT), 36);
    // Prefix: "&&" is one ampersand, "&F" underlines F and takes no room.
    CRect p1(0, 0, 0, 0), p2(0, 0, 0, 0);
    c.dc.DrawText("&File", &p1, DT_CALCRECT | DT_SINGLELINE);
    c.dc.DrawText("File", &p2, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(p1.Width(), p2.Width());
}

TEST(GdiText, DrawTextEllipsisAlignmentAndClipping) {
    Canvas c(200, 60);
    CFont font;
    font.Attach(makeFont("Arial", -12));
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    const char* longText = "A very long instrument name that does not fit";
    CRect r(10, 5, 70, 20);
    CRect calc = r;
    c.dc.DrawText(longText, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(calc.Width(), r.Width());
    CSize dots = c.dc.GetTextExtent("...");
    EXPECT_GT(calc.Width(), dots.cx);
    c.dc.DrawText(longText, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER);
    EXPECT_EQ(c.countNot(kTextWhite, RECT{70, 0, 200, 60}), 0);
    EXPECT_GT(c.countNot(kTextWhite, RECT{10, 5, 70, 20}), 20);
    // Without ellipsis the text is clipped to the rectangle unless DT_NOCLIP.
    CRect q(10, 30, 40, 45);
    c.dc.DrawText(longText, &q, DT_SINGLELINE);
    EXPECT_EQ(c.countNot(kTextWhite, RECT{40, 25, 200, 50}), 0);
    c.dc.DrawText(longText, &q, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(c.countNot(kTextWhite, RECT{40, 25, 200, 50}), 0);
    // Centred single line: ink is symmetric around the centre within a pixel or two.
    Canvas d(100, 20);
    d.dc.SelectObject(&font);
    CRect cr(0, 0, 100, 20);
    d.dc.DrawText("8888", &cr, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    QImage img = d.image();
    int minX = 100, maxX = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) { minX = std::min(minX, x); maxX = std::max(maxX, x); }
    ASSERT_GE(maxX, 0);
    EXPECT_LE(std::abs((minX + maxX + 1) - 100), 4);
}

// The text recorder of the tests sees each text where it was drawn: its own
// box against the cell it was drawn into, and DrawText's "..." when it made
// one; nothing once it is switched off.
TEST(GdiText, TheRecorderSeesEachTextAgainstItsCell) {
    Canvas c(200, 40);
    CFont font;
    font.Attach(makeFont("Arial", -12));
    c.dc.SelectObject(&font);
    const int wide = c.dc.GetTextExtent("1234567").cx;
    std::vector<win32ui::DrawnText> seen;
    win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { seen.push_back(d); });
    struct Case {
        const char* name;
        std::function<void()> draw;
        const char* text;
        int left;          // of the text's box
        bool bounded;
        bool ellipsis;
    } const cases[] = {
        {"DrawText right-aligned into a narrow cell", [&] {
             CRect r(10, 0, 30, 20);
             c.dc.DrawText("1234567", &r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
         }, "1234567", 30 - wide, true, false},
        {"DrawText without clipping", [&] {
             CRect r(10, 0, 30, 20);
             c.dc.DrawText("1234567", &r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
         }, "1234567", 10, false, false},
        {"DrawText shortened", [&] {
             CRect r(10, 0, 30, 20);
             c.dc.DrawText("1234567", &r, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
         }, nullptr, 10, true, true},
        {"ExtTextOut clipped", [&] {
             CRect r(50, 0, 60, 20);
             c.dc.ExtTextOut(60 - wide, 0, ETO_CLIPPED, &r, "1234567", 7, nullptr);
         }, "1234567", 60 - wide, true, false},
        {"TextOut", [&] { c.dc.TextOut(5, 5, "1234567"); }, "1234567", 5, false, false},
    };
    for (const Case& k : cases) {
        seen.clear();
        k.draw();
        ASSERT_EQ(seen.size(), 1u) << k.name;
        const win32ui::DrawnText& d = seen[0];
        if (k.text) EXPECT_EQ(d.text, k.text) << k.name;
        else EXPECT_EQ(d.text.substr(d.text.size() - 3), "...") << k.name;
        EXPECT_EQ(d.extent.left, k.left) << k.name;
        EXPECT_EQ(d.extent.right - d.extent.left, c.dc.GetTextExtent(d.text.c_str()).cx) << k.name;
        EXPECT_EQ(d.bounded, k.bounded) << k.name;
        EXPECT_EQ(d.ellipsis, k.ellipsis) << k.name;
        EXPECT_EQ(d.window, nullptr) << k.name;   // not in a window's paint
    }
    win32ui::SetTextRecorder({});
    seen.clear();
    c.dc.TextOut(5, 5, "1234567");
    EXPECT_TRUE(seen.empty());
}

TEST(GdiText, EnumeratesTheMappedFacesAndInstalledFamilies) {
    struct Found {
        bool ming = false, song = false, arial = false;
    } found;
    LOGFONT filter{};
    filter.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesEx(nullptr, &filter, [](const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM p) -> int {
        auto* f = reinterpret_cast<Found*>(p);
        EXPECT_EQ(type, TRUETYPE_FONTTYPE);
        if (std::strcmp(lf->lfFaceName, "新細明體") == 0) f->ming = true;
        if (std::strcmp(lf->lfFaceName, "宋体") == 0) f->song = true;
        if (std::strcmp(lf->lfFaceName, "Arial") == 0) f->arial = true;
        EXPECT_NE(lf->lfFaceName[0], '@');
        return 1;
    }, reinterpret_cast<LPARAM>(&found), 0);
    EXPECT_TRUE(found.ming && found.song && found.arial);
}

// Renders a sample of what the program paints (a quote grid row, Chinese
// names, a chart line, an XOR drag line) to a PNG in the test's home folder,
// and to $SORVIK_GDI_SAMPLE when set, for a person to look at.
TEST(GdiText, SamplePicture) {
    sorvik::test::TempHome home;
    Canvas c(420, 180, RGB(0, 0, 0));
    CFont name, digits, title;
    name.Attach(makeFont("新細明體", -16));
    digits.Attach(makeFont("Arial", -15, FW_BOLD));
    title.Attach(makeFont("標楷體", -20));
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SelectObject(&title);
    c.dc.SetTextColor(RGB(255, 255, 0));
    c.dc.TextOut(8, 4, "報價列表 自選股 (宋体: 简体中文)");
    const char* rows[][4] = {{"台積電", "2330", "1085.00", "+15.00"},
                             {"鴻海", "2317", "203.50", "-1.50"},
                             {"聯發科", "2454", "1390.00", "+25.00"},
                             {"中華電", "2412", "128.50", "0.00"}};
    int y = 34;
    for (auto& row : rows) {
        c.dc.FillSolidRect(4, y, 412, 22, RGB(16, 16, 40));
        c.dc.SetTextColor(RGB(230, 230, 230));
        c.dc.SelectObject(&name);
        CRect n(8, y, 90, y + 22);
        c.dc.DrawText(row[0], &n, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        c.dc.SelectObject(&digits);
        COLORREF col = row[3][0] == '+' ? RGB(255, 60, 60) : row[3][0] == '-' ? RGB(60, 220, 60) : RGB(230, 230, 230);
        CRect code(90, y, 150, y + 22), price(150, y, 260, y + 22), chg(260, y, 340, y + 22);
        c.dc.DrawText(row[1], &code, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        c.dc.SetTextColor(col);
        c.dc.DrawText(row[2], &price, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        c.dc.DrawText(row[3], &chg, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        y += 24;
    }
    CPen line(PS_SOLID, 2, RGB(0, 200, 255));
    CPen* old = c.dc.SelectObject(&line);
    POINT pts[] = {{350, 150}, {365, 120}, {380, 135}, {395, 60}, {410, 90}};
    c.dc.Polyline(pts, 5);
    c.dc.SelectObject(old);
    CPen dot(PS_DOT, 1, RGB(200, 200, 200));
    c.dc.SelectObject(&dot);
    c.dc.MoveTo(4, 132);
    c.dc.LineTo(340, 132);
    c.dc.SelectStockObject(WHITE_PEN);
    c.dc.SetROP2(R2_XORPEN);
    c.dc.MoveTo(150, 30);
    c.dc.LineTo(150, 130);
    c.dc.SetROP2(R2_COPYPEN);
    c.dc.SelectObject(&name);
    c.dc.SetTextColor(RGB(255, 255, 255));
    CRect note(8, 140, 340, 176);
    c.dc.DrawText("漲跌 成交量 委買價 委賣價 — 一段會自動換行的說明文字，測試斷行與省略", &note, DT_WORDBREAK | DT_END_ELLIPSIS);
    QImage img = c.image();
    auto file = home.path() / "gdi-sample.png";
    ASSERT_TRUE(img.save(QString::fromStdString(file.string()), "PNG"));
    if (const char* extra = std::getenv("SORVIK_GDI_SAMPLE")) img.save(QString::fromUtf8(extra), "PNG");
    EXPECT_GT(c.countNot(RGB(0, 0, 0), RECT{8, 34, 90, 56}), 0);
}
