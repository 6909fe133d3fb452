// The frame manager's list of main frames: how many may be open, the screen
// indexes they get, and the message when one too many is asked for.
#include "app/framemgr/framemgr.h"
#include "app/mainframe/qvbarsmgr.h"
#include "common/frame/framemgrservices.h"
#include "common/frame/sessionframeservices.h"
#include "info/installservices.h"
#include "info/pagemapservices.h"
#include "trade/connection/tradeframeservices.h"
#include "trade/quick/basketservices.h"
#include "trade/strategy/strategyservices.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/managers/mgrvd.h"
#include "quote/vdapi.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "info/usersettings.h"
#include "win32/afxext.h"
#include "qvhook/qvhook.h"
#include "qvminiapp/qvminiapp.h"
#include "qvlog/qvlog.h"
#include "common/menu/menuconfig.h"
#include "common/paint/colorset.h"
#include "common/base/sysparam.h"
#include "common/symbol/symbolhistory.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "trade/strategy/strategyhistory.h"
#include "trade/strategy/strategytrack.h"
#include "trade/quick/buckethostdlg.h"
#include "trade/quick/qtbucket.h"
#include "win32/registry.h"
#include "win32/dlg.h"
#include "pages/dialogs/sysparamdlg.h"
#include "pages/view/panewnd.h"
#include "kit/xtptrayicon.h"
#include "win32/wndtest.h"

#include "logged_in_session.h"
#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The application object whose main window the frame manager is.
CWinApp g_app("test_app_framemgr");

// The allowance is otherwise set by Init, which brings up the managers.
class CAllowanceFrameMgr : public CFrameMgr {
public:
    void SetAllowance(int extra) { m_nExtraFrames = extra; }
};

class FrameMgrFrames : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return IDOK;
        });
        // The frames build their menus from the menu configuration.
        ASSERT_TRUE(GetMenuConfig()->Load());
        mgr_ = new CAllowanceFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        // The frames find the frame manager as the thread's main window.
        thread_ = AfxGetApp();
        ASSERT_NE(thread_, nullptr);
        thread_->m_pMainWnd = mgr_;
    }
    void TearDown() override {
        if (HasFailure())
            for (const std::string& text : boxes_) std::fprintf(stderr, "message box: %s\n", text.c_str());
        // Frames first (the last one going closes the manager by a posted
        // WM_CLOSE, which is not pumped here), then the manager.
        while (CMainFrame* frame = mgr_->GetMainFrame(0)) {
            const int before = mgr_->GetMainFrameCount();
            frame->DestroyWindow();
            ASSERT_LT(mgr_->GetMainFrameCount(), before);
        }
        if (thread_) thread_->m_pMainWnd = nullptr;
        if (mgr_->m_hWnd) mgr_->DestroyWindow();
        GetMenuConfig()->Clear();
        responder_.Restore();
    }
    std::vector<int> ScreenIndexes() const {
        std::vector<int> out;
        for (int i = 0; i < mgr_->GetMainFrameCount(); ++i) out.push_back(mgr_->GetMainFrame(i)->GetScreenIndex());
        return out;
    }

    sorvik::test::TempHome home_;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
    std::vector<std::string> boxes_;
    CAllowanceFrameMgr* mgr_ = nullptr;
    CWinThread* thread_ = nullptr;
};

TEST_F(FrameMgrFrames, OneScreenAllowsTwoFramesAndRefusesTheThird) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    // Start-up opens one frame per screen (the allowance is 0).
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    EXPECT_EQ(mgr_->GetMainFrameCount(), 1);
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    EXPECT_EQ(ScreenIndexes(), (std::vector<int>{1, 2}));
    for (const std::string& text : boxes_) ADD_FAILURE() << text;
    boxes_.clear();

    qvResetErrCode();
    EXPECT_FALSE(mgr_->CreateMainFrames(1, 0));
    EXPECT_EQ(mgr_->GetMainFrameCount(), 2);
    EXPECT_EQ(qvGetErrCode(), 35002);
    ASSERT_EQ(boxes_.size(), 1u);
    // String 35006 with the number 2 and the application title.
    EXPECT_NE(boxes_[0].find('2'), std::string::npos) << boxes_[0];
    EXPECT_NE(boxes_[0].find(CStrUtil::LoadResourceString(0xE000).GetString()), std::string::npos) << boxes_[0];
}

// A changed colour list is read again by every frame's scheme: the field
// rules (1) or the symbol category colours (2), the other list left alone.
TEST_F(FrameMgrFrames, EveryFrameReadsTheChangedColourListAgain) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    ASSERT_EQ(mgr_->GetMainFrameCount(), 2);
    const CString fields = g_pSysParam->GetFieldColor(), symbols = g_pSysParam->GetSymbolColor();
    g_pSysParam->SetFieldColor("1,2,3,4,5,6");
    g_pSysParam->SetSymbolColor("7,8,9");
    mgr_->ReloadColorLists(1);
    for (int i = 0; i < 2; ++i) {
        CColorSet* scheme = mgr_->GetMainFrame(i)->GetColorSet();
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->GetFieldRuleTable()->GetSize(), 6) << i;
        EXPECT_NE(scheme->GetSymbolColorTable()->GetSize(), 3) << i;
    }
    mgr_->ReloadColorLists(2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(mgr_->GetMainFrame(i)->GetColorSet()->GetSymbolColorTable()->GetSize(), 3) << i;
    g_pSysParam->SetFieldColor(fields);
    g_pSysParam->SetSymbolColor(symbols);
    mgr_->ReloadColorLists(1);
    mgr_->ReloadColorLists(2);
}

