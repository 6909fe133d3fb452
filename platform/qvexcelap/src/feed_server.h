#pragma once
// One feed server (DDE or real-time data): a network thread that accepts
// same-user peers and parses their frames, and the quote-side work (keys,
// values, updates) done on the quote layer's thread by Service and Notify.
#include "qvexcelap/feed.h"
#include "win32/types.h"

#include <memory>
#include <string>

namespace qvfeed {

class FeedServer {
public:
    FeedServer();
    ~FeedServer();
    // Listens on the socket of (kind, appId); false with the reason in Error().
    bool Start(const std::string& kind, const std::string& appId);
    void Stop();
    bool Running() const;
    // Quote-layer thread: answers queued requests.
    void Service();
    // Quote-layer thread: a quote notification (kind, handle of message 1124).
    void Notify(WPARAM kind, LPARAM handle);
    // The same with the notification's record (what VDGetNotify gave).
    void NotifyRecord(WPARAM kind, const void* record);
    // Any thread: sends a quote-service event to every client that asked for
    // the events.
    void Broadcast(const std::string& payload);
    // Whether a client asked for the events (any thread).
    bool HasEventClients() const;
    const std::string& Error() const;
private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace qvfeed
