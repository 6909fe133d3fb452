// The overseas request classes on their own: the parameter texts they build
// and what they make of server answers (records, sorting, computed fields,
// typed records, the bank-balance conversation, errors).
#include "hkrecords.h"
#include "overseas_read.h"
#include "test_home.h"
#include "tshld/razfactory.h"
#include "tshld/raztext.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

using hktest::Read;
using hktest::Result;

namespace {

constexpr int kAllProducts = 1 | 2 | 4 | 8 | 16;
const char* kServer = "http://127.0.0.1:9/hk/";

std::unique_ptr<RAZRequest> Make(int type, int sub) {
    RAZRequestList list;
    if (!CreateTSRequests(kAllProducts, type, sub, list) || list.size() != 1)
        return nullptr;
    return std::move(list[0]);
}

RAZTextList Account(const char* login) {
    RAZTextList a(7);
    a[1] = login;
    a[2] = "pw";
    return a;
}

// The decoded fields of a parameter text.
std::map<std::string, std::string> Form(const CString& params) {
    std::map<std::string, std::string> out;
    std::string text = params.str();
    size_t pos = 0;
    while (pos <= text.size() && !text.empty()) {
        size_t amp = text.find('&', pos);
        std::string field = text.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = field.find('=');
        out[field.substr(0, eq)] = eq == std::string::npos ? "" : UrlDecode(field.substr(eq + 1).c_str()).str();
        if (amp == std::string::npos)
            break;
        pos = amp + 1;
    }
    return out;
}

struct Built {
    std::unique_ptr<RAZRequest> request;
    std::map<std::string, std::string> fields;
};

Built Build(int type, int sub, const RAZRowList& rows, int pwdLevel = 0, int accounts = 1,
            const RAZTextList* ca = nullptr) {
    Built b;
    b.request = Make(type, sub);
    static const RAZTextList a1 = Account("A111"), a2 = Account("B222");
    RAZAccountList list;
    if (accounts >= 1)
        list.push_back(&a1);
    if (accounts >= 2)
        list.push_back(&a2);
    RAZResult result;
    b.request->Build(pwdLevel, kServer, &list, ca, &rows, &result);
    b.fields = Form(b.request->GetParamText());
    return b;
}

// Parses `answer` with a fresh request of (type, sub); the result XML read
// back, with the typed records left in `block` when one is given.
Result Parse(int type, int sub, const std::string& answer, RAZCallerBlock* block = nullptr, int* ok = nullptr,
             CString* xml = nullptr) {
    std::unique_ptr<RAZRequest> r = Make(type, sub);
    RAZResult result;
    result.SetCallerBlock(block);
    RAZJob job;
    job.answer = answer.c_str();
    int parsed = r->ParseAnswer(&job, &result);
    if (ok)
        *ok = parsed;
    if (xml)
        *xml = result.ToXml();
    return Read(result.ToXml());
}

std::string Answer(const std::string& rows) {
    return "<?xml version='1.0' encoding='big5' ?><Result ServerTime='20260105 101010'><Data>" + rows +
           "</Data></Result>";
}

template <class T>
const T* Typed(const RAZCallerBlock& block, size_t i) {
    return i < block.records.size() ? dynamic_cast<const T*>(block.records[i].get()) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Parameter texts

TEST(OverseasParams, OrderEntryConvertsTheSideCodeOfItsRow) {
    struct Case {
        int sub;
        size_t position;
        const char* code;
        const char* sent;
    } cases[] = {
        {1, 3, "2", "S"}, {1, 3, "7", ""}, {1, 3, "5", "OB"}, {2, 7, "1", "B"}, {23, 6, "4", "MS"},
    };
    for (const Case& c : cases) {
        RAZTextList row(9, "x");
        row[c.position] = c.code;
        Built b = Build(5, c.sub, {row});
        std::string name = "p" + std::to_string(c.position);
        EXPECT_EQ(b.fields[name], c.sent) << c.sub << " " << c.code;
        EXPECT_EQ(b.fields["p0"], "x");
        EXPECT_EQ(b.fields["u0"], "A111");
    }
}

TEST(OverseasParams, TradeRequestsGoWithCertificateAndPasswordHashByLevel) {
    RAZTextList ca(7);
    ca[0] = "cert-1";
    ca[3] = "sig";
    Built level0 = Build(5, 1, {RAZTextList(4, "1")}, 0, 1, &ca);
    EXPECT_EQ(level0.request->GetUrl(), CString(kServer) + "eHKOrder.aspx");
    EXPECT_TRUE(level0.request->IsTradeRequest());
    EXPECT_TRUE(level0.fields.count("u4"));
    EXPECT_EQ(level0.fields["ca1"], "cert-1");
    EXPECT_EQ(level0.fields["ca0"], "sig");
    Built level2 = Build(5, 10, {RAZTextList(5, "1")}, 2, 1, &ca);
    EXPECT_FALSE(level2.fields.count("u4"));
    RAZTextList noCa(7);
    Built without = Build(5, 15, {RAZTextList{"HK1", "HKD", "10"}}, 2, 1, &noCa);
    EXPECT_FALSE(without.fields.count("ca1"));
    Built withdraw = Build(5, 15, {RAZTextList{"HK1", "HKD", "10"}}, 2, 1, &ca);
    EXPECT_EQ(withdraw.fields["ca1"], "cert-1");
    EXPECT_FALSE(withdraw.request->IsTradeRequest());
    // The withdrawal query goes to the trade server.
    EXPECT_TRUE(Make(5, 18)->IsTradeRequest());
}

// The five order-entry requests carry the password hash for the password
// levels 0 and 1 only, and the certificate block whenever it has a
// certificate.
TEST(OverseasParams, EveryOrderEntryRequestSendsThePasswordHashByLevel) {
    RAZTextList ca(7);
    ca[0] = "cert-1";
    for (int sub : {1, 2, 23, 10, 11})
        for (int level : {0, 1, 2, 3}) {
            Built b = Build(5, sub, {RAZTextList(9, "1")}, level, 1, &ca);
            EXPECT_EQ(b.fields.count("u4"), level <= 1 ? 1u : 0u) << sub << " level " << level;
            EXPECT_EQ(b.fields["ca1"], "cert-1") << sub << " level " << level;
            EXPECT_EQ(b.fields["u0"], "A111") << sub;
            EXPECT_TRUE(b.request->IsTradeRequest()) << sub;
            EXPECT_EQ(b.request->MatchesLogLevel(1), 1) << sub;
        }
    // One account only: with two, no credential block at all.
    for (int sub : {1, 2, 23, 10, 11})
        EXPECT_FALSE(Build(5, sub, {RAZTextList(9, "1")}, 0, 2).fields.count("u0")) << sub;
}

TEST(OverseasParams, WithdrawalsSendTheCertificateBetweenLoginAndValues) {
    RAZTextList ca(7);
    for (size_t i = 0; i < ca.size(); ++i)
        ca[i] = "c" + std::to_string(i);
    for (int sub : {15, 16}) {
        Built b = Build(5, sub, {{"HK1", "HKD", "10"}}, 0, 1, &ca);
        const std::string text = b.request->GetParamText().str();
        // ca4 is never sent; the block follows the login and precedes the values.
        const char* order[] = {"u0=", "ca0=c3", "ca1=c0", "ca2=c1", "ca3=c5", "ca5=c2", "ca6=c6", "ca7=c4", "p0=HK1"};
        size_t at = 0;
        for (const char* field : order) {
            size_t next = text.find(field, at);
            ASSERT_NE(next, std::string::npos) << sub << " " << field << " in " << text;
            at = next;
        }
        EXPECT_FALSE(b.fields.count("ca4"));
    }
    // Two accounts: these pages take one, so no login fields go at all.
    for (int sub : {15, 16, 18}) {
        Built two = Build(5, sub, {{"HK1", "HKD", "10"}}, 0, 2, &ca);
        for (const char* field : {"u0", "u1", "u2", "u3", "u4"})
            EXPECT_FALSE(two.fields.count(field)) << sub << " " << field;
        EXPECT_EQ(two.fields["p0"], "HK1");
    }
}

TEST(OverseasParams, MultiOrdersSendTheRowCountAndJoinedRows) {
    RAZRowList rows{{"HK1", "20260105", "HK", "0700", "1", "L", "300", "100"},
                    {"HK1", "20260105", "US", "AAPL", "2", "M", "", "5"}};
    Built b = Build(5, 10, rows);
    EXPECT_EQ(b.fields["p0"], "2");
    EXPECT_EQ(b.fields["p1"], "HK1|20260105|HK|0700|B|L|300|100");
    EXPECT_EQ(b.fields["p2"], "HK1|20260105|US|AAPL|S|M||5");
    Built cancel = Build(5, 11, {{"HK1", "20260105", "HK", "7", "H000007", "0700", "2"}});
    EXPECT_EQ(cancel.fields["p1"], "HK1|20260105|HK|7|H000007|0700|S");
}

TEST(OverseasParams, ARowHoldingTheSeparatorGoesOutEmpty) {
    RAZRowList rows{{"HK1", "", "HK", "0700|B|L|1|100000", "1", "L", "300", "100"},
                    {"HK1", "", "HK", "0005", "1", "L", "60", "400"}};
    Built b = Build(5, 10, rows);
    EXPECT_EQ(b.fields["p0"], "2");
    EXPECT_EQ(b.fields["p1"], "");
    EXPECT_EQ(b.fields["p2"], "HK1||HK|0005|B|L|60|400");
}

TEST(OverseasParams, MultiAccountQueriesListEveryLogin) {
    EXPECT_EQ(Build(5, 5, {}, 0, 2).fields["u0"], "A111,B222");     // eHKMatch
    EXPECT_EQ(Build(5, 24, {}, 0, 2).fields["u0"], "A111,B222");    // eHKQueryAll
    EXPECT_EQ(Build(5, 28, {}, 0, 2).fields["u0"], "A111,B222");    // eHKBankBalance
    EXPECT_FALSE(Build(5, 6, {}, 0, 2).fields.count("u0"));         // eHKTrans: one account only
    EXPECT_FALSE(Build(5, 7, {}, 0, 2).fields.count("u0"));         // eHKRtPosition
    EXPECT_FALSE(Build(5, 18, {}, 0, 2).fields.count("u0"));        // eHKQueryWithdraw
}

TEST(OverseasParams, BankBalanceConversationTexts) {
    Built start = Build(5, 19, {{"ignored"}});
    EXPECT_EQ(start.request->GetUrl(), CString(kServer) + "eHKBankBalance.aspx");
    EXPECT_EQ(start.fields["u0"], "A111");
    EXPECT_TRUE(start.fields.count("u3") || start.fields.count("s0"));  // the login is proved
    EXPECT_FALSE(start.fields.count("p0"));
    Built poll = Build(5, 20, {{"0", "ab&c=d"}});
    EXPECT_EQ(poll.request->GetUrl(), CString(kServer) + "eHKBankBalance2.aspx");
    EXPECT_EQ(poll.fields["p0"], "0");
    EXPECT_EQ(poll.fields["p1"], "ab&c=d");  // encoded on the wire, one field
    EXPECT_NE(poll.request->GetParamText().Find("p1=ab%26c%3Dd"), -1);
    Built none = Build(5, 20, {}, 0, 0);
    EXPECT_EQ(none.request->GetParamText(), "");
    for (int sub : {21, 22})
        EXPECT_EQ(Build(5, sub, {{"0", "k"}}).request->GetUrl(), CString(kServer) + "eHKBankBalance2.aspx");

    // A value the wire's code page lacks makes the request one that is
    // refused before sending, in the start and in every poll.
    EXPECT_EQ(start.request->GetUnencodable(), "");
    EXPECT_EQ(poll.request->GetUnencodable(), "");
    for (int sub : {20, 21, 22})
        EXPECT_EQ(Build(5, sub, {{"0", "k\xF0\x9F\x98\x80"}}).request->GetUnencodable(), "\xF0\x9F\x98\x80") << sub;
    std::unique_ptr<RAZRequest> odd = Make(5, 19);
    RAZTextList login = Account("A\xF0\x9F\x98\x80");
    RAZAccountList accounts{&login};
    RAZResult result;
    odd->Build(0, kServer, &accounts, nullptr, nullptr, &result);
    EXPECT_EQ(odd->GetUnencodable(), "\xF0\x9F\x98\x80");
}

TEST(OverseasParams, NamedPageTakesItsNameFromTheBatchText) {
    struct Case {
        const char* name;
        const char* url;
    } cases[] = {
        {"eHKStockInfo", "eHKStockInfo.aspx"},
        {"../admin?x=1", "%2E%2E%2Fadmin%3Fx%3D1.aspx"},
        {"", ".aspx"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RAZRequest> r = Make(6, 6);
        ASSERT_TRUE(r);
        r->SetBatchMode(c.name);
        RAZTextList a = Account("A111");
        RAZAccountList accounts{&a};
        RAZRowList rows{{"US", "x y"}};
        RAZResult result;
        r->BuildBatch(1, kServer, &accounts, &rows, nullptr, &result);
        EXPECT_EQ(r->GetUrl(), CString(kServer) + c.url);
        auto f = Form(r->GetParamText());
        if (*c.name) {
            EXPECT_EQ(f["p0"], "US");
            EXPECT_EQ(f["p1"], "x y");
            EXPECT_TRUE(f.count("u4"));
        }
    }
}

// ---------------------------------------------------------------------------
// Order entry answers

TEST(OverseasAnswers, OrderEntryModeAndPerRowStatus) {
    Result single = Parse(5, 1, Answer("<Row TDate='20260105' OID='7' OrderNo='H000007' Type='0' />"));
    ASSERT_EQ(single.records.size(), 1u);
    EXPECT_EQ(single.F(0, 2), "H000007");
    EXPECT_EQ(single.F(0, 4), "0");
    Result modify = Parse(5, 2, Answer("<Row TDate='20260105' OID='7' ODID='3' OrderNo='H000007' Mode='1' />"));
    EXPECT_EQ(modify.F(0, 2), "3");
    EXPECT_EQ(modify.F(0, 4), "1");

    Result multi = Parse(5, 10, Answer("<Row OrderNo='H1' OID='1' TDate='20260105' Type='0' Mode='1' />"
                                       "<Row ErrCode='E23' ErrMsg='商品代碼錯誤' />"
                                       "<Row OrderNo='H2' OID='2' TDate='20260105' Type='1' />"));
    ASSERT_EQ(multi.records.size(), 3u);
    EXPECT_EQ(multi.code, 0);
    EXPECT_EQ(multi.F(0, 0), "0");
    EXPECT_EQ(multi.F(1, 0), "8200");
    EXPECT_EQ(multi.F(1, 1), "E23");
    EXPECT_EQ(multi.F(1, 2), "商品代碼錯誤");
    EXPECT_EQ(multi.F(2, 0), "0");
    EXPECT_EQ(multi.F(0, 7), "1");
    EXPECT_EQ(multi.F(2, 7), "0");

    Result cancels = Parse(5, 11, Answer("<Row OrderNo='H1' OID='1' TDate='20260105' ODID='9' />"));
    EXPECT_EQ(cancels.F(0, 3), "0");
    EXPECT_EQ(cancels.F(0, 7), "9");
    EXPECT_EQ(cancels.F(0, 8), "0");
}

TEST(OverseasAnswers, ServerErrorAndBadAnswersAreNeverSuccess) {
    int ok = -1;
    Result error = Parse(5, 24, "<Result><Error Code='E12' Msg='x' /><Data><Row OID='1' /></Data></Result>", nullptr, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(error.code, 8200);
    EXPECT_EQ(error.errCode, "E12");
    EXPECT_EQ(error.desc, "x");
    EXPECT_TRUE(error.records.empty());
    for (const char* bad : {"<Result><Data><Row OID='1'></Data>", "not xml", ""}) {
        Result r = Parse(5, 1, bad, nullptr, &ok);
        EXPECT_EQ(ok, 0) << bad;
        EXPECT_EQ(r.code, 8200) << bad;
        EXPECT_NE(r.desc.find("(E003)"), std::string::npos) << bad;
    }
}

// ---------------------------------------------------------------------------
// Fills and history

TEST(OverseasAnswers, TodaysFillsComeNewestFirstWithTypedRecords) {
    RAZCallerBlock block;
    CString xml;
    Result r = Parse(5, 5,
                     Answer("<Row AID='HK1' TDate='20260102' BS='B' Price='1' Qmatched='1' OID='a' "
                            "MatchCreateTime='20260102 093000' UpdateTime='20260102 093001' />"
                            "<Row AID='HK1' TDate='20260101' BS='B' Price='1' Qmatched='1' OID='b' "
                            "MatchCreateTime='20260101 150000' />"
                            "<Row AID='HK2' TDate='20260102' TT='HK' StockID='0700' BS='S' Price='12.5' "
                            "Qmatched='400' OrderNo='H1' CID='c' Fee='5.00' OID='c' Session='0' Currency='HKD' "
                            "Source='5' PriceType='L' OMID='m' UBID='u' SettleCurrency='HKD' tax_fee='1' "
                            "stamp_fee='2' ccass_fee='3' levy_fee='4' mgm_fee='5' Service_fee='6' rate_fee='7' "
                            "MatchCreateTime='20260102 101500' UpdateTime='20260102 101501' />"),
                     &block, nullptr, &xml);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.F(0, 13), "c");
    EXPECT_EQ(r.F(1, 13), "a");
    EXPECT_EQ(r.F(2, 13), "b");
    EXPECT_EQ(r.F(0, 3), "2");
    EXPECT_EQ(r.F(0, 7), "5000.00");
    EXPECT_EQ(r.F(0, 9), "20260102");
    EXPECT_EQ(r.F(0, 10), "101500");
    EXPECT_EQ(r.F(0, 18), "20260102");
    EXPECT_EQ(r.F(0, 19), "101501");
    // A row without UpdateTime has no fields 18 and 19.
    int b = xml.Find("F13='b'");
    ASSERT_NE(b, -1);
    CString last = xml.Mid(xml.Left(b).ReverseFind('<'));
    last = last.Left(last.Find("/>"));
    EXPECT_NE(last.Find("F13="), -1);
    EXPECT_EQ(last.Find("F18="), -1);
    EXPECT_EQ(last.Find("F19="), -1);

    ASSERT_EQ(block.records.size(), 3u);
    const auto* m = Typed<CTSHKMatchRecord>(block, 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MemberCount(), 34);
    EXPECT_EQ(m->Member(1), "HK2");
    EXPECT_EQ(m->Member(5), "20260102");
    EXPECT_EQ(m->Member(7), "0700");
    EXPECT_EQ(m->Member(8), "2");
    EXPECT_EQ(m->Member(12), "5000.00");
    EXPECT_EQ(m->Member(15), "101500");
    EXPECT_EQ(m->Member(17), "5.00");
    EXPECT_EQ(m->Member(18), "1");   // tax_fee
    EXPECT_EQ(m->Member(24), "7");   // rate_fee
    EXPECT_EQ(m->Member(25), "c");   // OID
    EXPECT_EQ(m->Member(27), "HKD");     // Currency (field 15)
    EXPECT_EQ(m->Member(30), "20260102");  // update date (field 18)
    EXPECT_EQ(m->Member(31), "101501");    // update time (field 19)
    EXPECT_EQ(m->Member(32), "u");
    EXPECT_EQ(m->Member(33), "m");
    EXPECT_EQ(m->Member(34), "HKD");
    EXPECT_EQ(m->GetDate(), 20260102);
    EXPECT_EQ(m->GetTime(), 101500);
}

TEST(OverseasAnswers, HistoricalFillsAndOrders) {
    Result fills = Parse(5, 9,
                         Answer("<Row TDate='20260101' MatchTime='093015' BS='OS' Price='2' Qmatched='3' />"
                                "<Row TDate='20260102' MatchTime='09301523' BS='B' CreateTime='20260102 090000' />"
                                "<Row TDate='20260102' MatchTime='93015' BS='X' />"));
    ASSERT_EQ(fills.records.size(), 3u);
    EXPECT_EQ(fills.F(0, 8), "093015");  // eight digits cut to six
    EXPECT_EQ(fills.F(0, 12), "20260102");
    EXPECT_EQ(fills.F(1, 8), "93015");   // five digits whole
    EXPECT_EQ(fills.F(1, 3), "");
    EXPECT_EQ(fills.F(2, 3), "6");
    EXPECT_EQ(fills.F(2, 7), "6.00");

    struct Case {
        const char* state;
        const char* remain;
        const char* flag;
    } cases[] = {{"10", "800", "0"}, {"50", "400", "0"}, {"95", "0", "1"}, {"98", "400", "0"}};
    for (const Case& c : cases) {
        Result o = Parse(5, 8, Answer(std::string("<Row Qoriginal='1000' Qnext='200' Qcurrent='600' Qmatched='5' "
                                                  "IsPreOrder='y' Source='W' BS='MB' State='") +
                                      c.state + "' CreateTime='20260102 090000' />"));
        EXPECT_EQ(o.F(0, 10), c.remain) << c.state;
        EXPECT_EQ(o.F(0, 14), c.flag) << c.state;
        EXPECT_EQ(o.F(0, 9), "0");  // a pre-order's matched quantity reads 0
        EXPECT_EQ(o.F(0, 3), "3");
        EXPECT_EQ(o.F(0, 11), "W");
        EXPECT_EQ(o.F(0, 18), "W");
        EXPECT_EQ(o.F(0, 13), "090000");
    }
}

TEST(OverseasAnswers, WithdrawalRecordsInAnswerOrder) {
    std::string rows;
    for (int i = 0; i < 3; ++i)
        rows += "<Row AID='HK1' OID='W" + std::to_string(i) +
                "' FuncID='1' TDate='d' TTime='t' Currency='HKD' Amount='1.00' ConfirmDate='cd' Status='0' "
                "ConfirmTime='ct' CodeMsg='m' Action='Y' WebID='w' Source='s' BankAccount='b' StateMsg='sm' "
                "BankID='bi' BrokerID='br' />";
    Result q = Parse(5, 18, Answer(rows));
    ASSERT_EQ(q.records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q.records[i].size(), 18u);
        EXPECT_EQ(q.F(i, 1), "W" + std::to_string(i));
        EXPECT_EQ(q.F(i, 17), "br");
    }
    Result apply = Parse(5, 15, Answer("<Row OID='W9' Code='0' />"));
    EXPECT_EQ(apply.F(0, 0), "W9");
    EXPECT_EQ(apply.F(0, 1), "");
    EXPECT_EQ(apply.F(0, 2), "0");
    Result empty = Parse(5, 16, "<Result ServerTime='x' />");
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.records.empty());
}

// ---------------------------------------------------------------------------
// Orders, trades and positions

TEST(OverseasAnswers, DayOrdersComputedFieldsAndTypedRecords) {
    RAZCallerBlock block;
    Result r = Parse(5, 24,
                     Answer("<Row AID='HK1' OID='1' OrderNo='H1' BS='OS' Qoriginal='1000' Qnext='400' "
                            "CanCancel='y' CanModify='N' CanCancelPreDelete='Y' State='95' StrategyType='2' "
                            "CreateTime='20260105 090000' IsPreOrder='Y' />"
                            "<Row AID='HK1' OID='2' OrderNo='H2' BS='X' Qoriginal='300' State='97' "
                            "CreateTime='20260105 101500' />"
                            "<Row AID='HK1' OID='3' OrderNo='H3' BS='B' Qoriginal='50' Qnext='' State='30' "
                            "CreateTime='2026-01-05 10:00:00' StrategyType='x' />"),
                     &block);
    ASSERT_EQ(r.records.size(), 3u);
    // Newest first; a malformed creation time sorts last.
    EXPECT_EQ(r.F(0, 8), "H2");
    EXPECT_EQ(r.F(1, 8), "H1");
    EXPECT_EQ(r.F(2, 8), "H3");
    EXPECT_EQ(r.F(1, 3), "6");
    EXPECT_EQ(r.F(0, 3), "");
    EXPECT_EQ(r.F(1, 11), "9");
    EXPECT_EQ(r.F(1, 10), "600");
    EXPECT_EQ(r.F(2, 10), "50");
    EXPECT_EQ(r.F(1, 14), "1");
    EXPECT_EQ(r.F(0, 14), "0");
    EXPECT_EQ(r.F(2, 14), "0");
    EXPECT_EQ(r.F(1, 24), "1");
    EXPECT_EQ(r.F(0, 24), "0");
    EXPECT_EQ(r.F(1, 32), "2");
    EXPECT_EQ(r.F(2, 32), "0");
    EXPECT_EQ(r.F(1, 16), "1");
    EXPECT_EQ(r.F(1, 18), "1");
    EXPECT_EQ(r.F(1, 12), "20260105");
    EXPECT_EQ(r.F(2, 12), "");

    ASSERT_EQ(block.records.size(), 3u);
    const auto* o = Typed<CTSHKOrderRecord>(block, 1);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->MemberCount(), 38);
    EXPECT_EQ(o->Member(1), "HK1");
    EXPECT_EQ(o->Member(8), "6");
    EXPECT_EQ(o->Member(13), "H1");
    EXPECT_EQ(o->Member(15), "600");
    EXPECT_EQ(o->Member(16), "9");
    EXPECT_EQ(o->Member(17), "20260105");
    EXPECT_EQ(o->Member(18), "090000");
    EXPECT_EQ(o->Member(20), "95");
    EXPECT_EQ(o->Member(29), "1");
    EXPECT_EQ(o->Member(35), "2");
    EXPECT_EQ(o->GetDate(), 20260105);
    EXPECT_EQ(o->GetTime(), 90000);
    EXPECT_EQ(Typed<CTSHKOrderRecord>(block, 0)->Member(8), "");
    const auto* bad = Typed<CTSHKOrderRecord>(block, 2);
    EXPECT_EQ(bad->Member(17), "");
    EXPECT_EQ(bad->GetDate(), 0);

