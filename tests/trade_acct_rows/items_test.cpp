// The report paint manager (row colours, header cell layout) and the record
// items (number captions, text colours per colour set, symbol clicks, symbol
// sorting).
#include "fixture.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "win32/gdi.h"
#include "win32/winuser.h"

namespace {

// A cell's text is prefix, number and suffix, and a hidden zero drops the whole text: 0 with
// "%.2f" and "%" gives an empty caption, not a lone "%". Other values stay when hiding is on, so
// -5 still shows.
TEST_F(AcctRowsTest, NumberItemsHideZeroAndAddPrefixAndSuffix) {
    // With an empty prefix the 500 row of the table would pass without showing that anything is
    // put in front of the number, so the string has to be there first.
    const CString shares = CStrUtil::LoadResourceString(IDS_ACCT_SHARE_QTY_PREFIX);
    ASSERT_FALSE(shares.IsEmpty());
    struct Case {
        double value;
        const char* format;  // null: the kit's default
        const char* suffix;
        CString prefix;
        bool hideZero;
        CString want;
    };
    // The rounding is that of the given format: -3.456 with "%.2f" becomes -3.46. Without a format
    // the thousands are grouped, 1234567 to 1,234,567.
    const Case cases[] = {
        {0, nullptr, "", "", true, ""},
        {0, nullptr, "", "", false, "0"},
        {-5, nullptr, "", "", true, "-5"},
        {1234567, nullptr, "", "", true, "1,234,567"},
        {500, nullptr, "", shares, false, shares + "500"},
        {12.5, "%.2f", "%", "", true, "12.50%"},
        {-3.456, "%.2f", "%", "", true, "-3.46%"},
        {0, "%.2f", "%", "", true, ""},
    };
    for (const Case& c : cases) {
        CAuthMatchReportRecordItemNumber item =
            c.format ? CAuthMatchReportRecordItemNumber(c.value, c.format, -1, c.suffix, c.prefix)
                     : CAuthMatchReportRecordItemNumber(c.value, -1, c.suffix, c.prefix);
        item.SetHideZero(c.hideZero);
        EXPECT_EQ(item.GetCaption(nullptr), c.want) << c.value << " " << (c.format ? c.format : "");
    }
    // a caption given to the cell is grouped too, and still hidden for zero
    CAuthMatchReportRecordItemNumber price(1085, -1, "", "");
    price.SetCaption("1085.00");
    EXPECT_EQ(price.GetCaption(nullptr), CString("1,085.00"));
    // Hiding goes by the number, not by the caption given before: once the value is 0 the cell is
    // empty, where 1,085.00 stood.
    price.SetValue(0);
    price.SetHideZero(TRUE);
    EXPECT_EQ(price.GetCaption(nullptr), CString());
}

TEST_F(AcctRowsTest, TextItemKeepsAColourPerColourSet) {
    CAuthMatchReportRecordItemText item("台積電", 1085.5);
    EXPECT_DOUBLE_EQ(item.GetValue(), 1085.5);
    // A new item already has two colour entries, both 0, and index 0 is the current one, so the
    // first SetColor below replaces an entry and does not append.
    EXPECT_EQ(item.GetColors(), (std::vector<COLORREF>{0, 0}));
    item.SetColor(RGB(1, 2, 3));  // index 0
    item.SetColorIndex(3);
    item.SetColor(RGB(4, 5, 6));  // grows with zeros up to index 3
    EXPECT_EQ(item.GetColors(), (std::vector<COLORREF>{RGB(1, 2, 3), 0, 0, RGB(4, 5, 6)}));
    item.SetValue(2.0);
    // Setting a number leaves the text alone; the caption checked next is still the one given to
    // the constructor.
    EXPECT_DOUBLE_EQ(item.GetNumberValue(), 2.0);
    EXPECT_EQ(item.GetCaption(nullptr), CString("台積電"));
}

// The cell is drawn by a direct OnDrawCaption call into a memory bitmap, so the pixels can be read
// back without depending on what is visible on the screen.
TEST_F(AcctRowsTest, TextItemDrawsInItsColourAndNeverSelected) {
    CMatchColorSet light(1);
    CSorvikReportPaintManager* pm = CreateControl(400, 120, light);
    ctrl.AddColumn(new CXTPReportColumn(0, "名稱", 200, FALSE));
    auto* rec = new CXTPReportRecord;
    auto* item = new CAuthMatchReportRecordItemText("WWWW");
    rec->AddItem(item);
    ctrl.AddRecord(rec);
    ctrl.Populate();
    CXTPReportRow* row = ctrl.GetRows()->GetAt(0);
    // The row is selected first so that the draw has a selection to drop; the assert makes sure
    // that the later IsSelected check means something.
    row->SetSelected(TRUE);
    ASSERT_TRUE(row->IsSelected());

    CClientDC screen(&ctrl);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 200, 30));
    CBitmap* old = dc.SelectObject(&bmp);
    // Draws the cell with the given colour index and returns the foreground left in the metrics,
    // which OnDrawCaption sets to the colour it used. CLR_NONE skips SetColor: setting a colour at
    // index 7 would grow the list up to that index, and it would no longer be outside.
    auto draw = [&](int colorIndex, COLORREF colour) {
        item->SetColorIndex(colorIndex);
        if (colour != CLR_NONE)
            item->SetColor(colour);
        dc.FillSolidRect(0, 0, 200, 30, RGB(255, 255, 255));
        XTP_REPORTRECORDITEM_DRAWARGS args;
        args.pDC = &dc;
        args.pControl = &ctrl;
        args.pRow = row;
        args.pColumn = ctrl.GetColumns()->GetAt(0);
        args.pItem = item;
        args.rcItem = CRect(0, 0, 200, 30);
        XTP_REPORTRECORDITEM_METRICS m;
        m.pFont = pm->GetTextFont();
        // Blue stands for the colour the row would give; it differs from the item's red, so the
        // result tells which of the two was taken.
        m.clrForeground = RGB(0, 0, 255);
        item->OnDrawCaption(&args, &m);
        return m.clrForeground;
    };
    // the entry of the colour index wins over the metrics colour
    EXPECT_EQ(draw(1, RGB(200, 0, 0)), RGB(200, 0, 0));
    EXPECT_FALSE(row->IsSelected()) << "painting a cell drops the selection of its row";
    bool red = false;
    // One clearly red pixel is enough. The limits leave room for smoothed glyph edges, while the
    // white ground fails on green and blue, and blue text fails on red.
    for (int x = 0; x < 200 && !red; ++x) {
        for (int y = 0; y < 30 && !red; ++y) {
            const COLORREF c = dc.GetPixel(x, y);
            red = GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90;
        }
    }
    EXPECT_TRUE(red) << "the caption is drawn in the item's colour";
    // an index outside the list falls back to the metrics colour
    EXPECT_EQ(draw(7, CLR_NONE), RGB(0, 0, 255));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back before
    // bmp and dc leave scope.
    dc.SelectObject(old);
}

