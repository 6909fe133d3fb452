// Peers of another user are refused: by the socket folder's mode and, behind
// it, by the user id that each end reads from the other (SO_PEERCRED).
#include "base/ipc/unix_socket.h"
#include "win32/pipe.h"
#include "win32/sync.h"

#include "ipc_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sock = win32::ipc::sock;

namespace {

constexpr uid_t kOtherUid = 65534;   // nobody

// Runs `fn` in a child that has become another user; returns its exit code.
template <class Fn>
int RunAsOtherUser(Fn fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kOtherUid) != 0 || ::setuid(kOtherUid) != 0)
            ::_exit(90);
        ::_exit(fn());
    }
    int status = 0;
    for (int i = 0; i < 500; ++i) {   // at most 5 s
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return 98;
}

TEST(Peer, OnlyTheSameUserIsAllowed) {
    EXPECT_TRUE(sock::PeerUidAllowed(::getuid()));
    EXPECT_FALSE(sock::PeerUidAllowed(::getuid() + 1));
    EXPECT_FALSE(sock::PeerUidAllowed(kOtherUid == ::getuid() ? 0 : kOtherUid));
}

TEST(Peer, SocketOfAnotherUserIsRefusedByBothEnds) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    // A folder and socket that the other user may reach, so that only the
    // credential check stands between them.
    std::string dir = (std::filesystem::temp_directory_path() / "sorvik-peer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    ::chmod(dir.c_str(), 0777);
    std::string path = dir + "/peer.sock";
    int lfd = sock::Listen(path);
    ASSERT_GE(lfd, 0) << errno;
    ::chmod(path.c_str(), 0666);

    int code = RunAsOtherUser([&] {
        int fd = sock::Connect(path);
        if (fd < 0)
            return 10;
        std::string why;
        bool allowed = sock::CheckPeer(fd, &why);   // the server is root: refused
        return allowed ? 11 : 0;
    });
    if (code != 90) {
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(sock::WaitReadable(lfd, 2000));
        int c = sock::Accept(lfd);
        // The child may already be gone; its credentials stay with the socket.
        EXPECT_GE(c, 0);
        if (c >= 0) {
            std::string why;
            pid_t pid = 0;
            EXPECT_FALSE(sock::CheckPeer(c, &why, &pid));
            EXPECT_NE(why.find("65534"), std::string::npos) << why;
            sock::Close(c);
        }
    }
    sock::Close(lfd);
    std::filesystem::remove_all(dir);
    if (code == 90)
        GTEST_SKIP() << "cannot become another user here";
}

TEST(Peer, PipeOfAnotherUserIsOutOfReach) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to run a peer as another user";
    sorvik::ipctest::RuntimeDir rt;
    std::string name = sorvik::ipctest::PipeName("private");
    HANDLE s = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(s, INVALID_HANDLE_VALUE);
    int code = RunAsOtherUser([&] {
        HANDLE c = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        return c == INVALID_HANDLE_VALUE ? 0 : 12;
    });
    CloseHandle(s);
    if (code == 90)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(code, 0);
    struct stat st;
    ASSERT_EQ(::stat((rt.path() + "/sorvik").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
