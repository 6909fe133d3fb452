// The menu configuration: command names, URL maps by id, the rights section,
// configured items, replacements, symbol menus, tick modes, descriptions and
// the built-in system XML.
#include "menu_services.h"

#include "app/mainframe/menucommandmap.h"
#include "common/menu/tradeconfigkeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using menutest::Attr;
using menutest::Fixture;

namespace {

// A system XML with two top menus, module and sales maps, typed addresses, a
// home document and two rights sections ("//Module" is the first Module
// element of the document, so the sections come last).
const char* const kSystemXml = R"(<Configuration>
  <TopMenu>
    <Menu ID="0" name="Quote"><MenuItem Text="A" Url="page://a.qvp"/></Menu>
    <Menu ID="1" name="Tools"><MenuItem Text="B" Url="page://b.qvp"/></Menu>
    <Menu ID="3" name="Never"><MenuItem Text="C" Url="page://c.qvp"/></Menu>
  </TopMenu>
  <Module>
    <Map ID="10" Name="Group10" Col="2" Desc="ten">
      <Node Name="x" Url="page://x.qvp" Desc="page x" Code="7"/>
      <Node Name="y" Url="page://y.qvp" Code="-1"/>
      <Node Url="page://noname.qvp"/>
    </Map>
    <Map ID="11" Name="NoCol"><Node Name="z" Url="page://z.qvp"/></Map>
    <Map ID="1000" Name="Info" Col="2"><Node Name="i" Url="page://i.qvp"/></Map>
  </Module>
  <SalesMenu>
    <DefaultVersion>
      <Map ID="1500" Name="Rotation" Col="2"><Node Name="r" Url="module://5?1501"/></Map>
      <Map ID="1501" Name="Pages" Col="2"><Node Name="p8" Url="module://8?"/><Node Name="p9" Url="module://9?"/></Map>
    </DefaultVersion>
    <Gold><Map ID="1502" Name="GoldGroup" Col="2"/></Gold>
  </SalesMenu>
  <Urls>
    <Item Type="76" Url="page://stock.qvp" Desc="Stock page"/>
    <Item Type="82" Url="page://chart.qvp" Desc=""/>
    <Item Type="80" Url="page://warrant.qvp?%s" Desc="Warrant"/>
    <Item Type="81" Url="page://ext.qvp?%s" Desc="Ext"/>
    <Item Type="86" Url="page://fut.qvp" Desc="Fut"/>
  </Urls>
  <HomeDoc HomeDocModule="module://5?10" Desc="Home" Code="9"/>
  <VIP>
    <TopMenu><Menu ID="0" name="VipQuote"><MenuItem Text="V" Url="page://v.qvp"/></Menu></TopMenu>
    <Module><Map ID="20" Name="VipGroup" Col="2"><Node Name="n" Url="page://v.qvp"/></Map></Module>
  </VIP>
  <NoMenus><Module><Map ID="21" Name="Other" Col="2"/></Module></NoMenus>
</Configuration>)";

// Wraps the given Menu elements in a document holding nothing else. MenuItems relies on Load
// succeeding without Module, SalesMenu, Urls or HomeDoc elements.
std::string WithTopMenus(const std::string& menus) {
    return "<Configuration><TopMenu>" + menus + "</TopMenu></Configuration>";
}

// Reads the names in index order, so one comparison with an expected vector checks the number of
// top menus and their order together.
std::vector<std::string> TopMenuNames(const CMenuConfig& config) {
    std::vector<std::string> names;
    for (int i = 0; i < config.GetTopMenuCount(); ++i) names.push_back(config.GetTopMenu(i)->GetName().GetString());
    return names;
}

} // namespace

// Looks names up through a loaded configuration: the table is there after Load and gone after
// Clear.
TEST(MenuConfig, CommandNamesAreExactAndCaseSensitive) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    // Several rows differ from a real name by case alone: "sz_MAP_Favorite_Main" gives 6432, while
    // "sz_Map_Favorite_Main" is not found. The SysColor names run 1 to 6 with ids 6401 to 6406,
    // and 7 is past the end.
    const struct {
        const char* name;
        UINT id;   // 0: not found
    } cases[] = {
        {"sz_Map_SysColor4", 6404}, {"sz_Map_SysColor1", 6401},   {"sz_Map_SysColor6", 6406},
        {"sz_MAP_Favorite_Main", 6432}, {"sz_Map_SymbolMgr", 6410}, {"sz_MAP_Plugin", 9472},
        {"sz_Map_NewsEmbed", 26078}, {"sz_MAP_BRV_FUNDWEB", 9615}, {"sz_map_sysuser", 0},
        {"sz_Map_Favorite_Main", 0}, {"SZ_MAP_SYMBOLMGR", 0},      {"", 0},
        {"sz_Map_SysColor7", 0},
    };
    for (const auto& c : cases) {
        // The preset value shows that a failed look-up leaves the caller's id alone: rows with id
        // 0 expect 12345 afterwards, not 0.
        UINT id = 12345;
        EXPECT_EQ(f.config.LookupCommandName(c.name, id) != FALSE, c.id != 0) << c.name;
        EXPECT_EQ(id, c.id ? c.id : 12345u) << c.name;
    }
    // The same name gave 6410 before Clear, so the FALSE below comes from the emptied table and
    // not from the spelling.
    f.config.Clear();
    UINT id = 0;
    EXPECT_FALSE(f.config.LookupCommandName("sz_Map_SymbolMgr", id));
}

