// The menu builder: configured trees to pop-up menus with command ids, the
// function and exchange filters, page numbers, generated lists and the
// binding of the menus to bar controls.
#include "menu_services.h"

#include "app/mainframe/menubuilder.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "win32/menu.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The menu as lines: "-" a separator, "caption>" a pop-up followed by its
// items indented, "caption=address" an item (the address from the table).
void Dump(CMenu& menu, CMenuBuilder& builder, std::vector<std::string>& out, const std::string& indent = "") {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString caption;
        // Items are read by position, because separators and pop-ups have no command id to ask by.
        menu.GetMenuString(i, caption, MF_BYPOSITION);
        if (menu.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) {
            out.push_back(indent + "-");
        } else if (CMenu* sub = menu.GetSubMenu(i)) {
            out.push_back(indent + caption.GetString() + ">");
            Dump(*sub, builder, out, indent + "  ");
        } else {
            UINT id = menu.GetMenuItemID(i);
            const CMenuCommandMap::Entry* e = nullptr;
            // The id's range selects the table and the table gives the entry. If either lookup
            // fails the line ends in "?", so an id that was never registered shows up in the
            // comparison.
            if (CMenuCommandMap* t = builder.FindTableOfId(id)) e = t->Find(id);
            out.push_back(indent + caption.GetString() + "=" + (e ? e->url.GetString() : "?"));
        }
    }
}

// A menu that was not built gives an empty list, the same as a menu without items.
std::vector<std::string> DumpTopMenu(CMenuBuilder& builder, int index) {
    std::vector<std::string> out;
    if (CMenu* menu = builder.GetTopMenu(index)) Dump(*menu, builder, out);
    return out;
}

std::string OneMenu(const std::string& items) {
    return "<Configuration><TopMenu><Menu ID='0'>" + items + "</Menu></TopMenu></Configuration>";
}

class MenuBuilderTest : public testing::Test {
protected:
    menutest::Fixture f;
    // Declared after the fixture, so the builder is destroyed before the configuration it points
    // to.
    CMenuBuilder builder{&f.config};

    // Loads the text and builds the menus from it, in that order, since the builder works from
    // what the configuration has loaded. EXPECT is used because ASSERT cannot return from a
    // function with a result. Repeated calls replace the previous menus.
    std::vector<std::string> Build(const std::string& xml) {
        f.services.systemXml = xml;
        EXPECT_TRUE(f.config.Load());
        EXPECT_TRUE(builder.RebuildMenus(nullptr));
        return DumpTopMenu(builder, 0);
    }
};

} // namespace

TEST_F(MenuBuilderTest, FiltersByFunctionAndExchangeRights) {
    const std::string xml = OneMenu(R"(
        <PopupMenu Text="Funcs;FUNC:F1"><MenuItem Text="F" Url="page://f"/></PopupMenu>
        <PopupMenu Text="Markets;EXCHAUTH:HK"><MenuItem Text="H" Url="page://h"/></PopupMenu>
        <MenuItem Text="Two" Url="page://two?EXCHAUTH:TW,US;tab=1"/>
        <MenuItem Text="下單匣" Url="page://order"/>
        <PopupMenu Text="OnlySeparators"><MenuItem Text=""/></PopupMenu>
        <PopupMenu Text="Nothing"><MenuItem Text="G" Url="page://g?%s" ExtType="1" ExtParam="Missing"/></PopupMenu>)");
    const struct {
        std::set<std::string> functions;
        std::set<std::string> exchanges;
        std::vector<std::string> menu;
    } cases[] = {
        {{}, {}, {"OnlySeparators>", "  -"}},
        {{"F1"}, {"US"}, {"Funcs>", "  F=page://f", "Two=page://two;tab=1", "OnlySeparators>", "  -"}},
        {{"F2"}, {"HK", "TW"}, {"Markets>", "  H=page://h", "Two=page://two;tab=1", "OnlySeparators>", "  -"}},
    };
    // Holding TW or US is enough for "Two". F2 does not open "Funcs", which asks for F1.
    for (const auto& c : cases) {
        f.services.functions = c.functions;
        f.services.exchanges = c.exchanges;
        EXPECT_EQ(Build(xml), c.menu);
    }
    // The group's key is noted under its ExtType even though the group gave no items.
    EXPECT_TRUE(builder.HasMenuGroupKey(1, "Missing"));
    EXPECT_FALSE(builder.HasMenuGroupKey(2, "Missing"));
    // The order-basket item shows only while the trading service's defaults
    // give it the value 1.
    f.services.functions = {};
    f.services.exchanges = {};
    // The value 2 shows that exactly 1 is needed, not just something other than zero.
    for (int flag : {0, 2, 1}) {
        f.services.tradeMenuFlag = flag;
        const auto menu = Build(xml);
        EXPECT_EQ(std::find(menu.begin(), menu.end(), "下單匣=page://order") != menu.end(), flag == 1) << flag;
    }
}

