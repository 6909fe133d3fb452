// The option pane's spread view on the simulated exchange: how it is
// reached, its rows, controls, paging, quote updates and the spread order.
#include "common/base/sysparam.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionorder.h"
#include "panes/option/optionpanewnd.h"
#include "quote/vdapi.h"
#include "qvtrade/order.h"
#include "resources/strings.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Runs the spread view in a real pane on the fixture's simulated exchange. Tests drive it with
// window messages, as a user would, and then read the pane's state.
class SpreadViewTest : public optiontest::OptionFixture {
protected:
    // The settings are filled in through the callback given to MakeTxoPane. Show type 4 is the
    // spread view and 1 the calls and puts; an empty gap text selects the first gap, 1.
    COptionPaneWnd* MakePane(int width, int height, int showType, int spreadType = 1, const char* gap = "") {
        return MakeTxoPane(width, height, {49u, 50u, 48u}, [&](COptionModeData& data) {
            data.m_showType = showType;
            data.m_spreadQuoteType = spreadType;
            data.m_priceGapInfo = gap;
            data.SetCycleMode(0);
        });
    }

    // Updates the grid after the picture is taken, so none of its painting is left pending for the
    // checks that follow.
    void Picture(const char* name) {
        SavePicture(pane->m_hWnd, name, true);
        pane->GetSpreadGrid().UpdateWindow();
    }

    // Sends a button's click command straight to the pane. SendMessage returns only after the pane
    // has handled it, so the result can be checked on the next line.
    void Press(UINT id) { pane->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // atof turns "--" into 0, so a caller must rule out a missing price before using the number.
    static double Num(const CString& s) { return std::atof(s.GetString()); }
};

} // namespace

