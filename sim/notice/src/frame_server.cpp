/*
 * Serves many TCP connections from one poll loop on its own thread. Each round of Impl::Run takes
 * in new peers with Accept, reads with ReadInput, hands whole frames to the frame callback through
 * Dispatch, checks the deadlines and then drops what is dead. Other threads reach a connection by
 * its id through the map guarded by mu; they send directly in Queue or set a flag, and an eventfd
 * wakes the loop where it has to act. Closing takes two steps: the dead flag is set first, and
 * Drop, run by the loop or by Stop after the join, closes the descriptor and calls the closed
 * callback. Callbacks run without mu held, so they may call the public methods.
 */
#include "simnotice/frame_server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// The most one connection reads in a round, so a peer that sends a lot cannot hold up the others
// for long.
constexpr std::size_t kReadChunk = 16384;
// A connection that held this much gives its memory back to the system when
// it closes.
constexpr std::size_t kTrimAfter = 256 * 1024;

// The state of one connection. It is held by shared_ptr because the loop's list of a round still
// uses it after Drop has taken it out of the map.
struct Conn {
    int fd = -1;
    std::string in;            // loop thread only
    std::string out;           // under mu
    bool greeted = false;      // under mu
    bool loggedIn = false;     // under mu
    // Set under mu. The loop then asks for no more input and closes the connection once out is
    // empty.
    bool closeWhenSent = false;
    // Never goes back to false. Atomic because the loop also tests it without mu.
    std::atomic<bool> dead{false};
    std::uint32_t source = 0;  // peer address
    // opened stays fixed and decides who is oldest; active moves, under mu, with each successful
    // send or receive.
    Clock::time_point opened, active;
    Clock::time_point frameStart;  // the first byte of the unfinished frame in `in` (loop thread only)
    std::size_t held = 0;          // the most input or output it held (loop thread only)
    // a deferred step (loop thread only): input waits until it has run
    Clock::time_point due;
    std::function<void()> deferred;
};

void SetError(std::string* error, const char* text) {
    if (error)
        *error = text;
}

} // namespace

// Everything the loop thread and the callers share. mu guards the map and the fields marked so in
// Conn; std::mutex is not recursive, so a callback must never run while it is held.
struct FrameServer::Impl {
    ConnectionLimits limits;
    FrameFn onFrame;
    ClosedFn onClosed;
    std::string refusal;

    qvmsg::Listener listener;
    int wakeFd = -1;
    std::atomic<bool> running{false};
    std::thread loop;

    mutable std::mutex mu;
    std::map<ConnId, std::shared_ptr<Conn>> conns;
    // Ids are counted up and not used again, so a late call with an old id finds nothing instead
    // of a newer connection.
    ConnId nextId = 1;

