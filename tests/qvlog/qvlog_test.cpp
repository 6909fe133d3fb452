/*
 * Exercises the log library from its caller's side: a test writes entries under a temporary home
 * with a fixed clock, then compares the bytes on disk or what the reader returns. QVLogInit
 * switches writing on with its size limit, level mask, enciphering, purge and options;
 * CQVLog::storage ties a logger to a folder and file prefix; QVLogFini switches writing off. A
 * logger keeps its storage over a Fini and a new Init, which several tests rely on. Settings, test
 * clock and purge period belong to the whole process, so the fixture resets them around each of
 * its tests.
 */
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"

#include "test_home.h"
#include "win32/sync.h"
#include "win32/timeutil.h"

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Builds milliseconds since the epoch from local time, because log names and time stamps are
// local. Month and day count from 1. tm_isdst = -1 lets mktime work out summer time, so the result
// reads back as the same wall-clock time in any ordinary zone.
long long LocalMs(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    struct tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return static_cast<long long>(mktime(&tm)) * 1000 + ms;
}

// The test clock takes microseconds, hence the factor of 1000.
void SetNow(long long ms) { win32::Clock::SetTestTime(ms * 1000); }

// Returns the raw bytes, with no line-end conversion. A file that cannot be opened gives an empty
// string, so a check that some text is absent means little unless the file is known to exist.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is closed at the end of the statement, so the file is complete on return.
void Touch(const fs::path& p) { std::ofstream(p) << "x\n"; }

// Gives each test its own home, so that logs and key file do not carry over from one test to the
// next, and stops the clock at 2024-03-05 09:08:07.123, the source of the stamps and file names
// expected below.
class QVLogTest : public ::testing::Test {
protected:
    // folder_ is only named here, not created: making it is part of what QVLogInit has to do.
    void SetUp() override {
        QVLogSetPeriod(30);
        SetNow(LocalMs(2024, 3, 5, 9, 8, 7, 123));
        folder_ = home_.path() / "Log";
    }
    // The log is closed while the test clock still holds. Many tests have called QVLogFini
    // themselves, so it has to bear a second call. The period goes back to 30 because a test may
    // have set it to 0.
    void TearDown() override {
        QVLogFini();
        win32::Clock::ClearTestTime();
        QVLogSetPeriod(30);
    }
    // Plain text and no purge, the two FALSE arguments. The default mask of 255 lets levels below
    // 256 through and so leaves out QVLOG_TRACE.
    bool InitPlain(UINT mask = 255, UINT options = QVLOG_OPT_MSEC, int maxMB = 15) {
        return QVLogInit(folder_.c_str(), maxMB, mask, FALSE, FALSE, options);
    }
    // Reads from the start of the file. A read error is reported as a test failure, but the
    // entries read up to then are still returned.
    std::vector<std::string> Entries(const fs::path& p) {
        std::vector<std::string> e;
        std::uint64_t next = 0;
        std::string error;
        EXPECT_TRUE(qvlog::ReadEntries(p.string(), 0, e, next, &error)) << error;
        return e;
    }

    sorvik::test::TempHome home_;
    fs::path folder_;
};

// The arguments of storage are folder, file prefix, tag, a switch for one file per day and a
// switch for entries of several lines.
TEST_F(QVLogTest, FileIsNamedByPrefixAndDateAndLinesHaveTagTimeLevelText) {
    ASSERT_TRUE(InitPlain());
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "CFrameMgr::Init %d %s", 5, "ok");
    fs::path file = folder_ / "QV20240305.log";
    EXPECT_EQ(log.GetFilePath(), file.string());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(Slurp(file), "Qv\t09:08:07.123\tinfo\tCFrameMgr::Init 5 ok\n");
    // Compares the whole permission set, so any group or world access would fail it too.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(qvlog::KeyFilePath()));   // plain logs need no key
}

