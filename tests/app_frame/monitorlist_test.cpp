// Monitor list: fitting a rectangle into a work area, the monitor of a
// rectangle, and picking monitors free of other main frames.
#include "app/mainframe/mainframe.h"
#include "common/frame/monitorlist.h"
#include "common/menu/tradeconfigkeys.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests the monitor list in two parts. Fitting a rectangle is pure arithmetic and runs from a
// table against this work area. The rest goes through the one shared CMonitorList: a test sets up
// made-up monitors, has them enumerated, creates numbered frame windows, enumerates those too and
// then asks which monitor is free. Since the list outlives each test, the fixture resets the
// monitors and enumerates again at the end.
const RECT kWork{0, 0, 1000, 800};

struct FitCase {
    const char* name;
    RECT in;
    RECT expected;
};

// A rectangle that fits in both directions is moved and keeps its size: 500 by 600 at -50,300 goes
// right by 50 and up by 100. One too large in a single direction is cut to the work area instead,
// so 900 to 1100 becomes 900 to 1000 and is not shifted left. If the cut leaves nothing, or both
// sides are too large, the whole work area is the answer.
const FitCase kFitCases[] = {
    {"inside", {10, 10, 110, 110}, {10, 10, 110, 110}},
    {"larger_gives_work_area", {100, 100, 1300, 1000}, {0, 0, 1000, 800}},
    {"same_size_out_left_and_bottom_moves", {-50, 300, 450, 900}, {0, 200, 500, 800}},
    {"far_right_same_size_moves_left", {2000, 0, 2100, 100}, {900, 0, 1000, 100}},
    {"taller_and_out_right_is_cut", {900, 0, 1100, 1000}, {900, 0, 1000, 800}},
    {"cut_and_outside_gives_work_area", {2000, 0, 2100, 900}, {0, 0, 1000, 800}},
};

class FitRect : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitRect, IntoWorkArea) {
    const FitCase& c = GetParam();
    // The result starts as a copy of the input, so a call that writes nothing still passes for a
    // rectangle already inside.
    RECT r = c.in;
    CMonitorList::FitRectToWorkArea(kWork, c.in, r);
    EXPECT_TRUE(::EqualRect(&r, &c.expected))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Monitors, FitRect, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two monitors side by side (or more), and top-level windows carrying frame
// numbers in the main frame's window class.
class MonitorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        home = std::make_unique<sorvik::test::TempHome>();
        WNDCLASS wc{};
        // A window class stays registered for the whole process, so only the first test to get
        // here registers it.
        if (!::GetClassInfo(AfxGetInstanceHandle(), szMainWndClass, &wc)) {
            ASSERT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), AFX_WND, &wc));
            // Four extra bytes hold one LONG at offset 0, where Frame() stores the frame number;
            // without them SetWindowLong at index 0 would fail.
            wc.cbWndExtra = 4;
            wc.lpszClassName = szMainWndClass;
            ASSERT_TRUE(AfxRegisterClass(&wc));
        }
    }
    void TearDown() override {
        // The windows go first, so that the last enumeration finds none of them and the next test
        // starts with no frames recorded.
        windows.clear();
        win32ui::SetTestMonitors({});
        CMonitorList::Instance().EnumMonitors();
        CMonitorList::Instance().EnumFrameWindows();
    }
    void TwoMonitors() {
        // Each work area ends 40 pixels above its monitor's bottom edge, which lets a test tell
        // the two rectangles apart (760 against 800).
        win32ui::SetTestMonitors({{{0, 0, 1000, 800}, {0, 0, 1000, 760}}, {{1000, 0, 2000, 800}, {1000, 0, 2000, 760}}});
        ASSERT_TRUE(list().EnumMonitors());
    }
    // Creates a visible frame window and writes its number into the extra bytes. The fixture owns
    // the window, so the handle is good until TearDown. Tests call EnumFrameWindows() afterwards
    // to get it into the list.
    HWND Frame(int number, RECT rc) {
        auto w = std::make_unique<CWnd>();
        EXPECT_TRUE(w->CreateEx(0, szMainWndClass, "frame", WS_OVERLAPPEDWINDOW, rc, nullptr, 0));
        ::SetWindowLong(w->m_hWnd, 0, number);
        w->MoveWindow(&rc);
        w->ShowWindow(SW_SHOWNOACTIVATE);
        HWND h = w->m_hWnd;
        windows.push_back(std::move(w));
        return h;
    }
    static CMonitorList& list() { return CMonitorList::Instance(); }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::vector<std::unique_ptr<CWnd>> windows;
};

