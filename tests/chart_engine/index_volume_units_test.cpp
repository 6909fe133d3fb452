// An index's volume, an amount in 10^4 of the currency, reads in one unit
// (10^8) in every window that shows it: the tick pane's quote table and
// title, the quote list and the K chart's volume chart. The same quote of
// TSE.TW goes through each reader; a stock's volume, in lots, likewise.
#include "chart_market.h"
#include "chart/taindvolume.h"
#include "common/paint/quoteformat.h"
#include "common/paint/quotetablemodel.h"
#include "panes/tick/quote/tickquotelayout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

std::string Str(int id) {
    CString s;
    s.LoadString(static_cast<UINT>(id));
    return s.GetString();
}

class IndexVolumeUnits : public charttest::ChartMarket {};

TEST_F(IndexVolumeUnits, EveryReaderShowsTheAmountInHundredMillions) {
    Open(20240605, 11 * 3600, "TSE.TW");
    Run(5);
    const int total = key.GetField(52);
    ASSERT_GT(total, 10000 * 100) << "a day's amount of the members reaches 100 x 10^8";
    // the chart: a daily chart, whose live bar is the day's amount
    Chart(8, 100);
    auto price = obj.GetPriceSeries();
    ASSERT_TRUE(price);
    const QVHistData& bar = price->GetBars()[price->GetLead() + price->GetShown() - 1];
    ASSERT_DOUBLE_EQ(bar.volume, total);
    std::vector<TAKData> bars(1);
    bars[0].date = 20240605;
    bars[0].volume = bar.volume;
    TAIndicatorParam param;
    param.id = 2001;
    CTAInd2001 volumeChart(param, &obj);
    ASSERT_TRUE(volumeChart.Calculate(&key, &bars, 1, 1, 0));

    struct Reader {
        const char* name;
        std::function<CString()> text;
        bool withUnit;
    } readers[] = {
        {"quote table, all trading", [&] { CString t; tickquote::FieldValueText(&key, 52, 1, t); return t; }, false},
        {"quote table, regular trading", [&] { CString t; tickquote::FieldValueText(&key, 52, 2, t); return t; }, false},
        {"quote table, traded amount", [&] { CString t; tickquote::FieldValueText(&key, 97, 2, t); return t; }, false},
        {"tick pane title", [&] { return tickquote::VolumeWithUnit(&key); }, true},
        {"quote list", [&] {
             CQuoteCellValue cell;
             CQuoteRowData::FormatCell(&key, nullptr, nullptr, 52, cell, CTime());
             return cell.m_text;
         }, false},
        {"K chart volume title", [&] { return volumeChart.FormatValue(bar.volume, 0, 0) + volumeChart.GetUnitText(0); },
         true},
    };
    const double hundredMillions = total / 10000.0;
    for (const Reader& r : readers) {
        const CString text = r.text();
        SCOPED_TRACE(std::string(r.name) + ": " + text.GetString());
        char* end = nullptr;
        const double shown = std::strtod(text.GetString(), &end);
        EXPECT_NEAR(shown, hundredMillions, 0.51);
        if (r.withUnit) EXPECT_EQ(std::string(end), Str(41062));
        else EXPECT_EQ(std::string(end), "");
    }
}

// A Taiwan stock's volume is a count of lots (張): the quote table, the title
// and the quote list show the count itself, the title with its unit, and the
// K chart's bar holds the same count (not the shares: 1000 to a lot).
TEST_F(IndexVolumeUnits, AStocksVolumeReadsInLotsEverywhere) {
    Open(20240605, 11 * 3600, "2330.TW");
    Run(5);
    const int total = key.GetField(52);
    ASSERT_GT(total, 0);
    Chart(8, 100);
    auto price = obj.GetPriceSeries();
    ASSERT_TRUE(price);
    const QVHistData& bar = price->GetBars()[price->GetLead() + price->GetShown() - 1];
    EXPECT_DOUBLE_EQ(bar.volume, total);

    struct Reader {
        const char* name;
        std::function<CString()> text;
        bool withUnit;
    } readers[] = {
        {"quote table", [&] { CString t; tickquote::FieldValueText(&key, 52, 1, t); return t; }, false},
        {"tick pane title", [&] { return tickquote::VolumeWithUnit(&key); }, true},
        {"quote list", [&] {
             CQuoteCellValue cell;
             CQuoteRowData::FormatCell(&key, nullptr, nullptr, 52, cell, CTime());
             return cell.m_text;
         }, false},
    };
    for (const Reader& r : readers) {
        const CString text = r.text();
        SCOPED_TRACE(std::string(r.name) + ": " + text.GetString());
        char* end = nullptr;
        EXPECT_EQ(std::strtol(text.GetString(), &end, 10), total);
        if (r.withUnit) EXPECT_EQ(std::string(end), Str(41059));
        else EXPECT_EQ(std::string(end), "");
    }
}

// An index has no open interest and no price/earnings ratio: both cells of
// the quote table stay blank, label and value, where a stock shows its own.
TEST_F(IndexVolumeUnits, IndexHasNoOpenInterestOrEarningsRatio) {
    Open(20240605, 11 * 3600, "TSE.TW");
    for (int field : {96, 217}) {
        CString text("x");
        EXPECT_EQ(tickquote::FieldValueText(&key, field, 2, text), kMissingQuoteValue) << field;
        EXPECT_TRUE(text.IsEmpty()) << field << " " << text.GetString();
        EXPECT_TRUE(tickquote::FieldLabel(field, 2).IsEmpty()) << field;
        EXPECT_FALSE(tickquote::FieldLabel(field, 1).IsEmpty()) << field;
    }
}

} // namespace
