// The fill-report pane's settings sheet and scrolling strip in a real main
// frame on the simulated servers: accounts are verified at the account-query
// service before they join the list, OK subscribes them, the broker's orders
// and fills reach the grid and the strip; the display page's choices and the
// account page's list rules; the accounts of system pages in MatchReport.xml.
#include "dizi/qviconbutton.h"
#include "fillbar_fixture.h"
#include "pages/modes/matchreportmodedata.h"
#include "pages/view/paneframe.h"
#include "pages/records/panerecord.h"
#include "trade/connection/querywait.h"
#include "trade/fillbar/matchreportbardlg.h"
#include "trade/fillbar/matchreportmarquee.h"
#include "trade/fillbar/matchreportpanewnd.h"
#include "trade/fillbar/matchreportsheet.h"
#include "win32/dlg.h"
#include "win32/files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using namespace fillbar_fixture;

CString Text(UINT id) { return CStrUtil::LoadResourceString(id); }

class FillSheet : public FillBar {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FillBar::SetUp());
        win32ui::PumpPendingMessages();
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        if (paneFrame && paneFrame->GetSafeHwnd()) paneFrame->DestroyWindow();
        paneFrame = nullptr;
        if (host.GetSafeHwnd()) host.DestroyWindow();
        win32ui::PumpPendingMessages();
        records.clear();
        delete paneRecord;
        FillBar::TearDown();
    }
    CMatchReportPaneWnd* MakePane(CMatchReportModeData* data) {
        data->Normalize();
        paneRecord = new CPaneRecord;
        paneRecord->SetModeNo(14);
        paneRecord->AddModeData(data, 14);
        records.push_back(paneRecord);
        // a host of its own, as a page's area is
        if (!host.CreateEx(0, nullptr, "area", WS_OVERLAPPED | WS_CLIPCHILDREN, 0, 0, 900, 240, nullptr, nullptr)) {
            ADD_FAILURE() << "no host";
            return nullptr;
        }
        host.ShowWindow(SW_SHOW);
        CRect client;
        host.GetClientRect(&client);
        paneFrame = new CPaneFrame;
        if (!paneFrame->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &host, 1, &records)) {
            ADD_FAILURE() << "no pane frame";
            return nullptr;
        }
        auto* pane = dynamic_cast<CMatchReportPaneWnd*>(paneFrame->GetPaneWnd(0));
        if (!pane) return nullptr;
        CRect inside;
        paneFrame->GetClientRect(&inside);
        pane->MoveWindow(&inside, TRUE);
        pane->ShowWindow(SW_SHOW);
        if (!pane->IsReady()) pane->InitialUpdate();
        settings = data;
        return pane;
    }
    // Runs `open` (which shows the sheet modally) with `respond` acting in it.
    void RunSheet(const std::function<void()>& open, const std::function<void(CMatchReportModeSheet&, HWND)>& respond) {
        bool ran = false;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CMatchReportModeSheet*>(ev.dialog);
            if (!sheet) return;
            ran = true;
            respond(*sheet, ev.hDlg);
        });
        open();
        win32ui::SetDialogResponder(nullptr);
        EXPECT_TRUE(ran) << "the sheet was shown";
    }
    // Types an account and its password and presses the add button; waits
    // for the service's answer.
    void Verify(CMatchReportAccountPage& page, const char* account, const char* password) {
        page.SetDlgItemText(CMatchReportAccountPage::kAccountEdit, account);
        page.SetDlgItemText(CMatchReportAccountPage::kPasswordEdit, password);
        win32ui::ClickDlgItem(page.m_hWnd, CMatchReportAccountPage::kAddButton);
        EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return !page.IsWaiting(); }, 20000)) << account;
    }
    std::vector<std::string> ListOf(CMatchReportAccountPage& page) {
        std::vector<std::string> out;
        for (int i = 0; i < page.GetAccountList().GetItemCount(); ++i)
            out.emplace_back(page.GetAccountList().GetItemText(i, 0).GetString());
        return out;
    }

    CPaneRecord* paneRecord = nullptr;
    CPaneRecordList records;
    CPaneFrame* paneFrame = nullptr;
    CWnd host;
    CMatchReportModeData* settings = nullptr;
};

