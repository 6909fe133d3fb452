#include "win32/encoding.h"
#include "win32/files.h"
#include "win32/profile.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(win32::ReadWholeFile(p.string(), s));
    return s;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Get(const char* section, const char* key, const char* def, const std::string& file, DWORD size = 256) {
    std::string buf(size, '\x7f');
    DWORD n = GetPrivateProfileString(section, key, def, buf.data(), size, file.c_str());
    return buf.substr(0, n);
}

// A list of zero-ended texts, as "a|b|".
std::string List(const char* buf, DWORD n) {
    std::string out(buf, n);
    for (char& c : out)
        if (c == '\0')
            c = '|';
    return out;
}

const char kQvIni[] =
    "; start-up switches\r\n"
    "[App]\r\n"
    "LogLevel = 127 \r\n"
    "Lang=1\r\n"
    "this line is garbage\r\n"
    "RTVersion=-1\r\n"
    "Title=\"  quoted  \"\r\n"
    "\r\n"
    "[RT]\r\n"
    "QuoteAPI=0\r\n"
    "Monitor=2330.TW   \r\n";

} // namespace

TEST(Profile, ReadsValuesWithWindowsRules) {
    sorvik::test::TempHome home;
    fs::path ini = home.path() / "qv.ini";
    WriteBytes(ini, kQvIni);
    const std::string f = (home.path() / "QV.INI").string();  // found without regard to case

    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    };
    const Case cases[] = {
        {"App", "LogLevel", "x", "127"},
        {"app", "LOGLEVEL", "x", "127"},
        {"App", "Title", "", "  quoted  "},
        {"RT", "Monitor", "", "2330.TW"},
        {"App", "Missing", "def  ", "def"},       // the default loses trailing blanks
        {"Nope", "LogLevel", nullptr, ""},
        {"App", "this line is garbage", "none", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.section, c.key, c.def, f), c.expected) << c.section << "/" << c.key;

    EXPECT_EQ(GetPrivateProfileInt("App", "LogLevel", 255, f.c_str()), 127u);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("App", "RTVersion", 0, f.c_str())), -1);
    EXPECT_EQ(GetPrivateProfileInt("App", "Missing", 200, f.c_str()), 200u);
    EXPECT_EQ(GetPrivateProfileInt("RT", "Monitor", 5, f.c_str()), 2330u);
    EXPECT_EQ(GetPrivateProfileInt("App", "Title", 5, f.c_str()), 0u);
    // A missing file gives the defaults.
    EXPECT_EQ(GetPrivateProfileInt("App", "LogLevel", 255, (home.str() + "/none.ini").c_str()), 255u);
}

TEST(Profile, HeaderWithoutClosingBracketIsPassedOver) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "qv.ini").string();
    WriteBytes(f, "[App]\r\nLang=1\r\n[RT\r\nPort=9\r\n[RT]\r\nQuoteAPI=0\r\n");
    EXPECT_EQ(Get("RT", "QuoteAPI", "none", f), "0");
    EXPECT_EQ(Get("RT", "Port", "none", f), "none");
    EXPECT_EQ(Get("App", "Port", "none", f), "9");
    char names[64];
    DWORD n = GetPrivateProfileSectionNames(names, sizeof names, f.c_str());
    EXPECT_EQ(List(names, n), "App|RT|");
    ASSERT_TRUE(WritePrivateProfileString("RT", "QuoteAPI", "1", f.c_str()));
    EXPECT_EQ(ReadFile(f), "[App]\r\nLang=1\r\n[RT\r\nPort=9\r\n[RT]\r\nQuoteAPI=1\r\n");
}

