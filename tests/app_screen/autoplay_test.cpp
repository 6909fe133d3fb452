// Page auto-play on a real main frame: command 6017 plays the list chosen in
// the auto-play list dialog; each tick (message 0x60A) counts the current
// page down and opens the next one when its seconds have run out, from the
// first again after the last; a modal state stops it, a missing choice
// makes a tick do nothing.
#include "logged_in_session.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "common/stock/stockmgr.h"
#include "common/menu/autoplaylist.h"
#include "pages/dialogs/autoplaylistdlg.h"
#include "qvcommon/qvcommon.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives auto-play on a real main frame without a browser or any waiting. The fixture builds an
// application, a stock manager and a frame manager with one frame, and replaces the shell launcher
// and the browser opener with functions that record addresses in g_opened. Tests put lists into
// the stock manager's auto-play store, start play, send the ticks by hand and read back what each
// tick opened. Set-up order matters because later objects use earlier ones; tear-down closes the
// windows before it removes the hooks and the application.
class AutoPlayApp : public CSorvikApp {
public:
    AutoPlayApp()
    {
        m_pszAppName = "AutoPlayTest";
        SetRegistryKey("Velmora\\AutoPlayTest");
    }
};

// Global because the two hooks are plain functions that cannot reach the fixture.
std::vector<std::string> g_opened;
bool CapturePlayLaunch(const std::vector<std::string>& argv)
{
    // The address is taken to be the last argument; argv must not be empty, as back() on an empty
    // vector is undefined.
    g_opened.push_back(argv.back());
    return true;
}
void CapturePlayBrowse(const CString& url, const CString&, const CString&) { g_opened.push_back(url.GetString()); }

class FrameAutoPlay : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override
    {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        home_ = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app_ = std::make_unique<AutoPlayApp>();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        const CString data = GetQvcPathMgr().GetUserDataDir();
        std::filesystem::create_directories(win32::NativePath(data.GetString()));
        ASSERT_TRUE(notify_.CreateEx(0, nullptr, "notify", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        stock_ = new CStockMgr;
        g_pStockMgr = stock_;
        ASSERT_TRUE(stock_->CreateNotifyWnd(&notify_));
        stock_->SetUserDataFolder(data.GetString());
        ASSERT_TRUE(stock_->Init());
        store_ = stock_->GetAutoPlayStore();
        ASSERT_TRUE(store_);
        ASSERT_TRUE(GetMenuConfig()->Load());
        // Every message box gets its default answer, so none waits for a user.
        responder_.Install(qvSetMessageResponder, [](const QvMessageBox& box) { return box.defaultAnswer; });
        g_opened.clear();
        win32::SetShellLauncher(&CapturePlayLaunch);
        SetBrowserOpener(&CapturePlayBrowse);

        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        mgrHwnd_ = mgr_->m_hWnd;
        app_->m_pMainWnd = mgr_;
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        frame_ = mgr_->GetMainFrame(0);
        ASSERT_TRUE(frame_);
        hFrame_ = frame_->m_hWnd;
        win32ui::PumpPendingMessages();
        // Drops whatever was opened while the frame started and its pending messages ran.
        g_opened.clear();
    }

    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT in SetUp; the handles are then still null,
        // IsWindow returns false and the closing is skipped.
        if (::IsWindow(hFrame_) && ::IsWindow(mgrHwnd_)) {
            mgr_->SetClosing(TRUE);
            ::SendMessage(hFrame_, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (::IsWindow(mgrHwnd_))
            ::DestroyWindow(mgrHwnd_);
        win32ui::PumpPendingMessages();
        responder_.Restore();
        win32::SetShellLauncher(nullptr);
        SetBrowserOpener(nullptr);
        app_->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        // The frame manager deletes the stock manager when it goes.
        if (g_pStockMgr == stock_) {
            // Reached when no frame manager took the stock manager with it, for example when
            // set-up stopped before mgr_ was made.
            g_pStockMgr = nullptr;
            delete stock_;
        }
        notify_.DestroyWindow();
        app_.reset();
        home_.reset();
    }

    // A list of pages "a", "b", ... with the given seconds, chosen for the frame.
    void ChooseList(const std::vector<int>& seconds)
    {
        auto* list = new CAutoPlayList;
        list->SetName("輪播");
        list->SetID(CAutoPlayList::NewID());
        for (size_t i = 0; i < seconds.size(); ++i) {
            // Index 0 gives "a", index 2 gives "c"; more than 26 entries would run past the
            // letters. The address ends in the same letter, which Play() relies on.
            const std::string page(1, static_cast<char>('a' + i));
            list->AddItem(CAutoPlayItem(page.c_str(), ("ohttp://example.com/" + page).c_str(), seconds[i]));
        }
        store_->Add(list);
        // Add appends, so the new list is at count - 1: a second ChooseList leaves selection 1.
        store_->SetSelection(frame_->GetFrameNumber(), store_->GetCount() - 1);
    }
    // Sent, not posted, so the handler has finished on return. The result is 1 when the tick
    // counted and 0 when play is stopped or no list is chosen.
    LRESULT Tick() { return frame_->SendMessage(CMainFrame::kMsgAutoPlayTick, 0, 0); }
    // The pages opened by each of `ticks` ticks ("" for none).
    std::vector<std::string> Play(int ticks)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ticks; ++i) {
            // Emptied before each tick, so an address found afterwards belongs to this tick alone.
            g_opened.clear();
            Tick();
            out.push_back(g_opened.empty() ? "" : g_opened.back().substr(g_opened.back().size() - 1));
        }
        return out;
    }

    std::unique_ptr<sorvik::test::TempHome> home_;
    std::unique_ptr<AutoPlayApp> app_;
    CWnd notify_;
    CStockMgr* stock_ = nullptr;
    CAutoPlayListStore* store_ = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
    CFrameMgr* mgr_ = nullptr;
    // Handles are kept beside the pointers because an MFC frame deletes its object when its window
    // is destroyed; a handle can still be tested then, the object cannot be read.
    HWND mgrHwnd_ = nullptr;
    CMainFrame* frame_ = nullptr;
    HWND hFrame_ = nullptr;
};

