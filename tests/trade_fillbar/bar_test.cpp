// The fill-report bar in a real main frame on the simulated session, message
// and broker servers: the login record names the stock reports' message id,
// the bar subscribes the chosen account through the message manager, and
// the orders and fills placed in the broker's books arrive as rows.
#include "fillbar_fixture.h"

#include "common/paint/colorset.h"
#include "common/stock/featurecheck.h"
#include "dizi/flatscrollbar.h"
#include "pages/modes/matchreportmodedata.h"
#include "win32/afxdlgs.h"
#include "win32/files.h"
#include "zirevu/attrset.h"
#include "zirevu/regconfig.h"
#include "zirevu/xmldoc.h"

#include <string>
#include <vector>

namespace {

using namespace fillbar_fixture;

TEST_F(FillBar, OrdersAndFillsOfTheChosenAccountArriveAsRows) {
    Choose({kAccount});
    ASSERT_EQ(bar->GetMessageIds().GetSize(), 2) << "one per kind";
    EXPECT_STREQ(bar->GetMessageIds()[0].GetString(), "TS");
    EXPECT_TRUE(bar->GetMessageIds()[1].IsEmpty()) << "the login offers no kind 2";
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);

    const std::string buy = Place("B", "580", 1000);
    Place("S", "610", 0);
    ASSERT_TRUE(WaitRows(3)) << bar->GetGrid()->GetRows().GetCount();
    const CMatchReportRowStore& rows = bar->GetGrid()->GetRows();
    int orders = 0, fills = 0;
    for (int i = 0; i < rows.GetCount(); ++i) {
        const CMatchReportRow& r = *rows.RowAt(i);
        EXPECT_STREQ(r.accountText.GetString(), kAccount);
        EXPECT_STREQ(r.symbol.GetString(), "2330.TW") << "the code became the program's id";
        EXPECT_FALSE(r.symbolText.IsEmpty());
        if (r.reportClass == 1) ++orders;
        if (r.reportClass == 2) {
            ++fills;
            EXPECT_STREQ(r.sideText.Left(CStrUtil::LoadResourceString(47471).GetLength()).GetString(),
                         CStrUtil::LoadResourceString(47471).GetString());
            EXPECT_STREQ(r.priceText.GetString(), "580.00");
            EXPECT_STREQ(r.orderNo.GetString(), buy.substr(buy.size() - 5).c_str());
        }
    }
    EXPECT_EQ(orders, 2);
    EXPECT_EQ(fills, 1);

    // shown by the frame's switch, for a user with the fill-report right
    CUserSettings* user = GetUserSettingStore();
    const CString rights = user->AppID();
    user->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(host->IsWindowVisible());
    EXPECT_EQ(host->GetDockedHeight(), 4 * bar->GetRowHeight() + bar->GetHeaderHeight() + 6);
    CRect grid;
    bar->GetGrid()->GetClientRect(&grid);
    EXPECT_GE(bar->GetGrid()->GetVisibleRowCount(), 3);
    Picture(*host, "fillbar.png");
    Picture(*frame, "fillbar-frame.png");
}

TEST_F(FillBar, SettingsChangesFollowTheAccountsAndKinds) {
    Choose({kAccount});
    Place("B", "580", 1000);
    ASSERT_TRUE(WaitRows(2));
    const int before = bar->GetGrid()->GetRows().GetCount();
    // the same accounts and kinds: nothing resubscribed, rows kept
    Choose({kAccount}, 6);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), before);
    EXPECT_EQ(host->GetDockedHeight(), 6 * bar->GetRowHeight() + bar->GetHeaderHeight() + 6) << "the lines changed";
    // one more account: the rows go and the account's reports come again
    Choose({kAccount, "9800002"});
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800002"), 1);
    ASSERT_TRUE(WaitRows(before)) << "refilled from the stream";
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), before);
    // a record of another account is not the bar's
    EXPECT_FALSE(bar->IsReportForBar("TS", "9800003"));
    EXPECT_FALSE(bar->IsReportForBar("TF", kAccount));
    EXPECT_TRUE(bar->IsReportForBar("TS", kAccount));

    // logged out: every account of every kind released
    const std::string out = SessionEvent("0 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(out.data())), 1);
    EXPECT_EQ(bar->GetMessageIds().GetSize(), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800002"), 0);
    // logged in again: subscribed again
    const std::string in = SessionEvent("2 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(in.data())), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);

    // the quote service starting again empties the rows
    bar->SendMessage(WM_QUOTE_NOTIFY, 1, 0);
    EXPECT_EQ(bar->GetGrid()->GetRows().GetCount(), 0);
}

TEST_F(FillBar, ALinkOpensTheAccountsReportScreen) {
    CMatchReportOpenRow row;
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), FALSE)
        << "a second leg has no account";
    row.account = kAccount;
    row.marketCode = 6;
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), 0)
        << "no address for futures reports";
    ASSERT_TRUE(frame->HasScreenFrame(0) || frame->CreateScreen(0));
    ASSERT_TRUE(frame->ActivateScreen(0, FALSE, FALSE));
    frame->SetMatchPage(0);
    row.marketCode = 3;
    // (the account screen itself needs the program's application object,
    // which this test does not make: the page opens where the frame is)
    EXPECT_EQ(bar->SendMessage(WM_MATCHREPORT_OPENROW, reinterpret_cast<WPARAM>(&row), WM_MATCHREPORT_OPENROW), TRUE);
    EXPECT_EQ(frame->GetMatchPage(), 1);
}

