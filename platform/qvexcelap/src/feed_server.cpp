// The feed server: sockets on a thread of its own, quote values on the quote
// layer's thread.
#include "feed_server.h"

#include "ipc/unix_socket.h"
#include "quote/vdapi.h"
#include "qvstock/source.h"
#include "qvstock/stockkey.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvfeed {

namespace sock = win32::ipc::sock;

namespace {
// Accept counts open clients against this, so with 64 connected the next peer gets an error frame
// and is closed.
constexpr size_t kMaxClients = 64;
constexpr size_t kMaxBacklog = 1 << 20;   // bytes waiting for a slow client
} // namespace

// Two threads meet here. Loop reads sockets, parses frames and appends to jobs; Drain, on the
// quote thread, takes the jobs, reads quote values and hands replies to SendTo, which appends to
// the client's out and wakes Loop to write them. Clients are named across threads by id, not by
// pointer, since a client may be gone by the time its job is answered.
struct FeedServer::Impl {
    struct Client {
        int fd = -1;
        // Keeps an unfinished frame between two reads, so a request may arrive in several pieces.
        FrameReader reader;
        // Encoded frames not yet accepted by the socket. Both threads append here, so every access
        // needs mu.
        std::string out;
        bool closing = false;   // close once `out` is written
        bool events = false;    // asked for the quote service's events
    };
    struct Job {
        uint64_t client = 0;
        // Such a job carries no request: it tells Drain to remove the client from the topics,
        // which the network thread must not touch.
        bool gone = false;      // the client disconnected
        Request req;
    };
    // A topic lives while some client advises at least one of its fields. Drain removes a field
    // with its last client and the topic with its last field.
    struct Topic {
        std::unique_ptr<CStockKey> key;
        std::map<int, std::set<uint64_t>> fields;   // field -> advising clients
        std::map<int, std::string> last;             // field -> last value sent
    };

    std::string error;
    std::string path;
    int listenFd = -1;
    int wakeFd = -1;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Atomic because ReadClient tests it on the network thread. Zero means there is no timer, and
    // so nobody sure to take a job from the queue.
    std::atomic<int> timerId{0};   // the quote-layer timer that answers requests
    std::atomic<int> eventClients{0};   // clients that asked for the events

    std::mutex mu;                         // guards jobs and clients' out
    std::deque<Job> jobs;
    std::map<uint64_t, Client> clients;    // network thread; out also under mu
    // Ids count up and are not reused, so a late reply for a closed client finds nobody instead of
    // reaching a newer one.
    uint64_t nextClient = 1;

    std::map<std::string, Topic> topics;   // quote thread only

    // Makes poll return at once. Several wakes before Loop reads add up in the eventfd and cost
    // one read. The result can be ignored: a full counter means that the descriptor is readable
    // already.
    void Wake() {
        const uint64_t one = 1;
        if (wakeFd >= 0) (void)!::write(wakeFd, &one, sizeof one);
    }
    void SendTo(uint64_t client, const std::string& payload) {
        {
            std::lock_guard lock(mu);
            auto it = clients.find(client);
            // A closing client takes no more payloads, so its error frame stays the last thing it
            // is sent.
            if (it == clients.end() || it->second.closing) return;
            // The limit is tested before adding: a payload that carries out past 1048576 bytes is
            // still queued, and the next one closes the client.
            if (it->second.out.size() > kMaxBacklog) {
                it->second.out.clear();
                it->second.closing = true;   // a client that reads nothing is dropped
                it->second.out = EncodeFrame(FormatError("client too slow"));
            } else {
                it->second.out += EncodeFrame(payload);
            }
        }
        // Loop chose its poll events before out was filled and may not be waiting for POLLOUT.
        // Without the wake the reply could sit there for up to 200 ms.
        Wake();
    }

    void Loop();
    void Accept();
    void ReadClient(uint64_t id, Client& c);
    void Drain();
    // Tries again on each call while timerId is 0, so a server started before the quote layer gets
    // its timer later. A queued request then waits about 50 ms at most, or less if Service or a
    // notification drains first.
    void EnsureTimer() {
        if (timerId == 0) timerId = VDAddTimerEvent(50, [](void* ctx, int) { static_cast<Impl*>(ctx)->Drain(); }, this);
    }
    std::string Value(Topic& t, int field);
    void Drop(uint64_t id);
};

