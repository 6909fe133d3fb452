// The band painter of the account-query report windows: the page indicator,
// the net rule, the maintenance ratio on the simulated market, the account
// band's texts, the totals band's caption colours and the column menu.
#include "fixture.h"

#include "acct_records.h"
#include "dizi/fontref.h"
#include "info/summarygrid.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "kit/xtpreportdefs.h"
#include "pane_test_env.h"
#include "panes/quotelist/querysummaryblock.h"
#include "qvquery/torapi.h"
#include "qvreport/customheader.h"
#include "qvstock/stockkey.h"
#include "sim/exchange.h"
#include "trade/acct/acctanswers.h"
#include "trade/acct/acctbands.h"
#include "trade/acct/acctformat.h"
#include "trade/acct/acctschema.h"
#include "trade/acct/acctstats.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// ---- page indicator ------------------------------------------------------------

struct PageCase {
    const char* name;
    int max, page, pos;
    const char* text;
};

class PageText : public BandsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageText, FromTheVerticalScrollInformation) {
    const PageCase& c = GetParam();
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 200);
    // The hundred rows only serve to bring up the scroll bar. Its range, page and position are
    // then overwritten with the case's numbers, so the expected text follows from the scroll
    // information and not from the rows.
    AddTextRows(ctrl, 100);
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = c.max;
    si.nPage = static_cast<UINT>(c.page);
    si.nPos = c.pos;
    ::SetScrollInfo(ctrl.GetSafeHwnd(), SB_VERT, &si, FALSE);
    EXPECT_EQ(CReportBandPainter::GetPageText(ctrl), c.text);
}

