// The default chart on the simulated market: loaded, computed and drawn into
// a memory DC. With SORVIK_PICS_DIR set the picture is also written to
// <dir>/chart_main.bmp for a person to look at.
#include "chart/datawindowitem.h"
#include "chart/taindicator.h"
#include "chart/taindprofile.h"
#include "chart/taobj.h"
#include "common/paint/colorset.h"
#include "common/paint/texthelpers.h"
#include "dizi/balloonhelp.h"
#include "qvs/qvsapi.h"
#include "qvsavebmp/qvsavebmp.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/gdi.h"
#include "win32/ole.h"
#include "win32/wndtest.h"
#include "zirevu/exchauth.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The w x h picture of dc, written to <SORVIK_PICS_DIR><file> for a person to
// look at when that folder is set.
void SavePicture(CDC* dc, int w, int h, const std::string& file) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    CDC out;
    out.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(w, h, 1, 32, nullptr);
    CBitmap* prev = out.SelectObject(&bmp);
    out.BitBlt(0, 0, w, h, dc, 0, 0, SRCCOPY);
    out.SelectObject(prev);
    EXPECT_TRUE(SaveDIB((dir + file).c_str(), &bmp));
}

} // namespace

namespace {

class ChartOnMarket : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(20240605, 20240605);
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
    void Load(int slots, int frequency = 8) {
        obj.SetFrequency(frequency);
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
    // Without the user's feature code BRV02 no signal is drawn.
    ASSERT_TRUE(QVSSetUserExtra("<Features>AB01</Features>"));
    obj.DrawMainChart(dc, &key, main);
    EXPECT_TRUE(obj.GetSignalTips().empty());
    ASSERT_TRUE(QVSSetUserExtra("<Features>AB01;BRV02</Features>"));
    obj.DrawMainChart(dc, &key, main);
    obj.DrawSubChart(dc, &key, 1, sub);
    EXPECT_FALSE(obj.GetPriceMarks().empty());
    EXPECT_FALSE(obj.GetTimeLabels().empty());
    EXPECT_GE(obj.GetHighBar(), price->GetLead());
    EXPECT_GE(obj.GetLowBar(), price->GetLead());
    RECT rc = obj.GetMainRect();
    EXPECT_EQ(rc.top, CTAObj::kTitleHeight);
    // The rows of the price labels, top down inside the plot.
    std::vector<int> marks;
    obj.GetPriceMarkYs(&marks);
    ASSERT_FALSE(marks.empty());
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_GT(marks[i], rc.top);
        EXPECT_LT(marks[i], rc.bottom - 1);
        if (i > 0) {
            EXPECT_GT(marks[i], marks[i - 1]);
        }
    }
    EXPECT_EQ(rc.right, 900 - CTAObj::kScaleWidth);
    // The newest candle is drawn in the colour of its direction at its slot.
    const QVHistData& last = obj.GetCachedBars()[static_cast<size_t>(price->GetVisibleEnd() - 1)];
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, rc, &f));
    // (its body's edge: a rising body is hollow inside).
    COLORREF want = colors.GetColor(last.close > last.open ? 265 : 285);
    ASSERT_NE(want, colors.GetColor(20));
    const int cw = std::max(1, CTAObj::CalcBarWidth(f.plot.right - f.plot.left - 2, f.slots));
    const int bodyMid = (f.ValueY(last.open) + f.ValueY(last.close)) / 2;
    EXPECT_EQ(dc->GetPixel(f.BarX(price->GetVisibleEnd() - 1) - cw / 2, bodyMid), want);

    // Trade signals of the window: each day's icons within the plot, a KD
    // icon below its day's MAS icon.
    ASSERT_FALSE(obj.GetSignals().empty()) << "the simulated market lists trade signals";
    ASSERT_FALSE(obj.GetSignalTips().empty());
    for (const TASignalTip& t : obj.GetSignalTips()) {
        EXPECT_GE(t.rect.top, 50);
        EXPECT_EQ(t.rect.right - t.rect.left, 11);
        EXPECT_FALSE(t.title.IsEmpty());
    }
    for (size_t i = 1; i < obj.GetSignalTips().size(); ++i) {
        const RECT& a = obj.GetSignalTips()[i - 1].rect;
        const RECT& b = obj.GetSignalTips()[i].rect;
        RECT both;
        EXPECT_FALSE(IntersectRect(&both, &a, &b)) << "icons never overlap";
    }
    // The balloon over an icon: the same icon keeps it, off every icon it
    // closes.
    const RECT& icon = obj.GetSignalTips().front().rect;
    const int cx = (icon.left + icon.right) / 2, cy = (icon.top + icon.bottom) / 2;
    obj.OnSignalMouseMove(cx, cy, nullptr);
    ASSERT_TRUE(obj.IsSignalTipShown());
    const CBalloonHelp* shown = obj.GetSignalBalloon();
    obj.OnSignalMouseMove(cx + 1, cy, nullptr);
    EXPECT_EQ(obj.GetSignalBalloon(), shown) << "the same icon keeps its balloon";
    // A balloon that closed itself (a click on it) opens again over its icon.
    ::SendMessage(obj.GetSignalBalloon()->GetSafeHwnd(), WM_LBUTTONDOWN, 0, 0);
    ASSERT_EQ(obj.GetSignalBalloon()->GetSafeHwnd(), nullptr);
    obj.OnSignalMouseMove(cx, cy + 1, nullptr);
    ASSERT_TRUE(obj.IsSignalTipShown());
    EXPECT_NE(obj.GetSignalBalloon()->GetSafeHwnd(), nullptr);
    obj.OnSignalMouseMove(icon.left - 200, 5, nullptr);
    EXPECT_FALSE(obj.IsSignalTipShown());
    SavePicture(dc, 900, 560, "/chart_main.bmp");
}

// One day's signal icons come from the strip of the colour scheme's style:
// MAS 999 (index 1) at y 50, KD -1 (index 6) 11 pixels lower and then pushed
// past the MAS icon (y 79); a code that is not a signal draws nothing.
TEST_F(ChartOnMarket, SignalIconsFromTheirBitmapStrip) {
    obj.SetColorSet(&colors);
    ASSERT_EQ(colors.GetStyle(), 0);
    CMemDC mem;
    CDC* dc = mem.GetDC(120, 200);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 120, 200, RGB(255, 255, 255));
    KSignal day;
    day.date = "20240605";
    day.mas = 999;
    day.kd = -1;
    day.masValue = 1.5f;
    day.kdValue = 2.25f;
    RECT r{20, 50, 31, 68};
    obj.DrawSignalEntry(dc, &r, day);
    const auto& tips = obj.GetSignalTips();
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].rect.top, 50);
    EXPECT_EQ(tips[1].rect.top, 79);
    CString title, value, date;
    title.LoadString(63531);
    EXPECT_EQ(tips[0].title, title);
    title.LoadString(63536);
    EXPECT_EQ(tips[1].title, title);
    value.LoadString(63530);
    date.LoadString(63721);
    EXPECT_EQ(tips[1].text, value + "2.25\n" + date + "06/05");
    // The pictures: the strong buy's head tip in red, the sell's tip (at the
    // bottom) in green; the mask colour leaves the background.
    EXPECT_EQ(dc->GetPixel(25, 52), RGB(255, 32, 32));
    EXPECT_EQ(dc->GetPixel(25, 79 + 15), RGB(0, 176, 64));
    EXPECT_EQ(dc->GetPixel(20, 50), RGB(255, 255, 255));
    // Code 2 is no signal: only the KD icon of that day, in a box of its own.
    KSignal next = day;
    next.date = "20240606";
    next.mas = 2;
    next.kd = 1;
    RECT s{60, 50, 71, 68};
    obj.DrawSignalEntry(dc, &s, next);
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[2].rect.top, 50);
    title.LoadString(63534);
    EXPECT_EQ(tips[2].title, title);
    EXPECT_EQ(dc->GetPixel(65, 52), RGB(255, 32, 32));
    // A day whose box meets the icons drawn is pushed 18 pixels per overlap.
    RECT near{24, 50, 35, 68};
    obj.MoveBelowSignalIcons(&near);
    EXPECT_EQ(near.top, 50 + 3 * 18) << "past the icons at 50 and 79";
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

