// The order record and its checks: exact decimal prices, and the refusal of a
// bad price or quantity before an order may leave, against tick tables and
// limits worked out by hand from the exchanges' rules.
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"

#include "market/tickrules.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "tsapi/tsstockrecords.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <string>

namespace {

// A fill's time is read by its text: an hour before ten keeps its zero, so
// "003512" is 00:35:12 and not the hour-and-minute form.
TEST(OrderImport, FillTimesAreReadByTheirText) {
    struct Case {
        const char* text;
        int hour, min, sec;
    };
    // Four digits are hour and minute, five have a one-digit hour, and nine carry three further
    // digits that the expected second leaves out.
    const Case cases[] = {
        {"003512", 0, 35, 12}, {"000005", 0, 0, 5}, {"0930", 9, 30, 0},   {"133005", 13, 30, 5},
        {"093015123", 9, 30, 15}, {"93015", 9, 30, 15}, {"09:30:15", 9, 30, 15},
    };
    for (const Case& c : cases) {
        TSMatchRecord r;
        r.Member(14) = "A0001";
        // Member 15 holds the date text and member 16 the time text; both must be set before the
        // import combines them into TradeTime.
        r.Member(15) = "20261218";
        r.Member(16) = c.text;
        COrder o;
        ASSERT_TRUE(o.ImportMatchResData(&r)) << c.text;
        struct tm t {};
        t.tm_year = 2026 - 1900;
        // The C library counts months from zero, so 11 is December, and years from 1900.
        t.tm_mon = 11;
        t.tm_mday = 18;
        t.tm_hour = c.hour;
        t.tm_min = c.min;
        t.tm_sec = c.sec;
        // A negative flag lets mktime decide on daylight saving itself, so the expected value is
        // the local time of the machine running the test.
        t.tm_isdst = -1;
        EXPECT_EQ(o.TradeTime, mktime(&t)) << c.text;
    }
}

// A price is held as a whole number of millionths, so 590.5 is 590500000 and no binary fraction is
// involved.
TEST(VTPrice, DecimalTextsRoundTripExactly) {
    struct Case {
        const char* text;
        std::int64_t micros;
        int decimals;
        const char* shown;
    };
    // Parsing keeps all the digits given; rounding happens only when the text is made. Thus 12.345
    // is stored as 12345000 yet shown as 12.35 with two decimals. Surrounding blanks and a leading
    // plus are accepted.
    const Case cases[] = {
        {"590", 590000000, 2, "590.00"},
        {"590.5", 590500000, 1, "590.5"},
        {" 0.0500 ", 50000, 2, "0.05"},
        {"-12.25", -12250000, 2, "-12.25"},
        {"+17500", 17500000000, 0, "17500"},
        {"0.000001", 1, 6, "0.000001"},
        {"12.345", 12345000, 2, "12.35"},   // shown rounded, half away from zero
        {"-12.345", -12345000, 2, "-12.35"},
    };
    for (const Case& c : cases) {
        VTPrice p;
        ASSERT_TRUE(VTPrice::FromText(c.text, &p)) << c.text;
        EXPECT_EQ(p.Micros(), c.micros) << c.text;
        EXPECT_EQ(p.Text(c.decimals), c.shown) << c.text;
    }
    // Among the refused texts, 0.0000001 is finer than one millionth, 1234567890123 has too many
    // digits, and 1e3 uses an exponent.
    for (const char* bad : {"", "  ", ".", "1.2.3", "12a", "0.0000001", "1234567890123", "--1", "1e3"}) {
        // The target starts at 7 so that a refused text can be seen to leave it unchanged.
        VTPrice p = VTPrice::FromMicros(7);
        EXPECT_FALSE(VTPrice::FromText(bad, &p)) << bad;
        EXPECT_EQ(p.Micros(), 7) << bad;
    }
    // Without a number of decimals, the text drops trailing zeros, and zero itself has no decimal
    // point.
    EXPECT_EQ(VTPrice::FromMicros(590500000).Text(), "590.5");
    EXPECT_EQ(VTPrice::FromMicros(0).Text(), "0");
}

// The second argument is the number of decimals the integer carries: 61200 with two decimals is
// 612.00.
TEST(VTPrice, ScaledValuesAreExactOrRefused) {
    std::int64_t v = 0;
    EXPECT_TRUE(VTPrice::FromScaled(61200, 2).ToScaled(2, &v));
    EXPECT_EQ(v, 61200);
    EXPECT_TRUE(VTPrice::FromScaled(61200, 2).ToScaled(0, &v));
    EXPECT_EQ(v, 612);
    // 612.50 fits one decimal as 6125, because the digit dropped is zero. 612.55 below would lose
    // its last 5, so the conversion reports failure instead of rounding.
    EXPECT_TRUE(VTPrice::FromScaled(61250, 2).ToScaled(1, &v));
    EXPECT_EQ(v, 6125);
    EXPECT_FALSE(VTPrice::FromScaled(61255, 2).ToScaled(1, &v));
    // A floating value that stands for a two-decimal price lands on it exactly.
    EXPECT_EQ(VTPrice::FromDouble(0.1 + 0.2).Micros(), 300000);
    EXPECT_EQ(VTPrice::FromDouble(612.07).Micros(), 612070000);
}

// A whole-lot buy of 2330 at 590.00 on a day limited to 531.00 - 649.00.
COrder StockOrder() {
    COrder o;
    o.Account = "9800011";
    o.ID = "2330";
    o.BS = VT_BS_BUY;
    // Volume is counted in shares, so 2000 is two lots of 1000.
    o.Vol = 2000;
    o.Price = VTPrice::FromScaled(59000, 2);
    return o;
}
VTPriceRule StockRule() {
    VTPriceRule r;
    r.decimals = 2;
    r.tickRule = static_cast<int>(market::TickRule::TwStock);
    r.hasLimits = true;
    // The limits are kept in millionths like the price itself, so 649.00 becomes 649000000 and the
    // two compare directly.
    r.limitUp = VTPrice::FromScaled(64900, 2).Micros();
    r.limitDown = VTPrice::FromScaled(53100, 2).Micros();
    return r;
}

// A table row starts from the valid stock order and rule, and its change function spoils or
// replaces what the case is about. As a plain function pointer, it accepts only lambdas that
// capture nothing.
struct CheckCase {
    const char* name;
    void (*change)(COrder&, VTPriceRule&);
    int expected;
};

class OrderCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(OrderCheck, GivesTheCodeOfTheFirstFault) {
    // Order and rule are built afresh for each case, so a change made by one row cannot reach
    // another.
    COrder o = StockOrder();
    VTPriceRule rule = StockRule();
    GetParam().change(o, rule);
    EXPECT_EQ(CTradeUtility::CheckOrder(o, rule), GetParam().expected);
}

// Lets the table write prices as text. It uses EXPECT because the fatal ASSERT form cannot be used
// in a function that returns a value.
VTPrice P(const char* text) {
    VTPrice p;
    EXPECT_TRUE(VTPrice::FromText(text, &p)) << text;
    return p;
}

// Turns the stock order into a futures order that passes the check; the cases then alter it
// further.
void Futures(COrder& o, VTPriceRule& r) {
    o.DealType = VT_DEAL_FUTURE;
    o.TT = VT_TT_FUTURE;
    o.ID = "TXFF4";
    o.Vol = 3;
    o.Price = P("17500");
    // The rule is replaced as a whole, so the stock limits of 531 to 649 do not stay behind and
    // reject a price of 17500.
    r = VTPriceRule{};
    r.decimals = 0;
    r.tickRule = static_cast<int>(market::TickRule::Future);
}
// Futures must run first, since it would overwrite the deal type, symbol, decimals and tick rule
// set here. The price stays at 17500, so the option cases set their own.
void MakeOption(COrder& o, VTPriceRule& r) {
    Futures(o, r);
    o.DealType = VT_DEAL_OPTION;
    o.ID = "TXO17500F4";
    r.decimals = 1;
    r.tickRule = static_cast<int>(market::TickRule::Option);
}

// Taiwan stock ticks: 0.01 below 10, 0.05 to 50, 0.10 to 100, 0.50 to 500,
// 1.00 to 1000, 5.00 above; options 0.1 below 10, 0.5 to 50, 1 to 500, 5 to 1000.
const CheckCase kCases[] = {
    {"Valid", [](COrder&, VTPriceRule&) {}, VT_CHECK_OK},
    {"AtLimitUp", [](COrder& o, VTPriceRule&) { o.Price = P("649"); }, VT_CHECK_OK},
    {"AtLimitDown", [](COrder& o, VTPriceRule&) { o.Price = P("531.00"); }, VT_CHECK_OK},
    {"AboveLimitUp", [](COrder& o, VTPriceRule&) { o.Price = P("650"); }, VT_CHECK_ABOVE_LIMIT},
    {"TradeTypeNotChosen", [](COrder& o, VTPriceRule&) { o.TT = VT_TT_NONE; }, VT_CHECK_NO_TRADE_TYPE},
    {"FuturesIgnoreTheStockTradeType", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.TT = VT_TT_NONE; }, VT_CHECK_OK},
    {"BelowLimitDown", [](COrder& o, VTPriceRule&) { o.Price = P("530"); }, VT_CHECK_BELOW_LIMIT},
    {"OffTickAbove500", [](COrder& o, VTPriceRule&) { o.Price = P("590.5"); }, VT_CHECK_OFF_TICK},
    {"OnTickAt499_5", [](COrder& o, VTPriceRule& r) { o.Price = P("499.5"); r.hasLimits = false; }, VT_CHECK_OK},
    {"OffTickAt10_03", [](COrder& o, VTPriceRule& r) { o.Price = P("10.03"); r.hasLimits = false; },
     VT_CHECK_OFF_TICK},
    {"OnTickAt9_99", [](COrder& o, VTPriceRule& r) { o.Price = P("9.99"); r.hasLimits = false; }, VT_CHECK_OK},
    {"TooManyDecimals", [](COrder& o, VTPriceRule&) { o.Price = P("590.001"); }, VT_CHECK_BAD_DECIMALS},
    {"NoPrice", [](COrder& o, VTPriceRule&) { o.Price = VTPrice(); }, VT_CHECK_NO_PRICE},
    {"NegativePrice", [](COrder& o, VTPriceRule&) { o.Price = P("-590"); }, VT_CHECK_NO_PRICE},
    {"MarketOrderNeedsNoPrice", [](COrder& o, VTPriceRule&) { o.PT = VT_PT_MARKET; o.Price = VTPrice(); },
     VT_CHECK_OK},
    {"UnknownPriceType", [](COrder& o, VTPriceRule&) { o.PT = 2; }, VT_CHECK_BAD_PRICE_TYPE},
    {"NoAccount", [](COrder& o, VTPriceRule&) { o.Account = ""; }, VT_CHECK_NO_ACCOUNT},
    {"NoSymbol", [](COrder& o, VTPriceRule&) { o.ID = ""; }, VT_CHECK_NO_SYMBOL},
    {"SymbolWithSpace", [](COrder& o, VTPriceRule&) { o.ID = "23 30"; }, VT_CHECK_NO_SYMBOL},
    {"NoSide", [](COrder& o, VTPriceRule&) { o.BS = VT_BS_NONE; }, VT_CHECK_BAD_SIDE},
    {"ZeroQuantity", [](COrder& o, VTPriceRule&) { o.Vol = 0; }, VT_CHECK_NO_QUANTITY},
    {"NegativeQuantity", [](COrder& o, VTPriceRule&) { o.Vol = -1000; }, VT_CHECK_NO_QUANTITY},
    {"PartOfALot", [](COrder& o, VTPriceRule&) { o.Vol = 1500; }, VT_CHECK_BAD_LOT},
    {"MostLots", [](COrder& o, VTPriceRule&) { o.Vol = 499000; }, VT_CHECK_OK},
    {"TooManyLots", [](COrder& o, VTPriceRule&) { o.Vol = 500000; }, VT_CHECK_TOO_MANY},
    {"OddLot", [](COrder& o, VTPriceRule&) { o.TT = VT_TT_ODDLOT; o.Vol = 999; }, VT_CHECK_OK},
    {"OddLotOfAThousand", [](COrder& o, VTPriceRule&) { o.TT = VT_TT_ODDLOT; o.Vol = 1000; }, VT_CHECK_TOO_MANY},
    {"OverseasBadMarketCode", [](COrder& o, VTPriceRule&) { o.DealType = VT_DEAL_OVERSEAS; o.Exchange = "H/K"; },
     VT_CHECK_BAD_MARKET},
    {"UnknownMarket", [](COrder& o, VTPriceRule&) { o.DealType = 9; }, VT_CHECK_BAD_MARKET},
    {"Futures", Futures, VT_CHECK_OK},
    {"FuturesHalfPoint", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.Price = P("17500.5"); },
     VT_CHECK_BAD_DECIMALS},
    {"FuturesMarketROD", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.PT = VT_PT_MARKET; },
     VT_CHECK_BAD_CONDITION},
    {"FuturesMarketIOC",
     [](COrder& o, VTPriceRule& r) { Futures(o, r); o.PT = VT_PT_MARKET; o.Cond = VT_COND_IOC; o.Vol = 10; },
     VT_CHECK_OK},
    {"FuturesMarketEleven",
     [](COrder& o, VTPriceRule& r) { Futures(o, r); o.PT = VT_PT_MARKET; o.Cond = VT_COND_IOC; o.Vol = 11; },
     VT_CHECK_TOO_MANY},
    {"FuturesUnknownCondition", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.Cond = 'X'; },
     VT_CHECK_BAD_CONDITION},
    {"FuturesAutomaticOffset", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.Offset = VT_OFFSET_AUTO; }, VT_CHECK_OK},
    {"FuturesDayTradeCode", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.Offset = VT_OFFSET_DAYTRADE; },
     VT_CHECK_BAD_CONDITION},
    {"FuturesContractsAreSingleUnits", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.Vol = 7; }, VT_CHECK_OK},
    {"OptionOnTick", [](COrder& o, VTPriceRule& r) { MakeOption(o, r); o.Price = P("12.5"); }, VT_CHECK_OK},
    {"OptionOffTick", [](COrder& o, VTPriceRule& r) { MakeOption(o, r); o.Price = P("12.3"); }, VT_CHECK_OFF_TICK},
    {"OptionTenthBelowTen", [](COrder& o, VTPriceRule& r) { MakeOption(o, r); o.Price = P("9.7"); }, VT_CHECK_OK},
    {"OptionOffTickAbove500", [](COrder& o, VTPriceRule& r) { MakeOption(o, r); o.Price = P("512"); },
     VT_CHECK_OFF_TICK},
    {"SpreadWithoutSecondLeg", [](COrder& o, VTPriceRule& r) { Futures(o, r); o.DealType = VT_DEAL_FUTURE_COMBO; },
     VT_CHECK_NO_SECOND_LEG},
    {"SpreadAtANegativePrice",
     [](COrder& o, VTPriceRule& r) {
         // The futures set-up comes first because it resets both the rule and the deal type, which
         // would undo the lines below.
         Futures(o, r);
         o.DealType = VT_DEAL_FUTURE_COMBO;
         o.Leg2ID = "TXFG4";
         // The first leg is still a buy from the stock order, so the second is the opposite side.
         o.Leg2BS = VT_BS_SELL;
         o.Price = P("-12");
         // A spread is priced as a difference and may be below zero. This flag lets -12 through,
         // while the stock case at -590 is refused as having no price.
         r.signedPrices = true;
     },
     VT_CHECK_OK},
};

