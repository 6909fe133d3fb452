// The start-up order, its failures and the second instance.
#include "app_fixture.h"

#include "app/framemgr/appregconfig.h"
#include "common/frame/monitorlist.h"
#include "info/tempfilestore.h"
#include "qvcommon/qvcommon.h"
#include "qvtrademsg/vtmsg.h"
#include "win32/process.h"
#include "win32/wndtest.h"
#include "scoped_responder.h"

using namespace apptest;

namespace {

// Drives the application object of the fixture through InitInstance and ExitInstance and compares
// the step names it records in app_->steps with literal lists. SetUp gives each test an
// application id of its own and an empty argument list, and a message-box responder collects the
// box texts in boxes_. The parameterised tests name a failing step in app_->failAt before the
// start and expect the order up to that step, followed by the clean-up steps. Tests that start
// more than once call Reset before each further start.
class StartupTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        win32ui::EnsureTestApplication();
        // The fresh id makes the start count as a first instance. With an id whose mutex is still
        // held, InitInstance would only hand over its arguments and return FALSE.
        app_->SetVersionModule(WriteVersionFile(UniqueAppId("START"), "1.0.0.1", "L").c_str());
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return box.defaultAnswer;
        });
        SetArgs({});
    }
    // Undoes SetUp in reverse. The responder goes first because its lambda holds this and writes
    // to boxes_; the base class comes last because app_ is still needed here.
    void TearDown() override {
        responder_.Restore();
        app_->SetVersionModule("");
        AppTest::TearDown();
    }
    void SetArgs(std::vector<const char*> args) {
        // The program name takes the place of argv[0], so a test lists the real arguments only:
        // {"x", "tick"} gives an argument count of 3.
        args.insert(args.begin(), "sorvikhld");
        win32::SetCommandLine(static_cast<int>(args.size()), args.data());
    }
    // Runs InitInstance, then ExitInstance as the framework does.
    BOOL Start() {
        BOOL ok = app_->InitInstance();
        // ExitInstance runs even after a failed InitInstance, so the recorded steps of a failed
        // start end with those of the exit.
        app_->ExitInstance();
        return ok;
    }

    std::vector<std::string> boxes_;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
};

// Steps of one good start together with its exit. The part after a colon is a value handed to the
// step and can change with the settings: the qv.ini written further down turns FrameMgrInit:0 into
// FrameMgrInit:4.
const std::vector<std::string> kFullOrder = {
    "CreateFrameMgr",    "ProcessSetupCommands", "CheckComponent", "QvcInitPre",       "DoInitApp",
    "FrameMgrInit:0",    "QvcInitPos",           "SetupReportConfig", "SetLastMonitor:0", "CreateMainFrames",
    "HandleLaunchCommand", "StopSplash",         "RunPendingInstaller"};

// The named step is included, since a failing step is recorded too: UpTo("CheckComponent") gives
// the first three names. A name that is not in the list gives the whole order.
std::vector<std::string> UpTo(const std::string& last) {
    std::vector<std::string> out;
    for (const auto& s : kFullOrder) {
        out.push_back(s);
        if (s == last) break;
    }
    return out;
}

struct FailCase {
    const char* name;
    const char* step;
    std::vector<std::string> after;   // steps run after the failing one (exit included)
    size_t boxes;
};

// Failures from CheckComponent to FrameMgrInit:0 also undo the frame manager; from QvcInitPos on,
// only the two exit steps are expected. DoInitApp and FrameMgrInit:0 show StopSplash twice, once
// before the undoing and once from the exit.
const FailCase kFails[] = {
    {"SetupCommand", "ProcessSetupCommands", {"StopSplash", "RunPendingInstaller"}, 0},
    {"XmlComponent", "CheckComponent", {"QvcTerm", "DeleteFrameMgr", "StopSplash", "RunPendingInstaller"}, 0},
    {"InitPre", "QvcInitPre", {"QvcTerm", "DeleteFrameMgr", "StopSplash", "RunPendingInstaller"}, 0},
    {"DoInitApp", "DoInitApp", {"StopSplash", "QvcTerm", "DeleteFrameMgr", "StopSplash", "RunPendingInstaller"}, 1},
    {"FrameMgr", "FrameMgrInit:0",
     {"StopSplash", "QvcTerm", "DeleteFrameMgr", "StopSplash", "RunPendingInstaller"}, 1},
    {"InitPos", "QvcInitPos", {"StopSplash", "RunPendingInstaller"}, 0},
    {"MainFrames", "CreateMainFrames", {"StopSplash", "RunPendingInstaller"}, 0},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from StartupTest.
class StartupFailTest : public StartupTest, public ::testing::WithParamInterface<FailCase> {};

} // namespace

TEST_F(StartupTest, StepsRunInOrderAndTheProgramRuns) {
    EXPECT_EQ(app_->GetReportFrameSettings(), nullptr);
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(app_->GetSalesMenu(), nullptr);
    EXPECT_EQ(app_->GetSalesMenu()->nKind, 2);
    EXPECT_NE(app_->GetReportFrameSettings(), nullptr) << "made as the last step of the start-up";
    app_->ExitInstance();
    EXPECT_EQ(app_->GetSalesMenu(), nullptr);
    EXPECT_EQ(app_->GetReportFrameSettings(), nullptr);
    EXPECT_EQ(app_->steps, kFullOrder);
    EXPECT_TRUE(boxes_.empty());
    // Exit recorded the priority class in the per-application key.
    EXPECT_EQ(GetAppRegConfig().LoadInt("Setting", "ProcessPriority", 0), static_cast<int>(HIGH_PRIORITY_CLASS));
}

