// The rows of the order and fill report grids: the text and colour of each
// column for orders worked out by hand, quantities in whole units and prices
// with the decimals the broker wrote.
#include "kit/xtpreportrecorditem.h"
#include "qvreport/datrecitem.h"
#include "qvstock/qvdefs.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"
#include "qvtrade/tradecolor.h"
#include "resources/strings.h"
#include "trade/reports/reportorder.h"
#include "trade/reports/reportrows.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsstockrecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// A text that does not parse fails the running test but does not stop it, so the price is still
// returned as FromText left it. The message names the text at fault.
VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p)) << text;
    return p;
}

// A stock order of 3 lots of 2330 at 590.50, 1 lot filled.
CReportOrder StockOrder() {
    CReportOrder o;
    o.DealType = VT_DEAL_STOCK;
    o.TT = VT_TT_CASH;
    o.BS = VT_BS_BUY;
    o.ID = "2330";
    o.OrderNo = "A0001";
    // Column 0 falls back to this id only when OrderNo is empty, so both are set and a case clears
    // OrderNo to see "X9".
    o.OID = "X9";
    o.Price = P("590.50");
    o.PriceDecimals = 2;
    // Stock quantities are held in shares and shown in lots of 1000: 3000 reads "3張" and the
    // filled 1000 reads "1張". Odd-lot orders show the plain share count with no unit word.
    o.Vol = 3000;
    o.MatchVol = 1000;
    // State 1 is the one state whose text colour depends on the report: black in the trade report,
    // the row's state colour in the quick report.
    o.ResultState = 1;
    o.StatusText = "部分成交";
    return o;
}

// A one-leg sell order for 3 contracts. Cases turn it into a two-leg order by setting DealType, TT
// or the Leg2 fields. Because the first leg sells, a second leg that buys shows which leg a cell
// or tint was taken from.
CReportOrder FutOrder() {
    CReportOrder o;
    o.DealType = VT_DEAL_FUTURE;
    o.TT = VT_TT_FUTURE;
    o.BS = VT_BS_SELL;
    o.ID = "TXFF6";
    o.OrderNo = "F0001";
    o.Price = P("17500");
    o.PriceDecimals = 0;
    o.Vol = 3;
    o.MatchVol = 1;
    // The remaining quantity is the order less what was cancelled, and fills are not taken off: 3
    // - 1 = 2 is expected in column 7. Subtracting the fill as well would give 1.
    o.CancelVol = 1;
    return o;
}

CReportOrder Overseas() {
    CReportOrder o;
    o.DealType = VT_DEAL_OVERSEAS;
    // Type 100 is the plain case. The cases switch to 101 for an average fixed at two decimals,
    // and to 102 for the rule and trigger columns, which stay blank for 100 even when their fields
    // are filled.
    o.TT = 100;
    o.BS = VT_BS_BUY;
    o.ID = "0700";
    o.OrderNo = "H1";
    o.Price = P("1234.5000");
    // The decimals are carried beside the price so that trailing zeros survive: 1234.5 with 4
    // decimals reads "1,234.5000". The average column borrows this count too, so an average of
    // 1234.5 with AvgDecimals 3 still shows four decimals.
    o.PriceDecimals = 4;
    o.Vol = 12000;
    o.MatchVol = 2000;
    o.CurrencyName = "HKD";
    o.MarketName = "HK";
    return o;
}

// Selects the row class that MakeRow builds. Column numbers belong to a kind: the price is column
// 6 of a stock order, 5 of a futures order and 8 of an overseas order.
enum RowKind { kStockOrder, kFutOrder, kOverseasOrder, kStockFill, kFutFill, kOverseasFill };

// Builds a row around an empty scratch order. The order to show is passed to FormatColumnText
// separately, so text that comes out right cannot have been read from the scratch order.
std::unique_ptr<CQuickQueryRow> MakeRow(RowKind kind, BOOL tradeReport) {
    auto* scratch = new CReportOrder;
    switch (kind) {
    case kStockOrder: return std::make_unique<CQuickStockAuthQuery>(scratch, nullptr, tradeReport);
    case kFutOrder: return std::make_unique<CQuickFutOptAuthQuery>(scratch, nullptr, tradeReport);
    case kOverseasOrder: return std::make_unique<CQuickOverseasAuthQuery>(scratch, nullptr, tradeReport);
    case kStockFill: return std::make_unique<CQuickStockMatchQuery>(scratch, nullptr, tradeReport);
    case kFutFill: return std::make_unique<CQuickFutOptMatchQuery>(scratch, nullptr, tradeReport);
    case kOverseasFill: return std::make_unique<CQuickOverseasMatchQuery>(scratch, nullptr, tradeReport);
    }
    return nullptr;
}

