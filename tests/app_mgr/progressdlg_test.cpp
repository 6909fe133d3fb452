// The progress dialogs of background quote work: the label's colon rule and
// the bar, the sort dialog's answers to its owner, and the background
// request dialog on the simulated market (its own notices only, closing when
// the request ends, aborting it on cancel, no window without the relay).
#include "panes/quotelist/backprocprogressdlg.h"
#include "common/stock/stockmgr.h"
#include "pane_fixtures.h"
#include "qvstock/qvdefs.h"
#include "scoped_responder.h"
#include "win32/commctrl.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The buffer starts zeroed, so a read that writes nothing gives an empty string; a text over 255
// characters would come back cut.
std::string Label(HWND dlg)
{
    char text[256] = {};
    ::GetDlgItemText(dlg, kBackProcLabel, text, sizeof text);
    return text;
}

// Reads the position from the control itself, so the tests check what the bar shows and not a
// number kept by the dialog.
int BarPos(HWND dlg)
{
    return static_cast<int>(::SendDlgItemMessage(dlg, kBackProcBar, PBM_GETPOS, 0, 0));
}

// The 0x5AA answers an owner window received.
std::vector<WPARAM> g_answers;

// A window procedure has no link to the fixture, so the answers go into a global. Each wParam is
// kept in order of arrival, which lets a test check both the value and how many answers came.
LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kMsgBackProcAnswer) {
        g_answers.push_back(wp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// Gives each test a real owner window whose procedure records the dialog's answers. The
// application and the resource loaders are set up before any window or dialog is made.
class SortProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        WNDCLASS wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "SortProgressOwner";
        // Runs again for each test with the same class name, and its result is not checked; the
        // assertion on the window below is what counts.
        RegisterClass(&wc);
        ASSERT_TRUE(owner.Attach(CreateWindowEx(0, "SortProgressOwner", "owner", WS_OVERLAPPED, 0, 0, 300, 200,
                                                nullptr, nullptr, nullptr, nullptr)));
        // The global outlives a test, so answers from an earlier one must be dropped here.
        g_answers.clear();
    }
    // Detach gives up the handle before the window is destroyed, so the CWnd member no longer
    // holds it when its destructor runs.
    void TearDown() override
    {
        ::DestroyWindow(owner.Detach());
    }
    CWnd owner;
};

struct LabelCase {
    const char* name;
    const char* caption;     // the label's text when the dialog opens
    // Runs parallel to the labels below: both lists need the same length, because the checks index
    // them together.
    std::vector<int> steps;  // done counts of a total of 3
    std::vector<const char*> labels;  // the label after each step
};

TEST_F(SortProgress, ShowsThePercentAfterTheLabelsTextUpToItsColon)
{
    // The cut is made only at a colon after the first character. "Loading:12" becomes "Loading:
    // 33%", and the next step cuts that back to "Loading" before adding 66%. An empty caption
    // becomes ": 33%", whose colon is at position 0, so the next step appends to the whole text:
    // ": 33%: 66%".
    const LabelCase cases[] = {
        {"word, colon and number", "Loading:12", {1, 2}, {"Loading: 33%", "Loading: 66%"}},
        {"no colon", "Loading", {1, 2, 2}, {"Loading: 33%", "Loading: 66%", "Loading: 66%"}},
        {"empty", "", {1, 2}, {": 33%", ": 33%: 66%"}},
        {"colon first", ":x", {1, 2}, {":x: 33%", ":x: 33%: 66%"}},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQuoteSortProgressDlg dlg(3, &owner);
        std::vector<std::string> labels;
        std::vector<int> bars;
        // The responder runs inside DoModal, while the dialog is open. It captures by reference,
        // so the dialog and both vectors are declared before it and outlive it.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                ::SetDlgItemText(e.hDlg, kBackProcLabel, c.caption);
                for (int done : c.steps) {
                    dlg.Update(done);
                    labels.push_back(Label(e.hDlg));
                    bars.push_back(BarPos(e.hDlg));
                }
                // The steps stay below the total of 3, so the dialog is still open here and needs
                // the cancel for DoModal to return.
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Stops the test on a length mismatch, since the loop below indexes the expected labels by
        // the recorded count.
        ASSERT_EQ(labels.size(), c.labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i], c.labels[i]) << i;
            // The bar holds the percentage rounded down, not the done count: 2 of 3 gives 200 / 3
            // = 66.
            EXPECT_EQ(bars[i], c.steps[i] * 100 / 3) << i;
        }
        EXPECT_EQ(g_answers, std::vector<WPARAM>{2}) << "a cancel tells the owner with wParam 2";
        // SetUp runs once per test, not per table row, so each row has to clear the answers for
        // the next.
        g_answers.clear();
    }
}

