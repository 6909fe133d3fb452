// Painting speed of the GDI layer on Qt's raster engine: a quote grid of
// short text cells, short numbers, rectangle fills.
#include "gdi/dc_backend.h"
#include "win32/gdi.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The caller owns the returned handle; the benchmarks here attach it to a CFont. A negative height
// asks for a character height instead of a cell height, so -13 is the counterpart of
// setPixelSize(13) in the bare Qt grid.
HFONT makeFont(const char* face, int height, int weight = FW_NORMAL) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 bytes; the structure was zeroed above, so the name stays
    // terminated even when it is cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// The image is declared before the DC that draws on it, so it is built first and destroyed last.
// Keep that order: the DC holds a pointer to the image.
struct Surface {
    QImage image{1200, 800, QImage::Format_RGB32};
    CDC dc;
    Surface() {
        // A new QImage has undefined pixels, so it is set to opaque black first.
        image.fill(0xFF000000u);
        dc.Attach(win32::gdi::CreateImageDC(&image, QPoint(0, 0), nullptr, win32::gdi::DcKind::Window));
    }
    // Detach takes the handle out of the CDC, so it is released once, here, while the image still
    // exists.
    ~Surface() { win32::gdi::ReleaseImageDC(dc.Detach()); }
};

// Repeatable texts from 10.00 to 999.99: the same n and salt give the same list. With salt 7, i =
// 1 gives 10 + 44 % 990 = 54 and 13 % 100 = 13, so "54.13".
std::vector<std::string> numbers(int n, int salt) {
    std::vector<std::string> out;
    char buf[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%d.%02d", 10 + (i * 37 + salt) % 990, (i * 13) % 100);
        out.emplace_back(buf);
    }
    return out;
}

// 50 rows x 20 columns of 60x16 cells: background fill, a name column in the
// Chinese face, numbers right-aligned in the digit face, grid lines.
void paintGrid(CDC& dc, CFont& nameFont, CFont& digitFont, const std::vector<std::string>& cells) {
    static const char* names[] = {"台積電", "鴻海", "聯發科", "中華電", "富邦金", "國泰金", "統一", "台塑"};
    CPen grid(PS_SOLID, 1, RGB(40, 40, 40));
    // The pen stays selected for the whole grid; the old one must be kept to put back at the end.
    CPen* oldPen = dc.SelectObject(&grid);
    dc.SetBkMode(TRANSPARENT);
    for (int r = 0; r < 50; ++r) {
        int y = r * 16;
        dc.FillSolidRect(0, y, 1200, 16, (r & 1) ? RGB(0, 0, 0) : RGB(12, 12, 24));
        for (int col = 0; col < 20; ++col) {
            // The right edge is exclusive, so the cell is 59 pixels wide, as in paintGridQt, and
            // one pixel stays free before the next column.
            CRect cell(col * 60, y, col * 60 + 59, y + 16);
            if (col == 0) {
                dc.SelectObject(&nameFont);
                dc.SetTextColor(RGB(255, 255, 0));
                dc.DrawText(names[r % 8], -1, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            } else {
                // Font and colour are set for every cell, even when unchanged, so repeated
                // selection is part of the measured cost. The Qt grid does the same.
                dc.SelectObject(&digitFont);
                dc.SetTextColor((r + col) % 3 ? RGB(255, 64, 64) : RGB(64, 255, 64));
                // The index runs up to 49 * 20 + 19 = 999, so cells must hold at least 1000 texts.
                // Those at multiples of 20 are not drawn, as column 0 shows a name.
                const std::string& t = cells[static_cast<size_t>(r * 20 + col)];
                dc.DrawText(t.c_str(), static_cast<int>(t.size()), &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        // Drawn after the cells, so that neither fill nor text covers it. It takes the last pixel
        // row of the 16: for r = 49, y is 784 and the line lies at 799.
        dc.MoveTo(0, y + 15);
        dc.LineTo(1200, y + 15);
    }
    // The local pen must be out of the DC before its destructor deletes it.
    dc.SelectObject(oldPen);
}

// The same grid with a bare QPainter on a QImage: the floor the GDI layer is
// measured against.
void paintGridQt(QPainter& p, const QFont& nameFont, const QFont& digitFont, const std::vector<QString>& cells) {
    static const QString names[] = {QStringLiteral("台積電"), QStringLiteral("鴻海"), QStringLiteral("聯發科"), QStringLiteral("中華電"),
                                    QStringLiteral("富邦金"), QStringLiteral("國泰金"), QStringLiteral("統一"), QStringLiteral("台塑")};
    p.setPen(QColor(40, 40, 40));
    for (int r = 0; r < 50; ++r) {
        int y = r * 16;
        p.fillRect(0, y, 1200, 16, (r & 1) ? QColor(0, 0, 0) : QColor(12, 12, 24));
        for (int col = 0; col < 20; ++col) {
            QRect cell(col * 60, y, 59, 16);
            if (col == 0) {
                p.setFont(nameFont);
                p.setPen(QColor(255, 255, 0));
                p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, names[r % 8]);
            } else {
                p.setFont(digitFont);
                p.setPen((r + col) % 3 ? QColor(255, 64, 64) : QColor(64, 255, 64));
                p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, cells[static_cast<size_t>(r * 20 + col)]);
            }
        }
        // QPainter uses one pen for text and lines, so the grid colour has to be set again after
        // the cells. A DC keeps text colour and pen apart, so paintGrid needs no such step.
        p.setPen(QColor(40, 40, 40));
        p.drawLine(0, y + 15, 1200, y + 15);
    }
}

// Milliseconds per bare-Qt grid, measured in this run (best of a few rounds).
double QtGridMs() {
    // Measured on the first call only; later calls, also from repeated runs of a benchmark, return
    // the stored figure.
    static double ms = [] {
        QImage image(1200, 800, QImage::Format_RGB32);
        QFont nameFont(QStringLiteral("Noto Sans CJK TC"));
        nameFont.setPixelSize(14);
        QFont digitFont(QStringLiteral("Arial"));
        digitFont.setPixelSize(13);
        std::vector<QString> cells;
        for (const auto& n : numbers(1000, 7)) cells.push_back(QString::fromStdString(n));
        QPainter p(&image);
        double best = 1e9;
        // Five rounds of 20 grids each; the lowest mean is kept, which drops rounds slowed by cold
        // caches or other work.
        for (int round = 0; round < 5; ++round) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 20; ++i) paintGridQt(p, nameFont, digitFont, cells);
            double m = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 20;
            best = std::min(best, m);
        }
        return best;
    }();
    return ms;
}

