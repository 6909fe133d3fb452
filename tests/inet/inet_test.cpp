/*
 * Drives a WinINet-style HTTP client against servers on the loopback address and checks the
 * answers, the error codes and the life of handles. A fixture runs a proper HTTP server with one
 * path per behaviour and opens a session; tests open a connection from it, then a request, send,
 * query the headers and read the body until a read gives zero bytes. Raw listeners written here
 * stand in where an answer must be malformed, cut short or withheld. Closing a handle closes those
 * opened below it, so tests often close just the connection. The simpler one-call client is
 * checked too, and reports its error in its result instead of through the last error.
 */
#include "gzip/gzip.h"
#include "gzip/gzip2.h"
#include "httpd/http_server.h"
#include "inet/http.h"
#include "inet/wininet.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A listener that answers every connection with fixed bytes and closes it,
// for answers that a proper server would never give.
class RawServer {
public:
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one; getsockname below reads it back for
        // the tests to connect to.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the reply, the descriptor and the port are set, since the loop uses
        // the first two at once.
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // The short wait bounds how long the destructor's join can take: an idle loop
                // looks at the stop flag about every 50 ms.
                if (::poll(&p, 1, 50) <= 0) continue;
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) continue;
                char buf[4096];
                pollfd q{c, POLLIN, 0};
                // One read of whatever came first is enough, as the reply does not depend on it. A
                // peer that sends nothing gets the reply after half a second.
                if (::poll(&q, 1, 500) > 0) ::recv(c, buf, sizeof buf, 0);
                ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                ::shutdown(c, SHUT_RDWR);
                ::close(c);
            }
        });
    }
    // The thread must be joined before the descriptor is closed; otherwise the loop could poll or
    // accept on a number that has been closed or reused.
    ~RawServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    INTERNET_PORT port() const { return port_; }

private:
    std::string reply_;
    int fd_ = -1;
    INTERNET_PORT port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Returns the header value, or the failure as text such as "<error 12150>", so that one comparison
// covers both. For a custom query the buffer carries the header's name in and its value out, which
// is why the name is copied there first.
std::string Query(HINTERNET h, DWORD level, const char* custom = nullptr) {
    char buffer[1024] = {};
    if (custom) std::snprintf(buffer, sizeof buffer, "%s", custom);
    DWORD len = sizeof buffer;
    if (!HttpQueryInfo(h, level, buffer, &len, nullptr)) return "<error " + std::to_string(inet::LastError()) + ">";
    return std::string(buffer, len);
}

// Collects the body until a successful read of zero bytes, which marks its end. On failure it
// returns the bytes received so far and stores the code; on a clean end the error variable is left
// untouched, so callers set it to 0 beforehand.
std::string ReadAll(HINTERNET h, DWORD chunk = 4096, DWORD* error = nullptr) {
    std::string out(chunk, '\0'), all;
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(h, out.data(), chunk, &got)) {
            if (error) *error = inet::LastError();
            break;
        }
        if (got == 0) break;
        all.append(out.data(), got);
    }
    return all;
}

