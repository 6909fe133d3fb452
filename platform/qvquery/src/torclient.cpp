// The account-query service: one connection to the broker's query server,
// one worker thread that runs the requests in turn, and the answer objects.
#include "qvquery/torapi.h"

#include "qvlog/qvlog.h"
#include "qvnotice/msgengine.h"
#include "qvnotice/msgwire.h"
#include "win32/files.h"
#include "win32/tokenfile.h"
#include "win32/localmoment.h"
#include "win32/winerror.h"
#include "win32/winuser.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

CQVLog& Log() {
    static CQVLog* log = new CQVLog("TOR");  // lives to the end of the process
    return *log;
}

// Limits each wait for more bytes rather than the whole answer, because Link::Read starts its wait
// again after every piece it receives.
constexpr int kAnswerTimeoutMs = 15000;
constexpr int kConnectTimeoutMs = 3000;

// A fixed-width text of a record; false when it has no terminator within its width.
bool Field(const char* p, std::size_t width, std::string& out) {
    // The search stops at the field's width, so an unterminated field is refused instead of being
    // read on into its neighbour. An 11-byte field therefore carries at most 10 characters.
    const void* end = std::memchr(p, 0, width);
    if (!end)
        return false;
    out.assign(p, static_cast<const char*>(end));
    return true;
}

void Wipe(std::string& s) {
    // The bytes are overwritten before clear, which by itself only sets the length to zero.
    // explicit_bzero is used because an ordinary memset of a string about to be dropped may be
    // optimised away.
    if (!s.empty())
        ::explicit_bzero(s.data(), s.size());
    s.clear();
}

struct Item final : ITORTDFItem {
    std::string code;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    int count = 0;
    int balanceDate = 0;
    std::string header;
    std::string records;

    const char* GetCode() override { return code.c_str(); }
    int GetReserved() override { return 0; }
    std::uint16_t GetHeaderLength() override { return headerLength; }
    std::uint16_t GetRecordLength() override { return recordLength; }
    int GetRecordCount() override { return count; }
    int GetBalanceDate() override { return balanceDate; }
    BOOL ReadHeader(void* buffer, int length) override {
        if (!buffer || length < 0)
            return FALSE;
        // Copies the shorter of the header and the caller's buffer. A short buffer gets a cut
        // header and still TRUE, so callers should compare with GetHeaderLength first.
        std::size_t n = std::min(header.size(), static_cast<std::size_t>(length));
        std::memcpy(buffer, header.data(), n);
        return TRUE;
    }
    // There is no length parameter: the whole record block is copied, and the caller must provide
    // room for all of it.
    BOOL ReadRecords(void* buffer) override {
        if (!buffer)
            return FALSE;
        std::memcpy(buffer, records.data(), records.size());
        return TRUE;
    }
};

struct TDF final : ITORTDF {
    int status = -1;
    std::vector<std::unique_ptr<Item>> items;
    int GetStatus() override { return status; }
    int GetItemCount() override { return static_cast<int>(items.size()); }
    BOOL GetItem(const char* code, ITORTDFItem** item) override {
        if (!item)
            return FALSE;
        *item = nullptr;
        // The first item with the code wins. The pointer handed out still belongs to this answer
        // and lives no longer than it does.
        for (auto& i : items)
            if (code && i->code == code) {
                *item = i.get();
                return TRUE;
            }
        return FALSE;
    }
};

// The device tokens the account-query server gave, one a query id, in the
// data folder owner-only.
win32::TokenFile& DeviceTokens() {
    static win32::TokenFile* file = new win32::TokenFile("tor_device.dat");  // used by threads to the end
    return *file;
}

std::string DeviceTokenOf(const std::string& id) { return DeviceTokens().Get(id); }

void KeepDeviceToken(const std::string& id, const std::string& token) {
    // A token that cannot be stored is only logged; the verification that brought it still counts.
    if (!DeviceTokens().Put(id, token))
        Log().Write(1, "TOR: the device token was not kept");
}

struct Verify final : ITORVerify {
    TORVerifyResult result{};
    const TORVerifyResult* GetResult() override { return &result; }
};

struct Change final : ITORChangePasswd {
    int status = -1;
    int lockSeconds = 0;
    int GetStatus() override { return status; }
    int GetLockSeconds() override { return lockSeconds; }
};

struct Sales final : ITORSalesAuth {
    int kind = 0;
    std::vector<std::string> items;
    // The caller owns this object, unlike the other answers, which live inside their request.
    // Whatever the argument, the object is gone after this call.
    void Release(int) override { delete this; }
    int GetKind() override { return kind; }
    int GetCount() override { return static_cast<int>(items.size()); }
    const char* GetItem(int index) override {
        return index >= 0 && index < GetCount() ? items[static_cast<std::size_t>(index)].c_str() : nullptr;
    }
};

