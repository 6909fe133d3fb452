// The floating quick-trade dialog by mouse messages: its caption buttons
// (place, hover, clicks, the system menu's twins), dragging its top and
// bottom edges within the least height, and the main frame's trade-context
// message with code -9 opening the frame manager's dialogs on the simulated
// broker (five at most).
#include "trade/quick/quicktradedlg.h"
#include "trade/quick/qtladderwnd.h"
#include "trade/quick/quicktradewnd.h"
#include "trade/quick/qtinfownd.h"
#include "kit/xtbutton.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportpaintmanager.h"

#include "app/framemgr/framemgr.h"
#include "app/mainframe/mainframe.h"
#include "common/menu/menuconfig.h"
#include "app/mainframe/menuconfigservices.h"
#include "zirevu/xmldoc.h"
#include "app/managers/qvcmgr.h"
#include "common/base/qvcpathmgr.h"
#include "app/startup/sorvikapp.h"
#include "dizi/qvtooltip.h"
#include "qvcommon/qvcommon.h"
#include "qvlog/qvlogfile.h"
#include "qvlog/qvlogmgr.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/afxwin.h"
#include "win32/dlg.h"
#include "win32/fileapi.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The share loaded by the tests that need a ladder with prices in it. The picture test relies on
// its reference price of 600, which the ladder's rows hold in hundredths as 60000, so another
// symbol would need another limit there.
const char* kDialogSymbol = "2330.TW";

// The parent of a dialog made by the test (the frame manager's place): it
// counts the closing requests (0x5D7) and keeps the settings handed back
// when the dialog goes (0x5D9).
class DialogParent : public CWnd {
public:
    int closing = 0;
    // Copies, not pointers: the message carries the address of the dialog's settings, and the
    // tests read them after DestroyWindow has returned. One entry is added per 0x5D9 message that
    // carries settings, so the size also tells how often they were handed back.
    std::vector<QTModeData> gone;

protected:
    // Takes note and then passes the message on to CWnd as well, so the parent otherwise behaves
    // like a plain window. The count is raised but nothing is destroyed here: after a closing
    // request the dialog still exists, and the fixture's TearDown removes it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_QT_DIALOG_CLOSING) ++closing;
        if (message == WM_QT_DIALOG_GONE && lParam) gone.push_back(*reinterpret_cast<const QTModeData*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// WM_COMMAND ids sent to one window, seen by a thread hook.
HWND g_watched = nullptr;
// The low words in the order the commands were sent. The high word, a control's notification code,
// is dropped, so entries compare directly with command ids. Watch empties the list.
std::vector<UINT> g_commands;
// The hook now installed, or null for none. TearDown tests it before unhooking, so tests that
// never call Watch need do nothing.
HHOOK g_hook = nullptr;

// A WH_CALLWNDPROC hook runs before the window procedure gets a sent message; messages taken from
// the queue with PostMessage do not pass here. The watched handle is compared because other
// windows' commands pass through as well. The call is handed to the next hook whatever was found,
// so that other hooks keep working.
LRESULT CALLBACK WatchCommands(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp->hwnd == g_watched && cwp->message == WM_COMMAND) g_commands.push_back(LOWORD(cwp->wParam));
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

// Reads the text in the edition selected at the moment of the call, so an expected caption follows
// SelectEdition just as the dialog's own text should.
std::string DialogText(UINT id) {
    CString s;
    s.LoadString(id);
    return s.GetString();
}

// One dialog, shown with font size 1 and not on top, at a known place: 40, 60, and 449 by 442,
// which makes its right edge 489 and its bottom 502. The tests count on these numbers. Messages
// are sent straight to the window, so their effect can be checked as soon as the helper returns;
// what goes through the queue needs a pump first.
class QuickDialog : public ::testing::Test {
protected:
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        // Boxes are recorded and answered at once, since a modal box would otherwise wait for a
        // click that never comes. The answer is read from answer_ when the box appears, not when
        // the responder is installed, so a test can change it between two calls.
        boxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            asked_.push_back(e);
            return answer_;
        });
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        ASSERT_TRUE(dlg_.CreateDlg(&parent_, 0));
        settings_.SetFontSize(1);
        settings_.SetTopMost(0);
        // The settings must be complete before this call, as the dialog takes its font size and
        // top-most state from them while opening. Later changes go through Settings(), which asks
        // the open window for the settings it works with.
        ASSERT_EQ(dlg_.OpenWithSettings(&settings_), 1);
        dlg_.ShowWindow(SW_SHOW);
        // Placed after opening, so that the size opening chose is overridden and each test starts
        // from the same rectangle.
        dlg_.MoveWindow(40, 60, 449, 442);
        win32ui::PumpPendingMessages();
    }
    // The hook goes first, so the messages of the windows' destruction do not reach it. The dialog
    // goes before its parent, because it sends its settings to the parent as it is destroyed. Some
    // tests destroy the dialog themselves, hence the test of its handle.
    void TearDown() override {
        if (g_hook) UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        if (dlg_.GetSafeHwnd()) dlg_.DestroyWindow();
        parent_.DestroyWindow();
        win32ui::PumpPendingMessages();
    }
    // Asks the quick-trade window anew each time, so it needs a dialog that is open. A change made
    // through the pointer alters the setting alone; a test that wants the dialog resized for it
    // calls FitToFontSize as well.
    QTModeData* Settings() { return dlg_.GetQuickWnd()->GetSettings(); }
    CRect Window() const {
        CRect rc;
        dlg_.GetWindowRect(&rc);
        return rc;
    }
    // A button's centre on the screen.
    CPoint ButtonPoint(int button) const {
        // The button rectangles count from the window's own top left corner, frame and caption
        // included, not from the client area. Adding the window's origin therefore gives the
        // screen point: with the dialog at 40, 60, a centre at 400, 14 lies at 440, 74.
        CPoint p = dlg_.GetCaptionButtonRect(button).CenterPoint();
        const CRect wr = Window();
        return CPoint(wr.left + p.x, wr.top + p.y);
    }
    LRESULT HitTest(CPoint screen) { return dlg_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)); }
    // The wParam is the dialog's own answer to the hit test, as the system would pass it, so a
    // wrong hit code shows up in the hover and press tests too.
    void NcMove(CPoint screen) { dlg_.SendMessage(WM_NCMOUSEMOVE, HitTest(screen), MAKELPARAM(screen.x, screen.y)); }
    // Sends the press alone. Buttons act on it directly, while an edge drag stays open until a
    // release follows through Client.
    void NcPress(CPoint screen) { dlg_.SendMessage(WM_NCLBUTTONDOWN, HitTest(screen), MAKELPARAM(screen.x, screen.y)); }
    // A mouse move or release while the dialog holds the mouse: client coordinates.
    void Client(UINT message, CPoint screen) {
        CPoint c = screen;
        dlg_.ScreenToClient(&c);
        // Above the client area, as over the caption, the y is negative; MAKELPARAM keeps its low
        // 16 bits, which the receiver has to read as a signed number. The left button is flagged
        // for a move but not for the release, when it is already up.
        dlg_.SendMessage(message, message == WM_MOUSEMOVE ? MK_LBUTTON : 0, MAKELPARAM(c.x, c.y));
    }
    // To be called once in a test, since g_hook keeps a single handle for TearDown to remove. The
    // window and the list are set before the hook, so its first call already compares with the
    // right handle.
    void Watch(HWND hwnd) {
        g_watched = hwnd;
        g_commands.clear();
        g_hook = SetWindowsHookEx(WH_CALLWNDPROC, WatchCommands, nullptr, 0);
        ASSERT_NE(g_hook, nullptr);
    }
    BOOL MenuChecked(UINT id) {
        CMenu* menu = dlg_.GetSystemMenu(FALSE);
        return menu && (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }

    // The order of these members matters. The dialog is built with the parent's address and is
    // destroyed before it, and boxes_, declared last, goes before the answer_ and asked_ that its
    // responder uses.
    DialogParent parent_;
    CQuickTradeDlg3 dlg_ {nullptr, &parent_};
    QTModeData settings_;
    int answer_ = IDOK;
    std::vector<win32ui::MessageBoxEvent> asked_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> boxes_;
};

