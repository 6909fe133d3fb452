#include "simquery/query_server.h"

#include "query_codes.h"

#include "crypt/crypto.h"
#include "qvnotice/msgwire.h"
#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "sqlite/sqlite.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace sim {

namespace {

constexpr int kMaxTries = 5;
constexpr std::size_t kMaxId = 10;
constexpr std::size_t kMaxPassword = 10;

enum Status { kOk = 6, kUnknown = 7, kWrong = 8, kLocked = 9, kBadInput = 10, kServerError = 12 };

const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS tor_users(
  query_id TEXT PRIMARY KEY,
  pwd_salt TEXT NOT NULL,
  pwd_hash TEXT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0);
)SQL";

std::string Digest(const std::string& salt, const std::string& password) {
    return crypto::HexLower(crypto::Sha1(salt + "\n" + password));
}

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    if (!crypto::RandomBytes(raw.data(), raw.size()))
        return {};
    return crypto::HexLower(raw.data(), raw.size());
}

bool Printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

std::vector<std::string> SplitCodes(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty())
            out.push_back(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

struct Conn {
    qvmsg::Link link;
    std::thread thread;
    std::atomic<bool> done{false};
    std::set<std::string> verified;
    std::map<std::string, std::vector<QueryItem>> tickets;
    explicit Conn(int fd) : link(fd) {}
};

qvmsg::Frame ItemsFrame(const std::string& handle, int status, const std::vector<QueryItem>& items) {
    qvmsg::Frame f{'t', {handle, std::to_string(status), std::to_string(items.size())}};
    for (const auto& i : items) {
        int count = i.recordLength > 0 ? static_cast<int>(i.records.size() / static_cast<std::size_t>(i.recordLength)) : 0;
        f.fields.push_back(i.code);
        f.fields.push_back(std::to_string(i.header.size()));
        f.fields.push_back(std::to_string(i.recordLength));
        f.fields.push_back(std::to_string(count));
        f.fields.push_back(std::to_string(i.balanceDate));
        f.fields.push_back(i.header + i.records);
    }
    return f;
}

} // namespace

struct QueryServer::Impl {
    QueryOptions options;
    qvmsg::Listener listener;
    std::atomic<bool> running{false};
    std::thread acceptThread;
    std::mutex mu;
    std::vector<std::shared_ptr<Conn>> conns;
    QueryFault fault = QueryFault::None;

    int Check(const std::string& id, const std::string& password) {
        if (id.empty() || id.size() > kMaxId || password.size() > kMaxPassword)
            return kBadInput;
        int status = kServerError;
        options.books->WithDatabase([&](sqlite::Database& db) {
            if (!db.Exec(kSchema))
                return false;
            auto q = db.Prepare("SELECT pwd_salt, pwd_hash, failures FROM tor_users WHERE query_id = ?");
            if (!q || !q.BindAll(id))
                return false;
            if (q.Step() != sqlite::StepResult::Row) {
                status = kUnknown;
                return true;
            }
            std::string salt = q.GetText(0), hash = q.GetText(1);
            int failures = q.GetInt(2);
            if (failures >= kMaxTries) {
                status = kLocked;
                return true;
            }
            if (Digest(salt, password) == hash) {
                status = kOk;
                return db.Execute("UPDATE tor_users SET failures = 0 WHERE query_id = ?", id);
            }
            status = failures + 1 >= kMaxTries ? kLocked : kWrong;
            return db.Execute("UPDATE tor_users SET failures = failures + 1 WHERE query_id = ?", id);
        });
        return status;
    }

    bool SetPassword(const std::string& id, const std::string& password) {
        std::string salt = RandomHex(12);
        if (salt.empty())
            return false;
        return options.books->WithDatabase([&](sqlite::Database& db) {
            return db.Exec(kSchema) &&
                   db.Execute("INSERT OR REPLACE INTO tor_users(query_id, pwd_salt, pwd_hash, failures) "
                              "VALUES(?, ?, ?, 0)",
                              id, salt, Digest(salt, password));
        });
    }

