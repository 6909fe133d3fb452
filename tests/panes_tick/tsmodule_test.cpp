// The time-and-sales module (module 19): the filter texts, the rows of the
// bills deals with their later records, the row colours, and the module view
// with its detail page on the simulated market and web site.
#include "tick_pane_fixture.h"

#include "panes/tick/lists/ticktsmodule.h"

#include "app/doc/qvdoc.h"
#include "common/stock/stockmgr.h"
#include "qvstock/stockkey.h"
#include "qvstock/store.h"
#include "resources/strings.h"
#include "simweb/website.h"
#include "web/qvhtmlctrl.h"
#include "web/websettings.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <memory>
#include <string>

using namespace ticktest;
using ticktsmodule::Filter;
using ticktsmodule::TickFields;

namespace {

std::string S(const CString& s) { return s.GetString(); }

TEST(TSModuleFilter, FilterTexts) {
    struct Case {
        const char* text;
        BOOL applied;
        int min, max;
        unsigned categories;
        int side, group;
    } cases[] = {
        {"10,1,180-1,2,3,4,5-1,2,1", TRUE, 1, 180, 62, 0, 0},   // the page's defaults
        {"10,5,60-2,9-2,0", TRUE, 5, 60, 4, 2, 1},              // one side; 0 last: groups only
        {"10,5,60-1-1,2,1", TRUE, 5, 60, 2, 0, 0},              // two sides: every side
        {"10,5,60-1-2", TRUE, 5, 60, 2, 0, 0},                  // no ",": side 0, group mode from "2"
        {"10,5,60-1-x", TRUE, 5, 60, 2, 0, 1},                  // not a number reads 0
        {"10,,7x,,90--3,-1", TRUE, 7, 90, 8, 0, 0},             // empty pieces skipped, leading digits
        {"10", TRUE, 1, 180, 63, 0, 0},                         // missing parts change nothing
        {"", FALSE, 1, 180, 63, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Filter f;
        EXPECT_EQ(ticktsmodule::ApplyFilterText(c.text, f), c.applied);
        EXPECT_EQ(f.rangeMin, c.min);
        EXPECT_EQ(f.rangeMax, c.max);
        EXPECT_EQ(f.categories, c.categories);
        EXPECT_EQ(f.sideFilter, c.side);
        EXPECT_EQ(f.groupMode, c.group);
    }
    Filter f;
    f.sideFilter = 2;
    EXPECT_TRUE(ticktsmodule::PassesCategoryFilter(f, 3, 2));
    EXPECT_FALSE(ticktsmodule::PassesCategoryFilter(f, 3, 1));
    EXPECT_FALSE(ticktsmodule::PassesCategoryFilter(f, 6, 2)) << "a category outside 0-5 never passes";
    EXPECT_FALSE(ticktsmodule::PassesCategoryFilter(f, -1, 2));
}

TEST(TSModuleFilter, RowsOfDealsAndTheirLaterRecords) {
    // group, category, side, value, state
    const std::vector<TickFields> ticks = {
        {1, 1, 1, 10, 0},    // 0: a deal, corrected by 4
        {2, 2, 2, 20, 0},    // 1: a deal, cancelled by 5
        {3, 1, 2, 200, 0},   // 2: beyond the range
        {6, 9, 1, 10, 0},    // 3: a category outside the table
        {1, 1, 1, 10, 1},    // 4
        {2, 2, 2, 20, 2},    // 5
        {7, 5, 1, 30, 0},    // 6: a plain deal
    };
    const auto at = [&](int i) { return ticks[static_cast<size_t>(i)]; };
    struct Case {
        const char* text;
        BOOL bills;
        std::vector<int> shown, done;
    } cases[] = {
        {"", TRUE, {0, 1, 6}, {4, 5}},
        {"10,1,180-1,2,3,4,5-2,1", TRUE, {1}, {5}},           // side 2 only
        {"10,1,180-1,2,3,4,5-1,2,0", TRUE, {1}, {5}},         // groups with a state-2 record
        {"10,1,180-1-1,2,1", TRUE, {0}, {4}},
        {"", FALSE, {0, 1, 3, 6}, {4, 5}},                    // no category filter for other series
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Filter f;
        ticktsmodule::ApplyFilterText(c.text, f);
        std::vector<int> shown, done;
        ticktsmodule::BuildRows(static_cast<int>(ticks.size()), at, f, c.bills, shown, done);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(done, c.done);
    }
    // A group with two cancellations shows its pending row twice.
    const std::vector<TickFields> twice = {{1, 1, 1, 10, 0}, {1, 1, 1, 10, 2}, {1, 1, 1, 10, 2}};
    Filter groups;
    groups.groupMode = 1;
    std::vector<int> shown, done;
    ticktsmodule::BuildRows(3, [&](int i) { return twice[static_cast<size_t>(i)]; }, groups, TRUE, shown, done);
    EXPECT_EQ(shown, (std::vector<int>{0, 0}));

    // A row takes the state of the first later record of its group.
    const std::vector<int> later = {4, 5};
    const struct {
        int row, state, matched;
    } states[] = {{0, 1, 4}, {1, 2, 5}, {6, 0, -1}};
    for (const auto& s : states) {
        int matched = 99;
        EXPECT_EQ(ticktsmodule::FindRowState(at(s.row), later, at, matched), s.state) << s.row;
        EXPECT_EQ(matched, s.matched) << s.row;
    }
    const struct {
        int state, position, colour;
    } colours[] = {{0, 0, 385}, {0, 1, 384}, {1, 3, 379}, {2, 0, 380}, {7, 0, 20}};
    for (const auto& c : colours) EXPECT_EQ(ticktsmodule::RowStateColor(c.state, c.position), c.colour) << c.state;
}

TEST(TSModuleFilter, StateTextsSizesAndTheFooterClock) {
    CTickTSModuleWnd list;
    const struct {
        int value;
        BOOL ok;
        int stored;
    } sides[] = {{1, TRUE, 1}, {2, TRUE, 2}, {0, TRUE, 0}, {7, FALSE, 0}, {-1, FALSE, 0}};
    for (const auto& s : sides) {
        EXPECT_EQ(list.SetSideFilter(s.value), s.ok) << s.value;
        EXPECT_EQ(list.GetFilter().sideFilter, s.stored) << s.value;
    }
    list.SetSideFilter(2);
    EXPECT_EQ(S(list.GetFilterStateText()), "63&2");
    EXPECT_EQ(CTickPaneTSModuleWnd::DetailHeight(10), 108);
    EXPECT_EQ(CTickPaneTSModuleWnd::DetailHeight(16), 140);
    EXPECT_EQ(S(CTickTSBaseModuleWnd::FooterTimeText(CTime(2026, 12, 18, 15, 4, 5))), "2026/12/18 03:04:05");
    EXPECT_EQ(CqvDoc::GetModuleViewClass(19), RUNTIME_CLASS(CTickTSBaseModuleWnd));
    RAZChequeRateDetailHtmlWnd detail;
    EXPECT_EQ(S(detail.GetParamText()), "10,1,180-1,2,3,4,5-1,2,1");
    EXPECT_EQ(detail.GetRowCount(), 8);
    // The pane sizes the page by the page's own line count.
    EXPECT_EQ(CTickPaneTSModuleWnd::DetailHeight(16, detail.GetRowCount()), 140);
    EXPECT_EQ(CTickPaneTSModuleWnd::DetailHeight(16, 4), 76);
}

// Records the messages a selector strip posts.
class StripListener : public CWnd {
public:
    std::vector<std::pair<UINT, WPARAM>> got;
    LRESULT OnFirst(WPARAM w, LPARAM) { return got.emplace_back(0x800u, w), 0; }
    LRESULT OnSecond(WPARAM w, LPARAM) { return got.emplace_back(0x801u, w), 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(StripListener, CWnd)
    ON_MESSAGE(0x800, OnFirst)
    ON_MESSAGE(0x801, OnSecond)
END_MESSAGE_MAP()

TEST(TSSelectStrip, ElementsFlowOverRowsOrStackWhenOneDoesNotFit) {
    // Captions and buttons of 30 pixels; the second group starts at 7.
    const std::vector<int> widths(11, 30);
    const struct {
        int inner;
        int rows;
        int firstOfRow2;   // the element that starts the second row, -1 for one row
    } cases[] = {
        {29, 11, 1},       // narrower than an element: a row each
        {500, 1, -1},      // 11 x 30 + 10 x 4 + 2 = 372
        {371, 2, 10},      // two pixels short of the last element
        {120, 4, 3},       // three fit a row: 30 + 4 + 30 + 4 + 30 = 98
    };
    for (const auto& c : cases) {
        const auto flow = CTickChartTSSelectWnd::FlowElements(widths, c.inner, 7);
        EXPECT_EQ(flow.rows, c.rows) << c.inner;
        if (c.firstOfRow2 >= 0) {
            EXPECT_EQ(flow.row[static_cast<size_t>(c.firstOfRow2)], 1) << c.inner;
            EXPECT_EQ(flow.left[static_cast<size_t>(c.firstOfRow2)], 0) << c.inner;
        }
    }
    // The group gap: element 7 stands 6 pixels after element 6.
    const auto wide = CTickChartTSSelectWnd::FlowElements(widths, 500, 7);
    EXPECT_EQ(wide.left[7] - wide.left[6], 30 + 4 + 2);
    EXPECT_EQ(wide.left[6] - wide.left[5], 30 + 4);
}

TEST(TSSelectStrip, AChoicePostsItsIndexToTheNotifyWindow) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    StripListener listener;
    ASSERT_TRUE(listener.CreateEx(0, AfxRegisterWndClass(0), "listener", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED, CRect(0, 0, 400, 80), nullptr, 0));
    CTickChartTSSelectWnd strip;
    ASSERT_TRUE(strip.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 60), &host, 1));
    EXPECT_EQ(S(CString(strip.GetText(0))), S(CStrUtil::LoadResourceString(60150)));
    EXPECT_EQ(S(CString(strip.GetText(10))), S(CStrUtil::LoadResourceString(60160)));
    // Without a notify window a choice is only kept.
    strip.SendMessage(WM_COMMAND, 1102, 0);
    EXPECT_EQ(strip.GetFirstSelection(), 1);
    EXPECT_EQ(strip.SetNotifyWnd(listener.m_hWnd), TRUE);
    strip.SendMessage(WM_COMMAND, 1104, 0);
    strip.SendMessage(WM_COMMAND, 1109, 0);
    win32ui::PumpPendingMessages();
    const std::vector<std::pair<UINT, WPARAM>> expected = {{0x800u, 3}, {0x801u, 2}};
    EXPECT_EQ(listener.got, expected);
    EXPECT_EQ(strip.GetFirstSelection(), 3);
    EXPECT_EQ(strip.GetSecondSelection(), 2);
    // Without a pane's settings record around it the strip lays nothing out.
    CRect before;
    strip.GetControl(1)->GetWindowRect(&before);
    strip.MoveWindow(0, 0, 300, 50);
    CRect after;
    strip.GetControl(1)->GetWindowRect(&after);
    EXPECT_EQ(before, after);
    strip.DestroyWindow();
    host.DestroyWindow();
    listener.DestroyWindow();
}

// The module view as a page view makes it, on the simulated market, with the
// web site on loopback.
class TSModule : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        clock.Set(sim::ExchangeMs(kDate, 11 * 3600));
        site = std::make_unique<sim::HttpServer>();
        pages = std::make_unique<simweb::WebSite>(*site);
        ASSERT_TRUE(site->Start());
        const std::string host = "127.0.0.1:" + std::to_string(site->Port());
        web::SetTrustedHosts({host});
        stockMgr = std::make_unique<CStockMgr>();
        g_pStockMgr = stockMgr.get();
        g_pStockMgr->SetHtmlServer(host.c_str());
        ASSERT_TRUE(frameHost.CreateEx(0, AfxRegisterWndClass(0), "time and sales module",
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(0, 0, 760, 600), nullptr, 0));
        previous = win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        if (view && view->GetSafeHwnd()) view->DestroyWindow();
        if (frameHost.GetSafeHwnd()) frameHost.DestroyWindow();
        win32ui::SetMessageBoxResponder(previous);
        g_pStockMgr = nullptr;
        stockMgr.reset();
        site->Stop();
        TickPaneFixture::TearDown();
    }
    CTickTSBaseModuleWnd* Open(const char* symbol) {
        view = new CTickTSBaseModuleWnd;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 600), &frameHost, 1)) {
            delete view;
            view = nullptr;
            return nullptr;
        }
        // Outside a page the settings' own symbol is the module's.
        view->GetPane().GetTickModeData(1)->SetSymbol(symbol, TRUE, TRUE);
        view->OnInitialUpdate();
        Run(3);
        return view;
    }
    CTickTSModuleWnd* List() { return view->GetPane().GetList(); }
    bool PageReady() {
        CQVHtmlCtrl* ctrl = view->GetPane().GetDetail().GetHtmlCtrl();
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
        view->GetPane().GetDetail().GetHtmlCtrl()->ExecScript(script, &out);
        win32ui::PumpPendingMessages();
        return out;
    }
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir) return;
        frameHost.ShowWindow(SW_SHOW);
        view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), (std::string(dir) + "/" + name + ".png").c_str()));
        EXPECT_TRUE(view->GetPane().GetDetail().GetHtmlCtrl()->SaveViewToImage(
            (std::string(dir) + "/" + name + "-page.png").c_str()));
    }

    std::unique_ptr<CStockMgr> stockMgr;
    std::unique_ptr<sim::HttpServer> site;
    std::unique_ptr<simweb::WebSite> pages;
    CWnd frameHost;
    CTickTSBaseModuleWnd* view = nullptr;
    win32ui::MessageBoxResponder previous;
    std::vector<std::string> boxes;
};

