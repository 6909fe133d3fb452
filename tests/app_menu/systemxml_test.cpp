// The built-in system XML of both editions, and the favourites map.
#include "menu_services.h"
#include "app/doc/qvdoc.h"

#include "resources/strings.h"
#include "resources/sysxml.h"
#include "sim/fixpages.h"
#include "simweb/website.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstdlib>
#include <string>

extern "C" bool sorvik_system_file_at(std::size_t i, unsigned* id, const char** name, const char** region, int* rw,
                                      int* title, const unsigned char** data, std::size_t* size);

namespace {

// Names of the packed system store's files that the edition sees, upper case.
std::set<std::string> StoreNames(sorvik::res::Edition edition) {
    std::set<std::string> names;
    const char* want = sorvik::res::EditionRegion(edition);
    unsigned id;
    const char *name, *region;
    int rw, title;
    const unsigned char* data;
    std::size_t size;
    for (std::size_t i = 0; sorvik_system_file_at(i, &id, &name, &region, &rw, &title, &data, &size); ++i) {
        if (*region && std::string(region) != want) continue;
        std::string n = name;
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.insert(n);
    }
    return names;
}

// The program's services with the built-in document of the current edition
// (the path manager looks for it under the running program's name).
class BuiltInServices : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        std::string bytes;
        return sorvik::res::SystemXmlResource(sorvik::res::kSystemXmlName, bytes) && doc.LoadBytes(bytes);
    }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
    BOOL GetUserMenuXml(CString&) override { return FALSE; }
    CString GetUserFavoriteDir() override { return CString(); }
};

} // namespace

class BuiltInSystemXml : public testing::TestWithParam<sorvik::res::Edition> {
protected:
    void TearDown() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
};

