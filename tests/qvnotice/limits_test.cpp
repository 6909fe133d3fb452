// The limits of the simulated message and account-query servers against
// raw loopback peers: a connection over the cap is refused with a reason
// and closed once verified connections hold every place, unverified ones
// give way to new ones (the oldest waiting one first, from the same address
// when that address is at its cap), connections that do not say hello,
// trickle a frame or fall silent are closed, a frame over the byte cap or a
// bad frame closes its connection at once, floods of connections and of
// unfinished frames take neither a thread per connection nor a frame's worth
// of memory each, and the owner verifies and reads its stream while
// strangers hold hundreds of connections.
#include "raw_peer.h"

#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char* kLogin = "S120000001";
const char* kAccount = "9800001";
const char* kPassword = "qry-Pw-42";

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The simulated broker's books with one login and its account.
std::unique_ptr<sim::BrokerStore> OpenBooks() {
    auto books = std::make_unique<sim::BrokerStore>();
    if (!books->Open(":memory:") || !books->AddUser(kLogin, "tw-Login-77", "張台股") ||
        !books->AddAccount({kAccount, kLogin, "S", "張台股"}))
        return nullptr;
    return books;
}

// One of the two servers, started with the limits of a case.
struct Served {
    std::unique_ptr<sim::BrokerStore> books;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> queries;
    int Port() const { return notices ? notices->Port() : queries->Port(); }
    int Connections() const { return notices ? notices->Connections() : queries->Connections(); }
};

struct Kind {
    const char* name;
    qvmsg::Frame hello;
    int refusedStatus;  // of the 'S' frame a connection over the cap gets
    bool notice;
};

const Kind kKinds[] = {
    {"message server", qvmsg::Frame{'H', {"", "CH", "", "3"}}, 201, true},
    {"account-query server", qvmsg::Frame{'H', {"TDS"}}, 203, false},
};

std::unique_ptr<Served> Start(const Kind& kind, const sim::ConnectionLimits& limits) {
    auto s = std::make_unique<Served>();
    s->books = OpenBooks();
    if (!s->books)
        return nullptr;
    std::string error;
    if (kind.notice) {
        sim::NoticeOptions o;
        o.books = s->books.get();
        o.limits = limits;
        s->notices = std::make_unique<sim::NoticeServer>(o);
        if (!s->notices->Start(&error))
            return nullptr;
    } else {
        sim::QueryOptions o;
        o.books = s->books.get();
        o.limits = limits;
        o.hashIterations = 1000;
        s->queries = std::make_unique<sim::QueryServer>(o);
        if (!s->queries->Start(&error) || !s->queries->SetQueryPassword(kAccount, kPassword))
            return nullptr;
    }
    return s;
}

// The answer to a verification of the query password; the token of the id's
// streams in field 4 when it was right.
bool VerifyQueryId(qvmsg::Link& link, qvmsg::Frame& answer) {
    return link.Send(qvmsg::Frame{'V', {"1", kLogin, "", kAccount, kLogin, kPassword}}) && link.Read(answer, 10000) &&
           answer.op == 'v' && answer.IntField(1) == 6;
}

// A connection that has said hello and had its answer.
std::unique_ptr<qvmsg::Link> LoggedIn(const Kind& kind, int port) {
    auto link = rawpeer::Connect(port);
    qvmsg::Frame answer;
    if (!link || !link->Send(kind.hello) || !link->Read(answer, 5000) || answer.op != 'S' ||
        answer.IntField(0) != 100)
        return nullptr;
    return link;
}

// Whether the connection is still open after `ms` without a word from the server.
bool StillOpen(qvmsg::Link& link, int ms = 300) {
    qvmsg::Frame f;
    std::string error;
    bool timedOut = false;
    return !link.Read(f, ms, &error, &timedOut) && timedOut;
}