// Gives each test its own server and session. The handlers are all registered before the server
// starts, and TearDown closes the session before it stops the server.
class Inet : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Handle("/api/eOrder.aspx", [this](const sim::HttpRequest& r) {
            {
                // The handler runs on the server's side while the test thread may look at the
                // copy, so both take this lock.
                std::lock_guard lock(mutex_);
                last_ = r;
            }
            auto resp = sim::HttpResponse::Text(200, "<Result Code='0'>" + r.body + "</Result>", "text/xml");
            resp.SetHeader("X-Vexo-EncMethod", "M1");
            resp.SetHeader("X-Vexo-EncKey", "20260305-35");
            return resp;
        });
        server_.Handle("/fail", [](const sim::HttpRequest&) { return sim::HttpResponse::Text(500, "server broke"); });
        server_.Handle("/slow", [this](const sim::HttpRequest&) {
            // Waits for the server's stop rather than sleeping, so that TearDown need not sit out
            // the 3 seconds after a client has given up.
            server_.WaitForStop(3s);
            return sim::HttpResponse::Text(200, "late");
        });
        server_.Handle("/gzip", [](const sim::HttpRequest&) {
            auto resp = sim::HttpResponse::Text(200, gzip::Compress("<Result>packed</Result>"));
            resp.SetHeader("Content-Encoding", "GZIP");
            return resp;
        });
        server_.Handle("/big", [](const sim::HttpRequest&) {
            std::string body;
            // Ends at the first number that brings the size to 3,000,000 or more, which makes
            // 3,000,005 bytes. LargeBodyInPacedChunks repeats this loop to get the same text, so
            // the two must change together.
            for (int i = 0; body.size() < 3'000'000; ++i) body += std::to_string(i) + ",";
            return sim::HttpResponse::Text(200, body);
        });
        // Sends the request line and the headers back as text, one "name=value" per line, so a
        // test can check in the answer what the client really sent.
        server_.Handle("/echo", [](const sim::HttpRequest& r) {
            std::string text = r.method + " " + r.target + " " + r.version + "\n";
            for (const auto& [n, v] : r.headers) text += n + "=" + v + "\n";
            return sim::HttpResponse::Text(200, text);
        });
        server_.Handle("/moved", [](const sim::HttpRequest&) {
            auto resp = sim::HttpResponse::Text(302, "moved");
            // A path without a host, so the client has to resolve it against the address it asked
            // for.
            resp.SetHeader("Location", "/echo?from=moved");
            return resp;
        });
        ASSERT_TRUE(server_.Start());
        session_ = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        // A null session means the test has closed it itself, as CloseFromAnotherThreadCancels
        // does; closing it again would fail.
        if (session_) {
            EXPECT_TRUE(InternetCloseHandle(session_));
        }
        server_.Stop();
    }
    // Port 0 stands for the fixture's own server. An unreachable port is not noticed here: the
    // tests see that failure when the request is sent.
    HINTERNET Connect(INTERNET_PORT port = 0) {
        return InternetConnect(session_, "127.0.0.1", port ? port : server_.Port(), nullptr, nullptr,
                               INTERNET_SERVICE_HTTP, 0, 0);
    }
    static constexpr DWORD kPlainFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI;
    static constexpr DWORD kSecureFlags = kPlainFlags | INTERNET_FLAG_SECURE | INTERNET_FLAG_PRAGMA_NOCACHE;

    sim::HttpServer server_;
    HINTERNET session_ = nullptr;
    // Guards last_, which the /api/eOrder.aspx handler overwrites on each request.
    std::mutex mutex_;
    sim::HttpRequest last_;
};

