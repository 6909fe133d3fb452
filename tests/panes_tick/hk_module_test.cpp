// The Hong Kong module view: tick kind 38 hosting it, the Hong Kong page's
// layout, children and tab state, the tab container, and the helpers of the
// page's market windows, on the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/tickhkmodules.h"
#include "panes/tick/pane/ticknotoolchild.h"
#include "common/paint/quotetablemodel.h"
#include "panes/tick/related/tickrelatedwnd.h"
#include "panes/tick/hk/tickhkstrips.h"
#include <cstring>
#include "common/paint/fontmgr.h"

#include "dizi/qvcolortabctrl.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

std::string ModuleStr(const CString& s) { return s.GetString(); }

TEST(HKView, AddressPartsOfModuleAddresses) {
    struct Case {
        const char* query;
        const char* symbol;
        const char* plain;
    } cases[] = {
        {"0005.HK", "0005.HK", "0005.HK"},
        {"0005.HK|1,TSE", "0005.HK", "0005.HK"},
        {"X;PG,0700.HK|2,G1", "0700.HK", "X;PG,0700.HK"},
        {"0005.HK;SetSymbolToDoc", "0005.HK", "0005.HK"},
        {"0005.HK|2,HK;SetSymbolToDoc", "0005.HK", "0005.HK"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ModuleStr(hkview::DocSymbol(c.query)), c.symbol);
        EXPECT_EQ(ModuleStr(hkview::DocSymbolPlain(c.query)), c.plain);
    }
    EXPECT_EQ(ModuleStr(hkview::DocListID("module://16?0005.HK|1,TSE")), "1,TSE");
    EXPECT_EQ(ModuleStr(hkview::DocListID("module://16?0005.HK")), "") << "no list without a bar";
    EXPECT_EQ(ModuleStr(hkview::DocListID("module://16?0005.HK|")), "") << "nor with a bar at the end";
    EXPECT_EQ(ModuleStr(hkview::DocListID("module://16?a;PG,0005.HK|1")), ";PG,0005.HK|1");
    EXPECT_EQ(ModuleStr(hkview::DocListID("module://16?0005.HK|2,HK;SetSymbolToDoc")), "2,HK")
        << "the follow mark is no part of the list";
}

TEST(HKView, StepsWrapAndPrintScale) {
    EXPECT_EQ(hkview::WrapIndex(5, 5), 0) << "past the last: the first";
    EXPECT_EQ(hkview::WrapIndex(-1, 5), 4) << "before the first: the last";
    EXPECT_EQ(hkview::WrapIndex(2, 5), 2);
    // A 600 x 400 view on a 4800 x 6800 device: 6800 / 400 > 4800 / 600.
    EXPECT_EQ(hkview::PrintScale(4800, 6800, 600, 400), 7);
    EXPECT_EQ(hkview::PrintScale(100, 100, 600, 400), 1) << "never below 1";
}

TEST(HKPage, LayoutSixRectangles) {
    const auto r = CHKPageWnd::LayoutSixRects(800, 600, 18);
    const CRect want[] = {{0, 0, 200, 464},     {0, 464, 200, 531},   {200, 0, 400, 132},   {200, 132, 400, 185},
                          {200, 185, 400, 344}, {200, 344, 400, 531}, {400, 0, 800, 24},    {400, 24, 800, 283},
                          {400, 283, 800, 531}, {0, 531, 800, 600}};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(r[static_cast<size_t>(k)], want[k]);
    }
    // Too low for the strip of kind 7: it has no height, kind 10 starts at 0.
    const auto low = CHKPageWnd::LayoutSixRects(800, 60, 18);
    EXPECT_EQ(low[6].Height(), 0);
    EXPECT_EQ(low[9].top, 0);
}

TEST(HKPage, TabStateText) {
    auto one = CHKPageWnd::ParseTabState("1;8,3#");
    EXPECT_EQ(one, (std::map<int, int>{{8, 3}}));
    auto two = CHKPageWnd::ParseTabState("2;5,1#8,0#");
    EXPECT_EQ(two, (std::map<int, int>{{5, 1}, {8, 0}}));
    EXPECT_TRUE(CHKPageWnd::ParseTabState("").empty());
    EXPECT_TRUE(CHKPageWnd::ParseTabState("0;5,1#").empty()) << "a count of 0 ends it";
    EXPECT_EQ(CHKPageWnd::ParseTabState("3;5,1#"), (std::map<int, int>{{5, 1}})) << "stops where the items end";
}

