// The bottom news bar: its settings record (ranges, the registry form with
// its joined lists, the filter comparison, an attribute set without font
// keys), and the bar window on the simulated news service (the 10 newest
// headlines that pass, new headlines, the reload message, row colours,
// height) with its picture.
#include "common/paint/fontmgr.h"
#include "info/newsbarmodedata.h"
#include "info/newsbarwnd.h"
#include "news_fixture.h"

#include "app/framemgr/framemgr.h"
#include "dizi/flatscrollbar.h"
#include "common/base/sysparam.h"
#include "zirevu/attrset.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"
#include "win32/encoding.h"
#include "qvstock/qvdefs.h"
#include "common/paint/colorset.h"
#include "ridaravir/drawfunc.h"
#include "win32/wndtest.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

CStringArray BarTexts(std::initializer_list<const char*> texts) {
    CStringArray out;
    for (const char* t : texts) out.Add(t);
    return out;
}

std::vector<std::string> BarStd(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
    return out;
}

// Tests the settings record alone; neither the news service nor a bar window is started.
class NewsBarSettings : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
    sorvik::test::TempHome home;
};

TEST_F(NewsBarSettings, RowsOutsideThreeToTenBecomeThree) {
    // A count out of range falls back to 3 and is not drawn to the nearer limit: 11 becomes 3, not
    // 10. Both limits themselves, 3 and 10, are kept.
    const struct {
        int stored, normalized;
    } cases[] = {{11, 3}, {2, 3}, {0, 3}, {-1, 3}, {10, 10}, {3, 3}, {7, 7}};
    for (const auto& c : cases) {
        CNewsBarModeData d;
        d.SetRows(c.stored);
        d.Normalize();
        EXPECT_EQ(d.GetRows(), c.normalized) << c.stored;
    }
}

TEST_F(NewsBarSettings, RegistryFormJoinsListsAndSkipsEmptyParts) {
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\SorvikTest\\NewsBar"));
    CNewsBarModeData d;
    d.SetFilterProvider(1);
    d.SetProviderList(BarTexts({"MKT", "CO"}));
    d.SetCategoryList(BarTexts({"1"}));
    d.SetRows(5);
    d.SetFontSize(18);
    d.SetTextFontFace("Noto Sans CJK TC");
    ASSERT_TRUE(d.SaveToRegistry(&reg));
    // The "?" is the default for a missing value, so a list that was never written cannot pass for
    // an empty one.
    EXPECT_STREQ(reg.LoadString("Setting", "arProvider", "?"), "MKT,CO");
    EXPECT_STREQ(reg.LoadString("Setting", "arCat", "?"), "1");

    // Split at the commas this has four parts, two of them empty; those are dropped and MKT and CO
    // remain. An empty value has to give an empty list, not a list with one empty code.
    reg.Save("Setting", "arProvider", "MKT,,CO,");
    reg.Save("Setting", "arCat", "");
    // A fresh record is used, so what it holds after loading came from the registry and not from
    // the setters above.
    CNewsBarModeData back;
    ASSERT_TRUE(back.LoadFromRegistry(&reg));
    EXPECT_EQ(BarStd(back.GetProviderList()), (std::vector<std::string>{"MKT", "CO"}));
    EXPECT_EQ(back.GetCategoryList().GetSize(), 0);
    EXPECT_EQ(back.GetFilterProvider(), 1);
    EXPECT_EQ(back.GetFilterCat(), 0);
    EXPECT_EQ(back.GetRows(), 5);
    EXPECT_EQ(back.GetFontSize(), 18);
    EXPECT_STREQ(back.GetTextFontFace(), "Noto Sans CJK TC");

    // The record held 5 rows before this load. Reading 12 has to give 3, which shows that the
    // stored value was read and then normalised, not ignored.
    reg.Save("Setting", "Rows", 12);
    ASSERT_TRUE(back.LoadFromRegistry(&reg));
    EXPECT_EQ(back.GetRows(), 3) << "normalised after reading";
    EXPECT_FALSE(back.SaveToRegistry(nullptr));
    EXPECT_FALSE(back.LoadFromRegistry(nullptr));
}

TEST_F(NewsBarSettings, FilterDifferenceIgnoresRowsAndFont) {
    CNewsBarModeData base;
    base.SetFilterProvider(1);
    base.SetProviderList(BarTexts({"MKT", "CO"}));
    base.SetCategoryList(BarTexts({"1"}));
    // Each case makes one change to a copy of base. Lists are compared by position, so the same
    // two codes in the other order count as different, and the category switch counts even when
    // the list stays the same. Rows and font size do not affect which headlines pass, so they make
    // no difference.
    const struct {
        const char* name;
        void (*change)(CNewsBarModeData&);
        bool different;
    } cases[] = {
        {"rows", [](CNewsBarModeData& d) { d.SetRows(8); }, false},
        {"font", [](CNewsBarModeData& d) { d.SetFontSize(20); }, false},
        {"order", [](CNewsBarModeData& d) { d.SetProviderList(BarTexts({"CO", "MKT"})); }, true},
        {"one more", [](CNewsBarModeData& d) { d.SetCategoryList(BarTexts({"1", "2"})); }, true},
        {"switch", [](CNewsBarModeData& d) { d.SetFilterCat(1); }, true},
    };
    for (const auto& c : cases) {
        CNewsBarModeData other;
        other.CopyFrom(base);
        c.change(other);
        EXPECT_EQ(base.IsFilterDifferent(&other) != FALSE, c.different) << c.name;
    }
    // With no record to compare against, the filter counts as different, so a caller would list
    // again.
    EXPECT_TRUE(base.IsFilterDifferent(nullptr));
}

