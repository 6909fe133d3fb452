// The connection icon of the frame manager: the states it shows, its busy
// animation, its tooltip, and a click that asks for the system menu.
#include "app/framemgr/framemgr.h"
#include "kit/xtptrayicon.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/qvcmgr.h"
#include "info/connsettingsdlg.h"
#include "qvs/qvsapi.h"
#include "info/usersettings.h"
#include "qvtrade/connstate.h"
#include "qvtrade/order.h"
#include "zirevu/regconfig.h"
#include "qvalert/symbolalertdata.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "qvcommon/qvcommon.h"
#include "package/package.h"
#include "qvlog/qvlog.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcqvc2.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>
#include <vector>

namespace {

class CTrayFrameMgr : public CFrameMgr {
public:
    int menuRequests = 0;
    LRESULT OnMenuRequest(WPARAM, LPARAM) {
        ++menuRequests;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrayFrameMgr, CFrameMgr)
    ON_MESSAGE(WM_FRAMEMGR_TRAYMENU, OnMenuRequest)
END_MESSAGE_MAP()

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        mgr_ = new CTrayFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        ASSERT_TRUE(mgr_->CreateTrayIcons());
        tray_ = mgr_->GetConnTrayIcon();
        ASSERT_NE(tray_, nullptr);
    }
    void TearDown() override {
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
    }
    sorvik::test::TempHome home_;
    CTrayFrameMgr* mgr_ = nullptr;
    CXTPTrayIcon* tray_ = nullptr;
};

TEST_F(Tray, StatesSetTheIconTheAnimationAndTheTooltip) {
    const CString title = CStrUtil::LoadResourceString(0xE000);
    EXPECT_EQ(tray_->GetIconID(), 6688u);
    struct Step {
        int state;
        bool animating;
        UINT icon;
    } steps[] = {
        {1, true, 6688},    // logging in: busy
        {2, false, 6687},   // logged in
        {4, true, 6687},    // quotes connecting: busy
        {5, true, 6687},    // disconnected: neither icon nor animation changes
        {3, false, 6687},   // quotes flowing
        {0, false, 6688},   // logged out
        {7, false, 6688},   // no such state: only the tooltip
    };
    for (const Step& s : steps) {
        mgr_->ShowConnectionState(s.state, "");
        EXPECT_EQ(tray_->IsAnimating() != FALSE, s.animating) << s.state;
        EXPECT_EQ(tray_->GetIconID(), s.icon) << s.state;
        const CString text = CFrameMgr::GetConnStateText(s.state);
        EXPECT_STREQ(tray_->GetTooltipText(), s.state < 6 ? title + " - " + text : CString()) << s.state;
        EXPECT_EQ(text.IsEmpty(), s.state >= 6) << s.state;
        EXPECT_EQ(mgr_->GetShownConnState(), s.state);
        // The trade library keeps the state shown.
        EXPECT_EQ(VTGetHostConnState(), s.state);
    }
}

// The main frames' titles name the state of the login, whatever the quote
// connection shows meanwhile.
TEST_F(Tray, TheLoginStateTextFollowsTheSession) {
    const int before = QVSGetConnState();
    struct Step {
        int session;
        int shown;
    } steps[] = {{1, 1}, {2, 2}, {2, 3}, {2, 5}, {0, 0}};
    for (const Step& s : steps) {
        QVSSetConnState(s.session);
        mgr_->ShowConnectionState(s.shown, "");
        EXPECT_STREQ(mgr_->GetLoginStateText(), CFrameMgr::GetConnStateText(s.session)) << s.shown;
        EXPECT_FALSE(mgr_->GetLoginStateText().IsEmpty()) << s.shown;
    }
    QVSSetConnState(before);
}

