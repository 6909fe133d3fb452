// The date-range bar: the start date of each period back from an end date,
// leap years, the read-only text box and the bar's layout and picture.
#include "panes/shared/daterangebar.h"

#include "dizi/qviconbutton.h"
#include "kit/xtpcommandbars.h"
#include "pane_test_env.h"
#include "resources/ui.h"
#include "test_home.h"
#include "win32/menu.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A year divisible by 400 is a leap year, but multiples of 3200 are not: 2000 and 4000 are TRUE,
// 3200 and 6400 FALSE.
TEST(DateRange, LeapYears) {
    struct Case {
        int year;
        BOOL leap;
    } cases[] = {{2000, TRUE}, {1900, FALSE}, {2024, TRUE}, {2023, FALSE}, {3200, FALSE}, {6400, FALSE}, {4000, TRUE}};
    for (const Case& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

// A period type, the end date as year, month and day, and the full text expected for them.
struct Period {
    int type, y, m, d;
    const char* text;
};

class DateRangePeriods : public ::testing::TestWithParam<Period> {};

TEST_P(DateRangePeriods, StartDateBackFromTheEnd) {
    const Period& p = GetParam();
    CDateRangeEdit edit;
    edit.SetRangeByPeriod(p.type, p.y, p.m, p.d);
    EXPECT_STREQ(edit.GetRangeText().GetString(), p.text);
}

// Types 1, 2, 3 and 4 go back one, two, three and six months, 5 goes to January 1 of the end year,
// 6 goes back one year and 10 five years. A day the target month lacks becomes that month's last
// day: type 2 from 2024/01/31 would land on November 31, so the start is 2023/11/30. Type 6 from
// 2024/02/29 lands in a common year and gives 2023/02/28.
INSTANTIATE_TEST_SUITE_P(
    Table, DateRangePeriods,
    ::testing::Values(Period{1, 2024, 3, 31, "2024/02/29 - 2024/03/31"}, Period{1, 2023, 3, 31, "2023/02/28 - 2023/03/31"},
                      Period{1, 2024, 1, 15, "2023/12/15 - 2024/01/15"}, Period{2, 2024, 1, 31, "2023/11/30 - 2024/01/31"},
                      Period{3, 2024, 5, 31, "2024/02/29 - 2024/05/31"}, Period{4, 2024, 8, 31, "2024/02/29 - 2024/08/31"},
                      Period{4, 2024, 12, 31, "2024/06/30 - 2024/12/31"}, Period{5, 2024, 6, 15, "2024/01/01 - 2024/06/15"},
                      Period{6, 2024, 2, 29, "2023/02/28 - 2024/02/29"}, Period{10, 2024, 7, 31, "2019/07/31 - 2024/07/31"}));

TEST(DateRange, BadDatesAndUnknownTypesChangeNothing) {
    CDateRangeEdit edit;
    // A valid range comes first, so that a refused call has something to leave in place.
    edit.SetRangeByPeriod(1, 2024, 3, 31);
    const CString before = edit.GetRangeText();
    // Month 13 and day 32 are refused as dates, 11 and 0 as types just outside 1 to 10.
    edit.SetRangeByPeriod(1, 2024, 13, 1);
    edit.SetRangeByPeriod(1, 2024, 3, 32);
    edit.SetRangeByPeriod(11, 2024, 5, 1);
    edit.SetRangeByPeriod(0, 2024, 5, 1);
    EXPECT_STREQ(edit.GetRangeText().GetString(), before.GetString());
}

TEST(DateRange, PeriodMenuCommandsAreTheTypesAfter60025) {
    sorvik::res::InstallResourceLoaders();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(CDateRangeBar::kPeriodMenu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    std::vector<UINT> ids;
    // A separator has the id 0 and is left out, so the other ids must run from 60026 to 60035 in
    // order. Subtracting 60025 gives the type for SetRangeByPeriod: 60026 is 1 and 60035 is 10.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (const UINT id = popup->GetMenuItemID(i); id != 0) ids.push_back(id);
    std::vector<UINT> expected;
    for (UINT id = 60026; id <= 60035; ++id) expected.push_back(id);
    EXPECT_EQ(ids, expected);
}

class DateRangeBarWindow : public ::testing::Test {
protected:
    sorvik::test::TempHome home;
    sorvik::test::TestColorScheme scheme;
};

TEST_F(DateRangeBarWindow, ShowsTheRangeAndIgnoresTypingAndClicks) {
    ASSERT_TRUE(scheme.ok());
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "range", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 60), nullptr, 0));
    CDateRangeBar bar;
    ASSERT_TRUE(bar.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 24), &host, 1));
    // The size is sent by hand, width in the low word and height in the high one, so the
    // rectangles checked below belong to a bar of 400 by 24.
    bar.SendMessage(WM_SIZE, 0, MAKELPARAM(400, 24));
    bar.SetPeriod(4, 2024, 8, 31);
    CString text;
    bar.GetEdit().GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "2024/02/29 - 2024/08/31");
    bar.SetRange(CTime(2023, 1, 2, 0, 0, 0), CTime(2024, 3, 4, 0, 0, 0));
    bar.GetEdit().GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "2023/01/02 - 2024/03/04");
    EXPECT_EQ(bar.GetEdit().GetStartYear(), 2023);
    EXPECT_EQ(bar.GetEdit().GetEndDay(), 4);
    // Typing and clicks into the box change nothing.
    bar.GetEdit().SendMessage(WM_CHAR, '1', 0);
    bar.GetEdit().SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    bar.GetEdit().GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "2023/01/02 - 2024/03/04");
    // The box ends 4 pixels before the right edge, the caption begins at 24.
    EXPECT_EQ(bar.GetEditRect().right, 396);
    EXPECT_EQ(bar.GetEditRect().top, 2);
    EXPECT_EQ(bar.GetEditRect().bottom, 22);
    EXPECT_EQ(bar.GetCaptionRect().left, 24);
    EXPECT_LT(bar.GetCaptionRect().right, bar.GetEditRect().left);
    ASSERT_NE(bar.GetMenuButton(), nullptr);
    EXPECT_EQ(bar.GetMenuButton()->GetDlgCtrlID(), static_cast<int>(CDateRangeBar::kMenuButtonId));
    // The menu button pops up the ten period choices at its top-left corner.
    int popups = 0, choices = 0;
    // The responder writes to the two locals by reference, so it must be removed before they go
    // out of scope.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        ++popups;
        choices = popup ? popup->GetControlCount() : 0;
        return 0;
    });
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDateRangeBar::kMenuButtonId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(bar.GetMenuButton()->m_hWnd));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(popups, 1);
    EXPECT_GE(choices, 10);
    bar.UpdateWindow();
    // The picture is written only when SORVIK_PICS names a folder; unset or empty skips it.
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
        std::filesystem::create_directories(dir);
        win32ui::RenderWindowToPng(bar.m_hWnd, (std::string(dir) + "/date-range-bar.png").c_str());
    }
    bar.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
