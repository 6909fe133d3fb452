// The session manager against the simulated session server: logins that
// succeed, are refused, find no server or an unreadable one, and the
// notifications that are handled here and not passed on to the panes.
#include "app/managers/mgrqvs.h"
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"
#include "app/mainframe/popupedit.h"
#include "app/managers/sysmsglinkdlg.h"
#include "app/login/logindlg.h"
#include "info/installedapps.h"
#include "common/base/qvcpathmgr.h"
#include "httpd/http_server.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/process.h"
#include "app/managers/qvcmgr.h"
#include "common/stock/stockmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "simsession/server.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <string>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// EndNow searches the files of the home folder for this text, so it has to be one that would not
// turn up there by chance.
const char* kPassword = "Alice-pw-6620";

// What one notification brought to the pane. The values are copied out while the message is
// handled, so the tests do not depend on how long the sender's block lives.
struct Relayed {
    WPARAM code;
    int32_t result;  // first field of the block for code 0
    std::string service, account;   // code 9: the texts at 0 and 32
};
// Filled by PaneProc and emptied in SetUp and again in LoginAt, so that a test does not take an
// older notification for its own.
std::vector<Relayed> g_relayed;

// Plays the part of a pane: its window is registered with the stock manager, and what the session
// manager passes on arrives here. Without a block the result stays 0 and both texts stay empty.
LRESULT CALLBACK PaneProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY) {
        int32_t first = 0;
        std::string service, account;
        if (lp) {
            const auto* block = reinterpret_cast<const char*>(lp);
            // Copied with memcpy because the block is plain bytes as far as this window knows,
            // with no promise of alignment.
            std::memcpy(&first, block, sizeof first);
            if (wp == QVS_NOTIFY_HOLDING) {
                // The fields are 32 bytes wide and a full one may lack a terminating zero, so the
                // length is bounded. "tshld" gives 5 characters.
                service.assign(block, strnlen(block, 32));
                account.assign(block + 32, strnlen(block + 32, 32));
            }
        }
        g_relayed.push_back({wp, first, service, account});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A server that answers every connection with bytes that are no frame.
class GarbageServer {
public:
    // The port is left at 0, so the system picks a free one, and getsockname reads it back for
    // Address. The socket listens before the thread starts, so the first accept already has a
    // listening socket.
    GarbageServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(fd_, 8);
        thread_ = std::thread([this] {
            for (;;) {
                int c = accept(fd_, nullptr, nullptr);
                // A failed accept or the stop flag ends the loop, and with it the thread that the
                // destructor waits for.
                if (c < 0 || stop_)
                    break;
                // These bytes look like a web server's answer, so the session library gets data
                // that it cannot read as a frame. That is a different failure from a refused
                // connection.
                const char junk[] = "HTTP/1.0 200 OK\r\n\r\n<html>not a session server</html>";
                (void)!write(c, junk, sizeof junk);
                close(c);
            }
        });
    }
    // Shutting the socket down makes a blocked accept return; without it the join would wait for
    // another connection. The join is needed because destroying a std::thread that is still
    // joinable terminates the program.
    ~GarbageServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A loopback port that nobody listens on.
std::string ClosedAddress() {
    // Binding to port 0 yields a port that is free at this moment. It is closed without a listen,
    // so connecting to it is refused at once and the test need not wait for a timeout.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

// The registry key of its own keeps the profile values of this application object apart from those
// of other tests.
class SessionApp : public CWinApp {
public:
    SessionApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\SessionTest"); }
};

// The values are positions in the manager's server list, passed to SetSelectedServer. They have to
// follow the order of the AddServer calls in SetUpTestSuite.
enum Server { kLive, kDown, kGarbage };

// One session manager for the suite: its passes run once, as in the program.
class SessionManager : public ::testing::Test {
public:
    // The public way to EndNow, for the environment at the end of the program, which is no
    // subclass and cannot call a protected member.
    static void End();

protected:
    // Static because all suites derived from this fixture share one manager and one server. EndNow
    // releases them in a fixed order, which is why they are not left to static destructors.
    static inline sorvik::test::TempHome* home;
    static inline SessionApp* app;
    static inline std::unique_ptr<simsession::Server> server;
    static inline std::unique_ptr<GarbageServer> garbage;
    static inline CWnd* frame;
    static inline CStockMgr* stock;
    static inline HWND pane;
    // The texts of the message boxes of one test. gtest makes a new fixture object for each test,
    // so the list starts empty.
    std::vector<std::string> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;

    // Set up once for every suite of this file and ended with the program:
    // the manager's passes run once per process.
    static void SetUpTestSuite() {
        // gtest calls this function for every suite derived from the fixture. The flag is set
        // before the work, so a set-up that failed halfway is not tried again by the next suite.
        static bool once = false;
        if (once)
            return;
        once = true;
        // The home folder comes first because the log and the session database are created in it.
        home = new sorvik::test::TempHome;
        app = new SessionApp;
        win32ui::EnsureTestApplication();
        // The login window the session manager opens, as at start-up.
        RegisterLoginWindow();
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
        simsession::Options o;
        o.dbPath = home->str() + "/session.db";
        o.iterations = 1000;
        server = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        simsession::Store& store = server->GetStore();
        ASSERT_TRUE(store.AddUser("alice", kPassword, "Alice Chen"));
        // After a login, item 0 turns up as ExchID, item 4 as Key, and item 8 is the system
        // message number. The value stored for item 8 is the largest 32-bit number, which must not
        // replace the number already held.
        ASSERT_TRUE(store.SetLoginItem("alice", 0, "", "1,2"));
        ASSERT_TRUE(store.SetLoginItem("alice", 4, "", "VDK-1"));
        ASSERT_TRUE(store.SetLoginItem("alice", 8, "", "4294967295"));
        ASSERT_TRUE(store.AddRight("alice", {0, "1", "20240101", "20991231", true, "", "TWSE", "1"}));
        ASSERT_TRUE(store.SetQueryInfo("alice", "9A00", "Alice Chen", 3, "9A00-1"));
        // The versions are chosen so that a plain text comparison fails: as text "7.9.5" sorts
        // after "7.10.0". The highest, 8.0.0, has no address and must be passed over.
        ASSERT_TRUE(store.AddUpdateEntry("Sorvik", "Setup A", "7.10.0", "http://x/a", "a"));
        ASSERT_TRUE(store.AddUpdateEntry("Sorvik", "Setup B", "7.9.5", "http://x/b", "b"));
        ASSERT_TRUE(store.AddUpdateEntry("Sorvik", "Setup C", "8.0.0", "", "no address"));
        garbage = std::make_unique<GarbageServer>();

        frame = new CWnd;
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr));
        stock = new CStockMgr;
        g_pStockMgr = stock;
        ASSERT_TRUE(stock->CreateNotifyWnd(frame));
        WNDCLASS wc{};
        wc.lpfnWndProc = PaneProc;
        wc.lpszClassName = "SessionPaneTest";
        RegisterClass(&wc);
        // A message-only window is enough: it is never drawn, but it receives the messages sent to
        // its handle.
        pane = CreateWindowEx(0, "SessionPaneTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        stock->AddNotifyWnd(pane);

        MgrQvs* mgr = GetMgrQvs();
        int flag = 0;
        // The order matters from here on: first pass, then the servers, then the second pass,
        // after which the manager counts the three servers added in between.
        ASSERT_EQ(mgr->InitPre(&flag), 1);
        EXPECT_EQ(flag, 1);
        // The login-server list hands its servers to the library in the first pass.
        AddServer("Live", server->Address());
        AddServer("Down", ClosedAddress());
        AddServer("Garbage", garbage->Address());
        // The limits are in place before any login is tried, so they apply to the server that is
        // down and to the one that answers garbage.
        QVSSetTimeouts(1000, 2000, 500);
        ASSERT_EQ(mgr->InitPos(frame), 1);
        ASSERT_EQ(mgr->GetServerCount(), 3);
    }

    // The frame pointer doubles as the sign that set-up got this far. When no test of this fixture
    // ran it is null and there is nothing to end; it is cleared at the bottom, so a second call
    // does nothing.
    static void EndNow() {
        if (!frame)
            return;
        MgrQvs* mgr = GetMgrQvs();
        // The two closing passes mirror InitPre and InitPos. They run while the frame, the stock
        // manager and the servers still exist.
        mgr->TermPre();
        mgr->TermPos();
        EXPECT_TRUE(mgr->IsTerminated());
        EXPECT_EQ(mgr->OnServiceNotify(QVS_NOTIFY_LOGIN, 999), 0) << "nothing is handled after the end";
        DestroyWindow(pane);
        delete stock;
        g_pStockMgr = nullptr;
        frame->DestroyWindow();
        delete frame;
        garbage.reset();
        server.reset();
        // The log is closed before the files are read, so the search below sees it complete.
        QVLogFini();
        // The password of the tests is in no log or other file of the home folder.
        bool sawLog = false;
        // The search covers the whole home folder, including the simulated server's database, so
        // the password may not stand there as plain text either.
        for (const auto& e : std::filesystem::recursive_directory_iterator(home->path())) {
            if (!e.is_regular_file())
                continue;
            sawLog = sawLog || e.path().extension() == ".log";
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(bytes.str().find(kPassword), std::string::npos) << e.path();
        }
        // Without this check the search would also pass if no log had been written at all.
        EXPECT_TRUE(sawLog);
        delete app;
        delete home;
        frame = nullptr;
    }

    static void AddServer(const char* name, const std::string& host) {
        QVS_SERVERINFO rec{};
        std::snprintf(rec.Name, sizeof rec.Name, "%s", name);
        std::snprintf(rec.Host, sizeof rec.Host, "%s", host.c_str());
        std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
        ASSERT_TRUE(QVSAddIP((host + "//qvssvr").c_str(), &rec, "", FALSE));
    }

    void SetUp() override {
        g_relayed.clear();
        // Every message box is answered with its own default and its text is kept, so no test
        // stops to wait for a user.
        responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes.push_back(box.text);
            return box.defaultAnswer;
        });
    }
    void TearDown() override { responder.Restore(); }

    // Logs in silently with the stored user and waits for the panes to hear the result.
    long LoginAt(Server s, const char* user, const char* password) {
        // Gives the result code of the login, -2 when Connect refuses to start, and -1 when no
        // login notification arrives in time.
        MgrQvs* mgr = GetMgrQvs();
        mgr->SetSelectedServer(s);
        CUserSettings* settings = GetUserSettingStore();
        settings->Name(user);
        settings->ClearPassword();
        settings->Password(password);
        // Emptied just before the connection starts, since a login notification recorded earlier
        // would be taken for the result of this one.
        g_relayed.clear();
        // The first argument is 1 to log in and 0 to log out. The second is 1 to do it without
        // asking; with 0 the login dialog opens.
        if (!mgr->Connect(1, 1))
            return -2;
        long result = -1;
        // The result arrives as a window message, so messages must be pumped while waiting. -1
        // stands for "not heard yet", and if several login notifications came, the last one
        // counts.
        win32ui::PumpMessagesUntil([&] {
            for (const auto& r : g_relayed)
                if (r.code == QVS_NOTIFY_LOGIN)
                    result = r.result;
            return result != -1;
        }, 10000);
        return result;
    }

    // Looks the string up at the time of the call, so a test that switches editions has to call it
    // after SelectEdition.
    static std::string Text(UINT id) {
        std::string text;
        sorvik::res::FindString(id, text);
        return text;
    }
};

