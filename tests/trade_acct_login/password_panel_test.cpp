// The account-query password panel in a real main frame against the
// simulated account-query server: query ids are normalised and verified, the
// verified login is kept by the frame, every failure is shown and leaves the
// panel usable (a wait after wrong passwords with its length and cause, and
// others' wrong tries after a verification), and the change view changes
// the password.
#include "trade/acct/acctloginview.h"
#include "app/mainframe/menuconfigservices.h"
#include "trade/acct/acctpassword.h"

#include "../qvnotice/raw_peer.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/managers/mgrtor.h"
#include "common/base/qvcpathmgr.h"
#include "pane_test_env.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "qvquery/torapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "simbroker/store.h"
#include "simnotice/notice_server.h"
#include "simquery/query_server.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* kLogin = "S120000123";
const char* kQueryId = "0000123";
const char* kQueryPassword = "Qp-1234";

// Passes the account-query service's notifications on to the window under test.
HWND g_target = nullptr;
LRESULT CALLBACK RelayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERY_NOTIFY) {
        if (g_target && ::IsWindow(g_target))
            ::SendMessage(g_target, msg, wp, lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// A report view stand-in: holds a verify-mode panel, passes 1154 on to it and
// counts the panel's success messages.
class CPanelHost : public CWnd {
public:
    CQueryPasswordPanel panel;
    int verified = 0;

    int OnCreate(LPCREATESTRUCT lpcs) {
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!panel.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 9719))
            return -1;
        panel.SetMode(0);
        panel.SetTitle(CStrUtil::LoadResourceString(42163));
        return 0;
    }
    void OnSize(UINT type, int cx, int cy) {
        CWnd::OnSize(type, cx, cy);
        if (cx > 0 && cy > 0 && panel.GetSafeHwnd())
            panel.MoveWindow(0, 0, cx, cy);
    }
    LRESULT OnQueryNotify(WPARAM wp, LPARAM lp) { return panel.SendMessage(WM_QUERY_NOTIFY, wp, lp); }
    LRESULT OnVerified(WPARAM, LPARAM) {
        ++verified;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanelHost, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_QUERY_NOTIFY, OnQueryNotify)
    ON_MESSAGE(WM_QUERYPANEL_VERIFIED, OnVerified)
END_MESSAGE_MAP()

class PanelApp : public CWinApp {
public:
    PanelApp() : CWinApp("AcctLoginTest") { SetRegistryKey("Velmora\\AcctLoginTest"); }
};

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

class PasswordPanel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProgramMenuServices();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        std::string error;
        ASSERT_TRUE(books.Open(home.str() + "/books.db", &error)) << error;
        ASSERT_TRUE(books.AddUser(kLogin, "tw-Login-77", "張查詢"));
        ASSERT_TRUE(books.AddAccount({kQueryId, kLogin, "S", "張查詢"}));
        sim::NoticeOptions no;
        no.books = &books;
        no.verifiedStreamsOnly = true;
        notices = std::make_unique<sim::NoticeServer>(no);
        ASSERT_TRUE(notices->Start(&error)) << error;
        sim::QueryOptions qo;
        qo.books = &books;
        qo.notices = notices.get();
        qo.failDelayMs = 1;  // wrong tries are answered without waiting here
        qo.maxFailDelayMs = 4;
        qo.clock = [this] { return now.load(); };
        server = std::make_unique<sim::QueryServer>(qo);
        ASSERT_TRUE(server->Start(&error)) << error;
        ASSERT_TRUE(server->SetQueryPassword(kQueryId, kQueryPassword));

        WNDCLASS wc{};
        wc.lpfnWndProc = RelayProc;
        wc.lpszClassName = "AcctLoginRelay";
        RegisterClass(&wc);
        relay = CreateWindowEx(0, "AcctLoginRelay", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(relay);
        ASSERT_TRUE(TORInit(nullptr, "", "", ""));
        ASSERT_TRUE(qvQueryProxyInit(relay, 1, "test", ""));
        ASSERT_TRUE(TORConnect(server->Host().c_str(), "TDS"));

        fonts.Init();
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));

        ASSERT_TRUE(GetQvcPathMgr().Init());
        app = std::make_unique<PanelApp>();
        ASSERT_TRUE(GetMenuConfig()->Load());
        frame = new CMainFrame;
        frame->SetFrameNumber(1);
        ASSERT_TRUE(frame->LoadFrame(2, WS_OVERLAPPEDWINDOW, nullptr, nullptr));
        frame->MoveWindow(0, 0, 1000, 640);
        frame->ShowWindow(SW_SHOW);
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        g_target = nullptr;
        if (host) {
            host->DestroyWindow();
            delete host;
        }
        if (frame && ::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        win32ui::PumpPendingMessages();
        app.reset();
        TORDisConnect();
        TORFini();
        if (relay)
            DestroyWindow(relay);
        server.reset();
        notices.reset();
        boxes.Restore();
        g_pFontMgr = previousFonts;
        fonts.Term();
        QVLogFini();
    }

    // A verify-mode panel in a child of the main frame.
    CQueryPasswordPanel& VerifyPanel() {
        host = new CPanelHost;
        EXPECT_TRUE(host->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 560), frame, 4321));
        g_target = host->GetSafeHwnd();
        win32ui::PumpPendingMessages();
        return host->panel;
    }
    // The password-change view in the main frame.
    CLoginChDataView& ChangeView() {
        view = new CLoginChDataView;  // deletes itself with its window
        EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 560), frame, 4322));
        g_target = view->GetSafeHwnd();
        win32ui::PumpPendingMessages();
        return *view;
    }
    static CEdit* Edit(CQueryPasswordPanel& p, UINT id) { return static_cast<CEdit*>(p.GetDlgItem(id)); }
    // Fills the fields and presses OK with the focus on `focusId`; waits for the answer.
    void Submit(CQueryPasswordPanel& p, const char* id, const char* password, const char* fresh = "",
                const char* confirm = "", UINT focusId = CQueryPasswordPanel::IDC_LEFT_BUTTON) {
        shown.clear();
        Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText(id);
        Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(password);
        Edit(p, CQueryPasswordPanel::IDC_NEW_PASSWORD_EDIT)->SetWindowText(fresh);
        Edit(p, CQueryPasswordPanel::IDC_CONFIRM_EDIT)->SetWindowText(confirm);
        p.GetDlgItem(focusId)->SetFocus();
        p.SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
        win32ui::PumpMessagesUntil([&] { return !p.IsBusy(); }, 8000);
        win32ui::PumpPendingMessages();
    }
    CString Remembered(CString* password = nullptr) {
        CString id, pwd;
        frame->GetQueryLogin(id, pwd);
        if (password)
            *password = pwd;
        return id;
    }
    bool Shows(UINT id) const { return shown.size() == 1 && shown.front() == Text(id).GetString(); }
    void Picture(HWND wnd, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        if (!dir || !*dir)
            return;
        ::UpdateWindow(wnd);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, (std::string(dir) + "/" + name).c_str()));
    }

    sorvik::test::TempHome home;
    std::atomic<std::int64_t> now{1'800'000'000};  // the query server's clock
    sorvik::test::TestColorScheme scheme{0};
    sim::BrokerStore books;
    std::unique_ptr<sim::NoticeServer> notices;
    std::unique_ptr<sim::QueryServer> server;
    HWND relay = nullptr;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
    std::vector<std::string> shown;
    std::unique_ptr<PanelApp> app;
    CMainFrame* frame = nullptr;
    CPanelHost* host = nullptr;
    CLoginChDataView* view = nullptr;
};

