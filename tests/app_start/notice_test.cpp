// The frame manager's pop-up notices: the session notice with its login
// link, the rights notice stacked beside it (which also tells of others'
// wrong passwords since the last login), and the quote service's warnings,
// one per kind; both editions' pictures.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"
#include "app/mainframe/popupedit.h"
#include "info/usersettings.h"
#include "qvs/netio.h"
#include "qvs/qvsapi.h"
#include "simsession/server.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/process.h"
#include "win32/winuser.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The frame manager's window alone, which records the commands posted to it.
class CNoticeFrameMgr : public CFrameMgr {
public:
    // Counts up over the whole life of the object, so a test compares it with the value it had
    // before the click.
    int loginCommands = 0;
    void OnLoginCommand() { ++loginCommands; }
    DECLARE_MESSAGE_MAP()
};

// MFC searches the derived class's map before that of its base, so command 1940 ends in the
// counter and no login is started.
BEGIN_MESSAGE_MAP(CNoticeFrameMgr, CFrameMgr)
    ON_COMMAND(1940, OnLoginCommand)
END_MESSAGE_MAP()

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

// Returns an empty string for a missing popup and for one without a text box, so a closed notice
// fails the text comparison instead of crashing the test.
CString BoxText(CNoticePopup* popup) {
    CString text;
    if (popup && popup->GetTextBox()) popup->GetTextBox()->GetWindowText(text);
    return text;
}

// Global because RecordOpen is a free function with no object to keep the command lines in. A test
// that uses it clears it first.
std::vector<std::vector<std::string>> g_opened;
// Takes the place of the shell launcher: it keeps the arguments and reports success, and nothing
// is started.
bool RecordOpen(const std::vector<std::string>& argv) {
    g_opened.push_back(argv);
    return true;
}

// Returns the first item with the id, or nullptr. The popup itself must not be null. The tests use
// the result as the item in a simulated click.
CXTPPopupItem* ItemWithId(CXTPPopupControl* popup, int id) {
    for (int i = 0; i < popup->GetItemCount(); ++i)
        if (popup->GetItem(i)->GetID() == id) return popup->GetItem(i);
    return nullptr;
}

// Each test gets a real frame manager window, since clicks on a notice reach the manager as
// messages to that window.
class Notices : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // On the heap because the object deletes itself when its window is destroyed; a member
        // object or a delete in TearDown would free it twice.
        mgr_ = new CNoticeFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        // Run alone, no earlier test has made the program's settings store.
        if (!GetUserSettingStore()) SetUserSettingStore(&ownSettings_);
        // Set each time because the settings store can be shared with other tests, and with the
        // switch off no notice would open.
        GetUserSettingStore()->ShowPopup = 1;
    }
    void TearDown() override {
        // Destroying the window is what frees the manager, so it is done only while a window
        // exists, and mgr_ must not be used afterwards.
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // Has to come before the next line, which may leave the program without a settings store.
        GetUserSettingStore()->ShowPopup = 1;
        // ownSettings_ dies with the fixture, so the global pointer to it is withdrawn. A store
        // that was there before the test stays registered.
        if (GetUserSettingStore() == &ownSettings_) SetUserSettingStore(nullptr);
    }
    // Returns the full path for a picture, in the folder named by the environment variable or
    // otherwise in the temporary home, and prints it so that it can be found from the test's
    // output.
    std::string Picture(const char* name) {
        const char* wanted = std::getenv("SORVIK_NOTICE_PICTURES");
        const std::string path =
            (std::filesystem::path(wanted ? wanted : home_.str()) / (std::string(name) + ".png")).string();
        std::printf("picture: %s\n", path.c_str());
        return path;
    }
    sorvik::test::TempHome home_;
    CUserSettings ownSettings_;
    CNoticeFrameMgr* mgr_ = nullptr;
};