TEST_F(FrameMgrFrames, ClosedFrameFreesItsIndexAndLookupsStayInRange) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    EXPECT_EQ(mgr_->GetMainFrame(-1), nullptr);
    EXPECT_EQ(mgr_->GetMainFrame(mgr_->GetMainFrameCount()), nullptr);
    // Closing the first frame frees index 1 for the next one.
    mgr_->GetMainFrame(0)->DestroyWindow();
    ASSERT_EQ(mgr_->GetMainFrameCount(), 1);
    EXPECT_EQ(mgr_->NextScreenIndex(), 1);
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    EXPECT_EQ(ScreenIndexes(), (std::vector<int>{2, 1}));
}

// The parts below the application find the frame manager's services while
// it is the thread's main window, and none without it.
TEST_F(FrameMgrFrames, ServicesAreFoundWhileTheFrameManagerIsTheMainWindow) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    IFrameMgrServices* services = GetFrameMgrServices();
    ASSERT_EQ(services, static_cast<IFrameMgrServices*>(mgr_));
    EXPECT_EQ(GetFrameMgrWindow(), mgr_);
    EXPECT_EQ(services->GetFrameMgrObject(), mgr_);
    EXPECT_EQ(services->GetMainFrameWnd(0), mgr_->GetMainFrame(0));
    EXPECT_EQ(services->GetMainFrameWnd(services->GetMainFrameCount()), nullptr);
    EXPECT_EQ(services->GetCompanion(), nullptr) << "the bridge comes with Init";
    EXPECT_EQ(GetSessionFrameServices(), static_cast<ISessionFrameServices*>(mgr_));
    EXPECT_EQ(GetPageMapServices(), static_cast<IPageMapServices*>(mgr_));
    EXPECT_EQ(GetInstallServices(), static_cast<IInstallServices*>(mgr_));
    EXPECT_EQ(GetTradeFrameServices(), static_cast<ITradeFrameServices*>(mgr_));
    EXPECT_EQ(GetBasketServices(), static_cast<IBasketServices*>(mgr_));
    EXPECT_EQ(GetStrategyServices(), static_cast<IStrategyServices*>(mgr_));
    thread_->m_pMainWnd = nullptr;
    EXPECT_EQ(GetFrameMgrServices(), nullptr);
    EXPECT_EQ(GetFrameMgrWindow(), nullptr);
    EXPECT_EQ(GetSessionFrameServices(), nullptr);
    EXPECT_EQ(GetTradeFrameServices(), nullptr);
    thread_->m_pMainWnd = mgr_;
}

TEST_F(FrameMgrFrames, StartFrameCountCutsTheStart) {
    // One screen plus an allowance of one: two frames at start unless the
    // start count says fewer.
    mgr_->SetAllowance(1);
    mgr_->SetStartFrameCount(1);
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    EXPECT_EQ(mgr_->GetMainFrameCount(), 1);
    mgr_->SetStartFrameCount(0);
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    EXPECT_EQ(ScreenIndexes(), (std::vector<int>{1, 2}));
}

} // namespace

TEST_F(FrameMgrFrames, ClosingKeepsTheRecentSymbolsInTheProfile) {
    CSymbolHistory& history = GetSymbolHistory();
    history.Clear();
    ASSERT_TRUE(history.Add("2330.TW"));
    ASSERT_TRUE(history.Add("2317.TW"));
    ASSERT_TRUE(history.Add("2330.tw"));  // moves the first one up
    mgr_->DestroyWindow();  // deletes itself; TearDown gets a fresh one
    mgr_ = new CAllowanceFrameMgr;
    ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    thread_->m_pMainWnd = mgr_;
    EXPECT_FALSE(history.GetList());  // closed: nothing left to write at exit
    CWinApp* app = AfxGetApp();
    EXPECT_STREQ(app->GetProfileString("SorvikSymbolEntry", "SorvikSymbol #1", "").GetString(), "2330.tw");
    EXPECT_STREQ(app->GetProfileString("SorvikSymbolEntry", "SorvikSymbol #2", "").GetString(), "2317.TW");
    EXPECT_STREQ(app->GetProfileString("SorvikSymbolEntry", "SorvikSymbol #3", "").GetString(), "");
    // Read back as the next start reads it (no symbol table yet: kept).
    history.Clear();
    ASSERT_TRUE(history.Load());
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_STREQ(history.GetAt(0).GetString(), "2330.tw");
    history.Clear();
}

namespace {

TEST_F(FrameMgrFrames, StrategyStoreIsReadAfterLoginAndSavedAtClose) {
    const std::filesystem::path data = home_.path() / "Data";
    std::filesystem::create_directories(data);
    CStrategyHistory* store = mgr_->GetStrategyHistory();
    ASSERT_NE(store, nullptr);
    mgr_->ReloadUserStores(CString(data.string().c_str()));  // no file yet: empty
    EXPECT_EQ(store->GetCount(), 0);
    auto record = std::make_unique<CStrategyRecord>(20261218, 0, 0);
    record->AddUnit("TXO20000L6", -1, 88);
    const CString key = store->Add(std::move(record));
    mgr_->DestroyWindow();  // deletes itself; TearDown gets a fresh one
    mgr_ = new CAllowanceFrameMgr;
    ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    thread_->m_pMainWnd = mgr_;

    mgr_->ReloadUserStores(CString(data.string().c_str()));
    const CStrategyRecord* read = mgr_->GetStrategyHistory()->FindByKey(key);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetUnitCount(), 1);
    EXPECT_EQ(read->GetUnit(0)->m_volume, -1);
}

