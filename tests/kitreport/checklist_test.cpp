// The kit's check list box: ticks by the keyboard per check style, notices
// to the parent, the kit's face on created and dialog-made lists.
#include "kit/xtchecklistbox.h"
#include "kit_fixture.h"

namespace {

// One row of the table at INSTANTIATE_TEST_SUITE_P: SpaceTicksTheCurrentItemByItsStyle gives an
// item the check `before`, presses Space once and compares. The row {BS_AUTOCHECKBOX, 1, 0, true}
// reads: a ticked item loses its tick and the parent hears of it.
struct TickCase {
    UINT style;
    int before;
    int after;     // the item's check after Space
    bool noticed;  // CLBN_CHKCHANGE reached the parent
};

// Serves both TEST_P and TEST_F. Only the TEST_P bodies have a parameter; GetParam() in a TEST_F
// body ends the run.
class CheckList : public KitTest, public ::testing::WithParamInterface<TickCase> {
protected:
    COwnerWnd owner;
    void SetUp() override {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 240, nullptr, nullptr));
    }
    // Adds up the recorded (id, code) pairs that match; each comparison counts as 0 or 1.
    int Notices(UINT id) const {
        int n = 0;
        for (auto& c : owner.commands) n += c.first == id && c.second == CLBN_CHKCHANGE;
        return n;
    }
};

// The press carries the text " " as a real key would, the release none. Pumping afterwards lets
// posted messages arrive before the caller checks anything.
void Space(HWND h) {
    win32ui::SimulateKey(h, VK_SPACE, true, 0, " ");
    win32ui::SimulateKey(h, VK_SPACE, false);
    win32ui::PumpPendingMessages();
}

}  // namespace

TEST_P(CheckList, SpaceTicksTheCurrentItemByItsStyle) {
    const TickCase& c = GetParam();
    CXTCheckListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED,
                            CRect(10, 10, 200, 120), &owner, 6675));
    list.SetCheckStyle(c.style);
    for (const char* s : {"上市", "上櫃", "期貨", "選擇權"}) list.AddString(s);
    // Index 2 is the third of the four strings; index 1 is left alone and looked at later as the
    // neighbour that must not change.
    list.SetCheck(2, c.before);
    list.SetCurSel(2);
    list.SetFocus();
    Space(list.m_hWnd);
    EXPECT_EQ(list.GetCheck(2), c.after);
    EXPECT_EQ(list.GetCheck(1), 0);  // the others stay
    if (c.noticed) EXPECT_GE(Notices(6675), 1);
    else EXPECT_EQ(Notices(6675), 0);
}

// The three-state row covers only the step from 0 to 1, not the third state.
INSTANTIATE_TEST_SUITE_P(Kit, CheckList,
                         ::testing::Values(TickCase{BS_AUTOCHECKBOX, 0, 1, true}, TickCase{BS_AUTOCHECKBOX, 1, 0, true},
                                           TickCase{BS_AUTO3STATE, 0, 1, true}));

TEST_F(CheckList, DialogListBecomesAKitCheckListInTheKitFace) {
    // As a dialog's template makes it: a bare list box window.
    InitCommonControls();
    HWND h = ::CreateWindowEx(0, WC_LISTBOX, "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED,
                              10, 10, 190, 110, owner.m_hWnd, reinterpret_cast<HMENU>(6670), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    CXTCheckListBox list;
    // Finds the window by the id 6670, which CreateWindowEx took in its menu argument, as it does
    // for child windows.
    ASSERT_TRUE(list.SubclassDlgItem(6670, &owner));
    EXPECT_EQ(list.m_hWnd, h);
    list.AddString("台灣證券交易所");
    list.SetCheck(0, 1);
    EXPECT_EQ(list.GetCheck(0), 1);
    ASSERT_NE(list.GetFont(), nullptr);
    LOGFONT lf{};
    list.GetFont()->GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Segoe UI");
    // A negative height asks for 12 units of character height, not of the whole line cell.
    EXPECT_EQ(lf.lfHeight, -12);
    // The object lets go of the window while it still exists; the window was made by hand and is
    // destroyed by hand next.
    list.UnsubclassWindow();
    ::DestroyWindow(h);
}
