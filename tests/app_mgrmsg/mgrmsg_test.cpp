// The message service manager on the simulated message server: a window
// registered for 1144 receives the events of the streams its users follow
// (the CMsgSymbol with the rows), never those of a stream no user asked the
// manager for; the last user unsubscribes; a new user is told about the rows
// already held; the stock manager reads the relayed rows.
#include "app/managers/mgrmsg.h"

#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "simsession/server.h"
#include "qvnotice/msgengine.h"
#include "qvnotice/qvnotice.h"
#include "qvtrademsg/vtmsg.h"
#include "qvtradeproxy/tradeproxy.h"
#include "info/usersettings.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "simnotice/notice_server.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a listener saw of one 1144.
struct Seen {
    int event;
    std::string msgId, msgKey;
    std::vector<std::string> rows;
    int start, count;
    long status;   // event 0: the channel's status; event 7: lParam
};
std::vector<Seen> g_seen;

long g_loginResult = -1;
LRESULT CALLBACK SessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN && lp <= 255) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

LRESULT CALLBACK ListenProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_MSG_NOTIFY) {
        Seen s{static_cast<int>(wp), "", "", {}, 0, 0, 0};
        if (wp == MSGN_STATUS && lp) {
            const auto* sym = reinterpret_cast<const CMsgSymbol*>(lp);
            s.msgId = sym->m_strMsgID.GetString();
            s.status = sym->m_nStatus;
        } else if (wp == 7) {
            s.status = static_cast<long>(lp);
        } else if (const auto* sym = reinterpret_cast<const CMsgSymbol*>(lp); sym && wp >= 1 && wp <= 5) {
            s.msgId = sym->m_strMsgID.GetString();
            s.msgKey = sym->m_strMsgKey.GetString();
            for (INT_PTR i = 0; i < sym->m_arrRows.GetSize(); ++i)
                s.rows.push_back(sym->m_arrRows.GetAt(i).GetString());
            s.start = sym->m_nUpdateStart;
            s.count = sym->m_nUpdateCount;
        }
        g_seen.push_back(s);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A trading service's object with the message sources its broker gives.
class SourceObject : public ITSObject {
public:
    std::vector<VTP_MSGSOURCE> sources;
    long refs = 0;
    long AddRef() override { return ++refs; }
    long Release() override { return --refs; }
    int GetConfig(ITSConfig**) override { return 0; }
    void SetState(int) override {}
    int GetState() override { return 0; }
    void SetLoginInfo(const char*, const char*) override {}
    void ClearAccounts() override {}
    int AddAccount(const VTP_ACCOUNT_INFO*) override { return 0; }
    int UpdateAccount(const VTP_ACCOUNT_INFO*) override { return 0; }
    int GetAccCount() override { return 0; }
    int GetAccount(int, VTP_ACCOUNT_INFO*) override { return 0; }
    const char* GetID() override { return "SVC1"; }
    int GetMsgSourceCount() override { return static_cast<int>(sources.size()); }
    int GetMsgSource(int index, VTP_MSGSOURCE* source) override {
        if (index < 0 || index >= static_cast<int>(sources.size()) || source->channel != -1) return 0;
        *source = sources[static_cast<size_t>(index)];
        return 1;
    }
    void Add(int channel, const char* textA, const char* msgId, const char* msgKey, const char* origin,
             const char* label, int port) {
        VTP_MSGSOURCE s;
        std::memset(&s, 0, sizeof s);
        s.channel = channel;
        std::strcpy(s.textA, textA);
        std::strcpy(s.msgId, msgId);
        std::strcpy(s.msgKey, msgKey);
        std::strcpy(s.origin, origin);
        std::strcpy(s.label, label);
        std::strcpy(s.address, "127.0.0.1");
        std::strcpy(s.account, "9800001");
        s.port = port;
        sources.push_back(s);
    }
};

class MgrMsgTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        std::string error;
        notices = std::make_unique<sim::NoticeServer>();
        ASSERT_TRUE(notices->Start(&error)) << error;
        int cont = 0;
        ASSERT_EQ(mgr.InitPre(&cont), 1);
        ASSERT_EQ(mgr.InitPos(&parent), 1);
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ListenProc;
            wc.lpszClassName = "MgrMsgListenTest";
            RegisterClass(&wc);
            registered = true;
        }
        listener = CreateWindowEx(0, "MgrMsgListenTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(listener);
        mgr.RegisterNotifyWnd(WM_MSG_NOTIFY, listener);
        ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", notices->Port()));
        ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
        // the channel's status comes as event 0 with the channel's key, then
        // as the summary event 7
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] {
            bool status = false;
            for (const Seen& s : g_seen) {
                if (s.event == MSGN_STATUS && s.msgId == "TOR" && s.status == MSGS_CONNECTED)
                    status = true;
                if (status && s.event == 7 && s.status == MSGS_CONNECTED)
                    return true;
            }
            return false;
        }));
        g_seen.clear();
    }
    void TearDown() override {
        mgr.TermPre();
        mgr.TermPos();
        VDMsgShutdown();
        if (listener)
            DestroyWindow(listener);
        notices.reset();
        QVLogFini();
    }

    // Waits until a relayed event of the stream holds `rows` rows.
    bool WaitRows(const std::string& id, const std::string& key, size_t rows) {
        return win32ui::PumpMessagesUntil([&] {
            for (const Seen& s : g_seen)
                if (s.msgId == id && s.msgKey == key && s.rows.size() == rows)
                    return true;
            return false;
        });
    }

    sorvik::test::TempHome home;
    CWnd parent;
    MgrMsg mgr;
    std::unique_ptr<sim::NoticeServer> notices;
    HWND listener = nullptr;
};

