// The fill, closed-position, position-summary and open-position queries on
// answers the tests give: each attribute in its output field and record text,
// the side codes, the row order, the details and the parameters sent.
#include "futures_env.h"

#include <regex>

namespace futtest {

namespace {

// The value a test row gives attribute `name`.
std::string QrValue(const char* name) { return std::string("v") + name; }

// A row element with every attribute of `names` set to its test value and
// `extra` (attributes written as they stand) after them.
std::string QrRow(const std::vector<const char*>& names, const std::string& extra, const char* tag = "Row") {
    std::string row = std::string("<") + tag;
    for (const char* n : names)
        row += std::string(" ") + n + "='" + QrValue(n) + "'";
    return row + " " + extra;
}

std::string QrAnswer(const std::string& rows) { return "<Result><Data>" + rows + "</Data></Result>"; }

// The output field names of the first record of a result, in the order they
// stand in it.
std::string QrFieldOrder(const CString& xml) {
    std::string text = xml.str();
    size_t at = text.find("<Record ");
    size_t end = text.find("/>", at);
    std::string record = text.substr(at, end - at);
    std::string out;
    static const std::regex field(" (F[0-9]+)=");
    for (std::sregex_iterator it(record.begin(), record.end(), field), stop; it != stop; ++it)
        out += (*it)[1].str() + " ";
    return out;
}

} // namespace

TEST_F(FuturesTest, DayFillRowsNewestFirstWithTheirFieldsAndRecords) {
    // Field n of a fill row: the attribute named at n (null: set by the row hook).
    const std::vector<const char*> fields = {
        "TDate",  "ProductType", "CommID",   "CommName", nullptr, nullptr,  "PriceMatch", "QtyMatch", "Offset",
        "Cond",   "CommID2",     "CommName2", nullptr,   "PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "OMID",
        "Fee",    "Tax",         "AID",      "Currency", "OID",   "Source", "CID"};
    std::vector<const char*> named;
    for (const char* n : fields)
        if (n && std::string(n) != "TDate" && std::string(n) != "MatchTime")
            named.push_back(n);
    Answer("efMatch.aspx", QrAnswer("<Row TDate='20240102' MatchTime='093000' BS='OB' BS2='S'/>"
                                    "<Row TDate='20240101' MatchTime='235959' BS='b'/>" +
                                    QrRow(named, "TDate='20240102' MatchTime='131500' BS='MS' BS2='B'/>")));
    Call fills = Ask(4, {{"p-zero", "p-one"}});
    ASSERT_EQ(fills.outcome, RAZ_OUTCOME_OK) << fills.xml.str();
    std::map<std::string, std::string> sent = Sent("efMatch.aspx");
    EXPECT_EQ(sent["p0"], "p-zero");
    EXPECT_EQ(sent["p1"], "p-one");
    EXPECT_EQ(sent.count("p2"), 0u);
    EXPECT_EQ(sent.count("ca0"), 0u);

    const Result& r = fills.result;
    ASSERT_EQ(r.records.size(), 3u);
    // 13:15:00 and 09:30:00 of one trade date, then the day before.
    EXPECT_EQ(r.F(0, 16), "131500");
    EXPECT_EQ(r.F(1, 16), "093000");
    EXPECT_EQ(r.F(2, 0), "20240101");
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k] && std::string(fields[k]) != "TDate" && std::string(fields[k]) != "MatchTime") {
            EXPECT_EQ(r.F(0, k), QrValue(fields[k])) << "field " << k;
        }
    EXPECT_EQ(r.F(0, 4), "4");
    EXPECT_TRUE(r.Has(0, 5));
    EXPECT_EQ(r.F(0, 5), "");  // never the price, which stands in field 6
    EXPECT_EQ(r.F(0, 12), "1");
    EXPECT_FALSE(r.Has(0, 25));
    EXPECT_EQ(r.F(1, 4), "5");
    EXPECT_EQ(r.F(1, 12), "2");
    EXPECT_TRUE(r.Has(2, 4));
    EXPECT_EQ(r.F(2, 4), "");  // a lower-case side letter is no side
    EXPECT_TRUE(r.Has(2, 12));
    EXPECT_EQ(r.F(2, 12), "");

    // One record per row, in the rows' order: text -> output field.
    ASSERT_EQ(fills.Count(), 3u);
    const std::pair<int, size_t> texts[] = {{1, 20},  {5, 0},   {6, 1},   {7, 2},   {8, 3},   {9, 4},   {10, 5},
                                            {11, 6},  {12, 7},  {13, 8},  {14, 9},  {15, 10}, {16, 11}, {17, 12},
                                            {18, 13}, {19, 14}, {20, 15}, {21, 16}, {22, 18}, {23, 19}, {24, 21},
                                            {25, 22}, {26, 17}, {27, 23}, {28, 24}};
    for (size_t i = 0; i < 3; ++i)
        for (auto [text, field] : texts)
            EXPECT_EQ(fills.T(i, text), r.F(i, field)) << "record " << i << " text " << text;
    EXPECT_EQ(fills.T(0, FillRec::AID), "vAID");
    EXPECT_EQ(fills.T(0, FillRec::BS), "4");
    for (int text : {2, 3, 4})
        EXPECT_EQ(fills.T(0, text), "") << "text " << text;
    EXPECT_EQ(fills.Rec(0).GetDate(), 20240102);
    EXPECT_EQ(fills.Rec(0).GetTime(), 131500);
    EXPECT_EQ(fills.T(2, FillRec::BS), "");

    // Several items send none of their fields; several accounts are sent.
    Ask(31, {{"a"}, {"b"}});
    EXPECT_EQ(Sent("efMatch.aspx").count("p0"), 0u);
    Request(4, {&Customer(), &Customer2()}, {{"x"}});
    EXPECT_NE(Sent("efMatch.aspx")["u0"].find(kLogin2), std::string::npos);

    // No rows: success, nothing made.
    Answer("efMatch.aspx", "<Result><Data/></Result>");
    Call none = Ask(4);
    EXPECT_EQ(none.outcome, RAZ_OUTCOME_OK);
    EXPECT_TRUE(none.result.records.empty());
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(FuturesTest, FillHistoryRowsHaveTheirOwnLayoutAndNoRecords) {
    const std::vector<const char*> fields = {
        "TDate",  "ProductType", "CommID", "CommName", nullptr,  "PriceMatch", "QtyMatch", "CommID2",
        "CommName2", nullptr,    "PriceMatch2", "QtyMatch2", "OrderNo", "MatchTime", "Fee",   "Tax",
        "Currency", "OMID",      "Source", "CID",      "Offset", "AID",        "CommLongName", "CommLongName2"};
    std::vector<const char*> named;
    for (const char* n : fields)
        if (n && std::string(n) != "TDate" && std::string(n) != "MatchTime")
            named.push_back(n);
    named.push_back("CreateTime");
    Answer("efHisMatch.aspx", QrAnswer("<Row TDate='20240101' MatchTime='100000'/>" +
                                       QrRow(named, "TDate='20240102' MatchTime='090000' BS='S' BS2='OS'/>")));
    Call his = Ask(6, {{kAccount, "20240101", "20240102"}});
    ASSERT_EQ(his.outcome, RAZ_OUTCOME_OK) << his.xml.str();
    std::map<std::string, std::string> sent = Sent("efHisMatch.aspx");
    EXPECT_EQ(sent["p0"], kAccount);
    EXPECT_EQ(sent["p2"], "20240102");
    const Result& r = his.result;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.F(0, 0), "20240102");  // newest first
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k] && std::string(fields[k]) != "TDate" && std::string(fields[k]) != "MatchTime") {
            EXPECT_EQ(r.F(0, k), QrValue(fields[k])) << "field " << k;
        }
    EXPECT_EQ(r.F(0, 4), "2");
    EXPECT_EQ(r.F(0, 9), "6");
    EXPECT_EQ(r.F(0, 13), "090000");
    EXPECT_FALSE(r.Has(0, 24));  // the creation time is read, never shown
    for (const std::string& f : r.records[0].f)
        EXPECT_NE(f, "vCreateTime");
    EXPECT_TRUE(r.Has(1, 9));
    EXPECT_EQ(r.F(1, 9), "");
    EXPECT_EQ(his.Count(), 0u);  // even with the host's record list
}