// One cell to format and the exact text it must give. The order is a function rather than a value,
// so the table can be built at static initialisation while P and its expectations run inside the
// test that uses them.
struct TextCase {
    const char* name;
    RowKind row;
    std::function<CReportOrder()> order;
    int column;
    // 0 asks for the order's main line, 1 for the line of the second leg, where some columns are
    // blank because the value belongs to the order as a whole.
    int leg;
    const char* text;
};

class ReportRowText : public ::testing::TestWithParam<TextCase> {
protected:
    // The expected words are Traditional Chinese, so the edition is chosen before the first case
    // runs. It is chosen once for the whole suite, and a case must not change it.
    static void SetUpTestSuite() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
};

// Each case gets a fresh row and a fresh order, so nothing set by one case can reach the next. The
// texts are compared byte for byte, including grouping commas, trailing zeros and the Chinese
// words.
TEST_P(ReportRowText, ColumnText) {
    const TextCase& c = GetParam();
    auto row = MakeRow(c.row, TRUE);
    CReportOrder o = c.order();
    EXPECT_EQ(std::string(row->FormatColumnText(&o, c.column, c.leg).GetString()), c.text);
}

// Some expectations need working out. The negative odd-lot cancel gives 3000 + 2000 = 5000
// ordered, 5000 left and 0 cancelled. The stock fill amount is 1025.50 x 3000 = 3,076,500, taken
// from millionths, so the product needs 64 bits. The overseas amount 2469000.125 rounds up to two
// decimals, "2,469,000.13". GTCTime is read as HHMMSS, so 93005 becomes "09:30:05", while 999999
// and an unset time both read "--". Stock prices carry no grouping comma; overseas prices do.
const TextCase kTextCases[] = {
    {"StockNumberElseId", kStockOrder, [] { auto o = StockOrder(); o.OrderNo = ""; return o; }, 0, 0, "X9"},
    {"StockLotsWithUnitWord", kStockOrder, StockOrder, 7, 0, "3張"},
    {"StockLeftLots", kStockOrder, [] { auto o = StockOrder(); o.CancelVol = 1000; return o; }, 8, 0, "2張"},
    {"StockFilledLots", kStockOrder, StockOrder, 9, 0, "1張"},
    // An odd-lot order whose cancelled quantity is negative: the cancelled
    // shares count back into the order and none count as cancelled.
    {"OddLotNegativeCancelOrdered", kStockOrder,
     [] { auto o = StockOrder(); o.TT = VT_TT_ODDLOT; o.Vol = 3000; o.CancelVol = -2000; return o; }, 7, 0, "5000"},
    {"OddLotNegativeCancelLeft", kStockOrder,
     [] { auto o = StockOrder(); o.TT = VT_TT_ODDLOT; o.Vol = 3000; o.CancelVol = -2000; return o; }, 8, 0, "5000"},
    {"OddLotNegativeCancelCancelled", kStockOrder,
     [] { auto o = StockOrder(); o.TT = VT_TT_ODDLOT; o.Vol = 3000; o.CancelVol = -2000; return o; }, 13, 0, "0"},
    {"StockPriceKeepsDecimals", kStockOrder, StockOrder, 6, 0, "590.50"},
    {"StockPriceFourDecimals", kStockOrder,
     [] { auto o = StockOrder(); o.Price = P("0.0500"); o.PriceDecimals = 4; return o; }, 6, 0, "0.0500"},
    {"StockPriceCentTick", kStockOrder,
     [] { auto o = StockOrder(); o.Price = P("9.01"); o.PriceDecimals = 2; return o; }, 6, 0, "9.01"},
    {"StockPriceOverThousand", kStockOrder,
     [] { auto o = StockOrder(); o.Price = P("1025.00"); o.PriceDecimals = 2; return o; }, 6, 0, "1025.00"},
    {"StockMarketPrice", kStockOrder,
     [] { auto o = StockOrder(); o.Price = VTPrice(); o.PT = VT_PT_MARKET; return o; }, 6, 0, "市價"},
    {"StockNoAverage", kStockOrder, StockOrder, 10, 0, "--"},
    {"StockAverage", kStockOrder,
     [] { auto o = StockOrder(); o.AvgPrice = P("590.25"); o.AvgDecimals = 2; return o; }, 10, 0, "590.25"},
    {"StockState", kStockOrder, StockOrder, 11, 0, "部分成交"},
    {"StockDealerOnlyEmerging", kStockOrder, [] { auto o = StockOrder(); o.DealerCode = "9A00"; return o; }, 17, 0, ""},
    {"EmergingDealer", kStockOrder,
     [] { auto o = StockOrder(); o.DealType = VT_DEAL_EMERGING; o.DealerCode = "9A00"; o.DealerName = "永豐"; return o; },
     17, 0, "9A00 永豐"},
    {"StockColumnOutside", kStockOrder, StockOrder, 19, 0, ""},
    {"FutQuantityNoUnit", kFutOrder, FutOrder, 6, 0, "3"},
    {"FutLeft", kFutOrder, FutOrder, 7, 0, "2"},
    {"FutMarketPrice", kFutOrder, [] { auto o = FutOrder(); o.Price = VTPrice(); o.PT = VT_PT_MARKET; return o; }, 5, 0,
     "市價"},
    {"FutPrice", kFutOrder, FutOrder, 5, 0, "17500"},
    {"FutNoAverage", kFutOrder, FutOrder, 9, 0, "--"},
    {"FutSecondLegSymbol", kFutOrder,
     [] { auto o = FutOrder(); o.DealType = VT_DEAL_FUTURE_COMBO; o.Leg2ID = "TXFG6"; o.Leg2BS = VT_BS_BUY; return o; }, 3,
     1, "TXFG6"},
    {"FutSecondLegNoQuantity", kFutOrder,
     [] { auto o = FutOrder(); o.DealType = VT_DEAL_FUTURE_COMBO; o.Leg2ID = "TXFG6"; return o; }, 6, 1, ""},
    {"OverseasNoPrice", kOverseasOrder, [] { auto o = Overseas(); o.Price = VTPrice(); return o; }, 8, 0, "--"},
    {"OverseasPriceGrouped", kOverseasOrder, Overseas, 8, 0, "1,234.5000"},
    {"OverseasQuantityGrouped", kOverseasOrder, Overseas, 7, 0, "12,000"},
    {"OverseasNoAverage", kOverseasOrder, Overseas, 12, 0, "--"},
    {"OverseasJapanAverageTwoDecimals", kOverseasOrder,
     [] { auto o = Overseas(); o.Exchange = "jp"; o.AvgPrice = P("1234.5"); o.AvgDecimals = 4; return o; }, 12, 0,
     "1,234.50"},
    {"OverseasAverageInPriceDecimals", kOverseasOrder,
     [] { auto o = Overseas(); o.AvgPrice = P("1234.5"); o.AvgDecimals = 3; return o; }, 12, 0, "1,234.5000"},
    {"OverseasTradeType101AverageTwoDecimals", kOverseasOrder,
     [] { auto o = Overseas(); o.TT = 101; o.AvgPrice = P("1234.5"); return o; }, 12, 0, "1,234.50"},
    {"OverseasGtcTimeNever", kOverseasOrder, [] { auto o = Overseas(); o.GTCTime = 999999; return o; }, 18, 0, "--"},
    {"OverseasGtcTimeNone", kOverseasOrder, Overseas, 18, 0, "--"},
    {"OverseasGtcTime", kOverseasOrder, [] { auto o = Overseas(); o.GTCTime = 93005; return o; }, 18, 0, "09:30:05"},
    {"OverseasGtcDate", kOverseasOrder, [] { auto o = Overseas(); o.GTCDate = 20261231; return o; }, 20, 0, "2026/12/31"},
    {"OverseasGtcTypeOnly102", kOverseasOrder, Overseas, 15, 0, ""},
    {"OverseasGtcRuleOnly102", kOverseasOrder, [] { auto o = Overseas(); o.GTCRule = 1; return o; }, 16, 0, ""},
    {"OverseasGtcRule", kOverseasOrder, [] { auto o = Overseas(); o.TT = 102; o.GTCRule = 1; return o; }, 16, 0,
     "長效至指定日"},
    {"OverseasTriggerOnly102", kOverseasOrder, [] { auto o = Overseas(); o.GTCPrice = P("5"); return o; }, 17, 0, ""},
    {"OverseasTriggerNone", kOverseasOrder, [] { auto o = Overseas(); o.TT = 102; return o; }, 17, 0, "--"},
    {"OverseasAuctionSide", kOverseasOrder, [] { auto o = Overseas(); o.PT = 5; return o; }, 4, 0, "買進(競價)"},
    {"StockFillQuantity", kStockFill, StockOrder, 5, 0, "1張"},
    {"StockFillPrice", kStockFill, StockOrder, 4, 0, "590.50"},
    {"StockFillAmountExact", kStockFill,
     [] { auto o = StockOrder(); o.Price = P("1025.50"); o.MatchVol = 3000; o.AmountMicros = o.Price.Micros() * 3000; return o; },
     7, 0, "3,076,500"},
    {"FutFillOffset", kFutFill, [] { auto o = FutOrder(); o.Offset = VT_OFFSET_CLOSE; return o; }, 2, 0, "平倉"},
    {"FutFillQuantity", kFutFill, FutOrder, 5, 0, "1"},
    {"FutFillSecondLegPrice", kFutFill,
     [] { auto o = FutOrder(); o.DealType = VT_DEAL_FUTURE_COMBO; o.Price2 = P("35.5"); return o; }, 4, 1, "35.500"},
    {"FutFillSecondLegQuantity", kFutFill,
     [] { auto o = FutOrder(); o.DealType = VT_DEAL_FUTURE_COMBO; o.Vol2 = 2; return o; }, 5, 1, "2"},
    {"FutFillSecondLegNoNumber", kFutFill, [] { auto o = FutOrder(); o.DealType = VT_DEAL_FUTURE_COMBO; return o; }, 0, 1,
     ""},
    {"OverseasFillAmount", kOverseasFill,
     [] { auto o = Overseas(); o.AmountMicros = P("2469000.125").Micros(); return o; }, 1, 0, "2,469,000.13"},
    {"OverseasFillNoPrice", kOverseasFill, [] { auto o = Overseas(); o.Price = VTPrice(); return o; }, 4, 0, "--"},
    {"OverseasFillKind", kOverseasFill, [] { auto o = Overseas(); o.FillKind = 1; return o; }, 11, 0, "更正"},
    {"OverseasFillKindOther", kOverseasFill, [] { auto o = Overseas(); o.FillKind = 7; return o; }, 11, 0, ""},
};

