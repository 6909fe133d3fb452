// The time-and-sales grid over a ring of simulated trades: empty slots, price
// and change colours, the change triangle switch and the name under the
// pointer. With SORVIK_PICS set to a folder, the grid is written there.
#include "panes/timesales/timesalesdisplay.h"
#include "panes/timesales/timesalesgridwnd.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalesrows.h"

#include "app/framemgr/framemgr.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used both for the simulated exchange and for the manual clock, so the two agree on the trading
// day.
constexpr int kDate = 20240605;
constexpr int kGridWidth = 420;
constexpr int kHeight = 260;

// Columns: time, name, price, change, volume.
struct ColumnSpec {
    const char* title;
    int width;
    int kind;
    int field;
};
// Keep this order in step with the enum below, since the tests address cells by those constants.
// The widths add up to 366, less than kGridWidth, so the five columns fit side by side.
const ColumnSpec kColumns[] = {
    {"時間", 70, 2, 47}, {"名稱", 96, RAZGridWnd::kKindName, 2}, {"成交", 70, 3, 48},
    {"漲跌", 70, 4, 78}, {"單量", 60, 5, 51},
};
enum { kTimeCol, kNameCol, kPriceCol, kChangeCol, kVolumeCol };

// A trade takes three steps to the screen: Trade queues it, Show moves it into the ring and
// rebuilds the order, and a Count call paints the grid and reads the pixels back. The later tests
// replace Show with RAZDisplay, which drains the same queue into the same ring but keeps an order
// of its own.
class TimeSalesGrid : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(141));
        scheme = new CColorSet;
        ASSERT_TRUE(scheme->SelectPreset(0));

        sim::SetQuoteExchange(20240605, kDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        // The position here is the index that Trade takes: 0 is 2330.TW and 1 is 2317.TW.
        const char* ids[] = {"2330.TW", "2317.TW"};
        std::vector<SymbolInfo> recs(2);
        for (int i = 0; i < 2; ++i)
            std::strcpy(recs[static_cast<size_t>(i)].id, ids[i]);
        ASSERT_TRUE(list.SetItemsFromRecords(recs.data(), 2));
        ASSERT_TRUE(pool.Init("timesales"));
        for (const char* id : ids)
            ASSERT_TRUE(pool.AddPoolStockKey(id));
        VDPump();
        CStockKey* key = pool.GetPoolStockKey("2330.TW");
        ASSERT_NE(key, nullptr);
        // Scale for Trade, which gives its prices in hundredths: 100 keeps them as they are for a
        // key with two decimals, 1 reduces them to whole units.
        unit = key->GetDecimalPt() == 2 ? 100 : 1;
        // Queue and ring share one filler base and get the same list and key pool, so an index
        // pushed into one means the same symbol in the other.
        for (RAZGridRowFiller* f : std::initializer_list<RAZGridRowFiller*>{&queue, &ring}) {
            f->SetStockList(&list);
            f->SetKeyPool(&pool);
        }
        queue.Reset(50);
        ring.Reset(20);

        settings.SetInit(1);
        settings.SetFontSize(14);
        settings.Normalize();

        mgr = new CFrameMgr;
        ASSERT_TRUE(mgr->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, kGridWidth + 40, kHeight + 40),
                                  nullptr, 0));
        // The handle is stored apart from the pointer so that TearDown can test and destroy the
        // window without going through mgr.
        mgrHwnd = mgr->m_hWnd;
        mgr->ShowWindow(SW_SHOW);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, kGridWidth, kHeight), mgr, 1));
        grid.SetModeData(&settings);
        ASSERT_EQ(grid.OnCreateGrid(&parent, CRect(0, 0, kGridWidth, kHeight), 9032), 0);
        grid.SetColorSet(scheme);
        grid.SetStockList(&list);
        grid.SetRowStore(&ring);
        // The order is still empty here. The grid gets its address, and Show refills that same
        // vector, so the tests need no second call after new trades.
        grid.SetRowOrder(&order);
        grid.UpdateFonts();
        for (const ColumnSpec& c : kColumns)
            grid.AddColumn(c.title, c.width, TRUE, c.kind, c.field);
        grid.RefreshLayout();
    }
    // Windows go first, children before their parent, then the waiting messages are pumped while
    // the pool and the quote connection still exist. The handle checks cover a test that has
    // already destroyed its grid and a SetUp that stopped early. The clock is unhooked because it
    // is a member and ends with the fixture.
    void TearDown() override {
        if (grid.m_hWnd)
            grid.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        if (::IsWindow(mgrHwnd))
            ::DestroyWindow(mgrHwnd);
        win32ui::PumpPendingMessages();
        pool.ClearPoolStockKey();
        VDFini();
        VDSetClock(nullptr);
        scheme->Destroy();
    }

    // A trade of a symbol of the list at prices in whole units of 0.01.
    void Trade(int index, int price, int ref, int time, int limitUp = 0) {
        RAZTradeData t;
        // Integer arithmetic: 60000 stays 60000 with unit 100 and becomes 600 with unit 1. In the
        // second case prices less than 100 apart can become equal.
        t.price = price * unit / 100;
        t.refPrice = ref * unit / 100;
        t.bid = t.price;
        t.ask = t.price;
        t.volume = 5;
        t.totalVolume = 3000;
        t.time = time;
        // Scaled like the price, so a trade given the same number for both sits exactly at its
        // limit. The default stays 0.
        t.limitUp = limitUp * unit / 100;
        t.field53 = '2';
        queue.Push(index, t, 1);
    }
    // Moves the waiting rows into the ring and fills an order of `slots`.
    void Show(int slots) {
        std::unique_ptr<RAZGridRow> row;
        while (queue.Pop(row))
            ring.Put(row);
        // The order holds ring positions, with -1 for an empty slot. Filling it with -1 first
        // leaves the slots that get no trade blank.
        order.assign(static_cast<size_t>(slots), -1);
        ring.GetOrder(order, 0);
    }
    // Paints the grid into a memory DC and counts a colour in a cell.
    int Count(int row, int column, int entry) { return CountColour(row, column, scheme->GetColor(entry)); }
    // Paints anew on each call, so a changed setting or hover shows in the next count. Only exact
    // colour matches count. A failed GetCellRect leaves the zeroed rectangle and gives 0;
    // ASSERT_TRUE cannot be used in a function that returns a value.
    int CountColour(int row, int column, COLORREF colour) {
        CDC* dc = mem.GetDC(kGridWidth, kHeight);
        grid.OnDraw(dc);
        RECT cell{};
        EXPECT_TRUE(grid.GetCellRect(row, column, &cell));
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                n += dc->GetPixel(x, y) == colour;
        return n;
    }
    // Leaves out the right and bottom edges just as CountColour does, so a cell painted in one
    // colour gives equal numbers.
    int CellArea(int row, int column) {
        RECT cell{};
        grid.GetCellRect(row, column, &cell);
        return (cell.right - cell.left) * (cell.bottom - cell.top);
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CColorSet* scheme = nullptr;
    CStockList list;
    CStockkeyPoolMgr pool;
    RAZGridRowQueue queue;
    RAZGridRowRing ring;
    std::vector<int> order;
    RAZModeData settings;
    CFrameMgr* mgr = nullptr;
    HWND mgrHwnd = nullptr;
    CWnd parent;
    RAZGridWnd grid;
    CMemDC mem;
    int unit = 1;
};

