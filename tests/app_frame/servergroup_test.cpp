// The server-group service over the session's login information, and the
// estimate of the quote server's clock with a local clock the test moves.
#include "app/mainframe/servergroupsvc.h"

#include "qvs/qvsapi.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const CStringArray& a) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
    return out;
}

TEST(ServerGroupSvc, OtherGroupsLeaveOutEmptyPiecesAndTheCurrentOne) {
    struct Case {
        const char* list;
        const char* current;
        std::vector<std::string> others;
    } const cases[] = {
        {"A,,B,C", "B", {"A", "C"}},
        {"", "B", {}},
        {"A,B", "X", {"A", "B"}},   // the current group not listed: nothing removed
        {"B,A,B", "B", {"A", "B"}}, // only the first equal entry goes
        {"a,B", "A", {"a", "B"}},   // compared with case
        {",B,", "", {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        CStringArray out;
        CServerGroupChangeSvcImpl::SplitOthers(c.list, c.current, out);
        EXPECT_EQ(Texts(out), c.others);
    }
}

TEST(ServerGroupSvc, ReadsTheSessionsLoginInformation) {
    QVSSetLoginInfo(CServerGroupChangeSvcImpl::kItemGroupId, "G2");
    QVSSetLoginInfo(CServerGroupChangeSvcImpl::kItemGroupName, "North");
    QVSSetLoginInfo(CServerGroupChangeSvcImpl::kItemGroupIds, "G1,G2,G3");
    QVSSetLoginInfo(CServerGroupChangeSvcImpl::kItemGroupNames, "South,North,,East");
    CServerGroupChangeSvcImpl svc;
    IServerGroupChangeSvc& groups = svc;
    EXPECT_EQ(groups.CurrentServerGroupID(), "G2");
    EXPECT_EQ(groups.CurrentServerGroupName(), "North");
    EXPECT_EQ(Texts(groups.OtherServerGroupIDs()), (std::vector<std::string>{"G1", "G3"}));
    EXPECT_EQ(Texts(groups.OtherServerGroupNames()), (std::vector<std::string>{"South", "East"}));
    // The quote service manager is asked; a swap that finds no group to move
    // to (no session here) still reports TRUE.
    EXPECT_TRUE(groups.HandleChangeServerGroup("G1"));
    for (int item : {29, 30, 33, 34}) QVSSetLoginInfo(item, "");
    EXPECT_TRUE(groups.CurrentServerGroupID().IsEmpty());
    EXPECT_EQ(groups.OtherServerGroupIDs().GetSize(), 0);
}

class ServerClockTest : public ::testing::Test {
protected:
    int32_t local = 1'000'000;
    int date = 20240102, time = 93000;
    int asked = 0;
    CServerClock clock{[this] { return local; },
                       [this](int& d, int& t) {
                           ++asked;
                           d = date;
                           t = time;
                       }};
    static int32_t ServerSeconds(int d, int t) {
        std::tm parts{};
        parts.tm_year = d / 10000 - 1900;
        parts.tm_mon = d / 100 % 100 - 1;
        parts.tm_mday = d % 100;
        parts.tm_hour = t / 10000;
        parts.tm_min = t / 100 % 100;
        parts.tm_sec = t % 100;
        parts.tm_isdst = -1;
        return static_cast<int32_t>(std::mktime(&parts));
    }
};

TEST_F(ServerClockTest, AFreshClockAsksTheServer) {
    const int32_t server = ServerSeconds(date, time);
    EXPECT_EQ(clock.Now(FALSE), server);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(clock.GetOffset(), server - local);
    EXPECT_EQ(clock.GetLastSync(), local);
}

TEST_F(ServerClockTest, TheServerIsAskedAgainAfterFiveMinutesOrAClockSetBack) {
    // The test's server clock stands still, so every answer is `server`.
    const int32_t server = ServerSeconds(date, time);
    clock.Now(FALSE);
    struct Step {
        int32_t advance;  // local seconds added before the call
        BOOL force;
        int asked;        // questions to the server so far
        int32_t ahead;    // the estimate's lead over the server's answer
    } const steps[] = {
        {299, FALSE, 1, 299},  // only the local clock advances the estimate
        {1, FALSE, 2, 0},      // 300 seconds after the last question
        {10, TRUE, 3, 0},      // forced
        {-20, FALSE, 4, 0},    // the local clock went back before the last question
        {5, FALSE, 4, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.advance);
        local += s.advance;
        EXPECT_EQ(clock.Now(s.force), server + s.ahead);
        EXPECT_EQ(asked, s.asked);
    }
}

TEST_F(ServerClockTest, WithoutAServerTimeTheLocalTimeIsGiven) {
    time = -1;
    EXPECT_EQ(clock.Now(FALSE), local);
    EXPECT_EQ(clock.GetServerNow(), 0);
    // A later question that succeeds gives the server's time again.
    time = 93000;
    local += CServerClock::kResyncSeconds;
    EXPECT_EQ(clock.Now(FALSE), ServerSeconds(date, time));
    clock.Reset();
    EXPECT_EQ(clock.GetLocalNow(), 0);
    EXPECT_EQ(clock.GetLastSync(), 0);
}

} // namespace
