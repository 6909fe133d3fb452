// The scheduled history downloads: windows and days, the stored choices,
// statuses, the queue's order, downloads on the simulated quote service
// (scheduled, by hand, stopped) and the schedule window with its dialogs.
#include "common/base/qvcpathmgr.h"
#include "dizi/qviconbutton.h"
#include "info/histschedule.h"
#include "info/histscheduledlg.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"
#include "qvcommon/qvcommon.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/sysxml.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/rsrc.h"
#include "win32/wndtest.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

time_t Local(int y, int mo, int d, int h, int mi) {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

std::string Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

void Picture(HWND hwnd, const char* name) {
    if (const char* dir = std::getenv("SORVIK_HIST_PNG"))
        win32ui::RenderWindowToPng(hwnd, (std::string(dir) + "/" + name).c_str());
}

// Friday 7 June 2024; the futures exchange rests on Sundays and Saturdays
// and on Monday 10 June.
constexpr const char* kSchedule = R"(<Configuration><HistData>
  <Exch ID="4" WeekDay="1,7" Holiday="20240610">
    <Symbol Type="6" Name="期貨">
      <SchGroup ID="1" Name="日線" Default="1" Time="14:00-20:00"><TA ID="1" FreqType="8"/></SchGroup>
      <SchGroup ID="2" Time="22:00-02:00"><TA ID="1" FreqType="2"/></SchGroup>
      <SchGroup ID="2" Name="夜盤"><TA ID="1" FreqType="8"/></SchGroup>
    </Symbol>
    <Symbol Name="no type"/>
  </Exch>
  <Exch WeekDay="1"/>
  <Exch ID="12"><Symbol Type="16" Name="港股"><SchGroup ID="1" Time="15:00-15:00"><TA ID="1" FreqType="8"/></SchGroup></Symbol></Exch>
  <Exch ID="1"><Symbol Type="1" Name="股票"><SchGroup ID="1" Time="14:00-20:00"><TA ID="1" FreqType="2,3,4"/></SchGroup></Symbol></Exch>
</HistData></Configuration>)";

// The user's choices go to the application's registry key (in the test's
// own home).
class ScheduleApp : public CWinApp {
public:
    ScheduleApp() : CWinApp("SorvikTest") { SetRegistryKey("Sorvik\\HistScheduleTest"); }
};

class HistSchedule : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    ScheduleApp app;
    time_t now = Local(2024, 6, 7, 15, 0);

    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        histsched::SetClock([this] { return now; });
    }
    void TearDown() override { histsched::SetClock({}); }

    CHistSchGroup& Group(CHistScheduler& s, int exch, int kind, int id) {
        return *s.GetRoot().at(exch)->m_symbols.at(kind)->m_groups.at(id);
    }
    void Load(CHistScheduler& s) {
        CXmlDoc doc;
        ASSERT_TRUE(doc.LoadString(kSchedule));
        s.LoadFrom(doc);
    }
};

TEST_F(HistSchedule, ReadsTheTreeSkippingElementsWithoutTheirIds) {
    CHistScheduler s;
    Load(s);
    ASSERT_EQ(s.GetRoot().size(), 3u);  // the Exch without an ID is skipped
    const CHistExch& futures = *s.GetRoot().at(4);
    EXPECT_EQ(futures.m_symbols.size(), 1u);  // the Symbol without a Type too
    const CHistSymbol& kind = *futures.m_symbols.at(6);
    EXPECT_EQ(kind.m_strName, "期貨");
    ASSERT_EQ(kind.m_groups.size(), 2u);
    // A repeated group id adds to the first group: its items, its name.
    const CHistSchGroup& night = *kind.m_groups.at(2);
    EXPECT_EQ(night.m_items.size(), 2u);
    EXPECT_EQ(night.m_strName, "夜盤");
    EXPECT_EQ(kind.m_groups.at(1)->m_items[0]->RegistryName(), "4,6,1,1,8");
    EXPECT_EQ(s.GetExchanges().front()->m_nID, 4);  // display order is document order
}

TEST_F(HistSchedule, WindowsFallOnTheNextValidDay) {
    CHistScheduler s;
    Load(s);
    CHistSchGroup& g = Group(s, 4, 6, 1);
    struct Case {
        const char* text;
        time_t start;
        int64_t hours;
    } cases[] = {
        {"14:00-20:00", Local(2024, 6, 7, 14, 0), 6},        // open now
        {"22:00-02:00", Local(2024, 6, 7, 22, 0), 4},        // runs past midnight
        {"09:00-12:00", Local(2024, 6, 11, 9, 0), 3},        // over: past the weekend and the holiday
        {"15:00-15:00", Local(2024, 6, 7, 15, 0), 0},        // open only at that second
    };
    for (const Case& c : cases) {
        time_t start = 0;
        int64_t length = -1;
        ASSERT_TRUE(g.ParseWindow(c.text, start, length)) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(length, c.hours * 3600) << c.text;
    }
    time_t start = 7;
    int64_t length = 7;
    EXPECT_FALSE(g.ParseWindow("", start, length));
    EXPECT_EQ(start, 7);
    // From Friday the next day is Tuesday: the weekend and Monday's holiday are skipped.
    g.m_start = Local(2024, 6, 7, 14, 0);
    g.AdvanceDay();
    EXPECT_EQ(g.m_start.load(), Local(2024, 6, 11, 14, 0));
}

