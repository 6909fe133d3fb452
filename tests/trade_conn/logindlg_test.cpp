// The customer's own trade login: the broker's login dialog opened by the
// manager, its pages filled as a person would, the login run against the
// simulated broker through the real libtshld.so; the input checks; a refused
// login; the page and fields the dialog opens with.
#include "common/managers/managerregistry.h"
#include "common/managers/sessionmanager.h"
#include "trade/connection/loginhldtradedlg.h"
#include "trade/connection/accountmgr.h"
#include "trade/connection/relogindlg.h"
#include "trade/connection/menuhandlers.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradesvcloginreg.h"
#include "trade/connection/tradequerydlg.h"
#include "trade/connection/tradesvcqvc2.h"

#include "app/framemgr/framemgr.h"
#include "common/base/qvcpathmgr.h"
#include "qvreport/qvreport.h"
#include "zirevu/regconfig.h"
#include "app/mainframe/envtestdlg.h"
#include "info/connsettingsdlg.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "common/base/sysparam.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvlog/qvlogfile.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "login_session.h"
#include "simbroker/broker.h"
#include "simbroker/webpages.h"
#include "simbroker/webtradebook.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/process.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include "web/htmlmessagewnd.h"
#include "web/websettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

// The id ties the pieces together: the service is added under it, its object is fetched by it and
// the login registry is searched with it.
const char* kService = "tshld";
// Written in upper case because that is how a login is stored; one test types it in lower case and
// expects this form back.
const char* kLogin = "B223344556";
// Tests search the whole log file for this text, so it has to be distinctive enough not to turn up
// there by chance.
const char* kPassword = "dlg-Pw-5521";

// Set up once for the whole run: the simulated broker, the log and the registered service are
// shared by the tests. What one test changes in them, the next one sees, so tests put values back
// or look before they add.
class LoginEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // Comes first because the log and the UID folder are placed below this folder.
        home = std::make_unique<sorvik::test::TempHome>();
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "陳下單"));
        // Two accounts of different kinds under one login; the first login test counts exactly
        // these two on the service object.
        ASSERT_TRUE(s.AddAccount({"9800031", kLogin, "S", "陳下單"}));
        ASSERT_TRUE(s.AddAccount({"F900031", kLogin, "F", "陳下單"}));
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        CTradeSvcLoginEntry::SetUIDFolder((home->str() + "/program/USER/UID").c_str());
        // The program's registry, through which the trade connection reaches
        // the session settings and the managers.
        GetQvcMgr();
    }
    // The log is closed before the home folder is dropped, since its files lie in that folder.
    void TearDown() override {
        broker->Stop();
        broker.reset();
        QVLogFini();
        home.reset();
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
};

// Runs while globals are initialised, but SetUp runs later, from RUN_ALL_TESTS. Until then
// `broker` and `home` are null, so no global or test parameter may use them. gtest owns the
// object; this pointer only lends it to the tests.
LoginEnv* g_env = static_cast<LoginEnv*>(::testing::AddGlobalTestEnvironment(new LoginEnv));

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// An application object whose registry key holds the settings of the test.
class LoginTestApp : public CWinApp {
public:
    LoginTestApp() {
        SetRegistryKey("Velmora\\TradeLoginTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// The set-up text of the simulated broker without its branches.
std::string SetupWithoutBranches() {
    std::string xml = g_env->broker->SetupXml(1, 10);
    const size_t own = xml.find("<Branches>");
    // A text without a branch list is returned as it is. Otherwise the cut runs to the end of the
    // closing tag: with the list opening at 100 and its 11-character closing tag at 180, 91
    // characters go.
    if (own != std::string::npos)
        xml.erase(own, xml.find("</Branches>", own) + std::strlen("</Branches>") - own);
    return xml;
}

// The set-up text of the simulated broker with two branches of its own.
std::string SetupWithBranches() {
    // Starts from the text without branches so that the list holds exactly the two added here; the
    // professional page's test counts them.
    std::string xml = SetupWithoutBranches();
    const std::string branches =
        "<Branches><Branch Code=\"9A00\" Name=\"總公司\" Market=\"S\"/>"
        "<Branch Code=\"9A6F\" Name=\"台中分公司\" Market=\"S\"/></Branches></TSInitData>";
    // The inserted text ends with the root's closing tag itself, so replacing that tag keeps the
    // document well formed. The tag must be there: replace throws when rfind finds nothing.
    xml.replace(xml.rfind("</TSInitData>"), std::strlen("</TSInitData>"), branches);
    return xml;
}

// What a person does inside the dialog, given the dialog and its page tab.
using Person = std::function<void(CLoginHLDTradeDlg& dlg, HWND hDlg)>;

// Every test gets a manager and a frame window of its own, while the settings, the login registry
// and the broker outlive it. SetUp therefore saves and resets the shared settings, and TearDown
// disconnects and empties the registry, or one test's login would show up in the next.
class TradeLoginDialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_env->broker->ClearFaults();
        // Both kinds of message box are answered with OK at once, so none can block the run, and
        // their words are collected in `texts` for the tests to count and compare.
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &texts));
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        CUserSettings* s = GetUserSettingStore();
        // The stored name and password let a silent connect log in without any typing, and the
        // dialog's password field is filled from them when the password is to be kept.
        s->Name(kLogin);
        s->Password(kPassword);
        settingsBefore = s->TradeLogin();
        // Starts from default settings, so the page and fields the dialog opens with depend only
        // on what the test sets.
        s->TradeLogin() = CTradeLoginSettings{};
        // Only one application object may exist, so one is made only when the process has none;
        // TearDown drops it again through `app`.
        if (!AfxGetApp())
            app = std::make_unique<LoginTestApp>();
        frames = new CFrameMgr;
        ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // The handle is kept besides the pointer so that TearDown can ask whether the window still
        // exists without touching an object that may have gone with it.
        framesHwnd = frames->m_hWnd;
        // The manager opens its login dialog only with the frame manager as main window; another
        // test clears this pointer to show it.
        AfxGetApp()->m_pMainWnd = frames;
        ASSERT_TRUE(mgr.InitPos(nullptr));
        ASSERT_EQ(mgr.GetServiceCount(), 1);
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        // The set-up text is put into the service's configuration directly, so the branches are
        // known before any login has run.
        ASSERT_EQ(config->SetInitData(SetupWithBranches().c_str()), 1);
        config->Release();
        obj->Release();
    }
    void TearDown() override {
        // The responder still refers to locals of the finished test. It goes first, so that
        // nothing opened by the steps below can reach them.
        win32ui::SetDialogResponder({});
        // A connection left open by the test is closed silently, with 0 as the second argument,
        // before the manager is taken down.
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        mgr.TermPre();
        mgr.DestroyWindow();
        GetTradeSvcLoginRegistry().RemoveAll();
        // The application lets go of the window before it is destroyed and does not keep a pointer
        // to a dead object.
        AfxGetApp()->m_pMainWnd = nullptr;
        if (::IsWindow(framesHwnd))
            ::DestroyWindow(framesHwnd);
        // Delivers what is still queued while the manager's registry is already empty, so that no
        // posted request is left for the next test.
        win32ui::PumpPendingMessages();
        GetUserSettingStore()->TradeLogin() = settingsBefore;
        app.reset();
    }

    // Connects service 0 by hand; `person` acts in the dialog, then Cancel is
    // pressed when the dialog is still open. The dialog's status text at the
    // end is kept.
    int ConnectByHand(const Person& person) {
        // One responder serves both dialogs a login by hand can open: the login dialog and, after
        // a success, the query of the day's fills. They are told apart by their class.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // This dialog ends on its own, so it is given time and not pressed. Its result is read
            // here and is 0 in tests where it did not come up.
            if (auto* query = dynamic_cast<CTradeQueryDlg*>(e.dialog)) {
                // After the login: the day's fills are queried, then it ends.
                win32ui::PumpMessagesUntil([&] { return query->IsEnded() != FALSE; }, 20000);
                queryResult = query->GetResult();
                return;
            }
            auto* dlg = dynamic_cast<CLoginHLDTradeDlg*>(e.dialog);
            ASSERT_NE(dlg, nullptr);
            ++dialogs;
            win32ui::PumpPendingMessages();   // the focus timer
            person(*dlg, e.hDlg);
            // After a successful login the window may be gone already; then there is nothing to
            // cancel and `status` keeps its earlier value. Otherwise the text is read before
            // Cancel destroys the control that holds it.
            if (::IsWindow(e.hDlg)) {
                status = dlg->GetStatusText();
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
        // A null third argument asks for the dialog; passing the address of `silent` logs in
        // without one. The second argument is 1 to connect and 0 to disconnect.
        return mgr.Connect(0, 1, nullptr);
    }

    // Both pages have controls with the same id, such as 6534 for the password, so a control is
    // found through its page and not through the dialog.
    static CWnd* PageItem(CLoginHLDTradeDlg& dlg, int page, UINT id) {
        CLoginHLDPage* p = dlg.GetPageTab().GetPage(page);
        return p ? p->GetDlgItem(id) : nullptr;
    }
    static void Type(CLoginHLDTradeDlg& dlg, int page, UINT id, const char* text) {
        CWnd* w = PageItem(dlg, page, id);
        ASSERT_NE(w, nullptr) << id;
        w->SetWindowText(text);
    }
    // Gives an empty text for a missing control as well as for an empty field.
    static CString Field(CLoginHLDTradeDlg& dlg, int page, UINT id) {
        CString s;
        if (CWnd* w = PageItem(dlg, page, id))
            w->GetWindowText(s);
        return s;
    }

    // Declared before the two responders that hold its address. Members are destroyed in reverse
    // order, so the responders go first and cannot write into a dead vector.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CTradeLoginSettings settingsBefore;
    std::unique_ptr<CWinApp> app;
    CFrameMgr* frames = nullptr;
    HWND framesHwnd = nullptr;
    CMgrVT2 mgr;
    int silent = 1;
    int dialogs = 0;
    int queryResult = 0;   // the post-login query dialog's end (0: not shown)
    CString status;
};

