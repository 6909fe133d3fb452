// The alert set-up dialog and the alert history window over the simulated
// exchange, answered by responders that type and click as a user would.
#include "qvalert/alertdlg.h"
#include "qvalert/alertmgr.h"
#include "../quote/quote_fixture.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/commctrl.h"
#include "win32/dlg.h"
#include "win32/msgbox.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace qvalert;

// Keeps the trade requests the manager makes.
class RecordingAlertMgr : public CQvAlertMgr {
public:
    using CQvAlertMgr::CQvAlertMgr;
    // One recorded call; the symbol is copied into a string, so the record does not depend on the
    // caller's pointer after the call returns.
    struct Request {
        std::string symbol;
        int field;
        int price;
    };
    // Records the call first and then returns whatever the test has put in answer, so one class
    // plays both a host that opens order entry and one that cannot.
    BOOL OnTradeRequest(const char* symbol, int field, int price) override {
        requests.push_back({symbol, field, price});
        return answer;
    }
    std::vector<Request> requests;
    // TRUE means order entry was opened; a test sets FALSE to see how the history window reports
    // the failure.
    BOOL answer = TRUE;
};

// Gives each test a manager initialised on a temporary folder, with message boxes answered by OK
// and their texts kept in boxes. A dialog has no standing answer: a test sets its own responder
// before it calls SetupAlert. The helpers read and drive the windows through messages, so the
// tests check what the controls really hold.
class AlertUiTest : public quotetest::QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        // A failed assertion here keeps the test body from running, so the tests may take an
        // initialised manager for granted.
        ASSERT_EQ(mgr.Init(Folder().c_str(), "test", nullptr, ""), 1);
        // The responder captures this and is installed outside the fixture object, so TearDown has
        // to remove it before the object goes away.
        win32ui::SetMessageBoxResponder([this](const win32ui::MessageBoxEvent& e) {
            boxes.push_back(e.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The manager is shut down first, while the responders and the base fixture are still in
        // place.
        mgr.Fini();
        win32ui::SetDialogResponder(nullptr);
        win32ui::SetMessageBoxResponder(nullptr);
        // The chosen edition outlives the fixture object. Tests that switch to Simplified do not
        // switch back, and without this line the next test would compare its texts with the wrong
        // language.
        sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
        QuoteFixture::TearDown();
    }
    // Both mgr and the second manager in Saved() use this path, which is how one reads what the
    // other wrote.
    std::string Folder() const { return (home.path() / "Data").string(); }

    // The cells of a list view, row by row.
    static std::vector<std::vector<std::string>> Cells(HWND list, int columns) {
        std::vector<std::vector<std::string>> rows;
        const int n = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int r = 0; r < n; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) {
                // Cleared for each cell, so a cell without text reads as empty and not as its
                // neighbour's text. A text longer than 127 bytes would be cut.
                char buf[128] = {};
                LVITEM item{};
                // The column travels in the item and the row in the message's first parameter.
                item.iSubItem = c;
                item.pszText = buf;
                item.cchTextMax = static_cast<int>(sizeof buf);
                ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
                row.emplace_back(buf);
            }
            rows.push_back(row);
        }
        return rows;
    }
    static void SelectRow(HWND dlg, int row) {
        LVITEM st{};
        // The mask names the bits to change and the state gives their new values; with both set
        // alike, the two bits are turned on and the others are left alone.
        st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendDlgItemMessage(dlg, kSetupList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&st));
    }
    // Setting the selection by message does not make a combo box notify its parent, so the change
    // notice is sent by hand. Without it the dialog would not react to the new condition, for
    // example by disabling the value field.
    static void Condition(HWND dlg, int index) {
        ::SendDlgItemMessage(dlg, kSetupKind, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kSetupKind, CBN_SELCHANGE), 0);
    }
    static std::string Text(HWND dlg, int id) {
        char buf[128] = {};
        ::GetDlgItemText(dlg, id, buf, static_cast<int>(sizeof buf));
        return buf;
    }
    // Alerts as a new manager reads them from the file: "symbol kind/code value active".
    std::vector<std::string> Saved() {
        // A second manager on the same folder sees only what has reached the file, so a change
        // held just in mgr's memory would show up as a difference.
        CQvAlertMgr reread;
        EXPECT_EQ(reread.Init(Folder().c_str(), "test", nullptr, ""), 1);
        std::vector<std::string> out;
        // Held while the map is walked. It is declared after reread and so is released before that
        // manager is destroyed.
        CAlertWLockGuard lock(reread);
        for (const auto& [symbol, list] : reread.AlertMap())
            for (const QvAlertItem& i : list.items)
                out.push_back(symbol + " " + std::to_string(i.kind) + "/" + std::to_string(i.code) + " " + i.value + " " +
                              (i.active ? "on" : "off"));
        return out;
    }
    // Runs the market and hands the notifications to the manager.
    void Deliver(int seconds) {
        // The market moves one second at a time, and the notes of that second are handed over
        // before the next begins, so the manager meets the records in market order.
        for (int s = 0; s < seconds; ++s) {
            Run(1);
            for (const auto& n : notes) {
                void* rec = nullptr;
                int code = 0;
                // Turns the note's handle into a record and a code; a note that yields no record
                // is skipped, so the manager is not handed a null one.
                if (VDGetNotify(n.handle, &rec, &code, static_cast<WPARAM>(n.kind)) && rec)
                    mgr.OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(rec));
            }
            // Emptied each second so that no note is delivered twice.
            notes.clear();
        }
        // Runs once after all the seconds. Window work waits for this step, so a test that looks
        // at the history window must come through here first.
        mgr.AlertIdleProc();
    }

    RecordingAlertMgr mgr{true};
    // Texts of the message boxes in the order shown; an empty vector proves that nothing was
    // reported to the user.
    std::vector<std::string> boxes;
};