FeedServer::FeedServer() : d_(std::make_unique<Impl>()) {}
// The thread must be joined before Impl goes: destroying a joinable std::thread ends the program.
FeedServer::~FeedServer() { Stop(); }

const std::string& FeedServer::Error() const { return d_->error; }
bool FeedServer::Running() const { return d_->listenFd >= 0; }

bool FeedServer::Start(const std::string& kind, const std::string& appId) {
    // A running server keeps its socket; the kind and appId of a second call are not looked at.
    if (Running()) return true;
    if (appId.empty()) {
        d_->error = "no application id";
        return false;
    }
    d_->path = FeedSocketPath(kind, appId);
    if (d_->path.empty()) {
        d_->error = "no runtime folder";
        return false;
    }
    d_->listenFd = sock::Listen(d_->path);
    if (d_->listenFd < 0) {
        // errno must be read straight after Listen, before another call can change it.
        d_->error = errno == EADDRINUSE ? "another feed of this application is running"
                                        : std::string("cannot listen: ") + std::strerror(errno);
        return false;
    }
    d_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Stop leaves this flag set, so it is reset before the new thread tests it; otherwise a
    // restarted server would leave Loop at once.
    d_->stop = false;
    d_->EnsureTimer();   // none while the quote layer is not running: the first notification makes it
    d_->thread = std::thread([this] { d_->Loop(); });
    return true;
}

// Call this on the quote thread, because it clears topics. The order matters: once the network
// thread is joined, clients, jobs and the descriptors can be used without mu, and the timer goes
// before the data that its callback would use.
void FeedServer::Stop() {
    if (!Running()) return;
    d_->stop = true;
    d_->Wake();
    if (d_->thread.joinable()) d_->thread.join();
    if (d_->timerId != 0) VDRemoveTimerEvent(d_->timerId);
    d_->timerId = 0;
    for (auto& [id, c] : d_->clients) sock::Close(c.fd);
    d_->clients.clear();
    d_->eventClients = 0;
    d_->jobs.clear();
    d_->topics.clear();
    sock::Close(d_->listenFd);
    d_->listenFd = -1;
    ::unlink(d_->path.c_str());
    if (d_->wakeFd >= 0) ::close(d_->wakeFd);
    d_->wakeFd = -1;
}

void FeedServer::Service() {
    if (!Running()) return;
    d_->EnsureTimer();
    d_->Drain();
}

// Answers the queued requests.
void FeedServer::Impl::Drain() {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mu);
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        if (job.gone) {
            // Drop queues this job behind the client's earlier requests, so an advise still
            // waiting at the disconnect has been entered by now and is removed here too.
            for (auto it = topics.begin(); it != topics.end();) {
                for (auto f = it->second.fields.begin(); f != it->second.fields.end();) {
                    f->second.erase(job.client);
                    f = f->second.empty() ? it->second.fields.erase(f) : std::next(f);
                }
                it = it->second.fields.empty() ? topics.erase(it) : std::next(it);
            }
            continue;
        }
        const Request& r = job.req;
        auto it = topics.find(r.topic);
        if (it == topics.end()) {
            auto key = std::make_unique<CStockKey>();
            // The key is set up before the topic is added, so an unknown name leaves no entry in
            // the map.
            if (!key->Setup(r.topic.c_str())) {
                SendTo(job.client, FormatError("unknown topic " + r.topic));
                continue;
            }
            it = topics.emplace(r.topic, Topic{}).first;
            it->second.key = std::move(key);
        }
        Topic& t = it->second;
        switch (r.verb) {
        case Verb::Request:
            SendTo(job.client, FormatData(r.topic, r.item, Value(t, r.field)));
            break;
        case Verb::Advise: {
            t.fields[r.field].insert(job.client);
            // The value is kept in last before it is sent, so the next notification sends this
            // field again only if it has changed since this answer.
            std::string v = Value(t, r.field);
            t.last[r.field] = v;
            // The confirmation goes out before the first value, so the client knows of the advise
            // when data arrives.
            SendTo(job.client, "OK\tADVISE\t" + r.topic + "\t" + r.item);
            SendTo(job.client, FormatData(r.topic, r.item, v));
            break;
        }
        case Verb::Unadvise: {
            auto f = t.fields.find(r.field);
            if (f == t.fields.end() || !f->second.erase(job.client)) {
                SendTo(job.client, FormatError("not advised: " + r.topic + " " + r.item));
            } else {
                if (f->second.empty()) {
                    t.fields.erase(f);
                    t.last.erase(r.field);
                }
                SendTo(job.client, "OK\tUNADVISE\t" + r.topic + "\t" + r.item);
            }
            break;
        }
        // ReadClient answers these two itself and does not queue them.
        case Verb::Ping:
        case Verb::Events: break;
        }
        // A topic created for a single Request, or for an Unadvise that failed, has no fields and
        // goes again here.
        if (t.fields.empty()) topics.erase(it);
    }
}

