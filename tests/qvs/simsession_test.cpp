// The simulated session server on its own, through the wire: wrong passwords
// make a growing wait (on a clock of the test's) that a stranger's cannot
// turn on the owner's device, the limits on connections, and the modes of
// the store's files.
#include "qvs/netio.h"
#include "simsession/server.h"
#include "sqlite/sqlite.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using qvs::wire::Message;
using qvs::wire::Type;

constexpr const char* kPassword = "Alice-pw-1234";

int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

long RssKiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

int Connect(int port) {
    std::string error;
    int fd = qvs::net::Connect("127.0.0.1", port, 2000, &error);
    EXPECT_GE(fd, 0) << error;
    return fd;
}

// The answer to a login on `fd`; code -1 when none came.
Message LoginOn(int fd, const std::string& user, const std::string& password, const std::string& device = "") {
    Message req(Type::Login, 7), answer;
    req.Add("user", user);
    req.Add("password", password);
    if (!device.empty())
        req.Add("device", device);
    std::string error;
    if (!qvs::net::SendMessage(fd, req))
        return answer;
    while (qvs::net::ReadMessage(fd, 10000, &answer, &error) == qvs::net::ReadResult::Ok)
        if (answer.id == req.id)
            return answer;
    return Message();
}

struct LoginAnswer {
    long long code, wait;
};

LoginAnswer Login(int port, const std::string& user, const std::string& password) {
    int fd = Connect(port);
    Message m = LoginOn(fd, user, password);
    qvs::net::Close(fd);
    return {m.Int("code", -1), m.Int("wait", 0)};
}

// The whole answer of a login on a connection of its own.
Message LoginAnswerOf(int port, const std::string& user, const std::string& password, const std::string& device = "") {
    int fd = Connect(port);
    Message m = LoginOn(fd, user, password, device);
    qvs::net::Close(fd);
    return m;
}

// Waits (bounded) for the server to end `fd`; the reason it sent, if any,
// goes to `reason`.
bool EndedByServer(int fd, std::string* reason = nullptr) {
    for (;;) {
        Message m;
        std::string error;
        auto r = qvs::net::ReadMessage(fd, 10000, &m, &error);
        if (r == qvs::net::ReadResult::Ok) {
            if (reason && m.type == Type::Push && m.Int("code", -1) == 11)
                *reason = m.Text("text");
            continue;
        }
        return r != qvs::net::ReadResult::Timeout;
    }
}

// Waits (bounded) until `done` holds.
template <typename F>
bool WaitFor(F done) {
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class SimSession : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    std::atomic<std::int64_t> now{1700000000000};
    std::unique_ptr<simsession::Server> server;

    simsession::Options Base() {
        simsession::Options o;
        o.dbPath = home.str() + "/simsession.db";
        o.iterations = 1000;
        o.heartbeatCheckMs = 50;
        o.clockMs = [this] { return now.load(); };
        return o;
    }

    void Start(const simsession::Options& o) {
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_TRUE(server->GetStore().AddUser("alice", kPassword, "Alice")) << server->GetStore().LastError();
        ASSERT_TRUE(server->GetStore().AddUser("bob", "bob-pw", "Bob"));
    }
};

