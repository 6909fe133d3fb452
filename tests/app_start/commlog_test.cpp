// The communication logs (files per kind and day, the log windows, the frame
// manager as their writer) and the communication status dialog (status texts,
// connection states, server-group choice, pictures).
#include "app/framemgr/framemgr.h"
#include "app/startup/commlog.h"
#include "app/startup/commstatusdlg.h"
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CWinApp g_app("test_app_commlog");

std::string Text(UINT id) {
    std::string out;
    sorvik::res::FindString(id, out);
    return out;
}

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
    void TearDown() override { win32::Clock::ClearTestTime(); }

    static std::string File(const char* name) {
        return win32::NativePath((GetCommLogFolder() + name).GetString());
    }
    static void Append(uint32_t kind, const char* text) {
        std::vector<CommLogEntry*> entries{new CommLogEntry{kind, COleDateTime::GetCurrentTime(), text, 7}};
        ASSERT_TRUE(ExchangeCommLog(FALSE, kind, entries));
        delete entries[0];
    }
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
    ASSERT_EQ(std::distance(doc.child("CommLog").children("Log").begin(), doc.child("CommLog").children("Log").end()), 1);
    Append(COMMLOG_REALTIME, "斷線");
    Append(COMMLOG_ACTREPORT, "訊息主機已連線");
    EXPECT_TRUE(std::filesystem::exists(File("CommActRpt20240305.xml")));

    std::vector<CommLogEntry*> read;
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
    std::vector<CommLogEntry*> read{new CommLogEntry};
    EXPECT_FALSE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    EXPECT_TRUE(read.empty());
    Append(COMMLOG_REALTIME, "連線");
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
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
    bare.append_attribute("Time") = "2024-03-05 09:30:01";
    bare.append_attribute("Desc") = "no kind";
    ASSERT_TRUE(doc.save_file(File("CommActRpt20240305.xml").c_str()));

    CCommLogDlg dlg(COMMLOG_ACTREPORT);
    ASSERT_TRUE(dlg.ShowLog(nullptr));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Column(dlg.GetReport(), 2), (std::vector<std::string>{"first", "second", "no kind"}));
    EXPECT_EQ(Column(dlg.GetReport(), 1), std::vector<std::string>(3, Text(37173)));
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption.Find(Text(37173).c_str()), 0);
    const std::string png = PicturePath("commlog");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    dlg.DestroyWindow();
}

TEST_F(CommLog, FrameManagerWritesAndShowsInTheWindowOfTheKind) {
    CFrameMgr mgr;
    ASSERT_TRUE(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->ShowLog(nullptr));
    EXPECT_EQ(mgr.AddCommLog(COMMLOG_ACTREPORT, "shown", 1), 1);
    // The real-time window has none: the entry is only written.
    EXPECT_EQ(mgr.AddCommLog(COMMLOG_REALTIME, "written", 0), 1);
    EXPECT_EQ(Column(mgr.GetCommLogDlg(COMMLOG_ACTREPORT)->GetReport(), 2), std::vector<std::string>{"shown"});
    std::vector<CommLogEntry*> read;
    ASSERT_TRUE(ExchangeCommLog(TRUE, COMMLOG_REALTIME, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_STREQ(read[0]->description, "written");
    delete read[0];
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
    EXPECT_EQ(CChangeServerGroupDlg::FindGroupId(groups, "B"), "g1");
    EXPECT_EQ(CChangeServerGroupDlg::FindGroupId(groups, "C"), "");
}

TEST_F(CommLog, ConnectionStatesTakenAndIgnored) {
    CCommStatusDlg dlg;
    dlg.SetConnectionState(1, "logging in");
    EXPECT_TRUE(dlg.GetStateText().IsEmpty());
    dlg.SetConnectionState(3, "連線");
    EXPECT_EQ(dlg.GetStateText(), "連線");   // no pull mode without a quote service
    EXPECT_EQ(dlg.GetSinceText(), "2024/03/05 09:30:00");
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

TEST_F(CommLog, StatusDialogPicture) {
    CCommStatusDlg dlg;
    dlg.SetConnectionState(3, "連線");
    ASSERT_TRUE(dlg.ShowStatus(nullptr));
    win32ui::PumpPendingMessages();
    CString ip;
    dlg.GetDlgItemText(IDC_COMMSTAT_LOCALIP, ip);
    EXPECT_FALSE(ip.IsEmpty());
    CString state;
    dlg.GetDlgItemText(IDC_COMMSTAT_STATE, state);
    EXPECT_EQ(state, "連線");
    const std::string png = PicturePath("commstatus");
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    dlg.DestroyWindow();
}

} // namespace
