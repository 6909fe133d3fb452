// The notice window of a main frame: its floating frame's border drag and
// close box, when a notice shows and where, the stored check box and last
// notice, and the sizes it answers its frame.
#include "app/mainframe/noticebar.h"
#include "common/controls/qvdockframe.h"
#include "app/mainframe/menuconfigservices.h"
#include "frame_fixture.h"
#include "web/qvhtmlctrl.h"
#include "zirevu/regconfig.h"

#include <cstdlib>
#include <string>

namespace {

using frametest::FrameTest;

// A page on the loopback address where nothing answers: the window shows it
// without any outside traffic.
constexpr const char* kPage = "http://127.0.0.1:9/notice.aspx?id=1";
constexpr const char* kOtherPage = "http://127.0.0.1:9/notice.aspx?id=2";

class NoticeWindow : public FrameTest {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        frame->MoveWindow(100, 50, 1200, 800, FALSE);
        notice = frame->GetNoticeWindow();
        ASSERT_NE(notice, nullptr) << "every main frame has its notice window";
        ASSERT_NE(notice->GetSafeHwnd(), nullptr);
        dock = notice->GetDockFrame();
        ASSERT_NE(dock, nullptr) << "it floats in the program's dock frame";
        ASSERT_EQ(dock->GetCarriedBar(), notice);
        ASSERT_FALSE(notice->IsShown()) << "hidden until a notice comes";
    }
    int Show(const char* url, const char* cookie, int height = 0, int width = 0) {
        CNoticeRequest request;
        request.url = url;
        request.cookie = cookie;
        request.height = height;
        request.width = width;
        return notice->ShowNotice(&request);
    }
    void Tick(bool on) { notice->GetCheckBox().SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }
    void CloseBox() {
        dock->SendMessage(WM_CLOSE);
        win32ui::PumpPendingMessages();
    }
    void Picture(const char* name) {
        const char* folder = std::getenv("SORVIK_NOTICE_PICTURES");
        if (!folder || !*folder || !notice->IsShown()) return;
        EXPECT_TRUE(win32ui::RenderWindowToPng(dock->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str()));
    }
    CNoticeBar* notice = nullptr;
    CQvDockFrame* dock = nullptr;
};

TEST_F(NoticeWindow, ShowsANoticeUnlessTheUserAskedNotToSeeItAgain) {
    const struct Case {
        const char* what;
        const char* url;
        const char* cookie;
        bool tickFirst;
        int shown;
    } cases[] = {
        {"no address", "", "c1", false, 0},
        {"no cookie", kPage, "", false, 0},
        {"not a web page", "file:///etc/passwd", "c1", false, 0},
        {"a script", "javascript:alert(1)", "c1", false, 0},
        {"a new notice", kPage, "c1", false, 1},
        {"the same one, box ticked", kPage, "c1", true, 0},
        {"the same one, box not ticked", kPage, "c1", false, 1},
        {"the same page with a new cookie, box ticked", kPage, "c2", true, 1},
        {"another page, box ticked", kOtherPage, "c2", true, 1},
    };
    EXPECT_EQ(notice->ShowNotice(nullptr), 0);
    for (const Case& c : cases) {
        Tick(c.tickFirst);
        const CString lastUrl = notice->GetLastUrl(), lastCookie = notice->GetLastCookie();
        EXPECT_EQ(Show(c.url, c.cookie), c.shown) << c.what;
        if (c.shown) {
            EXPECT_TRUE(notice->IsShown()) << c.what;
            EXPECT_FALSE(notice->IsNotAgainChecked()) << c.what << ": a shown notice unticks the box";
            EXPECT_STREQ(notice->GetLastUrl(), c.url) << c.what;
            EXPECT_STREQ(notice->GetLastCookie(), c.cookie) << c.what;
            EXPECT_STREQ(notice->GetShownAddress(), c.url) << c.what;
            ASSERT_NE(notice->GetHtmlCtrl(), nullptr);
        } else {
            EXPECT_STREQ(notice->GetLastUrl(), lastUrl) << c.what << ": the last notice stays";
            EXPECT_STREQ(notice->GetLastCookie(), lastCookie) << c.what;
        }
    }
    Picture("notice.png");
}