// After the n-th wrong password in a row the user waits 2^(n-2) s, at most
// five minutes; a try inside the wait is not checked, not counted, and is told
// the wait and its cause. The wait outlives a restart; a right password after
// it gets in and ends the count.
TEST_F(SimSession, WrongPasswordsMakeAGrowingWaitCappedAtMinutes) {
    simsession::Options o = Base();
    Start(o);
    for (int n = 1; n <= 12; ++n) {
        ASSERT_EQ(Login(server->Port(), "alice", "wrong").code, 2) << "try " << n;
        const long long expected = n < 2 ? 0 : std::min(1LL << (n - 2), 300LL);
        Message held = LoginAnswerOf(server->Port(), "alice", kPassword);
        if (!expected) {
            EXPECT_EQ(held.Int("code", -1), 0);
            ASSERT_EQ(Login(server->Port(), "alice", "wrong").code, 2);  // the count starts again
            continue;
        }
        EXPECT_EQ(held.Int("code", -1), 4) << "try " << n;
        EXPECT_EQ(held.Int("wait", 0), expected) << "try " << n;
        EXPECT_NE(held.Text("error").find("too many wrong passwords"), std::string::npos) << held.Text("error");
        EXPECT_FALSE(held.Text("cause").empty());
        if (n < 12)
            now += 1000 * expected;
    }
    server.reset();
    server = std::make_unique<simsession::Server>(o);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    Message kept = LoginAnswerOf(server->Port(), "alice", kPassword);
    EXPECT_EQ(kept.Int("code", -1), 4) << "the wait outlives a restart";
    EXPECT_EQ(kept.Int("wait", 0), 300);
    EXPECT_EQ(kept.Text("cause"), "user");
    now += 300000;
    Message in = LoginAnswerOf(server->Port(), "alice", kPassword);
    EXPECT_EQ(in.Int("code", -1), 0);
    EXPECT_EQ(in.Int("missed", -1), 12) << "the wrong passwords since the last login";
    EXPECT_EQ(Login(server->Port(), "alice", "wrong").code, 2);
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0) << "the right password ended the count";
}

// A stranger's ten wrong passwords, from a raw client of its own: its own
// tries wait longer and longer, while the owner's device token gets the owner
// in at once and tells of the stranger's tries; a client without a token gets
// in with the right password once the wait is over.
TEST_F(SimSession, AStrangersWrongPasswordsDoNotKeepTheOwnerOut) {
    simsession::Options o = Base();
    Start(o);
    Message first = LoginAnswerOf(server->Port(), "alice", kPassword);
    ASSERT_EQ(first.Int("code", -1), 0);
    const std::string device = first.Text("device");
    ASSERT_EQ(device.size(), 64u);
    EXPECT_EQ(first.Int("missed", -1), 0);

    int stranger = Connect(server->Port());
    std::vector<long long> waits;
    for (int judged = 0; judged < 10;) {
        Message a = LoginOn(stranger, "alice", "guess-" + std::to_string(judged));
        if (a.Int("code", -1) == 2) {
            ++judged;
            continue;
        }
        ASSERT_EQ(a.Int("code", -1), 4) << a.Text("error");
        waits.push_back(a.Int("wait", 0));
        now += 1000 * waits.back();
        ASSERT_LT(waits.size(), 20u);
    }
    ASSERT_GE(waits.size(), 8u);
    EXPECT_TRUE(std::is_sorted(waits.begin(), waits.end()));
    EXPECT_GT(waits.back(), waits.front()) << "the stranger's waits grow";
    Message next = LoginOn(stranger, "alice", kPassword);
    EXPECT_EQ(next.Int("code", -1), 4);
    EXPECT_EQ(next.Int("wait", 0), 256) << "after ten wrong passwords";
    EXPECT_EQ(next.Text("cause"), "connection");
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 4) << "without a token the user's wait holds";
    Message other = LoginAnswerOf(server->Port(), "bob", "bob-pw");
    EXPECT_EQ(other.Int("code", -1), 4) << "another user from the stranger's address waits too";
    EXPECT_EQ(other.Text("cause"), "address");

    Message owner = LoginAnswerOf(server->Port(), "alice", kPassword, device);
    EXPECT_EQ(owner.Int("code", -1), 0) << owner.Text("error");
    EXPECT_EQ(owner.Int("missed", -1), 10);
    EXPECT_EQ(owner.Int("missed.at", 0), now.load() / 1000);
    const std::string renewed = owner.Text("device");
    EXPECT_EQ(renewed.size(), 64u);
    EXPECT_NE(renewed, device);
    EXPECT_EQ(LoginAnswerOf(server->Port(), "alice", kPassword, device).Int("code", -1), 4)
        << "a replaced token is not honoured";
    // The token's own wrong passwords make its own wait.
    EXPECT_EQ(LoginAnswerOf(server->Port(), "alice", "slip", renewed).Int("code", -1), 2);
    EXPECT_EQ(LoginAnswerOf(server->Port(), "alice", "slip", renewed).Int("code", -1), 2);
    Message slipped = LoginAnswerOf(server->Port(), "alice", kPassword, renewed);
    EXPECT_EQ(slipped.Int("code", -1), 4);
    EXPECT_EQ(slipped.Int("wait", 0), 1);
    EXPECT_EQ(slipped.Text("cause"), "device");
    now += 1000;
    EXPECT_EQ(LoginAnswerOf(server->Port(), "alice", kPassword, renewed).Int("code", -1), 0);

    now += 256000;
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0) << "without a token, after the wait";
    qvs::net::Close(stranger);
}

