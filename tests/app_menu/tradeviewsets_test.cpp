// The trade view groups and sets of a trade layout text, and the default
// page map of the menu XML.
#include "common/menu/tradeviewsets.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

namespace {

// Id 500 occurs twice with different view counts, HtmlMode values and descriptions, so a reader
// that kept the first section or merged the two would show. Id 502 has no views and leaves out
// every optional attribute.
const char kLayout[] =
    "<VexoConfig>"
    "<GroupDoc ID='500' HtmlMode='1' ViewCount='2' PreCreate='0' InitView='1' OrderView='3, 4' MatchView='0, 1'>"
    "<View-0 Description='委託' Class='COrderView'/><View-1 Class='CMatchView'/></GroupDoc>"
    "<GroupDoc ID='502' ViewCount='0'/>"
    "<GroupDoc ID='500' ViewCount='1' HtmlMode='0'><View-0 Description='後者'/></GroupDoc>"
    "</VexoConfig>";

// The later section replaces the earlier one outright. The first section of 500 has two views and
// the second has one, so the result is m_viewCount 1 and nothing is left of the old view 1.
TEST(TradeViewGroups, ReadFromTheLayoutTheLastSectionOfAnIdWins) {
    CTradeViewGroupMap map;
    ASSERT_TRUE(map.ReloadGroupFromText(kLayout, 500));
    CTradeViewGroup* group = map.FindGroup(500);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_viewCount, 1);
    EXPECT_FALSE(group->m_htmlMode);
    EXPECT_EQ(group->GetViewDescription(0), "後者");
    // An index past the last view, or a negative one, gives an empty text, so callers need no
    // range check of their own.
    EXPECT_EQ(group->GetViewDescription(1), "");
    EXPECT_EQ(group->GetViewXml(-1), "");
    EXPECT_EQ(map.FindGroup(502), nullptr);   // only the id asked for is read
    // A section without "InitView" or points, and a view without "Description".
    ASSERT_TRUE(map.ReloadGroupFromText(kLayout, 502));
    CTradeViewGroup* empty = map.FindGroup(502);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->m_initView, -1);
    // A point whose attribute is missing reads as -1, -1. Zero could not mark it as missing,
    // because "MatchView='0, 1'" uses 0 as a real value.
    for (const POINT& p : {empty->m_orderView, empty->m_trackView, empty->m_queryView, empty->m_preOrderView,
                           empty->m_matchView, empty->m_orderBucket}) {
        EXPECT_EQ(p.x, -1);
        EXPECT_EQ(p.y, -1);
    }
}

TEST(TradeViewGroups, FirstSectionReadWholeAndMissingGroupsDropped) {
    const char text[] =
        "<VexoConfig><GroupDoc ID='500' HtmlMode='1' ViewCount='2' PreCreate='1' InitView='1' OrderView='3, 4'"
        " MatchView='0, 1'><View-0 Description='委託'/><View-1 Class='CMatchView'/></GroupDoc></VexoConfig>";
    CTradeViewGroupMap map;
    ASSERT_TRUE(map.ReloadGroupFromText(text, 500));
    const CTradeViewGroup* g = map.FindGroup(500);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->m_htmlMode);
    EXPECT_TRUE(g->m_preCreate);
    EXPECT_EQ(g->m_initView, 1);
    // The text "3, 4" is split at the comma and the blank after it is skipped, giving x 3 and y 4.
    EXPECT_EQ(g->m_orderView.x, 3);
    EXPECT_EQ(g->m_orderView.y, 4);
    EXPECT_EQ(g->m_matchView.y, 1);
    EXPECT_EQ(g->m_trackView.x, -1);
    EXPECT_EQ(g->GetViewDescription(0), "委託");
    // A view element without "Description" gets this placeholder, compared letter for letter. That
    // differs from an index with no view at all, which gives an empty text.
    EXPECT_EQ(g->GetViewDescription(1), "Unkown");
    // The view's own XML is kept, so attributes with no member here, such as Class, can still be
    // found in it.
    EXPECT_NE(g->GetViewXml(1).Find("CMatchView"), -1);
    // A text that does not parse keeps the group; a text without the id drops it.
    EXPECT_FALSE(map.ReloadGroupFromText("<VexoConfig>", 500));
    EXPECT_FALSE(map.ReloadGroupFromText("", 500));
    EXPECT_NE(map.FindGroup(500), nullptr);
    // TRUE says that the text was parsed, not that the id was in it: group 7 is ignored and group
    // 500 goes, and the call still succeeds.
    EXPECT_TRUE(map.ReloadGroupFromText("<VexoConfig><GroupDoc ID='7'/></VexoConfig>", 500));
    EXPECT_EQ(map.FindGroup(500), nullptr);
    EXPECT_FALSE(map.ReloadGroup(nullptr, 501));
}

