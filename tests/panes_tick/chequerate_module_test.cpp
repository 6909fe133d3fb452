// The bills-deal rate module (module 18): the selection rules, the minute
// points of the deals with their corrections and cancellations, the time
// axis, and the module view with its web selection panel on the simulated
// market and web site.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartchequerate.h"
#include "panes/tick/lists/ticktsmodule.h"
#include "ridaravir/drawfunc.h"

#include "app/doc/qvdoc.h"
#include "chart/datawindowitem.h"
#include "chart/toolyvaluewnd.h"
#include "common/stock/stockmgr.h"
#include "resources/strings.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

using namespace ticktest;
using chequerate::DealTick;
using chequerate::Selection;

namespace {

std::string S(const CString& s) { return s.GetString(); }

TEST(ChequeRate, SelectionTextsPanelChecksAndAxisEnd) {
    struct Case {
        const char* text;
        BOOL applied;
        std::array<int, 5> kinds;
        std::array<int, 2> classes;
        int low, high;
    } cases[] = {
        {"10,1,30-2-1", TRUE, {0, 1, 0, 0, 0}, {1, 0}, 1, 30},
        {"10-1,2,3,4,5-1,2", TRUE, {1, 1, 1, 1, 1}, {1, 1}, -1, -1},   // no bounds: every value from -1 up
        {"10,5,60,99-0,6,3-7", TRUE, {0, 0, 1, 0, 0}, {0, 0}, 5, 60},   // values outside the tables are ignored
        {"10,1,30-1,2", FALSE, {1, 1, 1, 1, 1}, {1, 1}, 1, 30},          // two groups: ignored
        {"", FALSE, {1, 1, 1, 1, 1}, {1, 1}, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Selection sel;
        EXPECT_EQ(chequerate::ApplySelectionText(c.text, sel), c.applied);
        EXPECT_EQ(sel.kinds, c.kinds);
        EXPECT_EQ(sel.classes, c.classes);
        EXPECT_EQ(sel.low, c.low);
        EXPECT_EQ(sel.high, c.high);
    }
    Selection open;
    open.low = 5;
    open.high = -1;
    EXPECT_TRUE(open.IsInDaysRange(365));
    EXPECT_FALSE(open.IsInDaysRange(4));
    EXPECT_EQ(open.KindFlag(5), -1) << "a kind outside 1-5 never counts";
    EXPECT_EQ(open.ClassFlag(-1), -1);

    struct Check {
        const char *first, *second, *third;
        UINT refusal;
    } checks[] = {{"10,1,30", "1,2", "1", 0},   {"10;1", "1", "1", 60311}, {"", "1", "1", 60311},
                  {"10,1,30", "", "1", 60309}, {"10,1,30", "1", "", 60310}, {"10,x", "", "", 60311}};
    for (const Check& c : checks) EXPECT_EQ(chequerate::CheckPanelTexts(c.first, c.second, c.third), c.refusal) << c.first;
    CString parts[3];
    ASSERT_TRUE(chequerate::SplitPanelText("5,1,60-1,2-3", parts));
    EXPECT_EQ(S(parts[0]), "5,1,60");
    EXPECT_EQ(S(parts[2]), "3");
    EXPECT_FALSE(chequerate::SplitPanelText("5,1,60-1,2", parts));
    EXPECT_FALSE(chequerate::SplitPanelText("SIRQ.TW", parts));

    // The morning part of the axis: up to 12:00, then half an hour at a time.
    struct Axis {
        unsigned realEnd;
        int lastMinute;
        unsigned end;
    } axes[] = {{13 * 3600 + 1800, 12 * 3600 + 300, 12 * 3600 + 1800},
                {13 * 3600 + 1800, 13 * 3600 + 1200, 13 * 3600 + 1800},
                {13 * 3600 + 1800, 13 * 3600 + 1800, 13 * 3600 + 1800},   // no further than the real end
                {13 * 3600 + 1800, 11 * 3600, 12 * 3600},
                {13 * 3600 + 1800, -1, 12 * 3600},
                {11 * 3600 + 1800, 11 * 3600, 11 * 3600 + 1800}};   // a morning that ends before noon
    for (const Axis& a : axes) EXPECT_EQ(chequerate::MorningAxisEnd(a.realEnd, a.lastMinute), a.end) << a.lastMinute;
}

TEST(ChequeRate, PointsFoldMinutesWithCorrectionsAndCancellations) {
    constexpr int t0 = 9 * 3600;
    // time, rate, volume, deal, kind, class, days, status
    const std::vector<DealTick> ticks = {
        {t0 + 5, 4500, 100, 1, 1, 1, 10, 0},
        {t0 + 40, 4600, 300, 2, 1, 1, 10, 0},         // the same minute: 400 at 4575
        {t0 + 65, 4700, 50, 3, 2, 1, 20, 0},          // corrected twice below
        {t0 + 70, 4800, 80, 4, 1, 2, 5, 0},           // cancelled below
        {t0 + 130, 4650, 70, 3, 2, 1, 20, 1},         // first correction of deal 3
        {t0 + 140, 4550, 60, 4, 1, 2, 5, 2},          // deal 4 cancelled
        {t0 + 150, 4400, 40, 3, 2, 1, 20, 1},         // the last correction wins
        {t0 + 190, 4300, 20, QV_MISSING, 1, 1, 3, 0}, // no deal number: never counts
        {t0 + 200, 4900, 10, 5, 5, 2, 200, 0},
    };
    const auto at = [&](int i) { return ticks[static_cast<size_t>(i)]; };
    chequerate::DealRecords records;
    records.Load(static_cast<int>(ticks.size()), at);
    EXPECT_EQ(records.cancelled, std::set<int>{4});
    EXPECT_EQ(records.lastCorrection.at(3), 6);

    const chequerate::RatePoints all = chequerate::BuildRatePoints(static_cast<int>(ticks.size()), at, records, nullptr);
    const std::vector<chequerate::RatePoint> want = {
        {0, t0, 400, 4575, 400},
        {2, t0 + 60, 40, 4400, 440},   // deal 3 once, at its own time, with the last correction's values
        {8, t0 + 180, 10, 4900, 450},
    };
    EXPECT_EQ(all.points, want);
    EXPECT_EQ(all.firstRate, 4500);
    EXPECT_EQ(all.maxRate, 4900);
    EXPECT_EQ(all.minRate, 4400);

    // The selection: kind 2 or class 2 or days beyond 30 leave deals out.
    struct Filter {
        const char* text;
        std::vector<unsigned> minutes;
    } filters[] = {{"10,1,30-1-1", {t0}},
                   {"10,1,30-1,2-1", {t0, t0 + 60}},
                   {"10-5-2", {t0 + 180}},
                   {"10,11,30-1,2,3,4,5-1,2", {t0 + 60}}};
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.text);
        Selection sel;
        ASSERT_TRUE(chequerate::ApplySelectionText(f.text, sel));
        std::vector<unsigned> minutes;
        for (const auto& p : chequerate::BuildRatePoints(static_cast<int>(ticks.size()), at, records, &sel).points)
            minutes.push_back(p.time);
        EXPECT_EQ(minutes, f.minutes);
    }
}