// A later login reads the file again; the strategies entered since the last
// read are kept, in the store and in the file.
TEST_F(FrameMgrFrames, StrategyStoreKeepsWhatWasEnteredWhenALaterLoginReadsItAgain) {
    const std::filesystem::path data = home_.path() / "Data";
    std::filesystem::create_directories(data);
    const CString folder(data.string().c_str());
    CStrategyHistory* store = mgr_->GetStrategyHistory();
    ASSERT_NE(store, nullptr);
    mgr_->ReloadUserStores(folder);
    ASSERT_EQ(store->GetCount(), 0);
    auto record = std::make_unique<CStrategyRecord>(20270104, 1500, 800);
    record->AddUnit("TXO20000A7", 2, 61.5);
    const CString key = store->Add(std::move(record));
    ASSERT_FALSE(key.IsEmpty());

    mgr_->ReloadUserStores(folder);
    const CStrategyRecord* read = store->FindByKey(key);
    ASSERT_NE(read, nullptr) << "dropped by the second read";
    ASSERT_EQ(read->GetUnitCount(), 1);
    EXPECT_EQ(read->GetUnit(0)->m_volume, 2);
    CStrategyHistory file;
    ASSERT_TRUE(file.Load(folder));
    EXPECT_NE(file.FindByKey(key), nullptr);
}

// The strategy tracking views join the frame manager's list when made and
// leave it when they go; a change of the history reloads every listed one.
class CountingTrackView : public CViewStrategyTrack {
public:
    explicit CountingTrackView(int* pCount) : m_pCount(pCount) {}
    BOOL Reload() override {
        ++*m_pCount;
        return TRUE;
    }

private:
    int* m_pCount;
};

TEST_F(FrameMgrFrames, TrackingViewsReloadWhileTheyAreListed) {
    int first = 0, second = 0;
    auto one = std::make_unique<CountingTrackView>(&first);
    {
        CountingTrackView two(&second);
        mgr_->NotifyStrategyTrackViews();
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
    mgr_->NotifyStrategyTrackViews();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1) << "the view left the list";
    one.reset();
    mgr_->NotifyStrategyTrackViews();
}

// The basket dialog: made on the first request, shown and hidden by turns
// (message 0x5C7 as well), shown by force, restored when minimised; the
// basket store is read at a trading service's login and saved at close.
TEST_F(FrameMgrFrames, BasketDialogTogglesAndTheStoreIsReadAndSaved) {
    std::string folder = GetQvcPathMgr().GetUserDataDir().GetString();
    ASSERT_FALSE(folder.empty());
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    const std::filesystem::path data = folder;
    std::filesystem::create_directories(data);
    CBucketOrderMgr* store = mgr_->GetBucketOrderMgr();
    ASSERT_NE(store, nullptr);
    // Read at a trading service's login (there is no file yet).
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");
    EXPECT_FALSE(store->GetFilePath().IsEmpty());
    EXPECT_FALSE(mgr_->ToggleBasketWindow(nullptr, FALSE)) << "no frame to show it for";
    CBucketHostDlg* dlg = mgr_->GetBasketDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsWindowVisible());
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    EXPECT_TRUE(mgr_->ToggleBasketWindow(frame, FALSE));
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(mgr_->ToggleBasketWindow(frame, TRUE));
    EXPECT_TRUE(dlg->IsWindowVisible()) << "forced: stays shown";
    EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_TOGGLE_BASKET, 0, reinterpret_cast<LPARAM>(frame->GetSafeHwnd())), 1);
    EXPECT_FALSE(dlg->IsWindowVisible());
    dlg->ShowWindow(SW_SHOWMINIMIZED);
    EXPECT_TRUE(mgr_->ToggleBasketWindow(frame, FALSE));
    EXPECT_FALSE(dlg->IsIconic());
    EXPECT_EQ(mgr_->GetBasketDialog(), dlg) << "made once";

    ASSERT_NE(store->AddTab(nullptr, "X", 0, 0, "收盤前"), nullptr);
    mgr_->DestroyWindow();  // deletes itself; TearDown gets a fresh one
    mgr_ = new CAllowanceFrameMgr;
    ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
    thread_->m_pMainWnd = mgr_;
    EXPECT_TRUE(std::filesystem::exists(data / "OrderBucket.xml")) << data;
    mgr_->ReloadUserStores(CString(data.string().c_str()));
    EXPECT_FALSE(mgr_->GetBucketOrderMgr()->IsTabNameUsed("收盤前", 0, "X")) << "read at a trade login only";
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");
    EXPECT_TRUE(mgr_->GetBucketOrderMgr()->IsTabNameUsed("收盤前", 0, "X"));
}

// The session's login names no trading service; the service's login that
// follows reads the basket again (only then are its accounts there to
// complete the orders), keeping what was changed in between. The same login
// reported again, by another frame, reads nothing.
int g_basketReloads = 0;

LRESULT CALLBACK BasketReloadProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_BUCKET_SYNC) {
        if (reinterpret_cast<const BucketSyncData*>(wp)->code == BUCKET_TABS_RELOADED)
            ++g_basketReloads;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

TEST_F(FrameMgrFrames, ATradingServicesLoginAfterTheSessionsReadsTheBasketAgain) {
    std::string folder = GetQvcPathMgr().GetUserDataDir().GetString();
    ASSERT_FALSE(folder.empty());
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    std::filesystem::create_directories(folder);
    WNDCLASS wc {};
    wc.lpfnWndProc = BasketReloadProc;
    wc.lpszClassName = "BasketReloadCount";
    RegisterClass(&wc);
    HWND wnd = CreateWindowEx(0, "BasketReloadCount", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    CBucketOrderMgr* store = mgr_->GetBucketOrderMgr();
    ASSERT_NE(store, nullptr);
    store->RegisterWnd(wnd);
    g_basketReloads = 0;
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "");  // the session's login
    EXPECT_EQ(g_basketReloads, 1);
    ASSERT_NE(store->AddTab(nullptr, "X", 0, 0, "盤中"), nullptr);
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");  // the trading service's
    EXPECT_EQ(g_basketReloads, 2);
    EXPECT_TRUE(store->IsTabNameUsed("盤中", 0, "X")) << "saved before it was read again";
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "");
    EXPECT_EQ(g_basketReloads, 2) << "the same login, from another frame";
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_OUT, "tshld");
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");
    EXPECT_EQ(g_basketReloads, 3);
    EXPECT_TRUE(store->IsTabNameUsed("盤中", 0, "X")) << "saved at the logout";
    store->UnregisterWnd(wnd);
    DestroyWindow(wnd);
}

