// The session library against the simulated session server on loopback:
// login and what it hands out, the refused logins, failover to the backup,
// forced logout, relogin, broken servers, and the family calls.
#include "dizi/feespec.h"
#include "qvlog/qvlog.h"
#include "qvs/netio.h"
#include "qvs/qvsapi.h"
#include "simsession/server.h"
#include "test_home.h"
#include "win32/process.h"
#include "win32/sync.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the session library against two simulated servers that share one database in a temporary
// home folder, and checks what the caller and the manager window get. The fixture starts the
// servers, seeds the store, sets up the library and creates a window whose procedure collects
// notifications in two global vectors. Results arrive as window messages, so a test has to pump
// messages before it looks at those vectors, and clears them before the step it wants to observe.
// Other tests speak the wire protocol directly or put a fake server in place. After each fixture
// test the home folder is searched for passwords and tokens.
struct Note {
    WPARAM code;
    LPARAM data;
};
// Filled by ManagerProc while messages are pumped. The window's notes outlive a single test, so
// SetUp clears them, and a test that counts notes clears them again after its login.
std::vector<Note> g_notes;
// The texts of the connection events (event 18), kept apart from the notes.
std::vector<std::string> g_connEvents;

// Keeps the raw message parameters and leaves decoding to the test. An event is decoded here too,
// to sort out the connection states, and tests read the same lParam again later, so QVSGetNotify
// has to work more than once for one notification.
LRESULT CALLBACK ManagerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QVS_NOTIFY) {
        char block[512];
        int code = -1;
        std::int32_t type = 0;
        // The comma expression copies the type out of the block after QVSGetNotify has succeeded
        // and before the comparison. If the call fails, the copy is skipped and the message is
        // kept as an ordinary note.
        if (wp == QVS_NOTIFY_EVENT && QVSGetNotify(lp, block, &code) &&
            (std::memcpy(&type, block, 4), type == QVS_EVENT_CONNSTATE)) {
            // In an event block the type is in the first 4 bytes and the text starts at byte 76.
            g_connEvents.push_back(block + 76);
            return 0;
        }
        g_notes.push_back({wp, lp});
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

const char* kPassword = "Alice-pw-9187";

// Base of the tests that need a running library. GoogleTest makes a new object for each test, so
// each one starts with its own home folder, servers, database and count of wrong passwords.
class QvsSession : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the database and the logs lie in this folder, and
    // TearDown still reads it.
    sorvik::test::TempHome home;
    HWND wnd = nullptr;
    std::unique_ptr<simsession::Server> primary, backup;

    // Both servers get the same database path. That is why a user seeded through the primary can
    // also log in at the backup, and why a login at one server can end a session at the other.
    simsession::Options ServerOptions(const char* name) {
        simsession::Options o;
        o.dbPath = home.str() + "/session.db";
        o.iterations = 1000;
        o.failDelayMs = 60000;  // from the second wrong password in a row the next try waits a minute
        o.heartbeatCheckMs = 100;
        o.name = name;
        return o;
    }

    // Order matters here. The log is opened before the library starts, so that its start is logged
    // too, and the servers run before their addresses are handed to AddServer. If an ASSERT in
    // this body fails, GoogleTest skips the test but still calls TearDown.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // Everything the library logs lands in the home folder, which is scanned at the end.
        ASSERT_TRUE(QVLogInit((home.str() + "/Log").c_str(), 0, 0xFFFFFFFFu, FALSE, FALSE, 0));
        // A window class name can be registered once per process, while SetUp runs for each test.
        // The flag is static for that reason, and it stays false after a failed registration so
        // that the next test tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = ManagerProc;
            wc.lpszClassName = "QvsManagerTest";
            registered = RegisterClass(&wc) != 0;
        }
        wnd = CreateWindowEx(0, "QvsManagerTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        g_notes.clear();
        g_connEvents.clear();
        primary = std::make_unique<simsession::Server>(ServerOptions("primary"));
        backup = std::make_unique<simsession::Server>(ServerOptions("backup"));
        std::string error;
        ASSERT_TRUE(primary->Start(&error)) << error;
        ASSERT_TRUE(backup->Start(&error)) << error;
        // Seeding the primary's store is enough for both servers, since they open the same
        // database.
        Seed(primary->GetStore());

        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        // The third argument switches trade-login mode, which is off here;
        // TradeLoginModeTellsTheProgramsState calls this again with TRUE. The version given here
        // is the one that the version tests compare with the server's settings.
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        AddServer("Main", primary->Address(), false);
        AddServer("Backup", backup->Address(), true);
        ASSERT_TRUE(QVSSetNotify(wnd));
        QVSSetTimeouts(1000, 2000, 200);
    }

    // Takes things down in reverse: the library first, then the servers, the window and the log.
    // The scan comes last, when the log is closed and the servers are gone, so it reads the files
    // in their final state. The null check covers a SetUp that ended before the window was made.
    void TearDown() override {
        QVSPFini();
        QVSFiniData();
        QVSFini();
        primary.reset();
        backup.reset();
        if (wnd)
            DestroyWindow(wnd);
        QVLogFini();
        ScanForSecrets();
    }

    // The address goes in twice, in the record and as one text made of the host, two slashes and
    // the path. snprintf cuts a long value to its field and still ends it with a zero byte.
    static void AddServer(const char* name, const std::string& host, bool isBackup) {
        QVS_SERVERINFO rec{};
        std::snprintf(rec.Name, sizeof rec.Name, "%s", name);
        std::snprintf(rec.Host, sizeof rec.Host, "%s", host.c_str());
        std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
        rec.Backup = isBackup ? 1 : 0;
        std::string hostPath = host + "//qvssvr";
        ASSERT_TRUE(QVSAddIP(hostPath.c_str(), &rec, "", isBackup));
    }

    // The values here are what the tests compare with, so a change must be made in both places.
    // One user is complete, one is locked and one has expired; the last two have correct passwords
    // too, so that their refusals are due to their state.
    static void Seed(simsession::Store& store) {
        ASSERT_TRUE(store.AddUser("alice", kPassword, "Alice Chen"));
        ASSERT_TRUE(store.AddUser("bob", "bob-pw", "Bob"));
        ASSERT_TRUE(store.AddUser("carol", "carol-pw", "Carol"));
        ASSERT_TRUE(store.SetLocked("bob", true));
        ASSERT_TRUE(store.SetExpired("carol", true));
        ASSERT_TRUE(store.AddRight("alice", {0, "1", "20240101", "20991231", true, "", "TWSE", "1"}));
        ASSERT_TRUE(store.AddRight("alice", {0, "2", "20240101", "20241231", false, "9", "TPEx", "2"}));
        ASSERT_TRUE(store.AddRight("alice", {1, "CNA", "20240101", "20991231", true, "", "News", ""}));
        ASSERT_TRUE(store.SetLoginItem("", 0, "", "9"));  // every user's, replaced by alice's own
        ASSERT_TRUE(store.SetLoginItem("alice", 0, "", "1,2"));
        ASSERT_TRUE(store.SetLoginItem("alice", 4, "", "VDK-1"));
        ASSERT_TRUE(store.SetLoginItem("alice", 28, "TSE", "12"));
        ASSERT_TRUE(store.SetUserInfo("alice", 24, "NetRule", "<NetRule>1</NetRule>"));
        ASSERT_TRUE(store.SetExtraValue("alice", "RTVer", "3"));
        ASSERT_TRUE(store.SetQueryInfo("alice", "9A00", "Alice Chen", 3, "9A00-1,9A00-2"));
        ASSERT_TRUE(store.AddQueryChannel("alice", "TOR", "127.0.0.1", 7460));
        ASSERT_TRUE(store.AddQueryChannel("alice", "MSG", "127.0.0.1", 7461));
        ASSERT_TRUE(store.AddQueryBranch("alice", "9A00-1", 12));
        // Of the two groups the first carries the true flag. It is the one in use after a login
        // and the one that QVSServerGroupDefault goes back to.
        ASSERT_TRUE(store.AddServerGroup({"G1", "North", "h1", "db1", "rt1", "pull1", 7000, true}));
        ASSERT_TRUE(store.AddServerGroup({"G2", "South", "h2", "db2", "rt2", "pull2", 7001, false}));
        ASSERT_TRUE(store.SetSetting("trading_date", "20240605"));
        ASSERT_TRUE(store.SetSetting("last_trading_date", "20240604"));
        ASSERT_TRUE(store.SetSetting("html_host", "html.local"));
        ASSERT_TRUE(store.AddUpdateEntry("SysMsgUpdate", "Maintenance tonight", "20240605120000", "http://x/1", ""));
        ASSERT_TRUE(store.AddUpdateEntry("Program", "Sorvik", "7.3.0", "http://x/setup", ""));
    }

    // Logs in and waits for the result; -1 when none came.
    long Login(const char* user, const char* password, const std::string& host) {
        g_notes.clear();
        triedLogin = true;
        // A login that could not even be started gives -2, so a test can tell it from one that
        // started and brought no result within 8 seconds, which gives -1.
        if (!QVSLogin(wnd, user, password, host.c_str(), "qvssvr", "", "00:11:22:33:44:55"))
            return -2;
        long result = -1;
        // The result is posted to the window and shows up in the notes once messages are pumped.
        // Old notes were cleared above, so a result found here belongs to this login. Connection
        // events are not cleared.
        win32ui::PumpMessagesUntil([&] {
            for (const auto& n : g_notes)
                if (n.code == QVS_NOTIFY_LOGIN)
                    result = static_cast<long>(n.data);
            return result != -1;
        }, 8000);
        return result;
    }

    // Also looks at notes that are already there and then returns at once. Clear the notes first
    // if an earlier one with the same code must not count.
    bool WaitForNote(WPARAM code, int timeoutMs = 6000) {
        return win32ui::PumpMessagesUntil([&] {
            for (const auto& n : g_notes)
                if (n.code == code)
                    return true;
            return false;
        }, timeoutMs);
    }

    // No password or session token of the tests is kept in any file or log.
    void ScanForSecrets() {
        // Without a log file the search below could pass by having nothing to read, so a test that
        // went through Login must have left one. Tests that do not use the helper are not held to
        // this.
        bool sawLog = false;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home.path()))
            sawLog = sawLog || e.path().extension() == ".log";
        if (triedLogin) {
            EXPECT_TRUE(sawLog) << "the library's log is part of the scan";
        }
        for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
            if (!e.is_regular_file())
                continue;
            // Read as bytes, since the database is among the files and a text may lie anywhere
            // inside it.
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            std::string bytes = ss.str();
            for (const char* secret : {kPassword, "bob-pw", "carol-pw", "New-pw-5521"})
                EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << e.path();
            for (const auto& t : tokens)
                EXPECT_EQ(bytes.find(t), std::string::npos) << "token in " << e.path();
        }
    }
    // Session tokens to search for, added by a test that sees one. An empty string must not get
    // in: it is found at position 0 of any file and would fail the scan.
    std::vector<std::string> tokens;
    bool triedLogin = false;
};