// The breakout state's boxes stand on the chart's bars in the colour of
// their state; its title gets a border with the frame flag; the line break's
// empty chart reads "N/A" on the value axis.
TEST_F(ChartOnMarket, PriceStateBoxesTitleFrameAndEmptyMark) {
    KChartSettings s;
    s.subs[0].indicatorId = 1020;
    s.subs[0].params[0] = 3;
    obj.SetChartSettings(s);
    Load(40);
    ASSERT_TRUE(obj.CalcRanges());
    const RECT rc{0, 0, 600, 200};
    CMemDC mem;
    CDC* dc = mem.GetDC(600, 200);
    ASSERT_NE(dc, nullptr);
    obj.DrawSubChart(dc, &key, 1, rc);
    CTAIndicator* ind = obj.GetSubChartIndicator(1);
    ASSERT_NE(ind, nullptr);
    ASSERT_EQ(ind->GetId(), 1020);
    auto price = obj.GetPriceSeries();
    const RECT plot{rc.left, rc.top + CTAObj::kTitleHeight, rc.right - CTAObj::kScaleWidth, rc.bottom};
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(1, plot, &f));
    const int w = std::max(1, CTAObj::CalcBarWidth(plot.right - plot.left, price->GetSlots()));
    int checked = 0;
    for (int i = price->GetLead(); i < price->GetVisibleEnd(); ++i) {
        const double a = ind->GetValue(i, 0), b = ind->GetValue(i, 1), state = ind->GetValue(i, 2);
        if (a == kTAMissing || b == kTAMissing) continue;
        const int y = std::min(f.ValueY(a), f.ValueY(b));
        if (y <= plot.top + 1 || y >= plot.bottom - 2) continue;
        const int colour = state == 1.0 ? 28 : state == 2.0 ? 29 : 267;
        EXPECT_EQ(dc->GetPixel(f.BarX(i) - w / 2, y), colors.GetColor(colour)) << i;
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // The title with the frame flag: a border in colour 21 round its entry.
    dc->FillSolidRect(0, 0, 600, 16, colors.GetColor(0));
    ind->DrawTitle(dc, 2, 1, 598, price->GetVisibleEnd() - 1, key.GetDecimalPt(), TRUE);
    std::vector<TATitleItem> items;
    ind->GetDrawnTitleItems(&items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(dc->GetPixel(items[0].rect.left, items[0].rect.top), colors.GetColor(21));
    EXPECT_EQ(dc->GetPixel(items[0].rect.left, items[0].rect.bottom - 2), colors.GetColor(21));
    // The line break without a value in the window: "N/A" beyond the right
    // end of the area, the dotted line across it.
    auto lines = obj.CreateIndicator(1031, 1, 3, 0, 0, 0, CString(), {1, 1, 1, 1});
    ASSERT_NE(lines, nullptr);
    dc->FillSolidRect(0, 0, 600, 200, colors.GetColor(20));
    const RECT area{0, 20, 400, 180};
    lines->DrawEmpty(dc, area);
    const CSize text = dc->GetTextExtent(CString("N/A"));
    int ink = 0;
    for (int x = area.right + 2; x < area.right + 2 + text.cx; ++x)
        for (int y = 100 - text.cy / 2; y < 100 + text.cy / 2; ++y) ink += dc->GetPixel(x, y) == colors.GetColor(21);
    EXPECT_GT(ink, 0) << "N/A on the axis";
    for (int x = area.right + 2 + text.cx; x < 600; ++x) EXPECT_NE(dc->GetPixel(x, 100), colors.GetColor(21)) << x;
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

// A paint clipped to a strip of the main chart (a trade's repaint of the
// newest bars, a strip in the middle, one at the plot's left edge) puts
// inside the strip exactly what a full paint puts there, with thin and wide
// lines.
TEST_F(ChartOnMarket, AClippedPaintMatchesTheFullPaintInsideTheClip) {
    for (int width : {1, 3}) {
        KChartSettings s = obj.GetChartSettings();
        s.lineWidth = width;
        obj.SetChartSettings(s);
        Load(400);
        const RECT chart{0, 0, 900, 400};
        CMemDC fullMem, clipMem;
        CDC* full = fullMem.GetDC(900, 400);
        CDC* part = clipMem.GetDC(900, 400);
        obj.DrawMainChart(full, &key, chart);
        const RECT plot = obj.GetMainRect();
        const RECT strips[] = {{plot.right - 40, plot.top, plot.right, plot.bottom},
                               {plot.left + 300, plot.top, plot.left + 333, plot.bottom},
                               {plot.left, plot.top, plot.left + 25, plot.bottom}};
        for (const RECT& r : strips) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", strip from " << r.left);
            part->SelectClipRgn(nullptr);
            obj.DrawMainChart(part, &key, chart);
            part->FillSolidRect(&r, RGB(1, 2, 3));
            CRgn clip;
            clip.CreateRectRgn(r.left, r.top, r.right, r.bottom);
            part->SelectClipRgn(&clip);
            obj.DrawMainChart(part, &key, chart);
            part->SelectClipRgn(nullptr);
            int differ = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (part->GetPixel(x, y) != full->GetPixel(x, y) && differ++ < 5)
                        ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
}

// Without its own date row the main chart's plot reaches the bottom of its
// rectangle (the bars keep their columns) and the dates are written where
// the host asks, in its colour; nothing is written there by the main chart.
TEST_F(ChartOnMarket, WithoutItsDateRowTheDatesGoInTheHostsStrip) {
    Load(90);
    const RECT main{0, 0, 900, 400}, strip{0, 400, 900, 420};
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 440);
    obj.DrawMainChart(dc, &key, main);
    const RECT withRow = obj.GetMainRect();
    EXPECT_EQ(withRow.bottom, main.bottom - CTAObj::kAxisHeight) << "the default keeps its date row";
    TAChartFrame before;
    ASSERT_TRUE(obj.GetFrame(0, withRow, &before));
    const COLORREF back = RGB(1, 2, 3), ink = RGB(250, 0, 250);
    auto inked = [&](const RECT& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += dc->GetPixel(x, y) == c;
        return n;
    };
    // Drawing the strip of a chart with the row changes nothing there.
    obj.SetMainTimeAxisShown(false);
    const RECT all{0, 0, 900, 440};
    dc->FillSolidRect(&all, back);
    obj.DrawMainChart(dc, &key, main);
    const RECT plot = obj.GetMainRect();
    EXPECT_EQ(plot.bottom, main.bottom);
    const RECT reaching{withRow.left, withRow.top, withRow.right, main.bottom};
    EXPECT_TRUE(EqualRect(&plot, &reaching));
    const RECT p0 = obj.GetPlotRect(0, main);
    EXPECT_TRUE(EqualRect(&p0, &plot)) << "the tools map over the same plot";
    TAChartFrame after;
    ASSERT_TRUE(obj.GetFrame(0, plot, &after));
    const int newest = obj.GetPriceSeries()->GetVisibleEnd() - 1;
    EXPECT_EQ(after.BarX(newest), before.BarX(newest)) << "the bars keep their columns";
    EXPECT_EQ(inked(strip, back), 900 * 20) << "the main chart writes nothing under its rectangle";
    // A paint that misses the strip writes no date; one that reaches it does,
    // in the host's colour, the first date kept within the strip's left edge.
    CRgn clip;
    clip.CreateRectRgn(0, 0, 900, 400);
    dc->SelectClipRgn(&clip);
    obj.DrawMainTimeAxis(dc, &key, strip, ink, nullptr);
    dc->SelectClipRgn(nullptr);
    EXPECT_EQ(inked(strip, ink), 0);
    obj.DrawMainTimeAxis(dc, &key, strip, ink, nullptr);
    EXPECT_GT(inked(strip, ink), 50);
    EXPECT_EQ(inked(RECT{0, 420, 900, 440}, back), 900 * 20) << "nothing below the strip";
    EXPECT_EQ(inked(plot, ink), 0) << "nothing over the plot";
    EXPECT_FALSE(obj.GetTimeLabels().empty());
    obj.SetMainTimeAxisShown(true);
    EXPECT_EQ(obj.GetPlotRect(0, main).bottom, main.bottom - CTAObj::kAxisHeight);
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
    SavePicture(dc, w, h, "/chart_osc.bmp");
}

// A sub chart whose indicator no class serves stays in its place: the charts
// after it keep their own numbers, ranges, values and titles, and it draws
// only its empty frame.
TEST_F(ChartOnMarket, AnUnbuiltSubChartShiftsNoOtherChart) {
    KChartSettings s;
    s.subs.clear();
    const int ids[4][5] = {{2001, 5, 10, 20, 60}, {104, 5, 0, 0, 0}, {1004, 12, 26, 9, 0}, {1001, 6, 12, 0, 0}};
    for (const auto& r : ids) {
        KChartSubChart sub;
        sub.indicatorId = r[0];
        for (int i = 0; i < 4; ++i) sub.params[i] = r[i + 1];
        s.subs.push_back(sub);
    }
    obj.SetChartSettings(s);
    Load(90);
    ASSERT_EQ(obj.GetSubChartCount(), 4);
    ASSERT_EQ(obj.GetSubIndicators().size(), 3u);
    EXPECT_EQ(obj.GetSubChartIndicator(2), nullptr);
    EXPECT_EQ(obj.GetSubChartIndicator(5), nullptr);
    struct Case {
        int chart, id;
    };
    for (const Case& c : {Case{1, 2001}, Case{3, 1004}, Case{4, 1001}}) {
        ASSERT_NE(obj.GetSubChartIndicator(c.chart), nullptr) << c.chart;
        EXPECT_EQ(obj.GetSubChartIndicator(c.chart)->GetId(), c.id) << c.chart;
    }
    EXPECT_FALSE(obj.IsLastValueChanged(2));
    double v = 0.0;
    int date = 0;
    EXPECT_EQ(obj.GetSubChartValue(&key, 1, &v, &date, nullptr, true), 0) << "the unbuilt chart has no value";
    ASSERT_EQ(obj.GetSubChartValue(&key, 3, &v, &date, nullptr, true), 1);
    const CTAIndicator* rsi = obj.GetSubChartIndicator(4);
    const int data = obj.GetPriceSeries()->GetDataCount();
    EXPECT_DOUBLE_EQ(v, rsi->GetPoint(data - 1)->GetValue(0));

    const int w = 900, h = 760;
    CMemDC mem;
    CDC* dc = mem.GetDC(w, h);
    ASSERT_NE(dc, nullptr);
    obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
    for (int i = 0; i < 4; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
    // The RSI's scale (0..100) is the fourth chart's, the second keeps the
    // empty unit range.
    EXPECT_DOUBLE_EQ(obj.GetChartMax(2), 1.0);
    EXPECT_DOUBLE_EQ(obj.GetChartMin(2), -1.0);
    EXPECT_GE(obj.GetChartMax(4), 50.0);
    EXPECT_GE(obj.GetChartMin(4), 0.0);
    CString text;
    EXPECT_FALSE(obj.FormatAreaValue(&key, 2, 1.0, &text));
    EXPECT_TRUE(obj.FormatAreaValue(&key, 4, 55.0, &text));
    // Nothing but the background, the frame and the time grid inside the
    // second chart.
    int inked = 0, grid = 0;
    for (int x = 10; x < w - CTAObj::kScaleWidth - 10; ++x)
        for (int y = 320 + 110 + CTAObj::kTitleHeight + 4; y < 430 + 110 - 4; y += 3) {
            const COLORREF c = dc->GetPixel(x, y);
            if (c == colors.GetColor(73)) ++grid;
            else if (c != colors.GetColor(20)) ++inked;
        }
    EXPECT_EQ(inked, 0);
    EXPECT_GT(grid, 0);
}

namespace {

// Items the info line draws at a width, and whether a colour appears inside
// the line.
struct InfoDraw {
    std::vector<int> items;
    bool hasColour = false;
};

InfoDraw DrawInfo(CTAObj& obj, CStockKey& key, const QVHistData* bars, int width, COLORREF probe) {
    CMemDC mem;
    CDC* dc = mem.GetDC(width + 10, 24);
    InfoDraw d;
    RECT line{0, 0, width, 22};
    d.items = obj.DrawInfoLine(dc, &key, bars, line, line, true, false, RGB(255, 255, 255), 0);
    for (int x = 0; x < width && !d.hasColour; ++x)
        for (int y = 0; y < 22 && !d.hasColour; ++y) d.hasColour = dc->GetPixel(x, y) == probe;
    return d;
}

TEST_F(ChartOnMarket, InfoLineDropsTheLeastImportantItemsFirst) {
    Load(60);
    const auto& c = obj.GetCachedBars();
    const int n = obj.GetPriceSeries()->GetVisibleEnd();
    const QVHistData bars[3] = {c[static_cast<size_t>(n - 3)], c[static_cast<size_t>(n - 2)], c[static_cast<size_t>(n - 1)]};
    const std::vector<int> importance = {2, 47, 48, 51, 78, 7, 8, 9};
    const std::vector<int> display = {2, 47, 7, 8, 9, 48, 51, 78};
    size_t lastKept = 0;
    bool sawWithoutPrices = false;
    for (int w = 40; w <= 900; w += 20) {
        std::vector<int> got = DrawInfo(obj, key, bars, w, 0).items;
        // The items drawn are the first k by importance, in display order.
        std::vector<int> want;
        for (int code : display)
            if (std::find(importance.begin(), importance.begin() + static_cast<long>(got.size()), code) !=
                importance.begin() + static_cast<long>(got.size()))
                want.push_back(code);
        EXPECT_EQ(got, want) << w;
        EXPECT_GE(got.size(), lastKept) << "a wider line never drops an item";
        lastKept = got.size();
        if (got == std::vector<int>{2, 47, 48, 51, 78}) sawWithoutPrices = true;
    }
    EXPECT_EQ(lastKept, 8u);
    EXPECT_TRUE(sawWithoutPrices) << "open, high and low go first";
    EXPECT_TRUE(obj.DrawInfoLine(nullptr, &key, bars, RECT{0, 0, 900, 20}, RECT{}, true, false, 0, 0).empty());
}

TEST_F(ChartOnMarket, InfoLineMarksALimitUpCloseOnDailyChartsOnly) {
    Load(30);
    const auto& c = obj.GetCachedBars();
    const int n = obj.GetPriceSeries()->GetVisibleEnd();
    QVHistData bars[3] = {c[static_cast<size_t>(n - 3)], c[static_cast<size_t>(n - 2)], c[static_cast<size_t>(n - 1)]};
    const int up = key.GetField(10);
    ASSERT_GT(up, 0);
    bars[2].close = bars[2].high = up;
    EXPECT_TRUE(DrawInfo(obj, key, bars, 900, colors.GetColor(31)).hasColour);
    obj.SetFrequency(9);   // weekly: no reference prices
    EXPECT_FALSE(DrawInfo(obj, key, bars, 900, colors.GetColor(31)).hasColour);
}

TEST_F(ChartOnMarket, ExportHoldsALabelRowAndOneRowPerShownBar) {
    Load(40);
    auto price = obj.GetPriceSeries();
    COleSafeArray array;
    int rows = 0, cols = 0;
    ASSERT_EQ(obj.ExportToSafeArray(&array, &rows, &cols, &key), 1);
    EXPECT_EQ(rows, price->GetShown() + 1);
    ASSERT_GE(cols, 5 + 3);   // date, four prices, three averages at least
    CString label;
    label.LoadString(39003);
    long at[2] = {0, 0};
    EXPECT_STREQ(array.GetString(at).GetString(), label.GetString());
    for (long r = 1; r < rows; ++r)
        for (long k = 0; k < cols; ++k) {
            const long cell[2] = {r, k};
            EXPECT_EQ(array.GetString(cell).Left(1), "=") << r << "," << k;
        }
    // The close column of the newest shown bar.
    const QVHistData& b = obj.GetCachedBars()[static_cast<size_t>(price->GetVisibleEnd() - 1)];
    CString close;
    key.GetPriceString(b.close, close, 0);
    const long last[2] = {rows - 1, 4};
    EXPECT_STREQ(array.GetString(last).GetString(), ("=" + close).GetString());
    CString tip;
    ASSERT_TRUE(obj.GetBarTipText(&key, price->GetVisibleEnd() - 1, &tip));
    EXPECT_GE(tip.Find(close), 0);
    EXPECT_EQ(obj.ExportToSafeArray(&array, &rows, &cols, nullptr), 0);
}

// With SORVIK_PICS_DIR set: the info line over the main chart with its
// legends and the volume area, written to <dir>/chart_info.bmp.
TEST_F(ChartOnMarket, InfoLineOverTheMainChart) {
    Load(90);
    const int w = 900, h = 600;
    CMemDC mem;
    CDC* dc = mem.GetDC(w, h);
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, w, 22, colors.GetColor(20));
    const auto& c = obj.GetCachedBars();
    const int n = obj.GetPriceSeries()->GetVisibleEnd();
    const QVHistData bars[3] = {c[static_cast<size_t>(n - 3)], c[static_cast<size_t>(n - 2)], c[static_cast<size_t>(n - 1)]};
    RECT line{4, 0, w - 4, 22};
    std::vector<int> items = obj.DrawInfoLine(dc, &key, bars, line, line, true, false, colors.GetColor(21), 0);
    EXPECT_EQ(items.size(), 8u);
    obj.DrawMainChart(dc, &key, RECT{0, 22, w, 440});
    obj.DrawSubChart(dc, &key, 1, RECT{0, 440, w, h});
    SavePicture(dc, w, h, "/chart_info.bmp");
}

} // namespace

namespace {

TEST_F(ChartOnMarket, ToolPointsFromAndToPixels) {
    Load(60);
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 560);
    const RECT main{0, 0, 900, 400}, sub{0, 400, 900, 560};
    obj.DrawMainChart(dc, &key, main);
    obj.DrawSubChart(dc, &key, 1, sub);
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead(), last = price->GetShown() + price->GetFuture() - 1;
    const RECT plot = obj.GetPlotRect(0, main);
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, plot, &f));
    const auto& c = obj.GetCachedBars();

    struct Case {
        const char* what;
        int x;
        int bar;
        bool beyond;
    };
    const Case cases[] = {
        {"right of the plot", plot.right + 5, last, true},
        {"left of the plot", plot.left - 5, 0, false},
        {"bar 5", f.BarX(lead + 5), 5, false},
        {"the newest bar", f.BarX(lead + price->GetShown() - 1), price->GetShown() - 1, false},
    };
    for (const Case& k : cases) {
        ToolPoint p;
        bool beyond = false;
        ASSERT_TRUE(obj.GetPointAt(&key, 0, main, k.x, (plot.top + plot.bottom) / 2, &p, &beyond));
        EXPECT_EQ(p.barIndex, k.bar) << k.what;
        EXPECT_EQ(beyond, k.beyond) << k.what;
        const QVHistData& b = c[static_cast<size_t>(std::min(lead + k.bar, static_cast<int>(c.size()) - 1))];
        EXPECT_EQ(p.close, b.close) << k.what;
        EXPECT_EQ(p.tradeDate, b.tradeDate) << k.what;
    }
    // The value at a row maps back to that row; above the plot it is the top.
    const double v = c[static_cast<size_t>(lead + 5)].close;
    ToolPoint p;
    ASSERT_TRUE(obj.GetPointAt(&key, 0, main, f.BarX(lead + 5), f.ValueY(v), &p, nullptr));
    EXPECT_EQ(f.ValueY(p.value), f.ValueY(v));
    POINT px{};
    bool inside = false;
    ASSERT_TRUE(obj.PointToPixelClamped(0, main, p, &px, &inside));
    EXPECT_TRUE(inside);
    EXPECT_EQ(px.x, f.BarX(lead + 5));
    EXPECT_EQ(px.y, f.ValueY(v));
    ASSERT_TRUE(obj.GetPointAt(&key, 0, main, f.BarX(lead + 5), plot.top - 40, &p, nullptr));
    EXPECT_DOUBLE_EQ(p.value, obj.GetChartMax(0));

    // Keyboard moves: past the newest bar nothing moves; a bar step takes
    // the bar's close; a pixel step off the bottom of a sub chart names the
    // next area.
    ToolPoint atLast;
    atLast.barIndex = last;
    ToolPoint to;
    bool atLastBar = false, hitBottom = false, hitTop = false;
    int state = -1, next = -1;
    EXPECT_TRUE(obj.MoveToolPoint(&key, 0, 2, plot, atLast, &to, 1, 0, &atLastBar, &state, &next, &hitBottom, &hitTop));
    EXPECT_TRUE(atLastBar);
    EXPECT_EQ(state, 1);
    ToolPoint at3;
    at3.barIndex = 3;
    EXPECT_TRUE(obj.MoveToolPoint(&key, 0, 2, plot, at3, &to, 1, 0, &atLastBar, &state, &next, &hitBottom, &hitTop));
    EXPECT_EQ(to.barIndex, 4);
    EXPECT_DOUBLE_EQ(to.value, c[static_cast<size_t>(lead + 4)].close);
    EXPECT_EQ(state, 2);
    const RECT subPlot = obj.GetPlotRect(1, sub);
    ToolPoint inSub;
    inSub.barIndex = 3;
    inSub.value = obj.GetChartMin(1);
    obj.MoveToolPoint(&key, 1, 3, subPlot, inSub, &to, 0, 50, &atLastBar, &state, &next, &hitBottom, &hitTop);
    EXPECT_TRUE(hitBottom);
    EXPECT_EQ(next, 2);

    // Bars by key, the points between two bars, the newest bar.
    const QVHistData& b10 = c[static_cast<size_t>(lead + 10)];
    const QVHistData& b12 = c[static_cast<size_t>(lead + 12)];
    ToolPoint found;
    int hasRange = -1;
    EXPECT_EQ(obj.FindToolPoint(&key, false, b10.tradeDate, 0, 123.0, &found, &hasRange), 1);
    EXPECT_EQ(found.barIndex, 10);
    EXPECT_EQ(hasRange, 1);
    std::vector<ToolPoint> between = obj.GetPointsBetween(&key, b10.tradeDate, 0, b12.tradeDate, 0);
    ASSERT_EQ(between.size(), 3u);
    EXPECT_DOUBLE_EQ(between[2].value, b12.close);
    EXPECT_TRUE(obj.GetPointsBetween(&key, b12.tradeDate, 0, b10.tradeDate, 0).empty());
    bool newest = true;
    EXPECT_EQ(obj.IsNewestBar(&key, b10.tradeDate, 0, &newest), 1);
    EXPECT_FALSE(newest);

    // The read-out: the bar's date under the plot, the value at the scale.
    CString value, time;
    POINT vp{}, tp{};
    ToolPoint cur;
    ASSERT_TRUE(obj.GetPointAt(&key, 0, main, f.BarX(lead + 10), f.ValueY(v), &cur, nullptr));
    obj.CalcCrosshairReadout(&key, cur, 0, plot, RECT{plot.right, plot.top, 900, plot.bottom},
                             RECT{plot.left, plot.bottom, plot.right, 400}, &value, &time, &vp, &tp);
    char want[32];
    std::snprintf(want, sizeof want, "%d/%02d/%02d", b10.tradeDate / 10000, b10.tradeDate / 100 % 100, b10.tradeDate % 100);
    EXPECT_STREQ(time.GetString(), want);
    EXPECT_EQ(tp.x, f.BarX(lead + 10));
    EXPECT_EQ(vp.x, plot.right);
    // The price with the scale's decimals (one more than the tick at the
    // scale's top has), not the symbol's two.
    const int tick = key.FindSpread(static_cast<int>(obj.GetChartMax(0)));
    ASSERT_GT(tick, 0);
    const int digits = tick % 100 == 0 ? 1 : tick % 10 == 0 ? 2 : 3;
    EXPECT_EQ(obj.GetChartDecimals(0), digits);
    char price2[32];
    std::snprintf(price2, sizeof price2, "%.*f", digits, cur.value / 100.0);
    EXPECT_STREQ(value.GetString(), price2);
    CString areaText;
    ASSERT_TRUE(obj.FormatAreaValue(&key, 0, cur.value, &areaText));
    EXPECT_STREQ(areaText.GetString(), price2);
    // The read-out keeps the area, its plot and the host's two flags.
    obj.CalcCrosshairReadout(&key, cur, 0, plot, RECT{plot.right, plot.top, 900, plot.bottom},
                             RECT{plot.left, plot.bottom, plot.right, 400}, &value, &time, &vp, &tp, 7, 1);
    EXPECT_EQ(obj.GetCursorArea(), 0);
    EXPECT_EQ(obj.GetCursorState(0), 7);
    EXPECT_EQ(obj.GetCursorState(1), 1);
    EXPECT_EQ(obj.GetCursorAreaRect().bottom, plot.bottom);
}

} // namespace

