// The option T-quote's geometry on the simulated exchange: the title line
// with the product slot and the two quote strips, the header band, the split
// of the rows into call side, middle column and put side, where the month (or
// strike) choice, the scroll bar and the rotation button stand, the column
// widths of the values on show, and the remembered first row of a series.
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "dizi/fontref.h"
#include "qvstock/qvstock.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

namespace {

class OptionLayoutTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, const std::function<void(COptionModeData&)>& more = {},
                             std::initializer_list<UINT> columns = {49u, 50u, 48u, 78u, 52u, 114u, 151u}) {
        return MakeTxoPane(width, height, columns, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            if (more) more(data);
        });
    }

    CRect ItemRect(UINT id) {
        CWnd* wnd = pane->GetDlgItem(static_cast<int>(id));
        return wnd ? ChildRect(*wnd) : CRect();
    }

    int DigitWidth(const CString& text) {
        return pane->GetDigitFont()->CalcTextSizeCached(nullptr, text).cx;
    }
};

} // namespace

TEST_F(OptionLayoutTest, TitleBandAndSidesShareTheWidth) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    // The product combo fills the first 160-pixel slot; the title follows it.
    ASSERT_TRUE(Shown(pane->GetProductCombo()));
    const CRect product = ChildRect(pane->GetProductCombo());
    const CRect title = pane->GetTitleRect();
    EXPECT_EQ(product.left, 4);
    EXPECT_EQ(product.Width(), 160);
    EXPECT_EQ(title.left, pane->GetFrameRect().left + 165);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(pane->GetFrameRect().left, client.left + 1);
    EXPECT_EQ(pane->GetFrameRect().right, client.right - 1);
    EXPECT_EQ(pane->GetFrameRect().bottom, pane->GetBodyRect().bottom + 1);

    // The index strip is as wide as its quote; the futures stand centred in
    // what it leaves of the title.
    CStockKey* spot = pane->GetMainPool().GetPoolStockKey(pane->GetSpotID().GetString());
    CStockKey* futures = pane->GetMainPool().GetPoolStockKey(pane->GetFuturesID().GetString());
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(futures, nullptr);
    const CRect spotStrip = pane->GetSpotQuoteRect();
    EXPECT_EQ(spotStrip.left, title.left);
    EXPECT_EQ(spotStrip.Width(), pane->MeasureQuoteStrip(spot));
    const CRect futuresStrip = pane->GetFuturesQuoteRect();
    EXPECT_EQ(futuresStrip.left,
              spotStrip.right + (title.Width() - spotStrip.Width() - pane->MeasureQuoteStrip(futures)) / 2);
    EXPECT_EQ(futuresStrip.right, title.right);
    // The names' hot spots: from a strip's left edge over the name drawn
    // 4 pixels into it.
    CFontRef* larger = pane->GetSettings()->GetLargerFont(0);
    const CRect spotName = pane->HitTestName(CPoint(spotStrip.left + 2, spotStrip.CenterPoint().y));
    EXPECT_EQ(pane->GetHotName(), 1);
    EXPECT_EQ(spotName.left, spotStrip.left);
    EXPECT_EQ(spotName.Width(), 4 + larger->CalcTextSizeCached(nullptr, spot->GetName()).cx + 1);
    EXPECT_TRUE(pane->GetFuturesNameRect().IsRectEmpty());
    pane->HitTestName(CPoint(futuresStrip.left + 2, futuresStrip.CenterPoint().y));
    EXPECT_EQ(pane->GetHotName(), 2);
    EXPECT_EQ(pane->GetFuturesNameRect().left, futuresStrip.left);
    EXPECT_TRUE(pane->GetSpotNameRect().IsRectEmpty());
    EXPECT_TRUE(pane->HitTestName(CPoint(spotStrip.left, title.bottom + 5)).IsRectEmpty());
    EXPECT_EQ(pane->GetHotName(), 0);

    // The rows start under the header band; both sides are equally wide and
    // the middle column takes what is left over.
    const CRect body = pane->GetBodyRect();
    const CRect band = pane->GetHeaderBandRect();
    EXPECT_EQ(band.top, title.bottom);
    EXPECT_EQ(body.top, band.bottom);
    const CRect call = ChildRect(pane->GetGrid(TRUE));
    const CRect put = ChildRect(pane->GetGrid(FALSE));
    const CRect middle = pane->GetMiddleRect();
    EXPECT_EQ(call.Width(), put.Width());
    EXPECT_EQ(call.right, middle.left);
    EXPECT_EQ(middle.right, put.left);
    EXPECT_GE(middle.Width(), pane->GetMiddleWidth());
    EXPECT_LE(middle.Width(), pane->GetMiddleWidth() + 1);

    // The month choice stands in the middle header cell.
    const CRect month = ChildRect(pane->GetMonthCombo());
    const CRect middleHeader = pane->GetMiddleHeaderRect();
    EXPECT_GE(month.left, middleHeader.left);
    EXPECT_LE(month.right, middleHeader.right);
    EXPECT_GE(month.top, middleHeader.top);

    // More rows than fit: the scroll bar runs from the grids' top to the
    // rotation button at the body's foot.
    ASSERT_GT(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    const CRect bar = ItemRect(COptionPaneWnd::kScrollBarId);
    const CRect cycle = ItemRect(COptionPaneWnd::kCycleButtonId);
    EXPECT_EQ(bar.left, body.right - 16);
    EXPECT_EQ(bar.top, call.top);
    EXPECT_EQ(bar.bottom, body.bottom - 16);
    EXPECT_EQ(cycle.left, body.right - 16);
    EXPECT_EQ(cycle.top, body.bottom - 16);
    EXPECT_EQ(cycle.Width(), 16);
    EXPECT_EQ(cycle.Height(), 16);
    EXPECT_EQ(put.right, bar.left);
    SavePicture(pane->m_hWnd, "option_layout_type1", true);
}