// The case name becomes the last part of the test name, so a failure points to its row in the
// table. Names must be unique and hold only letters, digits and underscores, or googletest rejects
// them.
INSTANTIATE_TEST_SUITE_P(Rows, ReportRowText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportRowColour, SideAndState) {
    // This test does not use the ReportRowText fixture, so it selects the edition itself instead
    // of relying on another suite having run first.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    struct Case {
        BOOL tradeReport;
        int state;
        COLORREF expected;
    } cases[] = {
        {TRUE, 1, 0},                       // working order in the trade report: black
        {FALSE, 1, RGB(1, 2, 3)},           // in the quick report: the row's state colour
        {TRUE, 2, RGB(255, 0, 0)},          // anything else red in both
        {FALSE, 9, RGB(255, 0, 0)},
    };
    for (const auto& c : cases) {
        auto row = MakeRow(kStockOrder, c.tradeReport);
        // An arbitrary colour that is neither black nor red, so a cell that shows it can only have
        // taken it from SetStateColor.
        row->SetStateColor(RGB(1, 2, 3));
        CReportOrder o = StockOrder();
        o.ResultState = c.state;
        // Called for its side effect: formatting a column also sets the text colour of that
        // column's item. The colour must therefore be read afterwards, and the returned text is
        // not needed.
        row->FormatColumnText(&o, 11, 0);
        EXPECT_EQ(row->GetItem(11)->GetTextColor(), c.expected) << c.tradeReport << " " << c.state;
    }
    // One row formats the buy and then the sell order in the same cell, as a grid reuses its row.
    // The second call has to replace the colour left by the first.
    auto row = MakeRow(kStockOrder, TRUE);
    CReportOrder buy = StockOrder();
    row->FormatColumnText(&buy, 5, 0);
    EXPECT_EQ(row->GetItem(5)->GetTextColor(), GetColor(VTC_BUY));
    CReportOrder sell = StockOrder();
    sell.BS = VT_BS_SELL;
    row->FormatColumnText(&sell, 5, 0);
    EXPECT_EQ(row->GetItem(5)->GetTextColor(), GetColor(VTC_SELL));

    auto fut = MakeRow(kFutOrder, TRUE);
    CReportOrder two = FutOrder();
    two.DealType = VT_DEAL_FUTURE_COMBO;
    // The first leg sells, so the buy colour can come only from the second leg, which the leg
    // argument 1 asks for.
    two.Leg2BS = VT_BS_BUY;
    fut->FormatColumnText(&two, 4, 1);
    EXPECT_EQ(fut->GetItem(4)->GetTextColor(), GetColor(VTC_BUY)) << "the second-leg line takes the second leg's side";
}

