// What a verification of the query password opens and for how long: the id's
// account streams on the message server belong to this program's channel
// (through the token of its verifying connection) and to no other
// connection, and end when the verifying connection does; wrong passwords
// are answered later each time and make the id wait longer each time, which
// a restart does not end and a stranger cannot turn on the owner's device
// token; the password is kept as a slow hash (rows of the old digest
// still verify and are upgraded), in files only the user can read.
#include "../qvnotice/raw_peer.h"

#include "crypt/crypto.h"
#include "qvnotice/msgengine.h"
#include "qvnotice/qvnotice.h"
#include "qvquery/torapi.h"
#include "qvtrademsg/vtmsg.h"
#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "sqlite/sqlite.h"
#include "test_home.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* kLogin = "S120000001";
const char* kAccount = "9800001";
const char* kPassword = "qry-Pw-42";

template <std::size_t N>
void Put(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

std::vector<std::pair<UINT, LPARAM>> g_got;
LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERY_NOTIFY || msg == WM_MSG_NOTIFY || msg == WM_MSG_DIRECT_NOTIFY) {
        g_got.emplace_back(msg, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

struct Books {
    sorvik::test::TempHome home;
    sim::BrokerStore store;
    std::string path;
    bool Open() {
        path = home.str() + "/simbroker.db";
        return store.Open(path) && store.AddUser(kLogin, "tw-Login-77", "張台股") &&
               store.AddAccount({kAccount, kLogin, "S", "張台股"});
    }
};

// One verification over a raw connection: its answer frame and how long it took.
struct Answer {
    qvmsg::Frame frame;
    long long ms = -1;
};
Answer Verify(qvmsg::Link& link, const std::string& password, const std::string& device = "") {
    Answer a;
    auto start = std::chrono::steady_clock::now();
    if (link.Send(qvmsg::Frame{'V', {"1", kLogin, "", kAccount, kLogin, password, device}}) && link.Read(a.frame, 10000))
        a.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return a;
}
std::unique_ptr<qvmsg::Link> QueryLink(int port) {
    auto link = rawpeer::Connect(port);
    qvmsg::Frame ok;
    if (!link || !link->Send(qvmsg::Frame{'H', {"TDS"}}) || !link->Read(ok, 5000) || ok.IntField(0) != 100)
        return nullptr;
    return link;
}

TEST(QueryOwnership, AVerifiedStreamIsTheVerifyingProgramsAloneAndEndsWithIt) {
    win32ui::EnsureTestApplication();
    Books books;
    ASSERT_TRUE(books.Open());
    sim::NoticeOptions no;
    no.books = &books.store;
    no.verifiedStreamsOnly = true;
    sim::NoticeServer notices(no);
    std::string error;
    ASSERT_TRUE(notices.Start(&error)) << error;
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.notices = &notices;
    qo.hashIterations = 1000;
    sim::QueryServer queries(qo);
    ASSERT_TRUE(queries.Start(&error)) << error;
    ASSERT_TRUE(queries.SetQueryPassword(kAccount, kPassword));

    WNDCLASS wc{};
    wc.lpfnWndProc = ListenProc;
    wc.lpszClassName = "OwnershipListenTest";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "OwnershipListenTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(qvQueryProxyInit(wnd, 1, "test", ""));
    ASSERT_TRUE(TORConnect(queries.Host().c_str(), "TDS"));
    ASSERT_TRUE(VTMInit(wnd));
    ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices.Port()));
    ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return qvmsg::Engine::Get().IsConnected("TOR"); }));
    ASSERT_EQ(notices.Push("TQ", kAccount, "held"), 1);
    ASSERT_TRUE(VTAddMsg("TQ", kAccount, 0));

    // the program verifies the id on its query connection
    TORParamVerify v{};
    Put(v.userId, kLogin);
    Put(v.queryId, kAccount);
    Put(v.loginName, kLogin);
    Put(v.password, kPassword);
    DWORD h = 0;
    ASSERT_TRUE(TORVerify(&v, &h));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (auto& [msg, lp] : g_got)
            if (msg == WM_QUERY_NOTIFY && static_cast<DWORD>(lp) == h)
                return true;
        return false;
    }));
    ITORVerify* answer = nullptr;
    ASSERT_TRUE(TORGetInterfaceVerify(h, &answer));
    const int status = answer->GetResult()->status;  // a packed record: read by value
    ASSERT_EQ(status, TOR_STATUS_OK);
    TORRelease(h);
    auto rowsHeld = [] {
        void* sym = VTGetMsgSymbol("TQ", kAccount);
        int n = sym ? VTGetMsgSymbolCount(sym) : 0;
        if (sym)
            VTReleaseMsgSymbol(sym);
        return n;
    };
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return rowsHeld() == 1; })) << "the program's channel reads it";

    // another connection to the message server reads nothing of it
    auto other = rawpeer::Connect(notices.Port());
    ASSERT_TRUE(other);
    qvmsg::Frame f;
    ASSERT_TRUE(other->Send(qvmsg::Frame{'H', {"", "X", "", "3"}}) && other->Read(f, 5000));
    ASSERT_EQ(f.IntField(0), 100);
    ASSERT_TRUE(other->Send(qvmsg::Frame{'A', {"TQ", kAccount}}));
    ASSERT_TRUE(other->Send(qvmsg::Frame{'Q', {"7", "TQ", kAccount, "0", "0", "0"}}));
    ASSERT_TRUE(other->Read(f, 5000));
    EXPECT_EQ(f.op, 'E') << "the subscription is refused, no rows";
    ASSERT_TRUE(other->Read(f, 5000));
    EXPECT_EQ(f.op, 'D');
    EXPECT_EQ(f.IntField(1), 9) << "the query is refused";
    ASSERT_TRUE(other->Send(qvmsg::Frame{'K', {kAccount, "0123456789abcdef0123456789abcdef"}}));
    ASSERT_TRUE(other->Read(f, 5000));
    EXPECT_EQ(f.op, 'E') << "a made-up token opens nothing";

    // the verifying connection leaves: the stream ends for the program too
    TORDisConnect();
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !notices.IsAuthorised(kAccount); }));
    notices.Push("TQ", kAccount, "after");
    MSGParamQuery q{};
    Put(q.msgId, "TQ");
    Put(q.msgKey, kAccount);
    g_got.clear();
    ASSERT_TRUE(VDMQuery(&q, &h));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (auto& [msg, lp] : g_got)
            if (msg == WM_MSG_DIRECT_NOTIFY && static_cast<DWORD>(lp) == h)
                return true;
        return false;
    }));
    IMSGData* data = nullptr;
    ASSERT_TRUE(VDMGetInterfaceQuery(h, &data));
    EXPECT_EQ(data->GetStatus(), 9);
    VDMRelease(h);
    EXPECT_EQ(rowsHeld(), 1) << "no row pushed after the owner left";

    TORFini();
    VDMsgShutdown();
    DestroyWindow(wnd);
}