TEST_F(TradeLoginDialog, TheNormalPageLogsInWithTheBrokersAccounts) {
    const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG");
    const int result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        EXPECT_EQ(dlg.GetPageTab().GetCurrentPage(), 0);
        EXPECT_TRUE(dlg.GetPageTab().IsWindowVisible());
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, 6519)));   // the generic id area is hidden
        // The caption names the broker of the service's configuration.
        ITSConfig* config = nullptr;
        ASSERT_TRUE(mgr.GetServiceObject(0)->GetConfig(&config));
        VTP_BRANCH_INFO broker{};
        EXPECT_TRUE(config->GetBrokerRecord(&broker));
        config->Release();
        CString caption;
        dlg.GetWindowText(caption);
        // Position 0 means that the caption begins with the broker's name, and the absence of
        // \"%s\" shows that the placeholder of the resource text was filled in.
        EXPECT_EQ(caption.Find(broker.name), 0) << caption.GetString();
        EXPECT_EQ(caption.Find("%s"), -1);
        // Typed in lower case on purpose; the checks after the login expect the upper-case form in
        // the settings.
        Type(dlg, 0, 6523, "b223344556");
        Type(dlg, 0, 6534, kPassword);
        // The broker's login notice stands in its place below the status box.
        HWND notice = ::GetDlgItem(hDlg, 236);
        ASSERT_TRUE(notice && ::IsWindowVisible(notice)) << "the login notice is shown";
        CRect noticeRect, statusRect;
        ::GetWindowRect(notice, &noticeRect);
        ::GetWindowRect(::GetDlgItem(hDlg, 6535), &statusRect);
        EXPECT_GE(noticeRect.top, statusRect.bottom);
        EXPECT_GT(noticeRect.Height(), 40);
        auto* area = dynamic_cast<CHtmlMessageWnd*>(CWnd::FromHandlePermanent(notice));
        ASSERT_NE(area, nullptr);
        CString shown;
        // Reads the text the page has rendered and not the markup handed to it, which shows that
        // the HTML view is really running.
        EXPECT_TRUE(area->GetHtmlCtrl().ExecScript("document.body.innerText", &shown));
        EXPECT_GE(shown.Find("豪利達證券提醒您"), 0) << shown.GetString();
        if (pictures) {
            win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/tradelogin-normal.png").c_str());
            area->GetHtmlCtrl().SaveViewToImage((std::string(pictures) + "/tradelogin-notice.png").c_str());
        }
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    ASSERT_EQ(result, 1) << status.GetString() << " / " << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(queryResult, IDYES) << "the day's fills were queried after the login";
    EXPECT_EQ(mgr.GetConnState(), 2);
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
    // The two accounts entered in the broker's store for this login.
    EXPECT_EQ(mgr.GetServiceObject(0)->GetAccCount(), 2);
    EXPECT_TRUE(mgr.GetService(0)->IsWorkerRunning());
    const CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    // Each page leaves its mark in the settings: this one stores method 1 with settle type 10000,
    // the professional page method 16 with settle type 1.
    EXPECT_EQ(t.TradeMethod, 1);
    EXPECT_EQ(t.TradePID, CString(kLogin));   // stored upper-cased
    EXPECT_EQ(g_pSysParam->GetSettleType(), 10000u);
    EXPECT_TRUE(texts.empty());
    // The log names the UID, never the password.
    CQVLog probe;
    // The path is asked for before the log is closed. Closing writes out what is buffered, so the
    // whole login is in the file when it is read.
    const std::string path = probe.GetFilePath();
    QVLogFini();
    std::string log;
    ASSERT_TRUE(qvlog::ReadAllText(path, log));
    // Opened again at once with the same arguments, because the log belongs to the whole run and
    // later tests write to it too.
    ASSERT_TRUE(QVLogInit((g_env->home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    // Finding the login's own entry shows that the right file was read; without it the missing
    // password would prove nothing.
    EXPECT_NE(log.find("UserAction Mode"), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

// A login by hand whose password the broker wants changed: the password
// dialog is asked for and the login's further steps wait; otherwise they run.
TEST_F(TradeLoginDialog, ADemandedPasswordChangeComesFirst) {
    // The demanded round comes first, so the second also shows that the manager does not carry the
    // demand over into a login without one.
    for (const bool demanded : {true, false}) {
        if (demanded)
            ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "ChangePwd", "1"));
        std::vector<UINT> others;   // dialogs after the login dialog (the post-login query aside)
        // ConnectByHand does not fit here, since a third dialog may follow the login. Any dialog
        // that is neither the query nor the login is noted by its template id and cancelled.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            if (auto* query = dynamic_cast<CTradeQueryDlg*>(e.dialog)) {
                win32ui::PumpMessagesUntil([&] { return query->IsEnded() != FALSE; }, 20000);
                return;
            }
            auto* dlg = dynamic_cast<CLoginHLDTradeDlg*>(e.dialog);
            if (!dlg) {
                others.push_back(e.templateId);
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
                return;
            }
            win32ui::PumpPendingMessages();
            Type(*dlg, 0, 6523, kLogin);
            Type(*dlg, 0, 6534, kPassword);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        const int result = mgr.Connect(0, 1, nullptr);
        const BOOL due = mgr.WasChangePwdDue();
        // The password dialog is opened by a posted message, so it appears only when the queue is
        // worked off. That has to happen while the responder is still set, or nobody would note
        // and close it.
        win32ui::PumpPendingMessages();   // the posted request for the password dialog
        win32ui::SetDialogResponder({});
        // The broker is shared, so the demand is taken back before the result is asserted; a
        // failed login would otherwise leave it behind for the following tests.
        ASSERT_TRUE(sim::SetLoginSessionValue(g_env->broker->Store(), kLogin, "ChangePwd", "", true));
        ASSERT_EQ(result, 1) << mgr.GetLastErrorText().GetString();
        EXPECT_EQ(due, demanded ? TRUE : FALSE) << demanded;
        EXPECT_EQ(others, demanded ? std::vector<UINT>{370} : std::vector<UINT>{})
            << "the password dialog opens only for a demanded change";
        // A connected manager refuses to connect again, so the connection is closed before the
        // next round.
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        win32ui::PumpPendingMessages();
    }
}

TEST_F(TradeLoginDialog, TheProfessionalPageLogsInWithItsBranch) {
    // A reference into the settings store: it gives the dialog its starting values now and shows
    // what the login stored afterwards.
    CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    t.TradeMethod = 16;
    t.TradeBID = "9A6F";
    t.TradeProID = kLogin;
    t.TradeRemAcc = 1;
    // The password is known to the store but is not to be kept, so the field must open empty and
    // the test types it.
    t.TradeKeepPass = 0;
    CString branch;
    const int result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        EXPECT_EQ(dlg.GetPageTab().GetCurrentPage(), 1);
        CWnd* box = PageItem(dlg, 1, 6532);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->SendMessage(CB_GETCOUNT), 2);
        char text[64] = {};
        // Reads the entry the dialog has chosen by itself. The stored branch is the second of the
        // two, so a list that simply selects its first entry would fail.
        box->SendMessage(CB_GETLBTEXT, box->SendMessage(CB_GETCURSEL), reinterpret_cast<LPARAM>(text));
        branch = text;
        EXPECT_EQ(Field(dlg, 1, 6524), CString(kLogin));
        EXPECT_TRUE(Field(dlg, 1, 6534).IsEmpty());   // the password is not kept
        Type(dlg, 1, 6534, kPassword);
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/tradelogin-pro.png").c_str());
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    ASSERT_EQ(result, 1) << status.GetString();
    EXPECT_EQ(branch, CString("9A6F-台中分公司"));
    EXPECT_EQ(t.TradeMethod, 16);
    EXPECT_EQ(t.TradeBID, CString("9A6F"));
    EXPECT_EQ(g_pSysParam->GetSettleType(), 1u);
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// Input the pages refuse before anything is sent: the message, and the
// dialog still idle afterwards.
struct InputCase {
    // Used as the ending of the test's name, so it has to be unique and made of letters and digits
    // only.
    const char* name;
    int page;
    const char* id;
    const char* password;
    // The id of the string resource that the message box must show, word for word.
    UINT message;
    BOOL noBranch;
};

class TradeLoginInput : public TradeLoginDialog, public ::testing::WithParamInterface<InputCase> {};

TEST_P(TradeLoginInput, IsRefusedWithItsMessageAndNothingIsSent) {
    const InputCase& c = GetParam();
    // SetUp has given the service two branches; this case replaces the text so that the
    // professional page has none to choose.
    if (c.noBranch) {
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr));
        ITSConfig* config = nullptr;
        ASSERT_TRUE(obj->GetConfig(&config));
        ASSERT_EQ(config->SetInitData(SetupWithoutBranches().c_str()), 1);
        config->Release();
        obj->Release();
    }
    BOOL idle = FALSE;
    const int result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        dlg.GetPageTab().SelectPage(c.page);
        // The two pages have different id fields, while the password field has the same id on
        // both.
        const UINT idField = c.page == 1 ? 6524 : 6523;
        Type(dlg, c.page, idField, c.id);
        Type(dlg, c.page, 6534, c.password);
        win32ui::ClickDlgItem(hDlg, IDOK);
        // Read straight after the click: Cancel must be enabled again, which shows that the dialog
        // is not waiting for an answer from the broker.
        idle = ::IsWindowEnabled(::GetDlgItem(hDlg, IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string(Text(c.message).GetString()));
    EXPECT_TRUE(idle);
    EXPECT_EQ(mgr.GetConnState(), 0);
    // A login that was sent and accepted would have left its UID in the registry, so 0 supports
    // the claim that nothing went out.
    EXPECT_EQ(GetTradeSvcLoginRegistry().GetUIDCount(kService), 0);
}