TEST_F(MgrMsgTest, ARegisteredWindowReceivesItsStreamsEventsAndNotAnothers) {
    ASSERT_EQ(mgr.AddMsgRef("TS", "9800001", 0), 1);
    // another user of the service follows a stream nobody asked the manager for
    ASSERT_TRUE(VTAddMsg("TS", "9800002", 0));
    ASSERT_GT(notices->Push("TS", "9800002", "other"), 0);
    ASSERT_GT(notices->Push("TS", "9800001", "first"), 0);
    ASSERT_TRUE(WaitRows("TS", "9800001", 1));
    ASSERT_GT(notices->Push("TS", "9800001", "second"), 0);
    ASSERT_TRUE(WaitRows("TS", "9800001", 2));
    const Seen& last = g_seen.back();
    EXPECT_TRUE(last.event == MSGN_ROW || last.event == MSGN_ROWS) << last.event;
    EXPECT_EQ(last.rows, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(last.start, 1) << "the update is the new row";
    EXPECT_EQ(last.count, 1);
    for (const Seen& s : g_seen)
        EXPECT_NE(s.msgKey, "9800002") << "event " << s.event;
    VTRemoveMsg("TS", "9800002");

    // an unregistered window hears nothing more
    mgr.UnregisterNotifyWnd(WM_MSG_NOTIFY, listener);
    g_seen.clear();
    ASSERT_GT(notices->Push("TS", "9800001", "third"), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return mgr.FindMsgSymbol("TS", "9800001")->m_arrRows.GetSize() == 3; }));
    EXPECT_TRUE(g_seen.empty());
}

TEST_F(MgrMsgTest, UsersShareOneStreamAndTheLastReleaseUnsubscribes) {
    ASSERT_EQ(mgr.AddMsgRef("BN", "ALL", 0), 1);
    ASSERT_EQ(mgr.AddMsgRef("BN", "ALL", 0), 1);
    EXPECT_EQ(mgr.GetMsgRefCount("BN", "ALL"), 2);
    EXPECT_EQ(mgr.AddMsgRef("", "ALL", 0), 0);
    EXPECT_EQ(mgr.AddMsgRef("BN", "", 0), 0);

    mgr.ReleaseMsgRef("BN", "ALL");
    EXPECT_EQ(mgr.GetMsgRefCount("BN", "ALL"), 1);
    void* handle = VTGetMsgSymbol("BN", "ALL");
    EXPECT_NE(handle, nullptr) << "still subscribed for the other user";
    VTReleaseMsgSymbol(handle);

    mgr.ReleaseMsgRef("BN", "ALL");
    EXPECT_EQ(mgr.FindMsgSymbol("BN", "ALL"), nullptr);
    EXPECT_EQ(VTGetMsgSymbol("BN", "ALL"), nullptr) << "unsubscribed";
    mgr.ReleaseMsgRef("BN", "ALL");   // nothing left to release
    EXPECT_EQ(mgr.GetMsgRefCount("BN", "ALL"), 0);

    // pushes after the release reach nobody
    g_seen.clear();
    notices->PushNotice("after");
    win32ui::PumpMessagesUntil([] { return false; }, 300);
    for (const Seen& s : g_seen)
        EXPECT_TRUE(s.event == MSGN_STATUS || s.event == 7) << "stream event " << s.event;
}