TEST_F(HistSchedule, StoredChoicesComeBackAndADoneGroupMovesOn) {
    {
        CHistScheduler s;
        Load(s);
        CHistSchGroup& g = Group(s, 4, 6, 1);
        EXPECT_EQ(g.GetStatus(), kHistNotScheduled);
        g.SetPolicy(1);
        EXPECT_EQ(g.GetStatus(), kHistWaiting);
        time_t start = 0;
        int64_t length = 0;
        ASSERT_TRUE(g.ParseWindow("14:30-19:00", start, length));
        g.SetWindow(start, length);
    }
    CQvcRegMgr reg(KEY_WRITE);
    CString stored;
    ASSERT_TRUE(reg.GetProfileString("HistSchTime", "4,6,1", stored));
    EXPECT_EQ(stored, "14:30-19:00");
    // The item completed today: after a load the group is done and its window moves on.
    reg.WriteProfileDword("HistLastDuty", "4,6,1,1,8", static_cast<DWORD>(Local(2024, 6, 7, 14, 50)));
    CHistScheduler s;
    Load(s);
    CHistSchGroup& g = Group(s, 4, 6, 1);
    EXPECT_EQ(g.m_policy.load(), 1);
    EXPECT_EQ(g.m_defStart, Local(2024, 6, 7, 14, 0));  // the configured window stays the default
    EXPECT_EQ(g.m_start.load(), Local(2024, 6, 11, 14, 30));
    EXPECT_EQ(g.m_length.load(), 4 * 3600 + 30 * 60);
    EXPECT_EQ(g.GetLastDuty(), Local(2024, 6, 7, 14, 50));
    EXPECT_EQ(g.GetStatus(), kHistWaiting);  // done, but the start is on the next day
}

TEST(HistScheduleDialogs, TheGroupWindowMustLieInTheDefaultWindow) {
    struct Case {
        int defStart, defEnd, from, to;
        bool ok;
        int outFrom, outTo;
    } cases[] = {
        {2200, 200, 2300, 130, true, 2300, 2530},
        {2200, 200, 100, 300, false, 0, 0},
        {1400, 2000, 1500, 1600, true, 1500, 1600},
        {1400, 2000, 1600, 1500, false, 0, 0},   // from after to
        {1400, 2000, 1300, 1500, false, 0, 0},
    };
    for (const Case& c : cases) {
        int f = 0, t = 0;
        EXPECT_EQ(CHistTimeDlg::AcceptWindow(c.defStart, c.defEnd, c.from, c.to, f, t) != FALSE, c.ok) << c.from;
        if (c.ok) {
            EXPECT_EQ(f, c.outFrom);
            EXPECT_EQ(t, c.outTo);
        }
    }
    // The batch range 23:00-06:00 (to 30:00) on several default windows.
    EXPECT_EQ(CHistBatchTimeDlg::BatchWindow(2100, 500, 2300, 3000), "23:00-05:00");
    EXPECT_EQ(CHistBatchTimeDlg::BatchWindow(2330, 400, 2300, 3000), "23:30-04:00");
    EXPECT_EQ(CHistBatchTimeDlg::BatchWindow(800, 1700, 2300, 3000), "23:00-17:00");
    EXPECT_EQ(CHistBatchTimeDlg::BatchWindow(2200, 2400, 2300, 3000), "23:00-24:00");  // midnight stays 24
}

// Downloads on the simulated quote service, seen through the schedule window.
class HistDownloads : public HistSchedule {
protected:
    void SetUp() override {
        HistSchedule::SetUp();
        sim::SetQuoteExchange(20240607, 20240607);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        CQvcPathMgr::SetSystemXmlSource([](LPCSTR, std::string& bytes) {
            bytes = kSchedule;
            return true;
        });
    }
    void TearDown() override {
        CQvcPathMgr::SetSystemXmlSource(nullptr);
        VDFini();
        HistSchedule::TearDown();
    }
    static bool Pump(const std::function<bool()>& done) { return win32ui::PumpMessagesUntil(done, 60000) != FALSE; }
    // The window started, its scheduler stopped (the test ticks itself) and
    // shown.
    static bool ShowStopped(CHistScheduleDlg& dlg) {
        if (!dlg.StartScheduler(nullptr, "")) return false;
        dlg.GetScheduler()->Stop();
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        return true;
    }
};

// The scheduler starts with the quote connection, in the background: its
// hidden window leaves the user's window active.
TEST_F(HistDownloads, StartingLeavesTheUsersWindowActive) {
    CWnd user;
    ASSERT_TRUE(user.CreateEx(0, AfxRegisterWndClass(0), "user", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100),
                              nullptr, 0));
    user.SetActiveWindow();
    ASSERT_EQ(::GetActiveWindow(), user.GetSafeHwnd());
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.GetScheduler()->Stop();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), user.GetSafeHwnd());
    user.DestroyWindow();
}

