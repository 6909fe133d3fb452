// The option T-quote pane on the simulated exchange with a test clock: the
// TXO month it lists, what a quote repaints, page rotation, holding, the
// arbitrage columns and the sort.
#include "app/framemgr/framemgr.h"
#include "common/base/sysparam.h"
#include "common/paint/colorset.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionorder.h"
#include "common/paint/quotetablemodel.h"
#include "qvtrade/order.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "qvstock/store.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "msxml/com.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class OptionPaneTest : public optiontest::OptionFixture {
protected:
    COptionPaneWnd* MakePane(int width, int height, int cycleMode = 0, int arbitrage = 0, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u, 114u, 151u, 141u, 137u}, [&](COptionModeData& data) {
            data.SetCycleMode(cycleMode);
            data.m_showArbitrage = arbitrage;
            data.m_showType = showType;
        });
    }

    void Picture(const char* name) { SavePicture(pane->m_hWnd, name, true); }
};

} // namespace

TEST_F(OptionPaneTest, ShowsAFullTxoMonthCentredOnTheMoney) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    const COptionRowSet* rows = pane->GetRowSet();
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(rows->GetRowCount(), 100) << "the near month lists about a hundred strikes";
    // Strikes rise row by row; each row holds the call and the put of one strike.
    for (int r = 1; r < rows->GetRowCount(); ++r)
        EXPECT_LT(COptionSeries::CompareStrike(rows->arrCalls[r - 1]->key.szStrike, rows->arrCalls[r]->key.szStrike), 0);
    for (int r = 0; r < rows->GetRowCount(); ++r)
        EXPECT_STREQ(rows->arrCalls[r]->key.szStrike, rows->arrPuts[r]->key.szStrike);
    const int atm = pane->GetATMRow();
    ASSERT_GE(atm, 0);
    EXPECT_GE(atm, pane->GetTopRow());
    EXPECT_LT(atm, pane->GetTopRow() + pane->GetPageRows()) << "the money row is on screen";
    EXPECT_FALSE(pane->GetAtTheMoneyStrike().IsEmpty());
    // The engines hold the visible rows' values.
    COptContract* call = pane->GetContract(atm, TRUE);
    ASSERT_NE(call, nullptr);
    CString text;
    pane->GetModel(TRUE)->GetCellText(static_cast<UINT>(call->nIndex), 48, text);
    EXPECT_FALSE(text.IsEmpty());
    Picture("option_tquote_type1");
}

TEST_F(OptionPaneTest, AContractQuoteRepaintsItsRowOnly) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    Settle();
    const int top = pane->GetTopRow();
    const int row = 3;
    COptContract* call = pane->GetContract(top + row, TRUE);
    ASSERT_NE(call, nullptr);
    // A quote notice for that contract, as the quote service sends it.
    char record[64] = {};
    std::strncpy(record, call->szSymbolID, 19);
    pane->OnQuoteNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    CRect dirty;
    ASSERT_TRUE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
    EXPECT_EQ(dirty, pane->GetGrid(TRUE).GetRowRect(row));
    EXPECT_FALSE(pane->GetGrid(FALSE).GetUpdateRect(&dirty)) << "the put side is not repainted";
    Settle();

    // A contract below the visible rows changes nothing on screen.
    COptContract* below = pane->GetContract(top + pane->GetPageRows() + 2, TRUE);
    ASSERT_NE(below, nullptr);
    std::strncpy(record, below->szSymbolID, 19);
    pane->OnQuoteNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    EXPECT_FALSE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
    EXPECT_FALSE(pane->GetGrid(FALSE).GetUpdateRect(&dirty));

    // With a menu open nothing is painted; closing it repaints once and the debt is paid.
    pane->SetMenuOpen(TRUE);
    std::strncpy(record, call->szSymbolID, 19);
    pane->OnQuoteNotify(VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    EXPECT_FALSE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
    EXPECT_TRUE(pane->IsRefreshPending());
    pane->SetMenuOpen(FALSE);
    EXPECT_TRUE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
    EXPECT_FALSE(pane->IsRefreshPending()) << "the pending repaint is cleared once done";
}

TEST_F(OptionPaneTest, RotationWalksThePagesAndReturnsToTheTop) {
    ASSERT_NE(MakePane(1300, 700, 1), nullptr);
    const int rows = pane->GetRowSet()->GetRowCount();
    const int page = pane->GetPageRows();
    ASSERT_GT(page, 0);
    ASSERT_GT(rows, page);
    pane->ScrollToRow(0);
    std::vector<int> tops{pane->GetTopRow()};
    while (tops.size() < 40) {
        pane->RotatePage();
        tops.push_back(pane->GetTopRow());
        if (tops.back() == 0) break;
    }
    ASSERT_EQ(tops.back(), 0) << "the rotation comes back to the top";
    EXPECT_EQ(tops[tops.size() - 2], rows - page) << "the last page is a full page";
    for (size_t i = 1; i + 2 < tops.size(); ++i) EXPECT_EQ(tops[i], tops[i - 1] + page);
}

