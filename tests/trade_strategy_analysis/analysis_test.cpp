// The strategy analysis panes on the simulated market's index options:
// payoffs at expiry worked out by hand, the value tip and list at a price,
// a strategy without legs, the step checks and a picture of the chart.
#include "trade/strategy/strategyanalysis.h"
#include "dizi/qvspinbox.h"
#include "resources/ui.h"
#include "trade/strategy/strategyplchart.h"

#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/stockmgr.h"
#include "quote/vdapi.h"
#include "test_home.h"
#include "win32/monitor.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class StrategyAnalysis : public ::testing::Test {
protected:
    static void SetUpTestSuite() { win32ui::EnsureTestApplication(); }
    void SetUp() override {
        sim::SetQuoteExchange();   // the quote service's market
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        mgr = CStockMgr2::Create(nullptr, 1);
        if (mgr) mgr->Init("test");
        ASSERT_NE(mgr, nullptr);
        ASSERT_TRUE(mgr->LoadChains("TSE.TW"));
        ASSERT_TRUE(mgr->AddPoolStockKey("TSE.TW"));
        VTPrice now;
        ASSERT_TRUE(mgr->GetPriceNow("TSE.TW", &now));
        S = now.ToDouble();
        ASSERT_GT(S, 0);
        // The near month's strike closest to the index.
        COptSymbolList* near = CStockMgr2::arrOption.LookupFromTargetID("TXO")->GetMonthList(0);
        double best = 1e18;
        for (COptSymbolList::Node* n = near->GetHead(); n; n = n->next) {
            const double k = CStockMgr2::Str2Dbl(n->info->strike);
            if (std::fabs(k - S) < best) {
                best = std::fabs(k - S);
                K = static_cast<int>(k);
            }
        }
        month = near;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "strategy", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                    CRect(0, 0, 900, 340), nullptr, 0));
    }
    void TearDown() override {
        if (parent.GetSafeHwnd()) parent.DestroyWindow();
        mgr->DelPoolStockKey("TSE.TW");
        CStockMgr2::Destroy();
        VDFini();
    }
    // An order on the near month's contract at a strike, at a limit price.
    COrder* Leg(bool call, int strike, char side, double price, int volume) {
        auto o = std::make_unique<COrder>();
        CSymbolInfoFutOpt* info = month->GetOptSymbolInfo(static_cast<double>(strike), call ? TRUE : FALSE);
        EXPECT_NE(info, nullptr) << strike;
        if (!info) return nullptr;
        o->DealType = VT_DEAL_OPTION;
        o->StockID = info->id;
        o->ID = info->id.str().substr(0, info->id.str().find('.')).c_str();
        o->BS = side;
        o->PT = VT_PT_LIMIT;
        o->Price = VTPrice::FromDouble(price);
        o->Vol = volume;
        orders.push_back(std::move(o));
        return orders.back().get();
    }
    const CStrategyPoint* PointAt(CStrategySeries& s, int price) {
        for (int i = 0; i < s.GetCount(); ++i)
            if (s.GetAt(i)->price == price) return s.GetAt(i);
        return nullptr;
    }

    CStockMgr2* mgr = nullptr;
    double S = 0;
    int K = 0;
    COptSymbolList* month = nullptr;
    CWnd parent;
    std::vector<std::unique_ptr<COrder>> orders;
    sorvik::test::TempHome home;
};

struct LegSpec {
    bool call;
    int strikeOffset;
    char side;
    double price;
    int volume;
};
struct PayoffCase {
    const char* name;
    std::vector<LegSpec> legs;
    std::vector<std::pair<int, double>> points;   // price offset from K, total value at expiry
    std::vector<double> breakEvens;               // offsets from K
    double minValue;                              // the worst value over the range
};

// At expiry the total is (payoff - premium) x volume x 50 per point of TXO.
TEST_F(StrategyAnalysis, PayoffAtExpiryBreakEvensAndExtremes) {
    const std::vector<PayoffCase> cases = {
        {"bull call spread",
         {{true, 0, 'B', 120, 1}, {true, 100, 'S', 60, 1}},
         {{-200, -3000}, {0, -3000}, {60, 0}, {100, 2000}, {250, 2000}},
         {60},
         -3000},
        {"straddle of two lots",
         {{true, 0, 'B', 100, 2}, {false, 0, 'B', 90, 2}},
         {{-300, 2 * 110 * 50}, {-190, 0}, {0, -2 * 190 * 50}, {190, 0}, {300, 2 * 110 * 50}},
         {-190, 190},
         -2 * 190 * 50},
    };
    for (const PayoffCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyStatDlg stat(&parent);
        ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
        stat.SetStep(4.0);   // +-4% of the index covers the points
        CStrategyAnalysisDlg dlg(&parent);
        ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
        dlg.SetStatDlg(&stat);
        stat.SetAnalysisWnd(&dlg);
        for (const LegSpec& l : c.legs) {
            COrder* o = Leg(l.call, K + l.strikeOffset, l.side, l.price, l.volume);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(dlg.AddLeg(o), 1);
        }
        CStrategyLegModel& m = dlg.GetModel();
        ASSERT_EQ(m.GetLegCount(), static_cast<int>(c.legs.size()));
        for (size_t i = 0; i < c.legs.size(); ++i) {
            EXPECT_EQ(m.GetItems()[i].volume, c.legs[i].volume);
            EXPECT_EQ(m.GetItems()[i].strike, K + c.legs[i].strikeOffset);
            EXPECT_EQ(m.GetItems()[i].dps, 50.0);
        }
        ASSERT_GT(m.m_total.GetCount(), 0);
        for (auto [offset, value] : c.points) {
            const CStrategyPoint* p = PointAt(m.m_total, K + offset);
            ASSERT_NE(p, nullptr) << offset;
            EXPECT_NEAR(p->value, value, 1e-6) << offset;
        }
        ASSERT_EQ(m.m_breakEvens.size(), c.breakEvens.size());
        for (size_t i = 0; i < c.breakEvens.size(); ++i) EXPECT_NEAR(m.m_breakEvens[i], K + c.breakEvens[i], 1e-6);
        EXPECT_NEAR(m.m_dStat[5], c.minValue, 1e-6);
        EXPECT_NEAR(m.m_dMinPL, std::min(c.minValue, m.m_dMinPL), 1e-9);
        // Each leg's own series sums to the total at every point.
        for (int i = 0; i < m.m_total.GetCount(); ++i) {
            double sum = 0;
            for (int l = 0; l < m.GetLegCount(); ++l) sum += m.GetLeg(l).series->GetAt(i)->value;
            EXPECT_NEAR(sum, m.m_total.GetAt(i)->value, 1e-6);
        }
        // The statistics column shows the break-evens and the worst value.
        std::string be = stat.GetCell(3, 1).str();
        EXPECT_NE(be.find(std::to_string(K + static_cast<int>(c.breakEvens[0])) + ".00"), std::string::npos) << be;
        char worst[32];
        std::snprintf(worst, sizeof worst, "%.0f", c.minValue);
        EXPECT_EQ(stat.GetCell(7, 1), worst);
        // Choices: all, total, then one per leg.
        EXPECT_EQ(dlg.GetSeriesTexts().size(), c.legs.size() + 2);
        dlg.SetStatDlg(nullptr);
        stat.SetAnalysisWnd(nullptr);
    }
}

