// The data refresh on request, on the simulated quote service: ticked items,
// the progress dialog and its report (only what the service confirmed),
// nothing ticked, cancel; and the login refresh's late cancel.
#include "app/managers/mgrvd.h"
#include "app/managers/qvcmgr.h"
#include "dizi/gifanimation.h"
#include "info/datarefresh.h"
#include "info/refreshdlg.h"
#include "info/userdlgs.h"
#include "info/usersettings.h"
#include "kit/xtchecklistbox.h"
#include "kit/xttabctrl.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/commctrlex.h"
#include "win32/dlg.h"
#include "qvcommon/qvcommon.h"
#include "win32/rsrc.h"
#include "win32/wndtest.h"
#include "zirevu/dbchecker.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Loads expected wording by resource id, so the comparisons hold for whichever edition SetUp
// selects.
std::string Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

// A control's text longer than 1023 bytes comes back cut, as GetWindowText keeps one byte for the
// terminator. The buffer starts zeroed, so a control that is not there reads as an empty string.
std::string DlgText(HWND dlg, int id) {
    char buf[1024] = {};
    ::GetWindowText(::GetDlgItem(dlg, id), buf, sizeof buf);
    return buf;
}

// Where pictures go when asked for (SORVIK_REFRESH_PNG=folder).
void Picture(HWND hwnd, const char* name) {
    // With the variable unset nothing is drawn, so an ordinary run leaves no files behind.
    if (const char* dir = std::getenv("SORVIK_REFRESH_PNG"))
        win32ui::RenderWindowToPng(hwnd, (std::string(dir) + "/" + name).c_str());
}

// A copy of one entry of the service's list, kept so that the list itself can be freed in SetUp.
struct Exchange {
    UINT id;
    std::string name;
};

