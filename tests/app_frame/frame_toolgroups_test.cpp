// The drawing-tool bar of the main frame: three group buttons that show the
// tool last chosen from their pop-up and run it, and the command that shows
// and hides the bar.
#include "frame_fixture.h"
#include "chart/toolmgr.h"
#include "win32/afxext.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"

namespace {

using frametest::FrameTest;

class ToolGroupsTest : public FrameTest {
protected:
    CXTPToolBar* Bar() { return frame->GetCommandBars()->GetToolBar(6994); }
    CXTPControlPopup* Button(UINT id) {
        CXTPToolBar* bar = Bar();
        return bar ? dynamic_cast<CXTPControlPopup*>(bar->GetControls()->FindControl(static_cast<int>(id))) : nullptr;
    }
};

TEST_F(ToolGroupsTest, GroupButtonsListTheirToolsAndShowTheChosenOne) {
    const struct { UINT button; UINT shown; const char* caption; std::vector<UINT> tools; } groups[] = {
        {6227, 7151, "畫線", {7151, 7154, 7153, 7152, 7162}},
        {6228, 7155, "分析線", {7155, 7157, 7158, 7160, 7159, 7156, 7161, 7170}},
        {6229, 7165, "標記", {7165, 7166, 7167, 7168, 7169}},
    };
    for (const auto& g : groups) {
        CXTPControlPopup* button = Button(g.button);
        ASSERT_NE(button, nullptr) << g.button;
        EXPECT_EQ(button->GetType(), xtpControlSplitButtonPopup);
        EXPECT_EQ(button->GetCaption(), g.caption);
        EXPECT_EQ(frame->GetPaneToolbarIconId(g.button), static_cast<int>(g.shown));
        CXTPCommandBar* list = button->GetCommandBar();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetControls()->GetCount(), static_cast<int>(g.tools.size()));
        for (size_t i = 0; i < g.tools.size(); ++i)
            EXPECT_EQ(list->GetControls()->GetAt(static_cast<int>(i))->GetID(), static_cast<int>(g.tools[i]));
    }
    // A tool of the group: the button shows it; a tool of another group
    // leaves it as it was.
    EXPECT_TRUE(frame->UpdatePaneToolbarSplitButton(7157, 6228));
    EXPECT_EQ(frame->GetPaneToolbarIconId(6228), 7157);
    EXPECT_EQ(Button(6228)->GetCaption(), "黃金分割弧線");
    EXPECT_EQ(Button(6228)->GetPrompt(), "黃金分割弧線");
    EXPECT_FALSE(frame->UpdatePaneToolbarSplitButton(7151, 6228));
    EXPECT_EQ(frame->GetPaneToolbarIconId(6228), 7157);
    EXPECT_EQ(frame->GetPaneToolbarIconId(6230), -1);
}

TEST_F(ToolGroupsTest, TheMenuCommandShowsAndHidesTheBar) {
    ASSERT_NE(Bar(), nullptr);
    const BOOL before = Bar()->IsVisible();
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowDrawingToolBar, 0);
    EXPECT_NE(Bar()->IsVisible(), before);
    frame->SendMessage(WM_COMMAND, CMainFrame::kCmdShowDrawingToolBar, 0);
    EXPECT_EQ(Bar()->IsVisible(), before);
}

} // namespace

namespace {

// Closing the time-section window (a floating bar of the frame) ends the
// time-section tool; any other tool stays chosen.
constexpr int kTimeSectionTool = 20;

TEST_F(ToolGroupsTest, ClosingAFloatingBarEndsTheTimeSectionToolOnly) {
    CToolMgr* tools = frame->GetToolMgr();
    CControlBar* bar = frame->GetHtmlBar();
    ASSERT_NE(tools, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_hWnd, nullptr);
    const struct { int tool; int after; } cases[] = {
        {kTimeSectionTool, 0},
        {CToolMgr::kTrend, CToolMgr::kTrend},
    };
    for (const auto& c : cases) {
        tools->SetCurrentTool(c.tool);
        frame->ShowControlBar(bar, TRUE, FALSE);
        ASSERT_TRUE(bar->IsWindowVisible()) << c.tool;
        // The way a user closes it: the close box of its floating frame.
        CFrameWnd* floating = bar->GetParentFrame();
        ASSERT_NE(floating, nullptr);
        ASSERT_NE(floating, frame);
        floating->SendMessage(WM_CLOSE);
        EXPECT_FALSE(bar->IsWindowVisible()) << c.tool;
        EXPECT_EQ(tools->GetCurrentToolID(), c.after) << c.tool;
        EXPECT_TRUE(::IsWindow(floating->m_hWnd)) << "the floating frame stays for the next showing";
    }
    tools->SetCurrentTool(0);
}

} // namespace
