// The kit's list control: flat header with the sort mark, sorting by a
// column's text, column sizing switched off, auto-sized columns.
#include "kit/xtlistctrl.h"
#include "kit_fixture.h"

#include <string>
#include <vector>

namespace {

// Checks the list control in two layers. A table of text pairs goes straight to the static compare
// function, each pair in both directions; then a fixture builds a real report list with four stock
// rows under an owner window, and each test works on a fresh copy of it. Item data 100 to 103 is
// tied to the rows at insertion, so a test can tell whether a row kept its own data after moving.
// Header tests must subclass the header before they use the flat header control.
struct CompareCase {
    const char* a;
    const char* b;
    // Decides how both texts are read: "10" against "9" gives -1 as strings but 1 as integers.
    XTSortType type;
    int sign;
};

class SortCompare : public ::testing::TestWithParam<CompareCase> {};

// Reduces a compare result to -1, 0 or 1, so the table fixes the direction and leaves the size of
// the result free.
int SignOf(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

TEST_P(SortCompare, OrdersTwoTexts) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(SignOf(CXTSortClass::Compare(c.a, c.b, c.type)), c.sign) << c.a << " vs " << c.b;
    // Swapping the texts must flip the sign, and a tie must stay 0; a sort needs both to get a
    // consistent order.
    EXPECT_EQ(SignOf(CXTSortClass::Compare(c.b, c.a, c.type)), -c.sign);
}

// The less obvious rows: case is ignored for strings, "x" ties with "0" because a text without a
// number counts as 0, and "9:30" ties with "09:30" because times are compared by value.
INSTANTIATE_TEST_SUITE_P(Kit, SortCompare,
                         ::testing::Values(CompareCase{"abc", "ABD", xtSortString, -1},
                                           CompareCase{"Abc", "aBC", xtSortString, 0},
                                           CompareCase{"10", "9", xtSortString, -1},
                                           CompareCase{"10", "9", xtSortInt, 1},
                                           CompareCase{"-5", "3", xtSortInt, -1},
                                           CompareCase{"x", "0", xtSortInt, 0},
                                           CompareCase{"12.5", "12.25", xtSortDecimal, 1},
                                           CompareCase{"-0.1", "0", xtSortDecimal, -1},
                                           CompareCase{"2026/12/17 09:05:00", "2026/12/17 10:00:00", xtSortDateTime, -1},
                                           CompareCase{"2026/2/1", "2025/12/31", xtSortDateTime, 1},
                                           CompareCase{"9:30", "09:30", xtSortDateTime, 0}));

class ListCtrl : public KitTest {
protected:
    sorvik::test::TempHome home;
    COwnerWnd owner;
    CXTListCtrl list;
    // A failed ASSERT here keeps the test body from running. The columns are 60 wide, which puts
    // the border between the first two at x = 60, where the sizing test grabs it.
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 200), &owner, 1226));
        list.InsertColumn(0, "代碼", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名稱", LVCFMT_LEFT, 60);
        list.InsertColumn(2, "成交", LVCFMT_RIGHT, 60);
        // The codes are deliberately out of order and two rows share the price 180, so a sort has
        // both work to do and a tie to settle.
        const char* rows[][3] = {{"2330", "台積電", "1025.5"}, {"1101", "台泥", "33.2"}, {"2317", "鴻海", "180"},
                                 {"0050", "元大台灣50", "180"}};
        for (int i = 0; i < 4; ++i) {
            list.InsertItem(i, rows[i][0]);
            list.SetItemText(i, 1, rows[i][1]);
            list.SetItemText(i, 2, rows[i][2]);
            list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
    }
    // Reads one column from top to bottom in the current row order. The text is copied into the
    // vector within the same expression, while the temporary returned by GetItemText still exists.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> v;
        for (int i = 0; i < list.GetItemCount(); ++i) v.emplace_back(static_cast<const char*>(list.GetItemText(i, c)));
        return v;
    }
    std::vector<DWORD_PTR> Data() const {
        std::vector<DWORD_PTR> v;
        for (int i = 0; i < list.GetItemCount(); ++i) v.push_back(list.GetItemData(i));
        return v;
    }
};