TEST_F(SimSession, WrongPasswordsDelayTheirConnectionForAnyUser) {
    simsession::Options o = Base();
    o.failDelayMs = 1000;
    Start(o);
    int fd = Connect(server->Port());
    EXPECT_EQ(LoginOn(fd, "alice", "wrong").Int("code", -1), 2);
    EXPECT_EQ(LoginOn(fd, "nobody", "x").Int("code", -1), 1);
    Message held = LoginOn(fd, "bob", "bob-pw");
    EXPECT_EQ(held.Int("code", -1), 4) << "the connection waits 1 s";
    EXPECT_NE(held.Text("error").find("on this connection; try again in 1 seconds"), std::string::npos)
        << held.Text("error");
    now += 1000;
    EXPECT_EQ(LoginOn(fd, "bob", "bob-pw").Int("code", -1), 0);
    qvs::net::Close(fd);
}

// A password change on a session: wrong current passwords make the
// connection and the user wait longer each time, as logins do, apart from
// the logins' count; a right one after the wait changes it and ends the count.
TEST_F(SimSession, WrongCurrentPasswordsOfAChangeWaitLongerEachTime) {
    Start(Base());
    auto change = [](int fd, const std::string& old, const std::string& fresh) {
        Message req(Type::ChangePassword, 9), answer;
        req.Add("old", old);
        req.Add("new", fresh);
        std::string error;
        if (qvs::net::SendMessage(fd, req))
            while (qvs::net::ReadMessage(fd, 10000, &answer, &error) == qvs::net::ReadResult::Ok)
                if (answer.id == req.id)
                    return answer;
        return Message();
    };
    int fd = Connect(server->Port());
    ASSERT_EQ(LoginOn(fd, "alice", kPassword).Int("code", -1), 0);
    EXPECT_EQ(change(fd, "wrong1", "new-Pw-1").Int("code", -1), 2);
    EXPECT_EQ(change(fd, "wrong2", "new-Pw-1").Int("code", -1), 2);
    Message held = change(fd, kPassword, "new-Pw-1");
    EXPECT_EQ(held.Int("code", -1), 4) << "the right one is not checked inside the wait";
    EXPECT_EQ(held.Int("wait", 0), 1);
    EXPECT_EQ(held.Text("cause"), "connection");
    EXPECT_NE(held.Text("error").find("try again in 1 seconds"), std::string::npos) << held.Text("error");
    now += 1000;
    EXPECT_EQ(change(fd, "wrong3", "new-Pw-1").Int("code", -1), 2);
    EXPECT_EQ(change(fd, kPassword, "new-Pw-1").Int("wait", 0), 2) << "the wait grows";
    qvs::net::Close(fd);

    // a new session of the user waits for the user's count; its login did not
    fd = Connect(server->Port());
    ASSERT_EQ(LoginOn(fd, "alice", kPassword).Int("code", -1), 0);
    held = change(fd, kPassword, "new-Pw-1");
    EXPECT_EQ(held.Int("code", -1), 4);
    EXPECT_EQ(held.Int("wait", 0), 2);
    EXPECT_EQ(held.Text("cause"), "user");
    now += 2000;
    EXPECT_EQ(change(fd, kPassword, "new-Pw-1").Int("code", -1), 0);
    EXPECT_EQ(change(fd, "wrong4", "new-Pw-2").Int("code", -1), 2);
    EXPECT_EQ(change(fd, "wrong5", "new-Pw-2").Int("code", -1), 2) << "the right one ended the count";
    qvs::net::Close(fd);
    EXPECT_EQ(Login(server->Port(), "alice", "new-Pw-1").code, 0);
}