TEST_F(SpreadViewTest, MenuItemSwitchesTheTQuoteToTheSpreadGridAndBack) {
    ASSERT_NE(MakePane(1300, 700, 1), nullptr);
    // The pane menu offers the spread view under what is shown.
    std::unique_ptr<CMenu> menu = pane->BuildPaneMenu();
    ASSERT_NE(menu, nullptr);
    CString item;
    // GetMenuString returns the length of the text, so a value above 0 means that the first
    // submenu has the item.
    EXPECT_GT(menu->GetSubMenu(0)->GetMenuString(COptionPaneWnd::kCmdShowSpread, item, MF_BYCOMMAND), 0);
    EXPECT_FALSE(Shown(pane->GetSpreadGrid()));
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
    EXPECT_EQ(pane->GetShowType(), 4);
    // The switch is written to the pane's settings as well as its state, so the chosen view is
    // kept with them.
    EXPECT_EQ(pane->GetSettings()->m_showType, 4);
    EXPECT_TRUE(Shown(pane->GetSpreadGrid()));
    EXPECT_FALSE(Shown(pane->GetGrid(TRUE)));
    EXPECT_FALSE(Shown(pane->GetGrid(FALSE)));
    // The two views have separate month combos: the one of the T-quote goes, and the one that
    // belongs to the spread grid appears.
    EXPECT_FALSE(Shown(pane->GetMonthCombo()));
    EXPECT_TRUE(Shown(pane->GetGapCombo()));
    EXPECT_TRUE(Shown(pane->GetSpreadMonthCombo()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Shown(pane->GetSpreadButton(i))) << i;
    ASSERT_GT(pane->GetSpreadRows().size(), 50u);
    // Back to calls and puts: the spread controls go.
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
    EXPECT_EQ(pane->GetShowType(), 1);
    EXPECT_FALSE(Shown(pane->GetSpreadGrid()));
    EXPECT_FALSE(Shown(pane->GetGapCombo()));
    EXPECT_FALSE(Shown(pane->GetSpreadButton(0)));
    EXPECT_TRUE(Shown(pane->GetGrid(TRUE)));
    // Leaving the view drops the rows too, so code that runs in the T-quote must not count on
    // finding any.
    EXPECT_TRUE(pane->GetSpreadRows().empty());
}

TEST_F(SpreadViewTest, RowsPairTheMonthsCallsWithValuesFromTheirQuotes) {
    ASSERT_NE(MakePane(1300, 700, 4, 1, "2"), nullptr);
    const auto& rows = pane->GetSpreadRows();
    ASSERT_GT(rows.size(), 10u);
    const COptionRowSet* set = pane->GetRowSet();
    ASSERT_NE(set, nullptr);
    // Gap 2: leg 2 is the call two strikes on.
    EXPECT_EQ(pane->GetGapCombo().GetCurSel(), 1);
    // Row 5 must hold calls 5 and 7 of the same row set. The strike comparison below also shows
    // that the calls run upward, which makes leg 1 the lower strike.
    const COptionSpreadRow& r = rows[5];
    EXPECT_EQ(r.texts[0], CString(set->arrCalls[5]->szSymbolID));
    EXPECT_EQ(r.texts[1], CString(set->arrCalls[7]->szSymbolID));
    EXPECT_LT(set->arrCalls[5]->Strike(), set->arrCalls[7]->Strike());
    // The rows on show carry the legs' quotes: leg 2 bid less leg 1 ask.
    const COptionSpreadRow& top = pane->GetSpreadGrid().GetRows()[static_cast<size_t>(pane->GetSpreadTop())];
    // Looks the legs up by the ids in the row itself; the pool must already hold a key for both,
    // because their quotes feed the cells.
    CStockKey* k1 = pane->GetContractPool().GetPoolStockKey(top.texts[0].GetString());
    CStockKey* k2 = pane->GetContractPool().GetPoolStockKey(top.texts[1].GetString());
    ASSERT_NE(k1, nullptr);
    ASSERT_NE(k2, nullptr);
    CString a1, b2;
    // Field 50 is the ask that cell 6 shows for leg 1, and field 49 the bid that cell 10 shows for
    // leg 2.
    k1->GetFieldString(50, a1, 0);
    k2->GetFieldString(49, b2, 0);
    // A missing price would count as 0 in Num and could make the difference agree by accident.
    ASSERT_NE(a1, "--");
    ASSERT_NE(b2, "--");
    // The cell text is rounded to two decimals, so the comparison allows half of the last digit.
    EXPECT_NEAR(Num(top.cells[0].text), Num(b2) - Num(a1), 0.005);
    EXPECT_EQ(top.cells[6].text, a1);
    EXPECT_EQ(top.cells[10].text, b2);
    Picture("option_spread_bull_calls");
}

TEST_F(SpreadViewTest, ButtonsAndGapComboRebuildTheRowsAndAreKept) {
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    // Taken at the default gap of 1, as the measure for the row count after the gap is changed.
    const size_t gapOne = pane->GetSpreadRows().size();
    ASSERT_GT(gapOne, 3u);
    // Puts, bear spreads: type 4, put legs.
    Press(1107);
    // The two presses act on separate pairs: buttons 0 and 1 choose calls or puts, buttons 2 and 3
    // bull or bear. Together they lead from type 1 to type 4, with buttons 1 and 3 down.
    Press(1109);
    EXPECT_EQ(pane->GetSpreadType(), 4);
    EXPECT_EQ(pane->GetSettings()->m_spreadQuoteType, 4);
    EXPECT_TRUE(pane->GetSpreadButton(1).IsChecked());
    EXPECT_FALSE(pane->GetSpreadButton(0).IsChecked());
    EXPECT_TRUE(pane->GetSpreadButton(3).IsChecked());
    const COptionRowSet* set = pane->GetRowSet();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(pane->GetSpreadRows()[0].texts[0], CString(set->arrPuts[0]->szSymbolID));
    // Item 2 is gap 3. With n strikes there are n - 1 rows at gap 1 and n - 3 at gap 3, which is
    // two fewer, and the first row's second leg moves to put 3.
    Choose(pane->GetGapCombo(), 2);
    EXPECT_EQ(pane->GetSettings()->m_priceGapInfo, "3");
    EXPECT_EQ(pane->GetSpreadRows().size(), gapOne - 2);
    EXPECT_EQ(pane->GetSpreadRows()[0].texts[1], CString(set->arrPuts[3]->szSymbolID));
    Picture("option_spread_bear_puts");
}

TEST_F(SpreadViewTest, MonthComboInTheHeaderChoosesTheMonth) {
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    CQVCustomizeComboBox& months = pane->GetSpreadMonthCombo();
    // The test chooses item 1, so there must be at least two months.
    ASSERT_GE(months.GetCount(), 2);
    // The combo stands in the grid's header, over the two strike columns.
    CRect combo = ChildRect(pane->GetSpreadGrid(), months);
    EXPECT_LT(combo.bottom, pane->GetSpreadGrid().GetHeaderBandHeight() + 1);
    // A copy, not a reference, because choosing another month rebuilds the rows.
    const CString before = pane->GetSpreadRows()[0].texts[0];
    CString label;
    months.GetLBText(1, label);
    // SetCurSel sends no notification by itself, so the message that a user's choice would cause
    // is sent by hand. It goes to the grid, which is the combo's parent and has to pass it on to
    // the pane.
    months.SetCurSel(1);
    pane->GetSpreadGrid().SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kSpreadMonthComboId, CBN_SELENDOK),
                                      reinterpret_cast<LPARAM>(months.m_hWnd));
    // The month is compared by its label, so the combo's item and the pane's chosen group must
    // mean the same series.
    EXPECT_EQ(pane->GetSeries().MonthAt(pane->GetGroupSel())->Label(), label);
    ASSERT_FALSE(pane->GetSpreadRows().empty());
    EXPECT_NE(pane->GetSpreadRows()[0].texts[0], before);
    EXPECT_EQ(months.GetCurSel(), 1);
}

