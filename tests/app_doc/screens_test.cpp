// Child frames on the screens of a main frame: one frame per screen, pages
// re-opened in it, web pages by screen, system commands, sizes, hot keys.
#include "app/childframe.h"
#include "app/childviewwnd.h"
#include "app/mainframe.h"
#include "app/menuconfig.h"
#include "app/pagedoctemplate.h"
#include "app/pageurl.h"
#include "app/qvdoc.h"
#include "pages/navhistory.h"
#include "pages/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/app.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScreensTestApp : public CWinApp {
public:
    ScreensTestApp() : CWinApp("ScreensTest") { SetRegistryKey("Velmora\\ScreensTest"); }
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        app_ = std::make_unique<ScreensTestApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        main_ = new CMainFrame;
        main_->SetFrameNumber(1);
        if (!main_->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
            main_ = nullptr;  // a frame that failed to load deletes itself
            FAIL() << qvGetErrText();
        }
        tmpl_ = main_->GetPageTemplate();
        ASSERT_TRUE(tmpl_);
    }
    void TearDown() override
    {
        if (main_ && ::IsWindow(main_->GetSafeHwnd()))
            main_->DestroyWindow();
        win32ui::PumpPendingMessages();
        app_.reset();
    }
    // Pumps what the windows posted to themselves.
    void Pump()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }

    sorvik::test::TempHome home_;
    std::unique_ptr<ScreensTestApp> app_;
    CMainFrame* main_ = nullptr;
    CPageDocTemplate* tmpl_ = nullptr;
};

} // namespace

TEST_F(ScreensTest, OneFramePerScreenAndPagesReopenInIt)
{
    CqvDoc* first = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(first);
    CChildFrame* frame = main_->FindScreenFrame(0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetScreenNo(), 0);
    EXPECT_EQ(first->GetChildFrame(), frame);
    EXPECT_EQ(main_->GetCurrentScreen(), 0);

    // The same screen again: same frame and document, one more history entry.
    CqvDoc* again = tmpl_->OpenPage("module://5", 0, 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(main_->FindScreenFrame(0), frame);
    EXPECT_EQ(first->GetModuleNo(), 5);
    EXPECT_TRUE(first->GetHistory().CanGoBack());

    // A failed re-open leaves the frame and the page it showed.
    EXPECT_FALSE(tmpl_->OpenPage("module://17", 0, 0));
    EXPECT_EQ(qvGetErrCode(), kErrDocModule);
    EXPECT_EQ(first->GetModuleNo(), 5);

    // Another screen gets a frame of its own.
    CqvDoc* second = tmpl_->OpenPage(nullptr, 1, 0);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_TRUE(main_->FindScreenFrame(1));
    EXPECT_EQ(main_->FindScreenFrame(1)->GetScreenNo(), 1);

    // A failed first open on a new screen leaves no frame behind.
    EXPECT_FALSE(tmpl_->OpenPage("module://24", 2, 0));
    EXPECT_FALSE(main_->HasScreenFrame(2));
}

TEST_F(ScreensTest, WebPagesNeedALoginExceptOnScreensFiveToSeven)
{
    ASSERT_TRUE(tmpl_->OpenPage(nullptr, 0, 0));
    qvResetErrCode();
    EXPECT_FALSE(tmpl_->OpenPage("http://www.example.com/news", 0, 0));
    EXPECT_EQ(qvGetErrCode(), kErrDocNotLoggedIn);
    CqvDoc* web = tmpl_->OpenPage("http://www.example.com/news?id=3", 6, 0);
    ASSERT_TRUE(web) << qvGetErrText();
    EXPECT_STREQ(web->GetWebAddress(), "http://www.example.com/news?id=3");
}

TEST_F(ScreensTest, FrameIgnoresCloseAndCyclingAndRestoreSizes)
{
    ASSERT_TRUE(tmpl_->OpenPage(nullptr, 0, 0));
    CChildFrame* frame = main_->FindScreenFrame(0);
    ASSERT_TRUE(frame);
    const HWND hwnd = frame->GetSafeHwnd();
    for (UINT command : {0xF060u, 0xF040u, 0xF050u, 0xF062u})  // close, next, previous, close with low bits
        ::SendMessage(hwnd, WM_SYSCOMMAND, command, 0);
    Pump();
    EXPECT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(main_->FindScreenFrame(0), frame);
    EXPECT_EQ(frame->GetStyle() & (WS_CAPTION | WS_THICKFRAME), 0u);
}

TEST_F(ScreensTest, HotKeysGoToTheMainFrameWhenSwitchedOn)
{
    auto* view = new CChildViewWnd;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), main_, 1));
    Pump();
    struct Case {
        int keyboardType;
        UINT key;
        BOOL consumed;
        UINT posted;  // command posted to the main frame, 0 none
    } cases[] = {
        {0, 0x71, FALSE, 0},     // F2 with hot keys off reaches the window as a key
        {1, 0x71, TRUE, 6201},   // F2 on: command 6201 to the main frame
        {1, 0x7B, TRUE, 6484},   // F12
        {1, 0x41, FALSE, 0},     // a letter is no hot key
    };
    for (const Case& c : cases) {
        g_pSysParam->SetKeyBoardType(c.keyboardType);
        MSG msg{view->GetSafeHwnd(), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(view->PreTranslateMessage(&msg), c.consumed) << c.key;
        MSG posted{};
        const BOOL any = ::PeekMessage(&posted, main_->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE);
        EXPECT_EQ(any ? static_cast<UINT>(posted.wParam) : 0u, c.posted) << c.key;
    }
    g_pSysParam->SetKeyBoardType(0);
    view->DestroyWindow();
}
