#pragma once
// The session (login) service, qvsObj and qvsProxy: start-up, the list of
// login servers, login and logout, what the server hands out about the
// logged-in user, connection state, trading services and their dates, and
// the calls that reach the other programs of the family on this machine.
//
// Notifications: message 1134 (WM_QVS_NOTIFY) is posted to the window given
// to QVSLogin (the login result) or to QVSSetNotify (everything else), with
// the code in wParam:
//   0   login result; lParam the result code (QVS_RESULT_*)
//   1   the session was taken over by another login of the same user
//   2   the user's rights changed          4   configuration files changed
//   5   a newer version exists             6   new system messages
//   7   the quote key is no longer valid   11  no server answers any more
//   3   event: lParam is a handle; QVSGetNotify fills the 512-byte block
//       (event type as a 32-bit integer at 0 and again at 72, a text at 76)
//   8   a trading service logged in or out (QVSSetTSStatus): lParam is a
//       handle; QVSGetNotify fills the block with the service's id (32
//       bytes at 0), a 32-bit flag at 32 that is non-zero while the service
//       is logged in, and a 32-bit flag at 36 that is non-zero when the
//       service's type is to be read again (every login reads it anew)
//   9   an account's holdings were set (QVSSetAccountHolding): lParam is a
//       handle; QVSGetNotify fills the block with the trading service's id
//       (32 bytes at 0), the account (32 bytes at 32) and the account type
//       (32-bit integer at 64)
//
// Record blocks that the calls return through a pointer are the caller's:
// free them with QVSFree.
#include "win32/cstring.h"
#include "win32/types.h"

#include <cstdint>
#include <vector>

#define WM_QVS_NOTIFY 1134

// Notification codes (wParam of message 1134).
enum {
    QVS_NOTIFY_LOGIN = 0,
    QVS_NOTIFY_DUPUSER = 1,
    QVS_NOTIFY_AUTHORITY = 2,
    QVS_NOTIFY_EVENT = 3,
    QVS_NOTIFY_CONFIG = 4,
    QVS_NOTIFY_VERSION = 5,
    QVS_NOTIFY_MESSAGE = 6,
    QVS_NOTIFY_VDKEY = 7,
    QVS_NOTIFY_TSSTATUS = 8,
    QVS_NOTIFY_HOLDING = 9,
    QVS_NOTIFY_OFFLINE = 11,
};

// Event 18 (notification 3): a connection state as the text "state
// service-id"; the session's own states carry no service id.
#define QVS_EVENT_CONNSTATE 18
enum {
    QVS_CONNSTATE_LOGGEDOUT = 0,     // trade-login mode: logged out
    QVS_CONNSTATE_LOGGEDIN = 2,      // trade-login mode: logged in
    QVS_CONNSTATE_CONNECTED = 3,     // the session server is connected
    QVS_CONNSTATE_RECONNECTING = 4,  // the connection was lost, another server is tried
    QVS_CONNSTATE_DISCONNECTED = 5,  // no session any more
};

// Login result codes (lParam of notification 0).
enum {
    QVS_RESULT_OK = 0,
    QVS_RESULT_UNKNOWN_USER = 1,
    QVS_RESULT_BAD_PASSWORD = 2,
    QVS_RESULT_DUPLICATE = 3,     // the session was taken over
    QVS_RESULT_LOCKED = 4,        // too many wrong passwords, or locked by the broker
    QVS_RESULT_EXPIRED = 5,       // the user's account has ended
    QVS_RESULT_BAD_REQUEST = 6,   // user id or password too long or empty
    QVS_RESULT_SERVER_TEXT = 10,  // see QVSLastError
    QVS_RESULT_VERSION = 17,      // this program is older than the server accepts
    QVS_RESULT_NO_RIGHT = 98,
    QVS_RESULT_PROTOCOL = 99,     // a server answered with something unreadable
    QVS_RESULT_NO_SERVER = 100,   // no server answered
    QVS_RESULT_CANCELLED = 999,
};

// Limits of what QVSLogin sends (bytes).
#define QVS_MAX_USERID 64
#define QVS_MAX_PASSWORD 64

#pragma pack(push, 1)
// Login server (522 bytes).
struct QVS_SERVERINFO {
    char Name[65];
    char Host[129];
    char Path[261];
    char Extra[65];
    SHORT Backup;
};
#pragma pack(pop)
static_assert(sizeof(QVS_SERVERINFO) == 522);

