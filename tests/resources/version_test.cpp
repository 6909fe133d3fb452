// Version information of both editions and of version files.
#include "resources/strings.h"
#include "resources/version.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using sorvik::res::Edition;

// The last two rows name a module whose edition is not the selected one. Under Traditional,
// qvVersionTWCN.dll must still give the Simplified record, and under Simplified, qvVersion must
// give the Traditional one, so the name wins over the selection.
TEST(Version, EachEditionDescribesTheProgram) {
    struct Case {
        // The edition selected before opening, which is not always the edition the row expects to
        // read.
        Edition edition;
        const char* path;
        const char* language;
        const char* appName;
        // Windows language id that goes with the language name: 1028 is 0x0404 (zh-TW), 2052 is
        // 0x0804 (zh-CN).
        WORD langId;
    } cases[] = {
        {Edition::Traditional, "", "繁體中文", "索維克 行情交易系統", 1028},
        {Edition::Simplified, "", "简体中文", "索维克 行情交易系统", 2052},
        {Edition::Traditional, "C:\\Program\\qvVersionTWCN.dll", "简体中文", "索维克 行情交易系统", 2052},
        {Edition::Simplified, "qvVersion", "繁體中文", "索維克 行情交易系統", 1028},
    };
    for (const Case& c : cases) {
        // The selection is process-wide state, so it has to be set before the record is opened.
        sorvik::res::SelectEdition(c.edition);
        CFileVersion v;
        ASSERT_TRUE(v.Open(c.path)) << c.path;
        EXPECT_STREQ(v.QvLangString(), c.language);
        EXPECT_EQ(v.GetLanguage(), c.langId);
        EXPECT_STREQ(v.QvVerString(1), "1.0.0.1");
        EXPECT_STREQ(v.QvVerString(0), "1.0");
        CVerInfo info;
        ASSERT_TRUE(v.VersionInfo(info));
        EXPECT_STREQ(info[6], c.appName);
        EXPECT_STREQ(info[8], "SORVIKHLD");   // application id
        EXPECT_STREQ(info[10], "");           // not in trade-login mode
        EXPECT_FALSE(info[1].IsEmpty());
        EXPECT_FALSE(info[3].IsEmpty());
    }
    // The selection outlives this test, so it goes back to Traditional for whatever runs next in
    // the process.
    sorvik::res::SelectEdition(Edition::Traditional);
}

TEST(Version, OtherModulesAreReadFromTheirVersionFiles) {
    sorvik::test::TempHome home;
    std::string good = home.str() + "/other.ver";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. The n attribute is the index in CVerInfo, so n="8" arrives in
    // info[8].
    std::ofstream(good) << "<version file=\"2.3.4.5\" build=\"x\" languageName=\"EN\"><text n=\"8\">OTHER</text><text n=\"11\">ignored</text></version>";
    CVerInfo info;
    ASSERT_TRUE(CFileVersion::VersionInfo(good.c_str(), info));
    EXPECT_STREQ(info[8], "OTHER");
    CFileVersion v;
    ASSERT_TRUE(v.Open(good.c_str()));
    // A build attribute is appended to the full version in brackets; the short form leaves it out.
    EXPECT_STREQ(v.QvFullVerString(), "2.3.4.5 (x)");
    EXPECT_STREQ(v.QvVerString(0), "2.3");
    struct Bad {
        const char* what;
        const char* content;
    } bad[] = {{"no version", "<version/>"}, {"not XML", "<version file=\"1\""}, {"other root", "<other file=\"1\"/>"}};
    for (const Bad& b : bad) {
        std::string path = home.str() + "/bad.ver";
        std::ofstream(path) << b.content;
        // In the first round v still holds the good record. A failed Open must drop it, so IsOpen
        // turns false and the version string becomes empty.
        EXPECT_FALSE(v.Open(path.c_str())) << b.what;
        EXPECT_FALSE(v.IsOpen());
        EXPECT_STREQ(v.QvVerString(1), "");
    }
    EXPECT_FALSE(CFileVersion::VersionInfo((home.str() + "/missing.ver").c_str(), info));
}

