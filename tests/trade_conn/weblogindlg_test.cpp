// The other trade login dialogs against the simulated broker through the real
// libtshld.so: the web trade login (the broker's web login page in the
// dialog, its launch values through the frame manager, the launch token in
// place of the password, the start after a launch), and the account-number
// login dialog.
#include "trade/connection/loginrmqtradedlg.h"
#include "trade/connection/logintradewebdlg.h"
#include "trade/connection/mgrvt2.h"
#include "trade/connection/tradequerydlg.h"
#include "trade/connection/tradesvcconfig.h"
#include "trade/connection/tradesvcloginreg.h"

#include "app/framemgr/framemgr.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "qvtradeproxy/tradeproxy.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "simbroker/broker.h"
#include "simbroker/webpages.h"
#include "test_home.h"
#include "web/htmlmessagewnd.h"
#include "web/websettings.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/process.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// The service id under which the environment registers the broker's service. The fixtures use the
// same id to get the service's object and configuration, so the two have to agree.
const char* kService = "tshld";
const char* kLogin = "C334455667";
const char* kPassword = "web-Pw-7731";

// What the tests of this program share: one simulated broker with one customer, the web server
// with its login pages, the log and the registered trade service. It is set up once, so whatever a
// test changes in it, such as the broker's web trading, has to be put back by that test's fixture.
class WebLoginEnv : public ::testing::Environment {
public:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        home = std::make_unique<sorvik::test::TempHome>();
        // Logging goes into the temporary home and starts before the broker and the trade library,
        // so that what they log can be searched by the tests.
        ASSERT_TRUE(QVLogInit((home->str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, QVLOG_OPT_SYNC_ERRORS));
        broker = std::make_unique<sim::SimBroker>();
        std::string error;
        ASSERT_TRUE(broker->Start(&error)) << error;
        sim::BrokerStore& s = broker->Store();
        ASSERT_TRUE(s.AddUser(kLogin, kPassword, "林網登"));
        ASSERT_TRUE(s.AddAccount({"9800041", kLogin, "S", "林網登"}));
        // The pages work on the broker's own store. A login in the web page and a login through
        // the trade library therefore see the same customer and the same launch tokens.
        pages = std::make_unique<sim::BrokerWebPages>(s);
        pages->Register(server);
        ASSERT_TRUE(server.Start());
        // The server has to be running first, because the port that makes up the trusted host is
        // read from it.
        web::AddTrustedHost("127.0.0.1:" + std::to_string(server.Port()));
        QVS_TSINFO ts{};
        std::strcpy(ts.ID, kService);
        std::strcpy(ts.Name, "豪利達證券");
        ASSERT_TRUE(QVSAddTS(&ts));
        ASSERT_TRUE(VTInit(nullptr, "", TSHLD_LIBRARY_DIR, nullptr));
        // The files of the login entries are sent to the temporary home as well, so a run doesn't
        // touch a user's own folder.
        CTradeSvcLoginEntry::SetUIDFolder((home->str() + "/program/USER/UID").c_str());
        // The program's registry, through which the trade connection reaches
        // the session settings and the managers.
        GetQvcMgr();
    }
    // Shut down from the outside in: the web server goes first, since its pages read the broker's
    // store, and the log is closed before the home that contains its files is reset.
    void TearDown() override {
        server.Stop();
        broker->Stop();
        broker.reset();
        QVLogFini();
        home.reset();
    }
    std::string LoginPage() const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + "/broker/web/webtrade/login.aspx";
    }
    // Everything the program logged so far.
    std::string Logs() const {
        // Reads the whole log folder from disk, subfolders included, into one text. The log
        // belongs to the environment, so text logged by an earlier test is found too and a search
        // covers the run up to this point.
        std::string all;
        for (const auto& f : std::filesystem::recursive_directory_iterator(home->path() / "Log")) {
            if (!f.is_regular_file())
                continue;
            std::ifstream in(f.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            all += text.str();
        }
        return all;
    }
    std::unique_ptr<sorvik::test::TempHome> home;
    std::unique_ptr<sim::SimBroker> broker;
    std::unique_ptr<sim::BrokerWebPages> pages;
    sim::HttpServer server;
};

