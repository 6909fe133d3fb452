// The news area of the K-line chart: how a period is shared between the news
// service and the quote service, the stamps of the rows, and the news panel in
// a chart on the simulated market with a stock manager whose news service
// holds headlines stored by hand (the quote service's news of the symbol comes
// from the simulated exchange).
#include "chart/symbolnewslist.h"
#include "chart/symbolnewspanel.h"
#include "chartwnd_fixture.h"

#include "app/framemgr/framemgr.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stocknewslist.h"
#include "dizi/flatscrollbar.h"
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"
#include "quote/vdapi.h"
#include "resources/ui.h"
#include "win32/encoding.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// ---- period split and stamps --------------------------------------------------------------------------------

TEST(SymbolNewsSplit, PeriodSharedBetweenSources) {
    struct Case {
        const char* date;
        int days;
        const char* oldest;
        const char* serviceStart;
        int serviceDays;
        const char* cageFrom;
        const char* cageTo;
    } cases[] = {
        // The news service holds the last 4 days: the quote service the 6 before them.
        {"20240605", 10, "20240602", "20240601", 6, "20240602", "20240605"},
        // It holds exactly the period: nothing for the quote service.
        {"20240605", 4, "20240601", "", 0, "20240601", "20240605"},
        // It holds more than the period: the period's days only.
        {"20240605", 3, "20240501", "", 0, "20240603", "20240605"},
        // Across the end of February of a leap year.
        {"20240301", 5, "20240228", "20240227", 2, "20240228", "20240301"},
        // Nothing held (or no date): the news service has the query day.
        {"20240605", 5, "", "20240604", 4, "20240605", "20240605"},
        {"20240605", 5, "20240231", "20240604", 4, "20240605", "20240605"},
        // One day asked: all of it from the news service.
        {"20240605", 1, "20240605", "", 0, "20240605", "20240605"},
        // A query date that is not a date is not split.
        {"20241332", 7, "20240602", "20241332", 7, "20241332", "20241332"},
        {"0", 3, "20240602", "0", 3, "0", "0"},
        {"", 3, "20240602", "", 3, "", ""},
    };
    for (const Case& c : cases) {
        const SymbolNewsSplit s = SplitSymbolNewsPeriod(c.date, c.days, c.oldest);
        EXPECT_STREQ(s.serviceStart, c.serviceStart) << c.date << " " << c.days << " " << c.oldest;
        EXPECT_EQ(s.serviceDays, c.serviceDays) << c.date << " " << c.days << " " << c.oldest;
        EXPECT_STREQ(s.cageFrom, c.cageFrom) << c.date << " " << c.days << " " << c.oldest;
        EXPECT_STREQ(s.cageTo, c.cageTo) << c.date << " " << c.days << " " << c.oldest;
    }
}