TEST_F(NewsBarSettings, AttributeSetWithoutFontKeysTakesTheDefaultFaces) {
    CXmlDoc doc;
    // Rows and the category filter are given but no font key at all, so size and faces must come
    // from defaults: size 0 and the two faces that the system parameters supply.
    ASSERT_TRUE(doc.LoadString("<Mode FilterCat='1' arCat='2,5' Rows='4'/>"));
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), FALSE), false);
    CNewsBarModeData d;
    ASSERT_TRUE(d.Load(set, 0));
    CString text, digit;
    g_pSysParam->GetDefaultFontFaces(text, digit);
    EXPECT_EQ(d.GetFontSize(), 0);
    EXPECT_STREQ(d.GetTextFontFace(), text);
    EXPECT_STREQ(d.GetDigitFontFace(), digit);
    EXPECT_EQ(d.GetFilterCat(), 1);
    EXPECT_EQ(BarStd(d.GetCategoryList()), (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(d.GetRows(), 4);

    // Writes the record into an empty element and reads it back. The filter comparison leaves the
    // row count out, so that is checked separately.
    CXmlDoc out;
    ASSERT_TRUE(out.LoadString("<Mode/>"));
    IAttrSetPtr written(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
    ASSERT_TRUE(d.Save(written, 0));
    CNewsBarModeData again;
    ASSERT_TRUE(again.Load(written, 0));
    EXPECT_FALSE(again.IsFilterDifferent(&d));
    EXPECT_EQ(again.GetRows(), 4);
}

// ---- the bar window on the simulated news service ----

class NewsBar : public newstest::NewsFixture {
protected:
    void SetUp() override {
        NewsFixture::SetUp();
        // The base may have failed to start the service; going on would build the frame for a test
        // that cannot run.
        if (HasFatalFailure()) return;
        // The grid counts rows only under a frame of the program.
        host = new CFrameMgr;   // deleted with its window
        ASSERT_TRUE(host->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 200), nullptr, 0));
    }
    // The bar reads the news service and is a child of the host, so its window goes first, then
    // the service, then the host. After a SetUp that ended early host is still null and bar has no
    // window, hence the checks.
    void TearDown() override {
        if (bar.m_hWnd) bar.DestroyWindow();
        NewsFixture::TearDown();
        if (host && host->m_hWnd) host->DestroyWindow();
    }
    // Brings the bar up in the order it needs: settings, window, headlines, size. The window
    // starts at 10 by 10 because its real height depends on the row height; GetBarHeight(0) takes
    // the row count from the settings. Pumping at the end lets queued messages be handled before a
    // test looks.
    void Open(const CNewsBarModeData& settings, int height = 0) {
        bar.SetModeData(settings);
        ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), host, CNewsBarWnd::kId));
        bar.Reload();
        bar.MoveWindow(0, 0, 880, height > 0 ? height : bar.GetBarHeight(0), TRUE);
        win32ui::PumpPendingMessages();
    }
    // The list is fetched anew on every call because the bar replaces the list object when it
    // lists again. With no list the result is empty.
    std::vector<std::string> BarKeys() const {
        std::vector<std::string> out;
        CNewsTitleList* list = bar.GetList();
        for (int i = 0; list && i < list->GetCount(); ++i) out.emplace_back(list->GetEntry(i)->KeyText.GetString());
        return out;
    }
    // The keys of the store's newest headlines that pass `provider` (all
    // when empty), at most `count`.
    std::vector<std::string> StoreKeys(const char* provider, size_t count) {
        // Works out the expected keys straight from the store, apart from the bar's own query. It
        // relies on the store being ordered from the newest headline on, so the first count
        // matches are the newest ones.
        std::vector<std::string> out;
        for (const auto& [key, item] : cage()->GetTitleStore()) {
            if (out.size() == count) break;
            if (*provider && std::string(item->ProviderCode()) != provider) continue;
            out.emplace_back(item->KeyText.GetString());
        }
        return out;
    }
    sorvik::test::TestColorScheme scheme;
    CFrameMgr* host = nullptr;
    CNewsBarWnd bar;
};

