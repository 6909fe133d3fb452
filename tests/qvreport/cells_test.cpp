// Cells, pickers and the row base: number texts, typed numbers, price steps,
// rising and falling colours, drop lists, the ladder's cells and totals.
#include "fixture.h"

#include <cmath>

using namespace orderrows;

// A decimals value of -1 asks for as many decimals as the value needs: 0.125 stays "0.125" and 18
// gets no point at all.
struct FormatCase {
    double value;
    int decimals;
    BOOL group;
    const char* text;
};

class NumberText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberText, IsFormatted) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(DatFormatNumber(c.value, c.decimals, c.group), c.text);
}

// The cases sit on the edges: 999 and 1000 lie on either side of the first thousands comma, and
// -0.0001 rounds to zero at two decimals, where the minus sign must go too.
INSTANTIATE_TEST_SUITE_P(Cases, NumberText,
                         ::testing::Values(FormatCase{612, 2, FALSE, "612.00"}, FormatCase{612.5, 1, FALSE, "612.5"},
                                           FormatCase{1234567, 0, TRUE, "1,234,567"},
                                           FormatCase{-1234.5, 2, TRUE, "-1,234.50"}, FormatCase{999, 0, TRUE, "999"},
                                           FormatCase{0.125, -1, FALSE, "0.125"}, FormatCase{18, -1, FALSE, "18"},
                                           FormatCase{-0.0001, 2, FALSE, "0.00"}, FormatCase{1000, 0, TRUE, "1,000"}));

struct ParseCase {
    const char* text;
    BOOL ok;
    double value;
};

class TypedNumber : public ::testing::TestWithParam<ParseCase> {};