TEST_F(SessionManager, RightPasswordFillsTheSessionSettings) {
    // An earlier failure is planted first; otherwise the zero checked after the login would prove
    // nothing.
    GetMgrQvs()->SetPendingLoginError(QVS_RESULT_BAD_PASSWORD);
    ASSERT_EQ(LoginAt(kLive, "alice", kPassword), QVS_RESULT_OK);
    EXPECT_EQ(GetMgrQvs()->GetPendingLoginError(), 0) << "a login that succeeds clears an earlier failure";
    MgrQvs* mgr = GetMgrQvs();
    EXPECT_EQ(mgr->GetConnState(), 2);
    EXPECT_TRUE(IsPrimaryConnected());
    CUserSettings* s = GetUserSettingStore();
    EXPECT_EQ(s->ExchID(), "1,2");
    EXPECT_EQ(s->Key(), "VDK-1");
    EXPECT_NE(s->SysMsgSeq, 4294967295u) << "the all-ones sequence number leaves the old one";
    for (const auto& box : boxes)
        EXPECT_EQ(box.find(Text(37067)), std::string::npos) << "no session notice: " << box;

    EXPECT_EQ(GetQueryLoginKind(), 2) << "account-query type 3";
    // The newest version with an address: 7.10.0 is above 7.9.5, 8.0.0 has none.
    EXPECT_TRUE(mgr->HandleVersionUpdate());
    CString version, name, address, further;
    // Versions are compared part by part as numbers: 7 equals 7, then 10 is above 9, so 7.10.0 is
    // newer than 7.9.5.
    ASSERT_TRUE(mgr->FindNewestUpdate("Sorvik", version, name, address, further));
    EXPECT_EQ(version, "7.10.0");
    EXPECT_EQ(name, "Setup A");
    EXPECT_EQ(address, "http://x/a");
    // Entries are looked up by application name, so the three stored for "Sorvik" do not answer
    // for another one.
    EXPECT_FALSE(mgr->FindNewestUpdate("Other", version, name, address, further));
    CString headers = mgr->BuildServiceHeaders();
    // The cookie is the Key that came with login item 4. Each header ends with CR LF, so the text
    // can go into a request as it is.
    EXPECT_NE(headers.Find("VD-COOKIE: VDK-1\r\n"), -1) << headers.GetString();
    EXPECT_NE(headers.Find("QVC-USER: alice\r\n"), -1) << headers.GetString();
    EXPECT_EQ(headers.Find(kPassword), -1);

    // The login data handed to the library before a login carries the settings.
    CString xml = mgr->BuildLoginData();
    EXPECT_NE(xml.Find("<Exch>1,2</Exch>"), -1) << xml.GetString();
    EXPECT_NE(xml.Find("Code=\"0\""), -1) << xml.GetString();

    // Logging out (mode 1 asks nothing) ends the session.
    ASSERT_EQ(mgr->Connect(0, 1), 1);
    // Connect(0, 1) ends the library's session; the manager's own state is put back separately,
    // here and in the other tests that log out.
    mgr->SetConnState(0);
    EXPECT_EQ(mgr->GetConnState(), 0);
    EXPECT_FALSE(QVSIsLogin());
    EXPECT_EQ(GetQueryLoginKind(), 0) << "no account-query login without a session";
}