// The dialog is modal, so the responder runs inside SetupAlert. It plays the whole session and
// leaves its findings in the outer variables, which are checked once the call has returned.
TEST_F(AlertUiTest, SetupAddsDeletesAndSwitchesAlertsAndSavesEachChange) {
    std::vector<std::vector<std::string>> rows;
    std::string prefilled;
    // Starts as true so that the later check fails if the responder never gets as far as reading
    // the control.
    bool valueEnabledForLimit = true;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ASSERT_EQ(e.templateId, kSetupDialog);
        HWND d = e.hDlg;
        // Read before anything is typed: the caller passes 2330.TW and the field shows 2330,
        // without the market suffix.
        prefilled = Text(d, kSetupSymbol);
        ::SetDlgItemText(d, kSetupValue, "600.5");
        win32ui::ClickDlgItem(d, kSetupAdd);                     // 2330 at or above 600.5
        ::SetDlgItemText(d, kSetupSymbol, "XXXX");
        ::SetDlgItemText(d, kSetupValue, "10");
        win32ui::ClickDlgItem(d, kSetupAdd);                     // unknown symbol
        ::SetDlgItemText(d, kSetupSymbol, "1277");
        Condition(d, 3);                                         // volume
        ::SetDlgItemText(d, kSetupValue, "12.5");
        win32ui::ClickDlgItem(d, kSetupAdd);                     // not a whole number
        ::SetDlgItemText(d, kSetupValue, "12000");
        ::SendMessage(d, WM_COMMAND, IDOK, 0);                   // Enter adds
        Condition(d, 4);                                         // up limit
        valueEnabledForLimit = ::IsWindowEnabled(::GetDlgItem(d, kSetupValue)) != FALSE;
        ::SetDlgItemText(d, kSetupSymbol, "2330");
        win32ui::ClickDlgItem(d, kSetupAdd);
        // Rows are ordered by symbol, not by time of adding: 0 is the 1277 volume alert, 1 the
        // 2330 price alert and 2 the 2330 up limit, although the price alert was added first.
        SelectRow(d, 0);                                         // 1277 volume
        win32ui::ClickDlgItem(d, kSetupToggle);
        // Switching an alert off leaves the row order as it was, so the up limit is still at index
        // 2.
        SelectRow(d, 2);                                         // 2330 up limit
        win32ui::ClickDlgItem(d, kSetupDelete);
        // The cells have to be read before the dialog is cancelled, because the list goes away
        // with it.
        rows = Cells(::GetDlgItem(d, kSetupList), 4);
        win32ui::ClickDlgItem(d, IDCANCEL);
    });
    // Leaving by Cancel still returns TRUE: each change took effect when it was made, and the
    // result tells that something changed.
    ASSERT_TRUE(CQvAlertMgr::SetupAlert(Folder().c_str(), &mgr, "2330.TW", nullptr, 0));
    EXPECT_EQ(prefilled, "2330");
    EXPECT_FALSE(valueEnabledForLimit);
    // Two boxes in the order of the refusals: XXXX as the symbol, then 12.5 as a volume. The
    // accepted adds, the switch and the deletion showed none.
    EXPECT_EQ(boxes, (std::vector<std::string>{"查無此商品。", "請輸入大於 0 的整數。"}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "1277");
    EXPECT_EQ(rows[0][1], "泰峻食品");
    EXPECT_EQ(rows[0][2], "總量達 12000");
    EXPECT_EQ(rows[0][3], "停用");
    EXPECT_EQ(rows[1][0], "2330");
    EXPECT_EQ(rows[1][2], "成交價 ≧ 600.5");
    EXPECT_EQ(rows[1][3], "啟用");
    // Kind 49 is the volume alert and 48 the price alert. The switched-off alert is saved with its
    // value, and the deleted up limit has left no entry.
    EXPECT_EQ(Saved(), (std::vector<std::string>{"1277.TW 49/0 12000 off", "2330.TW 48/0 600.5 on"}));

    // Nothing changed: FALSE; no manager: no dialog.
    int shown = 0;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++shown;
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_FALSE(CQvAlertMgr::SetupAlert(Folder().c_str(), &mgr, "", nullptr, 0));
    EXPECT_FALSE(CQvAlertMgr::SetupAlert(Folder().c_str(), nullptr, "", nullptr, 0));
    // The one dialog belongs to the first call; the call with a null manager returned before
    // opening any.
    EXPECT_EQ(shown, 1);
}

