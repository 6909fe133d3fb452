// Quote cells of simulated symbols painted into a memory DC: the colours of
// rises and falls, the limit backgrounds, the bars and glyphs, the fitting of
// the text; and, with SORVIK_PICS_DIR set, a picture of a quote grid of 20
// symbols for a person to look at.
#include "app/framemgr/framemgr.h"
#include "common/paint/quotetablemodel.h"
#include "common/stock/stocklist.h"
#include "qvs/qvsapi.h"
#include "quote_market.h"
#include "ridaravir/drawfunc.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <algorithm>
#include <filesystem>
#include <string>

using namespace quotemarket;

namespace {

// The market is built once for the whole suite, since its constructor connects the quote service,
// loads the symbols and runs thirty simulated minutes. The tests therefore share its keys, clock
// and colours, and a change to them would reach the tests that run later. The memory DC is made
// anew for each test.
class QuoteCellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        win32ui::EnsureTestApplication();
        home = new sorvik::test::TempHome;
        // The stock manager keeps its user data in this folder, so the folder has to exist before
        // the market and outlive it.
        market = new QuoteMarket(home->str());
    }
    static void TearDownTestSuite() {
        // The market goes first, because its destructor still shuts down the stock manager that
        // works on the home folder.
        delete market;
        delete home;
        market = nullptr;
        home = nullptr;
    }
    void SetUp() override {
        // The market's constructor cannot return an error; it stops at the first failing step and
        // leaves ok false. This assertion then names the step, and googletest skips the test body,
        // which would otherwise use keys or fonts that were not set up.
        ASSERT_TRUE(market->ok) << market->failure;
        dc = mem.GetDC(200, 40);
        ASSERT_NE(dc, nullptr);
    }
    // Paints one cell on the background and counts the pixels of a colour.
    int PaintAndCount(int row, int field, COLORREF colour, CString* text = nullptr) {
        const CRect cell(0, 0, 120, 20);
        // The DC is reused from call to call, so without this fill the pixels of the previous cell
        // would be counted as well.
        dc->FillSolidRect(&cell, market->scheme.GetColor(CLR_BACKGROUND));
        dc->SetBkMode(TRANSPARENT);
        DrawQuoteFieldCell(market->Cell(dc, row, field, cell, text));
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) n += dc->GetPixel(x, y) == colour;
        // Pixels count on an exact colour match, and the right and bottom edges are exclusive, so
        // at most 120 * 20 = 2400 can be found.
        return n;
    }
    COLORREF Colour(int entry) const { return market->scheme.GetColor(entry); }

    static sorvik::test::TempHome* home;
    static QuoteMarket* market;
    CMemDC mem;
    CDC* dc = nullptr;
};

// Static members need a definition outside the class. They stay null until SetUpTestSuite runs and
// are set back to null after the suite.
sorvik::test::TempHome* QuoteCellTest::home = nullptr;
QuoteMarket* QuoteCellTest::market = nullptr;

TEST_F(QuoteCellTest, RisesAreRedAndFallsGreen) {
    int rises = 0, falls = 0;
    for (int row = 0; row < kSymbols; ++row) {
        CStockKey* key = market->keys[static_cast<size_t>(row)].get();
        const int change = key->GetField(FID_CHANGE);
        // The missing marker is an ordinary int and would be taken for a rise or a fall by the
        // sign checks below.
        ASSERT_NE(change, QV_MISSING) << market->ids[static_cast<size_t>(row)].GetString();
        // The cell is painted twice, once per colour counted. The quotes do not move in between,
        // because the clock is advanced nowhere in this test.
        const int red = PaintAndCount(row, FID_CHANGE, Colour(CLR_RISE));
        const int green = PaintAndCount(row, FID_CHANGE, Colour(CLR_FALL));
        if (change > 0) {
            ++rises;
            EXPECT_GT(red, 0) << row;
            EXPECT_EQ(green, 0) << row;
        } else if (change < 0) {
            ++falls;
            EXPECT_GT(green, 0) << row;
            EXPECT_EQ(red, 0) << row;
        } else {
            // An unchanged price must use neither colour. Counts cannot be negative, so a sum of
            // zero proves both are zero.
            EXPECT_EQ(red + green, 0) << row;
        }
    }
    // The sample holds both directions.
    EXPECT_GT(rises, 0);
    EXPECT_GT(falls, 0);
}