    QueryFault TakeFault() {
        std::lock_guard<std::mutex> lock(mu);
        QueryFault f = fault;
        fault = QueryFault::None;
        return f;
    }

    // Sends a query answer, or the fault a test asked for.
    void SendAnswer(Conn& c, const qvmsg::Frame& f) {
        switch (TakeFault()) {
        case QueryFault::CloseMidAnswer: {
            std::string bytes = qvmsg::EncodeFrame(f);
            c.link.SendBytes(std::string_view(bytes).substr(0, bytes.size() / 2));
            c.link.Shutdown();
            return;
        }
        case QueryFault::Garbage:
            // a whole frame whose one field claims more bytes than the frame has
            c.link.SendBytes(std::string("\x10\x00\x00\x00", 4) + "t" + std::string("\xff\xff\xff\xff", 4) +
                             "garbage0000");
            return;
        case QueryFault::None:
            c.link.Send(f);
            return;
        }
    }

    void Serve(std::shared_ptr<Conn> c) {
        qvmsg::Frame f;
        if (!c->link.Read(f, 5000) || f.op != 'H') {
            c->done = true;
            return;
        }
        if (f.Field(0) != options.path) {
            c->link.Send(qvmsg::Frame{'S', {"202", "no such service"}});
            c->done = true;
            return;
        }
        c->link.Send(qvmsg::Frame{'S', {"100", "ok"}});
        while (running) {
            bool timedOut = false;
            if (!c->link.Read(f, 200, nullptr, &timedOut)) {
                if (timedOut)
                    continue;
                break;
            }
            Handle(*c, f);
        }
        c->done = true;
    }

    void Handle(Conn& c, const qvmsg::Frame& f) {
        const std::string& handle = f.Field(0);
        switch (f.op) {
        case 'V': {  // handle, user, branch, query id, login name, password
            const std::string& id = f.Field(3);
            int status = Check(id, f.Field(5));
            if (status == kOk) {
                c.verified.insert(id);
                if (options.notices)
                    options.notices->AuthoriseKey(id);
            }
            c.link.Send(qvmsg::Frame{'v', {handle, std::to_string(status), "", id.substr(0, kMaxId)}});
            return;
        }
        case 'P': {  // handle, user, branch, query id, old, new
            const std::string& id = f.Field(3);
            const std::string& fresh = f.Field(5);
            int status = Check(id, f.Field(4));
            if (status == kOk) {
                if (fresh.size() < 4 || fresh.size() > kMaxPassword || !Printable(fresh) || fresh == f.Field(4))
                    status = kBadInput;
                else if (!SetPassword(id, fresh))
                    status = kServerError;
            }
            c.link.Send(qvmsg::Frame{'p', {handle, std::to_string(status)}});
            return;
        }
        case 'T': {  // handle, user, branch, query id, codes, re-query, asynchronous
            const std::string& id = f.Field(3);
            bool async = f.Field(6) == "1";
            if (!c.verified.count(id)) {
                if (async)
                    c.link.Send(qvmsg::Frame{'a', {handle, std::to_string(kLocked), ""}});
                else
                    SendAnswer(c, qvmsg::Frame{'t', {handle, std::to_string(kLocked), "0"}});
                return;
            }
            auto items = BuildQueryItems(*options.books, id, SplitCodes(f.Field(4)));
            if (!async) {
                SendAnswer(c, ItemsFrame(handle, kOk, items));
                return;
            }
            std::string ticket = RandomHex(8);
            if (!options.notices || ticket.size() != 16) {
                c.link.Send(qvmsg::Frame{'a', {handle, std::to_string(kServerError), ""}});
                return;
            }
            c.tickets[ticket] = std::move(items);
            c.link.Send(qvmsg::Frame{'a', {handle, "0", ticket}});
            options.notices->Push("TQ", id, "12" + ticket);
            return;
        }
        case 'G': {  // handle, ticket
            auto it = c.tickets.find(f.Field(1));
            if (it == c.tickets.end()) {
                SendAnswer(c, qvmsg::Frame{'t', {handle, std::to_string(kServerError), "0"}});
                return;
            }
            auto items = std::move(it->second);
            c.tickets.erase(it);
            SendAnswer(c, ItemsFrame(handle, kOk, items));
            return;
        }
        case 'O': {  // user, branch, query id, login name, page
            const std::string& id = f.Field(2);
            int page = 0;
            if (!c.verified.count(id) || options.pageBase.empty() || !qvmsg::ParseInt(f.Field(4), page) || page < 0) {
                c.link.Send(qvmsg::Frame{'o', {std::to_string(kLocked), ""}});
                return;
            }
            c.link.Send(qvmsg::Frame{'o', {"6", options.pageBase + "?page=" + std::to_string(page) + "&id=" + id}});
            return;
        }
        case 'A': {  // user name, account
            const std::string& user = f.Field(0);
            auto acct = options.books->FindAccount(f.Field(1));
            if (user.empty() || !acct || acct->loginId != user) {
                c.link.Send(qvmsg::Frame{'s', {std::to_string(kLocked)}});
                return;
            }
            qvmsg::Frame out{'s', {"6"}};
            for (const auto& a : options.books->Accounts(user))
                out.fields.push_back(a.accountId);
            c.link.Send(out);
            return;
        }
        case 'U': {  // account, type
            bool known = options.books->FindAccount(f.Field(0)).has_value();
            c.link.Send(qvmsg::Frame{'u', {std::to_string(known ? kOk : kUnknown)}});
            return;
        }
        default:
            c.link.Send(qvmsg::Frame{'E', {"unknown operation"}});
        }
    }
};

