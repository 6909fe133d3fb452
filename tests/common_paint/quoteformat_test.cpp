// Quote values as text: the main formatter by symbol type, sub type and
// field, the finer one, the unit formatters and the reader of unit texts.
#include "common/paint/quoteformat.h"

#include "resources/strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the quote formatters by comparing their exact text, and often the number they hand back,
// with tables of cases. One row of this struct holds the inputs of a FormatQuoteValue call and the
// two expected results; the parameterized test runs once per row. The later tests keep small
// tables of their own for the scaled and finer variants, the short-scale, ten-thousand and
// large-amount units, and the parser. Output variables often start with a marker value, so that
// text left alone can be told from text written. Expected unit words come from the string
// resources.
struct FormatCase {
    const char* name;
    int type;
    int subType;
    double value;
    int field;
    int refValue;
    int multiplier;
    int smallDecimals;
    const char* text;
    // The number as the text shows it, in the scale of the input: 98765 is written "9.88", so
    // 98800 is expected here.
    double shown;
};

class FormatQuoteValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatQuoteValueTest, WritesTheTextAndTheNumberItShows) {
    const FormatCase& c = GetParam();
    // No row expects this text, so a call that writes nothing fails.
    CString out = "unchanged";
    double shown = 12345;
    FormatQuoteValue("TEST.TW", c.type, c.subType, &out, c.value, c.field, c.refValue, c.multiplier, &shown,
                     c.smallDecimals);
    EXPECT_STREQ(out.GetString(), c.text);
    // The tolerance grows with the size of the number: about 250 for 2.5e11. The added 1e-9 keeps
    // it above zero when 0 is expected.
    EXPECT_NEAR(shown, c.shown, std::fabs(c.shown) * 1e-9 + 1e-9);
}

// Prices are in ten-thousandths and type 15 amounts are shown in units of 10^8, so 123456789 gives
// "1.2346". Rows in pairs pin limits: for type 3, field 51, a reference of 120000 keeps four
// decimals and 120001 cuts them to two. The multiplier acts on the text alone: 1000 is 0.10, times
// 2 is "0.20", while the number handed back stays 1000.
const FormatCase kFormatCases[] = {
    {"StockPrice", 2, 0, 1234500, 6, 0, 1, 0, "123.45", 1234500},
    {"StockPriceZero", 2, 0, 0, 6, 0, 1, 0, "0", 0},
    {"SmallPriceMoreDecimals", 2, 0, 500, 9, 0, 1, 1, "0.0500", 500},
    {"MiddlePriceTwoDecimals", 2, 0, 12345, 9, 0, 1, 1, "1.23", 12300},
    {"LargePriceNoDecimals", 2, 0, 1234567, 9, 0, 1, 1, "123", 1230000},
    {"PlainAmountField", 2, 0, 98765, 40, 0, 1, 1, "9.88", 98800},
    {"IndexRatioAboveReference", 3, 0, 12345, 51, 120001, 1, 0, "1.23", 12300},
    {"IndexRatioAtReference", 3, 0, 12345, 51, 120000, 1, 0, "1.2345", 12345},
    {"FundRatioBelowReference", 4, 0, 12345, 51, 100, 1, 0, "1.2345", 12345},
    {"MultiplierDividesTheShownValue", 2, 0, 1000, 6, 0, 2, 0, "0.20", 1000},
    {"AmountZero", 15, 1, 0, 22, 0, 1, 0, "0", 0},
    {"AmountSmallReference", 15, 1, 123456789, 22, 10, 1, 0, "1.2346", 123460000},
    {"AmountLargeReference", 15, 2, 123456789, 22, 1000000000, 1, 0, "1.23", 123000000},
    {"AmountOtherSubTypeShortScale", 15, 7, 1500000, 22, 0, 1, 0, "1.50M", 1500000},
    {"ForeignStockCount", 16, 1, 4321, 22, 0, 1, 0, "4321", 4321},
    {"ForeignStockShortScale", 16, 2, 12500, 22, 0, 1, 0, "12.5K", 12500},
    {"ForeignAmountWithoutMultiplier", 16, 5, 12500, 22, 0, 0, 0, "--", 0},
    {"ForeignOtherFieldShortScale", 16, 501, 100000, 48, 0, 1, 0, "100K", 100000},
    {"Type17Zero", 17, 0, 0, 22, 0, 1, 0, "0", 0},
    {"Type17Count", 17, 0, 77, 22, 0, 1, 0, "77", 77},
    {"Type31Negative", 31, 0, -5, 22, 0, 1, 0, "--", 0},
    {"Type31Millions", 31, 0, 7400000, 22, 0, 1, 0, "7", 7000000},
    {"OtherTypeCount", 1, 0, 123, 22, 0, 1, 0, "123", 123},
    // Amounts beyond the 32-bit range are values, not the missing value.
    {"CountBeyondThirtyTwoBits", 1, 0, 5000000000.0, 22, 0, 1, 0, "5000000000", 5000000000.0},
    {"NegativeBeyondThirtyTwoBits", 1, 0, -3000000000.0, 22, 0, 1, 0, "-3000000000", -3000000000.0},
    {"AmountBeyondThirtyTwoBits", 15, 1, 250000000000.0, 22, 10, 1, 0, "2500.0000", 250000000000.0},
};