// Each test starts with an open quote service whose exchanges are copied into `exchanges` as the
// expected rows. Dialogs are driven by a responder that is called as each one appears, and message
// boxes are answered with OK while their texts collect in `messages`.
class DataRefresh : public ::testing::Test {
protected:
    // As a member it is made before SetUp and removed after TearDown, so the service opens and
    // closes within its lifetime.
    sorvik::test::TempHome home;

    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        void* list = nullptr;
        int count = 0;
        ASSERT_TRUE(VDGetExch(&list, &count, 1));
        for (int i = 0; i < count; ++i) {
            const auto& e = static_cast<const QVExchRecord*>(list)[i];
            // Narrowing to 16 unsigned bits first stops a negative id from being sign extended: -1
            // becomes 65535, not 4294967295.
            exchanges.push_back({static_cast<UINT>(static_cast<uint16_t>(e.exchId)), e.name});
        }
        // The names were copied into strings above, so nothing in `exchanges` points into the list
        // any more.
        VDFree(list);
        // The tests untick rows 0 and 1 and compare the first exchange with the rest, so fewer
        // than two would leave them nothing to tell apart.
        ASSERT_GE(exchanges.size(), 2u);
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The dialog responder may still refer to locals of the finished test, and the message
        // responder refers to this fixture. Both are cleared before the service closes, so nothing
        // can call them afterwards.
        win32ui::SetDialogResponder({});
        qvSetMessageResponder({});
        VDFini();
    }

    // What the user saw of one refresh.
    struct Seen {
        bool progressShown = false;
        // Starts as the value the tests reject, so a progress dialog that never appears cannot
        // pass for one with its button disabled.
        bool okAtStart = true;
        bool animated = false;
        int frames = 0;
        CRect animation, result;
        std::string status, report;
        // Shared ownership keeps the request readable after Run returns, when its requested and
        // confirmed ids are compared.
        std::shared_ptr<CDataRefreshWork> work;   // the request of the refresh
    };

    // Runs the refresh dialog: `choose` picks the tab and ticks on it, then
    // Start; the progress dialog is left to end (or cancelled at once with
    // `cancel`), its texts kept, and closed; then the refresh dialog closes.
    INT_PTR Run(CDataRefreshDlg& dlg, const std::function<void(CDataRefreshDlg&)>& choose, Seen& seen,
                bool cancel = false, const char* picture = nullptr) {
        // One responder serves both dialogs and tells them apart by template id. It runs first for
        // the refresh dialog; the click on 6677 there opens the progress dialog, for which it runs
        // again, nested inside that click.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (e.templateId == kRefreshProgressDlgTemplate) {
                seen.progressShown = true;
                seen.work = dlg.GetPage(dlg.GetCurrentPage())->GetWork();
                // Read before any messages are pumped, so it shows the button while the end has
                // not yet been reported.
                seen.okAtStart = ::IsWindowEnabled(::GetDlgItem(e.hDlg, 6678)) != FALSE;
                auto* progress = static_cast<CRefreshProgressDlg*>(e.dialog);
                // Without an animation the fields keep their defaults, and `animated` then fails
                // the test that asks for it.
                if (CGifAnimation* gif = progress->GetAnimation()) {
                    seen.animated = gif->IsPlaying();
                    seen.frames = gif->GetFrameCount();
                    // Both rectangles are in screen coordinates, so their edges can be compared
                    // directly although they come from different windows.
                    gif->GetWindowRect(&seen.animation);
                    ::GetWindowRect(::GetDlgItem(e.hDlg, 6681), &seen.result);
                    EXPECT_EQ(gif->GetDlgCtrlID(), 6549);
                }
                // Returning here skips the wait, so a cancelled run leaves `status` and `report`
                // empty.
                if (cancel) {
                    win32ui::ClickDlgItem(e.hDlg, 6679);
                    return;
                }
                // Messages are pumped instead of sleeping, because this thread owns the windows
                // that have to react while the worker runs. The limit turns a worker that hangs
                // into a failed check.
                win32ui::PumpMessagesUntil([&] { return progress->HasEnded() != FALSE; }, 30000);
                // The texts have to be read before the clicks below, which close the window that
                // holds them.
                seen.status = DlgText(e.hDlg, 6680);
                seen.report = DlgText(e.hDlg, 6681);
                if (picture)
                    Picture(e.hDlg, picture);
                win32ui::ClickDlgItem(e.hDlg, 6679);  // too late: the report shows
                win32ui::ClickDlgItem(e.hDlg, 6678);
                return;
            }
            choose(dlg);
            if (picture)
                Picture(e.hDlg, (std::string("tab_") + picture).c_str());
            // This click returns once the progress dialog has closed, or after the message box if
            // nothing was ticked. Only then does IDOK end the refresh dialog, and its value is
            // what DoModal gives back.
            win32ui::ClickDlgItem(e.hDlg, 6677);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        return dlg.DoModal();
    }

    static void Select(CDataRefreshDlg& dlg, int page) {
        dlg.GetTabs()->SetActiveView(page);
    }
    // Selecting the page is part of the work: Start refreshes the tab that is showing, so ticks
    // changed on another tab would not count. With no items given it only selects the tab.
    static void Untick(CDataRefreshDlg& dlg, int page, std::vector<int> items) {
        Select(dlg, page);
        for (int i : items) dlg.GetPage(page)->GetList()->SetCheck(i, 0);
    }
    // Each line ends with a line break, the last one too: {"A", "B"} gives "A\r\nB\r\n" and an
    // empty list gives "".
    static std::string Lines(std::vector<std::string> items) {
        std::string s;
        for (const std::string& i : items) s += i + "\r\n";
        return s;
    }

    // Kept in the service's order, which the rows of the exchange page follow: row 0 is
    // exchanges[0].
    std::vector<Exchange> exchanges;
    std::vector<std::string> messages;
};

// Items start ticked, so a case names only what it takes away. Rows 0, 1 and 2 stand for the texts
// 37127, 37098 and 37128; unticking 0 and 2 must therefore leave 37098 alone.
TEST_F(DataRefresh, TickedSettingsAreRefreshedAndReported) {
    struct Case {
        std::vector<int> unticked;
        std::vector<UINT> reported;
    } cases[] = {
        {{}, {37127, 37098, 37128}},
        {{1}, {37127, 37128}},
        {{0, 2}, {37098}},
    };
    for (const Case& c : cases) {
        CDataRefreshDlg dlg(nullptr);
        Seen seen;
        EXPECT_EQ(Run(dlg, [&](CDataRefreshDlg& d) { Untick(d, 0, c.unticked); }, seen, false,
                      c.unticked.empty() ? "refreshprogress.png" : nullptr),
                  IDOK);
        ASSERT_TRUE(seen.progressShown);
        EXPECT_FALSE(seen.okAtStart);
        EXPECT_EQ(seen.status, Text(37125));
        std::vector<std::string> lines;
        for (UINT id : c.reported) lines.push_back(Text(id));
        EXPECT_EQ(seen.report, Lines(lines));
        // The refresh dialog keeps the same report after the progress window is gone, and it has
        // let go of its job by then.
        EXPECT_EQ(std::string(dlg.GetReport().GetString()), seen.report);
        EXPECT_EQ(dlg.GetJob(), nullptr);
    }
}

