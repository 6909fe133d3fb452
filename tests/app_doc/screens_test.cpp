// Child frames on the screens of a main frame: one frame per screen, pages
// re-opened in it, web pages by screen, system commands, sizes, hot keys.
#include "win32/preview.h"
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/doc/childframe.h"
#include "pages/view/childviewwnd.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/recentpagelist.h"
#include "common/paint/colorset.h"
#include "app/mainframe/screentabs.h"
#include "common/menu/menuconfig.h"
#include "app/doc/pagedoctemplate.h"
#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "pages/dialogs/qvprintdialog.h"
#include "pages/view/qvpreviewview.h"
#include "pages/view/navhistory.h"
#include "pages/view/paneframe.h"
#include "pages/view/pagesplitwnd.h"
#include "pages/view/pageviewwnd.h"
#include "pages/records/pagelayout.h"
#include "pages/records/pagerecord.h"
#include "pages/records/pagesetrecord.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "keyboard.h"
#include <QGuiApplication>
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxdlgs.h"
#include "win32/app.h"
#include "win32/print.h"
#include "win32/wndtest.h"
#include "web/qvhtmlctrl.h"
#include "kit/xtpcommandbars.h"
#include "panes/news/newspanewnd.h"
#include "trade/acct/acctloginview.h"
#include "info/newsmodedata.h"
#include "info/newswnds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class ScreensTestApp : public CWinApp {
public:
    ScreensTestApp() : CWinApp("ScreensTest") { SetRegistryKey("Velmora\\ScreensTest"); }
};

class ScreensTest : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override
    {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(GetQvcPathMgr().Init());  // temporary pages go to this home's configuration folder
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
    EXPECT_FALSE(tmpl_->OpenPage("http://127.0.0.1:9/news", 0, 0));
    EXPECT_EQ(qvGetErrCode(), kErrDocNotLoggedIn);
    CqvDoc* web = tmpl_->OpenPage("http://127.0.0.1:9/news?id=3", 6, 0);
    ASSERT_TRUE(web) << qvGetErrText();
    EXPECT_STREQ(web->GetWebAddress(), "http://127.0.0.1:9/news?id=3");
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

TEST_F(ScreensTest, TitleCarriesTheModifiedMarks)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc);
    CChildFrame* frame = main_->FindScreenFrame(0);
    doc->SetTitle("Quotes");
    const struct {
        int level;
        const char* title;
    } cases[] = {{0, "Quotes"}, {1, "Quotes*"}, {2, "Quotes**"}};
    for (const auto& c : cases) {
        doc->SetPageModified(c.level, TRUE, TRUE);
        frame->UpdateTitle(FALSE);
        CString text;
        frame->GetWindowText(text);
        EXPECT_STREQ(text, c.title) << c.level;
    }
}

TEST_F(ScreensTest, KeysAndRightClicksStopAutoPlayExceptF6)
{
    ASSERT_TRUE(tmpl_->OpenPage(nullptr, 0, 0));
    auto* view = new CChildViewWnd;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), main_, 2));
    const struct {
        UINT message;
        WPARAM wParam;
        bool stops;
    } cases[] = {{WM_KEYDOWN, 0x75, false}, {WM_KEYDOWN, 0x74, true}, {WM_RBUTTONDOWN, MK_RBUTTON, true}};
    for (const auto& c : cases) {
        main_->m_autoPlayIndex = 5;  // auto-play running
        MSG msg{view->GetSafeHwnd(), c.message, c.wParam, 0, 0, {0, 0}};
        view->PreTranslateMessage(&msg);
        EXPECT_EQ(main_->m_autoPlayIndex == -1, c.stops) << c.message << " " << c.wParam;
    }
    main_->m_autoPlayIndex = -1;
    view->DestroyWindow();
}

TEST_F(ScreensTest, ViewPostsResizesAndBlocksPrintingInLayoutModeTwo)
{
    ASSERT_TRUE(tmpl_->OpenPage("module://7", 0, 0));
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    Pump();
    const struct {
        UINT type;
        int cx, cy;
        bool posts;
    } sizes[] = {{SIZE_RESTORED, 300, 200, true}, {SIZE_MINIMIZED, 300, 200, false}, {SIZE_RESTORED, 0, 200, false}};
    for (const auto& c : sizes) {
        view->SendMessage(WM_SIZE, c.type, MAKELPARAM(c.cx, c.cy));
        MSG posted{};
        EXPECT_EQ(::PeekMessage(&posted, main_->GetSafeHwnd(), kMsgMainViewResized, kMsgMainViewResized, PM_REMOVE) != FALSE,
                  c.posts) << c.type << " " << c.cx;
    }

    int asked = 0;
    {
        // The print dialog (the program's own template) is cancelled.
        sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
            win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
                ++asked;
                ::EndDialog(e.hDlg, IDCANCEL);
            });
        for (int mode : {2, 0}) {
            main_->SetLayoutMode(mode);
            view->SendMessage(WM_COMMAND, 6008, 0);
        }
    }
    EXPECT_EQ(asked, 1);  // only outside layout mode 2
    EXPECT_EQ(view->GetPrintMode(), 0);

    // Module 7 takes symbols from the symbol entry; module 5 does not.
    EXPECT_TRUE(view->CanTakeSymbol("2330.TW", 0));
    ASSERT_TRUE(tmpl_->OpenPage("module://5", 0, 0));
    EXPECT_FALSE(view->CanTakeSymbol("2330.TW", 0));
}

