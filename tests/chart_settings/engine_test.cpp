// The chart engine's description made from a K-line chart settings record,
// and the indicators the engine builds from it.
#include "chart/kchartengine.h"
#include "chart/kchartmodedata.h"
#include "chart/taindicator.h"
#include "chart/taobj.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reduces a list to its ids in list order, so that one comparison checks which indicators were
// built, how many and in what order. Entries are dereferenced unchecked, so the list must hold no
// null pointer.
std::vector<int> Ids(const std::vector<std::shared_ptr<CTAIndicator>>& list)
{
    std::vector<int> ids;
    for (const auto& ind : list)
        ids.push_back(ind->GetId());
    return ids;
}

} // namespace

TEST(KChartEngine, NewRecordGivesTheDefaultDayChart)
{
    CKChartModeData data;
    KChartSettings s;
    // A code of 0 asks for the record's own current frequency, which is 8 in a new record; the
    // next test sets 10 and gets the month chart through the same 0.
    FillEngineChartSettings(data, 0, s);
    EXPECT_EQ(s.main.type, 1);
    const int periods[8] = {5, 10, 20, 60, 120, 240, 300, 360};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.main.maShown[i], i < 4) << i;
        EXPECT_EQ(s.main.maPeriod[i], periods[i]) << i;
    }
    EXPECT_FALSE(s.main.bBand);
    EXPECT_EQ(s.main.bBandValue[1], 200);
    ASSERT_EQ(s.subs.size(), 6u);
    const int ids[6] = {2001, 1004, 1002, 1001, 1001, 1001};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(s.subs[static_cast<size_t>(j)].indicatorId, ids[j]) << j;
        EXPECT_EQ(s.subs[static_cast<size_t>(j)].shown, j < 3) << j;
    }
    EXPECT_EQ(s.subs[1].params[0], 12);
    EXPECT_EQ(s.subs[1].params[2], 9);
    EXPECT_TRUE(s.showGrid);
    EXPECT_FALSE(s.showHighLowPrice);
    EXPECT_EQ(s.lineWidth, 1);

    CTAObj engine;
    engine.SetChartSettings(s);
    ASSERT_TRUE(engine.ApplyChartSettings(nullptr));
    // Of the eight averages and six sub charts in the settings only the shown ones are built: four
    // averages, then sub charts 0 to 2. The hidden 1001 entries give nothing.
    EXPECT_EQ(Ids(engine.GetMainIndicators()), (std::vector<int>{3001, 3002, 3003, 3004}));
    EXPECT_EQ(Ids(engine.GetSubIndicators()), (std::vector<int>{2001, 1004, 1002}));
    EXPECT_EQ(engine.GetSubIndicators()[1]->GetParam(1), 26);
}

TEST(KChartEngine, OverlaySwitchesFrequencyAndAreas)
{
    CKChartModeData data;
    data.SetFreq(10);
    auto* month = data.GetMainSettings(10);
    month->SetBBand(TRUE);
    month->SetBBandParam(1, 150);
    month->ShowMA(0, FALSE);
    data.GetSubChart(10, 3)->SetShown(TRUE);
    data.SetLineWidth(3);
    data.SetShowHighLowPrice(1);

    KChartSettings s;
    FillEngineChartSettings(data, 0, s);
    EXPECT_FALSE(s.main.maShown[0]);
    EXPECT_TRUE(s.main.maShown[1]);
    EXPECT_EQ(s.main.maPeriod[1], 6);  // the month chart's second average
    EXPECT_TRUE(s.main.bBand);
    EXPECT_EQ(s.main.bBandValue[1], 150);
    EXPECT_TRUE(s.subs[3].shown);
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_TRUE(s.showHighLowPrice);

    // Averages off: the band stays; every overlay off: none.
    data.ShowMAOverlays(FALSE);
    // s is filled again without being cleared, so the fill has to overwrite what an earlier one
    // left: maShown[1] was true until now. The code 10 named here is the record's current one, as
    // 0 was above.
    FillEngineChartSettings(data, 10, s);
    EXPECT_FALSE(s.main.maShown[1]);
    EXPECT_TRUE(s.main.bBand);
    data.ShowOverlays(FALSE);
    FillEngineChartSettings(data, 10, s);
    EXPECT_FALSE(s.main.bBand);

    // A maximised sub chart: the main chart and the other areas hidden.
    data.MaximizeArea(10, -1, 1);
    // Sub chart 3 was switched on further up, so finding it hidden shows that maximising area 1
    // outweighs an area's own switch.
    FillEngineChartSettings(data, 10, s);
    EXPECT_EQ(s.main.type, 5);
    EXPECT_FALSE(s.subs[0].shown);
    EXPECT_TRUE(s.subs[1].shown);
    EXPECT_FALSE(s.subs[3].shown);

    // Sub charts only with none of them shown reads as candles.
    CKChartModeData only;
    only.SetMainChartType(5);
    for (int j = 0; j < 6; ++j)
        only.GetSubChart(8, j)->SetShown(FALSE);
    FillEngineChartSettings(only, 8, s);
    EXPECT_EQ(s.main.type, 1);
}