// One right of the user (356 bytes).
struct QVS_AUTHINFO {
    char ID[65];
    char StartDate[13];
    char EndDate[14];
    LONG Valid;  // 1: valid
    char Substitute[65];
    char ExchTitle[129];
    char RealExch[66];
};
static_assert(sizeof(QVS_AUTHINFO) == 356);

// Quote servers of the current server group (518 bytes).
#pragma pack(push, 2)
struct QVS_VDSINFO {
    char HTMLServer[129];
    char DBServer[129];
    char RTServer[129];
    char RTServerPull[129];
    WORD RTPort;
};
#pragma pack(pop)
static_assert(sizeof(QVS_VDSINFO) == 518);

// A trading service (288 bytes).
struct QVS_TSINFO {
    char ID[32];
    char Name[256];
};

// An account of a trading service (804 bytes).
struct QVS_ACCOUNTINFO {
    LONG Type;
    char TradeID[32];
    char UID[256];
    char DisplayUID[256];
    char Account[256];
};
static_assert(sizeof(QVS_ACCOUNTINFO) == 804);

// Trading date of a service and date type: seconds since 1970 of the local
// midnight of the date, the date as yyyymmdd, and the previous trading date.
struct QVS_TDATE {
    LONG Date;
    LONG Value;
    LONG Last;
};
struct QVS_ACCTDATE {
    LONG Date;
};

// Account-query connection of the user (262 bytes each).
struct QVS_TORCHANNEL {
    char Key[130];
    char Address[130];
    WORD Port;
};
static_assert(sizeof(QVS_TORCHANNEL) == 262);
struct QVS_TORBRANCH {
    char Account[128];
    WORD Branch;
};
struct QVS_TORINFO {
    char Account[5];        // main account (branch code)
    char UserName[135];
    LONG Type;              // 0 none, 1, 3, ...
    // Blocks owned by the caller, freed by QVSFreeTORInfo.
    char* AccountList;      // accounts joined by ","
    QVS_TORBRANCH* Branches;
    int BranchCount;
    QVS_TORCHANNEL* Channels;
    int ChannelCount;
};

// Update list: items of entries of four texts (owned by the caller, who
// deletes every item and entry, or calls QVSFreeUpdateInfo).
struct CUpEntry {
    CString Text[4];
};
struct CUpItem {
    CString Name;
    std::vector<CUpEntry*> Entries;
};
using CUpItemVector = std::vector<CUpItem*>;

// ConnectState: 0 not connected, 1 logging in, 2 connected.
using ConnectState = int;

// Information callbacks: answer through `out` and return TRUE when answered.
using QVSInfoCallback = BOOL (*)(void* context, const char* name, CString* out);

// ---- start-up and shut-down ---------------------------------------------------------
BOOL QVSInit(HINSTANCE instance, const char* text1, const char* text2);
// Returns 0 when the command line was an installer command (no further set-up).
BOOL QVSProcessCmdLine(const char* commandLine, BOOL* handled, int* result);
BOOL QVSInitData2(const char* version, const char* localIp, BOOL tradeLogin, const char* version2);
BOOL QVSAddIP(const char* hostAndPath, const QVS_SERVERINFO* server, const char* extra, BOOL backup);
BOOL QVSRegisterClassFactory();
BOOL QVSSetNotify(HWND notifyWnd);
BOOL QVSPInit(HWND notifyWnd, int mode, const char* text);
int QVSGetNewID(const char* appId);
BOOL QVSRegister(const char* appId, int id);
BOOL QVSGetQVSInfo(QVS_SERVERINFO** servers, int* count);
BOOL QVSDefaultLogin(const char* loginXml);
void QVSPFini();
void QVSFiniData();
void QVSFini();
void QVSFree(void* block);

// ---- login ------------------------------------------------------------------------------
BOOL QVSLogin(HWND notifyWnd, const char* userId, const char* password, const char* host, const char* path,
              const char* extra, const char* macList);
BOOL QVSLogout(HWND notifyWnd);
BOOL QVSAbort(HWND notifyWnd);
BOOL QVSIsLogin();
// In trade-login mode a changed state is told as event 18 ("state ").
BOOL QVSSetConnState(ConnectState state);
ConnectState QVSGetConnState();
// flag 1: change the password on the server (the current one is the old);
// flag 0: the password was changed elsewhere, keep the new one.
BOOL QVSChangePwd(const char* newPassword, int flag);
CString QVSLastError();
// The wrong passwords for the logged-in user since its previous login, as the
// server told at this login, and the time of the last (seconds since 1970).
BOOL QVSGetMissedLogins(int* count, long long* lastTime);
BOOL QVSGetNotify(LPARAM data, void* block512, int* code);