TEST_F(NewsBar, ListsTheTenNewestThatPass) {
    // With ten headlines or fewer in the store the limit would never come into play and the
    // comparison would prove nothing about it.
    ASSERT_GT(cage()->GetTitleCount(), kNewsBarMaxHeadlines);
    CNewsBarModeData settings;
    Open(settings);
    EXPECT_EQ(BarKeys(), StoreKeys("", kNewsBarMaxHeadlines));

    CNewsBarModeData onlyCo;
    onlyCo.SetFilterProvider(1);
    onlyCo.SetProviderList(BarTexts({"CO"}));
    // Setting the new record does not finish the change; ApplyFilterChange then makes the bar
    // query again. The list must start at its top afterwards.
    bar.SetModeData(onlyCo);
    bar.ApplyFilterChange();
    EXPECT_EQ(BarKeys(), StoreKeys("CO", kNewsBarMaxHeadlines));
    EXPECT_EQ(bar.GetTitleWnd()->GetGrid()->GetTop(), 0);
}

TEST_F(NewsBar, ThreeRowsShowTheScrollBarAndTheWheelMovesOneRow) {
    CNewsBarModeData settings;
    settings.SetRows(3);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    ASSERT_NE(grid, nullptr);
    // An argument of 0 means the row count in the settings, here 3; any other number, such as 5,
    // is taken as the count itself.
    EXPECT_EQ(bar.GetBarHeight(0), 3 * grid->GetRowHeight());
    EXPECT_EQ(bar.GetBarHeight(5), 5 * grid->GetRowHeight());
    EXPECT_TRUE(bar.GetTitleWnd()->GetScrollBar()->IsWindowVisible());
    EXPECT_EQ(grid->RowColourEntry(0), 58);
    EXPECT_EQ(grid->RowColourEntry(1), 20);
    // The wheel distance is the signed high word of wParam, so -120, one notch towards the user,
    // is cut to 16 bits first. The ten headlines do not fit in three rows, so there is room to
    // move.
    bar.GetTitleWnd()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(grid->GetTop(), 1);
    // The same index gave 58 before the scroll and gives 20 now that the top is 1: the entry
    // depends on the top row as well as on the index. The selection stays on headline 0 although
    // it has left the view.
    EXPECT_EQ(grid->RowColourEntry(0), 20) << "colours go by position, not by row";
    EXPECT_EQ(grid->GetSelected(), 0);
}

// Commands 6105 to 6107 measure the rows again in the settings' font.
TEST_F(NewsBar, FontCommandsMeasureTheRowsAgain) {
    // A font manager that outlives the bar's cached fonts.
    static CFontMgr fonts;
    // The static makes Init run once, however often the test is repeated in one process; the comma
    // expression only supplies a value for the variable.
    static const bool ready = (fonts.Init(), true);
    (void)ready;
    // Puts the former font manager back on every way out, including a failed ASSERT. TearDown
    // destroys the bar after that, which is why the manager the bar took its fonts from is static.
    struct Restore {
        CFontMgr* fonts;
        ~Restore() { g_pFontMgr = fonts; }
    } restore{g_pFontMgr};
    g_pFontMgr = &fonts;
    CNewsBarModeData settings;
    settings.SetRows(3);
    settings.SetFontSize(12);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    ASSERT_NE(grid, nullptr);
    const int small = grid->GetRowHeight();
    // The sizes alternate so that each command has a change to show: 6105 goes from 12 to 24, 6106
    // back to 12 and so to the first height, and 6107 to 24 again. The bar's height must follow
    // the row height each time, at three rows.
    for (UINT command : {6105u, 6106u, 6107u}) {
        CNewsBarModeData larger;
        larger.CopyFrom(settings);
        larger.SetFontSize(command == 6106u ? 12 : 24);
        bar.SetModeData(larger);
        bar.SendMessage(WM_COMMAND, command, 0);
        if (command == 6106u) EXPECT_EQ(grid->GetRowHeight(), small) << command;
        else EXPECT_GT(grid->GetRowHeight(), small) << command;
        EXPECT_EQ(bar.GetBarHeight(0), 3 * grid->GetRowHeight()) << command;
    }
}