TEST_F(DataRefresh, TheBusyAnimationPlaysAboveTheResult) {
    CDataRefreshDlg dlg(nullptr);
    Seen seen;
    Run(dlg, [](CDataRefreshDlg&) {}, seen);
    EXPECT_TRUE(seen.animated);
    EXPECT_GT(seen.frames, 1);
    EXPECT_EQ(seen.animation.Width(), 24);
    EXPECT_EQ(seen.animation.Height(), 24);
    // The picture sits flush with the result's right edge and 4 pixels above it: with the result's
    // top at 100, its 24 rows run from 72 to 96.
    EXPECT_EQ(seen.animation.right, seen.result.right);
    EXPECT_EQ(seen.animation.bottom, seen.result.top - 4);
}

// The tabs keep 7 pixels beside and 4 above and below each title: taking
// the room away makes every tab 14 narrower and at least 8 lower.
TEST_F(DataRefresh, TheTabsKeepRoomAroundTheirTitles) {
    CDataRefreshDlg dlg(nullptr);
    std::vector<CRect> padded, bare;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId != kDataRefreshDlgTemplate)
            return;
        CXTTabCtrl* tabs = dlg.GetTabs();
        // A failed assert in here leaves only the lambda, not the test, which is why the sizes are
        // asserted again after DoModal.
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->GetItemCount(), 3);
        const auto rects = [&](std::vector<CRect>& out) {
            for (int i = 0; i < 3; ++i) {
                CRect r;
                tabs->GetItemRect(i, &r);
                out.push_back(r);
            }
        };
        // Measured first, since the padding message below changes the live control and nothing
        // puts the old padding back.
        rects(padded);
        Picture(e.hDlg, "refreshtabs.png");
        // The low word is the horizontal padding and the high word the vertical one, so this
        // clears both at once.
        tabs->SendMessage(TCM_SETPADDING, 0, MAKELPARAM(0, 0));
        rects(bare);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    dlg.DoModal();
    ASSERT_EQ(padded.size(), 3u);
    ASSERT_EQ(bare.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(padded[i].Width() - bare[i].Width(), 14) << i;
        EXPECT_GE(padded[i].Height() - bare[i].Height(), 8) << i;
    }
}

TEST_F(DataRefresh, ChosenExchangesAndGroups) {
    // Exchanges: all but the first.
    {
        // Each half makes its own dialog, so the ticks taken away here cannot carry over into the
        // next one.
        CDataRefreshDlg dlg(nullptr);
        Seen seen;
        Run(dlg, [](CDataRefreshDlg& d) { Untick(d, 1, {0}); }, seen);
        std::vector<std::string> names;
        for (size_t i = 1; i < exchanges.size(); ++i) names.push_back(exchanges[i].name);
        EXPECT_EQ(seen.report, Lines(names));
    }
    {
        CDataRefreshDlg dlg(nullptr);
        Seen seen;
        Run(dlg, [](CDataRefreshDlg& d) { Select(d, 2); }, seen);
        EXPECT_EQ(seen.report, Lines({Text(37124)}));
    }
}