TEST_F(TSModule, ListsTheDealsOfTheFilterChosenOnTheDetailPage) {
    ASSERT_NE(Open("SIRQ.TW"), nullptr);
    CTickTSModuleWnd* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetSafeHwnd() && (list->GetStyle() & WS_VISIBLE));
    CStockKey* key = view->GetPane().GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(list->GetLayoutIndex(), 5) << "the bills deals' columns";
    EXPECT_EQ(list->GetColumnCount(), 7);
    // The detail page on top, the selector strip below it, then the list.
    CRect page, rows, band;
    view->GetPane().GetDetail().GetWindowRect(&page);
    view->GetPane().GetSelector().GetWindowRect(&band);
    list->GetWindowRect(&rows);
    EXPECT_GT(page.Height(), 100);
    EXPECT_EQ((page.Height() - 12) % view->GetPane().GetDetail().GetRowCount(), 0) << "whole lines of the page";
    EXPECT_EQ(band.top, page.bottom);
    EXPECT_GT(band.Height(), 12);
    EXPECT_EQ(rows.top, band.bottom);

    // The page's default filter: every deal of 1-180 days, each once.
    ASSERT_GT(list->GetRows().GetRowCount(), 20);
    int corrected = 0, cancelled = 0;
    for (int r = 0; r < list->GetRows().GetRowCount(); ++r) {
        const int tick = list->GetRows().GetEntry(r);
        const TickFields t = list->FieldsOf(tick);
        EXPECT_EQ(t.state, 0);
        EXPECT_GE(t.value, 1);
        EXPECT_LE(t.value, 180);
        int matched = -1;
        const int state = list->RowState(r, matched);
        if (state == 1) ++corrected;
        if (state == 2) ++cancelled;
        if (matched >= 0) EXPECT_EQ(list->FieldsOf(matched).group, t.group);
    }
    EXPECT_GT(corrected + cancelled, 0) << "two hours of deals hold corrections or cancellations";

    // The page's filter: side 2 only.
    ASSERT_TRUE(PageReady());
    Picture("tsmodule");
    EXPECT_EQ(S(Script("document.getElementById('d1').value + '~' + document.getElementById('d2').value")), "1~180");
    Script("document.getElementsByName('c')[0].checked = false; applySelection(); 'ok'");
    EXPECT_EQ(list->GetFilter().sideFilter, 2);
    for (int r = 0; r < list->GetRows().GetRowCount(); ++r)
        EXPECT_EQ(list->FieldsOf(list->GetRows().GetEntry(r)).side, 2);
    EXPECT_EQ(S(view->GetPane().GetPaneStateText()), "62&2");
    CString state;
    EXPECT_TRUE(view->GetViewStateText(state));
    EXPECT_EQ(S(state), "62&2");
    // Only cancelled deals: each pending row once per cancellation.
    Script("document.getElementsByName('m')[1].checked = true; applySelection(); 'ok'");
    EXPECT_EQ(list->GetFilter().groupMode, 1);
    for (int r = 0; r < list->GetRows().GetRowCount(); ++r) {
        int matched = -1;
        EXPECT_EQ(list->RowState(r, matched), 2) << r;
    }
    // A page text that is refused is kept but filters nothing.
    Script("var b = document.getElementsByName('k'); for (var i = 0; i < b.length; ++i) b[i].checked = false;"
           "applySelection(); 'ok'");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], S(CStrUtil::LoadResourceString(60309)));
    EXPECT_EQ(list->GetFilter().categories, 62u);
    // 0x801 sets the side alone.
    list->SendMessage(CTickTSModuleWnd::kMsgSetSideFilter, 1, 0);
    EXPECT_EQ(list->GetFilter().sideFilter, 1);
    // The strip's trade-side buttons post it: repurchase deals only.
    CTickChartTSSelectWnd& strip = view->GetPane().GetSelector();
    EXPECT_EQ(strip.GetNotifyWnd(), view->GetPane().GetSafeHwnd()) << "the pane applies the strip's choices";
    strip.SendMessage(WM_COMMAND, CTickChartTSSelectWnd::kSecondButtonId + 2, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(list->GetFilter().sideFilter, 2);
    for (int r = 0; r < list->GetRows().GetRowCount(); ++r)
        EXPECT_EQ(list->FieldsOf(list->GetRows().GetEntry(r)).side, 2);
    // The bill-kind buttons: one kind alone, then every kind again.
    list->SendMessage(CTickTSModuleWnd::kMsgSetSideFilter, 0, 0);
    const int everyKind = list->GetRows().GetRowCount();
    strip.SendMessage(WM_COMMAND, CTickChartTSSelectWnd::kFirstButtonId + 5, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(list->GetFilter().categories, 1u << 5);
    EXPECT_LT(list->GetRows().GetRowCount(), everyKind);
    for (int r = 0; r < list->GetRows().GetRowCount(); ++r)
        EXPECT_EQ(list->FieldsOf(list->GetRows().GetEntry(r)).category, 5);
    strip.SendMessage(WM_COMMAND, CTickChartTSSelectWnd::kFirstButtonId, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(list->GetRows().GetRowCount(), everyKind);
    // Each control stands inside the strip, none over another.
    CRect stripRect;
    strip.GetWindowRect(&stripRect);
    std::vector<CRect> placed;
    for (int i = 0; i < CTickChartTSSelectWnd::kControlCount; ++i) {
        CRect r;
        strip.GetControl(i)->GetWindowRect(&r);
        EXPECT_TRUE(stripRect.PtInRect(r.TopLeft()) && r.right <= stripRect.right && r.bottom <= stripRect.bottom) << i;
        for (const CRect& other : placed) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&r, &other)) << i;
        }
        placed.push_back(r);
    }
    // The trading date reaches the page.
    view->GetPane().UpdateDetailDate();
    EXPECT_EQ(S(view->GetPane().GetDetail().GetTradeDate()), "2024/06/05");
    EXPECT_EQ(S(Script("document.getElementById('date').textContent")), "2024/06/05");
    // The date is the local day of the quote date, as the chart reads it:
    // in Taipei a day begins at 16:00 UTC of the day before.
    {
        const std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
        const bool hadTz = std::getenv("TZ") != nullptr;
        setenv("TZ", "Asia/Taipei", 1);
        tzset();
        CStockKey* key = view->GetPane().GetStockKey();
        ASSERT_NE(key, nullptr);
        auto* store = const_cast<qv::SymbolData*>(key->GetData());
        ASSERT_NE(store, nullptr);
        const int quoteDate = key->GetField(3);
        store->SetField(3, 1717516800);   // 2024-06-05 00:00 in Taipei
        EXPECT_EQ(S(view->GetPane().GetTradeDateText()), "2024/06/05");
        store->SetField(3, quoteDate);
        if (hadTz) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
}

TEST_F(TSModule, PictureOfTheSimplifiedEdition) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    ASSERT_NE(Open("SIRQ.TW"), nullptr);
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(PageReady());
    Picture("tsmodule_cn");
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

} // namespace