TEST_F(TimeSalesGrid, ASlotPastTheOrderIsAnEmptyRow) {
    Trade(0, 60000, 60000, 34200);
    Trade(1, 10500, 10000, 34201);
    Trade(0, 60100, 60000, 34202);
    Show(2);  // three rows in the ring, two slots ordered
    // Row 2 must be on screen, or the background check below would have no cell to read.
    ASSERT_GE(grid.GetVisibleRowCount(), 3);
    EXPECT_GT(Count(0, kTimeCol, 58), 0);                        // even row
    EXPECT_EQ(Count(2, kTimeCol, 20), CellArea(2, kTimeCol));    // past the order: background only
}

TEST_F(TimeSalesGrid, PriceAndChangeColours) {
    Trade(0, 66000, 60000, 34200, 66000);  // at the limit
    Trade(0, 60000, 60000, 34300);         // unchanged
    Trade(1, 9900, 10000, 34400);          // falling
    Show(10);
    EXPECT_GT(Count(0, kPriceCol, 31), 0);      // limit-up background
    EXPECT_GT(Count(0, kPriceCol, 347), 0);     // limit-up text
    EXPECT_EQ(Count(1, kChangeCol, 28), 0);     // no change: neither colour, no triangle
    EXPECT_EQ(Count(1, kChangeCol, 29), 0);
    EXPECT_GT(Count(2, kPriceCol, 29), 0);      // falling green
    EXPECT_GT(Count(0, kChangeCol, 28), 0);     // rising red
    // Text and triangle share colour 29, so the triangle can only be seen as a drop in the count
    // once it is switched off. The grid reads the settings through its pointer, and the next Count
    // repaints.
    const int withTriangle = Count(2, kChangeCol, 29);
    settings.SetShowUpDownSymbol(0);
    const int without = Count(2, kChangeCol, 29);
    EXPECT_GT(without, 0);                      // the text keeps its colour
    EXPECT_GT(withTriangle, without);
}

