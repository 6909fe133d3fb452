// The main frame's screens and address dispatch on a real frame: command
// addresses, plug-in queries, the outside browser, page documents on screens,
// addresses and files that open nothing, and the account-query screen's group.
#include "logged_in_session.h"
#include "app/doc/childframe.h"
#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "app/mainframe/mainstatusbar.h"
#include "app/mainframe/bookmarkbar.h"
#include "pages/view/pageviewwnd.h"
#include "app/mainframe/screentabs.h"
#include "app/mainframe/matchreportbarhost.h"
#include "app/mainframe/newsbarhost.h"
#include "common/controls/qvtoolbar.h"
#include "common/menu/menuconfig.h"
#include "common/menu/modehidden.h"
#include "app/mainframe/menuconfigservices.h"
#include "app/mainframe/menucommandmap.h"
#include "app/doc/pagedoctemplate.h"
#include "app/doc/qvdoc.h"
#include "pages/view/qvview.h"
#include "common/base/appwnd.h"
#include "common/base/qvcpathmgr.h"
#include "app/managers/qvcmgr.h"
#include "app/startup/sorvikapp.h"
#include "common/paint/colorset.h"
#include "pages/view/navlistctrl.h"
#include "info/usersettings.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "pages/view/navigationview.h"
#include "common/base/sysparam.h"
#include "common/symbol/symboleditbar.h"
#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "qvstock/qvdefs.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "trade/fillbar/matchreportbardata.h"
#include "trade/fillbar/matchreportbarwnd.h"
#include "trade/sidepane/tarveldockmanager.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/files.h"
#include "win32/process.h"
#include "win32/wndtest.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kSystemXml =
    "<Configuration>"
    "<Module><Map ID='1700' Name='Start' Col='2'><Node Name='Home' Url='module://0'/></Map>"
    "<Map ID='100' Name='Quotes' Col='2'><Node Name='TW' Url='module://0?1'/><Node Name='HK' Url='module://0?2'/>"
    "<Node Name='FX' Url='module://0?3'/></Map></Module>"
    "<SalesMenu><DefaultVersion>"
    "<Map ID='1500' Name='Query' Col='2'><Node Name='Accounts' Url='module://8'/></Map>"
    "<Map ID='1505' Name='Password' Col='2'><Node Name='Change' Url='module://9'/></Map>"
    "</DefaultVersion></SalesMenu>"
    "</Configuration>";

class TestServices : public CMenuServices {
public:
    BOOL LoadSystemXml(CXmlDoc& doc) override { return doc.LoadString(xml.c_str()); }
    std::string xml = kSystemXml;
    CString GetUserFavoriteDir() override { return CString(); }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
};

class TestApp : public CSorvikApp {
public:
    TestApp()
    {
        m_pszAppName = "ScreenTest";
        SetRegistryKey("Velmora\\ScreenTest");
    }
};

std::vector<std::vector<std::string>> g_frameLaunched;
bool CaptureFrameLaunch(const std::vector<std::string>& argv)
{
    g_frameLaunched.push_back(argv);
    return true;
}
// Pages for the program's browser windows are recorded with the launches.
void CaptureFrameBrowse(const CString& url, const CString&, const CString&)
{
    g_frameLaunched.push_back({url.GetString()});
}

std::vector<std::string> g_plugins;
void CapturePlugin(CMainFrame*, LPCSTR query, int)
{
    g_plugins.emplace_back(query);
}

// One main frame made by the frame manager as the program makes it, with
// screen 0 open, the menu configuration read from a small system XML, and
// message boxes, the desktop's browser and the plug-in runner answered here.
class FrameDispatch : public ::testing::Test {
    // Commands of the main frame run only for a logged-in user.
    sorvik::test::LoggedInSession loggedIn_;

protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        home_ = std::make_unique<sorvik::test::TempHome>();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app_ = std::make_unique<TestApp>();
        g_pMenuConfig->SetServices(&services_);
        ASSERT_TRUE(g_pMenuConfig->Load());
        responder_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            boxes_.push_back(box.text);
            return box.defaultAnswer;
        });
        g_frameLaunched.clear();
        g_plugins.clear();
        win32::SetShellLauncher(&CaptureFrameLaunch);
        SetBrowserOpener(&CaptureFrameBrowse);
        CMainFrame::SetPluginRunner(&CapturePlugin);

        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        mgrHwnd_ = mgr_->m_hWnd;
        app_->m_pMainWnd = mgr_;
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        frame_ = mgr_->GetMainFrame(0);
        ASSERT_TRUE(frame_);
        hFrame_ = frame_->m_hWnd;
        win32ui::PumpPendingMessages();
        if (!frame_->HasScreenFrame(0)) {
            ASSERT_TRUE(frame_->CreateScreen(0));
        }
        ASSERT_EQ(frame_->GetActiveScreen(), 0);
        // The counts below include the hidden extra screens.
        frame_->EnsureExtraScreens();
        ASSERT_EQ(frame_->GetActiveScreen(), 0);
        DrainCommands();
        boxes_.clear();
        frames_ = frame_->GetScreenFrameCount();
    }

    void TearDown() override
    {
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
        CMainFrame::SetPluginRunner(nullptr);
        app_->m_pMainWnd = nullptr;
        g_pMenuConfig->Clear();
        g_pMenuConfig->SetServices(nullptr);
        app_.reset();
        home_.reset();
    }

    // Command ids posted to the frame since the last call.
    std::vector<UINT> DrainCommands()
    {
        std::vector<UINT> ids;
        MSG msg;
        while (::PeekMessage(&msg, hFrame_, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(LOWORD(msg.wParam));
        return ids;
    }

    CqvDoc* ActiveDoc() const { return frame_->GetActiveDoc(); }

    std::unique_ptr<sorvik::test::TempHome> home_;
    std::unique_ptr<TestApp> app_;
    TestServices services_;
    sorvik::test::ScopedResponder<QvMessageResponder> responder_;
    CFrameMgr* mgr_ = nullptr;
    HWND mgrHwnd_ = nullptr;
    CMainFrame* frame_ = nullptr;
    HWND hFrame_ = nullptr;
    std::vector<std::string> boxes_;
    int frames_ = 0;  // child frames after set-up
};

TEST_F(FrameDispatch, CommandNamesPostTheirCommand)
{
    EXPECT_TRUE(frame_->ExecuteUrl("command://sz_Map_SymbolMgr", 0));
    EXPECT_EQ(DrainCommands(), std::vector<UINT>{6410});
    WORD id = 0;
    EXPECT_TRUE(frame_->RunCommandUrl("page://x;command://sz_Map_SymbolMgr", id));
    EXPECT_EQ(id, 6410);
    EXPECT_EQ(DrainCommands(), std::vector<UINT>{6410});
    // Message 0x5F4 opens a menu address handed over by another window.
    EXPECT_EQ(frame_->SendMessage(0x5F4, reinterpret_cast<WPARAM>("command://sz_Map_SymbolMgr"), 0), 1);
    EXPECT_EQ(DrainCommands(), std::vector<UINT>{6410});
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrameDispatch, UnknownCommandNameEndsAsFailedOpen)
{
    CqvDoc* before = ActiveDoc();
    const CString beforeUrl = before ? before->GetUrlText() : CString();
    struct Row {
        const char* url;
        int flags;
        size_t boxes;
    } rows[] = {{"command://sz_map_symbolmgr", 0, 1}, {"command://sz_map_symbolmgr", 2, 0}, {"command://", 0, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        boxes_.clear();
        EXPECT_FALSE(frame_->ExecuteUrl(r.url, r.flags));
        EXPECT_TRUE(DrainCommands().empty());
        ASSERT_EQ(boxes_.size(), r.boxes);
        if (r.boxes) {
            EXPECT_NE(boxes_[0].find(r.url), std::string::npos) << boxes_[0];
        }
        EXPECT_EQ(ActiveDoc(), before);
        EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);
        ASSERT_TRUE(ActiveDoc());
        EXPECT_STREQ(ActiveDoc()->GetUrlText(), beforeUrl);
    }
}

TEST_F(FrameDispatch, CommandQueriesGoToThePluginRunner)
{
    EXPECT_TRUE(frame_->ExecuteUrl("command://sz_Map_SymbolMgr?Calendar", 0));
    EXPECT_TRUE(frame_->ExecuteUrl("command://anything?", 0));
    EXPECT_TRUE(DrainCommands().empty());
    EXPECT_EQ(g_plugins, (std::vector<std::string>{"?Calendar", "?"}));
}

TEST_F(FrameDispatch, OutsideBrowserAddressesReturnFalse)
{
    EXPECT_FALSE(frame_->ExecuteUrl("ohttp/help://example.com/doc?x=1", 0));
    ASSERT_EQ(g_frameLaunched.size(), 1u);
    EXPECT_EQ(g_frameLaunched[0].back(), "http://example.com/doc?x=1");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);

    // Message 0x531 makes a plain or http address an outside-browser one.
    g_frameLaunched.clear();
    frame_->SendMessage(0x531, reinterpret_cast<WPARAM>("example.com/a"), 0);
    frame_->SendMessage(0x531, reinterpret_cast<WPARAM>("http://example.com/b?c=1"), 0);
    ASSERT_EQ(g_frameLaunched.size(), 2u);
    EXPECT_EQ(g_frameLaunched[0].back(), "http://example.com/a");
    EXPECT_EQ(g_frameLaunched[1].back(), "http://example.com/b?c=1");
}

TEST_F(FrameDispatch, HelpCommandsOpenTheirPagesInANewBrowserWindow)
{
    const struct {
        UINT command;
        const char* path;
    } rows[] = {{6439, "/SORVIKWeb/help/index.htm"}, {6440, "/SORVIKWeb/usercenter/index.htm"}};
    for (const auto& r : rows) {
        g_frameLaunched.clear();
        frame_->SendMessage(WM_COMMAND, r.command, 0);
        ASSERT_EQ(g_frameLaunched.size(), 1u) << r.command;
        const std::string& url = g_frameLaunched[0].back();
        EXPECT_EQ(url.rfind("http://", 0), 0u) << url;
        EXPECT_EQ(url.find("[SORVIK."), std::string::npos) << "placeholders expanded: " << url;
        EXPECT_EQ(url.substr(url.size() - std::strlen(r.path)), r.path);
    }
}

