// The tick chart's marks over the simulated exchange: the day's highest and
// lowest price, the CDP levels, the price differences of futures and the
// lines of the symbol's price alerts.
#include "panes/tick/related/tickbenchmark.h"
#include "panes/tick/chart/tickchartwnd.h"
#include "chart/datawindowitem.h"
#include "panes/tick/pane/tickmodesheet.h"
#include "tick_pane_fixture.h"

#include "common/stock/stockmgr.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "qvtrade/dealmgr.h"
#include "qvtrade/tradecenter.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ticktest;
using tickchart::Areas;

class TickChartMarks : public TickPaneFixture {
protected:
    CTickChartWnd* MakeChart(const char* symbol, int chart, void (*setup)(CTickModeData*) = nullptr) {
        if (!MakePane(symbol, 1, false, 900, 560)) return nullptr;
        CTickModeData* data = pane->GetTickModeData(1);
        data->SetChart(chart);
        data->SetShowBenchmark(false);
        if (setup) setup(data);
        pane->SetSubMode(1);
        auto* wnd = dynamic_cast<CTickChartWnd*>(pane->GetChildAt(0));
        if (!wnd) return nullptr;
        host.ShowWindow(SW_SHOW);
        wnd->OnSymbolChanged();
        Run(1);
        // The pane settles its layout on its first paint; the second paint
        // draws the chart in its final place.
        Paint(pane);
        Paint(wnd);
        return wnd;
    }
    void Paint(CWnd* wnd) {
        wnd->InvalidateRect(nullptr, TRUE);
        wnd->UpdateWindow();
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    // The pane's picture in the simplified edition too (name-cn.png).
    void SaveBothEditions(CWnd* chart, const char* name) {
        SavePicture(pane, (std::string(name) + ".png").c_str());
        if (!std::getenv("SORVIK_PICS")) return;
        sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
        Paint(pane);
        Paint(chart);
        SavePicture(pane, (std::string(name) + "-cn.png").c_str());
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        Paint(chart);
    }
    static void SavePicture(CWnd* wnd, const char* name) {
        const char* folder = std::getenv("SORVIK_PICS");
        if (!folder) return;
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str()));
    }
    // The value of a price level of the symbol's stored data ("AH", ...).
    static int LevelValue(CStockKey* key, const char* label) {
        int scale = 1;
        for (int i = 0; i < key->GetDecimalPt(); ++i) scale *= 10;
        for (int i = 0, n = key->GetDBItemCount(DB_PRICE_LEVELS, ""); i < n; ++i) {
            const CStringArray* item = key->GetDBItemStringArrayAt(DB_PRICE_LEVELS, i, "");
            if (item && item->GetSize() > 1 && item->GetAt(0) == label)
                return static_cast<int>(std::atof(item->GetAt(1).GetString()) * scale + 0.5);
        }
        return QV_MISSING;
    }
};

TEST_F(TickChartMarks, CdpLevelsComeFromThePriceLevelsTopDownAndMarkTheColumn) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowCDP(1); });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    const char* labels[] = {"AH", "NH", "NL", "AL"};
    const auto& levels = chart->GetCDPLevels();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(levels[static_cast<size_t>(i)].value, LevelValue(key, labels[i])) << labels[i];
        EXPECT_FALSE(levels[static_cast<size_t>(i)].text.IsEmpty()) << labels[i];
        EXPECT_FALSE(levels[static_cast<size_t>(i)].price.IsEmpty()) << labels[i];
    }
    EXPECT_GT(levels[0].value, levels[1].value);
    EXPECT_GT(levels[2].value, levels[3].value);
    Areas a;
    CClientDC dc(chart);
    ASSERT_TRUE(chart->GetAreas(&dc, a));
    const CRect column = a[tickchart::kCdp];
    ASSERT_FALSE(column.IsRectEmpty());
    EXPECT_EQ(column.top, a[tickchart::kPrice].top);
    // The range takes the outer levels in on a stock with limits only where
    // they lie within the limits; a level on the scale has its "*" mark in
    // the column, one off the scale none.
    for (const auto& l : levels) {
        const bool onScale = l.value >= chart->GetLowPrice() && l.value <= chart->GetHighPrice();
        EXPECT_EQ(!l.rect.IsRectEmpty(), onScale) << l.value;
        if (onScale) EXPECT_EQ(l.rect.left, column.left);
    }
    SavePicture(pane, "tick-chart-cdp.png");
}

