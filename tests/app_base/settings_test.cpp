// qv.ini: defaults, junk, clamping.
#include "app_fixture.h"

#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"

#include <filesystem>

using namespace apptest;

namespace {

// One setting to check. The pointer to member lets a single test body read any int field of the
// settings.
struct IniCase {
    const char* name;
    const char* ini;   // nullptr: no file
    int CStartupSettings::*field;
    int expected;
};

// A value counts only if the whole text is a number that fits: 50ms gives the default 200, not 50,
// and 99999999999 gives 30, while spaces around -5 do no harm. A key in another section is
// ignored. AddAP is the exception to falling back: out-of-range numbers are pulled to the nearest
// limit, 9 to 4 and -2 to 0.
const IniCase kIni[] = {
    {"NoFileLogLevel", nullptr, &CStartupSettings::nLogLevel, 255},
    {"NoFileEncrypt", nullptr, &CStartupSettings::nLogEncrypt, 1},
    {"NoFileSplash", nullptr, &CStartupSettings::nShowSplash, 1},
    {"NoFileWatchdog", nullptr, &CStartupSettings::nSystemTimeInterval, 200},
    {"NoFileEchoPeriod", nullptr, &CStartupSettings::nEchoPeriod, 100},
    {"NoFileQuoteApi", nullptr, &CStartupSettings::nQuoteAPIEnable, -1},
    {"Value", "[App]\nLogLevel=73\n", &CStartupSettings::nLogLevel, 73},
    {"Negative", "[App]\nRTVersion= -5 \n", &CStartupSettings::nRTVersion, -5},
    {"JunkText", "[App]\nLogLevel=abc\n", &CStartupSettings::nLogLevel, 255},
    {"JunkTail", "[App]\nSystemTimeInterval=50ms\n", &CStartupSettings::nSystemTimeInterval, 200},
    {"Empty", "[App]\nCheckSanity=\n", &CStartupSettings::nCheckSanity, 1},
    {"TooLarge", "[App]\nLogPeriod=99999999999\n", &CStartupSettings::nLogPeriod, 30},
    {"WrongSection", "[RT]\nLogLevel=1\n", &CStartupSettings::nLogLevel, 255},
    {"GarbageFile", "\x01\x02zz\n[[[\n==\n", &CStartupSettings::nConnMsg, 1},
    {"AddAPAbove", "[App]\nAddAP=9\n", &CStartupSettings::nAddAP, 4},
    {"AddAPBelow", "[App]\nAddAP=-2\n", &CStartupSettings::nAddAP, 0},
    {"RTSection", "[RT]\nEcho=0\n", &CStartupSettings::nEcho, 0},
    {"UserSection", "[User]\nUserLevel=3\n", &CStartupSettings::nUserLevel, 3},
};

class IniTest : public AppTest, public ::testing::WithParamInterface<IniCase> {};

} // namespace

TEST_P(IniTest, ValueOrDefault) {
    const IniCase& c = GetParam();
    // Rows without a text write no file at all, which is a different case from an empty or
    // unreadable one.
    if (c.ini) WriteFile(InstallDir() / "qv.ini", c.ini);
    CStartupSettings s;
    s.ReadAll(CSorvikApp::GetQvIniPath());
    EXPECT_EQ(s.*c.field, c.expected);
}

INSTANTIATE_TEST_SUITE_P(QvIni, IniTest, ::testing::ValuesIn(kIni),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, IniTextsAreCutAndTrimmed) {
    WriteFile(InstallDir() / "qv.ini",
              "[RT]\nMonitor=TSE.TW   \nQuoteAPIExch=" + std::string(300, 'x') + "\n");
    CStartupSettings s;
    s.ReadAll(CSorvikApp::GetQvIniPath());
    EXPECT_EQ(std::string(s.strMonitor), "TSE.TW");
    EXPECT_EQ(s.strQuoteAPIExch.GetLength(), 259);
}

TEST_F(AppTest, QuoteApiSwitchIsReadAtEachCall) {
    // With no file the switch counts as on. The second call must see the file written in between,
    // so the answer may not be cached.
    EXPECT_EQ(app_->IsQuoteApiOn(), 1);
    WriteFile(InstallDir() / "qv.ini", "[RT]\nQuoteAPI=0\n");
    EXPECT_EQ(app_->IsQuoteApiOn(), 0);
}

namespace {

// Returns the text of the first file named QV*.log, or an empty string if there is none. The
// length test keeps size() - 4 from wrapping around on short names.
std::string ProgramLogText(const std::filesystem::path& home) {
    for (const auto& e : std::filesystem::directory_iterator(home / "Log")) {
        std::string name = e.path().filename().string();
        if (name.rfind("QV", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".log") {
            std::string text;
            qvlog::ReadAllText(e.path().string(), text);
            return text;
        }
    }
    return "";
}

} // namespace

TEST_F(AppTest, LoggingFollowsQvIni) {
    app_->SetupLogging();
    EXPECT_EQ(QVLogGetLevelMask(), 255u) << "no qv.ini: every level but the debug one";
    // Logging is shut down before it is set up again, so the second set-up starts afresh with the
    // new file's values.
    QVLogFini();

    // Encryption is on by default; it is switched off here because the checks below search the log
    // for plain text.
    WriteFile(InstallDir() / "qv.ini", "[App]\nLogLevel=127\nLogEncrypt=0\n");
    app_->SetupLogging();
    EXPECT_EQ(QVLogGetLevelMask(), 127u);
    app_->LogSystemInfo();
    // The log is closed before it is read, so that the lines just written are in the file.
    QVLogFini();
    std::string log = ProgramLogText(home_.path());
    EXPECT_NE(log.find("Total Physical Mem: "), std::string::npos) << log;
    EXPECT_NE(log.find("Monitor Count: "), std::string::npos);
    EXPECT_NE(log.find("MACAddr & IP Info: "), std::string::npos) << "one line per entry of the adapter list";
    // An empty log would pass this check as well; the three searches above make sure there is text
    // to look in.
    EXPECT_EQ(log.find("CPU: "), std::string::npos) << "no processor key in the registry: no line";
}