namespace {

TEST_F(ChartOnMarket, InspectorRowsOfABar) {
    Load(60);
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 560);
    obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 400});
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead();
    const auto& c = obj.GetCachedBars();
    const QVHistData& b = c[static_cast<size_t>(lead + 10)];
    const QVHistData& p = c[static_cast<size_t>(lead + 9)];
    ToolPoint pt;
    int hasRange = 0;
    ASSERT_EQ(obj.FindToolPoint(&key, true, b.tradeDate, 0, b.close, &pt, &hasRange), 1);
    ASSERT_EQ(pt.barIndex, 10);
    std::vector<CString> rows;
    const int n = obj.GetInspectorRows(&key, 0, pt, &rows, true);
    ASSERT_EQ(rows.size(), static_cast<size_t>(n) * 4);
    ASSERT_GE(n, 9 + 3);   // the bar's rows and the three averages
    auto value = [&](int row) { return rows[static_cast<size_t>(row) * 4 + 1]; };
    char date[32];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", b.tradeDate / 10000, b.tradeDate / 100 % 100, b.tradeDate % 100);
    EXPECT_STREQ(value(0).GetString(), date);
    CString close, change;
    key.GetPriceString(b.close, close, 1);
    key.GetPriceString(b.close - p.close, change, 1);
    EXPECT_STREQ(value(5).GetString(), close.GetString());
    EXPECT_STREQ(value(6).GetString(), change.GetString());
    char pct[32];
    std::snprintf(pct, sizeof pct, "%.2f%%", (b.close - p.close) * 100.0 / p.close);
    EXPECT_STREQ(value(7).GetString(), pct);
    // The first average's row: its value at the bar.
    CString ma = obj.GetMainIndicators()[0]->FormatValue(obj.GetMainIndicators()[0]->GetPoint(lead + 10)->GetValue(0), 0, 2);
    EXPECT_STREQ(value(9).GetString(), ma.GetString());
    ToolPoint before;
    before.barIndex = -1;
    rows.clear();
    EXPECT_EQ(obj.GetInspectorRows(&key, 0, before, &rows, true), 0);
    EXPECT_TRUE(rows.empty());
}

} // namespace