TEST_F(FrameDispatch, NewChildFrameOrReplacedPage)
{
    CqvDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsModuleDoc());

    // Screen 0 already shows a page: the page is replaced in the same frame.
    EXPECT_TRUE(frame_->ExecuteUrl("page://", 0));
    EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);
    EXPECT_EQ(ActiveDoc(), doc);
    EXPECT_TRUE(doc->IsPageDoc());

    // A screen without a child frame gets a new one, and screen 0 stays.
    CChildFrame* screen1 = frame_->FindScreenFrame(1);
    ASSERT_TRUE(screen1);
    screen1->DestroyWindow();
    win32ui::PumpPendingMessages();
    ASSERT_FALSE(frame_->HasScreenFrame(1));
    EXPECT_TRUE(frame_->ExecuteUrlOnScreen("page://", 1, 0));
    EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);
    ASSERT_TRUE(frame_->HasScreenFrame(1));
    EXPECT_NE(frame_->FindScreenFrame(1), screen1);
    EXPECT_EQ(frame_->GetActiveScreen(), 0);

    // Switching selects the screen's own frame; a screen without one or
    // that is not available changes nothing.
    frame_->SelectScreen(1, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 1);
    EXPECT_EQ(frame_->m_previousScreen, 0);
    EXPECT_FALSE(frame_->ActivateScreen(4, FALSE, FALSE));
    frame_->SelectScreen(3, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 1);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrameDispatch, QuotedLinkFileOpensItsAddress)
{
    const auto link = home_->path() / "my link.qal";
    std::ofstream(link) << "<Link Version='100'><Param Url='page://'/></Link>";
    ASSERT_TRUE(frame_->ExecuteUrl(("\"" + link.string() + "\"").c_str(), 0));
    ASSERT_TRUE(ActiveDoc());
    EXPECT_TRUE(ActiveDoc()->IsPageDoc());
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrameDispatch, FilesThatOpenNothingLeaveTheScreens)
{
    const auto other = home_->path() / "other.xml";
    std::ofstream(other) << "<Other/>";
    const auto junk = home_->path() / "junk.qap";
    std::ofstream(junk) << "<Page";
    const std::string missing = (home_->path() / "missing.qap").string();
    CqvDoc* before = ActiveDoc();
    for (const std::string& path : {other.string(), junk.string(), missing}) {
        SCOPED_TRACE(path);
        boxes_.clear();
        EXPECT_FALSE(frame_->ExecuteUrl(path.c_str(), 0));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_NE(boxes_[0].find(path), std::string::npos) << boxes_[0];
        boxes_.clear();
        EXPECT_FALSE(frame_->ExecuteUrl(path.c_str(), 2));
        EXPECT_TRUE(boxes_.empty());
        EXPECT_EQ(ActiveDoc(), before);
        EXPECT_TRUE(before->IsModuleDoc());
        EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);
    }
}

TEST_F(FrameDispatch, ScreenAvailability)
{
    const BOOL expected[] = {TRUE, TRUE, TRUE, FALSE, TRUE, FALSE, FALSE, FALSE, FALSE};
    for (int kind : {0, 1}) {
        app_->SetQueryLoginKind(kind);
        for (int screen = 0; screen <= 8; ++screen)
            EXPECT_EQ(frame_->IsScreenAvailable(screen), expected[screen]) << "kind " << kind << " screen " << screen;
    }
    app_->SetQueryLoginKind(0);
    EXPECT_FALSE(frame_->IsQueryPageNo(891));
    app_->SetQueryLoginKind(1);
    EXPECT_TRUE(frame_->IsQueryPageNo(891));
    EXPECT_FALSE(frame_->IsQueryPageNo(892));
    app_->SetQueryLoginKind(0);
}

// The match-report pane (mode 14) is offered only with account-query mode 1
// or 2; mode 16 always, 17 never.
TEST_F(FrameDispatch, TheMatchReportModeIsOfferedOnlyWithAccountQuery1Or2)
{
    const struct {
        int kind;
        BOOL hidden;
    } rows[] = {{0, TRUE}, {4, TRUE}, {1, FALSE}, {2, FALSE}};
    for (const auto& r : rows) {
        app_->SetQueryLoginKind(r.kind);
        EXPECT_EQ(IsModeHidden(14), r.hidden) << "account-query mode " << r.kind;
        EXPECT_FALSE(IsModeHidden(16));
        EXPECT_TRUE(IsModeHidden(17));
    }
    app_->SetQueryLoginKind(0);
}

// The bars' pane-type boxes follow what is offered: filled while the
// match-report pane was hidden, they offer it once the account-query mode
// allows it, and drop it again afterwards.
TEST_F(FrameDispatch, ThePaneTypeBoxesFollowTheOfferedModes)
{
    CXTPCommandBars* bars = frame_->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    std::vector<CXTPControlComboBox*> boxes;
    for (int i = 0; i < bars->GetCount(); ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(bars->GetAt(i)); bar && bar->GetModeBox() && bar->IsVisible())
            boxes.push_back(bar->GetModeBox());   // a hidden bar's box is brought up to date when it shows
    ASSERT_FALSE(boxes.empty());
    const auto offersMatchReports = [](CXTPControlComboBox* box) {
        for (int i = 0; i < box->GetCount(); ++i)
            if (box->GetItemData(i) == 14) return true;
        return false;
    };
    for (int kind : {0, 1, 4}) {
        app_->SetQueryLoginKind(kind);
        bars->UpdateCommandBars();
        for (CXTPControlComboBox* box : boxes) {
            EXPECT_EQ(offersMatchReports(box), kind == 1) << "account-query mode " << kind;
            EXPECT_EQ(box->GetCount(), static_cast<int>(GetOfferedModes().size()));
        }
    }
    app_->SetQueryLoginKind(0);
}

// The pane-type box of the bars offers the account-query pane (mode 14)
// once a login brings an account-query right, and takes it back without.
TEST_F(FrameDispatch, PaneTypeBoxesFollowTheLoginsRights)
{
    CXTPControlComboBox* box = nullptr;
    for (int i = 0; i < CMainFrame::kToolBarCount && !box; ++i)
        if (auto* bar = dynamic_cast<CQVToolBar*>(frame_->GetToolBar(i)))
            box = bar->GetModeBox();
    ASSERT_NE(box, nullptr);
    auto offers = [box](int mode) {
        for (int i = 0; i < box->GetCount(); ++i)
            if (static_cast<int>(box->GetItemData(i)) == mode)
                return true;
        return false;
    };
    const char record[40] = {};
    app_->SetQueryLoginKind(0);
    frame_->OnTradeServiceStatus(record);
    EXPECT_FALSE(offers(14));
    EXPECT_TRUE(offers(1));
    app_->SetQueryLoginKind(1);
    frame_->OnTradeServiceStatus(record);
    EXPECT_TRUE(offers(14));
    app_->SetQueryLoginKind(0);
    frame_->OnTradeServiceStatus(record);
    EXPECT_FALSE(offers(14));
}

TEST_F(FrameDispatch, ChangePwdZeroOpensGroup1505)
{
    struct Row {
        const char* info;
        const char* url;
    } rows[] = {{"0", "module://9"}, {"<a>0</a>", "module://9"}, {"1", "module://8"}, {"", "module://8"}};
    for (const Row& r : rows) {
        QVSSetUserInfo(24, r.info, "ChangePwd");
        CString url;
        ASSERT_TRUE(frame_->LookupMapText(1, url)) << r.info;
        EXPECT_STREQ(url, r.url) << r.info;
    }
    QVSSetUserInfo(24, "", "ChangePwd");
}

} // namespace

namespace {

TEST_F(FrameDispatch, ScreenStartAddressByHomePageType)
{
    const auto page = home_->path() / "mine.qap";
    std::ofstream(page) << "<Page/>";
    const std::string there = "page://" + page.string();
    const std::string gone = "page://" + (home_->path() / "gone.qap").string();
    struct Row {
        int type;
        std::string homeUrl;
        const char* title;
        std::string url;
    } rows[] = {
        {0, "Mine@" + there, "Home", "module://0"},
        {2, "Mine@" + there, "Mine", there},
        {2, "Two@page://a@b", "Two", "page://a@b"},
        {2, "Gone@" + gone, "Home", "module://0"},
        {2, "Empty@", "Home", "module://0"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.homeUrl);
        g_pSysParam->SetHomePageType(0, r.type);
        g_pSysParam->SetHomePageUrl(0, r.homeUrl.c_str());
        CString title;
        EXPECT_STREQ(frame_->GetScreenStartUrl(0, title), r.url.c_str());
        EXPECT_STREQ(title, r.title);
    }
    g_pSysParam->SetHomePageType(0, 0);
    g_pSysParam->SetHomePageUrl(0, "");
}

// Writes the frame after a screen switch to $SORVIK_SCREEN_PNG (a folder)
// when it is set, for a person to look at.
TEST_F(FrameDispatch, PictureOfASwitchedScreen)
{
    const char* folder = std::getenv("SORVIK_SCREEN_PNG");
    frame_->SelectScreen(2, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 2);
    if (!folder)
        return;
    frame_->MoveWindow(0, 0, 1024, 700);
    frame_->ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame_, (std::string(folder) + "/screen2.png").c_str()));
}

} // namespace