TEST_F(OptionPaneTest, ArbitrageColumnsAndSort) {
    ASSERT_NE(MakePane(1300, 700, 0, 1), nullptr);
    Run(30);
    ASSERT_TRUE(pane->IsArbitrage());
    const int row = pane->GetATMRow();
    ASSERT_GE(row, 0);
    COptContract* call = pane->GetContract(row, TRUE);
    COptContract* put = pane->GetContract(row, FALSE);
    CStockKey* callKey = pane->GetContractPool().GetPoolStockKey(call->szSymbolID);
    CStockKey* putKey = pane->GetContractPool().GetPoolStockKey(put->szSymbolID);
    ASSERT_NE(callKey, nullptr);
    ASSERT_NE(putKey, nullptr);
    CString ask, bid;
    callKey->GetFieldString(50, ask, 0);
    putKey->GetFieldString(49, bid, 0);
    if (ask != "--" && bid != "--" && !pane->IsAtmContractFlagged()) {
        const double expected = std::atof(call->key.szStrike) + std::atof(ask) - std::atof(bid);
        EXPECT_NEAR(pane->GetArbitrageValue(row, 1000) / 1000, expected, 1e-6);
    }
    // The sort cycle on the call side's bid: descending, ascending, strike order.
    const UINT bidColumn = 0;
    pane->ToggleSortByColumn(1, bidColumn);
    EXPECT_EQ(pane->GetSortState(), 2);
    pane->ToggleSortByColumn(1, bidColumn);
    EXPECT_EQ(pane->GetSortState(), 1);
    pane->ToggleSortByColumn(1, bidColumn);
    EXPECT_EQ(pane->GetSortState(), 0);
    const COptionRowSet* rows = pane->GetRowSet();
    for (int r = 1; r < rows->GetRowCount(); ++r)
        EXPECT_LT(COptionSeries::CompareStrike(rows->arrCalls[r - 1]->key.szStrike, rows->arrCalls[r]->key.szStrike), 0);
    EXPECT_EQ(pane->GetSettings()->GetSortColumn(), 49);
    EXPECT_EQ(pane->GetSettings()->GetAscending(), 0);
    Picture("option_tquote_arbitrage");
}

// A conversion value that just changed is lit with the change background
// while the system shows it, and only boxed in colour 60 while it is off;
// the quote cells box their changes then too.
TEST_F(OptionPaneTest, AChangedDerivedValueIsLitOrBoxedAsTheSystemSays) {
    ASSERT_NE(MakePane(1300, 700, 0, 1), nullptr);
    Run(30);
    ASSERT_TRUE(pane->IsArbitrage());
    ASSERT_NE(g_pSysParam, nullptr);
    COptionQuoteGridWnd& grid = pane->GetGrid(FALSE);
    int position = -1;
    for (int p = 0; p < grid.GetColumnCount() && position < 0; ++p)
        if (grid.GetColumnID(p) == 1001) position = p;
    ASSERT_GE(position, 0);
    int visible = -1;
    for (int v = 0; v < pane->GetVisibleRowCount() && visible < 0; ++v)
        if (pane->GetArbitrageText(pane->GetTopRow() + v, 1001) != "--") visible = v;
    ASSERT_GE(visible, 0) << "a conversion value in view";
    COptContract* put = pane->GetContract(pane->GetTopRow() + visible, FALSE);
    ASSERT_NE(put, nullptr);
    ASSERT_LT(position, COptContract::kValueSlots);
    CColorSet* colours = pane->GetColorSet();
    ASSERT_NE(colours, nullptr);
    const CRect cell = grid.GetCellRect(visible, position);
    ASSERT_FALSE(cell.IsRectEmpty());
    CRect client;
    grid.GetClientRect(&client);
    CClientDC screen(&grid);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    auto count = [&](int entry) {
        grid.Paint(&mem, client);
        int n = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (mem.GetPixel(x, y) == colours->GetColor(entry)) ++n;
        return n;
    };
    const BYTE kept = g_pSysParam->GetShowDataUpdateBkClr();
    const int changed = put->abChanged[position];
    put->abChanged[position] = 0;
    g_pSysParam->SetShowDataUpdateBkClr(1);
    // The program's update mark (entry 35).
    const int plain = count(35);
    put->abChanged[position] = 1;
    g_pSysParam->SetShowDataUpdateBkClr(1);
    EXPECT_GT(count(35), cell.Width() * cell.Height() / 2) << "the cell lit";
    g_pSysParam->SetShowDataUpdateBkClr(0);
    // (the scheme may give the box the change background's colour)
    EXPECT_LT(count(35), plain + cell.Width() * 2 + cell.Height() * 2) << "no change background";
    EXPECT_GT(count(60), 8) << "a box around the value";
    grid.Invalidate(FALSE);
    Picture("option-derived-change-boxed");
    put->abChanged[position] = 0;
    EXPECT_EQ(count(60), 0) << "an unchanged value has no box";
    put->abChanged[position] = changed;
    g_pSysParam->SetShowDataUpdateBkClr(kept);
    mem.SelectObject(old);
}

