#pragma once
// The account-query service (qvQueryObj, qvQueryProxy): queries of the
// broker's account answers named by four-character codes, service pages, and
// the query password's check and change, against the broker's query server
// over loopback TCP.
//
// Every request runs on the service's worker thread and ends with message
// 1154 (WM_QUERY_NOTIFY) posted to the window bound by qvQueryProxyInit:
// wParam 0 when the answer is ready (read it with the TORGetInterface...
// call of the request), else the failure (TOR_FAIL_...); lParam the request
// handle. A cancelled request posts nothing. Handles are released with
// TORRelease, also after a failure.
//
// Asynchronous queries (TORAsyncQueryTDF) are accepted by the server at
// once; when the answer is ready the server pushes "12" and a 16-character
// ticket on the message stream ("TQ", verified query id), and the caller
// hands the ticket to TORAsyncTDFReady, which fetches the answer.
//
// Passwords pass through the records only: they are never stored or logged
// by the service, and its copies are wiped after sending.
#include "win32/types.h"

#include <cstdint>

#ifndef WM_QUERY_NOTIFY
#define WM_QUERY_NOTIFY 1154
#endif

// wParam of a failed request.
enum : int {
    TOR_FAIL_NOT_CONNECTED = 1,
    TOR_FAIL_SEND = 2,
    TOR_FAIL_TIMEOUT = 3,
    TOR_FAIL_BAD_ANSWER = 4,
    TOR_FAIL_CLOSED = 5,     // the server closed the connection in the middle of the answer
    TOR_FAIL_REFUSED = 9,    // the server refused the request (status in the answer)
};

// Statuses of answers.
enum : int {
    TOR_STATUS_ASYNC_OK = 0,
    TOR_STATUS_OK = 6,
    TOR_STATUS_UNKNOWN_ID = 7,
    TOR_STATUS_WRONG_PASSWORD = 8,
    TOR_STATUS_LOCKED = 9,         // too many wrong passwords, or the id is not verified on this connection
    TOR_STATUS_BAD_INPUT = 10,
    TOR_STATUS_NOT_VERIFIED = 11,  // this connection verified no query id of the login asked about
    TOR_STATUS_SERVER_ERROR = 12,
};

#pragma pack(push, 1)
struct TORParamQueryTDF {
    char userId[11];
    char branch[11];
    char queryId[11];
    char codes[51];      // "F031,F040,F011"
    std::int32_t requery;
};
static_assert(sizeof(TORParamQueryTDF) == 88);

struct TORParamAsyncTDFReady {
    char notice[17];
};
static_assert(sizeof(TORParamAsyncTDFReady) == 17);

struct TORParamOpenPage {
    char userId[11];
    char branch[11];
    char queryId[11];
    char loginName[21];
    char pad[2];
    std::int32_t page;
};
static_assert(sizeof(TORParamOpenPage) == 60);

struct TORParamVerify {
    char userId[11];
    char branch[11];
    char queryId[11];
    char loginName[21];
    char password[11];
};
static_assert(sizeof(TORParamVerify) == 65);

struct TORParamChangePwd {
    char userId[11];
    char branch[11];
    char queryId[11];
    char oldPassword[11];
    char newPassword[11];
};
static_assert(sizeof(TORParamChangePwd) == 55);

struct TORParamSalesAuth {
    char userName[11];
    char account[11];
};
static_assert(sizeof(TORParamSalesAuth) == 22);

struct TORParamUniqueAID {
    char account[11];
    char pad;
    std::int32_t type;
};
static_assert(sizeof(TORParamUniqueAID) == 16);

// The verification answer: the query id and the status at byte 11; for an
// id that waits after wrong passwords (status 9) the seconds the wait still
// lasts (0: not told) and whose wrong passwords made it ("id": the id's from
// anywhere, "device": this program's own); for a right one (status 6) the
// wrong passwords since the last verification and the time of the last
// (seconds since 1970).
struct TORVerifyResult {
    char queryId[11];
    std::int32_t status;
    char message[81];
    std::int32_t lockSeconds;
    char cause[9];
    std::int32_t missed;
    std::int64_t missedAt;
};
#pragma pack(pop)