TEST_F(TimeSalesGrid, ANameUnderThePointerIsUnderlinedAndBecomesTheMenuSymbol) {
    Trade(1, 10500, 10000, 34200);
    Show(10);
    RECT cell{};
    ASSERT_TRUE(grid.GetCellRect(0, kNameCol, &cell));
    // The name's colour comes from a function of the symbol and not from a fixed scheme entry,
    // hence CountColour in place of Count.
    const COLORREF name = GetSymbolNameColor("2317.TW", scheme);
    const int before = CountColour(0, kNameCol, name);
    EXPECT_GT(before, 0);
    // The hit test goes by the drawn text, not the cell: 3 pixels in from the left is on the name,
    // while 2 pixels before the right edge of the same cell is not.
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 3, (cell.top + cell.bottom) / 2));
    EXPECT_EQ(grid.GetMenuSymbol(), "2317.TW");
    EXPECT_EQ(grid.GetHoverRow(), 0);
    EXPECT_EQ(grid.GetHoverColumn(), kNameCol);
    EXPECT_GT(CountColour(0, kNameCol, name), before);  // the underline
    // Past the end of the text: no hover.
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.right - 2, (cell.top + cell.bottom) / 2));
    EXPECT_EQ(grid.GetHoverRow(), -1);
}

TEST_F(TimeSalesGrid, ABurstFillsOneToFiveColumnsWithTheSeparatorRow) {
    queue.Reset(400);
    for (int grids = 1; grids <= 5; ++grids) {
        SCOPED_TRACE(grids);
        const int rows = 6;
        const int n = grids * rows;
        RAZDisplay display;
        display.SetGrids(grids, rows);
        ring.Reset(100);
        display.Reset(ring);
        ASSERT_EQ(static_cast<int>(display.GetOrder().size()), n);
        // With one grid, n is 6 and the burst 8: trades 6 and 7 overwrite positions 0 and 1, and
        // the separator falls on position 2. The ring of 100 never wraps here, so ring positions
        // equal trade numbers.
        const int burst = n + 2;  // wraps past the last row of the last grid
        for (int i = 0; i < burst; ++i)
            Trade(i % 2, 60000 + i, 60000, 34200 + i);
        ASSERT_EQ(queue.GetCount(), burst);
        // One call moves at most kDrainBatch rows and returns how many it moved, so the loop below
        // runs until a call returns 0.
        EXPECT_EQ(display.Drain(queue, ring), std::min(burst, RAZDisplay::kDrainBatch));
        while (display.Drain(queue, ring) > 0) {
        }
        EXPECT_EQ(queue.GetCount(), 0);
        // Trade j sits at position j mod n (ring position j); the position
        // after the newest is the separator.
        const std::vector<int>& order = display.GetOrder();
        const int separator = burst % n;
        EXPECT_EQ(order[static_cast<size_t>(separator)], -1);
        EXPECT_EQ(std::count(order.begin(), order.end(), -1), 1);
        // Only n - 1 trades are still on show, because the separator takes the place of the
        // oldest. For n = 6 and a burst of 8 these are trades 3 to 7, and trade 2 is gone.
        for (int j = burst - n + 1; j < burst; ++j)
            EXPECT_EQ(order[static_cast<size_t>(j % n)], j) << j;
        // Positions run down one grid and then on to the next: with 6 rows, position 8 is column
        // 1, row 2.
        EXPECT_EQ(display.GetWriteColumn(), separator / rows);
        EXPECT_EQ(display.GetWriteRow(), separator % rows);
        EXPECT_EQ(display.GetLastColumn() * rows + display.GetLastRow(), (burst - 1) % n);
    }
    // Three rows or fewer: no separator, every position holds a trade.
    RAZDisplay small;
    small.SetGrids(2, 3);
    ring.Reset(100);
    small.Reset(ring);
    for (int i = 0; i < 8; ++i)
        Trade(0, 60000, 60000, 34200 + i);
    while (small.Drain(queue, ring) > 0) {
    }
    EXPECT_EQ(std::count(small.GetOrder().begin(), small.GetOrder().end(), -1), 0);
    // Six positions and eight trades: trade 6 lands on 6 mod 6 = 0, over trade 0.
    EXPECT_EQ(small.GetOrder()[0], 6);
}