// Loaded through the program's own services: menus, module groups and typed
// addresses, every address leading to a page of the packed store or to a
// module group of the document, or to a command the configuration names.
TEST_P(BuiltInSystemXml, LoadsAndLeadsOnlyToAddressesThatExist) {
    sorvik::res::SelectEdition(GetParam());
    BuiltInServices services;
    CMenuConfig config;
    config.SetServices(&services);
    ASSERT_TRUE(config.Load());
    ASSERT_GE(config.GetTopMenuCount(), 1);
    EXPECT_FALSE(config.GetTopMenu(0)->GetName().IsEmpty());
    EXPECT_FALSE(config.GetHomeDocModule().IsEmpty());

    CXmlDoc doc;
    ASSERT_TRUE(services.LoadSystemXml(doc));
    const std::set<std::string> store = StoreNames(GetParam());
    msxml::IXMLDOMNodeListPtr urls = doc.SelectNodes("//@Url | //@HomeDocModule");
    ASSERT_GT(urls.length(), 10);
    const std::string rcPrefix = "PAGE://[SORVIK.RCFILE]\\";
    // The currencies of the cross-rate table (module 6) are a group whose
    // nodes carry a direction ("t" or "f") in place of an address.
    msxml::IXMLDOMNodeListPtr directions = doc.SelectNodes("//Map[@ID='1600']/Node/@Url");
    ASSERT_GT(directions.length(), 0);
    int directionsLeft = directions.length();
    for (msxml::IXMLDOMNodePtr attr : urls) {
        std::string url = attr.text().GetString();
        if ((url == "t" || url == "f") && directionsLeft > 0) {
            --directionsLeft;
            continue;
        }
        std::string upper = url;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper.rfind(rcPrefix, 0) == 0) {
            // The page file, without the query a symbol page carries.
            const std::string file = upper.substr(rcPrefix.size());
            EXPECT_TRUE(store.count(file.substr(0, file.find('?')))) << url;
        } else if (url.rfind("module://5?", 0) == 0) {
            CModuleGroup group;
            EXPECT_TRUE(config.GetUrlMap(std::stoi(url.substr(11)))->GetGroup(std::stoi(url.substr(11)), group)) << url;
        } else if (url.rfind("module://6?", 0) == 0) {
            CModuleGroup group;
            EXPECT_TRUE(config.GetUrlMap(std::stoi(url.substr(11)))->GetGroup(std::stoi(url.substr(11)), group)) << url;
            EXPECT_FALSE(group.m_items.empty()) << url;
        } else if (url.rfind("module://2?", 0) == 0 || url.rfind("module://22?", 0) == 0) {
            // a fixed page of the quote service in its view
            EXPECT_NE(CqvDoc::GetModuleViewClass(std::stoi(url.substr(9))), nullptr) << url;
            EXPECT_NE(sim::FindFixPage(url.substr(url.find('?') + 1)), nullptr) << url;
        } else if (url.rfind("module://23?", 0) == 0) {
            // a trade view set of the trading service in the trade view window
            EXPECT_NE(CqvDoc::GetModuleViewClass(23), nullptr) << url;
            EXPECT_GT(std::atoi(url.substr(12).c_str()), 0) << url;
        } else if (url.rfind("module://19?", 0) == 0) {
            // the time-and-sales module on the symbol the address names
            EXPECT_NE(CqvDoc::GetModuleViewClass(19), nullptr) << url;
        } else if (url.rfind("module://4?", 0) == 0) {
            // the entries of a group of the symbol lists
            EXPECT_NE(CqvDoc::GetModuleViewClass(4), nullptr) << url;
        } else if (url.rfind("module://7?", 0) == 0) {
            // the basic attributes of the symbol the menu names
            EXPECT_NE(CqvDoc::GetModuleViewClass(7), nullptr) << url;
        } else if (url.rfind("module://", 0) == 0 && url.find('?') == std::string::npos) {
            // a module view of its own (the account-query reports)
            EXPECT_NE(CqvDoc::GetModuleViewClass(std::stoi(url.substr(9))), nullptr) << url;
        } else if (url.rfind("http-F10://[SORVIK.HTMLSERVER]", 0) == 0) {
            // The company profile of the maker's site (the simulated one serves it).
            const std::string profile = simweb::WebSite::ProfilePath("");
            EXPECT_EQ(url.substr(30, url.find('?') - 30), profile.substr(0, profile.find('?'))) << url;
        } else if (url.rfind("http://[SORVIK.HTMLSERVER]", 0) == 0) {
            // The tick panes' information pages of the maker's site, or the
            // company page that the symbol menus open.
            const std::string path = url.substr(26, url.find('?') - 26);
            const std::string profile = simweb::WebSite::ProfilePath("");
            if (path != profile.substr(0, profile.find('?')))
                EXPECT_EQ(path, simweb::WebSite::kTickPagePath) << url;
        } else if (url.rfind("popup://", 0) == 0) {
            // a sub-menu of the account pop-up: the group the address numbers
            CModuleGroup group;
            EXPECT_TRUE(config.GetUrlMap(std::stoi(url.substr(8)))->GetGroup(std::stoi(url.substr(8)), group)) << url;
            EXPECT_FALSE(group.m_items.empty()) << url;
        } else if (url.rfind("command://", 0) == 0) {
            UINT id = 0;
            EXPECT_TRUE(config.LookupCommandName(url.substr(10).c_str(), id)) << url;
        } else {
            ADD_FAILURE() << "address of no page of this program: " << url;
        }
    }
    config.SetServices(nullptr);
}

