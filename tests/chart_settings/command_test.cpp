// Chart command objects that act on any window: what they post, and what
// they leave alone.
#include "chart/chartcommand.h"

#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CommandTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "target", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override { wnd.DestroyWindow(); }

    // The WM_COMMAND ids waiting for the window, taken off its queue.
    std::vector<WPARAM> Posted()
    {
        std::vector<WPARAM> ids;
        MSG msg;
        while (PeekMessage(&msg, wnd.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
            EXPECT_EQ(msg.lParam, 0);
            ids.push_back(msg.wParam);
        }
        return ids;
    }

    CWnd wnd;
};

} // namespace

TEST_F(CommandTarget, PostAndChangeSymbolPostTheirCommands)
{
    std::unique_ptr<CChartCommand> post = std::make_unique<CPostCommand>(8552);
    post->Execute(&wnd);
    CChangeSymbolCommand().Execute(&wnd);
    EXPECT_EQ(Posted(), (std::vector<WPARAM>{8552, 8995}));
    CPostCommand(1).Execute(nullptr);  // no window: nothing
    CNullChartCommand().Execute(&wnd);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(CommandTarget, ToolCommandsGoOnlyToAMainFrame)
{
    // A window that is no main frame's: nothing is posted, whatever the id.
    for (int id : {7149, 7150, 7163, 7170, 7171}) {
        CFrameChartCommand(id).Execute(&wnd);
        EXPECT_TRUE(Posted().empty()) << id;
    }
}

TEST_F(CommandTarget, InspectorNeedsAPaneWithToolWindow)
{
    // A plain window has no tool manager: nothing is sent or posted.
    CInspectorCommand().Execute(&wnd);
    CInspectorCommand().Execute(nullptr);
    EXPECT_TRUE(Posted().empty());
}