TEST_F(SpreadViewTest, ScrollingSubscribesThePageAndAQuoteRepaintsItsRows) {
    ASSERT_NE(MakePane(1100, 400, 4), nullptr);
    const int rows = static_cast<int>(pane->GetSpreadRows().size());
    // Without more rows than fit on a page there would be nothing to scroll.
    ASSERT_GT(rows, pane->GetPageRows());
    // Goes to the top first, so that the page step starts from row 0 wherever the pane opened.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(pane->GetSpreadTop(), 0);
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(pane->GetSpreadTop(), pane->GetPageRows());
    // The pane and the grid each hold a first row. They must agree, or the quotes would be
    // subscribed for other rows than the ones painted.
    EXPECT_EQ(pane->GetSpreadGrid().GetFirstRow(), pane->GetSpreadTop());
    // The page's legs are subscribed and computed.
    const COptionSpreadRow& shown = pane->GetSpreadGrid().GetRows()[static_cast<size_t>(pane->GetSpreadTop())];
    // Leg 2 is the one to check, because it lies further down the chain than the row itself.
    EXPECT_NE(pane->GetContractPool().GetPoolStockKey(shown.texts[1].GetString()), nullptr);
    EXPECT_NE(shown.cells[8].text, "");
    // 0x605 shows "--" until the quotes are read again.
    pane->SendMessage(kMsgPaneReloadQuote, 0, 0);
    // Reading the quotes again must not lose the scroll position, and the new values must be in
    // place by the time the message returns.
    EXPECT_EQ(pane->GetSpreadTop(), pane->GetPageRows());
    EXPECT_NE(pane->GetSpreadGrid().GetRows()[static_cast<size_t>(pane->GetSpreadTop())].cells[8].text, "--");
    // Bottom: the last full page.
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // The last top leaves a full page on show, so it is the row count less the page, not the last
    // row.
    EXPECT_EQ(pane->GetSpreadTop(), rows - pane->GetPageRows());
    Picture("option_spread_scrolled");
}