TEST_F(FillBar, TheSettingsDialogShowsTheChosenAccounts) {
    Choose({kAccount, "1234567"}, 5);
    CMatchReportBarDlg dialog;
    dialog.GetSettings().Assign(*frame->GetMatchReportBarData());
    ASSERT_TRUE(dialog.Create(CMatchReportBarDlg::kTemplate, frame));
    dialog.ShowWindow(SW_SHOW);
    win32ui::PumpPendingMessages();
    CListCtrl& list = dialog.GetAccountList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), kAccount);
    EXPECT_EQ(dialog.IsDlgButtonChecked(CMatchReportBarDlg::kKind1Box), BST_CHECKED) << "no kinds stored: both";
    EXPECT_EQ(dialog.IsDlgButtonChecked(CMatchReportBarDlg::kKind2Box), BST_CHECKED);
    EXPECT_FALSE(dialog.GetDlgItem(CMatchReportBarDlg::kDeleteButton)->IsWindowEnabled()) << "nothing selected";
    // an account typed without a password: nothing is sent
    dialog.GetDlgItem(CMatchReportBarDlg::kAccountEdit)->SetWindowText("");
    shown.clear();
    dialog.OnAddAccount();
    EXPECT_FALSE(dialog.IsVerifying());
    EXPECT_EQ(shown.size(), 1u) << "asks for the account";
    // the last item deleted: the one before it is selected
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnDeleteAccount();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    dialog.GetDlgItem(CMatchReportBarDlg::kAccountEdit)->SetWindowText("123");
    Picture(dialog, "fillbar-settings.png");
    dialog.DestroyWindow();

    // the simplified edition's dialog
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CMatchReportBarDlg simplified;
    simplified.GetSettings().Assign(*frame->GetMatchReportBarData());
    const BOOL made = simplified.Create(CMatchReportBarDlg::kTemplate, frame);
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
    ASSERT_TRUE(made);
    simplified.ShowWindow(SW_SHOW);
    Picture(simplified, "fillbar-settings-cn.png");
    simplified.DestroyWindow();
}

// The dialog's lines, fonts and kinds: the lines combo offers 3 to 10 with
// the record's number chosen; each face combo lists the font faces and
// shows the record's face, or the edition's default face when the record's
// is empty or not installed; OK writes the choices back into the copy.
TEST_F(FillBar, TheSettingsDialogTakesLinesFontsAndKindsBackOnOk) {
    const CString textDefault = CStrUtil::LoadResourceString(36021);
    const CString digitDefault = CStrUtil::LoadResourceString(36022);
    struct Case {
        const char* textFace;    // in the record
        const char* digitFace;
        CString shownText;       // what the combos show
        CString shownDigit;
    } cases[] = {
        {"", "", textDefault, digitDefault},
        {"No Such Face", "No Such Face Either", textDefault, digitDefault},
        {"", digitDefault.GetString(), textDefault, digitDefault},
    };
    for (const Case& c : cases) {
        CMatchReportBarDlg dialog;
        CMatchReportBarData& settings = dialog.GetSettings();
        settings.SetMatchRows(7);
        settings.SetFontSize(0);
        settings.SetTextFontFace(c.textFace);
        settings.SetDigitFontFace(c.digitFace);
        ASSERT_TRUE(dialog.Create(CMatchReportBarDlg::kTemplate, frame));
        auto* rows = static_cast<CComboBox*>(dialog.GetDlgItem(CMatchReportBarDlg::kRowsCombo));
        auto* size = static_cast<CComboBox*>(dialog.GetDlgItem(CMatchReportBarDlg::kFontSizeCombo));
        auto* text = static_cast<CComboBox*>(dialog.GetDlgItem(CMatchReportBarDlg::kTextFaceCombo));
        auto* digit = static_cast<CComboBox*>(dialog.GetDlgItem(CMatchReportBarDlg::kDigitFaceCombo));
        ASSERT_EQ(rows->GetCount(), 8);
        CString item;
        rows->GetLBText(0, item);
        EXPECT_STREQ(item.GetString(), "3");
        rows->GetLBText(7, item);
        EXPECT_STREQ(item.GetString(), "10");
        EXPECT_EQ(rows->GetCurSel(), 4) << "7 lines";
        EXPECT_EQ(text->GetCount(), digit->GetCount()) << "both list every face";
        EXPECT_GT(text->GetCount(), 0);
        ASSERT_GE(text->GetCurSel(), 0) << c.textFace;
        ASSERT_GE(digit->GetCurSel(), 0) << c.digitFace;
        text->GetLBText(text->GetCurSel(), item);
        EXPECT_STREQ(item.GetString(), c.shownText.GetString()) << c.textFace;
        digit->GetLBText(digit->GetCurSel(), item);
        EXPECT_STREQ(item.GetString(), c.shownDigit.GetString()) << c.digitFace;
        EXPECT_GT(GetFontSizeComboSel(size), 0) << "size 0 shows the default size";

        // only kind 2, 9 lines, the last size, the digit face as text face
        dialog.CheckDlgButton(CMatchReportBarDlg::kKind1Box, BST_UNCHECKED);
        dialog.CheckDlgButton(CMatchReportBarDlg::kKind2Box, BST_CHECKED);
        rows->SetCurSel(6);
        size->SetCurSel(size->GetCount() - 1);
        const int chosenSize = GetFontSizeComboSel(size);
        text->SetCurSel(text->FindStringExact(-1, digitDefault));
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(settings.GetMatchRows(), 9);
        ASSERT_EQ(settings.GetStoredDisType().GetSize(), 1);
        EXPECT_EQ(settings.GetStoredDisType()[0], 2u);
        EXPECT_EQ(settings.GetFontSize(), chosenSize);
        EXPECT_STREQ(settings.GetTextFontFace().GetString(), digitDefault.GetString());
        EXPECT_STREQ(settings.GetDigitFontFace().GetString(), c.shownDigit.GetString());
        if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
    }
}


