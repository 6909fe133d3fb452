// The service object against the simulated broker: log-in, the wire, the
// socket channel, exceptions, logs and the set-up text.
#include "core_env.h"
#include "inet/http.h"
#include "qvlog/qvlogfile.h"
#include "tshld/razfactory.h"
#include "tshld/razlog.h"
#include "tshost.h"

#include <chrono>
#include <regex>
#include <set>
#include <thread>

using tshldtest::CoreEnv;

namespace {

// The tests share this one service object, so settings, servers and the product mask stay as the
// last call left them. The fixture's SetUp puts back what its tests rely on; the ServiceSetup
// tests have no fixture and call Init, Uninit or a loader themselves.
RAZService& Svc() { return RAZService::Instance(); }

// What one request gave back: the outcome number, the raw result text, the caller's block and the
// result text read into fields. The outcome starts at -1 so that a call which never ran does not
// look like one that returned 0.
struct Call {
    int outcome = -1;
    CString xml;
    RAZCallerBlock block;
    tshost::ResultView view;
};

// Runs one (type, sub) request for a single account with seven empty certificate texts. The
// account list holds only the address of the caller's account, which has to live until Request
// returns. The result text is read whatever the outcome, so tests of failures can look at the code
// and description in the view.
Call RunCall(int type, int sub, const RAZTextList& account, const RAZRowList& rows = {}) {
    Call c;
    RAZAccountList accounts{&account};
    RAZTextList ca(7);
    c.outcome = Svc().Request(type, sub, &accounts, &ca, &rows, nullptr, &c.xml, &c.block);
    c.view = tshost::ReadResult(c.xml);
    return c;
}

// Returns the whole log file, including lines from earlier tests. That makes a check that
// something is absent stronger, but a check that something is present may be met by an older line;
// use LogMark below where only the new lines count.
std::string LogText(CQVLog& log) {
    std::string text;
    qvlog::ReadAllText(log.GetFilePath(), text);
    return text;
}

} // namespace

class ServiceTest : public ::testing::Test {
protected:
    // The simulated broker and the service outlive each test, so faults, answer options and the
    // product mask are set again here. A test that calls InitService with its own set-up text, or
    // narrows the mask, does so after this has run.
    void SetUp() override {
        CoreEnv::Get().Broker().ClearFaults();
        CoreEnv::Get().Broker().SetGzipAnswers(true);
        CoreEnv::Get().Broker().SetEncryptAnswers(true);
        ASSERT_TRUE(CoreEnv::Get().InitService(1));
        Svc().SetProductMask(RAZ_PRODUCT_STOCK | RAZ_PRODUCT_FUTURES);
    }
};

TEST_F(ServiceTest, LogsInAndReadsTheAccountPage) {
    RAZTextList account = tshldtest::Account();
    Call c = RunCall(RAZ_TYPE_GENERAL, 10, account);
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    EXPECT_EQ(c.view.code, 0);
    EXPECT_NE(c.view.info.find(tshldtest::kAccount), std::string::npos) << c.view.info;
    EXPECT_NE(c.view.info.find("王小明"), std::string::npos);
    EXPECT_FALSE(c.view.serverTime.empty());
    // The block repeats the result as texts: slot 0 is the code and slot 3 the server's time. Slot
    // 1 holds the server's error code, as the wrong password test shows.
    EXPECT_EQ(c.block.text[0], "0");
    EXPECT_EQ(c.block.text[3], CString(c.view.serverTime));

    // The request went enciphered and carried the credential block.
    auto p = CoreEnv::Get().Broker().LastParams("eAccountStatusHtm.aspx");
    EXPECT_EQ(p["u0"], tshldtest::kLogin);
    EXPECT_EQ(p["u6"], "5");
    EXPECT_EQ(p["u7"], "0");
    // regex_match has to cover the whole value, so the stamp is exactly twelve digits, a hyphen
    // and two digits, with nothing before or after.
    EXPECT_TRUE(std::regex_match(p["t0"], std::regex("[0-9]{12}-[0-9]{2}"))) << p["t0"];
    EXPECT_EQ(p["t1"].size(), 16u);
    EXPECT_EQ(p.count("u4"), 0u);  // password level 0
}

// Code 8200 alone does not tell a refusal by the server from a failed transfer. Here the server
// answered, so clientError is 0 and errCode is its own "E01"; after an HTTP 500 the code is also
// 8200, but clientError is 1 and errCode is "8200".
TEST_F(ServiceTest, WrongPasswordIsTheServersError) {
    RAZTextList account = tshldtest::Account(tshldtest::kLogin, "not-the-password");
    Call c = RunCall(RAZ_TYPE_GENERAL, 10, account);
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(c.view.code, 8200);
    EXPECT_EQ(c.view.errCode, "E01");
    EXPECT_EQ(c.view.desc, "登入失敗");
    EXPECT_EQ(c.view.clientError, 0);
    EXPECT_EQ(c.block.text[1], "E01");
}

TEST_F(ServiceTest, NoRequestForThePairIs8003) {
    RAZTextList account = tshldtest::Account();
    Call c = RunCall(RAZ_TYPE_GENERAL, 7, account);
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(c.view.code, 8003);
    EXPECT_EQ(c.view.clientError, 1);
    EXPECT_EQ(c.view.errCode, "");
    // With an empty product mask the stock pair has no request either. It gives the same 8003 as a
    // pair that does not exist, so a host cannot tell the two cases apart by the code.
    Svc().SetProductMask(0);
    c = RunCall(RAZ_TYPE_STOCK, 1, account);
    EXPECT_EQ(c.view.code, 8003);
}

// Fields such as u3 keep their names in the log and lose their values, which is why "u3=&" is
// looked for. The password must be absent from both log files as a whole, not just from the lines
// of this call.
TEST_F(ServiceTest, LogsBlankTheCredentialFields) {
    RAZTextList account = tshldtest::Account();
    RunCall(RAZ_TYPE_GENERAL, 10, account);
    std::string ts = LogText(RAZLogTS());
    std::string qv = LogText(RAZLogQV());
    EXPECT_NE(ts.find("Url=["), std::string::npos);
    EXPECT_NE(ts.find("u3=&"), std::string::npos);
    EXPECT_NE(ts.find("&t1="), std::string::npos);
    EXPECT_NE(qv.find("TimeCost: "), std::string::npos);
    EXPECT_EQ(ts.find(tshldtest::kPassword), std::string::npos);
    EXPECT_EQ(qv.find(tshldtest::kPassword), std::string::npos);
    auto p = CoreEnv::Get().Broker().LastParams("eAccountStatusHtm.aspx");
    // Compares with the value the broker really received. Had t1 arrived empty, the search would
    // be for a bare "t1=", which the log does contain, so the check would fail instead of passing
    // without testing anything.
    EXPECT_EQ(ts.find("t1=" + p["t1"]), std::string::npos);
}

