#pragma once
// The trade-message calls of the trade library (qvTradeObj): the message
// channels of the trading services and the message symbols (one stream each,
// by message id and message key) that the message manager reads rows from.
// They run on the message service's engine (platform/qvnotice), so symbols
// added here are fed by every open channel, those of the account-query
// service too.
//
// VTMInit binds the window that receives 1144 (WM_MSG_NOTIFY: kind, id) and
// 1164 (WM_MSG_DIRECT_NOTIFY: 0, query handle); VTMGetNotify reads the record
// of an id. Symbol handles and row blocks are the caller's to give back
// (VTReleaseMsgSymbol, VTFreeMsgSymbolData).
#include "qvnotice/qvnotice.h"

BOOL VTMInit(HWND notifyWnd);

// The execution-order type of the program's start-up settings (qv.ini
// [App] ExecOrder, default 0), handed over once at start-up and kept for the
// process; VTGetExecOrderType gives back the value last handed over (0
// before any).
void VTSetExecOrderType(int type);
int VTGetExecOrderType();
// The kind of the notification (and its record), or -1 when it is unknown or gone.
int VTMGetNotify(UINT notifyId, MsgNotifyRecord* record);

// Opens the channel of a trading service's message source (the key is the
// message id). Data modes: 0 push, 1 HTTP, 2 asynchronous HTTP; every mode is
// served by the same push connection here.
BOOL VTMsgConnect(int channel, LPCSTR msgId, LPCSTR address, int port, int dataMode, LPCSTR textA,
                  LPCSTR account, LPCSTR textB, LPCSTR serviceId, int option);
BOOL VTMsgDisconnect(LPCSTR msgId, int option);

// Subscribes a stream (id at most 8 characters, key at most 16); counted:
// every VTAddMsg needs its VTRemoveMsg.
BOOL VTAddMsg(LPCSTR msgId, LPCSTR msgKey, int subscribed);
BOOL VTRemoveMsg(LPCSTR msgId, LPCSTR msgKey);

// A handle of a subscribed stream (null when it is not subscribed).
void* VTGetMsgSymbol(LPCSTR msgId, LPCSTR msgKey);
void VTReleaseMsgSymbol(void* symbol);
int VTGetMsgSymbolCount(void* symbol);
BOOL VTGetMsgSymbolHeader(void* symbol, MsgHeader* header);
// Rows index (one-based) to index+count-1 as one block of fixed-size,
// NUL-padded rows; fewer rows when the stream has fewer.
BOOL VTGetMsgSymbolData(void* symbol, int index, int count, char** block, int* rowSize, int* rows);
void VTFreeMsgSymbolData(char* block);
