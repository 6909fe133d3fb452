// POST round trips on loopback, one new connection per request as the trading
// service makes them: over a bare socket (the floor), the plain client, and the
// internet API surface with the transport's sequence of calls.
#include "httpd/http_server.h"
#include "inet/http.h"
#include "inet/wininet.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// All three benchmarks post these same 71 bytes, so their times differ by client and not by
// payload.
const std::string kBody = "Cmd=2&Sub=1&Sym=2330&Price=585.00&Qty=1000&Side=B&Acc=9801234567&Enc=M1";

// Starts the server on the first call and hands out the same one afterwards. It is never deleted,
// so it serves until the process ends.
sim::HttpServer& Server() {
    static sim::HttpServer* server = [] {
        auto* s = new sim::HttpServer;
        // The answer reports the length of the body received: Len='71' for kBody.
        s->Handle("/api/eOrder.aspx", [](const sim::HttpRequest& r) {
            return sim::HttpResponse::Text(200, "<Result Code='0' Len='" + std::to_string(r.body.size()) + "'/>",
                                           "text/xml");
        });
        s->Start();
        return s;
    }();
    return *server;
}

void BM_BareSocketPost(benchmark::State& state) {
    const std::uint16_t port = Server().Port();
    // Built once, outside the timed loop. "Connection: close" matters: the read loop below ends
    // only when the server closes the connection.
    const std::string request = "POST /api/eOrder.aspx HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                std::to_string(kBody.size()) + "\r\n\r\n" + kBody;
    char buffer[4096];
    for (auto _ : state) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Switches off Nagle's algorithm, so that small writes are sent without delay.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        // The socket is closed on this path too, since the break skips the close at the end of the
        // loop body.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            state.SkipWithError("connect failed");
            ::close(fd);
            break;
        }
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // recv gives 0 once the peer has closed and a negative value on error; both end the loop.
        // The bytes are counted, not parsed.
        std::size_t total = 0;
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time, because a round trip is mostly waiting, which CPU time would leave out.
BENCHMARK(BM_BareSocketPost)->UseRealTime();

// The request is filled in once and reused; each iteration measures Perform alone.
void BM_PlainClientPost(benchmark::State& state) {
    inet::Request r;
    r.method = "POST";
    r.url = Server().BaseUrl() + "/api/eOrder.aspx";
    r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept-Encoding", "gzip"}};
    r.body = kBody;
    r.proxy = inet::ProxyMode::Direct;
    for (auto _ : state) {
        inet::Response resp = inet::Perform(r);
        // A transport error or any status but 200 ends the run, so failed requests do not pass as
        // fast ones.
        if (!resp.ok() || resp.status != 200) {
            state.SkipWithError(inet::ErrorText(resp.error));
            break;
        }
        benchmark::DoNotOptimize(resp.body);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainClientPost)->UseRealTime();

// Every iteration opens session, connection and request anew, so the cost of the handles is part
// of the figure.
void BM_WinInetPost(benchmark::State& state) {
    const INTERNET_PORT port = Server().Port();
    std::string answer(4096, '\0');
    for (auto _ : state) {
        HINTERNET session = InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
        HINTERNET connect = InternetConnect(session, "127.0.0.1", port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        DWORD ms = 30000;
        // Both limits are 30 seconds, set on the connection before the request is opened from it.
        InternetSetOption(connect, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof ms);
        InternetSetOption(connect, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &ms, sizeof ms);
        HINTERNET request = HttpOpenRequest(connect, "POST", "/api/eOrder.aspx", "HTTP/1.1", nullptr, nullptr,
                                            INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI, 0);
        // The two flags together add the header if it is absent and replace it otherwise; -1 means
        // the text is zero-terminated.
        HttpAddRequestHeaders(request, "Accept-Encoding: gzip", -1, HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
        HttpAddRequestHeaders(request, "Content-Type: application/x-www-form-urlencoded", -1,
                              HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE);
        if (!HttpSendRequest(request, nullptr, 0, const_cast<char*>(kBody.data()), kBody.size())) {
            state.SkipWithError(inet::ErrorText(inet::LastError()));
            // Closing the session also closes the connection and request opened under it, here and
            // at the end of the loop.
            InternetCloseHandle(session);
            break;
        }
        char status[64];
        DWORD len = sizeof status;
        HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE, status, &len, nullptr);
        char raw[1024];
        // The call before overwrote len with the length it returned, so the buffer size must be
        // set again.
        len = sizeof raw;
        HttpQueryInfo(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw, &len, nullptr);
        // The end of the data is a successful read of 0 bytes, hence both conditions. Each read
        // overwrites answer; only the total is kept.
        DWORD got = 0, total = 0;
        while (InternetReadFile(request, answer.data(), answer.size(), &got) && got > 0) total += got;
        InternetCloseHandle(session);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WinInetPost)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
