// The option pane's quote panel on the simulated TXO month: the call and put
// quote panes and the contract comparison window follow the chosen
// contracts and their quotes; the comparison grid's rows, columns and
// column layout; bad input (no contract, unknown ids, missing quotes).
#include "app/framemgr/framemgr.h"
#include "common/stock/stockmgr.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "pages/view/paneservices.h"
#include "panes/option/optioncompare.h"
#include "panes/option/optionmodedata.h"
#include "panes/option/optionpanewnd.h"
#include "panes/option/optionquotepanes.h"
#include "qvstock/qvdefs.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"
#include "option_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

class QuotePanelTest : public optiontest::OptionFixture {
protected:
    void DropOwnWindows() override {
        if (contract) {
            if (contract->GetSafeHwnd()) contract->DestroyWindow();
            delete contract;
            contract = nullptr;
        }
    }

    COptionPaneWnd* MakePane(int width, int height, int showQuote = 1, int showType = 1) {
        return MakeTxoPane(width, height, {49u, 50u, 48u, 78u, 52u, 141u, 137u}, [&](COptionModeData& data) {
            data.SetCycleMode(0);
            data.m_showType = showType;
            data.m_showQuote = showQuote;
        });
    }

    // A comparison window of its own, under the host.
    COptCallPutContractWnd* MakeContractWnd(int width, int height) {
        contract = new COptCallPutContractWnd;
        if (!contract->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), host, 9142)) {
            ADD_FAILURE() << "the comparison window was not created";
            return nullptr;
        }
        contract->InitPool();
        return contract;
    }

    void Picture(HWND wnd, const char* name) { SavePicture(wnd, name); }

    // The ids of the first call and put rows that are contracts.
    CString FirstContract(BOOL call) const {
        const COptionRowSet* rows = pane->GetRowSet();
        if (!rows) return CString();
        for (COptContract* c : call ? rows->arrCalls : rows->arrPuts)
            if (c && c->nIndex >= 0) return c->szSymbolID;
        return CString();
    }

    // What the comparison window should show for a contract, worked out from
    // the contract's own key: rows 7-9 from its quote.
    static void ExpectQuoteRows(COptCallPutContractWnd& wnd, BOOL call, CStockKey* key) {
        ASSERT_NE(key, nullptr);
        CString price, inner, timeValue;
        key->GetFieldString(FID_PRICE, price);
        key->GetFieldString(FID_OPT_INNER_VALUE, inner);
        key->GetFieldString(FID_OPT_TIME_VALUE, timeValue);
        const CString theory = wnd.GetValueText(call, 6);
        CString diff = "--";
        if (price != "--" && !price.IsEmpty() && theory != "--") diff.Format("%.2f", std::atof(price) - std::atof(theory));
        EXPECT_EQ(wnd.GetValueText(call, 7), diff);
        EXPECT_EQ(wnd.GetValueText(call, 8), inner.IsEmpty() ? CString("--") : inner);
        EXPECT_EQ(wnd.GetValueText(call, 9), timeValue.IsEmpty() ? CString("--") : timeValue);
    }

    COptCallPutContractWnd* contract = nullptr;
};

} // namespace

