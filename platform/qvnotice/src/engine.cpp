/*
 * Runs one thread per channel, which connects, says hello, presents tokens, subscribes and reads
 * frames, and tries again after a lost link. Rows from the servers land in Symbol objects and
 * query answers in QueryAnswer objects; notifications then go to a callback or a window. Impl::mu
 * guards the shared maps: work is collected under it, and frames and notifications go out after it
 * is released. A caller gives a channel's address before Connect, or with Open, and subscribes
 * with AddMsg before taking a symbol handle.
 */
#include "qvnotice/msgengine.h"
#include "qvnotice/msgwire.h"

#include "qvlog/qvlog.h"
#include "win32/winuser.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace qvmsg {

// Cuts the text to width - 1 bytes and fills the rest with zeros, so a 9-byte field holds 8
// characters and a NUL. The width must be at least 1.
void PutText(unsigned char* dst, std::size_t width, const std::string& text) {
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), std::min(text.size(), width - 1));
}

// A field without a NUL is taken at its full width, so the source need not be terminated.
std::string GetText(const unsigned char* src, std::size_t width) {
    const auto* end = static_cast<const unsigned char*>(std::memchr(src, 0, width));
    return std::string(reinterpret_cast<const char*>(src), end ? static_cast<std::size_t>(end - src) : width);
}

namespace {

CQVLog& MsgLog() {
    static CQVLog* log = new CQVLog("Msg");  // lives to the end of the process
    return *log;
}

// These two limits are one less than the msgId and msgKey fields of MSGParamQuery, which leaves
// room for the NUL.
constexpr std::size_t kMaxId = 8;
constexpr std::size_t kMaxKey = 16;
constexpr unsigned kRing = 4096;
constexpr int kConnectTimeoutMs = 3000;
constexpr int kRetryMs = 1000;

// The separator keeps pairs apart that would otherwise join to the same text, such as "AB" with
// "C" and "A" with "BC".
std::string SymKey(const std::string& id, const std::string& key) { return id + '\x01' + key; }

void PutInt(unsigned char* dst, std::int32_t v) { std::memcpy(dst, &v, 4); }

// One stream with two counts: adds for subscriptions and handles for GetSymbol calls. It is
// dropped when both have come down to 0. Row i of the vector has sequence number i + 1.
struct Symbol {
    std::string id;
    std::string key;
    std::vector<std::string> rows;
    MsgHeader header{};
    int adds = 0;
    int handles = 0;
};

// Made by Query in the waiting state, then completed once, either by a 'D' frame or by
// FailQueries. The map of queries owns it, so a pointer from Answer ends with Release or Shutdown.
struct QueryAnswer final : IMSGData {
    DWORD handle = 0;
    std::string channel;
    bool done = false;
    bool cancelled = false;
    int status = -1;
    bool hasHeader = false;
    MsgHeader header{};
    char kind = '0';
    int mark3 = 0;
    int count = 0;
    int length = 0;
    std::string records;

    int GetStatus() override { return status; }
    const MsgHeader* GetHeader() override { return hasHeader ? &header : nullptr; }
    char GetKind() override { return kind; }
    int GetMark3() override { return mark3; }
    int GetCount() override { return count; }
    int GetLength() override { return length; }
    // No buffer size is passed: the caller must provide count times length bytes. A failed query
    // copies nothing.
    BOOL ReadRecords(void* buffer) override {
        if (!buffer || status != 0)
            return FALSE;
        std::memcpy(buffer, records.data(), records.size());
        return TRUE;
    }
    ~QueryAnswer() override = default;
};

} // namespace

// Shared by the map and the channel's thread, so it outlives its removal from the map. sendMu
// covers writes and the replacing or closing of the link. Reads go without it, because only the
// channel's own thread puts a link in or closes it. waitMu and wake serve the pause between
// attempts.
struct Channel {
    ChannelSpec spec;
    bool haveInfo = false;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> up{false};
    std::mutex sendMu;
    Link link;
    std::mutex waitMu;
    std::condition_variable wake;

    // The lock keeps frames from different threads whole on the wire. False when the channel is
    // not up.
    bool Send(const Frame& f) {
        std::lock_guard<std::mutex> lock(sendMu);
        return up && link.IsOpen() && link.Send(f);
    }
};

struct Engine::Impl {
    std::mutex mu;  // everything below except the channels' own links
    HWND wnd = nullptr;
    VDMsgNotifyFn fn = nullptr;
    void* fnContext = nullptr;
    std::string auth;
    std::map<std::string, std::string> streamTokens;  // query id -> token
    std::map<std::string, std::string> loginTokens;   // trade login id -> report token