// Registered while the program's globals are initialised, but googletest calls SetUp later, when
// the tests run. Until then the broker and the pages behind this pointer are null. googletest owns
// the object and deletes it, so nothing here may.
WebLoginEnv* g_env = static_cast<WebLoginEnv*>(::testing::AddGlobalTestEnvironment(new WebLoginEnv));

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

// An application object for runs that have none: constructing a CWinApp makes it the one AfxGetApp
// returns. The registry key of its own keeps profile values written by the dialogs apart from
// those of the real program.
class WebLoginTestApp : public CWinApp {
public:
    WebLoginTestApp() {
        SetRegistryKey("Velmora\\WebLoginTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

// The launch text a web login page hands over (URL-encoded as the page
// sends it).
std::string LaunchText(const std::string& token) {
    // Only = and & are encoded, as the id, the date and the token need no escaping here. The
    // result has the form a%3D...%26b%3D20261220%26c%3D followed by the token. The receiver has to
    // decode it before it can split it into fields.
    std::string text = "a=" + std::string(kLogin) + "&b=20261220&c=" + token, out;
    for (char c : text)
        out += c == '=' ? std::string("%3D") : c == '&' ? std::string("%26") : std::string(1, c);
    return out;
}

// Gives each test a fresh trade manager and frame manager on top of the shared broker. Tests
// either call mgr.Connect and let it open the dialog, or build the dialog themselves, in which
// case InitTSObject and SetService must come before it is shown.
class OtherLoginDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.Install(win32ui::SetMessageBoxResponder, sorvik::test::Answer(IDOK, &texts));
        qvBoxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &texts));
        CUserSettings* s = GetUserSettingStore();
        s->Name(kLogin);
        s->Password("");
        // The user settings are shared by the whole process. The trade login part is saved, then
        // emptied, so that launch values or an account left by another test can't influence this
        // one; TearDown writes the saved copy back.
        settingsBefore = s->TradeLogin();
        s->TradeLogin() = CTradeLoginSettings{};
        if (!AfxGetApp())
            app = std::make_unique<WebLoginTestApp>();
        frames = new CFrameMgr;
        ASSERT_TRUE(frames->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // The handle is kept beside the pointer, so TearDown can ask whether the window still
        // exists without going through frames.
        framesHwnd = frames->m_hWnd;
        AfxGetApp()->m_pMainWnd = frames;
        ASSERT_TRUE(mgr.InitPos(nullptr));
        ASSERT_EQ(mgr.GetServiceCount(), 1);
        ITSObject* obj = nullptr;
        ASSERT_TRUE(VTPGetTSObject(kService, &obj, nullptr)) << VTPGetLastLoadError();
        ASSERT_TRUE(obj->GetConfig(&config));
        // The service object is needed just to reach the configuration. The config pointer is kept
        // for the whole test and given back in TearDown.
        obj->Release();
        // The last step, because it sends the broker's setup through config, which is obtained
        // just above.
        SetWebTrading(webTrading);
    }
    // The order matters: the connection is closed while the manager still has its window, web
    // trading is switched off while config is still held, and the main window pointer is cleared
    // before the frame window is destroyed. The application object goes last, after the remaining
    // messages have been handled.
    void TearDown() override {
        win32ui::SetDialogResponder({});
        if (mgr.GetConnState() != 0)
            mgr.Connect(0, 0, &silent);
        SetWebTrading(false);
        if (config)
            config->Release();
        mgr.TermPre();
        mgr.DestroyWindow();
        GetTradeSvcLoginRegistry().RemoveAll();
        AfxGetApp()->m_pMainWnd = nullptr;
        if (::IsWindow(framesHwnd))
            ::DestroyWindow(framesHwnd);
        win32ui::PumpPendingMessages();
        GetUserSettingStore()->TradeLogin() = settingsBefore;
        app.reset();
    }
    // A broker that runs web trading names its web login page.
    void SetWebTrading(bool on) {
        // Switching the broker isn't enough, since the program knows it from the setup text. The
        // flag is set first, then the text is generated anew and loaded into the configuration.
        g_env->broker->SetWebTrading(on);
        ASSERT_EQ(config->SetInitData(g_env->broker->SetupXml(1, 10).c_str()), 1);
    }