TEST_F(SimSession, OperatorLockHasNoEndAndClearingFailuresKeepsIt) {
    simsession::Options o = Base();
    o.failDelayMs = 60000;
    Start(o);
    simsession::Store& store = server->GetStore();
    int fd = Connect(server->Port());
    EXPECT_EQ(LoginOn(fd, "alice", "wrong").Int("code", -1), 2);
    EXPECT_EQ(LoginOn(fd, "alice", "wrong").Int("code", -1), 2);
    qvs::net::Close(fd);
    now += 60000;  // the address's wait ends, the user's was made on the same clock
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0);
    fd = Connect(server->Port());
    EXPECT_EQ(LoginOn(fd, "alice", "wrong").Int("code", -1), 2);
    EXPECT_EQ(LoginOn(fd, "alice", "wrong").Int("code", -1), 2);
    qvs::net::Close(fd);
    ASSERT_TRUE(store.ClearFailures("alice"));
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).wait, 60) << "the address's wait is the server's own";
    now += 60000;
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0);

    ASSERT_TRUE(store.SetLocked("bob", true));
    now += 365LL * 24 * 3600 * 1000;
    ASSERT_TRUE(store.ClearFailures("bob"));
    LoginAnswer a = Login(server->Port(), "bob", "bob-pw");
    EXPECT_EQ(a.code, 4);
    EXPECT_EQ(a.wait, 0) << "no end is told";
}

// A store of the earlier version locked a user for good after wrong
// passwords; opened now, that lock ends like any other.
TEST_F(SimSession, AnEarlierStoresLockByWrongPasswordsEnds) {
    simsession::Options o = Base();
    Start(o);
    server.reset();
    {
        sqlite::Database db;
        std::string error;
        ASSERT_TRUE(db.Open(o.dbPath, &error)) << error;
        ASSERT_TRUE(db.Exec("ALTER TABLE users DROP COLUMN blocked_until; "
                            "UPDATE users SET locked=1, failures=5 WHERE user_id='alice'; "
                            "UPDATE users SET locked=1, failures=0 WHERE user_id='bob';",
                            &error))
            << error;
    }
    server = std::make_unique<simsession::Server>(o);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).wait, o.failDelayMaxMs / 1000);
    EXPECT_EQ(Login(server->Port(), "bob", "bob-pw").wait, 0) << "an operator's lock stays";
    now += o.failDelayMaxMs;
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0);
    EXPECT_EQ(Login(server->Port(), "bob", "bob-pw").code, 4);
}

// Floods of connections that never log in: the server's threads stay within
// its connection cap, it holds no more than a frame's bytes for each, every
// flooding connection is ended, and a real login gets in while they are open.
struct Flood {
    const char* name;
    std::string bytes;  // what each flooding connection sends
};

class SimSessionFlood : public SimSession, public ::testing::WithParamInterface<Flood> {};

std::string Header(std::uint32_t len) {
    return std::string{static_cast<char>(len), static_cast<char>(len >> 8), static_cast<char>(len >> 16),
                       static_cast<char>(len >> 24)};
}