// The module view as a page view makes it, on the simulated market, with the
// web site on loopback.
class ChequeRateModule : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        clock.Set(sim::ExchangeMs(kDate, 12 * 3600 + 20 * 60));
        site = std::make_unique<sim::HttpServer>();
        pages = std::make_unique<simweb::WebSite>(*site);
        ASSERT_TRUE(site->Start());
        const std::string host = "127.0.0.1:" + std::to_string(site->Port());
        web::SetTrustedHosts({host});
        // The stock manager names the web server to the panel.
        stockMgr = std::make_unique<CStockMgr>();
        g_pStockMgr = stockMgr.get();
        g_pStockMgr->SetHtmlServer(host.c_str());
        ASSERT_TRUE(frameHost.CreateEx(0, AfxRegisterWndClass(0), "cheque rate module",
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 900, 620), nullptr, 0));
        previous = win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        pane = nullptr;
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        if (frameHost.GetSafeHwnd()) frameHost.DestroyWindow();
        win32ui::SetMessageBoxResponder(previous);
        g_pStockMgr = nullptr;
        stockMgr.reset();
        site->Stop();
        TickPaneFixture::TearDown();
    }
    CTickChartChequeRateBaseModuleWnd* Open() {
        view = new CTickChartChequeRateBaseModuleWnd;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 620), &frameHost, 1)) {
            delete view;
            view = nullptr;
            return nullptr;
        }
        view->OnInitialUpdate();
        pane = &view->GetPane();
        Run(5);
        return view;
    }
    CTickChartChequeRateModuleWnd* Chart() {
        return dynamic_cast<CTickChartChequeRateModuleWnd*>(view->GetPane().GetChart());
    }
    bool PageReady() {
        CQVHtmlCtrl* ctrl = view->GetPanel().GetHtmlCtrl();
        return win32ui::PumpMessagesUntil(
            [&] {
                CString v;
                return ctrl->IsDocumentComplete() && ctrl->ExecScript("document.getElementById('d2').value", &v, 2000) &&
                       !v.IsEmpty();
            },
            30000);
    }
    CString Script(const char* script) {
        CString out;
        view->GetPanel().GetHtmlCtrl()->ExecScript(script, &out);
        win32ui::PumpPendingMessages();
        return out;
    }
    // The view (its chart) and the page of its panel.
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        frameHost.ShowWindow(SW_SHOW);
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), (std::string(dir) + "/" + name + ".png").c_str()));
        EXPECT_TRUE(view->GetPanel().GetHtmlCtrl()->SaveViewToImage((std::string(dir) + "/" + name + "-panel.png").c_str()));
    }

    std::unique_ptr<CStockMgr> stockMgr;
    std::unique_ptr<sim::HttpServer> site;
    std::unique_ptr<simweb::WebSite> pages;
    CWnd frameHost;
    CTickChartChequeRateBaseModuleWnd* view = nullptr;
    win32ui::MessageBoxResponder previous;
    std::vector<std::string> boxes;
};

