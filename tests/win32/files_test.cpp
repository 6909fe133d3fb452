/*
 * Checks the file layer on real folders: where the home and program folders lie, how paths are
 * matched ignoring case, and how files are saved, read and cleaned up. A save writes a temporary
 * file beside the target and renames it over the target, so tests count folder entries to prove
 * that nothing is left behind. A hook called before each step lets a test fail or stop a save at a
 * chosen point. Hook and environment variables belong to the whole process, so a test that changes
 * them sets them back.
 */
#include "win32/files.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace win32;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, so a test can name a deep path at once. The file is closed when
// the statement ends.
void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadFileText(const fs::path& p) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(p.string(), s));
    return s;
}

// Names that start with a dot are counted too, which matters because a save's temporary file has
// such a name.
size_t CountEntries(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

TEST(Files, HomeFolderFollowsTheEnvironmentAndIsCreated) {
    sorvik::test::TempHome home;
    // Neither level exists yet, so the call has to create both.
    std::string sub = home.str() + "/nested/home";
    setenv("SORVIK_HOME", sub.c_str(), 1);
    EXPECT_EQ(HomeFolder(), sub);
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(HomeProgramFolder(), sub + "/program");
    EXPECT_TRUE(fs::is_directory(sub + "/program"));
    setenv("SORVIK_HOME", home.str().c_str(), 1);
}

TEST(Files, ProgramFolderIsTheExecutablesFolder) {
    unsetenv("SORVIK_PROGRAM_DIR");
    char buf[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(ProgramFolder(), fs::path(std::string(buf, n)).parent_path().string());
    // The variable wins over the executable's own folder, and its backslash comes out as a slash.
    setenv("SORVIK_PROGRAM_DIR", "/opt/x\\bin", 1);
    EXPECT_EQ(ProgramFolder(), "/opt/x/bin");
    unsetenv("SORVIK_PROGRAM_DIR");
}

TEST(Files, ResolvePathMatchesEachComponentIgnoringCase) {
    sorvik::test::TempHome home;
    WriteFile(home.path() / "Log" / "a.txt", "x");
    WriteFile(home.path() / "Data" / "QV.ini", "y");
    const std::string h = home.str();
    struct Case {
        std::string in;
        std::string out;
    };
    // Names that exist take their spelling from the disk, and from the first one not found the
    // rest stays as written. So "\LOG\A.TXT" becomes "/Log/a.txt", while "/LOG/new/B.txt" changes
    // only in its first name. Doubled separators shrink to one, and ".." is kept as a name and not
    // folded away.
    const Case cases[] = {
        {h + "\\LOG\\A.TXT", h + "/Log/a.txt"},
        {h + "/log/a.txt", h + "/Log/a.txt"},
        {h + "/data/qv.INI", h + "/Data/QV.ini"},
        {h + "/LOG/new/B.txt", h + "/Log/new/B.txt"},   // missing parts kept as written
        {h + "/Nope\\a.txt", h + "/Nope/a.txt"},
        {h + "/log/", h + "/Log/"},
        {h + "/Log/a.txt", h + "/Log/a.txt"},          // exact path as it stands
        {h + "//Log//a.txt", h + "/Log/a.txt"},
        {h + "/Log/A.TXT", h + "/Log/a.txt"},          // folder exact, file name differs
        {h + "/Log/new.txt", h + "/Log/new.txt"},      // a file about to be made
        {h + "/LOG/../Data/qv.ini", h + "/Log/../Data/QV.ini"},
        {h + "/Log/new/B.txt", h + "/Log/new/B.txt"},   // two missing names after an exact folder
        {h + "/Log/new/deeper/B.txt", h + "/Log/new/deeper/B.txt"},
        {h + "/Data/../log/a.txt", h + "/Data/../Log/a.txt"},
        {h + "/Data/../Log/a.txt/x", h + "/Data/../Log/a.txt/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
    // NativePath changes separators only and needs no such file.
    EXPECT_EQ(NativePath("a\\b/c"), "a/b/c");
}

// The search remembers the names of a folder that has not changed lately; a
// name added later is found whether the folder's time is recent or set back.
TEST(Files, ResolvePathSeesNamesAddedToAFolderItListedBefore) {
    sorvik::test::TempHome home;
    const fs::path folder = home.path() / "Old";
    WriteFile(folder / "a.txt", "x");
    // Gives the folder a time in the past, so that it counts as unchanged lately and its names may
    // be remembered. The three calls use different hours, so the folder's time differs at each
    // stage.
    const auto setBack = [&](std::chrono::hours by) {
        fs::last_write_time(folder, fs::file_time_type::clock::now() - by);
    };
    const std::string f = folder.string();
    setBack(std::chrono::hours(1));
    EXPECT_EQ(ResolvePath(f + "/A.TXT"), f + "/a.txt");
    // A name not found comes back as written, and this answer must not outlast the arrival of
    // b.txt below.
    EXPECT_EQ(ResolvePath(f + "/B.TXT"), f + "/B.TXT");
    WriteFile(folder / "b.txt", "y");  // the folder's time is now
    EXPECT_EQ(ResolvePath(f + "/B.TXT"), f + "/b.txt");
    WriteFile(folder / "c.txt", "z");
    // The time is now an hour older than at the first listing. Remembered names must therefore be
    // dropped when the time differs at all; looking only for a newer time would miss c.txt.
    setBack(std::chrono::hours(2));
    EXPECT_EQ(ResolvePath(f + "/C.TXT"), f + "/c.txt");
    EXPECT_EQ(ResolvePath(f + "/C.TXT"), f + "/c.txt");  // from the remembered names
    // The other direction: a remembered name whose file is gone must not be returned any more.
    fs::remove(folder / "c.txt");
    setBack(std::chrono::hours(3));
    EXPECT_EQ(ResolvePath(f + "/C.TXT"), f + "/C.TXT");
}

TEST(Files, AtomicSaveReplacesTheFileWhole) {
    sorvik::test::TempHome home;
    fs::path p = home.path() / "settings.ini";
    std::string err;
    ASSERT_TRUE(AtomicSave(p.string(), "first", &err)) << err;
    ASSERT_TRUE(AtomicSave(p.string(), "second", &err)) << err;
    EXPECT_EQ(ReadFileText(p), "second");
    EXPECT_EQ(CountEntries(home.path()), 1u);  // no temporary file left
}

TEST(Files, AtomicSaveFailureLeavesTheOldFileAndNoTemporary) {
    sorvik::test::TempHome home;
    fs::path p = home.path() / "settings.ini";
    ASSERT_TRUE(AtomicSave(p.string(), "old"));
    // Static because the hook is a plain function pointer, and a lambda that captures locals
    // cannot become one.
    static const char* failStep = nullptr;
    for (const char* step : {"write", "fsync", "rename"}) {
        SCOPED_TRACE(step);
        failStep = step;
        // Returning false makes the named step fail; the steps before it run as usual.
        SetAtomicSaveHook([](const char* s) { return std::string(s) != failStep; });
        std::string err;
        EXPECT_FALSE(AtomicSave(p.string(), "new", &err));
        EXPECT_NE(err.find("simulated"), std::string::npos);
        EXPECT_EQ(ReadFileText(p), "old");
        // One entry means that the temporary file was removed at whichever step the save failed.
        EXPECT_EQ(CountEntries(home.path()), 1u);
    }
    SetAtomicSaveHook(nullptr);
}

// The save without the flush: the same whole replacement, the same mode, the
// same clean failure, and no flush step.
TEST(Files, AtomicReplaceReplacesWholeKeepsTheModeAndDoesNotFlush) {
    sorvik::test::TempHome home;
    fs::path p = home.path() / "member";
    std::string err;
    ASSERT_TRUE(AtomicReplace(p.string(), "first", &err)) << err;
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // a new file is the user's own, as AtomicSave makes it
    // Differs from the 0600 of a new file, so the check at the end can tell a kept mode from a
    // default one.
    chmod(p.c_str(), 0640);
    static std::vector<std::string> steps;
    static const char* failStep = nullptr;
    SetAtomicSaveHook([](const char* s) {
        steps.push_back(s);
        // While failStep is null nothing fails, so the first save under the hook records its full
        // list of steps.
        return failStep == nullptr || std::string(s) != failStep;
    });
    ASSERT_TRUE(AtomicReplace(p.string(), "second", &err)) << err;
    // An "fsync" entry between the two would mean that the data was flushed.
    EXPECT_EQ(steps, (std::vector<std::string>{"write", "rename"}));
    for (const char* step : {"write", "rename"}) {
        SCOPED_TRACE(step);
        failStep = step;
        EXPECT_FALSE(AtomicReplace(p.string(), "third", &err));
        EXPECT_NE(err.find("simulated"), std::string::npos);
    }
    SetAtomicSaveHook(nullptr);
    EXPECT_EQ(ReadFileText(p), "second");
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(CountEntries(home.path()), 1u);
}

namespace {

// Write end of the pipe to the parent, set in the child. It is a global because the hook cannot
// capture it.
int g_savePipe = -1;

// A process that has ended (and been waited for).
pid_t EndedProcess() {
    // The wait is needed: a child that has ended but has not been waited for still holds its
    // process number and would look alive.
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// One hour back is old enough for RemoveSaveLeftovers to go by age.
void SetOld(const fs::path& p) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

} // namespace

TEST(Files, ASaveCutShortByKill9LeavesNoTemporaryAfterTheNextStart) {
    sorvik::test::TempHome home;
    fs::path p = home.path() / "program" / "User" / "Data" / "SysParam.xml";
    WriteFile(p, "old");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The save stops before its rename and waits to be killed.
        close(fds[0]);
        g_savePipe = fds[1];
        // At the rename step the temporary file is already written. The hook reports this with one
        // byte and then sleeps, so the parent kills the child at exactly that point. pause returns
        // after a handled signal, hence the loop.
        SetAtomicSaveHook([](const char* step) {
            if (std::string(step) == "rename") {
                (void)!write(g_savePipe, "r", 1);
                for (;;)
                    pause();
            }
            return true;
        });
        AtomicSave(p.string(), "new");
        _exit(1);
    }
    // With the parent's copy of the write end closed, a child that dies early ends the read below
    // with 0 bytes instead of blocking it for good.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    // SIGKILL cannot be caught, so no cleanup code runs in the child.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(CountEntries(p.parent_path()), 2u);  // the file and the killed save's temporary file

    // The leftover lies three folders below home, well within the depth of 6.
    EXPECT_EQ(RemoveSaveLeftovers(home.str(), 6), 1);
    EXPECT_EQ(CountEntries(p.parent_path()), 1u);
    EXPECT_EQ(ReadFileText(p), "old");
}

TEST(Files, OnlyLeftoversOfEndedOrOldSavesAreRemoved) {
    sorvik::test::TempHome home;
    const std::string self = std::to_string(getpid()), ended = std::to_string(EndedProcess());
    // A leftover goes when the process in its name has ended or when it is old. A name without a
    // process goes by age alone, and a name that does not fit the patterns stays at any age. After
    // ".tmp-" the closing part has six characters in the accepted names; the rows with two or four
    // are left alone.
    struct Case {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {".a.xml.tmp-" + self + "-Ab12Cd", false, false},   // a save of a running process
        {".a.xml.tmp-" + self + "-Ab12Cd", true, true},     // ... left there long ago
        {".a.xml.tmp-" + ended + "-Ab12Cd", false, true},   // its process has ended
        {".a.xml.tmp-Ab12Cd", false, false},                // no process named: by age only
        {".a.xml.tmp-Ab12Cd", true, true},
        {".HKCU.reg.tmp-Zz99yY", true, true},
        {"qvCommon.dll.tmp" + ended, false, true},
        {"qvCommon.dll.tmp" + ended + "-journal", false, true},
        {"qvCommon.dll.tmp" + self, false, false},
        {"user.qsf.tmp" + self + "-journal", true, true},
        // not ours, however old
        {"notes.tmp", true, false},
        {"a.xml", true, false},
        {".tmp-Ab12Cd", true, false},
        {".a.xml.tmp-Ab12", true, false},
        {".a.xml.tmp-" + ended + "-Ab", true, false},
        {"a.xml.tmp-Ab12Cd", true, false},
        {"1.TMP", true, false},
    };
    std::vector<fs::path> made;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets its own folder, since some share the same file name. They lie one level
        // below home, within the depth of 2 used below.
        fs::path p = home.path() / ("f" + std::to_string(i)) / cases[i].name;
        WriteFile(p, "x");
        if (cases[i].old)
            SetOld(p);
        made.push_back(p);
    }
    // Deeper than asked, in a hidden folder or behind a symbolic link: left alone.
    const std::string stale = ".a.xml.tmp-" + ended + "-Ab12Cd";
    // The first lies three folders down, beyond a depth of 2. The second is only one folder down,
    // so nothing but its folder being hidden protects it.
    fs::path deep = home.path() / "1" / "2" / "3" / stale, hidden = home.path() / ".git" / stale;
    // Four folders down, out of reach even for a depth of 3, but the link made below shows the
    // same folder one level under home. It would be removed if links were followed.
    fs::path outside = home.path() / "1" / "2" / "3" / "4" / stale;
    WriteFile(deep, "x");
    WriteFile(hidden, "x");
    WriteFile(outside, "x");
    fs::create_directory_symlink(outside.parent_path(), home.path() / "link");
    // The name of this link fits a leftover of an ended process, but it is a link and not a file,
    // so it stays.
    fs::create_symlink(deep, home.path() / stale);

    int expected = 0;
    // Adds 1 for each case marked as removed, 7 in all. Had the deep, hidden or linked files been
    // taken as well, the returned count would be higher.
    for (const Case& c : cases)
        expected += c.removed;
    EXPECT_EQ(RemoveSaveLeftovers(home.str(), 2), expected);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fs::exists(made[i]), !cases[i].removed) << cases[i].name << (cases[i].old ? " (old)" : "");
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_TRUE(fs::exists(hidden));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::is_symlink(home.path() / stale));
    EXPECT_EQ(RemoveSaveLeftovers(home.str(), 3), 1);   // one level more reaches it
    EXPECT_FALSE(fs::exists(deep));
}

TEST(Files, AtomicSaveIntoAReadOnlyFolderFailsCleanly) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    sorvik::test::TempHome home;
    fs::path dir = home.path() / "ro";
    fs::create_directories(dir);
    ASSERT_TRUE(AtomicSave((dir / "f").string(), "old"));
    // Without write permission on the folder no temporary file can be made in it, although the
    // file itself could still be written.
    chmod(dir.c_str(), 0555);
    std::string err;
    EXPECT_FALSE(AtomicSave((dir / "f").string(), "new", &err));
    EXPECT_FALSE(err.empty());
    // Gives write permission back, so that the folder's contents can be deleted afterwards.
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(ReadFileText(dir / "f"), "old");
    EXPECT_EQ(CountEntries(dir), 1u);
}

TEST(Files, AtomicSaveKeepsTheModeAndFindsTheFileIgnoringCase) {
    sorvik::test::TempHome home;
    fs::path p = home.path() / "Qv.ini";
    WriteFile(p, "old");
    chmod(p.c_str(), 0640);
    ASSERT_TRUE(AtomicSave((home.path() / "QV.INI").string(), "new"));
    EXPECT_EQ(ReadFileText(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // One entry shows that the save replaced Qv.ini and did not create a second file named QV.INI.
    EXPECT_EQ(CountEntries(home.path()), 1u);
}

TEST(Files, ReadWholeFileReportsMissingFiles) {
    sorvik::test::TempHome home;
    // The old content shows that a failed read empties the output instead of leaving it as it was.
    std::string out = "junk", err;
    EXPECT_FALSE(ReadWholeFile((home.path() / "missing").string(), out, &err));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("missing"), std::string::npos);
    // One call makes all three levels and takes backslashes as separators.
    EXPECT_TRUE(CreateFolders(home.str() + "\\a\\b\\c", &err)) << err;
    EXPECT_TRUE(fs::is_directory(home.path() / "a/b/c"));
}
