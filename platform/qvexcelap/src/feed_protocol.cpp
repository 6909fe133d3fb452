// Parsing and formatting of the feed's frames.
#include "qvexcelap/feed.h"

#include "ipc/unix_socket.h"

#include <charconv>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace qvfeed {
namespace {

// Translates between the feed's tab-separated texts and its structures, and carries them over a
// length-prefixed byte stream. A sender formats a message and wraps it with EncodeFrame; a
// receiver feeds raw bytes to FrameReader, takes whole frames from Next and parses them.
// FeedClient joins these steps on one socket: connect first, then send requests and receive
// messages. Its reader keeps bytes left over between calls to Receive.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t tab = s.find('\t', start);
        if (tab == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, tab - start));
        start = tab + 1;
        // Stops at nine parts, so a frame full of tabs does not build thousands of them. Nine is
        // already a wrong count for every message, so the parsers still refuse it.
        if (parts.size() > 8) return parts;   // more than any frame has
    }
}

bool NameOk(std::string_view name, const char* what, std::string& error) {
    if (name.empty()) {
        error = std::string("empty ") + what;
        return false;
    }
    if (name.size() > kMaxName) {
        error = std::string(what) + " too long";
        return false;
    }
    // Read as unsigned char so that UTF-8 bytes from 0x80 up pass; as signed values they would be
    // negative and count as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            error = std::string("control character in ") + what;
            return false;
        }
    }
    return true;
}

} // namespace

// On failure only `error` is set and `out` stays untouched, because its fields are filled after
// the last check.
bool ParseRequest(std::string_view frame, Request& out, std::string& error) {
    if (frame.size() > kMaxFrame) {
        error = "message too long";
        return false;
    }
    auto parts = Split(frame);
    // Split returns at least one part, even for an empty frame, so parts[0] exists; an empty frame
    // gives an empty verb.
    const std::string_view verb = parts[0];
    if (verb == "PING") {
        if (parts.size() != 1) {
            error = "PING takes no arguments";
            return false;
        }
        out = Request{};
        return true;
    }
    if (verb == "EVENTS") {
        if (parts.size() != 1) {
            error = "EVENTS takes no arguments";
            return false;
        }
        out = Request{};
        out.verb = Verb::Events;
        return true;
    }
    Verb v;
    if (verb == "ADVISE") v = Verb::Advise;
    else if (verb == "UNADVISE") v = Verb::Unadvise;
    else if (verb == "REQUEST") v = Verb::Request;
    else {
        error = verb.empty() ? "empty message" : "unknown command";
        return false;
    }
    if (parts.size() != 3) {
        error = "expected a topic and an item";
        return false;
    }
    if (!NameOk(parts[1], "topic", error) || !NameOk(parts[2], "item", error)) return false;
    int field = 0;
    const char* b = parts[2].data();
    const char* e = b + parts[2].size();
    // from_chars takes neither blanks nor a plus sign, and ptr must reach the end, so " 48" and
    // "48x" are refused. A number too large for int sets ec.
    auto [ptr, ec] = std::from_chars(b, e, field);
    if (ec != std::errc() || ptr != e || field < 1 || field > 1023) {
        error = "item is not a field number";
        return false;
    }
    out.verb = v;
    out.topic.assign(parts[1]);
    out.item.assign(parts[2]);
    out.field = field;
    return true;
}

bool ParseMessage(std::string_view frame, Message& out) {
    auto parts = Split(frame);
    // Clears values of an earlier message, since each kind fills only some of the fields. After a
    // failure `out` still holds the kind that was read.
    out = Message{};
    out.kind.assign(parts[0]);
    if (out.kind == "DATA" && parts.size() == 4) {
        out.topic.assign(parts[1]);
        out.item.assign(parts[2]);
        out.value.assign(parts[3]);
        return true;
    }
    if (out.kind == "OK" && parts.size() == 4) {
        // The parts of an OK come in another order: "OK\tADVISE\t2330.TW\t48" puts ADVISE in
        // value, then the topic and the item.
        out.value.assign(parts[1]);
        out.topic.assign(parts[2]);
        out.item.assign(parts[3]);
        return true;
    }
    if (out.kind == "EVENT" && parts.size() == 3) {
        out.item.assign(parts[1]);
        out.value.assign(parts[2]);
        return true;
    }
    if (out.kind == "ERROR" && parts.size() == 2) {
        out.value.assign(parts[1]);
        return true;
    }
    return out.kind == "PONG" && parts.size() == 1;
}

std::string FormatRequest(const Request& r) {
    switch (r.verb) {
    case Verb::Advise: return "ADVISE\t" + r.topic + "\t" + r.item;
    case Verb::Unadvise: return "UNADVISE\t" + r.topic + "\t" + r.item;
    case Verb::Request: return "REQUEST\t" + r.topic + "\t" + r.item;
    case Verb::Events: return "EVENTS";
    case Verb::Ping: break;
    }
    return "PING";
}

std::string FormatData(std::string_view topic, std::string_view item, std::string_view value) {
    std::string s = "DATA\t";
    s.append(topic).append("\t").append(item).append("\t");
    // A tab inside the value would add a fifth part, and ParseMessage would refuse the frame.
    for (char c : value) s.push_back(c == '\t' || c == '\n' ? ' ' : c);
    return s;
}

