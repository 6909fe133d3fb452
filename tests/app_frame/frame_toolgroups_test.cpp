// The drawing-tool bar of the main frame: three group buttons that show the
// tool last chosen from their pop-up and run it, and the command that shows
// and hides the bar.
#include "frame_fixture.h"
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