namespace {

TEST_F(ChartOnMarket, ToolAnchorsFollowTheirBarsAndArePinnedWhenDragged) {
    Load(60);
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 400);
    const RECT main{0, 0, 900, 400};
    obj.DrawMainChart(dc, &key, main);
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead();
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, obj.GetPlotRect(0, main), &f));
    const QVHistData& b = obj.GetCachedBars()[static_cast<size_t>(lead + 20)];
    ToolAnchor a;
    a.barIndex = 20;
    a.value = b.close;
    POINT px{};
    ASSERT_TRUE(obj.AnchorToPixel(&key, 0, main, a, &px));
    EXPECT_EQ(px.x, f.BarX(lead + 20));
    EXPECT_EQ(px.y, f.ValueY(b.close));
    ASSERT_TRUE(obj.GetAnchorKey(&key, 0, &a));
    EXPECT_EQ(a.date, b.tradeDate);
    a.barIndex = 5;   // a stale index: the date finds the bar again
    ASSERT_TRUE(obj.AnchorToPixel(&key, 0, main, a, &px));
    EXPECT_EQ(px.x, f.BarX(lead + 20));
    ToolAnchor none;
    EXPECT_FALSE(obj.AnchorToPixel(&key, 0, main, none, &px));

    // A drag of three slots right moves the bar by three; a drag past the
    // host's last slot pins it there and moves the target onto it.
    ToolAnchor out;
    bool atLast = false;
    int state = 0;
    POINT to{f.BarX(lead + 23), px.y};
    a.barIndex = 20;
    EXPECT_TRUE(obj.DragAnchor(0, 100, main, a, &out, POINT{f.BarX(lead + 20), px.y}, &to, &atLast, &state));
    EXPECT_EQ(out.barIndex, 23);
    EXPECT_NEAR(out.value, a.value, 1e-6);
    EXPECT_EQ(state, 2);
    const int slotLimit = 25;   // the host's scroll maximum; the right margin is 3
    to = POINT{f.BarX(lead + 40), px.y - 30};
    EXPECT_FALSE(obj.DragAnchor(0, slotLimit, main, a, &out, POINT{f.BarX(lead + 20), px.y}, &to, &atLast, &state));
    EXPECT_EQ(out.barIndex, 22);
    EXPECT_EQ(to.x, f.BarX(lead + 22));
    EXPECT_GT(out.value, a.value) << "the value part of the drag still applies";
    // On a logarithmic chart a drag onto the plot's last row or its top row
    // reports it; on a linear one nothing is reported.
    const RECT plot = obj.GetPlotRect(0, main);
    bool bottom = false, top = false;
    int next = -1;
    const int rowOfAnchor = px.y;
    to = POINT{f.BarX(lead + 20), static_cast<int>(plot.bottom) - 1};
    obj.DragAnchor(0, 100, main, a, &out, POINT{f.BarX(lead + 20), rowOfAnchor}, &to, &atLast, &state, &next, &bottom,
                   &top);
    EXPECT_FALSE(bottom);
    obj.SetLogScale(true);
    obj.DrawMainChart(dc, &key, main);
    TAChartFrame lf;
    ASSERT_TRUE(obj.GetFrame(0, plot, &lf));
    lf.invert = false;
    const int logRow = lf.ValueY(a.value);
    to = POINT{f.BarX(lead + 20), static_cast<int>(plot.bottom) - 1};
    obj.DragAnchor(0, 100, main, a, &out, POINT{f.BarX(lead + 20), logRow}, &to, &atLast, &state, &next, &bottom,
                   &top);
    EXPECT_TRUE(bottom);
    EXPECT_FALSE(top);
    EXPECT_NEAR(out.value, lf.ValueAt(plot.bottom - 1), 1e-6);
    bottom = false;
    to = POINT{f.BarX(lead + 20), static_cast<int>(plot.top)};
    obj.DragAnchor(0, 100, main, a, &out, POINT{f.BarX(lead + 20), logRow}, &to, &atLast, &state, &next, &bottom,
                   &top);
    EXPECT_TRUE(top);
    EXPECT_FALSE(bottom);
    EXPECT_EQ(next, -1) << "no area above the main chart";
    obj.SetLogScale(false);
    obj.DrawMainChart(dc, &key, main);
    RECT range{};
    ASSERT_EQ(obj.GetAreaBarRange(0, main, &range), 1);
    EXPECT_EQ(range.left, f.BarX(lead));
    EXPECT_EQ(range.right, f.BarX(lead + price->GetShown() - 1));
}

} // namespace

