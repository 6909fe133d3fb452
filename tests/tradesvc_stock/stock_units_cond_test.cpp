// The certificate and account pages, underwriting, the trade calendar and the
// conditional-order requests on fixed answers: what each class sends, how
// it is sent, and the records of entry and execute.
#include "stock_units_env.h"

#include <set>

namespace twtest {
namespace {

// How each class is sent: its page, its name on the host's socket channel,
// and the answers that shape its parameters and its logging.
TEST(StockUnitCondPages, HowEachRequestIsSent) {
    struct Case {
        int type, sub;
        const char* page;
        const char* api;
        int trade, cert, queryAll, severalAccounts, multiItem;
        int u4AtLevel0;
    };
    const Case cases[] = {
        {1, 8, "eCASignCheck.aspx", "", 0, 1, 0, 0, 0, 0},
        {1, 9, "eCAStatusCheck.aspx", "", 0, 1, 0, 0, 0, 0},
        {1, 10, "eAccountStatusHtm.aspx", "", 0, 0, 0, 0, 0, 0},
        {1, 11, "eQueryAccountHtm.aspx", "", 0, 0, 0, 0, 0, 0},
        {3, 1, "eQueryUnderwriting.aspx", "", 0, 0, 1, 0, 0, 0},
        {3, 2, "eCancelUnderwriting.aspx", "eCancelUnderwriting", 1, 1, 0, 0, 0, 1},
        {3, 3, "eOrderUnderwriting.aspx", "eOrderUnderwriting", 1, 1, 0, 0, 0, 1},
        {3, 4, "eListUnderwriting.aspx", "", 0, 0, 1, 0, 0, 0},
        {2, 61, "etdate.aspx", "", 0, 0, 0, 0, 0, 0},
        {2, 28, "eIOrderSet.aspx", "eIOrderSet", 1, 1, 0, 0, 0, 1},
        {2, 31, "eIExecute.aspx", "eIExecute", 1, 1, 0, 0, 0, 1},
        {2, 32, "eIOrderCancel.aspx", "eIOrderCancel", 1, 1, 0, 0, 0, 1},
        {2, 35, "eIOrderMultiCancel.aspx", "eIOrderMultiCancel", 1, 1, 0, 1, 1, 1},
        {2, 29, "eIQuery.aspx", "", 0, 0, 1, 1, 0, 0},
        {2, 30, "eIQuery.aspx", "", 0, 0, 1, 1, 0, 0},
        {2, 27, "eIavg.aspx", "", 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RAZRequestList list;
        ASSERT_EQ(CreateTSRequests(1, c.type, c.sub, list), 1) << c.page;
        ASSERT_EQ(list.size(), 1u) << c.page;
        const RAZRequest& r = *list[0];
        EXPECT_EQ(r.GetPageName(), c.page);
        EXPECT_EQ(r.GetApiName(), c.api) << c.page;
        EXPECT_EQ(r.IsTradeRequest(), c.trade) << c.page;
        EXPECT_EQ(r.NeedsCertificate(), c.cert) << c.page;
        EXPECT_EQ(r.IsQueryAllKind(), c.queryAll) << c.page;
        EXPECT_EQ(r.AllowsMultiAccount(), c.severalAccounts) << c.page;
        EXPECT_EQ(r.HasRowListParams(), c.multiItem) << c.page;
        EXPECT_EQ(r.SendsPasswordHash(0), c.u4AtLevel0) << c.page;
        EXPECT_EQ(r.SendsPasswordHash(1), 1) << c.page;
        EXPECT_EQ(r.SendsPasswordHash(2), 0) << c.page;
        EXPECT_EQ(r.HasXmlAnswer(), 1) << c.page;
    }
    // Type 1 sub-command 7 makes nothing; type 3 needs the stock bit and sub-commands 1 to 4.
    RAZRequestList none;
    EXPECT_EQ(CreateTSRequests(1, 1, 7, none), 0);
    EXPECT_EQ(CreateTSRequests(2, 3, 1, none), 0);
    EXPECT_EQ(CreateTSRequests(1, 3, 5, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(StockUnitCondPages, AccountPageAndApplicationTextsWhole) {
    for (int sub : {10, 11}) {
        auto page = RunUnit({1, sub, {{"a", "b"}}, "<Result>&lt;table&gt;&lt;tr&gt;&lt;td&gt;9800001&amp;x&lt;/td&gt;"
                                                   "&lt;/tr&gt;&lt;/table&gt;</Result>", 1, RAZTextList(7), 1});
        EXPECT_EQ(page->parsed, 1) << sub;
        EXPECT_EQ(page->view.infoData, "<table><tr><td>9800001&x</td></tr></table>") << sub;
        auto p = page->Params();
        EXPECT_EQ(p["p0"], "a");
        EXPECT_EQ(p["p1"], "b");
        EXPECT_EQ(p.count("u4"), 1u);  // password level 1
        EXPECT_EQ(RunUnit({1, sub, {}, "", 1, RAZTextList(7), 0})->Params().count("u4"), 0u);
    }
    // Apply and cancel: "u4" at levels 0 and 1, not at 2; the certificate block.
    RAZTextList ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    for (int sub : {2, 3}) {
        EXPECT_EQ(RunUnit({3, sub, {{"6901"}}, "", 1, ca, 0})->Params().count("u4"), 1u) << sub;
        auto level2 = RunUnit({3, sub, {{"6901"}}, "", 1, ca, 2});
        EXPECT_EQ(level2->Params().count("u4"), 0u) << sub;
        EXPECT_EQ(level2->Params()["ca0"], "c3") << sub;
        EXPECT_EQ(level2->Params()["p0"], "6901") << sub;
    }
}

TEST(StockUnitCondPages, CalendarFieldsInTheirOrder) {
    auto cal = RunUnit({2, 61, {}, Rows("<Row TT='0' LastTDate='l' TDate='t' State='s' NextState='n' NextTDate='x' "
                                        "Type='0' TradeTime='0900-1330' NextChangTime='20240105 083000' />"
                                        "<Row TT='1' TradeTime='0900' /><Row TT='2' HaltTime='1200-1230' />"
                                        "<Row TT='3' NextChangTime='20240105' />")});
    EXPECT_EQ(cal->parsed, 1);
    ASSERT_EQ(cal->view.records.size(), 2u);  // the rows of "0900" and of a next change without its blank drop
    const Record& first = cal->view.records[0];
    EXPECT_EQ(first.order, (std::vector<int>{0, 5, 6, 7, 8, 11, 12, 1, 2, 3, 4, 9, 10}));
    EXPECT_EQ(first[1], "0900");
    EXPECT_EQ(first[2], "1330");
    EXPECT_EQ(first[9], "20240105");
    EXPECT_EQ(first[10], "083000");
    EXPECT_EQ(first[11], "x");
    const Record& second = cal->view.records[1];
    EXPECT_EQ(second[0], "2");
    EXPECT_TRUE(second.Has(1));
    EXPECT_EQ(second[1], "");
    EXPECT_EQ(second[3], "1200");
    EXPECT_EQ(second[4], "1230");
    EXPECT_EQ(second[9], "");
    EXPECT_EQ(RunUnit({2, 61, {}, "<Result />"})->parsed, 1);
}

RAZTextList Entry(const std::string& tt, const std::string& side) {
    return {"20240101", "20240131", tt, "0", side, "2330", "3", "L", "600", "", "", "2", "T", "10", "600", "1",
            "2", "3", "TSE"};
}

TEST(StockUnitCondPages, EntryQuantitySideAndPayType) {
    struct Case {
        const char* tt;
        const char* side;
        const char* p4;
        const char* shares;   // record text 14
        const char* payType;  // record text 33
    };
    const Case cases[] = {
        {"0", "2", "S", "3000", ""}, {"2", "1", "B", "3000", ""}, {"1", "6", "OS", "3", ""},
        {"5", "3", "MB", "3", "2"},  {"x", "7", "", "3000", ""},  {"0", "S", "", "3000", ""},
    };
    for (const Case& c : cases) {
        auto set = RunUnit({2, 28, {Entry(c.tt, c.side)}});
        EXPECT_EQ(set->Params()["p4"], c.p4) << c.tt << "/" << c.side;
        EXPECT_EQ(set->Params()["p6"], "3");
        EXPECT_EQ(set->Params()["p18"], "TSE");
        EXPECT_EQ(set->Params().count("p19"), 0u);
        ASSERT_EQ(set->Count(), 1u);
        auto& r = set->Rec<TSCondOrderRecord>(0);
        EXPECT_EQ(r.Member(10), c.side);
        EXPECT_EQ(r.Member(14), c.shares) << c.tt;
        EXPECT_EQ(r.Member(33), c.payType) << c.tt;
        EXPECT_EQ(r.Member(1), "S120000001");
        EXPECT_EQ(r.Member(6), "20240101");
        EXPECT_EQ(r.Member(7), "20240131");
        EXPECT_EQ(r.Member(11), "0");
        EXPECT_EQ(r.Member(9), "2330");
        EXPECT_EQ(r.Member(42), "T");
        EXPECT_EQ(r.Member(47), "3");
        EXPECT_EQ(r.Member(5), "");   // until the answer comes
        EXPECT_EQ(r.Member(38), "");
    }
    // More answer rows than records only give result rows.
    auto extra = RunUnit({2, 28, {Entry("0", "1")}, Rows("<Row IOID='1' Mode='1' /><Row IOID='2' />")});
    EXPECT_EQ(extra->view.records.size(), 2u);
    ASSERT_EQ(extra->Count(), 1u);
    EXPECT_EQ(extra->Rec<TSCondOrderRecord>(0).Member(15), "1");
    EXPECT_EQ(extra->view.records[1][0], "0");
    // Without a record list the item still goes out converted.
    UnitCall noList{2, 28, {Entry("0", "1")}};
    noList.recordList = false;
    EXPECT_EQ(RunUnit(noList)->Params()["p4"], "B");
}

TEST(StockUnitCondPages, SeveralItemsSendNoItemAndMakeNoRecord) {
    for (int sub : {28, 31, 32}) {
        auto two = RunUnit({2, sub, {{"20240105", "0", "77", "x"}, {"20240105", "1", "78", "y"}}});
        EXPECT_EQ(two->Params().count("p0"), 0u) << sub;
        EXPECT_EQ(two->Count(), 0u) << sub;
        auto one = RunUnit({2, sub, {{"20240105", "0", "77", "x"}}, "", 2});
        EXPECT_EQ(one->Params().count("u0"), 0u) << sub;  // one account only
        EXPECT_EQ(one->Params().count("p0"), 1u) << sub;
    }
    // Multi-cancel takes several accounts.
    auto multi = RunUnit({2, 35, {{"20240105", "0", "77"}}, "", 2});
    EXPECT_EQ(multi->Params()["u0"], "S120000001,S220000002");
    EXPECT_EQ(multi->Params()["p0"], "1");
    EXPECT_EQ(multi->Count(), 1u);
}

// The remaining quantity of quantities past the range saturates instead of
// overflowing.
TEST(StockUnitCondPages, QueryRemainingQuantityOfHugeTextsSaturates) {
    auto q = RunUnit({2, 29, {}, Rows("<Row IOID='1' Qcurrent='99999999999999999999' "
                                      "Qmatched='-99999999999999999999' /><Row IOID='2' "
                                      "Qcurrent='-9223372036854775807' Qmatched='5' />")});
    ASSERT_EQ(q->Count(), 2u);
    std::set<std::string> remaining = {q->Rec<TSCondOrderRecord>(0).Member(32).str(),
                                       q->Rec<TSCondOrderRecord>(1).Member(32).str()};
    EXPECT_EQ(remaining, (std::set<std::string>{"9223372036854775807", "-9223372036854775808"}));
}

// The quantity helpers saturate on the server's texts past the range.
TEST(StockUnitCondPages, QuantityHelpersSaturate) {
    const char* big = "99999999999999999999";
    const char* small = "-99999999999999999999";
    EXPECT_EQ(RAZRequest::SumText(big, "1"), "9223372036854775807");
    EXPECT_EQ(RAZRequest::SumText(small, "-1"), "-9223372036854775808");
    EXPECT_EQ(RAZRequest::DiffText(small, big), "-9223372036854775808");
    EXPECT_EQ(RAZRequest::SumDiffText(big, big, small), "9223372036854775807");
    EXPECT_EQ(RAZRequest::RemainText(big, small, "0", "10"), "9223372036854775807");
    EXPECT_EQ(RAZRequest::RemainText(small, "0", big, "97"), "-9223372036854775808");
    EXPECT_EQ(RAZRequest::RemainText2(big, small, "0"), "9223372036854775807");
    EXPECT_EQ(RAZRequest::DiffText("3000", "1000"), "2000");
}

// A child that counts its destruction.
struct CountedChild : TSChildOrderRecord {
    explicit CountedChild(int* gone) : gone_(gone) {}
    ~CountedChild() override { ++*gone_; }
    int* gone_;
};

TEST(StockUnitCondPages, ARecordDestroysItsChildOrders) {
    int gone = 0;
    {
        auto* r = new TSCondOrderRecord();
        EXPECT_EQ(r->Details(), nullptr);
        r->AddDetail(std::make_unique<CountedChild>(&gone));
        r->AddDetail(std::make_unique<CountedChild>(&gone));
        ASSERT_EQ(r->Details()->size(), 2u);
        r->Member(21) = "20240105";
        r->Member(22) = "093015";
        EXPECT_EQ(r->GetDate(), 20240105);
        EXPECT_EQ(r->GetTime(), 93015);
        std::unique_ptr<TSRecordBase> owned(r);
    }
    EXPECT_EQ(gone, 2);
}

} // namespace
} // namespace twtest