TEST_F(ScreensTest, ActivePageNamesItsScreenTab)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc);
    CChildFrame* frame = main_->FindScreenFrame(0);
    CMainStatusBar* bar = main_->GetStatusBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    CScreenTabCtrl& tabs = bar->GetScreenTabs();
    ASSERT_EQ(tabs.GetCurrentScreen(), 0);
    ASSERT_EQ(tabs.GetScreenKind(0), 1);  // a page screen
    ASSERT_TRUE(frame->IsFrameActive());
    doc->SetTitle("Futures");
    doc->SetPageModified(2, FALSE, TRUE);
    frame->UpdateTitle(FALSE);
    EXPECT_STREQ(tabs.GetItem(tabs.GetCurrentScreenIndex())->GetCaption(), "Futures");  // without the marks
}

TEST_F(ScreensTest, APageOnAScreenWithoutATabLeavesTheSelectedTabAlone)
{
    ASSERT_TRUE(tmpl_->OpenPage(nullptr, 0, 0));
    CMainStatusBar* bar = main_->GetStatusBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    CScreenTabCtrl& tabs = bar->GetScreenTabs();
    ASSERT_EQ(tabs.GetCurrentScreen(), 0);
    const CString before = tabs.GetItem(tabs.GetCurrentScreenIndex())->GetCaption();
    // The hidden extra screen 6 has no tab: the tabs stay on screen 0.
    ASSERT_TRUE(main_->ActivateScreen(6, FALSE, FALSE));
    ASSERT_EQ(tabs.GetCurrentScreen(), 0);
    CqvDoc* doc = tmpl_->OpenPage("module://5", 6, 0);
    ASSERT_TRUE(doc);
    CChildFrame* six = main_->FindScreenFrame(6);
    ASSERT_TRUE(six && six->IsFrameActive());
    doc->SetTitle("Futures");
    six->UpdateTitle(FALSE);
    EXPECT_STREQ(tabs.GetItem(tabs.GetCurrentScreenIndex())->GetCaption(), before);
}

TEST_F(ScreensTest, WorkingCopyOfAPageSetReplacesTheCurrentPage)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    CPageSetRecord set;
    auto* page = new CPageRecord;
    CPageLayout layout;
    layout.SetSinglePane(500, 400);
    page->InitFromLayout(layout);
    set.AddPage(-1, page);
    set.m_nActive = 0;
    set.m_nSystem = 1;
    CqvDoc* copy = tmpl_->OpenCopyOfPageSet(set);
    ASSERT_EQ(copy, doc);
    EXPECT_TRUE(doc->IsPageDoc());
    EXPECT_TRUE(doc->GetAddress().IsEmpty());
    ASSERT_TRUE(doc->GetPageInfo());
    EXPECT_EQ(doc->GetPageInfo()->GetSize(), CSize(500, 400));
    EXPECT_NE(doc->GetPageSet(), &set);
    EXPECT_TRUE(doc->GetHistory().CanGoBack());  // the module page stays in the history
}

TEST_F(ScreensTest, BackAndForwardThroughTheFrameCommands)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    ASSERT_EQ(tmpl_->OpenPage("module://6", 0, 0), doc);
    ASSERT_EQ(tmpl_->OpenPage("module://7", 0, 0), doc);
    const struct {
        UINT command;
        int module;
    } steps[] = {{6201, 6}, {6201, 4}, {6201, 4}, {6202, 6}, {6351, 7}, {6302, 4}};
    for (const auto& s : steps) {
        main_->SendMessage(WM_COMMAND, s.command, 0);
        Pump();
        EXPECT_EQ(doc->GetModuleNo(), s.module) << s.command;
    }
    EXPECT_EQ(doc->GetHistory().GetCurrentIndex(), 0);
    EXPECT_TRUE(doc->GetHistory().CanGoForward());
}

// While the page is shown in print preview, back and forward stay where
// they are and full screen is not offered; Escape closes the preview, and
// then they move again.
TEST_F(ScreensTest, BackAndForwardWaitWhileThePageIsPreviewed)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    ASSERT_EQ(tmpl_->OpenPage(nullptr, 0, 0), doc);
    main_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    view->SendMessage(WM_COMMAND, 6007, 0);
    Pump();
    ASSERT_TRUE(view->IsInPreview());
    CFrameWnd* frame = view->GetParentFrame();
    auto* preview = frame ? dynamic_cast<CQVPreviewView*>(frame->GetActiveView()) : nullptr;
    ASSERT_TRUE(preview);
    main_->SendMessage(WM_COMMAND, 6201, 0);
    Pump();
    EXPECT_TRUE(doc->IsPageDoc()) << "the previewed page stays";
    EXPECT_TRUE(view->IsInPreview());
    main_->SendMessage(WM_COMMAND, 6207, 0);  // full screen
    Pump();
    EXPECT_EQ(main_->GetScreenMode(), 0) << "no full screen over a preview";
    main_->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    Pump();
    ASSERT_FALSE(view->IsInPreview());
    EXPECT_TRUE(doc->IsPageDoc()) << "Escape closes the preview and stays on the page";
    main_->SendMessage(WM_COMMAND, 6201, 0);
    Pump();
    EXPECT_TRUE(doc->IsModuleDoc());
    EXPECT_EQ(doc->GetModuleNo(), 4);
}

