#pragma once
// The message service (qvNoticeObj, qvNoticeProxy): channels to the broker's
// message servers, the message streams kept per (message id, message key),
// and queries that read a stream from a continuation mark.
//
// Notifications go to the window bound with VTMInit (the trade-message calls,
// platform/qvtrademsg) or to a callback:
//   1144 (WM_MSG_NOTIFY): wParam the kind, lParam a notification id that
//        VTMGetNotify turns into its 428-byte record;
//   1164 (WM_MSG_DIRECT_NOTIFY): wParam 0, lParam the handle of a VDMQuery
//        whose answer (or failure) is ready for VDMGetInterfaceQuery.
// Calls are made on the user-interface thread; the channels run on threads of
// their own and only post.
#include "win32/types.h"

#include <cstdint>

#ifndef WM_MSG_NOTIFY
#define WM_MSG_NOTIFY 1144
#endif
#ifndef WM_QUERY_NOTIFY
#define WM_QUERY_NOTIFY 1154
#endif
#ifndef WM_MSG_DIRECT_NOTIFY
#define WM_MSG_DIRECT_NOTIFY 1164
#endif

// Kinds of WM_MSG_NOTIFY.
enum : int {
    MSGN_STATUS = 0,   // channel status: keys at byte 0, status code at byte 276
    MSGN_RESET = 1,    // the stream starts again: header loaded, rows dropped
    MSGN_ROW = 2,      // one row changed or added: index at byte 28
    MSGN_ROWS = 3,     // rows added: index at byte 28, count at byte 32
    MSGN_HEADER = 4,   // the stream's header was loaded again
    MSGN_INSTANCE = 5, // instance text at byte 26
    MSGN_DOWN = 9,     // a channel stopped for good (refused by its server): keys at byte 0
};

// Channel status codes (kind 0).
enum : int {
    MSGS_CONNECTED = 100,
    MSGS_RECONNECTED = 101,
    MSGS_CLOSED = 200,      // disconnected by the caller
    MSGS_LOST = 201,        // the server went away; the channel tries again
    MSGS_REFUSED = 202,     // the server refused the channel (authorisation)
    MSGS_NO_SERVER = -1,    // the server cannot be reached
    MSGS_BAD_DATA = -2,     // the server sent something that is not a frame
};

// Data modes of a channel.
enum : int { MSG_CONN_PUSH = 0, MSG_CONN_HTTP = 1, MSG_CONN_HTTPASYNC = 2, MSG_CONN_QUERY = 3 };

#pragma pack(push, 1)
// The notification record of VTMGetNotify.
struct MsgNotifyRecord {
    unsigned char bytes[428];
};
static_assert(sizeof(MsgNotifyRecord) == 428);

// A stream's header: rows held, row size of the last block, trade date,
// sequence number of the last row and the stream's generation. Bytes 12 and
// 16 are the first two values of a continuation mark.
struct MsgHeader {
    std::int32_t rowCount;
    std::int32_t rowSize;
    std::int32_t flags;
    std::int32_t tradeDate;   // +12
    std::int32_t lastSeq;     // +16
    std::int32_t generation;  // +20
    std::int32_t reserved;
};
static_assert(sizeof(MsgHeader) == 28);

// A query of a stream from a continuation mark (zero-filled).
struct MSGParamQuery {
    char msgId[9];
    char msgKey[17];
    char pad[2];
    std::int32_t mark[3];  // +28, +32, +36: trade date, last sequence number, generation
};
static_assert(sizeof(MSGParamQuery) == 40);
#pragma pack(pop)

// The answer of a VDMQuery. Owned by the service until VDMRelease.
struct IMSGData {
    virtual int GetStatus() = 0;                   // 0 success
    virtual const MsgHeader* GetHeader() = 0;      // continuation header, or null
    virtual char GetKind() = 0;                    // '1': the answer replaces everything held
    virtual int GetMark3() = 0;                    // third mark value
    virtual int GetCount() = 0;                    // records
    virtual int GetLength() = 0;                   // bytes per record
    virtual BOOL ReadRecords(void* buffer) = 0;    // count times length bytes
protected:
    virtual ~IMSGData() = default;
};

// Channels of the account-query service.
BOOL VDMsgAddConnectInfo(LPCSTR key, LPCSTR address, LPCSTR address2, int port);
BOOL VDMsgRemoveConnectInfo(LPCSTR key);
BOOL VDMsgConnect(LPCSTR key, int dataMode);
BOOL VDMsgDisconnect(LPCSTR key);
// The authorisation key that every channel presents to its server.
void VDMsgSetAuth(LPCSTR key);
// The report token of a trade login (the broker's login answer gives it): it
// opens the order and fill reports of the login's accounts on the account-query
// channels; null or empty withdraws it (at logout).
void VDMsgSetLoginToken(LPCSTR loginId, LPCSTR token);

// Streams.
void VDMsgClearBuffer(LPCSTR msgId, LPCSTR msgKey);
BOOL VDMsgUpdateData(LPCSTR msgId, LPCSTR msgKey);

// Queries.
BOOL VDMQuery(const MSGParamQuery* param, DWORD* handle);
BOOL VDMGetInterfaceQuery(DWORD handle, IMSGData** answer);
BOOL VDMRelease(DWORD handle);
BOOL VDMCancel(DWORD handle);

// Hosts without a window: fn(message, wParam, lParam, context) instead of posting.
using VDMsgNotifyFn = void (*)(UINT message, WPARAM wParam, LPARAM lParam, void* context);
void VDMsgSetNotifyCallback(VDMsgNotifyFn fn, void* context);
// Stops every channel and forgets every stream and query (end of the program, tests).
void VDMsgShutdown();
