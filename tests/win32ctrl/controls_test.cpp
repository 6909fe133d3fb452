// Each control family: what a person's action (or the program's message)
// tells the parent, and the messages that read and change the control.
#include "ctrl_fixture.h"
#include "win32/commctrlex.h"

#include <QImage>

#include <thread>

namespace {

// One user action per control family and the notification it must produce.
struct NotifyCase {
    const char* name;
    const char* cls;
    DWORD style;
    int w, h;
    // Runs before the test clears the parent's record, so messages it causes never count toward
    // the result. Use it for the state an action needs, such as the items a list must hold before
    // an arrow key can move in it.
    void (*prepare)(HWND);
    // The action under test. Both steps are plain function pointers, so the lambdas in the table
    // cannot capture: whatever a row needs must come from the window handle.
    void (*act)(HWND);
    UINT msg;
    // The third argument of the parent's Has check. For WM_COMMAND and WM_NOTIFY rows it is the
    // notification code; for the WM_HSCROLL rows it is the scroll request, such as SB_LINEDOWN.
    UINT code;
};

// Stands in for a missing preparation, so the test can call prepare without testing it for null.
void NoPrep(HWND) {}

// The name in each row also becomes the test's name, so names must still differ once their spaces
// and hyphens have turned into underscores. Controls get the size given in the row, and the click
// points are client coordinates chosen for that size: the scroll bar is 160 wide, so x = 155 lands
// on its right arrow.
const NotifyCase kCases[] = {
    {"push button click", WC_BUTTON, BS_PUSHBUTTON, 80, 24, NoPrep, [](HWND h) { Click(h, 10, 10); }, WM_COMMAND, BN_CLICKED},
    {"check box click", WC_BUTTON, BS_AUTOCHECKBOX, 120, 20, NoPrep, [](HWND h) { Click(h, 6, 8); }, WM_COMMAND, BN_CLICKED},
    {"BM_CLICK", WC_BUTTON, BS_PUSHBUTTON, 80, 24, NoPrep, [](HWND h) { SendMessage(h, BM_CLICK, 0, 0); }, WM_COMMAND, BN_CLICKED},
    {"edit typing", WC_EDIT, WS_BORDER, 120, 22, NoPrep, [](HWND h) { Key(h, 'A', "a"); }, WM_COMMAND, EN_CHANGE},
    {"edit WM_SETTEXT", WC_EDIT, WS_BORDER, 120, 22, NoPrep, [](HWND h) { SetWindowText(h, "x"); }, WM_COMMAND, EN_CHANGE},
    {"edit focus", WC_EDIT, WS_BORDER, 120, 22, NoPrep, [](HWND h) { SetFocus(h); }, WM_COMMAND, EN_SETFOCUS},
    {"combo arrow key", WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 100,
     [](HWND h) {
         SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("甲"));
         SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("乙"));
         // Starts on the first item so that Down has a second one to move to; with nothing below
         // the selection there would be no change to report.
         SendMessage(h, CB_SETCURSEL, 0, 0);
     },
     [](HWND h) { Key(h, VK_DOWN); }, WM_COMMAND, CBN_SELCHANGE},
    {"combo arrow key ends ok", WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 100,
     [](HWND h) {
         // Unlike the row before, no item is selected here, so Down makes the first selection
         // rather than moving an existing one.
         SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("甲"));
         SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("乙"));
     },
     [](HWND h) { Key(h, VK_DOWN); }, WM_COMMAND, CBN_SELENDOK},
    {"combo drop down", WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 100, NoPrep, [](HWND h) { SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0); },
     WM_COMMAND, CBN_DROPDOWN},
    {"combo close up", WC_COMBOBOX, CBS_DROPDOWNLIST, 120, 100, NoPrep,
     [](HWND h) {
         // The list has to be open before it can close. Opening it also sends CBN_DROPDOWN, which
         // does no harm because the test asks whether CBN_CLOSEUP is among the messages, not
         // whether it is the sole one.
         SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
         SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
     },
     WM_COMMAND, CBN_CLOSEUP},
    {"combo edit typing", WC_COMBOBOX, CBS_DROPDOWN, 120, 100, NoPrep, [](HWND h) { Key(h, 'B', "b"); }, WM_COMMAND, CBN_EDITCHANGE},
    {"list box arrow key", WC_LISTBOX, LBS_NOTIFY | WS_BORDER, 120, 80,
     [](HWND h) {
         // With three rows and the selection on row 0, Down moves to row 1. LB_SETCURSEL sets the
         // start without a notification of its own.
         for (const char* s : {"一", "二", "三"}) SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
         SendMessage(h, LB_SETCURSEL, 0, 0);
     },
     [](HWND h) { Key(h, VK_DOWN); }, WM_COMMAND, LBN_SELCHANGE},
    {"list box double click", WC_LISTBOX, LBS_NOTIFY | WS_BORDER, 120, 80,
     [](HWND h) { SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("一")); },
     [](HWND h) {
         // Windows delivers a double click as down, up, double-click, up: the second press arrives
         // as WM_LBUTTONDBLCLK in place of a second WM_LBUTTONDOWN. The four messages keep that
         // order.
         win32ui::SimulateMouse(h, WM_LBUTTONDOWN, 10, 6, MK_LBUTTON);
         win32ui::SimulateMouse(h, WM_LBUTTONUP, 10, 6, 0);
         win32ui::SimulateMouse(h, WM_LBUTTONDBLCLK, 10, 6, MK_LBUTTON);
         win32ui::SimulateMouse(h, WM_LBUTTONUP, 10, 6, 0);
     },
     WM_COMMAND, LBN_DBLCLK},
    {"static with SS_NOTIFY", WC_STATIC, SS_NOTIFY, 80, 20, NoPrep, [](HWND h) { Click(h, 5, 5); }, WM_COMMAND, STN_CLICKED},
    {"tab click", WC_TABCONTROL, 0, 240, 120,
     [](HWND h) {
         TCITEM it{};
         it.mask = TCIF_TEXT;
         // TCITEM declares its text pointer as non-const because the same structure also receives
         // text; the cast is needed to pass a literal when inserting.
         it.pszText = const_cast<char*>("第一頁");
         SendMessage(h, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
         it.pszText = const_cast<char*>("第二頁");
         SendMessage(h, TCM_INSERTITEM, 1, reinterpret_cast<LPARAM>(&it));
     },
     [](HWND h) {
         // Tab widths depend on the text and the font, so the test asks for the rectangle and
         // clicks its middle. It takes tab 1 because tab 0 is already current, and clicking the
         // current tab changes nothing.
         RECT r{};
         SendMessage(h, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
         Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
     },
     WM_NOTIFY, TCN_SELCHANGE},
    {"spin up", UPDOWN_CLASS, 0, 16, 24, [](HWND h) { SendMessage(h, UDM_SETRANGE32, 0, 10); },
     [](HWND h) { Click(h, 8, 4); }, WM_NOTIFY, UDN_DELTAPOS},
    {"slider key", TRACKBAR_CLASS, 0, 160, 30, NoPrep, [](HWND h) { Key(h, VK_RIGHT); }, WM_HSCROLL, TB_LINEDOWN},
    {"scroll bar arrow", WC_SCROLLBAR, SBS_HORZ, 160, 17,
     [](HWND h) { SetScrollRange(h, SB_CTL, 0, 100, TRUE); },
     [](HWND h) { Click(h, 155, 8); }, WM_HSCROLL, SB_LINEDOWN},
    {"date-time key", DATETIMEPICK_CLASS, DTS_UPDOWN, 160, 24,
     [](HWND h) {
         // The fields run year, month, day of week, day, hour, so the 0 is the weekday and 15 the
         // day. A fixed start keeps the Up key's effect independent of the clock.
         SYSTEMTIME st{2024, 3, 0, 15, 10, 0, 0, 0};
         SendMessage(h, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
     },
     [](HWND h) { Key(h, VK_UP); }, WM_NOTIFY, DTN_DATETIMECHANGE},
    {"date calendar drops down", DATETIMEPICK_CLASS, 0, 160, 24, NoPrep,
     [](HWND h) {
         // The arrow at the right end opens the month calendar.
         RECT r{};
         // The arrow is found from the right edge of the real client area, so the click still hits
         // it if the row's width changes.
         GetClientRect(h, &r);
         Click(h, r.right - 6, r.bottom / 2);
     },
     WM_NOTIFY, DTN_DROPDOWN},
    {"list view click", WC_LISTVIEW, LVS_REPORT, 240, 120,
     [](HWND h) {
         // A report view shows its items in columns, so the column goes in before the item. The
         // click at y = 40 leaves room for the column header above the rows.
         LVCOLUMN c{};
         c.mask = LVCF_TEXT | LVCF_WIDTH;
         c.cx = 120;
         c.pszText = const_cast<char*>("代號");
         SendMessage(h, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
         LVITEM it{};
         it.mask = LVIF_TEXT;
         it.pszText = const_cast<char*>("2330");
         SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
     },
     [](HWND h) { Click(h, 20, 40); }, WM_NOTIFY, NM_CLICK},
};

// Adds a NotifyCase parameter to the common fixture; the instantiation below turns each row of
// kCases into a test of its own.
class NotifyTest : public CtrlTest, public ::testing::WithParamInterface<NotifyCase> {};

// The control gets id 100, and the same id is what Has looks for, so a message from another window
// could not satisfy the check. Has is asked for one expected message; others that the action
// causes are allowed.
TEST_P(NotifyTest, ParentHearsTheNotification) {
    const NotifyCase& c = GetParam();
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND h = MakeControl(parent, c.cls, c.style | WS_TABSTOP, 100, 10, 10, c.w, c.h);
    ASSERT_TRUE(h) << c.name;
    c.prepare(h);
    // Must stand between prepare and act. Without it, a notification sent during creation or
    // preparation could pass for the one the action should cause.
    parent.heard.clear();
    c.act(h);
    // Handles whatever the action left in the message queue, so a notification that was posted
    // rather than sent has arrived before the check.
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(parent.Has(c.msg, 100, c.code)) << c.name;
    parent.DestroyWindow();
}

// GoogleTest wants parameter names made of letters, digits and underscores, and unique within the
// suite. The generator replaces other characters: "date-time key" becomes "date_time_key". The
// cast to unsigned char matters because std::isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Families, NotifyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<NotifyCase>& i) {
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Win32 reports a selection change to the parent when a person makes it, not when the program sets
// it by message. A control that notified here would make handlers that set a selection call
// themselves again.
TEST_F(CtrlTest, ProgrammaticChangesDoNotNotify) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND combo = MakeControl(parent, WC_COMBOBOX, CBS_DROPDOWNLIST, 1, 10, 10, 120, 100);
    HWND list = MakeControl(parent, WC_LISTBOX, LBS_NOTIFY, 2, 10, 60, 120, 80);
    HWND check = MakeControl(parent, WC_BUTTON, BS_AUTOCHECKBOX, 3, 10, 150, 120, 20);
    HWND tab = MakeControl(parent, WC_TABCONTROL, 0, 4, 150, 10, 200, 100);
    for (const char* s : {"a", "b"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // The initialiser is positional: mask, state, state mask, text, text length, image, data.
        // Index 9 lies past the end, so the tabs are appended in loop order.
        TCITEM it{TCIF_TEXT, 0, 0, const_cast<char*>(s), 0, 0, 0};
        SendMessage(tab, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&it));
    }
    // Drops what creating and filling the four controls may have told the parent; the emptiness
    // check further down covers the four set messages alone.
    parent.heard.clear();
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    // Unlike the combo and list box messages, which return the new index, TCM_SETCURSEL returns
    // the tab that was current before, here 0.
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 1, 0), 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    // There are two items, so index 7 fails. The failed call also clears the selection: the next
    // line reads CB_ERR, not the earlier 1.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 7, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    parent.DestroyWindow();
}

// A group starts at a button with WS_GROUP and runs to the next one that has it, in creation
// order. So a and b form one group and the third button begins another; creating them in a
// different order would change the groups.
TEST_F(CtrlTest, RadioButtonsOfAGroupExcludeEachOther) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND a = MakeControl(parent, WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10, 100, 20);
    HWND b = MakeControl(parent, WC_BUTTON, BS_AUTORADIOBUTTON, 2, 10, 30, 100, 20);
    HWND other = MakeControl(parent, WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 3, 10, 50, 100, 20);
    // BM_SETCHECK sets the two starting marks directly. Exclusion is then tested by a real click
    // on b, which must clear a in its own group and leave the mark in the other group alone.
    SendMessage(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(other, BM_SETCHECK, BST_CHECKED, 0);
    Click(b, 5, 8);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(parent.Has(WM_COMMAND, 2, BN_CLICKED));
    parent.DestroyWindow();
}

TEST_F(CtrlTest, EditSelectionLimitsAndStyles) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 32), &parent, 7));
    edit.SetWindowText("台積電2330");
    // Positions are bytes of the UTF-8 text: 3 characters of 3 bytes each.
    edit.SetSel(9, -1);
    // An end of -1 means the end of the text, and GetSel gives back the real position: 9 bytes for
    // the three characters plus 4 digits is 13.
    int s = 0, e = 0;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(e, 13);
    edit.ReplaceSel("2317");
    EXPECT_EQ(TextOf(edit), "台積電2317");
    // Start and end are equal, so nothing is selected and ReplaceSel inserts at the front instead
    // of replacing.
    edit.SetSel(0, 0);
    edit.ReplaceSel("A");
    EXPECT_EQ(TextOf(edit), "A台積電2317");

    // The limit counts bytes of the edition's code page (2 per Chinese character).
    edit.SetWindowText("");
    // Each character counts 2 here, so two take 4 of the 5 and a third would need 6: it is refused
    // and EN_MAXTEXT goes to the parent. Counted as UTF-8, at 3 bytes each, not even the second
    // would fit, so this result tells the two measures apart.
    edit.LimitText(5);
    parent.heard.clear();
    edit.SetFocus();
    Key(edit, 'X', "甲");
    Key(edit, 'X', "乙");
    Key(edit, 'X', "丙");
    EXPECT_EQ(TextOf(edit), "甲乙");
    EXPECT_TRUE(parent.Has(WM_COMMAND, 7, EN_MAXTEXT));

    // ES_NUMBER takes digits only; ES_READONLY takes nothing.
    HWND num = MakeControl(parent, WC_EDIT, ES_NUMBER | WS_BORDER, 8, 10, 40, 100, 22);
    SetFocus(num);
    Key(num, '1', "1");
    Key(num, 'A', "a");
    Key(num, '2', "2");
    // The letter between the digits is dropped without disturbing them, so the text is "12".
    EXPECT_EQ(TextOf(num), "12");
    HWND ro = MakeControl(parent, WC_EDIT, ES_READONLY | WS_BORDER, 9, 10, 70, 100, 22, "固定");
    SetFocus(ro);
    Key(ro, 'A', "a");
    // The initial text is still there: read-only stops typing, not the text given at creation.
    EXPECT_EQ(TextOf(ro), "固定");

    // A password edit hides the text but gives it back.
    HWND pw = MakeControl(parent, WC_EDIT, ES_PASSWORD | WS_BORDER, 10, 10, 100, 100, 22);
    SetFocus(pw);
    Key(pw, 'S', "s");
    EXPECT_EQ(TextOf(pw), "s");
    // The test sets no password character, so '*' is the control's default. TextOf reads the real
    // text, since the mask affects the display alone.
    EXPECT_EQ(SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');

    // Multi-line text keeps Windows line breaks.
    HWND ml = MakeControl(parent, WC_EDIT, ES_MULTILINE | WS_BORDER, 11, 220, 10, 200, 80, "");
    SetWindowText(ml, "第一行\r\n第二行");
    EXPECT_EQ(SendMessage(ml, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(TextOf(ml), "第一行\r\n第二行");
    EXPECT_EQ(SendMessage(ml, EM_LINEINDEX, 1, 0), 11);
    parent.DestroyWindow();
}

// A box scrolled to its caret before it is first shown (as a page does on
// WM_SHOWWINDOW) shows that scroll once visible, as a later scroll would.
TEST_F(CtrlTest, AScrollToTheCaretAskedWhileHiddenHoldsOnceShown) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    // Made directly and without WS_VISIBLE, so the scroll below is asked of a box that has never
    // been shown. For a child window the menu argument carries the control's id, here 12.
    HWND box = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | ES_MULTILINE | WS_VSCROLL | WS_BORDER, 10, 10, 200, 80,
                                parent.GetSafeHwnd(), reinterpret_cast<HMENU>(12), nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    std::string text;
    // Each of the 40 lines ends in a break, so an empty line follows them. The box is 80 pixels
    // high and holds just a few lines, so with the caret at the end the first visible line must
    // lie beyond 30.
    for (int i = 0; i < 40; ++i) text += "第" + std::to_string(i) + "行\r\n";
    SetWindowText(box, text.c_str());
    const int end = GetWindowTextLength(box);
    SendMessage(box, EM_SETSEL, end, end);
    SendMessage(box, EM_SCROLLCARET, 0, 0);
    ShowWindow(box, SW_SHOW);
    win32ui::PumpPendingMessages();
    const LRESULT first = SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 30) << "the last lines are in view";
    // The same request again, now that the box is visible. It must not move anything, which shows
    // that the first scroll had already reached its full extent.
    SendMessage(box, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0), first);
    // A scroll asked while shown is not done again by a later showing.
    SendMessage(box, EM_LINESCROLL, 0, -first);
    ShowWindow(box, SW_HIDE);
    ShowWindow(box, SW_SHOW);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(SendMessage(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, FocusMovesBetweenEditsWithKillAndSetFocus) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    HWND a = MakeControl(parent, WC_EDIT, WS_BORDER, 1, 10, 10, 100, 22);
    HWND b = MakeControl(parent, WC_EDIT, WS_BORDER, 2, 10, 40, 100, 22);
    SetFocus(a);
    // Drops the messages from giving the first edit the focus, so both checks below concern the
    // move from a to b.
    parent.heard.clear();
    SetFocus(b);
    // Two messages at least must have come, one from each edit. Their order is not checked.
    ASSERT_GE(parent.heard.size(), 2u);
    EXPECT_TRUE(parent.Has(WM_COMMAND, 1, EN_KILLFOCUS));
    EXPECT_TRUE(parent.Has(WM_COMMAND, 2, EN_SETFOCUS));
    parent.DestroyWindow();
}