TEST_F(TickChartMarks, HighestAndLowestMarksSitAtTheDaysExtremes) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) {
        d->SetShowMaxMinPrice(1);
        d->SetYScale(3);
    });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    EXPECT_EQ(chart->GetMaxPrice(), key->GetField(FID_HIGH));
    EXPECT_EQ(chart->GetMinPrice(), key->GetField(FID_LOW));
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    const CRect price = a[tickchart::kPrice];
    for (const CRect& r : {chart->GetMaxMarkRect(), chart->GetMinMarkRect()}) {
        ASSERT_FALSE(r.IsRectEmpty());
        EXPECT_TRUE(price.PtInRect(r.TopLeft()) && r.right <= price.right && r.bottom <= price.bottom);
    }
    // The highest mark stands above the lowest.
    EXPECT_LT(chart->GetMaxMarkRect().bottom, chart->GetMinMarkRect().top);
    SavePicture(pane, "tick-chart-maxmin.png");

    // Switched off, neither mark is drawn.
    pane->GetTickModeData(1)->SetShowMaxMinPrice(0);
    Paint(chart);
    EXPECT_TRUE(chart->GetMaxMarkRect().IsRectEmpty());
    EXPECT_TRUE(chart->GetMinMarkRect().IsRectEmpty());
}

TEST_F(TickChartMarks, FuturesPriceDifferencesOneAMinuteOutsideThePreOpen) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("TX00.TF", 1, [](CTickModeData* d) { d->SetShowPriceDiff(1); });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    ASSERT_TRUE(CTickChartWnd::HasPriceDiff(key));
    const auto& points = chart->GetPriceDiffPoints();
    ASSERT_FALSE(points.empty());
    int largest = 0;
    std::set<int> minutes;
    for (const auto& [t, v] : points) {
        EXPECT_EQ(t % 60 == 0 || t == 1, true) << t;
        EXPECT_FALSE(t >= 31500 && t <= 32399) << t;
        EXPECT_TRUE(minutes.insert(t).second) << t;   // one point a minute
        largest = std::max(largest, std::abs(v));
    }
    EXPECT_EQ(chart->GetPriceDiffMax(), largest);
    // The point of a minute is found from any second in it.
    int time = points.back().first + 37, index = -1;
    ASSERT_TRUE(chart->FindPriceDiffPoint(key, time, index));
    EXPECT_EQ(time, points.back().first);
    EXPECT_EQ(index, static_cast<int>(points.size()) - 1);
    // With a volume area of its own the strip straddles the border.
    Areas a;
    CClientDC dc(chart);
    ASSERT_TRUE(chart->GetAreas(&dc, a));
    EXPECT_EQ(chart->GetDiffBase(), a[tickchart::kVolume].top);
    EXPECT_EQ(chart->GetPriceDiffRect().CenterPoint().y, a[tickchart::kVolume].top);
    // New trades add their minutes.
    const size_t before = points.size();
    Run(180);
    EXPECT_GT(chart->GetPriceDiffPoints().size(), before);
    Paint(chart);
    SavePicture(pane, "tick-chart-pricediff.png");

    // Tick by tick: one point a trade, from the trades' own differences.
    TearDownPane();
    chart = MakeChart("TX00.TF", 3, [](CTickModeData* d) { d->SetShowPriceDiff(1); });
    ASSERT_NE(chart, nullptr);
    const auto& ticks = chart->GetPriceDiffPoints();
    ASSERT_FALSE(ticks.empty());
    const int trades = pane->GetStockKey()->GetTickCurrentIndex(TICK_TRADE);
    EXPECT_LE(static_cast<int>(ticks.size()), trades);
    EXPECT_GT(static_cast<int>(ticks.size()), trades / 2);
    for (const auto& [t, v] : ticks) EXPECT_FALSE(t >= 31500 && t <= 32399) << t;
    SavePicture(pane, "tick-chart-pricediff-ticks.png");

    // A stock has none.
    TearDownPane();
    chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowPriceDiff(1); });
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->GetPriceDiffPoints().empty());
}