TEST(ReportRowColour, TwoLegRowTintedBySecondLeg) {
    // The pointer is kept so that the order can be changed after the row is built. BuySellMode
    // reads the scratch order anew on each call, with no need to build the row again.
    auto* scratch = new CReportOrder(FutOrder());
    // The tint depends on TT. DealType stays VT_DEAL_FUTURE here, unlike in the text cases, where
    // DealType marks the two-leg order.
    scratch->TT = VT_TT_FUTURE_COMBO;
    scratch->Leg2BS = VT_BS_SELL;
    CQuickFutOptAuthQuery row(scratch, nullptr, TRUE);
    EXPECT_EQ(row.BuySellMode(), GetColor(VTC_FALL));
    scratch->Leg2BS = VT_BS_BUY;
    EXPECT_EQ(row.BuySellMode(), GetColor(VTC_RISE));
    // Leg2BS still says buy, so the tint must vanish because of TT alone. A leftover second-leg
    // side must not colour a one-leg row.
    scratch->TT = VT_TT_FUTURE;
    EXPECT_EQ(row.BuySellMode(), 0u) << "one-leg rows keep the row base's tint";
}

// The rows of a grid as its data controller hands them out: row i shows orders[i].
class RowOrders final : public IReportRowSource {
public:
    std::vector<CReportOrder> orders;
    // Each call hands out a new copy, so a row may keep or change what it gets without touching
    // the list. A negative index or one past the end gives null, and leg may be null when the
    // caller does not want it.
    std::shared_ptr<CReportOrder> GetRowOrder(int row, int* leg) override {
        if (leg)
            *leg = 0;
        if (row < 0 || row >= static_cast<int>(orders.size()))
            return nullptr;
        return std::make_shared<CReportOrder>(orders[static_cast<size_t>(row)]);
    }
};