// A trading service's login with no companion bridge: there is nothing to
// download, and the log says so.
TEST_F(FrameMgrFrames, ATradeLoginWithoutTheCompanionBridgeLogsNoDownload) {
    const std::filesystem::path folder = home_.path() / "log";
    ASSERT_TRUE(QVLogInit(folder.string().c_str(), 0, QVLOG_INFO | QVLOG_ERROR | QVLOG_WARN, FALSE, FALSE, 0));
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "tshld");
    QVLogFini();
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        text += ss.str();
    }
    EXPECT_NE(text.find("TarvelUS SilentDownload No Need!"), std::string::npos) << text;
}

// The server time the quote service posts shows in every main frame's status
// bar clock.
TEST_F(FrameMgrFrames, ServerTimeShowsInEveryStatusBarClock) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    mgr_->SendMessage(WM_FRAMEMGR_SERVERTIME, 20240605, 93015);
    for (int i = 0; i < mgr_->GetMainFrameCount(); ++i) {
        CMainStatusBar* bar = mgr_->GetMainFrame(i)->GetStatusBar();
        ASSERT_NE(bar, nullptr) << i;
        const int pane = bar->CommandToIndex(CMainStatusBar::kPaneClock);
        ASSERT_GE(pane, 0) << i;
        EXPECT_STREQ(bar->GetPaneText(pane).GetString(), " 09:30:15 ") << i;
    }
    // Starting the clock events starts the server clock and shows its time
    // at once, before the first event comes; without a server time from the
    // quote service it is the local time, so the clock is never blank.
    CMainStatusBar* bar = mgr_->GetMainFrame(0)->GetStatusBar();
    const int pane = bar->CommandToIndex(CMainStatusBar::kPaneClock);
    bar->SetPaneText(pane, "");
    EXPECT_EQ(mgr_->GetServerTime(FALSE), 0) << "no clock before the events start";
    ASSERT_EQ(VDGetServerDate(), 0) << "this fixture runs without a quote service";
    const CString before = CTime::GetCurrentTime().Format(" %H:%M:%S ");
    mgr_->StartClockEvents();
    const CString after = CTime::GetCurrentTime().Format(" %H:%M:%S ");
    ASSERT_NE(mgr_->GetServerClock(), nullptr);
    const CString shown = bar->GetPaneText(pane);
    // (the texts are zero-padded, so within one day they order as times do;
    // the start may take longer than a second on a loaded machine)
    const std::string b = before.GetString(), a = after.GetString(), t = shown.GetString();
    EXPECT_TRUE((b <= t && t <= a) || a < b) << t << " not within " << b << " - " << a;
    EXPECT_EQ(mgr_->GetServerClock()->GetServerNow(), 0) << "no server time: the local time stands in";
    EXPECT_NE(mgr_->GetServerTime(FALSE), 0);
    // A server-time message still shows the time it carries.
    mgr_->SendMessage(WM_FRAMEMGR_SERVERTIME, 20240605, 101500);
    EXPECT_STREQ(bar->GetPaneText(pane).GetString(), " 10:15:00 ");
    mgr_->StopClockEvents();
    EXPECT_EQ(mgr_->GetServerClock(), nullptr);
    EXPECT_EQ(mgr_->GetServerTime(TRUE), 0);
}

// The two hot keys (F1 mini mode, F2 hide) switch the program's windows
// while the quote connection is up.
TEST_F(FrameMgrFrames, HotKeysSwitchMiniModeAndTheHiddenState) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    frame->ShowWindow(SW_SHOW);
    GetMgrVD()->SetConnState(3);
    const WPARAM mini = static_cast<WPARAM>(mgr_->GetHotkeyValue(0));
    const WPARAM hide = static_cast<WPARAM>(mgr_->GetHotkeyValue(1));
    ASSERT_EQ(mini, 112u);
    ASSERT_EQ(hide, 113u);
    struct Step {
        WPARAM key;
        int state, prev;
        bool frameShown, miniShown;
    } steps[] = {
        {hide, 2, 0, false, false},   // from normal: everything hidden
        {mini, 2, 0, false, false},   // the mini-mode key does nothing while hidden
        {hide, 0, 2, true, false},    // back to normal
        {mini, 1, 0, false, true},    // mini mode: the mini window stands in
        {hide, 2, 1, false, false},   // hides the mini window too
        {hide, 1, 2, false, true},    // and brings mini mode back
        {mini, 0, 1, true, false},
        {999, 0, 1, true, false},     // any other key is not ours
    };
    for (const Step& s : steps) {
        mgr_->SendMessage(WM_QV_HOTKEY, s.key, 0);
        EXPECT_EQ(mgr_->GetMiniMode(), s.state) << s.key;
        EXPECT_EQ(mgr_->GetPrevMiniMode(), s.prev) << s.key;
        EXPECT_EQ(frame->IsWindowVisible() != FALSE, s.frameShown) << s.key << " " << s.state;
        IMiniTarvel* wnd = mgr_->GetMiniWindow();
        EXPECT_EQ(wnd && wnd->IsShown(), s.miniShown) << s.key << " " << s.state;
    }
    GetMgrVD()->SetConnState(5);
}