// One failed login: where it goes, with which user and password, the code it ends with and the
// string that the user is shown.
struct Refusal {
    const char* name;
    Server server;
    const char* user;
    const char* password;
    long result;
    UINT notice;  // string shown in the session notice
};

// SessionManager is already a testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class Refused : public SessionManager, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refused, ShowsTheNoticeAndStaysLoggedOut) {
    const auto& tc = GetParam();
    EXPECT_EQ(LoginAt(tc.server, tc.user, tc.password), tc.result);
    EXPECT_EQ(GetMgrQvs()->GetConnState(), 0);
    // Exactly one box: a refusal must not be reported twice. The assertion also guards the access
    // to boxes[0] below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Text(tc.notice)), std::string::npos) << boxes[0];
    // The code waits for the trade login dialog.
    EXPECT_EQ(GetMgrQvs()->GetPendingLoginError(), static_cast<int>(tc.result));
    // The manager is shared by all tests, so a code left here would still be waiting in the next
    // one.
    GetMgrQvs()->SetPendingLoginError(0);
}

// The first two refusals are answers of a working server, the last two come from the connection
// itself. No listener and an unreadable answer have to give different codes and different texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(Refusal{"WrongPassword", kLive, "alice", "not-it", QVS_RESULT_BAD_PASSWORD, 37049},
                      Refusal{"UnknownUser", kLive, "nobody", "x", QVS_RESULT_UNKNOWN_USER, 37048},
                      Refusal{"ServerDown", kDown, "alice", kPassword, QVS_RESULT_NO_SERVER, 37046},
                      Refusal{"ServerAnswersGarbage", kGarbage, "alice", kPassword, QVS_RESULT_PROTOCOL, 37054}),
    [](const auto& info) { return std::string(info.param.name); });

class NotRelayed : public SessionManager, public ::testing::WithParamInterface<int> {};

