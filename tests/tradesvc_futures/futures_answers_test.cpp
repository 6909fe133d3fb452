// The order requests and the order status query on answers the tests give:
// output fields, record completion by answer mode, per-item errors, item
// parameters and row order.
#include "futures_env.h"

namespace futtest {

namespace {

using R = TSFutOrderRecord;

std::string Rows(const std::string& rows) { return "<Result><Data>" + rows + "</Data></Result>"; }

} // namespace

TEST_F(FuturesTest, NewOrderAnswerRowsAndTheRecordsTheyComplete) {
    struct Case {
        const char* name;
        const char* row;
        const char* f0;
        const char* f4;
        const char* f5;
    };
    const Case cases[] = {
        {"pre-order flag", "<Row Type='' IsPreOrder='y' Mode='1' Code='0'/>", "1", "1", "1"},
        {"type wins", "<Row Type='3' IsPreOrder='Y'/>", "3", "0", "1"},
        {"code refused", "<Row Type='0' Mode='0' Code='E9' CodeMsg='no'/>", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        Answer("efOrder.aspx", Rows(c.row));
        Call call = Ask(1, {OrderItem("TXFF4", "2", "L", "17000", "5", "0", "1")});
        ASSERT_EQ(call.outcome, RAZ_OUTCOME_OK) << c.name;
        EXPECT_EQ(call.result.F(0, 0), c.f0) << c.name;
        EXPECT_EQ(call.result.F(0, 4), c.f4) << c.name;
        EXPECT_EQ(call.result.F(0, 5), c.f5) << c.name;
        EXPECT_EQ(call.T(0, R::Type), c.f0) << c.name;
    }
    EXPECT_EQ(Sent("efOrder.aspx")["p3"], "S");
    EXPECT_EQ(Sent("efOrder.aspx")["p8"], "F");

    // Mode 0: only the acknowledgement texts.
    Answer("efOrder.aspx", Rows("<Row OrderNo='N1' TDate='20240102' OID='9' Mode='0' CreateTime='20240102 093015' "
                                "Qcurrent='3' State='30' CommName='x'/>"));
    Call ack = Ask(1, {OrderItem("TXFF4", "1", "L", "17000", "5")});
    EXPECT_EQ(ack.T(0, R::OrderNo), "N1");
    EXPECT_EQ(ack.T(0, R::OID), "9");
    EXPECT_EQ(ack.T(0, R::CreateClock), "093015");
    EXPECT_EQ(ack.Rec(0).GetTime(), 93015);
    EXPECT_EQ(ack.T(0, R::Qcurrent), "");
    EXPECT_EQ(ack.T(0, R::CommName), "");
    EXPECT_EQ(ack.T(0, R::Qoriginal), "5");

    // Mode 1: the whole order; a failed state gives no reduced quantity.
    for (const auto& [state, qcancel, mark] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"30", "2", "0"}, {"95", "0", "1"}, {"98", "2", "0"}}) {
        Answer("efOrder.aspx", Rows("<Row Mode='1' Qoriginal='5' Qcurrent='3' Qmatched='1' CanCancel='Y' CanModify='n' "
                                    "CreateTime='2024-01-02 09:30' State='" + state + "'/>"));
        Call full = Ask(1, {OrderItem("TXFF4", "1", "L", "17000", "5")});
        EXPECT_EQ(full.T(0, R::Qcancel), qcancel) << state;
        EXPECT_EQ(full.T(0, R::StateMark), mark) << state;
        EXPECT_EQ(full.T(0, R::Qremain), "2");
        EXPECT_EQ(full.T(0, R::Permissions), "1");
        EXPECT_EQ(full.T(0, R::CreateDate), "");
        EXPECT_EQ(full.Rec(0).GetDate(), 0);
    }

    // No rows: success, the record as built from the item.
    Answer("efOrder.aspx", "<Result><Data/></Result>");
    Call none = Ask(1, {OrderItem("TXFF4", "1", "L", "17000", "5")});
    EXPECT_EQ(none.outcome, RAZ_OUTCOME_OK);
    EXPECT_EQ(none.T(0, R::CommID), "TXFF4");
    EXPECT_EQ(none.T(0, R::Mode), "");

