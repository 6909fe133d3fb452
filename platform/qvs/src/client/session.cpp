// The session library's connection: the login worker, the reader thread with
// its heartbeat, failover to the other login servers, and pushes from the
// server turned into message 1134.
#include "session.h"

#include "qvlog/qvlog.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/tokenfile.h"
#include "win32/winuser.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace qvs {

namespace {
CQVLog g_log("qvs");
constexpr int kDefaultPort = 7450;
constexpr std::size_t kMaxEvents = 256;

// The device tokens the login servers gave, one a user.
win32::TokenFile& DeviceTokens() {
    static win32::TokenFile* file = new win32::TokenFile("qvs_device.dat");  // used by threads to the end
    return *file;
}
} // namespace

std::string DeviceTokenFile() { return DeviceTokens().Path(); }

std::string DeviceTokenOf(const std::string& user) { return DeviceTokens().Get(user); }

// A failure is logged and returned, and LoginWorker ignores the result, so a login still succeeds
// when its token cannot be stored.
bool KeepDeviceToken(const std::string& user, const std::string& token) {
    std::string error;
    if (DeviceTokens().Put(user, token, &error))
        return true;
    g_log.Write(QVLOG_WARN, "qvs: the device token was not kept: %s", error.c_str());
    return false;
}

// The descriptor closes when the last shared_ptr goes. The reader and each request hold their own,
// so its number is not reused for another socket while one of them still reads or writes.
Connection::~Connection() { net::Close(fd_); }

// The reader's pings and the requests of other threads share one socket; the lock keeps the bytes
// of two messages from mixing.
bool Connection::Send(const wire::Message& m) {
    std::lock_guard lock(writeMutex_);
    return net::SendMessage(fd_, m);
}

Session& Session::Get() {
    static Session* s = new Session;  // lives to the end of the process: threads may still look at it
    return *s;
}

void Session::SetError(const std::string& text) {
    std::lock_guard lock(mu);
    lastError = text;
}

std::string Session::Error() {
    std::lock_guard lock(mu);
    return lastError;
}

void Session::PostNotify(HWND wnd, int code, LPARAM value) {
    if (wnd)
        PostMessage(wnd, WM_QVS_NOTIFY, static_cast<WPARAM>(code), value);
}

// Returns the handle that travels as the message's LPARAM. Handles count up from 1 and the list
// holds 256 records, so if none was removed, the 257th event pushes out handle 1; the new record
// stays at the back.
LPARAM Session::AddEvent(int code, int type, const std::string& text) {
    std::lock_guard lock(mu);
    EventRecord e;
    e.handle = nextEvent++;
    e.code = code;
    e.type = type;
    e.text = text;
    events.push_back(std::move(e));
    if (events.size() > kMaxEvents)
        events.erase(events.begin());
    return events.back().handle;
}

// Call it without mu, since both this method and AddEvent lock it. Without a notify window no
// event is stored either. The space is there even with no service: state 5 alone gives "5 ".
void Session::PostConnectionEvent(int state, const std::string& service) {
    HWND wnd;
    {
        std::lock_guard lock(mu);
        wnd = notifyWnd;
    }
    if (!wnd)
        return;
    PostNotify(wnd, QVS_NOTIFY_EVENT, AddEvent(QVS_NOTIFY_EVENT, QVS_EVENT_CONNSTATE,
                                               std::to_string(state) + " " + service));
}

// Builds the order without repeats: pass 0 takes the backups, pass 1 the primaries. With first A
// and servers A (primary), B (backup) and C (primary), the result is A, B, or A, B, C when
// withPrimaries is set.
std::vector<std::string> Session::Candidates(const std::string& first, bool withPrimaries) {
    std::vector<std::string> out;
    if (!first.empty())
        out.push_back(first);
    std::lock_guard lock(mu);
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& s : servers) {
            // Backups first, then the other primaries.
            if ((pass == 0) != s.backup || (pass == 1 && !withPrimaries))
                continue;
            std::string host = s.info.Host;
            bool seen = false;
            for (const auto& o : out)
                seen = seen || o == host;
            if (!seen && !host.empty())
                out.push_back(host);
        }
    return out;
}

