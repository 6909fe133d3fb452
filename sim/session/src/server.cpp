// The simulated session server: one listening socket on 127.0.0.1, a thread
// per connection (at most Options::maxConnections of them), requests
// answered in order, pushes written under the connection's write lock.
#include "store_impl.h"

#include "crypt/crypto.h"
#include "qvs/netio.h"
#include "win32/files.h"

#include <arpa/inet.h>
#include <atomic>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <list>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace simsession {

using qvs::wire::Message;
using qvs::wire::Type;

namespace {

// Monotonic time, used for the login, frame and idle time limits, so setting the system clock
// neither cuts nor stretches them. The waits after wrong passwords use the store's NowMs()
// instead, since they must outlive a restart.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// One client connection, shared by its own thread, the acceptor and threads that push. writeMutex
// covers the socket's output, stateMutex the session pair. The descriptor is closed only after the
// thread has been joined (AcceptLoop or Stop); elsewhere it is only shut down, so its number
// cannot be reused while Serve still reads from it.
struct Conn {
    int fd = -1;
    std::uint32_t source = 0;          // peer address
    std::mutex writeMutex;
    std::mutex stateMutex;
    std::string userId;
    std::string tokenHash;
    std::thread thread;
    // Set as the last act of Serve. Until the acceptor or Stop collects the connection it stays in
    // the list, so code that counts or picks connections has to skip those with this flag.
    std::atomic<bool> done{false};
    // Since when the connection is without a session (steady milliseconds).
    std::atomic<std::int64_t> pendingSince{SteadyMs()};
    // Keeps a connection from being chosen to make room while its login is being worked on: it
    // still counts as not logged in during the slow password hash.
    std::atomic<bool> busy{false};     // a request is being answered
    bool evicted = false;              // under the server's connection lock
    // Wrong passwords sent on this connection, and the end of their delay
    // (the options' clock); its own thread's alone.
    int failures = 0;
    std::int64_t blockedUntil = 0;
    std::string peer;  // the peer's address

    // Answers come from the connection's own thread and pushes from others; holding the lock for
    // the whole message keeps two frames from mixing on the socket.
    bool Send(const Message& m) {
        std::lock_guard lock(writeMutex);
        return qvs::net::SendMessage(fd, m);
    }
    // Returns both values as copies taken under one lock, so a caller never pairs one login's user
    // with another login's token hash.
    std::pair<std::string, std::string> Session() {
        std::lock_guard lock(stateMutex);
        return {userId, tokenHash};
    }
    // Sets or, with empty texts, clears the session. Clearing it restarts the login time limit, so
    // a client that logged out has the full loginTimeoutMs to log in again on the same connection.
    void Bind(const std::string& u, const std::string& t) {
        std::lock_guard lock(stateMutex);
        userId = u;
        tokenHash = t;
        if (u.empty())
            pendingSince = SteadyMs();
    }
    bool LoggedIn() {
        std::lock_guard lock(stateMutex);
        return !userId.empty();
    }
};

// Tells a connection why the server ends it (notification 11, "no server"),
// then ends it.
void SendClosing(int fd, const char* reason) {
    // Works on a bare socket because a refused connection never gets a Conn. It only sends;
    // shutting down or closing is left to the caller.
    Message m(Type::Push);
    m.AddInt("code", 11);
    m.Add("text", reason);
    qvs::net::SendMessage(fd, m);
}

// The wait after the n-th wrong password in a row.
std::int64_t FailureDelayMs(const Options& o, int n) {
    // The first wrong password costs nothing, and a failDelayMs of 0 or less turns the waits off
    // altogether.
    if (n < 2 || o.failDelayMs <= 0)
        return 0;
    // With failDelayMs 1000 the 2nd wrong password waits 1 s, the 3rd 2 s, the 5th 8 s and the
    // 10th 256 s; the 11th would be 512 s and is cut to the default cap of 300 s. The shift stops
    // at 20, so even the largest int stays well inside 64 bits however long the row gets.
    std::int64_t d = static_cast<std::int64_t>(o.failDelayMs) << std::min(n - 2, 20);
    return o.failDelayMaxMs > 0 ? std::min<std::int64_t>(d, o.failDelayMaxMs) : d;
}

// Compares dotted version texts by their numbers ("1.10" > "1.9").
int CompareVersions(const std::string& a, const std::string& b) {
    // Compares part by part, a missing part counting as 0: "1.2" equals "1.2.0", and an empty text
    // is version 0. For "1.10" and "1.9" the first parts are equal, then 10 against 9 gives 1,
    // where a text comparison would say the opposite. Characters that are not digits are skipped,
    // so "1.2b" reads as "1.2".
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long x = 0, y = 0;
        while (i < a.size() && a[i] != '.') {
            // Digits stop being added once the number has reached 100000000, so it stays below
            // 1000000000 and fits a 32-bit long too.
            if (a[i] >= '0' && a[i] <= '9' && x < 100000000)
                x = x * 10 + (a[i] - '0');
            ++i;
        }
        while (j < b.size() && b[j] != '.') {
            if (b[j] >= '0' && b[j] <= '9' && y < 100000000)
                y = y * 10 + (b[j] - '0');
            ++j;
        }
        if (x != y)
            return x < y ? -1 : 1;
        // Steps over the dot, or past the end of the shorter text. An index beyond the size does
        // no harm, because it is only ever compared with "<" before a character is read.
        ++i;
        ++j;
    }
    return 0;
}

// The local date as eight digits, such as 20240131; FillSession sends it as the trading date when
// the store has none set.
std::string Today() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

} // namespace

// Three locks guard the shared state: connMutex the connection list, the store's mutex the
// database, sourceMutex the two failure maps. HandleLogin takes sourceMutex while it holds the
// store's mutex, so code holding sourceMutex must not ask for the store's. A connection's
// stateMutex is taken inside connMutex, never the other way round.
struct Server::Impl {
    Options options;
    Store store;
    int listenFd = -1;
    int port = 0;
    std::thread acceptor;
    // Tells AcceptLoop that a failing accept means the server is stopping, so it must be set
    // before the listening socket is shut down.
    std::atomic<bool> stopping{false};
    mutable std::mutex connMutex;
    std::list<std::shared_ptr<Conn>> conns;
    std::atomic<int> badFrames{0};

    // `store` is built from the member `options`, not from the parameter, which has been moved
    // from by then. This relies on `options` being declared before `store`.
    explicit Impl(Options o) : options(std::move(o)), store(options) {}

    void AcceptLoop();
    void Serve(const std::shared_ptr<Conn>& c);
    void Handle(const std::shared_ptr<Conn>& c, const Message& m);
    void HandleLogin(const std::shared_ptr<Conn>& c, const Message& m);
    void HandleResume(const std::shared_ptr<Conn>& c, const Message& m);
    void HandleFetch(const std::shared_ptr<Conn>& c, const Message& m);
    void FillSession(const std::string& userId, Message& out);
    bool SessionValid(const std::string& userId, const std::string& tokenHash);
    void KickOthers(const std::string& userId, const std::shared_ptr<Conn>& keep);
    std::string StartSession(const std::string& userId);
    std::string IssueDevice(const std::string& userId, const std::string& oldHash);

