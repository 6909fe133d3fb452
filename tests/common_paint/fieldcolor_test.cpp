// Quote field colours: the value rule by field, the comparison with the
// reference and the limit prices (plain and bare full screen), the tick rule,
// the sign rule and the user's per-field rules.
#include "common/paint/fieldcolor.h"

#include "app/mainframe/mainframe.h"
#include "paint_fixture.h"

#include <gtest/gtest.h>

#include <string>

using painttest::Entry;
using painttest::TestKey;

namespace {

constexpr int kRef = 1000000;      // reference price 100.00
constexpr int kUpper = 1100000;
constexpr int kLower = 900000;

class FieldColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string doc = painttest::DistinctPresetDocument();
        ASSERT_TRUE(CColorSet::LoadPresetsFromBytes(doc.data(), doc.size()));
        m_scheme.SelectPreset(0);
    }
    void TearDown() override { CColorSet::LoadPresets(kColorSetResourceId); }

    static TestKey& Prices(TestKey& key, int last) {
        return key.Set(6, kRef).Set(10, kUpper).Set(11, kLower).Set(48, last);
    }
    COLORREF Value(CWnd* wnd, CStockKey* key, int field, int value, const char* text = "", int limit = 0) {
        return GetFieldValueColor(wnd, &m_scheme, key, field, value, text, limit);
    }

    CColorSet m_scheme;
    CMainFrame m_frame;   // the main frame the cells belong to (no window needed)
};

const COLORREF kFlat = Entry(21, 0), kRise = Entry(28, 0), kFall = Entry(29, 0);
const COLORREF kUpperText = Entry(347, 0), kLowerText = Entry(348, 0), kNegative = Entry(67, 0);

TEST_F(FieldColorTest, ValueRuleByField) {
    TestKey key(1);
    Prices(key, 1010000);
    struct Case {
        int field;
        int value;
        const char* text;
        COLORREF colour;
    } const cases[] = {
        {48, 1010000, "", kRise},       {48, 990000, "", kFall},        {48, kRef, "", kFlat},
        {9, QV_MISSING, "", kFlat},     {17, 999999999, "", kFlat},     {18, 999999999, "", kRise},
        {48, kUpper, "", kUpperText},   {48, kLower, "", kLowerText},   {14, 1, "", kFall},
        {15, 1, "", kRise},             {78, 5, "", kRise},             {78, -5, "", kFall},
        {78, 0, "", kFlat},             {78, QV_MISSING, "", kFlat},    {103, kRef + 1, "", kRise},
        {103, kRef - 1, "", kFall},     {104, kRef, "", kFlat},         {117, 5, "", kRise},
        {117, 0, "", kFlat},            {118, 5, "", kFall},            {119, 5, "", kFlat},
        {122, QV_MISSING, "", kFlat},   {130, -1, "-1.5", kNegative},   {130, -1, "--", kFlat},
        {130, -1, "", kFlat},           {130, QV_MISSING, "-3", kFlat}, {383, 1, "2.5", kFlat},
        {12, 1, "", kFlat},             {70, 5, "", kFlat},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(&m_frame, &key, c.field, c.value, c.text), c.colour) << c.field << " " << c.value;
    // Without a main frame the comparison is flat.
    EXPECT_EQ(Value(nullptr, &key, 48, 1010000), kFlat);
    // Symbol type 10 leaves the bid and ask counts flat.
    TestKey type10(10);
    EXPECT_EQ(Value(&m_frame, &type10, 117, 5), kFlat);
}

TEST_F(FieldColorTest, StateFieldsAndTheChangeOfTheDay) {
    TestKey stock(1);
    stock.Set(53, 2).SetText(53, "2");
    EXPECT_EQ(Value(&m_frame, &stock, 51, 0), kRise);
    stock.Set(53, 1).SetText(53, "1");
    EXPECT_EQ(Value(&m_frame, &stock, 51, 0), kFall);
    stock.Set(473, 2).SetText(473, "2");
    EXPECT_EQ(Value(&m_frame, &stock, 469, 0), kRise);

    TestKey index(3);
    index.Set(82, 5000).Set(48, 5100);
    EXPECT_EQ(Value(&m_frame, &index, 51, 0), kRise);
    index.Set(48, 4900);
    EXPECT_EQ(Value(&m_frame, &index, 51, 0), kFall);
    index.Set(82, 0);
    EXPECT_EQ(Value(&m_frame, &index, 51, 0), kFlat);

    TestKey change(1);
    change.Set(78, -3);
    EXPECT_EQ(Value(&m_frame, &change, 79, 0), kFall);
}

