// The frame's tool-bar switches (6211-6216, 6222) and the account windows'
// colour choice (6287, 6288).
#include "frame_fixture.h"

#include "common/paint/colorset.h"
#include "info/msgrecord.h"
#include "kit/xtpcommandbars.h"

namespace frametest {
namespace {

struct StateCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetCheck(int check) override { checked = check; }
};

StateCmdUI AskState(CWnd* wnd, UINT id)
{
    StateCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(wnd, FALSE);
    return ui;
}

TEST_F(FrameTest, ToolBarSwitchesShowAndHideTheirBar)
{
    const struct {
        UINT id;
        int bar;
    } rows[] = {{6211, 0}, {6212, 1}, {6213, 2}, {6214, 0}, {6215, 3}, {6216, 4}, {6222, 6}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        CXTPToolBar* bar = frame->GetToolBar(row.bar);
        StateCmdUI before = AskState(frame, row.id);
        if (!bar) {
            // A custom bar the user has not made: nothing to switch.
            EXPECT_EQ(before.enabled, 0);
            ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
            continue;
        }
        const BOOL shown = bar->IsVisible();
        EXPECT_EQ(before.enabled, 1);
        EXPECT_EQ(before.checked, shown ? 1 : 0);
        ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
        EXPECT_EQ(bar->IsVisible() != FALSE, shown == FALSE);
        EXPECT_EQ(AskState(frame, row.id).checked, shown ? 0 : 1);
        ::SendMessage(hFrame, WM_COMMAND, row.id, 0);
        EXPECT_EQ(bar->IsVisible(), shown);
    }
    EXPECT_EQ(CMainFrame::ToolBarOfToggle(6217), -1);
}

TEST_F(FrameTest, AccountColourChoiceIsCheckedAndKeptOtherScreensKeepTheirPreset)
{
    ASSERT_EQ(frame->GetMatchColorSet(), 0);
    EXPECT_EQ(AskState(frame, 6287).checked, 1);
    EXPECT_EQ(AskState(frame, 6288).checked, 0);
    ::SendMessage(hFrame, WM_COMMAND, 6401 + 1, 0);   // the frame's own preset: 1
    ::SendMessage(hFrame, WM_COMMAND, 6288, 0);
    EXPECT_EQ(frame->GetMatchColorSet(), 1);
    EXPECT_EQ(AskState(frame, 6287).checked, 0);
    EXPECT_EQ(AskState(frame, 6288).checked, 1);
    // Not on the account screen: the frame's preset stays.
    ASSERT_NE(frame->TabKind(frame->GetCurrentScreen()), 2);
    EXPECT_EQ(frame->GetColorSet()->GetColor(20), [] {
        CColorSet expected;
        expected.SelectPreset(1);
        return expected.GetColor(20);
    }());
    ::SendMessage(hFrame, WM_COMMAND, 6287, 0);
    EXPECT_EQ(frame->GetMatchColorSet(), 0);
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

int g_colorNotes = 0;
WNDPROC g_recordProc = nullptr;

LRESULT CALLBACK CountColorNotes(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == 0x604)
        ++g_colorNotes;
    return CallWindowProc(g_recordProc, h, msg, wp, lp);
}

} // namespace

// A colour preset reaches the frame manager's system-message window too.
TEST_F(FrameTest, AColourPresetReachesTheSystemMessageWindow)
{
    mgr->CreateMsgRecordDlg();
    CMsgRecordDlg* record = mgr->GetMsgRecordDlg();
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->ShowDialog(mgr));
    HWND h = record->GetSafeHwnd();
    ASSERT_TRUE(h);
    g_colorNotes = 0;
    g_recordProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountColorNotes)));
    ::SendMessage(hFrame, WM_COMMAND, 6401 + 2, 0);
    EXPECT_EQ(g_colorNotes, 1);
    EXPECT_EQ(frame->GetColorSet()->GetColor(20), [] {
        CColorSet expected;
        expected.SelectPreset(2);
        return expected.GetColor(20);
    }());
    ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_recordProc));
}

} // namespace frametest
