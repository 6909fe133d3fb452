// The connection icon of the frame manager: the states it shows, its busy
// animation, its tooltip, and a click that asks for the system menu.
#include "app/framemgr/framemgr.h"
#include "kit/xtptrayicon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

namespace {

class CTrayFrameMgr : public CFrameMgr {
public:
    int menuRequests = 0;
    LRESULT OnMenuRequest(WPARAM, LPARAM) {
        ++menuRequests;
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTrayFrameMgr, CFrameMgr)
    ON_MESSAGE(WM_FRAMEMGR_TRAYMENU, OnMenuRequest)
END_MESSAGE_MAP()

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        mgr_ = new CTrayFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        ASSERT_TRUE(mgr_->CreateTrayIcons());
        tray_ = mgr_->GetConnTrayIcon();
        ASSERT_NE(tray_, nullptr);
    }
    void TearDown() override {
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
    }
    sorvik::test::TempHome home_;
    CTrayFrameMgr* mgr_ = nullptr;
    CXTPTrayIcon* tray_ = nullptr;
};

TEST_F(Tray, StatesSetTheIconTheAnimationAndTheTooltip) {
    const CString title = CStrUtil::LoadResourceString(0xE000);
    EXPECT_EQ(tray_->GetIconID(), 6688u);
    struct Step {
        int state;
        bool animating;
        UINT icon;
    } steps[] = {
        {1, true, 6688},    // logging in: busy
        {2, false, 6687},   // logged in
        {4, true, 6687},    // quotes connecting: busy
        {5, true, 6687},    // disconnected: neither icon nor animation changes
        {3, false, 6687},   // quotes flowing
        {0, false, 6688},   // logged out
        {7, false, 6688},   // no such state: only the tooltip
    };
    for (const Step& s : steps) {
        mgr_->ShowConnectionState(s.state, "");
        EXPECT_EQ(tray_->IsAnimating() != FALSE, s.animating) << s.state;
        EXPECT_EQ(tray_->GetIconID(), s.icon) << s.state;
        const CString text = CFrameMgr::GetConnStateText(s.state);
        EXPECT_STREQ(tray_->GetTooltipText(), s.state < 6 ? title + " - " + text : CString()) << s.state;
        EXPECT_EQ(text.IsEmpty(), s.state >= 6) << s.state;
        EXPECT_EQ(mgr_->GetShownConnState(), s.state);
    }
}

TEST_F(Tray, AClickAsksForTheSystemMenuADoubleClickDoesNothing) {
    EXPECT_EQ(tray_->OnTrayNotification(WM_LBUTTONDBLCLK), 1);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(mgr_->menuRequests, 0);
    for (UINT mouse : {WM_LBUTTONUP, WM_RBUTTONUP}) tray_->OnTrayNotification(mouse);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(mgr_->menuRequests, 2);
}

TEST(SessionEnd, PastTheEndTimeOfTheLogin) {
    struct {
        const char* end;
        int date, time;
        BOOL ended;
    } cases[] = {
        {"20261219-133000", 20261219, 133001, TRUE},
        {"20261219-133000", 20261219, 133000, FALSE},   // the end time itself is not past it
        {"20261219-133000", 20261219, 92959, FALSE},    // hours below 10 keep their zero
        {"20261219-133000", 20261220, 10, TRUE},
        {"20991231-235959", 20261219, 133001, FALSE},   // far in the future
        {"", 20261219, 133001, FALSE},                  // no end time
        {"20261219-133000", 0, 0, FALSE},               // no server time yet
    };
    for (const auto& c : cases) EXPECT_EQ(IsSessionEnded(c.end, c.date, c.time), c.ended) << c.end << " " << c.time;
}

} // namespace
