// The manager registry: the four passes in their order and on their threads,
// a first pass that fails or asks to stop, a last pass that hangs or throws,
// the manager base's window, and the program's registry as the parts below
// the application reach it.
#include "common/managers/managerregistry.h"
#include "common/managers/mgrbase.h"
#include "app/managers/mgrmsg.h"
#include "app/managers/mgrqvs.h"
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "trade/connection/mgrvt2.h"
#include "win32/app.h"
#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/sync.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// One pass as a manager entered it. The thread id is kept so that a test can tell the passes run
// on the manager thread from those run on its own.
struct Call {
    std::string who;
    std::string pass;
    DWORD thread;
};

// Written from the manager thread while the test thread reads it, so adding and reading both take
// the mutex.
struct Journal {
    std::mutex mu;
    std::vector<Call> calls;
    void Add(const std::string& who, const char* pass) {
        std::lock_guard lock(mu);
        // The thread id is the one of the calling thread, so Add has to be called from inside the
        // pass it records.
        calls.push_back({who, pass, ::GetCurrentThreadId()});
    }
    // Gives back a copy and removes nothing, so a second Take holds the earlier calls again.
    // FirstPass compares whole journals before and after Term on that ground.
    std::vector<Call> Take() {
        std::lock_guard lock(mu);
        return calls;
    }
};

// What a recording manager does in its first and last pass.
enum class Act { Ok, FailInitPre, StopInitPre, FailInitPos, ThrowTermPos, HangTermPos };

// Every pass writes its journal entry before it acts, so a pass that fails, throws or hangs is
// still listed. The tests declare these managers before the registry, which makes them outlive it;
// the registry gets plain pointers.
class RecMgr : public CMgrBase {
public:
    RecMgr(Journal& j, std::string who, Act act = Act::Ok) : j_(j), who_(std::move(who)), act_(act) {
        m_strName = who_.c_str();
    }
    int InitPre(int* pContinue) override {
        j_.Add(who_, "InitPre");
        // The entry is already in the journal here, so a test that sees it knows the manager
        // thread has reached this pass and goes no further until the gate opens.
        if (gate)
            ::WaitForSingleObject(gate, INFINITE);
        if (act_ == Act::FailInitPre)
            return 0;
        // The base sets the flag to 1, so it has to run before the flag is cleared; the other way
        // round the request to stop would be lost.
        CMgrBase::InitPre(pContinue);
        if (act_ == Act::StopInitPre)
            *pContinue = 0;
        return 1;
    }
    int InitPos(CWnd* p) override {
        j_.Add(who_, "InitPos");
        // Fails ahead of the base call, so this manager gets no window.
        if (act_ == Act::FailInitPos)
            return 0;
        return CMgrBase::InitPos(p);
    }
    int TermPre() override {
        j_.Add(who_, "TermPre");
        return 1;
    }
    int TermPos() override {
        j_.Add(who_, "TermPos");
        if (act_ == Act::ThrowTermPos)
            throw std::runtime_error("term");
        // Waits without a limit. hangEnded is set after the wait, so a false value shows that the
        // pass has not got past it.
        if (act_ == Act::HangTermPos) {
            ::WaitForSingleObject(release, INFINITE);
            hangEnded = true;
        }
        return CMgrBase::TermPos();
    }
    // A manual-reset event that starts unset and stays set once released. It belongs to this
    // object, unlike the gate, which the test makes and closes.
    HANDLE release = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE gate = nullptr;   // set: the first pass waits for it
    // Written on the manager thread and read on the test thread, hence atomic.
    std::atomic<bool> hangEnded{false};
    ~RecMgr() override { ::CloseHandle(release); }

private:
    Journal& j_;
    std::string who_;
    Act act_;
};