TEST_F(ServiceTest, SchemeDecidesTheTransport) {
    RAZTextList account = tshldtest::Account();
    std::string plain = CoreEnv::Get().Broker().StockServer();
    ASSERT_TRUE(Svc().Init(CoreEnv::Get().Broker().SetupXml(1, 1).c_str()));  // a plain server never answers a TLS hello
    // An https address is spoken with TLS whatever its port: the plain
    // loopback server cannot answer it, and nothing goes out in clear.
    Svc().SetServers(("https" + plain.substr(4)).c_str(), "", "", "");
    Call c = RunCall(RAZ_TYPE_GENERAL, 10, account);
    EXPECT_EQ(c.view.code, 8200);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // description starts with "(E001)".
    EXPECT_EQ(c.view.desc.rfind("(E001)", 0), 0u) << c.view.desc;
    // Only http and https are spoken.
    Svc().SetServers(("ftp" + plain.substr(4)).c_str(), "", "", "");
    c = RunCall(RAZ_TYPE_GENERAL, 10, account);
    EXPECT_EQ(c.view.code, 8200);
    EXPECT_EQ(c.view.desc.rfind("(E001)", 0), 0u) << c.view.desc;
    EXPECT_NE(LogText(RAZLogQV()).find("CrackUrl not http protocol"), std::string::npos);
}

TEST_F(ServiceTest, ConnectionCheckRunsOnlyWhenDue) {
    ASSERT_TRUE(CoreEnv::Get().InitService(1, "<StockTradeCheckPeriod>60</StockTradeCheckPeriod>"));
    // Counted after InitService, so whatever the set-up itself may send does not disturb the sums
    // below.
    size_t before = CoreEnv::Get().Broker().RequestCount();
    Svc().CheckTradeConnection(RAZ_TYPE_STOCK);  // never contacted: due
    EXPECT_EQ(CoreEnv::Get().Broker().RequestCount(), before + 1);
    Svc().CheckTradeConnection(RAZ_TYPE_STOCK);  // just checked: not due
    Svc().CheckTradeConnection(RAZ_TYPE_GENERAL); // no group
    // Still one request more than before: neither the repeated stock check nor the general type,
    // which has no connection to check, reached the broker.
    EXPECT_EQ(CoreEnv::Get().Broker().RequestCount(), before + 1);
    // Period 0 means no checking at all. If it were taken as "due after zero seconds", the next
    // call would send a request and the count would go up to before + 2.
    ASSERT_TRUE(CoreEnv::Get().InitService(1, "<StockTradeCheckPeriod>0</StockTradeCheckPeriod>"));
    Svc().CheckTradeConnection(RAZ_TYPE_STOCK);
    EXPECT_EQ(CoreEnv::Get().Broker().RequestCount(), before + 1);
}

TEST_F(ServiceTest, DailyResetMomentsLieInTheNextDay) {
    // The clock is read before the service computes its moments, so a second passing in between
    // cannot make a moment look earlier than now. The upper bound is one day plus an hour of
    // slack.
    std::time_t now = std::time(nullptr);
    for (int type : {RAZ_TYPE_STOCK, RAZ_TYPE_FUTURES}) {
        std::time_t m = Svc().GetNextResetMoment(type);
        EXPECT_GE(m, now);
        EXPECT_LE(m, now + 86400 + 3600);
        // The next reset still lies ahead, so the check answers 0, meaning nothing was reset. Type
        // 3 below gets the same answer.
        EXPECT_EQ(Svc().CheckDailyReset(type), 0);
    }
    EXPECT_EQ(Svc().CheckDailyReset(3), 0);
}

// ---------------------------------------------------------------------------
// Stand-in requests: a trade request for the socket channel and requests that
// throw, each put in place of a page for the test's duration.

namespace {

// The row with the empty name ends the table, since ParseRows is given no count; a new column has
// to go above it. The first column, OrderNo, comes out as F0 in the result text, which the round
// trip test relies on.
const ColumnDesc kOrderColumns[] = {
    {"OrderNo", 1, 0, -1},
    {"TDate", 1, 1, -1},
    {"Mode", 1, -1, 0},
    {"", 0, 0, 0},
};

// The smallest request that passes for a trade order. IsTradeRequest is what lets
// PrepareSocketRequest accept it, NeedsCertificate brings the certificate texts into the
// parameters, and the API name is what the socket record carries. The classes derived from it
// change one step each.
class StandInOrder : public RAZRequest {
public:
    CString GetPageName() const override { return "eOrder.aspx"; }
    CString GetApiName() const override { return "eOrder"; }
    int IsTradeRequest() const override { return 1; }
    int HasXmlAnswer() const override { return 1; }
    int NeedsCertificate() const override { return 1; }
    // The parser gathers the records' text itself, and the result receives it only after every row
    // was read. On a failed parse this returns 0 and sets no records text.
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        RAZRowParser parser;
        parser.SetResult(result);
        if (!parser.ParseRows(root, kOrderColumns, this, RAZ_PARSE_RECORDS, nullptr))
            return 0;
        result->SetRecordsText(parser.GetText());
        return 1;
    }
};

// Throws while the parameters are being built, so nothing has been sent when the service catches
// it. That is why the test expects clientError 1.
class ThrowingBuild : public RAZRequest {
public:
    CString GetPageName() const override { return "eOrder.aspx"; }
    CString BuildParams(int, const RAZAccountList*, const RAZTextList*, const RAZRowList*, RAZResult*, int) override {
        throw std::runtime_error("build");
    }
};

// Throws only after the broker has answered, so the order may already exist there. The service
// marks this case with clientError 0.
class ThrowingParse : public StandInOrder {
public:
    int ParseXmlAnswer(std::string_view, RAZResult*) override { throw std::runtime_error("parse"); }
};