    struct Slot {
        unsigned id = 0;
        int kind = -1;
        MsgNotifyRecord rec{};
    };
    // Made with the first notification: an engine that never gets one (and
    // the program's start) does not clear 1.8 MB for it.
    std::vector<Slot> ring;
    unsigned nextNotify = 1;

    std::map<std::string, std::shared_ptr<Channel>> channels;
    std::map<std::string, std::shared_ptr<Symbol>> symbols;
    // Keyed by address, so a handle from a caller is looked up and never dereferenced before it is
    // known. The shared_ptr keeps the symbol alive after its last RemoveMsg.
    std::map<Symbol*, std::shared_ptr<Symbol>> handles;
    std::map<DWORD, std::unique_ptr<QueryAnswer>> queries;
    DWORD nextQuery = 1;

    // Called with mu held; the message goes out after the lock is dropped.
    struct Out {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    // Ids start at 1 and skip 0 when they wrap, as GetNotify treats 0 as unknown. The slot is the
    // id modulo 4096: id 5000 goes to slot 904 and overwrites the record of id 904. The caller
    // holds mu.
    unsigned Record(int kind, const MsgNotifyRecord& rec) {
        unsigned id = nextNotify++;
        if (nextNotify == 0)
            nextNotify = 1;
        if (ring.empty())
            ring.resize(kRing);
        Slot& s = ring[id % kRing];
        s.id = id;
        s.kind = kind;
        s.rec = rec;
        return id;
    }
    // Copies the target under mu and calls it without the lock, so a callback may call back into
    // the engine, for instance GetNotify. Call it with mu released, since the mutex is not
    // recursive. The callback goes before the window; with neither set, the messages are dropped.
    void Deliver(const std::vector<Out>& out) {
        HWND w;
        VDMsgNotifyFn f;
        void* ctx;
        {
            std::lock_guard<std::mutex> lock(mu);
            w = wnd;
            f = fn;
            ctx = fnContext;
        }
        for (const auto& o : out) {
            if (f)
                f(o.msg, o.wp, o.lp, ctx);
            else if (w)
                ::PostMessage(w, o.msg, o.wp, o.lp);
        }
    }
    void NotifyStatus(const std::string& key, int code) {
        MsgNotifyRecord rec{};
        PutText(rec.bytes, 276, key);
        PutInt(rec.bytes + 276, code);
        unsigned id;
        {
            std::lock_guard<std::mutex> lock(mu);
            id = Record(MSGN_STATUS, rec);
        }
        MsgLog().Write(64, "Msg channel %s status %d", key.c_str(), code);
        Deliver({{WM_MSG_NOTIFY, MSGN_STATUS, static_cast<LPARAM>(id)}});
    }
    // A channel that stopped for good without being asked to (kind 9).
    void NotifyDown(const std::string& key) {
        MsgNotifyRecord rec{};
        PutText(rec.bytes, 276, key);
        unsigned id;
        {
            std::lock_guard<std::mutex> lock(mu);
            id = Record(MSGN_DOWN, rec);
        }
        Deliver({{WM_MSG_NOTIFY, MSGN_DOWN, static_cast<LPARAM>(id)}});
    }
    // Layout: id in bytes 0-8, key in 9-25, one-based row index at 28, row count at 32.
    static MsgNotifyRecord StreamRecord(const Symbol& s, int index, int count) {
        MsgNotifyRecord rec{};
        PutText(rec.bytes, 9, s.id);
        PutText(rec.bytes + 9, 17, s.key);
        PutInt(rec.bytes + 28, index);
        PutInt(rec.bytes + 32, count);
        return rec;
    }

    void RunChannel(std::shared_ptr<Channel> ch);
    bool HandleFrame(Channel& ch, const Frame& f);
    bool ApplyRows(RowsFrame& rf, std::vector<Out>& out);
    void FailQueries(const std::string& channel, int status);
    void Subscribe(Channel& ch);
    void PresentTokens(Channel& ch);
    void StopChannel(const std::shared_ptr<Channel>& ch);
};

Engine& Engine::Get() {
    // Lives to the end of the process; its channel threads are stopped at exit
    // so that none of them posts into a window layer that is going away.
    static Engine* engine = [] {
        auto* e = new Engine;
        std::atexit([] { Engine::Get().Shutdown(); });
        return e;
    }();
    return *engine;
}

Engine::Engine() : impl_(std::make_unique<Impl>()) {}
// The threads use impl_, so they have to be stopped before it is destroyed.
Engine::~Engine() { Shutdown(); }

void Engine::SetNotifyWindow(HWND wnd) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->wnd = wnd;
}

