/*
 * Serves HTTP/1.1 on the loopback address with one accepting thread and one thread per connection.
 * Start opens the listening socket and an eventfd; AcceptLoop polls both, admits or refuses a new
 * socket through MakeRoom and runs Serve on its own thread. Serve repeats one cycle: gather and
 * parse a head, look up the route, claim the body's length from a budget shared by all
 * connections, read the body, call the handler, write the reply. Routes and the connection list
 * are guarded by one mutex. Stop raises a flag, makes the eventfd readable so the polls return,
 * and joins the threads before closing the descriptors they use.
 */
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
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sim {

namespace {

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char above 127 may be,
        // hence the casts.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// The result is a view into the caller's bytes. A carriage return is dropped at the back but not
// at the front.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Compares each comma-separated item, trimmed and in any case. For "keep-alive, Close" and token
// "close", the first item ends at 10 and fails; start becomes 11, and " Close" trims to a match.
bool ContainsToken(std::string_view value, std::string_view token) {
    size_t start = 0;
    // With <=, an empty value or a trailing comma gives one last empty item; start then passes the
    // size and the loop ends.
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
        // send may take only part of the data, so the loop advances by what was taken.
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process.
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
    // An absent header and one with an empty value look the same here; HasHeader tells them apart.
    return {};
}

bool HttpRequest::HasHeader(std::string_view name) const {
    for (const auto& h : headers)
        if (IEquals(h.first, name)) return true;
    return false;
}

// Only the first match is replaced. Headers that must appear twice have to be appended to the
// vector directly.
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
    // Codes outside the table still get a phrase, which keeps the status line well formed.
    default: return "Status";
    }
}

// Headers are appended to what `out` already holds, so pass a fresh request; after a 400 it may be
// partly filled. "GET /a?b=1 HTTP/1.1" has its spaces at 3 and 10, which gives target "/a?b=1",
// path "/a" and query "b=1".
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
    // A third space in the request line ends up in the version and is refused here.
    if (out.version != "HTTP/1.1" && out.version != "HTTP/1.0") return 400;
    size_t q = out.target.find('?');
    out.path = out.target.substr(0, q);
    if (q != std::string::npos) out.query = out.target.substr(q + 1);
    // A head without any line break is a request line with no headers, since the caller cuts
    // before the blank line.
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
    // Counted by hand because Header returns the first match and would hide a second length.
    int lengths = 0;
    for (const auto& h : req.headers)
        if (IEquals(h.first, "Content-Length")) ++lengths;
    // Two lengths, or a length beside a transfer coding, let two readers of
    // the same bytes see two different requests: refused outright.
    if (lengths > 1) return 400;
    if (req.HasHeader("Transfer-Encoding")) return lengths ? 400 : 411;
    std::string cl = req.Header("Content-Length");
    if (lengths) {
        if (cl.empty()) return 400;
        // Nineteen digits fit in 64 unsigned bits, so stoull cannot throw for range. The digit
        // check also refuses signs and lists such as "5, 5".
        if (cl.size() > 19 || cl.find_first_not_of("0123456789") != std::string::npos) return 400;
        length = std::stoull(cl);
    }
    return 0;
}

struct HttpServer::Impl {
    using Clock = std::chrono::steady_clock;
    struct Route {
        HttpHandler handler;
        std::size_t maxBodyBytes = 0;  // 0: the server's
    };
    HttpServerOptions options;
    mutable std::mutex mutex;  // handlers, connections
    std::map<std::string, Route, std::less<>> handlers;
    HttpHandler fallback;
    int listenFd = -1;
    // It is written once and not read, so it stays readable and wakes the polls of all threads,
    // not just one.
    int stopFd = -1;  // eventfd: readable once the server stops
    std::uint16_t port = 0;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> requests{0};
    std::thread acceptThread;
    // The connection's thread holds a reference to its entry. A std::list keeps that address
    // stable, and an entry is destroyed only after its thread was joined.
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
        int fd = -1;
        std::uint32_t source = 0;          // peer address
        Clock::time_point opened;
        // Set by Serve from a handler's response and not cleared again, so the connection stays
        // outside the unverified caps for the rest of its life.
        std::atomic<bool> verified{false};
        std::atomic<bool> waiting{true};   // for (the rest of) a request head
        bool evicted = false;              // under mutex: shut down to make room
    };
    std::list<Connection> connections;
    std::atomic<std::size_t> bodyBytes{0};  // bodies being read now, in all
    mutable std::condition_variable stopCv;
    mutable std::mutex stopMutex;

    // Returns a copy, so the handler runs without the mutex and Handle may replace the route
    // meanwhile.
    Route Find(const std::string& path) {
        std::lock_guard lock(mutex);
        auto it = handlers.find(path);
        if (it != handlers.end()) return it->second;
        return {fallback, 0};
    }

    void AcceptLoop();
    void Serve(Connection& c);
    // Reads more bytes into `buffer` until `deadline`; false on end, error,
    // stop or time-out.
    bool ReadMore(int fd, std::string& buffer, Clock::time_point deadline);
    void ReapFinished();
    // Room for one more connection from `source` (called with `mutex` held):
    // true when it fits, or when an unverified connection still waiting for
    // its request was shut down to make room for it.
    bool MakeRoom(std::uint32_t source);
};