namespace {

TEST_F(ChartOnMarket, PixelsOfPointsOutsideTheWindowAndTheNewestSubChartValue) {
    Load(60);
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 560);
    const RECT main{0, 0, 900, 400};
    obj.DrawMainChart(dc, &key, main);
    obj.DrawSubChart(dc, &key, 1, RECT{0, 400, 900, 560});
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead(), last = price->GetShown() + price->GetFuture() - 1;
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, obj.GetPlotRect(0, main), &f));
    struct Case {
        int bar;
        bool clamp, answer;
        int wantBar;   // -1000: (0, 0)
    };
    const Case cases[] = {
        {5, false, true, 5},          {-lead, false, true, -lead}, {last + 1, false, false, -1000},
        {last + 1, true, true, last}, {-lead - 3, true, true, -lead},
    };
    for (const Case& c : cases) {
        ToolPoint p;
        p.barIndex = c.bar;
        p.value = obj.GetChartMax(0);
        POINT px{7, 7};
        EXPECT_EQ(obj.PointToPixel(0, main, p, &px, c.clamp), c.answer) << c.bar;
        if (c.wantBar == -1000) EXPECT_EQ(px.x, 0) << c.bar;
        else EXPECT_EQ(px.x, f.BarX(lead + c.wantBar)) << c.bar;
    }
    double v = 0;
    int date = 0, timeKey = -1;
    ASSERT_EQ(obj.GetSubChartValue(&key, 0, &v, &date, &timeKey, true), 1);
    const int newest = lead + price->GetShown() - 1;
    EXPECT_EQ(date, obj.GetCachedBars()[static_cast<size_t>(newest)].tradeDate);
    EXPECT_DOUBLE_EQ(v, obj.GetSubIndicators()[0]->GetPoint(newest)->GetValue(0));
    EXPECT_EQ(timeKey, 0);
    EXPECT_EQ(obj.GetSubChartValue(&key, 5, &v, &date, &timeKey, true), 0);
}

TEST_F(ChartOnMarket, CloseLineRangeOverAllLoadedBars) {
    Load(40);
    auto price = obj.GetPriceSeries();
    double hi = -100000000.0, lo = 100000000.0;
    obj.CalcLineChartRange(&key, RECT{0, 0, 400, 300}, 0, &hi, &lo, TRUE);
    double wantHi = -1, wantLo = 1e18;
    const QVHistData* bars = price->GetBars();
    for (int i = 0; i < price->GetDataCount(); ++i) {
        if (bars[i].high <= 0 || bars[i].low <= 0) continue;
        wantHi = std::max(wantHi, static_cast<double>(bars[i].high));
        wantLo = std::min(wantLo, static_cast<double>(bars[i].low));
    }
    EXPECT_DOUBLE_EQ(hi, wantHi);
    EXPECT_DOUBLE_EQ(lo, wantLo);
    EXPECT_DOUBLE_EQ(obj.GetChartMax(0), wantHi);
    // A narrower range inside the kept one keeps the kept range.
    price->SetWindow(1, 1, 0, 0, 0);   // one bar only
    double hi2 = -100000000.0, lo2 = 100000000.0;
    obj.CalcLineChartRange(&key, RECT{0, 0, 400, 300}, 0, &hi2, &lo2, FALSE);
    EXPECT_DOUBLE_EQ(hi2, wantHi);
    EXPECT_DOUBLE_EQ(lo2, wantLo);
    // An empty area changes nothing.
    double hi3 = 1, lo3 = 2;
    obj.CalcLineChartRange(&key, RECT{}, 0, &hi3, &lo3, TRUE);
    EXPECT_EQ(hi3, 1);
    EXPECT_EQ(lo3, 2);
}

} // namespace

namespace {

// What one drawing of a KD sub chart shows: the columns of its plot that
// hold a dotted vertical line, whether its title band holds any ink, and
// whether the plot's corners carry the frame colour.
struct SubChartDraw {
    int gridColumns = 0;
    bool titleInk = false;
    bool framed = false;
};

SubChartDraw DrawKDSubChart(CTAObj& obj, CStockKey& key, int w) {
    CMemDC mem;
    CDC* dc = mem.GetDC(w, 480);
    obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
    const RECT rc{0, 320, w, 480};
    obj.DrawSubChart(dc, &key, 1, rc);
    const int top = rc.top + CTAObj::kTitleHeight, right = w - CTAObj::kScaleWidth;
    const COLORREF grid = obj.GetColor(73), back = obj.GetColor(20), frame = obj.GetColor(70);
    SubChartDraw d;
    for (int x = 2; x < right - 2; ++x) {
        int n = 0;
        for (int y = top + 2; y < rc.bottom - 2; ++y) n += dc->GetPixel(x, y) == grid ? 1 : 0;
        if (n > (rc.bottom - top) / 3) ++d.gridColumns;
    }
    for (int y = rc.top; y < top && !d.titleInk; ++y)
        for (int x = 0; x < right && !d.titleInk; ++x) d.titleInk = dc->GetPixel(x, y) != back;
    d.framed = dc->GetPixel(0, top) == frame && dc->GetPixel(right - 1, rc.bottom - 1) == frame;
    return d;
}

} // namespace

TEST_F(ChartOnMarket, SubChartTimeGridFollowsShowGridAndItsTitleTheTitleFlag) {
    struct Case {
        bool showGrid;
        bool drawTitles;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "grid " << c.showGrid << " titles " << c.drawTitles);
        KChartSettings s;
        s.subs.clear();
        KChartSubChart kd;
        kd.indicatorId = 1002;
        kd.params[0] = 9;
        kd.params[1] = 3;
        kd.params[2] = 3;
        s.subs.push_back(kd);
        s.showGrid = c.showGrid;
        s.drawTitles = c.drawTitles;
        obj.SetChartSettings(s);
        Load(90);
        const SubChartDraw d = DrawKDSubChart(obj, key, 900);
        ASSERT_FALSE(obj.GetTimeLabels().empty());
        if (c.showGrid) EXPECT_GT(d.gridColumns, 0);
        else EXPECT_EQ(d.gridColumns, 0);
        EXPECT_EQ(d.titleInk, c.drawTitles);
        EXPECT_TRUE(d.framed);
    }
}

TEST(SubChartLineWidth, OneLessThanTheSettingsButAtLeastOne) {
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 4}};
    for (const auto& c : cases) EXPECT_EQ(CTAObj::SubChartLineWidth(c[0]), c[1]) << c[0];
}

// The volume-profile and zig-zag overlays over the candles and the volume
// bars with two volume flows below them, on the simulated market. With
// SORVIK_PICS_DIR set the picture is written to chart_profile.bmp.
TEST_F(ChartOnMarket, ProfileOverlaysAndVolumeBars) {
    KChartSettings s;
    s.main.pvhAccum = true;
    s.main.pvhValue[1] = 3;
    s.main.zigZag = true;
    s.subs.clear();
    for (int id : {2001, 2002, 2010}) {
        KChartSubChart sub;
        sub.indicatorId = id;
        if (id == 2010) sub.params[0] = 14;
        s.subs.push_back(sub);
    }
    obj.SetChartSettings(s);
    Load(90);
    std::shared_ptr<CTAIndPVHAccum> pvh;
    std::shared_ptr<CTAIndZigZag> zig;
    for (const auto& ind : obj.GetMainIndicators()) {
        if (!pvh) pvh = std::dynamic_pointer_cast<CTAIndPVHAccum>(ind);
        if (!zig) zig = std::dynamic_pointer_cast<CTAIndZigZag>(ind);
    }
    ASSERT_NE(pvh, nullptr);
    ASSERT_NE(zig, nullptr);
    EXPECT_EQ(pvh->GetBins().size(), 10u);
    EXPECT_GE(zig->GetPivots().size(), 2u);
    const int w = 900, h = 650;
    CMemDC mem;
    CDC* dc = mem.GetDC(w, h);
    ASSERT_NE(dc, nullptr);
    obj.CalcRanges();
    obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
    for (int i = 0; i < 3; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
    SavePicture(dc, w, h, "/chart_profile.bmp");
}

// The futures positions of the institutions on the futures contract: the
// pairs with their difference as columns, one of the four values, and the
// amounts; then the traded value and the cost line on a stock. With
// SORVIK_PICS_DIR set the pictures are chart_positions.bmp and
// chart_cost.bmp.
TEST_F(ChartOnMarket, PositionSubChartsAndTheCostLine) {
    struct Set {
        const char* symbol;
        std::vector<int> subs;
        bool cost;
        const char* picture;
    };
    const Set sets[] = {{"TX00.TF", {215, 219, 225, 233}, false, "/chart_positions.bmp"},
                        {"2317.TW", {2007}, true, "/chart_cost.bmp"}};
    for (const Set& set : sets) {
        key.Reset();
        ASSERT_TRUE(key.Setup(set.symbol));
        VDPump();
        KChartSettings s;
        s.main.ctrlCost = set.cost;
        s.subs.clear();
        for (int id : set.subs) {
            KChartSubChart sub;
            sub.indicatorId = id;
            s.subs.push_back(sub);
        }
        obj.SetChartSettings(s);
        Load(60);
        // Each series as the indicator names it (the positions by their
        // commodity).
        for (const auto& ind : obj.GetSubIndicators())
            ASSERT_TRUE(obj.LoadTAData(&key, ind->GetId(), ind->GetParamText()));
        std::shared_ptr<CTAIndCtrlCost> cost;
        for (const auto& ind : obj.GetMainIndicators())
            if (auto c = std::dynamic_pointer_cast<CTAIndCtrlCost>(ind)) cost = c;
        ASSERT_EQ(cost != nullptr, set.cost);
        if (cost) {
            ASSERT_TRUE(obj.LoadTAData(&key, 3017, cost->GetParamText()));
            ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, obj.GetPriceSeries()->GetDataCount() - 1));
            int valued = 0;
            for (int i = 0; i < cost->GetPointCount(); ++i) valued += cost->GetValue(i, 0) != kTAMissing ? 1 : 0;
            EXPECT_GT(valued, 20) << "the cost line";
        }
        const int data = obj.GetPriceSeries()->GetDataCount();
        ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, data - 1));
        for (const auto& ind : obj.GetSubIndicators()) {
            int valued = 0;
            for (int i = 0; i < ind->GetPointCount(); ++i) valued += ind->GetValue(i, 0) != kTAMissing ? 1 : 0;
            EXPECT_GT(valued, 20) << set.symbol << " " << ind->GetId();
        }
        const int n = static_cast<int>(set.subs.size());
        const int w = 900, h = 320 + 110 * n;
        CMemDC mem;
        CDC* dc = mem.GetDC(w, h);
        ASSERT_NE(dc, nullptr);
        obj.CalcRanges();
        obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
        for (int i = 0; i < n; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
        SavePicture(dc, w, h, set.picture);
    }
}