// The quote is refreshed first, so the text shows the state at the time of the call and not that
// of the last one.
std::string FeedServer::Impl::Value(Topic& t, int field) {
    CString text;
    t.key->UpdateQuote();
    t.key->GetFieldString(field, text);
    return std::string(text.GetString());
}

void FeedServer::Notify(WPARAM kind, LPARAM handle) {
    if (!Running()) return;
    d_->EnsureTimer();
    // Draining comes before the test of kind, so any notification also answers waiting requests,
    // and an advise queued earlier already counts for this one.
    d_->Drain();
    if (kind != 3 && kind != 4) return;
    // With nothing advised there is no need to fetch the record.
    if (d_->topics.empty()) return;
    void* record = nullptr;
    int code = 0;
    if (!VDGetNotify(handle, &record, &code, kind) || !record) return;
    NotifyRecord(kind, record);
}

void FeedServer::NotifyRecord(WPARAM kind, const void* record) {
    if (!Running()) return;
    d_->EnsureTimer();
    d_->Drain();
    if (kind != 3 && kind != 4) return;
    if (d_->topics.empty() || !record) return;
    char id[20];
    // The record must have at least 19 readable bytes. They are its symbol, ended by an added
    // zero, and must equal the topic text that the client used for the topic to be found.
    std::memcpy(id, record, 19);
    id[19] = '\0';
    auto it = d_->topics.find(id);
    if (it == d_->topics.end()) return;
    Impl::Topic& t = it->second;
    for (auto& [field, who] : t.fields) {
        std::string v = d_->Value(t, field);
        std::string& last = t.last[field];
        // Many notifications leave a field as it was. If the last text sent was 10.50 and the new
        // one is 10.50 too, the clients advising that field hear nothing.
        if (v == last) continue;
        last = v;
        const std::string payload = FormatData(it->first, std::to_string(field), v);
        for (uint64_t c : who) d_->SendTo(c, payload);
    }
}

bool FeedServer::HasEventClients() const { return d_->eventClients > 0; }

void FeedServer::Broadcast(const std::string& payload) {
    if (!Running()) return;
    // The ids are collected first because SendTo takes mu, which is not recursive. A client that
    // leaves in between is skipped by SendTo's own lookup.
    std::vector<uint64_t> who;
    {
        std::lock_guard lock(d_->mu);
        for (const auto& [id, c] : d_->clients)
            if (c.events && !c.closing) who.push_back(id);
    }
    for (uint64_t id : who) d_->SendTo(id, payload);
}

// ---- network thread ----------------------------------------------------------------------------

void FeedServer::Impl::Drop(uint64_t id) {
    {
        std::lock_guard lock(mu);
        auto it = clients.find(id);
        if (it == clients.end()) return;
        if (it->second.events) --eventClients;
        sock::Close(it->second.fd);
        clients.erase(it);
        Job j;
        j.client = id;
        j.gone = true;
        // Queued under the same lock that removes the client, so the quote thread finds the
        // client's advises to clean up after its last request.
        jobs.push_back(std::move(j));
    }
}

void FeedServer::Impl::Accept() {
    for (;;) {
        const int fd = sock::Accept(listenFd);
        if (fd < 0) return;
        std::string why;
        if (!sock::CheckPeer(fd, &why)) {
            const std::string e = EncodeFrame(FormatError("refused: " + why));
            (void)sock::SendAll(fd, e.data(), e.size(), 100);
            sock::Close(fd);
            continue;
        }
        std::lock_guard lock(mu);
        if (clients.size() >= kMaxClients) {
            const std::string e = EncodeFrame(FormatError("too many clients"));
            (void)sock::SendAll(fd, e.data(), e.size(), 100);
            sock::Close(fd);
            continue;
        }
        Client c;
        c.fd = fd;
        clients.emplace(nextClient++, std::move(c));
    }
}

