// The mode tool strip of an area: switched on by command 6138 it sits under
// the tab strip for a pane whose mode has a strip, the pane below it; what
// the strip reports changed goes to the pane; a tab of a mode without a
// strip shows none; the corner button switches it off.
#include "frame_fixture.h"

#include "pages/modes/modetooldlg.h"
#include "dizi/multidoctabctrl.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/kchart/kchartmodetooldlg.h"
#include "pages/modes/modetoolstrips.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickmodetooldlg.h"

#include <cstdlib>
#include <filesystem>

#include <tuple>

using namespace panetest;

namespace {

CRect ChildRect(CWnd* parent, CWnd* child)
{
    CRect r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

// The check and enable state the frame gives command 6138.
std::pair<int, bool> StripCommandState(CPaneFrame* frame)
{
    struct Probe : CCmdUI {
        int check = -1;
        bool enabled = false;
        void Enable(BOOL on) override { enabled = on != FALSE; }
        void SetCheck(int c) override { check = c; }
    } probe;
    probe.m_nID = kCmdFrameModeStrip;
    frame->OnCmdMsg(kCmdFrameModeStrip, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return {probe.check, probe.enabled};
}

} // namespace

TEST_F(PageFrameTest, ModeStripSitsUnderTheTabsAndHandsEditsToThePane)
{
    OpenPage({AreaSpec{{{12, -1}, {0, -1}}}});
    CPaneFrame* area = Frame(0);
    ASSERT_TRUE(area && Pane(0, 0));
    EXPECT_EQ(area->GetModeStrip(), nullptr) << "off until asked for";
    EXPECT_EQ(StripCommandState(area), std::make_pair(0, true));

    area->SendMessage(WM_COMMAND, kCmdFrameModeStrip, 0);
    win32ui::PumpPendingMessages();
    CBaseModeToolDlg* strip = area->GetModeStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_NE(dynamic_cast<CMultiChartModeToolDlg*>(strip), nullptr) << "the strip of the pane's mode";
    EXPECT_TRUE(strip->IsWindowVisible());
    EXPECT_EQ(StripCommandState(area), std::make_pair(1, true));
    CRect client;
    area->GetClientRect(&client);
    const CRect stripRect = ChildRect(area, strip);
    const CRect tabs = ChildRect(area, area->GetDlgItem(kPaneFrameTabStripId));
    EXPECT_EQ(stripRect.top, tabs.bottom + 1) << "right under the tab strip";
    EXPECT_EQ(stripRect.Height(), kPaneFrameModeStripHeight);
    EXPECT_EQ(stripRect.left, tabs.left);
    EXPECT_EQ(stripRect.right, client.right - 2);
    EXPECT_EQ(ChildRect(area, Pane(0, 0)).top, stripRect.bottom + 1) << "the pane below the strip";

    // A change the strip reports reaches the active pane as its settings.
    area->SendMessage(WM_MODETOOL_CHANGED, 0, 0);
    ASSERT_EQ(Pane(0, 0)->applied.size(), 1u);
    EXPECT_EQ(Pane(0, 0)->applied[0], strip->GetModeData());

    // A tab of a mode without a strip shows none and the pane takes the room.
    area->ActivateTab(1, TRUE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(area->GetModeStrip(), nullptr);
    EXPECT_EQ(StripCommandState(area), std::make_pair(1, false));
    EXPECT_EQ(ChildRect(area, area->GetPaneWnd(1)).top, tabs.bottom + 1);
    area->ActivateTab(0, TRUE);
    win32ui::PumpPendingMessages();
    ASSERT_NE(area->GetModeStrip(), nullptr) << "back with the tab of its mode";

    // The corner button puts the strip away.
    win32ui::ClickDlgItem(area->GetModeStrip()->m_hWnd, CBaseModeToolDlg::kCornerButton);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(area->IsModeStripOn());
    EXPECT_EQ(area->GetModeStrip(), nullptr);
    EXPECT_EQ(ChildRect(area, Pane(0, 0)).top, tabs.bottom + 1);

    // The tab strip's menu offers the strip, unchecked, and brings it back.
    CString entry;
    entry.LoadString(62777);
    ASSERT_FALSE(entry.IsEmpty());
    int found = 0;
    bool checked = true;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControlCount(); ++i) {
            CXTPControl* control = popup->GetControl(i);
            if (control->GetCaption() == entry) {
                found = control->GetID();
                checked = control->GetChecked() != FALSE;
            }
        }
        return found;
    });
    POINT at{4, 4};
    area->SendMessage(CMultiDocTabCtrl::kTabContextMenu, reinterpret_cast<WPARAM>(&at), 0);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_GT(found, 0);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(area->IsModeStripOn());
    EXPECT_NE(area->GetModeStrip(), nullptr);
}

// A tick pane and a K-line chart pane side by side, each with its strip; a
// scale the tick strip stores becomes the tick pane's own setting.
TEST_F(PageFrameTest, TickAndKLineStripsEditTheirPanes)
{
    // Two areas whose panes the user turns into a tick pane and a K-line chart.
    OpenPage({AreaSpec{{{12, -1}}}, AreaSpec{{{12, -1}}}});
    ASSERT_TRUE(Frame(0) && Frame(1));
    ASSERT_TRUE(Frame(0)->SelectMode(1, TRUE));
    ASSERT_TRUE(Frame(1)->SelectMode(10, TRUE));
    win32ui::PumpPendingMessages();

    for (int a = 0; a < 2; ++a) {
        Frame(a)->SendMessage(WM_COMMAND, kCmdFrameModeStrip, 0);
        ASSERT_NE(Frame(a)->GetModeStrip(), nullptr) << a;
    }
    EXPECT_NE(dynamic_cast<CTickModeToolDlg*>(Frame(0)->GetModeStrip()), nullptr);
    EXPECT_NE(dynamic_cast<CKChartModeToolDlg*>(Frame(1)->GetModeStrip()), nullptr);

    auto* copy = dynamic_cast<CTickModeData*>(Frame(0)->GetModeStrip()->GetModeData());
    auto* own = dynamic_cast<CTickModeData*>(Frame(0)->GetActivePaneRecord()->GetCurrentModeData());
    ASSERT_TRUE(copy && own);
    EXPECT_NE(copy, own) << "the strip edits a copy";
    const int scale = own->GetYScale() == 3 ? 2 : 3;
    copy->SetYScale(scale);
    EXPECT_NE(own->GetYScale(), scale) << "not before the strip reports it";
    Frame(0)->SendMessage(WM_MODETOOL_CHANGED, 0, 0);
    EXPECT_EQ(own->GetYScale(), scale);

    // A symbol the pane takes by other roads shows in its strip.
    ASSERT_TRUE(own->SetSymbol("2317.TW", TRUE, FALSE));
    Frame(0)->UpdateTabNames(TRUE);
    CString shown;
    ASSERT_TRUE(copy->GetSymbol(shown));
    EXPECT_EQ(shown, "2317.TW");

    win32ui::PumpMessagesUntil([] { return false; }, 200);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->m_hWnd, (std::string(dir) + "/mode-strips.png").c_str()));
    }
}