// The transport's own sequence: POST a form body with headers, read status,
// the answer's headers and its body in 4096-byte chunks.
TEST_F(Inet, PostWithHeaders) {
    HINTERNET connect = Connect();
    ASSERT_NE(connect, nullptr);
    HINTERNET request = HttpOpenRequest(connect, "POST", "/api/eOrder.aspx", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    ASSERT_NE(request, nullptr);
    const std::string body = "Cmd=2&Sub=1&Sym=2330&Qty=1000";
    ASSERT_TRUE(HttpAddRequestHeaders(request, "Accept-Encoding: gzip", -1, HTTP_ADDREQ_FLAG_ADD));
    // The length of 999 is wrong on purpose. The client must send the real one, 29 for this body,
    // which is checked below in what the server received.
    ASSERT_TRUE(HttpAddRequestHeaders(request, "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 999\r\n",
                                      -1, HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE));
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, const_cast<char*>(body.data()), body.size()));

    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE), "200");
    DWORD status = 0, len = sizeof status;
    // With the number flag the value is written as a binary DWORD and not as digits, so the buffer
    // is the variable itself.
    ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &len, nullptr));
    EXPECT_EQ(status, 200u);
    // The server set this header in mixed case; asking in lower case shows that names are matched
    // without regard to case.
    EXPECT_EQ(Query(request, HTTP_QUERY_CUSTOM, "x-vexo-encmethod"), "M1");
    EXPECT_EQ(Query(request, HTTP_QUERY_CUSTOM, "X-Vexo-EncKey"), "20260305-35");
    EXPECT_EQ(Query(request, HTTP_QUERY_CONTENT_TYPE), "text/xml");
    EXPECT_EQ(Query(request, HTTP_QUERY_CUSTOM, "X-Missing"), "<error 12150>");
    std::string raw = Query(request, HTTP_QUERY_RAW_HEADERS_CRLF);
    EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << raw;
    EXPECT_NE(raw.find("\r\nX-Vexo-EncMethod: M1\r\n"), std::string::npos);
    // The raw block keeps the empty line that ends the headers.
    EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");
    const std::string expected = "<Result Code='0'>" + body + "</Result>";
    DWORD length = 0;
    len = sizeof length;
    ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &len, nullptr));
    // 55 here: 17 characters of opening tag, the 29 of the body and 9 of closing tag.
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(ReadAll(request, 4096), expected);

    // What the server saw: the body, the real length, no Expect, no agent.
    std::lock_guard lock(mutex_);
    EXPECT_EQ(last_.method, "POST");
    EXPECT_EQ(last_.body, body);
    EXPECT_EQ(last_.Header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(last_.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(last_.Header("Accept-Encoding"), "gzip");
    EXPECT_FALSE(last_.HasHeader("Expect"));
    EXPECT_FALSE(last_.HasHeader("User-Agent"));
    EXPECT_TRUE(InternetCloseHandle(request));
    EXPECT_TRUE(InternetCloseHandle(connect));
}

TEST_F(Inet, Status500IsReadable) {
    HINTERNET connect = Connect();
    HINTERNET request = HttpOpenRequest(connect, "POST", "/fail", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    // An HTTP error status is still an answer: sending succeeds, and the caller must look at the
    // status to learn of the 500.
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, const_cast<char*>("a=1"), 3));
    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE), "500");
    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_TEXT), "Internal Server Error");
    EXPECT_EQ(ReadAll(request), "server broke");
    InternetCloseHandle(connect);  // closes the request too
    DWORD got = 0;
    char c;
    // The request went with its connection, so the stale handle must be recognised and refused
    // with an error, not used.
    EXPECT_FALSE(InternetReadFile(request, &c, 1, &got));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Inet, GzipAnswerIsPassedThroughForGzip2A) {
    HINTERNET connect = Connect();
    HINTERNET request = HttpOpenRequest(connect, "POST", "/gzip", nullptr, nullptr, nullptr, kPlainFlags, 0);
    ASSERT_TRUE(HttpAddRequestHeaders(request, "Accept-Encoding: gzip\r\n", -1, HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    // The client must leave the body packed and the header in place, since the caller reads this
    // header and unpacks for itself. If the client unpacked on its own, Gzip2A below would be
    // given plain text and fail.
    EXPECT_EQ(Query(request, HTTP_QUERY_CONTENT_ENCODING), "GZIP");
    std::string packed = ReadAll(request);
    BYTE* out = nullptr;
    DWORD outLen = 0;
    ASSERT_TRUE(Gzip2A(packed.size(), reinterpret_cast<const BYTE*>(packed.data()), &out, &outLen));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), outLen), "<Result>packed</Result>");
    Gzip2Free(out);
    InternetCloseHandle(connect);
}

TEST_F(Inet, ReceiveTimeoutGivesTimeoutError) {
    HINTERNET connect = Connect();
    DWORD ms = 300;
    ASSERT_TRUE(InternetSetOption(connect, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms));
    // Set on the connection before the request is opened, which then takes the value over: the
    // query on the request below must give 300. That query uses the plain receive option, so both
    // names must reach the same setting.
    ASSERT_TRUE(InternetSetOption(connect, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &ms, sizeof ms));
    DWORD zero = 0;
    ASSERT_TRUE(InternetSetOption(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &zero, sizeof zero));
    HINTERNET request = HttpOpenRequest(connect, "POST", "/slow", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    DWORD got = 0, len = sizeof got;
    ASSERT_TRUE(InternetQueryOption(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &got, &len));
    EXPECT_EQ(got, 300u);
    auto t0 = Clock::now();
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, const_cast<char*>("x=1"), 3));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    auto took = Clock::now() - t0;
    // The lower bound leaves 50 ms of slack under the 300 ms limit. The upper one lies below the 3
    // seconds the handler may wait, so a late answer cannot pass for a time-out.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 2s);
    // 12019 is the code for a wrong handle state: after a failed send there are no answer headers
    // to query.
    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE), "<error 12019>");  // no answer
    InternetCloseHandle(connect);
}