    // Ends the loop's poll early. The eventfd adds up its writes, so several wakes before the next
    // round are cleared by one read.
    void Wake() {
        if (wakeFd >= 0) {
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
    }

    // Writes what is queued as far as the socket takes it (mu held); false
    // when the connection failed.
    static bool Flush(Conn& c) {
        // Sends until out is empty or the socket is full. What stays in out makes Run ask for
        // POLLOUT, and the rest goes when the peer has made room.
        while (!c.out.empty() && c.fd >= 0) {
            ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.out.erase(0, static_cast<std::size_t>(n));
                c.active = Clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            return false;
        }
        return true;
    }

    // Tries to send on the caller's thread and leaves only the remainder to the loop. True means
    // the connection was open at the call, not that the bytes have left.
    bool Queue(ConnId id, std::string_view bytes) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mu);
            auto it = conns.find(id);
            if (it == conns.end() || it->second->dead || it->second->fd < 0)
                return false;
            Conn& c = *it->second;
            const std::size_t cap = c.loggedIn ? limits.maxQueuedBytes : limits.maxUnverifiedQueuedBytes;
            // The cap counts what is still unsent. With the default 1048576 bytes for an
            // unverified peer, 1000000 waiting and 100000 more give 1100000, so the connection is
            // marked dead and the new bytes are not queued.
            if (c.out.size() + bytes.size() > cap) {
                c.dead = true;  // a peer that does not read its answers
                wake = true;
            } else {
                c.out.append(bytes);
                if (!Flush(c))
                    c.dead = true;
                // A wake is needed only when the loop must drop the connection or begin to wait
                // for POLLOUT; when everything was sent there is nothing for it to do.
                wake = c.dead || !c.out.empty();
            }
        }
        if (wake)
            Wake();
        return true;
    }

    // Room for one more connection from `source` (mu held): true when it
    // fits, or when an unverified connection was marked to close in its
    // place - from the same source when that source is at its cap, one that
    // only waits for its next frame before one in the middle of something,
    // the oldest first.
    bool MakeRoom(std::uint32_t source) {
        int all = 0, unverified = 0, fromSource = 0;
        for (const auto& [id, c] : conns) {
            // A connection already marked dead has given up its place, though it stays in the map
            // until Drop. The map can therefore briefly hold more than maxConnections entries.
            if (c->dead)
                continue;
            ++all;
            if (c->loggedIn)
                continue;
            ++unverified;
            if (c->source == source)
                ++fromSource;
        }
        // With 64 connections and 16 reserved the unverified share is 48. The 49th unverified peer
        // replaces one of them even if no verified connection is open.
        const int unverifiedCap = std::max(1, limits.maxConnections - limits.reservedForVerified);
        const bool sourceFull = fromSource >= limits.maxUnverifiedPerSource;
        if (all < limits.maxConnections && unverified < unverifiedCap && !sourceFull)
            return true;
        Conn* pick = nullptr;
        bool pickWaits = false;
        for (const auto& [id, c] : conns) {
            if (c->dead || c->loggedIn || (sourceFull && c->source != source))
                continue;
            const bool waits = c->in.empty() && !c->deferred && c->out.empty();
            // For example, A opened first and is in the middle of a frame, C opened second and B
            // third, both waiting. A is picked first, C replaces it because it waits, and B is
            // younger than C, so C goes.
            if (!pick || (waits && !pickWaits) || (waits == pickWaits && c->opened < pick->opened)) {
                pick = c.get();
                pickWaits = waits;
            }
        }
        if (!pick)
            return false;
        pick->dead = true;  // dropped by the loop after this round
        // Only shut down here, not closed: closing would free the descriptor number while the loop
        // still has it in its poll list. The close is left to Drop.
        if (pick->fd >= 0)
            ::shutdown(pick->fd, SHUT_RDWR);
        return true;
    }

    // Empties the backlog in one go. A connection taken in here is not in this round's poll list
    // and is first read in the next round.
    void Accept() {
        for (;;) {
            sockaddr_in peer{};
            socklen_t peerLen = sizeof peer;
            int fd = ::accept4(listener.Fd(), reinterpret_cast<sockaddr*>(&peer), &peerLen,
                               SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR)
                    continue;
                return;  // EAGAIN, or out of descriptors: the peer waits in the backlog
            }
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            // Held from MakeRoom to the insertion, so that the counts the decision rests on still
            // hold when the connection enters the map.
            std::lock_guard<std::mutex> lock(mu);
            if (!MakeRoom(peer.sin_addr.s_addr)) {
                // one more than the cap: the reason, then closed at once
                [[maybe_unused]] ssize_t n =
                    ::send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
                continue;
            }
            auto c = std::make_shared<Conn>();
            c->fd = fd;
            c->source = peer.sin_addr.s_addr;
            c->opened = c->active = Clock::now();
            conns[nextId++] = c;
        }
    }

    // Reads one block of what the socket has (the rest waits for the next
    // round, after the frames read are handled); false at its end or on an
    // error.
    bool ReadInput(Conn& c) {
        char buf[kReadChunk];
        for (;;) {
            ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                const Clock::time_point now = Clock::now();
                // The frame clock starts only when the buffer was empty; further pieces of the
                // same frame do not move it, or a trickling peer could extend its time without
                // end.
                if (c.in.empty())
                    c.frameStart = now;
                c.in.append(buf, static_cast<std::size_t>(n));
                c.held = std::max(c.held, c.in.capacity());
                std::lock_guard<std::mutex> lock(mu);
                c.active = now;
                return true;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A result of 0 is the peer's orderly end and counts as false, like a real error; an
            // empty socket is no failure.
            return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
    }

    // Hands the connection's whole frames to the callback until one is
    // deferred; false for bytes that are not a frame.
    bool Dispatch(ConnId id, Conn& c) {
        while (!c.deferred && !c.dead) {
            qvmsg::Frame f;
            std::size_t used = 0;
            bool verified;
            {
                std::lock_guard<std::mutex> lock(mu);
                // Read again for each frame, because the callback may have called SetLoggedIn: a
                // verifying frame and a larger one behind it in the same block are then judged by
                // different caps.
                verified = c.loggedIn;
            }
            qvmsg::Decode d = qvmsg::DecodeFrame(c.in, f, used, nullptr,
                                                 verified ? limits.maxFrameBytes : limits.maxUnverifiedFrameBytes);
            if (d == qvmsg::Decode::Bad)
                return false;
            if (d == qvmsg::Decode::NeedMore)
                return true;
            c.in.erase(0, used);
            if (!c.in.empty())
                c.frameStart = Clock::now();  // the next frame's bytes came by now
            // Runs without mu, since the callback usually answers with Send, which locks it.
            onFrame(id, f);
            std::lock_guard<std::mutex> lock(mu);
            if (c.dead)
                return true;
        }
        return true;
    }

    // The final step for a connection, run on the loop thread, or on the caller's thread in Stop
    // once the loop has ended.
    void Drop(ConnId id, const std::shared_ptr<Conn>& c) {
        {
            std::lock_guard<std::mutex> lock(mu);
            if (c->fd >= 0) {
                ::shutdown(c->fd, SHUT_RDWR);
                ::close(c->fd);
                // Reset under mu together with the removal from the map, so that no other thread
                // can send to a descriptor number the system may have given to a new connection.
                c->fd = -1;
            }
            c->dead = true;
            c->held = std::max(c->held, c->out.capacity());
            // Swapping with an empty string releases the buffer; clear() would usually keep its
            // capacity.
            std::string().swap(c->out);
            conns.erase(id);
        }
        std::string().swap(c->in);
        // A step still waiting is discarded without being run, and what it captured is released.
        c->deferred = nullptr;
        if (onClosed)
            onClosed(id);
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
        // (the address checker has its own allocator: glibc's trim would
        // first set up glibc's arenas, unguarded, on several threads at once)
        if (c->held >= kTrimAfter)
            ::malloc_trim(0);
#endif
    }

    void Run() {
        std::vector<pollfd> fds;
        std::vector<std::pair<ConnId, std::shared_ptr<Conn>>> polled;
        while (running) {
            fds.clear();
            polled.clear();
            fds.push_back({listener.Fd(), POLLIN, 0});
            fds.push_back({wakeFd, POLLIN, 0});
            Clock::time_point now = Clock::now();
            // A round lasts at most about 200 ms even without traffic, because the deadlines are
            // checked only here: a hello limit of 5000 ms takes effect at about 5200 ms at the
            // latest on an idle loop.
            auto next = now + std::chrono::milliseconds(200);
            {
                std::lock_guard<std::mutex> lock(mu);
                for (auto& [id, c] : conns) {
                    // With no events asked for, poll still reports POLLHUP and POLLERR, so a peer
                    // that leaves during a deferred step is noticed.
                    short events = 0;
                    if (!c->deferred && !c->dead && !c->closeWhenSent)
                        events |= POLLIN;
                    if (!c->out.empty())
                        events |= POLLOUT;
                    fds.push_back({c->fd, events, 0});
                    polled.emplace_back(id, c);
                    // A step due in 50 ms shortens the wait from 200 to 50.
                    if (c->deferred)
                        next = std::min(next, c->due);
                }
            }
            int wait = static_cast<int>(
                std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
            int rc = ::poll(fds.data(), fds.size(), wait);
            if (rc < 0 && errno != EINTR)
                break;
            if (!running)
                break;
            if (fds[1].revents & POLLIN) {
                std::uint64_t v;
                [[maybe_unused]] ssize_t n = ::read(wakeFd, &v, sizeof v);
            }
            if (fds[0].revents & POLLIN)
                Accept();
            now = Clock::now();
            for (std::size_t i = 0; i < polled.size(); ++i) {
                auto& [id, c] = polled[i];
                // The listener and the wake descriptor take the first two places, so connection i
                // is at i + 2. After a timeout or an interrupted poll there are no events to look
                // at, but due steps and deadlines are still handled.
                short rev = rc > 0 ? fds[i + 2].revents : 0;
                bool fail = false;
                if (rev & POLLOUT) {
                    std::lock_guard<std::mutex> lock(mu);
                    c->held = std::max(c->held, c->out.capacity());
                    fail = !Flush(*c);
                }
                if (!fail && (rev & (POLLIN | POLLHUP | POLLERR))) {
                    if (c->deferred)
                        fail = (rev & (POLLHUP | POLLERR)) != 0;  // gone while it waits
                    else
                        fail = !ReadInput(*c);
                }
                if (!fail && c->deferred && Clock::now() >= c->due) {
                    // Moved out and cleared before the call, so that the step may call Defer again
                    // without its new step being wiped afterwards. The Dispatch below then goes on
                    // with the input that waited.
                    auto fn = std::move(c->deferred);
                    c->deferred = nullptr;
                    fn();
                }
                // frames already read are dispatched even when the peer has
                // gone, so that its last request is still answered in order
                if (!Dispatch(id, *c))
                    fail = true;
                std::lock_guard<std::mutex> lock(mu);
                // Taken again because callbacks and deferred steps may have used up time since the
                // round began.
                now = Clock::now();
                if (!c->greeted && now - c->opened > std::chrono::milliseconds(limits.helloTimeoutMs))
                    fail = true;
                // an unverified peer that trickles a frame
                if (!c->loggedIn && !c->deferred && !c->in.empty() &&
                    now - c->frameStart > std::chrono::milliseconds(limits.frameTimeoutMs))
                    fail = true;
                if (now - c->active > std::chrono::milliseconds(limits.idleTimeoutMs) && !c->deferred)
                    fail = true;
                if (c->closeWhenSent && c->out.empty())
                    fail = true;
                if (c->dead)
                    fail = true;
                if (fail)
                    c->dead = true;
            }
            // A separate pass, because Drop locks mu itself. It also catches connections that were
            // marked dead after their own turn in the loop above, for instance by another
            // connection's callback.
            for (auto& [id, c] : polled)
                if (c->dead)
                    Drop(id, c);
        }
    }
};

// Brings the limits into a consistent order, each bound being settled before the one that depends
// on it. 256 connections with the other defaults give 64 reserved, 192 unverified and 192 per
// source.
FrameServer::FrameServer(ConnectionLimits limits, FrameFn onFrame, ClosedFn onClosed, std::string refusal)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = limits;
    // Must come before the unverified cap, which uses the result as its upper bound.
    impl_->limits.maxFrameBytes = std::clamp<std::size_t>(impl_->limits.maxFrameBytes, 16, qvmsg::kMaxFrame);
    impl_->limits.maxUnverifiedFrameBytes =
        std::clamp<std::size_t>(impl_->limits.maxUnverifiedFrameBytes, 16, impl_->limits.maxFrameBytes);
    ConnectionLimits& l = impl_->limits;
    l.maxUnverifiedQueuedBytes = std::min(l.maxUnverifiedQueuedBytes, l.maxQueuedBytes);
    l.maxConnections = std::max(1, l.maxConnections);
    if (l.reservedForVerified < 0)
        l.reservedForVerified = l.maxConnections / 4;
    // Leaves at least one place for unverified connections; every connection starts as one, so
    // without it nobody could get in to verify.
    l.reservedForVerified = std::min(l.reservedForVerified, l.maxConnections - 1);
    const int unverifiedCap = l.maxConnections - l.reservedForVerified;
    if (l.maxUnverifiedPerSource < 0 || l.maxUnverifiedPerSource > unverifiedCap)
        l.maxUnverifiedPerSource = unverifiedCap;
    l.maxUnverifiedPerSource = std::max(1, l.maxUnverifiedPerSource);
    impl_->onFrame = std::move(onFrame);
    impl_->onClosed = std::move(onClosed);
    impl_->refusal = std::move(refusal);
}