// Positions run from 0 to max inclusive: 0 to 99 in pages of 20 make 5 pages, and 0 to 100 in
// pages of 25 make 5 as well, since the 101st position needs a page of its own. A started page
// counts as the next one: position 40 is page 3, 41 is already page 4, and 79 is page 5.
INSTANTIATE_TEST_SUITE_P(Cases, PageText,
                         ::testing::Values(PageCase{"first_page", 99, 20, 0, "1/5"},
                                           PageCase{"third_page", 99, 20, 40, "3/5"},
                                           PageCase{"part_page", 99, 20, 41, "4/5"},
                                           PageCase{"last_page", 99, 20, 79, "5/5"},
                                           PageCase{"exact_pages", 100, 25, 0, "1/5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two ways of having no scroll bar are tried: a control without a window, and one whose two rows
// fit into 400 pixels. Both must give a whole text rather than an empty one or a division by a
// page of 0.
TEST_F(BandsTest, PageTextIsOneOfOneWithoutAScrollBar) {
    CAuthMatchReportCtrl windowless;
    EXPECT_EQ(CReportBandPainter::GetPageText(windowless), "1/1");
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 300, 400);
    AddTextRows(ctrl, 2);
    ASSERT_FALSE(ctrl.IsVScrollVisible());
    EXPECT_EQ(CReportBandPainter::GetPageText(ctrl), "1/1");
}

// ---- measures ---------------------------------------------------------------------

TEST_F(BandsTest, MeasuresInTheWindowsFonts) {
    CreateCanvas(300, 100);
    CReportFontSet fonts;
    const int line = CReportBandPainter::GetLineHeight(&canvas, fonts, 0);
    EXPECT_GT(line, 0);
    EXPECT_GT(CReportBandPainter::GetLineHeight(&canvas, fonts, 1), 0);
    EXPECT_EQ(CReportBandPainter::GetTextWidth(&canvas, "", fonts.GetFont(0)), 0);
    const int wide = CReportBandPainter::GetWideCharWidth(&canvas, fonts);
    const int digit = CReportBandPainter::GetDigitWidth(&canvas, fonts);
    EXPECT_GT(wide, digit);
    EXPECT_GT(digit, 0);
    // The digit width belongs to font 1, and four digits are exactly four times as wide as one.
    // Layouts that reserve room by counting digits depend on this.
    EXPECT_EQ(CReportBandPainter::GetTextWidth(&canvas, "8888", fonts.GetFont(1)), 4 * digit);
    // A window outside any main frame shows the summary.
    EXPECT_TRUE(CReportBandPainter::IsSummaryShown(&canvas));
}

// ---- net rule -------------------------------------------------------------------

struct NetRuleCase {
    const char* name;
    const char* text;
    int rule;
};

class NetRuleText : public ::testing::TestWithParam<NetRuleCase> {};

TEST_P(NetRuleText, IsTheNumberBetweenTheTags) {
    EXPECT_EQ(CReportBandPainter::ParseNetRule(GetParam().text), GetParam().rule);
}

// A bare number without tags is read too, and spaces around the number are skipped. Empty text,
// empty tags and a word all give 0, so a caller cannot tell an unreadable rule from a rule of 0.
INSTANTIATE_TEST_SUITE_P(Cases, NetRuleText,
                         ::testing::Values(NetRuleCase{"one", "<NetRule>1</NetRule>", 1},
                                           NetRuleCase{"zero", "<NetRule>0</NetRule>", 0},
                                           NetRuleCase{"two", "<NetRule>2</NetRule>", 2},
                                           NetRuleCase{"spaces", "<NetRule> 1 </NetRule>", 1},
                                           NetRuleCase{"bare", "1", 1},
                                           NetRuleCase{"empty", "", 0},
                                           NetRuleCase{"empty_tags", "<NetRule></NetRule>", 0},
                                           NetRuleCase{"word", "<NetRule>yes</NetRule>", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A rule of 0 is also the one under which ApplyNetRule leaves the signs as they are, so without a
// login the totals keep their plain signs.
TEST(NetRule, WithoutALoginThereIsNoRule) {
    EXPECT_EQ(CReportBandPainter::ReadNetRule(), 0);
}

TEST(NetRule, OnlyRuleOneTurnsTheDifferenceAndNetSigns) {
    for (int rule : {0, 1, 2, -1}) {
        // ApplyNetRule changes the record in place, so each rule starts from a fresh one.
        // Differences and nets are given one positive and one negative value each, which tells
        // turning a sign from forcing it: under rule 1, 100 becomes -100 and -100 becomes 100.
        BSStatisticsData s{};
        s.BuyByFills = 100, s.BuyByOrders = 110, s.SellByFills = 200, s.SellByOrders = 210;
        s.FeeByFills = 3, s.FeeByOrders = 4, s.TaxByFills = 5, s.TaxByOrders = 6;
        s.DiffByFills = 100, s.DiffByOrders = -100, s.NetByFills = 92, s.NetByOrders = -90;
        CReportBandPainter::ApplyNetRule(s, rule);
        const double sign = rule == 1 ? -1 : 1;
        EXPECT_EQ(s.DiffByFills, sign * 100) << rule;
        EXPECT_EQ(s.DiffByOrders, sign * -100) << rule;
        EXPECT_EQ(s.NetByFills, sign * 92) << rule;
        EXPECT_EQ(s.NetByOrders, sign * -90) << rule;
        // Four of the eight remaining amounts stand for the purchases, sales, fees and taxes,
        // which keep their signs under each rule tried.
        EXPECT_EQ(s.BuyByFills, 100) << rule;
        EXPECT_EQ(s.SellByOrders, 210) << rule;
        EXPECT_EQ(s.FeeByFills, 3) << rule;
        EXPECT_EQ(s.TaxByOrders, 6) << rule;
    }
}

// ---- maintenance ratio ------------------------------------------------------------

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;

class MaintenanceRatio : public BandsTest {
protected:
    // The simulated quotes must be running before the pool is set up, since the ratio looks up its
    // prices through that pool. A failed assertion here keeps the test's body from running.
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kDate, &clock, nullptr, nullptr));
        pool.Init("bands");
    }
    // The pool gives back its stock keys while the quote service is still up, and the service is
    // closed after that. The clock is a member of this fixture, so the pointer to it is taken back
    // before the fixture goes.
    void TearDown() override {
        pool.ClearPoolStockKey();
        VDFini();
        VDSetClock(nullptr);
        BandsTest::TearDown();
    }
    // The two amounts mean different things by kind. For kind 5 the tests use amount1 as the loan;
    // for kind 6 the sum of amount1 and amount2 is the collateral.
    void Add(const char* symbol, int kind, std::uint32_t qty, double amount1, double amount2 = 0) {
        auto d = std::make_shared<FinanceDetailData>();
        d->Symbol = symbol;
        d->CreditKind = kind;
        d->Qty = qty;
        d->Amount1 = amount1;
        d->Amount2 = amount2;
        model.FinanceDetails.push_back(d);
    }
    // The live price of a symbol the ratio walk put into the pool.
    double Price(const char* symbol) {
        // The pool is searched by the quote service's id, not by the short symbol. The key is
        // there only once ComputeMaintenanceRatio has walked the positions, so this must be called
        // after it.
        CStockKey* key = pool.GetPoolStockKey(GetQuoteSymbolID(symbol).GetString());
        EXPECT_NE(key, nullptr) << symbol;
        if (!key) return 0;
        // The field holds the price as a whole number of its smallest decimal unit: 58050 with two
        // decimal places is 580.5. The missing mark is checked for because it would otherwise be
        // scaled like a price.
        const int units = key->GetField(48);
        EXPECT_NE(units, QuoteValueText::kMissing) << symbol;
        return units / std::pow(10.0, key->GetDecimalPt());
    }

    sorvik::test::TestColorScheme scheme;
    // The clock stands at 10:00 on the simulated day and no test here moves it, so the price read
    // after the calculation can be compared with the one used in it.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    CStockkeyPoolMgr pool;
    CReportRecordModel model;
    CReportBandPainter painter;
};

TEST_F(MaintenanceRatio, MarginPurchaseIsMarketValueOverLoan) {
    Add("2330", 5, 2000, 600000);
    const double ratio = painter.ComputeMaintenanceRatio(model, pool);
    const double price = Price("2330");
    ASSERT_GT(price, 0);
    // At a price of 600, for example, 2000 shares are worth 1,200,000, and over a loan of 600,000
    // that gives a ratio of 2.
    EXPECT_DOUBLE_EQ(ratio, price * 2000 / 600000);
    EXPECT_TRUE(painter.HasMaintenanceRatio());
    // The position's symbol became the quote service's id.
    EXPECT_EQ(model.GetSortedFinanceDetails().front()->Symbol, GetQuoteSymbolID("2330"));
}

TEST_F(MaintenanceRatio, ShortSaleIsCollateralOverMarketValue) {
    Add("2330", 6, 1000, 500000, 450000);
    const double ratio = painter.ComputeMaintenanceRatio(model, pool);
    // Here the market value is the divisor, so the ratio falls as the price rises: collateral of
    // 950,000 over 1000 shares gives 1.9 at a price of 500 and 1.58 at 600.
    EXPECT_DOUBLE_EQ(ratio, (450000.0 + 500000.0) / (Price("2330") * 1000));
}

TEST_F(MaintenanceRatio, BothKindsAddUpAndOtherKindsAddNothing) {
    Add("2330", 5, 2000, 600000);
    Add("1101", 6, 3000, 100000, 90000);
    // The kind 0 position has the same symbol as the margin purchase and large amounts, so any
    // share of it in either sum would change the result clearly.
    Add("2330", 0, 5000, 999999, 999999);
    const double ratio = painter.ComputeMaintenanceRatio(model, pool);
    const double p2330 = Price("2330"), p1101 = Price("1101");
    // The sums are pooled before dividing; the ratios are not averaged. At prices of 600 and 40 it
    // would be 1,390,000 / 720,000, about 1.93, while the two positions alone would give 2.0 and
    // 1.58.
    EXPECT_DOUBLE_EQ(ratio, (p2330 * 2000 + 190000.0) / (600000.0 + p1101 * 3000));
}

TEST_F(MaintenanceRatio, ZeroDenominatorGivesNoRatioNotTheLastOne) {
    Add("2330", 5, 2000, 600000);
    ASSERT_GT(painter.ComputeMaintenanceRatio(model, pool), 0);
    struct Case {
        const char* name;
        int kind;
        double amount1;
    } cases[] = {{"cash_only", 0, 600000}, {"margin_without_loan", 5, 0}};
    // Each case first computes a real ratio with the same painter, so the 0 that follows shows
    // that the stored ratio was reset. The margin case without a loan has a market value but
    // nothing to divide by; the cash case adds to neither sum.
    for (const Case& c : cases) {
        model.FinanceDetails.clear();
        Add("2330", 5, 2000, 600000);
        ASSERT_GT(painter.ComputeMaintenanceRatio(model, pool), 0) << c.name;
        model.FinanceDetails.clear();
        Add("2330", c.kind, 2000, c.amount1);
        EXPECT_EQ(painter.ComputeMaintenanceRatio(model, pool), 0) << c.name;
        EXPECT_EQ(painter.GetMaintenanceRatio(), 0) << c.name;
        EXPECT_FALSE(painter.HasMaintenanceRatio()) << c.name;
    }
    // No positions at all: no ratio either.
    Add("2330", 5, 2000, 600000);
    ASSERT_GT(painter.ComputeMaintenanceRatio(model, pool), 0);
    model.FinanceDetails.clear();
    EXPECT_EQ(painter.ComputeMaintenanceRatio(model, pool), 0);
    EXPECT_FALSE(painter.HasMaintenanceRatio());
}

TEST_F(MaintenanceRatio, AnUnknownSymbolValuesAtZero) {
    // A short sale of a symbol without a quote: no market value, no ratio.
    Add("ZZZZ99", 6, 1000, 500000, 450000);
    // The collateral of 950,000 is there, but without a price the market value it is divided by is
    // 0, and that counts as no ratio.
    EXPECT_EQ(painter.ComputeMaintenanceRatio(model, pool), 0);
    EXPECT_FALSE(painter.HasMaintenanceRatio());
}

// ---- account band texts ----------------------------------------------------------

TORParamQueryTDF QueryRecord() {
    // The record starts zeroed, so whatever is not set here is empty. Branch and query id are
    // joined as "9800 - 0000123" in the first account text, with the id's leading zeros kept.
    TORParamQueryTDF q{};
    std::strcpy(q.userId, "A123456789");
    std::strcpy(q.branch, "9800");
    std::strcpy(q.queryId, "0000123");
    return q;
}

TEST_F(BandsTest, AccountTextsWithoutASummaryShowTheMissingMark) {
    CReportRecordModel model;
    // A status of -1 stands for a summary that did not come. The two amounts in text 1 are shown
    // even so, the other values turn into the missing mark, and the status text stays empty rather
    // than "--".
    model.Summary.Status = -1;
    model.Summary.Value6 = 1234567;
    model.Summary.Value7 = 89000;
    CReportBandPainter painter;
    const std::vector<CString> texts = painter.MakeAccountTexts(model, QueryRecord());
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "9800 - 0000123");
    EXPECT_EQ(texts[1], "1,234,567 (89,000)");
    for (int i : {2, 3, 4, 6, 7}) EXPECT_EQ(texts[static_cast<std::size_t>(i)], "--") << i;
    EXPECT_EQ(texts[5], "");
}

TEST_F(BandsTest, AccountTextsByStatus) {
    // A status outside the known ones, here 77, gets the same text as 3, so an unknown code still
    // shows something.
    struct Case {
        int status;
        const char* statusText;
    } cases[] = {{0, "正常"}, {1, "追繳中"}, {2, "處分中"}, {3, "其他"}, {77, "其他"}};
    for (const Case& c : cases) {
        CReportRecordModel model;
        model.Summary.Status = c.status;
        // The values do not follow the order of the texts: Value1 and Value2 are texts 3 and 4,
        // Value3 and Value4 are texts 6 and 7, and Value5 is text 2. Amounts are rounded to whole
        // numbers, so 1500000.4 gives 1,500,000 and 999.5 gives 1,000. Value5 is a percentage
        // already and is printed with two decimals.
        model.Summary.Value1 = 1500000.4;
        model.Summary.Value2 = -2500;
        model.Summary.Value3 = 0;
        model.Summary.Value4 = 999.5;
        model.Summary.Value5 = 150.5;
        CReportBandPainter painter;   // no ratio computed yet
        const std::vector<CString> texts = painter.MakeAccountTexts(model, QueryRecord());
        EXPECT_EQ(texts[2], "150.50% (--)") << c.status;
        EXPECT_EQ(texts[3], "1,500,000") << c.status;
        EXPECT_EQ(texts[4], "-2,500") << c.status;
        EXPECT_EQ(texts[5], c.statusText) << c.status;
        EXPECT_EQ(texts[6], "0") << c.status;
        EXPECT_EQ(texts[7], "1,000") << c.status;
    }
}

// ---- totals band ----------------------------------------------------------------

// An arranger that records the caption colours asked of it.
class CRecordingArranger : public CReportArranger {
public:
    using CReportArranger::CReportArranger;
    struct Ask {
        UINT id;
        bool positive;
    };
    // Requests in the order they came. A row asked about twice has two entries, which is how the
    // test sees the second request for a negative amount.
    std::vector<Ask> asked;

    void SaveColumnLayout() override {}
    CString GetTitle() override { return "test"; }
    void ApplyColors(const CMatchColorSetPtr&) override {}
    COLORREF GetCaptionColor(UINT id, const CMatchColorSetPtr& colors, bool positive) override {
        asked.push_back({id, positive});
        // As the margin window colours its totals: 151 to 154, then 155/156
        // and 157/158 for the difference and net rows by sign.
        const int row = static_cast<int>(id - IDS_ACCT_TOTAL_BUY);
        // The six caption ids follow one another, so row runs from 0 to 5. Rows 0 to 3 ignore the
        // sign; row 4 with positive false gives 156, and row 5 gives 158.
        if (row < 4) return colors->GetColor(151 + row);
        return colors->GetColor(row == 4 ? (positive ? 155 : 156) : (positive ? 157 : 158));
    }
    std::vector<CString> GetColumnKeys() override { return {}; }
    bool InitColumns() override { return true; }
    bool FillRows(CReportRecordModel&, CStockkeyPoolMgr&, const CMatchColorSetPtr&) override { return true; }
};

// A day of one buy fill at 580 and one sell fill at 575.5: the sell brings
// less than the buy cost, so the difference and net amounts are negative.
void LoadLosingDay(CReportRecordModel& model) {
    // Prices are given in hundredths, so 58000 is 580.00 and 57550 is 575.50. Each order is made
    // of two records with the same number, an "01" and an "88", and seq keeps the four in the
    // order of the day.
    auto rec = [](const char* auth, const char* event, char side, long long price, int seq) {
        accttest::StockRec r;
        r.authNo = auth;
        r.event = event;
        r.side = side;
        r.qty = 1000;
        r.price = price;
        r.seq = seq;
        return r.str();
    };
    const std::string records[] = {rec("S0001", "01", 'B', 58000, 1), rec("S0001", "88", 'B', 58000, 2),
                                   rec("S0002", "01", 'S', 57550, 3), rec("S0002", "88", 'S', 57550, 4)};
    // The records are loaded one at a time, and each must be reported as one taken in, so a
    // rejected record shows up here and not later as a wrong total.
    for (const std::string& r : records) ASSERT_EQ(model.LoadRecords(r.data(), 1, static_cast<int>(r.size())), 1);
}

TEST_F(BandsTest, TotalsAskTheCaptionColoursAndAgainForNegativeRows) {
    CAuthMatchReportCtrl ctrl;
    CReportFontSet fonts;
    CRecordingArranger arranger(ctrl, fonts);
    CReportRecordModel model;
    CSummaryGrid grid;
    auto colors = std::make_shared<CMatchColorSet>(1);
    CreateCanvas(600, 120);
    CClientDC dc(&canvas);

    // A day without fills: six captions, all asked once with the flag.
    CReportBandPainter painter;
    painter.DrawStatistics(&dc, arranger, grid, model, CRect(0, 0, 600, 60), colors, fonts);
    // An amount of 0 does not count as negative, so a day without fills causes no second request
    // for the difference and net rows.
    ASSERT_EQ(arranger.asked.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(arranger.asked[static_cast<std::size_t>(i)].id, IDS_ACCT_TOTAL_BUY + static_cast<UINT>(i));
        EXPECT_TRUE(arranger.asked[static_cast<std::size_t>(i)].positive);
    }
    EXPECT_EQ(grid.GetEntryCount(), 6);
    EXPECT_EQ(grid.GetEntries()[4].First, "0");

    // A losing day: the difference and net rows are asked again without it.
    LoadLosingDay(model);
    // The list is emptied so that the count below belongs to the second drawing alone: six
    // requests as before, then one more each for the two negative rows.
    arranger.asked.clear();
    painter.DrawStatistics(&dc, arranger, grid, model, CRect(0, 0, 600, 60), colors, fonts);
    ASSERT_EQ(arranger.asked.size(), 8u);
    EXPECT_EQ(arranger.asked[6].id, IDS_ACCT_TOTAL_DIFF);
    EXPECT_FALSE(arranger.asked[6].positive);
    EXPECT_EQ(arranger.asked[7].id, IDS_ACCT_TOTAL_NET);
    EXPECT_FALSE(arranger.asked[7].positive);
    // The answer to the second request is the one that reaches the grid: 156 in place of 155, and
    // 158 in place of 157.
    EXPECT_EQ(grid.GetEntries()[4].Color, colors->GetColor(156));
    EXPECT_EQ(grid.GetEntries()[5].Color, colors->GetColor(158));
    EXPECT_EQ(grid.GetEntries()[0].First, "580,000");
    EXPECT_EQ(grid.GetEntries()[2].First, "575,500");
    // 1000 shares at 575.5 bring 575,500 and at 580 cost 580,000, so the difference is sales less
    // purchases, -4,500.
    EXPECT_EQ(grid.GetEntries()[4].First, "-4,500");
    EXPECT_EQ(grid.GetEntries()[0].Label, "買進金額");
    EXPECT_EQ(grid.GetEntries()[5].Label, "淨收付");
}

// Without a device context both bands must return before they touch their helpers: no colour is
// asked for, and neither the grid nor the block is filled.
TEST_F(BandsTest, BandsDrawNothingWithoutADC) {
    CAuthMatchReportCtrl ctrl;
    CReportFontSet fonts;
    CRecordingArranger arranger(ctrl, fonts);
    CReportRecordModel model;
    CSummaryGrid summary;
    CQuerySummaryBlock account;
    CReportBandPainter painter;
    painter.DrawStatistics(nullptr, arranger, summary, model, CRect(0, 0, 600, 60), std::make_shared<CMatchColorSet>(),
                           fonts);
    painter.DrawAccountSummary(nullptr, account, model, CRect(0, 0, 600, 60), QueryRecord(), RGB(0, 0, 0), fonts);
    EXPECT_TRUE(arranger.asked.empty());
    EXPECT_EQ(summary.GetEntryCount(), 0);
    EXPECT_FALSE(account.HasValues());
}

TEST_F(BandsTest, AccountBandFillsEightLinesInOneColour) {
    CReportRecordModel model;
    model.Summary.Status = 0;
    CQuerySummaryBlock block;
    CReportFontSet fonts;
    CReportBandPainter painter;
    CreateCanvas(600, 120);
    CClientDC dc(&canvas);
    painter.DrawAccountSummary(&dc, block, model, CRect(0, 0, 600, 60), QueryRecord(), RGB(1, 2, 3), fonts);
    EXPECT_EQ(block.GetLineCount(), 8);
    EXPECT_EQ(block.GetGroupCount(), 3);
    ASSERT_TRUE(block.HasValues());
    EXPECT_EQ(block.GetValue(0), "9800 - 0000123");
    EXPECT_EQ(block.GetValue(5), "正常");
    // Status 0 is an ordinary account, so the status line at index 5 has the band's colour like
    // the other seven.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(block.GetColor(i), RGB(1, 2, 3)) << i;
}

// The status value turns red while the account is called (1) or in
// disposal (2); otherwise it keeps the band's colour.
TEST_F(BandsTest, AccountBandStatusIsRedOnlyWhenCalledOrInDisposal) {
    CReportFontSet fonts;
    CReportBandPainter painter;
    CreateCanvas(900, 200);
    CClientDC dc(&canvas);
    const struct {
        int status;
        COLORREF drawn;
    } cases[] = {{0, RGB(1, 2, 3)}, {1, RGB(255, 0, 0)}, {2, RGB(255, 0, 0)}, {3, RGB(1, 2, 3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        CReportRecordModel model;
        model.Summary.Status = c.status;
        CQuerySummaryBlock block;
        painter.DrawAccountSummary(&dc, block, model, CRect(0, 0, 900, 190), QueryRecord(), RGB(1, 2, 3), fonts);
        // The text must really have been drawn before its colour means anything. For that reason
        // the band is much higher here than in the test above.
        ASSERT_FALSE(block.GetDrawnValue(5).IsEmpty());
        EXPECT_EQ(block.GetDrawnValueColor(5), c.drawn);
        // The line after the status is checked too, so that the red is known to end with the
        // status value and not to run on into the next line.
        EXPECT_EQ(block.GetDrawnValueColor(6), RGB(1, 2, 3));
    }
}

// ---- column menu ------------------------------------------------------------------

class ColumnMenu : public BandsTest {
protected:
    void SetUp() override {
        CreateControl(ctrl, 500, 200);
        for (int i = 0; i < 4; ++i) {
            const std::string caption = "欄" + std::to_string(i);
            ctrl.AddColumn(new CXTPReportColumn(i, caption.c_str(), 80, TRUE));
        }
        AddTextRows(ctrl, 3, false);
    }
    // The responder is global and the tests' lambdas refer to their own local variables, so it
    // must be removed before another test can open a menu.
    void TearDown() override {
        xtpkit::SetPopupBarResponder(nullptr);
        BandsTest::TearDown();
    }
    // Opens the menu at a header point; `choose` sees the menu and answers
    // the command.
    LRESULT Show(std::function<int(CXTPPopupBar*)> choose, std::vector<int> excluded = {0}) {
        // The responder has to be in place before the menu is opened, because the command it
        // returns is taken as the user's choice within the same call.
        xtpkit::SetPopupBarResponder(std::move(choose));
        XTP_NM_REPORTRECORDITEM notify{};
        notify.pColumn = ctrl.GetColumns()->GetAt(1);
        notify.pt = POINT{40, 8};
        // The start value of -1 is neither of the two answers the tests expect, 0 for nothing
        // changed and 1 for a command carried out, so a result left unwritten is noticed.
        LRESULT result = -1;
        CReportBandPainter::ShowColumnMenu(&notify, &result, &ctrl, excluded);
        return result;
    }
    std::vector<bool> Visible() {
        std::vector<bool> out;
        for (int i = 0; i < ctrl.GetColumns()->GetCount(); ++i) out.push_back(ctrl.GetColumns()->GetAt(i)->IsVisible());
        return out;
    }
    CAuthMatchReportCtrl ctrl;
};

TEST_F(ColumnMenu, ListsTheColumnsNotExcludedWithChecks) {
    ctrl.GetColumns()->GetAt(3)->SetVisible(FALSE);
    // The checks on the menu run inside the responder. Without this count the test would also pass
    // if no menu had been opened.
    int calls = 0;
    const LRESULT result = Show([&](CXTPPopupBar* bar) {
        ++calls;
        EXPECT_FALSE(bar->FindControl(ID_ACCT_COLUMN_ALL)->GetChecked()) << "column 3 is hidden";
        EXPECT_EQ(bar->FindControl(ID_ACCT_COLUMN_ALL)->GetCaption(), "全部顯示");
        EXPECT_EQ(bar->FindControl(ID_ACCT_COLUMN_FIRST), nullptr) << "column 0 is excluded";
        EXPECT_EQ(bar->FindControl(ID_ACCT_COLUMN_FIRST + 1)->GetCaption(), "欄1");
        EXPECT_TRUE(bar->FindControl(ID_ACCT_COLUMN_FIRST + 2)->GetChecked());
        EXPECT_FALSE(bar->FindControl(ID_ACCT_COLUMN_FIRST + 3)->GetChecked());
        EXPECT_EQ(bar->FindControl(ID_ACCT_COLUMN_FIT)->GetCaption(), "調整欄寬");
        return 0;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, 0) << "a cancelled menu changes nothing";
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ColumnMenu, ShowAllTogglesEveryListedColumn) {
    // All visible: item 499 is checked and hides every listed column.
    LRESULT result = Show([](CXTPPopupBar* bar) {
        EXPECT_TRUE(bar->FindControl(ID_ACCT_COLUMN_ALL)->GetChecked());
        return static_cast<int>(ID_ACCT_COLUMN_ALL);
    });
    EXPECT_EQ(result, 1);
    // Column 0 is excluded from the menu, so hiding the listed columns leaves it visible and the
    // report keeps one column.
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false, false}));
    // Some hidden: it shows them all again.
    result = Show([](CXTPPopupBar* bar) {
        EXPECT_FALSE(bar->FindControl(ID_ACCT_COLUMN_ALL)->GetChecked());
        return static_cast<int>(ID_ACCT_COLUMN_ALL);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(ColumnMenu, AColumnItemTogglesItAndFitLeavesVisibility) {
    // A column's command is ID_ACCT_COLUMN_FIRST plus its index, so this one means column 2. The
    // same command hides it the first time and shows it again the second.
    EXPECT_EQ(Show([](CXTPPopupBar*) { return static_cast<int>(ID_ACCT_COLUMN_FIRST + 2); }), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(Show([](CXTPPopupBar*) { return static_cast<int>(ID_ACCT_COLUMN_FIRST + 2); }), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true}));
    // Fit: the columns take the control's width, visibility stays.
    for (int i = 0; i < 4; ++i) ctrl.GetColumns()->GetAt(i)->SetWidth(20);
    // The four columns were narrowed to 20 each, 80 together in a control 500 wide, so reaching
    // the client width proves that they were stretched. Four pixels are left for rounding.
    EXPECT_EQ(Show([](CXTPPopupBar*) { return static_cast<int>(ID_ACCT_COLUMN_FIT); }), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true}));
    int total = 0;
    for (int i = 0; i < 4; ++i) total += ctrl.GetColumns()->GetAt(i)->GetWidth();
    CRect client;
    ctrl.GetClientRect(&client);
    EXPECT_GE(total, client.Width() - 4);
}

TEST_F(ColumnMenu, OpensAtTheClickFromTheHeaderAndFromTheRows) {
    // The header's right click gives the control's client point, a right
    // click on the rows the screen point: both open the menu where the mouse is.
    CPoint origin(0, 0);
    ctrl.ClientToScreen(&origin);
    ASSERT_NE(origin, CPoint(0, 0)) << "the control must not stand at the screen's corner";
    // Opens the menu for one kind of click and returns its top left corner. The place is read
    // inside the responder, while the menu exists, and the answer 0 closes it without a change.
    auto placeOf = [&](UINT code, CPoint pt) {
        CRect placed;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
            bar->GetWindowRect(&placed);
            return 0;
        });
        XTP_NM_REPORTRECORDITEM notify{};
        notify.hdr.hwndFrom = ctrl.GetSafeHwnd();
        // The notification code decides how the point is read: as a client point for a header
        // click, as a screen point for a click on the rows.
        notify.hdr.code = code;
        notify.pColumn = ctrl.GetColumns()->GetAt(1);
        notify.pt = pt;
        LRESULT result = -1;
        CReportBandPainter::ShowColumnMenu(&notify, &result, &ctrl, {});
        EXPECT_EQ(result, 0);
        return placed.TopLeft();
    };
    const CPoint header = placeOf(static_cast<UINT>(XTP_NM_REPORT_HEADER_RCLICK), CPoint(40, 8));
    // Adding the origin turns the client point (40, 60) into a screen point. Read rightly, both
    // clicks share the same x and lie 60 - 8 = 52 pixels apart. If either point were converted
    // wrongly, the control's distance from the screen corner would show in the difference.
    const CPoint rows = placeOf(static_cast<UINT>(NM_RCLICK), CPoint(40, 60) + origin);
    EXPECT_EQ(rows.x, header.x);
    EXPECT_EQ(rows.y - header.y, 52);
    // This ties the menu to the real position of the mouse as well, because the two places could
    // agree with each other and still both be wrong. A few pixels are allowed between the click
    // and the edge of the menu.
    EXPECT_LT(std::abs(header.x - (origin.x + 40)), 8) << header.x << " vs " << origin.x + 40;
}