// The name field becomes the end of each test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, FormatQuoteValueTest, ::testing::ValuesIn(kFormatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The missing value is exactly -2147483648, the lowest 32-bit integer. It must be matched by
// equality and not by range, since -3000000000 in the table above is a real count. Both outputs
// keep what the caller put in them.
TEST(FormatQuoteValue, TheMissingValueWritesNothing) {
    for (int type : {1, 2, 12, 15, 16, 17, 31}) {
        CString out = "kept";
        double shown = 42;
        FormatQuoteValue("TEST.TW", type, 1, &out, -2147483648.0, 22, 0, 1, &shown, 0);
        EXPECT_STREQ(out.GetString(), "kept") << "type " << type;
        EXPECT_EQ(shown, 42) << "type " << type;
    }
}

TEST(FormatQuoteValueScaled, FormatsTheValueTimesTheFactor) {
    // 12345 times 100 is 1234500, hence "123.45". The last row shows that the missing value must
    // be recognised before the multiplication: times 100 it would be -214748364800 and pass for an
    // ordinary number.
    struct Case {
        int type, field;
        double value, factor;
        const char* text;
    } const cases[] = {{2, 6, 12345, 100, "123.45"},
                       {2, 6, 1234500, 1, "123.45"},
                       {1, 22, 500, 0.5, "250"},
                       {2, 6, -2147483648.0, 100, "kept"}};
    for (const Case& c : cases) {
        CString out = "kept";
        double shown = 0;
        FormatQuoteValueScaled("TEST.TW", c.type, 0, &out, c.value, c.field, 0, 1, &shown, 0, c.factor);
        EXPECT_STREQ(out.GetString(), c.text) << c.value << " x " << c.factor;
    }
}

TEST(FormatQuoteValue, EmergingStockRatiosLeaveTheTextAlone) {
    CString out = "kept";
    double shown = 42;
    // Unlike the missing value, this case keeps the text but still resets the number, from 42 to
    // 0.
    FormatQuoteValue("TEST.TW", 12, 0, &out, 1234, 51, 0, 1, &shown, 0);
    EXPECT_STREQ(out.GetString(), "kept");
    EXPECT_EQ(shown, 0);
    // A multiplier of 0 gives the dashes, as it does for type 16 in the table.
    FormatQuoteValue("TEST.TW", 12, 0, &out, 1234, 22, 0, 0, &shown, 0);
    EXPECT_STREQ(out.GetString(), "--");
    FormatQuoteValue("TEST.TW", 12, 0, &out, 1234, 48, 0, 1, &shown, 0);
    EXPECT_STREQ(out.GetString(), "1234");
    EXPECT_EQ(shown, 1234);
}