TEST_F(QuickDialog, ThreeButtonsSitAtTheRightOfTheCaption) {
    CCaptionRect caption(dlg_);
    ASSERT_FALSE(caption.IsRectEmpty());
    const CRect settings = dlg_.GetCaptionButtonRect(CQuickTradeDlg3::kSettingsButton);
    const CRect help = dlg_.GetCaptionButtonRect(CQuickTradeDlg3::kHelpButton);
    const CRect top = dlg_.GetCaptionButtonRect(CQuickTradeDlg3::kTopMostButton);
    for (const CRect& rc : {settings, help, top}) {
        EXPECT_EQ(rc.Width(), 16);
        EXPECT_EQ(rc.Height(), 16);
        // Integer division puts an odd spare pixel below the button: in a caption 19 high, (19 -
        // 16) / 2 leaves 1 above and 2 below.
        EXPECT_EQ(rc.top, caption.top + (caption.Height() - 16) / 2) << "vertically centred";
    }
    // Each bitmap holds the three cells: normal, under the mouse, pressed in.
    for (UINT id : {25145u, 25146u, 25147u}) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(id)) << id;
        BITMAP bm {};
        ASSERT_TRUE(bitmap.GetBitmap(&bm));
        EXPECT_EQ(bm.bmWidth, 48);
        EXPECT_EQ(bm.bmHeight, 16);
    }
    // Counted from the right: 3 pixels of margin, then a step of 19 for each button, which is its
    // 16 pixels and a gap of 3. With the caption's right edge at R, the right edges lie at R - 3,
    // R - 22 and R - 41, so the last button starts at R - 57.
    EXPECT_EQ(settings.right, caption.right - 3);
    EXPECT_EQ(help.right, settings.right - 19);
    EXPECT_EQ(top.right, help.right - 19);
    // The dialog's own buttons are part of the caption; the close button stays the base's.
    EXPECT_EQ(HitTest(ButtonPoint(CQuickTradeDlg3::kHelpButton)), HTCAPTION);
    const CRect close = dlg_.GetButtonRect(HTCLOSE);
    ASSERT_FALSE(close.IsRectEmpty());
    EXPECT_LE(settings.right, close.left);
    EXPECT_EQ(HitTest(CPoint(Window().left + close.CenterPoint().x, Window().top + close.CenterPoint().y)), HTCLOSE);
}

// The cases run on without a reset between them, so each one also proves that the button lit
// before goes dark. The second case, for example, moves from help to settings and expects the help
// button's normal cell again.
TEST_F(QuickDialog, HoverLightsTheButtonUnderTheMouse) {
    using D = CQuickTradeDlg3;
    struct Case {
        int over;  // the button the mouse is moved to (none: the caption's middle)
        int settingsCell, helpCell, topCell;
    };
    const Case cases[] = {
        {D::kHelpButton, D::kCellNormal, D::kCellHot, D::kCellNormal},
        {D::kSettingsButton, D::kCellHot, D::kCellNormal, D::kCellNormal},
        {D::kTopMostButton, D::kCellNormal, D::kCellNormal, D::kCellHot},
        {D::kNoButton, D::kCellNormal, D::kCellNormal, D::kCellNormal},
    };
    const CRect wr = Window();
    // A point well to the left of the buttons but still on the caption, so the dialog gets a
    // non-client move that lies over no button.
    const CPoint middle(wr.left + 60, wr.top + 14);
    for (const Case& c : cases) {
        NcMove(c.over == D::kNoButton ? middle : ButtonPoint(c.over));
        EXPECT_EQ(dlg_.GetHotButton(), c.over);
        EXPECT_EQ(dlg_.GetButtonCell(D::kSettingsButton), c.settingsCell) << c.over;
        EXPECT_EQ(dlg_.GetButtonCell(D::kHelpButton), c.helpCell) << c.over;
        EXPECT_EQ(dlg_.GetButtonCell(D::kTopMostButton), c.topCell) << c.over;
    }
    // Into the client area: nothing is lit.
    NcMove(ButtonPoint(D::kHelpButton));
    // When the mouse goes down into the client area no further caption move arrives, so the lit
    // button has to be put out by the ordinary mouse move.
    dlg_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(dlg_.GetHotButton(), D::kNoButton);
    // While on top, the top-most button shows its pressed cell, hovered or not.
    Settings()->SetTopMost(1);
    // The setting was changed without a click, which shows that the cell is worked out from the
    // setting itself. The pressed cell wins over the hot one, as the hover that follows confirms.
    EXPECT_EQ(dlg_.GetButtonCell(D::kTopMostButton), D::kCellOn);
    NcMove(ButtonPoint(D::kTopMostButton));
    EXPECT_EQ(dlg_.GetButtonCell(D::kTopMostButton), D::kCellOn);
}

TEST_F(QuickDialog, TheTopMostButtonTogglesAndTwiceLeavesItAsItWas) {
    ASSERT_EQ(Settings()->GetTopMost(), 0);
    EXPECT_FALSE(dlg_.GetExStyle() & WS_EX_TOPMOST);
    // No release is sent: the press alone toggles. The setting, the window's style and the menu's
    // check mark are then compared separately, because all three have to change together for the
    // button and the menu to agree.
    NcPress(ButtonPoint(CQuickTradeDlg3::kTopMostButton));
    EXPECT_EQ(Settings()->GetTopMost(), 1);
    EXPECT_TRUE(dlg_.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(MenuChecked(CQuickTradeDlg3::kCmdTopMost));
    EXPECT_FALSE(dlg_.IsResizing()) << "a click on a button starts no drag";

    // The system menu's entry does the same.
    dlg_.SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kCmdTopMost, 0);
    EXPECT_EQ(Settings()->GetTopMost(), 0);
    EXPECT_FALSE(dlg_.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(MenuChecked(CQuickTradeDlg3::kCmdTopMost));
    // The starting rectangle again: 40 + 449 = 489 and 60 + 442 = 502.
    EXPECT_EQ(Window(), CRect(40, 60, 489, 502)) << "neither moved nor sized";
}

TEST_F(QuickDialog, EachButtonHasItsTipAndTheTopMostTipFollowsTheSetting) {
    using D = CQuickTradeDlg3;
    CQVToolTip* tip = dlg_.GetCaptionToolTip();
    ASSERT_NE(tip, nullptr);
    auto tipText = [&](UINT_PTR id) {
        CString text;
        tip->GetText(text, &dlg_, id);
        return std::string(text.GetString());
    };
    EXPECT_EQ(tipText(D::kTipSettings), DialogText(62724));
    EXPECT_EQ(tipText(D::kTipHelp), DialogText(62723));
    // The top-most tip has two texts, 62721 while the dialog is not on top and 62722 while it is.
    // The rest of the test goes to the second text with the button and back to the first with the
    // menu entry, so both routes must refresh the tip.
    EXPECT_EQ(tipText(D::kTipTopMost), DialogText(62721));
    // The tool covers the button, in client coordinates.
    TOOLINFO ti {};
    ASSERT_TRUE(tip->GetToolInfo(ti, &dlg_, D::kTipHelp));
    CRect client;
    dlg_.GetClientRect(&client);
    dlg_.ClientToScreen(&client);
    CRect help = dlg_.GetCaptionButtonRect(D::kHelpButton);
    // Moves the rectangle from window to client coordinates by the distance between the two
    // origins. With a client area starting 4 right and 25 down, it shifts by -4, -25, which leaves
    // the caption's buttons at negative y.
    help.OffsetRect(Window().left - client.left, Window().top - client.top);
    EXPECT_EQ(CRect(ti.rect), help);
    NcPress(ButtonPoint(D::kTopMostButton));
    EXPECT_EQ(tipText(D::kTipTopMost), DialogText(62722));
    dlg_.SendMessage(WM_SYSCOMMAND, D::kCmdTopMost, 0);
    EXPECT_EQ(tipText(D::kTipTopMost), DialogText(62721));
}

TEST_F(QuickDialog, TheHelpButtonShowsOneButtonHelpAndOkCountsAsAccepted) {
    // The broker's help message in its message dialog, or the program's own
    // text in a message box when the broker has none.
    struct Shown {
        std::string caption;
        HWND owner;
        bool refuse;
    };
    std::vector<Shown> dialogs;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> answer(win32ui::SetDialogResponder,
                                                                   [&](const win32ui::DialogEvent& e) {
        char caption[128] = {};
        ::GetWindowText(e.hDlg, caption, sizeof caption);
        // A refusing button may be present in the dialog and merely hidden, so its visibility is
        // recorded rather than its existence.
        HWND refuse = ::GetDlgItem(e.hDlg, IDCANCEL);
        dialogs.push_back({caption, ::GetParent(e.hDlg), refuse && ::IsWindowVisible(refuse)});
        win32ui::ClickDlgItem(e.hDlg, IDOK);
    });
    for (bool byMenu : {false, true}) {
        // Accepting the help clears the pending warning, so it is armed again for each pass;
        // without that the second pass would find it already cleared and the last check would
        // prove nothing.
        CQuickTradeDlg3::ArmRiskWarning();
        asked_.clear();
        dialogs.clear();
        if (byMenu) dlg_.SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kCmdHelp, 0);
        else NcPress(ButtonPoint(CQuickTradeDlg3::kHelpButton));
        // The two lists together must hold exactly one entry, whichever way the help was shown.
        // Being an ASSERT, it also protects the indexing with [0] below.
        ASSERT_EQ(asked_.size() + dialogs.size(), 1u);
        if (!dialogs.empty()) {
            EXPECT_EQ(dialogs[0].caption, DialogText(59694));
            EXPECT_FALSE(dialogs[0].refuse) << "one button";
            EXPECT_EQ(dialogs[0].owner, dlg_.GetSafeHwnd());
        } else {
            EXPECT_EQ(asked_[0].caption, DialogText(59694));
            EXPECT_EQ(asked_[0].text, DialogText(53120));
            EXPECT_EQ(asked_[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK)) << "one button";
            EXPECT_EQ(asked_[0].owner, dlg_.GetSafeHwnd());
        }
        EXPECT_FALSE(CQuickTradeDlg3::IsWarningPending()) << "read and confirmed";
    }
    // The pending warning belongs to the class, not to one dialog, and so outlives this test. It
    // is left armed for those that follow.
    CQuickTradeDlg3::ArmRiskWarning();
}