TEST_F(FuturesTest, ClosedPositionsKeepTheAnswersOrderWithTheirClosedTrades) {
    const std::vector<const char*> fields = {
        "ProductType", nullptr,      nullptr,  "CommID", nullptr,   "Qty",        "AvgPrice",   "Currency",
        "RefPrice",    "Fee",        "Tax",    "Gain",   "BillPrice", "CommName", "OrderNo",    "OID",
        "TDate",       "OffsetGain", "OffsetType", "CommID2", "CommName2", nullptr, "CommLongName", "CommLongName2",
        "TransNo",     "CID",        "Source", "Offset"};
    const std::vector<const char*> details = {"OrgTDate", "OrgTransNo", "OrgOrderNo", "OrgQty", "OrgPrice", "OrgCID",
                                              "OrgSource", nullptr,     nullptr,      "OrgCurrency", "OrgFee",
                                              "OrgTax"};
    std::vector<const char*> named, detailNamed;
    for (const char* n : fields)
        if (n)
            named.push_back(n);
    for (const char* n : details)
        if (n)
            detailNamed.push_back(n);
    Answer("efClosedPosition.aspx",
           QrAnswer(QrRow(named, "MatchTime='20240102 131500' BS='S' BS2='OS'><Detail>") +
                    QrRow(detailNamed, "OrgBS='B' OrgBS2='MS'/>", "Subrow") +
                    "<Subrow OrgTDate='second'/></Detail></Row>"
                    "<Row ProductType='0' CommID='A1' MatchTime='131500'/>"));
    Call closed = Ask(20, {{kAccount, "20240102", "20240102"}});
    ASSERT_EQ(closed.outcome, RAZ_OUTCOME_OK) << closed.xml.str();
    EXPECT_EQ(Sent("efClosedPosition.aspx")["p1"], "20240102");
    const Result& r = closed.result;
    ASSERT_EQ(r.records.size(), 2u);
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k]) {
            EXPECT_EQ(r.F(0, k), QrValue(fields[k])) << "field " << k;
        }
    EXPECT_EQ(r.F(0, 1), "20240102");
    EXPECT_EQ(r.F(0, 2), "131500");
    EXPECT_EQ(r.F(0, 4), "2");
    EXPECT_EQ(r.F(0, 21), "6");
    EXPECT_FALSE(r.Has(0, 28));
    // The answer's order, though "A1" would sort first; a time alone does not split.
    EXPECT_EQ(r.F(1, 3), "A1");
    EXPECT_TRUE(r.Has(1, 1));
    EXPECT_EQ(r.F(1, 1), "");
    EXPECT_TRUE(r.Has(1, 2));
    EXPECT_EQ(r.F(1, 2), "");
    EXPECT_TRUE(r.records[1].details.empty());

    ASSERT_EQ(r.records[0].details.size(), 2u);
    for (size_t k = 0; k < details.size(); ++k)
        if (details[k]) {
            EXPECT_EQ(r.D(0, 0, k), QrValue(details[k])) << "detail field " << k;
        }
    EXPECT_EQ(r.D(0, 0, 7), "1");
    EXPECT_EQ(r.D(0, 0, 8), "4");
    EXPECT_EQ(r.D(0, 1, 0), "second");
    EXPECT_TRUE(r.HasD(0, 1, 7));
    EXPECT_EQ(r.D(0, 1, 7), "");
    EXPECT_EQ(closed.Count(), 0u);
}