TEST(HKModules, TextAndScrollRules) {
    EXPECT_EQ(ModuleStr(hkmodule::CutSeconds("09:30:15")), "09:30");
    EXPECT_EQ(ModuleStr(hkmodule::CutSeconds("9:30:15")), "9:30:15");
    EXPECT_EQ(hkmodule::ColumnGap(100, 100, 0, 4), 1) << "0 or below becomes 1";
    EXPECT_EQ(hkmodule::ColumnGap(400, 130, 0, 4), 70) << "90 becomes 70";
    EXPECT_EQ(hkmodule::ColumnGap(190, 100, 0, 4), 30);
    struct Case {
        int first;
        UINT code;
        int want;
    } cases[] = {{11, SB_LINEDOWN, 12}, {5, SB_PAGEDOWN, 12}, {0, SB_LINEUP, 0}, {12, SB_PAGEUP, 2}, {3, SB_LINEUP, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(hkmodule::ScrollFirstRow(c.first, 10, c.code, 0), c.want);
    }
    EXPECT_EQ(ModuleStr(hkmodule::RatioText(0.35, "0.35")), "3500.0" + ModuleStr(CStrUtil::LoadResourceString(39103)));
    EXPECT_EQ(ModuleStr(hkmodule::RatioText(12, "12")), "12" + ModuleStr(CStrUtil::LoadResourceString(39101)));
    double avg = 0;
    // Today not yet in the history: today's price and the first nine closes.
    ASSERT_TRUE(hkmodule::AverageClose({10, 10, 10, 10, 10, 10, 10, 10, 10, 99}, 10, 20, true, avg));
    EXPECT_DOUBLE_EQ(avg, 11.0);
    ASSERT_TRUE(hkmodule::AverageClose({10, 10, 10, 10, 10, 10, 10, 10, 10, 30}, 10, 20, false, avg));
    EXPECT_DOUBLE_EQ(avg, 12.0);
    EXPECT_FALSE(hkmodule::AverageClose({10, 10}, 10, 20, false, avg)) << "too short a history";
    CString a, b;
    CTickQuoteHKModuleWnd::RatioTexts("45.20%", true, a, b);
    EXPECT_EQ(ModuleStr(a), "54.80%");
    EXPECT_EQ(ModuleStr(b), "45.20%");
    CTickQuoteHKModuleWnd::RatioTexts("--", true, a, b);
    EXPECT_EQ(ModuleStr(a), "0.00%");
}

TEST(HKModules, InformationPageTextsCutIntoTwoFields) {
    const std::string a19 = "ABCDEFGHIJKLMNOPQRS", b19 = "  Hang Seng Bank   ", blanks(19, ' ');
    struct Case {
        std::string text;
        bool ok;
        const char* f0;
        const char* f1;
    } cases[] = {
        {std::string(38, 'x'), false, "", ""},
        {a19 + b19 + "XY", true, "ABCDEFGHIJKLMNOPQRS", "Hang Seng Bank"},
        {a19 + a19 + a19 + "more", true, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS"},
        {blanks + a19 + "Z", true, "", "ABCDEFGHIJKLMNOPQRS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTickSymbolInfoWnd::Entry e;
        EXPECT_EQ(CTickSymbolInfoWnd::CutFields(c.text.c_str(), e) != FALSE, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(ModuleStr(e.fields[0]), c.f0);
        EXPECT_EQ(ModuleStr(e.fields[1]), c.f1);
    }
}

class HKModule : public TickPaneFixture {
protected:
    CTickHKWnd* ShowHK(const char* symbol) {
        auto* child = dynamic_cast<CTickHKWnd*>(ShowSubKind(symbol, CTickHKWnd::kKind, 1));
        if (!child) return nullptr;
        host.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        return child;
    }
    // Shown by its own style (the test frame's layout may hide the pane
    // itself, which the picture does not need).
    static bool Shown(CWnd* w) { return w && w->GetSafeHwnd() && (w->GetStyle() & WS_VISIBLE) != 0; }
    // The market's notifications reach the page as its own registration
    // brings them in the program.
    void RunBoth(CHKPageWnd& page, int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed) {
            pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
            page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
        }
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

TEST_F(HKModule, KindThirtyEightShowsTheHongKongPageOfThePanesSymbol) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKModuleViewWnd* view = child->GetModuleView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetSafeHwnd());
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(CHKModuleViewWnd::kHostedId));
    CHKPageWnd& page = view->GetPage();
    ASSERT_NE(page.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(page.GetStockKey()->GetID()), "0005.HK");
    EXPECT_TRUE(view->IsHongKongSymbolShown());
    EXPECT_TRUE(Shown(&page));
    RunBoth(page, 30);
    // Every child of the page that exists has a window inside the page.
    for (int kind : {1, 2, 3, 4, 6, 9, 10}) {
        SCOPED_TRACE(kind);
        CTickChildWnd* c = page.GetChild(kind);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->GetSafeHwnd());
        CRect r;
        c->GetWindowRect(&r);
        EXPECT_GT(r.Width(), 0);
    }
    auto* info = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page.GetChild(1));
    ASSERT_NE(info, nullptr);
    info->RebuildRows();
    ASSERT_NE(info->GetRow(0), nullptr);
    CString price;
    page.GetStockKey()->GetFieldString(48, price, 0);
    EXPECT_EQ(ModuleStr(info->GetRow(0)->text), ModuleStr(price));
    EXPECT_EQ(ModuleStr(info->GetRow(20)->text), ModuleStr(page.GetStockKey()->GetCurrency()));
    // The information lines of the stock's pages.
    auto* lines = dynamic_cast<CTickSymbolInfoWnd*>(page.GetChild(2));
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->GetEntries().empty());
    // The page's tab state names both containers.
    EXPECT_EQ(ModuleStr(page.GetTabStateText()).substr(0, 2), "2;");
    Picture(pane, "tick_kind38_hk.png");

    // Another Hong Kong stock from the pane follows into the view.
    pane->SetSymbol("0700.HK", TRUE, TRUE);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    ASSERT_NE(page.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(page.GetStockKey()->GetID()), "0700.HK");
}