TEST_F(QuickDialog, TheSettingsButtonAndMenuAskTheWindowForItsSettings) {
    // Each asks opens the window's settings sheet (cancelled here).
    std::vector<std::string> sheets;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        sheets.push_back(e.caption);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    // The watched window is the quick-trade window inside the dialog. Neither the button nor the
    // menu entry opens the sheet itself: each sends that window a command, and the two equal ids
    // recorded below show that both take the same path.
    Watch(dlg_.GetQuickWnd()->GetSafeHwnd());
    NcPress(ButtonPoint(CQuickTradeDlg3::kSettingsButton));
    dlg_.SendMessage(WM_SYSCOMMAND, CQuickTradeDlg3::kCmdSettings, 0);
    // Taken out before the test ends, because the responder holds a reference to the local list of
    // sheets.
    win32ui::SetDialogResponder({});
    EXPECT_EQ(g_commands, (std::vector<UINT> {CQuickTradeDlg3::kCmdWndSettings, CQuickTradeDlg3::kCmdWndSettings}));
    EXPECT_EQ(sheets, (std::vector<std::string> {DialogText(59700), DialogText(59700)}));
    EXPECT_TRUE(asked_.empty());
    EXPECT_EQ(Settings()->GetTopMost(), 0);
    // The menu holds the three entries, in the edition's words.
    CMenu* menu = dlg_.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    // The system uses the low four bits of a WM_SYSCOMMAND id for itself, so entries added to the
    // system menu need multiples of 16. GetMenuString returns the text's length, and 0 would mean
    // an entry that is missing or blank.
    for (UINT id : {16u, 32u, 48u}) {
        CString text;
        EXPECT_GT(menu->GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
    }
}

TEST_F(QuickDialog, DraggingTheTopOrBottomEdgeStopsAtTheLeastHeight) {
    // The dialog starts 442 high at y 60; the press is 2 pixels above the
    // bottom (bottom edge) or 1 below the top (top edge), and the edge goes
    // where the cursor is: a bottom move dy gives 440 + dy, a top move 441 - dy.
    const int base = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    // Indexed by font size. The fixed part is the sizing frame and a caption button's height as
    // the system reports them, so the limits follow the machine's metrics and the cases below are
    // written in terms of them.
    const int least[4] = {base + 80, base + 75, base + 70, base + 75};
    struct Case {
        int fontSize;
        int edge;             // 1 top, 0 bottom
        std::vector<int> dy;  // cursor moves from the press point, in turn
        int height;           // the dialog's height after them
    };
    const Case cases[] = {
        {1, 0, {30}, 470},
        {1, 0, {-100, -142}, 298},
        {1, 0, {least[1] - 440}, least[1]},       // down to exactly the least height
        {1, 0, {-200, -440, -5000}, 240},         // past it: the last height allowed stays
        {0, 0, {least[0] - 1 - 440}, 442},        // a pixel below font size 0's least: nothing moves
        {2, 0, {least[2] - 440}, least[2]},
        {1, 1, {-40}, 481},
        {1, 1, {100, 5000}, 341},                 // the top past the bottom is refused
        {3, 1, {441 - least[3]}, least[3]},
        {3, 1, {441 - least[3] + 1}, 442},
    };
    // Each dy counts from the press point, not from the move before. For the bottom edge the press
    // is at 502 - 2 = 500, so {-100, -142} ends with the cursor at 358 and a height of 298. For
    // the top edge the press is at 61, so -40 puts the top at 21 and the height at 502 - 21 = 481.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font size " << c.fontSize << " edge " << c.edge << " first move " << c.dy[0]);
        // Only the setting changes here, and with it the least height. The dialog is then put back
        // to its starting rectangle, so no case inherits the size of the one before.
        Settings()->SetFontSize(c.fontSize);
        dlg_.MoveWindow(40, 60, 449, 442);
        EXPECT_EQ(dlg_.MinHeight(), least[c.fontSize]);
        const CRect start = Window();
        const CPoint press(start.left + 200, c.edge ? start.top + 1 : start.bottom - 2);
        EXPECT_EQ(HitTest(press), HTBORDER) << "no system move or sizing there";
        NcPress(press);
        ASSERT_TRUE(dlg_.IsResizing());
        EXPECT_EQ(dlg_.GetResizeEdge(), c.edge);
        // The mouse is captured for the length of the drag, so moves keep reaching the dialog when
        // the cursor leaves it, as it does when an edge is dragged outwards.
        EXPECT_EQ(CWnd::GetCapture(), &dlg_);
        for (int dy : c.dy) Client(WM_MOUSEMOVE, CPoint(press.x, press.y + dy));
        // The release comes at the last cursor point, which in some cases is one the drag refused.
        // It has to end the drag without sizing once more: after {-200, -440, -5000} the height
        // stays 440 - 200 = 240, neither following the cursor nor jumping to the least height.
        Client(WM_LBUTTONUP, CPoint(press.x, press.y + c.dy.back()));
        EXPECT_FALSE(dlg_.IsResizing());
        EXPECT_NE(CWnd::GetCapture(), &dlg_);
        const CRect end = Window();
        EXPECT_EQ(end.Height(), c.height);
        EXPECT_EQ(end.left, start.left);
        EXPECT_EQ(end.Width(), start.Width()) << "vertically only";
        if (c.edge) EXPECT_EQ(end.bottom, start.bottom);
        else EXPECT_EQ(end.top, start.top);
        CRect client;
        dlg_.GetQuickWnd()->GetWindowRect(&client);
        CRect dlgClient;
        dlg_.GetClientRect(&dlgClient);
        EXPECT_EQ(client.Height(), dlgClient.Height()) << "the window follows";
    }
}

