// The communication logs (files per kind and day, the log windows, the frame
// manager as their writer) and the communication status dialog (status texts,
// connection states, server-group choice, pictures).
#include "app/framemgr/framemgr.h"
#include "app/managers/commlog.h"
#include "app/framemgr/commstatusdlg.h"
#include "app/managers/mgrvd.h"
#include "app/mainframe/servergroupsvc.h"
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/files.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// AfxGetApp() needs an application object in the process; the tests below set its m_pMainWnd to
// hand their frame manager to the code under test.
CWinApp g_app("test_app_commlog");

std::string Text(UINT id) {
    std::string out;
    sorvik::res::FindString(id, out);
    return out;
}

// Runs each test in a home of its own with the clock stopped at 2024-03-05 09:30:00, so the log
// file names end in 20240305 and every entry has a known time. Message boxes are recorded in
// messages_ and answered with answer_ instead of waiting for a user.
class CommLog : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        win32::Clock::SetTestLocalTime(2024, 3, 5, 9, 30, 0);
        boxes_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            messages_.push_back(box.text);
            return answer_;
        });
        ASSERT_TRUE(EnsureCommLogFolder());
    }
    // The test time is global to the process and would otherwise stay in force for the tests that
    // follow.
    void TearDown() override { win32::Clock::ClearTestTime(); }

    static std::string File(const char* name) {
        return win32::NativePath((GetCommLogFolder() + name).GetString());
    }
    // Saves one entry the plain way: with FALSE ExchangeCommLog writes the entries it is given,
    // with TRUE it reads them. The entry stays the caller's when writing, so it is deleted here.
    // Its value of 7 is deliberately not 0, so that a 0 read back shows that the value was not
    // stored. A failed assertion leaves only this function, not the test that called it.
    static void Append(uint32_t kind, const char* text) {
        std::vector<CommLogEntry*> entries{new CommLogEntry{kind, COleDateTime::GetCurrentTime(), text, 7}};
        ASSERT_TRUE(ExchangeCommLog(FALSE, kind, entries));
        delete entries[0];
    }
    // Collects the captions of one column by row, so the order is the one the window shows. In the
    // log windows column 1 is the kind and column 2 the description.
    static std::vector<std::string> Column(CXTPReportControl& report, int column) {
        std::vector<std::string> out;
        CXTPReportRows* rows = report.GetRows();
        for (int i = 0; i < rows->GetCount(); ++i)
            out.push_back(rows->GetAt(i)->GetRecord()->GetItem(column)->GetCaption(nullptr).GetString());
        return out;
    }

    // Into SORVIK_COMM_PICTURES when it names a folder, else the test's home.
    std::string PicturePath(const char* name) const {
        const char* wanted = std::getenv("SORVIK_COMM_PICTURES");
        return (std::filesystem::path(wanted ? wanted : home_.str()) / (std::string(name) + ".png")).string();
    }

    sorvik::test::TempHome home_;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes_;
    std::vector<std::string> messages_;
    int answer_ = IDOK;
};

TEST_F(CommLog, EntriesGoToTheFileOfTheirKindAndDayInOrder) {
    Append(COMMLOG_REALTIME, "連線");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("CommRT20240305.xml").c_str()));
    // Counted after the first entry so that the second one is known to extend an existing
    // document, not to create it.
    ASSERT_EQ(std::distance(doc.child("CommLog").children("Log").begin(), doc.child("CommLog").children("Log").end()), 1);
    Append(COMMLOG_REALTIME, "斷線");
    Append(COMMLOG_ACTREPORT, "訊息主機已連線");
    EXPECT_TRUE(std::filesystem::exists(File("CommActRpt20240305.xml")));

    std::vector<CommLogEntry*> read;
    // A read allocates the entries, and the caller must delete them, as the loop at the end does.
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_STREQ(read[0]->description, "連線");
    EXPECT_STREQ(read[1]->description, "斷線");
    EXPECT_EQ(read[0]->kind, COMMLOG_REALTIME);
    EXPECT_EQ(read[0]->value, 0);   // the value is never written
    EXPECT_EQ(read[0]->time.Format("%Y/%m/%d %H:%M:%S"), "2024/03/05 09:30:00");
    // Only the three values are attributes of each element.
    ASSERT_TRUE(doc.load_file(File("CommRT20240305.xml").c_str()));
    pugi::xml_node first = doc.child("CommLog").child("Log");
    EXPECT_STREQ(first.attribute("CommLogType").value(), "0");
    EXPECT_EQ(std::distance(first.attributes().begin(), first.attributes().end()), 3);
    for (CommLogEntry* e : read) delete e;
}

