// The conditional-order query, the order status query and the order history
// on answer rows whose every attribute has a value of its own: each output
// field, detail field and record text checked against the attribute it comes
// from, and how the requests are sent (names, password, certificate block,
// accounts, trade channel).
#include "futures_env.h"

#include <list>
#include <utility>

namespace futtest {

namespace {

using QfPairs = std::vector<std::pair<const char*, const char*>>;

// A row element with the attributes in the given order.
std::string QfElement(const char* name, const QfPairs& attrs) {
    std::string s = std::string("<") + name;
    for (const auto& [n, v] : attrs)
        s += std::string(" ") + n + "='" + v + "'";
    return s;
}

// Attributes copied as they are get the value "v" followed by their name.
QfPairs QfPlain(std::initializer_list<const char*> names) {
    static std::list<std::string> values;  // outlive the pairs
    QfPairs out;
    for (const char* n : names) {
        values.push_back(std::string("v") + n);
        out.emplace_back(n, values.back().c_str());
    }
    return out;
}

QfPairs QfJoin(QfPairs a, const QfPairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string QfAnswer(const QfPairs& row, const std::vector<QfPairs>& details) {
    std::string s = "<Result><Data>" + QfElement("Row", row);
    if (details.empty())
        return s + " /></Data></Result>";
    s += "><Detail>";
    for (const QfPairs& d : details)
        s += QfElement("Subrow", d) + " />";
    return s + "</Detail></Row></Data></Result>";
}

// Expected values by number: output field or record text n = the text.
using QfExpect = std::vector<std::pair<int, std::string>>;

void QfCheckFields(const std::vector<std::string>& got, const std::vector<bool>& has, const QfExpect& want,
                   size_t count, const char* what) {
    EXPECT_EQ(got.size(), count) << what;
    for (const auto& [n, v] : want) {
        ASSERT_LT(static_cast<size_t>(n), got.size()) << what << n;
        EXPECT_TRUE(has[static_cast<size_t>(n)]) << what << n;
        EXPECT_EQ(got[static_cast<size_t>(n)], v) << what << n;
    }
}

template <class Rec>
void QfCheckTexts(const Rec& r, const QfExpect& want, const std::vector<int>& empty, const char* what) {
    for (const auto& [n, v] : want)
        EXPECT_EQ(r.Member(n).str(), v) << what << " text " << n;
    for (int n : empty)
        EXPECT_EQ(r.Member(n).str(), "") << what << " text " << n;
}

} // namespace

TEST_F(FuturesTest, ConditionalQueryFieldsAndRecordTextsOneByOne) {
    QfPairs row = QfJoin(QfPlain({"Date", "AID", "IOID", "ProductType", "CommID", "CommName", "CommID2", "CommName2",
                                  "PriceType", "Price", "Offset", "Qoriginal", "Qcancel", "StateMsg", "Source",
                                  "AvgPrice", "UpdateDate", "UpdateTime", "CodeMsg", "Code", "EndDate", "TTime",
                                  "ComparePrice", "CompareQty", "TQty", "TSec", "Exch", "Qfail", "TargetTime",
                                  "OrgID", "ConfirmTime", "Closed"}),
                         {{"FromDate", "20240101"}, {"Qcurrent", "9"}, {"Qmatched", "4"}, {"BS", "S"}, {"BS2", "OS"},
                          {"CreateTime", "20240105 093015"}, {"Cond", "I"}, {"State", "25"}, {"IsPreOrder", "Y"},
                          {"CanCancel", "Y"}, {"CanExecute", "n"}, {"CanSuspend", "y"}, {"ReachType", "10"}});
    QfPairs child = QfPlain({"AID", "TDate", "OrderNo", "TT", "ProductType", "CommID", "CommName", "BS", "CommID2",
                             "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond", "Offset", "Qoriginal",
                             "Qcurrent", "Qmatched", "ConfirmTime", "Code", "CodeMsg", "Source", "OrgID",
                             "UpdateTime", "State", "StateMsg", "LastStatus"});
    Answer("efIQuery.aspx", QfAnswer(row, {child}));
    Call q = Ask(33, {{kAccount}});
    ASSERT_EQ(q.result.records.size(), 1u) << q.xml.str();
    const Result::Record& rec = q.result.records[0];
    const QfExpect fields = {
        {0, "vDate"}, {1, "vAID"}, {2, "vIOID"}, {3, "20240101"}, {4, "vProductType"}, {5, "vCommID"},
        {6, "vCommName"}, {7, "2"}, {8, "vCommID2"}, {9, "vCommName2"}, {10, "6"}, {11, "vPriceType"},
        {12, "vPrice"}, {13, "20240105"}, {14, "093015"}, {15, "2"}, {16, "vOffset"}, {17, "vQoriginal"},
        {18, "9"}, {19, "4"}, {20, "vQcancel"}, {21, "0"}, {22, "vStateMsg"}, {23, "vSource"}, {24, "vAvgPrice"},
        {25, "1"}, {26, "vUpdateDate"}, {27, "vUpdateTime"}, {28, "5"}, {29, "20240101"}, {30, "vCodeMsg"},
        {31, "vCode"}, {32, "vEndDate"}, {33, "vTTime"}, {34, "1"}, {35, "vComparePrice"}, {36, "vCompareQty"},
        {37, "vTQty"}, {38, "vTSec"}, {39, "vExch"}, {40, "vQfail"}, {41, "25"}, {42, "vTargetTime"}};
    QfCheckFields(rec.f, rec.has, fields, 43, "F");
    ASSERT_EQ(rec.details.size(), 1u);
    QfExpect detail;
    for (size_t i = 0; i < child.size(); ++i)
        detail.emplace_back(static_cast<int>(i), child[i].second);
    QfCheckFields(rec.details[0], rec.detailHas[0], detail, 28, "D");

    ASSERT_EQ(q.Count(), 1u);
    const auto& k = static_cast<const TSFutCondOrderRecord&>(q.Rec(0));
    EXPECT_EQ(k.MemberCount(), 52);
    QfCheckTexts(k,
                 {{5, "vDate"}, {1, "vAID"}, {21, "vIOID"}, {6, "20240101"}, {8, "vProductType"}, {9, "vCommID"},
                  {10, "vCommName"}, {11, "2"}, {17, "vCommID2"}, {18, "vCommName2"}, {19, "6"}, {12, "vPriceType"},
                  {13, "vPrice"}, {25, "20240105"}, {26, "093015"}, {16, "2"}, {15, "vOffset"}, {14, "vQoriginal"},
                  {33, "9"}, {22, "4"}, {23, "vQcancel"}, {27, "0"}, {28, "25"}, {29, "vStateMsg"}, {31, "vSource"},
                  {35, "vAvgPrice"}, {20, "1"}, {36, "vUpdateDate"}, {37, "vUpdateTime"}, {24, "5"}, {34, "5"},
                  {42, "vCodeMsg"}, {41, "vCode"}, {7, "vEndDate"}, {44, "vTTime"}, {45, "1"}, {46, "vComparePrice"},
                  {47, "vCompareQty"}, {48, "vTQty"}, {49, "vTSec"}, {50, "vExch"}, {51, "vQfail"}, {52, "25"},
                  {38, "vTargetTime"}},
                 {2, 3, 4, 30, 32, 39, 40}, "conditional order");
    EXPECT_EQ(k.GetDate(), 20240105);
    EXPECT_EQ(k.GetTime(), 93015);
    ASSERT_NE(k.Details(), nullptr);
    ASSERT_EQ(k.Details()->size(), 1u);
    const TSChildRecordBase& c = *(*k.Details())[0];
    EXPECT_EQ(c.MemberCount(), 31);
    QfExpect texts;
    for (size_t i = 0; i < child.size(); ++i)
        texts.emplace_back(static_cast<int>(i) + 4, child[i].second);
    QfCheckTexts(c, texts, {1, 2, 3}, "child");
}

TEST_F(FuturesTest, StatusQueryFieldsAndRecordTextsOneByOne) {
    QfPairs row = QfJoin(QfPlain({"TDate", "AID", "OID", "OrderNo", "ProductType", "CommID", "CommName", "CommID2",
                                  "CommName2", "PriceType", "Price", "Offset", "StateMsg", "Source", "AvgPrice",
                                  "CodeMsg", "Code", "Amt", "CID", "OrgPrice", "OrgPriceType", "OrgID", "Closed"}),
                         {{"Qoriginal", "10"}, {"Qcurrent", "7"}, {"Qmatched", "3"}, {"BS", "MB"}, {"BS2", "MS"},
                          {"CreateTime", "20240105 093015"}, {"Cond", "F"}, {"State", "94"}, {"IsPreOrder", "y"},
                          {"UpdateTime", "20240105 100000"}, {"CanCancel", "y"}, {"CanModify", "Y"},
                          {"ConfirmTime", "20240105 093016"}, {"OrgCond", "R"}});
    QfPairs action = QfJoin(QfPlain({"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2",
                                     "Currency", "CID", "Source", "PriceBefore", "PriceAfter", "PriceType", "Price",
                                     "ODID", "TDate", "ProductType", "CommID", "CommName", "CommID2", "CommName2",
                                     "Offset", "OrderNo", "MatchTime", "Fee", "Tax", "OID", "OMID"}),
                            {{"Action", "9"}, {"CreateTime", "20240105 093100"}, {"BS", "OB"}, {"BS2", "OS"},
                             {"ConfirmTime", "20240105 093101"}, {"Cond", "I"}});
    Answer("efQueryAll.aspx", QfAnswer(row, {action}));
    Call q = Ask(3, {{"", kAccount}});
    ASSERT_EQ(q.result.records.size(), 1u) << q.xml.str();
    const Result::Record& rec = q.result.records[0];
    QfCheckFields(rec.f, rec.has,
                  {{0, "vTDate"}, {1, "vAID"}, {2, "vOID"}, {3, "vOrderNo"}, {4, "vProductType"}, {5, "vCommID"},
                   {6, "vCommName"}, {7, "3"}, {8, "vCommID2"}, {9, "vCommName2"}, {10, "4"}, {11, "vPriceType"},
                   {12, "vPrice"}, {13, "20240105"}, {14, "093015"}, {15, "1"}, {16, "vOffset"}, {17, "10"},
                   {18, "7"}, {19, "3"}, {20, "0"}, {21, "1"}, {22, "vStateMsg"}, {23, "vSource"}, {24, "vAvgPrice"},
                   {25, "1"}, {26, "20240105"}, {27, "100000"}, {28, "3"}, {29, "vOrderNo"}, {30, "vCodeMsg"},
                   {31, "vCode"}, {32, "vAmt"}, {33, "vCID"}, {34, "20240105"}, {35, "093016"}, {36, "vOrgPrice"},
                   {37, "vOrgPriceType"}, {38, "0"}},
                  39, "F");
    ASSERT_EQ(rec.details.size(), 1u);
    QfCheckFields(rec.details[0], rec.detailHas[0],
                  {{0, "9"}, {1, "20240105"}, {2, "093100"}, {3, "vQcancel"}, {4, "vQcurrent"}, {5, "vPriceMatch"},
                   {6, "vQtyMatch"}, {7, "vPriceMatch2"}, {8, "vQtyMatch2"}, {9, "vCurrency"}, {10, "vCID"},
                   {11, "vSource"}, {12, "20240105"}, {13, "093101"}, {14, "vPriceBefore"}, {15, "vPriceAfter"},
                   {16, "vPriceType"}, {17, "2"}, {18, "vMatchTime"}, {19, "vPrice"}},
                  20, "D");

    ASSERT_EQ(q.Count(), 1u);
    const auto& o = static_cast<const TSFutOrderRecord&>(q.Rec(0));
    QfCheckTexts(o,
                 {{1, "vAID"}, {5, "vTDate"}, {6, "vProductType"}, {7, "vCommID"}, {8, "vCommName"}, {9, "3"},
                  {10, "vPriceType"}, {11, "vPrice"}, {12, "10"}, {13, "vOffset"}, {14, "1"}, {15, "vCommID2"},
                  {16, "vCommName2"}, {17, "4"}, {18, "1"}, {19, "vOrderNo"}, {20, "3"}, {21, "0"}, {22, "3"},
                  {23, "20240105"}, {24, "093015"}, {25, "1"}, {26, "94"}, {27, "vStateMsg"}, {28, "vOID"},
                  {29, "vSource"}, {30, "vCID"}, {31, "7"}, {32, "4"}, {33, "vAvgPrice"}, {34, "20240105"},
                  {35, "100000"}, {38, "vCode"}, {39, "vCodeMsg"}, {40, "vAmt"}, {41, "20240105"}, {42, "093016"},
                  {44, "vOrgPrice"}, {45, "vOrgPriceType"}, {46, "0"}},
                 {2, 3, 4, 36, 37, 43}, "order");
    EXPECT_EQ(o.Reserved43, 0);
    ASSERT_NE(o.Details(), nullptr);
    ASSERT_EQ(o.Details()->size(), 1u);
    QfCheckTexts(*(*o.Details())[0],
                 {{1, "9"}, {2, "20240105"}, {3, "093100"}, {4, "vQcancel"}, {5, "vQcurrent"}, {6, "vODID"},
                  {7, "vTDate"}, {8, "vProductType"}, {9, "vCommID"}, {10, "vCommName"}, {11, "5"},
                  {12, "vPriceMatch"}, {13, "vQtyMatch"}, {14, "vOffset"}, {15, "vCommID2"}, {16, "vCommName2"},
                  {17, "6"}, {18, "vPriceMatch2"}, {19, "vQtyMatch2"}, {20, "vOrderNo"}, {21, "vMatchTime"},
                  {22, "vFee"}, {23, "vTax"}, {24, "vCurrency"}, {25, "vOID"}, {26, "vOMID"}, {27, "vCID"},
                  {28, "vSource"}, {29, "20240105"}, {30, "093101"}, {31, "vPriceBefore"}, {32, "vPriceAfter"},
                  {33, "vPriceType"}, {34, "2"}, {35, "vPrice"}},
                 {}, "action");
}

TEST_F(FuturesTest, HistoryFieldsOneByOneInBothForms) {
    QfPairs row = QfJoin(QfPlain({"TDate", "ProductType", "CommID", "CommName", "PriceType", "Price", "Offset",
                                  "CommID2", "CommName2", "OrderNo", "Qmatched", "Source", "StateMsg", "MatchPrice",
                                  "Code", "CodeMsg", "OID", "CID", "Currency", "CommLongName", "CommLongName2",
                                  "OrgPrice", "OrgPriceType"}),
                         {{"Qoriginal", "10"}, {"Qcurrent", "4"}, {"State", "30"}, {"BS", "OS"}, {"BS2", "B"},
                          {"Cond", "R"}, {"CreateTime", "20240105 093015"}, {"ConfirmTime", "20240105 093016"},
                          {"OrgCond", "F"}});
    QfPairs action = QfJoin(QfPlain({"Qcancel", "Qcurrent", "PriceMatch", "QtyMatch", "PriceMatch2", "QtyMatch2",
                                     "Currency", "CID", "Source", "PriceBefore", "PriceAfter", "PriceType",
                                     "MatchTime", "Price"}),
                            {{"Action", "7"}, {"CreateTime", "bad"}, {"ConfirmTime", "20240105 093101"},
                             {"Cond", "F"}});
    Answer("efQueryHisOrder.aspx", QfAnswer(row, {action}));
    const QfExpect first = {
        {0, "vTDate"}, {1, "vProductType"}, {2, "vCommID"}, {3, "vCommName"}, {4, "6"}, {5, "vPriceType"},
        {6, "vPrice"}, {7, "10"}, {8, "vOffset"}, {9, "0"}, {10, "vCommID2"}, {11, "vCommName2"}, {12, "1"},
        {13, "vOrderNo"}, {14, "vQmatched"}, {15, "6"}, {16, "vSource"}, {17, "20240105"}, {18, "093015"},
        {19, "0"}, {20, "vStateMsg"}, {21, "vMatchPrice"}, {22, "vCode"}, {23, "vCodeMsg"}, {24, "vOID"}};
    Call full = Ask(36, {{kAccount, "20240101", "20240131"}});
    ASSERT_EQ(full.result.records.size(), 1u) << full.xml.str();
    const Result::Record& f = full.result.records[0];
    QfExpect all = first;
    all.insert(all.end(), {{25, "vCID"}, {26, "vCurrency"}, {27, "vCommLongName"}, {28, "vCommLongName2"},
                           {29, "20240105"}, {30, "093016"}, {31, "vOrgPrice"}, {32, "vOrgPriceType"}, {33, "1"}});
    QfCheckFields(f.f, f.has, all, 34, "F");
    ASSERT_EQ(f.details.size(), 1u);
    // No fields 1 and 2 for a creation time that does not split; no 18 and 19.
    QfCheckFields(f.details[0], f.detailHas[0],
                  {{0, "99"}, {3, "vQcancel"}, {4, "vQcurrent"}, {5, "vPriceMatch"}, {6, "vQtyMatch"},
                   {7, "vPriceMatch2"}, {8, "vQtyMatch2"}, {9, "vCurrency"}, {10, "vCID"}, {11, "vSource"},
                   {12, "20240105"}, {13, "093101"}, {14, "vPriceBefore"}, {15, "vPriceAfter"}, {16, "vPriceType"},
                   {17, "1"}},
                  18, "D");
    EXPECT_FALSE(full.result.HasD(0, 0, 1));
    EXPECT_FALSE(full.result.HasD(0, 0, 2));
    EXPECT_EQ(full.Count(), 0u);
    Call brief = Ask(5, {{kAccount, "20240101", "20240131"}});
    ASSERT_EQ(brief.result.records.size(), 1u);
    QfCheckFields(brief.result.records[0].f, brief.result.records[0].has, first, 25, "short F");
    EXPECT_TRUE(brief.result.records[0].details.empty());

    // The cancelled quantity by state; a row without a creation time last,
    // with fields 17 and 18 present and empty.
    Answer("efQueryHisOrder.aspx",
           "<Result><Data><Row OrderNo='none' Qoriginal='10' Qcurrent='4' State='97'/>"
           "<Row OrderNo='s90' Qoriginal='10' Qcurrent='4' State='90' CreateTime='20240101 090000'/>"
           "<Row OrderNo='s30' Qoriginal='10' Qcurrent='4' State='30' CreateTime='20240102 090000'/>"
           "</Data></Result>");
    for (int sub : {5, 36, 37}) {
        Call h = Ask(sub, {{kAccount}});
        ASSERT_EQ(h.result.records.size(), 3u) << sub;
        EXPECT_EQ(h.result.F(0, 13), "s30") << sub;
        EXPECT_EQ(h.result.F(0, 15), "6") << sub;
        EXPECT_EQ(h.result.F(1, 15), "0") << sub;
        EXPECT_EQ(h.result.F(2, 13), "none") << sub;
        EXPECT_EQ(h.result.F(2, 15), "6") << sub;
        EXPECT_TRUE(h.result.Has(2, 17)) << sub;
        EXPECT_EQ(h.result.F(2, 17), "") << sub;
        EXPECT_TRUE(h.result.Has(2, 18)) << sub;
    }
}

// Entry conversions of fields 4, 9 and 19 and the record's copies of the
// host's numbers.
TEST_F(FuturesTest, ConditionalEntrySendsLettersAndKeepsNumbers) {
    Answer("efIOrderSet.aspx", "<Result><Data><Row IOID='55' Date='20240105' Mode='1'/></Data></Result>");
    RAZTextList item = {"a", "b", "0", "TXFF4", "1", "L", "17500", "3", "0", "2", "x",
                        "t", "10", "17400", "5", "q", "s", "TAIFEX", "MXFF4", "2", "y", "z"};
    Call set = Ask(32, {item});
    std::map<std::string, std::string> sent = Sent("efIOrderSet.aspx");
    for (size_t i = 0; i < item.size(); ++i) {
        std::string want = i == 4 ? "B" : i == 9 ? "I" : i == 19 ? "S" : item[i].str();
        EXPECT_EQ(sent["p" + std::to_string(i)], want) << i;
    }
    EXPECT_EQ(sent.count("p22"), 0u);
    EXPECT_EQ(set.result.F(0, 0), "1");
    ASSERT_EQ(set.Count(), 1u);
    QfCheckTexts(set.Rec(0),
                 {{1, kLogin}, {8, "0"}, {9, "TXFF4"}, {11, "1"}, {14, "3"}, {15, "0"}, {16, "2"}, {44, "t"},
                  {45, "10"}, {46, "17400"}, {47, "5"}, {48, "q"}, {49, "s"}, {50, "TAIFEX"}, {17, "MXFF4"},
                  {19, "2"}, {39, "1"}, {21, "55"}, {5, "20240105"}},
                 {2, 3, 6, 7, 10, 12, 13, 18, 20, 22, 33, 51, 52}, "entry");
    // An empty time in force goes as "R".
    Ask(32, {{"", "", "0", "TXFF4", "2", "", "", "1", "", ""}});
    EXPECT_EQ(Sent("efIOrderSet.aspx")["p9"], "R");
    EXPECT_EQ(Sent("efIOrderSet.aspx")["p4"], "S");
    // A multi-cancel row with an error message only: the record keeps the
    // item's date and id and takes the message; one without an error and
    // without "Mode" leaves text 39 empty while F3 shows "0".
    Answer("eIOrderMultiCancel.aspx", "<Result><Data><Row ErrMsg='X' IOID='9' Date='20240109'/>"
                                      "<Row IOID='78' Date='20240106'/></Data></Result>");
    Call multi = Ask(40, {{"20240105", "1", "77"}, {"20240105", "0", "78"}});
    EXPECT_EQ(Sent("eIOrderMultiCancel.aspx")["p2"], "20240105|S|78");
    EXPECT_EQ(multi.result.F(0, 0), "8200");
    EXPECT_EQ(multi.result.F(1, 0), "0");
    EXPECT_EQ(multi.result.F(1, 3), "0");
    ASSERT_EQ(multi.Count(), 2u);
    QfCheckTexts(multi.Rec(0), {{3, "X"}, {5, "20240105"}, {21, "77"}}, {1, 2, 39}, "error row");
    QfCheckTexts(multi.Rec(1), {{5, "20240106"}, {21, "78"}}, {1, 2, 3, 39}, "row");
    // Several items: no item parameters and no record.
    Call two = Ask(32, {item, item});
    EXPECT_EQ(Sent("efIOrderSet.aspx").count("p0"), 0u);
    EXPECT_EQ(two.Count(), 0u);
}

// The names, password, certificate block, accounts and channel of each
// request: the trade requests go over the host's socket channel under their
// operation names, the queries do not.
TEST_F(FuturesTest, HowTheConditionalAndOrderQueryRequestsAreSent) {
    struct Case {
        int sub;
        const char* page;
        const char* api;     // nullptr: not a trade request
        bool severalAccounts;
    };
    const Case cases[] = {
        {32, "efIOrderSet.aspx", "efIOrderSet.aspx", false},
        {38, "eIExecute.aspx", "eIExecute", false},
        {39, "eIOrderCancel.aspx", "eIOrderCancel", false},
        {40, "eIOrderMultiCancel.aspx", "eIOrderMultiCancel", true},
        {33, "efIQuery.aspx", nullptr, true},
        {34, "efIQuery.aspx", nullptr, true},
        {3, "efQueryAll.aspx", nullptr, true},
        {15, "efQueryAll.aspx", nullptr, true},
        {46, "efQueryAll.aspx", nullptr, true},
        {5, "efQueryHisOrder.aspx", nullptr, false},
        {36, "efQueryHisOrder.aspx", nullptr, false},
        {37, "efQueryHisOrder.aspx", nullptr, false},
    };
    const RAZTextList ca = {"c0", "c1", "c2", "c3", "c4", "c5", "c6"};
    const RAZRowList one = {{"20240105", "1", "7", "x"}};
    for (int level : {0, 1, 2}) {
        std::string xml = Broker().SetupXml(1, 10);
        xml.replace(xml.find("</TSInitData>"), std::string("</TSInitData>").size(),
                    "<FuturePwdLevel>" + std::to_string(level) + "</FuturePwdLevel></TSInitData>");
        ASSERT_EQ(Svc()->Init(xml.c_str()), 1);
        for (const Case& c : cases) {
            Answer(c.page, "<Result><Data /></Result>");
            RAZAccountList accounts{&Customer()};
            RAZSocketRecord record;
            RAZCallerBlock block;
            CString out;
            int prepared = Svc()->PrepareSocketRequest(4, c.sub, &accounts, &ca, &one, nullptr, &record, &out, &block);
            Call sent = Request(c.sub, {&Customer()}, one, {}, ca);
            EXPECT_EQ(sent.outcome, RAZ_OUTCOME_OK) << c.sub << sent.xml.str();
            std::map<std::string, std::string> p = Sent(c.page);
            bool u4 = c.api ? level <= 1 : level == 1;
            EXPECT_EQ(p.count("u4"), u4 ? 1u : 0u) << c.sub << " level " << level;
            EXPECT_EQ(p.count("u0"), 1u) << c.sub;
            if (c.api) {
                EXPECT_EQ(prepared, 1) << c.sub;
                EXPECT_EQ(record.api, c.api) << c.sub;
                EXPECT_EQ(p["ca0"], "c3") << c.sub;
                EXPECT_EQ(p["ca1"], "c0") << c.sub;
                EXPECT_EQ(p["ca7"], "c4") << c.sub;
                EXPECT_EQ(record.params.Find("ca0=c3") >= 0, true) << c.sub;
            } else {
                EXPECT_EQ(prepared, 0) << c.sub;
                EXPECT_EQ(p.count("ca0"), 0u) << c.sub;
            }
            if (level != 1)
                continue;
            // Two accounts: the block of both, or no account at all.
            Request(c.sub, {&Customer(), &Customer2()}, one, {}, ca);
            std::map<std::string, std::string> two = Sent(c.page);
            if (c.severalAccounts)
                EXPECT_EQ(two["u0"], std::string(kLogin) + "," + kLogin2) << c.sub;
            else
                EXPECT_EQ(two.count("u0"), 0u) << c.sub;
        }
    }
}

} // namespace futtest