TEST_F(QuoteCellTest, CellTextIsTheKeysFormattedValue) {
    for (int field : kFields) {
        CString drawn;
        // Colour 0 and the returned count do not matter here; the call is made for the text that
        // the painter writes back.
        PaintAndCount(0, field, 0, &drawn);
        CString expected;
        COLORREF colour = 0;
        int value = 0;
        BOOL rule = TRUE;
        // The width of 116 is what the painter has for the text: the cell is 120 wide, and
        // QuoteMarket::Cell takes 2 pixels off each side. A different width could fit the text
        // differently and make the comparison fail.
        GetQuoteCellText(nullptr, dc, 116, market->keys[0].get(), nullptr, &market->ids, market->FontOf(field), 0,
                         field, &expected, &colour, &value, &market->scheme, &rule, -1, TRUE);
        EXPECT_EQ(std::string(drawn), std::string(expected)) << field;
        EXPECT_FALSE(drawn.IsEmpty()) << field;
    }
    CString code;
    PaintAndCount(3, FID_CODE, 0, &code);
    // Row 3 is used because row 0 could not show a painter that ignores the row number and takes
    // the first symbol.
    EXPECT_EQ(code, market->ids[3]);
}

TEST_F(QuoteCellTest, LimitPricesAreDrawnOnTheirBackgrounds) {
    CStockKey* key = market->keys[0].get();
    ASSERT_NE(key->GetField(FID_LIMIT_UP), QV_MISSING);
    const COLORREF upper = Colour(CLR_UPPER_LIMIT_BACK), lower = Colour(CLR_LOWER_LIMIT_BACK);
    // If a limit background equalled the normal one, the fill in PaintAndCount would already
    // produce its pixels and the checks below would prove nothing.
    ASSERT_NE(upper, Colour(CLR_BACKGROUND));
    ASSERT_NE(lower, Colour(CLR_BACKGROUND));
    struct Case {
        int field;
        bool onUpper, onLower;
    };
    // The reference price lies between the two limits, so it serves as the counter-example that
    // must show neither background.
    const Case cases[] = {{FID_LIMIT_UP, true, false}, {FID_LIMIT_DOWN, false, true}, {FID_REF, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(PaintAndCount(0, c.field, upper) > 0, c.onUpper) << c.field;
        EXPECT_EQ(PaintAndCount(0, c.field, lower) > 0, c.onLower) << c.field;
        // The painter leaves the DC as it found it.
        EXPECT_EQ(dc->GetBkMode(), TRANSPARENT) << c.field;
    }
}

TEST_F(QuoteCellTest, ListVariantShowsCodesAndTakesTheColourOverride) {
    std::vector<SymbolInfo> records(2);
    for (int i = 0; i < 2; ++i) {
        records[static_cast<size_t>(i)].exchId = 1;
        std::strncpy(records[static_cast<size_t>(i)].id, market->ids[static_cast<size_t>(i)].GetString(), 19);
    }
    auto* list = new CStockList;
    ASSERT_TRUE(list->SetItemsFromRecords(records.data(), 2));
    const CRect cell(0, 0, 120, 20);
    auto paint = [&](int row, int field, int override, CString* text) {
        dc->FillSolidRect(&cell, Colour(CLR_BACKGROUND));
        dc->SetBkMode(TRANSPARENT);
        QuoteCellPaintAlt c;
        // Cell returns the plain record. Assigning it to the base part fills the shared fields and
        // leaves those of the list variant to be set below.
        static_cast<QuoteCellPaint&>(c) = market->Cell(dc, row, field, cell, text);
        // With the row ids removed, the code can no longer come from them and has to be found
        // through the list.
        c.pRowIds = nullptr;
        c.pRowList = list;
        c.nColorOverride = override;
        DrawQuoteFieldCellAlt(c);
    };
    CString code;
    paint(1, FID_CODE, -1, &code);
    CString expected = market->ids[1];
    // The list variant shows the code without its exchange suffix: an id such as "030001.TW" is
    // cut at the last dot to "030001". The plain variant, checked in
    // CellTextIsTheKeysFormattedValue, shows the id in full.
    expected = expected.Left(expected.ReverseFind('.'));
    EXPECT_EQ(std::string(code), std::string(expected));
    // The volume is drawn flat, or in the override's colour.
    paint(0, FID_TOTAL_VOLUME, CLR_RISE, nullptr);
    int rise = 0;
    for (int x = 0; x < cell.right; ++x)
        for (int y = 0; y < cell.bottom; ++y) rise += dc->GetPixel(x, y) == Colour(CLR_RISE);
    // The volume has no rise colour of its own, so pixels in it must come from the override.
    EXPECT_GT(rise, 0);
    // The list is released after the last paint, since the painted records point to it.
    list->Release();
}

TEST_F(QuoteCellTest, AModelsCellsAreShownAndItsMarksHighlighted) {
    // A model holding row 0 with the price and the total volume.
    CStockkeyPoolMgr pool;
    pool.AddPoolStockKey(market->ids[0]);
    CQuoteTableModel model;
    CStringArray symbols;
    symbols.Add(market->ids[0]);
    CUIntArray rowKeys;
    // This row key is the 0 that FindRow looks up below, and the same 0 is given to Cell as the
    // data row.
    rowKeys.Add(0);
    const int fields[] = {FID_PRICE, FID_TOTAL_VOLUME};
    model.BuildRows(&pool, symbols, fields, 2, rowKeys);
    CQuoteRowData* row = model.FindRow(0);
    ASSERT_NE(row, nullptr);
    // Cells are reached by the position that FindColumn gives for a field, not by the field
    // number. The assertions below keep a negative result from being cast into a huge index.
    const int volume = model.FindColumn(FID_TOTAL_VOLUME), price = model.FindColumn(FID_PRICE);
    ASSERT_GE(volume, 0);
    ASSERT_GE(price, 0);
    // The text is made up, so seeing it in the cell proves that it came from the model and not
    // from the quote.
    row->m_cells[static_cast<size_t>(volume)].m_text = "7654";
    const CRect cell(0, 0, 120, 20);
    auto paint = [&](int field, int style, CString* text) {
        dc->FillSolidRect(&cell, Colour(CLR_BACKGROUND));
        dc->SetBkMode(TRANSPARENT);
        QuoteCellPaint c = market->Cell(dc, 0, field, cell, text);
        c.pModel = &model;
        c.nHighlightStyle = style;
        DrawQuoteFieldCell(c);
    };
    // The model's text is drawn; a field it has no column for reads the key.
    CString drawn;
    paint(FID_TOTAL_VOLUME, 0, &drawn);
    EXPECT_EQ(std::string(drawn), "7654");
    CString high, fromKey;
    paint(FID_HIGH, 0, &high);
    PaintAndCount(0, FID_HIGH, 0, &fromKey);
    EXPECT_EQ(std::string(high), std::string(fromKey));

    // A changed and marked cell: filled in entry 35, or boxed in entry 60.
    auto count = [&](COLORREF colour) {
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x) n += dc->GetPixel(x, y) == colour;
        return n;
    };
    // The filled and the boxed style are told apart by these two colours alone, so they must
    // differ.
    ASSERT_NE(Colour(35), Colour(60));
    paint(FID_PRICE, 0, nullptr);
    EXPECT_EQ(count(Colour(35)), 0) << "not marked";
    // Both flags are set before the next paint. The paint above, made before that, must show no
    // highlight.
    row->m_cells[static_cast<size_t>(price)].m_mark = 1;
    row->m_cells[static_cast<size_t>(price)].m_changed = 1;
    paint(FID_PRICE, 0, nullptr);
    EXPECT_GT(count(Colour(35)), 0);
    paint(FID_PRICE, 1, nullptr);
    // Style 1 must replace the fill by the box and not add the box to it.
    EXPECT_EQ(count(Colour(35)), 0);
    const int box = count(Colour(60));
    EXPECT_GT(box, 0);
    // The box hugs the text at the right, not the whole cell.
    EXPECT_NE(dc->GetPixel(cell.left, cell.top + 10), Colour(60));
}