// Swaps the creator registered for variant 1 of the order page and puts the earlier one back in
// the destructor, also when an ASSERT leaves the test early. It has to be a named local variable:
// a temporary would undo the swap at the end of its own statement.
struct StandIn {
    RAZRequestCreator previous;
    explicit StandIn(RAZRequestCreator c) : previous(RAZReplaceRequestClass("eOrder.aspx", 1, c)) {}
    ~StandIn() { RAZReplaceRequestClass("eOrder.aspx", 1, previous); }
};

// The broker's order page for the stand-in: p0 account, p1 symbol, p2 side,
// p3 quantity, p4 price.
sim::BrokerAnswer OrderPage(sim::BrokerCall& call) {
    // The order goes into the broker's own store, so a test can compare what the service reports
    // with what was stored. A quantity that is not a number becomes 0 through atoll.
    sim::BrokerOrder o;
    o.accountId = call.Param("p0");
    o.market = "S";
    o.symbol = call.Param("p1");
    o.side = call.Param("p2");
    o.quantity = std::atoll(call.Param("p3").c_str());
    sim::ParsePriceUnits(call.Param("p4"), o.price);
    o.tradeDate = sim::BrokerToday();
    o.createTime = sim::BrokerNow();
    // The store gives the order its number, so the answer is built from what AddOrder returns and
    // not from o. An order the store turns down is answered with error E20.
    auto added = call.store->AddOrder(o);
    sim::BrokerAnswer a;
    if (!added) {
        a.xml = sim::BrokerError("E20", "order refused");
        return a;
    }
    a.xml = sim::BrokerResult("<Data><Row OrderNo='" + added->orderNo + "' TDate='" + added->tradeDate +
                              "' Mode='1' /></Data>");
    return a;
}

// Carries a prepared socket record to the broker the way a host's own channel
// would, and puts the answer into the record.
bool Carry(RAZSocketRecord& record, const std::string& url) {
    inet::Request req;
    req.method = "POST";
    req.url = url;
    // Headers are one flat list of name, value, name, value. Six entries make three pairs, at 0, 2
    // and 4; the test on i + 1 keeps a name without a value from reading past the end.
    for (size_t i = 0; i + 1 < record.headers.size(); i += 2)
        req.headers.emplace_back(record.headers[i].str(), record.headers[i + 1].str());
    req.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    req.body.assign(record.body.begin(), record.body.end());
    inet::Response res = inet::Perform(req);
    // On failure the record is left as prepared, still holding the request, and must not be passed
    // on for parsing.
    if (!res.ok() || res.status != 200)
        return false;
    // The request's headers have to go before the answer's are added. They name an encryption
    // method and key of their own, and ParseSocketResponse would otherwise find them next to those
    // of the answer.
    record.headers.clear();
    for (const auto& h : res.headers) {
        record.headers.push_back(CString(h.first));
        record.headers.push_back(CString(h.second));
    }
    record.body.assign(res.body.begin(), res.body.end());
    record.duration = 5;
    return true;
}

} // namespace

TEST_F(ServiceTest, SocketChannelPreparesAndParsesARoundTrip) {
    StandIn standIn([](int) -> RAZRequest* { return new StandInOrder(); });
    CoreEnv::Get().Broker().SetPage({"eOrder.aspx", true, OrderPage});
    ASSERT_TRUE(CoreEnv::Get().InitService(1, "<SocketEncrypt>1</SocketEncrypt><TradeSocketTimeout>7</TradeSocketTimeout>"));
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);

    RAZTextList account = tshldtest::Account();
    RAZAccountList accounts{&account};
    // Seven distinct texts, so that the parameter text shows which one landed where. The list
    // counts from 0 and the parameters from 1, hence "ca1=cert0" below.
    RAZTextList ca{"cert0", "cert1", "cert2", "cert3", "cert4", "cert5", "cert6"};
    // The row's five columns travel as p0 to p4, in the order OrderPage reads them: account,
    // symbol, side, quantity, price.
    RAZRowList rows{{tshldtest::kAccount, "2330", "B", "2000", "580.5"}};
    RAZSocketRecord record;
    CString xml = "untouched";
    int outcome = Svc().PrepareSocketRequest(RAZ_TYPE_STOCK, 1, &accounts, &ca, &rows, nullptr, &record, &xml, nullptr);
    ASSERT_EQ(outcome, RAZ_OUTCOME_OK);
    EXPECT_EQ(xml, "untouched");  // left as it is on success
    EXPECT_EQ(record.api, "eOrder");
    EXPECT_EQ(record.timeout, 7);
    ASSERT_EQ(record.headers.size(), 6u);
    EXPECT_EQ(record.headers[0], "X-Vexo-EncMethod");
    EXPECT_EQ(record.headers[1], "M1");
    EXPECT_EQ(record.headers[2], "X-Vexo-EncKey");
    EXPECT_EQ(record.headers[4], "Accept-Encoding");
    EXPECT_EQ(record.headers[5], "gzip");
    // The enciphered body is the parameter text, "&Enc=M1" and its zero byte.
    EXPECT_EQ(record.body.size(), static_cast<size_t>(record.params.GetLength()) + 7 + 1);
    EXPECT_NE(record.params.Find("ca1=cert0"), -1);
    EXPECT_NE(record.logText.Find("u3=&"), -1);
    EXPECT_EQ(record.logText.Find(tshldtest::kPassword), -1);

    ASSERT_TRUE(Carry(record, CoreEnv::Get().Broker().StockServer() + "eOrder.aspx"));
    RAZCallerBlock block;
    // The answer is parsed from the record alone, with the same type and number as at preparation,
    // so that the same request class reads it.
    outcome = Svc().ParseSocketResponse(RAZ_TYPE_STOCK, 1, &record, &xml, &block);
    tshost::ResultView view = tshost::ReadResult(xml);
    ASSERT_EQ(outcome, RAZ_OUTCOME_OK) << xml.str();
    EXPECT_EQ(view.recordCount, 1);
    // The store may hold orders of earlier tests for this account, so only the last one is
    // compared. Finding its number as F0 in the result shows that the answer went all the way from
    // the broker's store through the cipher and the parser.
    auto orders = CoreEnv::Get().Broker().Store().Orders(tshldtest::kAccount);
    ASSERT_FALSE(orders.empty());
    EXPECT_EQ(orders.back().symbol, "2330");
    EXPECT_EQ(orders.back().quantity, 2000);
    EXPECT_NE(xml.Find(("F0='" + orders.back().orderNo + "'").c_str()), -1) << xml.str();
}

