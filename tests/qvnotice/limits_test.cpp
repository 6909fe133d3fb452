// The limits of the simulated message and account-query servers against
// raw loopback peers: a connection over the cap is refused with a reason
// and closed, connections that do not log in or fall silent are closed, a
// frame over the byte cap or a bad frame closes its connection at once, and
// floods of connections and of unfinished frames take neither a thread per
// connection nor a frame's worth of memory each.
#include "raw_peer.h"

#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    s->books = std::make_unique<sim::BrokerStore>();
    if (!s->books->Open(":memory:"))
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
        s->queries = std::make_unique<sim::QueryServer>(o);
        if (!s->queries->Start(&error))
            return nullptr;
    }
    return s;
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

class Limits : public ::testing::TestWithParam<Kind> {};

TEST_P(Limits, AConnectionOverTheCapIsRefusedWithAReasonAndClosed) {
    const Kind& kind = GetParam();
    sim::ConnectionLimits limits;
    limits.maxConnections = 4;
    auto s = Start(kind, limits);
    ASSERT_TRUE(s);
    std::vector<std::unique_ptr<qvmsg::Link>> held;
    for (int i = 0; i < limits.maxConnections; ++i) {
        held.push_back(LoggedIn(kind, s->Port()));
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
        again = LoggedIn(kind, s->Port());
    EXPECT_TRUE(again);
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
    limits.loginTimeoutMs = 100;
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
