// The date-picker dialog answered by a responder: a confirmed date is written
// back with its time of day kept; a cancel leaves the date.
#include "dizi/selectdate.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

namespace {

// Runs the date dialog without a user by installing a responder that acts on its controls while
// qvSelectDate is still running. The responder reads or sets the picker through its control
// messages and then presses a button, and the test checks the result and the caller's date
// afterwards. The responder is taken away after each test, since one of them refers to a local
// variable of its test.
class SelectDateTest : public ::testing::Test {
protected:
    void SetUp() override { win32ui::EnsureTestApplication(); }
    void TearDown() override { win32ui::SetDialogResponder(nullptr); }
};

TEST_F(SelectDateTest, AConfirmedDateIsWrittenBack) {
    std::string shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        for (int id : {kSelectDateControl, IDOK, IDCANCEL}) EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(e.hDlg, id))) << id;
        SYSTEMTIME st{};
        ::SendDlgItemMessage(e.hDlg, kSelectDateControl, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
        // Read before the new date is set, so it proves that the dialog opens on the caller's
        // date.
        shown = std::to_string(st.wYear) + "/" + std::to_string(st.wMonth) + "/" + std::to_string(st.wDay);
        // The time fields stay zero, so the 13:45 expected below can only come from the caller's
        // own value.
        SYSTEMTIME pick{};
        pick.wYear = 2026;
        pick.wMonth = 2;
        pick.wDay = 27;
        ::SendDlgItemMessage(e.hDlg, kSelectDateControl, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&pick));
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    CTime date(2025, 12, 31, 13, 45, 0);
    ASSERT_TRUE(qvSelectDate(date));
    EXPECT_EQ(shown, "2025/12/31");
    EXPECT_EQ(date.GetYear(), 2026);
    EXPECT_EQ(date.GetMonth(), 2);
    EXPECT_EQ(date.GetDay(), 27);
    EXPECT_EQ(date.GetHour(), 13);
    EXPECT_EQ(date.GetMinute(), 45);
}

TEST_F(SelectDateTest, ACancelLeavesTheDate) {
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& e) { win32ui::ClickDlgItem(e.hDlg, IDCANCEL); });
    CTime date(2025, 12, 31, 0, 0, 0);
    const CTime before = date;
    EXPECT_FALSE(qvSelectDate(date));
    EXPECT_TRUE(date == before);
}

} // namespace