TEST_F(SpreadViewTest, OrderColumnBuildsATwoLegOrderOnlyWithAPrice) {
    struct Case {
        int type;
        char first, second;
        double price;
    } cases[] = {{1, 'B', 'S', 12.5}, {2, 'S', 'B', -12.5}, {3, 'B', 'S', -12.5}, {4, 'S', 'B', 12.5}};
    // All four types get the same cell text, -12.50. Types 1 and 4 turn its sign round for the
    // order price, types 2 and 3 keep it. The leg sides alternate: buy then sell for 1 and 3, sell
    // then buy for 2 and 4.
    for (const Case& c : cases) {
        COrder order;
        ASSERT_TRUE(optionorder::BuildSpreadOrder("TXO1.TF", TRUE, "TXO2.TF", TRUE, "-12.50", c.type, order));
        EXPECT_EQ(order.DealType, VT_DEAL_OPTION_COMBO);
        EXPECT_EQ(order.StockID, "TXO1.TF");
        EXPECT_EQ(order.Leg2StockID, "TXO2.TF");
        EXPECT_EQ(order.Leg1BS, c.first) << c.type;
        EXPECT_EQ(order.Leg2BS, c.second) << c.type;
        // The order's own side is always that of the second leg in these four types.
        EXPECT_EQ(order.BS, c.second);
        // The price is held as a whole number of millionths. 12.5 is exact in binary, so the cast
        // loses nothing.
        EXPECT_EQ(order.Price.Micros(), static_cast<std::int64_t>(c.price * 1000000)) << c.type;
    }
    // Another type sells call legs and buys put legs.
    COrder mixed;
    // For a type outside 1 to 4 the side comes from the kind of each leg: the call here is sold
    // and the put bought.
    ASSERT_TRUE(optionorder::BuildSpreadOrder("C.TF", TRUE, "P.TF", FALSE, "1", 0, mixed));
    EXPECT_EQ(mixed.Leg1BS, 'S');
    EXPECT_EQ(mixed.Leg2BS, 'B');
    // A cell without a value orders nothing.
    COrder none;
    // On refusal the order is left untouched, which the empty symbol shows, so a caller must test
    // the result before using it.
    EXPECT_FALSE(optionorder::BuildSpreadOrder("C.TF", TRUE, "P.TF", TRUE, "--", 1, none));
    EXPECT_TRUE(none.StockID.IsEmpty());
    // In the pane only the order column of a row with both legs starts one.
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    // Three clicks that must start nothing: a column other than the order column, a row before the
    // first and a row past the last. The row has to be checked before it is used as an index.
    EXPECT_FALSE(optionorder::OrderSpreadFromCell(pane, 0, 4, FALSE));
    EXPECT_FALSE(optionorder::OrderSpreadFromCell(pane, -1, CSpreadQuoteGridWnd::kOrderColumn, FALSE));
    EXPECT_FALSE(optionorder::OrderSpreadFromCell(pane, 100000, CSpreadQuoteGridWnd::kOrderColumn, FALSE));
}

TEST_F(SpreadViewTest, ColumnArrowsPageANarrowGrid) {
    ASSERT_NE(MakePane(520, 500, 4), nullptr);
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    // The pane is so narrow that the last column does not fit, which is what makes the arrows
    // appear.
    ASSERT_FALSE(grid.IsColumnFullyShown(grid.GetColumnCount() - 1));
    // Buttons 0 and 2 are the next and previous arrows that serve the spread grid. Button 1
    // belongs to the put grid and stays hidden.
    COptArrowButton& next = pane->GetArrowButton(0);
    COptArrowButton& prev = pane->GetArrowButton(2);
    EXPECT_TRUE(Shown(next));
    // At the first column only the way forward is open, so the arrow back is shown disabled.
    EXPECT_TRUE(next.IsWindowEnabled());
    EXPECT_FALSE(prev.IsWindowEnabled());
    EXPECT_FALSE(Shown(pane->GetArrowButton(1)));
    // The put grid's arrows do nothing here.
    pane->SendMessage(WM_COMMAND, COptArrowButton::kNextPutId, 0);
    // The command of the put grid's arrow can still arrive while its button is hidden, and it must
    // not move the spread grid.
    EXPECT_EQ(grid.GetScrollColumn(), 0);
    pane->SendMessage(WM_COMMAND, COptArrowButton::kNextCallId, 0);
    EXPECT_EQ(grid.GetScrollColumn(), 1);
    EXPECT_EQ(grid.GetAlignMode(), 2) << "aligned to the right end it scrolls to";
    // Column 0 has left the view, and only now does the arrow back become usable.
    EXPECT_FALSE(grid.IsColumnShown(0));
    EXPECT_TRUE(prev.IsWindowEnabled());
    pane->SendMessage(WM_COMMAND, COptArrowButton::kPrevCallId, 0);
    EXPECT_EQ(grid.GetScrollColumn(), 0);
    EXPECT_EQ(grid.GetAlignMode(), 1);
    Picture("option_spread_narrow");
}