TEST_F(Notices, SessionNoticeShowsTheTextAndItsLinkLogsIn) {
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const CString text = Str(37050);
        // The return value alone does not prove that a notice is open, since it is 1 with the
        // notices switched off too. That is why the idle state is checked next.
        ASSERT_EQ(mgr_->ShowSessionNotice(text), 1);
        CNoticePopup* notice = mgr_->GetGeneralNotice();
        ASSERT_FALSE(mgr_->IsGeneralNoticeIdle());
        EXPECT_EQ(mgr_->GetGeneralRequest().nKind, 3);
        EXPECT_EQ(mgr_->GetGeneralRequest().nShowTime, 0);
        EXPECT_EQ(notice->GetPopupSize(), CSize(300, 170));
        EXPECT_STREQ(BoxText(notice), text);
        // The link is found by its command id and its caption is checked separately, so the lookup
        // works the same in both editions.
        CXTPPopupItem* link = ItemWithId(notice, NOTICE_CMD_LOGIN);
        ASSERT_NE(link, nullptr);
        EXPECT_STREQ(link->GetCaption(), Str(37067));
        // The caption, the application title, links to the system-notice page.
        CXTPPopupItem* caption = ItemWithId(notice, NOTICE_CMD_MESSAGE_CENTRE);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->IsHyperLink());
        EXPECT_STREQ(caption->GetCaption(), Str(57344));
        EXPECT_EQ(Str(37094).Find("http://[SORVIK.HTMLSERVER]/"), 0) << Str(37094).GetString();
        ASSERT_TRUE(win32ui::RenderWindowToPng(
            notice->GetSafeHwnd(),
            Picture(edition == sorvik::res::Edition::Traditional ? "session-notice-tw" : "session-notice-cn").c_str()));
        // A second notice replaces the first.
        mgr_->ShowSessionNotice(Str(37210));
        EXPECT_STREQ(BoxText(mgr_->GetGeneralNotice()), Str(37210));
        // The link closes the notice and asks for the login.
        const int before = mgr_->loginCommands;
        // Sends the manager the message for a click on an item, with the item's pointer as LPARAM,
        // so no mouse input is needed.
        mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                          reinterpret_cast<LPARAM>(ItemWithId(mgr_->GetGeneralNotice(), NOTICE_CMD_LOGIN)));
        // The login command is posted, not sent, so it reaches the counter only once the queue has
        // been pumped.
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(mgr_->IsGeneralNoticeIdle());
        // The popup object stays in place after closing and only loses its contents.
        // GetGeneralNotice can therefore still be called, and the next round shows a new notice.
        EXPECT_EQ(mgr_->GetGeneralNotice()->GetTextBox(), nullptr);
        EXPECT_EQ(mgr_->loginCommands, before + 1);
    }
}

TEST_F(Notices, TheCaptionOpensTheSystemNoticePage) {
    g_opened.clear();
    // From here on the program's request to open a page goes to the recorder and no browser
    // starts.
    win32::SetShellLauncher(RecordOpen);
    ASSERT_EQ(mgr_->ShowSessionNotice(Str(37050)), 1);
    CXTPPopupItem* caption = ItemWithId(mgr_->GetGeneralNotice(), NOTICE_CMD_MESSAGE_CENTRE);
    ASSERT_NE(caption, nullptr);
    mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(caption));
    win32ui::PumpPendingMessages();
    // The launcher is global, so it is put back before the checks that follow, where a failed
    // ASSERT would leave the test early.
    win32::SetShellLauncher(nullptr);
    EXPECT_TRUE(mgr_->IsGeneralNoticeIdle());
    ASSERT_EQ(g_opened.size(), 1u);
    // The address is the last argument, whatever program and options stand before it. Only the
    // scheme and the path are compared, as the host is filled in at run time.
    const std::string& line = g_opened[0].back();
    EXPECT_NE(line.find("http://"), std::string::npos) << line;
    EXPECT_NE(line.find("/sorviksite/SysNotice.aspx"), std::string::npos) << line;
}

// Both calls still report success when the switch is off, so a caller does not take it for a
// failure or try again. Only the idle states show that nothing was opened.
TEST_F(Notices, NoticeSwitchOffShowsNothing) {
    GetUserSettingStore()->ShowPopup = 0;
    EXPECT_EQ(mgr_->ShowSessionNotice("x"), 1);
    CPopupRequest request;
    request.strText = "x";
    EXPECT_TRUE(mgr_->ShowRightsNotice(request));
    EXPECT_TRUE(mgr_->IsGeneralNoticeIdle());
    EXPECT_TRUE(mgr_->IsRightsNoticeIdle());
}