TEST_F(Tray, AClickAsksForTheSystemMenuADoubleClickDoesNothing) {
    EXPECT_EQ(tray_->OnTrayNotification(WM_LBUTTONDBLCLK), 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(mgr_->menuRequests, 0);
    for (UINT mouse : {WM_LBUTTONUP, WM_RBUTTONUP}) tray_->OnTrayNotification(mouse);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(mgr_->menuRequests, 2);
}

// A dialog the frame manager runs comes forward at a click, and no menu
// opens; the busy marker is no dialog; while the session waits for the
// other programs to close, a click does nothing.
TEST_F(Tray, AClickBringsTheTrackedDialogForwardAndWaitsWhileTheSessionIsBusy) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(355, mgr_));
    dlg.ShowWindow(SW_SHOW);
    mgr_->SetForegroundWindow();
    struct Case {
        CDialog* slot;
        bool waiting;
        int menus;
    } cases[] = {{&dlg, false, 0}, {&dlg, true, 0}, {CFrameMgr::kModalBusy, false, 1}, {nullptr, true, 0},
                 {nullptr, false, 1}};
    MgrQvs* session = GetMgrQvs();
    for (const Case& c : cases) {
        mgr_->menuRequests = 0;
        mgr_->m_pModalDlg = c.slot;
        if (session) session->SetWaitingForOthers(c.waiting);
        EXPECT_EQ(tray_->OnTrayNotification(WM_RBUTTONUP), 1);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(mgr_->menuRequests, c.menus) << (c.slot == &dlg) << c.waiting;
        if (c.slot == &dlg) {
            EXPECT_EQ(::GetForegroundWindow(), dlg.m_hWnd);
        }
    }
    mgr_->m_pModalDlg = nullptr;
    if (session) session->SetWaitingForOthers(false);
    dlg.DestroyWindow();
}

// The pop-up switch: each command turns the order and fill pop-ups over,
// keeps the choice in the user's key and shows it as the item's check.
TEST_F(Tray, PopupsCommandTurnsThePopupsOverAndShowsTheCheck) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    CWinApp* app = AfxGetApp();
    if (!app->m_pszRegistryKey) app->SetRegistryKey("Velmora\\TrayTest");
    settings->ShowPopup = 1;
    struct CheckProbe : CCmdUI {
        int check = -1;
        BOOL enabled = FALSE;
        void SetCheck(int n) override { check = n; }
        void Enable(BOOL on) override { enabled = on; }
    };
    for (int want : {0, 1, 0}) {
        mgr_->SendMessage(WM_COMMAND, 1910, 0);
        EXPECT_EQ(settings->ShowPopup, want);
        CQvcRegMgr reg(KEY_READ);
        DWORD stored = 7;
        EXPECT_TRUE(reg.GetProfileDword("Settings", "ShowPopup", &stored));
        EXPECT_EQ(stored, static_cast<DWORD>(want));
        CheckProbe probe;
        probe.m_nID = 1910;
        EXPECT_TRUE(probe.DoUpdate(mgr_, TRUE));
        EXPECT_EQ(probe.check, want);
        EXPECT_TRUE(probe.enabled);
    }
    settings->ShowPopup = 1;
    // Commands 1913-1919 do nothing and leave their state as it is.
    CheckProbe reserved;
    reserved.m_nID = 1915;
    EXPECT_TRUE(reserved.DoUpdate(mgr_, TRUE));
    EXPECT_EQ(reserved.check, -1);
    EXPECT_FALSE(reserved.m_bEnableChanged);
}

// Secret values in a log line are masked; the keys and everything else stay.
TEST(SendLogs, SecretsInLogLinesAreMasked) {
    struct Case {
        const char* line;
        const char* masked;
    } cases[] = {
        {"login id=A123 password=abc123 ok", "login id=A123 password=*** ok"},
        {"AuthPwd: \"p@ss word\" next", "AuthPwd: \"***\" next"},
        {"url https://x/y?a=1&token=ZZZ&b=2", "url https://x/y?a=1&token=***&b=2"},
        {"launchToken=QQQ,next", "launchToken=***,next"},
        {"Authorization: Bearer eyJhbGci.xyz", "Authorization: Bearer ***"},
        {"<Pwd>s3cret</Pwd> stays", "<Pwd>***</Pwd> stays"},
        {"<TradePassword>x y</TradePassword>", "<TradePassword>***</TradePassword>"},
        {"PWD=1\nsecret = 2\n", "PWD=***\nsecret = ***\n"},
        {"no secret here, token count 3", "no secret here, token count 3"},
        {"password=", "password="},
        {"Pwd: \"open quote\nnext line", "Pwd: \"***\nnext line"},
    };
    for (const Case& c : cases) EXPECT_EQ(CFrameMgr::MaskLogSecrets(c.line), c.masked) << c.line;
}

