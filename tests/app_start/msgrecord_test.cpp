// The system messages: the day files they are filed in, their age groups and
// row colours, the system message window and the frame manager's command
// 1922 with the filing of a pushed message.
#include "app/framemgr/framemgr.h"
#include "info/msgrecord.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/files.h"
#include "win32/timeutil.h"
#include "win32/wndtest.h"

#include "test_home.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Constructed during static initialisation, so the application object already exists when gtest
// enters the first fixture and the first window is made.
CWinApp g_app("test_app_msgrecord");

// Returns a record on the heap that the caller owns. It ends in a plain delete, in FreeMsgRecords,
// in Store, or with whoever accepts it (AddRecords on success, AddSystemMessage). The fixed SeqNo,
// Source, ID, AppID and Link are the values the read-back test compares, so a change here must be
// made there too.
SysMsgRecord* Message(const char* title, const char* content, const COleDateTime& time, const char* idType = "2") {
    auto* r = new SysMsgRecord;
    r->Title = title;
    r->Content = content;
    r->Time = time;
    r->Source = "KSTMSG";
    r->SeqNo = "12";
    r->IDType = idType;
    r->ID = "user";
    r->AppID = "SORVIK";
    r->Link = "http://host/a?b=1";
    return r;
}

// Gives each test its own home directory and a stopped clock. gtest builds a new fixture object
// per test, and the exact record counts below depend on that: a day file left by another test
// would add to them.
class MsgRecord : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        // Selected again for each test because the edition is global state, and a test that stops
        // at a failed ASSERT never reaches its own line that puts it back.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // The stopped time decides both the day file and the stored time of a message without a
        // valid time: here MSGREC20240305.xml and 09:30:00.
        win32::Clock::SetTestLocalTime(2024, 3, 5, 9, 30, 0);
        EnsureMsgRecFolder();
    }
    // The test time is static in Clock, so left set it would carry over into the suites that run
    // next in the same process.
    void TearDown() override { win32::Clock::ClearTestTime(); }

    // The folder comes from the program's own function and is turned into a native path, because
    // pugixml and the standard streams open the file directly.
    static std::string File(const char* name) { return win32::NativePath((GetMsgRecFolder() + name).GetString()); }
    // Files one message. FALSE is the writing direction, which leaves the record with the caller,
    // so it is deleted here and must not be used after the call.
    static void Store(SysMsgRecord* record, const char* area) {
        CPtrArray records;
        records.Add(record);
        ExchangeMsgRecords(FALSE, &records, area);
        delete record;
    }
    // A multiset ignores the reading order but keeps duplicates, which a set would hide: a title
    // filed twice must count as 2.
    static std::multiset<std::string> Titles(CPtrArray& records) {
        std::multiset<std::string> out;
        for (INT_PTR i = 0; i < records.GetSize(); ++i)
            out.insert(static_cast<SysMsgRecord*>(records[i])->Title.GetString());
        return out;
    }

    sorvik::test::TempHome home_;
};