FrameServer::~FrameServer() { Stop(); }

// Calling it while the server runs changes nothing and returns true, whatever the port.
bool FrameServer::Start(int port, std::string* error) {
    if (impl_->running)
        return true;
    if (!impl_->listener.Listen(port, error, 512))
        return false;
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        // Gives the port back, so that a failed start leaves nothing open.
        impl_->listener.Close();
        SetError(error, "no event descriptor");
        return false;
    }
    impl_->wakeFd = wake;
    // Set before the thread is created, as Run would otherwise find it false and end at once.
    impl_->running = true;
    impl_->loop = std::thread([this] { impl_->Run(); });
    return true;
}

// Must not be called from a callback on the loop thread, which would then join itself. A second
// call returns at once, so the destructor may follow an explicit Stop.
void FrameServer::Stop() {
    if (!impl_->running.exchange(false))
        return;
    impl_->Wake();
    if (impl_->loop.joinable())
        impl_->loop.join();
    std::vector<std::pair<ConnId, std::shared_ptr<Conn>>> all;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        // Copied first, because Drop erases from the map and takes mu itself.
        all.assign(impl_->conns.begin(), impl_->conns.end());
    }
    for (auto& [id, c] : all)
        impl_->Drop(id, c);
    impl_->listener.Close();
    ::close(impl_->wakeFd);
    impl_->wakeFd = -1;
}