TEST_F(FieldColorTest, BareFullScreenWithTheSwitchColoursByTheLastPrice) {
    TestKey key(1);
    Prices(key, 990000);
    m_frame.SetScreenMode(2);
    // Field 9 (high) above the reference, but the last price is below it.
    EXPECT_EQ(Value(&m_frame, &key, 9, 1050000, "", 1), kFall);
    EXPECT_EQ(Value(&m_frame, &key, 9, kUpper, "", 1), kUpperText);
    EXPECT_EQ(Value(&m_frame, &key, 9, kLower, "", 1), kLowerText);
    // Without the switch the field's own value counts.
    EXPECT_EQ(Value(&m_frame, &key, 9, 1050000, "", 0), kRise);
    // At the limit the last price itself shows rise in that mode.
    Prices(key, kUpper);
    EXPECT_EQ(GetCompareColor(&m_frame, &m_scheme, &key, 1050000, 9, 1, 0, 0), kRise);
    m_frame.SetScreenMode(0);
    EXPECT_EQ(Value(&m_frame, &key, 48, kUpper, "", 1), kUpperText);
}

TEST_F(FieldColorTest, TickRuleFollowsTheLastTrade) {
    TestKey key(1);
    Prices(key, kLower);
    key.Set(49, kLower).Set(20, kRef);
    // The cell that holds the last price at the lower limit shows the limit
    // colour; the row's other cells take the fall colour.
    EXPECT_EQ(GetTickFieldColor(&m_frame, &m_scheme, &key, 20, 0, "", 1), kFall);
    EXPECT_EQ(GetCompareColor(&m_frame, &m_scheme, &key, kLower, 49, 1, 1, 1), kLowerText);
    EXPECT_EQ(GetCompareColor(&m_frame, &m_scheme, &key, kLower, 49, 1, 0, 1), kFall);
    // Fields the tick rule leaves alone, the sign rule, value-rule fields.
    EXPECT_EQ(GetTickFieldColor(&m_frame, &m_scheme, &key, 2, 5, "", 1), kFlat);
    EXPECT_EQ(GetTickFieldColor(&m_frame, &m_scheme, &key, 38, -5, "", 1), kFall);
    EXPECT_EQ(GetTickFieldColor(&m_frame, &m_scheme, &key, 48, kRef + 5, "", 1), kRise);
    Prices(key, 1020000);
    EXPECT_EQ(GetTickFieldColor(&m_frame, &m_scheme, &key, 200, 0, "", 1), kRise);
}

TEST_F(FieldColorTest, SignRuleFields) {
    struct Case {
        int field, value;
        BOOL handled;
        COLORREF colour;
    } const cases[] = {{38, 5, TRUE, kRise},   {66, -5, TRUE, kFall},     {114, 0, TRUE, kFlat},
                       {162, QV_MISSING, TRUE, kFlat}, {48, 5, FALSE, kFlat}};
    for (const Case& c : cases) {
        COLORREF out = 1;
        EXPECT_EQ(GetSignFieldColor(&m_scheme, c.field, c.value, &out), c.handled) << c.field;
        EXPECT_EQ(out, c.colour) << c.field;
    }
    EXPECT_TRUE(IsUncolouredField(253));
    EXPECT_FALSE(IsUncolouredField(48));
    EXPECT_TRUE(UsesValueColourRule(270));
    EXPECT_FALSE(UsesValueColourRule(104));
}

TEST_F(FieldColorTest, UserRulesApplyOnlyWithTheSwitch) {
    painttest::ScopedStockMgr stocks;
    // Field 17 fixed 0x0000FF, field 48 rule -3 (rise and fall exchanged),
    // field 200 rule -2 (tick rule); the rest -1. Three styles per field.
    std::string table;
    for (int field = 1; field <= 200; ++field) {
        const char* rule = field == 17 ? "255" : field == 48 ? "4294967293" : field == 200 ? "4294967294" : "4294967295";
        table += std::string(rule) + "," + rule + "," + rule + ",";
    }
    table.pop_back();
    painttest::ScopedFieldRules rules(table.c_str());
    m_scheme.ReloadFieldRules();

    TestKey key(1);
    Prices(key, 1020000);
    int off = 0, on = 1;
    // A fixed colour is used only with the switch set.
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 17, 1010000, &off, ""), kRise);
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 17, 1010000, &on, ""), RGB(255, 0, 0));
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 17, 1010000, nullptr, ""), kRise);
    // Rule -3 exchanges the limit colours too.
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 48, kUpper, &on, ""), kLowerText);
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 48, 1010000, &on, ""), kFall);
    // Rule -2 on field 200: coloured by the last price (above the reference)
    // with the switch, by its own sign without.
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 200, -5, &on, ""), kRise);
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 200, -5, &off, ""), kFall);
    // Rule -1: the value rule with the switch as limit switch.
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, &m_scheme, &key, 9, 990000, &on, ""), kFall);
    EXPECT_EQ(GetQuoteFieldColor(&m_frame, nullptr, &key, 9, 990000, &on, ""), 0u);
}

} // namespace