TEST_F(QvsSession, LoginHandsOutInformationRightsAndLogsOut) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    EXPECT_TRUE(QVSIsLogin());
    EXPECT_EQ(primary->LiveSessions(), 1);

    char buf[1024];
    ASSERT_TRUE(QVSGetLoginInfo(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "1,2") << "the user's own value replaces everyone's";
    ASSERT_TRUE(QVSGetLoginInfo(4, buf, sizeof buf));
    EXPECT_STREQ(buf, "VDK-1");
    // A small buffer on purpose: the call has to work with the exact size it is told. This value
    // is kept per sub-key, so the seeded key gives a value and an unknown one gives FALSE.
    char small[15];
    ASSERT_TRUE(QVSGetLoginInfo(28, small, sizeof small, "TSE"));
    EXPECT_STREQ(small, "12");
    EXPECT_FALSE(QVSGetLoginInfo(28, small, sizeof small, "OTC"));
    ASSERT_TRUE(QVSGetLoginInfo(29, buf, 128));
    EXPECT_STREQ(buf, "G1");
    ASSERT_TRUE(QVSGetLoginInfo(13, buf, sizeof buf));
    EXPECT_NE(std::strchr(buf, '-'), nullptr) << "server time is date-time";
    ASSERT_TRUE(QVSGetUserInfo(9, buf, sizeof buf, ""));
    EXPECT_STREQ(buf, "alice");
    ASSERT_TRUE(QVSGetUserInfo(24, buf, sizeof buf, "NetRule"));
    EXPECT_STREQ(buf, "<NetRule>1</NetRule>");
    ASSERT_TRUE(QVSGetUserExtraValue("", "RTVer", buf, sizeof buf));
    EXPECT_STREQ(buf, "3");
    // An extra value that is absent still returns TRUE with an empty text, unlike the unknown
    // sub-key of QVSGetLoginInfo above, which returns FALSE.
    ASSERT_TRUE(QVSGetUserExtraValue("", "Nothing", buf, sizeof buf));
    EXPECT_STREQ(buf, "") << "absent values are empty";

    QVS_AUTHINFO* recs = nullptr;
    int count = 0;
    ASSERT_TRUE(QVSGetLoginInfoAuth(0, &recs, &count));
    ASSERT_EQ(count, 2);
    // The records are read by byte offset and not by member name, because the offsets themselves
    // are what is tested: a changed field size or packing fails here even if the struct still
    // compiles. A record takes 356 bytes, so the second one's validity is at 356 + 92.
    const auto* raw = reinterpret_cast<const char*>(recs);
    EXPECT_STREQ(raw + 0, "1");
    EXPECT_STREQ(raw + 65, "20240101");
    EXPECT_STREQ(raw + 78, "20991231");
    std::int32_t valid;
    // memcpy reads a number at a byte offset without going through a cast pointer.
    std::memcpy(&valid, raw + 92, 4);
    EXPECT_EQ(valid, 1);
    EXPECT_STREQ(raw + 161, "TWSE");
    EXPECT_STREQ(raw + 290, "1");
    std::memcpy(&valid, raw + 356 + 92, 4);
    EXPECT_EQ(valid, 0);
    EXPECT_STREQ(raw + 356 + 96, "9");
    // The library allocates the records and the caller gives them back with QVSFree, also when the
    // count is 0 as for kind 2 below. A kind without rights is a success with no records and not
    // an error.
    QVSFree(recs);
    ASSERT_TRUE(QVSGetLoginInfoAuth(1, &recs, &count));
    EXPECT_EQ(count, 1);
    QVSFree(recs);
    ASSERT_TRUE(QVSGetLoginInfoAuth(2, &recs, &count));
    EXPECT_EQ(count, 0);
    QVSFree(recs);

    QVS_VDSINFO vds{};
    ASSERT_TRUE(QVSGetVDSInfo(&vds));
    // The four host names start 129 bytes apart, at 0, 129, 258 and 387.
    const auto* v = reinterpret_cast<const char*>(&vds);
    EXPECT_STREQ(v + 0, "h1");
    EXPECT_STREQ(v + 129, "db1");
    EXPECT_STREQ(v + 258, "rt1");
    EXPECT_STREQ(v + 387, "pull1");
    EXPECT_EQ(vds.RTPort, 7000);
    // Given the first group, this moves on to the second, and both the server names and the
    // group's title follow. The default call then brings the first group back.
    ASSERT_TRUE(QVSServerGroupNext("G1"));
    ASSERT_TRUE(QVSGetVDSInfo(&vds));
    EXPECT_STREQ(vds.RTServer, "rt2");
    ASSERT_TRUE(QVSGetLoginInfo(30, buf, 128));
    EXPECT_STREQ(buf, "South");
    ASSERT_TRUE(QVSServerGroupDefault(""));
    ASSERT_TRUE(QVSGetLoginInfo(29, buf, 128));
    EXPECT_STREQ(buf, "G1");
    ASSERT_TRUE(QVSGetHtmlHost(buf, 260));
    EXPECT_STREQ(buf, "html.local");

    QVS_TDATE td{};
    ASSERT_TRUE(QVSGetTDate("TS1", -1, &td));
    EXPECT_EQ(td.Value, 20240605);
    // The two dates in the store are consecutive days, so their times differ by 24 * 60 * 60 =
    // 86400 seconds.
    EXPECT_EQ(td.Date - td.Last, 86400) << "the day before";
    QVS_TDATE published{1718000000, 20240610, 1717900000};
    // A date published by the program itself is stored under the same name and number and read
    // back from there, without changing the server's setting.
    ASSERT_TRUE(QVSSetTDate("TS1", 4, &published));
    ASSERT_TRUE(QVSGetTDate("TS1", 4, &td));
    EXPECT_EQ(td.Value, 20240610);

    QVS_TORINFO tor{};
    ASSERT_TRUE(QVSGetTORInfo(&tor));
    EXPECT_STREQ(tor.Account, "9A00");
    EXPECT_STREQ(tor.UserName, "Alice Chen");
    EXPECT_EQ(tor.Type, 3);
    EXPECT_STREQ(tor.AccountList, "9A00-1,9A00-2");
    ASSERT_EQ(tor.ChannelCount, 2);
    const auto* ch = reinterpret_cast<const char*>(tor.Channels);
    // One channel record takes 262 bytes: the host starts at 130 and the 2-byte port at 260 ends
    // the record, so the second channel's name is at 262.
    EXPECT_STREQ(ch + 262, "MSG") << "in the order they were added";
    EXPECT_STREQ(ch + 130, "127.0.0.1");
    std::uint16_t port;
    std::memcpy(&port, ch + 260, 2);
    EXPECT_EQ(port, 7460);
    ASSERT_EQ(tor.BranchCount, 1);
    EXPECT_STREQ(tor.Branches[0].Account, "9A00-1");
    EXPECT_EQ(tor.Branches[0].Branch, 12);
    QVSFreeTORInfo(&tor);

    CUpItemVector items;
    ASSERT_TRUE(QVSGetUpdateInfo(&items));
    ASSERT_EQ(items.size(), 2u);
    // This item comes first although it was added second, so the list is not in the order of
    // adding.
    EXPECT_STREQ(items[0]->Name.GetString(), "Program");
    EXPECT_STREQ(items[1]->Entries[0]->Text[0].GetString(), "Maintenance tonight");
    QVSFreeUpdateInfo(&items);

    ASSERT_TRUE(QVSLogout(wnd));
    EXPECT_FALSE(QVSIsLogin());
    EXPECT_FALSE(QVSGetLoginInfo(0, buf, sizeof buf)) << "nothing is served after the logout";
    // The server learns of the logout a little later than the client, so the test waits up to 3
    // seconds for the session count to drop.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return primary->LiveSessions() == 0; }, 3000));
}