TEST_F(NewsBar, NewHeadlineOfAnUncheckedProviderLeavesTheListAlone) {
    // Only the one provider of the first new headline is let through, or
    // every other one: the two runs see the same headline arrive.
    std::string firstProvider;
    {
        // Lets the simulated service run until it has announced a headline, at most 240 steps.
        // That headline's provider is the one the bar will leave out.
        for (int step = 0; step < 240 && CountRelayed(VDS_NEWS_HEADLINE) == 0; ++step) Run(30);
        ASSERT_GT(CountRelayed(VDS_NEWS_HEADLINE), 0u);
        for (const newstest::Relayed& r : newstest::RelayedLog())
            if (r.kind == VDS_NEWS_HEADLINE) {
                firstProvider = r.notify.provider;
                break;
            }
    }
    ASSERT_FALSE(firstProvider.empty());
    CNewsBarModeData settings;
    settings.SetFilterProvider(1);
    CNewsFilterList filter;
    ASSERT_TRUE(mgr->FillNewsFilterList(&filter));
    // The filter lists every provider except the first one, so headlines of that provider fail and
    // those of all others pass.
    CStringArray others;
    for (int i = 0; i < filter.GetProviderCount(); ++i) {
        NewsProviderRecord p;
        ASSERT_TRUE(filter.GetProvider(i, &p));
        const CString code = NewsFieldText(p.code, sizeof p.code);
        if (code != firstProvider.c_str()) others.Add(code);
    }
    settings.SetProviderList(others);
    Open(settings);
    // The list and the number of relayed headlines are taken together as the starting point; a
    // higher count later means that something new has arrived.
    const std::vector<std::string> before = BarKeys();
    const size_t relayed = CountRelayed(VDS_NEWS_HEADLINE);
    // The next headline of a provider the bar leaves out changes nothing;
    // one of a provider it shows comes in at the top.
    for (int step = 0; step < 480; ++step) {
        // While no further headline has come, the loop just goes on. As long as the latest is from
        // the left-out provider, the bar must still equal the starting list. The first from a
        // shown provider settles the test and returns.
        Run(30);
        win32ui::PumpPendingMessages();
        if (CountRelayed(VDS_NEWS_HEADLINE) == relayed) continue;
        // The last headline relayed (the symbol's news announced after one
        // of a symbol does not count).
        const auto& log = newstest::RelayedLog();
        // The search runs backwards to reach the latest headline. It always finds one, since the
        // count of headlines has just been seen to have grown.
        const auto last = std::find_if(log.rbegin(), log.rend(),
                                       [](const newstest::Relayed& e) { return e.kind == VDS_NEWS_HEADLINE; });
        const newstest::Relayed& r = *last;
        if (std::string(r.notify.provider) == firstProvider) {
            EXPECT_EQ(BarKeys(), before) << "a left-out provider";
        } else {
            ASSERT_FALSE(BarKeys().empty());
            // A key begins with the provider code, as in ZZ,20371231,1, so comparing that many
            // leading characters tells whose headline is on top.
            EXPECT_EQ(BarKeys().front().substr(0, std::strlen(r.notify.provider)), r.notify.provider);
            EXPECT_LE(BarKeys().size(), static_cast<size_t>(kNewsBarMaxHeadlines));
            return;
        }
    }
    // Reached only if all 480 steps pass without a headline that the filter lets through.
    ADD_FAILURE() << "no headline of a shown provider arrived";
}

// The news kinds that change the store make a new list; a new headline
// without its record, the categories' change and every other kind leave the
// bar's list as it is.
TEST_F(NewsBar, OnlyTheStoresNewsKindsListAgain) {
    CNewsBarModeData settings;
    Open(settings);
    const std::vector<std::string> shown = BarKeys();
    ASSERT_FALSE(shown.empty());
    // The store does not change during this test, so the keys stay equal in every case; only a
    // different list object shows that the bar has listed again. The lParam is 0, which for a new
    // headline means that no record comes with it.
    const struct {
        int kind;
        bool listsAgain;
    } cases[] = {{VDS_NEWS, true},           {VDS_NEWS_SYNC, true},     {VDS_NEWS_DAYS, true},
                 {VDS_NEWS_HEADLINES, true}, {VDS_NEWS_HEADLINE, false}, {VDS_NEWS_CATEGORY, false},
                 {24, false},                {VDS_TICK, false}};
    for (const auto& c : cases) {
        const CNewsTitleList* before = bar.GetList();
        EXPECT_EQ(bar.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(c.kind), 0), 0) << c.kind;
        EXPECT_EQ(bar.GetList() != before, c.listsAgain) << c.kind;
        EXPECT_EQ(BarKeys(), shown) << c.kind;
    }
}