TEST(QueryIdNormalising, DigitsArePaddedToSevenOthersStayAsTyped) {
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"123", "0000123"}, {"0000123", "0000123"}, {"9876543", "9876543"}, {"12a", "12a"},
        {"0", "0"},         {"000", "000"},         {"", ""},               {"00123", "0000123"},
        // more than seven characters: the leading zeros of the number go
        {"00000123", "0000123"}, {"000001234567", "1234567"}, {"12345678", "12345678"},
        {"00000000", "00000000"}, {"000000000000000000000042", "0000042"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CQueryPasswordPanel::NormalizeQueryId(c.typed), c.sent) << c.typed;
}

TEST(AccountQueryManager, ServerTextGivesHostAndPath) {
    const struct {
        const char* text;
        const char* host;
        const char* path;
    } cases[] = {
        {"10.1.2.3:7001\\TDS2", "10.1.2.3:7001", "TDS2"},
        {"10.1.2.3:7001/TDS2", "10.1.2.3:7001", "TDS2"},
        {"10.1.2.3:7001\\a/b", "10.1.2.3:7001", "a/b"},
        {"10.1.2.3:7001", "10.1.2.3:7001", "TDS"},
        {"\\TDS2", "\\TDS2", "TDS"},
        {"/TDS2", "/TDS2", "TDS"},
    };
    for (const auto& c : cases) {
        CString host, path;
        MgrTOR::SplitServerText(c.text, host, path);
        EXPECT_STREQ(host, c.host) << c.text;
        EXPECT_STREQ(path, c.path) << c.text;
    }
}