TEST_F(QuotePanelTest, PanelShowsTheFirstContractsInThirdsBelowTheRows) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    ASSERT_TRUE(pane->IsQuotePanelShown());
    CCallQuotePaneWnd& callPane = pane->GetCallQuotePane();
    CPutQuotePaneWnd& putPane = pane->GetPutQuotePane();
    COptCallPutContractWnd& wnd = pane->GetContractWnd();
    EXPECT_EQ(callPane.GetDlgCtrlID(), 9140);
    EXPECT_EQ(putPane.GetDlgCtrlID(), 9141);
    EXPECT_EQ(wnd.GetDlgCtrlID(), 9142);
    ASSERT_TRUE(Shown(callPane) && Shown(putPane) && Shown(wnd));
    // Call, contract, put side by side, below the rows' grids.
    const CRect c = ChildRect(*pane, callPane), m = ChildRect(*pane, wnd), p = ChildRect(*pane, putPane);
    EXPECT_EQ(m.left, c.right + 2);
    EXPECT_EQ(p.left, m.right + 2);
    EXPECT_NEAR(c.Width(), m.Width(), 2);
    EXPECT_EQ(c.top, m.top);
    EXPECT_EQ(c.top, p.top);
    EXPECT_LE(ChildRect(*pane, pane->GetGrid(TRUE)).bottom, c.top);
    EXPECT_GT(pane->GetPageRows(), 0);
    // A taller pane keeps the split's share: rows and panel both grow.
    const CRect split = pane->GetSplitterRect();
    pane->MoveWindow(0, 0, 1300, 1000, TRUE);
    const CRect c2 = ChildRect(*pane, callPane);
    EXPECT_GT(pane->GetSplitterRect().top, split.top);
    EXPECT_GT(c2.top, c.top);
    EXPECT_GT(c2.Height(), c.Height());
    EXPECT_EQ(ChildRect(*pane, pane->GetGrid(TRUE)).bottom, c2.top - 4);
    pane->MoveWindow(0, 0, 1300, 800, TRUE);
    EXPECT_EQ(ChildRect(*pane, callPane), c) << "back to the first size, back to the first split";
    // With nothing remembered, the first call and put of the month, remembered now.
    const CString firstCall = FirstContract(TRUE), firstPut = FirstContract(FALSE);
    ASSERT_FALSE(firstCall.IsEmpty());
    EXPECT_EQ(KeyId(callPane.GetStockKey()), firstCall);
    EXPECT_EQ(KeyId(putPane.GetStockKey()), firstPut);
    EXPECT_EQ(KeyId(wnd.GetCallKey()), firstCall);
    EXPECT_EQ(KeyId(wnd.GetPutKey()), firstPut);
    EXPECT_EQ(pane->GetSettings()->GetCallProdID(), firstCall);
    EXPECT_EQ(pane->GetSettings()->GetPutProdID(), firstPut);
    // The panes' own settings: the quote table alone, a list that takes an empty symbol.
    CTickModeData& own = callPane.GetOwnSettings();
    EXPECT_EQ(own.GetLayout(), 1);
    EXPECT_EQ(own.GetSubchart(), 2);
    EXPECT_EQ(own.GetWatchListID().GetType(), 5);
    EXPECT_EQ(own.GetFontSize(), 14) << "the option pane's font size";
    CTickChildWnd* table = callPane.GetChildAt(0);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(dynamic_cast<CCallReportTickQuoteWnd*>(table), nullptr);
    EXPECT_NE(dynamic_cast<CPutReportTickQuoteWnd*>(putPane.GetChildAt(0)), nullptr);
    // A quote of the contract repaints the call pane's table; one of another
    // symbol does not.
    host->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    table->UpdateWindow();
    CRect dirty;
    char record[64] = {};
    std::strncpy(record, "2330.TW", 19);
    callPane.SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    EXPECT_FALSE(table->GetUpdateRect(&dirty));
    std::strncpy(record, firstCall.GetString(), 19);
    callPane.SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(record));
    EXPECT_TRUE(table->GetUpdateRect(&dirty));
    table->UpdateWindow();
    // Without a main frame no cell of the table offers order entry.
    auto* quotes = dynamic_cast<CCallReportTickQuoteWnd*>(table);
    ASSERT_FALSE(quotes->GetPaintedCells().empty());
    EXPECT_FALSE(quotes->SetCursorAt(quotes->GetPaintedCells().front().rect.CenterPoint()));
    Picture(pane->m_hWnd, "option_tquote_quote_panel");
}

