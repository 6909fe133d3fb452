// The message-service calls over the engine.
#include "qvnotice/msgengine.h"

#include <cstring>
#include "qvnotice/qvnotice.h"
#include "win32/winerror.h"

namespace {
std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }

BOOL Result(bool ok, DWORD error = ERROR_NOT_FOUND) {
    if (!ok)
        ::SetLastError(error);
    return ok ? TRUE : FALSE;
}
} // namespace

BOOL VDMsgAddConnectInfo(LPCSTR key, LPCSTR address, LPCSTR address2, int port) {
    std::string host = Text(address).empty() ? Text(address2) : Text(address);
    return Result(qvmsg::Engine::Get().AddConnectInfo(Text(key), host, port), ERROR_INVALID_PARAMETER);
}

BOOL VDMsgRemoveConnectInfo(LPCSTR key) { return Result(qvmsg::Engine::Get().RemoveConnectInfo(Text(key))); }

BOOL VDMsgConnect(LPCSTR key, int dataMode) {
    return Result(qvmsg::Engine::Get().Connect(Text(key), dataMode));
}

BOOL VDMsgDisconnect(LPCSTR key) { return Result(qvmsg::Engine::Get().Disconnect(Text(key))); }

void VDMsgSetAuth(LPCSTR key) { qvmsg::Engine::Get().SetAuth(Text(key)); }

void VDMsgSetLoginToken(LPCSTR loginId, LPCSTR token) { qvmsg::Engine::Get().SetLoginToken(Text(loginId), Text(token)); }

void VDMsgClearBuffer(LPCSTR msgId, LPCSTR msgKey) { qvmsg::Engine::Get().ClearBuffer(Text(msgId), Text(msgKey)); }

BOOL VDMsgUpdateData(LPCSTR msgId, LPCSTR msgKey) {
    return Result(qvmsg::Engine::Get().UpdateData(Text(msgId), Text(msgKey)));
}

BOOL VDMQuery(const MSGParamQuery* param, DWORD* handle) {
    if (handle)
        *handle = 0;
    if (!param || !handle)
        return Result(false, ERROR_INVALID_PARAMETER);
    bool terminated =
        std::memchr(param->msgId, 0, sizeof param->msgId) && std::memchr(param->msgKey, 0, sizeof param->msgKey);
    if (!terminated || !param->msgId[0] || !param->msgKey[0])
        return Result(false, ERROR_INVALID_PARAMETER);
    return Result(qvmsg::Engine::Get().Query(*param, handle));  // no channel is up
}

BOOL VDMGetInterfaceQuery(DWORD handle, IMSGData** answer) {
    if (!answer)
        return FALSE;
    *answer = qvmsg::Engine::Get().Answer(handle);
    return *answer ? TRUE : FALSE;
}

BOOL VDMRelease(DWORD handle) { return qvmsg::Engine::Get().Release(handle) ? TRUE : FALSE; }

BOOL VDMCancel(DWORD handle) { return qvmsg::Engine::Get().Cancel(handle) ? TRUE : FALSE; }

void VDMsgSetNotifyCallback(VDMsgNotifyFn fn, void* context) { qvmsg::Engine::Get().SetNotifyCallback(fn, context); }

void VDMsgShutdown() { qvmsg::Engine::Get().Shutdown(); }
