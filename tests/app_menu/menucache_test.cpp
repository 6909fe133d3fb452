// What the menu configuration keeps while the system XML's stamp stays the
// same: the document, what a reload reads from it and the symbol menus; and
// that a changed stamp, a changed setting or a replaced file is seen at once.
#include "menu_services.h"

#include "app/mainframe/menubuilder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using menutest::Attr;
using menutest::Fixture;

namespace {

std::string Xml(const char* topItem, const char* v1Url = "page://warrant.qvp?%s") {
    return std::string(R"(<Configuration>
  <TopMenu><Menu ID="0" name="Quote"><MenuItem Text=")") +
           topItem + R"(" Url="page://a.qvp" Code="5"/></Menu></TopMenu>
  <SymbolMenu><Menu SymbolType="3"><MenuItem Text="Any3" Url="page://any3"/></Menu></SymbolMenu>
  <Module><Map ID="10" Name="Group10" Col="2" Desc="ten"><Node Name="x" Url="page://x.qvp" Code="7"/></Map></Module>
  <Urls><Item Type="80" Url=")" + v1Url + R"(" Desc="Warrant"/><Item Type="82" Url="page://chart.qvp"/></Urls>
  <HomeDoc HomeDocModule="module://5?10" Desc="Home" Code="9"/>
  <VIP><TopMenu><Menu ID="0" name="VipQuote"><MenuItem Text="V" Url="page://v.qvp"/></Menu></TopMenu></VIP>
</Configuration>)";
}

std::string FirstTopItem(const CMenuConfig& config) {
    const CTopMenuData* menu = config.GetTopMenu(0);
    return menu && menu->GetChildCount() > 0 ? std::string(Attr(menu->GetChild(0), "Text")) : std::string("<none>");
}

std::vector<std::string> Items(const CTopMenuData* menu) {
    std::vector<std::string> out;
    for (int i = 0; menu && i < menu->GetChildCount(); ++i)
        out.push_back(std::string(Attr(menu->GetChild(i), "Text")) + "=" + Attr(menu->GetChild(i), "Url").GetString());
    return out;
}

TEST(MenuCache, DocumentIsKeptWhileTheStampStays) {
    Fixture f;
    f.services.systemXml = Xml("A");
    f.services.stamp = "1";
    ASSERT_TRUE(f.config.Load());
    CString url;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(f.config.Reload());
        ASSERT_TRUE(f.config.GetTypedUrl(82, url));
        delete f.config.GetSymbolMenu(3, 0, "W.TW");
    }
    EXPECT_EQ(f.services.systemLoads, 1);
    EXPECT_EQ(FirstTopItem(f.config), "A");

    // What the services say is the same document is not read again ...
    f.services.systemXml = Xml("B");
    ASSERT_TRUE(f.config.Reload());
    EXPECT_EQ(FirstTopItem(f.config), "A");
    // ... another stamp is read at once ...
    f.services.stamp = "2";
    ASSERT_TRUE(f.config.Reload());
    EXPECT_EQ(FirstTopItem(f.config), "B");
    EXPECT_EQ(f.services.systemLoads, 2);
    // ... and without a stamp every call reads it.
    f.services.stamp.clear();
    f.services.systemXml = Xml("C");
    ASSERT_TRUE(f.config.Reload());
    ASSERT_TRUE(f.config.Reload());
    EXPECT_EQ(FirstTopItem(f.config), "C");
    EXPECT_EQ(f.services.systemLoads, 4);
    // A document that no longer parses changes nothing, kept or not.
    f.services.stamp = "3";
    f.services.systemXml = "<Configuration>";
    EXPECT_FALSE(f.config.Reload());
    EXPECT_EQ(FirstTopItem(f.config), "C");
}

// A reload of the kept document leaves the configuration as a fresh read
// would: the same for a configuration that reads the document every time.
TEST(MenuCache, ReloadOfAnUnchangedDocumentIsLikeAFreshRead) {
    for (const char* stamp : {"kept", ""}) {
        SCOPED_TRACE(*stamp ? "kept document" : "document read every time");
        Fixture f;
        f.services.systemXml = Xml("A");
        f.services.stamp = stamp;
        ASSERT_TRUE(f.config.Load());
        CMenuBuilder builder(&f.config);
        ASSERT_TRUE(builder.RebuildMenus(nullptr));
        f.config.RegisterAddressDesc("page://later.qvp", "Later");
        f.config.RegisterAddressDesc("page://x.qvp", "Changed");
        f.services.modulePages.clear();
        ASSERT_TRUE(f.config.Reload());

        CString desc;
        EXPECT_FALSE(f.config.LookupAddressDesc("page://later.qvp", desc));
        ASSERT_TRUE(f.config.LookupAddressDesc("Group10", desc));
        EXPECT_EQ(desc, "ten");
        ASSERT_TRUE(f.config.LookupAddressDesc("module://5?10", desc));
        EXPECT_EQ(desc, "Home");
        EXPECT_FALSE(f.config.LookupAddressDesc("page://x.qvp", desc));
        // The module map's and the home document's codes are handed again.
        EXPECT_EQ(f.services.modulePages.count(7), 1u);
        EXPECT_EQ(f.services.modulePages.count(9), 1u);
        ASSERT_TRUE(builder.RebuildMenus(nullptr));
        EXPECT_EQ(f.services.menuPages.count(5), 1u);
        EXPECT_EQ(FirstTopItem(f.config), "A");

        // The settings that shape the menus are read on every reload.
        f.services.extra["FullMenuKey"] = "VIP";
        ASSERT_TRUE(f.config.Reload());
        EXPECT_EQ(FirstTopItem(f.config), "V");
        f.services.extra.clear();
        f.services.userMenuXml = R"(<Configuration><TopMenu><Menu ID="0" name="Mine">
            <MenuItem Text="U" Url="page://u.qvp"/></Menu></TopMenu></Configuration>)";
        ASSERT_TRUE(f.config.Reload());
        ASSERT_EQ(f.config.GetTopMenuCount(), 2);
        EXPECT_EQ(f.config.GetTopMenu(1)->GetName(), "Mine");
        f.services.userMenuXml.clear();
        ASSERT_TRUE(f.config.Reload());
        EXPECT_EQ(f.config.GetTopMenuCount(), 1);
        EXPECT_EQ(FirstTopItem(f.config), "A");
        EXPECT_EQ(f.services.systemLoads, *stamp ? 1 : 5);
    }
}

