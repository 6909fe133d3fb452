#pragma once
// The message service's engine, shared by the message-service calls
// (qvnotice.h) and the trade-message calls (platform/qvtrademsg). One per
// process (Engine::Get). Thread-safe.
#include "qvnotice/qvnotice.h"

#include <memory>
#include <string>

namespace qvmsg {

// Where a channel goes and who it speaks for.
struct ChannelSpec {
    std::string key;       // the channel's key (message id of a trading service)
    std::string host;      // numeric address
    int port = 0;
    int dataMode = 0;
    std::string account;   // the account text it is opened for
};

class Engine {
public:
    static Engine& Get();
    ~Engine();

    void SetNotifyWindow(HWND wnd);
    void SetNotifyCallback(VDMsgNotifyFn fn, void* context);
    // The record of a notification id; its kind, or -1 when the id is unknown
    // or its record has been overwritten.
    int GetNotify(unsigned id, MsgNotifyRecord* record);

    void SetAuth(const std::string& key);
    // The token the account-query server gave for a verified query id: it is
    // presented on every account-query channel (now and after each
    // connection), which opens the id's account streams there.
    void SetStreamToken(const std::string& queryId, const std::string& token);
    // The report token the broker gave a trade login: presented on every
    // account-query channel (now and after each connection), it opens the
    // order and fill report streams of that login's accounts there without an
    // account-query password. An empty token withdraws it.
    void SetLoginToken(const std::string& loginId, const std::string& token);
    bool AddConnectInfo(const std::string& key, const std::string& host, int port);
    bool RemoveConnectInfo(const std::string& key);
    bool Connect(const std::string& key, int dataMode);
    bool Open(const ChannelSpec& spec);  // address given with the call
    bool Disconnect(const std::string& key);
    bool IsConnected(const std::string& key);

    // Streams. A symbol handle stays valid until released.
    bool AddMsg(const std::string& id, const std::string& key);
    bool RemoveMsg(const std::string& id, const std::string& key);
    void* GetSymbol(const std::string& id, const std::string& key);
    void ReleaseSymbol(void* handle);
    int SymbolCount(void* handle);
    bool SymbolHeader(void* handle, MsgHeader* header);
    // Rows index (one-based) .. index+count-1 as one block of fixed-size rows
    // (NUL-padded to the longest row plus one); FreeBlock gives it back.
    bool SymbolData(void* handle, int index, int count, char** block, int* rowSize, int* rows);
    static void FreeBlock(char* block);
    void ClearBuffer(const std::string& id, const std::string& key);
    bool UpdateData(const std::string& id, const std::string& key);

    bool Query(const MSGParamQuery& param, DWORD* handle);
    IMSGData* Answer(DWORD handle);
    bool Release(DWORD handle);
    bool Cancel(DWORD handle);

    void Shutdown();

    struct Impl;

private:
    Engine();
    std::unique_ptr<Impl> impl_;
};

// Fixed-width text fields of the service's records.
void PutText(unsigned char* dst, std::size_t width, const std::string& text);
std::string GetText(const unsigned char* src, std::size_t width);

} // namespace qvmsg