TEST_F(SpreadViewTest, LegQuotesMarkTheirCellsForTwoSeconds) {
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    Settle();
    // Adds up the changed flags, true counting as 1, over every cell of every row, not just the
    // page on show.
    auto marked = [&] {
        int n = 0;
        for (const COptionSpreadRow& r : pane->GetSpreadGrid().GetRows())
            for (const COptionGridCell& c : r.cells) n += c.changed;
        return n;
    };
    int before = 0;
    // Runs the market in steps of 1 and stops at the first marks, so they are still fresh when the
    // timer is tried. The limit of 120 ends the loop if nothing moves.
    for (int s = 0; s < 120 && before == 0; ++s) {
        Run(1);
        before = marked();
    }
    ASSERT_GT(before, 0) << "the market moved some legs";
    // Empties the grid's update region, so that the dirty area found at the end can only come from
    // later changes.
    pane->GetSpreadGrid().UpdateWindow();
    pane->SendMessage(WM_TIMER, COptionPaneWnd::kHighlightTimer, 0);
    EXPECT_EQ(marked(), before) << "a mark stays while it is fresh";
    // Moves the clock past the life of a mark. The timer message alone clears nothing, because its
    // handler goes by the time of each mark.
    win32::Clock::Advance(3000000);
    pane->SendMessage(WM_TIMER, COptionPaneWnd::kHighlightTimer, 0);
    EXPECT_EQ(marked(), 0);
    CRect dirty;
    // Clearing the flags is not enough: the grid must also be marked for painting, or the old
    // background would stay on the screen.
    EXPECT_TRUE(pane->GetSpreadGrid().GetUpdateRect(&dirty));
}

TEST_F(SpreadViewTest, TheSettingsSheetsShowTypeReachesTheSpreadView) {
    ASSERT_NE(MakePane(1300, 700, 1), nullptr);
    COptionModeData edited;
    // Starts from a full copy of the pane's settings, so that applying them changes only the two
    // values set below.
    edited.CopyFrom(*pane->GetSettings());
    edited.m_showType = 4;
    edited.m_spreadQuoteType = 2;
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetShowType(), 4);
    EXPECT_EQ(pane->GetSpreadType(), 2);
    EXPECT_TRUE(Shown(pane->GetSpreadGrid()));
    // Type 2 is the bear spread with calls, hence the first button of one pair and the second of
    // the other.
    EXPECT_TRUE(pane->GetSpreadButton(0).IsChecked());
    EXPECT_TRUE(pane->GetSpreadButton(3).IsChecked());
    ASSERT_FALSE(pane->GetSpreadRows().empty());
    // The rows on show are computed for the new type.
    const COptionSpreadRow& r = pane->GetSpreadGrid().GetRows()[static_cast<size_t>(pane->GetSpreadTop())];
    EXPECT_FALSE(r.cells[8].text.IsEmpty());
    // The same object is applied again with only the show type changed, which must hide the grid
    // as the menu command does.
    edited.m_showType = 2;
    pane->ApplyModeData(&edited);
    EXPECT_EQ(pane->GetShowType(), 2);
    EXPECT_FALSE(Shown(pane->GetSpreadGrid()));
}

