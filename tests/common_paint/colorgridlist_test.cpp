// The owner-drawn colour list: its texts of colours, its colour columns, the
// row height it asks for, the pop-up a click opens on a colour cell (and only
// there), the answers it hands to its parent, and its picture.
#include "common/paint/colorgridlist.h"

#include "dizi/mycolorpopup.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A COLORREF keeps red in its low byte while the text reads red first, so "4080FF" (red 40, green
// 80, blue FF) becomes 0xFF8040. The list has no window here: both conversions have to work on a
// bare object.
TEST(ColorGridList, TextsOfColoursAndBack)
{
    CColorGridListCtrl list;
    // Fewer than six characters give -1. Six characters with something other than digits and
    // capital A to F give 0 rather than -1, so "ff0000" reads as black. Of a longer text the first
    // six count: "0000FF99" reads as "0000FF", which is 0xFF0000.
    struct Case {
        const char* text;
        int colour;
    } const reads[] = {
        {"FF0000", 0x0000FF}, {"00FF00", 0x00FF00}, {"4080FF", 0xFF8040}, {"FF00", -1}, {"FF000", -1},
        {"GG0000", 0x000000}, {"ff0000", 0x000000}, {"0000FF99", 0xFF0000},
    };
    for (const Case& c : reads) EXPECT_EQ(list.TextToColor(c.text), c.colour) << c.text;
    EXPECT_STREQ(list.ColorToText(0x00FF8040).GetString(), "4080FF");
    EXPECT_STREQ(list.ColorToText(RGB(1, 2, 3)).GetString(), "010203");
}

// The parent of a list: the notifications it was sent.
class CListOwner : public CWnd {
public:
    // Codes in order of arrival; a test clears them before an action and then compares the whole
    // vector, so a doubled notification fails as well as a missing one.
    std::vector<UINT> codes;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // 1225 is the control ID that SetUp gives the list, so commands of other controls are not
        // recorded. The message still goes on to the base class.
        if (LOWORD(wParam) == 1225) codes.push_back(HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ColorGridListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "colours", WS_OVERLAPPED, 0, 0, 360, 200, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 360, 200), &owner, 1225));
        list.InsertColumn(0, "欄位", LVCFMT_LEFT, 120);
        for (int i = 1; i <= 3; ++i) list.InsertColumn(i, "樣式", LVCFMT_CENTER, 70);
        // Colour columns are checked against the header, so the four columns have to be inserted
        // first; their valid indexes are 0 to 3.
        EXPECT_FALSE(list.SetColorColumn(4)) << "beyond the header's columns";
        for (int i = 1; i <= 3; ++i) ASSERT_TRUE(list.SetColorColumn(i));
        const char* names[] = {"成交價", "漲跌", "買進"};
        // Row r holds columns 1 to 3. Values from 0 up are colours, negative ones are rule numbers
        // stored as plain text. The click test relies on row 2, column 2 starting as 0xFF8040,
        // text "4080FF".
        const int values[][3] = {{-2, 0x0000FF, 0x00FF00}, {-3, -1, 0xFFFFFF}, {0x00C0C0, 0xFF8040, 0x000000}};
        for (int r = 0; r < 3; ++r) {
            list.InsertItem(r, names[r]);
            for (int c = 0; c < 3; ++c) {
                const int v = values[r][c];
                if (v < 0) list.SetItemText(r, c + 1, v == -1 ? "-1" : v == -2 ? "-2" : "-3");
                else ASSERT_TRUE(list.SetCellColor(r, c + 1, static_cast<COLORREF>(v)));
            }
        }
    }
    // The child goes first, while the parent it reports to still has its window.
    void TearDown() override {
        list.DestroyWindow();
        owner.DestroyWindow();
    }
    // Sends a full click at the cell's centre in client coordinates. SendMessage returns after the
    // list has handled each message, so callers can check the result at once.
    void ClickCell(int row, int column) {
        const CPoint at = list.GetCellRect(row, column).CenterPoint();
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    CListOwner owner;
    CColorGridListCtrl list;
};

TEST_F(ColorGridListWindow, IsOwnerDrawnWithRowsFourPixelsTallerAndColumnsOfColours)
{
    EXPECT_TRUE(list.GetStyle() & LVS_OWNERDRAWFIXED);
    EXPECT_TRUE(list.GetStyle() & LVS_REPORT);
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_FALSE(list.IsColorColumn(0));
    EXPECT_TRUE(list.IsColorColumn(3));
    CRect first, second;
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    // The font's height and the 4 pixels the list adds when it is measured.
    CDC* dc = list.GetDC();
    CFont* font = list.GetFont();
    // GetFont may give null when no font was set; the stock GUI font then stands in for the
    // measurement.
    CGdiObject* old = font ? dc->SelectObject(font) : dc->SelectStockObject(DEFAULT_GUI_FONT);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SelectObject(old);
    list.ReleaseDC(dc);
    // The distance between two row tops is the full row pitch.
    EXPECT_EQ(second.top - first.top, tm.tmHeight + 4);
    // Measuring again must start from the font, not from the present row height, or each call
    // would add another 4 pixels.
    list.RemeasureRows();
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    EXPECT_EQ(second.top - first.top, tm.tmHeight + 4) << "measured again, the same height";
    int value = 0;
    EXPECT_TRUE(list.GetCellColor(2, 2, &value));
    EXPECT_EQ(value, 0xFF8040);
    EXPECT_FALSE(list.GetCellColor(0, 0, &value)) << "not a colour column";
    EXPECT_FALSE(list.SetCellColor(0, 0, 0));
    // The picture is written only when the environment names a directory; no check depends on it.
    if (const char* dir = std::getenv("SORVIK_PICS_DIR")) {
        owner.ShowWindow(SW_SHOWNA);
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(list.GetSafeHwnd(), (std::string(dir) + "/colorgridlist.png").c_str());
    }
}