// A connection that has verified: a token of the query id on the message
// server (a query answered after it shows it was taken), the query password
// on the account-query server.
std::unique_ptr<qvmsg::Link> Verified(const Kind& kind, Served& s) {
    auto link = LoggedIn(kind, s.Port());
    if (!link)
        return nullptr;
    qvmsg::Frame answer;
    if (!kind.notice)
        return VerifyQueryId(*link, answer) ? std::move(link) : nullptr;
    const std::string token = s.notices->IssueToken(kAccount);
    if (token.empty() || !link->Send(qvmsg::Frame{'K', {kAccount, token}}) ||
        !link->Send(qvmsg::Frame{'Q', {"1", "TQ", kAccount, "0", "0", "0"}}) || !link->Read(answer, 5000) ||
        answer.op != 'D')
        return nullptr;
    return link;
}

class Limits : public ::testing::TestWithParam<Kind> {};

TEST_P(Limits, AConnectionOverTheCapIsRefusedWithAReasonAndClosed) {
    const Kind& kind = GetParam();
    sim::ConnectionLimits limits;
    limits.maxConnections = 4;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    // every place held by a verified connection: nobody gives way
    std::vector<std::unique_ptr<qvmsg::Link>> held;
    for (int i = 0; i < limits.maxConnections; ++i) {
        held.push_back(Verified(kind, *s));
        ASSERT_TRUE(held.back()) << i;
    }
    auto extra = rawpeer::Connect(s->Port());
    ASSERT_TRUE(extra);
    qvmsg::Frame reason;
    ASSERT_TRUE(extra->Read(reason, 5000));
    EXPECT_EQ(reason.op, 'S');
    EXPECT_EQ(reason.IntField(0), kind.refusedStatus);
    EXPECT_TRUE(rawpeer::ClosedByServer(*extra));
    // room again once one of them leaves
    held.pop_back();
    std::unique_ptr<qvmsg::Link> again;
    for (int i = 0; i < 100 && !again; ++i)
        again = Verified(kind, *s);
    EXPECT_TRUE(again);
}

TEST_P(Limits, UnverifiedConnectionsGiveWayToNewOnesTheOldestWaitingFirst) {
    const Kind& kind = GetParam();
    sim::ConnectionLimits limits;
    limits.maxConnections = 8;
    limits.reservedForVerified = 2;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    auto owner = Verified(kind, *s);
    ASSERT_TRUE(owner);
    // six unverified places: the first two connections only open, the
    // third is in the middle of a frame, the rest have said hello
    std::vector<std::unique_ptr<qvmsg::Link>> strangers;
    for (int i = 0; i < 6; ++i) {
        strangers.push_back(i < 2 ? rawpeer::Connect(s->Port()) : LoggedIn(kind, s->Port()));
        ASSERT_TRUE(strangers.back()) << i;
    }
    ASSERT_TRUE(strangers[2]->SendBytes(qvmsg::EncodeFrame('Q', {"1", "TQ", kAccount}).substr(0, 6)));
    ASSERT_TRUE(StillOpen(*strangers[2], 100));
    EXPECT_EQ(s->Connections(), 7);
    // each new one takes the place of the oldest that only waits
    const int gaveWay[] = {0, 1, 3, 4, 5};
    for (int i : gaveWay) {
        auto fresh = LoggedIn(kind, s->Port());
        ASSERT_TRUE(fresh) << i;
        EXPECT_TRUE(rawpeer::ClosedByServer(*strangers[static_cast<std::size_t>(i)], 2000)) << i;
        strangers.push_back(std::move(fresh));
    }
    EXPECT_TRUE(StillOpen(*strangers[2], 100)) << "one in the middle of a frame goes after those that wait";
    // the verified connection kept its place through it all
    EXPECT_TRUE(StillOpen(*owner));
    EXPECT_EQ(s->Connections(), 7);
}

// A raw connection from another loopback address.
int ConnectFrom(const char* source, int port) {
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
        return -1;
    }
    return fd;
}

// Whether the server ends a raw connection within `ms`.
bool RawClosed(int fd, int ms) {
    char buf[256];
    const auto start = Clock::now();
    for (;;) {
        const long long left = ms - MsSince(start);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return true;
    }
}

