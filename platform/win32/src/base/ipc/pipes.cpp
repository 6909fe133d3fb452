// Named pipes over Unix-domain stream sockets.
//
// One listening socket per pipe name and process ("pipe-<name>.sock" in the
// runtime folder), served by an acceptor thread that hands each connection to
// a free instance. The client opens with a one-byte request: 'C' + the access
// it wants (connect) or 'P' (is an instance free? for WaitNamedPipe); the
// acceptor answers with a status byte ('O' ok, 'B' busy, 'A' access denied),
// the pipe type, the server's access bits and its default time-out.
//
// Data travels in frames: a 32-bit little-endian header (bit 31 marks a
// control frame, the rest is the length) and the bytes. Each WriteFile is one
// frame, so message boundaries survive; a control frame of length 0 tells the
// client that the server disconnected it.
#include "win32/pipe.h"

#include "base/ipc/pipe_io.h"
#include "base/ipc/unix_socket.h"
#include "base/kernel.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sock = win32::ipc::sock;
using win32::kernel::Kind;
using win32::kernel::Object;

namespace {

// A length never reaches this bit, since kMaxMessage lies far below it: a 300-byte message is
// headed 2C 01 00 00, the empty control frame 00 00 00 80.
constexpr uint32_t kControlBit = 0x80000000u;
// Write refuses anything longer and TakeFrames drops a line that announces more, so both ends of a
// pipe must be built with the same value.
constexpr uint32_t kMaxMessage = 64u * 1024 * 1024;
constexpr size_t kReadAhead = 1u << 20;  // whole messages held before the line is left to the sender
constexpr int kSliceMs = 50;             // how often a blocked call looks whether its handle was closed
// Ask grants this time twice, once for sending the request and once for receiving the answer.
constexpr int kHandshakeMs = 5000;

BOOL Fail(DWORD err) {
    SetLastError(err);
    return FALSE;
}

HANDLE FailHandle(DWORD err) {
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
}

// "\\.\pipe\Name" -> "name" (lower-cased ASCII). Empty when not a local pipe name.
std::string PipeKey(LPCSTR name, bool* remote = nullptr) {
    if (remote)
        *remote = false;
    if (!name)
        return std::string();
    std::string s(name);
    // Forward slashes count as backslashes from here on: "//./PIPE/Foo" goes on as "\\.\PIPE\Foo"
    // and ends as the key "foo". Callers that refuse a backslash in the key thereby refuse a slash
    // too.
    for (char& c : s)
        if (c == '/')
            c = '\\';
    if (s.size() < 3 || s[0] != '\\' || s[1] != '\\')
        return std::string();
    size_t hostEnd = s.find('\\', 2);
    if (hostEnd == std::string::npos)
        return std::string();
    std::string host = s.substr(2, hostEnd - 2);
    std::string rest = s.substr(hostEnd + 1);
    std::string lower;
    for (char c : rest)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.compare(0, 5, "pipe\\") != 0)
        return std::string();
    std::string key = lower.substr(5);
    // Reached only after the "pipe\" part has matched, so "\\srv\share\f" is not reported as
    // remote, while "\\srv\pipe\x" is. Both give an empty key, and `remote` is what tells them
    // apart.
    if (host != ".") {
        if (remote)
            *remote = true;
        return std::string();
    }
    return key;
}

// ---- one connection -----------------------------------------------------------------------

struct Conn {
    // Owns `f` from here on. Pipe objects and blocked calls share the Conn, so closing a handle
    // only shuts the socket down. The descriptor itself goes with the last user, and its number
    // cannot be reused under a thread that still polls it.
    explicit Conn(int f) : fd(f) {}
    ~Conn() { sock::Close(fd); }
    const int fd;
    pid_t peerPid = 0;

    // Read side (rm): complete messages and the frame being received.
    std::mutex rm;
    std::deque<std::string> msgs;
    size_t offset = 0;            // bytes of msgs.front() already read
    // Counting the 4-byte heads lets a run of empty messages reach the limit as well. A partly
    // read message counts in full until PopMessage.
    size_t held = 0;              // bytes of msgs with their frame heads (the read-ahead)
    std::string raw;              // received bytes not yet a whole frame
    bool eof = false;
    bool disconnected = false;    // the server disconnected us

    // Write side (wm)
    std::mutex wm;

    // Takes in what the socket holds now, until kReadAhead bytes of whole
    // messages wait to be read: beyond that the sender waits, as it would on
    // a full pipe. Call with rm held.
    void Pump() {
        char buf[65536];
        // `held` leaves out the unfinished frame in `raw`, and it has to: a 5 MiB message keeps
        // `held` at 0 while it arrives, so reading goes on until it is whole. Only then does
        // `held` pass kReadAhead and stop the loop. If `raw` counted, such a message would never
        // be completed.
        while (!eof && held < kReadAhead) {
            ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                raw.append(buf, static_cast<size_t>(n));
                TakeFrames();
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            // Messages already in msgs can still be read after this, but a frame cut off in `raw`
            // is never delivered.
            eof = true;   // closed (0) or failed
        }
    }

