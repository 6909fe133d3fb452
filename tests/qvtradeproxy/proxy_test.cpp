// The trade-service proxy end to end: libtshld.so loaded by the session's
// service id from the library folder, logins and orders of both markets run
// on worker threads and answered to a window by message, against the
// simulated broker on loopback.
#include "qvtradeproxy/tradeproxy.h"
#include "qvcertui/cadialogs.h"
#include "qvcert/caplugin.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_ca.h"

#include "futures/futures_books.h"
#include "login_session.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "tsapi/tsfutrecords.h"
#include "tsapi/tsobject.h"
#include "tsapi/tsstockrecords.h"
#include "win32/sync.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The id ties three places together: the session's service list, the library that is loaded and
// what GetID returns. The load-error cases below show the mapping for another id, where
// "tsmissing" is looked for as libtsmissing.so.
const char* kService = "tshld";
const char* kLogin = "A123456789";
// The hyphen matters: the password change accepts letters and digits only, so this value cannot be
// set again through a request. The password test therefore puts it back directly in the broker's
// store.
const char* kPassword = "proxy-Pw-31";
const char* kStockAccount = "9800011";
const char* kFutAccount = "F900011";
// The second login owns one stock account and no futures account. It serves as the other customer
// wherever a token, an order look-up or an order must not cross from one login to another.
const char* kLogin2 = "C198765432";
const char* kPassword2 = "second-Pw-8";
const char* kStockAccount2 = "9800012";
// Run passes this number in the notify parameter and ListenProc records no other message, so both
// must use the same constant or every wait runs into its time limit.
constexpr UINT kDone = 0x539;
// The trade date of the broker's market clock.
constexpr int kMarketDate = 20260518;

// One completion message as the window procedure got it. The window and the LPARAM are kept
// because together they identify the request: Run compares both, so an answer for another window
// or tag does not end its wait.
struct Received {
    HWND wnd;
    UINT msg;
    LPARAM lp;
};
// Shared by every window of the class, so entries of different windows can mix here. It is emptied
// before each fixture test and at the start of each Run. A test that calls a request directly and
// later checks that nothing was posted has to clear it itself.
std::vector<Received> g_got;

LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kDone) {
        g_got.push_back({h, msg, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Zeroes the whole array and then copies at most N - 1 bytes, so the result is terminated whatever
// the length of the string. A longer string is cut without notice: 12 bytes put into a char[8]
// leave the first 7. The cut counts bytes, so it can fall inside a multi-byte character. The size
// is deduced from the array, which keeps a plain pointer from compiling.
template <std::size_t N>
void Put(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

// Set up once before the first test and torn down after the last, so all tests share one broker
// and one store. Orders and other stored state pile up from test to test, which is why tests
// compare book sizes with a count taken beforehand and restore the passwords and certificates they
// change.
class ProxyEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // The expected names and messages in the tests are Traditional Chinese texts, compared
        // byte for byte, so the edition is chosen before anything reads a text.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        home = std::make_unique<sorvik::test::TempHome>();
        sim::BrokerOptions options;
        // The broker keeps working from the environment's own clock object, so the clock must
        // outlive it. TearDown resets the broker first, and the member order (clock before broker)
        // gives the same sequence on destruction.
        options.clock = &clock;
        options.matchPeriodMs = 0;
        broker = std::make_unique<sim::SimBroker>(options);
        std::string error;
        // ASSERT_TRUE leaves SetUp at once when the broker cannot start, with its reason in the
        // output; the store below is filled only in a running broker.
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林代理"));
        ASSERT_TRUE(s.AddAccount({kStockAccount, kLogin, "S", "林代理"}));
        ASSERT_TRUE(s.AddAccount({kFutAccount, kLogin, "F", "林代理"}));
        ASSERT_TRUE(s.AddUser(kLogin2, kPassword2, "林二號"));
        ASSERT_TRUE(s.AddAccount({kStockAccount2, kLogin2, "S", "林二號"}));
        // Three listed services for three outcomes: one that loads, one whose library lacks the
        // export and one without a library. The last two have to be in the session's list, because
        // an unlisted id is refused with a different error and would not show the loading
        // failures.
        for (const char* id : {kService, "tsnoexport", "tsmissing"}) {
            QVS_TSINFO ts{};
            Put(ts.ID, id);
            Put(ts.Name, std::string(id) == kService ? "豪利達證券" : "其他");
            ASSERT_TRUE(QVSAddTS(&ts));
        }
        // The trade library gets the folder of the service libraries here, before the proxy is
        // initialised on the next line. The folder is a build-time macro, so the tests do not
        // depend on the working directory.
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        ASSERT_TRUE(VTPInit(nullptr, "", 1));
        WNDCLASS wc{};
        wc.lpfnWndProc = ListenProc;
        wc.lpszClassName = "TradeProxyTest";
        RegisterClass(&wc);
    }
    // Ends the proxy while the broker is still running, then stops the broker, and removes the
    // temporary home last.
    void TearDown() override {
        VTPFini();
        broker->Stop();
        broker.reset();
        home.reset();
    }
    // Held by pointer and built in SetUp, because the environment object itself is constructed
    // during static initialisation, before main, when neither a folder nor a broker should be
    // started yet.
    std::unique_ptr<sorvik::test::TempHome> home;
    // The market's clock: a Monday morning in continuous trading (Taiwan
    // time), 2330 bid 610 and offered at 611, so that a buy of it at 590
    // rests and a market order fills at once.
    sim::ManualClock clock{sim::ExchangeMs(kMarketDate, 10 * 3600)};
    std::unique_ptr<sim::SimBroker> broker;
};

// Registered by the initialiser of a global, so the tests need no main of their own. googletest
// takes ownership of the environment and deletes it; this pointer is only borrowed. Broker()
// dereferences a pointer that is null before SetUp and after TearDown, so it may be called from
// test bodies and fixtures but not from static initialisers.
ProxyEnv* g_env = static_cast<ProxyEnv*>(::testing::AddGlobalTestEnvironment(new ProxyEnv));
sim::SimBroker& Broker() { return *g_env->broker; }

// An answer as the window saw it.
struct Answer {
    bool arrived = false;
    // Stays -1 when no message came or the request had no result, so a comparison with 0 fails in
    // those cases too and not just on a refusal by the broker.
    int code = -1;
    std::string errCode, desc;
    ITSResult* result = nullptr;   // one reference, released by the destructor
    Answer() = default;
    Answer(const Answer&) = delete;
    // Relies on the default member values: this object starts out empty, and the swap in the
    // assignment then hands that emptiness to the source. The source's destructor finds a null
    // result and releases nothing.
    Answer(Answer&& o) noexcept { *this = std::move(o); }
    // Swapping keeps the reference count right without extra calls. Whatever result this object
    // held before moves to the source and is released when the source dies. Copying is deleted
    // because two holders of one reference would release it twice.
    Answer& operator=(Answer&& o) noexcept {
        std::swap(arrived, o.arrived);
        std::swap(code, o.code);
        std::swap(errCode, o.errCode);
        std::swap(desc, o.desc);
        std::swap(result, o.result);
        return *this;
    }
    ~Answer() {
        if (result)
            result->Release();
    }
};

// Gives each test its own message window and its own reference to the service object. The object
// behind that reference is shared by all who ask for the same id, so accounts or set-up data put
// into it are seen through every other pointer to it.
class Proxy : public ::testing::Test {
protected:
    void SetUp() override {
        // A test that stops at a failed assertion skips its own clean-up, so faults are cleared
        // here as well; a leftover one would fail unrelated tests.
        Broker().ClearFaults();
        g_got.clear();
        wnd = CreateWindowEx(0, "TradeProxyTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // The set-up text is loaded afresh for each test because some of them replace it with
        // another trade server, a web-trading text or a shorter time limit. The second argument of
        // SetupXml is that limit in seconds, here 10. The load needs the running broker, whose
        // addresses the text contains.
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        config->SetProductMask(1 | 2 | 4 | 8);
        config->Release();
    }
    // Both checks are needed because SetUp can stop half way: without a window or a service object
    // there is nothing to release. Only this fixture's reference is given up here.
    void TearDown() override {
        if (obj)
            obj->Release();
        if (IsWindow(wnd))
            DestroyWindow(wnd);
    }

    // Starts `req` with this window as target and waits for its message.
    Answer Run(ITSRequest* req, LPARAM tag = 41) {
        // Run takes over the caller's reference to the request and releases it before returning,
        // so the caller must not use the pointer afterwards. A setting such as the account or a
        // signature has to be made before the request is handed over.
        Answer a;
        VTP_NOTIFYPARAM notify{wnd, kDone, tag};
        // The default tag is the same for every call, so a message left from an earlier request
        // would look like this one's answer. Clearing comes before Call, so that nothing this
        // request posts can be lost.
        g_got.clear();
        EXPECT_EQ(req->Call(&notify), 0);
        // The worker's answer arrives as a window message, so this thread has to pump while it
        // waits. A blocking wait would keep the message from being dispatched and g_got would stay
        // empty. After 20 seconds the wait gives up and arrived stays false.
        a.arrived = win32ui::PumpMessagesUntil([&] {
            for (const Received& r : g_got)
                if (r.wnd == wnd && r.lp == tag)
                    return true;
            return false;
        }, 20000);
        // GetResult hands out a reference of its own, kept in the Answer. The result therefore
        // outlives the request released below, and tests can still read records and typed results
        // from it.
        if (a.arrived && req->GetResult(&a.result)) {
            a.code = a.result->GetResultCode();
            a.errCode = a.result->GetErrorCode();
            a.desc = a.result->GetDescription();
        }
        req->Release();
        return a;
    }
    // The password comes first, because most tests vary that or nothing; a call for the second
    // login has to name both, as in Login(kPassword2, kLogin2). The zeroed structure leaves the
    // login type at 0, the type the proxy accepts here.
    Answer Login(const char* password = kPassword, const char* login = kLogin) {
        VTP_LOGIN_INFO info{};
        Put(info.loginId, login);
        Put(info.password, password);
        ITSRequest* req = nullptr;
        EXPECT_TRUE(VTPRequest_Login(obj, &req, &info));
        return Run(req);
    }
    // The type picks the market and the sub number the action. In the tests below 2/1 places a
    // stock order, 2/2 changes it, 2/12 cancels it and 2/3 is a query that works while a login is
    // held. 4/1, 4/48 and 4/2 place, reduce and cancel a futures order. Each row is a list of
    // texts whose position gives the meaning.
    Answer Send(int type, int sub, const VTPRows& rows) {
        ITSRequest* req = nullptr;
        EXPECT_TRUE(VTPRequest_Service(obj, &req, type, sub, rows));
        return Run(req);
    }
    // Whether the typed list of a query answer holds a record with `text` as
    // one of its members.
    template <class Make, class Read>
    bool ListHolds(Make make, Read read, const std::string& text) {
        // The two callables make it work for each typed query: make builds the request, read turns
        // the general result into that query's list. False stands for three outcomes: the request
        // was not made, the answer did not convert, or no record holds the text.
        ITSRequest* req = nullptr;
        if (!make(&req))
            return false;
        Answer a = Run(req);
        ITSResultList* list = nullptr;
        if (!a.result || !read(a.result, &list))
            return false;
        bool found = false;
        // Records are counted from 0 but members from 1 up to and including MemberCount. Adding
        // found to both conditions ends both loops at the first hit. The list carries its own
        // reference, which is released after the search.
        for (int i = 0; i < list->GetCount() && !found; ++i)
            for (int m = 1; m <= list->GetRecord(i)->MemberCount() && !found; ++m)
                found = list->GetRecord(i)->Member(m) == text.c_str();
        list->Release();
        return found;
    }

    // Whether the day's whole trade of an account (VTPRequest_QueryTrade or
    // VTPRequest_TFX_QueryTrade) answers with a record holding `text`.
    bool TradeHolds(BOOL (*make)(ITSObject*, ITSRequest**), int kind, const char* account, const std::string& text) {
        // Takes a plain function pointer, because the stock and the futures request share one
        // signature; the kind has to match the function passed. Unlike the list queries this
        // request needs an account block, set before Run.
        ITSRequest* req = nullptr;
        if (!make(obj, &req) || !req)
            return false;
        VTP_ACCOUNT_INFO a{};
        a.type = kind;
        std::snprintf(a.tradeId, sizeof a.tradeId, "%s", account);
        std::snprintf(a.uid, sizeof a.uid, "%s", kLogin);
        EXPECT_GE(req->SetAccountInfo(&a), 0);
        Answer answer = Run(req);
        EXPECT_EQ(answer.code, 0) << answer.desc;
        // The result is tested in the loop condition, so an answer without one counts as no
        // records. The records come back untyped and are cast to the common record type, and a
        // null record is skipped by the inner condition. Returning from inside the loops leaks
        // nothing, since the Answer releases its result.
        for (int i = 0; answer.result && i < answer.result->GetRecordCount(); ++i) {
            const auto* r = static_cast<const RAZRecord*>(answer.result->GetRecord(i));
            for (int m = 1; r && m <= r->MemberCount(); ++m)
                if (r->Member(m) == text.c_str())
                    return true;
        }
        return false;
    }

    // Looks the order up afresh on each call, so a test sees its state after a change or a
    // cancellation and not a copy taken when it was placed. An unknown number gives a default
    // order.
    sim::stock::Order StockOrder(const std::string& orderNo) {
        for (const auto& o : StockOrders())
            if (o.orderNo == orderNo)
                return o;
        return {};
    }

    // Reads the broker's store directly and not through the proxy, so the tests compare what was
    // really booked with what the proxy reported. The list is returned by value: keep it in a
    // variable before taking a reference to one of its orders, as the temporary is gone at the end
    // of the statement.
    std::vector<sim::stock::Order> StockOrders(const char* account = kStockAccount) {
        return sim::stock::Orders(Broker().Store(), {account});
    }

    HWND wnd = nullptr;
    ITSObject* obj = nullptr;
};

TEST_F(Proxy, ListsTheSessionsServices) {
    ASSERT_EQ(VTPGetTSCount(), 3);
    std::vector<std::string> ids;
    for (int i = 0; i < VTPGetTSCount(); ++i) {
        VTP_TSINFO info{};
        ASSERT_TRUE(VTPGetTSInfo(i, &info));
        ids.emplace_back(info.id);
        if (ids.back() == kService) {
            EXPECT_STREQ(info.name, "豪利達證券");
        }
    }
    // The services are expected in ascending order of their ids, not in the order in which SetUp
    // added them ("tsnoexport" before "tsmissing").
    EXPECT_EQ(ids, (std::vector<std::string>{"tshld", "tsmissing", "tsnoexport"}));
    VTP_TSINFO info{};
    EXPECT_FALSE(VTPGetTSInfo(3, &info));
    EXPECT_FALSE(VTPGetTSInfo(-1, &info));
    EXPECT_FALSE(VTPGetTSInfo(0, nullptr));
}

TEST_F(Proxy, OneObjectPerService) {
    // A second request for the same id must give the same pointer, and with it a second reference.
    // Each successful call has to be paired with one Release.
    ITSObject* again = nullptr;
    ASSERT_TRUE(VTPGetTSObject(kService, &again, nullptr));
    EXPECT_EQ(again, obj);
    EXPECT_STREQ(again->GetID(), kService);
    again->Release();
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    char id[16];
    EXPECT_EQ(config->GetBrokerID(id, sizeof id), 1);
    EXPECT_STREQ(id, "HLD");
    config->Release();
}

TEST_F(Proxy, ServicesThatCannotBeLoaded) {
    struct Case {
        const char* id;
        const char* error;   // part of the load error
    };
    // The cases follow the stages of a load. The first two ids are in the session's list and fail
    // at the library itself, the third is well formed but not listed, and the last two are
    // malformed. An id becomes part of a file name, so one with a path in it must be refused as
    // such.
    const Case cases[] = {
        {"tsmissing", "libtsmissing.so"},
        {"tsnoexport", "no export GetTSObject"},
        {"notlisted", "not in the session's list"},
        {"../tshld", "bad service id"},
        {"", "bad service id"},
    };
    for (const Case& c : cases) {
        // Preset to a non-null value, so that the null check below proves the call cleared the
        // pointer itself. The same trick is used in other tests with an out pointer.
        ITSObject* o = reinterpret_cast<ITSObject*>(1);
        EXPECT_FALSE(VTPGetTSObject(c.id, &o, nullptr)) << c.id;
        EXPECT_EQ(o, nullptr) << c.id;
        // The error text is read right after the failed call, since it describes the latest load
        // and the next case replaces it.
        EXPECT_NE(std::string(VTPGetLastLoadError()).find(c.error), std::string::npos)
            << c.id << ": " << VTPGetLastLoadError();
    }
}

TEST_F(Proxy, AnUnknownCertificateComponentIsRefused) {
    void* plugin = reinterpret_cast<void*>(1);
    EXPECT_FALSE(VTPGetCAObject("CGCAPI", &plugin));
    EXPECT_EQ(plugin, nullptr);
}

TEST_F(Proxy, TheBrokerChecksATextSignedWithTheCustomersCertificate) {
    testca::TestCA ca;
    // The stranger signs with an equally valid certificate from an authority that the broker is
    // not told about. The two checks below therefore differ in the issuer and not in dates or key
    // handling.
    testca::TestCA stranger("Stranger CA");
    std::time_t now = std::time(nullptr);
    std::string folder = g_env->home->str() + "/certs-signcheck";
    qvcert::CCertStore store(folder);
    // Valid from yesterday until 90 days ahead by the computer's own time, not by the broker's
    // fixed market clock. The serial number 0x7001 comes back from the broker in hexadecimal, as
    // the text "7001".
    testca::Issued mine = ca.Issue("A100000001", 0x7001, now - 86400, now + 90 * 86400);
    testca::Issued theirs = stranger.Issue("A100000002", 0x7002, now - 86400, now + 90 * 86400);
    ASSERT_EQ(store.Import(mine.certPem, mine.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    ASSERT_EQ(store.Import(theirs.certPem, theirs.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    qvcert::SetCertStoreFolder(folder);
    std::string typed = "Cert-pw";
    // The prompt is installed for the whole process and holds a reference to the local variable
    // typed. That lets the test change the password later without a new prompt, but the prompt
    // must be taken out again before the function ends, or it would refer to a dead variable.
    qvcert::SetPasswordPrompt([&typed](const qvcert::CertInfo&, std::string* pw) {
        *pw = typed;
        return true;
    });
    Broker().SetTrustedCA(ca.Pem());
    ASSERT_EQ(Login().code, 0);

    void* raw = nullptr;
    ASSERT_TRUE(VTPGetCAObject(kCGCAPIClassId, &raw));
    auto* plugin = static_cast<ICAPlugin*>(raw);
    ASSERT_EQ(plugin->Init(""), 1);

    // Signs with the given certificate, sends the text and has the broker judge it. Sign comes
    // before Run, because the signature travels with the request and Run releases the request. The
    // last line checks that the broker received exactly the text that was signed, as a refusal
    // could otherwise come from an altered text.
    auto check = [&](const char* signer, VTP_CASIGNCHECK_RESULT* out) {
        VTP_CASIGNCHECK info{};
        Put(info.signer, signer);
        Put(info.signText, "B|2330|2000|590.00|20261217");
        ITSRequest* req = nullptr;
        EXPECT_TRUE(VTPRequest_CASignCheck(obj, &req, &info));
        EXPECT_EQ(req->Sign(plugin, signer, "", kCGCAPIClassId, ""), 0) << req->GetErrorText();
        Answer a = Run(req);
        EXPECT_TRUE(a.arrived);
        EXPECT_TRUE(VTPResult_CASignCheck(a.result, out));
        EXPECT_EQ(Broker().LastParams("eCASignCheck.aspx")["p0"], "B|2330|2000|590.00|20261217");
    };
    VTP_CASIGNCHECK_RESULT good{};
    check("A100000001", &good);
    EXPECT_EQ(good.ok, 1) << good.code << " " << good.message;
    EXPECT_STREQ(good.serial, "7001");

    VTP_CASIGNCHECK_RESULT foreign{};
    check("A100000002", &foreign);
    EXPECT_EQ(foreign.ok, 0);
    EXPECT_STREQ(foreign.code, "E64");
    EXPECT_STREQ(foreign.message, "憑證非本公司認可之憑證機構簽發");

    // A wrong password: nothing is signed and nothing leaves.
    typed = "wrong";
    // Counted after the two successful exchanges, so that an equal count at the end shows the
    // failed signing sent nothing at all.
    size_t before = Broker().RequestCount();
    VTP_CASIGNCHECK info{};
    Put(info.signer, "A100000001");
    Put(info.signText, "text");
    ITSRequest* req = nullptr;
    ASSERT_TRUE(VTPRequest_CASignCheck(obj, &req, &info));
    EXPECT_LT(req->Sign(plugin, "A100000001", "", kCGCAPIClassId, ""), 0);
    EXPECT_NE(std::string(req->GetErrorText()).find("憑證密碼錯誤"), std::string::npos) << req->GetErrorText();
    // This request is not passed to Run, which would release it, so the test does so itself.
    req->Release();
    EXPECT_EQ(Broker().RequestCount(), before);

    plugin->Release();
    // The trusted authority, the prompt and the certificate folder live outside the fixture and
    // would stay in force for later tests, so each is put back to empty.
    Broker().SetTrustedCA("");
    qvcert::SetPasswordPrompt(nullptr);
    qvcert::SetCertStoreFolder("");
}

TEST_F(Proxy, LogsInWithTheAccountsOfTheLogin) {
    Answer a = Login();
    ASSERT_TRUE(a.arrived);
    ASSERT_EQ(a.code, 0) << a.desc;
    ITSResultLogin* login = nullptr;
    ASSERT_TRUE(VTPResult_Login(a.result, &login));
    EXPECT_EQ(login->GetLoginCode(), 0);
    EXPECT_STREQ(login->GetTradeID(), kLogin);
    // The broker's time: its market clock, Taiwan time, read as a wall time.
    std::tm market{};
    // Takes the date apart by division: 20260518 / 10000 is 2026, less 1900 gives 126; 20260518 /
    // 100 % 100 is 5, less 1 gives 4 for May; 20260518 % 100 is 18. With tm_isdst at -1 mktime
    // decides on summer time itself, so the comparison holds in whatever zone the test runs.
    market.tm_year = kMarketDate / 10000 - 1900;
    market.tm_mon = kMarketDate / 100 % 100 - 1;
    market.tm_mday = kMarketDate % 100;
    market.tm_hour = 10;
    market.tm_isdst = -1;
    EXPECT_NEAR(static_cast<double>(login->GetServerTime()), static_cast<double>(std::mktime(&market)), 2.0);
    ASSERT_EQ(login->GetAccCount(), 2);
    std::vector<std::pair<int, std::string>> accounts;
    for (int i = 0; i < 2; ++i) {
        VTP_ACCOUNT_INFO acc{};
        ASSERT_TRUE(login->GetAccount(i, &acc));
        accounts.emplace_back(acc.type, acc.tradeId);
        EXPECT_STREQ(acc.uid, kLogin);
        EXPECT_STREQ(acc.message, "林代理");
        // The account blocks of a login answer come without a password, so the credentials stay
        // with the proxy and are not handed on to whoever reads the accounts.
        EXPECT_EQ(acc.password[0], '\0');
    }
    // Sorted by kind and then number, so that the comparison does not depend on the order in which
    // the broker lists the accounts.
    std::sort(accounts.begin(), accounts.end());
    EXPECT_EQ(accounts, (std::vector<std::pair<int, std::string>>{{VTP_ACC_STOCK, kStockAccount},
                                                                  {VTP_ACC_FUTOPT, kFutAccount}}));
    VTP_ACCOUNT_INFO none{};
    EXPECT_FALSE(login->GetAccount(2, &none));
    // The login's report token, which the broker's message server knows.
    const std::string token = login->GetReportToken();
    // The token is checked in the broker's own store against both logins: it has to be valid for
    // the one it was issued to and for that one alone.
    EXPECT_TRUE(Broker().Store().CheckReportToken(kLogin, token)) << token;
    EXPECT_FALSE(Broker().Store().CheckReportToken(kLogin2, token));
    login->Release();
}

// A configuration item is the set-up text's element with its tags; only a
// plain element name is looked up. The trade server is the host and path of
// the broker's trade server.
TEST_F(Proxy, TheConfigurationGivesItsItemsAndTheTradeServer) {
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    char item[256] = "";
    ASSERT_TRUE(config->GetConfigItem("EncryptMethod", item, sizeof item));
    EXPECT_STREQ(item, "<EncryptMethod>M1</EncryptMethod>");
    // A name is used to look up an element in the XML, so names that would mean more than one
    // plain element are refused: a path, a wildcard, a union of two expressions, a name starting
    // with a digit and the empty name. "Missing" is well formed but has no element.
    for (const char* name : {"", "Missing", "Branches/Branch", "*", "EncryptMethod|//StockServer", "1Encrypt"})
        EXPECT_FALSE(config->GetConfigItem(name, item, sizeof item)) << name;
    char tiny[8] = "";
    // The item takes 33 characters and a terminator, so 8 bytes cannot hold it. The call has to
    // fail instead of returning a cut element that would no longer parse.
    EXPECT_FALSE(config->GetConfigItem("EncryptMethod", tiny, sizeof tiny)) << "an item that does not fit";
    VTP_SERVER_INFO server{};
    ASSERT_TRUE(config->GetServerInfo(&server));
    // The server and path fields come without the scheme and without slashes at either end, so the
    // full address has to be put together again for the comparison.
    EXPECT_EQ("http://" + std::string(server.server) + "/" + server.path + "/", Broker().StockServer());
    const std::string setup = Broker().SetupXml(1, 10);
    std::string trade = setup;
    trade.insert(trade.rfind("</TSInitData>"),
                 "<StockServerForTrade>https://trade.example.com:8443/svc/tw</StockServerForTrade>");
    ASSERT_EQ(config->SetInitData(trade.c_str()), 1);
    ASSERT_TRUE(config->GetServerInfo(&server));
    EXPECT_STREQ(server.server, "trade.example.com:8443");
    EXPECT_STREQ(server.path, "svc/tw");
    std::string longHost = setup;
    longHost.insert(longHost.rfind("</TSInitData>"),
                    "<StockServerForTrade>https://a-very-long-trade-host-name.example.com/x</StockServerForTrade>");
    // The text itself is accepted; the 39-character host is refused only when it has to go into
    // the fixed field. A cut host would be the name of a different server.
    ASSERT_EQ(config->SetInitData(longHost.c_str()), 1);
    EXPECT_FALSE(config->GetServerInfo(&server)) << "a host that does not fit is not cut";
    ASSERT_EQ(config->SetInitData(setup.c_str()), 1);
    config->Release();
}

// A broker that runs web trading says so in its set-up text: the service's
// trade layout then names the web trade pages and shows them in the trade
// pane, and each login answer carries a fresh web-trade token of the login
// (the broker's own, never the report token). Without web trading neither.
// The broker's home page is named either way, and the accounts the broker's
// overseas web page takes carry the web-login flag.
TEST_F(Proxy, AWebTradingBrokerGivesEachLoginAWebTradeTokenAndNamesTheWebLoginAccounts) {
    ITSConfig* config = nullptr;
    ASSERT_TRUE(obj->GetConfig(&config));
    char home[2056] = "";
    EXPECT_TRUE(config->GetServicePage(home, sizeof home));
    EXPECT_STREQ(home, sim::kBrokerServicePage);
    char tiny[8] = "";
    EXPECT_FALSE(config->GetServicePage(tiny, sizeof tiny)) << "an address that does not fit";
    // Texts read before the switch are read again when it changes.
    ASSERT_TRUE(config->LoadConfigTexts());
    // On first and then off, so the second pass shows that the features go away again and leaves
    // the broker as it was before the test. The set-up text is loaded anew in each pass, since
    // that is how the service learns of the switch.
    for (const bool on : {true, false}) {
        Broker().SetWebTrading(on);
        Broker().Store().SetWebLogin(kStockAccount, on);
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, 10).c_str()), 1);
        // The text can be null, and building a std::string from a null pointer is undefined, so
        // null is turned into an empty text that fails the searches below.
        const std::string layout = config->GetConfigText(0) ? config->GetConfigText(0) : "";
        EXPECT_EQ(layout.find("TradeBarType='1'") != std::string::npos, on) << on;
        EXPECT_EQ(layout.find("<Item Key='TradeBar' Value='http://[SORVIK.HTMLSERVER]/broker/web/webtrade/trade.aspx'") !=
                      std::string::npos,
                  on);
        Answer a = Login();
        ASSERT_TRUE(a.arrived);
        ASSERT_EQ(a.code, 0) << a.desc;
        ITSResultLogin* login = nullptr;
        ASSERT_TRUE(VTPResult_Login(a.result, &login));
        // The overseas web login of the flagged account only.
        for (int i = 0; i < login->GetAccCount(); ++i) {
            VTP_ACCOUNT_INFO acc{};
            ASSERT_TRUE(login->GetAccount(i, &acc));
            // The && binds before the ?:, so the expected flag is 1 for the stock account while
            // web trading is on and 0 for every other account and in the second pass.
            EXPECT_EQ(acc.webLogin, on && std::string(acc.tradeId) == kStockAccount ? 1 : 0) << acc.tradeId;
        }
        const std::string token = login->GetWebTradeToken();
        // The broker's list is a history. In the first pass its last entry must be the token just
        // delivered; in the second pass the list still holds that entry, so the test looks at the
        // login answer alone and expects it to be empty.
        const std::vector<std::string> issued = Broker().Store().WebTradeTokens(kLogin);
        if (on) {
            ASSERT_EQ(token.size(), 32u);
            EXPECT_EQ(issued.back(), token);
            EXPECT_NE(token, std::string(login->GetReportToken()));
            EXPECT_TRUE(Broker().Store().WebTradeTokens(kLogin2).empty()) << "another login's tokens";
        } else {
            EXPECT_TRUE(token.empty());
        }
        login->Release();
    }
    config->Release();
}

// The broker's version data for the program travel with the login answer;
// an answer without them has an empty update value.
TEST_F(Proxy, TheLoginAnswerCarriesTheBrokersVersionData) {
    // Markup, an unescaped ampersand and Chinese text together check that the value is carried as
    // plain text: it must come back identical, neither parsed as part of the answer nor escaped.
    const std::string data =
        "<Data><SORVIK><Version>8.30</Version><Lang>TW</Lang><Url>http://127.0.0.1:9/dl/setup830.exe</Url>"
        "<Note>新版 & 修正</Note></SORVIK></Data>";
    // The empty case has to run first, because the value set for the second one stays with the
    // login in the broker's store.
    for (const std::string& stored : {std::string(), data}) {
        if (!stored.empty()) ASSERT_TRUE(sim::SetLoginSessionValue(Broker().Store(), kLogin, "Update", stored));
        Answer a = Login();
        ASSERT_TRUE(a.arrived);
        ASSERT_EQ(a.code, 0) << a.desc;
        ITSResultLogin* login = nullptr;
        ASSERT_TRUE(VTPResult_Login(a.result, &login));
        EXPECT_EQ(login->GetUpdateValue(), stored);
        login->Release();
    }
}

// The certificates the broker names in the login answer reach the login
// result field by field (the notice's markup and ampersand intact) and are
// kept with the service object per login and account kind.
TEST_F(Proxy, TheLoginAnswerNamesTheCertificatesOfItsAccounts) {
    sim::BrokerCertificate stock;
    stock.market = "S";
    stock.require = 1;
    stock.classId = kCGCAPIClassId;
    stock.param = "store=1";
    stock.signer = "A100000001";
    stock.signerKey = "K-77";
    stock.message = "<HTML><BODY><p>憑證將到期 & 請更新</p></BODY></HTML>";
    stock.signText = "LOGIN|A100000001";
    stock.signMode = 1;
    stock.extra = "2";
    stock.extraValue = 7;
    // Only the market, class and signer are given, so the second certificate also shows what the
    // unset fields become; its require value is expected to be 0.
    sim::BrokerCertificate futures;
    futures.market = "F";
    futures.classId = kCGCAPIClassId;
    futures.signer = "A100000001";
    Broker().Store().SetCertificate(kLogin, stock);
    Broker().Store().SetCertificate(kLogin, futures);

    Answer a = Login();
    ASSERT_EQ(a.code, 0) << a.desc;
    ITSResultLogin* login = nullptr;
    ASSERT_TRUE(VTPResult_Login(a.result, &login));
    ASSERT_EQ(login->GetCACount(), 2);
    VTP_CAINFO got[2]{};
    ASSERT_TRUE(login->GetCAInfo(0, &got[0]));
    ASSERT_TRUE(login->GetCAInfo(1, &got[1]));
    EXPECT_FALSE(login->GetCAInfo(2, &got[1]));
    // Released before the fields are compared, so the structures filled by GetCAInfo must still be
    // usable when the login result is gone.
    login->Release();
    const VTP_CAINFO& s = got[0];
    EXPECT_EQ(s.type, VTP_ACC_STOCK);
    EXPECT_EQ(s.require, 1);
    EXPECT_STREQ(s.classId, kCGCAPIClassId);
    EXPECT_STREQ(s.param, "store=1");
    EXPECT_STREQ(s.signer, "A100000001");
    EXPECT_STREQ(s.signerKey, "K-77");
    EXPECT_STREQ(s.message, stock.message.c_str());
    EXPECT_STREQ(s.signText, "LOGIN|A100000001");
    EXPECT_EQ(s.signMode, 1);
    EXPECT_STREQ(s.extra, "2");
    EXPECT_EQ(s.extraValue, 7);
    EXPECT_EQ(got[1].type, VTP_ACC_FUTOPT);
    EXPECT_EQ(got[1].require, 0);

    // Kept with the object: by kind, of a login or of any; replaced per
    // login and kind; forgotten with the accounts.
    for (const VTP_CAINFO& c : got)
        ASSERT_TRUE(obj->AddCAInfo(&c, kLogin));
    // Same login and same kind with another signer: the look-up below must give A100000002, which
    // shows that the entry was replaced and the older one is not found first.
    VTP_CAINFO again = got[0];
    Put(again.signer, "A100000002");
    ASSERT_TRUE(obj->AddCAInfo(&again, kLogin));
    VTP_CAINFO out{};
    ASSERT_TRUE(obj->GetCAInfo(VTP_ACC_STOCK, &out, kLogin));
    EXPECT_STREQ(out.signer, "A100000002");
    // A null login asks for any login's certificate of that kind, whereas the look-up with a login
    // that stored none fails even though the kind exists.
    ASSERT_TRUE(obj->GetCAInfo(VTP_ACC_FUTOPT, &out, nullptr));
    EXPECT_EQ(out.type, VTP_ACC_FUTOPT);
    EXPECT_FALSE(obj->GetCAInfo(VTP_ACC_OVERSEAS, &out, kLogin));
    EXPECT_FALSE(obj->GetCAInfo(VTP_ACC_STOCK, &out, "B200000009"));
    obj->ClearAccounts();
    EXPECT_FALSE(obj->GetCAInfo(VTP_ACC_STOCK, &out, kLogin));

    // A certificate with nothing but its market replaces the full ones, so that logins in later
    // tests do not bring these signers along.
    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"S"});
    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"F"});
}

