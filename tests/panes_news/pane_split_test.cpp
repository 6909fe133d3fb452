// The two-row area description of split panes.
#include "pages/view/panesplitwnd.h"

#include "win32/afxwin.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

// Two kinds of row window that remember their creation parameter, and one
// whose creation always fails.
class CSplitTopWnd : public CWnd {
    // Gives the class the runtime information through which CreatePanes can make an object from a
    // CRuntimeClass pointer. It needs the matching IMPLEMENT_DYNCREATE below.
    DECLARE_DYNCREATE(CSplitTopWnd)
public:
    void* m_param = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        // lpCreateParams is the pointer given when the window was created; it is kept here so the
        // test can compare it with the one passed to CreatePanes.
        m_param = cs->lpCreateParams;
        return CWnd::OnCreate(cs);
    }
    // The object frees itself once its window is gone, so destroying the split window is enough
    // and the test must not delete the rows.
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
// Has no message map of its own. WM_CREATE reaches the inherited OnCreate, so this class records
// its parameter too.
class CSplitBottomWnd : public CSplitTopWnd {
    DECLARE_DYNCREATE(CSplitBottomWnd)
};
class CSplitFailingWnd : public CWnd {
    DECLARE_DYNCREATE(CSplitFailingWnd)
protected:
    // Returning -1 for WM_CREATE makes the creation of the window fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    void PostNcDestroy() override { delete this; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSplitTopWnd, CWnd)
IMPLEMENT_DYNCREATE(CSplitBottomWnd, CSplitTopWnd)
IMPLEMENT_DYNCREATE(CSplitFailingWnd, CWnd)
BEGIN_MESSAGE_MAP(CSplitTopWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(CSplitFailingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// One split and its expected result. `second` is compared only when `panes` is 2, so the cases
// with one row leave it empty.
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
    // Sets the whole area first; SplitRows then divides that height.
    area.SetSinglePane(c.width, c.height);
    area.SplitRows(c.top, c.bottom, c.topWeight, c.bottomWeight);
    // Fatal, so that no rectangle is read from an area with the wrong number of panes.
    ASSERT_EQ(area.GetPaneCount(), c.panes) << c.name;
    EXPECT_EQ(area.GetPaneRect(0), c.first) << c.name;
    if (c.panes == 2) {
        EXPECT_EQ(area.GetPaneRect(1), c.second) << c.name;
    }
}

// Each row is inset by the border of 1. With 300 high and weights 2 to 1 the boundary is 200,
// giving 1 to 199 and 201 to 299. In 401 with 300 to 100 the share is 300.75, cut to 300. Without
// weights the first row takes everything, and the second has its top at 301 and its bottom at 299.
// A single row takes the full height whatever its weight.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaneSplitRows,
    ::testing::Values(RowsCase{"two to one", 400, 300, TRUE, TRUE, 2, 1, 2, CRect(1, 1, 399, 199), CRect(1, 201, 399, 299)},
                      RowsCase{"no weights", 400, 300, TRUE, TRUE, 0, 0, 2, CRect(1, 1, 399, 299), CRect(1, 301, 399, 299)},
                      RowsCase{"top only", 400, 300, TRUE, FALSE, 2, 1, 1, CRect(1, 1, 399, 299), CRect()},
                      RowsCase{"bottom only", 400, 300, FALSE, TRUE, 2, 1, 1, CRect(1, 1, 399, 299), CRect()},
                      RowsCase{"300 to 100 in 401", 600, 401, TRUE, TRUE, 300, 100, 2, CRect(1, 1, 599, 299),
                               CRect(1, 301, 599, 400)}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return "case" + std::to_string(info.index); });

// CreatePanes makes pane i of classes[i] at rectangle i, shown, each given
// the caller's parameter; the first window that cannot be made ends it with
// FALSE and the windows made so far stay.
TEST(PaneSplitWnd, CreatesEachRowOfItsOwnClassAndStopsAtAFailure) {
    win32ui::EnsureTestApplication();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr, nullptr));
    CRect client;
    host.GetClientRect(&client);
    CPaneSplitArea area;
    area.SetSinglePane(client.Width(), client.Height());
    area.SplitRows(TRUE, TRUE, 2, 1);
    // Only the address matters; the rows keep the pointer and never read the number.
    int settings = 7;
    {
        auto* split = new CPaneSplitWnd;
        ASSERT_TRUE(split->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &host, 100));
        // The order must match the area's panes: the first class goes to the upper row.
        CRuntimeClass* classes[] = {RUNTIME_CLASS(CSplitTopWnd), RUNTIME_CLASS(CSplitBottomWnd)};
        ASSERT_TRUE(split->CreatePanes(area, &settings, classes));
        ASSERT_EQ(split->GetAreaCount(), 2);
        auto* top = dynamic_cast<CSplitTopWnd*>(split->GetAreaWnd(0));
        auto* bottom = dynamic_cast<CSplitBottomWnd*>(split->GetAreaWnd(1));
        ASSERT_TRUE(top && bottom);
        // The bottom class derives from the top one, so the first cast alone would also accept a
        // bottom window in the upper row.
        EXPECT_FALSE(dynamic_cast<CSplitBottomWnd*>(top));
        EXPECT_EQ(top->m_param, &settings);
        EXPECT_EQ(bottom->m_param, &settings);
        EXPECT_TRUE(top->GetStyle() & WS_VISIBLE);
        CRect r0, r1;
        top->GetWindowRect(&r0);
        bottom->GetWindowRect(&r1);
        // GetWindowRect gives screen coordinates, while the area's rectangles are relative to the
        // split window.
        split->ScreenToClient(&r0);
        split->ScreenToClient(&r1);
        EXPECT_EQ(r0, area.GetPaneRect(0));
        EXPECT_EQ(r1, area.GetPaneRect(1));
        // Unlike the rows, the split object is deleted by the test, after its window and the rows
        // in it are destroyed.
        split->DestroyWindow();
        delete split;
    }
    {
        auto* split = new CPaneSplitWnd;
        ASSERT_TRUE(split->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &host, 101));
        // The failing class comes second, so one row already exists when CreatePanes gives up.
        CRuntimeClass* classes[] = {RUNTIME_CLASS(CSplitTopWnd), RUNTIME_CLASS(CSplitFailingWnd)};
        EXPECT_FALSE(split->CreatePanes(area, nullptr, classes));
        EXPECT_EQ(split->GetAreaCount(), 1) << "the first row stays";
        EXPECT_TRUE(dynamic_cast<CSplitTopWnd*>(split->GetAreaWnd(0)));
        split->DestroyWindow();
        delete split;
    }
    host.DestroyWindow();
}

} // namespace