// Four messages over two days: three belong to 5 March (08:45:00, 09:00:05 and the one without a
// time) and one to 1 March. The areas differ as well, "TW", "" and "CN", and reading with an empty
// area must still return all four.
TEST_F(MsgRecord, MessagesGoToTheFileOfTheirDayInOrderAndReadBack) {
    // The blanks around both strings matter. The title has to come back with its blanks and the
    // content without them.
    Store(Message(" 開盤提醒 ", "  今日正常開盤  ", COleDateTime(2024, 3, 5, 8, 45, 0)), "TW");
    Store(Message("系統維護", "週六維護", COleDateTime(2024, 3, 5, 9, 0, 5)), "");
    Store(Message("舊訊息", "上週", COleDateTime(2024, 3, 1, 14, 0, 0)), "CN");
    // A message without a valid time is filed now, and its record says so.
    SysMsgRecord* untimed = Message("無時間", "x", COleDateTime());
    // The status is set by hand because a default COleDateTime counts as valid in MFC and stands
    // for its zero date.
    untimed->Time.SetStatus(COleDateTime::invalid);
    // Store is not used here, since it deletes the record and the time written back into it is
    // checked after the call.
    CPtrArray one;
    one.Add(untimed);
    ExchangeMsgRecords(FALSE, &one, "TW");
    EXPECT_EQ(untimed->Time.Format("%Y/%m/%d %H:%M:%S"), "2024/03/05 09:30:00");
    delete untimed;

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(File("MSGREC20240305.xml").c_str()));
    std::vector<std::string> order;
    for (pugi::xml_node msg : doc.child("MsgRec").children("Msg")) order.push_back(msg.child_value("SeqNo"));
    // The three messages of 5 March; the one of 1 March must be in the other file.
    EXPECT_EQ(order.size(), 3u);
    // child() returns the first Msg, the opening reminder that was filed first. On a missing node
    // pugixml returns empty values, so a wrong layout shows up as failed comparisons and not as a
    // crash.
    pugi::xml_node first = doc.child("MsgRec").child("Msg");
    EXPECT_STREQ(first.attribute("IDType").value(), "2");
    EXPECT_STREQ(first.attribute("AppID").value(), "SORVIK");
    EXPECT_STREQ(first.child_value("Link"), "http://host/a?b=1");
    // The declaration names the edition's code page.
    for (auto [file, encoding] : {std::pair{"MSGREC20240305.xml", "big5"}, {"MSGREC20240301.xml", "gb2312"}}) {
        // Read as plain text because load_file with its default flags leaves the declaration out
        // of the tree.
        std::ifstream in(File(file));
        std::string head;
        std::getline(in, head);
        EXPECT_NE(head.find(encoding), std::string::npos) << file << ": " << head;
    }

    CPtrArray read;
    read.Add(new SysMsgRecord);   // what the array held goes first
    ExchangeMsgRecords(TRUE, &read, "");
    // Three of 5 March and one of 1 March. It would be five if the read had added to the array
    // without first emptying it.
    ASSERT_EQ(read.GetSize(), 4);
    EXPECT_EQ(Titles(read), (std::multiset<std::string>{" 開盤提醒 ", "系統維護", "舊訊息", "無時間"}));
    for (INT_PTR i = 0; i < read.GetSize(); ++i) {
        auto* r = static_cast<SysMsgRecord*>(read[i]);
        // The title check above has already proved that this record is present, so the comparisons
        // inside cannot be skipped unnoticed.
        if (r->Title == " 開盤提醒 ") {
            EXPECT_EQ(r->Content, "今日正常開盤");   // only the text is trimmed
            EXPECT_EQ(r->Time.Format("%Y/%m/%d %H:%M:%S"), "2024/03/05 08:45:00");
            EXPECT_EQ(r->Source, "KSTMSG");
            EXPECT_EQ(r->ID, "user");
        }
    }
    // A message filed twice is read twice.
    Store(Message("系統維護", "週六維護", COleDateTime(2024, 3, 5, 9, 0, 5)), "TW");
    // The same array is passed again without freeing it, as a read disposes of the records the
    // array held. The message just filed equals an earlier one in title, content and time, so a
    // count of 2 shows that nothing is merged.
    ExchangeMsgRecords(TRUE, &read, "");
    EXPECT_EQ(Titles(read).count("系統維護"), 2u);
    // The last read allocated these records and no further read will release them.
    FreeMsgRecords(&read);
}

TEST_F(MsgRecord, AnUnreadableDayFileIsSkippedAndReplaced) {
    { std::ofstream(File("MSGREC20240305.xml")) << "<broken"; }
    // Filed under another day, so the read has one good file beside the broken one and must still
    // return its message.
    Store(Message("舊訊息", "上週", COleDateTime(2024, 3, 1, 14, 0, 0)), "TW");
    CPtrArray read;
    ExchangeMsgRecords(TRUE, &read, "");
    EXPECT_EQ(Titles(read), (std::multiset<std::string>{"舊訊息"}));
    // This message belongs to the day of the broken file. Filing it has to start that file anew;
    // if the broken text stayed, the next read would again find 1 record instead of 2.
    Store(Message("開盤", "x", COleDateTime(2024, 3, 5, 9, 0, 0)), "TW");
    ExchangeMsgRecords(TRUE, &read, "");
    EXPECT_EQ(read.GetSize(), 2);
    FreeMsgRecords(&read);
}