TEST_F(QuoteCellTest, NothingIsDrawnWithoutDcOrFont) {
    QuoteCellPaint c = market->Cell(dc, 0, FID_PRICE, CRect(0, 0, 100, 20), nullptr);
    // A missing font and then a missing DC: both calls have to return without drawing. No text is
    // passed, so there is nothing else to compare.
    c.pFont = nullptr;
    DrawQuoteFieldCell(c);   // must not crash
    c = market->Cell(nullptr, 0, FID_PRICE, CRect(0, 0, 100, 20), nullptr);
    DrawQuoteFieldCell(c);
    CString text = "unchanged";
    c = market->Cell(dc, 0, FID_PRICE, CRect(0, 0, 100, 20), &text);
    // Here the DC and the font are present and the key is missing. The painter goes on and
    // replaces the text with "--", so a cell without a symbol does not keep old text.
    c.pKey = nullptr;
    DrawQuoteFieldCell(c);
    EXPECT_EQ(std::string(text), "--");
}

TEST_F(QuoteCellTest, ProportionBarSplitsAtTheValue) {
    const COLORREF left = RGB(200, 0, 0), right = RGB(0, 0, 200), frame = RGB(90, 90, 90);
    struct Case {
        const char* name;
        double leftPercent, rightPercent;
        int leftPixels, rightPixels;   // in the bar's middle row
    };
    // Cell 0-106: outer 2-104 (102 wide), parts 3-103.
    const Case cases[] = {
        {"Half", 50.0, 50.0, 50, 50},
        {"AllLeft", 100.0, 0.0, 100, 0},
        {"AllRight", 0.0001, 100.0, 0, 100},
        {"Empty", 0.0, 0.0, 0, 0},
    };
    // The inner part is 100 pixels wide, so a percentage equals its number of pixels: 50.0 gives
    // 50, and 0.0001 is above zero but too small for a single pixel. "Empty" has to stay last,
    // because the check after the loop reads the bar that it leaves in the DC.
    for (const Case& c : cases) {
        // Black is none of the three bar colours, so this wipes out the bar of the previous case.
        dc->FillSolidRect(0, 0, 200, 40, RGB(0, 0, 0));
        DrawProportionBar(dc, CRect(0, 0, 106, 20), left, c.leftPercent, right, c.rightPercent, frame, FALSE);
        int l = 0, r = 0;
        for (int x = 0; x < 106; ++x) {
            l += dc->GetPixel(x, 10) == left;
            r += dc->GetPixel(x, 10) == right;
        }
        EXPECT_EQ(l, c.leftPixels) << c.name;
        EXPECT_EQ(r, c.rightPixels) << c.name;
    }
    // Nothing drawn: the empty bar is filled with the frame colour.
    EXPECT_EQ(dc->GetPixel(50, 10), frame);
}