// A title held down by the mouse is drawn sunken until the button comes up
// (the column sorts at the press); the other titles stay raised.
TEST_F(OptionPaneTest, AHeldTitleIsSunkenUntilReleased) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptionQuoteGridWnd& grid = pane->GetGrid(FALSE);
    ASSERT_GT(grid.GetColumnCount(), 1);
    const CRect title = grid.GetCellRect(-1, 0);
    const CRect other = grid.GetCellRect(-1, 1);
    ASSERT_FALSE(title.IsRectEmpty());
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
    auto topLeft = [&](const CRect& r) {
        grid.Paint(&mem, client);
        return mem.GetPixel(r.left, r.top);
    };
    EXPECT_EQ(topLeft(title), colours->GetColor(52)) << "raised";
    const CPoint at = title.CenterPoint();
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(grid.GetPressedColumn(), 0);
    EXPECT_NE(pane->GetSortState(), 0) << "the press sorts";
    EXPECT_EQ(topLeft(title), colours->GetColor(53)) << "sunken while held";
    EXPECT_EQ(topLeft(other), colours->GetColor(52));
    grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(grid.GetPressedColumn(), -1);
    EXPECT_EQ(topLeft(title), colours->GetColor(52)) << "raised again";
    EXPECT_NE(::GetCapture(), grid.m_hWnd);
    mem.SelectObject(old);
}

