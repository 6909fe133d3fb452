// What the quote layer hands the option, sector and arbitrage panes: contract
// descriptions, option values and the information tables they read.
#include "quote_fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

using namespace quotetest;

namespace {

// Checks contract data by deriving each value a second way from other fields of the same key or
// from the index. Options() supplies the ids for the description and value tests, which bind a
// CStockKey to each one. The sector and futures tests instead start from the static information
// tables and bind the symbols listed there, so that a row naming an unknown symbol fails.
class QuoteContract : public QuoteFixture {
protected:
    // A failed group call gives an empty list, so callers need their own check that enough options
    // were seen. Ids are copied into strings before the records are freed.
    std::vector<std::string> Options() {
        void* recs = nullptr;
        int n = 0;
        std::vector<std::string> ids;
        if (!VDGetGroupSymbol("OPT", "", &recs, &n, 1)) return ids;
        for (int i = 0; i < n; ++i) ids.emplace_back(static_cast<const SymbolInfo*>(recs)[i].id);
        VDFree(recs);
        return ids;
    }
};

TEST_F(QuoteContract, OptionDescriptionGivesYearMonthStrikeAndRight) {
    std::vector<std::string> ids = Options();
    ASSERT_GT(ids.size(), 30u);
    for (const std::string& id : ids) {
        CStockKey k(id.c_str());
        CString year, month, strike, right, week;
        ASSERT_TRUE(k.GetExtAttrField(EXTATTR_OPTION, "V1", year)) << id;
        ASSERT_TRUE(k.GetExtAttrField(EXTATTR_OPTION, "V2", month)) << id;
        ASSERT_TRUE(k.GetExtAttrField(EXTATTR_OPTION, "V3", strike)) << id;
        ASSERT_TRUE(k.GetExtAttrField(EXTATTR_OPTION, "V4", right)) << id;
        EXPECT_FALSE(k.GetExtAttrField(EXTATTR_OPTION, "V5", week)) << "standard monthly series: " << id;
        // The last trading date is yyyymmdd: 20240619 / 10000 is 2024, and 20240619 / 100 % 100 is
        // 6, printed as "06" because the month text keeps its leading zero.
        int last = k.GetField(FID_LAST_TRADING_DATE);
        char mm[4];
        std::snprintf(mm, sizeof mm, "%02d", last / 100 % 100);
        EXPECT_EQ(std::atoi(year.GetString()), last / 10000) << id;
        EXPECT_EQ(month, mm) << id;
        // FID_STRIKE is in tenths, so a strike text of 17500 must match 175000; lround absorbs the
        // error of the floating-point product.
        EXPECT_EQ(std::lround(std::atof(strike.GetString()) * 10), k.GetField(FID_STRIKE)) << id;
        CString right2;
        k.GetFieldString(FID_RIGHT, right2);
        EXPECT_EQ(right, right2) << id;
    }
}

TEST_F(QuoteContract, InnerAndTimeValueFields) {
    CStockKey index("TSE.TW");
    // The index price is in hundredths, while option prices and strikes are in tenths; both are
    // brought to points before they are compared.
    double spot = index.GetField(FID_PRICE) / 100.0;
    int checked = 0;
    for (const std::string& id : Options()) {
        CStockKey k(id.c_str());
        int price = k.GetField(FID_PRICE);
        // An option without a price has no time value to check.
        if (price == QV_MISSING || price <= 0) continue;
        // The key is given its underlying before the two value fields are read, as inner value
        // depends on the index price.
        k.SetUpInnerValueStockKey(&index);
        double strike = k.GetField(FID_STRIKE) / 10.0;
        CString right;
        k.GetFieldString(FID_RIGHT, right);
        // With spot 17523.4 and strike 17500 a call holds 23.4 points; the put comes to -23.4 and
        // is held at 0.
        double inner = std::max(0.0, right == "C" ? spot - strike : strike - spot);
        CString innerText, timeText;
        int innerValue = k.GetFieldString(FID_OPT_INNER_VALUE, innerText);
        int timeValue = k.GetFieldString(FID_OPT_TIME_VALUE, timeText);
        EXPECT_EQ(innerValue, std::lround(inner * 10)) << id;
        // Texts show tenths, so rounding may shift them by 0.05; the extra 0.001 covers
        // floating-point error.
        EXPECT_NEAR(std::atof(innerText.GetString()), inner, 0.051) << id;
        // Time value is the price less the rounded inner value, so the two add up to the price
        // exactly: 600 less 234 leaves 366. It may be negative.
        EXPECT_EQ(timeValue, price - std::lround(inner * 10)) << id;
        EXPECT_NEAR(std::atof(timeText.GetString()), price / 10.0 - inner, 0.051) << id;
        ++checked;
    }
    // Skipped options must not leave the loop with almost nothing checked.
    EXPECT_GT(checked, 10);
    CStockKey stock("2330.TW");
    CString text;
    EXPECT_EQ(stock.GetFieldString(FID_OPT_INNER_VALUE, text), QV_MISSING);
    EXPECT_EQ(text, "--");
}

TEST_F(QuoteContract, SectorTableRowsAsTheSectorPaneReadsThem) {
    // The table is reached through a const pointer and is not freed here.
    const CArray<CStringArray>* rows = CStockKey::GetInfoArray(INFO_SECTORS);
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->GetSize(), 10);
    std::set<std::string> sectors;
    for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
        const CStringArray& r = rows->GetAt(i);
        ASSERT_EQ(r.GetSize(), 7);
        EXPECT_FALSE(r.GetAt(0).IsEmpty()) << "group name";
        EXPECT_EQ(r.GetAt(1), "1") << "group id";
        EXPECT_EQ(r.GetAt(2), "1") << "the group has sub-groups";
        EXPECT_FALSE(r.GetAt(3).IsEmpty()) << "sub-group name";
        std::string sector = r.GetAt(5).GetString();
        CStockKey k(sector.c_str());
        EXPECT_TRUE(k.IsBound()) << sector;
        EXPECT_FALSE(r.GetAt(6).IsEmpty()) << "display name of " << sector;
        // The second member of insert's result is false for a repeat, so each sector symbol may
        // stand in one row only.
        EXPECT_TRUE(sectors.insert(sector).second) << sector << " twice";
    }
    // Sub-group 2 holds the market indexes, after the industries of sub-group 1.
    const CStringArray& last = rows->GetAt(rows->GetSize() - 1);
    // Column 4 is the sub-group number, so the first and last rows together show the order of the
    // two sub-groups.
    EXPECT_EQ(last.GetAt(4), "2");
    EXPECT_EQ(last.GetAt(5), "TW50.TW");
    EXPECT_TRUE(sectors.count("TSE.TW") && sectors.count("OTC.TW"));
    EXPECT_EQ(rows->GetAt(0).GetAt(4), "1");
}

TEST_F(QuoteContract, FuturesLinkedToTheOptionProduct) {
    CStringArray entry;
    ASSERT_TRUE(CStockKey::GetInfoStringArray(INFO_FUTURES_PRODUCTS, "TXO", entry, "TXO", 0));
    ASSERT_GE(entry.GetSize(), 2);
    // Column 1 holds futures ids in one comma-separated text, which the loop cuts apart.
    std::string list = entry.GetAt(1).GetString();
    size_t start = 0;
    int items = 0;
    // The test is <= so that an empty list, or one ending in a comma, still yields an empty id to
    // be checked instead of ending quietly.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        // For "AB.TF,CD.TF" the comma at 5 gives "AB.TF" and start becomes 6; no further comma is
        // found, so the rest is taken and the loop breaks.
        std::string id = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        CStockKey k(id.c_str());
        EXPECT_TRUE(k.IsBound()) << id;
        EXPECT_EQ(k.GetSymbolType(), 6) << id << " is a futures contract";
        ASSERT_GE(id.find('.'), 2u);
        ++items;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    EXPECT_GE(items, 1);
}

} // namespace