// The bar's right-click menu (on its grid, as the user meets it) opens the
// settings dialog through the main frame. An account enters the list only
// once the account-query service verified its password; every failure of
// the service has its message; Escape ends a wait and keeps the dialog; OK
// hands the list to the bar, which subscribes it.
TEST_F(FillBar, TheMenuOpensTheSettingsWhereAccountsAreVerified) {
    Choose({});
    auto text = [](UINT id) { return std::string(CStrUtil::LoadResourceString(id).GetString()); };
    auto press = [](CWnd* wnd, UINT vk) {
        ::SetFocus(wnd->m_hWnd);
        win32ui::SimulateKey(wnd->m_hWnd, vk, true, 0);
        win32ui::SimulateKey(wnd->m_hWnd, vk, false, 0);
        win32ui::PumpPendingMessages();
    };
    std::vector<UINT> offered;
    // the bar's own update handlers: both enabled, "show" checked (the bar is up)
    bool showChecked = false, bothEnabled = false;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (UINT id : {ID_MATCHREPORTBAR_SHOW, ID_MATCHREPORTBAR_SETTING})
            if (popup->FindControl(id)) offered.push_back(id);
        CXTPControl* show = popup->FindControl(ID_MATCHREPORTBAR_SHOW);
        CXTPControl* setting = popup->FindControl(ID_MATCHREPORTBAR_SETTING);
        showChecked = show && show->GetChecked();
        bothEnabled = show && setting && show->GetEnabled() && setting->GetEnabled();
        return static_cast<int>(ID_MATCHREPORTBAR_SETTING);
    });
    bool ran = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* dialog = dynamic_cast<CMatchReportBarDlg*>(ev.dialog);
        if (!dialog) return;
        ran = true;
        CWnd* account = dialog->GetDlgItem(CMatchReportBarDlg::kAccountEdit);
        CWnd* password = dialog->GetDlgItem(CMatchReportBarDlg::kPasswordEdit);
        CWnd* add = dialog->GetDlgItem(CMatchReportBarDlg::kAddButton);
        auto typed = [&](CWnd* edit) {
            CString t;
            edit->GetWindowText(t);
            return std::string(t.GetString());
        };
        auto send = [&](const char* a, const char* p) {
            account->SetWindowText(a);
            password->SetWindowText(p);
            win32ui::ClickDlgItem(ev.hDlg, CMatchReportBarDlg::kAddButton);
        };
        struct Case {
            const char* account;
            const char* password;
            UINT message;   // 0: listed
        } cases[] = {
            {"98000", kQueryPassword, 50300},   // sent as 0098000, which the service does not know
            {kAccount, "wrong-1", 50301},
            {kAccount, kQueryPassword, 0},
            {kAccount, kQueryPassword, 50274},  // already listed
        };
        for (const Case& c : cases) {
            shown.clear();
            send(c.account, c.password);
            EXPECT_TRUE(dialog->IsVerifying()) << c.account;
            EXPECT_FALSE(add->IsWindowEnabled()) << "no second request while one waits";
            EXPECT_TRUE(typed(password).empty()) << "the password is wiped once sent";
            EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !dialog->IsVerifying(); }, 20000)) << c.account;
            if (c.message == 0) {
                EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown.front());
                EXPECT_TRUE(typed(account).empty());
            } else {
                ASSERT_EQ(shown.size(), 1u) << c.account;
                EXPECT_EQ(shown[0], text(c.message)) << c.account;
                // a verified account already listed still clears the field; a refused one keeps it to mend
                EXPECT_EQ(typed(account).empty(), c.message == 50274) << c.account;
            }
            EXPECT_TRUE(add->IsWindowEnabled());
            EXPECT_EQ(CWnd::GetFocus(), account);
        }
        ASSERT_EQ(dialog->GetAccountList().GetItemCount(), 1);
        EXPECT_STREQ(dialog->GetAccountList().GetItemText(0, 0).GetString(), kAccount);

        // the service's failures, each with its message, each ending the wait
        struct Failure {
            WPARAM kind;
            UINT message;   // 0: none
        } failures[] = {{1, 50276}, {2, 50308}, {9, 50308}, {3, 57607}, {4, 57606}, {5, 50304}, {7, 0}};
        for (const Failure& f : failures) {
            shown.clear();
            send("7700001", kQueryPassword);
            ASSERT_TRUE(dialog->IsVerifying()) << f.kind;
            EXPECT_EQ(dialog->SendMessage(WM_QUERY_NOTIFY, f.kind, static_cast<LPARAM>(dialog->GetRequestHandle() + 1)), 0)
                << "another request's answer is not this one's";
            EXPECT_TRUE(dialog->IsVerifying());
            dialog->SendMessage(WM_QUERY_NOTIFY, f.kind, static_cast<LPARAM>(dialog->GetRequestHandle()));
            EXPECT_FALSE(dialog->IsVerifying()) << f.kind;
            if (f.message) {
                ASSERT_EQ(shown.size(), 1u) << f.kind;
                EXPECT_EQ(shown[0], text(f.message)) << f.kind;
            } else {
                EXPECT_TRUE(shown.empty()) << f.kind;
            }
            EXPECT_EQ(typed(account), "7700001") << f.kind;
            int from = -1, to = -1;
            static_cast<CEdit*>(account)->GetSel(from, to);
            EXPECT_EQ(from, 0) << f.kind;
            EXPECT_EQ(to, 7) << f.kind;
            EXPECT_EQ(CWnd::GetFocus(), account) << f.kind;
            EXPECT_TRUE(add->IsWindowEnabled()) << f.kind;
        }

        // Escape while a request waits ends the wait and keeps the dialog
        send("7700002", kQueryPassword);
        ASSERT_TRUE(dialog->IsVerifying());
        press(account, VK_ESCAPE);
        EXPECT_FALSE(dialog->IsVerifying());
        EXPECT_TRUE(::IsWindow(ev.hDlg) && ::IsWindowVisible(ev.hDlg)) << "the dialog stays open";
        EXPECT_TRUE(add->IsWindowEnabled());
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_EQ(dialog->GetAccountList().GetItemCount(), 1) << "late answers are not taken";

        Picture(*dialog, "fillbar-settings-verified.png");
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    // the right button on the grid brings the bar's menu
    CRect r;
    bar->GetGrid()->GetWindowRect(&r);
    bar->GetGrid()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 10));
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(offered, (std::vector<UINT>{ID_MATCHREPORTBAR_SHOW, ID_MATCHREPORTBAR_SETTING}));
    EXPECT_TRUE(showChecked);
    EXPECT_TRUE(bothEnabled);
    // the command goes on to the frame, which runs the dialog
    win32ui::PumpMessagesUntil([&] { return ran; }, 5000);
    win32ui::PumpPendingMessages();
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(ran) << "the settings dialog was shown";
    CStringArray chosen;
    ASSERT_TRUE(frame->GetMatchReportBarData()->GetAccounts(&chosen));
    ASSERT_EQ(chosen.GetSize(), 1);
    EXPECT_STREQ(chosen[0].GetString(), kAccount);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1) << "the bar follows the new list";

    // the menu key brings the same menu, at the mouse
    offered.clear();
    CPoint at(-100, -100);
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        for (UINT id : {ID_MATCHREPORTBAR_SHOW, ID_MATCHREPORTBAR_SETTING})
            if (popup->FindControl(id)) offered.push_back(id);
        CRect placed;
        popup->GetWindowRect(&placed);
        at = placed.TopLeft();
        return 0;
    });
    ::SetCursorPos(r.left + 30, r.top + 5);
    bar->GetGrid()->SendMessage(WM_KEYUP, VK_APPS, 0);
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(at, CPoint(r.left + 30, r.top + 5)) << "at the mouse, not at (-1, -1)";
}