    // Runs the web login dialog in the frame manager's modal slot; `person`
    // acts in it and Cancel is pressed when it is still open.
    INT_PTR RunWebDialog(const std::string& url, const std::function<void(CLoginTradeWebDlg&, HWND)>& person) {
        // A failed ASSERT inside person leaves that callback alone, so control comes back here and
        // the dialog is still cancelled instead of waiting for ever in its modal loop.
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            auto* dlg = dynamic_cast<CLoginTradeWebDlg*>(e.dialog);
            ASSERT_NE(dlg, nullptr);
            person(*dlg, e.hDlg);
            if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg)) {
                // Taken before Cancel, while the lines still tell why the login didn't finish. A
                // dialog that closed by itself skips this, and its lines are read after the modal
                // call, when dlg still exists.
                status = dlg->GetStatusLines();
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
        CLoginTradeWebDlg dlg(&mgr, nullptr);
        EXPECT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
        dlg.SetService(0, config);
        dlg.SetUrl(url.c_str());
        // Shown through the frame manager and not with DoModal, because launch messages sent to
        // the frame window are passed on to the dialog running in its modal slot.
        const INT_PTR result = frames->DoModalTracked(&dlg);
        if (status.IsEmpty())
            status = dlg.GetStatusLines();
        return result;
    }
    // Pumps messages for up to 30 seconds until a document has loaded, and returns false if the
    // time runs out. With a title it waits for that very page, so a start page that is already
    // complete doesn't count; a null title accepts any document. The HTML area may not exist yet,
    // hence the null check.
    static bool PageReady(CLoginTradeWebDlg& dlg, const char* title) {
        return win32ui::PumpMessagesUntil(
            [&] {
                CHtmlMessageWnd* html = dlg.GetHtmlArea();
                return html && html->GetHtmlCtrl().IsDocumentComplete() &&
                       (!title || html->GetHtmlCtrl().GetLocationName() == title);
            },
            30000);
    }

    // Read by SetUp, so a derived fixture has to set it in its constructor; a later change would
    // not reach the broker.
    bool webTrading = false;
    // Shared by both responders below and declared before them, so it is still there when they are
    // destroyed.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes;
    CTradeLoginSettings settingsBefore;
    std::unique_ptr<CWinApp> app;
    CFrameMgr* frames = nullptr;
    HWND framesHwnd = nullptr;
    ITSConfig* config = nullptr;
    CMgrVT2 mgr;
    int silent = 1;
    CString status;
};

class WebTradeLogin : public OtherLoginDialogs {
protected:
    // googletest constructs the fixture before it calls SetUp, which makes this early enough for
    // the broker's setup to name the web login page.
    WebTradeLogin() { webTrading = true; }
};

// The full path of a web login: Connect opens the dialog, the form is submitted to the test's
// server, and the launch values it answers with log the customer in. The dialog closes by itself
// and the query dialog follows.
TEST_F(WebTradeLogin, TheBrokersLoginPageLogsInThroughTheFrameManager) {
    // A service whose broker names a web login page opens the web dialog
    // from the trade login, in the frame manager's modal slot.
    int opened = 0;
    BOOL loginUp = FALSE;
    int queries = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        // The same responder also gets the query dialog shown in the course of the login. It
        // closes on its own, so the responder waits for its end and counts it, with no button
        // pressed.
        if (auto* query = dynamic_cast<CTradeQueryDlg*>(e.dialog)) {
            win32ui::PumpMessagesUntil([&] { return query->IsEnded() != FALSE; }, 20000);
            ++queries;
            return;
        }
        auto* dlg = dynamic_cast<CLoginTradeWebDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        ++opened;
        // Asked while the dialog is open; the same question after Connect has to give FALSE, which
        // shows that the slot is released again.
        loginUp = frames->IsLoginDialogUp(FALSE);
        // The configured address names the program's HTML server; here the
        // page is the test's server.
        ASSERT_TRUE(dlg->GetHtmlArea()->SetHtmlUrl(g_env->LoginPage().c_str(), ""));
        ASSERT_TRUE(PageReady(*dlg, "網路交易登入"));
        CQVHtmlCtrl& page = dlg->GetHtmlArea()->GetHtmlCtrl();
        ASSERT_TRUE(page.SetFieldValue("ID", kLogin));
        ASSERT_TRUE(page.SetFieldValue("PWD", kPassword));
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            page.SaveViewToImage((std::string(pictures) + "/tradelogin-web.png").c_str());
        ASSERT_TRUE(page.SubmitForm(0));
        win32ui::PumpMessagesUntil([&] { return !::IsWindow(e.hDlg) || !::IsWindowVisible(e.hDlg); }, 30000);
        // Reached with the window still visible only if the login failed or timed out. The status
        // lines are kept for the failure message and Cancel ends the modal loop, so that Connect
        // can return.
        if (::IsWindow(e.hDlg) && ::IsWindowVisible(e.hDlg)) {
            status = dlg->GetStatusLines();
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        }
    });
    EXPECT_EQ(mgr.Connect(0, 1, nullptr), 1) << status.GetString();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(loginUp);
    EXPECT_FALSE(frames->IsLoginDialogUp(FALSE));
    EXPECT_EQ(mgr.TradeConnState(0), 2);
    EXPECT_EQ(std::string(mgr.GetServiceLoginID(0).GetString()), kLogin);
    EXPECT_EQ(queries, 1);
    // The launch values served this one login; neither token nor password
    // was written to a log.
    EXPECT_EQ(GetUserSettingStore()->TradeLogin().LaunchKind, 0);
    const std::string logs = g_env->Logs();
    EXPECT_EQ(logs.find(kPassword), std::string::npos);
    // The token was made by the login page and isn't known to the test. It looks for the field
    // name that stands before the token in the decoded launch text.
    EXPECT_EQ(logs.find("&c="), std::string::npos);
}

