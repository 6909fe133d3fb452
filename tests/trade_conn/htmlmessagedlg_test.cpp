// The broker's HTML message dialog: what it shows (the text before the page
// address), where its buttons go in each button mode, and its size.
#include "trade/connection/htmlmessagedlg.h"

#include "resources/strings.h"
#include "resources/ui.h"
#include "web/htmlmessagewnd.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each case gets the shared window application and the resource loaders first, because the dialog
// template and the strings compared below are read from resources. The helpers hide the two
// awkward parts: looking at a dialog while DoModal blocks, and measuring controls in client
// coordinates.
class HtmlMessage : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    // Runs the dialog; `inspect` looks at it while it is up, then it ends
    // with the button `press`.
    template <class Inspect>
    int Run(CHtmlMessageDlg& dlg, Inspect inspect, int press = IDOK) {
        // DoModal does not return until the dialog has ended, so the checks cannot follow it; they
        // run from a responder registered beforehand. The lambda holds `inspect` and `press` by
        // reference, which is valid only while Run is on the stack.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            inspect(e.hDlg);
            // The press comes after the inspection, so the checks see a live window. A failed
            // ASSERT inside `inspect` leaves only `inspect`, so the button is still pressed and
            // DoModal can return.
            win32ui::ClickDlgItem(e.hDlg, press);
        });
        const int result = static_cast<int>(dlg.DoModal());
        // An empty responder replaces the lambda before its captured locals go out of scope; a
        // dialog opened later would otherwise call into a finished stack frame.
        win32ui::SetDialogResponder({});
        return result;
    }
    // Converts the two corners one after the other, relying on left/top and right/bottom lying
    // next to each other like a POINT. With the client origin at screen (100,200), a control
    // starting at (110,230) gives left 10 and top 30.
    static CRect ItemRect(HWND dlg, int id) {
        CRect rc;
        ::GetWindowRect(::GetDlgItem(dlg, id), &rc);
        ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&rc.left));
        ::ScreenToClient(dlg, reinterpret_cast<POINT*>(&rc.right));
        return rc;
    }
};

TEST_F(HtmlMessage, ShowsTheTextBeforeTheAddressAndPlacesTheButtonsOfItsMode) {
    // The first row gives both a text and an address, so finding the text in the page shows which
    // one wins. The pressed button also differs by row: IDCANCEL for mode 1 and IDOK for mode 0,
    // so a fixed result from DoModal would fail one of them.
    const struct {
        int mode;
        const char* html;
        const char* url;
        const char* shown;   // what the page's body holds
        int press;
    } cases[] = {
        {1, "<html><body><b style='color:#c00000'>快速下單風險預告</b><p>風險預告全文：快速下單於點選價位後即送出委託，不再逐筆確認。</p></body></html>", "http://127.0.0.1:1/notice", "風險預告全文", IDCANCEL},
        {0, "<html><body><p>只有關閉</p></body></html>", "", "只有關閉", IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The two numbers are the outer window size: they are compared with GetWindowRect further
        // down, borders and caption included, and not with the client area.
        CHtmlMessageDlg dlg(nullptr, 520, 360);
        dlg.SetTitle("快速下單風險預告");
        dlg.SetHtmlText(c.html);
        dlg.SetHtmlUrl(c.url);
        dlg.SetButtonMode(c.mode);
        const int result = Run(dlg, [&](HWND h) {
            char caption[64] = {};
            ::GetWindowText(h, caption, sizeof caption);
            EXPECT_STREQ(caption, "快速下單風險預告");
            CRect win;
            ::GetWindowRect(h, &win);
            EXPECT_EQ(win.Width(), 520);
            EXPECT_EQ(win.Height(), 360);
            // The page window is used through this pointer in the lines below, hence ASSERT. It
            // leaves the lambda only; Run still closes the dialog.
            ASSERT_NE(dlg.GetHtmlWnd(), nullptr);
            // Find gives the position of the text or -1, so any other value means that the page
            // body holds it.
            EXPECT_NE(dlg.GetHtmlWnd()->GetHtmlCtrl().GetHtmlBody().Find(c.shown), -1);
            CRect client;
            ::GetClientRect(h, &client);
            const CRect ok = ItemRect(h, IDOK);
            EXPECT_EQ(ok.bottom, client.bottom - 8);
            CRect html;
            dlg.GetHtmlWnd()->GetWindowRect(&html);
            ::ScreenToClient(h, reinterpret_cast<POINT*>(&html.left));
            ::ScreenToClient(h, reinterpret_cast<POINT*>(&html.right));
            EXPECT_EQ(html.left, 6);
            EXPECT_EQ(html.top, 6);
            EXPECT_EQ(html.right, client.right - 6);
            // The OK button ends 8 above the client bottom, so its top is at bottom - 8 - height.
            // The page ends at bottom - height - 14, which leaves a gap of 6 between them, the
            // same as the page's other margins.
            EXPECT_EQ(html.bottom, client.bottom - ok.Height() - 14);
            if (c.mode == 1) {
                // The two buttons stand on either side of the middle with 24 between them: in a
                // client area 504 wide, OK ends at 240 and Cancel starts at 264.
                EXPECT_EQ(ok.right, client.Width() / 2 - 12);
                EXPECT_EQ(ItemRect(h, IDCANCEL).left, client.Width() / 2 + 12);
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, IDCANCEL)));
            } else {
                // With a single button OK moves to the right edge instead of the middle, and
                // Cancel must be hidden so that it does not stand inside the page's row of
                // buttons.
                EXPECT_EQ(ok.right, client.right - 18);
                EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, IDCANCEL)));
                char text[32] = {};
                ::GetDlgItemText(h, IDOK, text, sizeof text);
                // The one button gets a caption of its own. It is compared with the string
                // resource and not with a literal, so the check follows the string table.
                EXPECT_EQ(std::string(text), CStrUtil::LoadResourceString(43704).GetString());
            }
        }, c.press);
        EXPECT_EQ(result, c.press);
    }
}