TEST_F(PasswordPanel, TheAccountQueryManagerTakesTheServiceNotifications) {
    MgrTOR mgr;
    int goOn = 0;
    ASSERT_EQ(mgr.InitPre(&goOn), 1);
    EXPECT_EQ(goOn, 1);
    ASSERT_EQ(mgr.InitPos(frame), 1);
    ASSERT_TRUE(mgr.GetSafeHwnd());
    // the service now answers to the manager's window, not to the test's relay
    CQueryPasswordPanel& p = VerifyPanel();
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText(kQueryId);
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryPassword);
    p.SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
    ASSERT_TRUE(p.IsBusy());
    EXPECT_FALSE(win32ui::PumpMessagesUntil([&] { return !p.IsBusy(); }, 1500))
        << "the answer went to the manager (no stock manager to relay it here)";
    EXPECT_EQ(mgr.TermPre(), 1);
    mgr.DestroyWindow();
    ASSERT_TRUE(qvQueryProxyInit(relay, 1, "test", ""));
    p.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    EXPECT_FALSE(p.IsBusy());
}

TEST_F(PasswordPanel, VerifiesTheNormalisedIdAndKeepsTheLoginInTheFrame) {
    CQueryPasswordPanel& p = VerifyPanel();
    p.UpdateWindow();
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText("0000123");
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText("Qp-1");
    p.Invalidate();
    p.UpdateWindow();
    win32ui::PumpPendingMessages();
    CString typed;
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->GetWindowText(typed);
    EXPECT_STREQ(typed, "Qp-1") << "a repaint leaves what is being typed";
    Picture(host->GetSafeHwnd(), "acct_password_verify.png");

    Submit(p, "123", "wrong-1");
    EXPECT_TRUE(Shows(50301)) << (shown.empty() ? "no message" : shown.front());
    EXPECT_EQ(p.GetCurrentField(), 2) << "a wrong password puts the focus on the password";
    EXPECT_TRUE(Remembered().IsEmpty());
    EXPECT_TRUE(p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->IsWindowEnabled()) << "usable again";

    Submit(p, "7654321", "x");
    EXPECT_TRUE(Shows(50300)) << "an id the server does not know";
    EXPECT_EQ(p.GetCurrentField(), 1);

    Submit(p, "", "x");
    EXPECT_TRUE(Shows(57605)) << "no id: nothing is sent";
    EXPECT_EQ(p.GetRequestHandle(), 0u);

    Submit(p, "123", kQueryPassword);
    EXPECT_TRUE(shown.empty()) << shown.front();
    CString password;
    EXPECT_STREQ(Remembered(&password), kQueryId) << "sent and kept as seven digits";
    EXPECT_STREQ(password, kQueryPassword);
    EXPECT_EQ(frame->GetQueryLoginFlag(), 1);
    win32ui::PumpMessagesUntil([&] { return host->verified == 1; }, 2000);
    EXPECT_EQ(host->verified, 1);
    EXPECT_TRUE(notices->IsAuthorised(kQueryId)) << "the id's streams are open now";

    // After a logout that keeps the remembered login, OK without a password
    // verifies with the remembered one; the empty id field shows the remembered id.
    p.ClearTexts();
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText("");
    p.UpdateWindow();
    win32ui::PumpPendingMessages();
    CString showing;
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->GetWindowText(showing);
    EXPECT_STREQ(showing, kQueryId);
    Submit(p, kQueryId, "");
    EXPECT_TRUE(shown.empty()) << shown.front();
    win32ui::PumpMessagesUntil([&] { return host->verified == 2; }, 2000);
    EXPECT_EQ(host->verified, 2);
    EXPECT_STREQ(Remembered(&password), kQueryId);
    EXPECT_STREQ(password, kQueryPassword) << "the remembered password that was sent stays remembered";

    // what is typed while the answer is awaited is not what was verified
    shown.clear();
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText(kQueryId);
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryPassword);
    p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->SetFocus();
    p.SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
    ASSERT_TRUE(p.IsBusy());
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText("7654321");
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText("typed-later");
    p.GetDlgItem(CQueryPasswordPanel::IDC_ID_EDIT)->SetFocus();
    p.GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetFocus();
    p.GetDlgItem(CQueryPasswordPanel::IDC_RIGHT_BUTTON)->SetFocus();
    win32ui::PumpMessagesUntil([&] { return !p.IsBusy(); }, 8000);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_STREQ(Remembered(&password), kQueryId);
    EXPECT_STREQ(password, kQueryPassword);

    // the keypad's multiply key empties the fields and the remembered login
    MSG key{p.GetSafeHwnd(), WM_KEYDOWN, VK_MULTIPLY, 0};
    EXPECT_TRUE(p.PreTranslateMessage(&key));
    EXPECT_TRUE(Remembered(&password).IsEmpty());
    EXPECT_TRUE(password.IsEmpty());
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->GetWindowText(showing);
    EXPECT_TRUE(showing.IsEmpty());
}

