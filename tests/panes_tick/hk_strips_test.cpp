// The one-line strips of the Hong Kong module view: the credit-rate strip of
// the page (kind 7) and the two index lines of the view's title strip, on
// the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/tickhkstrips.h"
#include "qvstock/qvstock.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stocklist.h"
#include "qvsymbol/qvsymbol.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace ticktest;

namespace {

std::string StripStr(const CString& s) { return s.GetString(); }

TEST(HKCreditRate, DatesValuesAndFonts) {
    struct Date {
        int date;
        const char* text;
    } dates[] = {{20261218, "2026/12/18"}, {2026121, ""}, {0, ""}, {-20261218, ""}, {120261218, ""}};
    for (const Date& d : dates) EXPECT_EQ(StripStr(CTickCreditRateWnd::FormatRecordDate(d.date)), d.text) << d.date;
    EXPECT_EQ(CTickCreditRateWnd::ShownValueCount(3), 2) << "A, B and C show A and B";
    EXPECT_EQ(CTickCreditRateWnd::ShownValueCount(2), 2);
    struct Value {
        const char* text;
        bool digits;
    } values[] = {{"12", true}, {"0", false}, {"abc", false}, {"70%", true}};
    for (const Value& v : values) EXPECT_EQ(CTickCreditRateWnd::IsDigitValue(v.text), v.digits) << v.text;
}

class HKStrips : public TickPaneFixture {
protected:
    CHKModuleViewWnd* ShowView(const char* symbol) {
        auto* child = dynamic_cast<CTickHKWnd*>(ShowSubKind(symbol, CTickHKWnd::kKind, 1));
        if (!child) return nullptr;
        host.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        return child->GetModuleView();
    }
    void Run(CHKPageWnd& page, int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }
    void Picture(CWnd* w, const char* name) {
        w->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
};

// The stock's lenders share the latest date: the strip starts on the first
// record and then takes them in turn on the page's rotation.
TEST_F(HKStrips, CreditRateStripRotatesTheLatestRecords) {
    CHKModuleViewWnd* view = ShowView("0005.HK");
    ASSERT_NE(view, nullptr);
    CHKPageWnd& page = view->GetPage();
    Run(page, 10);
    auto* strip = dynamic_cast<CTickCreditRateWnd*>(page.GetChild(7));
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->GetSafeHwnd());
    ASSERT_EQ(strip->RebuildRecords(), 2);
    ASSERT_EQ(strip->GetRotation().size(), 2u);
    EXPECT_EQ(strip->GetCurrentRecord(), 0);
    const CStringArray* first = strip->GetRecord(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSize(), 3);
    EXPECT_EQ(StripStr(strip->GetLatestDate()), std::to_string(strip->GetRecordDate(1)));
    EXPECT_EQ(StripStr(CTickCreditRateWnd::FormatRecordDate(strip->GetRecordDate(0))).size(), 10u);
    for (int want : {0, 1, 0}) {
        strip->OnSlowRefresh();
        EXPECT_EQ(strip->GetCurrentRecord(), want);
    }
    EXPECT_EQ(strip->GetRecord(2), nullptr);
    Picture(strip, "hk_credit_rate.png");
}

// The title strip's index lines: the market-wide Hong Kong indexes, the
// Hang Seng ones of all the market's indexes (string 42157 in their name)
// and the indexes the stock belongs to, one menu item a position.
TEST_F(HKStrips, IndexLinesOfTheTitleStrip) {
    // the lists come from the program's stock manager
    struct Manager {
        CWnd notify;
        CStockMgr mgr;
        ~Manager() { g_pStockMgr = nullptr; }
    } stocks;
    stocks.mgr.SetUserDataFolder(home.path().string().c_str());
    ASSERT_TRUE(stocks.mgr.Init());
    ASSERT_TRUE(stocks.notify.CreateEx(0, AfxRegisterWndClass(0), "stocks", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(stocks.mgr.CreateNotifyWnd(&stocks.notify));
    g_pStockMgr = &stocks.mgr;
    CHKModuleViewWnd* view = ShowView("0700.HK");
    ASSERT_NE(view, nullptr);
    Run(view->GetPage(), 10);
    CTickIndexWnd* stock = view->GetIndexWnd(0);
    CTickIndexWnd* industry = view->GetIndexWnd(1);
    ASSERT_NE(stock, nullptr);
    ASSERT_NE(industry, nullptr);
    EXPECT_NE(dynamic_cast<CTickStockIndexWnd*>(stock), nullptr);
    EXPECT_NE(dynamic_cast<CTickIndustryWnd*>(industry), nullptr);
    CRect client, a, b;
    view->GetClientRect(&client);
    stock->GetWindowRect(&a);
    industry->GetWindowRect(&b);
    view->ScreenToClient(&a);
    view->ScreenToClient(&b);
    EXPECT_EQ(a, CRect(client.Width() / 4, 0, 2 * (client.Width() / 4), view->GetTitleHeight()));
    EXPECT_EQ(b, CRect(2 * (client.Width() / 4), 0, client.Width(), view->GetTitleHeight()));

    // The menu button shows another picture while the mouse is over it.
    CWnd* button = stock->GetMenuButton();
    ASSERT_TRUE(button && button->GetSafeHwnd());
    const auto dir = home.path() / "button";
    std::filesystem::create_directories(dir);
    const std::string plain = (dir / "plain.png").string(), hover = (dir / "hover.png").string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(button->GetSafeHwnd(), plain.c_str()));
    button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(win32ui::RenderWindowToPng(button->GetSafeHwnd(), hover.c_str()));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_NE(bytes(plain), bytes(hover)) << "bitmap 9565 while the mouse is over the button";
    button->SendMessage(WM_MOUSELEAVE, 0, 0);

    ASSERT_TRUE(stock->ReloadSources());
    auto ids = [](CTickIndexWnd* w) {
        std::string out;
        for (int p = 0; p < w->GetItemCount(); ++p)
            if (CStockKey* key = w->GetIndexKey(p)) out += StripStr(key->GetID()) + " ";
        return out;
    };
    EXPECT_EQ(stock->GetGroupCount(), 2);
    EXPECT_EQ(stock->GetFilteredCount(), 3) << "the GEM index is no Hang Seng index";
    EXPECT_EQ(stock->GetRelatedCount(), 3);
    EXPECT_EQ(ids(stock), "HSI.HK GEM.HK HSI.HK HSCEI.HK HSTECH.HK HSI.HK HSCEI.HK HSTECH.HK ");

    // the industry line starts past the items: the first item, position 0
    EXPECT_EQ(industry->GetIndexKey(CTickIndustryWnd::kFirstPosition), industry->GetIndexKey(0));
    EXPECT_EQ(industry->GetPosition(), 0);

    CMenu menu;
    ASSERT_TRUE(stock->BuildMenu(menu));
    ASSERT_EQ(menu.GetMenuItemCount(), stock->GetItemCount());
    CString name, want;
    menu.GetMenuString(1, name, MF_BYPOSITION);
    stock->GetIndexKey(1)->GetFieldString(2, want, 0);
    EXPECT_EQ(StripStr(name), StripStr(want));
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuItemID(stock->GetItemCount() - 1),
              CTickIndexWnd::kFirstIndexCmd + static_cast<UINT>(stock->GetItemCount() - 1));
    // choosing items: one in the related part comes back to 19 after a
    // symbol change, one before it stays; past the 90th nothing is chosen
    struct Choice {
        int position;
        int afterSymbolChange;
    } choices[] = {{6, CTickIndustryWnd::kFirstPosition}, {4, 4}, {1, 1}};
    for (const Choice& c : choices) {
        stock->SendMessage(WM_COMMAND, CTickIndexWnd::kFirstIndexCmd + static_cast<UINT>(c.position), 0);
        EXPECT_EQ(stock->GetPosition(), c.position);
        stock->OnSymbolChanged();
        EXPECT_EQ(stock->GetPosition(), c.afterSymbolChange) << c.position;
    }
    stock->OnSelectIndex(CTickIndexWnd::kLastIndexCmd + 1);
    EXPECT_EQ(stock->GetPosition(), 1);

    // a stock of fewer indexes: its related part shrinks with the symbol
    view->SendMessage(0x601, reinterpret_cast<WPARAM>("0005.HK"), 0);
    EXPECT_EQ(stock->GetRelatedCount(), 1);
    EXPECT_EQ(StripStr(stock->GetIndexKey(5)->GetID()), "HSI.HK");
    Run(view->GetPage(), 10);
    CString price;
    stock->GetIndexKey(0)->GetFieldString(48, price, 0);
    EXPECT_FALSE(price.IsEmpty()) << "the index line's quotes are subscribed";
    Picture(view, "hk_view_title_strip.png");
    // a Taiwan stock hides the lines with the page
    view->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(stock->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_EQ(industry->GetStyle() & WS_VISIBLE, 0u);
}

} // namespace