TEST_F(ColorGridListWindow, AClickOnAColourCellOpensThePopUpWhoseAnswerReachesTheParent)
{
    // Without a palette a colour cell opens nothing; neither does a text cell.
    ClickCell(1, 2);
    EXPECT_FALSE(list.GetEditCell(nullptr, nullptr));
    EXPECT_EQ(list.GetSelectedRow(), 1);
    const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // A palette of no colours is refused even though the pointer is valid.
    EXPECT_FALSE(list.SetPalette(0, palette, 0));
    ASSERT_TRUE(list.SetPalette(3, palette, 0));
    int count = 0, extra = -1;
    COLORREF* colours = nullptr;
    ASSERT_TRUE(list.GetPalette(0, 1, &count, &colours, &extra));
    EXPECT_EQ(count, 3);
    ClickCell(0, 0);
    EXPECT_FALSE(list.GetEditCell(nullptr, nullptr));
    // The header opens nothing either.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));
    EXPECT_FALSE(list.GetEditCell(nullptr, nullptr));

    struct Case {
        bool pick;   // a colour picked in the pop-up, else Escape
        UINT answer;
        const char* text;
    } const cases[] = {
        {false, CColorGridListCtrl::kNotifyCancelled, "4080FF"},   // unchanged
        {true, CColorGridListCtrl::kNotifyChosen, "0000FF"},
    };
    // The order matters: Escape comes first and must leave the text from SetUp, then the pick
    // changes the same cell.
    for (const Case& c : cases) {
        owner.codes.clear();
        ClickCell(2, 2);
        int row = -1, column = -1;
        ASSERT_TRUE(list.GetEditCell(&row, &column));
        EXPECT_EQ(row, 2);
        EXPECT_EQ(column, 2);
        auto* popup = dynamic_cast<CMyXTColorPopup*>(CWnd::GetFocus());
        ASSERT_TRUE(popup) << "the pop-up has the focus";
        // The handle is kept because the pop-up object may be gone once it has answered; IsWindow
        // needs only the handle.
        const HWND h = popup->GetSafeHwnd();
        if (c.pick) {
            // Cell 2 is the third palette colour, RGB(0, 0, 255), hence the expected text
            // "0000FF".
            const CPoint at = popup->GetCellRect(2).CenterPoint();
            win32ui::SimulateMouse(h, WM_MOUSEMOVE, at.x, at.y, 0);
            win32ui::SimulateMouse(h, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
            win32ui::SimulateMouse(h, WM_LBUTTONUP, at.x, at.y, 0);
        } else {
            ::SendMessage(h, WM_KEYDOWN, VK_ESCAPE, 1);
        }
        win32ui::PumpPendingMessages();
        EXPECT_FALSE(::IsWindow(h));
        EXPECT_EQ(owner.codes, std::vector<UINT>{c.answer});
        EXPECT_FALSE(list.GetEditCell(nullptr, nullptr));
        EXPECT_STREQ(list.GetItemText(2, 2).GetString(), c.text);
    }
    list.ResetEditCell();
    EXPECT_EQ(list.GetSelectedRow(), -1);
}

// A click anywhere on a row selects it, also beside the cells; only a colour
// cell opens the pop-up.
TEST_F(ColorGridListWindow, AClickBesideTheCellsSelectsTheRow)
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const COLORREF palette[] = {RGB(255, 0, 0), RGB(0, 255, 0)};
    // With a palette set, a click on a colour cell would open the pop-up, so the last check fails
    // if the point beside the cells is taken for one.
    ASSERT_TRUE(list.SetPalette(2, palette, 0));
    CRect last = list.GetCellRect(2, 3);
    ASSERT_FALSE(last.IsRectEmpty());
    // The columns take 120 + 3 * 70 = 330 of the window's 360 pixels, so 12 pixels past the last
    // one is still inside the list.
    const CPoint beside(last.right + 12, last.CenterPoint().y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(beside.x, beside.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(beside.x, beside.y));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_FALSE(list.GetEditCell(nullptr, nullptr));
}

} // namespace
