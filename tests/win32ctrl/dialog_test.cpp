// Dialogs from templates: data exchange answered by the responder, failed
// validation keeping the dialog open, the dialog keyboard, message boxes,
// property sheets, file dialogs and the built-in templates.
#include "ctrl_fixture.h"

#include "qvcommon/qvcommon.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// The radio buttons after IDC_BUY have no names of their own: 1006 and 1007 are reached as IDC_BUY
// + 1 and IDC_BUY + 2.
constexpr int IDC_NAME = 1001, IDC_COUNT = 1002, IDC_PRICE = 1003, IDC_AUTO = 1004, IDC_BUY = 1005, IDC_KIND = 1008,
              IDC_MARKETS = 1009;

// The dialog most tests here run, built from template 9001. Its members are copied to the controls
// during OnInitDialog and copied back, with validation, on OK. Cancel leaves them as they were,
// which several tests rely on.
class SettingsDlg : public CDialog {
public:
    SettingsDlg() : CDialog(9001u) {}
    CString name = "預設";
    int count = 5;
    double price = 12.5;
    int autoUpdate = 1;
    // Zero-based position in the radio group, so 1 means the button IDC_BUY + 1.
    int side = 1;
    int kind = 2;
    CString market;
    CListBox markets;
    int initCalls = 0;

    BOOL OnInitDialog() override {
        ++initCalls;
        // The combo box needs its strings before the base call, because that call runs
        // DoDataExchange, and DDX_CBIndex can select index 2 only if three items exist.
        for (const char* s : {"現股", "融資", "融券"}) ::SendDlgItemMessage(m_hWnd, IDC_KIND, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        BOOL r = CDialog::OnInitDialog();
        // The list box is filled after the base call, because markets is not attached to its
        // window until DDX_Control has run there.
        for (const char* s : {"上市", "上櫃", "興櫃"}) markets.AddString(s);
        // The start index -1 makes the search begin at the top of the list.
        markets.SelectString(-1, market.IsEmpty() ? "上市" : market.GetString());
        return r;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_MARKETS, markets);
        DDX_Text(pDX, IDC_NAME, name);
        // Each DDV check directly follows the DDX call of the same control, since a failed check
        // puts the focus on the control exchanged last. Moving a DDV line would send the person to
        // the wrong field.
        DDV_MaxChars(pDX, name, 8);
        DDX_Text(pDX, IDC_COUNT, count);
        DDV_MinMaxInt(pDX, count, 1, 99);
        DDX_Text(pDX, IDC_PRICE, price);
        DDV_MinMaxDouble(pDX, price, 0.01, 9999.0);
        DDX_Check(pDX, IDC_AUTO, autoUpdate);
        DDX_Radio(pDX, IDC_BUY, side);
        DDX_CBIndex(pDX, IDC_KIND, kind);
        // Read on saving only: while the members are being loaded the list is still empty, and
        // OnInitDialog makes the selection afterwards.
        if (pDX->m_bSaveAndValidate) DDX_LBString(pDX, IDC_MARKETS, market);
    }
};

// Follows the values both ways: members to controls on opening, then edited controls to members on
// OK. The responder runs inside DoModal, so it collects what it sees and the remaining checks come
// after the dialog has closed.
TEST_F(CtrlTest, TemplateDialogFilledByDdxAndAnsweredByResponder) {
    SettingsDlg dlg;
    std::vector<std::string> seen;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        EXPECT_EQ(ev.templateId, 9001u);
        EXPECT_EQ(ev.caption, "設定");
        HWND h = ev.hDlg;
        // Members reached the controls (UpdateData(FALSE) in OnInitDialog).
        seen.push_back(TextOf(GetDlgItem(h, IDC_NAME)));
        seen.push_back(TextOf(GetDlgItem(h, IDC_COUNT)));
        seen.push_back(TextOf(GetDlgItem(h, IDC_PRICE)));
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_AUTO), 1u);
        // side starts as 1, so the second radio button is the checked one.
        EXPECT_EQ(IsDlgButtonChecked(h, IDC_BUY + 1), 1u);
        EXPECT_EQ(SendDlgItemMessage(h, IDC_KIND, CB_GETCURSEL, 0, 0), 2);
        // The person changes them and presses OK.
        SetDlgItemText(h, IDC_NAME, "台積電");
        SetDlgItemInt(h, IDC_COUNT, 42, TRUE);
        // The blanks around the number check that the exchange accepts them; the member must come
        // back as 598.5.
        SetDlgItemText(h, IDC_PRICE, " 598.5 ");
        // The box starts checked, so one click clears it and autoUpdate returns as 0.
        win32ui::ClickDlgItem(h, IDC_AUTO);
        win32ui::ClickDlgItem(h, IDC_BUY + 2);
        SendDlgItemMessage(h, IDC_KIND, CB_SETCURSEL, 0, 0);
        // Index 1 is the second string added in OnInitDialog, which is what market must hold after
        // OK.
        SendDlgItemMessage(h, IDC_MARKETS, LB_SETCURSEL, 1, 0);
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.initCalls, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "預設");
    EXPECT_EQ(seen[1], "5");
    EXPECT_EQ(seen[2], "12.5");
    EXPECT_EQ(dlg.name, "台積電");
    EXPECT_EQ(dlg.count, 42);
    EXPECT_DOUBLE_EQ(dlg.price, 598.5);
    EXPECT_EQ(dlg.autoUpdate, 0);
    EXPECT_EQ(dlg.side, 2);
    EXPECT_EQ(dlg.kind, 0);
    EXPECT_EQ(dlg.market, "上櫃");
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);  // the window is gone after DoModal
}