TEST_F(NewsBar, ReloadMessageEmptiesTheBarUntilTheNewsComesAgain) {
    CNewsBarModeData settings;
    Open(settings);
    ASSERT_FALSE(BarKeys().empty());
    // The message is handled before SendMessage returns, so both the bar and the store must be
    // empty at once. The headlines return only when the service runs again.
    bar.SendMessage(CNewsBarWnd::kReloadMessage, 0, 0);
    EXPECT_TRUE(BarKeys().empty());
    EXPECT_EQ(cage()->GetTitleCount(), 0);
    Run(1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(BarKeys(), StoreKeys("", kNewsBarMaxHeadlines));
    EXPECT_FALSE(BarKeys().empty());
}

// The frame's refresh key reaches only the active view: the bar's menu
// loads the news again itself, as message 0x605 does, without the frame.
TEST_F(NewsBar, MenuRefreshLoadsTheNewsAgain) {
    CNewsBarModeData settings;
    Open(settings);
    ASSERT_FALSE(BarKeys().empty());
    // Stands in for the user: it is called with the open menu and its return value is the command
    // picked. The menu is painted first when a picture is wanted.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar* popup) {
        if (const char* dir = std::getenv("SORVIK_TEST_PNG_DIR"); dir && *dir) {
            popup->UpdateWindow();
            EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), (std::string(dir) + "/news-bar-menu.png").c_str()));
        }
        return static_cast<int>(CNewsBarWnd::kCmdRefresh);
    });
    MSG stale;
    // Takes out commands already waiting for the frame, so that the check further down sees only
    // what the menu itself might have posted.
    while (::PeekMessage(&stale, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    CRect r;
    // WM_CONTEXTMENU carries screen coordinates, hence the window rectangle and not the client
    // one.
    bar.GetWindowRect(&r);
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(r.left + 40, r.top + 5));
    xtpkit::SetPopupBarResponder(nullptr);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(BarKeys().empty());
    EXPECT_EQ(cage()->GetTitleCount(), 0);
    EXPECT_EQ(bar.GetTitleWnd()->GetGrid()->GetTop(), 0);
    // The choice of settings is passed to the frame, but refresh is handled by the bar, so no
    // command may be left in the frame's queue.
    EXPECT_FALSE(::PeekMessage(&stale, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "nothing for the frame";
    Run(1);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(BarKeys().empty());
    EXPECT_EQ(BarKeys(), StoreKeys("", kNewsBarMaxHeadlines));
}

TEST_F(NewsBar, SpaceIsTheBarsOwnKey) {
    // The bar has no window here; the answer depends on the message and its character. Only the
    // WM_CHAR of a space is taken, while another letter and the key-down of the space bar itself
    // go on.
    MSG space{bar.m_hWnd, WM_CHAR, ' ', 0, 0, {}};
    MSG letter{bar.m_hWnd, WM_CHAR, 'a', 0, 0, {}};
    MSG down{bar.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
    EXPECT_TRUE(bar.IsSwallowedKey(&space));
    EXPECT_FALSE(bar.IsSwallowedKey(&letter));
    EXPECT_FALSE(bar.IsSwallowedKey(&down));
}

// The bar and its title window have a class of their own: no class style
// (no double clicks), cursor, brush or icon; both clip their children.
TEST_F(NewsBar, WindowsOfABareClassThatClipTheirChildren) {
    CNewsBarModeData settings;
    Open(settings);
    for (CWnd* wnd : {static_cast<CWnd*>(&bar), static_cast<CWnd*>(bar.GetTitleWnd())}) {
        // Asking a null window for its class values also yields 0, so without this check the four
        // comparisons below would pass for a window that was never made.
        ASSERT_TRUE(wnd->m_hWnd);
        EXPECT_EQ(::GetClassLongPtr(wnd->m_hWnd, GCL_STYLE), 0u);
        EXPECT_EQ(::GetClassLongPtr(wnd->m_hWnd, GCLP_HCURSOR), 0u);
        EXPECT_EQ(::GetClassLongPtr(wnd->m_hWnd, GCLP_HBRBACKGROUND), 0u);
        EXPECT_EQ(::GetClassLongPtr(wnd->m_hWnd, GCLP_HICON), 0u);
        EXPECT_TRUE(wnd->GetStyle() & WS_CLIPCHILDREN);
    }
}

// A headline newer than every one the service delivered, told to the bar as
// message 1124 of kind 18 would tell it.
void ArriveNewest(CNewsBarWnd& bar, CNewsCage* cage, int serial, const char* title) {
    // The date lies beyond the service's own headlines, so the record sorts to the top. The serial
    // also gives the minutes: serial 1 becomes 230100 and serial 2 becomes 230200, so the later
    // one is newer. It must stay below 60.
    QVNewsHeadline r{};
    std::strcpy(r.provider, "ZZ");
    std::strcpy(r.date, "20371231");
    std::snprintf(r.time, sizeof r.time, "23%02d00", serial);
    std::snprintf(r.title, sizeof r.title, "%s", title);
    r.serial = static_cast<int16_t>(serial);
    // The record has to be in the store before the notice goes out, because the bar answers the
    // notice by listing from the store.
    ASSERT_TRUE(StoreLoadedHeadline(cage->GetTitleStore(), 0, r));
    QVNewsNotify n{};
    std::strcpy(n.provider, "ZZ");
    std::strcpy(n.date, "20371231");
    n.firstSerial = serial;
    // The notice lives on this stack frame; SendMessage returns only after the bar has handled it,
    // so the pointer stays valid for the whole call.
    bar.SendMessage(WM_QUOTE_NOTIFY, VDS_NEWS_HEADLINE, reinterpret_cast<LPARAM>(&n));
}

TEST_F(NewsBar, NewHeadlineComesToTheTopUnlessTheUserScrolled) {
    CNewsBarModeData settings;
    settings.SetRows(3);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    ASSERT_NE(grid, nullptr);
    ArriveNewest(bar, cage(), 1, "first new");
    ASSERT_EQ(BarKeys().front(), "ZZ,20371231,1");
    EXPECT_EQ(grid->GetTop(), 0);
    EXPECT_EQ(grid->GetSelected(), 0);
    // The bar was full before, so the new headline at the top pushes the oldest one out and the
    // count stays at ten.
    EXPECT_EQ(BarKeys().size(), static_cast<size_t>(kNewsBarMaxHeadlines));

    bar.GetTitleWnd()->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    ASSERT_EQ(grid->GetTop(), 1);
    // With the top at 1 this is the first headline in view. The second arrival moves it from index
    // 1 to index 2, so the top has to move along to 2 for the user to keep seeing the same rows.
    const std::string inView = BarKeys()[1];
    ArriveNewest(bar, cage(), 2, "second new");
    ASSERT_EQ(BarKeys().front(), "ZZ,20371231,2");
    EXPECT_EQ(BarKeys()[static_cast<size_t>(grid->GetTop())], inView) << "the rows in view stay";
    EXPECT_EQ(bar.GetTitleWnd()->GetScrollBar()->GetScrollPos(), grid->GetTop()) << "the thumb follows the rows";
}

TEST_F(NewsBar, TipOfTheHeadlineUnderThePointer) {
    CNewsBarModeData settings;
    settings.SetRows(4);
    Open(settings);
    // A title of 41 three-byte characters: the tip keeps whole characters.
    std::string wide;
    // 41 characters of three bytes make 123 bytes of title. The expected tip text below contains
    // all of them.
    for (int i = 0; i < 41; ++i) wide += "國";
    ArriveNewest(bar, cage(), 1, wide.c_str());
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    // Paints the grid now instead of at the next pump, so the row rectangle and the pointer test
    // below work on the list that holds the new headline.
    grid->Invalidate(FALSE);
    grid->UpdateWindow();
    CRect row;
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 30, row.CenterPoint().y));
    EXPECT_EQ(grid->GetTipTool(), 1) << "the tool id is the headline's index";
    EXPECT_EQ(grid->GetHover(), 1);

    // A tip control may ask for its text in either form. The header is the first member of both
    // structures, so its address also serves as that of the whole structure, and the code tells
    // the grid which one it is.
    for (UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)}) {
        NMTTDISPINFOA a{};
        NMTTDISPINFOW w{};
        NMHDR* hdr = code == TTN_NEEDTEXTA ? &a.hdr : &w.hdr;
        hdr->hwndFrom = host->m_hWnd;   // stands in for the tip window
        // The id is a headline index: 0 asks for the long title just added, although the pointer
        // rests on row 1.
        hdr->idFrom = 0;
        hdr->code = code;
        grid->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(hdr));
        const std::string text = code == TTN_NEEDTEXTA
                                     ? std::string(a.lpszText ? a.lpszText : "")
                                     : win32::Utf16ToUtf8(std::u16string_view(w.lpszText ? w.lpszText : u""));
        // The date 20371231 and the time 230100 are shown as 12/31 23:01, without year and
        // seconds.
        EXPECT_EQ(text, "12/31 23:01 " + wide) << code;
    }
    // Far below the last row there is no headline, so the tip must give up its tool and report -1.
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(row.right - 2, row.bottom + 400));
    EXPECT_EQ(grid->GetTipTool(), -1);
}