TEST_F(CommLog, UnreadableFileReadsEmptyAndAppendingStartsANewOne) {
    { std::ofstream(File("CommRT20240305.xml")) << "<broken"; }
    // Starts with an entry in it, so the check for an empty vector shows that a failed read clears
    // what was there.
    std::vector<CommLogEntry*> read{new CommLogEntry};
    EXPECT_FALSE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    EXPECT_TRUE(read.empty());
    Append(COMMLOG_REALTIME, "連線");
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    // The new entry alone: nothing of the broken text is kept, and the file can be read again.
    ASSERT_EQ(read.size(), 1u);
    delete read[0];
}

TEST_F(CommLog, WindowShowsTodaysEntriesOfItsKindAndAnUnmarkedOneAsActivity) {
    Append(COMMLOG_ACTREPORT, "first");
    Append(COMMLOG_REALTIME, "other kind");
    Append(COMMLOG_ACTREPORT, "second");
    { std::ofstream(File("CommActRpt20240304.xml")) << "<CommLog><Log CommLogType=\"1\" Desc=\"yesterday\"/></CommLog>"; }
    // An element without its kind, added by hand to today's file.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("CommActRpt20240305.xml").c_str()));
    pugi::xml_node bare = doc.child("CommLog").append_child("Log");
    // The kind is left out on purpose. The window must still list the entry and name it as
    // activity, which is why the three rows below all carry string 37173.
    bare.append_attribute("Time") = "2024-03-05 09:30:01";
    bare.append_attribute("Desc") = "no kind";
    ASSERT_TRUE(doc.save_file(File("CommActRpt20240305.xml").c_str()));

    CCommLogDlg dlg(COMMLOG_ACTREPORT);
    ASSERT_TRUE(dlg.ShowLog(nullptr));
    win32ui::PumpPendingMessages();
    // The other kind and yesterday's entry are missing because both are in other files; the window
    // reads only the file of its kind and day.
    EXPECT_EQ(Column(dlg.GetReport(), 2), (std::vector<std::string>{"first", "second", "no kind"}));
    EXPECT_EQ(Column(dlg.GetReport(), 1), std::vector<std::string>(3, Text(37173)));
    CString caption;
    dlg.GetWindowText(caption);
    // The caption must begin with the name of the kind; text may follow it.
    EXPECT_EQ(caption.Find(Text(37173).c_str()), 0);
    const std::string png = PicturePath("commlog");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    dlg.DestroyWindow();
}

TEST_F(CommLog, FrameManagerWritesAndShowsInTheWindowOfTheKind) {
    // No window is created for the manager: its log windows and AddCommLog work without one, so it
    // can live on the stack here, unlike a created frame that deletes itself.
    CFrameMgr mgr;
    ASSERT_TRUE(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->ShowLog(nullptr));
    EXPECT_EQ(mgr.AddCommLog(COMMLOG_ACTREPORT, "shown", 1), 1);
    // The real-time window has none: the entry is only written.
    EXPECT_EQ(mgr.AddCommLog(COMMLOG_REALTIME, "written", 0), 1);
    // GetCommLogDlg has to return the same window each time, as the entry was added to the one
    // opened above.
    EXPECT_EQ(Column(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->GetReport(), 2), std::vector<std::string>{"shown"});
    std::vector<CommLogEntry*> read;
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_STREQ(read[0]->description, "written");
    delete read[0];
}