// Hong Kong shares offer their module view and the extended quote table
// (child kind 56) as sub-mode tabs, in both editions.
TEST_P(BuiltInSystemXml, HongKongSharesOfferTheExtendedQuoteTable) {
    sorvik::res::SelectEdition(GetParam());
    BuiltInServices services;
    CMenuConfig config;
    config.SetServices(&services);
    ASSERT_TRUE(config.Load());
    CString modes;
    ASSERT_TRUE(config.GetTickModes(16, 0, modes));
    EXPECT_EQ(modes, "1,2,3,38,56");
    config.SetServices(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Editions, BuiltInSystemXml,
                         testing::Values(sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified),
                         [](const testing::TestParamInfo<sorvik::res::Edition>& info) {
                             return std::string(sorvik::res::EditionRegion(info.param));
                         });

TEST(SystemXmlResource, ByNameWithoutCase) {
    std::string bytes;
    EXPECT_TRUE(sorvik::res::SystemXmlResource(sorvik::res::Edition::Simplified, "sorvikhld.xml", bytes));
    EXPECT_NE(bytes.find("<Configuration>"), std::string::npos);
    EXPECT_FALSE(sorvik::res::SystemXmlResource(sorvik::res::Edition::Simplified, "QV.XML", bytes));
}

// Nested folders give consecutive group ids depth first; each parent lists its
// sub-folders as module addresses and its page files by title.
TEST(ModuleMap, FavouritesFolderDepthFirst) {
    sorvik::test::TempHome home;
    namespace fs = std::filesystem;
    fs::path fav = home.path() / "Favorite";
    fs::create_directories(fav / "Sub1" / "Deep");
    fs::create_directories(fav / "Sub2");
    for (const fs::path& p : {fav / "a.qvp", fav / "note.txt", fav / "Sub1" / "b.qvp", fav / "Sub1" / "Deep" / "c.qvp"})
        std::ofstream(p) << "<Page/>";

    menutest::Fixture f;
    f.services.systemXml = "<Configuration/>";
    f.services.favoriteDir = fav.string();
    ASSERT_TRUE(f.config.Load());
    CModuleMap* map = f.config.GetUrlMap(2000);
    ASSERT_EQ(map->GetGroupCount(), 4);
    const struct {
        int id;
        const char* name;
        std::vector<std::string> items;   // name=address, address "" for files
    } groups[] = {
        {2000, "我的最愛", {"Sub1=module://5?2001", "Sub2=module://5?2003", "a="}},
        {2001, "Sub1", {"Deep=module://5?2002", "b="}},
        {2002, "Deep", {"c="}},
        {2003, "Sub2", {}},
    };
    for (int i = 0; i < 4; ++i) {
        const CModuleGroup& g = map->GetGroupAt(i);
        EXPECT_EQ(g.m_nID, groups[i].id);
        EXPECT_EQ(g.m_strName, groups[i].name);
        std::vector<std::string> items;
        for (const CModuleItem& item : g.m_items) {
            std::string url = item.m_strUrl.GetString();
            items.push_back(std::string(item.m_strName.GetString()) + "=" + (url.rfind("module:", 0) == 0 ? url : ""));
            if (url.rfind("module:", 0) != 0) {
                EXPECT_TRUE(fs::exists(url)) << url;
            }
        }
        EXPECT_EQ(items, groups[i].items) << groups[i].id;
    }
    CString desc;
    EXPECT_TRUE(f.config.LookupAddressDesc("module://5?2002", desc));
    EXPECT_EQ(desc, "Deep");

    f.services.favoriteDir = "";
    EXPECT_FALSE(f.config.ReloadUrlMap(2000, ""));
    EXPECT_EQ(map->GetGroupCount(), 0);
}

// The user's favourites are link files (".qal") and saved pages (".qap").
TEST(ModuleMap, FavouritesFolderListsLinksAndSavedPages) {
    sorvik::test::TempHome home;
    namespace fs = std::filesystem;
    fs::path fav = home.path() / "Favorite";
    fs::create_directories(fav);
    for (const char* name : {"link.qal", "page.qap", "other.qao", "note.txt"}) std::ofstream(fav / name) << "<Link/>";
    menutest::Fixture f;
    f.services.systemXml = "<Configuration/>";
    f.services.favoriteDir = fav.string();
    ASSERT_TRUE(f.config.Load());
    CModuleMap* map = f.config.GetUrlMap(2000);
    ASSERT_EQ(map->GetGroupCount(), 1);
    std::vector<std::string> names;
    for (const CModuleItem& item : map->GetGroupAt(0).m_items) names.push_back(item.m_strName.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"link", "page"}));
}