void Engine::SetNotifyCallback(VDMsgNotifyFn fn, void* context) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->fn = fn;
    impl_->fnContext = context;
}

// The stored id is compared because the slot may hold a newer record. Reading does not use the
// record up, and a null record still yields the kind.
int Engine::GetNotify(unsigned id, MsgNotifyRecord* record) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (id == 0 || impl_->ring.empty())
        return -1;
    const auto& s = impl_->ring[id % kRing];
    if (s.id != id)
        return -1;
    if (record)
        *record = s.rec;
    return s.kind;
}

// Read at each connection attempt, so a new key reaches channels already up only when they connect
// again.
void Engine::SetAuth(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->auth = key;
}

void Engine::SetStreamToken(const std::string& queryId, const std::string& token) {
    if (queryId.empty() || token.empty())
        return;
    std::vector<std::shared_ptr<Channel>> up;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        // Stored before the channels are looked at, while a channel's thread marks itself up
        // before it reads the tokens. Whichever side comes first, a channel just coming up is
        // presented the token, perhaps twice.
        impl_->streamTokens[queryId] = token;
        for (auto& [k, ch] : impl_->channels)
            if (ch->up && ch->spec.dataMode == MSG_CONN_QUERY)
                up.push_back(ch);
    }
    for (auto& ch : up)
        ch->Send(Frame{'K', {queryId, token}});
}

void Engine::SetLoginToken(const std::string& loginId, const std::string& token) {
    if (loginId.empty())
        return;
    std::vector<std::shared_ptr<Channel>> up;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->loginTokens.find(loginId);
        if (token.empty()) {
            // Withdrawing a token that is not held sends nothing. For one that is held, the
            // channels get an 'L' frame with an empty token.
            if (it == impl_->loginTokens.end())
                return;
            std::fill(it->second.begin(), it->second.end(), '\0');
            impl_->loginTokens.erase(it);
        } else {
            impl_->loginTokens[loginId] = token;
        }
        for (auto& [k, ch] : impl_->channels)
            if (ch->up && ch->spec.dataMode == MSG_CONN_QUERY)
                up.push_back(ch);
    }
    for (auto& ch : up)
        ch->Send(Frame{'L', {loginId, token}});
}

bool Engine::AddConnectInfo(const std::string& key, const std::string& host, int port) {
    if (key.empty() || key.size() > 128 || port <= 0 || port > 65535)
        return false;
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto& ch = impl_->channels[key];
    if (!ch)
        ch = std::make_shared<Channel>();
    // The channel's thread reads spec without a lock, so spec may change only while no thread is
    // attached.
    if (ch->thread.joinable())
        return false;  // connected: the address stays until it is disconnected
    ch->spec.key = key;
    ch->spec.host = host;
    ch->spec.port = port;
    ch->haveInfo = true;
    return true;
}

bool Engine::RemoveConnectInfo(const std::string& key) {
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->channels.find(key);
        if (it == impl_->channels.end())
            return false;
        ch = it->second;
        impl_->channels.erase(it);
    }
    // Done without mu: the join waits for a thread that may itself need mu to finish. The entry is
    // already out of the map, so nobody can find the channel and start it again.
    impl_->StopChannel(ch);
    return true;
}

// True means that a thread is attached, not that the server was reached; the outcome comes as a
// status notification.
bool Engine::Connect(const std::string& key, int dataMode) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->channels.find(key);
    if (it == impl_->channels.end() || !it->second->haveInfo)
        return false;
    auto ch = it->second;
    // Stays true after a refused channel's thread has ended by itself, until StopChannel joins it.
    // Such a channel needs Disconnect before Connect starts it anew.
    if (ch->thread.joinable())
        return true;
    ch->spec.dataMode = dataMode;
    ch->stop = false;
    ch->thread = std::thread([this, ch] { impl_->RunChannel(ch); });
    return true;
}

bool Engine::Open(const ChannelSpec& spec) {
    if (spec.key.empty() || spec.key.size() > 128 || spec.port <= 0 || spec.port > 65535)
        return false;
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto& ch = impl_->channels[spec.key];
    if (!ch)
        ch = std::make_shared<Channel>();
    // For a channel with a thread the new address and account are ignored.
    if (ch->thread.joinable())
        return true;
    ch->spec = spec;
    ch->haveInfo = true;
    ch->stop = false;
    auto keep = ch;
    ch->thread = std::thread([this, keep] { impl_->RunChannel(keep); });
    return true;
}

