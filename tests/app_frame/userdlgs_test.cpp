// The user centre of the frame manager (command 1921, while connected): its pages, the page
// choice and the pending version-list command, the rights list that cannot
// be ticked, the version pages on the installed-application table; the
// login-failure and companion set-up dialogs.
#include "info/installedapps.h"
#include "app/managers/mgrqvs.h"
#include "app/framemgr/companionbridge.h"
#include "app/managers/qvcmgr.h"
#include "frame_fixture.h"
#include "info/userdlgs.h"
#include "keyboard.h"
#include "kit/xttabctrl.h"
#include "httpd/http_server.h"
#include "package/package.h"
#include "qvstock/qvdefs.h"
#include "quote/vdapi.h"
#include "sim/quotemarket.h"
#include "win32/commctrlex.h"
#include "win32/files.h"
#include "win32/registry.h"
#include "zirevu/qvcutil.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>
#include <string>

namespace {

using frametest::FrameTest;
namespace fs = std::filesystem;

void DialogPicture(CWnd* wnd, const char* name) {
    win32ui::PumpPendingMessages();
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder || !*folder || !wnd || !wnd->GetSafeHwnd()) return;
    EXPECT_TRUE(win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), (std::string(folder) + "/" + name).c_str()));
}

class UserCenter : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure()) return;
        table = mgr->GetInstalledApps();
        ASSERT_NE(table, nullptr) << "the frame manager keeps the table from its start";
        AddApp(1900, "SORVIK", "Sorvik 看盤", "8.10", 2, "http://127.0.0.1:9/dl/setup820.exe");
        AddApp(1901, "SVUS", "Sorvik 美股", "1.02", 0, "http://127.0.0.1:9/dl/us.exe");
        AddApp(1902, "OLD", "停用的程式", "1.00", 0, "http://127.0.0.1:9/dl/old.exe")->m_nState = 0;
        center = mgr->GetUserCenter();
        ASSERT_NE(center, nullptr);
    }
    CInstalledApp* AddApp(UINT id, const char* key, const char* name, const char* version, int state,
                          const char* address) {
        auto app = std::make_unique<CInstalledApp>();
        app->m_nCommandId = static_cast<int>(id);
        app->m_strKey = key;
        app->m_strName = name;
        app->m_strVersion = version;
        app->m_strInstallDate = "20260105";
        app->m_history = {{"20250301", "7.90"}, {"20250901", "8.00"}};
        app->SetDownloadTarget("8.20", "TW", address);
        app->m_header.nState = state;
        app->m_header.nTotalSize = state ? 4000 : 0;
        app->m_header.nDataSize = state ? 1000 : 0;
        CInstalledApp* raw = app.get();
        table->Add(id, std::move(app));
        return raw;
    }
    CInstalledAppTable* table = nullptr;
    CUserCenterDlg* center = nullptr;
};

TEST_F(UserCenter, OpensWithThreePagesAndKeepsItsWindow) {
    QVSSetConnState(0);
    mgr->SendMessage(WM_COMMAND, 1921, 0);
    EXPECT_EQ(center->GetSafeHwnd(), nullptr) << "the command is offered only while connected";
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    ASSERT_NE(center->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(center->IsWindowVisible());
    for (int i = 0; i < 3; ++i) ASSERT_NE(center->GetPage(i), nullptr) << i;
    EXPECT_FALSE(center->SelectPage(3));
    EXPECT_FALSE(center->SelectPage(-1));
    EXPECT_EQ(center->GetCurrentPage(), 0) << "a wrong page number changes nothing";
    // Each tab shows its page's picture from the tabs' image list.
    CWnd* tabs = center->GetDlgItem(6639);
    ASSERT_NE(tabs, nullptr);
    const auto images = reinterpret_cast<HIMAGELIST>(tabs->SendMessage(TCM_GETIMAGELIST));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    DialogPicture(center, "usercenter-rights.png");
    // Enter and Esc in a page leave the page and the dialog open.
    center->GetPage(0)->SendMessage(WM_COMMAND, IDOK, 0);
    center->GetPage(0)->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(center->IsWindowVisible());
    ASSERT_TRUE(center->SelectPage(1));
    DialogPicture(center, "usercenter-notes.png");
    ASSERT_TRUE(center->SelectPage(2));
    DialogPicture(center, "usercenter-versions.png");
    // The close button hides it; the command shows the same window again.
    const HWND first = center->GetSafeHwnd();
    center->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(center->IsWindowVisible());
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    EXPECT_EQ(center->GetSafeHwnd(), first);
    EXPECT_TRUE(center->IsWindowVisible());
}

TEST_F(UserCenter, TheVersionPagesListTheApplicationsTakingPart) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    auto* notes = static_cast<CUserUpDlg*>(center->GetPage(1));
    EXPECT_EQ(notes->GetListedCount(), 2) << "a record whose state is not positive is neither listed nor described";
    CString text;
    notes->GetDlgItemText(6661, text);
    EXPECT_NE(text.Find("Sorvik 看盤: \r\n"), -1);
    EXPECT_NE(text.Find(": 7.90 ( 20250301 )\r\n"), -1);
    EXPECT_NE(text.Find(": 8.10 ( 20260105 )\r\n\r\n"), -1);
    EXPECT_EQ(text.Find("停用的程式"), -1);
    EXPECT_EQ(CUserUpDlg::ContentHeight(10), 30 * GetSystemMetrics(SM_CYICON));

    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    ASSERT_EQ(versions->GetList().GetItemCount(), 2);
    EXPECT_STREQ(versions->GetList().GetItemText(0, 0), "Sorvik 美股") << "the table's walking order";
    EXPECT_STREQ(versions->GetList().GetItemText(1, 1), "8.20 ( TW )");
    EXPECT_STREQ(versions->GetList().GetItemText(1, 2), "http://127.0.0.1:9/dl/setup820.exe");
    // The first row is chosen: no download yet, so its button downloads.
    CString caption;
    versions->GetDlgItemText(6657, caption);
    EXPECT_STREQ(caption, CStrUtil::LoadResourceString(37039));
    versions->GetDlgItemText(6653, caption);
    EXPECT_STREQ(caption, "0.00%") << "a total of 0 counts as 1";
    // The downloaded one offers to install.
    versions->GetList().SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    win32ui::PumpPendingMessages();
    versions->GetDlgItemText(6657, caption);
    EXPECT_STREQ(caption, CStrUtil::LoadResourceString(37042));
    versions->GetDlgItemText(6653, caption);
    EXPECT_STREQ(caption, "25.00%");
    center->SelectPage(2);
    DialogPicture(center, "usercenter-versions.png");

    // Installing a downloaded file that is gone: the record is reset and offers the download again.
    answer = IDYES;
    versions->SendMessage(WM_COMMAND, 6657, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(table->Find(1900)->m_header.nState, 0);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().text.find("setup820.exe"), std::string::npos) << "the missing installer is named";
    EXPECT_EQ(versions->GetList().GetItemCount(), 1) << "its download address went with the reset";
}