// The row name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores, as in OnTickAt9_99.
INSTANTIATE_TEST_SUITE_P(Table, OrderCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST(OrderCheckWords, EveryCodeHasWordsInBothEditions) {
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        // The loop walks the numeric range between these two codes. A code added outside that
        // range would not be covered until the bounds are moved.
        for (int code = VT_CHECK_NO_TRADE_TYPE; code <= VT_CHECK_NO_ACCOUNT; ++code)
            EXPECT_FALSE(COrderUtil::OrderCheckErrorString(code).IsEmpty()) << code;
        EXPECT_TRUE(COrderUtil::OrderCheckErrorString(VT_CHECK_OK).IsEmpty());
    }
    // The selected edition is shared state and the loop leaves it on Simplified, so it must be set
    // back before the Traditional words are compared.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    EXPECT_EQ(COrderUtil::OrderCheckErrorString(VT_CHECK_OFF_TICK), "價格不符升降單位");
    EXPECT_EQ(CTradeFormatUtil::FormatSideString(VT_BS_SELL), "賣");
}

// An array holds pointers to orders. Duplicating makes new objects, and deleting the copy first
// writes their contents back into the originals by position.
TEST(OrderLists, CopiesGoBackOverTheirOriginals) {
    COrderArray orders, copy;
    COrder a = StockOrder(), b = StockOrder();
    b.ID = "2317";
    orders.Add(&a);
    orders.Add(&b);
    ASSERT_TRUE(CTradeUtility::DupOrderArray(orders, copy));
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy[0], &a);
    // Only the second copy is changed, so the number must turn up in b while a keeps its empty
    // one.
    copy[1]->OrderNo = "A0001";
    CTradeUtility::DeleteOrderArrayCopy(orders, copy);
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(b.OrderNo, "A0001");
    EXPECT_EQ(a.OrderNo, "");
    // A null entry makes the duplication fail as a whole: the copy stays empty, although two valid
    // orders come before the null.
    orders.Add(nullptr);
    EXPECT_FALSE(CTradeUtility::DupOrderArray(orders, copy));
    EXPECT_EQ(copy.GetSize(), 0);
}