// Validation failures: a message box, the dialog stays open with the focus on
// the failing control, and OK works once the value is fixed.
struct DdvCase {
    // Also becomes the test's name, after the characters that a name cannot hold are replaced.
    const char* name;
    int control;
    // Typed first; OK must refuse it. The good value is typed over it and must be accepted.
    const char* bad;
    const char* good;
    // A piece of the message that names the limit or the kind of value expected, so the wording
    // around it may change freely.
    const char* messagePart;
};

// The good count of 99 sits right on the upper limit, so the range is shown to include its end.
// For the name, the limit is 8: three characters pass and five fail, which fits two bytes a
// character (6 and 10) and not a count of characters, where 5 would pass too.
const DdvCase kDdvCases[] = {
    {"count out of range", IDC_COUNT, "100", "99", "1 和 99"},
    {"count not a number", IDC_COUNT, "", "7", "整數"},
    {"name too long in bytes", IDC_NAME, "台積電公司", "台積電", "8"},
    {"price out of range", IDC_PRICE, "0", "1", "0.01"},
    {"price not a number", IDC_PRICE, "12x", "12", "數字"},
};

class DdvTest : public CtrlTest, public ::testing::WithParamInterface<DdvCase> {};

// Presses OK twice in one run of the dialog, first with the bad value and then with the good one.
// The state between the two presses is kept in flags, because it is gone by the time DoModal
// returns.
TEST_P(DdvTest, FailureKeepsTheDialogOpen) {
    const DdvCase& c = GetParam();
    SettingsDlg dlg;
    std::vector<std::string> boxes;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        boxes.push_back(ev.text);
        return IDOK;
    });
    bool stillOpen = false;
    bool focusBack = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        SetDlgItemText(ev.hDlg, c.control, c.bad);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
        // The window must exist and the dialog must not be marked as ended; an ended dialog can
        // still have a window while the responder is running.
        stillOpen = IsWindow(ev.hDlg) && !ev.dialog->IsEnded();
        focusBack = GetFocus() == GetDlgItem(ev.hDlg, c.control);
        SetDlgItemText(ev.hDlg, c.control, c.good);
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focusBack);
    // Exactly one box: the bad value is reported once, and the second OK raises none.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.messagePart), std::string::npos) << boxes[0];
}

INSTANTIATE_TEST_SUITE_P(Validation, DdvTest, ::testing::ValuesIn(kDdvCases),
                         [](const ::testing::TestParamInfo<DdvCase>& i) {
                             std::string n = i.param.name;
                             // Test names may hold letters, digits and underscores, so "count out
                             // of range" becomes "count_out_of_range".
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// With no responder set, DoModal must return by itself instead of waiting forever. The log entry
// carries the template id, so a forgotten responder can be traced to its dialog.
TEST_F(CtrlTest, ModalDialogWithNobodyToAnswerIsCancelledAndLogged) {
    SettingsDlg dlg;
    dlg.name = "不變";
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.name, "不變");
    auto log = win32ui::TakeModalLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("9001"), std::string::npos);
}

TEST_F(CtrlTest, PostedCommandFromInitDialogRunsBeforeTheDialogIsGivenUp) {
    // The dialog ends itself through a message it posted in OnInitDialog.
    class AutoOk : public SettingsDlg {
        BOOL OnInitDialog() override {
            BOOL r = SettingsDlg::OnInitDialog();
            // Posted, not sent, so the command is handled after OnInitDialog has returned and the
            // dialog is complete.
            PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return r;
        }
    } dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // An empty log shows that the dialog ended through its own message and was not cancelled for
    // want of an answer.
    EXPECT_TRUE(win32ui::TakeModalLog().empty());
}

TEST_F(CtrlTest, EnterEscapeAndTabInADialog) {
    // Both keys run the same steps on a fresh dialog, so the outcome differs by the key alone.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        SettingsDlg dlg;
        bool tabbed = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            HWND name = GetDlgItem(ev.hDlg, IDC_NAME);
            EXPECT_EQ(GetFocus(), name);  // the first tab stop
            Key(name, VK_TAB);
            tabbed = GetFocus() == GetDlgItem(ev.hDlg, IDC_COUNT);
            SetDlgItemText(ev.hDlg, IDC_COUNT, "9");
            // The key goes to the edit that Tab has just reached, so the dialog has to act on a
            // key meant for one of its controls.
            Key(GetFocus(), key);
        });
        EXPECT_EQ(dlg.DoModal(), key == VK_RETURN ? IDOK : IDCANCEL);
        EXPECT_TRUE(tabbed);
        // Enter saves the typed 9; Escape closes without saving, and the member keeps its initial
        // 5.
        EXPECT_EQ(dlg.count, key == VK_RETURN ? 9 : 5);
    }
}