// A click in a module without drawing tools is meant for the drawing tool of
// the tick pane that hosts the whole Hong Kong view, not the page's; a tool-
// less child outside any tick pane does nothing at all.
TEST_F(HKModule, AClickInAToolLessModuleGoesToTheOuterTickPane) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    auto* info = dynamic_cast<CTickNoToolChildWnd*>(page.GetChild(1));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindHostTickPane(nullptr), &page);
    EXPECT_EQ(CTickNoToolChildWnd::ToolCancelPane(&page), pane);
    EXPECT_EQ(CTickNoToolChildWnd::ToolCancelPane(pane), pane) << "a tick pane not in a view keeps itself";
    info->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    info->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    CWnd box;
    ASSERT_TRUE(box.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 100, 60), nullptr, 0));
    auto* lone = new CTickNoToolChildWnd;
    ASSERT_TRUE(lone->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 30), &box, 1));
    EXPECT_EQ(lone->FindHostTickPane(nullptr), nullptr);
    EXPECT_EQ(CTickNoToolChildWnd::ToolCancelPane(nullptr), nullptr);
    lone->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    lone->DestroyWindow();
    delete lone;
    box.DestroyWindow();
}

TEST_F(HKModule, ANonHongKongSymbolShowsTheNoticeInPlaceOfThePage) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKModuleViewWnd* view = child->GetModuleView();
    ASSERT_NE(view, nullptr);
    view->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_FALSE(view->IsHongKongSymbolShown());
    EXPECT_FALSE(Shown(&view->GetPage()));
    Picture(view, "tick_kind38_not_hk.png");
}

// A code typed into the view is a quick code of its page: it never becomes
// the view's symbol.
TEST_F(HKModule, TypedQuickCodesGoToThePageAndLeaveTheSymbol) {
    std::vector<std::string> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> responder{qvSetMessageResponder,
                                                                sorvik::test::Answer(IDOK, &boxes)};
    const int keys = g_pSysParam->GetKeyBoardType();
    g_pSysParam->SetKeyBoardType(0);
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKModuleViewWnd* view = child->GetModuleView();
    ASSERT_NE(view, nullptr);
    CHKPageWnd& page = view->GetPage();
    EXPECT_FALSE(view->OnSymbolEntry("*00", FALSE)) << "no such code";
    EXPECT_TRUE(view->OnSymbolEntry("*42", FALSE)) << "a child kind's code is the page's";
    ASSERT_NE(page.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(page.GetStockKey()->GetID()), "0005.HK");
    CString shown;
    EXPECT_TRUE(view->GetSymbolText(shown));
    EXPECT_EQ(ModuleStr(shown), "0005.HK");
    EXPECT_TRUE(view->IsHongKongSymbolShown());
    g_pSysParam->SetKeyBoardType(keys);
}