// A body that comes one byte now and then never trips the silence limit;
// the whole-request limit ends it, inherited like the other time-outs.
TEST_F(Inet, TotalTimeoutEndsATrickle) {
    // A listener that sends its head, then a byte every 100 ms.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 1);
    socklen_t alen = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &alen);
    std::atomic<bool> stop{false};
    std::thread slow([&] {
        pollfd p{fd, POLLIN, 0};
        // Gives up after 5 seconds without a client, so that a test whose request never arrives
        // can still join this thread.
        if (::poll(&p, 1, 5000) <= 0) return;
        int c = ::accept(fd, nullptr, nullptr);
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n";
        ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        // The full body would take about 100 seconds, far beyond the limit under test; the flag or
        // a failed send ends the loop sooner.
        for (int i = 0; i < 1000 && !stop; ++i) {
            if (::send(c, "x", 1, MSG_NOSIGNAL) != 1) break;
            std::this_thread::sleep_for(100ms);
        }
        ::close(c);
    });
    HINTERNET connect = Connect(ntohs(a.sin_port));
    // Bytes come 100 ms apart, so the 1000 ms silence limit does not run out, while the total of
    // 700 ms ends the transfer after some seven bytes.
    DWORD silence = 1000, total = 700;
    ASSERT_TRUE(InternetSetOption(connect, INTERNET_OPTION_RECEIVE_TIMEOUT, &silence, sizeof silence));
    ASSERT_TRUE(InternetSetOption(connect, INTERNET_OPTION_TOTAL_TIMEOUT, &total, sizeof total));
    HINTERNET request = HttpOpenRequest(connect, "GET", "/", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    DWORD got = 0, len = sizeof got;
    ASSERT_TRUE(InternetQueryOption(request, INTERNET_OPTION_TOTAL_TIMEOUT, &got, &len));
    EXPECT_EQ(got, 700u);
    // Sending succeeds because the head arrives at once; the time-out must then come out of the
    // reads.
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    DWORD error = 0;
    std::string body = ReadAll(request, 4096, &error);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
    EXPECT_LT(body.size(), 1000u);
    // The flag and the closed connection end the sender's loop. It has to be joined before this
    // function returns, since it uses the descriptor and the flag by reference.
    stop = true;
    InternetCloseHandle(connect);
    slow.join();
    ::close(fd);
}

TEST_F(Inet, ConnectionRefused) {
    INTERNET_PORT closedPort;
    {
        // A server is started just to obtain a port number. It is destroyed at the end of the
        // block, after which nothing listens there.
        sim::HttpServer gone;
        ASSERT_TRUE(gone.Start());
        closedPort = gone.Port();
    }
    HINTERNET connect = Connect(closedPort);
    HINTERNET request = HttpOpenRequest(connect, "POST", "/", nullptr, nullptr, nullptr, kPlainFlags, 0);
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_CANNOT_CONNECT));
    InternetCloseHandle(connect);
}

// TLS is chosen by the secure flag: against a plain-HTTP port the request fails
// and is never sent in clear.
TEST_F(Inet, SecureRequestToPlainPortFails) {
    RawServer plain("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    HINTERNET connect = Connect(plain.port());
    HINTERNET request = HttpOpenRequest(connect, "POST", "/api", "HTTP/1.1", nullptr, nullptr, kSecureFlags, 0);
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, const_cast<char*>("pwd=secret"), 10));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_SECURITY_CHANNEL_ERROR));
    // The same by address, and through the plain client.
    std::string url = "https://127.0.0.1:" + std::to_string(plain.port()) + "/";
    // This call opens and sends in one step, so the failed handshake shows as a null handle.
    EXPECT_EQ(InternetOpenUrl(session_, url.c_str(), nullptr, 0, kPlainFlags, 0), nullptr);
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_SECURITY_CHANNEL_ERROR));
    inet::Request r;
    r.url = url;
    EXPECT_EQ(inet::Perform(r).error, static_cast<std::uint32_t>(ERROR_INTERNET_SECURITY_CHANNEL_ERROR));
    // The plain server itself is fine over http.
    r.url = "http://127.0.0.1:" + std::to_string(plain.port()) + "/";
    // The control for the failures above: the same listener answers over http, so it was the
    // secure scheme that made the others fail.
    inet::Response ok = inet::Perform(r);
    EXPECT_EQ(ok.error, 0u);
    EXPECT_EQ(ok.body, "ok");
    InternetCloseHandle(connect);
}

