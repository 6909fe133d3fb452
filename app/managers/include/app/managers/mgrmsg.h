#pragma once
// The message service manager. It keeps the message channels open (those of
// the account-query service, and those of the logged-in trading services),
// subscribes the message streams its users ask for (one CMsgSymbol per
// message id and key, counted per user), reads the rows the service pushes
// and relays every change as WM_MSG_NOTIFY (1144: wParam the event, lParam
// the CMsgSymbol) to the registered windows, in registration order.
// WM_MSG_DIRECT_NOTIFY (1164) goes to one target window.
//
// Events relayed with 1144: 0 channel status (a temporary symbol carrying the
// channel key and the status code), 1 and 4 the stream starts again, 2 one
// row changed, 3 rows added or first data, 5 instance text, 7 channels down
// or a status summary (lParam 0 or the status code).
//
// The parts of the program below the application reach it as IMessageManager
// (common/managers/messagemanager.h).
#include "common/managers/messagemanager.h"
#include "common/managers/mgrbase.h"
#include "common/managers/msgsymbol.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ITSObject;

// One message channel.
struct CMsgConnection {
    CString m_strServiceID;  // the trading service's id (empty for account-query channels)
    CString m_strKey;        // the channel's message id
    CString m_strAddress;
    int m_nPort = 0;
    CString m_strExtra;
    int m_nChannel = -1;     // -1 for account-query channels
    int m_nDataMode = 0;     // 0 push, 1 HTTP, 2 asynchronous HTTP, 3 account-query channel
    int m_bConnected = 0;    // 1 after status 100 or 101, 0 after 200-202 or a failure
    int m_nStatus = 0;       // last status code
};

class MgrMsg : public CMgrBase, public IMessageManager {
public:
    MgrMsg();
    ~MgrMsg() override;

    int InitPre(int* pContinue) override;
    int InitPos(CWnd* pParent) override;
    int TermPre() override;
    int TermPos() override;
    // index -1: the account-query channels; 0 or more: trading service number index.
    int Connect(int on, int index) override;
    // A notification of the message service (kind, notification id).
    LRESULT OnServiceNotify(WPARAM kind, LPARAM notifyId) override;

    // 1144: adds the window to the listeners (once); 1164: makes it the direct target.
    void RegisterNotifyWnd(UINT message, HWND wnd) override;
    // 1144: removes the window; 1164: clears the direct target.
    void UnregisterNotifyWnd(UINT message, HWND wnd);
    // 1144: sent to every listener that still exists, 0; 1164: sent to the
    // direct target (or the parent window without one), its result.
    LRESULT Relay(UINT message, WPARAM wParam, LPARAM lParam);
    int GetNotifyWndCount() const { return static_cast<int>(m_listeners.size()); }

    // Adds a user of the stream; the first user subscribes it. A new user of
    // a stream that already holds rows is told about them at once (1144, event
    // 3, every row). 1, or 0 (nothing counted) when it cannot be subscribed.
    int AddMsgRef(LPCSTR msgId, LPCSTR msgKey, int serviceIndex) override;
    // Removes a user (never below 0); a stream left without users is
    // unsubscribed. Nothing for a stream that was never added.
    void ReleaseMsgRef(LPCSTR msgId, LPCSTR msgKey) override;
    // Users of a stream (0 when it is not subscribed).
    int GetMsgRefCount(LPCSTR msgId, LPCSTR msgKey) const;
    // Empties the stream's rows and last update.
    void ClearMsg(LPCSTR msgId, LPCSTR msgKey) override;

    CMsgConnection* FindConnection(LPCSTR key) const;
    CMsgSymbol* FindMsgSymbol(LPCSTR msgId, LPCSTR msgKey) const;
    // The channels of the account-query service, by key.
    std::vector<const CMsgConnection*> GetConnections() const;

    // Connects (disconnect 0) or disconnects the channels of the trading
    // service `serviceId` and adds or releases its streams; 0 when the
    // service is unknown.
    int SetServiceMsgConnection(LPCSTR serviceId, LPCSTR unused, int disconnect) override;
    int ReconnectService(LPCSTR serviceId) override;

    // The channels (on: opened, off: every trading service's channel that
    // was opened is closed) and the streams (add: counted and subscribed,
    // else released) of the message sources of one trading-service object
    // (service number `index`, id `serviceId`). 0 without an object.
    int ServiceChannelsOf(ITSObject* object, const CString& serviceId, int on);
    int ServiceSymbolsOf(ITSObject* object, int index, int add);

protected:
    LRESULT OnMsgNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsgDirectNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static std::string StreamKey(LPCSTR msgId, LPCSTR msgKey);
    int ConnectQueryChannels(int on);
    int ServiceChannels(int index, int on);
    int ServiceSymbols(int index, int add);
    void RegisterStockMgr(bool on);

    std::map<std::string, std::unique_ptr<CMsgConnection>> m_connections;
    std::map<std::string, std::unique_ptr<CMsgSymbol>> m_symbols;
    std::vector<HWND> m_listeners;
    HWND m_directWnd = nullptr;
    int m_nConnectOption = 1;
    std::map<std::string, std::string> m_connectedSources;
};