// Checks which map answers for an id, and that ReloadUrlMap refills just the map its id stands
// for.
TEST(MenuConfig, UrlMapsById) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    // These pointers are taken once and used again after the reloads below, so a reload has to
    // refill the existing map objects and not replace them.
    CModuleMap* module = f.config.GetUrlMap(0);
    CModuleMap* sales = f.config.GetUrlMap(1500);
    CModuleMap* favorites = f.config.GetUrlMap(2000);
    CModuleMap* news = f.config.GetUrlMap(5000);
    ASSERT_TRUE(module && sales && favorites && news);
    EXPECT_TRUE(module != sales && sales != favorites && favorites != news && news != module);
    // The rows probe the edges of the id ranges: 1500 to 1506 is the sales map, while its
    // neighbours 1499 and 1507 fall to the module map, as do 1999 and 7000. 4999 still belongs to
    // favorites and 5999 to news. Ids such as -1, 6000 and 7001 have no map and give null.
    const struct {
        int id;
        CModuleMap* map;
    } lookups[] = {{1499, module}, {1500, sales}, {1505, sales}, {1506, sales}, {1507, module},
                   {1999, module}, {4999, favorites}, {5999, news}, {7000, module}, {6000, nullptr},
                   {-1, nullptr}, {7001, nullptr}};
    for (const auto& c : lookups) EXPECT_EQ(f.config.GetUrlMap(c.id), c.map) << c.id;

    // A rebuild with id 1506 reads the module map, not the sales map.
    int index = -1;
    EXPECT_TRUE(module->FindGroupIndex(10, index));
    // The new document shares no group id with the old one, so whichever of 12 and 1503 can be
    // found tells which map was read again. The system XML is read at the time of the reload, with
    // no new Load.
    f.services.systemXml = R"(<Configuration><Module><Map ID="12" Name="New" Col="1"/></Module>
        <SalesMenu><DefaultVersion><Map ID="1503" Name="S" Col="2"/></DefaultVersion></SalesMenu></Configuration>)";
    EXPECT_TRUE(f.config.ReloadUrlMap(1506, ""));
    // Group 10 is gone, not joined by 12: a reload replaces the contents of the map.
    EXPECT_FALSE(module->FindGroupIndex(10, index));
    EXPECT_TRUE(module->FindGroupIndex(12, index));
    // The sales map still holds its old group 1500 here, and takes up 1503 only with the reload by
    // id 1505 below.
    EXPECT_TRUE(sales->FindGroupIndex(1500, index));
    EXPECT_FALSE(sales->FindGroupIndex(1503, index));
    EXPECT_TRUE(f.config.ReloadUrlMap(1505, ""));
    EXPECT_TRUE(sales->FindGroupIndex(1503, index));
    // Having a map is not enough for a reload: GetUrlMap gives the module map for 7000, yet
    // ReloadUrlMap refuses that id just as it refuses 6000, which has no map.
    EXPECT_FALSE(f.config.ReloadUrlMap(7000, ""));
    EXPECT_FALSE(f.config.ReloadUrlMap(6000, ""));
}

// Follows groups from the XML into the maps, then the side effects of reading them (page numbers,
// descriptions), the merged news group and the choice of the sales version.
TEST(MenuConfig, ModuleAndSalesMaps) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    CModuleMap* module = f.config.GetUrlMap(0);
    CModuleGroup g;
    ASSERT_TRUE(module->GetGroup(10, g));
    EXPECT_EQ(g.m_strName, "Group10");
    ASSERT_EQ(g.m_items.size(), 2u);   // the node without a name is dropped
    EXPECT_EQ(g.m_items[0].m_strUrl, "page://x.qvp");
    EXPECT_FALSE(module->GetGroup(11, g));   // a map without "Col" is skipped
    // Code 7 went to the page-number store; Code -1 did not.
    ASSERT_EQ(f.services.modulePages.count(7), 1u);
    // The store is keyed by the Code of the node and keeps its address as the first member of the
    // pair.
    EXPECT_EQ(f.services.modulePages[7].first, "page://x.qvp");
    EXPECT_EQ(f.services.modulePages.count(-1), 0u);
    // Reading the module map registers descriptions under two kinds of key: the Url of a node with
    // its Desc, and the Name of a Map with the Desc of that Map.
    CString desc;
    EXPECT_TRUE(f.config.LookupAddressDesc("page://x.qvp", desc));
    EXPECT_EQ(desc, "page x");
    EXPECT_TRUE(f.config.LookupAddressDesc("Group10", desc));
    EXPECT_EQ(desc, "ten");

    // The merged group: news items, then group 1000's, under group 1000's name.
    f.services.news = {{"CNA", "Central"}, {"MKT", "Market"}};
    f.config.ReloadUrlMap(5000, "http://news/?p=%s");
    ASSERT_TRUE(module->GetGroup(7000, g));
    EXPECT_EQ(g.m_strName, "Info");
    ASSERT_EQ(g.m_items.size(), 4u);
    EXPECT_EQ(g.m_items[1].m_strUrl, "http://news/?p=CNA");
    EXPECT_EQ(g.m_items[3].m_strUrl, "page://i.qvp");

    // Asking another map for group 5000 reads the news-provider map and
    // leaves the asked map's own groups in place.
    ASSERT_TRUE(module->GetGroup(5000, g));
    // Here the group keeps its own id and has three items, the provider items without the node of
    // group 1000.
    EXPECT_EQ(g.m_nID, 5000);
    ASSERT_EQ(g.m_items.size(), 3u);
    EXPECT_EQ(g.m_items[2].m_strUrl, "http://news/?p=MKT");
    EXPECT_TRUE(module->GetGroup(10, g));
    EXPECT_TRUE(module->GetGroup(1000, g));
    // The news-provider map holds one group, however many providers there are.
    EXPECT_EQ(f.config.GetUrlMap(5000)->GetGroupCount(), 1);

    // Sales menu version by the user's "SalesMenu" value, else DefaultVersion.
    int index = -1;
    EXPECT_TRUE(f.config.GetUrlMap(1500)->FindGroupIndex(1500, index));
    // The user's value is read when the sales map is rebuilt, hence the reload after each change.
    // Gold holds only group 1502, which has no nodes, so a Map without nodes still makes a group.
    f.services.extra["SalesMenu"] = "Gold";
    f.config.ReloadUrlMap(1500, "");
    EXPECT_TRUE(f.config.GetUrlMap(1500)->FindGroupIndex(1502, index));
    // No element under SalesMenu is called "Missing". Finding 1500 again shows the default came
    // back in place of the Gold group loaded just before.
    f.services.extra["SalesMenu"] = "Missing";
    f.config.ReloadUrlMap(1500, "");
    EXPECT_TRUE(f.config.GetUrlMap(1500)->FindGroupIndex(1500, index));
}