TEST_P(StartupFailTest, FailingStepEndsTheStartUp) {
    const FailCase& c = GetParam();
    // Must equal the recorded step name, the part after the colon included, and must be set before
    // Start.
    app_->failAt = c.step;
    EXPECT_FALSE(Start());
    std::vector<std::string> expected = UpTo(c.step);
    // For InitPre, UpTo gives four names and the case adds four more, so eight steps are expected.
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(app_->steps, expected);
    EXPECT_EQ(boxes_.size(), c.boxes);
    if (std::string(c.step) == "FrameMgrInit:0") {
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(qvGetErrCode(), 35001);
    }
}

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores. That is why the cases carry a name beside the step, which may hold a colon.
INSTANTIATE_TEST_SUITE_P(Steps, StartupFailTest, ::testing::ValuesIn(kFails),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TemporaryFileStoreIsEmptiedAtEachStart) {
    ASSERT_TRUE(app_->InitInstance());
    app_->ExitInstance();
    SaveTempFileToSQLite& store = SaveTempFileToSQLite::GetInstance();
    EXPECT_NE(store.DatabasePath().find("/Config/QvTempFileSQLiteTW.db"), std::string::npos) << store.DatabasePath();
    // The entry goes in after the first run has ended, so it is the second run that has to remove
    // it.
    ASSERT_TRUE(store.InsertFile("page", "kept for this run only"));
    ASSERT_TRUE(store.DatabaseExists());
    // The next start (another copy's identity, so that it is a first instance).
    app_->SetVersionModule(WriteVersionFile(UniqueAppId("AGAIN"), "1.0.0.1", "L").c_str());
    app_->Reset();
    ASSERT_TRUE(app_->InitInstance());
    app_->ExitInstance();
    EXPECT_FALSE(store.DatabaseExists());
    std::string bytes;
    EXPECT_FALSE(store.LoadFile("page", bytes));
    store.RemoveDatabase();
}

TEST_F(StartupTest, SettingsOfQvIniReachTheSteps) {
    // Written before InitInstance, which reads it. The blanks around the server name are there to
    // be trimmed.
    WriteFile(InstallDir() / "qv.ini",
              "[App]\nAddAP=9\nQuentaHtmlServer= quenta.test \nExecOrder=3\nShowSplash=0\n");
    // Cleared first, so that the 3 found later can only come from the file.
    VTSetExecOrderType(0);
    ASSERT_TRUE(app_->InitInstance());
    EXPECT_NE(std::find(app_->steps.begin(), app_->steps.end(), "FrameMgrInit:4"), app_->steps.end());
    EXPECT_EQ(VTGetExecOrderType(), 3) << "handed to the trade-message library";
    EXPECT_EQ(app_->splashAtInitPre, 0) << "the managers' first pass shows no splash";
    EXPECT_EQ(std::string(app_->GetQuentaHtmlServer()), "quenta.test");
    app_->ExitInstance();
}

// The main frames are placed by the monitor list, which the start-up fills.
TEST_F(StartupTest, StartUpFillsTheMonitorList) {
    CMonitorList& monitors = CMonitorList::Instance();
    ASSERT_TRUE(app_->InitInstance());
    EXPECT_EQ(monitors.GetMonitorCount(), GetSystemMetrics(SM_CMONITORS));
    RECT work{};
    EXPECT_TRUE(monitors.GetMonitorWorkRect(0, work));
    EXPECT_GT(work.right - work.left, 0);
    app_->ExitInstance();
}

TEST_F(StartupTest, FirstInstanceKeepsItsArgumentsAsPendingCommand) {
    // Each argument is followed by a comma, the last one too, and the program name is left out.
    SetArgs({"x", "tick", "2330.TW"});
    EXPECT_TRUE(Start());
    ASSERT_FALSE(app_->steps.empty());
    EXPECT_EQ(app_->steps.front(), "PendingShellCmd:x,tick,2330.TW,");
    EXPECT_EQ(std::string(app_->GetJoinedArguments()), "x,tick,2330.TW,");
}

TEST_F(StartupTest, SecondInstanceHandsOverAndEnds) {
    // The first instance keeps its mutex open while it runs.
    ASSERT_TRUE(app_->InitInstance());
    struct Case {
        std::vector<const char*> args;
        const char* expected;
    };
    for (const Case& c : {Case{{}, "NotifyRunningInstance:"},
                          Case{{"x", "tick", "2330.TW"}, "NotifyRunningInstance:x,tick,2330.TW,"}}) {
        SetArgs(c.args);
        // The same object plays the second instance. Its id is unchanged, so it meets the mutex of
        // the first start, and Reset clears the steps so that the hand-over is the only one left
        // to compare.
        app_->Reset();
        EXPECT_FALSE(app_->InitInstance());
        EXPECT_EQ(app_->steps, std::vector<std::string>{c.expected});
    }
    app_->ExitInstance();
}

// The launch value on the command line carries the customer's login token:
// the start-up log shows the arguments without it.
TEST_F(StartupTest, LaunchValueNeverReachesTheLog) {
    WriteFile(InstallDir() / "qv.ini", "[App]\nLogEncrypt=0\n");   // a log to read
    SetArgs({"/launchVask", "a=U1&c=TOKEN4711"});
    EXPECT_TRUE(Start());
    bool logged = false;
    bool sawArguments = false;
    std::error_code ec;
    // Searches every regular file below the test home, so the test need not know where the log
    // lies. With the error code given, a directory that can't be opened yields an empty walk
    // instead of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path(), ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = ReadFile(entry.path());
        logged = logged || text.find("TOKEN4711") != std::string::npos;
        sawArguments = sawArguments || text.find("argv[1] : /launchVask") != std::string::npos;
    }
    // Without this check the next one would also pass when no log had been written at all.
    EXPECT_TRUE(sawArguments) << "the arguments are logged";
    EXPECT_FALSE(logged);
}