// ---- what the server hands out --------------------------------------------------------
BOOL QVSGetLoginInfo(int item, char* buffer, int size, const char* key = "");
BOOL QVSSetLoginInfo(int item, const char* text, const char* key = "");
BOOL QVSGetUserInfo(int item, char* buffer, int size, const char* key = "");
BOOL QVSSetUserInfo(int item, const char* text, const char* key = "");
BOOL QVSGetLoginInfoAuth(int kind, QVS_AUTHINFO** records, int* count);
BOOL QVSGetUserExtraValue(const char* section, const char* key, char* buffer, int size);
BOOL QVSGetExtraValue(const char* section, const char* key, char* buffer, int size);
BOOL QVSGetTradeExtraValue(const char* section, const char* key, char* buffer, int size);
BOOL QVSSetExtra(const char* text);
BOOL QVSSetTradeExtra(const char* text);
BOOL QVSSetUserExtra(const char* text);
BOOL QVSGetUpdateInfo(CUpItemVector* items);
void QVSFreeUpdateInfo(CUpItemVector* items);
BOOL QVSGetVDSInfo(QVS_VDSINFO* info);
BOOL QVSGetHtmlHost(char* buffer, int size = 260);
BOOL QVSGetTORInfo(QVS_TORINFO* info);
void QVSFreeTORInfo(QVS_TORINFO* info);
BOOL QVSServerGroupDefault(const char* group);
BOOL QVSServerGroupNext(const char* group);

// ---- checks and states ------------------------------------------------------------------
BOOL QVSVersionCheck();
BOOL QVSSetVersionCheck(BOOL enabled);
BOOL QVSMessageCheck();
BOOL QVSMessageConfirm(DWORD sequence);
BOOL QVSAppInitState(int state);
BOOL QVSGetAppInitState(int* state);
BOOL QVSSetVersionInfoCallback(QVSInfoCallback callback, void* context);
BOOL QVSSetConfigInfoCallback(QVSInfoCallback callback, void* context);
BOOL QVSSetSysMsgInfoCallback(QVSInfoCallback callback, void* context);

// ---- trading services -----------------------------------------------------------------
BOOL QVSAddTS(const QVS_TSINFO* info);
BOOL QVSAddTSAccount(const char* tsId, const QVS_ACCOUNTINFO* info);
// The services added (in the order of their ids) and service `index` of them.
int QVSGetTSCount();
BOOL QVSGetTSInfo(int index, QVS_TSINFO* info);
BOOL QVSClearTSAccount(const char* tsId);
// A change of the status (0 logged out, else logged in) posts
// notification 8 to the notify window.
BOOL QVSSetTSStatus(const char* tsId, int status);
BOOL QVSSetTDate(const char* tsId, int type, const QVS_TDATE* date);
// The date published for the service and type; without one, the server's
// trading date. Type -1 takes any type of the service.
BOOL QVSGetTDate(const char* tsId, int type, QVS_TDATE* date);
BOOL QVSSetAccTDate(const char* tsId, int accountType, const QVS_ACCTDATE* date);
BOOL QVSSetAccountHolding(const char* tsId, const char* tradeId, int accountType, const char* text);
// Setting a holdings text posts notification 9 to the notify window.
// The holdings text last set for the service, account and account type; FALSE
// (and an empty text) when none was set.
BOOL QVSGetAccountHolding(const char* tsId, const char* tradeId, int accountType, CString& text);

// ---- the family of programs on this machine ---------------------------------------------
// Delivers `command` and `text` as event (notification 3, type = command) to
// the registered programs: all of them for an empty application id, else
// those of that id; the calling instance itself is left out when `id` is its
// own instance id. Returns the number of programs reached.
int QVSCall(const char* appId, int id, int command, const char* text);
// Running programs of the family (of that application id; all for an empty one).
int QVSApCount(const char* appId);
// Starts a program of the family with its arguments (no shell).
BOOL QVSWinExec(const char* appId, const char* program, const char* arguments);

// ---- tests and tools -------------------------------------------------------------------
// Time-outs in milliseconds: connecting, waiting for an answer, and the
// interval of the heartbeat that finds a server gone quiet.
void QVSSetTimeouts(int connectMs, int answerMs, int heartbeatMs);