TEST_F(WebTradeLogin, ALaunchedServiceLogsInByItselfWithItsToken) {
    const std::string token = g_env->broker->Store().NewLaunchToken(kLogin);
    ASSERT_FALSE(token.empty());
    CUserSettings* s = GetUserSettingStore();
    // Here the text is handed over already decoded, unlike the one from LaunchText, and goes
    // straight into the user settings. It has to be there before the dialog opens, because the
    // marked service starts its login without a message or a click.
    CFrameMgr::ParseLaunchText(CString(("a=" + std::string(kLogin) + "&b=20261220&c=" + token).c_str()), *s);
    CTradeSvcConfig* svc = GetTradeSvcConfig(kService);
    ASSERT_NE(svc, nullptr);
    svc->SetLaunchMark(1);
    // The callback presses nothing and waits for the dialog to vanish. If it doesn't within 30
    // seconds, RunWebDialog cancels it and the result is no longer IDOK.
    const INT_PTR result = RunWebDialog("", [&](CLoginTradeWebDlg&, HWND hDlg) {
        win32ui::PumpMessagesUntil([&] { return !::IsWindowVisible(hDlg); }, 30000);
    });
    EXPECT_EQ(result, IDOK) << status.GetString();
    // The mark is used up by the login, so opening the dialog again would not start one by itself.
    EXPECT_FALSE(svc->HasLaunchMark());
    EXPECT_EQ(mgr.TradeConnState(0), 2);
    EXPECT_EQ(g_env->Logs().find(token), std::string::npos);
}

// What reaches the dialog through the frame manager's launch request.
struct LaunchCase {
    const char* name;
    bool validToken;
    bool dialogInSlot;   // the dialog runs in the frame manager's modal slot
    bool loggedIn;
};