TEST_F(Inet, BodyCutShortIsAnError) {
    RawServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
    HINTERNET connect = Connect(cut.port());
    HINTERNET request = HttpOpenRequest(connect, "GET", "/", "HTTP/1.0", nullptr, nullptr, kPlainFlags, 0);
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    DWORD error = 0;
    // The head promises 100 bytes and 5 come. They are still handed over, and the error on the
    // following read is what tells a cut body from a complete one.
    EXPECT_EQ(ReadAll(request, 10240, &error), "short");
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_CONNECTION_ABORTED));
    InternetCloseHandle(connect);
}

// A listener that answers the first request it receives and keeps that
// connection open, and closes every later request's connection without a
// byte of answer, as a server that booked an order and then failed does.
class AnswerOnceServer {
public:
    AnswerOnceServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~AnswerOnceServer() {
        stop_ = true;
        // Until this join the list of open connections belongs to the thread; only afterwards may
        // the destructor walk it and close what is left.
        thread_.join();
        for (int c : open_) ::close(c);
        ::close(fd_);
    }
    INTERNET_PORT port() const { return port_; }
    int connections() const { return connections_; }
    int requests() const { return requests_; }

private:
    void Run() {
        while (!stop_) {
            // Entry 0 is the listener and the rest are a snapshot of the open connections. A
            // connection accepted in this turn is not in the snapshot and is first read in the
            // next one.
            std::vector<pollfd> p{{fd_, POLLIN, 0}};
            for (int c : open_) p.push_back({c, POLLIN, 0});
            if (::poll(p.data(), p.size(), 50) <= 0) continue;
            if (p[0].revents & POLLIN) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    ++connections_;
                    open_.push_back(c);
                }
            }
            for (size_t i = 1; i < p.size(); ++i) {
                if (!(p[i].revents & (POLLIN | POLLHUP)))
                    continue;
                int c = p[i].fd;
                char buf[4096];
                // The order matters: a read that gives nothing is a closed connection and is not
                // counted. Otherwise the count goes up: the first request makes it 1 and is
                // answered, the second makes it 2 and its connection is closed. It counts reads,
                // so it equals requests as long as each arrives in one piece.
                if (::recv(c, buf, sizeof buf, 0) <= 0 || ++requests_ > 1) {
                    ::close(c);
                    // Erasing here does not disturb the loop, which walks the snapshot and not
                    // this list.
                    open_.erase(std::find(open_.begin(), open_.end(), c));
                    continue;
                }
                // One is taken off the size to leave out the literal's terminating zero, which
                // would be a stray byte after the two-byte body.
                static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                ::send(c, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
            }
        }
    }

    int fd_ = -1;
    INTERNET_PORT port_ = 0;
    std::vector<int> open_;
    // The counters are written by the thread and read by the test while it runs, hence atomic.
    std::atomic<int> connections_{0};
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Every request goes out on a connection of its own: a request is never sent
// on a kept connection that the server may have dropped, where it would be
// sent a second time on a fresh one.
TEST_F(Inet, EveryRequestHasItsOwnConnection) {
    AnswerOnceServer server;
    HINTERNET connect = Connect(server.port());
    std::string body = "p0=1";
    HINTERNET first = HttpOpenRequest(connect, "POST", "/order", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    ASSERT_TRUE(HttpSendRequest(first, nullptr, 0, body.data(), static_cast<DWORD>(body.size())));
    EXPECT_EQ(ReadAll(first), "ok");
    InternetCloseHandle(first);
    // Opened on the same connection handle, whose first TCP connection the server still keeps
    // open, so a client that reuses connections would have its chance here.
    HINTERNET second = HttpOpenRequest(connect, "POST", "/order", "HTTP/1.1", nullptr, nullptr, kPlainFlags, 0);
    EXPECT_FALSE(HttpSendRequest(second, nullptr, 0, body.data(), static_cast<DWORD>(body.size())));
    InternetCloseHandle(second);
    // Two of each is the proof. A reused connection would give one connection for two requests,
    // and a silent resend after the close would bring a third request.
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(server.connections(), 2);
    InternetCloseHandle(connect);
}

TEST_F(Inet, GarbageAnswer) {
    RawServer junk("this is not http\r\n\r\n");
    HINTERNET connect = Connect(junk.port());
    HINTERNET request = HttpOpenRequest(connect, "GET", "/", nullptr, nullptr, nullptr, kPlainFlags, 0);
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_SERVER_RESPONSE));
    InternetCloseHandle(connect);
}