std::string FormatEvent(int kind, std::string_view text) {
    std::string s = "EVENT\t" + std::to_string(kind) + "\t";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        s.push_back(u < 0x20 || u == 0x7f ? ' ' : c);
    }
    return s;
}

std::string FormatError(std::string_view text) {
    return "ERROR\t" + std::string(text);
}

FrameReader::Result FrameReader::Next(std::string& frame) {
    // Once a length is invalid, the start of the next frame is unknown, so the failure stays until
    // the reader is replaced.
    if (failed_) return Result::TooLong;
    if (buf_.size() - pos_ < 4) return Result::NeedMore;
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.data() + pos_);
    // Built byte by byte, so the host's byte order does not matter: 2C 01 00 00 gives 44 + 1 * 256
    // = 300.
    const uint32_t len = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // Tested before the body is awaited, so an excessive length does not make the reader collect
    // that much data. Exactly 4096 is accepted; a length of 0 gives an empty frame.
    if (len > kMaxFrame) {
        failed_ = true;
        return Result::TooLong;
    }
    // pos_ is not moved, so the header is read again when more bytes have come.
    if (buf_.size() - pos_ - 4 < len) return Result::NeedMore;
    frame.assign(buf_, pos_ + 4, len);
    pos_ += 4 + len;
    if (pos_ == buf_.size()) {
        buf_.clear();
        pos_ = 0;
    } else if (pos_ > 65536) {
        // Erasing moves the remaining bytes to the front. Doing it only after more than 64 KiB
        // have been consumed avoids a move per frame, yet keeps the buffer from growing with old
        // data.
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    return Result::Frame;
}

std::string EncodeFrame(std::string_view payload) {
    std::string out(4, '\0');
    const auto n = static_cast<uint32_t>(payload.size());
    out[0] = static_cast<char>(n & 0xff);
    out[1] = static_cast<char>((n >> 8) & 0xff);
    out[2] = static_cast<char>((n >> 16) & 0xff);
    out[3] = static_cast<char>((n >> 24) & 0xff);
    out.append(payload);
    return out;
}

std::string FeedSocketPath(std::string_view kind, std::string_view appId) {
    return win32::ipc::sock::SocketPath(std::string(kind), appId);
}

bool FeedPeerAllowed(uint32_t peerUid) {
    return win32::ipc::sock::PeerUidAllowed(static_cast<uid_t>(peerUid));
}

// ---- client ----------------------------------------------------------------------------------

FeedClient::~FeedClient() { Close(); }

void FeedClient::Close() {
    if (fd_ >= 0) win32::ipc::sock::Close(fd_);
    fd_ = -1;
    // A new reader drops a half-received frame and a failed state, which would otherwise spoil the
    // next connection.
    reader_ = FrameReader{};
}

bool FeedClient::Connect(std::string_view kind, std::string_view appId) {
    const std::string path = FeedSocketPath(kind, appId);
    if (path.empty()) {
        error_ = "no runtime folder";
        return false;
    }
    return ConnectPath(path);
}

bool FeedClient::ConnectPath(const std::string& path) {
    // Ends an earlier connection first, so a client can be reconnected without leaking its socket.
    Close();
    fd_ = win32::ipc::sock::Connect(path);
    if (fd_ < 0) {
        error_ = std::string("cannot connect to the feed: ") + std::strerror(errno);
        return false;
    }
    std::string why;
    // Runs before anything is sent or read, so a refused peer sees no request.
    if (!win32::ipc::sock::CheckPeer(fd_, &why)) {
        error_ = "feed refused: " + why;
        Close();
        return false;
    }
    return true;
}

bool FeedClient::Send(const Request& r) {
    return SendRaw(EncodeFrame(FormatRequest(r)));
}

bool FeedClient::SendRaw(std::string_view bytes) {
    if (fd_ < 0) {
        error_ = "not connected";
        return false;
    }
    if (!win32::ipc::sock::SendAll(fd_, bytes.data(), bytes.size(), 5000)) {
        error_ = std::string("send failed: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool FeedClient::Receive(Message& out, int timeoutMs) {
    if (fd_ < 0) return false;
    // One deadline for the whole call: bytes that trickle in without completing a frame do not
    // extend the wait.
    const int64_t deadline = win32::ipc::sock::NowMs() + timeoutMs;
    for (;;) {
        std::string frame;
        // Buffered frames come first, since one read can bring several; with a time-out of 0 a
        // frame already received is still returned.
        switch (reader_.Next(frame)) {
        case FrameReader::Result::Frame:
            if (ParseMessage(frame, out)) return true;
            // Next has already consumed the bad frame, so another call goes on with the one after
            // it.
            error_ = "malformed message from the feed";
            return false;
        case FrameReader::Result::TooLong:
            error_ = "over-long message from the feed";
            return false;
        case FrameReader::Result::NeedMore: break;
        }
        const int left = win32::ipc::sock::Remaining(deadline);
        if (left <= 0 || !win32::ipc::sock::WaitReadable(fd_, left)) {
            error_ = "no message";
            return false;
        }
        char buf[4096];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n == 0) {
            error_ = "the feed closed the connection";
            return false;
        }
        if (n < 0) {
            // Nothing was read but the connection still stands; the loop goes round and waits for
            // what is left of the time.
            if (errno == EAGAIN || errno == EINTR) continue;
            error_ = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        reader_.Feed(buf, static_cast<size_t>(n));
    }
}

} // namespace qvfeed