// The fixture derives from a plain test class, so the parameter comes in through
// WithParamInterface, which TEST_P needs for GetParam.
class WebLaunchAnswer : public WebTradeLogin, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(WebLaunchAnswer, IsTakenOnlyByTheRunningDialogAndOnlyWithAGoodToken) {
    const LaunchCase& c = GetParam();
    // The bad token is a fixed text that this test didn't get from the broker's store, so the
    // refusal comes from the broker's check and not from a missing field.
    const std::string token = c.validToken ? g_env->broker->Store().NewLaunchToken(kLogin)
                                           : std::string("0123456789abcdef0123456789abcdef");
    const std::string launch = LaunchText(token);
    if (!c.dialogInSlot) {
        // No web dialog runs: the answer is dropped and nothing is stored.
        frames->SendMessage(WM_FRAMEMGR_LAUNCH, 1, reinterpret_cast<LPARAM>(launch.c_str()));
        EXPECT_TRUE(GetUserSettingStore()->TradeLogin().LaunchToken.IsEmpty());
        EXPECT_EQ(mgr.TradeConnState(0), 0);
        return;
    }
    const INT_PTR result = RunWebDialog("", [&](CLoginTradeWebDlg& dlg, HWND hDlg) {
        ASSERT_TRUE(PageReady(dlg, nullptr));
        // SendMessage returns after the message has been handled, so the pointer into the local
        // launch text stays valid for as long as the receiver needs it during the call.
        frames->SendMessage(WM_FRAMEMGR_LAUNCH, 1, reinterpret_cast<LPARAM>(launch.c_str()));
        // Ends on either outcome: the dialog disappears after a login, or the line that sends the
        // customer back appears. Only the first four characters of that line are searched for,
        // because the resource is a format text and the broker's address is filled in later.
        win32ui::PumpMessagesUntil(
            [&] { return !::IsWindowVisible(hDlg) || dlg.GetStatusLines().Find(Text(58121).Left(4)) >= 0; },
            30000);
        // The progress lines are written into the start text's "msg" element.
        if (::IsWindowVisible(hDlg))
            EXPECT_GE(dlg.GetHtmlArea()->GetHtmlCtrl().GetHtmlBody().Find(Text(37080)), 0);
    });
    // Compared in both directions: a refused token must neither close the dialog with IDOK nor
    // leave a connection in state 2.
    EXPECT_EQ(result == IDOK, c.loggedIn) << status.GetString();
    EXPECT_EQ(mgr.TradeConnState(0) == 2, c.loggedIn);
    if (!c.loggedIn) {
        // The customer is sent back to the broker's login page.
        CString page, line;
        ASSERT_TRUE(GetTradeSvcConfig(kService)->GetActionUrl(0, page));
        line.Format(Text(58121).GetString(), page.GetString());
        EXPECT_GE(status.Find(line), 0) << status.GetString();
    }
}

// NoDialog uses a good token on purpose. What keeps it from logging in is then the missing dialog
// alone, and not the token as in the case before it.
INSTANTIATE_TEST_SUITE_P(Cases, WebLaunchAnswer,
                         ::testing::Values(LaunchCase{"GoodToken", true, true, true},
                                           LaunchCase{"UnknownToken", false, true, false},
                                           LaunchCase{"NoDialog", true, false, false}),
                         [](const ::testing::TestParamInfo<LaunchCase>& i) { return std::string(i.param.name); });

// This runs on the base fixture, whose broker has web trading off, and with no address given, so
// the dialog shows its built-in start text.
TEST_F(OtherLoginDialogs, WithoutAPageTheStartTextHoldsTheStatusLines) {
    RunWebDialog("", [&](CLoginTradeWebDlg& dlg, HWND) {
        ASSERT_TRUE(PageReady(dlg, nullptr));
        const CString body = dlg.GetHtmlArea()->GetHtmlCtrl().GetHtmlBody();
        EXPECT_GE(body.Find(Text(58122)), 0) << body.GetString();
        // No launch values: the login is refused and says so in the page.
        dlg.SendMessage(CLoginTradeWebDlg::WM_WEBLOGIN_LAUNCH, 1, 0);
        // The connection state is 0 from the start, so in effect this waits for the first status
        // line. The second wait is for the same news to reach the HTML page, which is checked
        // separately from the dialog's own lines.
        win32ui::PumpMessagesUntil([&] { return mgr.TradeConnState(0) == 0 && !dlg.GetStatusLines().IsEmpty(); },
                                   30000);
        win32ui::PumpMessagesUntil(
            [&] { return dlg.GetHtmlArea()->GetHtmlCtrl().GetHtmlBody().Find(Text(37080)) >= 0; }, 10000);
        EXPECT_GE(dlg.GetHtmlArea()->GetHtmlCtrl().GetHtmlBody().Find(Text(37080)), 0);
        if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
            dlg.GetHtmlArea()->GetHtmlCtrl().SaveViewToImage((std::string(pictures) + "/tradelogin-web-start.png").c_str());
    });
    EXPECT_EQ(mgr.TradeConnState(0), 0);
}

// Minimised, the dialog is the program's icon, also while it is dragged.
TEST_F(OtherLoginDialogs, MinimisedItShowsTheProgramsIcon) {
    RunWebDialog("", [&](CLoginTradeWebDlg& dlg, HWND hDlg) {
        // Fetched before the window is minimised, to be compared with the handle given for
        // dragging.
        const auto icon = ::SendMessage(hDlg, WM_GETICON, ICON_BIG, 0);
        EXPECT_NE(icon, 0);
        ::ShowWindow(hDlg, SW_MINIMIZE);
        EXPECT_TRUE(dlg.IsIconic());
        // Repaints while the window is minimised, so the drawing of the icon is run as well. No
        // pixels are compared.
        dlg.RedrawWindow();
        EXPECT_EQ(::SendMessage(hDlg, 0x0037 /* WM_QUERYDRAGICON */, 0, 0), icon);
        ::ShowWindow(hDlg, SW_RESTORE);
    });
}

