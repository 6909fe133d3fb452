// The folder-tree watcher: which changes reach the listener (names in the
// tree, also in sub-folders made later; not contents), its one thread, and
// the ends of a watch (stop, destruction, a folder that can't be watched).
// Waits are bounded polls for a condition.
#include "info/foldertreewatcher.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using foldertree::CFolderListener;
using foldertree::CFolderWatcher;

int ThreadCount()
{
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        ::closedir(d);
    }
    return n;
}

// True once `done` holds, false when it has not within ten seconds.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct Counter : CFolderListener {
    void OnFolderChanged() override
    {
        const int n = ++calls;
        if (n <= throwing)
            throw std::runtime_error("listener failed");
    }
    std::atomic<int> calls{0};
    int throwing = 0;   // the first calls that throw
};

class FolderWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = home.path() / "Favorite";
        fs::create_directories(root / "Stocks");
        std::ofstream(root / "Stocks" / "old.qal") << "a";
        // The threads of an earlier test's watch end after its watcher has
        // gone: the count is taken once they have, so that it holds this
        // test's threads alone. The first test takes the count with no watch.
        static const int idle = ThreadCount();
        WaitFor([] { return ThreadCount() <= idle; });
        baseThreads = ThreadCount();
    }
    // Starts watching `root` and waits until the watch thread is up, so that
    // what the test changes afterwards is seen.
    void StartWatch()
    {
        watcher.SetFolder(CString(root.string().c_str()));
        watcher.SetListener(&listener);
        ASSERT_TRUE(watcher.Start());
        // The watch thread and the thread of its change notification.
        ASSERT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads + 2; })) << ThreadCount();
    }
    // Waits for a call after the ones seen so far.
    bool NextCall(int& seen)
    {
        const int before = seen;
        const bool got = WaitFor([&] { return listener.calls.load() > before; });
        seen = listener.calls.load();
        return got;
    }

    sorvik::test::TempHome home;
    fs::path root;
    int baseThreads = 0;
    Counter listener;
    CFolderWatcher watcher;
};

TEST_F(FolderWatch, NameChangesInASubFolderCallTheListener)
{
    StartWatch();
    const fs::path sub = root / "Stocks";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"create a file", [&] { std::ofstream(sub / "new.qal") << "x"; }},
        {"rename a file", [&] { fs::rename(sub / "new.qal", sub / "renamed.qal"); }},
        {"delete a file", [&] { fs::remove(sub / "renamed.qal"); }},
        {"create a folder", [&] { fs::create_directory(sub / "Inner"); }},
        {"delete a folder", [&] { fs::remove(sub / "Inner"); }},
    };
    int seen = 0;
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(NextCall(seen)) << c.what;
    }
}

TEST_F(FolderWatch, ContentChangesAloneDoNotCallTheListener)
{
    StartWatch();
    {
        std::ofstream out(root / "Stocks" / "old.qal", std::ios::app);
        out << "more content";
    }
    fs::permissions(root / "Stocks" / "old.qal", fs::perms::owner_exec, fs::perm_options::add);
    // (The pause gives a wrong call for them time to show; it decides
    // nothing when there is none.)
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(listener.calls.load(), 0);
    // A name change after them: once its call came and the watch has ended,
    // it is the only call there was.
    std::ofstream(root / "marker.qal") << "m";
    ASSERT_TRUE(WaitFor([&] { return listener.calls.load() >= 1; }));
    watcher.Stop();
    EXPECT_EQ(listener.calls.load(), 1);
}

TEST_F(FolderWatch, AFolderMadeAfterTheStartIsWatchedToo)
{
    StartWatch();
    int seen = 0;
    fs::create_directory(root / "Later");
    ASSERT_TRUE(NextCall(seen));
    fs::create_directory(root / "Later" / "Deeper");
    ASSERT_TRUE(NextCall(seen));
    std::ofstream(root / "Later" / "Deeper" / "late.qal") << "x";
    EXPECT_TRUE(NextCall(seen));
}

TEST_F(FolderWatch, StartingTwiceLeavesOneThreadAndStopEndsIt)
{
    StartWatch();
    ASSERT_TRUE(watcher.Start());
    // The first watch ended before the second began: never more than one.
    ASSERT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads + 2; })) << ThreadCount();
    std::ofstream(root / "one.qal") << "x";
    EXPECT_TRUE(WaitFor([&] { return listener.calls.load() >= 1; }));
    watcher.Stop();
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads; })) << ThreadCount();
    // A second stop has nothing to do.
    watcher.Stop();
}