// Page numbers: 0-499 get " [nn]" and go to the page-number store; the trade
// function numbers get the suffix while the user may query accounts, and are
// not stored; anything else is a plain item.
TEST_F(MenuBuilderTest, PageNumbers) {
    // Numbers are padded to two digits, so 5 gives [05] while 123 stays as it is. 499 and 500 mark
    // the upper limit. 891 has its suffix only with query access, and 892 has none even then.
    const struct {
        const char* code;
        bool queryAccess;
        const char* caption;
        bool stored;
    } cases[] = {
        {"5", false, "A [05]", true},   {"0", false, "A [00]", true},     {"123", false, "A [123]", true},
        {"499", false, "A [499]", true}, {"500", false, "A", false},      {"891", false, "A", false},
        {"891", true, "A [891]", false}, {"985", true, "A [985]", false}, {"892", true, "A", false},
        {"-1", true, "A", false},
    };
    for (const auto& c : cases) {
        f.services.queryAccess = c.queryAccess;
        // The store outlives a rebuild here, so the entries of the previous case would spoil the
        // count.
        f.services.menuPages.clear();
        auto menu = Build(OneMenu(std::string("<MenuItem Text='A' Url='page://a' Desc='Page A' Code='") + c.code + "'/>"));
        EXPECT_EQ(menu, (std::vector<std::string>{std::string(c.caption) + "=page://a"})) << c.code;
        EXPECT_EQ(f.services.menuPages.size(), c.stored ? 1u : 0u) << c.code;
    }
    // The typed number 5 opens the item's address, under its description.
    f.services.menuPages.clear();
    Build(OneMenu("<MenuItem Text='A' Url='page://a' Desc='Page A' Code='5'/><MenuItem Text='B' Url='page://b' Code='6'/>"));
    EXPECT_EQ(f.services.menuPages[5], (std::pair<std::string, std::string>{"page://a", "Page A"}));
    // Without a description the caption names the page, without its suffix.
    EXPECT_EQ(f.services.menuPages[6], (std::pair<std::string, std::string>{"page://b", "B"}));
}

TEST_F(MenuBuilderTest, AmpersandsAreDoubledInTheMenuOnly) {
    auto menu = Build(OneMenu("<MenuItem Text='Q&amp;A' Url='page://qa' Desc='d'/>"));
    // A single ampersand in a menu text marks the shortcut letter, so it has to be doubled to be
    // seen. The command table keeps the plain caption.
    EXPECT_EQ(menu, (std::vector<std::string>{"Q&&A=page://qa"}));
    const CMenuCommandMap::Entry* e = builder.GetTable(CMenuBuilder::kTopMenuTable).Find(builder.GetTopMenu(0)->GetMenuItemID(0));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->caption, "Q&A");
    CString desc;
    EXPECT_TRUE(f.config.LookupAddressDesc("page://qa", desc));
    EXPECT_EQ(desc, "d");
}

