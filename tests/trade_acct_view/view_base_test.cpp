// The report view base in a real main frame, against the simulated
// account-query server and the simulated market: registry values, page
// parameters that name a query id, the password panel giving way to the
// report once the server verified the password, keys, commands and the
// focus pane; and the message manager's count of stream users.
#include "trade/acct/acctviewbase.h"
#include "app/mainframe/menuconfigservices.h"

#include "app/doc/qvdoc.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/managers/mgrmsg.h"
#include "pages/records/pageurl.h"
#include "common/base/qvcpathmgr.h"
#include "common/stock/stockmgr.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "qvtrademsg/vtmsg.h"
#include "resources/strings.h"
#include "scoped_responder.h"
#include "sim/exchange.h"
#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kLogin = "S120000123";
// Seven digits with leading zeros. The tests also write it as "123" and expect it to be recognized
// as the same id.
const char* kQueryId = "0000123";
const char* kQueryPassword = "Qp-1234";
constexpr int kDate = 20240605;

// Passes the account-query service's notifications on to the view under test.
HWND g_target = nullptr;
// The query service reports to one window for the whole test, while views come and go, so the
// relay looks up the present view at each message. A window procedure has no fixture to refer to,
// hence the global.
LRESULT CALLBACK RelayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERY_NOTIFY) {
        // Some tests destroy a view and leave its handle in g_target until the next MakeView; the
        // check drops notifications that arrive in between.
        if (g_target && ::IsWindow(g_target))
            ::SendMessage(g_target, msg, wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A report window that records what its view asks of it.
class CStandInReport : public CReportWindowBase {
public:
    // The three overrides only note their names. The tests compare the whole list, so an extra or
    // a repeated call fails as well as a missing one.
    void SwitchView() override { calls.push_back("switch"); }
    void StartQuery() override { calls.push_back("start"); }
    void ClearReport() override { calls.push_back("clear"); }
    void OnPaint() {
        // The CPaintDC has to be constructed even for a plain fill: it validates the update
        // region, without which the window would be asked to paint again and again.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 0, 0));
    }
    std::vector<std::string> calls;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CStandInReport, CReportWindowBase)
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A report view as the views of each module build on the base: the panel,
// a report window and the two panes, laid out by the base.
class CTestReportView : public CReportViewBase {
public:
    CStandInReport report;
    std::vector<std::string> calls;

    // Puts the parameters in place as if they had been taken from a page address, for tests that
    // have no document.
    void SetParameters(const char* text) { SplitParameters(text, m_pageParameters); }
    // Calls CChildViewWnd's handler directly and then builds the parts itself. Returning -1 makes
    // the creation of the window fail, so a missing child shows up in MakeView and not later as a
    // null window.
    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CChildViewWnd::OnCreate(lpcs) == -1)
            return -1;
        // Reads the settings of the module id, which therefore has to be set before Create;
        // MakeView does so.
        InitSettings();
        if (!CreateChildren(9719, 9706, 9707))
            return -1;
        // The report starts with an empty rectangle and is given its place by LayoutChildren in
        // RecalcLayout.
        if (!report.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 9701))
            return -1;
        return 0;
    }
    void SwitchReportView() override { report.SwitchView(); }
    void RecalcLayout() override { LayoutChildren(&report); }
    void ShowPasswordPanel() override {
        calls.push_back("panel");
        m_panel.SetTitle(GetTitle());
    }
    void ClearReport() override { report.ClearReport(); }
    void Requery() override { calls.push_back("requery"); }
    void RelayFontCommand(UINT id) override { calls.push_back("font " + std::to_string(id)); }
    CString GetTitle() override { return CStrUtil::LoadResourceString(GetModuleInfo(GetModuleId()).titleId); }
    bool GetCurrentSymbol(CString& text) override { return GetRightPaneSymbol(text); }
    // Notifications go to the panel only as long as the login is not verified, because until then
    // it is the panel that waits for the server's answer. The view returns 1 in both cases.
    LRESULT OnQueryNotify(WPARAM wp, LPARAM lp) {
        if (!IsQueryLoggedIn())
            m_panel.SendMessage(WM_QUERY_NOTIFY, wp, lp);
        return 1;
    }
    // The panel's message that the password was accepted. The query starts and the panes get their
    // initial update first, then the layout swaps the panel for the report, and the service page
    // is opened last.
    LRESULT OnVerified(WPARAM, LPARAM) {
        report.StartQuery();
        m_leftPane.InitialUpdate();
        m_rightPane.InitialUpdate();
        RecalcLayout();
        OpenServicePage();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestReportView, CReportViewBase)
    ON_WM_CREATE()
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_QUERYPANEL_VERIFIED, OnVerified)
END_MESSAGE_MAP()

// Records the state a command update asks for.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // The -1 stands for "not asked". It counts as true, so an EXPECT_FALSE on it also fails if the
    // handler did not call Enable at all.
    BOOL enabled = -1;
    int checked = -1;
};

// A main frame that notes the addresses it is asked to open while `record`
// is set, instead of opening them.
class CRecordingFrame : public CMainFrame {
public:
    // While recording it reports success without opening anything, so one test can send many
    // commands from the same document. With `record` off the frame behaves as usual, which its own
    // start and end rely on.
    BOOL ExecuteUrl(LPCSTR pszUrl, int nFlags = 0) override {
        if (!record)
            return CMainFrame::ExecuteUrl(pszUrl, nFlags);
        executed.emplace_back(pszUrl ? pszUrl : "");
        return TRUE;
    }
    bool record = false;
    std::vector<std::string> executed;
};

// The page view that hosts a report view and holds its page document.
class CHostPageView : public CView {
public:
    // CView leaves OnDraw pure virtual, so the class needs a body for it to be created; there is
    // nothing to draw.
    void OnDraw(CDC*) override {}
};

class ViewApp : public CWinApp {
public:
    // The key gives the test program a registry branch of its own, apart from the settings of the
    // real program.
    ViewApp() : CWinApp("AcctViewTest") { SetRegistryKey("Velmora\\AcctViewTest"); }
};