TEST_F(NoticeWindow, PlacesItselfNearTheFrameTop) {
    const struct Case {
        CRect main;
        int width, height;
        CPoint at;
        CSize floating;   // 0: the default floating size
    } cases[] = {
        {CRect(100, 50, 1300, 850), 0, 0, CPoint(100 + 800, 70), CSize(0, 0)},
        {CRect(100, 50, 1300, 850), 400, 300, CPoint(1300 - 400 - 20, 70), CSize(400, 300)},
        {CRect(-500, 0, 300, 600), 400, 0, CPoint(0, 20), CSize(400, 0)},
    };
    const CSize defaults = notice->GetFloatingSize();
    for (const Case& c : cases) {
        CloseBox();
        ASSERT_FALSE(notice->IsShown());
        frame->MoveWindow(&c.main, FALSE);
        notice->SetFloatingSize(defaults);
        ASSERT_EQ(Show(kPage, "place", c.height, c.width), 1);
        // Where the window placed its frame (a window system may keep a
        // frame's border on the screen when showing it at the very edge).
        EXPECT_EQ(dock->m_ptPlaced, c.at) << c.main.left << "," << c.main.right << " width " << c.width;
        const CSize want(c.floating.cx ? c.floating.cx : defaults.cx, c.floating.cy ? c.floating.cy : defaults.cy);
        EXPECT_EQ(notice->GetFloatingSize(), want);
        CRect client;
        notice->GetClientRect(&client);
        EXPECT_EQ(client.Size(), want) << "the frame takes the bar's floating size";
        // The page above, the check box along the bottom.
        CRect page, box;
        notice->GetHtmlCtrl()->GetWindowRect(&page);
        notice->GetCheckBox().GetWindowRect(&box);
        notice->ScreenToClient(&page);
        notice->ScreenToClient(&box);
        EXPECT_EQ(page, CRect(2, 0, want.cx - 2, want.cy - 24));
        EXPECT_EQ(box.TopLeft(), CPoint(7, want.cy - 22));
        EXPECT_EQ(box.Height(), 20);
        EXPECT_GT(box.Width(), 20);
    }
    // Shown already: a second notice leaves the window where the user has it.
    CRect before;
    dock->GetWindowRect(&before);
    frame->MoveWindow(500, 300, 900, 700, FALSE);
    ASSERT_EQ(Show(kOtherPage, "again"), 1);
    CRect after;
    dock->GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
}

TEST_F(NoticeWindow, TheCloseBoxHidesAndStoresTheBoxAndTheLastNotice) {
    ASSERT_EQ(Show(kPage, "c7"), 1);
    Tick(true);
    {
        // Nothing is stored before the close.
        CString url;
        EXPECT_FALSE(CQvcRegMgr(KEY_READ).GetProfileString(CNoticeBar::kSection, CNoticeBar::kUrlValue, url) &&
                     !url.IsEmpty());
    }
    CloseBox();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_TRUE(dock->GetSafeHwnd()) << "the frame stays for the next notice";
    CQvcRegMgr reg(KEY_READ);
    DWORD notAgain = 0;
    CString url, cookie;
    EXPECT_TRUE(reg.GetProfileDword(CNoticeBar::kSection, CNoticeBar::kNotNoticeValue, &notAgain));
    EXPECT_EQ(notAgain, 1u);
    EXPECT_TRUE(reg.GetProfileString(CNoticeBar::kSection, CNoticeBar::kUrlValue, url));
    EXPECT_STREQ(url, kPage);
    EXPECT_TRUE(reg.GetProfileString(CNoticeBar::kSection, CNoticeBar::kCookieValue, cookie));
    EXPECT_STREQ(cookie, "c7");

    // A window made later (the next start) reads them back.
    CNoticeBar next;
    ASSERT_TRUE(next.Create(frame, 44302, 59439, nullptr));
    EXPECT_TRUE(next.IsNotAgainChecked());
    EXPECT_STREQ(next.GetLastUrl(), kPage);
    EXPECT_STREQ(next.GetLastCookie(), "c7");
    CNoticeRequest same{kPage, "c7", 0, 0};
    EXPECT_EQ(next.ShowNotice(&same), 0) << "the same notice is not shown again";
    next.DestroyWindow();
}

