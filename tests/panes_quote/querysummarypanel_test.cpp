// The labelled summary panel of the account query windows: entries raised
// to three, the entries running down three columns, blank labels for id 0,
// and what a narrowing panel leaves of a long value.
#include "panes/quotelist/querysummarypanel.h"
#include "resources/strings.h"
#include "win32/afxwin.h"
#include "win32/app.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace summarypanel {
namespace {

constexpr UINT kFirstLabel = 36001;   // six short labels in a row
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A window that paints a panel (for its picture).
class PanelWnd : public CWnd {
public:
    // Both pointers are borrowed: the picture code sets them before creating the window, since
    // OnPaint dereferences panel unchecked.
    CQuerySummaryPanel* panel = nullptr;
    CFont* font = nullptr;
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        client.DeflateRect(4, 4);
        panel->Draw(client, &dc, font, font, kFirstLabel);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PanelWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class QuerySummaryPanel : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "panel", WS_POPUP, CRect(0, 0, 900, 120), nullptr, 0));
        // CreatePointFont counts in tenths of a point, so 120 asks for 12 points. The face name
        // comes from the string table.
        font.CreatePointFont(120, CStrUtil::LoadResourceString(36021));
    }
    void TearDown() override { wnd.DestroyWindow(); }
    // Paints straight into the hidden window's client DC. The tests read the result back through
    // GetPainted and the column getters, so they call this before checking any painted geometry.
    void Draw(const CRect& rect, UINT firstLabel = kFirstLabel) {
        CClientDC dc(&wnd);
        panel.Draw(rect, &dc, &font, &font, firstLabel);
    }
    // Width of a text in the font that Draw uses, so the limits built from it follow the font
    // actually loaded. The previous font goes back before the DC is destroyed, because a GDI font
    // should not be left selected in it.
    int Unit(const char* text) {
        CClientDC dc(&wnd);
        CFont* old = dc.SelectObject(&font);
        const int w = dc.GetTextExtent(CString(text)).cx;
        dc.SelectObject(old);
        return w;
    }
    // Appends the index to the stem, which makes each value distinct: Values(1, "1,234,5") gives
    // "1,234,50", and Values(6, "12,") gives "12,0" to "12,5". A misplaced entry therefore shows
    // up as a wrong text.
    static CStringArray Values(int n, const char* stem) {
        CStringArray values;
        for (int i = 0; i < n; ++i) values.Add(CString(stem) + std::to_string(i).c_str());
        return values;
    }
    CWnd wnd;
    CFont font;
    CQuerySummaryPanel panel;
};

TEST_F(QuerySummaryPanel, OneEntryBecomesThreeInThreeColumnsOfOneRow) {
    ASSERT_TRUE(panel.SetLayout(1, 1, 1));
    const CStringArray first = Values(1, "1,234,5"), second = Values(1, "8");
    // One colour for the one real entry; the two entries added to reach three must report kBlue
    // instead.
    const std::vector<COLORREF> colors = {RGB(255, 0, 0)};
    ASSERT_TRUE(panel.SetData(&first, &second, &colors));
    EXPECT_EQ(panel.GetColumns(), 3);
    Draw(CRect(0, 0, 900, 60));
    EXPECT_EQ(panel.GetEntries(), 3);
    EXPECT_EQ(panel.GetFirst(0), "1,234,50");
    EXPECT_EQ(panel.GetColor(0), RGB(255, 0, 0));
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(panel.GetLabel(i).IsEmpty());
        EXPECT_TRUE(panel.GetFirst(i).IsEmpty());
        EXPECT_EQ(panel.GetColor(i), kBlue);
    }
    const auto& p0 = panel.GetPainted(0);
    EXPECT_EQ(p0.label, CStrUtil::LoadResourceString(kFirstLabel));
    EXPECT_EQ(p0.separator, ":");
    EXPECT_EQ(p0.first, "1,234,50");
    EXPECT_EQ(p0.second, "(80)");
    // A third of the 900 pixel width is 300, so the second and third columns may start no further
    // left than 300 and 600.
    EXPECT_GE(panel.GetColumn2Left(), 300) << "one row: entry 1 starts column 2";
    EXPECT_GE(panel.GetColumn3Left(), 600);
}