// Tries a login from inside a running login dialog. Connect has to return 0 at once, without
// opening a dialog of its own, and the slot has to be free when the first dialog is gone.
TEST_F(OtherLoginDialogs, WhileALoginDialogRunsATradeLoginOpensNoOther) {
    int dialogs = 0;
    // Starts at a value other than the expected 0, so the check also proves that Connect was
    // reached and returned.
    int connected = -1;
    BOOL up = FALSE;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        if (++dialogs > 1) {
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);   // a second dialog would be a fault
            return;
        }
        up = frames->IsLoginDialogUp(TRUE);
        connected = mgr.Connect(0, 1, nullptr);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CLoginRMQTradeDlg dlg(&mgr, nullptr);
    EXPECT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
    dlg.SetService(0, config);
    // The tracked call is what registers the dialog with the frame manager; IsLoginDialogUp is
    // asked from within it.
    EXPECT_EQ(frames->DoModalTracked(&dlg), IDCANCEL);
    EXPECT_TRUE(up);
    EXPECT_EQ(connected, 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(frames->IsLoginDialogUp(FALSE));
}

// The width of seven is a minimum: "123" gains four zeros, while the eight digits of "12345678"
// are neither padded nor cut. An empty entry becomes seven zeros and not an empty account.
TEST(AccountNumbers, ArePaddedWithZerosToSevenDigits) {
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {{"123", "0000123"}, {"9800041", "9800041"}, {"12345678", "12345678"}, {"", "0000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CLoginRMQTradeDlg::PaddedAccount(c.typed).GetString()), c.sent) << c.typed;
}

TEST_F(OtherLoginDialogs, TheAccountNumberDialogLogsInByIdOrAccount) {
    // Both kinds log in as the same customer, since the environment registered account 9800041
    // under kLogin. The kind decides which radio button is clicked and what goes into the shared
    // input field.
    for (const int kind : {CLoginRMQTradeDlg::kKindAccount, CLoginRMQTradeDlg::kKindID}) {
        INT_PTR result = 0;
        CString typed;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            win32ui::ClickDlgItem(e.hDlg, kind == CLoginRMQTradeDlg::kKindID ? 1178 : 1179);
            ::SetDlgItemText(e.hDlg, 1121, kind == CLoginRMQTradeDlg::kKindID ? kLogin : "9800041");
            ::SetDlgItemText(e.hDlg, 1123, kPassword);
            if (const char* pictures = std::getenv("SORVIK_TRADELOGIN_PNG"))
                win32ui::RenderWindowToPng(e.hDlg, (std::string(pictures) + "/tradelogin-rmq-" +
                                                    std::to_string(kind) + ".png")
                                                       .c_str());
            win32ui::ClickDlgItem(e.hDlg, IDOK);
            win32ui::PumpMessagesUntil([&] { return !::IsWindowVisible(e.hDlg); }, 30000);
            // Still visible means that the login failed: the dialog's message is kept for the
            // failure output and Cancel lets DoModal return.
            if (::IsWindowVisible(e.hDlg)) {
                char text[64] = {};
                ::GetDlgItemText(e.hDlg, 6535, text, sizeof text);
                typed = text;
                win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
            }
        });
        CLoginRMQTradeDlg dlg(&mgr, nullptr);
        EXPECT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
        dlg.SetService(0, config);
        result = dlg.DoModal();
        EXPECT_EQ(result, IDOK) << kind << " " << typed.GetString();
        EXPECT_EQ(mgr.TradeConnState(0), 2);
        CTradeLoginSettings& t = GetUserSettingStore()->TradeLogin();
        // The chosen kind is remembered in the settings, as 1 for the id and 2 for the account
        // number.
        EXPECT_EQ(t.TradeMethod, kind == CLoginRMQTradeDlg::kKindID ? 1 : 2);
        // Logs off before the next pass. Otherwise the second login would start on a live
        // connection and state 2 would prove nothing about it.
        mgr.Connect(0, 0, &silent);
    }
}