TEST(TickChartPriceDiff, ValuesMapOntoTheStrip) {
    const CRect strip(0, 100, 10, 201);   // d = 100, zero at 150
    const struct {
        int value, max, y;
    } cases[] = {{0, 50, 150}, {50, 50, 100}, {-50, 50, 200}, {25, 50, 125}, {-25, 50, 175},
                 {80, 50, 100}, {-80, 50, 200}, {7, 0, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(CTickChartWnd::PriceDiffToY(c.value, strip, c.max), c.y) << c.value << " of " << c.max;
}

// A labelled price line narrows the clip for its label only: the DC drawn
// on keeps the clip it had (a strip repaint goes on drawing inside it).
TEST_F(TickChartMarks, APriceLineLabelGivesTheClipBack) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    Areas a;
    ASSERT_TRUE(chart->GetAreas(nullptr, a));
    const CRect& price = a[tickchart::kPrice];
    CClientDC screen(chart);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, price.right + 10, price.bottom + 10));
    CBitmap* old = mem.SelectObject(&bitmap);
    const CRect strip(price.right - 40, price.top, price.right - 28, price.bottom);
    mem.IntersectClipRect(&strip);
    const int y = chart->DrawPriceLine(&mem, key, price, key->GetField(FID_REF), RGB(255, 0, 0), FALSE, "X");
    EXPECT_NE(y, QV_MISSING) << "the line was not drawn";
    CRect after;
    mem.GetClipBox(&after);
    EXPECT_EQ(after, strip);
    mem.SelectObject(old);
}

TEST_F(TickChartMarks, ActivePriceAlertsDrawTheirLines) {
    CQvAlertMgr mgr;
    const std::string folder = (home.path() / "Data").string();
    ASSERT_EQ(mgr.Init(folder.c_str(), "test", nullptr, ""), 1);
    ASSERT_TRUE(InitTarvelSymbolAlertData(&mgr));
    clock.Advance(2LL * 3600 * 1000);
    CStockKey probe("2330.TW");
    const int ref = probe.GetField(FID_REF);
    CString above, below;
    probe.GetPriceString(probe.FindUpperPrice(ref), above, 0);
    probe.GetPriceString(ref, below, 0);
    // Lines are drawn for the alerts on a crossing of the price (code 2).
    QvAlertItem on;
    on.code = 2;
    on.value = above.GetString();
    QvAlertItem off;
    off.code = 2;
    off.value = below.GetString();
    off.active = false;
    QvAlertItem atOrAbove;
    atOrAbove.value = below.GetString();
    QvAlertItem volume;
    volume.kind = ALERT_VOLUME;
    volume.value = "1000";
    ASSERT_TRUE(mgr.AddAlert("2330.tw", on));
    ASSERT_TRUE(mgr.AddAlert("2330.tw", off));
    ASSERT_TRUE(mgr.AddAlert("2330.tw", volume));
    ASSERT_TRUE(mgr.AddAlert("2330.tw", atOrAbove));
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowAlertPrice(1); });
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetAlertPrices().size(), 1u);
    EXPECT_EQ(chart->GetAlertPrices()[0], above);
    SaveBothEditions(chart, "tick-chart-alert");

    // An alert switched on is drawn after the alert notice reaches the chart.
    ASSERT_TRUE(mgr.SetAlertActive("2330.TW", 1, true));
    char record[128] = {};
    const int32_t type = 39;
    std::memcpy(record + 72, &type, sizeof type);
    chart->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(chart->GetAlertPrices().size(), 2u);
    // Other notices leave the list.
    ASSERT_TRUE(mgr.SetAlertActive("2330.TW", 1, false));
    const int32_t other = 18;
    std::memcpy(record + 72, &other, sizeof other);
    chart->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(chart->GetAlertPrices().size(), 2u);
    TearDownPane();
    LogoutTarvelSymbolAlertData();
    mgr.Fini();
}

} // namespace