TEST_F(ServiceTest, SocketPreparationNeedsOneTradeRequest) {
    RAZTextList account = tshldtest::Account();
    RAZAccountList accounts{&account};
    RAZRowList rows;
    RAZSocketRecord record;
    CString xml;
    // The account page is not a trade request.
    EXPECT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_GENERAL, 10, &accounts, nullptr, &rows, nullptr, &record, &xml,
                                         nullptr),
              RAZ_OUTCOME_FAIL);
    tshost::ResultView view = tshost::ReadResult(xml);
    EXPECT_EQ(view.code, 8001);
    EXPECT_EQ(view.clientError, 1);
    // An answer that says "M1" without a key never parses.
    StandIn standIn([](int) -> RAZRequest* { return new StandInOrder(); });
    // A record built by hand, with no preparation before it: the API name, the answer's headers
    // and its body are set directly. The header pair claims an enciphered body but gives no key,
    // so parsing stops with 8000. clientError is 0 because the fault lies in the answer.
    record = RAZSocketRecord();
    record.api = "eOrder";
    record.headers = {"X-Vexo-EncMethod", "M1"};
    record.body = {'a', 'b', 'c'};
    EXPECT_EQ(Svc().ParseSocketResponse(RAZ_TYPE_STOCK, 1, &record, &xml, nullptr), RAZ_OUTCOME_FAIL);
    view = tshost::ReadResult(xml);
    EXPECT_EQ(view.code, 8000);
    EXPECT_EQ(view.clientError, 0);
}

// ---------------------------------------------------------------------------
// One call's requests, their servers, their logs and the follow-up outcome

namespace {

// What a log gained from a point on.
struct LogMark {
    CQVLog& log;
    size_t at;
    // Remembers the log's length in bytes at this moment. With a mark at 500 and a log that has
    // grown to 620, Since returns the last 120 bytes. The log is held by reference and has to
    // outlive the mark.
    explicit LogMark(CQVLog& l) : log(l), at(LogText(l).size()) {}
    std::string Since() const {
        std::string all = LogText(log);
        // A log that has not grown gives an empty text; without the test, substr would throw for a
        // log shorter than the mark.
        return all.size() > at ? all.substr(at) : std::string();
    }
};

// Counts matches that do not overlap, since the search goes on behind each match: "aa" occurs
// twice in "aaaa". The text looked for must not be empty, or the position would never advance and
// the loop would not end.
size_t CountInLog(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Set-up values a test changes keep until they are set again: this puts the
// defaults back at the end of the test.
struct DefaultSetupAfter {
    ~DefaultSetupAfter() {
        CoreEnv::Get().InitService(1, "<LogLevel>7</LogLevel><SocketEncrypt>0</SocketEncrypt>"
                                      "<MaxAnswerSize>67108864</MaxAnswerSize>");
    }
};

// A stand-in for any page of a (type, variant) for the test's duration.
struct PageStandIn {
    // The members are initialised in this order, and initialising previous is what performs the
    // swap. Only the pointer to the page name is kept for the destructor, so pass a string literal
    // or a text that lives as long as this object.
    const char* page;
    int variant;
    RAZRequestCreator previous;
    PageStandIn(const char* p, int v, RAZRequestCreator c)
        : page(p), variant(v), previous(RAZReplaceRequestClass(p, v, c)) {}
    ~PageStandIn() { RAZReplaceRequestClass(page, variant, previous); }
};

// An overseas order entry, trade request or not as the test asks.
template <int Trade>
class StandInHKEntry : public RAZRequest {
public:
    CString GetPageName() const override { return "eHKOrder.aspx"; }
    // A creator receives nothing but an int, so the test cannot hand it a flag at run time. The
    // flag is part of the type instead, giving two classes to choose from.
    int IsTradeRequest() const override { return Trade; }
    int HasXmlAnswer() const override { return 1; }
};

// The order page's answer asks the host for a follow-up request.
class FollowUpOrder : public StandInOrder {
public:
    // Reads no rows and still returns 1: the parse counts as successful, and it is SetFollowUp
    // that turns the call's outcome into a follow-up.
    int ParseRows(const RAZRowView&, RAZResult* result) override {
        result->SetFollowUp(RAZ_CODE_FOLLOWUP, {"2", "3", "next"});
        return 1;
    }
};

// An order whose answer may not be written to the logs.
class SecretOrder : public StandInOrder {
public:
    // Overrides the log level: the answer stays out of the log even at a level where other answers
    // are written. Parsing is the inherited one, so the call itself still succeeds.
    int AnswerHoldsSecrets() const override { return 1; }
};

} // namespace

// The stock pair 7 stands for two pages, the credit page and then the position list. Positions in
// the log show the order they ran in, and the broker's request count shows how many were really
// sent.
TEST_F(ServiceTest, EveryRequestOfAPairRunsInOrderAndAFailureStopsTheRest) {
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);
    RAZTextList account = tshldtest::Account();
    LogMark ts(RAZLogTS());
    size_t before = CoreEnv::Get().Broker().RequestCount();
    Call c = RunCall(RAZ_TYPE_STOCK, 7, account);
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    EXPECT_EQ(CoreEnv::Get().Broker().RequestCount(), before + 2);
    std::string log = ts.Since();
    const size_t credit = log.find("eCredit.aspx?");
    const size_t positions = log.find("ePositionlist.aspx?");
    ASSERT_NE(credit, std::string::npos) << log;
    ASSERT_NE(positions, std::string::npos) << log;
    EXPECT_LT(credit, positions);
    EXPECT_EQ(CountInLog(log, "\terror\t"), 0u);

    // The first page fails: the second is neither sent nor logged, and the
    // one failure is logged once, as an error.
    CoreEnv::Get().Broker().SetFault("eCredit.aspx", {sim::BrokerFault::Http500});
    // A new mark, because the log already holds both pages from the successful run. Without it the
    // count of one entry and the missing position list could not be checked.
    LogMark failed(RAZLogTS());
    before = CoreEnv::Get().Broker().RequestCount();
    c = RunCall(RAZ_TYPE_STOCK, 7, account);
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
    EXPECT_EQ(c.view.code, 8200);
    EXPECT_EQ(c.view.clientError, 1);
    EXPECT_EQ(c.view.errCode, "8200");
    EXPECT_EQ(CoreEnv::Get().Broker().RequestCount(), before + 1);
    log = failed.Since();
    // Both counts being 1 means that the only entry written is the error entry, with no info entry
    // beside it for the same request.
    EXPECT_EQ(CountInLog(log, "Dur=["), 1u) << log;
    EXPECT_EQ(CountInLog(log, "\terror\tDur=["), 1u) << log;
    EXPECT_EQ(log.find("ePositionlist.aspx"), std::string::npos) << log;
}