// The day files are read earlier days first, each in filing order.
TEST_F(MsgRecord, DayFilesAreReadInTheOrderOfTheirDays) {
    // Filed out of order on purpose. The days go 5 March, 1 March, 5 March, then the year before,
    // and within 5 March the 08:00 message is filed ahead of the 07:00 one. The expected list
    // therefore sorts by day but not by time of day.
    Store(Message("五日一", "x", COleDateTime(2024, 3, 5, 8, 0, 0)), "TW");
    Store(Message("一日", "x", COleDateTime(2024, 3, 1, 8, 0, 0)), "TW");
    Store(Message("五日二", "x", COleDateTime(2024, 3, 5, 7, 0, 0)), "TW");
    Store(Message("去年", "x", COleDateTime(2023, 12, 31, 8, 0, 0)), "TW");
    CPtrArray read;
    ExchangeMsgRecords(TRUE, &read, "");
    // A vector and not Titles, because the order itself is tested.
    std::vector<std::string> titles;
    for (INT_PTR i = 0; i < read.GetSize(); ++i) titles.push_back(static_cast<SysMsgRecord*>(read[i])->Title.GetString());
    EXPECT_EQ(titles, (std::vector<std::string>{"去年", "一日", "五日一", "五日二"}));
    FreeMsgRecords(&read);
}

// Needs neither fixture nor window, as both functions are static and the current time is passed
// in. Against 15 May 2024, an earlier year gives 38996, an earlier month 38997, an earlier day
// 38998 and the same day 38999. 1 June is later than now, but its day 1 is below 15 while year and
// month are not lower, so it joins 3 May in 38998.
TEST(MsgRecordRows, AgeGroupsAndColours) {
    const COleDateTime now(2024, 5, 15, 10, 0, 0);
    const std::tuple<COleDateTime, int> cases[] = {
        {COleDateTime(2023, 12, 31, 9, 0, 0), 38996}, {COleDateTime(2024, 4, 20, 9, 0, 0), 38997},
        {COleDateTime(2024, 6, 1, 9, 0, 0), 38998},   // fields compared one by one
        {COleDateTime(2024, 5, 3, 9, 0, 0), 38998},   {COleDateTime(2024, 5, 15, 8, 0, 0), 38999},
    };
    for (const auto& [item, caption] : cases)
        EXPECT_EQ(CMsgRecordItemDate::GroupCaptionOf(item, now), caption) << item.Format("%Y/%m/%d").GetString();
    // Only the exact type "1" gets the grey; "11" guards against a comparison of the first
    // character alone. A COLORREF holds blue, green, red from the high byte down, so 0xE1C0FF is
    // red FF, green C0, blue E1.
    EXPECT_EQ(CMsgRecord::BackColorOf("1"), static_cast<COLORREF>(0xE1E1E1));
    for (const char* other : {"", "2", "11"}) EXPECT_EQ(CMsgRecord::BackColorOf(other), 0xE1C0FFu) << other;
}

