// The five-level best bid/ask table that the extended windows build on: the
// choice between the bar and the text layout, the column widths, the value
// cells' texts and colours, and the cells a double click hits.
#include "tick_pane_fixture.h"
#include "panes/tick/quote/tickbestbuysell.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace ticktest {

// The table over a book the test writes.
class CScriptedBestTableWnd : public CTickBestBuySellWnd {
    DECLARE_DYNCREATE(CScriptedBestTableWnd)
public:
    int ReadField(int field) override {
        auto it = book.find(field);
        return it == book.end() ? kMissing : it->second;
    }
    int ReadFieldString(int field, CString& text) override {
        const int v = ReadField(field);
        if (v == kMissing) text = "--";
        else if (IsPriceField(field) || field == 6) text.Format("%.2f", v / 10000.0);
        else text.Format("%d", v);
        return v;
    }
    void FillBook() {
        book.clear();
        book[6] = 5800000;
        book[10] = 6380000;
        book[11] = 5220000;
        book[12] = '0';
        book[13] = 0;
        book[106] = 1200;
        book[107] = 980;
        for (int n = 1; n <= 5; ++n) {
            book[16 + n] = 5800000 - 5000 * (n - 1);   // 580.00, 579.50, ...
            book[26 + n] = 5805000 + 5000 * (n - 1);   // 580.50, 581.00, ...
            book[21 + n] = 100 * n;
            book[31 + n] = 70 * n;
        }
    }
    std::map<int, int> book;
};
IMPLEMENT_DYNCREATE(CScriptedBestTableWnd, CTickBestBuySellWnd)

class CBestTablePane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CBestTablePane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 30 ? RUNTIME_CLASS(CScriptedBestTableWnd) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CBestTablePane, CTickPaneWnd)

namespace {

class BestTable : public TickPaneFixture {
protected:
    CScriptedBestTableWnd* Open(int width) {
        paneClass = RUNTIME_CLASS(CBestTablePane);
        if (!MakePane("2330.TW", 1, false, width, 300)) return nullptr;
        CUIntArray ids;
        ids.Add(3);
        ids.Add(30);
        pane->GetTickModeData(1)->SetRotatePaneIDs(ids);
        pane->RebuildSubModeList();
        if (!pane->SetSubMode(30)) return nullptr;
        auto* table = dynamic_cast<CScriptedBestTableWnd*>(pane->GetChild(30));
        if (table) table->FillBook();
        return table;
    }
    static void Paint(CTickChildWnd* child) {
        CClientDC screen(child);
        CRect client;
        child->GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()));
        CBitmap* old = dc.SelectObject(&bitmap);
        child->DrawToDC(&dc, 1);
        dc.SelectObject(old);
    }
    static const CTickBestBuySellWnd::PaintedCell& Cell(CTickBestBuySellWnd* w, int field) {
        static const CTickBestBuySellWnd::PaintedCell none;
        const auto* c = w->FindPaintedCell(field);
        EXPECT_NE(c, nullptr) << "field " << field << " was not painted";
        return c ? *c : none;
    }
    static void Picture(CWnd* wnd, const char* name) {
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            win32ui::RenderWindowToPng(wnd->m_hWnd, (std::string(dir) + "/" + name).c_str());
        }
    }
};

// Wide with volumes: six columns, a bar beside each level volume scaled by
// the largest level volume; the totals in brackets; prices coloured against
// the reference and boxed at the limits.
TEST_F(BestTable, AWideTableDrawsBarsAndColoursItsCells) {
    CScriptedBestTableWnd* table = Open(900);
    ASSERT_NE(table, nullptr);
    table->book[18] = 6380000;   // bid level 2 at the rise limit
    table->book[30] = 0;         // ask level 4 without a price
    Paint(table);
    ASSERT_EQ(table->GetLastColumns(), 6);
    ASSERT_EQ(table->GetPaintedBars().size(), 10u);
    for (const auto& bar : table->GetPaintedBars()) EXPECT_EQ(bar.maximum, 500) << bar.field;
    EXPECT_EQ(Cell(table, 106).text, "(1200)");
    EXPECT_EQ(Cell(table, 107).text, "(980)");
    EXPECT_EQ(Cell(table, 17).textEntry, 27) << "at the reference";
    EXPECT_EQ(Cell(table, 19).textEntry, 29) << "below the reference: green";
    EXPECT_EQ(Cell(table, 27).textEntry, 28) << "above the reference: red";
    EXPECT_EQ(Cell(table, 18).backEntry, 31);
    EXPECT_EQ(Cell(table, 18).textEntry, 347);
    EXPECT_EQ(Cell(table, 30).text, "--");
    // The bid bar lies between the bid volume and the bid price, the ask bar
    // between the ask price and the ask volume, 15 pixels after the price.
    const auto& bars = table->GetPaintedBars();
    const auto bidBar = std::find_if(bars.begin(), bars.end(), [](const auto& b) { return b.field == 22; });
    const auto askBar = std::find_if(bars.begin(), bars.end(), [](const auto& b) { return b.field == 32; });
    ASSERT_NE(bidBar, bars.end());
    ASSERT_NE(askBar, bars.end());
    EXPECT_GT(bidBar->rect.left, Cell(table, 22).rect.right);
    EXPECT_EQ(Cell(table, 17).rect.left, bidBar->rect.right + 15);
    EXPECT_EQ(askBar->rect.left, Cell(table, 27).rect.right + 15);
    EXPECT_LT(askBar->rect.right, Cell(table, 32).rect.left);
    Picture(pane, "best-table-bars.png");

    // A double click hits a price cell; one without a price ("--") and a
    // point below the cells hit nothing.
    int field = 0;
    EXPECT_TRUE(table->HitTestCell(Cell(table, 19).rect.CenterPoint(), field));
    EXPECT_EQ(field, 19);
    EXPECT_FALSE(table->HitTestCell(Cell(table, 30).rect.CenterPoint(), field));
    EXPECT_TRUE(table->HitTestCell(Cell(table, 33).rect.CenterPoint(), field));
    EXPECT_EQ(field, 33) << "a volume cell is hit too";
    CRect client;
    table->GetClientRect(&client);
    EXPECT_FALSE(table->HitTestCell(CPoint(client.right - 1, client.bottom - 1), field));
}

