// The two-row area description of split panes.
#include "pages/view/panesplitwnd.h"

#include <gtest/gtest.h>

namespace {

struct RowsCase {
    const char* name;
    int width, height;
    BOOL top, bottom;
    int topWeight, bottomWeight;
    int panes;
    CRect first, second;
};

class PaneSplitRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(PaneSplitRows, DividesTheHeight) {
    const RowsCase& c = GetParam();
    CPaneSplitArea area;
    EXPECT_EQ(area.GetBorder(), 1);
    area.SetSinglePane(c.width, c.height);
    area.SplitRows(c.top, c.bottom, c.topWeight, c.bottomWeight);
    ASSERT_EQ(area.GetPaneCount(), c.panes) << c.name;
    EXPECT_EQ(area.GetPaneRect(0), c.first) << c.name;
    if (c.panes == 2) {
        EXPECT_EQ(area.GetPaneRect(1), c.second) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PaneSplitRows,
    ::testing::Values(RowsCase{"two to one", 400, 300, TRUE, TRUE, 2, 1, 2, CRect(1, 1, 399, 199), CRect(1, 201, 399, 299)},
                      RowsCase{"no weights", 400, 300, TRUE, TRUE, 0, 0, 2, CRect(1, 1, 399, 299), CRect(1, 301, 399, 299)},
                      RowsCase{"top only", 400, 300, TRUE, FALSE, 2, 1, 1, CRect(1, 1, 399, 299), CRect()},
                      RowsCase{"bottom only", 400, 300, FALSE, TRUE, 2, 1, 1, CRect(1, 1, 399, 299), CRect()},
                      RowsCase{"300 to 100 in 401", 600, 401, TRUE, TRUE, 300, 100, 2, CRect(1, 1, 599, 299),
                               CRect(1, 301, 599, 400)}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return "case" + std::to_string(info.index); });

} // namespace