namespace {

// The time_t of a time of day on the test date, in local time.
time_t LocalTime(int secs) {
    std::tm tm{};
    tm.tm_year = ticktest::kDate / 10000 - 1900;
    tm.tm_mon = ticktest::kDate / 100 % 100 - 1;
    tm.tm_mday = ticktest::kDate % 100;
    tm.tm_hour = secs / 3600;
    tm.tm_min = secs / 60 % 60;
    tm.tm_sec = secs % 60;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

COrder Deal(char side, int price, int secs, std::int64_t vol, std::int64_t matched) {
    COrder o;
    o.ID = "2330";
    o.StockID = "2330.TW";
    o.BS = side;
    o.Vol = vol;
    o.MatchVol = matched;
    o.Price = VTPrice::FromScaled(price, 2);
    o.OrderTime = o.TradeTime = LocalTime(secs);
    return o;
}

class TickChartDeals : public TickChartMarks {
protected:
    void SetUp() override {
        TickChartMarks::SetUp();
        ASSERT_NE(CDealMgr::Create(), nullptr);
    }
    void TearDown() override {
        COrderArray none;
        TradeCenter()->SetQueryData(0, none, "test");
        TradeCenter()->SetQueryData(1, none, "test");
        TearDownPane();
        CDealMgr::Destroy();
        TickChartMarks::TearDown();
    }
    static void Set(int kind, std::vector<COrder>& deals) {
        COrderArray set;
        for (COrder& o : deals) set.Add(&o);
        ASSERT_TRUE(TradeCenter()->SetQueryData(kind, set, "test"));
    }
};

TEST_F(TickChartDeals, FillsAndWorkingOrdersAreGroupedByMinuteAndPriceAndMarked) {
    clock.Advance(2LL * 3600 * 1000);   // 12:00
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) {
        d->SetShowMOPrice(1);
        d->SetYScale(3);
    });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    const int low = key->GetField(FID_LOW), high = key->GetField(FID_HIGH);
    // Two buy fills of one minute and price, a sell fill, a working sell
    // order and one filled completely (not marked).
    std::vector<COrder> fills = {Deal('B', low, 10 * 3600 + 1805, 1000, 1000),
                                 Deal('B', low, 10 * 3600 + 1830, 2000, 2000),
                                 Deal('S', high, 11 * 3600, 1000, 1000)};
    std::vector<COrder> orders = {Deal('S', high, 11 * 3600 + 2400, 3000, 1000),
                                  Deal('B', low, 11 * 3600 + 900, 1000, 1000)};
    Set(1, fills);   // the chart hears of it at once
    Set(0, orders);
    const auto& map = chart->GetDealMap();
    char fillKey[32], orderKey[32];
    std::snprintf(fillKey, sizeof fillKey, "%d%d", 10 * 3600 + 1800, low);
    std::snprintf(orderKey, sizeof orderKey, "%d_%d", 11 * 3600 + 2400, high);
    ASSERT_EQ(map.count(fillKey), 1u);
    EXPECT_EQ(map.at(fillKey).size(), 2u);
    ASSERT_EQ(map.count(orderKey), 1u);
    EXPECT_EQ(map.at(orderKey)[0].kind, 1);
    EXPECT_EQ(map.size(), 4u);

    // The two fills of one place: an arrow and a label and price box each,
    // within the price area.
    Areas a;
    CClientDC dc(chart);
    ASSERT_TRUE(chart->GetAreas(&dc, a));
    std::vector<CRect> rects;
    bool placed = false;
    for (BOOL left : {FALSE, TRUE})
        for (BOOL up : {FALSE, TRUE})
            if (!placed && chart->LayoutDealMarks(&dc, a[tickchart::kCurve], a[tickchart::kPrice], map.at(fillKey),
                                                  rects, left, up))
                placed = true;
    ASSERT_TRUE(placed);
    ASSERT_EQ(rects.size(), 5u);
    for (const CRect& r : rects) EXPECT_TRUE(a[tickchart::kPrice].PtInRect(r.TopLeft())) << r.left << "," << r.top;
    EXPECT_EQ(rects[1].top == rects[3].bottom || rects[1].bottom == rects[3].top, true);   // stacked

    // A deal outside every session has no point.
    CPoint pt;
    EXPECT_FALSE(chart->GetDealPoint(a[tickchart::kCurve], a[tickchart::kPrice], pt, low, 7 * 3600));
    EXPECT_TRUE(chart->GetDealPoint(a[tickchart::kCurve], a[tickchart::kPrice], pt, low, 10 * 3600 + 1800));
    Paint(chart);
    SaveBothEditions(chart, "tick-chart-deals");

    // Texts and colours by side and kind.
    EXPECT_EQ(CTickChartWnd::GetDealKindText('B', 4), CString("買"));
    EXPECT_EQ(CTickChartWnd::GetDealKindText('S', 1), CString("委賣"));
    EXPECT_TRUE(CTickChartWnd::GetDealKindText('N', 4).IsEmpty());
    EXPECT_TRUE(CTickChartWnd::GetDealKindText('B', 2).IsEmpty());
}