TEST_F(MgrMsgTest, ANewUserIsToldTheRowsAlreadyHeld) {
    ASSERT_GT(notices->Push("TQ", "9800001", "12AAAA"), 0);
    ASSERT_GT(notices->Push("TQ", "9800001", "12BBBB"), 0);
    ASSERT_EQ(mgr.AddMsgRef("TQ", "9800001", 0), 1);
    // the first user gets the stream's rows once they arrive
    ASSERT_TRUE(WaitRows("TQ", "9800001", 2));

    g_seen.clear();
    ASSERT_EQ(mgr.AddMsgRef("TQ", "9800001", 0), 1);
    ASSERT_EQ(g_seen.size(), 1u) << "told at once";
    EXPECT_EQ(g_seen[0].event, MSGN_ROWS);
    EXPECT_EQ(g_seen[0].rows, (std::vector<std::string>{"12AAAA", "12BBBB"}));
    EXPECT_EQ(g_seen[0].start, 0);
    EXPECT_EQ(g_seen[0].count, 2);
    const CMsgSymbol* symbol = mgr.FindMsgSymbol("TQ", "9800001");
    ASSERT_NE(symbol, nullptr);
    EXPECT_TRUE(symbol->IsChanged(0) && symbol->IsChanged(1));
    EXPECT_EQ(mgr.GetMsgRefCount("TQ", "9800001"), 2);
}

TEST_F(MgrMsgTest, AStreamStartingAgainIsRelayedEmptied) {
    ASSERT_EQ(mgr.AddMsgRef("TS", "9800001", 0), 1);
    ASSERT_GT(notices->Push("TS", "9800001", "first"), 0);
    ASSERT_TRUE(WaitRows("TS", "9800001", 1));
    g_seen.clear();
    // the new generation shows with its first row
    notices->RestartStream("TS", "9800001");
    ASSERT_GT(notices->Push("TS", "9800001", "again"), 0);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return g_seen.size() >= 2; }));
    EXPECT_EQ(g_seen[0].event, MSGN_RESET);
    EXPECT_TRUE(g_seen[0].rows.empty());
    EXPECT_EQ(g_seen[1].rows, (std::vector<std::string>{"again"}));
}