    // Without a caller block the records are the same and no typed record is made.
    Result plain = Parse(5, 24, Answer("<Row OID='1' OrderNo='H1' />"));
    EXPECT_EQ(plain.records.size(), 1u);
}

TEST(OverseasAnswers, TradeRecordsCarryTheSideCode) {
    Result r = Parse(5, 6, Answer("<Row AID='HK1' BS='S' Qty='10' Net='1.00' /><Row BS='?' />"));
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.F(0, 6), "2");
    EXPECT_EQ(r.F(0, 13), "1.00");
    EXPECT_EQ(r.F(1, 6), "");
}

TEST(OverseasAnswers, PositionsSortedByStockWithTypedRecordsOfBothWidths) {
    std::string rows;
    for (const char* id : {"0700", "0005", "0388"})
        rows += std::string("<Row StockID='") + id +
                "' StockName='R&amp;D' TT='HK' QtyInfo1='1' UseQty='2' QtyInfo2='3' QtyInfo3='4' QtyInfo4='5' "
                "QtyInfo5='6' QtyInfo6='7' Currency='HKD' StopQty='8' SettleCurrency='USD' Cost='9' Deal='10' "
                "PreClose='11' PreCloseROIWithInterest='12' />";
    RAZCallerBlock wideBlock, narrowBlock;
    std::unique_ptr<RAZRequest> wideRequest = Make(5, 7);
    RAZResult wideResult;
    wideResult.SetCallerBlock(&wideBlock);
    RAZJob job;
    job.answer = Answer(rows).c_str();
    ASSERT_EQ(wideRequest->ParseAnswer(&job, &wideResult), 1);
    CString wideXml = wideResult.ToXml();
    EXPECT_NE(wideXml.Find("F8='R&amp;D'"), -1);  // escaped once
    Result wide = Read(wideXml);
    Result narrow = Parse(5, 25, Answer(rows), &narrowBlock);
    ASSERT_EQ(wide.records.size(), 3u);
    ASSERT_EQ(narrow.records.size(), 3u);
    const char* order[] = {"0005", "0388", "0700"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wide.F(i, 0), order[i]);
        EXPECT_EQ(narrow.F(i, 1), order[i]);
        EXPECT_EQ(narrow.records[i].size(), 3u);
        const auto* w = Typed<CTSHKPositionRecord>(wideBlock, i);
        const auto* n = Typed<CTSHKPositionRecord>(narrowBlock, i);
        ASSERT_TRUE(w && n);
        for (int m = 1; m <= 21; ++m)
            EXPECT_EQ(w->Member(m), n->Member(m)) << "member " << m;
        EXPECT_EQ(w->Member(5), order[i]);
    }
    const auto* p = Typed<CTSHKPositionRecord>(wideBlock, 0);
    EXPECT_EQ(p->Member(6), "1");
    EXPECT_EQ(p->Member(7), "2");
    EXPECT_EQ(p->Member(8), "3");
    EXPECT_EQ(p->Member(9), "5");   // QtyInfo4 before QtyInfo3
    EXPECT_EQ(p->Member(10), "4");
    EXPECT_EQ(p->Member(13), "R&D");
    EXPECT_EQ(p->Member(14), "HK");
    EXPECT_EQ(p->Member(21), "12");
    EXPECT_EQ(p->GetDate(), 0);
    EXPECT_EQ(wide.F(0, 4), "5");
    EXPECT_EQ(wide.F(0, 5), "4");
}

