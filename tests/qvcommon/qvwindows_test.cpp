// Filter lists, hiding and showing top-level windows, file errors as the last error.
#include "qvcommon/qvcommon.h"
#include "qvcommon/qvwindows.h"
#include "win32/afxdlgs.h"
#include "win32/afxwin.h"
#include "win32/cfile.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

// Tests get their windows from Make, which records them, so that TearDown can destroy those still
// alive even when an assertion ended the test early.
class QvWindows : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // A window class name can be registered only once per process, while SetUp runs for every
        // test; the static keeps the first result for the later ones.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "QvWindowsTest";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
    }
    void TearDown() override {
        for (HWND h : made_)
            if (IsWindow(h)) DestroyWindow(h);
        // Messages left by the destroyed windows are handled here and do not reach the next test.
        win32ui::PumpPendingMessages();
    }
    HWND Make(DWORD style = WS_OVERLAPPED) {
        HWND h = CreateWindowEx(0, "QvWindowsTest", "w", style, 0, 0, 50, 40, nullptr, nullptr, nullptr, nullptr);
        made_.push_back(h);
        return h;
    }
    std::vector<HWND> made_;
};

TEST_F(QvWindows, FilterListReplacesAppendsAndForgetsDestroyedWindows) {
    HWND a = Make(), b = Make(), c = Make();
    qvSetFilterHwnd({a, b});
    EXPECT_EQ(qvGetFilterHwndCount(), 2);
    qvSetFilterHwnd(c);   // alone
    EXPECT_EQ(qvGetFilterHwndCount(), 1);
    // With TRUE the list is extended: c stays, a is added once, and the null and the second a are
    // skipped, which gives 2.
    qvSetFilterHwnd({a, nullptr, a}, TRUE);
    EXPECT_EQ(qvGetFilterHwndCount(), 2);
    qvRemoveFilterHwnd(c);
    EXPECT_EQ(qvGetFilterHwndCount(), 1);
    // The destroyed window drops out of the count without a call to qvRemoveFilterHwnd.
    DestroyWindow(a);
    EXPECT_EQ(qvGetFilterHwndCount(), 0);
    qvSetFilterPopupHwnd(b);
    EXPECT_EQ(qvGetFilterPopupHwnd(), b);
    // Removing a window also empties the popup slot if it is the one held there.
    qvRemoveFilterHwnd(b);
    EXPECT_EQ(qvGetFilterPopupHwnd(), nullptr);
}

TEST_F(QvWindows, PopupHidesOnAClickOutsideIt) {
    HWND popup = Make(WS_POPUP | WS_VISIBLE), other = Make(WS_OVERLAPPED | WS_VISIBLE);
    qvSetFilterPopupHwnd(popup);
    MSG inside{popup, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(qvFilterMessage(&inside));
    EXPECT_TRUE(IsWindowVisible(popup));
    MSG outside{other, WM_LBUTTONDOWN, 0, 0, 0, {}};
    EXPECT_FALSE(qvFilterMessage(&outside));   // the click itself still goes on
    EXPECT_FALSE(IsWindowVisible(popup));
    qvRemoveFilterHwnd(popup);
}

TEST_F(QvWindows, HiddenTopWindowsComeBackAndOnlyThose) {
    HWND shown = Make(WS_OVERLAPPED | WS_VISIBLE), hidden = Make(WS_OVERLAPPED);
    // The count is only bounded from below, as other top-level windows of the process may be
    // hidden too.
    EXPECT_GE(qvShowTopWindow(FALSE), 1);
    EXPECT_FALSE(IsWindowVisible(shown));
    EXPECT_GE(qvShowTopWindow(TRUE), 1);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(qvShowTopWindow(TRUE), 0);   // nothing left to show
}

TEST_F(QvWindows, SheetRunnerAndFileErrors) {
    EXPECT_EQ(qvPropertySheetDoModal(nullptr, 0, 1, 0), -1);
    qvResetErrCode();
    CFileException e(CFileException::fileNotFound, 2, "Chart\\Style.xml");
    _qvSetErrException(&e);
    EXPECT_EQ(qvGetErrCode(), QVERR_FILE_EXCEPTION);
    EXPECT_NE(qvGetErrText().find("Style.xml"), std::string::npos) << qvGetErrText();
    // A null exception still sets the file error code, and the context text then opens the
    // message. rfind with position 0 tests for exactly that start.
    _qvSetErrException(nullptr, "load");
    EXPECT_EQ(qvGetErrCode(), QVERR_FILE_EXCEPTION);
    EXPECT_EQ(qvGetErrText().rfind("load ", 0), 0u);
}

} // namespace