// One request from Submit until Release. The requests_ map holds it for the caller, and the queue
// and the worker share it while there is work to do, so a release in the middle of an exchange
// does not free it under the worker. The flags and the answers are set under the service's mu_.
struct Request {
    DWORD handle = 0;
    char kind = 0;  // 'T' query, 'Y' asynchronous query, 'V' verify, 'P' change password
    qvmsg::Frame frame;
    bool cancelled = false;
    bool done = false;
    bool failed = false;
    bool fetch = false;  // an asynchronous answer is to be fetched
    std::string ticket;
    TDF tdf;
    Verify verify;
    Change change;
    // Covers requests that never reached the worker's own wiping, such as one refused by Submit or
    // cancelled while still queued.
    ~Request() {
        for (auto& f : frame.fields)
            Wipe(f);
    }
};

// Moves the parsed items into heap-allocated ones, whose addresses stay the same for callers that
// hold them. On a malformed frame it returns false before touching the answer.
bool ParseTDF(const qvmsg::Frame& f, TDF& out) {
    qvmsg::QueryFrame q;
    if (!qvmsg::ParseQuery(f, q))
        return false;
    out.status = q.status;
    out.items.clear();
    for (auto& i : q.items) {
        auto item = std::make_unique<Item>();
        item->code = std::move(i.code);
        item->headerLength = static_cast<std::uint16_t>(i.headerLength);
        item->recordLength = static_cast<std::uint16_t>(i.recordLength);
        item->count = i.count;
        item->balanceDate = i.balanceDate;
        item->header = std::move(i.header);
        item->records = std::move(i.records);
        out.items.push_back(std::move(item));
    }
    return true;
}

BOOL DefaultOpener(const char* address, void*) {
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return FALSE;
    // Someone has to wait for the child or it would stay as a zombie. A detached thread does so,
    // and the caller is not held up; TRUE therefore means that the opener was started, not that
    // the page appeared.
    std::thread([pid] {
        int st = 0;
        ::waitpid(pid, &st, 0);
    }).detach();
    return TRUE;
}

// Handles requests in two ways. Submit queues them for the worker, which exchanges frames, stores
// the answer and posts the notification; Exchange does a short round trip on the caller's own
// thread. Both share one link, guarded by linkMu_, while mu_ guards the target, the queue, the
// requests and the bindings. Where both locks are needed linkMu_ is taken first, and taking them
// the other way round could deadlock. mu_ is not held during network traffic, so callers can
// submit or cancel meanwhile.
class Service {
public:
    static Service& Get() {
        // Lives to the end of the process; the worker is stopped at exit.
        static Service* s = [] {
            auto* svc = new Service;
            std::atexit([] { Service::Get().Fini(); });
            return svc;
        }();
        return *s;
    }

    void Bind(HWND wnd) {
        std::lock_guard<std::mutex> lock(mu_);
        wnd_ = wnd;
    }
    void SetCallback(TORNotifyFn fn, void* ctx) {
        std::lock_guard<std::mutex> lock(mu_);
        fn_ = fn;
        fnContext_ = ctx;
    }
    void SetOpener(TORPageOpener fn, void* ctx) {
        std::lock_guard<std::mutex> lock(mu_);
        opener_ = fn ? fn : DefaultOpener;
        openerContext_ = ctx;
    }

    bool Connect(const std::string& host, const std::string& path) {
        std::string addr = host;
        int port = 0;
        auto colon = host.rfind(':');
        // The text after the last colon must be a port from 1 to 65535; otherwise the previous
        // target and link stay as they are.
        if (colon == std::string::npos || !qvmsg::ParseInt(host.substr(colon + 1), port) || port <= 0 ||
            port > 65535) {
            Log().Write(8, "TORConnect: no port in the server address %s", host.c_str());
            return false;
        }
        addr = host.substr(0, colon);
        std::lock_guard<std::mutex> link(linkMu_);
        {
            std::lock_guard<std::mutex> lock(mu_);
            host_ = addr;
            port_ = port;
            path_ = path.empty() ? "TDS" : path;
        }
        StartWorker();
        // The target and the worker remain even when this first attempt fails, so requests can
        // still be submitted and each exchange tries to connect again.
        return OpenLink();
    }

    void Disconnect() {
        // Waits for an exchange in progress to finish. With the port at 0 new submissions are
        // refused, and requests still queued end with TOR_FAIL_NOT_CONNECTED.
        std::lock_guard<std::mutex> link(linkMu_);
        link_.Close();
        std::lock_guard<std::mutex> lock(mu_);
        host_.clear();
        port_ = 0;
    }