TEST_F(OptionPaneTest, CallsOnlySubscribeAndBuildTheCallSide) {
    ASSERT_NE(MakePane(900, 500, 0, 0, 2), nullptr);
    EXPECT_TRUE(pane->GetGrid(TRUE).GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(pane->GetGrid(FALSE).GetStyle() & WS_VISIBLE);
    EXPECT_EQ(pane->GetModel(FALSE), nullptr);
    const int top = pane->GetTopRow();
    COptContract* put = pane->GetContract(top, FALSE);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(pane->GetContractPool().GetPoolStockKey(put->szSymbolID), nullptr) << "puts are not subscribed";
    // Shown alone, the call grid's columns start at its left, beside the strikes.
    COptionQuoteGridWnd& calls = pane->GetGrid(TRUE);
    ASSERT_GT(calls.GetColumnCount(), 0);
    EXPECT_EQ(calls.GetCellRect(0, calls.GetScrollColumn()).left, 0);
    Picture("option_tquote_calls");
}

TEST_F(OptionPaneTest, OrderLegsAndCellsWithoutAnOrder) {
    ASSERT_NE(MakePane(1300, 700, 0, 1), nullptr);
    Run(20);
    const int top = pane->GetTopRow();
    COptContract* call = pane->GetContract(top, TRUE);
    COptContract* put = pane->GetContract(top, FALSE);
    CStockKey* callKey = pane->GetContractPool().GetPoolStockKey(call->szSymbolID);
    CStockKey* putKey = pane->GetContractPool().GetPoolStockKey(put->szSymbolID);
    ASSERT_NE(callKey, nullptr);
    ASSERT_NE(putKey, nullptr);
    COrder callLeg, putLeg;
    // An option leg: deal kind 2 on market 6, at market, never priced.
    ASSERT_TRUE(optionorder::FillOrderLeg(callKey, 'B', 4, "TS1", callLeg));
    EXPECT_EQ(callLeg.DealType, 2);
    EXPECT_EQ(callLeg.MarketNo, 6);
    EXPECT_EQ(callLeg.BS, 'B');
    EXPECT_EQ(callLeg.Vol, 4);
    EXPECT_EQ(callLeg.StockID, CString(call->szSymbolID));
    EXPECT_FALSE(callLeg.ID.IsEmpty());
    EXPECT_FALSE(optionorder::FillOrderLeg(callKey, 'X', 1, "", callLeg));
    EXPECT_FALSE(optionorder::FillOrderLeg(nullptr, 'B', 1, "", callLeg));
    // 1001 buys the call and sells the put; 1003 the other way round.
    CString ask, bid;
    callKey->GetFieldString(50, ask, 0);
    putKey->GetFieldString(49, bid, 0);
    if (ask != "--" && bid != "--") {
        ASSERT_TRUE(optionorder::BuildOptionLegs(callKey, putKey, 1001, 4, "", callLeg, putLeg));
        EXPECT_EQ(callLeg.BS, 'B');
        EXPECT_EQ(putLeg.BS, 'S');
    }
    EXPECT_FALSE(optionorder::BuildOptionLegs(callKey, putKey, 1000, 4, "", callLeg, putLeg));
    // The simulated product names its futures "TXF*1.TF": a conversion cell
    // with a value orders the call, the put (four each: 200 over 50) and
    // the series' month futures; the call grid has no such cell.
    int position = -1;
    for (int p = 0; p < pane->GetGrid(FALSE).GetColumnCount(); ++p)
        if (pane->GetGrid(FALSE).GetColumnID(p) == 1001) position = p;
    ASSERT_GE(position, 0);
    CString symbol;
    UINT field = 0;
    std::vector<std::unique_ptr<COrder>> legs;
    const bool valued = pane->GetArbitrageText(top, 1001) != "--";
    EXPECT_EQ(pane->BuildOrderFromCell(FALSE, 0, position, symbol, field, legs) != FALSE, valued);
    if (valued) {
        ASSERT_EQ(legs.size(), 3u);
        EXPECT_EQ(legs[0]->BS, 'B');
        EXPECT_EQ(legs[1]->BS, 'S');
        EXPECT_EQ(legs[2]->BS, 'S');
        EXPECT_EQ(legs[0]->Vol, 4);
        EXPECT_EQ(legs[2]->Vol, 1);
        EXPECT_EQ(legs[2]->StockID.Left(3), "TXF");
    }
    legs.clear();
    EXPECT_FALSE(pane->BuildOrderFromCell(TRUE, 0, position, symbol, field, legs) && field >= 1000);
    EXPECT_TRUE(legs.empty());
    // A quote column of a quoted contract orders that contract.
    EXPECT_TRUE(pane->BuildOrderFromCell(TRUE, 0, 0, symbol, field, legs) || ask == "--");
    EXPECT_EQ(field, 49u);
}

TEST_F(OptionPaneTest, RememberedSeriesThatNoLongerExistsIsIgnored) {
    ASSERT_NE(MakePane(900, 500), nullptr);
    const CString shown = pane->GetRowSet()->strLabel;
    COptionModeData copy;
    copy.CopyFrom(*pane->GetSettings());
    copy.SetActiveItem("1,2099/01");
    pane->ApplyModeData(&copy);
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_EQ(pane->GetRowSet()->strLabel, shown) << "the default month is shown";
}

TEST_F(OptionPaneTest, HighlightsEndCellByCell) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    Settle();
    // Cells the quotes of the next seconds changed are lit.
    auto litCells = [&](BOOL call) {
        int lit = 0;
        CQuoteTableModel* model = pane->GetModel(call);
        for (int i = 0; i < pane->GetVisibleRowCount(); ++i) {
            COptContract* c = pane->GetContract(pane->GetTopRow() + i, call);
            if (!c || c->nIndex < 0 || !model) continue;
            if (CQuoteRowData* row = model->FindRow(static_cast<UINT>(c->nIndex)))
                for (const CQuoteCellValue& cell : row->m_cells) lit += cell.m_changed;
        }
        return lit;
    };
    int before = 0;
    for (int s = 0; s < 120 && before == 0; ++s) {
        Run(1);
        before = litCells(TRUE) + litCells(FALSE);
    }
    ASSERT_GT(before, 0) << "the market changed some cells";
    Settle();
    // Right away nothing ends.
    pane->ExpireHighlights();
    EXPECT_EQ(litCells(TRUE) + litCells(FALSE), before);
    // Some seconds on (the engine stamps a change a second ahead), every
    // highlight has ended and those cells are repainted.
    win32::Clock::Advance(3000000);
    pane->ExpireHighlights();
    EXPECT_EQ(litCells(TRUE) + litCells(FALSE), 0);
    CRect dirty;
    EXPECT_TRUE(pane->GetGrid(TRUE).GetUpdateRect(&dirty) || pane->GetGrid(FALSE).GetUpdateRect(&dirty));
}

TEST_F(OptionPaneTest, ANewPaneShowsTheFirstListedProduct) {
    record = new CPaneRecord;
    record->SetModeNo(6);
    auto* data = new COptionModeData;
    data->SetInit(1);
    data->Normalize();
    record->AddModeData(data, 6);
    records.push_back(record);
    frame = new CPaneFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 500), host, 1,
                                &records));
    pane = dynamic_cast<COptionPaneWnd*>(frame->GetPaneWnd(0));
    ASSERT_NE(pane, nullptr);
    if (!pane->IsReady()) pane->InitialUpdate();
    EXPECT_EQ(data->GetSymbolID(), CString("TXO"));
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_GT(pane->GetRowSet()->GetRowCount(), 0);
}

