// The quote service manager: after a login on the simulated session server
// it connects the quote service and a subscribed symbol's quotes reach a
// window registered with the stock manager; relogin commands and the default
// exchange list.
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "trade/connection/tradesvcloginreg.h"
#include "qvtradeproxy/tradeproxy.h"
#include "info/usersettings.h"
#include "win32/timeutil.h"
#include "common/stock/stockmgr.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "sim/exchange.h"
#include "simsession/server.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

std::vector<std::pair<UINT, WPARAM>> g_seen;      // what the pane window received
std::vector<LPARAM> g_quoteBlocks;                // blocks of quote kinds 3 to 5
long g_loginResult = -1;

LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUOTE_NOTIFY) {
        g_seen.emplace_back(msg, wp);
        if (wp >= VDS_QUOTE && wp <= VDS_TICK) g_quoteBlocks.push_back(lp);
        return 0;
    }
    if (msg == WM_QVS_NOTIFY) {
        if (wp == QVS_NOTIFY_LOGIN) g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

constexpr const char* kPassword = "Quote-pw-4410";

class MgrVDLogin : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    std::unique_ptr<simsession::Server> server;
    CWnd frame;
    HWND pane = nullptr;
    CStockMgr* stockMgr = nullptr;
    std::unique_ptr<sim::ManualClock> clock;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = PaneProc;
            wc.lpszClassName = "MgrVDPaneTest";
            registered = RegisterClass(&wc) != 0;
        }
        pane = CreateWindowEx(0, "MgrVDPaneTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        stockMgr = new CStockMgr();
        g_pStockMgr = stockMgr;
        ASSERT_TRUE(stockMgr->CreateNotifyWnd(&frame));
        stockMgr->AddNotifyWnd(pane);

        simsession::Options o;
        o.dbPath = home.str() + "/session.db";
        o.iterations = 1000;
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        simsession::Store& store = server->GetStore();
        ASSERT_TRUE(store.AddUser("dave", kPassword, "Dave Lin"));
        ASSERT_TRUE(store.AddServerGroup({"G1", "North", "html1", "db1", "rt1", "", 7000, true}));
        ASSERT_TRUE(store.AddServerGroup({"G2", "South", "html2", "db2", "rt2", "", 7000, false}));
        ASSERT_TRUE(store.SetLoginItem("dave", 27, "", "45"));
        ASSERT_TRUE(store.SetLoginItem("dave", 28, "1", "2"));   // the level of exchange 1

        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(pane, "dave", kPassword, server->Address().c_str(), "qvssvr", "", ""));
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();

        clock = std::make_unique<sim::ManualClock>(sim::ExchangeMs(20240605, 10 * 3600));
        sim::SetQuoteExchange(20240605, 20240605);
        VDSetClock(clock.get());
        g_seen.clear();
        g_quoteBlocks.clear();
    }

    void TearDown() override {
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        server.reset();
        delete stockMgr;
        VDSetClock(nullptr);
        frame.DestroyWindow();
        if (pane) DestroyWindow(pane);
    }
};

TEST_F(MgrVDLogin, AfterLoginTheQuoteConnectionComesUpAndASubscribedSymbolUpdates) {
    MgrVD vd;
    int goOn = 1;
    ASSERT_TRUE(vd.InitPre(&goOn));
    EXPECT_EQ(goOn, 1);
    ASSERT_TRUE(vd.InitPos(&frame));
    EXPECT_EQ(vd.GetConnState(), 5);

    ASSERT_TRUE(vd.Connect(1, 3));
    EXPECT_EQ(vd.GetConnState(), 4) << "connecting";
    EXPECT_STREQ(vd.GetServerInfo()->RTServer, "rt1") << "the quote servers come from the login";
    EXPECT_STREQ(vd.GetServerInfo()->RTServerPull, "rt1") << "an empty pull server is the push server";
    EXPECT_EQ(vd.GetDetectTime(), 45);

    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    clock->Advance(20000);
    VDPump();
    bool updated = false;
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (LPARAM block : g_quoteBlocks)
            for (WPARAM kind : {VDS_QUOTE, VDS_QUOTE_TICK, VDS_TICK})
                updated = updated || key.OnVDSDataNotify(kind, block);
        g_quoteBlocks.clear();
        return updated && vd.GetConnState() == 3;
    }, 5000));
    EXPECT_EQ(g_seen.front().second, static_cast<WPARAM>(VDS_CONNECT_STATE)) << "the connection state comes first";
    EXPECT_TRUE(stockMgr->IsConnected());
    EXPECT_GT(key.GetField(FID_PRICE), 0) << "a price arrived";

    vd.TermPre();
    EXPECT_EQ(vd.GetConnState(), 5);
    vd.TermPos();
    EXPECT_TRUE(vd.IsTerminated());
    EXPECT_EQ(vd.OnServiceNotify(VDS_QUOTE, 0), 0) << "nothing after termination";
}