std::vector<std::string>* g_opened = nullptr;
// Takes the place of the page opener and reports success. The opener is a plain function, so it
// reaches the list of the running test through g_opened and drops the address when none is set.
BOOL RecordPage(const char* address, void*) {
    if (g_opened)
        g_opened->push_back(address);
    return TRUE;
}

// Each test gets its own home directory, servers, managers and main frame. The parts depend on one
// another from top to bottom: books, notice server, query server, client connection, managers,
// application, frame. TearDown takes them down with the windows first and the servers after the
// client has disconnected.
class ReportView : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(sorvik::test::StartSimQuotes(kDate, kDate, &clock, nullptr, nullptr));
        std::string error;
        ASSERT_TRUE(books.Open(home.str() + "/books.db", &error)) << error;
        ASSERT_TRUE(books.AddUser(kLogin, "tw-Login-77", "張查詢"));
        // The account refers to the user added just before and carries the query id the tests log
        // in with.
        ASSERT_TRUE(books.AddAccount({kQueryId, kLogin, "S", "張查詢"}));
        sim::NoticeOptions no;
        no.books = &books;
        no.verifiedStreamsOnly = true;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &books;
        // The query server keeps a pointer to the notice server, so that one is started first here
        // and released second in TearDown.
        qo.notices = notices.get();
        qo.pageBase = "http://acct.example/page";
        server = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_TRUE(server->SetQueryPassword(kQueryId, kQueryPassword));

        WNDCLASS wc{};
        wc.lpfnWndProc = RelayProc;
        wc.lpszClassName = "AcctViewRelay";
        // The result is not checked: from the second test on the class may already be registered
        // in this process. Whether it can be used shows in the window created next.
        RegisterClass(&wc);
        relay = CreateWindowEx(0, "AcctViewRelay", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(relay);
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        // Names the relay as the window that receives the service's notifications, so it has to
        // exist by now; the view itself is created much later.
        ASSERT_TRUE(qvQueryProxyInit(relay, 1, "test", ""));
        ASSERT_TRUE(TORConnect(server->Host().c_str(), "TDS"));
        // The list is set before the opener is installed, so that no address can arrive without a
        // place to go.
        g_opened = &opened;
        TORSetPageOpener(RecordPage, nullptr);

        fonts.Init();
        // The old font manager is kept and put back in TearDown; `fonts` belongs to the fixture
        // and its address must not stay in the global after the test.
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        // Answers every message box with IDOK, as nobody is there to click, and collects the texts
        // in `shown` for the tests to compare.
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
        // Created but not initialized: until a test calls Init the symbol table knows no symbol.
        // The test of the pane clicks uses both states.
        stockMgr = new CStockMgr();
        g_pStockMgr = stockMgr;

        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<ViewApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        frame = new CRecordingFrame;
        // The number has to be set before LoadFrame and be the same as in MakeRegistryPath(1, ...)
        // below; `registry` then reads and writes the very values the view uses.
        frame->SetFrameNumber(1);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 1100, 760);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
        registry.Init(CMainFrame::MakeRegistryPath(1, FALSE));
    }
    void TearDown() override {
        // Cleared first, so that a late notification of the service is not sent to a view that is
        // being destroyed.
        g_target = nullptr;
        if (view && ::IsWindow(view->GetSafeHwnd()))
            view->DestroyWindow();  // the view deletes itself
        view = nullptr;
        // Goes through the window because an MFC frame deletes itself when its window is gone; a
        // delete here would be a second one.
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        // Handles what the destroyed windows left in the queue while the application and the
        // managers still exist.
        win32ui::PumpPendingMessages();
        app.reset();
        // The global is cleared before the object is deleted, so nobody can reach the manager
        // through it in between.
        g_pStockMgr = nullptr;
        delete stockMgr;
        TORSetPageOpener(nullptr, nullptr);
        g_opened = nullptr;
        TORDisConnect();
        TORFini();
        if (relay)
            DestroyWindow(relay);
        // The query server goes first, since it holds a pointer to the notice server.
        server.reset();
        notices.reset();
        boxes.Restore();
        g_pFontMgr = previousFonts;
        fonts.Term();
        VDFini();
        // The clock is a member of the fixture, so the quote library has to let go of it before
        // the fixture is destroyed.
        VDSetClock(nullptr);
        VDSetNotifyCallback(nullptr, nullptr);
        QVLogFini();
    }

    // A report view of `module` in the main frame; `initialUpdate` runs the
    // base's initial update as the page view does.
    CTestReportView& MakeView(int module, bool initialUpdate = true, CWnd* parent = nullptr) {
        view = new CTestReportView;
        // Has to come before Create, whose OnCreate reads the font size stored for this module.
        view->SetModuleId(module);
        EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1000, 680),
                                 parent ? parent : frame, 4400));
        g_target = view->GetSafeHwnd();
        if (initialUpdate)
            view->OnInitialUpdate();
        view->RecalcLayout();
        win32ui::PumpPendingMessages();
        return *view;
    }
    // The cast through unsigned char keeps a character above 127 from becoming a huge code by sign
    // extension.
    void Key(char c, HWND target = nullptr) { KeyCode(static_cast<unsigned char>(c), target); }
    // Hands a WM_CHAR to PreTranslateMessage alone and does not dispatch it. This tests whether
    // the view takes the key; a key that it leaves is not typed into the target window. `target`
    // stands for the window with the focus.
    void KeyCode(WPARAM code, HWND target = nullptr) {
        MSG msg{};
        msg.hwnd = target ? target : view->GetSafeHwnd();
        msg.message = WM_CHAR;
        msg.wParam = code;
        lastKeyHandled = view->PreTranslateMessage(&msg);
    }
    // Reads the login the frame remembers. An empty id means it was forgotten, which is apart from
    // the verified flag: a logout can clear one and keep the other.
    CString Remembered(CString* password = nullptr) {
        CString id, pwd;
        frame->GetQueryLogin(id, pwd);
        if (password)
            *password = pwd;
        return id;
    }
    CString PanelText(UINT id) {
        CString text;
        view->GetPasswordPanel().GetDlgItem(id)->GetWindowText(text);
        return text;
    }
    bool PanelShown() { return view->GetPasswordPanel().IsWindowVisible() != FALSE; }
    bool PanesShown() { return view->GetLeftPane().IsWindowVisible() && view->GetRightPane().IsWindowVisible(); }
    // Writes a picture of the view only if SORVIK_PICS names a directory; otherwise it does
    // nothing, so the tests do not depend on it.
    void Picture(const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        view->Invalidate();
        view->UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view->GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }

    // Declared first and therefore destroyed last: the books' database lies in this directory and
    // has to be closed before it goes.
    sorvik::test::TempHome home;
    // The simulated time stands still at 10 * 3600 = 36000 seconds into kDate until a test moves
    // it.
    sim::ManualClock clock{sim::ExchangeMs(kDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme{0};
    // Stands before the two servers that point to it, so it outlives them even when SetUp stopped
    // halfway.
    sim::BrokerStore books;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> server;
    HWND relay = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> shown;
    std::vector<std::string> opened;
    CStockMgr* stockMgr = nullptr;
    std::unique_ptr<ViewApp> app;
    CRecordingFrame* frame = nullptr;
    CTestReportView* view = nullptr;
    CRegConfig registry;
    BOOL lastKeyHandled = FALSE;
};

// Walks the six report modules, 8 to 13, and their neighbours. The ids 7, 14 and 0 have no values,
// page or title, which is how the base tells that a module is not a report. The value names are
// compared letter by letter, since settings already stored are found under them.
TEST(ReportViewModules, EachReportModuleHasItsValuesPageAndTitle) {
    const struct {
        int module;
        const char* font;
        const char* layout;
        int page;
        UINT title;
    } cases[] = {
        {8, "FontSizeStkMatch", "FieldIDStkMatch", 981, 42160}, {9, "FontSizeStkStore", "FieldIDStkStore", 983, 42161},
        {10, "FontSizeStkFin", "FieldIDStkFin", 985, 42162},    {11, "FontSizeFXMatch", "FieldIDFXMatch", 891, 42165},
        {12, "FontSizeFXPOTOI", "FieldIDFXOPTOI", 893, 42166},  {13, "FontSizeTrans", "FieldIDTrans", 895, 42167},
        {7, nullptr, nullptr, 0, 0},                            {14, nullptr, nullptr, 0, 0},
        {0, nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        const auto info = CReportViewBase::GetModuleInfo(c.module);
        // EXPECT_STREQ also accepts two null pointers as equal, which the rows without names need.
        EXPECT_STREQ(info.fontSizeValue, c.font) << c.module;
        EXPECT_STREQ(info.fieldLayoutValue, c.layout) << c.module;
        EXPECT_EQ(info.servicePage, c.page) << c.module;
        EXPECT_EQ(info.titleId, c.title) << c.module;
        if (c.title) {
            EXPECT_FALSE(CStrUtil::LoadResourceString(c.title).IsEmpty()) << c.title;
        }
    }
}

// The next module comes from the list and not from counting up: with {8, 9, 11} the one after 9 is
// 11. The end wraps to the first entry, an entry that is not a report does too ({8, 9, 16} after 9
// gives 8), and a current module that is not in the list, or an empty list, gives back the current
// one.
TEST(ReportViewModules, NextReportWrapsAndNeverOpensAModulePastTheReports) {
    const std::vector<UINT> all{8, 9, 10, 11, 12, 13};
    const struct {
        std::vector<UINT> list;
        int current;
        int next;
    } cases[] = {
        {all, 8, 9},          {all, 12, 13},       {all, 13, 8},        {{8, 9, 11}, 10, 10},
        {{8, 9, 11}, 9, 11},  {{8, 9, 11}, 11, 8}, {{8, 14, 9}, 8, 8},  {{}, 10, 10},
        {{8, 9, 16}, 9, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CReportViewBase::NextModuleId(c.list, c.current), c.next) << c.current;
}

// Empty pieces are dropped wherever they occur: ",a,,b," gives "a" and "b", and ",," gives
// nothing.
TEST(ReportViewModules, PageParametersSplitAtCommasWithoutEmptyItems) {
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"0000123", {"0000123"}}, {"123,x", {"123", "x"}}, {",,", {}}, {"", {}}, {",a,,b,", {"a", "b"}},
    };
    for (const auto& c : cases) {
        CStringArray out;
        // An item left over from before, to show that the function empties the array and does not
        // append to it.
        out.Add("stale");
        CReportViewBase::SplitParameters(c.text, out);
        ASSERT_EQ(out.GetSize(), static_cast<INT_PTR>(c.items.size())) << c.text;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_STREQ(out.GetAt(static_cast<INT_PTR>(i)), c.items[i].c_str()) << c.text;
    }
}

// For most kinds the rows expect the same answer whatever the group; kind 4 depends on it: groups
// 0 and 3 are taken, 1 and 2 are refused. The rows 0, 13 and -1 lie outside the accepted range.
TEST(ReportViewModules, ReportPanesTakeTheSymbolKindsOfTheirQuotes) {
    const struct {
        int kind;
        long group;
        bool accepted;
    } cases[] = {
        {1, 0, true},  {3, 1, true},  {5, 2, true},   {12, 0, true},  {4, 1, false}, {4, 2, false},
        {4, 3, true},  {4, 0, true},  {0, 0, false},  {13, 0, false}, {-1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CReportViewBase::IsReportSymbolKind(c.kind, c.group), c.accepted) << c.kind << "/" << c.group;
}

TEST(ReportViewModules, TheAddressLosesItsParameters) {
    const struct {
        const char* address;
        BOOL taken;
        const char* left;
        std::vector<std::string> items;
    } cases[] = {
        {"module://8?0000123", TRUE, "module://8", {"0000123"}},
        {"module://11?123,x", TRUE, "module://11", {"123", "x"}},
        {"module://8?,,", TRUE, "module://8", {}},
        {"module://8", FALSE, "module://8", {}},
    };
    for (const auto& c : cases) {
        CPageUrl url;
        ASSERT_TRUE(url.Parse(c.address)) << c.address;
        CStringArray items;
        EXPECT_EQ(CReportViewBase::StripPageParameters(url, items), c.taken) << c.address;
        EXPECT_STREQ(url.GetUrl(), c.left) << c.address;
        EXPECT_TRUE(url.GetQuery().IsEmpty());
        ASSERT_EQ(items.GetSize(), static_cast<INT_PTR>(c.items.size())) << c.address;
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_STREQ(items.GetAt(static_cast<INT_PTR>(i)), c.items[i].c_str());
    }
}

// Counts the users of a stream per pair of message id and key. AddMsgRef returns 1 for the first
// and for the second user alike, so it reports success; the count comes from GetMsgRefCount.
TEST(MessageStreamUsers, TheFirstUserSubscribesAndTheLastUnsubscribes) {
    MgrMsg mgr;
    EXPECT_EQ(mgr.AddMsgRef("9800", kQueryId, 0), 1);
    EXPECT_EQ(mgr.AddMsgRef("9800", kQueryId, 0), 1);
    EXPECT_EQ(mgr.GetMsgRefCount("9800", kQueryId), 2);
    // Asks the message library directly, so the subscription itself is checked and not just the
    // manager's counter. The symbol received has to be released again, or it would count as one
    // more user.
    void* symbol = VTGetMsgSymbol("9800", kQueryId);
    EXPECT_NE(symbol, nullptr) << "subscribed";
    VTReleaseMsgSymbol(symbol);
    // "980" with "00000123" and "9800" with "0000123" join to the same text, 98000000123. A count
    // kept under the joined text would give 2 here.
    EXPECT_EQ(mgr.GetMsgRefCount("980", "00000123"), 0) << "id and key are kept apart";
    mgr.ReleaseMsgRef("9800", kQueryId);
    EXPECT_EQ(mgr.GetMsgRefCount("9800", kQueryId), 1);
    mgr.ReleaseMsgRef("9800", kQueryId);
    mgr.ReleaseMsgRef("9800", kQueryId);  // one release too many changes nothing
    EXPECT_EQ(mgr.GetMsgRefCount("9800", kQueryId), 0);
    symbol = VTGetMsgSymbol("9800", kQueryId);
    EXPECT_EQ(symbol, nullptr) << "unsubscribed with the last user";
    if (symbol)
        VTReleaseMsgSymbol(symbol);
    // Without a message id or without a key nothing can be subscribed, and the result is 0.
    EXPECT_EQ(mgr.AddMsgRef("", kQueryId, 0), 0);
    EXPECT_EQ(mgr.AddMsgRef("9800", "", 0), 0);
}

// Goes through what the view keeps in the registry: font size, focus pane, column layout and the
// symbols of the two panes. The values are written through `registry` and read by the view, and
// the other way round.
TEST_F(ReportView, SettingsRoundTripAndUnreadableValuesGiveTheDefaults) {
    const int system = CReportViewBase::SystemDefaultFontSize();
    CTestReportView& v = MakeView(8, false);
    // In the last row module 7 is given although "18" is stored for the stock fills: a module
    // without a value name of its own must not pick up the size of another one.
    struct Case {
        int module;
        const char* stored;  // null: no value
        int size;
    } sizes[] = {
        {8, "18", 18}, {8, "0", system}, {8, "abc", system}, {8, nullptr, system}, {7, "18", system},
    };
    for (const Case& c : sizes) {
        // The value is deleted before each row, otherwise the row with nothing stored would still
        // find the "abc" of the row before.
        registry.Delete(CReportViewBase::kSection, "FontSizeStkMatch");
        if (c.stored)
            registry.Save(CReportViewBase::kSection, "FontSizeStkMatch", c.stored);
        v.SetModuleId(c.module);
        v.InitSettings();
        EXPECT_EQ(v.GetFontSize(), c.size) << c.module << " " << (c.stored ? c.stored : "none");
    }

    v.SetModuleId(8);
    const struct {
        const char* stored;
        // The rows build on each other. "2" sets the right pane; "0", "7" and "x" are then refused
        // and leave 2; "1" sets the left pane, and the last "0" leaves that.
        int pane;
    } panes[] = {{"2", 2}, {"0", 2}, {"7", 2}, {"x", 2}, {"1", 1}, {"0", 1}};
    for (const auto& c : panes) {
        registry.Save(CReportViewBase::kSection, "FocusWnd", c.stored);
        v.ReadFocusPane();
        EXPECT_EQ(v.GetFocusPane(), c.pane) << c.stored << ": an unusable value leaves the pane";
    }

    CString layout = "kept";
    EXPECT_FALSE(v.LoadFieldLayout(layout)) << "nothing stored yet";
    // A report module with no stored layout returns false and empties the text, while a module
    // that has no layout value at all, further down, returns false and leaves the text alone.
    // Callers see the difference only in the text.
    EXPECT_TRUE(layout.IsEmpty());
    v.SaveFieldLayout("3,1,2;100,80,60");
    EXPECT_TRUE(v.LoadFieldLayout(layout));
    EXPECT_STREQ(layout, "3,1,2;100,80,60");
    EXPECT_STREQ(registry.LoadString(CReportViewBase::kSection, "FieldIDStkMatch", ""), "3,1,2;100,80,60");
    v.SetModuleId(7);
    layout = "untouched";
    EXPECT_FALSE(v.LoadFieldLayout(layout));
    EXPECT_STREQ(layout, "untouched") << "a module without a layout value";
    // Module 7 has no value name, so this save has no place to go; the check on module 9 also
    // shows that it did not land there.
    v.SaveFieldLayout("x");
    v.SetModuleId(9);
    EXPECT_FALSE(v.LoadFieldLayout(layout)) << "each module keeps its own layout";

    // stored focus symbols go into the panes' records, unchecked
    registry.Save(CReportViewBase::kSection, "LFocusSymbol", "2330.TW");
    registry.Save(CReportViewBase::kSection, "RFocusSymbol", "2317.TW");
    v.ApplyFocusSymbols();
    // The panes take the stored symbol although the stock manager was not initialized and knows
    // neither of them.
    EXPECT_EQ(v.GetLeftPane().GetTickModeData(1)->GetSymbolID(), "2330.TW");
    EXPECT_EQ(v.GetRightPane().GetTickModeData(1)->GetSymbolID(), "2317.TW");
    CString current;
    EXPECT_TRUE(v.GetSelectionText(current, FALSE));
    EXPECT_STREQ(current, "2317.TW") << "the right pane's symbol";
}

TEST_F(ReportView, FontCommandsStepTheSizeAndStoreIt) {
    // Stored before the view exists, since the view reads its size while it is created.
    registry.Save(CReportViewBase::kSection, "FontSizeStkMatch", 15);
    CTestReportView& v = MakeView(8);
    ASSERT_EQ(v.GetFontSize(), 15);
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_SMALLER);
    EXPECT_EQ(v.GetFontSize(), 15) << "the font commands wait for the verified login";
    // The flag alone is what the commands look at; no server login is needed for this test.
    frame->SetQueryLoginFlag(1);
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_SMALLER);
    EXPECT_EQ(v.GetFontSize(), 14);
    EXPECT_EQ(registry.LoadInt(CReportViewBase::kSection, "FontSizeStkMatch", -1), 14);
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_LARGER);
    EXPECT_EQ(v.GetFontSize(), 15);
    // Just the two commands after the login are relayed. The refused one before it left no entry.
    EXPECT_EQ(v.calls, (std::vector<std::string>{"font 6106", "font 6105"}));

    // at the largest size nothing changes, but the size is still written
    registry.Save(CReportViewBase::kSection, "FontSizeStkMatch", 32);
    v.InitSettings();
    // Deletes the stored 32 after the view has read it, so that finding it again after the command
    // proves that the command wrote it.
    registry.Delete(CReportViewBase::kSection, "FontSizeStkMatch");
    v.calls.clear();
    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_LARGER);
    EXPECT_EQ(v.GetFontSize(), 32);
    EXPECT_TRUE(v.calls.empty()) << "no change, nothing relayed";
    EXPECT_EQ(registry.LoadInt(CReportViewBase::kSection, "FontSizeStkMatch", -1), 32);

    v.SendMessage(WM_COMMAND, ID_REPORT_FONT_DEFAULT);
    EXPECT_EQ(v.GetFontSize(), CReportViewBase::SystemDefaultFontSize());
    // Together with the settings test above this closes the circle: the default is stored as 0,
    // and a stored 0 is read as the system's default size, so the view follows the system and does
    // not fix today's value.
    EXPECT_EQ(registry.LoadInt(CReportViewBase::kSection, "FontSizeStkMatch", -1), 0) << "the default is stored as 0";
    EXPECT_EQ(v.calls, (std::vector<std::string>{"font 6107"}));

    CRecordingCmdUI on, off;
    v.OnUpdateFontCommand(&on);
    frame->SetQueryLoginFlag(0);
    v.OnUpdateFontCommand(&off);
    EXPECT_TRUE(on.enabled);
    EXPECT_FALSE(off.enabled);
}