TEST_F(OptionLayoutTest, QuotePanelWidensTheFrameMargin) {
    ASSERT_NE(MakePane(1300, 700, [](COptionModeData& d) { d.m_showQuote = 1; }), nullptr);
    CRect client;
    pane->GetClientRect(&client);
    EXPECT_EQ(pane->GetFrameRect().left, client.left + 3);
    EXPECT_EQ(pane->GetFrameRect().top, client.top + 3);
    EXPECT_EQ(pane->GetFrameRect().right, client.right - 3);
    EXPECT_EQ(pane->GetFrameRect().bottom, pane->GetBodyRect().bottom + 1);
}

TEST_F(OptionLayoutTest, ByStrikeTheChoiceStandsOnTheGridsTitleRow) {
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) { d.SetType(2); }), nullptr);
    ASSERT_FALSE(pane->IsTransposed());
    const CRect strike = ChildRect(pane->GetMonthCombo());
    const CRect middle = pane->GetMiddleRect();
    // The caption of the middle header stays free; the combo takes the
    // grids' title row of the middle column.
    EXPECT_GE(strike.top, pane->GetMiddleHeaderRect().bottom);
    EXPECT_EQ(strike.top, pane->GetGridHeaderRect().top + 2);
    EXPECT_GE(strike.left, middle.left);
    EXPECT_LE(strike.right, middle.right);
    // Every month label fits between the row buttons.
    const int buttons = 2 * pane->GetRowButtonWidth();
    for (COptContract* c : pane->GetRowSet()->arrCalls) {
        CString label;
        label.Format("%d/%s", c->key.nYear, c->key.szMonth);
        EXPECT_LE(DigitWidth(label) + buttons, middle.Width()) << label.GetString();
    }
    SavePicture(pane->m_hWnd, "option_layout_by_strike", true);
}