// The system parameter sheet shows the frame manager's two mini-mode keys
// and hands the keys chosen on its first page to it: they work at once, and
// the user's hot-key file keeps them.
TEST_F(FrameMgrFrames, SystemParameterSheetGivesTheFrameManagerItsNewHotKeys) {
    ASSERT_EQ(mgr_->GetHotkeyValue(0), 112);
    ASSERT_EQ(mgr_->GetHotkeyValue(1), 113);
    int shown0 = -1, shown1 = -1;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* sheet = dynamic_cast<CSysparamDlg*>(e.dialog);
        if (!sheet) return;
        HWND page = sheet->GetActivePage()->GetSafeHwnd();
        shown0 = static_cast<int>(::SendDlgItemMessage(page, 1278, CB_GETCURSEL, 0, 0));
        shown1 = static_cast<int>(::SendDlgItemMessage(page, 1279, CB_GETCURSEL, 0, 0));
        ::SendDlgItemMessage(page, 1278, CB_SETCURSEL, 3, 0);   // F4
        ::SendDlgItemMessage(page, 1279, CB_SETCURSEL, 5, 0);   // F6
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CSysparamDlg sheet("");
    const INT_PTR result = sheet.DoModal();
    win32ui::SetDialogResponder({});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown0, 0) << "F1";
    EXPECT_EQ(shown1, 1) << "F2";
    EXPECT_EQ(mgr_->GetHotkeyValue(0), 115);
    EXPECT_EQ(mgr_->GetHotkeyValue(1), 117);
    int key0 = 0, key1 = 0;
    ASSERT_TRUE(GetHotkey(key0, 0, mgr_->GetHotkeyFile(), FALSE));
    ASSERT_TRUE(GetHotkey(key1, 1, mgr_->GetHotkeyFile(), FALSE));
    EXPECT_EQ(key0, 115);
    EXPECT_EQ(key1, 117);
}

// In the simplified interface a pane's menu loses the page-editing commands
// 6113, 6114, 6116 and 6124; one that stood alone between two separators
// takes the separator after it along.
TEST_F(FrameMgrFrames, SimplifiedInterfaceTakesThePageEditingCommandsOutOfPaneMenus) {
    const std::vector<UINT> full = {6101, 0, 6113, 0, 6114, 6115, 0, 6116, 6124, 0, 6200};
    const int before = mgr_->IsSimpleMode();
    auto trimmed = [&](int simple) {
        mgr_->SetSimpleMode(simple);
        CMenu menu;
        menu.CreatePopupMenu();
        for (UINT id : full) menu.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? "item" : nullptr);
        CPaneWnd pane;
        pane.TrimMenuForSimpleMode(&menu);
        std::vector<UINT> ids;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
        menu.DestroyMenu();
        return ids;
    };
    EXPECT_EQ(trimmed(0), full);
    EXPECT_EQ(trimmed(1), (std::vector<UINT>{6101, 0, 6115, 0, 6200}));
    mgr_->SetSimpleMode(before);
}

// A new-window request (another start of the program) opens a frame and
// brings the program out of the mini mode; a refused one leaves the mode.
TEST_F(FrameMgrFrames, NewWindowRequestLeavesTheMiniMode) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    mgr_->GetMainFrame(0)->ShowWindow(SW_SHOW);
    GetMgrVD()->SetConnState(3);
    mgr_->SendMessage(WM_QV_HOTKEY, static_cast<WPARAM>(mgr_->GetHotkeyValue(0)), 0);
    ASSERT_EQ(mgr_->GetMiniMode(), 1);
    EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_NEWMAINFRAME, 0, 0), 1);
    EXPECT_EQ(mgr_->GetMainFrameCount(), 2);
    EXPECT_EQ(mgr_->GetMiniMode(), 0);
    EXPECT_TRUE(mgr_->GetMainFrame(1)->IsWindowVisible());
    // One screen allows two frames: the third is refused, the mode stays.
    mgr_->SendMessage(WM_QV_HOTKEY, static_cast<WPARAM>(mgr_->GetHotkeyValue(0)), 0);
    ASSERT_EQ(mgr_->GetMiniMode(), 1);
    EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_NEWMAINFRAME, 0, 0), 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 1);
    mgr_->SendMessage(WM_QV_HOTKEY, static_cast<WPARAM>(mgr_->GetHotkeyValue(0)), 0);
    GetMgrVD()->SetConnState(5);
}

// Without quotes the keys and commands change the stored state alone.
TEST_F(FrameMgrFrames, WithoutQuotesOnlyTheStateChanges) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    frame->ShowWindow(SW_SHOW);
    GetMgrVD()->SetConnState(5);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 1);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(mgr_->GetMiniWindow(), nullptr);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 0);
}

// In mini mode a click on the tray icon brings the mini window back (in
// place of the menu).
TEST_F(FrameMgrFrames, TrayClickInMiniModeBringsTheMiniWindowBack) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    GetMgrVD()->SetConnState(3);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    IMiniTarvel* wnd = mgr_->GetMiniWindow();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(wnd->IsShown());
    ::ShowWindow(wnd->GetHwnd(), SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(wnd->GetHwnd()));
    EXPECT_EQ(mgr_->SendMessage(XTWM_TRAYICON_NOTIFY, 0, WM_LBUTTONUP), 1);
    EXPECT_FALSE(::IsIconic(wnd->GetHwnd()));
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    GetMgrVD()->SetConnState(5);
}

// Closing the frame the mini window stands in for moves it to the next one.
TEST_F(FrameMgrFrames, MiniWindowMovesToTheNextFrame) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    GetMgrVD()->SetConnState(3);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    IMiniTarvel* wnd = mgr_->GetMiniWindow();
    ASSERT_NE(wnd, nullptr);
    CMainFrame* first = mgr_->GetMainFrame(0);
    CMainFrame* second = mgr_->GetMainFrame(1);
    EXPECT_EQ(wnd->GetMainWnd(), first->m_hWnd);
    first->DestroyWindow();
    EXPECT_EQ(wnd->GetMainWnd(), second->m_hWnd);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    GetMgrVD()->SetConnState(5);
}