TEST_F(QuerySummaryPanel, SixEntriesRunDownThreeColumnsOfTwoRows) {
    ASSERT_TRUE(panel.SetLayout(3, 6, 2));
    const CStringArray first = Values(6, "12,"), second = Values(6, "3");
    ASSERT_TRUE(panel.SetData(&first, &second, nullptr));
    Draw(CRect(0, 0, 900, 120));
    // Both lambdas read the boxes recorded by the Draw above, so they describe that 900 by 120
    // layout.
    const auto top = [&](int i) { return panel.GetPainted(i).labelBox.top; };
    const auto left = [&](int i) { return panel.GetPainted(i).labelBox.left; };
    EXPECT_EQ(left(0), 0);
    EXPECT_EQ(left(1), left(0));
    EXPECT_EQ(left(2), panel.GetColumn2Left());
    EXPECT_EQ(left(3), left(2));
    EXPECT_EQ(left(4), panel.GetColumn3Left());
    EXPECT_EQ(left(5), left(4));
    EXPECT_LT(left(0), left(2));
    EXPECT_LT(left(2), left(4));
    // The row pitch is taken from the first column and reused below. With a pitch of 20, entry 3
    // would start at 20 and entry 5 at 21.
    const int row = top(1) - top(0);
    EXPECT_GT(row, 0);
    EXPECT_EQ(top(2), top(0)) << "each column starts at the top";
    EXPECT_EQ(top(4), top(0));
    EXPECT_EQ(top(3), top(1));
    EXPECT_EQ(top(5), top(4) + row + 1) << "the sixth entry one pixel lower";
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto& p = panel.GetPainted(i);
        EXPECT_EQ(p.first, first[i]);
        EXPECT_EQ(p.second, "(" + second[i] + ")");
        // The value's box may overlap its label's box by one pixel at most.
        EXPECT_GE(p.firstBox.left, p.labelBox.right - 1) << "the value behind its label";
        // With two rows to a column, entry i - 2 is the neighbour on the left in the same row:
        // entry 5 is checked against entry 3. Entries 0 and 1 have none.
        if (i >= 2) {
            EXPECT_GE(p.labelBox.left, panel.GetPainted(i - 2).secondBox.right) << "no overlap";
        }
    }
    // The picture is made only when the variable names a folder. It draws the same panel object at
    // another size, so it comes after the geometry checks.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        PanelWnd picture;
        picture.panel = &panel;
        picture.font = &font;
        ASSERT_TRUE(picture.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 64), nullptr, 0));
        win32ui::RenderWindowToPng(picture.m_hWnd, (std::string(dir) + "/query_summary_panel.png").c_str());
        picture.DestroyWindow();
    }
}

TEST_F(QuerySummaryPanel, ALabelIdOfZeroLeavesLabelsAndSeparatorsOut) {
    ASSERT_TRUE(panel.SetLayout(3, 3, 1));
    const CStringArray first = Values(3, "7");
    // Null second values are accepted: HasSecondValues turns false and the painted second text
    // stays empty, without brackets.
    ASSERT_TRUE(panel.SetData(&first, nullptr, nullptr));
    EXPECT_FALSE(panel.HasSecondValues());
    Draw(CRect(0, 0, 900, 60), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(panel.GetLabel(i).IsEmpty());
        EXPECT_TRUE(panel.GetPainted(i).separator.IsEmpty());
        EXPECT_EQ(panel.GetPainted(i).first, first[i]);
        EXPECT_TRUE(panel.GetPainted(i).second.IsEmpty());
    }
}

// Entry painting in a panel whose right edge comes closer: a long value
// shows, then "..", then ".", then nothing; a short one skips "..".
TEST_F(QuerySummaryPanel, ANarrowingPanelShortensAValue) {
    ASSERT_TRUE(panel.SetLayout(3, 3, 1));
    const CString longValue = "1,234,567,890", shortValue = "1";
    CStringArray first;
    first.Add(longValue);
    first.Add(shortValue);
    first.Add(shortValue);
    ASSERT_TRUE(panel.SetData(&first, nullptr, nullptr));
    Draw(CRect(0, 0, 900, 60));
    // The bracket's width is the unit for the rooms below. The first assertion keeps u - 2 above
    // zero; the second makes sure the long value is at least as wide as the 3 * u room in which it
    // must shorten.
    const int u = Unit("(");
    ASSERT_GT(u, 3);
    ASSERT_GE(Unit(longValue), 3 * u);
    struct Case {
        int entry;
        int room;
        const char* painted;   // nullptr: the value itself
    } const cases[] = {
        {0, 5 * u, nullptr}, {0, 3 * u, ".."}, {0, 2 * u, "."}, {0, u - 2, ""},
        {1, u + 1, nullptr}, {1, u, "."},      {1, u - 2, ""},
    };
    CClientDC dc(&wnd);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entry << " in " << c.room);
        // The value area starts at 100 and ends at the panel's right edge, so room is exactly the
        // space left. With u = 5, a room of 3 * u gives the area 100 to 115, where the long value
        // becomes "..".
        const CRect area(100, 0, 100 + c.room, 20);
        const CRect rect(0, 0, area.right, 20);
        panel.DrawEntry(rect, &dc, &font, &font, CRect(0, 0, 100, 20), CRect(90, 0, 100, 20), area, CRect(),
                        CSize(u, 10), CSize(12, 12), c.entry);
        EXPECT_EQ(panel.GetPainted(c.entry).first, c.painted ? CString(c.painted) : first[c.entry]);
    }
}

} // namespace
} // namespace summarypanel