// ---------------------------------------------------------------------------
// Money

TEST(OverseasAnswers, BalanceQueryRecordsAndTypedRecords) {
    RAZCallerBlock block;
    Result r = Parse(5, 28,
                     Answer("<Row AID='HK1' Currency='USD' Balance='10.00' BuyingPower='9.00' TWD1='315.50' "
                            "TWD2='284.00' TWD3='31.55' BalanceTWD='315.50' Cookie='ignored' />"),
                     &block);
    ASSERT_EQ(r.records.size(), 1u);
    EXPECT_EQ(r.F(0, 7), "315.50");
    const auto* b = Typed<CTSHKBalanceRecord>(block, 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->MemberCount(), 12);
    EXPECT_EQ(b->Member(1), "");
    EXPECT_EQ(b->Member(5), "HK1");
    EXPECT_EQ(b->Member(12), "315.50");
    Result plain = Parse(5, 28, Answer("<Row AID='HK1' />"));
    EXPECT_EQ(plain.records.size(), 1u);

    Result rates = Parse(5, 26, Answer("<Row Currency='USD' CurrencyName='美元' TEXRATE='31.5' RATE='31.55' />"));
    EXPECT_EQ(rates.F(0, 1), "美元");
    EXPECT_EQ(rates.F(0, 5), "31.55");
    Result banks = Parse(5, 14, Answer("<Row BrokerBankID='8080' InvestBankAcc='123' />"));
    EXPECT_EQ(banks.F(0, 0), "8080");
    EXPECT_EQ(banks.F(0, 5), "123");
    Result pay = Parse(5, 27, Answer("<Row TDate='20260105' NetPay='-1.00' Currency='HKD' />"));
    EXPECT_EQ(pay.F(0, 1), "-1.00");
}

