#include "qvtrademsg/vtmsg.h"

#include "qvnotice/msgengine.h"

namespace {
std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }
} // namespace

BOOL VTMInit(HWND notifyWnd) {
    if (!notifyWnd)
        return FALSE;
    qvmsg::Engine::Get().SetNotifyWindow(notifyWnd);
    return TRUE;
}

int VTMGetNotify(UINT notifyId, MsgNotifyRecord* record) { return qvmsg::Engine::Get().GetNotify(notifyId, record); }

BOOL VTMsgConnect(int, LPCSTR msgId, LPCSTR address, int port, int dataMode, LPCSTR, LPCSTR account, LPCSTR,
                  LPCSTR, int) {
    qvmsg::ChannelSpec spec;
    spec.key = Text(msgId);
    spec.host = Text(address);
    spec.port = port;
    spec.dataMode = dataMode;
    spec.account = Text(account);
    return qvmsg::Engine::Get().Open(spec) ? TRUE : FALSE;
}

BOOL VTMsgDisconnect(LPCSTR msgId, int) { return qvmsg::Engine::Get().Disconnect(Text(msgId)) ? TRUE : FALSE; }

BOOL VTAddMsg(LPCSTR msgId, LPCSTR msgKey, int) {
    return qvmsg::Engine::Get().AddMsg(Text(msgId), Text(msgKey)) ? TRUE : FALSE;
}

BOOL VTRemoveMsg(LPCSTR msgId, LPCSTR msgKey) {
    return qvmsg::Engine::Get().RemoveMsg(Text(msgId), Text(msgKey)) ? TRUE : FALSE;
}

void* VTGetMsgSymbol(LPCSTR msgId, LPCSTR msgKey) { return qvmsg::Engine::Get().GetSymbol(Text(msgId), Text(msgKey)); }

void VTReleaseMsgSymbol(void* symbol) { qvmsg::Engine::Get().ReleaseSymbol(symbol); }

int VTGetMsgSymbolCount(void* symbol) { return qvmsg::Engine::Get().SymbolCount(symbol); }

BOOL VTGetMsgSymbolHeader(void* symbol, MsgHeader* header) {
    return qvmsg::Engine::Get().SymbolHeader(symbol, header) ? TRUE : FALSE;
}

BOOL VTGetMsgSymbolData(void* symbol, int index, int count, char** block, int* rowSize, int* rows) {
    return qvmsg::Engine::Get().SymbolData(symbol, index, count, block, rowSize, rows) ? TRUE : FALSE;
}

void VTFreeMsgSymbolData(char* block) { qvmsg::Engine::FreeBlock(block); }