TEST(SymbolNewsSplit, RowStamps) {
    const char* cases[][3] = {
        {"20240605", "093015", "06/05 09:30"},
        {"240605", "", "06/05 --:--"},
        {"", "1305", "--/-- 13:05"},
        {"2024", "9", "--/-- --:--"},
    };
    for (auto& c : cases) EXPECT_STREQ(SymbolNewsStamp(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// ---- the panel in a chart -------------------------------------------------------------------------------------

constexpr int kDate = 20240605;
constexpr const char* kSymbol = "2317.TW";

void Relay(void*, UINT message, WPARAM kind, LPARAM handle) {
    if (message != WM_QUOTE_NOTIFY) return;
    void* record = nullptr;
    int code = -1;
    if (!VDGetNotify(handle, &record, &code, kind) || code == VDS_INVALID) return;
    RelayToStockMgr(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(record));
}

class SymbolNews : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(CColorSet::LoadPresets(kColorSetResourceId));
        ASSERT_TRUE(colors.SelectPreset(0));
        pane.colors = &colors;
        // The grids count their rows only under a frame of the program.
        frames = new CFrameMgr;
        ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 1100, 900), nullptr, 0));
        framesHwnd = frames->m_hWnd;
        ASSERT_TRUE(holder.CreateEx(0, nullptr, "holder", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        sim::SetQuoteExchange(kDate, kDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&Relay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        mgr = new CStockMgr();
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&holder));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        ASSERT_NE(mgr->GetNewsCage(), nullptr);
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        ASSERT_TRUE(key.Setup(kSymbol));
        VDPump();
        pane.key = &key;
        // The news service's store holds only what a test stores.
        mgr->GetNewsCage()->GetTitleStore().clear();
        NewsProviderRecord provider{};
        ASSERT_TRUE(mgr->GetNewsCage()->GetProvider(0, &provider));
        providerCode = std::string(provider.code, strnlen(provider.code, sizeof provider.code));
    }
    void TearDown() override {
        if (pane.GetSafeHwnd()) pane.DestroyWindow();
        win32ui::PumpPendingMessages();
        g_pStockMgr = nullptr;
        delete mgr;
        key.Reset();
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        VDSetClock(nullptr);
        holder.DestroyWindow();
        if (::IsWindow(framesHwnd)) ::DestroyWindow(framesHwnd);
        win32ui::PumpPendingMessages();
    }

    // `count` headlines about `symbol` on `date`, serials from firstSerial,
    // serial k at 09:00 plus k - 1 minutes (titled `title` when given).
    void StoreHeadlines(int count, const char* symbol, const char* date, int firstSerial = 1,
                        const char* title = nullptr) {
        for (int i = 0; i < count; ++i) {
            QVNewsHeadline r{};
            std::snprintf(r.provider, sizeof r.provider, "%s", providerCode.c_str());
            std::snprintf(r.date, sizeof r.date, "%s", date);
            const int minute = firstSerial - 1 + i;
            char time[16];
            std::snprintf(time, sizeof time, "%02d%02d00", 9 + minute / 60 % 10, minute % 60);
            std::memcpy(r.time, time, 6);
            if (title) std::snprintf(r.title, sizeof r.title, "%s", title);
            else std::snprintf(r.title, sizeof r.title, "頭條 %s %d", symbol, firstSerial + i);
            r.serial = static_cast<int16_t>(firstSerial + i);
            r.codes = new char[19];
            std::memset(r.codes, ' ', 19);
            std::memcpy(r.codes, symbol, std::strlen(symbol));
            r.codeCount = 1;
            ASSERT_TRUE(StoreLoadedHeadline(mgr->GetNewsCage()->GetTitleStore(), 0, r));
        }
    }
    // A chart with the news area on a client of w x h (a day chart by default).
    void CreateChart(int w, int h, int freq = 8) {
        pane.freq = freq;
        pane.settings.newsShown = true;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, w + 40, h + 40), frames, 1));
        chart = new CTAChartWnd;
        ASSERT_TRUE(chart->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, w, h), &pane, 101));
        chart->ApplySettings();
        panel = chart->GetNewsPanel();
        ASSERT_NE(panel, nullptr);
        list = panel->GetList();
        ASSERT_NE(list, nullptr);
    }
    // Paints the list as the screen would (which also sets its hit rectangles).
    void PaintList() {
        CRect client;
        list->GetClientRect(&client);
        list->OnDraw(mem.GetDC(client.Width(), client.Height()));
    }
    void Click(int row, int column) {
        const CRect hit = list->GetHitRect(row, column);
        ASSERT_FALSE(hit.IsRectEmpty()) << "row " << row << " column " << column;
        list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.left + 1, hit.CenterPoint().y));
        list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(hit.left + 1, hit.CenterPoint().y));
    }
    // The oldest day the news service holds, as the list reads it.
    int OldestDay() {
        CString oldest;
        return mgr->GetNewsOldestDate(oldest) ? std::atoi(oldest) : 0;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kDate, 12 * 3600)};
    CFrameMgr* frames = nullptr;
    HWND framesHwnd = nullptr;
    CWnd holder;
    CStockMgr* mgr = nullptr;
    std::string providerCode;
    CTAStockKey key;
    CColorSet colors;
    TestChartPane pane;
    CTAChartWnd* chart = nullptr;
    CSymbolNewsPanel* panel = nullptr;
    CSymbolNewsList* list = nullptr;
    CMemDC mem;
};