TEST_P(TypedNumber, IsReadOrRefused) {
    const ParseCase& c = GetParam();
    // -7 marks an untouched result. A minus sign is refused, so no accepted text could yield it,
    // and finding it afterwards proves that a refused text leaves the caller's variable alone.
    double v = -7;
    EXPECT_EQ(DatParseNumber(c.text, &v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7);
}

// Outer blanks and thousands commas are accepted, so " 1,000 " reads as 1000. Signs, exponents,
// trailing letters and the word nan are refused, even though the C library's strtod would take
// some of them.
INSTANTIATE_TEST_SUITE_P(Cases, TypedNumber,
                         ::testing::Values(ParseCase{"612.5", TRUE, 612.5}, ParseCase{" 1,000 ", TRUE, 1000},
                                           ParseCase{"10", TRUE, 10}, ParseCase{"", FALSE, 0}, ParseCase{".", FALSE, 0},
                                           ParseCase{"1.2.3", FALSE, 0}, ParseCase{"-5", FALSE, 0},
                                           ParseCase{"1e9", FALSE, 0}, ParseCase{"12a", FALSE, 0},
                                           ParseCase{"nan", FALSE, 0}));

TEST(Cells, NumberCellShowsInvalidValuesAsDashesOrNothing) {
    // Prefix and suffix frame the grouped number. They vanish together with it once the value is
    // NAN, so no lone "$" is left beside the dashes.
    CReportRecordItemNumber n(1234.5, 2, "$", " 元", TRUE);
    EXPECT_EQ(n.GetCaption(nullptr), "$1,234.50 元");
    n.SetValue(NAN);
    EXPECT_EQ(n.GetCaption(nullptr), "--");
    n.SetInvalidValueShowSpace(TRUE);
    EXPECT_EQ(n.GetCaption(nullptr), "");
    // Zero is a valid value: it is formatted in full, even with the flag set that blanks invalid
    // ones.
    n.SetValue(0);
    EXPECT_EQ(n.GetCaption(nullptr), "$0.00 元");
    // Trimming drops the trailing zeros; without it the same 12.5 shows four decimals.
    CQuickRecordItemNumber q(12.5, TRUE);
    EXPECT_EQ(q.GetCaption(nullptr), "12.5");
    q.SetTrimValue(FALSE);
    EXPECT_EQ(q.GetCaption(nullptr), "12.5000");
    CReportRecordItemProdID id("2330", "台積電");
    EXPECT_EQ(id.GetCaption(nullptr), "2330 台積電");
}

TEST(Cells, TypedTextThatIsNoNumberKeepsTheValue) {
    CDatRecItemComboSpin spin(10, 0, 4);
    // The text is refused as a whole. Reading only the leading digits would have set the value to
    // 12.
    spin.OnEditChanged(nullptr, "12x");
    EXPECT_EQ(spin.GetValue(), 10);
    spin.OnEditChanged(nullptr, "15");
    EXPECT_EQ(spin.GetValue(), 15);
    EXPECT_EQ(spin.GetCaption(nullptr), "15");
    // A disabled cell ignores even a well-formed number, so the 15 from the last accepted edit
    // remains.
    spin.Enable(FALSE);
    spin.OnEditChanged(nullptr, "20");
    EXPECT_EQ(spin.GetValue(), 15);
}

TEST(Cells, DropListKeepsToItsChoices) {
    // The selection is given before any choice exists; the caption is right only because the data
    // value is matched against the choices added afterwards.
    CDatRecItemComboCond cond('R');
    cond.AddChoice("ROD", 'R');
    cond.AddChoice("IOC", 'I');
    cond.AddChoice("FOK", 'F');
    EXPECT_EQ(cond.GetCaption(nullptr), "ROD");
    // Data that belongs to no choice is refused and the selection stays on 'R', so the cell can't
    // hold a value that the list doesn't offer.
    EXPECT_FALSE(cond.SetSelItemData('X'));
    EXPECT_EQ(cond.GetSelItemData(), static_cast<DWORD_PTR>('R'));
    EXPECT_TRUE(cond.SetSelItemData('F'));
    EXPECT_EQ(cond.GetCaption(nullptr), "FOK");
    // Typed text must match the text of a choice. "nonsense" matches none, so the earlier 'F'
    // survives.
    cond.OnEditChanged(nullptr, "nonsense");
    EXPECT_EQ(cond.GetSelItemData(), static_cast<DWORD_PTR>('F'));
    cond.OnEditChanged(nullptr, "IOC");
    EXPECT_EQ(cond.GetSelItemData(), static_cast<DWORD_PTR>('I'));
}

TEST_F(GridTest, PricePickerStepsByTheTickTable) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    // Taiwan stock ticks: 0.1 from 50 to 100, 0.5 from 100 to 500.
    CDatPricePicker2 picker(&grid, 0);
    CDatRecItemComboSpin cell(100.0, 2);
    // The list runs from high to low: ten steps up, the cell's own price at index 10, then ten
    // steps down, which makes 21 entries.
    ASSERT_TRUE(picker.Fill(nullptr, &cell));
    ASSERT_EQ(picker.GetCount(), 21);
    EXPECT_DOUBLE_EQ(picker.GetValue(0), 105.0);
    // 100 is a band edge, so the step differs by direction: up is 0.5, giving 100.5 and after ten
    // steps 105.0, while down is 0.1, giving 99.9 and finally 99.0.
    EXPECT_DOUBLE_EQ(picker.GetValue(9), 100.5);
    EXPECT_DOUBLE_EQ(picker.GetValue(10), 100.0);
    EXPECT_DOUBLE_EQ(picker.GetValue(11), 99.9);
    EXPECT_DOUBLE_EQ(picker.GetValue(20), 99.0);
    EXPECT_EQ(picker.GetText(9), "100.50");
    // Emerging-market stocks step by the same table.
    CDatPricePicker2 emerging(&grid, 7);
    ASSERT_TRUE(emerging.Fill(nullptr, &cell));
    ASSERT_EQ(emerging.GetCount(), 21);
    EXPECT_DOUBLE_EQ(emerging.GetValue(9), 100.5);
    EXPECT_DOUBLE_EQ(emerging.GetValue(11), 99.9);
    CDatVolPicker vol(&grid, 0, 1);
    ASSERT_TRUE(vol.Fill(nullptr, &cell));
    EXPECT_EQ(vol.GetCount(), 8);
    EXPECT_EQ(vol.GetText(4), "10");
    // No price: nothing to offer.
    CDatRecItemComboSpin empty(0, 2);
    EXPECT_FALSE(picker.Fill(nullptr, &empty));

    // The row's own table, counted from its current price.
    COrderRow row(MakeOrders(1)[0]);
    // Two steps up from 99.9 cross the edge: 0.1 leads to 100.0, then 0.5 leads to 100.5.
    EXPECT_DOUBLE_EQ(row.GetTableValue(2, 1, 0, 99.9), 100.5);
    EXPECT_DOUBLE_EQ(row.GetTableValue(-3, 1, 0, 100.5), 99.8);  // 100.0, 99.9, 99.8
    // The result tells whether the price changed, so setting the same price again gives FALSE. The
    // indexes below count from this 99.9: 100.5 is two steps up, and 99.5 is four steps of 0.1
    // down.
    ASSERT_TRUE(row.SetValidCurPrice(99.9));
    EXPECT_FALSE(row.SetValidCurPrice(99.9));
    EXPECT_EQ(row.GetTableIndex(100.5), 2);
    EXPECT_EQ(row.GetTableIndex(99.5), -4);
}