TEST_F(QuotePanelTest, ClickedRowGoesToThePanelAndIsRemembered) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    const int visible = 3;
    const int row = pane->GetTopRow() + visible;
    COptContract* callRow = pane->GetContract(row, TRUE);
    COptContract* putRow = pane->GetContract(row, FALSE);
    ASSERT_TRUE(callRow && putRow);
    const CString callId = callRow->szSymbolID, putId = putRow->szSymbolID;
    pane->SetHitMiddleRow(visible);
    pane->OnMiddleCellClicked();
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callId);
    EXPECT_EQ(KeyId(pane->GetPutQuotePane().GetStockKey()), putId);
    EXPECT_EQ(KeyId(pane->GetContractWnd().GetCallKey()), callId);
    EXPECT_EQ(KeyId(pane->GetContractWnd().GetPutKey()), putId);
    EXPECT_EQ(pane->GetSettings()->GetCallProdID(), callId);
    EXPECT_EQ(pane->GetSettings()->GetPutProdID(), putId);
    // Settings that still name visible contracts bring them back in a new pane.
    COptionModeData kept;
    kept.CopyFrom(*pane->GetSettings());
    frame->DestroyWindow();
    frame = nullptr;
    records.clear();
    delete record;
    record = nullptr;
    prepare = [&](COptionModeData& d) {
        d.SetCallProdID(kept.GetCallProdID());
        d.SetPutProdID(kept.GetPutProdID());
    };
    ASSERT_NE(MakePane(1300, 800), nullptr);
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), callId);
    EXPECT_EQ(KeyId(pane->GetPutQuotePane().GetStockKey()), putId);
}

TEST_F(QuotePanelTest, StoredContractsOfAnotherProductGiveWayToTheFirstRows) {
    prepare = [](COptionModeData& d) {
        d.SetCallProdID("TEO18000F4.TF");
        d.SetPutProdID("");
    };
    ASSERT_NE(MakePane(1300, 800), nullptr);
    EXPECT_EQ(KeyId(pane->GetCallQuotePane().GetStockKey()), FirstContract(TRUE));
    EXPECT_EQ(pane->GetSettings()->GetCallProdID(), FirstContract(TRUE));
    // A side with nothing stored is not renewed.
    EXPECT_EQ(pane->GetPutQuotePane().GetStockKey(), nullptr);
}

TEST_F(QuotePanelTest, ShowTypesAndSwitchingThePanelOff) {
    struct Case {
        int showType;
        bool call, put;
    };
    for (const Case& k : {Case{2, true, false}, Case{3, false, true}}) {
        SCOPED_TRACE(k.showType);
        ASSERT_NE(MakePane(1200, 760, 1, k.showType), nullptr);
        CWnd& side = k.call ? static_cast<CWnd&>(pane->GetCallQuotePane()) : pane->GetPutQuotePane();
        EXPECT_EQ(Shown(pane->GetCallQuotePane()), k.call);
        EXPECT_EQ(Shown(pane->GetPutQuotePane()), k.put);
        const CRect s = ChildRect(*pane, side), m = ChildRect(*pane, pane->GetContractWnd());
        EXPECT_EQ(m.left, s.right + 2) << "the side's pane takes two thirds, the contract window the rest";
        EXPECT_NEAR(s.Width(), 2 * (s.Width() + m.Width() + 2) / 3, 3);
        EXPECT_EQ(pane->GetContractWnd().GetMode(), k.showType);
        if (k.showType == 2) Picture(pane->m_hWnd, "option_tquote_quote_panel_calls");
        frame->DestroyWindow();
        frame = nullptr;
        records.clear();
        delete record;
        record = nullptr;
    }
    ASSERT_NE(MakePane(1200, 760, 0), nullptr);
    EXPECT_FALSE(Shown(pane->GetCallQuotePane()));
    EXPECT_FALSE(Shown(pane->GetPutQuotePane()));
    EXPECT_FALSE(Shown(pane->GetContractWnd()));
    const int rowsWithout = pane->GetPageRows();
    COptionModeData with;
    with.CopyFrom(*pane->GetSettings());
    with.m_showQuote = 1;
    with.SetFontSize(16);
    pane->ApplyModeData(&with);
    EXPECT_EQ(pane->GetCallQuotePane().GetOwnSettings().GetFontSize(), 16) << "the panes take the new font";
    EXPECT_TRUE(Shown(pane->GetContractWnd()));
    EXPECT_LT(pane->GetPageRows(), rowsWithout) << "the panel takes room from the rows";
}

