// The embedded simulated market: its command-line options, the session server
// it starts with the default user, and the login-server list naming it.
#include "app/managers/loginserverlist.h"
#include "app/managers/mgrtor.h"
#include "app/simmarket/simmarket.h"
#include "futures_books.h"
#include "quote/market.h"
#include "quote/vdapi.h"
#include "qvnotice/qvnotice.h"
#include "qvquery/torapi.h"
#include "qvs/netio.h"
#include "qvs/qvsapi.h"
#include "qvtrademsg/vtmsg.h"
#include "simbroker/broker.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "simsession/server.h"
#include "stock/stock_books.h"
#include "win32/files.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include "test_home.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct OptionCase {
    std::vector<std::string> in;
    std::vector<std::string> out;
    bool enabled;
    bool firstPaint;
    bool afterLogin;     // the paint counted comes after the login
    const char* picture;  // "" when the default applies
};

const OptionCase kOptions[] = {
    {{"sorvikhld", "x", "tick", "2330.TW"}, {"sorvikhld", "x", "tick", "2330.TW"}, true, false, false, ""},
    {{"sorvikhld", "--no-sim", "x", "k", "2317.TW"}, {"sorvikhld", "x", "k", "2317.TW"}, false, false, false, ""},
    {{"sorvikhld", "--png", "/tmp/a.png", "x"}, {"sorvikhld", "x"}, true, false, false, "/tmp/a.png"},
    {{"sorvikhld", "--first-paint", "--offscreen"}, {"sorvikhld"}, true, true, false, ""},
    {{"sorvikhld", "--first-paint-logged-in", "x"}, {"sorvikhld", "x"}, true, true, true, ""},
    // A --png without a file is not an option: it stays for the shell command.
    {{"sorvikhld", "--png"}, {"sorvikhld", "--png"}, true, false, false, ""},
};

class SimMarketOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(SimMarketOptions, TakesItsOwnOptionsOut) {
    const OptionCase& c = GetParam();
    std::vector<std::string> storage = c.in;
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    CSimMarket market;
    const int argc = market.TakeOptions(static_cast<int>(c.in.size()), argv.data());
    std::vector<std::string> out(argv.begin(), argv.begin() + argc);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
    EXPECT_EQ(market.IsEnabled() != FALSE, c.enabled);
    EXPECT_EQ(market.IsFirstPaintRun() != FALSE, c.firstPaint);
    EXPECT_EQ(market.IsFirstPaintAfterLogin() != FALSE, c.afterLogin);
    // Tests run offscreen: the picture goes to the given file or the default.
    EXPECT_TRUE(market.IsOffscreen());
    if (*c.picture) {
        EXPECT_STREQ(market.GetPicturePath(), c.picture);
    } else if (!c.firstPaint) {
        EXPECT_STREQ(market.GetPicturePath(), (win32::HomeFolder() + "/sorvikhld-main.png").c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SimMarketOptions, ::testing::ValuesIn(kOptions));

// Offscreen the program's screen is a common desktop's, not the plug-in's
// 800x800; a platform that brings its own arguments keeps them.
TEST(SimMarket, OffscreenRunsOnADesktopSizedScreen) {
    sorvik::test::TempHome home;
    const std::string before = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    char prog[] = "sorvikhld", png[] = "--png", file[] = "/tmp/a.png";
    char* argv[] = {prog, png, file, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CSimMarket market;
    market.TakeOptions(3, argv);
    const std::string platform = std::getenv("QT_QPA_PLATFORM");
    const std::string prefix = "offscreen:configfile=";
    ASSERT_EQ(platform.rfind(prefix, 0), 0u) << platform;
    std::string screen;
    ASSERT_TRUE(win32::ReadWholeFile(platform.substr(prefix.size()), screen));
    EXPECT_NE(screen.find("\"width\":1920"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\"height\":1080"), std::string::npos) << screen;

    ::setenv("QT_QPA_PLATFORM", "offscreen:configfile=/elsewhere.json", 1);
    char* again[] = {prog, png, file, nullptr};
    CSimMarket other;
    other.TakeOptions(3, again);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "offscreen:configfile=/elsewhere.json");
    EXPECT_TRUE(other.IsOffscreen());
    ::setenv("QT_QPA_PLATFORM", before.c_str(), 1);
}

TEST(SimMarket, StartsTheServerWithTheDefaultUserAndNamesItInTheServerList) {
    sorvik::test::TempHome home;
    std::string firstPassword;
    CString firstUser;
    for (int start = 0; start < 2; ++start) {
        CSimMarket market;
        CString error;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        ASSERT_TRUE(market.IsRunning());
        const CString address = market.GetServerAddress();
        EXPECT_EQ(address.Find("127.0.0.1:"), 0) << address.GetString();

        // The password lives only in the user's 0600 file.
        const std::string userFile = simsession::DefaultUserFile();
        struct stat st {};
        ASSERT_EQ(::stat(userFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const std::string userDir = userFile.substr(0, userFile.rfind('/'));
        ASSERT_EQ(::stat(userDir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << "nobody else may look into the folder, even while the file is written";
        std::string id, password;
        ASSERT_TRUE(simsession::ReadDefaultUser(userFile, &id, &password));
        EXPECT_STREQ(market.GetDefaultUserId(), id.c_str());
        EXPECT_GE(password.size(), 12u);

        // The login-server list reads back one primary server: this one.
        CLoginServerList list(win32::HomeProgramFolder().c_str());
        ASSERT_TRUE(list.ReadFile((win32::HomeProgramFolder() + "/Qvs.cfg").c_str()));
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_STREQ(list.GetAt(0).Host, address);
        EXPECT_STREQ(list.GetAt(0).Path, "qvssvr");
        EXPECT_EQ(list.GetAt(0).Backup, 0);
        std::string cfg;
        ASSERT_TRUE(win32::ReadWholeFile(win32::HomeProgramFolder() + "/Qvs.cfg", cfg));
        EXPECT_EQ(cfg.find(password), std::string::npos);

        // A later start keeps the user made at the first.
        if (start == 0) {
            firstPassword = password;
            firstUser = market.GetDefaultUserId();
        } else {
            EXPECT_EQ(password, firstPassword);
            EXPECT_STREQ(market.GetDefaultUserId(), firstUser);
        }
        market.Stop();
        EXPECT_FALSE(market.IsRunning());
        EXPECT_TRUE(market.GetServerAddress().IsEmpty());
    }
}

// A start takes the port of the last one when it is free, and then leaves
// the login-server list as it is; when the port is taken it takes another
// and writes the list again.
TEST(SimMarket, TakesTheListedPortAgainWhenFree) {
    sorvik::test::TempHome home;
    const std::string listPath = win32::HomeProgramFolder() + "/Qvs.cfg";
    auto inode = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(listPath.c_str(), &st), 0);
        return st.st_ino;
    };
    CString error;
    CSimMarket first;
    ASSERT_TRUE(first.Start(&error)) << error.GetString();
    const CString address = first.GetServerAddress();
    const ino_t written = inode();
    first.Stop();

    CSimMarket again;
    ASSERT_TRUE(again.Start(&error)) << error.GetString();
    EXPECT_STREQ(again.GetServerAddress(), address);
    EXPECT_EQ(inode(), written);

    // The port is in use (by the running one): another, named in the list.
    CSimMarket other;
    ASSERT_TRUE(other.Start(&error)) << error.GetString();
    EXPECT_STRNE(other.GetServerAddress(), address);
    CLoginServerList list(win32::HomeProgramFolder().c_str());
    ASSERT_TRUE(list.ReadFile(listPath.c_str()));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetAt(0).Host, other.GetServerAddress());
    other.Stop();
    again.Stop();
}

// The program's start lists every futures and option contract of the quote
// service's exchange in the simulated broker, by the trade ids orders send,
// so an order on a TXO contract of the option chain is taken; a start again
// lists nothing new.
TEST(SimMarket, TheBrokerTakesOrdersOnTheExchangesFuturesAndOptions) {
    sorvik::test::TempHome home;
    if (!sim::QuoteExchange()) {
        sim::SetQuoteExchange();   // the quote service's market
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
    }
    const std::vector<sim::FuturesContract> listed = CSimMarket::ExchangeContracts();
    auto find = [&](const std::string& id) {
        return std::find_if(listed.begin(), listed.end(),
                            [&](const sim::FuturesContract& c) { return c.commId == id; });
    };
    // The continuous months trade as month contracts that are listed.
    for (const char* month : {"TX00.TF", "TX01.TF", "MTX00.TF"}) {
        char code[20] = {};
        ASSERT_TRUE(VDGetTradeID(month, code, sizeof code)) << month;
        auto it = find(code);
        ASSERT_NE(it, listed.end()) << code;
        EXPECT_EQ(it->productType, "0");
        EXPECT_EQ(it->marginCents, it->multiplier * 92000) << code;
        EXPECT_EQ(it->keepCents, it->multiplier * 70500) << code;
    }
    size_t options = 0;
    const sim::FuturesContract* call = nullptr;
    for (const sim::FuturesContract& c : listed) {
        SCOPED_TRACE(c.commId);
        // Every contract is the trade id of a symbol of the quote service.
        char code[20] = {};
        ASSERT_TRUE(VDGetTradeID((c.commId + ".TF").c_str(), code, sizeof code));
        EXPECT_EQ(c.commId, code);
        EXPECT_GT(c.refPrice, 0);
        EXPECT_FALSE(c.name.empty());
        if (c.productType == "1") {
            ++options;
            EXPECT_EQ(c.multiplier, 50);
            EXPECT_EQ(c.marginCents, 3500000);
            EXPECT_EQ(c.keepCents, 2700000);
            const std::string strike = std::to_string(std::stoi(c.commId.substr(3, 5)));
            EXPECT_NE(c.longName.find(" " + strike + " "), std::string::npos) << c.longName;
            if (!call && c.commId.rfind("TXO", 0) == 0 && c.longName.find("買權") != std::string::npos) call = &c;
        }
    }
    EXPECT_GT(options, 200u) << "the near month's ladder of strikes, calls and puts";
    ASSERT_TRUE(call);

    CString error;
    size_t books = 0;
    for (int start = 0; start < 2; ++start) {
        CSimMarket market;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        EXPECT_FALSE(market.GetBroker());
        market.PrepareLogin();
        ASSERT_TRUE(market.GetBroker());
        sim::futures::FuturesBooks futures(market.GetBroker()->Store());
        const std::vector<sim::futures::Contract> held = futures.Contracts();
        if (start == 0) {
            books = held.size();
            EXPECT_GE(books, listed.size() + 7) << "the broker's own contracts stay";
        } else {
            EXPECT_EQ(held.size(), books);
        }
        const std::optional<sim::futures::Contract> got = futures.FindContract(call->commId);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->refPrice, call->refPrice);
        EXPECT_EQ(got->name, call->name);
        if (start == 0) {
            // A limit buy at the reference price is taken on the exchange's
            // contract; on this machine's clock it fills at the book, rests
            // in its session or waits for the next one (matching itself is
            // tested on the exchange's test clock).
            sim::futures::FuturesBooks::NewOrder order;
            order.accountId = "F900001";
            order.productType = "1";
            order.commId = call->commId;
            order.side = "B";
            order.priceType = "L";
            order.price = sim::futures::PriceText(call->refPrice);
            order.quantity = "1";
            order.offset = "0";
            order.cond = "R";
            order.orderType = "0";
            sim::futures::Order placed;
            const sim::futures::Outcome outcome = futures.PlaceOrder(order, &placed);
            ASSERT_TRUE(outcome.ok()) << outcome.code << " " << outcome.message;
            const std::string state = placed.state;
            EXPECT_TRUE(state == sim::futures::kStateFilled || state == sim::futures::kStatePartial ||
                        state == sim::futures::kStateWorking || state == sim::futures::kStateWaiting)
                << state;
            EXPECT_EQ(placed.commName, call->name);
        }
        market.Stop();
    }
}

// What the servers' client windows are sent: the session's login result,
// account-query answers and message-service answers.
struct Got {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
std::vector<Got> g_got;
LRESULT CALLBACK ClientProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY || msg == WM_QUERY_NOTIFY || msg == WM_MSG_NOTIFY || msg == WM_MSG_DIRECT_NOTIFY) {
        g_got.push_back({msg, wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

template <std::size_t N>
void Put(char (&dst)[N], const std::string& s) {
    std::memset(dst, 0, N);
    std::memcpy(dst, s.data(), std::min(s.size(), N - 1));
}

std::string FileLine(const std::string& file, const std::string& key) {
    std::string text;
    if (!win32::ReadWholeFile(file, text)) return {};
    const size_t at = text.find("\n" + key);
    if (at == std::string::npos) return {};
    const size_t from = at + 1 + key.size();
    return text.substr(from, text.find('\n', from) - from);
}

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// The embedded market runs the message and account-query servers over the
// broker's books and the session's login answer names them: the default
// user's query id takes the password kept in its file, and the day's orders
// of that id stream once it is verified. The servers stop with the market;
// a later start keeps the query password.
TEST(SimMarket, RunsTheMessageAndQueryServersForTheDefaultUser) {
    sorvik::test::TempHome home;
    win32ui::EnsureTestApplication();
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ClientProc;
        wc.lpszClassName = "SimMarketClient";
        RegisterClass(&wc);
        registered = true;
    }
    HWND wnd = CreateWindowEx(0, "SimMarketClient", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    const char* queryId = CSimMarket::DefaultQueryId();
    std::string queryPassword;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        CSimMarket market;
        CString error;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        EXPECT_FALSE(market.GetQueryServer()) << "started with the broker, after the first paint";
        market.PrepareLogin();
        ASSERT_TRUE(market.GetBroker());
        ASSERT_TRUE(market.GetNoticeServer());
        ASSERT_TRUE(market.GetQueryServer());
        EXPECT_TRUE(market.GetQueryServer()->HasQueryPassword(queryId));
        EXPECT_FALSE(market.GetQueryServer()->HasQueryPassword("F900001")) << "only the default query id";
        const int noticePort = market.GetNoticeServer()->Port();
        const int queryPort = market.GetQueryServer()->Port();

        // The query password is kept beside the login password in the
        // user's 0600 file, and stays from one start to the next.
        const std::string userFile = simsession::DefaultUserFile();
        const std::string password = FileLine(userFile, "QueryPassword=");
        ASSERT_GE(password.size(), 8u);
        ASSERT_LE(password.size(), 10u);
        if (start == 0)
            queryPassword = password;
        EXPECT_EQ(password, queryPassword);
        struct stat st {};
        ASSERT_EQ(::stat(userFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        std::string id, loginPassword;
        ASSERT_TRUE(simsession::ReadDefaultUser(userFile, &id, &loginPassword));

        // The session login names the servers to the default user.
        g_got.clear();
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        ASSERT_TRUE(QVSLogin(wnd, id.c_str(), loginPassword.c_str(), market.GetServerAddress().GetString(), "qvssvr",
                             "", ""));
        long loginResult = -1;
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
            for (const Got& g : g_got)
                if (g.msg == WM_QVS_NOTIFY && g.wp == QVS_NOTIFY_LOGIN && g.lp <= 255) loginResult = static_cast<long>(g.lp);
            return loginResult != -1;
        }, 8000));
        ASSERT_EQ(loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
        QVS_TORINFO info{};
        ASSERT_TRUE(QVSGetTORInfo(&info));
        EXPECT_STREQ(info.Account, "9800");
        EXPECT_EQ(info.Type, 3);
        EXPECT_STREQ(info.AccountList, queryId);
        ASSERT_EQ(info.ChannelCount, 1) << "no channel of an earlier start";
        const CString server = info.Channels[0].Address;
        const int channelPort = info.Channels[0].Port;
        ASSERT_EQ(info.BranchCount, 1);
        EXPECT_STREQ(info.Branches[0].Account, "TS");
        EXPECT_EQ(static_cast<int>(info.Branches[0].Branch), 1);
        QVSFreeTORInfo(&info);
        EXPECT_EQ(channelPort, noticePort) << "the channel's messages come from the message server";
        CString host, path;
        MgrTOR::SplitServerText(server, host, path);
        EXPECT_STREQ(host, ("127.0.0.1:" + std::to_string(queryPort)).c_str());
        EXPECT_STREQ(path, "TDS");

        // The query password check through the account-query service.
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(wnd, 1, "test", ""));
        ASSERT_TRUE(TORConnect(host, path));
        auto verify = [&](const std::string& pw) {
            TORParamVerify v{};
            Put(v.userId, id);
            Put(v.queryId, queryId);
            Put(v.loginName, id);
            Put(v.password, pw);
            DWORD h = 0;
            g_got.clear();
            if (!TORVerify(&v, &h) || h == 0) return -1;
            int answered = -1;
            win32ui::PumpMessagesUntil([&] {
                for (const Got& g : g_got)
                    if (g.msg == WM_QUERY_NOTIFY && static_cast<DWORD>(g.lp) == h) answered = static_cast<int>(g.wp);
                return answered != -1;
            }, 8000);
            ITORVerify* a = nullptr;
            const int status = answered == 0 && TORGetInterfaceVerify(h, &a) && a ? a->GetResult()->status : -1;
            TORRelease(h);
            return status;
        };

        // An order of the day in the stock books.
        sim::stock::OrderRequest r;
        r.account = queryId;
        r.tt = "0";
        r.ot = "0";
        r.side = "B";
        r.stockId = "2330";
        r.quantity = "2";
        r.priceType = "L";
        r.price = "1";  // far below the market: rests
        const auto placed = sim::stock::PlaceOrder(market.GetBroker()->Store(), r);
        ASSERT_TRUE(placed.Ok()) << placed.message;
        const std::string orderNo = placed.order.orderNo.substr(placed.order.orderNo.size() - 5);

        // The message channel as the message manager opens it, with the key
        // of the session login (new at each start); a hello without it is
        // refused.
        char key[64] = {};
        ASSERT_TRUE(QVSGetLoginInfo(4, key, sizeof key));
        EXPECT_EQ(std::strlen(key), 32u);
        {
            qvmsg::Link stranger;
            qvmsg::Frame answer;
            ASSERT_TRUE(stranger.Connect("127.0.0.1", channelPort, 3000));
            ASSERT_TRUE(stranger.Send(qvmsg::Frame{'H', {"", "TOR", "", "0"}}) && stranger.Read(answer, 5000));
            EXPECT_EQ(answer.IntField(0), 202) << "not authorised";
        }
        VTMInit(wnd);
        VDMsgSetAuth(key);
        ASSERT_TRUE(VDMsgAddConnectInfo("TOR", "127.0.0.1", "", channelPort));
        ASSERT_TRUE(VDMsgConnect("TOR", MSG_CONN_QUERY));
        auto streamed = [&] {
            MSGParamQuery q{};
            Put(q.msgId, "TS");
            Put(q.msgKey, queryId);
            std::vector<std::string> rows;
            DWORD h = 0;
            g_got.clear();
            if (!VDMQuery(&q, &h) || h == 0) return rows;
            bool answered = false;
            win32ui::PumpMessagesUntil([&] {
                for (const Got& g : g_got)
                    if (g.msg == WM_MSG_DIRECT_NOTIFY && g.wp == 0 && static_cast<DWORD>(g.lp) == h) answered = true;
                return answered;
            }, 8000);
            IMSGData* a = nullptr;
            if (answered && VDMGetInterfaceQuery(h, &a) && a && a->GetStatus() == 0) {
                std::string buf(static_cast<size_t>(a->GetCount() * a->GetLength()), '\0');
                if (a->ReadRecords(buf.data()))
                    for (int i = 0; i < a->GetCount(); ++i) rows.push_back(buf.substr(i * a->GetLength(), a->GetLength()));
            } else {
                rows.push_back("refused");
            }
            VDMRelease(h);
            return rows;
        };
        // (the channel comes up on its own thread)
        ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !streamed().empty(); }, 8000));
        EXPECT_EQ(streamed(), std::vector<std::string>{"refused"}) << "the stream of an unverified query id";
        EXPECT_EQ(verify("wrong-pw"), TOR_STATUS_WRONG_PASSWORD);
        EXPECT_EQ(verify(queryPassword), TOR_STATUS_OK);
        const std::vector<std::string> rows = streamed();
        ASSERT_EQ(rows.size(), static_cast<size_t>(start + 1)) << "the day's orders";
        EXPECT_EQ(rows.back().substr(0, 4), "1001");
        EXPECT_EQ(rows.back().substr(4, 7), queryId);
        EXPECT_EQ(rows.back().substr(11, 5), orderNo);

        VDMsgDisconnect("TOR");
        VDMsgRemoveConnectInfo("TOR");
        VDMsgShutdown();
        TORDisConnect();
        TORFini();
        QVSLogout(nullptr);
        QVSFiniData();
        QVSFini();

        // The servers stop with the market.
        EXPECT_TRUE(Accepts(queryPort));
        EXPECT_TRUE(Accepts(noticePort));
        market.Stop();
        EXPECT_FALSE(market.GetQueryServer());
        EXPECT_FALSE(market.GetNoticeServer());
        EXPECT_FALSE(Accepts(queryPort));
        EXPECT_FALSE(Accepts(noticePort));
    }
    DestroyWindow(wnd);
}