// Follows one history window through its life: created on request, filled by the idle step,
// cleared, hidden, shown again and finally destroyed by Fini.
TEST_F(AlertUiTest, HistoryWindowFollowsRaisedAlertsAndClears) {
    QvAlertItem any;
    any.kind = ALERT_PRICE;
    any.code = 0;
    any.value = "0.01";   // every trade is at or above it
    ASSERT_TRUE(mgr.AddAlert("2330.TW", any));
    // The manager makes no window by itself here, so the handle is null until AlertHistory is
    // called.
    EXPECT_EQ(mgr.GetAlertHistWnd(), nullptr);

    ASSERT_TRUE(CQvAlertMgr::AlertHistory(home.str().c_str(), &mgr, nullptr, 0));
    HWND wnd = mgr.GetAlertHistWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(wnd));
    HWND list = ::GetDlgItem(wnd, kHistoryList);
    EXPECT_EQ(Cells(list, 6).size(), 0u);
    EXPECT_EQ(Text(wnd, kHistoryCount), "今日共 0 筆");

    Deliver(30);   // the alert is raised once; the idle step refreshes the window
    // The manager's own record of the hit is what the displayed cells are compared with, since the
    // time, price and volume come from the simulation.
    const std::vector<QvAlertHit> hits = mgr.GetAlertHistory();
    ASSERT_EQ(hits.size(), 1u);
    const auto rows = Cells(list, 6);
    ASSERT_EQ(rows.size(), 1u);
    char time[16];
    // The hit's time counts seconds from midnight: 32405 gives 32405 / 3600 = 9, 32405 / 60 % 60 =
    // 0 and 32405 % 60 = 5, shown as 09:00:05.
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", hits[0].time / 3600, hits[0].time / 60 % 60, hits[0].time % 60);
    EXPECT_EQ(rows[0][0], time);
    EXPECT_EQ(rows[0][1], "2330");
    EXPECT_EQ(rows[0][2], "冠霖半導體");
    EXPECT_EQ(rows[0][3], "成交價 ≧ 0.01");
    CStockKey key("2330.TW");
    const std::string& price = rows[0][4];
    const size_t dot = price.find('.');
    // Counts the digits after the point, none if there is no point: 600.50 has 6 characters with
    // the point at index 3, so 6 - 3 - 1 = 2.
    EXPECT_EQ(dot == std::string::npos ? 0 : static_cast<int>(price.size() - dot - 1), key.GetDecimalPt());
    // The hit keeps its price as a whole number scaled by the decimals: with two of them 600.50 is
    // 60050. Rounding is needed because the floating-point product may fall just short of the
    // whole number.
    EXPECT_EQ(std::llround(std::stod(price) * std::pow(10.0, key.GetDecimalPt())), hits[0].price);
    EXPECT_EQ(rows[0][5], std::to_string(hits[0].volume));
    EXPECT_EQ(Text(wnd, kHistoryCount), "今日共 1 筆");

    // Tab in the window is the window's; other windows' messages are not.
    MSG tab{};
    // Aimed at the list and not at the window itself, so the filter has to recognise a child
    // control as part of the history window.
    tab.hwnd = list;
    tab.message = WM_KEYDOWN;
    tab.wParam = VK_TAB;
    EXPECT_TRUE(mgr.FilterAlertMsg(&tab));
    MSG other{};
    other.hwnd = nullptr;
    other.message = WM_KEYDOWN;
    other.wParam = VK_TAB;
    EXPECT_FALSE(mgr.FilterAlertMsg(&other));

    // One click has to empty both the manager's history and the visible list.
    win32ui::ClickDlgItem(wnd, kHistoryClear);
    EXPECT_TRUE(mgr.GetAlertHistory().empty());
    EXPECT_EQ(Cells(list, 6).size(), 0u);
    win32ui::ClickDlgItem(wnd, IDCANCEL);   // hidden, kept
    EXPECT_FALSE(::IsWindowVisible(wnd));
    // The same Tab that was taken before is now refused: a hidden window must not swallow keys
    // meant for the rest of the program.
    EXPECT_FALSE(mgr.FilterAlertMsg(&tab));
    ASSERT_TRUE(CQvAlertMgr::AlertHistory("", &mgr, nullptr, 0));
    // The same handle as before shows that the hidden window was reused and no second one was
    // made.
    EXPECT_EQ(mgr.GetAlertHistWnd(), wnd);
    EXPECT_TRUE(::IsWindowVisible(wnd));
    // Unlike Cancel, Fini destroys the window and also resets the handle the manager gives out.
    mgr.Fini();
    EXPECT_EQ(mgr.GetAlertHistWnd(), nullptr);
    EXPECT_FALSE(::IsWindow(wnd));
}

