// The report tick panes on the simulated market: fixed settings, the two
// children, clicks to the view, the symbol message and the picture.
#include "trade/acct/accttickwnd.h"

#include "pages/view/paneservices.h"
#include "client_picture.h"
#include "pane_test_env.h"
#include "panes/tick/related/tickbenchmark.h"
#include "qvstock/qvstock.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "test_home.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20240605;
constexpr int kDate = 20240605;
constexpr int kViewWidth = 1280;
constexpr int kViewHeight = 320;

// Stands for the report view: records the pane clicks it is told of.
class CViewStandIn : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kMsgReportTickPaneClicked) clicks.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> clicks;
};

class ReportTickPanes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scheme.ok());
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kSeed, kDate, &clock, &ReportTickPanes::Relay, this));
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "report view", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(0, 0, kViewWidth, kViewHeight), nullptr, 0));
    }
    void TearDown() override {
        // The panes are members: destroying their windows leaves the objects.
        if (left->GetSafeHwnd()) left->DestroyWindow();
        if (right->GetSafeHwnd()) right->DestroyWindow();
        if (view.GetSafeHwnd()) view.DestroyWindow();
        VDFini();
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
    }
    // Creates both panes side by side; with `start` they run their initial
    // update as the view does once the query login is verified.
    void CreatePanes(bool start) {
        // As the view lays them out: the client cut at half its width, each
        // part one pixel smaller on every side.
        const int half = kViewWidth / 2;
        ASSERT_TRUE(left->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 CRect(1, 1, half - 1, kViewHeight - 1), &view, 9706));
        ASSERT_TRUE(right->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                  CRect(half + 1, 1, kViewWidth - 1, kViewHeight - 1), &view, 9707));
        if (!start) return;
        for (CReportTickWnd* pane : {left.get(), right.get()}) {
            pane->InitialUpdate();
            pane->SendMessage(WM_SIZE, 0, MAKELPARAM(kViewWidth / 2 - 2, kViewHeight - 2));
        }
        view.ShowWindow(SW_SHOW);
    }
    // Moves the clock and relays the service's notifications to both panes.
    void Run(int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            for (CReportTickWnd* pane : {left.get(), right.get()})
                if (pane->GetSafeHwnd())
                    pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
        win32ui::PumpMessagesUntil([] { return false; }, 50);
    }
    static void Relay(void* ctx, UINT msg, WPARAM kind, LPARAM handle) {
        auto* self = static_cast<ReportTickPanes*>(ctx);
        void* rec = nullptr;
        int code = 0;
        if (msg != WM_QUOTE_NOTIFY || !VDGetNotify(handle, &rec, &code, kind) || !rec) return;
        const auto* bytes = static_cast<const unsigned char*>(rec);
        self->relayed.emplace_back(code, std::vector<unsigned char>(bytes, bytes + 512));
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    CViewStandIn view;
    std::unique_ptr<CReportTickWnd> left = std::make_unique<CReportTickWnd>();
    std::unique_ptr<CReportTickWnd> right = std::make_unique<CReportTickWndR>();
    std::vector<std::pair<int, std::vector<unsigned char>>> relayed;
};

TEST(ReportTickChildKinds, ChartAndQuoteTableOnly) {
    CReportTickWnd pane;
    EXPECT_EQ(pane.GetChildClass(1), RUNTIME_CLASS(CReportTickChartWnd));
    EXPECT_EQ(pane.GetChildClass(2), RUNTIME_CLASS(CReportTickQuoteWnd));
    for (int kind : {-1, 0, 3, 27, 30, 49, 50, 51})
        EXPECT_EQ(pane.GetChildClass(kind), nullptr) << kind;
}

TEST(ReportTickChildKinds, EachPaneHasItsOwnRecord) {
    CReportTickWndR right;
    CTickModeData* own = right.GetTickModeData(1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, right.CReportTickWnd::GetTickModeData(1)) << "the inherited record is not used";
    EXPECT_EQ(right.GetTickModeData(2), nullptr);
    EXPECT_EQ(right.GetTickModeData(0), nullptr);
}