// A combo's parts: the selection field left of the drop button, both inside
// the combo, the field as wide as the combo less the same frame and button at
// any width; a record of another size is refused.
TEST_F(CtrlTest, ComboBoxInfoGivesTheFieldAndTheButton) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 160, 200), &parent, 1));
    combo.AddString("ROD");
    // Holds the combo's width less its field's width from the previous pass; -1 means nothing has
    // been measured yet. The pass at 150 stores the value and the pass at 90 compares against it,
    // so a field with a fixed width would be caught.
    int chrome = -1;
    for (int width : {150, 90}) {
        SCOPED_TRACE(width);
        combo.SetWindowPos(nullptr, 0, 0, width, 24, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        combo.GetClientRect(&client);
        COMBOBOXINFO info;
        ASSERT_TRUE(combo.GetComboBoxInfo(&info));
        const CRect item(info.rcItem), button(info.rcButton);
        EXPECT_FALSE(item.IsRectEmpty());
        EXPECT_FALSE(button.IsRectEmpty());
        EXPECT_GE(item.left, 0);
        EXPECT_LE(item.right, button.left);
        EXPECT_LE(button.right, client.right);
        EXPECT_EQ(info.hwndCombo, combo.GetSafeHwnd());
        if (chrome >= 0) EXPECT_EQ(client.Width() - item.Width(), chrome);
        chrome = client.Width() - item.Width();
    }
    COMBOBOXINFO wrong;
    // The size field tells the call which layout it was handed, and 4 bytes too few must make it
    // fail rather than fill the record.
    wrong.cbSize = sizeof wrong - 4;
    EXPECT_FALSE(combo.GetComboBoxInfo(&wrong));
    parent.DestroyWindow();
}