// Strangers hold 300 connections that only open or say hello and 64 that
// trickle their hello on each of the two servers: the program's own query
// connection and message channel still get in, verify the id and read its
// stream at once.
TEST(QueryOwnership, TheProgramVerifiesAndReadsItsStreamWhileStrangersHoldConnections) {
    win32ui::EnsureTestApplication();
    Books books;
    ASSERT_TRUE(books.Open());
    // an id of its own: the program's stream of the test before stays held
    const char* kAccount = "9800002";
    ASSERT_TRUE(books.store.AddAccount({kAccount, kLogin, "S", "張台股"}));
    sim::NoticeOptions no;
    no.books = &books.store;
    no.verifiedStreamsOnly = true;
    sim::NoticeServer notices(no);
    std::string error;
    ASSERT_TRUE(notices.Start(&error)) << error;
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.notices = &notices;
    qo.hashIterations = 1000;
    sim::QueryServer queries(qo);
    ASSERT_TRUE(queries.Start(&error)) << error;
    ASSERT_TRUE(queries.SetQueryPassword(kAccount, kPassword));
    ASSERT_EQ(notices.Push("TQ", kAccount, "held"), 1);
    rawpeer::Strangers onMessages, onQueries;
    onMessages.Open(qvmsg::Frame{'H', {"", "X", "", "3"}}, notices.Port(), 300, 64);
    onQueries.Open(qvmsg::Frame{'H', {"TDS"}}, queries.Port(), 300, 64);

    WNDCLASS wc{};
    wc.lpfnWndProc = ListenProc;
    wc.lpszClassName = "OwnershipFloodTest";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "OwnershipFloodTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    auto rowsHeld = [kAccount] {
        void* sym = VTGetMsgSymbol("TQ", kAccount);
        int n = sym ? VTGetMsgSymbolCount(sym) : 0;
        if (sym)
            VTReleaseMsgSymbol(sym);
        return n;
    };
    g_got.clear();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(qvQueryProxyInit(wnd, 1, "test", ""));
    ASSERT_TRUE(TORConnect(queries.Host().c_str(), "TDS"));
    ASSERT_TRUE(VTMInit(wnd));
    ASSERT_TRUE(VDMsgAddConnectInfo("TORF", "127.0.0.1", "", notices.Port()));
    ASSERT_TRUE(VDMsgConnect("TORF", MSG_CONN_QUERY));
    ASSERT_TRUE(VTAddMsg("TQ", kAccount, 0));
    ASSERT_EQ(rowsHeld(), 0);
    TORParamVerify v{};
    Put(v.userId, kLogin);
    Put(v.queryId, kAccount);
    Put(v.loginName, kLogin);
    Put(v.password, kPassword);
    DWORD h = 0;
    ASSERT_TRUE(TORVerify(&v, &h));
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return rowsHeld() == 1; })) << "the program's channel reads it";
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 2000) << "ms from connecting to the stream's rows";
    std::printf("the program verified and read its stream in %lld ms among strangers' connections\n", ms);
    ITORVerify* answer = nullptr;
    ASSERT_TRUE(TORGetInterfaceVerify(h, &answer));
    const int status = answer->GetResult()->status;
    EXPECT_EQ(status, TOR_STATUS_OK);
    TORRelease(h);
    VTRemoveMsg("TQ", kAccount);
    TORFini();
    VDMsgShutdown();
    DestroyWindow(wnd);
}

