// Relays to another dialog, request waits, band layout, address answers, the settings-dialog gate and the DC guards.
#include "zirevu/dbchecker.h"
#include "zirevu/gdiguards.h"
#include "zirevu/procutil.h"

#include "resources/version.h"

#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <thread>

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<UINT, WPARAM>> g_received;

LRESULT CALLBACK RecordingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COMMAND || msg >= WM_USER) g_received.push_back({msg, w});
    return DefWindowProc(h, msg, w, l);
}

class ZirevuWindows : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.lpszClassName = "ZirevuRecording";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_received.clear();
    }
    void TearDown() override {
        for (HWND h : made_)
            if (IsWindow(h)) DestroyWindow(h);
        win32ui::PumpPendingMessages();
    }
    HWND Make(DWORD style = WS_OVERLAPPED, HWND parent = nullptr, int id = 0, int w = 50, int h = 20) {
        HWND wnd = CreateWindowEx(0, "ZirevuRecording", "w", style, 0, 0, w, h, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        made_.push_back(wnd);
        return wnd;
    }
    std::vector<HWND> made_;
};

TEST_F(ZirevuWindows, ProcessMsgReachesTheRegisteredDialogUntilItLeaves) {
    EXPECT_FALSE(CProcessMsg("TradeSheet").IsValid());
    HWND sheet = Make();
    ASSERT_TRUE(CProcessMsg::Register("TradeSheet", sheet));
    ASSERT_TRUE(CProcessMsg::Register(0xC123u, sheet));
    CProcessMsg other("TradeSheet");
    ASSERT_TRUE(other.IsValid());
    other.SendMessage(WM_COMMAND, IDCANCEL, 0);
    CProcessMsg(0xC123u).SendMessage(WM_USER + 5, 7, 0);
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0], std::make_pair(static_cast<UINT>(WM_COMMAND), static_cast<WPARAM>(IDCANCEL)));
    EXPECT_EQ(g_received[1], std::make_pair(static_cast<UINT>(WM_USER + 5), static_cast<WPARAM>(7)));
    CProcessMsg::Unregister(sheet);
    EXPECT_FALSE(CProcessMsg("TradeSheet").IsValid());
    EXPECT_FALSE(CProcessMsg::Register("x", nullptr));
}

// The relay helpers and the resources library's version record live in one
// program (a name defined twice would not link).
TEST_F(ZirevuWindows, ProcessMsgFindsTheDialogRegisteredUnderTheApplicationId) {
    CFileVersion version;
    ASSERT_TRUE(version.Open());
    CVerInfo info;
    ASSERT_TRUE(version.VersionInfo(info));
    ASSERT_EQ(info[8], "SORVIKHLD");
    HWND main = Make();
    ASSERT_TRUE(CProcessMsg::Register(info[8], main));
    CProcessMsg(info[8]).PostMessage(WM_USER + 9, 3, 0);
    win32ui::PumpPendingMessages();
    CProcessMsg::Unregister(main);
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0], std::make_pair(static_cast<UINT>(WM_USER + 9), static_cast<WPARAM>(3)));
}

TEST_F(ZirevuWindows, RequestTrackerWaitsCompletesTimesOutAndAborts) {
    CRequestTracker tracker;
    EXPECT_FALSE(tracker.Init(static_cast<HWND>(nullptr)));
    ASSERT_TRUE(tracker.Init(Make()));
    int a = tracker.Begin();
    std::thread worker([&] { tracker.Complete(a, 42); });
    int status = 0;
    EXPECT_TRUE(tracker.Wait(a, 60, &status));
    worker.join();
    EXPECT_EQ(status, 42);
    EXPECT_FALSE(tracker.Wait(a, 1, &status));   // already taken
    EXPECT_EQ(status, CRequestTracker::kUnknown);
    int b = tracker.Begin();
    EXPECT_FALSE(tracker.Wait(b, 0, &status));
    EXPECT_EQ(status, CRequestTracker::kTimedOut);
    std::thread aborter([&] { tracker.Abort(1); });
    EXPECT_FALSE(tracker.Wait(b, 60, &status));
    aborter.join();
    EXPECT_EQ(status, CRequestTracker::kAborted);
    EXPECT_EQ(tracker.GetPendingCount(), 0);
    tracker.Fini();
    EXPECT_FALSE(tracker.IsInit());
}