// Escape, with nothing else open, goes back through the navigation history
// each time it is pressed (the frame's key table gives command 6490).
TEST_F(ScreensTest, EscapeGoesBackThroughTheHistoryWhenNothingIsOpen)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    ASSERT_EQ(tmpl_->OpenPage("module://6", 0, 0), doc);
    ASSERT_EQ(tmpl_->OpenPage("module://7", 0, 0), doc);
    MSG key{};
    key.hwnd = main_->GetSafeHwnd();
    key.message = WM_KEYDOWN;
    key.wParam = VK_ESCAPE;
    EXPECT_TRUE(main_->PreTranslateMessage(&key));
    Pump();
    EXPECT_EQ(doc->GetModuleNo(), 6);
    main_->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    Pump();
    EXPECT_EQ(doc->GetModuleNo(), 4);
}

// With an area zoomed to the whole page, Escape brings the areas back and
// stays on the page.
TEST_F(ScreensTest, EscapeFirstEndsAZoomedArea)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    CPageSetRecord set;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(2);
    layout.SetPaneRect(0, CRect(1, 1, 499, 999));
    layout.SetPaneRect(1, CRect(501, 1, 999, 999));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    set.AddPage(-1, page);
    set.m_nActive = 0;
    ASSERT_EQ(tmpl_->OpenCopyOfPageSet(set), doc);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->GetActiveViewWnd());
    ASSERT_TRUE(view);
    auto* pv = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(pv);
    ASSERT_TRUE(pv->GetCurrentSplit());
    pv->GetCurrentSplit()->ZoomPane(pv->GetFrame(0), TRUE);
    ASSERT_TRUE(pv->IsCurrentSplitZoomed());
    main_->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    Pump();
    EXPECT_FALSE(pv->IsCurrentSplitZoomed());
    EXPECT_TRUE(doc->IsPageDoc()) << "the page stays";
}

// While the page is previewed the frame answers the preview view as its
// active view, and the page's area zoom waits until the preview ends.
TEST_F(ScreensTest, AreaZoomWaitsWhileThePageIsPreviewed)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    CPageSetRecord set;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(2);
    layout.SetPaneRect(0, CRect(1, 1, 499, 999));
    layout.SetPaneRect(1, CRect(501, 1, 999, 999));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    set.AddPage(-1, page);
    set.m_nActive = 0;
    ASSERT_EQ(tmpl_->OpenCopyOfPageSet(set), doc);
    main_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->GetActiveViewWnd());
    ASSERT_TRUE(view);
    auto* pv = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(pv);
    view->SendMessage(WM_COMMAND, 6007, 0);
    Pump();
    ASSERT_TRUE(view->IsInPreview());
    EXPECT_TRUE(dynamic_cast<CPreviewView*>(main_->GetActiveViewWnd())) << "the preview is the active view";
    pv->ToggleZoom();
    EXPECT_FALSE(pv->IsCurrentSplitZoomed()) << "no zoom behind a preview";
    main_->SendMessage(WM_COMMAND, CMainFrame::kCmdEscape, 0);
    Pump();
    ASSERT_FALSE(view->IsInPreview());
    EXPECT_EQ(main_->GetActiveViewWnd(), view);
    pv->ToggleZoom();
    EXPECT_TRUE(pv->IsCurrentSplitZoomed());
    // The page's caption names the zoomed pane's mode while zoomed.
    CWnd* child = main_->MDIGetActive();
    ASSERT_TRUE(child);
    CString zoomed;
    child->GetWindowText(zoomed);
    pv->ToggleZoom();
    EXPECT_FALSE(pv->IsCurrentSplitZoomed());
    CString plain;
    child->GetWindowText(plain);
    EXPECT_EQ(zoomed.Find('-'), plain.GetLength()) << zoomed.GetString() << " / " << plain.GetString();
}

TEST_F(ScreensTest, GoingBackShowsThePageAsItWasLeft)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc);
    doc->GetPageInfo()->GetActivePaneRecord(0)->SetModeNo(4);
    doc->SetPageModified(2, FALSE, FALSE);
    ASSERT_EQ(tmpl_->OpenPage("module://5", 0, 0), doc);
    main_->SendMessage(WM_COMMAND, 6201, 0);
    Pump();
    ASSERT_TRUE(doc->IsPageDoc());
    ASSERT_TRUE(doc->GetPageInfo());
    EXPECT_EQ(doc->GetPageInfo()->GetActivePaneRecord(0)->GetModeNo(), 4);
    EXPECT_EQ(doc->GetModifiedLevel(), 2);
}