TEST_P(NotRelayed, NotificationStaysWithTheManager) {
    // The simulated server does not know this user, so a relogin started by one of the codes
    // cannot end in a session that later tests would find open.
    GetUserSettingStore()->Name("nobody-stored");
    HWND mgr = GetMgrQvs()->GetSafeHwnd();
    ::SendMessage(mgr, WM_QVS_NOTIFY, static_cast<WPARAM>(GetParam()), 0);
    // SendMessage returns after the manager has handled the notification, so anything it passed on
    // directly is already in the list.
    for (const auto& r : g_relayed)
        EXPECT_NE(r.code, static_cast<WPARAM>(GetParam()));
    // Let a relogin that the notification asked for come to its end.
    win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 10000);
}

// Code 9, an account's holdings, and the login result are absent here because those two are passed
// on, as the tests below show.
INSTANTIATE_TEST_SUITE_P(Codes, NotRelayed, ::testing::Values(1, 2, 4, 5, 6, 7, 11));

// The manager gets the result as a plain number in lParam, while PaneProc reads it through a
// pointer. The matching value shows that the manager wraps the number in a block before passing it
// on.
TEST_F(SessionManager, CancelledLoginIsOnlyPassedOn) {
    ::SendMessage(GetMgrQvs()->GetSafeHwnd(), WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, QVS_RESULT_CANCELLED);
    ASSERT_EQ(g_relayed.size(), 1u);
    EXPECT_EQ(g_relayed[0].result, QVS_RESULT_CANCELLED);
    // The user cancelled the login, so there is nothing to report and no notice appears, unlike
    // the refusals above.
    EXPECT_TRUE(boxes.empty());
}

// An account's holdings set by a trading service reach the panes with the
// service and the account.
TEST_F(SessionManager, HoldingsChangeIsPassedOnWithItsAccount) {
    // The change reaches the panes as a posted message, so it is in the list only after pumping.
    // PaneProc cuts the service from byte 0 of the block and the account from byte 32.
    ASSERT_TRUE(QVSSetAccountHolding("tshld", "9800061", 1, "2330,2317"));
    win32ui::PumpPendingMessages();
    // (what earlier tests left posted reaches the panes too)
    std::vector<Relayed> holdings;
    for (const Relayed& r : g_relayed)
        if (r.code == static_cast<WPARAM>(QVS_NOTIFY_HOLDING)) holdings.push_back(r);
    ASSERT_EQ(holdings.size(), 1u);
    EXPECT_EQ(holdings[0].service, "tshld");
    EXPECT_EQ(holdings[0].account, "9800061");
}

TEST_F(SessionManager, FamilyEventAsksWhetherToWaitForTheOthers) {
    MgrQvs* mgr = GetMgrQvs();
    // The refusal comes first because it starts no wait, so the round that agrees begins with
    // nothing running.
    for (int answer : {IDNO, IDYES}) {
        boxes.clear();
        responder.Install(qvSetMessageResponder, sorvik::test::Answer(answer, &boxes));
        // Event type 2: another program of the family asks this one to wait.
        mgr->HandleEvent(2, "");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(Text(57344)), std::string::npos) << boxes[0];
        if (answer == IDNO) {
            // Answering no must leave neither the thread nor the waiting state behind.
            EXPECT_FALSE(mgr->IsWaitThreadRunning());
            EXPECT_FALSE(mgr->IsWaitingForOthers());
            continue;
        }
        // Event type 1: the others have closed; the wait ends (other programs
        // of this user may be running, so it may still be waiting here).
        mgr->HandleEvent(1, "");
        // Both signs have to go: the thread ends on its own time, and the waiting state is cleared
        // separately. Pumping until then also keeps the wait from reaching into the next test.
        EXPECT_TRUE(win32ui::PumpMessagesUntil(
            [&] { return !mgr->IsWaitThreadRunning() && !mgr->IsWaitingForOthers(); }, 5000));
    }
}

// Several event types may share a command, as 11 and 35 do with 1927. A type with no command for
// the frame manager gives 0, which is not to be posted.
TEST_F(SessionManager, EventCommandsForTheFrameManager) {
    struct Row {
        int type;
        UINT command;
    };
    for (const Row& r : {Row{6, 1930}, Row{7, 1931}, Row{8, 1922}, Row{9, 1920}, Row{10, 1921}, Row{11, 1927},
                         Row{35, 1927}, Row{34, 1911}, Row{1, 0}, Row{19, 0}})
        EXPECT_EQ(MgrQvs::EventCommand(r.type), r.command) << r.type;
}

TEST_F(SessionManager, LoginDataCarriesStoredRightsAndHelpSites) {
    {
        // The inner block ends the life of the writing registry object before BuildLoginData reads
        // the values back.
        CQvcRegMgr reg(KEY_WRITE);
        // The second record has only three fields and is left out.
        reg.WriteProfileString("Settings", "ExchAuth", "1&20240101&20991231&Y&&TWSE&1#2&x&y");
        reg.WriteProfileString("HelpPath", "Quote", "http://help/quote");
    }
    CString xml = GetMgrQvs()->BuildLoginData();
    // Records are parted by "#" and fields by "&". The empty fifth field stays in its place as
    // Substitute="" and does not shift the title. The closing tag right after the first Exch shows
    // that the short record was dropped.
    EXPECT_NE(xml.Find("<ExchAuth><Exch ID=\"1\" StartDate=\"20240101\" EndDate=\"20991231\" Valid=\"Y\" "
                       "Substitute=\"\" ExchTitle=\"TWSE\" RealExch=\"1\"/></ExchAuth>"),
              -1)
        << xml.GetString();
    EXPECT_NE(xml.Find("<HelpSite><App ID=\"Quote\" Help=\"http://help/quote\"/></HelpSite>"), -1) << xml.GetString();
    CQvcRegMgr reg(KEY_WRITE);
    // Emptied again because the stored rights would otherwise appear in the login data of later
    // tests.
    reg.WriteProfileString("Settings", "ExchAuth", "");
}

