// View-window base: the function-key table; page-area clipboard.
#include "pages/view/childviewwnd.h"
#include "pages/records/pageclipboard.h"

#include "pages/records/pagerecord.h"
#include "pages/records/panerecord.h"
#include "common/base/sysparam.h"

#include "qvcommon/qvcommon.h"
#include "win32/clipboard.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstring>

// Checks which command a key gives in the child view, whether that command belongs to the main
// frame, and how PreTranslateMessage acts on it; it also takes a pane area through the clipboard.
// The table tests call static functions and need no window. The last test builds a view inside a
// plain frame, feeds it messages directly and reads the posted commands from the queue. The
// clipboard outlives a test, so the bad-data test empties it before putting in its own bytes.
struct HotKeyCase {
    UINT key;
    UINT command;
    bool toMainFrame;
};
class HotKeys : public ::testing::TestWithParam<HotKeyCase> {};
TEST_P(HotKeys, KeyGivesCommand)
{
    EXPECT_EQ(CChildViewWnd::HotKeyCommandOf(GetParam().key), GetParam().command);
    // Command 0 means the key has no entry, so there is no target to ask about.
    if (GetParam().command != 0) {
        EXPECT_EQ(CChildViewWnd::IsMainFrameHotKeyCommand(GetParam().command) != FALSE, GetParam().toMainFrame);
    }
}
// The keys are Windows virtual-key codes: 0x71 is F2, gives 6201 and goes to the main frame, while
// 0x2D is Insert, gives 6118 and stays with the view. F1, F11, the letter A and the right mouse
// button's code give 0.
INSTANTIATE_TEST_SUITE_P(Table, HotKeys,
                         ::testing::Values(HotKeyCase{0x2D, 6118, false}, HotKeyCase{0x6B, 6205, false},
                                           HotKeyCase{0x6D, 6204, false}, HotKeyCase{0x71, 6201, true},
                                           HotKeyCase{0x74, 6203, true}, HotKeyCase{0x75, 6251, true},
                                           HotKeyCase{0x76, 6481, false}, HotKeyCase{0x77, 6482, false},
                                           HotKeyCase{0x78, 6483, true}, HotKeyCase{0x79, 6206, false},
                                           HotKeyCase{0x7B, 6484, true},
                                           // keys outside the table
                                           HotKeyCase{0x70, 0, false}, HotKeyCase{0x7A, 0, false},
                                           HotKeyCase{0x41, 0, false}, HotKeyCase{0x02, 0, false}));

TEST(HotKeys, MainFrameCommandWithoutMainFrameIsNotTaken)
{
    CChildViewWnd view;  // no window, no main frame
    // F2 is in the table but its target is missing; the letter on the next line has no entry. Both
    // must report that the key was not taken.
    EXPECT_FALSE(view.HotKeyToCommand(0x71, FALSE));
    EXPECT_FALSE(view.HotKeyToCommand(0x41, FALSE));
}

TEST(PageClipboard, AreaCopiedAndPasted)
{
    CPaneAreaRecord area;
    // Two different modes, so the check on the second pane would notice a changed order.
    for (int mode : {4, 10}) {
        auto* pane = new CPaneRecord;
        pane->SetModeNo(mode);
        pane->SetRect(CRect(0, 0, 100, 50));
        area.m_panes.push_back(pane);
    }
    // The active index and the sync flag are set by hand so that the check after pasting shows
    // they travel with the panes.
    area.m_nActive = 1;
    area.m_bMultiSync = TRUE;
    CPageClipboard clip;
    ASSERT_TRUE(clip.CopyArea(&area, nullptr));
    EXPECT_TRUE(clip.IsAvailable());
    CPaneAreaRecord pasted;
    ASSERT_TRUE(clip.PasteArea(&pasted, nullptr));
    ASSERT_EQ(pasted.m_panes.size(), 2u);
    EXPECT_EQ(pasted.m_panes[1]->GetModeNo(), 10);
    EXPECT_EQ(pasted.m_nActive, 1);
    EXPECT_TRUE(pasted.m_bMultiSync);
    EXPECT_TRUE(clip.IsAvailable());  // pasting leaves good data offered
}