// Backslashes work as separators, and "LOG" finds the existing "Log" instead of making a second
// folder. Without QVLOG_OPT_MSEC the stamp ends at the seconds; QVLOG_OPT_THREADID puts the id in
// brackets before the text.
TEST_F(QVLogTest, WindowsStyleFolderAndOptionsShapeTheLine) {
    ASSERT_TRUE(QVLogInit((home_.str() + "\\Log").c_str(), 15, 255, FALSE, FALSE, QVLOG_OPT_THREADID));
    CQVLog log;
    ASSERT_TRUE(log.storage((home_.str() + "\\LOG").c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_ERROR, "CqvView::OnInitialUpdate():CreateObject() Fail!");
    std::string text = Slurp(folder_ / "QV20240305.log");
    std::string want = "Qv\t09:08:07\terror\t[" + std::to_string(::gettid()) + "] CqvView::OnInitialUpdate():CreateObject() Fail!\n";
    EXPECT_EQ(text, want);
}

// A level is written when its bit is set in the mask. 255 covers 8, 16, 64 and 2 but not 256, so
// the debug line appears only with QVLOG_TRACE or 0xFFFF. A level without a name is written as its
// number, as in "level2".
TEST_F(QVLogTest, LevelMaskFiltersAndLevelsHaveNames) {
    struct Case {
        UINT mask;
        std::vector<std::string> levels;   // names written for levels 8, 16, 64, 256, 2
    };
    const Case cases[] = {
        {255, {"error", "warn", "info", "level2"}},
        {QVLOG_ERROR, {"error"}},
        {QVLOG_ERROR | QVLOG_TRACE, {"error", "debug"}},
        {0xFFFF, {"error", "warn", "info", "debug", "level2"}},
        {0, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(InitPlain(c.mask, 0));
        CQVLog log;
        // Each row gets a file prefix of its own, otherwise entries of earlier rows would be
        // counted again.
        std::string prefix = "M" + std::to_string(n++);
        ASSERT_TRUE(log.storage(folder_.c_str(), prefix.c_str(), "t", TRUE, FALSE));
        for (int level : {8, 16, 64, 256, 2})
            log.Write(level, "x");
        EXPECT_EQ(log.IsOn(QVLOG_TRACE), (c.mask & 256) != 0);
        fs::path file = folder_ / (prefix + "20240305.log");
        // With mask 0 not even an empty file may appear: the file is made by the first entry that
        // passes the mask.
        if (c.levels.empty()) {
            EXPECT_FALSE(fs::exists(file));
            QVLogFini();
            continue;
        }
        std::vector<std::string> got;
        for (const std::string& line : Entries(file)) {
            // Extraction splits at white space, so the third word of a line is its level.
            std::stringstream ss(line);
            std::string tag, time, level;
            ss >> tag >> time >> level;
            got.push_back(level);
        }
        EXPECT_EQ(got, c.levels) << "mask " << c.mask;
        QVLogFini();
    }
}

// storage succeeds while the log is closed, but Write drops its entry then without keeping it for
// later. Only "during" reaches the file.
TEST_F(QVLogTest, NothingIsWrittenBeforeInitOrAfterFini) {
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_ERROR, "before");
    EXPECT_FALSE(fs::exists(folder_ / "QV20240305.log"));
    ASSERT_TRUE(InitPlain());
    log.Write(QVLOG_ERROR, "during");
    QVLogFini();
    log.Write(QVLOG_ERROR, "after");
    auto lines = Entries(folder_ / "QV20240305.log");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("during"), std::string::npos);
}

// A logger that never called storage falls back to the program's log, here QV and not TS. It uses
// the program's tag, unless it was constructed with a name, which then becomes the tag.
TEST_F(QVLogTest, LoggersWithoutStorageWriteToTheProgramLog) {
    ASSERT_TRUE(InitPlain());
    CQVLog program, trade, unnamed;
    CQVLog named("CFrameMgr");
    ASSERT_TRUE(program.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    ASSERT_TRUE(trade.storage(folder_.c_str(), "TS", "Qv", TRUE, TRUE));
    unnamed.Write(QVLOG_INFO, "a");
    named.Write(QVLOG_INFO, "b");
    trade.Write(QVLOG_INFO, "c");
    auto qv = Entries(folder_ / "QV20240305.log");
    ASSERT_EQ(qv.size(), 2u);
    EXPECT_EQ(qv[0], "Qv\t09:08:07.123\tinfo\ta");
    EXPECT_EQ(qv[1], "CFrameMgr\t09:08:07.123\tinfo\tb");
    EXPECT_EQ(Entries(folder_ / "TS20240305.log").size(), 1u);
    EXPECT_EQ(unnamed.GetFilePath(), (folder_ / "QV20240305.log").string());
}

// An empty or null folder, an empty prefix and a prefix with a path separator of either style are
// refused, so a prefix cannot lead out of its folder.
TEST_F(QVLogTest, StorageRefusesBadNames) {
    CQVLog log;
    EXPECT_FALSE(log.storage("", "QV", "Qv", TRUE, FALSE));
    EXPECT_FALSE(log.storage(folder_.c_str(), "", "Qv", TRUE, FALSE));
    EXPECT_FALSE(log.storage(folder_.c_str(), "../QV", "Qv", TRUE, FALSE));
    EXPECT_FALSE(log.storage(folder_.c_str(), "a\\b", "Qv", TRUE, FALSE));
    EXPECT_FALSE(log.storage(nullptr, "QV", "Qv", TRUE, FALSE));
}

// Text from outside must not be able to pass for an entry of its own. A single-line logger turns
// inner line breaks into blanks, so "forged\nQv..." stays on one line. A multi-line logger starts
// each further line with a tab and "| ". Line ends at the close of the text are dropped, and the
// blank in "my tag" becomes an underscore to keep the tag one word.
TEST_F(QVLogTest, EntriesAreOneLineUnlessMultiLine) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog one, multi;
    ASSERT_TRUE(one.storage(folder_.c_str(), "ONE", "Qv", TRUE, FALSE));
    ASSERT_TRUE(multi.storage(folder_.c_str(), "MUL", "my tag", TRUE, TRUE));
    one.Write(QVLOG_INFO, "CQvcMgr::InitPos Failed: %s\n", "MgrVD");
    one.WriteText(QVLOG_INFO, "forged\nQv\t00:00:00\terror\tfake\r\n");
    multi.WriteText(QVLOG_INFO, "Dur=[    12] Url=[a?b]\r\n<Answer>\n</Answer>\n");
    EXPECT_EQ(Slurp(folder_ / "ONE20240305.log"),
              "Qv\t09:08:07\tinfo\tCQvcMgr::InitPos Failed: MgrVD\n"
              "Qv\t09:08:07\tinfo\tforged Qv\t00:00:00\terror\tfake\n");
    EXPECT_EQ(Slurp(folder_ / "MUL20240305.log"),
              "my_tag\t09:08:07\tinfo\tDur=[    12] Url=[a?b]\n\t| <Answer>\n\t| </Answer>\n");
}