TEST_F(DataRefresh, APartTheServiceRefusesIsLeftOutOfTheReport) {
    CDataRefreshDlg dlg(nullptr);
    Seen seen;
    Run(dlg,
        [&](CDataRefreshDlg& d) {
            Select(d, 1);
            CXTCheckListBox* list = d.GetPage(1)->GetList();
            // Starts at 1 so that the first exchange stays ticked. The unknown row is added after
            // the loop, which would otherwise clear it again.
            for (int i = 1; i < list->GetCount(); ++i) list->SetCheck(i, 0);
            // An exchange the service does not know, ticked.
            const int i = list->AddString("未知交易所");
            // The request takes its id from the item data, which is why `requestedIds` ends with
            // 999 below.
            list->SetItemData(i, 999);
            list->SetCheck(i, 1);
        },
        seen);
    // One refused part does not change the overall status; the refusal shows only as a line
    // missing from the report.
    EXPECT_EQ(seen.status, Text(37125));
    EXPECT_EQ(seen.report, Lines({exchanges[0].name}));
    const auto& work = seen.work;
    ASSERT_NE(work, nullptr);
    // Comparing whole vectors also checks their order: both ids were asked for, the known one
    // first, and only that one was confirmed.
    EXPECT_EQ(work->requestedIds, (std::vector<UINT>{exchanges[0].id, 999u}));
    EXPECT_EQ(work->doneIds, (std::vector<UINT>{exchanges[0].id}));

    // Nothing confirmed at all: text 37130.
    CDataRefreshDlg only(nullptr);
    Seen none;
    Run(only,
        [&](CDataRefreshDlg& d) {
            Select(d, 1);
            CXTCheckListBox* list = d.GetPage(1)->GetList();
            // Here the loop starts at 0, so the unknown row becomes the only one ticked and no
            // part can be confirmed.
            for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 0);
            const int i = list->AddString("未知交易所");
            list->SetItemData(i, 999);
            list->SetCheck(i, 1);
        },
        none);
    // This text stands alone, without the line break that ends each line of an ordinary report.
    EXPECT_EQ(none.report, Text(37130));
}

TEST_F(DataRefresh, NothingTickedAsksForATickAndStartsNothing) {
    for (int page : {0, 1, 2}) {
        CDataRefreshDlg dlg(nullptr);
        Seen seen;
        // The list belongs to the fixture and outlives one round, so without this the second page
        // would find two messages.
        messages.clear();
        Run(dlg,
            [&](CDataRefreshDlg& d) {
                Select(d, page);
                CXTCheckListBox* list = d.GetPage(page)->GetList();
                for (int i = 0; i < list->GetCount(); ++i) list->SetCheck(i, 0);
            },
            seen);
        EXPECT_FALSE(seen.progressShown) << page;
        EXPECT_EQ(messages, (std::vector<std::string>{Text(37126)})) << page;
        // lock() gives null both for a job that never was and for one already gone, so it is
        // `progressShown` above that proves nothing started.
        EXPECT_EQ(dlg.GetLastJob().lock(), nullptr);
    }
}

// Without the quote service's exchanges the exchange page cannot be filled:
// the dialog does not open, and no page is left behind.
TEST_F(DataRefresh, AnExchangePageThatCannotBeFilledKeepsTheDialogClosed) {
    // Closes what SetUp opened; the end of the test opens it again.
    VDFini();
    void* list = nullptr;
    int count = 0;
    ASSERT_FALSE(VDGetExch(&list, &count, 1)) << "no exchanges while the quote data are closed";
    std::vector<UINT> shown;
    // A dialog that opened against expectation would be recorded and closed at once, failing the
    // check on `shown` instead of blocking the test.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CDataRefreshDlg dlg(nullptr);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(shown.empty());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.GetPage(i), nullptr) << i;
    // The settings page alone is made as before.
    CWnd host;
    // The pages are made directly under a plain window, so the result of each CreatePage can be
    // seen apart from the dialog's.
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    CDataRefreshPage settings(CDataRefreshPage::kSettings), symbols(CDataRefreshPage::kSymbols);
    EXPECT_TRUE(settings.CreatePage(&host));
    EXPECT_FALSE(symbols.CreatePage(&host));
    EXPECT_EQ(symbols.GetSafeHwnd(), nullptr);
    settings.DestroyWindow();
    host.DestroyWindow();
    // The service is opened again so that TearDown closes an open one, as after the other tests.
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
}

TEST_F(DataRefresh, SelectAllTicksEveryItem) {
    CDataRefreshDlg dlg(nullptr);
    Seen seen;
    Run(dlg,
        [&](CDataRefreshDlg& d) {
            // Two rows go off first, so that select-all has something to restore. Its command is
            // sent, not posted, so the handler has finished before Run clicks Start.
            Untick(d, 1, {0, 1});
            ::SendMessage(d.GetPage(1)->m_hWnd, WM_COMMAND, MAKEWPARAM(6674, BN_CLICKED),
                          reinterpret_cast<LPARAM>(::GetDlgItem(d.GetPage(1)->m_hWnd, 6674)));
        },
        seen);
    std::vector<std::string> names;
    for (const Exchange& e : exchanges) names.push_back(e.name);
    EXPECT_EQ(seen.report, Lines(names));
}