// The unit is 1000 shares only for a stock order in whole lots. Changing the trade type to odd lot
// is enough to make it 1, and futures count single contracts.
TEST(OrderUnits, LotsForWholeLotStocksOnly) {
    COrder o = StockOrder();
    EXPECT_EQ(o.GetVolUnit(), 1000);
    EXPECT_EQ(o.GetVolUnitType(), 1);
    o.TT = VT_TT_ODDLOT;
    EXPECT_EQ(o.GetVolUnit(), 1);
    o.DealType = VT_DEAL_FUTURE;
    o.TT = VT_TT_FUTURE;
    EXPECT_EQ(o.GetVolUnit(), 1);
    // A combination shows both of its symbols, joined by a slash.
    o.DealType = VT_DEAL_FUTURE_COMBO;
    o.ID = "TXFF4";
    o.Leg2ID = "TXFG4";
    EXPECT_EQ(o.FormatSymbolString(1), "TXFF4/TXFG4");
}

// The rule of a symbol the quote layer knows: its decimals and its day's limits.
TEST(OrderCheckQuotes, TheDaysLimitsComeFromTheQuoteLayer) {
    sim::SetQuoteExchange();   // the quote service's market
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetBaseAttrs("2330.TW", &records, &count, 0));
    ASSERT_EQ(count, 1);
    // The record is copied by value because the buffer is released on the next line, while the
    // limits are used through the rest of the test.
    QVBaseAttr attr = *static_cast<const QVBaseAttr*>(records);
    VDFree(records);
    ASSERT_EQ(attr.decimals, 2);
    // The checks below step just outside each limit, which needs a real range between the two.
    ASSERT_GT(attr.limitUp, attr.limitDown);

    COrder o = StockOrder();
    // The quote layer is asked by the id with its market suffix, not by the bare symbol in ID.
    o.StockID = "2330.TW";
    VTPriceRule rule = CTradeUtility::GetPriceRule(o);
    EXPECT_TRUE(rule.hasLimits);
    // The limit arrives as an integer with two decimals. A price exactly at a limit is still
    // valid.
    o.Price = VTPrice::FromScaled(attr.limitUp, 2);
    EXPECT_EQ(o.IsValid(), VT_CHECK_OK);
    // One tick beyond the limit is still a valid tick, so the refusal can come only from the
    // limit. The lower side is tested the same way.
    o.Price = VTPrice::FromScaled(market::PriceUp(market::TickRule::TwStock, attr.limitUp), 2);
    EXPECT_EQ(o.IsValid(), VT_CHECK_ABOVE_LIMIT);
    o.Price = VTPrice::FromScaled(attr.limitDown, 2);
    EXPECT_EQ(o.IsValid(), VT_CHECK_OK);
    o.Price = VTPrice::FromScaled(market::PriceDown(market::TickRule::TwStock, attr.limitDown), 2);
    EXPECT_EQ(o.IsValid(), VT_CHECK_BELOW_LIMIT);
    // A symbol the quote layer does not know is checked by its market's tick table alone.
    o.StockID = "NOPE.XX";
    // Five ticks above the limit would be refused for the known symbol. It passes here because no
    // limits are found and the price is still on the tick table.
    int far = attr.limitUp;
    for (int i = 0; i < 5; ++i)
        far = market::PriceUp(market::TickRule::TwStock, far);
    o.Price = VTPrice::FromScaled(far, 2);
    EXPECT_EQ(o.IsValid(), VT_CHECK_OK);
    VDFini();
}