TEST_F(Inet, CloseFromAnotherThreadCancels) {
    HINTERNET connect = Connect();
    HINTERNET request = HttpOpenRequest(connect, "GET", "/slow", nullptr, nullptr, nullptr, kPlainFlags, 0);
    std::thread closer([&] {
        // Leaves the main thread time to be waiting inside the send, so that the close meets a
        // request under way.
        std::this_thread::sleep_for(200ms);
        InternetCloseHandle(session_);
        // Tells TearDown that the session is gone. The main thread does not look at it again until
        // it has joined this thread.
        session_ = nullptr;
    });
    auto t0 = Clock::now();
    EXPECT_FALSE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_OPERATION_CANCELLED));
    // Below the 3 seconds the handler may hold the request, so it was the close that ended the
    // wait and not the answer.
    EXPECT_LT(Clock::now() - t0, 2s);
    closer.join();
    EXPECT_FALSE(InternetCloseHandle(connect));  // closed with the session
}

TEST_F(Inet, LargeBodyInPacedChunks) {
    HINTERNET request = InternetOpenUrl(session_, (server_.BaseUrl() + "/big").c_str(), nullptr, 0, kPlainFlags, 0);
    ASSERT_NE(request, nullptr);
    std::string expected;
    for (int i = 0; expected.size() < 3'000'000; ++i) expected += std::to_string(i) + ",";
    DWORD available = 0;
    // Asks before anything has been read and must not use up any of the body: the reads below
    // still have to give the whole text.
    ASSERT_TRUE(InternetQueryDataAvailable(request, &available, 0, 0));
    EXPECT_GT(available, 0u);
    std::string got;
    std::string chunk(10240, '\0');
    for (int n = 0;; ++n) {
        DWORD read = 0;
        ASSERT_TRUE(InternetReadFile(request, chunk.data(), chunk.size(), &read));
        if (read == 0) break;
        got.append(chunk.data(), read);
        // Pauses after the sixth read, about 60 KB in, with most of the 3 MB still to come.
        // Nothing may be lost or reordered while the reader is away.
        if (n == 5) std::this_thread::sleep_for(300ms);  // a slow reader pauses the transfer
    }
    EXPECT_EQ(got.size(), expected.size());
    // Compared as a plain truth value so that a mismatch does not print two texts of 3 MB.
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(Inet, OpenUrlGetWithHeadersCookiesAndHttp10) {
    std::string base = server_.BaseUrl();
    // Stored for the server's root address, not for a request; the client has to add it by itself
    // to the request that follows.
    ASSERT_TRUE(InternetSetCookie((base + "/").c_str(), "SorvikGroup", "A1"));
    HINTERNET request = InternetOpenUrl(session_, (base + "/echo?x=a%20b").c_str(),
                                        "Pragma: no-cache\r\nCache-Control: no-cache\r\n", -1, kPlainFlags, 0);
    ASSERT_NE(request, nullptr);
    std::string text = ReadAll(request);
    // The escaped space must arrive as it was written, neither decoded nor escaped a second time.
    EXPECT_NE(text.find("GET /echo?x=a%20b HTTP/1.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Pragma=no-cache\n"), std::string::npos);
    EXPECT_NE(text.find("Cookie=SorvikGroup=A1\n"), std::string::npos);
    InternetCloseHandle(request);

    HINTERNET connect = InternetConnect(session_, "127.0.0.1", server_.Port(), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    // The list ends with a null pointer, and its entries are sent as one Accept header joined with
    // ", ".
    LPCSTR accept[] = {"text/xml", "*/*", nullptr};
    request = HttpOpenRequest(connect, "GET", "/echo", "HTTP/1.0", "http://ref/", accept,
                              kPlainFlags | INTERNET_FLAG_NO_COOKIES, 0);
    ASSERT_TRUE(HttpAddRequestHeaders(request, "Range: bytes=5-", -1, HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, nullptr, 0));
    text = ReadAll(request);
    EXPECT_NE(text.find("GET /echo HTTP/1.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Range=bytes=5-\n"), std::string::npos);
    EXPECT_NE(text.find("Accept=text/xml, */*\n"), std::string::npos);
    EXPECT_NE(text.find("Referer=http://ref/\n"), std::string::npos);
    // The cookie set above still applies to this address, so its absence is due to the flag on
    // this request.
    EXPECT_EQ(text.find("Cookie="), std::string::npos);
    InternetCloseHandle(connect);
}

TEST_F(Inet, Redirections) {
    HINTERNET request = InternetOpenUrl(session_, (server_.BaseUrl() + "/moved").c_str(), nullptr, 0, kPlainFlags, 0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE), "200");
    EXPECT_NE(ReadAll(request).find("GET /echo?from=moved HTTP/1.1"), std::string::npos);
    char url[256];
    DWORD len = sizeof url;
    ASSERT_TRUE(InternetQueryOption(request, INTERNET_OPTION_URL, url, &len));
    // The option reports the address finally reached, with the relative Location completed by
    // scheme, host and port.
    EXPECT_EQ(std::string(url), server_.BaseUrl() + "/echo?from=moved");
    InternetCloseHandle(request);
    request = InternetOpenUrl(session_, (server_.BaseUrl() + "/moved").c_str(), nullptr, 0,
                              kPlainFlags | INTERNET_FLAG_NO_AUTO_REDIRECT, 0);
    ASSERT_NE(request, nullptr);
    // With redirection turned off the 302 itself is the answer, and its Location and body are left
    // for the caller to read.
    EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE), "302");
    EXPECT_EQ(Query(request, HTTP_QUERY_LOCATION), "/echo?from=moved");
    EXPECT_EQ(ReadAll(request), "moved");
    InternetCloseHandle(request);
}

