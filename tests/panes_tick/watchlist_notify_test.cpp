// The tick pane's watch list when the symbol lists change (session event 4):
// a list that still matches the library's stays as it is; a list the user
// deleted gives way to the default group, whose id the settings then keep.
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "pages/view/paneservices.h"
#include "qvstock/qvdefs.h"
#include "common/stock/stockmgr.h"
#include "pane_fixtures.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"
#include "qvsymbol/qvsymbol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using sorvik::test::PaneFrameFixture;

class TickWatchList : public PaneFrameFixture {
protected:
    CTickPaneWnd* MakeListPane() {
        if (!mgr->GetSymbolListMgr()->AddSymbolList("WL1", LISTTYPE_USER, "Watch", "2330.TW,2317.TW", 0)) {
            ADD_FAILURE() << "no user list";
            return nullptr;
        }
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol("2330.TW", TRUE, FALSE);
        CListID list(LISTTYPE_USER, "WL1");
        data->SetListID(list);
        data->Normalize();
        return MakePane<CTickPaneWnd>(1, data, 900, 560, "tick pane");
    }

    static void SendListEvent(CWnd* pane) {
        std::vector<char> event(512, 0);
        const int32_t type = 4;
        std::memcpy(event.data(), &type, sizeof type);
        std::memcpy(event.data() + 72, &type, sizeof type);
        std::strcpy(event.data() + 76, "ListCntChange");
        pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(event.data()));
    }
};

TEST_F(TickWatchList, ListEventKeepsACurrentListAndFollowsARedirectedOne) {
    CTickPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    CStockList* first = pane->GetWatchList();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetActualID(), CListID(LISTTYPE_USER, "WL1"));
    first->AddRef();   // held here, so that a new list cannot take its address

    SendListEvent(pane);
    EXPECT_EQ(pane->GetWatchList(), first) << "the list still matches the library's";

    ASSERT_TRUE(mgr->GetSymbolListMgr()->RemoveSymbolList("WL1", LISTTYPE_USER));
    SendListEvent(pane);
    CStockList* now = pane->GetWatchList();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, first);
    EXPECT_NE(now->GetActualID(), CListID(LISTTYPE_USER, "WL1")) << "the default group instead";
    EXPECT_EQ(pane->GetTickModeData(1)->GetWatchListID(), now->GetActualID()) << "the settings keep the list shown";
    first->Release();
}

// A quote record naming `id` (its first 20 bytes).
std::vector<unsigned char> QuoteRecord(const std::string& id) {
    std::vector<unsigned char> bytes(512, 0);
    std::memcpy(bytes.data(), id.data(), std::min<size_t>(id.size(), 19));
    return bytes;
}

// A special watch list decides for the quotes the pane's key does not take:
// its pseudo-symbol's, whose rows name the members, and its members'. With
// another list the same records do not concern the pane.
TEST_F(TickWatchList, ASpecialWatchListDecidesForTheQuotesItFollows) {
    CTickPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    CListID special(LISTTYPE_SPECIAL, "SPC01");
    ASSERT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&special), 0), 1);
    auto* list = dynamic_cast<CSpecialList*>(pane->GetWatchList());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetSpecialKey(), nullptr);
    const std::string pseudo = list->GetSpecialKey()->GetID().GetString();
    std::string member;
    for (int i = 0; i < list->GetCount() && member.empty(); ++i) {
        CString id;
        if (list->GetSymbolIdString(i, id, FALSE) && id.CompareNoCase("2330.TW") != 0) member = id.GetString();
    }
    ASSERT_FALSE(member.empty());
    for (const std::string& id : {pseudo, member}) {
        std::vector<unsigned char> rec = QuoteRecord(id);
        EXPECT_TRUE(pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(rec.data()))) << id;
    }
    std::vector<unsigned char> other = QuoteRecord("9999.TW");
    EXPECT_FALSE(pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(other.data())));

    CListID user(LISTTYPE_USER, "WL1");
    ASSERT_EQ(pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&user), 0), 1);
    ASSERT_EQ(dynamic_cast<CSpecialList*>(pane->GetWatchList()), nullptr);
    for (const std::string& id : {pseudo, member}) {
        std::vector<unsigned char> rec = QuoteRecord(id);
        EXPECT_FALSE(pane->SendMessage(WM_QUOTE_NOTIFY, VDS_QUOTE, reinterpret_cast<LPARAM>(rec.data()))) << id;
    }
}

// Bound to a special list (the day's gainers) the pane keeps each member's
// position by its id; another kind of list leaves the table empty.
TEST_F(TickWatchList, ASpecialListsMembersAreKeptByPosition) {
    CTickPaneWnd* pane = MakeListPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetSymbolTable(), nullptr);
    EXPECT_EQ(pane->GetSymbolTable()->GetCount(), 0) << "a user list";
    CTickModeData* data = pane->GetTickModeData(1);
    CListID gainers(LISTTYPE_SPECIAL, "SPC01");
    data->SetListID(gainers);
    ASSERT_TRUE(pane->ReloadWatchList());
    auto* special = dynamic_cast<CSpecialList*>(pane->GetWatchList());
    ASSERT_NE(special, nullptr);
    ASSERT_GT(special->GetCount(), 1);
    const CStockTable* table = pane->GetSymbolTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), special->GetCount());
    for (int i = 0; i < special->GetCount(); ++i) {
        CString id;
        ASSERT_TRUE(special->GetSymbolIdString(i, id, FALSE));
        CUIntArray at;
        EXPECT_TRUE(table->LookupAll(id, &at)) << id.GetString();
        bool found = false;
        for (INT_PTR k = 0; k < at.GetSize(); ++k) found = found || static_cast<int>(at.GetAt(k)) == i;
        EXPECT_TRUE(found) << id.GetString();
    }
}

} // namespace