// Alt with a letter works the control whose text marks it: a push button is
// clicked (also one with no size, as settings sheets keep for their tabs), a
// check box takes the focus and is clicked, a label hands the focus on; a
// hidden control or a letter nobody marks does nothing.
TEST_F(CtrlTest, AltLetterWorksTheMarkedControl) {
    // Passed as the modifier state with each key below, so that the dialog takes the letter as a
    // mnemonic.
    constexpr UINT kAltMk = 0x20;
    // Adds its own marked controls to the settings dialog and counts the clicks that reach it as
    // commands.
    struct MnemonicDlg : SettingsDlg {
        int clicks = 0;
        int hiddenClicks = 0;
        BOOL OnInitDialog() override {
            const BOOL r = SettingsDlg::OnInitDialog();
            auto make = [&](const char* cls, const char* text, DWORD style, int id, const RECT& rc) {
                ::CreateWindowEx(0, cls, text, WS_CHILD | style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                 m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            };
            // Shown but without any size: it cannot be hit with the mouse, yet its letter must
            // still work.
            make(WC_BUTTON, "(&K)", WS_VISIBLE | BS_PUSHBUTTON, 2001, RECT{0, 0, 0, 0});
            make(WC_BUTTON, "自動(&Z)", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 2002, RECT{10, 200, 120, 220});
            // The label is created just before the edit, so the edit is the next control in order
            // and receives the focus when Q is pressed.
            make(WC_STATIC, "數量(&Q)", WS_VISIBLE, 2003, RECT{10, 230, 60, 250});
            make(WC_EDIT, "", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 2004, RECT{70, 230, 160, 250});
            // Made without WS_VISIBLE, so its letter must be ignored.
            make(WC_BUTTON, "(&H)", BS_PUSHBUTTON, 2005, RECT{0, 0, 0, 0});
            return r;
        }
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
            // Clicks are counted before the base class handles the command, so the count does not
            // depend on what the base does with it.
            if (LOWORD(wParam) == 2001 && HIWORD(wParam) == BN_CLICKED) ++clicks;
            if (LOWORD(wParam) == 2005 && HIWORD(wParam) == BN_CLICKED) ++hiddenClicks;
            return SettingsDlg::OnCommand(wParam, lParam);
        }
    } dlg;
    bool checked = false, checkFocused = false, editFocused = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        HWND name = GetDlgItem(ev.hDlg, IDC_NAME);
        Key(name, 'K', nullptr, kAltMk);
        // From here each key goes to whatever has the focus, since the previous letter may have
        // moved it.
        Key(GetFocus(), 'Z', nullptr, kAltMk);
        checked = SendMessage(GetDlgItem(ev.hDlg, 2002), BM_GETCHECK, 0, 0) == BST_CHECKED;
        checkFocused = GetFocus() == GetDlgItem(ev.hDlg, 2002);
        Key(GetFocus(), 'Q', nullptr, kAltMk);
        editFocused = GetFocus() == GetDlgItem(ev.hDlg, 2004);
        // H marks a hidden button and J marks nothing; the click counters checked after DoModal
        // show that neither key had an effect there.
        Key(GetFocus(), 'H', nullptr, kAltMk);
        Key(GetFocus(), 'J', nullptr, kAltMk);
        // Posted, so the responder returns before the dialog ends. The high word is 0, which
        // equals BN_CLICKED.
        PostMessage(ev.hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.clicks, 1);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(checkFocused);
    EXPECT_TRUE(editFocused);
    EXPECT_EQ(dlg.hiddenClicks, 0);
}

// Alt+letter picks the shown, enabled control whose text marks the letter:
// a check box or radio button gets the focus and is clicked, a push button
// is clicked; a letter nobody marks, or a disabled control's, does nothing.
TEST_F(CtrlTest, AltLetterRunsTheControlItsTextMarks) {
    constexpr UINT kAlt = 0x20;
    SettingsDlg dlg;
    // Starts on the first radio button, so that Alt+S has something to change; with the default of
    // 1 the button 1006 would already be checked.
    dlg.side = 0;
    bool checked = false, radio = false, stayed = false, skipped = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        // Puts the mnemonics into the template's own controls at run time, so the letter must be
        // looked up in the current text.
        SetDlgItemText(ev.hDlg, 1004, "自動更新(&U)");
        SetDlgItemText(ev.hDlg, 1006, "賣出(&S)");
        SetDlgItemText(ev.hDlg, 1007, "觀望(&W)");
        SetDlgItemText(ev.hDlg, IDOK, "確定(&O)");
        // Disabled after its text is set: the letter W is marked, but by a control that cannot be
        // used.
        EnableWindow(GetDlgItem(ev.hDlg, 1007), FALSE);
        HWND name = GetDlgItem(ev.hDlg, IDC_NAME);
        Key(name, 'U', "u", kAlt);
        // Both halves matter: the click clears the box, and the focus has to move to it from the
        // name field.
        checked = IsDlgButtonChecked(ev.hDlg, 1004) == BST_UNCHECKED && GetFocus() == GetDlgItem(ev.hDlg, 1004);
        Key(GetFocus(), 'S', "s", kAlt);
        radio = IsDlgButtonChecked(ev.hDlg, 1006) == BST_CHECKED;
        Key(GetFocus(), 'W', "w", kAlt);
        skipped = IsDlgButtonChecked(ev.hDlg, 1007) == BST_UNCHECKED;
        Key(GetFocus(), 'Z', "z", kAlt);
        // A letter without a control must not close or hide the dialog.
        stayed = IsWindow(ev.hDlg) && IsWindowVisible(ev.hDlg);
        // Works the OK button, so the cleared box and the chosen radio button are also checked in
        // the members after DoModal.
        Key(GetFocus(), 'O', "o", kAlt);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(checked) << "the box starts checked; Alt+U clears it and focuses it";
    EXPECT_TRUE(radio);
    EXPECT_TRUE(skipped);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dlg.autoUpdate, 0);
    EXPECT_EQ(dlg.side, 1);
}