TEST_F(Notices, RightsNoticeStandsAboveTheGeneralNoticeAndClosesByItsButton) {
    mgr_->ShowSessionNotice(Str(37050));
    CPopupRequest request;
    request.nShowTime = 0;
    CString line;
    // The text resource serves as a format with two integers, here 3 and 20, and the result has to
    // appear in the box unchanged.
    line.Format(Str(63754).GetString(), 3, 20);
    request.strText = "News" + line + "\r\n";
    ASSERT_TRUE(mgr_->ShowRightsNotice(request));
    // Only one at a time.
    EXPECT_FALSE(mgr_->ShowRightsNotice(request));
    CNoticePopup* rights = mgr_->GetRightsNotice();
    CNoticePopup* general = mgr_->GetGeneralNotice();
    CRect rr, gr;
    rights->GetWindowRect(&rr);
    general->GetWindowRect(&gr);
    // Window coordinates grow downwards, so equal values mean that the rights notice sits directly
    // on top of the general one, without gap or overlap.
    EXPECT_EQ(rr.bottom, gr.top);
    EXPECT_EQ(rr.right, gr.right);
    EXPECT_STREQ(BoxText(rights), "News" + line + "\r\n");
    ASSERT_TRUE(win32ui::RenderWindowToPng(rights->GetSafeHwnd(), Picture("rights-notice-tw").c_str()));
    // The rights notice has a close command of its own, by which the manager can tell which of the
    // two to close; the general one must stay open.
    mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                      reinterpret_cast<LPARAM>(ItemWithId(rights, NOTICE_CMD_RIGHTS_CLOSE)));
    EXPECT_TRUE(mgr_->IsRightsNoticeIdle());
    EXPECT_FALSE(mgr_->IsGeneralNoticeIdle());
}

// A stranger's wrong passwords (a raw client of its own) before the owner's
// login are told in the rights notice after it, with their count and time.
TEST_F(Notices, OthersWrongPasswordsSinceTheLastLoginAreTold) {
    simsession::Options o;
    // The database lies in the temporary home, so the user is new in each run and no wrong
    // passwords of an earlier run are counted.
    o.dbPath = home_.str() + "/session.db";
    o.iterations = 1000;
    o.failDelayMs = 0;  // the stranger's address makes the owner wait no time
    simsession::Server server(o);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    // The user has to exist before the wrong attempts, which are expected to fail on the password
    // and are counted for this account.
    ASSERT_TRUE(server.GetStore().AddUser("erin", "Erin-pw-2025", "Erin Wu"));
    // Two attempts, each over a connection of its own and without the client library, whose single
    // session is kept for the owner's login.
    for (int i = 0; i < 2; ++i) {
        int fd = qvs::net::Connect("127.0.0.1", server.Port(), 2000, &error);
        ASSERT_GE(fd, 0) << error;
        qvs::wire::Message req(qvs::wire::Type::Login, 1), answer;
        req.Add("user", "erin");
        req.Add("password", "guess");
        ASSERT_TRUE(qvs::net::SendMessage(fd, req));
        ASSERT_EQ(qvs::net::ReadMessage(fd, 5000, &answer, &error), qvs::net::ReadResult::Ok) << error;
        // Makes sure that the server refused the password itself; any other error would leave the
        // later count of 2 unexplained.
        EXPECT_EQ(answer.Int("code", -1), QVS_RESULT_BAD_PASSWORD);
        qvs::net::Close(fd);
    }
    // The library has to be started, given its data and told of the server, in this order, before
    // the login. The end of the test undoes it from the logout backwards.
    ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
    ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
    // Zeroed first, so the fields not filled in below hold no leftover bytes; snprintf limits and
    // terminates those that are.
    QVS_SERVERINFO rec{};
    std::snprintf(rec.Name, sizeof rec.Name, "Main");
    std::snprintf(rec.Host, sizeof rec.Host, "%s", server.Address().c_str());
    std::snprintf(rec.Path, sizeof rec.Path, "qvssvr");
    ASSERT_TRUE(QVSAddIP((server.Address() + "//qvssvr").c_str(), &rec, "", FALSE));
    // TRUE only means that the login has begun. Its outcome arrives later, while messages are
    // pumped.
    ASSERT_TRUE(QVSLogin(mgr_->m_hWnd, "erin", "Erin-pw-2025", server.Address().c_str(), "qvssvr", "", ""));
    int missed = 0;
    // Pumps until the library knows the number of missed logins, and gives up after 8 seconds with
    // its last error in the output.
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return QVSGetMissedLogins(&missed, nullptr) != FALSE; }, 8000))
        << QVSLastError().GetString();
    // Just the two wrong attempts; the owner's own successful login adds nothing.
    EXPECT_EQ(missed, 2);
    mgr_->NotifyExpiringRights();
    // the text up to the time
    const CString format = Str(37231);
    CString told;
    // The format goes on with the time of the last attempt, which the test cannot predict. It is
    // cut off before "%s" and only the number is filled in, which gives the exact start of the
    // text.
    told.Format(format.Left(format.Find("%s")).GetString(), 2);
    const CString shown = BoxText(mgr_->GetRightsNotice());
    // Find must return 0, so the notice begins with this text and does not merely contain it.
    EXPECT_EQ(shown.Find(told), 0) << shown.GetString();
    EXPECT_GT(shown.GetLength(), told.GetLength()) << "with the time of the last";
    if (!mgr_->IsRightsNoticeIdle()) mgr_->CloseRightsNotice();
    // Ends the session before the library's parts are shut down, while the server, a local object,
    // is still running.
    QVSLogout(nullptr);
    QVSPFini();
    QVSFiniData();
    QVSFini();
}