TEST(MenuConfig, CollectMenuPageNumbersFollowsTheSalesGroups) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    std::vector<UINT> ids;
    EXPECT_TRUE(f.config.CollectMenuPageNumbers(1500, ids));
    EXPECT_EQ(ids, (std::vector<UINT>{8, 9}));
    // Group 1502 exists in the Gold version alone. With the default version loaded there is
    // nothing to follow and the call returns FALSE.
    EXPECT_FALSE(f.config.CollectMenuPageNumbers(1502, ids));
}

// The first item stands for all providers and has an empty code, so its address ends right after
// "p=". A lone provider gets no item of its own, since it would list the same news; two providers
// give 1 + 2 = 3 items.
TEST(MenuConfig, NewsGroupOfOneProviderHasOneItem) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    const struct {
        std::vector<CMenuServices::NamedCode> providers;
        std::vector<std::string> urls;
    } cases[] = {
        {{{"CNA", "Central"}}, {"news://?p="}},
        {{}, {"news://?p="}},
        {{{"A", "a"}, {"B", "b"}}, {"news://?p=", "news://?p=A", "news://?p=B"}},
    };
    // One configuration serves all rows, so the exact comparison also shows that items of an
    // earlier reload do not pile up in the group.
    for (const auto& c : cases) {
        f.services.news = c.providers;
        ASSERT_TRUE(f.config.ReloadUrlMap(5000, "news://?p=%s"));
        CModuleGroup g;
        ASSERT_TRUE(f.config.GetUrlMap(5000)->GetGroup(5000, g));
        std::vector<std::string> urls;
        for (const auto& i : g.m_items) urls.push_back(i.m_strUrl.GetString());
        EXPECT_EQ(urls, c.urls);
        EXPECT_EQ(g.m_items[0].m_strName, "全部新聞");
    }
}

// The rights section: a "FullMenuKey" that names a section holding TopMenu 0
// selects it; anything else falls back to /Configuration. A key that is not
// an XML name is never put into a query.
TEST(MenuConfig, RightsSectionAndItsFallback) {
    // Menus and module map fall back separately: NoMenus has a Module but no TopMenu, so its row
    // expects the common menus together with its own group 21. In XPath "*" matches any element
    // and ".." steps to the parent, so those keys would change what a query selects if they were
    // put into it.
    const struct {
        const char* key;
        std::vector<std::string> menus;
        int moduleGroup;
    } cases[] = {
        {"", {"Quote", "Tools"}, 10},
        {"VIP", {"VipQuote"}, 20},
        {"NoMenus", {"Quote", "Tools"}, 21},
        {"Absent", {"Quote", "Tools"}, 10},
        {"VIP or 1", {"Quote", "Tools"}, 10},
        {"*", {"Quote", "Tools"}, 10},
        {"VIP/..", {"Quote", "Tools"}, 10},
        {"1VIP", {"Quote", "Tools"}, 10},
        {"a'b", {"Quote", "Tools"}, 10},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each key, with the key set before Load, because Load is what picks
        // the section.
        Fixture f;
        f.services.systemXml = kSystemXml;
        f.services.extra["FullMenuKey"] = c.key;
        ASSERT_TRUE(f.config.Load()) << c.key;
        EXPECT_EQ(TopMenuNames(f.config), c.menus) << c.key;
        int index = -1;
        EXPECT_TRUE(f.config.GetUrlMap(0)->FindGroupIndex(c.moduleGroup, index)) << c.key;
    }
}