    // Moves the whole frames of `raw` into msgs.
    void TakeFrames() {
        size_t pos = 0;
        // With 05 00 00 00 "hello" 03 00 in `raw`, the first pass yields "hello" and moves pos to
        // 9. The two bytes left are less than a head, so they stay for the next recv.
        while (raw.size() - pos >= 4) {
            const unsigned char* h = reinterpret_cast<const unsigned char*>(raw.data() + pos);
            // The top byte is widened to unsigned before the shift, because a control frame's 0x80
            // shifted by 24 does not fit a signed int.
            uint32_t head = h[0] | (h[1] << 8) | (h[2] << 16) | (static_cast<uint32_t>(h[3]) << 24);
            uint32_t len = head & ~kControlBit;
            if (len > kMaxMessage) {   // not our peer speaking: drop the line
                eof = true;
                // Nothing is left for pos to point into, so it goes back to 0 and the erase below
                // is skipped.
                raw.clear();
                pos = 0;
                ::shutdown(fd, SHUT_RDWR);
                break;
            }
            if (raw.size() - pos - 4 < len)
                break;
            // Control frames never reach msgs. Bytes that one might carry are skipped together
            // with its head.
            if (head & kControlBit) {
                disconnected = true;
            } else {
                msgs.emplace_back(raw, pos + 4, len);
                held += 4 + len;
            }
            pos += 4 + len;
        }
        if (pos)
            raw.erase(0, pos);
    }

    // Drops the first message (read to its end).
    void PopMessage() {
        held -= 4 + msgs.front().size();
        msgs.pop_front();
        offset = 0;
    }

    size_t Buffered() const {
        size_t n = 0;
        for (const auto& m : msgs)
            n += m.size();
        // offset belongs to the front message alone, and PopMessage sets it to 0, so with no
        // messages this is 0 - 0 and cannot wrap around.
        return n - offset;
    }

    // Sends one frame, waiting while the other end does not read. `stillOpen`
    // is asked now and then; when it says no the send stops (ECANCELED).
    bool SendFrame(uint32_t head, const void* data, size_t size, const std::function<bool()>& stillOpen) {
        std::string buf;
        buf.reserve(4 + size);
        for (int i = 0; i < 4; ++i)
            buf.push_back(static_cast<char>((head >> (8 * i)) & 0xFF));
        if (size)
            buf.append(static_cast<const char*>(data), size);
        // Held until the whole frame is out, otherwise two writers could mix their bytes and the
        // receiver would take data for a head. Other writers on this connection wait as long as
        // this one does.
        std::lock_guard<std::mutex> lk(wm);
        size_t off = 0;
        while (off < buf.size()) {
            // MSG_NOSIGNAL turns a closed line into EPIPE instead of a SIGPIPE that would end the
            // process. MSG_DONTWAIT moves the waiting into the poll below, so that `stillOpen`
            // gets its turn.
            ssize_t n = ::send(fd, buf.data() + off, buf.size() - off, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                off += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd pf{fd, POLLOUT, 0};
                ::poll(&pf, 1, kSliceMs);
                if (!stillOpen()) {
                    errno = ECANCELED;
                    return false;
                }
                continue;
            }
            if (!stillOpen())
                errno = ECANCELED;   // our own handle went: that, not the line, ended the write
            return false;
        }
        return true;
    }
};

// ---- handles ------------------------------------------------------------------------------

struct Listener;

// What both ends have in common. Direction and type are fixed at creation. The modes and time-outs
// are atomics because SetNamedPipeHandleState and SetPipeTimeouts change them without a lock while
// another thread may be in Read or ConnectNamedPipe.
class PipeObj : public Object {
public:
    PipeObj(bool srv, bool msgType, DWORD readMode, bool nowait, bool r, bool w)
        : Object(Kind::Other), server(srv), messageType(msgType), canRead(r), canWrite(w) {
        this->readMode = readMode;
        this->nowait = nowait;
    }
    const bool server;
    const bool messageType;
    const bool canRead;
    const bool canWrite;
    std::atomic<DWORD> readMode{PIPE_READMODE_BYTE};
    std::atomic<bool> nowait{false};
    std::atomic<DWORD> readTimeout{INFINITE};
    std::atomic<DWORD> connectTimeout{INFINITE};

    // The connection for reading and writing, or null with the error to report.
    virtual std::shared_ptr<Conn> Connection(DWORD& err) = 0;

    bool Waitable() const override { return true; }
    bool NeedsPolling() const override { return true; }
};

// A server instance starts out Listening, Serve makes it Connected, and DisconnectNamedPipe makes
// it Disconnected. It takes no new client until ConnectNamedPipe puts it back to Listening.
enum class State { Listening, Connected, Disconnected };

class ServerPipe : public PipeObj {
public:
    ServerPipe(std::shared_ptr<Listener> l, DWORD readMode, bool nowait, bool r, bool w);
    ~ServerPipe() override;
    std::shared_ptr<Conn> Connection(DWORD& err) override;
    bool Ready(DWORD) override;

    std::shared_ptr<Listener> listener;
    // Guarded by listener->m:
    State state = State::Listening;
    std::shared_ptr<Conn> conn;
    int waiting = 0;              // threads in ConnectNamedPipe
    bool acknowledged = false;    // ConnectNamedPipe has seen the current client
};

class ClientPipe : public PipeObj {
public:
    ClientPipe(std::shared_ptr<Conn> c, bool msgType, bool r, bool w)
        : PipeObj(false, msgType, PIPE_READMODE_BYTE, false, r, w), conn(std::move(c)) {}
    // Shutting down wakes a Read that polls this socket. That call holds its own reference to the
    // Conn, so the descriptor stays valid until it returns.
    ~ClientPipe() override { ::shutdown(conn->fd, SHUT_RDWR); }
    std::shared_ptr<Conn> Connection(DWORD&) override { return conn; }
    bool Ready(DWORD) override {
        std::lock_guard<std::mutex> lk(conn->rm);
        conn->Pump();
        // The end of the line counts as ready, so that a waiter wakes up and learns the error from
        // its next read.
        return !conn->msgs.empty() || conn->eof;
    }
    const std::shared_ptr<Conn> conn;
};

// ---- listeners ----------------------------------------------------------------------------