// With SORVIK_PICTURES set to a folder, writes the main frame with a page
// screen and a module screen open (for a person to look at); otherwise only
// checks that the frames are there.
TEST_F(ScreensTest, PictureOfTheScreens)
{
    ASSERT_TRUE(tmpl_->OpenPage("module://4", 1, 0));
    CqvDoc* page = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(page);
    page->SetTitle("Quotes");
    page->SetPageModified(2, TRUE, TRUE);
    main_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    ASSERT_TRUE(main_->FindScreenFrame(0) && main_->FindScreenFrame(1));
    if (const char* folder = std::getenv("SORVIK_PICTURES")) {
        const std::string path = std::string(folder) + "/screens.png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(main_->GetSafeHwnd(), path.c_str()));
    }
}

TEST_F(ScreensTest, BitmapOfTheViewSavedOutsideLayoutModeTwo)
{
    ASSERT_TRUE(tmpl_->OpenPage("module://5", 0, 0));
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->CanSaveBitmap());
    const std::string chosen = (home_.path() / "shot").string();
    int asked = 0;
    auto previous = win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        ++asked;
        EXPECT_FALSE(e.open);
        e.files = {chosen};
        return IDOK;
    });
    main_->SetLayoutMode(2);
    view->SendMessage(WM_COMMAND, 6009, 0);
    EXPECT_EQ(asked, 0);
    main_->SetLayoutMode(0);
    view->SendMessage(WM_COMMAND, 6009, 0);
    win32ui::SetFileDialogResponder(previous);
    EXPECT_EQ(asked, 1);
    std::ifstream bmp(chosen + ".bmp", std::ios::binary);  // ".bmp" added to the chosen name
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
}

// The picture of the active pane alone (save-bitmap command 6009, second
// choice) of a news pane showing its story holds the story's whole
// document: wider and higher than the pane's window by the document's
// margin at least.
TEST_F(ScreensTest, ActiveNewsPanePictureHoldsTheWholeStory)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    CPageSetRecord set;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetSinglePane(1000, 1000);
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    CPaneRecord* news = page->GetActivePaneRecord(0);
    ASSERT_TRUE(news);
    news->SetModeNo(CqvView::kNewsMode);
    auto* settings = dynamic_cast<CNewsModeData*>(news->CreateModeData(CqvView::kNewsMode));
    ASSERT_TRUE(settings);
    settings->SetType(2);
    settings->SetShowDetailWnd(1);
    set.AddPage(-1, page);
    set.m_nActive = 0;
    ASSERT_EQ(tmpl_->OpenCopyOfPageSet(set), doc);
    main_->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->GetActiveViewWnd());
    ASSERT_TRUE(view);
    auto* pv = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(pv);
    auto* pane = dynamic_cast<CNewsPaneWnd*>(pv->GetActivePane());
    ASSERT_TRUE(pane);
    CNewsDetailWnd* story = pane->GetSplit().GetDetailWnd();
    ASSERT_TRUE(story && story->GetHtml());
    win32ui::PumpMessagesUntil([&] { return story->GetHtml()->IsDocumentComplete(); }, 3000);
    Pump();
    CRect window;
    pane->GetWindowRect(&window);
    const std::string chosen = (home_.path() / "news-pane").string();
    auto previous = win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& e) {
        e.files = {chosen};
        e.chosen = 1;  // the active pane alone
        return IDOK;
    });
    view->SendMessage(WM_COMMAND, 6009, 0);
    win32ui::SetFileDialogResponder(previous);
    std::ifstream bmp(chosen + ".bmp", std::ios::binary);
    char head[26] = {};
    ASSERT_TRUE(bmp.read(head, sizeof head));
    ASSERT_EQ(std::string(head, 2), "BM");
    int32_t width = 0, height = 0;
    std::memcpy(&width, head + 18, 4);
    std::memcpy(&height, head + 22, 4);
    EXPECT_GT(width, window.Width()) << "the document's margin beside the story";
    EXPECT_GT(std::abs(height), window.Height()) << "the whole document below the caption";
}