// Before expiry the value is the calculator's today value: between the
// payoff at expiry and the premium paid for a long call.
TEST_F(StrategyAnalysis, DaysBeforeExpiryValueAboveThePayoff) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 100, 1)), 1);
    CStrategyLegModel& m = dlg.GetModel();
    if (dlg.GetDaysMax() < 2) GTEST_SKIP() << "the near month expires today";
    const double atExpiry = PointAt(m.m_total, K)->value;
    EXPECT_NEAR(atExpiry, -100 * 50, 1e-6);
    // One day from now the call keeps its time value.
    dlg.SetDays(1);
    const double tomorrow = PointAt(m.m_total, K)->value;
    EXPECT_GT(tomorrow, atExpiry);
    // Days above the range leave the model's days alone.
    dlg.SetDays(dlg.GetDaysMax() + 1);
    EXPECT_EQ(m.m_nDays, 1);
}

TEST_F(StrategyAnalysis, ValueTipAndListAtAPrice) {
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K + 100, 'S', 60, 1)), 1);
    CStrategyPLChart* chart = dlg.GetChart();
    CClientDC dc(chart);
    CRect client;
    chart->GetClientRect(&client);
    chart->Draw(&dc, client);
    ASSERT_FALSE(chart->GetPlotRect().IsRectEmpty());

    CStrategyLegModel& m = dlg.GetModel();
    const CStrategyPoint* p = PointAt(m.m_total, K + 100);
    ASSERT_NE(p, nullptr);
    const CPoint at(p->xy[0][0], chart->GetPlotRect().top + chart->GetPlotRect().Height() / 4);
    ASSERT_TRUE(chart->HoverAt(at));
    CStrategyChartTip& tip = chart->GetTip();
    // The tip names a price drawn at the cursor's x (neighbouring prices can
    // share a pixel column; the lower one is taken then).
    const CStrategyPoint* hit = PointAt(m.m_total, tip.GetPrice());
    ASSERT_NE(hit, nullptr) << tip.GetPrice();
    EXPECT_EQ(hit->xy[0][0], p->xy[0][0]);
    EXPECT_LE(std::abs(tip.GetPrice() - (K + 100)), 1);
    EXPECT_GT(tip.GetValue(), 0) << "above the mid line is a profit";
    ASSERT_EQ(tip.GetRows().size(), 3u) << "the total and both legs";
    char total[64];
    std::snprintf(total, sizeof total, "合計,%.4f,255", hit->value);
    EXPECT_EQ(tip.GetRows()[0], CString(total));
    EXPECT_NE(tip.GetRows()[2].str().find("賣出-"), std::string::npos) << tip.GetRows()[2].str();
    // Outside the plot the tip goes.
    EXPECT_FALSE(chart->HoverAt(CPoint(0, 0)));
    EXPECT_EQ(chart->GetCursor(), CPoint(-1, -1));

    dlg.SelectTab(1);
    CStrategyValueList* list = dlg.GetValueList();
    ASSERT_EQ(list->GetItemCount(), m.m_total.GetCount());
    int row = -1;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, 0) == CString(std::to_string(K + 100).c_str())) row = i;
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->GetItemText(row, 1), "2000");
    EXPECT_EQ(list->GetItemText(row, 7), "");
    // The selected price stays selected when the list is filled again.
    list->Select(row);
    dlg.Recalculate(TRUE, TRUE);
    EXPECT_EQ(list->GetSelected(), row);
    // One leg's series in the list: the bought call, (100 - 120) x 50.
    dlg.SetSeriesChoice(2);
    EXPECT_EQ(list->GetItemText(row, 1), "-1000");
    dlg.SetStatDlg(nullptr);
}

// A window that notes the clicks it gets.
class ClickTarget : public CWnd {
public:
    std::vector<std::pair<UINT, CPoint>> clicks;
    int activations = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_MOUSEACTIVATE) ++activations;
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            clicks.emplace_back(message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A click on the value tip hides it and reaches the window under it, in that
// window's own coordinates; a click that lands on nothing else goes nowhere.
TEST_F(StrategyAnalysis, AClickOnTheTipGoesToTheWindowUnderIt) {
    ClickTarget target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "under", WS_POPUP | WS_VISIBLE, CRect(200, 200, 600, 500),
                                nullptr, 0));
    CStrategyChartTip tip;
    ASSERT_TRUE(tip.Create(&parent));
    tip.SetRows({CString("合計,1.0000,255"), CString("買進-TXO 17500C,-2.5000,32768")});
    tip.SetValues(0, 17500, 1.25);
    tip.ShowAt(CPoint(250, 250));
    ASSERT_TRUE(tip.IsWindowVisible());
    win32ui::PumpMessagesUntil([] { return false; }, 20);
    const char* folder = std::getenv("SORVIK_PICS");
    EXPECT_TRUE(win32ui::RenderWindowToPng(
        tip.GetSafeHwnd(), ((folder ? std::string(folder) : home.str()) + "/strategy-value-tip.png").c_str()));
    CRect at;
    tip.GetWindowRect(&at);
    ASSERT_TRUE(CRect(200, 200, 600, 500).PtInRect(at.TopLeft() + CPoint(5, 7)));
    for (UINT message : {static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_RBUTTONDOWN)}) {
        tip.ShowAt(CPoint(250, 250));
        tip.SendMessage(message, 0, MAKELPARAM(5, 7));
        EXPECT_FALSE(tip.IsWindowVisible());
        win32ui::PumpPendingMessages();
    }
    ASSERT_EQ(target.clicks.size(), 2u);
    EXPECT_EQ(target.clicks[0].first, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(target.clicks[1].first, static_cast<UINT>(WM_RBUTTONDOWN));
    EXPECT_EQ(target.clicks[0].second, at.TopLeft() + CPoint(5, 7) - CPoint(200, 200));
    EXPECT_EQ(target.activations, 2);
    // A mouse move over the tip only hides it.
    tip.ShowAt(CPoint(250, 250));
    tip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 7));
    EXPECT_FALSE(tip.IsWindowVisible());
    target.DestroyWindow();
    tip.DestroyWindow();
}