bool Session::StartLogin(HWND wnd, const std::string& user, const std::string& pwd, const std::string& host,
                         const std::string& path, const std::string& extra, const std::string& mac) {
    {
        std::lock_guard lock(mu);
        if (!initialized) {
            lastError = "the session library is not set up";
            return false;
        }
    }
    if (loginRunning) {
        SetError("a login is running");
        return false;
    }
    // Ends the earlier session and joins its threads, because assigning to a loginThread_ that is
    // still joinable would end the process. EndSession leaves cancelLogin_ set, so the flag is
    // reset after it and before the worker starts.
    EndSession(true);
    loginRunning = true;
    cancelLogin_ = false;
    loginThread_ = std::thread(&Session::LoginWorker, this, wnd, user, pwd, host, path, extra, mac);
    return true;
}

// Runs on its own thread and tries the candidates in turn. A server that cannot be reached or
// understood moves it on to the next one; a refusal code is final, so a wrong password is not
// tried again at the backups.
void Session::LoginWorker(HWND wnd, std::string user, std::string pwd, std::string host, std::string path,
                          std::string extra, std::string mac) {
    // Success and failure both end here. loginRunning is cleared before the message is posted, so
    // a window that reacts with a new login is not turned away. A cancelled login posts no result.
    auto finish = [&](int code, const std::string& error) {
        if (!error.empty())
            SetError(error);
        g_log.Write(QVLOG_INFO, "qvs Login: result %d%s%s", code, error.empty() ? "" : ": ", error.c_str());
        loginRunning = false;
        if (!cancelLogin_)
            PostNotify(wnd, QVS_NOTIFY_LOGIN, code);
    };
    if (user.empty() || pwd.empty())
        return finish(QVS_RESULT_BAD_REQUEST, "user id and password are required");
    if (user.size() > QVS_MAX_USERID)
        return finish(QVS_RESULT_BAD_REQUEST, "the user id is longer than 64 bytes");
    if (pwd.size() > QVS_MAX_PASSWORD)
        return finish(QVS_RESULT_BAD_REQUEST, "the password is longer than 64 bytes");
    std::string version;
    {
        std::lock_guard lock(mu);
        version = clientVersion;
    }
    // Chooses the final code: true once a server has replied with something unusable, which gives
    // QVS_RESULT_PROTOCOL instead of QVS_RESULT_NO_SERVER.
    bool answered = false;
    std::string error = "no login server given";
    // The other primaries are left out at login; Failover does try them.
    for (const std::string& candidate : Candidates(host, false)) {
        if (cancelLogin_)
            return finish(QVS_RESULT_CANCELLED, "");
        std::string h;
        int port = 0;
        if (!net::SplitHostPort(candidate, kDefaultPort, &h, &port)) {
            error = "bad server address " + candidate;
            continue;
        }
        int fd = net::Connect(h, port, connectMs, &error);
        if (fd < 0) {
            g_log.Write(QVLOG_WARN, "qvs Login: %s", error.c_str());
            continue;
        }
        auto conn = std::make_shared<Connection>(fd);
        // While the worker waits on this connection an abort may shut it down;
        // the mark is gone before the connection closes.
        struct Mark {
            Session* s;
            Mark(Session* session, int fd) : s(session) {
                std::lock_guard lock(s->loginFdMu_);
                s->loginFd_ = fd;
            }
            // Locals are destroyed in reverse order, so mark, declared after conn, goes first.
            // Once a descriptor is closed its number may be given to another socket, which an
            // abort would then shut down.
            ~Mark() {
                std::lock_guard lock(s->loginFdMu_);
                s->loginFd_ = -1;
            }
        } mark(this, fd);
        // Looks again now that loginFd_ is set: an abort during the connect found no descriptor to
        // shut down, and without this check the worker would go on to wait for an answer.
        if (cancelLogin_)
            return finish(QVS_RESULT_CANCELLED, "");
        wire::Message req(wire::Type::Login, nextId_++);
        req.Add("user", user);
        req.Add("password", pwd);
        req.Add("path", path);
        req.Add("extra", extra);
        req.Add("mac", mac);
        req.Add("version", version);
        const std::string device = DeviceTokenOf(user);
        if (!device.empty())
            req.Add("device", device);
        if (!conn->Send(req)) {
            error = "the server " + candidate + " closed the connection";
            continue;
        }
        wire::Message answer;
        net::ReadResult r;
        do {
            r = net::ReadMessage(fd, answerMs, &answer, &error);
        } while (r == net::ReadResult::Ok && answer.id != req.id);
        if (r != net::ReadResult::Ok || answer.type != wire::Type::LoginResult) {
            if (r == net::ReadResult::Ok)
                error = "unexpected answer";
            error = "server " + candidate + ": " + error;
            answered = answered || r == net::ReadResult::Bad || r == net::ReadResult::Ok;
            g_log.Write(QVLOG_WARN, "qvs Login: %s", error.c_str());
            continue;
        }
        int code = static_cast<int>(answer.Int("code", QVS_RESULT_PROTOCOL));
        if (code == QVS_RESULT_BAD_PASSWORD) {
            std::lock_guard lock(mu);
            ++ownMisses_[user];
        }
        if (code != QVS_RESULT_OK)
            return finish(code, answer.Text("error"));
        if (!answer.Text("device").empty())
            KeepDeviceToken(user, answer.Text("device"));
        std::string tok = answer.Text("token");
        if (tok.empty()) {
            error = "server " + candidate + ": no session in the answer";
            answered = true;
            continue;
        }
        {
            std::lock_guard lock(mu);
            // Checked under mu. EndSession sets cancelLogin_ first and takes conn_ under mu later,
            // so either the flag is seen here or EndSession finds the new connection. The error
            // passed is empty because SetError would lock mu a second time.
            if (cancelLogin_)
                return finish(QVS_RESULT_CANCELLED, "");
            ReadSessionData(answer, data);
            // this program's own wrong passwords are not told back to it
            missedLogins = std::max(0, static_cast<int>(answer.Int("missed", 0)) - ownMisses_[user]);
            // If the server reports 5 misses and this program made 2 of them, 3 remain. With 1
            // reported and 2 its own, the count is held at 0 and the time is dropped too.
            missedAt = missedLogins ? answer.Int("missed.at", 0) : 0;
            ownMisses_.erase(user);
            loggedIn = true;
            userId = user;
            password = pwd;
            token = tok;
            serverAddress = candidate;
            lastError.clear();
            conn_ = conn;
            // A reader left from an earlier session sees that its generation no longer matches and
            // ends without touching the new state.
            std::uint64_t gen = ++generation_;
            if (reader_.joinable())
                reader_.detach();  // an old reader that ended by itself
            reader_ = std::thread(&Session::ReaderLoop, this, conn, gen);
        }
        g_log.Write(QVLOG_INFO, "qvs Login: %s logged in at %s", user.c_str(), candidate.c_str());
        finish(QVS_RESULT_OK, "");
        PostConnectionEvent(QVS_CONNSTATE_CONNECTED);
        return;
    }
    finish(answered ? QVS_RESULT_PROTOCOL : QVS_RESULT_NO_SERVER, error);
}