TEST_F(SessionManager, ErrorTextsOfResultCodes) {
    struct Row {
        long code;
        UINT id;
        BOOL retry;
    };
    for (const Row& r : {Row{1, 37048, FALSE}, Row{6, 37053, FALSE}, Row{50, 37210, FALSE}, Row{98, 37026, TRUE},
                         Row{99, 37054, TRUE}, Row{100, 37046, TRUE}, Row{7, 37047, TRUE}}) {
        // Set to the opposite of the expected answer, so a code for which the function does not
        // write the flag fails the check.
        BOOL retry = !r.retry;
        EXPECT_EQ(MgrQvs::LoginErrorTextId(r.code, &retry), r.id) << r.code;
        EXPECT_EQ(retry, r.retry) << r.code;
    }
}

TEST_F(SessionManager, ServerSelection) {
    MgrQvs* mgr = GetMgrQvs();
    CString host, path;
    // -1 means that no entry of the list is chosen, and then the host typed by hand is used. With
    // that empty too there is no active server.
    mgr->SetSelectedServer(-1);
    mgr->SetManualHost("");
    EXPECT_FALSE(mgr->GetActiveServer(host, path));
    mgr->SetManualHost("10.1.2.3");
    ASSERT_TRUE(mgr->GetActiveServer(host, path));
    EXPECT_EQ(host, "10.1.2.3");
    // A host typed by hand carries no path, so the usual one is supplied.
    EXPECT_EQ(path, "qvssvr");
    // Position 7 is past the three servers of the list. This fails although a manual host is still
    // set: the manual host stands in for -1, not for a wrong position.
    mgr->SetSelectedServer(7);
    EXPECT_FALSE(mgr->GetActiveServer(host, path));
    EXPECT_FALSE(mgr->SelectBackupServer(1)) << "no backup in this list";
    mgr->SetSelectedServer(kLive);
}

TEST_F(SessionManager, SystemMessageLines) {
    struct Row {
        const char* text;
        const char* stamp;
        const char* line;
    };
    // Big5 takes two bytes a character: "A" and twelve characters are 25
    // bytes, so the twelfth (bytes 24 and 25) stays whole.
    const Row rows[] = {
        {"Maintenance tonight", "20261220093000,17", "12/20 09:30 Maintenance tonight\n"},
        {"Short stamp", "20261220093000", " Short stamp\n"},
        {"0123456789012345678901234", "20261220093000,1", "12/20 09:30 012345678901234567890123...\n"},
        {"012345678901234567890123", "20261220093000,1", "12/20 09:30 012345678901234567890123\n"},
        {"A一二三四五六七八九十壹貳參", "20261221180500-1", "12/21 18:05 A一二三四五六七八九十壹貳...\n"},
        {"一二三四五六七八九十壹貳參", "20261221180500-1", "12/21 18:05 一二三四五六七八九十壹貳...\n"},
    };
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    // The time is shown only if a comma or dash follows the 14 digits of the stamp; "Short stamp"
    // has none and gets a bare blank. Text of up to 24 bytes stays whole: 24 digits are kept, 25
    // are cut to 24 plus "...". Thirteen Chinese characters are 26 bytes and are cut to twelve.
    for (const Row& r : rows) {
        CUpEntry e;
        e.Text[0] = r.text;
        e.Text[1] = r.stamp;
        EXPECT_STREQ(MgrQvs::FormatSystemMessages({&e}), r.line) << r.text;
    }
}

TEST_F(SessionManager, ConfigurationFilesStayInTheInstallFolder) {
    struct Row {
        const char* relative;
        const char* target;  // null: refused
    };
    const Row rows[] = {
        {"Data\\Exch.xml", "\\p\\Data\\Exch.xml"},
        {"\\qv.ini", "\\p\\qv.ini"},
        {"Data/Sub/a.xml", "\\p\\Data\\Sub\\a.xml"},
        {"..\\evil.ini", nullptr},
        {"Data\\..\\..\\evil.ini", nullptr},
        {"C:\\Windows\\evil.ini", nullptr},
        {"\\\\server\\share\\evil.ini", nullptr},
        {"Data\\", nullptr},
        {"Data\\.\\a.xml", nullptr},
        {"", nullptr},
    };
    // Names come from the login server, so a target is made only for a file below the given
    // folder. One leading backslash is dropped and "/" becomes "\". Refused are "." and ".."
    // parts, drive letters, share names, a name ending in a backslash and an empty one.
    for (const Row& r : rows) {
        CString target;
        EXPECT_EQ(MgrQvs::ConfigTargetPath("\\p", r.relative, target), r.target != nullptr) << r.relative;
        if (r.target)
            EXPECT_STREQ(target, r.target) << r.relative;
    }
    // A relative address is joined to the server and its path. A full one is kept unchanged, its
    // scheme recognised in either case, and without a host a relative one gives an empty text.
    EXPECT_STREQ(MgrQvs::ConfigAddress("h:80", "qvssvr", "/cfg/a.xml"), "http://h:80/qvssvr/cfg/a.xml");
    EXPECT_STREQ(MgrQvs::ConfigAddress("h:80", "qvssvr", "HTTP://x/a.xml"), "HTTP://x/a.xml");
    EXPECT_STREQ(MgrQvs::ConfigAddress("", "qvssvr", "/cfg/a.xml"), "");
}