TEST_F(DataRefresh, CancelClosesWithoutAReportAndTheRefreshIsClosedOnce) {
    CDataRefreshDlg dlg(nullptr);
    Seen seen;
    Run(dlg, [](CDataRefreshDlg& d) { Select(d, 1); }, seen, true);
    EXPECT_TRUE(seen.progressShown);
    EXPECT_TRUE(dlg.GetReport().IsEmpty());
    EXPECT_EQ(dlg.GetJob(), nullptr);
    // After a cancel the worker may still be running. Waiting for it keeps the check below from
    // meeting a refresh that is still open; if the job is already gone there is nothing to wait
    // for.
    if (auto job = dlg.GetLastJob().lock()) {
        ASSERT_TRUE(job->WaitDone(30000));
    }
    // The worker closed its refresh, once: a new one opens, and one end closes it.
    EXPECT_TRUE(VDRefreshBegin("", "", ""));
    EXPECT_TRUE(VDRefreshEnd());
    EXPECT_FALSE(VDRefreshEnd());
}

// Once the report shows, Esc closes the progress window; the report stays.
TEST_F(DataRefresh, EscapeAfterTheReportClosesTheProgressWindow) {
    CDataRefreshDlg dlg(nullptr);
    bool ended = false, closed = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId == kRefreshProgressDlgTemplate) {
            auto* progress = static_cast<CRefreshProgressDlg*>(e.dialog);
            win32ui::PumpMessagesUntil([&] { return progress->HasEnded() != FALSE; }, 30000);
            // Read again after the wait, because the wait may also have ended by running out of
            // time.
            ended = progress->HasEnded() != FALSE;
            ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
            closed = !::IsWindowVisible(e.hDlg);
            return;
        }
        Select(dlg, 2);
        win32ui::ClickDlgItem(e.hDlg, 6677);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    // IDCANCEL closed only the progress window; the refresh dialog itself still ends with its own
    // IDOK.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(closed);
    EXPECT_EQ(std::string(dlg.GetReport().GetString()), Lines({Text(37124)}));
    EXPECT_EQ(dlg.GetJob(), nullptr);
}

// A worker not waited for: the dialog goes on at once, the worker ends on its
// own holding its job, closes its refresh once and tells nobody.
TEST_F(DataRefresh, AWorkerNotWaitedForEndsOnItsOwn) {
    CDataRefreshDlg dlg(nullptr);
    std::weak_ptr<CDataRefreshJob> worker;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId == kRefreshProgressDlgTemplate) {
            // A weak pointer watches the job without keeping it alive, so its expiry shows that
            // the last owner, the worker, has let go.
            worker = dlg.GetJob();
            dlg.Abort(0);
            // Abort with a wait of 0 drops the dialog's share at once, whether or not the worker
            // has finished.
            EXPECT_EQ(dlg.GetJob(), nullptr);
            win32ui::ClickDlgItem(e.hDlg, 6679);
            return;
        }
        Select(dlg, 1);
        win32ui::ClickDlgItem(e.hDlg, 6677);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The condition is never true, so each call just pumps messages for its short limit. At most
    // 3000 rounds pass before the check below decides.
    for (int i = 0; i < 3000 && !worker.expired(); ++i) win32ui::PumpMessagesUntil([] { return false; }, 1);
    EXPECT_TRUE(worker.expired());
    EXPECT_TRUE(dlg.GetReport().IsEmpty());
    EXPECT_TRUE(VDRefreshBegin("", "", ""));
    EXPECT_TRUE(VDRefreshEnd());
}

