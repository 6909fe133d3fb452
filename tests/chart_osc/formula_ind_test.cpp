// The indicators the engine builds for the formulas, on bars of the kind
// the chart feeds them.
#include "chart/indicatorcatalog.h"
#include "chart/tadataseries.h"
#include "chart/taindformula.h"
#include "chart/taobj.h"
#include "formula_kit.h"

#include <gtest/gtest.h>

using namespace formulakit;

namespace {

TEST(FormulaIndicators, EveryCatalogueEntryOfThePriceAndVolumeKindsIsBuilt) {
    CTAObj engine;
    for (int code : {1000, 2000}) {
        const int n = GetIndicatorCategory(code).count;
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i) {
            const int id = GetIndicatorEntry(code, i).id;
            auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
            EXPECT_NE(ind, nullptr) << id;
        }
    }
    for (int id : {14, 15, 16, 17, 18, 19, 20, 21, 32, 33, 45, 48, 54, 214, 218}) {
        auto ind = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(dynamic_cast<CTAIndFormula*>(ind.get()), nullptr) << id;
        for (int line = 0; line < ind->GetTitleLineCount(); ++line)
            EXPECT_FALSE(ind->GetLineName(line).IsEmpty()) << id << " line " << line;
    }
}

TEST(FormulaIndicators, ComputeInFullAndOnNewBars) {
    std::vector<TAKData> bars = Wave(80);
    CTAObj engine;
    for (int id : {1009, 1018, 1020, 1022, 1028, 1029, 1031, 1033, 2002, 2003, 2004, 2005, 2006, 2008, 2009, 2010,
                   2011, 2012, 2013, 2014, 2015, 2016, 2017, 14, 15, 17, 106, 107}) {
        auto full = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        auto live = engine.CreateIndicator(id, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
        ASSERT_NE(full, nullptr) << id;
        full->SetBarCount(80);
        ASSERT_TRUE(full->AlignValues(&bars, 0, 80));
        ASSERT_TRUE(full->Calculate(nullptr, &bars, 80, 79, 0)) << id;
        live->SetBarCount(78);
        ASSERT_TRUE(live->AlignValues(&bars, 0, 78));
        ASSERT_TRUE(live->Calculate(nullptr, &bars, 78, 77, 0)) << id;
        // Two new bars.
        live->SetBarCount(80);
        ASSERT_TRUE(live->AlignValues(&bars, 77, 80));
        ASSERT_TRUE(live->CalculateEx(nullptr, &bars, 80, 79, 2, 0)) << id;
        bool any = false;
        for (int i = 0; i < 80; ++i)
            for (int line = 0; line < full->GetLineCount(); ++line) {
                const double a = full->GetValue(i, line), b = live->GetValue(i, line);
                any = any || a != M;
                // The re-based total anchors to the new reference only in full.
                if (id != 2002 && id != 1018) {
                    EXPECT_NEAR(b, a, 1e-6 * std::max(1.0, std::fabs(a))) << id << " " << i;
                }
            }
        EXPECT_TRUE(any) << id << " draws nothing";
    }
}

TEST(FormulaIndicators, AccumulationsStartAtTheYearOfTheReferenceBar) {
    std::vector<TAKData> bars = Closes({10, 11, 12, 13, 14});
    const int dates[] = {20231228, 20231229, 20240102, 20240103, 20240104};
    for (size_t i = 0; i < 5; ++i) bars[i].date = dates[i];
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 4), 2);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 1), 0);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart(bars, 5, 9), 0);
    EXPECT_EQ(CTAIndFormula::GetAccumulationStart({}, 0, 0), 0);
    CTAObj engine;
    // The window of the price series starts at bar 4, a bar of 2024.
    std::vector<QVHistData> records(5);
    for (size_t i = 0; i < 5; ++i) records[i].tradeDate = dates[i];
    engine.AddSeries(nullptr, 0, nullptr, records.data(), 5, 0, 1, 1, 4, 0, 0);
    auto pvt = engine.CreateIndicator(2014, 1, 0, 0, 0, 0, CString(), {1, 1, 1, 1});
    pvt->SetBarCount(5);
    ASSERT_TRUE(pvt->AlignValues(&bars, 0, 5));
    ASSERT_TRUE(pvt->Calculate(nullptr, &bars, 5, 4, 0));
    EXPECT_EQ(pvt->GetValue(1, 0), M);
    EXPECT_DOUBLE_EQ(pvt->GetValue(2, 0), 0.0);
}

} // namespace