// The writer thread's saves: the same document as the plain save after each
// entry, each file once per turn, every entry in its file before a read.
namespace saves {
// Guards all the variables below, because Hook runs on whichever thread is saving while the tests
// set and read them from their own.
std::mutex g_mutex;
std::condition_variable g_changed;
bool g_hold = false;      // the next save waits in its "write" step until released
bool g_held = false;      // a save is waiting
int g_renames = 0;
bool g_failRename = false;

// Called at the steps of an atomic save; returning false makes the step fail. The hold works once:
// the first save to reach "write" clears g_hold, raises g_held to tell the test it has arrived,
// and sleeps until Release lowers it. The wait gives up the mutex meanwhile, so the test can go on
// using the shared state. Refused renames are not counted, so g_renames is the number of saves
// that got through.
bool Hook(const char* step) {
    std::unique_lock<std::mutex> lock(g_mutex);
    if (std::string(step) == "write" && g_hold) {
        g_hold = false;
        g_held = true;
        g_changed.notify_all();
        g_changed.wait(lock, [] { return !g_held; });
    }
    if (std::string(step) == "rename") {
        if (g_failRename) return false;
        ++g_renames;
    }
    return true;
}

// Lets the waiting save continue. Call it only after g_held was seen, since a save that has not
// yet reached its hold would raise the flag again and wait.
void Release() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_held = false;
    g_changed.notify_all();
}

struct Counting {
    // Clears what an earlier test left, before the hook is installed, so that no save can meet a
    // stale hold or failure flag.
    Counting() {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_hold = g_held = g_failRename = false;
        g_renames = 0;
        win32::SetAtomicSaveHook(&Hook);
    }
    ~Counting() { win32::SetAtomicSaveHook(nullptr); }
    int Renames() {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_renames;
    }
};
} // namespace saves

// Reads in binary mode, so that files are compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CommLog, SaveOfSeveralEntriesIsTheDocumentOfOneSaveAfterEach) {
    // The third text consists of characters that XML has to escape, so the comparison covers
    // escaping too.
    const std::vector<const char*> texts = {"連線", "斷線", "<&\">", "訊息主機已連線"};
    for (const char* text : texts) Append(COMMLOG_REALTIME, text);
    const std::string plain = Bytes(File("CommRT20240305.xml"));
    ASSERT_FALSE(plain.empty());
    // Both ways must start from no file; otherwise the second would add to the first one's
    // entries.
    std::filesystem::remove(File("CommRT20240305.xml"));

    // Installed only now, so the four renames of the plain saves are not counted and a single one
    // is expected for the whole batch. The stopped clock gives both files the same times.
    saves::Counting counting;
    std::vector<CommLogEntry*> entries;
    for (const char* text : texts) entries.push_back(new CommLogEntry{COMMLOG_REALTIME, COleDateTime::GetCurrentTime(), text, 7});
    ASSERT_TRUE(ExchangeCommLog(FALSE, COMMLOG_REALTIME, entries));
    EXPECT_EQ(counting.Renames(), 1);
    EXPECT_EQ(Bytes(File("CommRT20240305.xml")), plain);
    for (CommLogEntry* e : entries) delete e;
}