// The chart page of the pane's settings sheet (6115) turns the deal marks
// and the alert lines on and off; the chart draws them at once.
TEST_F(TickChartDeals, TheSettingsPageSwitchesDealMarksAndAlertLines) {
    CQvAlertMgr mgr;
    const std::string folder = (home.path() / "Data").string();
    ASSERT_EQ(mgr.Init(folder.c_str(), "test", nullptr, ""), 1);
    ASSERT_TRUE(InitTarvelSymbolAlertData(&mgr));
    clock.Advance(2LL * 3600 * 1000);   // 12:00
    CStockKey probe("2330.TW");
    CString alert;
    probe.GetPriceString(probe.FindUpperPrice(probe.FindUpperPrice(probe.GetField(FID_HIGH))), alert, 0);
    QvAlertItem on;
    on.code = 2;   // a crossing of the price: the alerts drawn as lines
    on.value = alert.GetString();
    ASSERT_TRUE(mgr.AddAlert("2330.tw", on));
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetYScale(3); });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    std::vector<COrder> fills = {Deal('B', key->GetField(FID_LOW), 10 * 3600 + 1805, 1000, 1000)};
    Set(1, fills);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_EQ(data->GetShowMOPrice(), 0);
    ASSERT_EQ(data->GetShowAlertPrice(), 0);

    // Runs the sheet on its chart page: the two boxes as found, then
    // clicked once each and OK.
    const auto toggle = [&](UINT& dealsBox, UINT& alertBox, bool& shown) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CTickModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            sheet->SetActivePage(1);
            CTickChartPage& page = sheet->GetChartPage();
            shown = page.GetDlgItem(1202)->IsWindowVisible() && page.GetDlgItem(1202)->IsWindowEnabled() &&
                    page.GetDlgItem(1203)->IsWindowVisible() && page.GetDlgItem(1203)->IsWindowEnabled();
            dealsBox = page.IsDlgButtonChecked(1202);
            alertBox = page.IsDlgButtonChecked(1203);
            win32ui::ClickDlgItem(page.m_hWnd, 1202);
            win32ui::ClickDlgItem(page.m_hWnd, 1203);
            if (const char* dir = std::getenv("SORVIK_PICS"))
                win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/tick-sheet-chart-marks.png").c_str());
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
        });
        pane->SendMessage(WM_COMMAND, 6115, 0);
        win32ui::SetDialogResponder(nullptr);
    };
    UINT dealsBox = 9, alertBox = 9;
    bool shown = false;
    toggle(dealsBox, alertBox, shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(dealsBox, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(alertBox, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(data->GetShowMOPrice(), 1);
    EXPECT_EQ(data->GetShowAlertPrice(), 1);
    EXPECT_EQ(chart->GetAlertPrices().size(), 1u);
    EXPECT_EQ(chart->GetDealMap().size(), 1u);
    Paint(pane);
    Paint(chart);
    SaveBothEditions(chart, "tick-chart-deals-alert");

    // The second run finds both ticked and turns them off.
    toggle(dealsBox, alertBox, shown);
    EXPECT_EQ(dealsBox, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(alertBox, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(data->GetShowMOPrice(), 0);
    EXPECT_EQ(data->GetShowAlertPrice(), 0);
    TearDownPane();
    LogoutTarvelSymbolAlertData();
    mgr.Fini();
}

// A working order is marked while quantity of it is left; one the broker
// refused is not.
TEST_F(TickChartDeals, ARefusedOrderIsNotMarked) {
    clock.Advance(2LL * 3600 * 1000);   // 12:00
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) {
        d->SetShowMOPrice(1);
        d->SetYScale(3);
    });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    const COLORREF colour = chart->GetDealColor('S', 1);
    const auto marked = [&] {
        Paint(chart);
        Areas a;
        if (!chart->GetAreas(nullptr, a)) return -1;
        CClientDC dc(chart);
        int n = 0;
        for (int x = a[tickchart::kPrice].left; x < a[tickchart::kPrice].right; ++x)
            for (int y = a[tickchart::kPrice].top; y < a[tickchart::kPrice].bottom; ++y)
                if (dc.GetPixel(x, y) == colour) ++n;
        return n;
    };
    std::vector<COrder> orders = {Deal('S', key->GetField(FID_HIGH), 10 * 3600 + 600, 3000, 0)};
    Set(0, orders);
    EXPECT_GT(marked(), 0);
    orders[0].ReportCode = -7;
    Set(0, orders);
    EXPECT_EQ(marked(), 0);
}

TEST_F(TickChartDeals, WithoutTheDealManagerNothingIsLoaded) {
    CDealMgr::Destroy();
    std::vector<COrder> fills = {Deal('B', 60000, 10 * 3600, 1000, 1000)};
    Set(1, fills);
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowMOPrice(1); });
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->GetDealMap().empty());
    EXPECT_FALSE(chart->RegisterDealNotify());
}

} // namespace