TEST_F(CtrlTest, ComboAndListBoxItems) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, CRect(10, 10, 160, 200), &parent, 1));
    CRect wr;
    combo.GetWindowRect(&wr);
    EXPECT_LT(wr.Height(), 60);  // one line high, whatever the list height
    // Added out of order and in mixed case. CBS_SORT ignores case, giving alpha, bravo, Charlie,
    // Delta; a comparison by byte value would put the capitals first and "alpha" would not be at
    // 0.
    for (const char* s : {"Delta", "alpha", "Charlie", "bravo"}) combo.AddString(s);
    CString t;
    combo.GetLBText(0, t);
    EXPECT_EQ(t, "alpha");
    combo.GetLBText(3, t);
    EXPECT_EQ(t, "Delta");
    // Both searches ignore case, and -1 starts them before the first item. FindString accepts a
    // beginning, so "ch" finds Charlie at 2; FindStringExact needs the whole text, so "char" finds
    // nothing.
    EXPECT_EQ(combo.FindString(-1, "ch"), 2);
    EXPECT_EQ(combo.FindStringExact(-1, "CHARLIE"), 2);
    EXPECT_EQ(combo.FindStringExact(-1, "char"), CB_ERR);
    combo.SetItemData(1, 4711);
    EXPECT_EQ(combo.GetItemData(1), 4711u);
    // InsertString takes the given index even in a sorted combo, so "zulu" goes to the top. The
    // item data belongs to its item and moves with it, from index 1 to 2.
    EXPECT_EQ(combo.InsertString(0, "zulu"), 0);
    EXPECT_EQ(combo.GetItemData(2), 4711u);
    // Returns the number of items left: four were added and one inserted, so deleting one leaves
    // 4.
    EXPECT_EQ(combo.DeleteString(0), 4);
    // A CBS_DROPDOWN combo has an edit field, so its text need not be one of the items. Choosing
    // an item afterwards overwrites it.
    combo.SetWindowText("自訂");
    EXPECT_EQ(TextOf(combo), "自訂");
    combo.SetCurSel(1);
    EXPECT_EQ(TextOf(combo), "bravo");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);

    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER, CRect(200, 10, 320, 120), &parent, 2));
    for (int i = 0; i < 5; ++i) list.AddString(std::to_string(i).c_str());
    EXPECT_EQ(list.SetCurSel(1), LB_ERR);  // multi-selection lists take LB_SETSEL
    // Both ends are included: 1 to 3 selects three rows.
    list.SelItemRange(TRUE, 1, 3);
    EXPECT_EQ(list.GetSelCount(), 3);
    int sel[8];
    // The 8 is the room in the buffer; the return value says how many entries were filled, so no
    // entry at or beyond it may be read.
    ASSERT_EQ(list.GetSelItems(8, sel), 3);
    EXPECT_EQ(sel[0], 1);
    EXPECT_EQ(sel[2], 3);
    list.SetSel(2, FALSE);
    EXPECT_EQ(list.GetSel(2), 0);
    CString s;
    list.GetText(4, s);
    EXPECT_EQ(s, "4");
    EXPECT_EQ(list.DeleteString(9), LB_ERR);
    parent.DestroyWindow();
}