TEST(PageClipboard, BadDataIsRemoved)
{
    CPageClipboard clip;
    const char junk[] = "\x05<Page";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // SetClipboardData needs movable memory and takes it over on success, so the test does not
    // free it. The size counts the closing zero: seven bytes in all.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, sizeof junk);
    std::memcpy(::GlobalLock(mem), junk, sizeof junk);
    ::GlobalUnlock(mem);
    ::SetClipboardData(CPageClipboard::GetFormat(), mem);
    ::CloseClipboard();
    // Availability goes by the clipboard format alone. Only pasting reads the content, and a
    // failed paste then withdraws it.
    ASSERT_TRUE(clip.IsAvailable());
    CPaneAreaRecord area;
    EXPECT_FALSE(clip.PasteArea(&area, nullptr));
    EXPECT_EQ(qvGetErrCode(), 20003);
    EXPECT_FALSE(clip.IsAvailable());
    EXPECT_TRUE(area.m_panes.empty());
}

TEST(HotKeys, ViewCommandsRunOnTheViewWithoutAMainFrame)
{
    win32ui::EnsureTestApplication();
    CFrameWnd* host = new CFrameWnd;  // not a main frame
    ASSERT_TRUE(host->Create(nullptr, "host"));
    auto* view = new CChildViewWnd;   // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), host, 1));
    // The setting is global, so the old value is put back at the end. Type 1 turns the hot keys on
    // and type 0 turns them off.
    const int kept = g_pSysParam->GetKeyBoardType();
    g_pSysParam->SetKeyBoardType(1);
    struct Case {
        UINT key;
        BOOL consumed;
        UINT posted;  // command posted to the view, 0 none
    } cases[] = {
        {0x2D, TRUE, 6118},  // Insert: a command of the view itself
        {0x79, TRUE, 6206},  // F10
        {0x71, FALSE, 0},    // F2 belongs to a main frame, and there is none
        {0x41, FALSE, 0},    // a letter
    };
    for (const Case& c : cases) {
        // Handed straight to PreTranslateMessage without passing through the queue, so the queue
        // holds only what the view posts.
        MSG msg{view->GetSafeHwnd(), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        EXPECT_EQ(view->PreTranslateMessage(&msg), c.consumed) << c.key;
        MSG posted{};
        // Removing the command leaves the queue empty for the next key.
        const BOOL any = ::PeekMessage(&posted, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE);
        EXPECT_EQ(any ? static_cast<UINT>(posted.wParam) : 0u, c.posted) << c.key;
    }
    // A right click whose button flags happen to read as F7 is no key.
    MSG click{view->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT | MK_MBUTTON | 0x60, 0, 0, {0, 0}};
    // The flags add up as 0x02 + 0x04 + 0x10 + 0x60 = 0x76, the code of F7. The view must
    // therefore look at the message type before it reads wParam as a key.
    ASSERT_EQ(click.wParam, 0x76u);
    EXPECT_FALSE(view->PreTranslateMessage(&click));
    MSG none{};
    EXPECT_FALSE(::PeekMessage(&none, view->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    g_pSysParam->SetKeyBoardType(0);
    // Insert was taken in the loop above, so only the changed setting can explain the refusal.
    MSG off{view->GetSafeHwnd(), WM_KEYDOWN, 0x2D, 0, 0, {0, 0}};
    EXPECT_FALSE(view->PreTranslateMessage(&off));  // hot keys switched off
    g_pSysParam->SetKeyBoardType(kept);
    // Destroying the host destroys the child window too, and with it the view, which deletes
    // itself.
    host->DestroyWindow();
    win32ui::PumpPendingMessages();
}
