#pragma once
// What the parts of the program ask of the message service manager: the
// message streams they follow (counted per user), the channels of a trading
// service, and the windows that hear every stream (WM_MSG_NOTIFY, 1144, with
// a CMsgSymbol, common/managers/msgsymbol.h).
//
// Implemented by MgrMsg (app/managers/mgrmsg.h); found through the manager
// registry (IManagerRegistry::GetMessageMgr, common/managers/managerregistry.h).
#include "win32/types.h"

class IMessageManager {
public:
    virtual ~IMessageManager() = default;

    // index -1: the account-query channels; 0 or more: trading service number index.
    virtual int Connect(int on, int index) = 0;
    // 1144: adds the window to the listeners (once); 1164: makes it the direct target.
    virtual void RegisterNotifyWnd(UINT message, HWND wnd) = 0;
    // Adds a user of the stream; the first user subscribes it. 1, or 0
    // (nothing counted) when it cannot be subscribed.
    virtual int AddMsgRef(LPCSTR msgId, LPCSTR msgKey, int serviceIndex) = 0;
    // Removes a user (never below 0); a stream left without users is unsubscribed.
    virtual void ReleaseMsgRef(LPCSTR msgId, LPCSTR msgKey) = 0;
    // Empties the stream's rows and last update.
    virtual void ClearMsg(LPCSTR msgId, LPCSTR msgKey) = 0;
    // Connects (disconnect 0) or disconnects the channels of the trading
    // service and adds or releases its streams; 0 when the service is unknown.
    virtual int SetServiceMsgConnection(LPCSTR serviceId, LPCSTR unused, int disconnect) = 0;
    virtual int ReconnectService(LPCSTR serviceId) = 0;
};