TEST_F(BandsTest, ColumnMenuOfATreeHeaderShowsTheColumnPaths) {
    CAuthMatchReportCtrl ctrl;
    CreateControl(ctrl, 900, 160);
    int nTree = 0, nColumns = 0;
    const TreeReportHeaderField* tree = GetStoreQueryTreeHeader(&nTree);
    const SorvikFieldReport* columns = GetAcctColumnTable(AcctReportKind::StoreQuery, &nColumns);
    ASSERT_TRUE(CTreeReportHeader::InitTreeReportHeader(&ctrl, tree, nTree, columns, nColumns));
    auto* header = dynamic_cast<CTreeReportHeader*>(ctrl.GetReportHeader());
    ASSERT_NE(header, nullptr);
    // Takes the first column whose path contains " - ", that is, one standing under a group. For a
    // column without a group, the path would not show whether the menu uses it.
    CXTPReportColumn* deep = nullptr;
    for (int i = 0; i < ctrl.GetColumns()->GetCount() && !deep; ++i)
        if (header->GetColumnPath(ctrl.GetColumns()->GetAt(i)).Find(" - ") >= 0) deep = ctrl.GetColumns()->GetAt(i);
    ASSERT_NE(deep, nullptr) << "the inventory header has grouped columns";
    const int index = deep->GetIndex();
    CString shown;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        // The caption is copied out while the menu is open, since the item belongs to the bar and
        // is not used after the responder returns.
        if (CXTPControl* item = bar->FindControl(ID_ACCT_COLUMN_FIRST + index)) shown = item->GetCaption();
        return 0;
    });
    LRESULT result = -1;
    // No notification is given here, and the menu is still built from the control's columns; only
    // a missing control stops it, as the last menu test shows.
    CReportBandPainter::ShowColumnMenu(nullptr, &result, &ctrl, {});
    // This test does not use the ColumnMenu fixture, whose TearDown would remove the responder, so
    // it does so itself before the variables the lambda refers to are gone.
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(shown, header->GetColumnPath(deep));
    EXPECT_EQ(result, 0);
}