// The tip sits 11 right of and 22 below the cursor, pushed back inside the
// work area at its left, right and bottom edges.
TEST_F(StrategyAnalysis, TheTipStaysInsideTheWorkArea) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetMonitorInfo(::MonitorFromPoint(CPoint(10, 10), MONITOR_DEFAULTTONEAREST), &info));
    const CRect work = info.rcWork;
    const CSize size(200, 80);
    EXPECT_EQ(CStrategyChartTip::PlaceInWorkArea(work.TopLeft() + CPoint(100, 100), size),
              work.TopLeft() + CPoint(111, 122));
    EXPECT_EQ(CStrategyChartTip::PlaceInWorkArea(CPoint(work.right - 50, work.bottom - 10), size),
              CPoint(work.right - 200, work.bottom - 80));
    EXPECT_EQ(CStrategyChartTip::PlaceInWorkArea(CPoint(work.left - 40, work.top + 10), size).x, work.left);
}

// A click on a row of the value list selects it and keeps its price.
TEST_F(StrategyAnalysis, AClickOnAValueRowSelectsIt) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    dlg.SelectTab(1);
    CStrategyValueList* list = dlg.GetValueList();
    ASSERT_GT(list->GetItemCount(), 10);
    EXPECT_EQ(dlg.ValueRowAt(CPoint(50, 5)), -1) << "the tabs";
    int row = -1, y = dlg.GetTabHeight();
    for (; y < 300 && row < 0; ++y) row = dlg.ValueRowAt(CPoint(50, y));
    ASSERT_EQ(row, dlg.GetFirstRow()) << "the first row under the header";
    // Three rows further down.
    int third = -1;
    for (int yy = y; yy < 300 && third != row + 3; ++yy) third = dlg.ValueRowAt(CPoint(50, yy)), y = yy;
    ASSERT_EQ(third, row + 3);
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_EQ(dlg.GetTab(), 1);
    EXPECT_EQ(list->GetSelected(), row + 3);
    EXPECT_EQ(list->GetSelectedPrice(), std::atoi(list->GetItemText(row + 3, 0).str().c_str()));
    // The row taken is the row drawn under the click: the pane paints the
    // selected row's band exactly there.
    CClientDC screen(&dlg);
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 620, 300));
    CBitmap* old = mem.SelectObject(&bitmap);
    dlg.Draw(&mem, CRect(0, 0, 620, 300));
    EXPECT_EQ(mem.GetPixel(2, y + 2), RGB(0xCC, 0xE8, 0xFF)) << "the band of the clicked row";
    mem.SelectObject(old);
}

// The row of the remembered price is scrolled into view whenever the list is
// filled again, also when it was scrolled out of sight.
TEST_F(StrategyAnalysis, TheSelectedRowIsBroughtIntoView) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    dlg.SelectTab(1);
    CStrategyValueList* list = dlg.GetValueList();
    const int visible = dlg.VisibleValueRows();
    ASSERT_GT(visible, 2);
    ASSERT_GT(list->GetItemCount(), 3 * visible);
    for (int target : {list->GetItemCount() - 1, 0}) {
        list->Select(target);
        dlg.ScrollList(target == 0 ? list->GetItemCount() : -list->GetItemCount());
        dlg.Recalculate(TRUE, FALSE);
        EXPECT_EQ(list->GetSelected(), target);
        EXPECT_GE(target, dlg.GetFirstRow()) << target;
        EXPECT_LT(target, dlg.GetFirstRow() + visible) << target;
    }
    // A new series choice keeps it in view as well.
    list->Select(list->GetItemCount() - 1);
    dlg.ScrollList(-list->GetItemCount());
    dlg.SetSeriesChoice(2);
    EXPECT_LT(list->GetItemCount() - 1, dlg.GetFirstRow() + visible);
}

// The chart keeps every key, so the arrow keys move the cursor over it.
TEST_F(StrategyAnalysis, TheChartWantsEveryKey) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    EXPECT_EQ(dlg.GetChart()->SendMessage(WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTALLKEYS));
}

TEST_F(StrategyAnalysis, NoLegsDrawsAnEmptyChart) {
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    dlg.Recalculate(TRUE, TRUE);
    EXPECT_EQ(dlg.GetModel().m_total.GetCount(), 0);
    for (int r : {0, 1, 2, 3, 4, 6}) EXPECT_EQ(stat.GetCell(r, 3), "0") << r;
    // The underlying's current price is shown without legs too.
    const CString priceWithoutLegs = stat.GetCell(1, 1);
    EXPECT_FALSE(priceWithoutLegs.IsEmpty());
    EXPECT_EQ(std::strtod(priceWithoutLegs.str().c_str(), nullptr), S) << priceWithoutLegs.str();
    CClientDC dc(dlg.GetChart());
    dlg.GetChart()->Draw(&dc, CRect(0, 0, 600, 300));
    EXPECT_TRUE(dlg.GetChart()->GetPlotRect().IsRectEmpty());
    EXPECT_FALSE(dlg.GetChart()->HoverAt(CPoint(300, 150)));
    // Adding and removing the only leg leaves the days range empty.
    COrder* o = Leg(true, K, 'B', 100, 1);
    ASSERT_EQ(dlg.AddLeg(o), 1);
    EXPECT_EQ(dlg.RemoveLeg(o), 1);
    EXPECT_EQ(dlg.GetDaysMax(), 0);
    EXPECT_EQ(dlg.GetModel().GetLegCount(), 0);
    EXPECT_TRUE(dlg.GetSeriesTexts().empty());
    EXPECT_EQ(stat.GetCell(0, 3), "0");
    EXPECT_EQ(stat.GetCell(1, 1), priceWithoutLegs);
    // An order on no listed contract gives no leg.
    COrder stock;
    stock.StockID = "2330.TW";
    EXPECT_EQ(dlg.AddLeg(&stock), 0);
    dlg.SetStatDlg(nullptr);
}