TEST_F(ServiceTest, OverseasTradeRequestsGoToTheTradeServerOrElseTheOverseasOne) {
    const std::string overseas = CoreEnv::Get().Broker().OverseasServer();
    // The outcome of the call is not looked at, only the address in the log, so nothing has to
    // answer here.
    const std::string tradeServer = "http://127.0.0.1:9/hktrade/";
    struct Case {
        bool trade;
        bool tradeServerSet;
        std::string expected;
    } cases[] = {
        {true, true, tradeServer},
        {true, false, overseas},
        {false, true, overseas},
    };
    RAZTextList account = tshldtest::Account();
    RAZRowList rows{{tshldtest::kAccount, "0700", "B", "100", "300"}};
    for (const Case& k : cases) {
        // The second case follows one that did set a trade server. It therefore also shows that a
        // set-up text without that address goes back to the overseas server and does not keep the
        // earlier one.
        ASSERT_TRUE(CoreEnv::Get().InitService(
            1, k.tradeServerSet ? "<HKStockServerForTrade>" + tradeServer + "</HKStockServerForTrade>" : ""));
        Svc().SetProductMask(RAZ_PRODUCT_OVERSEAS);
        PageStandIn standIn("eHKOrder.aspx", 1,
                            k.trade ? RAZRequestCreator([](int) -> RAZRequest* { return new StandInHKEntry<1>(); })
                                    : RAZRequestCreator([](int) -> RAZRequest* { return new StandInHKEntry<0>(); }));
        LogMark ts(RAZLogTS());
        RunCall(RAZ_TYPE_OVERSEAS, 1, account, rows);
        const std::string log = ts.Since();
        EXPECT_NE(log.find("Url=[" + k.expected + "eHKOrder.aspx?"), std::string::npos)
            << k.trade << k.tradeServerSet << "\n" << log;
    }
}

TEST_F(ServiceTest, LogLevelDecidesWhichAnswersAreLogged) {
    DefaultSetupAfter defaults;
    CoreEnv::Get().Broker().SetPage({"eOrder.aspx", true, OrderPage});
    RAZTextList account = tshldtest::Account();
    RAZRowList rows{{tshldtest::kAccount, "2330", "B", "1000", "580"}};
    struct Case {
        const char* level;
        bool secret;
        bool answerLogged;
    } cases[] = {{"1", false, true}, {"0", false, false}, {"1", true, false}};
    for (const Case& k : cases) {
        ASSERT_TRUE(CoreEnv::Get().InitService(1, std::string("<LogLevel>") + k.level + "</LogLevel>"));
        Svc().SetProductMask(RAZ_PRODUCT_STOCK);
        StandIn standIn(k.secret ? RAZRequestCreator([](int) -> RAZRequest* { return new SecretOrder(); })
                                 : RAZRequestCreator([](int) -> RAZRequest* { return new StandInOrder(); }));
        LogMark ts(RAZLogTS());
        Call c = RunCall(RAZ_TYPE_STOCK, 1, account, rows);
        ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
        const std::string log = ts.Since();
        // The request is logged once in all three cases; level and secrecy decide only about the
        // answer.
        EXPECT_EQ(CountInLog(log, "Url=["), 1u) << log;
        // "OrderNo=" is the attribute name in the broker's raw answer. The request calls its
        // fields p0 to p4 and the result text uses F0, so finding it means the answer itself was
        // logged.
        EXPECT_EQ(log.find("OrderNo=") != std::string::npos, k.answerLogged) << k.level << k.secret << "\n" << log;
    }
}

TEST_F(ServiceTest, AFollowUpAnswerReturnsTwoAndTheRequestText) {
    CoreEnv::Get().Broker().SetPage({"eOrder.aspx", true, OrderPage});
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);
    StandIn standIn([](int) -> RAZRequest* { return new FollowUpOrder(); });
    RAZTextList account = tshldtest::Account();
    Call c = RunCall(RAZ_TYPE_STOCK, 1, account, RAZRowList{{tshldtest::kAccount, "2330", "B", "1000", "580"}});
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FOLLOWUP);
    // Find returning 0 means the text begins with the request element: on a follow-up the host
    // gets a request to send next in place of a result.
    EXPECT_EQ(c.xml.Find("<Request Cmd="), 0) << c.xml.str();
    EXPECT_TRUE(c.view.followUp);
}

TEST_F(ServiceTest, SocketPreparationFailuresAndThePlainBody) {
    DefaultSetupAfter defaults;
    RAZTextList account = tshldtest::Account();
    RAZAccountList accounts{&account};
    RAZTextList ca(7);
    RAZRowList rows;
    // Two requests for the pair: not one trade request.
    RAZSocketRecord record;
    CString xml;
    EXPECT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_STOCK, 7, &accounts, &ca, &rows, nullptr, &record, &xml, nullptr),
              RAZ_OUTCOME_FAIL);
    tshost::ResultView view = tshost::ReadResult(xml);
    EXPECT_EQ(view.code, 8001);
    EXPECT_EQ(view.clientError, 1);
    // A failure is logged with the record's parameter text, its credential
    // values blanked, when the record has no log text.
    record = RAZSocketRecord();
    // These values are put in by the test, standing for a record that already carries some.
    // Preparation fails before it writes its own, so the log entry has to be made from these.
    record.api = "eQueryAll";
    record.params = "u0=A1&u3=NotToBeSeen&p0=7";
    LogMark ts(RAZLogTS());
    EXPECT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_GENERAL, 10, &accounts, &ca, &rows, nullptr, &record, &xml, nullptr),
              RAZ_OUTCOME_FAIL);
    std::string log = ts.Since();
    // The duration is padded to six places, and only u3 loses its value while u0 and p0 stay
    // readable. A failed preparation is written at info level, whereas a failed parse is written
    // as an error.
    EXPECT_NE(log.find("\tinfo\tDur=[     0] API=[eQueryAll?u0=A1&u3=&p0=7] Err=[8001]"), std::string::npos) << log;
    EXPECT_EQ(log.find("NotToBeSeen"), std::string::npos);

    // Without socket encryption the body is the parameter text alone.
    StandIn standIn([](int) -> RAZRequest* { return new StandInOrder(); });
    ASSERT_TRUE(CoreEnv::Get().InitService(1, "<SocketEncrypt>0</SocketEncrypt>"));
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);
    RAZRowList order{{tshldtest::kAccount, "2330", "B", "1000", "580"}};
    // Start from an empty record each time. Headers are added behind those already present, as the
    // last case shows, so a reused record would carry the old ones along.
    record = RAZSocketRecord();
    ASSERT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_STOCK, 1, &accounts, &ca, &order, nullptr, &record, &xml, nullptr),
              RAZ_OUTCOME_OK);
    // With socket encryption off, the two header pairs naming the method and the key are gone and
    // only the request for gzip remains.
    EXPECT_EQ(record.headers, (RAZTextList{"Accept-Encoding", "gzip"}));
    EXPECT_EQ(std::string(record.body.begin(), record.body.end()), record.params.str());
    // The library's headers follow any the host put in the record.
    record = RAZSocketRecord();
    record.headers = {"X-Host-Channel", "7"};
    ASSERT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_STOCK, 1, &accounts, &ca, &order, nullptr, &record, &xml, nullptr),
              RAZ_OUTCOME_OK);
    EXPECT_EQ(record.headers, (RAZTextList{"X-Host-Channel", "7", "Accept-Encoding", "gzip"}));
}