// Looks an item up by its exact caption, for the heading of a system message, which is built from
// a title and the message's tag. Returns nullptr if there is none.
CXTPPopupItem* ItemWithCaption(CXTPPopupControl* popup, const CString& caption) {
    for (int i = 0; i < popup->GetItemCount(); ++i)
        if (popup->GetItem(i)->GetCaption() == caption) return popup->GetItem(i);
    return nullptr;
}

TEST_F(Notices, SystemMessagesStackAndTheirLinkHoldsTheAddress) {
    // extra is made of pieces parted by commas: the tag, a time, the address. "MKT" alone has a
    // tag and no address, so no link may appear. The last case starts with a comma, so its tag is
    // empty while its address is still found.
    struct Case {
        const char* extra;
        const char* tag;
        const char* address;   // "" : no link
    } cases[] = {
        {"KSTMSG,20261219-093000,http://127.0.0.1/msg?id=7", "KSTMSG", "http://127.0.0.1/msg?id=7"},
        {"MKT", "MKT", ""},
        // No tag: the address still is the last piece.
        {",20261219-093000,http://127.0.0.1/msg?id=8", "", "http://127.0.0.1/msg?id=8"},
    };
    for (const Case& c : cases) {
        // This is a reference to the manager's own request, which ShowSystemMessage then reads. It
        // is filled in completely in each round so that nothing remains from the message before.
        CPopupRequest& request = mgr_->GetSystemMessageRequest();
        request.nShowTime = 0;
        request.strTitle = "盤後交易時段調整";
        request.strText = "自下週一起，盤後定價交易時間調整為 14:00 至 14:30。";
        request.strExtra = c.extra;
        request.nCommand = NOTICE_CMD_OPEN_ADDRESS;
        EXPECT_EQ(mgr_->ShowSystemMessage(), 0);
    }
    // System messages add up, unlike session notices, where a new one replaces the old. They are
    // numbered from the oldest, 0, to the newest, 2.
    ASSERT_EQ(mgr_->GetOpenNoticeCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CNoticePopup* notice = mgr_->GetOpenNotice(i);
        CString heading;
        // The brackets stay even without a tag, so the third heading ends in "[]".
        heading.Format("%s [%s]", Str(37029).GetString(), cases[i].tag);
        EXPECT_NE(ItemWithCaption(notice, heading), nullptr) << i;
        CXTPPopupItem* more = ItemWithId(notice, NOTICE_CMD_OPEN_ADDRESS);
        EXPECT_EQ(more != nullptr, *cases[i].address != '\0') << i;
        CString address;
        // The address is kept as the window text of the popup itself, apart from the message in
        // its text box. Each open notice thus has its own, although they were all made from one
        // request.
        notice->GetWindowText(address);
        EXPECT_STREQ(address, cases[i].address);
        EXPECT_STREQ(BoxText(notice), "自下週一起，盤後定價交易時間調整為 14:00 至 14:30。");
    }
    CRect upper, lower;
    // Notice 1 stands directly on notice 0, so newer messages are stacked upwards.
    mgr_->GetOpenNotice(1)->GetWindowRect(&upper);
    mgr_->GetOpenNotice(0)->GetWindowRect(&lower);
    EXPECT_EQ(upper.bottom, lower.top);
    ASSERT_TRUE(win32ui::RenderWindowToPng(mgr_->GetOpenNotice(0)->GetSafeHwnd(), Picture("system-message-tw").c_str()));
    // The close button takes the newer ones away; the older stays.
    for (int i = 2; i >= 1; --i)
        mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                          reinterpret_cast<LPARAM>(ItemWithId(mgr_->GetOpenNotice(i), NOTICE_CMD_CLOSE)));
    // The two were closed from the highest index down, so closing one could not shift the number
    // of the next.
    ASSERT_EQ(mgr_->GetOpenNoticeCount(), 1);
    CString address;
    mgr_->GetOpenNotice(0)->GetWindowText(address);
    // The remaining notice still has the first message's address: closing the others left it
    // untouched.
    EXPECT_STREQ(address, cases[0].address);
}