// Its Close, Escape or the close box hide the schedule window; the window
// and its scheduler stay for the next time it is shown.
TEST_F(HistDownloads, ClosingTheScheduleWindowHidesIt) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.GetScheduler()->Stop();
    const HWND window = dlg.GetSafeHwnd();
    for (UINT how : {UINT(IDOK), UINT(IDCANCEL), UINT(WM_CLOSE)}) {
        dlg.ShowWindow(SW_SHOW);
        ASSERT_TRUE(dlg.IsWindowVisible()) << how;
        if (how == WM_CLOSE)
            dlg.PostMessage(WM_CLOSE);
        else
            dlg.PostMessage(WM_COMMAND, MAKEWPARAM(how, BN_CLICKED), 0);
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(dlg.IsWindowVisible()) << how;
        EXPECT_EQ(dlg.GetSafeHwnd(), window) << how;
        EXPECT_TRUE(::IsWindow(window)) << how;
        EXPECT_NE(dlg.GetScheduler(), nullptr) << how;
    }
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, ScheduledGroupsRunOneAfterTheOtherInQueueOrder) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    CHistScheduler& s = *dlg.GetScheduler();
    s.Stop();  // the test ticks itself
    CHistSchGroup& day = Group(s, 4, 6, 1);
    CHistSchGroup& hk = Group(s, 12, 16, 1);
    day.m_policy = 1;
    hk.m_policy = 1;
    s.GetQueue().Add(&hk);   // queued first: runs first
    EXPECT_TRUE(hk.HasWorker());
    day.Tick(true);          // open now: queued behind
    EXPECT_TRUE(day.IsQueued());
    EXPECT_FALSE(day.HasWorker());
    EXPECT_EQ(day.GetStatus(), kHistQueued);
    ASSERT_TRUE(Pump([&] { return !hk.HasWorker() && !hk.IsQueued(); }));
    EXPECT_GE(hk.GetLastDuty(), 0);
    EXPECT_EQ(hk.m_start.load(), Local(2024, 6, 8, 15, 0));  // advanced: no days off
    ASSERT_TRUE(Pump([&] { return !day.HasWorker() && !day.IsQueued(); }));
    EXPECT_EQ(day.GetLastDuty(), now);
    EXPECT_EQ(day.m_start.load(), Local(2024, 6, 11, 14, 0));
    // Done today: the next tick in the (moved) window does not queue it again.
    day.m_start = Local(2024, 6, 7, 14, 0);
    day.Tick(true);
    EXPECT_FALSE(day.IsQueued());
    CQvcRegMgr reg(KEY_READ);
    DWORD duty = 0;
    ASSERT_TRUE(reg.GetProfileDword("HistLastDuty", "4,6,1,1,8", &duty));
    EXPECT_EQ(static_cast<time_t>(duty), now);
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, StoppingTheSchedulerStartsNoQueuedGroupAfterTheRunningOne) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    CHistScheduler& s = *dlg.GetScheduler();
    CHistSchGroup& day = Group(s, 4, 6, 1);
    CHistSchGroup& hk = Group(s, 12, 16, 1);
    day.m_policy = 1;
    hk.m_policy = 1;
    s.GetQueue().Add(&hk);
    ASSERT_TRUE(hk.HasWorker());
    day.Tick(true);
    ASSERT_TRUE(day.IsQueued());
    // The connection goes: the running download stops and its end arrives
    // with the scheduler stopped.
    ASSERT_TRUE(s.Stop());
    EXPECT_FALSE(day.IsQueued());
    ASSERT_TRUE(Pump([&] { return !hk.HasWorker(); }));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(day.HasWorker()) << "a queued group started after the scheduler stopped";
    EXPECT_EQ(day.m_start.load(), Local(2024, 6, 7, 14, 0)) << "its day stays";
    // Started again, the next tick queues and runs it.
    ASSERT_TRUE(s.Start());
    day.Tick(true);
    EXPECT_TRUE(day.HasWorker());
    ASSERT_TRUE(Pump([&] { return !day.HasWorker() && !day.IsQueued(); }));
    EXPECT_EQ(day.GetLastDuty(), now);
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, AQueuedGroupRunByHandLetsTheQueueMoveOnAfterwards) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    CHistScheduler& s = *dlg.GetScheduler();
    s.Stop();  // the test ticks itself
    CHistSchGroup& day = Group(s, 4, 6, 1);
    CHistSchGroup& hk = Group(s, 12, 16, 1);
    day.m_policy = 1;
    hk.m_policy = 1;
    s.GetQueue().Add(&hk);
    ASSERT_TRUE(hk.HasWorker());
    day.Tick(true);
    ASSERT_TRUE(day.IsQueued());
    // Run by hand while it waits; the scheduled run ahead ends first or
    // after it, and in either order the queue moves on to it once the
    // manual run is over.
    ASSERT_TRUE(day.StartWorker(dlg.GetSafeHwnd(), 1));
    ASSERT_TRUE(Pump([&] { return !hk.HasWorker() && !hk.IsQueued(); }));
    ASSERT_TRUE(Pump([&] { return !day.IsQueued(); })) << "the queue stalled behind the group run by hand";
    ASSERT_TRUE(Pump([&] { return !day.HasWorker(); }));
    EXPECT_EQ(day.GetLastDuty(), now);
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, TheWindowListsKindsAndRunsAGroupByHand) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.GetScheduler()->Stop();
    // The exchanges with a name from the quote service, each with its kinds;
    // the first kind is shown.
    ASSERT_EQ(dlg.GetPanel().GetGroupCount(), 3);
    EXPECT_EQ(dlg.GetPanel().GetAt(0)->GetCaption(), "期貨交易所");
    EXPECT_EQ(dlg.GetPanel().GetAt(0)->GetID(), 4u * 40 + 10060);
    ASSERT_TRUE(dlg.GetCurrentKind());
    EXPECT_EQ(dlg.GetCurrentKind()->m_nKind, 6);
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetRowControlCount(), 2);
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "日線");
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "夜盤");
    EXPECT_EQ(std::string(list.GetItemText(0, 1)), "  ");  // not scheduled
    EXPECT_EQ(std::string(list.GetItemText(0, 4)), Text(37119));
    EXPECT_FALSE(dlg.ShowKind(4, 6));  // the kind shown already: nothing changes
    // Switched on by the batch, then run by hand.
    CHistSchGroup& g = *reinterpret_cast<CHistSchGroup*>(list.GetItemData(0));
    g.SetPolicy(1);
    dlg.RunGroupCommand(kCmdHistSwitchOff, 0);
    EXPECT_EQ(g.m_policy.load(), 0);
    EXPECT_TRUE(dlg.IsGroupCommandEnabled(kCmdHistRunNow, 0));
    EXPECT_FALSE(dlg.IsGroupCommandEnabled(kCmdHistStop, 0));
    dlg.RunGroupCommand(kCmdHistRunNow, 0);
    EXPECT_TRUE(g.IsManualRun());
    EXPECT_EQ(std::string(list.GetItemText(0, 4)), Text(37116));
    EXPECT_TRUE(dlg.IsGroupCommandEnabled(kCmdHistStop, 0));
    ASSERT_TRUE(Pump([&] { return !g.HasWorker(); }));
    EXPECT_EQ(std::string(list.GetItemText(0, 2)), "2024/06/07 15:00");
    EXPECT_EQ(g.m_start.load(), Local(2024, 6, 7, 14, 0));  // a manual run keeps the day
    EXPECT_EQ(std::string(list.GetItemText(0, 4)), Text(37119));
    // The Hong Kong kind fills the list again.
    EXPECT_TRUE(dlg.ShowKind(12, 16));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "GroupID 1");
    dlg.DestroyWindow();
}

