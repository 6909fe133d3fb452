// The start-up clean-up of old day files: the creation time against a
// seven-day cut-off, the mask without regard to case, sub-folders only when
// asked and removed when left empty, symbolic links never followed.
#include "app/startup/oldfiles.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The clean-up's "now": the real one, since a file's change time (which
// counts towards its creation) is always the real now.
const std::time_t kNow = std::time(nullptr);
const std::time_t kCutOff = kNow - kOldFileAge;

// A file whose creation (its modification time, set back) is `age` seconds
// before kNow.
void MakeFile(const fs::path& path, std::time_t age) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    const auto when = std::chrono::system_clock::from_time_t(kNow - age);
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

CString Folder(const fs::path& path) { return CString(path.string().c_str()) + "/"; }

TEST(OldFiles, SevenDaysAndOneSecondGoSevenDaysLessOneSecondStay) {
    sorvik::test::TempHome home;
    const fs::path dir = home.path() / "CommLog";
    MakeFile(dir / "older.xml", kOldFileAge + 1);
    MakeFile(dir / "younger.xml", kOldFileAge - 1);
    MakeFile(dir / "noextension", kOldFileAge + 1);
    RemoveOldFiles(Folder(dir), "", FALSE, kCutOff);
    EXPECT_FALSE(fs::exists(dir / "older.xml"));
    EXPECT_TRUE(fs::exists(dir / "younger.xml"));
    EXPECT_FALSE(fs::exists(dir / "noextension")) << "\"*.*\" takes names without a dot too";
}

TEST(OldFiles, TheMaskAndTheSubFoldersOfAFolderThatIsNotSearchedThrough) {
    sorvik::test::TempHome home;
    const fs::path dir = home.path() / "MsgRec";
    const std::time_t old = kOldFileAge * 2;
    MakeFile(dir / "MSGREC20261201.xml", old);
    MakeFile(dir / "msgrec20261202.XML", old);
    MakeFile(dir / "notes.xml", old);
    MakeFile(dir / "sub" / "MSGREC20261203.xml", old);
    RemoveOldFiles(Folder(dir), "MSGREC*.*", FALSE, kCutOff);
    EXPECT_FALSE(fs::exists(dir / "MSGREC20261201.xml"));
    EXPECT_FALSE(fs::exists(dir / "msgrec20261202.XML")) << "without regard to case";
    EXPECT_TRUE(fs::exists(dir / "notes.xml")) << "outside the mask";
    EXPECT_TRUE(fs::exists(dir / "sub" / "MSGREC20261203.xml")) << "sub-folders are not entered";
    // A folder that does not exist is passed over.
    RemoveOldFiles(Folder(home.path() / "missing"), "*.*", TRUE, kCutOff);
}

TEST(OldFiles, SearchingThroughRemovesEmptiedFoldersAndNeverFollowsALink) {
    sorvik::test::TempHome home;
    const fs::path log = home.path() / "Log";
    const fs::path outside = home.path() / "outside";
    const std::time_t old = kOldFileAge * 2;
    MakeFile(log / "a" / "old.log", old);
    fs::create_directories(log / "b");
    MakeFile(log / "c" / "old.log", old);
    MakeFile(log / "c" / "young.log", 60);
    MakeFile(outside / "old.log", old);
    fs::create_directory_symlink(outside, log / "link");
    RemoveOldFiles(Folder(log), "", TRUE, kCutOff);
    EXPECT_FALSE(fs::exists(log / "a")) << "emptied by the clean-up";
    EXPECT_FALSE(fs::exists(log / "b")) << "empty before";
    EXPECT_TRUE(fs::exists(log / "c" / "young.log"));
    EXPECT_FALSE(fs::exists(log / "c" / "old.log"));
    EXPECT_TRUE(fs::is_symlink(log / "link"));
    EXPECT_TRUE(fs::exists(outside / "old.log")) << "a link is not followed";
}

} // namespace