    bool Submit(char kind, qvmsg::Frame frame, DWORD* handle) {
        auto r = std::make_shared<Request>();
        r->kind = kind;
        r->frame = std::move(frame);
        {
            std::lock_guard<std::mutex> lock(mu_);
            // The port stands for having a server. Connect sets it before starting the worker, and
            // Disconnect and Fini put it back to 0.
            if (port_ == 0)
                return false;
            r->handle = next_++;
            // Handle 0 is what callers see when nothing was submitted, so the counter skips it
            // when it wraps round.
            if (next_ == 0)
                next_ = 1;
            // The handle goes in front of the caller's fields and the server has to echo it, which
            // lets Work match the answer. It also shifts the positions by one: the codes of a
            // query, fourth in QueryFrame, are Field(4) here.
            r->frame.fields.insert(r->frame.fields.begin(), std::to_string(r->handle));
            requests_[r->handle] = r;
            queue_.push_back(r);
        }
        wake_.notify_one();
        *handle = r->handle;
        return true;
    }

    bool Ready(const std::string& ticket) {
        std::shared_ptr<Request> r;
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Finds the asynchronous query that was given this ticket and has not started
            // fetching. Setting fetch and queueing it again makes Work send G with the ticket
            // instead of the original request. A second notice of the same ticket no longer
            // matches, so the answer is fetched once.
            for (auto& [h, q] : requests_)
                if (q->kind == 'Y' && !q->done && !q->cancelled && !q->fetch && q->ticket == ticket) {
                    r = q;
                    break;
                }
            if (!r) {
                // The announcement can overtake the answer that names its
                // ticket. While an asynchronous query still waits for that
                // answer, the ticket is kept and the fetch starts as soon as
                // the answer comes; a ticket is taken once either way.
                bool waiting = false;
                for (auto& [h, q] : requests_)
                    waiting = waiting || (q->kind == 'Y' && !q->done && !q->cancelled && !q->fetch && q->ticket.empty());
                // With no query waiting for its ticket the notice belongs to nobody here, and a
                // ticket already kept is not kept twice; both return false.
                if (!waiting || std::find(early_.begin(), early_.end(), ticket) != early_.end())
                    return false;
                early_.push_back(ticket);
                if (early_.size() > kEarlyTickets)
                    early_.pop_front();
                return true;
            }
            r->fetch = true;
            queue_.push_back(r);
        }
        wake_.notify_one();
        return true;
    }

    template <class T>
    T* Answer(DWORD handle, char kind, T* (*pick)(Request&)) {
        // Hands out a pointer into the request itself. It is valid until the handle is released or
        // the service is shut down, and the worker leaves a request alone once done is set. Null
        // covers an unknown handle, a request unfinished, failed or cancelled, and one of another
        // kind.
        std::lock_guard<std::mutex> lock(mu_);
        auto it = requests_.find(handle);
        if (it == requests_.end() || !it->second->done || it->second->failed || it->second->cancelled ||
            it->second->kind != kind)
            return nullptr;
        return pick(*it->second);
    }

    bool Cancel(DWORD handle) {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = requests_.find(handle);
        if (it == requests_.end())
            return false;
        // Only marks the request: a queued one is skipped, and one already on the wire finishes
        // its exchange but is neither stored nor posted. The entry stays in the map until Release,
        // and an answer already there can no longer be fetched.
        it->second->cancelled = true;
        return true;
    }

    bool Release(DWORD handle) {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = requests_.find(handle);
        if (it == requests_.end())
            return false;
        // The worker may still hold the request through its own pointer; the flag tells it to drop
        // the result. Interface pointers taken from this handle must not be used afterwards.
        it->second->cancelled = true;
        requests_.erase(it);
        return true;
    }

    // One exchange on the caller's thread (short calls without a handle).
    bool Exchange(const qvmsg::Frame& out, char answerOp, qvmsg::Frame& in, int* fail) {
        // Blocks the caller while the worker has the link, and then for the round trip itself.
        std::lock_guard<std::mutex> link(linkMu_);
        return ExchangeLocked(out, answerOp, in, fail);
    }

    BOOL Open(const std::string& address) {
        TORPageOpener fn;
        void* ctx;
        {
            std::lock_guard<std::mutex> lock(mu_);
            fn = opener_;
            ctx = openerContext_;
        }
        // Called without the lock, so an opener that calls back into the service does not
        // deadlock.
        return fn(address.c_str(), ctx);
    }

    void Fini() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        wake_.notify_all();
        // The worker finishes the request it is on before it sees stop_, so this can last as long
        // as an exchange. It must not be called from the notification callback, which runs on the
        // worker and would be joining itself.
        if (worker_.joinable())
            worker_.join();
        std::lock_guard<std::mutex> link(linkMu_);
        link_.Close();
        std::lock_guard<std::mutex> lock(mu_);
        // Cleared only after the join, when no worker can touch them. Requests still waiting
        // vanish without a notification, and answer pointers taken earlier become invalid.
        requests_.clear();
        queue_.clear();
        host_.clear();
        port_ = 0;
        // Allows a later Connect to start a new worker; left set, that worker would return at
        // once.
        stop_ = false;
        wnd_ = nullptr;
        fn_ = nullptr;
        fnContext_ = nullptr;
    }