TEST_P(Limits, AnAddressAtItsCapGivesWayFromItsOwnConnections) {
    const Kind& kind = GetParam();
    sim::ConnectionLimits limits;
    limits.maxConnections = 16;
    limits.maxUnverifiedPerSource = 3;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    // the oldest connections come from 127.0.0.1 and only wait
    std::vector<std::unique_ptr<qvmsg::Link>> ours;
    for (int i = 0; i < 3; ++i) {
        ours.push_back(LoggedIn(kind, s->Port()));
        ASSERT_TRUE(ours.back());
    }
    std::vector<int> theirs;
    for (int i = 0; i < 4; ++i) {
        theirs.push_back(ConnectFrom("127.0.0.2", s->Port()));
        ASSERT_GE(theirs.back(), 0) << i;
    }
    EXPECT_TRUE(RawClosed(theirs[0], 2000)) << "the address's own oldest gives way";
    for (auto& link : ours)
        EXPECT_TRUE(StillOpen(*link, 100));
    for (int fd : theirs)
        ::close(fd);
}

// Sends `bytes` one every `everyMs`; whether the server ended the
// connection before they were all sent.
bool TrickleClosed(qvmsg::Link& link, const std::string& bytes, int everyMs) {
    for (char b : bytes) {
        if (!link.SendBytes(std::string_view(&b, 1)))
            return true;
        qvmsg::Frame f;
        std::string error;
        bool timedOut = false;
        if (!link.Read(f, everyMs, &error, &timedOut) && !timedOut)
            return true;
    }
    return false;
}

TEST_P(Limits, AnUnverifiedConnectionTricklingAFrameIsClosedAtItsDeadline) {
    const Kind& kind = GetParam();
    sim::ConnectionLimits limits;
    limits.helloTimeoutMs = 600;
    limits.frameTimeoutMs = 600;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    const std::string hello = qvmsg::EncodeFrame(kind.hello);
    const std::string query = qvmsg::EncodeFrame('Q', {"1", "TQ", kAccount, "0", "0", "0"});
    struct Case {
        const char* what;
        bool greet;
        const std::string& bytes;
    };
    const Case cases[] = {{"the hello trickled", false, hello}, {"a frame trickled after the hello", true, query}};
    for (const auto& c : cases) {
        auto link = c.greet ? LoggedIn(kind, s->Port()) : rawpeer::Connect(s->Port());
        ASSERT_TRUE(link) << c.what;
        ASSERT_GE(c.bytes.size(), 8u);  // more bytes than the deadline has room for
        const auto start = Clock::now();
        EXPECT_TRUE(TrickleClosed(*link, c.bytes, 200)) << c.what;
        EXPECT_LT(MsSince(start), 5000) << c.what;
    }
}

TEST_P(Limits, SilentAndBrokenConnectionsAreClosed) {
    const Kind& kind = GetParam();
    struct Case {
        const char* what;
        bool hello;
        std::string bytes;  // sent after the hello (or instead of it)
    };
    std::string overCap = std::string("\x00\x00\x40\x00", 4) + "T";  // announces 4 MiB
    std::string fieldTooLong = std::string("\x06\x00\x00\x00", 4) + "V" + std::string("\x40\x00\x00\x00", 4) + "x";
    std::string halfFrame = qvmsg::EncodeFrame('T', {"1", "", "", "9800001", "F011", "0", "0"}).substr(0, 9);
    const Case cases[] = {
        {"no hello in time", false, ""},
        {"silent after the hello", true, ""},
        {"half a frame, then silence", true, halfFrame},
        {"a frame over the byte cap", true, overCap},
        {"a field longer than its frame", true, fieldTooLong},
        {"another frame before the hello", false, qvmsg::EncodeFrame('Q', {"1"})},
    };
    sim::ConnectionLimits limits;
    limits.helloTimeoutMs = 100;
    limits.idleTimeoutMs = 200;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    for (const auto& c : cases) {
        auto link = c.hello ? LoggedIn(kind, s->Port()) : rawpeer::Connect(s->Port());
        ASSERT_TRUE(link) << c.what;
        if (!c.bytes.empty())
            ASSERT_TRUE(link->SendBytes(c.bytes)) << c.what;
        EXPECT_TRUE(rawpeer::ClosedByServer(*link)) << c.what;
    }
}