// An empty password and one of three spaces are refused with different messages, 59388 and 37069.
// A space, a hyphen and a full-width letter in the id share 59403. The branch is asked for on the
// professional page only.
INSTANTIATE_TEST_SUITE_P(
    Cases, TradeLoginInput,
    ::testing::Values(InputCase{"NoId", 0, "", "x", 59387, FALSE},
                      InputCase{"SpaceInId", 0, "B22 3344", "x", 59403, FALSE},
                      InputCase{"PunctuationInId", 0, "B22-3344", "x", 59403, FALSE},
                      InputCase{"WideCharacterInId", 0, "Ｂ223344", "x", 59403, FALSE},
                      InputCase{"NoPassword", 0, kLogin, "", 59388, FALSE},
                      InputCase{"NoProfessionalId", 1, "", "x", 59394, FALSE},
                      InputCase{"BlankPassword", 0, kLogin, "   ", 37069, FALSE},
                      InputCase{"NoBranch", 1, kLogin, "x", 37091, TRUE}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST_F(TradeLoginDialog, ARefusedLoginShowsTheBrokersWordsAndEmptiesThePassword) {
    // Starts with a text that must disappear, so the check below fails if the dialog's callback
    // did not run.
    CString passwordAfter = "unchanged";
    BOOL idle = FALSE;
    const int result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        Type(dlg, 0, 6523, kLogin);
        Type(dlg, 0, 6534, "wrong-pass");
        win32ui::ClickDlgItem(hDlg, IDOK);
        // The field is read straight after the click, so by then the refused attempt has to be
        // over and the password wiped.
        passwordAfter = Field(dlg, 0, 6534);
        idle = ::IsWindowEnabled(::GetDlgItem(hDlg, IDCANCEL));
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(status.IsEmpty());
    // The same words reach three places: the status box, the manager's last error and the single
    // message box.
    EXPECT_EQ(status, mgr.GetLastErrorText());
    EXPECT_EQ(status.Find("wrong-pass"), -1);
    EXPECT_EQ(status.Find(CStrUtil::LoadResourceString(57807)), -1) << "words of a login, not of an order";
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], std::string(status.GetString()));
    EXPECT_TRUE(passwordAfter.IsEmpty());
    EXPECT_TRUE(idle);
    EXPECT_EQ(mgr.GetConnState(), 0);
}

// The code of an earlier failed login of the login service is shown once in
// the status box of the next trade login dialog, in the login service's words.
TEST_F(TradeLoginDialog, AnEarlierFailedLoginIsShownOnceWhenTheDialogOpens) {
    ISessionManager* qvs = GetSessionMgr();
    ASSERT_NE(qvs, nullptr);
    // Plants the code that an earlier login would have left behind. Opening the dialog must turn
    // it into words and set it back to 0, which is why the second dialog shows nothing.
    qvs->SetPendingLoginError(2);
    CString opened = "x";
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND) { opened = dlg.GetStatusText(); });
    EXPECT_EQ(opened, CStrUtil::LoadResourceString(ISessionManager::LoginErrorTextId(2)));
    EXPECT_EQ(CStrUtil::LoadResourceString(ISessionManager::LoginErrorTextId(2)), CStrUtil::LoadResourceString(37049));
    EXPECT_EQ(qvs->GetPendingLoginError(), 0);
    // Shown once: the next dialog opens with an empty status box.
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND) { opened = dlg.GetStatusText(); });
    EXPECT_TRUE(opened.IsEmpty());
}

TEST_F(TradeLoginDialog, WithoutRememberingTheIdNeitherIdNorPasswordIsFilledIn) {
    CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    t.TradeMethod = 1;
    t.TradePID = kLogin;
    // Keeping the password is switched on while remembering the id is off: without the id the
    // password must not be filled in either.
    t.TradeRemAcc = 0;
    t.TradeKeepPass = 1;
    // Non-empty starting values, so that an empty result can only come from the dialog.
    CString id = "x", password = "x";
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND) {
        id = Field(dlg, 0, 6523);
        password = Field(dlg, 0, 6534);
    });
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_TRUE(password.IsEmpty());
    // Remembered: both are there.
    t.TradeRemAcc = 1;
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND) {
        id = Field(dlg, 0, 6523);
        password = Field(dlg, 0, 6534);
    });
    EXPECT_EQ(id, CString(kLogin));
    EXPECT_EQ(password, CString(kPassword));
}

TEST_F(TradeLoginDialog, RememberAndKeepGoTogether) {
    BOOL keepAfterUncheck = TRUE, remAfterKeep = FALSE;
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND) {
        CLoginHLDPage* page = dlg.GetPageTab().GetPage(0);
        page->CheckDlgButton(1198, BST_CHECKED);
        page->CheckDlgButton(1200, BST_CHECKED);
        page->CheckDlgButton(1198, BST_UNCHECKED);
        // CheckDlgButton changes the mark without telling the page, so the click notice is sent by
        // hand. Unchecking the remembered id (1198) must also clear the kept password (1200).
        page->SendMessage(WM_COMMAND, MAKEWPARAM(1198, BN_CLICKED), 0);
        keepAfterUncheck = page->IsDlgButtonChecked(1200);
        page->CheckDlgButton(1200, BST_CHECKED);
        // The other direction: keeping the password makes no sense without the id, so checking
        // 1200 must check 1198 as well.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(1200, BN_CLICKED), 0);
        remAfterKeep = page->IsDlgButtonChecked(1198);
    });
    EXPECT_FALSE(keepAfterUncheck);
    EXPECT_TRUE(remAfterKeep);
}

TEST_F(TradeLoginDialog, NoDialogWithoutTheFrameManagerOrWhenConnected) {
    // Two reasons to refuse are tried in turn: no frame manager as main window, then a connection
    // that already exists. In both the result is 0 and no dialog is counted.
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_EQ(ConnectByHand([](CLoginHLDTradeDlg&, HWND) {}), 0);
    EXPECT_EQ(dialogs, 0);
    AfxGetApp()->m_pMainWnd = frames;
    // Logs in silently with the name and password that SetUp stored, so the dialog count stays at
    // 0 here too.
    ASSERT_EQ(mgr.Connect(0, 1, &silent), 1);
    EXPECT_EQ(ConnectByHand([](CLoginHLDTradeDlg&, HWND) {}), 0);
    EXPECT_EQ(dialogs, 0);
}

// Global because the launcher is set as a plain function, which has no test object to write to.
std::vector<std::string> g_launchedPages;
bool CaptureLoginPageLaunch(const std::vector<std::string>& argv) {
    // The address is the last argument of the launch command. Returning true reports success, so
    // the program is satisfied although no browser was started.
    if (!argv.empty())
        g_launchedPages.push_back(argv.back());
    return true;
}

