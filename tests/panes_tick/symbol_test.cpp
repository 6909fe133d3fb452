// The tick pane's symbol: stepping through a list, the lock, and the pane
// messages that carry a symbol.
#include "tick_pane_fixture.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "pane_test_env.h"

#include <gtest/gtest.h>

using namespace ticktest;

namespace {

TEST(NeighbourSymbol, WrapsAndFallsBackToTheFirst) {
    const std::vector<CString> ids = {"1101.TW", "2317.TW", "2330.TW"};
    struct Case {
        const char* current;
        BOOL forward;
        const char* expected;
    } cases[] = {
        {"2330.TW", TRUE, "1101.TW"},  {"1101.TW", FALSE, "2330.TW"}, {"2317.TW", TRUE, "2330.TW"},
        {"2317.TW", FALSE, "1101.TW"}, {"9999.TW", TRUE, "1101.TW"},  {"9999.TW", FALSE, "1101.TW"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTickPaneWnd::NeighbourSymbol(ids, c.current, c.forward), c.expected) << c.current;
    EXPECT_EQ(CTickPaneWnd::NeighbourSymbol({}, "2330.TW", TRUE), "2330.TW") << "an empty list keeps the symbol";
}

TEST(Type16SubTypes, OnlyTheListedSubTypes) {
    for (int sub : {2, 201, 203, 204, 205}) EXPECT_TRUE(IsType16SpecialSubType(16, sub)) << sub;
    for (int sub : {0, 1, 202, 206}) EXPECT_FALSE(IsType16SpecialSubType(16, sub)) << sub;
    EXPECT_FALSE(IsType16SpecialSubType(1, 2));
}

class TickPaneSymbol : public TickPaneFixture {};

TEST_F(TickPaneSymbol, LockedSymbolMovesOnlyWhenForced) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    data->SetSymbolLocked(1);
    EXPECT_FALSE(pane->SetSymbol("2317.TW", FALSE, FALSE));
    EXPECT_EQ(pane->GetStockKey()->GetID(), "2330.TW");
    EXPECT_TRUE(pane->SetSymbol("2317.TW", TRUE, FALSE));
    ASSERT_NE(pane->GetStockKey(), nullptr);
    EXPECT_EQ(pane->GetStockKey()->GetID(), "2317.TW");
    EXPECT_EQ(data->GetSymbolID(), "2317.TW");
}

TEST_F(TickPaneSymbol, MessagesCarryTheSymbol) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    CTickModeData* data = pane->GetTickModeData(1);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(""), 0);
    EXPECT_EQ(pane->GetStockKey()->GetID(), "2330.TW") << "an empty text is ignored";
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("2317.TW"), 0);
    EXPECT_EQ(pane->GetStockKey()->GetID(), "2317.TW");
    data->SetSymbolLocked(1);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("1101.TW"), 0);
    EXPECT_EQ(pane->GetStockKey()->GetID(), "2317.TW") << "a locked pane keeps its symbol";
    pane->SendMessage(0x608, reinterpret_cast<WPARAM>("1101.TW"), 0);
    EXPECT_EQ(pane->GetStockKey()->GetID(), "1101.TW") << "unless the symbol is forced";
    CString id;
    EXPECT_TRUE(pane->GetSymbolID(id));
    EXPECT_EQ(id, "1101.TW");
    EXPECT_EQ(pane->AcceptsSymbol("2330.TW"), nullptr);
    EXPECT_EQ(pane->AcceptsSymbol("1101.tw"), pane);
}

// With the program's stock manager, which makes the symbol lists.
class TickRecordLists : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        ASSERT_TRUE(notify.CreateEx(0, AfxRegisterWndClass(0), "stocks", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_NO_FATAL_FAILURE(sorvik::test::StartStockMgr(stocks, &notify, home.str().c_str()));
    }
    void TearDown() override {
        TearDownPane();
        if (stocks && g_pStockMgr == stocks) g_pStockMgr = nullptr;
        if (stocks) {
            stocks->Fini();
            delete stocks;
            stocks = nullptr;
        }
        if (notify.GetSafeHwnd()) notify.DestroyWindow();
        TickPaneFixture::TearDown();
    }
    CWnd notify;
    CStockMgr* stocks = nullptr;
};

// Page-address command texts on the pane's record: a bare symbol, a symbol
// with a list, a list alone (its first symbol), and the lock respected.
TEST_F(TickRecordLists, CommandTextsSetTheListAndTheSymbol) {
    CListID group(LISTTYPE_GROUP, "TSE,TSE23");
    CListID made = group;
    CStockList* list = nullptr;
    ASSERT_TRUE(g_pStockMgr->CreateStockList(&made, &list, FALSE) && list);
    CString first;
    ASSERT_GT(list->GetCount(), 0);
    list->GetSymbolIdString(0, first, FALSE);
    list->Release();
    ASSERT_FALSE(first.IsEmpty());
    const CString listText = group.ToString();
    struct Case {
        CString text;
        int lock, respect;
        CString symbol;   // expected afterwards (from 1101.TW)
        bool listSet;
    } cases[] = {
        {"2317.TW", 0, 1, "2317.TW", false},
        {"2317.TW|" + listText + ";p=1", 0, 1, "2317.TW", true},
        {"|" + listText, 0, 1, first, true},
        {"2317.TW|" + listText, 1, 1, "1101.TW", true},    // locked: the list only
        {"2317.TW|" + listText, 1, 0, "2317.TW", true},    // the lock not respected
        {";2317.TW", 0, 1, "1101.TW", false},              // nothing before the ';'
    };
    for (const Case& c : cases) {
        CTickModeData data;
        data.SetSymbol("1101.TW", TRUE, FALSE);
        data.SetSymbolLocked(c.lock);
        data.ApplyCommandText(c.text, c.respect);
        EXPECT_EQ(data.GetSymbolID(), c.symbol) << c.text;
        EXPECT_EQ(data.GetWatchListID().GetType() == LISTTYPE_GROUP && data.GetWatchListID().GetID() == "TSE,TSE23",
                  c.listSet)
            << c.text;
    }
}

} // namespace