void FeedServer::Impl::ReadClient(uint64_t id, Client& c) {
    char buf[4096];
    for (;;) {
        // Reading goes on until EAGAIN, which needs a non-blocking socket; a blocking one would
        // hold up all other clients here.
        const ssize_t n = ::read(c.fd, buf, sizeof buf);
        if (n == 0) {
            Drop(id);   // a frame cut short by the end is dropped with the client
            return;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) Drop(id);
            break;
        }
        c.reader.Feed(buf, static_cast<size_t>(n));
        // Bounds the memory one busy client can take. Bytes left in the socket are not lost: poll
        // reports them again on the next round.
        if (c.reader.Pending() > 4 * kMaxFrame + 8) break;   // parse before reading on
    }
    std::string frame;
    bool queued = false;
    for (;;) {
        auto res = c.reader.Next(frame);
        if (res == FrameReader::Result::NeedMore) break;
        // Taken anew for each frame, because replies and jobs are shared with the quote thread.
        // Replies added here need no Wake, as this same thread builds the next poll set.
        std::lock_guard lock(mu);
        // No later frame of this client is parsed; Loop stops asking for its input and closes it
        // once the error is written.
        if (res == FrameReader::Result::TooLong) {
            c.out += EncodeFrame(FormatError("message too long"));
            c.closing = true;
            break;
        }
        Request r;
        std::string err;
        if (!ParseRequest(frame, r, err)) {
            c.out += EncodeFrame(FormatError(err));
            continue;
        }
        // Answered on the spot, so a PONG can overtake the replies to requests still in the queue.
        if (r.verb == Verb::Ping) {
            c.out += EncodeFrame("PONG");
            continue;
        }
        if (r.verb == Verb::Events) {
            // Events need no quote value: the client hears them from now on.
            if (!c.events) ++eventClients;
            c.events = true;
            c.out += EncodeFrame("OK\tEVENTS\t\t");
            continue;
        }
        // Without a timer the job could wait without end, so the client is told at once.
        if (timerId == 0) {
            c.out += EncodeFrame(FormatError("quote service not running"));
            continue;
        }
        jobs.push_back(Job{id, false, std::move(r)});
        queued = true;
    }
    (void)queued;
}

void FeedServer::Impl::Loop() {
    std::vector<pollfd> fds;
    std::vector<uint64_t> ids;
    while (!stop) {
        fds.clear();
        ids.clear();
        // Slot 0 is the listening socket, slot 1 the wake descriptor, and ids[i] belongs to slot i
        // + 2. A client accepted in this round is in neither list and is first polled in the next.
        fds.push_back({listenFd, POLLIN, 0});
        fds.push_back({wakeFd, POLLIN, 0});
        {
            std::lock_guard lock(mu);
            for (auto& [id, c] : clients) {
                short ev = c.closing ? 0 : POLLIN;
                if (!c.out.empty()) ev |= POLLOUT;
                fds.push_back({c.fd, ev, 0});
                ids.push_back(id);
            }
        }
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            uint64_t v;
            (void)!::read(wakeFd, &v, sizeof v);
        }
        if (fds[0].revents & POLLIN) Accept();
        for (size_t i = 0; i < ids.size(); ++i) {
            const short re = fds[i + 2].revents;
            if (!re) continue;
            auto it = clients.find(ids[i]);   // only this thread adds or removes clients
            if (it == clients.end()) continue;
            Client& c = it->second;
            if (re & POLLOUT) {
                std::unique_lock lock(mu);
                const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
                // send may take just a part: of 10000 bytes with 4096 accepted, 5904 stay for the
                // next POLLOUT.
                if (n > 0) c.out.erase(0, static_cast<size_t>(n));
                const bool done = c.closing && c.out.empty();
                const bool broken = n < 0 && errno != EAGAIN && errno != EINTR;
                // Drop locks mu again, so holding it here would deadlock.
                lock.unlock();
                if (done || broken) {
                    Drop(ids[i]);
                    continue;
                }
            }
            if (re & (POLLIN | POLLHUP | POLLERR)) {
                bool closing;
                {
                    std::lock_guard lock(mu);
                    closing = c.closing;
                }
                if (closing) {
                    // poll reports these two even when not asked for, so a closing client whose
                    // peer has gone is dropped without waiting for its output.
                    if (re & (POLLHUP | POLLERR)) Drop(ids[i]);
                    continue;
                }
                ReadClient(ids[i], c);
            }
        }
    }
}

} // namespace qvfeed
