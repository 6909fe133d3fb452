// The managers of the spreadsheet feeds and of the broker's quote library:
// the DDE feed runs from the second pass to the third, the real-time-data
// feed from the first pass, a set-up option on the command line starts no
// feed, a feed socket held by another copy does not stop this one, and the
// broker's library is loaded by name only when it is there and switched on.
#include "app_fixture.h"

#include "app/managers/mgrdde.h"
#include "app/managers/mgrquoteapi.h"
#include "app/managers/mgrrtd.h"
#include "app/managers/qvcmgr.h"
#include "qvexcelap/feed.h"
#include "win32/module.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace apptest {
namespace {

class FeedMgrTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        appId_ = UniqueAppId("feeds");
        ASSERT_TRUE(app_->ReadVersionInfo(WriteVersionFile(appId_, "3.1.0.2", "Tw").c_str()));
        ASSERT_EQ(std::string(GetQvAppId()), appId_);
    }
    void TearDown() override {
        app_->m_lpCmdLine = nullptr;
        AppTest::TearDown();
    }
    // Whether the feed of this kind answers a PING.
    bool Answers(const char* kind) {
        qvfeed::FeedClient client;
        if (!client.Connect(kind, appId_)) return false;
        if (!client.Send(qvfeed::Request{qvfeed::Verb::Ping, "", "", 0})) return false;
        qvfeed::Message m;
        return client.Receive(m, 5000) && m.kind == "PONG";
    }
    std::string appId_;
    std::string cmdLine_;
};

TEST_F(FeedMgrTest, DdeFeedRunsFromTheSecondPassToTheThird) {
    MgrDDE dde;
    EXPECT_FALSE(Answers("dde"));
    EXPECT_EQ(dde.InitPos(nullptr), 1);
    EXPECT_FALSE(dde.GetSafeHwnd()) << "the DDE manager makes no window";
    EXPECT_TRUE(Answers("dde"));
    EXPECT_EQ(dde.OnServiceNotify(3, 0), 0);
    EXPECT_EQ(dde.TermPre(), 1);
    EXPECT_FALSE(Answers("dde"));
    EXPECT_EQ(dde.TermPos(), 1);
    EXPECT_TRUE(dde.IsTerminated());
}

TEST_F(FeedMgrTest, RtdFeedRunsFromTheFirstPassAndKeepsItsTerminatedFlag) {
    MgrRTD rtd;
    int goOn = 0;
    EXPECT_EQ(rtd.InitPre(&goOn), 1);
    EXPECT_EQ(goOn, 1);
    EXPECT_TRUE(Answers("rtd"));
    EXPECT_EQ(rtd.TermPre(), 1);
    EXPECT_FALSE(Answers("rtd"));
    EXPECT_EQ(rtd.TermPos(), 1);
    EXPECT_EQ(rtd.TermPos(), 1) << "a second last pass stops the stopped feed again";
    EXPECT_FALSE(rtd.IsTerminated());
}

TEST_F(FeedMgrTest, RtdSetUpOptionStartsNoFeedAndEndsTheRun) {
    cmdLine_ = "/RegServer";
    app_->m_lpCmdLine = cmdLine_.data();
    MgrRTD rtd;
    int goOn = 1;
    EXPECT_EQ(rtd.InitPre(&goOn), 1);
    EXPECT_EQ(goOn, 0);
    EXPECT_FALSE(Answers("rtd"));
    rtd.TermPos();
}

TEST_F(FeedMgrTest, FeedHeldByAnotherCopyLeavesThisCopyRunning) {
    // Another copy of the program (under another home folder) serves the
    // feed of this application id.
    const std::string path = qvfeed::FeedSocketPath("dde", appId_);
    ASSERT_FALSE(path.empty());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    ASSERT_EQ(::listen(fd, 4), 0);

    MgrDDE dde;
    EXPECT_EQ(dde.InitPos(nullptr), 1);
    dde.TermPre();
    ::close(fd);
    ::unlink(path.c_str());
}

// The broker's quote library, as built-in exports that record their calls.
std::vector<std::string> g_quoteCalls;
BOOL QuoteInit(HINSTANCE, const char*, const char* classId, const char* instanceId) {
    g_quoteCalls.push_back(std::string("init ") + classId + " " + instanceId);
    return TRUE;
}
BOOL QuoteCmdLine(const char*, int*, int*) {
    g_quoteCalls.push_back("cmdline");
    return TRUE;
}
BOOL QuoteRegister() {
    g_quoteCalls.push_back("register");
    return TRUE;
}
void QuoteFini() { g_quoteCalls.push_back("fini"); }

TEST_F(FeedMgrTest, BrokerQuoteLibraryIsLoadedOnlyWhenPresentAndSwitchedOn) {
    {
        // No such library: the manager stays inactive and start-up goes on.
        MgrQuoteAPI quote;
        int goOn = 0;
        EXPECT_EQ(quote.InitPre(&goOn), 1);
        EXPECT_EQ(goOn, 1);
        EXPECT_FALSE(quote.IsLoaded());
        EXPECT_EQ(quote.TermPos(), 1);
    }
    const char* lib = MgrQuoteAPI::kLibraryName;
    win32::RegisterBuiltinExport(lib, "VDQuoteInit", reinterpret_cast<FARPROC>(&QuoteInit));
    win32::RegisterBuiltinExport(lib, "VDQuoteProcessCmdLine", reinterpret_cast<FARPROC>(&QuoteCmdLine));
    win32::RegisterBuiltinExport(lib, "VDQuoteRegisterClassFactory", reinterpret_cast<FARPROC>(&QuoteRegister));
    win32::RegisterBuiltinExport(lib, "VDQuoteFini", reinterpret_cast<FARPROC>(&QuoteFini));
    {
        g_quoteCalls.clear();
        MgrQuoteAPI quote;
        int goOn = 0;
        EXPECT_EQ(quote.InitPre(&goOn), 1);
        EXPECT_TRUE(quote.IsLoaded());
        EXPECT_EQ(quote.InitPos(nullptr), 1);
        EXPECT_FALSE(quote.GetSafeHwnd());
        EXPECT_EQ(quote.TermPos(), 1);
        const std::vector<std::string> expected = {
            std::string("init ") + MgrQuoteAPI::kClassId + " " + MgrQuoteAPI::kInstanceId, "cmdline", "register",
            "fini"};
        EXPECT_EQ(g_quoteCalls, expected);
    }
    {
        // "QuoteAPI" 0 in qv.ini: nothing is loaded or called.
        WriteFile(InstallDir() / "qv.ini", "[RT]\nQuoteAPI=0\n");
        g_quoteCalls.clear();
        MgrQuoteAPI quote;
        int goOn = 0;
        EXPECT_EQ(quote.InitPre(&goOn), 1);
        EXPECT_FALSE(quote.IsLoaded());
        EXPECT_EQ(quote.TermPos(), 1);
        EXPECT_TRUE(g_quoteCalls.empty());
    }
}

TEST_F(FeedMgrTest, TradeServiceConnectedFollowsTheTradeConnection) {
    // No trading service at an index that is out of range or negative.
    EXPECT_FALSE(IsTradeServiceConnected(-1));
    EXPECT_FALSE(IsTradeServiceConnected(99));
}

} // namespace
} // namespace apptest