TEST_F(MenuBuilderTest, TenMenusGiveNine) {
    std::string xml = "<Configuration><TopMenu>";
    for (int i = 0; i < 10; ++i)
        xml += "<Menu ID='" + std::to_string(i) + "'><MenuItem Text='M" + std::to_string(i) + "' Url='page://m" +
               std::to_string(i) + "'/></Menu>";
    xml += "</TopMenu></Configuration>";
    Build(xml);
    // The configuration holds all ten menus while the builder stops after nine, so index 8 is the
    // last one and index 9 gives null.
    EXPECT_EQ(f.config.GetTopMenuCount(), 10);
    EXPECT_EQ(builder.GetBuiltMenuCount(), 9);
    EXPECT_EQ(DumpTopMenu(builder, 8), (std::vector<std::string>{"M8=page://m8"}));
    EXPECT_EQ(builder.GetTopMenu(9), nullptr);
    // Ids come from the top-menu table, from its start after a rebuild.
    UINT first = builder.GetTopMenu(0)->GetMenuItemID(0);
    EXPECT_GE(first, 2001u);
    builder.RebuildMenus(nullptr);
    EXPECT_EQ(builder.GetTopMenu(0)->GetMenuItemID(0), first);
    // Still 9 and not 18: a rebuild empties the table before it hands out ids again.
    EXPECT_EQ(builder.GetTable(CMenuBuilder::kTopMenuTable).GetCount(), 9);
}

TEST_F(MenuBuilderTest, SymbolGroupAndNewsProviderLists) {
    // The entry without a code is left out of the menu.
    f.services.groups["Semis"] = {"Semiconductors", {{"2330", "TSMC"}, {"", "NoCode"}, {"2303", "UMC"}}};
    // Both items are templates whose own captions never appear. Each entry of the list fills %s:
    // for the group it becomes the kind, the group name and the code, as in "2,Semis,2330".
    const std::string xml = OneMenu(R"(
        <MenuItem Text="G" Url="page://list?%s" ExtType="1" ExtParam="Semis"/>
        <MenuItem Text="N" Url="news://?p=%s" ExtType="2"/>)");
    // A single provider gives just the item for all news. From two on, a pop-up lists that item
    // first and then each provider. A separator follows in both cases.
    const struct {
        std::vector<CMenuServices::NamedCode> news;
        std::vector<std::string> menu;
    } cases[] = {
        {{{"CNA", "Central"}},
         {"TSMC=page://list?2,Semis,2330", "UMC=page://list?2,Semis,2303", "全部新聞=news://?p=ALL", "-"}},
        {{{"CNA", "Central"}, {"MKT", "Market"}},
         {"TSMC=page://list?2,Semis,2330", "UMC=page://list?2,Semis,2303", "新聞來源>", "  全部新聞=news://?p=ALL",
          "  Central=news://?p=CNA", "  Market=news://?p=MKT", "-"}},
    };
    for (const auto& c : cases) {
        f.services.news = c.news;
        EXPECT_EQ(Build(xml), c.menu);
    }
    EXPECT_TRUE(builder.HasMenuGroupKey(1, "Semis"));
    CString desc;
    EXPECT_TRUE(f.config.LookupAddressDesc("page://list?2,Semis,2330", desc));
    // The description joins the group's title and the entry's name.
    EXPECT_EQ(desc, "Semiconductors - TSMC");
    // The address map keeps the template with its %s unfilled.
    EXPECT_EQ(f.config.GetUrlMap(5000)->GetText(), "news://?p=%s");
}