// A worker told to stop between calls: it leaves the remaining exchanges,
// closes its refresh itself, and ends on its own.
TEST_F(DataRefresh, TheWorkerHonoursTheAbortBetweenCalls) {
    // The request is built by hand, without a dialog. Its abort mark is set before Start, so the
    // worker meets it ahead of its first exchange and confirms none, although all were requested.
    auto work = std::make_shared<CDataRefreshWork>();
    work->kind = CDataRefreshPage::kSymbols;
    for (const Exchange& e : exchanges) work->requestedIds.push_back(e.id);
    work->abort = 1;
    auto job = std::make_shared<CDataRefreshJob>(work, "", "");
    std::weak_ptr<CDataRefreshJob> alive = job;
    ASSERT_TRUE(job->Start(nullptr));
    job.reset();  // the owner lets go; the worker holds its job
    for (int i = 0; i < 3000 && !alive.expired(); ++i) win32ui::PumpMessagesUntil([] { return false; }, 1);
    EXPECT_TRUE(alive.expired());
    // The test's own share keeps the request alive after the job. Reading the ids only once the
    // job has expired means the worker can no longer be writing them.
    EXPECT_TRUE(work->doneIds.empty());
    EXPECT_TRUE(VDRefreshBegin("", "", ""));
    EXPECT_TRUE(VDRefreshEnd());
}

TEST_F(DataRefresh, TheAnimationResourceIsAnAnimatedPicture) {
    // A null module names the running program itself, so the picture has to be linked into the
    // test.
    HRSRC res = ::FindResource(nullptr, MAKEINTRESOURCE(kRefreshAnimationResource), kRefreshAnimationType);
    ASSERT_NE(res, nullptr);
    const void* bytes = ::LockResource(::LoadResource(nullptr, res));
    ASSERT_NE(bytes, nullptr);
    CGifAnimation gif;
    // The length comes from the resource, as the bytes carry no terminator to search for.
    ASSERT_TRUE(gif.LoadFromMemory(bytes, ::SizeofResource(nullptr, res)));
    EXPECT_EQ(gif.GetFrameCount(), 8);
    EXPECT_EQ(gif.GetSize(), CSize(24, 24));
    EXPECT_EQ(gif.GetFrameDelay(0), 100);
}

TEST_F(DataRefresh, TheQuoteManagerOpensTheDialogOneSettingsDialogAtATime) {
    MgrVD* vd = GetMgrVD();
    ASSERT_NE(vd, nullptr);
    std::vector<UINT> shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(vd->ShowQuoteSettingsDialog(nullptr), IDOK);
    EXPECT_EQ(shown, (std::vector<UINT>{kDataRefreshDlgTemplate}));
    // Once `other` has passed its check, the manager must refuse: IDCANCEL comes back and `shown`
    // keeps the single entry of the first call.
    CSingleDBChecker other;  // another settings dialog is open
    ASSERT_TRUE(other.Check(static_cast<CWnd*>(nullptr)));
    EXPECT_EQ(vd->ShowQuoteSettingsDialog(nullptr), IDCANCEL);
    EXPECT_EQ(shown.size(), 1u);
}

// The rights page over the quote service's exchanges: a right that is on
// ticks its exchange and shows its validity and note; a right that is off
// shows its validity unticked; an exchange without a right shows nothing.
TEST_F(DataRefresh, TheRightsPageTicksOnlyTheExchangesWhoseRightIsOn) {
    // Three exchanges are needed: one with its right on, one with it off and one without any.
    ASSERT_GE(exchanges.size(), 3u);
    CString xml;
    // Dates come in two lengths: eight digits show as midnight, so 20260301 becomes 2026/03/01
    // 00:00, while twelve carry the time, so 202612311330 becomes 2026/12/31 13:30.
    xml.Format("<Result><Data><ExchAuth>"
               "<Exch ID=\"%u\" StartDate=\"20260301\" EndDate=\"202612311330\" Valid=\"Y\" ExchTitle=\"即時\"/>"
               "<Exch ID=\"%u\" StartDate=\"20250101\" EndDate=\"20251231\" Valid=\"N\" ExchTitle=\"延遲\"/>"
               "</ExchAuth></Data></Result>",
               exchanges[0].id, exchanges[1].id);
    // The rights arrive with the login answer and have to be there before CreatePage fills the
    // list.
    ASSERT_TRUE(QVSDefaultLogin(xml));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 640, 400, nullptr, nullptr));
    CUserAuthDlg page(&host);
    ASSERT_TRUE(page.CreatePage(&host));
    CSizedListCtrl& list = page.GetList();
    // There is one row for each exchange, not for each right: two rights are given, yet the others
    // are listed too.
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(exchanges.size()));
    page.ShowWindow(SW_SHOW);
    Picture(page.GetSafeHwnd(), "rights.png");
    const struct {
        int row;
        BOOL ticked;
        const char* start;
        const char* end;
        const char* note;
    } rows[] = {
        {0, TRUE, "2026/03/01 00:00", "2026/12/31 13:30", "即時"},
        {1, FALSE, "2025/01/01 00:00", "2025/12/31 00:00", "延遲"},
        {2, FALSE, "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(std::string(list.GetItemText(r.row, 1).GetString()), exchanges[r.row].name);
        // Both sides are turned into true or false first, since a BOOL may hold any nonzero value
        // for true.
        EXPECT_EQ(list.GetCheck(r.row) != FALSE, r.ticked != FALSE);
        EXPECT_EQ(std::string(list.GetItemText(r.row, 2).GetString()), r.start);
        EXPECT_EQ(std::string(list.GetItemText(r.row, 3).GetString()), r.end);
        EXPECT_EQ(std::string(list.GetItemText(r.row, 4).GetString()), r.note);
    }
    page.DestroyWindow();
    host.DestroyWindow();
}