// The sign dialog after login: one sign check per certificate that the
// broker asks to sign, however many accounts share it; failures listed in
// the dialog, one a line.
TEST_F(Proxy, TheSignDialogChecksEachCertificateOnce) {
    testca::TestCA ca;
    std::time_t now = std::time(nullptr);
    std::string folder = g_env->home->str() + "/certs-signdlg";
    qvcert::CCertStore store(folder);
    testca::Issued mine = ca.Issue("A100000001", 0x7101, now - 86400, now + 90 * 86400);
    ASSERT_EQ(store.Import(mine.certPem, mine.keyPem, nullptr, "Cert-pw"), qvcert::CERT_OK);
    qvcert::SetCertStoreFolder(folder);
    std::string typed;
    // Counts the password prompts. Each case expects exactly one: a certificate shared by two
    // accounts is asked for once, and a signer without a stored certificate fails before the
    // password is needed.
    int asked = 0;
    qvcert::SetPasswordPrompt([&](const qvcert::CertInfo&, std::string* pw) {
        ++asked;
        *pw = typed;
        return true;
    });
    Broker().SetTrustedCA(ca.Pem());
    const char* picture = std::getenv("SORVIK_CERT_PICTURE");

    struct Case {
        const char* name;
        const char* password;
        const char* futuresSigner;   // the stock certificate is "A100000001"
        int checks;
        int failures;
        const char* words;
    };
    // In "shared" both accounts name the same signer, so two entries lead to one check.
    // "badpassword" makes that one check fail. In "twofailures" the futures signer is not in the
    // store, so there are two checks that fail for different reasons, one for the password and one
    // for the missing certificate.
    const Case cases[] = {
        {"shared", "Cert-pw", "A100000001", 1, 0, nullptr},
        {"badpassword", "wrong", "A100000001", 1, 1, "憑證密碼錯誤"},
        {"twofailures", "wrong", "A100000009", 2, 2, "找不到憑證"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::BrokerCertificate cert;
        cert.market = "S";
        cert.require = 1;
        cert.classId = kCGCAPIClassId;
        cert.signer = "A100000001";
        cert.signText = "LOGIN|A123456789";
        Broker().Store().SetCertificate(kLogin, cert);
        // The same structure is reused for the futures account, so class and sign text are
        // identical and the signer alone decides whether the two certificates count as one.
        cert.market = "F";
        cert.signer = c.futuresSigner;
        Broker().Store().SetCertificate(kLogin, cert);
        Answer a = Login();
        ASSERT_EQ(a.code, 0) << a.desc;
        ITSResultLogin* login = nullptr;
        ASSERT_TRUE(VTPResult_Login(a.result, &login));
        // Drops the accounts and certificates of the previous case. The loops below then copy the
        // login answer into the service object, which is where the dialog takes its certificates
        // from.
        obj->ClearAccounts();
        for (int i = 0; i < login->GetAccCount(); ++i) {
            VTP_ACCOUNT_INFO acc{};
            ASSERT_TRUE(login->GetAccount(i, &acc));
            obj->AddAccount(&acc);
        }
        for (int i = 0; i < login->GetCACount(); ++i) {
            VTP_CAINFO info{};
            ASSERT_TRUE(login->GetCAInfo(i, &info));
            obj->AddCAInfo(&info, kLogin);
        }
        login->Release();

        typed = c.password;
        asked = 0;
        // Taken after the login, so the login's own request is not counted. A passed check adds
        // exactly one request; a failed signing adds none.
        const size_t requests = Broker().RequestCount();
        CCASignDlg dlg;
        dlg.SetServiceObject(obj);
        ASSERT_TRUE(dlg.Create(CCASignDlg::IDD, nullptr));
        // The dialog does its checks while messages are pumped, so the test has to keep pumping
        // until it reports that it is finished.
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg.IsFinished(); }, 20000));
        EXPECT_EQ(dlg.GetCheckCount(), c.checks);
        EXPECT_EQ(dlg.GetFailureCount(), c.failures);
        EXPECT_EQ(asked, 1) << "only the stored certificate asks its password";
        if (c.failures == 0) {
            EXPECT_EQ(Broker().RequestCount(), requests + 1);
            EXPECT_EQ(Broker().LastParams("eCASignCheck.aspx")["p0"], "LOGIN|A123456789");
        } else {
            EXPECT_EQ(Broker().RequestCount(), requests) << "nothing unsigned reaches the broker";
            EXPECT_NE(std::string(dlg.GetFailureText().GetString()).find(c.words), std::string::npos)
                << dlg.GetFailureText().GetString();
            char label[1024] = {};
            ::GetDlgItemText(dlg.GetSafeHwnd(), 1151, label, sizeof label);
            // The lines are separated and not terminated by line breaks: one failure gives no
            // break, two failures give one.
            EXPECT_EQ(std::count(label, label + std::strlen(label), '\n'), c.failures - 1) << label;
            EXPECT_TRUE(::GetWindowLong(::GetDlgItem(dlg.GetSafeHwnd(), IDCANCEL), GWL_STYLE) & WS_VISIBLE);
            // The list stands in a 12-pixel font.
            LOGFONT lf{};
            auto font = reinterpret_cast<HFONT>(::SendDlgItemMessage(dlg.GetSafeHwnd(), 1151, WM_GETFONT, 0, 0));
            ASSERT_NE(font, nullptr);
            ASSERT_TRUE(::GetObject(font, sizeof lf, &lf));
            // A negative lfHeight gives the height of the characters in pixels, a positive one
            // that of the whole cell, so -12 is the 12-pixel font.
            EXPECT_EQ(lf.lfHeight, -12);
            if (picture)
                win32ui::RenderWindowToPng(dlg.GetSafeHwnd(),
                                           (std::string(picture) + "/casign-" + c.name + ".png").c_str());
        }
        // The window may already be gone when the checks are finished, so it is destroyed only
        // while it still has a handle.
        if (dlg.GetSafeHwnd())
            dlg.DestroyWindow();
    }

    // A service without accounts: nothing to check.
    obj->ClearAccounts();
    CCASignDlg empty;
    empty.SetServiceObject(obj);
    ASSERT_TRUE(empty.Create(CCASignDlg::IDD, nullptr));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return empty.IsFinished(); }, 20000));
    EXPECT_EQ(empty.GetCheckCount(), 0);
    if (empty.GetSafeHwnd())
        empty.DestroyWindow();

    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"S"});
    Broker().Store().SetCertificate(kLogin, sim::BrokerCertificate{"F"});
    Broker().SetTrustedCA("");
    qvcert::SetPasswordPrompt(nullptr);
    qvcert::SetCertStoreFolder("");
}

