// The message-service calls over the engine.
#include "qvnotice/msgengine.h"
#include "qvnotice/qvnotice.h"

namespace {
std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }
} // namespace

BOOL VDMsgAddConnectInfo(LPCSTR key, LPCSTR address, LPCSTR address2, int port) {
    std::string host = Text(address).empty() ? Text(address2) : Text(address);
    return qvmsg::Engine::Get().AddConnectInfo(Text(key), host, port) ? TRUE : FALSE;
}

BOOL VDMsgRemoveConnectInfo(LPCSTR key) { return qvmsg::Engine::Get().RemoveConnectInfo(Text(key)) ? TRUE : FALSE; }

BOOL VDMsgConnect(LPCSTR key, int dataMode) {
    return qvmsg::Engine::Get().Connect(Text(key), dataMode) ? TRUE : FALSE;
}

BOOL VDMsgDisconnect(LPCSTR key) { return qvmsg::Engine::Get().Disconnect(Text(key)) ? TRUE : FALSE; }

void VDMsgSetAuth(LPCSTR key) { qvmsg::Engine::Get().SetAuth(Text(key)); }

void VDMsgClearBuffer(LPCSTR msgId, LPCSTR msgKey) { qvmsg::Engine::Get().ClearBuffer(Text(msgId), Text(msgKey)); }

BOOL VDMsgUpdateData(LPCSTR msgId, LPCSTR msgKey) {
    return qvmsg::Engine::Get().UpdateData(Text(msgId), Text(msgKey)) ? TRUE : FALSE;
}

BOOL VDMQuery(const MSGParamQuery* param, DWORD* handle) {
    if (handle)
        *handle = 0;
    return param && qvmsg::Engine::Get().Query(*param, handle) ? TRUE : FALSE;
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