// The stored data the page's windows ask for comes back as stored-data
// notices; reading it asks for nothing more, so the notices die down.
TEST_F(HKModule, StoredDataNoticesDieDownOnceAnswered) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->SelectPage(1));
    RunBoth(page, 2);
    size_t notices = 0;
    for (int second = 0; second < 3; ++second) {
        RunBoth(page, 1);
        for (const auto& notice : relayed) notices += notice.first == VDS_DB_DATA ? 1 : 0;
    }
    EXPECT_EQ(notices, 0u);
    // A reload asks once, and its answers end there too.
    page.Refresh();
    RunBoth(page, 1);
    notices = 0;
    RunBoth(page, 1);
    for (const auto& notice : relayed) notices += notice.first == VDS_DB_DATA ? 1 : 0;
    EXPECT_EQ(notices, 0u);
    auto* info = dynamic_cast<CTickQuoteHKModule_1Wnd*>(page.GetChild(1));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->GetRow(11), nullptr);
    EXPECT_NE(ModuleStr(info->GetRow(11)->text), "--") << "the 10-day average from the history held";
}

// Every Hong Kong page paints through one shared off-screen context, which
// grows to the largest size asked for; the page's own gaps show colour 20.
TEST_F(HKModule, PagesShareOneOffScreenContext) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    CHKPageWnd other;
    CDC* first = page.GetPageMemDC(300, 200, TRUE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(other.GetPageMemDC(100, 50, TRUE), first) << "one context for all pages";
    EXPECT_EQ(page.GetPageMemDC(0, 0, TRUE), nullptr) << "nothing for an empty size";
    CRect client;
    page.GetClientRect(&client);
    CDC* mem = page.GetPageMemDC(client.Width(), client.Height(), TRUE);
    ASSERT_NE(mem, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    ASSERT_NE(GetColorSetOfWnd(&page)->GetColor(20), marker);
    mem->FillSolidRect(&client, marker);
    page.InvalidateRect(nullptr, TRUE);
    page.UpdateWindow();
    // The page's paint went through the shared context.
    EXPECT_EQ(mem->GetPixel(client.Width() / 2, client.Height() / 2), GetColorSetOfWnd(&page)->GetColor(20));
}

TEST_F(HKModule, TabContainerSwitchesPagesAndDropsItsStripWhenTooLow) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetChild(6));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->GetStrip()->GetSafeHwnd());
    EXPECT_EQ(tabs->GetStrip()->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetCurrentPage(), 1) << "the second tab when no state says otherwise";
    EXPECT_TRUE(tabs->SelectPage(0));
    ASSERT_NE(tabs->GetPage(0), nullptr);
    EXPECT_TRUE(Shown(tabs->GetPage(0)));
    EXPECT_FALSE(Shown(tabs->GetPage(1)));
    EXPECT_FALSE(tabs->SelectPage(7)) << "outside 0..3";
    EXPECT_EQ(tabs->GetCurrentPage(), 0);
    // 30 pixels high: the page from y 1 to 9, the strip from 9 to 29.
    tabs->MoveWindow(0, 0, 200, 30, TRUE);
    CRect strip, shown;
    tabs->GetStrip()->GetWindowRect(&strip);
    tabs->ScreenToClient(&strip);
    tabs->GetPage(0)->GetWindowRect(&shown);
    tabs->ScreenToClient(&shown);
    EXPECT_EQ(strip, CRect(1, 9, 199, 29));
    EXPECT_EQ(shown, CRect(1, 1, 199, 9));
    // 20 pixels: the strip and the pages go; they come back at 60.
    tabs->MoveWindow(0, 0, 200, 20, TRUE);
    EXPECT_FALSE(tabs->GetStrip()->GetSafeHwnd());
    EXPECT_EQ(tabs->GetPage(0), nullptr);
    tabs->MoveWindow(0, 0, 200, 60, TRUE);
    EXPECT_TRUE(tabs->GetStrip()->GetSafeHwnd());
    ASSERT_NE(tabs->GetPage(0), nullptr);
    EXPECT_TRUE(Shown(tabs->GetPage(0)));
    // The drawn-objects broadcast changes nothing in a module.
    EXPECT_EQ(tabs->GetPage(0)->SendMessage(0x607, 0, 0), 0);

    // A page without a tab (negative caption id) can still be the start page.
    CTabContainerWnd extra;
    extra.SetParentPane(&page);
    extra.SetPageClasses(RUNTIME_CLASS(CTickRSInfoHKModuleWnd), RUNTIME_CLASS(CTickHKModulePVHTableWnd1), nullptr,
                         nullptr);
    extra.SetPageCaptions(39056, -1, -1, -1);
    extra.SetStartPage(1);
    ASSERT_TRUE(extra.EnsureCreated(&page, 40));
    extra.MoveWindow(0, 0, 200, 100, TRUE);
    ASSERT_TRUE(extra.GetStrip()->GetSafeHwnd());
    EXPECT_EQ(extra.GetStrip()->GetTabCount(), 1);
    EXPECT_EQ(extra.GetCurrentPage(), 1);
    EXPECT_TRUE(Shown(extra.GetPage(1)));
    EXPECT_FALSE(Shown(extra.GetPage(0)));
    extra.SetStartPage(0);
    EXPECT_EQ(extra.GetCurrentPage(), 1) << "once the strip is there the start page is set";
    extra.DestroyWindow();
}

