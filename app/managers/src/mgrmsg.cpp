// MgrMsg: the message channels, the streams of their users and the relay of
// the message service's notifications to the windows that follow them.
#include "app/managers/mgrmsg.h"

#include "app/managers/qvcmgr.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrademsg/vtmsg.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "trade/connection/mgrvt2.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kTextInit1 = 10016;
constexpr UINT kTextInit2 = 10017;

// Offsets in the notification record.
constexpr size_t kRecKeyOffset = 9, kRecInstOffset = 26, kRecIndexOffset = 28, kRecCountOffset = 32,
                 kRecStatusOffset = 276;

CQVLog& MsgLog() {
    static CQVLog log("MgrMsg");
    return log;
}

CString RecordText(const MsgNotifyRecord& rec, size_t offset, size_t width) {
    const char* p = reinterpret_cast<const char*>(rec.bytes) + offset;
    return CString(p, static_cast<int>(strnlen(p, std::min(width, sizeof rec.bytes - offset))));
}

int RecordInt(const MsgNotifyRecord& rec, size_t offset) {
    std::int32_t v = 0;
    std::memcpy(&v, rec.bytes + offset, sizeof v);
    return v;
}

CString FixedText(const char* p, size_t width) { return CString(p, static_cast<int>(strnlen(p, width))); }

// The host a channel's messages come from: a channel address may name the
// account-query server as well ("host:port\path"); the message server is
// on the same host, at the channel's port.
CString ChannelHost(const CString& address) {
    CString host = address;
    const int cut = host.FindOneOf("\\/");
    if (cut >= 0) host = host.Left(cut);
    const int colon = host.Find(':');
    if (colon >= 0) host = host.Left(colon);
    return host;
}

} // namespace

BEGIN_MESSAGE_MAP(MgrMsg, CMgrBase)
    ON_MESSAGE(WM_MSG_NOTIFY, OnMsgNotify)
    ON_MESSAGE(WM_MSG_DIRECT_NOTIFY, OnMsgDirectNotify)
END_MESSAGE_MAP()

MgrMsg::MgrMsg() { m_strName = "MgrMsg"; }

MgrMsg::~MgrMsg() = default;

std::string MgrMsg::StreamKey(LPCSTR msgId, LPCSTR msgKey) {
    // a separator keeps "AB"+"C" and "A"+"BC" apart
    return std::string(msgId ? msgId : "") + '\n' + (msgKey ? msgKey : "");
}

// ---- passes -------------------------------------------------------------------------------

int MgrMsg::InitPre(int* pContinue) {
    CTimeCostLog cost("MgrMsg InitPre");
    if (pContinue)
        *pContinue = 1;
    return CStrUtil::LoadResourceString(kTextInit1).IsEmpty() || CStrUtil::LoadResourceString(kTextInit2).IsEmpty()
               ? 0
               : 1;
}

int MgrMsg::InitPos(CWnd* pParent) {
    CTimeCostLog cost("MgrMsg InitPos");
    CMgrBase::InitPos(pParent);
    if (CStrUtil::LoadResourceString(kTextInit2).IsEmpty() || !GetSafeHwnd())
        return 0;
    return VTMInit(m_hWnd) ? 1 : 0;
}

int MgrMsg::TermPre() {
    CTimeCostLog cost("MgrMsg TermPre");
    m_connections.clear();
    m_connectedSources.clear();
    m_symbols.clear();   // each symbol unsubscribes as it goes
    m_listeners.clear();
    m_directWnd = nullptr;
    return 1;
}

int MgrMsg::TermPos() {
    CTimeCostLog cost("MgrMsg TermPos");
    m_bTerminated = 1;
    return 1;
}

// ---- listeners ----------------------------------------------------------------------------

void MgrMsg::RegisterNotifyWnd(UINT message, HWND wnd) {
    if (message == WM_MSG_NOTIFY) {
        if (wnd && std::find(m_listeners.begin(), m_listeners.end(), wnd) == m_listeners.end())
            m_listeners.push_back(wnd);
    } else if (message == WM_MSG_DIRECT_NOTIFY) {
        m_directWnd = wnd;
    }
}

void MgrMsg::UnregisterNotifyWnd(UINT message, HWND wnd) {
    if (message == WM_MSG_NOTIFY)
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), wnd), m_listeners.end());
    else if (message == WM_MSG_DIRECT_NOTIFY)
        m_directWnd = nullptr;
}