TEST_F(FillSheet, VerifiedAccountsAreSubscribedAndTheirFillsRunOnTheStrip) {
    CMatchReportPaneWnd* pane = MakePane(new CMatchReportModeData);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0) << "no account chosen yet";
    RunSheet([&] { pane->SendMessage(WM_COMMAND, 6115, 0); }, [&](CMatchReportModeSheet& sheet, HWND dlg) {
        Picture(sheet, "fillpane-sheet-display.png");
        win32ui::ClickDlgItem(dlg, 1116);   // Alt+I
        CMatchReportAccountPage& page = sheet.GetAccountPage();
        ASSERT_TRUE(page.GetSafeHwnd()) << "made when first shown";
        EXPECT_FALSE(page.GetDlgItem(CMatchReportAccountPage::kDeleteButton)->IsWindowEnabled());
        struct Case {
            const char* account;
            const char* password;
            UINT message;   // 0: listed
        } cases[] = {
            {kAccount, "wrong-1", 50301},
            {"98000", kQueryPassword, 50300},   // sent as 0098000, which the service does not know
            {kAccount, kQueryPassword, 0},
            {kAccount, kQueryPassword, 50274},  // already listed
        };
        for (const Case& c : cases) {
            shown.clear();
            Verify(page, c.account, c.password);
            CString typed, password;
            page.GetDlgItemText(CMatchReportAccountPage::kPasswordEdit, password);
            EXPECT_TRUE(password.IsEmpty()) << "the password is wiped once sent";
            page.GetDlgItemText(CMatchReportAccountPage::kAccountEdit, typed);
            if (c.message == 0) {
                EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown.front());
                EXPECT_TRUE(typed.IsEmpty());
            } else {
                ASSERT_EQ(shown.size(), 1u) << c.account;
                EXPECT_EQ(shown[0], Text(c.message).GetString());
                if (c.message != 50274)
                    EXPECT_STREQ(typed.GetString(), CMatchReportBarDlg::NormalizeAccountText(c.account).GetString());
            }
            EXPECT_TRUE(page.GetDlgItem(CMatchReportAccountPage::kAddButton)->IsWindowEnabled());
        }
        EXPECT_EQ(ListOf(page), std::vector<std::string>{kAccount});
        page.SetDlgItemText(CMatchReportAccountPage::kAccountEdit, "123");
        Picture(sheet, "fillpane-sheet-accounts.png");
        page.SetDlgItemText(CMatchReportAccountPage::kAccountEdit, "");
        EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0) << "nothing changes before OK";
        win32ui::ClickDlgItem(dlg, IDOK);
    });
    CStringArray accounts;
    ASSERT_TRUE(settings->GetAccounts(&accounts));
    ASSERT_EQ(accounts.GetSize(), 1);
    EXPECT_STREQ(accounts[0].GetString(), kAccount);
    EXPECT_STREQ(settings->GetOwnerBranch().GetString(), kBranch);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1) << "subscribed on OK";

    // the broker's order and fill reach the grid, and the strip's feed
    Place("B", "580", 1000);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return pane->GetGrid()->GetRows().GetCount() >= 2; }, 20000));
    CMatchReportMarqueeWnd* ticker = pane->GetTicker();
    ASSERT_NE(ticker, nullptr);
    EXPECT_GE(ticker->GetStore().GetLatestCount(), 2);
    auto shownNow = [](CWnd* w) { return (w->GetStyle() & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shownNow(ticker)) << "the list is shown";

    // the strip instead of the list: it runs and shows the fill
    pane->SendMessage(WM_COMMAND, 9226, 0);
    EXPECT_EQ(settings->GetShowType(), 1);
    EXPECT_TRUE(shownNow(ticker));
    EXPECT_FALSE(shownNow(pane->GetGrid()));
    EXPECT_FALSE(ticker->IsPaused());
    CRect strip, whole;
    ticker->GetClientRect(&strip);
    pane->GetClientRect(&whole);
    EXPECT_EQ(strip.Size(), whole.Size()) << "the strip takes the whole pane";
    // (a page's frame shows its active pane; this frame has no page, so its
    // layouts hide the pane)
    pane->ShowWindow(SW_SHOW);
    ASSERT_TRUE(ticker->IsWindowVisible());
    for (int i = 0; i < 400 && !ticker->IsLoaded(); ++i) ticker->Step();
    ASSERT_TRUE(ticker->IsLoaded());
    for (int i = 0; i < 2000 && ticker->GetSegment(0).size() < 3; ++i) ticker->Step();
    bool fill = false;
    for (CMarqueeItem* item : ticker->GetSegment(0)) {
        const CMatchReportRow& row = static_cast<CMatchReportMarqueeItem*>(item)->GetRecord();
        EXPECT_TRUE(row.extraText.IsEmpty()) << "reports, not the placeholder";
        if (row.reportClass == 2) {
            fill = true;
            EXPECT_STREQ(row.priceText.GetString(), "580.00");
            EXPECT_GT(item->GetWidth(), 100);
        }
    }
    EXPECT_TRUE(fill) << ticker->GetSegment(0).size() << " items";
    ticker->SetScrollOffset(-200);
    Picture(*pane, "fillpane-strip.png");
    // the speed commands: enabled only for the strip
    pane->SendMessage(WM_COMMAND, 9223, 0);
    EXPECT_EQ(settings->GetSpeed(), 3);
    EXPECT_EQ(ticker->GetSpeedData().GetSpeed(), 6);
    pane->SendMessage(WM_COMMAND, 9225, 0);
    EXPECT_TRUE(shownNow(pane->GetGrid()));
    EXPECT_TRUE(ticker->IsPaused()) << "a hidden strip does not run";
    pane->SendMessage(WM_COMMAND, 9222, 0);
    EXPECT_EQ(settings->GetSpeed(), 3) << "the list takes no speed";
}