// The name becomes part of the test's name, so it may hold letters and digits but no spaces or
// other signs.
struct Refusal {
    const char* name;
    std::string user;
    std::string password;
    int code;
};

class QvsRefusedLogin : public QvsSession, public ::testing::WithParamInterface<Refusal> {};

// Login gives -2 when the call itself fails, so these codes show that even a text refused for its
// length is reported through the window like an answer of the server. The lock also goes before
// the password: the locked user gets the same code with a wrong one.
TEST_P(QvsRefusedLogin, GivesItsResultCode) {
    const auto& p = GetParam();
    EXPECT_EQ(Login(p.user.c_str(), p.password.c_str(), primary->Address()), p.code);
    EXPECT_FALSE(QVSIsLogin());
    EXPECT_FALSE(QVSLastError().IsEmpty()) << "a reason is kept";
    EXPECT_EQ(primary->LiveSessions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QvsRefusedLogin,
    ::testing::Values(Refusal{"UnknownUser", "nobody", "x", QVS_RESULT_UNKNOWN_USER},
                      Refusal{"WrongPassword", "alice", "Alice-pw-0000", QVS_RESULT_BAD_PASSWORD},
                      Refusal{"LockedUser", "bob", "bob-pw", QVS_RESULT_LOCKED},
                      Refusal{"LockedUserWrongPassword", "bob", "nope", QVS_RESULT_LOCKED},
                      Refusal{"ExpiredAccount", "carol", "carol-pw", QVS_RESULT_EXPIRED},
                      Refusal{"UserIdTooLong", std::string(65, 'u'), "x", QVS_RESULT_BAD_REQUEST},
                      Refusal{"PasswordTooLong", "alice", std::string(65, 'p'), QVS_RESULT_BAD_REQUEST},
                      Refusal{"EmptyPassword", "alice", "", QVS_RESULT_BAD_REQUEST}),
    [](const auto& info) { return info.param.name; });

// The simulator's brokerage schedules reach every user as user information
// 24; an operator's own value in the store outlives a restart's seeding.
TEST_F(QvsSession, FeeAndTaxSchedulesAreServedToEveryUser) {
    // This rate is six tenths of the 0.001425 that the default schedule works out to in the broker
    // test, so the seeded text could not pass for it.
    const std::string discount = "FeeRate.0=0.000855,20";
    // An empty user name stores the value for everyone, and the login below still finds it for a
    // named user. SeedDefaults then has to leave this value alone and add the tax schedule that is
    // absent.
    ASSERT_TRUE(primary->GetStore().SetUserInfo("", 24, "FeeRate", discount));
    std::string error;
    ASSERT_EQ(simsession::SeedDefaults(primary->GetStore(), home.str() + "/simsession/default-user.ini", &error), "demo")
        << error;
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    char buf[4096];
    ASSERT_TRUE(QVSGetUserInfo(24, buf, sizeof buf, "FeeRate"));
    EXPECT_EQ(std::string(buf), discount) << "the operator's schedule is kept";
    ASSERT_TRUE(QVSGetUserInfo(24, buf, sizeof buf, "TaxRate"));
    EXPECT_STREQ(buf, simsession::kDefaultTaxRate);
}

// The default user's feature codes name the trade signals of the daily
// K-line chart (BRV02); codes an operator gave the user outlive a restart.
TEST_F(QvsSession, TheDefaultUserHasTheTradeSignalsFeature) {
    const std::string file = home.str() + "/simsession/default-user.ini";
    std::string error, user, password;
    ASSERT_EQ(simsession::SeedDefaults(primary->GetStore(), file, &error), "demo") << error;
    ASSERT_TRUE(simsession::ReadDefaultUser(file, &user, &password));
    ASSERT_EQ(Login(user.c_str(), password.c_str(), primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    char buf[1024];
    ASSERT_TRUE(QVSGetUserExtraValue("", "Features", buf, sizeof buf));
    EXPECT_STREQ(buf, "BRV02");
    ASSERT_TRUE(primary->GetStore().SetExtraValue(user, "Features", "AB01;BRV02"));
    // Seeding again stands for a restart. The new login afterwards fetches the values again before
    // they are compared.
    ASSERT_EQ(simsession::SeedDefaults(primary->GetStore(), file, &error), "demo") << error;
    ASSERT_EQ(Login(user.c_str(), password.c_str(), primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    ASSERT_TRUE(QVSGetUserExtraValue("", "Features", buf, sizeof buf));
    EXPECT_STREQ(buf, "AB01;BRV02") << "the operator's codes are kept";
}

// What the default schedules take, read the way the account reports read them:
// fees by the order's market code and side, taxes with deal 99 and side N.
TEST(QvsBrokerSchedules, DefaultFeeAndTaxOfTaiwanStockTrades) {
    CFeeSpec fee, tax;
    // Setup returns the number of entries it took for the given name: 2 fees and 3 taxes. The tax
    // text read as fees gives 0, so the entries are matched by name.
    ASSERT_EQ(fee.Setup(simsession::kDefaultFeeRate, "FeeRate"), 2);
    ASSERT_EQ(tax.Setup(simsession::kDefaultTaxRate, "TaxRate"), 3);
    ASSERT_EQ(fee.Setup(simsession::kDefaultTaxRate, "FeeRate"), 0) << "the tax text holds no fee";
    // Set up once more because the line before tried a text without fees on the same object, and
    // the cases below need the fees.
    ASSERT_EQ(fee.Setup(simsession::kDefaultFeeRate, "FeeRate"), 2);
    struct Case {
        const char* what;
        // A reference, so a case uses the schedule as it stands when Calculate runs; both objects
        // must live as long as the table.
        const CFeeSpec& schedule;
        double amount;
        int deal, side;
        const char* symbol;
        double expected;
    };
    // The fee rate is 855 / 600000 = 0.001425. On 5000 that makes 7.125, which is under the
    // minimum, so 20 is taken. The stock tax is 1800 / 600000 = 0.003, while the fund and the
    // warrant pay 0.001, chosen by the symbol. An amount of 0 costs nothing.
    const Case cases[] = {
        {"fee on 1 lot at 600", fee, 600000, 0, 'B', "2330", 855},
        {"sell pays the same fee", fee, 600000, 0, 'S', "2330", 855},
        {"small trade pays the minimum", fee, 5000, 0, 'B', "1101", 20},
        {"emerging stock", fee, 100000, 5, 'S', "6411", 142.5},
        {"no fee on a futures deal", fee, 100000, 1, 'B', "TXFA6", 0},
        {"stock sell tax", tax, 600000, 99, 'N', "2330", 1800},
        {"exchange-traded fund", tax, 150000, 99, 'N', "0050", 150},
        {"warrant", tax, 10000, 99, 'N', "030001", 10},
        {"nothing on nothing", tax, 0, 99, 'N', "2330", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.schedule.Calculate(c.amount, c.deal, c.side, c.symbol), c.expected, 1e-6) << c.what;
}

// A stranger's wrong passwords, from a raw client of its own, make the user
// and the address wait; the terminal that logged in before brings the device
// token it keeps owner-only and gets in at once, told of the stranger's tries.
TEST_F(QvsSession, AStrangersWrongPasswordsDoNotKeepTheOwnersTerminalOut) {
    // This login is needed for the later part: it leaves the device token file in the home folder,
    // which survives the logout and is brought along at the next login.
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    int missed = -1;
    long long at = -1;
    ASSERT_TRUE(QVSGetMissedLogins(&missed, &at));
    EXPECT_EQ(missed, 0);
    ASSERT_TRUE(QVSLogout(wnd));
    struct stat st{};
    ASSERT_EQ(stat((home.str() + "/qvs_device.dat").c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. What remains is read and write
    // for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    int wrong = 0, held = 0;
    // Each try uses a new connection and brings no device token. The first two are checked and
    // found wrong; the second starts a wait of one minute, so the other eight are turned away, and
    // 2 + 8 makes the 10 tries.
    for (int i = 0; i < 10; ++i) {
        std::string error;
        int fd = qvs::net::Connect("127.0.0.1", primary->Port(), 2000, &error);
        ASSERT_GE(fd, 0) << error;
        qvs::wire::Message req(qvs::wire::Type::Login, 1), answer;
        req.Add("user", "alice");
        req.Add("password", "guess-" + std::to_string(i));
        ASSERT_TRUE(qvs::net::SendMessage(fd, req));
        ASSERT_EQ(qvs::net::ReadMessage(fd, 5000, &answer, &error), qvs::net::ReadResult::Ok) << error;
        qvs::net::Close(fd);
        const long long code = answer.Int("code", -1);
        wrong += code == QVS_RESULT_BAD_PASSWORD;
        held += code == QVS_RESULT_LOCKED;
    }
    EXPECT_EQ(wrong, 2) << "from the second the stranger waits a minute";
    EXPECT_EQ(held, 8);
    EXPECT_EQ(Login("bob", "bob-pw", primary->Address()), QVS_RESULT_LOCKED) << "no token: the address waits";
    // This user is locked in the store anyway, and both cases give the same code. The text of the
    // error is what shows that the answer came from the waiting time and not from the lock.
    EXPECT_NE(QVSLastError().Find("try again in"), -1) << QVSLastError().GetString();

    // The steady clock does not jump when the system time is set, so the measured time can be
    // relied on.
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK) << QVSLastError().GetString();
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(2)) << "the owner gets in at once";
    ASSERT_TRUE(QVSGetMissedLogins(&missed, &at));
    // Two and not ten: tries turned away during the wait are not counted as missed logins. The
    // time that comes with the count is in seconds since 1970.
    EXPECT_EQ(missed, 2);
    EXPECT_NEAR(static_cast<double>(at), static_cast<double>(std::time(nullptr)), 30.0);
    ASSERT_EQ(stat((home.str() + "/qvs_device.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The login names the stopped primary, and the library goes on to the backup it knows from SetUp.
// With both stopped the result is a code of its own and not a missing answer.
TEST_F(QvsSession, AServerThatDoesNotAnswerFailsOverToTheBackup) {
    std::string primaryAddress = primary->Address();
    primary->Stop();
    EXPECT_EQ(Login("alice", kPassword, primaryAddress), QVS_RESULT_OK);
    EXPECT_EQ(backup->LiveSessions(), 1);
    backup->Stop();
    EXPECT_EQ(Login("alice", kPassword, primaryAddress), QVS_RESULT_NO_SERVER);
    EXPECT_FALSE(QVSLastError().IsEmpty());
}

TEST_F(QvsSession, PrimaryStoppedMidSessionFailsOverToTheBackup) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    primary->Stop();
    // The library opens the new session by itself, without another call to QVSLogin. Its progress
    // is seen from the server's side, while messages are pumped.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return backup->LiveSessions() == 1; }, 6000));
    EXPECT_TRUE(QVSIsLogin());
    char buf[64];
    ASSERT_TRUE(QVSGetUserInfo(9, buf, sizeof buf));
    EXPECT_STREQ(buf, "alice");
    // The session goes on at the backup: a request that needs the server works.
    EXPECT_TRUE(QVSChangePwd("New-pw-5521", 1)) << QVSLastError().GetString();
    // Must come before the backup is stopped, since the offline note is expected from then on.
    for (const auto& n : g_notes)
        EXPECT_NE(n.code, static_cast<WPARAM>(QVS_NOTIFY_OFFLINE));
    // With no server left the manager hears that the session is offline.
    backup->Stop();
    EXPECT_TRUE(WaitForNote(QVS_NOTIFY_OFFLINE));
    EXPECT_FALSE(QVSIsLogin());
}

TEST_F(QvsSession, ForcedLogoutReachesTheManagerWindow) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    // Drops the note of the login, so that the count of 1 below covers the forced logout alone.
    g_notes.clear();
    EXPECT_EQ(primary->ForceLogout("alice"), 1);
    ASSERT_TRUE(WaitForNote(QVS_NOTIFY_DUPUSER));
    EXPECT_FALSE(QVSIsLogin());
    // The count is taken when the note arrives, and the notice to the window is the sole one up to
    // then.
    EXPECT_EQ(g_notes.size(), 1u) << "no failover after a forced logout";
}

TEST_F(QvsSession, ASecondLoginElsewhereEndsTheFirstSession) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    g_notes.clear();
    // Another program logs in as the same user at the backup server.
    std::string error;
    // A plain connection and not the library, which would treat a further login as its own relogin
    // and give no notice.
    int fd = qvs::net::Connect("127.0.0.1", backup->Port(), 2000, &error);
    ASSERT_GE(fd, 0) << error;
    qvs::wire::Message req(qvs::wire::Type::Login, 1), answer;
    req.Add("user", "alice");
    req.Add("password", kPassword);
    ASSERT_TRUE(qvs::net::SendMessage(fd, req));
    ASSERT_EQ(qvs::net::ReadMessage(fd, 3000, &answer, &error), qvs::net::ReadResult::Ok) << error;
    EXPECT_EQ(answer.Int("code", -1), 0);
    // Kept for the scan in TearDown, which checks that this token was not written to a file or
    // log.
    tokens.push_back(answer.Text("token"));
    // The other session's connection stays open until the notice has come and is closed at the
    // end.
    EXPECT_TRUE(WaitForNote(QVS_NOTIFY_DUPUSER));
    EXPECT_FALSE(QVSIsLogin());
    qvs::net::Close(fd);
}

TEST_F(QvsSession, PushedEventsAndNoticesReachTheManagerWindow) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    g_notes.clear();
    // Push returns 1 for the user's one session, also for a code that the library does not know.
    EXPECT_EQ(primary->Push("alice", QVS_NOTIFY_EVENT, 36, "ActReport=1"), 1);
    EXPECT_EQ(primary->Push("alice", QVS_NOTIFY_AUTHORITY), 1);
    EXPECT_EQ(primary->Push("alice", 77), 1) << "an unknown code is sent";
    ASSERT_TRUE(WaitForNote(QVS_NOTIFY_AUTHORITY));
    ASSERT_EQ(g_notes.size(), 2u) << "the unknown code is left out";
    ASSERT_EQ(g_notes[0].code, static_cast<WPARAM>(QVS_NOTIFY_EVENT));
    char block[512];
    int code = -1;
    ASSERT_TRUE(QVSGetNotify(g_notes[0].data, block, &code));
    EXPECT_EQ(code, QVS_NOTIFY_EVENT);
    std::int32_t type;
    std::memcpy(&type, block, 4);
    EXPECT_EQ(type, 36);
    std::memcpy(&type, block + 72, 4);
    EXPECT_EQ(type, 36) << "the type again just before the text";
    EXPECT_STREQ(block + 76, "ActReport=1");
    // An lParam that stands for no notification has to be refused and not read.
    EXPECT_FALSE(QVSGetNotify(g_notes[0].data + 1000, block, &code));
}

// Setting an account's holdings tells the manager window which service,
// account and account type changed; the holdings themselves stay readable.
TEST_F(QvsSession, HoldingsSetForAnAccountReachTheManagerWindow) {
    g_notes.clear();
    ASSERT_TRUE(QVSSetAccountHolding("TS-SIM", "9801234", 3, "0700.HK,0005.HK"));
    // No login is needed: the note is posted to the window by the call itself, and pumping what is
    // pending is enough to receive it.
    win32ui::PumpPendingMessages();
    ASSERT_EQ(g_notes.size(), 1u);
    ASSERT_EQ(g_notes[0].code, static_cast<WPARAM>(QVS_NOTIFY_HOLDING));
    char block[512];
    int code = -1;
    ASSERT_TRUE(QVSGetNotify(g_notes[0].data, block, &code));
    EXPECT_EQ(code, QVS_NOTIFY_HOLDING);
    // Layout of this block: the service at 0, the account at 32 and the account type at 64, 4
    // bytes long.
    EXPECT_STREQ(block, "TS-SIM");
    EXPECT_STREQ(block + 32, "9801234");
    std::int32_t type = 0;
    std::memcpy(&type, block + 64, 4);
    EXPECT_EQ(type, 3);
    CString text;
    ASSERT_TRUE(QVSGetAccountHolding("TS-SIM", "9801234", 3, text));
    EXPECT_STREQ(text.GetString(), "0700.HK,0005.HK");
    // A service and account of 32 bytes and more are cut inside their fields.
    g_notes.clear();
    // 40 characters do not fit a field of 32 bytes, so 31 are kept and a zero byte ends them.
    // Without the cut the service would run into the account at byte 32, and the account into the
    // type at 64.
    const std::string longName(40, 'x');
    ASSERT_TRUE(QVSSetAccountHolding(longName.c_str(), longName.c_str(), 1, ""));
    win32ui::PumpPendingMessages();
    ASSERT_EQ(g_notes.size(), 1u);
    ASSERT_TRUE(QVSGetNotify(g_notes[0].data, block, &code));
    EXPECT_EQ(std::strlen(block), 31u);
    EXPECT_EQ(std::strlen(block + 32), 31u);
    std::memcpy(&type, block + 64, 4);
    EXPECT_EQ(type, 1);
}

// A trading service's login and logout reach the manager window once each,
// with the service, its state and the flag that its type is read again.
TEST_F(QvsSession, TradeServiceStatusChangesReachTheManagerWindow) {
    // The service must be added before its status can be set; the unknown name at the end of the
    // test gets FALSE.
    QVS_TSINFO info{};
    std::strcpy(info.ID, "TS-SIM");
    ASSERT_TRUE(QVSAddTS(&info));
    // Uses EXPECT throughout, since an ASSERT cannot return from a lambda that has a result. The
    // state is at byte 32 and the flag at 36, and both must be set or clear together.
    auto statusOf = [](const Note& note) {
        char block[512];
        int code = -1;
        EXPECT_TRUE(QVSGetNotify(note.data, block, &code));
        EXPECT_EQ(code, QVS_NOTIFY_TSSTATUS);
        EXPECT_STREQ(block, "TS-SIM");
        std::int32_t in = 0, typeAgain = 0;
        std::memcpy(&in, block + 32, 4);
        std::memcpy(&typeAgain, block + 36, 4);
        EXPECT_EQ(in, typeAgain);
        return in;
    };
    g_notes.clear();
    ASSERT_TRUE(QVSSetTSStatus("TS-SIM", 1));
    ASSERT_TRUE(QVSSetTSStatus("TS-SIM", 1));   // no change, nothing told
    ASSERT_TRUE(QVSSetTSStatus("TS-SIM", 0));
    win32ui::PumpPendingMessages();
    // Three calls give two notes, because the second call repeats the state already set.
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0].code, static_cast<WPARAM>(QVS_NOTIFY_TSSTATUS));
    EXPECT_NE(statusOf(g_notes[0]), 0);
    EXPECT_EQ(statusOf(g_notes[1]), 0);
    EXPECT_FALSE(QVSSetTSStatus("TS-NONE", 1)) << "a service never added";
}

// The session's connection state reaches the manager window as event 18:
// connected, reconnecting and back at another server, disconnected.
TEST_F(QvsSession, ConnectionStatesReachTheManagerWindowAsEvents) {
    using Events = std::vector<std::string>;
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_connEvents.empty(); }, 3000));
    // The text is the state number followed by a space: 3 is connected, 4 reconnecting and 5
    // disconnected.
    EXPECT_EQ(g_connEvents, (Events{"3 "}));
    g_connEvents.clear();
    // The failover gives two events, 4 and then 3, so the wait is for a count of two; stopping at
    // the first one would compare too early.
    primary->Stop();
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_connEvents.size() >= 2; }, 8000));
    EXPECT_EQ(g_connEvents, (Events{"4 ", "3 "})) << "the session goes on at the backup";
    g_connEvents.clear();
    QVSLogout(wnd);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return !g_connEvents.empty(); }, 3000));
    EXPECT_EQ(g_connEvents, (Events{"5 "}));
    // Outside trade-login mode the state set by the program is not told.
    g_connEvents.clear();
    ASSERT_TRUE(QVSSetConnState(2));
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(g_connEvents.empty());
    ASSERT_TRUE(QVSSetConnState(0));
}