// Without a date in the file name the stamp has to carry it, or entries of different days could
// not be told apart.
TEST_F(QVLogTest, NonDailyFileHasTheDateInTheTimeField) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "trade", "Qv", FALSE, FALSE));
    log.Write(QVLOG_WARN, "w");
    EXPECT_EQ(Slurp(folder_ / "trade.log"), "Qv\t20240305-09:08:07\twarn\tw\n");
}

// 2024 is a leap year, so 30 days before March 5 is February 4: that file stays and the one of
// February 3 goes. Purging takes any prefix, even none, and ignores the case of ".log". Names with
// seven digits, an impossible date or another extension are left alone.
TEST_F(QVLogTest, PurgeDeletesDatedLogsOlderThanThePeriod) {
    fs::create_directories(folder_);
    // Today is 2024-03-05; with 30 days the oldest file kept is 2024-02-04.
    const std::vector<std::pair<std::string, bool>> files = {
        {"QV20240305.log", true},  {"QV20240204.log", true},  {"QV20240203.log", false},
        {"TS20240101.log", false}, {"qv20230101.LOG", false}, {"qv20240101.rpt", true},
        {"QV2024010.log", true},   {"QV20241340.log", true},  {"notes.txt", true},
        {"20231231.log", false},
    };
    for (const auto& f : files)
        Touch(folder_ / f.first);
    fs::create_directory(folder_ / "QV20230101.log");   // a folder is never removed
    // The fifth argument turns purging on. It happens inside QVLogInit, before any entry is
    // written.
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, FALSE, TRUE, 0));
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(folder_ / f.first), f.second) << f.first;
    EXPECT_TRUE(fs::is_directory(folder_ / "QV20230101.log"));
}

// Covers both ways to keep old files: the purge switch off, and the switch on with a period of 0,
// which means no limit and not "delete everything".
TEST_F(QVLogTest, PurgeOffOrPeriodZeroKeepsEverything) {
    fs::create_directories(folder_);
    Touch(folder_ / "QV20200101.log");
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, FALSE, FALSE, 0));
    EXPECT_TRUE(fs::exists(folder_ / "QV20200101.log"));
    QVLogFini();
    // Has to be set before QVLogInit, because the purge runs there.
    QVLogSetPeriod(0);
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, FALSE, TRUE, 0));
    EXPECT_TRUE(fs::exists(folder_ / "QV20200101.log"));
}

// The logger is not reopened at midnight; it notices the new date by itself. On March 6 the oldest
// file kept is that of February 5, so the file of February 4 must go.
TEST_F(QVLogTest, DayRollOverStartsANewFileAndPurgesAgain) {
    SetNow(LocalMs(2024, 3, 5, 23, 59, 59, 900));
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, FALSE, TRUE, QVLOG_OPT_MSEC));
    Touch(folder_ / "QV20240204.log");   // kept on the 5th, too old on the 6th
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "late");
    SetNow(LocalMs(2024, 3, 6, 0, 0, 0, 100));
    // The path already follows the clock before anything has been written on the new day.
    EXPECT_EQ(log.GetFilePath(), (folder_ / "QV20240306.log").string());
    log.Write(QVLOG_INFO, "early");
    EXPECT_EQ(Slurp(folder_ / "QV20240305.log"), "Qv\t23:59:59.900\tinfo\tlate\n");
    EXPECT_EQ(Slurp(folder_ / "QV20240306.log"), "Qv\t00:00:00.100\tinfo\tearly\n");
    EXPECT_FALSE(fs::exists(folder_ / "QV20240204.log"));
}