// A module's record is the version file beside it, in either format.
TEST(Version, ModulesAreReadFromTheFileBesideThem) {
    sorvik::test::TempHome home;
    const std::string dir = home.str() + "/mods";
    // The folder name has a dot of its own. Cutting the extension must look at the last path
    // component only, or a.b/plain would be cut to a.
    std::filesystem::create_directories(dir + "/a.b");
    // The record begins with a UTF-8 byte order mark and mixes line endings, comments, an empty
    // value, an unknown key and a line without an equals sign; none of these may disturb the other
    // keys.
    std::ofstream(dir + "/qvver.ver") << "\xEF\xBB\xBF# version record\nCompany=Sorvik\r\nProduct=QuoteTerminal\nAppID=SORVIKQV\n"
                                         "; comment=x\nVersion=5.12.0.3\nLanguage=zh-TW\nTradeLogin=\nUnknown=x\nno equals sign\n";
    // The first equals sign splits key from value, so the AppID here is PLAIN=1.
    std::ofstream(dir + "/a.b/plain.ver") << "Version=7.1\nAppID=PLAIN=1\n";
    // White space before the root element must not stop the file from being taken as XML.
    std::ofstream(dir + "/xml.ver") << "\n  <version file=\"2.0.1.9\" build=\"b\"><text n=\"8\">XMLAPP</text></version>";
    struct Case {
        const char* module;
        const char* appId;
        const char* company;
        const char* full;
        const char* shortVer;
        const char* lang;
    } cases[] = {
        {"qvver.so", "SORVIKQV", "Sorvik", "5.12.0.3", "5.12", "zh-TW"},
        {"qvver.dll", "SORVIKQV", "Sorvik", "5.12.0.3", "5.12", "zh-TW"},
        {"qvver.VER", "SORVIKQV", "Sorvik", "5.12.0.3", "5.12", "zh-TW"},
        {"qvver", "SORVIKQV", "Sorvik", "5.12.0.3", "5.12", "zh-TW"},
        {"a.b/plain", "PLAIN=1", "", "7.1", "7.1", ""},
        {"a.b/plain.so", "PLAIN=1", "", "7.1", "7.1", ""},
        {"xml.so", "XMLAPP", "", "2.0.1.9 (b)", "2.0", ""},
    };
    for (const Case& c : cases) {
        std::string module = dir + "/" + c.module;
        CFileVersion v;
        ASSERT_TRUE(v.Open(module.c_str())) << c.module;
        EXPECT_STREQ(v.QvFullVerString(), c.full) << c.module;
        EXPECT_STREQ(v.QvVerString(0), c.shortVer) << c.module;
        EXPECT_STREQ(v.QvLangString(), c.lang) << c.module;
        CVerInfo info;
        ASSERT_TRUE(CFileVersion::VersionInfo(module.c_str(), info)) << c.module;
        EXPECT_STREQ(info[8], c.appId) << c.module;
        EXPECT_STREQ(info[1], c.company) << c.module;
        EXPECT_STREQ(info[10], "") << c.module;
    }
    CVerInfo info;
    ASSERT_TRUE(CFileVersion::VersionInfo((dir + "/qvver.so").c_str(), info));
    EXPECT_STREQ(info[3], "QuoteTerminal");
    EXPECT_STREQ(info[2], "");
    // info still holds the qvver record here, which is what lets the next check show that a failed
    // read clears it.
    EXPECT_FALSE(CFileVersion::VersionInfo((dir + "/none.so").c_str(), info));
    EXPECT_STREQ(info[8], "") << "a record that cannot be read leaves nothing behind";
    CFileVersion v;
    ASSERT_TRUE(v.Open((dir + "/qvver.so").c_str()));
    // The same rule for an open object: failing to open another module closes the one it had.
    EXPECT_FALSE(v.Open((dir + "/none.so").c_str()));
    EXPECT_FALSE(v.IsOpen());
    EXPECT_STREQ(v.QvLangString(), "");
}