bool Engine::Disconnect(const std::string& key) {
    std::shared_ptr<Channel> ch;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->channels.find(key);
        if (it == impl_->channels.end() || !it->second->thread.joinable())
            return false;
        ch = it->second;
    }
    // The channel stays in the map with its address, so Connect can start it again. The closed
    // status follows the stop, after whatever the thread reported last.
    impl_->StopChannel(ch);
    impl_->NotifyStatus(key, MSGS_CLOSED);
    return true;
}

bool Engine::IsConnected(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->channels.find(key);
    // Up holds from an accepted hello to the end of that link; during retries the answer is false.
    return it != impl_->channels.end() && it->second->up;
}

// Stops the thread and waits for it; the caller must not hold mu. While the thread is connecting
// or waiting for the hello's answer it uses a link of its own, which Shutdown does not reach, so
// the join can last until those time-outs (3 and 5 seconds) run out.
void Engine::Impl::StopChannel(const std::shared_ptr<Channel>& ch) {
    // Set before the link is shut down and the pause is woken, so that the thread finds it on
    // waking.
    ch->stop = true;
    {
        std::lock_guard<std::mutex> lock(ch->sendMu);
        ch->link.Shutdown();
    }
    ch->wake.notify_all();
    // A callback runs on the channel's thread and may stop that same channel; joining itself would
    // never return.
    if (ch->thread.joinable() && ch->thread.get_id() != std::this_thread::get_id())
        ch->thread.join();
    FailQueries(ch->spec.key, -3);
}

// Marks every waiting query of the channel as done with the given status, so that Answer hands it
// out as a failure. Finished queries keep their result, and cancelled ones get no message.
void Engine::Impl::FailQueries(const std::string& channel, int status) {
    std::vector<Out> out;
    {
        std::lock_guard<std::mutex> lock(mu);
        for (auto& [h, q] : queries) {
            if (!q->done && !q->cancelled && q->channel == channel) {
                q->done = true;
                q->status = status;
                out.push_back({WM_MSG_DIRECT_NOTIFY, 0, static_cast<LPARAM>(h)});
            }
        }
    }
    Deliver(out);
}

// Runs after each connection, since a new link has no subscriptions yet. A symbol kept only by its
// handles (adds is 0) is not asked for.
void Engine::Impl::Subscribe(Channel& ch) {
    std::vector<std::pair<std::string, std::string>> subs;
    {
        std::lock_guard<std::mutex> lock(mu);
        for (const auto& [k, s] : symbols)
            if (s->adds > 0)
                subs.emplace_back(s->id, s->key);
    }
    for (const auto& [id, key] : subs)
        ch.Send(Frame{'A', {id, key}});
}

// Both token maps are copied under mu and sent after it is released, so a slow link does not hold
// up the engine. Other data modes get no tokens.
void Engine::Impl::PresentTokens(Channel& ch) {
    if (ch.spec.dataMode != MSG_CONN_QUERY)
        return;
    std::vector<std::pair<std::string, std::string>> tokens;
    {
        std::lock_guard<std::mutex> lock(mu);
        tokens.assign(streamTokens.begin(), streamTokens.end());
    }
    for (const auto& [id, token] : tokens)
        ch.Send(Frame{'K', {id, token}});
    {
        std::lock_guard<std::mutex> lock(mu);
        tokens.assign(loginTokens.begin(), loginTokens.end());
    }
    for (const auto& [id, token] : tokens)
        ch.Send(Frame{'L', {id, token}});
}