// Gives each test a temporary home, an invisible parent for the managers' windows, and a list of
// the message boxes that would have been shown.
class Registry : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    CWnd parent;
    std::vector<std::string> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> responder;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                    nullptr));
        // Answers each box with IDOK at once, so no box blocks a test, and keeps its text to be
        // counted.
        responder.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder holds a pointer to this fixture, so it is taken out before the fixture
        // goes away.
        responder.Restore();
        parent.DestroyWindow();
    }

    // Joins manager and pass, such as "A.InitPre", and drops the thread, so that a whole run can
    // be compared in one step.
    static std::vector<std::string> Seq(const std::vector<Call>& calls) {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back(c.who + "." + c.pass);
        return out;
    }
};

// A complete run without trouble: the two starting passes go from A to C, the two ending passes
// from C to A.
TEST_F(Registry, PassesRunInOrderOnTheirThreads) {
    Journal j;
    RecMgr a(j, "A"), b(j, "B"), c(j, "C");
    CQvcMgr reg;
    const DWORD ui = ::GetCurrentThreadId();
    // The ids come from a counter shared by the process, so the test reads where it stands and
    // checks distances. If it stands at 100, A, B and C get 100, 101 and 102.
    UINT firstId = CMgrBase::PeekNextControlId();
    ASSERT_TRUE(reg.RegisterManagers({&a, &b, &c}));
    EXPECT_EQ(reg.GetPassResult(), 1);
    EXPECT_TRUE(reg.IsManagerThreadRunning()) << "the manager thread waits for the end";
    ASSERT_EQ(reg.InitPos(&parent), 1);
    EXPECT_EQ(a.GetDlgCtrlID(), static_cast<int>(firstId));
    EXPECT_EQ(b.GetDlgCtrlID(), static_cast<int>(firstId + 1));
    EXPECT_EQ(c.GetDlgCtrlID(), static_cast<int>(firstId + 2));
    EXPECT_EQ(::GetParent(a.GetSafeHwnd()), parent.GetSafeHwnd());
    EXPECT_FALSE(::IsWindowVisible(a.GetSafeHwnd()));
    reg.Term();
    // The registry has let go of the managers, but the test owns them and can still ask for their
    // state below.
    EXPECT_TRUE(reg.GetManagers().empty());

    auto calls = j.Take();
    EXPECT_EQ(Seq(calls), (std::vector<std::string>{"A.InitPre", "B.InitPre", "C.InitPre", "A.InitPos", "B.InitPos",
                                                     "C.InitPos", "C.TermPre", "B.TermPre", "A.TermPre", "C.TermPos",
                                                     "B.TermPos", "A.TermPos"}));
    // The first entry is A.InitPre, so its thread stands for the manager thread in the checks that
    // follow.
    const DWORD mgrThread = calls[0].thread;
    EXPECT_NE(mgrThread, ui);
    for (const auto& call : calls) {
        // These two passes belong to the manager thread; InitPos and TermPre have to run on the
        // thread that called the registry.
        bool onManagerThread = call.pass == "InitPre" || call.pass == "TermPos";
        EXPECT_EQ(call.thread, onManagerThread ? mgrThread : ui) << call.who << "." << call.pass;
    }
    EXPECT_TRUE(a.IsTerminated() && b.IsTerminated() && c.IsTerminated());
    EXPECT_TRUE(boxes.empty());
}

struct FirstPassCase {
    const char* name;
    Act act;           // what manager B does
    // Failing brings up a box, while asking to stop ends the start quietly.
    bool box;          // a stop box is shown
    std::vector<std::string> before;  // the journal when RegisterManagers has returned
};

class FirstPass : public Registry, public ::testing::WithParamInterface<FirstPassCase> {};