LRESULT MgrMsg::Relay(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MSG_NOTIFY) {
        // a listener may register or leave while it handles the message
        const std::vector<HWND> listeners = m_listeners;
        for (HWND wnd : listeners)
            if (::IsWindow(wnd))
                ::SendMessage(wnd, message, wParam, lParam);
        return 0;
    }
    HWND target = m_directWnd;
    if (!target || !::IsWindow(target))
        target = g_pStockMgr && g_pStockMgr->GetSafeHwnd() ? g_pStockMgr->GetSafeHwnd()
                                                            : (m_pParent ? m_pParent->GetSafeHwnd() : nullptr);
    return target ? ::SendMessage(target, message, wParam, lParam) : 0;
}

LRESULT MgrMsg::OnMsgNotify(WPARAM wParam, LPARAM lParam) { return OnServiceNotify(wParam, lParam); }

LRESULT MgrMsg::OnMsgDirectNotify(WPARAM wParam, LPARAM lParam) {
    Relay(WM_MSG_DIRECT_NOTIFY, wParam, lParam);
    return 0;
}

void MgrMsg::RegisterStockMgr(bool on) {
    HWND wnd = g_pStockMgr ? g_pStockMgr->GetSafeHwnd() : nullptr;
    if (!wnd)
        return;
    if (on)
        RegisterNotifyWnd(WM_MSG_NOTIFY, wnd);
    else
        UnregisterNotifyWnd(WM_MSG_NOTIFY, wnd);
}

// ---- streams ------------------------------------------------------------------------------

CMsgConnection* MgrMsg::FindConnection(LPCSTR key) const {
    auto it = m_connections.find(key ? key : "");
    return it == m_connections.end() ? nullptr : it->second.get();
}

CMsgSymbol* MgrMsg::FindMsgSymbol(LPCSTR msgId, LPCSTR msgKey) const {
    auto it = m_symbols.find(StreamKey(msgId, msgKey));
    return it == m_symbols.end() ? nullptr : it->second.get();
}

std::vector<const CMsgConnection*> MgrMsg::GetConnections() const {
    std::vector<const CMsgConnection*> out;
    for (const auto& [key, conn] : m_connections)
        out.push_back(conn.get());
    return out;
}