// Series whose every value is zero draw without dividing by zero, and the
// hover still finds its point.
TEST_F(StrategyAnalysis, AllZeroValuesDraw) {
    CStrategyLegModel m;
    COrder order;
    m.AddLeg(&order, CStrategyLegModel::Item{});
    for (CStrategySeries* s : {&m.m_total, m.GetLeg(0).series.get()})
        for (int i = 0; i < 50; ++i) {
            auto p = std::make_unique<CStrategyPoint>();
            p->index = i;
            p->price = 17000 + i;
            s->m_points.push_back(std::move(p));
        }
    m.m_dFirstPrice = 17000;
    m.m_dLastPrice = 17049;
    ASSERT_EQ(m.GetScale(0), 0.0);
    CStrategyPLChart chart;
    ASSERT_TRUE(chart.Create(&parent, CRect(0, 0, 600, 300)));
    chart.SetModel(&m);
    CClientDC dc(&chart);
    chart.Draw(&dc, CRect(0, 0, 600, 300));
    ASSERT_FALSE(chart.GetPlotRect().IsRectEmpty());
    const int mid = chart.GetPlotRect().top + chart.GetPlotRect().Height() / 2;
    EXPECT_EQ(m.m_total.GetAt(10)->xy[0][1], mid);
    EXPECT_TRUE(chart.HoverAt(chart.GetPlotRect().CenterPoint()));
    EXPECT_EQ(chart.GetTip().GetValue(), 0.0);
}

TEST_F(StrategyAnalysis, StepTextsAndOutOfRangeStep) {
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"20", "20"}, {"25", "20"}, {"0", "0.5"}, {"-3", "0.5"}, {"3.5", "3.5"}, {"3.55", "3.5"}};
    for (const auto& c : cases) EXPECT_EQ(stat.OnStepTextChanged(c.typed), c.kept) << c.typed;
    EXPECT_EQ(stat.GetStep(), 3.5);

    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 100, 1)), 1);
    const int points = dlg.GetModel().m_total.GetCount();
    // The range message is shown as a warning box, also while the pane is hidden.
    std::vector<QvMessageBox> boxes;
    QvMessageResponder previous = qvSetMessageResponder([&](const QvMessageBox& box) {
        boxes.push_back(box);
        return IDOK;
    });
    dlg.ShowWindow(SW_HIDE);
    stat.SetStep(25);
    dlg.Recalculate(TRUE, FALSE);
    qvSetMessageResponder(previous);
    EXPECT_NE(dlg.GetLastMessage().str().find("20"), std::string::npos);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, dlg.GetLastMessage().str());
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_NE(boxes[0].text.find('0'), std::string::npos);
    EXPECT_EQ(stat.GetStep(), 3.5) << "the last accepted step is put back";
    EXPECT_EQ(dlg.GetModel().m_total.GetCount(), points) << "no calculation";
    dlg.SetStatDlg(nullptr);
}

// The pane's message: a colour for a series, and a recalculation.
TEST_F(StrategyAnalysis, SeriesColourAndRecalculateMessage) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 100, 1)), 1);
    EXPECT_EQ(dlg.SendMessage(kMsgStrategyAnalysis, 0, RGB(1, 2, 3)), 1);
    EXPECT_EQ(dlg.GetModel().m_total.m_crColor, RGB(1, 2, 3));
    EXPECT_EQ(dlg.SendMessage(kMsgStrategyAnalysis, 1, RGB(4, 5, 6)), 1);
    EXPECT_EQ(dlg.GetModel().GetLeg(0).series->m_crColor, RGB(4, 5, 6));
    EXPECT_EQ(dlg.SendMessage(kMsgStrategyAnalysis, 7, RGB(7, 8, 9)), 1) << "no such leg: nothing changes";
    dlg.GetModel().Reset();
    EXPECT_EQ(dlg.SendMessage(kMsgStrategyAnalysis, 0x10000, 0), 1);
    EXPECT_GT(dlg.GetModel().m_total.GetCount(), 0);
}