// The rows are as high as the window asks (1.2 times a character's height,
// at least the row buttons' 16 pixels and a pixel above and below), the
// button and bar columns keep their widths, and a header click sorts them with each bar kept on its group's row.
TEST_F(HistDownloads, RowsTakeTheMeasuredHeightAndHeaderClicksSortWithTheirBars) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.GetScheduler()->Stop();
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetStyle() & LVS_OWNERDRAWFIXED, 0u) << "measured once, then painted by the kit";
    ASSERT_TRUE(list.GetFlatHeaderCtrl());
    for (int c = 0; c < 7; ++c) EXPECT_EQ(list.GetFlatHeaderCtrl()->IsColFrozen(c) != FALSE, c >= 5) << "column " << c;
    {
        CClientDC dc(&dlg);
        CFont* old = dc.SelectObject(dlg.GetFont());
        const int wanted = std::max<int>(dc.GetTextExtent("國").cy * 12 / 10, 18);
        dc.SelectObject(old);
        CRect first, second;
        ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
        ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
        EXPECT_EQ(second.top - first.top, wanted);
    }
    auto* day = reinterpret_cast<CHistSchGroup*>(list.GetItemData(0));   // 日線
    auto* night = reinterpret_cast<CHistSchGroup*>(list.GetItemData(1)); // 夜盤
    list.SetProgress(0, 40, 1);
    list.SetProgress(0, 10, 0);
    list.SetProgress(1, 80, 1);
    list.SetProgress(1, 70, 0);
    auto click = [&](int column) {
        NMHEADER n{};
        n.hdr.hwndFrom = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetSafeHwnd() : nullptr;
        n.hdr.code = HDN_ITEMCLICK;
        n.iItem = column;
        n.iButton = 0;
        LRESULT result = 0;
        EXPECT_TRUE(list.OnNotify(0, reinterpret_cast<LPARAM>(&n), &result));
    };
    click(0);   // ascending by name: 夜盤 comes before 日線
    ASSERT_EQ(reinterpret_cast<CHistSchGroup*>(list.GetItemData(0)), night);
    ASSERT_EQ(reinterpret_cast<CHistSchGroup*>(list.GetItemData(1)), day);
    int lower = 0, upper = 0;
    list.GetBar(0)->GetRange(lower, upper);
    EXPECT_EQ(upper, 80);
    EXPECT_EQ(list.GetBar(0)->GetPos(), 70);
    list.GetBar(1)->GetRange(lower, upper);
    EXPECT_EQ(upper, 40);
    EXPECT_EQ(list.GetBar(1)->GetPos(), 10);
    // A download's progress now lands on the group's new row.
    night->m_total = 90;
    dlg.SendMessage(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(night), 1);
    list.GetBar(0)->GetRange(lower, upper);
    EXPECT_EQ(upper, 90);
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, StoppingTheSchedulerStopsTheDownloadAndKeepsTheLastOne) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    CHistScheduler& s = *dlg.GetScheduler();
    // Every stock's minute bars of three frequencies: long enough to be stopped.
    CHistSchGroup& g = Group(s, 1, 1, 1);
    g.m_policy = 1;
    s.GetQueue().Add(&g);
    ASSERT_TRUE(g.HasWorker());
    ASSERT_TRUE(Pump([&] { return g.m_total.load() > 0; }));
    dlg.StopScheduler();
    ASSERT_TRUE(Pump([&] { return !g.HasWorker(); }));
    EXPECT_FALSE(s.IsRunning());
    // Stopped at once, before any item ended: nothing was recorded.
    EXPECT_LT(g.GetLastDuty(), 0);
    dlg.DestroyWindow();
}

// A download started by hand after the connection went (the scheduler is

