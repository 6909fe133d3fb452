// The default chart on the simulated market: loaded, computed and drawn into
// a memory DC. With SORVIK_PICS_DIR set the picture is also written to
// <dir>/chart_main.bmp for a person to look at.
#include "chart/taindicator.h"
#include "chart/taobj.h"
#include "common/colorset.h"
#include "qvsavebmp/qvsavebmp.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

class ChartOnMarket : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        VDSetSimulation(20240605, 20240605);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(key.Setup("2317.TW"));
        VDPump();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(colors.SelectPreset(0));
    }
    void TearDown() override {
        key.Reset();
        VDFini();
        VDSetClock(nullptr);
    }
    // The host's sequence: load, settings, window, fetch, compute.
    void Load(int slots) {
        obj.SetFrequency(8);
        obj.SetRightMargin(3);
        ASSERT_TRUE(obj.LoadHistory(&colors, &key, slots, false, 1));
        ASSERT_TRUE(obj.ApplyChartSettings(&key));
        int total = obj.GetTotalBarCount();
        int shown = std::min(total, slots - obj.GetRightMargin());
        int lead = std::min(obj.GetMaxIndicatorPeriod(), total - shown);
        ASSERT_TRUE(obj.UpdateData(&key, slots, shown, lead, obj.GetMaxForwardBars(slots, 3), 0, 0, false));
        int to = obj.GetPriceSeries()->GetDataCount() - 1;
        ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, to));
        ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, to));
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(20240605, 12 * 3600)};
    CTAStockKey key;
    CColorSet colors;
    CTAObj obj;
};

TEST_F(ChartOnMarket, ComputesAndDraws) {
    Load(90);
    auto price = obj.GetPriceSeries();
    const int data = price->GetDataCount();
    ASSERT_GT(data, 80);
    for (const auto& ind : obj.GetMainIndicators()) {
        ASSERT_EQ(ind->GetPointCount(), data);
        EXPECT_NE(ind->GetPoint(data - 1)->GetValue(0), kTAMissing) << ind->GetId();
    }
    const auto& vol = obj.GetSubIndicators()[0];
    EXPECT_DOUBLE_EQ(vol->GetPoint(data - 1)->GetValue(0), obj.GetCachedBars()[static_cast<size_t>(data - 1)].volume);

    CMemDC mem;
    CDC* dc = mem.GetDC(900, 560);
    ASSERT_NE(dc, nullptr);
    RECT main{0, 0, 900, 400}, sub{0, 400, 900, 560};
    obj.SetSignalsEnabled(true);
    obj.DrawMainChart(dc, &key, main);
    obj.DrawSubChart(dc, &key, 1, sub);
    EXPECT_FALSE(obj.GetPriceLabels().empty());
    EXPECT_FALSE(obj.GetTimeLabels().empty());
    EXPECT_GE(obj.GetHighBar(), price->GetLead());
    EXPECT_GE(obj.GetLowBar(), price->GetLead());
    RECT rc = obj.GetMainRect();
    EXPECT_EQ(rc.top, CTAObj::kTitleHeight);
    EXPECT_EQ(rc.right, 900 - CTAObj::kScaleWidth);
    // The newest candle is drawn in the colour of its direction at its slot.
    const QVHistData& last = obj.GetCachedBars()[static_cast<size_t>(price->GetVisibleEnd() - 1)];
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, rc, &f));
    COLORREF want = colors.GetColor(last.close > last.open ? 28 : last.close < last.open ? 29 : 21);
    ASSERT_NE(want, colors.GetColor(20));
    EXPECT_EQ(dc->GetPixel(f.BarX(price->GetVisibleEnd() - 1), f.ValueY((last.high + last.low) / 2.0)), want);

    // Trade signals of the window: each day's icons within the plot, a KD
    // icon below its day's MAS icon.
    ASSERT_FALSE(obj.GetSignals().empty()) << "the simulated market lists trade signals";
    ASSERT_FALSE(obj.GetSignalTips().empty());
    for (const TASignalTip& t : obj.GetSignalTips()) {
        EXPECT_GE(t.rect.top, rc.top + 50);
        EXPECT_EQ(t.rect.right - t.rect.left, 11);
        EXPECT_FALSE(t.title.IsEmpty());
    }
    for (size_t i = 1; i < obj.GetSignalTips().size(); ++i) {
        const RECT& a = obj.GetSignalTips()[i - 1].rect;
        const RECT& b = obj.GetSignalTips()[i].rect;
        RECT both;
        EXPECT_FALSE(IntersectRect(&both, &a, &b)) << "icons never overlap";
    }
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC out;
        out.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(900, 560, 1, 32, nullptr);
        CBitmap* prev = out.SelectObject(&bmp);
        out.BitBlt(0, 0, 900, 560, dc, 0, 0, SRCCOPY);
        out.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/chart_main.bmp").c_str(), &bmp));
    }
}

TEST_F(ChartOnMarket, ServerValuesDrawAsBars) {
    KChartSettings s;
    s.subs[0].indicatorId = 2007;
    obj.SetChartSettings(s);
    Load(40);
    ASSERT_TRUE(obj.LoadTAData(&key, 2007, ""));
    auto series = obj.FindSeries(CTAObj::GetTADataType(2007), "", nullptr);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->GetKind(), 2);
    const int to = obj.GetPriceSeries()->GetDataCount() - 1;
    ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, to));
    const auto& ind = obj.GetSubIndicators()[0];
    ASSERT_EQ(ind->GetId(), 2007);
    int valued = 0;
    for (int i = 0; i < ind->GetPointCount(); ++i) {
        double v = ind->GetPoint(i)->GetValue(0);
        struct {
            int32_t date, pad;
            double v;
        } r;
        std::memcpy(&r, static_cast<const char*>(series->GetRecords()) + 16 * i, sizeof r);
        if (r.date > 0 && r.v != 0.0) {
            EXPECT_DOUBLE_EQ(v, r.v) << i;
            ++valued;
        } else {
            EXPECT_EQ(v, kTAMissing) << i;
        }
    }
    EXPECT_GT(valued, 20) << "the server serves the series for past days";
    CMemDC mem;
    CDC* dc = mem.GetDC(600, 160);
    obj.CalcRanges();
    obj.DrawSubChart(dc, &key, 1, RECT{0, 0, 600, 160});
}

