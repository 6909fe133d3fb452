// The account-query service against the simulated query server: an order
// placed through libtshld.so is found by the inventory and history queries,
// the query password is checked, changed and locked, asynchronous answers
// come through the message service, and a server that closes mid-answer or
// sends garbage ends the request with a failure, never a crash.
#include "../qvnotice/raw_peer.h"
#include "qvlog/qvlog.h"
#include "qvnotice/msgengine.h"
#include "qvnotice/qvnotice.h"
#include "qvquery/torapi.h"
#include "qvtrademsg/vtmsg.h"
#include "sim/exchange.h"
#include "simbroker/broker.h"
#include "simbroker/page.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "futures/futures_books.h"
#include "stock/stock_books.h"
#include "test_home.h"
#include "tshost.h"
#include "win32/winerror.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char* kQueryLogin = "S120000001";
const char* kLoginPassword = "tw-Login-77";
const char* kQueryAccount = "9800001";
const char* kQueryPassword = "qry-Pw-42";

struct Received {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Received> g_queryGot;

LRESULT CALLBACK QueryListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERY_NOTIFY || msg == WM_MSG_NOTIFY || msg == WM_MSG_DIRECT_NOTIFY) {
        g_queryGot.push_back({msg, wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

template <std::size_t N>
void PutQueryText(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

class Query : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        sim::BrokerOptions bo;
        bo.dbPath = home.str() + "/books.db";
        bo.clock = &clock;
        bo.matchPeriodMs = 0;
        broker = std::make_unique<sim::SimBroker>(bo);
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        ASSERT_TRUE(broker->Store().AddUser(kQueryLogin, kLoginPassword, "張台股"));
        ASSERT_TRUE(broker->Store().AddAccount({kQueryAccount, kQueryLogin, "S", "張台股"}));
        ASSERT_TRUE(broker->Store().AddAccount({"9800002", kQueryLogin, "S", "張台股"}));
        ASSERT_TRUE(broker->Store().AddAccount({"F900001", kQueryLogin, "F", "張台股"}));
        sim::NoticeOptions no;
        no.books = &broker->Store();
        no.verifiedStreamsOnly = true;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &broker->Store();
        qo.notices = notices.get();
        qo.pageBase = "http://127.0.0.1:1/service";
        qo.failDelayMs = 1;  // wrong tries are answered without waiting here
        qo.maxFailDelayMs = 4;
        qo.waitSeconds = 60;  // a wait no test outlasts
        qo.hashIterations = 1000;
        server = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_TRUE(server->SetQueryPassword(kQueryAccount, kQueryPassword));

        WNDCLASS wc{};
        wc.lpfnWndProc = QueryListenProc;
        wc.lpszClassName = "QueryListenTest";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, "QueryListenTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(wnd, 1, "test", ""));
        ASSERT_TRUE(TORConnect(server->Host().c_str(), "TDS"));
        g_queryGot.clear();
    }
    void TearDown() override {
        TORDisConnect();
        TORFini();
        VDMsgShutdown();
        DestroyWindow(wnd);
        server.reset();
        notices.reset();
        broker.reset();
        QVLogFini();
    }

    // Waits for 1154 of a handle; its wParam, or -1 when none came.
    int WaitFor(DWORD handle, int ms = 8000) {
        int wp = -1;
        win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_queryGot)
                if (r.msg == WM_QUERY_NOTIFY && static_cast<DWORD>(r.lp) == handle) {
                    wp = static_cast<int>(r.wp);
                    return true;
                }
            return false;
        }, ms);
        return wp;
    }
    int VerifyStatus(const std::string& id, const std::string& password) {
        TORParamVerify v{};
        PutQueryText(v.userId, kQueryLogin);
        PutQueryText(v.queryId, id);
        PutQueryText(v.loginName, kQueryLogin);
        PutQueryText(v.password, password);
        DWORD h = 0;
        if (!TORVerify(&v, &h) || WaitFor(h) != 0)
            return -1;
        ITORVerify* a = nullptr;
        int status = TORGetInterfaceVerify(h, &a) && a ? a->GetResult()->status : -1;
        TORRelease(h);
        return status;
    }
    TORParamQueryTDF QueryParam(const std::string& codes) {
        TORParamQueryTDF q{};
        PutQueryText(q.userId, kQueryLogin);
        PutQueryText(q.queryId, kQueryAccount);
        PutQueryText(q.codes, codes);
        return q;
    }
    // Places an order through the trading-service library as the trade proxy does.
    std::string PlaceThroughTshld(const std::string& qty) {
        if (!ts.Service()) {
            std::string error;
            EXPECT_TRUE(ts.Load(TSHLD_LIBRARY_PATH, &error)) << error;
            EXPECT_EQ(ts.Service()->Init(broker->SetupXml(1, 10).c_str()), 1);
            ts.Service()->SetProductMask(1 | 2 | 4 | 8);
        }
        RAZTextList account = tshost::MakeAccount(kQueryLogin, kLoginPassword);
        auto r = ts.Request(2, 1, &account, {{kQueryAccount, "0", "0", "1", "2330", qty, "M", "0", "", "C-9"}});
        EXPECT_EQ(r.outcome, RAZ_OUTCOME_OK) << r.xml.str();
        auto orders = sim::stock::Orders(broker->Store(), {kQueryAccount});
        return orders.empty() ? std::string() : orders.back().orderNo;
    }

    sorvik::test::TempHome home;
    // The market's clock: a Tuesday morning in continuous trading (Taiwan
    // time), so that orders meet the book at once.
    sim::ManualClock clock{sim::ExchangeMs(20240604, 10 * 3600)};
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> server;
    tshost::TSHost ts;
    HWND wnd = nullptr;
};