// The tool bars' right-click menu is the program's: the bars to show and the
// customisation, fewer in the simplified interface.
TEST_F(FrameMgrFrames, ToolBarsRightClickMenuIsTheProgramsOwn) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1000, 600);
    const int before = mgr_->IsSimpleMode();
    struct Case {
        int simple;
        std::vector<int> ids;
    } cases[] = {
        {0, {6225, 6226, 6217, 6253, 6256, 6255, 6230, 6211, 6222, 6215, 6216, 6220}},
        {1, {6225, 6226, 6217, 6253}},
    };
    const char* folder = std::getenv("SORVIK_FRAME_PICTURES");
    for (const Case& c : cases) {
        mgr_->SetSimpleMode(c.simple);
        win32ui::PumpPendingMessages();
        auto* bars = dynamic_cast<CQVBarsMgr*>(frame->GetCommandBars());
        ASSERT_NE(bars, nullptr);
        ASSERT_GT(bars->GetCount(), 0);
        std::vector<int> shown;
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            for (int i = 0; i < popup->GetControlCount(); ++i) shown.push_back(popup->GetControl(i)->GetID());
            if (c.simple == 0) {
                popup->UpdateWindow();
                const std::string picture =
                    (std::filesystem::path(folder ? folder : home_.str()) / "toolbars-context-menu.png").string();
                EXPECT_TRUE(win32ui::RenderWindowToPng(popup->GetSafeHwnd(), picture.c_str()));
            }
            return 0;
        });
        bars->ContextMenu(bars->GetAt(0), CPoint(100, 100));
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_EQ(shown, c.ids) << c.simple;
    }
    mgr_->SetSimpleMode(before);
    // The fill-report bar's entries (show, settings) only with the
    // account-query feature (which the session here does not have).
    for (int simple : {0, 1})
        for (BOOL feature : {TRUE, FALSE}) {
            CMenu menu;
            ASSERT_TRUE(CQVBarsMgr::LoadToolBarMenu(menu, simple, feature));
            EXPECT_EQ(menu.GetSubMenu(0)->GetMenuState(6262, MF_BYCOMMAND) != static_cast<UINT>(-1), feature == TRUE)
                << simple << " " << feature;
            EXPECT_EQ(menu.GetSubMenu(0)->GetMenuState(6263, MF_BYCOMMAND) != static_cast<UINT>(-1), feature == TRUE)
                << simple << " " << feature;
            menu.DestroyMenu();
        }
    EXPECT_TRUE(CQVBarsMgr::OffersToolBarMenu(frame));
    // The screen whose status-bar tab kind is 3 shows no menu.
    ASSERT_EQ(frame->TabKind(4), 3);
    ASSERT_TRUE(frame->HasScreenFrame(4) || frame->CreateScreen(4));
    ASSERT_TRUE(frame->ActivateScreen(4, FALSE, FALSE));
    ASSERT_EQ(frame->GetActiveScreen(), 4);
    EXPECT_FALSE(CQVBarsMgr::OffersToolBarMenu(frame));
    EXPECT_TRUE(CQVBarsMgr::OffersToolBarMenu(nullptr));
}

// The tool bars' menu shows and hides the fill-report bar for a user with
// the fill-report right only; the choice is checked in the menu.
TEST_F(FrameMgrFrames, FillReportBarFromTheToolBarsMenu) {
    // The tool bars' commands run only for a logged-in user.
    sorvik::test::LoggedInSession session;
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    CControlBar* bar = frame->GetFillReportBar();
    ASSERT_NE(bar, nullptr);
    const BOOL shown = frame->IsFillBarShown();
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const CString rights = settings->AppID();
    settings->AppID("1,2");
    frame->SendMessage(WM_COMMAND, 6262, 0);
    EXPECT_EQ(frame->IsFillBarShown(), shown) << "no fill-report right";
    settings->AppID("1,14");
    frame->SendMessage(WM_COMMAND, 6262, 0);
    EXPECT_NE(frame->IsFillBarShown(), shown);
    EXPECT_EQ((bar->GetStyle() & WS_VISIBLE) != 0, frame->IsFillBarShown() != 0);
    frame->SendMessage(WM_COMMAND, 6262, 0);
    EXPECT_EQ(frame->IsFillBarShown(), shown);
    settings->AppID(rights.IsEmpty() ? CString(" ") : rights);   // an empty text never clears it
}

// A change of the system fonts lays the fill-report bar out again; it shows
// only while the user holds the bar's right, whatever its switch says.
TEST_F(FrameMgrFrames, FontChangeShowsTheFillReportBarOnlyWithItsRight) {
    sorvik::test::LoggedInSession session;
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    CControlBar* bar = frame->GetFillReportBar();
    ASSERT_NE(bar, nullptr);
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    const CString rights = settings->AppID();
    settings->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, 6262, 0);
    ASSERT_TRUE(frame->IsFillBarShown());
    frame->SaveSettings();   // the font change reads the frame's settings again
    frame->ApplySystemFonts();
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    settings->AppID("1,2");
    frame->ApplySystemFonts();
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE) << "no fill-report right";
    EXPECT_TRUE(frame->IsFillBarShown()) << "the switch stays as the user left it";
    settings->AppID("1,14");
    frame->ApplySystemFonts();
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    frame->SendMessage(WM_COMMAND, 6262, 0);
    frame->SaveSettings();
    settings->AppID(rights.IsEmpty() ? CString(" ") : rights);   // an empty text never clears it
}

// A key changed in the mini window is kept in the hot-key file; the menus
// learn it only back in the normal state.
TEST(HotkeyText, KeysAndModifiers) {
    struct Case {
        int key;
        const char* text;
    } cases[] = {{112, "F1"}, {0x200 | 113, "Ctrl+F2"}, {0x500 | 'M', "Shift+Alt+M"}, {0, ""}};
    for (const Case& c : cases) EXPECT_STREQ(CFrameMgr::HotkeyText(c.key).GetString(), c.text) << c.key;
}