// One code's answer.
struct ITORTDFItem {
    virtual const char* GetCode() = 0;
    virtual int GetReserved() = 0;
    virtual std::uint16_t GetHeaderLength() = 0;
    virtual std::uint16_t GetRecordLength() = 0;
    virtual int GetRecordCount() = 0;
    virtual int GetBalanceDate() = 0;              // yyyymmdd
    virtual BOOL ReadHeader(void* buffer, int length) = 0;
    virtual BOOL ReadRecords(void* buffer) = 0;    // count times length bytes
protected:
    virtual ~ITORTDFItem() = default;
};

struct ITORTDF {
    virtual int GetStatus() = 0;                   // 6 synchronous success, 0 asynchronous success
    virtual int GetItemCount() = 0;
    virtual BOOL GetItem(const char* code, ITORTDFItem** item) = 0;
protected:
    virtual ~ITORTDF() = default;
};

struct ITORVerify {
    virtual const TORVerifyResult* GetResult() = 0;
protected:
    virtual ~ITORVerify() = default;
};

struct ITORChangePasswd {
    virtual int GetStatus() = 0;
    // For status 9: the seconds the wait still lasts (0: not told).
    virtual int GetLockSeconds() = 0;
protected:
    virtual ~ITORChangePasswd() = default;
};

// Sales authorisation: the accounts a user may watch.
struct ITORSalesAuth {
    virtual void Release(int all) = 0;
    virtual int GetKind() = 0;                     // 6 success, 9 not a sales user
    virtual int GetCount() = 0;
    virtual const char* GetItem(int index) = 0;
protected:
    virtual ~ITORSalesAuth() = default;
};

// Binding and life cycle.
BOOL qvQueryProxyInit(HWND notifyWnd, int flags, LPCSTR appId, LPCSTR text);
void qvQueryProxyFini();
BOOL TORInit(HINSTANCE instance, LPCSTR programFolder, LPCSTR text1, LPCSTR text2);
// 0 when the command line was handled here (nothing in ours is), else 1.
int TORProcessCmdLine(LPCSTR cmdLine, BOOL* continueRun, int spare);
BOOL TORInitData();
BOOL TORRegisterClassFactory();
// host "address:port"; path the service's name on the server ("TDS").
BOOL TORConnect(LPCSTR host, LPCSTR path);
void TORDisConnect();
void TORFiniData();
void TORFini();
// The server's clock: the stock manager hands on every server-time notice of
// the quote service as local date (yyyymmdd) and time (hhmmss). The service
// keeps its distance to the machine's clock; a date or time that is none
// (month 13, hour 24, ...) is ignored and the last good clock kept.
void TORSetServerTime(int date, int time);
// The server's local date and time now; FALSE, nothing written, before the
// first notice (or after TORResetServerTime).
BOOL TORGetServerTime(int* date, int* time);
void TORResetServerTime();

BOOL TORQueryTDF(const TORParamQueryTDF* param, DWORD* handle);
BOOL TORAsyncQueryTDF(const TORParamQueryTDF* param, DWORD* handle);
BOOL TORGetInterfaceQueryTDF(DWORD handle, ITORTDF** answer);
BOOL TORGetInterfaceAsyncQueryTDF(DWORD handle, ITORTDF** answer);
BOOL TORAsyncTDFReady(const TORParamAsyncTDFReady* param);
BOOL TORCancel(DWORD handle);
BOOL TORRelease(DWORD handle);
BOOL TORVerify(const TORParamVerify* param, DWORD* handle);
BOOL TORGetInterfaceVerify(DWORD handle, ITORVerify** answer);
BOOL TORChangePwd(const TORParamChangePwd* param, DWORD* handle);
BOOL TORGetInterfaceChangePasswd(DWORD handle, ITORChangePasswd** answer);
// Asks the server for the page's address and opens it with the page opener.
BOOL TOROpenPage(const TORParamOpenPage* param);
BOOL TORGetSalesAuth(const TORParamSalesAuth* param, ITORSalesAuth** reply);
BOOL TORUniqueAID(const TORParamUniqueAID* param);

// Hosts without a window: fn(message, wParam, lParam, context) instead of posting.
using TORNotifyFn = void (*)(UINT message, WPARAM wParam, LPARAM lParam, void* context);
void TORSetNotifyCallback(TORNotifyFn fn, void* context);
// What opens a page address (default: the desktop's opener, xdg-open).
using TORPageOpener = BOOL (*)(const char* address, void* context);
void TORSetPageOpener(TORPageOpener fn, void* context);
