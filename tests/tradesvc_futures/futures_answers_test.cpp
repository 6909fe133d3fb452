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

TEST_F(FuturesTest, OrderChangeCommoditiesFromTheExtraItemAndItsResultCode) {
    struct Case {
        const char* code;
        const char* f5;
    };
    for (const Case& c : {Case{"0", "1"}, Case{"", "1"}, Case{"E5", "0"}}) {
        Answer("efModifyOrder.aspx", Rows(std::string("<Row OrderNo='X9' TDate='20991231' OID='77' Mode='0' "
                                                      "Code='") + c.code + "' CodeMsg='m' CommID='C1'/>"));
        Call change = Request(2, {&Customer()}, {{"1", "20240102", "5", "N5", "3", "0", "3", "0", "1"}},
                              {{"TXFF4", "TXFG4", "x"}});
        ASSERT_EQ(change.outcome, RAZ_OUTCOME_OK) << c.code;
        const Result& r = change.result;
        EXPECT_EQ(r.F(0, 0), "1") << c.code;
        EXPECT_EQ(r.F(0, 1), "X9");
        EXPECT_EQ(r.F(0, 2), "20991231");
        EXPECT_EQ(r.F(0, 3), "77");
        EXPECT_EQ(r.F(0, 4), "0");
        EXPECT_EQ(r.F(0, 5), c.f5) << c.code;
        EXPECT_EQ(r.F(0, 6), c.code);
        EXPECT_EQ(r.F(0, 7), "m");
        ASSERT_EQ(change.Count(), 1u);
        // The answer's numbers go to the output only; a mode-0 answer leaves
        // the commodities of the extra item.
        EXPECT_EQ(change.T(0, R::OrderNo), "N5");
        EXPECT_EQ(change.T(0, R::TDate), "20240102");
        EXPECT_EQ(change.T(0, R::OID), "5");
        EXPECT_EQ(change.T(0, R::CommID), "TXFF4");
        EXPECT_EQ(change.T(0, R::CommID2), "TXFG4");
        EXPECT_EQ(change.T(0, R::Code), "");
        EXPECT_EQ(change.T(0, R::AID), kLogin);
    }
    std::map<std::string, std::string> sent = Sent("efModifyOrder.aspx");
    EXPECT_EQ(sent["p0"], "1");
    EXPECT_EQ(sent["p8"], "1");
    EXPECT_EQ(sent.count("p9"), 0u);  // an item's fields, no more
    EXPECT_EQ(sent.count("u4"), 1u);
}

TEST_F(FuturesTest, CombinationOrderSidesCreationTimeAndResultCode) {
    Answer("efComOrder.aspx", Rows("<Row OID='1' OrderNo='N1' CreateTime='20240102 093015' Code='0' CodeMsg='ok'/>"
                                   "<Row OID='2' CreateTime='2024-01-02 09:30' Code='E7' CodeMsg='no'/>"
                                   "<Row OrderNo='N3'/>"));
    const RAZTextList ca{"serial", "sig", "t2", "signed", "t4", "cert", "t6"};
    Call combo = Request(50, {&Customer()}, {{"3", "TXFF4", "7", "0", "TXFG4", "", "M", "", "1", "0", "c-1"}}, {}, ca);
    ASSERT_EQ(combo.outcome, RAZ_OUTCOME_OK) << combo.xml.str();
    std::map<std::string, std::string> sent = Sent("efComOrder.aspx");
    EXPECT_EQ(sent["p2"], "");  // a side number outside 1 to 6
    EXPECT_EQ(sent["p5"], "");
    EXPECT_EQ(sent["p1"], "TXFF4");
    EXPECT_EQ(sent["p10"], "c-1");
    EXPECT_EQ(sent["ca0"], "signed");
    EXPECT_EQ(sent["ca1"], "serial");
    EXPECT_EQ(sent["ca2"], "sig");
    EXPECT_EQ(sent["ca3"], "cert");
    EXPECT_EQ(sent["ca5"], "t2");
    EXPECT_EQ(sent["ca6"], "t6");
    EXPECT_EQ(sent["ca7"], "t4");
    EXPECT_EQ(sent.count("ca4"), 0u);
    EXPECT_EQ(sent.count("u4"), 1u);
    const Result& r = combo.result;
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.F(0, 2), "20240102");
    EXPECT_EQ(r.F(0, 3), "093015");
    EXPECT_EQ(r.F(0, 4), "1");
    EXPECT_EQ(r.F(0, 6), "ok");
    EXPECT_FALSE(r.Has(1, 2));  // a creation time of another shape writes neither
    EXPECT_FALSE(r.Has(1, 3));
    EXPECT_EQ(r.F(1, 4), "0");
    EXPECT_EQ(r.F(1, 5), "E7");
    EXPECT_FALSE(r.Has(2, 2));
    EXPECT_EQ(r.F(2, 1), "N3");
    EXPECT_EQ(r.F(2, 4), "1");
    EXPECT_TRUE(r.Has(2, 5));
    EXPECT_EQ(combo.Count(), 0u);

    Request(50, {&Customer()}, {{"3", "TXFF4", "1", "0", "TXFG4", "2"}, {"3", "TXFF4", "1", "0", "TXFG4", "2"}});
    EXPECT_EQ(Sent("efComOrder.aspx").count("p0"), 0u);
}

TEST_F(FuturesTest, MultiCancelItemsGoJoinedAndUnchanged) {
    Answer("efMultiCancelOrder.aspx", Rows("<Row Type='4' Mode='1' UpdateTime='20240102 101010' CreateTime='20240102 "
                                           "090000' Qcurrent='0' CommID='C' Code='0'/><Row ErrCode='F31'/>"));
    Call cancel = Ask(11, {{kAccount, "20240102", "1", "N1", "x", "1", "0"},
                           {kAccount, "20240102", "2", "N2", "", "0", "1"},
                           {kAccount, "20240102", "3", "N3", "", "", "2"}});
    std::map<std::string, std::string> sent = Sent("efMultiCancelOrder.aspx");
    EXPECT_EQ(sent["p0"], "3");
    EXPECT_EQ(sent["p1"], std::string(kAccount) + "|20240102|1|N1|x|1|0");
    EXPECT_EQ(sent["p3"], std::string(kAccount) + "|20240102|3|N3|||2");
    const Result& r = cancel.result;
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.F(0, 3), "4");
    EXPECT_EQ(r.F(0, 7), "1");
    EXPECT_EQ(r.F(0, 8), "1");
    EXPECT_EQ(r.F(1, 0), "8200");
    EXPECT_EQ(r.F(1, 7), "0");
    ASSERT_EQ(cancel.Count(), 3u);
    EXPECT_EQ(cancel.T(0, R::Type), "1");  // the item's order type stays
    EXPECT_EQ(cancel.T(0, R::UpdateClock), "101010");
    EXPECT_EQ(cancel.T(0, R::CreateDate), "20240102");
    EXPECT_EQ(cancel.T(0, R::CommID), "C");
    EXPECT_EQ(cancel.T(0, R::Qcurrent), "0");
    EXPECT_EQ(cancel.T(1, R::ErrCode), "F31");
    EXPECT_EQ(cancel.T(1, R::ProductType), "1");
    EXPECT_EQ(cancel.T(2, R::ErrCode), "");  // fewer rows: the last record as built
    EXPECT_EQ(cancel.T(2, R::OrderNo), "N3");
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