// The scheduler's tick starts nothing for an exchange on its days off
// (Saturday, Sunday) nor on its holiday (Monday 10 June), even with the
// group's window open; on the next valid day the same tick queues it.
TEST_F(HistDownloads, NoDownloadStartsOnDaysOffOrHolidays) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CHistScheduler& s = *dlg.GetScheduler();
    CHistSchGroup& g = Group(s, 4, 6, 1);
    g.m_policy = 1;
    struct Case {
        int day;
        bool starts;
    } cases[] = {{8, false}, {9, false}, {10, false}, {11, true}};
    for (const Case& c : cases) {
        now = Local(2024, 6, c.day, 15, 0);
        g.m_start = Local(2024, 6, c.day, 14, 0);
        g.m_length = 6 * 3600;
        s.TickAll(true);
        EXPECT_EQ(g.IsQueued() || g.HasWorker(), c.starts) << "June " << c.day;
        EXPECT_EQ(g.m_start.load(), Local(2024, 6, c.day, 14, 0)) << "June " << c.day;
    }
    ASSERT_TRUE(Pump([&] { return !g.HasWorker() && !g.IsQueued(); }));
    EXPECT_EQ(g.GetLastDuty(), Local(2024, 6, 11, 15, 0));
    dlg.DestroyWindow();
}
// stopped) is stopped when the window goes, before its tree is freed.
TEST_F(HistDownloads, ClosingTheWindowStopsADownloadStartedByHand) {
    auto dlg = std::make_unique<CHistScheduleDlg>();
    ASSERT_TRUE(dlg->StartScheduler(nullptr, ""));
    dlg->StopScheduler();
    CHistSchGroup& g = Group(*dlg->GetScheduler(), 1, 1, 1);
    ASSERT_TRUE(g.StartWorker(dlg->GetSafeHwnd(), 1));
    std::shared_ptr<CHistWorker> worker = g.GetWorker();
    ASSERT_TRUE(worker && worker->IsManual());
    ASSERT_TRUE(Pump([&] { return g.m_total.load() > 0; }));
    dlg->DestroyWindow();
    EXPECT_EQ(dlg->GetScheduler(), nullptr);
    EXPECT_FALSE(worker->IsRunning());
    dlg.reset();
}

// The close button and the frame manager's posted close (command 2) hide the
// window; the scheduler keeps running behind it.
TEST_F(HistDownloads, TheCloseCommandHidesTheWindow) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dlg.IsWindowVisible());
    win32ui::ClickDlgItem(dlg.GetSafeHwnd(), IDCANCEL);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.GetScheduler() && dlg.GetScheduler()->IsRunning());
    dlg.ShowWindow(SW_SHOW);
    dlg.PostMessage(WM_COMMAND, IDCANCEL, 0);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

// The group menu as the user opens it: a row's button and a right click on a
// row; its items are enabled for the group of that row.
TEST_F(HistDownloads, TheGroupMenuOpensFromTheRowButtonAndARightClick) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    auto* night = reinterpret_cast<CHistSchGroup*>(list.GetItemData(1));
    night->SetPolicy(1);
    std::vector<UINT> enabled;
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++menus;
        enabled.clear();
        for (UINT id = kCmdHistRunNow; id <= kCmdHistChangeWindow; ++id)
            if (CXTPControl* item = popup->FindControl(static_cast<int>(id)); item && item->GetEnabled())
                enabled.push_back(id);
        return 0;
    });
    // The second row's button selects that row and opens its menu.
    CQVIconButton* button = list.GetButton(1);
    ASSERT_TRUE(button);
    CRect r;
    button->GetClientRect(&r);
    win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(enabled, (std::vector<UINT>{kCmdHistRunNow, kCmdHistSwitchOff, kCmdHistChangeWindow}));
    // A right click on the first row: that row's menu (its schedule is off).
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_LABEL));
    CPoint at(row.left + 4, row.CenterPoint().y);
    list.ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);   // the mouse is where it clicks
    win32ui::SimulateMouse(list.GetSafeHwnd(), WM_RBUTTONDOWN, row.left + 4, row.CenterPoint().y, MK_RBUTTON);
    win32ui::SimulateMouse(list.GetSafeHwnd(), WM_RBUTTONUP, row.left + 4, row.CenterPoint().y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(menus, 2);
    EXPECT_EQ(enabled, (std::vector<UINT>{kCmdHistRunNow, kCmdHistSwitchOn}));
    xtpkit::SetPopupBarResponder(nullptr);
    dlg.DestroyWindow();
}

// The task panel as the user clicks it: a group caption opens the group and
// shows its selected kind; a kind's link shows that kind.
TEST_F(HistDownloads, TaskPanelClicksShowTheirKinds) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CScheduleTaskPanel& panel = dlg.GetPanel();
    ASSERT_EQ(panel.GetGroupCount(), 3);
    ASSERT_TRUE(dlg.GetCurrentKind());
    EXPECT_EQ(dlg.GetCurrentKind()->m_nKind, 6);
    auto click = [&](const CXTPTaskPanelItem* item) {
        const CPoint at = item->GetHitTestRect().CenterPoint();
        win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONUP, at.x, at.y);
        win32ui::PumpPendingMessages();
    };
    CXTPTaskPanelGroup* hongKong = panel.FindGroup(12 * 40 + 10060);
    ASSERT_TRUE(hongKong);
    ASSERT_FALSE(hongKong->GetHitTestRect().IsRectEmpty());
    const BOOL wasOpen = hongKong->IsExpanded();
    click(hongKong);
    EXPECT_NE(hongKong->IsExpanded(), wasOpen);
    ASSERT_TRUE(dlg.GetCurrentKind());
    EXPECT_EQ(dlg.GetCurrentKind()->m_nKind, 16);
    EXPECT_EQ(dlg.GetList().GetItemCount(), 1);
    CXTPTaskPanelGroup* futures = panel.FindGroup(4 * 40 + 10060);
    ASSERT_TRUE(futures && futures->IsExpanded() && futures->GetItemCount() == 1);
    panel.Reposition();
    click(futures->GetAt(0));
    EXPECT_EQ(dlg.GetCurrentKind()->m_nKind, 6);
    EXPECT_EQ(dlg.GetList().GetItemCount(), 2);
    dlg.DestroyWindow();
}