// The settings take a symbol only when it is a listed option product, as a
// whole entry of the product list; the test form stores nothing.
TEST_F(OptionPaneTest, SettingsTakeOnlyAListedOptionProduct) {
    CString list;
    ASSERT_TRUE(COptionModeData::GetOptionProductList(list));
    ASSERT_NE(list.Find("TXO,"), -1) << list.GetString();
    COptionModeData data;
    data.SetSymbolID("TXO");
    struct Case {
        const char* id;
        BOOL test;
        BOOL accepted;
        const char* kept;
    };
    const Case cases[] = {
        {"2330.TW", FALSE, FALSE, "TXO"},   // a stock
        {"", FALSE, FALSE, "TXO"},
        {"TX", FALSE, FALSE, "TXO"},        // part of an entry only
        {"TXO", TRUE, TRUE, "TXO"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.SetSymbol(c.id, 0, c.test), c.accepted) << c.id;
        EXPECT_EQ(data.GetSymbolID(), CString(c.kept)) << c.id;
    }
    // A listed product is taken, except in the test form.
    data.SetSymbolID("TEO");
    EXPECT_TRUE(data.SetSymbol("TXO", 0, TRUE));
    EXPECT_EQ(data.GetSymbolID(), CString("TEO")) << "the test form stores nothing";
    EXPECT_TRUE(data.SetSymbol("TXO", 0, FALSE));
    EXPECT_EQ(data.GetSymbolID(), CString("TXO"));
    // An empty record names the first listed product.
    COptionModeData empty;
    CString first;
    EXPECT_TRUE(empty.GetSymbol(first));
    EXPECT_EQ(first, list.Left(list.Find(',')));
}

TEST_F(OptionPaneTest, ProductComboListsAndChoosesTheAllowedProducts) {
    GrantExchange("4");
    AddProduct("電子選擇權", "TEO");
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptionModeData* s = pane->GetSettings();
    CComboBox& combo = pane->GetProductCombo();
    ASSERT_EQ(combo.GetCount(), 2);
    EXPECT_TRUE(Shown(combo));
    ASSERT_EQ(pane->GetProducts().GetSize(), 2);
    EXPECT_EQ(pane->GetProducts()[0], CString("TXO"));
    EXPECT_EQ(pane->GetProducts()[1], CString("TEO"));
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(s->GetSymbolGroupInfo(), CString("TXO,TXO,TXO")) << "the group choice is kept";

    const CString contract = pane->GetContract(0, TRUE)->szSymbolID;
    // A product without contracts: the pane stays empty, without months.
    Choose(combo, 1);
    EXPECT_EQ(s->GetSymbolID(), CString("TEO"));
    EXPECT_EQ(s->GetSymbolGroupInfo(), CString("TXO,TXO,TEO"));
    EXPECT_EQ(pane->GetRowSet(), nullptr);
    EXPECT_EQ(pane->GetMonthCombo().GetCount(), 0);

    // Another pane names a TXO contract: the pane turns to its product.
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(contract.GetString()), 0);
    EXPECT_EQ(s->GetSymbolID(), CString("TXO"));
    EXPECT_EQ(combo.GetCurSel(), 0);
    ASSERT_NE(pane->GetRowSet(), nullptr);
    Choose(combo, 1);
    EXPECT_EQ(s->GetSymbolID(), CString("TEO"));

    // Back to TXO: its months, the near month's rows, the money row centred.
    Choose(combo, 0);
    EXPECT_EQ(s->GetSymbolID(), CString("TXO"));
    Picture("option_tquote_products");
    EXPECT_EQ(s->GetSymbolGroupInfo(), CString("TXO,TXO,TXO"));
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_GE(pane->GetRowSet()->GetRowCount(), 100);
    EXPECT_GT(pane->GetMonthCombo().GetCount(), 1);
    EXPECT_TRUE(AtmOnScreen());

    // Choosing the product on show does nothing, not even a reload.
    pane->ScrollToRow(0);
    const COptionRowSet* rows = pane->GetRowSet();
    Choose(combo, 0);
    EXPECT_EQ(pane->GetRowSet(), rows);
    EXPECT_EQ(pane->GetTopRow(), 0) << "no new centring";
    EXPECT_FALSE(pane->ChangeSymbol("txo"));
    EXPECT_FALSE(pane->ChangeSymbol(""));
    EXPECT_FALSE(pane->ChangeSymbol("2330.TW")) << "not an option product";
    EXPECT_EQ(s->GetSymbolID(), CString("TXO"));
}

TEST_F(OptionPaneTest, WithoutRightsOnItsExchangeNoProductIsListed) {
    GrantExchange("1");
    ASSERT_NE(MakePane(1300, 700), nullptr);
    EXPECT_EQ(pane->GetProductCombo().GetCount(), 0);
    EXPECT_FALSE(Shown(pane->GetProductCombo()));
    EXPECT_TRUE(pane->GetProducts().GetSize() == 0);
    // The stored product is still shown.
    ASSERT_NE(pane->GetRowSet(), nullptr);
    EXPECT_EQ(pane->GetSettings()->GetSymbolID(), CString("TXO"));
}