// The order button asks for order entry of the selected alert: a price
// alert with the price it was raised at, a volume alert without a price.
TEST_F(AlertUiTest, OrderButtonAsksForOrderEntryOfTheSelectedAlert) {
    EXPECT_FALSE(CQvAlertMgr().OnTradeRequest("2330.TW", 48, 100)) << "the library opens nothing itself";
    QvAlertItem price;
    price.value = "0.01";
    ASSERT_TRUE(mgr.AddAlert("2330.TW", price));
    QvAlertItem volume;
    volume.kind = ALERT_VOLUME;
    // Low enough, like the price above, for both alerts to be raised within the 30 seconds
    // delivered below.
    volume.value = "1";
    ASSERT_TRUE(mgr.AddAlert("2330.TW", volume));
    Deliver(30);
    const std::vector<QvAlertHit> hits = mgr.GetAlertHistory();
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_TRUE(CQvAlertMgr::AlertHistory("", &mgr, nullptr, 0));
    HWND wnd = mgr.GetAlertHistWnd();
    ASSERT_NE(wnd, nullptr);
    HWND button = ::GetDlgItem(wnd, kHistoryOrder);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(::IsWindowEnabled(button)) << "nothing selected";
    // A click on the disabled button must not reach the manager, hence no request is recorded.
    win32ui::ClickDlgItem(wnd, kHistoryOrder);
    EXPECT_TRUE(mgr.requests.empty());
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        LVITEM st{};
        // A list view does notify its parent of a state change, so no extra message is needed for
        // the button to become enabled.
        st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendDlgItemMessage(wnd, kHistoryList, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&st));
        EXPECT_TRUE(::IsWindowEnabled(button));
        win32ui::ClickDlgItem(wnd, kHistoryOrder);
        ASSERT_EQ(mgr.requests.size(), static_cast<size_t>(row + 1));
        // The history runs from oldest to newest and the window the other way round: with two
        // hits, row 0 is hits[1] and row 1 is hits[0].
        const QvAlertHit& hit = hits[hits.size() - 1 - static_cast<size_t>(row)];   // newest first
        const RecordingAlertMgr::Request& r = mgr.requests.back();
        EXPECT_EQ(r.symbol, "2330.TW");
        EXPECT_EQ(r.field, hit.kind);
        // QV_MISSING tells the receiver that there is no price to fill in, as for the volume
        // alert.
        EXPECT_EQ(r.price, hit.kind == ALERT_PRICE ? hit.price : QV_MISSING);
    }
    // With two hits the valid rows are 0 and 1, so these calls try one past the end and one before
    // the start. Both return FALSE without a message box.
    EXPECT_FALSE(mgr.RequestHistoryTrade(2));
    EXPECT_FALSE(mgr.RequestHistoryTrade(-1));
    EXPECT_TRUE(boxes.empty());
    // No order entry to open: the user is told.
    mgr.answer = FALSE;
    // Row 1 is still selected from the loop, so the button is enabled and the request goes out,
    // this time answered with FALSE.
    win32ui::ClickDlgItem(wnd, kHistoryOrder);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("下單視窗"), std::string::npos) << boxes[0];
    mgr.answer = TRUE;
    if (const char* folder = std::getenv("SORVIK_PICTURES"))
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, (std::string(folder) + "/alert-history.png").c_str()));
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    // AlertHistory shows an existing window again, so the old one is closed before the Simplified
    // edition is pictured, and its handle is fetched anew.
    mgr.CloseAlertHistory();
    ASSERT_TRUE(CQvAlertMgr::AlertHistory("", &mgr, nullptr, 0));
    wnd = mgr.GetAlertHistWnd();
    if (const char* folder = std::getenv("SORVIK_PICTURES"))
        EXPECT_TRUE(win32ui::RenderWindowToPng(wnd, (std::string(folder) + "/alert-history-cn.png").c_str()));
}