// The settings dialog's keys as the keyboard gives them: Return in the
// account field goes on to the password, Return in the password field and
// Alt+A send the verification, Escape gives a pending request up and keeps
// the dialog, Alt+D deletes the selected account, and Escape with nothing
// pending is Cancel.
TEST_F(FillBar, TheSettingsDialogKeysAsTheKeyboardGivesThem) {
    Choose({});
    constexpr UINT kAlt = 0x20;
    auto press = [](CWnd* wnd, UINT vk, UINT mods = 0) {
        ::SetFocus(wnd->m_hWnd);
        win32ui::SimulateKey(wnd->m_hWnd, vk, true, mods);
        win32ui::SimulateKey(wnd->m_hWnd, vk, false, mods);
        win32ui::PumpPendingMessages();
    };
    CMatchReportBarDlg dialog;
    dialog.GetSettings().Assign(*frame->GetMatchReportBarData());
    bool ran = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.dialog != &dialog) return;
        ran = true;
        CWnd* account = dialog.GetDlgItem(CMatchReportBarDlg::kAccountEdit);
        CWnd* password = dialog.GetDlgItem(CMatchReportBarDlg::kPasswordEdit);
        CWnd* add = dialog.GetDlgItem(CMatchReportBarDlg::kAddButton);
        CWnd* del = dialog.GetDlgItem(CMatchReportBarDlg::kDeleteButton);
        CListCtrl& list = dialog.GetAccountList();
        auto typed = [&] {
            CString t;
            account->GetWindowText(t);
            return std::string(t.GetString());
        };
        auto settle = [&] { return win32ui::PumpMessagesUntil([&] { return !dialog.IsVerifying(); }, 20000); };

        // Return in the account field without a password: on to the password
        account->SetWindowText("123");
        press(account, VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), password);
        EXPECT_EQ(typed(), "0000123");
        EXPECT_FALSE(dialog.IsVerifying()) << "nothing sent";
        EXPECT_TRUE(::IsWindowVisible(ev.hDlg)) << "Return was not OK";

        // Return in the password field sends; the verified account is listed
        account->SetWindowText(kAccount);
        password->SetWindowText(kQueryPassword);
        press(password, VK_RETURN);
        EXPECT_TRUE(settle());
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_STREQ(list.GetItemText(0, 0).GetString(), kAccount);
        EXPECT_EQ(CWnd::GetFocus(), account);
        EXPECT_TRUE(typed().empty());

        // Alt+A in the account field with a password sends and keeps the focus
        shown.clear();
        account->SetWindowText(kAccount);
        password->SetWindowText(kQueryPassword);
        press(account, 'A', kAlt);
        EXPECT_TRUE(settle());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::string(CStrUtil::LoadResourceString(50274).GetString())) << "already listed";
        EXPECT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(CWnd::GetFocus(), account);

        // pending: Escape gives the request up and keeps the dialog
        account->SetWindowText("7700001");
        password->SetWindowText(kQueryPassword);
        win32ui::ClickDlgItem(ev.hDlg, CMatchReportBarDlg::kAddButton);
        ASSERT_TRUE(dialog.IsVerifying());
        EXPECT_FALSE(add->IsWindowEnabled());
        press(account, VK_ESCAPE);
        EXPECT_FALSE(dialog.IsVerifying());
        EXPECT_TRUE(add->IsWindowEnabled());
        EXPECT_TRUE(::IsWindowVisible(ev.hDlg)) << "Escape went to the pending request";

        // Alt+D deletes the selected account; the one-item list leaves nothing selected
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_TRUE(del->IsWindowEnabled());
        press(&list, 'D', kAlt);
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_FALSE(del->IsWindowEnabled());
        EXPECT_TRUE(::IsWindowVisible(ev.hDlg));

        // nothing pending: Escape is Cancel
        press(account, VK_ESCAPE);
        if (::IsWindow(ev.hDlg) && ::IsWindowVisible(ev.hDlg)) {
            ADD_FAILURE() << "Escape did not end the dialog";
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        }
    });
    const INT_PTR result = qvDoModal(&dialog, 0, 1, 0);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_EQ(result, IDCANCEL);
    CStringArray kept;
    frame->GetMatchReportBarData()->GetAccounts(&kept);
    EXPECT_EQ(kept.GetSize(), 0) << "Cancel leaves the frame's list";
}