// Sorts what comes in: pushes carry id 0 and go to OnPush, answers go to the Request that waits on
// their id. After a failover the same thread reads on from the new connection.
void Session::ReaderLoop(std::shared_ptr<Connection> conn, std::uint64_t generation) {
    bool pingOut = false;
    for (;;) {
        wire::Message m;
        std::string error;
        // The first timeout sends a ping; a second one with nothing read in between counts as a
        // loss, by default after about 10 seconds of silence. Any message clears the mark, not
        // only an answer to the ping.
        auto r = net::ReadMessage(conn->fd(), heartbeatMs, &m, &error);
        if (ending_)
            return;
        {
            std::lock_guard lock(mu);
            if (generation != generation_)
                return;
        }
        bool lost = false;
        if (r == net::ReadResult::Ok) {
            pingOut = false;
            if (m.id == 0 && m.type == wire::Type::Push) {
                // Ends the loop instead of failing over, as OnPush drops the session here.
                // FailPending frees waiting requests at once rather than letting their time run
                // out.
                if (m.Int("code", -1) == QVS_NOTIFY_DUPUSER) {
                    OnPush(m);
                    FailPending();
                    return;
                }
                OnPush(m);
            } else {
                std::lock_guard lock(pendingMu_);
                // An answer nobody waits for, such as one that comes after its request gave up, is
                // dropped; stored, it would stay in answers_ with no one to erase it.
                if (waiting_.count(m.id)) {
                    answers_[m.id] = std::make_unique<wire::Message>(std::move(m));
                    pendingCv_.notify_all();
                }
            }
        } else if (r == net::ReadResult::Timeout) {
            if (pingOut) {
                lost = true;
                error = "the server stopped answering";
            } else {
                pingOut = true;
                lost = !conn->Send(wire::Message(wire::Type::Ping, nextId_++));
            }
        } else {
            lost = true;
        }
        if (!lost)
            continue;
        g_log.Write(QVLOG_WARN, "qvs: connection lost: %s", error.c_str());
        // Set before FailPending, because a woken request looks at this flag to decide whether to
        // wait and send again.
        failingOver_ = true;
        FailPending();
        if (ending_) {
            failingOver_ = false;
            return;
        }
        PostConnectionEvent(QVS_CONNSTATE_RECONNECTING);
        if (Failover(&conn)) {
            {
                // If the session ended during the failover, the generation differs and the new
                // connection is let go; otherwise it is published for Request.
                std::lock_guard lock(mu);
                failingOver_ = false;
                if (generation != generation_)
                    return;
                conn_ = conn;
                pingOut = false;
            }
            PostConnectionEvent(QVS_CONNSTATE_CONNECTED);
            continue;
        }
        HWND wnd;
        {
            std::lock_guard lock(mu);
            if (generation != generation_)
                return;
            failingOver_ = false;
            loggedIn = false;
            conn_.reset();
            data = SessionData();
            lastError = "no session server answers";
            wnd = notifyWnd;
        }
        g_log.Write(QVLOG_WARN, "qvs: offline, no session server answers");
        PostNotify(wnd, QVS_NOTIFY_OFFLINE, 0);
        PostConnectionEvent(QVS_CONNSTATE_DISCONNECTED);
        return;
    }
}