// The two sources number their menus differently. System ids are taken from 0 up to the first
// missing one: 0 and 1 are read, 2 is missing, and so 3 ("Never") is not reached. User ids may
// have gaps, so 0, 2 and 5 are read, but 9 is beyond the ids tried.
TEST(MenuConfig, SystemMenusStopAtTheFirstGapUserMenusDoNot) {
    Fixture f;
    f.services.systemXml = kSystemXml;   // menus 0, 1 and 3
    f.services.userMenuXml = R"(<Configuration><TopMenu>
        <Menu ID="0" name="U0"/><Menu ID="2" name="U2"/><Menu ID="5" name="U5"/><Menu ID="9" name="U9"/>
        </TopMenu></Configuration>)";
    ASSERT_TRUE(f.config.Load());
    EXPECT_EQ(TopMenuNames(f.config), (std::vector<std::string>{"Quote", "Tools", "U0", "U2", "U5"}));
    // Five menus make 0 to 4 the valid indexes; one step outside at either end gives null.
    EXPECT_EQ(f.config.GetTopMenu(-1), nullptr);
    EXPECT_EQ(f.config.GetTopMenu(5), nullptr);

    // A user menu XML that does not parse is ignored.
    f.services.userMenuXml = "<Configuration><TopMenu><Menu ID='0'></Configuration>";
    ASSERT_TRUE(f.config.Reload());
    EXPECT_EQ(TopMenuNames(f.config), (std::vector<std::string>{"Quote", "Tools"}));
}

// Separates what is kept from a load and what is read on demand. The menus and the home document
// still come from the last good load, while GetTypedUrl and ReloadUrlMap need the system XML at
// the time of the call and so fail.
TEST(MenuConfig, SystemXmlThatDoesNotParseChangesNothing) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    f.services.systemXml = "<Configuration><TopMenu>";
    EXPECT_FALSE(f.config.Load());
    EXPECT_FALSE(f.config.Reload());
    CString url;
    EXPECT_FALSE(f.config.GetTypedUrl(76, url));
    EXPECT_FALSE(f.config.ReloadUrlMap(10, ""));
    EXPECT_EQ(TopMenuNames(f.config), (std::vector<std::string>{"Quote", "Tools"}));
    EXPECT_EQ(f.config.GetHomeDocModule(), "module://5?10");
}

// Items of a menu, each case one MenuItem or PopupMenu under Menu 0; `text`
// and `url` are what the read item holds ("" text and url: a separator;
// nullptr: the item is dropped).
struct ItemCase {
    // Becomes the suffix of the test name, so it must be unique and made of characters that
    // GoogleTest accepts there.
    const char* name;
    const char* xml;
    const char* text;
    const char* url;
    const char* code;        // "<absent>" when not stored
    const char* extParam;    // "<absent>" when not stored
};

// Holds no state; the test body builds its own Fixture from the XML of the case.
class MenuItems : public testing::TestWithParam<ItemCase> {};

TEST_P(MenuItems, AreReadOrDropped) {
    const ItemCase& c = GetParam();
    Fixture f;
    // The element is the only child of Menu 0, so a child count of 0 or 1 tells whether it was
    // dropped or read.
    f.services.systemXml = WithTopMenus(std::string("<Menu ID='0'>") + c.xml + "</Menu>");
    ASSERT_TRUE(f.config.Load());
    ASSERT_EQ(f.config.GetTopMenuCount(), 1);
    const CTopMenuData* menu = f.config.GetTopMenu(0);
    // A null text marks a dropped item. Its menu stays, with no children, and the test returns
    // here, so the code and extParam of such a row are not compared.
    if (!c.text) {
        EXPECT_EQ(menu->GetChildCount(), 0);
        return;
    }
    ASSERT_EQ(menu->GetChildCount(), 1);
    const CMenuItemData* item = menu->GetChild(0);
    EXPECT_EQ(Attr(item, "Text"), c.text);
    // An item with children is a pop-up and its address is not compared; the "Popup" row reaches
    // this test with one child.
    if (item->GetChildCount() == 0) {
        EXPECT_EQ(Attr(item, "Url"), c.url);
    }
    // "<absent>" and an empty string are different results: the first is an attribute that was not
    // stored, the second one stored without a value.
    EXPECT_EQ(Attr(item, "Code"), c.code);
    EXPECT_EQ(Attr(item, "ExtParam"), c.extParam);
    // The text alone makes a separator: the "Popup" row has an empty url too, but its text is "P".
    EXPECT_EQ(item->IsSeparator() != FALSE, std::strlen(c.text) == 0);
}

// The rows pair near misses. A bad Code ("12a", "-1") loses the code but keeps the item, whereas
// an address without a scheme before "://" loses the item. ExtType='1' stores an ExtParam even
// when it is empty, and an ExtParam without ExtType is not stored. An address with HtmlKey is
// dropped here, though the symbol menu can keep one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuItems,
    testing::Values(
        ItemCase{"Plain", "<MenuItem Text='A' Url='page://a' Code='5'/>", "A", "page://a", "5", "<absent>"},
        ItemCase{"NoText", "<MenuItem Url='page://a'/>", nullptr, nullptr, "", ""},
        ItemCase{"NoUrl", "<MenuItem Text='A'/>", nullptr, nullptr, "", ""},
        ItemCase{"Separator", "<MenuItem Text=''/>", "", "", "<absent>", "<absent>"},
        ItemCase{"NoScheme", "<MenuItem Text='A' Url='a.qvp'/>", nullptr, nullptr, "", ""},
        ItemCase{"StartsWithScheme", "<MenuItem Text='A' Url='://a'/>", nullptr, nullptr, "", ""},
        ItemCase{"CodeWithLetter", "<MenuItem Text='A' Url='page://a' Code='12a'/>", "A", "page://a", "<absent>",
                 "<absent>"},
        ItemCase{"NegativeCode", "<MenuItem Text='A' Url='page://a' Code='-1'/>", "A", "page://a", "<absent>",
                 "<absent>"},
        ItemCase{"ExtTypeStoresParam", "<MenuItem Text='A' Url='page://a?%s' ExtType='1'/>", "A", "page://a?%s",
                 "<absent>", ""},
        ItemCase{"ExtParamWithoutExtType", "<MenuItem Text='A' Url='page://a' ExtParam='g'/>", "A", "page://a",
                 "<absent>", "<absent>"},
        ItemCase{"HtmlKeyNeverInTopMenus", "<MenuItem Text='A' Url='page://a;HtmlKey=US'/>", nullptr, nullptr, "",
                 ""},
        ItemCase{"PopupWithoutText", "<PopupMenu><MenuItem Text='A' Url='page://a'/></PopupMenu>", nullptr, nullptr,
                 "", ""},
        ItemCase{"Popup", "<PopupMenu Text='P'><MenuItem Text='A' Url='page://a'/></PopupMenu>", "P", "", "<absent>",
                 "<absent>"},
        ItemCase{"OtherElement", "<Item Text='A' Url='page://a'/>", nullptr, nullptr, "", ""}),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// Runs the replacements one after another over the same text, so a later one also sees what an