// The bar grid with more reports than lines: the scroll bar, paging to the
// last full page, the keys; the leftover width shared by the shown columns;
// the link's hover and its double click.
TEST_F(FillBar, TheGridScrollsSharesItsWidthAndOpensALink) {
    CMatchReportGridWnd* grid = bar->GetGrid();
    ASSERT_NE(grid, nullptr);
    CStringArray items;
    auto report = [&](int n) {
        // a stock order report of the chosen account at 10:00:n
        CString t;
        t.Format("1001%s%05d00B2330  %08d%08d%14s%08d%06d%08d", kAccount, n, 58000, 1000, "", kDate, 100000 + n, n);
        return t;
    };
    auto fill = [&](int count) {
        items.RemoveAll();
        for (int i = 0; i < count; ++i) items.Add(report(i));
        CMatchReportMessage m;
        m.msgId = "TS";
        m.msgKey = kAccount;
        m.items = &items;
        m.newCount = count;
        grid->Clear();
        grid->ApplyMessage(m);
    };
    // the bar shown, its grid with room for five lines
    CUserSettings* user = GetUserSettingStore();
    const CString rights = user->AppID();
    user->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(grid->IsWindowVisible());
    const int rowHeight = grid->GetRowHeight();
    ASSERT_GT(rowHeight, 0);
    CRect client;
    grid->MoveWindow(0, 2, 1000, grid->GetHeaderHeight() + 5 * rowHeight);
    ASSERT_EQ(grid->GetVisibleRowCount(), 5);
    fill(3);
    ASSERT_EQ(grid->GetRows().GetCount(), 3);
    EXPECT_FALSE(grid->GetScrollBar()->IsWindowVisible()) << "three rows fit";
    EXPECT_EQ(grid->GetTopRow(), 0);
    fill(12);
    ASSERT_EQ(grid->GetRows().GetCount(), 12);
    EXPECT_TRUE(grid->GetScrollBar()->IsWindowVisible());
    grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid->GetTopRow(), 5);
    grid->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(grid->GetTopRow(), 7) << "the last page full";
    grid->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid->GetTopRow(), 7) << "already at the end";
    grid->SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(grid->GetTopRow(), 6);
    grid->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(grid->GetTopRow(), 1);
    grid->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), 0);
    EXPECT_EQ(grid->GetTopRow(), 7) << "a thumb past the end stops at the last page";
    grid->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(grid->GetTopRow(), 6);

    // the width left over goes to the shown columns, the rest to column 8
    grid->RefreshLayout();
    CUIntArray widths;
    grid->GetColumnWidths(widths);
    int shownWidth = 0, shown = 0;
    for (int c = 0; c < CMatchReportGridWnd::kColumns; ++c)
        if (grid->IsColumnShown(c)) {
            shownWidth += static_cast<int>(widths[c]);
            ++shown;
        }
    ASSERT_EQ(shown, 9) << "a wide bar shows every column";
    grid->GetClientRect(&client);
    EXPECT_EQ(shownWidth + CMatchReportGridWnd::kScrollWidth, client.Width());

    // the link: hovered and double-clicked on a row, into the account's page
    grid->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    grid->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    ASSERT_EQ(grid->GetTopRow(), 0);
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(1, 0, &cell));
    const CPoint link(cell.left + 3, cell.CenterPoint().y);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    EXPECT_EQ(grid->GetHoverRow(), 1);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.right - 1, link.y));
    EXPECT_EQ(grid->GetHoverRow(), -1) << "past the link text";
    // the link's text as drawn: hovered to its last pixel, underlined below it
    const CRect text = grid->GetLinkTextRect(cell);
    EXPECT_GT(text.left, cell.left);
    EXPECT_GT(text.Width(), 0);
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(text.right - 1, link.y));
    EXPECT_EQ(grid->GetHoverRow(), 1) << "the end of the link text";
    Picture(*grid, "fillbar-link-hover.png");
    {
        CRect client;
        grid->GetClientRect(&client);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
        CBitmap* old = mem.SelectObject(&bitmap);
        const auto font = [&mem] { return mem.GetCurrentFont() ? mem.GetCurrentFont()->GetSafeHandle() : nullptr; };
        const HGDIOBJ fontBefore = font();
        grid->OnDraw(&mem);
        EXPECT_EQ(font(), fontBefore) << "every header and cell puts the DC's font back";
        CColorSetUtil* scheme = grid->GetColorSet();
        ASSERT_NE(scheme, nullptr);
        const COLORREF line = scheme->GetColor(21);
        EXPECT_EQ(mem.GetPixel(text.left, cell.bottom - 1), line) << "the underline starts under the text";
        EXPECT_EQ(mem.GetPixel(text.right - 1, cell.bottom - 1), line) << "and ends with it";
        EXPECT_NE(mem.GetPixel(text.left - 1, cell.bottom - 1), line);
        EXPECT_NE(mem.GetPixel(text.right, cell.bottom - 1), line);
        mem.SelectObject(old);
    }
    grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(link.x, link.y));
    grid->SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid->GetHoverRow(), -1);
    ASSERT_TRUE(frame->HasScreenFrame(0) || frame->CreateScreen(0));
    ASSERT_TRUE(frame->ActivateScreen(0, FALSE, FALSE));
    frame->SetMatchPage(0);
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(link.x, link.y));
    EXPECT_EQ(frame->GetMatchPage(), 1) << "a stock row opens the stock report page";

    // the bar stays usable while a modal dialog disables what is around it
    bar->EnableWindow(FALSE);
    EXPECT_TRUE(bar->IsWindowEnabled());

    // a reset keeps nine columns
    grid->Reset();
    grid->Reset();
    EXPECT_EQ(grid->GetColumnCount(), CMatchReportGridWnd::kColumns);
}