// The trading power, the institutions' trading and holdings, the offsets and
// the buying and selling series on the simulated market: every sub chart has
// values for past days and draws inside its area (the year-to-date ones too).
// With SORVIK_PICS_DIR set the pictures are written to chart_server1.bmp to
// chart_server3.bmp.
// Another symbol's bars as candles and as a line, and two series of codes:
// values for past days, titles named by the symbol and by the code, drawn
// inside their areas (chart_server4.bmp with SORVIK_PICS_DIR).
TEST_F(ChartOnMarket, ComparedSymbolAndCodeSeriesSubCharts) {
    KChartSettings s;
    s.subs.clear();
    auto add = [&](int id, int p1, const CString& text) {
        KChartSubChart sub;
        sub.indicatorId = id;
        sub.params[0] = p1;
        sub.paramText = text;
        s.subs.push_back(sub);
    };
    CString code8, code24;
    GetFirstInfoCode(&code8, 8);
    GetFirstInfoCode(&code24, 24);
    ASSERT_FALSE(code8.IsEmpty());
    ASSERT_FALSE(code24.IsEmpty());
    add(37, 2, "TSE.TW,0");   // as the settings give it: the symbol and its kind
    add(37, 1, "2330.TW,0");
    add(38, 0, code8);
    add(46, 0, code24);
    obj.SetChartSettings(s);
    Load(60);
    for (const KChartSubChart& sub : s.subs)
        ASSERT_TRUE(obj.LoadTAData(&key, sub.indicatorId, CTAObj::GetSubChartParamText(&sub, &key).GetString()))
            << sub.indicatorId;
    const int data = obj.GetPriceSeries()->GetDataCount();
    ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, data - 1));
    ASSERT_EQ(obj.GetSubIndicators().size(), s.subs.size());
    for (const auto& ind : obj.GetSubIndicators()) {
        int valued = 0;
        for (int i = 0; i < ind->GetPointCount(); ++i) valued += ind->GetValue(i, 0) != kTAMissing ? 1 : 0;
        EXPECT_GT(valued, 20) << ind->GetId();
        EXPECT_FALSE(ind->GetLineName(0).IsEmpty()) << ind->GetId();
    }
    const auto& subs = obj.GetSubIndicators();
    EXPECT_EQ(subs[0]->GetDrawKind(), 20);
    EXPECT_EQ(subs[1]->GetDrawKind(), 1);
    EXPECT_NE(subs[0]->GetLineName(0), subs[1]->GetLineName(0)) << "each named by its symbol";
    // The compared index's closes are its own, not the chart symbol's.
    const int last = obj.GetPriceSeries()->GetVisibleEnd() - 2;
    EXPECT_NE(subs[0]->GetValue(last, 0) * 100, obj.GetPriceSeries()->GetBars()[last].close);
    const int n = static_cast<int>(s.subs.size());
    const int w = 900, h = 320 + 110 * n;
    CMemDC mem;
    CDC* dc = mem.GetDC(w, h);
    ASSERT_NE(dc, nullptr);
    obj.CalcRanges();
    obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
    for (int i = 0; i < n; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
    SavePicture(dc, w, h, "/chart_server4.bmp");
}

TEST_F(ChartOnMarket, InstitutionSubCharts) {
    const std::vector<std::vector<int>> sets = {{45, 47, 49, 52, 53, 54}, {14, 17, 19, 48}, {5, 6, 12, 23}};
    for (size_t set = 0; set < sets.size(); ++set) {
        const std::vector<int>& ids = sets[set];
        KChartSettings s;
        s.subs.clear();
        for (int id : ids) {
            KChartSubChart sub;
            sub.indicatorId = id;
            s.subs.push_back(sub);
        }
        obj.SetChartSettings(s);
        Load(60);
        for (int id : ids) ASSERT_TRUE(obj.LoadTAData(&key, id, ""));
        const int data = obj.GetPriceSeries()->GetDataCount();
        ASSERT_TRUE(obj.CalcSubChartIndicators(&key, 0, data - 1));
        ASSERT_EQ(obj.GetSubIndicators().size(), ids.size());
        for (const auto& ind : obj.GetSubIndicators()) {
            int valued = 0;
            for (int i = 0; i < ind->GetPointCount(); ++i) valued += ind->GetValue(i, 0) != kTAMissing ? 1 : 0;
            EXPECT_GT(valued, 20) << ind->GetId();
        }
        const int n = static_cast<int>(ids.size());
        const int w = 900, h = 320 + 110 * n;
        CMemDC mem;
        CDC* dc = mem.GetDC(w, h);
        ASSERT_NE(dc, nullptr);
        obj.CalcRanges();
        obj.DrawMainChart(dc, &key, RECT{0, 0, w, 320});
        for (int i = 0; i < n; ++i) obj.DrawSubChart(dc, &key, i + 1, RECT{0, 320 + 110 * i, w, 430 + 110 * i});
        SavePicture(dc, w, h, std::string("/chart_server") + std::to_string(set + 1) + ".bmp");
    }
}

namespace {

// The price series by main-chart type on a few wide bars: candles rising red
// (hollow inside) and falling or unchanged green with a wick column on wide
// bars, bars with only a close tick, the close line, nothing for type 3; the
// highest and lowest price labels at the closes for types 0 and 4, at the
// high and the low for 1 and 2.
TEST_F(ChartOnMarket, PriceSeriesByMainChartType) {
    KChartSettings s;
    for (bool& on : s.main.maShown) on = false;
    s.subs.clear();
    struct Case {
        int type;
        bool candles, bars, line, closeMarks, marks;
    };
    const Case cases[] = {{0, false, false, true, true, true},
                          {1, true, false, false, false, true},
                          {2, false, true, false, false, true},
                          {3, false, false, false, false, false},
                          {4, true, false, false, true, true}};
    const COLORREF up = colors.GetColor(265), down = colors.GetColor(285), bar = colors.GetColor(283);
    const COLORREF shade = colors.GetColor(0);
    const COLORREF hollow = RGB((GetRValue(up) + GetRValue(shade)) >> 1, (GetGValue(up) + GetGValue(shade)) >> 1,
                                (GetBValue(up) + GetBValue(shade)) >> 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        s.main.type = k.type;
        obj.SetChartSettings(s);
        Load(14);
        CMemDC mem;
        CDC* dc = mem.GetDC(900, 900);
        obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 900});
        const RECT plot = obj.GetMainRect();
        TAChartFrame f;
        ASSERT_TRUE(obj.GetFrame(0, plot, &f));
        auto price = obj.GetPriceSeries();
        const auto& c = obj.GetCachedBars();
        // The column of CalcBarWidth over the plot inside its frame line.
        const int cw = std::max(1, CTAObj::CalcBarWidth(plot.right - plot.left - 2, price->GetSlots()));
        ASSERT_GT(cw, 10);
        int coloured = 0;
        for (int x = plot.left + 1; x < plot.right - 1; x += 2)
            for (int y = plot.top + 1; y < plot.bottom - 1; y += 2) {
                const COLORREF p = dc->GetPixel(x, y);
                if (p == up || p == down || p == bar) ++coloured;
            }
        EXPECT_EQ(coloured > 0, k.candles || k.bars);
        bool sawRising = false, sawFalling = false, sawWick = false;
        for (int i = price->GetLead(); i < price->GetVisibleEnd(); ++i) {
            const QVHistData& b = c[static_cast<size_t>(i)];
            const int x = f.BarX(i), left = x - cw / 2, right = left + cw, mid = (left + right) / 2;
            const int yh = f.ValueY(b.high), yo = f.ValueY(b.open), yc = f.ValueY(b.close);
            const int top = std::min(yo, yc), bottom = std::max(yo, yc);
            // (the line's inner points: its ends are drawn part-covered; the
            // highest and lowest closes carry their labels)
            if (k.line && i > price->GetLead() && i + 1 < price->GetVisibleEnd() && i != obj.GetHighBar() &&
                i != obj.GetLowBar()) {
                EXPECT_EQ(dc->GetPixel(x, yc), colors.GetColor(21)) << i;
            }
            if (k.bars) {
                EXPECT_EQ(dc->GetPixel(right - 1, yc), bar) << i;
                if (yo != yc) {
                    EXPECT_NE(dc->GetPixel(left, yo), bar) << "no open tick " << i;
                }
            }
            if (!k.candles) continue;
            const COLORREF want = b.open < b.close ? up : down;
            EXPECT_EQ(dc->GetPixel(left, (top + bottom) / 2), want) << i;
            if (b.close >= b.open && bottom + 1 - top > 2) {
                EXPECT_EQ(dc->GetPixel(left + 1, (top + bottom + 1) / 2), hollow) << i;
                sawRising = b.close > b.open || sawRising;
            } else if (b.close < b.open) {
                EXPECT_EQ(dc->GetPixel(left + 1, (top + bottom) / 2), want) << i;
                sawFalling = true;
            }
            // (the close-marked candles carry the highest close's label on
            // that bar's wick)
            if (yh < top - 6 && !(k.closeMarks && i == obj.GetHighBar())) {
                // The wick is 2 x (width / 11) pixels wide (looked at below
                // the highest price's label).
                const int half = (right - left) / 11, y = (yh + top) / 2;
                EXPECT_EQ(dc->GetPixel(mid - half, y), want) << i;
                EXPECT_EQ(dc->GetPixel(mid + half - 1, y), want) << i;
                EXPECT_NE(dc->GetPixel(mid - half - 1, y), want) << i;
                EXPECT_NE(dc->GetPixel(mid + half, y), want) << i;
                sawWick = true;
            }
        }
        if (k.candles) {
            EXPECT_TRUE(sawRising && sawFalling && sawWick);
        }
        if (!k.marks) continue;
        const QVHistData& hb = c[static_cast<size_t>(obj.GetHighBar())];
        const QVHistData& lb = c[static_cast<size_t>(obj.GetLowBar())];
        if (k.closeMarks) {
            // The close kinds mark the highest and the lowest close.
            for (int i = price->GetLead(); i < price->GetVisibleEnd(); ++i) {
                EXPECT_LE(c[static_cast<size_t>(i)].close, hb.close) << i;
                EXPECT_GE(c[static_cast<size_t>(i)].close, lb.close) << i;
            }
        }
        const RECT hr = obj.GetHighLabelRect(), lr = obj.GetLowLabelRect();
        const int hy = f.ValueY(k.closeMarks ? hb.close : hb.high), ly = f.ValueY(k.closeMarks ? lb.close : lb.low);
        EXPECT_EQ(hr.bottom + (hr.bottom - hr.top) / 10, hy);
        EXPECT_EQ(lr.top - (lr.bottom - lr.top) / 10, ly);
        EXPECT_EQ((hr.left + hr.right) / 2, f.BarX(obj.GetHighBar()));
    }
}

