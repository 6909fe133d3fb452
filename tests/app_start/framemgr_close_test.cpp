// The frame manager's close: the exit sequence over the main frames, the
// close that waits for an open modal loop, the exit command's question, the
// offline logout notice and the launch request of the broker's web page.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/managers/qvcmgr.h"
#include "info/datarefresh.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/afxdlgs.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include "scoped_responder.h"
#include "sim/quotemarket.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FrameMgrClose : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return answer_;
        });
        ASSERT_TRUE(GetMenuConfig()->Load());
        MakeManager();
    }
    void MakeManager() {
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        hwnd_ = mgr_->m_hWnd;
        thread_ = AfxGetApp();
        ASSERT_NE(thread_, nullptr);
        thread_->m_pMainWnd = mgr_;
    }
    void TearDown() override {
        if (::IsWindow(hwnd_)) {
            while (CMainFrame* frame = mgr_->GetMainFrame(0)) frame->DestroyWindow();
            mgr_->DestroyWindow();
        }
        win32ui::PumpPendingMessages();
        if (CQvcMgr* qvc = GetQvcMgr()) qvc->StopSplash();
        if (thread_) thread_->m_pMainWnd = nullptr;
        GetMenuConfig()->Clear();
        responder_.Restore();
    }
    // Runs the posted messages until the frame manager's window is gone.
    bool PumpUntilGone() {
        return win32ui::PumpMessagesUntil([this] { return !::IsWindow(hwnd_); });
    }

    sorvik::test::TempHome home_;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
    std::vector<std::string> boxes_;
    int answer_ = IDYES;
    CFrameMgr* mgr_ = nullptr;
    HWND hwnd_ = nullptr;
    CWinThread* thread_ = nullptr;
};

TEST_F(FrameMgrClose, ExitRecordsTheFramesOpenAndClosesTheFirstFrameLast) {
    ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    struct Case {
        int frames;
        int recorded;   // one frame per screen is recorded as 0
    } cases[] = {{1, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        if (!::IsWindow(hwnd_)) MakeManager();
        for (int i = 0; i < c.frames; ++i) ASSERT_TRUE(mgr_->CreateMainFrames(i == 0 ? 0 : 1, 0));
        ASSERT_EQ(mgr_->GetMainFrameCount(), c.frames);
        CMainFrame* first = mgr_->GetMainFrame(0);
        mgr_->CloseAllMainFrames();
        EXPECT_TRUE(mgr_->IsClosing());
        EXPECT_EQ(mgr_->GetFramesToReport(), c.frames);
        // The others closed at once; the first waits for its posted close.
        ASSERT_EQ(mgr_->GetMainFrameCount(), 1);
        EXPECT_EQ(mgr_->GetMainFrame(0), first);
        EXPECT_EQ(AfxGetApp()->GetProfileInt("Settings", "LastMonitorOpened", -1), static_cast<UINT>(c.recorded));
        // The first frame goes, then the frame manager closes itself.
        ASSERT_TRUE(PumpUntilGone());
        for (const std::string& text : boxes_) ADD_FAILURE() << text;
    }
}

TEST_F(FrameMgrClose, EachClosedFrameReportsAndTheLastClearsTheClosingFlag) {
    mgr_->SetClosing(TRUE);
    // No frame open: the exit sequence goes straight to the frame manager.
    mgr_->CloseAllMainFrames();
    EXPECT_EQ(mgr_->GetFramesToReport(), 0);
    EXPECT_TRUE(mgr_->IsExiting());
    // Reports without an exit running change nothing.
    mgr_->SendMessage(CMainFrame::kMsgCloseDone, 0, 0);
    EXPECT_EQ(mgr_->GetFramesToReport(), 0);
    ASSERT_TRUE(PumpUntilGone());
}

TEST_F(FrameMgrClose, ClosingDuringAModalDialogCancelsItBeforeAnythingGoes) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    bool managerUpWhenCancelled = false;
    const auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent&) {
        EXPECT_EQ(mgr_->GetModalSlot() != nullptr, true);
        mgr_->SendMessage(WM_CLOSE);
        managerUpWhenCancelled = ::IsWindow(hwnd_) && mgr_->GetMainFrameCount() == 1;
    });
    CDialog dlg(207, mgr_);
    EXPECT_EQ(mgr_->DoModalTracked(&dlg), IDCANCEL);
    win32ui::SetDialogResponder(previous);
    EXPECT_TRUE(managerUpWhenCancelled);
    EXPECT_EQ(mgr_->GetModalSlot(), nullptr);
    // The close goes on once the loop has returned.
    while (CMainFrame* frame = mgr_->GetMainFrame(0)) frame->DestroyWindow();
    ASSERT_TRUE(PumpUntilGone());
}