TEST_F(CommLog, WriterSavesInOrderEachFileOncePerTurnAsThePlainSave) {
    // The plain saves, one after each entry, into both files.
    const std::vector<std::pair<uint32_t, const char*>> added = {
        {COMMLOG_REALTIME, "one"}, {COMMLOG_REALTIME, "two"}, {COMMLOG_ACTREPORT, "three"},
        {COMMLOG_REALTIME, "four"}, {COMMLOG_ACTREPORT, "five"}};
    for (const auto& [kind, text] : added) Append(kind, text);
    const std::string plainRT = Bytes(File("CommRT20240305.xml")), plainAct = Bytes(File("CommActRpt20240305.xml"));
    std::filesystem::remove(File("CommRT20240305.xml"));
    std::filesystem::remove(File("CommActRpt20240305.xml"));

    saves::Counting counting;
    {
        std::lock_guard<std::mutex> lock(saves::g_mutex);
        // Must be set before the first entry is queued, or the writer could pass the hook before
        // the hold is in place.
        saves::g_hold = true;
    }
    // The first entry's save waits; the others pile up meanwhile.
    AppendCommLogLater(CommLogEntry{added[0].first, COleDateTime::GetCurrentTime(), added[0].second, 7});
    {
        std::unique_lock<std::mutex> lock(saves::g_mutex);
        // Waits until the writer is inside the first save. Without this the later entries could be
        // taken in the same turn as the first, and there would be two saves instead of three.
        saves::g_changed.wait(lock, [] { return saves::g_held; });
    }
    for (size_t i = 1; i < added.size(); ++i)
        AppendCommLogLater(CommLogEntry{added[i].first, COleDateTime::GetCurrentTime(), added[i].second, 7});
    saves::Release();
    // A read waits for what is pending.
    std::vector<CommLogEntry*> read;
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_STREQ(read[2]->description, "four");
    for (CommLogEntry* e : read) delete e;
    // One save for the first entry, then one for each file.
    EXPECT_EQ(counting.Renames(), 3);
    EXPECT_EQ(Bytes(File("CommRT20240305.xml")), plainRT);
    EXPECT_EQ(Bytes(File("CommActRpt20240305.xml")), plainAct);
}

TEST_F(CommLog, FailedSaveOfTheWriterLeavesTheFileAndTheWindowGetsTheEntry) {
    Append(COMMLOG_ACTREPORT, "before");
    const std::string before = Bytes(File("CommActRpt20240305.xml"));
    saves::Counting counting;
    {
        std::lock_guard<std::mutex> lock(saves::g_mutex);
        // Set after "before" was saved, so the file has a good state that the failed save must
        // leave untouched.
        saves::g_failRename = true;
    }
    CFrameMgr mgr;
    ASSERT_TRUE(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->ShowLog(nullptr));
    // The result is 1 although the save fails, because the entry is only queued here and the
    // writer saves it later.
    EXPECT_EQ(mgr.AddCommLog(COMMLOG_ACTREPORT, "not saved", 1), 1);
    // Waits for the writer; comparing the file earlier would prove nothing, as the save might not
    // have been tried yet.
    FlushCommLogs();
    EXPECT_EQ(Bytes(File("CommActRpt20240305.xml")), before);
    // "before" came from the file when the window opened, while "not saved" can only have come
    // from AddCommLog itself.
    EXPECT_EQ(Column(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->GetReport(), 2),
              (std::vector<std::string>{"before", "not saved"}));
}

// ---- the status dialog ----

struct StatusCase {
    int code;
    const char* expected;   // null: string `id`
    UINT id;
};

