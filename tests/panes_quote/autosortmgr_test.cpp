// The automatic-sort request manager: a new (disabled) manager holds and
// creates nothing; with a request service it fills, runs and ends requests
// by id, and frees them once each, in ascending unsigned id order.
#include "common/base/hostservices.h"
#include "panes/quotelist/autosortrequestmgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A request that writes down what is done to it.
class RecordingRequest : public IHostRequest {
public:
    // The log is borrowed and must outlive the request. Requests of one test share it, so it also
    // shows the order of calls across requests.
    RecordingRequest(int id, std::vector<std::string>* log) : m_id(id), m_log(log) {}
    int GetId() override { return m_id; }
    void SetOption(int v) override { Note("option " + std::to_string(v)); }
    void SetService(const char* s) override { Note(std::string("service ") + s); }
    void SetCommand(const char* s) override { Note(std::string("command ") + s); }
    void SetParameter(const char* s) override { Note(std::string("parameter ") + s); }
    // The length is passed on explicitly, so the data needs no terminating zero.
    void SetData(const void* d, int n) override { Note("data " + std::string(static_cast<const char*>(d), n)); }
    void Resume() override { Note("resume"); }
    void Suspend() override { Note("suspend"); }
    void Stop() override { Note("stop"); }
    void Close() override { Note("close"); }
    // The buffer is allocated with new[] and handed over; the request keeps no pointer to it. An
    // empty reply still returns TRUE, with length 0, so a FALSE from the manager in that case is
    // the manager's own decision.
    BOOL GetResult(int value, char** buffer, int* length, int) override {
        Note("result " + std::to_string(value));
        *buffer = new char[reply.size() + 1];
        // The terminator is copied too, but the length reported afterwards leaves it out.
        std::memcpy(*buffer, reply.c_str(), reply.size() + 1);
        *length = static_cast<int>(reply.size());
        return TRUE;
    }
    void SetInterval(int ms) override { Note("interval " + std::to_string(ms)); }
    // Public so that a test can change the answer while the manager already holds the request.
    std::string reply;

private:
    // Puts the id in front of each entry, as in "7 resume", so that entries of several requests
    // can be told apart.
    void Note(const std::string& what) { m_log->push_back(std::to_string(m_id) + " " + what); }
    int m_id;
    std::vector<std::string>* m_log;
};

// Owns its requests and hands out pointers into the vector. Tests must add every request before
// the first NewRequest, because a growing vector moves its elements and leaves the pointers
// dangling. Closing a request only writes a log entry; the memory goes with the vector.
class Service : public IHostRequestService {
public:
    IHostRequest* NewRequest() override {
        // Running out of prepared requests plays the part of a service that cannot make one;
        // CreateRequest then answers 0.
        if (next >= requests.size()) return nullptr;
        return &requests[next++];
    }
    std::vector<RecordingRequest> requests;
    size_t next = 0;
};

// A manager of a host that offers a request service.
class ServedMgr : public CAutoSortRequestMgr {
public:
    // A plain manager starts disabled, so it is switched on here. The service is borrowed and must
    // outlive the manager, whose destruction still stops and closes the requests.
    explicit ServedMgr(Service* service) : m_service(service) { SetEnabled(TRUE); }

protected:
    // Replaces the lookup in the host, which offers no service in these tests. This override is
    // already gone when the base destructor runs, so the cleanup there has to work from the
    // requests the manager holds.
    IHostRequestService* FindRequestService() override { return m_service; }

private:
    Service* m_service;
};

TEST(AutoSortRequestMgr, ANewManagerIsDisabledAndAnswersNoToEveryId) {
    CAutoSortRequestMgr mgr;
    mgr.Init(nullptr, nullptr);
    EXPECT_FALSE(mgr.IsEnabled());
    EXPECT_EQ(mgr.CreateRequest(0), 0) << "the owning pane then sorts on its own timer";
    EXPECT_EQ(GetHostServices()->GetRequestService(), nullptr) << "the host offers no request service";
    // 0 is what a failed CreateRequest returns, while -1 can be a real id, as the last test shows.
    for (int id : {0, 1, -1}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(mgr.SendSortCommand(id, 0, "x", 1, 10000));
        EXPECT_FALSE(mgr.ResumeRequest(id));
        EXPECT_FALSE(mgr.SuspendRequest(id));
        EXPECT_FALSE(mgr.StopRequest(id));
        EXPECT_FALSE(mgr.RemoveRequest(id));
        EXPECT_FALSE(mgr.HasRequest(id));
        // An unknown id leaves the caller's text as it was. A known id with an empty reply clears
        // it, as the next test shows; both return FALSE.
        CString text = "kept";
        EXPECT_FALSE(mgr.GetRequestResult(id, 3, text));
        EXPECT_EQ(text, "kept");
    }
    mgr.RemoveAllRequests();
    EXPECT_EQ(mgr.GetRequestCount(), 0);
}

