// The quote-list pane's shared sorts (a "sort:" text of another quote list
// of the page, message 0x602) and its side of the automatic server sort:
// the reply read, exchange parts of codes, ranks and the replied order.
#include "quotepane_fixture.h"

#include "app/startup/sorvikapp.h"
#include "common/stock/stocklist.h"
#include "pages/view/paneservices.h"
#include "qvstock/qvdefs.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace panetest {
namespace {

using QuoteSortShare = QuotePaneFixture;

std::string Indexes(const CUIntArray& list) {
    std::string out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
    return out;
}

LRESULT SendSortText(CQuotePaneWnd* pane, const std::string& text) {
    return pane->SendMessage(kMsgPaneSymbolList, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST_F(QuoteSortShare, ASortTextOfThePageAppliesItsSortOrderFirstRowAndSymbol) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    struct Case {
        std::string text;
        int state, field, screenStart;
        std::string order, active;
    };
    const Case cases[] = {
        {"sort:" + ids[7] + ",0,48,1;Idxs:3,1,2", 1, 48, 0, "3,1,2", ids[7]},
        // No ";": no symbol, field -1, state 0; the index list still differs.
        {"sort:Idxs: 4,,5 ", 0, -1, 0, "4,5", ""},
        {"sort:" + ids[9] + ",12,52,2;Idxs:9,8", 2, 52, 12, "9,8", ids[9]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SendSortText(pane, c.text), 1);
        EXPECT_EQ(pane->GetSortState(), c.state);
        EXPECT_EQ(pane->GetSortField(), c.field);
        EXPECT_EQ(data->GetSortColumn(), c.field);
        EXPECT_EQ(data->GetAscending(), c.state);
        EXPECT_EQ(data->GetScreenStart(), c.screenStart);
        EXPECT_EQ(Indexes(data->GetSortIdxInList()), c.order);
        EXPECT_EQ(Indexes(data->GetSortIdx()), c.order);
        EXPECT_STREQ(data->GetActiveSymbolID().GetString(), c.active.c_str());
    }
    // The same text again does nothing.
    data->SetScreenStart(3);
    SendSortText(pane, cases[2].text);
    EXPECT_EQ(data->GetScreenStart(), 3);
    // Without an index list nothing is applied.
    SendSortText(pane, "sort:" + ids[1] + ",0,48,1;Idxs:");
    EXPECT_EQ(pane->GetSortField(), 52);
}

TEST_F(QuoteSortShare, AWholeOrderOfTheListReordersTheRowsAndSelectsTheSymbol) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    std::string order;
    for (int i = kListSize - 1; i >= 0; --i) order += std::to_string(i) + (i ? "," : "");
    SendSortText(pane, "sort:" + ids[195] + ",0,48,1;Idxs:" + order);
    const auto& rows = pane->GetRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kListSize));
    EXPECT_EQ(rows[0].listIndex, kListSize - 1);
    EXPECT_STREQ(rows[0].text.GetString(), ids[kListSize - 1].c_str());
    EXPECT_EQ(rows[199].listIndex, 0);
    EXPECT_EQ(pane->GetCurRow(), 4) << "the active symbol's row is selected";
}

TEST_F(QuoteSortShare, AutomaticSortIsRefusedForAUserListOfMoreThan300Symbols) {
    for (const auto& [list, allowed] : {std::pair{"Q300", true}, std::pair{"Q301", false}}) {
        SCOPED_TRACE(list);
        ASSERT_NE(MakePane(list, 1, 1, 20), nullptr);
        EXPECT_EQ(pane->IsAutoSortAllowed(), allowed);
        TearDownPane();
    }
}

TEST_F(QuoteSortShare, CodesChangeTheirExchangePartBetweenNumbersAndNames) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    void* records = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetExch(&records, &count, 1));
    int tw = -1;
    for (int i = 0; i < count; ++i) {
        const auto& r = static_cast<const QVExchRecord*>(records)[i];
        if (std::strncmp(r.code, "TW", 2) == 0) tw = r.exchId;
    }
    VDFree(records);
    ASSERT_GE(tw, 0);
    const CString numbered = CString("2330.") + std::to_string(tw).c_str();
    EXPECT_EQ(pane->ConvertCode(numbered, TRUE), "2330.TW");
    EXPECT_EQ(pane->ConvertCode("2330.TW", FALSE), numbered);
    EXPECT_EQ(pane->ConvertCode("2330", TRUE), "");
    EXPECT_EQ(pane->ConvertCode(".1", TRUE), "") << "no code before the dot";
    EXPECT_EQ(pane->ConvertCodeList(numbered + ",,2330," + numbered, TRUE), "2330.TW,2330.TW");
}