QueryServer::QueryServer(QueryOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

QueryServer::~QueryServer() { Stop(); }

bool QueryServer::Start(std::string* error) {
    if (impl_->running)
        return true;
    if (!impl_->options.books) {
        if (error)
            *error = "no books";
        return false;
    }
    if (!impl_->listener.Listen(impl_->options.port, error))
        return false;
    impl_->running = true;
    impl_->acceptThread = std::thread([this] {
        qvmsg::AcceptConnections(impl_->listener, impl_->running, impl_->mu, impl_->conns,
                                 [this](const std::shared_ptr<Conn>& c) { impl_->Serve(c); });
    });
    return true;
}

void QueryServer::Stop() {
    if (!impl_->running.exchange(false))
        return;
    if (impl_->acceptThread.joinable())
        impl_->acceptThread.join();
    qvmsg::CloseConnections(impl_->mu, impl_->conns);
    impl_->listener.Close();
}

int QueryServer::Port() const { return impl_->listener.Port(); }

std::string QueryServer::Host() const { return "127.0.0.1:" + std::to_string(Port()); }

bool QueryServer::SetQueryPassword(const std::string& queryId, const std::string& password) {
    if (!impl_->options.books || queryId.empty() || queryId.size() > kMaxId || password.size() > kMaxPassword ||
        !impl_->options.books->FindAccount(queryId))
        return false;
    return impl_->SetPassword(queryId, password);
}

bool QueryServer::HasQueryPassword(const std::string& queryId) {
    bool found = false;
    impl_->options.books->WithDatabase([&](sqlite::Database& db) {
        if (!db.Exec(kSchema))
            return false;
        auto q = db.Prepare("SELECT 1 FROM tor_users WHERE query_id = ?");
        found = q && q.BindAll(queryId) && q.Step() == sqlite::StepResult::Row;
        return true;
    });
    return found;
}

bool QueryServer::IsLocked(const std::string& queryId) {
    bool locked = false;
    impl_->options.books->WithDatabase([&](sqlite::Database& db) {
        auto q = db.Prepare("SELECT failures FROM tor_users WHERE query_id = ?");
        if (q && q.BindAll(queryId) && q.Step() == sqlite::StepResult::Row)
            locked = q.GetInt(0) >= kMaxTries;
        return true;
    });
    return locked;
}

void QueryServer::SetFault(QueryFault fault) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->fault = fault;
}

} // namespace sim