// The notice of a certificate: cut to its body when it has one.
TEST(CAMessage, TheNoticeIsCutToItsBody) {
    struct Case {
        const char* in;
        const char* kept;
    };
    // The notice is kept from the opening BODY tag through the closing one, tags included. Without
    // a closing tag everything to the end is kept. A text without an upper-case BODY tag comes
    // back unchanged, also when it is plain text or empty.
    const Case cases[] = {
        {"<HTML><HEAD></HEAD><BODY>請更新憑證</BODY></HTML>", "<BODY>請更新憑證</BODY>"},
        {"純文字通知", "純文字通知"},
        {"<HTML><BODY>未結束", "<BODY>未結束"},
        {"<body>lower case</body>", "<body>lower case</body>"},
        {"", ""},
    };
    for (const Case& c : cases) {
        CCAMsgDlg dlg;
        dlg.SetHtml(c.in);
        EXPECT_STREQ(dlg.GetHtml().GetString(), c.kept) << c.in;
    }
}

// With SORVIK_CERT_PICTURE set: a picture of the message dialog showing a
// notice (the HTML view runs only then).
TEST(CAMessage, PictureOfTheNotice) {
    const char* dir = std::getenv("SORVIK_CERT_PICTURE");
    if (!dir)
        return;
    CCAMsgDlg dlg;
    dlg.SetHtml("<HTML><BODY><h3>憑證即將到期</h3><p>您的憑證將於 2027/01/15 到期，請至憑證中心更新。</p>"
                "</BODY></HTML>");
    ASSERT_TRUE(dlg.Create(CCAMsgDlg::IDD, nullptr));
    ASSERT_NE(dlg.GetMessageWnd(), nullptr);
    dlg.ShowWindow(SW_SHOW);
    // The condition is always false on purpose: the call simply pumps for 3 seconds, which gives
    // the view time to load and paint the notice before the picture is taken.
    win32ui::PumpMessagesUntil([] { return false; }, 3000);
    win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (std::string(dir) + "/camessage.png").c_str());
    dlg.DestroyWindow();
}