TEST_F(ChequeRateModule, ShowsTheDealsOfTheSelectionChosenOnThePanel) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(CqvDoc::GetModuleViewClass(18), RUNTIME_CLASS(CTickChartChequeRateBaseModuleWnd));
    CString symbol;
    ASSERT_TRUE(view->GetViewSymbol(symbol));
    EXPECT_EQ(S(symbol), "SIRQ.TW") << "an address without parameters shows the deal series";
    CTickChartChequeRateModuleWnd* chart = Chart();
    ASSERT_NE(chart, nullptr) << "module type 1 makes the deal chart";
    // The panel over the top third, the pane below it.
    CRect panel, paneRect;
    view->GetPanel().GetWindowRect(&panel);
    view->GetPane().GetWindowRect(&paneRect);
    EXPECT_EQ(panel.Height(), 620 / 3);
    EXPECT_EQ(paneRect.top, panel.bottom);

    // The panel's selection (its defaults) is the view's.
    const Selection defaults = view->GetSelection();
    EXPECT_EQ(defaults.kinds, (std::array<int, 5>{1, 1, 1, 1, 0}));
    EXPECT_EQ(defaults.low, 1);
    EXPECT_EQ(defaults.high, 30);
    ASSERT_FALSE(chart->GetPoints().points.empty());
    EXPECT_GT(chart->GetPoints().points.back().time, 12u * 3600) << "deals after noon are on the chart";
    EXPECT_EQ(chart->GetSessions().end[0], 12u * 3600 + 1800) << "the axis grew half an hour past noon";
    EXPECT_EQ(S(chart->GetDateLine()), S(CStrUtil::LoadResourceString(60307)) + "2024/06/05");
    double all = chart->GetPoints().points.back().cumVolume;

    // The page shows the selection; checking class 2 off and applying
    // narrows the chart.
    ASSERT_TRUE(PageReady());
    EXPECT_EQ(S(Script("document.getElementById('d1').value + '~' + document.getElementById('d2').value")), "1~30");
    Picture("chequerate_module");
    Script("document.getElementsByName('c')[1].checked = false; applySelection(); 'ok'");
    EXPECT_EQ(view->GetSelection().classes, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(S(view->GetPanel().GetParamText()), "10,1,30-1,2,3,4-1");
    ASSERT_FALSE(chart->GetPoints().points.empty());
    EXPECT_LT(chart->GetPoints().points.back().cumVolume, all);

    // Nothing checked: the page's texts are refused with a message and
    // nothing changes.
    Script("var b = document.getElementsByName('k'); for (var i = 0; i < b.length; ++i) b[i].checked = false;"
           "applySelection(); 'ok'");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], S(CStrUtil::LoadResourceString(60309)));
    EXPECT_EQ(S(view->GetPanel().GetParamText()), "10,1,30-1,2,3,4-1");
    EXPECT_EQ(view->GetSelection().classes, (std::array<int, 2>{1, 0}));
    CString first = "10;1", second = "1", third = "1";
    view->GetPanel().SetParamsFromPage(first, second, third);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], S(CStrUtil::LoadResourceString(60311)));

    // A selection text with an open upper bound.
    const CString open = "10,90-1,2,3,4,5-1,2";
    view->SendMessage(CTickChartChequeRateBaseModuleWnd::kMsgSelection, 0, reinterpret_cast<LPARAM>(&open));
    EXPECT_EQ(view->GetSelection().high, -1);
    for (const auto& p : chart->GetPoints().points) {
        CStockKey* key = view->GetPane().GetStockKey();
        ASSERT_GE(key->GetTickField(TICK_TRADE, p.firstTick, FID_DEAL_DAYS), 90);
    }
}

} // namespace