// A painted futures row takes the side colour of its own order: a two-leg
// order a faint wash of its second leg's side over the grid's background,
// a one-leg order the grid's own background; the other rows never tint.
TEST(ReportRowColour, PaintedTwoLegRowsWashedInTheirSecondLegsSide) {
    // The expected tint, worked out apart from the row code: each channel is 15 parts background
    // and 1 part side colour, divided by 16 and rounded down. With a background channel of 255 and
    // a side channel of 0 that is 3825 / 16 = 239; with equal channels the value does not change.
    auto wash = [](COLORREF side) {
        const COLORREF back = GetColor(VTC_REPORT_BK);
        auto mix = [](int b, int s) { return (b * 15 + s) / 16; };
        return static_cast<DWORD>(RGB(mix(GetRValue(back), GetRValue(side)), mix(GetGValue(back), GetGValue(side)),
                                      mix(GetBValue(back), GetBValue(side))));
    };
    RowOrders source;
    CReportOrder sellLeg = FutOrder();
    sellLeg.TT = VT_TT_FUTURE_COMBO;
    sellLeg.Leg2BS = VT_BS_SELL;
    CReportOrder buyLeg = FutOrder();
    // The option two-leg type must tint just as the futures one does. The order's own side is
    // still sell, so the rise colour expected for it proves that the second leg decides.
    buyLeg.TT = VT_TT_OPTION_COMBO;
    buyLeg.Leg2BS = VT_BS_BUY;
    // The one-leg order sits between the two tinted ones, so a tint carried over from row 0 would
    // show up at row 1.
    source.orders = {sellLeg, FutOrder(), buyLeg};
    for (BOOL tradeReport : {TRUE, FALSE}) {
        // The row starts with an empty scratch order and must fetch the order for the index it is
        // asked about. Both report modes are expected to give the same colours.
        CQuickFutOptAuthQuery row(new CReportOrder, nullptr, tradeReport);
        row.SetRowSource(&source);
        EXPECT_EQ(row.EvenOddMode(0), wash(GetColor(VTC_FALL)));
        EXPECT_EQ(row.EvenOddMode(1), static_cast<DWORD>(XTP_REPORT_COLOR_DEFAULT)) << "a one-leg order";
        // This must directly follow EvenOddMode(1). That call leaves the one-leg order in the
        // scratch order, so the tint is 0; after row 0 or row 2 it would be a side colour.
        EXPECT_EQ(row.BuySellMode(), 0u) << "the scratch order is the painted row's";
        EXPECT_EQ(row.EvenOddMode(2), wash(GetColor(VTC_RISE)));
        // The source holds three orders, so index 3 returns null and the row has to fall back to
        // the default colour.
        EXPECT_EQ(row.EvenOddMode(3), static_cast<DWORD>(XTP_REPORT_COLOR_DEFAULT)) << "no such row";
        row.SetRowSource(nullptr);
    }
    // Row 0 is the two-leg sell order that tints a futures order row above. With the same source
    // and index, the default colour here can come only from the kind of row, and futures fills
    // count among the untinted kinds.
    for (RowKind kind : {kStockOrder, kOverseasOrder, kFutFill}) {
        auto other = MakeRow(kind, TRUE);
        other->SetRowSource(&source);
        EXPECT_EQ(other->EvenOddMode(0), static_cast<DWORD>(XTP_REPORT_COLOR_DEFAULT)) << kind;
        other->SetRowSource(nullptr);
    }
}