TEST_F(FillSheet, TheSettingsCommandNeedsTheSessionLogin) {
    CMatchReportPaneWnd* pane = MakePane(new CMatchReportModeData);
    ASSERT_NE(pane, nullptr);
    QVSLogout(nullptr);
    shown.clear();
    bool ran = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent&) { ran = true; });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_FALSE(ran);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Text(57602).GetString());
}

// The pane's subscriptions follow the settings and the login: a speed or
// an order of the same accounts keeps them and the rows; a new account
// redoes them and empties the views; login state 0 ends them, 2 restores
// them. Only the program-wide filter's accounts of the list are the pane's.
TEST_F(FillSheet, SubscriptionsFollowAccountsAndTheLogin) {
    auto* data = new CMatchReportModeData;
    CStringArray two;
    two.Add(kAccount);
    two.Add("9800002");
    data->SetAccounts(&two);
    data->SetOwnerBranch(kBranch);
    CMatchReportPaneWnd* pane = MakePane(data);
    ASSERT_NE(pane, nullptr);
    ASSERT_GE(pane->GetMessageIds().GetSize(), 1) << "an id per report kind";
    EXPECT_STREQ(pane->GetMessageIds()[0].GetString(), "TS");
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800002"), 1);
    Place("B", "580", 1000);
    ASSERT_TRUE(win32ui::PumpMessagesUntil([&] { return pane->GetGrid()->GetRows().GetCount() >= 2; }, 20000));
    const int rows = pane->GetGrid()->GetRows().GetCount();

    auto apply = [&](const std::function<void(CMatchReportModeData&)>& edit) {
        CMatchReportModeData edited;
        edited.CopyFrom(*settings);
        edit(edited);
        EXPECT_TRUE(pane->ApplySettings(edited));
    };
    pane->GetGrid()->ValidateRect(nullptr);
    apply([](CMatchReportModeData& e) { e.SetSpeed(e.GetSpeed() == 3 ? 1 : 3); });
    EXPECT_TRUE(pane->GetGrid()->GetUpdateRect(nullptr)) << "a new speed repaints the views, the grid too";
    apply([&](CMatchReportModeData& e) {
        CStringArray reordered;
        reordered.Add("9800002");
        reordered.Add(kAccount);
        e.SetAccounts(&reordered);
    });
    EXPECT_EQ(pane->GetGrid()->GetRows().GetCount(), rows) << "the same subscriptions: the rows stay";
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    apply([&](CMatchReportModeData& e) {
        CStringArray three;
        three.Add(kAccount);
        three.Add("9800002");
        three.Add("9800003");
        e.SetAccounts(&three);
    });
    // Subscribed again: the views empty, and the service's reports fill them
    // once more (at once when the service already holds them).
    const int refilled = pane->GetGrid()->GetRows().GetCount();
    EXPECT_TRUE(refilled == 0 || refilled == rows) << refilled << " rows after the new subscription";
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return pane->GetGrid()->GetRows().GetCount() >= rows; }, 20000));
    win32ui::PumpPendingMessages();
    EXPECT_EQ(pane->GetGrid()->GetRows().GetCount(), rows) << "the views emptied before the reports came again";
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800003"), 1);

    // the login service's connection state, a record of type 18
    auto state = [&](const char* text) {
        std::vector<char> block(512, 0);
        const int32_t kind = 18;
        std::memcpy(block.data(), &kind, sizeof kind);
        std::memcpy(block.data() + 76, text, std::strlen(text));
        return pane->SendMessage(WM_SESSION_NOTIFY, 3, reinterpret_cast<LPARAM>(block.data()));
    };
    EXPECT_EQ(state("0 down"), 1);
    EXPECT_EQ(pane->GetMessageIds().GetSize(), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 0);
    EXPECT_EQ(msg->GetMsgRefCount("TS", "9800003"), 0);
    EXPECT_EQ(state("x"), 0) << "no state in the text";
    EXPECT_EQ(state("2 up"), 1);
    EXPECT_EQ(msg->GetMsgRefCount("TS", kAccount), 1);

    // an account of the list outside the program-wide filter is not the pane's
    CStringArray filter;
    filter.Add(kAccount);
    stockMgr->SetAccountFilter(TRUE, filter);
    EXPECT_TRUE(pane->IsOwnNotice("TS", kAccount));
    EXPECT_FALSE(pane->IsOwnNotice("TS", "9800002"));
    EXPECT_FALSE(pane->IsOwnNotice("TX", kAccount)) << "another message id";
}