TEST_F(ServiceTest, ASocketAnswerHoldingSecretsIsNeverLogged) {
    DefaultSetupAfter defaults;
    StandIn standIn([](int) -> RAZRequest* { return new SecretOrder(); });
    CoreEnv::Get().Broker().SetPage({"eOrder.aspx", true, OrderPage});
    ASSERT_TRUE(CoreEnv::Get().InitService(1, "<LogLevel>7</LogLevel>"));
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);
    RAZTextList account = tshldtest::Account();
    RAZAccountList accounts{&account};
    RAZTextList ca(7);
    RAZRowList rows{{tshldtest::kAccount, "2330", "B", "1000", "580"}};
    RAZSocketRecord record;
    CString xml;
    ASSERT_EQ(Svc().PrepareSocketRequest(RAZ_TYPE_STOCK, 1, &accounts, &ca, &rows, nullptr, &record, &xml, nullptr),
              RAZ_OUTCOME_OK);
    ASSERT_TRUE(Carry(record, CoreEnv::Get().Broker().StockServer() + "eOrder.aspx"));
    // Set after preparation and transport, so the new lines come from parsing alone.
    LogMark ts(RAZLogTS());
    ASSERT_EQ(Svc().ParseSocketResponse(RAZ_TYPE_STOCK, 1, &record, &xml, nullptr), RAZ_OUTCOME_OK) << xml.str();
    std::string log = ts.Since();
    EXPECT_NE(log.find("API=[eOrder?"), std::string::npos) << log;
    EXPECT_EQ(log.find("OrderNo="), std::string::npos) << log;
    // A failed parse is logged as an error, still without the answer.
    record.body.assign({'x', 'y'});
    // Without the headers of the previous answer the two bytes are taken as plain text, which is
    // not XML, so the parse must fail.
    record.headers.clear();
    LogMark failed(RAZLogTS());
    EXPECT_EQ(Svc().ParseSocketResponse(RAZ_TYPE_STOCK, 1, &record, &xml, nullptr), RAZ_OUTCOME_FAIL);
    log = failed.Since();
    EXPECT_EQ(CountInLog(log, "\terror\tDur=["), 1u) << log;
    EXPECT_EQ(log.find("xy"), std::string::npos) << log;
}

TEST_F(ServiceTest, ASocketAnswerOverTheLimitIsNeverRead) {
    DefaultSetupAfter defaults;
    StandIn standIn([](int) -> RAZRequest* { return new StandInOrder(); });
    // The limit is set low enough for a short hand-made answer to exceed it. No broker page is
    // involved; the records below are filled directly.
    ASSERT_TRUE(CoreEnv::Get().InitService(0, "<MaxAnswerSize>100</MaxAnswerSize>"));
    Svc().SetProductMask(RAZ_PRODUCT_STOCK);
    struct Case {
        size_t filler;
        int outcome;
        int code;
    } cases[] = {{0, RAZ_OUTCOME_OK, 0}, {200, RAZ_OUTCOME_FAIL, 8000}};
    for (const Case& k : cases) {
        // Without filler the answer is 67 bytes long, under the limit of 100; with 200 blanks it
        // is 267. White space there leaves the XML well formed, so size is the only reason the
        // second case can fail.
        const std::string answer = "<Result><Data><Row OrderNo='N1' TDate='20261216' /></Data>" +
                                   std::string(k.filler, ' ') + "</Result>";
        RAZSocketRecord record;
        record.api = "eOrder";
        record.headers = {"Content-Type", "text/xml; charset=big5"};
        record.body.assign(answer.begin(), answer.end());
        CString xml;
        LogMark ts(RAZLogTS());
        EXPECT_EQ(Svc().ParseSocketResponse(RAZ_TYPE_STOCK, 1, &record, &xml, nullptr), k.outcome) << ts.Since();
        tshost::ResultView view = tshost::ReadResult(xml);
        EXPECT_EQ(view.code, k.code) << xml.str();
        if (k.code)
            EXPECT_EQ(view.clientError, 0);
    }
}

TEST_F(ServiceTest, ExceptionsBecomeCode8001) {
    RAZTextList account = tshldtest::Account();
    {
        StandIn standIn([](int) -> RAZRequest* { return new ThrowingBuild(); });
        Call c = RunCall(RAZ_TYPE_STOCK, 1, account);
        EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
        EXPECT_EQ(c.view.code, 8001);
        EXPECT_EQ(c.view.clientError, 1);
    }
    {
        CoreEnv::Get().Broker().SetPage({"eOrder.aspx", true, OrderPage});
        StandIn standIn([](int) -> RAZRequest* { return new ThrowingParse(); });
        RAZRowList rows{{tshldtest::kAccount, "2317", "S", "1000", "100"}};
        Call c = RunCall(RAZ_TYPE_STOCK, 1, account, rows);
        EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
        EXPECT_EQ(c.view.code, 8001);
        // The order had already reached the broker when parsing threw. clientError 0 keeps this
        // apart from the case above, where nothing was sent.
        EXPECT_EQ(c.view.clientError, 0);
    }
}