void BM_QtGrid50x20(benchmark::State& state) {
    QImage image(1200, 800, QImage::Format_RGB32);
    QFont nameFont(QStringLiteral("Noto Sans CJK TC"));
    nameFont.setPixelSize(14);
    QFont digitFont(QStringLiteral("Arial"));
    digitFont.setPixelSize(13);
    std::vector<QString> cells;
    for (const auto& n : numbers(1000, 7)) cells.push_back(QString::fromStdString(n));
    QPainter p(&image);
    for (auto _ : state) paintGridQt(p, nameFont, digitFont, cells);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_QtGrid50x20)->Unit(benchmark::kMillisecond);

void BM_Grid50x20(benchmark::State& state) {
    Surface s;
    CFont nameFont, digitFont;
    nameFont.Attach(makeFont("新細明體", -14));
    digitFont.Attach(makeFont("Arial", -13));
    auto cells = numbers(1000, 7);
    // Called before the clock starts, or its 100 grids would count in the first measurement.
    const double qt = QtGridMs();
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) paintGrid(s.dc, nameFont, digitFont, cells);
    // The lower bound of 1 keeps the division valid if no iteration ran.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["x_bare_qt"] = qt > 0 ? ms / qt : 0;  // times the bare-QPainter grid of this run
}
BENCHMARK(BM_Grid50x20)->Unit(benchmark::kMillisecond);

// The same grid with every number new on every paint (cache misses).
void BM_Grid50x20_NewNumbers(benchmark::State& state) {
    Surface s;
    CFont nameFont, digitFont;
    nameFont.Attach(makeFont("新細明體", -14));
    digitFont.Attach(makeFont("Arial", -13));
    std::vector<std::vector<std::string>> frames;
    // All frames are built before timing. The salt step of 1013 moves each whole part by 23
    // (modulo 990), so a cell differs from frame to frame: cell 1 goes from "57.13" to "80.13".
    for (int f = 0; f < 64; ++f) frames.push_back(numbers(1000, 1000 + f * 1013));
    size_t f = 0;
    // After frame 63 the index wraps to 0, so texts come back after 64 paints.
    for (auto _ : state) paintGrid(s.dc, nameFont, digitFont, frames[f++ % frames.size()]);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Grid50x20_NewNumbers)->Unit(benchmark::kMillisecond);

// Font, mode and colour are set once outside the loop, so the time is that of TextOut alone,
// unlike in the grid.
void numbersBench(benchmark::State& state, const char* face) {
    Surface s;
    CFont font;
    font.Attach(makeFont(face, -13));
    s.dc.SelectObject(&font);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(RGB(255, 255, 255));
    auto nums = numbers(1000, 3);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const std::string& t = nums[static_cast<size_t>(i)];
            s.dc.TextOut((i % 20) * 60, (i / 20) * 16, t.c_str(), static_cast<int>(t.size()));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
// Both runs draw the same digits at the same places; only the face differs, so the gap between
// them is the cost of the face.
void BM_Numbers1000_Latin(benchmark::State& state) { numbersBench(state, "Arial"); }
void BM_Numbers1000_CJK(benchmark::State& state) { numbersBench(state, "新細明體"); }
BENCHMARK(BM_Numbers1000_Latin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Numbers1000_CJK)->Unit(benchmark::kMillisecond);

// Neighbouring fills never share a colour: red counts from 0 to 255 and starts again at i = 256.
void BM_FillSolidRect1000(benchmark::State& state) {
    Surface s;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) s.dc.FillSolidRect((i % 20) * 60, (i / 20) * 16, 59, 15, RGB(i & 0xFF, 0, 0));
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FillSolidRect1000)->Unit(benchmark::kMillisecond);

void BM_XorDragLine(benchmark::State& state) {
    Surface s;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    s.dc.SelectObject(&white);
    // XOR with white inverts the pixels, so a second pass over a column restores it. That happens
    // after 1200 iterations, when x % 1200 returns to 0.
    s.dc.SetROP2(R2_XORPEN);
    int x = 0;
    for (auto _ : state) {
        // LineTo leaves the current position at its end point, so each line needs its own start.
        s.dc.MoveTo(x % 1200, 0);
        s.dc.LineTo(x % 1200, 800);
        ++x;
    }
}
BENCHMARK(BM_XorDragLine)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out in place of BENCHMARK_MAIN because Qt needs a QGuiApplication before fonts and text
// can be used. It must outlive the benchmarks.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