TEST_P(Limits, FloodsTakeNeitherAThreadNorAFrameOfMemoryPerConnection) {
    const Kind& kind = GetParam();
    constexpr int kFlood = 1000;
    constexpr int kHalfFrames = 200;
    sim::ConnectionLimits limits;
    limits.maxConnections = kFlood + 10;
    limits.reservedForVerified = 0;  // room for them all
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    const int threadsBefore = rawpeer::ThreadCount();
    std::vector<std::unique_ptr<qvmsg::Link>> flood;
    for (int i = 0; i < kFlood; ++i) {
        flood.push_back(LoggedIn(kind, s->Port()));
        ASSERT_TRUE(flood.back()) << i;
    }
    EXPECT_EQ(s->Connections(), kFlood);
    EXPECT_LE(rawpeer::ThreadCount(), threadsBefore + 2) << "connections are served without threads of their own";
    flood.clear();

    // Unfinished frames of the wire's largest size: each announces 4 MiB and
    // sends a quarter of it.
    const long memoryBefore = rawpeer::ResidentKiB();
    std::string head = std::string("\xff\xff\x3f\x00", 4) + "T" + std::string(1u << 20, 'x');
    std::vector<std::unique_ptr<qvmsg::Link>> halves;
    for (int i = 0; i < kHalfFrames; ++i) {
        halves.push_back(LoggedIn(kind, s->Port()));
        ASSERT_TRUE(halves.back()) << i;
        halves.back()->SendBytes(head);  // the server may close before it has all of it
    }
    for (int i = 0; i < kHalfFrames; ++i)
        ASSERT_TRUE(rawpeer::ClosedByServer(*halves[static_cast<std::size_t>(i)], 2000))
            << i << ": a frame over the byte cap closes its connection";
    EXPECT_LT(rawpeer::ResidentKiB() - memoryBefore, 64 * 1024) << "KiB more after the unfinished frames";
    EXPECT_LE(rawpeer::ThreadCount(), threadsBefore + 2);
}

INSTANTIATE_TEST_SUITE_P(Servers, Limits, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.notice ? "Message" : "AccountQuery");
                         });

} // namespace