// The user's click on a row of the version list shows that row's record:
// its address, texts, sizes and share, and the button installs a finished
// download; a click on the other row offers its download again.
TEST_F(UserCenter, AClickOnAVersionRowShowsItsRecord) {
    ::SendMessage(mgrHwnd, WM_COMMAND, 1921, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(center->GetSafeHwnd(), nullptr);
    center->SelectPage(2);
    win32ui::PumpPendingMessages();
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    CSizedListCtrl& list = versions->GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    auto clickRow = [&](int row) {
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
        ASSERT_TRUE(sorvik::test::ClickAt(list.GetSafeHwnd(), CPoint(r.left + 20, r.CenterPoint().y), false));
    };
    auto text = [&](UINT id) {
        CString s;
        versions->GetDlgItemText(id, s);
        return std::string(s.GetString());
    };
    const struct {
        int row;
        const char* address;
        const char* texts;
        const char* received;
        const char* total;
        const char* percent;
        UINT caption;
    } rows[] = {
        {1, "http://127.0.0.1:9/dl/setup820.exe", "SORVIK 8.20 TW", "1000", "4000", "25.00%", 37042},
        {0, "http://127.0.0.1:9/dl/us.exe", "SVUS 8.20 TW", "0", "0", "0.00%", 37039},
    };
    for (const auto& r : rows) {
        clickRow(r.row);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), r.row);
        EXPECT_EQ(text(6648), r.address) << r.row;
        EXPECT_EQ(text(6650), r.texts) << r.row;
        EXPECT_EQ(text(6654), r.received) << r.row;
        EXPECT_EQ(text(6655), r.total) << r.row;
        EXPECT_EQ(text(6653), r.percent) << r.row;
        EXPECT_EQ(text(6657), std::string(CStrUtil::LoadResourceString(r.caption))) << r.row;
        EXPECT_TRUE(versions->GetDlgItem(6657)->IsWindowEnabled()) << r.row;
        EXPECT_FALSE(versions->GetDlgItem(6658)->IsWindowEnabled()) << r.row;
    }
}

// The page grown: every detail value keeps its place beside its label, the
// version text still starting under the address and the time beside its own
// label.
TEST_F(UserCenter, TheVersionPagesValuesStayBesideTheirLabelsWhenItGrows) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    center->SelectPage(2);
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    auto left = [&](UINT id) {
        CRect r;
        versions->GetDlgItem(id)->GetWindowRect(&r);
        versions->ScreenToClient(&r);
        return r;
    };
    const CRect before[] = {left(6648), left(6650), left(6652), left(6651), left(6654), left(6655)};
    CRect page;
    versions->GetWindowRect(&page);
    versions->SetWindowPos(nullptr, 0, 0, page.Width() + 300, page.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    const CRect after[] = {left(6648), left(6650), left(6652), left(6651), left(6654), left(6655)};
    EXPECT_EQ(after[1].left - after[0].left, before[1].left - before[0].left) << "version text under the address";
    EXPECT_GT(after[1].Width(), before[1].Width()) << "the version text takes room";
    EXPECT_EQ(after[3].left - after[2].left, before[3].left - before[2].left) << "time beside its label";
    EXPECT_GT(after[2].left, before[2].left) << "the time moves to the right half";
    EXPECT_LE(after[1].right, after[2].left) << "the version text stops before the time label";
    EXPECT_EQ(after[5].left - after[4].left, before[5].left - before[4].left) << "size beside the received bytes";
    EXPECT_EQ(after[4].left, before[4].left);
    DialogPicture(versions, "usercenter-versions-wide.png");
}

// After a finished download the page has already asked whether to install:
// the install itself asks nothing more, and a missing file is named.
TEST_F(UserCenter, InstallingAfterTheDownloadAsksNoSecondQuestion) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    CInstalledApp* app = table->Find(1900);
    ASSERT_NE(app, nullptr);
    ASSERT_EQ(app->m_header.nState, 2);
    asked.clear();
    answer = IDYES;
    EXPECT_EQ(versions->InstallRecord(app, FALSE), 0);
    ASSERT_EQ(asked.size(), 1u) << "no question, one notice";
    EXPECT_NE(asked[0].text.find("setup820.exe"), std::string::npos) << asked[0].text;
    EXPECT_EQ(app->m_header.nState, 0) << "the missing file resets the record";
}

// Serves one file of the given size; while `held` is set, an answer waits
// (at most five seconds), so a test can look at a download that runs.
struct HeldFileServer {
    HeldFileServer(const char* path, std::size_t size, bool holdFirst) : bytes(size, 'x'), held(holdFirst) {
        server.Handle(path, [this](const sim::HttpRequest&) {
            ++fetches;
            for (int i = 0; i < 2500 && held.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            sim::HttpResponse answer = sim::HttpResponse::Text(200, bytes, "application/octet-stream");
            answer.SetHeader("Last-Modified", "Tue, 05 Jan 2027 08:00:00 GMT");
            return answer;
        });
    }
    const std::string bytes;
    std::atomic<bool> held;
    std::atomic<int> fetches{0};
    sim::HttpServer server;
};

// A download runs from the page's button: the list and the version check
// wait and stop is offered. The user centre chosen again from its menu, or a
// posted download request, leaves the running download alone; stop, a failure
// and the end each give the list back.
TEST_F(UserCenter, TheVersionListDownloadsStopsAndReportsItsEnd) {
    HeldFileServer files("/dl/us103.exe", 20000, true);
    auto& [bytes, held, fetches, server] = files;
    ASSERT_TRUE(server.Start());
    CInstalledApp* us = table->Find(1901);
    ASSERT_NE(us, nullptr);
    const CString address = (server.BaseUrl() + "/dl/us103.exe").c_str();
    us->SetDownloadTarget("1.03", "TW", address);
    ::SendMessage(mgrHwnd, WM_COMMAND, 1921, 0);
    win32ui::PumpPendingMessages();
    ASSERT_NE(center->GetSafeHwnd(), nullptr);
    center->SelectPage(2);
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    ASSERT_STREQ(versions->GetList().GetItemText(0, 0), "Sorvik 美股");
    auto enabled = [&](UINT id) { return versions->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    auto click = [&](UINT id) {
        CWnd* button = versions->GetDlgItem(id);
        ASSERT_NE(button, nullptr);
        CRect r;
        button->GetClientRect(&r);
        ASSERT_TRUE(sorvik::test::ClickAt(button->GetSafeHwnd(), r.CenterPoint(), false));
    };
    auto waitAsked = [&] {
        for (int i = 0; i < 2500 && asked.empty(); ++i) {
            win32ui::PumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    auto listBack = [&](const char* when) {
        EXPECT_FALSE(versions->GetDownloader().IsRunning()) << when;
        for (UINT id : {6644u, 6645u, 6646u, 6657u})
            EXPECT_TRUE(enabled(id)) << id << " " << when;
        EXPECT_FALSE(enabled(6658)) << when;
    };

    click(6657);
    ASSERT_TRUE(versions->GetDownloader().IsRunning());
    for (UINT id : {6644u, 6645u, 6646u, 6657u})
        EXPECT_FALSE(enabled(id)) << id << " waits while the download runs";
    EXPECT_TRUE(enabled(6658));
    ::SendMessage(mgrHwnd, WM_COMMAND, 1921, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(enabled(6658)) << "reopening the user centre keeps the way to stop";
    EXPECT_FALSE(enabled(6657));
    versions->SendMessage(WM_COMMAND, 6657, 0);
    EXPECT_TRUE(enabled(6658)) << "a posted request starts no second download";
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held = false;
    });
    click(6658);
    release.join();
    listBack("after stop");
    EXPECT_EQ(fetches.load(), 1);

    // A download that fails is reported and gives everything back.
    us->m_header.Init();
    us->SetDownloadTarget("1.03", "TW", (server.BaseUrl() + "/dl/missing.exe").c_str());
    versions->FillList();
    asked.clear();
    click(6657);
    waitAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37045)));
    listBack("after a failure");