TEST_F(QuoteCellTest, AtMostTwelveTrendGlyphs) {
    const COLORREF rise = RGB(255, 0, 0);
    // One glyph takes the width of an "s" in the digit font. The cell widths below are multiples
    // of it, so the expected counts do not depend on the font's size.
    const int s = market->digitFont->CalcTextSize(dc, "s").cx;
    ASSERT_GT(s, 0);
    struct Case {
        const char* name;
        int width;
        int glyphs;
    };
    // Twenty glyphs are asked for both times. The wide cell has room for all of them and stops at
    // 12; the narrow one has room for five and a half and must leave out the half.
    const Case cases[] = {{"Wide", 20 * s, 12}, {"Narrow", 5 * s + s / 2, 5}};
    for (const Case& c : cases) {
        dc->FillSolidRect(0, 0, 200, 40, RGB(0, 0, 0));
        CString text = "kept?";
        DrawTickTrendGlyphs(&text, dc, market->digitFont, CRect(0, 0, c.width, 20), CString('U', 20),
                            RGB(1, 1, 1), rise, RGB(0, 255, 0));
        EXPECT_TRUE(text.IsEmpty());
        // Count the glyphs by the columns of steps that hold red.
        int found = 0;
        // A step counts once, however many red pixels it holds. The loop also visits a last,
        // partial step: with a width of 5.5 steps, step 5 is examined too, so a glyph cut in half
        // would raise the count to 6.
        for (int step = 0; step * s < c.width; ++step) {
            bool red = false;
            for (int x = step * s; x < (step + 1) * s && x < c.width; ++x)
                for (int y = 0; y < 20 && !red; ++y) red = dc->GetPixel(x, y) == rise;
            found += red;
        }
        EXPECT_EQ(found, c.glyphs) << c.name;
    }
}