// The last argument of each launch, which for a page is its address. Tests clear the list before
// they install RecordLaunch.
std::vector<std::string> g_launched;
// Takes the place of the shell launcher and reports success without starting a program. An empty
// argument list is still recorded, so the number of launches stays right.
bool RecordLaunch(const std::vector<std::string>& argv) {
    g_launched.push_back(argv.empty() ? std::string() : argv.back());
    return true;
}

// The system message number as the session library holds it, to compare with the one in the user
// settings.
std::string LoginItem8() {
    char buf[64] = {};
    QVSGetLoginInfo(8, buf, sizeof buf);
    return buf;
}

// The frame manager, which counts the login (1940) and help-file (1934)
// commands posted to it instead of running them.
class CCountingFrameMgr : public CFrameMgr {
public:
    int logins = 0, helpFiles = 0;
    void OnLogin() { ++logins; }
    void OnHelp() { ++helpFiles; }
    DECLARE_MESSAGE_MAP()
};

// A message map is searched before that of its base class, so these two commands end here; any
// other command goes on to CFrameMgr.
BEGIN_MESSAGE_MAP(CCountingFrameMgr, CFrameMgr)
    ON_COMMAND(1940, OnLogin)
    ON_COMMAND(1934, OnHelp)
END_MESSAGE_MAP()

// The frame manager as the program's main window, for the notices and the
// dialogs of the session's notifications.
class SessionNotices : public SessionManager {
protected:
    void SetUp() override {
        SessionManager::SetUp();
        sorvik::res::InstallResourceLoaders();
        // The path manager is shared by the whole program, so it may be ready already from an
        // earlier test.
        if (!GetQvcPathMgr().IsInit())
            ASSERT_TRUE(GetQvcPathMgr().Init());
        ASSERT_EQ(LoginAt(kLive, "alice", kPassword), QVS_RESULT_OK);
        // Created with new and not deleted by the fixture, because the window deletes itself when
        // it is destroyed.
        frameMgr = new CCountingFrameMgr;
        ASSERT_TRUE(frameMgr->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        AfxGetApp()->m_pMainWnd = frameMgr;
        GetUserSettingStore()->ShowPopup = 1;
    }
    void TearDown() override {
        // Cleared before the window goes, so nothing finds a window on its way out through the
        // application object.
        AfxGetApp()->m_pMainWnd = nullptr;
        // The frame manager's end would take the suite's stock manager with it.
        g_pStockMgr = nullptr;
        if (frameMgr && frameMgr->m_hWnd)
            frameMgr->DestroyWindow();  // deletes itself
        g_pStockMgr = stock;
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        MgrQvs* mgr = GetMgrQvs();
        // The session is ended after every test, so the login in the next SetUp starts from the
        // logged-out state.
        mgr->Connect(0, 1);
        mgr->SetConnState(0);
        SessionManager::TearDown();
    }
    // Waits for the general notice after a notification the server pushed.
    CString PushAndReadNotice(int code) {
        // An earlier notice must be closed first. It would make the wait below end at once, and
        // its old text would be read.
        frameMgr->CloseGeneralNotice();
        EXPECT_EQ(server->Push("alice", code), 1);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !frameMgr->IsGeneralNoticeIdle(); }, 10000));
        CString text;
        // With no notice or no text box the result is an empty text, which the callers' searches
        // then report as a failure.
        if (CNoticePopup* notice = frameMgr->GetGeneralNotice(); notice && notice->GetTextBox())
            notice->GetTextBox()->GetWindowText(text);
        return text;
    }
    // Pictures go to the folder named by SORVIK_NOTICE_PICTURES if that is set. Otherwise they go
    // to the test's home folder, which is deleted at the end.
    static std::string Picture(const char* name) {
        const char* wanted = std::getenv("SORVIK_NOTICE_PICTURES");
        const std::string path =
            (std::filesystem::path(wanted ? wanted : home->str()) / (std::string(name) + ".png")).string();
        std::printf("picture: %s\n", path.c_str());
        return path;
    }
    CCountingFrameMgr* frameMgr = nullptr;
};

TEST_F(SessionNotices, LoginRequestOfAnotherProgram) {
    MgrQvs* mgr = GetMgrQvs();
    // Logged in: nothing to do.
    mgr->HandleEvent(3, "");
    // The login is asked for with a posted command, so the counter is meaningful only after the
    // queue has been emptied.
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frameMgr->logins, 0);
    mgr->Connect(0, 1);
    mgr->SetConnState(0);
    // Logged out with no dialog up: the frame manager opens the login.
    mgr->HandleEvent(3, "");
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frameMgr->logins, 1);
    // A dialog in the frame manager's modal slot: it is left alone.
    const auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        mgr->HandleEvent(3, "");
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    // The template serves here as just some dialog that is not the login. DoModalTracked puts it
    // into the modal slot that event 3 looks at.
    CDialog other(kSysMsgLinkDialog, frameMgr);
    frameMgr->DoModalTracked(&other);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frameMgr->logins, 1);
    // The login dialog open: it comes to the front, no second one is asked for.
    bool loginUp = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        loginUp = dynamic_cast<CLoginDlg*>(ev.dialog) != nullptr && frameMgr->IsLoginDialogUp(FALSE);
        ::SetForegroundWindow(frameMgr->GetSafeHwnd());
        mgr->HandleEvent(3, "");
        // The frame manager's window was brought to the front just before the event, so only the
        // event can have put the login dialog back there.
        EXPECT_EQ(::GetForegroundWindow(), ev.hDlg);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    // Mode 0 opens the dialog and stays in this call until the responder presses Cancel, hence the
    // result 0.
    EXPECT_EQ(mgr->Connect(1, 0), 0);
    // This is the responder saved before the first replacement. What the second call returned is
    // one of this test's own and is not wanted.
    win32ui::SetDialogResponder(previous);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(loginUp);
    EXPECT_EQ(frameMgr->logins, 1);
}

