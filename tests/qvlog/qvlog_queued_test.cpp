// Loggers whose entries are written by the library's writer thread.
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"

#include "test_home.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kChildEntries = 3000;

// Run as a child of the exit test (before main): queue entries, then end the
// process without closing the log.
[[maybe_unused]] const int g_child = [] {
    const char* folder = std::getenv("QVLOG_QUEUED_CHILD");
    if (!folder)
        return 0;
    QVLogInit(folder, 0, 255, FALSE, FALSE, 0);
    static CQVLog log;
    log.storage(folder, "Q", "q", FALSE, FALSE);
    log.SetQueued(TRUE);
    for (int i = 0; i < kChildEntries; ++i)
        log.Write(QVLOG_INFO, "entry %d", i);
    std::exit(0);
}();

// Run as a child of the fork test: an entry with the thread id, then one from
// a forked process, which must carry the id of its own thread.
[[maybe_unused]] const int g_forking = [] {
    const char* folder = std::getenv("QVLOG_FORK_CHILD");
    if (!folder)
        return 0;
    QVLogInit(folder, 0, 255, FALSE, FALSE, QVLOG_OPT_THREADID);
    static CQVLog log;
    log.storage(folder, "F", "f", FALSE, FALSE);
    log.Write(QVLOG_INFO, "parent %d", static_cast<int>(::getpid()));
    pid_t pid = ::fork();
    if (pid == 0) {
        log.Write(QVLOG_INFO, "child %d", static_cast<int>(::getpid()));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::exit(0);
}();

// The number after `key` in an entry's text, or -1.
int NumberAfter(const std::string& entry, const std::string& key) {
    size_t at = entry.find(key);
    return at == std::string::npos ? -1 : std::atoi(entry.c_str() + at + key.size());
}

class QVLogQueuedTest : public ::testing::Test {
protected:
    void TearDown() override { QVLogFini(); }
    std::vector<std::string> Entries(const fs::path& p) {
        std::vector<std::string> e;
        std::uint64_t next = 0;
        std::string error;
        EXPECT_TRUE(qvlog::ReadEntries(p.string(), 0, e, next, &error)) << error;
        return e;
    }
    sorvik::test::TempHome home_;
    fs::path folder_ = home_.path() / "Log";
};

// Entries of several threads all arrive, each thread's in its order, and an
// entry written directly goes after what its thread queued before it.
TEST_F(QVLogQueuedTest, EveryEntryArrivesInOrderBesideDirectOnes) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 0, 255, FALSE, FALSE, 0));
    CQVLog queued, direct;
    ASSERT_TRUE(queued.storage(folder_.c_str(), "Q", "q", FALSE, FALSE));
    ASSERT_TRUE(direct.storage(folder_.c_str(), "Q", "d", FALSE, FALSE));
    queued.SetQueued(TRUE);
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                queued.Write(QVLOG_INFO, "t%d n%d", t, i);
        });
    queued.Write(QVLOG_INFO, "before");
    direct.Write(QVLOG_INFO, "after");
    for (auto& th : threads)
        th.join();

    std::vector<std::string> entries = Entries(folder_ / "Q.log");
    ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kEach + 2));
    std::vector<int> last(kThreads, -1);
    int before = -1, after = -1;
    for (size_t k = 0; k < entries.size(); ++k) {
        const std::string& e = entries[k];
        if (e.find("\tbefore") != std::string::npos)
            before = static_cast<int>(k);
        if (e.find("\tafter") != std::string::npos)
            after = static_cast<int>(k);
        int t = NumberAfter(e, "\tt");
        if (t < 0)
            continue;
        int n = NumberAfter(e, " n");
        ASSERT_TRUE(t < kThreads) << e;
        EXPECT_EQ(n, last[static_cast<size_t>(t)] + 1) << e;
        last[static_cast<size_t>(t)] = n;
    }
    EXPECT_GE(before, 0);
    EXPECT_GT(after, before);
    EXPECT_EQ(entries[static_cast<size_t>(after)].rfind("d\t", 0), 0u);
}

// Enciphered files: the writer thread seals the entries as the caller would;
// closing the log writes what is queued.
TEST_F(QVLogQueuedTest, EncipheredEntriesAreWrittenByClose) {
    ASSERT_TRUE(QVLogInit(folder_.c_str(), 0, 255, TRUE, FALSE, 0));
    CQVLog log;
    ASSERT_TRUE(log.storage(folder_.c_str(), "E", "e", FALSE, TRUE));
    log.SetQueued(TRUE);
    log.Write(QVLOG_INFO, "one\ntwo");
    log.Write(QVLOG_ERROR, "three");
    QVLogFini();
    ASSERT_TRUE(qvlog::IsEnciphered((folder_ / "E.log").string()));
    std::string text, error;
    ASSERT_TRUE(qvlog::ReadAllText((folder_ / "E.log").string(), text, &error)) << error;
    EXPECT_NE(text.find("\tinfo\tone\n\t| two\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\terror\tthree\n"), std::string::npos) << text;
}

// Runs this test program again with one more environment entry; true when
// it ended with 0.
bool RunSelfWith(const std::string& env) {
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(const_cast<char*>(env.c_str()));
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The thread id of an entry is the writing thread's, in a forked process too.
TEST_F(QVLogQueuedTest, ForkedProcessWritesItsOwnThreadId) {
    fs::create_directories(folder_);
    ASSERT_TRUE(RunSelfWith("QVLOG_FORK_CHILD=" + folder_.string()));
    std::vector<std::string> entries = Entries(folder_ / "F.log");
    ASSERT_EQ(entries.size(), 2u);
    for (const std::string& e : entries) {
        SCOPED_TRACE(e);
        int tid = NumberAfter(e, "[");
        int pid = NumberAfter(e, e.find("parent") != std::string::npos ? "parent " : "child ");
        EXPECT_GT(pid, 0);
        EXPECT_EQ(tid, pid);  // each process's one thread has the process's id
    }
}

// A process that ends normally (exit, no QVLogFini) loses nothing it queued.
TEST_F(QVLogQueuedTest, NothingIsLostAtExit) {
    fs::create_directories(folder_);
    ASSERT_TRUE(RunSelfWith("QVLOG_QUEUED_CHILD=" + folder_.string()));
    std::vector<std::string> entries = Entries(folder_ / "Q.log");
    ASSERT_EQ(entries.size(), static_cast<size_t>(kChildEntries));
    for (int i = 0; i < kChildEntries; ++i)
        EXPECT_EQ(NumberAfter(entries[static_cast<size_t>(i)], "entry "), i);
}

} // namespace