// Where the floating symbol window opens: at the anchor when it fits; moved
// off the monitor's cut edges with a 16-pixel gap; beside a mini window it
// would cover.
TEST(FloatingSymbolPlace, StaysOnTheMonitorAndBesideTheMiniWindow) {
    using R = mFloatingSymbolRequest;
    const CSize size(200, 150);
    const CRect screen(0, 0, 1920, 1080), none;
    struct Case {
        const char* what;
        CPoint anchor;
        CRect monitor, mini;
        int placement;
        CRect expected;
    } cases[] = {
        {"fits", {100, 100}, screen, none, R::kAuto, {100, 100, 300, 250}},
        {"bottom-right corner", {1900, 1060}, screen, none, R::kAuto, {1684, 894, 1884, 1044}},
        {"top cut", {50, 20}, {0, 100, 1920, 1080}, none, R::kAuto, {50, 100, 250, 250}},
        {"no room above", {10, 50}, {0, 0, 800, 100}, none, R::kAuto, {10, 16, 210, 166}},
        {"right of the mini window", {300, 100}, screen, {250, 50, 450, 400}, R::kRightOfMini, {450, 100, 650, 250}},
        {"left of the mini window", {300, 100}, screen, {250, 50, 450, 400}, R::kLeftOfMini, {50, 100, 250, 250}},
        {"automatic, room on the left", {300, 100}, screen, {250, 50, 450, 400}, R::kAuto, {50, 100, 250, 250}},
        {"automatic, no room on the left", {200, 100}, screen, {150, 50, 350, 400}, R::kAuto, {350, 100, 550, 250}},
        {"mini window not in the way", {1000, 100}, screen, {250, 50, 450, 400}, R::kLeftOfMini, {1000, 100, 1200, 250}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFrameMgr::PlaceFloatingRect(c.anchor, size, c.monitor, c.mini, c.placement), c.expected) << c.what;
}

TEST_F(FrameMgrFrames, ChangedHotKeyIsKeptAndWaitsForTheNormalState) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    GetMgrVD()->SetConnState(3);
    mgr_->SendMessage(WM_COMMAND, CFrameMgr::kCmdMiniMode, 0);
    ASSERT_EQ(mgr_->GetMiniMode(), 1);
    EXPECT_TRUE(mgr_->OnHotkeyChanged(1, 114));
    EXPECT_FALSE(mgr_->OnHotkeyChanged(2, 115));
    EXPECT_EQ(mgr_->GetHotkeyValue(1), 114);
    EXPECT_TRUE(mgr_->HotkeysPending());
    int key = 0;
    ASSERT_TRUE(GetHotkey(key, 1, mgr_->GetHotkeyFile(), FALSE));
    EXPECT_EQ(key, 114);
    // The menu still names the old key while the program is reduced.
    CXTPCommandBar* menu = mgr_->GetMainFrame(0)->GetCommandBars()->GetMenuBar();
    ASSERT_NE(menu, nullptr);
    CXTPControl* hideItem = menu->FindControl(xtpControlError, CFrameMgr::kCmdHideAll, FALSE, TRUE);
    ASSERT_NE(hideItem, nullptr);
    EXPECT_STREQ(hideItem->GetShortcutText().GetString(), "F2");
    mgr_->SendMessage(WM_QV_HOTKEY, 112, 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 0);
    EXPECT_FALSE(mgr_->HotkeysPending());
    EXPECT_STREQ(hideItem->GetShortcutText().GetString(), "F3");
    CXTPControl* miniItem = menu->FindControl(xtpControlError, CFrameMgr::kCmdMiniMode, FALSE, TRUE);
    ASSERT_NE(miniItem, nullptr);
    EXPECT_STREQ(miniItem->GetShortcutText().GetString(), "F1");

    // The system menu as the user opens it, with both keys beside the items.
    CMainFrame* frame = mgr_->GetMainFrame(0);
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1000, 600);
    frame->SendMessage(WM_COMMAND, 6225, 0);   // the menu bar shown
    frame->RecalcLayout();
    win32ui::PumpPendingMessages();
    const char* folder = std::getenv("SORVIK_FRAME_PICTURES");
    const std::string picture =
        (std::filesystem::path(folder ? folder : home_.str()) / "menubar-system-hotkeys.png").string();
    bool rendered = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        popup->UpdateWindow();
        rendered = win32ui::RenderWindowToPng(popup->GetSafeHwnd(), picture.c_str());
        return 0;
    });
    const CPoint at = menu->GetControl(0)->GetRect().CenterPoint();
    win32ui::SimulateMouse(menu->GetSafeHwnd(), WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(rendered);
    // The new key hides the program now; the old one no longer does.
    mgr_->SendMessage(WM_QV_HOTKEY, 113, 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 0);
    mgr_->SendMessage(WM_QV_HOTKEY, 114, 0);
    EXPECT_EQ(mgr_->GetMiniMode(), 2);
    mgr_->SendMessage(WM_QV_HOTKEY, 114, 0);
    GetMgrVD()->SetConnState(5);
}