TEST_F(QuotePanelTest, ComparisonFollowsTheContractsAndTheirQuotes) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    COptCallPutContractWnd& wnd = pane->GetContractWnd();
    Run(20);
    const int atm = pane->GetATMRow();
    ASSERT_GE(atm, 0);
    pane->SetHitMiddleRow(atm - pane->GetTopRow());
    pane->OnMiddleCellClicked();
    ASSERT_NE(wnd.GetCallKey(), nullptr);
    ASSERT_NE(wnd.GetPutKey(), nullptr);
    // Calculator rows: four decimals for gamma, two for the others; a
    // near-the-money call's delta lies between 0 and 1, the put's between -1 and 0.
    const std::regex two("-?[0-9]+\\.[0-9]{2}"), four("-?[0-9]+\\.[0-9]{4}");
    for (const BOOL call : {TRUE, FALSE}) {
        for (int r = 0; r < 7; ++r) {
            const std::string text = static_cast<const char*>(wnd.GetValueText(call, r));
            EXPECT_TRUE(std::regex_match(text, r == 1 ? four : two)) << "row " << r << ": " << text;
        }
        const double delta = std::atof(wnd.GetValueText(call, 0));
        if (call) EXPECT_TRUE(delta > 0 && delta < 1) << delta;
        else EXPECT_TRUE(delta < 0 && delta > -1) << delta;
        ExpectQuoteRows(wnd, call, call ? wnd.GetCallKey() : wnd.GetPutKey());
    }
    // The days to the month's last trading date, both days counted, as the
    // middle header shows them.
    {
        CStockKey* k = wnd.GetCallKey();
        const int last = k->GetField(FID_LAST_TRADING_DATE), today = k->GetTradingDate();
        ASSERT_GT(last, today);
        auto dayNumber = [](int d) {
            using namespace std::chrono;
            return sys_days(year_month_day(year(d / 10000), month(static_cast<unsigned>(d / 100 % 100)),
                                           day(static_cast<unsigned>(d % 100))))
                .time_since_epoch()
                .count();
        };
        EXPECT_EQ(pane->GetDaysValue(), dayNumber(last) - dayNumber(today) + 1);
    }
    // The market moves on: the texts follow the contracts' quotes.
    Run(60);
    ExpectQuoteRows(wnd, TRUE, wnd.GetCallKey());
    ExpectQuoteRows(wnd, FALSE, wnd.GetPutKey());
    // So do the quote panes' tables: their key is the quote service's latest.
    CStockKey* key = pane->GetCallQuotePane().GetStockKey();
    ASSERT_NE(key, nullptr);
    CString shown, latest;
    key->GetFieldString(FID_PRICE, shown);
    CStockkeyPoolMgr probe;
    probe.Init("probe");
    probe.AddPoolStockKey(key->GetID().GetString(), false, true, true);
    CStockKey* fresh = probe.GetPoolStockKey(key->GetID().GetString());
    ASSERT_NE(fresh, nullptr);
    fresh->UpdateQuote();
    fresh->GetFieldString(FID_PRICE, latest);
    EXPECT_EQ(shown, latest);
    Picture(wnd.m_hWnd, "option_contract_compare");
}