TEST_F(FuturesTest, PositionSummaryRowsByProductGroupThenCommodityWithTheirRecords) {
    const std::vector<const char*> fields = {
        "ProductType", "CommID",  "CommName", nullptr,   "QtyPreB", "QtyPreS",  "QtyOrderB", "QtyOrderS",
        "QtyMatchB",   "QtyMatchS", "Qty",    "AvgCost", "Gain",    "CommID2",  "CommName2", nullptr,
        "Qty2",        "AvgCost2", "Gain2",   "CurPrice", "Currency", "MPrice1", "MPrice2"};
    std::vector<const char*> named;
    for (const char* n : fields)
        if (n && std::string(n) != "ProductType" && std::string(n) != "CommID")
            named.push_back(n);
    Answer("efPositionSum.aspx",
           QrAnswer("<Row ProductType='1' CommID='K5'/>" +
                    QrRow(named, "ProductType='0' CommID='K4' BS='OB' BS2='MS'/>") +
                    "<Row ProductType='2' CommID='K3'/><Row ProductType='3' CommID='K2'/><Row CommID='K1'/>"));
    Call sum = Ask(51, {{kAccount}});
    ASSERT_EQ(sum.outcome, RAZ_OUTCOME_OK) << sum.xml.str();
    EXPECT_EQ(Sent("efPositionSum.aspx")["p0"], kAccount);
    const Result& r = sum.result;
    ASSERT_EQ(r.records.size(), 5u);
    std::string order;
    for (size_t i = 0; i < r.records.size(); ++i)
        order += r.F(i, 1) + " ";
    // Types 0 and 3 (a missing type counts as 0) by code, then 2 and 1 by code.
    EXPECT_EQ(order, "K1 K2 K4 K3 K5 ");
    for (size_t k = 0; k < fields.size(); ++k)
        if (fields[k] && std::string(fields[k]) != "ProductType" && std::string(fields[k]) != "CommID") {
            EXPECT_EQ(r.F(2, k), QrValue(fields[k])) << "field " << k;
        }
    EXPECT_EQ(r.F(2, 3), "5");
    EXPECT_EQ(r.F(2, 15), "4");
    EXPECT_FALSE(r.Has(2, 23));
    EXPECT_TRUE(r.Has(0, 3));
    EXPECT_EQ(r.F(0, 0), "");

    ASSERT_EQ(sum.Count(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sum.Rec(i).MemberCount(), 27);
        for (int k = 0; k <= 22; ++k)
            EXPECT_EQ(sum.T(i, 5 + k), r.F(i, static_cast<size_t>(k))) << "record " << i << " field " << k;
        for (int text = 1; text <= 4; ++text)
            EXPECT_EQ(sum.T(i, text), "");
    }
    EXPECT_EQ(sum.T(2, TSFutPositionSumRecord::BS), "5");
}

TEST_F(FuturesTest, OpenPositionRowsListTheirFieldsInTheLayoutsOrder) {
    Answer("efPosition.aspx", QrAnswer("<Row ProductType='0' CommID='K1' BS='B' BS2='S' Qty='1' OrderNo2='x'/>"));
    std::string full = "F0 F1 F2 F4 F5 ";
    for (int f = 7; f <= 36; ++f)
        full += "F" + std::to_string(f) + " ";
    full += "F3 F6 ";
    Call positions = Ask(7);
    ASSERT_EQ(positions.outcome, RAZ_OUTCOME_OK) << positions.xml.str();
    EXPECT_EQ(QrFieldOrder(positions.xml), full);
    EXPECT_EQ(QrFieldOrder(Ask(43).xml), full);
    Call brief = Ask(26);
    EXPECT_EQ(QrFieldOrder(brief.xml), "F0 F1 F2 F3 F4 ");
    ASSERT_EQ(brief.Count(), 1u);
    EXPECT_EQ(brief.T(0, PositionRec::BS2), "2");
    EXPECT_EQ(brief.T(0, PositionRec::Qty), "1");
    EXPECT_EQ(brief.T(0, PositionRec::OrderNo2), "x");
}

} // namespace futtest