TEST_F(Query, OrdersPlacedThroughTheTradingLibraryComeBackInAccountQueries) {
    std::string orderNo = PlaceThroughTshld("2");
    ASSERT_FALSE(orderNo.empty());
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);

    // synchronous: the inventory holds the two lots bought today
    TORParamQueryTDF q = QueryParam("F031,F040,F011,XXXX");
    DWORD h = 0;
    ASSERT_TRUE(TORQueryTDF(&q, &h));
    ASSERT_EQ(WaitFor(h), 0);
    ITORTDF* a = nullptr;
    ASSERT_TRUE(TORGetInterfaceQueryTDF(h, &a));
    EXPECT_EQ(a->GetStatus(), TOR_STATUS_OK);
    EXPECT_EQ(a->GetItemCount(), 3) << "an unknown code gives no item";
    ITORTDFItem* inv = nullptr;
    ASSERT_TRUE(a->GetItem("F011", &inv));
    EXPECT_EQ(inv->GetBalanceDate(), std::atoi(sim::BrokerToday().c_str()));
    ASSERT_EQ(inv->GetRecordLength(), 20);
    ASSERT_GE(inv->GetRecordCount(), 1);
    std::string recs(static_cast<std::size_t>(inv->GetRecordCount()) * 20, '\0');
    ASSERT_TRUE(inv->ReadRecords(recs.data()));
    int found = 0;
    for (std::size_t at = 0; at < recs.size(); at += 20) {
        std::uint16_t kind;
        std::int32_t net;
        std::memcpy(&kind, recs.data() + at, 2);
        std::memcpy(&net, recs.data() + at + 16, 4);
        if (recs.compare(at + 2, 6, "2330  ") == 0 && kind == 0) {
            ++found;
            EXPECT_EQ(net, 2000) << "two lots bought today, in shares";
        }
    }
    EXPECT_EQ(found, 1);
    ITORTDFItem* none = nullptr;
    EXPECT_FALSE(a->GetItem("XXXX", &none));
    EXPECT_TRUE(TORRelease(h));
    EXPECT_FALSE(TORGetInterfaceQueryTDF(h, &a)) << "released";

    // asynchronous: the history page comes when its ticket is handed in
    VTMInit(wnd);
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices->Port()));
    ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
    ASSERT_TRUE(VTAddMsg("TQ", kQueryAccount, 0));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("TOR"); }));
    // the announcement can come before or after the answer that names the
    // ticket; either way the page is fetched once
    for (bool announceFirst : {false, true}) {
        SCOPED_TRACE(announceFirst ? "ticket announced first" : "answer first");
        if (announceFirst)
            server->SetFault(sim::QueryFault::AnnounceFirst);
        void* sym = VTGetMsgSymbol("TQ", kQueryAccount);
        const int before = VTGetMsgSymbolCount(sym);
        VTReleaseMsgSymbol(sym);
        g_queryGot.clear();
        q = QueryParam("Q040");
        ASSERT_TRUE(TORAsyncQueryTDF(&q, &h));
        bool handed = false;
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_queryGot) {
                MsgNotifyRecord rec{};
                if (handed || r.msg != WM_MSG_NOTIFY || (r.wp != MSGN_ROW && r.wp != MSGN_ROWS) ||
                    VTMGetNotify(static_cast<UINT>(r.lp), &rec) < 0)
                    continue;
                void* sym = VTGetMsgSymbol("TQ", kQueryAccount);
                int last = VTGetMsgSymbolCount(sym);
                char* block = nullptr;
                int size = 0, n = 0;
                if (last > before && VTGetMsgSymbolData(sym, last, 1, &block, &size, &n)) {
                    std::string text(block, strnlen(block, size));
                    if (text.size() == 18 && text.rfind("12", 0) == 0) {
                        TORParamAsyncTDFReady ready{};
                        PutQueryText(ready.notice, text.substr(2));
                        handed = TORAsyncTDFReady(&ready) != 0;
                        EXPECT_TRUE(handed) << "the ticket is taken";
                        EXPECT_FALSE(TORAsyncTDFReady(&ready)) << "a ticket is taken once";
                    }
                    VTFreeMsgSymbolData(block);
                }
                VTReleaseMsgSymbol(sym);
            }
            return handed;
        }));
        ASSERT_EQ(WaitFor(h), 0);
        ASSERT_TRUE(TORGetInterfaceAsyncQueryTDF(h, &a));
        EXPECT_EQ(a->GetStatus(), TOR_STATUS_ASYNC_OK);
        ITORTDFItem* page = nullptr;
        ASSERT_TRUE(a->GetItem("Q040", &page));
        std::string body(static_cast<std::size_t>(page->GetRecordCount() * page->GetRecordLength()), '\0');
        ASSERT_TRUE(page->ReadRecords(body.data()));
        body.resize(strlen(body.c_str()));
        EXPECT_NE(body.find(orderNo), std::string::npos) << body;
        EXPECT_NE(body.find("2330"), std::string::npos);
        TORRelease(h);
    }
}