// A container page that counts the page's refresh ticks.
class CRefreshCountingPage : public CTickNoToolChildWnd {
    DECLARE_DYNCREATE(CRefreshCountingPage)
public:
    void OnSlowRefresh() override { ++slow; }
    void OnFastRefresh() override { ++fast; }
    int slow = 0;
    int fast = 0;
};
IMPLEMENT_DYNCREATE(CRefreshCountingPage, CTickNoToolChildWnd)

// Both refresh ticks reach the shown page only.
TEST_F(HKModule, TheTabContainerPassesBothRefreshTicksToItsShownPage) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    CTabContainerWnd tabs;
    tabs.SetParentPane(&page);
    tabs.SetPageClasses(RUNTIME_CLASS(CRefreshCountingPage), RUNTIME_CLASS(CRefreshCountingPage), nullptr, nullptr);
    tabs.SetPageCaptions(39056, 39071, -1, -1);
    tabs.SetStartPage(0);
    ASSERT_TRUE(tabs.EnsureCreated(&page, 41));
    tabs.MoveWindow(0, 0, 200, 100, TRUE);
    auto* shown = dynamic_cast<CRefreshCountingPage*>(tabs.GetPage(0));
    ASSERT_NE(shown, nullptr);
    tabs.OnSlowRefresh();
    tabs.OnFastRefresh();
    EXPECT_EQ(shown->slow, 1);
    EXPECT_EQ(shown->fast, 1);
    ASSERT_TRUE(tabs.SelectPage(1));
    tabs.OnSlowRefresh();
    EXPECT_EQ(shown->slow, 1) << "a hidden page is left alone";
    auto* second = dynamic_cast<CRefreshCountingPage*>(tabs.GetPage(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->slow, 1);
    tabs.DestroyWindow();
}

// The chart container's first two tabs: the page symbol's related
// derivatives (none for a Hong Kong stock) and its comparison list, the
// Hong Kong board, live from the quote service; a compared stock's trade
// refreshes its row.
// Settings edited for the host pane reach the view's record; the page keeps
// its own layout, symbol and strips, and its font size is the host's (the
// title strip takes the font one size larger).
TEST_F(HKModule, TheViewTakesTheHostPanesSettings) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CTickModeData* own = child->GetModuleView()->GetPage().GetTickModeData(1);
    CTickModeData* hostData = pane->GetTickModeData(1);
    ASSERT_TRUE(own && hostData);
    CTickModeData edited;
    edited.CopyFrom(*hostData);
    edited.SetLineWidth(hostData->GetLineWidth() == 3 ? 2 : 3);
    edited.SetVolume(hostData->GetVolume() == 2 ? 1 : 2);
    edited.SetShowBenchmark(!own->GetShowBenchmark());
    edited.SetFontSize(hostData->GetFontSize() + 2);
    pane->ApplyModeData(&edited);
    win32ui::PumpMessagesUntil([] { return false; }, 50);
    // A new showing of the child makes a new view.
    ASSERT_TRUE(child->GetModuleView() && child->GetModuleView()->GetSafeHwnd());
    CHKPageWnd& now = child->GetModuleView()->GetPage();
    own = now.GetTickModeData(1);
    EXPECT_EQ(own->GetLineWidth(), edited.GetLineWidth());
    EXPECT_EQ(own->GetVolume(), edited.GetVolume());
    EXPECT_EQ(own->GetShowBenchmark(), edited.GetShowBenchmark());
    EXPECT_EQ(own->GetFontSize(), edited.GetFontSize());
    EXPECT_EQ(own->GetLayout(), CHKPageWnd::kLayout);
    EXPECT_EQ(own->GetShowTab(), 0);
    EXPECT_EQ(own->GetShowTitle(), 0);
    EXPECT_EQ(ModuleStr(own->GetSymbolID()), "0005.HK");
    ASSERT_NE(now.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(now.GetStockKey()->GetID()), "0005.HK");
    Picture(pane, "tick_kind38_hk_settings.png");
}

