// The symbol-list and group selector: categories by pane mode, the lists or
// members of the chosen category, and the selection read back and restored
// as a list id, on the simulated market's groups and the user's lists.
#include "common/symbol/listgroupselector.h"

#include "common/stock/pseudosymbollist.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "resources/strings.h"
#include "stock_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using stocktest::StockFixture;

class ListGroupSelector : public StockFixture {
protected:
    void WriteSymbolLists() override
    {
        WriteFile("SymbolList.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SymbolList Version=\"1\" Default=\"1\">"
                  "<List Type=\"1\" ID=\"L1\" Name=\"Mine\">1101.TW,2330.TW</List>"
                  "<List Type=\"1\" ID=\"L2\" Name=\"Chips\">2330.TW</List></SymbolList>");
    }
    std::vector<std::string> Items(CXTPControlComboBox& box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box.GetCount(); ++i) out.emplace_back(box.GetListBoxText(i).GetString());
        return out;
    }
    CXTPControlComboBox category, list;
    CSymbolListGroupSelector selector;
};

TEST_F(ListGroupSelector, CategoriesFollowThePaneMode)
{
    ASSERT_TRUE(selector.Attach(&category, &list));
    EXPECT_EQ(category.GetCount(), 0) << "mode 0 offers nothing";
    selector.FillCategoryBox(4);
    const int all = category.GetCount();
    ASSERT_GE(all, 2) << "the user's lists and at least one group";
    EXPECT_EQ(Items(category)[0], CStrUtil::LoadResourceString(46101).GetString());
    selector.FillCategoryBox(8);   // signal panes: no groups of group type 3
    EXPECT_LE(category.GetCount(), all);
    EXPECT_GE(category.GetCount(), 1);
    // The K-line pane (mode 10) is offered the market's special lists; the
    // signal pane is not.
    const auto signalItems = Items(category);
    EXPECT_EQ(std::count(signalItems.begin(), signalItems.end(), "特殊清單"), 0);
    selector.FillCategoryBox(10);
    const auto chartItems = Items(category);
    const auto special = std::find(chartItems.begin(), chartItems.end(), "特殊清單");
    ASSERT_NE(special, chartItems.end());
    selector.SelectCategory(static_cast<int>(special - chartItems.begin()));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"漲幅前二十名", "跌幅前二十名", "成交量前二十名"}));
    selector.SelectList(2);
    CListID chosen;
    selector.GetSelectedListID(chosen);
    EXPECT_EQ(chosen.GetType(), LISTTYPE_SPECIAL);
    // The chosen id names the list below its group; it makes the special list.
    CStockList* made = nullptr;
    ASSERT_TRUE(mgr->CreateStockList(&chosen, &made, FALSE));
    auto* specialList = dynamic_cast<CSpecialList*>(made);
    ASSERT_NE(specialList, nullptr);
    ASSERT_NE(specialList->GetSpecialKey(), nullptr);
    EXPECT_STREQ(specialList->GetSpecialKey()->GetID(), "SPC03.TW");
    EXPECT_GT(specialList->GetCount(), 0);
    made->Release();
    selector.FillCategoryBox(2);
    EXPECT_EQ(category.GetCount(), 0);
}

TEST_F(ListGroupSelector, TheSelectionReadsBackAndIsRestoredAsAListId)
{
    ASSERT_TRUE(selector.Attach(&category, &list));
    selector.FillCategoryBox(1);
    selector.SelectCategory(0);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Mine", "Chips"}));
    selector.SelectList(1);
    CListID id;
    selector.GetSelectedListID(id);
    EXPECT_EQ(id.GetType(), 1);
    EXPECT_STREQ(id.GetID().GetString(), "L2");

    // A group category lists its members; a member reads back as
    // "group,member" and the same id selects it again.
    int groupItem = -1;
    for (int i = 1; i < category.GetCount() && groupItem < 0; ++i) {
        selector.SelectCategory(i);
        if (list.GetCount() > 0) groupItem = i;
    }
    ASSERT_GE(groupItem, 1);
    selector.SelectList(list.GetCount() - 1);
    CListID member;
    selector.GetSelectedListID(member);
    ASSERT_TRUE(member.GetType() == 2 || member.GetType() == 3);
    ASSERT_GE(member.GetID().Find(','), 1);
    const std::string memberText = list.GetListBoxText(list.GetCurSel()).GetString();
    selector.SelectListID(1, &id);
    EXPECT_EQ(category.GetCurSel(), 0);
    EXPECT_EQ(list.GetCurSel(), 1);
    selector.SelectListID(1, &member);
    EXPECT_EQ(category.GetCurSel(), groupItem);
    EXPECT_EQ(list.GetListBoxText(list.GetCurSel()).GetString(), memberText);
    // A member id without a comma selects no category.
    CListID broken(2, "nocomma");
    selector.SelectListID(1, &broken);
    EXPECT_EQ(category.GetCurSel(), -1);
    // The default list.
    CListID fallback(0, "");
    selector.SelectListID(1, &fallback);
    EXPECT_EQ(category.GetCurSel(), 0);
    EXPECT_EQ(list.GetCurSel(), 1) << "the library's default list index";
}

} // namespace