TEST_F(Query, FuturesCodesReadTheFuturesAccountsOfTheSameLogin) {
    sim::futures::FuturesBooks books(broker->Store());
    ASSERT_TRUE(books.SetCash("F900001", 100000000));
    auto trade = [&](const char* side, const char* offset) {
        sim::futures::FuturesBooks::NewOrder o;
        o.accountId = "F900001";
        o.commId = "TXFF4";
        o.side = side;
        o.priceType = "L";
        o.price = side[0] == 'B' ? "17400" : "17600";  // away from the market: rests until filled here
        o.quantity = "1";
        o.cond = "R";
        o.offset = offset;
        o.orderType = "0";
        sim::futures::Order placed;
        auto out = books.PlaceOrder(o, &placed);
        ASSERT_TRUE(out.ok()) << out.code << " " << out.message;
        ASSERT_TRUE(books.AddFill(placed.orderNo, 1, side[0] == 'B' ? 17400 : 17600).ok());
    };
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    auto ask = [&](const char* code, std::string& records, int& length) {
        TORParamQueryTDF q = QueryParam(code);
        DWORD h = 0;
        ASSERT_TRUE(TORQueryTDF(&q, &h));
        ASSERT_EQ(WaitFor(h), 0);
        ITORTDF* a = nullptr;
        ITORTDFItem* item = nullptr;
        ASSERT_TRUE(TORGetInterfaceQueryTDF(h, &a));
        ASSERT_TRUE(a->GetItem(code, &item));
        length = item->GetRecordLength();
        records.assign(static_cast<std::size_t>(length * item->GetRecordCount()), '\0');
        ASSERT_TRUE(item->ReadRecords(records.data()));
        TORRelease(h);
    };
    trade("B", "0");
    std::string recs;
    int len = 0;
    ask("Q030", recs, len);
    ASSERT_EQ(len, 128);
    ASSERT_EQ(recs.size(), 128u) << "one open line";
    EXPECT_EQ(recs.substr(0, 13), "FNTXFF4     B");
    std::int32_t qty;
    std::memcpy(&qty, recs.data() + 21, 4);
    EXPECT_EQ(qty, 1);
    double price;
    std::memcpy(&price, recs.data() + 13, 8);
    EXPECT_DOUBLE_EQ(price, 17400) << "the average price";

    ask("Q050", recs, len);
    ASSERT_EQ(len, 162);
    ASSERT_EQ(recs.size(), 162u) << "one open lot";
    EXPECT_EQ(recs.substr(0, 2), "FN");
    EXPECT_EQ(recs.substr(19, 11), "TXFF4     B");
    std::memcpy(&qty, recs.data() + 38, 4);
    EXPECT_EQ(qty, 1);

    trade("S", "1");
    ask("Q030", recs, len);
    EXPECT_TRUE(recs.empty()) << "nothing open after the close";
    ask("Q020", recs, len);
    ASSERT_EQ(len, 92);
    ASSERT_EQ(recs.size(), 92u) << "one closed lot";
    EXPECT_EQ(recs.substr(29, 11), "TXFF4     S") << "the closing fill";
    EXPECT_EQ(recs.substr(69, 11), "TXFF4     B") << "the opening lot";
    double gain;
    std::memcpy(&gain, recs.data() + 4, 8);
    EXPECT_DOUBLE_EQ(gain, 200.0 * 200) << "200 points at 200 a point";
}