TEST_F(HKModule, ChartContainerComparesTheHongKongBoard) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    CHKPageWnd& page = child->GetModuleView()->GetPage();
    auto* tabs = dynamic_cast<CTabContainerWnd*>(page.GetChild(9));
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(tabs->GetStrip()->GetSafeHwnd());
    EXPECT_EQ(tabs->GetStrip()->GetTabCount(), 4) << "derived, compare, tick chart, K-line";
    ASSERT_TRUE(tabs->SelectPage(1));
    auto* compare = dynamic_cast<CTickHKModuleCompareWnd*>(tabs->GetPage(1));
    ASSERT_NE(compare, nullptr);
    EXPECT_FALSE(compare->CanUseTool(1));
    EXPECT_EQ(compare->GetOwnerPane(), static_cast<CWnd*>(&page));
    const std::vector<CString>& board = compare->GetSymbols();
    ASSERT_GE(board.size(), 10u);
    for (const CString& s : board) EXPECT_EQ(s.Right(3), ".HK") << s.GetString();
    ASSERT_NE(compare->GetModel(), nullptr);
    CRect grid;
    compare->GetList().GetWindowRect(&grid);
    compare->ScreenToClient(&grid);
    EXPECT_EQ(grid.top, 1) << "one pixel below the caption line";
    // a row follows its stock's trades
    RunBoth(page, 120);
    CStockKey* key = compare->GetPool().GetPoolStockKey(board[0].GetString());
    ASSERT_NE(key, nullptr);
    CString price, cell;
    key->GetFieldString(FID_PRICE, price, 0);
    compare->GetModel()->GetCellText(0, FID_PRICE, cell);
    EXPECT_EQ(ModuleStr(cell), ModuleStr(price));
    // The grid paints only while all its parents show.
    pane->ShowWindow(SW_SHOW);
    Picture(pane, "tick_kind38_hk_compare.png");
    fprintf(stderr, "DBG rows=%d top=%d vis=%d m0=%d rh=%d\n", compare->GetList().GetRowCount(), compare->GetList().GetTopRow(), compare->GetList().GetVisibleRowCount(), compare->GetList().GetRowModelIndex(0), compare->GetList().GetRowHeight());
    ASSERT_TRUE(tabs->SelectPage(0));
    auto* derived = dynamic_cast<CTickHKModuleDerivedWnd*>(tabs->GetPage(0));
    ASSERT_NE(derived, nullptr);
    EXPECT_TRUE(derived->GetSymbols().empty()) << "no warrants or futures on a Hong Kong stock here";
}

TEST_F(HKModule, APaneOutsideAPageViewPrintsNothingOfTheView) {
    CTickHKWnd* child = ShowHK("0005.HK");
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetModuleView(), nullptr);
    // The test frame stands alone, not in a page view.
    EXPECT_EQ(child->GetHostPageView(), nullptr);
    EXPECT_EQ(child->GetHostPageViewParent(), nullptr);
    CRect client;
    child->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    dc->FillSolidRect(0, 0, client.Width(), client.Height(), marker);
    child->DrawToDC(dc, 1);
    EXPECT_EQ(dc->GetPixel(client.Width() / 2, client.Height() / 2), marker);
    EXPECT_EQ(dc->GetPixel(5, 5), marker);
}

class HKOwnView : public HKModule {
protected:
    void SetUp() override {
        HKModule::SetUp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 640)));
        view = new CHKModuleViewWnd;
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 960, 600), frame, 1));
        view->OnInitialUpdate();
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
    }
    void TearDown() override {
        if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
        HKModule::TearDown();
    }
    CTickChildWnd* ShowChartTab(int tab) {
        auto* tabs = dynamic_cast<CTabContainerWnd*>(view->GetPage().GetChild(9));
        if (!tabs || !tabs->SelectPage(tab)) return nullptr;
        win32ui::PumpMessagesUntil([] { return false; }, 30);
        return tabs->GetPage(tab);
    }
    static bool Invalid(CWnd* w) {
        CRect r;
        return w->GetUpdateRect(&r, FALSE) && !r.IsRectEmpty();
    }
    CFrameWnd* frame = nullptr;
    CHKModuleViewWnd* view = nullptr;
};