TEST_F(OptionLayoutTest, ValueColumnsFitTheirWidestTextOnShow) {
    ASSERT_NE(MakePane(1300, 500, {}, {49u, 2u, 114u}), nullptr);
    ASSERT_GT(pane->GetVisibleIDs().GetSize(), 0);
    // The names of the contracts on show are wider than any number template.
    const int nameWidth = pane->ValueColumnWidth(2);
    for (INT_PTR i = 0; i < pane->GetVisibleIDs().GetSize(); ++i) {
        CStockKey* key = pane->GetContractPool().GetPoolStockKey(pane->GetVisibleIDs()[i].GetString());
        ASSERT_NE(key, nullptr);
        EXPECT_GE(nameWidth, DigitWidth(key->GetName()) + 4) << key->GetName().GetString();
    }
    EXPECT_GT(nameWidth, DigitWidth("999.99") + 4);
    // Templates by field: the Greeks' four decimals, the derived columns.
    EXPECT_GE(pane->ValueColumnWidth(145), DigitWidth("99.9999") + DigitWidth("0") / 2 + 4);
    EXPECT_GE(pane->ValueColumnWidth(1002), DigitWidth("9999999") + DigitWidth("0") / 2 + 4);
    // A title wider than its values widens the column.
    EXPECT_GE(pane->HeaderTextWidth(114), pane->GetTextFont()->CalcTextSizeCached(nullptr, pane->GetColumnTitle(114)).cx);
}

TEST_F(OptionLayoutTest, ARememberedRowNearTheEndKeepsTheLastPageFull) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    const CString label = pane->GetSeries().MonthAt(0)->Label();
    const int rows = pane->GetRowSet()->GetRowCount();
    DropPane();
    struct Case {
        CString info;
        bool atEnd;
    };
    // Rotation on: the money row is not centred over the remembered row.
    for (const Case& c : {Case{"1," + label + ",1000", true}, Case{"1," + label + "W2,1000", false}}) {
        SCOPED_TRACE(c.info.GetString());
        prepare = [&](COptionModeData& d) {
            d.SetActiveItem("1," + label);
            d.SetScrollPosInfo(c.info);
            d.SetCycleMode(1);
        };
        ASSERT_NE(MakeTxoPane(1300, 500, {49u, 50u, 48u}, [](COptionModeData&) {}), nullptr);
        ASSERT_LT(pane->GetPageRows(), rows);
        if (c.atEnd)
            EXPECT_EQ(pane->GetTopRow(), rows - pane->GetPageRows());
        else
            EXPECT_EQ(pane->GetTopRow(), 0) << "another series' row is not this one's";
        EXPECT_EQ(pane->GetSettings()->GetScrollPosInfo(), "1," + label + "," + std::to_string(pane->GetTopRow()).c_str());
        DropPane();
    }
}

TEST_F(OptionLayoutTest, NewSettingsKeepTheChosenMonth) {
    ASSERT_NE(MakePane(1300, 500), nullptr);
    ASSERT_GE(pane->GetMonthCombo().GetCount(), 2);
    Choose(pane->GetMonthCombo(), 1);
    COptionModeData edited;
    edited.CopyFrom(*pane->GetSettings());
    edited.m_showArbitrage = 1;
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetGroupSel(), 1);
    EXPECT_EQ(pane->GetSettings()->GetActiveItem(), "1," + pane->GetSeries().MonthAt(1)->Label());
    EXPECT_TRUE(pane->IsArbitrage());
}