    // A download that ends asks whether to install now; declined, its
    // button installs and its address is the downloaded file.
    us->m_header.Init();
    us->SetDownloadTarget("1.03", "TW", address);
    versions->FillList();
    answer = IDNO;
    asked.clear();
    click(6657);
    waitAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37035)));
    EXPECT_EQ(asked[0].type & (MB_YESNO | MB_DEFBUTTON2), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    listBack("after the end");
    CString text;
    versions->GetDlgItemText(6657, text);
    EXPECT_STREQ(text, CStrUtil::LoadResourceString(37042));
    versions->GetDlgItemText(6648, text);
    EXPECT_STREQ(text, versions->GetDownloader().GetTarget());
    versions->GetDlgItemText(6653, text);
    EXPECT_STREQ(text, "100.00%");
    EXPECT_EQ(us->m_header.nState, 2);
    DialogPicture(center, "usercenter-downloaded.png");
}

// A download folder that cannot be made is named with the file it was to
// hold; nothing starts and the button is offered again. The answers of a
// version check tell whether a new version is there.
TEST_F(UserCenter, TheVersionListNamesAFolderItCannotMakeAndTellsTheCheck) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    center->SelectPage(2);
    win32ui::PumpPendingMessages();
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    ASSERT_STREQ(versions->GetList().GetItemText(0, 0), "Sorvik 美股");
    CString folder = GetDownloadFolder();
    folder.TrimRight("\\");
    const std::string blocker = win32::NativePath(folder.GetString());
    std::error_code ec;
    fs::remove_all(blocker, ec);
    std::ofstream(blocker) << "not a folder";
    asked.clear();
    versions->SendMessage(WM_COMMAND, 6657, 0);
    win32ui::PumpPendingMessages();
    ASSERT_EQ(asked.size(), 1u);
    const std::string expected = std::string(CStrUtil::LoadResourceString(37038)) + "\n" +
                                 GetDownloadFolder().GetString() +
                                 CInstalledApp::DownloadFileName(table->Find(1901)->m_header).GetString();
    EXPECT_EQ(asked[0].text, expected);
    EXPECT_FALSE(versions->GetDownloader().IsRunning());
    for (UINT id : {6644u, 6645u, 6646u, 6657u})
        EXPECT_TRUE(versions->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_FALSE(versions->GetDlgItem(6658)->IsWindowEnabled());
    fs::remove(blocker, ec);

    const struct {
        LPARAM flag;
        UINT text;
    } answers[] = {{0, 37034}, {1, 37033}, {5, 37033}};
    for (const auto& a : answers) {
        asked.clear();
        versions->OnVersionCheckResult(a.flag);
        ASSERT_EQ(asked.size(), 1u) << a.flag;
        EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(a.text))) << a.flag;
    }
}

// The version check button asks the login service as the user's own
// check; its answer is told on the shown page, once per check.
TEST_F(UserCenter, TheVersionCheckButtonHearsItsAnswer) {
    MgrQvs* qvs = GetMgrQvs();
    ASSERT_NE(qvs, nullptr);
    qvs->ClearVersionCheck();
    ::SendMessage(mgrHwnd, WM_COMMAND, 1921, 0);
    center->SelectPage(2);
    win32ui::PumpPendingMessages();
    CUserVerDlg* versions = center->GetVersionPage();
    ASSERT_NE(versions, nullptr);
    CWnd* check = versions->GetDlgItem(6645);
    ASSERT_NE(check, nullptr);
    CRect r;
    check->GetClientRect(&r);
    asked.clear();
    ASSERT_TRUE(sorvik::test::ClickAt(check->GetSafeHwnd(), r.CenterPoint(), false));
    EXPECT_TRUE(qvs->IsVersionCheckPending()) << "asked for by the user";
    mgr->ApplyVersionData("");
    win32ui::PumpPendingMessages();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37033)));
    EXPECT_FALSE(qvs->IsVersionCheckPending());
    mgr->ApplyVersionData("");
    win32ui::PumpPendingMessages();
    EXPECT_EQ(asked.size(), 1u) << "an answer nobody asked for on this page is not told";
}

TEST_F(UserCenter, TheVersionListPageGetsItsPendingCommandOnce) {
    const struct { int kind; UINT command; } cases[] = {{1, 6657}, {2, 6645}};
    for (const auto& c : cases) {
        mgr->OpenVersionPage(c.kind);
        CUserVerDlg* page = center->GetVersionPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(center->GetCurrentPage(), 2);
        EXPECT_EQ(center->GetPendingCommand(), 0) << "sent at once while the window exists";
        MSG msg;
        int sent = 0;
        while (::PeekMessage(&msg, page->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
            if (LOWORD(msg.wParam) == c.command) ++sent;
        EXPECT_EQ(sent, 1) << c.kind;
        win32ui::PumpPendingMessages();
    }
}

// Asked for before its window exists, the version-list page opens first and
// gets its command once, when the window is first shown.
TEST_F(UserCenter, AVersionPageAskedForBeforeTheWindowWaitsForTheShowing) {
    CUserCenterDlg fresh;
    fresh.OpenVersionPage(1);
    EXPECT_EQ(fresh.GetCurrentPage(), 2);
    EXPECT_EQ(fresh.GetPendingCommand(), 1) << "nothing to send it to yet";
    ASSERT_TRUE(fresh.Create(nullptr));
    CUserVerDlg* page = fresh.GetVersionPage();
    ASSERT_NE(page, nullptr);
    CXTTabCtrl* tabs = static_cast<CXTTabCtrl*>(fresh.GetDlgItem(6639));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetCurSel(), 2);
    fresh.ShowWindow(SW_SHOW);
    fresh.ShowWindow(SW_HIDE);
    fresh.ShowWindow(SW_SHOW);
    EXPECT_EQ(fresh.GetPendingCommand(), 0);
    MSG msg;
    int sent = 0;
    while (::PeekMessage(&msg, page->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(msg.wParam) == 6657) ++sent;
    EXPECT_EQ(sent, 1);
    fresh.DestroyWindow();
}

TEST_F(UserCenter, RightsDatesAndTicksStayAsTheRightsGiveThem) {
    const struct { const char* text; const char* shown; } dates[] = {
        {"20260301", "2026/03/01 00:00"}, {"202603011530", "2026/03/01 15:30"}, {"2026", ""}, {"", ""},
        {"20280229", "2028/02/29 00:00"}, {"20260229", ""}, {"20260431", ""}, {"202603012460", ""},
        {"202603011399", ""}, {"2026030115301", "2026/03/01 00:00"}};
    for (const auto& d : dates) EXPECT_STREQ(CUserAuthDlg::FormatRightDate(d.text), d.shown) << d.text;
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    auto* rights = static_cast<CUserAuthDlg*>(center->GetPage(0));
    CSizedListCtrl& list = rights->GetList();
    const int row = list.InsertItem(list.GetItemCount(), "");
    list.SetItemText(row, 1, "測試");
    EXPECT_FALSE(list.GetCheck(row));
    list.SetCheck(row, TRUE);
    EXPECT_FALSE(list.GetCheck(row)) << "the user cannot tick a right";
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED), 0u) << "nor change a row's state otherwise";
    // The news providers list through the category choice.
    rights->SendMessage(XTWM_MENULISTBOX_NOTIFY, 1, 6641);
    EXPECT_EQ(rights->GetCategory(), 1);
    rights->SendMessage(XTWM_MENULISTBOX_NOTIFY, static_cast<WPARAM>(-1), 6641);
    EXPECT_EQ(rights->GetCategory(), 1) << "no entry chosen";
}