TEST_F(QuickDialog, APressAwayFromTheEdgesStartsNoDragAndMovesDoNothingAfterwards) {
    const CRect start = Window();
    const CPoint caption(start.left + 60, start.top + 14);
    EXPECT_EQ(HitTest(caption), HTCAPTION);
    NcPress(caption);
    EXPECT_FALSE(dlg_.IsResizing());
    // No drag was started, so a move with the left button flagged as down must leave the rectangle
    // alone.
    Client(WM_MOUSEMOVE, CPoint(caption.x, caption.y + 50));
    EXPECT_EQ(Window(), start);
    // After a drag ends, a move changes nothing.
    const CPoint bottom(start.left + 100, start.bottom - 1);
    NcPress(bottom);
    // Pressed and let go at the same point. The edge follows the cursor on moves only, so a press
    // with no move in between leaves the size as it was, although the press was a pixel away from
    // the edge itself.
    Client(WM_LBUTTONUP, bottom);
    Client(WM_MOUSEMOVE, CPoint(bottom.x, bottom.y + 30));
    EXPECT_EQ(Window(), start);
    // The least height holds for the system's sizing too.
    MINMAXINFO mmi {};
    dlg_.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.y, dlg_.MinHeight());
}

TEST_F(QuickDialog, TheFontSizeGivesTheFontAndTheSizeAndAnUnknownOneChangesNothing) {
    // The width is the order panel's at that font size (the table's without
    // one), with three sevenths more for the side panel.
    struct Case {
        int fontSize;
        int font, width, height;
    };
    // Font size 1, for example, means a 15-pixel font and a dialog of 449 by 442, the rectangle
    // the fixture uses. With the side panel that width grows by 449 * 3 / 7 = 192, rounded down,
    // to 641.
    const Case cases[] = {{0, 20, 541, 524}, {1, 15, 449, 442}, {2, 12, 365, 410}, {3, 11, 285, 404}};
    // Gives the font's height as stored in LOGFONT, where a negative number means the height of
    // the characters without internal leading; hence the minus signs in the comparisons. A missing
    // window or font gives 0, which matches none of them.
    auto fontHeight = [](CWnd* wnd) {
        LOGFONT lf {};
        CFont* font = wnd ? wnd->GetFont() : nullptr;
        return font && font->GetLogFont(&lf) ? static_cast<int>(lf.lfHeight) : 0;
    };
    CWnd* grid = dlg_.GetQuickWnd()->GetLadder()->GetGrid();
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        for (int sideBar : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "font size " << c.fontSize << " side panel " << sideBar);
            Settings()->SetFontSize(c.fontSize);
            Settings()->SetSideBar(sideBar);
            dlg_.FitToFontSize();
            // The order panel's measured width goes before the table's, so the expectation is
            // computed from what the window reports; 0 or less means there is no panel width to go
            // by.
            const int report = dlg_.GetQuickWnd()->GetReportWidth();
            const int w = report > 0 ? report : c.width;
            EXPECT_EQ(Window().Width(), sideBar ? w + w * 3 / 7 : w);
            EXPECT_EQ(Window().Height(), c.height);
            EXPECT_EQ(Window().TopLeft(), CPoint(40, 60)) << "sized in place";
            EXPECT_EQ(fontHeight(&dlg_), -c.font);
            EXPECT_EQ(fontHeight(grid), -c.font) << "the ladder's grid follows the dialog";
        }
    }
    // A size the table does not know leaves font and size as they are.
    const CRect before = Window();
    // The loop above ended at font size 3 with the side panel, so the font that must survive is
    // the 11-pixel one. Both sides of the known range 0 to 3 are tried.
    for (int f : {-1, 4}) {
        Settings()->SetFontSize(f);
        dlg_.FitToFontSize();
        EXPECT_EQ(Window(), before) << f;
        EXPECT_EQ(fontHeight(&dlg_), -11) << f;
    }
}

TEST_F(QuickDialog, TheEnableMessageEnablesTheWindowOnlyForOne) {
    CWnd* wnd = dlg_.GetQuickWnd();
    // The 2 comes right after a 1, which shows that any value other than 1 used here really
    // disables the window and does not just leave it as it is. The final 1 brings it back.
    for (WPARAM w : {WPARAM(0), WPARAM(1), WPARAM(2), WPARAM(1)}) {
        EXPECT_EQ(dlg_.SendMessage(WM_QT_ENABLE_TRADE, w, 0), 1);
        EXPECT_EQ(wnd->IsWindowEnabled() != FALSE, w == 1) << w;
    }
}

TEST_F(QuickDialog, PictureWithOwnOrdersAndAHoveredButton) {
    QTModeData s;
    s.SetFontSize(1);
    s.SetFiveCenter(0);
    s.SetLastStock(kDialogSymbol, 0);
    // The dialog is already open from SetUp; opening it again with other settings must load the
    // new symbol into the same window, as the check on GetSymbol confirms.
    ASSERT_EQ(dlg_.OpenWithSettings(&s), 1);
    dlg_.MoveWindow(40, 60, 449, 600);
    CQuickTradeWnd3* wnd = dlg_.GetQuickWnd();
    ASSERT_EQ(wnd->GetSymbol(), kDialogSymbol);
    wnd->GetBar()->SetQuantity(1);
    CQTLadderWnd3* ladder = wnd->GetLadder();
    ladder->RefreshLadder();
    // Waits for the orders, then the query, then the queue, three times over, because handling one
    // of them can set off another. The outcome of each wait is not looked at here: if time runs
    // out, the checks after the call are what notice it.
    auto settle = [wnd] {
        for (int i = 0; i < 3; ++i) {
            win32ui::PumpMessagesUntil([] { return DealMgr()->GetPendingCount() == 0; }, 20000);
            win32ui::PumpMessagesUntil([wnd] { return !wnd->IsQueryRunning(); }, 20000);
            win32ui::PumpPendingMessages();
        }
    };
    settle();
    // Two buys resting a few ticks below the reference price (600).
    int row = -1;
    // Looks for the first row priced below 60000, which is 600 in hundredths. Rows without a price
    // hold no positive number and are passed over, and the last row is left out. The order prices
    // are then taken three and five rows further down.
    for (int r = 0; r < ladder->GetRowCount() - 1 && row < 0; ++r)
        if (ladder->GetRowPrice(r) > 0 && ladder->GetRowPrice(r) < 60000) row = r;
    ASSERT_GE(row, 0);
    const int first = ladder->GetRowPrice(row + 3), second = ladder->GetRowPrice(row + 5);
    ASSERT_GT(second, 0);
    // The total is compared as a difference, so orders filed before this point do not matter. The
    // three orders lie at two prices, one at the first and two at the second.
    const int before = wnd->GetFiledTotal();
    wnd->SendOrder('B', QT_PRICE_LIMIT, first);
    wnd->SendOrder('B', QT_PRICE_LIMIT, second);
    wnd->SendOrder('B', QT_PRICE_LIMIT, second);
    settle();
    EXPECT_EQ(wnd->GetFiledTotal(), before + 3) << "the broker's answers are filed on the ladder";
    // Scrolls so that eight rows show above the row found, or to the top when there are fewer,
    // which brings the order rows into the picture.
    ladder->GetGrid()->SetTopRow(std::max(0, row - 8));
    ladder->RefreshLadder();
    NcMove(ButtonPoint(CQuickTradeDlg3::kHelpButton));
    EXPECT_EQ(dlg_.GetButtonCell(CQuickTradeDlg3::kHelpButton), CQuickTradeDlg3::kCellHot);
    win32ui::PumpPendingMessages();
    const char* dir = std::getenv("SORVIK_PICS");
    const char* home = std::getenv("SORVIK_HOME");
    ASSERT_TRUE(dir || home);
    const std::string path = std::string(dir ? dir : home) + "/quick-trade-dialog-buttons.png";
    EXPECT_TRUE(win32ui::RenderWindowToPng(dlg_.GetSafeHwnd(), path.c_str()));
    // The cancelling sends work to the broker, and settle waits for it while the window still
    // exists; its conditions use the window's pointer, so it cannot be left until after the test.
    wnd->CancelSide('N');
    settle();
}