TEST_F(QuotePanelTest, ComparisonWindowWithoutContractsAndWithBadIds) {
    ASSERT_NE(MakeContractWnd(360, 260), nullptr);
    COptCallPutContractWnd& wnd = *contract;
    // Labels in the middle, "--" on both sides.
    int rows = 0, columns = 0;
    std::vector<CString> texts = wnd.GetGridTexts(&rows, &columns);
    ASSERT_EQ(rows, 10);
    ASSERT_EQ(columns, 3);
    for (int r = 0; r < rows; ++r) {
        EXPECT_EQ(texts[static_cast<size_t>(r * 3)], "--");
        EXPECT_EQ(texts[static_cast<size_t>(r * 3 + 1)], wnd.GetLabelText(r));
        EXPECT_FALSE(wnd.GetLabelText(r).IsEmpty());
        EXPECT_EQ(texts[static_cast<size_t>(r * 3 + 2)], "--");
    }
    // No id, an unknown id: no contract, nothing changes.
    EXPECT_EQ(wnd.SendMessage(0x65c, 0, 0x65c), 0);
    const CString unknown = "NOSUCH.TF";
    EXPECT_EQ(wnd.SendMessage(0x65c, reinterpret_cast<WPARAM>(&unknown), 0x65c), 0);
    EXPECT_EQ(wnd.GetCallKey(), nullptr);
    EXPECT_EQ(wnd.GetValueText(TRUE, 0), "--");
    // Refresh without contracts does nothing.
    EXPECT_EQ(wnd.SendMessage(0x605, 0, 0), 0);
    // A contract of the market, named twice: the second time changes nothing.
    ASSERT_NE(MakePane(900, 500, 0), nullptr);
    const CString id = FirstContract(TRUE);
    ASSERT_FALSE(id.IsEmpty());
    EXPECT_EQ(wnd.SendMessage(0x65c, reinterpret_cast<WPARAM>(&id), 0x65c), 1);
    ASSERT_NE(wnd.GetCallKey(), nullptr);
    EXPECT_EQ(wnd.SendMessage(0x65c, reinterpret_cast<WPARAM>(&id), 0x65c), 0);
    // Modes 2 and 3: labels then that side's values.
    for (const int mode : {2, 3}) {
        wnd.SetMode(mode);
        texts = wnd.GetGridTexts(&rows, &columns);
        ASSERT_EQ(columns, 2);
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(texts[static_cast<size_t>(r * 2)], wnd.GetLabelText(r));
            EXPECT_EQ(texts[static_cast<size_t>(r * 2 + 1)], wnd.GetValueText(mode == 2, r));
        }
    }
    wnd.SetMode(5);
    EXPECT_TRUE(wnd.GetGridTexts(&rows, &columns).empty());
    wnd.SetMode(1);
    // The put side without a contract keeps "--"; an information notice of
    // type 14 recomputes the call side, one of another type does nothing.
    const uint16_t code14 = 14, code3 = 3;
    wnd.SendMessage(WM_QUOTE_NOTIFY, 11, reinterpret_cast<LPARAM>(&code14));
    wnd.SendMessage(WM_QUOTE_NOTIFY, 11, reinterpret_cast<LPARAM>(&code3));
    wnd.SendMessage(WM_QUOTE_NOTIFY, 11, 0);
    EXPECT_EQ(wnd.GetValueText(FALSE, 0), "--");
    ExpectQuoteRows(wnd, TRUE, wnd.GetCallKey());
    // Clearing the side forgets the contract but keeps the texts it showed.
    const CString shown = wnd.GetValueText(TRUE, 8);
    const CString none;
    EXPECT_EQ(wnd.SendMessage(0x65c, reinterpret_cast<WPARAM>(&none), 0x65c), 0);
    EXPECT_EQ(wnd.GetCallKey(), nullptr);
    EXPECT_EQ(wnd.GetValueText(TRUE, 8), shown);
}