// Creates the dialog without a modal loop, so the test can call it directly, with no responder in
// between.
TEST_F(CtrlTest, ModelessDialogAndDialogCalls) {
    RecordingParent owner;
    ASSERT_TRUE(owner.CreateTop());
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(9001u, &owner));
    EXPECT_TRUE(owner.IsWindowEnabled());  // a modeless dialog leaves its owner enabled
    // Checks the last button of the group and clears the others; reading the same range back must
    // give that id.
    dlg.CheckRadioButton(IDC_BUY, IDC_BUY + 2, IDC_BUY + 2);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_BUY, IDC_BUY + 2), IDC_BUY + 2);
    // The negative number travels as an unsigned value and must be read back as signed to be -3
    // again.
    dlg.SetDlgItemInt(IDC_COUNT, static_cast<UINT>(-3));
    BOOL ok = FALSE;
    EXPECT_EQ(static_cast<int>(::GetDlgItemInt(dlg, IDC_COUNT, &ok, TRUE)), -3);
    EXPECT_TRUE(ok);
    ::GetDlgItemInt(dlg, IDC_NAME, &ok, TRUE);
    // The name field holds text that is no number, so the flag must turn FALSE; it was TRUE from
    // the call before, which shows that it is written on failure too.
    EXPECT_FALSE(ok);
    // The button id is in the low word of the result, so the high word is cut off.
    EXPECT_EQ(LOWORD(dlg.GetDefID()), IDOK);
    // Dialog units follow the dialog font: 4 horizontal units are one average
    // character, 8 vertical units one line.
    CRect r(0, 0, 4, 8);
    dlg.MapDialogRect(&r);
    EXPECT_GE(r.Width(), 5);
    EXPECT_LE(r.Width(), 8);
    EXPECT_GE(r.Height(), 12);  // one line of a 12-pixel font, as drawn
    EXPECT_LE(r.Height(), 20);
    CRect c;
    dlg.GetClientRect(&c);
    // The template's size in dialog units. Mapping it with the same dialog must give the client
    // width in pixels, whatever the font measures.
    CRect want(0, 0, 220, 150);
    dlg.MapDialogRect(&want);
    EXPECT_EQ(c.Width(), want.Width());
    // Sets a known starting point: the next control in tab order after the price is the check box,
    // and going back returns to the price.
    dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_PRICE));
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(IDC_PRICE)->GetSafeHwnd());
    dlg.NextDlgCtrl();
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(IDC_AUTO)->GetSafeHwnd());
    dlg.PrevDlgCtrl();
    EXPECT_EQ(GetFocus(), dlg.GetDlgItem(IDC_PRICE)->GetSafeHwnd());
    // The dialog goes before its owner, so it is not destroyed from under its object by the owner.
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