// The second wrong password in a row makes the id wait: the panel tells for
// how long and that this program's tries made it; once over, the right
// password gets in. A stranger's tries (raw connections of its own) do not
// hold this program's verification, which tells of them.
TEST_F(PasswordPanel, TellsTheWaitAfterWrongPasswordsAndOthersTries) {
    CQueryPasswordPanel& p = VerifyPanel();
    Submit(p, kQueryId, kQueryPassword);
    EXPECT_TRUE(shown.empty()) << shown.front();
    Submit(p, kQueryId, "wrong-1");
    EXPECT_TRUE(Shows(50301));
    Submit(p, kQueryId, "wrong-2");
    EXPECT_TRUE(Shows(50301));
    Submit(p, kQueryId, kQueryPassword);
    CString wait;
    wait.Format(Text(52105), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), wait.GetString());
    now += 1;  // the wait is over
    Submit(p, kQueryId, kQueryPassword);
    EXPECT_TRUE(shown.empty()) << "its own wrong tries are not told back: " << shown.front();

    int wrong = 0;
    for (int i = 0; i < 10; ++i) {
        auto link = rawpeer::Connect(server->Port());
        qvmsg::Frame ok, answer;
        ASSERT_TRUE(link && link->Send(qvmsg::Frame{'H', {"TDS"}}) && link->Read(ok, 5000));
        ASSERT_TRUE(link->Send(qvmsg::Frame{'V', {"1", kLogin, "", kQueryId, kLogin, "guess" + std::to_string(i)}}));
        ASSERT_TRUE(link->Read(answer, 10000));
        wrong += answer.IntField(1) == 8;
    }
    EXPECT_EQ(wrong, 2);
    Submit(p, kQueryId, kQueryPassword);
    CString told;
    told.Format(Text(52106), 2, "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().rfind(told.GetString(), 0), 0u) << shown.front();
    EXPECT_STREQ(Remembered(), kQueryId);

    // without the token the id's wait holds this program too
    std::remove((home.str() + "/tor_device.dat").c_str());
    Submit(p, kQueryId, kQueryPassword);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("查詢帳號密碼錯誤次數過多"), std::string::npos) << shown.front();
}