TEST_F(SpreadViewTest, TheSimplifiedEditionShowsItsOwnTexts) {
    // Selects the edition for the length of the test. The destructor puts the traditional one back
    // even when an ASSERT returns early, so later tests do not see simplified texts. It has to
    // stand before MakePane, so that the pane is made under the chosen edition.
    struct Edition {
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    CString text;
    pane->GetSpreadButton(2).GetWindowText(text);
    EXPECT_EQ(text, "多头价差");
    Picture("option_spread_bull_calls-cn");
}

TEST(SpreadQuoteGrid, AtTheMoneyStrikesStandOutInTheStrikeColumnsOnly) {
    COptionGridCell cell;
    cell.text = "18000";
    cell.textColor = 21;
    // A cell takes entry 466 only when it is in column 8 or 9, the strike columns, and its text
    // equals the given strike. In the other cases it keeps its own colour, 21. An empty strike,
    // when no row is at the money, matches nothing.
    struct Case {
        int column;
        const char* atm;
        int entry;
    } cases[] = {{8, "18000", 466}, {9, "18000", 466}, {7, "18000", 21}, {10, "18000", 21}, {8, "17950", 21},
                 {8, "", 21}};
    for (const Case& c : cases)
        EXPECT_EQ(CSpreadQuoteGridWnd::TextColourEntry(c.column, cell, c.atm), c.entry) << c.column << " " << c.atm;
}

TEST_F(SpreadViewTest, ThePanePictureHoldsTheGridAndItsControls) {
    ASSERT_NE(MakePane(1100, 500, 4), nullptr);
    Settle();
    CClientDC screen(pane);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 1100, 500));
    CBitmap* old = dc.SelectObject(&bitmap);
    // Fills the bitmap with a colour the pane is not expected to use, so any spot that DrawImage
    // leaves out can be told from a painted one.
    dc.FillSolidRect(0, 0, 1100, 500, RGB(255, 0, 255));
    pane->DrawImage(&dc);
    // The grid's header band and a row stripe are painted where the grid stands.
    CRect grid = ChildRect(pane->GetSpreadGrid());
    // The sample points lie 3 pixels inside the band and the first row, clear of the lines at
    // their edges.
    const COLORREF band = dc.GetPixel(grid.left + 3, grid.top + 3);
    const COLORREF row = dc.GetPixel(grid.left + 3, grid.top + pane->GetSpreadGrid().GetHeaderBandHeight() + 3);
    EXPECT_NE(band, RGB(255, 0, 255));
    EXPECT_NE(row, RGB(255, 0, 255));
    EXPECT_EQ(band, pane->GetColorSet()->GetColor(50));
    // A bitmap cannot be deleted while it is selected into a DC, and this one is destroyed before
    // the DC, so the old one must go back first.
    dc.SelectObject(old);
}

// The spread view has no quote panel: with "ShowQuote" on, the three panel
// windows are hidden, the grid takes the body down to the bottom and the
// splitter band takes no press; back in the T-quote the panel returns.
TEST_F(SpreadViewTest, TheSpreadViewHidesTheQuotePanel) {
    // Set before MakePane, because the setting has to be in the data when the pane is made.
    prepare = [](COptionModeData& d) { d.m_showQuote = 1; };
    ASSERT_NE(MakePane(1300, 800, 4), nullptr);
    // The panel still counts as switched on here; only its windows and the splitter are hidden.
    // That is what lets it return later without the setting being touched.
    ASSERT_TRUE(pane->IsQuotePanelShown());
    EXPECT_FALSE(pane->IsSplitterShown());
    for (CWnd* w : {static_cast<CWnd*>(&pane->GetCallQuotePane()), static_cast<CWnd*>(&pane->GetPutQuotePane()),
                    static_cast<CWnd*>(&pane->GetContractWnd())})
        EXPECT_FALSE(w->GetStyle() & WS_VISIBLE);
    CRect client;
    pane->GetClientRect(&client);
    const CRect grid = ChildRect(pane->GetSpreadGrid());
    EXPECT_GE(grid.bottom, client.bottom - 4);
    EXPECT_GT(pane->GetSpreadGrid().GetPageRows(), 20);
    const CRect band = pane->GetSplitterRect();
    // An empty band has no point to press. If the pane still reports one, a press in its middle
    // must not start a drag.
    if (!band.IsRectEmpty()) {
        const CPoint on = band.CenterPoint();
        pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
        EXPECT_FALSE(pane->IsSplitterPressed());
        // Sends the release as well, so that no half-finished press is left for the rest of the
        // test.
        pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    }
    Picture("option_spread_with_quote_panel");
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
    EXPECT_TRUE(pane->GetCallQuotePane().GetStyle() & WS_VISIBLE);
    // With the T-quote back, the unchanged setting brings the panel and its splitter out again.
    EXPECT_TRUE(pane->IsSplitterShown());
}