struct Listener : std::enable_shared_from_this<Listener> {
    std::string key;
    std::string path;
    int fd = -1;
    // Stop writes a byte to wake[1] to get the acceptor out of its endless poll on wake[0].
    int wake[2] = {-1, -1};
    // Identity of the socket file made by this listener, which Stop compares before it deletes
    // anything at `path`.
    dev_t dev = 0;
    ino_t ino = 0;
    // The type, access, instance limit and time-out are set before the thread starts and not
    // changed afterwards, which is why other code may read them without `m`.
    bool messageType = false;
    DWORD access = 0;
    DWORD maxInstances = 1;
    DWORD defaultTimeout = 50;

    std::mutex m;
    std::condition_variable cv;
    // Plain pointers, valid only under `m`: ~ServerPipe takes its own entry out under that lock
    // before the object goes.
    std::vector<ServerPipe*> instances;
    bool stopping = false;
    std::thread thread;

    ~Listener() {
        sock::Close(fd);
        sock::Close(wake[0]);
        sock::Close(wake[1]);
    }

    void Run();
    void Serve(int c);
    void Stop();
};

std::mutex& ListenersMutex() {
    static auto* m = new std::mutex;   // never destroyed: handles close during exit
    return *m;
}

std::map<std::string, std::weak_ptr<Listener>>& Listeners() {
    static auto* table = new std::map<std::string, std::weak_ptr<Listener>>;
    return *table;
}

// The acceptor thread's loop. It polls without a time-out, so `stopping` is looked at only when a
// connection, a signal or the byte written by Stop ends the poll.
void Listener::Run() {
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        int r = ::poll(p, 2, -1);
        if (r < 0 && errno != EINTR)
            break;
        {
            std::lock_guard<std::mutex> lk(m);
            if (stopping)
                break;
        }
        // After an interrupted poll r is -1 and revents means nothing, so r is tested first.
        if (r <= 0 || !(p[0].revents & POLLIN))
            continue;
        int c = sock::Accept(fd);
        if (c >= 0)
            Serve(c);
    }
}

// Handles one connection at a time on the acceptor thread. On each way out `c` is either closed or
// has passed to a Conn.
void Listener::Serve(int c) {
    pid_t peerPid = 0;
    if (!sock::CheckPeer(c, nullptr, &peerPid)) {
        sock::Close(c);
        return;
    }
    unsigned char req[2] = {0, 0};
    // The access byte follows only a 'C', so a probe must not be made to wait for it. `m` is not
    // yet held here, so a slow client does not hold up the pipe calls.
    if (!sock::RecvAll(c, req, 1, 2000) || (req[0] != 'C' && req[0] != 'P') ||
        (req[0] == 'C' && !sock::RecvAll(c, req + 1, 1, 2000))) {
        sock::Close(c);
        return;
    }
    std::lock_guard<std::mutex> lk(m);
    ServerPipe* chosen = nullptr;
    for (ServerPipe* s : instances) {
        if (s->state != State::Listening)
            continue;
        // An instance with a thread in ConnectNamedPipe goes before an idle one, and otherwise the
        // earliest created wins. With waiting counts 0, 1, 2 the second is chosen: it replaces the
        // first, and the third no longer replaces it.
        if (!chosen || (s->waiting > 0 && chosen->waiting == 0))
            chosen = s;
    }
    // Busy is settled before access: a client that wants the wrong direction is told 'B' as long
    // as no instance is free, and 'A' only when one is.
    unsigned char status = chosen ? 'O' : 'B';
    if (req[0] == 'C' && chosen) {
        // The client's access must match what the server offers: a client that
        // reads needs a server that writes, and the other way round.
        bool wantRead = req[1] & 1, wantWrite = req[1] & 2;
        if ((wantRead && !(access & PIPE_ACCESS_OUTBOUND)) || (wantWrite && !(access & PIPE_ACCESS_INBOUND)))
            status = 'A';
    }
    unsigned char reply[8] = {status,
                              static_cast<unsigned char>(messageType ? 1 : 0),
                              static_cast<unsigned char>(access),
                              0,
                              static_cast<unsigned char>(defaultTimeout),
                              static_cast<unsigned char>(defaultTimeout >> 8),
                              static_cast<unsigned char>(defaultTimeout >> 16),
                              static_cast<unsigned char>(defaultTimeout >> 24)};
    bool sent = sock::SendAll(c, reply, sizeof reply, 1000);
    // The instance changes only after the answer has gone out, so a client lost by then leaves it
    // Listening. `m` has been held since the choice, so nobody takes or removes it in between.
    // What the client writes straight after the answer waits in the socket.
    if (req[0] == 'C' && status == 'O' && sent) {
        auto conn = std::make_shared<Conn>(c);
        conn->peerPid = peerPid;
        chosen->conn = std::move(conn);
        chosen->state = State::Connected;
        chosen->acknowledged = false;
        // All instances of the name share one condition variable, so each waiter has to wake and
        // look at its own state; notify_one could reach the wrong one.
        cv.notify_all();
        return;
    }
    sock::Close(c);
}