TEST(SendLogs, ArchiveNameCarriesTheUserAndTheTime) {
    struct tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    EXPECT_STREQ(CFrameMgr::LogArchiveName("A123_b-c", when), "SorvikLog-A123_b-c-20260304-090507.tar.gz");
    EXPECT_STREQ(CFrameMgr::LogArchiveName("../x y", when), "SorvikLog-xy-20260304-090507.tar.gz");
    EXPECT_STREQ(CFrameMgr::LogArchiveName("", when), "SorvikLog-20260304-090507.tar.gz");
}

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::map<std::string, std::string> Unpacked(const std::string& packed) {
    std::vector<package::Entry> entries;
    std::string error;
    EXPECT_TRUE(package::Read(packed, entries, &error)) << error;
    std::map<std::string, std::string> files;
    for (const package::Entry& e : entries)
        if (!e.folder) files[e.name] = e.data;
    return files;
}

} // namespace

// The archive holds the text logs of the folder and its sub-folders, masked;
// key files, other files and links stay out.
TEST(SendLogs, PacksTheTextLogsOfTheFolder) {
    sorvik::test::TempHome home;
    const std::filesystem::path logs = home.path() / "Log";
    WriteFile(logs / "QV20260304.log", "Qv\t16\tlogin password=abc\n");
    WriteFile(logs / "Crash" / "report.txt", "crash at 0x1\n");
    WriteFile(logs / "qvlog.key", "00112233");
    WriteFile(logs / "core.dmp", std::string("\0\1\2", 3));
    WriteFile(home.path() / "outside.log", "AuthPwd=elsewhere\n");
    std::filesystem::create_symlink(home.path() / "outside.log", logs / "link.log");

    std::string packed;
    int files = 0;
    ASSERT_TRUE(CFrameMgr::PackLogFolder(logs.string(), packed, files));
    EXPECT_EQ(files, 2);
    const auto unpacked = Unpacked(packed);
    ASSERT_EQ(unpacked.size(), 2u);
    EXPECT_EQ(unpacked.at("QV20260304.log"), "Qv\t16\tlogin password=***\n");
    EXPECT_EQ(unpacked.at("Crash/report.txt"), "crash at 0x1\n");

    // Nothing to send: no archive.
    std::filesystem::create_directories(home.path() / "Empty");
    EXPECT_FALSE(CFrameMgr::PackLogFolder((home.path() / "Empty").string(), packed, files));
    EXPECT_EQ(files, 0);
    EXPECT_FALSE(CFrameMgr::PackLogFolder((home.path() / "Missing").string(), packed, files));
}

