// Page rules: reading a page's rule text and the sort events of its quote
// lists.
#include "pages/records/pagerecord.h"
#include "pages/records/pagetrigger.h"
#include "qvsymbol/qvsymbol.h"

#include <gtest/gtest.h>

#include <string>

// Rules are split at semicolons and each rule at its colon. A rule is dropped when its key or its
// actions are empty: in the second row ":a-1" and "Warrant:" both go and only "Warrant_HK:l-2"
// stays. The key "Other" is dropped although it has an action.
TEST(PageTriggerRules, OnlyWarrantRulesWithAKeyAndActionsAreKept)
{
    struct Case {
        const char* content;
        std::string kept;  // "key=actions|..."
    };
    const Case cases[] = {
        {"Warrant:a-1,b-2,c-3;Other:x-0", "Warrant=a-1,b-2,c-3"},
        {":a-1;Warrant:;Warrant_HK:l-2", "Warrant_HK=l-2"},
        {";;Warrant:c-1;", "Warrant=c-1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        CPageRecord page;
        page.SetContent(c.content);
        CPageTriggerHandler handler;
        // The result must be true for non-empty content and false for "", whose first character is
        // the terminator.
        EXPECT_EQ(handler.AddPageRules(&page), c.content[0] != 0);
        // Joining the kept rules lets one comparison check their number, order, keys and actions.
        std::string kept;
        for (int i = 0; i < handler.GetRuleCount(); ++i)
            kept += std::string(i ? "|" : "") + handler.GetRule(i).key.GetString() + "=" +
                    handler.GetRule(i).actions.GetString();
        EXPECT_EQ(kept, c.kept);
    }
    EXPECT_FALSE(CPageTriggerHandler().AddPageRules(nullptr));
}

TEST(PageTriggerRules, RulesOfSeveralTabsAccumulateInOrder)
{
    CPageRecord first, second;
    first.SetContent("Warrant:c-1,p-2,u-3");
    second.SetContent("Warrant_HK:c-0");
    CPageTriggerHandler handler;
    handler.AddPageRules(&first);
    handler.AddPageRules(&second);
    // Stops here on a wrong count, since index 1 is read next.
    ASSERT_EQ(handler.GetRuleCount(), 2);
    EXPECT_EQ(handler.GetRule(1).key, "Warrant_HK");
}

TEST(PageTriggerRules, EventsAreTakenOnlyWhenThereAreRules)
{
    CPageTriggerHandler handler;
    EXPECT_FALSE(handler.HandleEvent(nullptr, nullptr, "2330.TW"));
    // The same null call that returned false above must return true once this rule exists.
    ASSERT_TRUE(handler.AddRule("Warrant", "a-1"));
    // Too few tokens, no view, a list of type 3: nothing acts, the event is
    // still taken.
    CListID groups(3, "X");
    EXPECT_TRUE(handler.HandleEvent(nullptr, nullptr, "2330.TW"));
    EXPECT_TRUE(handler.HandleEvent(&groups, nullptr, "SymbolListChange:"));
}

TEST(PageTriggerRules, TokensNameAreasByTheNumberAfterTheirDash)
{
    EXPECT_EQ(CPageTriggerHandler::AreaOfToken("list-2"), 2);
    EXPECT_EQ(CPageTriggerHandler::AreaOfToken("list-x"), 0);
    // The number starts after the first dash and ends at the second, giving 13. Zero stands for no
    // dash or no digits after it.
    EXPECT_EQ(CPageTriggerHandler::AreaOfToken("under-13-4"), 13);
    EXPECT_EQ(CPageTriggerHandler::AreaOfToken("plain"), 0);
}

TEST(PageTriggerRules, SortTextsGiveTheirPartsInOrder)
{
    struct Case {
        const char* text;
        const char* list;
        int start, column, ascending;
        const char* indexes;
    };
    // Numbers not found stay -1. In the last row no comma ends the list name, so the list is empty
    // and "ABC" is left as the indexes.
    const Case cases[] = {
        {"sort:ABC,0,3,1;Idxs:4,7,9", "ABC", 0, 3, 1, "4,7,9"},
        // Each separator is searched in the rest: the comma of the index
        // list ends the screen start.
        {"sort:ABC,5;Idxs:1,2", "ABC", 5, -1, -1, "2"},
        {"sort:ABC", "", -1, -1, -1, "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CPageSortText sort = CPageTriggerHandler::ParseSortText(c.text);
        EXPECT_EQ(sort.list, c.list);
        EXPECT_EQ(sort.screenStart, c.start);
        EXPECT_EQ(sort.column, c.column);
        EXPECT_EQ(sort.ascending, c.ascending);
        EXPECT_EQ(sort.indexes, c.indexes);
    }
}