// Runs on the reader thread and offers the session's token with Resume, so the password is not
// sent again. Success replaces *conn, serverAddress and the session data; failure leaves them as
// they were.
bool Session::Failover(std::shared_ptr<Connection>* conn) {
    std::string user, tok, current;
    {
        std::lock_guard lock(mu);
        user = userId;
        tok = token;
        current = serverAddress;
    }
    std::vector<std::string> order = Candidates("", true);
    // The server that was lost comes last (it may have come back).
    std::vector<std::string> list;
    for (const auto& c : order)
        if (c != current)
            list.push_back(c);
    list.push_back(current);
    for (const auto& candidate : list) {
        if (ending_)
            return false;
        std::string h, error;
        int port = 0;
        if (!net::SplitHostPort(candidate, kDefaultPort, &h, &port))
            continue;
        int fd = net::Connect(h, port, connectMs, &error);
        if (fd < 0)
            continue;
        auto c = std::make_shared<Connection>(fd);
        wire::Message req(wire::Type::Resume, nextId_++);
        req.Add("user", user);
        req.Add("token", tok);
        wire::Message answer;
        if (!c->Send(req) || net::ReadMessage(fd, answerMs, &answer, &error) != net::ReadResult::Ok ||
            answer.type != wire::Type::LoginResult || answer.Int("code", -1) != 0) {
            g_log.Write(QVLOG_WARN, "qvs: %s did not take up the session %s", candidate.c_str(), error.c_str());
            continue;
        }
        {
            std::lock_guard lock(mu);
            ReadSessionData(answer, data);
            serverAddress = candidate;
        }
        g_log.Write(QVLOG_INFO, "qvs: session taken up by %s", candidate.c_str());
        *conn = c;
        return true;
    }
    return false;
}

// State changes happen under mu, but messages go out after it is released, since
// PostConnectionEvent and AddEvent lock it. On a takeover the disconnected event is posted before
// the takeover message itself.
void Session::OnPush(const wire::Message& m) {
    int code = static_cast<int>(m.Int("code", -1));
    HWND wnd;
    {
        std::lock_guard lock(mu);
        wnd = notifyWnd;
        if (code == QVS_NOTIFY_DUPUSER) {
            loggedIn = false;
            conn_.reset();
            data = SessionData();
            ++generation_;
            lastError = "the session was taken over by another login";
        }
    }
    g_log.Write(QVLOG_INFO, "qvs: notification %d from the server", code);
    if (code == QVS_NOTIFY_DUPUSER)
        PostConnectionEvent(QVS_CONNSTATE_DISCONNECTED);
    switch (code) {
    case QVS_NOTIFY_DUPUSER:
    case QVS_NOTIFY_AUTHORITY:
    case QVS_NOTIFY_CONFIG:
    case QVS_NOTIFY_VERSION:
    case QVS_NOTIFY_MESSAGE:
    case QVS_NOTIFY_VDKEY:
        PostNotify(wnd, code, 0);
        break;
    case QVS_NOTIFY_EVENT:
        PostNotify(wnd, code, AddEvent(code, static_cast<int>(m.Int("type", 0)), m.Text("text")));
        break;
    default:
        break;  // unknown codes are left out
    }
}

// False marks a request as given up. Its Request wakes, finds no answer and leaves; one whose
// answer has already arrived still gets it.
void Session::FailPending() {
    std::lock_guard lock(pendingMu_);
    for (auto& [id, w] : waiting_)
        w = false;
    pendingCv_.notify_all();
}