// Ending a modeless dialog (its Cancel or OK, a posted command, the close box)
// hides it without destroying it; its owner stays enabled.
TEST_F(CtrlTest, EndingAModelessDialogHidesIt) {
    RecordingParent owner;
    ASSERT_TRUE(owner.CreateTop());
    SettingsDlg dlg;
    ASSERT_TRUE(dlg.Create(9001u, &owner));
    // One way to end the dialog and the result it must leave behind.
    struct Case {
        const char* what;
        std::function<void()> end;
        int result;
    };
    // The first four go through the dialog's command or close handling; the last calls EndDialog
    // directly with 7, a value no button has, to show that the result is passed on unchanged.
    const Case cases[] = {
        {"Cancel clicked", [&] { win32ui::ClickDlgItem(dlg, IDCANCEL); }, IDCANCEL},
        {"OK clicked", [&] { win32ui::ClickDlgItem(dlg, IDOK); }, IDOK},
        {"IDCANCEL posted", [&] { dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, IDCANCEL},
        {"the close box", [&] { dlg.SendMessage(WM_CLOSE); }, IDCANCEL},
        {"EndDialog", [&] { dlg.EndDialog(7); }, 7},
    };
    for (const Case& c : cases) {
        // The case before has hidden the dialog, so it is shown again; this also proves that an
        // ended modeless dialog can be reused.
        dlg.ShowWindow(SW_SHOW);
        ASSERT_TRUE(dlg.IsWindowVisible()) << c.what;
        c.end();
        // Needed for the posted command, which has no effect until the queue is pumped.
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(::IsWindow(dlg.GetSafeHwnd())) << c.what << ": hidden, not destroyed";
        EXPECT_FALSE(dlg.IsWindowVisible()) << c.what;
        EXPECT_TRUE(owner.IsWindowEnabled()) << c.what;
        EXPECT_EQ(dlg.GetResult(), c.result) << c.what;
    }
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

// A dialog that colours its background and its labels.
class ColouredDlg : public SettingsDlg {
public:
    // A member, because the window paints with the brush's handle after OnCtlColor has returned; a
    // local brush would be deleted by then.
    CBrush back{RGB(0, 0, 128)};
    // Reached through the message map entry ON_WM_CTLCOLOR. Labels, the dialog's background and
    // other controls each take a separate way out.
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        if (nCtlColor == CTLCOLOR_STATIC) {
            pDC->SetTextColor(RGB(255, 255, 0));
            pDC->SetBkMode(TRANSPARENT);
            // The empty brush leaves the label's background unpainted, so the dialog's blue stays
            // visible behind the text.
            return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        }
        if (nCtlColor == CTLCOLOR_DLG) return back;
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};
// Naming SettingsDlg as the base passes messages without an entry here on to its map.
BEGIN_MESSAGE_MAP(ColouredDlg, SettingsDlg)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(CtrlTest, DialogAndLabelColoursComeFromOnCtlColor) {
    ColouredDlg dlg;
    ASSERT_TRUE(dlg.Create(9001u));
    dlg.ShowWindow(SW_SHOW);
    // Kept in a named string because png points into it for the rest of the test.
    const std::string pngPath = Png("win32ctrl-colours.png");
    const char* png = pngPath.c_str();
    ASSERT_TRUE(win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png));
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    // The background between the controls is the dialog's brush ...
    EXPECT_EQ(img.pixelColor(img.width() - 3, img.height() / 2), QColor(0, 0, 128));
    // ... and shows through the labels, whose text is yellow.
    CRect label;
    ::GetWindowRect(::GetWindow(dlg.GetSafeHwnd(), GW_CHILD), &label);
    // The label's rectangle is in screen coordinates, while the picture is read in those of the
    // dialog's client area.
    dlg.ScreenToClient(&label);
    bool yellow = false, back = false;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
            QColor c = img.pixelColor(x, y);
            // Looks for nearly pure yellow, since smoothed letter edges blend with the blue behind
            // them. One such pixel is enough, whereas the background must match exactly.
            if (c.red() > 200 && c.green() > 200 && c.blue() < 80) yellow = true;
            if (c == QColor(0, 0, 128)) back = true;
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(back);
    dlg.DestroyWindow();
}

// Checks two stages: a malformed template is refused when it is registered, and a well-formed one
// with an unknown control class fails when the dialog is made.
TEST_F(CtrlTest, BadTemplatesAreRefusedWithAReason) {
    struct Bad {
        const char* xml;
        // Part of the error text, enough to tell that the template was refused for the intended
        // mistake and not for another one.
        const char* reason;
    } cases[] = {
        {"<dialog id=\"1\" width=\"10\" height=\"10\"><control class=\"Button\" style=\"BS_NOSUCH\"/></dialog>", "unknown style"},
        {"<dialog width=\"10\" height=\"10\"/>", "id or a name"},
        {"<dialog id=\"1\" width=\"0\" height=\"10\"/>", "width"},
        {"<dialog id=\"1\" width=\"10\" height=\"10\"><control id=\"x1\" class=\"Edit\"/></dialog>", "control id"},
        {"<dialog id=\"1\" width=\"10\" height=\"10\"><control id=\"1\"/></dialog>", "class"},
        {"<dialog id=\"1\" width=\"10\" height=\"10\">", "XML"},
    };
    for (const Bad& b : cases) {
        std::string err;
        EXPECT_FALSE(AfxRegisterDialogTemplate(b.xml, &err)) << b.xml;
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
    DWORD st = 0;
    // Separators with and without blanks, and a plain hexadecimal number among the style names,
    // must all be understood.
    ASSERT_TRUE(AfxParseStyle("WS_CHILD | ES_NUMBER|0x10", st));
    EXPECT_EQ(st, static_cast<DWORD>(WS_CHILD | ES_NUMBER | 0x10));
    // A dialog whose control class does not exist is not made.
    ASSERT_TRUE(AfxRegisterDialogTemplate(
        "<dialog id=\"9099\" width=\"50\" height=\"50\"><control id=\"1\" class=\"NoSuchClass\"/></dialog>"));
    // Registration succeeds here, because the class name is not looked up until the dialog is
    // created.
    CDialog dlg(9099u);
    // The result -1 means that no dialog was shown, which callers can tell apart from IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), -1);
    CDialog missing(424242u);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(CtrlTest, BuiltInLoginTemplateComesFromTheResources) {
    // Templates compiled into the resources are found through this loader; the fixture registers
    // only the XML files.
    AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    DlgTemplateEx t;
    ASSERT_TRUE(AfxFindDialogTemplate(371u, t));
    EXPECT_EQ(t.name, "IDD_LOGIN");
    std::vector<int> ids;
    for (const auto& it : t.items) ids.push_back(it.id);
    // Checks that each id is present and ignores order and extra items, so the template can gain
    // controls without breaking the test.
    for (int id : {6510, 6511, 6514, 6515, 6516, 6517, 6518, 1121, IDOK, IDCANCEL, 6900})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    // Looks up the same template by name into the same variable; the id must lead back to 371.
    ASSERT_TRUE(AfxFindDialogTemplate("IDD_LOGIN", t));
    EXPECT_EQ(t.id, 371u);
    // It builds: the password edit hides its text.
    CDialog dlg(371u);
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) {
        EXPECT_EQ(SendDlgItemMessage(ev.hDlg, 6511, EM_GETPASSWORDCHAR, 0, 0), '*');
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The fixture clears responders but not the loader, so the test takes it out itself.
    AfxSetDialogTemplateLoader(nullptr);
}

// ---------------------------------------------------------------------------
// Message boxes

TEST_F(CtrlTest, MessageBoxDefaultAnswerWithNoResponder) {
    // The answer a box gives by itself is its default button, counted from the left: MB_DEFBUTTON2
    // on a Yes/No box gives No, and on Abort/Retry/Ignore it gives Retry.
    struct Case {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON4, IDOK},  // no fourth button: the first
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBox(nullptr, "委託已送出", "提示", c.type), c.answer) << c.type;
    auto log = win32ui::TakeModalLog();
    // One entry for each box, in the order they were asked, so the first one must hold the text
    // and the caption.
    ASSERT_EQ(log.size(), std::size(cases));
    EXPECT_NE(log[0].find("委託已送出"), std::string::npos);
    EXPECT_NE(log[0].find("提示"), std::string::npos);
}

TEST_F(CtrlTest, MessageBoxResponderReadsAndAnswers) {
    win32ui::MessageBoxEvent seen;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        // Copies the event, so its fields can be checked after the box has closed.
        seen = ev;
        return IDNO;
    });
    RecordingParent owner;
    ASSERT_TRUE(owner.CreateTop());
    EXPECT_EQ(owner.MessageBox("刪除此筆?", "確認", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(seen.text, "刪除此筆?");
    EXPECT_EQ(seen.caption, "確認");
    EXPECT_EQ(seen.owner, owner.GetSafeHwnd());
    // The event tells the responder the default as well, here the second button, which is No.
    EXPECT_EQ(seen.defaultAnswer, IDNO);
    // An answer that is not a button of the box becomes the default answer.
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDRETRY; });
    // A box with OK and Cancel has no Retry, so the answer falls back to its first button.
    EXPECT_EQ(AfxMessageBox("x", MB_OKCANCEL), IDOK);
    owner.DestroyWindow();
}