// The price cell is marked at either reference price (never at a price of
// 0); the second leg of a two-leg report shows no link, time, order number
// or account, and a double click on it opens no page.
TEST_F(FillBar, TheGridMarksReferencePricesAndGivesSecondLegsNoLink) {
    CMatchReportGridWnd* grid = bar->GetGrid();
    ASSERT_NE(grid, nullptr);
    CUserSettings* user = GetUserSettingStore();
    const CString rights = user->AppID();
    user->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(grid->IsWindowVisible());
    grid->MoveWindow(0, 2, 1000, grid->GetHeaderHeight() + 5 * grid->GetRowHeight());
    ASSERT_EQ(grid->GetVisibleRowCount(), 5);
    struct Case {
        int price, ref1, ref2;
        BYTE secondLeg;
        int marked;   // scheme entry under the price, 0 none
    } cases[] = {
        {58000, 58000, 52000, 0, 31},
        {52000, 58000, 52000, 0, 33},
        {55000, 58000, 52000, 0, 0},
        {0, 0, 0, 0, 0},   // a price of 0 is never marked
        {58000, 58000, 52000, 1, 31},
    };
    grid->Clear();
    for (int i = 0; i < 5; ++i) {
        CMatchReportRow row;
        row.time = 100010 - i;   // newest first: the cases in order
        row.timeText.Format("10:00:%02d", 10 - i);
        row.orderNo.Format("A%04d", i);
        row.accountText = kAccount;
        row.reportText = "F";
        row.symbolText = "2330";
        row.sideText = "B";
        row.sideClass = 1;
        row.price = cases[i].price;
        row.refPrice1 = cases[i].ref1;
        row.refPrice2 = cases[i].ref2;
        row.priceText = "580.00";
        row.quantityText = "1";
        row.marketCode = 1;
        row.secondLeg = cases[i].secondLeg;
        ASSERT_TRUE(grid->GetRows().InsertRow(row));
    }
    grid->LayoutScrollBar();
    grid->RefreshLayout();
    ASSERT_EQ(grid->GetTopRow(), 0);
    CRect client;
    grid->GetClientRect(&client);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bitmap);
    grid->OnDraw(&mem);
    CColorSetUtil* scheme = grid->GetColorSet();
    ASSERT_NE(scheme, nullptr);
    // every pixel of a cell in one colour: nothing drawn in it
    const auto blank = [&mem](const CRect& cell) {
        const COLORREF ground = mem.GetPixel(cell.left, cell.top);
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (mem.GetPixel(x, y) != ground) return false;
        return true;
    };
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        CRect price;
        ASSERT_TRUE(grid->GetCellRect(r, 7, &price));
        const COLORREF under = mem.GetPixel(price.left, price.top);
        if (cases[r].marked)
            EXPECT_EQ(under, scheme->GetColor(cases[r].marked));
        else
            EXPECT_TRUE(under != scheme->GetColor(31) && under != scheme->GetColor(33));
        for (int c = 0; c <= 3; ++c) {
            CRect cell;
            ASSERT_TRUE(grid->GetCellRect(r, c, &cell));
            EXPECT_EQ(blank(cell), cases[r].secondLeg != 0) << "column " << c;
        }
    }
    mem.SelectObject(old);
    // a double click on the second leg's first cell opens nothing
    ASSERT_TRUE(frame->HasScreenFrame(0) || frame->CreateScreen(0));
    ASSERT_TRUE(frame->ActivateScreen(0, FALSE, FALSE));
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(4, 0, &cell));
    frame->SetMatchPage(0);
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.left + 3, cell.CenterPoint().y));
    EXPECT_EQ(frame->GetMatchPage(), 0) << "the second leg opens no page";
    ASSERT_TRUE(grid->GetCellRect(3, 0, &cell));
    grid->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.left + 3, cell.CenterPoint().y));
    EXPECT_EQ(frame->GetMatchPage(), 1) << "the row above it does";
}

// A futures fill pushed by the message service: its price, in thousandths
// in the text, comes to the contract's decimals, so a fill at the day's
// upper limit is marked like a stock's.
// A stream withdrawn (1) or dropped (4) takes only the rows of its own
// id and account; 0 is taken without a change, other values and records
// without a stream are not the bar's.
TEST_F(FillBar, AWithdrawnStreamTakesOnlyItsOwnRows) {
    Choose({kAccount, "9800002"});
    const auto record = [](const char* account, const char* orderNo) {
        std::string text(128, ' ');
        const auto put = [&text](size_t at, const std::string& t) { text.replace(at, t.size(), t); };
        put(0, "11F88");
        put(5, account);
        put(12, orderNo);
        put(17, "B0R0TXFF4     B");
        put(32, "0000180000");
        put(63, "0002");
        put(72, "20240603");
        put(80, "100000");
        put(86, "00000001");
        auto symbol = std::make_unique<CMsgSymbol>("TS", account);
        symbol->m_arrRows.Add(text.c_str());
        symbol->m_nUpdateStart = 0;
        symbol->m_nUpdateCount = 1;
        return symbol;
    };
    CMatchReportGridWnd* grid = bar->GetGrid();
    grid->Clear();
    auto mine = record(kAccount, "F0001");
    auto other = record("9800002", "F0002");
    ASSERT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 2, reinterpret_cast<LPARAM>(mine.get())), 1);
    ASSERT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 3, reinterpret_cast<LPARAM>(other.get())), 1);
    ASSERT_EQ(grid->GetRows().GetCount(), 2);

    struct Case {
        WPARAM wParam;
        bool withRecord;
        LRESULT result;
    } cases[] = {{0, true, 1}, {5, true, 0}, {1, false, 0}, {2, false, 0}, {4, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar->SendMessage(WM_MSG_NOTIFY, c.wParam, c.withRecord ? reinterpret_cast<LPARAM>(mine.get()) : 0),
                  c.result)
            << c.wParam;
        EXPECT_EQ(grid->GetRows().GetCount(), 2) << c.wParam;
    }
    const CMsgSymbol elsewhere("TF", "9800002");
    EXPECT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 1, reinterpret_cast<LPARAM>(&elsewhere)), 1);
    EXPECT_EQ(grid->GetRows().GetCount(), 2) << "another id keeps the account's rows";
    EXPECT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 4, reinterpret_cast<LPARAM>(other.get())), 1);
    ASSERT_EQ(grid->GetRows().GetCount(), 1);
    EXPECT_STREQ(grid->GetRows().RowAt(0)->accountText.GetString(), kAccount);
    EXPECT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 1, reinterpret_cast<LPARAM>(mine.get())), 1);
    EXPECT_EQ(grid->GetRows().GetCount(), 0);
}

// A bar whose grid is gone shows nothing, so the login service's events
// take no streams for it: ignored, with 0.
TEST_F(FillBar, WithoutAGridTheSessionEventsAreIgnored) {
    Choose({kAccount});
    const std::string out = SessionEvent("0 tshld");
    const std::string in = SessionEvent("2 tshld");
    ASSERT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(out.data())), 1);
    ASSERT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    ASSERT_TRUE(bar->GetGrid()->DestroyWindow());
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(in.data())), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    EXPECT_EQ(bar->GetMessageIds().GetSize(), 0);
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(out.data())), 0);
}

