// Balloon help opened over a window and closed by its timers, and the password
// edit that shows its balloon while Caps Lock is on.
#include "dizi/balloonhelp.h"
#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The keyboard's Caps Lock as the test sets it.
class TestBalloonEdit : public CBalloonEdit {
public:
    bool caps = false;

protected:
    bool IsCapsLockOn() const override { return caps; }
};

bool Visible(HWND h) { return ::IsWindow(h) && (::GetWindowLongPtr(h, GWL_STYLE) & WS_VISIBLE); }

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "登入", WS_OVERLAPPEDWINDOW, 200, 150, 360,
                                   220, nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD, CRect(20, 20, 200, 44), &owner, 6534));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 60, 200, 84), &owner, 6523));
        edit.SetTitle("大寫鎖定已開啟");
        edit.SetContent("輸入密碼時請注意大小寫。");
        edit.SetTimeout(10000);
        owner.ShowWindow(SW_SHOW);
        ::SetActiveWindow(owner.m_hWnd);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        owner.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Caps Lock switches: the key reaches the focused edit.
    void PressCapsLock() {
        edit.caps = !edit.caps;
        edit.SendMessage(WM_KEYDOWN, VK_CAPITAL, 1);
        edit.SendMessage(WM_KEYUP, VK_CAPITAL, 0xC0000001);
        win32ui::PumpPendingMessages();
    }
    CWnd owner;
    TestBalloonEdit edit;
    CEdit other;
};

TEST_F(BalloonTest, OpensAtItsAnchorAndClosesWhenTheTimeOutTimerFires) {
    auto balloon = std::make_unique<CBalloonHelp>();
    ASSERT_TRUE(balloon->Create("除權息", "2026/07/15 現金股利 3.5 元", CPoint(100, 50), 0, &owner, "", 5000));
    HWND h = balloon->m_hWnd;
    CPoint anchor(100, 50);
    owner.ClientToScreen(&anchor);
    EXPECT_EQ(balloon->GetAnchorPoint(), anchor);
    CRect r;
    ::GetWindowRect(h, &r);
    EXPECT_EQ(r.top, anchor.y);  // the stem's tip touches the anchor, the body hangs below
    EXPECT_LT(r.left, anchor.x);
    EXPECT_GT(r.right, anchor.x);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Visible(h));
    ::SendMessage(h, WM_TIMER, CBalloonHelp::kTimeoutTimer, 0);  // the time-out runs out
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(balloon->m_hWnd, nullptr);  // the object stays with its owner
}

TEST_F(BalloonTest, ShortTimeOutClosesTheBalloonOnItsOwn) {
    CBalloonHelp balloon;
    ASSERT_TRUE(balloon.Create("提示", "", CPoint(10, 10), 0, &owner, "", 30));
    HWND h = balloon.m_hWnd;
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !::IsWindow(h); }));
}

TEST_F(BalloonTest, MouseMoveBeyondTheToleranceCloses) {
    ::SetCursorPos(300, 300);
    CBalloonHelp balloon;
    balloon.SetMouseMoveTolerance(11);
    ASSERT_TRUE(balloon.Create("訊號", "買進", CPoint(10, 10), CBalloonHelp::unCLOSE_ON_MOUSE_MOVE, &owner, "",
                               CBalloonHelp::kNoTimeout));
    HWND h = balloon.m_hWnd;
    ::SetCursorPos(310, 292);  // within 11 pixels
    ::SendMessage(h, WM_TIMER, CBalloonHelp::kMouseTimer, 0);
    EXPECT_TRUE(::IsWindow(h));
    ::SetCursorPos(312, 300);
    ::SendMessage(h, WM_TIMER, CBalloonHelp::kMouseTimer, 0);
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(BalloonTest, TextsAndAnchorChangeWhileOpen) {
    CBalloonHelp balloon;
    ASSERT_TRUE(balloon.Create("A", "短", CPoint(10, 10), 0, &owner));
    CRect before;
    balloon.GetWindowRect(&before);
    balloon.SetContent("一段比較長的說明文字，氣球會隨之變寬");
    balloon.SetTitle("標題");
    balloon.SetAnchorPoint(CPoint(40, 30), &owner);
    CRect after;
    balloon.GetWindowRect(&after);
    EXPECT_GT(after.Width(), before.Width());
    CPoint anchor(40, 30);
    owner.ClientToScreen(&anchor);
    EXPECT_EQ(after.top, anchor.y);
    EXPECT_EQ(balloon.GetTitle(), CString("標題"));
}

TEST_F(BalloonTest, PasswordEditShowsItsBalloonWhileCapsLockIsOn) {
    edit.SetFocus();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(edit.GetBalloon(), nullptr);  // Caps Lock off
    PressCapsLock();
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);  // the balloon takes no focus
    CBalloonHelp* b = edit.GetBalloon();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetTitle(), CString("大寫鎖定已開啟"));
    EXPECT_TRUE(Visible(b->m_hWnd));
    // Leaving the edit hides it; coming back shows it again.
    other.SetFocus();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(edit.GetBalloon(), nullptr);
    edit.SetFocus();
    win32ui::PumpPendingMessages();
    ASSERT_NE(edit.GetBalloon(), nullptr);
    // Its time-out closes it.
    ::SendMessage(edit.GetBalloon()->m_hWnd, WM_TIMER, CBalloonHelp::kTimeoutTimer, 0);
    EXPECT_EQ(edit.GetBalloon(), nullptr);
    // Caps Lock off hides an open one.
    edit.ShowBalloon();
    ASSERT_NE(edit.GetBalloon(), nullptr);
    PressCapsLock();
    EXPECT_EQ(edit.GetBalloon(), nullptr);
}

}  // namespace

// The picture to look at, written only when SORVIK_PICS_DIR names a folder:
// the password edit with its Caps Lock balloon, composed as on the screen.
TEST_F(BalloonTest, PictureOfBalloonOverEdit) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;  // only when asked
    edit.SetWindowText("secret");
    edit.SetFocus();
    PressCapsLock();
    CBalloonHelp* b = edit.GetBalloon();
    ASSERT_NE(b, nullptr);
    win32ui::PumpPendingMessages();
    const std::string base = std::string(dir) + "/dizi_balloon_owner.png", tip = std::string(dir) + "/dizi_balloon_tip.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(owner.m_hWnd, base.c_str()));
    ASSERT_TRUE(win32ui::RenderWindowToPng(b->m_hWnd, tip.c_str()));
    QImage page(QString::fromStdString(base)), over(QString::fromStdString(tip));
    CRect ro, rb;
    owner.GetWindowRect(&ro);
    b->GetWindowRect(&rb);
    QPainter p(&page);
    p.drawImage(rb.left - ro.left, rb.top - ro.top, over);
    p.end();
    EXPECT_TRUE(page.save(QString::fromStdString(std::string(dir) + "/dizi_balloon_edit.png")));
}
