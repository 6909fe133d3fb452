// The reference-data refresh after a login, on the simulated quote service,
// and the worker-job base it runs on.
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "common/base/threadjob.h"
#include "info/refreshdlg.h"
#include "info/usersettings.h"
#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

CString ItemText(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}

// ---- the worker-job base ------------------------------------------------------

class EndWnd : public CWnd {
public:
    std::vector<WPARAM> ends;
    LRESULT OnEnd(WPARAM wParam, LPARAM) {
        ends.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(EndWnd, CWnd)
    ON_MESSAGE(WM_THREADJOB_DONE, OnEnd)
END_MESSAGE_MAP()

// Works until it is released, whatever Stop says (a call that does not return).
class StubbornJob : public CThreadJob {
public:
    std::atomic<bool> release{false}, ran{false};
    void Run() override {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ran = true;
        CThreadJob::Run();
    }
};

class ThreadJob : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "jobs", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override { wnd.DestroyWindow(); }
    EndWnd wnd;
};

TEST_F(ThreadJob, EndsOnceByItselfAndAStopLaterSaysStopped) {
    auto job = std::make_shared<CThreadJob>();
    ASSERT_TRUE(job->Start(&wnd));
    ASSERT_TRUE(job->WaitDone(5000));
    win32ui::PumpMessagesUntil([&] { return !wnd.ends.empty(); });
    job->Stop();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(wnd.ends, (std::vector<WPARAM>{1, 0}));

    // Without a window nothing is posted.
    auto quiet = std::make_shared<CThreadJob>();
    ASSERT_TRUE(quiet->Start(nullptr));
    ASSERT_TRUE(quiet->WaitDone(5000));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(wnd.ends.size(), 2u);
}

TEST_F(ThreadJob, AJobThatDoesNotStopIsLeftToEndOnItsOwn) {
    auto job = std::make_shared<StubbornJob>();
    ASSERT_TRUE(job->Start(&wnd));
    job->Stop(50);  // the wait runs out: the window is told, the thread lives on
    win32ui::PumpPendingMessages();
    EXPECT_EQ(wnd.ends, (std::vector<WPARAM>{0}));
    EXPECT_TRUE(job->IsRunning());
    std::weak_ptr<StubbornJob> alive = job;
    job->release = true;
    job.reset();  // the owner lets go; the thread keeps the job until it ends
    for (int i = 0; i < 500 && !alive.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(alive.expired());
    win32ui::PumpPendingMessages();
    EXPECT_EQ(wnd.ends, (std::vector<WPARAM>{0}));  // no "done" after the stop
}

// ---- the refresh after a login -----------------------------------------------

class LoginRefresh : public ::testing::Test {
protected:
    sorvik::test::TempHome home;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        settings = GetUserSettingStore();
        ASSERT_NE(settings, nullptr);
        settings->DataRefreshDone = 0;
        settings->InitStateReported = 0;
    }
    void TearDown() override {
        win32ui::SetDialogResponder({});
        VDFini();
    }

    struct Seen {
        bool cancelShownAtStart = true;
        bool endedByKeys = false;
        CString text;
    };
    // Runs the dialog: Enter and Escape at once (too early to do anything),
    // then waits for the end.
    INT_PTR Run(CLoginRefreshDlg& dlg, Seen& seen) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            seen.cancelShownAtStart = ::IsWindowVisible(::GetDlgItem(e.hDlg, 6679)) != FALSE;
            ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
            ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
            seen.endedByKeys = dlg.HasEnded() != FALSE;
            if (const char* dir = std::getenv("SORVIK_REFRESH_PNG")) {
                // The dialog as the user sees it while the symbols are refreshed.
                win32ui::PumpMessagesUntil([&] {
                    CString t;
                    if (CWnd* text = dlg.GetDlgItem(1121)) text->GetWindowText(t);
                    return dlg.HasEnded() || t.Find(ItemText(37123)) >= 0;
                });
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/loginrefresh.png").c_str());
            }
            win32ui::PumpMessagesUntil(
                [&] {
                    CWnd* text = dlg.GetDlgItem(1121);
                    if (text) text->GetWindowText(seen.text);
                    return dlg.HasEnded() != FALSE;
                },
                30000);
        });
        return dlg.DoModal();
    }
    CUserSettings* settings = nullptr;
};

TEST_F(LoginRefresh, RefreshesEverythingThenLetsTheQuotesConnect) {
    CLoginRefreshDlg dlg(nullptr, TRUE, TRUE);
    Seen seen;
    EXPECT_EQ(Run(dlg, seen), IDOK);
    EXPECT_FALSE(seen.cancelShownAtStart);
    EXPECT_FALSE(seen.endedByKeys);
    EXPECT_TRUE(dlg.Succeeded());
    EXPECT_EQ(settings->DataRefreshDone, 1);
    EXPECT_EQ(settings->InitStateReported, 1);
    const std::string text = seen.text.GetString();
    for (UINT id : {38983u, 37128u, 37127u, 37124u})
        EXPECT_NE(text.find(ItemText(id).GetString()), std::string::npos) << id << "\n" << text;
    EXPECT_NE(text.find(std::string(ItemText(37123).GetString()) + " : "), std::string::npos) << text;
    EXPECT_EQ(GetMgrVD()->GetConnState(), 4) << "the quotes are connecting";
}

TEST_F(LoginRefresh, ARefreshNotConfirmedIsRunAgainAtTheNextLogin) {
    // Another refresh is open: the service refuses to begin this one.
    ASSERT_TRUE(VDRefreshBegin("", "", ""));
    CLoginRefreshDlg dlg(nullptr, FALSE, FALSE);
    Seen seen;
    EXPECT_EQ(Run(dlg, seen), IDOK);
    EXPECT_FALSE(dlg.Succeeded());
    EXPECT_EQ(settings->DataRefreshDone, 0);
    EXPECT_EQ(GetMgrVD()->GetConnState(), 4) << "the quotes come up all the same";
    EXPECT_TRUE(VDRefreshEnd());
}

TEST_F(LoginRefresh, ProgressTexts) {
    CLoginRefreshDlg dlg(nullptr, FALSE, FALSE);
    void* list = nullptr;
    int count = 0;
    ASSERT_TRUE(VDGetExch(&list, &count, 1));
    ASSERT_GT(count, 0);
    const auto* first = static_cast<const QVExchRecord*>(list);
    const CString name = first->name;
    const int id = first->exchId;
    VDFree(list);
    struct Case {
        unsigned code;
        std::string text;
    } cases[] = {
        {kRefreshInfo, ItemText(38983).GetString()},
        {kRefreshTickSizes, ItemText(37128).GetString()},
        {kRefreshExchanges, ItemText(37127).GetString()},
        {kRefreshGroups, ItemText(37124).GetString()},
        {kRefreshSymbols | static_cast<unsigned>(id), std::string(ItemText(37123).GetString()) + " : " + name.GetString()},
        {kRefreshSymbols | 999u, std::string(ItemText(37123).GetString()) + " : 999"},
        {0x1u, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(dlg.ProgressText(c.code).GetString()), c.text) << c.code;
}

} // namespace
