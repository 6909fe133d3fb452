// The bills-rate control strip: choices flowing into lines, the used area,
// the date line, and Tab stepping through the choices with a command each.
#include "common/controls/ctrlwnd.h"

#include "resources/strings.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class CStripParent : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> commands;
};

TEST(CtrlWnd, ChoicesFlowTabStepsAndTheDateLine)
{
    win32ui::EnsureTestApplication();
    CStripParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "strip", WS_OVERLAPPED, 0, 0, 900, 300, nullptr, nullptr));
    CCtrlWnd strip;
    ASSERT_TRUE(strip.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, 0, 0, 900, 200, parent.GetSafeHwnd(), nullptr));
    strip.Layout();
    const int wide = strip.GetUsedArea().Height();
    EXPECT_GT(wide, 0);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        parent.ShowWindow(SW_SHOWNA);
        strip.SetDate("2026/12/18");
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(strip.GetSafeHwnd(), (std::string(dir) + "/ctrl_strip.png").c_str());
    }
    // A narrow strip wraps the choices and is taller.
    strip.MoveWindow(0, 0, 180, 200, TRUE);
    EXPECT_GT(strip.GetUsedArea().Height(), wide);

    strip.SetDate("");
    EXPECT_STREQ(strip.GetDateText().GetString(), CStrUtil::LoadResourceString(60202).GetString());
    strip.SetDate("2026/12/18");
    EXPECT_STREQ(strip.GetDateText().GetString(), (CStrUtil::LoadResourceString(60202) + "2026/12/18").GetString());

    // Tab five times from the first choice comes back to it, one command each.
    EXPECT_EQ(strip.GetChoice(), 0);
    for (int i = 0; i < 5; ++i) {
        MSG msg{};
        msg.hwnd = strip.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_TAB;
        EXPECT_TRUE(strip.PreTranslateMessage(&msg));
    }
    EXPECT_EQ(strip.GetChoice(), 0);
    EXPECT_EQ(parent.commands, (std::vector<UINT>{3204, 3205, 3206, 3207, 3203}));
    strip.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