void Engine::Impl::RunChannel(std::shared_ptr<Channel> ch) {
    bool everUp = false;
    // The last failure reported. The same one is not reported again on the next attempt, so a
    // server that stays away gives one status and not one per retry. A successful connection
    // clears it.
    int lastFailure = 0;
    while (!ch->stop) {
        std::string error;
        Link link;
        if (!link.Connect(ch->spec.host, ch->spec.port, kConnectTimeoutMs, &error)) {
            if (lastFailure != MSGS_NO_SERVER)
                NotifyStatus(ch->spec.key, MSGS_NO_SERVER);
            lastFailure = MSGS_NO_SERVER;
        } else {
            std::string auth;
            {
                std::lock_guard<std::mutex> lock(mu);
                auth = this->auth;
            }
            Frame hello{'H', {auth, ch->spec.key, ch->spec.account, std::to_string(ch->spec.dataMode)}};
            Frame answer;
            bool timedOut = false;
            // The server must answer the hello with an 'S' frame within 5 seconds. Silence counts
            // as no server; a failed send, a broken link or any other frame counts as bad data.
            if (!link.Send(hello) || !link.Read(answer, 5000, &error, &timedOut) || answer.op != 'S') {
                int code = timedOut ? MSGS_NO_SERVER : MSGS_BAD_DATA;
                if (lastFailure != code)
                    NotifyStatus(ch->spec.key, code);
                lastFailure = code;
            } else if (answer.IntField(0) == MSGS_LOST) {
                // the server has no room now: tried again like a lost connection
                MsgLog().Write(8, "Msg channel %s: %s", ch->spec.key.c_str(), answer.Field(1).c_str());
                if (lastFailure != MSGS_LOST)
                    NotifyStatus(ch->spec.key, MSGS_LOST);
                lastFailure = MSGS_LOST;
            } else if (answer.IntField(0) != MSGS_CONNECTED) {
                MsgLog().Write(8, "Msg channel %s refused: %s", ch->spec.key.c_str(), answer.Field(1).c_str());
                NotifyStatus(ch->spec.key, MSGS_REFUSED);
                NotifyDown(ch->spec.key);
                break;  // the same hello would be refused again
            } else {
                {
                    // StopChannel sets stop and then takes this lock to shut the link down. Either
                    // the stop is seen here, or the new link is already in place for the shutdown
                    // to reach; without the lock a stop could fall in between.
                    std::lock_guard<std::mutex> lock(ch->sendMu);
                    if (ch->stop)
                        break;
                    // Also carries over bytes read ahead behind the hello's answer.
                    ch->link.TakeFrom(link);
                    ch->up = true;
                }
                NotifyStatus(ch->spec.key, everUp ? MSGS_RECONNECTED : MSGS_CONNECTED);
                everUp = true;
                lastFailure = 0;
                // Tokens go before the subscriptions, because they open the account streams that
                // Subscribe may ask for.
                PresentTokens(*ch);
                Subscribe(*ch);
                bool bad = false;
                while (!ch->stop) {
                    Frame f;
                    // The 200 ms limit lets the loop look at stop even when the server sends
                    // nothing; a time-out is no failure here.
                    if (!ch->link.Read(f, 200, &error, &timedOut)) {
                        if (timedOut)
                            continue;
                        // Tells an ordinary end of the connection from bad data by the start of
                        // the error text, so the status depends on that wording.
                        bad = error.rfind("connection closed", 0) != 0;
                        break;
                    }
                    if (!HandleFrame(*ch, f)) {
                        error = "unexpected frame";
                        bad = true;
                        break;
                    }
                }
                {
                    // Under the lock, so that no Send is writing to the socket while it is closed.
                    std::lock_guard<std::mutex> lock(ch->sendMu);
                    ch->up = false;
                    ch->link.Close();
                }
                // Answers can come only over the link a query went out on, so the waiting ones are
                // failed before any reconnection.
                FailQueries(ch->spec.key, -2);
                if (ch->stop)
                    break;
                MsgLog().Write(8, "Msg channel %s: %s", ch->spec.key.c_str(), error.c_str());
                lastFailure = bad ? MSGS_BAD_DATA : MSGS_LOST;
                NotifyStatus(ch->spec.key, lastFailure);
            }
        }
        std::unique_lock<std::mutex> lock(ch->waitMu);
        // Each failed attempt or lost link waits 1000 ms before the next; the condition on stop
        // ends the wait early.
        ch->wake.wait_for(lock, std::chrono::milliseconds(kRetryMs), [&] { return ch->stop.load(); });
    }
}