TEST_F(ReportTickPanes, CreationWritesTheFixedSettings) {
    CreatePanes(false);
    struct Expected {
        CReportTickWnd* pane;
        const char* symbol;
    } panes[] = {{left.get(), "TSE.TW"}, {right.get(), "1101.TW"}};
    for (const Expected& e : panes) {
        CTickModeData* data = e.pane->GetTickModeData(1);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetSymbolID(), e.symbol);
        EXPECT_EQ(data->GetLayout(), 3);
        EXPECT_EQ(data->GetSubchart(), 2);
        EXPECT_EQ(data->GetShowTab(), 0);
        EXPECT_EQ(data->GetFontSize(), 12);
        EXPECT_EQ(data->GetInd(), 0);
        EXPECT_FALSE(data->GetShowBenchmark());
        EXPECT_TRUE(data->GetTextFontFace().IsEmpty()) << "the program's default faces";
        EXPECT_TRUE(data->GetDigitFontFace().IsEmpty());
        EXPECT_NE(e.pane->GetChild(1), nullptr);
        EXPECT_NE(e.pane->GetChild(2), nullptr);
        EXPECT_EQ(e.pane->GetChild(3), nullptr) << "no other child kind is made";
    }
}

TEST_F(ReportTickPanes, InitialUpdateShowsChartAndQuoteTableOfTheSymbol) {
    CreatePanes(false);
    // The view's stored focus symbol replaces the right pane's before its start.
    right->GetTickModeData(1)->SetSymbol("2330.TW", TRUE, FALSE);
    for (CReportTickWnd* pane : {left.get(), right.get()}) {
        pane->InitialUpdate();
        pane->SendMessage(WM_SIZE, 0, MAKELPARAM(kViewWidth / 2 - 2, kViewHeight - 2));
    }
    view.ShowWindow(SW_SHOW);
    Run(5);
    struct Expected {
        CReportTickWnd* pane;
        const char* symbol;
    } panes[] = {{left.get(), "TSE.TW"}, {right.get(), "2330.TW"}};
    for (const Expected& e : panes) {
        CStockKey* key = e.pane->GetStockKey();
        ASSERT_NE(key, nullptr) << e.symbol;
        EXPECT_EQ(key->GetID(), e.symbol);
        EXPECT_GT(key->GetField(48), 0) << e.symbol << ": a price an hour into the session";
        auto* chart = dynamic_cast<CReportTickChartWnd*>(e.pane->GetChildAt(0));
        auto* quote = dynamic_cast<CReportTickQuoteWnd*>(e.pane->GetChildAt(1));
        ASSERT_NE(chart, nullptr) << e.symbol;
        ASSERT_NE(quote, nullptr) << e.symbol;
        EXPECT_TRUE(chart->IsWindowVisible());
        EXPECT_TRUE(quote->IsWindowVisible());
        CRect chartRect, quoteRect;
        chart->GetWindowRect(&chartRect);
        quote->GetWindowRect(&quoteRect);
        EXPECT_FALSE(chartRect.IsRectEmpty());
        EXPECT_FALSE(quoteRect.IsRectEmpty());
        EXPECT_LE(chartRect.right, quoteRect.left) << "the chart beside the quote table";
        EXPECT_GT(chart->GetHighPrice(), 0) << e.symbol << ": the chart has its day's range";
        EXPECT_EQ(e.pane->GetChildAt(2), nullptr);
    }
}

TEST_F(ReportTickPanes, ChartDrawsOnlyIntoAPaintDC) {
    CreatePanes(true);
    Run(5);
    auto* chart = dynamic_cast<CReportTickChartWnd*>(left->GetChildAt(0));
    ASSERT_NE(chart, nullptr);
    constexpr COLORREF kSentinel = RGB(1, 2, 3);
    sorvik::test::ClientPicture picture(chart, kSentinel);
    chart->OnDraw(&picture.dc());
    EXPECT_EQ(picture.Pixel(2, 2), kSentinel) << "not a paint DC: nothing drawn";
    chart->DrawToDC(&picture.dc(), 1);
    EXPECT_EQ(picture.Pixel(2, 2), scheme.get()->GetColor(20)) << "the pane's picture draws the chart";
}

TEST_F(ReportTickPanes, ChartNeverMakesRoomForTheMarkColumn) {
    CreatePanes(true);
    Run(30);
    auto* chart = dynamic_cast<CReportTickChartWnd*>(left->GetChildAt(0));
    ASSERT_NE(chart, nullptr);
    CRect client;
    chart->GetClientRect(&client);
    ASSERT_GT(client.Width(), 40);
    // One picture as set up, one with the record asking for the mark column:
    // the reduced chart lays itself out the same either way.
    auto rows = [&] {
        sorvik::test::ClientPicture picture(chart, RGB(1, 2, 3));
        chart->DrawToDC(&picture.dc(), 1);
        std::vector<COLORREF> px;
        for (int y = client.Height() / 4; y < client.Height(); y += client.Height() / 4)
            for (int x = 0; x < client.Width(); ++x) px.push_back(picture.Pixel(x, y));
        return px;
    };
    CTickModeData* data = left->GetTickModeData(1);
    const std::vector<COLORREF> plain = rows();
    data->SetShowCDP(1);
    const std::vector<COLORREF> asked = rows();
    data->SetShowCDP(0);
    EXPECT_EQ(plain, asked);
}

