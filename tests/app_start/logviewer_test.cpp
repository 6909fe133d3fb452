// The log-file viewer (lines, level and source filters, row limit, the next
// day's file, folder changes) and the network adapter list with its dialog.
#include "app/mainframe/adapterinfodlg.h"
#include "app/managers/logviewerdlg.h"
#include "common/base/adapterlist.h"
#include "common/base/folderwatcher.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlog.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/sysinfo.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CWinApp g_app("test_app_logviewer");

// Looks the wording up in the string resources by id, so a test compares with the table and not
// with a copy of the text. An edition must be selected first, which both fixtures do in SetUp.
std::string Text(UINT id) {
    std::string out;
    sorvik::res::FindString(id, out);
    return out;
}

// ---- lines ----

struct LineCase {
    const char* line;
    // When this is false, the three strings after it are not compared; the cases leave them empty.
    bool ok;
    const char* source;
    const char* level;
    const char* text;
};

class LogLineParse : public ::testing::TestWithParam<LineCase> {};

// The parser returns a BOOL, so the comparison with FALSE makes it a bool that can be matched with
// the expected one. A refused line ends the test there, since its fields carry no promise.
TEST_P(LogLineParse, SplitsThreeFieldsAndTheTrimmedRest) {
    const LineCase& c = GetParam();
    CLogViewerDlg::LogLine line;
    ASSERT_EQ(CLogViewerDlg::ParseLine(c.line, line) != FALSE, c.ok);
    if (!c.ok) return;
    EXPECT_STREQ(line.source.GetString(), c.source);
    EXPECT_STREQ(line.level.GetString(), c.level);
    EXPECT_STREQ(line.text.GetString(), c.text);
}

// Tabs and runs of spaces both separate fields, and the time is read past without being checked
// here. In the second case the outer blanks go, but the two spaces inside "a  b" stay. Three
// fields are enough and give an empty text; two fields, or blanks alone, are refused.
INSTANTIATE_TEST_SUITE_P(Lines, LogLineParse,
                         ::testing::Values(LineCase{"Qv\t09:00:01\tinfo\tCFrameMgr::Init\r\n", true, "Qv", "info", "CFrameMgr::Init"},
                                           LineCase{"  Qv  09:00:01 warn   a  b \t ", true, "Qv", "warn", "a  b"},
                                           LineCase{"Qv\t09:00:01\terror", true, "Qv", "error", ""},
                                           LineCase{"Qv\t09:00:01", false, "", "", ""},
                                           LineCase{"   \t\r\n", false, "", "", ""}));

// The numbers run from the most to the least severe and match the positions in the level box, so a
// higher selection shows more. An unknown name gives -1, which is below every position.
TEST(LogLevel, NamesInAnyCaseOthersHaveNone) {
    EXPECT_EQ(CLogViewerDlg::LevelIndex("Error"), 0);
    EXPECT_EQ(CLogViewerDlg::LevelIndex("WARN"), 1);
    EXPECT_EQ(CLogViewerDlg::LevelIndex("info"), 2);
    EXPECT_EQ(CLogViewerDlg::LevelIndex("Debug"), 3);
    EXPECT_EQ(CLogViewerDlg::LevelIndex("level512"), -1);
}

// ---- the viewer ----