void HttpServer::Impl::ReapFinished() {
    // Called with `mutex` held.
    for (auto it = connections.begin(); it != connections.end();) {
        // `done` is set under the mutex held here, so a thread seen as done has already released
        // it and the join cannot deadlock. The join must come before the erase: destroying a
        // joinable std::thread ends the process.
        if (it->done.load()) {
            it->thread.join();
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects ReapFinished to have run under the same lock, or finished connections would still be
// counted.
bool HttpServer::Impl::MakeRoom(std::uint32_t source) {
    int all = 0, unverified = 0, fromSource = 0;
    for (const Connection& c : connections) {
        // An evicted connection stays listed until its thread ends, but its place is already given
        // away.
        if (c.evicted) continue;
        ++all;
        if (c.verified.load()) continue;
        ++unverified;
        if (c.source == source) ++fromSource;
    }
    // With the defaults this is 128 - 32 = 96. At least 1 is kept because every connection starts
    // unverified; a cap of 0 would let nobody in to become verified.
    const int unverifiedCap = std::max(1, options.maxConnections - std::max(0, options.reservedForVerified));
    const bool sourceFull = fromSource >= std::max(1, options.maxUnverifiedPerSource);
    if (all < options.maxConnections && unverified < unverifiedCap && !sourceFull) return true;
    // The oldest unverified connection that is only waiting gives way: from
    // the same source when that source is at its cap.
    Connection* oldest = nullptr;
    for (Connection& c : connections) {
        if (c.evicted || c.verified.load() || !c.waiting.load()) continue;
        if (sourceFull && c.source != source) continue;
        if (!oldest || c.opened < oldest->opened) oldest = &c;
    }
    // Every candidate is verified or busy with a body or handler, so the newcomer is refused
    // instead.
    if (!oldest) return false;
    // The socket is shut down, not closed: its thread may still be polling the descriptor, whose
    // number could be reused after a close. The shutdown ends the wait in ReadMore, and the thread
    // then closes it.
    oldest->evicted = true;
    ::shutdown(oldest->fd, SHUT_RDWR);
    return true;
}

void HttpServer::Impl::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        int rc = ::poll(fds, 2, -1);
        if (rc < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stop is checked before the listening socket, so a connection pending at that moment is
        // not accepted.
        if (stopping.load() || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        sockaddr_in peer{};
        socklen_t peerLen = sizeof peer;
        int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Turns off Nagle's algorithm, which could hold back a small write while an earlier one is
        // unacknowledged.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Held until the thread is stored in its entry. A connection that ends at once must wait
        // for this lock before it can mark itself done.
        std::lock_guard lock(mutex);
        ReapFinished();
        if (!MakeRoom(peer.sin_addr.s_addr)) {
            ::close(fd);
            continue;
        }
        connections.emplace_back();
        Connection& c = connections.back();
        c.fd = fd;
        c.source = peer.sin_addr.s_addr;
        c.opened = Clock::now();
        c.thread = std::thread([this, &c] {
            Serve(c);
            // Closing under the mutex keeps MakeRoom from shutting down a descriptor number that
            // was closed and reused.
            std::lock_guard l(mutex);
            ::close(c.fd);
            c.done = true;
        });
    }
}

bool HttpServer::Impl::ReadMore(int fd, std::string& buffer, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // One wait is capped at 60 seconds so the count fits poll's int; the loop then waits again
        // if time is left.
        int rc = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60000)));
        if (rc < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents & POLLIN) return false;
        if (rc == 0) continue;  // the deadline is checked again
        char chunk[16384];
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the peer closed its side or MakeRoom shut the socket down.
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

void HttpServer::Impl::Serve(Connection& c) {
    const int fd = c.fd;
    // Carries bytes read beyond one request into the next, which is what makes pipelining work.
    std::string buffer;
    std::size_t held = 0;  // the largest body this connection read
    struct GiveBack {
        // A reference, so the destructor sees the final size on whichever return is taken. Request
        // bodies live inside the loop and are freed by then.
        const std::size_t& held;
        ~GiveBack() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
            // A large body's memory goes back to the system with its
            // connection. (The address checker has its own allocator: glibc's
            // trim would first set up glibc's arenas, unguarded, on several
            // threads at once.)
            if (held >= 256 * 1024) ::malloc_trim(0);
#endif
        }
    } giveBack{held};
    auto reply = [&](int status, const HttpHeaders& headers, std::string_view body, bool close, bool head) {
        std::string out = "HTTP/1.1 " + std::to_string(status) + " " + HttpReason(status) + "\r\n";
        for (const auto& [n, v] : headers) {
            // The handler's framing headers are dropped in favour of the ones computed here, so
            // the announced length matches the body.
            if (IEquals(n, "Content-Length") || IEquals(n, "Connection") || IEquals(n, "Transfer-Encoding"))
                continue;
            out += n + ": " + v + "\r\n";
        }
        out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (close) out += "Connection: close\r\n";
        out += "\r\n";
        // A HEAD reply announces the body's length but leaves the body out.
        if (!head) out.append(body);
        return SendAll(fd, out);
    };
    // The connection closes after a refusal because unread bytes of the refused request could be
    // taken for the next one. Callers return right after it.
    auto fail = [&](int status) { reply(status, {}, HttpReason(status), true, false); };

    auto ms = [](int n) { return std::chrono::milliseconds(std::max(1, n)); };
    // The first request's head is due a few seconds after the connection opens.
    Clock::time_point headDue = c.opened + ms(options.headTimeoutMs);
    while (!stopping.load()) {
        // Request line and headers.
        c.waiting = true;
        size_t end;
        // The buffer is searched before any read, so a pipelined request already here is served
        // without waiting.
        while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > options.maxHeaderBytes) return fail(431);
            if (!ReadMore(fd, buffer, headDue)) return;
            // The deadline only moves nearer. With the defaults, an idle wait due at 15 s whose
            // first byte comes at 2 s is cut to 7 s; later bytes do not extend it.
            if (buffer.size() > 0 && headDue > Clock::now() + ms(options.headTimeoutMs))
                headDue = Clock::now() + ms(options.headTimeoutMs);  // its first byte came after an idle wait
        }
        c.waiting = false;
        // One read can add 16384 bytes, so the end may be found past the limit: with 65536
        // allowed, a buffer of 65000 may grow to hold an end at 70000.
        if (end + 4 > options.maxHeaderBytes) return fail(431);
        HttpRequest req;
        if (int status = ParseRequestHead(std::string_view(buffer.data(), end), req)) return fail(status);
        // Erased only after parsing, which works on a view into this buffer. What remains is the
        // body or the next request.
        buffer.erase(0, end + 4);

        size_t length = 0;
        if (int status = ParseBodyLength(req, length)) return fail(status);
        Route route = Find(req.path);
        if (length > (route.maxBodyBytes ? route.maxBodyBytes : options.maxBodyBytes)) return fail(413);
        // All bodies being read share one budget, taken before any is read.
        struct Budget {
            std::atomic<std::size_t>& used;
            std::size_t n = 0;
            ~Budget() { used -= n; }
        } budget{bodyBytes};
        if (length > buffer.size()) {
            // fetch_add returns the old total, so the sum is the new one. With 60 MiB of 64 in
            // use, a 5 MiB body makes 65: the claim is undone and answered with 503.
            if (bodyBytes.fetch_add(length) + length > options.maxBodyBytesInFlight) {
                bodyBytes -= length;
                return fail(503);
            }
            // Set only after the claim succeeded, so the destructor never returns bytes that were
            // not taken. The claim lasts until this request's reply is sent.
            budget.n = length;
            held = std::max(held, length);
        }
        // Sent after the size and budget checks, so a client that waits for it does not send a
        // body that would be refused.
        if (length > buffer.size() && ContainsToken(req.Header("Expect"), "100-continue"))
            if (!SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;
        // The body is read in pieces straight into its own string, sized once.
        const Clock::time_point bodyDue = Clock::now() + ms(options.bodyTimeoutMs);
        if (buffer.size() >= length) {
            req.body = buffer.substr(0, length);
            buffer.erase(0, length);
        } else {
            req.body.reserve(length);
            req.body.append(buffer);
            buffer.clear();
            while (req.body.size() < length) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(bodyDue - Clock::now()).count();
                if (left <= 0) return;
                pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
                int rc = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60000)));
                if (rc < 0 && errno == EINTR) continue;
                if (rc < 0 || (fds[1].revents & POLLIN)) return;
                if (rc == 0) continue;
                char chunk[16384];
                // Never asks for more than this body lacks, so a following request stays in the
                // socket and `buffer` stays empty.
                size_t want = std::min(sizeof chunk, length - req.body.size());
                ssize_t n = ::recv(fd, chunk, want, 0);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return;
                req.body.append(chunk, static_cast<size_t>(n));
            }
        }

        std::string connection = req.Header("Connection");
        // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 closes it unless asked to
        // keep it.
        bool keep = req.version == "HTTP/1.1" ? !ContainsToken(connection, "close")
                                              : ContainsToken(connection, "keep-alive");
        // Counts requests read in full, before the handler runs; those refused earlier are not
        // included.
        ++requests;
        HttpResponse resp;
        if (HttpHandler h = route.handler) {
            // An exception that left the thread's function would end the whole process.
            try {
                resp = h(req);
            } catch (...) {
                resp = HttpResponse::Text(500, "handler failed");
            }
        } else {
            resp = HttpResponse::Text(404, "Not Found");
        }
        if (resp.dropConnection) return;
        if (resp.verified) c.verified = true;
        bool close = !keep || stopping.load();
        if (!reply(resp.status, resp.headers, resp.body, close, req.method == "HEAD") || close) return;
        // The next request may start after an idle wait; its head is then due
        // a few seconds after its first byte.
        headDue = buffer.empty() ? Clock::now() + ms(options.idleTimeoutMs) : Clock::now() + ms(options.headTimeoutMs);
    }
}