TEST(Profile, BufferLimitsAndLists) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "qv.ini").string();
    WriteBytes(f, kQvIni);
    // A value that does not fit: cut, and size - 1 returned.
    char buf[64];
    EXPECT_EQ(GetPrivateProfileString("RT", "Monitor", "", buf, 5, f.c_str()), 4u);
    EXPECT_STREQ(buf, "2330");

    DWORD n = GetPrivateProfileString(nullptr, nullptr, nullptr, buf, sizeof buf, f.c_str());
    EXPECT_EQ(List(buf, n + 1), "App|RT||");
    n = GetPrivateProfileString("App", nullptr, nullptr, buf, sizeof buf, f.c_str());
    EXPECT_EQ(List(buf, n + 1), "LogLevel|Lang|RTVersion|Title||");
    n = GetPrivateProfileSection("RT", buf, sizeof buf, f.c_str());
    EXPECT_EQ(List(buf, n + 1), "QuoteAPI=0|Monitor=2330.TW||");
    // A list that does not fit ends with two zeros and returns size - 2.
    n = GetPrivateProfileSectionNames(buf, 5, f.c_str());
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(List(buf, 5), "App||");
}

TEST(Profile, CutNeverSplitsACharacter) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "n.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("S", "Name", "台積電", f.c_str()));
    char buf[8];
    // "台積電" is 9 bytes in memory; 7 bytes of room hold two characters.
    EXPECT_EQ(GetPrivateProfileString("S", "Name", "", buf, 8, f.c_str()), 7u);
    EXPECT_STREQ(buf, "台積");
    // On disk the text is in the edition's code page (Big5).
    EXPECT_NE(ReadFile(f).find("Name=\xA5\x78\xBF\x6E\xB9\x71"), std::string::npos);
}

TEST(Profile, WritesKeepGarbageCommentsAndLineEnds) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "qv.ini").string();
    WriteBytes(f, kQvIni);
    ASSERT_TRUE(WritePrivateProfileString("app", "lang", "2", f.c_str()));          // replace
    ASSERT_TRUE(WritePrivateProfileString("App", "NewKey", "v", f.c_str()));        // add to a section
    ASSERT_TRUE(WritePrivateProfileString("User", "UserLevel", "3", f.c_str()));    // add a section
    ASSERT_TRUE(WritePrivateProfileString("RT", "QuoteAPI", nullptr, f.c_str()));   // delete a key
    EXPECT_EQ(ReadFile(f),
              "; start-up switches\r\n"
              "[App]\r\n"
              "LogLevel = 127 \r\n"
              "Lang=2\r\n"
              "this line is garbage\r\n"
              "RTVersion=-1\r\n"
              "Title=\"  quoted  \"\r\n"
              "NewKey=v\r\n"
              "\r\n"
              "[RT]\r\n"
              "Monitor=2330.TW   \r\n"
              "[User]\r\n"
              "UserLevel=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("App", nullptr, nullptr, f.c_str()));    // delete a section
    EXPECT_EQ(ReadFile(f),
              "; start-up switches\r\n"
              "[RT]\r\n"
              "Monitor=2330.TW   \r\n"
              "[User]\r\n"
              "UserLevel=3\r\n");
    ASSERT_TRUE(WritePrivateProfileSection("RT", "A=1\0B=2\0", f.c_str()));
    EXPECT_EQ(Get("RT", "B", "", f), "2");
    EXPECT_EQ(Get("RT", "Monitor", "gone", f), "gone");
}

// A stray carriage return before a line end is not part of the value, before
// or after a write elsewhere puts the line before a new line end.
TEST(Profile, StrayCarriageReturnsAtLineEndsStayOutOfValues) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "cr.ini").string();
    for (const char* text : {"[S]\na=1 \r\r", "[S]\na=1\r\r\n", "[S]\r\na=1\r\r\n"}) {
        WriteBytes(f, text);
        EXPECT_EQ(Get("S", "a", "", f), "1") << text;
        ASSERT_TRUE(WritePrivateProfileString("T", "b", "2", f.c_str()));
        EXPECT_EQ(Get("S", "a", "", f), "1") << text;
    }
}

TEST(Profile, LinesThatAreNotTextInTheCodePageSurviveWritesElsewhere) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "odd.ini").string();
    // 0xFF 0xFF is no Big5 character (say, a byte or two damaged on disk).
    const std::string odd = "Note=\xFF\xFF\xA5\x78";
    WriteBytes(f, "[S]\r\n" + odd + "\r\nk=1\r\n");
    EXPECT_EQ(Get("S", "k", "", f), "1");
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", f.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("S", "Name", "臺灣", f.c_str()));
    EXPECT_EQ(ReadFile(f), "[S]\r\n" + odd + "\r\nk=2\r\nName=" + win32::FromUtf8("臺灣", CP_BIG5) + "\r\n");
    // Changing that line itself writes it anew, from what could be read.
    ASSERT_TRUE(WritePrivateProfileString("S", "Note", "fixed", f.c_str()));
    EXPECT_EQ(Get("S", "Note", "", f), "fixed");
}