// The rights list of the quote service's exchanges and news providers: an
// exchange with a right is ticked by its on flag and shows its validity and
// note; one without a right is listed unticked with nothing more; a provider
// matches its right ignoring case and shows no note.
TEST_F(UserCenter, TheRightsListTicksOnlyWhatTheRightsGive) {
    sim::SetQuoteExchange(20240605, 20240605);
    ASSERT_TRUE(VDInit(nullptr, "", "", ""));
    ASSERT_TRUE(VDInitData("", "test", "TW"));
    void* block = nullptr;
    int exchCount = 0;
    ASSERT_TRUE(VDGetExch(&block, &exchCount, 1));
    ASSERT_GE(exchCount, 2);
    const auto* exch = static_cast<const QVExchRecord*>(block);
    const CString firstName = exch[0].name, secondName = exch[1].name, firstId = std::to_string(exch[0].exchId).c_str();
    VDFree(block);
    block = nullptr;
    int newsCount = 0;
    CString newsId;
    if (VDGetNewsProviderInfos(&block, &newsCount) && block && newsCount > 0) {
        newsId = CDownloadFileHeader::GetField(static_cast<const QVNewsProvider*>(block)[0].code,
                                               sizeof static_cast<const QVNewsProvider*>(block)[0].code);
        newsId.MakeLower();
    }
    if (block) VDFree(block);
    CString xml;
    xml.Format("<Result><Data Code=\"0\"><ExchAuth><Exch ID=\"%s\" StartDate=\"202401011530\" "
               "EndDate=\"20991231\" Valid=\"Y\" Substitute=\"\" ExchTitle=\"即時報價\" RealExch=\"1\"/>"
               "</ExchAuth><NewsAuth><News ID=\"%s\" StartDate=\"20240101\" EndDate=\"20250630\" Valid=\"N\" "
               "Substitute=\"\" ExchTitle=\"不顯示\" RealExch=\"\"/></NewsAuth></Data></Result>",
               firstId.GetString(), newsId.IsEmpty() ? "none" : newsId.GetString());
    ASSERT_TRUE(QVSDefaultLogin(xml));
    QVSSetUserInfo(0, "1");
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    auto* rights = static_cast<CUserAuthDlg*>(center->GetPage(0));
    rights->SelectCategory(0);
    CSizedListCtrl& list = rights->GetList();
    ASSERT_EQ(list.GetItemCount(), exchCount);
    EXPECT_EQ(list.GetItemText(0, 0), "");
    EXPECT_EQ(list.GetItemText(0, 1), firstName);
    EXPECT_TRUE(list.GetCheck(0));
    EXPECT_EQ(list.GetItemText(0, 2), "2024/01/01 15:30");
    EXPECT_EQ(list.GetItemText(0, 3), "2099/12/31 00:00");
    EXPECT_EQ(list.GetItemText(0, 4), "即時報價");
    EXPECT_EQ(list.GetItemText(1, 1), secondName);
    EXPECT_FALSE(list.GetCheck(1)) << "no right, no tick";
    for (int col = 2; col < 5; ++col) EXPECT_EQ(list.GetItemText(1, col), "") << col;
    list.SetCheck(1, TRUE);
    EXPECT_FALSE(list.GetCheck(1)) << "the user cannot tick a listed right";
    // Sorting by a click on the name's header moves each row whole: the
    // tick, dates and note stay with their exchange.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect nameHeader;
    ASSERT_TRUE(header->GetItemRect(1, &nameHeader));
    for (int clicks = 0; clicks < 2; ++clicks) {
        ASSERT_TRUE(sorvik::test::ClickAt(header->GetSafeHwnd(), nameHeader.CenterPoint(), false));
        EXPECT_EQ(list.GetSortColumn(), 1);
        EXPECT_EQ(list.IsAscending(), clicks == 0);
        ASSERT_EQ(list.GetItemCount(), exchCount);
        for (int row = 0; row < exchCount; ++row) {
            const bool first = list.GetItemText(row, 1) == firstName;
            EXPECT_EQ(list.GetCheck(row) != FALSE, first) << clicks << " " << list.GetItemText(row, 1).GetString();
            EXPECT_EQ(list.GetItemText(row, 2), first ? "2024/01/01 15:30" : "") << clicks << " " << row;
            EXPECT_EQ(list.GetItemText(row, 4), first ? "即時報價" : "") << clicks << " " << row;
        }
    }
    DialogPicture(center, "usercenter-rights-listed.png");
    EXPECT_GT(newsCount, 0) << "the quote service names its news providers";
    if (newsCount > 0) {
        rights->SendMessage(XTWM_MENULISTBOX_NOTIFY, 1, 6641);
        ASSERT_EQ(list.GetItemCount(), newsCount);
        EXPECT_FALSE(list.GetCheck(0)) << "the right is off";
        EXPECT_EQ(list.GetItemText(0, 2), "2024/01/01 00:00") << "matched ignoring case";
        EXPECT_EQ(list.GetItemText(0, 3), "2025/06/30 00:00");
        EXPECT_EQ(list.GetItemText(0, 4), "") << "no note for a news provider";
        rights->SelectCategory(0);
    }
    QVSDefaultLogin("<Result><Data Code=\"0\"/></Result>");
    QVSSetUserInfo(0, "1");
    rights->Refresh();
    VDFini();
}

// At the page's real size (the tab's room, larger than its template) the
// login's right summary under the list stays clear of the grown list and
// inside the page, so its text is seen whole.
TEST_F(UserCenter, TheRightsSummaryStaysBelowTheGrownList) {
    ASSERT_TRUE(QVSSetLoginInfo(3, "期貨、選擇權即時報價，至 2026/12/31 止"));
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    auto* rights = static_cast<CUserAuthDlg*>(center->GetPage(0));
    rights->Refresh();
    win32ui::PumpPendingMessages();
    auto rect = [&](UINT id) {
        CRect r;
        rights->GetDlgItem(id)->GetWindowRect(&r);
        rights->ScreenToClient(&r);
        return r;
    };
    CRect page;
    rights->GetClientRect(&page);
    const CRect list = rect(6640), summary = rect(6642);
    char shown[256] = {};
    rights->GetDlgItemText(6642, shown, sizeof shown);
    EXPECT_STREQ(shown, "期貨、選擇權即時報價，至 2026/12/31 止");
    EXPECT_LE(list.bottom, summary.top) << "the list grows down to the summary, not over it";
    EXPECT_LE(summary.bottom, page.bottom);
    EXPECT_EQ(summary.left, list.left);
    EXPECT_EQ(summary.right, list.right) << "the summary takes the list's width";
    DialogPicture(center, "usercenter-rights-summary.png");
    QVSSetLoginInfo(3, "");
}