// A refusal is still a complete answer. The message arrives and the result converts to a login
// result, but with a non-zero login code and no accounts, so a caller has to look at the code and
// not at the conversion.
TEST_F(Proxy, WrongPasswordIsTheBrokersRefusal) {
    Answer a = Login("wrong-pw");
    ASSERT_TRUE(a.arrived);
    EXPECT_NE(a.code, 0);
    EXPECT_FALSE(a.desc.empty());
    ITSResultLogin* login = nullptr;
    ASSERT_TRUE(VTPResult_Login(a.result, &login));
    EXPECT_NE(login->GetLoginCode(), 0);
    EXPECT_EQ(login->GetAccCount(), 0);
    login->Release();
}

// Every file under `dir` that holds `text`.
std::vector<std::string> FilesHolding(const std::filesystem::path& dir, const std::string& text) {
    // Reads each file whole and compares bytes, so text and binary files are treated alike. The
    // error code passed to the iterator makes a folder that cannot be opened an empty list instead
    // of an exception.
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (body.find(text) != std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

TEST_F(Proxy, APasswordChangeProvesTheOldOneAndGoesEnciphered) {
    ASSERT_EQ(Login().code, 0);
    // Reduces the outcome to one text so that the table can compare it: "not made" when the proxy
    // refuses to build the request, "no answer" when the message fails to come, "refused " and the
    // code when the result does not convert, and the bare code otherwise. "0" is success, while
    // "E71" is a verdict of the broker on the new password.
    auto change = [&](const char* oldPw, const char* newPw, const char* account = kLogin, int type = 0) {
        VTP_CHANGEPWD_INFO info{};
        info.type = type;
        Put(info.account, account);
        Put(info.oldPassword, oldPw);
        Put(info.newPassword, newPw);
        info.accountFlag = 1;
        ITSRequest* req = nullptr;
        VTP_CHANGEPWD_RESULT verdict{};
        if (!VTPRequest_ChangePwd(obj, &req, &info))
            return std::string("not made");
        Answer a = Run(req);
        if (!a.arrived)
            return std::string("no answer");
        BOOL answered = VTPResult_ChangePwd(a.result, &verdict);
        // Ties the ok field to the code in every case: it has to be 1 for a converted answer with
        // code "0" and 0 for everything else.
        EXPECT_EQ(verdict.ok, answered && std::string(verdict.code) == "0" ? 1 : 0);
        return std::string(answered ? "" : "refused ") + verdict.code;
    };
    const struct {
        const char *oldPw, *newPw, *account;
        int type;
        std::string outcome;
    } cases[] = {
        {kPassword, "", kLogin, 0, "not made"},               // no new password
        {kPassword, "Fresh9x", "", 10, "not made"},           // a professional change names its login
        {"wrong-pw", "Fresh9x", kLogin, 0, "refused E01"},    // the old password is proved
        {kPassword, "abc", kLogin, 0, "E71"},                 // too short
        {kPassword, "含中文密碼12", kLogin, 0, "E71"},         // letters and digits only
        {kPassword, kPassword, kLogin, 0, "E71"},             // the old one has a hyphen: not a new one
        {kPassword, "Fresh9x", kLogin2, 0, "refused E01"},    // another login's password is not this one's
    };
    // None of these attempts may change anything, and the successful change below depends on that:
    // it still proves kPassword as the old one.
    for (const auto& c : cases)
        EXPECT_EQ(change(c.oldPw, c.newPw, c.account, c.type), c.outcome) << c.newPw << " " << c.account;

    const std::string fresh = "Fresh9xQ2";
    ASSERT_EQ(change(kPassword, fresh.c_str()), "0");
    // The new password went enciphered and is nowhere in the logs or files.
    auto sent = Broker().LastParams("eChangePwd.aspx");
    EXPECT_EQ(sent["p0"], kLogin);
    EXPECT_FALSE(sent["n0"].empty());
    EXPECT_EQ(sent["n0"].find(fresh), std::string::npos);
    // Log lines may still be buffered; without the flush the search could miss a password that is
    // written to the file later.
    QVLogFlush();
    EXPECT_EQ(FilesHolding(g_env->home->path(), fresh), std::vector<std::string>{});
    // Requests in the login's name go with the new password; the old one no longer logs in.
    EXPECT_EQ(Send(2, 3, {}).code, 0);
    EXPECT_NE(Login().code, 0);
    EXPECT_EQ(Login(fresh.c_str()).code, 0);
    // The new password equals the old one and is otherwise acceptable, so the code is E72. The
    // same attempt with kPassword above ends in E71, because its hyphen breaks the rule on
    // characters.
    EXPECT_EQ(change(fresh.c_str(), fresh.c_str()), "E72");
    // A second change succeeds with the password set by the first, so the proxy and the broker
    // agree on the current one. The original cannot be restored this way because of its hyphen,
    // hence the direct write to the store.
    ASSERT_EQ(change(fresh.c_str(), "proxyPw31"), "0");
    ASSERT_TRUE(Broker().Store().SetPassword(kLogin, kPassword));
}

TEST_F(Proxy, StockOrderPlacedChangedAndCancelled) {
    ASSERT_EQ(Login().code, 0);
    size_t before = StockOrders().size();
    // The quantity is given in lots of 1000 shares: "2" is booked as 2000. The last field is the
    // caller's own mark and must arrive in the broker's order as cid. The limit of 590 lies under
    // the market, so the order rests and can still be changed.
    Answer placed = Send(2, 1, {{kStockAccount, "0", "0", "1", "2330", "2", "L", "590", "", "P-1"}});
    ASSERT_TRUE(placed.arrived);
    ASSERT_EQ(placed.code, 0) << placed.desc;
    EXPECT_EQ(placed.result->GetRecordCount(), 1);
    auto books = StockOrders();
    ASSERT_EQ(books.size(), before + 1);
    const sim::stock::Order& o = books.back();
    // Changing and cancelling name the order by its number and its id together with the broker's
    // date, so all three are kept as copies for the later requests.
    const std::string no = o.orderNo, oid = std::to_string(o.id), today = sim::BrokerToday();
    EXPECT_EQ(o.qOriginal, 2000);
    EXPECT_EQ(o.cid, "P-1");
    VTP_QUERY_INFO query{20261217, 4, 0};
    EXPECT_TRUE(ListHolds([&](ITSRequest** r) { return VTPRequest_QueryAll(obj, r, &query); },
                          [](ITSResult* r, ITSResultList** l) { return VTPResult_QueryAll(r, l); }, no));
    // A market order fills at once and is among the fills.
    ASSERT_EQ(Send(2, 1, {{kStockAccount, "0", "0", "1", "1101", "1", "M", "", "", "P-M"}}).code, 0);
    const std::string filled = StockOrders().back().orderNo;
    EXPECT_TRUE(ListHolds([&](ITSRequest** r) { return VTPRequest_QueryMatch(obj, r, &query); },
                          [](ITSResult* r, ITSResultList** l) { return VTPResult_QueryMatch(r, l); }, filled));
    // The counterpart of the check before: a resting order is in the list of all orders but has no
    // fill, so the fill query must not name it.
    EXPECT_FALSE(ListHolds([&](ITSRequest** r) { return VTPRequest_QueryMatch(obj, r, &query); },
                           [](ITSResult* r, ITSResultList** l) { return VTPResult_QueryMatch(r, l); }, no));
    // The day's whole trade of the account holds both orders.
    EXPECT_TRUE(TradeHolds(VTPRequest_QueryTrade, VTP_ACC_STOCK, kStockAccount, no));
    EXPECT_TRUE(TradeHolds(VTPRequest_QueryTrade, VTP_ACC_STOCK, kStockAccount, filled));
    ITSRequest* none = nullptr;
    EXPECT_FALSE(VTPRequest_QueryTrade(nullptr, &none));
    EXPECT_FALSE(VTPRequest_QueryTrade(obj, nullptr));

    // Takes one of the two lots away, so 2000 becomes 1000 in the broker's book. The cancellation
    // below then brings the rest to 0 and closes the order.
    Answer changed = Send(2, 2, {{kStockAccount, today, "0", "0", oid, no, "2330", "1", "2", "1", "0", "0"}});
    ASSERT_EQ(changed.code, 0) << changed.desc;
    EXPECT_EQ(StockOrder(no).qCurrent, 1000);

    Answer cancelled = Send(2, 12, {{kStockAccount, today, "0", "0", oid, no, "2330", "1", "0"}});
    ASSERT_EQ(cancelled.code, 0) << cancelled.desc;
    EXPECT_EQ(StockOrder(no).qCurrent, 0);
    EXPECT_FALSE(StockOrder(no).Open());
}

TEST_F(Proxy, FuturesOrderPlacedReducedAndCancelled) {
    ASSERT_EQ(Login().code, 0);
    sim::futures::FuturesBooks books(Broker().Store());
    size_t before = books.Orders(kFutAccount, "", "").size();
    Answer placed = Send(4, 1, {{kFutAccount, "1", "TXO16000E6", "1", "L", "100", "3", "0", "0", "", "", "0", "P-2"}});
    ASSERT_TRUE(placed.arrived);
    ASSERT_EQ(placed.code, 0) << placed.desc;
    auto orders = books.Orders(kFutAccount, "", "");
    ASSERT_EQ(orders.size(), before + 1);
    const sim::futures::Order& o = orders.back();
    EXPECT_EQ(o.quantity, 3);
    const std::string no = o.orderNo, oid = std::to_string(o.id), tdate = o.tradeDate;
    VTP_TFX_QUERY_INFO query{1, 8, 0};
    EXPECT_TRUE(ListHolds([&](ITSRequest** r) { return VTPRequest_TFXQueryAll(obj, r, &query); },
                          [](ITSResult* r, ITSResultList** l) { return VTPResult_TFXQueryAll(r, l); }, no));
    ASSERT_EQ(Send(4, 1, {{kFutAccount, "", "TXFF6", "1", "M", "", "1", "0", "0", "", "", "0", "P-FM"}}).code, 0);
    const std::string filled = books.Orders(kFutAccount, "", "").back().orderNo;
    EXPECT_TRUE(ListHolds([&](ITSRequest** r) { return VTPRequest_TFXQueryMatch(obj, r, &query); },
                          [](ITSResult* r, ITSResultList** l) { return VTPResult_TFXQueryMatch(r, l); }, filled));
    EXPECT_TRUE(TradeHolds(VTPRequest_TFX_QueryTrade, VTP_ACC_FUTOPT, kFutAccount, no));
    EXPECT_TRUE(TradeHolds(VTPRequest_TFX_QueryTrade, VTP_ACC_FUTOPT, kFutAccount, filled));

    // Takes one contract off the three placed, which leaves 2; the cancellation that follows
    // leaves 0.
    Answer reduced = Send(4, 48, {{"1", tdate, oid, no, "3", "1", "3", "0", "1", "1"}});
    ASSERT_EQ(reduced.code, 0) << reduced.desc;
    // Reads the book again on each call. A missing order gives -1, so that it cannot pass for a
    // cancelled order with nothing left.
    auto current = [&] {
        for (const auto& f : books.Orders(kFutAccount, "", ""))
            if (f.orderNo == no)
                return f.Current();
        return std::int64_t{-1};
    };
    EXPECT_EQ(current(), 2);

    Answer cancelled = Send(4, 2, {{"0", tdate, oid, no}});
    ASSERT_EQ(cancelled.code, 0) << cancelled.desc;
    EXPECT_EQ(current(), 0);
}

// The account block of a single-order look-up.
VTP_ACCOUNT_INFO AccountBlock(int type, const char* account, const char* login = kLogin) {
    VTP_ACCOUNT_INFO a{};
    a.type = type;
    Put(a.tradeId, account);
    Put(a.uid, login);
    return a;
}

// What a look-up gave: "-" for a failure, else the order's number and its fills' numbers.
std::string Found(BOOL ok, ITSResultOrderMatch* m, int orderNoMember, int fillOrderNoMember) {
    // A failed look-up must leave the result pointer null, and "- with a result" makes a violation
    // show up in the comparison. A success is written as the order's number followed by one number
    // per fill, so an order filled once reads as its number twice.
    if (!ok)
        return m ? "- with a result" : "-";
    std::string s = m->GetOrder()->Member(orderNoMember).GetString();
    for (int i = 0; i < m->GetMatchCount(); ++i)
        s += std::string(" ") + m->GetMatch(i)->Member(fillOrderNoMember).GetString();
    // Asks for one fill past the last, which must give null. The result is released afterwards, so
    // the caller must not use the pointer after this call.
    s += m->GetMatch(m->GetMatchCount()) ? " (fill past the end)" : "";
    m->Release();
    return s;
}

TEST_F(Proxy, OneStockOrderAndItsFillsAtOnce) {
    ASSERT_EQ(Login().code, 0);
    ASSERT_EQ(Send(2, 1, {{kStockAccount, "0", "0", "1", "2330", "2", "L", "590", "", "P-W"}}).code, 0);
    // Has to be a copy and not a reference: the list returned by StockOrders is a temporary that
    // is destroyed at the end of this line.
    const sim::stock::Order resting = StockOrders().back();
    ASSERT_EQ(Send(2, 1, {{kStockAccount, "0", "0", "1", "1101", "1", "M", "", "", "P-F"}}).code, 0);
    const sim::stock::Order filled = StockOrders().back();
    const std::string no = resting.orderNo, oid = std::to_string(resting.id), fno = filled.orderNo;
    const VTP_ACCOUNT_INFO acc = AccountBlock(VTP_ACC_STOCK, kStockAccount);
    const VTP_ACCOUNT_INFO other = AccountBlock(VTP_ACC_STOCK, kStockAccount2, kLogin2);
    struct Case {
        const char* what;
        std::string orderNo, oid;
        int kind;
        const VTP_ACCOUNT_INFO* account;
        std::string found;
    };
    // Kind 1 asks for the order alone and kind 2 for the order with its fills, so the filled order
    // shows its fill only under kind 2. When number and id are both given they must point to the
    // same order. The last case uses the second customer's account block, which must not reach an
    // order of the first.
    const Case cases[] = {
        {"by number", no, "", 1, &acc, no},
        {"by number and id", no, oid, 1, &acc, no},
        {"by id", "", oid, 1, &acc, no},
        {"resting, with fills", no, "", 2, &acc, no},
        {"filled, with fills", fno, "", 2, &acc, fno + " " + fno},
        {"filled, order only", fno, "", 1, &acc, fno},
        {"number and id of two orders", no, std::to_string(filled.id), 1, &acc, "-"},
        {"unknown number", "Z9999", "", 1, &acc, "-"},
        {"no key", "", "", 1, &acc, "-"},
        {"another account's order", no, "", 1, &other, "-"},
    };
    for (const Case& c : cases) {
        VTP_QUERYORDERNO_INFO key{};
        Put(key.orderNo, c.orderNo);
        Put(key.oid, c.oid);
        key.kind = c.kind;
        ITSResultOrderMatch* m = reinterpret_cast<ITSResultOrderMatch*>(1);
        BOOL ok = VTPGet_QueryOrderMatch2(obj, c.account, &key, &m);
        EXPECT_EQ(Found(ok, m, TSOrderRecord::OrderNo, 14), c.found) << c.what;
        // Not finding an order is no error: the look-up fails with error 0. The broker faults
        // further down give a non-zero error, and that is how a caller tells an absent order from
        // an unreadable book.
        EXPECT_EQ(VTPGetLastMatchError(), 0) << c.what;
    }
    // The order-id form.
    const struct {
        std::string oid;
        int kind;
        std::string found;
    } byIds[] = {{oid, 1, no}, {std::to_string(filled.id), 2, fno + " " + fno}, {"", 1, "-"}, {"999999", 1, "-"}};
    for (const auto& c : byIds) {
        VTP_QUERYOID_INFO key{};
        Put(key.oid, c.oid);
        key.kind = c.kind;
        ITSResultOrderMatch* m = nullptr;
        const BOOL ok = VTPGet_QueryOrderMatch(obj, &acc, &key, &m);
        EXPECT_EQ(Found(ok, m, TSOrderRecord::OrderNo, 14), c.found) << c.oid;
    }
    // The record is the day's order record: what the order query lists.
    VTP_QUERYORDERNO_INFO key{};
    Put(key.orderNo, no);
    key.kind = 1;
    ITSResultOrderMatch* m = nullptr;
    ASSERT_TRUE(VTPGet_QueryOrderMatch2(obj, &acc, &key, &m));
    EXPECT_EQ(std::string(m->GetOrder()->Member(TSOrderRecord::StockID).GetString()), "2330");
    EXPECT_EQ(std::string(m->GetOrder()->Member(TSOrderRecord::Qoriginal).GetString()), "2000");
    m->Release();

    // A broker's error answer is a failure with the broker's code.
    Broker().SetFault("eQueryAll.aspx", {sim::BrokerFault::Http500, 0});
    m = reinterpret_cast<ITSResultOrderMatch*>(1);
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(obj, &acc, &key, &m));
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(VTPGetLastMatchError(), 0);
    // The first fault is removed before the second is set, so that the order query works again and
    // just the reading of the fills fails. The whole look-up then has to fail instead of giving
    // the order as if it had no fills.
    Broker().ClearFaults();
    Broker().SetFault("eMatch.aspx", {sim::BrokerFault::Http500, 0});
    key.kind = 2;
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(obj, &acc, &key, &m)) << "the fills could not be read";
    EXPECT_NE(VTPGetLastMatchError(), 0);
    Broker().ClearFaults();
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(nullptr, &acc, &key, &m));
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(obj, nullptr, &key, &m));
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(obj, &acc, nullptr, &m));
    EXPECT_FALSE(VTPGet_QueryOrderMatch2(obj, &acc, &key, nullptr));
}