class LogViewer : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // The clock is fixed before the viewer opens, because the day picks the file: 5 March 2024
        // gives QV20240305.log. One minute before midnight leaves the day change to the test that
        // moves the clock.
        win32::Clock::SetTestLocalTime(2024, 3, 5, 23, 59, 0);
        // Message boxes are answered with OK at once and their texts recorded, so no test blocks
        // on one and each can count what was told.
        boxes_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            messages_.push_back(box.text);
            return IDOK;
        });
        folder_ = QVLogDefaultFolder();
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        if (dlg_.GetSafeHwnd()) dlg_.DestroyWindow();
        win32::Clock::ClearTestTime();
    }
    // Append mode creates a missing file and otherwise adds to its end, as a running log would.
    // Binary mode keeps the line ends as written. The stream closes on return, so the lines are in
    // the file before the test pumps messages.
    void Append(const std::string& day, const std::vector<std::string>& lines) {
        std::ofstream out(folder_ + "/QV" + day + ".log", std::ios::app | std::ios::binary);
        for (const std::string& l : lines) out << l << "\n";
    }
    void Open() {
        ASSERT_TRUE(dlg_.ShowViewer(nullptr));
        win32ui::PumpPendingMessages();
    }
    // Reads the rows from top to bottom as displayed, so the result also checks their order.
    // Column 0 holds the source and column 3 the text.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> out;
        for (int i = 0; i < dlg_.GetList().GetItemCount(); ++i)
            out.push_back(dlg_.GetList().GetItemText(i, column).GetString());
        return out;
    }
    // Types a text into a field and presses Enter there.
    void EnterText(UINT id, const char* text) {
        dlg_.SetDlgItemText(id, text);
        dlg_.GetDlgItem(id)->SetFocus();
        // The key is handed straight to PreTranslateMessage, because a sent message goes to the
        // window procedure and passes that step by. The result must be true: the dialog has used
        // up the Enter key itself.
        MSG msg{dlg_.GetDlgItem(id)->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        ASSERT_TRUE(dlg_.PreTranslateMessage(&msg));
    }

    sorvik::test::TempHome home_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
    std::vector<std::string> messages_;
    std::string folder_;
    // Declared last and so destroyed first, while the message responder and the list it writes to
    // still exist.
    CLogViewerDlg dlg_;
};

TEST_F(LogViewer, NewestFirstWithCaptionAndInfoLevel) {
    // Two of the four lines show up: the debug line lies below the info level the viewer starts
    // with, and "short line" has only two fields, so it is not a log line.
    Append("20240305", {"Qv\t23:58:00\tinfo\tfirst", "Qv\t23:58:01\tdebug\thidden at info", "short line", "Qv\t23:58:02\twarn\tlast"});
    Open();
    EXPECT_EQ(Column(3), (std::vector<std::string>{"last", "first"}));
    CString caption;
    dlg_.GetWindowText(caption);
    // The title before the path is the Traditional edition's wording, so this depends on the
    // edition chosen in SetUp.
    EXPECT_EQ(std::string(caption.GetString()), "系統記錄檔 - " + folder_ + "/QV20240305.log");
    // Appended lines arrive through the folder watcher.
    Append("20240305", {"Qv\t23:58:03\terror\tnew"});
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg_.GetList().GetItemCount() == 3; }));
    EXPECT_EQ(Column(3).front(), "new");
}

TEST_F(LogViewer, WarnLevelHidesInfoInCapitalsShowsErrorAndUnknownLevels) {
    // "level512" has no level index, and the test expects its row at each of the four selections.
    // The info line appears from position 2 on, although its level is written in capitals.
    Append("20240305", {"Qv\t1\tINFO\tinfo line", "Qv\t2\tError\terror line", "Qv\t3\tlevel512\tother line"});
    Open();
    auto& box = reinterpret_cast<CComboBox&>(*dlg_.GetDlgItem(IDC_LOGVIEW_LEVEL));
    for (int level = 0; level < 4; ++level) {
        box.SetCurSel(level);
        // SetCurSel does not notify the parent window, so the selection change has to be sent by
        // hand for the filter to run.
        dlg_.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGVIEW_LEVEL, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
        const std::vector<std::string> rows = Column(3);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "other line"), 1) << level;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "error line"), 1) << level;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "info line"), level >= 2 ? 1 : 0) << level;
    }
}

TEST_F(LogViewer, RowLimitKeepsTheNewestAndRefusesZero) {
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back("Qv\t1\tinfo\tline" + std::to_string(i));
    Append("20240305", lines);
    Open();
    // Ten lines with a limit of 5 leave line9 down to line5: the oldest rows are dropped.
    EnterText(IDC_LOGVIEW_MAXROWS, "5");
    EXPECT_EQ(Column(3), (std::vector<std::string>{"line9", "line8", "line7", "line6", "line5"}));
    // Zero is refused with one message. The limit stays at 5, and the field is set back to show
    // it.
    EnterText(IDC_LOGVIEW_MAXROWS, "0");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], Text(37193));
    EXPECT_EQ(dlg_.GetMaxRows(), 5);
    CString shown;
    dlg_.GetDlgItemText(IDC_LOGVIEW_MAXROWS, shown);
    EXPECT_STREQ(shown.GetString(), "5");
}