// The spread grid's columns keep the widths the pane gives them: a press on a
// column border starts no drag, so the pane holds nothing and a leg's quote
// repaints at once.
TEST_F(SpreadViewTest, AColumnBorderIsNotDraggedAndHoldsNothing) {
    ASSERT_NE(MakePane(1100, 400, 4), nullptr);
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    const CRect cell = grid.GetHeaderCellRect(1);
    ASSERT_FALSE(cell.IsRectEmpty());
    // A point on the right edge of column 1, just above the bottom of the header, where a grid
    // with movable columns would start a resize.
    const CPoint border(cell.right, cell.bottom - 3);
    const int width = grid.GetColumnWidth(1);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border.x, border.y));
    EXPECT_FALSE(pane->IsHoldingUpdates());
    // A drag would capture the mouse, so the missing capture shows that the press was not taken as
    // one.
    EXPECT_NE(CWnd::GetCapture(), &grid);
    // Moves 30 pixels and lets go. Had a drag begun, the width would now differ and could have
    // been stored in the settings.
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border.x + 30, border.y));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(border.x + 30, border.y));
    EXPECT_EQ(grid.GetColumnWidth(1), width);
    // Both outcomes are right: no widths stored at all, or a stored width equal to the one the
    // column had before.
    EXPECT_TRUE(pane->GetSettings()->GetSpreadQuoteGridColWidth().GetSize() == 0 ||
                static_cast<int>(pane->GetSettings()->GetSpreadQuoteGridColWidth()[1]) == width);
    // A leg's quote is not owed to a later repaint.
    const COptionSpreadRow& row = grid.GetRows()[static_cast<size_t>(pane->GetSpreadTop())];
    char record[64] = {};
    // The notice carries a record that begins with the symbol. At most 19 characters go into a
    // zeroed buffer of 64, so the text always ends in a zero.
    std::strncpy(record, row.texts[1].GetString(), 19);
    pane->OnQuoteNotify(VDS_QUOTE_TICK, reinterpret_cast<LPARAM>(record));
    // While updates are held, a quote would only set this flag and wait. It must be clear, which
    // means that the quote was dealt with at once.
    EXPECT_FALSE(pane->IsRefreshPending());
}

// A changed spread cell takes the program's update mark (entry 35) while the
// change background is on, and only a frame in entry 60 while it is off.
TEST_F(SpreadViewTest, AChangedCellTakesTheUpdateMarkOrAFrame) {
    ASSERT_NE(MakePane(1300, 700, 4), nullptr);
    Settle();
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    ASSERT_FALSE(grid.GetRows().empty());
    const int column = 7;
    const int index = grid.GetFirstRow();
    ASSERT_LT(index, static_cast<int>(grid.GetRows().size()));
    // Works on a copy, which count hands back through SetCell with the flag it wants to try. The
    // fixed text keeps the glyphs the same in every picture.
    COptionGridCell cell = grid.GetRows()[static_cast<size_t>(index)].cells[column];
    cell.text = "12.5";
    // GetCellRect counts rows from the top of the view, while SetCell takes the index in the whole
    // list. Row 0 here is therefore the row called index.
    const CRect box = grid.GetCellRect(0, column);
    ASSERT_FALSE(box.IsRectEmpty());
    CColorSet* colours = pane->GetColorSet();
    ASSERT_NE(colours, nullptr);
    CRect client;
    grid.GetClientRect(&client);
    CClientDC screen(&grid);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    // Paints the whole grid into the bitmap with the given flag and setting, then counts the
    // pixels inside the cell that have exactly the colour of the entry.
    auto count = [&](bool changed, BYTE background, int entry) {
        cell.changed = changed;
        grid.SetCell(index, column, cell);
        g_pSysParam->SetShowDataUpdateBkClr(background);
        grid.Paint(&mem, client);
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (mem.GetPixel(x, y) == colours->GetColor(entry)) ++n;
        return n;
    };
    // The setting is global to the program, so it is remembered here and put back below, or the
    // tests that follow would run with the background off.
    const BYTE kept = g_pSysParam->GetShowDataUpdateBkClr();
    // The base count covers pixels that have this colour without any mark, so that only the
    // increase is judged.
    const int plain = count(false, 1, 35);
    // A filled background must cover more than half of the cell; the rest allows for text and
    // edges.
    EXPECT_GT(count(true, 1, 35), plain + box.Width() * box.Height() / 2) << "the update mark";
    // The allowance is the cell's outline, twice the width plus twice the height: a frame may add
    // that much, a filled background would add far more.
    EXPECT_LT(count(true, 0, 35), plain + box.Width() * 2 + box.Height() * 2) << "no mark with the background off";
    // The frame is compared with the same cell unmarked under the same setting, so glyphs that
    // share its colour cancel out.
    EXPECT_GT(count(true, 0, 60), count(false, 0, 60) + 8) << "a frame round the text";
    g_pSysParam->SetShowDataUpdateBkClr(kept);
    cell.changed = false;
    grid.SetCell(index, column, cell);
    // The old bitmap goes back before the new one is destroyed, since a selected bitmap cannot be
    // deleted.
    mem.SelectObject(old);
}