TEST_F(CtrlTest, CommonLibraryMessagesAreWindowMessageBoxes) {
    // From here on the common library's messages go through the window message box, and so reach
    // the responder set below.
    qvUseWindowMessageBoxes();
    std::string text;
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        text = ev.text;
        return IDYES;
    });
    EXPECT_EQ(qvShowMessageStr(nullptr, "確定要登出嗎?", MB_YESNO), IDYES);
    EXPECT_EQ(text, "確定要登出嗎?");
    // TearDown clears the responders of win32ui, not this one of the common library.
    qvSetMessageResponder(nullptr);
}

// ---------------------------------------------------------------------------
// Property sheets

class IntervalPage : public CPropertyPage {
public:
    IntervalPage() : CPropertyPage(9011u) {}
    int interval = 3;
    int applied = 0;
    // Names of the page callbacks in the order the sheet made them.
    std::vector<std::string> calls;
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 3001, interval);
        // The limits let the sheet test use 0 as a bad value and 15 or 20 as good ones.
        DDV_MinMaxInt(pDX, interval, 1, 60);
    }
    BOOL OnSetActive() override {
        calls.push_back("setactive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        calls.push_back("killactive");
        // The base result is handed on unchanged, so a refusal to leave the page would still reach
        // the sheet.
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        ++applied;
        calls.push_back("apply");
        return CPropertyPage::OnApply();
    }
};

// A second page with its own apply counter, used to see which pages the sheet applies.
class GridPage : public CPropertyPage {
public:
    GridPage() : CPropertyPage(9012u) {}
    int grid = 0;
    int applied = 0;
    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, 3002, grid); }
    BOOL OnApply() override {
        ++applied;
        return CPropertyPage::OnApply();
    }
};

// Takes one sheet through Apply, a change of page, a refused OK and an accepted OK, all inside a
// single responder call.
TEST_F(CtrlTest, PropertySheetApplyAndOk) {
    IntervalPage p1;
    GridPage p2;
    CPropertySheet sheet("選項");
    sheet.AddPage(&p1);
    sheet.AddPage(&p2);
    bool applyEnabledAfterChange = false, applyDisabledAfterApply = false;
    // Answers the box that the bad interval raises further down.
    win32ui::SetMessageBoxResponder([](const win32ui::MessageBoxEvent&) { return IDOK; });
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        HWND h = ev.hDlg;
        HWND apply = GetDlgItem(h, ID_APPLY_NOW);
        // A failing ASSERT inside the lambda leaves the responder only; the test goes on after
        // DoModal.
        ASSERT_TRUE(apply);
        EXPECT_FALSE(IsWindowEnabled(apply));
        ASSERT_TRUE(p1.GetSafeHwnd());
        EXPECT_EQ(TextOf(p1.GetDlgItem(3001)->GetSafeHwnd()), "3");
        p1.SetDlgItemText(3001, "15");
        // Tells the sheet that the page has changes, which must enable the Apply button.
        p1.SetModified();
        applyEnabledAfterChange = IsWindowEnabled(apply) != FALSE;
        win32ui::ClickDlgItem(h, ID_APPLY_NOW);
        applyDisabledAfterApply = !IsWindowEnabled(apply);
        // Switch to the second page through the tab, check, then OK.
        sheet.SetActivePage(1);
        // Activating the page must have created its window, because the check box is set through
        // it on the next line.
        ASSERT_TRUE(p2.GetSafeHwnd());
        p2.CheckDlgButton(3002, BST_CHECKED);
        // A bad value on the first page keeps the sheet open on OK.
        sheet.SetActivePage(0);
        // Below the minimum of 1, so OK must fail and leave the sheet open with the page's old
        // value in the member.
        p1.SetDlgItemText(3001, "0");
        win32ui::ClickDlgItem(h, IDOK);
        EXPECT_FALSE(sheet.IsEnded());
        p1.SetDlgItemText(3001, "20");
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(applyEnabledAfterChange);
    EXPECT_TRUE(applyDisabledAfterApply);
    EXPECT_EQ(p1.interval, 20);
    EXPECT_EQ(p2.grid, 1);
    // The first count comes from Apply and the second from the final OK; the refused OK adds none.
    EXPECT_EQ(p1.applied, 2);  // Apply, then OK
    // The second page had not been opened when Apply was pressed, so it is applied once, by the
    // final OK.
    EXPECT_EQ(p2.applied, 1);
    EXPECT_EQ(p1.calls.front(), "setactive");
    EXPECT_NE(std::find(p1.calls.begin(), p1.calls.end(), "killactive"), p1.calls.end());
}