TEST_F(ColumnMenu, WithoutAControlNothingHappens) {
    int calls = 0;
    // The comma expression counts the call and then answers 0, so a menu opened by mistake would
    // be counted but change nothing.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) { return ++calls, 0; });
    LRESULT result = -1;
    CReportBandPainter::ShowColumnMenu(nullptr, &result, nullptr, {});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 0);
}

// ---- picture ------------------------------------------------------------------------

// A report window's bands as the margin window lays them out: the title line,
// the account band in colour 150 and the totals band with the caption colours.
class CBandsPictureWnd : public CWnd {
public:
    // The window does not own the painter, arranger and model. These pointers and the colours must
    // be set before CreateEx, because painting uses them without a check.
    CReportBandPainter* painter = nullptr;
    CReportArranger* arranger = nullptr;
    CReportRecordModel* model = nullptr;
    CMatchColorSetPtr colors;
    CReportFontSet fonts;
    // The account block and the totals are members, not locals of the painting, so that the test
    // can read the drawn values after the picture has been made.
    CQuerySummaryBlock account;
    CSummaryGrid totals;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Erasing is reported as done because WM_PAINT fills the whole client area itself.
        if (message == WM_ERASEBKGND) return 1;
        if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, colors->GetColor(2));
        const int title = CReportBandPainter::GetLineHeight(this, fonts, 1) + 6;
        const int line = CReportBandPainter::GetLineHeight(this, fonts, 0) + 4;
        CRect titleRect(client.left + 4, client.top, client.right - 4, client.top + title);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(colors->GetColor(1));
        CFont* old = dc.SelectObject(fonts.GetFont(2)->GetFont());
        dc.DrawText(CString("融資融券查詢"), &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        dc.DrawText(CString("1/1"), &titleRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(old);
        // The bands are stacked by line height: four lines for the account, a gap of 4 pixels,
        // then two lines for the totals. The separating line is one pixel high and lies inside
        // that gap, so it covers neither band.
        CRect accountRect(client.left, titleRect.bottom, client.right, titleRect.bottom + 4 * line);
        painter->DrawAccountSummary(&dc, account, *model, accountRect, QueryRecord(), colors->GetColor(150), fonts);
        CRect totalsRect(client.left + 4, accountRect.bottom + 4, client.right - 4, accountRect.bottom + 4 + 2 * line);
        dc.FillSolidRect(client.left, accountRect.bottom + 1, client.Width(), 1, colors->GetColor(1));
        painter->DrawStatistics(&dc, *arranger, totals, *model, totalsRect, colors, fonts);
        return 0;
    }
};

