// TCP helpers of the session protocol.
#include "qvs/netio.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvs::net {

// Opens TCP connections and moves whole protocol messages over them. A caller splits an address
// text, passes host and port to Connect, and uses the returned descriptor with SendMessage and
// ReadMessage until Close. Sending runs through wire::Encode and SendAll; reading takes a frame
// header and then its payload through ReadExact and hands the payload to wire::DecodePayload. The
// functions share no state but the descriptor, which the caller owns.
bool SplitHostPort(const std::string& text, int defaultPort, std::string* host, int* port) {
    std::string h = text;
    int p = defaultPort;
    auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        h = text.substr(0, colon);
        std::string ps = text.substr(colon + 1);
        // Five digits at most keep atoi from overflowing. "host:" and "host:+80" fail here, while
        // "host:70000" passes and fails the range check below.
        if (ps.empty() || ps.size() > 5 || ps.find_first_not_of("0123456789") != std::string::npos)
            return false;
        p = std::atoi(ps.c_str());
    }
    if (h.empty() || p < 1 || p > 65535)
        return false;
    *host = h;
    *port = p;
    return true;
}

int Connect(const std::string& host, int port, int timeoutMs, std::string* error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* res = nullptr;
    std::string service = std::to_string(port);
    // AF_INET in the hints limits the list to IPv4 addresses, and just its first entry is tried
    // below.
    if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &res); rc != 0 || !res) {
        if (error)
            *error = "unknown host " + host;
        return -1;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        freeaddrinfo(res);
        if (error)
            *error = std::strerror(errno);
        return -1;
    }
    int rc = connect(fd, res->ai_addr, res->ai_addrlen);
    freeaddrinfo(res);
    // The socket is non-blocking, so an attempt still under way shows as EINPROGRESS and poll can
    // bound the wait by timeoutMs.
    if (rc != 0 && errno == EINPROGRESS) {
        pollfd pfd{fd, POLLOUT, 0};
        rc = poll(&pfd, 1, timeoutMs);
        if (rc == 1) {
            int soerr = 0;
            socklen_t len = sizeof soerr;
            // The socket turns writable when the attempt ends either way, so SO_ERROR tells
            // success from failure. Its code goes into errno for the message below.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
            rc = soerr ? -1 : 0;
            errno = soerr;
        } else {
            int e = rc == 0 ? ETIMEDOUT : errno;
            rc = -1;
            errno = e;
        }
    }
    if (rc != 0) {
        // The text is built before close, which may change errno.
        if (error)
            *error = "cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    // Back to blocking mode: SendAll would take EAGAIN on a full send buffer for a failure.
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of
        // SIGPIPE. send may accept only part of the bytes, hence the loop over done.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SendMessage(int fd, const wire::Message& m) {
    std::string frame = wire::Encode(m);
    // Encode gives an empty string for a message beyond its limits; a valid frame is never empty,
    // so nothing is sent in that case.
    return !frame.empty() && SendAll(fd, frame);
}

namespace {

// Reads exactly `size` bytes; 1 done, 0 closed before any byte, -1 timeout
// before any byte, -2 closed or timed out in the middle, -3 error.
int ReadExact(int fd, char* buf, std::size_t size, int timeoutMs) {
    std::size_t got = 0;
    while (got < size) {
        pollfd pfd{fd, POLLIN, 0};
        // The wait starts afresh with each round, so timeoutMs bounds the gap between arrivals,
        // not the whole read.
        int rc = poll(&pfd, 1, timeoutMs);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc == 0)
            return got ? -2 : -1;
        if (rc < 0)
            return -3;
        ssize_t n = recv(fd, buf + got, size - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return got ? -2 : 0;
        if (n < 0)
            return got ? -2 : 0;
        got += static_cast<std::size_t>(n);
    }
    return 1;
}

} // namespace

ReadResult ReadMessage(int fd, int timeoutMs, wire::Message* out, std::string* error) {
    char header[wire::kHeaderSize];
    int rc = ReadExact(fd, header, sizeof header, timeoutMs);
    if (rc == 0 || rc == -3) {
        if (error)
            *error = "connection closed";
        return ReadResult::Closed;
    }
    // No byte has been consumed at this point, so the stream still stands at a frame boundary and
    // the caller can read again.
    if (rc == -1) {
        if (error)
            *error = "no answer in time";
        return ReadResult::Timeout;
    }
    if (rc == -2) {
        if (error)
            *error = "message truncated";
        return ReadResult::Bad;
    }
    std::string err;
    long long size = wire::FrameSize(std::string_view(header, sizeof header), &err);
    // A length above the limit is refused here, before the payload buffer of that size is
    // allocated.
    if (size < 0) {
        if (error)
            *error = err;
        return ReadResult::Bad;
    }
    // A header alone says how much follows; FrameSize gave 0 as the payload is missing.
    std::uint32_t len = std::uint32_t(static_cast<unsigned char>(header[0])) |
                        std::uint32_t(static_cast<unsigned char>(header[1])) << 8 |
                        std::uint32_t(static_cast<unsigned char>(header[2])) << 16 |
                        std::uint32_t(static_cast<unsigned char>(header[3])) << 24;
    std::string payload(len, '\0');
    if (len) {
        // A negative timeout lets poll wait for a header without limit; once one has arrived, the
        // payload must follow with gaps under 10 seconds.
        rc = ReadExact(fd, payload.data(), len, timeoutMs < 0 ? 10000 : timeoutMs);
        // Closed or timed out before the first payload byte still means a broken message, as its
        // header is already consumed.
        if (rc != 1) {
            if (error)
                *error = "message truncated";
            return ReadResult::Bad;
        }
    }
    auto m = wire::DecodePayload(payload, &err);
    if (!m) {
        if (error)
            *error = "malformed message: " + err;
        return ReadResult::Bad;
    }
    *out = std::move(*m);
    return ReadResult::Ok;
}

// Ends traffic both ways but keeps the descriptor number reserved, so Close is still needed
// afterwards.
void Shutdown(int fd) {
    if (fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

void Close(int fd) {
    if (fd >= 0)
        close(fd);
}

} // namespace qvs::net
