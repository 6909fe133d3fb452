/*
 * Takes a process snapshot while a forked child is known to be alive, then walks it and checks
 * order, names and parents. The walk depends on dwSize being set first, and it can be restarted on
 * the same handle until that is closed.
 */
#include "win32/sync.h"
#include "win32/toolhelp.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

TEST(Toolhelp, SnapshotListsThisProcessAndAChild) {
    pid_t child = fork();
    if (child == 0) {
        // Sleeps until the kill at the end, so the child exists when the snapshot is taken.
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snap, INVALID_HANDLE_VALUE);
    PROCESSENTRY32 e{};
    EXPECT_FALSE(Process32First(snap, &e));   // dwSize not set
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
    e.dwSize = sizeof e;
    bool self = false, sawChild = false;
    DWORD previous = 0;
    int count = 0;
    for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) {
        // Strictly rising ids also rule out a process listed twice.
        EXPECT_GT(e.th32ProcessID, previous);
        previous = e.th32ProcessID;
        ++count;
        if (e.th32ProcessID == static_cast<DWORD>(getpid())) {
            self = true;
            EXPECT_STREQ(e.szExeFile, "test_win32");
            EXPECT_EQ(e.th32ParentProcessID, static_cast<DWORD>(getppid()));
            EXPECT_GE(e.cntThreads, 1u);
        }
        if (e.th32ProcessID == static_cast<DWORD>(child)) {
            sawChild = true;
            EXPECT_EQ(e.th32ParentProcessID, static_cast<DWORD>(getpid()));
        }
    }
    // Tells a walk that reached its end from one that broke off.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(self);
    EXPECT_TRUE(sawChild);
    EXPECT_GE(count, 2);
    // Starting again gives the first process again.
    ASSERT_TRUE(Process32First(snap, &e));
    EXPECT_TRUE(CloseHandle(snap));
    EXPECT_FALSE(Process32First(snap, &e));
    EXPECT_EQ(CreateToolhelp32Snapshot(0x8, 0), INVALID_HANDLE_VALUE);
    kill(child, SIGKILL);
    // Reaps the killed child so that no zombie stays behind.
    waitpid(child, nullptr, 0);
}