// A quote source that holds only the dealer table (information table 1).
class DealerTableSource final : public qv::IQuoteSource {
public:
    // Each entry is one table row: the dealer code, then the name.
    std::vector<std::vector<const char*>> dealers;
    // The output is emptied before the type is checked, so a refused table leaves no old rows with
    // the caller.
    bool InfoTable(int type, std::vector<CStringArray>& rows) override {
        rows.clear();
        if (type != INFO_EMG_BROKERS) return false;
        for (const auto& r : dealers) {
            CStringArray a;
            for (const char* t : r) a.Add(t);
            rows.push_back(a);
        }
        return true;
    }
    // From here on the source answers as if it had no data: null, false, zero or an empty list. A
    // test that needs symbols, history or server time cannot use it.
    std::shared_ptr<qv::SymbolData> Acquire(std::string_view) override { return nullptr; }
    void Release(qv::SymbolData*) override {}
    bool Describe(std::string_view, qv::SymbolStatic*) override { return false; }
    int TradingDate(const qv::SymbolData&) override { return 0; }
    int EndDate(const qv::SymbolData&) override { return 0; }
    int ServerDate() override { return 0; }
    int ServerTime() override { return 0; }
    int64_t ServerEpochMs() override { return 0; }
    int HistCount(const qv::SymbolData&, int) override { return 0; }
    int HistAckDate(const qv::SymbolData&, int) override { return 0; }
    int HistBars(const qv::SymbolData&, int, int, int, int, int, std::vector<QVHistData>&) override { return 0; }
    int HistTicks(const qv::SymbolData&, int, int, int, std::vector<QVHistTick>&) override { return 0; }
    int DayMinutes(const qv::SymbolData&, int, std::vector<QVMinTick>&) override { return 0; }
    bool TASupported(const qv::SymbolData&, int, int, int*) override { return false; }
    int TARecords(const qv::SymbolData&, int, int, std::string_view, int, int, std::vector<double>&, std::vector<int>&,
                  int*) override {
        return 0;
    }
    bool PastDay(const qv::SymbolData&, int, qv::SymbolData&) override { return false; }
    bool DBData(const qv::SymbolData&, int, std::string_view, std::vector<qv::DBItem>&, int*) override { return false; }
    void Exchanges(std::vector<QVExchRecord>& out) override { out.clear(); }
    void QueueSymbolNotify(int, const qv::SymbolData&, int, int) override {}
    void QueueValueNotify(int, int) override {}
    const std::vector<qv::FixPageDef>& FixPages() override { return noPages; }
    std::vector<qv::FixPageLine> RenderFixPage(int, const std::vector<const qv::SymbolData*>&) override { return {}; }
    std::vector<std::string> InfoPages(const qv::SymbolStatic&) override { return {}; }
    bool CompanyFactsOf(std::string_view, std::string_view, qv::CompanyFacts*) override { return false; }
    // FixPages returns a reference, so the empty list has to be a member that lives as long as the
    // source.
    std::vector<qv::FixPageDef> noPages;
};