// The item takes the symbol from its tooltip, and the message ends at the view, the parent of the
// control's parent, which copies the text out of wParam.
TEST_F(AcctRowsTest, ClickOnASymbolCellTellsTheView) {
    CMatchColorSet light(1);
    CreateControl(400, 120, light);
    struct Case {
        const char* tooltip;
        bool sends;
    };
    // A full id such as 2330.TW acts as a link; the bare 2330 and an empty tooltip send nothing
    // and keep the arrow.
    const Case cases[] = {{"2330.TW", true}, {"2330", false}, {"", false}};
    for (const Case& c : cases) {
        view.symbols.clear();
        CAuthMatchReportRecordItemText item("台積電");
        item.SetTooltip(c.tooltip);
        XTP_REPORTRECORDITEM_CLICKARGS args;
        args.pControl = &ctrl;
        item.OnClick(&args);
        ASSERT_EQ(view.symbols.size(), c.sends ? 1u : 0u) << c.tooltip;
        if (c.sends) {
            EXPECT_EQ(view.symbols[0], c.tooltip);
        }
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        // The cursor was put back to the arrow just before, as the hand of the first case would
        // otherwise still be set when the next cases expect the arrow.
        item.OnMouseMove(0, CPoint(1, 1), &ctrl);
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, c.sends ? IDC_HAND : IDC_ARROW)) << c.tooltip;
    }
}