TEST_F(Query, PasswordChecksGiveTheirStatuses) {
    EXPECT_EQ(VerifyStatus("9800002", "anything"), TOR_STATUS_UNKNOWN_ID) << "an account without a query password";
    EXPECT_EQ(VerifyStatus("1234567", "x"), TOR_STATUS_UNKNOWN_ID);
    EXPECT_EQ(VerifyStatus(kQueryAccount, ""), TOR_STATUS_WRONG_PASSWORD);
    EXPECT_EQ(VerifyStatus(kQueryAccount, "wrong"), TOR_STATUS_WRONG_PASSWORD) << "the second makes the id wait";
    EXPECT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_LOCKED) << "the wait holds the right one";
    EXPECT_TRUE(server->IsLocked(kQueryAccount));
    // a record whose texts have no terminator within their width is refused here
    TORParamVerify v;
    std::memset(&v, 'A', sizeof v);
    DWORD h = 7;
    EXPECT_FALSE(TORVerify(&v, &h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(h, 0u);
    EXPECT_FALSE(TORVerify(nullptr, &h));
}

// The program keeps the device token of a verification owner-only in its
// data folder and brings it next time: a stranger's ten wrong passwords
// (raw connections of its own) make the id wait, but not this program, which
// is told what the time and cause of the wait were and of the wrong tries.
TEST_F(Query, AStrangersWrongPasswordsDoNotHoldThisProgramsVerification) {
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    struct stat st{};
    ASSERT_EQ(stat((home.str() + "/tor_device.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int wrong = 0, held = 0;
    std::string cause;
    for (int i = 0; i < 10; ++i) {
        auto link = rawpeer::Connect(server->Port());
        qvmsg::Frame ok, answer;
        ASSERT_TRUE(link && link->Send(qvmsg::Frame{'H', {"TDS"}}) && link->Read(ok, 5000));
        ASSERT_TRUE(link->Send(qvmsg::Frame{'V', {"1", kQueryLogin, "", kQueryAccount, kQueryLogin, "guess" + std::to_string(i)}}));
        ASSERT_TRUE(link->Read(answer, 10000));
        wrong += answer.IntField(1) == TOR_STATUS_WRONG_PASSWORD;
        held += answer.IntField(1) == TOR_STATUS_LOCKED;
        if (answer.IntField(1) == TOR_STATUS_LOCKED)
            cause = answer.Field(9);
    }
    EXPECT_EQ(wrong, 2) << "from the second the id waits";
    EXPECT_EQ(held, 8);
    EXPECT_EQ(cause, "id");
    TORParamVerify v{};
    PutQueryText(v.userId, kQueryLogin);
    PutQueryText(v.queryId, kQueryAccount);
    PutQueryText(v.loginName, kQueryLogin);
    PutQueryText(v.password, kQueryPassword);
    DWORD h = 0;
    ASSERT_TRUE(TORVerify(&v, &h));
    ASSERT_EQ(WaitFor(h), 0);
    ITORVerify* a = nullptr;
    ASSERT_TRUE(TORGetInterfaceVerify(h, &a) && a);
    EXPECT_EQ(a->GetResult()->status, TOR_STATUS_OK) << "this program's token is not held";
    EXPECT_EQ(a->GetResult()->missed, 2);
    EXPECT_GT(a->GetResult()->missedAt, 0);
    TORRelease(h);
    ASSERT_EQ(stat((home.str() + "/tor_device.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Without the token the id's wait holds, and says so.
    std::filesystem::remove(home.str() + "/tor_device.dat");
    PutQueryText(v.password, kQueryPassword);
    ASSERT_TRUE(TORVerify(&v, &h));
    ASSERT_EQ(WaitFor(h), 0);
    ASSERT_TRUE(TORGetInterfaceVerify(h, &a) && a);
    EXPECT_EQ(a->GetResult()->status, TOR_STATUS_LOCKED);
    EXPECT_GT(a->GetResult()->lockSeconds, 0);
    EXPECT_STREQ(a->GetResult()->cause, "id");
    TORRelease(h);
}

TEST_F(Query, ChangedPasswordReplacesTheOldOne) {
    struct Case {
        const char* oldPwd;
        const char* newPwd;
        int status;
    };
    const Case cases[] = {
        {"wrong", "abcd1234", TOR_STATUS_WRONG_PASSWORD},
        {kQueryPassword, "abc", TOR_STATUS_BAD_INPUT},
        {kQueryPassword, kQueryPassword, TOR_STATUS_BAD_INPUT},
        {kQueryPassword, "ab cd1234", TOR_STATUS_BAD_INPUT},
        {kQueryPassword, "New-Pw-9", TOR_STATUS_OK},
    };
    for (const auto& c : cases) {
        TORParamChangePwd p{};
        PutQueryText(p.userId, kQueryLogin);
        PutQueryText(p.queryId, kQueryAccount);
        PutQueryText(p.oldPassword, c.oldPwd);
        PutQueryText(p.newPassword, c.newPwd);
        DWORD h = 0;
        ASSERT_TRUE(TORChangePwd(&p, &h));
        ASSERT_EQ(WaitFor(h), 0);
        ITORChangePasswd* a = nullptr;
        ASSERT_TRUE(TORGetInterfaceChangePasswd(h, &a));
        EXPECT_EQ(a->GetStatus(), c.status) << c.oldPwd << " -> " << c.newPwd;
        TORRelease(h);
    }
    EXPECT_EQ(VerifyStatus(kQueryAccount, "New-Pw-9"), TOR_STATUS_OK);
    EXPECT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_WRONG_PASSWORD);
}

TEST_F(Query, QueriesNeedAVerifiedIdOnTheConnection) {
    TORParamQueryTDF q = QueryParam("F011");
    DWORD h = 0;
    ASSERT_TRUE(TORQueryTDF(&q, &h));
    ASSERT_EQ(WaitFor(h), 0);
    ITORTDF* a = nullptr;
    ASSERT_TRUE(TORGetInterfaceQueryTDF(h, &a));
    EXPECT_EQ(a->GetStatus(), TOR_STATUS_LOCKED);
    EXPECT_EQ(a->GetItemCount(), 0);
    TORRelease(h);
    TORParamQueryTDF bad = q;
    std::memset(bad.queryId, '9', sizeof bad.queryId);  // over-long id
    EXPECT_FALSE(TORQueryTDF(&bad, &h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    TORParamQueryTDF empty = QueryParam("");
    EXPECT_FALSE(TORQueryTDF(&empty, &h));
}

// The message service's account streams of a query id stay shut until the
// query server has verified the id's password: a query of the stream fails,
// a subscription gets no rows; after the verification both work, and the
// subscription made earlier receives what the stream holds.
TEST_F(Query, AnUnverifiedQueryIdsStreamsAreRefusedByTheService) {
    VTMInit(wnd);
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices->Port()));
    ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("TOR"); }));
    ASSERT_EQ(notices->Push("TQ", kQueryAccount, "held"), 1);
    ASSERT_TRUE(VTAddMsg("TQ", kQueryAccount, 0));
    auto queryStatus = [&] {
        MSGParamQuery q{};
        PutQueryText(q.msgId, "TQ");
        PutQueryText(q.msgKey, kQueryAccount);
        DWORD h = 0;
        if (!VDMQuery(&q, &h))
            return -100;
        int status = -1;
        win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_queryGot)
                if (r.msg == WM_MSG_DIRECT_NOTIFY && static_cast<DWORD>(r.lp) == h) {
                    IMSGData* a = nullptr;
                    status = VDMGetInterfaceQuery(h, &a) && a ? a->GetStatus() : -2;
                    return true;
                }
            return false;
        });
        VDMRelease(h);
        return status;
    };
    auto rowsHeld = [] {
        void* sym = VTGetMsgSymbol("TQ", kQueryAccount);
        int n = sym ? VTGetMsgSymbolCount(sym) : 0;
        if (sym)
            VTReleaseMsgSymbol(sym);
        return n;
    };
    EXPECT_NE(queryStatus(), 0) << "the stream of an unverified id";
    EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return rowsHeld() > 0; }, 400)) << "no rows before verification";
    EXPECT_FALSE(notices->IsAuthorised(kQueryAccount));

    EXPECT_EQ(VerifyStatus(kQueryAccount, "wrong"), TOR_STATUS_WRONG_PASSWORD);
    EXPECT_FALSE(notices->IsAuthorised(kQueryAccount)) << "a wrong password opens nothing";
    EXPECT_NE(queryStatus(), 0);

    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    EXPECT_TRUE(notices->IsAuthorised(kQueryAccount));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return rowsHeld() == 1; })) << "the earlier subscription is served";
    EXPECT_EQ(queryStatus(), 0);
    EXPECT_FALSE(notices->IsAuthorised("9800002")) << "only the verified id";
}