// One row of the table: what is passed to ShowServiceWarning and the text it should produce.
// value_text is the value as it appears in the text; it is not used for kind 4, whose text is put
// together in the test.
struct WarningCase {
    int kind;
    int value;
    UINT textId;     // 0: no warning open afterwards
    const char* value_text;
};

// Takes over the window, the settings and the cleanup of Notices and adds the table row as
// parameter.
class ServiceWarnings : public Notices, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ServiceWarnings, TextOfTheKind) {
    const WarningCase& c = GetParam();
    mgr_->ShowServiceWarning(c.kind, c.value, TRUE);
    CNoticePopup* warning = mgr_->GetServiceWarning(c.kind);
    // Kinds 0 and 5 lie just outside the range 1 to 4. They must open nothing, and asking for
    // their warning must return nullptr.
    if (!c.textId) {
        EXPECT_EQ(warning, nullptr);
        return;
    }
    ASSERT_NE(warning, nullptr);
    CString expected;
    const CString app = Str(57344);
    // The text of kind 4 takes four strings: the value, the application title, the installation
    // folder and the title again.
    if (c.kind == 4)
        expected.Format(Str(c.textId).GetString(), "3", app.GetString(), GetQvcPathMgr().GetInstallDir().GetString(),
                        app.GetString());
    else
        expected.Format(Str(c.textId).GetString(), c.value_text);
    const CString shown = BoxText(warning);
    // "hh:mm:ss " and the text.
    EXPECT_EQ(shown.Mid(9), expected) << shown.GetString();
    EXPECT_EQ(shown.GetAt(2), ':');
    EXPECT_NE(ItemWithId(warning, NOTICE_CMD_CLOSE), nullptr);
}

// Kind 2 has two texts: 64962 with the value 5 and 64964 with the value 0. The last two rows are
// the kinds out of range.
INSTANTIATE_TEST_SUITE_P(Table, ServiceWarnings,
                         ::testing::Values(WarningCase{1, 12, 64961, "12"}, WarningCase{2, 5, 64962, "5"},
                                           WarningCase{2, 0, 64964, ""}, WarningCase{3, 7, 64963, ""},
                                           WarningCase{4, 3, 64965, ""}, WarningCase{0, 1, 0, ""},
                                           WarningCase{5, 1, 0, ""}));