// The drawing tools on the deal chart stand on its minute points: a point
// of the price area is a point's minute and rate, and the inspector's rows
// and the status text read the point.
TEST_F(ChequeRateModule, ToolsStandOnTheMinutePoints) {
    ASSERT_NE(Open(), nullptr);
    CTickChartChequeRateModuleWnd* chart = Chart();
    ASSERT_NE(chart, nullptr);
    frameHost.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    const auto& points = chart->GetPoints().points;
    ASSERT_GT(points.size(), 2u);
    tickchart::Areas a;
    ASSERT_TRUE(chart->GetToolAreas(a));
    ChartAreaInfo info;
    ASSERT_TRUE(chart->GetAreaInfo(0, &info));
    POINT at{(info.bars.left + info.bars.right) / 2, a[tickchart::kPrice].CenterPoint().y};
    ToolPoint tp{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &at, &tp));
    ASSERT_GE(tp.timeKey, 0);
    ASSERT_LT(tp.timeKey, static_cast<int>(points.size()));
    EXPECT_EQ(tp.tradeDate, kDate);
    POINT back{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &tp, &back));
    EXPECT_LE(std::abs(back.x - at.x), 3);
    // The value is a whole rate: the point comes back within one rate unit.
    int low = 0, high = 0;
    ASSERT_TRUE(chart->GetRateRange(low, high));
    const int unitPixels = a[tickchart::kPrice].Height() / std::max(high - low, 1) + 1;
    EXPECT_LE(std::abs(back.y - at.y), unitPixels);

    std::vector<InspectItem> rows(20);
    const int n = chart->InspectAt(0, tp, rows.data(), 20);
    ASSERT_GE(n, 6);
    const chequerate::RatePoint& p = points[static_cast<size_t>(tp.timeKey)];
    char minute[8];
    std::snprintf(minute, sizeof minute, "%02u:%02u", p.time / 3600, p.time / 60 % 60);
    EXPECT_EQ(S(rows[1].Value), minute);
    CString rate;
    chart->FormatPrice(chart->GetStockKey(), p.rate, rate);
    EXPECT_EQ(S(rows[2].Value), S(rate));
    EXPECT_EQ(S(rows[static_cast<size_t>(n) - 1].Label), S(CStrUtil::LoadResourceString(39018)));
    CString text;
    chart->FormatToolPoint(0, &tp, &text);
    EXPECT_NE(S(text).find(minute), std::string::npos) << S(text);
    // The value windows at the point.
    chart->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
    EXPECT_TRUE(chart->GetValueWnd()->GetStyle() & WS_VISIBLE);
    Picture("chequerate-tool-point");
}