// Without any level volume the bars go: four text columns, as wide as the
// widest when the window has room for it; a total of 0 shows "0".
TEST_F(BestTable, WithoutVolumesTheTextTableSpreadsEqualColumns) {
    CScriptedBestTableWnd* table = Open(900);
    ASSERT_NE(table, nullptr);
    for (int f = 22; f <= 26; ++f) table->book[f] = 0;
    for (int f = 32; f <= 36; ++f) table->book[f] = 0;
    table->book[106] = 0;
    Paint(table);
    ASSERT_EQ(table->GetLastColumns(), 4);
    EXPECT_TRUE(table->GetPaintedBars().empty());
    EXPECT_EQ(Cell(table, 106).text, "0");
    EXPECT_EQ(Cell(table, 17).rect.Width(), Cell(table, 27).rect.Width());
    EXPECT_EQ(Cell(table, 106).rect.Width(), Cell(table, 17).rect.Width());
    const int gap = Cell(table, 27).rect.left - Cell(table, 17).rect.right;
    EXPECT_EQ(Cell(table, 17).rect.left - Cell(table, 106).rect.right, gap) << "the gaps share what is left";
    EXPECT_GT(gap, 5);
    Picture(pane, "best-table-text.png");
}

// Narrow: the bars lose a pixel per step until the layout fits or they are
// gone; a table too narrow for bars of 50 pixels falls back to text.
TEST_F(BestTable, ANarrowTableFallsBackToText) {
    CScriptedBestTableWnd* table = Open(260);
    ASSERT_NE(table, nullptr);
    Paint(table);
    EXPECT_EQ(table->GetLastColumns(), 4);
    EXPECT_TRUE(table->GetPaintedBars().empty());
    // Every level still has its four cells.
    for (int n = 1; n <= 5; ++n)
        for (int f : {21 + n, 16 + n, 26 + n, 31 + n}) EXPECT_NE(table->FindPaintedCell(f), nullptr) << f;
}

TEST(BestTableWidths, ShareWidthKeepsWideColumnsAndSharesTheRest) {
    struct Case {
        int available;
        int widths[4];
        int expected[4];
    };
    const Case cases[] = {
        {200, {10, 20, 30, 40}, {50, 50, 50, 50}},      // all within the share
        {200, {90, 20, 30, 10}, {90, 36, 36, 36}},      // one wider: the rest share 110
        {200, {90, 80, 10, 10}, {90, 80, 15, 15}},      // two wider: the rest share 30
        {200, {60, 10, 10, 10}, {60, 46, 46, 46}},      // every narrow column alike
    };
    for (const Case& c : cases) {
        int w[4] = {c.widths[0], c.widths[1], c.widths[2], c.widths[3]};
        EXPECT_TRUE(CTickBestBuySellWnd::ShareWidth(c.available, w, 4));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], c.expected[i]) << c.available << " column " << i;
    }
    int none[1] = {7};
    EXPECT_TRUE(CTickBestBuySellWnd::ShareWidth(100, none, 0));
    EXPECT_EQ(none[0], 7);
}

// A level's volume cell orders at that level's price: bid volumes take the
// bid prices, ask volumes the ask prices; prices and totals stand as they are.
TEST(BestTableOrders, AVolumeCellOrdersAtItsLevelsPrice) {
    const int cases[][2] = {{22, 17}, {26, 21}, {32, 27}, {36, 31}, {17, 17}, {31, 31}, {106, 106}, {107, 107}};
    for (const auto& c : cases) EXPECT_EQ(CTickBestBuySellWnd::GetOrderField(c[0]), c[1]) << c[0];
}

} // namespace
} // namespace ticktest