// Command 12002 saves the archive where the user chose and, with a mail
// program at hand and the user's yes, gives it the archive; with no logs it
// says so and saves nothing.
TEST_F(Tray, SendLogsSavesTheArchiveAndHandsItToTheMailProgram) {
    const std::filesystem::path bin = home_.path() / "bin";
    const std::filesystem::path mailed = home_.path() / "mailed.txt";
    WriteFile(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + mailed.string() + "'\n");
    std::filesystem::permissions(bin / "xdg-email", std::filesystem::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    const std::string keepPath = oldPath ? oldPath : "";
    const std::filesystem::path target = home_.path() / "Chosen" / "logs.tar.gz";
    std::filesystem::create_directories(target.parent_path());

    std::vector<std::string> boxes;
    std::string suggested;
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        EXPECT_FALSE(e.open);
        suggested = e.fileName;
        e.files = {target.string()};
        return IDOK;
    });
    qvSetMessageResponder([&](const QvMessageBox& e) {
        boxes.push_back(e.text);
        return IDYES;
    });

    // No logs yet: a message, no dialog, no file.
    std::filesystem::remove_all(QVLogDefaultFolder());
    mgr_->OnSendLogs();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], CStrUtil::LoadResourceString(37284).GetString());
    EXPECT_TRUE(suggested.empty());
    EXPECT_FALSE(std::filesystem::exists(target));

    WriteFile(std::filesystem::path(QVLogDefaultFolder()) / "TS20260304.log", "TS token=abc\n");
    ::setenv("PATH", bin.string().c_str(), 1);
    mgr_->OnSendLogs();
    ::setenv("PATH", keepPath.c_str(), 1);
    EXPECT_EQ(suggested.rfind("SorvikLog-", 0), 0u) << suggested;
    std::string packed;
    ASSERT_TRUE(win32::ReadWholeFile(target.string(), packed));
    EXPECT_EQ(Unpacked(packed).at("TS20260304.log"), "TS token=***\n");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find(target.string()), std::string::npos) << boxes[1];
    // The mail program gets the archive as its attachment.
    std::string args;
    for (int i = 0; i < 500 && !(win32::ReadWholeFile(mailed.string(), args) && args.find(".tar.gz") != std::string::npos); ++i)
        usleep(10000);
    EXPECT_NE(args.find("--attach\n" + target.string()), std::string::npos) << args;
    EXPECT_EQ(mgr_->m_pModalDlg, nullptr);

    win32ui::SetFileDialogResponder(nullptr);
    qvSetMessageResponder(nullptr);
}