// A page whose set shows its tab strip: the view fills the border the page
// window leaves in the main frame's colours, a strip at the left in colour 20
// and the rest in colour 12; without the strip all in colour 0.
TEST_F(ScreensTest, PageViewBackgroundInTheFramesColours)
{
    ASSERT_TRUE(tmpl_->OpenPage("module://4", 0, 0));
    CPageSetRecord set;
    auto* page = new CPageRecord;
    CPageLayout layout;
    layout.SetSinglePane(500, 400);
    page->InitFromLayout(layout);
    set.AddPage(-1, page);
    set.m_nActive = 0;
    set.m_nShowTab = 1;
    CqvDoc* doc = tmpl_->OpenCopyOfPageSet(set);
    ASSERT_TRUE(doc && doc->IsPageDoc());
    main_->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    CColorSet* colors = main_->GetColorSet();
    ASSERT_TRUE(colors);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(client.Width(), CqvView::kTabStripWidth + 10);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width() + 20, client.Height() + 20, 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bitmap);
    struct Case {
        int showTab;
        BOOL screen;
        CPoint origin;
        COLORREF left, right;
    } cases[] = {
        {1, TRUE, CPoint(0, 0), colors->GetColor(20), colors->GetColor(12)},
        {0, TRUE, CPoint(0, 0), colors->GetColor(0), colors->GetColor(0)},
        {1, FALSE, CPoint(10, 10), colors->GetColor(20), colors->GetColor(12)},   // printing: moved by the origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showTab * 10 + c.screen);
        doc->GetPageSet()->m_nShowTab = c.showTab;
        mem.FillSolidRect(0, 0, client.Width() + 20, client.Height() + 20, RGB(1, 2, 3));
        view->DrawBackground(&mem, c.screen, c.origin);
        EXPECT_EQ(mem.GetPixel(c.origin.x + 1, c.origin.y + 1), c.left);
        EXPECT_EQ(mem.GetPixel(c.origin.x + CqvView::kTabStripWidth - 1, c.origin.y + 1), c.left);
        EXPECT_EQ(mem.GetPixel(c.origin.x + CqvView::kTabStripWidth, c.origin.y + 1), c.right);
        EXPECT_EQ(mem.GetPixel(c.origin.x + client.Width() - 1, c.origin.y + client.Height() - 1), c.right);
        if (c.origin.x > 0)
            EXPECT_EQ(mem.GetPixel(0, 0), RGB(1, 2, 3)) << "nothing drawn before the origin";
    }
    mem.SelectObject(old);
    doc->GetPageSet()->m_nShowTab = 1;
    // A module document draws nothing.
    ASSERT_TRUE(tmpl_->OpenPage("module://5", 1, 0));
    auto* module = dynamic_cast<CqvView*>(main_->FindScreenFrame(1)->GetActiveView());
    ASSERT_TRUE(module);
    old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, 20, 20, RGB(1, 2, 3));
    module->DrawBackground(&mem, TRUE, CPoint(0, 0));
    EXPECT_EQ(mem.GetPixel(1, 1), RGB(1, 2, 3));
    mem.SelectObject(old);
    main_->ActivateScreen(0, TRUE, FALSE);
    Pump();
    if (const char* folder = std::getenv("SORVIK_PICTURES"))
    {
        EXPECT_TRUE(win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(folder) + "/page-tabstrip.png").c_str()));
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), (std::string(folder) + "/page-view.png").c_str()));
    }
}

// Typed characters: a printable one opens the symbol entry in a view that
// takes symbols; a character of several bytes goes there with the bytes
// waiting behind its lead byte, and a lead byte alone gets the default
// handling.
TEST_F(ScreensTest, TypedCharactersGoToTheSymbolEntry)
{
    ASSERT_TRUE(tmpl_->OpenPage(nullptr, 0, 0));
    auto* view = new CChildViewWnd;  // takes typed symbols (the base answer)
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), main_, 3));
    Pump();
    const HWND h = view->GetSafeHwnd();
    auto charsLeft = [h] {
        int n = 0;
        MSG m;
        while (::PeekMessage(&m, h, WM_CHAR, WM_CHAR, PM_REMOVE))
            ++n;
        return n;
    };
    MSG letter{h, WM_CHAR, '2', 0, 0, {0, 0}};
    EXPECT_TRUE(view->PreTranslateMessage(&letter));

    // "台" is E5 8F B0: the two bytes after the lead wait in the queue.
    ::PostMessage(h, WM_CHAR, 0x8F, 1);
    ::PostMessage(h, WM_CHAR, 0xB0, 1);
    MSG lead{h, WM_CHAR, 0xE5, 0, 0, {0, 0}};
    EXPECT_TRUE(view->PreTranslateMessage(&lead));
    EXPECT_EQ(charsLeft(), 0);  // taken out of the queue with the lead byte

    MSG alone{h, WM_CHAR, 0xE5, 0, 0, {0, 0}};
    EXPECT_FALSE(view->PreTranslateMessage(&alone));  // its trail has not arrived
    MSG control{h, WM_CHAR, 0x08, 0, 0, {0, 0}};
    EXPECT_FALSE(view->PreTranslateMessage(&control));
    view->DestroyWindow();
}