// Places the rows of a frame in their symbol; true when they do not follow
// what the symbol holds (nothing is placed then).
bool Engine::Impl::ApplyRows(RowsFrame& rf, std::vector<Out>& out) {
    std::lock_guard<std::mutex> lock(mu);
    auto it = symbols.find(SymKey(rf.id, rf.key));
    if (it == symbols.end() || it->second->adds == 0)
        return false;  // not (or no longer) subscribed
    Symbol& s = *it->second;
    // A new generation or trade date means that the rows held belong to an older stream. With no
    // rows held there is nothing to drop, so the first rows of a symbol bring no reset message.
    bool reset = (rf.generation != s.header.generation || rf.tradeDate != s.header.tradeDate) && !s.rows.empty();
    if (reset) {
        s.rows.clear();
        s.header.rowCount = 0;
        s.header.lastSeq = 0;
    }
    s.header.generation = rf.generation;
    s.header.tradeDate = rf.tradeDate;
    if (reset)
        out.push_back({WM_MSG_NOTIFY, MSGN_RESET, static_cast<LPARAM>(Record(MSGN_RESET, StreamRecord(s, 0, 0)))});
    // Sequence numbers start at 1: with 3 rows held, first = 4 gives index 3 and appends. With 2
    // held the same frame leaves a gap and is turned down. A first of 0 wraps to a huge index and
    // also counts as a gap.
    std::size_t at = static_cast<std::size_t>(rf.first - 1);
    if (at > s.rows.size())
        return true;
    // Rows may overlap those held and then replace them: with 5 held, first = 4 and 3 rows
    // overwrite rows 4 and 5 and add row 6.
    std::size_t n = rf.rows.size();
    if (s.rows.size() < at + n)
        s.rows.resize(at + n);
    for (std::size_t i = 0; i < n; ++i)
        s.rows[at + i] = std::move(rf.rows[i]);
    s.header.rowCount = static_cast<std::int32_t>(s.rows.size());
    // Equal to the row count, because rows are numbered from 1 without gaps.
    s.header.lastSeq = static_cast<std::int32_t>(s.rows.size());
    if (n == 1)
        out.push_back({WM_MSG_NOTIFY, MSGN_ROW, static_cast<LPARAM>(Record(MSGN_ROW, StreamRecord(s, rf.first, 1)))});
    else if (n > 1)
        out.push_back({WM_MSG_NOTIFY, MSGN_ROWS,
                       static_cast<LPARAM>(Record(MSGN_ROWS, StreamRecord(s, rf.first, static_cast<int>(n))))});
    return false;
}

// False makes RunChannel drop the connection: a malformed 'R' or 'D' frame or an unknown
// operation. Frames for a symbol or query no longer held are passed over with true, since they can
// still be under way when it is given up.
bool Engine::Impl::HandleFrame(Channel& ch, const Frame& f) {
    std::vector<Out> out;
    if (f.op == 'R') {
        RowsFrame rf;
        if (!ParseRows(f, rf))
            return false;
        if (ApplyRows(rf, out)) {
            // a gap: ask for the stream whole again
            Deliver(out);
            ch.Send(Frame{'A', {rf.id, rf.key}});
            return true;
        }
    } else if (f.op == 'I') {
        // Held to the end of this branch only, so Deliver below runs without it; the same goes for
        // the 'D' branch.
        std::lock_guard<std::mutex> lock(mu);
        auto it = symbols.find(SymKey(f.Field(0), f.Field(1)));
        if (it == symbols.end())
            return true;
        MsgNotifyRecord rec = StreamRecord(*it->second, 0, 0);
        std::memset(rec.bytes + 26, 0, sizeof rec.bytes - 26);
        // The text runs over the index and count fields: 428 - 26 = 402 bytes, so at most 401
        // characters and the NUL.
        PutText(rec.bytes + 26, sizeof rec.bytes - 26, f.Field(2));
        out.push_back({WM_MSG_NOTIFY, MSGN_INSTANCE, static_cast<LPARAM>(Record(MSGN_INSTANCE, rec))});
    } else if (f.op == 'D') {
        AnswerFrame af;
        if (!ParseAnswer(f, af))
            return false;
        int handle = af.handle, status = af.status, date = af.tradeDate, last = af.lastSeq, gen = af.generation,
            len = af.length;
        const std::string& recs = af.records;
        std::lock_guard<std::mutex> lock(mu);
        auto it = queries.find(static_cast<DWORD>(handle));
        // An answer counts once, and only from the channel that the query was sent on.
        if (it == queries.end() || it->second->done || it->second->cancelled || it->second->channel != ch.spec.key)
            return true;
        QueryAnswer& q = *it->second;
        q.done = true;
        q.status = status;
        q.kind = af.kind;
        q.hasHeader = status == 0;
        q.header.tradeDate = date;
        q.header.lastSeq = last;
        q.header.generation = gen;
        q.mark3 = gen;
        q.length = len;
        // 120 bytes with a length of 40 make 3 records; a length of 0 gives none and avoids
        // dividing by it.
        q.count = len > 0 ? static_cast<int>(recs.size() / static_cast<std::size_t>(len)) : 0;
        q.header.rowCount = q.count;
        q.header.rowSize = len;
        q.records = recs;
        out.push_back({WM_MSG_DIRECT_NOTIFY, 0, static_cast<LPARAM>(q.handle)});
    } else if (f.op == 'E') {
        MsgLog().Write(8, "Msg channel %s: server says %s", ch.spec.key.c_str(), f.Field(0).c_str());
    } else {
        return false;
    }
    Deliver(out);
    return true;
}