// earlier one wrote.
TEST(MenuConfig, ReplacementsApplyInDocumentOrder) {
    const struct {
        const char* replacements;
        const char* expected;
    } cases[] = {
        {"<R Text='A' Url='B'/><R Text='B' Url='C'/>", "page://CC"},
        {"<R Text='B' Url='C'/><R Text='A' Url='B'/>", "page://BC"},
        {"<R Text='A' Url='X'/><R Text='A' Url='B'/><R Text='B' Url='C'/>", "page://CC"},
        {"<R Text='A'/><R Url='B'/>", "page://AB"},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.services.systemXml = std::string("<Configuration><ReplaceMenu>") + c.replacements +
                               "</ReplaceMenu></Configuration>";
        // ReadReplaceMenu fetches the system XML itself and works without a Load before it.
        ASSERT_TRUE(f.config.ReadReplaceMenu());
        CString url = "page://AB";
        f.config.ApplyMenuReplacements(url);
        EXPECT_EQ(url, c.expected) << c.replacements;
    }
    // With no replacements read, the call reports FALSE.
    Fixture f;
    CString url = "page://AB";
    EXPECT_FALSE(f.config.ApplyMenuReplacements(url));
}

// Replacements are read with the user's menus: the system top menus of a load
// see those of the load before.
TEST(MenuConfig, UserMenusUseFreshReplacements) {
    Fixture f;
    f.services.systemXml = R"(<Configuration>
        <TopMenu><Menu ID="0"><MenuItem Text="S" Url="page://OLD"/></Menu></TopMenu>
        <ReplaceMenu><R Text="OLD" Url="NEW"/></ReplaceMenu></Configuration>)";
    f.services.userMenuXml =
        R"(<Configuration><TopMenu><Menu ID="0"><MenuItem Text="U" Url="page://OLD"/></Menu></TopMenu></Configuration>)";
    ASSERT_TRUE(f.config.Load());
    // Both menus have ID 0 and both are kept: a user menu is added after the system menus and does
    // not replace the one with the same id.
    ASSERT_EQ(f.config.GetTopMenuCount(), 2);
    EXPECT_EQ(Attr(f.config.GetTopMenu(0)->GetChild(0), "Url"), "page://OLD");
    EXPECT_EQ(Attr(f.config.GetTopMenu(1)->GetChild(0), "Url"), "page://NEW");
    // Reload must keep the replacement list until the system menus are built; it is the list of
    // the first load that turns OLD into NEW here.
    ASSERT_TRUE(f.config.Reload());
    EXPECT_EQ(Attr(f.config.GetTopMenu(0)->GetChild(0), "Url"), "page://NEW");
}

// The page type depends on the exchange and type of the symbol, the sub-type and the kind of page
// asked for.
TEST(MenuConfig, SymbolPageTypes) {
    // Where a combination has no type of its own, the kind itself comes back: {2,5,0,0} gives 0,
    // {2,5,0,1} gives 1 and kind 2 gives 2. The sub-type matters for type 3 on exchange 1:
    // sub-type 0 gives 80 and 82, sub-type 5 gives 77 and 86.
    const struct {
        int exch, type, sub, kind, expected;
    } cases[] = {
        {1, 2, 0, 0, 77}, {1, 4, 0, 1, 86}, {1, 3, 0, 0, 80}, {1, 3, 0, 1, 82}, {1, 3, 5, 0, 77},
        {1, 3, 5, 1, 86}, {1, 1, 0, 0, 76}, {1, 1, 0, 1, 82}, {2, 12, 0, 0, 68}, {2, 12, 0, 1, 69},
        {2, 5, 0, 0, 0},  {2, 5, 0, 1, 1},  {3, 9, 0, 0, 92}, {4, 1, 0, 1, 93}, {7, 16, 0, 0, 63},
        {7, 16, 0, 1, 83}, {7, 5, 0, 0, 0}, {7, 5, 0, 1, 89}, {9, 1, 0, 0, 0},  {9, 1, 0, 1, 1},
        {1, 1, 0, 2, 2},
    };
    Fixture f;
    for (const auto& c : cases) {
        f.services.symbols["S"] = {c.exch, c.type, ""};
        EXPECT_EQ(f.config.GetSymbolPageType("S", c.kind, c.type, c.sub), c.expected)
            << c.exch << "/" << c.type << "/" << c.sub << "/" << c.kind;
        // The table's own type when the caller passes -1.
        EXPECT_EQ(f.config.GetSymbolPageType("S", c.kind, -1, c.sub), c.expected);
    }
    // A symbol missing from the table has no exchange to go by, so the passed type 3 does not help
    // and the kind, 1, is returned. On exchange 1 the same arguments would give 82.
    EXPECT_EQ(f.config.GetSymbolPageType("Unknown", 1, 3, 0), 1);
}