// Page parameters name a query id; only an id the frame holds verified opens
// the report without the password.
TEST_F(ReportView, PageParametersOpenTheReportOnlyForTheIdTheFrameHoldsVerified) {
    const struct {
        const char* heldId;
        const char* heldPassword;
        const char* parameters;
        bool verified;
        const char* rememberedAfter;
        // Null in the rows that verify, where the panel is not shown and has no field to compare.
        const char* idField;
    } cases[] = {
        {"", "", "123", false, "", "123"},
        {"", "", "0000123,extra", false, "", "0000123"},
        {kQueryId, kQueryPassword, "123", true, kQueryId, nullptr},
        {kQueryId, kQueryPassword, "0000123", true, kQueryId, nullptr},
        {kQueryId, "", "123", false, "", "123"},          // the password was changed since
        {"0000456", "pw-456", "123", false, "", "123"},   // another account's login
    };
    // Switches the panes on for all rows, so their visibility depends on the verification alone.
    frame->SetReportTickPane(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.heldId) + " / " + c.parameters);
        frame->SetQueryLogin(c.heldId, c.heldPassword);
        // Clears the flag a verified row before may have left; otherwise the next row would start
        // as logged in.
        frame->SetQueryLoginFlag(0);
        // Without the initial update, as LoginFromParameters takes its place for an address that
        // has parameters.
        CTestReportView& v = MakeView(8, false);
        v.SetParameters(c.parameters);
        v.LoginFromParameters();
        win32ui::PumpPendingMessages();
        EXPECT_EQ(frame->GetQueryLoginFlag(), c.verified ? 1 : 0);
        EXPECT_EQ(PanelShown(), !c.verified);
        EXPECT_EQ(PanesShown(), c.verified);
        CString password;
        EXPECT_STREQ(Remembered(&password), c.rememberedAfter);
        if (c.verified) {
            EXPECT_STREQ(password, c.heldPassword) << "the verified login stays";
            EXPECT_STREQ(v.GetServicePageRecord().queryId, kQueryId) << "the service page of the verified id";
            EXPECT_EQ(v.GetServicePageRecord().page, 981);
        } else {
            EXPECT_TRUE(password.IsEmpty());
            v.GetPasswordPanel().UpdateWindow();
            win32ui::PumpPendingMessages();
            EXPECT_STREQ(PanelText(CQueryPasswordPanel::IDC_ID_EDIT), c.idField) << "the id is filled in";
            EXPECT_TRUE(PanelText(CQueryPasswordPanel::IDC_PASSWORD_EDIT).IsEmpty());
            EXPECT_TRUE(opened.empty());
        }
        // The next row expects no page at all if it is not verified, so the one opened here must
        // not remain in the list.
        opened.clear();
        view->DestroyWindow();
        // The view has deleted itself by now; null keeps TearDown from asking it for its window.
        view = nullptr;
    }
}