int DaysFrom(int a, int b) {
    auto day = [](int d) {
        return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year(d / 10000),
                                                                 std::chrono::month(d / 100 % 100),
                                                                 std::chrono::day(d % 100)});
    };
    return static_cast<int>((day(b) - day(a)).count());
}

// Mode 2: the news service's items first, then the quote service's; row 4
// (counted from 0) is the second item of the quote service and a click on it
// opens that record.
TEST_F(SymbolNews, BothSourcesRowFourOpensSecondServiceItem) {
    // The market index: the simulated exchange has news about it every day.
    const char* index = "TSE.TW";
    StoreHeadlines(3, index, "20240605");
    StoreHeadlines(2, kSymbol, "20240605", 50);   // another symbol's: not listed
    CreateChart(900, 700);
    const int oldest = OldestDay();
    ASSERT_GT(oldest, 0) << "the news service holds days";
    const int days = DaysFrom(oldest, kDate) + 3;   // two days left for the quote service
    panel->SetNewsQuery(index, "20240605", days, SYMBOL_NEWS_BOTH);
    ASSERT_NE(list->GetCageList(), nullptr);
    ASSERT_NE(list->GetServiceList(), nullptr);
    EXPECT_EQ(list->GetSplit().serviceDays, 2);
    EXPECT_EQ(list->GetCageList()->GetCount(), 3);
    ASSERT_EQ(list->GetServiceList()->GetCount(), 2) << "the symbol's two newest items of the quote service";
    ASSERT_EQ(list->GetItemCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->GetItemKind(i), i < 3 ? CSymbolNewsList::kCageItem : CSymbolNewsList::kServiceItem) << i;
    EXPECT_STREQ(list->GetItemStamp(0), "06/05 09:02") << "newest headline first";
    ASSERT_GE(list->RowsThatFit(), 5);
    PaintList();
    Click(4, 2);
    EXPECT_EQ(list->GetSelected(), 4);
    ASSERT_EQ(list->GetOpenedKind(), CSymbolNewsList::kServiceItem);
    EXPECT_TRUE(CStockNewsList::SameHeadline(list->GetOpenedStockNews(), *list->GetServiceList()->GetEntry(1)));
    // A headline row opens the headline.
    Click(1, 1);
    ASSERT_EQ(list->GetOpenedKind(), CSymbolNewsList::kCageItem);
    EXPECT_EQ(list->GetOpenedHeadline().serial, 2);
}

// More rows than a hundred fit: every one of them can be hovered and clicked.
TEST_F(SymbolNews, EveryVisibleRowHasHitRectangles) {
    StoreHeadlines(130, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    ASSERT_EQ(list->GetItemCount(), 130);
    panel->MoveWindow(0, 0, 600, 140 * 20, TRUE);
    ASSERT_GT(list->RowsThatFit(), 120);
    PaintList();
    for (int row : {0, 99, 100, 120, 129}) {
        EXPECT_FALSE(list->GetHitRect(row, 1).IsRectEmpty()) << row;
        EXPECT_FALSE(list->GetHitRect(row, 2).IsRectEmpty()) << row;
    }
    const CRect hit = list->GetHitRect(120, 2);
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(hit.left + 1, hit.CenterPoint().y));
    EXPECT_EQ(list->GetHoverRow(), 120);
    Click(120, 2);
    EXPECT_EQ(list->GetSelected(), 120);
    EXPECT_EQ(list->GetOpenedKind(), CSymbolNewsList::kCageItem);
    // Rows without an item have no hit rectangle.
    EXPECT_TRUE(list->GetHitRect(132, 2).IsRectEmpty());
}

