// Frame settings: no bar layout on a special screen, the one-time move of the
// older product's keys, and the fill-report accounts file kept in the user
// data folder.
#include "frame_fixture.h"

#include "app/mainframe/mainstatusbar.h"
#include "common/frame/monitorlist.h"
#include "common/base/appservices.h"
#include "common/base/sysparam.h"
#include "trade/fillbar/matchreportbardata.h"
#include "win32/files.h"
#include "win32/registry.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"

#include <filesystem>

namespace frametest {
namespace {

// One screen index and whether a bar layout may be saved, and so loaded again, after the attempt
// on it.
struct LayoutCase {
    const char* name;
    int screen;
    bool saved;
};

const LayoutCase kLayoutCases[] = {
    {"standard_screen_0", 0, true},
    {"standard_screen_2", 2, true},
    {"account_query_screen_3", 3, false},   // no tab until the service is configured
    {"trade_screen_4", 4, false},
    {"extra_screen_5", 5, false},
};

class BarLayout : public FrameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BarLayout, SavedOnlyOnAStandardScreen) {
    CRegConfig reg;
    ASSERT_TRUE(reg.Init(frame->GetRegistryPath()));
    // A mark left from an earlier save would make the cases that expect no saving fail.
    reg.Delete("Setting", "BarSaved");
    const int previous = frame->GetActiveScreen();
    frame->SetActiveScreen(GetParam().screen);
    EXPECT_EQ(frame->SaveBarLayout() != FALSE, GetParam().saved);
    // The screen is put back before the checks, so LoadBarLayout runs on the previous screen in
    // every case. Its result then depends on what was saved: after the attempt on screen 4
    // BarSaved is missing, reads as 0, and loading returns false.
    frame->SetActiveScreen(previous);
    EXPECT_EQ(reg.LoadInt("Setting", "BarSaved", 0), GetParam().saved ? 1 : 0);
    EXPECT_EQ(frame->LoadBarLayout() != FALSE, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, BarLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes one text value, creating the key and any missing parent keys. A failed ASSERT in here
// leaves only this helper; the calling test goes on with its next line.
void SetString(const CString& path, LPCSTR name, LPCSTR value) {
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    ::RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    ::RegCloseKey(key);
}

// Reads one text value and returns a distinct text for a missing key and for a missing value, so a
// test can tell the two apart. A value too long for the buffer also reads as "<no value>".
CString GetString(const CString& path, LPCSTR name) {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    char buffer[256] = {};
    DWORD size = sizeof buffer, type = 0;
    LSTATUS st = ::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    ::RegCloseKey(key);
    return st == ERROR_SUCCESS ? CString(buffer) : CString("<no value>");
}

TEST_F(FrameTest, OldProductKeysMoveOnceWithoutTheirSettings) {
    const CString frameKey0 = frame->GetRegistryPath();               // ...\<app id>\1 or 1-Simple
    // Cutting at the last backslash goes up one level; doing it twice gives the parent under which
    // the older product's keys are planted.
    const CString base = frameKey0.Left(frameKey0.ReverseFind('\\'));  // ...\<app id>
    // The target is always the key "1", even when the frame's own path ends in "1-Simple".
    const CString frameKey = base + "\\1";
    const CString company = base.Left(base.ReverseFind('\\'));      // Software\Velmora\FrameTest
    const CString old = company + "\\Tarvel2005\\1";
    // Two values that must move, one of them nested, and two below a key named Setting, at the top
    // and deeper down, to show that such keys are left out at any depth.
    SetString(old + "\\CustomBar0", "Data", "6001,6002");
    SetString(old + "\\Deep\\Leaf", "Name", "kept");
    SetString(old + "\\Setting", "ColorSet", "2");
    SetString(old + "\\Deep\\Setting", "X", "skipped");

    frame->MoveOldVersionKeys();

    EXPECT_STREQ(GetString(frameKey + "\\CustomBar0", "Data").GetString(), "6001,6002");
    EXPECT_STREQ(GetString(frameKey + "\\Deep\\Leaf", "Name").GetString(), "kept");
    EXPECT_STREQ(GetString(frameKey + "\\Deep\\Setting", "X").GetString(), "<no key>");
    EXPECT_STREQ(GetString(old + "\\CustomBar0", "Data").GetString(), "<no key>");
    // The old key itself must be gone, including the settings that were not moved. Nothing is then
    // left for a second move to find.
    EXPECT_STREQ(GetString(old, "").GetString(), "<no key>");
}

// Turns backslashes into slashes, because std::filesystem treats a backslash as an ordinary
// character on systems other than Windows and would not split the path there.
std::filesystem::path NativePath(const CString& path) {
    std::string p = path.GetString();
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

TEST_F(FrameTest, FillReportAccountsAreReadAndWrittenInTheUserDataFolder) {
    const std::filesystem::path file = NativePath(frame->GetFillReportAccountsPath());
    EXPECT_NE(file.string().find("MatchReport"), std::string::npos);
    EXPECT_EQ(file.filename(), "Accounts0.xml");
    // The folder has to exist before the file can be saved into it, and the file before
    // LoadSettings reads it.
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(win32::AtomicSave(file.string(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Info Accounts='98011234567'/>"));

    frame->LoadSettings();
    EXPECT_NE(frame->GetFillReportAccounts().Find("98011234567"), -1);
    ASSERT_NE(frame->GetMatchReportBarData(), nullptr);
    // The frame keeps the account as written, while the bar's data holds only its last seven
    // digits: 98011234567 becomes 1234567, without the leading 9801.
    const CStringArray& read = frame->GetMatchReportBarData()->GetStoredAccounts();
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_STREQ(read[0].GetString(), "1234567");

    // Without an account-query login the branch is unknown: the file is
    // written with an empty list (the registry keeps the last one).
    std::filesystem::remove(file);
    frame->SaveSettings();
    std::string text;
    ASSERT_TRUE(win32::ReadWholeFile(file.string(), text));
    EXPECT_NE(text.find("<Info Accounts=''/>"), std::string::npos);
}

TEST_F(FrameTest, TheSecondFrameWritesItsFillReportAccountsToItsOwnFile) {
    // The new frame gets index 1, which is also the number in its file name; the folder is the
    // same for both frames.
    ASSERT_TRUE(mgr->CreateMainFrames(1, 0));
    ASSERT_EQ(mgr->GetMainFrameCount(), 2);
    CMainFrame* second = mgr->GetMainFrame(1);
    const std::filesystem::path first = NativePath(frame->GetFillReportAccountsPath());
    const std::filesystem::path other = NativePath(second->GetFillReportAccountsPath());
    EXPECT_EQ(first.filename(), "Accounts0.xml");
    EXPECT_EQ(other.filename(), "Accounts1.xml");
    EXPECT_EQ(first.parent_path(), other.parent_path());
    // Both files are removed first, so that whether each exists at the end tells which frame wrote
    // its own.
    std::filesystem::remove(first);
    std::filesystem::remove(other);

    mgr->SetClosing(TRUE);
    ::SendMessage(second->m_hWnd, WM_CLOSE, 0, 0);
    // The close finishes here. The pointer to the second frame is not used after this.
    win32ui::PumpPendingMessages();
    mgr->SetClosing(FALSE);
    ASSERT_EQ(mgr->GetMainFrameCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(other)) << "written as the second frame closed";
    EXPECT_FALSE(std::filesystem::exists(first)) << "the first frame's file is its own";
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

TEST_F(FrameTest, TitleNamesProductConnectionAndScreen) {
    ASSERT_GE(frame->GetScreenFrameCount(), 2);
    const int screen = frame->GetActiveScreen();
    frame->OnUpdateFrameTitle(TRUE);
    CString title;
    frame->GetWindowText(title);
    const CString product = CStrUtil::LoadResourceString(59401);
    const CString appTitle = CStrUtil::LoadResourceString(57344);
    // Position 0 means that the title begins with this text; the blank at its end leaves room for
    // what follows the product name.
    EXPECT_EQ(title.Find(appTitle + " [" + product + " "), 0) << title.GetString();
    CString tail;
    // The screen index counts from 0 and the title from 1, so screen 0 appears as [1]. The leading
    // bracket closes the part before it.
    tail.Format("][%d]", screen + 1);
    EXPECT_NE(title.Find(tail), -1) << title.GetString();
    // With the trade library: its connection and the message service's state.
    if (DealMgr()) {
        const CString trade = " [" + CStrUtil::LoadResourceString(47393) + " : ";
        const CString messages = " [" + CStrUtil::LoadResourceString(37173) + " : ";
        EXPECT_NE(title.Find(trade), -1) << title.GetString();
        // The message service's part must come after the trade connection's. A missing part gives
        // -1 and fails as well.
        EXPECT_GT(title.Find(messages), title.Find(trade)) << title.GetString();
        const int state = frame->m_msgServiceState;
        // State 1 and state 0 have texts of their own; any other value uses the third.
        const UINT text = state == 1 ? 38993 : state == 0 ? 38991 : 38992;
        EXPECT_NE(title.Find(messages + CStrUtil::LoadResourceString(text) + "]"), -1) << title.GetString();
    }
    // Once the program has started, the connection part is the login's state.
    IAppServices* app = GetAppServices();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->IsAppStartStateReady());
    mgr->ShowConnectionState(QVSGetConnState(), "");
    frame->GetWindowText(title);
    const CString state = CFrameMgr::GetConnStateText(QVSGetConnState());
    ASSERT_FALSE(state.IsEmpty());
    EXPECT_NE(title.Find("[" + state), -1) << title.GetString();
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

struct KeyTableCase {
    const char* name;
    int keyboardType;
    BYTE modifier;
};

class KeyTables : public FrameTest, public ::testing::WithParamInterface<KeyTableCase> {};

TEST_P(KeyTables, KeyboardTypeChoosesTheTable) {
    // Set before LoadAccelerators, which chooses the table by this value. It is a global setting,
    // so it is put back to 0 at the end.
    g_pSysParam->SetKeyBoardType(GetParam().keyboardType);
    frame->LoadAccelerators();
    HACCEL table = frame->GetCommandBars()->GetShortcutManager()->GetDefaultAccelerator();
    ASSERT_NE(table, nullptr);
    ACCEL keys[8] = {};
    // The array has room for eight entries although four are expected, so a table with more would
    // be noticed and not cut to fit.
    EXPECT_EQ(::CopyAcceleratorTable(table, keys, 8), 4);
    EXPECT_EQ(keys[0].cmd, 9450);
    EXPECT_TRUE(keys[0].fVirt & GetParam().modifier);
    // Escape, without a modifier, in both tables.
    EXPECT_EQ(keys[3].cmd, CMainFrame::kCmdEscape);
    EXPECT_EQ(keys[3].key, VK_ESCAPE);
    EXPECT_FALSE(keys[3].fVirt & (FCONTROL | FALT));
    g_pSysParam->SetKeyBoardType(0);
}

INSTANTIATE_TEST_SUITE_P(MainFrame, KeyTables,
                         ::testing::Values(KeyTableCase{"default_table_15", 0, FCONTROL},
                                           KeyTableCase{"views_first_table_16", 1, FALT}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace frametest

namespace frametest {
namespace {

TEST_F(FrameTest, MaximumTrackingSizeFollowsTheFramesMonitorWhenThereAreSeveral) {
    // The starting size 777 by 555 is also given to the base class further down. With a single
    // monitor the frame must return the same as the base class does from the same start.
    MINMAXINFO one{};
    one.ptMaxTrackSize = {777, 555};
    win32ui::SetTestMonitors({{{0, 0, 1000, 800}, {0, 0, 1000, 760}}});
    CMonitorList::Instance().EnumMonitors();
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&one));

    win32ui::SetTestMonitors({{{0, 0, 1000, 800}, {0, 0, 1000, 760}}, {{1000, 0, 2600, 900}, {1000, 0, 2600, 860}}});
    // The monitor list holds what it last read, so it must be read again after each change of the
    // test monitors, including the final reset.
    CMonitorList::Instance().EnumMonitors();
    frame->ShowWindow(SW_RESTORE);
    // From x = 1100 to 1900 the window lies wholly on the second monitor, which spans 1000 to
    // 2600. It is restored first so that the move applies to a normal window.
    frame->MoveWindow(1100, 50, 800, 600);
    MINMAXINFO two{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&two));
    win32ui::SetTestMonitors({});
    CMonitorList::Instance().EnumMonitors();

    MINMAXINFO base{};
    base.ptMaxTrackSize = {777, 555};
    frame->CXTPMDIFrameWnd::DefWindowProc(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&base));
    EXPECT_EQ(one.ptMaxTrackSize.x, base.ptMaxTrackSize.x);
    EXPECT_EQ(one.ptMaxTrackSize.y, base.ptMaxTrackSize.y);
    // The size comes from the whole second monitor, not its work area: 2600 - 1000 = 1600 wide and
    // 900 high, where the work area has only 860. Each side is 12 larger.
    EXPECT_EQ(two.ptMaxTrackSize.x, 1600 + 12);
    EXPECT_EQ(two.ptMaxTrackSize.y, 900 + 12);
}

} // namespace
} // namespace frametest

namespace frametest {
namespace {

TEST_F(FrameTest, PreviewHidesTheShownBarsAndBringsThemBack) {
    CXTPCommandBars* bars = frame->GetCommandBars();
    CXTPToolBar* easy = frame->GetToolBar(CMainFrame::kEasyBar);
    CXTPToolBar* html = frame->GetToolBar(CMainFrame::kHtmlBar);
    ASSERT_TRUE(easy && html && bars->GetMenuBar());
    bars->GetMenuBar()->SetVisible(TRUE);
    easy->SetVisible(TRUE);
    // This bar is hidden before the preview starts and must still be hidden after it, so restoring
    // cannot simply show every bar.
    html->SetVisible(FALSE);
    // The argument reads the other way round from what one might expect: FALSE enters the preview
    // and hides the bars, TRUE leaves it and brings them back.
    frame->SetPreviewState(FALSE);
    EXPECT_FALSE(bars->GetMenuBar()->IsVisible());
    EXPECT_FALSE(easy->IsVisible());
    frame->SetPreviewState(TRUE);
    EXPECT_TRUE(bars->GetMenuBar()->IsVisible());
    EXPECT_TRUE(easy->IsVisible());
    EXPECT_FALSE(html->IsVisible());
}

} // namespace
} // namespace frametest