// In trade-login mode the state the program sets is its connection state:
// a change is told, the same state again is not.
TEST_F(QvsSession, TradeLoginModeTellsTheProgramsState) {
    // Replaces the setting of SetUp; the third argument turns trade-login mode on.
    ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", TRUE, "7.2.0,TW,SORVIK"));
    // The second 2 changes nothing and is not told, so four calls give three events. The 7 below
    // is refused and leaves no event either.
    for (int state : {2, 2, 0, 1})
        ASSERT_TRUE(QVSSetConnState(state));
    EXPECT_FALSE(QVSSetConnState(7));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(g_connEvents, (std::vector<std::string>{"2 ", "0 ", "1 "}));
    // ManagerProc keeps connection events apart, so they do not show up here.
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(QvsSession, ReloginReplacesTheSession) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    // The second login goes to the other server without a logout. The library ends the old session
    // itself, so one session is left and it is at the backup.
    ASSERT_EQ(Login("alice", kPassword, backup->Address()), QVS_RESULT_OK);
    EXPECT_TRUE(win32ui::PumpMessagesUntil(
        [&] { return primary->LiveSessions() == 0 && backup->LiveSessions() == 1; }, 3000));
    for (const auto& n : g_notes)
        EXPECT_NE(n.code, static_cast<WPARAM>(QVS_NOTIFY_DUPUSER)) << "the program's own relogin is no takeover";
    EXPECT_TRUE(QVSIsLogin());
}

