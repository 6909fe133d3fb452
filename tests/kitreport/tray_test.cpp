// The tray icon: its state, animation frames and the owner's callback, on a
// desktop without a notification area (where it shows nothing and says so).
#include "kit/xtptrayicon.h"
#include "kit_fixture.h"

namespace {

class CTrayOwner : public CWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> calls;  // (message, lParam)
    LRESULT answer = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == XTWM_TRAYICON_NOTIFY) {
            calls.push_back({message, lParam});
            return answer;
        }
        if (message == WM_COMMAND) {
            calls.push_back({message, static_cast<LPARAM>(LOWORD(wParam))});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

class Tray : public KitTest {};

TEST_F(Tray, KeepsItsStateAnimatesAndCallsItsOwner) {
    CTrayOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    CXTTrayIcon tray;
    EXPECT_FALSE(tray.Create("Sorvik", 0, nullptr, 6688));  // no owner
    ASSERT_TRUE(tray.Create("Sorvik", 0, &owner, 6688, 2, 1940));
    EXPECT_EQ(tray.GetIconID(), 6688u);
    EXPECT_EQ(tray.GetMenuID(), 2u);
    EXPECT_TRUE(tray.IsIconVisible());
    EXPECT_TRUE(tray.SetTooltipText("Sorvik - connected"));
    EXPECT_EQ(tray.GetTooltipText(), "Sorvik - connected");
    if (!CXTTrayIcon::IsTrayAvailable()) {
        // Nothing can be shown; every call still answers.
        EXPECT_FALSE(tray.ShowIcon());
        EXPECT_FALSE(tray.ShowBalloonTip("logging in", "Sorvik", NIIF_INFO, 10));
        EXPECT_FALSE(tray.HideIcon());
        EXPECT_FALSE(tray.IsIconVisible());
    }

    const UINT frames[] = {159, 160, 161, 162};
    EXPECT_FALSE(tray.StartAnimation(20));  // no frames yet
    ASSERT_TRUE(tray.SetAnimationIcons(frames, 4));
    ASSERT_TRUE(tray.StartAnimation(20));
    EXPECT_TRUE(tray.IsAnimating());
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return tray.GetAnimationFrame() == 2; }, 3000));
    tray.StopAnimation();
    EXPECT_FALSE(tray.IsAnimating());
    EXPECT_EQ(tray.GetAnimationFrame(), -1);
    EXPECT_EQ(tray.GetIconID(), 6688u);

    // A click reaches the owner with the mouse message; an unanswered double
    // click runs the default command.
    tray.OnTrayNotification(WM_LBUTTONUP);
    tray.OnTrayNotification(WM_LBUTTONDBLCLK);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(owner.calls.size(), 3u);
    EXPECT_EQ(owner.calls[0], (std::pair<UINT, LPARAM>{XTWM_TRAYICON_NOTIFY, WM_LBUTTONUP}));
    EXPECT_EQ(owner.calls[1], (std::pair<UINT, LPARAM>{XTWM_TRAYICON_NOTIFY, WM_LBUTTONDBLCLK}));
    EXPECT_EQ(owner.calls[2], (std::pair<UINT, LPARAM>{WM_COMMAND, 1940}));
    // An owner that answers keeps the default command from running.
    owner.calls.clear();
    owner.answer = 1;
    tray.OnTrayNotification(WM_LBUTTONDBLCLK);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(owner.calls.size(), 1u);
    owner.DestroyWindow();
}