// The stock branch's stream of a query id (the branch code as message id, as
// the margin and inventory windows ask for it) carries the same order and fill
// records as the id's "TS" stream, and like it only to a connection that
// verified the id: before that a subscription gets no rows and a query fails.
// Another account of the same login, and the futures branch, get none.
TEST_F(Query, TheBranchStreamOfAVerifiedIdCarriesItsStockRecords) {
    const std::string orderNo = PlaceThroughTshld("1");
    ASSERT_FALSE(orderNo.empty());
    broker->MatchOrders();
    VTMInit(wnd);
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices->Port()));
    ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("TOR"); }));
    struct Stream {
        const char* id;
        const char* key;
    };
    const Stream branch{"9800", kQueryAccount}, stock{"TS", kQueryAccount}, otherAccount{"9800", "9800002"},
        futuresBranch{"F900", kQueryAccount};
    for (const Stream& s : {branch, stock, otherAccount, futuresBranch})
        ASSERT_TRUE(VTAddMsg(s.id, s.key, 0));
    auto queryStatus = [&](const Stream& s) {
        MSGParamQuery q{};
        PutQueryText(q.msgId, s.id);
        PutQueryText(q.msgKey, s.key);
        DWORD h = 0;
        if (!VDMQuery(&q, &h))
            return -100;
        int status = -1;
        win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_queryGot)
                if (r.msg == WM_MSG_DIRECT_NOTIFY && static_cast<DWORD>(r.lp) == h) {
                    IMSGData* a = nullptr;
                    status = VDMGetInterfaceQuery(h, &a) && a ? a->GetStatus() : -2;
                    return true;
                }
            return false;
        });
        VDMRelease(h);
        return status;
    };
    // the rows the client holds of a stream
    auto rowsHeld = [](const Stream& s) {
        std::vector<std::string> rows;
        void* sym = VTGetMsgSymbol(s.id, s.key);
        const int n = sym ? VTGetMsgSymbolCount(sym) : 0;
        for (int row = 1; row <= n; ++row) {
            char* block = nullptr;
            int size = 0, count = 0;
            if (VTGetMsgSymbolData(sym, row, 1, &block, &size, &count)) {
                rows.emplace_back(block, strnlen(block, size));
                VTFreeMsgSymbolData(block);
            }
        }
        if (sym)
            VTReleaseMsgSymbol(sym);
        return rows;
    };
    EXPECT_NE(queryStatus(branch), 0) << "the branch stream of an unverified id";
    EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return !rowsHeld(branch).empty(); }, 400))
        << "no rows before verification";

    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    ASSERT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return !rowsHeld(stock).empty() && rowsHeld(branch).size() == rowsHeld(stock).size(); }))
        << "the earlier subscription is served";
    EXPECT_EQ(queryStatus(branch), 0);
    const std::vector<std::string> rows = rowsHeld(branch);
    EXPECT_EQ(rows, rowsHeld(stock)) << "the same records as the stock stream";
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().size(), 128u);
    EXPECT_EQ(rows.front().substr(0, 11), std::string("1001") + kQueryAccount) << "a new order of the account";
    EXPECT_NE(rows.front().find(orderNo.substr(orderNo.size() - 5)), std::string::npos) << rows.front();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const std::string& r) { return r.rfind("1088", 0) == 0; }))
        << "its fill";

    // a later order is appended to both as the books are read
    const std::string later = PlaceThroughTshld("1");
    ASSERT_NE(later, orderNo);
    notices->PollBooks();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return rowsHeld(branch).size() > rows.size(); }));
    EXPECT_NE(rowsHeld(branch).back().find(later.substr(later.size() - 5)), std::string::npos);
    EXPECT_EQ(notices->Rows("9800", kQueryAccount), notices->Rows("TS", kQueryAccount));

    EXPECT_NE(queryStatus(otherAccount), 0) << "another account's branch stream needs its own verification";
    EXPECT_TRUE(rowsHeld(otherAccount).empty());
    EXPECT_EQ(queryStatus(futuresBranch), 0);
    EXPECT_TRUE(rowsHeld(futuresBranch).empty()) << "the futures branch keeps no stock records";
    EXPECT_TRUE(notices->Rows("F900", kQueryAccount).empty());
}