// A view of its own shows the page's default stock; the page's shown chart
// tab is its tool target, also where the page is seen as a tick pane (the
// modules' clicks cancel the tool through that).
TEST_F(HKOwnView, ThePagesChartTabIsItsToolTarget) {
    CHKPageWnd& page = view->GetPage();
    ASSERT_NE(page.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(page.GetStockKey()->GetID()), "0005.HK");
    EXPECT_FALSE(view->IsHosted());
    EXPECT_TRUE(view->IsHongKongSymbolShown());
    EXPECT_EQ(page.GetTickModeData(1)->GetFontSize(), GetSystemDefaultFontSize()) << "the user's default size";
    for (int i : {0, 1}) {
        ASSERT_NE(view->GetIndexWnd(i), nullptr);
        EXPECT_EQ(view->GetIndexWnd(i)->GetDlgCtrlID(), i + 1);
    }
    ASSERT_NE(ShowChartTab(1), nullptr);
    EXPECT_EQ(page.GetToolTarget(), nullptr) << "the compare tab takes no tools";
    CTickChildWnd* chart = ShowChartTab(2);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(page.GetToolTarget(), chart) << "through the tick pane's virtual: the shown chart tab";
    auto* pageAsPane = static_cast<CTickPaneWnd*>(&page);
    EXPECT_EQ(pageAsPane->GetToolTarget(), chart) << "also where the page is seen as a tick pane";
    ASSERT_NE(ShowChartTab(0), nullptr);
    EXPECT_EQ(pageAsPane->GetToolTarget(), nullptr) << "the derived tab takes no tools";
    Picture(view, "hk_module_view_own.png");
}

// The buy/sell ratio module repaints by the page's rule; the information
// tab and the related-symbol tabs answer the mouse by default only and
// ignore the drawn-objects broadcast.
TEST_F(HKOwnView, ModulesFollowThePagesNotificationAndMouseRules) {
    CHKPageWnd& page = view->GetPage();
    auto* quote = dynamic_cast<CTickQuoteHKModuleWnd*>(page.GetChild(4));
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(quote->GetSafeHwnd());
    quote->ValidateRect(nullptr);
    quote->OnVDDataNotify(VDS_SYMBOL_TABLE, 0, TRUE);
    EXPECT_FALSE(Invalid(quote)) << "symbol tables: nothing to prepare for a Hong Kong stock";
    quote->OnVDDataNotify(VDS_QUOTE, 0, FALSE);
    EXPECT_FALSE(Invalid(quote)) << "another symbol's quote";
    quote->OnVDDataNotify(VDS_QUOTE, 0, TRUE);
    EXPECT_TRUE(Invalid(quote));
    quote->ValidateRect(nullptr);
    quote->OnVDDataNotify(VDS_TICK, 0, TRUE);
    EXPECT_TRUE(Invalid(quote)) << "trades repaint in any case";
    quote->ValidateRect(nullptr);
    quote->OnVDDataNotify(VDS_NEWS, 0, TRUE);
    EXPECT_FALSE(Invalid(quote));
    EXPECT_EQ(quote->SendMessage(0x607, 0, 0), 0);

    auto* tabs6 = dynamic_cast<CTabContainerWnd*>(page.GetChild(6));
    ASSERT_NE(tabs6, nullptr);
    ASSERT_TRUE(tabs6->SelectPage(0));
    CTickChildWnd* rsinfo = tabs6->GetPage(0);
    ASSERT_NE(rsinfo, nullptr);
    CTickChildWnd* compare = ShowChartTab(1);
    ASSERT_NE(compare, nullptr);
    for (CWnd* w : {static_cast<CWnd*>(rsinfo), static_cast<CWnd*>(compare)}) {
        for (UINT msg : {WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP})
            EXPECT_EQ(w->SendMessage(msg, 0, MAKELPARAM(5, 5)), 0);
        EXPECT_EQ(w->SendMessage(0x607, reinterpret_cast<WPARAM>("a,b,c"), 0), 0);
    }
}