// B ends the start in one of two ways. A failure stops the first pass at B, while a request to
// stop lets C run its first pass too. Either way the last pass covers all three managers, even a C
// that was never started.
TEST_P(FirstPass, EndsTheStartAndRunsTheLastPassAtOnce) {
    const auto& tc = GetParam();
    Journal j;
    RecMgr a(j, "A"), b(j, "B", tc.act), c(j, "C");
    CQvcMgr reg;
    EXPECT_FALSE(reg.RegisterManagers({&a, &b, &c}));
    EXPECT_EQ(reg.GetPassResult(), 0);
    // The thread goes on to its last pass without waiting for the registry.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !reg.IsManagerThreadRunning(); }, 5000));
    // Compared once the thread has ended, so the expected list already holds the TermPos entries.
    EXPECT_EQ(Seq(j.Take()), tc.before);
    EXPECT_EQ(boxes.size(), tc.box ? 1u : 0u);
    if (tc.box) {
        EXPECT_NE(boxes[0].find("索維克 行情交易系統"), std::string::npos) << boxes[0];
    }
    // The last pass has run already and must not run again. Term adds just the TermPre calls,
    // which here come after TermPos, the reverse of a normal end.
    reg.Term();
    auto after = tc.before;
    for (const char* who : {"C", "B", "A"})
        after.push_back(std::string(who) + ".TermPre");
    EXPECT_EQ(Seq(j.Take()), after);
}