TEST_F(Proxy, OneFuturesOrderOfTwoLegsAndItsFillsAtOnce) {
    ASSERT_EQ(Login().code, 0);
    sim::futures::FuturesBooks books(Broker().Store());
    Answer spread = Send(4, 1, {{kFutAccount, "", "TXFF6", "1", "L", "50", "1", "0", "0", "TXFG6", "2", "0", "P-SP"}});
    ASSERT_EQ(spread.code, 0) << spread.desc;
    const sim::futures::Order two = books.Orders(kFutAccount, "", "").back();
    ASSERT_EQ(two.commId2, "TXFG6");
    ASSERT_EQ(Send(4, 1, {{kFutAccount, "", "TXFF6", "1", "M", "", "1", "0", "0", "", "", "0", "P-FM2"}}).code, 0);
    const sim::futures::Order filled = books.Orders(kFutAccount, "", "").back();
    const VTP_ACCOUNT_INFO acc = AccountBlock(VTP_ACC_FUTOPT, kFutAccount);
    VTP_TFX_QUERYORDERNO_INFO key{};
    Put(key.orderNo, two.orderNo);
    // The additional key must have no influence: the order is found by its number alone.
    Put(key.key2, "ignored");
    key.kind = 2;
    ITSResultOrderMatch* m = nullptr;
    ASSERT_TRUE(VTPGet_TFXQueryOrderMatch2(obj, &acc, &key, &m));
    EXPECT_EQ(std::string(m->GetOrder()->Member(TSFutOrderRecord::CommID).GetString()), "TXFF6");
    EXPECT_EQ(std::string(m->GetOrder()->Member(TSFutOrderRecord::CommID2).GetString()), "TXFG6");
    // The spread (a net of 38 at the legs' books) filled: its fill (and nothing else) is listed with it.
    ASSERT_EQ(m->GetMatchCount(), 1);
    EXPECT_EQ(std::string(m->GetMatch(0)->Member(TSFutMatchRecord::OrderNo).GetString()), two.orderNo);
    m->Release();
    VTP_TFX_QUERYOID_INFO byId{};
    Put(byId.oid, std::to_string(filled.id));
    byId.kind = 2;
    BOOL ok = VTPGet_TFXQueryOrderMatch(obj, &acc, &byId, &m);
    EXPECT_EQ(Found(ok, m, TSFutOrderRecord::OrderNo, TSFutMatchRecord::OrderNo), filled.orderNo + " " + filled.orderNo);
    Put(byId.oid, "999999");
    ok = VTPGet_TFXQueryOrderMatch(obj, &acc, &byId, &m);
    // The member numbers do not matter here, as a failed look-up returns before they are used.
    EXPECT_EQ(Found(ok, m, 1, 1), "-");
    Broker().SetFault("efQueryAll.aspx", {sim::BrokerFault::Http500, 0});
    EXPECT_FALSE(VTPGet_TFXQueryOrderMatch2(obj, &acc, &key, &m));
    EXPECT_NE(VTPGetLastMatchError(), 0);
    Broker().ClearFaults();
}