// What the display page shows of a record and what it stores back.
TEST_F(FillSheet, TheDisplayPageShowsAndStoresTheRecord) {
    struct Case {
        int type, speed;
        UINT listRadio, stripRadio;
        BOOL speedEnabled;
        int speedItem;
        bool clearKinds;
        int storedType, storedSpeed;
    } cases[] = {
        {0, 1, BST_CHECKED, BST_UNCHECKED, FALSE, 0, false, 0, 1},
        {1, 2, BST_UNCHECKED, BST_CHECKED, TRUE, 1, false, 1, 2},
        {5, 0, BST_UNCHECKED, BST_UNCHECKED, TRUE, 2, true, 0, 3},   // unknown kind: no choice, stored as the list
        {0, 4, BST_CHECKED, BST_UNCHECKED, FALSE, 2, false, 0, 3},
    };
    for (const Case& c : cases) {
        CMatchReportModeSheet sheet(frame);
        sheet.GetRecord().SetShowType(c.type);
        sheet.GetRecord().SetSpeed(c.speed);
        RunSheet([&] { qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
            CMatchReportDisplayPage& page = s.GetDisplayPage();
            EXPECT_EQ(page.IsDlgButtonChecked(CMatchReportDisplayPage::kListRadio), c.listRadio) << c.type;
            EXPECT_EQ(page.IsDlgButtonChecked(CMatchReportDisplayPage::kStripRadio), c.stripRadio) << c.type;
            EXPECT_EQ(page.GetSpeedCombo().IsWindowEnabled(), c.speedEnabled) << c.type;
            EXPECT_EQ(page.GetSpeedCombo().GetCurSel(), c.speedItem) << c.speed;
            EXPECT_EQ(page.IsDlgButtonChecked(CMatchReportDisplayPage::kKind1Box), static_cast<UINT>(BST_CHECKED));
            EXPECT_EQ(page.IsDlgButtonChecked(CMatchReportDisplayPage::kKind2Box), static_cast<UINT>(BST_CHECKED));
            EXPECT_GE(page.GetTextFaceCombo().GetCurSel(), 0);
            EXPECT_GE(page.GetDigitFaceCombo().GetCurSel(), 0);
            if (c.clearKinds) {
                win32ui::ClickDlgItem(page.m_hWnd, CMatchReportDisplayPage::kKind1Box);
                win32ui::ClickDlgItem(page.m_hWnd, CMatchReportDisplayPage::kKind2Box);
            }
            win32ui::ClickDlgItem(dlg, IDOK);
        });
        EXPECT_EQ(sheet.GetRecord().GetShowType(), c.storedType) << c.type;
        EXPECT_EQ(sheet.GetRecord().GetSpeed(), c.storedSpeed) << c.speed;
        CUIntArray kinds;
        sheet.GetRecord().GetDisType(&kinds);
        EXPECT_EQ(kinds.GetSize(), 2) << "no kind checked reads back as both";
    }
    // the strip radio enables the speed, the list radio disables it (in
    // the simplified edition)
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    CMatchReportModeSheet sheet(frame);
    RunSheet([&] { qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
        CMatchReportDisplayPage& page = s.GetDisplayPage();
        Picture(s, "fillpane-sheet-display-cn.png");
        s.SetActivePage(1);
        Picture(s, "fillpane-sheet-accounts-cn.png");
        s.SetActivePage(0);
        win32ui::ClickDlgItem(page.m_hWnd, CMatchReportDisplayPage::kStripRadio);
        EXPECT_TRUE(page.GetSpeedCombo().IsWindowEnabled());
        EXPECT_EQ(page.IsDlgButtonChecked(CMatchReportDisplayPage::kListRadio), static_cast<UINT>(BST_UNCHECKED));
        win32ui::ClickDlgItem(page.m_hWnd, CMatchReportDisplayPage::kListRadio);
        EXPECT_FALSE(page.GetSpeedCombo().IsWindowEnabled());
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// The account page's list: at most 2000 shown, none of another branch's
// list, the delete rules, stray answers and the return key.
TEST_F(FillSheet, TheAccountPageKeepsTheListRules) {
    CStringArray many;
    for (int i = 0; i < 2500; ++i) {
        CString a;
        a.Format("%.7d", 1000000 + i);
        many.Add(a);
    }
    for (const char* owner : {kBranch, "1111"}) {
        CMatchReportModeSheet sheet(frame);
        sheet.GetRecord().SetAccounts(&many);
        sheet.GetRecord().SetOwnerBranch(owner);
        const bool own = std::string(owner) == kBranch;
        RunSheet([&] { qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
            s.SetActivePage(1);
            CMatchReportAccountPage& page = s.GetAccountPage();
            CListCtrl& list = page.GetAccountList();
            ASSERT_EQ(list.GetItemCount(), own ? 2000 : 0) << owner;
            if (own) {
                // the last one deleted: the new last is selected
                list.SetItemState(1999, LVIS_SELECTED, LVIS_SELECTED);
                page.OnDelete();
                EXPECT_EQ(list.GetItemCount(), 1999);
                EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1998);
                EXPECT_TRUE(page.GetDlgItem(CMatchReportAccountPage::kDeleteButton)->IsWindowEnabled());
                // a full list takes no more
                page.AddAccount("7654321");
                shown.clear();
                page.AddAccount("7654322");
                ASSERT_EQ(shown.size(), 1u);
                CString full;
                full.Format(Text(50278).GetString(), 2000);
                EXPECT_EQ(shown[0], full.GetString());
            }
            // an answer to no request of the page is not taken
            EXPECT_EQ(page.SendMessage(WM_QUERY_NOTIFY, 0, 4242), 0);
            // return in the account field without a password goes on to the password
            page.SetDlgItemText(CMatchReportAccountPage::kAccountEdit, "55");
            page.GetDlgItem(CMatchReportAccountPage::kAccountEdit)->SetFocus();
            EXPECT_TRUE(page.OnEnterKey());
            EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(CMatchReportAccountPage::kPasswordEdit));
            EXPECT_FALSE(page.IsWaiting()) << "nothing sent";
            CString typed;
            page.GetDlgItemText(CMatchReportAccountPage::kAccountEdit, typed);
            EXPECT_STREQ(typed.GetString(), "0000055");
            win32ui::ClickDlgItem(dlg, IDOK);
        });
        CStringArray stored;
        EXPECT_TRUE(sheet.GetRecord().GetAccounts(&stored));
        EXPECT_EQ(stored.GetSize(), own ? 2000 : 0) << "only the listed ones";
        EXPECT_STREQ(sheet.GetRecord().GetOwnerBranch().GetString(), kBranch) << "the current login owns the list";
    }
}

// The account page's buttons show the add and delete pictures beside their
// captions; the page hears the account-query service from its creation.
TEST_F(FillSheet, TheAccountPageButtonsAndTheRelay) {
    const int heard = g_pStockMgr->GetNotifyWndCount();
    CMatchReportModeSheet sheet(frame);
    RunSheet([&] { qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
        EXPECT_EQ(g_pStockMgr->GetNotifyWndCount(), heard) << "the account page is made when first shown";
        win32ui::ClickDlgItem(dlg, 1116);   // the hidden Alt+I button
        CMatchReportAccountPage& page = s.GetAccountPage();
        ASSERT_TRUE(page.GetSafeHwnd());
        EXPECT_EQ(g_pStockMgr->GetNotifyWndCount(), heard + 1);
        struct Case {
            int id;
            int cell;
        } cases[] = {{CMatchReportAccountPage::kAddButton, 5}, {CMatchReportAccountPage::kDeleteButton, 7}};
        for (const Case& c : cases) {
            auto* button = dynamic_cast<CQVIconButton*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, c.id)));
            ASSERT_NE(button, nullptr) << c.id;
            EXPECT_EQ(button->GetCell(), c.cell) << c.id;
            EXPECT_EQ(button->GetDisplayStyle(), 16) << c.id;
        }
        EXPECT_EQ(page.GetAccountList().GetHeaderCtrl() ? page.GetAccountList().GetHeaderCtrl()->GetItemCount() : 0, 0);
        // add sits on the account row; delete, which works on the list, has a
        // row of its own below the password (not read as clearing it)
        CRect accountBox, addBox, passwordBox, deleteBox;
        page.GetDlgItem(CMatchReportAccountPage::kAccountEdit)->GetWindowRect(&accountBox);
        page.GetDlgItem(CMatchReportAccountPage::kAddButton)->GetWindowRect(&addBox);
        page.GetDlgItem(CMatchReportAccountPage::kPasswordEdit)->GetWindowRect(&passwordBox);
        page.GetDlgItem(CMatchReportAccountPage::kDeleteButton)->GetWindowRect(&deleteBox);
        EXPECT_LT(addBox.top, accountBox.bottom);
        EXPECT_GT(addBox.bottom, accountBox.top);
        EXPECT_GE(deleteBox.top, passwordBox.bottom);
        win32ui::ClickDlgItem(dlg, 1115);   // Alt+G
        EXPECT_EQ(s.GetActiveIndex(), 0);
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
    EXPECT_EQ(g_pStockMgr->GetNotifyWndCount(), heard) << "the page leaves the relay when it is destroyed";
}