TEST_F(FrameAutoPlay, EachPageStaysItsSecondsAndTheListRepeats)
{
    ChooseList({1, 0, 5});
    frame_->StartAutoPlay();
    EXPECT_EQ(frame_->GetAutoPlayIndex(), 0);
    // The first page opens on the first tick; 1 second is two ticks more,
    // 0 seconds none, 5 seconds ten.
    const std::vector<std::string> expected{"a", "", "", "b", "c", "", "", "", "", "", "", "", "", "", "", "a"};
    // Counting ticks from 1, a opens at 1, b at 4, c at 5 and a again at 16.
    EXPECT_EQ(Play(static_cast<int>(expected.size())), expected);
    // The index names the page to open next, so it is 1 while the first page shows.
    EXPECT_EQ(frame_->GetAutoPlayIndex(), 1);
}

TEST_F(FrameAutoPlay, TheListDialogsOkStartsPlayingTheChosenList)
{
    ChooseList({3});
    ChooseList({2, 2});
    // Clears the choice ChooseList made, so that selection 1 below can come only from the dialog.
    store_->SetSelection(frame_->GetFrameNumber(), -1);
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            auto* d = dynamic_cast<CAutoPlayListDlg*>(e.dialog);
            // A failed ASSERT leaves only this lambda, not the test.
            ASSERT_TRUE(d);
            EXPECT_EQ(d->GetListView().GetItemCount(), 2);
            d->SelectIndex(1);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
    frame_->SendMessage(WM_COMMAND, CMainFrame::kCmdAutoPlay, 0);
    EXPECT_EQ(store_->GetSelection(frame_->GetFrameNumber()), 1);
    EXPECT_EQ(frame_->GetAutoPlayIndex(), 0);
    // Zero seconds left makes the very first tick open a page.
    EXPECT_EQ(frame_->GetAutoPlaySecondsLeft(), 0.0);
    EXPECT_EQ(Play(1), std::vector<std::string>{"a"});
    EXPECT_EQ(frame_->GetAutoPlayIndex(), 1);
}

TEST_F(FrameAutoPlay, AModalStateStopsItAndAMissingChoiceSkipsTheTick)
{
    ChooseList({2, 2});
    frame_->StartAutoPlay();
    EXPECT_EQ(Play(1), std::vector<std::string>{"a"});

    // The store was reloaded: no choice, the tick counts nothing.
    store_->SetSelection(frame_->GetFrameNumber(), 5);
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(frame_->GetAutoPlaySecondsLeft(), 2.0);
    store_->SetSelection(frame_->GetFrameNumber(), 0);
    // A tick takes half a second off: 2.0 becomes 1.5, carrying on from where the skipped tick
    // left it.
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(frame_->GetAutoPlaySecondsLeft(), 1.5);

    frame_->BeginModalState();
    EXPECT_EQ(Tick(), 0);
    frame_->EndModalState();
    // Stopped play has index -1 and -1.0 seconds, and the end of the modal state does not resume
    // it.
    EXPECT_EQ(frame_->GetAutoPlayIndex(), -1);
    EXPECT_EQ(frame_->GetAutoPlaySecondsLeft(), -1.0);
    // These ticks reach the handler without any timer, so the blanks show that it ignores ticks
    // while stopped.
    EXPECT_EQ(Play(3), (std::vector<std::string>{"", "", ""}));
    // Stopping again is harmless.
    frame_->KillAutoPlayTimer();
    EXPECT_EQ(frame_->GetAutoPlayIndex(), -1);
}

} // namespace