// The broker's logo heads the dialog above the login area and opens the
// broker's web page; the environment test is offered beside the connection
// settings and opens its report over the dialog, as the connection settings
// open theirs.
TEST_F(TradeLoginDialog, TheLogoOpensTheBrokersPageAndTheEnvironmentTestIsOffered) {
    g_launchedPages.clear();
    win32::SetShellLauncher(&CaptureLoginPageLaunch);
    int envReports = 0, logins = 0, connDialogs = 0;
    HWND loginHwnd = nullptr;
    BOOL connOwner = FALSE;
    CString connServer = "unset";
    int envRows = 0;
    BOOL handCursor = FALSE;
    CString page;
    // The login dialog's branch clicks buttons that open the two other dialogs, so this lambda is
    // entered again while its first call is still running. Each kind of dialog has its own branch,
    // and the inner ones close theirs so that the outer call can go on.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (auto* conn = dynamic_cast<CConnSettingsDlg*>(e.dialog)) {
            ++connDialogs;
            // The parent is accepted either as the window system reports it or as the dialog
            // object does.
            connOwner = ::GetParent(e.hDlg) == loginHwnd || (conn->GetParent() && conn->GetParent()->m_hWnd == loginHwnd);
            connServer = conn->m_strServer;
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            return;
        }
        if (auto* env = dynamic_cast<CEnvTestingDlg*>(e.dialog)) {
            ++envReports;
            envRows = static_cast<int>(env->GetValues().size());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            return;
        }
        auto* dlg = dynamic_cast<CLoginHLDTradeDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        ++logins;
        loginHwnd = e.hDlg;
        win32ui::PumpPendingMessages();
        page = dlg->GetBrokerPageAddress();
        HWND logo = ::GetDlgItem(e.hDlg, 6537);
        ASSERT_TRUE(logo && ::IsWindowVisible(logo));
        EXPECT_TRUE(dlg->HasLogo());
        // The control hands out its own bitmap with this message, so it is only measured here and
        // not deleted.
        auto bitmap = reinterpret_cast<HBITMAP>(::SendMessage(logo, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(bitmap, nullptr);
        BITMAP bm{};
        ASSERT_TRUE(::GetObject(bitmap, sizeof bm, &bm));
        EXPECT_EQ(bm.bmWidth, 360);
        EXPECT_EQ(bm.bmHeight, 48);
        CRect logoRect, tabRect, client;
        ::GetWindowRect(logo, &logoRect);
        ::GetWindowRect(::GetDlgItem(e.hDlg, 6945), &tabRect);
        EXPECT_LE(logoRect.bottom, tabRect.top) << "the logo stands above the login pages";
        EXPECT_GE(logoRect.Width(), 360) << "the whole logo is shown";
        EXPECT_GE(logoRect.Height(), 48);
        ::ScreenToClient(e.hDlg, reinterpret_cast<POINT*>(&logoRect.right));
        ::GetClientRect(e.hDlg, &client);
        EXPECT_LE(logoRect.right, client.right);
        // Sent by hand since no mouse is moving over the window. A dialog that sets the cursor
        // itself answers TRUE, and that answer is what is kept.
        handCursor = static_cast<BOOL>(::SendMessage(e.hDlg, WM_SETCURSOR, reinterpret_cast<WPARAM>(logo),
                                                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(6537, STN_CLICKED), reinterpret_cast<LPARAM>(logo));
        HWND env = ::GetDlgItem(e.hDlg, 6851);
        ASSERT_TRUE(env && ::IsWindowVisible(env) && ::IsWindowEnabled(env));
        CRect envRect, proxyRect, okRect;
        ::GetWindowRect(env, &envRect);
        ::GetWindowRect(::GetDlgItem(e.hDlg, 6900), &proxyRect);
        ::GetWindowRect(::GetDlgItem(e.hDlg, IDOK), &okRect);
        EXPECT_GE(envRect.left, proxyRect.right) << "beside the connection settings, not over them";
        EXPECT_LE(envRect.right, okRect.left);
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(pictures) + "/tradelogin-logo.png").c_str());
        // Each of these two clicks returns only when the dialog it opens has been closed by the
        // branches above, so the connection settings do not open on top of the environment report.
        win32ui::ClickDlgItem(e.hDlg, 6851);
        win32ui::ClickDlgItem(e.hDlg, 6900);
        if (::IsWindow(e.hDlg))
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(mgr.Connect(0, 1, nullptr), 0);
    // Without this, page launches in later tests would still be swallowed and collected here.
    win32::SetShellLauncher(nullptr);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(handCursor) << "the logo shows the hand cursor";
    ASSERT_FALSE(page.IsEmpty());
    // The expected address goes through the same expansion as the program's menu addresses, so
    // placeholders in it are filled alike on both sides.
    EXPECT_EQ(page, CMenuCustomHandler::ExpandAddress(sim::kBrokerServicePage)) << page.GetString();
    // One click on the logo must start exactly one launch.
    ASSERT_EQ(g_launchedPages.size(), 1u);
    EXPECT_EQ(g_launchedPages[0], page.GetString());
    EXPECT_EQ(envReports, 1) << "the environment test opened over the login dialog";
    EXPECT_GT(envRows, 0);
    // The connection settings open over the login dialog; without a login
    // server known there is no test target.
    EXPECT_EQ(connDialogs, 1);
    EXPECT_TRUE(connOwner);
    EXPECT_TRUE(connServer.IsEmpty());
}

// Enter in a page's field starts the login; Escape closes the dialog.
TEST_F(TradeLoginDialog, EnterInAPageLogsInAndEscapeCancels) {
    // Focus first, then key down and key up: the key has to reach the field itself and pass
    // through the message loop, where the dialog gets to see Enter and Escape.
    auto press = [](CWnd* field, UINT vk) {
        ASSERT_NE(field, nullptr);
        field->SetFocus();
        ASSERT_TRUE(win32ui::SimulateKey(field->GetSafeHwnd(), vk, true));
        win32ui::SimulateKey(field->GetSafeHwnd(), vk, false);
        win32ui::PumpPendingMessages();
    };
    BOOL closed = FALSE;
    int result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        press(PageItem(dlg, 0, 6523), VK_ESCAPE);
        // The window may close a little after the key, so the loop runs until it is hidden, for at
        // most 5000.
        closed = win32ui::PumpMessagesUntil([&] { return !::IsWindowVisible(hDlg); }, 5000);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mgr.GetConnState(), 0);
    result = ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        Type(dlg, 0, 6523, kLogin);
        Type(dlg, 0, 6534, kPassword);
        press(PageItem(dlg, 0, 6534), VK_RETURN);
        // Waits until the window is destroyed and not merely hidden; if the login fails the wait
        // runs out, and ConnectByHand then keeps the status text and cancels.
        win32ui::PumpMessagesUntil([&] { return !::IsWindow(hDlg); }, 20000);
    });
    EXPECT_EQ(result, 1) << status.GetString();
    EXPECT_EQ(mgr.GetConnState(), 2);
}

// Several markets: checking the box shows the notice once and stores the choice.
TEST_F(TradeLoginDialog, SeveralMarketsShowsItsNoticeAndIsStored) {
    // Sets a known start, because this parameter lives outside the dialog and could still hold an
    // earlier choice.
    g_pSysParam->SetUseMultiMarket(0);
    std::vector<std::string> afterOn;
    // A value that neither state of the box stores, so a callback that did not run cannot pass for
    // a stored choice.
    DWORD stored = 99;
    ConnectByHand([&](CLoginHLDTradeDlg&, HWND hDlg) {
        win32ui::ClickDlgItem(hDlg, 1201);
        // A copy taken between the two clicks. Compared with `texts` at the end, it shows that the
        // second click added no message.
        afterOn = texts;
        stored = g_pSysParam->GetUseMultiMarket();
        // Unchecks the box again, which both tests the way back and leaves the parameter at the 0
        // it started with.
        win32ui::ClickDlgItem(hDlg, 1201);
    });
    const std::string notice = std::string(Text(51682).GetString()) + "\n" + Text(51683).GetString() + "\n" +
                               Text(51684).GetString();
    ASSERT_EQ(afterOn.size(), 1u);
    EXPECT_EQ(afterOn[0], notice);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(texts.size(), 1u);   // unchecking shows nothing
    EXPECT_EQ(g_pSysParam->GetUseMultiMarket(), 0u);
}

