#pragma once
// The connection loop of the simulated message and account-query servers:
// one thread serves every connection of a listening port on 127.0.0.1 with
// non-blocking sockets and whole frames (qvnotice/msgwire.h), within limits:
//
//   - at most maxConnections at once, of which reservedForVerified are kept
//     for connections that have verified (SetLoggedIn): the others, the
//     unverified, are capped in all and per peer address. A new connection
//     beyond either cap takes the place of the oldest unverified one (one
//     that only waits for its next frame first), so that connections that
//     only open, only say hello or trickle bytes never keep the owner out;
//     only when every place is held by a verified connection does the new
//     one get the refusal bytes and is closed at once;
//   - a connection whose hello was not accepted (SetGreeted) within
//     helloTimeoutMs is closed; so is an unverified connection whose frame
//     is not complete frameTimeoutMs after its first byte came, and any
//     connection that has read nor written anything for idleTimeoutMs;
//   - a frame announcing more than maxFrameBytes (maxUnverifiedFrameBytes
//     before the connection verified), or bytes that are not a frame, close
//     their connection at once, so a connection never holds more than one
//     frame's worth of input; a closed connection's buffers go back;
//   - a connection whose unsent answers pass maxQueuedBytes
//     (maxUnverifiedQueuedBytes before it verified: a peer that does not
//     read) is closed.
//
// Frames are handed to the frame callback on the loop thread, one at a time,
// in order per connection. Send, SendBytes, Close and the counts may be
// called from any thread.
#include "qvnotice/msgwire.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ConnectionLimits {
    int maxConnections = 64;
    int reservedForVerified = -1;      // of maxConnections; -1: a quarter of them
    int maxUnverifiedPerSource = -1;   // unverified connections from one address; -1: all of theirs
    int helloTimeoutMs = 5000;         // from the opening to the hello accepted
    int frameTimeoutMs = 5000;         // unverified: from a frame's first byte to its last
    int idleTimeoutMs = 60 * 60 * 1000;
    std::size_t maxFrameBytes = 64 * 1024;
    std::size_t maxUnverifiedFrameBytes = 8 * 1024;
    std::size_t maxQueuedBytes = 32u << 20;
    std::size_t maxUnverifiedQueuedBytes = 1u << 20;
};

class FrameServer {
public:
    using ConnId = std::uint64_t;
    using FrameFn = std::function<void(ConnId, const qvmsg::Frame&)>;
    using ClosedFn = std::function<void(ConnId)>;

    // `refusal`: the bytes (a frame) a connection over the cap gets.
    FrameServer(ConnectionLimits limits, FrameFn onFrame, ClosedFn onClosed, std::string refusal);
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    bool Start(int port, std::string* error = nullptr);
    // Closes every connection (the closed callback runs for each) and the port.
    void Stop();
    int Port() const;

    // Queues a frame or raw bytes for a connection; false when it is gone.
    bool Send(ConnId id, const qvmsg::Frame& frame);
    bool SendBytes(ConnId id, std::string_view bytes);
    // Closes a connection: at once, or once what is queued has been written.
    void Close(ConnId id, bool afterQueued = false);
    // The connection's hello was accepted: the hello deadline no longer
    // holds for it.
    void SetGreeted(ConnId id);
    // The connection proved who it serves (a key, a password or a token):
    // it counts in the verified share, is never taken over by a new
    // connection, and the unverified deadlines and frame cap end for it.
    void SetLoggedIn(ConnId id);
    bool IsLoggedIn(ConnId id) const;
    // The connection's peer address ("127.0.0.1"); empty when it is gone.
    std::string PeerAddress(ConnId id) const;
    // Loop thread only (from the frame callback): the connection's next
    // frames wait until `fn` has run, `ms` from now.
    void Defer(ConnId id, int ms, std::function<void()> fn);

    int Count() const;
    // Connections open now that have not verified.
    int UnverifiedCount() const;
    // Connections taken in since the start, closed ones included.
    std::uint64_t Accepted() const;
    std::vector<ConnId> Ids() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