// The module view holds a place among the quote service's notify windows
// while it lives, and gives it back when it goes.
TEST_F(ChequeRateModule, TheViewHoldsItsNotifyPlaceWhileItLives) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(view->IsNotifyRegistered());
    const HWND hwnd = view->GetSafeHwnd();
    EXPECT_FALSE(g_pStockMgr->AddNotifyWnd(hwnd)) << "a window holds one place only";
    view->DestroyWindow();
    view = nullptr;
    EXPECT_FALSE(g_pStockMgr->RemoveNotifyWnd(hwnd)) << "given back when the view went";
}

// The page's address is the view's; of the page's host calls the panel
// answers some by doing nothing, and the page's context is recorded as in
// every page view.
TEST_F(ChequeRateModule, TheAddressIsTheViewsAndTheHostCallsItLeavesAlone) {
    ASSERT_NE(Open(), nullptr);
    CTickChartChequeRateHtmlWnd& panel = view->GetPanel();
    const std::string host = "127.0.0.1:" + std::to_string(site->Port());
    EXPECT_EQ(S(panel.GetDocAddress()), "http://" + host + "/sorvikweb/qvv1.aspx?a=S&c=10");
    RAZChequeRateDetailHtmlWnd detail;
    EXPECT_EQ(S(detail.BuildUrl()), "http://" + host + "/sorvikweb/qvv1.aspx?a=S&c=12");
    EXPECT_EQ(S(detail.GetDocAddress()), S(detail.BuildUrl()));

    CString size = "asked";
    panel.GetBrowserSize(size);
    EXPECT_EQ(S(size), "asked") << "the view-size query leaves the page's text";
    CString area = "TW", symbol = "SIRQ.TW", mode = "1";
    panel.SetPageContext(area, symbol, mode);
    EXPECT_EQ(S(panel.GetSymbolId()), "SIRQ.TW");
}

// The page is drawn for pictures through one off-screen picture shared by
// every cheque-rate view: what it gives is the page as shown, over the
// view's ground.
TEST_F(ChequeRateModule, ThePanelIsDrawnThroughTheSharedPicture) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(PageReady());
    CTickChartChequeRateHtmlWnd& panel = view->GetPanel();
    CDC* shared = panel.GetMemDC(40, 30, TRUE);
    ASSERT_NE(shared, nullptr);
    RAZChequeRateDetailHtmlWnd detail;
    EXPECT_EQ(detail.GetMemDC(20, 10, TRUE), shared) << "one picture for every view";
    EXPECT_EQ(panel.GetMemDC(0, 30, TRUE), nullptr) << "an empty size makes none";

    CRect client;
    panel.GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    CMemDC target;
    CDC* dc = target.GetDC(client.Size());
    ASSERT_NE(dc, nullptr);
    const COLORREF unset = RGB(255, 0, 255);
    dc->FillSolidRect(&client, unset);
    panel.DrawTo(dc, 1);
    int untouched = 0;
    std::set<COLORREF> colours;
    for (int y = 0; y < client.Height(); y += 4)
        for (int x = 0; x < client.Width(); x += 4) {
            const COLORREF c = dc->GetPixel(x, y);
            untouched += c == unset;
            colours.insert(c);
        }
    EXPECT_EQ(untouched, 0) << "the whole client area is copied";
    EXPECT_GT(colours.size(), 2u) << "the page itself, not only a ground";
    panel.DrawTo(nullptr, 1);
}