// The limit is 1 MB, 1,048,576 bytes, and a chunk is 102,400 bytes plus a short head. Ten chunks
// make a little over 1,024,000 bytes and fit; the eleventh would pass the limit, so the notice
// takes its place, and the twelfth is dropped without a word.
TEST_F(QVLogTest, SizeLimitWritesOneNoticeThenDropsUntilTheNextDay) {
    ASSERT_TRUE(InitPlain(255, 0, 1));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    std::string chunk(100 * 1024, 'z');
    for (int i = 0; i < 12; ++i)
        log.WriteText(QVLOG_INFO, chunk);
    auto lines = Entries(folder_ / "QV20240305.log");
    ASSERT_EQ(lines.size(), 11u);   // ten chunks fit in 1 MB, then the notice
    EXPECT_NE(lines.back().find("size limit"), std::string::npos);
    // The 200 bytes leave room for the notice itself, which may go over the limit.
    EXPECT_LE(fs::file_size(folder_ / "QV20240305.log"), (1u << 20) + 200);
    SetNow(LocalMs(2024, 3, 6, 8, 0, 0));
    log.WriteText(QVLOG_INFO, "next day");
    EXPECT_EQ(Entries(folder_ / "QV20240306.log").size(), 1u);
}

// Checks both sides of enciphering: the raw bytes show only the leading mark and none of the text,
// while the reader gives back exactly the lines a plain log would hold.
TEST_F(QVLogTest, EncipheredLogReadsBackAndHidesTheText) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, TRUE, QVLOG_OPT_MSEC));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "CSorvikApp::LogSystemInfo CPU: %s", "secret-cpu-name");
    log.Write(QVLOG_ERROR, "DoInitApp Fail");
    fs::path file = folder_ / "QV20240305.log";
    std::string raw = Slurp(file);
    EXPECT_EQ(raw.substr(0, 8), "QVLOGENC");
    EXPECT_EQ(raw.find("secret-cpu-name"), std::string::npos);
    EXPECT_EQ(raw.find("DoInitApp"), std::string::npos);
    EXPECT_TRUE(qvlog::IsEnciphered(file.string()));

    struct stat st;
    ASSERT_EQ(::stat(qvlog::KeyFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(qvlog::KeyFilePath(), (home_.path() / "qvlog.key").string());

    std::string text, error;
    ASSERT_TRUE(qvlog::ReadAllText(file.string(), text, &error)) << error;
    EXPECT_EQ(text, "Qv\t09:08:07.123\tinfo\tCSorvikApp::LogSystemInfo CPU: secret-cpu-name\n"
                    "Qv\t09:08:07.123\terror\tDoInitApp Fail\n");

    // Reading on from where the last read stopped gives only the new entries.
    std::vector<std::string> entries;
    std::uint64_t next = 0;
    ASSERT_TRUE(qvlog::ReadEntries(file.string(), 0, entries, next, &error));
    // next is the offset behind the last complete record, here the end of the file. A reader that
    // follows a growing log keeps it for the next call.
    EXPECT_EQ(next, fs::file_size(file));
    log.Write(QVLOG_WARN, "third");
    // ReadEntries appends to the vector, so it is emptied to see the new entry alone.
    entries.clear();
    ASSERT_TRUE(qvlog::ReadEntries(file.string(), next, entries, next, &error));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "Qv\t09:08:07.123\twarn\tthird");
}