TEST_F(Proxy, AnOrderWithoutAnAnswerIsReportedAndSentOnce) {
    struct Case {
        const char* cid;
        sim::BrokerFaultSpec fault;
        int timeoutSeconds;
        const char* desc;   // part of the description
    };
    // Two ways to lose an answer. In the first the broker takes the order and its answer does not
    // arrive. In the second the answer takes 1500 ms while the service waits for 1 second. In both
    // the order exists although the request failed, so sending it again would buy twice.
    const Case cases[] = {
        {"LOST-1", {sim::BrokerFault::AnswerLost, 0}, 10, "(E001)"},
        {"SLOW-1", {sim::BrokerFault::Delay, 1500}, 1, "1 秒內未收到完整回應"},
    };
    ASSERT_EQ(Login().code, 0);
    for (const Case& c : cases) {
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // Loads the set-up text again with this case's time limit, which has to be in place before
        // the request is sent.
        ASSERT_EQ(config->SetInitData(Broker().SetupXml(1, c.timeoutSeconds).c_str()), 1);
        config->Release();
        size_t before = StockOrders().size();
        Broker().SetFault("eOrder.aspx", c.fault);
        Answer a = Send(2, 1, {{kStockAccount, "0", "0", "1", "2801", "1", "L", "20", "", c.cid}});
        ASSERT_TRUE(a.arrived) << c.cid;
        EXPECT_NE(a.code, 0) << c.cid;
        EXPECT_NE(a.desc.find(c.desc), std::string::npos) << c.cid << ": " << a.desc;
        // The broker books it (the late one once its delay is over), and only once.
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return StockOrders().size() > before; }, 10000)) << c.cid;
        // Success here means that the wait runs out. It covers the delay and 200 ms more, so 200
        // ms for the lost answer and 1700 ms for the slow one, long enough for a repeated order to
        // show up in the book.
        EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return StockOrders().size() > before + 1; },
                                                c.fault.delayMs + 200))
            << c.cid;
        EXPECT_EQ(StockOrders().back().cid, c.cid);
        Broker().ClearFaults();
    }
}

TEST_F(Proxy, AfterLogoutNothingIsSentInTheCustomersName) {
    ASSERT_EQ(Login().code, 0);
    VTP_ACCOUNT_INFO acc{};
    acc.type = VTP_ACC_STOCK;
    Put(acc.tradeId, kStockAccount);
    ASSERT_TRUE(obj->AddAccount(&acc));
    VTP_LOGOUT_INFO out{};
    Put(out.loginId, kLogin);
    ITSRequest* req = nullptr;
    ASSERT_TRUE(VTPRequest_Logout(obj, &req, &out));
    // The account added above has to disappear with the logout. The order sent afterwards must
    // fail and leave the broker's book as it was, so the check does not rest on the answer code
    // alone.
    EXPECT_EQ(Run(req, 7).code, 0);
    EXPECT_EQ(obj->GetAccCount(), 0);
    size_t before = StockOrders().size();
    Answer a = Send(2, 1, {{kStockAccount, "0", "0", "1", "2801", "1", "L", "20", "", ""}});
    EXPECT_NE(a.code, 0);
    EXPECT_EQ(StockOrders().size(), before);
}

TEST_F(Proxy, AFurtherLoginsAccountsGoWithItsOwnCredentials) {
    ASSERT_EQ(Login().code, 0);
    // A further login does not replace the first: requests without an account still go out as the
    // first login, as the next step shows.
    ASSERT_EQ(Login(kPassword2, kLogin2).code, 0);
    VTPRows order{{kStockAccount2, "0", "0", "1", "2801", "1", "L", "20", "", "UID-2"}};
    size_t before = StockOrders(kStockAccount2).size();

    // Without the account the request goes as the main login, which does not own it.
    Send(2, 1, order);
    EXPECT_EQ(StockOrders(kStockAccount2).size(), before);

    VTP_ACCOUNT_INFO acc{};
    acc.type = VTP_ACC_STOCK;
    Put(acc.tradeId, kStockAccount2);
    Put(acc.uid, kLogin2);
    ITSRequest* req = nullptr;
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 1, order));
    // The account's uid picks the login whose credentials are used. The same rows that booked
    // nothing a moment ago now book an order, and this block is the only difference.
    ASSERT_EQ(req->SetAccountInfo(&acc), 0);
    Answer placed = Run(req);
    EXPECT_EQ(placed.code, 0) << placed.desc;
    ASSERT_EQ(StockOrders(kStockAccount2).size(), before + 1);
    EXPECT_EQ(StockOrders(kStockAccount2).back().cid, "UID-2");

    // Logging the further login out leaves the main one.
    VTP_LOGOUT_INFO out{};
    Put(out.loginId, kLogin2);
    ASSERT_TRUE(VTPRequest_Logout(obj, &req, &out));
    EXPECT_EQ(Run(req).code, 0);
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 1, order));
    ASSERT_EQ(req->SetAccountInfo(&acc), 0);
    Run(req);
    // The same request with the same account block books nothing more once its login is logged
    // out. The query after it shows that the main login still works.
    EXPECT_EQ(StockOrders(kStockAccount2).size(), before + 1);
    EXPECT_EQ(Send(2, 3, {}).code, 0);
}