// The password is wrong on purpose, so the login can't succeed and close the dialog before the
// field is read. The zeros must already be in the field when the click on OK returns.
TEST_F(OtherLoginDialogs, AShortAccountNumberGetsItsZerosBeforeTheLogin) {
    CString shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        win32ui::ClickDlgItem(e.hDlg, 1179);
        ::SetDlgItemText(e.hDlg, 1121, "123");
        ::SetDlgItemText(e.hDlg, 1123, "wrong-pw");
        win32ui::ClickDlgItem(e.hDlg, IDOK);
        char text[32] = {};
        ::GetDlgItemText(e.hDlg, 1121, text, sizeof text);
        shown = text;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CLoginRMQTradeDlg dlg(&mgr, nullptr);
    EXPECT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
    dlg.SetService(0, config);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(std::string(shown.GetString()), "0000123");
    // The padded number is stored in the settings although no login succeeded and the dialog was
    // cancelled.
    EXPECT_EQ(std::string(GetUserSettingStore()->TradeLogin().TradeIVACNO.GetString()), "0000123");
    EXPECT_EQ(mgr.TradeConnState(0), 0);
}

// Global because the launcher is set as a plain function, which can't capture a test's locals. The
// test clears it before use.
std::vector<std::string> g_rmqLaunchedPages;
// Stands in for the shell: it records the last argument, which the test searches for the page
// address, and reports success without starting a browser.
bool CaptureRmqPageLaunch(const std::vector<std::string>& argv) {
    if (!argv.empty())
        g_rmqLaunchedPages.push_back(argv.back());
    return true;
}

// The dialog comes to the front and shows the logo the service hands out,
// with the hand over it; a click on it opens the broker's page.
TEST_F(OtherLoginDialogs, TheAccountNumberDialogOpensTheBrokersPageFromItsLogo) {
    g_rmqLaunchedPages.clear();
    win32::SetShellLauncher(&CaptureRmqPageLaunch);
    CString page;
    BOOL logoShown = FALSE, handCursor = FALSE, inFront = FALSE, hasLogo = FALSE;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        auto* dlg = dynamic_cast<CLoginRMQTradeDlg*>(e.dialog);
        ASSERT_NE(dlg, nullptr);
        page = dlg->GetBrokerPageAddress();
        inFront = ::GetForegroundWindow() == e.hDlg;
        HWND logo = ::GetDlgItem(e.hDlg, 6537);
        ASSERT_NE(logo, nullptr);
        logoShown = ::IsWindowVisible(logo);
        hasLogo = dlg->GetLogo() != nullptr;
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        ::SendMessage(e.hDlg, WM_SETCURSOR, reinterpret_cast<WPARAM>(logo), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // The cursor was set to the arrow just before, so a hand can only come from the answer to
        // WM_SETCURSOR. The system cursors are shared, which makes comparing the handles valid.
        handCursor = ::GetCursor() == ::LoadCursor(nullptr, IDC_HAND);
        ::RedrawWindow(e.hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::SendMessage(e.hDlg, WM_COMMAND, MAKEWPARAM(6537, STN_CLICKED), reinterpret_cast<LPARAM>(logo));
        win32ui::PumpPendingMessages();
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    CLoginRMQTradeDlg dlg(&mgr, nullptr);
    EXPECT_TRUE(mgr.GetService(0)->InitTSObject(&mgr));
    dlg.SetService(0, config);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Put back before the checks, because a failing ASSERT below would leave the test at once and
    // keep the capture in place for later tests.
    win32::SetShellLauncher(nullptr);
    EXPECT_TRUE(inFront) << "the dialog comes to the front";
    EXPECT_TRUE(hasLogo) << "the simulated broker's service has a logo";
    EXPECT_TRUE(logoShown);
    EXPECT_TRUE(handCursor) << "the logo is a link";
    ASSERT_FALSE(page.IsEmpty()) << "the broker names its home page";
    // One click must give exactly one launch. The size is asserted, not just expected, because the
    // next line reads the first entry.
    ASSERT_EQ(g_rmqLaunchedPages.size(), 1u);
    EXPECT_NE(g_rmqLaunchedPages[0].find(std::string(page.GetString())), std::string::npos);
}

} // namespace