    // Two items: nothing of the items is sent and no record is made.
    Call two = Ask(1, {OrderItem("TXFF4", "1", "L", "17000", "5"), OrderItem("TXFF4", "1", "L", "17000", "5")});
    EXPECT_EQ(Sent("efOrder.aspx").count("p0"), 0u);
    EXPECT_EQ(two.Count(), 0u);

    // Without the host's record list the answer is read all the same.
    Answer("efOrder.aspx", Rows("<Row Mode='1'/>"));
    RAZAccountList accounts{&Customer()};
    RAZTextList ca(7);
    RAZRowList rows{OrderItem("TXFF4", "1", "L", "17000", "5")};
    CString xml;
    EXPECT_EQ(Svc()->Request(4, 1, &accounts, &ca, &rows, nullptr, &xml, nullptr), RAZ_OUTCOME_OK);
    EXPECT_EQ(Read(xml).F(0, 4), "1");
}

// The item's side and time-in-force numbers go out as the page's letters; the
// record keeps the numbers the host gave.
TEST_F(FuturesTest, NewOrderItemSidesAndTimeInForceAsLetters) {
    struct Case {
        const char* side;
        const char* cond;
        const char* side2;
        const char* p3;
        const char* p8;
        const char* p10;
    };
    const Case cases[] = {
        {"2", "1", "", "S", "F", ""},
        {"7", "", "6", "", "R", "OS"},
        {"", "5", "0", "", "", ""},
        {"3", "2", "4", "MB", "I", "MS"},
    };
    for (const Case& c : cases) {
        Answer("efOrder.aspx", "<Result><Data/></Result>");
        RAZTextList item = OrderItem("TXFF4", c.side, "L", "17000", "5", "0", c.cond);
        item[10] = c.side2;
        item[12] = "cid-1";
        Call call = Ask(1, {item});
        ASSERT_EQ(call.outcome, RAZ_OUTCOME_OK) << c.side;
        std::map<std::string, std::string> sent = Sent("efOrder.aspx");
        EXPECT_EQ(sent["p3"], c.p3) << c.side;
        EXPECT_EQ(sent["p8"], c.p8) << c.cond;
        EXPECT_EQ(sent["p10"], c.p10) << c.side2;
        EXPECT_EQ(sent["p12"], "cid-1");
        EXPECT_EQ(call.T(0, R::BS), c.side);
        EXPECT_EQ(call.T(0, R::Cond), c.cond);
        EXPECT_EQ(call.T(0, R::BS2), c.side2);
        EXPECT_EQ(call.T(0, R::CID), "cid-1");
    }
}

// Mode 1 completes the record with the whole order as the answer row gives it;
// differences of the server's numbers hold at the ends of the range.
TEST_F(FuturesTest, NewOrderModeOneCompletesTheRecordFromTheRow) {
    Answer("efOrder.aspx",
           "<Result><Data><Row Mode='1' OrderNo='N7' TDate='20240102' OID='77' Type='0' CommName='c1' "
           "CommName2='c2' Qoriginal='5' Qcurrent='-9223372036854775808' Qmatched='1' State='30' StateMsg='ok' "
           "Source='API' AvgPrice='17001' UpdateTime='20240102 093100' CreateTime='20240102 093015' Offset='1' "
           "PriceType='M' Price='' Code='0' CodeMsg='m' CID='srv' CanCancel='y' CanModify='Y' /></Data></Result>");
    Call call = Ask(1, {OrderItem("TXFF4", "1", "L", "17000", "5", "0")});
    ASSERT_EQ(call.outcome, RAZ_OUTCOME_OK) << call.xml.str();
    EXPECT_EQ(call.T(0, R::CommName), "c1");
    EXPECT_EQ(call.T(0, R::CommName2), "c2");
    EXPECT_EQ(call.T(0, R::Qremain), "-9223372036854775808");
    EXPECT_EQ(call.T(0, R::Qcancel), "9223372036854775807");
    EXPECT_EQ(call.T(0, R::Permissions), "3");
    EXPECT_EQ(call.T(0, R::StateMsg), "ok");
    EXPECT_EQ(call.T(0, R::Source), "API");
    EXPECT_EQ(call.T(0, R::AvgPrice), "17001");
    EXPECT_EQ(call.T(0, R::UpdateDate), "20240102");
    EXPECT_EQ(call.T(0, R::UpdateClock), "093100");
    EXPECT_EQ(call.T(0, R::Offset), "1");
    EXPECT_EQ(call.T(0, R::PriceType), "M");
    EXPECT_EQ(call.T(0, R::Price), "");
    EXPECT_EQ(call.T(0, R::Code), "0");
    EXPECT_EQ(call.T(0, R::CodeMsg), "m");
    EXPECT_EQ(call.T(0, R::CID), "srv");
    EXPECT_EQ(call.T(0, R::Reserved37), "");
    EXPECT_EQ(call.T(0, R::ConfirmDate), "");
    EXPECT_EQ(call.result.F(0, 7), "m");
}