    // The wrong passwords from each peer address brought without a device
    // token, and the end of their wait; at most kMaxSources addresses.
    struct Source {
        int failures = 0;
        std::int64_t blockedUntil = 0;
    };
    // Bounds the memory that wrong passwords from many addresses can take; failedHere in
    // HandleLogin makes room when the map is full.
    static constexpr std::size_t kMaxSources = 4096;
    std::mutex sourceMutex;
    std::map<std::string, Source> sources;
    // The wrong current passwords of each logged-in user's password changes
    // in a row (under sourceMutex; only users with a session reach it).
    std::map<std::string, Source> changes;

    // Gives 0, a time long past, for a user without wrong tries, so the caller needs no special
    // case.
    std::int64_t ChangeBlockedUntil(const std::string& user) {
        std::lock_guard lock(sourceMutex);
        auto it = changes.find(user);
        return it == changes.end() ? 0 : it->second.blockedUntil;
    }
    // Counts a password change's check of the current password: a wrong one
    // makes the connection and the user wait longer each time, a right one
    // ends both counts.
    void ChangeTried(const std::shared_ptr<Conn>& c, const std::string& user, bool right, std::int64_t now) {
        // The connection's count is the one logins use, so wrong current passwords here also delay
        // the next login on this connection. The user's count is kept apart from the one in the
        // users table: someone guessing in an open session does not lengthen the wait of the
        // user's logins elsewhere.
        std::lock_guard lock(sourceMutex);
        if (right) {
            c->failures = 0;
            c->blockedUntil = 0;
            changes.erase(user);
            return;
        }
        ++c->failures;
        c->blockedUntil = now + FailureDelayMs(options, c->failures);
        Source& u = changes[user];
        ++u.failures;
        u.blockedUntil = now + FailureDelayMs(options, u.failures);
    }
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Joins the acceptor and every connection thread before the Impl they point to goes away; for a
// server that was never started it does nothing.
Server::~Server() { Stop(); }

// Opens the store before the socket, so a client that gets a connection finds a working store
// behind it. On each failure the function returns before a thread exists and before listenFd is
// set, which makes a later Stop a no-op.
bool Server::Start(std::string* error) {
    if (!impl_->store.Open(error))
        return false;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return false;
    }
    // Lets a restarted server take the same port while connections of the previous run still
    // linger in TIME_WAIT.
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(impl_->options.port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
        if (error)
            *error = std::string("cannot listen: ") + std::strerror(errno);
        close(fd);
        return false;
    }
    // With port 0 the system picks a free port; reading the bound address back is how Port() and
    // Address() learn which one.
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    impl_->port = ntohs(addr.sin_port);
    impl_->listenFd = fd;
    // Reset before the acceptor starts, because an earlier Stop left it true.
    impl_->stopping = false;
    impl_->acceptor = std::thread([this] { impl_->AcceptLoop(); });
    return true;
}

void Server::Stop() {
    // A listenFd below 0 means not started or already stopped, so calling Stop twice, or once more
    // from the destructor, is harmless.
    if (!impl_ || impl_->listenFd < 0)
        return;
    impl_->stopping = true;
    // Wakes the acceptor out of its blocking accept. Once it is joined, nothing adds connections
    // or collects finished ones, so the list taken below is complete and has no other owner.
    qvs::net::Shutdown(impl_->listenFd);
    if (impl_->acceptor.joinable())
        impl_->acceptor.join();
    close(impl_->listenFd);
    impl_->listenFd = -1;
    std::list<std::shared_ptr<Conn>> conns;
    {
        // The list is emptied under the lock, but the joins happen without it: a connection thread
        // may be waiting for connMutex in KickOthers, and joining it with the lock held would
        // deadlock.
        std::lock_guard lock(impl_->connMutex);
        conns.swap(impl_->conns);
    }
    // All sockets are shut down before the first join, so the threads wind up side by side instead
    // of one after another.
    for (auto& c : conns)
        qvs::net::Shutdown(c->fd);
    for (auto& c : conns) {
        if (c->thread.joinable())
            c->thread.join();
        close(c->fd);
    }
}

int Server::Port() const { return impl_->port; }
std::string Server::Address() const { return "127.0.0.1:" + std::to_string(impl_->port); }
Store& Server::GetStore() { return impl_->store; }
int Server::BadFrames() const { return impl_->badFrames; }

int Server::Connections() const {
    std::lock_guard lock(impl_->connMutex);
    // Finished connections stay in the list until the next accept collects them, hence the test of
    // `done`.
    return static_cast<int>(std::count_if(impl_->conns.begin(), impl_->conns.end(), [](const auto& c) { return !c->done; }));
}

int Server::LiveSessions() const {
    std::lock_guard lock(impl_->connMutex);
    int n = 0;
    for (const auto& c : impl_->conns)
        if (!c->done && !c->Session().first.empty())
            ++n;
    return n;
}

int Server::Push(const std::string& userId, int code, int eventType, const std::string& text) {
    std::vector<std::shared_ptr<Conn>> targets;
    {
        // The targets are only collected under the lock and written to after it, so a client that
        // is slow to read does not hold up accepting or the other users of the list. The shared
        // pointers keep each Conn alive meanwhile.
        std::lock_guard lock(impl_->connMutex);
        for (const auto& c : impl_->conns)
            if (!c->done && c->Session().first == userId)
                targets.push_back(c);
    }
    int n = 0;
    for (auto& c : targets) {
        Message m(Type::Push);
        m.AddInt("code", code);
        m.AddInt("type", eventType);
        m.Add("text", text);
        // Counts messages written to the socket; whether the client has read them is not known.
        if (c->Send(m))
            ++n;
    }
    return n;
}

int Server::ForceLogout(const std::string& userId) {
    {
        // The session row goes first, so a client that answers the notification with a Resume
        // finds its token ended. Other servers on the same database notice the missing row at
        // their next check; the returned count covers this server alone. The lock is released
        // before the push.
        std::lock_guard lock(impl_->store.impl().mutex);
        impl_->store.impl().db.Execute("DELETE FROM sessions WHERE user_id=?", userId);
    }
    int n = Push(userId, 1);
    std::lock_guard lock(impl_->connMutex);
    for (const auto& c : impl_->conns)
        if (c->Session().first == userId) {
            // With the session cleared, Serve no longer sees a logged-in user and does not send a
            // second notification from its own check.
            c->Bind("", "");
            qvs::net::Shutdown(c->fd);
        }
    return n;
}