// CCheckListBox draws its own boxes, so the list box needs an owner-draw style, and LBS_HASSTRINGS
// so that it still keeps the texts. The plain control is made first and the object is then
// attached to it by id, as a dialog does with controls from its template.
TEST_F(CtrlTest, CheckListBoxTellsTheParentOfToggles) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    MakeControl(parent, WC_LISTBOX, LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_BORDER, 60, 10, 10, 150, 100);
    CCheckListBox checks;
    ASSERT_TRUE(checks.SubclassDlgItem(60, &parent));
    for (const char* s : {"台股", "期貨", "選擇權"}) checks.AddString(s);
    checks.SetCheck(1, 1);
    EXPECT_EQ(checks.GetCheck(1), 1);
    EXPECT_EQ(checks.GetCheck(0), 0);
    parent.heard.clear();
    // Space toggles the selected row, so row 2 is selected first. The record was cleared after the
    // SetCheck above, so the CLBN_CHKCHANGE found below comes from the key.
    checks.SetCurSel(2);
    checks.SetFocus();
    Key(checks, VK_SPACE, " ");
    EXPECT_EQ(checks.GetCheck(2), 1);
    EXPECT_TRUE(parent.Has(WM_COMMAND, 60, CLBN_CHKCHANGE));
    checks.Enable(0, FALSE);
    EXPECT_FALSE(checks.IsEnabled(0));
    EXPECT_TRUE(checks.IsEnabled(1));
    // Detaches the object from a window it did not create and leaves that window for the parent to
    // destroy.
    checks.UnsubclassWindow();
    parent.DestroyWindow();
}

// A list view with the parent answering as it goes.
struct ListParent : RecordingParent {
    // The row of each LVN_GETDISPINFO request, in the order asked. The test clears it before each
    // rendering so that it holds the rows of that drawing alone.
    std::vector<int> dispRows;
    std::vector<int> prePaintRows;
    // Holds the text handed to the list. The control reads it through a pointer after the handler
    // has returned, so it cannot be a local of the handler; each answer overwrites the one before.
    char buf[64];
};

// With LVS_OWNERDATA the list stores a row count but no rows, and fetches each text from the
// parent when needed. The test renders the window and looks at which rows were asked for: with
// 100000 rows, asking for them all would be ruinous.
TEST_F(CtrlTest, VirtualListViewAsksOnlyForVisibleRows) {
    ListParent parent;
    ASSERT_TRUE(parent.CreateTop(400, 300));
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code == LVN_GETDISPINFO) {
            auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
            // Recorded before the answer, and for each column asked, so a row can appear more than
            // once. The bounds checks below are not affected by repeats.
            parent.dispRows.push_back(di->item.iItem);
            std::snprintf(parent.buf, sizeof(parent.buf), "列%d-%d", di->item.iItem, di->item.iSubItem);
            di->item.pszText = parent.buf;
        }
        return 0;
    };
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, CRect(0, 0, 380, 200), &parent, 5));
    list.InsertColumn(0, "代號", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "名稱", LVCFMT_LEFT, 120);
    list.SetItemCount(100000);
    EXPECT_EQ(list.GetItemCount(), 100000);
    int perPage = list.GetCountPerPage();
    EXPECT_GT(perPage, 3);
    EXPECT_LT(perPage, 20);
    parent.dispRows.clear();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), Png("win32ctrl-virtual.png").c_str()));
    ASSERT_FALSE(parent.dispRows.empty());
    // Whole rows on the first page are 0 to perPage - 1. The check allows perPage as well, for a
    // last row that is cut off by the lower edge.
    for (int r : parent.dispRows) EXPECT_LE(r, perPage) << "row " << r << " is not visible";

    list.EnsureVisible(5000, FALSE);
    // Coming from above, the list scrolls just far enough for row 5000 to be the last whole row.
    // With 10 rows to a page the top would be 4991, since 4991 to 5000 is ten rows.
    EXPECT_EQ(list.GetTopIndex(), 5000 - perPage + 1);
    parent.dispRows.clear();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), Png("win32ctrl-virtual.png").c_str()));
    ASSERT_FALSE(parent.dispRows.empty());
    for (int r : parent.dispRows) {
        EXPECT_GE(r, list.GetTopIndex());
        EXPECT_LE(r, list.GetTopIndex() + perPage);
    }
    // Row 77 is far from the visible part, yet its text can be read: the list asks the parent for
    // it on demand. The second number is the column.
    EXPECT_EQ(list.GetItemText(77, 1), "列77-1");
    parent.DestroyWindow();
}