// The data refresh asked for from the frame manager (command 1932) holds its
// modal slot while it is open, so that the close and the tray find it.
TEST_F(FrameMgrClose, TheDataRefreshHoldsTheModalSlotWhileOpen) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    // The dialog opens only with the exchanges its first page lists.
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    struct QuoteDataClose {
        ~QuoteDataClose() { VDFini(); }
    } quoteData;
    std::vector<UINT> shown;
    bool slotHeld = false;
    const auto previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        shown.push_back(e.templateId);
        slotHeld = mgr_->GetModalSlot() != nullptr;
        if (const char* dir = std::getenv("SORVIK_PICS_DIR"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_383_datarefresh.png").c_str());
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    mgr_->OnDataRefresh();
    win32ui::SetDialogResponder(previous);
    EXPECT_EQ(shown, (std::vector<UINT>{kDataRefreshDlgTemplate}));
    EXPECT_TRUE(slotHeld);
    EXPECT_EQ(mgr_->GetModalSlot(), nullptr);
}

TEST_F(FrameMgrClose, ExitCommandAsksAndCloses) {
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    answer_ = IDNO;
    mgr_->SendMessage(WM_COMMAND, 1942, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], CStrUtil::LoadResourceString(37601).GetString());
    EXPECT_FALSE(mgr_->IsClosing());
    EXPECT_EQ(mgr_->GetMainFrameCount(), 1);
    answer_ = IDYES;
    mgr_->SendMessage(WM_COMMAND, 1942, 0);
    EXPECT_TRUE(mgr_->IsClosing());
    ASSERT_TRUE(PumpUntilGone());
}

TEST_F(FrameMgrClose, OfflineLogoutShowsTheSessionNotice) {
    EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_OFFLINE, 0, 0), 1);
    EXPECT_FALSE(mgr_->IsGeneralNoticeIdle());
    const CPopupRequest& request = mgr_->GetGeneralRequest();
    EXPECT_EQ(request.nKind, 3);
    EXPECT_EQ(request.strText, CStrUtil::LoadResourceString(37224));
    EXPECT_EQ(request.strTitle, CStrUtil::LoadResourceString(37067));
}

TEST_F(FrameMgrClose, LaunchRequestsStoreTheLaunchValues) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    CTradeLoginSettings& login = settings->TradeLogin();
    login = CTradeLoginSettings();
    settings->LoginID("U0");
    struct Case {
        int action;
        const char* text;       // URL-encoded, as the web page hands it
        const char* id;         // stored values afterwards
        const char* second;
        const char* token;
        int kind;
    } cases[] = {
        {3, "a%3DU1%26b%3DB1%26c%3DT1", "U1", "B1", "T1", 1},
        {4, "a=&b=B2", "U1", "B2", "T1", 1},            // empty a keeps the stored id
        {3, "c=T%2B3", "U1", "B2", "T+3", 1},
        {2, "a=U9&c=T9", "U1", "B2", "T+3", 1},         // logout: not logged in, nothing
        {6, "a=U9&c=T9", "U1", "B2", "T+3", 1},         // no such action
        {0, "a=U5&b=B5&c=T5", "U5", "B5", "T5", 1},     // read even without a trade service
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_LAUNCH, c.action, reinterpret_cast<LPARAM>(c.text)), 1);
        EXPECT_EQ(settings->LoginID(), c.id);
        EXPECT_EQ(login.LaunchParamB, c.second);
        EXPECT_EQ(login.LaunchToken, c.token);
        EXPECT_EQ(login.LaunchKind, c.kind);
        EXPECT_EQ(login.LaunchService, c.kind ? "8840" : "");
    }
    // Without a trade service nothing is marked or logged in.
    EXPECT_EQ(login.Launched, 0);
    EXPECT_EQ(mgr_->SendMessage(WM_FRAMEMGR_LAUNCH, 0, 0), 1);
    login = CTradeLoginSettings();
}

} // namespace

namespace {

LRESULT SendCopied(CFrameMgr* mgr, const std::string& text) {
    COPYDATASTRUCT data{};
    data.cbData = static_cast<DWORD>(text.size());
    data.lpData = const_cast<char*>(text.data());
    return mgr->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(FrameMgrClose, WebSessionCommandsBecomeLaunchRequests) {
    CUserSettings* settings = GetUserSettingStore();
    ASSERT_NE(settings, nullptr);
    settings->TradeLogin() = CTradeLoginSettings();
    struct Case {
        const char* text;
        const char* box;        // the command named, or null when not a command
        const char* secondAfter;
    } cases[] = {
        {"logoutVask", "logoutVask", ""},                       // no launch text: accepted
        {",,reloadVask,,a%3DU7%26b%3DW7", "reloadVask", "W7"},  // empty fields dropped
        {"reloadVask2,b=W8", "reloadVask2", "W8"},
        {"RELOADVASK,b=W9", nullptr, "W8"},                     // case counts: not a command
        {"launchVask,b=W9", nullptr, "W8"},                     // the command-line form only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes_.clear();
        EXPECT_EQ(SendCopied(mgr_, c.text), 0);
        if (c.box) {
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0], c.box);
        } else {
            EXPECT_TRUE(boxes_.empty());
        }
        EXPECT_EQ(settings->TradeLogin().LaunchParamB, c.secondAfter);
    }
    settings->TradeLogin() = CTradeLoginSettings();
}

TEST_F(FrameMgrClose, OtherCopiedTextGoesToTheFirstFramesSymbolBox) {
    // Without a main frame nobody takes it.
    EXPECT_EQ(SendCopied(mgr_, "2330"), 0);
    ASSERT_TRUE(mgr_->CreateMainFrames(0, 0));
    CMainFrame* frame = mgr_->GetMainFrame(0);
    CWnd* box = frame->FindSymbolEdit(0, FALSE);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendCopied(mgr_, "2330"), 0);
    CString text;
    box->GetWindowText(text);
    EXPECT_EQ(text, "2330");
    // The frame is told to open what its box holds.
    std::vector<UINT> commands;
    MSG msg{};
    while (::PeekMessage(&msg, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(LOWORD(msg.wParam));
    EXPECT_NE(std::find(commands.begin(), commands.end(), 6483u), commands.end());
}

} // namespace