private:
    Service() = default;

    void StartWorker() {
        std::lock_guard<std::mutex> lock(mu_);
        // Repeated connects keep the one worker; a second would break the order in which requests
        // run.
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
    }

    // linkMu_ held.
    bool OpenLink() {
        std::string host, path;
        int port;
        {
            std::lock_guard<std::mutex> lock(mu_);
            host = host_;
            port = port_;
            path = path_;
        }
        link_.Close();
        std::string error;
        if (port == 0 || !link_.Connect(host, port, kConnectTimeoutMs, &error)) {
            Log().Write(8, "TORConnect %s:%d: %s", host.c_str(), port, error.c_str());
            return false;
        }
        qvmsg::Frame answer;
        // Opening is complete only after the server accepts the service name: H with the path must
        // be answered by S with 100 in its first field. Anything else closes the link, so an open
        // link is one that passed this greeting.
        if (!link_.Send(qvmsg::Frame{'H', {path}}) || !link_.Read(answer, kAnswerTimeoutMs, &error) ||
            answer.op != 'S' || answer.IntField(0) != 100) {
            Log().Write(8, "TORConnect %s:%d/%s refused: %s", host.c_str(), port, path.c_str(),
                        answer.op == 'S' ? answer.Field(1).c_str() : error.c_str());
            link_.Close();
            return false;
        }
        return true;
    }

    // linkMu_ held. Sends `out` and reads the answer `answerOp`.
    bool ExchangeLocked(const qvmsg::Frame& out, char answerOp, qvmsg::Frame& in, int* fail) {
        *fail = 0;
        // Reconnects on demand after an earlier failure closed the link, using the target that
        // Connect stored.
        if (!link_.IsOpen() && !OpenLink()) {
            *fail = TOR_FAIL_NOT_CONNECTED;
            return false;
        }
        if (!link_.Send(out)) {
            link_.Close();  // the next request connects again
            *fail = TOR_FAIL_SEND;
            return false;
        }
        std::string error;
        bool timedOut = false;
        if (!link_.Read(in, kAnswerTimeoutMs, &error, &timedOut)) {
            Log().Write(8, "TOR answer: %s", error.c_str());
            // A late answer to this request would otherwise be read as the answer to the next one.
            // The failure code below is chosen by the start of Link::Read's error text, so
            // changing the words "connection closed" there would turn TOR_FAIL_CLOSED into
            // TOR_FAIL_BAD_ANSWER.
            link_.Close();
            *fail = timedOut ? TOR_FAIL_TIMEOUT
                             : (error.rfind("connection closed", 0) == 0 ? TOR_FAIL_CLOSED : TOR_FAIL_BAD_ANSWER);
            return false;
        }
        if (in.op != answerOp) {
            Log().Write(8, "TOR answer: operation %c where %c was expected", in.op ? in.op : '?', answerOp);
            // The two sides are out of step, and a new connection is the way back to matching
            // requests with answers.
            link_.Close();
            *fail = TOR_FAIL_BAD_ANSWER;
            return false;
        }
        return true;
    }

    // Copies the binding and calls out without the lock, because the receiver will usually come
    // back for the answer or release the handle, and both take mu_. A callback takes precedence
    // over the window and runs on the worker thread, so the next request waits until it returns.
    void Post(WPARAM wp, DWORD handle) {
        HWND w;
        TORNotifyFn f;
        void* ctx;
        {
            std::lock_guard<std::mutex> lock(mu_);
            w = wnd_;
            f = fn_;
            ctx = fnContext_;
        }
        if (f)
            f(WM_QUERY_NOTIFY, wp, static_cast<LPARAM>(handle), ctx);
        else if (w)
            ::PostMessage(w, WM_QUERY_NOTIFY, wp, static_cast<LPARAM>(handle));
    }

    void Run() {
        for (;;) {
            std::shared_ptr<Request> r;
            {
                std::unique_lock<std::mutex> lock(mu_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_)
                    return;
                r = queue_.front();
                queue_.pop_front();
                // Cancelled requests are dropped here before anything is sent.
                if (r->cancelled)
                    continue;
            }
            Work(*r);
        }
    }

    // Runs one exchange and files the result. An asynchronous query comes through twice: first Y
    // is answered by a ticket, and later G with that ticket brings the data. A notification is
    // posted after the second pass, or after the first if that already ended the request.
    void Work(Request& r) {
        qvmsg::Frame in;
        int fail = 0;
        bool ok;
        char answerOp;
        qvmsg::Frame out;
        if (r.fetch) {
            out = qvmsg::Frame{'G', {std::to_string(r.handle), r.ticket}};
            answerOp = 't';
        } else {
            out = r.frame;
            // Each request has its own answer operation: V gives v, P gives p, Y gives a, and T,
            // like the later G, gives t.
            answerOp = r.kind == 'V' ? 'v' : r.kind == 'P' ? 'p' : r.kind == 'Y' ? 'a' : 't';
        }
        // Field(4) is logged for queries alone, where it holds the codes. In a password change the
        // same position holds the old password. On a fetch it is already blank, wiped after the
        // first pass.
        Log().Write(256, "TOR request %c %s", r.fetch ? 'G' : r.kind,
                    r.kind == 'T' || r.kind == 'Y' ? r.frame.Field(4).c_str() : "");
        {
            std::lock_guard<std::mutex> link(linkMu_);
            ok = ExchangeLocked(out, answerOp, in, &fail);
        }
        for (auto& f : out.fields)
            Wipe(f);
        {
            std::lock_guard<std::mutex> lock(mu_);
            for (auto& f : r.frame.fields)
                Wipe(f);  // nothing of the request (passwords included) stays behind
        }
        // An answer that does not echo this request's handle is not its answer, even if the
        // operation fits.
        if (ok && in.Field(0) != std::to_string(r.handle)) {
            ok = false;
            fail = TOR_FAIL_BAD_ANSWER;
        }
        int wp = fail;
        {
            std::lock_guard<std::mutex> lock(mu_);
            // Checked again because the caller may have cancelled or released during the exchange.
            // The lock is then kept until the result is stored, so a cancel comes either wholly
            // before or wholly after it.
            if (r.cancelled)
                return;
            if (ok) {
                if (answerOp == 'a') {
                    int status = in.IntField(1, -1);
                    // Accepted: the request stays unfinished, without a notification, until its
                    // ticket is announced. Otherwise the status is stored as the final answer,
                    // with no items, and posted below.
                    if (status == TOR_STATUS_ASYNC_OK && in.Field(2).size() == 16) {
                        r.ticket = in.Field(2);
                        auto early = std::find(early_.begin(), early_.end(), r.ticket);
                        if (early == early_.end())
                            return;  // the answer is fetched when its ticket comes
                        early_.erase(early);  // the ticket came first: fetch now
                        r.fetch = true;
                        // The queue needs the shared pointer, and only the map can supply it here,
                        // since this method was given a plain reference.
                        if (auto it = requests_.find(r.handle); it != requests_.end())
                            queue_.push_back(it->second);
                        wake_.notify_one();
                        return;
                    }
                    r.tdf.status = status;
                    wp = 0;
                } else if (answerOp == 't') {
                    if (ParseTDF(in, r.tdf)) {
                        // The fetched data reports success as 6, but callers of the asynchronous
                        // query expect 0.
                        if (r.kind == 'Y' && r.tdf.status == TOR_STATUS_OK)
                            r.tdf.status = TOR_STATUS_ASYNC_OK;
                        wp = 0;
                    } else {
                        wp = TOR_FAIL_BAD_ANSWER;
                    }
                } else if (answerOp == 'v') {
                    // Fields of the answer: 1 status, 2 message, 3 query id, 4 stream token, 5
                    // seconds of waiting, 6 device token, 7 number of wrong passwords, 8 time of
                    // the last one, 9 cause of the wait. Field 0 is the handle.
                    int status = 0;
                    if (qvmsg::ParseInt(in.Field(1), status)) {
                        r.verify.result.status = status;
                        // The result starts zeroed and at most width minus one bytes are copied,
                        // so each text keeps its terminator; a longer one is cut.
                        std::strncpy(r.verify.result.queryId, in.Field(3).c_str(), sizeof r.verify.result.queryId - 1);
                        std::strncpy(r.verify.result.message, in.Field(2).c_str(), sizeof r.verify.result.message - 1);
                        int left = 0;
                        if (status == TOR_STATUS_LOCKED && qvmsg::ParseInt(in.Field(5), left) && left > 0)
                            r.verify.result.lockSeconds = left;
                        if (status == TOR_STATUS_LOCKED)
                            std::strncpy(r.verify.result.cause, in.Field(9).c_str(), sizeof r.verify.result.cause - 1);
                        if (status == TOR_STATUS_WRONG_PASSWORD)
                            ++ownMisses_[in.Field(3)];
                        if (status == TOR_STATUS_OK) {
                            // the device token that spares this program the
                            // waits others' wrong passwords make
                            if (!in.Field(6).empty())
                                KeepDeviceToken(in.Field(3), in.Field(6));
                            // others' wrong tries: this program's own are not
                            // told back to it
                            int missed = 0;
                            if (qvmsg::ParseInt(in.Field(7), missed))
                                missed -= ownMisses_[in.Field(3)];
                            ownMisses_.erase(in.Field(3));
                            if (missed > 0) {
                                r.verify.result.missed = missed;
                                r.verify.result.missedAt = std::atoll(in.Field(8).c_str());
                            }
                        }
                        // the verification opens the id's account streams to
                        // this program's message channels, through its token
                        if (status == TOR_STATUS_OK && !in.Field(4).empty())
                            qvmsg::Engine::Get().SetStreamToken(in.Field(3), in.Field(4));
                        wp = 0;
                    } else {
                        wp = TOR_FAIL_BAD_ANSWER;
                    }
                } else {
                    // The answer to a password change: field 1 is the status and field 2 the
                    // seconds a locked id still has to wait.
                    int status = 0;
                    if (qvmsg::ParseInt(in.Field(1), status)) {
                        r.change.status = status;
                        int left = 0;
                        if (status == TOR_STATUS_LOCKED && qvmsg::ParseInt(in.Field(2), left) && left > 0)
                            r.change.lockSeconds = left;
                        wp = 0;
                    } else {
                        wp = TOR_FAIL_BAD_ANSWER;
                    }
                }
            }
            // From here Answer may hand out the result. Only a broken exchange or an unreadable
            // answer counts as failed; a readable one posts 0 whatever its status, and the caller
            // finds the refusal in the answer object.
            r.done = true;
            r.failed = wp != 0;
        }
        Post(static_cast<WPARAM>(wp), r.handle);
    }

    // Bounds the memory taken by notices that no query ever claims: the 65th ticket pushes out the
    // oldest.
    static constexpr std::size_t kEarlyTickets = 64;
    std::deque<std::string> early_;  // tickets announced before their answer
    std::map<std::string, int> ownMisses_;  // this program's wrong passwords by query id since its last verification

    std::mutex mu_;
    std::condition_variable wake_;
    std::mutex linkMu_;  // one exchange at a time on the link
    qvmsg::Link link_;
    std::thread worker_;
    bool stop_ = false;
    std::string host_, path_;
    int port_ = 0;
    HWND wnd_ = nullptr;
    TORNotifyFn fn_ = nullptr;
    void* fnContext_ = nullptr;
    TORPageOpener opener_ = DefaultOpener;
    void* openerContext_ = nullptr;
    DWORD next_ = 1;
    std::map<DWORD, std::shared_ptr<Request>> requests_;
    std::deque<std::shared_ptr<Request>> queue_;
};