TEST_F(FuturesTest, OrderChangeKeepsTheItemsOrderTypeAndKind) {
    Answer("efModifyOrder.aspx", Rows("<Row Mode='1' Cond='F' CommID='C1' Price='9' OrgPrice='8' Qcurrent='2'/>"));
    Call kind1 = Ask(2, {{"1", "20240102", "5", "N5", "3", "0", "3", "0", "", "", "", "L", "9", ""}});
    EXPECT_EQ(Sent("efModifyOrder.aspx")["p13"], "R");
    EXPECT_EQ(kind1.result.F(0, 0), "0");
    EXPECT_EQ(kind1.T(0, R::Type), "0");
    EXPECT_EQ(kind1.T(0, R::Cond), "F");
    EXPECT_EQ(kind1.T(0, R::OrgPrice), "8");
    EXPECT_EQ(kind1.T(0, R::CommID), "C1");
    EXPECT_EQ(kind1.T(0, R::OrderNo), "N5");

    Answer("efModifyOrder.aspx", Rows("<Row Mode='0'/>"));
    Call kind2 = Request(2, {&Customer()}, {{"2", "20240102", "5", "N5", "3", "0", "3", "0", "1", "", "", "L", "9", "2"}},
                         {{"TXFF4"}});
    EXPECT_EQ(Sent("efModifyOrder.aspx")["p13"], "I");
    EXPECT_EQ(kind2.result.F(0, 0), "1");
    EXPECT_EQ(kind2.T(0, R::Price), "9");
    EXPECT_EQ(kind2.T(0, R::Cond), "2");
    EXPECT_EQ(kind2.T(0, R::CommID), "");  // an extra item of one field names no commodities
    Call kind3 = Ask(2, {{"3", "20240102", "5", "N5", "3", "0", "3", "0", "", "", "", "L", "9", "2"}});
    EXPECT_EQ(kind3.T(0, R::Price), "");
}

TEST_F(FuturesTest, MultiRequestRowsMarkErrorsPerItem) {
    Answer("efMultiOrder.aspx", Rows("<Row ErrMsg='X'/><Row Mode='1' Qoriginal='5' Qcurrent='3' State='95'/>"));
    RAZTextList a{kAccount, "0", "0", "TXFF4", "1", "M", "", "5", "0", "", "", ""};
    Call multi = Ask(10, {a, a});
    EXPECT_EQ(Sent("efMultiOrder.aspx")["p1"], std::string(kAccount) + "|0|0|TXFF4|B|M||5|0|R||");
    EXPECT_EQ(multi.result.F(0, 0), "8200");
    EXPECT_FALSE(multi.result.Has(0, 3));
    EXPECT_EQ(multi.T(0, R::ErrMsg), "X");
    EXPECT_EQ(multi.T(0, R::Mode), "");
    EXPECT_EQ(multi.T(1, R::Qcancel), "2");  // the plain difference, whatever the state
    EXPECT_EQ(multi.T(1, R::BS), "1");

    Answer("efMultiCancelOrder.aspx", Rows("<Row Mode='1'/><Row/><Row/>"));
    Call cancel = Ask(11, {{kAccount, "20240102", "1", "N1", "", "1", "0"}, {kAccount, "20240102", "2", "N2", "", "", "0"}});
    EXPECT_EQ(cancel.result.F(0, 3), "1");
    EXPECT_TRUE(cancel.result.Has(1, 3));
    EXPECT_EQ(cancel.result.F(1, 3), "");
    EXPECT_EQ(cancel.result.records.size(), 3u);  // the row beyond the items completes nothing
    EXPECT_EQ(cancel.Count(), 2u);
    EXPECT_EQ(cancel.T(0, R::OrderNo), "N1");
}

