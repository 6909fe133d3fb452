#include "httpd/http_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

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

} // namespace
