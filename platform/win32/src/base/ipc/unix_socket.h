#pragma once
// Unix-domain stream sockets in the user's runtime folder, shared by named
// pipes and cross-process windows.
//
// Every socket lives in win32::kernel::RuntimeFolder() (mode 0700, owned by
// this user). Both ends also check the other side's user id (SO_PEERCRED) and
// refuse a peer of another user: the folder's mode is the first fence, the
// check the second.
//
// All waits take a time-out in milliseconds; kForever waits without one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace win32::ipc::sock {

constexpr int kForever = -1;

// The socket path for an object name in the runtime folder: "<dir>/<prefix>-<name>.sock"
// with the name escaped to safe characters (and replaced by a hash when the
// path would not fit a socket address). Empty when there is no runtime folder.
std::string SocketPath(const std::string& prefix, std::string_view name);
// The longest socket path the system accepts (sun_path without the zero).
size_t MaxSocketPath();

// Whether a peer with user id `peerUid` may talk to this process.
bool PeerUidAllowed(uid_t peerUid);
// Reads the peer's credentials of a connected socket and checks its user id.
// False (and *why set) when they cannot be read or belong to another user.
bool CheckPeer(int fd, std::string* why = nullptr, pid_t* peerPid = nullptr);

// Binds and listens on `path`. A socket file left by a process that has ended
// (nothing accepts on it) is replaced; a live one makes the call fail with
// EADDRINUSE. The check and the bind are ordered between processes by a lock
// file beside the socket. Returns the listening descriptor (non-blocking,
// close-on-exec) or -1 with errno set.
int Listen(const std::string& path, int backlog = 64);

// Accepts one connection (non-blocking, close-on-exec); -1 with errno set.
int Accept(int listenFd);

// Connects to `path`; -1 with errno set (ENOENT: no such socket,
// ECONNREFUSED: nobody accepts on it). The descriptor is non-blocking.
int Connect(const std::string& path);

// Waits until `fd` is readable (or writable); false on time-out or error.
bool WaitReadable(int fd, int timeoutMs);
bool WaitWritable(int fd, int timeoutMs);

// Sends all of `data`, waiting while the socket buffer is full. False with
// errno set on error (EPIPE when the peer has gone) or ETIMEDOUT.
bool SendAll(int fd, const void* data, size_t size, int timeoutMs = kForever);
// Receives exactly `size` bytes. False with errno set: 0 when the peer closed
// first, ETIMEDOUT on time-out.
bool RecvAll(int fd, void* data, size_t size, int timeoutMs = kForever);

// Length-prefixed frames: a 32-bit little-endian length, then the bytes.
bool SendFrame(int fd, std::string_view payload, int timeoutMs = kForever);
// Receives one frame of at most `maxSize` bytes.
bool RecvFrame(int fd, std::string& payload, size_t maxSize, int timeoutMs = kForever);

// Closes a descriptor, ignoring EINTR.
void Close(int fd);

// Milliseconds left until `deadline` (steady clock, ms since an arbitrary
// point as given by NowMs), kForever for no deadline.
int64_t NowMs();
int Remaining(int64_t deadlineMs);

// A small binary writer and reader for requests and answers.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v);
    void U64(uint64_t v);
    void Str(std::string_view s);   // u32 length, then bytes
    const std::string& Data() const { return out_; }
private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool U8(uint8_t& v);
    bool U32(uint32_t& v);
    bool U64(uint64_t& v);
    bool Str(std::string& s);
    bool Done() const { return pos_ == in_.size(); }
private:
    std::string_view in_;
    size_t pos_ = 0;
};

} // namespace win32::ipc::sock
