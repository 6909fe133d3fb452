// Speed of quote-cell painting: 1,000 cells of 20 simulated symbols painted by
// DrawQuoteFieldCell, as a ratio (counter "x_text") to drawing the same cell
// texts alone with the same fonts, colours and alignment, measured in the
// same run. 1.0 would mean the painter costs no more than its text.
#include "quote_market.h"
#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace quotemarket;

namespace {

// Over eleven columns this gives 90 full rows and ten cells of a 91st, so the cells fit the 100
// rows of the memory bitmap without overlapping.
constexpr int kCells = 1000;
constexpr int kCellWidth = 84;
constexpr int kCellHeight = 20;

// Text, colour and format are captured once, when the bench is built. DrawTexts replays them, so
// the baseline holds no cost of looking up or formatting a quote.
struct Cell {
    int row;
    int field;
    CRect rect;
    CString text;
    COLORREF colour;
    UINT format;
};

class Bench {
public:
    Bench() {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array. On
        // failure the folder stays empty and the destructor removes nothing.
        char pattern[] = "/tmp/sorvik-cells-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made ? made : "";
        // Set before the market is built, so that a lookup of the variable during its construction
        // already finds the temporary folder.
        setenv("SORVIK_HOME", folder.c_str(), 1);
        market = std::make_unique<QuoteMarket>(folder);
        dc = mem.GetDC(kCellWidth * 11, kCellHeight * 100);
        // 1,000 cells: the eleven columns of the 20 symbols, row after row.
        for (int i = 0; i < kCells; ++i) {
            Cell c;
            // Cell 250, for example, falls in column 250 % 11 = 8 of grid row 250 / 11 = 22. It
            // shows symbol 22 % 20 = 2 and its top is 22 * 20 = 440.
            const int column = i % static_cast<int>(kFields.size());
            c.row = (i / static_cast<int>(kFields.size())) % kSymbols;
            c.field = kFields[static_cast<size_t>(column)];
            const int top = (i / static_cast<int>(kFields.size())) % 100 * kCellHeight;
            c.rect = CRect(column * kCellWidth, top, (column + 1) * kCellWidth, top + kCellHeight);
            int value = 0;
            BOOL rule = TRUE;
            // The width passed is the cell less 2 pixels on either side, the same inset DrawTexts
            // uses.
            GetQuoteCellText(nullptr, dc, kCellWidth - 4, market->keys[static_cast<size_t>(c.row)].get(), nullptr,
                             &market->ids, market->FontOf(c.field), c.row, c.field, &c.text, &c.colour, &value,
                             &market->scheme, &rule, -1, TRUE);
            // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an
            // ampersand in a text from being taken as an underline mark.
            c.format = (IsTextField(c.field) ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                       DT_END_ELLIPSIS;
            cells.push_back(c);
        }
    }
    ~Bench() {
        // The market must go before its folder. Left to member destruction, it would still be
        // alive while the folder is being deleted.
        market.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    void PaintCells() {
        dc->SetBkMode(TRANSPARENT);
        for (const Cell& c : cells) DrawQuoteFieldCell(market->Cell(dc, c.row, c.field, c.rect, nullptr));
    }
    void DrawTexts() {
        dc->SetBkMode(TRANSPARENT);
        for (const Cell& c : cells) {
            // Font and colour are selected and put back for every cell, so the baseline includes
            // that cost as well as the text output.
            CFont* old = dc->SelectObject(market->FontOf(c.field)->GetFont());
            const COLORREF oldColour = dc->SetTextColor(c.colour);
            CRect r(c.rect.left + 2, c.rect.top, c.rect.right - 2, c.rect.bottom);
            dc->DrawText(c.text, &r, c.format);
            dc->SetTextColor(oldColour);
            dc->SelectObject(old);
        }
    }

    std::string folder;
    std::unique_ptr<QuoteMarket> market;
    CMemDC mem;
    CDC* dc = nullptr;
    std::vector<Cell> cells;
};

// Built on the first call, from inside a benchmark and so after main has set up the test
// application. A namespace-scope object would be constructed before main.
Bench& Shared() {
    static Bench* bench = new Bench;
    return *bench;
}

// CPU time of the calling thread: the machine may be shared, and time spent
// waiting for a processor is not the painter's.
double ThreadNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

template <typename F>
double NanosPerRound(F f, int rounds) {
    // This extra call is left out of the mean: with 50 rounds f runs 51 times and the time of the
    // last 50 is divided by 50.
    f();   // warm the caches
    const double t0 = ThreadNanos();
    for (int i = 0; i < rounds; ++i) f();
    return (ThreadNanos() - t0) / rounds;
}

void BM_TextsAlone(benchmark::State& state) {
    Bench& b = Shared();
    for (auto _ : state) b.DrawTexts();
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_TextsAlone)->Unit(benchmark::kMillisecond);

void BM_DrawQuoteFieldCell(benchmark::State& state) {
    Bench& b = Shared();
    if (!b.market->ok) {
        state.SkipWithError("the simulated market did not start");
        return;
    }
    // The baseline is taken before the state loop, so it counts neither in the reported time nor
    // in t0. If the texts take 4 ms and the painter 6 ms a round, x_text is 1.5.
    const double text = NanosPerRound([&] { b.DrawTexts(); }, 50);
    const double t0 = ThreadNanos();
    std::int64_t n = 0;
    for (auto _ : state) {
        b.PaintCells();
        ++n;
    }
    const double each = (ThreadNanos() - t0) / static_cast<double>(n);
    state.counters["x_text"] = each / text;
    state.counters["text_ms"] = text / 1e6;
    state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_DrawQuoteFieldCell)->Unit(benchmark::kMillisecond);

// Breakdown by column: the painter against the texts of one field's cells.
void BM_Field(benchmark::State& state) {
    Bench& b = Shared();
    // The benchmark argument is an index into kFields; the counter "field" reports the field value
    // found there.
    const int field = kFields[static_cast<size_t>(state.range(0))];
    auto texts = [&] {
        b.dc->SetBkMode(TRANSPARENT);
        for (const Cell& c : b.cells) {
            // Both sides scan all the cells and skip the other columns, so the scan weighs on each
            // alike. Columns 0 to 9 have 91 cells and column 10 has 90, which the ratio cancels
            // out.
            if (c.field != field) continue;
            CFont* old = b.dc->SelectObject(b.market->FontOf(c.field)->GetFont());
            const COLORREF oldColour = b.dc->SetTextColor(c.colour);
            CRect r(c.rect.left + 2, c.rect.top, c.rect.right - 2, c.rect.bottom);
            b.dc->DrawText(c.text, &r, c.format);
            b.dc->SetTextColor(oldColour);
            b.dc->SelectObject(old);
        }
    };
    const double text = NanosPerRound(texts, 50);
    const double t0 = ThreadNanos();
    std::int64_t n = 0;
    for (auto _ : state) {
        b.dc->SetBkMode(TRANSPARENT);
        for (const Cell& c : b.cells)
            if (c.field == field) DrawQuoteFieldCell(b.market->Cell(b.dc, c.row, c.field, c.rect, nullptr));
        ++n;
    }
    state.counters["x_text"] = (ThreadNanos() - t0) / static_cast<double>(n) / text;
    state.counters["field"] = field;
}
// Both ends are included, giving one run for each of the eleven columns; the upper end must stay
// below the size of kFields.
BENCHMARK(BM_Field)->DenseRange(0, 10);

} // namespace

int main(int argc, char** argv) {
    win32ui::EnsureTestApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