TEST_F(FillBar, AFuturesFillAtTheLimitIsMarked) {
    Choose({kAccount});
    IMatchReportSymbols* symbols = GetMatchReportSymbols();
    CString id;
    int decimals = -1, day = 0, up = 0, down = 0;
    ASSERT_TRUE(symbols->ToSymbolId("TXFF4", id));
    ASSERT_TRUE(symbols->GetDecimals(id, decimals));
    ASSERT_TRUE(symbols->GetRefPrices(id, day, up, down));
    ASSERT_GT(up, 0);
    std::string text(128, ' ');
    const auto put = [&text](size_t at, const std::string& t) { text.replace(at, t.size(), t); };
    char price[16], date[16];
    std::snprintf(price, sizeof price, "%010d", ScaleReportPrice(up, decimals, 3));
    std::snprintf(date, sizeof date, "%08d", day);
    put(0, "11F88");
    put(5, kAccount);
    put(12, "F0001");
    put(17, "B0R0TXFF4     B");
    put(32, price);
    put(63, "0002");
    put(72, date);
    put(80, "100000");
    put(86, "00000001");
    CMsgSymbol record("TS", kAccount);
    record.m_arrRows.Add(text.c_str());
    record.m_nUpdateStart = 0;
    record.m_nUpdateCount = 1;
    CMatchReportGridWnd* grid = bar->GetGrid();
    grid->Clear();
    EXPECT_EQ(bar->SendMessage(WM_MSG_NOTIFY, 2, reinterpret_cast<LPARAM>(&record)), 1);
    ASSERT_EQ(grid->GetRows().GetCount(), 1);
    const CMatchReportRow& row = *grid->GetRows().RowAt(0);
    EXPECT_EQ(row.price, up);
    EXPECT_EQ(row.refPrice1, up);
    EXPECT_STREQ(row.priceText.GetString(), symbols->FormatPrice(id, up).GetString());

    CUserSettings* user = GetUserSettingStore();
    const CString rights = user->AppID();
    user->AppID("1,14");
    if (!frame->IsFillBarShown()) frame->SendMessage(WM_COMMAND, ID_MATCHREPORTBAR_SHOW, 0);
    user->AppID(rights.IsEmpty() ? CString(" ") : rights);
    win32ui::PumpPendingMessages();
    ASSERT_TRUE(grid->IsWindowVisible());
    CRect client, cell;
    grid->GetClientRect(&client);
    ASSERT_TRUE(grid->GetCellRect(0, 7, &cell));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
    CBitmap* old = mem.SelectObject(&bitmap);
    grid->OnDraw(&mem);
    EXPECT_EQ(mem.GetPixel(cell.left, cell.top), grid->GetColorSet()->GetColor(31)) << "the limit-up mark";
    mem.SelectObject(old);
    Picture(*host, "fillbar-futures.png");
}