// Runs two separate sheets, each with its own pages: the first is cancelled after an edit, the
// second is taken through as a wizard.
TEST_F(CtrlTest, PropertySheetCancelResetsAndWizardFinishes) {
    IntervalPage p1;
    GridPage p2;
    {
        // The pages are declared outside this block, so they outlive the sheet that points to
        // them.
        CPropertySheet sheet("選項");
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            p1.SetDlgItemText(3001, "44");
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        // The typed 44 is dropped and the member keeps its initial 3.
        EXPECT_EQ(p1.interval, 3);
        EXPECT_EQ(p1.applied, 0);
    }
    IntervalPage w1;
    GridPage w2;
    CPropertySheet wizard("精靈");
    wizard.AddPage(&w1);
    wizard.AddPage(&w2);
    // Has to come before DoModal, since the responder expects the Next button as soon as the sheet
    // is up.
    wizard.SetWizardMode();
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        EXPECT_TRUE(GetDlgItem(ev.hDlg, ID_WIZNEXT));
        EXPECT_EQ(wizard.GetActiveIndex(), 0);
        win32ui::ClickDlgItem(ev.hDlg, ID_WIZNEXT);
        EXPECT_EQ(wizard.GetActiveIndex(), 1);
        // Replaces the button set on the last page, after which Finish must be visible to be
        // clicked.
        wizard.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(ev.hDlg, ID_WIZFINISH)));
        win32ui::ClickDlgItem(ev.hDlg, ID_WIZFINISH);
    });
    // A finished wizard returns the id of its Finish button, not IDOK.
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
}

// ---------------------------------------------------------------------------
// File dialogs

TEST_F(CtrlTest, FileDialogAnsweredByResponder) {
    win32ui::FileDialogEvent seen;
    // The event is passed by a reference that can be changed: the responder puts the chosen paths
    // into files, and IDOK makes the dialog take them over.
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& ev) {
        seen = ev;
        ev.files = {"/tmp/匯出/報表.csv"};
        return IDOK;
    });
    // The filter string holds pairs of description and pattern divided by bars and closed by two
    // bars, so this one must give two filters.
    CFileDialog save(FALSE, "csv", "報表", OFN_OVERWRITEPROMPT, "CSV 檔 (*.csv)|*.csv|所有檔案 (*.*)|*.*||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_FALSE(seen.open);
    EXPECT_EQ(seen.fileName, "報表");
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_EQ(seen.filters[0].second, "*.csv");
    // The parts are cut from the one path: the name keeps its extension, the extension has no dot,
    // the title has neither, and the folder has no closing slash.
    EXPECT_EQ(save.GetPathName(), "/tmp/匯出/報表.csv");
    EXPECT_EQ(save.GetFileName(), "報表.csv");
    EXPECT_EQ(save.GetFileExt(), "csv");
    EXPECT_EQ(save.GetFileTitle(), "報表");
    EXPECT_EQ(save.GetFolderPath(), "/tmp/匯出");

    win32ui::SetFileDialogResponder([](win32ui::FileDialogEvent& ev) {
        ev.files = {"/d/a.txt", "/d/b.txt"};
        return IDOK;
    });
    CFileDialog open(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    ASSERT_EQ(open.DoModal(), IDOK);
    // The position moves on with each call and becomes null after the last path, which ends the
    // loop.
    POSITION pos = open.GetStartPosition();
    std::vector<std::string> got;
    while (pos) got.push_back(open.GetNextPathName(pos).GetString());
    EXPECT_EQ(got, (std::vector<std::string>{"/d/a.txt", "/d/b.txt"}));

    // Nobody to answer: cancelled and logged.
    win32ui::SetFileDialogResponder(nullptr);
    CFileDialog none(TRUE);
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    // A single entry: the two dialogs answered above have not been logged.
    EXPECT_EQ(win32ui::TakeModalLog().size(), 1u);
}

// The real dialog: a name typed without an extension takes the default
// one, also when it is given as a pattern ("*.xml").
TEST_F(CtrlTest, ASavedNameWithoutExtensionTakesTheDefaultOne) {
    // With no responder and modal windows allowed offscreen, the call below opens a real Qt file
    // dialog.
    win32ui::SetFileDialogResponder(nullptr);
    // Returns the former setting, which is put back at the end for the tests that follow.
    const bool shown = win32ui::ShowModalWindowsOffscreen(true);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    for (const char* ext : {"*.xml", ".xml", "xml"}) {
        // Queued before DoModal blocks, so it runs in the dialog's own event loop and finds the
        // dialog as the active modal window.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dlg->selectFile(QStringLiteral("orders"));
                // Called through the base class because accept is protected in QFileDialog; being
                // virtual, it still runs the file dialog's version.
                static_cast<QDialog*>(dlg)->accept();   // QFileDialog::accept, as the Save button
            }
        });
        CFileDialog save(FALSE, ext, nullptr, OFN_OVERWRITEPROMPT, "Orders Data(*.xml)|*.xml||");
        // Stores a plain pointer, so folder has to live until DoModal has returned.
        save.m_ofn.lpstrInitialDir = folder.c_str();
        ASSERT_EQ(save.DoModal(), IDOK) << ext;
        // The three spellings of the default extension must all lead to orders.xml, without a star
        // or a second dot.
        EXPECT_EQ(std::string(save.GetPathName().GetString()), folder + "/orders.xml") << ext;
    }
    win32ui::ShowModalWindowsOffscreen(shown);
}

TEST_F(CtrlTest, QvDoModalRunsTheDialog) {
    SettingsDlg dlg;
    win32ui::SetDialogResponder([](const win32ui::DialogEvent& ev) { win32ui::ClickDlgItem(ev.hDlg, IDOK); });
    EXPECT_EQ(qvDoModal(&dlg, 0, 1, 0), IDOK);
    // A null dialog gives -1, the same result as a dialog that could not be made.
    EXPECT_EQ(qvDoModal(nullptr), -1);
}

} // namespace