// A calendar-spread id splits into its two month contracts, the market part
// kept on both; any other text is no spread.
TEST(CalendarSpread, TwoMonthIdsSplitIntoTheirContracts) {
    // The outputs are compared on failure too, so a row with null parts expects both strings to be
    // empty.
    struct Case {
        const char* symbol;
        const char* first;   // null: not a spread
        const char* second;
    };
    // A short second part takes its product from the first, so TXFK6/L6.TF gives TXFL6.TF, and
    // lower case is raised. Refused are equal months, different products, option ids, a third
    // part, and M6, since the futures month letters run from A to L.
    const Case cases[] = {
        {"TXFK6/L6.TF", "TXFK6.TF", "TXFL6.TF"},   {"TXFK6/TXFL6.TF", "TXFK6.TF", "TXFL6.TF"},
        {"MXFL6/A7", "MXFL6", "MXFA7"},            {"txfk6/l6.tf", "TXFK6.TF", "TXFL6.TF"},
        {"CDFA7/B7.TF", "CDFA7.TF", "CDFB7.TF"},   {"TXFK6.TF", nullptr, nullptr},
        {"TXFK6/K6.TF", nullptr, nullptr},         {"TXFK6/MXFL6.TF", nullptr, nullptr},
        {"TXFK6/M6.TF", nullptr, nullptr},         {"TXO17500F4/G4.TF", nullptr, nullptr},
        {"2330/2317.TW", nullptr, nullptr},        {"TXFK6/L6/A7.TF", nullptr, nullptr},
        {"TXFK6/L6.", nullptr, nullptr},           {"TXFK6/", nullptr, nullptr},
        {"/L6.TF", nullptr, nullptr},              {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The strings start filled so that a refused text shows it clears them rather than leaving
        // old contracts behind.
        CString first = "x", second = "y";
        EXPECT_EQ(COrderUtil::FutureMID2TwoID(c.symbol, first, second), c.first ? TRUE : FALSE) << c.symbol;
        EXPECT_EQ(first, CString(c.first ? c.first : "")) << c.symbol;
        EXPECT_EQ(second, CString(c.second ? c.second : "")) << c.symbol;
    }
    CString first, second;
    EXPECT_FALSE(COrderUtil::FutureMID2TwoID(nullptr, first, second));
}

// Two month contracts of one product and market form the spread id that
// splits back into them; anything else forms none.
TEST(CalendarSpread, TwoMonthContractsFormTheirSpreadId) {
    struct Case {
        const char* first;
        const char* second;
        const char* spread;   // null: none
    };
    // The result is in upper case and shortens the second contract to month and year, as in
    // TXFK6/L6.TF. Equal contracts, different products or markets, option ids and TX00, which
    // names no month, give none.
    const Case cases[] = {
        {"TXFK6.TF", "TXFL6.TF", "TXFK6/L6.TF"}, {"MXFL6", "MXFA7", "MXFL6/A7"},
        {"txfk6.tf", "txfl6.tf", "TXFK6/L6.TF"}, {"TXFK6.TF", "TXFK6.TF", nullptr},
        {"TXFK6.TF", "MXFL6.TF", nullptr},       {"TXFK6.TF", "TXFL6.TW", nullptr},
        {"TX00.TF", "TXFL6.TF", nullptr},        {"TXO17500F4.TF", "TXO17600F4.TF", nullptr},
        {"", "TXFL6.TF", nullptr},
    };
    for (const Case& c : cases) {
        // The old text must be gone after a refusal, so the string starts non-empty.
        CString spread = "x";
        EXPECT_EQ(COrderUtil::MakeFutureMProdID(c.first, c.second, spread), c.spread ? TRUE : FALSE) << c.first;
        EXPECT_EQ(spread, CString(c.spread ? c.spread : "")) << c.first;
    }
    CString spread;
    EXPECT_FALSE(COrderUtil::MakeFutureMProdID(nullptr, "TXFL6.TF", spread));
    // With 1 as the last argument the second id is shortened; without it, as in the next line,
    // both ids are written in full.
    EXPECT_EQ(CTradeFormatUtil::FormatFutOpt2FootToOne("TXFK6", "TXFL6", 1), CString("TXFK6/L6"));
    EXPECT_EQ(CTradeFormatUtil::FormatFutOpt2FootToOne("TXO17500K6", "TXO17600K6"), CString("TXO17500K6/TXO17600K6"));
}

} // namespace