// FALSE with the reason for the caller's GetLastError: malformed records are
// ERROR_INVALID_PARAMETER, requests without a server ERROR_NOT_FOUND.
BOOL Fail(DWORD error) {
    ::SetLastError(error);
    // Lets callers set the reason and return in one statement.
    return FALSE;
}

bool QueryFrame(const TORParamQueryTDF* p, bool async, qvmsg::Frame& f) {
    std::string user, branch, id, codes;
    // All texts must be terminated within their fields, and the query id and the codes must not be
    // empty. The user and the branch may be.
    if (!p || !Field(p->userId, sizeof p->userId, user) || !Field(p->branch, sizeof p->branch, branch) ||
        !Field(p->queryId, sizeof p->queryId, id) || !Field(p->codes, sizeof p->codes, codes) || id.empty() ||
        codes.empty())
        return Fail(ERROR_INVALID_PARAMETER);
    // The order of the fields is part of the protocol; Submit puts the handle in front. The last
    // one tells the server whether to answer directly or with a ticket.
    f = qvmsg::Frame{'T', {user, branch, id, codes, std::to_string(p->requery), async ? "1" : "0"}};
    return true;
}

} // namespace

BOOL qvQueryProxyInit(HWND notifyWnd, int, LPCSTR, LPCSTR) {
    if (!notifyWnd)
        return FALSE;
    Service::Get().Bind(notifyWnd);
    return TRUE;
}