// ---- the main frame's trade context opening the frame manager's dialogs ----

class FrameServices : public CMenuServices {
public:
    // Gives the menu configuration one map with a single node from a string, so the main frame can
    // be built without reading a menu file. The two functions after it answer with empty strings.
    BOOL LoadSystemXml(CXmlDoc& doc) override {
        return doc.LoadString("<Configuration><Module><Map ID='1700' Name='Start' Col='2'>"
                              "<Node Name='Home' Url='module://0'/></Map></Module></Configuration>");
    }
    CString GetUserFavoriteDir() override { return CString(); }
    CString GetUserExtraValue(LPCTSTR) override { return CString(); }
};

class QuickTradeFrameApp : public CSorvikApp {
public:
    QuickTradeFrameApp() {
        SetRegistryKey("Velmora\\QuickDialogTest");
        m_pszProfileName = "SORVIKTEST";
    }
};

class QuickFrame : public ::testing::Test {
protected:
    // The order matters: the application object, the paths and the data folder first, then the
    // responders, and only then the windows, so that a box raised while they are being made is
    // answered and cannot block the test.
    void SetUp() override {
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        sorvik::res::InstallResourceLoaders();
        app_ = std::make_unique<QuickTradeFrameApp>();
        ASSERT_TRUE(GetQvcPathMgr().Init());
        win32::CreateFolders(std::string(GetQvcPathMgr().GetUserDataDir()));
        CQuickTradeDlg3::ArmRiskWarning();
        qvBoxes_.Install(qvSetMessageResponder, [this](const QvMessageBox& box) {
            asked_.push_back(box.text);
            return IDOK;
        });
        kitBoxes_.Install(win32ui::SetMessageBoxResponder, [this](const win32ui::MessageBoxEvent& e) {
            asked_.push_back(e.text);
            return IDOK;
        });
        // The broker's risk warning: accepted.
        dialogs_.Install(win32ui::SetDialogResponder, [this](const win32ui::DialogEvent& e) {
            char caption[128] = {};
            ::GetWindowText(e.hDlg, caption, sizeof caption);
            asked_.push_back(caption);
            win32ui::ClickDlgItem(e.hDlg, IDOK);
        });
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->CreateEx(0, nullptr, "FrameMgr", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
        // The handle is kept beside the pointer, since IsWindow can be asked about a handle after
        // its window has gone, while the object might no longer be usable. TearDown decides by the
        // handles for this reason.
        mgrHwnd_ = mgr_->m_hWnd;
        app_->m_pMainWnd = mgr_;
        // Set before Load, so that the XML above is there when the configuration wants it. The
        // global configuration now points at a member of this fixture, and TearDown has to clear
        // that pointer before the fixture goes.
        g_pMenuConfig->SetServices(&services_);
        ASSERT_TRUE(g_pMenuConfig->Load());
        ASSERT_TRUE(mgr_->CreateMainFrames(1, 0));
        frame_ = mgr_->GetMainFrame(0);
        ASSERT_NE(frame_, nullptr);
        hFrame_ = frame_->GetSafeHwnd();
        win32ui::PumpPendingMessages();
        // Drops whatever was asked during the start, so the tests can count from zero.
        asked_.clear();
    }
    // Undoes SetUp roughly backwards. The main frame is closed while the manager still exists,
    // with a pump after each step for messages left in the queue. The responders stay until the
    // windows are gone, so a box raised while closing is still answered. The connection state and
    // the pending warning are shared beyond this fixture and are put back for the next test.
    void TearDown() override {
        if (::IsWindow(hFrame_) && ::IsWindow(mgrHwnd_)) {
            mgr_->SetClosing(TRUE);
            ::SendMessage(hFrame_, WM_CLOSE, 0, 0);
        }
        win32ui::PumpPendingMessages();
        if (::IsWindow(mgrHwnd_)) ::DestroyWindow(mgrHwnd_);
        win32ui::PumpPendingMessages();
        g_pMenuConfig->Clear();
        g_pMenuConfig->SetServices(nullptr);
        SetPrimaryConnState(0);
        dialogs_.Restore();
        kitBoxes_.Restore();
        qvBoxes_.Restore();
        app_->m_pMainWnd = nullptr;
        app_.reset();
        CQuickTradeDlg3::ArmRiskWarning();
    }
    // Widening a negative int keeps its sign: on a 64-bit build -9 becomes a WPARAM of
    // 0xFFFFFFFFFFFFFFF7. The last part of the five-dialog test sends 0x00000000FFFFFFF7 instead,
    // and both must count as the same code.
    LRESULT TradeContext(int code) { return ::SendMessage(hFrame_, 0x537, static_cast<WPARAM>(code), 0); }
    // Counts the slots whose dialog has a window and is visible. A hidden dialog keeps its slot
    // but is not counted, which lets a test see it come back.
    int Shown() const {
        int n = 0;
        for (int i = 0; i < CFrameMgr::kQuickTradeSlots; ++i)
            if (CQuickTradeDlg3* d = mgr_->GetQuickTradeDlg(i); d && d->GetSafeHwnd() && d->IsWindowVisible()) ++n;
        return n;
    }

    std::unique_ptr<QuickTradeFrameApp> app_;
    sorvik::test::ScopedResponder<QvMessageResponder> qvBoxes_;
    sorvik::test::ScopedResponder<win32ui::MessageBoxResponder> kitBoxes_;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> dialogs_;
    std::vector<std::string> asked_;
    CFrameMgr* mgr_ = nullptr;
    HWND mgrHwnd_ = nullptr;
    FrameServices services_;
    CMainFrame* frame_ = nullptr;
    HWND hFrame_ = nullptr;
};

TEST_F(QuickFrame, CodeMinusNineOpensDialogsUpToFiveOnTheBroker) {
    ASSERT_NE(DealMgr()->TradeConnState(), 0) << "logged in at the simulated broker";
    SetPrimaryConnState(2);
    ASSERT_TRUE(IsPrimaryConnected());
    // Slots count from 0 and titles from 1, so the first call fills slot 0 with the title ending
    // in 1. The count is an ASSERT because the next lines use the dialog in slot n - 1 without
    // testing it for null.
    for (int n = 1; n <= CFrameMgr::kQuickTradeSlots; ++n) {
        EXPECT_EQ(TradeContext(-9), 1);
        ASSERT_EQ(Shown(), n);
        CString title;
        mgr_->GetQuickTradeDlg(n - 1)->GetWindowText(title);
        EXPECT_EQ(std::string(title.GetString()), "閃電下單" + std::to_string(n));
    }
    EXPECT_EQ(asked_.size(), 1u) << "the risk warning before the first only";
    // The message still answers 1 although nothing more is opened: the 1 says that the code was
    // dealt with, not that a dialog was added.
    EXPECT_EQ(TradeContext(-9), 1);
    EXPECT_EQ(Shown(), CFrameMgr::kQuickTradeSlots) << "no sixth";
    for (int i = 0; i < CFrameMgr::kQuickTradeSlots; ++i) EXPECT_NE(mgr_->GetQuickTradeDlg(i), nullptr);

    // Other codes are not the quick trade's.
    LRESULT result = 0;
    // Called directly instead of by message, because the return value tells whether the code was
    // taken, which the message's result alone would not show.
    EXPECT_FALSE(frame_->OnQuickTradeContext(static_cast<WPARAM>(-1), 0, &result));
    EXPECT_FALSE(frame_->OnQuickTradeContext(static_cast<WPARAM>(-19), 0, &result));
    // A code passed as a 32-bit number is the same code.
    mgr_->GetQuickTradeDlg(3)->ShowWindow(SW_HIDE);
    EXPECT_EQ(::SendMessage(hFrame_, 0x537, static_cast<WPARAM>(static_cast<unsigned>(-9)), 0), 1);
    // One dialog was hidden just before, leaving four visible, so a count of five proves that the
    // call brought the number up again. The risk warning is not asked a second time.
    EXPECT_EQ(Shown(), CFrameMgr::kQuickTradeSlots);
    EXPECT_EQ(asked_.size(), 1u);
}

TEST_F(QuickFrame, CodeMinusNineWithoutTheConnectionSaysSo) {
    SetPrimaryConnState(0);
    ASSERT_FALSE(IsPrimaryConnected());
    EXPECT_EQ(TradeContext(-9), 1);
    EXPECT_EQ(Shown(), 0);
    // Exactly one text was asked, the notice about the connection. The risk warning, though armed
    // by SetUp, does not appear when there is no connection.
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], DialogText(57602));
}

} // namespace