// The batch dialog as the user works it from the window's 批次設定 button: a
// range that ends where it starts is refused with the range message and the
// dialog stays; a valid range goes to the ticked groups' windows, the ticks
// become the policies, and the list shows the new windows.
TEST_F(HistDownloads, TheBatchDialogRefusesAnEmptyRangeAndSetsTheTickedGroups) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CHistScheduler& s = *dlg.GetScheduler();
    ASSERT_TRUE(dlg.GetCurrentKind());
    ASSERT_EQ(dlg.GetCurrentKind()->m_nKind, 6);
    CHistSchGroup& day = Group(s, 4, 6, 1);    // Default="1", 14:00-20:00
    CHistSchGroup& night = Group(s, 4, 6, 2);  // 22:00-02:00
    night.SetPolicy(1);
    std::vector<std::string> messages;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    auto setTime = [](HWND dlgWnd, int id, int hour, int minute) {
        SYSTEMTIME st{};
        st.wYear = 2024;
        st.wMonth = 6;
        st.wDay = 7;
        st.wHour = static_cast<WORD>(hour);
        st.wMinute = static_cast<WORD>(minute);
        ::SendMessage(::GetDlgItem(dlgWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    };
    int batches = 0;
    bool stayedOpen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId != kHistBatchTemplate) return;
        ++batches;
        setTime(e.hDlg, 6668, 6, 0);
        setTime(e.hDlg, 6669, 6, 0);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        stayedOpen = ::IsWindowVisible(e.hDlg) != FALSE;
        setTime(e.hDlg, 6668, 15, 0);
        setTime(e.hDlg, 6669, 18, 0);
        win32ui::ClickDlgItem(e.hDlg, 6671);   // the default groups only
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    win32ui::ClickDlgItem(dlg.GetSafeHwnd(), kCmdHistBatch);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder({});
    qvSetMessageResponder(nullptr);
    EXPECT_EQ(batches, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Text(37121));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(day.m_policy.load(), 1);
    EXPECT_EQ(night.m_policy.load(), 0);
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetRowControlCount(), 2);
    EXPECT_EQ(std::string(list.GetItemText(0, 1)), "15:00 - 18:00");
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "  ");
    EXPECT_EQ(day.m_length.load(), 3 * 3600);
    dlg.DestroyWindow();
}

TEST_F(HistDownloads, ThePicturesOfTheWindowAndItsDialogs) {
    if (!std::getenv("SORVIK_HIST_PNG")) GTEST_SKIP() << "pictures only when asked for";
    // The shipped schedule, in both editions.
    CQvcPathMgr::SetSystemXmlSource([](LPCSTR, std::string& bytes) {
        return sorvik::res::SystemXmlResource("SORVIKHLD.XML", bytes);
    });
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "" : "_cn";
        CHistScheduleDlg dlg;
        ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
        dlg.GetScheduler()->Stop();
        CPrgListCtrl& list = dlg.GetList();
        ASSERT_GT(list.GetItemCount(), 1);
        auto* g = reinterpret_cast<CHistSchGroup*>(list.GetItemData(0));
        g->SetPolicy(1);
        dlg.RunGroupCommand(kCmdHistRunNow, 1);
        for (int c : {1, 3, 4}) list.SetItemText(0, c, CHistScheduleDlg::RowText(*g, c));
        list.SetProgress(0, 10, 1);
        list.SetProgress(0, 4, 0);
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        Picture(dlg.GetSafeHwnd(), ("hist_schedule" + tag + ".png").c_str());
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            Picture(e.hDlg, ((e.templateId == kHistTimeTemplate ? "hist_time" : "hist_batch") + tag + ".png").c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        dlg.RunGroupCommand(kCmdHistChangeWindow, 0);
        dlg.OnBatch();
        win32ui::SetDialogResponder({});
        auto* running = reinterpret_cast<CHistSchGroup*>(list.GetItemData(1));
        running->StopWorker();
        Pump([&] { return !running->HasWorker(); });
        dlg.DestroyWindow();
    }
}

// Dragging a column border narrower, as the user does on the header, takes
// every row's button and bar along into their moved cells.
TEST_F(HistDownloads, AColumnDragTakesTheRowControlsAlong) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CPrgListCtrl& list = dlg.GetList();
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_TRUE(header);
    ASSERT_EQ(list.GetRowControlCount(), 2);
    const int before = list.GetColumnWidth(0);
    CRect item;
    ASSERT_TRUE(header->GetItemRect(0, &item));
    const int x = item.right - 1, y = item.CenterPoint().y;
    win32ui::SimulateMouse(header->GetSafeHwnd(), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    win32ui::SimulateMouse(header->GetSafeHwnd(), WM_MOUSEMOVE, x - 20, y, MK_LBUTTON);
    win32ui::SimulateMouse(header->GetSafeHwnd(), WM_LBUTTONUP, x - 20, y);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(list.GetColumnWidth(0), before - 20);
    for (int row = 0; row < 2; ++row) {
        CRect cell, bar, button;
        list.GetSubItemRect(row, 6, LVIR_BOUNDS, cell);
        list.GetBar(row)->GetWindowRect(&bar);
        list.ScreenToClient(&bar);
        EXPECT_EQ(bar.left, cell.left + 1) << row;
        EXPECT_EQ(bar.right, cell.right - 1) << row;
        list.GetSubItemRect(row, 5, LVIR_BOUNDS, cell);
        list.GetButton(row)->GetWindowRect(&button);
        list.ScreenToClient(&button);
        EXPECT_EQ(button, cell) << row;
    }
    dlg.DestroyWindow();
}