TEST_F(MenuBuilderTest, CompanionPagesOfExchangeItems) {
    // Only US is authorised, so P, which asks for JP, is missing from the menu.
    f.services.exchanges = {"US"};
    Build(OneMenu(R"(
        <MenuItem Text="W" Url="http://h/x?a=1&amp;b=[SORVIK.MENUSYMBOL];TarvelHELP?EXCHAUTH:US" TarvelUSTag="WEB"/>
        <MenuItem Text="P" Url="page://p.qvp;tab=1?EXCHAUTH:JP" TarvelUSTag="PAGE"/>
        <MenuItem Text="Q" Url="page://q.qvp" TarvelUSTag="PLAIN"/>)"));
    // The key for W is the first parameter of its address, "a=1", and the key for P is the address
    // up to the semicolon. P is recorded although its item is filtered out. Q has a tag but no
    // exchange list, so it gets no companion.
    EXPECT_EQ(f.services.companions, (std::map<std::string, std::string>{{"a=1", "WEB"}, {"page://p.qvp", "PAGE"}}));
    EXPECT_EQ(DumpTopMenu(builder, 0), (std::vector<std::string>{"W=http://h/x?a=1&b=[SORVIK.MENUSYMBOL];TarvelHELP", "Q=page://q.qvp"}));
}

TEST_F(MenuBuilderTest, TablesAndTheirRanges) {
    const struct {
        CMenuBuilder::Table table;
        UINT first, last;
    } cases[] = {{CMenuBuilder::kTopMenuTable, 2001, 3500},
                 {CMenuBuilder::kFavoriteTable, 50001, 60000},
                 {CMenuBuilder::kSymbolMenuTable, 3501, 4000},
                 {CMenuBuilder::kTradeServiceTable, 23001, 24000},
                 {CMenuBuilder::kAccountTable, 24002, 25000}};
    for (const auto& c : cases) {
        CMenuCommandMap& t = builder.GetTable(c.table);
        EXPECT_EQ(t.GetFirst(), c.first);
        EXPECT_EQ(t.GetLast(), c.last);
        EXPECT_EQ(builder.FindTableOfId(c.first), &t);
    }
    // The account pop-up's own id 24001 is never handed out, not even after
    // the table wrapped.
    CMenuCommandMap& account = builder.GetTable(CMenuBuilder::kAccountTable);
    // The range 24002 to 25000 holds 999 ids, so the thousandth Add goes past its end. It may
    // return 0 or an id from the range again.
    for (int i = 0; i < 1000; ++i) {
        UINT id = account.Add("a", "b", "");
        EXPECT_NE(id, 24001u);
        EXPECT_TRUE(id == 0 || (id >= 24002 && id <= 25000));
    }
    // 24001 lies in the gap between the trade service table, which ends at 24000, and the account
    // table.
    EXPECT_EQ(builder.FindTableOfId(24001), nullptr);
}

TEST_F(MenuBuilderTest, MenusBindToBarControls) {
    win32ui::EnsureTestApplication();
    Build("<Configuration><TopMenu><Menu ID='0'><MenuItem Text='A' Url='page://a'/></Menu>"
          "<Menu ID='1'><MenuItem Text='B' Url='page://b'/><MenuItem Text='C' Url='page://c'/></Menu>"
          "</TopMenu></Configuration>");
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
    auto* first = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->Add(xtpControlPopup, 5031));
    auto* second = dynamic_cast<CXTPControlPopup*>(bar->GetControls()->Add(xtpControlPopup, 5032));
    // A plain button stands after the two pop-ups; the menus are expected on the pop-ups alone.
    bar->GetControls()->Add(xtpControlButton, 5033);
    // The casts give null for a control of another type, so this must hold before either pointer
    // is used.
    ASSERT_TRUE(first && second);
    builder.AttachMenusToBar(bar, CMenuBuilder::kToolBarFirstId, CMenuBuilder::kToolBarLastId);
    ASSERT_TRUE(first->GetCommandBar() && second->GetCommandBar());
    // Menus go to the pop-ups in id order: 5031 gets the first menu with one item, 5032 the second
    // with two.
    EXPECT_EQ(first->GetCommandBar()->GetControlCount(), 1);
    EXPECT_EQ(second->GetCommandBar()->GetControlCount(), 2);
    // The control carries the command id of the menu item, so a click on the bar leads to the same
    // table entry as the menu does.
    EXPECT_EQ(second->GetCommandBar()->GetControls()->GetAt(1)->GetID(),
              static_cast<int>(builder.GetTopMenu(1)->GetMenuItemID(1)));
    // The bar is reference counted; this gives up the reference held since its creation.
    bar->InternalRelease();
}