// The oldest day of the stored headlines: that of the provider whose
// headlines reach furthest, on a tie the one whose oldest is newer.
TEST_F(SymbolNews, OldestDateOfTheNewestProvider) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> stored;   // provider, date
        const char* oldest;
    } cases[] = {
        {{}, ""},
        {{{"AA", "20240603"}, {"AA", "20240605"}, {"BB", "20240601"}, {"BB", "20240604"}}, "20240603"},
        {{{"AA", "20240603"}, {"AA", "20240605"}, {"BB", "20240604"}, {"BB", "20240605"}}, "20240604"},
        {{{"BB", "20240528"}, {"AA", "20240602"}, {"AA", "20240530"}}, "20240530"},
    };
    for (const Case& c : cases) {
        NewsTitleStore& store = mgr->GetNewsCage()->GetTitleStore();
        store.clear();
        int serial = 1;
        for (const auto& [provider, date] : c.stored) {
            QVNewsHeadline r{};
            std::snprintf(r.provider, sizeof r.provider, "%s", provider);
            std::snprintf(r.date, sizeof r.date, "%s", date);
            std::memcpy(r.time, "090000", 6);
            std::snprintf(r.title, sizeof r.title, "頭條 %d", serial);
            r.serial = static_cast<int16_t>(serial++);
            ASSERT_TRUE(StoreLoadedHeadline(store, 0, r));
        }
        CString oldest = "x";
        EXPECT_EQ(mgr->GetNewsOldestDate(oldest), *c.oldest != 0) << c.oldest;
        EXPECT_STREQ(oldest, c.oldest);
    }
}

// A query date that is not a date: no split, nothing from the news service,
// nothing breaks.
TEST_F(SymbolNews, InvalidDateIsNotSplit) {
    StoreHeadlines(3, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20241332", 5, SYMBOL_NEWS_BOTH);
    EXPECT_STREQ(list->GetSplit().serviceStart, "20241332");
    EXPECT_EQ(list->GetSplit().serviceDays, 5);
    EXPECT_STREQ(list->GetSplit().cageFrom, "20241332");
    EXPECT_STREQ(list->GetSplit().cageTo, "20241332");
    ASSERT_NE(list->GetCageList(), nullptr);
    EXPECT_EQ(list->GetCageList()->GetCount(), 0);
    PaintList();
    EXPECT_EQ(list->GetSelected(), 0);
}

// The scroll bar shows while the items do not fit; without it the list takes
// the whole panel. Notification 18 without a record changes nothing; 17 says
// whether the list uses the news service.
TEST_F(SymbolNews, ScrollBarAndNotifications) {
    StoreHeadlines(10, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    ASSERT_EQ(list->GetItemCount(), 10);
    const int rowHeight = list->GetRowHeight();
    panel->MoveWindow(0, 0, 400, rowHeight * 4 + 2, TRUE);
    ASSERT_EQ(list->RowsThatFit(), 4);
    EXPECT_TRUE(panel->IsScrollBarShown());
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(panel->GetScrollBar()->GetScrollInfo(&info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 9);
    EXPECT_EQ(info.nPage, 4u);
    CRect r;
    list->GetClientRect(&r);
    EXPECT_EQ(r.Width(), 400 - CSymbolNewsPanel::kScrollWidth);
    // A page down and the bar follows.
    panel->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(list->GetTop(), 4);
    ASSERT_TRUE(panel->GetScrollBar()->GetScrollInfo(&info));
    EXPECT_EQ(info.nPos, 4);
    panel->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(list->GetTop(), 6) << "the last page ends with the last item";
    list->Scroll(CSymbolNewsList::kToPosition, 0);
    panel->MoveWindow(0, 0, 400, rowHeight * 10 + 2, TRUE);
    EXPECT_FALSE(panel->IsScrollBarShown());
    list->GetClientRect(&r);
    EXPECT_EQ(r.Width(), 400);

    EXPECT_FALSE(panel->OnNewsNotify(VDS_NEWS_HEADLINE, nullptr));
    EXPECT_EQ(list->GetItemCount(), 10);
    EXPECT_TRUE(panel->OnNewsNotify(VDS_NEWS_DAYS, nullptr));
    // A new headline of the symbol arrives in the store and is announced.
    StoreHeadlines(1, kSymbol, "20240605", 11);
    QVNewsNotify n{};
    std::snprintf(n.provider, sizeof n.provider, "%s", providerCode.c_str());
    std::snprintf(n.date, sizeof n.date, "20240605");
    n.firstSerial = 11;
    n.count = 1;
    EXPECT_TRUE(panel->OnNewsNotify(VDS_NEWS_HEADLINE, &n));
    EXPECT_EQ(list->GetItemCount(), 11);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_SERVICE);
    EXPECT_FALSE(panel->OnNewsNotify(VDS_NEWS_DAYS, nullptr)) << "the quote service's news only";
}

// A row's tip is its stamp, two blanks and its title, cut at 80 characters
// and never inside one.
TEST_F(SymbolNews, TipsKeepWholeCharacters) {
    std::string chinese;
    for (int i = 0; i < 40; ++i) chinese += "漲";
    const std::string latin(120, 'x');
    StoreHeadlines(1, kSymbol, "20240605", 1, chinese.c_str());
    StoreHeadlines(1, kSymbol, "20240605", 2, latin.c_str());
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    ASSERT_EQ(list->GetItemCount(), 2);
    // Newest first: the latin title, then the Chinese one, which fits whole.
    EXPECT_EQ(std::string(list->GetItemTip(1).GetString()), "06/05 09:00  " + chinese);
    const std::string tip = list->GetItemTip(0).GetString();
    EXPECT_EQ(tip, "06/05 09:01  " + latin.substr(0, 80 - 13));
    // The tip asks the list for the text of the hovered row.
    PaintList();
    const CRect title = list->GetHitRect(1, 2);
    ASSERT_FALSE(title.IsRectEmpty());
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.left + 2, title.CenterPoint().y));
    ASSERT_EQ(list->GetHoverRow(), 1);
    NMTTDISPINFOA ask{};
    ask.hdr.hwndFrom = list->GetSafeHwnd();
    ask.hdr.idFrom = 1;
    ask.hdr.code = TTN_NEEDTEXTA;
    list->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&ask));
    ASSERT_NE(ask.lpszText, nullptr);
    EXPECT_EQ(std::string(ask.lpszText), "06/05 09:00  " + chinese);
    NMTTDISPINFOW wide{};
    wide.hdr = ask.hdr;
    wide.hdr.code = TTN_NEEDTEXTW;
    list->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(win32::Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.szText))), "06/05 09:00  " + chinese);
}