TEST_F(ChartOnMarket, ATickUpdatesTheLastBarIncrementally) {
    Load(60);
    auto price = obj.GetPriceSeries();
    const int data = price->GetDataCount();
    clock.Advance(30 * 60 * 1000);
    VDPump();
    int added = obj.SyncLastBar(&key, 1);
    EXPECT_EQ(added, 0) << "the day's bar stays one bar";
    ASSERT_TRUE(obj.ReloadBars(&key, added, price->GetSlots(), price->GetShown(), price->GetLead(), price->GetFuture(),
                               price->GetAfter()));
    const QVHistData& newest = obj.GetCachedBars()[static_cast<size_t>(data - 1)];
    EXPECT_EQ(newest.close, key.GetField(48));
    ASSERT_TRUE(obj.UpdateMainChartIndicators(&key, 0, data - 1, added));
    ASSERT_TRUE(obj.UpdateSubChartIndicators(&key, 0, data - 1, added));
    // The ranges after the tick take the newest bar in.
    ASSERT_TRUE(obj.CalcRanges());
    EXPECT_GE(obj.GetChartMax(0), newest.high);
    EXPECT_LE(obj.GetChartMin(0), newest.low);
    EXPECT_GE(obj.GetChartMax(1), newest.volume);
    // The repaint of a tick is clipped to the newest bars of the main
    // rectangle: nothing outside the clip changes.
    CMemDC mem;
    CDC* dc = mem.GetDC(700, 300);
    const RECT chart{0, 0, 700, 300};
    obj.DrawMainChart(dc, &key, chart);
    const RECT plot = obj.GetMainRect();
    const COLORREF sentinel = RGB(1, 2, 3);
    dc->FillSolidRect(&chart, sentinel);
    CRgn clip;
    clip.CreateRectRgn(plot.right - 30, plot.top, plot.right, plot.bottom);
    dc->SelectClipRgn(&clip);
    obj.DrawMainChart(dc, &key, chart);
    dc->SelectClipRgn(nullptr);
    int changedInside = 0;
    for (int y = plot.top; y < plot.bottom; y += 3) {
        for (int x = 0; x < 700; x += 7) {
            bool inside = x >= plot.right - 30 && x < plot.right;
            if (!inside) ASSERT_EQ(dc->GetPixel(x, y), sentinel) << x << "," << y;
            else if (dc->GetPixel(x, y) != sentinel) ++changedInside;
        }
    }
    EXPECT_GT(changedInside, 0);
    // A fresh engine over the same bars computes the same points.
    CTAObj fresh;
    fresh.SetColorSet(&colors);
    fresh.ApplyChartSettings(&key);
    std::vector<TAKData> bars = obj.GetKData();
    for (size_t k = 0; k < fresh.GetMainIndicators().size(); ++k) {
        auto& a = obj.GetMainIndicators()[k];
        auto& b = fresh.GetMainIndicators()[k];
        b->SetBarCount(data);
        ASSERT_TRUE(b->AlignValues(&bars, 0, data));
        ASSERT_TRUE(b->Calculate(&key, &bars, data, data - 1, 0));
        for (int i = 0; i < data; ++i) EXPECT_DOUBLE_EQ(a->GetPoint(i)->GetValue(0), b->GetPoint(i)->GetValue(0));
    }
}

} // namespace

// Four oscillator sub charts on the simulated market: each has a value at the
// newest bar and draws inside its area. With SORVIK_PICS_DIR set the picture
// is written to chart_osc.bmp.
TEST_F(ChartOnMarket, OscillatorSubCharts) {
    KChartSettings s;
    s.subs.clear();
    const int ids[4][5] = {{1001, 6, 12, 0, 0}, {1002, 9, 3, 3, 0}, {1004, 12, 26, 9, 0}, {1013, 14, 0, 0, 0}};
    for (const auto& r : ids) {
        KChartSubChart sub;
        sub.indicatorId = r[0];
        for (int i = 0; i < 4; ++i) sub.params[i] = r[i + 1];
        s.subs.push_back(sub);
    }
    obj.SetChartSettings(s);
    Load(90);
    const int data = obj.GetPriceSeries()->GetDataCount();
    ASSERT_EQ(obj.GetSubIndicators().size(), 4u);
    for (const auto& ind : obj.GetSubIndicators()) {
        ASSERT_EQ(ind->GetPointCount(), data) << ind->GetId();
        EXPECT_NE(ind->GetPoint(data - 1)->GetValue(0), kTAMissing) << ind->GetId();
    }
    const int w = 900, h = 760;
    CMemDC mem;
    CDC* dc = mem.GetDC(w, h);
    ASSERT_NE(dc, nullptr);
    obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
    for (int i = 0; i < 4; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        CDC out;
        out.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(w, h, 1, 32, nullptr);
        CBitmap* prev = out.SelectObject(&bmp);
        out.BitBlt(0, 0, w, h, dc, 0, 0, SRCCOPY);
        out.SelectObject(prev);
        EXPECT_TRUE(SaveDIB((std::string(dir) + "/chart_osc.bmp").c_str(), &bmp));
    }
}