// A symbol menu starts with standard items, whose addresses come from the Urls section by page
// type, and ends with the entries configured for the type and sub-type.
TEST(MenuConfig, SymbolMenuStandardItemsThenConfiguredEntries) {
    Fixture f;
    // Inserts the SymbolMenu in front of the Urls element: a replace of length 0 only adds text.
    // The position is found in one copy of the document and used in another, which works because
    // both copies are equal.
    f.services.systemXml = std::string(kSystemXml).replace(
        std::string(kSystemXml).find("<Urls>"), 0,
        R"(<SymbolMenu>
             <Menu SymbolType="3"><MenuItem Text="Any3" Url="page://any3"/></Menu>
             <Menu SymbolType="3" SubType="0"><MenuItem Text="Exact30" Url="page://e30"/>
               <MenuItem Text="Us" Url="page://us;HtmlKey=US"/></Menu>
           </SymbolMenu>)");
    f.services.htmlKeys = "TW;US";
    // The third member is the code that fills %s in the typed addresses. W.TW has one, P.TW has
    // none.
    f.services.symbols["W.TW"] = {1, 3, "X9"};
    f.services.symbols["P.TW"] = {1, 3, ""};
    // The caller owns the returned menu, unlike the pointers GetTopMenu gives out, so the test
    // holds it in a unique_ptr.
    std::unique_ptr<CTopMenuData> menu(f.config.GetSymbolMenu(3, 0, "W.TW"));
    ASSERT_TRUE(menu);
    std::vector<std::string> items;
    for (int i = 0; i < menu->GetChildCount(); ++i)
        items.push_back(std::string(Attr(menu->GetChild(i), "Text")) + "=" + Attr(menu->GetChild(i), "Url").GetString());
    // Kind 0 gives type 80, the warrant address with X9 filled in; kind 1 gives type 82, the
    // chart; type 81 gives the third item. The menu for sub-type 0 is used in place of the general
    // one, so "Any3" is missing. Type 82 has an empty Desc, so the item text does not come from
    // there.
    EXPECT_EQ(items, (std::vector<std::string>{"報價頁面=page://warrant.qvp?X9", "技術分析=page://chart.qvp",
                                                "延伸資訊=page://ext.qvp?X9", "Exact30=page://e30", "Us=page://us"}));

    // Sub-type 2 has no menu of its own: the type's menu; no V1, no third item.
    menu.reset(f.config.GetSymbolMenu(3, 2, "P.TW"));
    ASSERT_TRUE(menu);
    // Kind 0 gives type 77, which has no address: only the second item.
    ASSERT_EQ(menu->GetChildCount(), 2);
    EXPECT_EQ(Attr(menu->GetChild(0), "Url"), "page://fut.qvp");
    EXPECT_EQ(Attr(menu->GetChild(1), "Text"), "Any3");
    // String 60085's symbol is read as sub-type 0.
    menu.reset(f.config.GetSymbolMenu(3, 2, "tse.tw"));
    ASSERT_TRUE(menu);
    // Counted from the end, because the menu of sub-type 0 closes with two entries, "Exact30" and
    // "Us", whatever standard items precede them.
    EXPECT_EQ(Attr(menu->GetChild(menu->GetChildCount() - 2), "Text"), "Exact30");
    // No menu is configured for type 8, and the result is null, not an empty menu.
    EXPECT_EQ(f.config.GetSymbolMenu(8, 0, "P.TW"), nullptr);
}

// The modes of a symbol are the default "1,2,3" followed by the configured list of its type and
// sub-type.
TEST(MenuConfig, TickModes) {
    Fixture f;
    f.services.systemXml = R"(<Configuration><SymbolTickMode>
        <TickMode SymbolType="1">7,9</TickMode>
        <TickMode SymbolType="2"></TickMode>
        <TickMode SymbolType="3" SubType="-4">4</TickMode>
        <TickMode SymbolType="3" SubType="5">5,6</TickMode>
        <TickMode SubType="1">8</TickMode>
        </SymbolTickMode></Configuration>)";
    // Before a Load the call fails and leaves the text alone. After one, a failed look-up empties
    // it, as the row for type 2 expects.
    CString modes = "untouched";
    EXPECT_FALSE(f.config.GetTickModes(1, 0, modes));
    EXPECT_EQ(modes, "untouched");
    ASSERT_TRUE(f.config.Load());
    // Five elements give three entries: the one with an empty list and the one without a
    // SymbolType are not stored.
    EXPECT_EQ(f.config.GetTickModeCount(), 3);
    // SubType "-4" counts as no sub-type, so that entry serves type 3 in general: sub-types 0 and
    // 9 get "1,2,3,4", while 5 has its own entry and gets "1,2,3,5,6". Type 2 has no stored entry
    // and gets nothing, not even the default modes.
    const struct {
        int type, sub;
        const char* modes;
    } cases[] = {{1, 0, "1,2,3,7,9"}, {1, 4, "1,2,3,7,9"}, {3, 5, "1,2,3,5,6"}, {3, 0, "1,2,3,4"},
                 {3, 9, "1,2,3,4"},   {2, 0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(f.config.GetTickModes(c.type, c.sub, modes) != FALSE, c.modes[0] != 0);
        EXPECT_EQ(modes, c.modes) << c.type << "/" << c.sub;
    }
    EXPECT_TRUE(f.config.GetDefaultTickModes(modes));
    EXPECT_EQ(modes, "1,2,3");
}

