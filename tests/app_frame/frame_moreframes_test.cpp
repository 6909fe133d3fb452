// One more main frame over this one (6491 with its start page, 6492 left for
// later), the limit of frames, and the log-out of the connection indicator's
// menu (6018), which the frame manager runs as its own.
#include "frame_fixture.h"

#include "app/doc/qvdoc.h"
#include "app/doc/childframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/managers/qvcmgr.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarscontrols.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace frametest {
namespace {

struct ItemProbe : CCmdUI {
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

int StateOf(CMainFrame* f, UINT id) {
    ItemProbe probe;
    probe.m_nID = id;
    probe.m_pOther = f;
    f->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
    return probe.enabled;
}

CRect NormalRect(CWnd* w) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    w->GetWindowPlacement(&wp);
    return CRect(wp.rcNormalPosition);
}

class MoreFrames : public FrameTest {};

TEST_F(MoreFrames, NewFrameTakesThisFramesPlace) {
    struct Case {
        UINT command;
        bool startPage;   // the new frame opens screen 0's start page at once
    };
    for (const Case& c : {Case{6491, true}, Case{6492, false}}) {
        frame->ShowWindow(SW_RESTORE);
        frame->MoveWindow(40, 30, 900, 600);
        const CRect place = NormalRect(frame);
        EXPECT_EQ(StateOf(frame, c.command), 1) << c.command;
        ::SendMessage(hFrame, WM_COMMAND, c.command, 0);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(mgr->GetMainFrameCount(), 2) << c.command;
        CMainFrame* added = mgr->GetMainFrame(1);
        EXPECT_EQ(added->GetScreenIndex(), 2) << c.command;
        EXPECT_TRUE(added->IsWindowVisible()) << c.command;
        EXPECT_EQ(NormalRect(added), place) << c.command;
        CChildFrame* screen0 = added->FindScreenFrame(0);
        auto* doc = screen0 ? dynamic_cast<CqvDoc*>(screen0->GetActiveDocument()) : nullptr;
        ASSERT_TRUE(doc) << c.command;
        // Left for later, screen 0 keeps its empty module page.
        EXPECT_EQ(doc->GetUrlText() != CqvDoc::EmptyModuleAddress(), c.startPage) << doc->GetUrlText().GetString();
        EXPECT_TRUE(asked.empty()) << c.command;
        mgr->SetClosing(TRUE);
        ::SendMessage(added->m_hWnd, WM_CLOSE, 0, 0);
        win32ui::PumpPendingMessages();
        mgr->SetClosing(FALSE);
        ASSERT_EQ(mgr->GetMainFrameCount(), 1) << c.command;
    }
}

// A frame made later reads the menu configuration again: what was emptied
// since (the command names) is there for it.
TEST_F(MoreFrames, NewFrameReadsTheMenuConfigurationAgain) {
    UINT id = 0;
    ASSERT_TRUE(GetMenuConfig()->LookupCommandName("sz_Map_SysColor4", id));
    GetMenuConfig()->Clear();
    ASSERT_FALSE(GetMenuConfig()->LookupCommandName("sz_Map_SysColor4", id));
    ::SendMessage(hFrame, WM_COMMAND, 6492, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(mgr->GetMainFrameCount(), 2);
    ASSERT_TRUE(GetMenuConfig()->LookupCommandName("sz_Map_SysColor4", id));
    EXPECT_EQ(id, 6404u);
}

TEST_F(MoreFrames, NoFrameBeyondTwiceTheScreensAndNoneWhileLoggedOut) {
    ::SendMessage(hFrame, WM_COMMAND, 6491, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(mgr->GetMainFrameCount(), 2);
    ASSERT_TRUE(asked.empty());
    // One screen: two frames are the most; the third is refused with a message.
    ::SendMessage(hFrame, WM_COMMAND, 6492, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(mgr->GetMainFrameCount(), 2);
    ASSERT_EQ(asked.size(), 1u);
    CString expected;
    expected.Format(CStrUtil::LoadResourceString(35006), 2, CStrUtil::LoadResourceString(0xE000).GetString());
    EXPECT_EQ(asked[0].text, expected.GetString());

    QVSSetConnState(0);
    EXPECT_EQ(StateOf(frame, 6491), 0);
    EXPECT_EQ(StateOf(frame, 6492), 0);
}

TEST_F(MoreFrames, ConnectionMenuLogsOut) {
    ASSERT_EQ(SetPrimaryConnState(2), 1);
    EXPECT_EQ(StateOf(frame, 6018), 1);
    // A right click on the connection indicator opens its menu; the log-out
    // item goes to the frame, which has the frame manager log out.
    CMainStatusBar* bar = frame->GetStatusBar();
    ASSERT_TRUE(bar);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1000, 600);
    frame->RecalcLayout();
    CRect rc;
    for (int i = 0; i < bar->GetPaneCount(); ++i)
        if (bar->GetPane(i)->GetID() == CMainStatusBar::kPaneConnection) bar->GetItemRect(i, &rc);
    ASSERT_FALSE(rc.IsRectEmpty());
    std::vector<UINT> items;
    const char* wanted = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string png =
        (std::filesystem::path(wanted ? wanted : home->str()) / "connection-menu-tw.png").string();
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
            items.push_back(static_cast<UINT>(popup->GetControls()->GetAt(i)->GetID()));
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), png.c_str());
        return 6018;
    });
    win32ui::SimulateMouse(bar->GetSafeHwnd(), WM_RBUTTONDOWN, rc.CenterPoint().x, rc.CenterPoint().y, MK_RBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(items, (std::vector<UINT>{1920, 1924, 1925, 6018}));
    EXPECT_TRUE(rendered);
    EXPECT_FALSE(IsPrimaryConnected()) << "logged out";
    EXPECT_EQ(StateOf(frame, 6018), 0);
    // Logged out already: the command changes nothing.
    ::SendMessage(hFrame, WM_COMMAND, 6018, 0);
    EXPECT_FALSE(IsPrimaryConnected());
}

} // namespace
} // namespace frametest