// Ten listed applications: the page answers the pager's size question with
// three icon heights an entry, so the list is 30 icon heights tall and the
// pager scrolls it. Coming back to the page puts the caret at the end of the notes.
TEST_F(UserCenter, VersionNotesPagerHeightAndCaretOnShowing) {
    for (UINT id = 1903; id < 1911; ++id) {
        const std::string key = "M" + std::to_string(id);
        AddApp(id, key.c_str(), "模組", "2.00", 0, "http://127.0.0.1:9/dl/m.exe");
    }
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    ASSERT_TRUE(center->SelectPage(1));
    win32ui::PumpPendingMessages();
    auto* notes = static_cast<CUserUpDlg*>(center->GetPage(1));
    ASSERT_EQ(notes->GetListedCount(), 10);
    CWnd* pager = notes->GetDlgItem(6540);
    ASSERT_NE(pager, nullptr);
    CWnd* list = pager->GetDlgItem(6659);
    ASSERT_NE(list, nullptr);
    CRect listRect, pagerRect;
    list->GetWindowRect(&listRect);
    pager->GetClientRect(&pagerRect);
    EXPECT_EQ(listRect.Height(), 30 * GetSystemMetrics(SM_CYICON));
    EXPECT_GT(listRect.Height(), pagerRect.Height()) << "more than the pager shows: it pages";
    DialogPicture(center, "usercenter-notes-ten.png");

    // Its first showing already scrolls the notes to their end.
    CWnd* box = notes->GetDlgItem(6661);
    ASSERT_NE(box, nullptr);
    const int lines = static_cast<int>(box->SendMessage(EM_GETLINECOUNT));
    const LRESULT first = box->SendMessage(EM_GETFIRSTVISIBLELINE);
    EXPECT_GT(first, lines / 2) << "the last notes are in view";
    box->SendMessage(EM_SETSEL, 0, 0);
    ASSERT_TRUE(center->SelectPage(0));
    ASSERT_TRUE(center->SelectPage(1));
    win32ui::PumpPendingMessages();
    DWORD start = 0, end = 0;
    box->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end) << "nothing selected";
    EXPECT_EQ(static_cast<int>(end), box->GetWindowTextLength()) << "the caret is at the end";
    EXPECT_EQ(box->SendMessage(EM_GETFIRSTVISIBLELINE), first) << "the first showing scrolled as far as a later one";
}

// With the mouse: a click on a tab shows its page, a click on an entry of the
// rights page's category list lists that category; the version notes' list
// neither follows the mouse nor takes a click.
TEST_F(UserCenter, TheMouseChoosesTabsAndCategoriesButNotVersionNotes) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    ASSERT_TRUE(center->SelectPage(0));
    win32ui::PumpPendingMessages();
    auto* rights = static_cast<CUserAuthDlg*>(center->GetPage(0));
    CWnd* pager = rights->GetDlgItem(6682);
    ASSERT_NE(pager, nullptr);
    auto* categories = static_cast<CListBox*>(pager->GetDlgItem(6641));
    ASSERT_NE(categories, nullptr);
    CRect entry;
    ASSERT_NE(categories->GetItemRect(1, &entry), LB_ERR);
    ASSERT_TRUE(sorvik::test::ClickAt(categories->GetSafeHwnd(), entry.CenterPoint(), false));
    EXPECT_EQ(rights->GetCategory(), 1) << "the news providers are listed";

    auto* tabs = static_cast<CXTTabCtrl*>(center->GetDlgItem(6639));
    ASSERT_NE(tabs, nullptr);
    CRect tab;
    ASSERT_TRUE(tabs->GetItemRect(1, &tab));
    ASSERT_TRUE(sorvik::test::ClickAt(tabs->GetSafeHwnd(), tab.CenterPoint(), false));
    EXPECT_EQ(center->GetCurrentPage(), 1);
    CWnd* notes = center->GetPage(1);
    ASSERT_TRUE(notes->IsWindowVisible());
    CWnd* notesPager = notes->GetDlgItem(6540);
    ASSERT_NE(notesPager, nullptr);
    auto* modules = static_cast<CXTMenuListBox*>(CWnd::FromHandlePermanent(notesPager->GetDlgItem(6659)->GetSafeHwnd()));
    ASSERT_NE(modules, nullptr);
    ASSERT_EQ(modules->GetCount(), 2);
    EXPECT_EQ(modules->GetItemData(0), reinterpret_cast<DWORD_PTR>(table->Find(1901))) << "each entry holds its record";
    EXPECT_EQ(modules->GetItemData(1), reinterpret_cast<DWORD_PTR>(table->Find(1900)));
    ASSERT_NE(modules->GetItemRect(0, &entry), LB_ERR);
    const CPoint at = entry.CenterPoint();
    modules->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(sorvik::test::ClickAt(modules->GetSafeHwnd(), at, false));
    EXPECT_EQ(modules->GetHotItem(), -1) << "no entry is lit under the mouse";
    EXPECT_EQ(modules->GetCurSel(), LB_ERR) << "no entry is chosen by a click";
    EXPECT_EQ(center->GetCurrentPage(), 1);
}

// Enter and Esc typed on a page's list, as the keyboard gives them, leave the
// page and the user centre open; typed on the centre's own button, Esc hides it.
TEST_F(UserCenter, EnterAndEscapeOnAPageKeepThePageAndTheCentreOpen) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CSizedListCtrl* lists[] = {&static_cast<CUserAuthDlg*>(center->GetPage(0))->GetList(),
                               &center->GetVersionPage()->GetList()};
    const int pages[] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(center->SelectPage(pages[i]));
        CSizedListCtrl* list = lists[i];
        ASSERT_NE(list->GetSafeHwnd(), nullptr) << pages[i];
        ::SetFocus(list->GetSafeHwnd());
        for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
            ASSERT_TRUE(sorvik::test::PressKey(vk)) << pages[i];
            EXPECT_TRUE(center->IsWindowVisible()) << "page " << pages[i] << " key " << vk;
            EXPECT_TRUE(center->GetPage(pages[i])->IsWindowVisible()) << "page " << pages[i] << " key " << vk;
        }
    }
    // Outside the pages the keys stay the centre's: Esc on its close button hides it.
    CWnd* close = center->GetDlgItem(IDOK);
    ASSERT_NE(close, nullptr);
    ::SetFocus(close->GetSafeHwnd());
    ASSERT_TRUE(sorvik::test::PressKey(VK_ESCAPE));
    EXPECT_FALSE(center->IsWindowVisible());
}