// Works like the tick modes but returns the configured list as it stands, with nothing put in
// front.
TEST(MenuConfig, SymbolFunctionLists) {
    Fixture f;
    f.services.systemXml = R"(<Configuration><SymbolFunction>
        <Function SymbolType="1">27</Function>
        <Function SymbolType="9">12</Function>
        <Function SymbolType="9" SubType="2">27,12</Function>
        <Function SymbolType="6"></Function>
        <Function SubType="1">27</Function>
        </SymbolFunction></Configuration>)";
    ASSERT_TRUE(f.config.Load());
    // The entry of the type and sub-type, else the first of the type.
    const struct {
        // For type 9, sub-type 2 finds its exact entry although the general one comes first in the
        // document; 0 and 7 have none and take "12". An empty list (type 6) and a missing type (2)
        // both give FALSE.
        int type, sub;
        const char* codes;
    } cases[] = {{1, 0, "27"}, {1, 5, "27"}, {9, 2, "27,12"}, {9, 0, "12"}, {9, 7, "12"}, {6, 0, ""}, {2, 0, ""}};
    for (const auto& c : cases) {
        // A failed look-up overwrites "old" with an empty text, so callers do not keep the list of
        // an earlier symbol.
        CString codes = "old";
        EXPECT_EQ(f.config.GetSymbolFunctionList(c.type, c.sub, codes) != FALSE, c.codes[0] != 0);
        EXPECT_EQ(codes, c.codes) << c.type << "/" << c.sub;
    }
}

TEST(MenuConfig, AddressDescriptions) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    CString url, desc;
    // A typed item with an empty Desc gives its address and registers nothing.
    ASSERT_TRUE(f.config.GetTypedUrl(82, url));
    EXPECT_EQ(url, "page://chart.qvp");
    ASSERT_TRUE(f.config.GetTypedUrl(76, url));
    // The description is also found by the page name without its scheme.
    EXPECT_TRUE(f.config.LookupAddressDesc("stock.qvp", desc));
    EXPECT_EQ(desc, "Stock page");
    // A type missing from the Urls section gives FALSE.
    EXPECT_FALSE(f.config.GetTypedUrl(99, url));

    f.config.RegisterAddressDesc("page://p.qvp", "P");
    f.config.RegisterAddressDesc("page://q.qvp", "");
    // A tail starting with ";" does not hinder the match, even behind "?a=1", but a bare "?2330"
    // makes it a different address. "fut.qvp" is found although this test does not ask for type 86
    // itself.
    const struct {
        const char* url;
        const char* desc;
    } cases[] = {{"page://p.qvp", "P"},         {"page://p.qvp?;PG,2330.TW", "P"}, {"page://p.qvp;PG,3", "P"},
                 {"page://p.qvp?a=1;PG,3", "P"},
                 {"page://p.qvp;tab=2", "P"},   {"page://q.qvp", nullptr},          {"fut.qvp", "Fut"},
                 {"page://p.qvp?2330", nullptr}, {"", nullptr}};
    for (const auto& c : cases) {
        // Set anew for each row, so that "none" afterwards proves a failed look-up left the text
        // alone.
        desc = "none";
        EXPECT_EQ(f.config.LookupAddressDesc(c.url, desc) != FALSE, c.desc != nullptr) << c.url;
        EXPECT_EQ(desc, c.desc ? c.desc : "none") << c.url;
    }
}

// A home document needs its HomeDocModule. Without one the element is ignored as a whole, so its
// Code 9 is not stored either; with one, Code -1 keeps the address but stores no page number.
TEST(MenuConfig, HomeDocument) {
    const struct {
        const char* xml;
        const char* module;
        bool pageSet;
    } cases[] = {
        {"<HomeDoc HomeDocModule='module://5?1' Desc='Home' Code='9'/>", "module://5?1", true},
        {"<HomeDoc HomeDocModule='module://5?1' Code='-1'/>", "module://5?1", false},
        {"<HomeDoc Desc='Home' Code='9'/>", "", false},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.services.systemXml = std::string("<Configuration>") + c.xml + "</Configuration>";
        ASSERT_TRUE(f.config.Load());
        EXPECT_EQ(f.config.GetHomeDocModule(), c.module);
        EXPECT_EQ(f.services.modulePages.count(9) == 1, c.pageSet) << c.xml;
    }
}

// Lists that the document does not configure answer with zero, null or FALSE. The document has a
// HomeDoc, but GetHomeUrl reads the separate HomeUrl element and finds nothing.
TEST(MenuConfig, ExtraListsAreEmpty) {
    Fixture f;
    f.services.systemXml = kSystemXml;
    ASSERT_TRUE(f.config.Load());
    CString url;
    EXPECT_EQ(f.config.GetExtraMenuCount(1), 0);
    EXPECT_EQ(f.config.GetExtraMenuCount(3), 0);
    EXPECT_EQ(f.config.GetExtraMenu(2, 0), nullptr);
    EXPECT_FALSE(f.config.GetHomeUrl(1, url));
}

