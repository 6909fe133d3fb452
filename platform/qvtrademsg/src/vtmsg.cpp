/*
 * Wraps the message engine in plain calls: texts become strings, with null read as empty, and the
 * engine's yes or no becomes a BOOL, in most calls with a last-error code on failure. The work is
 * passed on to the shared qvmsg::Engine; the one value kept here is the execution-order type,
 * which the engine is not told about.
 */
#include "qvtrademsg/vtmsg.h"

#include "qvnotice/msgengine.h"
#include "win32/winerror.h"

#include <atomic>

namespace {
std::string Text(LPCSTR s) { return s ? std::string(s) : std::string(); }

// Stream names: an id of 1 to 8 characters and a key of 1 to 16.
bool ValidName(LPCSTR id, LPCSTR key) {
    std::string i = Text(id), k = Text(key);
    // Sizes count bytes, not characters, so multi-byte text reaches the limits sooner.
    if (i.empty() || k.empty() || i.size() > 8 || k.size() > 16) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

BOOL Result(bool ok, DWORD error = ERROR_NOT_FOUND) {
    // The last error is written on failure only; after a success this leaves the earlier value in
    // place.
    if (!ok)
        ::SetLastError(error);
    return ok ? TRUE : FALSE;
}
std::atomic<int> g_execOrderType{0};
} // namespace

void VTSetExecOrderType(int type) { g_execOrderType.store(type); }

int VTGetExecOrderType() { return g_execOrderType.load(); }

BOOL VTMInit(HWND notifyWnd) {
    if (!notifyWnd)
        return Result(false, ERROR_INVALID_PARAMETER);
    qvmsg::Engine::Get().SetNotifyWindow(notifyWnd);
    return TRUE;
}

int VTMGetNotify(UINT notifyId, MsgNotifyRecord* record) { return qvmsg::Engine::Get().GetNotify(notifyId, record); }

BOOL VTMsgConnect(int, LPCSTR msgId, LPCSTR address, int port, int dataMode, LPCSTR, LPCSTR account, LPCSTR,
                  LPCSTR, int) {
    qvmsg::ChannelSpec spec;
    // The message id serves as the channel's key, and VTMsgDisconnect names the channel by it.
    spec.key = Text(msgId);
    spec.host = Text(address);
    spec.port = port;
    spec.dataMode = dataMode;
    spec.account = Text(account);
    return Result(qvmsg::Engine::Get().Open(spec), ERROR_INVALID_PARAMETER);
}

BOOL VTMsgDisconnect(LPCSTR msgId, int) { return Result(qvmsg::Engine::Get().Disconnect(Text(msgId))); }

BOOL VTAddMsg(LPCSTR msgId, LPCSTR msgKey, int) {
    // ValidName has already set ERROR_INVALID_PARAMETER, so its failure bypasses Result, whose
    // default would replace that with ERROR_NOT_FOUND.
    return ValidName(msgId, msgKey) ? Result(qvmsg::Engine::Get().AddMsg(Text(msgId), Text(msgKey))) : FALSE;
}

BOOL VTRemoveMsg(LPCSTR msgId, LPCSTR msgKey) {
    return Result(qvmsg::Engine::Get().RemoveMsg(Text(msgId), Text(msgKey)));
}

void* VTGetMsgSymbol(LPCSTR msgId, LPCSTR msgKey) { return qvmsg::Engine::Get().GetSymbol(Text(msgId), Text(msgKey)); }

void VTReleaseMsgSymbol(void* symbol) { qvmsg::Engine::Get().ReleaseSymbol(symbol); }

int VTGetMsgSymbolCount(void* symbol) { return qvmsg::Engine::Get().SymbolCount(symbol); }

BOOL VTGetMsgSymbolHeader(void* symbol, MsgHeader* header) {
    // Sets no last error itself, unlike the calls that go through Result.
    return qvmsg::Engine::Get().SymbolHeader(symbol, header) ? TRUE : FALSE;
}

BOOL VTGetMsgSymbolData(void* symbol, int index, int count, char** block, int* rowSize, int* rows) {
    // Rows count from 1, so index 0 is refused here as a bad argument; a refusal by the engine
    // gives ERROR_NOT_FOUND instead.
    if (!block || !rowSize || !rows || index < 1 || count < 1)
        return Result(false, ERROR_INVALID_PARAMETER);
    return Result(qvmsg::Engine::Get().SymbolData(symbol, index, count, block, rowSize, rows));
}

void VTFreeMsgSymbolData(char* block) { qvmsg::Engine::FreeBlock(block); }