TEST_F(UserCenter, ColumnHeaderClicksSortUpThenDownAndUpAgainOnAnotherColumn) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CSizedListCtrl& list = center->GetVersionPage()->GetList();
    auto click = [&](int column) {
        NMHEADER n{};
        n.hdr.hwndFrom = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetSafeHwnd() : nullptr;
        n.hdr.code = HDN_ITEMCLICK;
        n.iItem = column;
        n.iButton = 0;
        LRESULT result = 0;
        list.OnNotify(0, reinterpret_cast<LPARAM>(&n), &result);
    };
    click(0);
    EXPECT_TRUE(list.IsAscending());
    EXPECT_STREQ(list.GetItemText(0, 0), "Sorvik 看盤");
    click(0);
    EXPECT_FALSE(list.IsAscending());
    EXPECT_STREQ(list.GetItemText(0, 0), "Sorvik 美股");
    click(1);
    EXPECT_TRUE(list.IsAscending());
    EXPECT_EQ(list.GetSortColumn(), 1);
}

// A header item click with `button` on `column`, as the list's header sends
// it; whether the list handled it.
BOOL HeaderItemClick(CSizedListCtrl& list, int column, int button) {
    NMHEADER n{};
    n.hdr.hwndFrom = list.GetHeaderCtrl() ? list.GetHeaderCtrl()->GetSafeHwnd() : nullptr;
    n.hdr.code = HDN_ITEMCLICK;
    n.iItem = column;
    n.iButton = button;
    LRESULT result = 0;
    return list.OnNotify(0, reinterpret_cast<LPARAM>(&n), &result);
}

// A right-button item click takes the direction the header shows; another
// button is not the list's; columns from no caption still get the list's
// look and sizing.
TEST_F(UserCenter, HeaderButtonsAndAListWithoutColumns) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CSizedListCtrl& list = center->GetVersionPage()->GetList();
    auto click = [&](int column, int button) { return HeaderItemClick(list, column, button); };
    EXPECT_TRUE(click(1, 0));
    EXPECT_TRUE(click(1, 0));
    ASSERT_FALSE(list.IsAscending());
    EXPECT_TRUE(click(0, 1)) << "the right button sorts too";
    EXPECT_EQ(list.GetSortColumn(), 0);
    EXPECT_FALSE(list.IsAscending()) << "in the direction the header showed";
    EXPECT_STREQ(list.GetItemText(0, 0), "Sorvik 美股") << "descending by the name";
    EXPECT_FALSE(click(1, 2)) << "a middle-button click is not handled";
    EXPECT_EQ(list.GetSortColumn(), 0);
    // A mouse click on a column's header reaches the list's sort.
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    CRect item;
    ASSERT_TRUE(header->GetItemRect(2, &item));
    const LPARAM at = MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y);
    header->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    header->SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(list.GetSortColumn(), 2);
    EXPECT_TRUE(list.IsAscending());

    CSizedListCtrl bare;
    ASSERT_TRUE(bare.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 200, 100), center->GetVersionPage(), 4711));
    bare.InitColumns(nullptr, 0, TRUE);
    ASSERT_NE(bare.GetHeaderCtrl(), nullptr);
    EXPECT_EQ(bare.GetHeaderCtrl()->GetItemCount(), 0);
    EXPECT_EQ(bare.GetExtendedStyle(), static_cast<DWORD>(0x505));
    bare.DestroyWindow();
}

// A right-button item click follows the sort mark the header itself shows,
// also when the mark was set on the header and not through the list.
TEST_F(UserCenter, RightButtonClickTakesTheHeadersOwnDirection) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CSizedListCtrl& list = center->GetVersionPage()->GetList();
    ASSERT_TRUE(list.SubclassHeader(FALSE));
    CXTFlatHeaderCtrl* header = list.GetFlatHeaderCtrl();
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(list.GetHeaderCtrl()->GetSafeHwnd(), header->GetSafeHwnd());
    auto click = [&](int column, int button) { return HeaderItemClick(list, column, button); };
    ASSERT_TRUE(click(1, 0));
    ASSERT_TRUE(list.IsAscending());
    struct Case {
        BOOL headerAscending;
        bool ascending;
        const char* first;
    } cases[] = {{FALSE, false, "Sorvik 美股"}, {TRUE, true, "Sorvik 看盤"}};
    for (const Case& c : cases) {
        header->SetSortImage(0, c.headerAscending);
        EXPECT_TRUE(click(0, 1));
        EXPECT_EQ(list.IsAscending(), c.ascending);
        EXPECT_EQ(list.GetSortColumn(), 0);
        EXPECT_STREQ(list.GetItemText(0, 0), c.first);
        BOOL shown = !c.headerAscending;
        EXPECT_EQ(header->GetSortedCol(&shown), 0);
        EXPECT_EQ(shown, c.headerAscending) << "the mark stays as the header showed it";
    }
}