// The tip window that holds a tool of the grid.
HWND GridTipWindow(HWND grid) {
    // The callback captures nothing, so it can be passed as a plain function; the grid and the
    // result travel through the LPARAM in this structure.
    struct Find { HWND grid; HWND tip; } find{grid, nullptr};
    ::EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            char cls[64] = {};
            ::GetClassName(h, cls, sizeof cls);
            // Returning TRUE goes on to the next window and FALSE ends the search.
            if (std::strcmp(cls, TOOLTIPS_CLASS) != 0 || ::SendMessage(h, TTM_GETTOOLCOUNT, 0, 0) <= 0) return TRUE;
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            if (!::SendMessage(h, TTM_ENUMTOOLS, 0, reinterpret_cast<LPARAM>(&ti)) || ti.hwnd != f->grid) return TRUE;
            f->tip = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.tip;
}

// Scrolling a line (wheel, scroll bar arrows) moves other headlines under
// the pointer: the tip of the one that was there goes.
TEST_F(NewsBar, LineScrollingHidesTheTipOfTheHeadlineThatMoved) {
    CNewsBarModeData settings;
    settings.SetRows(3);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    grid->Invalidate(FALSE);
    grid->UpdateWindow();
    CRect row;
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    // Down has to come first: the list starts at its top, where a line up would move nothing. The
    // top goes from 0 to 1 and then back to 0.
    for (UINT code : {static_cast<UINT>(SB_LINEDOWN), static_cast<UINT>(SB_LINEUP)}) {
        grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(row.left + 30, row.CenterPoint().y));
        // The tool id is the headline's index and the pointer is over the second visible row, so
        // the id is 1 in the first round and 2 in the second.
        ASSERT_EQ(grid->GetTipTool(), grid->GetTop() + 1);
        const HWND tip = GridTipWindow(grid->m_hWnd);
        ASSERT_NE(tip, nullptr);
        ::SendMessage(tip, TTM_POPUP, 0, 0);
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(::IsWindowVisible(tip)) << code;
        const int top = grid->GetTop();
        bar.GetTitleWnd()->SendMessage(WM_VSCROLL, code, 0);
        ASSERT_NE(grid->GetTop(), top) << code;
        EXPECT_FALSE(::IsWindowVisible(tip)) << code;
    }
}