// Only removes the window. Requests go on, and a callback set separately still gets its
// notifications.
void qvQueryProxyFini() { Service::Get().Bind(nullptr); }

BOOL TORInit(HINSTANCE, LPCSTR, LPCSTR, LPCSTR) { return TRUE; }

int TORProcessCmdLine(LPCSTR, BOOL*, int) { return 1; }

BOOL TORInitData() { return TRUE; }

// There are no class factories to register on this platform: the service is
// reached through these calls only.
BOOL TORRegisterClassFactory() { return TRUE; }

BOOL TORConnect(LPCSTR host, LPCSTR path) {
    return host && Service::Get().Connect(host, path ? path : "") ? TRUE : FALSE;
}

void TORDisConnect() { Service::Get().Disconnect(); }

void TORFiniData() {}

void TORFini() { Service::Get().Fini(); }

namespace {
// Seconds to add to the machine's clock for the server's; valid once known.
std::atomic<long long> g_serverOffset{0};
// Tells a known difference of 0 from no notice received yet.
std::atomic<bool> g_serverKnown{false};
} // namespace

void TORSetServerTime(int date, int time) {
    std::time_t moment = 0;
    if (!win32::LocalMomentOf(date, time, &moment)) return;
    // Keeps the difference rather than the time, so the clock runs on between notices. A notice of
    // 09:00:05 while the machine says 09:00:00 stores 5, and a minute later 09:01:05 is returned.
    g_serverOffset.store(static_cast<long long>(moment) - static_cast<long long>(std::time(nullptr)));
    // Set after the offset, so a reader that finds the clock known for the first time does not use
    // the initial 0.
    g_serverKnown.store(true);
}