TEST_F(LogViewer, SourceFilterInCapitalsMatchesAnyCase) {
    Append("20240305", {"abc\t1\tinfo\tone", "ABC\t2\tinfo\ttwo", "xyz\t3\tinfo\tthree", "aBc\t4\tinfo\tfour"});
    Open();
    EnterText(IDC_LOGVIEW_FILTER, "ABC");
    EXPECT_EQ(Column(3), (std::vector<std::string>{"four", "two", "one"}));
}

TEST_F(LogViewer, AtMidnightTheFirstChangeSwitchesToTheNewDay) {
    Append("20240305", {"Qv\t23:59:00\tinfo\tyesterday"});
    Open();
    // The clock moves before the new file is written, so that this write is the first folder
    // change seen on the new day.
    win32::Clock::SetTestLocalTime(2024, 3, 6, 0, 0, 5);
    Append("20240306", {"Qv\t00:00:05\tinfo\ttoday"});
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg_.GetLogFile().Find("QV20240306.log") >= 0; }));
    // The file name and the rows are awaited separately, so the test does not rely on both
    // changing at the same moment. Yesterday's row must be gone.
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return Column(3) == std::vector<std::string>{"today"}; }));
    CString caption;
    dlg_.GetWindowText(caption);
    EXPECT_GE(caption.Find("QV20240306.log"), 0);
}

TEST_F(LogViewer, MissingFileShowsAnEmptyTableUntilItAppears) {
    // A missing file is no failure to open. The folder itself exists already, made in SetUp, so
    // the file's arrival can be noticed.
    Open();
    EXPECT_EQ(dlg_.GetList().GetItemCount(), 0);
    Append("20240305", {"Qv\t1\tinfo\tarrived"});
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return dlg_.GetList().GetItemCount() == 1; }));
}

TEST_F(LogViewer, HeaderClicksSortAndReverse) {
    Append("20240305", {"b\t1\tinfo\tx", "c\t2\tinfo\ty", "a\t3\tinfo\tz"});
    Open();
    // The first click on a column sorts it ascending, and a second click on the same column
    // reverses it.
    dlg_.SortByColumn(0, FALSE);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
    dlg_.SortByColumn(0, FALSE);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "b", "a"}));
    // A right click keeps the direction the header shows.
    dlg_.SortByColumn(0, TRUE);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_FALSE(dlg_.IsSortAscending());
}

TEST_F(LogViewer, RemovedFolderIsToldOnAFolderNameChange) {
    Open();
    // A sibling of the log folder, so removing it leaves the log folder in place.
    const std::string other = folder_ + "/../Other";
    std::filesystem::create_directories(other);
    dlg_.ChangeFolder(other.c_str());
    std::filesystem::remove_all(other);
    // The notice is sent directly, so the test need not wait for the watcher to see the removal.
    dlg_.SendMessage(WM_FOLDER_CHANGED, CFolderWatcher::kFolderName, 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], Text(37192));
}

TEST_F(LogViewer, Picture) {
    // The sample has three levels, two sources, tabs inside a text and Chinese characters. Only
    // the drawing of the picture is checked; its path is printed for someone to look at.
    Append("20240305", {"Qv\t23:58:00.120\tinfo\tCFrameMgr::Init\t\tTimeCost: 412",
                        "Qv\t23:58:00.410\twarn\tMgrQvs InitPre: 連線逾時，改用備援伺服器",
                        "Qv\t23:58:01.002\terror\tCqvView::OnInitialUpdate():CreateObject() Fail!",
                        "TS\t23:58:02.551\tinfo\t** Login ** Qvs HandleConn: UserAction Mode"});
    Open();
    const std::string png = std::string(::testing::TempDir()) + "logviewer.png";
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg_.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
}

// ---- adapters ----

DWORD g_sourceResult = ERROR_SUCCESS;
std::vector<win32::AdapterAddress> g_adapters;
// A plain function cannot capture anything, so the adapters and the result code come from globals
// that the tests fill in beforehand.
DWORD Source(std::vector<win32::AdapterAddress>& out) {
    out = g_adapters;
    return g_sourceResult;
}

// The bytes in mac must fit the hardware array, as the copy does not check; the tests pass six. A
// null ip leaves the adapter without any IPv4 address.
win32::AdapterAddress Adapter(const char* name, std::vector<BYTE> mac, const char* ip) {
    win32::AdapterAddress a;
    a.name = name;
    std::memcpy(a.hardware, mac.data(), mac.size());
    a.hardwareLength = static_cast<UINT>(mac.size());
    if (ip) a.ipv4.push_back(ip);
    return a;
}