class QuoteStatus : public ::testing::TestWithParam<StatusCase> {
protected:
    void SetUp() override { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
};

// The second argument is the text the caller already has. Of the codes listed only 0 gives it
// back; the others yield a string resource, a fixed text or nothing.
TEST_P(QuoteStatus, TextOfTheCode) {
    const StatusCase& c = GetParam();
    const std::string want = c.expected ? c.expected : Text(c.id);
    EXPECT_EQ(QuoteStatusText(c.code, "state"), want.c_str());
}

INSTANTIATE_TEST_SUITE_P(Codes, QuoteStatus,
                         ::testing::Values(StatusCase{0, "state", 0}, StatusCase{100, nullptr, 63727},
                                           StatusCase{104, nullptr, 63729}, StatusCase{109, nullptr, 63736},
                                           StatusCase{299, "", 0}, StatusCase{201, "", 0},
                                           StatusCase{150, "Auto", 0}));

TEST(ServerGroupText, IdWithNameOrTheIdAlone) {
    EXPECT_EQ(ServerGroupText("g1", "台北"), "g1[台北]");
    EXPECT_EQ(ServerGroupText("g1", ""), "g1");
    EXPECT_EQ(ServerGroupText("", ""), "");
}

TEST(ChangeServerGroup, FirstGroupWhoseNameHoldsTheChoiceWins) {
    const std::vector<std::pair<CString, CString>> groups{{"g1", "AB"}, {"g2", "B"}};
    // The choice is looked for anywhere in the name and the first hit wins: "B" is found in "AB",
    // so g1 is chosen although g2 has exactly that name. No hit gives an empty id.
    EXPECT_EQ(CChangeServerGroupDlg::FindGroupId(groups, "B"), "g1");
    EXPECT_EQ(CChangeServerGroupDlg::FindGroupId(groups, "C"), "");
}

// Makes OnSystemStatus public, so that the test can report a status without a connection.
class RetryingVD : public MgrVD {
public:
    using MgrVD::OnSystemStatus;
};

TEST_F(CommLog, RealTimeRetryIsWrittenToTheRealTimeLog) {
    CFrameMgr mgr;
    CWnd* const before = AfxGetApp()->m_pMainWnd;
    // Makes this manager the application's main window, so that the entry reaches its log. The
    // manager is a local, so the old pointer must be back before the test returns.
    AfxGetApp()->m_pMainWnd = &mgr;
    RetryingVD vd;
    // The same code twice: each call counts as a retry of its own and writes an entry of its own.
    vd.OnSystemStatus(105);
    vd.OnSystemStatus(105);
    AfxGetApp()->m_pMainWnd = before;
    EXPECT_EQ(vd.GetRetryCount(), 2);
    std::vector<CommLogEntry*> read;
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    ASSERT_EQ(read.size(), 2u);
    for (CommLogEntry* e : read) {
        EXPECT_EQ(std::string(e->description), Text(38987));
        delete e;
    }
    // The entries were deleted in the loop above, so their pointers must be gone before the vector
    // is used again.
    read.clear();
    ExchangeCommLog(TRUE, COMMLOG_ACTREPORT, read);   // the activity log has no file
    EXPECT_TRUE(read.empty());
    for (CommLogEntry* e : read) delete e;
}

TEST_F(CommLog, ConnectionStatesTakenAndIgnored) {
    CCommStatusDlg dlg;
    // State 1 is ignored, so its text must not appear. The dialog has no window yet: the states
    // are kept in the object.
    dlg.SetConnectionState(1, "logging in");
    EXPECT_TRUE(dlg.GetStateText().IsEmpty());
    dlg.SetConnectionState(3, "連線");
    EXPECT_EQ(dlg.GetStateText(), "連線");   // no pull mode without a quote service
    EXPECT_EQ(dlg.GetSinceText(), "2024/03/05 09:30:00");
    // Moves the clock on by a minute, so that a time wrongly taken with state 4 would show as
    // 09:31:00.
    win32::Clock::SetTestLocalTime(2024, 3, 5, 9, 31, 0);
    dlg.SetConnectionState(4, "報價主機連線中");
    EXPECT_EQ(dlg.GetStateText(), "報價主機連線中");
    EXPECT_EQ(dlg.GetSinceText(), "2024/03/05 09:30:00");   // only state 3 sets it
}

TEST_F(CommLog, EmptyDiagnosticsTargetIsToldAndNothingRuns) {
    CCommStatusDlg dlg;
    ASSERT_TRUE(dlg.ShowStatus(nullptr));
    win32ui::PumpPendingMessages();
    // Without a quote service the quote servers have no host.
    dlg.GetTargetBox().SetCurSel(0);
    dlg.OnDiagnostics();
    EXPECT_FALSE(dlg.IsDiagnosticsRunning());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], Text(37179));
    dlg.DestroyWindow();
}