// A border drag of the floating frame: the named edges follow the pointer,
// the bar stays at least 160 by 40, and an edge that was stopped follows
// again only once the pointer is back at it.
TEST_F(NoticeWindow, BorderDragSizesTheBar) {
    ASSERT_EQ(Show(kPage, "drag"), 1);
    notice->SetFloatingSize(CSize(400, 300));
    dock->RecalcLayout();
    dock->SetWindowPos(nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect start;
    dock->GetWindowRect(&start);
    auto client = [&](CPoint screen) {
        dock->ScreenToClient(&screen);
        return MAKELPARAM(screen.x, screen.y);
    };
    const struct Case {
        const char* what;
        UINT hit;
        std::vector<CPoint> moves;   // pointer steps from the grab point
        CSize bar;
        CPoint frameMove;            // of the frame's top-left corner
    } cases[] = {
        {"left edge to the right, stopped at 160", HTLEFT, {{100, 0}, {300, 0}}, {160, 300}, {240, 0}},
        {"left edge back before the pointer caught up", HTLEFT, {{300, 0}, {250, 0}}, {160, 300}, {240, 0}},
        {"left edge back past the stop", HTLEFT, {{300, 0}, {200, 0}}, {200, 300}, {200, 0}},
        {"right edge", HTRIGHT, {{50, 0}}, {450, 300}, {0, 0}},
        {"top edge, stopped at 40", HTTOP, {{0, 400}}, {400, 40}, {0, 260}},
        {"bottom-right corner, both stopped", HTBOTTOMRIGHT, {{-1000, -1000}}, {160, 40}, {0, 0}},
        {"top-left corner out", HTTOPLEFT, {{-20, -10}}, {420, 310}, {-20, -10}},
    };
    for (const Case& c : cases) {
        notice->SetFloatingSize(CSize(400, 300));
        dock->RecalcLayout();
        dock->SetWindowPos(nullptr, start.left, start.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect before;
        dock->GetWindowRect(&before);
        const CPoint grab = before.CenterPoint();
        dock->SendMessage(WM_NCLBUTTONDOWN, c.hit, MAKELPARAM(grab.x, grab.y));
        ASSERT_TRUE(dock->IsDragging()) << c.what;
        EXPECT_EQ(dock->GetBarRect().Size(), CSize(400, 300)) << c.what;
        for (const CPoint& step : c.moves)
            dock->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, client(grab + step));
        const CPoint last = grab + c.moves.back();
        dock->SendMessage(WM_LBUTTONUP, 0, client(last));
        EXPECT_FALSE(dock->IsDragging()) << c.what;
        EXPECT_EQ(notice->GetFloatingSize(), c.bar) << c.what;
        CRect after, inner;
        dock->GetWindowRect(&after);
        notice->GetClientRect(&inner);
        EXPECT_EQ(CPoint(after.left - before.left, after.top - before.top), c.frameMove) << c.what;
        EXPECT_EQ(inner.Size(), c.bar) << c.what << ": the frame is laid out again";
    }
    // Other hit codes are the frame's usual ones.
    dock->SendMessage(WM_NCLBUTTONDOWN, HTCLIENT, MAKELPARAM(start.left + 5, start.top + 5));
    EXPECT_FALSE(dock->IsDragging());
}

// The sizes the window answers its frame: docked requests the docked size
// (stretched along a side), the frame's own sides set the floating size.
TEST_F(NoticeWindow, DynamicLayoutAnswers) {
    notice->SetFloatingSize(CSize(500, 320));
    const CSize docked = notice->GetDockedSize();
    EXPECT_EQ(notice->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK), docked);
    EXPECT_EQ(notice->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_STRETCH), CSize(32767, docked.cy));
    EXPECT_EQ(notice->CalcDynamicLayout(-1, LM_VERTDOCK | LM_STRETCH), CSize(docked.cx, 32767));
    EXPECT_EQ(notice->CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH), CSize(500, 320));
    EXPECT_EQ(notice->CalcDynamicLayout(260, LM_HORZ | LM_LENGTHY | LM_COMMIT), CSize(500, 260));
    EXPECT_EQ(notice->GetDockedSize().cy, 260) << "with the dynamic-size flag the docked side follows";
    EXPECT_EQ(notice->CalcDynamicLayout(640, LM_HORZ | LM_COMMIT), CSize(640, 260));
    EXPECT_EQ(notice->GetDockedSize().cx, 640);
}

} // namespace