TEST_F(OptionPaneTest, ChoosingAMonthShowsAndRemembersIt) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptionModeData* s = pane->GetSettings();
    CComboBox& months = pane->GetMonthCombo();
    ASSERT_GE(months.GetCount(), 2);
    const CString near = pane->GetSeries().MonthAt(0)->Label();
    EXPECT_EQ(s->GetActiveItem(), "1," + near);

    const COptionMonth* next = pane->GetSeries().MonthAt(1);
    EXPECT_EQ(COptionPaneWnd::FindComboItem(&months, next->Label()), 1);
    EXPECT_EQ(COptionPaneWnd::FindComboItem(&months, ""), -1);
    EXPECT_EQ(COptionPaneWnd::FindComboItem(&months, "2099/01"), -1);
    EXPECT_FALSE(pane->HasWeeklyMonth()) << "the market lists monthly series only";
    int from = 1;
    EXPECT_EQ(pane->FindStandardMonth(&from), 1);
    Choose(months, 1);
    EXPECT_EQ(pane->GetGroupSel(), 1);
    EXPECT_EQ(s->GetActiveItem(), "1," + next->Label());
    // The spread grid's month choice follows.
    CString twin;
    pane->GetSpreadMonthCombo().GetLBText(pane->GetSpreadMonthCombo().GetCurSel(), twin);
    EXPECT_EQ(twin, next->Label());
    EXPECT_EQ(pane->GetRowSet()->strLabel, CString(next->szMonth));
    EXPECT_EQ(pane->GetRowSet()->GetRowCount(), static_cast<int>(next->arrCalls.size()));

    Choose(months, 0);
    EXPECT_TRUE(AtmOnScreen()) << "the money row is centred again";
    EXPECT_EQ(s->GetScrollPosInfo().Left(s->GetActiveItem().GetLength() + 1), s->GetActiveItem() + ",");
    // Choosing the month on show does nothing.
    pane->ScrollToRow(0);
    Choose(months, 0);
    EXPECT_EQ(pane->GetTopRow(), 0);
}

TEST_F(OptionPaneTest, SideComboSwitchesBetweenCallsAndPuts) {
    ASSERT_NE(MakePane(1300, 700, 0, 0, 2), nullptr);
    COptionModeData* s = pane->GetSettings();
    CComboBox& callCombo = pane->GetSideCombo(TRUE);
    CComboBox& putCombo = pane->GetSideCombo(FALSE);
    ASSERT_EQ(callCombo.GetCount(), 2);
    ASSERT_EQ(putCombo.GetCount(), 2);
    CString text;
    callCombo.GetLBText(0, text);
    EXPECT_EQ(text, CString("買權 Call"));
    putCombo.GetLBText(0, text);
    EXPECT_EQ(text, CString("賣權 Put"));
    EXPECT_TRUE(Shown(callCombo));
    EXPECT_FALSE(Shown(putCombo));
    EXPECT_TRUE(Shown(pane->GetGrid(TRUE)));
    EXPECT_FALSE(Shown(pane->GetGrid(FALSE)));
    EXPECT_TRUE(AtmOnScreen());

    // The call side's own item changes nothing.
    Choose(callCombo, 0);
    EXPECT_EQ(pane->GetShowType(), 2);

    // Puts: the put grid with its engine, the money row still on screen.
    Choose(callCombo, 1);
    EXPECT_EQ(pane->GetShowType(), 3);
    EXPECT_EQ(s->m_showType, 3);
    EXPECT_FALSE(Shown(pane->GetGrid(TRUE)));
    EXPECT_TRUE(Shown(pane->GetGrid(FALSE)));
    EXPECT_FALSE(Shown(callCombo));
    EXPECT_TRUE(Shown(putCombo));
    EXPECT_EQ(putCombo.GetCurSel(), 0);
    EXPECT_EQ(callCombo.GetCurSel(), 0);
    ASSERT_TRUE(AtmOnScreen());
    COptContract* put = pane->GetContract(pane->GetATMRow(), FALSE);
    ASSERT_NE(put, nullptr);
    ASSERT_NE(pane->GetModel(FALSE), nullptr);
    pane->GetModel(FALSE)->GetCellText(static_cast<UINT>(put->nIndex), 48, text);
    EXPECT_FALSE(text.IsEmpty());
    // The combo stands in the put side's header, clear of the middle column.
    CRect comboRect, gridRect;
    putCombo.GetWindowRect(&comboRect);
    pane->GetGrid(FALSE).GetWindowRect(&gridRect);
    EXPECT_GE(comboRect.left, gridRect.left + 16);
    EXPECT_LT(comboRect.top, gridRect.top);
    Picture("option_tquote_puts");

    // And back to the calls.
    Choose(putCombo, 1);
    EXPECT_EQ(pane->GetShowType(), 2);
    EXPECT_EQ(s->m_showType, 2);
    EXPECT_TRUE(Shown(pane->GetGrid(TRUE)));
    EXPECT_TRUE(Shown(callCombo));
}