// The login service's notice that the schedule changed: the scheduler is
// stopped, read again and started, and the shown window lists the new tree;
// a late progress notice of a group of the old tree changes nothing.
TEST_F(HistDownloads, AReloadReadsTheChangedScheduleIntoTheShownWindow) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(dlg.StartScheduler(nullptr, ""));
    dlg.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(dlg.GetPanel().GetGroupCount(), 3);
    auto* old = reinterpret_cast<CHistSchGroup*>(dlg.GetList().GetItemData(0));
    ASSERT_TRUE(old);
    CQvcPathMgr::SetSystemXmlSource([](LPCSTR, std::string& bytes) {
        bytes = R"(<Configuration><HistData>
  <Exch ID="12"><Symbol Type="16" Name="港股">
    <SchGroup ID="1" Name="日線" Time="15:00-18:00"><TA ID="1" FreqType="8"/></SchGroup>
    <SchGroup ID="2" Name="分線" Time="16:00-18:00"><TA ID="1" FreqType="2"/></SchGroup>
    <SchGroup ID="3" Name="籌碼" Time="17:00-18:00"><TA ID="1" FreqType="3"/></SchGroup>
  </Symbol></Exch>
</HistData></Configuration>)";
        return true;
    });
    dlg.ReloadScheduler("");
    EXPECT_TRUE(dlg.GetScheduler()->IsRunning());
    ASSERT_EQ(dlg.GetPanel().GetGroupCount(), 1);
    EXPECT_EQ(dlg.GetPanel().GetAt(0)->GetID(), 12u * 40 + 10060);
    ASSERT_TRUE(dlg.GetCurrentKind());
    EXPECT_EQ(dlg.GetCurrentKind()->m_nKind, 16);
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetRowControlCount(), 3);
    EXPECT_EQ(std::string(list.GetItemText(2, 0)), "籌碼");
    EXPECT_EQ(&Group(*dlg.GetScheduler(), 12, 16, 3), reinterpret_cast<CHistSchGroup*>(list.GetItemData(2)));
    dlg.SendMessage(WM_HIST_PROGRESS, reinterpret_cast<WPARAM>(old), 1);
    dlg.SendMessage(WM_HIST_DONE, 1, reinterpret_cast<LPARAM>(old));
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "日線");
    dlg.DestroyWindow();
}

// A schedule of one kind (Hong Kong stocks) with `count` groups, 15:00-18:00.
void ServeGroupsOfOneKind(int count) {
    static int served = 0;
    served = count;
    CQvcPathMgr::SetSystemXmlSource([](LPCSTR, std::string& bytes) {
        bytes = "<Configuration><HistData><Exch ID=\"12\"><Symbol Type=\"16\" Name=\"港股\">";
        for (int id = 1; id <= served; ++id)
            bytes += "<SchGroup ID=\"" + std::to_string(id) + "\" Time=\"15:00-18:00\"><TA ID=\"1\" FreqType=\"8\"/></SchGroup>";
        bytes += "</Symbol></Exch></HistData></Configuration>";
        return true;
    });
}

// A kind with more groups than the list shows: scrolling by the keyboard,
// the wheel or the scroll bar keeps every shown row's button and bar in that
// row's cells and hides those of the rows scrolled away.
TEST_F(HistDownloads, ScrollingTheListKeepsEachRowsControlsInItsCells) {
    ServeGroupsOfOneKind(45);
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 45);
    ASSERT_LT(list.GetCountPerPage(), 45);
    auto placed = [&](const char* how) {
        CRect client;
        list.GetClientRect(&client);
        for (int row = 0; row < list.GetItemCount(); ++row) {
            CRect cell, bar;
            list.GetSubItemRect(row, 6, LVIR_BOUNDS, cell);
            CProgressCtrl* b = list.GetBar(row);
            ASSERT_TRUE(b);
            const bool shown = row >= list.GetTopIndex() && row < list.GetTopIndex() + list.GetCountPerPage();
            if (!shown) continue;
            EXPECT_TRUE(b->IsWindowVisible()) << how << " row " << row;
            b->GetWindowRect(&bar);
            list.ScreenToClient(&bar);
            EXPECT_EQ(bar.top, cell.top + 1) << how << " row " << row;
            CRect button;
            list.GetButton(row)->GetWindowRect(&button);
            list.ScreenToClient(&button);
            list.GetSubItemRect(row, 5, LVIR_BOUNDS, cell);
            EXPECT_EQ(button.top, cell.top) << how << " row " << row;
        }
        EXPECT_FALSE(list.GetBar(list.GetTopIndex() == 0 ? 44 : 0)->IsWindowVisible()) << how;
    };
    list.SetFocus();
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_END, true);
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_END, false);
    win32ui::PumpPendingMessages();
    ASSERT_GT(list.GetTopIndex(), 0);
    placed("End");
    Picture(dlg.GetSafeHwnd(), "hist_schedule_scrolled.png");
    {
        // A nameless group's "GroupID %d" is not cut.
        CClientDC dc(&list);
        CFont* old = dc.SelectObject(list.GetFont());
        EXPECT_GE(list.GetColumnWidth(0), dc.GetTextExtent("GroupID 45").cx + 12);
        dc.SelectObject(old);
    }
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_HOME, true);
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_HOME, false);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(list.GetTopIndex(), 0);
    placed("Home");
    list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    win32ui::PumpPendingMessages();
    ASSERT_GT(list.GetTopIndex(), 0);
    placed("page down");
    dlg.DestroyWindow();
}

