#pragma once
// The connection loop of the simulated message and account-query servers:
// one thread serves every connection of a listening port on 127.0.0.1 with
// non-blocking sockets and whole frames (qvnotice/msgwire.h), within limits:
//
//   - at most maxConnections at once; one more gets the refusal bytes and is
//     closed at once;
//   - a connection that has not logged in (SetLoggedIn) within
//     loginTimeoutMs is closed, and so is one that has read nor written
//     anything for idleTimeoutMs;
//   - a frame announcing more than maxFrameBytes, or bytes that are not a
//     frame, close their connection at once, so a connection never holds
//     more than one frame's worth of input;
//   - a connection whose unsent answers pass maxQueuedBytes (a peer that
//     does not read) is closed.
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
    int loginTimeoutMs = 10000;
    int idleTimeoutMs = 60 * 60 * 1000;
    std::size_t maxFrameBytes = 64 * 1024;
    std::size_t maxQueuedBytes = 32u << 20;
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
    void SetLoggedIn(ConnId id);
    // Loop thread only (from the frame callback): the connection's next
    // frames wait until `fn` has run, `ms` from now.
    void Defer(ConnId id, int ms, std::function<void()> fn);

    int Count() const;
    // Connections taken in since the start, closed ones included.
    std::uint64_t Accepted() const;
    std::vector<ConnId> Ids() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
