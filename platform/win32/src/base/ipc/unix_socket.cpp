// Unix-domain sockets in the runtime folder: paths, listening with stale-file
// recovery, peer checks, and sends and receives with time-outs.
#include "base/ipc/unix_socket.h"

#include "base/kernel.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace win32::ipc::sock {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() > MaxSocketPath()) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool WaitFor(int fd, short events, int timeoutMs) {
    int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
        pollfd p{fd, events, 0};
        int left = Remaining(deadline);
        int r = ::poll(&p, 1, left);
        if (r > 0)
            return true;
        if (r == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

} // namespace

size_t MaxSocketPath() { return sizeof(sockaddr_un{}.sun_path) - 1; }

std::string SocketPath(const std::string& prefix, std::string_view name) {
    std::string dir = win32::kernel::RuntimeFolder();
    if (dir.empty())
        return std::string();
    static const char* hex = "0123456789ABCDEF";
    std::string file = prefix + "-";
    for (unsigned char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += hex[c >> 4];
            file += hex[c & 15];
        }
    }
    file += ".sock";
    std::string path = dir + "/" + file;
    if (path.size() > MaxSocketPath()) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : name)
            h = (h ^ c) * 1099511628211ull;
        char buf[40];
        std::snprintf(buf, sizeof buf, "-#%016llx.sock", static_cast<unsigned long long>(h));
        path = dir + "/" + prefix + buf;
    }
    return path;
}

bool PeerUidAllowed(uid_t peerUid) { return peerUid == ::getuid(); }

bool CheckPeer(int fd, std::string* why, pid_t* peerPid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
        if (why)
            *why = std::string("peer credentials unavailable: ") + std::strerror(errno);
        return false;
    }
    if (!PeerUidAllowed(cred.uid)) {
        if (why)
            *why = "peer belongs to user " + std::to_string(cred.uid);
        return false;
    }
    if (peerPid)
        *peerPid = cred.pid;
    return true;
}

int Listen(const std::string& path, int backlog) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    // The guard orders the stale check and the bind of processes that listen
    // on the same name at the same moment.
    std::string guardPath = path.substr(0, path.size() - 5) + ".guard";
    int guard = ::open(guardPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (guard < 0)
        return -1;
    while (::flock(guard, LOCK_EX) != 0 && errno == EINTR) {}
    int result = -1;
    int err = 0;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        err = errno;
    } else {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISSOCK(st.st_mode)) {
                err = EEXIST;
            } else {
                int probe = Connect(path);
                if (probe >= 0) {
                    Close(probe);
                    err = EADDRINUSE;
                } else {
                    ::unlink(path.c_str());   // nobody accepts there: left by an ended process
                }
            }
        }
        if (err == 0) {
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
                err = errno;
            } else {
                ::chmod(path.c_str(), 0600);
                result = fd;
            }
        }
        if (result < 0)
            Close(fd);
    }
    ::flock(guard, LOCK_UN);
    Close(guard);
    if (result < 0)
        errno = err;
    return result;
}

int Accept(int listenFd) {
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

int Connect(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Local connects complete at once (or fail with ECONNREFUSED / EAGAIN when
    // the backlog is full); they are made blocking and switched afterwards.
    int r;
    do {
        r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        int err = errno;
        Close(fd);
        errno = err;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    return fd;
}

bool WaitReadable(int fd, int timeoutMs) { return WaitFor(fd, POLLIN, timeoutMs); }
bool WaitWritable(int fd, int timeoutMs) { return WaitFor(fd, POLLOUT, timeoutMs); }

bool SendAll(int fd, const void* data, size_t size, int timeoutMs) {
    int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable(fd, Remaining(deadline)))
                return false;
            if (deadline >= 0 && NowMs() >= deadline) {
                errno = ETIMEDOUT;
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

bool RecvAll(int fd, void* data, size_t size, int timeoutMs) {
    int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    char* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::recv(fd, p, size, 0);
        if (n > 0) {
            p += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n == 0) {
            errno = 0;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitReadable(fd, Remaining(deadline)))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool SendFrame(int fd, std::string_view payload, int timeoutMs) {
    std::string buf;
    buf.reserve(4 + payload.size());
    uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        buf.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    buf.append(payload);
    return SendAll(fd, buf.data(), buf.size(), timeoutMs);
}

bool RecvFrame(int fd, std::string& payload, size_t maxSize, int timeoutMs) {
    int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    unsigned char head[4];
    if (!RecvAll(fd, head, 4, Remaining(deadline)))
        return false;
    uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
    if (n > maxSize) {
        errno = EMSGSIZE;
        return false;
    }
    payload.resize(n);
    return n == 0 || RecvAll(fd, payload.data(), n, Remaining(deadline));
}

void Close(int fd) {
    if (fd >= 0)
        ::close(fd);
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int Remaining(int64_t deadlineMs) {
    if (deadlineMs < 0)
        return kForever;
    int64_t left = deadlineMs - NowMs();
    if (left <= 0)
        return 0;
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
}

void Writer::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Writer::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Writer::Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    out_.append(s);
}

bool Reader::U8(uint8_t& v) {
    if (pos_ + 1 > in_.size())
        return false;
    v = static_cast<uint8_t>(in_[pos_++]);
    return true;
}

bool Reader::U32(uint32_t& v) {
    if (pos_ + 4 > in_.size())
        return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
}

bool Reader::U64(uint64_t& v) {
    if (pos_ + 8 > in_.size())
        return false;
    v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return true;
}

bool Reader::Str(std::string& s) {
    uint32_t n;
    if (!U32(n) || pos_ + n > in_.size())
        return false;
    s.assign(in_.substr(pos_, n));
    pos_ += n;
    return true;
}

} // namespace win32::ipc::sock