BOOL TORGetServerTime(int* date, int* time) {
    if (!g_serverKnown.load()) return FALSE;
    const std::time_t now = static_cast<std::time_t>(static_cast<long long>(std::time(nullptr)) + g_serverOffset.load());
    if (!win32::SplitLocalMoment(now, date, time)) return FALSE;
    return TRUE;
}

void TORResetServerTime() {
    g_serverKnown.store(false);
    g_serverOffset.store(0);
}

BOOL TORQueryTDF(const TORParamQueryTDF* param, DWORD* handle) {
    if (!handle)
        return FALSE;
    *handle = 0;
    qvmsg::Frame f;
    if (!QueryFrame(param, false, f))
        return FALSE;
    // A malformed record has already set its own error in QueryFrame; a false result from Submit
    // means that no server is set.
    return Service::Get().Submit('T', std::move(f), handle) ? TRUE : Fail(ERROR_NOT_FOUND);
}

BOOL TORAsyncQueryTDF(const TORParamQueryTDF* param, DWORD* handle) {
    if (!handle)
        return FALSE;
    *handle = 0;
    qvmsg::Frame f;
    if (!QueryFrame(param, true, f))
        return FALSE;
    return Service::Get().Submit('Y', std::move(f), handle) ? TRUE : Fail(ERROR_NOT_FOUND);
}

BOOL TORGetInterfaceQueryTDF(DWORD handle, ITORTDF** answer) {
    // Picks the answer by handle and kind, so a handle from TORAsyncQueryTDF gives FALSE here. The
    // interface belongs to the request and goes with TORRelease.
    if (!answer)
        return FALSE;
    *answer = Service::Get().Answer<ITORTDF>(handle, 'T', [](Request& r) -> ITORTDF* { return &r.tdf; });
    return *answer ? TRUE : FALSE;
}

BOOL TORGetInterfaceAsyncQueryTDF(DWORD handle, ITORTDF** answer) {
    if (!answer)
        return FALSE;
    *answer = Service::Get().Answer<ITORTDF>(handle, 'Y', [](Request& r) -> ITORTDF* { return &r.tdf; });
    return *answer ? TRUE : FALSE;
}

BOOL TORAsyncTDFReady(const TORParamAsyncTDFReady* param) {
    std::string ticket;
    // Tickets are exactly 16 characters, which fills the field up to its terminator.
    if (!param || !Field(param->notice, sizeof param->notice, ticket) || ticket.size() != 16)
        return FALSE;
    return Service::Get().Ready(ticket) ? TRUE : FALSE;
}

BOOL TORCancel(DWORD handle) { return Service::Get().Cancel(handle) ? TRUE : FALSE; }

BOOL TORRelease(DWORD handle) { return Service::Get().Release(handle) ? TRUE : FALSE; }

BOOL TORVerify(const TORParamVerify* p, DWORD* handle) {
    if (!handle)
        return FALSE;
    *handle = 0;
    std::string user, branch, id, login, password;
    if (!p || !Field(p->userId, sizeof p->userId, user) || !Field(p->branch, sizeof p->branch, branch) ||
        !Field(p->queryId, sizeof p->queryId, id) || !Field(p->loginName, sizeof p->loginName, login) ||
        !Field(p->password, sizeof p->password, password) || id.empty())
        return Fail(ERROR_INVALID_PARAMETER);
    // The device token kept for this id goes along with the password; a later right answer may
    // bring a new one, which Work stores.
    qvmsg::Frame f{'V', {user, branch, id, login, password, DeviceTokenOf(id)}};
    Wipe(password);
    return Service::Get().Submit('V', std::move(f), handle) ? TRUE : Fail(ERROR_NOT_FOUND);
}