// The spread view's title controls stay on the title line inside the pane:
// the four buttons, the gap caption and the gap combo, in that order.
TEST_F(SpreadViewTest, TheTitleControlsStayInsideThePane) {
    // From a roomy pane down to one where the controls barely fit. The trace adds the width to
    // each failure message.
    for (int width : {1300, 700, 460}) {
        SCOPED_TRACE(width);
        ASSERT_NE(MakePane(width, 500, 4), nullptr);
        const CRect title = pane->GetTitleRect();
        const CRect frame = pane->GetFrameRect();
        const CRect combo = ChildRect(pane->GetGapCombo());
        const CRect label = pane->GetSpreadLabelRect();
        EXPECT_TRUE(Shown(pane->GetGapCombo()));
        EXPECT_LE(combo.right, frame.right) << "the gap combo ends inside the pane";
        EXPECT_GE(combo.left, label.right) << "after its caption";
        // The order runs from the right: combo after caption, caption after the last button. Each
        // check compares neighbouring edges, so any overlap fails.
        EXPECT_GE(label.left, ChildRect(pane->GetSpreadButton(3)).right);
        EXPECT_GE(ChildRect(pane->GetSpreadButton(0)).left, frame.left);
        // The first button starts where the title ends, so a long title cannot run under the
        // controls.
        EXPECT_GE(ChildRect(pane->GetSpreadButton(0)).left, title.right) << "the quote strip keeps the rest";
        if (width == 460) Picture("option_spread_title_narrow");
        // The fixture holds one pane at a time, so this one goes before the next width is made.
        DropPane();
    }
}

// A spread grid made wide enough for all its columns goes back to the first.
TEST_F(SpreadViewTest, AWiderSpreadGridShowsItsFirstColumnAgain) {
    ASSERT_NE(MakePane(520, 500, 4), nullptr);
    CSpreadQuoteGridWnd& grid = pane->GetSpreadGrid();
    pane->SendMessage(WM_COMMAND, COptArrowButton::kNextCallId, 0);
    // The rest depends on the grid really having been scrolled; otherwise a return to the first
    // column would prove nothing.
    ASSERT_EQ(grid.GetScrollColumn(), 1);
    CRect r;
    grid.GetWindowRect(&r);
    // Ten more pixels are not enough for all the columns, so the scroll position must survive this
    // resize. The alignment is then 3, not the 2 that the arrow step leaves.
    grid.MoveWindow(0, 0, r.Width() + 10, r.Height(), FALSE);
    EXPECT_EQ(grid.GetScrollColumn(), 1) << "still too narrow";
    EXPECT_EQ(grid.GetAlignMode(), 3);
    int total = 0;
    // Adds up every column, including the one scrolled out of view, because the grid returns to
    // column 0 only when all of them fit together.
    for (int c = 0; c < grid.GetColumnCount(); ++c) total += grid.GetColumnWidth(c);
    // The extra 60 pixels leave room beyond the columns, so the grid is clearly wide enough and
    // not just at the limit.
    grid.MoveWindow(0, 0, total + 60, r.Height(), FALSE);
    EXPECT_EQ(grid.GetScrollColumn(), 0);
    EXPECT_EQ(grid.GetAlignMode(), 1);
    EXPECT_TRUE(grid.IsColumnShown(0));
}