TEST_F(AlertUiTest, HistoryWindowShowsItselfWhenAskedToAndAlertsAreRaised) {
    // A bare window that is never shown; it serves only as the parent handed to Init.
    HWND parent = ::CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // SetUp has already initialised the manager without a parent, so it is closed before being
    // initialised again with one.
    mgr.Fini();
    ASSERT_EQ(mgr.Init(Folder().c_str(), "test", parent, ""), 1);
    QvAlertItem any;
    any.value = "0.01";
    ASSERT_TRUE(mgr.AddAlert("2330.TW", any));
    Deliver(30);   // raised with the switch off: no window
    EXPECT_EQ(mgr.GetAlertHistory().size(), 1u);
    EXPECT_EQ(mgr.GetAlertHistWnd(), nullptr);

    // An alert is raised once and then stays quiet; after the day is reset the same alert can be
    // raised again by the next trades.
    mgr.ResetDay();
    mgr.SetShowAlertHistDlg(TRUE);
    Deliver(30);
    HWND wnd = mgr.GetAlertHistWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_TRUE(::IsWindowVisible(wnd));
    // One hit from before the reset and one from after: ResetDay lets the alert fire again but
    // does not empty the history.
    EXPECT_EQ(Cells(::GetDlgItem(wnd, kHistoryList), 6).size(), 2u);
    // The manager lets go of its window while the parent still exists; only then is the parent
    // destroyed.
    mgr.Fini();
    ::DestroyWindow(parent);
}

// The edition is chosen before the dialog opens and has to reach both the caption and the message
// box. The value x is no number, so the add is refused and SetupAlert returns FALSE.
TEST_F(AlertUiTest, SimplifiedEditionTexts) {
    sorvik::res::SelectEdition(sorvik::res::Edition::Simplified);
    std::string caption;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        caption = e.caption;
        ::SetDlgItemText(e.hDlg, kSetupSymbol, "2330");
        ::SetDlgItemText(e.hDlg, kSetupValue, "x");
        win32ui::ClickDlgItem(e.hDlg, kSetupAdd);
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    EXPECT_FALSE(CQvAlertMgr::SetupAlert("", &mgr, "", nullptr, 0));
    EXPECT_EQ(caption, "警示设定");
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入大于 0 的价格。"});
}