TEST(AutoSortRequestMgr, ASentSortCommandFillsTheRequestInOrderAndRunsIt) {
    std::vector<std::string> log;
    Service service;
    service.requests.emplace_back(7, &log);
    ServedMgr mgr(&service);
    ASSERT_EQ(mgr.CreateRequest(0), 7);
    EXPECT_TRUE(mgr.HasRequest(7));
    // TRUE alone does not prove that a command was sent, so the log is checked as well.
    EXPECT_TRUE(mgr.SendSortCommand(7, 1, "ignored", 1, 10000)) << "a non-zero reserved word touches nothing";
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(mgr.SendSortCommand(7, 0, "1,Q200;48;0", 1, 10000));
    EXPECT_TRUE(mgr.ResumeRequest(7));
    EXPECT_TRUE(mgr.SuspendRequest(7));
    // The whole log is compared, so an extra, missing or swapped call fails. The arguments 1 and
    // 10000 arrive as option and interval, the data goes in last, and the empty parameter leaves
    // just the recorder's blank after the word.
    const std::vector<std::string> expected = {"7 service KSSort", "7 command Sort", "7 parameter ",
                                               "7 option 1",       "7 interval 10000", "7 data 1,Q200;48;0",
                                               "7 resume",         "7 suspend"};
    EXPECT_EQ(log, expected);

    CString text = "before";
    EXPECT_FALSE(mgr.GetRequestResult(7, 5, text)) << "an empty reply";
    EXPECT_EQ(text, "");
    // The manager holds a pointer to this very element, so the new reply is what it reads next.
    service.requests[0].reply = "<Result ID=\"2330.1\"/>";
    EXPECT_TRUE(mgr.GetRequestResult(7, 5, text));
    EXPECT_EQ(text, "<Result ID=\"2330.1\"/>");

    EXPECT_TRUE(mgr.StopRequest(7));
    EXPECT_TRUE(mgr.RemoveRequest(7));
    EXPECT_FALSE(mgr.HasRequest(7));
    // The entry can still be read after the removal, since the service keeps the element and the
    // test keeps the log.
    EXPECT_EQ(log.back(), "7 close");
}

TEST(AutoSortRequestMgr, DeletingStopsAndClosesEachRequestOnceInUnsignedIdOrder) {
    std::vector<std::string> log;
    Service service;
    // The vector may still grow here because no pointer has been handed out yet. The id 5 comes
    // twice on purpose.
    for (int id : {-1, 5, 2, 5}) service.requests.emplace_back(id, &log);
    {
        // The inner block destroys the manager while the service and the log are still alive, so
        // the log can be checked afterwards.
        ServedMgr mgr(&service);
        EXPECT_EQ(mgr.CreateRequest(0), -1);
        EXPECT_EQ(mgr.CreateRequest(0), 5);
        EXPECT_EQ(mgr.CreateRequest(0), 2);
        // This call uses up the service's fourth request but adds nothing to the manager: the
        // count stays 3 and the log ends with a single stop and close for 5.
        EXPECT_EQ(mgr.CreateRequest(0), 5) << "an id already known keeps its first request";
        EXPECT_EQ(mgr.GetRequestCount(), 3);
        EXPECT_EQ(mgr.CreateRequest(0), 0) << "the service made none";
    }
    // As an unsigned number -1 is the largest value, 4294967295 in 32 bits, so it comes last; a
    // signed order would put it first.
    const std::vector<std::string> expected = {"2 stop", "2 close", "5 stop", "5 close", "-1 stop", "-1 close"};
    EXPECT_EQ(log, expected);
}

} // namespace