TEST_F(ServiceTest, RequestsNeedASuccessfulInit) {
    // Nothing sets the service up again at the end of this test: the next fixture test does so in
    // SetUp, and the set-up tests further down do it themselves.
    Svc().Uninit();
    RAZTextList account = tshldtest::Account();
    RAZAccountList accounts{&account};
    RAZRowList rows;
    CString xml = "unchanged";
    EXPECT_EQ(Svc().Request(RAZ_TYPE_GENERAL, 10, &accounts, nullptr, &rows, nullptr, &xml, nullptr), 0);
    // Before a successful Init a request returns 0 and writes no result text, not even an error,
    // so a host has to look at the return value and not at the text.
    EXPECT_EQ(xml, "unchanged");
    EXPECT_EQ(Svc().SetProxy("p", "b", "", ""), 0);
    EXPECT_EQ(Svc().Init("not xml"), 0);
    EXPECT_EQ(Svc().Init(""), 0);
    EXPECT_FALSE(Svc().HasSender());
}

// ---------------------------------------------------------------------------
// The set-up text

struct SetupCase {
    // The field is a pointer to an int member of the settings, which lets one loop check different
    // settings; text settings such as the servers cannot go in this table.
    const char* xml;
    int RAZSettings::*field;
    int expected;
};

TEST(ServiceSetup, NumbersTakeDigitsOnlyAndFallBack) {
    RAZService& s = Svc();
    // "0230" is read as decimal 230, while " 230" and "-1" are not digits only and give the
    // default 200. An empty element counts as 0 and not as missing. One HttpTimeout sets the
    // timeout of single and multiple trades alike, but a TradeSocketTimeout of 30 leaves the one
    // for multiple trades at 120.
    const SetupCase cases[] = {
        {"<TSInitData><HttpTimeout>60</HttpTimeout></TSInitData>", &RAZSettings::tradeHttpTimeout, 60},
        {"<TSInitData><HttpTimeout>60</HttpTimeout></TSInitData>", &RAZSettings::multiTradeHttpTimeout, 60},
        {"<TSInitData><TradeSocketTimeout>30</TradeSocketTimeout></TSInitData>", &RAZSettings::tradeSocketTimeout, 30},
        {"<TSInitData><TradeSocketTimeout>30</TradeSocketTimeout></TSInitData>",
         &RAZSettings::multiTradeSocketTimeout, 120},
        {"<TSInitData><StockResetTime>0230</StockResetTime></TSInitData>", &RAZSettings::stockResetTime, 230},
        {"<TSInitData><StockResetTime> 230</StockResetTime></TSInitData>", &RAZSettings::stockResetTime, 200},
        {"<TSInitData><StockResetTime>-1</StockResetTime></TSInitData>", &RAZSettings::stockResetTime, 200},
        {"<TSInitData><Encrypt></Encrypt></TSInitData>", &RAZSettings::encrypt, 0},
        {"<Other><Encrypt>0</Encrypt></Other>", &RAZSettings::encrypt, 1},
        {"<TSInitData><LogLevel>x7</LogLevel></TSInitData>", &RAZSettings::logLevel, 7},
    };
    for (const SetupCase& c : cases) {
        // Start from the defaults each time.
        ASSERT_TRUE(s.Init("<TSInitData><HttpTimeout>120</HttpTimeout><SocketTimeout>120</SocketTimeout>"
                           "<StockResetTime>200</StockResetTime><Encrypt>1</Encrypt><LogLevel>7</LogLevel>"
                           "</TSInitData>"));
        // Init reports success even when the root element is not the expected one; the settings
        // inside it are then simply not taken.
        ASSERT_EQ(s.Init(c.xml), 1) << c.xml;
        EXPECT_EQ(s.GetSettings().*c.field, c.expected) << c.xml;
    }
}

TEST(ServiceSetup, TradeServersFallBackToThePlainOnes) {
    RAZService& s = Svc();
    ASSERT_EQ(s.Init("<TSInitData><StockServer>http://a/</StockServer><HKStockServer>http://h/</HKStockServer>"
                     "</TSInitData>"),
              1);
    EXPECT_EQ(s.GetSettings().stockTradeServer, "http://a/");
    EXPECT_EQ(s.GetSettings().hkTradeServer, "http://h/");
    s.SetServers("", "http://x/", "http://h2/", "");
    EXPECT_EQ(s.GetSettings().stockServer, "http://a/");
    EXPECT_EQ(s.GetSettings().hkServer, "http://h2/");
    EXPECT_EQ(s.GetSettings().hkTradeServer, "http://h2/");
    // A null address is ignored just like an empty one.
    s.SetServers("http://b/", "", nullptr, nullptr);
    EXPECT_EQ(s.GetSettings().stockTradeServer, "http://b/");
}

TEST(ServiceSetup, SimpleSlots) {
    RAZService& s = Svc();
    char small[3];
    EXPECT_EQ(s.GetBrokerID(small, sizeof small), 0);  // "HLD" and its zero do not fit
    // A buffer that is too small is left holding an empty text, not a cut one. Three letters and
    // the zero need four bytes, so id below fits exactly.
    EXPECT_EQ(small[0], '\0');
    char id[4];
    EXPECT_EQ(s.GetBrokerID(id, sizeof id), 1);
    EXPECT_STREQ(id, "HLD");
    EXPECT_EQ(s.GetBrokerID(nullptr, 10), 0);
    char name[64];
    EXPECT_EQ(s.GetBrokerName(name, sizeof name), 1);
    EXPECT_STREQ(name, "恆利達證券");
    EXPECT_EQ(s.GetLotSize(1, "2330"), 1000);
    EXPECT_EQ(s.GetBrokerOption(), "4");
    EXPECT_EQ(s.GetCredentialScheme(), "100");
    s.SetProductMask(16);
    int mask = 0;
    s.GetProductMask(&mask);
    EXPECT_EQ(mask, 16);
}

