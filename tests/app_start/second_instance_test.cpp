// A second process hands its command line to the running frame manager: a
// shell command arrives as copied data, waits for the login when nobody is
// logged in, and a start without arguments asks for another main frame.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/shellcmd.h"
#include "qvs/qvsapi.h"
#include "win32/ipc.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The frame manager's window alone (no managers behind it), which also
// records the new-window requests it gets.
class CRecordingFrameMgr : public CFrameMgr {
public:
    int newFrameRequests = 0;
    LRESULT OnNewFrameRequest(WPARAM, LPARAM) {
        ++newFrameRequests;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingFrameMgr, CFrameMgr)
    ON_MESSAGE(WM_FRAMEMGR_NEWMAINFRAME, OnNewFrameRequest)
END_MESSAGE_MAP()

// A runtime folder of the test's own, so that no other test's frame manager
// can answer.
class RuntimeFolder {
public:
    explicit RuntimeFolder(const std::filesystem::path& path) : path_(path) {
        std::filesystem::create_directories(path_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
        if (const char* prev = std::getenv("XDG_RUNTIME_DIR")) previous_ = prev, hadPrevious_ = true;
        setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
    }
    ~RuntimeFolder() {
        if (hadPrevious_)
            setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    std::filesystem::path path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

class SecondInstance : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ClearPendingShellCmd();
        ASSERT_TRUE(win32::ipc::ShareWindows());
    }
    void TearDown() override {
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
        win32::ipc::StopSharingWindows();
        ClearPendingShellCmd();
    }
    void CreateFrameMgr() {
        mgr_ = new CRecordingFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        char cls[256] = {};
        ::GetClassName(mgr_->m_hWnd, cls, sizeof cls);
        EXPECT_STREQ(cls, GetFrameMgrClassName());
        EXPECT_FALSE(mgr_->IsWindowVisible());
    }
    // Runs the peer while this thread answers the frame manager's messages;
    // with `home` the peer runs on that user data folder.
    int RunPeer(std::vector<std::string> args, const std::string& home = std::string()) {
        args.insert(args.begin(), APP_START_PEER_PATH);
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (!home.empty()) setenv("SORVIK_HOME", home.c_str(), 1);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        const bool ended =
            win32ui::PumpMessagesUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 20000);
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        win32ui::PumpPendingMessages();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    sorvik::test::TempHome home_;
    RuntimeFolder runtime_{home_.path() / "run"};
    CRecordingFrameMgr* mgr_ = nullptr;
};

TEST_F(SecondInstance, NoRunningInstanceIsReported) {
    EXPECT_EQ(RunPeer({"forward", "x", "tick", "2330.TW"}), 3);
    EXPECT_EQ(RunPeer({"new"}), 3);
}

// One instance per user data folder: a start on another folder reaches
// nothing, whatever it asks; the same folder through a link is the same one.
TEST_F(SecondInstance, OnlyTheCopyOnTheSameUserFolderIsReached) {
    CreateFrameMgr();
    char title[256] = {};
    ::GetWindowText(mgr_->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, GetInstanceKey());
    const std::filesystem::path other = home_.path() / "other";
    const std::filesystem::path link = home_.path() / "link";
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(home_.path(), link);
    struct Case {
        std::string home;
        int exitCode;
    };
    for (const Case& c : {Case{other.string(), 3}, Case{link.string(), 0}}) {
        EXPECT_EQ(RunPeer({"forward", "x", "tick", "2330.TW"}, c.home), c.exitCode) << c.home;
        EXPECT_EQ(RunPeer({"new"}, c.home), c.exitCode) << c.home;
    }
    EXPECT_EQ(mgr_->newFrameRequests, 1);
    EXPECT_EQ(GetPendingShellCmd()->m_nCommand, 9);
}

TEST_F(SecondInstance, StartWithoutArgumentsAsksForAnotherMainFrame) {
    CreateFrameMgr();
    ASSERT_EQ(RunPeer({"new"}), 0);
    EXPECT_EQ(mgr_->newFrameRequests, 1);
    EXPECT_EQ(GetPendingShellCmd()->m_nAction, 0);
}

struct ForwardCase {
    std::vector<std::string> args;
    int command;  // 0: nothing pending afterwards
    const char* symbol;
};

class SecondInstanceForward : public SecondInstance, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(SecondInstanceForward, ShellCommandWaitsForTheLogin) {
    CreateFrameMgr();
    std::vector<std::string> args = {"forward"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    ASSERT_EQ(RunPeer(args), 0);
    const CShellCmd* pending = GetPendingShellCmd();
    EXPECT_EQ(pending->m_nCommand, GetParam().command);
    EXPECT_EQ(pending->m_nAction, GetParam().command ? 1 : 0);
    EXPECT_STREQ(pending->GetSymbol(), GetParam().symbol);
    EXPECT_EQ(mgr_->newFrameRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondInstanceForward,
                         ::testing::Values(ForwardCase{{"x", "tick", "2330.TW"}, 9, "2330.TW"},
                                           ForwardCase{{"x", "K", "2317.TW", "more"}, 10, "2317.TW"},
                                           ForwardCase{{"x", "quote", "2330.TW"}, 0, ""},
                                           ForwardCase{{"x", "tick"}, 0, ""},
                                           // Bytes of the other edition's code page cross untouched.
                                           ForwardCase{{"x", "industry", "\xA5\x78\xBF\x6E"}, 12, "\xA5\x78\xBF\x6E"}));

TEST_F(SecondInstance, LaterCommandReplacesThePendingOneWhichRunsAtTheLogin) {
    CreateFrameMgr();
    ASSERT_EQ(RunPeer({"forward", "x", "tick", "2330.TW"}), 0);
    ASSERT_EQ(RunPeer({"forward", "x", "k", "2317.TW"}), 0);
    EXPECT_EQ(GetPendingShellCmd()->m_nCommand, 10);
    EXPECT_STREQ(GetPendingShellCmd()->GetSymbol(), "2317.TW");

    // The session's login result, as the stock manager relays it: a refused
    // login keeps the command, a completed one takes it.
    for (const int32_t result : {QVS_RESULT_BAD_PASSWORD, QVS_RESULT_OK}) {
        unsigned char block[512] = {};
        std::memcpy(block, &result, sizeof result);
        mgr_->SendMessage(WM_QVS_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(block));
        EXPECT_EQ(GetPendingShellCmd()->m_nAction, result == QVS_RESULT_OK ? 0 : 1) << result;
    }
}

// Copied data sent straight to the window, as another program would.
TEST_F(SecondInstance, CopiedDataIsReadAsExactlyItsLength) {
    CreateFrameMgr();
    const char bytes[] = "ShellCmd:x,tick,2330.TW,IGNORED";
    COPYDATASTRUCT cds{0, 24, const_cast<char*>(bytes)};  // up to and with the comma after the symbol
    mgr_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(GetPendingShellCmd()->m_nCommand, 9);
    EXPECT_STREQ(GetPendingShellCmd()->GetSymbol(), "2330.TW");

    // "ShellCmd:" alone and text without the prefix leave nothing pending.
    ClearPendingShellCmd();
    for (const char* text : {"ShellCmd:", "shellcmd:x,tick,2330.TW,", "2330.TW"}) {
        COPYDATASTRUCT other{0, static_cast<DWORD>(std::strlen(text)), const_cast<char*>(text)};
        mgr_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other));
        win32ui::PumpPendingMessages();
        EXPECT_EQ(GetPendingShellCmd()->m_nAction, 0) << text;
    }
}

TEST(PendingShellCmd, RunOnLoginDroppedOnLogout) {
    CShellCmd cmd;
    ASSERT_TRUE(ParseShellCmd("x,tick,2330.TW,", cmd));
    for (int state : {FRAMEMGR_LOGGED_IN, FRAMEMGR_LOGGED_OUT}) {
        SetPendingShellCmd(cmd);
        RunPendingShellCmd(nullptr, 1);  // neither logged in nor out: kept
        EXPECT_EQ(GetPendingShellCmd()->m_nAction, 1);
        RunPendingShellCmd(nullptr, state);
        EXPECT_EQ(GetPendingShellCmd()->m_nAction, 0) << state;
    }
}

} // namespace