TEST(OptContractTable, LabelColumnKeepsThreeWideCharacters) {
    struct Case {
        int columns;
        std::vector<int> measured;
        int wide, width;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Room enough: the label column at its width, the values share the rest.
        {3, {40, 60, 40}, 16, 300, {120, 60, 120}},
        {2, {60, 40}, 16, 200, {60, 140}},
        // Too narrow: the label column shrinks, but not below three "國".
        {3, {40, 100, 40}, 16, 160, {40, 80, 40}},
        {3, {40, 100, 40}, 16, 100, {26, 48, 26}},
        // Without a measured "國": half the label column at least.
        {2, {100, 80}, 0, 120, {50, 70}},
        // A value column measured empty adds no gap.
        {3, {0, 60, 40}, 16, 80, {16, 48, 16}},
    };
    for (const Case& k : cases) {
        COptContractTable table;
        table.SetGrid(10, k.columns);
        table.SetMeasures(k.measured, k.wide, 18);
        struct Probe : COptContractTable {
            using COptContractTable::LayoutColumns;
        };
        static_cast<Probe&>(table).LayoutColumns(CRect(0, 0, k.width, 180));
        const std::vector<CRect>& rects = table.GetColumnRects();
        ASSERT_EQ(rects.size(), k.expected.size());
        int x = 0;
        for (size_t c = 0; c < rects.size(); ++c) {
            EXPECT_EQ(rects[c].Width(), k.expected[c]) << "case width " << k.width << " column " << c;
            EXPECT_EQ(rects[c].left, x);
            EXPECT_EQ(rects[c].Height(), 18);
            x = rects[c].right;
        }
    }
    // Other column counts lay nothing out.
    COptContractTable four;
    four.SetGrid(10, 4);
    four.SetMeasures({10, 10, 10, 10}, 16, 18);
    four.LayoutColumns(CRect(0, 0, 200, 100));
    EXPECT_TRUE(four.GetColumnRects().empty());
}

TEST(TextTablePainter, ShortensTextsThatDoNotFit) {
    win32ui::EnsureTestApplication();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const CString text = "12345.67";
    const int full = dc.GetTextExtent(text).cx;
    EXPECT_EQ(CTextTablePainter::FitText(&dc, text, full), text);
    const CString cut = CTextTablePainter::FitText(&dc, text, full - 1);
    EXPECT_EQ(cut.Right(2), "..");
    EXPECT_LE(dc.GetTextExtent(cut).cx, full - 1);
    EXPECT_EQ(CTextTablePainter::FitText(&dc, text, dc.GetTextExtent("..").cx), "..");
    EXPECT_TRUE(CTextTablePainter::FitText(&dc, text, 0).IsEmpty());
    // Wide characters are cut whole.
    const CString wide = "內在價值";
    const CString cutWide = CTextTablePainter::FitText(&dc, wide, dc.GetTextExtent(wide).cx - 1);
    EXPECT_EQ(cutWide.Right(2), "..");
    EXPECT_EQ((cutWide.GetLength() - 2) % 3, 0);
}

TEST_F(QuotePanelTest, QuotePanesAcceptAnEmptySymbolAndNeverMarkThePage) {
    ASSERT_NE(MakePane(1300, 800), nullptr);
    CCallQuotePaneWnd& callPane = pane->GetCallQuotePane();
    ASSERT_NE(callPane.GetStockKey(), nullptr);
    // The option pane's record answers page questions for the panes.
    EXPECT_EQ(callPane.GetPaneRecord(), pane->GetPaneRecord());
    callPane.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(""), 0);
    EXPECT_EQ(callPane.GetStockKey(), nullptr);
    EXPECT_TRUE(callPane.GetOwnSettings().GetSymbolID().IsEmpty());
    // Symbol menus are the main frame's (quotepanes_menu_test.cpp): without
    // one there is none.
    const CString put = FirstContract(FALSE);
    callPane.SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(put.GetString()), 0);
    ASSERT_NE(callPane.GetStockKey(), nullptr);
    EXPECT_EQ(callPane.BuildTitleMenu(), nullptr);
    // Font size 0: the default faces; a later size takes effect.
    callPane.SetPaneFont(0, "Face", "Digits");
    EXPECT_TRUE(callPane.GetOwnSettings().GetTextFontFace().IsEmpty());
    callPane.SetPaneFont(18, "Face", "Digits");
    EXPECT_EQ(callPane.GetOwnSettings().GetFontSize(), 18);
    EXPECT_EQ(callPane.GetOwnSettings().GetTextFontFace(), "Face");
}