TEST_F(OptionLayoutTest, RotationTicksWorkOnlyWhenThereIsMoreThanAPage) {
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) { d.SetCycleMode(1); }), nullptr);
    const int page = pane->GetPageRows();
    ASSERT_GT(pane->GetRowSet()->GetRowCount(), page);
    CQVTwoStateBtn& cycle = pane->GetCycleButton();
    EXPECT_TRUE(cycle.IsWindowEnabled());
    EXPECT_EQ(cycle.GetCheck(), 1);
    pane->ScrollToRow(0);
    auto tick = [&] { pane->SendMessage(WM_TIMER, COptionPaneWnd::kRotationTimer, 0); };
    tick();
    EXPECT_EQ(pane->GetTopRow(), page);
    // Under an open menu a tick does nothing.
    pane->SetMenuOpen(TRUE);
    tick();
    EXPECT_EQ(pane->GetTopRow(), page);
    pane->SetMenuOpen(FALSE);

    // Every row on one page (the months of a strike): the button is off and
    // a tick leaves the rows.
    DropPane();
    ASSERT_NE(MakePane(1300, 500, [](COptionModeData& d) {
                  d.SetCycleMode(1);
                  d.SetType(2);
              }),
              nullptr);
    ASSERT_LE(pane->GetRowSet()->GetRowCount(), pane->GetPageRows());
    EXPECT_FALSE(pane->GetCycleButton().IsWindowEnabled());
    EXPECT_EQ(pane->GetCycleButton().GetCheck(), 0);
    tick();
    EXPECT_EQ(pane->GetTopRow(), 0);
}

// The quote grids' column placement: three columns of 100 pixels in a grid
// of a given width, by side, scroll column and alignment mode.
TEST_F(OptionLayoutTest, GridColumnsArePlacedByScrollAlignmentAndSide) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    struct Case {
        const char* what;
        BOOL call;   // the call grid stands against the strikes (both sides shown)
        int width, scroll, mode;
        int left[3], right[3];   // 0, 0: not shown
        BOOL whole[3];
        int first;   // the first shown column after the layout
    };
    const Case cases[] = {
        {"put side from its left", FALSE, 400, 0, 1, {0, 100, 200}, {100, 200, 300}, {TRUE, TRUE, TRUE}, 0},
        {"call side against the strikes", TRUE, 400, 0, 1, {100, 200, 300}, {200, 300, 400}, {TRUE, TRUE, TRUE}, 0},
        {"too narrow: no shift, the last cut at the edge + 1", TRUE, 250, 0, 1, {0, 100, 200}, {100, 200, 251},
         {TRUE, TRUE, FALSE}, 0},
        {"scrolled, mode 1: the rest against the strikes", TRUE, 250, 1, 1, {0, 50, 150}, {0, 150, 250},
         {FALSE, TRUE, TRUE}, 1},
        {"scrolled, mode 3 (a resize's) as mode 1", TRUE, 250, 1, 3, {0, 50, 150}, {0, 150, 250},
         {FALSE, TRUE, TRUE}, 1},
        {"mode 2 with room left: against the right edge from the last column", TRUE, 250, 1, 2, {0, 50, 150},
         {0, 150, 250}, {FALSE, TRUE, TRUE}, 1},
        {"mode 2 with room for all: all of them again", TRUE, 350, 1, 2, {50, 150, 250}, {150, 250, 350},
         {TRUE, TRUE, TRUE}, 0},
        {"mode 2 on the put side with room left: from the strikes", FALSE, 250, 1, 2, {0, 0, 100}, {0, 100, 200},
         {FALSE, TRUE, TRUE}, 1},
        {"mode 2 on the put side with room for all", FALSE, 350, 2, 2, {0, 100, 200}, {100, 200, 300},
         {TRUE, TRUE, TRUE}, 0},
        {"mode 2 while the last is cut: from the scroll column", FALSE, 150, 1, 2, {0, 0, 100}, {0, 100, 151},
         {FALSE, TRUE, FALSE}, 1},
        {"a column ending one pixel past the edge is whole", FALSE, 299, 0, 1, {0, 100, 200}, {100, 200, 300},
         {TRUE, TRUE, TRUE}, 0},
        {"columns after a cut one are not shown", FALSE, 150, 0, 1, {0, 100, 0}, {100, 151, 0}, {TRUE, FALSE, FALSE},
         0},
    };
    CUIntArray ids;
    for (UINT id : {49u, 50u, 48u}) ids.Add(id);
    const std::vector<int> widths = {100, 100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COptionQuoteGridWnd& grid = pane->GetGrid(c.call);
        grid.MoveWindow(0, 0, c.width, 200, FALSE);
        grid.SetColumns(ids, widths);
        grid.SetScrollColumn(c.scroll);
        grid.SetAlignMode(c.mode);
        for (int p = 0; p < 3; ++p) {
            const CRect cell = grid.GetCellRect(-1, p);
            EXPECT_EQ(cell.left, c.left[p]) << "column " << p;
            EXPECT_EQ(cell.right, c.right[p]) << "column " << p;
            EXPECT_EQ(grid.IsColumnFullyShown(p), c.whole[p]) << "column " << p;
        }
        EXPECT_EQ(grid.GetFirstShownColumn(), c.first);
        EXPECT_EQ(grid.GetScrollColumn(), c.first);
    }
    // Columns cut at the right: the last shown is the cut one.
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    EXPECT_EQ(put.GetLastShownColumn(), 1);
}