TEST_F(QuoteCellTest, TwoCharacterNamesGetAFullWidthSpace) {
    struct Case {
        const char* name;
        BOOL spacing;
        const char* drawn;
    };
    // The space goes between the two characters of a Chinese name, and only when spacing is on.
    // Three characters stay as they are, and so do two Latin letters.
    const Case cases[] = {
        {"台積", TRUE, "台\u3000積"}, {"台積", FALSE, "台積"}, {"台積電", TRUE, "台積電"}, {"AB", TRUE, "AB"},
    };
    for (const Case& c : cases) {
        CString text = c.name;
        // The function changes the text it is given, so each case starts from a fresh copy of its
        // name.
        DrawSymbolNameText(dc, market->keys[0].get(), FID_NAME, CRect(0, 0, 120, 20), &text, 0, c.spacing);
        EXPECT_EQ(std::string(text), c.drawn) << c.name;
    }
}

TEST_F(QuoteCellTest, RowMarkNeedsAMainFrame) {
    EXPECT_EQ(std::string(GetRowMarkText(nullptr)), "");
}

TEST_F(QuoteCellTest, ExtendedAttributeItemsOnce) {
    CStringArray items;
    // Without a key nothing is added to the list, and the call returns normally.
    GetExtAttrList(nullptr, &items);
    EXPECT_EQ(items.GetSize(), 0);
    // A sector index lists its members.
    SymbolInfo* records = nullptr;
    int count = 0;
    ASSERT_TRUE(market->mgr->GetSymbolListMgr()->GetSymbolInfos(1, 3, &records, &count));
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.emplace_back(records[i].id);
    // The caller owns the record array. The ids are copied out first, because the records are gone
    // after this line.
    delete[] records;
    bool checked = false;
    for (const std::string& id : ids) {
        CStockKey key;
        CString raw;
        // Symbols that cannot be set up or have no value in this field are passed over; the first
        // usable one is tested and ends the loop. If there were none, checked would stay false and
        // the test would fail instead of passing without a comparison.
        if (!key.Setup(id.c_str()) || !key.GetExtAttrField(12, "V1", raw) || raw.IsEmpty()) continue;
        std::vector<std::string> expected;
        std::stringstream in(raw.GetString());
        // The expected list is built here independently of GetExtAttrList: split at commas, drop
        // empty items and keep the first of any duplicates in order. "A,B,,A" gives A and B.
        for (std::string item; std::getline(in, item, ',');)
            if (!item.empty() && std::find(expected.begin(), expected.end(), item) == expected.end())
                expected.push_back(item);
        items.RemoveAll();
        GetExtAttrList(&key, &items);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < items.GetSize(); ++i) got.emplace_back(items[i]);
        EXPECT_EQ(got, expected) << id;
        checked = true;
        break;
    }
    EXPECT_TRUE(checked);
}