// The code of a login answer from the session server at `port`.
long long WireLogin(int port, const std::string& user, const std::string& password) {
    std::string error;
    const int fd = qvs::net::Connect("127.0.0.1", port, 2000, &error);
    if (fd < 0) return -1;
    qvs::wire::Message req(qvs::wire::Type::Login, 1), answer;
    req.Add("user", user);
    req.Add("password", password);
    long long code = -1;
    if (qvs::net::SendMessage(fd, req) && qvs::net::ReadMessage(fd, 10000, &answer, &error) == qvs::net::ReadResult::Ok)
        code = answer.Int("code", -1);
    qvs::net::Close(fd);
    return code;
}

// Wrong passwords sent by anyone on the machine make the default user of the
// embedded market wait; the next start of the program lets it in.
TEST(SimMarket, AStartEndsTheDefaultUsersLockByWrongPasswords) {
    sorvik::test::TempHome home;
    std::string id, password;
    {
        CSimMarket market;
        CString error;
        ASSERT_TRUE(market.Start(&error)) << error.GetString();
        ASSERT_TRUE(simsession::ReadDefaultUser(simsession::DefaultUserFile(), &id, &password));
        market.Stop();
    }
    {
        // the same store; from the second wrong password the user waits a minute
        simsession::Options o;
        o.dbPath = win32::HomeFolder() + "/simsession/session.db";
        o.failDelayMs = 60000;
        simsession::Server server(o);
        std::string why;
        ASSERT_TRUE(server.Start(&why)) << why;
        for (int i = 0; i < 2; ++i) ASSERT_EQ(WireLogin(server.Port(), id, "wrong"), QVS_RESULT_BAD_PASSWORD);
        ASSERT_EQ(WireLogin(server.Port(), id, password), QVS_RESULT_LOCKED);
    }
    CSimMarket market;
    CString error;
    ASSERT_TRUE(market.Start(&error)) << error.GetString();
    const std::string address = market.GetServerAddress().GetString();
    EXPECT_EQ(WireLogin(std::atoi(address.substr(address.rfind(':') + 1).c_str()), id, password), QVS_RESULT_OK);
    market.Stop();
}

TEST(SimMarket, SilentLoginNeedsTheRunningMarket) {
    CSimMarket market;
    EXPECT_FALSE(market.StartSilentLogin());
}

} // namespace