TEST_F(QuoteSortShare, ASortReplyGivesItsIds) {
    EXPECT_EQ(CQuotePaneWnd::ParseSortReply("<Result ID=\"2330.1,2317.1\"/>  \r\n"), "2330.1,2317.1");
    EXPECT_EQ(CQuotePaneWnd::ParseSortReply("<Result><ID>2330.1</ID></Result>"), "2330.1");
    EXPECT_EQ(CQuotePaneWnd::ParseSortReply(""), "");
    EXPECT_EQ(CQuotePaneWnd::ParseSortReply("<Other ID=\"1\"/>"), "");
    EXPECT_EQ(CQuotePaneWnd::ParseSortReply("<Result ID="), "") << "not a document";
}

TEST_F(QuoteSortShare, ARepliedOrderRanksAndRebuildsTheRows) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 40), nullptr);
    pane->GetQuoteModeData()->SetSymbol(ids[2].c_str(), TRUE, FALSE);
    ASSERT_TRUE(pane->RequestSort(52, 1));
    Run(1);
    // The reply: three symbols of the list, largest first.
    const std::string codes = ids[20] + "," + ids[2] + "," + ids[5];
    pane->SetOrderCodes(codes.c_str());
    pane->BuildSortRanks();
    const auto& ranks = pane->GetSortRanks();
    ASSERT_EQ(ranks.size(), 3u);
    EXPECT_EQ(ranks.at(ids[20].c_str()), 29) << "state 1 counts down from the list's size";
    EXPECT_EQ(ranks.at(ids[5].c_str()), 27);
    // Sections (headings shown and sorted apart): each heading's rows by rank.
    ASSERT_TRUE(pane->GetQuoteModeData()->GetPartialSort());
    pane->ApplyAutoSortOrder(TRUE);
    {
        const auto& rows = pane->GetRows();
        ASSERT_EQ(rows.size(), 32u);
        EXPECT_EQ(rows[0].listIndex, 10000);
        EXPECT_STREQ(rows[1].text.GetString(), ids[2].c_str());
        EXPECT_STREQ(rows[2].text.GetString(), ids[5].c_str());
        EXPECT_EQ(rows[16].listIndex, 20000);
        EXPECT_STREQ(rows[17].text.GetString(), ids[20].c_str());
        EXPECT_EQ(rows[17].rowId, 22) << "row positions skip the heading rows";
        EXPECT_EQ(pane->GetCurRow(), 1) << "the active symbol keeps the selection";
    }
    // One block: the replied symbols, then the headings.
    pane->GetQuoteModeData()->SetPartialSort(false);
    pane->ApplyAutoSortOrder(TRUE);
    const auto& rows = pane->GetRows();
    ASSERT_EQ(rows.size(), 3u + 2u);
    EXPECT_STREQ(rows[0].text.GetString(), ids[20].c_str());
    EXPECT_EQ(rows[0].listIndex, 20);
    EXPECT_EQ(rows[3].listIndex, 10000);
    EXPECT_EQ(rows[4].listIndex, 20000);
    EXPECT_EQ(pane->GetCurRow(), 1);
    EXPECT_EQ(Indexes(pane->GetQuoteModeData()->GetSortIdx()), "20,2,5,10000,20000");

    pane->InsertSortRank("NEW.TW", 28);
    EXPECT_EQ(pane->GetSortRanks().at("NEW.TW"), 28);
    EXPECT_EQ(pane->GetSortRanks().at(ids[2].c_str()), 29) << "ranks at or above move up";
    EXPECT_EQ(pane->GetSortRanks().at(ids[20].c_str()), 30);
    pane->RenameSortRank("NEW.TW", "OLD.TW");
    EXPECT_EQ(pane->GetSortRanks().count("NEW.TW"), 0u);
    EXPECT_EQ(pane->GetSortRanks().at("OLD.TW"), 28);
}