// The close's status mark on the info line: delayed and end-of-day data
// during trading time.
TEST_F(ChartOnMarket, InfoLineMarksDelayedAndEndOfDayData) {
    Load(30);
    const auto& c = obj.GetCachedBars();
    const int n = obj.GetPriceSeries()->GetVisibleEnd();
    const QVHistData bars[3] = {c[static_cast<size_t>(n - 3)], c[static_cast<size_t>(n - 2)], c[static_cast<size_t>(n - 1)]};
    ASSERT_TRUE(CExchAuthUtil::IsInTradingTime(key.GetField(5))) << "noon of a trading day";
    struct Case {
        int entitlement, colour;
    };
    for (const Case& k : {Case{CExchAuthUtil::kDelayed, 545}, Case{CExchAuthUtil::kEndOfDay, 546}}) {
        CExchAuthUtil::SetRight(key.GetExchID(), CExchAuthUtil::Right{k.entitlement, 15});
        EXPECT_TRUE(DrawInfo(obj, key, bars, 900, colors.GetColor(k.colour)).hasColour) << k.colour;
    }
    CExchAuthUtil::ClearRights();
    EXPECT_FALSE(DrawInfo(obj, key, bars, 900, colors.GetColor(545)).hasColour);
    EXPECT_FALSE(DrawInfo(obj, key, bars, 900, colors.GetColor(546)).hasColour);
}

// The info line's parts one by one on a state of their own.
TEST_F(ChartOnMarket, InfoItemsValuesAndStatusMarks) {
    Load(30);
    CExchAuthUtil::ClearRights();
    CMemDC mem;
    CDC* dc = mem.GetDC(400, 24);
    ASSERT_NE(dc, nullptr);
    CFont font;
    font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Noto Sans CJK TC");
    CFont* old = dc->SelectObject(&font);
    const int s = static_cast<int>(dc->GetTextExtent(CString("9")).cx);
    QVHistData bars[3]{};
    bars[0].tradeDate = bars[0].date = 20240603;
    bars[1].tradeDate = bars[1].date = 20240604;
    bars[2].tradeDate = bars[2].date = 20240605;
    bars[0].close = 1000;
    bars[1].close = 1010;
    bars[2].close = 1020;
    auto state = [&](int f) {
        CTAObj::InfoLineState st;
        st.dc = dc;
        st.key = &key;
        st.bars = bars;
        st.cur = &bars[2];
        st.prev = &bars[1];
        st.line = RECT{0, 0, 400, 22};
        st.clip = st.line;
        st.labelFont = st.valueFont = &font;
        st.s = s;
        st.arrowHeight = 10;
        st.f = f;
        st.limitUp = key.GetField(10);
        st.limitDown = key.GetField(11);
        st.reference = key.GetField(6);
        return st;
    };
    // A value at the limit-up price on its background (daily), the plain
    // value background otherwise.
    CTAObj::InfoLineState st = state(8);
    dc->FillSolidRect(0, 0, 400, 24, RGB(1, 2, 3));
    obj.DrawInfoValue(st, st.limitUp, CString("88.8"));
    EXPECT_EQ(dc->GetPixel(1, 2), colors.GetColor(31));
    st.limitUp = st.limitDown = 0;
    dc->FillSolidRect(0, 0, 400, 24, RGB(1, 2, 3));
    obj.DrawInfoValue(st, key.GetField(10), CString("88.8"));
    EXPECT_EQ(dc->GetPixel(1, 2), colors.GetColor(20)) << "an opaque value background";
    // The status mark: with no status mark the direction of record 2
    // against record 1 (an arrow s wide), "=" when unchanged.
    const int state5 = key.GetField(5);
    if (state5 != 49 && state5 != 50) {
        st = state(8);
        obj.DrawQuoteStatusMark(st, true);
        EXPECT_EQ(st.x, s);
        bars[2].close = bars[1].close;
        st = state(8);
        obj.DrawQuoteStatusMark(st, true);
        EXPECT_EQ(st.x, static_cast<int>(dc->GetTextExtent(CString("=")).cx));
    }
    // The arrow before the close: only for a stock with a last-trade
    // direction and room for it.
    st = state(8);
    const int dir = key.GetField(12) & 0xff;
    obj.DrawTickDirectionArrow(st, true);
    EXPECT_EQ(st.x, key.GetSymbolType() == 1 && (dir == '1' || dir == '2') ? s : 0);
    st = state(8);
    st.x = 400 - s + 1;
    obj.DrawTickDirectionArrow(st, true);
    EXPECT_EQ(st.x, 400 - s + 1) << "no room";
    // The caption item without the name starts the frequency one digit in
    // from the clip's left; an item without room clears the continue flag.
    st = state(8);
    st.clip.left = 50;
    EXPECT_TRUE(obj.DrawInfoItem(st, 2, true));
    EXPECT_GT(st.x, 50 + s);
    st = state(8);
    st.x = 395;
    EXPECT_FALSE(obj.DrawInfoItem(st, 48, true));
    EXPECT_FALSE(st.more);
    EXPECT_EQ(st.x, 395) << "nothing of an item that does not fit";
    EXPECT_TRUE(obj.DrawInfoItem(st, 79, true)) << "the reserved item is nothing";
    dc->SelectObject(old);
}

// The inspector's labels, and the line colours of mode 4.
TEST_F(ChartOnMarket, InspectorLabelsAndModeColours) {
    Load(60);
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead();
    const QVHistData& b = obj.GetCachedBars()[static_cast<size_t>(lead + 10)];
    ToolPoint pt;
    int hasRange = 0;
    ASSERT_EQ(obj.FindToolPoint(&key, true, b.tradeDate, 0, b.close, &pt, &hasRange), 1);
    std::vector<CString> rows;
    ASSERT_GE(obj.GetInspectorRows(&key, 0, pt, &rows, true, 4), 9);
    const UINT labels[] = {39003, 39016, 41051, 41052, 41053, 41054, 41064, 41065, 39018};
    for (size_t r = 0; r < std::size(labels); ++r) {
        CString want;
        want.LoadString(labels[r]);
        EXPECT_STREQ(rows[r * 4].GetString(), want.GetString()) << r;
        const COLORREF colour = static_cast<COLORREF>(std::strtoul(rows[r * 4 + 2].GetString(), nullptr, 10));
        EXPECT_EQ(colour, colors.GetColor(r == 0 ? 21 : 224)) << r;
    }
    EXPECT_STREQ(rows[4 + 1].GetString(), key.GetName().GetString());
    rows.clear();
    obj.GetInspectorRows(&key, 0, pt, &rows, false, 4);
    EXPECT_EQ(static_cast<COLORREF>(std::strtoul(rows[4 + 2].GetString(), nullptr, 10)), colors.GetColor(223));
}

} // namespace