TEST_F(OptionPaneTest, BadStoredChoicesFallBackToDefaultsAndAreRewritten) {
    GrantExchange("4");
    AddProduct("電子選擇權", "TEO");
    struct Case {
        const char* groupInfo;
        const char* activeItem;
        int showType;
        const char* mended;
    };
    // A group choice with an empty class, one naming nothing allowed, one
    // without commas, one in other letters; a month that no longer exists, a
    // strike choice in the month view; show types the pane does not show.
    for (const Case& c : {Case{"TXO,,TXO", "1,1999/01", 7, "TXO,TXO,TXO"},
                          Case{"XX,YY,ZZ", "2,18000", 0, "TXO,TXO,TXO"},
                          Case{"garbage", "", 5, "TXO,TXO,TXO"},
                          Case{"XX,txo,teo", "", 1, "TXO,TXO,TEO"}}) {
        SCOPED_TRACE(c.groupInfo);
        prepare = [&](COptionModeData& d) {
            d.SetSymbolGroupInfo(c.groupInfo);
            d.SetActiveItem(c.activeItem);
            d.m_showType = c.showType;
        };
        ASSERT_NE(MakePane(1300, 700), nullptr);
        COptionModeData* s = pane->GetSettings();
        const CString mended(c.mended);
        EXPECT_EQ(s->GetSymbolGroupInfo(), mended);
        EXPECT_EQ(s->GetSymbolID(), mended.Mid(mended.ReverseFind(',') + 1));
        EXPECT_EQ(pane->GetShowType(), 1);
        if (s->GetSymbolID() == "TXO") {
            ASSERT_NE(pane->GetRowSet(), nullptr);
            EXPECT_EQ(pane->GetGroupSel(), 0) << "the first monthly series";
            EXPECT_EQ(s->GetActiveItem(), "1," + pane->GetSeries().MonthAt(0)->Label());
        } else {
            EXPECT_EQ(pane->GetRowSet(), nullptr) << "a product without contracts";
        }
        frame->DestroyWindow();
        frame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
    }
}

TEST_F(OptionPaneTest, TheChoicesSurviveTheSettingsRecord) {
    GrantExchange("4");
    ASSERT_NE(MakePane(1300, 700, 0, 0, 3), nullptr);
    Choose(pane->GetMonthCombo(), 1);
    Choose(pane->GetSideCombo(FALSE), 1);
    COptionModeData* s = pane->GetSettings();
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Mode/>"));
    IAttrSetPtr out;
    out.Attach(CXmlAttrSet::Create(doc.GetRoot(), TRUE));
    ASSERT_TRUE(s->Save(out, 116));
    const CString xml = out->GetXml();
    CXmlDoc back;
    ASSERT_TRUE(back.LoadString(xml));
    IAttrSetPtr in;
    in.Attach(CXmlAttrSet::Create(back.GetRoot(), FALSE));
    COptionModeData loaded;
    ASSERT_TRUE(loaded.Load(in, 116)) << xml.GetString();
    EXPECT_EQ(loaded.GetSymbolID(), CString("TXO"));
    EXPECT_EQ(loaded.GetSymbolGroupInfo(), CString("TXO,TXO,TXO"));
    EXPECT_EQ(loaded.GetActiveItem(), "1," + pane->GetSeries().MonthAt(1)->Label());
    EXPECT_EQ(loaded.m_showType, 2);

    // A pane made from that record shows the same month and side.
    frame->DestroyWindow();
    frame = nullptr;
    records.clear();
    delete record;
    record = nullptr;
    prepare = [&](COptionModeData& d) {
        d.SetSymbolGroupInfo(loaded.GetSymbolGroupInfo());
        d.SetActiveItem(loaded.GetActiveItem());
    };
    ASSERT_NE(MakePane(1300, 700, 0, 0, loaded.m_showType), nullptr);
    EXPECT_EQ(pane->GetGroupSel(), 1);
    EXPECT_EQ(pane->GetShowType(), 2);
    EXPECT_TRUE(Shown(pane->GetSideCombo(TRUE)));
}

// A product that names related products (attribute 19, "V1") takes their
// contracts after its own; empty names in the list are passed over.
TEST_F(OptionPaneTest, RelatedProductsAddTheirContracts) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    CStockKey* product = pane->GetMainPool().GetPoolStockKey("TXO");
    ASSERT_NE(product, nullptr);
    CStringArray own;
    ASSERT_TRUE(g_pStockMgr->GetRelationIDs("TXO", 4, own));
    ASSERT_GT(own.GetSize(), 0);
    CStringArray out;
    out.Add("first");
    COptionPaneWnd::CollectRelatedContracts(product, out);
    EXPECT_EQ(out.GetSize(), 1) << "no related products named";
    auto* data = const_cast<qv::SymbolData*>(product->GetData());
    ASSERT_NE(data, nullptr);
    data->extAttrs.emplace_back(EXTATTR_RELATED_PRODUCTS, "V1=, TXO,,NOSUCH");
    COptionPaneWnd::CollectRelatedContracts(product, out);
    ASSERT_EQ(out.GetSize(), 1 + own.GetSize());
    EXPECT_EQ(out[1], own[0]);
    EXPECT_EQ(out[out.GetSize() - 1], own[own.GetSize() - 1]);
    COptionPaneWnd::CollectRelatedContracts(nullptr, out);
    EXPECT_EQ(out.GetSize(), 1 + own.GetSize());
}