TEST(MenuCache, RepeatedSymbolMenusAreCopiesOfTheSameMenu) {
    Fixture f;
    f.services.systemXml = Xml("A");
    f.services.stamp = "1";
    f.services.symbols["W.TW"] = {1, 3, "X9"};
    f.services.symbols["V.TW"] = {1, 3, "Y7"};
    const std::vector<std::string> w = {"報價頁面=page://warrant.qvp?X9", "技術分析=page://chart.qvp", "Any3=page://any3"};
    std::unique_ptr<CTopMenuData> first(f.config.GetSymbolMenu(3, 0, "W.TW"));
    std::unique_ptr<CTopMenuData> second(f.config.GetSymbolMenu(3, 0, "W.TW"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Items(first.get()), w);
    EXPECT_EQ(Items(second.get()), w);
    // The caller's copy is its own.
    first->RemoveAllChildren();
    second.reset(f.config.GetSymbolMenu(3, 0, "W.TW"));
    EXPECT_EQ(Items(second.get()), w);
    // Another symbol's own value makes another menu.
    second.reset(f.config.GetSymbolMenu(3, 0, "V.TW"));
    EXPECT_EQ(Items(second.get())[0], "報價頁面=page://warrant.qvp?Y7");
    f.services.symbols["W.TW"].v1 = "Z1";
    second.reset(f.config.GetSymbolMenu(3, 0, "W.TW"));
    EXPECT_EQ(Items(second.get())[0], "報價頁面=page://warrant.qvp?Z1");
    // A kept menu registers its typed address's description as a fresh one
    // does (before any load, nothing else gives it).
    CString desc;
    ASSERT_TRUE(f.config.LookupAddressDesc("warrant.qvp", desc));
    EXPECT_EQ(desc, "Warrant");
    EXPECT_EQ(f.services.systemLoads, 1);
    // A new document makes new menus.
    f.services.systemXml = Xml("A", "page://other.qvp?%s");
    f.services.stamp = "2";
    second.reset(f.config.GetSymbolMenu(3, 0, "W.TW"));
    EXPECT_EQ(Items(second.get())[0], "報價頁面=page://other.qvp?Z1");
}

// The system XML in a file, stamped by its file number, size and time.
class FileServices : public menutest::Services {
public:
    std::string path;
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        ++systemLoads;
        return doc.LoadFile(path.c_str());
    }
    BOOL GetSystemXmlStamp(CString& out) override {
        out.Empty();
        return AppendFileStamp(path.c_str(), out);
    }
};

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void MakeOld(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
}

TEST(MenuCache, ReplacedFileIsSeenAtOnce) {
    sorvik::test::TempHome home;
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    FileServices services;
    services.path = (home.path() / "SORVIKHLD.XML").string();
    CMenuConfig config;
    config.SetServices(&services);
    WriteFile(services.path, Xml("A"));
    MakeOld(services.path);
    ASSERT_TRUE(config.Load());
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(services.systemLoads, 1);

    // Replaced by write-then-rename: another file.
    const std::string next = services.path + ".new";
    WriteFile(next, Xml("B"));
    MakeOld(next);
    std::filesystem::rename(next, services.path);
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(FirstTopItem(config), "B");
    // Rewritten in place with as many bytes: read afresh while it is new ...
    WriteFile(services.path, Xml("C"));
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(FirstTopItem(config), "C");
    WriteFile(services.path, Xml("D"));
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(FirstTopItem(config), "D");
    const int loads = services.systemLoads;
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(services.systemLoads, loads + 1);
    // ... and kept once it has settled.
    MakeOld(services.path);
    ASSERT_TRUE(config.Reload());
    ASSERT_TRUE(config.Reload());
    EXPECT_EQ(services.systemLoads, loads + 2);
    // A file that is gone is seen too.
    std::filesystem::remove(services.path);
    EXPECT_FALSE(config.Reload());
    EXPECT_EQ(FirstTopItem(config), "D");
    config.SetServices(nullptr);
}

} // namespace
