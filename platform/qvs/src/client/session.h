#pragma once
// The state of the session library in this process: the login servers, the
// live connection to a session server with its reader thread, and what the
// server handed out at login.
#include "qvs/netio.h"
#include "qvs/qvsapi.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qvs {

struct ServerEntry {
    QVS_SERVERINFO info{};
    std::string hostPath;
    std::string extra;
    bool backup = false;
};

struct Group {
    std::string id, name;
    QVS_VDSINFO vds{};
    bool isDefault = false;
};

// What a login gives (and what QVSDefaultLogin gives before one).
struct SessionData {
    std::map<std::string, std::string> loginItems;  // "n" or "n.key"
    std::map<std::string, std::string> userInfo;    // "n" or "n.key"
    std::map<std::string, std::string> extras;      // user extra values by key
    std::vector<std::pair<int, QVS_AUTHINFO>> rights;
    std::vector<Group> groups;
    int currentGroup = -1;
    std::string htmlHost;
    std::string tradingDate, lastTradingDate;
    std::map<std::string, std::string> tor;
    std::vector<QVS_TORCHANNEL> torChannels;
    std::vector<QVS_TORBRANCH> torBranches;
    bool hasVds = false;
    QVS_VDSINFO vds{};
};

// One connection to a session server; a reader thread takes the answers and
// the pushes.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection();
    int fd() const { return fd_; }
    bool Send(const wire::Message& m);
    void Shutdown() { net::Shutdown(fd_); }

private:
    int fd_;
    std::mutex writeMutex_;
};

struct EventRecord {
    LPARAM handle = 0;
    int code = 0;
    int type = 0;
    std::string text;
    // holdings change (code 9): the account and its type; `text` is the
    // trading service's id
    std::string account;
    int accountType = 0;
};

// The device tokens the login servers gave this program, one a user, kept in
// the data folder owner-only (0600, written whole then renamed): a login
// that brings its user's token is not held by the waits that others' wrong
// passwords made.
std::string DeviceTokenFile();  // <home>/qvs_device.dat
std::string DeviceTokenOf(const std::string& user);
bool KeepDeviceToken(const std::string& user, const std::string& token);

class Session {
public:
    static Session& Get();

    std::mutex mu;  // guards everything below that is not atomic
    bool initialized = false;
    HWND notifyWnd = nullptr;
    std::vector<ServerEntry> servers;
    SessionData data;        // of the live session, or of QVSDefaultLogin
    // Wrong passwords for the user since its previous login, and when the
    // last came (seconds since 1970), as the server told at this login.
    int missedLogins = 0;
    long long missedAt = 0;
    std::map<std::string, int> ownMisses_;  // this program's wrong passwords by user since its last login
    bool loggedIn = false;
    ConnectState connState = 0;
    // The program logs in by its trade login (QVSInitData2): the state set
    // by QVSSetConnState is then the program's connection state.
    bool tradeLogin = false;
    std::string userId;
    std::string password;    // in memory only, for a password change
    std::string token;
    std::string serverAddress;  // "host:port" of the live connection
    std::string lastError;
    std::string clientVersion;
    int appInitState = 0;
    BOOL versionCheckEnabled = TRUE;
    QVSInfoCallback versionCb = nullptr, configCb = nullptr, sysMsgCb = nullptr;
    void* versionCtx = nullptr;
    void* configCtx = nullptr;
    void* sysMsgCtx = nullptr;
    std::string extraText, tradeExtraText;
    std::map<std::string, QVS_TSINFO> tradeServices;
    std::map<std::string, std::vector<QVS_ACCOUNTINFO>> tradeAccounts;
    std::map<std::string, int> tradeStatus;
    std::map<std::pair<std::string, int>, QVS_TDATE> tradeDates;
    std::map<std::pair<std::string, int>, QVS_ACCTDATE> accountDates;
    std::map<std::string, std::string> holdings;

    std::atomic<int> connectMs{3000}, answerMs{5000}, heartbeatMs{5000};
    std::atomic<bool> loginRunning{false};

    // Events kept for QVSGetNotify.
    std::vector<EventRecord> events;
    LPARAM nextEvent = 1;

    // Login: starts the worker; false (with lastError) when one runs.
    bool StartLogin(HWND wnd, const std::string& user, const std::string& password, const std::string& host,
                    const std::string& path, const std::string& extra, const std::string& mac);
    // Ends the session (or a running login); `tellServer` sends the logout.
    void EndSession(bool tellServer);
    // A request on the live connection, answered within answerMs.
    bool Request(wire::Message m, wire::Message* answer);
    void PostNotify(HWND wnd, int code, LPARAM data);
    LPARAM AddEvent(int code, int type, const std::string& text);
    // Event 18 to the notify window: "state service-id" (3 connected, 4
    // reconnecting, 5 disconnected; in trade-login mode the states of
    // QVSSetConnState). Takes the lock itself.
    void PostConnectionEvent(int state, const std::string& service = std::string());
    void SetError(const std::string& text);
    std::string Error();
    void Shutdown();

private:
    std::shared_ptr<Connection> conn_;
    std::thread reader_;
    std::thread loginThread_;
    std::atomic<bool> cancelLogin_{false};
    std::atomic<bool> ending_{false};
    std::atomic<bool> failingOver_{false};
    std::mutex loginFdMu_;
    int loginFd_ = -1;  // the login worker's connection, shut down by an abort
    std::atomic<std::uint32_t> nextId_{1};
    std::mutex pendingMu_;
    std::condition_variable pendingCv_;
    std::map<std::uint32_t, std::unique_ptr<wire::Message>> answers_;
    std::map<std::uint32_t, bool> waiting_;
    std::uint64_t generation_ = 0;

    void LoginWorker(HWND wnd, std::string user, std::string password, std::string host, std::string path,
                     std::string extra, std::string mac);
    void ReaderLoop(std::shared_ptr<Connection> conn, std::uint64_t generation);
    bool Failover(std::shared_ptr<Connection>* conn);
    void OnPush(const wire::Message& m);
    void FailPending();
    // The login servers to try: `first`, the backups, then (with
    // `withPrimaries`) the other primaries.
    std::vector<std::string> Candidates(const std::string& first, bool withPrimaries);
    void JoinThreads();
};

// Makes the group at `index` the current one (quote servers, items 29 and 30).
void ApplyGroup(SessionData& data, int index);
// Fills `data` from a login answer.
void ReadSessionData(const wire::Message& m, SessionData& data);
// Fills `data` from the default-login document; false when it does not parse.
bool ReadDefaultLogin(const std::string& xml, SessionData& data);
// Copies text into a fixed buffer, cut at a character boundary, zero-terminated.
void CopyText(char* dest, std::size_t size, const std::string& text);

} // namespace qvs