// What the set-up dialog shows in both editions holds no placeholder: its
// texts, its condition list and its rows, also when the symbol typed is one
// of the market's alert lists (whose names carry a threshold placeholder).
TEST_F(AlertUiTest, NoShownTextKeepsAPlaceholderInEitherEdition) {
    // Matches numbered marks such as %1 and printf marks such as %d, %ld or %.2f. A percent sign
    // at the end of a text, as in 5%, is not matched.
    const std::regex mark(R"(%(\d|[-+ #0]*\d*(\.\d+)?(l|ll|h)?[sdiuxXfc]))");
    for (sorvik::res::Edition edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        SCOPED_TRACE(edition == sorvik::res::Edition::Simplified ? "simplified" : "traditional");
        std::vector<std::string> shown;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            HWND d = e.hDlg;
            for (const char* symbol : {"2330", "AL000134.TW", "AL000135.TW", "AL000001.TW"}) {
                ::SetDlgItemText(d, kSetupSymbol, symbol);
                ::SetDlgItemText(d, kSetupValue, "10");
                // Whether the symbol is accepted or refused does not matter here: an accepted one
                // adds a row and a refused one a message box, and both texts are checked.
                win32ui::ClickDlgItem(d, kSetupAdd);
            }
            for (const auto& row : Cells(::GetDlgItem(d, kSetupList), 4))
                shown.insert(shown.end(), row.begin(), row.end());
            const int kinds = static_cast<int>(::SendDlgItemMessage(d, kSetupKind, CB_GETCOUNT, 0, 0));
            for (int k = 0; k < kinds; ++k) {
                char text[128] = {};
                ::SendDlgItemMessage(d, kSetupKind, CB_GETLBTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
                shown.emplace_back(text);
            }
            ::EnumChildWindows(
                d,
                [](HWND child, LPARAM out) -> BOOL {
                    // The callback has to be a plain function pointer, so the lambda captures
                    // nothing and gets the vector through the LPARAM.
                    char text[256] = {};
                    ::GetWindowText(child, text, sizeof text);
                    reinterpret_cast<std::vector<std::string>*>(out)->emplace_back(text);
                    // TRUE keeps the enumeration going to the next child; FALSE would end it
                    // early.
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&shown));
            win32ui::ClickDlgItem(d, IDCANCEL);
        });
        CQvAlertMgr::SetupAlert(Folder().c_str(), &mgr, "", nullptr, 0);
        shown.insert(shown.end(), boxes.begin(), boxes.end());
        // Emptied so that the second edition is judged by its own messages.
        boxes.clear();
        // Guards against an empty pass: with no texts collected, the loop below would check
        // nothing and still succeed.
        EXPECT_GT(shown.size(), 10u);
        for (const std::string& text : shown) EXPECT_FALSE(std::regex_search(text, mark)) << text;
    }
}

// Pictures in both editions, written only when asked for: ALERTUI_PNG_DIR=/some/folder.
TEST_F(AlertUiTest, PicturesWhenAsked) {
    const char* dir = std::getenv("ALERTUI_PNG_DIR");
    // Without the variable the test ends here and counts as passed.
    if (!dir) return;
    QvAlertItem a;
    a.value = "0.01";
    ASSERT_TRUE(mgr.AddAlert("2330.TW", a));
    // The one item is reused, so each alert keeps the earlier fields except those set again;
    // active stays at its default until the last one.
    a.kind = ALERT_VOLUME;
    a.value = "5000000";
    ASSERT_TRUE(mgr.AddAlert("1277.TW", a));
    a.kind = ALERT_LIMIT;
    a.value = "";
    // Puts a switched-off alert in the set-up picture beside the active ones.
    a.active = false;
    ASSERT_TRUE(mgr.AddAlert("2330.TW", a));
    Deliver(30);
    for (auto edition : {sorvik::res::Edition::Traditional, sorvik::res::Edition::Simplified}) {
        sorvik::res::SelectEdition(edition);
        const std::string tag = edition == sorvik::res::Edition::Traditional ? "-tw.png" : "-cn.png";
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            // Lets waiting messages, painting among them, be handled before the picture is taken.
            win32ui::PumpPendingMessages();
            win32ui::RenderWindowToPng(e.hDlg, (std::string(dir) + "/alertsetup" + tag).c_str());
            win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
        });
        CQvAlertMgr::SetupAlert("", &mgr, "2330", nullptr, 0);
        mgr.CloseAlertHistory();
        ASSERT_TRUE(CQvAlertMgr::AlertHistory("", &mgr, nullptr, 0));
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(mgr.GetAlertHistWnd(), (std::string(dir) + "/alerthistory" + tag).c_str());
    }
}

} // namespace