// The bar prints its rows as it paints them: background 20, rows by position
// in 58 and 20, the scroll bar beside them; no device context, no print.
TEST_F(NewsBar, PrintDrawsTheRowsAndTheScrollBar) {
    CNewsBarModeData settings;
    settings.SetRows(3);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    CColorSet* colours = bar.GetScheme();
    ASSERT_NE(colours, nullptr);
    CRect client;
    bar.GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    // Fills the bitmap with a colour of its own, so a row that was not drawn cannot match the
    // scheme colours checked below.
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    // Without a device context this call has to return and do nothing.
    bar.Print(nullptr, 1.0);
    bar.PrintEx(dc, 1.0, 0, 0);
    const int rowHeight = grid->GetRowHeight();
    // The point lies 3 pixels in and halfway down the row, and one row height further down for row
    // 1, so it misses the row's borders.
    EXPECT_EQ(dc->GetPixel(3, rowHeight / 2), colours->GetColor(58)) << "row 0, marker cell";
    EXPECT_EQ(dc->GetPixel(3, rowHeight + rowHeight / 2), colours->GetColor(20)) << "row 1";
    CRect scroll;
    bar.GetTitleWnd()->GetScrollBar()->GetWindowRect(&scroll);
    // The scroll bar's rectangle comes in screen coordinates. The print starts at 0, 0, so the
    // bar's client coordinates are also those in the bitmap.
    bar.ScreenToClient(&scroll);
    ASSERT_FALSE(scroll.IsRectEmpty());
    // the scroll bar at its place (not the bar's background there)
    int inked = 0;
    // Walks down one pixel column, 8 pixels into the scroll bar, and counts the points that differ
    // from the background; more than half its height must differ.
    for (int y = scroll.top; y < scroll.bottom; ++y) inked += dc->GetPixel(scroll.left + 8, y) != colours->GetColor(20);
    EXPECT_GT(inked, scroll.Height() / 2) << "the scroll bar is printed at its place";
    if (const char* dir = std::getenv("SORVIK_TEST_PNG_DIR"); dir && *dir)
        EXPECT_TRUE(win32ui::SaveBitmapToPng(static_cast<HBITMAP>(dc->GetCurrentBitmap()->GetSafeHandle()),
                                             (std::string(dir) + "/news-bar-print.png").c_str()));
}