namespace {

// A symbol without prices (a calendar spread, type 6 sub-type 1) draws only
// the frames of its charts on a weekly chart; on a daily chart its main
// chart and its volume are drawn, its other sub charts stay frames.
TEST_F(ChartOnMarket, ASymbolWithoutPricesShowsFramesOnWeeklyCharts) {
    const sim::Exchange* ex = sim::QuoteExchange();
    ASSERT_NE(ex, nullptr);
    std::string id;
    for (int i = 0; i < ex->Count() && id.empty(); ++i)
        if (ex->At(i).kind == sim::Kind::Spread) id = ex->At(i).id;
    ASSERT_FALSE(id.empty());
    key.Reset();
    ASSERT_TRUE(key.Setup(id.c_str()));
    VDPump();
    ASSERT_TRUE(CTAObj::IsNoPriceSymbol(&key)) << id;
    KChartSettings s;
    s.subs.clear();
    for (int ind : {2001, 1004}) {
        KChartSubChart sub;
        sub.indicatorId = ind;
        s.subs.push_back(sub);
    }
    // Pixels other than the background inside an area's plot (its frame
    // and title band left out).
    auto inked = [&](CDC* dc, const RECT& rc, bool main) {
        int n = 0;
        const int bottom = main ? rc.bottom - CTAObj::kAxisHeight : rc.bottom;
        for (int x = rc.left + 3; x < rc.right - CTAObj::kScaleWidth - 3; x += 2)
            for (int y = rc.top + CTAObj::kTitleHeight + 3; y < bottom - 3; y += 2)
                if (dc->GetPixel(x, y) != colors.GetColor(20)) ++n;
        return n;
    };
    for (int freq : {9, 8}) {
        SCOPED_TRACE(freq);
        obj.SetChartSettings(s);
        Load(60, freq);
        ASSERT_GT(obj.GetTotalBarCount(), 0);
        CMemDC mem;
        CDC* dc = mem.GetDC(800, 600);
        const RECT main{0, 0, 800, 300}, vol{0, 300, 800, 450}, macd{0, 450, 800, 600};
        obj.DrawMainChart(dc, &key, main);
        obj.DrawSubChart(dc, &key, 1, vol);
        obj.DrawSubChart(dc, &key, 2, macd);
        EXPECT_EQ(inked(dc, main, true) > 0, freq == 8);
        EXPECT_EQ(inked(dc, vol, false) > 0, freq == 8);
        EXPECT_EQ(inked(dc, macd, false), 0);
    }
}

} // namespace

namespace {

// The data window's groups: the bar, the overlays, one per sub chart; the
// first bar of the series has no change.
TEST_F(ChartOnMarket, DataWindowGroupsOfABar) {
    Load(60);
    auto price = obj.GetPriceSeries();
    const int lead = price->GetLead();
    const auto& c = obj.GetCachedBars();
    const QVHistData& b = c[static_cast<size_t>(lead + 10)];
    const QVHistData& p = c[static_cast<size_t>(lead + 9)];
    ToolPoint pt;
    int hasRange = 0;
    ASSERT_EQ(obj.FindToolPoint(&key, true, b.tradeDate, 0, b.close, &pt, &hasRange), 1);
    std::vector<InspectGroup> groups;
    const int rows = obj.GetDataWindowRows(&key, pt, &groups, 0);
    ASSERT_EQ(groups.size(), 2 + obj.GetSubIndicators().size());
    int counted = 0;
    for (const InspectGroup& g : groups) counted += static_cast<int>(g.Items.size());
    EXPECT_EQ(rows, counted);
    const std::vector<InspectItem>& bar = groups[0].Items;
    ASSERT_EQ(bar.size(), 7u);
    const UINT labels[] = {39003, 41051, 41052, 41053, 41054, 41064, 41058};
    for (size_t k = 0; k < bar.size(); ++k) {
        CString want;
        want.LoadString(labels[k]);
        EXPECT_STREQ(bar[k].Label.GetString(), want.GetString()) << k;
        EXPECT_EQ(bar[k].Color, colors.GetColor(21)) << k;
    }
    CString close, change;
    key.GetPriceString(b.close, close, 0);
    key.GetPriceString(b.close - p.close, change, 1);
    EXPECT_STREQ(bar[4].Value.GetString(), close.GetString());
    EXPECT_STREQ(bar[5].Value.GetString(), change.GetString());
    EXPECT_EQ(groups[1].Items.size(), obj.GetMainIndicators().size());
    // The first bar of the series: no change.
    ToolPoint first;
    ASSERT_EQ(obj.FindToolPoint(&key, true, c[0].tradeDate, 0, c[0].close, &first, &hasRange), 1);
    first.barIndex = std::max(first.barIndex, 0);
    groups.clear();
    if (lead == 0) {
        ASSERT_GT(obj.GetDataWindowRows(&key, first, &groups, 0), 0);
        CString none;
        none.LoadString(41169);
        EXPECT_STREQ(groups[0].Items[5].Value.GetString(), none.GetString());
    }
    ToolPoint before;
    before.barIndex = -1;
    groups.clear();
    EXPECT_EQ(obj.GetDataWindowRows(&key, before, &groups, 0), 0);
    EXPECT_TRUE(groups.empty());
    // Each sub chart's group opens with the indicator's own name row (the
    // volume's 44122) before its legend rows.
    groups.clear();
    obj.GetDataWindowRows(&key, pt, &groups, 0);
    ASSERT_GE(groups.size(), 3u);
    ASSERT_EQ(obj.GetSubIndicators()[0]->GetId(), 2001);
    CString volumeName;
    volumeName.LoadString(44122);
    ASSERT_FALSE(groups[2].Items.empty());
    EXPECT_STREQ(groups[2].Items[0].Label.GetString(), volumeName.GetString());
    EXPECT_TRUE(groups[2].Items[0].Value.IsEmpty());
    EXPECT_EQ(groups[2].Items[0].Color, colors.GetColor(21));
}

// The main chart's scale on whole ticks, its value read-out in the scale's
// digits, and a chevron under the bar where each moving average starts.
TEST_F(ChartOnMarket, MainChartScaleAndMovingAverageStarts) {
    Load(120);
    CMemDC mem;
    CDC* dc = mem.GetDC(900, 400);
    obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 400});
    const RECT plot = obj.GetMainRect();
    // Marks top down, one tick size apart at least, inside the chart range.
    const auto& marks = obj.GetPriceMarks();
    ASSERT_GE(marks.size(), 2u);
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_GT(marks[i].y, marks[i - 1].y);
    EXPECT_GT(obj.GetChartDecimals(0), 0);
    // The dotted grid at the marks' rows.
    int dots = 0;
    for (int x = plot.left + 1; x < plot.right - 1; ++x) dots += dc->GetPixel(x, marks[1].y) == colors.GetColor(73);
    EXPECT_GT(dots, (plot.right - plot.left) / 8);
    const double max = obj.GetChartMax(0), min = obj.GetChartMin(0);
    EXPECT_GT(max, min);
    // The volume sub chart's read-out digits follow its scale's step.
    EXPECT_EQ(obj.GetChartDecimals(1), 0);
    CMemDC subMem;
    obj.DrawSubChart(subMem.GetDC(900, 160), &key, 1, RECT{0, 0, 900, 160});
    EXPECT_GT(obj.GetChartDecimals(1), 0);
    // A repaint of the same bars keeps the range.
    obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 400});
    EXPECT_DOUBLE_EQ(obj.GetChartMax(0), max);
    EXPECT_DOUBLE_EQ(obj.GetChartMin(0), min);
    // Scrolled back 40 bars the range starts afresh from the bars shown:
    // the same as a chart that never showed the newer ones.
    {
        auto series = obj.GetPriceSeries();
        const int slots = series->GetSlots(), shown = series->GetShown(), lead = series->GetLead();
        ASSERT_GT(lead, 40);
        ASSERT_TRUE(obj.UpdateData(&key, slots, shown, lead - 40, 0, 40, 0, false));
        const int to = obj.GetPriceSeries()->GetDataCount() - 1;
        ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, to));
        CMemDC back;
        obj.DrawMainChart(back.GetDC(900, 400), &key, RECT{0, 0, 900, 400});
        double barsHi = 0, barsLo = 1e18;
        const auto& c = obj.GetCachedBars();
        auto now = obj.GetPriceSeries();
        for (int i = now->GetLead(); i < now->GetVisibleEnd(); ++i) {
            barsHi = std::max<double>(barsHi, c[static_cast<size_t>(i)].high);
            barsLo = std::min<double>(barsLo, c[static_cast<size_t>(i)].low);
        }
        EXPECT_GE(obj.GetChartMax(0), barsHi);
        EXPECT_LE(obj.GetChartMin(0), barsLo);
        // (not the wider range of the window before when the newer bars rose)
        EXPECT_LT(obj.GetChartMax(0) - barsHi, (barsHi - barsLo) * 0.5);
        ASSERT_TRUE(obj.UpdateData(&key, slots, shown, lead, 0, 0, 0, false));
        ASSERT_TRUE(obj.CalcMainChartIndicators(&key, 0, obj.GetPriceSeries()->GetDataCount() - 1));
        obj.DrawMainChart(dc, &key, RECT{0, 0, 900, 400});
    }
    // Every moving average of the default chart starts inside the window.
    size_t averages = 0;
    for (const auto& ind : obj.GetMainIndicators()) averages += ind->GetId() >= 3001 && ind->GetId() <= 3008;
    const auto& starts = obj.GetMAStartMarks();
    ASSERT_GE(averages, 2u);
    ASSERT_EQ(starts.size(), averages);
    auto price = obj.GetPriceSeries();
    TAChartFrame f;
    ASSERT_TRUE(obj.GetFrame(0, plot, &f));
    const int end = price->GetLead() + price->GetShown();
    int apexes = 0;
    for (const auto& m : starts) {
        EXPECT_EQ(m->colour, colors.GetColor(215 + (m->id - 3001))) << m->id;
        EXPECT_EQ(m->x, f.BarX(end - m->period)) << m->id;
        EXPECT_LE(m->left, m->x);
        EXPECT_GE(m->right, m->x);
        // The chevron's apex 8 pixels above the plot's last row.
        if (dc->GetPixel(m->x, plot.bottom - 1 - 8) == m->colour) ++apexes;
    }
    EXPECT_GE(apexes, 2);
    // Switched off: no chevron.
    KChartSettings s = obj.GetChartSettings();
    s.drawMAStartMarks = false;
    obj.SetChartSettings(s);
    CMemDC mem2;
    CDC* dc2 = mem2.GetDC(900, 400);
    obj.DrawMainChart(dc2, &key, RECT{0, 0, 900, 400});
    for (const auto& m : starts) EXPECT_NE(dc2->GetPixel(m->x, plot.bottom - 1 - 8), m->colour) << m->id;
}

} // namespace