TEST_F(QuoteSortShare, TheServerRequestTextOfAUserListAndOfAGroup) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    EXPECT_EQ(pane->BuildSortRequestText(79, 0), "GROUP=|SUBGROUP=|SORT=1,Q200;79;0|PARAM=");
    CListID group(LISTTYPE_GROUP, "TSE23");
    pane->GetQuoteModeData()->SetListID(group);
    EXPECT_EQ(pane->BuildSortRequestText(52, 1), "GROUP=TSE23|SUBGROUP=|SORT=;52;1|PARAM=");
}


// The user's values that go with a server sort request: each pair with a
// value as "key:value", joined by ";", in key order; a value cannot end its
// pair, the request's field or the request itself.
TEST(QuoteSortParam, PairsWithAValueEncodedSoThatNoneEndsItsField) {
    const struct {
        std::map<CString, CString> pairs;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{"USERIDFULL", "A123456789"}, {"EXCHAUTH", "1,2,3"}}, "EXCHAUTH:1,2,3;USERIDFULL:A123456789"},
        {{{"DATASET", ""}, {"USERIDFULL", "u1"}}, "USERIDFULL:u1"},
        {{{"FEATURES", "BRV01;X:1|a=b%"}}, "FEATURES:BRV01%3BX%3A1%7Ca%3Db%25"},
        {{{"FEATURES", "a\nb\tc"}}, "FEATURES:a%0Ab%09c"},
        {{{"FEATURES", "台灣"}}, "FEATURES:台灣"},
    };
    for (const auto& c : cases) EXPECT_EQ(CQuotePaneWnd::BuildSortParamText(c.pairs), CString(c.text)) << c.text;
    // The session's keys never go with it.
    std::map<CString, CString> pairs;
    CQuotePaneWnd::GetSessionUserInfo(pairs);
    for (const char* secret : {"VDKEY", "HTMLKEY", "FULLMENUKEY", "VDINITSTRING"}) EXPECT_EQ(pairs.count(secret), 0u);
}


// With the automatic sort allowed (the run-time right and FieldAutoSort of
// the system parameters), the server request carries the user's values from
// the login service, but never the session's key.
TEST_F(QuoteSortShare, TheServerRequestCarriesTheUsersValuesButNoKey) {
    ASSERT_NE(MakePane("Q200", 1, 1, 20), nullptr);
    CSorvikApp app;
    std::ofstream(home.path() / "SysParam.xml", std::ios::binary)
        << "<?xml version='1.0' encoding='utf-8' ?>\n<SysParam InvalidIDType='2' Custom0='0' Custom1='1' "
           "CustomPage0='a.qap' CustomPage1='' DefaultFont='12' FieldAutoSort='1' />\n";
    ASSERT_TRUE(g_pSysParam->LoadFrom(home.str().c_str()));
    g_pSysParam->SetRTSortRight(1);
    // The login service's values as they were, put back at the end.
    std::map<int, std::string> before;
    for (int item : {0, 4, 9}) {
        char value[1024] = {};
        if (QVSGetUserInfo(item, value, sizeof value)) before[item] = value;
    }
    QVSSetUserInfo(9, "A123456789");
    QVSSetUserInfo(0, "1,2");
    QVSSetUserInfo(4, "SESSION-KEY-77");
    const CString text = pane->BuildSortRequestText(79, 0);
    EXPECT_EQ(text.Find("GROUP=|SUBGROUP=|SORT=1,Q200;79;0|PARAM="), 0) << text.GetString();
    EXPECT_GE(text.Find("USERIDFULL:A123456789"), 0) << text.GetString();
    EXPECT_GE(text.Find("EXCHAUTH:1,2"), 0) << text.GetString();
    EXPECT_LT(text.Find("SESSION-KEY-77"), 0) << "the session's key stays out";
    EXPECT_EQ(pane->GetSortParam(), text.Mid(text.Find("PARAM=") + 6));
    // Built once: later values wait for a new connection with an empty text.
    QVSSetUserInfo(9, "B987654321");
    EXPECT_EQ(pane->BuildSortRequestText(79, 0), text);
    for (int item : {0, 4, 9}) QVSSetUserInfo(item, before.count(item) ? before[item].c_str() : "");
    g_pSysParam->SetRTSortRight(0);
    std::filesystem::remove(home.path() / "SysParam.xml");
    g_pSysParam->LoadFrom(home.str().c_str());
}

} // namespace
} // namespace panetest