TEST_F(SortProgress, ClosesAtTheTotalOrOnFinishAndLeavesAnUnknownTotalAlone)
{
    // Reaching the total closes with IDOK and sends the owner 1. With a total of 0 no percentage
    // is worked out and the label stays as it was. Finish(1) closes with IDOK but sends nothing,
    // as the owner itself asked for it; Finish(0) leaves the dialog open.
    struct Case {
        const char* name;
        int total;
        int step;               // Update with it (-1: none)
        int finish;             // Finish with it (-1: none)
        INT_PTR result;         // IDCANCEL: still open, the test cancels
        std::vector<WPARAM> answers;
        const char* label;      // the label after the step
    } cases[] = {
        {"the total reached", 3, 3, -1, IDOK, {1}, "Loading: 100%"},
        {"total unknown", 0, 2, -1, IDCANCEL, {2}, "Loading"},
        {"finished by the owner", 3, 1, 1, IDOK, {}, "Loading: 33%"},
        {"finish with zero", 3, -1, 0, IDCANCEL, {2}, "Loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuoteSortProgressDlg dlg(&owner);
        dlg.SetTotal(c.total);
        std::string label;
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                ::SetDlgItemText(e.hDlg, kBackProcLabel, "Loading");
                if (c.step >= 0) dlg.Update(c.step);
                // Read before Finish, but possibly after Update has already ended the dialog: the
                // "Loading: 100%" row relies on the label still being readable until the responder
                // returns.
                label = Label(e.hDlg);
                if (c.finish >= 0) dlg.Finish(c.finish);
                // Cancels only a dialog that is still open, so a result of IDCANCEL proves that
                // neither Update nor Finish closed it.
                if (!dlg.IsEnded()) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(g_answers, c.answers);
        g_answers.clear();
    }
}

// The background request dialog over the program's stock manager on the
// simulated market.
class BackProcProgress : public sorvik::test::PaneFrameFixture {
protected:
    // The session tests of this program keep a stock manager of their own
    // across their cases; it comes back after each case here.
    void SetUp() override
    {
        // Taken before the base SetUp runs, and put back only after the base TearDown, so the
        // fixture's own manager is never the one saved.
        saved_ = g_pStockMgr;
        PaneFrameFixture::SetUp();
    }
    void TearDown() override
    {
        PaneFrameFixture::TearDown();
        g_pStockMgr = saved_;
    }
    // Ids of `count` listed stocks, comma-separated.
    std::string Ids(size_t count)
    {
        // The result can hold fewer ids than asked for, or be empty when the group lookup fails; a
        // test that depends on the number has to check it.
        std::string out;
        size_t n = 0;
        void* groups = nullptr;
        int groupCount = 0;
        if (!VDFindSymbolGroup(1, "", nullptr, &groups, &groupCount)) return out;
        // A stock listed in several groups is taken once, so the ids are distinct.
        std::set<std::string> seen;
        for (int g = 0; g < groupCount && n < count; ++g) {
            char group[18] = {};
            // Group records are 72 bytes apart, with the group's text at offset 2; for g = 2 the
            // copy starts at byte 146. Only 17 of the 18 bytes are filled, so the last one stays
            // zero and ends the string.
            std::memcpy(group, static_cast<const char*>(groups) + 72 * g + 2, 17);
            void* recs = nullptr;
            int found = 0;
            if (!VDGetGroupSymbol(group, "", &recs, &found, 1)) continue;
            const auto* infos = static_cast<const SymbolInfo*>(recs);
            for (int i = 0; i < found && n < count; ++i) {
                // The length is bounded by the field, since an id may fill it without a
                // terminating zero.
                std::string id(infos[i].id, strnlen(infos[i].id, sizeof infos[i].id));
                while (!id.empty() && id.back() == ' ') id.pop_back();
                if (id.empty() || !seen.insert(id).second) continue;
                // The old value of n decides on the comma, so none comes before the first id, and
                // n then counts the id just added.
                out += (n++ ? "," : "") + id;
            }
            VDFree(recs);
        }
        VDFree(groups);
        return out;
    }

private:
    CStockMgr* saved_ = nullptr;
};

TEST_F(BackProcProgress, FollowsItsOwnRequestAndClosesWhenItEnds)
{
    const std::string ids = Ids(120);
    // 119 commas mean 120 ids, the number the percentages below are based on.
    ASSERT_EQ(std::count(ids.begin(), ids.end(), ','), 119);
    // Counted before the dialog opens, as the base for the two listener checks at the end.
    const int listeners = mgr->GetNotifyWndCount();
    CBackProcProgressDlg dlg(&notify);
    ASSERT_TRUE(dlg.Start(ids.c_str()));
    ASSERT_NE(dlg.GetRequest(), 0);
    std::vector<std::string> labels;
    std::vector<LRESULT> answers;
    int listenersOpen = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            listenersOpen = mgr->GetNotifyWndCount();
            // Another request's notices, finished or not, change nothing;
            // other kinds are not this dialog's.
            VDSBackProgress other{120, 60, dlg.GetRequest() + 100, 0};
            // SendMessage returns only after the notice is handled, so a local variable can be
            // passed by address. Progress notices are answered with 1, even for another request or
            // a null pointer; another kind gets 0.
            answers.push_back(::SendMessage(e.hDlg, WM_QUOTE_NOTIFY, VDS_BACK_PROGRESS, reinterpret_cast<LPARAM>(&other)));
            other.finished = 1;
            answers.push_back(::SendMessage(e.hDlg, WM_QUOTE_NOTIFY, VDS_BACK_PROGRESS, reinterpret_cast<LPARAM>(&other)));
            answers.push_back(::SendMessage(e.hDlg, WM_QUOTE_NOTIFY, VDS_BACK_PROGRESS, 0));
            answers.push_back(::SendMessage(e.hDlg, WM_QUOTE_NOTIFY, VDS_QUOTE, 0));
            // Must still be the opening text, which shows that the notices above left the label
            // alone.
            labels.push_back(Label(e.hDlg));
            // The service works through 50 symbols at each pump.
            for (int i = 0; i < 5 && !dlg.IsEnded(); ++i) {
                Run(1);
                // With 120 symbols the first two pumps give 50 / 120 = 41 and 100 / 120 = 83. The
                // third ends the request and closes the dialog, so no label is recorded for it.
                // The limit of 5 keeps a request that never ends from looping forever.
                if (dlg.IsEnded()) break;
                labels.push_back(Label(e.hDlg) + " @" + std::to_string(BarPos(e.hDlg)));
                if (i == 0) SavePicture(e.hDlg, "backproc_progress.png");
            }
            if (!dlg.IsEnded()) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(answers, (std::vector<LRESULT>{1, 1, 1, 0}));
    EXPECT_EQ(labels, (std::vector<std::string>{"載入報價", "載入報價: 41 @41", "載入報價: 83 @83"}));
    EXPECT_EQ(dlg.GetTotal(), 120);
    EXPECT_EQ(listenersOpen, listeners + 1) << "the dialog listens while it is open";
    EXPECT_EQ(mgr->GetNotifyWndCount(), listeners);
}

// Its own notices: 1 of 3 shows 33, 2 of 3 shows 66, 3 of 3 shows 100 and
// closes the dialog, before the service says the request has ended.
TEST_F(BackProcProgress, ClosesWhenEveryItemIsDone)
{
    CBackProcProgressDlg dlg(&notify);
    ASSERT_TRUE(dlg.Start(Ids(3).c_str()));
    std::vector<std::string> seen;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            for (int done = 1; done <= 3 && !dlg.IsEnded(); ++done) {
                // The last field, the finished flag, stays 0, so only the done count reaching the
                // total can close the dialog.
                VDSBackProgress notice{3, done, dlg.GetRequest(), 0};
                ::SendMessage(e.hDlg, WM_QUOTE_NOTIFY, VDS_BACK_PROGRESS, reinterpret_cast<LPARAM>(&notice));
                seen.push_back(Label(e.hDlg) + " @" + std::to_string(BarPos(e.hDlg)) + (dlg.IsEnded() ? " ended" : ""));
            }
            if (!dlg.IsEnded()) win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"載入報價: 33 @33", "載入報價: 66 @66", "載入報價: 100 @100 ended"}));
}

TEST_F(BackProcProgress, CancelAbortsTheStartedRequest)
{
    CBackProcProgressDlg dlg(&notify);
    ASSERT_TRUE(dlg.Start(Ids(120).c_str()));
    // Cancels without pumping first, so the request has not been worked through when the dialog
    // closes.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The dialog still gives the request's number after it has closed; a second abort of that
    // number has to fail.
    EXPECT_FALSE(VDBackProcAbort(dlg.GetRequest())) << "the request is aborted already";
}

TEST_F(BackProcProgress, WithoutTheStockManagersRelayNoDialogIsMade)
{
    CBackProcProgressDlg dlg(&notify);
    ASSERT_TRUE(dlg.Start(Ids(3).c_str()));
    int shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            ++shown;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    // Cleared only after Start has succeeded, so the missing manager affects just the opening of
    // the dialog. The check below is an EXPECT, which does not leave the test on failure, so the
    // pointer is set again before TearDown either way.
    g_pStockMgr = nullptr;
    EXPECT_EQ(dlg.DoModal(), -1);
    g_pStockMgr = mgr;
    // The responder was not called, so no dialog got as far as being shown.
    EXPECT_EQ(shown, 0);
}

} // namespace