TEST_F(CtrlTest, ListViewItemsSelectionSortAndNotifications) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(400, 300));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 250), &parent, 6));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
    list.InsertColumn(0, "代號", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "價格", LVCFMT_RIGHT, 100);
    const char* codes[] = {"2330", "2317", "2454"};
    for (int i = 0; i < 3; ++i) {
        int at = list.InsertItem(i, codes[i]);
        list.SetItemText(at, 1, std::to_string(100 + i).c_str());
        // The data falls as the rows rise: 30, 29, 28. Sorting by it therefore has to reverse the
        // rows, which makes the later sort check meaningful.
        list.SetItemData(at, static_cast<DWORD_PTR>(30 - i));
    }
    EXPECT_EQ(list.GetItemText(1, 1), "101");
    parent.heard.clear();

    CRect r;
    ASSERT_TRUE(list.GetItemRect(1, &r, LVIR_BOUNDS));
    // Both columns are 100 wide, so 150 from the row's left edge is in the second. A click there
    // selects the row because of LVS_EX_FULLROWSELECT; without that style the click would have to
    // be on the first column.
    Click(list, r.left + 150, r.CenterPoint().y);
    // Starting at -1 includes row 0 in the search; the index given is itself never tested.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, LVN_ITEMCHANGED));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, NM_CLICK));

    // Keyboard moves the selection; the check box toggles with Space.
    Key(list, VK_DOWN);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_FALSE(list.GetCheck(2));
    Key(list, VK_SPACE, " ");
    EXPECT_TRUE(list.GetCheck(2));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, LVN_KEYDOWN));

    // A click on a column header asks the parent to sort.
    parent.heard.clear();
    CHeaderCtrl* hdr = list.GetHeaderCtrl();
    ASSERT_NE(hdr, nullptr);
    EXPECT_EQ(hdr->GetItemCount(), 2);
    // The header's coordinates begin at its own left edge, so x = 150 lies in the second column
    // and clear of the dividers at 100 and 200.
    Click(*hdr, 150, 8);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, LVN_COLUMNCLICK));

    // The callback receives the two items' data, not their indexes. Ascending order 28, 29, 30
    // gives 2454, 2317, 2330. Subtracting is fine for values this small; large ones could overflow
    // the int result.
    list.SortItems([](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); }, 0);
    EXPECT_EQ(list.GetItemText(0, 0), "2454");
    EXPECT_EQ(list.GetItemText(2, 0), "2330");

    // Double and right clicks.
    parent.heard.clear();
    // Asked again because the rows have moved since r was filled.
    ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_BOUNDS));
    win32ui::SimulateMouse(list, WM_LBUTTONDBLCLK, 120, r.CenterPoint().y, MK_LBUTTON);
    win32ui::SimulateMouse(list, WM_LBUTTONUP, 120, r.CenterPoint().y, 0);
    win32ui::SimulateMouse(list, WM_RBUTTONDOWN, 120, r.CenterPoint().y, MK_RBUTTON);
    win32ui::SimulateMouse(list, WM_RBUTTONUP, 120, r.CenterPoint().y, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, NM_DBLCLK));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 6, NM_RCLICK));

    // A vetoed change (LVN_ITEMCHANGING answered TRUE) leaves the state.
    parent.answers = {{LVN_ITEMCHANGING, TRUE}};
    // The veto also covers a change made by the program: LVN_ITEMCHANGING is sent before the state
    // is stored, so an answer of TRUE leaves row 1 unselected.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), 0u);
    parent.answers.clear();

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, ListViewCustomDrawColoursRows) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 200));
    int itemStages = 0;
    // Custom drawing is a dialogue in stages. The control first announces the whole drawing, and
    // asks about single rows only if that answer is CDRF_NOTIFYITEMDRAW; with 0 there, the item
    // branch would never run and the rows would keep their usual colour.
    parent.onNotify = [&](NMHDR* h) -> LRESULT {
        if (h->code != NM_CUSTOMDRAW) return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            ++itemStages;
            // The handler draws nothing itself. It changes the colour in the structure, and
            // CDRF_DODEFAULT then lets the control paint the row with it.
            cd->clrTextBk = RGB(255, 0, 0);
            return CDRF_DODEFAULT;
        }
        return 0;
    };
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 280, 180), &parent, 6));
    list.InsertColumn(0, "a", LVCFMT_LEFT, 200);
    list.InsertItem(0, "紅");
    list.InsertItem(1, "紅");
    const std::string pngPath = Png("win32ctrl-customdraw.png");
    // Points into pngPath, so the string has to stay alive and unchanged while png is used.
    const char* png = pngPath.c_str();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png));
    // One item stage for each of the two rows in a single rendering. Asking for subitem stages or
    // rendering twice would change this count.
    EXPECT_EQ(itemStages, 2);
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    // The list has no header, so y = 5 is in the first row, and x = 190 is inside the 200-wide
    // column but beyond the short text. The pixel shows background, not a letter.
    QColor c = img.pixelColor(190, 5);  // right end of the first row's cell
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 0);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, OwnerDrawButtonPaintsThroughTheParent) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(200, 100));
    // The parent does all the painting of an owner-drawn button. FromHandle wraps a device context
    // that belongs to the sender, so the wrapper is for use during this call and must not be kept.
    parent.onDrawItem = [](DRAWITEMSTRUCT* dis) {
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, RGB(0, 0, 255));
    };
    HWND b = MakeControl(parent, WC_BUTTON, BS_OWNERDRAW, 42, 10, 10, 80, 30, "x");
    ASSERT_TRUE(b);
    const std::string pngPath = Png("win32ctrl-ownerdraw.png");
    const char* png = pngPath.c_str();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png));
    EXPECT_TRUE(parent.Has(WM_DRAWITEM, 42, ODT_BUTTON));
    QImage img(png);
    // The button covers 10 to 90 across and 10 to 40 down, so this is its middle. The button's own
    // text would be drawn around there if the parent's painting had not replaced it.
    QColor c = img.pixelColor(50, 25);
    EXPECT_EQ(c.blue(), 255);
    EXPECT_EQ(c.red(), 0);
    parent.DestroyWindow();
}