// Legs of two months weigh alike in the delta ratio: each leg's record
// carries its chain's value, and the ratio of the bought and sold deltas at
// the underlying's price is shown. Every calculation logs its volatility.
TEST_F(StrategyAnalysis, LegsOfTwoMonthsWeighAlikeInTheDeltaRatio) {
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    CStrikeMonth* chain = CStockMgr2::arrOption.LookupFromTargetID("TXO");
    ASSERT_NE(chain, nullptr);
    COptSymbolList* far = chain->GetMonthList(1);
    ASSERT_NE(far, nullptr);
    COrder* nearLeg = Leg(true, K, 'B', 100, 1);
    ASSERT_NE(nearLeg, nullptr);
    // The far month's call closest to the near strike.
    CSymbolInfoFutOpt* farInfo = nullptr;
    for (COptSymbolList::Node* n = far->GetHead(); n; n = n->next)
        if (n->info->call && (!farInfo || std::fabs(CStockMgr2::Str2Dbl(n->info->strike) - K) <
                                              std::fabs(CStockMgr2::Str2Dbl(farInfo->strike) - K)))
            farInfo = n->info;
    ASSERT_NE(farInfo, nullptr);
    COrder farLeg;
    farLeg.DealType = VT_DEAL_OPTION;
    farLeg.StockID = farInfo->id;
    farLeg.BS = VT_BS_SELL;
    farLeg.PT = VT_PT_LIMIT;
    farLeg.Price = VTPrice::FromDouble(150);
    farLeg.Vol = 2;

    ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((home.path() / "Log").c_str(), "Analysis", "SA", FALSE, FALSE));
    CQvLogMgr::Init(&log);
    ASSERT_EQ(dlg.AddLeg(nearLeg), 1);
    ASSERT_EQ(dlg.AddLeg(&farLeg), 1);
    CQvLogMgr::Init(previous);
    if (dlg.GetDaysMax() < 2) GTEST_SKIP() << "the near month expires today";
    dlg.SetDays(1);   // a day from now, both legs have a delta

    CStrategyLegModel& m = dlg.GetModel();
    ASSERT_EQ(m.GetLegCount(), 2);
    EXPECT_NE(m.GetItems()[0].month, 1);
    EXPECT_EQ(m.GetItems()[0].month, chain->value);
    EXPECT_EQ(m.GetItems()[1].month, chain->value);
    // The point closest to the underlying's price, the first of equal distances.
    const int target = static_cast<int>(S + 0.5);
    int at = -1;
    for (int i = 0; i < m.m_total.GetCount(); ++i)
        if (at < 0 || std::abs(m.m_total.GetAt(i)->price - target) < std::abs(m.m_total.GetAt(at)->price - target))
            at = i;
    ASSERT_GE(at, 0);
    double plus = 0, minus = 0;
    for (int l = 0; l < 2; ++l) {
        const double a = m.GetItems()[static_cast<size_t>(l)].volume * m.GetLeg(l).series->GetAt(at)->greek[0];
        (a > 0 ? plus : minus) += std::fabs(a);
    }
    ASSERT_GT(plus, 0);
    ASSERT_GT(minus, 0);
    char want[32];
    std::snprintf(want, sizeof want, "%.2f", plus / minus);
    EXPECT_EQ(stat.GetCell(6, 3), want);

    std::string logged;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), logged)) << log.GetFilePath();
    QVLogFini();
    EXPECT_NE(logged.find("\tinfo\tQV Vola2="), std::string::npos) << logged;
    dlg.SetStatDlg(nullptr);
}

// The panes' own controls, used as the customer uses them.
// A statistics cell too narrow for its text (two break-even prices in a
// narrow pane) gives the whole text as a tip under the mouse; a cell that
// fits gives none, and neither does the same cell once the pane is wide.
TEST_F(StrategyAnalysis, ACutStatisticsCellShowsItsWholeTextAsATip) {
    parent.MoveWindow(0, 0, 900, 340);
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    stat.SetStep(4.0);
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 100, 2)), 1);
    ASSERT_EQ(dlg.AddLeg(Leg(false, K, 'B', 90, 2)), 1);
    const CString breakEvens = stat.GetCell(3, 1);
    ASSERT_NE(breakEvens.Find(","), -1) << breakEvens.GetString();
    CToolTipCtrl& tips = stat.GetCellTips();
    ASSERT_TRUE(tips.GetSafeHwnd());
    CString text;
    tips.GetText(text, &stat, CStrategyStatDlg::CellTipId(3, 1));
    EXPECT_EQ(text, breakEvens);
    tips.GetText(text, &stat, CStrategyStatDlg::CellTipId(0, 1));
    EXPECT_TRUE(text.IsEmpty()) << text.GetString();
    tips.GetText(text, &stat, CStrategyStatDlg::CellTipId(3, 0));
    EXPECT_TRUE(text.IsEmpty()) << "the label fits";

    // The mouse over the cut cell brings the tip up.
    parent.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const CPoint at = stat.CellRect(3, 1).CenterPoint();
    CPoint screen = at;
    stat.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    stat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return tips.IsWindowVisible() != FALSE; }, 3000));
    const char* folder = std::getenv("SORVIK_PICS");
    EXPECT_TRUE(win32ui::RenderWindowToPng(
        parent.GetSafeHwnd(), ((folder ? std::string(folder) : home.str()) + "/strategy-stat-cut.png").c_str()));
    EXPECT_TRUE(win32ui::RenderWindowToPng(
        tips.GetSafeHwnd(), ((folder ? std::string(folder) : home.str()) + "/strategy-stat-tip.png").c_str()));

    // Wide enough: no tip.
    stat.MoveWindow(0, 0, 900, 300);
    tips.GetText(text, &stat, CStrategyStatDlg::CellTipId(3, 1));
    EXPECT_TRUE(text.IsEmpty()) << text.GetString();
    TOOLINFO ti{};
    ASSERT_TRUE(tips.GetToolInfo(ti, &stat, CStrategyStatDlg::CellTipId(3, 1)));
    EXPECT_EQ(CRect(ti.rect), stat.CellRect(3, 1)) << "the tool follows the cell";
    dlg.SetStatDlg(nullptr);
}

TEST_F(StrategyAnalysis, TheStepEditAndRecalculateButtonOfTheStatisticsPane) {
    sorvik::res::InstallResourceLoaders();   // the panes' templates name their captions
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    stat.SetAnalysisWnd(&dlg);
    CQVSpinBox* edit = stat.GetStepEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->GetStyle() & WS_VISIBLE);
    auto shown = [&] {
        CString text;
        edit->GetWindowText(text);
        return text;
    };
    EXPECT_EQ(shown(), "2.0");
    // Typed values are checked as they are typed.
    const struct {
        const char* typed;
        const char* shown;
        double step;
    } cases[] = {{"25", "20", 20.0}, {"0", "0.5", 0.5}, {"3.5", "3.5", 3.5}};
    for (const auto& c : cases) {
        edit->SetWindowText(c.typed);
        EXPECT_EQ(shown(), c.shown) << c.typed;
        EXPECT_EQ(stat.GetStep(), c.step) << c.typed;
    }
    stat.SetStep(4.0);
    EXPECT_EQ(shown(), "4.0");
    // The button recalculates the analysis with the step.
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 100, 1)), 1);
    dlg.GetModel().Reset();
    ASSERT_TRUE(stat.GetRecalcButton().GetStyle() & WS_VISIBLE);
    CString caption;
    stat.GetRecalcButton().GetWindowText(caption);
    EXPECT_FALSE(caption.IsEmpty());
    stat.GetRecalcButton().SendMessage(BM_CLICK);
    win32ui::PumpPendingMessages();
    EXPECT_GT(dlg.GetModel().m_total.GetCount(), 0);
    // Nothing of the line overlaps the rows or another control.
    CRect button, editRect;
    stat.GetRecalcButton().GetWindowRect(&button);
    edit->GetWindowRect(&editRect);
    stat.ScreenToClient(&button);
    stat.ScreenToClient(&editRect);
    EXPECT_LT(editRect.right, button.left);
    EXPECT_LE(button.right, 280);
    dlg.SetStatDlg(nullptr);
    stat.SetAnalysisWnd(nullptr);
}