// The flag is set before the wake byte is written, so the acceptor finds it when its poll returns.
// The caller must not hold `m`: the acceptor needs it to get as far as its exit, and join would
// wait forever.
void Listener::Stop() {
    {
        std::lock_guard<std::mutex> lk(m);
        stopping = true;
    }
    char b = 1;
    (void)!::write(wake[1], &b, 1);
    struct stat st;
    // The path may by now lead to a socket that another listener has made, and that one must stay.
    if (::lstat(path.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino)
        ::unlink(path.c_str());
    if (thread.joinable()) {
        // A thread cannot join itself, so if this runs on the acceptor thread it is let go
        // instead.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

// Finds or starts the listener for `key`. Call with ListenersMutex() held.
std::shared_ptr<Listener> OpenListener(const std::string& key, bool firstInstance, bool messageType, DWORD access,
                                       DWORD maxInstances, DWORD defaultTimeout, DWORD& err) {
    auto& table = Listeners();
    auto it = table.find(key);
    if (it != table.end()) {
        // The table holds weak references: the server instances and the acceptor thread keep a
        // listener alive, and an entry whose listener is gone or stopping is replaced below.
        if (auto l = it->second.lock()) {
            std::lock_guard<std::mutex> lk(l->m);
            if (!l->stopping) {
                // The first creator settles type and access for the name, and later instances must
                // match. Its instance limit and default time-out also stay in force, and values
                // passed later are ignored.
                if (firstInstance || l->messageType != messageType || l->access != access) {
                    err = ERROR_ACCESS_DENIED;
                    return nullptr;
                }
                if (l->instances.size() >= l->maxInstances) {
                    err = ERROR_PIPE_BUSY;
                    return nullptr;
                }
                return l;
            }
        }
        table.erase(it);
    }
    auto l = std::make_shared<Listener>();
    l->key = key;
    l->path = sock::SocketPath("pipe", key);
    l->messageType = messageType;
    l->access = access;
    l->maxInstances = maxInstances;
    l->defaultTimeout = defaultTimeout ? defaultTimeout : 50;
    if (l->path.empty()) {
        err = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    // From here on a plain return is enough to release the descriptors, since ~Listener closes
    // them. The socket file is not covered by that, hence the unlink further down.
    l->fd = sock::Listen(l->path);
    if (l->fd < 0) {
        err = errno == EADDRINUSE || errno == EEXIST ? ERROR_ACCESS_DENIED : win32::ErrorFromErrno(errno);
        return nullptr;
    }
    struct stat st;
    if (::stat(l->path.c_str(), &st) == 0) {
        l->dev = st.st_dev;
        l->ino = st.st_ino;
    }
    if (::pipe2(l->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        // errno is read before unlink can overwrite it.
        err = win32::ErrorFromErrno(errno);
        ::unlink(l->path.c_str());
        return nullptr;
    }
    // The thread carries its own reference, so the listener outlives Run even if everyone else
    // lets go first.
    std::shared_ptr<Listener> self = l;
    l->thread = std::thread([self] { self->Run(); });
    table[key] = l;
    return l;
}

ServerPipe::ServerPipe(std::shared_ptr<Listener> l, DWORD readMode, bool nowait, bool r, bool w)
    : PipeObj(true, l->messageType, readMode, nowait, r, w), listener(std::move(l)) {}

ServerPipe::~ServerPipe() {
    // The lock order is ListenersMutex first, then the listener's `m`, the same as in
    // CreateNamedPipe. Holding the first throughout keeps a new instance from joining a listener
    // that is about to stop.
    std::lock_guard<std::mutex> g(ListenersMutex());
    bool last;
    {
        std::lock_guard<std::mutex> lk(listener->m);
        auto& v = listener->instances;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // A Read or Write blocked on this connection holds its own reference and is woken by the
        // shutdown.
        if (conn)
            ::shutdown(conn->fd, SHUT_RDWR);
        conn.reset();
        last = v.empty();
    }
    if (last) {
        auto& table = Listeners();
        auto it = table.find(listener->key);
        if (it != table.end() && it->second.lock() == listener)
            table.erase(it);
        // `m` has been released by now, as Stop requires. Joining under ListenersMutex does not
        // deadlock, because the acceptor never takes that mutex.
        listener->Stop();
    }
}

std::shared_ptr<Conn> ServerPipe::Connection(DWORD& err) {
    std::lock_guard<std::mutex> lk(listener->m);
    if (state == State::Listening) {
        err = ERROR_PIPE_LISTENING;
        return nullptr;
    }
    if (state == State::Disconnected || !conn) {
        err = ERROR_PIPE_NOT_CONNECTED;
        return nullptr;
    }
    return conn;
}

bool ServerPipe::Ready(DWORD) {
    std::shared_ptr<Conn> c;
    {
        std::lock_guard<std::mutex> lk(listener->m);
        if (state != State::Connected || !conn)
            return false;
        // A client that ConnectNamedPipe has not yet reported makes the handle ready even without
        // data, so a wait on the handle also serves to wait for a client.
        if (!acknowledged)
            return true;
        c = conn;
    }
    // Taken only after listener->m is released, so that receiving data does not hold up the
    // acceptor.
    std::lock_guard<std::mutex> lk(c->rm);
    c->Pump();
    return !c->msgs.empty() || c->eof;
}

std::shared_ptr<PipeObj> LookupPipe(HANDLE h) {
    std::shared_ptr<Object> o = win32::kernel::Lookup(h);
    if (!o || o->kind != Kind::Other)
        return nullptr;
    // Kind::Other does not identify a pipe by itself, so the cast decides. Null is returned
    // without setting an error; that is left to the caller.
    return std::dynamic_pointer_cast<PipeObj>(o);
}

// -1 stands for no deadline. A time-out of 0 gives a deadline of now, and because Read looks for
// data before it waits, such a read still returns what is already there.
int64_t DeadlineFor(DWORD timeoutMs) {
    return timeoutMs == INFINITE ? -1 : sock::NowMs() + timeoutMs;
}

// Blocked calls hold their pipe only weakly while they wait: closing the last
// handle then ends the object, and the call sees that when it wakes. (They
// never look into the handle table while waiting, so a thread still blocked
// when the process exits does not touch the table as it goes.)
using WeakPipe = std::weak_ptr<PipeObj>;

// Waits a slice for `events` on `fd`; false (error set) when the deadline passed.
bool WaitSlice(int fd, short events, int64_t deadline) {
    int left = sock::Remaining(deadline);
    if (deadline >= 0 && left == 0) {
        SetLastError(ERROR_SEM_TIMEOUT);
        return false;
    }
    // With 400 ms left this waits 50, with 30 left it waits 30. The result of the poll does not
    // matter, as the caller looks at the connection again anyway.
    int slice = left < 0 || left > kSliceMs ? kSliceMs : left;
    pollfd pf{fd, events, 0};
    ::poll(&pf, 1, slice);
    return true;
}

struct Reply {
    unsigned char status = 0;
    bool messageType = false;
    DWORD access = 0;
    DWORD defaultTimeout = 50;
};

// Connects to the pipe's socket and asks. -1 with the error set on failure; for
// a probe the descriptor is closed and 0 returned.
int Ask(const std::string& key, char what, DWORD wantAccess, Reply& reply) {
    std::string path = sock::SocketPath("pipe", key);
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return -1;
    }
    int fd = sock::Connect(path);
    if (fd < 0) {
        // Saved at once, before another call can change errno. A missing or dead socket means that
        // no server has the name; EAGAIN means that its queue of connections is full, which is
        // reported as busy.
        int e = errno;
        SetLastError(e == ENOENT || e == ECONNREFUSED || e == ENOTSOCK ? ERROR_FILE_NOT_FOUND
                     : e == EAGAIN                                       ? ERROR_PIPE_BUSY
                                                                         : win32::ErrorFromErrno(e));
        return -1;
    }
    if (!sock::CheckPeer(fd)) {
        sock::Close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    unsigned char req[2] = {static_cast<unsigned char>(what), static_cast<unsigned char>(wantAccess)};
    unsigned char buf[8];
    // A probe sends one byte only, since Serve reads the access byte just for 'C'.
    if (!sock::SendAll(fd, req, what == 'C' ? 2 : 1, kHandshakeMs) || !sock::RecvAll(fd, buf, 8, kHandshakeMs)) {
        int e = errno;
        sock::Close(fd);
        SetLastError(e == ETIMEDOUT ? ERROR_SEM_TIMEOUT : ERROR_PIPE_BUSY);
        return -1;
    }
    reply.status = buf[0];
    reply.messageType = buf[1] != 0;
    reply.access = buf[2];
    reply.defaultTimeout = buf[4] | (buf[5] << 8) | (buf[6] << 16) | (static_cast<DWORD>(buf[7]) << 24);
    // A refused connect also ends with 0, so the caller has to look at reply.status for the
    // reason.
    if (what == 'P' || reply.status != 'O') {
        sock::Close(fd);
        return 0;
    }
    return fd;
}

} // namespace

// ---- the calls ----------------------------------------------------------------------------

HANDLE CreateNamedPipe(LPCSTR name, DWORD openMode, DWORD pipeMode, DWORD maxInstances, DWORD, DWORD,
                       DWORD defaultTimeOut, SECURITY_ATTRIBUTES*) {
    std::string key = PipeKey(name);
    // A backslash inside the key is refused, so "\\.\pipe\a\b" is no valid name here.
    if (key.empty() || key.find('\\') != std::string::npos)
        return FailHandle(ERROR_INVALID_NAME);
    DWORD access = openMode & PIPE_ACCESS_DUPLEX;
    if (access == 0)
        return FailHandle(ERROR_INVALID_PARAMETER);
    if (openMode & FILE_FLAG_OVERLAPPED)
        return FailHandle(ERROR_NOT_SUPPORTED);
    bool messageType = (pipeMode & PIPE_TYPE_MESSAGE) != 0;
    DWORD readMode = pipeMode & PIPE_READMODE_MESSAGE;
    // Reading by message needs message boundaries, which a byte-type pipe does not promise.
    if (readMode && !messageType)
        return FailHandle(ERROR_INVALID_PARAMETER);
    if (maxInstances < 1 || maxInstances > PIPE_UNLIMITED_INSTANCES)
        return FailHandle(ERROR_INVALID_PARAMETER);
    DWORD err = 0;
    // Declared outside the locked block: if the handle cannot be made and `s` is the last
    // reference, ~ServerPipe runs on return and takes ListenersMutex, which must be free by then.
    std::shared_ptr<ServerPipe> s;
    {
        // Held from the lookup until the instance is listed. Otherwise the last other instance
        // could close in between and stop the listener just found.
        std::lock_guard<std::mutex> g(ListenersMutex());
        auto l = OpenListener(key, (openMode & FILE_FLAG_FIRST_PIPE_INSTANCE) != 0, messageType, access, maxInstances,
                              defaultTimeOut, err);
        if (!l)
            return FailHandle(err);
        s = std::make_shared<ServerPipe>(l, readMode, (pipeMode & PIPE_NOWAIT) != 0,
                                         (access & PIPE_ACCESS_INBOUND) != 0, (access & PIPE_ACCESS_OUTBOUND) != 0);
        std::lock_guard<std::mutex> lk(l->m);
        l->instances.push_back(s.get());
    }
    HANDLE h = win32::kernel::Insert(s);
    if (!h)
        return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ConnectNamedPipe(HANDLE pipe, LPOVERLAPPED overlapped) {
    if (overlapped)
        return Fail(ERROR_NOT_SUPPORTED);
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (!p->server)
        return Fail(ERROR_INVALID_FUNCTION);
    auto* s = static_cast<ServerPipe*>(p.get());
    // An own reference, because the loop below still unlocks l->m when the instance, and with it
    // s->listener, may already be gone.
    std::shared_ptr<Listener> l = s->listener;
    int64_t deadline = DeadlineFor(s->connectTimeout.load());
    {
        std::lock_guard<std::mutex> lk(l->m);
        // A client may arrive between CreateNamedPipe and this call. The result is then FALSE with
        // ERROR_PIPE_CONNECTED, yet the connection is there and can be used.
        if (s->state == State::Connected) {
            s->acknowledged = true;
            return Fail(ERROR_PIPE_CONNECTED);
        }
        s->state = State::Listening;
        if (s->nowait)
            return Fail(ERROR_PIPE_LISTENING);
        // Makes Serve prefer this instance. The ways out of the loop take it back, except when the
        // object itself is gone.
        ++s->waiting;
    }
    WeakPipe weak = p;
    p.reset();
    for (;;) {
        // If this turns out to be the last reference, ~ServerPipe runs here and locks l->m. Being
        // declared before `lk`, it is destroyed after it; the other order would deadlock. `s` may
        // be used only while this is held.
        std::shared_ptr<PipeObj> alive = weak.lock();   // released after the lock below
        if (!alive)
            return Fail(ERROR_OPERATION_ABORTED);
        std::unique_lock<std::mutex> lk(l->m);
        if (s->state != State::Connected) {
            int left = sock::Remaining(deadline);
            if (deadline >= 0 && left == 0) {
                --s->waiting;
                return Fail(ERROR_SEM_TIMEOUT);
            }
            l->cv.wait_for(lk, std::chrono::milliseconds(left < 0 || left > kSliceMs ? kSliceMs : left));
        }
        if (s->state == State::Connected) {
            --s->waiting;
            s->acknowledged = true;
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
    }
}

BOOL DisconnectNamedPipe(HANDLE pipe) {
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (!p->server)
        return Fail(ERROR_INVALID_FUNCTION);
    auto* s = static_cast<ServerPipe*>(p.get());
    std::shared_ptr<Conn> c;
    {
        std::lock_guard<std::mutex> lk(s->listener->m);
        // Taken out under the lock but dealt with outside it, so the acceptor is not held up. The
        // local reference keeps the descriptor open until the shutdown is done.
        c = std::move(s->conn);
        s->conn.reset();
        s->state = State::Disconnected;
        s->acknowledged = false;
    }
    if (c) {
        {
            // Best effort: tell the client why the line goes quiet, without waiting on it.
            std::unique_lock<std::mutex> wl(c->wm, std::try_to_lock);
            // A writer keeps `wm` for its whole frame, and a head sent into the middle of that
            // would be read as data. If the lock is taken, the client gets no notice and sees
            // ERROR_BROKEN_PIPE instead of ERROR_PIPE_NOT_CONNECTED.
            if (wl.owns_lock()) {
                // kControlBit with length 0 in little-endian order. It has to go out before the
                // shutdown, which ends sending.
                unsigned char h[4] = {0, 0, 0, 0x80};
                (void)!::send(c->fd, h, 4, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
        }
        ::shutdown(c->fd, SHUT_RDWR);
    }
    return TRUE;
}

BOOL WaitNamedPipe(LPCSTR name, DWORD timeOut) {
    std::string key = PipeKey(name);
    if (key.empty())
        return Fail(ERROR_INVALID_NAME);
    // -2 means not yet known: the default wait is the server's and comes with the first answer. -1
    // later means forever.
    int64_t deadline = -2;
    for (;;) {
        Reply r;
        // A name without a server fails at once with ERROR_FILE_NOT_FOUND; only a busy pipe is
        // waited for.
        if (Ask(key, 'P', 0, r) < 0)
            return FALSE;
        // The probe reserves nothing, so another client may take the instance first and the open
        // that follows can still report busy.
        if (r.status == 'O')
            return TRUE;
        if (deadline == -2) {
            DWORD t = timeOut == NMPWAIT_USE_DEFAULT_WAIT ? r.defaultTimeout : timeOut;
            deadline = t == NMPWAIT_WAIT_FOREVER ? -1 : sock::NowMs() + t;
        }
        int left = sock::Remaining(deadline);
        if (deadline >= 0 && left == 0)
            return Fail(ERROR_SEM_TIMEOUT);
        ::usleep(static_cast<useconds_t>((left < 0 || left > 20 ? 20 : left) * 1000));
    }
}

BOOL PeekNamedPipe(HANDLE pipe, LPVOID buffer, DWORD size, LPDWORD read, LPDWORD totalAvail,
                   LPDWORD leftThisMessage) {
    if (read)
        *read = 0;
    if (totalAvail)
        *totalAvail = 0;
    if (leftThisMessage)
        *leftThisMessage = 0;
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    DWORD err = 0;
    auto c = p->Connection(err);
    if (!c)
        return Fail(err);
    std::lock_guard<std::mutex> lk(c->rm);
    c->Pump();
    size_t avail = c->Buffered();
    // An empty message holds 0 bytes but is still there to be read, so msgs is tested as well. The
    // end is reported only once nothing is left.
    if (avail == 0 && c->msgs.empty() && c->eof)
        return Fail(c->disconnected ? ERROR_PIPE_NOT_CONNECTED : ERROR_BROKEN_PIPE);
    DWORD copied = 0;
    if (buffer && size) {
        bool first = true;
        size_t off = c->offset;
        for (const auto& m : c->msgs) {
            size_t from = first ? off : 0;
            size_t n = std::min<size_t>(m.size() - from, size - copied);
            std::memcpy(static_cast<char*>(buffer) + copied, m.data() + from, n);
            copied += static_cast<DWORD>(n);
            first = false;
            // On a message-type pipe the copy stays within the first message, whatever the read
            // mode; on a byte pipe it runs on across frames.
            if (copied == size || p->messageType)
                break;
        }
    }
    if (read)
        *read = copied;
    if (totalAvail)
        *totalAvail = static_cast<DWORD>(avail);
    // For a 10-byte message with 4 bytes already read and a 4-byte buffer, 4 are copied, 6 are
    // reported as available and 2 as left.
    if (leftThisMessage && p->messageType && !c->msgs.empty())
        *leftThisMessage = static_cast<DWORD>(c->msgs.front().size() - c->offset - copied);
    return TRUE;
}

BOOL SetNamedPipeHandleState(HANDLE pipe, LPDWORD mode, LPDWORD, LPDWORD) {
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (mode) {
        if ((*mode & ~(PIPE_READMODE_MESSAGE | PIPE_NOWAIT)) != 0)
            return Fail(ERROR_INVALID_PARAMETER);
        if ((*mode & PIPE_READMODE_MESSAGE) && !p->messageType)
            return Fail(ERROR_INVALID_PARAMETER);
        // Both settings are replaced together: passing PIPE_NOWAIT alone also puts the handle back
        // to reading bytes.
        p->readMode = *mode & PIPE_READMODE_MESSAGE;
        p->nowait = (*mode & PIPE_NOWAIT) != 0;
    }
    return TRUE;
}

BOOL GetNamedPipeInfo(HANDLE pipe, LPDWORD flags, LPDWORD outBufferSize, LPDWORD inBufferSize,
                      LPDWORD maxInstances) {
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (flags)
        *flags = (p->server ? PIPE_SERVER_END : PIPE_CLIENT_END) | (p->messageType ? PIPE_TYPE_MESSAGE : 0);
    // A constant, as the buffer sizes given to CreateNamedPipe are not kept.
    if (outBufferSize)
        *outBufferSize = 65536;
    if (inBufferSize)
        *inBufferSize = 65536;
    if (maxInstances)
        *maxInstances = p->server ? static_cast<ServerPipe*>(p.get())->listener->maxInstances : 0;
    return TRUE;
}

static BOOL OtherEndPid(HANDLE pipe, ULONG* pid, bool wantServerHandle) {
    if (!pid)
        return Fail(ERROR_INVALID_PARAMETER);
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    DWORD err = 0;
    auto c = p->Connection(err);
    if (!c)
        return Fail(err);
    // The question is which process holds a given end. Asked on that same end, the answer is this
    // process: the client's id asked on a client handle is our own.
    if (p->server != wantServerHandle) {
        *pid = static_cast<ULONG>(::getpid());
        return TRUE;
    }
    pid_t other = c->peerPid;
    if (!other) {
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(c->fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
            return Fail(win32::ErrorFromErrno(errno));
        other = cred.pid;
    }
    *pid = static_cast<ULONG>(other);
    return TRUE;
}

BOOL GetNamedPipeClientProcessId(HANDLE pipe, ULONG* clientProcessId) {
    return OtherEndPid(pipe, clientProcessId, true);
}

BOOL GetNamedPipeServerProcessId(HANDLE pipe, ULONG* serverProcessId) {
    return OtherEndPid(pipe, serverProcessId, false);
}

namespace win32::ipc {

BOOL SetPipeTimeouts(HANDLE pipe, DWORD readTimeoutMs, DWORD connectTimeoutMs) {
    auto p = LookupPipe(pipe);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    // Read and ConnectNamedPipe work out their deadline on entry, so a call that is already
    // waiting keeps its old one.
    p->readTimeout = readTimeoutMs;
    p->connectTimeout = connectTimeoutMs;
    return TRUE;
}

bool IsPipeName(LPCSTR name) { return !PipeKey(name).empty(); }

} // namespace win32::ipc

// ---- the file calls' pipe side ------------------------------------------------------------

namespace win32::pipeio {

bool IsPipePath(LPCSTR name) {
    bool remote = false;
    // Remote names count here, so that they come to Open and get ERROR_BAD_NETPATH instead of
    // being tried as files. IsPipeName says false for them.
    return !PipeKey(name, &remote).empty() || remote;
}

HANDLE Open(LPCSTR name, DWORD access, DWORD, DWORD, DWORD flags) {
    bool remote = false;
    std::string key = PipeKey(name, &remote);
    if (remote)
        return FailHandle(ERROR_BAD_NETPATH);
    if (key.empty() || key.find('\\') != std::string::npos)
        return FailHandle(ERROR_INVALID_NAME);
    if (flags & FILE_FLAG_OVERLAPPED)
        return FailHandle(ERROR_NOT_SUPPORTED);
    bool wantRead = (access & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool wantWrite = (access & (GENERIC_WRITE | GENERIC_ALL | FILE_APPEND_DATA)) != 0;
    Reply r;
    int fd = Ask(key, 'C', (wantRead ? 1u : 0u) | (wantWrite ? 2u : 0u), r);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    if (fd == 0)
        return FailHandle(r.status == 'A' ? ERROR_ACCESS_DENIED : ERROR_PIPE_BUSY);
    // The descriptor belongs to `conn` from here on, so the ways out below must not close it.
    auto conn = std::make_shared<Conn>(fd);
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0)
        conn->peerPid = cred.pid;
    // A client handle starts out reading bytes even on a message-type pipe, until
    // SetNamedPipeHandleState changes that.
    auto obj = std::make_shared<ClientPipe>(std::move(conn), r.messageType, wantRead, wantWrite);
    HANDLE h = win32::kernel::Insert(obj);
    if (!h)
        return FailHandle(ERROR_NOT_ENOUGH_MEMORY);
    SetLastError(ERROR_SUCCESS);
    return h;
}

bool IsPipe(HANDLE h) { return LookupPipe(h) != nullptr; }

BOOL Read(HANDLE h, LPVOID buffer, DWORD toRead, LPDWORD read) {
    if (read)
        *read = 0;
    auto p = LookupPipe(h);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (!p->canRead)
        return Fail(ERROR_ACCESS_DENIED);
    if (!buffer && toRead)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD err = 0;
    auto c = p->Connection(err);
    if (!c)
        return Fail(err);
    int64_t deadline = DeadlineFor(p->readTimeout.load());
    char* out = static_cast<char*>(buffer);
    WeakPipe weak = p;
    p.reset();
    for (;;) {
        {
            // Held for one pass only and dropped before the wait, so that closing the handle
            // meanwhile can end the object.
            std::shared_ptr<PipeObj> p = weak.lock();
            if (!p)
                return Fail(ERROR_OPERATION_ABORTED);
            std::lock_guard<std::mutex> lk(c->rm);
            c->Pump();
            if (p->readMode == PIPE_READMODE_MESSAGE) {
                if (!c->msgs.empty()) {
                    const std::string& m = c->msgs.front();
                    size_t left = m.size() - c->offset;
                    size_t n = std::min<size_t>(left, toRead);
                    if (n)
                        std::memcpy(out, m.data() + c->offset, n);
                    if (read)
                        *read = static_cast<DWORD>(n);
                    // Reading a 10-byte message with room for 4 gives FALSE with ERROR_MORE_DATA
                    // and 4 bytes; the next read goes on at offset 4. An empty message has left ==
                    // 0 and succeeds with 0 bytes.
                    if (n < left) {
                        c->offset += n;
                        return Fail(ERROR_MORE_DATA);
                    }
                    c->PopMessage();
                    SetLastError(ERROR_SUCCESS);
                    return TRUE;
                }
            } else {
                // Empty messages are dropped here, as a successful read of 0 bytes would look like
                // the end of the data to a byte reader.
                while (!c->msgs.empty() && c->msgs.front().size() == c->offset)
                    c->PopMessage();
                if (!c->msgs.empty()) {
                    DWORD copied = 0;
                    // With "abc" and "defg" waiting, a read of 5 returns "abcde" and leaves offset
                    // 2 in the second message. It returns what is there and does not wait to fill
                    // the buffer.
                    while (copied < toRead && !c->msgs.empty()) {
                        const std::string& m = c->msgs.front();
                        size_t n = std::min<size_t>(m.size() - c->offset, toRead - copied);
                        std::memcpy(out + copied, m.data() + c->offset, n);
                        copied += static_cast<DWORD>(n);
                        c->offset += n;
                        // `m` refers into msgs, so this has to be its last use: PopMessage
                        // destroys it.
                        if (c->offset == m.size())
                            c->PopMessage();
                    }
                    if (read)
                        *read = copied;
                    SetLastError(ERROR_SUCCESS);
                    return TRUE;
                }
            }
            // Looked at only after the messages, so data that arrived before the end is still
            // handed out.
            if (c->eof)
                return Fail(c->disconnected ? ERROR_PIPE_NOT_CONNECTED : ERROR_BROKEN_PIPE);
            if (p->nowait)
                return Fail(ERROR_NO_DATA);
        }
        if (!WaitSlice(c->fd, POLLIN, deadline))
            return FALSE;
    }
}

BOOL Write(HANDLE h, LPCVOID buffer, DWORD toWrite, LPDWORD written) {
    if (written)
        *written = 0;
    auto p = LookupPipe(h);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    if (!p->canWrite)
        return Fail(ERROR_ACCESS_DENIED);
    if (!buffer && toWrite)
        return Fail(ERROR_INVALID_PARAMETER);
    if (toWrite > kMaxMessage)
        return Fail(ERROR_INVALID_PARAMETER);
    DWORD err = 0;
    auto c = p->Connection(err);
    // A writer on a disconnected instance gets the same ERROR_NO_DATA as one whose line breaks
    // during the send. ERROR_PIPE_LISTENING is passed on unchanged.
    if (!c)
        return Fail(err == ERROR_PIPE_NOT_CONNECTED ? ERROR_NO_DATA : err);
    // Without message boundaries an empty write means nothing and is not sent. On a message-type
    // pipe it goes out as a frame of length 0, which the reader receives as a message.
    if (toWrite == 0 && !p->messageType)
        return TRUE;
    WeakPipe weak = p;
    p.reset();
    // The strong reference was dropped above, so the callback sees the object expire when the last
    // handle closes. SendFrame uses it only during this call, which is why capturing `weak` by
    // reference is enough.
    if (!c->SendFrame(toWrite, buffer, toWrite, [&weak] { return !weak.expired(); })) {
        int e = errno;
        if (e == ECANCELED)
            return Fail(ERROR_OPERATION_ABORTED);
        return Fail(e == EPIPE || e == ECONNRESET || e == ENOTCONN ? ERROR_NO_DATA : win32::ErrorFromErrno(e));
    }
    // Set only after the whole frame has gone out, so a failed write reports 0 even if part of it
    // was sent.
    if (written)
        *written = toWrite;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL Flush(HANDLE h) {
    auto p = LookupPipe(h);
    if (!p)
        return Fail(ERROR_INVALID_HANDLE);
    DWORD err = 0;
    auto c = p->Connection(err);
    if (!c)
        return Fail(err);
    WeakPipe weak = p;
    p.reset();
    for (;;) {
        // Counts the bytes the other process has not yet taken out of the socket. What its Pump
        // has moved into msgs no longer counts, so a finished flush does not mean that the data
        // has been read through Read.
        int pending = 0;
        if (::ioctl(c->fd, SIOCOUTQ, &pending) != 0 || pending <= 0)
            return TRUE;
        pollfd pf{c->fd, POLLOUT, 0};
        ::poll(&pf, 1, 10);
        if (pf.revents & (POLLHUP | POLLERR))
            return Fail(ERROR_BROKEN_PIPE);
        if (weak.expired())
            return Fail(ERROR_OPERATION_ABORTED);
    }
}

} // namespace win32::pipeio