// Items a and b share a name but differ in id, so they are ordered; b and c share the id but not
// the name, so they compare equal.
TEST_F(AcctRowsTest, ProductCellsSortBySymbolIdNotByName) {
    CAuthMatchReportRecordItemProdID a("台泥", "1101.TW"), b("台泥", "1102.TW"), c("亞泥", "1102.TW");
    CXTPReportRecordItemText other("1101.TW");
    EXPECT_LT(a.Compare(nullptr, &b), 0);
    EXPECT_GT(b.Compare(nullptr, &a), 0);
    EXPECT_EQ(b.Compare(nullptr, &c), 0);
    EXPECT_GT(a.Compare(nullptr, &other), 0) << "another kind of item compares as the empty id";
    EXPECT_EQ(a.GetCompareKey(), CString("1101.TW"));
    EXPECT_EQ(a.GetCaption(nullptr), CString("台泥"));
}

TEST_F(AcctRowsTest, PaintManagerFillsRowsByParity) {
    CMatchColorSet light(1);
    CreateControl(300, 200, light);
    // A fresh manager replaces the one CreateControl has coloured, because the first check needs
    // row colours that were never set.
    auto* pm = new CSorvikReportPaintManager;
    ctrl.SetPaintManager(pm);
    ctrl.AddColumn(new CXTPReportColumn(0, "序號", 100, FALSE));
    for (const char* t : {"a", "b", "c"}) {
        auto* rec = new CXTPReportRecord;
        rec->AddItem(new CXTPReportRecordItemText(t));
        ctrl.AddRecord(rec);
    }
    ctrl.Populate();

    CClientDC screen(&ctrl);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 20, 10));
    CBitmap* old = dc.SelectObject(&bmp);
    auto fill = [&](CXTPReportRow* row) {
        // The grey ground is none of the row colours set here, so a fill that painted nothing
        // would not pass for one of them.
        dc.FillSolidRect(0, 0, 20, 10, RGB(9, 9, 9));
        pm->FillRow(&dc, row, CRect(0, 0, 20, 10));
        return dc.GetPixel(5, 5);
    };
    // before the window sets them both colours are 0: black rows
    EXPECT_EQ(fill(ctrl.GetRows()->GetAt(0)), RGB(0, 0, 0));
    const auto previous = pm->SetRowColors(RGB(250, 240, 230), RGB(200, 210, 220));
    EXPECT_EQ(previous, std::make_pair(COLORREF(0), COLORREF(0)));
    EXPECT_EQ(fill(ctrl.GetRows()->GetAt(0)), RGB(250, 240, 230)) << "row 0 is even";
    EXPECT_EQ(fill(ctrl.GetRows()->GetAt(1)), RGB(200, 210, 220));
    // The order matters: FillRow leaves the row's colour in m_clrBackground, and the next checks
    // read it. Ending on an odd row would leave (200, 210, 220) there.
    EXPECT_EQ(fill(ctrl.GetRows()->GetAt(2)), RGB(250, 240, 230));
    // the row colour is the background of cells and of the control
    EXPECT_EQ(pm->m_clrBackground.GetValue(), RGB(250, 240, 230));
    EXPECT_EQ(pm->GetControlBackColor(nullptr), RGB(250, 240, 230));
    // -1: the standard item background
    pm->SetRowColors(XTP_REPORT_COLOR_DEFAULT, RGB(1, 2, 3));
    EXPECT_EQ(fill(ctrl.GetRows()->GetAt(0)), pm->m_clrBackground.GetStandardColor());
    // a row without an index: the control background, nothing changed
    pm->SetRowColors(RGB(10, 20, 30), RGB(1, 2, 3));
    // This fill puts the odd colour (1, 2, 3) into the background; the null row then paints with
    // that and not with the even colour (10, 20, 30).
    fill(ctrl.GetRows()->GetAt(1));
    EXPECT_EQ(fill(nullptr), RGB(1, 2, 3));
    EXPECT_EQ(pm->m_clrBackground.GetValue(), RGB(1, 2, 3));
    dc.SelectObject(old);
}