// The account page's keys as the keyboard gives them: Return moves on to the
// password or sends, Alt+A sends, Escape gives up a pending verification (a
// stray or late answer is not taken), Alt+D deletes, and Escape with nothing
// pending is the sheet's Cancel.
TEST_F(FillSheet, TheAccountPageKeysAsTheKeyboardGivesThem) {
    constexpr UINT kAlt = 0x20;
    auto press = [](CWnd* wnd, UINT vk, UINT mods = 0) {
        ::SetFocus(wnd->m_hWnd);
        win32ui::SimulateKey(wnd->m_hWnd, vk, true, mods);
        win32ui::SimulateKey(wnd->m_hWnd, vk, false, mods);
        win32ui::PumpPendingMessages();
    };
    CMatchReportModeSheet sheet(frame);
    INT_PTR result = 0;
    RunSheet([&] { result = qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
        win32ui::ClickDlgItem(dlg, 1116);
        CMatchReportAccountPage& page = s.GetAccountPage();
        ASSERT_TRUE(page.GetSafeHwnd());
        CWnd* account = page.GetDlgItem(CMatchReportAccountPage::kAccountEdit);
        CWnd* password = page.GetDlgItem(CMatchReportAccountPage::kPasswordEdit);
        CWnd* add = page.GetDlgItem(CMatchReportAccountPage::kAddButton);
        CWnd* del = page.GetDlgItem(CMatchReportAccountPage::kDeleteButton);
        auto typed = [&] {
            CString t;
            account->GetWindowText(t);
            return std::string(t.GetString());
        };
        auto settle = [&] { return win32ui::PumpMessagesUntil([&] { return !page.IsWaiting(); }, 20000); };

        // Return in the account field without a password: on to the password
        account->SetWindowText("123");
        press(account, VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), password);
        EXPECT_EQ(typed(), "0000123");
        EXPECT_FALSE(page.IsWaiting()) << "nothing sent";

        // Return in the password field sends; the verified account is listed
        account->SetWindowText(kAccount);
        password->SetWindowText(kQueryPassword);
        press(password, VK_RETURN);
        EXPECT_TRUE(settle());
        EXPECT_EQ(ListOf(page), std::vector<std::string>{kAccount});
        EXPECT_EQ(CWnd::GetFocus(), account);
        EXPECT_FALSE(del->IsWindowEnabled()) << "nothing selected";

        // Alt+A sends too; a text that is not all digits goes as typed
        shown.clear();
        account->SetWindowText("A123");
        password->SetWindowText(kQueryPassword);
        press(password, 'A', kAlt);
        EXPECT_TRUE(settle());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], Text(50300).GetString());
        EXPECT_EQ(typed(), "A123") << "left to be corrected";

        // pending: a stray answer is not taken, Escape gives the request up
        shown.clear();
        account->SetWindowText("0000000");
        password->SetWindowText(kQueryPassword);
        win32ui::ClickDlgItem(page.m_hWnd, CMatchReportAccountPage::kAddButton);
        ASSERT_TRUE(page.IsWaiting());
        EXPECT_EQ(typed(), "0000000") << "sent as typed";
        EXPECT_FALSE(add->IsWindowEnabled());
        EXPECT_EQ(page.SendMessage(WM_QUERY_NOTIFY, 0, static_cast<LPARAM>(page.GetRequestHandle() + 1)), 0);
        EXPECT_TRUE(page.IsWaiting()) << "an answer to another request";
        press(account, VK_ESCAPE);
        EXPECT_FALSE(page.IsWaiting());
        EXPECT_TRUE(add->IsWindowEnabled());
        EXPECT_TRUE(::IsWindowVisible(dlg)) << "Escape went to the pending request, not the sheet";
        win32ui::PumpMessagesUntil([] { return false; }, 500);
        EXPECT_TRUE(shown.empty()) << "the late answer is not taken";
        EXPECT_EQ(ListOf(page), std::vector<std::string>{kAccount});

        // Alt+D deletes the selected account; the empty list leaves delete off
        CListCtrl& list = page.GetAccountList();
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_TRUE(del->IsWindowEnabled());
        press(&list, 'D', kAlt);
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_FALSE(del->IsWindowEnabled());

        // nothing pending: Escape is the sheet's Cancel
        press(account, VK_ESCAPE);
        if (::IsWindow(dlg) && ::IsWindowVisible(dlg)) {
            ADD_FAILURE() << "Escape did not end the sheet";
            win32ui::ClickDlgItem(dlg, IDCANCEL);
        }
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Each failure the account-query service tells for a pending verification
// has its message; the texts stay for correcting, the account text selected.
// An empty account and a missing login send nothing.
TEST_F(FillSheet, TheAccountPageTellsEachFailure) {
    CMatchReportModeSheet sheet(frame);
    RunSheet([&] { qvDoModal(&sheet, 0, 1, 0); }, [&](CMatchReportModeSheet& s, HWND dlg) {
        win32ui::ClickDlgItem(dlg, 1116);
        CMatchReportAccountPage& page = s.GetAccountPage();
        ASSERT_TRUE(page.GetSafeHwnd());
        CEdit* account = static_cast<CEdit*>(page.GetDlgItem(CMatchReportAccountPage::kAccountEdit));
        struct Case {
            WPARAM kind;
            UINT message;   // 0: none
        } cases[] = {{1, 50276}, {2, 50308}, {9, 50308}, {3, 57607}, {4, 57606}, {5, 50304}, {7, 0}};
        for (const Case& c : cases) {
            shown.clear();
            account->SetWindowText("7700001");
            page.SetDlgItemText(CMatchReportAccountPage::kPasswordEdit, kQueryPassword);
            win32ui::ClickDlgItem(page.m_hWnd, CMatchReportAccountPage::kAddButton);
            ASSERT_TRUE(page.IsWaiting()) << c.kind;
            EXPECT_EQ(page.SendMessage(WM_QUERY_NOTIFY, c.kind, static_cast<LPARAM>(page.GetRequestHandle())), 0);
            EXPECT_FALSE(page.IsWaiting()) << c.kind;
            if (c.message) {
                ASSERT_EQ(shown.size(), 1u) << c.kind;
                EXPECT_EQ(shown[0], Text(c.message).GetString()) << c.kind;
            } else {
                EXPECT_TRUE(shown.empty()) << c.kind;
            }
            CString typed;
            account->GetWindowText(typed);
            EXPECT_STREQ(typed.GetString(), "7700001") << c.kind;
            int from = -1, to = -1;
            account->GetSel(from, to);
            EXPECT_EQ(from, 0) << c.kind;
            EXPECT_EQ(to, 7) << c.kind;
            EXPECT_EQ(CWnd::GetFocus(), account) << c.kind;
            EXPECT_TRUE(page.GetDlgItem(CMatchReportAccountPage::kAddButton)->IsWindowEnabled()) << c.kind;
        }
        win32ui::PumpMessagesUntil([] { return false; }, 300);
        EXPECT_EQ(page.GetAccountList().GetItemCount(), 0) << "late answers are not taken";

        // wrong passwords in a row make the account wait, told with the
        // seconds and whose tries made it (the id's: no earlier verification
        // gave this program a device token)
        std::vector<std::string> told;
        for (int i = 0; i < 7 && (told.empty() || told.back() == Text(50301).GetString()); ++i) {
            shown.clear();
            Verify(page, kAccount, "wrong-2");
            ASSERT_EQ(shown.size(), 1u) << i;
            told.push_back(shown[0]);
        }
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told.front(), Text(50301).GetString());
        CString waits;
        waits.Format(Text(52104), 1);
        EXPECT_EQ(told.back(), waits.GetString()) << "the wait and its cause";
        EXPECT_EQ(page.GetAccountList().GetItemCount(), 0);

        struct Refusal {
            const char* account;
            bool loggedIn;
            UINT message;
        } refusals[] = {{"", true, 57605}, {"7700001", false, 57602}};
        for (const Refusal& r : refusals) {
            if (!r.loggedIn)
                QVSLogout(nullptr);
            shown.clear();
            account->SetWindowText(r.account);
            page.SetDlgItemText(CMatchReportAccountPage::kPasswordEdit, kQueryPassword);
            win32ui::ClickDlgItem(page.m_hWnd, CMatchReportAccountPage::kAddButton);
            EXPECT_FALSE(page.IsWaiting()) << "nothing sent";
            ASSERT_EQ(shown.size(), 1u) << r.message;
            EXPECT_EQ(shown[0], Text(r.message).GetString());
        }
        win32ui::ClickDlgItem(dlg, IDCANCEL);
    });
}

