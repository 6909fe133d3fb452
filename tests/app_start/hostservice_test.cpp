// The application interface of hosted components: the login state, the
// listeners and the events they hear, the services by number, the attribute
// object, where a tracked menu's choice goes, and a plug-in given the
// interface.
#include "app/framemgr/cloudstrategystore.h"
#include "app/framemgr/framemgr.h"
#include "app/framemgr/plugins.h"
#include "app/framemgr/tarvelapp.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "common/base/sysparam.h"
#include "common/controls/waitdlg.h"
#include "qvalert/alertmgr.h"
#include "qvalert/symbolalertdata.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/module.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class CRecordingListener : public ITarvelAppListener {
public:
    std::vector<std::string> heard;
    void OnLoginChanged(int state) override { heard.push_back("login " + std::to_string(state)); }
    void OnQuoteConnChanged(int state) override { heard.push_back("quote " + std::to_string(state)); }
};

class HostService : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        host_ = mgr_->CreateHostService();
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override {
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
    }
    void QuoteStatus(int32_t status) {
        mgr_->SendMessage(WM_QUOTE_NOTIFY, VDS_CONNECT_STATE, reinterpret_cast<LPARAM>(&status));
    }
    sorvik::test::TempHome home_;
    CFrameMgr* mgr_ = nullptr;
    CHostService* host_ = nullptr;
};

TEST_F(HostService, ListenersAreKeptOnceAndHearTheProgramsEvents) {
    // Without a main frame there is no login state to tell.
    EXPECT_EQ(host_->GetLoginState(), 2);
    CRecordingListener a, b;
    EXPECT_FALSE(host_->AddListener(nullptr));
    EXPECT_TRUE(host_->AddListener(&a));
    EXPECT_FALSE(host_->AddListener(&a));
    EXPECT_TRUE(host_->AddListener(&b));
    // Every main frame reports the same login: it is told once.
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "");
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "");
    for (int32_t status : {100, 101, 106, 107, 108, 109, 102}) QuoteStatus(status);
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_OUT, "");
    const std::vector<std::string> expected{"login 0", "quote 0", "quote 1", "quote 0", "quote 1",
                                            "quote 0", "quote 1", "login 1"};
    EXPECT_EQ(a.heard, expected);
    EXPECT_TRUE(host_->RemoveListener(&b));
    EXPECT_TRUE(host_->RemoveListener(&b));
    EXPECT_FALSE(host_->RemoveListener(nullptr));
    mgr_->ApplyLoginState(FRAMEMGR_LOGGED_IN, "");
    EXPECT_EQ(a.heard.size(), expected.size() + 1);
    EXPECT_EQ(b.heard, expected);
    // Without a main frame there is no colour scheme and no user.
    EXPECT_EQ(host_->GetColorService(), nullptr);
    CString value;
    EXPECT_TRUE(host_->GetUserValue(value, "UserID").IsEmpty());
}

TEST_F(HostService, ServicesByNumberAndTheAttributeObject) {
    EXPECT_EQ(host_->GetService(18), static_cast<void*>(GetITarvelSymbolAlertData()));
    auto* attributes = static_cast<IAppAttributes*>(host_->GetService(20));
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(host_->GetService(20), attributes);
    EXPECT_EQ(host_->GetService(7), static_cast<void*>(GetQvcMgr()->GetAlertMgr()));
    EXPECT_NE(host_->GetService(7), nullptr) << "the alert manager";
    for (int number : {19, 21, -1}) EXPECT_EQ(host_->GetService(number), nullptr) << number;

    EXPECT_EQ(attributes->GetAttribute("m_bShowAlertHistDlg"), CString("FALSE"));
    EXPECT_FALSE(attributes->SetAttribute("m_bshowalerthistdlg", 1));
    EXPECT_TRUE(attributes->SetAttribute("m_bShowAlertHistDlg", 1));
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"m_bShowAlertHistDlg", "TRUE"}, {"m_bshowalerthistdlg", ""}, {"ShowAlertHistDlg", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(attributes->GetAttribute(c.name), CString(c.value)) << c.name;
    // The switch is not kept: loading the system parameters clears it.
    g_pSysParam->LoadFrom(CString(home_.path().c_str()));
    EXPECT_EQ(attributes->GetAttribute("m_bShowAlertHistDlg"), CString("FALSE"));
}

