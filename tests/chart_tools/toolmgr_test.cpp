// The tool manager: current tool, the held-key table and which windows may
// use a tool.
#include "chart/tool.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

class FlagPane : public CToolPaneBase {
public:
    int flags = 0;
    CToolMgr* mgr = nullptr;
    int GetSupportedToolFlags() override { return flags; }
    CToolMgr* GetToolMgr() override { return mgr; }
    BOOL IsOnActivePage() override { return TRUE; }
};

class ToolManager : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(mgr.Create(nullptr));
        pane.mgr = &mgr;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    }
    void TearDown() override {
        if (pane.GetSafeHwnd()) pane.DestroyWindow();
    }
    void Key(UINT vk, bool down, UINT mods = 0) {
        win32ui::SimulateKey(pane.GetSafeHwnd(), vk, down, mods);
        win32ui::PumpPendingMessages();
    }
    CToolMgr mgr;
    FlagPane pane;
};

} // namespace

TEST_F(ToolManager, CurrentTool) {
    EXPECT_EQ(mgr.GetCurrentToolID(), 0);
    EXPECT_TRUE(mgr.SetCurrentTool(CToolMgr::kTrend));
    EXPECT_EQ(mgr.GetCurrentToolID(), 1);
    EXPECT_EQ(mgr.GetTool(3)->GetToolID(), 3);
    EXPECT_EQ(mgr.GetTool(3)->GetToolMgr(), &mgr);
    // An id without a tool routes to nothing.
    mgr.SetCurrentTool(99);
    EXPECT_EQ(mgr.GetCurrentToolID(), 0);
    EXPECT_EQ(mgr.OnMouseMessage(&pane, WM_LBUTTONDOWN, 0, 10, 10), 0);
    EXPECT_EQ(mgr.GetTool(99), nullptr);
}

struct FlagCase {
    int paneFlags;
    bool usable;
};

// The line tools (0x3006) work on a pane that asks for 0x3002, not on one
// of another kind (0x0001).
TEST_F(ToolManager, WhichPanesMayUseATool) {
    const FlagCase cases[] = {{0x3002, true}, {0x0001, false}, {0x0006, true}, {0x3004, true}, {0x0009, false}};
    mgr.SetCurrentTool(CToolMgr::kTrend);
    for (const FlagCase& c : cases) {
        pane.flags = c.paneFlags;
        EXPECT_EQ(pane.CanUseTool(-1) != FALSE, c.usable) << std::hex << c.paneFlags;
    }
    // A press on a pane that refuses the tool goes to default processing.
    pane.flags = 0x0001;
    EXPECT_FALSE(pane.RouteMouseToTool(WM_RBUTTONDOWN, 0, POINT{5, 5}));
    EXPECT_FALSE(pane.IsToolTracking());
}

// The held-key table asks for the keys that type its characters: a letter's
// key with Shift for a capital, Shift+1 for "!"; Page Up (whose key code is
// the code of "!") or keypad 1 (the code of "a") type none of them.
TEST_F(ToolManager, HeldKeysAreTheTypingKeys) {
    Key('A', true);
    EXPECT_TRUE(CToolMgr::IsCharHeld('a'));
    EXPECT_FALSE(CToolMgr::IsCharHeld('A'));
    Key(VK_SHIFT, true, MK_SHIFT);
    EXPECT_TRUE(CToolMgr::IsCharHeld('A'));
    EXPECT_FALSE(CToolMgr::IsCharHeld('a'));
    Key('A', false, MK_SHIFT);
    Key(VK_SHIFT, false);
    EXPECT_FALSE(CToolMgr::IsCharHeld('A'));
    Key(VK_PRIOR, true);
    EXPECT_FALSE(CToolMgr::IsCharHeld('!'));
    Key(VK_PRIOR, false);
    Key(VK_NUMPAD1, true);
    EXPECT_FALSE(CToolMgr::IsCharHeld('a'));
    Key(VK_NUMPAD1, false);
    Key(VK_SHIFT, true, MK_SHIFT);
    Key('1', true, MK_SHIFT);
    EXPECT_TRUE(CToolMgr::IsCharHeld('!'));
    Key('1', false, MK_SHIFT);
    Key(VK_SHIFT, false);
    EXPECT_FALSE(CToolMgr::IsCharHeld('!'));
    // The table keeps its order: A before L.
    EXPECT_EQ(CToolMgr::kHeldChars[0], 'A');
    EXPECT_EQ(CToolMgr::kHeldChars[2], 'L');
}