// Command 1912 presets the dialog's server to the first login server of the
// session manager on port 443.
TEST_F(Tray, ConnectionSettingsPresetTheFirstLoginServerOnTheSecurePort) {
    QVS_SERVERINFO rec{};
    std::snprintf(rec.Name, sizeof rec.Name, "Main");
    std::snprintf(rec.Host, sizeof rec.Host, "login.sim.tw:8443");
    std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
    ASSERT_TRUE(QVSAddIP("login.sim.tw:8443//qvssvr", &rec, "", FALSE));
    MgrQvs* qvs = GetMgrQvs();
    ASSERT_NE(qvs, nullptr);
    qvs->ReloadServerList();
    ASSERT_GE(qvs->GetServerCount(), 1);
    const CString want = CFrameMgr::ServerAddress(qvs->GetServer(0)->Host);
    CString host = "unset";
    int port = -1;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (auto* dlg = dynamic_cast<CConnSettingsDlg*>(e.dialog)) {
            host = dlg->m_strServer;
            port = dlg->m_nServerPort;
        }
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    mgr_->SendMessage(WM_COMMAND, 1912, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_FALSE(want.IsEmpty());
    EXPECT_STREQ(host.GetString(), want.GetString());
    EXPECT_EQ(port, 443);
}

TEST(ConnectionSettings, ServerAddressDropsThePort) {
    struct Case {
        const char* host;
        const char* address;
    } cases[] = {
        {"login.example.tw", "login.example.tw"},
        {"10.1.2.3:8080", "10.1.2.3"},
        {"[::1]:80", "::1"},
        {"fe80::1", "fe80::1"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(CFrameMgr::ServerAddress(c.host).GetString(), c.address) << c.host;
}

// A fill of the user's own account flashes the trade icon with a balloon
// until the icon is clicked; other reports, and any report while the program
// is reduced, do not.
TEST_F(Tray, FillFlashesTheTradeIconUntilClicked) {
    ASSERT_EQ(mgr_->EnsureTradeTrayIcon(), 1);
    CXTPTrayIcon* trade = mgr_->GetTradeTrayIcon();
    ASSERT_NE(trade, nullptr);
    mgr_->ShowTradeTrayState(2, "on");
    ASSERT_EQ(trade->GetIconID(), 7022u);
    std::tm at{};
    at.tm_year = 2024 - 1900;
    at.tm_mon = 5;
    at.tm_mday = 5;
    at.tm_hour = 10;
    at.tm_min = 1;
    at.tm_sec = 5;
    at.tm_isdst = -1;
    COrder fill;
    fill.ID = "2330";
    fill.StockID = "2330.TW";
    fill.TradeTime = std::mktime(&at);
    struct Case {
        int flags, miniState;
        bool shown;
    } cases[] = {
        {0x04, 0, true},
        {0x01, 0, false},           // an order report is no fill
        {0x04 | 0x02, 0, false},    // a new-order answer is never shown
        {0x04 | 0x800, 0, false},   // a second notice that did not fail
        {0x04, 1, false},           // in mini mode
        {0x04, 2, false},           // hidden
    };
    for (const Case& c : cases) {
        mgr_->SetMiniMode(c.miniState);
        fill.OrderFlags = c.flags;
        EXPECT_EQ(mgr_->SignalFill(fill) != FALSE, c.shown) << c.flags << " " << c.miniState;
        EXPECT_EQ(trade->IsAnimating() != FALSE, c.shown) << c.flags << " " << c.miniState;
        if (c.shown) {
            EXPECT_STREQ(mgr_->GetLastOrderBalloon().GetString(), "10:01:05 2330 已成交");
            // The click stops the flash and shows the connection's state again;
            // no menu opens.
            trade->OnTrayNotification(WM_LBUTTONUP);
            win32ui::PumpPendingMessages();
            EXPECT_FALSE(trade->IsAnimating());
            EXPECT_EQ(trade->GetIconID(), 7022u);
            EXPECT_EQ(mgr_->menuRequests, 0);
        }
    }
    mgr_->SetMiniMode(0);
    EXPECT_FALSE(mgr_->IsActWarningWanted(nullptr));
    struct Icon {
        int state;
        UINT icon;
    } icons[] = {{0, 7020}, {1, 7021}, {2, 7022}, {5, 7022}};
    for (const Icon& i : icons) EXPECT_EQ(CFrameMgr::TradeTrayIconOf(i.state), i.icon) << i.state;
}

// The service's two-digit fill-report options reach the user settings and
// the registry; a text of another length changes nothing.
TEST_F(Tray, ServiceFillReportOptions) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    if (!app->m_pszRegistryKey) app->SetRegistryKey("Velmora\\TrayTest");
    const auto stored = [](const char* name) -> long {
        CQvcRegMgr reg(KEY_READ);
        DWORD v = 0;
        return reg.GetProfileDword("Settings", name, &v) ? static_cast<long>(v) : -1;
    };
    struct Case {
        const char* text;
        BOOL taken;
        int autoOption, sound;
    } cases[] = {
        {"35", TRUE, 3, 5},
        {"1x", TRUE, 1, 5},    // a character that is no digit leaves its option
        {"702", FALSE, 1, 5},  // three characters: nothing
        {"", FALSE, 1, 5},
        {"08", TRUE, 0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr_->SetActReportOptions(c.text), c.taken) << c.text;
        EXPECT_EQ(settings->GetActReportAuto(), c.autoOption) << c.text;
        EXPECT_EQ(settings->GetActReportSound(), c.sound) << c.text;
        EXPECT_EQ(stored("ActReportAuto"), c.autoOption) << c.text;
        EXPECT_EQ(stored("ActReportSound"), c.sound) << c.text;
    }
    // A password the service changed replaces the one in memory; an empty
    // one is ignored.
    settings->Password("old-secret");
    EXPECT_FALSE(mgr_->ChangeSessionPassword(""));
    EXPECT_STREQ(settings->Password().GetString(), "old-secret");
    EXPECT_TRUE(mgr_->ChangeSessionPassword("new-secret"));
    EXPECT_STREQ(settings->Password().GetString(), "new-secret");
    settings->ClearPassword();
}

TEST(SessionEnd, PastTheEndTimeOfTheLogin) {
    struct {
        const char* end;
        int date, time;
        BOOL ended;
    } cases[] = {
        {"20261219-133000", 20261219, 133001, TRUE},
        {"20261219-133000", 20261219, 133000, FALSE},   // the end time itself is not past it
        {"20261219-133000", 20261219, 92959, FALSE},    // hours below 10 keep their zero
        {"20261219-133000", 20261220, 10, TRUE},
        {"20991231-235959", 20261219, 133001, FALSE},   // far in the future
        {"", 20261219, 133001, FALSE},                  // no end time
        {"20261219-133000", 0, 0, FALSE},               // no server time yet
    };
    for (const auto& c : cases) EXPECT_EQ(IsSessionEnded(c.end, c.date, c.time), c.ended) << c.end << " " << c.time;
}

// The watchdog's reports at the quote service's timer events: a stall of two
// seconds or more once, and every 300 events the count of late or missing
// ticks.
TEST(FrameWatchdog, StallsAndCountsAreReported) {
    FrameWatchdog dog;
    dog.Tick(1000);
    EXPECT_EQ(dog.lastInterval, 0u);   // the first tick measures nothing
    dog.Tick(3500);                    // 2.5 s late
    EXPECT_EQ(dog.busyTicks, 1u);
    std::vector<CString> lines = dog.Event();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_STREQ(lines[0].GetString(), "TimerShift equal 2500 s (record when more than 2 seconds)");
    EXPECT_TRUE(dog.Event().empty()) << "the stall is told once";

    struct Case {
        UINT ticks, busy;
        bool counted;
    } cases[] = {
        {100, 0, false},    // an idle thread at 200 ms: nothing to say
        {100, 30, false},   // 30 % late is not more than 30 %
        {100, 31, true},
        {99, 0, true},      // too few ticks came
        {0, 0, true},
    };
    for (const Case& c : cases) {
        FrameWatchdog d;
        d.events = FrameWatchdog::kEventsPerCount - 1;
        d.ticks = c.ticks;
        d.busyTicks = c.busy;
        EXPECT_TRUE(d.Event().empty()) << "event 299";
        lines = d.Event();
        EXPECT_EQ(lines.size(), c.counted ? 1u : 0u) << c.ticks << " " << c.busy;
        if (c.counted && !lines.empty()) {
            CString want;
            want.Format("TimerShift WM_TIMER count : %u , WM_TIMER busy count : %u", c.ticks, c.busy);
            EXPECT_STREQ(lines[0].GetString(), want.GetString());
        }
        EXPECT_EQ(d.ticks, 0u);
        EXPECT_EQ(d.busyTicks, 0u);
        EXPECT_EQ(d.events, 1u);
    }
}

class CountingAlertData : public ITarvelSymbolAlertData {
public:
    int resets = 0;
    CQvAlertMgr* GetAlertMgr() override { return nullptr; }
    void Reset() override { ++resets; }
};

// Three-minute ticks through a morning: the alerts are reset once between
// 07:00:00 and 07:09:59, the mark is cleared from 07:10:00 on, and a missing
// alert data object leaves the mark clear so that the next tick tries again.
TEST(DailyAlertReset, OnceEachMorning) {
    CountingAlertData data;
    struct Step {
        int time;
        bool withData;
        int resets, done;
    } steps[] = {
        {65900, true, 0, 0},  {70000, false, 0, 0}, {70300, true, 1, 1}, {70600, true, 1, 1},
        {70900, true, 1, 1},  {71000, true, 1, 0},  {71300, true, 1, 0}, {72000, true, 1, 0},
        {70100, true, 2, 1},  // the next morning
    };
    int done = 0;
    for (const Step& s : steps) {
        RunDailyAlertReset(s.time, s.withData ? &data : nullptr, done);
        EXPECT_EQ(data.resets, s.resets) << s.time;
        EXPECT_EQ(done, s.done) << s.time;
    }
}

// Timer 1's minute counter comes round every sixty ticks; setting the system
// clock starts it again.
TEST_F(Tray, MinuteCounterAndTimeChange) {
    for (int i = 0; i < 61; ++i) mgr_->OnMinuteTimer();
    EXPECT_EQ(mgr_->GetMinuteCounter(), 1);
    mgr_->OnMinuteTimer();
    mgr_->SendMessage(WM_TIMECHANGE);
    EXPECT_EQ(mgr_->GetMinuteCounter(), 0);
}

// Setting the system clock makes every trading service's worker check its
// trade dates again.
TEST_F(Tray, TheTimeChangeWakesTheTradeDateCheckOfEveryService) {
    struct Services : CMgrVT2 {
        CTradeSvcQvc2* Add(const char* id) {
            m_services.push_back(std::make_unique<CTradeSvcQvc2>(id, id));
            return m_services.back().get();
        }
    } trade;
    CMgrVT2* const before = GetMgrVT2();
    SetMgrVT2(&trade);
    std::vector<std::shared_ptr<CTradeSvcQvc2::Worker>> workers;
    for (const char* id : {"tsa", "tsb"}) {
        CTradeSvcQvc2* svc = trade.Add(id);
        ASSERT_TRUE(svc->StartThread());
        workers.push_back(svc->GetWorker());
    }
    auto until = [](auto done) {
        for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    // Each worker's first pass asks for the dates it has none of.
    for (auto& w : workers) ASSERT_TRUE(until([&] { return w->tdatePasses.load() >= 1; }));
    std::vector<int> passes;
    for (auto& w : workers) passes.push_back(w->tdatePasses.load());
    mgr_->SendMessage(WM_TIMECHANGE);
    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_TRUE(until([&] { return workers[i]->tdatePasses.load() > passes[i]; })) << i;
    SetMgrVT2(before);
}

} // namespace

namespace {

// A tray menu of `items` (0 a separator) and a trade menu with one
// sub-menu per name.
std::vector<std::string> MergedTexts(const std::vector<UINT>& items, const std::vector<const char*>& services,
                                     int* moved) {
    CMenu tray, trade;
    tray.CreatePopupMenu();
    trade.CreatePopupMenu();
    for (UINT id : items) tray.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? std::to_string(id).c_str() : "");
    for (const char* name : services) {
        CMenu sub;
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, 1950, "in");
        trade.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), name);
    }
    *moved = CFrameMgr::MergeTradeMenu(tray, trade);
    std::vector<std::string> texts;
    for (int i = 0; i < tray.GetMenuItemCount(); ++i) {
        CString text;
        tray.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        texts.push_back(tray.GetSubMenu(i) ? "[" + std::string(text.GetString()) + "]" : std::string(text.GetString()));
    }
    EXPECT_EQ(trade.GetMenuItemCount(), 0);
    return texts;
}