namespace {

// A channel that does not read its rows is closed once they pass the cap:
// a small one before it verified.
TEST(LimitsUnread, AnUnverifiedChannelThatDoesNotReadIsClosedAtItsSmallerCap) {
    sim::ConnectionLimits limits;
    limits.maxUnverifiedQueuedBytes = 64 * 1024;
    const Kind& kind = kKinds[0];
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    auto verified = Verified(kind, *s);
    auto stranger = LoggedIn(kind, s->Port());
    ASSERT_TRUE(verified && stranger);
    for (auto* link : {verified.get(), stranger.get()})
        ASSERT_TRUE(link->Send(qvmsg::Frame{'A', {"BN", "ALL"}}));
    qvmsg::Frame first;
    ASSERT_TRUE(verified->Read(first, 5000));  // the stream's (empty) rows: both are subscribed
    ASSERT_TRUE(stranger->Read(first, 5000));
    for (int i = 0; i < 40; ++i)
        s->notices->PushNotice(std::string(256 * 1024, 'a' + i % 26));  // 10 MiB in all
    EXPECT_TRUE(rawpeer::ClosedByServer(*stranger));
    int rows = 0;
    qvmsg::Frame f;
    while (rows < 40 && verified->Read(f, 5000))
        rows += f.op == 'R';
    EXPECT_EQ(rows, 40) << "the verified channel gets every row";
}

// The first rows frame of a stream on a message connection.
bool ReadRows(qvmsg::Link& link, const std::string& id, const std::string& key, qvmsg::Frame& rows) {
    for (int i = 0; i < 16; ++i)
        if (!link.Read(rows, 5000) || (rows.op == 'R' && rows.Field(0) == id && rows.Field(1) == key))
            return rows.op == 'R';
    return false;
}

TEST(LimitsUnderStrangers, TheOwnerVerifiesAndReadsItsStreamWhileStrangersHoldConnections) {
    auto books = OpenBooks();
    ASSERT_TRUE(books);
    std::string error;
    sim::NoticeOptions no;
    no.books = books.get();
    no.verifiedStreamsOnly = true;
    sim::NoticeServer notices(no);
    ASSERT_TRUE(notices.Start(&error)) << error;
    sim::QueryOptions qo;
    qo.books = books.get();
    qo.notices = &notices;
    qo.hashIterations = 1000;
    sim::QueryServer queries(qo);
    ASSERT_TRUE(queries.Start(&error)) << error;
    ASSERT_TRUE(queries.SetQueryPassword(kAccount, kPassword));
    ASSERT_EQ(notices.Push("TQ", kAccount, "held"), 1);
    const Kind& message = kKinds[0];
    const Kind& query = kKinds[1];

    // 300 connections that only open or say hello and 64 that trickle, on
    // each server, with the servers' own limits
    rawpeer::Strangers onMessages, onQueries;
    onMessages.Open(message.hello, notices.Port(), 300, 64);
    onQueries.Open(query.hello, queries.Port(), 300, 64);
    // a byte a second from each trickler
    std::atomic<bool> stop{false};
    std::atomic<int> stillTrickling{1};
    std::thread trickler([&] {
        while (!stop) {
            stillTrickling = onMessages.Trickle() + onQueries.Trickle();
            for (int i = 0; i < 10 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    const auto start = Clock::now();
    auto q = LoggedIn(query, queries.Port());
    ASSERT_TRUE(q);
    qvmsg::Frame verified;
    ASSERT_TRUE(VerifyQueryId(*q, verified));
    auto m = LoggedIn(message, notices.Port());
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->Send(qvmsg::Frame{'K', {kAccount, verified.Field(4)}}));
    ASSERT_TRUE(m->Send(qvmsg::Frame{'A', {"TQ", kAccount}}));
    qvmsg::Frame rows;
    ASSERT_TRUE(ReadRows(*m, "TQ", kAccount, rows));
    const long long ownerMs = MsSince(start);
    ASSERT_EQ(rows.fields.size(), 6u);
    EXPECT_EQ(rows.Field(5), "held");
    EXPECT_LT(ownerMs, 2000) << "ms for the owner to verify and read its stream";
    std::printf("owner verified and read its stream in %lld ms among %zu+%zu and %zu+%zu strangers' connections\n",
                ownerMs, onMessages.idle.size(), onMessages.trickling.size(), onQueries.idle.size(),
                onQueries.trickling.size());

    // more strangers come: the owner's verified connections keep their places
    rawpeer::Strangers more;
    more.Open(message.hello, notices.Port(), 300, 0);
    more.Open(query.hello, queries.Port(), 300, 0);
    EXPECT_LE(notices.Connections(), 256);
    EXPECT_LE(queries.Connections(), 64);
    ASSERT_TRUE(m->Send(qvmsg::Frame{'Q', {"7", "TQ", kAccount, "0", "0", "0"}}));
    qvmsg::Frame answer;
    for (int i = 0; i < 16 && m->Read(answer, 5000) && answer.op != 'D';)
        ++i;
    EXPECT_EQ(answer.op, 'D');
    EXPECT_EQ(answer.IntField(1), 0) << "the stream is still open to the owner";
    EXPECT_TRUE(VerifyQueryId(*q, answer)) << "the owner's query connection is still served";

    // the tricklers are closed by their deadline (or gave way before)
    const auto trickleStart = Clock::now();
    while (stillTrickling > 0 && MsSince(trickleStart) < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
    trickler.join();
    EXPECT_EQ(stillTrickling, 0) << "tricklers still open after 10 s";
}

} // namespace