TEST_F(StrategyAnalysis, TheDaysSeriesAndValueKindControlsOfTheAnalysisPane) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    CComboBox& kind = dlg.GetValueKindBox();
    CComboBox& series = dlg.GetSeriesBox();
    CSliderCtrl& slider = dlg.GetDaysSlider();
    ASSERT_EQ(kind.GetCount(), 6);
    EXPECT_EQ(series.GetCount(), 0) << "no legs, no series";
    COrder* bought = Leg(true, K, 'B', 120, 1);
    COrder* sold = Leg(true, K + 100, 'S', 60, 1);
    ASSERT_EQ(dlg.AddLeg(bought), 1);
    ASSERT_EQ(dlg.AddLeg(sold), 1);
    // All, the total, then each leg with its order.
    ASSERT_EQ(series.GetCount(), 4);
    EXPECT_EQ(series.GetCurSel(), 0);
    EXPECT_EQ(series.GetItemData(3), reinterpret_cast<DWORD_PTR>(sold));
    const int days = dlg.GetDaysMax();
    EXPECT_EQ(slider.GetRangeMin(), 1);
    EXPECT_EQ(slider.GetRangeMax(), days);
    EXPECT_EQ(slider.GetPos(), days);
    CString text;
    dlg.GetDaysEdit().GetWindowText(text);
    EXPECT_EQ(text, CString(std::to_string(days).c_str()));

    // A series and a value kind chosen in their boxes.
    series.SetCurSel(3);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyAnalysisDlg::kSeriesId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(series.GetSafeHwnd()));
    EXPECT_EQ(dlg.GetModel().m_nSeriesChoice, 3);
    // A leg change fills the box anew on its first entry: the choice never
    // names another leg.
    COrder* third = Leg(true, K + 200, 'S', 30, 1);
    ASSERT_EQ(dlg.AddLeg(third), 1);
    EXPECT_EQ(series.GetCount(), 5);
    EXPECT_EQ(series.GetCurSel(), 0);
    EXPECT_EQ(dlg.GetModel().m_nSeriesChoice, 0);
    ASSERT_EQ(dlg.RemoveLeg(third), 1);
    series.SetCurSel(2);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyAnalysisDlg::kSeriesId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(series.GetSafeHwnd()));
    EXPECT_EQ(dlg.GetModel().m_nSeriesChoice, 2);
    kind.SetCurSel(1);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyAnalysisDlg::kValueKindId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(kind.GetSafeHwnd()));
    EXPECT_EQ(dlg.GetModel().m_nValueKind, 1);
    EXPECT_FALSE(slider.IsWindowEnabled()) << "the days apply to the profit or loss";
    // The list shows the profit or loss: the kind box shows it and is disabled.
    dlg.SelectTab(1);
    EXPECT_EQ(kind.GetCurSel(), 0);
    EXPECT_FALSE(kind.IsWindowEnabled());
    EXPECT_TRUE(slider.IsWindowEnabled());
    dlg.SelectTab(0);
    EXPECT_EQ(kind.GetCurSel(), 1) << "the chart keeps its kind";
    kind.SetCurSel(0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CStrategyAnalysisDlg::kValueKindId, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(kind.GetSafeHwnd()));
    EXPECT_TRUE(slider.IsWindowEnabled());

    if (days >= 2) {
        // The slider and the edit set the days.
        slider.SetPos(1);
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(slider.GetSafeHwnd()));
        EXPECT_EQ(dlg.GetModel().m_nDays, 1);
        dlg.GetDaysEdit().GetWindowText(text);
        EXPECT_EQ(text, "1");
        dlg.GetDaysEdit().SetWindowText(std::to_string(days).c_str());
        EXPECT_EQ(dlg.GetModel().m_nDays, days);
        EXPECT_EQ(slider.GetPos(), days);
    }
    // Beyond the range the model's days come back into the edit.
    const int before = dlg.GetModel().m_nDays;
    dlg.GetDaysEdit().SetWindowText(std::to_string(days + 5).c_str());
    dlg.GetDaysEdit().GetWindowText(text);
    EXPECT_EQ(text, CString(std::to_string(before).c_str()));
    EXPECT_EQ(dlg.GetModel().m_nDays, before);

    // The last leg gone: the range is 1..0 and no series is offered.
    ASSERT_EQ(dlg.RemoveLeg(bought), 1);
    ASSERT_EQ(dlg.RemoveLeg(sold), 1);
    EXPECT_EQ(series.GetCount(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 0);
}

TEST_F(StrategyAnalysis, LegColoursAreNeverGivenBack) {
    CStrategyLegModel m;
    CStrategyLegModel::Item item{};
    std::vector<COrder> o(31);
    for (int i = 0; i < 31; ++i) {
        m.AddLeg(&o[i], item);
        if (i == 0) m.RemoveLeg(0), m.AddLeg(&o[i], item);
    }
    EXPECT_EQ(m.GetLeg(0).series->m_crColor, CStrategyLegModel::kPalette[1]) << "the removed leg's colour stays used";
    EXPECT_EQ(m.GetLeg(29).series->m_crColor, CStrategyLegModel::kPalette[0]);
    EXPECT_EQ(m.GetLeg(30).series->m_crColor, CStrategyLegModel::kPalette[1]);
}