// A configuration that names the broker's notice pages (view settings 20002
// and 20003, text value 2) and nothing else.
class NoticeConfig : public IActReportConfig {
public:
    // Addresses by view setting key. A key that is not entered here behaves like a configuration
    // without that setting.
    std::map<WORD, CString> pages;
    int GetTradeDefaultValue() override { return 0; }
    int GetViewSettingValue(WORD, int) override { return -1; }
    // Answers for text value 2 only; any other index gives an empty text even for a known key, so
    // code asking for the wrong one finds no page.
    CString GetViewSettingText(WORD key, int index) override {
        auto it = pages.find(key);
        return index == 2 && it != pages.end() ? it->second : CString();
    }
    DWORD GetActReportFlags(int, int) override { return 0; }
    BOOL ResolveMarketInfo(COrder*, BOOL) override { return FALSE; }
    BOOL FindMarketByCode(LPCTSTR, CMarketInfo*) override { return FALSE; }
    BOOL FindMarketByTradeType(int, CMarketInfo*) override { return FALSE; }
    BOOL ResolveCurrencyName(COrder*) override { return FALSE; }
    BOOL ResolveExchangeName(COrder*) override { return FALSE; }
    BOOL GetSourceName(WORD, char, CString&) override { return FALSE; }
};

// Returns the entries in the order the list shows them, which lets a test compare content and
// order in one step.
std::vector<std::string> ListTexts(HWND hDlg, int id) {
    std::vector<std::string> out;
    const int n = static_cast<int>(::SendDlgItemMessage(hDlg, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        // CB_GETLBTEXT is given no buffer size, so entries must stay shorter than these 300 bytes.
        char text[300] = {};
        ::SendDlgItemMessage(hDlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

// Both corners are mapped from screen to client coordinates in one call, the rectangle being taken
// as two points.
CRect ClientRectOf(HWND hDlg, int id) {
    CRect r;
    ::GetWindowRect(::GetDlgItem(hDlg, id), &r);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Every visible child lies inside the client area and no two of `ids`
// overlap.
void ExpectInsideAndApart(HWND hDlg, const std::vector<int>& ids) {
    CRect client;
    ::GetClientRect(hDlg, &client);
    // Goes through the direct children only and skips hidden ones, since controls out of use may
    // lie anywhere.
    for (HWND c = ::GetWindow(hDlg, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c))
            continue;
        const CRect r = ClientRectOf(hDlg, ::GetDlgCtrlID(c));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "control " << ::GetDlgCtrlID(c) << " is cut: " << r.left << "," << r.top << "," << r.right << ","
            << r.bottom << " in " << client.right << "x" << client.bottom;
    }
    // Compares each pair once: nine ids give 36 comparisons. Only the ids passed in are compared,
    // because some controls overlap by design, as the login pages do with the area they stand in.
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j) {
            CRect both;
            // IntersectRect is false for an empty intersection, so controls whose edges merely
            // touch count as apart.
            EXPECT_FALSE(both.IntersectRect(ClientRectOf(hDlg, ids[i]), ClientRectOf(hDlg, ids[j])))
                << ids[i] << " overlaps " << ids[j];
        }
}

TEST(TradeLoginNotices, TheNoticePagesAreViewSettings20002And20003) {
    // A null address leaves the key out of the configuration, while an empty or blank one enters
    // it without a usable value. Both must count as no page, and one usable address is enough for
    // TRUE.
    struct Case {
        const char* side;
        const char* bottom;
        BOOL named;
    } cases[] = {
        {"http://[SORVIK.HTMLSERVER]/broker/web/home.aspx", "https://broker.example/notice.aspx", TRUE},
        {"", "https://broker.example/notice.aspx", TRUE},
        {"  ", "", FALSE},
        {nullptr, nullptr, FALSE},
    };
    for (const Case& c : cases) {
        NoticeConfig config;
        if (c.side)
            config.pages[20002] = c.side;
        if (c.bottom)
            config.pages[20003] = c.bottom;
        // A neighbouring key with an address of its own, present in all rows; it must not be
        // picked up for either page.
        config.pages[20001] = "https://broker.example/other.aspx";
        // The outputs start filled, so the function has to empty them itself when a page is not
        // named.
        CString side = "x", bottom = "x";
        EXPECT_EQ(CLoginTrade2Dlg::GetBrokerNoticeAddresses(&config, side, bottom), c.named) << (c.side ? c.side : "-");
        // The expected side address is the expanded one; an address that is absent, empty or
        // starts with a space is expected as empty.
        const CString wantSide = c.side && *c.side && c.side[0] != ' ' ? CMenuCustomHandler::ExpandAddress(c.side) : CString();
        EXPECT_EQ(side, wantSide);
        // The bottom addresses in the table have no placeholder, so they are expected exactly as
        // given.
        EXPECT_EQ(bottom, c.bottom ? CString(c.bottom) : CString());
    }
    CString side, bottom;
    EXPECT_FALSE(CLoginTrade2Dlg::GetBrokerNoticeAddresses(nullptr, side, bottom));
    EXPECT_EQ(side.Find("[SORVIK"), -1);
}

// The broker's layout names no notice pages: the dialog opens without them.
// A configuration that names them shows both pages beside and below the
// rows, which stay where they stood and still follow the dialog's size.
TEST_F(TradeLoginDialog, TheBrokersNoticePagesStandBesideAndBelowTheRows) {
    // The broker's web pages, on a server of their own.
    sim::BrokerWebPages pages(g_env->broker->Store());
    sim::HttpServer server;
    pages.Register(server);
    ASSERT_TRUE(server.Start());
    // The port is known only once the server has started, so the host is put together and
    // registered after that.
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    web::AddTrustedHost(host);
    const std::string home = "http://" + host + "/broker/web/home.aspx";
    NoticeConfig config;
    config.pages[20002] = home.c_str();
    // The query makes the second address differ from the first while the same page is served for
    // both.
    config.pages[20003] = (home + "?part=2").c_str();
    CString shownSide, shownBottom;
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        EXPECT_EQ(::GetDlgItem(hDlg, 9610), nullptr) << "the broker's layout names no notice page";
        EXPECT_EQ(::GetDlgItem(hDlg, 9611), nullptr);
        CRect client, window;
        ::GetClientRect(hDlg, &client);
        ::GetWindowRect(hDlg, &window);
        // Positions noted before the notice pages appear; the rows must be found at exactly these
        // places afterwards.
        const CRect okBefore = ClientRectOf(hDlg, IDOK), tabBefore = ClientRectOf(hDlg, 6945);
        CString side, bottom;
        ASSERT_TRUE(CLoginTrade2Dlg::GetBrokerNoticeAddresses(&config, side, bottom));
        // Called directly with the addresses of the test's own configuration, since the service's
        // configuration names none. A second call must refuse, or the dialog would grow twice.
        ASSERT_TRUE(dlg.ShowBrokerNotices(side, bottom));
        EXPECT_FALSE(dlg.ShowBrokerNotices(side, bottom)) << "shown once";
        CRect grown, movedWindow;
        ::GetClientRect(hDlg, &grown);
        ::GetWindowRect(hDlg, &movedWindow);
        EXPECT_EQ(movedWindow.TopLeft(), window.TopLeft()) << "the dialog grows where it stands";
        EXPECT_GT(grown.Width(), client.Width() + 240);
        EXPECT_GT(grown.Height(), client.Height() + 100);
        EXPECT_EQ(ClientRectOf(hDlg, IDOK), okBefore) << "the rows stay";
        EXPECT_EQ(ClientRectOf(hDlg, 6945), tabBefore);
        const CRect sideRect = ClientRectOf(hDlg, 9610), bottomRect = ClientRectOf(hDlg, 9611);
        // Worked out for a client area of 500 by 400: the side page starts at 505, is 240 wide and
        // 395 high. The bottom page starts at 405 and is 745 wide, so it runs below the rows and
        // the side page alike and ends at the same right edge.
        EXPECT_EQ(sideRect.left, client.right + 5);
        EXPECT_EQ(sideRect.Width(), 240);
        EXPECT_EQ(sideRect.Height(), client.Height() - 5);
        EXPECT_EQ(bottomRect.top, client.bottom + 5);
        EXPECT_EQ(bottomRect.Width(), client.Width() + 245);
        EXPECT_EQ(bottomRect.Height(), 100);
        ExpectInsideAndApart(hDlg, {9610, 9611, IDOK, IDCANCEL, 6900, 6851, 6535, 6945, 6537});
        for (int i = 0; i < 2; ++i) {
            CHtmlMessageWnd* area = dlg.GetBrokerNotice(i);
            ASSERT_NE(area, nullptr);
            CString& shown = i == 0 ? shownSide : shownBottom;
            // The page arrives over the network, so the script is repeated until the expected
            // words are there or 10000 have passed. The last text read is kept and checked after
            // the dialog has closed, where a failure can print it.
            win32ui::PumpMessagesUntil([&] {
                return area->GetHtmlCtrl().ExecScript("document.body.innerText", &shown) && shown.Find("客服專線") >= 0;
            }, 10000);
        }
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
        {
            win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/tradelogin-notices.png").c_str());
            dlg.GetBrokerNotice(0)->GetHtmlCtrl().SaveViewToImage((std::string(pictures) + "/tradelogin-notice-side.png").c_str());
            dlg.GetBrokerNotice(1)->GetHtmlCtrl().SaveViewToImage((std::string(pictures) + "/tradelogin-notice-bottom.png").c_str());
        }
        // The new layout is the reference: a bigger dialog moves the buttons
        // by its growth, no more.
        ::SetWindowPos(hDlg, nullptr, 0, 0, movedWindow.Width() + 30, movedWindow.Height() + 20,
                       SWP_NOMOVE | SWP_NOZORDER);
        // Only the added 30 and 20 may move the button. A layout still measuring from the size
        // before the notices would add their space as well.
        EXPECT_EQ(ClientRectOf(hDlg, IDOK), okBefore + CPoint(30, 20));
        EXPECT_EQ(ClientRectOf(hDlg, 9611).top, bottomRect.top + 20);
    });
    // Stopped only now, when the dialog with its two pages is closed and nothing loads from it any
    // more.
    server.Stop();
    EXPECT_GE(shownSide.Find("客服專線"), 0) << shownSide.GetString();
    EXPECT_GE(shownBottom.Find("客服專線"), 0) << shownBottom.GetString();
}

TEST(TradeLoginBrokerList, OnlyFurtherBrokersAreChoices) {
    using Info = std::map<CString, CString>;
    // The id and the name of the service's own broker make one choice together, not two. A further
    // entry such as HLD2 adds another.
    EXPECT_EQ(CLoginTrade2Dlg::BrokerChoices(Info{{"BrokerID", "9800"}, {"BrokerName", "豪利達證券"}}).size(), 1u);
    EXPECT_EQ(CLoginTrade2Dlg::BrokerChoices(Info{{"BrokerID", "9800"}, {"BrokerName", "豪利達證券"}, {"HLD2", "豪利達期貨"}})
                  .size(),
              2u);
    EXPECT_EQ(CLoginTrade2Dlg::BrokerChoices(Info{{"HLD", ""}, {"HLD2", "豪利達期貨"}}).size(), 1u) << "no empty names";
    EXPECT_TRUE(CLoginTrade2Dlg::BrokerChoices(Info{}).empty());
}

// The broker's service names one broker: no list. With brokers to choose the
// list takes the top of the login area, the rows move under it and the
// window follows its buttons; the broker of the settings is selected.
TEST_F(TradeLoginDialog, TheBrokerListMovesTheRowsDownAndTheWindowFollowsItsButtons) {
    {
        // The inner block ends the registry object, and with it the open key, before the dialog
        // reads the setting. The name is written in lower case although the list's key is in upper
        // case.
        CQvcRegMgr reg(KEY_WRITE);
        reg.WriteProfileString("Settings", "BrokerName", "hld2");
    }
    const std::map<CString, CString> brokers{{"HLD", "豪利達證券"}, {"HLD2", "豪利達期貨"}};
    // Neither a position nor the -1 a list gives for no selection, so a callback that did not run
    // can be told from both.
    int selected = -2;
    ConnectByHand([&](CLoginHLDTradeDlg& dlg, HWND hDlg) {
        EXPECT_TRUE(CLoginTrade2Dlg::GetBrokerListChoices().empty()) << "no login entry before the first login";
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDlg, 1275)));
        // The controls that stand below the place of the list and have to move as one block.
        const int rows[] = {6945, 1201, 1202, 6535, 236, 6900, 6851, IDOK, IDCANCEL};
        std::map<int, CRect> before;
        for (int id : rows)
            before[id] = ClientRectOf(hDlg, id);
        const CRect logo = ClientRectOf(hDlg, 6537), area = ClientRectOf(hDlg, 6536);
        CRect client;
        ::GetClientRect(hDlg, &client);
        const int gapBefore = client.bottom - before[IDOK].bottom;
        dlg.LayoutForBrokerList(brokers);
        HWND list = ::GetDlgItem(hDlg, 1275);
        ASSERT_TRUE(::IsWindowVisible(list));
        const CRect listRect = ClientRectOf(hDlg, 1275);
        EXPECT_EQ(listRect.TopLeft(), area.TopLeft()) << "in the place of the login area";
        EXPECT_EQ(listRect.Width(), area.Width());
        EXPECT_LT(listRect.Height(), 40) << "a closed list";
        // The rows move by the height of the closed list and a gap of 6: a list 24 high shifts
        // them by 30.
        const int shift = listRect.Height() + 6;
        for (int id : rows)
            EXPECT_EQ(ClientRectOf(hDlg, id), before[id] + CPoint(0, shift)) << id;
        EXPECT_EQ(ClientRectOf(hDlg, 6537), logo) << "the logo above stays";
        EXPECT_GE(ClientRectOf(hDlg, 6945).top, listRect.bottom + 6);
        ::GetClientRect(hDlg, &client);
        // The window grows with its rows, so the margin of 6 below the buttons must hold and no
        // button may be cut off.
        EXPECT_EQ(client.bottom, ClientRectOf(hDlg, IDOK).bottom + 6) << "the window follows its buttons";
        EXPECT_GT(gapBefore, 0);
        ExpectInsideAndApart(hDlg, {1275, 6945, 6537, 1201, 1202, 6535, 6900, 6851, IDOK, IDCANCEL});
        // The choices come from a map, so they are listed in the order of their keys: HLD before
        // HLD2.
        EXPECT_EQ(ListTexts(hDlg, 1275), (std::vector<std::string>{"豪利達證券", "豪利達期貨"}));
        selected = static_cast<int>(::SendMessage(list, CB_GETCURSEL, 0, 0));
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/tradelogin-brokerlist.png").c_str());
        // Shown once; and the moved rows are the reference of later sizes.
        dlg.LayoutForBrokerList(brokers);
        // The second call must leave the rows alone; shifting again would put the button at twice
        // the distance.
        EXPECT_EQ(ClientRectOf(hDlg, IDOK), before[IDOK] + CPoint(0, shift));
        CRect window;
        ::GetWindowRect(hDlg, &window);
        ::SetWindowPos(hDlg, nullptr, 0, 0, window.Width(), window.Height() + 24, SWP_NOMOVE | SWP_NOZORDER);
        // Enlarging by 24 adds to the shift already made. If the old positions were still the
        // reference, the button would jump back up by `shift`.
        EXPECT_EQ(ClientRectOf(hDlg, IDOK), before[IDOK] + CPoint(0, shift + 24));
        // The list belongs to the top of the dialog and does not follow the bottom edge as the
        // buttons do.
        EXPECT_EQ(ClientRectOf(hDlg, 1275), listRect);
        // Without rows moved the window already fits: nothing changes.
        dlg.FitHeightToButtons();
        // The button followed the extra 24, so the margin below it is already right; fitting twice
        // must end at the same place as fitting once.
        const CRect fitted = ClientRectOf(hDlg, IDOK);
        dlg.FitHeightToButtons();
        EXPECT_EQ(ClientRectOf(hDlg, IDOK), fitted);
        ::GetClientRect(hDlg, &client);
        EXPECT_EQ(client.bottom, fitted.bottom + 6);
    });
    // HLD2 is the second entry. The first would be 0, so the setting really chose it.
    EXPECT_EQ(selected, 1) << "the broker the settings name, ignoring case";
    CQvcRegMgr reg(KEY_WRITE);
    // The registry outlives the test; an entry left here would preselect a broker in later
    // dialogs.
    reg.WriteProfileString("Settings", "BrokerName", "");
}