// The whole way through the simulated server: the parameters fill in the id, the password is sent,
// the answer comes back through the relay to the view and the panel, and the panel's message
// starts the report. Nothing of the report may show or be queried before that answer.
TEST_F(ReportView, ThePanelGivesWayToTheReportOnceTheServerVerifiedThePassword) {
    frame->SetReportTickPane(1);
    CTestReportView& v = MakeView(8, false);
    v.SetParameters("123");
    v.LoginFromParameters();  // with page parameters the base initial update does not run
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(PanelShown());
    EXPECT_FALSE(v.report.IsWindowVisible());
    EXPECT_FALSE(v.CanTypeSymbol(FALSE)) << "typing goes to the panel, not the symbol entry";
    EXPECT_TRUE(opened.empty()) << "no service page before the verification";
    EXPECT_STREQ(v.GetPasswordPanel().GetTitle(), CStrUtil::LoadResourceString(42160));
    Picture("acct_view_panel.png");

    // a password holding the view's keys reaches the panel's field whole
    CWnd* passwordEdit = v.GetPasswordPanel().GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT);
    // The text contains "-", "*", "/" and "+", each of which the view acts on elsewhere. With the
    // password field as target they must be left to the field.
    for (char c : std::string("Qp-*/+"))
        Key(c, passwordEdit->GetSafeHwnd());
    EXPECT_FALSE(lastKeyHandled);
    // lastKeyHandled holds only the last character's result, so the effects of the earlier ones
    // are checked here: "*" or "-" would have left a trace in the calls, and "/" would have
    // changed the pane switch read in the next line.
    EXPECT_TRUE(v.calls.size() == 1 && v.calls[0] == "panel") << "no view key acted";
    EXPECT_EQ(frame->GetReportTickPane(), 1);

    passwordEdit->SetWindowText(kQueryPassword);
    v.GetPasswordPanel().SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
    // The answer arrives by messages, so the test has to keep pumping: at most 8 seconds for the
    // server, then 2 more for the view to swap its windows. Either wait ends as soon as its
    // condition holds.
    win32ui::PumpMessagesUntil([&] { return !v.GetPasswordPanel().IsBusy(); }, 8000);
    win32ui::PumpMessagesUntil([&] { return v.report.IsWindowVisible() != FALSE; }, 2000);
    // The text behind << is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(frame->GetQueryLoginFlag(), 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(v.report.IsWindowVisible());
    EXPECT_TRUE(PanesShown());
    EXPECT_TRUE(v.CanTypeSymbol(FALSE));
    // Exactly one start; a second notification must not send the query twice.
    EXPECT_EQ(v.report.calls, std::vector<std::string>{"start"});

    // the report over the upper half, the panes side by side under it
    CRect client, report;
    v.GetClientRect(&client);
    v.report.GetWindowRect(&report);
    // GetWindowRect gives screen coordinates, and the expected rectangles are in those of the
    // view's client area.
    v.ScreenToClient(&report);
    // For a client area of 1000 by 680 the report takes (0, 0, 1000, 340), the left pane (1, 341,
    // 499, 679) and the right one (501, 341, 999, 679). One pixel stays free around each pane.
    EXPECT_EQ(report, CRect(0, 0, client.Width(), client.Height() / 2));
    EXPECT_EQ(v.GetLeftFrame(), CRect(1, report.bottom + 1, client.Width() / 2 - 1, client.bottom - 1));
    EXPECT_EQ(v.GetRightFrame(), CRect(client.Width() / 2 + 1, report.bottom + 1, client.right - 1, client.bottom - 1));

    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://acct.example/page?page=981&id=0000123") << "the module's service page";
    EXPECT_STREQ(v.GetServicePageRecord().queryId, kQueryId);
    EXPECT_EQ(v.GetServicePageRecord().page, 981);
    Picture("acct_view_panes.png");
}