TEST_F(StrategyAnalysis, PictureOfThePayoffChart) {
    // The pictures show the captions the panes' templates give, as the user sees them.
    sorvik::res::InstallResourceLoaders();
    parent.MoveWindow(0, 0, 900, 340);
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 340)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 340)));
    dlg.SetStatDlg(&stat);
    stat.SetStep(4.0);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K + 100, 'S', 60, 1)), 1);
    parent.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : home.str()) + "/strategy-payoff.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), path.c_str()));
    // The value list tab, opened by a click on its tab.
    // A click on the empty strip beyond the tabs changes nothing.
    dlg.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(600, dlg.GetBarHeight() + 10));
    EXPECT_EQ(dlg.GetTab(), 0);
    int x = 2;
    for (; x < 300 && dlg.GetTab() == 0; x += 4)
        dlg.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, dlg.GetBarHeight() + 10));
    EXPECT_EQ(dlg.GetTab(), 1);
    EXPECT_LT(x, 200) << "the second tab follows the first";
    dlg.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(600, dlg.GetBarHeight() + 10));
    EXPECT_EQ(dlg.GetTab(), 1);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const std::string list = (folder ? std::string(folder) : home.str()) + "/strategy-values.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), list.c_str()));
    dlg.SetStatDlg(nullptr);
}

// A model with one leg whose total runs straight from -M to +M over `points`
// prices one apart from 17000.
void FillLine(CStrategyLegModel& m, COrder& order, int points) {
    m.AddLeg(&order, CStrategyLegModel::Item{});
    for (CStrategySeries* s : {&m.m_total, m.GetLeg(0).series.get()})
        for (int i = 0; i < points; ++i) {
            auto p = std::make_unique<CStrategyPoint>();
            p->index = i;
            p->price = 17000 + i;
            p->value = (i - points / 2) * 10.0;
            s->m_points.push_back(std::move(p));
        }
    m.m_dFirstPrice = 17000;
    m.m_dLastPrice = 17000 + points - 1;
    m.m_dMinPL = -(points / 2) * 10.0;
    m.m_dMaxPL = (points / 2) * 10.0;
}

// A plot many text lines high still gets at most 21 value steps: about ten
// grid lines above and ten below the mid line, not one per text line.
TEST_F(StrategyAnalysis, ATallPlotGetsAtMost21ValueSteps) {
    CStrategyLegModel m;
    COrder order;
    FillLine(m, order, 400);
    CStrategyPLChart chart;
    ASSERT_TRUE(chart.Create(&parent, CRect(0, 0, 600, 1200)));
    chart.SetModel(&m);
    CClientDC screen(&chart);
    CDC mem;
    CBitmap bitmap;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 600, 1200));
    CBitmap* old = mem.SelectObject(&bitmap);
    chart.Draw(&mem, CRect(0, 0, 600, 1200));
    const CRect plot = chart.GetPlotRect();
    ASSERT_GT(plot.Height(), 21 * 40) << "more than 21 text lines";
    int gridRows = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y) {
        int grid = 0;
        for (int x = plot.left + 1; x < plot.right - 1; ++x)
            if (mem.GetPixel(x, y) == RGB(0xC2, 0xC2, 0xC2)) ++grid;
        if (grid > plot.Width() / 4) ++gridRows;
    }
    mem.SelectObject(old);
    EXPECT_GE(gridRows, 18);
    EXPECT_LE(gridRows, 20);
}

// A narrow chart widens the price-label interval in steps of 100, up to 5100.
TEST_F(StrategyAnalysis, ANarrowChartWidensThePriceLabelInterval) {
    CStrategyLegModel m;
    COrder order;
    FillLine(m, order, 2000);
    m.m_nPriceStep = 1;
    CStrategyPLChart chart;
    ASSERT_TRUE(chart.Create(&parent, CRect(0, 0, 600, 300)));
    chart.SetModel(&m);
    CClientDC dc(&chart);
    const int label = dc.GetTextExtent("99999").cx;
    int last = 100;
    for (int width : {4000, 2000, 800, 400, 100, 30, 10, 1}) {
        const int interval = chart.PriceLabelInterval(&dc, width);
        const double perPoint = static_cast<double>(width) / 2000;
        EXPECT_EQ(interval % 100, 0) << width;
        EXPECT_GE(interval, last) << width;
        if (interval < 5100) {
            EXPECT_GE(interval * perPoint, label) << width;
        }
        if (interval > 100 && interval < 5100) {
            EXPECT_LT((interval - 100) * perPoint, label) << width;
        }
        last = interval;
    }
    EXPECT_EQ(chart.PriceLabelInterval(&dc, 1), 5100) << "no interval is wide enough";
    EXPECT_EQ(chart.PriceLabelInterval(&dc, 40000), 100);
}

// The tip follows mouse moves without buttons, modifier keys or not, and
// goes within a tick of the hover timer once the mouse has left the chart
// for another window, with no further mouse message.
TEST_F(StrategyAnalysis, TheTipFollowsTheMouseAndGoesWhenItLeaves) {
    CStrategyStatDlg stat(&parent);
    ASSERT_TRUE(stat.Create(&parent, CRect(620, 0, 900, 300)));
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    dlg.SetStatDlg(&stat);
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    parent.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    CStrategyPLChart* chart = dlg.GetChart();
    const CRect plot = chart->GetPlotRect();
    ASSERT_FALSE(plot.IsRectEmpty());
    const CPoint inside = plot.CenterPoint();
    CPoint screen = inside;
    chart->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);

    // A button held: the move is a drag, not a hover.
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(chart->GetCursor(), CPoint(-1, -1));
    EXPECT_FALSE(chart->GetTip().IsWindowVisible());
    for (WPARAM keys : {static_cast<WPARAM>(0), static_cast<WPARAM>(MK_SHIFT), static_cast<WPARAM>(MK_CONTROL)}) {
        chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
        chart->SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(inside.x, inside.y));
        EXPECT_EQ(chart->GetCursor(), inside) << keys;
        EXPECT_TRUE(chart->GetTip().IsWindowVisible()) << keys;
    }

    // The cursor moves inside the plot before any mouse message arrives: the
    // hover timer's check moves the crosshair and the tip with it.
    const int price = chart->GetTip().GetPrice();
    const CPoint right = inside + CPoint(20, 0);
    CPoint rightScreen = right;
    chart->ClientToScreen(&rightScreen);
    ::SetCursorPos(rightScreen.x, rightScreen.y);
    chart->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(chart->GetCursor(), right);
    EXPECT_GT(chart->GetTip().GetPrice(), price);
    EXPECT_TRUE(chart->GetTip().IsWindowVisible());
    // While the legs change the hover is off, and the check leaves it alone.
    chart->EnableHover(FALSE);
    ::SetCursorPos(screen.x, screen.y);
    chart->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(chart->GetCursor(), right);
    chart->EnableHover(TRUE);

    // The mouse goes over the statistics pane.
    CPoint away(700, 100);
    parent.ClientToScreen(&away);
    ::SetCursorPos(away.x, away.y);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !chart->GetTip().IsWindowVisible(); }, 500));
    EXPECT_EQ(chart->GetCursor(), CPoint(-1, -1));
    dlg.SetStatDlg(nullptr);
}