TEST(TypedBytes, WholeCharactersUpToThirtyTwoBytes)
{
    win32ui::EnsureTestApplication();
    CFrameWnd* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, "host"));
    const HWND h = host->GetSafeHwnd();
    // Twelve characters of three bytes queued behind a first lead byte: 36
    // bytes, cut to the 30 of ten whole characters; all are taken.
    const std::string tai = "\xE5\x8F\xB0";
    for (int i = 0; i < 12; ++i)
        for (size_t b = (i == 0 ? 1 : 0); b < tai.size(); ++b)
            ::PostMessage(h, WM_CHAR, static_cast<unsigned char>(tai[b]), 1);
    const CString text = CChildViewWnd::CollectTypedBytes(h, 0xE5);
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += tai;
    EXPECT_EQ(std::string(text.GetString()), ten);
    MSG m;
    EXPECT_FALSE(::PeekMessage(&m, h, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_TRUE(CChildViewWnd::IsMultiByteLead(0xE5));
    EXPECT_FALSE(CChildViewWnd::IsMultiByteLead(0x8F));  // a trail byte
    EXPECT_FALSE(CChildViewWnd::IsMultiByteLead('A'));
    host->DestroyWindow();
    win32ui::PumpPendingMessages();
}

// Another address, or a new page, in the frame of a changed page starts
// unmodified: a module view or a web page has no page set of its own and
// must not carry the marks of the page before.
TEST_F(ScreensTest, OpeningAnotherAddressStartsUnmodified)
{
    for (const char* next : {"module://5", static_cast<const char*>(nullptr)}) {
        CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
        ASSERT_TRUE(doc);
        doc->SetPageModified(2, TRUE, TRUE);
        ASSERT_EQ(doc->GetModifiedLevel(), 2);
        ASSERT_EQ(tmpl_->OpenPage(next, 0, 0), doc);
        EXPECT_EQ(doc->GetModifiedLevel(), 0) << (next ? next : "new page");
        CString title;
        main_->FindScreenFrame(0)->UpdateTitle(FALSE);
        main_->FindScreenFrame(0)->GetWindowText(title);
        EXPECT_EQ(title.Find('*'), -1) << title.GetString();
    }
}

// The print dialog of a page: no page numbers, the selection offered; a news
// pane's selection keeps its own orientation and the news pane prints itself
// (no print job, the print mode back to 1); the dialog then opens on all pages.
// A module view offers no selection.
TEST_F(ScreensTest, PrintDialogFollowsThePageAndItsNewsPane)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    CPageRecord* page = doc->GetPageInfo();
    ASSERT_TRUE(page && page->GetActivePaneRecord(page->GetActiveArea()));
    page->GetActivePaneRecord(page->GetActiveArea())->SetModeNo(CqvView::kNewsMode);
    auto enabled = [](HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; };
    int step = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            const HWND h = e.hDlg;
            switch (step++) {
            case 0:
                EXPECT_FALSE(enabled(h, IDC_PRINT_PAGES));
                EXPECT_TRUE(enabled(h, IDC_PRINT_SELECTION));
                EXPECT_TRUE(enabled(h, IDC_PRINT_PORTRAIT));
                ::CheckRadioButton(h, IDC_PRINT_ALL, IDC_PRINT_PAGES, IDC_PRINT_SELECTION);
                win32ui::ClickDlgItem(h, IDC_PRINT_SELECTION);
                EXPECT_FALSE(enabled(h, IDC_PRINT_PORTRAIT));  // the news pane's selection
                EXPECT_FALSE(enabled(h, IDC_PRINT_LANDSCAPE));
                if (const char* folder = std::getenv("SORVIK_PICTURES"))
                    win32ui::RenderWindowToPng(h, (std::string(folder) + "/print-news.png").c_str());
                win32ui::ClickDlgItem(h, IDOK);
                break;
            case 1:
                EXPECT_EQ(::IsDlgButtonChecked(h, IDC_PRINT_ALL), static_cast<UINT>(BST_CHECKED));
                EXPECT_TRUE(enabled(h, IDC_PRINT_PORTRAIT));
                win32ui::ClickDlgItem(h, IDCANCEL);
                break;
            default:
                EXPECT_FALSE(enabled(h, IDC_PRINT_SELECTION));  // a module view
                win32ui::ClickDlgItem(h, IDCANCEL);
                break;
            }
        });
    view->SendMessage(WM_COMMAND, 6008, 0);
    EXPECT_EQ(view->GetPrintMode(), 1);  // printed by the news pane itself
    view->SendMessage(WM_COMMAND, 6008, 0);
    EXPECT_EQ(view->GetPrintMode(), 0);
    ASSERT_TRUE(tmpl_->OpenPage("module://4", 0, 0));
    view->SendMessage(WM_COMMAND, 6008, 0);
    EXPECT_EQ(step, 3);
}

// Printing and preview by module: the trade reports (8-11) and module 14 are
// not printed but are previewed; modules 0, 3 and 23 neither.
TEST_F(ScreensTest, PrintAndPreviewByModule)
{
    const struct {
        const char* address;
        bool prints, previews;
    } cases[] = {{"module://14", false, true}, {"module://0", false, false}, {"module://3", false, false},
                 {"module://4", true, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tmpl_->OpenPage(c.address, 0, 0)) << c.address;
        auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->PrintsItself() != FALSE, c.prints) << c.address;
        EXPECT_EQ(view->PreviewsItself() != FALSE, c.previews) << c.address;
    }
}