// Runs the same keys and commands before the login, after it, and through the two ways of leaving
// it. Each action has up to three forms, key, command and menu command, which have to behave
// alike.
TEST_F(ReportView, KeysAndCommandsActOnlyOnTheVerifiedReport) {
    CTestReportView& v = MakeView(8);
    ASSERT_TRUE(PanelShown());
    // not verified: "+", "-" and the menu forms do nothing, the menu items are off
    Key('-');
    // The key counts as handled even though nothing happens; it must not go on and be taken as the
    // start of a typed symbol.
    EXPECT_TRUE(lastKeyHandled);
    v.SendMessage(WM_COMMAND, ID_REPORT_MENU_SWITCH);
    EXPECT_TRUE(v.report.calls.empty());
    CRecordingCmdUI next, sw, panes;
    v.OnUpdateMenuNext(&next);
    v.OnUpdateMenuSwitch(&sw);
    v.OnUpdateMenuPanes(&panes);
    EXPECT_FALSE(next.enabled);
    EXPECT_FALSE(sw.enabled);
    EXPECT_FALSE(panes.enabled);

    // The login is set on the frame directly and not through the panel, so the view learns of it
    // only by the RecalcLayout below.
    frame->SetQueryLogin(kQueryId, kQueryPassword);
    frame->SetQueryLoginFlag(1);
    frame->SetReportTickPane(0);
    v.RecalcLayout();
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(PanesShown());
    Key('-');
    v.SendMessage(WM_COMMAND, ID_REPORT_MENU_SWITCH);
    EXPECT_EQ(v.report.calls, (std::vector<std::string>{"switch", "switch"}));
    // "/" turns the panes on or off and lays out the view at once, with no RecalcLayout by the
    // test. The state is kept in the frame.
    Key('/');
    EXPECT_EQ(frame->GetReportTickPane(), 1);
    EXPECT_TRUE(PanesShown());
    v.SendMessage(WM_COMMAND, ID_REPORT_MENU_PANES);
    EXPECT_EQ(frame->GetReportTickPane(), 0) << "7123 is the menu form of 6252";
    const struct {
        int module;
        BOOL switchOn;
    } modules[] = {{8, TRUE}, {12, TRUE}, {9, FALSE}, {13, FALSE}};
    // Modules 8 and 12 have a second form of their report to switch to, 9 and 13 do not. The login
    // is verified throughout, so the module alone decides.
    for (const auto& m : modules) {
        v.SetModuleId(m.module);
        CRecordingCmdUI ui;
        v.OnUpdateMenuSwitch(&ui);
        EXPECT_EQ(ui.enabled, m.switchOn) << "7122 on module " << m.module;
    }
    v.SetModuleId(8);
    CRecordingCmdUI checked;
    frame->SetReportTickPane(1);
    v.OnUpdateMenuPanes(&checked);
    EXPECT_TRUE(checked.enabled);
    EXPECT_EQ(checked.checked, 1);

    // 6490: the report is cleared and the panel shows, the login is remembered
    v.report.calls.clear();
    v.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    EXPECT_EQ(v.report.calls, std::vector<std::string>{"clear"});
    EXPECT_EQ(frame->GetQueryLoginFlag(), 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_STREQ(Remembered(), kQueryId) << "a logout keeps the remembered login";

    // "*": cleared, forgotten, logged out
    frame->SetQueryLoginFlag(1);
    v.RecalcLayout();
    v.report.calls.clear();
    // Unlike the logout command, "*" also drops the remembered id and password, so the next view
    // cannot open from it.
    Key('*');
    EXPECT_TRUE(lastKeyHandled);
    EXPECT_EQ(v.report.calls, std::vector<std::string>{"clear"});
    EXPECT_EQ(frame->GetQueryLoginFlag(), 0);
    EXPECT_TRUE(Remembered().IsEmpty()) << "\"*\" forgets the login";
    EXPECT_TRUE(PanelShown());

    Key('a');
    EXPECT_FALSE(lastKeyHandled) << "other characters go on";
    // 0x12A cut to one byte is 0x2A, the code of "*". The code has to be compared whole, or this
    // character would log the user out.
    KeyCode(0x12A);  // a character whose low byte is "*"
    EXPECT_FALSE(lastKeyHandled);
}

// The view in a page view with its module document, as a module address
// opens it: the next report comes from the report menu's module list, in the
// scheme of the document's address; the logout of a view that is not
// verified goes back to the first report; the address's parameters leave it.
TEST_F(ReportView, CommandsOpenTheReportModulesOfTheDocumentsAddress) {
    // the document closes itself with its last view, the view with its window
    auto* pDoc = new CqvDoc;
    CqvDoc& doc = *pDoc;
    // The document needs its address before the view is created, because the view is made with
    // module 0 and takes its real id, 12, from that address in the initial update.
    ASSERT_TRUE(doc.OnOpenDocument("module://12"));
    auto* host = new CHostPageView;
    ASSERT_TRUE(host->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 680), frame, 4401));
    // Joins the host to the document; the report view, a child of the host, reaches the document
    // through it.
    doc.AddView(host);
    CTestReportView& v = MakeView(0, true, host);
    EXPECT_EQ(v.GetModuleId(), 12) << "the document's address names the module";
    // Recording starts only now, so that addresses opened while the windows were set up are not in
    // the list.
    frame->record = true;

    v.SendMessage(WM_COMMAND, ID_REPORT_NEXT_REPORT);
    Key('+');
    EXPECT_TRUE(frame->executed.empty()) << "nothing opens before the password is verified";

    frame->SetQueryLogin(kQueryId, kQueryPassword);
    frame->SetQueryLoginFlag(1);
    const struct {
        const char* address;
        const char* next;
    } steps[] = {{"module://12", "module://13"}, {"module://13", "module://8"}, {"module://10", "module://11"}};
    for (const auto& s : steps) {
        CPageUrl url;
        ASSERT_TRUE(url.Parse(s.address));
        // Changes the address in the document without opening it. The view stays the same through
        // all steps, so the expected modules show that the next one is counted from the document's
        // address; module 13 wraps to 8.
        doc.SetPageUrl(url);
        frame->executed.clear();
        v.SendMessage(WM_COMMAND, ID_REPORT_NEXT_REPORT);
        Key('+');
        v.SendMessage(WM_COMMAND, ID_REPORT_MENU_NEXT);
        // The command, the key and the menu form each have to open the same address, hence three
        // equal entries.
        EXPECT_EQ(frame->executed, (std::vector<std::string>(3, s.next))) << "6205, \"+\" and 7121 on " << s.address;
    }

    // 6490 on a view that is not verified: the remembered login is forgotten
    // and the first report of the report menu opens.
    frame->SetQueryLoginFlag(0);
    frame->executed.clear();
    v.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    CString first;
    // The first report is looked up in the frame's map and not written out, so the test holds for
    // whatever the menu configuration puts first.
    ASSERT_TRUE(frame->LookupMapText(frame->GetReportMapId(), first));
    EXPECT_EQ(frame->executed, std::vector<std::string>{first.GetString()});
    EXPECT_TRUE(Remembered().IsEmpty());

    // a query id in the address is taken from it
    CPageUrl withId;
    ASSERT_TRUE(withId.Parse("module://8?0000123"));
    doc.SetPageUrl(withId);
    EXPECT_TRUE(v.TakePageParameters());
    EXPECT_STREQ(doc.GetPageUrl().GetUrl(), "module://8");
    ASSERT_EQ(v.GetPageParameters().GetSize(), 1);
    EXPECT_STREQ(v.GetPageParameters().GetAt(0), "0000123");
    EXPECT_FALSE(v.TakePageParameters()) << "the address has no parameters left";

    frame->record = false;
    // The inner view goes before its host. With the host the document loses its last view and
    // closes, so `doc` must not be used after that.
    view->DestroyWindow();
    view = nullptr;
    host->DestroyWindow();
}

