// The login window against simulated session servers on loopback: the
// primary server stopped (the login goes to the backup), a server answering
// garbage (a clear error, logged out), the servers it offers, and its picture.
#include "app/framemgr/framemgr.h"
#include "app/login/logindlg.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "simsession/server.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDialogPassword = "Erin-pw-2207";

// A server on loopback that answers every connection with bytes that are not
// the protocol, then closes it; or (silent) takes connections and never
// answers. Serves a bounded number of connections and stops by itself.
class GarbageServer {
public:
    explicit GarbageServer(bool silent = false) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this, silent] {
            for (int i = 0; i < 16 && !stop_; ++i) {
                int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) break;
                if (silent) {
                    held_.push_back(c);
                    continue;
                }
                static const char junk[] = "HTTP/1.0 500 Oops\r\n\r\n\xff\xff\xff\xff garbage";
                (void)!::write(c, junk, sizeof junk);
                ::close(c);
            }
        });
    }
    ~GarbageServer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
        for (int c : held_) ::close(c);
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

class LoginDialog : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    std::vector<std::string> boxes;  // texts of the message boxes shown
    sorvik::test::ScopedResponder<QvMessageResponder> responder;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        responder.Install(qvSetMessageResponder, sorvik::test::Answer(IDNO, &boxes));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        // the quotes come up after a login through the window
        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
    }
    void TearDown() override {
        VDFini();
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        responder.Restore();
        win32ui::SetDialogResponder({});
    }

    static void AddServer(const char* name, const std::string& host, bool backup) {
        QVS_SERVERINFO rec{};
        std::snprintf(rec.Name, sizeof rec.Name, "%s", name);
        std::snprintf(rec.Host, sizeof rec.Host, "%s", host.c_str());
        std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
        rec.Backup = backup ? 1 : 0;
        ASSERT_TRUE(QVSAddIP((host + "//qvssvr").c_str(), &rec, "", backup));
    }

    std::unique_ptr<simsession::Server> StartServer(const char* name) {
        simsession::Options o;
        o.dbPath = home.str() + "/session.db";
        o.iterations = 1000;
        o.name = name;
        auto s = std::make_unique<simsession::Server>(o);
        std::string error;
        EXPECT_TRUE(s->Start(&error)) << error;
        return s;
    }

    // Runs the dialog: presses Login once it is up, waits for the login's
    // answer, then (when the dialog is still open) presses Cancel.
    INT_PTR RunDialog(CLoginDlg& dlg, const char* picture = nullptr) {
        win32ui::SetDialogResponder([&dlg, picture](const win32ui::DialogEvent& e) {
            if (picture) win32ui::RenderWindowToPng(e.hDlg, picture);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            win32ui::PumpMessagesUntil([&] { return dlg.GetLastResult() != -1 || !::IsWindow(e.hDlg); }, 10000);
            if (::IsWindow(e.hDlg)) {
                win32ui::PumpPendingMessages();
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
        return dlg.DoModal();
    }
};

TEST_F(LoginDialog, ThePrimaryServerStoppedTheLoginGoesToTheBackup) {
    auto primary = StartServer("primary");
    auto backup = StartServer("backup");
    ASSERT_TRUE(primary->GetStore().AddUser("erin", kDialogPassword, "Erin Wu"));
    AddServer("台北主機", primary->Address(), false);
    AddServer("備援主機", backup->Address(), true);
    primary->Stop();

    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    const char* picture = std::getenv("SORVIK_LOGIN_PNG");
    EXPECT_EQ(RunDialog(dlg, picture), IDOK);
    EXPECT_EQ(dlg.GetLastResult(), QVS_RESULT_OK);
    EXPECT_EQ(dlg.GetEntryCount(), 1) << "only primaries are offered";
    EXPECT_EQ(backup->LiveSessions(), 1);
    EXPECT_EQ(mgr.GetConnState(), 2);
    EXPECT_EQ(GetMgrVD()->GetConnState(), 4) << "the quotes are connecting";
    EXPECT_TRUE(boxes.empty());
}

// The server chosen in the box is remembered by its place in the server list,
// which the session manager selects again at the next start: a backup listed
// before the primaries does not shift it.
TEST_F(LoginDialog, TheChosenServerIsRememberedByItsPlaceInTheList) {
    // The application whose registry key the window writes to.
    ASSERT_EQ(AfxGetApp(), nullptr);
    CWinApp app("LoginDialogTest");
    app.SetRegistryKey("Velmora\\LoginDialogTest");
    auto server = StartServer("primary");
    ASSERT_TRUE(server->GetStore().AddUser("erin", kDialogPassword, "Erin Wu"));
    AddServer("備援主機", server->Address(), true);
    AddServer("台北主機", server->Address(), false);
    AddServer("台中主機", server->Address(), false);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(2);   // 台中主機, the second entry of the box
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    EXPECT_EQ(RunDialog(dlg), IDOK);
    DWORD last = 99;
    CQvcRegMgr reg(KEY_READ);
    ASSERT_TRUE(reg.GetProfileDword("Setting", "LastHostIdx", &last));
    EXPECT_EQ(last, 2u);
    EXPECT_EQ(mgr.GetSelectedServer(), 2);
}

// A server that refuses this program's version ends the window with Cancel at
// once: no failover question, no retry (the session manager then offers the
// update).
TEST_F(LoginDialog, AProgramTooOldForTheServerClosesTheWindowWithCancel) {
    auto server = StartServer("primary");
    ASSERT_TRUE(server->GetStore().AddUser("erin", kDialogPassword, "Erin Wu"));
    ASSERT_TRUE(server->GetStore().SetSetting("min_version", "7.10"));
    auto backup = StartServer("backup");
    AddServer("台北主機", server->Address(), false);
    AddServer("備援主機", backup->Address(), true);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    EXPECT_EQ(RunDialog(dlg), IDCANCEL);
    EXPECT_EQ(dlg.GetLastResult(), QVS_RESULT_VERSION);
    EXPECT_TRUE(boxes.empty()) << "no backup is offered";
    EXPECT_EQ(backup->LiveSessions(), 0);
    EXPECT_NE(mgr.GetConnState(), 2);
}

// A login whose reference data are not refreshed yet runs the refresh and
// then the check of the program's add-on components, each as a modal dialog.
TEST_F(LoginDialog, TheRefreshAndThenTheComponentCheckFollowTheLogin) {
    auto server = StartServer("primary");
    ASSERT_TRUE(server->GetStore().AddUser("erin", kDialogPassword, "Erin Wu"));
    AddServer("台北主機", server->Address(), false);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    // The reference data of this run are not refreshed yet.
    ASSERT_NE(GetUserSettingStore(), nullptr);
    GetUserSettingStore()->DataRefreshDone = 0;
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    std::vector<UINT> shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        if (e.dialog == &dlg) {
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            win32ui::PumpMessagesUntil([&] { return dlg.GetLastResult() != -1 || !::IsWindow(e.hDlg); }, 10000);
        } else {
            win32ui::PumpMessagesUntil([&] { return e.dialog->IsEnded(); }, 10000);
        }
        if (::IsWindow(e.hDlg) && !e.dialog->IsEnded()) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetLastResult(), QVS_RESULT_OK);
    EXPECT_EQ(shown, (std::vector<UINT>{371, 389, 397}));
}

// Rights that ended since the reference data were refreshed: Login refreshes
// them first, with the login window hidden and disabled until the refresh
// ends, then shown again for the login (here stopped by the host check, as no
// server is listed).
TEST_F(LoginDialog, EndedRightsRefreshTheDataFirstWithTheWindowHidden) {
    ASSERT_EQ(AfxGetApp(), nullptr);
    CWinApp app("LoginDialogTest");
    app.SetRegistryKey("Velmora\\LoginDialogTest");
    CFrameMgr frames;
    frames.SetRightsExpired(TRUE);
    app.m_pMainWnd = &frames;
    GetMgrQvs()->ReloadServerList();
    ASSERT_NE(GetUserSettingStore(), nullptr);
    GetUserSettingStore()->DataRefreshDone = 1;
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    std::vector<UINT> shown;
    bool hiddenDuring = false, disabledDuring = false, shownAfter = false, enabledAfter = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        if (e.dialog == &dlg) {
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            win32ui::PumpPendingMessages();
            shownAfter = ::IsWindowVisible(e.hDlg) != FALSE;
            enabledAfter = ::IsWindowEnabled(e.hDlg) != FALSE;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            return;
        }
        hiddenDuring = !::IsWindowVisible(dlg.GetSafeHwnd());
        disabledDuring = !::IsWindowEnabled(dlg.GetSafeHwnd());
        win32ui::PumpMessagesUntil([&] { return e.dialog->IsEnded(); }, 10000);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    app.m_pMainWnd = nullptr;
    EXPECT_EQ(shown, (std::vector<UINT>{371, 389}));
    EXPECT_TRUE(hiddenDuring);
    EXPECT_TRUE(disabledDuring);
    EXPECT_TRUE(shownAfter);
    EXPECT_TRUE(enabledAfter);
}

// Servers that answer garbage: a clear error in the status line, logged out,
// and the offer of each backup server left (answered as the case says).
struct GarbageCase {
    const char* name;
    int backups;
    int answer;
    size_t questions;
    int selectedAtEnd;  // index into the server list (0 the primary)
};

class LoginDialogGarbage : public LoginDialog, public ::testing::WithParamInterface<GarbageCase> {};

TEST_P(LoginDialogGarbage, GivesAClearErrorAndOffersTheBackups) {
    const GarbageCase& c = GetParam();
    GarbageServer garbage;
    AddServer("", garbage.Address(), false);
    for (int i = 0; i < c.backups; ++i) AddServer("", garbage.Address(), true);
    responder.Install(qvSetMessageResponder, sorvik::test::Answer(c.answer, &boxes));
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    CString status;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        // every login (the first, then one per backup taken) ends in an answer
        // idle: an answer came, every offer was made, no login runs, Cancel usable
        auto idle = [&] {
            return dlg.GetLastResult() != -1 && boxes.size() >= c.questions && !QVSIsLogin() &&
                   ::IsWindowEnabled(::GetDlgItem(e.hDlg, IDCANCEL));
        };
        win32ui::PumpMessagesUntil(idle, 20000);
        win32ui::PumpMessagesUntil([] { return false; }, 300);  // a login posted by the last answer starts
        win32ui::PumpMessagesUntil(idle, 20000);
        status = dlg.GetStatusText();
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetLastResult(), QVS_RESULT_PROTOCOL);
    EXPECT_EQ(status, Text(MgrQvs::LoginErrorTextId(QVS_RESULT_PROTOCOL)));
    EXPECT_FALSE(status.IsEmpty());
    EXPECT_EQ(mgr.GetConnState(), 0);
    EXPECT_FALSE(QVSIsLogin());
    ASSERT_EQ(boxes.size(), c.questions);
    for (const std::string& b : boxes) EXPECT_EQ(b, std::string(Text(37090).GetString()));
    EXPECT_EQ(mgr.GetSelectedServer(), c.selectedAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, LoginDialogGarbage,
    ::testing::Values(GarbageCase{"NoBackup", 0, IDYES, 0, 0},
                      GarbageCase{"OneBackupDeclined", 1, IDNO, 1, 0},
                      // the second backup first, then the first one
                      GarbageCase{"TwoBackupsTaken", 2, IDYES, 2, 1}),
    [](const ::testing::TestParamInfo<GarbageCase>& info) { return std::string(info.param.name); });

// A user held by wrong passwords is told how long the wait lasts and whose
// wrong passwords made it (the server's answer names both), and to see the
// broker when an operator locked the user.
struct LockCase {
    const char* name;
    int failDelayMs, wrongTries;
    bool operatorLock;
    UINT textId;
    int count;  // what the text names (seconds or minutes); 0 for none
};

class LoginDialogLocked : public LoginDialog, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LoginDialogLocked, TellsHowLongTheLockLasts) {
    const LockCase& c = GetParam();
    simsession::Options o;
    o.dbPath = home.str() + "/session.db";
    o.iterations = 1000;
    o.failDelayMs = c.failDelayMs;
    o.failDelayMaxMs = 900000;
    o.clockMs = [] { return std::int64_t{1700000000000}; };  // time stands still: the wait is exact
    simsession::Server server(o);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    ASSERT_TRUE(server.GetStore().AddUser("erin", kDialogPassword, "Erin Wu"));
    if (c.operatorLock) {
        ASSERT_TRUE(server.GetStore().SetLocked("erin", true));
    }
    AddServer("", server.Address(), false);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    for (int i = 0; i < c.wrongTries; ++i) {
        CLoginDlg wrong;
        wrong.m_strUserID = "erin";
        wrong.m_strPassword = "not-it";
        RunDialog(wrong);
        ASSERT_EQ(wrong.GetLastResult(), QVS_RESULT_BAD_PASSWORD);
    }
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    CString status;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        win32ui::PumpMessagesUntil([&] { return dlg.GetLastResult() != -1; }, 10000);
        win32ui::PumpPendingMessages();
        status = dlg.GetStatusText();
        if (const char* picture = std::getenv("SORVIK_LOCKED_PNG")) win32ui::RenderWindowToPng(e.hDlg, picture);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.GetLastResult(), QVS_RESULT_LOCKED);
    CString expected = Text(c.textId);
    if (c.count) expected.Format(Text(c.textId), c.count);
    EXPECT_EQ(status, expected) << status.GetString();
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LoginDialogLocked,
    ::testing::Values(LockCase{"ByTheOperator", 0, 0, true, 37051, 0},
                      // the dialog's tries come from this machine: its address waits
                      LockCase{"ByWrongPasswordsForMinutes", 900000, 2, false, 37230, 15},
                      LockCase{"DelayedForSeconds", 30000, 2, false, 37228, 30}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(LoginDialog, PressingLoginWhileALoginRunsStopsItAndALateAnswerIsIgnored) {
    GarbageServer silent(true);
    AddServer("", silent.Address(), false);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    mgr.SetSelectedServer(0);
    CLoginDlg dlg;
    dlg.m_strUserID = "erin";
    dlg.m_strPassword = kDialogPassword;
    CString busyText, idleText;
    BOOL stopped = FALSE, cancelUsable = FALSE;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        dlg.GetDlgItemText(IDOK, busyText);
        win32ui::ClickDlgItem(e.hDlg, IDOK);  // stop
        dlg.GetDlgItemText(IDOK, idleText);
        stopped = dlg.IsStopped();
        cancelUsable = ::IsWindowEnabled(::GetDlgItem(e.hDlg, IDCANCEL));
        win32ui::PumpMessagesUntil([] { return !QVSIsLogin(); }, 20000);
        win32ui::PumpMessagesUntil([] { return false; }, 200);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(busyText, Text(37075));
    EXPECT_EQ(idleText, Text(37074));
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(cancelUsable);
    EXPECT_EQ(dlg.GetLastResult(), -1) << "the answer after the stop was ignored";
    EXPECT_EQ(mgr.GetConnState(), 0);
}

TEST_F(LoginDialog, WithOnlyBackupServersTheAddressIsTyped) {
    AddServer("", "127.0.0.1:1", true);
    MgrQvs& mgr = *GetMgrQvs();
    mgr.ReloadServerList();
    CLoginDlg dlg;
    bool manualShown = false, comboShown = true;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        manualShown = ::IsWindowVisible(::GetDlgItem(e.hDlg, 6517));
        comboShown = ::IsWindowVisible(::GetDlgItem(e.hDlg, 6514));
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(manualShown);
    EXPECT_FALSE(comboShown);
    EXPECT_EQ(dlg.GetEntryCount(), 0);
    EXPECT_EQ(dlg.GetBackupLeft(), 1);
}

} // namespace

namespace {

// Message 1447, the data-set refresh finished: progress (2) is ignored,
// success (1) and failure (0) both finish the login.
struct RefreshCase {
    const char* name;
    WPARAM result;
    INT_PTR ended;
};

class LoginDialogRefresh : public LoginDialog, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(LoginDialogRefresh, FinishesOnTheRefreshResult) {
    AddServer("", "127.0.0.1:1", false);
    GetMgrQvs()->ReloadServerList();
    CLoginDlg dlg;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ::SendMessage(e.hDlg, WM_DATASET_REFRESHED, GetParam().result, 0);
        win32ui::PumpPendingMessages();
        if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg)) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(Results, LoginDialogRefresh,
                         ::testing::Values(RefreshCase{"Progress", 2, IDCANCEL}, RefreshCase{"Done", 1, IDOK},
                                           RefreshCase{"Failed", 0, IDOK}),
                         [](const ::testing::TestParamInfo<RefreshCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