TEST_F(QvsSession, PasswordChangeChecksAndKeepsTheNewOne) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    EXPECT_FALSE(QVSChangePwd(std::string(65, 'p').c_str(), 1));
    EXPECT_FALSE(QVSChangePwd("", 1));
    ASSERT_TRUE(QVSChangePwd("New-pw-5521", 1)) << QVSLastError().GetString();
    ASSERT_TRUE(QVSLogout(wnd));
    // One wrong try does not start the waiting time, which begins with the second in a row, so the
    // next login with the new password is let in.
    EXPECT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_BAD_PASSWORD);
    EXPECT_EQ(Login("alice", "New-pw-5521", primary->Address()), QVS_RESULT_OK);
}

// Works without a server: the kept document fills the same store of values that a login fills, and
// the usual calls read it. VDKey is read as information 4 and Exch as 0, while DataSet is served
// as an extra value.
TEST_F(QvsSession, DefaultLoginServesTheKeptValuesBeforeALogin) {
    const char* xml =
        "<Result><Data Code=\"0\"><VDKey>K-7</VDKey><App>SORVIK</App><Exch>1,2</Exch><News/>"
        "<DBServer>db.kept</DBServer><RTPort>7100</RTPort><DataSet>TW</DataSet>"
        "<ExchAuth><Exch ID=\"1\" StartDate=\"20240101\" EndDate=\"20991231\" Valid=\"Y\" Substitute=\"\" "
        "ExchTitle=\"TWSE\" RealExch=\"1\"/></ExchAuth></Data></Result>";
    ASSERT_TRUE(QVSDefaultLogin(xml));
    char buf[256];
    ASSERT_TRUE(QVSGetLoginInfo(4, buf, sizeof buf));
    EXPECT_STREQ(buf, "K-7");
    ASSERT_TRUE(QVSGetLoginInfo(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "1,2");
    ASSERT_TRUE(QVSGetUserExtraValue("", "DataSet", buf, sizeof buf));
    EXPECT_STREQ(buf, "TW");
    QVS_VDSINFO vds{};
    ASSERT_TRUE(QVSGetVDSInfo(&vds));
    EXPECT_STREQ(vds.DBServer, "db.kept");
    EXPECT_EQ(vds.RTPort, 7100);
    QVS_AUTHINFO* recs = nullptr;
    int count = 0;
    ASSERT_TRUE(QVSGetLoginInfoAuth(0, &recs, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(recs[0].Valid, 1);
    EXPECT_STREQ(recs[0].ExchTitle, "TWSE");
    QVSFree(recs);
    // The document is not closed properly. It has to be turned down as a whole, so that none of
    // the values read before are lost.
    EXPECT_FALSE(QVSDefaultLogin("<Result><Data>")) << "a broken document is refused";
    ASSERT_TRUE(QVSGetLoginInfo(4, buf, sizeof buf));
    EXPECT_STREQ(buf, "K-7") << "and the kept values stay";
}

TEST_F(QvsSession, LongTextsAreCutToTheBufferAtACharacterBoundary) {
    ASSERT_TRUE(primary->GetStore().SetExtraValue("alice", "Motto", "\xe5\x8f\xb0\xe7\x81\xa3"));  // two characters
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    // The text is two characters of 3 bytes each. A buffer of 5 has room for 4 bytes and the zero
    // byte; a plain cut would keep the first byte of the second character, so 3 bytes are
    // returned.
    char buf[5];
    ASSERT_TRUE(QVSGetUserExtraValue("", "Motto", buf, sizeof buf));
    EXPECT_STREQ(buf, "\xe5\x8f\xb0");
}

// A server that answers a login with fixed bytes, then closes.
class FakeServer {
public:
    // The socket listens before the thread starts, so a client can connect as soon as the
    // constructor returns. Port 0 lets the system choose a free port, and getsockname tells which
    // one it was. One connection is served, after which further clients get no answer.
    explicit FakeServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            recv(c, buf, sizeof buf, 0);  // the login request
            // The reply "hold" is a switch for a server that stays silent. The thread then ends
            // when the client closes, so the client has to be gone before this object is
            // destroyed, or the join waits for it.
            if (reply_ == "hold") {
                while (recv(c, buf, sizeof buf, 0) > 0) {
                }  // silent until the client goes
            }
            qvs::net::SendAll(c, reply_);
            shutdown(c, SHUT_RDWR);
            close(c);
        });
    }
    // On Linux the shutdown wakes a thread that still waits in accept, so the join returns even if
    // no client came. The socket is closed after the join, because the thread uses it until then.
    ~FakeServer() {
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    // Declared last, so the reply and the socket exist before the thread that reads them.
    std::thread thread_;
};

struct BrokenServer {
    const char* name;
    std::string reply;
};

class QvsBrokenServer : public QvsSession, public ::testing::WithParamInterface<BrokenServer> {};

// Encodes a well-formed message; the tables below cut it short or give it an unfitting type or id
// to get broken ones.
std::string Frame(qvs::wire::Type type, std::uint32_t id, std::vector<std::pair<std::string, std::string>> fields) {
    qvs::wire::Message m(type, id);
    m.fields = std::move(fields);
    return qvs::wire::Encode(m);
}

TEST_P(QvsBrokenServer, GivesAClearErrorAndNoSession) {
    // With a good server left, failover would log in there and hide the error.
    primary->Stop();  // only the broken server can answer
    backup->Stop();
    FakeServer fake(GetParam().reply);
    long code = Login("alice", kPassword, fake.Address());
    // Either code will do, since a reply can be broken in a way that looks like no server at all.
    // What counts is that a result arrives, that a reason is kept and that a code of 0 without a
    // token makes no session.
    EXPECT_TRUE(code == QVS_RESULT_PROTOCOL || code == QVS_RESULT_NO_SERVER) << code;
    EXPECT_FALSE(QVSIsLogin());
    EXPECT_FALSE(QVSLastError().IsEmpty());
}

// Replies with zero bytes are built with an explicit length; from the bare literal std::string
// would stop at the first zero. The empty reply makes the server close without a word.
INSTANTIATE_TEST_SUITE_P(
    Replies, QvsBrokenServer,
    ::testing::Values(
        BrokenServer{"ClosesAtOnce", ""},
        BrokenServer{"Garbage", "HTTP/1.1 200 OK\r\n\r\nhello"},
        BrokenServer{"TruncatedFrame", Frame(qvs::wire::Type::LoginResult, 1, {{"code", "0"}, {"token", "t"}}).substr(0, 12)},
        BrokenServer{"HeaderOnly", std::string("\x10\x00\x00\x00", 4)},
        BrokenServer{"OversizedLength", std::string("\xff\xff\xff\x7f", 4)},
        BrokenServer{"UnknownType", std::string("\x07\x00\x00\x00\x63\x01\x00\x00\x00\x00\x00", 11)},
        BrokenServer{"WrongMessage", Frame(qvs::wire::Type::Pong, 1, {})},
        BrokenServer{"SuccessWithoutSession", Frame(qvs::wire::Type::LoginResult, 1, {{"code", "0"}})}),
    [](const auto& info) { return info.param.name; });

struct BadRequest {
    const char* name;
    std::string bytes;
};

class QvsServerBadInput : public QvsSession, public ::testing::WithParamInterface<BadRequest> {};

TEST_P(QvsServerBadInput, DropsTheConnectionAndServesTheNextOne) {
    std::string error;
    int fd = qvs::net::Connect("127.0.0.1", primary->Port(), 2000, &error);
    ASSERT_GE(fd, 0) << error;
    ASSERT_TRUE(qvs::net::SendAll(fd, GetParam().bytes));
    // Ends the sending side, so the server sees that a cut frame will not be completed and does
    // not wait for the rest. The reading side stays open for an answer.
    shutdown(fd, SHUT_WR);
    qvs::wire::Message answer;
    EXPECT_NE(qvs::net::ReadMessage(fd, 3000, &answer, &error), qvs::net::ReadResult::Ok);
    qvs::net::Close(fd);
    // Each case has its own server, so the count starts at 0 and the one bad request makes it 1.
    // The request with id 0 is counted here as well although its frame is complete. The login
    // after it shows that the server goes on.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return primary->BadFrames() == 1; }, 3000));
    EXPECT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, QvsServerBadInput,
    ::testing::Values(
        BadRequest{"Garbage", "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        BadRequest{"OversizedLength", std::string("\xff\xff\xff\x7f", 4)},
        BadRequest{"TruncatedFrame", Frame(qvs::wire::Type::Login, 1, {{"user", "alice"}}).substr(0, 9)},
        BadRequest{"RequestWithoutId", Frame(qvs::wire::Type::Login, 0, {{"user", "alice"}})}),
    [](const auto& info) { return info.param.name; });

TEST_F(QvsSession, ServerRefusesOverlongTextsItself) {
    // A client that skips the library's own checks gets the same answer.
    for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{
             {std::string(65, 'u'), "x"}, {"alice", std::string(4096, 'p')}, {"", "x"}}) {
        std::string error;
        int fd = qvs::net::Connect("127.0.0.1", primary->Port(), 2000, &error);
        ASSERT_GE(fd, 0) << error;
        qvs::wire::Message req(qvs::wire::Type::Login, 3), answer;
        req.Add("user", user);
        req.Add("password", password);
        ASSERT_TRUE(qvs::net::SendMessage(fd, req));
        ASSERT_EQ(qvs::net::ReadMessage(fd, 3000, &answer, &error), qvs::net::ReadResult::Ok) << error;
        EXPECT_EQ(answer.Int("code", -1), QVS_RESULT_BAD_REQUEST);
        EXPECT_FALSE(answer.Find("token"));
        qvs::net::Close(fd);
    }
}

// Gives the library the number of the last confirmed system message. The context is the text
// itself, so the array passed with the callback must exist while checks run.
BOOL SysMsgSeq(void* context, const char*, CString* out) {
    *out = static_cast<const char*>(context);
    return TRUE;
}

TEST_F(QvsSession, VersionAndMessageChecksAskTheServer) {
    ASSERT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
    g_notes.clear();
    ASSERT_TRUE(QVSVersionCheck());
    // The seeded program entry is 7.3.0 and the fixture announces 7.2.0, so there is something
    // newer to tell.
    EXPECT_TRUE(WaitForNote(QVS_NOTIFY_VERSION, 3000));
    ASSERT_TRUE(QVSSetVersionCheck(FALSE));
    EXPECT_FALSE(QVSVersionCheck()) << "switched off";

    // One system message (sequence 1) is on the server.
    char none[] = "1";
    ASSERT_TRUE(QVSSetSysMsgInfoCallback(SysMsgSeq, none));
    g_notes.clear();
    ASSERT_TRUE(QVSMessageCheck());
    // The condition is never true, so this simply pumps for 200 ms and gives an unwanted note the
    // time to arrive.
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    EXPECT_TRUE(g_notes.empty()) << "nothing newer than what was confirmed";
    char older[] = "0";
    ASSERT_TRUE(QVSSetSysMsgInfoCallback(SysMsgSeq, older));
    ASSERT_TRUE(QVSMessageCheck());
    // With 0 as the confirmed number the message with number 1 counts as new and is told.
    EXPECT_TRUE(WaitForNote(QVS_NOTIFY_MESSAGE, 3000));
}

TEST_F(QvsSession, AProgramOlderThanTheServerAcceptsIsRefused) {
    // The parts are compared as numbers: 10 is more than 2, so 7.2.0 is too old for 7.10. Compared
    // as text, "7.10" would sort before "7.2" and the login would pass. A minimum of 7.2 lets
    // 7.2.0 in.
    ASSERT_TRUE(primary->GetStore().SetSetting("min_version", "7.10"));
    EXPECT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_VERSION);
    ASSERT_TRUE(primary->GetStore().SetSetting("min_version", "7.2"));
    EXPECT_EQ(Login("alice", kPassword, primary->Address()), QVS_RESULT_OK);
}

