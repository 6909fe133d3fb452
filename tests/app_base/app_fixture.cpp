#include "app_fixture.h"

#include "common/base/qvcpathmgr.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "win32/process.h"

#include <fstream>
#include <sstream>

namespace apptest {

namespace {

// The one application object of the test program.
TestApp& TheApp() {
    static TestApp* app = new TestApp;
    return *app;
}

} // namespace

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void AppTest::SetUp() {
    setenv("SORVIK_PROGRAM_DIR", (home_.path() / "installed").c_str(), 1);
    std::filesystem::create_directories(home_.path() / "installed");
    app_ = &TheApp();
    app_->Reset();
    app_->SelectResourceModule(1);
    GetQvcPathMgr().SetUserSubDir("");
    QVSDefaultLogin("<Result><Data/></Result>");
}

void AppTest::TearDown() {
    QVSDefaultLogin("<Result><Data/></Result>");
    GetQvcPathMgr().SetUserSubDir("");
    unsetenv("SORVIK_PROGRAM_DIR");
}

std::string AppTest::UniqueAppId(const char* stem) const {
    return std::string(stem) + std::to_string(getpid()) + home_.path().filename().string();
}

std::string AppTest::WriteVersionFile(const std::string& appId, const std::string& version, const std::string& lang,
                                      const std::string& tradeLogin) {
    std::string xml = "<version file=\"" + version + "\" product=\"" + version +
                      "\" build=\"2026-12-01\" language=\"1028\" languageName=\"" + lang + "\">"
                      "<text n=\"1\">Sorvik</text><text n=\"2\">Sorvik HLD</text><text n=\"3\">SorvikHLD</text>"
                      "<text n=\"4\">d</text><text n=\"5\">sorvikhld</text><text n=\"6\">App Name</text>"
                      "<text n=\"7\">c</text><text n=\"8\">" + appId + "</text><text n=\"9\">qv.ini</text>"
                      "<text n=\"10\">" + tradeLogin + "</text></version>";
    std::filesystem::path path = home_.path() / (appId + "-" + version + ".ver");
    WriteFile(path, xml);
    return path.string();
}

void AppTest::SetUserInfo(int item, const char* text) { QVSSetUserInfo(item, text, ""); }

void AppTest::SetExtras(const std::string& elements) {
    QVSDefaultLogin(("<Result><Data>" + elements + "</Data></Result>").c_str());
}

void AppTest::SetExchangeLoginValue(const char* exch, int value) {
    QVSSetLoginInfo(28, std::to_string(value).c_str(), exch);
}

} // namespace apptest