// The login's exchanges with their levels become the quote rights: an
// exchange without a level is left out, unless no exchange has one.
TEST_F(MgrVDLogin, LoginExchangeLevelsBecomeTheQuoteRights) {
    MgrVD vd;
    int goOn = 1;
    ASSERT_TRUE(vd.InitPre(&goOn));
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const CString before = settings->ExchID();
    MgrQvs qvs;
    struct Case {
        const char* exch;
        std::vector<const char*> granted, refused;
    };
    const Case cases[] = {
        {"1,12", {"2330.TW", "TSE.TW"}, {"0700.HK", "TX00.TF"}},   // 12 has no level
        {" 4 ", {"TX00.TF"}, {"2330.TW", "0700.HK"}},               // none has a level: level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exch);
        settings->ExchID(c.exch);
        qvs.ApplyExchangeList();
        for (const char* id : c.granted) EXPECT_TRUE(CStockKey(id).IsBound()) << id;
        for (const char* id : c.refused) EXPECT_FALSE(CStockKey(id).IsBound()) << id;
    }
    if (!before.IsEmpty()) settings->ExchID(before);
    vd.TermPre();
    vd.TermPos();
}

TEST_F(MgrVDLogin, RelogCommandsOlderThanTheLoginDoNothingAndTwoStartOneTimer) {
    MgrVD vd;
    int goOn = 1;
    ASSERT_TRUE(vd.InitPre(&goOn));
    ASSERT_TRUE(vd.InitPos(&frame));
    QVSSetConnState(2);  // the login manager's state: connected
    vd.ScheduleRelogin("20000101", "090000");
    EXPECT_FALSE(vd.IsReloginScheduled()) << "the login is newer";
    vd.ScheduleRelogin("20991231", "090000");
    EXPECT_TRUE(vd.IsReloginScheduled());
    vd.ScheduleRelogin("20991231", "100000");
    EXPECT_TRUE(vd.IsReloginScheduled()) << "still the one timer";
    vd.TermPre();
    vd.TermPos();
}

struct DefExchCase {
    const char* name;
    const char* file;  // null: no file
    const char* expected;
};

class MgrVDDefExch : public ::testing::TestWithParam<DefExchCase> {};