TEST_F(QvsSession, StoppingALoginThatWaitsIgnoresItsResult) {
    primary->Stop();
    backup->Stop();
    FakeServer silent("hold");
    // The second time is ten times that of SetUp, so that the login is still waiting when the test
    // stops it.
    QVSSetTimeouts(1000, 20000, 200);
    g_notes.clear();
    // Calls the library directly, because the Login helper would wait for the result that must not
    // come here.
    ASSERT_TRUE(QVSLogin(wnd, "alice", kPassword, silent.Address().c_str(), "qvssvr", "", ""));
    EXPECT_TRUE(QVSIsLogin()) << "a login is running";
    EXPECT_FALSE(QVSLogin(wnd, "alice", kPassword, silent.Address().c_str(), "qvssvr", "", ""))
        << "one login at a time";
    win32ui::PumpMessagesUntil([] { return false; }, 100);
    ASSERT_TRUE(QVSAbort(wnd));
    EXPECT_FALSE(QVSIsLogin());
    win32ui::PumpMessagesUntil([] { return false; }, 200);
    EXPECT_TRUE(g_notes.empty()) << "a stopped login reports nothing";
}

TEST_F(QvsSession, FamilyCallsReachTheRegisteredPrograms) {
    // The process id in the name keeps test runs at the same time from counting each other's
    // programs.
    std::string app = "QvsTest" + std::to_string(getpid());
    int id = QVSGetNewID(app.c_str());
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(QVSRegister(app.c_str(), id));
    EXPECT_EQ(QVSApCount(app.c_str()), 1);
    // 0 is taken by the registration above, so the next free number is 1.
    EXPECT_EQ(QVSGetNewID(app.c_str()), 1);
    // A colon separates the parts of a registration's file name, as the next test writes them, so
    // it cannot be part of a program's name.
    EXPECT_FALSE(QVSRegister("bad:name", 0));
    g_notes.clear();
    EXPECT_EQ(QVSCall(app.c_str(), -1, 4, "ListCntChange"), 1);
    ASSERT_TRUE(WaitForNote(QVS_NOTIFY_EVENT, 3000));
    char block[512];
    int code = -1;
    ASSERT_TRUE(QVSGetNotify(g_notes[0].data, block, &code));
    std::int32_t type;
    std::memcpy(&type, block, 4);
    EXPECT_EQ(type, 4);
    EXPECT_STREQ(block + 76, "ListCntChange");
    // With its own id given, the caller is left out and nobody remains; with -1, as above, the
    // call reaches the caller as well. The result is the number of programs reached.
    EXPECT_EQ(QVSCall(app.c_str(), id, 0, "close others"), 0) << "the caller leaves itself out";
    EXPECT_EQ(QVSCall("NoSuchProgram", -1, 4, ""), 0);
}