TEST_F(Notices, OneWarningPerKindAndShowZeroTakesItAway) {
    // The warning's own icon.
    EXPECT_NE(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(7050), IMAGE_ICON, 32, 32, LR_SHARED), nullptr);
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        // The same kind twice in a row: the box must show the 6, so the second call takes the
        // place of the first and opens no second warning.
        mgr_->ShowServiceWarning(2, 5, TRUE);
        mgr_->ShowServiceWarning(2, 6, TRUE);
        CNoticePopup* warning = mgr_->GetServiceWarning(2);
        ASSERT_NE(warning, nullptr);
        CString expected;
        expected.Format(Str(64962).GetString(), "6");
        EXPECT_EQ(BoxText(warning).Mid(9), expected);
        ASSERT_TRUE(win32ui::RenderWindowToPng(
            warning->GetSafeHwnd(),
            Picture(edition == sorvik::res::Edition::Traditional ? "warning-tw" : "warning-cn").c_str()));
        // Another kind stacks above it.
        mgr_->ShowServiceWarning(1, 12, TRUE);
        CRect upper, lower;
        mgr_->GetServiceWarning(1)->GetWindowRect(&upper);
        warning->GetWindowRect(&lower);
        EXPECT_EQ(upper.bottom, lower.top);
        // With FALSE the call removes the warning of that kind, whatever the value. The pointer
        // fetched earlier is not used after this.
        mgr_->ShowServiceWarning(2, 0, FALSE);
        EXPECT_EQ(mgr_->GetServiceWarning(2), nullptr);
        // The close button lets the last one go; a click anywhere else on a
        // warning closes it as well.
        mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                          reinterpret_cast<LPARAM>(ItemWithId(mgr_->GetServiceWarning(1), NOTICE_CMD_CLOSE)));
        EXPECT_EQ(mgr_->GetServiceWarning(1), nullptr);
        mgr_->ShowServiceWarning(3, 0, TRUE);
        ASSERT_NE(mgr_->GetServiceWarning(3), nullptr);
        // The first item stands for a click on any part of the warning, in contrast to the close
        // button above.
        mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                          reinterpret_cast<LPARAM>(mgr_->GetServiceWarning(3)->GetItem(0)));
        EXPECT_EQ(mgr_->GetServiceWarning(3), nullptr);
    }
}

// A warning and a system message never cover each other, whichever came
// first: each is placed clear of every notice on screen.
TEST_F(Notices, WarningsAndSystemMessagesStandClearOfEachOther) {
    // Opens one system message and returns it. A new notice gets the highest index, so it is the
    // last one in the list.
    auto message = [this] {
        CPopupRequest& request = mgr_->GetSystemMessageRequest();
        request.nShowTime = 0;
        request.strTitle = "集合競價時段延長";
        request.strText = "今日收盤集合競價延長五分鐘。";
        request.strExtra = "MKT";
        EXPECT_EQ(mgr_->ShowSystemMessage(), 0);
        return mgr_->GetOpenNotice(mgr_->GetOpenNoticeCount() - 1);
    };
    // Both orders are tried because a notice is placed when it opens: each kind has to find room
    // beside one of the other kind that is already there.
    for (bool warningFirst : {true, false}) {
        CNoticePopup* warning = nullptr;
        CNoticePopup* notice = nullptr;
        if (warningFirst) {
            mgr_->ShowServiceWarning(3, 0, TRUE);
            warning = mgr_->GetServiceWarning(3);
            notice = message();
        } else {
            notice = message();
            mgr_->ShowServiceWarning(3, 0, TRUE);
            warning = mgr_->GetServiceWarning(3);
        }
        ASSERT_NE(warning, nullptr);
        ASSERT_NE(notice, nullptr);
        CRect a, b, both;
        warning->GetWindowRect(&a);
        notice->GetWindowRect(&b);
        // IntersectRect returns FALSE when the rectangles share no area. Edges that only touch do
        // not count as overlap, so stacking without a gap passes.
        EXPECT_FALSE(both.IntersectRect(&a, &b)) << "warning first: " << warningFirst;
        // The whole screen is drawn, as a picture of one window could not show how the two stand
        // to each other.
        if (warningFirst) ASSERT_TRUE(win32ui::RenderScreenToPng(Picture("warning-and-message-tw").c_str()));
        // Both are closed again so that the second order starts on an empty screen.
        mgr_->ShowServiceWarning(3, 0, FALSE);
        mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                          reinterpret_cast<LPARAM>(ItemWithId(notice, NOTICE_CMD_CLOSE)));
        ASSERT_EQ(mgr_->GetOpenNoticeCount(), 0);
    }
}

} // namespace