// A stranger on this machine who guesses the passwords of other ids makes
// this address wait: the panel, without a device token, says whose tries
// made the wait and how long it lasts.
TEST_F(PasswordPanel, TellsTheWaitOfThisAddress) {
    CQueryPasswordPanel& p = VerifyPanel();
    for (const char* other : {"0000124", "0000125"}) {
        ASSERT_TRUE(books.AddAccount({other, kLogin, "S", "張查詢"}));
        ASSERT_TRUE(server->SetQueryPassword(other, "other-Pw-9"));
        auto link = rawpeer::Connect(server->Port());
        qvmsg::Frame ok, answer;
        ASSERT_TRUE(link && link->Send(qvmsg::Frame{'H', {"TDS"}}) && link->Read(ok, 5000));
        ASSERT_TRUE(link->Send(qvmsg::Frame{'V', {"1", kLogin, "", other, kLogin, "guess"}}));
        ASSERT_TRUE(link->Read(answer, 10000));
        EXPECT_EQ(answer.IntField(1), 8) << other;
    }
    Submit(p, kQueryId, kQueryPassword);
    CString wait;
    wait.Format(Text(52107), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), wait.GetString());
    now += 1;  // the wait is over
    Submit(p, kQueryId, kQueryPassword);
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(PasswordPanel, ANewIdTypedWithoutPasswordOnlyMovesTheFocus) {
    CQueryPasswordPanel& p = VerifyPanel();
    Submit(p, "123", "", "", "", CQueryPasswordPanel::IDC_ID_EDIT);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(p.GetRequestHandle(), 0u) << "nothing sent";
    EXPECT_EQ(p.GetCurrentField(), 2);

    // typing the seventh digit moves on to the password
    p.FocusField(1);
    CEdit* id = Edit(p, CQueryPasswordPanel::IDC_ID_EDIT);
    id->SetWindowText("");
    p.SetTyped();
    id->SetWindowText("000012");
    EXPECT_EQ(p.GetCurrentField(), 1);
    p.SetTyped();
    id->SetWindowText("0000123");
    EXPECT_EQ(p.GetCurrentField(), 2);
    EXPECT_EQ(CWnd::GetFocus(), p.GetDlgItem(CQueryPasswordPanel::IDC_PASSWORD_EDIT));
}

TEST_F(PasswordPanel, FocusMovesThroughTheFieldsAndButtons) {
    CQueryPasswordPanel& p = VerifyPanel();
    p.FocusField(1);
    const int forward[] = {2, 5, 6, 7, 1};
    for (int expected : forward) {
        p.FocusNext();
        EXPECT_EQ(p.GetCurrentField(), expected);
    }
    const int backward[] = {7, 6, 5, 2, 1};
    for (int expected : backward) {
        p.FocusPrevious();
        EXPECT_EQ(p.GetCurrentField(), expected);
    }
    p.FocusField(6);
    p.FocusField(0);
    EXPECT_EQ(p.GetCurrentField(), 1) << "a button field falls back to the id";

    // Alt with A and P picks the id and the password; the verify panel has no
    // new-password field, so Alt+N is not the panel's there
    const struct {
        UINT key;
        BOOL handled;
        int field;
    } alt[] = {{'P', TRUE, 2}, {'A', TRUE, 1}, {'N', FALSE, 1}};
    for (const auto& a : alt) {
        MSG key{p.GetSafeHwnd(), WM_SYSKEYDOWN, a.key, 0};
        EXPECT_EQ(p.PreTranslateMessage(&key), a.handled) << a.key;
        EXPECT_EQ(p.GetCurrentField(), a.field) << a.key;
    }
    EXPECT_EQ(CWnd::GetFocus(), p.GetDlgItem(CQueryPasswordPanel::IDC_ID_EDIT));

    CQueryPasswordPanel& change = ChangeView().GetPanel();
    MSG altN{change.GetSafeHwnd(), WM_SYSKEYDOWN, 'N', 0};
    EXPECT_TRUE(change.PreTranslateMessage(&altN));
    EXPECT_EQ(change.GetCurrentField(), 3);
    EXPECT_EQ(CWnd::GetFocus(), change.GetDlgItem(CQueryPasswordPanel::IDC_NEW_PASSWORD_EDIT));
}