int MgrMsg::AddMsgRef(LPCSTR msgId, LPCSTR msgKey, int serviceIndex) {
    if (!msgId || !*msgId || !msgKey || !*msgKey)
        return 0;
    CMsgSymbol* symbol = FindMsgSymbol(msgId, msgKey);
    const bool created = symbol == nullptr;
    if (created) {
        auto made = std::make_unique<CMsgSymbol>(msgId, msgKey);
        made->m_nServiceIndex = serviceIndex;
        made->m_nChannel = -1;
        made->m_strOrigin = msgKey;
        made->m_bSubscribed = 0;
        if (!made->Subscribe())
            return 0;
        symbol = made.get();
        m_symbols.emplace(StreamKey(msgId, msgKey), std::move(made));
    }
    ++symbol->m_nRefCount;
    MsgLog().Write(256, "Msg AddRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, symbol->m_nRefCount);
    if (created) {
        const int rows = VTGetMsgSymbolCount(symbol->m_pHandle);
        if (rows > 0 && symbol->UpdateData(1, rows))
            Relay(WM_MSG_NOTIFY, MSGN_ROWS, reinterpret_cast<LPARAM>(symbol));
    } else if (symbol->m_arrRows.GetSize() > 0) {
        // the new user is told about the rows already held
        symbol->MarkAllChanged();
        Relay(WM_MSG_NOTIFY, MSGN_ROWS, reinterpret_cast<LPARAM>(symbol));
    }
    return 1;
}

void MgrMsg::ReleaseMsgRef(LPCSTR msgId, LPCSTR msgKey) {
    auto it = m_symbols.find(StreamKey(msgId, msgKey));
    if (it == m_symbols.end())
        return;
    CMsgSymbol& symbol = *it->second;
    if (symbol.m_nRefCount > 0)
        --symbol.m_nRefCount;
    MsgLog().Write(256, "Msg RemoveRef MsgID=%s MsgKey=%s RefCount=%d", msgId, msgKey, symbol.m_nRefCount);
    if (symbol.m_nRefCount < 1)
        m_symbols.erase(it);   // unsubscribes
}

int MgrMsg::GetMsgRefCount(LPCSTR msgId, LPCSTR msgKey) const {
    const CMsgSymbol* symbol = FindMsgSymbol(msgId, msgKey);
    return symbol ? symbol->m_nRefCount : 0;
}

void MgrMsg::ClearMsg(LPCSTR msgId, LPCSTR msgKey) {
    if (CMsgSymbol* symbol = FindMsgSymbol(msgId, msgKey))
        symbol->Clear();
}

// ---- channels -----------------------------------------------------------------------------

int MgrMsg::Connect(int on, int index) {
    if (index == -1)
        return ConnectQueryChannels(on);
    if (index < -1)
        return 0;
    const IAppServices* app = GetAppServices();
    if (app && app->GetSettings().nConnMsg == 0)
        return 1;
    if (on) {
        ServiceChannels(index, 1);
        ServiceSymbols(index, 1);
    } else {
        ServiceSymbols(index, 0);
        ServiceChannels(index, 0);
    }
    return 1;
}

int MgrMsg::ConnectQueryChannels(int on) {
    QVS_TORINFO info{};
    const bool have = QVSGetTORInfo(&info) != FALSE;
    std::vector<QVS_TORCHANNEL> channels;
    if (have && info.Channels && info.ChannelCount > 0)
        channels.assign(info.Channels, info.Channels + info.ChannelCount);
    if (have)
        QVSFreeTORInfo(&info);
    if (on) {
        for (const QVS_TORCHANNEL& ch : channels) {
            const CString key = FixedText(ch.Key, sizeof ch.Key);
            const CString address = ChannelHost(FixedText(ch.Address, sizeof ch.Address));
            if (key.IsEmpty())
                continue;
            if (!FindConnection(key)) {
                auto conn = std::make_unique<CMsgConnection>();
                conn->m_strKey = key;
                conn->m_strAddress = address;
                conn->m_nPort = ch.Port;
                conn->m_nChannel = -1;
                conn->m_nDataMode = MSG_CONN_QUERY;
                m_connections.emplace(key.GetString(), std::move(conn));
            }
            VDMsgAddConnectInfo(key, address, address, ch.Port);
            VDMsgConnect(key, MSG_CONN_QUERY);
        }
        // the stock manager follows the streams of the account-query windows
        RegisterStockMgr(true);
        return 1;
    }
    for (const auto& [key, symbol] : m_symbols)
        Relay(WM_MSG_NOTIFY, MSGN_HEADER, reinterpret_cast<LPARAM>(symbol.get()));
    for (const QVS_TORCHANNEL& ch : channels) {
        const CString key = FixedText(ch.Key, sizeof ch.Key);
        if (key.IsEmpty())
            continue;
        m_connections.erase(key.GetString());
        VDMsgDisconnect(key);
        VDMsgRemoveConnectInfo(key);
    }
    Relay(WM_MSG_NOTIFY, 7, 0);
    RegisterStockMgr(false);
    return 1;
}

// The trading service's object, held for the duration of one pass.
namespace {
struct HeldObject {
    explicit HeldObject(ITSObject* o) : object(o) {
        if (object) object->AddRef();
    }
    ~HeldObject() {
        if (object) object->Release();
    }
    HeldObject(const HeldObject&) = delete;
    HeldObject& operator=(const HeldObject&) = delete;
    ITSObject* object;
};

// Source `index` of the object, zeroed and with channel -1 before it is
// asked; false when the object gives none or its message id is empty.
bool ReadSource(ITSObject* object, int index, VTP_MSGSOURCE& source) {
    std::memset(&source, 0, sizeof source);
    source.channel = -1;
    if (!object->GetMsgSource(index, &source))
        return false;
    // every text ends within its width, whatever the object wrote
    source.origin[sizeof source.origin - 1] = 0;
    source.account[sizeof source.account - 1] = 0;
    source.label[sizeof source.label - 1] = 0;
    source.textA[sizeof source.textA - 1] = 0;
    source.textB[sizeof source.textB - 1] = 0;
    source.address[sizeof source.address - 1] = 0;
    source.msgId[sizeof source.msgId - 1] = 0;
    source.msgKey[sizeof source.msgKey - 1] = 0;
    source.extra[sizeof source.extra - 1] = 0;
    return source.msgId[0] != 0;
}

// The data mode of the trading services' channels: push unless the user's
// connection settings go over HTTP.
int ServiceDataMode() {
    CProxySettings proxy;
    if (CUserSettings* settings = GetUserSettingStore())
        settings->GetProxySettings(proxy);
    if (proxy.AutoRT != 0)
        return MSG_CONN_PUSH;
    return proxy.NonAutoRTOption == 0 ? MSG_CONN_HTTPASYNC : MSG_CONN_HTTP;
}

const char* DataModeName(int mode) {
    switch (mode) {
    case MSG_CONN_HTTP: return "CONN_HTTP";
    case MSG_CONN_HTTPASYNC: return "CONN_HTTPASYNC";
    default: return "CONN_PUSH";
    }
}
} // namespace

int MgrMsg::ServiceChannels(int index, int on) {
    CMgrVT2* vt = GetMgrVT2();
    ITSObject* object = vt ? vt->GetServiceObject(index) : nullptr;
    return ServiceChannelsOf(object, vt ? vt->GetTSID(index) : CString(), on);
}

int MgrMsg::ServiceChannelsOf(ITSObject* object, const CString& serviceId, int on) {
    HeldObject held(object);
    if (!object)
        return 0;
    const int count = object->GetMsgSourceCount();
    // A service that reports no sources (any more) still closes the
    // channels that were opened.
    if (count <= 0 && (on || m_connectedSources.empty()))
        return 1;
    if (on) {
        for (int i = 0; i < count; ++i) {
            VTP_MSGSOURCE source;
            if (!ReadSource(object, i, source))
                continue;
            CString sourceKey;
            sourceKey.Format("%s_%s", source.textA, source.msgId);
            if (m_connectedSources.count(sourceKey.GetString()))
                continue;
            m_connectedSources.emplace(sourceKey.GetString(), source.msgId);
            const int mode = ServiceDataMode();
            MsgLog().Write(64, "Msg Connect: [DataMode - %s]", DataModeName(mode));
            if (!FindConnection(source.msgId)) {
                auto conn = std::make_unique<CMsgConnection>();
                conn->m_strServiceID = serviceId;
                conn->m_strKey = source.msgId;
                conn->m_strAddress = source.address;
                conn->m_nPort = source.port;
                conn->m_strExtra = source.extra;
                conn->m_nChannel = source.channel;
                conn->m_nDataMode = mode;
                m_connections.emplace(source.msgId, std::move(conn));
            }
            VTMsgConnect(source.channel, source.msgId, source.address, source.port, mode, source.textA,
                         source.account, source.textB, serviceId, m_nConnectOption);
        }
        return 1;
    }
    // the connected sources are filled only while connecting: this covers
    // the channels of every trading service that were connected
    for (const auto& [sourceKey, msgId] : m_connectedSources) {
        m_connections.erase(msgId);
        VTMsgDisconnect(msgId.c_str(), m_nConnectOption);
    }
    m_connectedSources.clear();
    Relay(WM_MSG_NOTIFY, 7, 0);
    return 1;
}

int MgrMsg::ServiceSymbols(int index, int add) {
    CMgrVT2* vt = GetMgrVT2();
    return ServiceSymbolsOf(vt ? vt->GetServiceObject(index) : nullptr, index, add);
}

int MgrMsg::ServiceSymbolsOf(ITSObject* object, int index, int add) {
    HeldObject held(object);
    if (!object)
        return 0;
    const int count = object->GetMsgSourceCount();
    if (count <= 0)
        return 1;
    for (int i = 0; i < count; ++i) {
        VTP_MSGSOURCE source;
        if (!ReadSource(object, i, source))
            continue;
        const char* msgKey = source.msgKey[0] ? source.msgKey : source.origin;
        auto it = m_symbols.find(StreamKey(source.msgId, msgKey));
        if (add) {
            CMsgSymbol* symbol = it == m_symbols.end() ? nullptr : it->second.get();
            if (!symbol) {
                auto made = std::make_unique<CMsgSymbol>(source.msgId, msgKey);
                made->m_nServiceIndex = index;
                made->m_nChannel = source.channel;
                made->m_strOrigin = source.origin;
                made->m_bSubscribed = 1;
                if (!made->Subscribe())
                    continue;
                made->m_strLabel = source.label;
                symbol = made.get();
                m_symbols.emplace(StreamKey(source.msgId, msgKey), std::move(made));
            }
            ++symbol->m_nRefCount;
            MsgLog().Write(256, "Msg AddRef MsgID=%s MsgKey=%s RefCount=%d", source.msgId, msgKey,
                           symbol->m_nRefCount);
            const int rows = VTGetMsgSymbolCount(symbol->m_pHandle);
            if (rows != 0 && symbol->UpdateData(1, rows))
                Relay(WM_MSG_NOTIFY, MSGN_ROWS, reinterpret_cast<LPARAM>(symbol));
        } else if (it != m_symbols.end()) {
            CMsgSymbol& symbol = *it->second;
            if (symbol.m_nRefCount > 0)
                --symbol.m_nRefCount;
            MsgLog().Write(256, "Msg RemoveRef MsgID=%s MsgKey=%s RefCount=%d", source.msgId, msgKey,
                           symbol.m_nRefCount);
            if (symbol.m_nRefCount < 1)
                m_symbols.erase(it);   // unsubscribes
        }
    }
    return 1;
}

int MgrMsg::SetServiceMsgConnection(LPCSTR serviceId, LPCSTR, int disconnect) {
    CMgrVT2* vt = GetMgrVT2();
    const int index = vt ? vt->FindServiceIndex(serviceId ? serviceId : "") : -1;
    if (index < 0)
        return 0;
    if (disconnect) {
        ServiceSymbols(index, 0);
        ServiceChannels(index, 0);
    } else {
        ServiceChannels(index, 1);
        ServiceSymbols(index, 1);
    }
    return 1;
}

int MgrMsg::ReconnectService(LPCSTR serviceId) {
    CMgrVT2* vt = GetMgrVT2();
    const int index = vt ? vt->FindServiceIndex(serviceId ? serviceId : "") : -1;
    if (index < 0)
        return 0;
    ServiceChannels(index, 1);
    ServiceSymbols(index, 1);
    return 1;
}

// ---- notifications ------------------------------------------------------------------------

LRESULT MgrMsg::OnServiceNotify(WPARAM kindParam, LPARAM notifyId) {
    if (m_bTerminated)
        return 0;
    MsgNotifyRecord rec{};
    const int kind = VTMGetNotify(static_cast<UINT>(notifyId), &rec);
    if (kind < 0 || kind != static_cast<int>(kindParam))
        return 0;

    if (kind == MSGN_STATUS || kind == MSGN_DOWN) {
        const CString list = RecordText(rec, 0, kRecStatusOffset);
        const int code = RecordInt(rec, kRecStatusOffset);
        std::vector<CString> keys;
        for (int start = 0; start <= list.GetLength();) {
            int comma = list.Find(',', start);
            if (comma < 0)
                comma = list.GetLength();
            if (comma > start)
                keys.push_back(list.Mid(start, comma - start));
            start = comma + 1;
        }
        if (kind == MSGN_DOWN)
            return 1;
        for (const CString& key : keys) {
            CMsgConnection* conn = FindConnection(key);
            if (conn) {
                if (code < 0) {
                    conn->m_nStatus = 0;
                    conn->m_bConnected = 0;
                } else {
                    conn->m_nStatus = code;
                    if (code == MSGS_CONNECTED || code == MSGS_RECONNECTED)
                        conn->m_bConnected = 1;
                    else if (code == MSGS_CLOSED || code == MSGS_LOST || code == MSGS_REFUSED)
                        conn->m_bConnected = 0;
                }
            }
            CMsgSymbol status(key, "");
            status.m_nChannel = conn ? conn->m_nChannel : -1;
            status.m_nStatus = code;
            Relay(WM_MSG_NOTIFY, MSGN_STATUS, reinterpret_cast<LPARAM>(&status));
        }
        Relay(WM_MSG_NOTIFY, 7, static_cast<LPARAM>(code));
        return 1;
    }
    if (kind < MSGN_RESET || kind > MSGN_INSTANCE)
        return 0;

    const CString msgId = RecordText(rec, 0, kRecKeyOffset);
    const CString msgKey = RecordText(rec, kRecKeyOffset, kRecInstOffset - kRecKeyOffset);
    CMsgSymbol* symbol = FindMsgSymbol(msgId, msgKey);
    if (!symbol)
        return 0;
    switch (kind) {
    case MSGN_RESET:
    case MSGN_HEADER:
        symbol->RefreshHeader();
        symbol->Clear();
        break;
    case MSGN_ROW:
        if (!symbol->UpdateData(RecordInt(rec, kRecIndexOffset), 1))
            return 0;
        break;
    case MSGN_ROWS:
        if (!symbol->UpdateData(RecordInt(rec, kRecIndexOffset), RecordInt(rec, kRecCountOffset)))
            return 0;
        break;
    case MSGN_INSTANCE:
        symbol->SetInstData(RecordText(rec, kRecInstOffset, sizeof rec.bytes - kRecInstOffset));
        break;
    default:
        break;
    }
    Relay(WM_MSG_NOTIFY, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(symbol));
    return 1;
}
