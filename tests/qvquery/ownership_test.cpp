// What a verification of the query password opens and for how long: the id's
// account streams on the message server belong to this program's channel
// (through the token of its verifying connection) and to no other
// connection, and end when the verifying connection does; wrong passwords
// are answered later each time and lock the id for a while, which a restart
// does not end; the password is kept as a slow hash (rows of the old digest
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

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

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
Answer Verify(qvmsg::Link& link, const std::string& password) {
    Answer a;
    auto start = std::chrono::steady_clock::now();
    if (link.Send(qvmsg::Frame{'V', {"1", kLogin, "", kAccount, kLogin, password}}) && link.Read(a.frame, 10000))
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

TEST(QueryOwnership, WrongPasswordsWaitLongerEachTimeAndTheLockEnds) {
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
    const long long delays[] = {20, 40, 80, 80};
    for (long long d : delays) {
        Answer a = Verify(*link, "wrong");
        ASSERT_GE(a.ms, d);
        EXPECT_EQ(a.frame.IntField(1), 8);
    }
    Answer fifth = Verify(*link, "wrong");
    EXPECT_EQ(fifth.frame.IntField(1), 9) << "the fifth wrong try in a row locks";
    EXPECT_EQ(fifth.frame.Field(5), "900") << "the answer says how long";
    // another connection starts without a delay of its own, but the id is locked
    auto other = QueryLink(server->Port());
    ASSERT_TRUE(other);
    Answer locked = Verify(*other, kPassword);
    EXPECT_EQ(locked.frame.IntField(1), 9);
    EXPECT_EQ(locked.frame.Field(5), "900");

    // a restart over the same books does not end the lock
    link.reset();
    other.reset();
    server = std::make_unique<sim::QueryServer>(qo);
    ASSERT_TRUE(server->Start());
    now += 600;
    EXPECT_EQ(server->LockLeft(kAccount), 300);
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    EXPECT_EQ(Verify(*link, kPassword).frame.Field(5), "300");
    // once it has ended the right password logs in
    now += 301;
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    Answer in = Verify(*link, kPassword);
    EXPECT_EQ(in.frame.IntField(1), 6);
    EXPECT_FALSE(server->IsLocked(kAccount));
    EXPECT_EQ(Verify(*link, "wrong").frame.IntField(1), 8) << "the count starts again";

    // a lock the program's start forgets (the embedded market's own id)
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    for (int i = 0; i < 5; ++i)
        Verify(*link, "wrong");
    ASSERT_TRUE(server->IsLocked(kAccount));
    ASSERT_TRUE(server->ClearFailures(kAccount));
    EXPECT_FALSE(server->IsLocked(kAccount));
    link = QueryLink(server->Port());
    ASSERT_TRUE(link);
    EXPECT_EQ(Verify(*link, kPassword).frame.IntField(1), 6);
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