// A derived control that paints itself.
class RedStatic : public CStatic {
protected:
    // CPaintDC marks the window as painted; without it WM_PAINT would keep coming. The base
    // class's painting is not called, so the static's text does not appear.
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};
// OnPaint is not virtual: this entry is what routes WM_PAINT to it. Messages without an entry go
// on to the base class named here.
BEGIN_MESSAGE_MAP(RedStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(CtrlTest, SubclassedControlPaintsItself) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(200, 100));
    MakeControl(parent, WC_STATIC, SS_LEFT, 55, 10, 10, 60, 30, "文字");
    RedStatic red;
    // The window already exists as an ordinary static. From here on its messages pass through the
    // object's message map first.
    ASSERT_TRUE(red.SubclassDlgItem(55, &parent));
    red.Invalidate();
    const std::string pngPath = Png("win32ctrl-subclass.png");
    const char* png = pngPath.c_str();
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), png));
    QImage img(png);
    QColor c = img.pixelColor(40, 25);
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 0);
    red.UnsubclassWindow();
    parent.DestroyWindow();
}

// A bordered static shows a thin black line around its text, whatever the
// text's colour; a static without the style shows none.
TEST_F(CtrlTest, ABorderedStaticDrawsItsLine) {
    // The first static covers x 10 to 89 and y 10 to 39, the second x 100 to 179 at the same
    // height. The four points tested on each are the middles of its left, right, top and bottom
    // edges, where the centred text does not reach.
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(200, 100));
    MakeControl(parent, WC_STATIC, SS_CENTER | WS_BORDER, 56, 10, 10, 80, 30, "無適合的策略");
    MakeControl(parent, WC_STATIC, SS_CENTER, 57, 100, 10, 80, 30, "無適合的策略");
    const std::string pngPath = Png("win32ctrl-static-border.png");
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), pngPath.c_str()));
    QImage img(pngPath.c_str());
    // With SORVIK_PICS set, a copy of the picture goes to that directory. The result of saving is
    // not checked, so a directory that cannot be written does not fail the test.
    if (const char* pics = std::getenv("SORVIK_PICS")) img.save((std::string(pics) + "/win32ctrl-static-border.png").c_str());
    for (QPoint p : {QPoint(10, 25), QPoint(89, 25), QPoint(50, 10), QPoint(50, 39)})
        EXPECT_EQ(img.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    // One pixel inside the left edge is no longer black, so the line is a single pixel wide.
    EXPECT_NE(img.pixelColor(11, 25), QColor(Qt::black));
    for (QPoint p : {QPoint(100, 25), QPoint(179, 25), QPoint(140, 10), QPoint(140, 39)})
        EXPECT_NE(img.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    parent.DestroyWindow();
}

TEST_F(CtrlTest, TreeSelectionAndExpansion) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 200), &parent, 8));
    HTREEITEM root = tree.InsertItem("上市");
    HTREEITEM a = tree.InsertItem("半導體", root);
    HTREEITEM b = tree.InsertItem("電子", root);
    tree.SetItemData(b, 99);
    EXPECT_EQ(tree.GetItemData(b), 99u);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), root);
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_EQ(tree.GetItemText(a), "半導體");
    // An item without a check state is not checked; the state images go 1 unchecked, 2 checked.
    EXPECT_FALSE(tree.GetCheck(a));
    // Besides the result of the call, the state is read back each time, so clearing is shown to
    // work from a checked item and not just from the initial state.
    EXPECT_TRUE(tree.SetCheck(a));
    EXPECT_TRUE(tree.GetCheck(a));
    EXPECT_TRUE(tree.SetCheck(a, FALSE));
    EXPECT_FALSE(tree.GetCheck(a));

    parent.heard.clear();
    EXPECT_TRUE(tree.SelectItem(root));
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 8, TVN_SELCHANGING));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 8, TVN_SELCHANGED));

    // A person expands with the Right key; a veto of the expansion keeps it closed.
    parent.answers = {{TVN_ITEMEXPANDING, TRUE}};
    // Right on a closed item that has children expands it. The parent is asked first through
    // TVN_ITEMEXPANDING, and its TRUE keeps the item closed.
    Key(tree, VK_RIGHT);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 8, TVN_ITEMEXPANDING));
    EXPECT_FALSE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Both are reset before the second try: the answer so that the expansion may happen, the
    // record so that TVN_ITEMEXPANDED is known to come from this key.
    parent.answers.clear();
    parent.heard.clear();
    Key(tree, VK_RIGHT);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 8, TVN_ITEMEXPANDED));

    // A vetoed selection change stays on the old item.
    parent.answers = {{TVN_SELCHANGING, TRUE}};
    // The root is open now, so Down has a child to go to. The selection stays on the root because
    // of the veto, not for lack of a next item.
    Key(tree, VK_DOWN);
    EXPECT_EQ(tree.GetSelectedItem(), root);
    parent.answers.clear();
    // Deleting the root takes its two children along, so the count falls from 3 to 0 and the
    // handle in a no longer names an item.
    EXPECT_TRUE(tree.DeleteItem(root));
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_FALSE(tree.SetItemText(a, "stale"));  // a deleted item's handle is refused
    parent.DestroyWindow();
}

// The blank part of a row, right of the item's text, is not the item: a hit
// test says TVHT_ONITEMRIGHT there and a click selects nothing; a tree that
// selects whole rows counts the row as the label.
TEST_F(CtrlTest, TreeRowRightOfTheTextIsNotTheItem) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    // The first pass is an ordinary tree, the second one selects whole rows. Each pass destroys
    // its tree at the end, so id 8 and the same place can be used again.
    for (DWORD fullRow : {0u, static_cast<DWORD>(TVS_FULLROWSELECT)}) {
        CTreeCtrl tree;
        ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_LINESATROOT | fullRow, CRect(0, 0, 300, 200), &parent, 8));
        HTREEITEM item = tree.InsertItem("上市");
        CRect text;
        ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
        // Guards the point x = 280 used below: it has to be right of the text for the ordinary
        // tree to have a blank part there.
        if (!fullRow) ASSERT_LT(text.right, 250) << "the text's rectangle ends with the text";
        tree.SetFocus();
        win32ui::PumpPendingMessages();
        // Clears any selection left by the insertion or by taking the focus, so that a selection
        // found after the click was made by the click.
        tree.SelectItem(nullptr);
        UINT flags = 0;
        EXPECT_EQ(tree.HitTest(CPoint(text.left + 3, text.CenterPoint().y), &flags), item);
        EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
        const CPoint blank(280, text.CenterPoint().y);
        // HitTest returns the item in both passes, even over the blank part. Code that wants to
        // know whether the item itself was hit has to look at the flags.
        EXPECT_EQ(tree.HitTest(blank, &flags), item);
        EXPECT_EQ(flags, fullRow ? static_cast<UINT>(TVHT_ONITEMLABEL) : static_cast<UINT>(TVHT_ONITEMRIGHT));
        win32ui::SimulateMouse(tree.m_hWnd, WM_LBUTTONDOWN, blank.x, blank.y, MK_LBUTTON);
        win32ui::SimulateMouse(tree.m_hWnd, WM_LBUTTONUP, blank.x, blank.y, 0);
        win32ui::PumpPendingMessages();
        EXPECT_EQ(tree.GetSelectedItem(), fullRow ? item : nullptr);
        tree.DestroyWindow();
    }
    parent.DestroyWindow();
}

