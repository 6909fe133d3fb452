#include "httpd/http_server.h"

#include <cstddef>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A raw client socket, so that the server is tested byte by byte.
class Client {
public:
    explicit Client(std::uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(fd_); }
    bool connected() const { return connected_; }
    void Send(const std::string& s) { ASSERT_EQ(::send(fd_, s.data(), s.size(), MSG_NOSIGNAL), (ssize_t)s.size()); }
    // Reads until `count` responses are complete or the peer closes (2 s at most).
    std::string ReadResponses(int count) {
        std::string all;
        auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Complete(all) >= count) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) { closed_ = true; break; }
            all.append(buf, n);
        }
        return all;
    }
    bool PeerClosed() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0) return false;
        char c;
        return ::recv(fd_, &c, 1, 0) == 0;
    }
    // Closed by the peer, looking without waiting.
    bool PeerClosedNow() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char buf[256];
        ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN);
    }
    int fd() const { return fd_; }
    bool closed_ = false;

private:
    static int Complete(const std::string& s) {
        int n = 0;
        size_t pos = 0;
        for (;;) {
            size_t end = s.find("\r\n\r\n", pos);
            if (end == std::string::npos) return n;
            size_t cl = s.find("Content-Length: ", pos);
            size_t len = cl != std::string::npos && cl < end ? std::stoul(s.substr(cl + 16)) : 0;
            if (s.size() < end + 4 + len) return n;
            pos = end + 4 + len;
            ++n;
        }
    }
    int fd_ = -1;
    bool connected_ = false;
};

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Handle("/echo", [](const sim::HttpRequest& r) {
            auto resp = sim::HttpResponse::Text(200, r.method + " " + r.query + " " + r.body);
            resp.SetHeader("X-Got", r.Header("x-test"));
            return resp;
        });
        ASSERT_TRUE(server_.Start());
        ASSERT_NE(server_.Port(), 0);
    }
    sim::HttpServer server_{sim::HttpServerOptions{1024, 4096, 15000, 64}};
};

TEST_F(HttpServerTest, KeepAliveAndPipelining) {
    Client c(server_.Port());
    ASSERT_TRUE(c.connected());
    c.Send("POST /echo?a=1 HTTP/1.1\r\nHost: x\r\nX-Test: one\r\nContent-Length: 5\r\n\r\nhello");
    std::string r = c.ReadResponses(1);
    EXPECT_EQ(r.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("X-Got: one\r\n"), std::string::npos);
    EXPECT_NE(r.find("Content-Length: 14\r\n"), std::string::npos);
    EXPECT_NE(r.find("\r\n\r\nPOST a=1 hello"), std::string::npos);
    // Two pipelined requests on the same connection.
    c.Send("GET /echo?b HTTP/1.1\r\nHost: x\r\n\r\nGET /missing HTTP/1.1\r\nHost: x\r\n\r\n");
    r = c.ReadResponses(2);
    EXPECT_NE(r.find("GET b "), std::string::npos);
    EXPECT_NE(r.find("HTTP/1.1 404 Not Found"), std::string::npos);
    EXPECT_EQ(server_.RequestCount(), 3u);
}

TEST_F(HttpServerTest, ConnectionCloseAndHttp10) {
    {
        Client c(server_.Port());
        c.Send("GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n");
        std::string r = c.ReadResponses(1);
        EXPECT_NE(r.find("Connection: close"), std::string::npos);
        EXPECT_TRUE(c.PeerClosed());
    }
    {
        Client c(server_.Port());
        c.Send("GET /echo HTTP/1.0\r\n\r\n");
        EXPECT_NE(c.ReadResponses(1).find("200 OK"), std::string::npos);
        EXPECT_TRUE(c.PeerClosed());
    }
    {
        Client c(server_.Port());
        c.Send("HEAD /echo HTTP/1.1\r\nConnection: close\r\n\r\n");
        std::string r = c.ReadResponses(1);  // stops when the server closes
        EXPECT_NE(r.find("Content-Length: 6\r\n"), std::string::npos) << r;  // length of "HEAD  "
        EXPECT_EQ(r.substr(r.size() - 4), "\r\n\r\n");  // no body
    }
}