// The table takes one successful load. A failed attempt does not count as that load, so "not xml"
// leaves it open for the real text.
TEST(TradeViewSets, LoadedOnceByTheirIds) {
    CTradeViewSetTable sets;
    EXPECT_FALSE(sets.IsLoaded());
    EXPECT_FALSE(sets.LoadOnce("not xml"));
    EXPECT_FALSE(sets.IsLoaded());
    // Three shapes of a set: complete, without any attribute but with an empty group, and with an
    // id but no group.
    const char text[] =
        "<VexoConfig><TradeViewSet ID='3' TradeBar='2' TradeBarType='1' TradeBarLayout='a;b'>"
        "<GroupDoc ID='9' ViewCount='1'><View-0 Description='籃子'/></GroupDoc></TradeViewSet>"
        "<TradeViewSet><GroupDoc/></TradeViewSet><TradeViewSet ID='5' TradeBar='1'/></VexoConfig>";
    ASSERT_TRUE(sets.LoadOnce(text));
    EXPECT_TRUE(sets.IsLoaded());
    const CTradeViewSet* set = sets.FindSet(3);
    ASSERT_NE(set, nullptr);
    // TradeBar is read as a flag, so the value 2 counts as true.
    EXPECT_TRUE(set->m_tradeBar);
    EXPECT_EQ(set->m_tradeBarType, 1);
    EXPECT_EQ(set->m_tradeBarLayout, "a;b");
    EXPECT_EQ(set->m_group.m_id, 9);
    EXPECT_EQ(set->m_group.GetViewDescription(0), "籃子");
    EXPECT_TRUE(set->m_hasGroup);
    // A set without an ID attribute is filed under -1.
    const CTradeViewSet* plain = sets.FindSet(-1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->m_tradeBar);
    EXPECT_TRUE(plain->m_tradeBarLayout.IsEmpty());
    EXPECT_TRUE(plain->m_hasGroup) << "an empty group is still a group";
    const CTradeViewSet* bare = sets.FindSet(5);
    ASSERT_NE(bare, nullptr);
    // m_group is there even when the XML had no GroupDoc, so m_hasGroup is what tells a missing
    // group from an empty one.
    EXPECT_FALSE(bare->m_hasGroup);
    EXPECT_EQ(bare->m_group.m_viewCount, 0);
    // A second load changes nothing.
    EXPECT_FALSE(sets.LoadOnce("<VexoConfig><TradeViewSet ID='4'/></VexoConfig>"));
    EXPECT_EQ(sets.FindSet(4), nullptr);
}

// One document and what a map read from it must answer. The expectations on pages hold even where
// "read" is false, since mappings read before the stop are kept.
struct PageMapCase {
    const char* xml;
    bool read;
    std::vector<std::pair<const char*, const char*>> pages;   // key -> page ("" not mapped)
    std::vector<std::pair<const char*, bool>> special;
};

// A lookup key joins the exchange id, ST and SST with commas: exchange TW with ST 2 and SST 0 is
// asked for as "TW,2,0".
TEST(DefaultPageMap, ReadsSymbolPagesAndSpecialPages) {
    const PageMapCase cases[] = {
        {"<C><DefaultPageMap><ExchID ID='TW'><Symbol ST='2' SST='0' MapPage='P'/></ExchID></DefaultPageMap>"
         "<SpPage><Page Name='Quote\\A.qvp'/><Other/><Page Name='Quote\\B.qvp'/></SpPage></C>",
         true,
         {{"TW,2,0", "P"}, {"TW,2,1", ""}},
         {{"[SORVIK.RCFILE]\\Quote\\A.qvp\\", true},
          {" [SORVIK.RCFILE]\\Quote\\B.qvp ", true},
          {"Quote\\A.qvp", false},
          {"[SORVIK.RCFILE]\\Quote\\C.qvp", false},
          {"", false}}},
        // The second child of the first exchange lacks MapPage: only the first
        // mapping of it stays, the next exchange is still read.
        {"<C><DefaultPageMap><ExchID ID='TW'><Symbol ST='1' SST='0' MapPage='X'/><Symbol ST='3' SST='0'/>"
         "<Symbol ST='4' SST='0' MapPage='Y'/></ExchID><ExchID ID='HK'><Symbol ST='1' SST='2' MapPage='Z'/></ExchID>"
         "</DefaultPageMap><SpPage/></C>",
         true,
         {{"TW,1,0", "X"}, {"TW,3,0", ""}, {"TW,4,0", ""}, {"HK,1,2", "Z"}},
         {}},
        // An exchange without an id ends the reading before the special pages.
        {"<C><DefaultPageMap><ExchID ID='TW'><Symbol ST='1' SST='0' MapPage='X'/></ExchID><ExchID/>"
         "</DefaultPageMap><SpPage><Page Name='S'/></SpPage></C>",
         false,
         {{"TW,1,0", "X"}},
         {{"[SORVIK.RCFILE]\\S", false}}},
        {"<C><SpPage><Page Name='S'/></SpPage></C>", false, {}, {{"[SORVIK.RCFILE]\\S", false}}},
    };
    for (const PageMapCase& c : cases) {
        SCOPED_TRACE(c.xml);
        CXmlDoc doc;
        // The document must parse first, or a FALSE from Read would not show that its contents
        // were the reason.
        ASSERT_TRUE(doc.LoadString(c.xml));
        CDefaultPageMap map;
        EXPECT_EQ(map.Read(doc) != FALSE, c.read);
        for (const auto& [key, page] : c.pages) EXPECT_EQ(map.LookupMapPage(key), page) << key;
        // A special page is matched by its whole address with the [SORVIK.RCFILE] prefix. Blanks
        // around it and a backslash at its end do not matter, but "Quote\A.qvp" without the prefix
        // is no match.
        for (const auto& [path, special] : c.special) EXPECT_EQ(map.IsSpecialPage(path) != FALSE, special) << path;
    }
}

} // namespace