// An installed application whose help only counts how often it opened.
class CountingHelpApp : public CInstalledApp {
public:
    // The key is what the help request names. The counter belongs to the test, since the object
    // itself is handed over to the table of applications.
    explicit CountingHelpApp(int* opened) : opened_(opened) { m_strKey = "TRADEAPP"; }
    int OpenHelp(LPCSTR) override { return ++*opened_; }

private:
    int* opened_;
};

TEST_F(SessionNotices, HelpRequestOpensThatApplicationsHelpElseTheHelpFile) {
    CInstalledAppTable* apps = frameMgr->GetInstalledApps();
    ASSERT_NE(apps, nullptr);
    int opened = 0;
    ASSERT_TRUE(apps->Add(1905, std::make_unique<CountingHelpApp>(&opened)));
    struct Row {
        const char* text;
        int app, helpFile;
    };
    // The application is the third field, parted by commas; further fields are ignored. "TRADEAPP"
    // alone is a first field and names no application, so the help file opens, as it does for an
    // unknown key or an empty text.
    for (const Row& r : {Row{"x,y,TRADEAPP", 1, 0}, Row{"x,y,TRADEAPP,z", 1, 0}, Row{"x,y,NOSUCHAPP", 0, 1},
                         Row{"TRADEAPP", 0, 1}, Row{"", 0, 1}}) {
        // Both counters run on through all rows, so each row is judged by the difference.
        const int before = frameMgr->helpFiles, openedBefore = opened;
        GetMgrQvs()->HandleEvent(23, r.text);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(opened - openedBefore, r.app) << r.text;
        EXPECT_EQ(frameMgr->helpFiles - before, r.helpFile) << r.text;
    }
}

TEST_F(SessionNotices, SystemMessagesShowInTheLinkDialogOrTheGeneralNotice) {
    simsession::Store& store = server->GetStore();
    // One message to be read at once: the link dialog, after a check the user asked for.
    ASSERT_TRUE(store.AddUpdateEntry("SysMsgUpdate", "交易規則變更", "20261220080000,40-1",
                                     "http://news.example/40?ts=@TSID", ""));
    MgrQvs* mgr = GetMgrQvs();
    // The message stays unread after Cancel, so the second edition is shown the same one again.
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        std::vector<UINT> shown;
        const auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            shown.push_back(ev.templateId);
            EXPECT_EQ(frameMgr->GetModalSlot(), ev.dialog);
            auto* dlg = dynamic_cast<CSysMsgLinkDlg*>(ev.dialog);
            ASSERT_NE(dlg, nullptr);
            // The dialog keeps the address as stored, with its @TSID mark. The mark is replaced
            // when the page is opened, as the launch at the end of this test shows.
            EXPECT_STREQ(dlg->GetAddress(), "http://news.example/40?ts=@TSID");
            // A COLORREF holds blue in its high byte, so 0xFF0000 is pure blue, the usual colour
            // of a link.
            EXPECT_EQ(dlg->GetLink().GetLinkColor(), 0xFF0000u);
            EXPECT_TRUE(win32ui::RenderWindowToPng(
                ev.hDlg, Picture(edition == sorvik::res::Edition::Traditional ? "sysmsg-link-tw" : "sysmsg-link-cn")
                             .c_str()));
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        // The user opens the system message window (說明 › 系統訊息), which
        // asks the login service for new messages.
        frameMgr->SendMessage(WM_COMMAND, 1922, 0);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !shown.empty(); }, 10000));
        win32ui::SetDialogResponder(previous);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], kSysMsgLinkDialog);
        // The request of the user is used up by one answer; if it stayed set, a later push would
        // be treated as asked for.
        EXPECT_FALSE(mgr->IsMessageCheckRequested());
        EXPECT_TRUE(frameMgr->IsGeneralNoticeIdle());
    }

    // Several messages: the general notice lists them, the first one's stamp and link on top.
    ASSERT_TRUE(store.AddUpdateEntry("SysMsgUpdate", "今晚 22:00 至 23:30 系統維護，暫停下單服務", "20261220093000,41",
                                     "http://news.example/41", ""));
    ASSERT_TRUE(store.AddUpdateEntry("SysMsgUpdate", "新增美股報價", "20261220101500,42", "http://news.example/42", ""));
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const CString text = PushAndReadNotice(QVS_NOTIFY_MESSAGE);
        const CPopupRequest& request = frameMgr->GetGeneralRequest();
        EXPECT_EQ(request.nKind, 2);
        EXPECT_EQ(request.nShowTime, 0);
        EXPECT_EQ(request.nCommand, 6541);
        // The request carries the stamp and the address of the first message, and the click on the
        // link below works from these two.
        EXPECT_STREQ(request.strTitle, "20261220080000,40-1");
        EXPECT_STREQ(request.strExtra, "http://news.example/40?ts=@TSID");
        // The second line shows the limit of 24 bytes at work: the text up to and including "系統"
        // is exactly 24 bytes in Big5, and the rest becomes "...".
        EXPECT_NE(text.Find("12/20 08:00 交易規則變更\r\n12/20 09:30 今晚 22:00 至 23:30 系統...\r\n"
                            "12/20 10:15 新增美股報價"),
                  -1)
            << text.GetString();
        ASSERT_TRUE(win32ui::RenderWindowToPng(
            frameMgr->GetGeneralNotice()->GetSafeHwnd(),
            Picture(edition == sorvik::res::Edition::Traditional ? "sysmsg-notice-tw" : "sysmsg-notice-cn").c_str()));
    }
    // Its link confirms the messages up to the first one's number and opens its page.
    g_launched.clear();
    // The launcher is replaced so that the click opens no browser, and is taken out again right
    // after it.
    win32::SetShellLauncher(RecordLaunch);
    CXTPPopupControl* notice = frameMgr->GetGeneralNotice();
    CXTPPopupItem* link = nullptr;
    // The link is found by its command id, so the test does not depend on the order of the
    // notice's items.
    for (int i = 0; i < notice->GetItemCount(); ++i)
        if (notice->GetItem(i)->GetID() == NOTICE_CMD_OPEN_ADDRESS)
            link = notice->GetItem(i);
    ASSERT_NE(link, nullptr);
    // Sends what the popup control sends when an item is clicked. The call returns after the
    // handling, so the results can be checked at once.
    frameMgr->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(link));
    win32::SetShellLauncher(nullptr);
    EXPECT_TRUE(frameMgr->IsGeneralNoticeIdle());
    // The stamp ends in "40-1", of which the part before the dash is the number. Messages 41 and
    // 42 of the same notice stay unconfirmed.
    EXPECT_EQ(GetUserSettingStore()->SysMsgSeq, 40u);
    EXPECT_EQ(LoginItem8(), "40");
    ASSERT_EQ(g_launched.size(), 1u);
    // The @TSID mark is replaced by an empty text here, which leaves "ts=" with nothing after it.
    EXPECT_EQ(g_launched[0], "http://news.example/40?ts=");
}