TEST_F(Inet, HandleMisuseAndQueryBuffers) {
    HINTERNET connect = Connect();
    HINTERNET request = HttpOpenRequest(connect, "POST", "/api/eOrder.aspx", nullptr, nullptr, nullptr, kPlainFlags, 0);
    char buffer[64];
    DWORD len = sizeof buffer;
    // Wrong kinds of handle, and queries before sending.
    EXPECT_FALSE(HttpQueryInfo(connect, HTTP_QUERY_STATUS_CODE, buffer, &len, nullptr));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    // A request can be opened on a connection but not straight on a session. The handle is valid,
    // so the error names its type and not an invalid handle.
    EXPECT_EQ(HttpOpenRequest(session_, "GET", "/", nullptr, nullptr, nullptr, 0, 0), nullptr);
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_TYPE));
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE, buffer, &len, nullptr));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_INCORRECT_HANDLE_STATE));
    EXPECT_FALSE(HttpAddRequestHeaders(request, "No colon here", -1, HTTP_ADDREQ_FLAG_ADD));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    // Replace on its own needs a header that is already there. Add-if-new is the reverse: the
    // first call below adds X-A, and the second is refused and leaves the value at 1.
    EXPECT_FALSE(HttpAddRequestHeaders(request, "X-A: 1", -1, HTTP_ADDREQ_FLAG_REPLACE));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
    ASSERT_TRUE(HttpAddRequestHeaders(request, "X-A: 1", -1, HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    EXPECT_FALSE(HttpAddRequestHeaders(request, "X-A: 2", -1, HTTP_ADDREQ_FLAG_ADD_IF_NEW));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_ALREADY_EXISTS));
    EXPECT_EQ(Query(request, HTTP_QUERY_CUSTOM | HTTP_QUERY_FLAG_REQUEST_HEADERS, "x-a"), "1");
    DWORD v = 0;
    // The option takes a whole DWORD, so a stated size of 2 bytes is refused.
    EXPECT_FALSE(InternetSetOption(connect, INTERNET_OPTION_RECEIVE_TIMEOUT, &v, 2));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_BAD_OPTION_LENGTH));
    EXPECT_FALSE(InternetSetOption(connect, 31, &v, sizeof v));  // security flags: not settable here
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_INVALID_OPTION));

    ASSERT_TRUE(HttpSendRequest(request, nullptr, 0, const_cast<char*>("a"), 1));
    // Too small a buffer tells the size needed (with the terminating zero).
    char tiny[4];
    // The length is the buffer's size going in and is overwritten by the call, so it is set anew
    // before each query.
    len = sizeof tiny;
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_RAW_HEADERS_CRLF, tiny, &len, nullptr));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Query returns the text without its terminating zero, hence the one added to reach the size
    // that was asked for.
    EXPECT_EQ(len, Query(request, HTTP_QUERY_RAW_HEADERS_CRLF).size() + 1);
    len = sizeof tiny;
    // Four bytes are enough for a number, so the size is not the trouble: "text/xml" cannot be
    // read as one.
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE | HTTP_QUERY_FLAG_NUMBER, tiny, &len, nullptr));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_INVALID_HEADER));
    // Index walks headers of the same name.
    DWORD index = 0;
    len = sizeof buffer;
    ASSERT_TRUE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, buffer, &len, &index));
    // The index goes in as the match to start from and comes out pointing at the next. There is
    // one Content-Type, so the query from 1 finds no more.
    EXPECT_EQ(index, 1u);
    len = sizeof buffer;
    EXPECT_FALSE(HttpQueryInfo(request, HTTP_QUERY_CONTENT_TYPE, buffer, &len, &index));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_HTTP_HEADER_NOT_FOUND));
    DWORD type = 0;
    len = sizeof type;
    ASSERT_TRUE(InternetQueryOption(request, INTERNET_OPTION_HANDLE_TYPE, &type, &len));
    EXPECT_EQ(type, static_cast<DWORD>(INTERNET_HANDLE_TYPE_HTTP_REQUEST));
    EXPECT_TRUE(InternetCloseHandle(request));
    EXPECT_FALSE(InternetCloseHandle(request));
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(InternetConnect(session_, "127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_FTP, 0, 0), nullptr);
    EXPECT_EQ(InternetOpenUrl(session_, "ftp://127.0.0.1/x", nullptr, 0, 0, 0), nullptr);
    EXPECT_EQ(inet::LastError(), static_cast<DWORD>(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
    InternetCloseHandle(connect);
}

TEST_F(Inet, PlainClient) {
    inet::Request r;
    r.method = "POST";
    r.url = server_.BaseUrl() + "/api/eOrder.aspx";
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    r.body = "a=1";
    // One call covers opening, sending and reading, with no handles to close.
    inet::Response resp = inet::Perform(r);
    ASSERT_TRUE(resp.ok()) << inet::ErrorText(resp.error);
    EXPECT_EQ(resp.status, 200);
    EXPECT_EQ(resp.Header("x-vexo-encmethod"), "M1");
    EXPECT_EQ(resp.body, "<Result Code='0'>a=1</Result>");
    r.url = server_.BaseUrl() + "/big";
    r.maxBodyBytes = 1000;
    resp = inet::Perform(r);
    EXPECT_EQ(resp.error, static_cast<std::uint32_t>(ERROR_INTERNET_CONNECTION_ABORTED));
    // Unlike the handle functions, which hand over what came before an error, this client gives no
    // part of a body that exceeds its limit.
    EXPECT_TRUE(resp.body.empty());
    // A line break in a name would let it start a header line of its own, so the request is
    // refused; an empty name is refused likewise.
    r.headers = {{"Bad\r\nName", "x"}};
    EXPECT_EQ(inet::Perform(r).error, static_cast<std::uint32_t>(ERROR_HTTP_INVALID_HEADER));
    r.headers = {{"", "x"}};
    EXPECT_EQ(inet::Perform(r).error, static_cast<std::uint32_t>(ERROR_HTTP_INVALID_HEADER));
    // a method is one word: one that would end the request line is refused before anything is sent
    r.headers.clear();
    // The count is compared after the loop, which shows that neither bad method reached the server
    // as a request.
    std::size_t before = server_.RequestCount();
    for (const char* method : {"GET /x HTTP/1.1\r\nX-Injected: 1\r\n", "PO ST"}) {
        r.method = method;
        EXPECT_EQ(inet::Perform(r).error, static_cast<std::uint32_t>(ERROR_INVALID_PARAMETER)) << method;
    }
    EXPECT_EQ(server_.RequestCount(), before);
}

TEST_F(Inet, ManyThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    // Four threads make ten requests each under one session, every request with a connection
    // handle of its own. Successes are counted in an atomic and compared with 40 once all threads
    // are joined.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                HINTERNET connect = Connect();
                HINTERNET request = HttpOpenRequest(connect, "POST", "/api/eOrder.aspx", nullptr, nullptr, nullptr, kPlainFlags, 0);
                if (HttpSendRequest(request, nullptr, 0, const_cast<char*>("k=v"), 3) &&
                    ReadAll(request) == "<Result Code='0'>k=v</Result>")
                    ++ok;
                // Closes the request as well, so a thread leaves no handles behind from one round
                // to the next.
                InternetCloseHandle(connect);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), 40);
}

} // namespace
