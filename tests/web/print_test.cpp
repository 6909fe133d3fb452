// Printing and print preview of the HTML control, and the message window and
// browser views built on it.
#include "web/htmlmessagewnd.h"
#include "web/htmlview.h"
#include "web_fixture.h"
#include "win32/print.h"

#include <filesystem>

#include "test_home.h"

namespace {

// A page four screens tall: red top, green bottom.
constexpr const char* kTallPage =
    "<html><body style='margin:0'><div style='height:1000px;background:#d00000'></div>"
    "<div style='height:1000px;background:#008000'></div></body></html>";

} // namespace

// Drives the control's printing, preview and the windows built on it, without anyone at the
// screen. The print tests answer the print dialog through a responder lambda, keep the responder
// it replaced and put that back after the call. The preview test does the same with a lambda that
// samples pixels of the pages. The window tests take the other route: they click, navigate or
// close, then pump messages until the expected notification or callback has arrived.
TEST_F(WebTest, PrintsWholeDocumentToPdfPrinter) {
    sorvik::test::TempHome home;
    auto old = win32::print::SetPrintDlgResponder([](PRINTDLG&) { return TRUE; });
    ASSERT_TRUE(ctrl_.SetHTML(kTallPage));
    // The window title names the print job's output: the PDF is looked for under this same text in
    // the home's Print folder.
    parent_.SetWindowText("列印測試");
    ASSERT_TRUE(ctrl_.IEDefaultPrint("&w&b第 &p 頁，共 &P 頁", "&u"));
    win32::print::SetPrintDlgResponder(old);
    const auto pdf = home.path() / "Print" / "列印測試.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

TEST_F(WebTest, PrintCancelledPrintsNothing) {
    sorvik::test::TempHome home;
    auto old = win32::print::SetPrintDlgResponder([](PRINTDLG&) { return FALSE; });
    ASSERT_TRUE(ctrl_.SetHTML(kTallPage));
    EXPECT_FALSE(ctrl_.IEDefaultPrint("h", "f"));
    win32::print::SetPrintDlgResponder(old);
    // Even the folder must be missing, so a cancelled dialog has to stop the job before any output
    // is prepared.
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Print"));
}

TEST_F(WebTest, PreviewShowsEveryPageOfTallDocument) {
    ASSERT_TRUE(ctrl_.SetHTML(kTallPage));
    int pages = 0;
    COLORREF firstTop = 0, lastBottom = 0;
    // The lambda writes to locals by reference, so it must be replaced before they go out of
    // scope. An ASSERT inside it leaves only the lambda; the colours then stay 0 and the checks
    // below fail.
    auto old = CQVHtmlCtrl::SetPreviewResponder([&](HWND wnd, HDC dc, int count) {
        EXPECT_TRUE(::IsWindow(wnd));
        pages = count;
        SIZE size{};
        ASSERT_TRUE(win32::print::PreviewPageSize(dc, 0, &size));
        // Samples the middle of the width, a sixth of the way down: below the page header, inside
        // the red half that starts the document.
        firstTop = win32::print::PreviewPixel(dc, 0, size.cx / 2, size.cy / 6);
        win32::print::PreviewPageSize(dc, count - 1, &size);
        // The last page holds the end of the green half near its top.
        lastBottom = win32::print::PreviewPixel(dc, count - 1, size.cx / 2, size.cy / 8);
    });
    EXPECT_TRUE(ctrl_.IEDefaultPrintPreview("頁首", "頁尾"));
    CQVHtmlCtrl::SetPreviewResponder(old);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(RGB(0xd0, 0, 0), firstTop);
    EXPECT_EQ(RGB(0, 0x80, 0), lastBottom);
}

TEST_F(WebTest, MessageWindowShowsTextAndAddsStatusLines) {
    CHtmlMessageWnd msg;
    ASSERT_TRUE(msg.SetHtmlText("<HTML><BODY>開始登入程序<div name=msg></div></BODY></HTML>"));  // before the window
    ASSERT_TRUE(msg.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 236));
    ASSERT_EQ(0, msg.GetHtmlCtrl().WaitForDocComplete(10000));
    // The tag is matched whatever its case, as the page writes it in lower case. Each call adds to
    // the element, so the two lines end up one after the other; an unknown name gives FALSE.
    EXPECT_TRUE(msg.SetTagText("Div", "msg", "<br>連線中"));
    EXPECT_TRUE(msg.SetTagText("Div", "msg", "<br>登入成功"));
    EXPECT_FALSE(msg.SetTagText("Div", "none", "x"));
    CString text;
    msg.GetHtmlCtrl().ExecScript("document.getElementsByName('msg')[0].innerHTML", &text);
    EXPECT_EQ("<br>連線中<br>登入成功", std::string(text));
    msg.DestroyWindow();
}

TEST_F(WebTest, MessageWindowLinksGoToOwner) {
    // A second recording window, so that the test can tell the owner from the parent: the note
    // must arrive here and parent_ must get none.
    RecordingParent owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CHtmlMessageWnd msg;
    ASSERT_TRUE(msg.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent_, 236));
    msg.GetHtmlCtrl().SetOwnerWnd(&owner);
    msg.GetHtmlCtrl().SetbHandleLink(TRUE);
    ASSERT_TRUE(msg.SetHtmlText("<html><body><a id=a href=TarvelEvent>2330</a></body></html>"));
    msg.GetHtmlCtrl().ExecScript("document.getElementById('a').click()");
    win32ui::PumpMessagesUntil([&] { return !owner.notes.empty(); }, 5000);
    ASSERT_EQ(1u, owner.notes.size());
    EXPECT_EQ("2330", owner.notes[0].text);
    EXPECT_TRUE(parent_.notes.empty());
    msg.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(WebTest, BrowserWindowReportsDocumentCompleteAndQuit) {
    Page("/broker.html", "<html><head><title>券商首頁</title></head><body>首頁</body></html>");
    CWebBrowserWnd browser;
    std::vector<std::string> completed;
    int quits = 0;
    browser.onDocumentComplete = [&](const CString& url) { completed.push_back(static_cast<LPCSTR>(url)); };
    browser.onQuit = [&] { ++quits; };
    ASSERT_TRUE(browser.Open("券商", 640, 480));
    ASSERT_TRUE(browser.Navigate2(Url("/broker.html").c_str()));
    win32ui::PumpMessagesUntil([&] { return !completed.empty(); }, 15000);
    ASSERT_EQ(1u, completed.size());
    EXPECT_EQ(Url("/broker.html"), completed[0]);
    // The window's title is waited for on its own, as it need not have changed yet when the
    // document is reported complete.
    win32ui::PumpMessagesUntil([&] {
        CString t;
        browser.GetWindowText(t);
        return t == "券商首頁";
    }, 5000);
    // SendMessage returns only when the close has been handled, so the state and the quit count
    // can be checked without pumping.
    browser.SendMessage(WM_CLOSE);
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_EQ(1, quits);
}
