// The news child of the tick pane (kind 9): the last day of its 31-day
// period, and the child on the simulated market (the headlines of the index,
// which the exchange reports every day, a symbol change and paging).
#include "pane_fixtures.h"
#include "panes/tick/tickmodedata.h"
#include "panes/tick/tickpanewnd.h"

#include "chart/symbolnewslist.h"
#include "chart/symbolnewspanel.h"
#include "common/stocknewslist.h"
#include "panes/tick/ticknewswnd.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(TickNewsRules, ThePeriodEndsOnTheQuotesDateOrALaterNewsDay) {
    // Without a quote: the news service's latest day, else "0".
    const struct {
        const char* latest;
        const char* expected;
    } cases[] = {{"20240605", "20240605"}, {"", "0"}, {"2024", "0"}, {"20241301", "0"}};
    for (const auto& c : cases) EXPECT_STREQ(CTickNewsWnd::ComputeBaseDate(nullptr, c.latest).GetString(), c.expected) << c.latest;
}

// The tick pane over the stock manager (the news sources are its), with
// the news child in the sub-mode place of layout 2.
class TickNewsChild : public sorvik::test::PaneFrameFixture {
protected:
    CTickNewsWnd* ShowChild(const char* symbol) {
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetLayout(2);
        data->SetFontSize(14);
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(9);
        data->SetRotatePaneIDs(kinds);
        data->Normalize();
        pane = MakePane<CTickPaneWnd>(1, data, 900, 560, "tick pane");
        if (!pane) return nullptr;
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(9)) return nullptr;
        return dynamic_cast<CTickNewsWnd*>(pane->GetChild(9));
    }
    CTickPaneWnd* pane = nullptr;
};

TEST_F(TickNewsChild, ListsTheSymbolsHeadlinesOfTheLastMonthAndPages) {
    CTickNewsWnd* w = ShowChild("TSE.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(w->IsAvailable()) << "the menu offers the child";
    CSymbolNewsPanel* panel = w->GetPanel();
    ASSERT_NE(panel, nullptr);
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(panel->GetQuerySymbol(), CString("TSE.TW"));
    EXPECT_EQ(panel->GetQueryCount(), CTickNewsWnd::kDays);
    EXPECT_EQ(panel->GetQueryMode(), SYMBOL_NEWS_BOTH);
    EXPECT_GE(std::atoi(w->GetBaseDate()), key->GetTradingDate()) << w->GetBaseDate().GetString();
    CSymbolNewsList* list = panel->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 0) << "the exchange reports news of the index every day";

    // Page Down moves the view when the items outnumber the rows.
    CRect client;
    w->GetClientRect(&client);
    if (list->GetItemCount() > list->RowsThatFit()) {
        EXPECT_TRUE(panel->IsScrollBarShown());
        w->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
        EXPECT_GT(list->GetTop(), 0);
        w->SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
        EXPECT_EQ(list->GetTop(), 0);
    }
    SavePicture(pane->m_hWnd, "tick-news.png");

    // Another symbol: the list asks for its news.
    pane->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(panel->GetQuerySymbol(), CString("2330.TW"));
}

} // namespace