// A right click offers the bar's menu (show the bar, its settings, both
// enabled, the switch checked); what the user picks goes on to the frame.
TEST_F(NewsBar, RightClickMenuPassesTheChoiceToTheFrame) {
    CNewsBarModeData settings;
    Open(settings);
    // Holds id, enabled, checked and caption of each menu item. They are copied while the popup is
    // open, since its controls belong to it.
    std::vector<std::tuple<int, bool, bool, std::string>> offered;
    xtpkit::SetPopupBarResponder([&offered](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i) {
            CXTPControl* c = popup->GetControls()->GetAt(i);
            offered.emplace_back(c->GetID(), c->GetEnabled() != FALSE, c->GetChecked() != FALSE,
                                 std::string(c->GetCaption().GetString()));
        }
        return static_cast<int>(CNewsBarWnd::kCmdSettings);
    });
    MSG stale;
    while (::PeekMessage(&stale, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {}
    CRect r;
    bar.GetWindowRect(&r);
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(r.left + 40, r.top + 5));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(std::get<0>(offered[0]), static_cast<int>(CNewsBarWnd::kCmdShowBar));
    EXPECT_TRUE(std::get<1>(offered[0]));
    EXPECT_TRUE(std::get<2>(offered[0])) << "the bar is shown";
    EXPECT_EQ(std::get<0>(offered[1]), static_cast<int>(CNewsBarWnd::kCmdSettings));
    EXPECT_TRUE(std::get<1>(offered[1]));
    EXPECT_NE(std::get<3>(offered[1]).find("新聞列"), std::string::npos) << std::get<3>(offered[1]);
    EXPECT_EQ(std::get<0>(offered[2]), static_cast<int>(CNewsBarWnd::kCmdRefresh));
    EXPECT_TRUE(std::get<1>(offered[2]));
    EXPECT_NE(std::get<3>(offered[2]).find("重新整理"), std::string::npos) << std::get<3>(offered[2]);
    MSG posted{};
    // The choice is posted, not sent, so it waits in the frame's queue, where the test can pick it
    // up before the frame acts on it.
    ASSERT_TRUE(::PeekMessage(&posted, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "posted to the frame";
    EXPECT_EQ(LOWORD(posted.wParam), CNewsBarWnd::kCmdSettings);

    // From the keyboard (no point in the message) the same menu opens, at the pointer.
    offered.clear();
    // Only the number of items matters in this round, so the other fields are filled with fixed
    // values.
    xtpkit::SetPopupBarResponder([&offered](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
            offered.emplace_back(popup->GetControls()->GetAt(i)->GetID(), true, true, std::string());
        return static_cast<int>(CNewsBarWnd::kCmdShowBar);
    });
    // The point -1, -1 is how Windows marks a context menu asked for from the keyboard.
    bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(-1, -1));
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(offered.size(), 3u);
    // The settings command was removed from the queue by the peek above, so what is found here
    // comes from the second menu.
    ASSERT_TRUE(::PeekMessage(&posted, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(posted.wParam), CNewsBarWnd::kCmdShowBar);
}

// A click selects the headline and gives the bar the keys: Down moves the
// selection on, Enter opens it.
TEST_F(NewsBar, ClickThenKeysMoveTheSelection) {
    CNewsBarModeData settings;
    settings.SetRows(4);
    Open(settings);
    CNewsBarGrid* grid = bar.GetTitleWnd()->GetGrid();
    CRect row;
    ASSERT_TRUE(grid->GetRowRect(1, &row));
    // The point is in the grid's client coordinates, as the row rectangle is, and falls inside the
    // second row.
    const CPoint at(row.left + 40, row.CenterPoint().y);
    win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(grid->m_hWnd, WM_LBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetSelected(), 1);
    ASSERT_EQ(::GetFocus(), bar.GetTitleWnd()->m_hWnd) << "the bar has the keys";
    // The keys go to the window that has the focus, which is the title window and not the grid
    // that was clicked. Down moves the selection from 1 to 2, and Up takes it back.
    win32ui::SimulateKey(::GetFocus(), VK_DOWN, true);
    win32ui::SimulateKey(::GetFocus(), VK_DOWN, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetSelected(), 2);
    win32ui::SimulateKey(::GetFocus(), VK_UP, true);
    win32ui::SimulateKey(::GetFocus(), VK_UP, false);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetSelected(), 1);
    // the wheel over the headlines scrolls them one row a notch
    win32ui::SimulateWheel(grid->m_hWnd, at.x, at.y, -120);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(grid->GetTop(), 1);
}

TEST_F(NewsBar, Picture) {
    CNewsBarModeData settings;
    settings.SetRows(4);
    Open(settings);
    const char* dir = std::getenv("SORVIK_TEST_PNG_DIR");
    // This picture is always rendered. Without the variable it goes into the temporary home, so
    // the drawing code runs in ordinary test runs too.
    const std::string png = (std::filesystem::path(dir ? dir : home.str()) / "news-bar.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(host->m_hWnd, png.c_str()));
}

TEST(NewsBarView, ChangedWhenTheEdgesOfTheViewDiffer) {
    CNewsCage cage;
    auto add = [&](const char* provider, int serial, const char* title) {
        QVNewsHeadline r{};
        std::strcpy(r.provider, provider);
        std::strcpy(r.date, "20240605");
        // The serial is added to the time as well, so serial 1 gives 090001 and a higher serial is
        // always a newer headline.
        std::snprintf(r.time, sizeof r.time, "%06d", 90000 + serial);
        std::strcpy(r.title, title);
        r.serial = static_cast<int16_t>(serial);
        ASSERT_TRUE(StoreLoadedHeadline(cage.GetTitleStore(), 1, r));
    };
    for (int i = 1; i <= 6; ++i) add("MKT", i, ("T" + std::to_string(i)).c_str());
    CNewsTitleList a, b;
    a.Attach(&cage);
    b.Attach(&cage);
    // Six headlines are stored and five are asked for, so both lists hold T6 down to T2 and agree
    // in every position.
    ASSERT_TRUE(a.QueryTitles(nullptr, nullptr, nullptr, "", "", 5));
    ASSERT_TRUE(b.QueryTitles(nullptr, nullptr, nullptr, "", "", 5));
    EXPECT_FALSE(NewsBarViewChanged(&a, &b, 0, 3));
    EXPECT_TRUE(NewsBarViewChanged(&a, nullptr, 0, 3));
    // The lists are still equal here; a view of five rows over five headlines counts as changed
    // just because nothing lies outside it.
    EXPECT_TRUE(NewsBarViewChanged(&a, &b, 0, 5)) << "the view holds the whole list";
    add("MKT", 7, "T7");
    // Only b is queried again: it now runs from T7 to T3 while a keeps T6 to T2. Every position
    // differs by one headline, so the view has changed whether it starts at row 0 or at row 1.
    ASSERT_TRUE(b.QueryTitles(nullptr, nullptr, nullptr, "", "", 5));
    EXPECT_TRUE(NewsBarViewChanged(&a, &b, 0, 3));
    EXPECT_TRUE(NewsBarViewChanged(&a, &b, 1, 3));
}

} // namespace