HttpServer::HttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Handle(std::string path, HttpHandler handler, std::size_t maxBodyBytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::move(path)] = {std::move(handler), maxBodyBytes};
}

void HttpServer::SetFallback(HttpHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

bool HttpServer::Start(std::string* error, std::uint16_t port) {
    auto failed = [&](const char* what) {
        // The error text is taken first, because the close calls below may change errno.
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
    // Cleared so that a server can be started again after Stop.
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
    // With port 0 the system picks the number at bind, so it is read back here.
    if (::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&addr), &len) < 0) return failed("getsockname");
    impl_->port = ntohs(addr.sin_port);
    impl_->stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (impl_->stopFd < 0) return failed("eventfd");
    impl_->running = true;
    // Started last: the loop uses both descriptors, which must be set before it runs.
    impl_->acceptThread = std::thread([this] { impl_->AcceptLoop(); });
    return true;
}

void HttpServer::Stop() {
    // The exchange lets one caller through; another returns at once. A handler must not call Stop,
    // since its own thread is among those joined.
    if (!impl_->running.exchange(false)) return;
    {
        // Without this lock, WaitForStop could test the flag, miss the notification and sleep for
        // its full timeout.
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopCv.notify_all();
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(impl_->stopFd, &one, sizeof one);
    // Joined first, so no connection can be added after the list is taken below.
    impl_->acceptThread.join();
    std::list<Impl::Connection> connections;
    {
        std::lock_guard lock(impl_->mutex);
        // The threads need this mutex to finish, so joining them while holding it would deadlock.
        // Swapping lists leaves the entries in place, and the threads' references stay valid.
        connections.swap(impl_->connections);
    }
    for (auto& c : connections) c.thread.join();
    ::close(impl_->listenFd);
    ::close(impl_->stopFd);
    impl_->listenFd = impl_->stopFd = -1;
}

bool HttpServer::IsRunning() const { return impl_->running.load(); }
// 0 before the first successful Start; after Stop it keeps the last port.
std::uint16_t HttpServer::Port() const { return impl_->port; }
std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
// The count runs on across a Stop and a new Start.
std::size_t HttpServer::RequestCount() const { return impl_->requests.load(); }

std::size_t HttpServer::ConnectionCount() const {
    std::lock_guard lock(impl_->mutex);
    std::size_t n = 0;
    for (const auto& c : impl_->connections)
        if (!c.done.load()) ++n;
    return n;
}

bool HttpServer::WaitForStop(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->stopMutex);
    // The flag is tested before waiting, so a call made after Stop began returns true at once.
    return impl_->stopCv.wait_for(lock, timeout, [this] { return impl_->stopping.load(); });
}

} // namespace sim