TEST_F(GridTest, PricesAboveTheReferenceAreRedAndBelowGreen) {
    CDatReportCtrl grid;
    CreateGrid(grid);
    struct Case {
        double price;
        COLORREF colour;
    } cases[] = {{101, RGB(0xE0, 0x1B, 0x1B)}, {99, RGB(0x0A, 0x8A, 0x3A)}, {100, RGB(0x1A, 0x20, 0x2C)}};
    // Each price is compared with a base of 100; the equal one must get the neutral text colour,
    // neither red nor green.
    for (const Case& c : cases) {
        CReportRecordItemNumber n(c.price, 2);
        n.SetUpDownBase(100);
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pControl = &grid;
        XTP_REPORTRECORDITEM_METRICS m;
        n.GetItemMetrics(&args, &m);
        EXPECT_EQ(m.clrForeground, c.colour) << c.price;
    }
    EXPECT_EQ(grid.GetUpColor(), RGB(0xE0, 0x1B, 0x1B));
    EXPECT_EQ(grid.GetDownColor(), RGB(0x0A, 0x8A, 0x3A));
}

TEST(Cells, RowLogAndTexts) {
    OrderFields f = MakeOrders(1)[0];
    COrderRow row(f);
    // Each entry holds the item, whether it goes into the log line, its caption, and a text that
    // GetLog fills in. That is why the vector isn't const.
    std::vector<std::tuple<int, bool, CString, CString>> cols = {
        {kOrderNo, true, "委託書號", ""}, {kPrice, true, "價格", ""}, {kTime, false, "時間", ""}};
    CString line = row.GetLog(cols, nullptr);
    char price[32];
    // Prices are kept in cents, so 61250 would be written as "612.50".
    std::snprintf(price, sizeof price, "%.2f", f.priceCents / 100.0);
    EXPECT_EQ(line, CString("委託書號=") + f.orderNo.c_str() + ", 價格=" + price);
    EXPECT_FALSE(std::get<3>(cols[2]).IsEmpty());  // filled in, though not logged
    EXPECT_EQ(row.GetItemString(nullptr, nullptr, kPrice), price);
    EXPECT_EQ(row.BuySellMode(), static_cast<DWORD>(f.side));
}