namespace {

using TickChartTips = TickChartMarks;

TEST_F(TickChartTips, TheCurveUnderTheMouseNamesItsSymbol) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetYScale(3); });
    ASSERT_NE(chart, nullptr);
    Areas a;
    CClientDC dc(chart);
    ASSERT_TRUE(chart->GetAreas(&dc, a));
    const CRect price = a[tickchart::kPrice];
    // Down a column in the middle of the morning the curve is met in one
    // short run of rows, and nowhere else.
    const int x = chart->TimeToX(CRect(price.left + 10, price.top, price.right, price.bottom), 10 * 3600 + 1800, FALSE);
    int first = -1, last = -1, hits = 0;
    for (int y = price.top + 1; y < price.bottom - 1; ++y)
        if (chart->CurveHitFlags(CPoint(x, y)) & 1) {
            if (first < 0) first = y;
            last = y;
            ++hits;
        }
    ASSERT_GT(hits, 0);
    EXPECT_LE(last - first, 40);
    const CPoint on(x, first);
    TOOLINFO info{};
    const INT_PTR id = chart->OnToolHitTest(on, &info);
    EXPECT_EQ(id & 0xFF, 1);
    EXPECT_EQ((static_cast<unsigned>(id) / 65536u) % 10u, 2u);   // the price area
    EXPECT_EQ(info.hwnd, chart->GetSafeHwnd());
    EXPECT_EQ(chart->CurveTipText(1), pane->GetStockKey()->GetName());
    // Far from the curve nothing is hit; the volume area has no tips.
    EXPECT_EQ(chart->OnToolHitTest(CPoint(x, first > price.top + 60 ? first - 50 : last + 50), &info), 0);
    EXPECT_EQ(chart->OnToolHitTest(a[tickchart::kVolume].CenterPoint(), &info), 0);
}

TEST_F(TickChartTips, ABalloonShowsOverACdpLevelOnce) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowCDP(1); });
    ASSERT_NE(chart, nullptr);
    int level = -1;
    for (int i = 0; i < 4 && level < 0; ++i)
        if (!chart->GetCDPLevels()[static_cast<size_t>(i)].rect.IsRectEmpty()) level = i;
    ASSERT_GE(level, 0);
    const CPoint over = chart->GetCDPLevels()[static_cast<size_t>(level)].rect.CenterPoint();
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(chart->GetTipIndex(), level);
    CWnd* balloon = chart->GetCDPBalloon();
    ASSERT_NE(balloon, nullptr);
    // The same level keeps its balloon.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(chart->GetCDPBalloon(), balloon);
    // Away from every level, then back: a new balloon.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(chart->GetTipIndex(), -1);
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_EQ(chart->GetTipIndex(), level);
    EXPECT_NE(chart->GetCDPBalloon(), nullptr);
    SavePicture(chart->GetCDPBalloon(), "tick-chart-cdp-balloon.png");
    chart->DropCDPBalloon();
    EXPECT_EQ(chart->GetCDPBalloon(), nullptr);
}

} // namespace

// A tick chart whose annotation ticks mark trades 3 and 5 as trial matches
// and trade 4 with another note.
class CNotedTickChart : public CTickChartWnd {
    DECLARE_DYNCREATE(CNotedTickChart)
public:
    int GetTickCurrentIndex(CStockKey* key, int kind) override {
        return kind == TICK_NOTES ? 3 : CTickChartWnd::GetTickCurrentIndex(key, kind);
    }
    int GetTickField(CStockKey* key, int kind, int index, int field) override {
        if (kind == TICK_NOTES && field == FID_NOTE_TRADE) return index + 3;
        return CTickChartWnd::GetTickField(key, kind, index, field);
    }
    int GetTickFieldString(CStockKey* key, int kind, int index, int field, CString& text, int flag) override {
        if (kind != TICK_NOTES || field != FID_NOTE_TEXT)
            return CTickChartWnd::GetTickFieldString(key, kind, index, field, text, flag);
        if (index == 1)
            text = "收";
        else
            text.LoadString(39136);
        return 0;
    }
};
IMPLEMENT_DYNCREATE(CNotedTickChart, CTickChartWnd)

class CNotedTickPane : public CTickPaneWnd {
    DECLARE_DYNCREATE(CNotedTickPane)
public:
    CRuntimeClass* GetChildClass(int kind) override {
        return kind == 1 ? RUNTIME_CLASS(CNotedTickChart) : CTickPaneWnd::GetChildClass(kind);
    }
};
IMPLEMENT_DYNCREATE(CNotedTickPane, CTickPaneWnd)