TEST_F(TimeSalesGrid, FillingAfterAResizeKeepsTheNewestTradesAndTheSeparator) {
    queue.Reset(400);
    RAZDisplay display;
    display.SetGrids(2, 6);
    ring.Reset(5);
    display.Fill(2, ring);  // too small for 12 rows: grows to a multiple of 100
    EXPECT_EQ(ring.GetCapacity(), 100);
    for (int i = 0; i < 30; ++i)
        Trade(0, 60000 + i, 60000, 34200 + i);
    while (display.Drain(queue, ring) > 0) {
    }
    // Three grids now: the newest trades laid out again, oldest first.
    display.SetGrids(3, 6);
    // Two grids had 12 positions and three have 18, so the extra rows must come from the ring,
    // which still holds all 30 trades. One position is the separator, the other 17 hold trades.
    display.Fill(2, ring);
    const std::vector<int>& order = display.GetOrder();
    ASSERT_EQ(order.size(), 18u);
    EXPECT_EQ(std::count(order.begin(), order.end(), -1), 1);
    EXPECT_EQ(order[static_cast<size_t>(display.GetWritePosition())], -1);
    // Adding 17 modulo 18 steps back one position without going negative when the write position
    // is 0.
    const int newest = order[static_cast<size_t>((display.GetWritePosition() + 17) % 18)];
    EXPECT_EQ(newest, 29);
}

TEST_F(TimeSalesGrid, Picture) {
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir || !*dir)
        return;  // only when asked
    // Three grids side by side under one parent after a burst.
    queue.Reset(400);
    // The first of the new grids takes over this one's control ID and place under the parent.
    grid.DestroyWindow();
    // Three grids with 2-pixel gaps: the last one ends at 2 * 422 + 420 = 1264, which is this
    // width.
    parent.MoveWindow(0, 0, 3 * kGridWidth + 4, kHeight);
    RAZGridWnd grids[3];
    RAZDisplay display;
    for (int k = 0; k < 3; ++k) {
        grids[k].SetModeData(&settings);
        ASSERT_EQ(grids[k].OnCreateGrid(&parent, CRect(k * (kGridWidth + 2), 0, k * (kGridWidth + 2) + kGridWidth, kHeight),
                                        9032 + k), 0);
        grids[k].SetColorSet(scheme);
        grids[k].SetStockList(&list);
        grids[k].SetRowStore(&ring);
        grids[k].SetRowOrder(&display.GetOrder());
        // The three grids share one ring and one order, so the index is what tells each which
        // stretch of the order to draw.
        grids[k].SetGridIndex(k);
        grids[k].UpdateFonts();
        for (const ColumnSpec& c : kColumns)
            grids[k].AddColumn(c.title, c.width, TRUE, c.kind, c.field);
        grids[k].RefreshLayout();
    }
    // The row count is known only after the grids are laid out, so the display is sized after
    // them. They already hold the address of its order.
    const int rows = grids[0].GetVisibleRowCount();
    display.SetGrids(3, rows);
    ring.Reset(100);
    display.Reset(ring);
    const int prices[] = {60000, 60100, 59900, 60200, 66000, 59800};
    // Half a grid more than fits, so the picture shows the wrap: with 10 rows, 35 trades go into
    // 30 positions and the separator stands at row 5 of the first grid.
    const int burst = 3 * rows + rows / 2;
    // Odd trades cycle through 10000, 9950 and 10050 against 10000, giving unchanged, falling and
    // rising rows. An even trade with i % 6 == 4 costs 66000 and gets that as its limit, for the
    // limit-up colours.
    for (int i = 0; i < burst; ++i)
        Trade(i % 2, i % 2 ? 10000 + 50 * (i % 3) - 50 : prices[i % 6], i % 2 ? 10000 : 60000, 34200 + 7 * i,
              i % 6 == 4 ? 66000 : 0);
    while (display.Drain(queue, ring) > 0) {
    }
    grids[display.GetLastColumn()].SelectRow(display.GetLastRow());
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.m_hWnd, (std::string(dir) + "/timesales-grids.png").c_str()));
    // The grids point at the local display's order, so their windows are closed while it still
    // exists.
    for (RAZGridWnd& g : grids)
        g.DestroyWindow();
}

} // namespace