// A query of one source always asks that source; its flag only makes an
// answer of the same count replace the list it has.
TEST_F(SymbolNews, OneSourceQueryAlwaysAsksItsSource) {
    StoreHeadlines(4, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    ASSERT_EQ(list->GetItemCount(), 4);
    CNewsTitleList* first = list->GetCageList();
    EXPECT_TRUE(list->SetQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE, FALSE, FALSE));
    EXPECT_EQ(list->GetCageList(), first) << "the same headlines: the list stays";
    // The quote service's notification re-runs the query with its own flag:
    // the news service is asked all the same and the new headlines show.
    StoreHeadlines(2, kSymbol, "20240605", 5);
    EXPECT_TRUE(panel->OnNewsNotify(VDS_STOCK_NEWS, nullptr));
    EXPECT_EQ(list->GetItemCount(), 6);
}

// Printed into a DC whose origin is the panel's place, the scroll bar lands
// beside the list there, not at the DC's corner.
TEST_F(SymbolNews, PrintPutsTheScrollBarBesideTheList) {
    StoreHeadlines(10, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    panel->MoveWindow(0, 0, 400, list->GetRowHeight() * 4 + 2, TRUE);
    ASSERT_TRUE(panel->IsScrollBarShown());
    const COLORREF mark = RGB(1, 2, 3);
    CDC* dc = mem.GetDC(700, 400);
    dc->FillSolidRect(0, 0, 700, 400, mark);
    const CPoint org(200, 150);
    dc->SetViewportOrg(org);
    panel->Print(dc, 1);
    dc->SetViewportOrg(0, 0);
    const int x = 400 - CSymbolNewsPanel::kScrollWidth / 2, y = 8;
    EXPECT_EQ(dc->GetPixel(x, y), mark) << "nothing at the DC's corner";
    EXPECT_NE(dc->GetPixel(org.x + x, org.y + y), mark) << "the bar at the panel's place";
    EXPECT_NE(dc->GetPixel(org.x + 100, org.y + y), mark) << "the list at the panel's place";
}

// Keys reach the list through the chart: Down moves the selection, Enter
// opens it; the same query again keeps the selected item.
TEST_F(SymbolNews, KeysAndSameQueryKeepSelection) {
    StoreHeadlines(6, kSymbol, "20240605");
    CreateChart(900, 700);
    panel->SetNewsQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE);
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_TRUE(chart->OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_TRUE(chart->OnKeyDown(VK_DOWN, 1, 0));
    EXPECT_EQ(list->GetSelected(), 2);
    chart->OnKeyDown(VK_RETURN, 1, 0);
    ASSERT_EQ(list->GetOpenedKind(), CSymbolNewsList::kCageItem);
    EXPECT_EQ(list->GetOpenedHeadline().serial, 4) << "newest first: the third row is serial 4";
    // A newer headline arrives; the same query keeps the selected headline.
    StoreHeadlines(1, kSymbol, "20240605", 7);
    list->SetQuery(kSymbol, "20240605", 1, SYMBOL_NEWS_CAGE, TRUE, FALSE);
    EXPECT_EQ(list->GetItemCount(), 7);
    EXPECT_EQ(list->GetSelected(), 3);
    EXPECT_TRUE(chart->OnKeyDown(VK_UP, 1, 0));
    EXPECT_EQ(list->GetSelected(), 2);
    // Another day: back to the first row.
    list->SetQuery(kSymbol, "20240604", 2, SYMBOL_NEWS_CAGE, TRUE, FALSE);
    EXPECT_EQ(list->GetSelected(), 0);
}

// The chart places its panel over the news area and asks for the news of its
// symbol; the picture shows the chart with the news area filled.
TEST_F(SymbolNews, ChartNewsAreaFilled) {
    StoreHeadlines(8, kSymbol, "20240605");
    StoreHeadlines(3, kSymbol, "20240604", 20);
    CreateChart(900, 640);
    auto shown = [](CWnd* w) { return (w->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_EQ(panel->GetDlgCtrlID(), static_cast<int>(CTAChartWnd::kNewsPanelId));
    const RECT news = chart->GetNewsRect();
    ASSERT_FALSE(IsRectEmpty(&news));
    CRect placed;
    panel->GetWindowRect(&placed);
    chart->ScreenToClient(&placed);
    EXPECT_EQ(placed, CRect(news.left + 2, news.top + 2, news.right - 2, news.bottom - 2));
    EXPECT_TRUE(shown(panel));
    EXPECT_STREQ(panel->GetQuerySymbol(), kSymbol);
    EXPECT_GE(panel->GetQueryCount(), 1);
    EXPECT_GT(list->GetItemCount(), 0);
    // The chart's image copy holds the rows.
    RECT client{};
    chart->GetClientRect(&client);
    CDC* dc = mem.GetDC(client.right, client.bottom);
    chart->PrintToDC(dc, 1);
    CRect listRect;
    list->GetClientRect(&listRect);
    const int y = placed.top + list->GetRowHeight() / 2;
    EXPECT_EQ(dc->GetPixel(placed.left + listRect.right - 3, y), colors.GetColor(58)) << "first row shaded as an even row";
    EXPECT_EQ(dc->GetPixel(placed.left + listRect.right - 3, y + list->GetRowHeight()), colors.GetColor(20));
    // Hidden news area: no panel.
    pane.settings.newsShown = false;
    chart->OnSettingsChanged(&pane.settings, &pane.settings, 0);
    EXPECT_FALSE(shown(panel));
    pane.settings.newsShown = true;
    chart->OnSettingsChanged(&pane.settings, &pane.settings, 0);
    EXPECT_TRUE(shown(panel));

    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        frames->ShowWindow(SW_SHOW);
        chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(chart->GetSafeHwnd(), (std::string(dir) + "/chart_news.png").c_str()));
    }
}

} // namespace