BOOL TORGetInterfaceVerify(DWORD handle, ITORVerify** answer) {
    if (!answer)
        return FALSE;
    *answer = Service::Get().Answer<ITORVerify>(handle, 'V', [](Request& r) -> ITORVerify* { return &r.verify; });
    return *answer ? TRUE : FALSE;
}

BOOL TORChangePwd(const TORParamChangePwd* p, DWORD* handle) {
    if (!handle)
        return FALSE;
    *handle = 0;
    std::string user, branch, id, oldPwd, newPwd;
    if (!p || !Field(p->userId, sizeof p->userId, user) || !Field(p->branch, sizeof p->branch, branch) ||
        !Field(p->queryId, sizeof p->queryId, id) || !Field(p->oldPassword, sizeof p->oldPassword, oldPwd) ||
        !Field(p->newPassword, sizeof p->newPassword, newPwd) || id.empty())
        return Fail(ERROR_INVALID_PARAMETER);
    // Carries the same device token as a verification, in the same last position.
    qvmsg::Frame f{'P', {user, branch, id, oldPwd, newPwd, DeviceTokenOf(id)}};
    Wipe(oldPwd);
    Wipe(newPwd);
    return Service::Get().Submit('P', std::move(f), handle) ? TRUE : Fail(ERROR_NOT_FOUND);
}

BOOL TORGetInterfaceChangePasswd(DWORD handle, ITORChangePasswd** answer) {
    if (!answer)
        return FALSE;
    *answer =
        Service::Get().Answer<ITORChangePasswd>(handle, 'P', [](Request& r) -> ITORChangePasswd* { return &r.change; });
    return *answer ? TRUE : FALSE;
}

BOOL TOROpenPage(const TORParamOpenPage* p) {
    std::string user, branch, id, login;
    if (!p || !Field(p->userId, sizeof p->userId, user) || !Field(p->branch, sizeof p->branch, branch) ||
        !Field(p->queryId, sizeof p->queryId, id) || !Field(p->loginName, sizeof p->loginName, login))
        return FALSE;
    qvmsg::Frame in;
    int fail = 0;
    // Runs on the caller's thread, so it blocks for the round trip. Frames sent this way carry no
    // handle, which is why the status is field 0 here and field 1 in the worker's answers.
    if (!Service::Get().Exchange(qvmsg::Frame{'O', {user, branch, id, login, std::to_string(p->page)}}, 'o', in,
                                 &fail) ||
        in.IntField(0, -1) != TOR_STATUS_OK)
        return FALSE;
    const std::string& address = in.Field(1);
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0)
        return FALSE;  // only web addresses are handed to the opener
    return Service::Get().Open(address);
}

BOOL TORGetSalesAuth(const TORParamSalesAuth* p, ITORSalesAuth** reply) {
    if (!reply)
        return FALSE;
    *reply = nullptr;
    std::string user, account;
    if (!p || !Field(p->userName, sizeof p->userName, user) || !Field(p->account, sizeof p->account, account))
        return FALSE;
    qvmsg::Frame in;
    int fail = 0;
    if (!Service::Get().Exchange(qvmsg::Frame{'A', {user, account}}, 's', in, &fail))
        return FALSE;
    int kind = 0;
    // A number in field 0 also proves that the frame has at least one field, which the begin() + 1
    // below relies on.
    if (!qvmsg::ParseInt(in.Field(0), kind))
        return FALSE;
    auto* s = new Sales;
    // Any numeric kind yields an object, including 9 for someone who is not a sales user, so the
    // caller has to look at GetKind and call Release in either case.
    s->kind = kind;
    s->items.assign(in.fields.begin() + 1, in.fields.end());
    *reply = s;
    return TRUE;
}

BOOL TORUniqueAID(const TORParamUniqueAID* p) {
    std::string account;
    if (!p || !Field(p->account, sizeof p->account, account) || account.empty())
        return FALSE;
    qvmsg::Frame in;
    int fail = 0;
    // TRUE needs both a completed exchange and status 6; a refusal and a lost connection look the
    // same to the caller.
    return Service::Get().Exchange(qvmsg::Frame{'U', {account, std::to_string(p->type)}}, 'u', in, &fail) &&
                   in.IntField(0, -1) == TOR_STATUS_OK
               ? TRUE
               : FALSE;
}

void TORSetNotifyCallback(TORNotifyFn fn, void* context) { Service::Get().SetCallback(fn, context); }

void TORSetPageOpener(TORPageOpener fn, void* context) { Service::Get().SetOpener(fn, context); }
