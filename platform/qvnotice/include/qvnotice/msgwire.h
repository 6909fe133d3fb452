#pragma once
// The loopback wire of the message and account-query services and their
// simulated servers. A frame is a 32-bit little-endian payload length
// (1 .. kMaxFrame) and the payload: one operation byte followed by fields,
// each a 32-bit little-endian length and that many bytes. Both directions use
// the same frames; the operations are listed where they are used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvmsg {

inline constexpr std::size_t kMaxFrame = 4u << 20;  // payload bytes
inline constexpr std::size_t kMaxFields = 65536;

struct Frame {
    char op = 0;
    std::vector<std::string> fields;

    const std::string& Field(std::size_t i) const;  // "" past the end
    int IntField(std::size_t i, int fallback = 0) const;
};

// The bytes of a frame on the wire.
std::string EncodeFrame(const Frame& frame);
std::string EncodeFrame(char op, const std::vector<std::string>& fields);

enum class Decode { Ok, NeedMore, Bad };

// Reads one frame from the start of `data`. Ok: `frame` is filled and
// `consumed` says how many bytes it took. NeedMore: the frame is not complete
// yet. Bad: the bytes can never be a frame (`error` says why); the stream is
// to be dropped. `maxFrame` is the largest payload taken (at most kMaxFrame):
// a length above it is Bad at once, so no more than that is ever buffered.
Decode DecodeFrame(std::string_view data, Frame& frame, std::size_t& consumed, std::string* error = nullptr,
                   std::size_t maxFrame = kMaxFrame);

// Parses a decimal int; false for anything else (sign allowed, no blanks,
// no overflow).
bool ParseInt(std::string_view text, int& value);

// One TCP connection on loopback with whole-frame reads and writes. Not
// shared between threads except Shutdown, which wakes a blocked reader.
class Link {
public:
    Link() = default;
    explicit Link(int fd) : fd_(fd) {}
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Connects to host:port (host a numeric address or "localhost").
    bool Connect(const std::string& host, int port, int timeoutMs, std::string* error = nullptr);
    bool IsOpen() const { return fd_ >= 0; }
    bool Send(const Frame& frame);
    bool SendBytes(std::string_view bytes);
    // Waits up to timeoutMs (negative: no limit) for a whole frame. False on
    // time-out (`timedOut` set), end of stream, a bad frame or an error;
    // `error` says which.
    bool Read(Frame& frame, int timeoutMs, std::string* error = nullptr, bool* timedOut = nullptr);
    // Ends both directions; a thread blocked in Read returns false.
    void Shutdown();
    void Close();
    // Takes over another link's socket and what it has read ahead.
    void TakeFrom(Link& other);
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
    std::string in_;
};

// A listening TCP socket on 127.0.0.1, non-blocking (for a poll loop too).
class Listener {
public:
    Listener() = default;
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool Listen(int port, std::string* error = nullptr, int backlog = 64);  // 0: any free port
    int Port() const { return port_; }
    int Fd() const { return fd_; }
    // Waits up to timeoutMs for a connection; -1 when none (or closed).
    int Accept(int timeoutMs);
    void Close();

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace qvmsg

namespace qvmsg {

// What the message server sends, checked field by field.
struct RowsFrame {          // 'R': id, key, generation, trade date, first sequence number, rows
    std::string id, key;
    int generation = 0, tradeDate = 0, first = 0;
    std::vector<std::string> rows;
};
struct AnswerFrame {        // 'D': handle, status, kind, date, last sequence number, generation, length, records
    int handle = 0, status = 0, tradeDate = 0, lastSeq = 0, generation = 0, length = 0;
    char kind = '0';
    std::string records;    // a whole number of records
};
bool ParseRows(const Frame& f, RowsFrame& out);
bool ParseAnswer(const Frame& f, AnswerFrame& out);

// What the account-query server sends for a query ('t'): handle, status,
// item count, then per item code, header length, record length, record
// count, balance date, header and records.
struct QueryItemFrame {
    std::string code;
    int headerLength = 0, recordLength = 0, count = 0, balanceDate = 0;
    std::string header, records;
};
struct QueryFrame {
    int handle = 0, status = 0;
    std::vector<QueryItemFrame> items;
};
bool ParseQuery(const Frame& f, QueryFrame& out);

} // namespace qvmsg
