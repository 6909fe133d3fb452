// Moving the selection and the top row of the headline list.
#include "info/newswnds.h"

#include <gtest/gtest.h>

namespace {

// Rows count from 0 and top is the first row shown. pos matters to NEWS_NAV_SCROLL_TO and is 0 in
// the rows for the other commands.
struct NavCase {
    const char* name;
    int command, pos, count, visible;
    int selected, top;            // before
    int wantSelected, wantTop;    // after
};

class NewsNavigateTable : public ::testing::TestWithParam<NavCase> {};

TEST_P(NewsNavigateTable, MovesSelectionAndTop) {
    const NavCase& c = GetParam();
    // NewsNavigate changes both values in place, so it works on copies and the row keeps its
    // starting values.
    int s = c.selected, t = c.top;
    NewsNavigate(c.command, c.pos, c.count, c.visible, s, t);
    // The names hold blanks and cannot serve as test names. The tests are called case0, case1 and
    // so on, and the name is printed when a check fails.
    EXPECT_EQ(s, c.wantSelected) << c.name;
    EXPECT_EQ(t, c.wantTop) << c.name;
}

// With 100 headlines and 20 rows the top goes no further than 80, and in a list shorter than the
// page it stays 0. Moving down to row 51 sets the top to 51 - 19 = 32, so that the row is the last
// one visible; moving up to row 59 from below the page gives 40 in the same way. Paging with the
// selection moves it by 20 and puts it at the top as far as the limit allows: 70 becomes 90 with
// top 80. The scroll bar commands leave the selection alone, even outside the page.
INSTANTIATE_TEST_SUITE_P(
    Commands, NewsNavigateTable,
    ::testing::Values(
        // 100 headlines, 20 rows
        NavCase{"down from the last visible row scrolls one", NEWS_NAV_LINE_DOWN, 0, 100, 20, 19, 0, 20, 1},
        NavCase{"down inside the page keeps the top", NEWS_NAV_LINE_DOWN, 0, 100, 20, 5, 0, 6, 0},
        NavCase{"down below the page brings the row to the bottom", NEWS_NAV_LINE_DOWN, 0, 100, 20, 50, 0, 51, 32},
        NavCase{"down above the page brings the row to the top", NEWS_NAV_LINE_DOWN, 0, 100, 20, 3, 10, 4, 4},
        NavCase{"down at the last headline stays", NEWS_NAV_LINE_DOWN, 0, 100, 20, 99, 80, 99, 80},
        NavCase{"down at the last headline far below the page shows the end", NEWS_NAV_LINE_DOWN, 0, 100, 20, 99, 10,
                99, 80},
        NavCase{"up at the first headline scrolls back", NEWS_NAV_LINE_UP, 0, 100, 20, 0, 5, 0, 0},
        NavCase{"up from the first visible row scrolls one", NEWS_NAV_LINE_UP, 0, 100, 20, 10, 10, 9, 9},
        NavCase{"up inside the page keeps the top", NEWS_NAV_LINE_UP, 0, 100, 20, 15, 10, 14, 10},
        NavCase{"up below the page", NEWS_NAV_LINE_UP, 0, 100, 20, 60, 10, 59, 40},
        NavCase{"page down with the selection", NEWS_NAV_SEL_PAGE_DOWN, 0, 100, 20, 20, 1, 40, 40},
        NavCase{"page down near the end", NEWS_NAV_SEL_PAGE_DOWN, 0, 100, 20, 85, 70, 99, 80},
        NavCase{"page down short of the end", NEWS_NAV_SEL_PAGE_DOWN, 0, 100, 20, 70, 60, 90, 80},
        NavCase{"page down in a short list", NEWS_NAV_SEL_PAGE_DOWN, 0, 8, 20, 2, 0, 7, 0},
        NavCase{"page up with the selection", NEWS_NAV_SEL_PAGE_UP, 0, 100, 20, 30, 25, 10, 10},
        NavCase{"page up with the selection stops at 0", NEWS_NAV_SEL_PAGE_UP, 0, 100, 20, 12, 5, 0, 0},
        NavCase{"scroll bar page down to the end", NEWS_NAV_PAGE_DOWN, 0, 100, 20, 0, 70, 0, 80},
        NavCase{"scroll bar page down from 60", NEWS_NAV_PAGE_DOWN, 0, 100, 20, 0, 60, 0, 80},
        NavCase{"scroll bar page down from 10", NEWS_NAV_PAGE_DOWN, 0, 100, 20, 3, 10, 3, 30},
        NavCase{"scroll bar page up", NEWS_NAV_PAGE_UP, 0, 100, 20, 50, 30, 50, 10},
        NavCase{"scroll bar page up stops at 0", NEWS_NAV_PAGE_UP, 0, 100, 20, 50, 12, 50, 0},
        NavCase{"scroll up", NEWS_NAV_SCROLL_UP, 0, 100, 20, 50, 12, 50, 11},
        NavCase{"scroll up at 0", NEWS_NAV_SCROLL_UP, 0, 100, 20, 50, 0, 50, 0},
        NavCase{"scroll down", NEWS_NAV_SCROLL_DOWN, 0, 100, 20, 50, 12, 50, 13},
        NavCase{"scroll down at the end", NEWS_NAV_SCROLL_DOWN, 0, 100, 20, 50, 80, 50, 80},
        NavCase{"scroll down in a short list", NEWS_NAV_SCROLL_DOWN, 0, 8, 20, 3, 0, 3, 0},
        NavCase{"thumb to a row", NEWS_NAV_SCROLL_TO, 37, 100, 20, 5, 0, 5, 37},
        NavCase{"thumb past the end", NEWS_NAV_SCROLL_TO, 95, 100, 20, 5, 0, 5, 80},
        NavCase{"thumb below 0", NEWS_NAV_SCROLL_TO, -4, 100, 20, 5, 9, 5, 0},
        NavCase{"first headline", NEWS_NAV_FIRST, 0, 100, 20, 57, 44, 0, 0}),
    [](const ::testing::TestParamInfo<NavCase>& info) { return "case" + std::to_string(info.index); });

// The second call starts from what the first one left. Row 20 lies just below rows 0 to 19, so the
// top moves to 1; paging then goes from 20 to 40 and makes the selected row the top, instead of
// moving the top from 1 to 21.
TEST(NewsNavigate, DownThenPageDownFromTheEdgeCase) {
    int s = 19, t = 0;
    NewsNavigate(NEWS_NAV_LINE_DOWN, 0, 100, 20, s, t);
    EXPECT_EQ(s, 20);
    EXPECT_EQ(t, 1);
    NewsNavigate(NEWS_NAV_SEL_PAGE_DOWN, 0, 100, 20, s, t);
    EXPECT_EQ(s, 40);
    EXPECT_EQ(t, 40);
}

} // namespace