// A record cut off at the end may simply still be in the middle of being written, so ReadEntries
// reports success, returns the entries before it and leaves next at the start of the unfinished
// record. Once the file is whole, reading on from next yields "two" without repeating "one".
TEST_F(QVLogTest, ReaderStopsAtAPartlyWrittenRecordAndContinuesLater) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "one");
    log.Write(QVLOG_INFO, "two");
    fs::path file = folder_ / "QV20240305.log";
    std::string raw = Slurp(file);
    fs::path copy = folder_ / "copy.log";
    std::ofstream(copy, std::ios::binary) << raw.substr(0, raw.size() - 5);
    std::vector<std::string> entries;
    std::uint64_t next = 0;
    std::string error;
    ASSERT_TRUE(qvlog::ReadEntries(copy.string(), 0, entries, next, &error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    std::ofstream(copy, std::ios::binary) << raw;
    // The vector is not cleared, so the second entry is added behind the first.
    ASSERT_TRUE(qvlog::ReadEntries(copy.string(), next, entries, next, &error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], "Qv\t09:08:07\tinfo\ttwo");
}

// Writes beyond `bytes` more bytes of any file fail part-way (as on a full
// disk) while the object lives.
class FileSizeLimit {
public:
    // limit is the greatest size a file may reach, not an amount to be added, so callers work it
    // out from the current size. Going past it raises SIGXFSZ, which would end the process by
    // default; with the signal ignored the write fails or falls short instead.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit is kept, since an ordinary process could
        // not raise it again afterwards.
        struct rlimit r = old_;
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    // The limit is lifted before the old handler returns, so the signal stays ignored for as long
    // as the limit can be hit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    struct rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

// The parameter says whether the log is enciphered. Both formats must take back a partly written
// entry.
class QVLogFailedWrite : public QVLogTest, public ::testing::WithParamInterface<bool> {};

// A failed write must leave no trace in the file: whatever part of the entry got there is removed,
// so that the next entry starts at a clean border.
TEST_P(QVLogFailedWrite, EntryCutShortIsRemovedAndLaterEntriesReadBack) {
    const bool encipher = GetParam();
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, encipher, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "before");
    fs::path file = folder_ / "QV20240305.log";
    const auto size = fs::file_size(file);
    testing::internal::CaptureStderr();
    {
        // 40 more bytes are too few for any of the 300-character entries, so each one starts to be
        // written and is cut short.
        FileSizeLimit limit(size + 40);
        log.Write(QVLOG_INFO, "%s", std::string(300, 'a').c_str());
        log.Write(QVLOG_INFO, "%s", std::string(300, 'b').c_str());
        log.Write(QVLOG_INFO, "%s", std::string(300, 'c').c_str());
    }
    log.Write(QVLOG_INFO, "after");
    // Closed before the captured text is read, so a report made at closing is included.
    QVLogFini();
    std::string err = testing::internal::GetCapturedStderr();
    size_t cannot = 0;
    // Counts the messages: three entries are lost, but the failure is announced once, and the
    // number of lost entries is told separately.
    for (size_t at = err.find("cannot write"); at != std::string::npos; at = err.find("cannot write", at + 1))
        ++cannot;
    EXPECT_EQ(cannot, 1u) << err;
    EXPECT_NE(err.find("3 entries"), std::string::npos) << err;

    std::string text, error;
    EXPECT_TRUE(qvlog::ReadAllText(file.string(), text, &error)) << error;
    EXPECT_EQ(text, "Qv\t09:08:07\tinfo\tbefore\nQv\t09:08:07\tinfo\tafter\n");
}

INSTANTIATE_TEST_SUITE_P(PlainAndEnciphered, QVLogFailedWrite, ::testing::Bool());

// ReadAllText takes the file as finished, so unlike ReadEntries it counts an incomplete record as
// damage. It still hands back the text before the damage.
TEST_F(QVLogTest, FileWithARecordCutShortReadsAsDamaged) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "one");
    fs::path file = folder_ / "QV20240305.log";
    // The file size after each write marks where a record ends, which lets the test cut exactly
    // inside the second one.
    const size_t oneEnd = fs::file_size(file);
    log.Write(QVLOG_INFO, "%s", std::string(400, 'x').c_str());
    const size_t twoEnd = fs::file_size(file);
    log.Write(QVLOG_INFO, "three");
    QVLogFini();
    const std::string raw = Slurp(file);
    // The long record cut in half, at the end and with a later record after it.
    const std::string half = raw.substr(0, oneEnd + (twoEnd - oneEnd) / 2);
    // In the second variant a whole record follows the half one. Its text is not returned either:
    // reading ends at the first damage, since the borders behind it can no longer be relied on.
    for (const std::string& bytes : {half, half + raw.substr(twoEnd)}) {
        fs::path copy = folder_ / "copy.log";
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << bytes;
        std::string text, error;
        EXPECT_FALSE(qvlog::ReadAllText(copy.string(), text, &error));
        EXPECT_NE(error.find("damaged"), std::string::npos) << error;
        EXPECT_EQ(text, "Qv\t09:08:07\tinfo\tone\n");
    }
}

// One flipped bit leaves all lengths as they were, so only the authentication of the record can
// notice it. The entry before it is still returned.
TEST_F(QVLogTest, AlteredRecordFailsAuthentication) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "one");
    log.Write(QVLOG_INFO, "two");
    QVLogFini();
    fs::path file = folder_ / "QV20240305.log";
    std::string raw = Slurp(file);
    raw[raw.size() - 20] ^= 0x01;   // inside the second record
    std::ofstream(file, std::ios::binary | std::ios::trunc) << raw;
    std::vector<std::string> entries;
    std::uint64_t next = 0;
    std::string error;
    EXPECT_FALSE(qvlog::ReadEntries(file.string(), 0, entries, next, &error));
    EXPECT_NE(error.find("authentication"), std::string::npos) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "Qv\t09:08:07\tinfo\tone");
}

