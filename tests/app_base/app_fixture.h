#pragma once
// A fresh home folder with the program folder inside it, and an application
// object whose identity comes from a version file of its own (a unique
// application id per test, so that tests running side by side never share a
// single-instance mutex or registry key).
#include "app/startup/sorvikapp.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <vector>

namespace apptest {

// The test program's one application object: the start-up steps of other
// parts are recorded, and one of them can be made to fail.
class TestApp : public CSorvikApp {
public:
    std::vector<std::string> steps;
    std::string failAt;   // name of the step that fails
    int splashAtInitPre = -1;  // the ShowSplash setting as the managers' first pass saw it
    void Reset() {
        steps.clear();
        failAt.clear();
    }

protected:
    BOOL Record(const std::string& name) {
        steps.push_back(name);
        return name == failAt ? FALSE : TRUE;
    }
    BOOL StepNotifyRunningInstance(const CString& joined) override {
        return Record("NotifyRunningInstance:" + std::string(joined));
    }
    void StepSetPendingShellCmd(const CString& joined) override { Record("PendingShellCmd:" + std::string(joined)); }
    void StepCreateFrameMgr() override { Record("CreateFrameMgr"); }
    BOOL StepProcessSetupCommands() override { return !Record("ProcessSetupCommands"); }
    BOOL StepCheckComponent() override { return Record("CheckComponent") && CSorvikApp::StepCheckComponent(); }
    BOOL StepQvcInitPre() override {
        splashAtInitPre = GetSettings().nShowSplash;
        return Record("QvcInitPre");
    }
    BOOL StepDoInitApp() override { return Record("DoInitApp") && DoInitApp(); }
    BOOL StepFrameMgrInit(int nAddAP) override { return Record("FrameMgrInit:" + std::to_string(nAddAP)); }
    void StepStopSplash() override { Record("StopSplash"); }
    BOOL StepQvcInitPos() override { return Record("QvcInitPos"); }
    void StepSetupReportConfig() override { Record("SetupReportConfig"); }
    void StepSetLastMonitor(int n) override { Record("SetLastMonitor:" + std::to_string(n)); }
    BOOL StepCreateMainFrames() override { return Record("CreateMainFrames"); }
    BOOL StepHandleLaunchCommand() override { return !Record("HandleLaunchCommand"); }
    void StepQvcTerm() override { Record("QvcTerm"); }
    void StepDeleteFrameMgr() override { Record("DeleteFrameMgr"); }
    void StepRunPendingInstaller() override { Record("RunPendingInstaller"); }
};

// Writes `text` to `path`, making the folders.
void WriteFile(const std::filesystem::path& path, const std::string& text);
std::string ReadFile(const std::filesystem::path& path);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The home folder's copy of the program folder (the install folder).
    std::filesystem::path InstallDir() const { return home_.path() / "program"; }
    // A version file with this application id, version and language name.
    std::string WriteVersionFile(const std::string& appId, const std::string& version, const std::string& lang,
                                 const std::string& tradeLogin = "");
    // Login-service answers of the logged-in user.
    void SetUserInfo(int item, const char* text);
    void SetExtras(const std::string& elements);
    void SetExchangeLoginValue(const char* exch, int value);
    std::string UniqueAppId(const char* stem) const;

    sorvik::test::TempHome home_;
    TestApp* app_ = nullptr;
};

} // namespace apptest