// The dealer of an emerging-stock order is named by the quote service's
// dealer table; a code the table lacks keeps the name the order came with.
TEST(ReportRowDealer, NamedByTheDealerTable) {
    DealerTableSource source;
    // The wanted code is neither first nor unique: 9B00 comes before it, and a second 9A00 carries
    // another name. The expected "9A00 凱基" means that the lookup matches on the code and the first
    // match wins.
    source.dealers = {{"9B00", "他家"}, {"9A00", "凱基"}, {"9A00", "重複"}};
    // The quote source is global and this one is a local object, so the earlier source is kept and
    // put back before the test ends. Otherwise later tests would be left with a dangling pointer.
    qv::IQuoteSource* previous = qv::GetQuoteSource();
    qv::SetQuoteSource(&source);
    // Dropped after the switch, so that the lookup reads the table of this source and not one
    // loaded from another. The same call at the end keeps these dealers from reaching later tests.
    CStockKey::FreeInfoData();
    auto row = MakeRow(kStockOrder, TRUE);
    // The table's name wins over the one on the order; an unknown code keeps the order's name;
    // with no name at all the text is the bare code, without a trailing space.
    const struct {
        const char* code;
        const char* known;
        const char* text;
    } cases[] = {{"9A00", "永豐", "9A00 凱基"}, {"9C00", "永豐", "9C00 永豐"}, {"9C00", "", "9C00"}};
    for (const auto& c : cases) {
        CReportOrder o = StockOrder();
        o.DealType = VT_DEAL_EMERGING;
        o.DealerCode = c.code;
        o.DealerName = c.known;
        EXPECT_EQ(std::string(row->FormatColumnText(&o, 17, 0).GetString()), c.text) << c.code;
    }
    CStockKey::FreeInfoData();
    qv::SetQuoteSource(previous);
}

// The item count and the column count must agree, since a column number is also used as an item
// index. Columns count from 0, so a stock order's 19 columns end at 18, and asking for column 19
// gives empty text.
TEST(ReportRowLayout, OneItemPerColumn) {
    const struct {
        RowKind kind;
        int columns;
    } cases[] = {{kStockOrder, 19}, {kFutOrder, 17}, {kOverseasOrder, 21},
                 {kStockFill, 8}, {kFutFill, 8}, {kOverseasFill, 13}};
    for (const auto& c : cases) {
        auto row = MakeRow(c.kind, TRUE);
        EXPECT_EQ(row->GetItemCount(), c.columns);
        EXPECT_EQ(row->GetColumnCount(), c.columns);
    }
}

// The time columns are date-time cells, every other column keeps its kind.
TEST(ReportRowLayout, TimeColumnsAreDateTimeCells) {
    // Lists the date-time columns of each kind. An overseas order has only column 2: its columns
    // 18 and 20 show a time and a date, but as ordinary text cells.
    const struct {
        RowKind kind;
        std::set<int> times;
    } cases[] = {{kStockOrder, {12, 14, 15}}, {kFutOrder, {11, 13, 14}}, {kOverseasOrder, {2}},
                 {kStockFill, {}}, {kFutFill, {6}}, {kOverseasFill, {6}}};
    for (const auto& c : cases) {
        auto row = MakeRow(c.kind, TRUE);
        // The check works both ways: a listed column that is not a date-time cell fails, and so
        // does a date-time cell that is not listed.
        for (int i = 0; i < row->GetItemCount(); ++i)
            EXPECT_EQ(dynamic_cast<CXTPReportRecordItemDateTime*>(row->GetItem(i)) != nullptr, c.times.count(i) == 1)
                << c.kind << " column " << i;
    }
}