namespace {

TEST_F(TickChartMarks, TradesMarkedAsTrialMatchesAreLeftOut) {
    paneClass = RUNTIME_CLASS(CNotedTickPane);
    CTickChartWnd* chart = MakeChart("2330.TW", 3);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(dynamic_cast<CNotedTickChart*>(chart), nullptr);
    EXPECT_EQ(chart->GetSkipTicks(), (std::set<int>{3, 5}));
    EXPECT_TRUE(chart->IsSkippedTick(5));
    EXPECT_FALSE(chart->IsSkippedTick(4));
}

// The largest one-minute volume's label, in the volume's own area and over
// the prices: inside its area and clear of the highest and lowest marks.
TEST_F(TickChartMarks, TheLargestVolumeLabelStandsClearOfThePriceMarks) {
    for (const int volume : {2, 3}) {
        SCOPED_TRACE(volume);
        CTickChartWnd* chart = MakeChart("2330.TW", 1, volume == 2 ? [](CTickModeData* d) {
            d->SetShowMaxMinuteVol(1);
            d->SetShowMaxMinPrice(1);
            d->SetVolume(2);
        } : [](CTickModeData* d) {
            d->SetShowMaxMinuteVol(1);
            d->SetShowMaxMinPrice(1);
            d->SetVolume(3);
        });
        ASSERT_NE(chart, nullptr);
        ASSERT_GT(chart->GetMaxMinuteVolume(), 0);
        Areas a;
        ASSERT_TRUE(chart->GetAreas(nullptr, a));
        const CRect& area = volume == 3 ? a[tickchart::kPrice] : a[tickchart::kVolume];
        const CRect label = chart->GetMaxMinuteVolumeRect();
        ASSERT_FALSE(label.IsRectEmpty());
        CRect both;
        both.IntersectRect(&label, &area);
        EXPECT_EQ(both, label) << "inside its area";
        EXPECT_FALSE(both.IntersectRect(&label, &chart->GetMaxMarkRect())) << "clear of the highest price";
        EXPECT_FALSE(both.IntersectRect(&label, &chart->GetMinMarkRect())) << "clear of the lowest price";
        SaveBothEditions(chart, volume == 3 ? "tick-chart-max-volume-over" : "tick-chart-max-volume");
        TearDownPane();
    }
}

// A Hong Kong stock's market lists its pre-opening trial matches among the
// trades, marked by notes: the chart leaves them out of its curve and its
// volume bars.
TEST_F(TickChartMarks, TheMarketsTrialMatchesOfAHongKongStockAreLeftOut) {
    CTickChartWnd* chart = MakeChart("0005.HK", 3);
    ASSERT_NE(chart, nullptr);
    CStockKey* key = chart->GetStockKey();
    ASSERT_NE(key, nullptr);
    const int notes = key->GetTickCurrentIndex(TICK_NOTES);
    ASSERT_EQ(notes, 30);
    std::set<int> trials;
    for (int i = 0; i < notes; ++i) trials.insert(key->GetTickField(TICK_NOTES, i, FID_NOTE_TRADE));
    EXPECT_EQ(chart->GetSkipTicks(), trials);
    // The chart's largest tick volume is that of a real trade.
    int largest = 0;
    for (int i = 0, n = key->GetTickCurrentIndex(TICK_TRADE); i < n; ++i)
        if (!trials.count(i)) largest = std::max(largest, key->GetTickField(TICK_TRADE, i, FID_VOLUME));
    EXPECT_EQ(chart->GetVolumeMax(), largest);
    SaveBothEditions(chart, "tick-chart-hk-trials");
}

} // namespace

namespace {

TEST_F(TickChartMarks, ALevelBenchmarkWidensTheTimeAxisToItsHours) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("2330.TW", 1);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetSessions().start[0], 32400u);
    CTickModeData* data = pane->GetTickModeData(1);
    data->GetBenchmarkList(1)->GetItems().assign({CTickBenchmarkItem{"TX00.TF", true}});
    data->SetBenchmarkListIndex(1);
    data->SetShowBenchmark(true);
    chart->OnBenchmarkChanged();
    // The futures open at 08:45 and close at 13:45.
    ASSERT_EQ(chart->GetSessions().Count(), 1);
    EXPECT_EQ(chart->GetSessions().start[0], 31500u);
    EXPECT_EQ(chart->GetSessions().end[0], 49500u);
    Run(1);
    Paint(pane);
    SavePicture(pane, "tick-chart-benchmark-hours.png");
    // Performance against the reference (list 0) keeps the symbol's hours.
    data->GetBenchmarkList(0)->GetItems().assign({CTickBenchmarkItem{"TX00.TF", true}});
    data->SetBenchmarkListIndex(0);
    chart->OnBenchmarkChanged();
    EXPECT_EQ(chart->GetSessions().start[0], 32400u);
}

} // namespace