TEST_F(MonitorListTest, ReadsMonitorsAndTheirAreas) {
    TwoMonitors();
    ASSERT_EQ(list().GetMonitorCount(), 2);
    RECT rc{1, 2, 3, 4};
    EXPECT_TRUE(list().GetMonitorWorkRect(1, rc));
    EXPECT_EQ(rc.left, 1000);
    EXPECT_EQ(rc.bottom, 760);
    EXPECT_TRUE(list().GetMonitorRect(0, rc));
    EXPECT_EQ(rc.bottom, 800);
    RECT untouched{1, 2, 3, 4};
    // Index 2 is one past the end and -1 lies before the start; both fail and leave the caller's
    // rectangle as it was.
    EXPECT_FALSE(list().GetMonitorRect(2, untouched));
    EXPECT_FALSE(list().GetMonitorWorkRect(-1, untouched));
    EXPECT_EQ(untouched.left, 1);
}

TEST_F(MonitorListTest, SeventeenMonitorsKeepSixteen) {
    std::vector<win32ui::TestMonitor> many;
    for (int i = 0; i < 17; ++i) many.push_back({{i * 100, 0, i * 100 + 100, 100}, {i * 100, 0, i * 100 + 100, 100}});
    win32ui::SetTestMonitors(many);
    // A monitor too many is dropped without turning the enumeration into a failure.
    EXPECT_TRUE(list().EnumMonitors());
    EXPECT_EQ(list().GetMonitorCount(), 16);
}

TEST_F(MonitorListTest, StraddlingRectBelongsToTheLargerPartHigherOnTies) {
    TwoMonitors();
    // 800 to 1100 has 200 pixels on monitor 0 and 100 on monitor 1; 900 to 1100 has 100 on each,
    // and the tie goes to 1. Touching no monitor gives -1.
    EXPECT_EQ(list().MonitorOfRect({800, 0, 1100, 100}), 0);
    EXPECT_EQ(list().MonitorOfRect({900, 0, 1100, 100}), 1);
    EXPECT_EQ(list().MonitorOfRect({3000, 0, 3100, 100}), -1);
}

TEST_F(MonitorListTest, RecordsOnlyFramesNumberedOneToFifteen) {
    TwoMonitors();
    Frame(0, {10, 10, 300, 300});
    Frame(16, {10, 10, 300, 300});
    HWND h = Frame(3, {1100, 10, 1400, 300});
    // All three windows are visible and of the right class, so the numbers 0 and 16 alone keep two
    // of them out.
    ASSERT_EQ(list().EnumFrameWindows(), 1);
    EXPECT_EQ(list().GetFrame(0).frameNumber, 3);
    EXPECT_EQ(list().GetFrame(0).hWnd, h);
    EXPECT_EQ(list().GetFrame(0).monitor, 1);
}

TEST_F(MonitorListTest, PicksMonitorsFreeOfOtherFrames) {
    TwoMonitors();
    list().EnumFrameWindows();
    // With no frames about, the monitor asked for is the one returned. Later, -1 asks without a
    // preference.
    EXPECT_EQ(list().PickFreeMonitor(1), 1);
    Frame(1, {10, 10, 300, 300});
    list().EnumFrameWindows();
    EXPECT_EQ(list().PickFreeMonitor(0), 1);
    EXPECT_EQ(list().PickFreeMonitor(-1), 1);
    // Frame 1 may stay where it is; another frame goes to the free monitor.
    const RECT onFirst{50, 50, 400, 400};
    EXPECT_EQ(list().PickMonitorForRect(1, onFirst), 0);
    EXPECT_EQ(list().PickMonitorForRect(2, onFirst), 1);
    Frame(2, {1100, 10, 1400, 300});
    list().EnumFrameWindows();
    // Both monitors now carry a frame, and -1 reports that none is left.
    EXPECT_EQ(list().PickFreeMonitor(0), -1);
    EXPECT_EQ(list().PickMonitorForRect(3, onFirst), -1);
}

TEST_F(MonitorListTest, OneMonitorIsFreeUntilAFrameLiesOnIt) {
    win32ui::SetTestMonitors({{{0, 0, 1000, 800}, {0, 0, 1000, 760}}});
    ASSERT_TRUE(list().EnumMonitors());
    list().EnumFrameWindows();
    EXPECT_EQ(list().PickFreeMonitor(-1), 0);
    Frame(1, {10, 10, 300, 300});
    list().EnumFrameWindows();
    EXPECT_EQ(list().PickFreeMonitor(-1), -1);
}

} // namespace
