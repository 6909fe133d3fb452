// The kit's small controls: button, list header with frozen columns,
// hyperlink, colour picker with its pop-up, flat combo box, kit edit.
#include "kit/xtbutton.h"
#include "kit/xtcolorpicker.h"
#include "kit/xtcontrols.h"
#include "kit/xtheaderctrl.h"
#include "kit/xtpedit.h"
#include "kit_fixture.h"

namespace {

// A full left click in client coordinates of h. The release passes no button flag, since the
// button is up by then, and the pump delivers what the click posted before the caller checks.
void Click(HWND h, CPoint pt) {
    win32ui::SimulateMouse(h, WM_LBUTTONDOWN, pt.x, pt.y, MK_LBUTTON);
    win32ui::SimulateMouse(h, WM_LBUTTONUP, pt.x, pt.y, 0);
    win32ui::PumpPendingMessages();
}

// Counts over the owner's whole life, as nothing clears its list. Expected numbers are therefore
// running totals: in the colour picker test the second cancel makes 2, not 1.
int CommandCount(const COwnerWnd& owner, UINT id, UINT code) {
    int n = 0;
    for (auto& c : owner.commands) n += c.first == id && c.second == code;
    return n;
}

// A picker that answers the drop-down request itself (as a program's own
// picker with its own pop-up does).
class COwnPopupPicker : public CXTColorPicker {
public:
    int requests = 0;
    // The derived class's map is searched before the base class's, so this handler takes the
    // request and the base one does not see it.
    LRESULT OnOwnDropDown(WPARAM, LPARAM) {
        ++requests;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnPopupPicker, CXTColorPicker)
    ON_MESSAGE(XTWM_COLORPICKER_DROPDOWN, OnOwnDropDown)
END_MESSAGE_MAP()

} // namespace

// The controls are locals of each test body, so they are gone before the owner, a fixture member,
// is destroyed.
class Controls : public KitTest {
protected:
    sorvik::test::TempHome home;
    COwnerWnd owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 320, nullptr, nullptr));
    }
};

TEST_F(Controls, ButtonDrawsTheKitLookAndClicksReachTheParent) {
    CXTButton button;
    ASSERT_TRUE(button.Create("登入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &owner, 1));
    // The call returns the style it replaces, here the one a new button starts with.
    EXPECT_EQ(button.SetXButtonStyle(0x1010), static_cast<DWORD>(BS_XT_WINXP_COMPAT));
    EXPECT_EQ(button.GetXButtonStyle(), 0x1010u);
    Click(button.m_hWnd, CPoint(50, 15));
    EXPECT_EQ(CommandCount(owner, 1, BN_CLICKED), 1);

    QImage img = RenderPng(button.m_hWnd, home.str() + "/button.png");
    // 110 - 10 = 100 pixels wide. An empty image from a failed rendering stops the test here,
    // before any pixel is read.
    ASSERT_EQ(img.width(), 100);
    EXPECT_EQ(QColor(img.pixel(8, 15)), QColor(0xF6, 0xF7, 0xF9));  // the face
    // Checked, the button shows the selection tint.
    button.SetChecked(TRUE);
    // Set on top of the check: while both hold, the pushed colour wins, and clearing this state
    // below brings out the checked tint. All three states are read at the same point, (8, 15).
    button.SetStateX(TRUE);
    EXPECT_TRUE(button.GetChecked());
    img = RenderPng(button.m_hWnd, home.str() + "/button2.png");
    EXPECT_EQ(QColor(img.pixel(8, 15)), QColor(0xCF, 0xE0, 0xF5));  // pushed
    button.SetStateX(FALSE);
    img = RenderPng(button.m_hWnd, home.str() + "/button3.png");
    EXPECT_EQ(QColor(img.pixel(8, 15)), QColor(0xD6, 0xE6, 0xF8));  // checked
    // A derived theme draws every button that has no theme of its own.
    struct CRedTheme : CXTButtonTheme {
        // Fills the whole item rectangle, so the pixel in the middle, where the caption would be,
        // must be red too.
        void DrawItem(LPDRAWITEMSTRUCT dis, CXTButton*) override {
            CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(255, 0, 0));
        }
    };
    CXTButtonTheme::SetDefaultTheme(new CRedTheme);
    button.Invalidate();
    img = RenderPng(button.m_hWnd, home.str() + "/button4.png");
    EXPECT_EQ(QColor(img.pixel(50, 15)), QColor(255, 0, 0));
    // The default theme is shared state that outlives this test; left in place, it would paint the
    // buttons of later tests red.
    CXTButtonTheme::SetDefaultTheme(nullptr);
}

TEST_F(Controls, FrozenHeaderColumnsKeepTheirWidth) {
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 400, 200), &owner, 1225));
    list.InsertColumn(0, "代碼", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "名稱", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "價", LVCFMT_RIGHT, 60);
    CXTHeaderCtrl header;
    ASSERT_TRUE(header.SubclassDlgItem(0, &list));  // the list's header is its child 0
    header.FreezeColumn(0);
    EXPECT_TRUE(header.IsColFrozen(0));
    EXPECT_FALSE(header.IsColFrozen(1));
    // Presses at x, moves by dx with the button held and lets go there. Starting on a divider,
    // this resizes the column to its left.
    auto drag = [&](int x, int dx) {
        win32ui::SimulateMouse(header.m_hWnd, WM_LBUTTONDOWN, x, 8, MK_LBUTTON);
        win32ui::SimulateMouse(header.m_hWnd, WM_MOUSEMOVE, x + dx, 8, MK_LBUTTON);
        win32ui::SimulateMouse(header.m_hWnd, WM_LBUTTONUP, x + dx, 8, 0);
        win32ui::PumpPendingMessages();
    };
    // Column 0 is 80 wide, so its right edge is at x = 80, and the divider there counts as column
    // 0's.
    EXPECT_EQ(header.HitTestDivider(CPoint(80, 8)), 0);
    drag(80, 40);
    EXPECT_EQ(list.GetColumnWidth(0), 80);
    // Column 1 runs from 80 to 180, and 100 + 30 gives 130. The start point is right only because
    // the frozen column kept its 80 in the drag before.
    drag(180, 30);
    EXPECT_EQ(list.GetColumnWidth(1), 130);
    header.UnfreezeColumn(0);
    // The same divider as in the refused drag, now free to move: 80 + 20 = 100.
    drag(80, 20);
    EXPECT_EQ(list.GetColumnWidth(0), 100);

    // Returns the column sorted before, -1 for none; FALSE marks the new sort as descending.
    EXPECT_EQ(header.SetSortImage(1, FALSE), -1);
    // Starts as TRUE so that the FALSE found below must have been written by GetSortedCol.
    BOOL asc = TRUE;
    EXPECT_EQ(header.GetSortedCol(&asc), 1);
    EXPECT_FALSE(asc);
    RenderPng(owner.m_hWnd, home.str() + "/header.png");
    // The header window belongs to the list, so the object gives it up before the two locals are
    // destroyed.
    header.UnsubclassWindow();
}