// Switching a group's schedule on from its row button's menu: the group's
// window dialog names the group, refuses a window outside the default one
// with the range message, and on a valid window stores the policy and the
// window and shows them in the row.
TEST_F(HistDownloads, SwitchingOnFromTheMenuSetsTheWindowInTheDefaultOne) {
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CHistScheduler& s = *dlg.GetScheduler();
    CHistSchGroup& night = Group(s, 4, 6, 2);  // 夜盤, default 22:00-02:00, not scheduled
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(reinterpret_cast<CHistSchGroup*>(list.GetItemData(1)), &night);
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return static_cast<int>(kCmdHistSwitchOn); });
    std::vector<std::string> messages;
    qvSetMessageResponder([&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    auto setTime = [](HWND dlgWnd, int id, int hour, int minute) {
        SYSTEMTIME st{};
        st.wYear = 2024;
        st.wMonth = 6;
        st.wDay = 7;
        st.wHour = static_cast<WORD>(hour);
        st.wMinute = static_cast<WORD>(minute);
        ::SendMessage(::GetDlgItem(dlgWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    };
    std::string names, defaults;
    bool stayedOpen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (e.templateId != kHistTimeTemplate) return;
        char text[128] = {};
        ::GetDlgItemText(e.hDlg, 6665, text, sizeof text);
        names = text;
        ::GetDlgItemText(e.hDlg, 6666, text, sizeof text);
        defaults = text;
        setTime(e.hDlg, 6668, 1, 0);
        setTime(e.hDlg, 6669, 3, 0);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        stayedOpen = ::IsWindowVisible(e.hDlg) != FALSE;
        setTime(e.hDlg, 6668, 23, 0);
        setTime(e.hDlg, 6669, 1, 30);
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CQVIconButton* button = list.GetButton(1);
    ASSERT_TRUE(button);
    CRect r;
    button->GetClientRect(&r);
    win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder({});
    qvSetMessageResponder(nullptr);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(names, "期貨交易所 期貨\n夜盤");
    EXPECT_NE(defaults.find("22:00 - 02:00"), std::string::npos) << defaults;
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Text(37121));
    EXPECT_EQ(night.m_policy.load(), 1);
    EXPECT_EQ(night.m_start.load(), Local(2024, 6, 7, 23, 0));
    EXPECT_EQ(night.m_length.load(), 150 * 60);
    CQvcRegMgr reg(KEY_READ);
    DWORD policy = 0;
    CString stored;
    EXPECT_TRUE(reg.GetProfileDword("HistPolicy", "4,6,2", &policy));
    EXPECT_EQ(policy, 1u);
    EXPECT_TRUE(reg.GetProfileString("HistSchTime", "4,6,2", stored));
    EXPECT_EQ(std::string(stored.GetString()), "23:00-01:30");
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "23:00 - 01:30");
    EXPECT_EQ(std::string(list.GetItemText(1, 3)), "2024/06/07 23:00");
    EXPECT_EQ(std::string(list.GetItemText(1, 4)), Text(37117));
    dlg.DestroyWindow();
}


// A click on the kind already shown leaves its rows and their bars as they
// are. In a kind of more than fifty groups only the buttons of rows 0 to 49
// open the group menu: the others' commands lie past the window's range.
TEST_F(HistDownloads, TheShownKindStaysAndOnlyTheFirstFiftyRowButtonsOpenTheMenu) {
    ServeGroupsOfOneKind(52);
    CHistScheduleDlg dlg;
    ASSERT_TRUE(ShowStopped(dlg));
    CPrgListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 52);
    ASSERT_EQ(list.GetRowControlCount(), 52);

    // The shown kind's link, clicked as the user does.
    list.SetProgress(3, 10, 1);
    list.SetProgress(3, 7, 0);
    CProgressCtrl* bar = list.GetBar(3);
    CHistSymbol* shown = dlg.GetCurrentKind();
    CScheduleTaskPanel& panel = dlg.GetPanel();
    CXTPTaskPanelGroup* hongKong = panel.FindGroup(12 * 40 + 10060);
    ASSERT_TRUE(hongKong && hongKong->IsExpanded() && hongKong->GetItemCount() == 1);
    panel.Reposition();
    const CPoint at = hongKong->GetAt(0)->GetHitTestRect().CenterPoint();
    win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::SimulateMouse(panel.GetSafeHwnd(), WM_LBUTTONUP, at.x, at.y);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(dlg.GetCurrentKind(), shown);
    EXPECT_EQ(list.GetItemCount(), 52);
    EXPECT_EQ(list.GetBar(3), bar) << "the rows' controls are not made again";
    EXPECT_EQ(bar->GetPos(), 7);

    // The last rows, scrolled into view by the keyboard.
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++menus;
        return 0;
    });
    list.SetFocus();
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_END, true);
    win32ui::SimulateKey(list.GetSafeHwnd(), VK_END, false);
    win32ui::PumpPendingMessages();
    ASSERT_GT(list.GetTopIndex(), 0);
    auto press = [&](int row) {
        CQVIconButton* button = list.GetButton(row);
        if (!button) return;
        ASSERT_TRUE(button->IsWindowVisible()) << row;
        CRect r;
        button->GetClientRect(&r);
        win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONDOWN, r.CenterPoint().x, r.CenterPoint().y, MK_LBUTTON);
        win32ui::SimulateMouse(button->GetSafeHwnd(), WM_LBUTTONUP, r.CenterPoint().x, r.CenterPoint().y);
        win32ui::PumpPendingMessages();
    };
    press(49);
    EXPECT_EQ(menus, 1) << "row 49's button (6899) opens the menu";
    press(50);
    press(51);
    EXPECT_EQ(menus, 1) << "rows 50 and 51 are past 6899";
    xtpkit::SetPopupBarResponder(nullptr);
    dlg.DestroyWindow();
}

} // namespace