// A click makes a pane the focus pane and stores it at once; a symbol chosen in the report then
// goes to that pane. Nothing is stored for a symbol unless the login is verified and the symbol
// table knows it.
TEST_F(ReportView, PaneClicksMoveTheFocusPaneAndReportSymbolsNeedTheLogin) {
    CTestReportView& v = MakeView(8);
    EXPECT_EQ(v.GetFocusPane(), 1);
    v.SendMessage(kMsgReportTickPaneClicked, 2, kMsgReportTickPaneClicked);
    EXPECT_EQ(v.GetFocusPane(), 2);
    EXPECT_EQ(registry.LoadInt(CReportViewBase::kSection, "FocusWnd", 0), 2);
    v.SendMessage(kMsgReportTickPaneClicked, 1, kMsgReportTickPaneClicked);
    EXPECT_EQ(v.GetFocusPane(), 1);
    EXPECT_EQ(registry.LoadInt(CReportViewBase::kSection, "FocusWnd", 0), 1);

    // not verified, or a symbol the symbol table does not know: nothing stored
    v.SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>("2330.TW"), 0);
    frame->SetQueryLoginFlag(1);
    v.SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>("NOSUCH.TW"), 0);
    v.SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>(""), 0);
    // Pane 1, the left one, has the focus here, so a symbol taken by mistake would be found in
    // LFocusSymbol.
    EXPECT_TRUE(registry.LoadString(CReportViewBase::kSection, "LFocusSymbol", "").IsEmpty());

    // with the symbol table: a stock goes to the focus pane and is kept for it
    CWnd notify;
    ASSERT_TRUE(notify.CreateEx(0, nullptr, "stock", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
    // The stock manager needs its notification window and the data folder before Init loads the
    // symbols.
    ASSERT_TRUE(stockMgr->CreateNotifyWnd(&notify));
    stockMgr->SetUserDataFolder(home.str().c_str());
    ASSERT_TRUE(stockMgr->Init());
    // Lets the quote library deliver what Init asked for, so that the symbols are known when the
    // messages below arrive.
    VDPump();
    frame->SetReportTickPane(1);
    v.RecalcLayout();
    v.GetLeftPane().InitialUpdate();
    v.GetRightPane().InitialUpdate();
    ASSERT_TRUE(PanesShown());
    // Moves the focus to the right pane, so that the same message that stored nothing above now
    // has to write RFocusSymbol and leave LFocusSymbol empty.
    v.SendMessage(kMsgReportTickPaneClicked, 2, kMsgReportTickPaneClicked);
    v.SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_STREQ(registry.LoadString(CReportViewBase::kSection, "RFocusSymbol", ""), "2330.TW");
    EXPECT_TRUE(registry.LoadString(CReportViewBase::kSection, "LFocusSymbol", "").IsEmpty());
    CString symbol;
    EXPECT_TRUE(v.GetCurrentSymbol(symbol));
    EXPECT_STREQ(symbol, "2330.TW") << "the right pane, the focus pane, shows it";
    // The left pane keeps the symbol of its initial update; only the focus pane was changed.
    EXPECT_EQ(v.GetLeftPane().GetTickModeData(1)->GetSymbolID(), "TSE.TW");
    // with the panes hidden the frame takes the symbol to its quote screen
    frame->SetReportTickPane(0);
    v.RecalcLayout();
    v.SendMessage(WM_REPORT_SYMBOL, reinterpret_cast<WPARAM>("1101.TW"), 0);
    EXPECT_STREQ(frame->GetReportSymbol(), "1101.TW");
    // Both windows are closed here because `notify` is a local object and the manager must not
    // outlast it with a window still attached.
    stockMgr->DestroyWindow();
    notify.DestroyWindow();
}

// Event 18 carries a text that starts with a number. 2 and 3 make the view query again, 1 is
// accepted without a query, and a text that starts with no number, or another type, gives 0.
TEST_F(ReportView, ConnectionStateEventsAskTheReportAgain) {
    CTestReportView& v = MakeView(8);
    const struct {
        int type;
        const char* text;
        LRESULT result;
        bool requery;
    } cases[] = {
        {18, "2 reconnected", 1, true}, {18, "3", 1, true},  {18, "1 up", 1, false},
        {18, "abc", 0, false},          {18, "", 0, false},  {17, "2 x", 0, false},
    };
    for (const auto& c : cases) {
        // Builds the event as raw bytes: a 32-bit type at offset 0 and the text at offset 76. The
        // block is zeroed, so what is not set reads as 0. If the layout of the event changes, both
        // offsets have to follow.
        unsigned char block[512] = {};
        std::int32_t type = c.type;
        std::memcpy(block, &type, sizeof type);
        std::strcpy(reinterpret_cast<char*>(block) + 76, c.text);
        v.calls.clear();
        EXPECT_EQ(v.SendMessage(0x46e, 3, reinterpret_cast<LPARAM>(block)), c.result) << c.type << " " << c.text;
        // The list is tested for being empty first, as back() on an empty vector is undefined.
        EXPECT_EQ(!v.calls.empty() && v.calls.back() == "requery", c.requery) << c.type << " " << c.text;
    }
    v.calls.clear();
    // With 2 in place of 3 the last argument is not looked at, so a null is fine here.
    EXPECT_EQ(v.SendMessage(0x46e, 2, 0), 0) << "only events are read";
    EXPECT_TRUE(v.calls.empty());
}

// Where a row has two texts the view shows two boxes in this order: 2 with status 7 gives 50308
// and then 50300. Kind 0 chooses by the status alone, and {3, 6} shows nothing and returns 1.
TEST_F(ReportView, ServiceFailuresShowTheirMessages) {
    CTestReportView& v = MakeView(8);
    const struct {
        int kind;
        int status;
        std::vector<UINT> texts;
        int result;
    } cases[] = {
        {1, 0, {50276}, 1},  {2, 7, {50308, 50300}, 0}, {5, 8, {50304, 50301}, 0}, {0, 9, {50302}, 0},
        {0, 10, {57604}, 0}, {0, 12, {50303}, 0},       {3, 6, {}, 1},
    };
    for (const auto& c : cases) {
        shown.clear();
        EXPECT_EQ(v.ShowQueryError(c.kind, c.status), c.result) << c.kind << "/" << c.status;
        // An ASSERT, because the loop below reads `shown` at every index of the expected texts.
        ASSERT_EQ(shown.size(), c.texts.size()) << c.kind << "/" << c.status;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(shown[i], CStrUtil::LoadResourceString(c.texts[i]).GetString());
    }

    // without a session login there is no account text: no stream is registered
    frame->SetQueryLogin(kQueryId, kQueryPassword);
    frame->SetQueryLoginFlag(1);
    CString user, account, id, password;
    // The query login is enough for the identity to be returned; the account text stays empty
    // without a session login. The notice key needs that text, so registering and unregistering
    // both return false.
    EXPECT_TRUE(v.GetAccountIdentity(user, account, id, password, 1));
    EXPECT_STREQ(id, kQueryId);
    EXPECT_STREQ(password, kQueryPassword);
    EXPECT_TRUE(account.IsEmpty());
    EXPECT_FALSE(v.RegisterNoticeKey(1));
    EXPECT_FALSE(v.UnregisterNoticeKey(1));
}

} // namespace
