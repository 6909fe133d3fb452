#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the simulated broker and the tests.
//
// One thread accepts connections and one thread serves each connection (keep-
// alive, pipelining, Content-Length bodies; chunked request bodies are refused
// with 411). Requests beyond the size limits are answered with 431 or 413 and
// the connection is closed. Handlers run on the connection's thread and may be
// called from several threads at once.
//
// A stranger on the machine cannot hold the server: a request head must be
// complete within a few seconds, a body within its own deadline, each path has
// a body cap and all bodies being read share one budget, and connections that
// have not yet made a verified request (see HttpResponse::verified) are capped
// per source and in all below the connection limit. When that cap is reached a
// new connection takes the place of the oldest unverified one still waiting
// for its request, so connections that only open, or trickle bytes, never keep
// the owner out.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sim {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;   // as sent ("POST")
    std::string target;   // as sent ("/api/eOrder.aspx?a=1")
    std::string path;     // target up to '?'
    std::string query;    // after '?', without it
    std::string version;  // "HTTP/1.1"
    HttpHeaders headers;  // in arrival order
    std::string body;

    // Value of the first header of that name (any case); empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    HttpHeaders headers;  // Content-Length is added by the server
    std::string body;
    bool dropConnection = false;  // close the connection without answering at all
    // The request proved who sent it (a valid login or session): the
    // connection then counts in the share kept for verified connections.
    bool verified = false;

    // Replaces the value of a header of that name (any case) or adds it.
    void SetHeader(std::string_view name, std::string_view value);
    static HttpResponse Text(int status, std::string body,
                             std::string contentType = "text/plain; charset=utf-8");
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

struct HttpServerOptions {
    std::size_t maxHeaderBytes = 64 * 1024;        // request line and headers
    std::size_t maxBodyBytes = 1024 * 1024;        // Content-Length limit of a path without its own
    int idleTimeoutMs = 15000;                     // a connection silent this long between requests is closed
    int maxConnections = 128;                      // connections served at once, in all
    int headTimeoutMs = 5000;                      // from a request's first byte (or the connection's
                                                   // opening) to the end of its head
    int bodyTimeoutMs = 20000;                     // from the end of the head to the end of the body
    int reservedForVerified = 32;                  // of maxConnections, kept for verified connections
    int maxUnverifiedPerSource = 96;               // unverified connections from one address
    std::size_t maxBodyBytesInFlight = 64 * 1024 * 1024;  // all bodies being read at once (503 beyond)
};

class HttpServer {
public:
    explicit HttpServer(HttpServerOptions options = {});
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Handler for one exact path (any method); replaces an earlier one.
    // `maxBodyBytes` caps its requests' bodies (0: the server's limit).
    void Handle(std::string path, HttpHandler handler, std::size_t maxBodyBytes = 0);
    // Handler for paths without their own (by default 404 "Not Found").
    void SetFallback(HttpHandler handler);

    // Listens on 127.0.0.1 on a port the system chooses (or `port`).
    bool Start(std::string* error = nullptr, std::uint16_t port = 0);
    // Stops accepting, wakes idle connections and waits for every connection
    // thread (a running handler is waited for). Safe to call twice.
    void Stop();

    bool IsRunning() const;
    std::uint16_t Port() const;
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"
    std::size_t RequestCount() const;
    std::size_t ConnectionCount() const;  // being served now

    // For handlers that delay: waits up to `timeout`; true as soon as the
    // server is stopping.
    bool WaitForStop(std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads a request line and its headers (`head`: the bytes before the blank
// line that ends them) into `out`; 0, or the status that refuses them (400).
int ParseRequestHead(std::string_view head, HttpRequest& out);
// The body length a request announces (0 without Content-Length); 0, or the
// status that refuses the request (411 for Transfer-Encoding, 400 for a
// length that is not a decimal number, for Content-Length given twice and
// for Transfer-Encoding beside Content-Length).
int ParseBodyLength(const HttpRequest& req, std::size_t& length);

// The reason phrase of a status code ("OK", "Not Found", ...).
const char* HttpReason(int status);

} // namespace sim