// The accounts of fill-report panes on system pages live in MatchReport.xml.
TEST_F(FillSheet, SystemPageAccountsLiveInMatchReportXml) {
    CString owner = "unchanged";
    CStringArray read;
    read.Add("keep");
    const std::string file = win32::ResolvePath(std::string(GetQvcPathMgr().GetUserDataDir()) + "\\MatchReport.xml");
    std::filesystem::remove(file);
    EXPECT_FALSE(GetQvcPathMgr().LoadMatchReportAccounts(stockMgr, owner, read));
    EXPECT_STREQ(owner.GetString(), "unchanged") << "no file: the outputs stay";
    ASSERT_EQ(read.GetSize(), 1);

    CStringArray chosen;
    chosen.Add(kAccount);
    chosen.Add("0000123");
    ASSERT_TRUE(GetQvcPathMgr().SaveMatchReportAccounts(stockMgr, chosen));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("Accounts="), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("BID=\"9800\""), std::string::npos) << text.str();
    ASSERT_TRUE(GetQvcPathMgr().LoadMatchReport(owner, read)) << "through the program's stock manager";
    EXPECT_STREQ(owner.GetString(), kBranch);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_STREQ(read[0].GetString(), kAccount);
    EXPECT_STREQ(read[1].GetString(), "0000123");
}

// What the account pages tell of a wait after wrong passwords: the seconds,
// minutes from two minutes on, this program's own tries and this address's
// apart, and the plain
// locked text when the service gave no seconds.
TEST_F(FillSheet, AWaitIsToldWithItsLengthAndWhoseTriesMadeIt) {
    struct Case {
        int seconds;
        const char* cause;
        UINT text;
        int shown;  // the number in the text
    } cases[] = {
        {0, "id", 50302, 0},        {1, "id", 52104, 1},        {119, "id", 52104, 119},
        {120, "id", 52103, 2},      {121, "", 52103, 3},         {300, nullptr, 52103, 5},
        {1, "device", 52105, 1},    {256, "device", 52105, 256}, {2, "address", 52107, 2},
        {119, "address", 52107, 119}, {120, "address", 52108, 2},
    };
    for (const Case& c : cases) {
        CString expected = Text(c.text);
        if (c.shown)
            expected.Format(Text(c.text), c.shown);
        EXPECT_STREQ(QueryWaitText(c.seconds, c.cause).GetString(), expected.GetString())
            << c.seconds << " " << (c.cause ? c.cause : "-");
    }
}

} // namespace