// The trade login's own proof opens its accounts' order and fill reports: the
// report token of the login answer, presented on the channel, brings the
// reports without the account-query password; a wrong token, another login's
// token or a withdrawn one brings none, and the query streams stay closed.
TEST_F(Query, TheTradeLoginsReportTokenOpensItsReportsWithoutAQueryPassword) {
    const char* kOther = "S120000002";
    ASSERT_TRUE(broker->Store().AddUser(kOther, "other-Pw-3", "李別人"));
    ASSERT_TRUE(broker->Store().AddAccount({"9800003", kOther, "S", "李別人"}));
    auto loginToken = [&](const char* login, const char* password) {
        if (!ts.Service()) {
            std::string error;
            EXPECT_TRUE(ts.Load(TSHLD_LIBRARY_PATH, &error)) << error;
            EXPECT_EQ(ts.Service()->Init(broker->SetupXml(1, 10).c_str()), 1);
            ts.Service()->SetProductMask(1 | 2 | 4 | 8);
        }
        RAZTextList account = tshost::MakeAccount(login, password);
        auto r = ts.Request(1, 10, &account, {});
        std::smatch m;
        const std::string xml = r.xml.str();
        return std::regex_search(xml, m, std::regex("ReportToken</td><td>([0-9a-f]{32})")) ? m[1].str()
                                                                                                 : std::string();
    };
    const std::string token = loginToken(kQueryLogin, kLoginPassword);
    ASSERT_EQ(token.size(), 32u);
    const std::string otherToken = loginToken(kOther, "other-Pw-3");
    ASSERT_EQ(otherToken.size(), 32u);
    EXPECT_NE(loginToken(kQueryLogin, kLoginPassword), token) << "a fresh token for each login";

    VTMInit(wnd);
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices->Port()));
    ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("TOR"); }));
    ASSERT_TRUE(VTAddMsg("TR", kQueryAccount, 0));
    // The report instances that name an order number.
    auto reports = [&](const std::string& orderNo) {
        int n = 0;
        for (const auto& g : g_queryGot) {
            MsgNotifyRecord rec{};
            if (g.msg == WM_MSG_NOTIFY && g.wp == MSGN_INSTANCE &&
                VTMGetNotify(static_cast<UINT>(g.lp), &rec) == MSGN_INSTANCE &&
                std::string(reinterpret_cast<const char*>(rec.bytes), sizeof rec.bytes).find(orderNo) != std::string::npos)
                ++n;
        }
        return n;
    };
    // One order taken at the broker; whether a report of it arrives.
    auto orderReported = [&] {
        const std::string orderNo = PlaceThroughTshld("1");
        const std::string no = orderNo.substr(orderNo.size() - 5);
        notices->PollBooks();
        return win32ui::PumpMessagesUntil([&] { return reports(no) > 0; }, 600);
    };
    struct Step {
        const char* login;
        std::string token;
        bool reported;
    };
    const Step steps[] = {
        {kQueryLogin, "", false},                                  // nothing presented
        {kQueryLogin, std::string(32, 'a'), false},                // a token the broker never gave
        {kQueryLogin, otherToken, false},                          // another login's token
        {kOther, otherToken, false},                          // another login's own token opens only its accounts
        {kQueryLogin, token, true},                                // the login's own token
    };
    for (const Step& s : steps) {
        if (!s.token.empty())
            VDMsgSetLoginToken(s.login, s.token.c_str());
        if (s.reported)
            ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return notices->HasReportLogin(s.login); }));
        EXPECT_EQ(orderReported(), s.reported) << s.login << " " << s.token;
    }
    EXPECT_FALSE(notices->IsAuthorised(kQueryAccount)) << "the query streams stay closed";
    VDMsgSetLoginToken(kQueryLogin, nullptr);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !notices->HasReportLogin(kQueryLogin); }));
    EXPECT_FALSE(orderReported()) << "a withdrawn token";
    VDMsgSetLoginToken(kOther, nullptr);
}

