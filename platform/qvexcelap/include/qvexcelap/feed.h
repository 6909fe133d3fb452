#pragma once
// The live quote feed: a topic/item model (topic = symbol id such as
// "2330.TW", item = quote field number such as "48") served over a Unix-domain
// socket in the user's runtime folder. Only peers of the same user are
// accepted.
//
// Wire: frames of a 32-bit little-endian length and at most kMaxFrame bytes of
// text; the text is fields separated by tabs.
//   client -> server: "ADVISE\t<topic>\t<item>", "UNADVISE\t<topic>\t<item>",
//                     "REQUEST\t<topic>\t<item>", "PING",
//                     "EVENTS" (the quote service's events from now on)
//   server -> client: "DATA\t<topic>\t<item>\t<value>" (answer and updates),
//                     "OK\t<verb>\t<topic>\t<item>", "ERROR\t<text>", "PONG",
//                     "EVENT\t<kind>\t<text>" (a quote notification of that
//                     kind; the text names what it is about, below)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvfeed {

constexpr size_t kMaxFrame = 4096;
constexpr size_t kMaxName = 64;       // topic and item

enum class Verb { Advise, Unadvise, Request, Ping, Events };

struct Request {
    Verb verb = Verb::Ping;
    std::string topic;
    std::string item;
    int field = 0;                    // the item as a field number
};

// Parses one client frame; false with `error` set for anything malformed
// (unknown verb, wrong number of parts, empty or over-long names, control
// characters, an item that is not a field number 1-1023).
bool ParseRequest(std::string_view frame, Request& out, std::string& error);

// What a server frame says.
struct Message {
    std::string kind;                 // "DATA", "OK", "ERROR", "PONG", "EVENT"
    std::string topic, item, value;   // DATA: all three; OK: verb in value; ERROR: text in value;
                                      // EVENT: the kind in item, the text in value
};
bool ParseMessage(std::string_view frame, Message& out);

std::string FormatRequest(const Request& r);
std::string FormatData(std::string_view topic, std::string_view item, std::string_view value);
std::string FormatError(std::string_view text);
// An event frame; tabs and control characters of the text become blanks.
std::string FormatEvent(int kind, std::string_view text);

// Splits a byte stream into frames. Feed() appends bytes; Next() takes the next
// whole frame. A length above kMaxFrame makes the reader fail for good.
class FrameReader {
public:
    void Feed(const char* data, size_t size) { buf_.append(data, size); }
    enum class Result { Frame, NeedMore, TooLong };
    Result Next(std::string& frame);
    size_t Pending() const { return buf_.size() - pos_; }
private:
    std::string buf_;
    size_t pos_ = 0;
    bool failed_ = false;
};
std::string EncodeFrame(std::string_view payload);

// The socket path of a feed ("dde" or "rtd") of an application id; empty when
// the user has no runtime folder.
std::string FeedSocketPath(std::string_view kind, std::string_view appId);

// Whether a peer with this user id may use the feed (only this process's user).
bool FeedPeerAllowed(uint32_t peerUid);

// A client of the feed (tests, and programs that relay the feed into a sheet).
class FeedClient {
public:
    FeedClient() = default;
    ~FeedClient();
    FeedClient(const FeedClient&) = delete;
    FeedClient& operator=(const FeedClient&) = delete;

    // Connects to the feed of `kind` and `appId`; false with the reason in Error().
    bool Connect(std::string_view kind, std::string_view appId);
    bool ConnectPath(const std::string& path);
    bool Send(const Request& r);
    bool SendRaw(std::string_view bytes);          // bytes as they are (no framing)
    // Waits up to `timeoutMs` for the next message; false on time-out or end.
    bool Receive(Message& out, int timeoutMs);
    void Close();
    const std::string& Error() const { return error_; }
    int Fd() const { return fd_; }
private:
    int fd_ = -1;
    FrameReader reader_;
    std::string error_;
};

} // namespace qvfeed