TEST_F(ReportTickPanes, ClicksAnywhereTellTheViewWhichPane) {
    CreatePanes(true);
    struct Click {
        const char* where;
        CWnd* target;
        UINT message;
        WPARAM expected;
    } clicks[] = {
        {"left pane", left.get(), WM_LBUTTONDOWN, 1},
        {"left chart, double", left->GetChildAt(0), WM_LBUTTONDBLCLK, 1},
        {"left quote table, right button", left->GetChildAt(1), WM_RBUTTONDOWN, 1},
        {"right chart, right button", right->GetChildAt(0), WM_RBUTTONDOWN, 2},
        {"right quote table", right->GetChildAt(1), WM_LBUTTONDOWN, 2},
        {"right pane, double", right.get(), WM_LBUTTONDBLCLK, 2},
    };
    for (const Click& c : clicks) {
        ASSERT_NE(c.target, nullptr) << c.where;
        view.clicks.clear();
        c.target->SendMessage(c.message, 0, MAKELPARAM(20, 20));
        ASSERT_EQ(view.clicks.size(), 1u) << c.where;
        EXPECT_EQ(view.clicks[0].first, c.expected) << c.where;
        EXPECT_EQ(view.clicks[0].second, static_cast<LPARAM>(kMsgReportTickPaneClicked)) << c.where;
    }
    view.clicks.clear();
    right->GetChildAt(0)->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    right->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(right->GetSafeHwnd()), MAKELPARAM(20, 20));
    EXPECT_TRUE(view.clicks.empty()) << "moving and the menu key do nothing";
    EXPECT_TRUE(::IsWindow(right->GetSafeHwnd()));
}

TEST_F(ReportTickPanes, FontCommandsKeepSizeTwelve) {
    CreatePanes(true);
    for (UINT id : {6105u, 6106u, 6107u}) {
        for (CReportTickWnd* pane : {left.get(), right.get()}) {
            pane->SendMessage(WM_COMMAND, id, 0);
            EXPECT_EQ(pane->GetTickModeData(1)->GetFontSize(), 12) << id;
        }
    }
}

TEST_F(ReportTickPanes, SymbolMessageChangesOnlyThatPane) {
    CreatePanes(true);
    left->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2330.TW"), 0);
    ASSERT_NE(left->GetStockKey(), nullptr);
    EXPECT_EQ(left->GetStockKey()->GetID(), "2330.TW");
    EXPECT_EQ(left->GetTickModeData(1)->GetSymbolID(), "2330.TW");
    EXPECT_EQ(right->GetTickModeData(1)->GetSymbolID(), "1101.TW") << "the right pane's record is its own";
    ASSERT_NE(right->GetStockKey(), nullptr);
    EXPECT_EQ(right->GetStockKey()->GetID(), "1101.TW");
}

TEST_F(ReportTickPanes, BenchmarksAreEmptiedNotLoaded) {
    CreatePanes(true);
    CTickModeData* data = left->GetTickModeData(1);
    CTickBenchmarkList* active = data->GetBenchmarkList(data->GetBenchmarkListIndex());
    ASSERT_NE(active, nullptr);
    active->GetItems().assign({CTickBenchmarkItem{"OTC.TW", true}});
    EXPECT_TRUE(left->LoadBenchmarkLists(data, left->GetStockKey(), TRUE));
    EXPECT_EQ(active->GetCount(), 0);
}

TEST_F(ReportTickPanes, ColourSetMessageAndPicture) {
    CreatePanes(true);
    Run(30);
    EXPECT_EQ(left->SendMessage(kMsgReportColorSetChanged, 0, 0), 0);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    const char* folder = std::getenv("SORVIK_PICS");
    const std::string path = (folder ? std::string(folder) : home.str()) + "/report-tick-panes.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(view.GetSafeHwnd(), path.c_str()));
}

} // namespace