// ---------------------------------------------------------------------------
// Boxes and dialogs asked for on a worker thread are shown by the
// user-interface thread; the worker waits for the answer.

TEST_F(CtrlTest, WorkerThreadMessageBoxWaitsForTheUiThreadsAnswer) {
    // Remembered here, on the thread that runs the test, to compare with the thread on which the
    // responder is called.
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> answeredOn{0};
    std::atomic<bool> mayAnswer{false};
    win32ui::SetMessageBoxResponder([&](const win32ui::MessageBoxEvent& ev) {
        answeredOn = GetCurrentThreadId();
        EXPECT_EQ(ev.text, "確定下單？");
        // Holds the answer back until the test allows it, pumping messages meanwhile, and gives up
        // after five seconds so that a failure cannot hang the run.
        win32ui::PumpMessagesUntil([&] { return mayAnswer.load(); }, 5000);
        return IDNO;
    });
    // 0 is not the id of a message box button, so it can stand for no answer yet.
    std::atomic<int> answer{0};
    std::thread worker([&] { answer = ::MessageBox(nullptr, "確定下單？", "委託確認", MB_YESNO); });
    // Nothing answers until the user-interface thread runs the box.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(answer.load(), 0);
    mayAnswer = true;
    // The messages have to be pumped before join: the worker waits for this thread to show the
    // box, and joining first would leave each waiting for the other.
    win32ui::PumpMessagesUntil([&] { return answer.load() != 0; }, 5000);
    worker.join();
    EXPECT_EQ(answer.load(), IDNO);
    EXPECT_EQ(answeredOn.load(), uiThread);
}

TEST_F(CtrlTest, WorkerThreadFileDialogIsAnsweredOnTheUiThread) {
    const DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> answeredOn{0};
    win32ui::SetFileDialogResponder([&](win32ui::FileDialogEvent& ev) {
        answeredOn = GetCurrentThreadId();
        ev.files = {"/d/委託.csv"};
        return IDOK;
    });
    // Starts at a value that is neither IDOK nor IDCANCEL, so the loop below can tell when the
    // worker is done.
    std::atomic<int> result{-1};
    std::string path;
    std::thread worker([&] {
        CFileDialog save(FALSE, "csv");
        int r = static_cast<int>(save.DoModal());
        path = save.GetPathName().GetString();
        // Stored last, after path is filled, because this value ends the wait of the other thread.
        // The plain string is read only after join.
        result = r;
    });
    win32ui::PumpMessagesUntil([&] { return result.load() != -1; }, 5000);
    worker.join();
    EXPECT_EQ(result.load(), IDOK);
    EXPECT_EQ(path, "/d/委託.csv");
    EXPECT_EQ(answeredOn.load(), uiThread);
}

// Labels 8 dialog units high hold a whole line of the font they are drawn
// with (mnemonic underline included), in every dialog template.
struct TemplateCase {
    // Used for the test's name and for the name of the picture file.
    const char* name;
    UINT id;
    // True if the template comes from the resources and needs the loader; the others are
    // registered by SetUp.
    bool resource;
};

class LabelHeights : public CtrlTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(LabelHeights, LabelsFitTheirText) {
    // Must be set before Create, which looks the template up.
    if (GetParam().resource) AfxSetDialogTemplateLoader(&sorvik_dialog_template);
    CDialog dlg(GetParam().id);
    ASSERT_TRUE(dlg.Create(GetParam().id));
    dlg.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    int labels = 0;
    // Walks the direct children of the dialog, and skips everything that is not a label.
    for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
        char cls[32] = "";
        ::GetClassName(c->GetSafeHwnd(), cls, sizeof cls);
        if (std::string(cls) != "Static") continue;
        QWidget* peer = nullptr;
        // Finds the Qt widget that draws this label by the window handle stored in its property,
        // because the font really used can be measured only there.
        for (QWidget* w : QApplication::allWidgets())
            if (w->property("win32_hwnd").toULongLong() == reinterpret_cast<quintptr>(c->GetSafeHwnd())) peer = w;
        ASSERT_NE(peer, nullptr);
        CRect rc;
        c->GetClientRect(&rc);
        // Both heights are in pixels: the label's box must be at least as high as one full line of
        // its font.
        EXPECT_GE(rc.Height(), peer->fontMetrics().height()) << GetParam().name << " label " << c->GetDlgCtrlID();
        ++labels;
    }
    // Guards against a pass with nothing checked, for example if the class name no longer matched.
    EXPECT_GT(labels, 1);
    // With the variable set, the dialog is also saved as a picture to look at; the result of that
    // does not affect the test.
    if (const char* dir = std::getenv("SORVIK_PICTURES_DIR")) {
        std::string png = std::string(dir) + "/" + GetParam().name + "-scale1.png";
        win32ui::RenderWindowToPng(dlg.GetSafeHwnd(), png.c_str());
    }
    dlg.DestroyWindow();
    AfxSetDialogTemplateLoader(nullptr);
}

// The names already consist of letters and underscores, so they are used as they are.
INSTANTIATE_TEST_SUITE_P(Templates, LabelHeights,
                         ::testing::Values(TemplateCase{"login", 371u, true}, TemplateCase{"sample_order", 9002u, false},
                                           TemplateCase{"settings", 9001u, false}),
                         [](const auto& info) { return std::string(info.param.name); });