TEST_F(PasswordPanel, FieldsTakeWhatTheServiceTakesAndNothingIsCutSilently) {
    CLoginChDataView& v = ChangeView();
    CQueryPasswordPanel& p = v.GetPanel();
    const struct {
        UINT id;
        UINT limit;
    } limits[] = {
        {CQueryPasswordPanel::IDC_ID_EDIT, 7},
        {CQueryPasswordPanel::IDC_PASSWORD_EDIT, 10},
        {CQueryPasswordPanel::IDC_NEW_PASSWORD_EDIT, 10},
        {CQueryPasswordPanel::IDC_CONFIRM_EDIT, 10},
    };
    for (const auto& l : limits)
        EXPECT_EQ(Edit(p, l.id)->GetLimitText(), l.limit) << l.id;
    // each field shows its longest text whole: a password field shows a dot
    // for each of its ten characters
    ASSERT_TRUE(p.GetPanelFont());
    CClientDC dc(&p);
    CFont* old = dc.SelectObject(p.GetPanelFont()->GetFont());
    CRect dots(0, 0, 0, 0), digits(0, 0, 0, 0);
    CString ten;
    for (int i = 0; i < 10; ++i)
        ten += "\xE2\x97\x8F";
    dc.DrawText(ten, dots, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawText(CString('0', 7), digits, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(old);
    for (const auto& l : limits) {
        CRect field;
        Edit(p, l.id)->GetClientRect(field);
        EXPECT_GE(field.Width(), l.limit == 7 ? digits.Width() : dots.Width()) << l.id;
    }
    // a text put in by the program past the limit is refused, not cut
    Submit(p, kQueryId, kQueryPassword, "abcdefghijk", "abcdefghijk");
    EXPECT_TRUE(Shows(52102)) << (shown.empty() ? "no message" : shown.front());
    EXPECT_EQ(p.GetRequestHandle(), 0u);
    EXPECT_FALSE(p.IsBusy());
}

// The labels, fields and buttons form one block centred in the panel, over
// the centred hint, whether the fields or the labels are the wider.
TEST_F(PasswordPanel, TheFieldsAndButtonsAreCentredInThePanel) {
    auto check = [](CQueryPasswordPanel& p, const char* mode) {
        CRect client, left, right, label, field;
        p.GetClientRect(client);
        p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->GetWindowRect(left);
        p.GetDlgItem(CQueryPasswordPanel::IDC_RIGHT_BUTTON)->GetWindowRect(right);
        p.GetDlgItem(CQueryPasswordPanel::IDC_ID_EDIT)->GetWindowRect(field);
        p.ScreenToClient(left);
        p.ScreenToClient(right);
        p.ScreenToClient(field);
        const int centre = client.Width() / 2;
        EXPECT_LE(std::abs((left.left + right.right) / 2 - centre), 2) << mode;
        EXPECT_GE(left.left, 0) << mode;
        EXPECT_LE(right.right, client.right) << mode;
        // the buttons span the labels and fields: the fields end at the right button's edge
        EXPECT_EQ(field.right, right.right) << mode;
    };
    check(VerifyPanel(), "verify");
    check(ChangeView().GetPanel(), "change");
}

TEST_F(PasswordPanel, ARefusedSendOrMissingIdentityShowsAFailureAndTheButtonsStayOn) {
    CQueryPasswordPanel& p = VerifyPanel();
    TORDisConnect();
    Submit(p, kQueryId, kQueryPassword);
    ASSERT_EQ(shown.size(), 1u) << "the failure is shown";
    EXPECT_TRUE(shown.front() == Text(52101).GetString() || shown.front() == Text(50276).GetString())
        << shown.front();
    EXPECT_FALSE(p.IsBusy());
    EXPECT_TRUE(p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->IsWindowEnabled());
    EXPECT_TRUE(Remembered().IsEmpty());

    // a panel outside any main frame has no login to verify for
    CPanelHost loose;
    ASSERT_TRUE(loose.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
    g_target = loose.GetSafeHwnd();
    Submit(loose.panel, kQueryId, kQueryPassword);
    EXPECT_TRUE(Shows(52100)) << (shown.empty() ? "no message" : shown.front());
    EXPECT_FALSE(loose.panel.IsBusy());
    EXPECT_EQ(loose.panel.GetRequestHandle(), 0u);
    loose.DestroyWindow();
}

TEST_F(PasswordPanel, AnAnswerForAnotherRequestIsIgnoredAndLogoutEndsTheWait) {
    CQueryPasswordPanel& p = VerifyPanel();
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->SetWindowText(kQueryId);
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText(kQueryPassword);
    p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->SetFocus();
    g_target = nullptr;  // the answer is lost on its way
    p.SendMessage(WM_COMMAND, CQueryPasswordPanel::IDC_LEFT_BUTTON);
    ASSERT_TRUE(p.IsBusy());
    const DWORD handle = p.GetRequestHandle();
    ASSERT_NE(handle, 0u);
    EXPECT_FALSE(p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->IsWindowEnabled());
    p.SendMessage(WM_QUERY_NOTIFY, 0, static_cast<LPARAM>(handle + 1000));
    EXPECT_TRUE(p.IsBusy()) << "not this panel's request";
    p.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    EXPECT_FALSE(p.IsBusy());
    EXPECT_EQ(p.GetRequestHandle(), 0u);
    EXPECT_TRUE(p.GetDlgItem(CQueryPasswordPanel::IDC_LEFT_BUTTON)->IsWindowEnabled());
}

TEST_F(PasswordPanel, TheChangeViewChangesThePasswordOfTheRememberedId) {
    frame->SetQueryLogin(kQueryId, kQueryPassword);
    CLoginChDataView& v = ChangeView();
    CQueryPasswordPanel& p = v.GetPanel();
    p.UpdateWindow();
    CString shownId;
    Edit(p, CQueryPasswordPanel::IDC_ID_EDIT)->GetWindowText(shownId);
    EXPECT_STREQ(shownId, kQueryId) << "an empty id field shows the remembered id";
    Edit(p, CQueryPasswordPanel::IDC_PASSWORD_EDIT)->SetWindowText("old-pw");
    EXPECT_EQ(p.GetMode(), 1);
    EXPECT_STREQ(p.GetTitle(), Text(42163));
    Picture(v.GetSafeHwnd(), "acct_password_change.png");

    Submit(p, kQueryId, kQueryPassword, "New-99", "New-98");
    EXPECT_TRUE(Shows(50277)) << "confirmation differs";
    EXPECT_EQ(p.GetRequestHandle(), 0u);
    EXPECT_EQ(p.GetCurrentField(), 4);

    Submit(p, kQueryId, "", "", "", CQueryPasswordPanel::IDC_ID_EDIT);
    EXPECT_TRUE(shown.empty()) << "an empty password only moves the focus";
    EXPECT_EQ(p.GetCurrentField(), 2);

    Submit(p, kQueryId, "not-it", "New-99", "New-99");
    EXPECT_TRUE(Shows(50301));

    Submit(p, kQueryId, kQueryPassword, "New-99", "New-99");
    EXPECT_TRUE(Shows(50309)) << (shown.empty() ? "no message" : shown.front());
    CString password;
    EXPECT_STREQ(Remembered(&password), kQueryId) << "the id is kept";
    EXPECT_TRUE(password.IsEmpty()) << "the next report verifies the new password";

    // the logout command of the view ends a wait in the panel
    v.SendMessage(WM_COMMAND, ID_QUERY_LOGOUT);
    EXPECT_FALSE(p.IsBusy());

    // the new password verifies, the old one no longer does
    CQueryPasswordPanel& check = VerifyPanel();
    Submit(check, kQueryId, kQueryPassword);
    EXPECT_TRUE(Shows(50301));
    Submit(check, kQueryId, "New-99");
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_STREQ(Remembered(&password), kQueryId);
    EXPECT_STREQ(password, "New-99");
}

} // namespace