// HomeUrl gives the extra screens their home addresses by number; entries
// without a number or an address are skipped, and a reload reads afresh.
TEST(MenuConfig, HomeUrlsByNumber) {
    Fixture f;
    // Only numbers 0 and 2 are usable: the others have no ID, an empty Url or the ID "x". The
    // blanks around the address of number 2 are trimmed.
    f.services.systemXml = "<Configuration><HomeUrl>"
                           "<Item ID='0' Url='page://fund.qvp'/><Item ID='2' Url='  module://5?7 '/>"
                           "<Item Url='page://nonumber.qvp'/><Item ID='1' Url=''/><Item ID='x' Url='page://x.qvp'/>"
                           "</HomeUrl></Configuration>";
    ASSERT_TRUE(f.config.Load());
    CString url;
    ASSERT_TRUE(f.config.GetHomeUrl(0, url));
    EXPECT_EQ(url, "page://fund.qvp");
    ASSERT_TRUE(f.config.GetHomeUrl(2, url));
    EXPECT_EQ(url, "module://5?7");
    EXPECT_FALSE(f.config.GetHomeUrl(1, url));
    EXPECT_FALSE(f.config.GetHomeUrl(3, url));
    f.services.systemXml = "<Configuration><HomeUrl><Item ID='1' Url='page://b.qvp'/></HomeUrl></Configuration>";
    ASSERT_TRUE(f.config.Load());
    // The second Load replaces the whole list: number 0 is gone and number 1, skipped before, now
    // has an address.
    EXPECT_FALSE(f.config.GetHomeUrl(0, url));
    EXPECT_TRUE(f.config.GetHomeUrl(1, url));
}

TEST(MenuCommandMap, HandsOutIdsAfterTheCursorThenWraps) {
    // Of the bounds 10 and 14 the upper one is not handed out, which leaves four ids, 10 to 13.
    // The cursor starts on 10 and the search begins behind it, so 11 comes first.
    CMenuCommandMap t(10, 14);
    EXPECT_EQ(t.Add("a", "A", ""), 11u);
    EXPECT_EQ(t.Add("b", "B", ""), 12u);
    EXPECT_EQ(t.Add("c", "C", ""), 13u);
    EXPECT_EQ(t.Add("d", "D", ""), 10u);   // the last id stays free; wraps to the first
    // 0 is the answer for a full range, so a caller has to check for it before using the id as a
    // command.
    EXPECT_EQ(t.Add("e", "E", ""), 0u);    // full: nothing stored
    EXPECT_EQ(t.GetCount(), 4);
    CString url, caption, desc;
    ASSERT_TRUE(t.Lookup(12, url, caption, desc));
    EXPECT_EQ(url, "b");
    EXPECT_TRUE(t.Remove(12));
    EXPECT_FALSE(t.Lookup(12, url, caption, desc));
    // With 10, 11 and 13 still taken, the removed 12 is the one free id, and the search comes
    // round to it.
    EXPECT_EQ(t.Add("f", "F", ""), 12u);
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0);
    // Clear also sets the cursor back to the start; otherwise the next id would follow the last
    // one used.
    EXPECT_EQ(t.Add("g", "G", ""), 11u);
}

TEST(MenuCommandMap, TopMenuRangeHandsOutItsLastIdsThenTheFirstThenNothing) {
    CMenuCommandMap t(2001, 3500);
    UINT id = 0;
    // 1498 additions take 2002 to 3499. Equal addresses are not merged: each call takes a new id.
    // The next one wraps to 2001, and then all 3500 - 2001 = 1499 ids are in use.
    for (int i = 0; i < 1498; ++i) id = t.Add("a", "A", "");
    EXPECT_EQ(id, 3499u);
    EXPECT_EQ(t.Add("b", "B", ""), 2001u);
    EXPECT_EQ(t.Add("c", "C", ""), 0u);
    // A new build forgets the old one's ids; a failed look-up leaves the texts.
    t.Reset(2001, 3500);
    CString url = "kept", caption, desc;
    EXPECT_FALSE(t.Lookup(2002, url, caption, desc));
    EXPECT_EQ(url, "kept");
    // 2002 is handed out again: Reset moves the cursor back to the start as well as emptying the
    // map.
    EXPECT_EQ(t.Add("d", "D", ""), 2002u);
}

TEST(TradeConfigKeys, TextsAreDistinctAndCaseMatters) {
    // A fixed count, so adding or removing a key means changing this number too.
    ASSERT_EQ(g_tradeConfigKeyCount, 109u);
    std::set<std::string> seen;
    // The insert reports false for a text already in the set, so two keys with the same text fail
    // here. The table holds pointers to the strings, hence the arrow.
    for (size_t i = 0; i < g_tradeConfigKeyCount; ++i) EXPECT_TRUE(seen.insert(g_tradeConfigKeys[i]->GetString()).second);
    EXPECT_EQ(szTcTypeLower, "type");
    EXPECT_EQ(szTcType, "Type");
    EXPECT_NE(szTcType, szTcTypeLower);
    EXPECT_EQ(szTcViewPrefix, "View-");
    EXPECT_NE(szTcTradeMenu, szTcTradeMenu2007);
    EXPECT_EQ(szMainWndClass, "SORVIKMainWnd");
    // Checks both ends of the table, which pins the order of its first and last entries as well as
    // their texts.
    EXPECT_EQ(*g_tradeConfigKeys[0], "VexoConfig");
    EXPECT_EQ(*g_tradeConfigKeys[g_tradeConfigKeyCount - 1], "SORVIKMainWnd");
}
