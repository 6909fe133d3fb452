#include "httpd/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <thread>

namespace sim {

namespace {

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool ContainsToken(std::string_view value, std::string_view token) {
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string_view::npos) comma = value.size();
        if (IEquals(Trim(value.substr(start, comma - start)), token)) return true;
        start = comma + 1;
    }
    return false;
}

bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (IEquals(n, name)) return v;
    return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
    for (const auto& h : headers)
        if (IEquals(h.first, name)) return true;
    return false;
}

void HttpResponse::SetHeader(std::string_view name, std::string_view value) {
    for (auto& h : headers)
        if (IEquals(h.first, name)) {
            h.second = value;
            return;
        }
    headers.emplace_back(name, value);
}

HttpResponse HttpResponse::Text(int status, std::string body, std::string contentType) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

const char* HttpReason(int status) {
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

int ParseRequestHead(std::string_view head, HttpRequest& out) {
    size_t lineEnd = head.find("\r\n");
    std::string_view line = head.substr(0, lineEnd);
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos || sp1 == 0 || sp2 == sp1 + 1)
        return 400;
    out.method = line.substr(0, sp1);
    out.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    out.version = line.substr(sp2 + 1);
    if (out.version != "HTTP/1.1" && out.version != "HTTP/1.0") return 400;
    size_t q = out.target.find('?');
    out.path = out.target.substr(0, q);
    if (q != std::string::npos) out.query = out.target.substr(q + 1);
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string_view::npos) e = head.size();
        std::string_view h = head.substr(pos, e - pos);
        pos = e + 2;
        size_t colon = h.find(':');
        if (colon == std::string_view::npos || colon == 0) return 400;
        out.headers.emplace_back(std::string(h.substr(0, colon)), std::string(Trim(h.substr(colon + 1))));
    }
    return 0;
}

int ParseBodyLength(const HttpRequest& req, std::size_t& length) {
    length = 0;
    if (!req.Header("Transfer-Encoding").empty()) return 411;
    std::string cl = req.Header("Content-Length");
    if (!cl.empty()) {
        if (cl.size() > 19 || cl.find_first_not_of("0123456789") != std::string::npos) return 400;
        length = std::stoull(cl);
    }
    return 0;
}

struct HttpServer::Impl {
    HttpServerOptions options;
    mutable std::mutex mutex;  // handlers, connections
    std::map<std::string, HttpHandler, std::less<>> handlers;
    HttpHandler fallback;
    int listenFd = -1;
    int stopFd = -1;  // eventfd: readable once the server stops
    std::uint16_t port = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> requests{0};
    std::thread acceptThread;
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    std::list<Connection> connections;
    int active = 0;
    mutable std::condition_variable stopCv;
    mutable std::mutex stopMutex;

    HttpHandler Find(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = handlers.find(path);
        if (it != handlers.end()) return it->second;
        return fallback;
    }

    void AcceptLoop();
    void Serve(int fd);
    // Reads more bytes into `buffer`; false on end, error, stop or time-out.
    bool ReadMore(int fd, std::string& buffer);
    void ReapFinished();
};

void HttpServer::Impl::ReapFinished() {
    // Called with `mutex` held.
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->done.load()) {
            it->thread.join();
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpServer::Impl::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int rc = ::poll(fds, 2, -1);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (stopping.load() || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::lock_guard lock(mutex);
        ReapFinished();
        if (active >= options.maxConnections) {
            ::close(fd);
            continue;
        }
        ++active;
        connections.emplace_back();
        Connection& c = connections.back();
        c.thread = std::thread([this, fd, &c] {
            Serve(fd);
            ::close(fd);
            std::lock_guard l(mutex);
            --active;
            c.done = true;
        });
    }
}