// A new calculation empties the series: the tip that showed their values
// goes at once, with the crosshair and the hover timer, even with the mouse
// at rest over the plot; the next move shows the new values.
TEST_F(StrategyAnalysis, TheTipGoesWhenTheChartLosesItsData) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    COrder* leg = Leg(true, K, 'B', 120, 1);
    ASSERT_EQ(dlg.AddLeg(leg), 1);
    parent.ShowWindow(SW_SHOW);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    CStrategyPLChart* chart = dlg.GetChart();
    const CPoint inside = chart->GetPlotRect().CenterPoint();
    CPoint screen = inside;
    chart->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);

    struct Change {
        const char* name;
        void (*run)(CStrategyAnalysisDlg&, COrder*);
    };
    const Change changes[] = {
        {"recalculate", [](CStrategyAnalysisDlg& d, COrder*) { d.Recalculate(TRUE, FALSE); }},
        {"leg re-read", [](CStrategyAnalysisDlg& d, COrder* o) {
             o->Price = VTPrice::FromDouble(150);
             d.UpdateLeg(o);
         }},
        {"recalculate button", [](CStrategyAnalysisDlg& d, COrder*) { d.SendMessage(kMsgStrategyAnalysis, 0x10000, 0); }},
    };
    for (const Change& change : changes) {
        chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
        ASSERT_TRUE(chart->GetTip().IsWindowVisible()) << change.name;
        change.run(dlg, leg);
        EXPECT_FALSE(chart->GetTip().IsWindowVisible()) << change.name;
        EXPECT_EQ(chart->GetCursor(), CPoint(-1, -1)) << change.name;
        // The timer is gone too: its tick no longer brings the tip back.
        chart->SendMessage(WM_TIMER, 1, 0);
        EXPECT_FALSE(chart->GetTip().IsWindowVisible()) << change.name;
        win32ui::PumpMessagesUntil([] { return false; }, 30);
        // Brought back by a mouse move the window system makes up, it names
        // the point drawn under the cursor, never one of the old places.
        if (chart->GetTip().IsWindowVisible()) {
            CStrategySeries& total = dlg.GetModel().m_total;
            int nearest = 0;
            for (int i = 1; i < total.GetCount(); ++i)
                if (std::abs(total.GetAt(i)->xy[0][0] - inside.x) < std::abs(total.GetAt(nearest)->xy[0][0] - inside.x))
                    nearest = i;
            EXPECT_EQ(chart->GetTip().GetPrice(), total.GetAt(nearest)->price) << change.name;
        }
    }
    // The next move shows the values of the new calculation.
    chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
    ASSERT_TRUE(chart->GetTip().IsWindowVisible());
    const CStrategyPoint* p = PointAt(dlg.GetModel().m_total, chart->GetTip().GetPrice());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(chart->GetTip().GetRows().size(), 2u);   // the total and the leg
    char value[64];
    std::snprintf(value, sizeof value, ",%.4f,", p->value);
    EXPECT_NE(chart->GetTip().GetRows()[0].str().find(value), std::string::npos) << chart->GetTip().GetRows()[0].str();
}

// After a click on the value list, the arrow, page, Home and End keys move
// its selection, keep the row's price and keep the row in view.
TEST_F(StrategyAnalysis, TheKeysMoveTheValueListSelection) {
    CStrategyAnalysisDlg dlg(&parent);
    ASSERT_TRUE(dlg.Create(&parent, CRect(0, 0, 620, 300)));
    ASSERT_EQ(dlg.AddLeg(Leg(true, K, 'B', 120, 1)), 1);
    parent.ShowWindow(SW_SHOW);
    dlg.SelectTab(1);
    CStrategyValueList* list = dlg.GetValueList();
    const int count = list->GetItemCount(), visible = dlg.VisibleValueRows();
    ASSERT_GT(count, 3 * visible);
    int y = dlg.GetTabHeight();
    while (y < 300 && dlg.ValueRowAt(CPoint(50, y)) < 0) ++y;
    const int first = dlg.ValueRowAt(CPoint(50, y));
    ASSERT_GE(first, 0);
    dlg.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, y));
    EXPECT_EQ(CWnd::GetFocus(), &dlg) << "the list takes the keys after a click";
    EXPECT_EQ(dlg.SendMessage(WM_GETDLGCODE, 0, 0), static_cast<LRESULT>(DLGC_WANTARROWS));
    const int page = std::max(1, visible - 1);
    struct {
        UINT key;
        int row;
    } steps[] = {{VK_DOWN, first + 1}, {VK_UP, first},          {VK_UP, std::max(0, first - 1)},
                 {VK_HOME, 0},         {VK_UP, 0},              {VK_NEXT, page},
                 {VK_PRIOR, 0},        {VK_END, count - 1},     {VK_DOWN, count - 1}};
    for (const auto& s : steps) {
        dlg.SendMessage(WM_KEYDOWN, s.key, 0);
        EXPECT_EQ(list->GetSelected(), s.row) << s.key;
        EXPECT_EQ(list->GetSelectedPrice(), std::atoi(list->GetItemText(s.row, 0).str().c_str())) << s.key;
        EXPECT_GE(s.row, dlg.GetFirstRow()) << s.key;
        EXPECT_LT(s.row, dlg.GetFirstRow() + visible) << s.key;
    }
    // On the chart tab the keys are not the list's.
    dlg.SelectTab(0);
    EXPECT_EQ(dlg.SendMessage(WM_GETDLGCODE, 0, 0), 0);
}

} // namespace