// The details button is a 32 x 16 button centred in its cell: a point 14
// pixels right of the centre is on it (off a 20-wide action button), one 3
// below the top of a 24-pixel row is off it (on a full-height button).
TEST(ReportRowLayout, DetailsButtonIsFixedSize) {
    const struct {
        RowKind kind;
        int column;
    } cases[] = {{kStockOrder, 18}, {kFutOrder, 16}};
    for (const auto& c : cases) {
        auto row = MakeRow(c.kind, TRUE);
        auto* button = dynamic_cast<CRecordItemVirtualButton*>(row->GetItem(c.column));
        // This has to be an assertion that ends the test, because the pointer is used right below
        // and the cast gives null for any other kind of cell.
        ASSERT_NE(button, nullptr) << c.column;
        EXPECT_EQ(button->GetIconBase(), 74);
        // The cell is 80 x 24, so the button spans x from 124 to 156 and y from 44 to 60. Points
        // at x 154 and y 45 are just inside and return 0; x 157, y 43 and y 61 are just outside
        // and return -1.
        const CRect cell(100, 40, 180, 64);   // centre (140, 52)
        EXPECT_EQ(button->HitTestButton(cell, CPoint(140, 52)), 0);
        EXPECT_EQ(button->HitTestButton(cell, CPoint(154, 52)), 0);
        EXPECT_EQ(button->HitTestButton(cell, CPoint(157, 52)), -1);
        EXPECT_EQ(button->HitTestButton(cell, CPoint(140, 45)), 0);
        EXPECT_EQ(button->HitTestButton(cell, CPoint(140, 43)), -1);
        EXPECT_EQ(button->HitTestButton(cell, CPoint(140, 61)), -1);
    }
}

// Trailing zeros count, so "590.50" has 2 decimals and "0.0500" has 4. A whole number gives 0,
// which stays distinct from the -1 for text that is empty or not a number.
TEST(ReportOrder, DecimalsOfText) {
    const struct {
        const char* text;
        int decimals;
    } cases[] = {{"590", 0}, {"590.50", 2}, {"0.0500", 4}, {"1025.00", 2}, {"abc", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CReportOrder::DecimalsOfText(c.text), c.decimals) << c.text;
}

// Follows a broker's record from its text fields through the import into a CReportOrder and on to
// the cells, so a decimal lost at either step would show.
TEST(ReportOrder, StockRecordKeepsItsDecimals) {
    TSOrderRecord r;
    using R = TSOrderRecord;
    r.Member(R::AID) = "9801234";
    r.Member(R::TDate) = "20261217";
    r.Member(R::TT) = "0";
    r.Member(R::StockID) = "2330";
    r.Member(R::BS) = "B";
    r.Member(R::Price) = "1025.00";
    r.Member(R::Qoriginal) = "3000";
    r.Member(R::Qmatched) = "1000";
    r.Member(R::OrderNo) = "A0001";
    // The average has more decimals than the price, so the two counts must be kept apart. The
    // stock row shows each with its own: "1025.00" and "1024.5000".
    r.Member(R::AvgPrice) = "1024.5000";
    r.Member(R::CreateDate) = "20261217";
    r.Member(R::CreateClock) = "093005";
    r.Member(R::Source) = "W";
    CReportOrder o;
    ASSERT_TRUE(o.ImportStockOrder(&r));
    // Prices are held in millionths: 1025.00 x 1,000,000 = 1025000000. The number alone cannot
    // tell 1025 from 1025.00, which is why PriceDecimals is checked next.
    EXPECT_EQ(o.Price.Micros(), 1025000000);
    EXPECT_EQ(o.PriceDecimals, 2);
    EXPECT_EQ(o.AvgDecimals, 4);
    EXPECT_EQ(o.Vol, 3000);
    EXPECT_EQ(o.MatchVol, 1000);
    EXPECT_EQ(o.SourceCode, 'W');
    // The creation date and clock were two separate text fields; the import joins them into
    // OrderTime, and "093005" comes back as 09:30:05.
    EXPECT_EQ(std::string(CQuickQueryRow::TimeText(o.OrderTime, "%H:%M:%S").GetString()), "09:30:05");
    CQuickStockAuthQuery row(new CReportOrder, nullptr, TRUE);
    EXPECT_EQ(std::string(row.FormatColumnText(&o, 6, 0).GetString()), "1025.00");
    EXPECT_EQ(std::string(row.FormatColumnText(&o, 10, 0).GetString()), "1024.5000");

    TSOrderRecord empty;
    // The failed imports run on a filled copy, so the check on OrderNo shows that a refused record
    // does not wipe the order already held.
    CReportOrder kept = o;
    EXPECT_FALSE(kept.ImportStockOrder(&empty)) << "a record without an order number";
    EXPECT_EQ(kept.OrderNo, o.OrderNo);
    TSFutOrderRecord fut;
    EXPECT_FALSE(kept.ImportStockOrder(&fut)) << "a record of another kind";
}

} // namespace