// The failing case expects five entries because C.InitPre is missing, the stopping case six. With
// the three TermPre calls they end at eight and nine.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPass,
    ::testing::Values(
        FirstPassCase{"Fails", Act::FailInitPre, true,
                      {"A.InitPre", "B.InitPre", "C.TermPos", "B.TermPos", "A.TermPos"}},
        FirstPassCase{"AsksToStop", Act::StopInitPre, false,
                      {"A.InitPre", "B.InitPre", "C.InitPre", "C.TermPos", "B.TermPos", "A.TermPos"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pass started ahead: the caller goes on while it runs, and the wait
// gives what RegisterManagers gives, the stop box at the wait (once).
struct AheadCase {
    const char* name;
    Act act;   // what manager B does
    // Expected from AwaitManagerPass on the first call and on the repeated one.
    BOOL result;
    size_t boxes;
};

class PassAhead : public Registry, public ::testing::WithParamInterface<AheadCase> {};

// A's gate holds the manager thread in its first pass. This thread opens the gate later, so the
// test would hang if BeginRegisterManagers waited for the pass.
TEST_P(PassAhead, CallerGoesOnWhileThePassRunsAndTheWaitGivesItsResult) {
    const auto& tc = GetParam();
    Journal j;
    RecMgr a(j, "A"), b(j, "B", tc.act), c(j, "C");
    HANDLE gate = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Set before the thread starts, since the first pass reads it there without a lock.
    a.gate = gate;
    CQvcMgr reg;
    ASSERT_TRUE(reg.BeginRegisterManagers({&a, &b, &c}));
    // A's first pass waits for this thread, which is not waiting for it.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return j.Take().size() == 1; }, 5000));
    // A second start is refused while the first is still running, even with the same managers.
    EXPECT_FALSE(reg.BeginRegisterManagers({&a, &b, &c})) << "registered once";
    // A is still held, so B has not had the chance to fail and no box can be due yet.
    EXPECT_TRUE(boxes.empty());
    ::SetEvent(gate);
    EXPECT_EQ(reg.AwaitManagerPass(), tc.result);
    EXPECT_EQ(boxes.size(), tc.boxes);
    // The result is kept, so waiting again returns it at once and does not bring the box up a
    // second time.
    EXPECT_EQ(reg.AwaitManagerPass(), tc.result);
    EXPECT_EQ(boxes.size(), tc.boxes) << "one box";
    reg.Term();
    a.gate = nullptr;
    ::CloseHandle(gate);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassAhead,
                         ::testing::Values(AheadCase{"Succeeds", Act::Ok, TRUE, 0},
                                           AheadCase{"Fails", Act::FailInitPre, FALSE, 1},
                                           AheadCase{"AsksToStop", Act::StopInitPre, FALSE, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Term is called while A is held in its first pass. Both first passes have to end before any
// ending pass begins, and no InitPos shows up because the test never asks for it.
TEST_F(Registry, EndWithoutWaitingLetsTheFirstPassEndFirst) {
    Journal j;
    RecMgr a(j, "A"), b(j, "B");
    HANDLE gate = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
    a.gate = gate;
    CQvcMgr reg;
    ASSERT_TRUE(reg.BeginRegisterManagers({&a, &b}));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return j.Take().size() == 1; }, 5000));
    // Term blocks this thread, so another one has to open the gate. The short sleep gives Term
    // time to be waiting by then.
    std::thread opener([gate] {
        ::Sleep(20);
        ::SetEvent(gate);
    });
    reg.Term();
    opener.join();
    EXPECT_EQ(Seq(j.Take()), (std::vector<std::string>{"A.InitPre", "B.InitPre", "B.TermPre", "A.TermPre",
                                                        "B.TermPos", "A.TermPos"}));
    a.gate = nullptr;
    ::CloseHandle(gate);
}

// B fails its second pass, so C never enters that pass. The ending passes still go through all
// three, C included.
TEST_F(Registry, FailingSecondPassStopsAtThatManager) {
    Journal j;
    RecMgr a(j, "A"), b(j, "B", Act::FailInitPos), c(j, "C");
    CQvcMgr reg;
    ASSERT_TRUE(reg.RegisterManagers({&a, &b, &c}));
    EXPECT_EQ(reg.InitPos(&parent), 0);
    EXPECT_EQ(boxes.size(), 1u);
    reg.Term();
    EXPECT_EQ(Seq(j.Take()), (std::vector<std::string>{"A.InitPre", "B.InitPre", "C.InitPre", "A.InitPos", "B.InitPos",
                                                        "C.TermPre", "B.TermPre", "A.TermPre", "C.TermPos",
                                                        "B.TermPos", "A.TermPos"}));
}

// The exception from B stays inside the manager thread: Term returns as usual, and A, which comes
// after B in the reversed order, never gets its last pass.
TEST_F(Registry, ThrowingLastPassSkipsTheRestOfIt) {
    Journal j;
    RecMgr a(j, "A"), b(j, "B", Act::ThrowTermPos), c(j, "C");
    CQvcMgr reg;
    ASSERT_TRUE(reg.RegisterManagers({&a, &b, &c}));
    reg.Term();
    EXPECT_EQ(Seq(j.Take()), (std::vector<std::string>{"A.InitPre", "B.InitPre", "C.InitPre", "C.TermPre",
                                                        "B.TermPre", "A.TermPre", "C.TermPos", "B.TermPos"}));
    EXPECT_FALSE(a.IsTerminated());
}

// Term waits for the manager thread for a limited time, so a manager stuck in its last pass cannot
// keep the program from ending.
TEST_F(Registry, HangingLastPassDoesNotHoldTheEnd) {
    Journal j;
    RecMgr a(j, "A"), b(j, "B", Act::HangTermPos);
    CQvcMgr reg;
    ASSERT_TRUE(reg.RegisterManagers({&a, &b}));
    reg.Term();  // returns although B's last pass still runs
    EXPECT_FALSE(b.hangEnded);
    EXPECT_TRUE(reg.IsManagerThreadRunning());
    ::SetEvent(b.release);
    // The thread still uses both managers and the journal, so it has to end before they go out of
    // scope. Once B is released, A gets its last pass as well.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return !reg.IsManagerThreadRunning(); }, 5000));
    EXPECT_EQ(Seq(j.Take()), (std::vector<std::string>{"A.InitPre", "B.InitPre", "B.TermPre", "A.TermPre",
                                                        "B.TermPos", "A.TermPos"}));
}

// Gives the managers' stored values a registry key apart from the one the settings tests use.
class RegistryApp : public CWinApp {
public:
    RegistryApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\RegistryTest"); }
};

// Without arguments the registry registers its own nine managers. The test fixes their order,
// their names and which of them have a window.
TEST_F(Registry, TheNineManagersInTheirOrderWithTheirWindows) {
    RegistryApp app;
    CQvcMgr reg;
    const UINT first = CMgrBase::PeekNextControlId();
    // Has to come before the registration, which already runs the first pass.
    sim::SetQuoteExchange();   // the quote manager's service runs on the simulated exchange
    ASSERT_TRUE(reg.RegisterManagers());
    ASSERT_EQ(reg.InitPos(&parent), 1);
    struct Row {
        const char* name;
        int id;  // control id after the first one, -1 without a window
    };
    // A manager without a window uses up no id. With the first id at 100, MgrVT2 gets 102 and
    // MgrMsg 103, although two managers stand between them. The last three have no name and are
    // told apart by their position.
    const Row want[] = {{"MgrQvs", 0}, {"MgrVD", 1}, {"MgrVT2", 2}, {"MgrAlert", -1}, {"MgrDDE", -1},
                        {"MgrMsg", 3}, {"", 4},        {"", -1},      {"", 5}};
    const auto& list = reg.GetManagers();
    // Stops the test on a wrong count, because the loop uses the same index for both lists.
    ASSERT_EQ(list.size(), std::size(want));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->GetName(), want[i].name) << i;
        if (want[i].id < 0) {
            EXPECT_EQ(list[i]->GetSafeHwnd(), nullptr) << i;
        } else {
            EXPECT_EQ(list[i]->GetDlgCtrlID(), static_cast<int>(first) + want[i].id) << i;
            EXPECT_EQ(::GetParent(list[i]->GetSafeHwnd()), parent.GetSafeHwnd()) << i;
        }
    }
    EXPECT_EQ(list[0], static_cast<CMgrBase*>(reg.GetMgrQvs()));
    reg.Term();
    EXPECT_TRUE(boxes.empty());
}

// The base accepts a null flag in its first pass, makes its window once however often InitPos is
// called, and refuses a parent whose window is gone.
TEST_F(Registry, BaseWindowIsMadeOnceAndNeedsALiveParent) {
    CMgrBase m;
    EXPECT_EQ(m.InitPre(nullptr), 1);
    int flag = 0;
    EXPECT_EQ(m.InitPre(&flag), 1);
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(m.InitPos(&parent), 1);
    HWND first = m.GetSafeHwnd();
    // Read after the first InitPos, so an id taken by the second call would show.
    UINT next = CMgrBase::PeekNextControlId();
    EXPECT_EQ(m.InitPos(&parent), 1);
    EXPECT_EQ(m.GetSafeHwnd(), first);
    EXPECT_EQ(CMgrBase::PeekNextControlId(), next);

    CWnd gone;
    ASSERT_TRUE(gone.CreateEx(0, AfxRegisterWndClass(0), "gone", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // The CWnd object lives on without a window, so InitPos has to look at the window and not just
    // at the pointer.
    gone.DestroyWindow();
    CMgrBase orphan;
    EXPECT_EQ(orphan.InitPos(&gone), 0);
    EXPECT_EQ(orphan.GetSafeHwnd(), nullptr);
}

// Each free function must give the object that the program's registry gives. The casts go to the
// same interface type because a base pointer can differ in address from the pointer to the whole
// object.
TEST_F(Registry, ThePartsReachTheProgramsRegistryAndWhatItOwns) {
    CQvcMgr* program = GetQvcMgr();
    EXPECT_EQ(GetManagerRegistry(), static_cast<IManagerRegistry*>(program));
    EXPECT_EQ(GetQuoteMgr(), static_cast<IQuoteManager*>(program->GetMgrVD()));
    EXPECT_EQ(GetSessionMgr(), static_cast<ISessionManager*>(program->GetMgrQvs()));
    EXPECT_EQ(GetMessageMgr(), static_cast<IMessageManager*>(program->GetMgrMsg()));
    EXPECT_EQ(GetUserSettingStore(), program->GetUserSettingStore());
    EXPECT_EQ(GetMgrVT2(), program->GetMgrVT2());
    {
        // A registry of its own (tools and tests) is not the program's.
        CQvcMgr other;
        EXPECT_EQ(GetManagerRegistry(), static_cast<IManagerRegistry*>(program));
    }
    // Asked again after the other registry is destroyed, since its destructor must not clear or
    // replace what the program's one has set.
    EXPECT_EQ(GetManagerRegistry(), static_cast<IManagerRegistry*>(program));
    EXPECT_EQ(GetUserSettingStore(), program->GetUserSettingStore());
    EXPECT_EQ(GetMgrVT2(), program->GetMgrVT2());
}

} // namespace