// A downloaded installer runs at exit only with the digest published for its
// update: without one the user is told it cannot be checked and the program
// goes on; with bytes that differ it is refused; with the right bytes it is
// the pending installer (its digest given along) and the program exits.
TEST_F(UserCenter, DownloadedInstallerRunsAtExitOnlyWithItsPublishedDigest) {
    const fs::path file = fs::path(win32::HomeFolder()) / "setup820.exe";
    std::ofstream(file, std::ios::binary) << "installer";
    const CString path = file.string().c_str();
    CInstalledApp* record = table->FindByKey("SORVIK");
    ASSERT_NE(record, nullptr);
    record->SetDownloadTarget("8.20", "TW", path);
    record->m_header.nState = 2;
    auto exits = [&] {
        MSG msg;
        bool exit = false;
        while (::PeekMessage(&msg, mgrHwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            exit = exit || LOWORD(msg.wParam) == 1942;
        return exit;
    };
    answer = IDYES;
    EXPECT_EQ(mgr->RunDownloadedInstaller("", FALSE, nullptr), 0);
    EXPECT_EQ(mgr->RunDownloadedInstaller(path + ".gone", FALSE, nullptr), 0);

    asked.clear();
    EXPECT_EQ(mgr->RunDownloadedInstaller(path, FALSE, nullptr), 1) << "no digest: kept for the user";
    EXPECT_TRUE(app->GetPendingInstaller().IsEmpty());
    ASSERT_EQ(asked.size(), 1u) << "no question, one notice";
    EXPECT_NE(asked[0].text.find(file.string()), std::string::npos) << asked[0].text;
    EXPECT_NE(asked[0].text.find("不會自動執行"), std::string::npos) << asked[0].text;
    EXPECT_FALSE(exits()) << "the program goes on running";

    const CString digest = package::Sha256Hex("installer").c_str();
    mgr->RememberUpdateDigest(*record, "8.20", digest);
    answer = IDNO;
    asked.clear();
    EXPECT_EQ(mgr->RunDownloadedInstaller(path, TRUE, nullptr), 1) << "declined";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type & (MB_YESNO | MB_DEFBUTTON2), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_TRUE(app->GetPendingInstaller().IsEmpty());
    EXPECT_FALSE(exits());

    mgr->RememberUpdateDigest(*record, "8.20", package::Sha256Hex("another installer").c_str());
    asked.clear();
    EXPECT_EQ(mgr->RunDownloadedInstaller(path, FALSE, nullptr), 0) << "bytes that differ";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("檢查碼不符"), std::string::npos) << asked[0].text;
    EXPECT_TRUE(app->GetPendingInstaller().IsEmpty());
    EXPECT_FALSE(exits());

    mgr->RememberUpdateDigest(*record, "8.20", digest);
    answer = IDYES;
    asked.clear();
    EXPECT_EQ(mgr->RunDownloadedInstaller(path, TRUE, nullptr), 1);
    EXPECT_EQ(asked.size(), 1u) << "only the question";
    EXPECT_STREQ(app->GetPendingInstaller(), path);
    EXPECT_STREQ(GetQvcMgr()->GetInstallerDigest(path), digest);
    EXPECT_TRUE(exits()) << "the program exits for the install";
    app->SetPendingInstaller(nullptr);
    GetQvcMgr()->SetInstallerDigest("", "");
}

TEST_F(UserCenter, LoginFailureShowsItsReason) {
    CLoginFailDlg dlg(CStrUtil::LoadResourceString(37068), frame);
    ASSERT_TRUE(dlg.Create(kLoginFailTemplate, frame));
    CString text;
    dlg.GetDlgItemText(651, text);
    EXPECT_STREQ(text, CStrUtil::LoadResourceString(37068));
    dlg.ShowWindow(SW_SHOW);
    DialogPicture(&dlg, "loginfail.png");
    dlg.DestroyWindow();
}

CString NoAddress() { return CString(); }
CString SetupAddress() { return "http://127.0.0.1:9/dl/TarvelUSSetup.exe"; }

TEST_F(UserCenter, CompanionSetupNeedsAnAddressAndStopsWhileItsInstallerRuns) {
    CCompanionSetupDlg::SetAddressSource(&NoAddress);
    CCompanionSetupDlg* setup = mgr->GetCompanionSetupDlg();
    ASSERT_NE(setup, nullptr);
    asked.clear();
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37430)));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(setup->GetSafeHwnd(), nullptr) << "closed at once without an address";

    CCompanionSetupDlg::SetAddressSource(&SetupAddress);
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    EXPECT_STREQ(CDownloadFileHeader::GetField(setup->GetRecord().szPath, 512), SetupAddress());
    DialogPicture(setup, "companionsetup.png");
    CCompanionSetupDlg::WriteProgress("Setup");
    asked.clear();
    setup->SendMessage(WM_COMMAND, 6657, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37264)));
    EXPECT_FALSE(setup->GetDownloader().IsRunning());
    win32ui::PumpPendingMessages();
    EXPECT_EQ(setup->GetSafeHwnd(), nullptr);
    // Kind 1 (a time) changes nothing; the set-up state stays.
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    setup->SendMessage(WM_DOWNLOAD_PROGRESS, 2, 1000);
    setup->SendMessage(WM_DOWNLOAD_PROGRESS, 3, 250);
    CString percent;
    setup->GetDlgItem(6653)->GetWindowText(percent);
    EXPECT_STREQ(percent, "25.00%");
    setup->SendMessage(WM_DOWNLOAD_PROGRESS, 1, 12345);
    setup->GetDlgItem(6653)->GetWindowText(percent);
    EXPECT_STREQ(percent, "25.00%") << "a time leaves the percentage";
    EXPECT_EQ(setup->GetDlgItem(6656)->SendMessage(PBM_GETPOS), 250) << "and the bar";
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "Setup");
    CCompanionSetupDlg::SetAddressSource(nullptr);
}

CString s_companionAddress;
CString CompanionAddress() { return s_companionAddress; }

// The download button fetches the companion's installer into the Download
// folder, shows its progress and hands the file over; a failed download is
// reported and leaves the state as it was.
TEST_F(UserCenter, TheCompanionsInstallerIsDownloadedThenHandedOver) {
    HeldFileServer files("/dl/TarvelUS.tgz", 30000, false);
    auto& [bytes, held, fetches, server] = files;
    ASSERT_TRUE(server.Start());
    CCompanionSetupDlg::SetAddressSource(&CompanionAddress);
    CCompanionSetupDlg* setup = mgr->GetCompanionSetupDlg();
    auto clickStart = [&] {
        CWnd* start = setup->GetDlgItem(6657);
        ASSERT_NE(start, nullptr);
        CRect r;
        start->GetClientRect(&r);
        ASSERT_TRUE(sorvik::test::ClickAt(start->GetSafeHwnd(), r.CenterPoint(), false));
    };
    auto stopEnabled = [&] { return setup->GetDlgItem(6658)->IsWindowEnabled() != FALSE; };

    s_companionAddress = (server.BaseUrl() + "/dl/missing.tgz").c_str();
    CCompanionSetupDlg::WriteProgress("NoFile");
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    asked.clear();
    clickStart();
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "Download");
    for (int i = 0; i < 2500 && asked.empty(); ++i) {
        win32ui::PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37045)));
    EXPECT_FALSE(stopEnabled());
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "Download") << "a failed download leaves the state";
    // "Download" left by a download that ended does not keep it from starting again.
    asked.clear();
    clickStart();
    for (int i = 0; i < 2500 && asked.empty(); ++i) {
        win32ui::PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(asked.size(), 1u) << "a second try was made";
    EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37045)));
    setup->DestroyWindow();

    s_companionAddress = (server.BaseUrl() + "/dl/TarvelUS.tgz").c_str();
    CCompanionSetupDlg::WriteProgress("NoFile");
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "NoFile");
    EXPECT_NE(setup->GetSafeHwnd(), nullptr);
    asked.clear();
    held = true;
    clickStart();
    // While it runs: the stop button is on and the download button does nothing.
    EXPECT_TRUE(setup->GetDownloader().IsRunning());
    EXPECT_TRUE(stopEnabled());
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "Download");
    clickStart();
    held = false;
    for (int i = 0; i < 5000 && asked.empty(); ++i) {
        win32ui::PumpPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_NE(setup->GetSafeHwnd(), nullptr);
    CString percent;
    setup->GetDlgItemText(6653, percent);
    EXPECT_STREQ(percent, "100.00%");
    EXPECT_EQ(fetches.load(), 1) << "one download";
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "End");
    // These bytes are no package with a published digest: the user is told
    // and the dialog stays for another try.
    const CString file = GetDownloadFolder() + "___TarvelUS.tgz";
    ASSERT_EQ(asked.size(), 1u);
    CString refused;
    refused.Format(CStrUtil::LoadResourceString(37016), file.GetString());
    EXPECT_EQ(asked[0].text, std::string(refused.GetString()));
    EXPECT_FALSE(setup->GetDlgItem(6645)->IsWindowVisible());
    DialogPicture(setup, "companionsetup-refused.png");
    setup->DestroyWindow();
    ASSERT_TRUE(CQvcUtil::IsFile(file)) << file.GetString();
    std::string data, error;
    ASSERT_TRUE(win32::ReadWholeFile(win32::NativePath(file.GetString()), data, &error)) << error;
    EXPECT_EQ(data, bytes);
    CCompanionSetupDlg::SetAddressSource(nullptr);
}

