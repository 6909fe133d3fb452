// Damaged files set aside under time-stamped names, and the one notice per
// file and run.
#include "win32/files.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is closed at the end of the statement and the text can be read
// back at once.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string Read(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// As the hook, this answer makes setting the file aside fail.
bool Refuse(const std::string&) { return false; }

} // namespace

TEST(DamagedFiles, EachOneKeptUnderItsOwnTimeStampedName)
{
    sorvik::test::TempHome home;
    const fs::path file = home.path() / "Settings.xml";
    // Three in a row fall in one second at least twice: each keeps its own copy.
    std::set<std::string> kept;
    for (const char* text : {"first <", "second <", "third <"}) {
        Write(file, text);
        const std::string name = win32::KeepDamagedFile(file.string());
        ASSERT_FALSE(name.empty()) << text;
        // The optional number at the end is what keeps names apart when two files are set aside in
        // the same second.
        EXPECT_TRUE(std::regex_match(fs::path(name).filename().string(),
                                     std::regex(R"(Settings\.xml\.bad-\d{8}-\d{6}(-\d+)?)")))
            << name;
        EXPECT_EQ(fs::path(name).parent_path(), home.path());
        EXPECT_EQ(Read(name), text);
        EXPECT_FALSE(fs::exists(file));
        // A name given twice would be stored once and leave fewer than 3.
        kept.insert(name);
    }
    EXPECT_EQ(kept.size(), 3u);

    // A Windows-style path names the same file.
    Write(file, "fourth <");
    // Differs from the file on disk in both the separator and the case of the name.
    const std::string windows = home.str() + "\\settings.XML";
    const std::string name = win32::KeepDamagedFile(windows);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(Read(name), "fourth <");
    EXPECT_FALSE(fs::exists(file));
}

TEST(DamagedFiles, NothingToKeepOrNoWayToKeepIt)
{
    sorvik::test::TempHome home;
    EXPECT_EQ(win32::KeepDamagedFile((home.path() / "missing.xml").string()), "");
    // Like a file that does not exist, a folder gives an empty name and not an error of its own.
    EXPECT_EQ(win32::KeepDamagedFile(home.str()), "") << "a folder is not set aside";
    EXPECT_EQ(win32::KeepDamagedFile(""), "");

    const fs::path file = home.path() / "Settings.xml";
    Write(file, "damaged <");
    win32::SetKeepDamagedFileHook(Refuse);
    EXPECT_EQ(win32::KeepDamagedFile(file.string()), "");
    // The hook outlives the test, so it is taken out again before the next one runs.
    win32::SetKeepDamagedFileHook(nullptr);
    EXPECT_EQ(Read(file), "damaged <") << "left where it was";
    // Counts the folder's entries; 1 means that the refused attempt left no second file beside the
    // original.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1);
}

TEST(DamagedFiles, TheUserIsToldOncePerFile)
{
    sorvik::test::TempHome home;
    const std::string a = (home.path() / "A.xml").string();
    const std::string b = (home.path() / "B.xml").string();
    // Neither file exists: the notice goes by the path alone. Asking for B after A shows that the
    // answer is kept per file and not as one flag for the run.
    EXPECT_TRUE(win32::FirstDamagedFileNotice(a));
    EXPECT_FALSE(win32::FirstDamagedFileNotice(a));
    EXPECT_TRUE(win32::FirstDamagedFileNotice(b));
    EXPECT_FALSE(win32::FirstDamagedFileNotice(b));
}