TEST_F(HtmlMessage, ASizeWithoutAWidthKeepsTheTemplatesSize) {
    // Filled while each dialog is up and compared after both are gone. Only the sizes count, so
    // the two dialogs may open at different positions. The height of 500 has to be ignored because
    // the width beside it is 0.
    CRect plain, sized;
    CHtmlMessageDlg first(nullptr);
    Run(first, [&](HWND h) { ::GetWindowRect(h, &plain); });
    CHtmlMessageDlg second(nullptr, 0, 500);
    Run(second, [&](HWND h) { ::GetWindowRect(h, &sized); });
    EXPECT_EQ(sized.Size(), plain.Size());
}

// The start message (template 234, one close button): top-most, titled when
// a title is given, the text shown before an address, and sized as asked
// only when both sizes are given.
TEST_F(HtmlMessage, TheStartMessageShowsItsTextTopMostAtTheSizeAsked) {
    // Sets the mode before Create, because the window is laid out while it is being created, and
    // returns the outer size. It uses EXPECT and not ASSERT since a gtest ASSERT cannot stand in a
    // function that returns a value.
    auto open = [](CHtmlMessageDlg& dlg) {
        dlg.SetButtonMode(2);
        EXPECT_TRUE(dlg.Create(234, nullptr));
        win32ui::PumpPendingMessages();
        CRect rc;
        dlg.GetWindowRect(&rc);
        return rc.Size();
    };
    // A dialog without any size asked is opened first; its size stands for the template's and is
    // what the rows with a zero must come back to.
    CHtmlMessageDlg plain(nullptr, 0, 0, 234);
    const CSize templateSize = open(plain);
    EXPECT_TRUE(plain.IsWindowVisible());
    plain.DestroyWindow();
    // 460 by 300 is taken as given, while 0 by 300 and 460 by 0 both fall back to the template
    // size: one missing number discards the other too.
    const struct {
        int width, height;
        bool sized;
    } cases[] = {{460, 300, true}, {0, 300, false}, {460, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CHtmlMessageDlg dlg(nullptr, 0, 0, 234);
        // The size, title, address and text are all stored before `open` creates the window, so
        // the checks show that Create picks them up.
        dlg.SetMessageSize(c.width, c.height);
        dlg.SetMessageTitle("營業公告");
        dlg.SetMessageUrl("http://127.0.0.1:1/start");
        dlg.SetMessageHtml("<html><body><p>本日營業公告：盤後零股交易時間為 13:40 至 14:30。</p></body></html>");
        const CSize size = open(dlg);
        EXPECT_EQ(size, c.sized ? CSize(c.width, c.height) : templateSize);
        EXPECT_TRUE(::GetWindowLong(dlg.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, CString("營業公告"));
        ASSERT_NE(dlg.GetHtmlWnd(), nullptr);
        EXPECT_NE(dlg.GetHtmlWnd()->GetHtmlCtrl().GetHtmlBody().Find("盤後零股"), -1) << "the text, not the address";
        // Pictures are taken for the sized row only; the three rows share one file name and would
        // overwrite each other.
        if (const char* dir = std::getenv("SORVIK_HTMLMESSAGE_PNG"); dir && c.sized) {
            // The condition is constantly false, so the message loop runs for the whole 3000 and
            // the page has time to load and paint before the picture is taken.
            win32ui::PumpMessagesUntil([] { return false; }, 3000);
            win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (std::string(dir) + "/htmlmessage-start.png").c_str());
            dlg.GetHtmlWnd()->GetHtmlCtrl().SaveViewToImage((std::string(dir) + "/htmlmessage-start-page.png").c_str());
        }
        dlg.DestroyWindow();
    }
    // The simplified edition's template: its own close caption.
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CHtmlMessageDlg cn(nullptr, 460, 300, 234);
    cn.SetMessageHtml("<html><body><p>本日营业公告：盘后零股交易时间为 13:40 至 14:30。</p></body></html>");
    open(cn);
    char close[32] = {};
    ::GetDlgItemText(cn.GetSafeHwnd(), IDCANCEL, close, sizeof close);
    EXPECT_STREQ(close, "关闭");
    if (const char* dir = std::getenv("SORVIK_HTMLMESSAGE_PNG")) {
        win32ui::PumpMessagesUntil([] { return false; }, 3000);
        win32ui::RenderWindowToPng(cn.GetSafeHwnd(), (std::string(dir) + "/htmlmessage-start-cn.png").c_str());
    }
    cn.DestroyWindow();
    // The edition is chosen for the whole process and not for one dialog, so it has to be switched
    // back or the tests after this one would load the simplified templates.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// The start message keeps a 7-pixel margin: the message from the top left to
// the right margin, ending 14 plus the close button's height above the
// bottom margin, the close button (its own size) at the right margin 9 below
// the message; the same after the customer makes the window larger or
// smaller, and nothing moves while it is minimised.
TEST_F(HtmlMessage, TheStartMessageKeepsItsMarginAndItsCloseButtonInTheCorner) {
    CHtmlMessageDlg dlg(nullptr, 0, 0, 234);
    dlg.SetButtonMode(2);
    dlg.SetMessageSize(460, 300);
    dlg.SetMessageHtml("<html><body><p>營業公告</p></body></html>");
    ASSERT_TRUE(dlg.Create(234, nullptr));
    win32ui::PumpPendingMessages();
    ASSERT_NE(dlg.GetHtmlWnd(), nullptr);
    // Measured from the created window and not written as a number; every later layout check is
    // relative to this size.
    const CSize button = ItemRect(dlg.GetSafeHwnd(), IDCANCEL).Size();
    // A missing button would measure 0 wide, and the layout checks would then be computed from a
    // size that means nothing.
    ASSERT_GT(button.cx, 0);
    auto check = [&] {
        CRect client, html;
        dlg.GetClientRect(&client);
        dlg.GetHtmlWnd()->GetWindowRect(&html);
        dlg.ScreenToClient(&html);
        // With a client area of 400 by 300 and a button 23 high, the page spans 7 to 393 across
        // and 7 to 256 down, as 300 - 7 - 23 - 14 = 256. The button then runs from 265 to 288.
        EXPECT_EQ(html, CRect(7, 7, client.right - 7, client.bottom - 7 - button.cy - 14));
        const CRect close = ItemRect(dlg.GetSafeHwnd(), IDCANCEL);
        EXPECT_EQ(close.Size(), button) << "the button keeps its size";
        EXPECT_EQ(close.right, client.right - 7);
        EXPECT_EQ(close.top, html.bottom + 9);
    };
    check();
    // One size larger than the start and one smaller, so the layout has to work in both directions
    // and from a window that was already laid out once.
    for (const CSize size : {CSize(640, 420), CSize(360, 240)}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        dlg.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        win32ui::PumpPendingMessages();
        check();
    }
    const CRect before = ItemRect(dlg.GetSafeHwnd(), IDCANCEL);
    // The message is sent by hand with a tiny size of 100 by 20. A handler that laid out from
    // these numbers would pull the button away from its corner.
    dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(100, 20));
    EXPECT_EQ(ItemRect(dlg.GetSafeHwnd(), IDCANCEL), before) << "minimised: no layout";
    dlg.DestroyWindow();
}

// With SORVIK_HTMLMESSAGE_PNG set: pictures of the dialog in both button
// modes, the page painted (the HTML view runs only then).
TEST_F(HtmlMessage, Pictures) {
    // Without the variable the case returns at once and counts as passed; it writes files to look
    // at and compares nothing.
    const char* dir = std::getenv("SORVIK_HTMLMESSAGE_PNG");
    if (!dir)
        return;
    for (int mode : {1, 0}) {
        CHtmlMessageDlg dlg(nullptr, 520, 300);
        dlg.SetTitle("快速下單風險預告");
        dlg.SetHtmlText("<html><body style='margin:6px;font-size:13px;line-height:1.5'><b style='color:#c00000'>"
                        "快速下單風險預告</b><p>快速下單於點選價位後即送出委託，不再逐筆確認。送出前請確認帳號、"
                        "商品、買賣別、價格與數量。</p><p>按「同意」表示您已瞭解上述風險並自行承擔。</p></body></html>");
        dlg.SetButtonMode(mode);
        // Created without DoModal, so no responder is needed and this code itself decides how long
        // the dialog stays up.
        ASSERT_TRUE(dlg.Create(kHtmlMessageDlgTemplate, nullptr));
        dlg.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 3000);
        win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), (std::string(dir) + "/htmlmessage" + std::to_string(mode) + ".png").c_str());
        dlg.DestroyWindow();
    }
}

} // namespace
