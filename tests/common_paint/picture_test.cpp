// A picture to look at, written only when SORVIK_PICS_DIR names a folder: the
// three colour presets side by side, each with quote rows formatted and
// coloured by the painting helpers in the factory's fonts, limit cells,
// status marks and the colour ramp.
#include "common/paint/colorset.h"
#include "common/paint/fieldcolor.h"
#include "common/paint/fontmgr.h"
#include "common/paint/quoteformat.h"
#include "common/paint/texthelpers.h"
#include "app/mainframe/mainframe.h"
#include "paint_fixture.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Paints a popup window of three columns, one per preset, and saves it as a PNG. The test loads
// the presets and points the global font manager at its own one before the window exists, so both
// are in place whenever a paint message arrives. OnPaint calls PaintPreset once per column; each
// call builds its own colour set and font set, then works downwards with a running y through
// header, quote rows, limit cells, marks and ramp. The checks cover only loading the presets and
// writing the file; the look is left to the eye.
constexpr int kColumnWidth = 330;

struct Row {
    const char* name;
    // Price in ten-thousandths, the scale the formatter reads: 10850000 stands for 1085.
    int last;
    int volume;
};
const Row kRows[] = {{"台積電", 10850000, 35210}, {"鴻海", 2125000, 128904}, {"聯發科", 13900000, 4120},
                     {"富邦金", 883000, 9876543}, {"中華電", 1310000, 2210}, {"長榮", 1650000, 45000}};