TEST_F(FuturesTest, StatusQueryItemsAndRowOrder) {
    Answer("efQueryAll.aspx",
           Rows("<Row OrderNo='old' CreateTime='20240101 150000' State='95' Qoriginal='5' Qcurrent='3'/>"
                "<Row OrderNo='none' CreateTime='20240102093000'/>"
                "<Row OrderNo='nine' CreateTime='20240102 090000' State='98' Qoriginal='5' Qcurrent='3' Cond='F'/>"
                "<Row OrderNo='ten' CreateTime='20240102 101500' State='A1' OrgCond='I'><Detail>"
                "<Subrow Action='41'/><Subrow Action='2' CreateTime='20240102 101501'/><Subrow/></Detail></Row>"));
    Call status = Ask(3, {{"drop", "keep", "also"}});
    std::map<std::string, std::string> sent = Sent("efQueryAll.aspx");
    EXPECT_EQ(sent["p0"], "keep");
    EXPECT_EQ(sent["p1"], "also");
    EXPECT_EQ(sent.count("p2"), 0u);
    const Result& r = status.result;
    ASSERT_EQ(r.records.size(), 4u);
    EXPECT_EQ(r.F(0, 3), "ten");
    EXPECT_EQ(r.F(1, 3), "nine");
    EXPECT_EQ(r.F(2, 3), "old");
    EXPECT_EQ(r.F(3, 3), "none");
    EXPECT_FALSE(r.Has(3, 13));
    EXPECT_TRUE(r.Has(3, 34));
    EXPECT_EQ(r.F(0, 21), "0");
    EXPECT_EQ(r.F(0, 38), "2");
    EXPECT_EQ(r.F(1, 20), "2");
    EXPECT_EQ(r.F(1, 15), "1");
    EXPECT_EQ(r.F(2, 20), "0");
    EXPECT_EQ(r.F(2, 21), "1");
    EXPECT_EQ(r.F(3, 15), "99");
    EXPECT_EQ(r.D(0, 0, 0), "41");
    EXPECT_EQ(r.D(0, 1, 0), "99");
    EXPECT_EQ(r.D(0, 2, 0), "99");
    EXPECT_FALSE(r.HasD(0, 0, 1));
    EXPECT_TRUE(r.HasD(0, 0, 12));
    ASSERT_EQ(status.Count(), 4u);
    auto& ten = static_cast<R&>(status.Rec(0));
    ASSERT_EQ(ten.Details()->size(), 3u);
    EXPECT_EQ((*ten.Details())[1]->Member(ActionRec::CreateClock), "101501");
    EXPECT_EQ((*ten.Details())[2]->Member(ActionRec::CreateClock), "");
    EXPECT_EQ(static_cast<R&>(status.Rec(1)).Details(), nullptr);
    EXPECT_EQ(status.T(3, R::CreateDate), "");

    Ask(3, {{"a"}, {"b"}});
    EXPECT_EQ(Sent("efQueryAll.aspx").count("p0"), 0u);
    Ask(3, {{}});
    EXPECT_EQ(Sent("efQueryAll.aspx").count("p0"), 0u);
}

} // namespace futtest
