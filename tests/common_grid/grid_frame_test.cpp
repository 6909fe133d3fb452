// A grid inside a program main frame: the extra row and the row mark of the
// bare full screen (screen mode 2).
#include "common/controls/gridbasewnd.h"
#include "common/paint/quotecell.h"
#include "frame_fixture.h"

using frametest::FrameTest;

namespace {

class TallTextGrid : public CGridBaseWnd {
public:
    int GetTextHeight() override { return 14; }   // header 20, rows 17
};

TEST_F(FrameTest, BareFullScreenShowsTheRowCutAtTheBottom) {
    TallTextGrid grid;
    // One pixel short of a third row below the header.
    ASSERT_TRUE(grid.CreateGrid(frame, CRect(0, 0, 200, 20 + 3 * 17 - 1), 40));
    grid.AddColumn("a", 60);
    grid.AddColumn("b", 60);
    grid.RefreshLayout();
    RECT r;
    EXPECT_EQ(grid.GetVisibleRowCount(), 2);
    EXPECT_FALSE(grid.GetRowRect(2, &r));
    EXPECT_EQ(std::string(GetRowMarkText(&grid)), ">>");

    frame->SetScreenMode(2);
    EXPECT_EQ(grid.GetVisibleRowCount(), 3);
    ASSERT_TRUE(grid.GetRowRect(2, &r));
    EXPECT_EQ(r.bottom, 20 + 3 * 17);
    EXPECT_EQ(std::string(GetRowMarkText(&grid)), "");
    frame->SetScreenMode(0);
    grid.DestroyWindow();
}

} // namespace