TEST_F(MsgRecord, WindowListsTheFiledMessagesAndTakesNewOnes) {
    Store(Message("開盤提醒", "今日正常開盤", COleDateTime(2024, 3, 5, 8, 45, 0), "1"), "TW");
    Store(Message("舊訊息", "上週的維護通知", COleDateTime(2024, 3, 1, 14, 0, 0)), "TW");
    CMsgRecordDlg dlg;
    CPtrArray early;
    early.Add(Message("太早", "x", COleDateTime(2024, 3, 5, 9, 0, 0)));
    EXPECT_FALSE(dlg.AddRecords(&early));   // no window yet: the caller keeps them
    FreeMsgRecords(&early);
    // ShowDialog returns while the window stays open, so the test can go on working with it.
    ASSERT_TRUE(dlg.ShowDialog(nullptr));
    win32ui::PumpPendingMessages();
    // Nobody has handed the window a record yet: the two rows come from the day files.
    EXPECT_EQ(dlg.GetReport().GetRecords()->GetCount(), 2);
    // The close and notice buttons are the kit's buttons on the template's.
    ASSERT_NE(dlg.GetDlgItem(IDOK), nullptr);
    ASSERT_NE(dlg.GetDlgItem(CMsgRecordDlg::kNoticeButton), nullptr);
    EXPECT_EQ(dlg.GetCloseButton().GetSafeHwnd(), dlg.GetDlgItem(IDOK)->GetSafeHwnd());
    EXPECT_EQ(dlg.GetNoticeButton().GetSafeHwnd(), dlg.GetDlgItem(CMsgRecordDlg::kNoticeButton)->GetSafeHwnd());
    // Accepted records pass to the window, so fresh is not freed afterwards, unlike early, which
    // was refused.
    CPtrArray fresh;
    fresh.Add(Message("盤中公告", "今日收盤延後", COleDateTime(2024, 3, 5, 9, 29, 0)));
    ASSERT_TRUE(dlg.AddRecords(&fresh));
    EXPECT_EQ(dlg.GetReport().GetRecords()->GetCount(), 3);
    // The notice page: nothing without an address; the service's id in place
    // of "@TSID" (none here).
    EXPECT_EQ(dlg.BuildNoticeAddress(), "");
    dlg.SetNoticeUrl("http://host/SysNotice.aspx?ts=@TSID");
    EXPECT_EQ(dlg.BuildNoticeAddress(), "http://host/SysNotice.aspx?ts=");
    // The source is a callback, so an id that becomes known after the window was made still
    // reaches the address.
    dlg.SetTradeServiceIdSource([] { return CString("TS01"); });
    EXPECT_EQ(dlg.BuildNoticeAddress(), "http://host/SysNotice.aspx?ts=TS01");
    // An address without the placeholder stays as it is, even though an id is now available.
    dlg.SetNoticeUrl("http://host/SysNotice.aspx");
    EXPECT_EQ(dlg.BuildNoticeAddress(), "http://host/SysNotice.aspx");
    dlg.SetWindowPos(nullptr, 0, 0, 620, 380, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    // An empty SORVIK_PICS counts as unset, and the picture then goes into the test's own home.
    const char* dir = std::getenv("SORVIK_PICS");
    const std::string png = (std::filesystem::path(dir && *dir ? dir : home_.str()) / "msgrecord.png").string();
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    std::printf("picture: %s\n", png.c_str());
    // Closing only hides it; its rows stay.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetReport().GetRecords()->GetCount(), 3);
    // Since closing only hides the window, it has to be destroyed explicitly before the dialog
    // object on the stack goes away.
    dlg.DestroyWindow();
}

// The report as the window sets it up: horizontal grid lines only, the title
// column that sizes itself and the fixed time column, neither sorted by the
// user, the rows grouped and sorted by their time; the buttons stay at the
// lower right and the report grows with the window; the window answers its
// icon as the drag icon.
TEST_F(MsgRecord, ReportIsGroupedAndSortedByTime) {
    CMsgRecordDlg dlg;
    ASSERT_TRUE(dlg.ShowDialog(nullptr));
    win32ui::PumpPendingMessages();
    CXTPReportControl& report = dlg.GetReport();
    EXPECT_EQ(report.GetDlgCtrlID(), static_cast<int>(CMsgRecordDlg::kReportId));
    // FALSE asks for the style of the horizontal lines, TRUE for that of the vertical ones.
    EXPECT_EQ(report.GetPaintManager()->GetGridStyle(FALSE), xtpReportGridSolid);
    EXPECT_EQ(report.GetPaintManager()->GetGridStyle(TRUE), xtpReportGridNoLines);
    CXTPReportColumns* columns = report.GetColumns();
    ASSERT_EQ(columns->GetCount(), 2);
    // In column order: the title with 300 that stretches, then the time with a fixed 140.
    const struct {
        int width;
        BOOL autoSize;
    } expected[] = {{300, TRUE}, {140, FALSE}};
    for (int i = 0; i < 2; ++i) {
        CXTPReportColumn* column = columns->GetAt(i);
        EXPECT_EQ(column->GetItemIndex(), i);
        // The requested width is compared because the auto-size column's actual width depends on
        // the room in the window.
        EXPECT_EQ(column->GetRequestedWidth(), expected[i].width) << i;
        EXPECT_EQ(column->IsAutoSize(), expected[i].autoSize) << i;
        EXPECT_FALSE(column->IsSortable()) << i;
    }
    // One column serves both orders; comparing the pointers proves it is the time column itself
    // and not a second one like it.
    ASSERT_EQ(columns->GetGroupsOrder()->GetCount(), 1);
    EXPECT_EQ(columns->GetGroupsOrder()->GetAt(0), columns->GetAt(1));
    ASSERT_EQ(columns->GetSortOrder()->GetCount(), 1);
    EXPECT_EQ(columns->GetSortOrder()->GetAt(0), columns->GetAt(1));
    // Made larger, the buttons keep their distance to the lower right corner
    // and the report grows with the window.
    auto place = [&](UINT id) {
        // Window rectangles are in screen coordinates. Converted to the client area, they can be
        // compared before and after the resize.
        CRect r;
        dlg.GetDlgItem(static_cast<int>(id))->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    };
    auto fromCorner = [&](UINT id) {
        CRect client;
        dlg.GetClientRect(&client);
        return client.BottomRight() - place(id).BottomRight();
    };
    const CPoint closeGap = fromCorner(IDOK), noticeGap = fromCorner(CMsgRecordDlg::kNoticeButton);
    const CRect reportBefore = place(CMsgRecordDlg::kReportId);
    CRect window;
    dlg.GetWindowRect(&window);
    // The frame and caption keep their thickness, so 120 and 80 more on the window are 120 and 80
    // more of client area, and the report must gain just that.
    dlg.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height() + 80, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(fromCorner(IDOK), closeGap);
    EXPECT_EQ(fromCorner(CMsgRecordDlg::kNoticeButton), noticeGap);
    const CRect reportAfter = place(CMsgRecordDlg::kReportId);
    EXPECT_EQ(reportAfter.TopLeft(), reportBefore.TopLeft());
    EXPECT_EQ(reportAfter.Width(), reportBefore.Width() + 120);
    EXPECT_EQ(reportAfter.Height(), reportBefore.Height() + 80);
    constexpr UINT kQueryDragIcon = 0x0037;
    // The reply to this message is the icon handle, so zero would mean that the window offers
    // none.
    EXPECT_NE(dlg.SendMessage(kQueryDragIcon, 0, 0), 0);
    dlg.DestroyWindow();
}

// The edition is switched before the dialog is made, so that the template, the buttons and the
// column captions all come from the simplified resources.
TEST_F(MsgRecord, SimplifiedEditionShowsItsOwnTexts) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    Store(Message("开盘提醒", "今日正常开盘", COleDateTime(2024, 3, 5, 8, 45, 0), "1"), "CN");
    CMsgRecordDlg dlg;
    ASSERT_TRUE(dlg.ShowDialog(nullptr));
    win32ui::PumpPendingMessages();
    CString text;
    dlg.GetDlgItemText(CMsgRecordDlg::kNoticeButton, text);
    EXPECT_EQ(text, "系统公告");
    dlg.GetDlgItemText(IDOK, text);
    EXPECT_EQ(text, "关闭");
    CXTPReportColumns* columns = dlg.GetReport().GetColumns();
    ASSERT_EQ(columns->GetCount(), 2);
    EXPECT_EQ(columns->GetAt(0)->GetCaption(), "标题");
    EXPECT_EQ(columns->GetAt(1)->GetCaption(), "时间");
    dlg.SetWindowPos(nullptr, 0, 0, 620, 380, SWP_NOMOVE | SWP_NOZORDER);
    win32ui::PumpPendingMessages();
    const char* dir = std::getenv("SORVIK_PICS");
    const std::string png = (std::filesystem::path(dir && *dir ? dir : home_.str()) / "msgrecord_cn.png").string();
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str()));
    dlg.DestroyWindow();
    // The Notices fixture does not select an edition before its tests, so the traditional one is
    // put back here.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(MsgRecord, FrameManagerFilesPushedMessagesAndShowsThemOnItsCommand) {
    CFrameMgr mgr;
    mgr.CreateMsgRecordDlg();
    // Before the window exists the message is only filed.
    mgr.AddSystemMessage(Message("系統維護", "週六維護", COleDateTime(2024, 3, 5, 9, 0, 5)), "TW");
    EXPECT_TRUE(std::filesystem::exists(File("MSGREC20240305.xml")));
    // The command's handler is called directly. It makes the window, which must then read the
    // message filed above from its day file, giving the first row.
    mgr.OnShowMsgRecord();
    CMsgRecordDlg* dlg = mgr.GetMsgRecordDlg();
    ASSERT_TRUE(dlg && dlg->GetSafeHwnd());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(dlg->GetReport().GetRecords()->GetCount(), 1);
    // With the window open, a pushed message must also appear at once, as the second row. Both
    // messages now belong to the manager, and the test deletes neither.
    mgr.AddSystemMessage(Message("盤中公告", "x", COleDateTime(2024, 3, 5, 9, 20, 0)), "TW");
    EXPECT_EQ(dlg->GetReport().GetRecords()->GetCount(), 2);
    dlg->DestroyWindow();
}

} // namespace