TEST(Cells, LadderCellsFollowTheMouseAndTotalsStayInUnits) {
    CQTReportItemText t(RGB(255, 240, 240), RGB(255, 200, 200), TRUE, RGB(0, 0, 255), RGB(0, 0, 0), " ", TRUE);
    t.OnMouseMove(QT_MOUSE_HOVER_ON, CPoint());
    EXPECT_TRUE(t.IsHover());
    t.OnMouseMove(QT_MOUSE_PRESSED, CPoint());
    EXPECT_TRUE(t.IsButtonDown());
    // Release and leaving arrive as flags combined in one call, and both must take effect;
    // handling only one would leave the cell looking pressed or hovered.
    t.OnMouseMove(QT_MOUSE_RELEASED | QT_MOUSE_HOVER_OFF, CPoint());
    EXPECT_FALSE(t.IsButtonDown());
    EXPECT_FALSE(t.IsHover());
    // Hover also follows the rectangle passed here: the 10 by 10 one turns it on and the empty one
    // turns it off.
    t.DrawMoveRect(nullptr, CRect(0, 0, 10, 10), 0);
    EXPECT_TRUE(t.IsHover());
    t.DrawMoveRect(nullptr, CRect(), 1);
    EXPECT_FALSE(t.IsHover());
    // Only the direction is kept, so -5 is read back as -1.
    t.SetPriceUpDown(-5);
    EXPECT_EQ(t.GetPriceUpDown(), -1);

    auto* acts = new CQTActionArgs;
    acts->Add(DAT_ACTION_DELETE, 14, TRUE, 0);
    CQTReportItemButton b(acts);
    b.OnMouseMove(QT_MOUSE_PRESSED, CPoint());
    EXPECT_EQ(b.GetQTActions()->GetAt(0)->nState, 1);
    b.OnMouseMove(QT_MOUSE_RELEASED, CPoint());
    EXPECT_EQ(b.GetQTActions()->GetAt(0)->nState, 0);

    // Cancelled shares leave the quantity, while filled ones stay in it: 5000 - 1000 + 3000 =
    // 7000. The open part also drops the 2000 filled, leaving 5000, and the last call fills
    // exactly that.
    CQTPriceOrder o;
    o.bBuy = TRUE;
    o.Add(5000, 1000, 2000);  // 5 lots in shares, 1 cancelled, 2 filled
    o.Add(3000, 0, 0);
    EXPECT_EQ(o.nQuantity, 7000);
    EXPECT_EQ(o.GetOpen(), 5000);
    EXPECT_TRUE(o.IsOpen());
    o.Add(0, 0, 5000);
    EXPECT_FALSE(o.IsOpen());
}

TEST(Cells, LibrarySettingsAreShared) {
    EXPECT_TRUE(qvReportInit());
    EXPECT_TRUE(IsQvReportInit());
    EXPECT_NE(CRuntimeClass::FromName("CDatRepColPrice"), nullptr);
    QVSetReportConfigUtil(nullptr);
    EXPECT_EQ(QVGetReportConfigUtil(), nullptr);
    ReportSetBrokerType(3);
    EXPECT_EQ(ReportGetBrokerType(), 3);
    // The broker type outlives this test within the process, so it is put back to 0 for the tests
    // that follow.
    ReportSetBrokerType(0);
    // This handle value was never registered with a colour set; the lookup must answer null for
    // it.
    HWND fake = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(GetQvColorSet(fake), nullptr);
}

TEST(Cells, PaintManagerUnderlinesALink) {
    win32ui::EnsureTestApplication();
    CDC mem;
    // A new memory DC holds just a one-pixel monochrome bitmap, so a 32-bit one has to be selected
    // before colours can be drawn and read back.
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(20, 6, 1, 32, nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 20, 6, RGB(255, 255, 255));
    CDatRepPaintMgr pm;
    // Starting at x = 3 with a length of 10, the line covers pixels 3 to 12. Pixel 13 and the row
    // above must keep the white background.
    pm.DrawHorizontalLine(&mem, 3, 4, 10, RGB(0, 0, 255));
    EXPECT_EQ(mem.GetPixel(3, 4), RGB(0, 0, 255));
    EXPECT_EQ(mem.GetPixel(12, 4), RGB(0, 0, 255));
    EXPECT_EQ(mem.GetPixel(13, 4), RGB(255, 255, 255));
    EXPECT_EQ(mem.GetPixel(5, 3), RGB(255, 255, 255));
    // GDI can't delete a bitmap that is still selected into a DC, and bmp is destroyed before mem,
    // so the old bitmap goes back first.
    mem.SelectObject(old);
}