TEST_P(MgrVDDefExch, ReadsTheExchangeIds) {
    sorvik::test::TempHome home;
    const std::string path = home.str() + "/DefExch.xml";
    if (GetParam().file) std::ofstream(path) << GetParam().file;
    EXPECT_STREQ(MgrVD::ReadDefaultExchanges(path.c_str()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MgrVDDefExch,
    ::testing::Values(
        DefExchCase{"Missing", nullptr, "1,2,3,4,5,6,7,8,9"},
        DefExchCase{"Listed",
                    "<Result><Exchange><Type ID=' 1 '/><Type ID=''/><Type ID='5'/></Exchange>"
                    "<Exchange><Type ID='12'/></Exchange></Result>",
                    "1,5,12"},
        DefExchCase{"NoTypeNodes", "<Result><Exchange/></Result>", "1,2,3,4,5,6,7,8,9"},
        DefExchCase{"NotXml", "1,2,3", "1,2,3,4,5,6,7,8,9"}),
    [](const ::testing::TestParamInfo<DefExchCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Real-time messages pushed by the quote servers (message 1125), for the
// application id of the version record (SORVIKHLD).
struct RTCase {
    const char* name;
    std::vector<const char*> messages;
    bool forceLogout;
    size_t seen;  // system messages kept as seen
};

std::string RTMsg(const char* root, int type, const char* lang, const char* appId, const char* body) {
    return std::string("<") + root + " Type='" + std::to_string(type) + "' Lang='" + lang + "'><AppID>" + appId +
           "</AppID><ID Type='1'>" + appId + "</ID>" + body + "</" + root + ">";
}

// The application whose registry key holds the settings.
class RTMessageApp : public CWinApp {
public:
    RTMessageApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\RTMessageTest"); }
};

class MgrVDRealTimeMessages : public ::testing::TestWithParam<RTCase> {};

TEST_P(MgrVDRealTimeMessages, ActOnlyOnWhatIsMeantForThisProgram) {
    sorvik::test::TempHome home;
    win32ui::EnsureTestApplication();
    RTMessageApp app;
    win32::Clock::SetTestLocalTime(2024, 6, 5, 10, 0, 0);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    {
        MgrVD vd;
        ASSERT_TRUE(vd.CMgrBase::InitPos(&frame));
        for (const char* m : GetParam().messages) {
            char* text = new char[std::strlen(m) + 1];
            std::strcpy(text, m);
            EXPECT_EQ(::SendMessage(vd.GetSafeHwnd(), WM_RT_MESSAGE, reinterpret_cast<WPARAM>(text), 1), 1);
        }
        EXPECT_EQ(vd.IsForceLogoutScheduled(), GetParam().forceLogout ? TRUE : FALSE);
        std::vector<CString> seen;
        GetUserSettingStore()->LoadSaveReadMessages(seen, TRUE);
        EXPECT_EQ(seen.size(), GetParam().seen);
        vd.DestroyWindow();
    }
    frame.DestroyWindow();
    win32::Clock::ClearTestTime();
}

const std::string kLogout = RTMsg("RTMsg2", 1, "TW", "SORVIKHLD", "<FrameTime>20240605-093000</FrameTime><Text>維護</Text>");
const std::string kLogoutOtherApp = RTMsg("RTMsg2", 1, "TW", "OTHERAPP", "<FrameTime>20240605-093000</FrameTime>");
const std::string kLogoutLocalForm = RTMsg("Msg", 1, "TW", "SORVIKHLD", "<FrameTime>20240605-093000</FrameTime>");
const std::string kNews = RTMsg("RTMsg2", 3, "TW", "SORVIKHLD",
                                "<Date>20240605-090000</Date><SourceID>S1</SourceID><SeqNo>7</SeqNo><Title>公告</Title>");
const std::string kNewsPadded = RTMsg("RTMsg2", 3, "TW", "SORVIKHLD",
                                   "<Date> 20240605-090000 </Date><SourceID> S1 </SourceID><SeqNo> 7 </SeqNo>"
                                   "<Title> 公告 </Title><Text>\n第一行\n第二行\n</Text>");
const std::string kNewsOld = RTMsg("RTMsg2", 3, "TW", "SORVIKHLD",
                                   "<Date>20240530-090000</Date><SourceID>S1</SourceID><SeqNo>8</SeqNo>");
const std::string kNewsOtherRegion = RTMsg("RTMsg2", 3, "CN", "SORVIKHLD",
                                           "<Date>20240605-090000</Date><SeqNo>9</SeqNo>");
const std::string kNewsLocalForm = RTMsg("Msg", 3, "TW", "SORVIKHLD", "<Date>20240605-090000</Date><SeqNo>10</SeqNo>");

INSTANTIATE_TEST_SUITE_P(
    Messages, MgrVDRealTimeMessages,
    ::testing::Values(RTCase{"ForcedLogout", {kLogout.c_str()}, true, 0},
                      RTCase{"ForcedLogoutInTheLocalForm", {kLogoutLocalForm.c_str()}, true, 0},
                      RTCase{"ForcedLogoutOfAnotherProgram", {kLogoutOtherApp.c_str()}, false, 0},
                      RTCase{"SystemMessageSeenTwiceCountsOnce", {kNews.c_str(), kNews.c_str()}, false, 1},
                      RTCase{"SystemMessageFieldsAreTrimmed", {kNews.c_str(), kNewsPadded.c_str()}, false, 1},
                      RTCase{"SystemMessageSixDaysOldIsDropped", {kNewsOld.c_str()}, false, 0},
                      RTCase{"SystemMessageOfAnotherRegionIsDropped", {kNewsOtherRegion.c_str()}, false, 0},
                      RTCase{"SystemMessageInTheLocalFormIsDropped", {kNewsLocalForm.c_str()}, false, 0},
                      RTCase{"NotXml", {"<RTMsg2 Type='1'", "plain text"}, false, 0}),
    [](const ::testing::TestParamInfo<RTCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Messages addressed to trade accounts ("<kind>,<account id>") reach the
// program whose trade logins hold such an account.
TEST(MgrVDTradeAccountAddress, NamesAnAccountOfTheTradeLogins) {
    CTradeSvcLoginRegistry& reg = GetTradeSvcLoginRegistry();
    reg.RemoveAll();
    VTP_ACCOUNT_INFO account{};
    account.type = 2;
    std::strcpy(account.tradeId, "98A0011");
    std::strcpy(account.uid, "U1");
    reg.AddEntry("tshld");
    ASSERT_TRUE(reg.AddAccount("tshld", account));
    const struct {
        const char* address;
        BOOL prefix;
        BOOL meant;
    } cases[] = {
        {"2,98A0011", FALSE, TRUE},  {"2,98A", FALSE, FALSE}, {"2,98A", TRUE, TRUE},
        {"1,98A0011", FALSE, FALSE},  // another kind of account
        {"98A0011", FALSE, FALSE},    // no kind
        {"x,98A0011", FALSE, FALSE},  {"2,", TRUE, FALSE},    {",98A0011", TRUE, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MgrVD::IsTradeAccountAddress(c.address, c.prefix), c.meant) << c.address << " " << c.prefix;
    reg.RemoveAll();
}

} // namespace

namespace {

// The exchanges subscribed for pushed data follow the session's DefExchPush.
TEST(MgrVDPushedExchanges, FollowTheSessionList) {
    sorvik::test::TempHome home;
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    CUserSettings* settings = GetUserSettingStore();
    const struct {
        const char* list;
        BOOL add;
        std::vector<const char*> slots;  // the first slots, in order
    } steps[] = {
        {"1,4", TRUE, {"1", "", "", "4"}},
        {" 4 ,13", TRUE, {"", "", "", "4", "", "", "", "", "", "", "", "", "13"}},
        {"4", FALSE, {"", "", "", "", "", "", "", "", "", "", "", "", ""}},
    };
    MgrVD vd;
    for (const auto& step : steps) {
        settings->DefExchPush(step.list);
        vd.SyncPushedExchanges(step.add);
        const std::vector<CString>& pushed = vd.GetPushedExchanges();
        ASSERT_GE(pushed.size(), step.slots.size()) << step.list;
        for (size_t i = 0; i < step.slots.size(); ++i) EXPECT_EQ(pushed[i], CString(step.slots[i])) << step.list << i;
    }
    VDFini();
}

} // namespace

namespace {

// The quote service's connection states (notification 0).
struct StatusCase {
    const char* name;
    int status;
    int reconnectBefore;
    int stateAfter;
    int reconnectAfter;
    int manualRealtimeAfter;  // the session settings' flag
    int retries;
};

class StatusVD : public MgrVD {
public:
    using MgrVD::OnSystemStatus;
};

class MgrVDStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(MgrVDStatus, FollowsTheConnectionState) {
    const StatusCase& c = GetParam();
    sorvik::test::TempHome home;
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    CUserSettings* settings = GetUserSettingStore();
    settings->SetNoRealtime(0);
    StatusVD vd;
    vd.SetReconnect(c.reconnectBefore);
    vd.SetConnState(4);
    vd.OnSystemStatus(c.status);
    EXPECT_EQ(vd.GetConnState(), c.stateAfter);
    EXPECT_EQ(vd.GetReconnect(), c.reconnectAfter);
    EXPECT_EQ(settings->GetNoRealtime(), c.manualRealtimeAfter);
    EXPECT_EQ(vd.GetRetryCount(), c.retries);
    settings->SetNoRealtime(0);
    VDFini();
}

INSTANTIATE_TEST_SUITE_P(
    States, MgrVDStatus,
    ::testing::Values(StatusCase{"Up", 100, 0, 3, 1, 0, 0}, StatusCase{"UpPulling", 106, 0, 3, 1, 0, 0},
                      StatusCase{"Down", 101, 1, 4, 1, 0, 0}, StatusCase{"DownPulling", 107, 1, 4, 1, 0, 0},
                      // before any success the connection goes over to HTTP once
                      StatusCase{"PullFailedFirstTime", 102, 0, 4, 0, 1, 0},
                      StatusCase{"PullFailedAfterASuccess", 102, 1, 4, 1, 0, 0},
                      StatusCase{"Retry", 105, 1, 4, 1, 0, 1}, StatusCase{"Unknown", 299, 1, 4, 1, 0, 0}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

} // namespace

// A change of server group: the quote servers and the stock manager's HTML
// host (the pages' server) are the new group's.
TEST_F(MgrVDLogin, ASwapOfServerGroupMovesTheQuoteServersAndTheHtmlHost) {
    MgrVD vd;
    int goOn = 1;
    ASSERT_TRUE(vd.InitPre(&goOn));
    ASSERT_TRUE(vd.InitPos(&frame));
    ASSERT_TRUE(vd.Connect(1, 3));
    ASSERT_STREQ(vd.GetServerInfo()->RTServer, "rt1");
    EXPECT_EQ(vd.SwapServerGroup(FALSE, "G1"), 1);
    EXPECT_STREQ(vd.GetServerInfo()->RTServer, "rt2");
    EXPECT_EQ(stockMgr->GetHtmlServer(), "html2");
    EXPECT_EQ(vd.SwapServerGroup(TRUE, ""), 1) << "back to the default group";
    EXPECT_EQ(stockMgr->GetHtmlServer(), "html1");
    vd.TermPre();
    vd.TermPos();
}