TEST_F(Controls, HyperlinkReportsClicksAndTurnsVisited) {
    CXTHyperLink link;
    ASSERT_TRUE(link.Create("連結", WS_CHILD | WS_VISIBLE, CRect(10, 10, 120, 30), &owner, 6539));
    ASSERT_TRUE(link.SubclassWindow(link.Detach()));  // as SubclassDlgItem does for a dialog's static
    // COLORREF values hold blue in the high byte: 0xFF0000 is blue and 0x0000FF red. The visited
    // colour 0x800080 reads the same both ways, so it matches the QColor counted below.
    link.SetColors(0xFF0000, 0x800080, 0x0000FF);
    EXPECT_EQ(link.GetVisitedColor(), 0x800080u);
    EXPECT_FALSE(link.IsVisited());
    Click(link.m_hWnd, CPoint(10, 10));
    EXPECT_EQ(CommandCount(owner, 6539, STN_CLICKED), 1);
    EXPECT_TRUE(link.IsVisited());
    QImage img = RenderPng(link.m_hWnd, home.str() + "/link.png");
    int visited = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) visited += QColor(img.pixel(x, y)) == QColor(0x80, 0x00, 0x80);
    // Only exact matches are counted, so the test asks for a modest minimum, not a number that
    // would depend on the font.
    EXPECT_GT(visited, 10);  // text and underline in the visited colour
}