TEST(KChartEngine, TrendOverlaysReachTheEngine)
{
    CKChartModeData data;
    kchart::KChartMainSettings* main = data.GetMainSettings(data.GetFreq());
    main->SetSAR(TRUE);
    main->SetSARParam(1, 3);
    main->SetCDP(TRUE);
    main->SetIKH(TRUE);
    main->SetIKHParam(0, 7);
    KChartSettings s;
    FillEngineChartSettings(data, 0, s);
    EXPECT_TRUE(s.main.sar);
    EXPECT_EQ(s.main.sarValue[1], 3);
    EXPECT_TRUE(s.main.cdp);
    EXPECT_EQ(s.main.ikhValue[0], 7);
    CTAObj engine;
    engine.SetChartSettings(s);
    ASSERT_TRUE(engine.ApplyChartSettings(nullptr));
    EXPECT_EQ(Ids(engine.GetMainIndicators()), (std::vector<int>{3001, 3002, 3003, 3004, 3012, 3013, 3014}));
    // The four default averages take places 0 to 3, so the added overlays start at 4. Place 4
    // carries the 3 given to SAR, place 6 the 7 given to IKH.
    EXPECT_EQ(engine.GetMainIndicators()[4]->GetParam(1), 3);
    EXPECT_EQ(engine.GetMainIndicators()[6]->GetParam(0), 7);
    // The overlays switched off leave the engine without them.
    data.ShowOverlays(FALSE);
    FillEngineChartSettings(data, 0, s);
    EXPECT_FALSE(s.main.sar || s.main.cdp || s.main.ikh);
}

TEST(KChartEngine, TheEnginesDefaultChartTakesTheFrequencysPeriods)
{
    // A host without settings: three averages and the volume, with the
    // periods of the 1-minute chart (8, 17, 34) and of the day (5, 10, 20).
    for (const auto& [freq, periods] : {std::pair<int, std::vector<int>>{2, {8, 17, 34}},
                                        std::pair<int, std::vector<int>>{8, {5, 10, 20}}}) {
        CTAObj engine;
        engine.SetFrequency(freq);
        ASSERT_TRUE(engine.ApplyChartSettings(nullptr));
        ASSERT_EQ(engine.GetMainIndicators().size(), 3u) << freq;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(engine.GetMainIndicators()[i]->GetParam(0), periods[i]) << freq;
        ASSERT_EQ(engine.GetSubIndicators().size(), 1u);
        EXPECT_EQ(engine.GetSubIndicators()[0]->GetId(), 2001);
    }
}

TEST(KChartEngine, TickFrequencyOfATwoSymbolOrLineBreakChartChartsTheDays)
{
    CKChartModeData data;
    data.SetFreq(1);
    CTAObj engine;
    engine.SetModeData(&data);
    EXPECT_EQ(engine.GetKChartModeData(), static_cast<CModeData*>(&data));
    EXPECT_EQ(engine.GetFrequency(nullptr), 1);
    for (int type : {4, 6}) {
        // Only the engine's answer changes, not the record's frequency: once the type is 2 again,
        // GetFrequency gives 1 without another SetFreq.
        data.SetMainChartType(type);
        EXPECT_EQ(engine.GetFrequency(nullptr), 8) << type;
    }
    data.SetMainChartType(2);
    EXPECT_EQ(engine.GetFrequency(nullptr), 1);
    // The record of another pane mode is no K-line record.
    CModeData other;
    // GetKChartModeData gives null for a plain CModeData as well as for no record, so a caller has
    // to check it. With no record at all the frequency falls back to 8.
    engine.SetModeData(&other);
    EXPECT_EQ(engine.GetKChartModeData(), nullptr);
    engine.SetModeData(nullptr);
    EXPECT_EQ(engine.GetKChartModeData(), nullptr);
    EXPECT_EQ(engine.GetFrequency(nullptr), 8);
}

TEST(KChartEngine, BuildingTheChartRemembersItsParametersForALaterIndicatorChoice)
{
    CKChartModeData data;
    kchart::KChartSubChart* sub = data.GetSubChart(8, 1);
    ASSERT_EQ(sub->GetIndicator(), 1004);
    // These differ from the defaults 12, 26, 9, 2 in the first three places, so defaults put back
    // by InitSubChartParams could not pass for remembered values.
    const int own[4] = {10, 20, 5, 2};
    for (int p = 0; p < 4; ++p)
        sub->SetParam(p, own[p]);
    data.GetMainSettings(8)->SetBBand(TRUE);
    KChartSettings s;
    // The fill also writes to the record's parameter store: sub chart 1's values go in under 1004
    // and those of the band, switched on just before, under 3011.
    FillEngineChartSettings(data, 0, s);
    int q[4] = {};
    ASSERT_TRUE(data.GetParamStore().GetParams(1004, &q[0], &q[1], &q[2], &q[3], nullptr, nullptr, nullptr));
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(q[p], own[p]) << p;
    ASSERT_TRUE(data.GetParamStore().GetParams(3011, &q[0], &q[1], &q[2], &q[3], nullptr, nullptr, nullptr));
    EXPECT_EQ(q[0], data.GetMainSettings(8)->GetBBandParam(0));
    // The sub chart switched to KD and back to MACD takes the MACD values again.
    sub->SetIndicatorID(1, 1002);
    // SetIndicatorID comes first because InitSubChartParams looks up the parameters of the
    // indicator the sub chart then has. This call replaces the MACD values, so the loop at the end
    // proves that they came back from the store.
    data.InitSubChartParams(8, sub);
    sub->SetIndicatorID(1, 1004);
    data.InitSubChartParams(8, sub);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(sub->GetParam(p), own[p]) << p;
}