// Time and sales: the time column is measured as hours and minutes.
TEST_F(HKOwnView, TheTimeColumnIsAsWideAsHoursAndMinutes) {
    CHKPageWnd& page = view->GetPage();
    clock.Advance(60 * 1000);
    relayed.clear();
    VDPump();
    for (auto& [code, bytes] : relayed)
        page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    auto* ts = dynamic_cast<CTickTSHKModuleWnd*>(page.GetChild(3));
    ASSERT_NE(ts, nullptr);
    ts->RecalcColumnWidths(TRUE);
    ASSERT_GE(ts->GetColumnCount(), 1);
    ASSERT_EQ(ts->GetColumnCode(0), 47);
    CClientDC dc(ts);
    const int cut = ts->GetTextWidth(&dc, 1, "09:30", TRUE);
    const int full = ts->GetTextWidth(&dc, 1, "09:30:00", TRUE);
    EXPECT_LT(ts->GetColumnWidths()[0], full);
    EXPECT_GE(ts->GetColumnWidths()[0], cut);
}

// Printed, the view stands centred below a header of the frame's title and
// the page numbers and above a footer with the time, both at twice the
// view's scale inside the page's margins of 150 pixels.
TEST_F(HKOwnView, PrintingCentresTheViewBetweenHeaderAndFooter) {
    CClientDC screen(view);
    const int hr = screen.GetDeviceCaps(HORZRES), v = screen.GetDeviceCaps(VERTRES);
    // Small enough for the device (the screen) to hold it between the bands.
    view->MoveWindow(0, 0, hr / 3, v / 4, TRUE);
    win32ui::PumpMessagesUntil([] { return false; }, 30);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, hr, v));
    CBitmap* old = mem.SelectObject(&bitmap);
    const COLORREF white = RGB(255, 255, 255);
    mem.FillSolidRect(0, 0, hr, v, white);
    view->PrintView(&mem, 1, 1, 2);
    CRect client;
    view->GetClientRect(&client);
    const int d = hkview::PrintScale(hr, v, client.Width(), client.Height());
    const int x0 = (hr - client.Width() * d) / 2;
    auto inked = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2)
                if (mem.GetPixel(x, y) != white) return true;
        return false;
    };
    EXPECT_TRUE(inked(150, 0, hr - 150, 200)) << "the page numbers";
    EXPECT_FALSE(inked(hr - 148, 0, hr, 200)) << "nothing beyond the header's right margin";
    EXPECT_TRUE(inked(150, v - 200, hr - 150, v)) << "the time";
    EXPECT_FALSE(inked(hr - 148, v - 200, hr, v)) << "nothing beyond the footer's right margin";
    EXPECT_TRUE(inked(x0, 200, x0 + client.Width() * d, 200 + client.Height() * d)) << "the view";
    EXPECT_FALSE(inked(0, 200, x0 - 1, 200 + client.Height() * d)) << "centred: nothing left of it";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        mem.SelectObject(old);
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(bitmap.GetSafeHandle()),
                                             (std::string(dir) + "/hk_module_view_print.png").c_str()));
        return;
    }
    mem.SelectObject(old);
}

// A trades reload (kind 6) counts for the page for its own symbol, not for
// another one; new symbol tables (kind 13) make the page start again.
TEST_F(HKOwnView, TradesReloadsCountForTheSymbolAndNewTablesRestartThePage) {
    CHKPageWnd& page = view->GetPage();
    auto notice = [&page](const char* symbol) {
        VDSSymbolRecord record{};
        std::strncpy(record.symbol, symbol, sizeof record.symbol - 1);
        return page.SendMessage(WM_QUOTE_NOTIFY, VDS_TICK_RELOAD, reinterpret_cast<LPARAM>(&record));
    };
    EXPECT_NE(notice("0005.hk"), 0) << "the page's symbol, in any case";
    EXPECT_EQ(notice("2330.TW"), 0);

    page.SendMessage(WM_QUOTE_NOTIFY, 13, 0);
    ASSERT_NE(page.GetStockKey(), nullptr);
    EXPECT_EQ(ModuleStr(page.GetStockKey()->GetID()), "0005.HK");
    for (int kind = 1; kind <= CHKPageWnd::kChildKinds; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(page.GetChild(kind), nullptr);
        EXPECT_TRUE(page.GetChild(kind)->GetSafeHwnd());
    }
    EXPECT_EQ(page.GetTabStateText().Left(2), CString("2;"));
}

} // namespace