TEST_F(CtrlTest, TabChangeCanBeVetoed) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(0, 0, 300, 150), &parent, 9));
    tab.InsertItem(0, "行情");
    tab.InsertItem(1, "下單");
    parent.answers = {{TCN_SELCHANGING, TRUE}};
    RECT r;
    tab.GetItemRect(1, &r);
    // The first tab is current and the click goes to the second. Vetoed, the change neither
    // happens nor is announced: TCN_SELCHANGE follows only when TCN_SELCHANGING is let through.
    Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_FALSE(parent.Has(WM_NOTIFY, 9, TCN_SELCHANGE));
    parent.answers.clear();
    Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(tab.GetCurSel(), 1);
    CRect inner(0, 0, 300, 150);
    // FALSE turns the control's outer rectangle into the area left for the page. Its top moves
    // below the row of tabs and its sides move in by the frame.
    tab.AdjustRect(FALSE, &inner);
    EXPECT_GT(inner.top, 10);
    EXPECT_LT(inner.Width(), 300);
    parent.DestroyWindow();
}

// TCM_SETITEMSIZE makes the tabs at least that tall (the width counts only
// for fixed-width tabs) and the display area starts lower; a tab chosen by
// TCM_SETCURSEL is drawn raised at once.
TEST_F(CtrlTest, TabItemSizeAndAChosenTabRedrawn) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 160));
    HWND tab = MakeControl(parent, WC_TABCONTROL, 0, 4, 10, 10, 260, 120);
    for (const char* s : {"一般", "走勢圖"}) {
        TCITEM it{TCIF_TEXT, 0, 0, const_cast<char*>(s), 0, 0, 0};
        SendMessage(tab, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&it));
    }
    RECT before{}, after{}, area{0, 0, 260, 120}, lower{0, 0, 260, 120};
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&before)));
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // Taller than the natural height by 12, so the request cannot be met by the size the tabs
    // already have, and the display area must start exactly 12 lower.
    const int tall = before.bottom - before.top + 12;
    // The width of 300 would be easy to notice if it were used, but these tabs are not of fixed
    // width, so theirs must stay as it was.
    SendMessage(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(300, tall));
    ASSERT_TRUE(SendMessage(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&after)));
    EXPECT_EQ(after.bottom - after.top, tall);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&lower));
    EXPECT_EQ(lower.top, area.top + 12);

    // The picture before and after choosing the second tab differs.
    const std::string first = Png("win32ctrl-tab-first.png"), second = Png("win32ctrl-tab-second.png");
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), first.c_str()));
    SendMessage(tab, TCM_SETCURSEL, 1, 0);
    ASSERT_TRUE(win32ui::RenderWindowToPng(parent.GetSafeHwnd(), second.c_str()));
    // Nothing but the chosen tab changed between the two renderings, so equal pictures would mean
    // that the control had not redrawn it.
    EXPECT_NE(QImage(first.c_str()), QImage(second.c_str()));
    parent.DestroyWindow();
}