int FrameServer::Port() const { return impl_->listener.Port(); }

bool FrameServer::Send(ConnId id, const qvmsg::Frame& frame) {
    std::string bytes = qvmsg::EncodeFrame(frame);
    // Kept in a local string so that this encoded copy can be wiped after queueing; explicit_bzero
    // is not optimised away, as a memset just before the end of a string's life may be.
    bool ok = impl_->Queue(id, bytes);
    ::explicit_bzero(bytes.data(), bytes.size());
    return ok;
}

bool FrameServer::SendBytes(ConnId id, std::string_view bytes) { return impl_->Queue(id, bytes); }

// Only sets a flag and wakes the loop, so it may be called from within a callback; the closed
// callback comes later, from Drop.
void FrameServer::Close(ConnId id, bool afterQueued) {
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->conns.find(id);
        if (it == impl_->conns.end())
            return;
        if (afterQueued)
            it->second->closeWhenSent = true;
        else
            it->second->dead = true;
    }
    impl_->Wake();
}

void FrameServer::SetGreeted(ConnId id) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->conns.find(id);
    if (it != impl_->conns.end())
        it->second->greeted = true;
}

// Also sets greeted, so a connection that verifies without a separate SetGreeted is not closed by
// the hello deadline.
void FrameServer::SetLoggedIn(ConnId id) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->conns.find(id);
    if (it != impl_->conns.end())
        it->second->greeted = it->second->loggedIn = true;
}