TEST_F(Query, ServerFaultsEndTheRequestWithAFailure) {
    struct Case {
        sim::QueryFault fault;
        int failure;
    };
    const Case cases[] = {
        {sim::QueryFault::CloseMidAnswer, TOR_FAIL_CLOSED},
        {sim::QueryFault::Garbage, TOR_FAIL_BAD_ANSWER},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK) << "a new connection verifies again";
        server->SetFault(c.fault);
        TORParamQueryTDF q = QueryParam("F011");
        DWORD h = 0;
        ASSERT_TRUE(TORQueryTDF(&q, &h));
        EXPECT_EQ(WaitFor(h), c.failure);
        ITORTDF* a = nullptr;
        EXPECT_FALSE(TORGetInterfaceQueryTDF(h, &a)) << "no answer object after a failure";
        EXPECT_TRUE(TORRelease(h));
    }
    // the service connects again for the next request
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    TORParamQueryTDF q = QueryParam("F011");
    DWORD h = 0;
    ASSERT_TRUE(TORQueryTDF(&q, &h));
    EXPECT_EQ(WaitFor(h), 0);
    TORRelease(h);
    server->Stop();
    ASSERT_TRUE(TORQueryTDF(&q, &h));
    int failure = WaitFor(h);
    EXPECT_TRUE(failure == TOR_FAIL_NOT_CONNECTED || failure == TOR_FAIL_CLOSED || failure == TOR_FAIL_SEND)
        << failure;
    TORRelease(h);
}