TEST_F(FolderWatch, SettingTheFolderStopsTheWatch)
{
    StartWatch();
    watcher.SetFolder(CString((root / "Stocks").string().c_str()));
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads; })) << ThreadCount();
}

TEST_F(FolderWatch, DestroyingARunningWatcherStopsItsThread)
{
    {
        CFolderWatcher other;
        other.SetFolder(CString(root.string().c_str()));
        other.SetListener(&listener);
        ASSERT_TRUE(other.Start());
        ASSERT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads + 2; }));
    }
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads; })) << ThreadCount();
}

TEST_F(FolderWatch, FoldersThatCannotBeWatched)
{
    // No folder: nothing starts.
    EXPECT_FALSE(watcher.Start());
    watcher.Stop();   // without a thread
    // A folder that is not there: no thread, and nothing is said.
    watcher.SetFolder(CString((root / "Missing").string().c_str()));
    watcher.SetListener(&listener);
    EXPECT_TRUE(watcher.Start());
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads; })) << ThreadCount();
    fs::create_directory(root / "Missing");
    watcher.Stop();   // after a thread that ended by itself
    // The same watcher still watches the folder it is given next.
    watcher.SetFolder(CString(root.string().c_str()));
    StartWatch();
    std::ofstream(root / "Missing" / "now.qal") << "x";
    EXPECT_TRUE(WaitFor([&] { return listener.calls.load() >= 1; }));
}

TEST_F(FolderWatch, AChangeRightAfterTheStartIsSeen)
{
    // No wait for the thread: the watch is armed when Start returns.
    watcher.SetFolder(CString(root.string().c_str()));
    watcher.SetListener(&listener);
    ASSERT_TRUE(watcher.Start());
    std::ofstream(root / "Stocks" / "new.qal") << "x";
    EXPECT_TRUE(WaitFor([&] { return listener.calls.load() >= 1; }));
}

TEST_F(FolderWatch, AFailingListenerDoesNotEndTheWatch)
{
    listener.throwing = 1;
    StartWatch();
    int seen = 0;
    std::ofstream(root / "first.qal") << "x";
    ASSERT_TRUE(NextCall(seen));
    std::ofstream(root / "second.qal") << "x";
    EXPECT_TRUE(NextCall(seen));
}

} // namespace

namespace {

// A listener that stays inside its call until it is let go.
struct Blocking : CFolderListener {
    void OnFolderChanged() override
    {
        ++calls;
        inside = true;
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        inside = false;
    }
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
};

TEST_F(FolderWatch, AThreadStillInTheListenerIsGivenUpAndEndsByItself)
{
    Blocking busy;
    watcher.SetFolder(CString(root.string().c_str()));
    watcher.SetListener(&busy);
    ASSERT_TRUE(watcher.Start());
    std::ofstream(root / "first.qal") << "x";
    ASSERT_TRUE(WaitFor([&] { return busy.inside.load(); }));
    // Stop waits its five seconds, then returns all the same.
    const auto asked = std::chrono::steady_clock::now();
    watcher.Stop();
    EXPECT_GE(std::chrono::steady_clock::now() - asked,
              std::chrono::milliseconds(CFolderWatcher::kStopWaitMs - 100));
    EXPECT_TRUE(busy.inside.load()) << "the listener's call is not cut short";
    watcher.Stop();   // the handle is gone: nothing to do

    // The same watcher starts a watch of its own while the old thread waits.
    watcher.SetListener(&listener);
    ASSERT_TRUE(watcher.Start());
    std::ofstream(root / "Stocks" / "second.qal") << "x";
    EXPECT_TRUE(WaitFor([&] { return listener.calls.load() >= 1; }));
    // Let go, the old thread ends on its stop request and calls nobody again.
    busy.release = true;
    EXPECT_TRUE(WaitFor([&] { return !busy.inside.load(); }));
    watcher.Stop();
    EXPECT_TRUE(WaitFor([&] { return ThreadCount() == baseThreads; })) << ThreadCount();
    EXPECT_EQ(busy.calls.load(), 1);
}

} // namespace