// With SORVIK_PICS_DIR set: the quote grid of 20 symbols as a PNG.
TEST_F(QuoteCellTest, PictureOfAQuoteGrid) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    // A variable that is set but empty counts as not set. The test then passes without drawing
    // anything.
    if (!dir || !*dir) return;   // only when asked
    auto* frame = new CFrameMgr;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 900, 500), nullptr, 0));
    // The handle is kept because the frame is destroyed through it at the end, not through the
    // object.
    HWND hFrame = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);   // a hidden grid paints its background only
    QuoteGrid grid(*market);
    grid.AddQuoteColumns();
    int width = 0;
    for (int i = 0; i < grid.GetColumnCount(); ++i) width += grid.GetColumn(i)->width;
    // The height is that of the header and exactly 20 rows, which is what the check of the visible
    // rows below relies on. The columns add up to 844 pixels, less than the frame's 900.
    const int height = grid.GetHeaderHeight() + kSymbols * grid.GetRowHeight();
    ASSERT_TRUE(grid.CreateGrid(frame, CRect(0, 0, width, height), 100));
    grid.SetColorSet(&market->scheme);
    grid.RefreshLayout();
    ASSERT_EQ(grid.GetVisibleRowCount(), kSymbols);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(win32ui::RenderWindowToPng(grid.m_hWnd, (std::string(dir) + "/quote-grid.png").c_str()));
    grid.DestroyWindow();
    ::DestroyWindow(hFrame);
    // Messages left over from destroying the windows are handled here and not in the middle of a
    // later test.
    win32ui::PumpPendingMessages();
}

// The flag handed to the warrant calculator: a warrant whose underlying
// trades on its own exchange is priced as one market without any lookup; an
// underlying on another exchange is not, while the login information holds a
// value for that exchange.
TEST_F(QuoteCellTest, TheWarrantCrossMarketFlag) {
    CStockKey warrant;
    ASSERT_TRUE(warrant.Setup("030001.TW"));
    warrant.UpdateQuote();
    CString underlying;
    quotetable::GetUnderlyingSymbolID(&warrant, underlying, false);
    ASSERT_FALSE(underlying.IsEmpty());
    CStockKey own;
    ASSERT_TRUE(own.Setup(underlying.GetString()));
    EXPECT_TRUE(quotetable::GetWarrantCrossMarketFlag(&warrant, &own));
    // With either key missing the answer is also TRUE, the same as for a single market.
    EXPECT_TRUE(quotetable::GetWarrantCrossMarketFlag(nullptr, &own));
    EXPECT_TRUE(quotetable::GetWarrantCrossMarketFlag(&warrant, nullptr));
    CStockKey abroad;
    ASSERT_TRUE(abroad.Setup("0700.HK"));
    abroad.UpdateQuote();
    // On the same exchange the flag would be TRUE without any lookup, and the login values set
    // below would have no effect on it.
    ASSERT_NE(abroad.GetExchID(), own.GetExchID());
    const std::string exchange = std::to_string(abroad.GetExchID());
    ASSERT_TRUE(QVSSetLoginInfo(28, "0", exchange.c_str()));
    CString vol;
    const BOOL priced = warrant.GetWarrantFieldString(141, &abroad, nullptr, 1, vol) > 0;
    EXPECT_EQ(quotetable::GetWarrantCrossMarketFlag(&warrant, &abroad), priced);
    // The comparison above would also hold if both sides were FALSE, so the result itself is
    // checked as well.
    EXPECT_TRUE(priced) << "the calculator prices the warrant on the other market";
    // The keys stay the same and just the stored value changes from "0" to "1", so the flag
    // turning FALSE can be put down to that value.
    ASSERT_TRUE(QVSSetLoginInfo(28, "1", exchange.c_str()));
    EXPECT_FALSE(quotetable::GetWarrantCrossMarketFlag(&warrant, &abroad));
    // The value is set through a free function and not through the fixture, so "0" is put back for
    // whatever runs afterwards.
    ASSERT_TRUE(QVSSetLoginInfo(28, "0", exchange.c_str()));
}

} // namespace