TEST_F(QvsSession, ARegistrationOfAnEndedProgramIsDropped) {
    std::string app = "QvsStale" + std::to_string(getpid());
    ASSERT_TRUE(QVSRegister(app.c_str(), 0));
    ASSERT_EQ(QVSApCount(app.c_str()), 1);
    // Files beside ours: one of a process that has ended, one whose process id
    // was taken by a later process (this one).
    // The family folder of this user data folder ("qvs-family-<key>").
    std::string dir;
    for (const auto& folder : std::filesystem::directory_iterator(
             std::getenv("XDG_RUNTIME_DIR") && *std::getenv("XDG_RUNTIME_DIR")
                 ? std::string(std::getenv("XDG_RUNTIME_DIR")) + "/sorvik"
                 : "/tmp/sorvik-" + std::to_string(getuid())))
        if (folder.path().filename().string().rfind("qvs-family-", 0) == 0 && folder.is_directory())
            for (const auto& e : std::filesystem::directory_iterator(folder.path()))
                if (e.path().filename().string().find(app) != std::string::npos)
                    dir = e.path().parent_path().string();
    ASSERT_FALSE(dir.empty());
    // The name holds the program, its number and its process id. The id used here is far above
    // what Linux gives out, so no process has it.
    const std::string ended = dir + "/qvs:" + app + ":1:999999999";
    // This process id is alive, so a check of the id alone would keep the file; it has to be
    // recognised as not belonging to the running process.
    const std::string reused = dir + "/qvs:" + app + ":2:" + std::to_string(getpid());
    std::ofstream(ended) << "qvs:" << app << ":1:999999999\n1";
    std::ofstream(reused) << "qvs:" << app << ":2:" << getpid() << "\n1";
    // Counting also cleans up: both files are gone afterwards and this program's own registration
    // is left. The streams above are temporaries, closed at the end of their lines, so the files
    // are complete by now.
    EXPECT_EQ(QVSApCount(app.c_str()), 1);
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_FALSE(std::filesystem::exists(reused));
}