// Module 14, which the account menus and command 6281 open, is the change of
// the account-query password: the change view with its panel in change mode,
// titled as the view.
TEST_F(ScreensTest, ModuleFourteenChangesTheAccountQueryPassword)
{
    EXPECT_EQ(CqvDoc::GetModuleViewClass(14), RUNTIME_CLASS(CLoginChDataView));
    CqvDoc* doc = tmpl_->OpenPage("module://14", 0, 0);
    ASSERT_TRUE(doc);
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    auto* change = dynamic_cast<CLoginChDataView*>(view->GetChildWnd());
    ASSERT_TRUE(change) << "the view shows the password change";
    EXPECT_EQ(change->GetPanel().GetMode(), 1);
    EXPECT_TRUE(change->GetPanel().GetSafeHwnd());
    EXPECT_STREQ(doc->GetTitle(), CStrUtil::LoadResourceString(42163));

    // keys typed into its fields stay there: they open no symbol box
    main_->ShowWindow(SW_SHOW);
    // the window system hands the keyboard to the shown frame
    win32ui::PumpMessagesUntil([] { return QGuiApplication::focusWindow() != nullptr; }, 2000);
    CQueryPasswordPanel& panel = change->GetPanel();
    panel.FocusField(1);
    ASSERT_EQ(::GetFocus(), panel.GetDlgItem(CQueryPasswordPanel::IDC_ID_EDIT)->GetSafeHwnd());
    ASSERT_TRUE(sorvik::test::TypeText("123"));
    ASSERT_TRUE(sorvik::test::PressKey(VK_TAB));
    ASSERT_TRUE(sorvik::test::TypeText("AB12"));
    CString id, old;
    panel.GetDlgItem(CQueryPasswordPanel::IDC_ID_EDIT)->GetWindowText(id);
    panel.GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT)->GetWindowText(old);
    EXPECT_STREQ(id, "123");
    EXPECT_STREQ(old.MakeUpper(), "AB12");
    EXPECT_EQ(panel.GetCurrentField(), 2);

    // Escape typed into a field is the frame's command 6490, which reaches
    // the change view: with nothing awaited the remembered login is forgotten
    main_->SetQueryLogin("0000123", "Qp-1234");
    main_->SetQueryLoginFlag(1);
    ASSERT_TRUE(sorvik::test::PressKey(VK_ESCAPE));
    Pump();
    CString rememberedId, rememberedPassword;
    main_->GetQueryLogin(rememberedId, rememberedPassword);
    EXPECT_TRUE(rememberedId.IsEmpty());
    EXPECT_TRUE(rememberedPassword.IsEmpty());
    EXPECT_EQ(main_->GetQueryLoginFlag(), 0);
}

// A zoomed news pane previews its own page: the view's preview command shows
// the browser's preview of the pane's list and story instead of printing it,
// and the view's own preview does not open. Its menu's page commands go on
// to the main frame.
TEST_F(ScreensTest, ZoomedNewsPanePreviewsItselfAndPassesPageCommandsOn)
{
    CqvDoc* doc = tmpl_->OpenPage("module://4", 0, 0);
    ASSERT_TRUE(doc);
    CPageSetRecord set;
    CPageLayout layout;
    layout.SetSize(1000, 1000);
    layout.SetPaneCount(2);
    layout.SetPaneRect(0, CRect(1, 1, 499, 999));
    layout.SetPaneRect(1, CRect(501, 1, 999, 999));
    auto* page = new CPageRecord;
    page->InitFromLayout(layout);
    CPaneRecord* news = page->GetActivePaneRecord(0);
    ASSERT_TRUE(news);
    news->SetModeNo(CqvView::kNewsMode);
    news->CreateModeData(CqvView::kNewsMode);
    set.AddPage(-1, page);
    set.m_nSystem = 1;  // a delivered page: its pane menus carry the page commands
    set.m_nActive = 0;
    ASSERT_EQ(tmpl_->OpenCopyOfPageSet(set), doc);
    main_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->GetActiveViewWnd());
    ASSERT_TRUE(view);
    auto* pv = dynamic_cast<CPageViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(pv && pv->GetFrame(0));
    pv->GetCurrentSplit()->ZoomPane(pv->GetFrame(0), TRUE);
    Pump();
    ASSERT_TRUE(view->NewsPrintsItself());
    int previews = 0;
    auto old = CQVHtmlCtrl::SetPreviewResponder([&](HWND wnd, HDC, int count) {
        ++previews;
        EXPECT_GE(count, 1);
        if (const char* folder = std::getenv("SORVIK_PICTURES"))
            win32ui::RenderWindowToPng(wnd, (std::string(folder) + "/preview-news.png").c_str());
    });
    view->SendMessage(WM_COMMAND, 6007, 0);
    Pump();
    CQVHtmlCtrl::SetPreviewResponder(old);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(view->IsInPreview()) << "the view's own preview stays closed";
    EXPECT_EQ(view->GetPrintMode(), 1);

    // A page command chosen in the pane's menu (a system page adds them)
    // reaches the main frame: "new page" opens its dialog.
    ASSERT_TRUE(dynamic_cast<CNewsPaneWnd*>(pv->GetFrame(0)->GetActivePaneWnd()));
    int dialogs = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            ++dialogs;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
    int menus = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) { ++menus; return 6001; });
    CPaneWnd* pane = pv->GetFrame(0)->GetActivePaneWnd();
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 20, r.top + 20));
    Pump();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(dialogs, 1);
}