namespace {

// The three DWORDs of the application key's "Settings" section (an
// application object is needed for the key).
TEST_F(FrameDispatch, SystemParameterRegistryValues)
{
    EXPECT_EQ(g_pSysParam->GetUseMultiMarket(), 0u);
    EXPECT_EQ(g_pSysParam->GetSettleType(), 1u);
    EXPECT_EQ(g_pSysParam->GetSettleTypeLogin(), 1u);
    ASSERT_TRUE(g_pSysParam->SetSettleType(3));
    EXPECT_EQ(g_pSysParam->GetSettleTypeLogin(), 3u);  // follows SettleType until set
    ASSERT_TRUE(g_pSysParam->SetSettleTypeLogin(2));
    ASSERT_TRUE(g_pSysParam->SetUseMultiMarket(1));
    EXPECT_EQ(g_pSysParam->GetSettleType(), 3u);
    EXPECT_EQ(g_pSysParam->GetSettleTypeLogin(), 2u);
    EXPECT_EQ(g_pSysParam->GetUseMultiMarket(), 1u);
}

} // namespace

namespace {

TEST_F(FrameDispatch, MenuAddressCommandsAndScreenCommands)
{
    CMenuCommandMap* top = frame_->GetUrlTable(0);
    ASSERT_TRUE(top);
    const UINT id = top->Add("page://", "Blank", "A blank page");
    ASSERT_NE(id, 0u);
    CString prompt;
    frame_->GetMessageString(id, prompt);
    EXPECT_STREQ(prompt, "A blank page");

    CqvDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(frame_->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(ActiveDoc(), doc);
    EXPECT_TRUE(doc->IsPageDoc());
    EXPECT_EQ(frame_->GetActiveScreen(), 0);

    EXPECT_TRUE(frame_->OnCmdMsg(9450 + 2, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(frame_->GetActiveScreen(), 2);
    EXPECT_TRUE(frame_->OnCmdMsg(9450 + 3, CN_COMMAND, nullptr, nullptr));  // not available
    EXPECT_EQ(frame_->GetActiveScreen(), 2);
    EXPECT_TRUE(boxes_.empty());
}

// Menu addresses of the rich-content area open on screen 5, all others on
// a screen other than 5; the current screen is kept when it is the right one.
TEST_F(FrameDispatch, RichContentAddressesOpenOnScreenFive)
{
    CMainFrame::SetRichContentMarker("rich.test/area/");
    EXPECT_EQ(frame_->OpenMenuUrl(""), 0);
    EXPECT_EQ(frame_->OpenMenuUrl("command://none?http://rich.test/area/p"), 1);
    EXPECT_EQ(frame_->GetActiveScreen(), 5);
    EXPECT_EQ(frame_->OpenMenuUrl("command://none?http://rich.test/area/q"), 1);
    EXPECT_EQ(frame_->GetActiveScreen(), 5);
    EXPECT_EQ(frame_->OpenMenuUrl("command://none?other"), 1);
    EXPECT_EQ(frame_->GetActiveScreen(), 0);
    EXPECT_TRUE(frame_->OnCmdMsg(9450 + 2, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(frame_->OpenMenuUrl("command://none?other"), 1);
    EXPECT_EQ(frame_->GetActiveScreen(), 2);
    // Unset, the marker is the web settings' rich-content address (none
    // without a web-page server).
    CMainFrame::SetRichContentMarker("");
    const CString marker = CMainFrame::GetRichContentMarker();
    EXPECT_TRUE(marker.IsEmpty() || (marker.Find("SORVIKWeb/rich/") > 0 && marker.Find("://") < 0)) << marker.GetString();
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(FrameDispatch, AMenuPageReplacesThePageOfTheCurrentScreenAndBackBringsItBack)
{
    CMenuCommandMap* top = frame_->GetUrlTable(0);
    ASSERT_TRUE(top);
    const UINT id = top->Add("page://", "Blank", "A blank page");
    ASSERT_NE(id, 0u);
    CScreenTabCtrl& tabs = frame_->GetStatusBar()->GetScreenTabs();
    auto caption = [&](int screen) {
        for (int i = 0; i < tabs.GetEntryCount(); ++i)
            if (tabs.GetEntry(i).screen == screen)
                return std::string(tabs.GetItem(i)->GetCaption().GetString());
        return std::string();
    };
    // Screen 1 shows a page of the user's.
    frame_->SelectScreen(1, TRUE, TRUE);
    ASSERT_EQ(frame_->GetActiveScreen(), 1);
    ASSERT_TRUE(frame_->ExecuteUrl("page://", 0));
    CqvDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc && doc->IsPageDoc());
    const CString own = doc->GetTitle();
    CChildFrame* screen0 = frame_->FindScreenFrame(0);
    ASSERT_TRUE(screen0);
    CDocument* screen0Doc = screen0->GetActiveDocument();
    const int tabCount = tabs.GetEntryCount();
    const std::string tab0 = caption(0), tab2 = caption(2);
    EXPECT_EQ(caption(1), std::string(own.GetString()));

    // The menu page takes the screen's place: no screen or tab more, the
    // other screens keep their pages and names, the screen's tab names it.
    EXPECT_TRUE(frame_->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(frame_->GetActiveScreen(), 1);
    EXPECT_EQ(frame_->GetScreenFrameCount(), frames_);
    EXPECT_EQ(tabs.GetEntryCount(), tabCount);
    EXPECT_EQ(ActiveDoc(), doc);
    EXPECT_NE(doc->GetTitle(), own);
    EXPECT_EQ(screen0->GetActiveDocument(), screen0Doc);
    EXPECT_EQ(caption(0), tab0);
    EXPECT_EQ(caption(2), tab2);
    EXPECT_EQ(caption(1), std::string(doc->GetTitle().GetString()));

    // Back: the screen's own page, under its own name.
    EXPECT_TRUE(frame_->OnCmdMsg(6201, CN_COMMAND, nullptr, nullptr));
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(ActiveDoc());
    EXPECT_EQ(ActiveDoc()->GetTitle(), own);
    EXPECT_EQ(caption(1), std::string(own.GetString()));
    EXPECT_TRUE(boxes_.empty());
}

} // namespace

namespace {

// The extra screens of `frame` as the frame makes them: one child frame
// each, with the account-query group's page on screen 3 and the empty module
// page on 5-7, and the frame still on screen 0.
void ExpectExtraScreens(CMainFrame* frame)
{
    EXPECT_TRUE(frame->HasExtraScreens());
    EXPECT_EQ(frame->GetScreenFrameCount(), 7);
    EXPECT_EQ(frame->GetActiveScreen(), 0);
    for (int screen : {3, 5, 6, 7}) {
        SCOPED_TRACE(screen);
        CChildFrame* child = frame->FindScreenFrame(screen);
        ASSERT_TRUE(child);
        auto* doc = dynamic_cast<CqvDoc*>(child->GetActiveDocument());
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->IsModuleDoc());
        EXPECT_EQ(doc->GetModuleNo(), screen == 3 ? 8 : 0);
    }
}

TEST_F(FrameDispatch, ExtraScreensAreMadeAfterTheFirstPaint)
{
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    CMainFrame* added = mgr_->GetMainFrame(1);
    ASSERT_TRUE(added);
    const HWND hAdded = added->m_hWnd;
    EXPECT_FALSE(added->HasExtraScreens());
    EXPECT_EQ(added->GetScreenFrameCount(), 3);
    for (int screen : {3, 5, 6, 7})
        EXPECT_FALSE(added->HasScreenFrame(screen)) << screen;

    int paints = 0;
    bool extrasAtFirstPaint = true;
    ASSERT_TRUE(win32ui::WatchTopLevelPaints([&, hAdded](HWND top) {
        if (top != hAdded)
            return false;
        ++paints;
        extrasAtFirstPaint = ::IsWindow(hAdded) && added->HasExtraScreens();
        return true;
    }));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return paints > 0 && added->HasExtraScreens(); }));
    EXPECT_FALSE(extrasAtFirstPaint);
    ExpectExtraScreens(added);
    EXPECT_EQ(added->GetActiveDoc(), dynamic_cast<CqvDoc*>(added->FindScreenFrame(0)->GetActiveDocument()));
    ::DestroyWindow(hAdded);
}

// The side pane of a frame is made by the first thing that asks for it (a
// document activated, a command), else after the first paint. One made after
// the frame's settings were read takes the state they hold; a save before it
// is made leaves that state as it is.
TEST_F(FrameDispatch, ASidePaneMadeAfterTheSettingsTakesTheirState)
{
    frame_->EnsureSidePane();
    CTarvelPaneDlg* first = frame_->GetSidePaneManager()->GetDialog();
    ASSERT_TRUE(first && first->GetSafeHwnd());
    frame_->UpdateSidePaneForUrl("page://quotes.qvp");
    first->ShowTabs(TRUE);
    ASSERT_TRUE(first->SelectPage(CTarvelPaneDlg::kPageIndicator));
    frame_->SaveSettings();

    // A frame of the first one's number, made without its first showing.
    auto* added = new CMainFrame;
    added->SetFrameNumber(frame_->GetFrameNumber());
    ASSERT_TRUE(added->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    const HWND hAdded = added->m_hWnd;
    CTarvelDockingPaneManager* side = added->GetSidePaneManager();
    ASSERT_TRUE(side && side->IsSidePanePending());
    added->LoadSettings();
    added->SaveSettings();
    EXPECT_TRUE(side->IsSidePanePending()) << "settings neither make the pane";

    // Made now, it reads the saved state.
    added->EnsureSidePane();
    EXPECT_FALSE(side->IsSidePanePending());
    CTarvelPane* pane = side->GetSidePane();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->GetDialog().GetSafeHwnd());
    EXPECT_TRUE(pane->GetDialog().IsTabsVisible());
    EXPECT_EQ(pane->GetDialog().GetTabOrder(), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_EQ(pane->GetDialog().GetCurrentPage(), CTarvelPaneDlg::kPageIndicator);
    EXPECT_FALSE(added->IsHelpPaneShown());
    // The command shows it as it shows a pane made with the frame.
    ::SendMessage(hAdded, WM_COMMAND, 6256, 0);
    EXPECT_TRUE(pane->IsDocked());
    EXPECT_TRUE(added->IsHelpPaneShown());
    ::DestroyWindow(hAdded);
    win32ui::PumpPendingMessages();

    // Nothing asking, the frame's message after its first paint makes it.
    auto* later = new CMainFrame;
    ASSERT_TRUE(later->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    const HWND hLater = later->m_hWnd;
    ASSERT_TRUE(later->GetSidePaneManager()->IsSidePanePending());
    later->SendMessage(CMainFrame::kMsgAfterFirstPaint, 0, 0);
    EXPECT_FALSE(later->GetSidePaneManager()->IsSidePanePending());
    EXPECT_TRUE(later->GetSidePaneManager()->GetDialog()->GetSafeHwnd());
    EXPECT_FALSE(later->IsHelpPaneShown());
    ::DestroyWindow(hLater);
    win32ui::PumpPendingMessages();
}

// Whatever needs an extra screen before the frame's message came makes them
// all first, once: the message finds them made.
TEST_F(FrameDispatch, ExtraScreensAreMadeByTheFirstThingThatNeedsOne)
{
    const struct {
        const char* what;
        void (*action)(CMainFrame*);
    } rows[] = {
        {"a switch to screen 6", [](CMainFrame* f) { f->ActivateScreen(6, FALSE, FALSE); }},
        {"a page opened on screen 5", [](CMainFrame* f) { f->OpenPageUrlOnScreen("module://0", 5, 0); }},
        {"the full-screen mode", [](CMainFrame* f) { f->SetScreenMode(1); }},
        {"the whole-frame call itself", [](CMainFrame* f) { f->EnsureExtraScreens(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        CMainFrame* added = mgr_->GetMainFrame(mgr_->GetMainFrameCount() - 1);
        ASSERT_TRUE(added && added != frame_);
        const HWND hAdded = added->m_hWnd;
        ASSERT_FALSE(added->HasExtraScreens());
        row.action(added);
        if (added->GetActiveScreen() != 0)
            added->ActivateScreen(0, FALSE, FALSE);
        ExpectExtraScreens(added);
        win32ui::PumpPendingMessages();
        win32ui::PumpPendingMessages();
        EXPECT_EQ(added->GetScreenFrameCount(), 7);
        ::DestroyWindow(hAdded);
        win32ui::PumpPendingMessages();
    }
    EXPECT_TRUE(boxes_.empty());
}

// The fill-report bar as the frame makes it: the grid's columns and the
// height from the frame's settings (lines times the row height, the header
// and 6 pixels), shown (1) or hidden (0) as `shown` says (-1: either).
void ExpectFillBarReady(CMainFrame* frame, int shown)
{
    CMatchReportBarHost* host = frame->GetMatchReportBarHost();
    ASSERT_TRUE(host && host->GetBarWnd());
    CMatchReportBarWnd* bar = host->GetBarWnd();
    EXPECT_TRUE(bar->IsReady());
    EXPECT_GT(bar->GetRowHeight(), 0);
    EXPECT_EQ(host->GetDockedHeight(),
              frame->GetMatchReportBarData()->GetMatchRows() * bar->GetRowHeight() + bar->GetHeaderHeight() + 6);
    if (shown >= 0)
        EXPECT_EQ((host->GetStyle() & WS_VISIBLE) != 0, shown != 0);
}

bool FillBarReady(CMainFrame* frame)
{
    CMatchReportBarHost* host = frame->GetMatchReportBarHost();
    return host && host->GetBarWnd() && host->GetBarWnd()->IsReady();
}

TEST_F(FrameDispatch, FillBarIsMadeAfterTheFirstPaintAndStaysHidden)
{
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    CMainFrame* added = mgr_->GetMainFrame(1);
    ASSERT_TRUE(added && added->GetMatchReportBarHost());
    const HWND hAdded = added->m_hWnd;
    EXPECT_FALSE(FillBarReady(added));

    int paints = 0;
    bool readyAtFirstPaint = true;
    CRect clientAtFirstPaint;
    ASSERT_TRUE(win32ui::WatchTopLevelPaints([&, hAdded](HWND top) {
        if (top != hAdded)
            return false;
        ++paints;
        readyAtFirstPaint = ::IsWindow(hAdded) && FillBarReady(added);
        ::GetWindowRect(added->m_hWndMDIClient, &clientAtFirstPaint);
        return true;
    }));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return paints > 0 && FillBarReady(added); }));
    EXPECT_FALSE(readyAtFirstPaint);
    ExpectFillBarReady(added, 0);
    CRect client;
    ::GetWindowRect(added->m_hWndMDIClient, &client);
    EXPECT_EQ(client, clientAtFirstPaint) << "the hidden bar takes no room";
    ::DestroyWindow(hAdded);
}

// Whatever shows or changes the bar before the frame's message came makes it
// first; the message leaves it as that left it.
TEST_F(FrameDispatch, FillBarIsMadeByTheFirstThingThatShowsOrRefreshesIt)
{
    CUserSettings* user = GetUserSettingStore();
    ASSERT_TRUE(user);
    const CString rights = user->AppID();
    const struct {
        const char* what;
        const char* rights;
        void (*action)(CMainFrame*);
        int shown;   // 1, 0, -1 as the switch says, -2 either
    } rows[] = {
        {"the switch", "1,14", [](CMainFrame* f) { f->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0); }, -1},
        {"a login with the right", "3,14", [](CMainFrame* f) { f->ApplyFillBarRight(2); }, -1},
        {"a login without it", "3", [](CMainFrame* f) { f->ApplyFillBarRight(2); }, 0},
        {"a change of the system fonts", "3", [](CMainFrame* f) { f->ApplySystemFonts(); }, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        user->AppID(row.rights);
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        CMainFrame* added = mgr_->GetMainFrame(mgr_->GetMainFrameCount() - 1);
        ASSERT_TRUE(added && added != frame_);
        const HWND hAdded = added->m_hWnd;
        ASSERT_FALSE(FillBarReady(added));
        row.action(added);
        const int shown = row.shown == -1 ? (added->IsFillBarShown() ? 1 : 0) : std::max(row.shown, -1);
        ExpectFillBarReady(added, shown);
        win32ui::PumpPendingMessages();
        win32ui::PumpPendingMessages();
        ExpectFillBarReady(added, shown);
        ::DestroyWindow(hAdded);
        win32ui::PumpPendingMessages();
    }
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);   // an empty text never clears it
}

// A bottom bar dragged off its dock floats as large as it was docked and then
// keeps the sides the user gives it (160 by 40 at least); its docked size
// stays (the bottom bars have no dynamic size).
TEST_F(FrameDispatch, FloatingBottomBarsKeepTheSizesTheUserGives)
{
    CControlBar* bars[] = {frame_->GetNewsBarHost(), frame_->GetMatchReportBarHost()};
    for (CControlBar* bar : bars) {
        ASSERT_TRUE(bar && bar->GetSafeHwnd());
        auto* host = static_cast<CFloatDialogBar*>(bar);
        SCOPED_TRACE(bar->GetRuntimeClass()->m_lpszClassName);
        const CSize docked = host->GetDockedSize();
        const CSize first = bar->CalcDynamicLayout(-1, LM_MRUWIDTH);
        EXPECT_EQ(first, CSize(std::max<LONG>(docked.cx, 160), std::max<LONG>(docked.cy, 40)));
        EXPECT_EQ(bar->CalcDynamicLayout(500, LM_COMMIT).cx, 500);
        EXPECT_EQ(bar->CalcDynamicLayout(30, LM_LENGTHY | LM_COMMIT), CSize(500, 40));
        EXPECT_EQ(bar->CalcDynamicLayout(-1, LM_MRUWIDTH), CSize(500, 40));
        EXPECT_EQ(host->GetDockedSize(), docked);
    }
}

// The news bar as the frame shows it: the frame's own windows (id,
// visibility, place), every window inside the news bar's host (depth, class,
// id, styles, place), the host's docked height and the headline grid's row
// height, rows, first row and selection.
std::vector<std::string> NewsBarState(CMainFrame* frame)
{
    std::vector<std::string> rows;
    auto add = [&rows](int depth, HWND h) {
        char cls[64] = "";
        ::GetClassName(h, cls, sizeof cls);
        CRect rc;
        ::GetWindowRect(h, &rc);
        CString row;
        row.Format("%d %s %d %d %lx %lx %ld,%ld,%ld,%ld", depth, cls, ::GetDlgCtrlID(h), ::IsWindowVisible(h) ? 1 : 0,
                   static_cast<unsigned long>(::GetWindowLong(h, GWL_STYLE)),
                   static_cast<unsigned long>(::GetWindowLong(h, GWL_EXSTYLE)), rc.left, rc.top, rc.right, rc.bottom);
        rows.emplace_back(row.GetString());
    };
    for (HWND child = ::GetWindow(frame->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        add(0, child);
    CNewsBarHost* host = frame->GetNewsBarHost();
    if (!host || !host->GetSafeHwnd())
        return rows;
    std::function<void(HWND, int)> inside = [&](HWND parent, int depth) {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            add(depth, child);
            inside(child, depth + 1);
        }
    };
    inside(host->m_hWnd, 1);
    CNewsBarGrid* grid = host->GetNewsBarWnd()->GetTitleWnd()->GetGrid();
    CString row;
    row.Format("host %d ready %d grid %d %d %d %d", host->GetDockedHeight(), host->IsReady() ? 1 : 0,
               grid ? grid->GetRowHeight() : -1, grid ? grid->Count() : -1, grid ? grid->GetTop() : -1,
               grid ? grid->GetSelected() : -1);
    rows.emplace_back(row.GetString());
    return rows;
}

// The frame's picture above its status bar (whose clock moves).
QImage FramePicture(CMainFrame* frame, const std::string& path)
{
    if (!win32ui::RenderWindowToPng(frame->m_hWnd, path.c_str()))
        return QImage();
    QImage picture(QString::fromStdString(path));
    CRect whole, status;
    frame->GetWindowRect(&whole);
    if (CMainStatusBar* bar = frame->GetStatusBar(); bar && bar->GetSafeHwnd() && bar->IsWindowVisible()) {
        bar->GetWindowRect(&status);
        return picture.copy(0, 0, picture.width(), status.top - whole.top);
    }
    return picture;
}

bool NewsMade(CMainFrame* frame)
{
    CNewsBarHost* host = frame->GetNewsBarHost();
    return host && host->IsNewsMade();
}

// The news bar window of a frame is made after the first paint or by the
// first thing that needs it (a showing, the system fonts, a news
// notification), and ends as the bar made with the frame: the same windows
// in the same places, the same sizes, the same picture.
TEST_F(FrameDispatch, NewsBarMadeLaterEndsAsTheOneMadeWithTheFrame)
{
    const int number = frame_->GetFrameNumber();
    auto make = [number](bool atOnce) {
        auto* f = new CMainFrame;
        f->SetFrameNumber(number);
        if (!f->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return static_cast<CMainFrame*>(nullptr);
        // As the frame made its news bar before: with its other bars.
        if (atOnce)
            f->EnsureNewsBar();
        f->InitialShow(1, nullptr);
        return f;
    };
    const struct {
        const char* what;
        bool shownAtStart;
        void (*action)(CMainFrame*);
    } rows[] = {
        {"nothing: the frame's message after its first paint", false, nullptr},
        {"the switch", false, [](CMainFrame* f) { f->SendMessage(WM_COMMAND, CNewsBarWnd::kCmdShowBar, 0); }},
        {"a change of the system fonts", false, [](CMainFrame* f) { f->ApplySystemFonts(); }},
        {"a news notification", false, [](CMainFrame* f) { f->SendMessage(WM_QUOTE_NOTIFY, VDS_NEWS_HEADLINES, 0); }},
        {"the settings show it at start", true, nullptr},
        {"the settings show it, the switch hides it", true,
         [](CMainFrame* f) { f->SendMessage(WM_COMMAND, CNewsBarWnd::kCmdShowBar, 0); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.shownAtStart != (frame_->IsNewsBarShown() != FALSE)) {
            frame_->SendMessage(WM_COMMAND, CNewsBarWnd::kCmdShowBar, 0);
            frame_->SaveSettings();
        }
        std::vector<std::string> states[2];
        QImage pictures[2];
        for (int atOnce : {1, 0}) {
            CMainFrame* f = make(atOnce != 0);
            ASSERT_TRUE(f);
            const HWND h = f->m_hWnd;
            EXPECT_EQ(NewsMade(f), atOnce != 0 || row.shownAtStart) << "made at the first showing only when shown";
            if (row.action) {
                row.action(f);
                EXPECT_TRUE(NewsMade(f));
            }
            ASSERT_TRUE(win32ui::PumpMessagesUntil([f] { return NewsMade(f); }));
            win32ui::PumpPendingMessages();
            ASSERT_TRUE(f->GetNewsBarHost()->IsReady());
            states[atOnce] = NewsBarState(f);
            pictures[atOnce] = FramePicture(f, home_->str() + "/news-" + std::to_string(atOnce) + ".png");
            ::DestroyWindow(h);
            win32ui::PumpPendingMessages();
        }
        EXPECT_EQ(states[0], states[1]);
        ASSERT_FALSE(pictures[1].isNull());
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the frames' pictures differ";
    }
    if (frame_->IsNewsBarShown()) {
        frame_->SendMessage(WM_COMMAND, CNewsBarWnd::kCmdShowBar, 0);
        frame_->SaveSettings();
    }
    EXPECT_TRUE(boxes_.empty());
}

// The favourites folder's watcher of a frame starts after the frame's first
// paint, or before that at the favourites menu's first opening, and watches
// as one started with the frame's menus: the folder, whether it is there, the
// list not loaded until the menu is read.
TEST_F(FrameDispatch, FavouritesWatchStartsAfterTheFirstPaintOrAtTheMenu)
{
    ASSERT_TRUE(GetQvcPathMgr().Init());
    std::filesystem::create_directories(win32::NativePath(GetQvcPathMgr().GetUserFavoriteDir().GetString()));
    auto watch = [](CMainFrame* f) {
        return std::make_tuple(f->m_bFavouritesWatchStarted, f->m_bFavouritesWatched,
                               std::string(f->m_favouritesFolder.GetString()), f->IsFavouritesLoaded() != FALSE);
    };
    const struct {
        const char* what;
        void (*action)(CMainFrame*);
    } rows[] = {
        {"nothing: the frame's message after its first paint", nullptr},
        {"the favourites menu", [](CMainFrame* f) { f->EnsureFavouritesMenu(FALSE); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        decltype(watch(frame_)) states[2];
        for (int atOnce : {1, 0}) {
            ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
            CMainFrame* f = mgr_->GetMainFrame(mgr_->GetMainFrameCount() - 1);
            ASSERT_TRUE(f && f != frame_);
            const HWND h = f->m_hWnd;
            EXPECT_FALSE(f->m_bFavouritesWatchStarted) << "not before the first paint";
            // As the frame's menus started it before.
            if (atOnce)
                f->StartFavouritesWatch();
            if (row.action) {
                row.action(f);
                EXPECT_TRUE(f->m_bFavouritesWatchStarted);
            }
            ASSERT_TRUE(win32ui::PumpMessagesUntil([f] { return f->HasExtraScreens(); }));
            win32ui::PumpPendingMessages();
            states[atOnce] = watch(f);
            ::DestroyWindow(h);
            win32ui::PumpPendingMessages();
        }
        EXPECT_TRUE(std::get<0>(states[0]));
        EXPECT_TRUE(std::get<1>(states[0])) << "the folder is there";
        EXPECT_EQ(states[0], states[1]);
    }
}

// The symbol-input bar as its floating frame holds it: the frame's size, the
// bar's floating place kept for it (against the frame's corner; not with
// `sizeOnly`) and its docking place, and every window inside the frame
// (depth, class, id, place in the frame). The frame itself stands where the
// main frame stood when it made the bar.
std::vector<std::string> SymbolBarState(CMainFrame* frame, bool sizeOnly)
{
    std::vector<std::string> rows;
    CXTPToolBar* bar = frame->GetToolBar(CMainFrame::kSymbolInputBar);
    if (!bar || !bar->GetSafeHwnd())
        return rows;
    CWnd* floating = bar->GetParent();
    CRect outer;
    floating->GetWindowRect(&outer);
    const CRect kept = bar->GetFloatingRect();
    CString row;
    row.Format("frame %d x %d", outer.Width(), outer.Height());
    if (!sizeOnly)
        row.AppendFormat(" kept %ld,%ld %d x %d", kept.left - outer.left, kept.top - outer.top, kept.Width(),
                         kept.Height());
    rows.emplace_back(row.GetString());
    row.Format("position %d last %d row %d offset %d", static_cast<int>(bar->GetPosition()),
               static_cast<int>(bar->GetLastDockPosition()), bar->GetDockRow(), bar->GetDockOffset());
    rows.emplace_back(row.GetString());
    std::function<void(HWND, int)> inside = [&](HWND parent, int depth) {
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char cls[64] = "";
            ::GetClassName(child, cls, sizeof cls);
            CRect rc;
            ::GetWindowRect(child, &rc);
            rc.OffsetRect(-outer.left, -outer.top);
            row.Format("%d %s %d %ld,%ld,%ld,%ld", depth, cls, ::GetDlgCtrlID(child), rc.left, rc.top, rc.right,
                       rc.bottom);
            rows.emplace_back(row.GetString());
            inside(child, depth + 1);
        }
    };
    inside(floating->m_hWnd, 0);
    return rows;
}

// The symbol-input bar floats again with the frame once it holds the box,
// with a saved layout of the bars to read or without, and stays so after the
// first paint, the bars' layout saved or the bar shown.
// The frame's own symbol edit bar (8163) exists only while the system
// parameters ask for it; then typing with no symbol box on a shown bar opens
// it at the top right corner of the frame instead of the floating
// symbol-input bar, and a click elsewhere or Escape puts it away.
TEST_F(FrameDispatch, SymbolEditBarOfTheSystemParameters)
{
    ASSERT_TRUE(g_pSysParam);
    EXPECT_EQ(frame_->GetSymbolEditBar(), nullptr) << "off by default";
    const int saved = g_pSysParam->m_useSymbolEditBar;
    g_pSysParam->m_useSymbolEditBar = 1;
    ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
    CMainFrame* f = mgr_->GetMainFrame(mgr_->GetMainFrameCount() - 1);
    ASSERT_TRUE(f && f != frame_);
    win32ui::PumpPendingMessages();
    CQVSymbolEditToolBar* bar = f->GetSymbolEditBar();
    ASSERT_TRUE(bar && bar->GetSafeHwnd());
    EXPECT_EQ(bar->GetDlgCtrlID(), 8163);
    EXPECT_FALSE(bar->IsVisible()) << "made hidden";
    ASSERT_TRUE(bar->GetCombo());
    EXPECT_EQ(bar->GetCombo()->GetID(), kSymbolEditControlId);
    EXPECT_EQ(bar->GetCombo()->GetWidth(), 110);
    CWnd* edit = bar->GetCombo()->GetEditCtrl();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());

    f->GetToolBar(CMainFrame::kEasyBar)->SetVisible(FALSE);
    f->GetToolBar(CMainFrame::kSymbolInputBar)->SetVisible(FALSE);
    EXPECT_EQ(f->FindSymbolEdit(0, FALSE), nullptr);
    EXPECT_EQ(f->FindSymbolEdit(0, TRUE), edit);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FALSE(f->GetToolBar(CMainFrame::kSymbolInputBar)->IsVisible());
    EXPECT_EQ(f->FindSymbolEdit(0, FALSE), edit) << "found while shown";
    CRect client, place;
    f->GetClientRect(&client);
    f->ClientToScreen(&client);
    bar->GetWindowRect(&place);
    EXPECT_GT(place.Width(), 100);
    EXPECT_LE(place.right, client.right);
    EXPECT_GE(place.right, client.right - 10) << "at the right edge";
    EXPECT_LE(place.top, client.top + 10) << "at the top";
    if (const char* folder = std::getenv("SORVIK_PICS_DIR")) {
        bar->SetSymbolText("2330");
        f->ShowWindow(SW_SHOWNA);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(f->m_hWnd, (std::string(folder) + "/frame-symboleditbar.png").c_str()));
    }

    // An empty text runs nothing and leaves the bar up.
    bar->SetSymbolText("");
    bar->GetCombo()->Execute();
    EXPECT_TRUE(bar->IsVisible());

    MSG click{};
    click.hwnd = f->m_hWnd;
    click.message = WM_LBUTTONDOWN;
    f->PreTranslateMessage(&click);
    EXPECT_FALSE(bar->IsVisible()) << "a click elsewhere puts it away";

    bar->SetSymbolText("23");
    ASSERT_EQ(f->FindSymbolEdit(0, TRUE), edit);
    EXPECT_STREQ(bar->GetSymbolText(), "23");
    MSG inside = click;
    inside.hwnd = edit->m_hWnd;
    f->PreTranslateMessage(&inside);
    EXPECT_TRUE(bar->IsVisible()) << "a click into it keeps it";
    MSG escape{};
    escape.hwnd = edit->m_hWnd;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    f->PreTranslateMessage(&escape);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_STREQ(bar->GetSymbolText(), "") << "the next one starts empty";

    // Switched off while shown: put away, the floating symbol-input bar again.
    ASSERT_EQ(f->FindSymbolEdit(0, TRUE), edit);
    g_pSysParam->m_useSymbolEditBar = 0;
    EXPECT_NE(f->FindSymbolEdit(0, TRUE), edit);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_TRUE(f->GetToolBar(CMainFrame::kSymbolInputBar)->IsVisible());

    g_pSysParam->m_useSymbolEditBar = saved;
    ::DestroyWindow(f->m_hWnd);
    win32ui::PumpPendingMessages();
}

TEST_F(FrameDispatch, SymbolBarFloatsAgainAsWhenTheFrameWasMade)
{
    CRegConfig& registry = frame_->GetRegistry();
    const CString section = frame_->GetSettingSection();
    const int saved = registry.LoadInt(section, "BarSaved", 0);
    auto made = [this](int barSaved) {
        frame_->GetRegistry().Save(frame_->GetSettingSection(), "BarSaved", barSaved);
        auto* f = new CMainFrame;
        f->SetFrameNumber(frame_->GetFrameNumber());
        if (!f->LoadFrame(2, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
            return static_cast<CMainFrame*>(nullptr);
        return f;
    };
    // Floated again with the frame, as before any saved layout is read.
    CMainFrame* eager = made(1);
    ASSERT_TRUE(eager);
    const std::vector<std::string> reference = SymbolBarState(eager, false);
    const std::vector<std::string> referenceSize = SymbolBarState(eager, true);
    ASSERT_GT(reference.size(), 3u) << "the bar holds the box's windows";
    ::DestroyWindow(eager->m_hWnd);
    win32ui::PumpPendingMessages();
    CMainFrame* later = made(0);
    ASSERT_TRUE(later);
    EXPECT_EQ(SymbolBarState(later, false), reference);
    ::DestroyWindow(later->m_hWnd);
    win32ui::PumpPendingMessages();

    // Frames shown as the program shows them.
    const struct {
        const char* what;
        void (*action)(CMainFrame*);
        bool moved;   // the bar shown at the frame's corner
    } rows[] = {
        {"nothing: the frame's message after its first paint", nullptr, false},
        {"the bars' layout saved", [](CMainFrame* f) { f->SaveBarLayout(); }, false},
        {"the symbol edit asked for, the easy bar hidden",
         [](CMainFrame* f) {
             f->GetToolBar(CMainFrame::kEasyBar)->SetVisible(FALSE);
             EXPECT_TRUE(f->FindSymbolEdit(0, TRUE));
             EXPECT_TRUE(f->GetToolBar(CMainFrame::kSymbolInputBar)->IsVisible());
         },
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        registry.Save(section, "BarSaved", 0);
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        CMainFrame* f = mgr_->GetMainFrame(mgr_->GetMainFrameCount() - 1);
        ASSERT_TRUE(f && f != frame_);
        const HWND h = f->m_hWnd;
        if (row.action) row.action(f);
        ASSERT_TRUE(win32ui::PumpMessagesUntil([f] { return f->HasExtraScreens(); }));
        win32ui::PumpPendingMessages();
        if (row.moved)
            EXPECT_EQ(SymbolBarState(f, true), referenceSize);
        else
            EXPECT_EQ(SymbolBarState(f, false), reference);
        f->GetRegistry().Save(f->GetSettingSection(), "BarSaved", 0);   // the next frame of its number
        ::DestroyWindow(h);
        win32ui::PumpPendingMessages();
    }
    registry.Save(section, "BarSaved", saved);
}

// An extra screen is reached through its status-bar tab; while it is shown
// the HTML tool bar stands in place of the menu bar and the tool bars, which
// come back with a standard screen. Without its tab the screen is out of reach.
TEST_F(FrameDispatch, ExtraScreenTabSwitchesToTheHtmlBarLayout)
{
    CMainStatusBar* status = frame_->GetStatusBar();
    CXTPCommandBars* bars = frame_->GetCommandBars();
    CXTPToolBar* html = frame_->GetToolBar(CMainFrame::kHtmlBar);
    ASSERT_TRUE(status && bars && html);
    // The bars shown on a standard screen (the easy bar 7010 here).
    std::vector<CXTPToolBar*> shown;
    for (int i = 0; i < bars->GetCount(); ++i)
        if (CXTPToolBar* bar = bars->GetAt(i); bar && bar != html && bar->IsVisible())
            shown.push_back(bar);
    ASSERT_FALSE(shown.empty());
    auto anyShown = [&shown] {
        return std::any_of(shown.begin(), shown.end(), [](CXTPToolBar* bar) { return bar->IsVisible(); });
    };
    auto allShown = [&shown] {
        return std::all_of(shown.begin(), shown.end(), [](CXTPToolBar* bar) { return bar->IsVisible(); });
    };
    EXPECT_FALSE(html->IsVisible());

    EXPECT_FALSE(frame_->IsScreenAvailable(5));
    frame_->SelectScreen(5, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 0) << "no tab, no switch";
    // The extra screens have nothing configured here: no tab is offered.
    EXPECT_FALSE(frame_->IsExtraScreenConfigured(5));
    frame_->UpdateExtraScreenTabs();
    EXPECT_EQ(status->GetScreenKind(5), 0);

    ASSERT_TRUE(status->AddExtraScreenTab(5));
    ASSERT_TRUE(status->AddExtraScreenTab(6));
    EXPECT_TRUE(frame_->IsScreenAvailable(5));
    // The tab's command switches.
    ::SendMessage(hFrame_, WM_COMMAND, 9450 + 5, 0);
    EXPECT_EQ(frame_->GetActiveScreen(), 5);
    EXPECT_TRUE(html->IsVisible());
    EXPECT_FALSE(anyShown());
    if (const char* folder = std::getenv("SORVIK_SCREEN_PNG")) {
        frame_->MoveWindow(0, 0, 1024, 700);
        frame_->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame_, (std::string(folder) + "/screen5.png").c_str()));
    }
    // From one extra screen to the next the HTML bar stays.
    frame_->SelectScreen(6, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 6);
    EXPECT_TRUE(html->IsVisible());
    EXPECT_FALSE(anyShown());

    frame_->SelectScreen(1, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 1);
    EXPECT_FALSE(html->IsVisible());
    EXPECT_TRUE(allShown());
    EXPECT_TRUE(boxes_.empty());

    // An extra screen's page is made in preset 2; back on the standard
    // screen the frame's colours are its own preset's again.
    CColorSet* colors = frame_->GetColorSet();
    const int preset = frame_->GetColorPreset();
    ASSERT_NE(preset, 2);
    EXPECT_TRUE(frame_->LoadExtraScreenPage(7));
    EXPECT_EQ(frame_->GetActiveScreen(), 1);
    for (int entry = 0; entry < 40; ++entry)
        EXPECT_EQ(colors->GetPresetColor(entry, -1), colors->GetPresetColor(entry, preset)) << entry;
    EXPECT_TRUE(status->RemoveExtraScreenTab(5));
    EXPECT_TRUE(status->RemoveExtraScreenTab(6));
    EXPECT_FALSE(frame_->IsScreenAvailable(5));
}

// What the active page is, for adding it to the favourites.
TEST_F(FrameDispatch, ActivePageInfoRefusesBlankPages)
{
    CString url, title, message;
    ASSERT_TRUE(frame_->OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0));
    EXPECT_FALSE(frame_->GetActivePageInfo(url, title, message));
    EXPECT_EQ(message, CStrUtil::LoadResourceString(47446));
    EXPECT_TRUE(url.IsEmpty() && title.IsEmpty());
    ASSERT_TRUE(frame_->OpenUrlAsDocument("module://4", 0));
    EXPECT_TRUE(frame_->GetActivePageInfo(url, title, message));
    EXPECT_EQ(url, ActiveDoc()->GetUrlText());
    EXPECT_EQ(title, ActiveDoc()->GetTitle());
    EXPECT_TRUE(message.IsEmpty());
}

// Keys 9242-9252 select screen tab id - 9242, unless the active view took
// them; in the keyboard mode where views take hot keys first (1) a window
// other than a page view swallows them.
TEST_F(FrameDispatch, ViewScreenKeysByKeyboardMode)
{
    const int saved = g_pSysParam->GetKeyBoardType();
    struct Case {
        int keyboard;
        bool pageView;
        int expected;
    } cases[] = {{0, false, 1}, {1, false, 0}, {1, true, 1}, {0, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keyboard " << c.keyboard << " page view " << c.pageView);
        frame_->SelectScreen(0, TRUE, TRUE);
        ASSERT_EQ(frame_->GetActiveScreen(), 0);
        ASSERT_TRUE(frame_->OpenUrlAsDocument(c.pageView ? CqvDoc::EmptyPageAddress() : "module://0", 0));
        ASSERT_EQ(frame_->IsActiveViewPageView() != FALSE, c.pageView);
        g_pSysParam->SetKeyBoardType(c.keyboard);
        ::SendMessage(hFrame_, WM_COMMAND, 9242 + 1, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(frame_->GetActiveScreen(), c.expected);
    }
    g_pSysParam->SetKeyBoardType(saved);
}

// The interface switched between simple and normal (0x5B1, wParam 2): a
// standard screen takes its bars again; another screen keeps them.
TEST_F(FrameDispatch, InterfaceSwitchAppliesTheStandardScreenBars)
{
    CXTPToolBar* quick = frame_->GetToolBar(CMainFrame::kSymbolInputBar);
    ASSERT_TRUE(quick);
    ASSERT_TRUE(frame_->ActivateScreen(6, FALSE, FALSE));  // no tab: not a standard screen
    quick->SetVisible(TRUE);
    ::SendMessage(hFrame_, CMainFrame::kMsgStartStep, 2, 0);
    EXPECT_TRUE(quick->IsVisible());
    frame_->SelectScreen(0, TRUE, TRUE);
    ASSERT_EQ(frame_->GetActiveScreen(), 0);
    quick->SetVisible(TRUE);
    ::SendMessage(hFrame_, CMainFrame::kMsgStartStep, 2, 0);
    EXPECT_FALSE(quick->IsVisible());
}

// A print preview has the status bar's room too; it comes back after.
TEST_F(FrameDispatch, PrintPreviewHidesTheStatusBarUntilItEnds)
{
    CMainStatusBar* status = frame_->GetStatusBar();
    ASSERT_TRUE(status && status->m_hWnd);
    frame_->ShowWindow(SW_SHOW);
    ASSERT_TRUE(status->IsWindowVisible());
    frame_->SetPreviewState(FALSE);
    EXPECT_FALSE(status->IsWindowVisible());
    frame_->SetPreviewState(TRUE);
    EXPECT_TRUE(status->IsWindowVisible());
    // A status bar the user had hidden stays hidden.
    status->ShowWindow(SW_HIDE);
    frame_->SetPreviewState(FALSE);
    frame_->SetPreviewState(TRUE);
    EXPECT_FALSE(status->IsWindowVisible());
    status->ShowWindow(SW_SHOW);
}

// A window inside a view that records the web page refresh (0x605).
class RefreshRecorder : public CWnd {
public:
    int refreshes = 0;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == 0x605)
            ++refreshes;
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// Selecting a screen that shows a web page shows the page afresh; a screen
// with another page is only shown.
TEST_F(FrameDispatch, SelectingAScreenWithAWebPageRefreshesIt)
{
    CMainStatusBar* status = frame_->GetStatusBar();
    ASSERT_TRUE(status && status->AddExtraScreenTab(5));
    frame_->SelectScreen(5, TRUE, TRUE);
    ASSERT_EQ(frame_->GetActiveScreen(), 5);
    // Screen 5 shows web pages without a login.
    ASSERT_TRUE(frame_->OpenUrlAsDocument("http://127.0.0.1:9/", 2));
    ASSERT_TRUE(ActiveDoc() && ActiveDoc()->IsWebDoc());
    CWnd* view = frame_->GetActiveViewWnd();
    ASSERT_TRUE(view && view->GetSafeHwnd());
    RefreshRecorder web;
    ASSERT_TRUE(web.Create(nullptr, "web", WS_CHILD, CRect(0, 0, 1, 1), view, 4243));
    frame_->SelectScreen(0, TRUE, TRUE);
    EXPECT_EQ(web.refreshes, 0);
    frame_->SelectScreen(5, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 5);
    EXPECT_EQ(web.refreshes, 1);
    web.DestroyWindow();
    frame_->SelectScreen(0, TRUE, TRUE);
    EXPECT_TRUE(status->RemoveExtraScreenTab(5));
}

// Timer 4 of the frame asks for the restore of the last run's pages.
TEST_F(FrameDispatch, RestoreTimerPostsTheRestoreCommand)
{
    DrainCommands();
    ::SendMessage(hFrame_, WM_TIMER, CMainFrame::kRestoreTimerId, 0);
    const std::vector<UINT> ids = DrainCommands();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), CMainFrame::kCmdRestorePages), 1);
}

TEST_F(FrameDispatch, ExtraScreenPageEndsOnAStandardScreen)
{
    frame_->SelectScreen(2, TRUE, TRUE);
    ASSERT_EQ(frame_->GetActiveScreen(), 2);
    EXPECT_TRUE(frame_->LoadExtraScreenPage(6));
    EXPECT_EQ(frame_->GetActiveScreen(), 2);
    CChildFrame* six = frame_->FindScreenFrame(6);
    ASSERT_TRUE(six);
    auto* doc = dynamic_cast<CqvDoc*>(six->GetActiveDocument());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsModuleDoc());
    EXPECT_EQ(doc->GetModuleNo(), 0);

    // From a special screen the frame comes back to screen 0.
    ASSERT_TRUE(frame_->ActivateScreen(6, FALSE, FALSE));
    EXPECT_TRUE(frame_->LoadExtraScreenPage(5));
    EXPECT_EQ(frame_->GetActiveScreen(), 0);
    EXPECT_FALSE(frame_->LoadExtraScreenPage(4));  // no child frame
    EXPECT_EQ(frame_->GetActiveScreen(), 0);
    EXPECT_TRUE(boxes_.empty());
}

} // namespace

namespace {

// A child window of the frame that records the screen-kind messages.
class KindRecorder : public CWnd {
public:
    std::vector<UINT> seen;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == 0x60B || message == 0x604 || message == 0x60E)
            seen.push_back(message);
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// On the account-query screen the scheme's style follows the account colours
// chosen (dark 0, light 2); the other screens have the frame's own style.
TEST_F(FrameDispatch, AccountScreenStyleFollowsItsColours)
{
    CColorSet* scheme = frame_->GetColorSet();
    ASSERT_TRUE(scheme);
    app_->SetQueryLoginKind(1);
    ASSERT_TRUE(frame_->ShowExtraScreenTab(TRUE, 3));
    ::SendMessage(hFrame_, WM_COMMAND, 6402, 0);   // the frame's preset 1
    ::SendMessage(hFrame_, WM_COMMAND, 6287, 0);   // dark account colours
    ASSERT_TRUE(frame_->ActivateScreen(0, TRUE, TRUE));
    EXPECT_EQ(scheme->GetStyle(), 1);
    ASSERT_TRUE(frame_->ActivateScreen(3, TRUE, TRUE));
    EXPECT_EQ(scheme->GetStyle(), 0);
    ::SendMessage(hFrame_, WM_COMMAND, 6288, 0);   // light account colours
    EXPECT_EQ(scheme->GetStyle(), 2);
    EXPECT_EQ(scheme->GetCursorResId(), 993) << "the cursors keep the frame's preset";
    ASSERT_TRUE(frame_->ActivateScreen(0, TRUE, TRUE));
    EXPECT_EQ(scheme->GetStyle(), 1);
    ::SendMessage(hFrame_, WM_COMMAND, 6287, 0);
    ::SendMessage(hFrame_, WM_COMMAND, 6401, 0);
    EXPECT_TRUE(frame_->ShowExtraScreenTab(FALSE, 3));
    app_->SetQueryLoginKind(0);
}

// Whether the account-query screen can be shown: its status-bar tab is put
// there (and kept on a repeated ask, as at a second login), and a report
// command opens on that screen; without the service the tab goes.
TEST_F(FrameDispatch, TheQueryPaneIsAvailableWithItsTab)
{
    EXPECT_FALSE(frame_->IsQueryPaneAvailable(TRUE, 3)) << "no account-query service";
    EXPECT_EQ(frame_->TabKind(3), 0);
    app_->SetQueryLoginKind(1);
    EXPECT_FALSE(frame_->IsQueryPaneAvailable(FALSE, 3)) << "asked without putting the tab there";
    EXPECT_FALSE(frame_->IsQueryPaneAvailable(TRUE, 5)) << "another screen";
    EXPECT_EQ(frame_->TabKind(3), 0);
    // A report command asks first: the tab is put there, and the report
    // opens on the account-query screen when that screen can be shown.
    ::SendMessage(hFrame_, WM_COMMAND, 6276, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(frame_->TabKind(3), 2);
    if (frame_->IsScreenAvailable(3)) {
        EXPECT_EQ(frame_->GetActiveScreen(), 3);
    }
    if (const char* dir = std::getenv("SORVIK_QUERYPANE_PICTURE"))
        win32ui::RenderWindowToPng(hFrame_, (std::string(dir) + "/query-report.png").c_str());
    ASSERT_TRUE(frame_->ActivateScreen(0, TRUE, TRUE));
    EXPECT_TRUE(frame_->IsQueryPaneAvailable(FALSE, 3));
    EXPECT_TRUE(frame_->IsQueryPaneAvailable(TRUE, 3)) << "the tab is already there (a second login)";
    app_->SetQueryLoginKind(0);
    EXPECT_FALSE(frame_->IsQueryPaneAvailable(TRUE, 3));
    EXPECT_EQ(frame_->TabKind(3), 0) << "the tab of the earlier service goes";
}

TEST_F(FrameDispatch, KindChangesAreToldToEveryWindow)
{
    KindRecorder recorder;
    ASSERT_TRUE(recorder.Create(nullptr, "recorder", WS_CHILD, CRect(0, 0, 1, 1), frame_, 4242));
    // The account-query screen has its tab (and so its kind) only with an
    // account-query service.
    EXPECT_FALSE(frame_->ShowExtraScreenTab(TRUE, 3));
    app_->SetQueryLoginKind(1);
    ASSERT_TRUE(frame_->ShowExtraScreenTab(TRUE, 3));
    EXPECT_FALSE(frame_->ShowExtraScreenTab(TRUE, 5));
    struct Row {
        int screen;
        std::vector<UINT> messages;
    } rows[] = {{1, {}}, {3, {0x60B}}, {0, {0x604}}, {0, {}}, {6, {0x604}}, {2, {0x604}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.screen);
        recorder.seen.clear();
        ASSERT_TRUE(frame_->ActivateScreen(r.screen, TRUE, TRUE));
        EXPECT_EQ(recorder.seen, r.messages);
    }
    EXPECT_TRUE(frame_->ShowExtraScreenTab(FALSE, 3));
    app_->SetQueryLoginKind(0);
    recorder.DestroyWindow();
}

} // namespace

namespace {

// The category and list boxes (5022, 5023) of a command bar, with a choice
// made in each.
struct ListBoxes {
    CXTPControlComboBox* category = nullptr;
    CXTPControlComboBox* list = nullptr;
};

ListBoxes AddListBoxes(CXTPToolBar* bar)
{
    ListBoxes boxes;
    for (int id : {5022, 5023}) {
        auto* combo = new CXTPControlComboBox;
        bar->GetControls()->Add(combo, id);
        combo->AddString("上市");
        combo->AddString("上櫃");
        combo->SetCurSel(1);
        (id == 5022 ? boxes.category : boxes.list) = combo;
    }
    return boxes;
}

// A navigation page shows links, no symbol list: opening it clears the
// bars' list boxes, and while it is active the boxes stay clear and off.
// Its list takes the colour set of its scheme in the order it paints with.
TEST_F(FrameDispatch, TheNavigationPageClearsTheListBoxesAndTakesItsColours)
{
    CXTPToolBar* bar = frame_->GetToolBar(0);
    ASSERT_TRUE(bar);
    const ListBoxes boxes = AddListBoxes(bar);
    ASSERT_TRUE(frame_->ExecuteUrl("module://5?100", 0));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(boxes.category->GetCurSel(), -1);
    EXPECT_EQ(boxes.list->GetCurSel(), -1);

    CqvDoc* doc = ActiveDoc();
    ASSERT_TRUE(doc);
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = dynamic_cast<CqvView*>(doc->GetNextView(pos));
    ASSERT_TRUE(view);
    auto* nav = dynamic_cast<CNavigationViewWnd*>(view->GetChildWnd());
    ASSERT_TRUE(nav);
    // The bar's idle update reaches the active page.
    boxes.list->SetCurSel(0);
    bar->OnUpdateCmdUI();
    EXPECT_EQ(boxes.list->GetCurSel(), -1);
    EXPECT_FALSE(boxes.list->GetEnabled());
    EXPECT_FALSE(boxes.category->GetEnabled());

    CColorSet* scheme = GetColorSetOfWnd(nav);
    ASSERT_TRUE(scheme);
    const int entries[] = {20, 336, 337, 335, -1, 331, 330, 333, 332, 334};
    CNavListCtrl& list = nav->GetList();
    for (int i = 0; i < CNavListCtrl::kColourCount; ++i) {
        const COLORREF expected = entries[i] < 0 ? RGB(255, 0, 0) : scheme->GetColor(entries[i]);
        EXPECT_EQ(list.GetColour(i), expected) << i;
    }
    EXPECT_EQ(list.GetSchemeStyle(), scheme->GetStyle());
    EXPECT_EQ(list.GetGrid().m_crText, scheme->GetColor(335));
    EXPECT_EQ(list.GetGrid().m_crCurrent, scheme->GetColor(334));

    // A refresh (a group change of the quote service) that finds the same
    // links leaves the link the user moved to as it is.
    ASSERT_GT(list.GetItemCount(), 2);
    ASSERT_TRUE(list.SetCurrent(2));
    nav->SendMessage(WM_QUOTE_NOTIFY, 13, 0);
    EXPECT_EQ(list.GetCurrent(), 2);
}

// A home address in the configuration's HomeUrl list offers the extra
// screen's tab; its command (6471 for screen 5) switches there and the
// screen opens that address.
TEST_F(FrameDispatch, ConfiguredHomeAddressOffersTheExtraScreen)
{
    std::string xml = kSystemXml;
    xml.insert(xml.rfind("</Configuration>"), "<HomeUrl><Item ID='0' Url='module://4'/></HomeUrl>");
    services_.xml = xml;
    ASSERT_TRUE(g_pMenuConfig->Load());
    ASSERT_TRUE(frame_->IsExtraScreenConfigured(5));
    EXPECT_FALSE(frame_->IsExtraScreenConfigured(6));
    CMainStatusBar* status = frame_->GetStatusBar();
    ASSERT_TRUE(status && status->m_hWnd);
    frame_->UpdateExtraScreenTabs();
    EXPECT_EQ(status->GetScreenKind(5), 4);
    EXPECT_EQ(status->GetScreenKind(6), 0);
    ::SendMessage(hFrame_, WM_COMMAND, CMainFrame::kCmdScreenFive, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(frame_->GetActiveScreen(), 5);
    ASSERT_TRUE(frame_->OpenExtraScreenHome(5));
    ASSERT_TRUE(ActiveDoc());
    EXPECT_TRUE(ActiveDoc()->IsModuleDoc());
    EXPECT_EQ(ActiveDoc()->GetModuleNo(), 4);
    if (const char* folder = std::getenv("SORVIK_SCREEN_PNG")) {
        frame_->MoveWindow(0, 0, 1024, 700);
        frame_->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(hFrame_, (std::string(folder) + "/extrahome.png").c_str()));
    }
    frame_->SelectScreen(0, TRUE, TRUE);
    EXPECT_EQ(frame_->GetActiveScreen(), 0);
}

// Start-up step 3 restores the screen mode of the last run when the user
// keeps it, else the normal mode; step 4 brings the bookmark bar back as
// it was left.
TEST_F(FrameDispatch, StartStepsRestoreTheScreenModeAndTheBookmarkBar)
{
    const int savedLast = g_pSysParam->GetLastTVMode();
    frame_->SetScreenMode(1);
    frame_->SaveScreenMode();
    frame_->SetScreenMode(0);
    g_pSysParam->SetLastTVMode(1);
    ::SendMessage(hFrame_, CMainFrame::kMsgStartStep, 3, 0);
    EXPECT_EQ(frame_->GetScreenMode(), 1);
    g_pSysParam->SetLastTVMode(0);
    ::SendMessage(hFrame_, CMainFrame::kMsgStartStep, 3, 0);
    EXPECT_EQ(frame_->GetScreenMode(), 0);
    g_pSysParam->SetLastTVMode(savedLast);

    CBookmarkToolBar* bar = frame_->GetBookmarkBar();
    ASSERT_TRUE(bar);
    bar->SetVisible(TRUE);
    frame_->SaveBookmarkBarState();
    bar->SetVisible(FALSE);
    ::SendMessage(hFrame_, CMainFrame::kMsgStartStep, 4, 0);
    EXPECT_TRUE(frame_->GetBookmarkBar() && frame_->GetBookmarkBar()->IsVisible());
}

// New and opened pages and the copying of areas run in the simplified
// interface only, and new and opened pages never on the trade and query
// screens; other commands run in both.
TEST_F(FrameDispatch, PageCommandsFollowTheInterface)
{
    const int savedMode = mgr_->IsSimpleMode();
    const struct {
        int simple;
        UINT id;
        bool allowed;
    } cases[] = {{1, 6001, true},  {1, 6002, true},  {1, 6113, true},  {1, 6132, true}, {0, 6001, false},
                 {0, 6003, false}, {0, 6113, false}, {0, 6114, false}, {0, 6004, true}, {1, 6004, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "simple " << c.simple << " command " << c.id);
        mgr_->SetSimpleMode(c.simple);
        EXPECT_EQ(IsCommandAllowed(c.id, frame_, mgr_) != FALSE, c.allowed);
    }
    // Without a main frame every command is allowed; without a frame manager
    // only the screen decides.
    EXPECT_TRUE(IsCommandAllowed(6113, nullptr, mgr_));
    mgr_->SetSimpleMode(0);
    EXPECT_TRUE(IsCommandAllowed(6001, frame_, nullptr));
    EXPECT_TRUE(IsCommandAllowed(6113, frame_, nullptr));
    // The menu item is greyed while the command is refused.
    class Probe : public CCmdUI {
    public:
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    mgr_->SetSimpleMode(0);
    Probe normal;
    normal.m_nID = 6001;
    frame_->OnUpdatePageCommand(&normal);
    EXPECT_EQ(normal.enabled, 0);
    mgr_->SetSimpleMode(1);
    EXPECT_FALSE(frame_->IsPageCommandRefused(6001));
    Probe simple;
    simple.m_nID = 6002;
    frame_->OnUpdatePageCommand(&simple);
    EXPECT_EQ(simple.enabled, 1);
    // The trade screen refuses them in either interface.
    frame_->SelectScreen(4, TRUE, TRUE);
    if (frame_->GetActiveScreen() == 4) {
        EXPECT_TRUE(frame_->IsPageCommandRefused(6001));
        EXPECT_TRUE(frame_->IsPageCommandRefused(6002));
        EXPECT_TRUE(IsCommandAllowed(6113, frame_, mgr_));
        frame_->SelectScreen(0, TRUE, TRUE);
    }
    mgr_->SetSimpleMode(savedMode);
}


// The frame's reset of the system files (6122, when no page view takes it)
// is offered for a changed page only.
TEST_F(FrameDispatch, ResetOfTheSystemFilesIsForAChangedPage)
{
    class Probe : public CCmdUI {
    public:
        int enabled = -1;
        void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    };
    ASSERT_TRUE(frame_->OpenUrlAsDocument("module://4", 0));
    Probe module;
    frame_->OnUpdateResetSystemFiles(&module);
    EXPECT_EQ(module.enabled, 0);
    ASSERT_TRUE(frame_->OpenUrlAsDocument(CqvDoc::EmptyPageAddress(), 0));
    ASSERT_TRUE(ActiveDoc() && ActiveDoc()->IsPageDoc());
    Probe unchanged;
    frame_->OnUpdateResetSystemFiles(&unchanged);
    EXPECT_EQ(unchanged.enabled, 0);
    ActiveDoc()->SetPageModified(1, FALSE, TRUE);
    Probe changed;
    frame_->OnUpdateResetSystemFiles(&changed);
    EXPECT_EQ(changed.enabled, 1);
}

} // namespace
