/*
 * Turns messages into length-prefixed byte frames and back, and carries them over non-blocking TCP
 * sockets. An outgoing frame goes through EncodeFrame into a send loop. Incoming bytes collect in
 * the link's buffer until DecodeFrame can take a complete frame from the front, so one read may
 * yield part of a frame or several. A Link owns one descriptor and its buffer, while a Listener
 * hands accepted descriptors to its caller. Nothing here locks, so threads that share a link must
 * take turns around a whole exchange.
 */
#include "qvnotice/msgwire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvmsg {

namespace {

// Writes the low byte first whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                 static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.append(b, 4);
}

std::uint32_t GetU32(const char* p) {
    // Reading through unsigned char keeps a byte such as 0x80 from being sign-extended and setting
    // the higher bits of the result.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
           (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

void SetError(std::string* error, const char* text) {
    if (error)
        *error = text;
}

// True means that the descriptor has something to report, which can also be an error or a hang-up;
// the caller's next socket call tells which. A timeout and a failed poll both give false.
bool WaitFd(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR)
            continue;
        return rc > 0;
    }
}

} // namespace

const std::string& Frame::Field(std::size_t i) const {
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

int Frame::IntField(std::size_t i, int fallback) const {
    int v = 0;
    return ParseInt(Field(i), v) ? v : fallback;
}

std::string EncodeFrame(const Frame& frame) {
    // The frame length counts the operation byte and, for each field, its four-byte length and its
    // bytes, but not the leading four bytes. Operation H with the one field "TDS" has length 1 + 4
    // + 3 = 8 and takes 12 bytes on the wire.
    std::size_t size = 1;
    for (const auto& f : frame.fields)
        size += 4 + f.size();
    std::string out;
    out.reserve(4 + size);
    PutU32(out, static_cast<std::uint32_t>(size));
    out.push_back(frame.op);
    for (const auto& f : frame.fields) {
        PutU32(out, static_cast<std::uint32_t>(f.size()));
        out.append(f);
    }
    return out;
}

std::string EncodeFrame(char op, const std::vector<std::string>& fields) {
    Frame f;
    f.op = op;
    f.fields = fields;
    return EncodeFrame(f);
}

// Only a complete, well-formed frame changes the caller's frame and sets consumed. NeedMore and
// Bad leave the frame as it was and consumed at 0.
Decode DecodeFrame(std::string_view data, Frame& frame, std::size_t& consumed, std::string* error,
                   std::size_t maxFrame) {
    consumed = 0;
    if (data.size() < 4)
        return Decode::NeedMore;
    std::uint32_t size = GetU32(data.data());
    // The length is checked before waiting for the body, so an impossible one fails at once
    // instead of asking for bytes without end. It must be at least 1 for the operation byte, and
    // maxFrame can only lower the built-in limit.
    if (size == 0 || size > kMaxFrame || size > maxFrame) {
        SetError(error, "frame length out of range");
        return Decode::Bad;
    }
    if (data.size() - 4 < size)
        return Decode::NeedMore;
    std::string_view body = data.substr(4, size);
    Frame out;
    out.op = body[0];
    std::size_t pos = 1;
    while (pos < body.size()) {
        if (body.size() - pos < 4) {
            SetError(error, "field length cut short");
            return Decode::Bad;
        }
        std::uint32_t len = GetU32(body.data() + pos);
        pos += 4;
        // Comparing with the bytes left, rather than adding len to pos, keeps a huge length from
        // wrapping round.
        if (len > body.size() - pos) {
            SetError(error, "field longer than its frame");
            return Decode::Bad;
        }
        if (out.fields.size() >= kMaxFields) {
            SetError(error, "too many fields");
            return Decode::Bad;
        }
        out.fields.emplace_back(body.substr(pos, len));
        pos += len;
    }
    frame = std::move(out);
    consumed = 4 + size;
    return Decode::Ok;
}

bool ParseInt(std::string_view text, int& value) {
    if (text.empty())
        return false;
    const char* b = text.data();
    const char* e = b + text.size();
    if (*b == '+')
        ++b;
    auto r = std::from_chars(b, e, value);
    // The whole text has to be the number: "12" and "+12" pass, while "12a", "+" and a value too
    // large for int fail.
    return r.ec == std::errc() && r.ptr == e && b != e;
}

Link::~Link() { Close(); }

bool Link::Connect(const std::string& host, int port, int timeoutMs, std::string* error) {
    Close();
    if (port <= 0 || port > 65535) {
        SetError(error, "port out of range");
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string h = host.empty() || host == "localhost" ? std::string("127.0.0.1") : host;
    if (::inet_pton(AF_INET, h.c_str(), &addr.sin_addr) != 1) {
        SetError(error, "not a numeric address");
        return false;
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        SetError(error, "no socket");
        return false;
    }
    int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The socket is non-blocking, so connect normally returns at once and poll supplies the time
    // limit. Becoming writable can also mean failure, hence the look at SO_ERROR afterwards.
    if (rc != 0 && errno == EINPROGRESS) {
        if (!WaitFd(fd, POLLOUT, timeoutMs)) {
            ::close(fd);
            SetError(error, "connection timed out");
            return false;
        }
        int soerr = 0;
        socklen_t len = sizeof soerr;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
        rc = soerr == 0 ? 0 : -1;
    }
    if (rc != 0) {
        ::close(fd);
        SetError(error, "connection refused");
        return false;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fd_ = fd;
    in_.clear();
    return true;
}

// A false result may come after part of the bytes went out. The peer is then left inside a frame,
// so the link has to be closed rather than used for another one.
bool Link::SendBytes(std::string_view bytes) {
    if (fd_ < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFd(fd_, POLLOUT, 10000))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool Link::Send(const Frame& frame) {
    std::string bytes = EncodeFrame(frame);
    bool ok = SendBytes(bytes);
    ::explicit_bzero(bytes.data(), bytes.size());  // frames may carry a password
    return ok;
}

// Buffered bytes are tried before the socket, so a frame that arrived together with the previous
// one is returned without waiting. The timeout applies to each wait for more bytes, not to the
// whole frame. Bad bytes stay in the buffer, and the link must be closed before it can be of use
// again.
bool Link::Read(Frame& frame, int timeoutMs, std::string* error, bool* timedOut) {
    if (timedOut)
        *timedOut = false;
    if (fd_ < 0) {
        SetError(error, "not connected");
        return false;
    }
    for (;;) {
        std::size_t used = 0;
        std::string why;
        Decode d = DecodeFrame(in_, frame, used, &why);
        if (d == Decode::Ok) {
            in_.erase(0, used);
            return true;
        }
        if (d == Decode::Bad) {
            SetError(error, why.c_str());
            return false;
        }
        if (!WaitFd(fd_, POLLIN, timeoutMs)) {
            if (timedOut)
                *timedOut = true;
            SetError(error, "no answer in time");
            return false;
        }
        char buf[16384];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n > 0) {
            in_.append(buf, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        SetError(error, in_.empty() ? "connection closed" : "connection closed in the middle of a frame");
        return false;
    }
}

void Link::Shutdown() {
    // The descriptor stays open and fd_ keeps its value, so a thread waiting in Read wakes up and
    // sees the connection closed, while the number cannot yet be reused for another socket.
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void Link::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    in_.clear();
}

void Link::TakeFrom(Link& other) {
    Close();
    fd_ = other.fd_;
    // The buffer moves with the descriptor because it may already hold the start of the next
    // frame.
    in_ = std::move(other.in_);
    other.fd_ = -1;
    other.in_.clear();
}

Listener::~Listener() { Close(); }

bool Listener::Listen(int port, std::string* error, int backlog) {
    Close();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        SetError(error, "no socket");
        return false;
    }
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        SetError(error, "cannot listen on the port");
        return false;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    fd_ = fd;
    return true;
}

// Returns a non-blocking descriptor that the caller must close, or -1 when not listening, on
// timeout or when accept fails.
int Listener::Accept(int timeoutMs) {
    if (fd_ < 0 || !WaitFd(fd_, POLLIN, timeoutMs))
        return -1;
    int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

void Listener::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace qvmsg