TEST_F(CommLog, TheWaitWindowShowsOnlyForAMoveThatWasAskedFor) {
    CFrameMgr mgr;
    CWnd* const before = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = &mgr;
    CCommStatusDlg dlg;
    ASSERT_TRUE(dlg.ShowStatus(nullptr));
    // the group dialog closed with OK but without a move (no group to choose)
    dlg.ShowWaitWindow("");
    EXPECT_EQ(dlg.GetWaitWindow(), nullptr);
    dlg.ShowWaitWindow("g2");
    ASSERT_NE(dlg.GetWaitWindow(), nullptr);
    CString text;
    dlg.GetWaitWindow()->GetDlgItemText(IDC_SERVERGROUP_CURRENT, text);
    EXPECT_NE(text.Find("g2"), -1) << text.GetString();
    // The dialog is destroyed while the manager is still the main window, and the old pointer is
    // put back before the manager itself goes.
    dlg.DestroyWindow();
    AfxGetApp()->m_pMainWnd = before;
}

TEST_F(CommLog, StatusDialogPicture) {
    CCommStatusDlg dlg;
    // Set before the window exists, so the check of the control below shows that ShowStatus fills
    // in a state received earlier.
    dlg.SetConnectionState(3, "連線");
    ASSERT_TRUE(dlg.ShowStatus(nullptr));
    win32ui::PumpPendingMessages();
    CString ip;
    dlg.GetDlgItemText(IDC_COMMSTAT_LOCALIP, ip);
    // The address depends on the machine, so only its presence can be checked.
    EXPECT_FALSE(ip.IsEmpty());
    CString state;
    dlg.GetDlgItemText(IDC_COMMSTAT_STATE, state);
    EXPECT_EQ(state, "連線");
    const std::string png = PicturePath("commstatus");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    dlg.DestroyWindow();
}

// Last of the file: the writer ends here, as at the program's end.
TEST_F(CommLog, EndOfTheWriterSavesWhatIsPendingAndLaterEntriesAreSavedByTheCaller) {
    saves::Counting counting;
    {
        std::lock_guard<std::mutex> lock(saves::g_mutex);
        saves::g_hold = true;
    }
    AppendCommLogLater(CommLogEntry{COMMLOG_REALTIME, COleDateTime::GetCurrentTime(), "held", 0});
    {
        std::unique_lock<std::mutex> lock(saves::g_mutex);
        // The writer is now held in the save of "held", so the next entry is certain to be still
        // pending when the end is asked for.
        saves::g_changed.wait(lock, [] { return saves::g_held; });
    }
    AppendCommLogLater(CommLogEntry{COMMLOG_REALTIME, COleDateTime::GetCurrentTime(), "pending", 0});
    // The held save has to be let go first, since the end of the writer waits for the saves that
    // are still to be done.
    saves::Release();
    EndCommLogWrites();
    pugi::xml_document doc;
    // Reads the file directly, because ExchangeCommLog waits for pending saves and would hide an
    // entry that the end had left out.
    ASSERT_TRUE(doc.load_file(File("CommRT20240305.xml").c_str()));
    std::vector<std::string> texts;
    for (pugi::xml_node log : doc.child("CommLog").children("Log")) texts.push_back(log.attribute("Desc").value());
    EXPECT_EQ(texts, (std::vector<std::string>{"held", "pending"}));
    // After the end the entry is in its file when the call returns.
    AppendCommLogLater(CommLogEntry{COMMLOG_REALTIME, COleDateTime::GetCurrentTime(), "after", 0});
    // Loaded with no flush in between, as the call itself must have saved the entry; the three
    // elements are "held", "pending" and "after".
    ASSERT_TRUE(doc.load_file(File("CommRT20240305.xml").c_str()));
    EXPECT_EQ(std::distance(doc.child("CommLog").children("Log").begin(), doc.child("CommLog").children("Log").end()), 3);
}

} // namespace