namespace {

// Keeps the selection texts (message 0x700) a detail page sends.
class SelectionListener : public CWnd {
public:
    std::vector<std::string> got;
    LRESULT OnSelection(WPARAM, LPARAM l) {
        got.push_back(l ? reinterpret_cast<const CString*>(l)->GetString() : "");
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SelectionListener, CWnd)
    ON_MESSAGE(0x700, OnSelection)
END_MESSAGE_MAP()

} // namespace

// The page's parameter calls: the chart view refuses bad texts and keeps its
// own, the detail view keeps what the page gives and passes on only good
// texts; the page's parameter query gets the texts only when all three are
// there, else its own out text back.
TEST_F(ChequeRateModule, ThePagesParameterCallsAsEachViewTakesThem) {
    ASSERT_NE(Open(), nullptr);
    CTickChartChequeRateHtmlWnd& panel = view->GetPanel();
    SelectionListener listener;
    ASSERT_TRUE(listener.CreateEx(0, AfxRegisterWndClass(0), "listener", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    RAZChequeRateDetailHtmlWnd detail;
    detail.SetTarget(&listener);

    const CString chartBefore = panel.GetParamText();
    const Selection selectionBefore = view->GetSelection();
    boxes.clear();
    CString first = "10;1", second = "1", third = "1";
    panel.SetParamsFromPage(first, second, third);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], S(CStrUtil::LoadResourceString(60311)));
    EXPECT_EQ(S(panel.GetParamText()), S(chartBefore)) << "the chart view keeps its texts";
    EXPECT_EQ(view->GetSelection(), selectionBefore);

    detail.SetDetailParamsFromPage(first, second, third);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], S(CStrUtil::LoadResourceString(60311)));
    EXPECT_EQ(S(detail.GetParamText()), "10;1-1-1") << "the detail view stores them all the same";
    EXPECT_TRUE(listener.got.empty()) << "but does not filter by them";
    CString good1 = "10,1,60", good2 = "1,2", good3 = "1";
    detail.SetDetailParamsFromPage(good1, good2, good3);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(listener.got, std::vector<std::string>{"10,1,60-1,2-1"});

    struct Query {
        const char *first, *second, *third;
        const char* out;
    } queries[] = {{"10,1,30", "1,2", "1", "10,1,30-1,2-1"},
                   {"10,1,30", "1,2", "", "the page's own"},
                   {"", "1,2", "1", "the page's own"}};
    for (const Query& q : queries) {
        SCOPED_TRACE(q.out);
        detail.SetParams(q.first, q.second, q.third);
        CString a, b, c, out = "the page's own";
        detail.GetDetailParamsForPage(a, b, c, out);
        EXPECT_EQ(S(out), q.out);
        panel.SetParams(q.first, q.second, q.third);
        out = "the page's own";
        panel.GetParamsForPage(a, b, c, out);
        EXPECT_EQ(S(out), q.out);
    }
    listener.DestroyWindow();
}

// The font commands reach the page through the module view: its size
// grows until it can grow no more (6105 then disabled), the default size
// (6107, always enabled) brings it back, and it shrinks to its smallest
// (6106 disabled).
TEST_F(ChequeRateModule, TheFontCommandsReachThePage) {
    ASSERT_NE(Open(), nullptr);
    CTickChartChequeRateHtmlWnd& panel = view->GetPanel();
    struct Probe : CCmdUI {
        BOOL enabled = TRUE;
        void Enable(BOOL on) override { enabled = on; }
    };
    const auto enabled = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        probe.enabled = -1;
        EXPECT_TRUE(probe.DoUpdate(&panel, FALSE)) << id;
        return probe.enabled == TRUE;
    };
    ASSERT_TRUE(enabled(6105));
    ASSERT_TRUE(enabled(6106));
    int steps = 0;
    for (; enabled(6105) && steps < 50; ++steps) view->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 50) << "the size stops growing";
    EXPECT_TRUE(enabled(6106));
    EXPECT_TRUE(enabled(6107));
    view->SendMessage(WM_COMMAND, 6107, 0);
    EXPECT_TRUE(enabled(6105)) << "back to the default size";
    for (steps = 0; enabled(6106) && steps < 50; ++steps) panel.SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 50) << "the size stops shrinking";
    EXPECT_TRUE(enabled(6105));
    EXPECT_TRUE(enabled(6107));
}