TEST(QueryOwnership, WrongPasswordsWaitLongerEachTimeAndTheWaitEnds) {
    Books books;
    ASSERT_TRUE(books.Open());
    std::atomic<std::int64_t> now{1'800'000'000};
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.failDelayMs = 20;
    qo.maxFailDelayMs = 80;
    qo.hashIterations = 1000;
    qo.clock = [&] { return now.load(); };
    auto server = std::make_unique<sim::QueryServer>(qo);
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(server->SetQueryPassword(kAccount, kPassword));
    auto link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    // wrong tries of one connection: each answer waits at least as long as its delay
    const long long delays[] = {20, 40, 80};
    for (long long d : delays) {
        Answer a = Verify(*link, "wrong");
        ASSERT_GE(a.ms, d);
        EXPECT_EQ(a.frame.IntField(1), 8);
        now += 10;  // past the id's wait
    }
    // the id's wait after the n-th wrong try: 2^(n-2) s, at most five minutes
    for (int n = 4; n <= 12; ++n) {
        ASSERT_EQ(Verify(*link, "wrong").frame.IntField(1), 8) << n;
        Answer held = Verify(*link, kPassword);
        EXPECT_EQ(held.frame.IntField(1), 9) << "inside the wait the password is not checked";
        EXPECT_EQ(held.frame.Field(5), std::to_string(std::min(1 << (n - 2), 300))) << n;
        EXPECT_EQ(held.frame.Field(9), "id");
        if (n < 12)
            now += std::min(1 << (n - 2), 300);
    }
    // another connection has no delay of its own, but the id waits
    auto other = QueryLink(server->Port());
    ASSERT_TRUE(other);
    Answer waits = Verify(*other, kPassword);
    EXPECT_EQ(waits.frame.IntField(1), 9);
    EXPECT_EQ(waits.frame.Field(5), "300");

    // a restart over the same books does not end the wait
    link.reset();
    other.reset();
    server = std::make_unique<sim::QueryServer>(qo);
    ASSERT_TRUE(server->Start());
    now += 200;
    EXPECT_EQ(server->LockLeft(kAccount), 100);
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    EXPECT_EQ(Verify(*link, kPassword).frame.Field(5), "100");
    // once it has ended the right password gets in, told of the wrong tries
    now += 100;
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    Answer in = Verify(*link, kPassword);
    EXPECT_EQ(in.frame.IntField(1), 6);
    EXPECT_EQ(in.frame.Field(7), "12") << "the wrong tries since the last verification";
    EXPECT_FALSE(server->IsLocked(kAccount));
    EXPECT_EQ(Verify(*link, "wrong").frame.IntField(1), 8) << "the count starts again";
    EXPECT_EQ(Verify(*link, "wrong").frame.IntField(1), 8);
    ASSERT_TRUE(server->IsLocked(kAccount));

    // a wait the program's start forgets (the embedded market's own id)
    ASSERT_TRUE(server->ClearFailures(kAccount));
    EXPECT_FALSE(server->IsLocked(kAccount));
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    EXPECT_EQ(Verify(*link, kPassword).frame.IntField(1), 6);
}

// A stranger's ten wrong passwords from raw connections of its own: its
// tries wait longer and longer, the owner's device token verifies at once
// and is told of them, a replaced token is not honoured, and a program
// without a token gets in with the right password after the wait.
TEST(QueryOwnership, AStrangersWrongPasswordsDoNotKeepTheOwnerOut) {
    Books books;
    ASSERT_TRUE(books.Open());
    std::atomic<std::int64_t> now{1'800'000'000};
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.failDelayMs = 1;
    qo.maxFailDelayMs = 4;
    qo.hashIterations = 1000;
    qo.clock = [&] { return now.load(); };
    sim::QueryServer server(qo);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.SetQueryPassword(kAccount, kPassword));
    auto owner = QueryLink(server.Port());
    ASSERT_TRUE(owner);
    Answer first = Verify(*owner, kPassword);
    ASSERT_EQ(first.frame.IntField(1), 6);
    const std::string device = first.frame.Field(6);
    ASSERT_EQ(device.size(), 64u);
    owner.reset();

    std::vector<long long> waits;
    for (int judged = 0; judged < 10;) {
        auto stranger = QueryLink(server.Port());
        ASSERT_TRUE(stranger);
        Answer a = Verify(*stranger, "guess" + std::to_string(judged));
        if (a.frame.IntField(1) == 8) {
            ++judged;
            continue;
        }
        ASSERT_EQ(a.frame.IntField(1), 9);
        waits.push_back(std::atoll(a.frame.Field(5).c_str()));
        now += waits.back();
        ASSERT_LT(waits.size(), 20u);
    }
    ASSERT_GE(waits.size(), 8u);
    EXPECT_TRUE(std::is_sorted(waits.begin(), waits.end()));
    EXPECT_GT(waits.back(), waits.front()) << "the stranger's waits grow";
    auto stranger = QueryLink(server.Port());
    ASSERT_TRUE(stranger);
    EXPECT_EQ(Verify(*stranger, kPassword).frame.Field(5), "256") << "after ten wrong tries";

    owner = QueryLink(server.Port());
    ASSERT_TRUE(owner);
    Answer in = Verify(*owner, kPassword, device);
    EXPECT_EQ(in.frame.IntField(1), 6) << "the owner's token verifies at once";
    EXPECT_EQ(in.frame.Field(7), "10");
    EXPECT_EQ(in.frame.Field(8), std::to_string(now.load()));
    const std::string renewed = in.frame.Field(6);
    EXPECT_EQ(renewed.size(), 64u);
    EXPECT_NE(renewed, device);
    EXPECT_EQ(Verify(*owner, kPassword, device).frame.IntField(1), 9) << "a replaced token is not honoured";
    Answer again = Verify(*owner, kPassword, renewed);
    EXPECT_EQ(again.frame.IntField(1), 6);
    EXPECT_NE(again.frame.Field(6), renewed) << "each verification renews the token";
    // a change of password with the token is not held either
    EXPECT_TRUE(owner->Send(qvmsg::Frame{'P', {"2", kLogin, "", kAccount, kPassword, "New-Pw-8", again.frame.Field(6)}}));
    qvmsg::Frame changed;
    ASSERT_TRUE(owner->Read(changed, 10000));
    EXPECT_EQ(changed.IntField(1), 6);

    now += 256;
    auto plain = QueryLink(server.Port());
    ASSERT_TRUE(plain);
    EXPECT_EQ(Verify(*plain, "New-Pw-8").frame.IntField(1), 6) << "without a token, after the wait";
}

// A query connection from `source` (a loopback address) that said hello.
std::unique_ptr<qvmsg::Link> QueryLinkFrom(const char* source, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    auto link = std::make_unique<qvmsg::Link>(fd);
    qvmsg::Frame ok;
    if (!link->Send(qvmsg::Frame{'H', {"TDS"}}) || !link->Read(ok, 5000) || ok.IntField(0) != 100)
        return nullptr;
    return link;
}

qvmsg::Frame VerifyFrom(const char* source, int port, const std::string& id, const std::string& password,
                        const std::string& device = "") {
    qvmsg::Frame answer;
    auto link = QueryLinkFrom(source, port);
    if (link && link->Send(qvmsg::Frame{'V', {"1", kLogin, "", id, kLogin, password, device}}))
        link->Read(answer, 10000);
    return answer;
}

// A stranger who guesses one password of each of many ids, a new connection
// each time, waits longer each time for its address; an id it never tried
// waits with it, another address does not, nor the id's device token.
TEST(QueryOwnership, AnAddressGuessingManyIdsWaitsLongerEachTimeAndOtherAddressesDoNot) {
    Books books;
    ASSERT_TRUE(books.Open());
    std::atomic<std::int64_t> now{1'800'000'000};
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.failDelayMs = 1;
    qo.maxFailDelayMs = 4;
    qo.hashIterations = 1000;
    qo.clock = [&] { return now.load(); };
    sim::QueryServer server(qo);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.SetQueryPassword(kAccount, kPassword));
    std::vector<std::string> others;
    for (int i = 0; i < 10; ++i) {
        others.push_back("98000" + std::to_string(10 + i));
        ASSERT_TRUE(books.store.AddAccount({others.back(), kLogin, "S", "張台股"}));
        ASSERT_TRUE(server.SetQueryPassword(others.back(), "other-Pw-9"));
    }
    const int port = server.Port();
    // the owner of kAccount verified once from the stranger's address
    qvmsg::Frame first = VerifyFrom("127.0.0.2", port, kAccount, kPassword);
    ASSERT_EQ(first.IntField(1), 6);
    const std::string device = first.Field(6);

    std::vector<long long> waits;
    for (int judged = 0; judged < 8;) {
        qvmsg::Frame a = VerifyFrom("127.0.0.2", port, others[judged], "guess");
        if (a.IntField(1) == 8) {
            ++judged;
            continue;
        }
        ASSERT_EQ(a.IntField(1), 9);
        EXPECT_EQ(a.Field(9), "address");
        waits.push_back(std::atoll(a.Field(5).c_str()));
        now += waits.back();
        ASSERT_LT(waits.size(), 20u);
    }
    EXPECT_EQ(waits, (std::vector<long long>{1, 2, 4, 8, 16, 32}));

    // an id it never tried waits for the address too, to verify or to change its password
    qvmsg::Frame held = VerifyFrom("127.0.0.2", port, kAccount, kPassword);
    EXPECT_EQ(held.IntField(1), 9);
    EXPECT_EQ(held.Field(5), "64");
    EXPECT_EQ(held.Field(9), "address");
    {
        auto link = QueryLinkFrom("127.0.0.2", port);
        ASSERT_TRUE(link);
        ASSERT_TRUE(link->Send(qvmsg::Frame{'P', {"2", kLogin, "", kAccount, kPassword, "New-Pw-8", ""}}));
        qvmsg::Frame changed;
        ASSERT_TRUE(link->Read(changed, 10000));
        EXPECT_EQ(changed.IntField(1), 9);
        EXPECT_EQ(changed.Field(2), "64");
        EXPECT_EQ(changed.Field(3), "address");
    }
    // another address is not held, and the id's device token passes the address's wait
    EXPECT_EQ(VerifyFrom("127.0.0.1", port, kAccount, kPassword).IntField(1), 6);
    EXPECT_EQ(VerifyFrom("127.0.0.2", port, kAccount, kPassword, device).IntField(1), 6);

    // after the wait a right password gets in and ends the address's count
    now += 64;
    EXPECT_EQ(VerifyFrom("127.0.0.2", port, kAccount, kPassword).IntField(1), 6);
    EXPECT_EQ(VerifyFrom("127.0.0.2", port, others[8], "guess").IntField(1), 8);
    EXPECT_EQ(VerifyFrom("127.0.0.2", port, others[9], "guess").IntField(1), 8);
    EXPECT_EQ(VerifyFrom("127.0.0.2", port, kAccount, kPassword).Field(5), "1") << "the count starts again";
}

TEST(QueryOwnership, PasswordsAreSlowHashesAndOldDigestsAreUpgraded) {
    Books books;
    ASSERT_TRUE(books.Open());
    // a row of an earlier version: one SHA-1 of salt, newline and password
    const std::string salt = "00112233445566778899aabb";
    const std::string old = crypto::HexLower(crypto::Sha1(salt + "\n" + kPassword));
    ASSERT_TRUE(books.store.WithDatabase([&](sqlite::Database& db) {
        return db.Exec("CREATE TABLE tor_users(query_id TEXT PRIMARY KEY, pwd_salt TEXT NOT NULL, "
                       "pwd_hash TEXT NOT NULL, failures INTEGER NOT NULL DEFAULT 0)") &&
               db.Execute("INSERT INTO tor_users VALUES(?, ?, ?, 0)", kAccount, salt, old);
    }));
    auto row = [&] {
        std::pair<std::string, int> out;
        books.store.WithDatabase([&](sqlite::Database& db) {
            auto q = db.Prepare("SELECT pwd_hash, iterations FROM tor_users WHERE query_id = ?");
            if (q && q.BindAll(kAccount) && q.Step() == sqlite::StepResult::Row)
                out = {q.GetText(0), q.GetInt(1)};
            return true;
        });
        return out;
    };
    sim::QueryOptions qo;
    qo.books = &books.store;
    qo.hashIterations = 2000;
    qo.failDelayMs = 1;
    sim::QueryServer server(qo);
    ASSERT_TRUE(server.Start());
    auto link = QueryLink(server.Port());
    ASSERT_TRUE(link);
    EXPECT_EQ(Verify(*link, "wrong").frame.IntField(1), 8);
    EXPECT_EQ(row().first, old) << "a wrong password changes nothing";
    EXPECT_EQ(Verify(*link, kPassword).frame.IntField(1), 6) << "the old digest still verifies";
    auto upgraded = row();
    EXPECT_EQ(upgraded.second, 2000);
    EXPECT_EQ(upgraded.first.size(), 64u);
    EXPECT_NE(upgraded.first, old);
    EXPECT_EQ(Verify(*link, kPassword).frame.IntField(1), 6) << "and verifies as the slow hash";
    EXPECT_EQ(Verify(*link, "wrong").frame.IntField(1), 8);
    ASSERT_TRUE(server.SetQueryPassword(kAccount, "New-Pw-9"));
    EXPECT_EQ(row().second, 2000);
    EXPECT_EQ(Verify(*link, "New-Pw-9").frame.IntField(1), 6);
}

// The broker's login passwords are kept the same way: a slow salted hash; a
// row of books an earlier version made (one SHA-1, no rounds column) still
// logs in and is rewritten as the slow hash.
TEST(BrokerLogins, PasswordsAreSlowHashesAndOldDigestsAreUpgraded) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/simbroker.db";
    const std::string salt = "00112233445566778899aabb";
    const std::string old = crypto::HexLower(crypto::Sha1(salt + "\n" + kPassword));
    {
        sqlite::Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Exec("CREATE TABLE users(login_id TEXT PRIMARY KEY, name TEXT NOT NULL DEFAULT '', "
                            "pwd_salt TEXT NOT NULL, pwd_hash TEXT NOT NULL)"));
        ASSERT_TRUE(db.Execute("INSERT INTO users VALUES(?, '', ?, ?)", kLogin, salt, old));
    }
    sim::BrokerStore store;
    ASSERT_TRUE(store.Open(path));
    auto row = [&](const std::string& login) {
        std::pair<std::string, int> out;
        store.WithDatabase([&](sqlite::Database& db) {
            auto q = db.Prepare("SELECT pwd_hash, iterations FROM users WHERE login_id = ?");
            if (q && q.BindAll(login) && q.Step() == sqlite::StepResult::Row)
                out = {q.GetText(0), q.GetInt(1)};
            return true;
        });
        return out;
    };
    EXPECT_FALSE(store.CheckPassword(kLogin, "wrong"));
    EXPECT_EQ(row(kLogin).first, old) << "a wrong password changes nothing";
    EXPECT_TRUE(store.CheckPassword(kLogin, kPassword)) << "the old digest still logs in";
    const auto upgraded = row(kLogin);
    EXPECT_EQ(upgraded.second, 100000);
    EXPECT_EQ(upgraded.first.size(), 64u);
    EXPECT_NE(upgraded.first, old);
    EXPECT_TRUE(store.CheckPassword(kLogin, kPassword)) << "and logs in by the slow hash";
    EXPECT_FALSE(store.CheckPassword(kLogin, "wrong"));
    EXPECT_FALSE(store.CheckPassword("nobody", kPassword));

    ASSERT_TRUE(store.AddUser("A2", "Second-pw-1", "second"));
    EXPECT_EQ(row("A2").second, 100000);
    EXPECT_TRUE(store.CheckPassword("A2", "Second-pw-1"));
}

TEST(QueryOwnership, TheBooksAndTheirJournalsAreTheUsersAlone) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/simbroker.db";
    const mode_t mask = ::umask(022);
    // a file an earlier version left readable
    { std::ofstream(path); }
    ::chmod(path.c_str(), 0644);
    auto mode = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    };
    {
        sim::BrokerStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_EQ(mode(path), 0600);
        // a rollback journal made while a change is under way
        ASSERT_TRUE(store.WithDatabase([&](sqlite::Database& db) {
            bool ok = db.Exec("BEGIN; CREATE TABLE t(x); INSERT INTO t VALUES(1);");
            EXPECT_EQ(mode(path + "-journal"), 0600);
            return ok && db.Exec("COMMIT");
        }));
        ASSERT_TRUE(store.WithDatabase([](sqlite::Database& db) {
            return db.Exec("PRAGMA journal_mode=WAL; INSERT INTO t VALUES(2);");
        }));
        EXPECT_EQ(mode(path + "-wal"), 0600);
        EXPECT_EQ(mode(path + "-shm"), 0600);
    }
    ::umask(mask);
}

} // namespace