// Starting clears old installers out of the Download folder; the stop button
// asks first, and only a yes stops the download, closes the dialog and marks
// that nothing was downloaded.
TEST_F(UserCenter, TheCompanionsDownloadStopsOnlyWhenTheUserSaysYes) {
    // Large enough that the download, at its rate, still runs when stopped.
    HeldFileServer files("/dl/TarvelUS.tgz", 4000000, true);
    auto& [bytes, held, fetches, server] = files;
    ASSERT_TRUE(server.Start());
    s_companionAddress = (server.BaseUrl() + "/dl/TarvelUS.tgz").c_str();
    CCompanionSetupDlg::SetAddressSource(&CompanionAddress);
    CCompanionSetupDlg* setup = mgr->GetCompanionSetupDlg();
    const fs::path folder(win32::NativePath(GetDownloadFolder().GetString()));
    fs::create_directories(folder);
    std::ofstream(folder / "old.exe") << "old";
    std::ofstream(folder / "keep.txt") << "keep";
    auto click = [&](UINT id) {
        CWnd* button = setup->GetDlgItem(id);
        ASSERT_NE(button, nullptr) << id;
        CRect r;
        button->GetClientRect(&r);
        ASSERT_TRUE(sorvik::test::ClickAt(button->GetSafeHwnd(), r.CenterPoint(), false));
    };

    CCompanionSetupDlg::WriteProgress("NoFile");
    ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
    EXPECT_FALSE(setup->GetDlgItem(6658)->IsWindowEnabled());
    click(6657);
    ASSERT_TRUE(setup->GetDownloader().IsRunning());
    EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "Download");
    EXPECT_FALSE(fs::exists(folder / "old.exe")) << "old installers are deleted";
    EXPECT_TRUE(fs::exists(folder / "keep.txt")) << "other files stay";
    ASSERT_TRUE(setup->GetDlgItem(6658)->IsWindowEnabled());

    struct Case { int reply; bool stopped; };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}}) {
        held = !c.stopped;   // the answer comes, so that stopping does not wait for it
        asked.clear();
        answer = c.reply;
        click(6658);
        ASSERT_EQ(asked.size(), 1u) << c.reply;
        EXPECT_EQ(asked[0].text, std::string(CStrUtil::LoadResourceString(37263)));
        EXPECT_EQ(asked[0].type & (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2),
                  static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_EQ(setup->GetDownloader().IsRunning(), !c.stopped) << c.reply;
        win32ui::PumpPendingMessages();
        EXPECT_EQ(setup->GetSafeHwnd() == nullptr, c.stopped) << c.reply;
        EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), c.stopped ? "NoFile" : "Download") << c.reply;
    }
    fs::remove(folder / "keep.txt");
    CCompanionSetupDlg::SetAddressSource(nullptr);
}

// The companion's package is installed only when it matches the digest
// published beside it; the set-up dialog is told when the run has ended.
TEST_F(UserCenter, TheCompanionsPackageIsCheckedThenUnpackedAndRecorded) {
    // The companion's stand-in writes down the action it was started with.
    const std::string good = package::Pack(
        {{"bin/sorvikus", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n", false, true},
         {"res/a.txt", "a", false}});
    sim::HttpServer server;
    server.Handle("/dl/TarvelUS.tgz.sha256", [&](const sim::HttpRequest&) {
        return sim::HttpResponse::Text(200, package::Sha256Hex(good) + "\n");
    });
    ASSERT_TRUE(server.Start());
    const CString digestAt = (server.BaseUrl() + "/dl/TarvelUS.tgz.sha256").c_str();
    const fs::path file = home->path() / "TarvelUS.tgz";
    const fs::path installed = fs::path(CFrameMgr::CompanionFolder().GetString());
    auto fullPath = [] {
        char buffer[512] = {};
        DWORD size = sizeof buffer - 1;
        SHGetValue(HKEY_CURRENT_USER, CStrUtil::LoadResourceString(51324), "FullPath", nullptr, buffer, &size);
        return std::string(buffer);
    };
    CCompanionSetupDlg::SetAddressSource(&SetupAddress);
    CCompanionSetupDlg* setup = mgr->GetCompanionSetupDlg();
    if (!mgr->GetCompanion())
        mgr->CreateCompanionBridge();   // as the frame manager's start makes it
    auto* bridge = dynamic_cast<CTarvelUSNamedPipeMgr*>(mgr->GetCompanion());
    ASSERT_NE(bridge, nullptr);
    bridge->SetEnabled(TRUE);   // as after a trading login
    // A package whose bytes differ from the published digest, then the right one.
    for (const std::string& packed : {good + " ", good}) {
        std::ofstream(file, std::ios::binary) << packed;
        CCompanionSetupDlg::WriteProgress("Download");
        ASSERT_TRUE(mgr->ShowModelessDialog(setup, kCompanionSetupTemplate));
        asked.clear();
        mgr->UpgradeTarvelUSInstall(file.string().c_str(), setup->GetSafeHwnd(), digestAt);
        for (int i = 0; i < 5000 && setup->GetSafeHwnd() && asked.empty(); ++i) {
            win32ui::PumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_STREQ(CCompanionSetupDlg::ReadProgress(), "End");
        if (packed != good) {
            EXPECT_NE(setup->GetSafeHwnd(), nullptr) << "a refused package leaves the dialog open";
            ASSERT_EQ(asked.size(), 1u) << "and says so";
            EXPECT_NE(asked[0].text.find("檢查碼不符"), std::string::npos) << asked[0].text;
            EXPECT_FALSE(fs::exists(installed)) << "nothing of a package that fails its check is written";
            EXPECT_EQ(fullPath(), "");
            setup->DestroyWindow();
        } else {
            EXPECT_EQ(setup->GetSafeHwnd(), nullptr) << "0x62B of an installed companion closes the set-up dialog";
            EXPECT_TRUE(asked.empty());
        }
    }
    // ... and opens the companion's first page: the companion, not running
    // yet, is started with that page as its action.
    const fs::path args = installed / "bin" / "sorvikus.args";
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return fs::exists(args); }, 20000));
    std::string action;
    std::getline(std::ifstream(args), action);
    EXPECT_NE(action.find("\"Action\":\"openpage?01\""), std::string::npos) << action;
    bridge->SetEnabled(FALSE);
    EXPECT_EQ(fullPath(), (installed / "bin" / "sorvikus").string());
    EXPECT_TRUE(CQvcUtil::IsFileExe((installed / "bin" / "sorvikus").string().c_str()));
    EXPECT_TRUE(fs::exists(installed / "res" / "a.txt"));
    CCompanionSetupDlg::SetAddressSource(nullptr);
}

} // namespace

namespace {

class UserCenterSimplified : public UserCenter {
protected:
    void SetUp() override {
        edition = sorvik::res::Edition::Simplified;
        UserCenter::SetUp();
    }
};

TEST_F(UserCenterSimplified, PagesCarryTheEditionsTexts) {
    ASSERT_TRUE(mgr->ShowModelessDialog(center, kUserCenterTemplate));
    CString caption;
    center->GetWindowText(caption);
    EXPECT_STREQ(caption, "用户信息");
    ASSERT_TRUE(center->SelectPage(2));
    CString button;
    center->GetVersionPage()->GetDlgItemText(6645, button);
    EXPECT_STREQ(button, "版本检查");
    DialogPicture(center, "usercenter-versions-cn.png");
    ASSERT_TRUE(center->SelectPage(1));
    CString notes;
    center->GetPage(1)->GetDlgItemText(6661, notes);
    EXPECT_NE(notes.Find("版本: 8.10 ( 20260105 )"), -1) << "the simplified edition's version label";
    DialogPicture(center, "usercenter-notes-cn.png");
}

} // namespace
