// The fill-report bar in a real main frame on the simulated session, message
// and broker servers: the login record names the stock reports' message id,
// the bar subscribes the chosen account through the message manager, and
// the orders and fills placed in the broker's books arrive as rows.
#include "fillbar_fixture.h"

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

} // namespace