TEST_F(QuickDialog, TheTitleEndsBeforeTheCaptionButtons) {
    Settings()->SetFontSize(3);
    Settings()->SetSideBar(0);
    dlg_.FitToFontSize();
    dlg_.GetQuickWnd()->UpdateCaptionMark(1);
    // Narrowed by its side edge, the dialog's title gives way to the buttons.
    for (int width : {285, 200, 170}) {
        SCOPED_TRACE(width);
        const CRect rc = Window();
        dlg_.MoveWindow(rc.left, rc.top, width, rc.Height());
        CCaptionRect caption(dlg_);
        const CRect top = dlg_.GetCaptionButtonRect(CQuickTradeDlg3::kTopMostButton);
        ASSERT_FALSE(top.IsRectEmpty());
        EXPECT_EQ(dlg_.GetTitleRight(caption), top.left - 4);
        if (const char* dir = std::getenv("SORVIK_PICS")) {
            win32ui::PumpPendingMessages();
            EXPECT_TRUE(win32ui::RenderWindowToPng(
                dlg_.GetSafeHwnd(), (std::string(dir) + "/quick-trade-dialog-" + std::to_string(width) + ".png").c_str()));
        }
    }
}

// At every size the dialog opens at (the four font sizes, with and without
// the side panel), in both editions, each caption of the ladder's footer
// buttons and column headers, and each entry and caption of the bar's order
// panels, fits whole: nothing is cut to "…".
TEST_F(QuickDialog, TheLaddersCaptionsFitAtEverySizeTheDialogOpensAt) {
    const char* dir = std::getenv("SORVIK_PICS");
    // The fixture's dialog is not used here: each combination gets a new one, so its texts and
    // fonts are those it opens with and not the result of a later change. The parent stays and
    // serves them all.
    dlg_.DestroyWindow();
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Simplified ? "-cn" : "";
        for (int fontSize = 0; fontSize <= 3; ++fontSize) {
            for (int sideBar : {1, 0}) {
                SCOPED_TRACE(testing::Message() << "edition " << tag << " font size " << fontSize << " side panel " << sideBar);
                CQuickTradeDlg3 dlg;
                ASSERT_TRUE(dlg.CreateDlg(&parent_, 0));
                QTModeData s;
                s.SetFontSize(fontSize);
                s.SetSideBar(sideBar);
                s.SetTopMost(0);
                s.SetLastStock(kDialogSymbol, 0);
                ASSERT_EQ(dlg.OpenWithSettings(&s), 1);
                dlg.ShowWindow(SW_SHOW);
                win32ui::PumpPendingMessages();
                CQTLadderWnd3* ladder = dlg.GetQuickWnd()->GetLadder();
                ladder->RefreshLadder();
                win32ui::PumpPendingMessages();
                CQTDatReportCtrl3* grid = ladder->GetGrid();
                for (UINT id : {25100u, 25101u, 25109u, 25104u, 25105u, 25110u, 25111u, 25106u, 25107u, 25113u, 25112u}) {
                    CXTButton* b = grid->GetFooterButton(id);
                    ASSERT_NE(b, nullptr) << id;
                    CString text;
                    b->GetWindowText(text);
                    CRect rc;
                    b->GetClientRect(&rc);
                    CClientDC dc(b);
                    // A new device context starts with the system font, so the button's own must
                    // be selected before measuring. The old font is put back before the context
                    // goes, because a font should not stay selected in a context that is being
                    // released.
                    CFont* old = dc.SelectObject(b->GetFont());
                    const int need = dc.GetTextExtent(text).cx;
                    dc.SelectObject(old);
                    // Inside the button's one-pixel frame.
                    EXPECT_LE(need, rc.Width() - 2) << id << " " << text.GetString();
                    CRect onGrid;
                    b->GetWindowRect(&onGrid);
                    grid->ScreenToClient(&onGrid);
                    CRect client;
                    grid->GetClientRect(&client);
                    EXPECT_LE(onGrid.right, client.right) << id << " inside the grid";
                }
                CXTPReportColumns* cols = grid->GetColumns();
                CClientDC dc(grid);
                CFont* old = dc.SelectObject(grid->GetPaintManager()->GetCaptionFont());
                // Adds up the widths of the columns. Each may hold its caption and the row of them
                // still be too wide for the grid, so the sum is checked separately.
                int right = 0;
                for (int i = 0; i < cols->GetCount(); ++i) {
                    CXTPReportColumn* c = cols->GetAt(i);
                    // Inside the column's separator.
                    EXPECT_LE(dc.GetTextExtent(c->GetCaption()).cx, c->GetWidth() - 1) << i << " " << c->GetCaption().GetString();
                    right += c->GetWidth();
                }
                dc.SelectObject(old);
                CRect client;
                grid->GetClientRect(&client);
                EXPECT_LE(right, client.Width()) << "the columns stay inside the grid";
                // The side panel's order summary: every label whole in its cell.
                if (CQuickTradeInfoWnd3* info = sideBar ? dlg.GetQuickWnd()->GetInfoPanel() : nullptr) {
                    CXTPReportControl& summary = info->GetSummaryGrid();
                    summary.Invalidate(FALSE);
                    // Paints at once rather than when the queue gets round to it. The drawn
                    // rectangle and text width read below come from the drawing, so the labels
                    // have to be painted first; an empty rectangle means one was not.
                    summary.UpdateWindow();
                    CXTPReportRecords* records = summary.GetRecords();
                    for (int r = 0; r < records->GetCount(); ++r) {
                        auto* label = dynamic_cast<CCustomRecordItem3*>(records->GetAt(r)->GetItem(0));
                        ASSERT_NE(label, nullptr);
                        ASSERT_FALSE(label->GetDrawnRect().IsRectEmpty()) << r;
                        // Inside the cell's right border.
                        EXPECT_LE(label->GetDrawnTextWidth(), label->GetDrawnRect().Width() - 1)
                            << r << " " << label->GetText().GetString();
                    }
                }
                // The bar's order panels: every entry of the account, kind and
                // condition lists whole in its selection field, the quantity's
                // unit and the buttons' captions whole, each control inside the
                // panel and none over another.
                CQuickBarWnd3* bar = dlg.GetQuickWnd()->GetBar();
                // Panel 0 comes last, so it is the one shown in the picture taken after this loop.
                for (int slot : {1, 2, 0}) {
                    SCOPED_TRACE(testing::Message() << "panel " << slot);
                    bar->SelectBar(CQuickBarWnd3::kFirstBarCmd + static_cast<UINT>(slot));
                    win32ui::PumpPendingMessages();
                    CQuickBarBase3* panel = bar->GetCurrentBar();
                    ASSERT_NE(panel, nullptr);
                    CRect area;
                    panel->GetClientRect(&area);
                    std::vector<std::pair<UINT, CRect>> placed;
                    auto textWidth = [](CWnd* w, const CString& text) {
                        CClientDC cdc(w);
                        CFont* was = cdc.SelectObject(w->GetFont());
                        const int cx = cdc.GetTextExtent(text).cx;
                        cdc.SelectObject(was);
                        return cx;
                    };
                    // Walks the whole range of control ids. The panels do not all use the same
                    // ones, so an id without a control, or with a hidden one, is passed over.
                    for (UINT id = CQuickBarBase3::kAccountId; id < CQuickBarBase3::kPresetFirst + CQuickBarBase3::kPresetCount; ++id) {
                        CWnd* c = panel->GetDlgItem(static_cast<int>(id));
                        if (!c || !c->IsWindowVisible()) continue;
                        CRect box;
                        c->GetWindowRect(&box);
                        panel->ScreenToClient(&box);
                        EXPECT_TRUE(box.left >= 0 && box.right <= area.right) << id << " inside the panel";
                        // Each control is compared with those placed before it, so every pair is
                        // tested once. Controls that merely touch do not count as overlapping,
                        // since the intersection is then empty.
                        for (const auto& [other, at] : placed) {
                            CRect both;
                            // Combos reach down over their lists; their field is one row high.
                            CRect a(box.left, box.top, box.right, box.top + 10), b(at.left, at.top, at.right, at.top + 10);
                            EXPECT_FALSE(both.IntersectRect(&a, &b)) << id << " over " << other;
                        }
                        placed.emplace_back(id, box);
                        if (id == CQuickBarBase3::kAccountId || id == CQuickBarBase3::kKindId || id == CQuickBarBase3::kCondId) {
                            auto* combo = static_cast<CComboBox*>(c);
                            // The rcItem read from here is the selection field without the
                            // drop-down button, so an entry that fits the whole control but would
                            // run under the arrow still fails. Two pixels are kept free as a
                            // margin.
                            COMBOBOXINFO info;
                            ASSERT_TRUE(combo->GetComboBoxInfo(&info)) << id;
                            // An empty list would let the loop below pass without measuring
                            // anything.
                            ASSERT_GT(combo->GetCount(), 0) << id;
                            for (int i = 0; i < combo->GetCount(); ++i) {
                                CString entry;
                                combo->GetLBText(i, entry);
                                EXPECT_LE(textWidth(c, entry), info.rcItem.right - info.rcItem.left - 2) << id << " " << entry.GetString();
                            }
                        } else if (id != CQuickBarBase3::kSymbolId && id != CQuickBarBase3::kQtyId) {
                            CString text;
                            c->GetWindowText(text);
                            CRect client;
                            c->GetClientRect(&client);
                            EXPECT_LE(textWidth(c, text), client.Width() - (id == CQuickBarBase3::kUnitId ? 0 : 2)) << id << " " << text.GetString();
                        }
                    }
                }
                if (dir)
                    EXPECT_TRUE(win32ui::RenderWindowToPng(
                        dlg.GetSafeHwnd(), (std::string(dir) + "/quick-trade-ladder-" + std::to_string(fontSize) +
                                            (sideBar ? "" : "-alone") + tag + ".png").c_str()));
                dlg.DestroyWindow();
                win32ui::PumpPendingMessages();
            }
        }
    }
    // The edition is shared by the whole program, so the last pass must not leave the simplified
    // texts selected.
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