class CSwatchWnd : public CWnd {
protected:
    // Reports the background as erased because OnPaint fills the whole client area itself: three
    // columns of 330 pixels cover the width of 990, each over the full height of 330.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint() {
        CPaintDC dc(this);
        for (int preset = 0; preset < 3; ++preset) PaintPreset(&dc, preset, preset * kColumnWidth);
    }
    void PaintPreset(CDC* dc, int preset, int left) {
        CColorSet scheme;
        scheme.SetPreset(preset);
        scheme.SelectPreset(preset);
        CFontSet fonts;
        fonts.SetSize(16);
        CRect area(left, 0, left + kColumnWidth, 330);
        dc->FillSolidRect(&area, scheme.GetColor(CLR_BACKGROUND));
        dc->SetBkMode(TRANSPARENT);
        CRect header(left, 0, left + kColumnWidth, 24);
        dc->FillSolidRect(&header, scheme.GetColor(CLR_GRID_HEADER));
        CFont* old = dc->SelectObject(fonts.GetFont(FONT_TEXT)->GetFont());
        dc->SetTextColor(scheme.GetColor(CLR_CAPTION));
        const char* titles[] = {"商品", "成交", "漲跌", "總量"};
        // The quote rows below repeat these offsets as literals, so a column moved here must be
        // moved there too.
        const int xs[] = {8, 90, 170, 250};
        for (int i = 0; i < 4; ++i) dc->TextOut(left + xs[i], 4, titles[i]);
        int y = 30;
        int index = 0;
        for (const Row& row : kRows) {
            painttest::TestKey key(2);
            // Every other row above its reference price, the others below.
            key.Set(10, 0x7FFFFFFF).Set(11, 1).Set(48, row.last);
            // Row 0 gets 10850000 - 150000 = 10700000 as its reference and so +150000 in field 78;
            // row 1 gets 2125000 + 100000 = 2225000 and so -100000. Field 6 must be set before
            // field 78 is worked out from it.
            key.Set(6, row.last - (index++ % 2 == 0 ? 150000 : -100000));
            key.Set(78, row.last - key.GetField(6));
            dc->SelectObject(fonts.GetFont(FONT_TEXT)->GetFont());
            dc->SetTextColor(scheme.GetColor(CLR_SYMBOL_NAME));
            dc->TextOut(left + 8, y, row.name);
            dc->SelectObject(fonts.GetFont(FONT_DIGIT)->GetFont());
            CString text;
            FormatQuoteValue("", 2, 0, &text, row.last, 48, 0, 1, nullptr, 0);
            // The colour lookup takes the formatted text as an argument, so the value has to be
            // formatted first.
            dc->SetTextColor(GetQuoteFieldColor(&m_frame, &scheme, &key, 48, row.last, nullptr, text));
            dc->TextOut(left + 90, y, text);
            FormatQuoteValue("", 2, 0, &text, key.GetField(78), 78, 0, 1, nullptr, 0);
            dc->SetTextColor(GetQuoteFieldColor(&m_frame, &scheme, &key, 78, key.GetField(78), nullptr, text));
            dc->TextOut(left + 170, y, text);
            FormatMyriadUnits(row.volume, &text, 1);
            dc->SetTextColor(scheme.GetColor(CLR_FLAT));
            dc->TextOut(left + 250, y, text);
            y += 24;
        }
        // Limit cells, status marks and the ramp.
        dc->SelectObject(fonts.GetFont(FONT_BOLD_DIGIT)->GetFont());
        CRect up(left + 8, y, left + 88, y + 22), down(left + 96, y, left + 176, y + 22);
        dc->FillSolidRect(&up, scheme.GetColor(CLR_UPPER_LIMIT_BACK));
        dc->FillSolidRect(&down, scheme.GetColor(CLR_LOWER_LIMIT_BACK));
        dc->SetTextColor(scheme.GetColor(CLR_UPPER_LIMIT_TEXT));
        dc->TextOut(up.left + 6, y + 2, "1193.50");
        dc->SetTextColor(scheme.GetColor(CLR_LOWER_LIMIT_TEXT));
        dc->TextOut(down.left + 6, y + 2, "976.50");
        y += 30;
        dc->SelectObject(fonts.GetFont(FONT_TEXT)->GetFont());
        int x = left + 8;
        const int codes[][2] = {{50, 0}, {51, 0}, {55, 0}, {48, 49}, {48, 50}};
        for (const auto& c : codes) {
            CString mark, tip;
            COLORREF frame = 0, fill = 0;
            // A pair without a mark is skipped before x moves on, so it leaves no gap in the line.
            if (!GetStatusMarkInfo(c[0], c[1], mark, &frame, &fill, &scheme)) continue;
            CRect box(x, y, x + 22, y + 22);
            // Filling the box in the frame colour and then its inside, one pixel smaller each way,
            // leaves a one-pixel border.
            dc->FillSolidRect(&box, frame);
            box.DeflateRect(1, 1);
            dc->FillSolidRect(&box, fill);
            dc->SetTextColor(frame);
            dc->TextOut(x + 3, y + 2, mark);
            x += 28;
        }
        CString unit;
        painttest::TestKey stock(1);
        GetQuantityUnitText(&stock, &unit);
        dc->SetTextColor(scheme.GetColor(CLR_SECONDARY_TEXT));
        // Here x stands just past the last mark drawn, so the unit text follows however many marks
        // there were.
        dc->TextOut(x + 8, y + 2, "單位 " + unit);
        y += 32;
        // Steps 0 to 24 in touching cells of 12 pixels: 300 in all, from left + 8 to left + 308,
        // inside the column.
        for (int step = 0; step < 25; ++step) {
            CRect cell(left + 8 + step * 12, y, left + 8 + step * 12 + 12, y + 16);
            dc->FillSolidRect(&cell, GetRampColor(&scheme, step));
        }
        // The same device context paints the next column, and a GDI font should not stay selected
        // once its owner may release it.
        dc->SelectObject(old);
    }
    CMainFrame m_frame;   // the main frame the rows belong to (no window needed)
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSwatchWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Pictures, ThreePresetsWithQuoteRows) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;   // only when asked
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    // Asserted before the global font manager is switched: a failed assertion leaves the test at
    // once and would skip the restoring at the end.
    ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
    CFontMgr fonts;
    CFontMgr* previous = g_pFontMgr;
    g_pFontMgr = &fonts;
    fonts.Init();
    CSwatchWnd wnd;
    wnd.CreateEx(0, nullptr, "swatch", WS_POPUP, 0, 0, 3 * kColumnWidth, 330, nullptr, nullptr);
    wnd.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    const std::string path = std::string(dir) + "/paint_presets.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.m_hWnd, path.c_str()));
    // The window goes first, while the fonts its painting uses still exist; then the manager is
    // shut down and the earlier pointer put back.
    wnd.DestroyWindow();
    win32ui::PumpPendingMessages();
    fonts.Term();
    g_pFontMgr = previous;
}

} // namespace