// The report page's address: the account takes the place of "%s"; an
// address with encoded characters or other conversions is never read as a
// format, so it neither crashes nor loses its percent signs.
TEST(FillBarPageUrl, TheAccountFillsTheConfiguredAddress) {
    const struct {
        const char* pattern;
        const char* address;
    } cases[] = {
        {"module://8", "module://8"},
        {"http://broker.example/report?acct=%s", "http://broker.example/report?acct=9800001"},
        {"http://broker.example/100%%/?a=%s", "http://broker.example/100%/?a=9800001"},
        {"http://broker.example/%E5%9B%9E%E5%A0%B1?a=%s", "http://broker.example/%E5%9B%9E%E5%A0%B1?a=9800001"},
        {"http://broker.example/?a=%s&b=%s&c=%d", "http://broker.example/?a=9800001&b=%s&c=%d"},
        {"http://broker.example/?n=%n%s", "http://broker.example/?n=%n9800001"},
        {"http://broker.example/?a=%", "http://broker.example/?a=%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(MatchReportPageUrl(c.pattern, kAccount).GetString()), c.address) << c.pattern;
}

// Under a login the pane's account filter is saved completed with the
// login's branch; it reads back as the branch's own 7-character accounts,
// and is answered only while the login is of the branch it was saved under.
TEST_F(FillBar, ThePanesAccountFilterKeepsTheBranchItWasSavedUnder) {
    CMatchReportModeData data;
    CStringArray accounts;
    for (const char* a : {"1234567", "12"})
        accounts.Add(a);
    ASSERT_TRUE(data.SetAccounts(&accounts));
    CXmlDoc out;
    ASSERT_TRUE(out.LoadString("<Mode/>"));
    IAttrSetPtr writer(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
    ASSERT_TRUE(data.Save(writer, 116));
    const std::string xml = writer->GetXml().GetString();
    EXPECT_NE(xml.find(std::string("BID=\"") + kBranch + "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find(std::string(kBranch) + "1234567"), std::string::npos) << xml;

    // Read back: the branch's accounts, shortened to their 7 characters.
    CXmlDoc in;
    ASSERT_TRUE(in.LoadString(xml.c_str()));
    IAttrSetPtr reader(CXmlAttrSet::Create(in.GetRoot(), FALSE), false);
    CMatchReportModeData again;
    ASSERT_TRUE(again.Load(reader, 116));
    EXPECT_EQ(again.GetOwnerBranch(), kBranch);
    CStringArray back;
    ASSERT_TRUE(again.GetAccounts(&back));
    ASSERT_EQ(back.GetSize(), 1) << "\"12\" was written as it was and is not of the branch";
    EXPECT_EQ(back[0], "1234567");

    again.SetOwnerBranch("9A95");
    EXPECT_FALSE(again.GetAccounts(&back)) << "another branch's filter";
    EXPECT_EQ(back.GetSize(), 0);
}


// Under a login the bar's own settings are stored completed with the login's
// branch in all three stores, and read back as the branch's accounts; the
// attribute set alone keeps a bare 7-character entry, and a record saved
// under another branch offers no accounts.
TEST_F(FillBar, TheBarsSettingsKeepTheLoginsBranchInEveryStore) {
    const auto texts = [](const CStringArray& a) {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) out.push_back(a[i].GetString());
        return out;
    };
    CMatchReportBarData data;
    CStringArray accounts;
    accounts.Add("1234567");
    data.SetAccounts(accounts);
    data.SetMatchRows(5);

    // the attribute set: the branch and the completed list; no kinds stay none
    CXmlDoc out;
    ASSERT_TRUE(out.LoadString("<Mode/>"));
    IAttrSetPtr writer(CXmlAttrSet::Create(out.GetRoot(), TRUE), false);
    ASSERT_TRUE(data.Save(writer, 1));
    const std::string xml = writer->GetXml().GetString();
    EXPECT_NE(xml.find(std::string("BID=\"") + kBranch + "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find(std::string(kBranch) + "1234567"), std::string::npos) << xml;
    EXPECT_EQ(data.GetStoredDisType().GetSize(), 0) << "saving kept the empty kind list";
    {
        CXmlDoc in;
        ASSERT_TRUE(in.LoadString("<Mode/>"));
        IAttrSetPtr set(CXmlAttrSet::Create(in.GetRoot(), TRUE), false);
        CAttrSetHelper h(set);
        CStringArray stored;
        for (const char* a : {"98001111111", "2222222", "97003333333"}) stored.Add(a);
        h.SetAttr("Accounts", stored);
        h.SetAttr("MatchRows", 4);
        CMatchReportBarData again;
        ASSERT_TRUE(again.Load(set, 1));
        EXPECT_EQ(texts(again.GetStoredAccounts()), (std::vector<std::string>{"1111111", "2222222"}))
            << "the bare entry stays, another branch's goes";
        EXPECT_STREQ(again.GetBranch().GetString(), kBranch) << "no BID stored: the login's branch";
        EXPECT_EQ(again.GetMatchRows(), 4);
        CUIntArray kinds;
        ASSERT_TRUE(again.GetDisType(&kinds));
        EXPECT_EQ(kinds.GetSize(), 2);
    }

    // the registry section: the completed list as a binary value
    CRegConfig reg;
    ASSERT_TRUE(reg.Init("Software\\Velmora\\FillBarTest\\Frame9"));
    ASSERT_TRUE(data.SaveToConfig(&reg));
    EXPECT_STREQ(data.GetBranch().GetString(), kBranch);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(reg.Load("Setting", "Accounts", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(kBranch) + "1234567");
    EXPECT_STREQ(reg.LoadString("Setting", "BID", "").GetString(), kBranch);
    EXPECT_STREQ(reg.LoadString("Setting", "DisType", "?").GetString(), "");
    CMatchReportBarData fromReg;
    ASSERT_TRUE(fromReg.LoadFromConfig(&reg));
    EXPECT_EQ(texts(fromReg.GetStoredAccounts()), (std::vector<std::string>{"1234567"}));
    EXPECT_EQ(fromReg.GetMatchRows(), 5);

    // the accounts file
    const std::string path = home.str() + "/Accounts0.xml";
    ASSERT_TRUE(data.WriteAccountsXml(path.c_str()));
    std::string file;
    ASSERT_TRUE(win32::ReadWholeFile(path, file));
    EXPECT_NE(file.find(std::string("<Info Accounts='") + kBranch + "1234567'/>"), std::string::npos) << file;
    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(path.c_str()));
    CMatchReportBarData fromFile;
    EXPECT_EQ(fromFile.ReadAccountsXml(doc), 1);
    EXPECT_EQ(texts(fromFile.GetStoredAccounts()), (std::vector<std::string>{"1234567"}));

    // a record of another branch offers none, of the login's branch its own
    CStringArray offered;
    fromFile.SetBranch("9A95");
    EXPECT_FALSE(fromFile.GetAccounts(&offered));
    EXPECT_EQ(offered.GetSize(), 0);
    fromFile.SetBranch(kBranch);
    ASSERT_TRUE(fromFile.GetAccounts(&offered));
    EXPECT_EQ(texts(offered), (std::vector<std::string>{"1234567"}));
}

// A session login whose account query is of the kind that carries no fill
// reports: its login event subscribes nothing (the logout event still
// releases every account), and the settings dialog adds no account but
// tells why.
TEST_F(FillBar, WithoutTheFillReportFeatureALoginSubscribesNothing) {
    Choose({kAccount});
    ASSERT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    const std::string out = SessionEvent("0 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(out.data())), 1);
    ASSERT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);

    // logged in again, now with an account query of type 1
    QVSLogout(nullptr);
    ASSERT_TRUE(sessionServer->GetStore().SetQueryInfo(kLogin, kBranch, kLogin, 1, kAccount));
    g_loginResult = -1;
    ASSERT_TRUE(QVSLogin(session, kLogin, kSessionPassword, sessionServer->Address().c_str(), "qvssvr", "", ""));
    ASSERT_TRUE(win32ui::PumpMessagesUntil([] { return g_loginResult != -1; }, 8000));
    ASSERT_EQ(g_loginResult, QVS_RESULT_OK) << QVSLastError().GetString();
    const int32_t loggedIn = 0;
    stockMgr->SendMessage(WM_SESSION_NOTIFY, QVS_NOTIFY_LOGIN, reinterpret_cast<LPARAM>(&loggedIn));
    ASSERT_FALSE(IsFeatureAllowed(14));

    const std::string in = SessionEvent("2 tshld");
    EXPECT_EQ(bar->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(in.data())), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    EXPECT_EQ(bar->GetMessageIds().GetSize(), 0);

    CMatchReportBarDlg dialog;
    dialog.GetSettings().Assign(*frame->GetMatchReportBarData());
    bool ran = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (ev.dialog != &dialog) return;
        ran = true;
        shown.clear();
        dialog.SetDlgItemText(CMatchReportBarDlg::kAccountEdit, "7700001");
        dialog.SetDlgItemText(CMatchReportBarDlg::kPasswordEdit, kQueryPassword);
        win32ui::ClickDlgItem(ev.hDlg, CMatchReportBarDlg::kAddButton);
        EXPECT_FALSE(dialog.IsVerifying()) << "nothing sent";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], std::string(CStrUtil::LoadResourceString(57603).GetString()));
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    qvDoModal(&dialog, 0, 1, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_TRUE(ran);
}

} // namespace