bool HttpServer::Impl::ReadMore(int fd, std::string& buffer) {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int rc = ::poll(fds, 2, options.idleTimeoutMs);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (rc == 0 || (fds[1].revents & POLLIN)) return false;
        char chunk[16384];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

void HttpServer::Impl::Serve(int fd) {
    std::string buffer;
    auto reply = [&](int status, const HttpHeaders& headers, std::string_view body, bool close, bool head) {
        std::string out = "HTTP/1.1 " + std::to_string(status) + " " + HttpReason(status) + "\r\n";
        for (const auto& [n, v] : headers) {
            if (IEquals(n, "Content-Length") || IEquals(n, "Connection") || IEquals(n, "Transfer-Encoding"))
                continue;
            out += n + ": " + v + "\r\n";
        }
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (close) out += "Connection: close\r\n";
        out += "\r\n";
        if (!head) out.append(body);
        return SendAll(fd, out);
    };
    auto fail = [&](int status) { reply(status, {}, HttpReason(status), true, false); };

    while (!stopping.load()) {
        // Request line and headers.
        size_t end;
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > options.maxHeaderBytes) return fail(431);
            if (!ReadMore(fd, buffer)) return;
        }
        if (end + 4 > options.maxHeaderBytes) return fail(431);
        HttpRequest req;
        if (int status = ParseRequestHead(std::string_view(buffer.data(), end), req)) return fail(status);
        buffer.erase(0, end + 4);

        size_t length = 0;
        if (int status = ParseBodyLength(req, length)) return fail(status);
        if (length > options.maxBodyBytes) return fail(413);
        if (length > buffer.size() && ContainsToken(req.Header("Expect"), "100-continue"))
            if (!SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;
        while (buffer.size() < length)
            if (!ReadMore(fd, buffer)) return;
        req.body = buffer.substr(0, length);
        buffer.erase(0, length);

        std::string connection = req.Header("Connection");
        bool keep = req.version == "HTTP/1.1" ? !ContainsToken(connection, "close")
                                              : ContainsToken(connection, "keep-alive");
        ++requests;
        HttpResponse resp;
        if (HttpHandler h = Find(req.path)) {
            try {
                resp = h(req);
            } catch (...) {
                resp = HttpResponse::Text(500, "handler failed");
            }
        } else {
            resp = HttpResponse::Text(404, "Not Found");
        }
        if (resp.dropConnection) return;
        bool close = !keep || stopping.load();
        if (!reply(resp.status, resp.headers, resp.body, close, req.method == "HEAD") || close) return;
    }
}

HttpServer::HttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Handle(std::string path, HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::move(path)] = std::move(handler);
}

void HttpServer::SetFallback(HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

bool HttpServer::Start(std::string* error, std::uint16_t port) {
    auto failed = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        if (impl_->listenFd >= 0) ::close(impl_->listenFd);
        if (impl_->stopFd >= 0) ::close(impl_->stopFd);
        impl_->listenFd = impl_->stopFd = -1;
        return false;
    };
    if (impl_->running.load()) {
        if (error) *error = "already running";
        return false;
    }
    impl_->stopping = false;
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl_->listenFd < 0) return failed("socket");
    int one = 1;
    ::setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) return failed("bind");
    if (::listen(impl_->listenFd, 128) < 0) return failed("listen");
    socklen_t len = sizeof addr;
    if (::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) < 0) return failed("getsockname");
    impl_->port = ntohs(addr.sin_port);
    impl_->stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (impl_->stopFd < 0) return failed("eventfd");
    impl_->running = true;
    impl_->acceptThread = std::thread([this] { impl_->AcceptLoop(); });
    return true;
}

void HttpServer::Stop() {
    if (!impl_->running.exchange(false)) return;
    {
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopCv.notify_all();
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(impl_->stopFd, &one, sizeof one);
    impl_->acceptThread.join();
    std::list<Impl::Connection> connections;
    {
        std::lock_guard lock(impl_->mutex);
        connections.swap(impl_->connections);
    }
    for (auto& c : connections) c.thread.join();
    ::close(impl_->listenFd);
    ::close(impl_->stopFd);
    impl_->listenFd = impl_->stopFd = -1;
}

bool HttpServer::IsRunning() const { return impl_->running.load(); }
std::uint16_t HttpServer::Port() const { return impl_->port; }
std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
std::size_t HttpServer::RequestCount() const { return impl_->requests.load(); }

bool HttpServer::WaitForStop(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->stopMutex);
    return impl_->stopCv.wait_for(lock, timeout, [this] { return impl_->stopping.load(); });
}

} // namespace sim