TEST_F(SessionNotices, ConfigurationFilesAreDownloadedAndTheNoticeSaysHowEachWent) {
    sim::HttpServer http;
    const std::string body = "<Exch><Item ID=\"TW\"/></Exch>\n";
    http.Handle("/cfg/Exch.xml", [&](const sim::HttpRequest&) {
        sim::HttpResponse r = sim::HttpResponse::Text(200, body);
        // This time differs from the one in the entry's stamp on purpose: the file has to get the
        // stamp's time, and a copy of this header would fail the check below.
        r.SetHeader("Last-Modified", "Sat, 19 Dec 2026 08:00:00 GMT");
        return r;
    });
    ASSERT_TRUE(http.Start());
    simsession::Store& store = server->GetStore();
    ASSERT_TRUE(store.AddUpdateEntry("QvsConfig", "Data\\Exch.xml", "20261220093000", http.BaseUrl() + "/cfg/Exch.xml", ""));
    // The address is the one that works for the first entry, so the failure can come only from the
    // path that leads out of the folder.
    ASSERT_TRUE(store.AddUpdateEntry("QvsConfig", "..\\..\\outside.xml", "20261220093000",
                                     http.BaseUrl() + "/cfg/Exch.xml", ""));
    ASSERT_TRUE(store.AddUpdateEntry("QvsConfig", "Data\\Missing.xml", "20261220093000", http.BaseUrl() + "/cfg/none", ""));
    const CString folder = GetQvcPathMgr().GetInstallDir();
    const std::string file = win32::NativePath((folder + "\\Data\\Exch.xml").GetString());
    const std::string outside = win32::NativePath((folder + "\\..\\..\\outside.xml").GetString());
    // In the second round the read-only file of the first is already in place, and the download
    // must report success all the same.
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const CString text = PushAndReadNotice(QVS_NOTIFY_CONFIG);
        EXPECT_EQ(frameMgr->GetGeneralRequest().nKind, 0);
        EXPECT_NE(text.Find(folder + "\\Data\\Exch.xml\r\n" + Text(37037).c_str()), -1) << text.GetString();
        // A refused name is shown as the server sent it, since no target path was made for it. The
        // failed download below shows its full target path.
        EXPECT_NE(text.Find(CString("..\\..\\outside.xml\r\n") + Text(37031).c_str()), -1) << text.GetString();
        EXPECT_NE(text.Find(folder + "\\Data\\Missing.xml\r\n" + Text(37031).c_str()), -1) << text.GetString();
        ASSERT_TRUE(win32ui::RenderWindowToPng(
            frameMgr->GetGeneralNotice()->GetSafeHwnd(),
            Picture(edition == sorvik::res::Edition::Traditional ? "config-notice-tw" : "config-notice-cn").c_str()));
        // The file with the server's time (UTC+8), read-only; nothing outside the folder.
        std::ifstream in(file, std::ios::binary);
        std::stringstream got;
        got << in.rdbuf();
        EXPECT_EQ(got.str(), body);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The stamp is local time at UTC+8, so 09:30 there is 01:30 UTC, and that is the moment
        // the file carries.
        EXPECT_EQ(st.st_mtime, 1797730200) << "2026-12-20 09:30:00 in Taipei";
        // 0222 is the write bit of owner, group and others together; none of the three may be set.
        EXPECT_EQ(st.st_mode & 0222, 0u);
        EXPECT_FALSE(std::filesystem::exists(outside));
        // A download that fails leaves no file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(win32::NativePath((folder + "\\Data\\Missing.xml").GetString())));
    }
    frameMgr->CloseGeneralNotice();
}

void SessionManager::End() { EndNow(); }

// An environment's TearDown runs once after the last test of the program. Ending the manager after
// a single suite would be too early, because the following suites use it again.
class SessionEnd : public ::testing::Environment {
public:
    void TearDown() override { SessionManager::End(); }
};
::testing::Environment* const g_sessionEnd = ::testing::AddGlobalTestEnvironment(new SessionEnd);

} // namespace