// Goes through two different failures. The new home at first has no key at all; then QVLogInit
// with enciphering creates one there, and it does not match the file. No text comes out in the
// second case.
TEST_F(QVLogTest, AnotherUsersKeyCannotReadTheLog) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "one");
    QVLogFini();
    fs::path file = folder_ / "QV20240305.log";
    sorvik::test::TempHome other;   // another home: another key
    std::string text, error;
    EXPECT_FALSE(qvlog::ReadAllText(file.string(), text, &error));
    EXPECT_NE(error.find("no log key"), std::string::npos) << error;
    ASSERT_TRUE(QVLogInit((other.path() / "Log").c_str(), 15, 255, TRUE, FALSE, 0));   // makes a key there
    QVLogFini();
    EXPECT_FALSE(qvlog::ReadAllText(file.string(), text, &error));
    EXPECT_NE(error.find("another key"), std::string::npos) << error;
    EXPECT_TRUE(text.empty());
}

// Removing the key makes the next QVLogInit create a new one, which cannot continue the day's
// file. That file is renamed with ".bad" instead of being overwritten, so its contents remain for
// whoever has the old key.
TEST_F(QVLogTest, DayFileWithAForeignKeyIsKeptAsideAndANewOneStarted) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "old key");
    QVLogFini();
    fs::remove(qvlog::KeyFilePath());
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    log.Write(QVLOG_INFO, "new key");
    EXPECT_TRUE(fs::exists(folder_ / "QV20240305.log.bad"));
    auto entries = Entries(folder_ / "QV20240305.log");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "Qv\t09:08:07\tinfo\tnew key");
}

// A file is never half plain and half enciphered. The first entry written after the switch turns
// the existing lines into enciphered ones, keeping their order and time stamps.
TEST_F(QVLogTest, PlainDayFileIsEncipheredWhenEncipheringStarts) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    log.Write(QVLOG_INFO, "plain first");
    QVLogFini();
    fs::path file = folder_ / "QV20240305.log";
    EXPECT_FALSE(qvlog::IsEnciphered(file.string()));
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    log.Write(QVLOG_INFO, "sealed second");
    EXPECT_TRUE(qvlog::IsEnciphered(file.string()));
    EXPECT_EQ(Slurp(file).find("plain first"), std::string::npos);
    auto entries = Entries(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "Qv\t09:08:07\tinfo\tplain first");
    EXPECT_EQ(entries[1], "Qv\t09:08:07\tinfo\tsealed second");
    // An enciphered file stays enciphered when enciphering is switched off.
    QVLogFini();
    ASSERT_TRUE(InitPlain(255, 0));
    log.Write(QVLOG_INFO, "third");
    EXPECT_EQ(Entries(file).size(), 3u);
    EXPECT_EQ(Slurp(file).find("third"), std::string::npos);
}

// A key file open to others is put back to mode 0600 and used again. A new key in its place would
// leave the logs written so far unreadable.
TEST_F(QVLogTest, KeyFileIsKeptPrivate) {
    std::string path = qvlog::KeyFilePath();
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    QVLogFini();
    std::string key = Slurp(path);
    ASSERT_EQ(key.size(), 65u);
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    QVLogFini();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Slurp(path), key);   // the same key is used again

    // Contents that are no key make QVLogInit fail; they are not replaced.
    std::ofstream(path, std::ios::trunc) << "not a key\n";
    EXPECT_FALSE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
}