// Calls are counted per id and key: only the first one sends a request, and each needs its own
// RemoveMsg. True means the subscription is noted, even with no channel up.
bool Engine::AddMsg(const std::string& id, const std::string& key) {
    if (id.empty() || key.empty() || id.size() > kMaxId || key.size() > kMaxKey)
        return false;
    std::vector<std::shared_ptr<Channel>> up;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto& s = impl_->symbols[SymKey(id, key)];
        if (!s) {
            s = std::make_shared<Symbol>();
            s->id = id;
            s->key = key;
        }
        if (s->adds++ > 0)
            return true;
        // Channels that are not up yet need nothing here; Subscribe asks for the symbol when they
        // connect.
        for (auto& [k, ch] : impl_->channels)
            if (ch->up)
                up.push_back(ch);
    }
    for (auto& ch : up)
        ch->Send(Frame{'A', {id, key}});
    return true;
}

bool Engine::RemoveMsg(const std::string& id, const std::string& key) {
    std::vector<std::shared_ptr<Channel>> up;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->symbols.find(SymKey(id, key));
        if (it == impl_->symbols.end() || it->second->adds == 0)
            return false;
        if (--it->second->adds > 0)
            return true;
        // With handles still out, the symbol and its rows stay readable until the last
        // ReleaseSymbol removes it.
        if (it->second->handles == 0)
            impl_->symbols.erase(it);
        for (auto& [k, ch] : impl_->channels)
            if (ch->up)
                up.push_back(ch);
    }
    for (auto& ch : up)
        ch->Send(Frame{'U', {id, key}});
    return true;
}

// Works only for a subscribed stream. Each call needs its own ReleaseSymbol, though repeated calls
// give the same pointer.
void* Engine::GetSymbol(const std::string& id, const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->symbols.find(SymKey(id, key));
    if (it == impl_->symbols.end() || it->second->adds == 0)
        return nullptr;
    it->second->handles++;
    impl_->handles[it->second.get()] = it->second;
    return it->second.get();
}

void Engine::ReleaseSymbol(void* handle) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->handles.find(static_cast<Symbol*>(handle));
    if (it == impl_->handles.end())
        return;
    // A copy of the shared_ptr, because erasing the entry below could otherwise destroy the symbol
    // while it is still in use here.
    auto s = it->second;
    if (--s->handles > 0)
        return;
    impl_->handles.erase(it);
    if (s->adds == 0) {
        auto m = impl_->symbols.find(SymKey(s->id, s->key));
        if (m != impl_->symbols.end() && m->second == s)
            impl_->symbols.erase(m);
    }
}

int Engine::SymbolCount(void* handle) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->handles.find(static_cast<Symbol*>(handle));
    return it == impl_->handles.end() ? 0 : static_cast<int>(it->second->rows.size());
}

bool Engine::SymbolHeader(void* handle, MsgHeader* header) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->handles.find(static_cast<Symbol*>(handle));
    if (it == impl_->handles.end() || !header)
        return false;
    *header = it->second->header;
    return true;
}

// Cuts count to the rows held: with 10 rows, index 8 and count 5 give 3. Rows of 5 and 9
// characters make a row size of 10, so the second starts at byte 10 of the block. The caller owns
// the block and returns it with FreeBlock.
bool Engine::SymbolData(void* handle, int index, int count, char** block, int* rowSize, int* rows) {
    if (!block || !rowSize || !rows || index < 1 || count < 1)
        return false;
    *block = nullptr;
    *rowSize = 0;
    *rows = 0;
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->handles.find(static_cast<Symbol*>(handle));
    if (it == impl_->handles.end())
        return false;
    Symbol& s = *it->second;
    std::size_t from = static_cast<std::size_t>(index - 1);
    if (from >= s.rows.size())
        return false;
    std::size_t n = std::min(static_cast<std::size_t>(count), s.rows.size() - from);
    std::size_t size = 1;
    for (std::size_t i = 0; i < n; ++i)
        size = std::max(size, s.rows[from + i].size() + 1);
    // The trailing parentheses zero the block, which supplies the NULs after each row.
    char* out = new char[size * n]();
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(out + i * size, s.rows[from + i].data(), s.rows[from + i].size());
    // Kept so that SymbolHeader reports the row size of the latest block.
    s.header.rowSize = static_cast<std::int32_t>(size);
    *block = out;
    *rowSize = static_cast<int>(size);
    *rows = static_cast<int>(n);
    return true;
}