TEST(TrayMenu, TradeServicesTakeThePlaceHoldersPlace) {
    struct Case {
        std::vector<UINT> items;
        std::vector<const char*> services;
        std::vector<std::string> expected;
    } cases[] = {
        {{1940, 1943, 1941}, {"A", "B"}, {"1940", "[A]", "[B]", "1941"}},
        {{1940, 1941}, {"A"}, {"1940", "1941", "[A]"}},   // no place holder: at the end
        {{1943, 1942}, {}, {"1942"}},                      // the place holder always goes
    };
    for (const Case& c : cases) {
        int moved = -1;
        EXPECT_EQ(MergedTexts(c.items, c.services, &moved), c.expected);
        EXPECT_EQ(moved, static_cast<int>(c.services.size()));
    }
}

TEST_F(Tray, TradingServiceCommandsNeedTheService) {
    // Without the trade connection's service nothing is offered or done.
    struct RecordingCmdUI : CCmdUI {
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    for (UINT id : {1950u, 1974u, 1975u, 1999u}) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        mgr_->OnUpdateServiceLoginCommand(&ui);
        EXPECT_EQ(ui.enabled, 0) << id;
        mgr_->SendMessage(WM_COMMAND, id, 0);
    }
}

} // namespace

namespace {

TEST_F(Tray, IconRectangleFallsBackToTheScreensCorner) {
    // The offscreen platform has no notification area to ask.
    CRect rect(1, 2, 3, 4);
    EXPECT_FALSE(mgr_->GetTrayIconRect(rect));
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(rect, CRect(cx - 40, cy - 20, cx, cy));
    RECT untouched{5, 6, 7, 8};
    EXPECT_FALSE(tray_->GetIconRect(&untouched));
    EXPECT_EQ(untouched.left, 5);
}

} // namespace