TEST(Profile, WritesThatCannotBeMadeChangeNothing) {
    sorvik::test::TempHome home;
    const std::string f = (home.path() / "w.ini").string();
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "old", f.c_str()));
    const std::string before = ReadFile(f);
    // Not in Big5.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "😀", f.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // A line break would make a second line.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "a\nb=c", f.c_str()));
    // The save itself fails.
    win32::SetAtomicSaveHook([](const char*) { return false; });
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", f.c_str()));
    win32::SetAtomicSaveHook(nullptr);
    EXPECT_EQ(ReadFile(f), before);
    // Files with a byte order mark stay in their encoding.
    const std::string u = (home.path() / "u.ini").string();
    WriteBytes(u, "\xEF\xBB\xBF[S]\nk=v\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "name", "😀", u.c_str()));
    EXPECT_EQ(ReadFile(u), "\xEF\xBB\xBF[S]\nk=v\nname=😀\n");
    // A bare file name is in the home folder.
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "bare.ini"));
    EXPECT_TRUE(fs::exists(home.path() / "bare.ini"));
}

// A file read once is kept parsed; whatever changes it afterwards, by this
// layer or behind it, is seen by the next read.
namespace {

struct ChangeCase {
    const char* name;
    bool settled;  // read first when the file's times are well in the past
    void (*change)(const fs::path& file);
    const char* expected;  // the value of [S] k after the change
    const char* section;   // the keys of [S] after the change, as "a=b|"
};

// The file's modification time set back to what it was: only its inode
// change time tells the change.
void KeepModificationTime(const fs::path& p, const struct stat& before) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

void RewriteInPlace(const fs::path& p) {
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(7);  // "[S]\r\nk=1": the value
    f.put('2');
    f.close();
    KeepModificationTime(p, st);
}

void ReplaceByRename(const fs::path& p) {
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    const fs::path other = p.string() + ".new";
    WriteBytes(other, "[S]\r\nk=2\r\n");
    KeepModificationTime(other, st);
    fs::rename(other, p);
}

void AppendKey(const fs::path& p) {
    std::ofstream(p, std::ios::binary | std::ios::app) << "x=y\r\n";
}

void Remove(const fs::path& p) { fs::remove(p); }

void WriteThroughLayer(const fs::path& p) {
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", p.c_str()));
}

class ProfileKeptFile : public ::testing::TestWithParam<ChangeCase> {};

} // namespace

TEST_P(ProfileKeptFile, ChangeIsSeen) {
    const ChangeCase& c = GetParam();
    sorvik::test::TempHome home;
    const fs::path ini = home.path() / "kept.ini";
    WriteBytes(ini, "[S]\r\nk=1\r\n");
    if (c.settled)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Get("S", "k", "none", ini.string()), "1");
    EXPECT_EQ(Get("S", "k", "none", ini.string()), "1");
    c.change(ini);
    EXPECT_EQ(Get("S", "k", "none", ini.string()), c.expected);
    char buf[64];
    const DWORD n = GetPrivateProfileSection("S", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(List(buf, n), c.section);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ProfileKeptFile,
    ::testing::Values(ChangeCase{"InPlaceSameSizeSameTime", true, RewriteInPlace, "2", "k=2|"},
                      ChangeCase{"InPlaceAtOnce", false, RewriteInPlace, "2", "k=2|"},
                      ChangeCase{"RenamedOverSameSizeSameTime", true, ReplaceByRename, "2", "k=2|"},
                      ChangeCase{"Appended", true, AppendKey, "1", "k=1|x=y|"},
                      ChangeCase{"Removed", true, Remove, "none", ""},
                      ChangeCase{"WrittenThroughTheLayer", true, WriteThroughLayer, "2", "k=2|"},
                      ChangeCase{"WrittenThroughTheLayerAtOnce", false, WriteThroughLayer, "2", "k=2|"}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });
