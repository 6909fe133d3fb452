// What the main controls tell their parent, in order, against what Windows
// sends for the same actions.
#include "ctrl_fixture.h"
#include "msg_sequence.h"

using sorvik::test::MessageLog;
using sorvik::test::Optional;
using sorvik::test::Sequence;

namespace {

// A mouse press in a child, told to its parent before anything else.
const sorvik::test::SeqMsg kPress{WM_PARENTNOTIFY, WM_LBUTTONDOWN};

class SeqTest : public CtrlTest {
protected:
    void SetUp() override {
        CtrlTest::SetUp();
        ASSERT_TRUE(parent.CreateTop());
        // Something else to take the focus from the control under test.
        other = MakeControl(parent, WC_BUTTON, BS_PUSHBUTTON, 99, 300, 300, 60, 24, "other");
        ASSERT_TRUE(other);
        ::SetFocus(other);
        win32ui::PumpPendingMessages();
        log = std::make_unique<MessageLog>(parent.GetSafeHwnd());
    }
    void TearDown() override {
        log.reset();
        parent.DestroyWindow();
        CtrlTest::TearDown();
    }
    HWND Make(const char* cls, DWORD style, int id, int x, int y, int w, int h, const char* text = "") {
        HWND c = MakeControl(parent, cls, style, id, x, y, w, h, text);
        log->Clear();
        return c;
    }
    RecordingParent parent;
    HWND other = nullptr;
    std::unique_ptr<MessageLog> log;
};

} // namespace

TEST_F(SeqTest, ChildCreationAndDestructionTellTheParent) {
    HWND b = MakeControl(parent, WC_BUTTON, BS_PUSHBUTTON, 7, 10, 10, 80, 24, "OK");
    EXPECT_TRUE(Sequence(*log, {{WM_PARENTNOTIFY, WM_CREATE, 7}}));
    log->Clear();
    ::DestroyWindow(b);
    EXPECT_TRUE(Sequence(*log, {{WM_PARENTNOTIFY, WM_DESTROY, 7}}));
    log->Clear();
    // WS_EX_NOPARENTNOTIFY keeps both to itself.
    HWND quiet = ::CreateWindowEx(WS_EX_NOPARENTNOTIFY, WC_BUTTON, "q", WS_CHILD | WS_VISIBLE, 10, 40, 80, 24,
                                  parent.GetSafeHwnd(), reinterpret_cast<HMENU>(8), nullptr, nullptr);
    ::DestroyWindow(quiet);
    EXPECT_TRUE(Sequence(*log, {}));
}

TEST_F(SeqTest, Button) {
    HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 7, 10, 10, 80, 24, "OK");
    // A click: the button takes the focus on the press and tells the click on the release.
    Click(push, 10, 10);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_COMMAND, BN_CLICKED, 7}}));
    log->Clear();
    // BM_CLICK is a click; BM_SETCHECK and BM_SETSTATE tell nothing.
    ::SendMessage(push, BM_CLICK, 0, 0);
    ::SendMessage(push, BM_SETSTATE, TRUE, 0);
    ::SendMessage(push, BM_SETSTATE, FALSE, 0);
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, BN_CLICKED, 7}}));
    log->Clear();

    // BS_NOTIFY adds the focus notifications.
    HWND notify = Make(WC_BUTTON, BS_PUSHBUTTON | BS_NOTIFY, 8, 10, 40, 80, 24, "Notify");
    ::SetFocus(other);
    win32ui::PumpPendingMessages();
    log->Clear();
    Click(notify, 10, 10);
    ::SetFocus(other);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_COMMAND, BN_SETFOCUS, 8}, {WM_COMMAND, BN_CLICKED, 8}, {WM_COMMAND, BN_KILLFOCUS, 8}}));
    log->Clear();

    // An automatic check box: a click checks it and tells the click; BM_SETCHECK tells nothing.
    HWND check = Make(WC_BUTTON, BS_AUTOCHECKBOX, 9, 10, 70, 120, 24, "Check");
    Click(check, 5, 10);
    EXPECT_EQ(::SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessage(check, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_COMMAND, BN_CLICKED, 9}}));
}

TEST_F(SeqTest, Edit) {
    HWND edit = Make(WC_EDIT, ES_AUTOHSCROLL, 11, 10, 10, 200, 24);
    // WM_SETTEXT on a one-line edit: the update, then the change.
    ::SetWindowText(edit, "2330");
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, EN_UPDATE, 11}, {WM_COMMAND, EN_CHANGE, 11}}));
    log->Clear();
    // Selection and limits tell nothing.
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    ::SendMessage(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_TRUE(Sequence(*log, {}));
    // The focus comes and goes.
    ::SetFocus(edit);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, EN_SETFOCUS, 11}}));
    log->Clear();
    // A typed character: the update before the edit shows it, the change after.
    ::SendMessage(edit, EM_SETSEL, 4, 4);
    Key(edit, '1', "1");
    EXPECT_EQ(TextOf(edit), "23301");
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, EN_UPDATE, 11}, {WM_COMMAND, EN_CHANGE, 11}}));
    log->Clear();
    // A character over the limit is refused with EN_MAXTEXT and changes nothing.
    Key(edit, '2', "2");
    EXPECT_EQ(TextOf(edit), "23301");
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, EN_MAXTEXT, 11}}));
    log->Clear();
    ::SetFocus(other);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, EN_KILLFOCUS, 11}}));
    log->Clear();
    // A multi-line edit tells no change for WM_SETTEXT.
    HWND multi = Make(WC_EDIT, ES_MULTILINE, 12, 10, 40, 200, 60);
    ::SetWindowText(multi, "one\r\ntwo");
    EXPECT_TRUE(Sequence(*log, {}));
}

TEST_F(SeqTest, ListBox) {
    HWND list = Make(WC_LISTBOX, LBS_NOTIFY, 21, 10, 10, 150, 120);
    for (const char* s : {"2330 台積電", "2317 鴻海", "2454 聯發科"}) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ::SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(Sequence(*log, {}));  // what the program does tells nothing
    ::SetFocus(list);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, LBN_SETFOCUS, 21}}));
    log->Clear();
    // A click on another row, then a double click on it.
    const int row = static_cast<int>(::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, 20, row + row / 2);
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_COMMAND, LBN_SELCHANGE, 21}}));
    log->Clear();
    win32ui::SimulateMouse(list, WM_LBUTTONDBLCLK, 20, row + row / 2, MK_LBUTTON);
    win32ui::SimulateMouse(list, WM_LBUTTONUP, 20, row + row / 2, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {kPress, Optional(WM_COMMAND, LBN_SELCHANGE, 21), {WM_COMMAND, LBN_DBLCLK, 21}}));
    log->Clear();
    // The arrow keys move the selection.
    Key(list, VK_DOWN);
    EXPECT_EQ(::SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, LBN_SELCHANGE, 21}}));
    log->Clear();
    ::SetFocus(other);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, LBN_KILLFOCUS, 21}}));
    log->Clear();

    // Without LBS_NOTIFY the focus is still told; a click changes the
    // selection and tells no selection change.
    HWND quiet = Make(WC_LISTBOX, 0, 22, 200, 10, 150, 120);
    for (const char* s : {"a", "b"}) ::SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ::SetFocus(quiet);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, LBN_SETFOCUS, 22}}));
    log->Clear();
    Click(quiet, 20, row + row / 2);
    EXPECT_EQ(::SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Sequence(*log, {kPress}));
}

TEST_F(SeqTest, ComboBox) {
    HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 31, 10, 10, 150, 200);
    for (const char* s : {"限價", "市價", "漲停"}) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ::SendMessage(combo, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(Sequence(*log, {}));
    ::SetFocus(combo);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, CBN_SETFOCUS, 31}}));
    log->Clear();
    // An arrow key on the closed list picks the next item: the choice is
    // confirmed, then the selection change.
    Key(combo, VK_DOWN);
    EXPECT_EQ(::SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, CBN_SELENDOK, 31}, {WM_COMMAND, CBN_SELCHANGE, 31}}));
    log->Clear();
    // The list shown and hidden.
    ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, CBN_DROPDOWN, 31}, {WM_COMMAND, CBN_CLOSEUP, 31}}));
    log->Clear();
    ::SetFocus(other);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_COMMAND, CBN_KILLFOCUS, 31}}));
}

TEST_F(SeqTest, ListView) {
    HWND lv = Make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 41, 10, 10, 300, 200);
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.cx = 120;
    col.pszText = const_cast<char*>("代號");
    ::SendMessage(lv, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
    log->Clear();
    for (int i = 0; i < 3; ++i) {
        LVITEM it{};
        it.mask = LVIF_TEXT;
        it.iItem = i;
        it.pszText = const_cast<char*>(i == 0 ? "2330" : i == 1 ? "2317" : "2454");
        ::SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
    }
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, LVN_INSERTITEM, 41}, {WM_NOTIFY, LVN_INSERTITEM, 41}, {WM_NOTIFY, LVN_INSERTITEM, 41}}));
    log->Clear();
    // Selecting by message: asked, then told.
    LVITEM state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessage(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, LVN_ITEMCHANGING, 41}, {WM_NOTIFY, LVN_ITEMCHANGED, 41}}));
    log->Clear();
    ::SetFocus(lv);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, NM_SETFOCUS, 41}}));
    log->Clear();
    // A click on the second row: the first row loses the selection, the
    // second gets it (each asked, then told), and then the click.
    RECT rc{LVIR_BOUNDS, 0, 0, 0};
    ::SendMessage(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    Click(lv, 20, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(::SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
    // (The focus may move in changes of its own.)
    EXPECT_TRUE(Sequence(*log, {kPress,
                                {WM_NOTIFY, LVN_ITEMCHANGING, 41},
                                {WM_NOTIFY, LVN_ITEMCHANGED, 41},
                                Optional(WM_NOTIFY, LVN_ITEMCHANGING, 41),
                                Optional(WM_NOTIFY, LVN_ITEMCHANGED, 41),
                                Optional(WM_NOTIFY, LVN_ITEMCHANGING, 41),
                                Optional(WM_NOTIFY, LVN_ITEMCHANGED, 41),
                                {WM_NOTIFY, LVN_ITEMCHANGING, 41},
                                {WM_NOTIFY, LVN_ITEMCHANGED, 41},
                                {WM_NOTIFY, NM_CLICK, 41}}));
    log->Clear();
    // A veto of the change keeps the selection and tells nothing more.
    log->AnswerNotify(LVN_ITEMCHANGING, TRUE);
    state.state = 0;
    state.stateMask = LVIS_SELECTED;
    ::SendMessage(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(::SendMessage(lv, LVM_GETITEMSTATE, 1, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, LVN_ITEMCHANGING, 41}}));
    log->Clear();
    // Deleting: one row, then all (each remaining row told after the whole).
    ::SendMessage(lv, LVM_DELETEITEM, 0, 0);
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, LVN_DELETEITEM, 41}}));
    log->Clear();
    ::SendMessage(lv, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, LVN_DELETEALLITEMS, 41}, {WM_NOTIFY, LVN_DELETEITEM, 41}, {WM_NOTIFY, LVN_DELETEITEM, 41}}));
    log->Clear();
    ::SetFocus(other);
    win32ui::PumpPendingMessages();
    EXPECT_TRUE(Sequence(*log, {{WM_NOTIFY, NM_KILLFOCUS, 41}}));
}

TEST_F(SeqTest, TabControl) {
    HWND tab = Make(WC_TABCONTROL, 0, 51, 10, 10, 300, 120);
    TCITEM item{};
    item.mask = TCIF_TEXT;
    for (const char* s : {"報價", "下單", "帳務"}) {
        item.pszText = const_cast<char*>(s);
        ::SendMessage(tab, TCM_INSERTITEM, ::SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&item));
    }
    // TCM_SETCURSEL tells nothing.
    ::SendMessage(tab, TCM_SETCURSEL, 0, 0);
    EXPECT_TRUE(Sequence(*log, {}));
    // A click on the second tab: asked, changed, told on the press; the click on the release.
    RECT rc{};
    ::SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc));
    Click(tab, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(::SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_NOTIFY, TCN_SELCHANGING, 51}, {WM_NOTIFY, TCN_SELCHANGE, 51}, {WM_NOTIFY, NM_CLICK, 51}}));
    log->Clear();
    // A veto keeps the tab.
    log->AnswerNotify(TCN_SELCHANGING, TRUE);
    ::SendMessage(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rc));
    Click(tab, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(::SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(Sequence(*log, {kPress, {WM_NOTIFY, TCN_SELCHANGING, 51}, {WM_NOTIFY, NM_CLICK, 51}}));
}