TEST_F(ZirevuWindows, LayoutStacksControlsInTheBand) {
    HWND dlg = Make(WS_OVERLAPPED, nullptr, 0, 300, 300);
    HWND a = Make(WS_CHILD | WS_VISIBLE, dlg, 101, 40, 20);
    Make(WS_CHILD, dlg, 102, 40, 30);                        // hidden: skipped
    HWND c = Make(WS_CHILD | WS_VISIBLE, dlg, 103, 60, 10);
    HWND d = Make(WS_CHILD | WS_VISIBLE, dlg, 104, 30, 10);
    CWnd parent;
    parent.Attach(dlg);
    std::vector<FieldLayoutSet> fields = {{101, TRUE, TRUE, TRUE}, {102, TRUE, TRUE, TRUE}, {103, TRUE, FALSE, TRUE}, {104, TRUE, TRUE, FALSE}};
    int bottom = LayoutUtil(&parent, fields, 4, TRUE, 6).Layout(10, 20, 200, 100);
    parent.Detach();
    auto rectOf = [&](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        POINT tl{r.left, r.top};
        ScreenToClient(dlg, &tl);
        return CRect(tl.x, tl.y, tl.x + r.right - r.left, tl.y + r.bottom - r.top);
    };
    EXPECT_EQ(rectOf(a), CRect(10, 24, 210, 44));     // 4 down, full width, own height
    EXPECT_EQ(rectOf(c), CRect(80, 50, 140, 60));     // 6 below, own width centred
    EXPECT_EQ(rectOf(d), CRect(10, 66, 210, 120));    // the rest of the band: 100 - (4 + 20 + 6 + 10 + 6) = 54
    EXPECT_EQ(bottom, 120);
}

TEST(URLRespStrUtil, FailuresSayWhyAndGiveNoAnswer) {
    CString error;
    EXPECT_TRUE(CURLRespStrUtil::GetRespStr("ftp://example.invalid/x", error).IsEmpty());
    EXPECT_FALSE(error.IsEmpty());
    error.Empty();
    EXPECT_TRUE(CURLRespStrUtil::GetRespStr("http://127.0.0.1:1/token", error).IsEmpty());   // nothing listens there
    EXPECT_FALSE(error.IsEmpty());
}

TEST(SingleDBChecker, OneHolderAtATime) {
    EXPECT_EQ(CSingleDBChecker::GetRefCount(), 0);
    {
        CSingleDBChecker first;
        EXPECT_TRUE(first.Check(static_cast<HWND>(nullptr)));
        EXPECT_TRUE(first.Check(static_cast<HWND>(nullptr)));   // asking again keeps it
        EXPECT_EQ(CSingleDBChecker::GetRefCount(), 1);
        CSingleDBChecker second;
        EXPECT_FALSE(second.Check(static_cast<HWND>(nullptr)));
        EXPECT_EQ(CSingleDBChecker::GetRefCount(), 1);
    }
    EXPECT_EQ(CSingleDBChecker::GetRefCount(), 0);   // the dialog ended: the gate is free
    CSingleDBChecker third;
    EXPECT_TRUE(third.Check(static_cast<CWnd*>(nullptr)));
    third.Release();
    EXPECT_EQ(CSingleDBChecker::GetRefCount(), 0);
}

TEST(GdiGuards, RestoreTheStateInReverseOrder) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SetROP2(R2_COPYPEN);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(4, 5, 6));
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* before = dc.GetCurrentPen();
    {
        CROP2 rop(&dc, R2_XORPEN);
        CBkMode mode(&dc);
        CColorText text(&dc, RGB(9, 9, 9));
        CColorBk bk(&dc, RGB(8, 8, 8));
        CContextObjHandler sel(&dc, &pen);
        EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
        EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
        EXPECT_EQ(dc.GetBkColor(), RGB(8, 8, 8));
        EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), pen.GetSafeHandle());
    }
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetBkColor(), RGB(4, 5, 6));
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), before->GetSafeHandle());
    CBkMode none(nullptr);   // a null DC: nothing happens
}

} // namespace