void Engine::FreeBlock(char* block) { delete[] block; }

// Keeps the generation and trade date, and sends no message. If the next frame starts after row 1,
// ApplyRows sees a gap and the whole stream is asked for again.
void Engine::ClearBuffer(const std::string& id, const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->symbols.find(SymKey(id, key));
    if (it == impl_->symbols.end())
        return;
    it->second->rows.clear();
    it->second->header.rowCount = 0;
    it->second->header.lastSeq = 0;
}

bool Engine::UpdateData(const std::string& id, const std::string& key) {
    std::vector<std::shared_ptr<Channel>> up;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        auto it = impl_->symbols.find(SymKey(id, key));
        if (it == impl_->symbols.end() || it->second->adds == 0)
            return false;
        for (auto& [k, ch] : impl_->channels)
            if (ch->up)
                up.push_back(ch);
    }
    bool sent = false;
    // Send stands before the "||" so that every channel is asked; the other way round, the loop
    // would send nothing more after the first success.
    for (auto& ch : up)
        sent = ch->Send(Frame{'A', {id, key}}) || sent;
    return sent;
}

bool Engine::Query(const MSGParamQuery& param, DWORD* handle) {
    if (!handle)
        return false;
    *handle = 0;
    std::string id = GetText(reinterpret_cast<const unsigned char*>(param.msgId), sizeof param.msgId);
    std::string key = GetText(reinterpret_cast<const unsigned char*>(param.msgKey), sizeof param.msgKey);
    // A field without a NUL comes back one character over the limit and is turned away here.
    if (id.empty() || key.empty() || id.size() > kMaxId || key.size() > kMaxKey)
        return false;
    std::shared_ptr<Channel> ch;
    DWORD h;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        // Takes the first channel that is up, but lets one in query mode replace it. Of several in
        // query mode, the last by key is used.
        for (auto& [k, c] : impl_->channels)
            if (c->up && (!ch || c->spec.dataMode == MSG_CONN_QUERY))
                ch = c;
        if (!ch)
            return false;
        // Handles skip 0 when they wrap, since 0 is what the caller sees after a failure.
        h = impl_->nextQuery++;
        if (impl_->nextQuery == 0)
            impl_->nextQuery = 1;
        auto q = std::make_unique<QueryAnswer>();
        q->handle = h;
        q->channel = ch->spec.key;
        // Entered before the frame is sent, because the answer can arrive on the channel's thread
        // before Send returns. If the send fails, the entry is taken out again.
        impl_->queries[h] = std::move(q);
    }
    Frame f{'Q', {std::to_string(h), id, key, std::to_string(param.mark[0]), std::to_string(param.mark[1]),
                  std::to_string(param.mark[2])}};
    if (!ch->Send(f)) {
        std::lock_guard<std::mutex> lock(impl_->mu);
        impl_->queries.erase(h);
        return false;
    }
    *handle = h;
    return true;
}

// Null while the query is waiting, and for a cancelled or unknown one. The answer stays owned by
// the map, so the pointer must not be used after Release.
IMSGData* Engine::Answer(DWORD handle) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->queries.find(handle);
    if (it == impl_->queries.end() || !it->second->done || it->second->cancelled)
        return nullptr;
    return it->second.get();
}

bool Engine::Release(DWORD handle) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Also allowed while the query is waiting: an answer that comes later finds no entry and is
    // dropped.
    return impl_->queries.erase(handle) != 0;
}

bool Engine::Cancel(DWORD handle) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    auto it = impl_->queries.find(handle);
    if (it == impl_->queries.end())
        return false;
    // Only a mark: the server is not told, and the entry stays until Release. A later answer is
    // ignored and brings no message.
    it->second->cancelled = true;
    return true;
}

// Empties the channel map under mu, then stops the channels without it, as their threads need mu
// to finish. Symbols, queries and tokens are cleared after that. The window and callback go last,
// so the failure messages of waiting queries still reach them. A second call finds nothing to
// stop.
void Engine::Shutdown() {
    std::vector<std::shared_ptr<Channel>> all;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        for (auto& [k, ch] : impl_->channels)
            all.push_back(ch);
        impl_->channels.clear();
    }
    for (auto& ch : all)
        impl_->StopChannel(ch);
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->symbols.clear();
    impl_->handles.clear();
    impl_->queries.clear();
    impl_->streamTokens.clear();
    impl_->loginTokens.clear();
    impl_->wnd = nullptr;
    impl_->fn = nullptr;
    impl_->fnContext = nullptr;
}

} // namespace qvmsg