// Runs on the acceptor thread, the only one that adds connections, collects finished ones or makes
// room for a new one. Each round accepts, collects, checks the limits, possibly drops one
// connection, then starts the new thread.
void Server::Impl::AcceptLoop() {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t peerLen = sizeof peer;
        int fd = accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLen, SOCK_CLOEXEC);
        // Stays in network byte order because it is only compared for equality, to count the
        // connections of one address. The wrong-password waits are keyed by the address text in
        // `peer` instead.
        const std::uint32_t source =
            peer.ss_family == AF_INET ? reinterpret_cast<sockaddr_in*>(&peer)->sin_addr.s_addr : 0;
        if (fd < 0) {
            // Stop shuts the listening socket down, which makes accept fail; this is the normal
            // way out of the loop.
            if (stopping)
                return;
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // Answers and pushes are mostly small; without this option the system may hold them back
        // to gather more data.
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        std::shared_ptr<Conn> evict;
        bool refuse = false;
        {
            std::lock_guard lock(connMutex);
            // Finished connections are joined and dropped here.
            for (auto it = conns.begin(); it != conns.end();) {
                // Joining under connMutex cannot deadlock here: a thread that has set `done` takes
                // no more locks and is about to return.
                if ((*it)->done) {
                    if ((*it)->thread.joinable())
                        (*it)->thread.join();
                    close((*it)->fd);
                    it = conns.erase(it);
                } else {
                    ++it;
                }
            }
            // Counted after the finished connections are gone, so they do not use up the limits.
            int pending = 0, fromSource = 0;
            for (const auto& c : conns)
                if (!c->LoggedIn()) {
                    ++pending;
                    fromSource += c->source == source;
                }
            // A cap of 0 or less is treated as 1, otherwise no address could ever connect to log
            // in.
            const bool sourceFull = fromSource >= std::max(1, options.maxPendingPerSource);
            // The new connection is not in the list yet, so "at the limit" already means full:
            // with maxConnections 64 and 64 listed, the 65th needs someone's place. The pending
            // limits apply even to a client about to log in, since each connection starts without
            // a session.
            if (static_cast<int>(conns.size()) >= options.maxConnections || pending >= options.maxPending ||
                sourceFull) {
                // The oldest connection that is not logged in and is not being
                // answered makes room (one of the same address when that
                // address is at its cap); without one the new connection goes.
                for (const auto& c : conns)
                    if (!c->evicted && !c->busy && !c->LoggedIn() && (!sourceFull || c->source == source) &&
                        (!evict || c->pendingSince < evict->pendingSince))
                        evict = c;
                // Without a candidate, all places are held by logged-in clients or by requests
                // being answered, and the newcomer is turned away.
                if (evict)
                    evict->evicted = true;
                else
                    refuse = true;
            }
        }
        if (refuse) {
            std::fprintf(stderr, "simsession %s: too many connections, one refused\n", options.name.c_str());
            SendClosing(fd, "too many connections");
            close(fd);
            continue;
        }
        if (evict) {
            SendClosing(evict->fd, "too many connections not logged in");
            qvs::net::Shutdown(evict->fd);
            // The join waits without connMutex, which the evicted thread may itself need. No one
            // else can join it meanwhile: collecting is done by this thread, and Stop joins the
            // acceptor before it touches the list.
            if (evict->thread.joinable())
                evict->thread.join();
            std::lock_guard lock(connMutex);
            conns.remove(evict);
            close(evict->fd);
        }
        auto c = std::make_shared<Conn>();
        c->fd = fd;
        c->source = source;
        char text[INET6_ADDRSTRLEN] = "";
        if (peer.ss_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
        else if (peer.ss_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
        c->peer = text;
        // Held to the end of the round, so the connection enters the list and gets its thread
        // before others can look at it there.
        std::lock_guard lock(connMutex);
        conns.push_back(c);
        // The lambda's own copy of `c` keeps the Conn alive until Serve returns, even after it has
        // left the list.
        c->thread = std::thread([this, c] { Serve(c); });
    }
}

// Reads the connection's requests into a buffer of one frame at most: a frame
// longer than Options::maxFrameBytes (maxPendingFrameBytes before a login)
// or one that does not decode ends the connection at once, as do the login,
// frame and idle time-outs.
void Server::Impl::Serve(const std::shared_ptr<Conn>& c) {
    // The read state is held in two variables: an empty `frame` means between requests,
    // `frameSize` 0 means the header is still coming in, and otherwise `frameSize` is the full
    // length awaited. Each round checks the session, then the time limits, then reads at most one
    // piece.
    std::string frame;
    std::size_t frameSize = 0;  // header and payload, once the header is in
    std::int64_t lastRequest = SteadyMs(), lastCheck = lastRequest;
    std::int64_t frameStart = 0;  // when the first byte of the unfinished frame came
    const char* closing = nullptr;
    auto bad = [&](const char* what) {
        ++badFrames;
        std::fprintf(stderr, "simsession %s: dropped a connection: %s\n", options.name.c_str(), what);
    };
    for (;;) {
        const std::int64_t now = SteadyMs();
        const bool loggedIn = c->LoggedIn();
        // KickOthers reaches only this server's connections. A login on another server that shares
        // the database replaces the session row there, and this regular look at the store is how
        // it is noticed here.
        if (loggedIn && now - lastCheck >= options.heartbeatCheckMs) {
            lastCheck = now;
            auto [user, token] = c->Session();
            if (!user.empty() && !SessionValid(user, token)) {
                // Another login of the same user took the session over.
                Message push(Type::Push);
                push.AddInt("code", 1);
                c->Send(push);
                c->Bind("", "");
                // `closing` stays null, so the client gets only notification 1 and not also a "no
                // server" notice.
                break;
            }
        }
        // A logged-in client's limit runs from its last whole request. Before a login it runs from
        // pendingSince, so pings or other requests do not buy a client more time to log in.
        std::int64_t deadline =
            loggedIn ? lastRequest + options.idleTimeoutMs : c->pendingSince + options.loginTimeoutMs;
        // before a login a frame begun is finished within seconds
        const bool trickled = !loggedIn && !frame.empty() && frameStart + options.frameTimeoutMs < deadline;
        // With loginTimeoutMs 5000 and frameTimeoutMs 1000, a frame begun 2000 ms after connecting
        // must be complete at 3000 ms; one begun at 4500 ms leaves the login limit of 5000 ms in
        // force.
        if (trickled)
            deadline = frameStart + options.frameTimeoutMs;
        if (now >= deadline) {
            closing = loggedIn ? "no request in time" : trickled ? "request not finished in time" : "no login in time";
            break;
        }
        // Positive here, as the deadline is still ahead. A logged-in connection also wakes for its
        // next session check, and at least 1 ms is waited so that a check falling due cannot make
        // the loop spin.
        std::int64_t wait = deadline - now;
        if (loggedIn)
            wait = std::min<std::int64_t>(wait, std::max<std::int64_t>(1, lastCheck + options.heartbeatCheckMs - now));
        pollfd pfd{c->fd, POLLIN, 0};
        // The cap of one minute keeps the value inside an int. Running out of poll time ends
        // nothing by itself: the loop goes round and works out the limits afresh.
        int rc = poll(&pfd, 1, static_cast<int>(std::min<std::int64_t>(wait, 60000)));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            break;
        if (rc == 0)
            continue;
        char chunk[16384];
        // Asks only for the rest of the header or the rest of the current frame, so bytes of the
        // next request stay in the socket and the next poll reports them. The amount is never 0,
        // since a frame that is complete, even one with an empty payload, is handled in the same
        // round. Payloads above the chunk size take several rounds.
        std::size_t want = frameSize ? frameSize - frame.size() : qvs::wire::kHeaderSize - frame.size();
        ssize_t n = recv(c->fd, chunk, std::min(want, sizeof chunk), 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A client that closes between requests is ordinary; only an end in the middle of a frame
        // is counted as a fault.
        if (n <= 0) {
            if (!frame.empty())
                bad("message truncated");
            break;
        }
        if (frame.empty())
            frameStart = SteadyMs();
        frame.append(chunk, static_cast<std::size_t>(n));
        // Equality is enough, because no read goes beyond the header before its length is known.
        if (!frameSize && frame.size() == qvs::wire::kHeaderSize) {
            std::uint32_t len = 0;
            // The length is stored lowest byte first: the bytes 10 27 00 00 (hex) give 0x2710, a
            // payload of 10000 bytes.
            for (int i = 3; i >= 0; --i)
                len = len << 8 | static_cast<unsigned char>(frame[static_cast<std::size_t>(i)]);
            // Checked before any payload is read, so the buffer never grows past the cap. The
            // limit before a login can only be lower than the general one, and a negative option
            // works as 0.
            const int cap = loggedIn ? options.maxFrameBytes : std::min(options.maxFrameBytes, options.maxPendingFrameBytes);
            if (len > static_cast<std::uint32_t>(std::max(cap, 0)) || len > qvs::wire::kMaxPayload) {
                bad("frame too long");
                break;
            }
            frameSize = qvs::wire::kHeaderSize + len;
        }
        if (!frameSize || frame.size() < frameSize)
            continue;
        std::string error;
        auto m = qvs::wire::DecodePayload(std::string_view(frame).substr(qvs::wire::kHeaderSize), &error);
        frame.clear();
        frameSize = 0;
        if (!m) {
            bad(("malformed message: " + error).c_str());
            break;
        }
        // Answers carry the id of their request, which is how a client matches them; pushes are
        // built without one.
        if (m->id == 0) {
            bad("request without an id");
            break;
        }
        // Only a whole request that decodes counts as activity; stray bytes of an unfinished one
        // do not put off the idle limit.
        lastRequest = SteadyMs();
        c->busy = true;
        Handle(c, *m);
        c->busy = false;
    }
    // Set for the time limits alone; after a fault or a lost connection nothing more is sent.
    if (closing)
        SendClosing(c->fd, closing);
    // The socket is shut down but not closed, since the thread that joins this one closes it.
    // `done` comes last, because from then on the acceptor may collect the connection.
    qvs::net::Shutdown(c->fd);
    c->done = true;
}

// Runs on the connection's own thread, one request at a time. To end a connection, a handler shuts
// the socket down and returns; Serve then reads the end of the stream and finishes.
void Server::Impl::Handle(const std::shared_ptr<Conn>& c, const Message& m) {
    switch (m.type) {
    case Type::Login:
        HandleLogin(c, m);
        return;
    case Type::Resume:
        HandleResume(c, m);
        return;
    case Type::Ping: {
        Message pong(Type::Pong, m.id);
        auto [user, token] = c->Session();
        // Checked at every ping in addition to Serve's timed check, so a client that pings learns
        // of a takeover at once.
        if (!user.empty() && !SessionValid(user, token)) {
            // Taken over by a login elsewhere while this client kept pinging.
            Message push(Type::Push);
            push.AddInt("code", 1);
            c->Send(push);
            c->Bind("", "");
            qvs::net::Shutdown(c->fd);
            return;
        }
        pong.AddInt("valid", 1);
        c->Send(pong);
        return;
    }
    // The row is deleted only if it still holds this connection's token, so a late logout does not
    // end a session the user has since started elsewhere. The connection stays open for another
    // login, and the answer is 0 even when there was no session.
    case Type::Logout: {
        auto [user, token] = c->Session();
        if (!user.empty()) {
            std::lock_guard lock(store.impl().mutex);
            store.impl().db.Execute("DELETE FROM sessions WHERE user_id=? AND token_hash=?", user, token);
        }
        c->Bind("", "");
        Message ack(Type::Ack, m.id);
        ack.AddInt("code", 0);
        c->Send(ack);
        return;
    }
    case Type::ChangePassword: {
        Message ack(Type::Ack, m.id);
        auto [user, token] = c->Session();
        std::string oldPwd = m.Text("old"), newPwd = m.Text("new");
        if (user.empty() || !SessionValid(user, token)) {
            ack.AddInt("code", 10);
            ack.Add("error", "not logged in");
        } else if (newPwd.empty() || newPwd.size() > 64) {
            ack.AddInt("code", 6);
            ack.Add("error", "the new password must have 1 to 64 bytes");
        } else if (const std::int64_t now = store.impl().NowMs(),
                   until = std::max(c->blockedUntil, ChangeBlockedUntil(user));
                   now < until) {
            // wrong current passwords wait as logins do: per connection and
            // per user (the session's user, apart from the logins' count)
            const long long seconds = (until - now + 999) / 1000;
            // `until` is the later of the two waits, so comparing it with the connection's tells
            // which one applies; on a tie the connection is named.
            const bool here = until == c->blockedUntil;
            ack.AddInt("code", 4);
            ack.AddInt("wait", seconds);
            ack.Add("cause", here ? "connection" : "user");
            ack.Add("error", std::string("too many wrong passwords ") + (here ? "on this connection" : "for this user") +
                                 "; try again in " + std::to_string(seconds) + " seconds");
        } else {
            std::string salt, hash;
            int iterations = 0;
            {
                // The lock covers only the read: the password hash takes many rounds, and other
                // connections need the database meanwhile. If no row is found, `iterations` stays
                // 0 and the try counts as wrong.
                std::lock_guard lock(store.impl().mutex);
                sqlite::Statement q = store.impl().db.Query("SELECT salt, hash, iterations FROM users WHERE user_id=?", user);
                if (q && q.Step() == sqlite::StepResult::Row) {
                    auto s = q.GetBlob(0), h = q.GetBlob(1);
                    salt.assign(s.begin(), s.end());
                    hash.assign(h.begin(), h.end());
                    iterations = q.GetInt(2);
                }
            }
            const bool right = iterations > 0 && crypto::SameBytes(HashPassword(oldPwd, salt, iterations), hash);
            // Called for right and wrong alike, before the new password is stored: a right current
            // password ends the counts even if storing then fails.
            ChangeTried(c, user, right, now);
            if (!right) {
                ack.AddInt("code", 2);
                ack.Add("error", "the current password is wrong");
            } else if (!store.SetPassword(user, newPwd)) {
                ack.AddInt("code", 10);
                ack.Add("error", "the password could not be stored");
            } else {
                ack.AddInt("code", 0);
            }
        }
        c->Send(ack);
        return;
    }
    case Type::Fetch:
        HandleFetch(c, m);
        return;
    // A type that is not a request gets code 99, and the connection stays usable.
    default: {
        Message ack(Type::Ack, m.id);
        ack.AddInt("code", 99);
        ack.Add("error", "unexpected request");
        c->Send(ack);
        return;
    }
    }
}

// A user's row holds the token hash of the latest login, so an earlier token stops matching as
// soon as it is replaced. A missing row or a failed query counts as no session. It takes the
// store's mutex itself, which is why HandleFetch calls it before locking.
bool Server::Impl::SessionValid(const std::string& userId, const std::string& tokenHash) {
    std::lock_guard lock(store.impl().mutex);
    sqlite::Statement q = store.impl().db.Query("SELECT token_hash FROM sessions WHERE user_id=?", userId);
    return q && q.Step() == sqlite::StepResult::Row && crypto::SameBytes(q.GetText(0), tokenHash);
}

// `keep` is left out so that logging in again on the same connection does not cut it off. Callers
// make sure of the session in the store first, so the old client hears of the takeover when its
// token no longer counts, or when the same session has moved here.
void Server::Impl::KickOthers(const std::string& userId, const std::shared_ptr<Conn>& keep) {
    std::vector<std::shared_ptr<Conn>> others;
    {
        std::lock_guard lock(connMutex);
        for (const auto& c : conns)
            if (c != keep && !c->done && c->Session().first == userId)
                others.push_back(c);
    }
    for (auto& c : others) {
        Message push(Type::Push);
        push.AddInt("code", 1);
        c->Send(push);
        c->Bind("", "");
        qvs::net::Shutdown(c->fd);
    }
}

// Only the hash goes into the store; the token itself is returned for the client, and an empty
// text means failure. Replacing the user's row is what ends the previous session, on this server
// and on others sharing the database.
std::string Server::Impl::StartSession(const std::string& userId) {
    std::string token = RandomToken();
    if (token.empty())
        return {};
    std::lock_guard lock(store.impl().mutex);
    if (!store.impl().db.Execute("INSERT OR REPLACE INTO sessions(user_id, token_hash, created) VALUES(?, ?, ?)", userId,
                                 TokenHash(token), static_cast<long long>(std::time(nullptr))))
        return {};
    return token;
}

void Server::Impl::HandleLogin(const std::shared_ptr<Conn>& c, const Message& m) {
    // `answer` and `answerWait` add to this one message and send it, so each path through the
    // login must use exactly one of them or the final Send.
    Message out(Type::LoginResult, m.id);
    auto answer = [&](int code, const char* error) {
        out.AddInt("code", code);
        if (error)
            out.Add("error", error);
        c->Send(out);
    };
    // Turned away before any database work or hashing, and not counted as a wrong password.
    std::string user = m.Text("user"), password = m.Text("password");
    if (user.empty() || password.empty() || user.size() > 64 || password.size() > 64)
        return answer(6, "user id and password must have 1 to 64 bytes");
    // An empty setting switches the check off. A client that sends no version compares as 0 and is
    // refused once a minimum is set.
    std::string minVersion = store.Setting("min_version");
    if (!minVersion.empty() && CompareVersions(m.Text("version"), minVersion) < 0)
        return answer(17, "this program is older than the server accepts");

    // A wait from wrong passwords is told with how long it lasts and whose
    // wrong passwords made it; an operator's lock without an end.
    const std::int64_t now = store.impl().NowMs();
    auto answerWait = [&](std::int64_t untilMs, const char* cause, const char* whose) {
        // Rounded up, so a client that waits the told time is not early: 1 ms left is told as 1
        // second, 1500 ms as 2.
        const long long seconds = (untilMs - now + 999) / 1000;
        out.AddInt("wait", seconds);
        out.Add("cause", cause);
        const std::string text = std::string("too many wrong passwords ") + whose + "; try again in " +
                                 std::to_string(seconds) + " seconds";
        answer(4, text.c_str());
    };
    // Applies even to a login with a device token, because these wrong passwords came over this
    // very connection.
    if (now < c->blockedUntil)
        return answerWait(c->blockedUntil, "connection", "on this connection");

    // A device token of this user given by an earlier login.
    const std::string device = m.Text("device");
    // A text over 128 bytes is treated as no token at all, so the login goes on under the user's
    // and the address's waits.
    const std::string deviceHash = device.empty() || device.size() > 128 ? std::string() : TokenHash(device);
    bool trusted = false;
    int deviceFailures = 0;
    if (!deviceHash.empty()) {
        std::lock_guard lock(store.impl().mutex);
        // The lookup needs both the hash and the user: a token given to one user brings nothing
        // when sent with another user's name.
        sqlite::Statement q = store.impl().db.Query(
            "SELECT blocked_until, failures FROM devices WHERE token_hash=? AND user_id=?", deviceHash, user);
        if (q && q.Step() == sqlite::StepResult::Row) {
            trusted = true;
            deviceFailures = q.GetInt(1);
            const std::int64_t until = q.GetInt64(0);
            if (now < until)
                return answerWait(until, "device", "with this device");
        }
    }
    // Without one, the peer address's wait too.
    const std::string address = c->peer;
    if (!trusted) {
        std::lock_guard lock(sourceMutex);
        auto it = sources.find(address);
        if (it != sources.end() && now < it->second.blockedUntil)
            return answerWait(it->second.blockedUntil, "address", "from this address");
    }
    // A wrong password delays this connection's next try for any user, and
    // without a device token the address's.
    auto failedHere = [&] {
        // Must run on the connection's own thread, as these two fields have no lock. It is called
        // once with the store's mutex held (unknown user) and once without, and takes sourceMutex
        // inside.
        ++c->failures;
        c->blockedUntil = now + FailureDelayMs(options, c->failures);
        if (trusted)
            return;
        std::lock_guard lock(sourceMutex);
        if (sources.size() >= kMaxSources && !sources.count(address)) {
            // the addresses whose wait has ended go first
            for (auto it = sources.begin(); it != sources.end();)
                it = it->second.blockedUntil <= now ? sources.erase(it) : std::next(it);
            // If every address is still waiting, the first in text order gives way, so the map
            // never holds more than kMaxSources entries.
            if (sources.size() >= kMaxSources)
                sources.erase(sources.begin());
        }
        Source& src = sources[address];
        ++src.failures;
        src.blockedUntil = now + FailureDelayMs(options, src.failures);
    };

    // The try counts as a wrong password before the password is checked
    // (tries at the same time see each other's wait); a right password then
    // ends the count.
    std::string salt, hash;
    int iterations = 0, expired = 0;
    {
        std::lock_guard lock(store.impl().mutex);
        sqlite::Statement q = store.impl().db.Query(
            "SELECT salt, hash, iterations, locked, failures, expired, blocked_until FROM users WHERE user_id=?", user);
        if (!q || q.Step() != sqlite::StepResult::Row) {
            q = sqlite::Statement();
            // There is no user row to count against, so only the connection and the address are
            // made to wait.
            failedHere();
            return answer(1, "unknown user");
        }
        auto s = q.GetBlob(0), h = q.GetBlob(1);
        salt.assign(s.begin(), s.end());
        hash.assign(h.begin(), h.end());
        iterations = q.GetInt(2);
        const int locked = q.GetInt(3);
        const int failures = q.GetInt(4);
        expired = q.GetInt(5);
        const std::int64_t blockedUntil = q.GetInt64(6);
        // Ends the read before the updates below write to the same table.
        q = sqlite::Statement();
        // Comes before any counting: a try against an operator's lock adds nothing to the user's
        // failures.
        if (locked)
            return answer(4, "user locked");
        if (trusted) {
            // read again under the lock: tries at the same time see each other's wait
            sqlite::Statement d =
                store.impl().db.Query("SELECT failures, blocked_until FROM devices WHERE token_hash=?", deviceHash);
            std::int64_t deviceUntil = 0;
            if (d && d.Step() == sqlite::StepResult::Row) {
                deviceFailures = d.GetInt(0);
                deviceUntil = d.GetInt64(1);
            }
            d = sqlite::Statement();
            if (now < deviceUntil)
                return answerWait(deviceUntil, "device", "with this device");
            // Only the device's row is counted here; the user's count is left alone, so a mistyped
            // password on a known device does not delay the user's logins from elsewhere.
            const int n = deviceFailures + 1;
            store.impl().db.Execute("UPDATE devices SET failures=?, blocked_until=? WHERE token_hash=?", n,
                                    static_cast<long long>(now + FailureDelayMs(options, n)), deviceHash);
        } else {
            if (now < blockedUntil)
                return answerWait(blockedUntil, "user", "for this user");
            // With 2 failures stored and failDelayMs 1000, this try writes 3 and a wait of 2 s at
            // once. A second try arriving while the first is still being hashed finds that wait;
            // reading and writing under one lock is what makes this hold.
            const int n = failures + 1;
            store.impl().db.Execute("UPDATE users SET failures=?, blocked_until=? WHERE user_id=?", n,
                                    static_cast<long long>(now + FailureDelayMs(options, n)), user);
        }
    }
    // Hashed with no lock held, since the rounds take long and other connections would stand
    // still. The user's or device's count was written above, so a wrong password adds only the
    // connection's and the address's here.
    if (iterations <= 0 || !crypto::SameBytes(HashPassword(password, salt, iterations), hash)) {
        failedHere();
        // These are the tries a later login reports as "missed"; wrong passwords from a known
        // device are not included.
        if (!trusted) {
            std::lock_guard lock(store.impl().mutex);
            store.impl().db.Execute("UPDATE users SET missed=missed+1, missed_at=? WHERE user_id=?",
                                    static_cast<long long>(now), user);
        }
        return answer(2, "wrong password");
    }
    c->failures = 0;
    c->blockedUntil = 0;
    long long missed = 0, missedAt = 0;
    {
        std::lock_guard lock(store.impl().mutex);
        auto& db = store.impl().db;
        if (trusted) {
            // Others' wrong passwords for the user keep their wait.
            db.Execute("UPDATE devices SET failures=0, blocked_until=0 WHERE token_hash=?", deviceHash);
        } else {
            // sourceMutex is taken inside the store's mutex, the same order as for an unknown user
            // above.
            db.Execute("UPDATE users SET failures=0, blocked_until=0 WHERE user_id=?", user);
            std::lock_guard sourceLock(sourceMutex);
            sources.erase(address);
        }
        // Read now but reset only after the session has started, so a login that fails below
        // leaves the tally for the next one to report.
        sqlite::Statement q = db.Query("SELECT missed, missed_at FROM users WHERE user_id=?", user);
        if (q && q.Step() == sqlite::StepResult::Row) {
            missed = q.GetInt64(0);
            missedAt = q.GetInt64(1);
        }
    }
    // Told only to someone who gave the right password; the failure counts have been ended by
    // then.
    if (expired)
        return answer(5, "the account has ended");
    std::string token = StartSession(user);
    if (token.empty())
        return answer(10, "the session could not be started");
    // An empty result does not fail the login: the answer then carries no "device" field.
    const std::string newDevice = IssueDevice(user, trusted ? deviceHash : std::string());
    {
        std::lock_guard lock(store.impl().mutex);
        store.impl().db.Execute("UPDATE users SET missed=0, missed_at=0 WHERE user_id=? AND missed<>0", user);
    }
    // The new session row is already in the store. The connection is bound before the answer goes
    // out, so a request the client sends right after reading it finds its session.
    KickOthers(user, c);
    c->Bind(user, TokenHash(token));
    out.AddInt("code", 0);
    out.Add("token", token);
    if (!newDevice.empty())
        out.Add("device", newDevice);
    out.AddInt("missed", missed);
    // The store keeps milliseconds, the client gets seconds.
    if (missed)
        out.AddInt("missed.at", missedAt / 1000);
    FillSession(user, out);
    c->Send(out);
}

// A new device token of the user, in place of the one the login brought
// (`oldHash`, may be empty); the user's oldest go beyond Options::maxDevices.
std::string Server::Impl::IssueDevice(const std::string& userId, const std::string& oldHash) {
    // Each login that brings a valid token gets a fresh one and the old is deleted, so a token
    // serves for one successful login.
    std::string token = RandomToken();
    if (token.empty())
        return {};
    std::lock_guard lock(store.impl().mutex);
    auto& db = store.impl().db;
    if (!oldHash.empty())
        db.Execute("DELETE FROM devices WHERE token_hash=?", oldHash);
    if (!db.Execute("INSERT INTO devices(token_hash, user_id, created) VALUES(?, ?, ?)", TokenHash(token), userId,
                    static_cast<long long>(store.impl().NowMs())))
        return {};
    // Keeps the newest maxDevices tokens: with 8 allowed, a ninth pushes out the oldest. Tokens
    // made in the same millisecond are ordered by rowid, and the limit is at least 1 so that the
    // one just made stays.
    db.Execute("DELETE FROM devices WHERE user_id=? AND token_hash NOT IN (SELECT token_hash FROM devices WHERE "
               "user_id=? ORDER BY created DESC, rowid DESC LIMIT ?)",
               userId, userId, std::max(1, options.maxDevices));
    return token;
}

// Takes up a session without a password, also on another server that shares the database, since
// the token is checked against the store. The token and its row stay as they are, and the answer
// has neither a device token nor the missed count.
void Server::Impl::HandleResume(const std::shared_ptr<Conn>& c, const Message& m) {
    Message out(Type::LoginResult, m.id);
    std::string user = m.Text("user"), token = m.Text("token");
    std::string hash = TokenHash(token);
    if (user.empty() || user.size() > 64 || token.empty() || !SessionValid(user, hash)) {
        out.AddInt("code", 3);
        out.Add("error", "the session has ended");
        c->Send(out);
        return;
    }
    // Drops an older connection of the same session on this server, such as one left over from a
    // broken network link.
    KickOthers(user, c);
    c->Bind(user, hash);
    out.AddInt("code", 0);
    out.Add("token", token);
    FillSession(user, out);
    c->Send(out);
}

// Shared by login and resume, so a client gets the same picture either way. It locks the store
// itself, so callers must have released that mutex.
void Server::Impl::FillSession(const std::string& userId, Message& out) {
    std::lock_guard lock(store.impl().mutex);
    auto& db = store.impl().db;
    out.Add("user", userId);
    // Values of every user first, then the user's own, which replace them.
    sqlite::Statement q = db.Query(
        "SELECT scope, item, key, value FROM items WHERE user_id IN ('', ?) ORDER BY user_id <> '', scope, item, key",
        userId);
    while (q && q.Step() == sqlite::StepResult::Row) {
        std::string scope = q.GetText(0), key = q.GetText(2);
        int item = q.GetInt(1);
        // Scope, item and key make up the field name: login item 28 with key "8" becomes
        // "li.28.8", user item 9 without a key "ui.9", and the extra value "Features"
        // "ux.Features". Rows of an unknown scope are passed over.
        std::string name;
        if (scope == "login")
            name = "li." + std::to_string(item) + (key.empty() ? "" : "." + key);
        else if (scope == "user")
            name = "ui." + std::to_string(item) + (key.empty() ? "" : "." + key);
        else if (scope == "extra")
            name = "ux." + key;
        else if (scope == "tor" && (key == "ch" || key == "br"))
            name = "tor." + key;  // repeated, in item order
        else if (scope == "tor")
            name = "tor." + key;
        else
            continue;
        // A value whose name would be longer than 255 bytes is left out; the rest of the answer
        // still goes.
        if (name.size() <= 255)
            out.Add(name, q.GetText(3));
    }
    sqlite::Statement r = db.Query(
        "SELECT kind, id, start_date, end_date, valid, substitute, exch_title, real_exch FROM rights WHERE user_id=? "
        "ORDER BY kind, seq",
        userId);
    // One "auth" field per right, its parts in the order of the SELECT. Rights marked not valid
    // are sent as well, with 0 in their place.
    while (r && r.Step() == sqlite::StepResult::Row)
        out.Add("auth", qvs::wire::JoinUnits({std::to_string(r.GetInt(0)), r.GetText(1), r.GetText(2), r.GetText(3),
                                              std::to_string(r.GetInt(4)), r.GetText(5), r.GetText(6), r.GetText(7)}));
    sqlite::Statement g =
        db.Query("SELECT group_id, name, html, db, rt, pull, port, is_default FROM groups ORDER BY seq, group_id");
    while (g && g.Step() == sqlite::StepResult::Row)
        out.Add("grp", qvs::wire::JoinUnits({g.GetText(0), g.GetText(1), g.GetText(2), g.GetText(3), g.GetText(4),
                                             g.GetText(5), std::to_string(g.GetInt(6)), std::to_string(g.GetInt(7))}));
    sqlite::Statement f = db.Query("SELECT full_name FROM users WHERE user_id=?", userId);
    if (f && f.Step() == sqlite::StepResult::Row)
        out.Add("fullname", f.GetText(0));
    // The mutex is held here, hence SettingLocked for these three settings.
    out.Add("html", store.impl().SettingLocked("html_host", ""));
    out.Add("tdate", store.impl().SettingLocked("trading_date", Today()));
    out.Add("tdate.last", store.impl().SettingLocked("last_trading_date", ""));
    out.AddInt("servertime", static_cast<long long>(std::time(nullptr)));
}

void Server::Impl::HandleFetch(const std::shared_ptr<Conn>& c, const Message& m) {
    Message out(Type::Data, m.id);
    auto [user, token] = c->Session();
    // The session is checked at each fetch, so one that was taken over gets code 10 without
    // waiting for Serve's timed check. The connection is not ended here.
    if (user.empty() || !SessionValid(user, token)) {
        out.AddInt("code", 10);
        out.Add("error", "not logged in");
        c->Send(out);
        return;
    }
    std::string what = m.Text("what");
    std::lock_guard lock(store.impl().mutex);
    auto& db = store.impl().db;
    out.AddInt("code", 0);
    if (what == "update") {
        sqlite::Statement q = db.Query("SELECT item, e0, e1, e2, e3 FROM updates ORDER BY item, seq");
        while (q && q.Step() == sqlite::StepResult::Row)
            out.Add("upd", qvs::wire::JoinUnits({q.GetText(0), q.GetText(1), q.GetText(2), q.GetText(3), q.GetText(4)}));
    } else if (what == "version") {
        // Newer when an update entry of the application names a larger version.
        std::string app = m.Text("app"), version = m.Text("version");
        // One larger entry is enough: a client at "1.9" is told 1 when the entries name "1.8" and
        // "1.10".
        int newer = 0;
        sqlite::Statement q = db.Query("SELECT e1 FROM updates WHERE item=?", app);
        while (q && q.Step() == sqlite::StepResult::Row)
            if (CompareVersions(q.GetText(0), version) > 0)
                newer = 1;
        out.AddInt("newer", newer);
    } else if (what == "message") {
        // Without a "seq" the client has seen nothing and all messages count. With seq 5 and
        // entries 4, 6 and 7 the answer is count 2 and seq 7, the number to send next time.
        long long seq = m.Int("seq", 0);
        sqlite::Statement q = db.Query("SELECT COUNT(*), MAX(seq) FROM updates WHERE item='SysMsgUpdate' AND seq>?", seq);
        if (q && q.Step() == sqlite::StepResult::Row) {
            out.AddInt("count", q.GetInt(0));
            out.AddInt("seq", q.GetInt64(1));
        }
    } else {
        // Takes back the code 0 added above, which would otherwise stand beside the 99.
        out.fields.clear();
        out.AddInt("code", 99);
        out.Add("error", "unknown request");
    }
    c->Send(out);
}

std::string DefaultUserFile() { return win32::HomeFolder() + "/simsession/default-user.ini"; }

bool ReadDefaultUser(const std::string& file, std::string* userId, std::string* password) {
    std::string text;
    if (!win32::ReadWholeFile(file, text))
        return false;
    // Reads line by line, accepting a last line without a newline and lines ending in CR LF.
    // Unknown lines are ignored, and a repeated key takes its last value.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("UserID=", 0) == 0)
            *userId = line.substr(7);
        else if (line.rfind("Password=", 0) == 0)
            *password = line.substr(9);
    }
    // On false one of the two may still have been filled in, as with a file that has only a
    // UserID; SeedDefaults therefore sets both anew.
    return !userId->empty() && !password->empty();
}

// A rate, then the minimum charge: a trade of NT$100,000 comes to 142.50, while one of NT$10,000
// would be 14.25 and falls under the minimum of 20.
const char* const kDefaultFeeRate = "FeeRate.0=0.001425,20;FeeRate.5=0.001425,20";
const char* const kDefaultTaxRate = "TaxRate.99.N=0.003;TaxRate.99.N:00=0.001;TaxRate.99.N:03=0.001";

namespace {

// The writes made while it lives go in as one transaction (when none is open
// yet), committed when it goes, also on an early return: the same rows as
// one write after another, with the store's file and locks taken once.
class SeedTransaction {
public:
    // The mutex is held only while beginning and committing, so the store's methods called in
    // between can take it. IMMEDIATE claims the write lock at once, so two servers starting on one
    // file seed it in turn. If the transaction cannot begin, the writes simply go in one by one.
    explicit SeedTransaction(Store& store) : impl_(store.impl()) {
        std::lock_guard lock(impl_.mutex);
        active_ = impl_.db.IsOpen() && !impl_.db.InTransaction() && impl_.db.Exec("BEGIN IMMEDIATE");
    }
    ~SeedTransaction() {
        std::lock_guard lock(impl_.mutex);
        // Asks again whether a transaction is open, since SQLite ends one by itself on some
        // errors. A failed commit is rolled back so that it does not stay open for later writes.
        if (active_ && impl_.db.InTransaction() && !impl_.db.Exec("COMMIT"))
            impl_.db.Exec("ROLLBACK");
    }
    SeedTransaction(const SeedTransaction&) = delete;
    SeedTransaction& operator=(const SeedTransaction&) = delete;

private:
    Store::Impl& impl_;
    bool active_ = false;
};

} // namespace

std::string SeedDefaults(Store& store, const std::string& passwordFile, std::string* error) {
    std::string user, password;
    if (!ReadDefaultUser(passwordFile, &user, &password)) {
        user = "demo";
        // The first 16 characters of a random token. Should none be available the text is empty,
        // and the test below stops before a file or a user is made with it.
        password = RandomToken().substr(0, 16);
        std::string dir = passwordFile.substr(0, passwordFile.rfind('/'));
        // The folder is the user's alone before the password is written in it.
        if (password.empty() || !win32::CreateFolders(dir, error) || chmod(dir.c_str(), 0700) != 0 ||
            !win32::AtomicSave(passwordFile, "UserID=" + user + "\nPassword=" + password + "\n", error))
            return {};
        chmod(passwordFile.c_str(), 0600);
    }
    // Begun only after the password file is dealt with, so the database is not held during file
    // work. It commits when the function returns.
    SeedTransaction transaction(store);
    // The file's password is used only to create the user. For a user already in the store,
    // changing the file does not change the password there.
    if (!store.HasUser(user)) {
        if (!store.AddUser(user, password, "Demo user")) {
            if (error)
                *error = store.LastError();
            return {};
        }
        // These items are set once, with the new user, so later changes by an operator stay; the
        // ones further down are written at each start.
        store.SetLoginItem(user, 1, "", "CNA");
        store.SetLoginItem(user, 2, "", "SORVIK");
        store.SetLoginItem(user, 6, "", "1");
        store.SetLoginItem(user, 7, "", "1");
        store.SetUserInfo(user, 9, "", user);
        // No "DataSet" extra value: the simulated exchange serves the
        // program's default data set.
    }
    // The default user's rights are the simulator's own defaults, set again at
    // every start so a store made by an older simulator gets the markets added
    // since: the Taiwan exchanges (listed, OTC, emerging, futures), Hong Kong,
    // foreign exchange, the Shanghai and Shenzhen indexes, the news providers
    // and the application.
    // A store that holds them already is not written: a start then commits
    // nothing and does not wait for the disk.
    std::vector<Right> rights;
    // One right of kind 0 for each exchange, with its id also standing as the real exchange.
    for (const char* exch : {"1", "2", "3", "4", "8", "9", "12", "13", "31"})
        rights.push_back({0, exch, "20200101", "20991231", true, "", std::string("Exchange ") + exch, exch});
    rights.push_back({1, "CNA", "20200101", "20991231", true, "", "News", ""});
    // the providers of the simulated quote service's news
    for (const char* provider : {"MKT", "CO", "FUT", "INTL", "FX"})
        rights.push_back({1, provider, "20200101", "20991231", true, "", "News", ""});
    rights.push_back({2, "SORVIK", "20200101", "20991231", true, "", "Terminal", ""});
    // Replaces the whole set, so rights an operator added to or removed from this user do not
    // outlast the next start.
    store.SetRights(user, rights);
    store.SetLoginItem(user, 0, "", "1,2,3,4,8,9,12,13");
    // The data level of each exchange (login information 28, keyed by the
    // exchange): Shanghai and Shenzhen at the further level their ranking,
    // ten-level and order windows need (68 and 69), the others at level 1.
    for (const char* exch : {"1", "2", "3", "4", "12", "13"})
        store.SetLoginItem(user, 28, exch, "1");
    store.SetLoginItem(user, 28, "8", "68");
    store.SetLoginItem(user, 28, "9", "69");
    // The exchanges the user holds rights to, as the terminal reads them
    // (user information 0, "EXCHAUTH"): a user without any sees only the
    // connection commands enabled.
    store.SetUserInfo(user, 0, "", "1,2,3,4,8,9,12,13,31");
    // The user's feature codes (user value "Features"): BRV02, the server's
    // trade signals on the daily K-line chart. Kept when an operator gave
    // the user codes of their own.
    store.AddExtraValueDefault(user, "Features", "BRV02");
    // Fee and tax schedules of every user; an operator's own values are kept.
    if (!store.AddUserInfoDefault("", 24, "FeeRate", kDefaultFeeRate) ||
        !store.AddUserInfoDefault("", 24, "TaxRate", kDefaultTaxRate)) {
        // An empty result tells the caller that seeding failed, even though the user may exist by
        // now.
        if (error)
            *error = store.LastError();
        return {};
    }
    // The setting doubles as the mark that the store has been set up: once it has a value, the
    // host and the two groups are left as they are.
    if (store.Setting("html_host").empty()) {
        store.SetSetting("html_host", "127.0.0.1");
        store.AddServerGroup({"G1", "Group 1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", 0, true});
        store.AddServerGroup({"G2", "Group 2", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", 0, false});
    }
    return user;
}

} // namespace simsession