TEST_F(QuickDialog, EnterAndEscapeOnTheDialogItselfDoNotCloseIt) {
    dlg_.SetFocus();
    win32ui::PumpPendingMessages();
    // Watches the dialog itself this time. The dialog's key handling turns Enter into IDOK and
    // Escape into IDCANCEL, and finding those commands proves that the dialog stayed open because
    // it ignored them, not because the key never arrived.
    Watch(dlg_.GetSafeHwnd());
    for (UINT vk : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
        SCOPED_TRACE(vk);
        g_commands.clear();
        ASSERT_TRUE(win32ui::SimulateKey(dlg_.GetSafeHwnd(), vk, true, 0, vk == VK_RETURN ? "\r" : "\x1b"));
        ASSERT_TRUE(win32ui::SimulateKey(dlg_.GetSafeHwnd(), vk, false, 0, vk == VK_RETURN ? "\r" : "\x1b"));
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(::IsWindow(dlg_.GetSafeHwnd()));
        EXPECT_TRUE(dlg_.IsWindowVisible());
        const UINT id = vk == VK_RETURN ? IDOK : IDCANCEL;
        EXPECT_NE(std::find(g_commands.begin(), g_commands.end(), id), g_commands.end()) << "the key reached the dialog";
    }
    // The commands the keys stand for do nothing either.
    for (UINT id : {UINT(IDOK), UINT(IDCANCEL)}) {
        dlg_.SendMessage(WM_COMMAND, id, 0);
        win32ui::PumpPendingMessages();
        ASSERT_TRUE(::IsWindow(dlg_.GetSafeHwnd())) << id;
        EXPECT_TRUE(dlg_.IsWindowVisible()) << id;
    }
    // Checked before the real close below, so that the count of 1 afterwards can come from
    // WM_CLOSE alone.
    EXPECT_EQ(parent_.closing, 0);
    // Closing it asks the parent to remove it.
    dlg_.SendMessage(WM_CLOSE);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(parent_.closing, 1);
}

TEST_F(QuickDialog, EscapeTypedInTheQuickTradeWindowClosesTheDialog) {
    // Typed as a person types it, with the window itself holding the focus:
    // the dialog asks its parent to remove it, where Escape on the dialog
    // itself closes nothing.
    CQuickTradeWnd3* wnd = dlg_.GetQuickWnd();
    ASSERT_NE(wnd, nullptr);
    wnd->SetFocus();
    win32ui::PumpPendingMessages();
    ASSERT_EQ(::GetFocus(), wnd->GetSafeHwnd());
    ASSERT_TRUE(win32ui::SimulateKey(wnd->GetSafeHwnd(), VK_ESCAPE, true, 0, "\x1b"));
    ASSERT_TRUE(win32ui::SimulateKey(wnd->GetSafeHwnd(), VK_ESCAPE, false, 0, "\x1b"));
    win32ui::PumpPendingMessages();
    // One request for the whole keystroke: the press and the release together must not ask twice.
    EXPECT_EQ(parent_.closing, 1);
}

TEST_F(QuickDialog, GoingItHandsBackItsPlaceAndNoneWhileMinimised) {
    // The first pass ends with the dialog destroyed, so the second finds no handle and builds it
    // again in the same place before minimising it.
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised);
        if (!dlg_.GetSafeHwnd()) {
            ASSERT_TRUE(dlg_.CreateDlg(&parent_, 0));
            ASSERT_EQ(dlg_.OpenWithSettings(&settings_), 1);
            dlg_.ShowWindow(SW_SHOW);
            dlg_.MoveWindow(40, 60, 449, 442);
        }
        if (minimised) dlg_.ShowWindow(SW_MINIMIZE);
        win32ui::PumpPendingMessages();
        ASSERT_EQ(dlg_.IsIconic() != FALSE, minimised);
        parent_.gone.clear();
        dlg_.DestroyWindow();
        ASSERT_EQ(parent_.gone.size(), 1u);
        // Starting from -1 shows that the getters really wrote their values; the zeros expected
        // for the minimised dialog could otherwise be mere leftovers.
        int x = -1, y = -1, cx = -1, cy = -1;
        parent_.gone[0].GetDlgPos(x, y);
        parent_.gone[0].GetDlgSize(cx, cy);
        if (minimised) {
            // A minimised window's rectangle is not where the user had placed it, so an empty
            // place and size are handed back instead of one that would be wrong to reopen at.
            EXPECT_EQ(CRect(x, y, x + cx, y + cy), CRect(0, 0, 0, 0));
        } else {
            EXPECT_EQ(CRect(x, y, x + cx, y + cy), CRect(40, 60, 40 + 449, 60 + 442));
        }
    }
}