TEST(OrderUtil, ScaledPricesBecomeTheLibrarysIntegers) {
    // Halves round away from zero, so 10049.5 gives 10050 and -2.5 gives -3. Values out of range
    // stop at INT_MAX or its negative, which is INT_MIN + 1, and a value that is not a number
    // gives 0.
    const struct { double in; long out; } cases[] = {
        {10050.0, 10050}, {10049.5, 10050}, {10049.4999, 10049}, {-2.5, -3}, {0.0, 0},
        {1e12, INT_MAX}, {-1e12, INT_MIN + 1}, {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(COrderUtil::Double2Long(c.in), c.out) << c.in;
}

TEST(OrderUtil, NumberBrokerAndSymbolTextsOfTheReports) {
    // With -1 the fraction is kept as written; otherwise it is rounded to that many decimals.
    // Rounding comes before grouping: 999.995 becomes 1000.00 and then gains its comma. Text that
    // is not a number, and empty text, pass through unchanged.
    const struct { const char* text; int decimals; const char* want; } numbers[] = {
        {"1234567", -1, "1,234,567"}, {"1234567.125", -1, "1,234,567.125"}, {"-1234.5", -1, "-1,234.5"},
        {"999.995", 2, "1,000.00"},   {"12345.6", 0, "12,346"},            {"--", -1, "--"},
        {"", 2, ""},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(COrderUtil::ConvertNumber(c.text, c.decimals), CString(c.want)) << c.text << " " << c.decimals;

    // The space appears only between two non-empty parts, so a missing code or name leaves no
    // stray blank.
    const struct { const char* code; const char* name; const char* want; } brokers[] = {
        {"9A00", "永豐金", "9A00 永豐金"}, {"9A00", "", "9A00"}, {"", "永豐金", "永豐金"}, {"", "", ""},
    };
    for (const auto& c : brokers) EXPECT_EQ(COrderUtil::ConvertBroker(c.code, c.name), CString(c.want)) << c.code;

    // Mode 0 shows the symbol alone and ignores the second text; mode 1 appends it after a space
    // unless it is empty.
    EXPECT_EQ(COrderUtil::FormatSymbolString("TXFL6", "TXFL6.TF", 0), CString("TXFL6"));
    EXPECT_EQ(COrderUtil::FormatSymbolString("TXFL6", "台指期", 1), CString("TXFL6 台指期"));
    EXPECT_EQ(COrderUtil::FormatSymbolString("TXFL6", "", 1), CString("TXFL6"));
}