TEST_F(Controls, ColorPickerOpensItsPopupAndTakesTheChosenColour) {
    CXTColorPicker picker;
    ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 34), &owner, 1101));
    picker.SetColor(RGB(255, 0, 0));
    picker.SetDefaultColor(RGB(0, 255, 0));
    picker.ModifyCPStyle(0, CPS_XT_SHOW3DSELECTION | CPS_XT_DEFAULT);
    Click(picker.m_hWnd, CPoint(40, 12));
    ASSERT_TRUE(picker.IsPopupOpen());
    EXPECT_EQ(CommandCount(owner, 1101, CPN_XT_DROPDOWN), 1);
    // The open pop-up holds the mouse capture, which is how the test gets its handle. If another
    // window had it, the cast would give null and the assertion would stop the test.
    HWND hPopup = ::GetCapture();
    auto* popup = dynamic_cast<CXTColorPopup*>(CWnd::FromHandlePermanent(hPopup));
    ASSERT_NE(popup, nullptr);
    RenderPng(hPopup, home.str() + "/colors.png");
    // The cell of a colour of the palette: pick it.
    int index = -1;
    for (int i = 0; i < popup->GetColorCount(); ++i)
        if (popup->GetColor(i) == RGB(0, 160, 160)) index = i;
    // The index stays -1 if the palette lacks the colour; the test must stop then, because
    // negative indexes do not name palette cells.
    ASSERT_GE(index, 0);
    Click(hPopup, popup->GetCellRect(index).CenterPoint());
    // Choosing destroys the window, so the old handle and popup pointer are dead from here and
    // both are fetched again after each reopening.
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_FALSE(picker.IsPopupOpen());
    EXPECT_EQ(picker.GetColor(), RGB(0, 160, 160));
    EXPECT_EQ(CommandCount(owner, 1101, CPN_XT_SELENDOK), 1);
    EXPECT_EQ(CommandCount(owner, 1101, CPN_XT_CLOSEUP), 1);
    // The automatic choice gives the default colour; Escape cancels.
    Click(picker.m_hWnd, CPoint(40, 12));
    hPopup = ::GetCapture();
    popup = dynamic_cast<CXTColorPopup*>(CWnd::FromHandlePermanent(hPopup));
    ASSERT_NE(popup, nullptr);
    // Index -2 is the automatic cell, outside the palette's 0 to GetColorCount() - 1.
    Click(hPopup, popup->GetCellRect(-2).CenterPoint());
    EXPECT_EQ(picker.GetColor(), RGB(0, 255, 0));
    Click(picker.m_hWnd, CPoint(40, 12));
    hPopup = ::GetCapture();
    ASSERT_TRUE(picker.IsPopupOpen());
    win32ui::SimulateKey(hPopup, VK_ESCAPE, true);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(::IsWindow(hPopup));
    // Still the green of the choice before: cancelling leaves the colour as it was.
    EXPECT_EQ(picker.GetColor(), RGB(0, 255, 0));
    EXPECT_EQ(CommandCount(owner, 1101, CPN_XT_SELENDCANCEL), 1);
    // A press outside the pop-up cancels it too.
    Click(picker.m_hWnd, CPoint(40, 12));
    hPopup = ::GetCapture();
    ASSERT_TRUE(picker.IsPopupOpen());
    // The point is in the pop-up's client coordinates, so -50, -50 lies above and to the left of
    // it. The press goes to the pop-up because, holding the capture, it gets presses made
    // elsewhere as well.
    win32ui::SimulateMouse(hPopup, WM_LBUTTONDOWN, -50, -50, MK_LBUTTON);
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(picker.IsPopupOpen());
    EXPECT_EQ(CommandCount(owner, 1101, CPN_XT_SELENDCANCEL), 2);

    // A picker with a pop-up of its own gets the request instead.
    COwnPopupPicker own;
    ASSERT_TRUE(own.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(100, 10, 180, 34), &owner, 1102));
    Click(own.m_hWnd, CPoint(40, 12));
    EXPECT_EQ(own.requests, 1);
    // The handler only counted the request, so the kit's own pop-up must not have opened beside
    // it.
    EXPECT_FALSE(own.IsPopupOpen());
}

TEST_F(Controls, FlatComboShowsItsSelectionAndKitEditIsKnown) {
    CXTFlatComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 200), &owner, 6514));
    combo.AddString("主機一");
    combo.AddString("主機二");
    combo.SetCurSel(1);
    QImage img = RenderPng(combo.m_hWnd, home.str() + "/combo.png");
    ASSERT_GT(img.width(), 0);
    // Column 0 at half height lies on the left frame line. The height is taken from the image
    // because a drop-down combo's creation rectangle also covers its list.
    EXPECT_EQ(QColor(img.pixel(0, img.height() / 2)), QColor(0xC6, 0xCB, 0xD1));  // the flat frame
    int dark = 0;
    // Stays clear of the frame at the left, top and bottom, so that the dark pixels counted come
    // from the text.
    for (int x = 5; x < 80; ++x)
        for (int y = 2; y < img.height() - 2; ++y) dark += QColor(img.pixel(x, y)).lightness() < 100;
    EXPECT_GT(dark, 10);  // the selected text

    CXTPEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 200, 84), &owner, 6510));
    EXPECT_TRUE(CXTPEdit::IsKitEdit(edit.m_hWnd));
    // The combo is a kit control too, yet must not pass as a kit edit.
    EXPECT_FALSE(CXTPEdit::IsKitEdit(combo.m_hWnd));
    edit.SetWindowText("abc");
    CString s;
    edit.GetWindowText(s);
    EXPECT_EQ(s, "abc");
}