TEST_F(Proxy, ARequestRunsOnceAndCancelledOrOrphanedAnswersAreDropped) {
    ASSERT_EQ(Login().code, 0);
    g_got.clear();
    VTPRows query{};
    // Cancelled: nothing posted, the answer is still there.
    ITSRequest* req = nullptr;
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 3, query));
    VTP_NOTIFYPARAM notify{wnd, kDone, 99};
    ASSERT_EQ(req->Call(&notify), 0);
    // A request can be started once; a second Call is refused with -2 and does not disturb the
    // first.
    EXPECT_EQ(req->Call(&notify), -2);
    // Cancelling stops the notification and not the work: the worker runs to its end and the
    // result can still be fetched with code 0. The test therefore waits on IsPending, as no
    // message will come.
    req->Cancel();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !req->IsPending(); }, 20000));
    // Pumps for another 100 ms after the request has finished, so that a message posted by mistake
    // would be dispatched and recorded before the list is checked.
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    ITSResult* r = nullptr;
    ASSERT_TRUE(req->GetResult(&r));
    EXPECT_EQ(r->GetResultCode(), 0);
    r->Release();
    req->Release();

    // The asking window is gone: the answer goes nowhere.
    HWND gone = CreateWindowEx(0, "TradeProxyTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 3, query));
    VTP_NOTIFYPARAM toGone{gone, kDone, 98};
    ASSERT_EQ(req->Call(&toGone), 0);
    // The window goes while the request is running. The request has to finish and let go of its
    // resources although its target no longer exists.
    DestroyWindow(gone);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !req->IsPending(); }, 20000));
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    req->Release();
    // One check for both parts, since the list has not been cleared since the start of the test.
    EXPECT_TRUE(g_got.empty());

    // A tracker record: the event is set.
    HANDLE ev = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 3, query));
    // Without a window the LPARAM is taken as an event handle. The thread then blocks on the event
    // without pumping messages, which shows that this way of answering needs no message loop. The
    // event is closed after the request that may signal it has been released.
    VTP_NOTIFYPARAM tracker{nullptr, 0, reinterpret_cast<LPARAM>(ev)};
    ASSERT_EQ(req->Call(&tracker), 0);
    EXPECT_EQ(WaitForSingleObject(ev, 20000), WAIT_OBJECT_0);
    req->Release();
    CloseHandle(ev);
}

TEST_F(Proxy, BadRequestsAreRefusedBeforeTheyStart) {
    ITSRequest* req = reinterpret_cast<ITSRequest*>(1);
    VTP_LOGIN_INFO info{};
    Put(info.loginId, kLogin);
    // A login type that the proxy does not know makes it refuse the request and clear the pointer.
    // The type is set back to 0 for the next check, so that the empty login id is the sole reason
    // for that refusal.
    info.loginType = 5;
    EXPECT_FALSE(VTPRequest_Login(obj, &req, &info));
    EXPECT_EQ(req, nullptr);
    info.loginType = 0;
    info.loginId[0] = '\0';
    EXPECT_FALSE(VTPRequest_Login(obj, &req, &info));
    EXPECT_FALSE(VTPRequest_Login(nullptr, &req, &info));
    EXPECT_FALSE(VTPRequest_Service(obj, &req, 0, 1, {}));
    EXPECT_FALSE(VTPRequest_Service(obj, nullptr, 2, 1, {}));
    ASSERT_TRUE(VTPRequest_Service(obj, &req, 2, 3, {}));
    // A request without a target is not started, so there is no result to fetch below.
    EXPECT_EQ(req->Call(nullptr), -1);
    EXPECT_EQ(req->SetAccountInfo(nullptr), -1);
    ITSResult* r = nullptr;
    EXPECT_FALSE(req->GetResult(&r));
    req->Release();
}

// What a request carries, as its diagnostics read it: the account without
// its password and trade key, the rows' fields with every credential of the
// request masked.
TEST_F(Proxy, ARequestShowsWhatItCarriesWithoutItsCredentials) {
    // Collects the fields in order through the request's parameter object, which has a reference
    // of its own. The texts are copied into strings before that reference is released.
    auto fieldsOf = [](ITSRequest* req) {
        std::vector<std::string> out;
        ITSParam* param = nullptr;
        EXPECT_TRUE(req->GetParam(&param));
        if (!param)
            return out;
        for (int i = 0; i < param->GetCount(); ++i)
            out.emplace_back(param->GetField(i));
        param->Release();
        return out;
    };
    ITSRequest* query = nullptr;
    // The row is given before the account block that names the same text as trade key. The mask in
    // the expected fields shows that credentials added later still count when the fields are read.
    ASSERT_TRUE(VTPRequest_Service(obj, &query, 2, 3, {{kStockAccount, "20260518", "secret-key-77"}}));
    EXPECT_EQ(query->GetAccCount(), 0);
    VTP_ACCOUNT_INFO account{};
    EXPECT_FALSE(query->GetAccount(0, &account));
    account.type = VTP_ACC_STOCK;
    Put(account.tradeId, kStockAccount);
    Put(account.uid, kLogin);
    Put(account.password, "acct-Pw-5");
    Put(account.tradeKey, "secret-key-77");
    ASSERT_EQ(query->SetAccountInfo(&account), 0);
    ASSERT_EQ(query->GetAccCount(), 1);
    VTP_ACCOUNT_INFO shown{};
    ASSERT_TRUE(query->GetAccount(0, &shown));
    // The index lies just past the single account. The failed call is followed by checks on the
    // block filled before it.
    EXPECT_FALSE(query->GetAccount(1, &shown)) << "one account";
    EXPECT_STREQ(shown.tradeId, kStockAccount);
    EXPECT_STREQ(shown.uid, kLogin);
    EXPECT_STREQ(shown.password, "");
    EXPECT_STREQ(shown.tradeKey, "");
    EXPECT_EQ(fieldsOf(query), (std::vector<std::string>{kStockAccount, "20260518", "********"}));
    query->Release();

    ASSERT_EQ(Login().code, 0);
    VTP_CHANGEPWD_INFO change{};
    Put(change.account, kLogin);
    Put(change.oldPassword, kPassword);
    Put(change.newPassword, "Fresh9xQ7");
    ITSRequest* pwd = nullptr;
    ASSERT_TRUE(VTPRequest_ChangePwd(obj, &pwd, &change));
    // Two fields are shown, the login and the masked new password; the old password does not
    // appear among them. The request is released without being started, so the password stays as
    // it is.
    EXPECT_EQ(fieldsOf(pwd), (std::vector<std::string>{kLogin, "********"})) << "the new password is masked";
    pwd->Release();

    // The login's own password in a row is masked too.
    ITSRequest* echo = nullptr;
    ASSERT_TRUE(VTPRequest_Service(obj, &echo, 2, 3, {{kPassword, "x"}}));
    EXPECT_EQ(fieldsOf(echo), (std::vector<std::string>{"********", "x"}));
    echo->Release();
}

// Needs no fixture, as it calls the trade library and the session directly. The library was
// initialised by the global environment.
TEST(TradeLibrary, ServiceTypesAndTradeDates) {
    int type = -1;
    EXPECT_TRUE(VTGetTSServiceType("tsneverset", &type));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(VTSetTSServiceType("tshld", 2));
    EXPECT_TRUE(VTGetTSServiceType("tshld", &type));
    EXPECT_EQ(type, 2);
    EXPECT_FALSE(VTGetTSServiceType("../x", &type));

    struct Case {
        long tdate;
        bool ok;
    };
    // The order matters. Two valid dates come first so that the second has a predecessor. Then
    // come month 13, day 0 and no date at all, which must be refused and leave the stored value at
    // 20261218.
    const Case cases[] = {{20261217, true}, {20261218, true}, {20261301, false}, {20261200, false}, {0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(VTSetTDate("tshld", 4, c.tdate) != FALSE, c.ok) << c.tdate;
    // Dates reach the session as their local midnights.
    auto midnight = [](int y, int m, int day) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = day;
        t.tm_isdst = -1;
        return static_cast<LONG>(std::mktime(&t));
    };
    QVS_TDATE d{};
    ASSERT_TRUE(QVSGetTDate("tshld", 4, &d));
    EXPECT_EQ(d.Value, 20261218);
    EXPECT_EQ(d.Date, midnight(2026, 12, 18));
    EXPECT_EQ(d.Last, midnight(2026, 12, 17));
    // Setting the same date again keeps its last one.
    ASSERT_TRUE(VTSetTDate("tshld", 4, 20261218));
    ASSERT_TRUE(QVSGetTDate("tshld", 4, &d));
    EXPECT_EQ(d.Last, midnight(2026, 12, 17));
    // A clear forgets the service's dates (another service's stay); a bad id
    // clears nothing.
    ASSERT_TRUE(VTSetTDate("tsother", 4, 20261210));
    EXPECT_FALSE(VTClearAllCache("../x"));
    EXPECT_FALSE(VTClearAllCache(nullptr));
    EXPECT_TRUE(VTClearAllCache("tshld"));
    ASSERT_TRUE(VTSetTDate("tshld", 4, 20261221));
    ASSERT_TRUE(QVSGetTDate("tshld", 4, &d));
    EXPECT_EQ(d.Value, 20261221);
    // The new date has no predecessor although 18 December was set earlier, so the clear removed
    // the history and not just the current value.
    EXPECT_EQ(d.Last, 0);
    ASSERT_TRUE(VTSetTDate("tsother", 4, 20261211));
    ASSERT_TRUE(QVSGetTDate("tsother", 4, &d));
    EXPECT_EQ(d.Last, midnight(2026, 12, 10));
}

} // namespace