TEST_F(MaintenanceRatio, PictureOfBothBandsLightAndDark) {
    Add("2330", 5, 2000, 600000);
    Add("1101", 6, 3000, 100000, 90000);
    // This must come before any drawing: the account band prints the ratio the painter has stored,
    // and would show "--" in its place otherwise.
    painter.ComputeMaintenanceRatio(model, pool);
    ASSERT_TRUE(painter.HasMaintenanceRatio());
    model.Summary.Status = 1;
    model.Summary.Value1 = 1250000, model.Summary.Value2 = 380000, model.Summary.Value3 = 2680000;
    model.Summary.Value4 = 45000, model.Summary.Value5 = 128.37, model.Summary.Value6 = 3000000;
    model.Summary.Value7 = 1500000;
    LoadLosingDay(model);

    CAuthMatchReportCtrl ctrl;
    CReportFontSet fonts;
    CRecordingArranger arranger(ctrl, fonts);
    // Index 1 is the light colour set and 0 the dark one. Each pass builds its own window, so the
    // values checked below come from that pass's painting.
    for (int set : {1, 0}) {
        CBandsPictureWnd wnd;
        wnd.painter = &painter;
        wnd.arranger = &arranger;
        wnd.model = &model;
        wnd.colors = std::make_shared<CMatchColorSet>(set);
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "bands", WS_POPUP | WS_VISIBLE, 0, 0, 880, 175, nullptr, nullptr));
        win32ui::PumpPendingMessages();
        const char* folder = std::getenv("SORVIK_PICS");
        const std::string path =
            (folder ? std::string(folder) : home.str()) + (set ? "/acct_bands_light.png" : "/acct_bands_dark.png");
        // Making the picture paints the window, and that fills the account block; the checks on
        // its values therefore come after this line.
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd.GetSafeHwnd(), path.c_str()));
        // The account band shows the status and the live ratio.
        EXPECT_EQ(wnd.account.GetValue(5), "追繳中");
        CString ratio;
        // The summary's figure is a percentage already, while the painter keeps its ratio as a
        // plain factor, so only the second is multiplied by 100: a ratio of 1.93 is shown as
        // 193.00%.
        ratio.Format("128.37%% (%.2f%%)", painter.GetMaintenanceRatio() * 100);
        EXPECT_EQ(wnd.account.GetValue(2), ratio);
        wnd.DestroyWindow();
    }
}

} // namespace