TEST_F(AcctRowsTest, HeaderCellLayout) {
    CMatchColorSet light(1);
    CSorvikReportPaintManager* pm = CreateControl(600, 100, light);
    auto* centred = ctrl.AddColumn(new CXTPReportColumn(0, "價格", 200, FALSE));
    centred->SetHeaderAlignment(DT_CENTER);
    auto* right = ctrl.AddColumn(new CXTPReportColumn(1, "數量", 200, FALSE));
    right->SetHeaderAlignment(DT_RIGHT);
    auto* left = ctrl.AddColumn(new CXTPReportColumn(2, "代號", 60, FALSE));
    // The cell is 200 wide and starts at 100, so a position that forgets the cell's left edge
    // shows up at once.
    const CRect cell(100, 0, 300, 24);

    // centred, 40-pixel caption, no icon or triangle: (200 - 46) / 2 from the left
    auto l = pm->LayoutColumn(centred, cell, 40, 0, FALSE);
    // The 46 is the 40-pixel caption plus a 3-pixel margin on each side: 100 + 77 + 3 = 180.
    EXPECT_EQ(l.rcCaption.left, 100 + (200 - 46) / 2 + 3);
    EXPECT_TRUE(l.rcTriangle.IsRectEmpty());
    // right-aligned with a triangle: the caption and the triangle end at the right edge
    l = pm->LayoutColumn(right, cell, 40, 0, TRUE);
    // The triangle takes 27 pixels more: 300 - 73 + 3 = 230 for the caption, and the triangle runs
    // from 280 to 297.
    EXPECT_EQ(l.rcCaption.left, 300 - (40 + 6 + 27) + 3);
    EXPECT_EQ(l.rcTriangle.left, l.rcCaption.left + 40 + 10);
    EXPECT_EQ(l.rcTriangle.right, 300 - 3);
    // an icon goes first and moves the caption
    l = pm->LayoutColumn(left, CRect(0, 0, 200, 24), 40, 16, FALSE);
    EXPECT_EQ(l.rcIcon.left, 0);
    EXPECT_EQ(l.rcCaption.left, 16 + 2 + 3);
    // a narrow sorted column keeps room for the triangle: the caption gives way
    l = pm->LayoutColumn(left, CRect(0, 0, 60, 24), 100, 0, TRUE);
    // Of the 100 pixels the caption asks for, 27 are left once the margins and the triangle's 27
    // are taken from 60.
    EXPECT_EQ(l.nCaptionWidth, 60 - 6 - 27);
    EXPECT_LE(l.rcCaption.right, 3 + 27 + 8);
    EXPECT_GE(l.rcTriangle.Width(), 9) << "the triangle still fits";
    EXPECT_LE(l.rcTriangle.right, 60);
    // without the setting the caption keeps the whole width
    pm->m_bSortTriangleKeepsRoom = FALSE;
    l = pm->LayoutColumn(left, CRect(0, 0, 60, 24), 100, 0, TRUE);
    // The caption now spans the cell less the two margins, 3 to 57, even though the column is
    // sorted.
    EXPECT_EQ(l.rcCaption, CRect(3, 0, 57, 24));
    // captions not following the alignment start at the left
    pm->m_bColumnCaptionAlign = FALSE;
    l = pm->LayoutColumn(centred, cell, 40, 0, FALSE);
    // The same cell gave 180 while the alignment was followed; now it is the left edge plus the
    // margin, 100 + 3.
    EXPECT_EQ(l.rcCaption.left, 103);
}

} // namespace