namespace {

std::string BalanceRow(const char* aid, const char* extra = "", bool confirmTime = true) {
    std::string row = std::string("<Row AID='") + aid +
                      "' Currency='HKD' Balance='100.00' BuyingPower='90.00' TDate='20260105' Type='1' "
                      "Market='HK' BankAccount='004' T-2='-2' T-1='-1' T1='1' T2='2' T3='3' T10='10' "
                      "Amount2='a2' Amount3='a3' ConfirmDate='20260105' ";
    if (confirmTime)
        row += "ConfirmTime='101010' ";
    return row + extra + "/>";
}

const char* kBankAccount =
    "<Account><Row BrokerBankID='8080' BrokerBankName='b' BrokerBankAcc='c' InvestBankID='d' InvestBankName='e' "
    "InvestBankAcc='f' BankUrl='g' /><Row BrokerBankID='other' /></Account>";

std::string Legacy(const std::string& rows, const char* tail = kBankAccount) {
    return "<Result ServerTime='20260105 101010'><Data>" + rows + "</Data>" + tail + "</Result>";
}

} // namespace

TEST(OverseasAnswers, BankBalanceConversationStart) {
    int ok = -1;
    Result r = Parse(5, 19, Legacy(BalanceRow("HK1") + BalanceRow("HK2")), nullptr, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.serverTime, "20260105 101010");
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].size(), 24u);
    const char* expected[24] = {"HK1", "HK", "HKD", "2", "1", "100.00", "90.00", "20260105", "101010", "1",
                                "20260105", "3", "", "", "", "", "", "", "10", "a2", "a3", "-1", "-2", "004"};
    for (size_t f = 0; f < 24; ++f)
        EXPECT_EQ(r.F(0, f), expected[f]) << "field " << f;
    EXPECT_EQ(r.F(1, 0), "HK2");
    const char* bank[7] = {"8080", "b", "c", "d", "e", "f", "g"};
    ASSERT_EQ(r.summary.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(r.summary[i], bank[i]);

    // A row without ConfirmTime is still a balance; with a Cookie too it asks for a poll.
    Result partial = Parse(5, 19, Legacy(BalanceRow("HK1", "", false)));
    ASSERT_EQ(partial.records.size(), 1u);
    EXPECT_EQ(partial.F(0, 8), "");
    Result cookie = Parse(5, 19, Legacy(BalanceRow("HK1") + "<Row Cookie='k1' />" + BalanceRow("HK3")), nullptr, &ok);
    EXPECT_EQ(ok, 1);
    ASSERT_TRUE(cookie.followUp);
    {
        // The result XML of a follow-up names only the request; the result
        // itself keeps the row before the cookie and none after it.
        std::unique_ptr<RAZRequest> start = Make(5, 19);
        RAZResult result;
        RAZJob job;
        job.answer = Legacy(BalanceRow("HK1") + "<Row Cookie='k1' />" + BalanceRow("HK3")).c_str();
        EXPECT_EQ(start->ParseAnswer(&job, &result), 1);
        EXPECT_EQ(result.GetCode(), 100);
        EXPECT_EQ(result.GetOutcome(), 2);
        ASSERT_EQ(result.GetRecords().size(), 1u);
        EXPECT_EQ(result.GetRecords()[0]->fields[0], "HK1");
    }
    EXPECT_EQ(cookie.cmd, 5);
    EXPECT_EQ(cookie.sub, 20);
    ASSERT_EQ(cookie.params.size(), 2u);
    EXPECT_EQ(cookie.params[0], "0");
    EXPECT_EQ(cookie.params[1], "k1");
    Result cookieInRow = Parse(5, 19, Legacy(BalanceRow("HK1", "Cookie='k2' ", false)));
    ASSERT_TRUE(cookieInRow.followUp);
    EXPECT_EQ(cookieInRow.params[1], "k2");
}