// New spread tables (information kinds 14 and 15) refresh the shown fields
// of the strike rows on show through the engines: a cell that differs from
// its key is changed and marked, and only the changed cells repaint; with a
// menu open the repaint waits.
TEST_F(OptionPaneTest, NewSpreadTablesRefreshTheShownCellsOfTheRowsOnShow) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    Settle();
    COptContract* call = pane->GetContract(pane->GetTopRow() + 2, TRUE);
    ASSERT_NE(call, nullptr);
    CQuoteTableModel* model = pane->GetModel(TRUE);
    ASSERT_NE(model, nullptr);
    const UINT rowKey = static_cast<UINT>(call->nIndex);
    CString before;
    model->GetCellText(rowKey, FID_PRICE, before);
    ASSERT_NE(before, CString("--"));
    const int rows = pane->GetRowSet()->GetRowCount();
    for (const int16_t kind : {static_cast<int16_t>(INFO_SPREADS), static_cast<int16_t>(INFO_SPREADS2)}) {
        SCOPED_TRACE(kind);
        model->ResetRows();
        Settle();
        pane->SendMessage(WM_QUOTE_NOTIFY, VDS_INFO_DATA, reinterpret_cast<LPARAM>(&kind));
        CString after;
        model->GetCellText(rowKey, FID_PRICE, after);
        EXPECT_EQ(after, before) << "the cell is read again from its key";
        EXPECT_EQ(model->GetCellState(rowKey, FID_PRICE), 1) << "and marked changed";
        EXPECT_EQ(pane->GetRowSet()->GetRowCount(), rows) << "the rows stay";
        CRect dirty;
        ASSERT_TRUE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
        EXPECT_GE(dirty.top, pane->GetGrid(TRUE).GetRowRect(0).top) << "the header is not repainted";
    }
    Settle();
    model->ResetRows();
    pane->SetMenuOpen(TRUE);
    const int16_t kind = INFO_SPREADS;
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_INFO_DATA, reinterpret_cast<LPARAM>(&kind));
    CRect dirty;
    EXPECT_FALSE(pane->GetGrid(TRUE).GetUpdateRect(&dirty));
    EXPECT_TRUE(pane->IsRefreshPending());
    pane->SetMenuOpen(FALSE);
}

// The days to a contract's last trading date count both days; a past date
// counts none and one more than three years ahead (by the year) gives 0.
TEST_F(OptionPaneTest, DaysToTheLastTradingDate) {
    ASSERT_NE(MakePane(1300, 700), nullptr);
    COptContract* call = pane->GetContract(pane->GetTopRow(), TRUE);
    ASSERT_NE(call, nullptr);
    CStockkeyPoolMgr probe;
    probe.Init("days-probe");
    probe.AddPoolStockKey(call->szSymbolID, false, true, true);
    CStockKey* key = probe.GetPoolStockKey(call->szSymbolID);
    ASSERT_NE(key, nullptr);
    key->UpdateQuote();
    const int today = key->GetTradingDate();
    ASSERT_GT(today, 19700101);
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    ASSERT_NE(store, nullptr);
    const CTime day(today / 10000, today / 100 % 100, today % 100, 12, 0, 0);
    auto dateIn = [&](int days) {
        const CTime t = day + CTimeSpan(days, 0, 0, 0);
        return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay();
    };
    // Three years on by the year is still counted (a 29 February has no
    // date three years on: the 28th stands in).
    const CTime later(today / 10000 + 3, today / 100 % 100, today % 10000 == 229 ? 28 : today % 100, 12, 0, 0);
    struct Case {
        int last;
        int days;
    } cases[] = {
        {dateIn(2), 3},   // two days on: both counted
        {today, 1},
        {dateIn(-5), 0},  // a past last date counts no days
        {later.GetYear() * 10000 + later.GetMonth() * 100 + later.GetDay(),
         static_cast<int>((later - day).GetDays()) + 1},
        {today + 40000, 0},  // four years on: implausible
        {0, 0},
        {19700101, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        store->SetField(FID_LAST_TRADING_DATE, c.last);
        EXPECT_EQ(pane->ComputeDaysToExpiry(key), c.days);
    }
    EXPECT_EQ(pane->ComputeDaysToExpiry(nullptr), 0);
    // The spread list counts no days.
    store->SetField(FID_LAST_TRADING_DATE, dateIn(2));
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
    ASSERT_EQ(pane->GetShowType(), 4);
    EXPECT_EQ(pane->ComputeDaysToExpiry(key), 0);
}