// Giving a file to another user normally needs root, so the test is skipped where chown fails.
TEST_F(QVLogTest, KeyFileOfAnotherOwnerIsRefused) {
    std::string path = qvlog::KeyFilePath();
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    QVLogFini();
    if (::chown(path.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "cannot change the owner of a file here";
    EXPECT_FALSE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    // With the key refused, the entry is dropped. It must not fall back to plain text.
    log.Write(QVLOG_ERROR, "dropped");
    EXPECT_FALSE(fs::exists(folder_ / "QV20240305.log"));
}

// CTimeCostLog writes its line when it is destroyed, hence the inner block. The clock goes from
// 09:08:07.123 to 09:08:08.357, so the line is stamped 09:08:08 while the cost stays exact at 1234
// ms.
TEST_F(QVLogTest, TimeCostLineAtTraceLevel) {
    ASSERT_TRUE(InitPlain(0xFFFF, 0));
    CQVLog program;
    ASSERT_TRUE(program.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    {
        CTimeCostLog t("CFrameMgr::Init");
        win32::Clock::AdvanceMillis(1234);
        EXPECT_EQ(t.Elapsed(), 1234);
    }
    EXPECT_EQ(Slurp(folder_ / "QV20240305.log"), "Qv\t09:08:08\tdebug\tCFrameMgr::Init\t\tTimeCost: 1234\n");
}

// The line has level QVLOG_TRACE, 256, which lies outside the mask of 255, so no file is made at
// all.
TEST_F(QVLogTest, TimeCostIsDroppedByTheDefaultMask) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog program;
    ASSERT_TRUE(program.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    { CTimeCostLog t("QvcInitPre"); }
    EXPECT_FALSE(fs::exists(folder_ / "QV20240305.log"));
}

// Two loggers share one file and four threads share the two loggers, so entries compete both
// within a logger and between them. Each thread must find its entries unbroken, plain and
// enciphered.
TEST_F(QVLogTest, ConcurrentWritersKeepEveryEntryWhole) {
    for (BOOL enc : {FALSE, TRUE}) {
        ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, enc, FALSE, QVLOG_OPT_THREADID));
        CQVLog a, b;
        std::string prefix = enc ? "ENC" : "PLN";
        ASSERT_TRUE(a.storage(folder_.c_str(), prefix.c_str(), "A", TRUE, FALSE));
        ASSERT_TRUE(b.storage(folder_.c_str(), prefix.c_str(), "B", TRUE, FALSE));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                // Odd threads write through a, even ones through b.
                CQVLog& log = t % 2 ? a : b;
                for (int i = 0; i < 200; ++i)
                    log.Write(QVLOG_INFO, "thread %d entry %d %s", t, i, std::string(50, 'a' + t).c_str());
            });
        for (auto& th : threads)
            th.join();
        auto entries = Entries(folder_ / (prefix + "20240305.log"));
        // 4 threads with 200 entries each.
        ASSERT_EQ(entries.size(), 800u);
        for (const std::string& e : entries) {
            // Each entry ends in 50 copies of a letter that depends on its thread number: thread 2
            // writes "c". If two entries were mixed, number and tail would not agree. The number
            // is read as a single digit, so this works for at most ten threads.
            size_t pos = e.find("thread ");
            ASSERT_NE(pos, std::string::npos) << e;
            int t = e[pos + 7] - '0';
            EXPECT_EQ(e.substr(e.size() - 50), std::string(50, 'a' + t)) << e;
        }
        // Closed within the loop so that the next pass can open the log with the other enciphering
        // setting.
        QVLogFini();
    }
}

// A plain file stands where a parent folder would be needed, so creating the folder fails for root
// too, which a test based on permissions would not.
TEST_F(QVLogTest, InitFailsWhenTheFolderCannotBeMade) {
    Touch(home_.path() / "file");
    EXPECT_FALSE(QVLogInit((home_.path() / "file" / "Log").c_str(), 15, 255, FALSE, FALSE, 0));
    EXPECT_FALSE(QVLogInit("", 15, 255, FALSE, FALSE, 0));
}

TEST_F(QVLogTest, DefaultFolderIsTheHomeLogFolder) {
    EXPECT_EQ(QVLogDefaultFolder(), (home_.path() / "Log").string());
}

// Only the value goes; name, separators and quotes stay. Names match in any letter case and also
// as the last part of a longer one, as in TradePwd or login_pwd, but mypassword, password_hint and
// Spin are kept. An unquoted value runs to a separator or to the next name with "=", so "pwd = s3
// cret user=A1" keeps user. A quoted one runs past escaped quotes to the closing quote, or to the
// end of the text if there is none.
TEST(QVLogBlank, NamedFieldValuesBecomeEmpty) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"uid=A123&password=s3cret&x=1", "uid=A123&password=&x=1"},
        {"uid=A123&Password=s3cret", "uid=A123&Password="},
        {"pwd = s3 cret", "pwd = "},
        {"pwd = s3 cret user=A1", "pwd =  user=A1"},
        {"userPassword=a1&TradePwd=b2&login_pwd=c3&pin2=1234&x=1", "userPassword=&TradePwd=&login_pwd=&pin2=&x=1"},
        {"{\"loginPwd\":\"a\\\"b c\",\"n\":1}", "{\"loginPwd\":\"\",\"n\":1}"},
        {"<Acct Sign_Key='k' UserPWD=\"p w\" ID='7'/>", "<Acct Sign_Key='' UserPWD=\"\" ID='7'/>"},
        {"<CAPin>9</CAPin><Spin>3</Spin>", "<CAPin></CAPin><Spin>3</Spin>"},
        {"accessToken: ab cd, x: 1", "accessToken: , x: 1"},
        {"<Login UID='A1' PWD='s3;cr' Mode='1'/>", "<Login UID='A1' PWD='' Mode='1'/>"},
        {"<Login pwd=\"x y\"/>", "<Login pwd=\"\"/>"},
        {"<Password>s3cret</Password><Name>n</Name>", "<Password></Password><Name>n</Name>"},
        {"<token type='a'>abc</token>", "<token type='a'></token>"},
        {"{\"password\": \"s3cret\", \"pin\":1234}", "{\"password\": \"\", \"pin\":}"},
        {"newpassword=a;oldpassword=b", "newpassword=;oldpassword="},
        {"mypassword=keep password_hint=keep", "mypassword=keep password_hint=keep"},
        {"password", "password"},
        {"password='unterminated", "password='"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVLogBlankSecrets(c.in), c.out) << c.in;
    // Here the caller supplies the names, which again match in any letter case. An empty list
    // changes nothing.
    EXPECT_EQ(QVLogBlankFields("ca=1&CAPWD=zz&Sign=q", {"capwd", "sign"}), "ca=1&CAPWD=&Sign=");
    EXPECT_EQ(QVLogBlankFields("a=1", {}), "a=1");
}