TEST(OverseasAnswers, BankBalanceConversationPollsAndClosing) {
    Result poll = Parse(5, 20, Legacy(BalanceRow("HK1"), ""));
    ASSERT_EQ(poll.records.size(), 1u);
    EXPECT_EQ(poll.F(0, 1), "");  // no market on polls
    EXPECT_EQ(poll.F(0, 9), "");  // nor type
    EXPECT_TRUE(poll.summary.empty());
    Result again = Parse(5, 20, Legacy("<Row Cookie='k3' />", ""));
    ASSERT_TRUE(again.followUp);
    EXPECT_EQ(again.params[1], "k3");
    int ok = -1;
    Result ack = Parse(5, 21, Legacy(BalanceRow("HK1"), ""), nullptr, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ack.code, 0);
    EXPECT_TRUE(ack.records.empty());
    EXPECT_EQ(ack.serverTime, "");
    Result timeOut = Parse(5, 22, Legacy("", ""), nullptr, &ok);
    EXPECT_EQ(timeOut.code, 8200);
    EXPECT_EQ(timeOut.desc, "Time Out");
    EXPECT_EQ(timeOut.clientError, 0);
}

TEST(OverseasAnswers, BankBalanceConversationErrors) {
    struct Case {
        std::string answer;
        const char* errCode;
        const char* descPart;
    } cases[] = {
        {"no xml at all", "8200", "(E003)"},
        {"<Other><Data><Row AID='1' /></Data></Other>", "8200", "(E003)"},
        {"<Result><Error Code='B1' Msg='銀行忙碌' /></Result>", "B1", "銀行忙碌"},
        // A row the server could not answer fails the call, not an empty balance.
        {Legacy(BalanceRow("HK1") + "<Row ErrCode='B7' ErrMsg='銀行帳號錯誤' />"), "B7", "銀行帳號錯誤"},
    };
    for (const Case& c : cases) {
        int ok = -1;
        Result r = Parse(5, 19, c.answer, nullptr, &ok);
        EXPECT_EQ(ok, 0) << c.answer;
        EXPECT_EQ(r.code, 8200) << c.answer;
        EXPECT_EQ(r.errCode, c.errCode) << c.answer;
        EXPECT_NE(r.desc.find(c.descPart), std::string::npos) << c.answer;
        EXPECT_TRUE(r.records.empty());
    }
}

// ---------------------------------------------------------------------------
// The named page

TEST(OverseasAnswers, NamedPagePassesTheDataElementThrough) {
    int ok = -1;
    Result r = Parse(6, 5,
                     "<Result ServerTime='t'><Data><Row A='1' B='x&amp;y' /><Row A='2'><Sub>t</Sub></Row></Data>"
                     "</Result>",
                     nullptr, &ok);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.info.find("<Data>"), std::string::npos);
    EXPECT_NE(r.info.find("x&amp;y"), std::string::npos);
    EXPECT_NE(r.info.find("<Sub>t</Sub>"), std::string::npos);
    Result none = Parse(6, 6, "<Result ServerTime='t'><Other /></Result>", nullptr, &ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(none.code, 8200);
    EXPECT_NE(none.desc.find("(E004)"), std::string::npos);
}