// ---- the login refresh -------------------------------------------------------------

TEST_F(DataRefresh, LoginRefreshListsItsStepsAndSucceeds) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    // Cleared first, so the 1 expected at the end can only come from this run.
    settings->DataRefreshDone = 0;
    CLoginRefreshDlg dlg(nullptr, FALSE, FALSE);
    std::string steps;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        // Waits for the exchange step to show, so that the picture is taken in mid-refresh; an
        // early end also stops the wait.
        win32ui::PumpMessagesUntil([&] { return dlg.HasEnded() || DlgText(e.hDlg, 1121).find(Text(37123)) != std::string::npos; });
        Picture(e.hDlg, "loginrefresh.png");
        // The text is copied on each round before the end is tested, so `steps` holds the latest
        // list even if the window goes right afterwards.
        win32ui::PumpMessagesUntil([&] {
            steps = DlgText(e.hDlg, 1121);
            return dlg.HasEnded() != FALSE;
        }, 30000);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.Succeeded());
    EXPECT_EQ(settings->DataRefreshDone, 1);
    // Only the presence of each step is checked, not the order in which they are listed.
    for (UINT id : {38983u, 37128u, 37127u, 37124u})
        EXPECT_NE(steps.find(Text(id)), std::string::npos) << id;
    EXPECT_NE(steps.find(Text(37123) + " : " + exchanges[0].name), std::string::npos) << steps;
}

// Cancel only once the cancel button shows (the second timer).

TEST_F(DataRefresh, LoginRefreshCancelsOnlyAfterTheSecondTimer) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    settings->DataRefreshDone = 0;
    CLoginRefreshDlg dlg(nullptr, FALSE, FALSE);
    // Both start as the values the checks reject, so a responder that never ran would fail the
    // test.
    bool endedEarly = true, cancelShown = false;
    // Esc and the cancel command are both sent while the button is still hidden, and neither may
    // end the dialog. Timer 2 is then sent by hand, so the test does not depend on the clock.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ::SendMessage(e.hDlg, WM_COMMAND, IDCANCEL, 0);
        ::SendMessage(e.hDlg, WM_COMMAND, 6679, 0);
        endedEarly = dlg.HasEnded() != FALSE;
        ::SendMessage(e.hDlg, WM_TIMER, 2, 0);
        cancelShown = ::IsWindowVisible(::GetDlgItem(e.hDlg, 6679)) && ::IsWindowEnabled(::GetDlgItem(e.hDlg, 6679));
        win32ui::ClickDlgItem(e.hDlg, 6679);
        win32ui::PumpMessagesUntil([&] { return dlg.HasEnded() != FALSE; }, 30000);
    });
    // A cancelled refresh also returns IDOK, so the caller has to ask Succeeded() for the outcome.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(endedEarly);
    EXPECT_TRUE(cancelShown);
    EXPECT_TRUE(dlg.HasEnded());
    // The refresh may finish before the cancel takes hold, so both outcomes are accepted; only an
    // unsuccessful one must leave the mark at 0.
    if (!dlg.Succeeded()) {
        EXPECT_EQ(settings->DataRefreshDone, 0);
    }
}

} // namespace