TEST_F(CtrlTest, SpinUpdatesItsBuddyAndTellsTheParent) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    // Has to be created before the spin control: UDS_AUTOBUDDY takes the window just before it in
    // the order as its partner.
    HWND buddy = MakeControl(parent, WC_EDIT, WS_BORDER, 20, 10, 10, 80, 22);
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, CRect(0, 0, 16, 22), &parent, 21));
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), buddy);
    spin.SetRange32(0, 2000);
    spin.SetPos32(999);
    EXPECT_EQ(TextOf(buddy), "999");
    // One step up takes 999 to 1000. That value is also the first to need a thousands separator,
    // so the buddy shows "1,000" while the position stays a plain number.
    Click(spin, 8, 3);  // the upper half
    EXPECT_EQ(spin.GetPos32(), 1000);
    EXPECT_EQ(TextOf(buddy), "1,000");
    // Two messages belong to a step: UDN_DELTAPOS asks before the position changes, and the scroll
    // message reports the position afterwards.
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 21, UDN_DELTAPOS));
    EXPECT_TRUE(parent.Has(WM_VSCROLL, 21, SB_THUMBPOSITION));
    // The parent may refuse the step.
    parent.answers = {{UDN_DELTAPOS, TRUE}};
    // At y = 18 of 22 the click is in the lower half and would step down to 999. The parent's TRUE
    // keeps 1000.
    Click(spin, 8, 18);
    EXPECT_EQ(spin.GetPos32(), 1000);
    // A position typed into the buddy is read back.
    SetWindowText(buddy, "12");
    EXPECT_EQ(spin.GetPos32(), 12);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, SliderProgressDateTimeIpAndRichEdit) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(0, 0, 200, 30), &parent, 30));
    slider.SetRange(10, 20);
    slider.SetPos(15);
    EXPECT_EQ(slider.GetPos(), 15);
    EXPECT_EQ(slider.GetRangeMax(), 20);

    CProgressCtrl prog;
    ASSERT_TRUE(prog.Create(WS_VISIBLE, CRect(0, 40, 200, 60), &parent, 31));
    prog.SetRange32(0, 50);
    prog.SetStep(20);
    // Two steps of 20 give 40. The third would reach 60, which is 10 past the end of the range 0
    // to 50, and the bar goes on from the start at 10.
    prog.StepIt();
    prog.StepIt();
    EXPECT_EQ(prog.GetPos(), 40);
    prog.StepIt();  // past the end: wraps as Windows does
    EXPECT_EQ(prog.GetPos(), 10);

    CDateTimeCtrl dt;
    ASSERT_TRUE(dt.Create(WS_VISIBLE | DTS_SHOWNONE, CRect(0, 70, 200, 94), &parent, 32));
    // A leap day, so a conversion that loses or shifts a day between the two date types shows at
    // once.
    COleDateTime when(2024, 2, 29, 13, 45, 0);
    ASSERT_TRUE(dt.SetTime(when));
    COleDateTime back;
    ASSERT_TRUE(dt.GetTime(back));
    EXPECT_EQ(back.GetYear(), 2024);
    EXPECT_EQ(back.GetMonth(), 2);
    EXPECT_EQ(back.GetDay(), 29);
    CTime ct;
    EXPECT_EQ(dt.GetTime(ct), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(ct.GetHour(), 13);
    // SetTime has several pointer overloads, and a bare nullptr would not say which is meant. A
    // null time means "no date", which DTS_SHOWNONE allows; reading it back gives GDT_NONE.
    EXPECT_TRUE(dt.SetTime(static_cast<const SYSTEMTIME*>(nullptr)));
    SYSTEMTIME st{};
    EXPECT_EQ(dt.GetTime(&st), static_cast<DWORD>(GDT_NONE));

    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Create(WS_VISIBLE, CRect(0, 100, 200, 122), &parent, 33));
    EXPECT_TRUE(ip.IsBlank());
    ip.SetAddress(127, 0, 0, 1);
    DWORD a = 0;
    // Returns how many of the four fields are filled in, not whether the call worked.
    EXPECT_EQ(ip.GetAddress(a), 4);
    EXPECT_EQ(a, MAKEIPADDRESS(127, 0, 0, 1));
    EXPECT_EQ(TextOf(ip), "127.0.0.1");

    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_VISIBLE | ES_MULTILINE, CRect(220, 0, 460, 120), &parent, 34));
    parent.heard.clear();
    rich.SetWindowText("成交 100 張");
    EXPECT_FALSE(parent.Has(WM_COMMAND, 34, EN_CHANGE));  // only with ENM_CHANGE
    rich.SetEventMask(ENM_CHANGE);
    // Positions are bytes here as well: two characters of 3 bytes and a space make 7, and the
    // three digits end at 10.
    rich.SetSel(7, 10);  // "100"
    CHARFORMAT cf{};
    cf.cbSize = sizeof(cf);
    // Names the attributes to change; the rest of the structure is ignored, so leaving the font
    // name and size at zero does not reset them.
    cf.dwMask = CFM_COLOR | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = RGB(255, 0, 0);
    EXPECT_TRUE(rich.SetSelectionCharFormat(cf));
    CHARFORMAT got{};
    got.cbSize = sizeof(got);
    rich.GetSelectionCharFormat(got);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(rich.GetSelText(), "100");
    rich.SetSel(-1, -1);
    // The added break makes a second line. EN_CHANGE is expected this time because the event mask
    // was set after the first text.
    rich.ReplaceSel("\r\n第二行");
    EXPECT_EQ(rich.GetLineCount(), 2);
    EXPECT_TRUE(parent.Has(WM_COMMAND, 34, EN_CHANGE));
    rich.LineScroll(1);
    parent.DestroyWindow();
}

TEST_F(CtrlTest, WindowScrollBarsNarrowTheClientAndReport) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &parent, 40));
    CRect before;
    child.GetClientRect(&before);
    // The fields after the mask are minimum 0, maximum 99, page 10 and position 200. The greatest
    // position that still fills a page is 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
    EXPECT_EQ(SetScrollInfo(child, SB_VERT, &si, TRUE), 90);  // clamped to max - page + 1
    CRect after;
    child.GetClientRect(&after);
    // Giving the window a range makes its bar appear, and the bar takes its width from the client
    // area. Layout code has to read the client size again after setting a range.
    EXPECT_EQ(after.Width(), before.Width() - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(child.GetStyle() & WS_VSCROLL);
    SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(child, SB_VERT, &got));
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 90);
    // Returns the position before the call, 90, and not the new one.
    EXPECT_EQ(SetScrollPos(child, SB_VERT, 5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 5);
    // The same through CWnd's members.
    child.SetScrollRange(SB_HORZ, 0, 500, TRUE);
    EXPECT_TRUE(child.GetStyle() & WS_HSCROLL);
    EXPECT_EQ(child.SetScrollPos(SB_HORZ, 40), 0);
    EXPECT_EQ(child.GetScrollPos(SB_HORZ), 40);
    // No page was set for this bar, so its limit is the full maximum of 500.
    EXPECT_EQ(child.GetScrollLimit(SB_HORZ), 500);
    child.ShowScrollBar(SB_HORZ, FALSE);
    EXPECT_FALSE(child.GetStyle() & WS_HSCROLL);
    // An empty range hides the bar again.
    SetScrollRange(child, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(child.GetStyle() & WS_VSCROLL);
    child.GetClientRect(&after);
    // The original width returns in full, so the vertical bar has given back its room and not just
    // lost its style bit.
    EXPECT_EQ(after.Width(), before.Width());
    parent.DestroyWindow();
}

TEST_F(CtrlTest, HeaderClickAndDividerDrag) {
    RecordingParent parent;
    ASSERT_TRUE(parent.CreateTop());
    CHeaderCtrl hdr;
    ASSERT_TRUE(hdr.Create(WS_VISIBLE | HDS_BUTTONS, CRect(0, 0, 300, 22), &parent, 50));
    HDITEM it{};
    it.mask = HDI_TEXT | HDI_WIDTH;
    // The structure is used for both items, with just the text pointer changed between them. Both
    // are 100 wide, which puts the first divider at x = 100.
    it.cxy = 100;
    it.pszText = const_cast<char*>("代號");
    hdr.InsertItem(0, &it);
    it.pszText = const_cast<char*>("名稱");
    hdr.InsertItem(1, &it);
    Click(hdr, 150, 10);
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 50, HDN_ITEMCLICK));
    // Drag the first divider 30 pixels to the right.
    win32ui::SimulateMouse(hdr, WM_LBUTTONDOWN, 100, 10, MK_LBUTTON);
    // The press was on the divider at 100. The move stops at 115 and the button is released at
    // 130, so the width of 130 shows that the release position counts, not that of the last move.
    win32ui::SimulateMouse(hdr, WM_MOUSEMOVE, 115, 10, MK_LBUTTON);
    win32ui::SimulateMouse(hdr, WM_LBUTTONUP, 130, 10, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 50, HDN_BEGINTRACK));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 50, HDN_ENDTRACK));
    EXPECT_TRUE(parent.Has(WM_NOTIFY, 50, HDN_ITEMCHANGED));
    HDITEM w{};
    // The mask selects what GetItem fills in. No text is asked for, so no buffer is needed.
    w.mask = HDI_WIDTH;
    hdr.GetItem(0, &w);
    EXPECT_EQ(w.cxy, 130);
    parent.DestroyWindow();
}

} // namespace