TEST_F(QvsSession, FamilyCallsCrossToAnotherProgram) {
    std::string self = "QvsTest" + std::to_string(getpid());
    std::string peer = "QvsPeer" + std::to_string(getpid());
    ASSERT_TRUE(QVSRegister(self.c_str(), QVSGetNewID(self.c_str())));
    HANDLE process = nullptr;
    // The child gets its own name and the name to answer to. It registers, waits up to 20 seconds
    // for the call and ends with 0 if it came.
    ASSERT_GT(win32::SpawnProcess({QVS_FAMILY_PEER, peer, self}, home.str(), &process), 0);
    // A call made before the child has registered would reach nobody, so its registration is
    // awaited first.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return QVSApCount(peer.c_str()) == 1; }, 15000));
    EXPECT_GE(QVSApCount(""), 2) << "an empty name counts every program";
    g_notes.clear();
    EXPECT_EQ(QVSCall(peer.c_str(), -1, 4, "ListCntChange"), 1);
    // The other program answers through the same path.
    std::string answer;
    // The answer is posted to this window, so it arrives while messages are pumped. The text at
    // byte 76 is kept from whichever event came last.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] {
        for (const auto& n : g_notes) {
            char block[512];
            int code = -1;
            if (n.code == QVS_NOTIFY_EVENT && QVSGetNotify(n.data, block, &code))
                answer = block + 76;
        }
        return !answer.empty();
    }, 15000));
    EXPECT_EQ(answer, "ack");
    ASSERT_EQ(WaitForSingleObject(process, 15000), WAIT_OBJECT_0);
    // Starts with a value the child does not return, so a 0 below really comes from the process.
    DWORD exitCode = 99;
    ASSERT_TRUE(GetExitCodeProcess(process, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return QVSApCount(peer.c_str()) == 0; }, 5000))
        << "a program that ended leaves the family";
}

// Programs on another user data folder are another family: they are not
// counted and calls do not reach them.
TEST_F(QvsSession, FamilyEndsAtTheUserDataFolder) {
    const std::string peer = "QvsOther" + std::to_string(getpid());
    const std::string otherHome = home.str() + "/other";
    std::filesystem::create_directories(otherHome);
    const std::string ownHome = std::getenv("SORVIK_HOME");
    // The child takes over the environment at its start, so the folder is switched just around the
    // spawn. It is set back before the ASSERT on the process id, which would otherwise leave the
    // wrong folder behind when it fails.
    setenv("SORVIK_HOME", otherHome.c_str(), 1);
    HANDLE process = nullptr;
    const long pid = win32::SpawnProcess({QVS_FAMILY_PEER, peer, "QvsNobody"}, home.str(), &process);
    setenv("SORVIK_HOME", ownHome.c_str(), 1);
    ASSERT_GT(pid, 0);
    // The peer's registration, in its own folder's family.
    const std::string base = std::getenv("XDG_RUNTIME_DIR") && *std::getenv("XDG_RUNTIME_DIR")
                                 ? std::string(std::getenv("XDG_RUNTIME_DIR")) + "/sorvik"
                                 : "/tmp/sorvik-" + std::to_string(getuid());
    // Looks for the registration on disk, because the library of this process is not meant to see
    // it. With an error code the iterator over a folder that does not exist yet is simply empty
    // and does not throw, so the wait can go on.
    auto registered = [&] {
        std::error_code ec;
        for (const auto& folder : std::filesystem::directory_iterator(base, ec))
            if (folder.path().filename().string().rfind("qvs-family-", 0) == 0)
                for (const auto& e : std::filesystem::directory_iterator(folder.path(), ec))
                    if (e.path().filename().string().find(peer) != std::string::npos) return true;
        return false;
    };
    // Needed before the two checks below: a count of 0 proves something only once the other
    // program is known to be registered.
    EXPECT_TRUE(win32ui::PumpMessagesUntil(registered, 15000));
    EXPECT_EQ(QVSApCount(peer.c_str()), 0);
    EXPECT_EQ(QVSCall(peer.c_str(), -1, 4, "ListCntChange"), 0);
    // The child is still waiting for a call that does not reach it, so it is ended here and then
    // waited for before its handle is closed.
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 15000);
    CloseHandle(process);
}

TEST(QvsDefaultUser, PasswordIsASettingWrittenAtFirstStart) {
    sorvik::test::TempHome home;
    simsession::Options o;
    o.dbPath = home.str() + "/s.db";
    o.iterations = 1000;
    std::string file = simsession::DefaultUserFile();
    std::string user, first, again;
    {
        // Lives in its own block, so the first server is gone before the second one opens the same
        // database, as at a restart.
        simsession::Server server(o);
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        user = simsession::SeedDefaults(server.GetStore(), file, &error);
        ASSERT_EQ(user, "demo") << error;
    }
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(simsession::ReadDefaultUser(file, &user, &first));
    EXPECT_GE(first.size(), 12u);
    simsession::Server server(o);
    std::string error;
    ASSERT_TRUE(server.Start(&error));
    // Seeds over the existing file and database. The password read next must equal the first one,
    // or a restart would lock out whoever noted it down.
    ASSERT_EQ(simsession::SeedDefaults(server.GetStore(), file, &error), "demo");
    ASSERT_TRUE(simsession::ReadDefaultUser(file, &user, &again));
    EXPECT_EQ(first, again) << "the second start keeps the password";
    // The default user logs in with it.
    int fd = qvs::net::Connect("127.0.0.1", server.Port(), 2000, &error);
    ASSERT_GE(fd, 0);
    qvs::wire::Message req(qvs::wire::Type::Login, 5), answer;
    req.Add("user", user);
    req.Add("password", first);
    ASSERT_TRUE(qvs::net::SendMessage(fd, req));
    ASSERT_EQ(qvs::net::ReadMessage(fd, 3000, &answer, &error), qvs::net::ReadResult::Ok);
    EXPECT_EQ(answer.Int("code", -1), 0);
    // The answer carries the id of its request, which is how a client matches the two.
    EXPECT_EQ(answer.id, 5u);
    qvs::net::Close(fd);
    // The store holds a hash, never the password.
    std::ifstream in(o.dbPath, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().find(first), std::string::npos);
}

} // namespace
