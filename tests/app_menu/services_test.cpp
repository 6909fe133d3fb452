// The program's own answers to the menu configuration: page numbers and the
// companion map go to the program's page-number table.
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "common/base/qvcpathmgr.h"
#include "common/menu/pagenumbers.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "test_home.h"
#include "win32/files.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

TEST(MenuServices, PageNumbersGoToTheProgramsTable) {
    CMenuServices services;
    CPageNoTable& table = CPageNoTable::Instance();
    services.ClearMenuPages();
    services.ClearModulePages();
    services.SetMenuPage(5, "page://five", "Five");
    services.SetMenuPage(600, "page://user", "User");   // not a menu number: ignored
    services.SetModulePage(891, "page://query", "Query");
    CString address, title;
    ASSERT_TRUE(table.Get(5, &address, &title));
    EXPECT_EQ(address, "page://five");
    EXPECT_EQ(title, "Five");
    EXPECT_FALSE(table.Get(600, &address, &title));
    ASSERT_TRUE(table.Get(891, &address, &title));
    EXPECT_EQ(address, "page://query");
    services.ClearMenuPages();
    services.ClearModulePages();
    EXPECT_FALSE(table.Get(5, &address, &title));
    EXPECT_FALSE(table.Get(891, &address, &title));

    services.SetCompanionPage("page://p.qvp", "US1");
    CString tag;
    EXPECT_TRUE(table.GetCompanionTag("page://p.qvp", tag));
    EXPECT_EQ(tag, "US1");
}

// Without the application object and the stock manager no right is known:
// tagged pop-ups are withheld, their tags taken out of the caption.
TEST(MenuServices, RightsWithoutTheProgramsObjects) {
    CMenuServices services;
    const struct {
        const char* caption;
        bool function;   // which check
        const char* after;
    } cases[] = {{"Funcs;FUNC:F1", true, "Funcs"}, {"Markets;EXCHAUTH:HK,US", false, "Markets"},
                 {"Markets;EXCHAUTH:HK;x", false, "Markets;x"}};
    for (const auto& c : cases) {
        CString caption = c.caption;
        BOOL shown = c.function ? services.HasMenuFunction(caption) : services.CheckExchAuthCaption(caption);
        EXPECT_FALSE(shown) << c.caption;
        EXPECT_EQ(caption, c.after);
    }
    EXPECT_FALSE(services.IsAnyExchAuthorized("TW,US"));
    EXPECT_FALSE(services.IsSymbolExchAuthorized("2330.TW"));
    int kind = 0;
    EXPECT_FALSE(services.GetSymbolExchKind("2330.TW", kind));
    std::vector<CMenuServices::NamedCode> news{{"X", "stale"}};
    EXPECT_FALSE(services.GetNewsProviders(news));   // no quote service
    EXPECT_TRUE(news.empty());
}

// Until the program's services are registered a configuration given none
// reads nothing; registered, it reads the program's system XML.
TEST(MenuServices, AConfigurationAsksTheRegisteredProgramServices) {
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ASSERT_TRUE(GetQvcPathMgr().Init());
    SetProgramMenuServices(nullptr);
    CMenuConfig config;
    EXPECT_FALSE(config.Load());
    EXPECT_EQ(config.GetTopMenuCount(), 0);
    RegisterProgramMenuServices();
    ASSERT_TRUE(config.Load());
    EXPECT_GE(config.GetTopMenuCount(), 1);
}

// The program's own system XML: an install-folder copy that does not parse is
// deleted and the built-in document is used.
TEST(MenuServices, SystemXmlThatDoesNotParseGivesTheBuiltInOne) {
    RegisterProgramMenuServices();
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    CQvcPathMgr& paths = GetQvcPathMgr();
    ASSERT_TRUE(paths.Init());
    std::filesystem::path file =
        std::filesystem::path(std::string(win32::NativePath(paths.GetInstallDir()))) /
        std::string(CQvcPathMgr::GetSystemXmlName());
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<Configuration><TopMenu>";
    CMenuConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_GE(config.GetTopMenuCount(), 1);
    EXPECT_EQ(config.GetTopMenu(0)->GetName(), "報價");
}

// With the quote service up (on the simulated exchange) the news lists get
// its providers, each with a code and a name.
TEST(MenuServices, NewsProvidersOfTheQuoteService) {
    sorvik::test::TempHome home;
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    CMenuServices services;
    std::vector<CMenuServices::NamedCode> news;
    EXPECT_TRUE(services.GetNewsProviders(news));
    EXPECT_GE(news.size(), 2u);
    for (const auto& p : news) {
        EXPECT_FALSE(p.code.IsEmpty());
        EXPECT_FALSE(p.name.IsEmpty());
    }
    VDFini();
}