TEST(FormatQuoteValueFine, ShowsOneMoreDecimal) {
    // The limit for type 3, field 51, lies at a reference of 30000 here, not 120000: above it
    // 1.2345 becomes "1.235", at it "1.23450". The extra decimal is not universal: zero stays "0"
    // for types 2 and 17, and the type 15 amount keeps four decimals. The missing value is written
    // as "--" here instead of leaving the text alone.
    struct Case {
        int type, subType;
        double value;
        int field, refValue;
        const char* text;
    } const cases[] = {
        {2, 0, 1234500, 6, 0, "123.450"},   {3, 0, 12345, 51, 30001, "1.235"}, {3, 0, 12345, 51, 30000, "1.23450"},
        {2, 0, 0, 6, 0, "0"},               {15, 1, -1, 22, 0, "0.0"},         {15, 1, 123456789, 22, 0, "1.2346"},
        {16, 1, 12, 22, 0, "12.0"},         {17, 0, 0, 22, 0, "0"},             {31, 0, -1, 22, 0, "--"},
        {1, 0, 7, 22, 0, "7.0"},            {15, 1, -2147483648.0, 22, 0, "--"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatQuoteValueFine("TEST.TW", c.type, c.subType, &out, c.value, c.field, c.refValue, 1);
        EXPECT_STREQ(out.GetString(), c.text) << "type " << c.type << " value " << c.value;
    }
}

TEST(ShortScaleUnits, BandsAndReadingBack) {
    // The band follows from the value before rounding: 99999 still belongs to the one-decimal band
    // and gives "100.0K", while 100000 gives "100K". The scaled number is not rounded, so it is
    // 99.999 there. Whole thousands such as 12000 drop the decimal, and 1234 gets no unit and
    // leaves the scaled number at 0.
    struct Case {
        double x;
        const char* text;
        double scaled;
    } const cases[] = {
        {12000, "12K", 12},        {12500, "12.5K", 12.5},    {99999, "100.0K", 99.999}, {100000, "100K", 100},
        {1500000, "1.50M", 1.5},   {250000000, "250M", 250},  {2.5e9, "2.50B", 2.5},     {2.5e12, "2.50T", 2.5},
        {3e14, "300T", 300},       {-12000, "-12K", -12},     {1234, "1234", 0},
    };
    for (const Case& c : cases) {
        CString out;
        double scaled = 0;
        FormatShortScaleUnitsEx(c.x, &out, 0, &scaled);
        EXPECT_STREQ(out.GetString(), c.text) << c.x;
        EXPECT_NEAR(scaled, c.scaled, 1e-9) << c.x;
    }
    CString out;
    FormatShortScaleUnits(1234.5, &out, 1);
    EXPECT_STREQ(out.GetString(), "1234.50");

    struct Parse {
        const char* text;
        double value;
    } const parses[] = {{"1.50M", 1500000}, {"12K", 12000}, {"2.5B", 2.5e9}, {"3T", 3e12}, {"77", 77}, {"", 0}};
    for (const Parse& p : parses) {
        // Starts at -1 so that the empty text must really write its 0.
        double v = -1;
        ParseUnitSuffixedNumber(p.text, &v);
        EXPECT_DOUBLE_EQ(v, p.value) << p.text;
    }
}

TEST(MyriadUnits, WordsForTenThousandAndOneHundredMillion) {
    const CString wan = CStrUtil::LoadResourceString(41461);
    const CString yi = CStrUtil::LoadResourceString(41463);
    // With an empty unit the expected texts would shrink to bare numbers and no longer prove that
    // a unit was written.
    ASSERT_FALSE(wan.IsEmpty());
    ASSERT_FALSE(yi.IsEmpty());
    // Three digits are kept within each unit: 12345 gives 1.23, 123456 gives 12.3 and 1234567
    // gives 123. Below ten thousand there is no unit, and the flag decides whether 1234.5 keeps
    // its fraction.
    struct Case {
        double x;
        int withDecimals;
        CString text;
    } const cases[] = {
        {12345, 0, "1.23" + wan},    {123456, 0, "12.3" + wan},   {1234567, 0, "123" + wan},
        {123456789, 0, "1.23" + yi}, {1234567890, 0, "12.3" + yi}, {12345678901.0, 0, "123" + yi},
        {1234.5, 1, "1234.5"},       {1200, 1, "1200"},           {1234.5, 0, "1234"},
        {-12345, 0, "-1.23" + wan},
    };
    for (const Case& c : cases) {
        CString out;
        FormatMyriadUnits(c.x, &out, c.withDecimals);
        EXPECT_STREQ(out.GetString(), c.text.GetString()) << c.x;
    }
}

// A stock's market value comes in hundred millions and is shown with its
// unit: 2330's 76,700 hundred millions is "76700億", never "7.67萬".
TEST(MyriadUnits, MarketValueKeepsItsHundredMillions) {
    const CString wan = CStrUtil::LoadResourceString(41461);
    const CString yi = CStrUtil::LoadResourceString(41463);
    const CString zhao = CStrUtil::LoadResourceString(41115);
    // The input already counts hundred millions. From 10000 of them the next unit takes over, so
    // 163878 / 10000 gives 16.39, while 7670 stays as it is. Below 1 the smaller unit is used:
    // 0.852 x 10000 = 8520.
    const struct {
        double hundredMillions;
        CString text;
    } cases[] = {{163878, "16.39" + zhao}, {10000, "1.00" + zhao}, {7670, "7670" + yi},
                 {35.2, "35.2" + yi},      {1.5, "1.50" + yi},     {0.852, "8520" + wan}};
    for (const auto& c : cases) {
        CString out;
        FormatMarketValue(c.hundredMillions, &out);
        EXPECT_STREQ(out.GetString(), c.text.GetString()) << c.hundredMillions;
    }
}

TEST(LargeAmount, SmallAndLargeUnitsOnBothSidesOfZero) {
    // The larger units start at a magnitude of 1e10, that value included, whatever the sign: 2e10
    // / 1e10 gives "2.00HM". At 3e12 the divisor is 1e12. Kind 0 scales in the same way but writes
    // no unit.
    struct Case {
        double x;
        int unitKind;
        bool decimals;
        const char* text;
    } const cases[] = {
        {5e9, 2, true, "5.00B"},      {2e10, 2, true, "2.00HM"},  {-2e10, 2, true, "-2.00HM"},
        {1e10, 2, false, "1HM"},      {-1e10, 2, false, "-1HM"}, {3e12, 2, true, "3.00MM"},
        {3e12, 0, true, "3.00"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatLargeAmount(&c.x, &out, c.unitKind, c.decimals);
        EXPECT_STREQ(out.GetString(), c.text) << c.x;
    }
}

// Unit kind 1: the unit text names the power the number was scaled by, so
// the text reads the same amount as the value (2e10 is 2 hundred 10^8s, never
// 2 x 10^8).
TEST(LargeAmount, KindOneUnitsMatchTheirScale) {
    const CString hundredYi = CStrUtil::LoadResourceString(41116);
    const CString zhao = CStrUtil::LoadResourceString(41115);
    ASSERT_FALSE(hundredYi.IsEmpty());
    // If these two words were equal, the rows below could not tell the right unit from the wrong
    // one.
    ASSERT_NE(hundredYi, CStrUtil::LoadResourceString(41062));
    // -5.5e11 / 1e10 is -55 and 3e12 / 1e12 is 3. Below 1e10 this kind uses the same letter as
    // kind 2, so 5e9 is "5.00B".
    struct Case {
        double x;
        bool decimals;
        CString text;
    } const cases[] = {
        {2e10, true, "2.00" + hundredYi},
        {-5.5e11, false, "-55" + hundredYi},
        {3e12, true, "3.00" + zhao},
        {5e9, true, "5.00B"},
    };
    for (const Case& c : cases) {
        CString out;
        FormatLargeAmount(&c.x, &out, 1, c.decimals);
        EXPECT_STREQ(out.GetString(), c.text.GetString()) << c.x;
    }
}

} // namespace