// The account-query channels follow the login service's record: opened on
// connect, their status kept per channel, closed on disconnect with the
// streams told to start again.
TEST_F(MgrMsgTest, TheAccountQueryChannelsOfTheLoginAreOpenedAndClosed) {
    const char* login = "S120000001";
    const char* password = "Ses-pw-3318";
    simsession::Options so;
    so.dbPath = home.str() + "/session.db";
    so.iterations = 1000;
    simsession::Server sessionServer(so);
    std::string error;
    ASSERT_TRUE(sessionServer.Start(&error)) << error;
    simsession::Store& store = sessionServer.GetStore();
    ASSERT_TRUE(store.AddUser(login, password, "張台股"));
    ASSERT_TRUE(store.SetQueryInfo(login, "9A00", login, 3, "9800001"));
    ASSERT_TRUE(store.AddQueryChannel(login, "TOR7", "127.0.0.1", notices->Port()));
    // an address that names the account-query server too: the messages come
    // from its host at the channel's port
    ASSERT_TRUE(store.AddQueryChannel(login, "TOR8", "127.0.0.1:7001\\TDS", notices->Port()));
    WNDCLASS wc{};
    wc.lpfnWndProc = SessionProc;
    wc.lpszClassName = "MgrMsgSessionTest";
    RegisterClass(&wc);
    HWND session = CreateWindowEx(0, "MgrMsgSessionTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
    ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
    g_loginResult = -1;
    ASSERT_TRUE(QVSLogin(session, login, password, sessionServer.Address().c_str(), "qvssvr", "", ""));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
    ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();

    ASSERT_EQ(mgr.Connect(1, -1), 1);
    const CMsgConnection* conn = mgr.FindConnection("TOR7");
    ASSERT_NE(conn, nullptr);
    EXPECT_EQ(conn->m_nDataMode, MSG_CONN_QUERY);
    EXPECT_EQ(conn->m_nChannel, -1);
    EXPECT_EQ(conn->m_nPort, notices->Port());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return conn->m_bConnected == 1; }));
    EXPECT_EQ(conn->m_nStatus, MSGS_CONNECTED);
    const CMsgConnection* named = mgr.FindConnection("TOR8");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->m_strAddress, "127.0.0.1");
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return named->m_bConnected == 1; }));
    EXPECT_EQ(mgr.Connect(1, -2), 0) << "no such channels";

    ASSERT_EQ(mgr.AddMsgRef("TS", "9800001", 0), 1);
    g_seen.clear();
    ASSERT_EQ(mgr.Connect(0, -1), 1);
    EXPECT_EQ(mgr.FindConnection("TOR7"), nullptr);
    EXPECT_EQ(mgr.FindConnection("TOR8"), nullptr);
    ASSERT_GE(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].event, MSGN_HEADER);
    EXPECT_EQ(g_seen[0].msgKey, "9800001");
    EXPECT_EQ(g_seen[1].event, 7);
    EXPECT_EQ(g_seen[1].status, 0);
    EXPECT_FALSE(qvmsg::Engine::Get().IsConnected("TOR7"));

    QVSLogout(nullptr);
    QVSPFini();
    QVSFiniData();
    QVSFini();
    DestroyWindow(session);
}

TEST_F(MgrMsgTest, ListenersAreListedOnce) {
    mgr.RegisterNotifyWnd(WM_MSG_NOTIFY, listener);
    EXPECT_EQ(mgr.GetNotifyWndCount(), 1);
    mgr.UnregisterNotifyWnd(WM_MSG_NOTIFY, reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(mgr.GetNotifyWndCount(), 1);
    g_seen.clear();
    mgr.Relay(WM_MSG_NOTIFY, 7, 0);
    EXPECT_EQ(g_seen.size(), 1u);
    mgr.UnregisterNotifyWnd(WM_MSG_NOTIFY, listener);
    EXPECT_EQ(mgr.GetNotifyWndCount(), 0);
}

// The stock manager follows the relayed streams: it reads the new rows of
// an event 2 from the CMsgSymbol (handing readiness texts to the account
// query service) and passes the event on to its own windows.
TEST_F(MgrMsgTest, TheStockManagerReadsTheRelayedRows) {
    CStockMgr stock;
    ASSERT_TRUE(stock.CreateNotifyWnd(&parent));
    ASSERT_TRUE(stock.AddNotifyWnd(listener));
    mgr.UnregisterNotifyWnd(WM_MSG_NOTIFY, listener);
    mgr.RegisterNotifyWnd(WM_MSG_NOTIFY, stock.GetSafeHwnd());
    ASSERT_EQ(mgr.AddMsgRef("TQ", "9800001", 0), 1);
    ASSERT_GT(notices->Push("TQ", "9800001", "12NOTATICKET0001"), 0);
    ASSERT_TRUE(WaitRows("TQ", "9800001", 1)) << "relayed on by the stock manager";
    ASSERT_GT(notices->Push("TQ", "9800001", "hello"), 0);
    ASSERT_TRUE(WaitRows("TQ", "9800001", 2));
    mgr.UnregisterNotifyWnd(WM_MSG_NOTIFY, stock.GetSafeHwnd());
}

} // namespace