TEST_F(QuickDialog, ActivationGivesTheWindowTheFocusAndTheLadderWithHotKeys) {
    CQuickTradeWnd3* wnd = dlg_.GetQuickWnd();
    for (int hotKeys : {0, 1}) {
        SCOPED_TRACE(hotKeys);
        Settings()->SetKeyEnable(hotKeys);
        // Takes the focus out of the dialog first, so that finding it inside afterwards can only
        // be the work of the activation message, in the second pass as well.
        parent_.SetFocus();
        dlg_.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == wnd->GetSafeHwnd() || ::IsChild(wnd->GetSafeHwnd(), focus));
        if (hotKeys) {
            const HWND ladder = wnd->GetLadder()->GetSafeHwnd();
            EXPECT_TRUE(focus == ladder || ::IsChild(ladder, focus)) << "the ladder keeps the keys";
        }
    }
}

// The customer's answer to the risk warning is logged as its own line at the
// information level; no warning pending, nothing is asked or logged.
TEST_F(QuickDialog, TheRiskWarningAnswerIsLoggedAsItsOwnLine) {
    sorvik::test::TempHome logHome;
    CQVLog* previous = CQvLogMgr::GetLog();
    CQVLog log;
    ASSERT_TRUE(log.storage((logHome.path() / "Log").c_str(), "Quick", "QT", FALSE, FALSE));
    // The log is global, so the one in use is kept and put back before the local one goes out of
    // scope. The ASSERT on opening the file stands before the swap, and an early return there
    // leaves the global log untouched.
    CQvLogMgr::Init(&log);
    // The broker's message dialog or, without one, the program's message box
    // is answered the same way.
    int shown = 0;
    sorvik::test::ScopedResponder<win32ui::DialogResponder> press(win32ui::SetDialogResponder,
                                                                  [&](const win32ui::DialogEvent& e) {
        ++shown;
        win32ui::ClickDlgItem(e.hDlg, answer_);
    });
    CQuickTradeDlg3::ArmRiskWarning();
    answer_ = IDCANCEL;
    // A refusal returns 0 and leaves the warning pending, so the next call asks again; accepting
    // returns 1 and clears it, and the third call returns 1 without asking. The count is taken
    // between the second and third calls, so it must be 2 and must not grow.
    const int refused = CQuickTradeDlg3::ShowMsg(&dlg_, 0);
    answer_ = IDOK;
    const int accepted = CQuickTradeDlg3::ShowMsg(&dlg_, 1);
    const size_t asked = asked_.size() + static_cast<size_t>(shown);
    const int again = CQuickTradeDlg3::ShowMsg(&dlg_, 0);
    CQvLogMgr::Init(previous);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(asked_.size() + static_cast<size_t>(shown), asked) << "accepted once, not asked again";
    std::string logged;
    ASSERT_TRUE(qvlog::ReadAllText(log.GetFilePath(), logged)) << log.GetFilePath();
    const std::string no = "\tinfo\tCQuickTradeDlg3::ShowMsg()--User unAccept The Risk Warning\n";
    const std::string yes = "\tinfo\tCQuickTradeDlg3::ShowMsg()--User Accept The Risk Warning\n";
    const size_t at = logged.find(no);
    EXPECT_NE(at, std::string::npos) << logged;
    // The search for the acceptance starts where the refusal was found, so the two lines must also
    // be in that order. The count of two lines below shows that the third call wrote nothing.
    EXPECT_NE(logged.find(yes, at == std::string::npos ? 0 : at), std::string::npos) << logged;
    size_t lines = 0;
    for (char c : logged) lines += c == '\n';
    EXPECT_EQ(lines, 2u) << logged;
}

// The customer's own mouse: a click on the top-most button toggles it, and a
// press on the bottom edge dragged up and let go sizes the dialog.
TEST_F(QuickDialog, TheMouseReachesTheTopMostButtonAndTheBottomEdge) {
    win32ui::PumpPendingMessages();
    ASSERT_EQ(Settings()->GetTopMost(), 0);
    const CPoint top = ButtonPoint(CQuickTradeDlg3::kTopMostButton);
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, top.x, top.y, MK_LBUTTON));
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONUP, top.x, top.y, 0));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(Settings()->GetTopMost(), 1);
    EXPECT_TRUE(MenuChecked(CQuickTradeDlg3::kCmdTopMost));

    const CRect start = Window();
    const CPoint edge(start.left + 200, start.bottom - 2);
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONDOWN, edge.x, edge.y, MK_LBUTTON));
    // The press is at 502 - 2 = 500 and the move goes to 460, which becomes the new bottom edge.
    // The release at 455 lies inside the smaller dialog and does not move the edge again, so the
    // bottom stays at 460.
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_MOUSEMOVE, edge.x, edge.y - 40, MK_LBUTTON));
    // Let go just above the new bottom edge (a point on the dialog).
    ASSERT_TRUE(win32ui::SimulateScreenMouse(WM_LBUTTONUP, edge.x, edge.y - 45, 0));
    win32ui::PumpPendingMessages();
    EXPECT_FALSE(dlg_.IsResizing());
    EXPECT_EQ(Window().top, start.top);
    EXPECT_EQ(Window().bottom, edge.y - 40) << "the edge goes where the cursor is";
}

// The system menu as the customer opens it (a right click on the caption, or
// Alt+Space) holds the dialog's three entries; its top-most entry toggles.
TEST_F(QuickDialog, TheSystemMenuOpensByRightClickAndAltSpaceWithTheDialogsEntries) {
    std::vector<std::string> texts;
    bool topChecked = true;
    // Removes the responder when the test is left, also by a failed ASSERT. It is declared after
    // the locals that the responder refers to and is therefore destroyed before them.
    struct MenuGone {
        ~MenuGone() { win32ui::SetPopupMenuResponder(nullptr); }
    } menuGone;
    win32ui::SetPopupMenuResponder([&](HMENU m) -> UINT {
        texts.clear();
        for (int i = 0; i < ::GetMenuItemCount(m); ++i) {
            char buf[64] = {};
            ::GetMenuString(m, static_cast<UINT>(i), buf, sizeof(buf), MF_BYPOSITION);
            // Separators have no text and are left out, so the last three texts are the dialog's
            // own entries whatever separators stand among them.
            if (buf[0]) texts.emplace_back(buf);
        }
        // Read while the menu is open and before the choice is returned, so it shows the check
        // mark as it was before this toggle. Returning the command stands for the customer picking
        // that entry.
        topChecked = (::GetMenuState(m, CQuickTradeDlg3::kCmdTopMost, MF_BYCOMMAND) & MF_CHECKED) != 0;
        return CQuickTradeDlg3::kCmdTopMost;
    });
    const CRect wr = Window();
    CPoint caption(wr.left + 60, wr.top + 12);
    // The caption lies above the client area, so the y becomes negative here.
    dlg_.ScreenToClient(&caption);
    win32ui::SimulateMouse(dlg_.GetSafeHwnd(), WM_RBUTTONDOWN, caption.x, caption.y, MK_RBUTTON);
    win32ui::SimulateMouse(dlg_.GetSafeHwnd(), WM_RBUTTONUP, caption.x, caption.y, 0);
    win32ui::PumpPendingMessages();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{DialogText(63515), DialogText(63516), DialogText(63517)}));
    EXPECT_FALSE(topChecked);
    EXPECT_EQ(Settings()->GetTopMost(), 1);
    // Emptied, so that the count after Alt+Space can only come from a second opening of the menu.
    // The key is typed in the quick-trade window, which has the focus, and must still bring up the
    // dialog's menu. The check mark now shows the first toggle, and picking the entry again takes
    // the setting back to 0.
    texts.clear();
    CWnd* wnd = dlg_.GetQuickWnd();
    wnd->SetFocus();
    win32ui::SimulateKey(wnd->GetSafeHwnd(), VK_SPACE, true, 0x20 /* Alt */);
    win32ui::PumpPendingMessages();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_TRUE(topChecked);
    EXPECT_EQ(Settings()->GetTopMost(), 0);
}