// A user folder copied into another: the six subfolders whole and the
// default files of Data; other folders and files stay behind, files the
// target has already are copied over, and the direction picks the source.
TEST(UserFolderCopy, SubfoldersAndDefaultFilesCopiedOver) {
    sorvik::test::TempHome home;
    namespace fs = std::filesystem;
    const fs::path shared = home.path() / "User";
    const fs::path own = home.path() / "User" / "A123";
    const auto put = [](const fs::path& file, const char* text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const char* sub : {"Favorite/f.xml", "Layout/l.xml", "Page/deep/p.xml", "Recent/r.xml", "Sound/s.wav",
                            "Plugin/p.so", "Other/o.txt", "loose.txt", "Data/SysParam.xml", "Data/BookMark.xml",
                            "Data/Unlisted.xml"})
        put(shared / sub, "shared");
    put(own / "Data" / "BookMark.xml", "mine");
    const CString first(shared.string().c_str()), second(own.string().c_str());
    CFrameMgr::CopyUserFolder(first, second, TRUE);
    struct Expect {
        const char* file;
        const char* text;   // null: not copied
    } expected[] = {
        {"Favorite/f.xml", "shared"}, {"Layout/l.xml", "shared"}, {"Page/deep/p.xml", "shared"},
        {"Recent/r.xml", "shared"},   {"Sound/s.wav", "shared"},  {"Plugin/p.so", "shared"},
        {"Data/SysParam.xml", "shared"},
        {"Data/BookMark.xml", "shared"},   // the file already there is copied over
        {"Other/o.txt", nullptr},        {"loose.txt", nullptr},     {"Data/Unlisted.xml", nullptr},
        {"Data/minimode.xml", nullptr},  // missing in the source: the others are copied all the same
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(fs::exists(own / e.file), e.text != nullptr) << e.file;
        if (e.text) EXPECT_EQ(read(own / e.file), e.text) << e.file;
    }
    // The other direction: the per-user folder goes back to the shared one,
    // its changes replacing the shared files.
    put(own / "Page" / "new.xml", "own");
    put(own / "Page" / "deep" / "p.xml", "own");
    put(own / "Data" / "BookMark.xml", "mine");
    CFrameMgr::CopyUserFolder(first, second, FALSE);
    EXPECT_EQ(read(shared / "Page" / "new.xml"), "own");
    EXPECT_EQ(read(shared / "Page" / "deep" / "p.xml"), "own");
    EXPECT_EQ(read(shared / "Data" / "BookMark.xml"), "mine");
    // A folder onto itself: nothing is made.
    const fs::path alone = home.path() / "Alone";
    CFrameMgr::CopyUserFolder(alone.string().c_str(), alone.string().c_str(), TRUE);
    EXPECT_FALSE(fs::exists(alone));
}

// Each main frame's settings between the shared and the per-user key.
TEST_F(FrameMgrFrames, FrameSettingsMoveToTheUserAndBackWithoutOverwriting) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    CString shared[2], own[2];
    for (int i = 0; i < 2; ++i) CFrameMgr::GetFrameSettingKeys(*mgr_->GetMainFrame(i), "A123", shared[i], own[i]);
    ASSERT_STRNE(shared[0].GetString(), shared[1].GetString());
    EXPECT_STREQ(own[0].Right(13).GetString(), "\\A123-Setting");
    const auto write = [](const CString& key, const char* name, DWORD value) {
        HKEY h = nullptr;
        ASSERT_EQ(::RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueEx(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        ::RegCloseKey(h);
    };
    const auto value = [](const CString& key, const char* name) -> long {
        DWORD v = 0, size = sizeof v, type = 0;
        HKEY h = nullptr;
        if (::RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return -1;
        const LSTATUS rc = ::RegQueryValueEx(h, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size);
        ::RegCloseKey(h);
        return rc == ERROR_SUCCESS ? static_cast<long>(v) : -1;
    };
    write(shared[0], "Zoom", 3);
    write(shared[0] + "\\Bars", "Shown", 1);
    write(shared[1], "Zoom", 4);
    write(own[1], "Zoom", 9);   // the second frame has settings of the user already
    mgr_->CopyFrameSettings(TRUE, "A123");
    EXPECT_EQ(value(own[0], "Zoom"), 3);
    EXPECT_EQ(value(own[0] + "\\Bars", "Shown"), 1) << "with its subkeys";
    EXPECT_EQ(value(shared[0], "Zoom"), -1) << "the shared key is gone";
    EXPECT_EQ(value(own[1], "Zoom"), 9) << "never overwritten";
    EXPECT_EQ(value(shared[1], "Zoom"), 4) << "nothing deleted after a skipped copy";
    // Back: the per-user key is copied and kept.
    mgr_->CopyFrameSettings(FALSE, "A123");
    EXPECT_EQ(value(shared[0], "Zoom"), 3);
    EXPECT_EQ(value(own[0], "Zoom"), 3);
    EXPECT_EQ(value(shared[1], "Zoom"), 4);
}

// What the user chose in an earlier run is back at the next start: the
// frame manager reads the kept settings before anything asks for them.
TEST_F(FrameMgrFrames, TheUsersKeptSettingsAreReadAtStart) {
    GetQvcMgr();  // the program's registry, which owns the store
    CUserSettings* store = GetUserSettingStore();
    ASSERT_TRUE(store);
    const CUserSettings before = *store;
    // The program's registry key, as the application sets it.
    CWinApp* app = AfxGetApp();
    const LPCSTR registryKey = app->m_pszRegistryKey;
    app->m_pszRegistryKey = "Sorvik\\FrameMgrTest";
    {
        CUserSettings earlier;
        earlier.Name("A123456789");
        earlier.ShowPopup = 0;
        earlier.TradeLogin().TradeRemAcc = 0;
        earlier.TradeLogin().TradeMethod = 2;
        earlier.LoadSave(FALSE);
    }
    mgr_->LoadUserSettings();
    EXPECT_STREQ(store->Name().GetString(), "A123456789");
    EXPECT_EQ(store->ShowPopup, 0);
    EXPECT_EQ(store->TradeLogin().TradeRemAcc, 0);
    EXPECT_EQ(store->TradeLogin().TradeMethod, 2);
    *store = before;
    app->m_pszRegistryKey = registryKey;
}

} // namespace