// The further UIDs of the multi-account store: the box is offered once the
// store holds some, starts off and is kept; checked, the login logs them in
// with the login password after the main UID, drops the one refused (with
// the broker's words) and saves the store; unchecked, nothing more is sent.
TEST_F(TradeLoginDialog, FurtherUIDsLogInAfterTheMainOneOnlyWhenAsked) {
    const char* kFurther = "C334455667";
    const char* kRefused = "D445566778";
    sim::BrokerStore& bs = g_env->broker->Store();
    // The broker's store lasts for the whole run, so the users are added only when they are not
    // there yet, as when the test is repeated.
    if (!bs.HasUser(kFurther)) {
        ASSERT_TRUE(bs.AddUser(kFurther, kPassword, "林多帳"));
        ASSERT_TRUE(bs.AddAccount({"9800041", kFurther, "S", "林多帳"}));
        // This user has a different password from the main login. The further logins use the main
        // one's password, so this UID is bound to be refused.
        ASSERT_TRUE(bs.AddUser(kRefused, "other-Pw-77", "吳不同"));
        ASSERT_TRUE(bs.AddAccount({"9800042", kRefused, "S", "吳不同"}));
    }
    // Logs in once by hand and returns the result, whether the box was offered and whether it was
    // checked when the dialog opened. `check` is what the person then sets, and it is applied only
    // when the box is visible.
    auto login = [&](int check) {
        BOOL shown = FALSE, checked = TRUE;
        const int result = ConnectByHand([&](CLoginHLDTradeDlg&, HWND hDlg) {
            HWND box = ::GetDlgItem(hDlg, 1203);
            shown = box && ::IsWindowVisible(box);
            checked = ::IsDlgButtonChecked(hDlg, 1203) == BST_CHECKED;
            if (shown) {
                ::CheckDlgButton(hDlg, 1203, check ? BST_CHECKED : BST_UNCHECKED);
                ExpectInsideAndApart(hDlg, {1201, 1202, 1203, 6945, 6535});
                if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
                    win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/tradelogin-otheruids.png").c_str());
            }
            Type(*static_cast<CLoginHLDTradeDlg*>(CWnd::FromHandlePermanent(hDlg)), 0, 6523, kLogin);
            Type(*static_cast<CLoginHLDTradeDlg*>(CWnd::FromHandlePermanent(hDlg)), 0, 6534, kPassword);
            win32ui::ClickDlgItem(hDlg, IDOK);
        });
        return std::make_tuple(result, shown, checked);
    };
    // The first login of the run: the store is read with it and is empty.
    auto [first, firstShown, firstChecked] = login(1);
    ASSERT_EQ(first, 1) << status.GetString();
    EXPECT_FALSE(firstShown) << "no further UIDs: nothing to offer";
    EXPECT_FALSE(firstChecked);
    // Asked with 1, but the box was not visible and could not be checked, so the stored choice
    // stays off.
    EXPECT_EQ(GetUserSettingStore()->TradeLogin().TradeLoginOtherUIDs, 0);
    CAccountMgr* store = GetAccountMgr();
    ASSERT_NE(store, nullptr);
    store->AddUIDItem(kFurther, "");
    store->AddUIDItem(kRefused, "");
    // One default account belongs to the UID that will be refused and one to the main login, so
    // the later checks can tell a targeted removal from clearing all defaults.
    store->SetDefAcc("S", "9800042");
    store->SetDefAcc("F", "F900031");
    // Ties the account to its UID in the store, which is what lets the default account be
    // recognised as belonging to the dropped one.
    if (CUIDItem* refused = store->FindUIDItem(kRefused))
        refused->AddAcc("9800042", 1);
    ASSERT_EQ(store->Save(), 1);
    // Kept over the following disconnects and logins, so the registry has to go on using this same
    // entry for the service.
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);

    // Offered, off: the customer leaves it off and only the main UID logs in.
    mgr.Connect(0, 0, &silent);
    texts.clear();
    auto [second, secondShown, secondChecked] = login(0);
    ASSERT_EQ(second, 1) << status.GetString();
    EXPECT_TRUE(secondShown);
    EXPECT_FALSE(secondChecked) << "off unless asked";
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(entry->FindUID(kFurther), nullptr) << "not logged in unasked";
    // Both UIDs are still stored: leaving the box unchecked sends nothing for them and drops
    // nothing either.
    EXPECT_EQ(GetAccountMgr()->GetUIDCount(), 2);

    // Asked: the further UID logs in, the refused one leaves the store.
    mgr.Connect(0, 0, &silent);
    texts.clear();
    auto [third, thirdShown, thirdChecked] = login(1);
    ASSERT_EQ(third, 1) << status.GetString();
    EXPECT_TRUE(thirdShown);
    EXPECT_FALSE(thirdChecked);
    EXPECT_EQ(GetUserSettingStore()->TradeLogin().TradeLoginOtherUIDs, 1) << "kept in the settings";
    ASSERT_NE(entry->FindUID(kFurther), nullptr) << "logged in after the main UID";
    EXPECT_EQ(entry->FindUID(kRefused), nullptr);
    const std::string refusedText = std::string(kRefused) + " " + Text(59397).GetString() + "，" +
                                    Text(59398).GetString() + "。" + Text(59399).GetString();
    // Exactly one message: the refused UID is named, while the main login and the accepted further
    // one stay silent.
    EXPECT_EQ(texts, (std::vector<std::string>{refusedText}));
    // Asked for again and not reused from before, since the login may have replaced or reloaded
    // the store.
    store = GetAccountMgr();
    EXPECT_NE(store->FindUIDItem(kFurther), nullptr);
    EXPECT_EQ(store->FindUIDItem(kRefused), nullptr) << "dropped";
    EXPECT_TRUE(store->GetDefAcc("S").IsEmpty()) << "its default account went with it";
    EXPECT_EQ(store->GetDefAcc("F"), CString("F900031")) << "other defaults stay";
    // Saved: the file read again no longer holds the refused UID.
    CAccountMgr reread;
    // A second object reads the file, so only what was really saved can answer, not the store
    // still in memory.
    ASSERT_EQ(reread.LoadFor(GetQvcPathMgr().GetUserDataDir(), kService), 1);
    EXPECT_EQ(reread.FindUIDItem(kRefused), nullptr);
    EXPECT_NE(reread.FindUIDItem(kFurther), nullptr);

    // The next dialog starts with the box checked, as kept.
    mgr.Connect(0, 0, &silent);
    // The box opens checked from the last choice; this login unchecks it, and the setting must
    // follow back to 0.
    auto [fourth, fourthShown, fourthChecked] = login(0);
    EXPECT_EQ(fourth, 1);
    EXPECT_TRUE(fourthShown);
    EXPECT_TRUE(fourthChecked);
    EXPECT_EQ(GetUserSettingStore()->TradeLogin().TradeLoginOtherUIDs, 0);

    // The log names the UIDs, never the password.
    CQVLog probe;
    const std::string path = probe.GetFilePath();
    QVLogFini();
    std::string log;
    ASSERT_TRUE(qvlog::ReadAllText(path, log));
    ASSERT_TRUE(QVLogInit((g_env->home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
    // The entry for the refused UID shows that the further logins are in this log, which gives the
    // search for the password its meaning.
    EXPECT_NE(log.find(std::string("Multi Account - LoginOtherUID(): ") + kRefused), std::string::npos);
    EXPECT_EQ(log.find(kPassword), std::string::npos);
}

// ---- logins under another account --------------------------------------------------

std::vector<std::string> ComboTexts(HWND hDlg, int id) {
    std::vector<std::string> out;
    const int n = static_cast<int>(::SendDlgItemMessage(hDlg, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[300] = {};
        ::SendDlgItemMessage(hDlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

// Setting the selection by message does not notify the dialog, so the change notice is sent by
// hand; without it the branch list would still show the branches of the former kind.
void SelectKind(HWND hDlg, int item) {
    ::SendDlgItemMessage(hDlg, RAZReLoginDlg::IDC_KIND, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(RAZReLoginDlg::IDC_KIND, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, RAZReLoginDlg::IDC_KIND)));
}

// The customer logged in silently, the broker's own branches in the
// service's set-up, a second customer whose account a re-login may name.
class OtherAccountLogin : public TradeLoginDialog {
protected:
    // Builds on the base set-up and then logs in, because logging in under another account needs a
    // login that already exists.
    void SetUp() override {
        TradeLoginDialog::SetUp();
        sim::BrokerStore& store = g_env->broker->Store();
        if (!store.HasUser(kOther)) {
            ASSERT_TRUE(store.AddUser(kOther, kOtherPassword, "王其他"));
            ASSERT_TRUE(store.AddAccount({"9800032", kOther, "S", "王其他"}));
        }
        ITSConfig* config = nullptr;
        ASSERT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
        ASSERT_TRUE(mgr.GetServiceObject(0)->GetConfig(&config));
        // Puts the broker's own branches in place of the two made up by the base class, since the
        // broker has to accept the branch sent with the account.
        ASSERT_EQ(config->SetInitData(g_env->broker->SetupXml(1, 10).c_str()), 1);
        config->Release();
        // There is no dialog in a silent login to ask for the password, so it is put into the
        // settings first.
        GetUserSettingStore()->TradeLogin().TradePWD = kPassword;
        ASSERT_EQ(mgr.Connect(0, 1, &silent), 1) << mgr.GetLastErrorText().GetString();
        // The silent login must also have made this service the acting one in the deal manager.
        ASSERT_EQ(DealMgr()->GetActServiceTSID(), CString(kService));
    }
    // Runs the re-login dialog; `person` acts in it, then Cancel is pressed
    // when it is still open.
    int RunReLogin(const std::function<void(HWND)>& person) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            ASSERT_NE(dynamic_cast<RAZReLoginDlg*>(e.dialog), nullptr);
            person(e.hDlg);
            // Asks the dialog whether it has ended and not whether its window exists: inside the
            // responder the window can still be there after a successful login.
            if (!e.dialog->IsEnded())
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        return mgr.LoginOtherAccount();
    }
    static void Fill(HWND hDlg, const char* account, const char* password) {
        ::SetDlgItemText(hDlg, RAZReLoginDlg::IDC_ACCOUNT, account);
        ::SetDlgItemText(hDlg, RAZReLoginDlg::IDC_PASSWORD, password);
    }
    static constexpr const char* kOther = "D334455667";
    static constexpr const char* kOtherPassword = "other-Pw-7710";
};

TEST_F(OtherAccountLogin, TheKindChoosesItsBranchesAndTheAccountLogsInForTheSameCustomer) {
    std::vector<std::string> stockBranches, futBranches, kinds;
    std::vector<std::string> seen;
    CString padded;
    BOOL stayedOpen = FALSE;
    const int done = RunReLogin([&](HWND hDlg) {
        kinds = ComboTexts(hDlg, RAZReLoginDlg::IDC_KIND);
        stockBranches = ComboTexts(hDlg, RAZReLoginDlg::IDC_BRANCH);
        // Item 1 is the futures kind and item 0 the securities kind. The test returns to 0 because
        // the accounts it fills in are securities accounts.
        SelectKind(hDlg, 1);
        futBranches = ComboTexts(hDlg, RAZReLoginDlg::IDC_BRANCH);
        SelectKind(hDlg, 0);
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            win32ui::RenderWindowToPng(hDlg, (std::string(pictures) + "/relogin.png").c_str());
        // Another customer's account is refused and this login stays.
        Fill(hDlg, "9800032", kOtherPassword);
        // Account and password are right in themselves, but the account belongs to the second
        // customer. The broker therefore names another UID, and that is the reason for the
        // refusal.
        win32ui::ClickDlgItem(hDlg, IDOK);
        // Copied before the second attempt, so the refusal can be checked apart from anything
        // shown later.
        seen = texts;
        stayedOpen = ::IsWindow(hDlg);
        // The customer's own account logs in.
        Fill(hDlg, "9800031", kPassword);
        // The same dialog is used again with the customer's own account, which shows that a
        // refusal leaves it fit for another try.
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(done, 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(kinds, (std::vector<std::string>{Text(37497).GetString(), Text(37498).GetString()}));
    EXPECT_EQ(stockBranches, std::vector<std::string>{"台北分公司-9800"});
    EXPECT_EQ(futBranches, std::vector<std::string>{"期貨部-F900"});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Text(38971).GetString());
    EXPECT_TRUE(stayedOpen);
    const CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    // The settings describe the second attempt: method 2 stands for a login by branch and account,
    // and nothing of the refused account is kept.
    EXPECT_EQ(t.TradeMethod, 2);
    EXPECT_EQ(t.TradeIVACNO, CString("9800031"));
    EXPECT_EQ(t.TradeBID, CString("9800"));
    // The broker was asked by branch and account and named the same UID.
    EXPECT_EQ(g_env->broker->LastParams("eAccountStatusHtm.aspx")["u0"], "9800-9800031");
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
    EXPECT_EQ(mgr.GetConnState(), 2);
}

TEST_F(OtherAccountLogin, InputChecksAndAnAccountAlreadyHeldSendNothing) {
    // The current login holds "9800-0000123" (as a broker naming its accounts
    // by branch would).
    CTradeSvcLoginEntry* entry = GetTradeSvcLoginRegistry().FindByServiceID(kService);
    ASSERT_NE(entry, nullptr);
    // Entered straight into the registry to get an account in the form \"branch-account\", which
    // is what the dialog compares with before it sends anything.
    VTP_ACCOUNT_INFO held{};
    std::strcpy(held.tradeId, "9800-0000123");
    std::strcpy(held.uid, kLogin);
    entry->AddAccount(held);
    struct Case {
        const char* account;
        const char* password;
        UINT message;
        // What the account field shows afterwards. With the password missing \"123\" stays as
        // typed, so the padding takes place only once both fields have passed their checks.
        const char* shownAccount;
    };
    // In the last row \"123\" is padded to \"0000123\" and joined with branch 9800, which gives
    // exactly the account held above; hence message 37509 in place of a login.
    const Case cases[] = {
        {"", kPassword, 59394, ""},
        {"  ", kPassword, 59394, "  "},
        {"123", "", 59388, "123"},
        {"123", kPassword, 37509, "0000123"},
    };
    for (const Case& c : cases) {
        texts.clear();
        // Counted before the dialog opens. An equal count afterwards shows that the refusal came
        // from the dialog and not from the broker.
        const std::size_t requests = g_env->broker->RequestCount();
        CString shown;
        const int done = RunReLogin([&](HWND hDlg) {
            Fill(hDlg, c.account, c.password);
            win32ui::ClickDlgItem(hDlg, IDOK);
            char text[64] = {};
            ::GetDlgItemText(hDlg, RAZReLoginDlg::IDC_ACCOUNT, text, sizeof text);
            shown = text;
        });
        EXPECT_EQ(done, 0) << c.account;
        ASSERT_EQ(texts.size(), 1u) << c.account;
        EXPECT_EQ(texts[0], Text(c.message).GetString()) << c.account;
        EXPECT_EQ(shown, CString(c.shownAccount)) << c.account;
        EXPECT_EQ(g_env->broker->RequestCount(), requests) << c.account;
    }
    // Padding fills up to seven digits: \"123\" gets four zeros, while seven or eight digits are
    // returned unchanged and not cut.
    EXPECT_EQ(RAZReLoginDlg::PadAccount("12345678"), CString("12345678"));
    EXPECT_EQ(RAZReLoginDlg::PadAccount("1234567"), CString("1234567"));
}

TEST_F(OtherAccountLogin, TheFuturesPasswordLoginKeepsTheIdAndItsPassword) {
    // The dialog takes the id it shows from here and does not let it be edited, so only the
    // password is asked for.
    GetUserSettingStore()->LoginID(kLogin);
    GetUserSettingStore()->TradeLogin().TradeKeepFutOptPass = 0;
    CString idShown;
    BOOL idEnabled = TRUE;
    // The two start with different values, so they can only be equal below if the dialog answered
    // both messages.
    LRESULT dragIcon = 0, ownIcon = -1;
    std::vector<std::string> seen;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ASSERT_NE(dynamic_cast<CFutOptPassDlg*>(e.dialog), nullptr);
        char text[64] = {};
        ::GetDlgItemText(e.hDlg, CFutOptPassDlg::IDC_ID, text, sizeof text);
        idShown = text;
        idEnabled = ::IsWindowEnabled(::GetDlgItem(e.hDlg, CFutOptPassDlg::IDC_ID));
        // Dragged while minimised it shows its own icon.
        dragIcon = ::SendMessage(e.hDlg, 0x0037 /* query drag icon */, 0, 0);
        ownIcon = ::SendMessage(e.hDlg, WM_GETICON, ICON_BIG, 0);
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            win32ui::RenderWindowToPng(e.hDlg, (std::string(pictures) + "/futoptpassword.png").c_str());
        ::SetDlgItemText(e.hDlg, CFutOptPassDlg::IDC_PASSWORD, "wrong-Pw-1");
        // First a wrong password: the dialog has to stay open, with one message noted in `seen`,
        // so that the second attempt can follow in it.
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        seen = texts;
        ::SendDlgItemMessage(e.hDlg, CFutOptPassDlg::IDC_KEEP, BM_SETCHECK, BST_CHECKED, 0);
        ::SetDlgItemText(e.hDlg, CFutOptPassDlg::IDC_PASSWORD, kPassword);
        // With the right password and the box checked this attempt must succeed; the settings
        // below then hold the id, the password and the wish to keep it.
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        if (!e.dialog->IsEnded())
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_EQ(mgr.LoginOtherAccountPrompt(), 1) << mgr.GetLastErrorText().GetString();
    EXPECT_EQ(idShown, CString(kLogin));
    EXPECT_FALSE(idEnabled);
    EXPECT_NE(dragIcon, 0);
    EXPECT_EQ(dragIcon, ownIcon);
    EXPECT_EQ(seen.size(), 1u);   // the broker's refusal
    const CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
    EXPECT_EQ(t.TradeFOID, CString(kLogin));
    EXPECT_EQ(t.TradeFutOptPass, CString(kPassword));
    // Set to 0 before the dialog opened, so the 1 comes from the box checked in it.
    EXPECT_EQ(t.TradeKeepFutOptPass, 1);
    // The futures login belongs to the same customer and must not replace the login of the service
    // or drop its connection.
    EXPECT_EQ(mgr.GetServiceLoginID(0), CString(kLogin));
    EXPECT_EQ(mgr.GetConnState(), 2);
}

TEST(TradeLoginIds, BadIdsAreThoseWithWideCharactersPunctuationOrSpace) {
    // Letters and digits alone pass. The others fail for one reason each: a tab at the end, a full
    // stop in the middle and a wide character at the start.
    EXPECT_FALSE(CLoginTrade2Dlg::IsBadLoginID("A123456789"));
    EXPECT_TRUE(CLoginTrade2Dlg::IsBadLoginID("A12345678\t"));
    EXPECT_TRUE(CLoginTrade2Dlg::IsBadLoginID("A1234.5678"));
    EXPECT_TRUE(CLoginTrade2Dlg::IsBadLoginID("林123"));
}

} // namespace