TEST_F(ListCtrl, SortClassOrdersRowsAndGivesTheirDataBack) {
    struct Case {
        int col;
        bool asc;
        XTSortType type;
        std::vector<std::string> codes;
    } cases[] = {
        {0, true, xtSortString, {"0050", "1101", "2317", "2330"}},
        {0, false, xtSortString, {"2330", "2317", "1101", "0050"}},
        {2, true, xtSortDecimal, {"1101", "2317", "0050", "2330"}},   // equal prices keep their order
        {2, false, xtSortDecimal, {"2330", "2317", "0050", "1101"}},
        {2, true, xtSortString, {"2330", "2317", "0050", "1101"}},    // "1025.5" < "180" < "33.2" as text
    };
    // The cases share one list, so each sort starts from the order the last one left. That matters
    // for the tie: the second case leaves 2317 above 0050, and the price sorts must keep it so.
    // Started from the first case's order, 0050 would come first.
    for (const Case& c : cases) {
        {
            // The inner block ends the sorter's life, so its destructor has run before rows and
            // data are read.
            CXTSortClass sort(&list, c.col);
            sort.Sort(c.asc, c.type);
        }
        EXPECT_EQ(Column(0), c.codes) << c.col << " " << c.asc;
        // Each row still carries its own data.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            std::string code = static_cast<const char*>(list.GetItemText(i, 0));
            // Rebuilds the number given in SetUp from the code: 2330 was row 0 and got 100, 0050
            // was row 3 and got 103.
            DWORD_PTR want = code == "2330" ? 100 : code == "1101" ? 101 : code == "2317" ? 102 : 103;
            EXPECT_EQ(list.GetItemData(i), want) << code;
        }
    }
}

TEST_F(ListCtrl, HeaderTakesTheSortMarkAndSortListSortsByText) {
    EXPECT_EQ(list.SetSortImage(1, FALSE), -1);  // kept before the header is subclassed
    ASSERT_TRUE(list.SubclassHeader());
    ASSERT_NE(list.GetFlatHeaderCtrl(), nullptr);
    // Starts as TRUE so that the FALSE read below can come only from the call.
    BOOL asc = TRUE;
    EXPECT_EQ(list.GetFlatHeaderCtrl()->GetSortedCol(&asc), 1);
    EXPECT_FALSE(asc);
    EXPECT_TRUE(list.SubclassHeader());  // once is enough

    EXPECT_TRUE(list.SortList(0, true));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"0050", "1101", "2317", "2330"}));
    EXPECT_EQ(list.GetFlatHeaderCtrl()->GetSortedCol(&asc), 0);
    EXPECT_TRUE(asc);
    // Columns run from 0 to 2, so 3 is one past the end. Neither refused call may move the mark
    // from column 0.
    EXPECT_FALSE(list.SortList(3, true));  // no such column
    EXPECT_FALSE(list.SortList(-1, true));
    EXPECT_EQ(list.GetSortedCol(), 0);
    RenderPng(owner.m_hWnd, home.str() + "/list.png");
}

TEST_F(ListCtrl, ColumnSizingCanBeSwitchedOff) {
    ASSERT_TRUE(list.SubclassHeader());
    HWND header = list.GetFlatHeaderCtrl()->m_hWnd;
    // Presses at x, moves by dx with the button still held and releases there; y = 8 stays inside
    // the header.
    auto drag = [&](int x, int dx) {
        win32ui::SimulateMouse(header, WM_LBUTTONDOWN, x, 8, MK_LBUTTON);
        win32ui::SimulateMouse(header, WM_MOUSEMOVE, x + dx, 8, MK_LBUTTON);
        win32ui::SimulateMouse(header, WM_LBUTTONUP, x + dx, 8, 0);
        win32ui::PumpPendingMessages();
    };
    list.DisableColumnSizing(true);
    // Since this drag must change nothing, the border is still at 60 for the second drag, which
    // then gives 60 + 30 = 90.
    drag(60, 30);
    EXPECT_EQ(list.GetColumnWidth(0), 60);
    list.DisableColumnSizing(false);
    drag(60, 30);
    EXPECT_EQ(list.GetColumnWidth(0), 90);
}

TEST_F(ListCtrl, AutoSizeFitsTextsAndCaptions) {
    // A width of 5 is too small for the texts, so any growth must come from the auto-sizing.
    list.SetColumnWidth(0, 5);
    list.SetColumnWidth(1, 5);
    list.AutoSizeColumn(1);
    EXPECT_EQ(list.GetColumnWidth(0), 5);  // only the one asked for
    int name = list.GetColumnWidth(1);
    EXPECT_GT(name, 40);  // the longest name, "元大台灣50"
    list.SetItemText(3, 1, "元");
    // -1 sizes all columns, so column 0 now grows too.
    list.AutoSizeColumn(-1);
    EXPECT_GT(list.GetColumnWidth(0), 5);
    EXPECT_LT(list.GetColumnWidth(1), name);  // now the caption or "台積電" is the widest
    EXPECT_GT(list.GetColumnWidth(1), 5);
}

TEST_F(ListCtrl, ExtendedStylesAreModified) {
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The first argument removes styles, the second adds them, and the result is the set in force
    // before the change.
    EXPECT_EQ(list.ModifyExtendedStyle(0, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES), static_cast<DWORD>(LVS_EX_FULLROWSELECT));
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES));
    list.ModifyExtendedStyle(LVS_EX_FULLROWSELECT, 0);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES));
}
