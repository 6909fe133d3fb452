// The exchange authorisation dialog after a login on the simulated service:
// one row per listed exchange with a right that has a text (the first such
// right of the exchange), none for rights of unlisted exchanges, and a dialog
// that closes at once when nothing is left; the login values by key.
#include "common/stock/exchauthdlg.h"

#include "qvs/qvsapi.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "simsession/server.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// -1 means that no login answer has arrived yet; SetUp waits for it to change.
long g_loginResult = -1;

LRESULT CALLBACK WatchProc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    // Login notifications with a larger lp are not taken as a result code and go to the default
    // procedure.
    if (msg == WM_QVS_NOTIFY && wp == QVS_NOTIFY_LOGIN && lp <= 255) {
        g_loginResult = static_cast<long>(lp);
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

struct Right {
    const char* id;
    const char* text;
};

struct Case {
    const char* user;
    std::vector<Right> rights;
    // In the order the dialog lists them; empty when no right makes a row.
    std::vector<std::string> rows;   // "name|text"
};

class ExchAuthTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        // A window class is registered once per process, and a second registration of the same
        // name would fail. SetUp runs for every test, so the flag has to outlive the fixture.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = WatchProc;
            wc.lpszClassName = "ExchAuthTest";
            registered = RegisterClass(&wc) != 0;
        }
        // A message-only window: it is never shown and exists to receive the login notification.
        watch_ = CreateWindowEx(0, "ExchAuthTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        simsession::Options o;
        o.dbPath = home_.str() + "/session.db";
        o.iterations = 1000;
        server_ = std::make_unique<simsession::Server>(o);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        simsession::Store& store = server_->GetStore();
        const Case& c = GetParam();
        // The user and the rights have to be in the store before the login below, which the
        // dialog's rows depend on.
        ASSERT_TRUE(store.AddUser(c.user, kPassword, "User"));
        for (const Right& r : c.rights)
            ASSERT_TRUE(store.AddRight(c.user, {0, r.id, "20240101", "20991231", true, "", r.text, r.id}));
        sim::SetQuoteExchange(20240605, 20240605);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        ASSERT_TRUE(QVSInit(nullptr, "a", "b"));
        ASSERT_TRUE(QVSInitData2("7.2.0,7.2,SORVIK", "127.0.0.1", FALSE, "7.2.0,TW,SORVIK"));
        // The result of the previous test is still in this global; without the reset the wait
        // below would end at once on the old value.
        g_loginResult = -1;
        ASSERT_TRUE(QVSLogin(watch_, c.user, kPassword, server_->Address().c_str(), "qvssvr", "", ""));
        // The answer comes as a window message, so the thread has to pump messages while it waits.
        ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
        ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
    }
    // Logs out while the server still runs, then closes the services, and stops the server after
    // them. The window that receives the notifications goes last.
    void TearDown() override
    {
        QVSLogout(nullptr);
        QVSPFini();
        QVSFiniData();
        QVSFini();
        VDFini();
        server_.reset();
        if (watch_)
            DestroyWindow(watch_);
    }

    static constexpr const char* kPassword = "Exch-pw-2718";
    sorvik::test::TempHome home_;
    std::unique_ptr<simsession::Server> server_;
    HWND watch_ = nullptr;
};

// The rows are collected inside the responder, while the list control exists, and compared after
// DoModal has returned.
TEST_P(ExchAuthTest, ListsTheListedExchangesWithTheFirstRightThatHasAText)
{
    const Case& c = GetParam();
    CExchAuthDlg dialog(nullptr);
    std::vector<std::string> rows;
    bool shown = false;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs(
        win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
            // The responder is called for any dialog, so others are left alone.
            if (e.templateId != kExchAuthDialog)
                return;
            shown = true;
            CXTListCtrl& list = dialog.GetList();
            for (int i = 0; i < list.GetItemCount(); ++i)
                rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + "|" +
                               list.GetItemText(i, 1).GetString());
            // A picture is written when the variable is set and there are rows to show.
            if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && !rows.empty())
                win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/dialog_25194.png").c_str());
            // With no rows the dialog closes by itself, so its window may be gone by now. Both
            // ways out end in IDOK.
            if (::IsWindow(e.hDlg))
                ::SendMessage(e.hDlg, WM_COMMAND, IDOK, 0);
        });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, c.rows);
}

TEST_P(ExchAuthTest, LoginValuesByKeyTheFurtherLevelAndTheMapOfTheUsersKeys)
{
    struct Value {
        const char* key;
        const char* text;
    } const values[] = {{"8", "69"}, {"9", "69"}, {"A", "12"}, {"B", "0"}};
    // The values are set by hand after the login, so this test gives the same results for each
    // user of the table.
    for (const Value& v : values)
        ASSERT_TRUE(QVSSetLoginInfo(28, v.text, v.key)) << v.key;
    int value = -1;
    EXPECT_TRUE(GetLoginInfoInt("A", value));
    EXPECT_EQ(value, 12);
    // The value is still written: it changes from 12 to 0 although the call reports FALSE.
    EXPECT_FALSE(GetLoginInfoInt("B", value));   // a zero value
    EXPECT_EQ(value, 0);
    // Both exchanges hold 69, but that is the level of 9 only; for 8 the larger number does not
    // do.
    EXPECT_FALSE(IsExchangeLevelAuthorized(8));   // 8 needs 68
    EXPECT_TRUE(IsExchangeLevelAuthorized(9));
    // The doubled comma holds an empty key, which is skipped, so the map has two entries.
    ASSERT_TRUE(QVSSetUserInfo(0, "A,,B", ""));
    CMapStringToString map;
    ASSERT_TRUE(FillLoginInfoMap(map));
    EXPECT_EQ(map.GetCount(), 2);
    CString text;
    EXPECT_TRUE(map.Lookup("A", text));
    EXPECT_STREQ(text, "12");
    EXPECT_TRUE(map.Lookup("B", text));
    // B is present with an empty text: its login value "0" counts as no value, as in
    // GetLoginInfoInt.
    EXPECT_STREQ(text, "");
}

// Each user runs both tests above. The left part of a row is the exchange's name and not the id
// from the right, so the rows also check the look-up from id to name.
INSTANTIATE_TEST_SUITE_P(
    Users, ExchAuthTest,
    ::testing::Values(
        // Exchange 1 has two rights: the one without a text makes no row.
        Case{"fay", {{"1", ""}, {"1", "即時報價"}, {"4", "延遲 15 分鐘"}, {"77", "無此交易所"}},
             {"上市|即時報價", "期貨交易所|延遲 15 分鐘"}},
        // Only a right of an exchange the quote service does not list: no rows.
        Case{"gus", {{"77", "無此交易所"}}, {}}));

// Needs no login, so it runs without the fixture. With an empty or null key the output keeps its
// 7, unlike the zero value above, which overwrites it.
TEST(LoginInfoValues, AnEmptyKeyIsNoValueAndOnlyExchangesEightAndNineHaveALevel)
{
    int value = 7;
    EXPECT_FALSE(GetLoginInfoInt("", value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(GetLoginInfoInt(nullptr, value));
    for (int exchange : {1, 7, 10})
        EXPECT_FALSE(IsExchangeLevelAuthorized(exchange)) << exchange;
}

} // namespace