bool FrameServer::IsLoggedIn(ConnId id) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->conns.find(id);
    return it != impl_->conns.end() && it->second->loggedIn;
}

std::string FrameServer::PeerAddress(ConnId id) const {
    std::uint32_t source = 0;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->conns.find(id);
        if (it == impl_->conns.end())
            return {};
        // Kept in network byte order from accept4, as inet_ntop expects, so no conversion is
        // needed.
        source = it->second->source;
    }
    in_addr a{};
    a.s_addr = source;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// due and deferred are written without mu, which is why this belongs to the loop thread alone. A
// connection has one such step: a second call before it has run replaces it.
void FrameServer::Defer(ConnId id, int ms, std::function<void()> fn) {
    std::shared_ptr<Conn> c;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->conns.find(id);
        if (it == impl_->conns.end())
            return;
        c = it->second;
    }
    c->due = Clock::now() + std::chrono::milliseconds(std::max(0, ms));
    c->deferred = std::move(fn);
}

// Includes connections marked dead that the loop has not dropped yet; Ids leaves those out, so the
// two can differ for a moment.
int FrameServer::Count() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return static_cast<int>(impl_->conns.size());
}

int FrameServer::UnverifiedCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    int n = 0;
    for (const auto& [id, c] : impl_->conns)
        n += !c->loggedIn;
    return n;
}

std::uint64_t FrameServer::Accepted() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Ids start at 1, so after three connections nextId is 4 and the result 3. Peers that got the
    // refusal never receive an id and are not counted.
    return impl_->nextId - 1;
}

std::vector<FrameServer::ConnId> FrameServer::Ids() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    std::vector<ConnId> out;
    for (const auto& [id, c] : impl_->conns)
        if (!c->dead)
            out.push_back(id);
    return out;
}

} // namespace sim