// The parameters are blanked before they are formatted into the entry. The log is plain on
// purpose, so a password that got through would show in the file.
TEST_F(QVLogTest, BlankedPasswordNeverReachesTheLog) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "TS", "Qv", TRUE, TRUE));
    std::string params = "uid=A123&password=hunter2&acc=9";
    log.Write(QVLOG_INFO, "Dur=[%6d] Url=[%s?%s]", 12, "/order", QVLogBlankSecrets(params).c_str());
    std::string text = Slurp(folder_ / "TS20240305.log");
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find("uid=A123&password=&acc=9"), std::string::npos);
}

} // namespace

namespace {
// Blocks until the event is set, so the thread is sure to outlast the short wait in StopThread.
DWORD WINAPI WaitsForRelease(LPVOID release) {
    WaitForSingleObject(static_cast<HANDLE>(release), INFINITE);
    return 0;
}
} // namespace

TEST_F(QVLogTest, ThreadThatDoesNotStopIsNotedInTheProgramLog) {
    ASSERT_TRUE(InitPlain(255, 0));
    CQVLog program;
    ASSERT_TRUE(program.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    // A manual-reset event that starts unset; once set, it stays set, no matter when the thread
    // gets to look at it.
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, WaitsForRelease, release, 0, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StopThread(t, 10, "CQvcMgr::Term"));
    testing::internal::GetCapturedStderr();
    // StopThread has given up but the thread still runs and uses the event. It is released and
    // waited for before the two handles are closed.
    SetEvent(release);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    CloseHandle(release);
    std::string text = Slurp(folder_ / "QV20240305.log");
    EXPECT_NE(text.find("StopThread\t09:08:07\twarn\tCQvcMgr::Term: thread "), std::string::npos) << text;
    EXPECT_NE(text.find("did not stop within 10 ms"), std::string::npos) << text;
}

// Reopening an enciphered file checks its end. An entry cut short there is removed with a message
// on stderr, and the new entry follows the last whole one.
TEST_F(QVLogTest, LongFileCutShortIsMendedWhenReopened) {
    // More than one block of the tail check: the walk crosses block edges.
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        // Lengths from 200 to 296 characters make the record borders fall at ever different
        // distances from the block edges. The leading number makes each line unique, so a lost or
        // doubled one shows.
        const std::string line = std::to_string(i) + std::string(static_cast<size_t>(200 + i % 97), 'k');
        log.Write(QVLOG_INFO, "%s", line.c_str());
        expected += "Qv\t09:08:07\tinfo\t" + line + "\n";
    }
    fs::path file = folder_ / "QV20240305.log";
    const auto whole = fs::file_size(file);
    // Makes sure the file is long enough for the test to mean something if record sizes change.
    ASSERT_GT(whole, 128u * 1024u);
    log.Write(QVLOG_INFO, "%s", std::string(300, 'z').c_str());
    QVLogFini();
    // Leaves the first 100 bytes of the record with the 300-character entry.
    fs::resize_file(file, whole + 100);   // the last entry cut short

    testing::internal::CaptureStderr();
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 15, 255, TRUE, FALSE, 0));
    CQVLog again;
    ASSERT_TRUE(again.storage(folder_.c_str(), "QV", "Qv", TRUE, FALSE));
    again.Write(QVLOG_INFO, "after");
    QVLogFini();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cut off"), std::string::npos) << err;
    std::string text, error;
    EXPECT_TRUE(qvlog::ReadAllText(file.string(), text, &error)) << error;
    EXPECT_EQ(text, expected + "Qv\t09:08:07\tinfo\tafter\n");
}