TEST(ServiceSetup, ConfigTextsLoadOnRequest) {
    RAZService& s = Svc();
    // Uninit drops the texts, so all four slots are null until LoadConfigTexts is called.
    s.Uninit();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.GetConfigText(i), nullptr);
    ASSERT_EQ(s.LoadConfigTexts(), 1);
    const char* roots[4] = {"<VexoConfig>", "<colorset>", "<VexoConfig>", "<VexoConfig>"};
    for (int i = 0; i < 4; ++i) {
        const char* t = s.GetConfigText(i);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(t).rfind("<?xml version='1.0' encoding='big5' ?>", 0), 0u);
        EXPECT_NE(std::string(t).find(roots[i]), std::string::npos) << i;
        tshost::ResultView v = tshost::ReadResult(t);
        EXPECT_TRUE(v.wellFormed) << i;
    }
    const char* before = s.GetConfigText(0);
    ASSERT_EQ(s.LoadConfigTexts(), 1);
    // Compares the two addresses, not the texts: loading again makes new copies. The next line
    // compares the contents, which also needs the first copy to be alive still, since a host may
    // be holding the old pointer.
    EXPECT_NE(s.GetConfigText(0), before);
    EXPECT_EQ(std::string(before), std::string(s.GetConfigText(0)));  // the old copy is still readable
    // Only 0 to 3 are valid; an index beyond them gives null.
    EXPECT_EQ(s.GetConfigText(4), nullptr);
    EXPECT_EQ(std::string(s.GetConfigText(1)).find("<color ID='45'") != std::string::npos, true);
}

// The layouts name only view classes the program creates by name, give the
// stock, futures, option-strategy and overseas trade groups with their jump
// targets, and the view set of the overseas order basket.
TEST(ServiceSetup, LayoutsNameTheProgramsViews) {
    RAZService& s = Svc();
    ASSERT_EQ(s.LoadConfigTexts(), 1);
    const std::string layout = s.GetConfigText(0), accounting = s.GetConfigText(2), viewSet = s.GetConfigText(3);
    const std::set<std::string> known = {"CViewTrade", "CViewTradeFutOpt", "CViewBRVTradeM", "CViewBRVTradeMFutOpt",
                                         "CViewBRVHKTradeM", "CViewTradeFolder", "CViewTabContainer",
                                         "CViewTradeM", "CViewTradeMFutOpt", "CViewTradeMEmerge",
                                         "CViewStrategyDeal", "CViewStrategyTrack", "CViewStrategy"};
    // The parentheses capture the class name alone, and the loop looks up each captured name in
    // the set above. A view class added to these two texts has to be added to the set as well.
    const std::regex viewClass("<View-[0-9]+ Class='([A-Za-z]+)'");
    for (const std::string* text : {&layout, &viewSet})
        for (std::sregex_iterator it(text->begin(), text->end(), viewClass), end; it != end; ++it)
            EXPECT_EQ(known.count((*it)[1].str()), 1u) << (*it)[1].str();
    for (const char* group : {"ID='500'", "ID='501'", "ID='503'", "ID='509'"})
        EXPECT_NE(layout.find(group), std::string::npos) << group;
    // The first number of such a pair matches one of the group IDs looked for above.
    EXPECT_NE(layout.find("OrderView='500,0'"), std::string::npos);
    EXPECT_NE(layout.find("OrderView='501,0'"), std::string::npos);
    EXPECT_NE(layout.find("<View-0 Class='CViewTradeFutOpt'"), std::string::npos);
    EXPECT_EQ(layout.find("CHK"), std::string::npos);
    EXPECT_NE(viewSet.find("<TradeViewSet ID='24'"), std::string::npos);
    EXPECT_NE(viewSet.find("OrderBucket='509,0'"), std::string::npos);
    EXPECT_NE(viewSet.find("Class='CViewBRVHKTradeM' Description='海外下單匣' NoTitle='0' ViewData='0' Footer='5201'"),
              std::string::npos);
    EXPECT_EQ(accounting.find("CTabContainer"), std::string::npos);
    EXPECT_NE(accounting.find("Class='CViewTabContainer' Description='證券帳務' NoTitle='0' ViewData='6'"),
              std::string::npos);
    EXPECT_EQ(accounting.find("<Tab "), std::string::npos);
}

namespace {

// A web function page whose answer breaks off after the address.
sim::BrokerAnswer BrokenWebFunctionPage(sim::BrokerCall&) {
    // Written by hand and not through BrokerResult, so that the XML can stop in the middle of a
    // tag. The ticket stands before the break, so any log entry quoting the raw answer would show
    // it, and its fixed value can be searched for.
    sim::BrokerAnswer a;
    a.xml = "<Result><Data>http://[SORVIK.HTMLSERVER]/broker/web/fund.aspx?t=00112233445566778899aabbccddeeff</Data><Da";
    return a;
}

} // namespace

// The web function page's answer holds the broker's one-time ticket: it
// reaches the host whole and is never written to the logs, answered or not.
TEST_F(ServiceTest, AWebFunctionsTicketNeverReachesTheLogs) {
    RAZTextList account = tshldtest::Account();
    // This half needs the broker's own page and a real ticket, so it has to run before SetPage
    // puts the broken page in its place.
    Call c = RunCall(RAZ_TYPE_GENERAL, 13, account, RAZRowList{RAZTextList{"eFundWeb", ""}});
    ASSERT_EQ(c.outcome, RAZ_OUTCOME_OK) << c.xml.str();
    const std::size_t at = c.view.info.find("fund.aspx?t=");
    ASSERT_NE(at, std::string::npos) << c.view.info;
    // The text looked for is 12 characters long, so the ticket starts at at + 12; its 32
    // characters are taken.
    const std::string ticket = c.view.info.substr(at + 12, 32);
    EXPECT_EQ(LogText(RAZLogTS()).find(ticket), std::string::npos);

    CoreEnv::Get().Broker().SetPage({"eGenAPIMenu.aspx", true, BrokenWebFunctionPage});
    c = RunCall(RAZ_TYPE_GENERAL, 13, account, RAZRowList{RAZTextList{"eFundWeb", ""}});
    // The broken answer fails to parse, which takes the path that logs errors. The check after it
    // makes sure that this entry names the page without quoting the answer.
    EXPECT_EQ(c.outcome, RAZ_OUTCOME_FAIL);
    const std::string ts = LogText(RAZLogTS());
    EXPECT_NE(ts.find("eGenAPIMenu.aspx"), std::string::npos) << "the call is logged";
    EXPECT_EQ(ts.find("00112233445566778899aabbccddeeff"), std::string::npos);
}