namespace {

// The inspector's basis row stands after the volume rows while the bars
// are shown, for futures only.
TEST_F(TickChartMarks, TheInspectorShowsAFuturesBasisWhileItsBarsAreShown) {
    clock.Advance(2LL * 3600 * 1000);
    CTickChartWnd* chart = MakeChart("TX00.TF", 1, [](CTickModeData* d) { d->SetShowPriceDiff(1); });
    ASSERT_NE(chart, nullptr);
    CStockKey* key = pane->GetStockKey();
    const CString label = CStrUtil::LoadResourceString(63030);
    ASSERT_FALSE(label.IsEmpty());
    const auto rowsOf = [&](int tick, std::vector<InspectItem>& rows) {
        rows.assign(16, InspectItem());
        const int n = chart->FillTickRows(tick, key, rows.data(), 16, FALSE, 0, TRUE, CRect());
        rows.resize(static_cast<size_t>(n));
    };
    const auto find = [&](const std::vector<InspectItem>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Label == label) return static_cast<int>(i);
        return -1;
    };
    // The newest trade whose minute has a point.
    const int n = key->GetTickCurrentIndex(TICK_TRADE);
    int tick = -1, point = -1;
    for (int i = n - 1; i >= 0 && tick < 0; --i) {
        int t = key->GetTickField(TICK_TRADE, i, 47);
        if (chart->FindPriceDiffPoint(key, t, point)) tick = i;
    }
    ASSERT_GE(tick, 0);
    std::vector<InspectItem> rows;
    rowsOf(tick, rows);
    // Name, time, price, two changes, two volumes and two minute rows.
    ASSERT_EQ(find(rows), 9);
    CString expected;
    key->GetBaseDifString(chart->GetPriceDiffPoints()[static_cast<size_t>(point)].second, expected);
    EXPECT_EQ(rows[9].Value, expected);
    // Without a trade the placeholder, in the same place.
    rowsOf(-1, rows);
    ASSERT_EQ(find(rows), 9);
    EXPECT_EQ(rows[9].Value, CStrUtil::LoadResourceString(39119));
    // Not while the bars are off.
    pane->GetTickModeData(1)->SetShowPriceDiff(0);
    rowsOf(tick, rows);
    EXPECT_EQ(find(rows), -1);

    // A stock has no basis.
    TearDownPane();
    chart = MakeChart("2330.TW", 1, [](CTickModeData* d) { d->SetShowPriceDiff(1); });
    ASSERT_NE(chart, nullptr);
    key = pane->GetStockKey();
    rowsOf(key->GetTickCurrentIndex(TICK_TRADE) - 1, rows);
    EXPECT_EQ(find(rows), -1);
}

TEST(TickChartLayoutSums, LabelCountsPixelsPerTradeAndTheThirdPoint) {
    const struct {
        int top, bottom, height, count;
        BOOL fits, positive;
    } cases[] = {
        {0, 100, 12, 7, TRUE, TRUE},    // (100 - 6 - 0 - 1) / 13
        {10, 29, 12, 0, TRUE, FALSE},   // (29 - 6 - 10 - 1) / 13
        {10, 12, 12, 0, TRUE, FALSE},   // -5 / 13 truncates to 0
        {50, 20, 12, -2, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        int n = 99;
        EXPECT_EQ(CTickChartWnd::FitLabelCount(c.top, c.bottom, c.height, n), c.fits) << c.top << " " << c.bottom;
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(CTickChartWnd::FitLabelCountPositive(c.top, c.bottom, c.height, n), c.positive);
    }
    CTickChartWnd chart;
    for (const auto& [width, px] : std::vector<std::pair<int, int>>{{150, 2}, {100, 1}, {201, 4}, {200, 2}, {1, 1}}) {
        chart.PxPerTickForWidth(width);
        EXPECT_EQ(chart.GetPxPerTick(), px) << width;
    }
    EXPECT_EQ(CTickChartWnd::ThirdPoint(0, 90), 60);
    EXPECT_EQ(CTickChartWnd::ThirdPoint(10, 0), 3);   // 0 - (-10 / 3)
}

} // namespace