class AdapterList : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        win32::SetAdapterSource(&Source);
    }
    // The source and both globals outlive a single test, so they are reset here; otherwise a
    // failure code or adapter would carry over into the next one.
    void TearDown() override {
        win32::SetAdapterSource(nullptr);
        g_sourceResult = ERROR_SUCCESS;
        g_adapters.clear();
    }
    // The returned count is handed out apart from the list, because they can differ: a failure
    // counts 0 adapters but still puts one text in the list.
    std::vector<std::string> List(BOOL withIp, int* count = nullptr) {
        CStringArray list;
        const int n = GetAdapterAddressList(list, withIp);
        if (count) *count = n;
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(list[i].GetString());
        return out;
    }
};

TEST_F(AdapterList, DecimalGroupsZeroAddressesLeftOutIpOnRequest) {
    // Each byte becomes three decimal digits: 0x1B gives 027 and 0xBE gives 190. The tun0 adapter
    // is left out for its all-zero hardware address even though it has an IP, and wlan0 without
    // one is listed with 0.0.0.0.
    g_adapters = {Adapter("eth0", {0x00, 0x1B, 0x21, 0x04, 0xBE, 0xFF}, "192.168.1.20"),
                  Adapter("tun0", {0, 0, 0, 0, 0, 0}, "10.8.0.2"), Adapter("wlan0", {0x02, 0, 0, 0, 0, 0x01}, nullptr)};
    int count = 0;
    EXPECT_EQ(List(FALSE, &count), (std::vector<std::string>{"000-027-033-004-190-255", "002-000-000-000-000-001"}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(List(TRUE), (std::vector<std::string>{"000-027-033-004-190-255: 192.168.1.20", "002-000-000-000-000-001: 0.0.0.0"}));
}

TEST_F(AdapterList, FailuresGiveTheirTexts) {
    const std::pair<DWORD, std::string> cases[] = {
        {ERROR_NOT_SUPPORTED, Text(62676)}, {ERROR_NO_DATA, Text(62675)}, {ERROR_GEN_FAILURE, ""}};
    for (const auto& [result, text] : cases) {
        g_sourceResult = result;
        // Starts at -1 so that the 0 checked below must have come from the call.
        int count = -1;
        EXPECT_EQ(List(FALSE, &count), std::vector<std::string>{text}) << result;
        EXPECT_EQ(count, 0);
    }
    g_sourceResult = ERROR_SUCCESS;
    // The query succeeds here, but its only adapter is left out, and the list still gets one empty
    // entry.
    g_adapters = {Adapter("tun0", {0, 0, 0, 0, 0, 0}, nullptr)};
    EXPECT_EQ(List(FALSE), std::vector<std::string>{""});
}

TEST_F(AdapterList, DialogFillsAfterItsTimerAndPicture) {
    win32ui::EnsureTestApplication();
    g_adapters = {Adapter("eth0", {0x00, 0x1B, 0x21, 0x04, 0xBE, 0xFF}, "192.168.1.20"),
                  Adapter("wlan0", {0x02, 0, 0, 0, 0, 0x01}, nullptr)};
    CAdapterInfoDlg dlg;
    std::string text, png = std::string(::testing::TempDir()) + "adapterinfo.png";
    // DoModal blocks, so the checks run in this responder while the dialog is open. It pumps
    // messages until the timer has filled the list, copies the text, draws the picture and only
    // then presses OK, which ends DoModal.
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(win32ui::SetDialogResponder, [&](const win32ui::DialogEvent& e) {
        if (!win32ui::PumpMessagesUntil([&] { return ::GetWindowTextLength(::GetDlgItem(e.hDlg, IDC_ADAPTER_LIST)) > 0; })) return;
        char buf[256] = {};
        ::GetDlgItemText(e.hDlg, IDC_ADAPTER_LIST, buf, sizeof buf);
        text = buf;
        win32ui::RenderWindowToPng(e.hDlg, png.c_str());
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Each address ends with its own line break, the last one too, and no IP is shown.
    EXPECT_EQ(text, "000-027-033-004-190-255\r\n002-000-000-000-000-001\r\n");
    std::printf("picture: %s\n", png.c_str());
}

} // namespace