// Print set-up from the preview of a page whose active pane is a news pane:
// choosing the selection lets the news pane print itself and closes the
// preview; a cancelled set-up keeps it.
TEST_F(ScreensTest, PreviewSetUpOfANewsPaneSelectionClosesThePreview)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc);
    main_->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    main_->ShowWindow(SW_SHOW);
    Pump();
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    CPageRecord* page = doc->GetPageInfo();
    page->GetActivePaneRecord(page->GetActiveArea())->SetModeNo(CqvView::kNewsMode);
    view->SendMessage(WM_COMMAND, 6007, 0);
    Pump();
    ASSERT_TRUE(view->IsInPreview());
    CFrameWnd* frame = view->GetParentFrame();
    auto* preview = frame ? dynamic_cast<CQVPreviewView*>(frame->GetActiveView()) : nullptr;
    ASSERT_TRUE(preview);
    if (const char* folder = std::getenv("SORVIK_PICTURES"))
        win32ui::RenderWindowToPng(main_->GetSafeHwnd(), (std::string(folder) + "/preview-page.png").c_str());
    bool choose = false;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            if (!choose) {
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            ::CheckRadioButton(e.hDlg, IDC_PRINT_ALL, IDC_PRINT_PAGES, IDC_PRINT_SELECTION);
            win32ui::ClickDlgItem(e.hDlg, IDC_PRINT_SELECTION);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    preview->SendMessage(WM_COMMAND, CQVPreviewView::kSetupId, 0);
    Pump();
    EXPECT_TRUE(view->IsInPreview());  // cancelled: the preview stays
    choose = true;
    preview->SendMessage(WM_COMMAND, CQVPreviewView::kSetupId, 0);
    Pump();
    EXPECT_FALSE(view->IsInPreview());
    EXPECT_EQ(view->GetPrintMode(), 1);
}

// Command 6117 from the main frame: the locked system page shown becomes an
// untitled working copy, unlocked and no system page; a module view offers
// no copy.
TEST_F(ScreensTest, WorkingCopyCommandUnlocksTheCopy)
{
    CqvDoc* doc = tmpl_->OpenPage(nullptr, 0, 0);
    ASSERT_TRUE(doc && doc->GetPageSet());
    doc->GetPageSet()->m_nSystem = 1;
    doc->GetPageSet()->m_nLock = 1;
    const CString before = doc->GetTitle();
    CChildFrame* frame = main_->FindScreenFrame(0);
    ASSERT_TRUE(frame && frame->CanMakeWorkingCopy());
    main_->SendMessage(WM_COMMAND, CChildFrame::kCmdWorkingCopy, 0);
    ASSERT_TRUE(doc->GetPageSet());
    EXPECT_EQ(doc->GetPageSet()->m_nSystem, 0);
    EXPECT_EQ(doc->GetPageSet()->m_nLock, 0);
    EXPECT_NE(doc->GetTitle(), before);  // a new untitled title
    ASSERT_TRUE(tmpl_->OpenPage("module://5", 0, 0));
    EXPECT_FALSE(frame->CanMakeWorkingCopy());
}

// A page a view went to (PushToHistory, as the web views do after a
// navigation) is a recent page too.
TEST_F(ScreensTest, PushedPageIsARecentPage)
{
    CqvDoc* doc = tmpl_->OpenPage("module://7", 0, 0);
    ASSERT_TRUE(doc);
    CRecentPageList* recent = main_->GetRecentList();
    ASSERT_TRUE(recent);
    recent->SetCapacity(4, "tester");
    doc->SetTitleText("Quotes");
    ASSERT_TRUE(doc->PushToHistory());
    EXPECT_EQ(recent->GetCount(), 1);
}

// A picture that cannot be written says so, and its folder is not kept as
// the next starting folder.
TEST_F(ScreensTest, BitmapThatCannotBeWrittenSaysSo)
{
    ASSERT_TRUE(tmpl_->OpenPage("module://5", 0, 0));
    auto* view = dynamic_cast<CqvView*>(main_->FindScreenFrame(0)->GetActiveView());
    ASSERT_TRUE(view);
    const std::string chosen = (home_.path() / "no-such-folder" / "shot.bmp").string();
    sorvik::test::ScopedResponder<win32ui::FileDialogResponder> file(
        win32ui::SetFileDialogResponder, [&](win32ui::FileDialogEvent& e) {
            e.files = {chosen};
            return IDOK;
        });
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder boxes(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
    AfxGetApp()->WriteProfileString("Setting", "LastDirectory", "");
    view->SendMessage(WM_COMMAND, 6009, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(chosen), std::string::npos) << texts[0];
    EXPECT_TRUE(AfxGetApp()->GetProfileString("Setting", "LastDirectory", "").IsEmpty());
}