TEST_F(HttpServerTest, BadAndOversizedRequests) {
    struct Case { std::string request; const char* status; };
    const Case cases[] = {
        {"POST /echo HTTP/1.1\r\nContent-Length: 5000\r\n\r\n", "413"},
        {"GET /echo HTTP/1.1\r\nX-Big: " + std::string(2000, 'a') + "\r\n\r\n", "431"},
        {"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "411"},
        {"POST /echo HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", "400"},
        {"GARBAGE\r\n\r\n", "400"},
        {"GET /echo HTTP/2.0\r\n\r\n", "400"},
        {"GET /echo HTTP/1.1\r\nNoColonHere\r\n\r\n", "400"},
        // Two lengths, or a length beside a transfer coding, are refused
        // even when they agree.
        {"POST /echo HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", "400"},
        {"POST /echo HTTP/1.1\r\nContent-Length: 3\r\ncontent-length: 3\r\n\r\nabc", "400"},
        {"POST /echo HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\nabc", "400"},
        {"POST /echo HTTP/1.1\r\nContent-Length:\r\n\r\n", "400"},
    };
    for (const auto& c : cases) {
        Client client(server_.Port());
        client.Send(c.request);
        std::string r = client.ReadResponses(1);
        EXPECT_EQ(r.substr(9, 3), c.status) << c.request.substr(0, 40) << " -> " << r;
        EXPECT_TRUE(client.PeerClosed());
    }
}

TEST_F(HttpServerTest, HandlerExceptionGives500) {
    server_.Handle("/throw", [](const sim::HttpRequest&) -> sim::HttpResponse { throw 42; });
    Client c(server_.Port());
    c.Send("GET /throw HTTP/1.1\r\n\r\n");
    EXPECT_NE(c.ReadResponses(1).find("500 Internal Server Error"), std::string::npos);
}

TEST_F(HttpServerTest, StopIsPromptWithIdleAndDelayingConnections) {
    server_.Handle("/slow", [this](const sim::HttpRequest&) {
        server_.WaitForStop(10s);
        return sim::HttpResponse::Text(200, "late");
    });
    Client idle(server_.Port());
    Client slow(server_.Port());
    slow.Send("GET /slow HTTP/1.1\r\n\r\n");
    std::this_thread::sleep_for(100ms);
    auto t0 = std::chrono::steady_clock::now();
    server_.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_FALSE(server_.IsRunning());
    Client refused(server_.Port());
    EXPECT_FALSE(refused.connected());
    server_.Stop();  // twice is fine
}

// Connections that only open, or trickle a byte at a time, give way to a
// new one; a connection that made a verified request keeps its place.
TEST(HttpServerLimits, StrangersNeverKeepTheOwnerOut) {
    sim::HttpServerOptions o;
    o.maxConnections = 8;
    o.reservedForVerified = 2;
    o.headTimeoutMs = 60000;  // only the room rule is at work here
    sim::HttpServer server(o);
    server.Handle("/login", [](const sim::HttpRequest& r) {
        auto resp = sim::HttpResponse::Text(200, "ok");
        resp.verified = r.body == "secret";
        return resp;
    });
    ASSERT_TRUE(server.Start());
    Client owner(server.Port());
    owner.Send("POST /login HTTP/1.1\r\nContent-Length: 6\r\n\r\nsecret");
    ASSERT_NE(owner.ReadResponses(1).find("200 OK"), std::string::npos);

    std::vector<std::unique_ptr<Client>> strangers;
    for (int i = 0; i < 40; ++i) {
        strangers.push_back(std::make_unique<Client>(server.Port()));
        if (i % 2) strangers.back()->Send("GET /login HTTP/1.1\r\nX-Slow: ");  // a head never finished
    }
    // (bounded: the server closes the strangers it evicts on its own thread,
    // and may still be taking the last strangers from its queue, each
    // counted until the one it evicts for it has closed: wait until the
    // count has stayed within the limit for a quarter of a second)
    for (int i = 0, within = 0; i < 250 && within < 12; ++i) {
        within = server.ConnectionCount() <= 8 ? within + 1 : 0;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_LE(server.ConnectionCount(), 8u);
    // The verified connection still answers, and a new one is served at once.
    owner.Send("POST /login HTTP/1.1\r\nContent-Length: 6\r\n\r\nsecret");
    EXPECT_NE(owner.ReadResponses(1).find("200 OK"), std::string::npos);
    Client again(server.Port());
    again.Send("POST /login HTTP/1.1\r\nContent-Length: 6\r\n\r\nsecret");
    EXPECT_NE(again.ReadResponses(1).find("200 OK"), std::string::npos);
    // The first strangers were shut down to make room.
    EXPECT_TRUE(strangers.front()->PeerClosed());
}

TEST(HttpServerLimits, AHeadOrBodyNotFinishedInTimeClosesTheConnection) {
    sim::HttpServerOptions o;
    o.headTimeoutMs = 300;
    o.bodyTimeoutMs = 300;
    sim::HttpServer server(o);
    server.Handle("/x", [](const sim::HttpRequest&) { return sim::HttpResponse::Text(200, "x"); });
    ASSERT_TRUE(server.Start());
    struct Case { const char* what; std::string start; };
    const Case cases[] = {
        {"nothing sent", ""},
        {"head trickled", "GET /x HTTP/1.1\r\n"},
        {"body trickled", "POST /x HTTP/1.1\r\nContent-Length: 100\r\n\r\nab"},
    };
    for (const auto& c : cases) {
        Client client(server.Port());
        if (!c.start.empty()) client.Send(c.start);
        // One more byte every 100 ms keeps the connection busy but never done.
        bool closed = false;
        for (int i = 0; i < 30 && !closed; ++i) {
            std::this_thread::sleep_for(100ms);
            closed = ::send(client.fd(), "a", 1, MSG_NOSIGNAL) < 0 || client.PeerClosedNow();
        }
        EXPECT_TRUE(closed) << c.what;
    }
}

TEST(HttpServerLimits, BodiesAreCappedPerPathAndInAll) {
    sim::HttpServerOptions o;
    o.maxBodyBytesInFlight = 2 * 1024 * 1024;
    sim::HttpServer server(o);
    server.Handle("/small", [](const sim::HttpRequest& r) { return sim::HttpResponse::Text(200, std::to_string(r.body.size())); });
    server.Handle("/upload", [](const sim::HttpRequest& r) { return sim::HttpResponse::Text(200, std::to_string(r.body.size())); },
                  1024 * 1024);
    ASSERT_TRUE(server.Start());
    {
        Client c(server.Port());
        c.Send("POST /small HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n");
        EXPECT_NE(c.ReadResponses(1).find("413"), std::string::npos);
    }
    // Two bodies being read hold the whole budget: a third waits for none of
    // them and is refused.
    Client a(server.Port()), b(server.Port()), third(server.Port());
    a.Send("POST /upload HTTP/1.1\r\nContent-Length: 1048576\r\n\r\nabc");
    b.Send("POST /upload HTTP/1.1\r\nContent-Length: 1048576\r\n\r\nabc");
    std::this_thread::sleep_for(200ms);
    third.Send("POST /upload HTTP/1.1\r\nContent-Length: 1000\r\n\r\n");
    EXPECT_NE(third.ReadResponses(1).find("503"), std::string::npos);
    // A body read whole is handed over whole.
    a.Send(std::string(1048576 - 3, 'y'));
    EXPECT_NE(a.ReadResponses(1).find("\r\n\r\n1048576"), std::string::npos);
}

// The heap this process holds now, in bytes: what the allocator has handed
// out and not had back (under the address checker, its own count, which
// leaves out the freed memory it keeps aside on purpose).
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// The resident memory of this process, in bytes.
std::size_t Resident() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST(HttpServerLimits, SixtyFourLargeBodiesLeaveTheMemoryAsItWas) {
    sim::HttpServer server;  // the broker's limits
    server.Handle("/api", [](const sim::HttpRequest&) { return sim::HttpResponse::Text(200, "ok"); });
    ASSERT_TRUE(server.Start());
    // The 64 senders run from one thread, so that what the memory shows is
    // the server's.
    const std::string chunk(256 * 1024, 'z');
    std::size_t most = 0;  // the most heap held while the bodies come
    auto round = [&] {
        struct Sender { int fd; std::size_t sent = 0; std::string got; bool done = false; };
        std::vector<Sender> senders;
        const std::string head = "POST /api HTTP/1.1\r\nContent-Length: 16777216\r\n\r\n";
        for (int i = 0; i < 64; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(server.Port());
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            senders.push_back({fd});
        }
        const std::size_t total = head.size() + 16u * 1024 * 1024;
        int refused = 0, open = 64;
        for (int turn = 0; turn < 20000 && open; ++turn) {
            std::vector<pollfd> fds;
            for (auto& x : senders) fds.push_back({x.fd, short(x.done ? 0 : POLLIN | (x.sent < total ? POLLOUT : 0)), 0});
            most = std::max(most, HeapInUse());
            if (::poll(fds.data(), fds.size(), 100) <= 0) continue;
            for (std::size_t i = 0; i < senders.size(); ++i) {
                Sender& x = senders[i];
                if (x.done) continue;
                if (fds[i].revents & POLLOUT) {
                    std::string_view next = x.sent < head.size()
                        ? std::string_view(head).substr(x.sent)
                        : std::string_view(chunk).substr(0, std::min(chunk.size(), total - x.sent));
                    ssize_t n = ::send(x.fd, next.data(), next.size(), MSG_NOSIGNAL);
                    if (n > 0) x.sent += static_cast<std::size_t>(n);
                }
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    char buf[512];
                    ssize_t n = ::recv(x.fd, buf, sizeof buf, 0);
                    if (n > 0) x.got.append(buf, static_cast<std::size_t>(n));
                    if (n == 0 || (n < 0 && errno != EAGAIN)) {
                        x.done = true;
                        --open;
                        refused += x.got.find(" 413 ") != std::string::npos;
                        ::close(x.fd);
                    }
                }
            }
        }
        for (auto& x : senders)
            if (!x.done) ::close(x.fd);
        for (int i = 0; i < 50 && server.ConnectionCount(); ++i) std::this_thread::sleep_for(20ms);
        return refused;
    };
    EXPECT_EQ(round(), 64);  // the threads' own first costs are paid here
    const std::size_t heapBefore = HeapInUse(), residentBefore = Resident();
    EXPECT_EQ(round(), 64);
    EXPECT_EQ(server.ConnectionCount(), 0u);
    EXPECT_LT(most, heapBefore + 8u * 1024 * 1024) << "before " << heapBefore;
    EXPECT_LT(HeapInUse(), heapBefore + heapBefore / 10) << "before " << heapBefore;
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(Resident(), residentBefore + residentBefore / 10) << "before " << residentBefore;
#else
    (void)residentBefore;
#endif
}

} // namespace
