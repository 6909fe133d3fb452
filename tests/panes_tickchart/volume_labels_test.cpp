// The tick chart's volume labels stand at the numbers their texts show.
#include "tick_pane_fixture.h"

#include "common/paint/quoteformat.h"
#include "dizi/fontref.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "qvstock/stockkey.h"

#include <algorithm>
#include <set>

using namespace ticktest;

namespace {

class TickChartVolumeLabels : public TickPaneFixture {};

TEST_F(TickChartVolumeLabels, LabelsStandAtTheNumbersTheirTextsShow) {
    for (const char* symbol : {"2330.TW", "0700.HK", "TSE.TW"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(MakePane(symbol, 1, false, 900, 560));
        pane->SetSubMode(1);
        auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        ASSERT_TRUE(chart);
        CStockKey* key = pane->GetStockKey();
        ASSERT_TRUE(key);
        for (int scale : {1, 2}) {
            pane->GetTickModeData(1)->SetVolumeScale(scale);
            chart->OnYScaleChanged();
            Run(5);
            std::set<int> seen;
            const auto& labels = chart->GetVolumeLabels();
            // The first label is the scale's base (0, or 1 on a logarithmic
            // scale); from the second on each is the number its text shows.
            for (size_t k = 1; k < labels.size(); ++k) {
                const int v = labels[k];
                if (v == labels[0]) continue;   // a repeated text falls back to the first
                CString text;
                double shown = v;
                FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, v, 51,
                                 key->GetField(13), key->GetField(128), &shown, 0);
                EXPECT_EQ(static_cast<int>(shown + 0.0001), v) << "label " << k << " " << text.GetString();
                EXPECT_TRUE(seen.insert(v).second) << "two labels of " << v;
            }
            EXPECT_GT(chart->GetVolumeLabelWidth(), 0);
        }
        TearDownPane();
    }
}

// Outside a paint the labels are measured on a DC the chart keeps: each
// symbol's and scale's label width is the one the window's own DC gives, and
// the widest of the labels' texts as the font's text cache measures them.
TEST_F(TickChartVolumeLabels, LabelsMeasuredOnTheKeptDCAreAsWideAsOnTheWindowsDC) {
    for (const char* symbol : {"2330.TW", "0700.HK", "TSE.TW"}) {
        SCOPED_TRACE(symbol);
        ASSERT_TRUE(MakePane(symbol, 1, false, 900, 560));
        pane->SetSubMode(1);
        auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        ASSERT_TRUE(chart);
        CStockKey* key = pane->GetStockKey();
        ASSERT_TRUE(key);
        for (int scale : {1, 2}) {
            pane->GetTickModeData(1)->SetVolumeScale(scale);
            chart->OnYScaleChanged();
            Run(60);
            const int kept = chart->CalcVolumeLabelWidth(nullptr);
            EXPECT_GT(kept, 0);
            CFontRef* font = pane->GetTickModeData(1)->GetSmallerFont(1);
            ASSERT_TRUE(font);
            int widest = 0;
            const auto& labels = chart->GetVolumeLabels();
            for (size_t k = 0; k < labels.size(); ++k) {
                if (k > 0 && labels[k] == labels[0]) continue;
                CString text;
                double shown = labels[k];
                FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &text, labels[k], 51,
                                 key->GetField(13), key->GetField(128), &shown, 0);
                widest = std::max(widest, static_cast<int>(font->CalcTextSizeCached(nullptr, text).cx));
            }
            EXPECT_EQ(kept, widest) << "scale " << scale;
            CClientDC window(chart);
            EXPECT_EQ(kept, chart->CalcVolumeLabelWidth(&window)) << "scale " << scale;
        }
        TearDownPane();
    }
}

} // namespace