TEST_F(Query, CancelledRequestsPostNothing) {
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    TORParamQueryTDF q = QueryParam("F011");
    DWORD h = 0;
    ASSERT_TRUE(TORQueryTDF(&q, &h));
    EXPECT_TRUE(TORCancel(h));
    EXPECT_EQ(WaitFor(h, 500), -1);
    EXPECT_TRUE(TORRelease(h));
    EXPECT_FALSE(TORCancel(h));
    EXPECT_FALSE(TORRelease(h));
}

TEST_F(Query, SalesAccountsPagesAndAccountRegistration) {
    ASSERT_TRUE(broker->Store().AddUser("S220000002", kLoginPassword, "李期貨"));
    ASSERT_TRUE(broker->Store().AddAccount({"9800009", "S220000002", "S", "李期貨"}));
    TORParamSalesAuth s{};
    PutQueryText(s.userName, kQueryLogin);
    PutQueryText(s.account, kQueryAccount);
    TORParamUniqueAID u{};
    u.type = 1;
    ITORSalesAuth* reply = nullptr;
    // Nothing of an account is told before this connection verified a
    // query id of its login.
    ASSERT_TRUE(TORGetSalesAuth(&s, &reply));
    EXPECT_EQ(reply->GetKind(), TOR_STATUS_NOT_VERIFIED);
    EXPECT_EQ(reply->GetCount(), 0);
    reply->Release(1);
    PutQueryText(u.account, kQueryAccount);
    EXPECT_FALSE(TORUniqueAID(&u));
    TORParamOpenPage p{};
    PutQueryText(p.userId, kQueryLogin);
    PutQueryText(p.queryId, kQueryAccount);
    PutQueryText(p.loginName, kQueryLogin);
    p.page = 3;
    EXPECT_FALSE(TOROpenPage(&p));

    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    ASSERT_TRUE(TORGetSalesAuth(&s, &reply));
    EXPECT_EQ(reply->GetKind(), 6);
    ASSERT_EQ(reply->GetCount(), 3);
    EXPECT_STREQ(reply->GetItem(0), kQueryAccount);
    EXPECT_EQ(reply->GetItem(3), nullptr);
    EXPECT_EQ(reply->GetItem(-1), nullptr);
    reply->Release(1);
    PutQueryText(s.account, "9800009");  // another login's account: not a sales user of it
    ASSERT_TRUE(TORGetSalesAuth(&s, &reply));
    EXPECT_EQ(reply->GetKind(), 9);
    reply->Release(1);
    PutQueryText(s.userName, "S220000002");  // a login not verified here
    ASSERT_TRUE(TORGetSalesAuth(&s, &reply));
    EXPECT_EQ(reply->GetKind(), TOR_STATUS_NOT_VERIFIED);
    reply->Release(1);

    struct Case { const char* account; BOOL known; };
    for (const Case& c : {Case{kQueryAccount, TRUE}, Case{"9800002", TRUE}, Case{"9800009", FALSE}, Case{"0000000", FALSE}}) {
        PutQueryText(u.account, c.account);
        EXPECT_EQ(TORUniqueAID(&u), c.known) << c.account;
    }

    static std::string opened;
    TORSetPageOpener([](const char* address, void*) -> BOOL {
        opened = address;
        return TRUE;
    }, nullptr);
    EXPECT_TRUE(TOROpenPage(&p));
    EXPECT_EQ(opened, "http://127.0.0.1:1/service?page=3&id=9800001");
    TORSetPageOpener(nullptr, nullptr);
}

TEST_F(Query, NoPasswordIsWrittenInClear) {
    PlaceThroughTshld("1");
    ASSERT_EQ(VerifyStatus(kQueryAccount, kQueryPassword), TOR_STATUS_OK);
    EXPECT_EQ(VerifyStatus(kQueryAccount, "Wrong-Pw-1"), TOR_STATUS_WRONG_PASSWORD);
    TORParamChangePwd p{};
    PutQueryText(p.queryId, kQueryAccount);
    PutQueryText(p.oldPassword, kQueryPassword);
    PutQueryText(p.newPassword, "Fresh-Pw-2");
    DWORD h = 0;
    ASSERT_TRUE(TORChangePwd(&p, &h));
    ASSERT_EQ(WaitFor(h), 0);
    TORRelease(h);
    TORFini();
    broker->Stop();
    QVLogFini();
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
        if (!e.is_regular_file())
            continue;
        ++files;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string data = ss.str();
        for (const char* secret : {kQueryPassword, "Wrong-Pw-1", "Fresh-Pw-2", kLoginPassword})
            EXPECT_EQ(data.find(secret), std::string::npos) << secret << " in " << e.path();
    }
    EXPECT_GT(files, 0);
}

} // namespace