// Blocks the caller, so it must not run with mu held, nor on the reader thread, which delivers the
// answers. On false, lastError tells why.
bool Session::Request(wire::Message m, wire::Message* answer) {
    // A request that meets a lost connection waits for the failover and is
    // sent once more on the new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Polls every 10 ms, by default for up to 8000 ms (3000 + 5000), then goes on with
        // whatever conn_ holds.
        for (int waited = 0; failingOver_ && waited < connectMs + answerMs; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::shared_ptr<Connection> conn;
        {
            std::lock_guard lock(mu);
            conn = conn_;
            if (!conn || !loggedIn) {
                lastError = "not logged in";
                return false;
            }
        }
        // Each attempt gets its own id, entered in waiting_ before the send; otherwise a fast
        // answer would find no entry and be dropped.
        m.id = nextId_++;
        {
            std::lock_guard lock(pendingMu_);
            waiting_[m.id] = true;
        }
        bool ok = conn->Send(m);
        std::unique_lock lock(pendingMu_);
        // The wait ends on an answer, on FailPending or on the timeout. Only an answer leaves an
        // entry in answers_, hence the second count.
        if (ok)
            ok = pendingCv_.wait_for(lock, std::chrono::milliseconds(answerMs),
                                     [&] { return answers_.count(m.id) || !waiting_[m.id]; }) &&
                 answers_.count(m.id);
        if (ok)
            *answer = std::move(*answers_[m.id]);
        answers_.erase(m.id);
        waiting_.erase(m.id);
        lock.unlock();
        if (ok)
            return true;
        // The request is sent again only if the connection was lost or replaced; a plain timeout
        // on the same one ends it after one attempt.
        bool moved;
        {
            std::lock_guard l(mu);
            moved = conn_ != conn;
        }
        if (!failingOver_ && !moved)
            break;
    }
    SetError("the session server did not answer");
    return false;
}

// The login thread goes first, because until it ends it may still start a reader. The id checks
// keep a thread from joining itself, which would throw.
void Session::JoinThreads() {
    if (loginThread_.joinable() && loginThread_.get_id() != std::this_thread::get_id())
        loginThread_.join();
    if (reader_.joinable() && reader_.get_id() != std::this_thread::get_id())
        reader_.join();
}

// The order matters: abort the login, log out, clear the state, then stop the threads. The logout
// goes through Request and needs the reader, so ending_ is set only after it. Call it without mu,
// which the joined threads lock too.
void Session::EndSession(bool tellServer) {
    cancelLogin_ = true;
    {
        std::lock_guard lock(loginFdMu_);
        net::Shutdown(loginFd_);
    }
    bool wasIn;
    {
        std::lock_guard lock(mu);
        wasIn = loggedIn;
    }
    if (tellServer && wasIn) {
        wire::Message answer;
        Request(wire::Message(wire::Type::Logout), &answer);
    }
    std::shared_ptr<Connection> conn;
    {
        std::lock_guard lock(mu);
        conn = std::move(conn_);
        // Data from QVSDefaultLogin, held while not logged in, is kept.
        if (loggedIn)
            data = SessionData();
        loggedIn = false;
        // Overwritten before they are let go.
        std::fill(token.begin(), token.end(), '\0');
        std::fill(password.begin(), password.end(), '\0');
        token.clear();
        password.clear();
        ++generation_;
    }
    // Set before the socket is shut down, so that the reader woken by it returns instead of
    // starting a failover. It is cleared after the join, ready for the next session's reader.
    ending_ = true;
    if (conn)
        conn->Shutdown();
    JoinThreads();
    ending_ = false;
    FailPending();
    if (wasIn)
        PostConnectionEvent(QVS_CONNSTATE_DISCONNECTED);
}

// EndSession comes before the lock, as it takes mu itself and joins threads that need it.
void Session::Shutdown() {
    EndSession(true);
    std::lock_guard lock(mu);
    data = SessionData();
    initialized = false;
    notifyWnd = nullptr;
    servers.clear();
    events.clear();
    versionCb = configCb = sysMsgCb = nullptr;
    versionCtx = configCtx = sysMsgCtx = nullptr;
    versionCheckEnabled = TRUE;
    clientVersion.clear();
    extraText.clear();
    tradeExtraText.clear();
    appInitState = 0;
    connState = 0;
    tradeLogin = false;
    lastError.clear();
}

} // namespace qvs
