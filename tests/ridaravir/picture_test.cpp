// With SORVIK_PICS_DIR set, draws a sample of every helper into
// <dir>/ridaravir.bmp for a person to look at; otherwise does nothing.
#include "qvsavebmp/qvsavebmp.h"
#include "ridaravir/drawfunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

TEST(Picture, SampleOfEveryHelper) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;   // only when asked
    CMemDC mem;
    CDC* dc = mem.GetDC(480, 300);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 480, 300, RGB(0, 0, 0));
    CFont font;
    font.CreatePointFont(100, "新細明體");
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    // A quote row: triangle, price, arrow, even mark, trading-state mark.
    dc->SetTextColor(RGB(255, 60, 60));
    CDrawFunc::DrawTriangle(dc, CRect(6, 6, 20, 20), TRUE);
    CRect price(24, 4, 116, 22);
    dc->DrawText("台積電 1,085", -1, &price, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    CDrawFunc::DrawArrow(dc, 1, RGB(255, 60, 60), 120, 4, 9, 14, 18);
    CDrawFunc::DrawArrow(dc, 0, RGB(0, 220, 0), 134, 4, 9, 14, 18);
    CDrawFunc::DrawEven(dc, RGB(230, 230, 230), 148, 4, 9, 14, 18);
    dc->SetTextColor(RGB(0, 220, 0));
    CDrawFunc::DrawTriangle(dc, CRect(164, 6, 178, 20), FALSE);
    CDrawFunc::DrawContinuousTradeICON(dc, CRect(186, 5, 202, 21), "S", RGB(255, 255, 255), RGB(200, 120, 0));
    CDrawFunc::DrawAdumbrate(dc, "暈影", CRect(210, 4, 270, 22), RGB(0, 0, 160), DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(RGB(255, 255, 0));
    CRect halo(210, 4, 270, 22);
    dc->DrawText("暈影", -1, &halo, DT_SINGLELINE | DT_VCENTER);
    dc->FillSolidRect(276, 2, 36, 22, GetSysColor(COLOR_3DFACE));   // header marks sit on a button face
    CDrawFunc::Draw3DTriangle(dc, CRect(280, 6, 292, 18), 0);
    CDrawFunc::Draw3DTriangle(dc, CRect(296, 6, 308, 18), 1);
    // A chart: border, grid, reference line, K-bars, volume bars.
    CRect plot(6, 30, 474, 230);
    CDrawFunc::DrawChartBorder(dc, plot, RGB(128, 0, 0), 1);
    for (int y = 70; y < 230; y += 40) CDrawFunc::DrawArtLine(dc, 7, y, 473, y, 170, RGB(96, 96, 96), RGB(0, 0, 0));
    for (int x = 80; x < 474; x += 90) CDrawFunc::DrawArtLine(dc, x, 31, x, 229, 170, RGB(96, 96, 96), RGB(0, 0, 0));
    CDrawFunc::DrawArtLine(dc, 7, 130, 473, 130, 204, RGB(255, 255, 0), RGB(0, 0, 0));
    double p = 100;
    for (int i = 0; i < 60; ++i) {
        double o = p, c = 100 + std::sin(i * 0.3) * 8 + std::cos(i * 1.7) * 1.5;
        CKBar::DrawKBar(dc, CRect(10 + i * 7, 32, 15 + i * 7, 228), o, std::max(o, c) + 1, std::min(o, c) - 1, c, 111, 89,
                        c > o ? RGB(255, 60, 60) : RGB(0, 200, 0), RGB(220, 220, 220));
        p = c;
    }
    for (int i = 0; i < 5; ++i) {
        CBar::DrawBar(dc, CRect(6, 236 + i * 12, 230, 246 + i * 12), 500, 100 + i * 90, RGB(255, 90, 90), CBar::kFromRight);
        CBar::DrawBar(dc, CRect(250, 236 + i * 12, 474, 246 + i * 12), 500, 480 - i * 90, RGB(90, 200, 90), CBar::kFromLeft);
    }
    CDrawFunc::DrawGradientFill(dc, CRect(430, 4, 474, 24), RGB(40, 40, 120), RGB(180, 180, 255), 0);
    CDrawFunc::DrawGradientFill(dc, CRect(380, 4, 426, 24), RGB(120, 40, 40), RGB(255, 200, 200), 1);
    dc->SelectObject(old);
    // Copy out of the shared DC into a bitmap of its own and save it.
    CDC out;
    out.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(480, 300, 1, 32, nullptr);
    CBitmap* prev = out.SelectObject(&bmp);
    out.BitBlt(0, 0, 480, 300, dc, 0, 0, SRCCOPY);
    out.SelectObject(prev);
    EXPECT_TRUE(SaveDIB((std::string(dir) + "/ridaravir.bmp").c_str(), &bmp));
}