TEST_P(SimSessionFlood, StaysBoundedAndLetsARealLoginIn) {
    simsession::Options o = Base();
    o.maxConnections = 8;
    o.maxPending = 4;
    o.loginTimeoutMs = 300;
    o.maxFrameBytes = 4096;
    Start(o);
    const int threadsBefore = ThreadCount();
    const long rssBefore = RssKiB();
    int mostThreads = 0;
    long mostRss = 0;
    std::vector<int> flood;
    for (int i = 0; i < 256; ++i) {
        int fd = Connect(server->Port());
        ASSERT_GE(fd, 0);
        if (!GetParam().bytes.empty())
            qvs::net::SendAll(fd, GetParam().bytes);
        flood.push_back(fd);
        mostThreads = std::max(mostThreads, ThreadCount());
        mostRss = std::max(mostRss, RssKiB());
    }
    // one acceptor and a thread a connection
    EXPECT_LE(mostThreads - threadsBefore, o.maxConnections + 1);
    EXPECT_LT(mostRss - rssBefore, 64 * 1024) << "KiB";
    EXPECT_LE(server->Connections(), o.maxConnections);

    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0);

    int ended = 0;
    for (int fd : flood) {
        ended += EndedByServer(fd) ? 1 : 0;
        qvs::net::Close(fd);
    }
    EXPECT_EQ(ended, 256);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SimSessionFlood,
    ::testing::Values(Flood{"Idle", ""},
                      Flood{"HalfFrame", Header(4000) + std::string(100, 'x')},
                      Flood{"FrameOverTheCap", Header(qvs::wire::kMaxPayload) + std::string(100, 'x')},
                      Flood{"Garbage", "GET / HTTP/1.1\r\n\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SimSession, AFrameOverTheCapEndsItsConnectionAtOnce) {
    simsession::Options o = Base();
    o.maxFrameBytes = 4096;
    o.loginTimeoutMs = 600000;  // only the frame can end it
    Start(o);
    int fd = Connect(server->Port());
    ASSERT_TRUE(qvs::net::SendAll(fd, Header(4097) + "x"));
    EXPECT_TRUE(EndedByServer(fd));
    qvs::net::Close(fd);
    EXPECT_EQ(server->BadFrames(), 1);
}

// Strangers hold 300 connections that only open and 64 that trickle a login
// a byte a second, with the server's own limits: the owner logs in at once,
// keeps its session while more strangers come, and the tricklers are ended
// by their deadline.
TEST_F(SimSession, TheOwnerLogsInWhileStrangersHoldConnections) {
    Start(Base());
    Message req(Type::Login, 9);
    req.Add("user", "alice");
    req.Add("password", "stranger-guess");
    const std::string login = qvs::wire::Encode(req);
    std::vector<int> idle;
    auto openIdle = [&](int n) {
        for (int i = 0; i < n; ++i)
            if (int fd = Connect(server->Port()); fd >= 0)
                idle.push_back(fd);
    };
    openIdle(300);
    struct Trickler {
        int fd;
        std::size_t sent = 0;
    };
    std::vector<Trickler> tricklers;
    for (int i = 0; i < 64; ++i)
        if (int fd = Connect(server->Port()); fd >= 0 && qvs::net::SendAll(fd, login.substr(0, 1)))
            tricklers.push_back({fd, 1});
    ASSERT_EQ(tricklers.size(), 64u);
    std::atomic<bool> stop{false};
    std::atomic<int> open{64};
    std::thread trickle([&] {
        while (!stop) {
            int n = 0;
            for (Trickler& t : tricklers) {
                if (t.fd < 0)
                    continue;
                char b[256];
                ssize_t got;
                while ((got = recv(t.fd, b, sizeof b, MSG_DONTWAIT)) > 0) {
                }
                const bool ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                // the request's last byte is never sent
                if (ended || (t.sent + 1 < login.size() && !qvs::net::SendAll(t.fd, login.substr(t.sent++, 1)))) {
                    qvs::net::Close(t.fd);
                    t.fd = -1;
                    continue;
                }
                ++n;
            }
            open = n;
            for (int i = 0; i < 10 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    const auto start = std::chrono::steady_clock::now();
    int owner = Connect(server->Port());
    ASSERT_GE(owner, 0);
    EXPECT_EQ(LoginOn(owner, "alice", kPassword).Int("code", -1), 0);
    const long long ownerMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ownerMs, 2000) << "ms for the owner's login";
    std::printf("the owner logged in in %lld ms among 300 idle and 64 trickling connections\n", ownerMs);

    openIdle(300);
    EXPECT_LE(server->Connections(), 64);
    EXPECT_EQ(server->LiveSessions(), 1);
    EXPECT_EQ(server->Push("alice", 5), 1) << "the owner's session kept its place";

    const auto trickleStart = std::chrono::steady_clock::now();
    while (open > 0 && std::chrono::steady_clock::now() - trickleStart < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    trickle.join();
    EXPECT_EQ(open, 0) << "tricklers still open after 10 s";
    for (Trickler& t : tricklers)
        if (t.fd >= 0)
            qvs::net::Close(t.fd);
    for (int fd : idle)
        qvs::net::Close(fd);
    qvs::net::Close(owner);
}

// Before a login a request frame must be small and finished within seconds
// of its first byte.
TEST_F(SimSession, BeforeALoginAFrameIsSmallAndFinishedInTime) {
    simsession::Options o = Base();
    o.loginTimeoutMs = 600000;  // only the frame can end it
    o.frameTimeoutMs = 300;
    Start(o);
    int fd = Connect(server->Port());
    ASSERT_TRUE(qvs::net::SendAll(fd, Header(100) + "x"));
    std::string reason;
    EXPECT_TRUE(EndedByServer(fd, &reason));
    EXPECT_EQ(reason, "request not finished in time");
    qvs::net::Close(fd);

    fd = Connect(server->Port());
    ASSERT_TRUE(qvs::net::SendAll(fd, Header(o.maxPendingFrameBytes + 1) + "x"));
    EXPECT_TRUE(EndedByServer(fd));
    qvs::net::Close(fd);
    EXPECT_EQ(server->BadFrames(), 1) << "a frame over the cap before a login";
}

// A connection from another loopback address.
int ConnectFrom(const char* source, int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

// An address at its cap of connections not logged in makes room from its own.
TEST_F(SimSession, AnAddressAtItsCapGivesWayFromItsOwnConnections) {
    simsession::Options o = Base();
    o.maxPendingPerSource = 2;
    Start(o);
    std::vector<int> ours = {Connect(server->Port()), Connect(server->Port())};
    ASSERT_TRUE(WaitFor([&] { return server->Connections() == 2; }));
    std::vector<int> theirs;
    for (int i = 0; i < 3; ++i) {
        theirs.push_back(ConnectFrom("127.0.0.2", server->Port()));
        ASSERT_GE(theirs.back(), 0);
        if (i < 2)
            ASSERT_TRUE(WaitFor([&] { return server->Connections() == 3 + i; }));
    }
    std::string reason;
    EXPECT_TRUE(EndedByServer(theirs[0], &reason));
    EXPECT_EQ(reason, "too many connections not logged in");
    // the new one takes the place it made
    EXPECT_TRUE(WaitFor([&] { return server->Connections() == 4; }));
    for (int fd : ours) {
        pollfd p{fd, POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 100), 0) << "the two older ones of 127.0.0.1 stay";
    }
    EXPECT_EQ(Login(server->Port(), "alice", kPassword).code, 0);
    for (int fd : ours)
        qvs::net::Close(fd);
    for (int fd : theirs)
        qvs::net::Close(fd);
}

// A connection that does not log in in time, or is logged in and silent for
// too long, is told why and ended.
struct Quiet {
    const char* name;
    bool loggedIn;
    const char* reason;
};

class SimSessionQuiet : public SimSession, public ::testing::WithParamInterface<Quiet> {};

TEST_P(SimSessionQuiet, ConnectionIsEndedWithAReason) {
    simsession::Options o = Base();
    o.loginTimeoutMs = 200;
    o.idleTimeoutMs = 300;
    Start(o);
    int fd = Connect(server->Port());
    if (GetParam().loggedIn) {
        ASSERT_EQ(LoginOn(fd, "alice", kPassword).Int("code", -1), 0);
    }
    std::string reason;
    EXPECT_TRUE(EndedByServer(fd, &reason));
    EXPECT_EQ(reason, GetParam().reason);
    qvs::net::Close(fd);
    EXPECT_TRUE(WaitFor([&] { return server->LiveSessions() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimSessionQuiet,
                         ::testing::Values(Quiet{"NotLoggedIn", false, "no login in time"},
                                           Quiet{"LoggedInAndIdle", true, "no request in time"}),
                         [](const auto& info) { return info.param.name; });

// With every place taken by logged-in sessions, a new connection is refused
// at once and told why.
TEST_F(SimSession, ConnectionsBeyondTheCapAreRefusedWithAReason) {
    simsession::Options o = Base();
    o.maxConnections = 3;
    o.maxPending = 3;
    Start(o);
    std::vector<int> sessions;
    for (int i = 0; i < o.maxConnections; ++i) {
        const std::string user = "user" + std::to_string(i);
        ASSERT_TRUE(server->GetStore().AddUser(user, "pw", user));
        sessions.push_back(Connect(server->Port()));
        ASSERT_EQ(LoginOn(sessions.back(), user, "pw").Int("code", -1), 0);
    }
    int fd = Connect(server->Port());
    std::string reason;
    EXPECT_TRUE(EndedByServer(fd, &reason));
    EXPECT_EQ(reason, "too many connections");
    qvs::net::Close(fd);
    EXPECT_EQ(server->LiveSessions(), o.maxConnections);
    for (int s : sessions)
        qvs::net::Close(s);
}

// The store and its journals are the user's alone, made so or set so when an
// earlier run left them open to others.
TEST_F(SimSession, StoreAndJournalsAreTheUsersAlone) {
    const mode_t before = umask(022);
    simsession::Options o = Base();
    for (const bool earlierFiles : {false, true}) {
        if (earlierFiles) {
            ASSERT_EQ(chmod(o.dbPath.c_str(), 0644), 0);
        }
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_TRUE(server->GetStore().AddUser("carol", "pw", "Carol"));
        for (const std::string& f : {o.dbPath, o.dbPath + "-wal", o.dbPath + "-shm"}) {
            struct stat st {};
            ASSERT_EQ(stat(f.c_str(), &st), 0) << f;
            EXPECT_EQ(st.st_mode & 0777, 0600u) << f << (earlierFiles ? " (earlier files)" : "");
        }
        server.reset();
    }
    umask(before);
}

// The rows of the store's tables a seeding writes (rights in their order,
// without their serial numbers), one line each.
std::string SeededRows(const std::string& path) {
    sqlite::Database db;
    EXPECT_TRUE(db.Open(path, nullptr, sqlite::Database::ReadOnly));
    std::string rows;
    for (const char* sql :
         {"SELECT user_id, full_name, locked, failures, expired FROM users ORDER BY user_id",
          "SELECT user_id, kind, id, start_date, end_date, valid, substitute, exch_title, real_exch FROM rights "
          "ORDER BY seq",
          "SELECT user_id, scope, item, key, value FROM items ORDER BY user_id, scope, item, key",
          "SELECT group_id, name, html, db, rt, pull, port, is_default, seq FROM groups ORDER BY group_id",
          "SELECT name, value FROM settings ORDER BY name"}) {
        sqlite::Statement q = db.Query(sql);
        while (q.Step() == sqlite::StepResult::Row) {
            for (int c = 0; c < q.ColumnCount(); ++c) rows += q.GetText(c) + "|";
            rows += "\n";
        }
        rows += "--\n";
    }
    return rows;
}

// Seeding again, on the same store or on the store opened anew, leaves the
// rows of the first seeding: the default user's rights once each, in order.
TEST_F(SimSession, SeedingAgainLeavesTheRowsOfTheFirstSeeding) {
    simsession::Options o = Base();
    const std::string file = home.str() + "/simsession/default-user.ini";
    std::string error, first;
    {
        simsession::Store store(o);
        ASSERT_TRUE(store.Open(&error)) << error;
        ASSERT_EQ(simsession::SeedDefaults(store, file, &error), "demo") << error;
        first = SeededRows(o.dbPath);
        for (int again = 0; again < 2; ++again) {
            ASSERT_EQ(simsession::SeedDefaults(store, file, &error), "demo") << error;
            EXPECT_EQ(SeededRows(o.dbPath), first) << "seeding " << again + 2;
        }
    }
    simsession::Store reopened(o);
    ASSERT_TRUE(reopened.Open(&error)) << error;
    ASSERT_EQ(simsession::SeedDefaults(reopened, file, &error), "demo") << error;
    EXPECT_EQ(SeededRows(o.dbPath), first);
    std::string rights;
    const size_t from = first.find("--\n") + 3;
    for (size_t at = from; at < first.size() && first.compare(at, 3, "--\n") != 0; at = first.find('\n', at) + 1)
        rights += first.substr(at, first.find('\n', at) - at) + "\n";
    std::string expected;
    for (const char* exch : {"1", "2", "3", "4", "8", "9", "12", "13", "31"})
        expected += std::string("demo|0|") + exch + "|20200101|20991231|1||Exchange " + exch + "|" + exch + "|\n";
    for (const char* news : {"CNA", "MKT", "CO", "FUT", "INTL", "FX"})
        expected += std::string("demo|1|") + news + "|20200101|20991231|1||News||\n";
    expected += "demo|2|SORVIK|20200101|20991231|1||Terminal||\n";
    EXPECT_EQ(rights, expected);
    EXPECT_NE(first.find("demo|login|28|8|68|"), std::string::npos) << first;
    EXPECT_NE(first.find("|user|24|FeeRate|"), std::string::npos) << first;
}

// The version another connection reads of the store: it moves only when a
// change was committed in between.
long long DataVersion(sqlite::Database& db) {
    sqlite::Statement q = db.Query("PRAGMA data_version");
    return q && q.Step() == sqlite::StepResult::Row ? q.GetInt64(0) : -1;
}

// A start seeds a store that holds the seeding already: nothing is committed
// (no write and no wait for the disk); a store that lacks a right of the
// seeding gets the rows of a first seeding again.
TEST_F(SimSession, SeedingAStoreThatHoldsTheSeedingCommitsNothing) {
    simsession::Options o = Base();
    const std::string file = home.str() + "/simsession/default-user.ini";
    std::string error;
    simsession::Store store(o);
    ASSERT_TRUE(store.Open(&error)) << error;
    ASSERT_EQ(simsession::SeedDefaults(store, file, &error), "demo") << error;
    const std::string first = SeededRows(o.dbPath);
    sqlite::Database other;
    ASSERT_TRUE(other.Open(o.dbPath));
    const long long before = DataVersion(other);
    ASSERT_EQ(simsession::SeedDefaults(store, file, &error), "demo") << error;
    EXPECT_TRUE(store.ClearFailures("demo")) << "a user without failures";
    EXPECT_FALSE(store.ClearFailures("nobody"));
    EXPECT_EQ(DataVersion(other), before) << "nothing committed";

    ASSERT_TRUE(other.Execute("DELETE FROM rights WHERE user_id='demo' AND id='CNA'"));
    ASSERT_TRUE(other.Execute("UPDATE items SET value='0' WHERE user_id='demo' AND scope='login' AND item=28 AND key='8'"));
    ASSERT_EQ(simsession::SeedDefaults(store, file, &error), "demo") << error;
    EXPECT_NE(DataVersion(other), before);
    EXPECT_EQ(SeededRows(o.dbPath), first);
}

} // namespace