TEST_F(MgrMsgTest, ATradingServicesSourcesOpenItsChannelsAndStreams) {
    // the user's connection goes over HTTP, pulling
    CUserSettings settings;
    CProxySettings proxy;
    proxy.AutoRT = 0;
    proxy.NonAutoRTOption = 0;
    settings.SetProxySettings(proxy);
    SetUserSettingStore(&settings);

    SourceObject object;
    object.Add(3, "A1", "TRS", "9800001", "ORD", "Orders", notices->Port());
    // the same channel again (same text A and id): no second connect; its
    // stream is keyed by its origin text
    object.Add(3, "A1", "TRS", "", "9800002", "Fills", notices->Port());
    object.Add(4, "A2", "", "9800003", "X", "no id", notices->Port());   // not a source
    EXPECT_EQ(mgr.ServiceChannelsOf(nullptr, "SVC1", 1), 0);
    SourceObject none;
    EXPECT_EQ(mgr.ServiceChannelsOf(&none, "SVC1", 1), 1);
    EXPECT_TRUE(mgr.GetConnections().empty());

    ASSERT_EQ(mgr.ServiceChannelsOf(&object, "SVC1", 1), 1);
    EXPECT_EQ(object.refs, 0) << "held for the pass only";
    ASSERT_EQ(mgr.GetConnections().size(), 1u);
    const CMsgConnection* conn = mgr.FindConnection("TRS");
    ASSERT_NE(conn, nullptr);
    EXPECT_STREQ(conn->m_strServiceID, "SVC1");
    EXPECT_EQ(conn->m_nChannel, 3);
    EXPECT_EQ(conn->m_nDataMode, MSG_CONN_HTTPASYNC);
    EXPECT_EQ(conn->m_nPort, notices->Port());
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return conn->m_bConnected == 1; }));

    ASSERT_EQ(mgr.ServiceSymbolsOf(&object, 0, 1), 1);
    const CMsgSymbol* orders = mgr.FindMsgSymbol("TRS", "9800001");
    const CMsgSymbol* fills = mgr.FindMsgSymbol("TRS", "9800002");
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(fills, nullptr);
    EXPECT_EQ(mgr.FindMsgSymbol("", "9800003"), nullptr);
    EXPECT_EQ(orders->m_bSubscribed, 1);
    EXPECT_EQ(orders->m_nChannel, 3);
    EXPECT_STREQ(orders->m_strLabel, "Orders");
    EXPECT_STREQ(orders->m_strOrigin, "ORD");
    EXPECT_STREQ(fills->m_strLabel, "Fills");
    EXPECT_EQ(orders->m_nRefCount, 1);
    ASSERT_GT(notices->Push("TRS", "9800001", "order 1"), 0);
    ASSERT_TRUE(WaitRows("TRS", "9800001", 1));
    // a listener of the same stream shares it
    ASSERT_EQ(mgr.AddMsgRef("TRS", "9800001", 0), 1);
    EXPECT_EQ(mgr.GetMsgRefCount("TRS", "9800001"), 2);

    ASSERT_EQ(mgr.ServiceSymbolsOf(&object, 0, 0), 1);
    EXPECT_EQ(mgr.GetMsgRefCount("TRS", "9800001"), 1) << "the listener keeps it";
    EXPECT_EQ(mgr.FindMsgSymbol("TRS", "9800002"), nullptr);
    g_seen.clear();
    ASSERT_EQ(mgr.ServiceChannelsOf(&object, "SVC1", 0), 1);
    EXPECT_EQ(mgr.FindConnection("TRS"), nullptr);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().event, 7);
    EXPECT_EQ(g_seen.back().status, 0);
    EXPECT_FALSE(qvmsg::Engine::Get().IsConnected("TRS"));
    // connected again after the disconnect: the channel opens once more; a
    // service that no longer reports its sources at the logout still closes it
    ASSERT_EQ(mgr.ServiceChannelsOf(&object, "SVC1", 1), 1);
    EXPECT_NE(mgr.FindConnection("TRS"), nullptr);
    g_seen.clear();
    ASSERT_EQ(mgr.ServiceChannelsOf(&none, "SVC1", 0), 1);
    EXPECT_EQ(mgr.FindConnection("TRS"), nullptr);
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back().event, 7);
    g_seen.clear();
    ASSERT_EQ(mgr.ServiceChannelsOf(&none, "SVC1", 0), 1);
    EXPECT_TRUE(g_seen.empty()) << "nothing was open";
    mgr.ReleaseMsgRef("TRS", "9800001");
    SetUserSettingStore(nullptr);
}