// At login the symbol-alert data is bound to the program's alert manager and
// given the session's user; the host opens the history window's symbols.
// Logout detaches the data; the end takes the host away. Without a host
// nothing starts.
TEST_F(HostService, SymbolAlertsStartAtLoginAndEndBeforeTheHost) {
    CFrameMgr bare;
    EXPECT_FALSE(bare.InitSymbolAlerts());
    EXPECT_EQ(GetITarvelSymbolAlertData(), nullptr);

    auto* alerts = dynamic_cast<CQvAlertMgr*>(static_cast<IAlertMgr*>(host_->GetService(7)));
    ASSERT_NE(alerts, nullptr);
    g_pSysParam->SetShowAlertHist(1);
    ASSERT_TRUE(mgr_->InitSymbolAlerts());
    ITarvelSymbolAlertData* data = GetITarvelSymbolAlertData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetAlertMgr(), alerts);
    EXPECT_TRUE(data->IsEnabled());
    ASSERT_EQ(data->GetUserRecord().size(), 9u);
    EXPECT_EQ(data->GetUserRecord()[1], std::string(GetQvAppId()));
    for (int empty : {0, 3, 6, 7}) EXPECT_TRUE(data->GetUserRecord()[static_cast<size_t>(empty)].empty()) << empty;
    // The data is given the program's cloud strategy store access; without
    // the session's store addresses it stays unready and logs in nowhere.
    auto* store = dynamic_cast<CCloudStrategyStore*>(data->GetStrategyStore());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsReady());
    EXPECT_TRUE(store->GetTemplates().empty());
    EXPECT_TRUE(store->GetToken().empty());
    EXPECT_TRUE(alerts->GetShowAlertHistDlg());
    EXPECT_EQ(alerts->GetAlertHistHost(), mgr_->GetAlertHistHost());
    ASSERT_NE(mgr_->GetAlertHistHost(), nullptr);

    mgr_->LogoutSymbolAlerts();
    EXPECT_EQ(GetITarvelSymbolAlertData(), nullptr);
    EXPECT_EQ(alerts->GetAlertHistHost(), mgr_->GetAlertHistHost()) << "kept until the end";
    mgr_->FiniSymbolAlerts();
    EXPECT_EQ(alerts->GetAlertHistHost(), nullptr);
    g_pSysParam->SetShowAlertHist(0);
    alerts->SetShowAlertHistDlg(FALSE);
}

TEST_F(HostService, TrackedMenuChoicesOfTheSymbolMenusGoToTheMainFrame) {
    const struct {
        UINT command;
        BOOL toFrame;
    } cases[] = {{3600, TRUE}, {3501, TRUE}, {4000, TRUE}, {8070, TRUE}, {3500, FALSE}, {4001, FALSE}, {0, FALSE}};
    for (const auto& c : cases) EXPECT_EQ(CHostService::IsMainFrameCommand(c.command), c.toFrame) << c.command;
}

TEST_F(HostService, PluginsAreGivenTheInterface) {
    mgr_->InitPlugins();
    const std::string folder = TEST_PLUGIN_DIR;
    mgr_->OpenPlugin("qvTestPlugin.dll", CString((folder + "/qvTestPlugin.dll").c_str()), FALSE, nullptr);
    const CPluginRegistry::Record* record = mgr_->GetPluginRegistry()->Find("qvTestPlugin.dll");
    ASSERT_TRUE(record && record->library);
    auto state = reinterpret_cast<int (*)()>(::GetProcAddress(record->library, "TestPluginLoginState"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state(), 2);
}

} // namespace

// The moment's wait of the message windows closes by itself right after it opens.
TEST(WaitDialog, ClosesItselfOnItsFirstTick) {
    win32ui::EnsureTestApplication();
    sorvik::res::InstallResourceLoaders();
    // Nobody answers it: the test only lets its messages run until it has
    // ended itself.
    bool endedItself = false;
    const win32ui::DialogResponder previous = win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.templateId != CWaitDlg::IDD) return;
        endedItself = win32ui::PumpMessagesUntil([&] { return !::IsWindowVisible(ev.hDlg); }, 5000);
    });
    CWaitDlg wait;
    EXPECT_EQ(wait.DoModal(), IDCANCEL) << "closed, as with the close box";
    win32ui::SetDialogResponder(previous);
    EXPECT_TRUE(endedItself);
    EXPECT_EQ(wait.GetSafeHwnd(), nullptr);
}