TEST_F(OptionLayoutTest, AGridGrownToHoldAllItsColumnsGoesBackToTheFirst) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    COptionModeData* s = pane->GetSettings();
    CUIntArray ids;
    for (UINT id : {49u, 50u, 48u}) ids.Add(id);
    COptionQuoteGridWnd& call = pane->GetGrid(TRUE);
    call.MoveWindow(0, 0, 150, 200, FALSE);
    call.SetColumns(ids, {100, 100, 100});
    call.SetScrollColumn(1);
    call.SetAlignMode(2);
    // Still too narrow for all of them: the scroll column stays, mode 3.
    call.MoveWindow(0, 0, 160, 200, FALSE);
    EXPECT_EQ(call.GetAlignMode(), 3);
    EXPECT_EQ(call.GetScrollColumn(), 1);
    EXPECT_EQ(call.GetCellRect(-1, 1).left, 0);
    // Wide enough for all three: the first column again, aligned from the left.
    call.MoveWindow(0, 0, 320, 200, FALSE);
    EXPECT_EQ(call.GetAlignMode(), 1);
    EXPECT_EQ(call.GetScrollColumn(), 0);
    EXPECT_EQ(s->GetFirstCol(), 0) << "the pane keeps the call grid's first column";
    EXPECT_EQ(call.GetCellRect(-1, 0).left, 20);
    EXPECT_TRUE(call.IsColumnFullyShown(0));
    // Nothing on a zero size.
    call.SetScrollColumn(2);
    call.SetAlignMode(2);
    call.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    EXPECT_EQ(call.GetAlignMode(), 2);
    EXPECT_EQ(call.GetScrollColumn(), 2);
    call.ResetScroll();
    EXPECT_EQ(call.GetScrollColumn(), 0);
}

TEST_F(OptionLayoutTest, GridColumnsTakeTheNeededOrTheKeptWidths) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 500), nullptr);
    COptionQuoteGridWnd& put = pane->GetGrid(FALSE);
    CUIntArray ids;
    ids.Add(49);
    ids.Add(50);
    std::vector<int> widths;
    put.SetAutoWidth(FALSE);
    put.SetColumns(ids, {50, 60}, {5, 80});
    put.GetColumnWidths(widths);
    EXPECT_EQ(widths, (std::vector<int>{10, 80})) << "kept widths, none below 10";
    put.SetAutoWidth(TRUE);
    put.SetColumns(ids, {50, 60}, {5, 80});
    put.GetColumnWidths(widths);
    EXPECT_EQ(widths, (std::vector<int>{50, 60}));
    put.SetColumns(ids, {50, 60}, {5});
    EXPECT_EQ(put.GetColumnCount(), 0) << "lists of different lengths";
    put.GetColumnWidths(widths);
    EXPECT_TRUE(widths.empty());
    // Before a grid has a window (no layout yet) a column is whole while it
    // is as wide as its titles and values need.
    COptionQuoteGridWnd unplaced;
    unplaced.SetAutoWidth(FALSE);
    unplaced.SetColumns(ids, {50, 60}, {40, 60});
    EXPECT_FALSE(unplaced.IsColumnFullyShown(0));
    EXPECT_TRUE(unplaced.IsColumnFullyShown(1));
}
