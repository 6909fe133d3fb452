// Activity cards of order and fill reports: the three lines by report kind,
// which reports get a card, the cards' stacking and buttons, the records of
// message 0x536, and the placement among open pop-ups.
#include "app/framemgr/framemgr.h"
#include "app/framemgr/popupnotice.h"
#include "app/managers/qvcmgr.h"
#include "info/usersettings.h"
#include "qvtrade/order.h"
#include "qvtrade/orderutil.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/wndtest.h"

#include "qvcommon/qvcommon.h"
#include "scoped_responder.h"
#include "test_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

// Builds a report with only the fields common to the cases; MatchVol, CancelVol, PT and the rest
// keep their defaults until a case sets them. Every kind but VT_DEAL_STOCK gets the futures symbol
// and a TT of 0, the overseas orders and the unknown kind 9 included. The result of FromText is
// not looked at, so pass a price text it can parse.
COrder Order(int deal, int flags, char side, std::int64_t vol, const char* price) {
    COrder o;
    o.TSID = "";
    o.DealType = deal;
    o.TT = deal == VT_DEAL_STOCK ? VT_TT_CASH : 0;
    o.OrderFlags = flags;
    o.BS = side;
    o.ID = deal == VT_DEAL_STOCK ? "2330" : "TXFA7";
    o.StockID = deal == VT_DEAL_STOCK ? "2330.TW" : "TXFA7.TF";
    o.Account = "9801234";
    o.Vol = vol;
    VTPrice::FromText(price, &o.Price);
    return o;
}

// Looks an item up by its id, as the tests know the buttons by id and not by position. Returns
// null when no item has it; the callers pass the result straight on as the LPARAM of the
// notification.
CXTPPopupItem* ItemWithId(CXTPPopupControl* popup, int id) {
    for (int i = 0; i < popup->GetItemCount(); ++i)
        if (popup->GetItem(i)->GetID() == id) return popup->GetItem(i);
    return nullptr;
}

// Each test gets a created frame manager and settings under which a fill shows a card that stays
// open. The tests change these settings freely, because SetUp puts the three report settings back
// before the next one.
class ActivityCards : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        mgr_ = new CFrameMgr;
        ASSERT_TRUE(mgr_->Create(nullptr, "", 0, CFrameWnd::rectDefault, nullptr, nullptr));
        settings_ = GetUserSettingStore();
        ASSERT_NE(settings_, nullptr);
        settings_->SetActReportAuto(10);
        settings_->SetActReportWarn(3);
        settings_->SetActReportAutoClose(0);
    }
    void TearDown() override {
        // A failed assertion in SetUp skips the test's body but not TearDown, so the manager may
        // still be null here.
        if (mgr_ && mgr_->m_hWnd) mgr_->DestroyWindow();  // deletes itself
    }
    // Held as a member so that it exists before SetUp creates the manager and goes only after
    // TearDown has destroyed the window.
    sorvik::test::TempHome home_;
    CFrameMgr* mgr_ = nullptr;
    CUserSettings* settings_ = nullptr;
};

TEST_F(ActivityCards, LinesByReportKind) {
    // A fill shows the matched volume and not the ordered one: 1000 of 3000 shares gives 1張 with
    // status 37257. Only when MatchVol reaches Vol, 3000 of 3000, does the status become 37256,
    // with 3張.
    COrder partial = Order(VT_DEAL_STOCK, 0x04, 'B', 3000, "612");
    partial.MatchVol = 1000;
    COrder full = partial;
    full.MatchVol = 3000;
    COrder cancelled = Order(VT_DEAL_FUTURE, 0x20, 'S', 2, "17250");
    // The cancelled volume is what the details line shows, marked 已刪 and without a price. Futures
    // volumes are not divided by 1000 as the stock ones are, so 2 stays 2口.
    cancelled.CancelVol = 2;
    COrder market = Order(VT_DEAL_FUTURE, 0x02, 'S', 1, "0");
    // The price type decides here: the details read 市價 and the price of 0 never appears.
    market.PT = VT_PT_MARKET;
    COrder told = Order(VT_DEAL_STOCK, 0x01, 'S', 1000, "605.5");
    // A status text that came with the order takes the place of the status built from string
    // resources.
    told.StatusText = "委託成功";
    const struct {
        const char* what;
        COrder order;
        // The names and details lines carry their own leading line break. The account follows the
        // symbol except in the two cases with flag 0x02, the failed stock order and the futures
        // market order.
        CString status, names, details;
    } cases[] = {
        {"a failed new stock order", Order(VT_DEAL_STOCK, 0x02 | 0x80, 'B', 2000, "612"), Str(37254) + Str(37169),
         "\n2330", "\n現股 2330 2張 @612元"},
        {"a partial fill", partial, Str(37257), "\n2330 9801234", "\n現股 2330 1張 @612元"},
        {"a full fill", full, Str(37256), "\n2330 9801234", "\n現股 2330 3張 @612元"},
        {"the broker's own status text", told, "委託成功", "\n2330 9801234", "\n現股 2330 1張 @605.5元"},
        {"a cancelled futures order", cancelled, Str(37250) + Str(37168), "\nTXFA7 9801234",
         "\n" + CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_OPEN) + " TXFA7 已刪 2口"},
        {"a futures market order", market, Str(37254) + Str(37168), "\nTXFA7",
         "\n" + CTradeFormatUtil::FormatFutOptTypeString(VT_OFFSET_OPEN) + " TXFA7 1口 @市價"},
    };
    for (const auto& c : cases) {
        CFrameMgr::CReportContent content;
        // An order that is refused ends the test, since its content would be unfilled; a wrong
        // line only fails its case and lets the others run.
        ASSERT_TRUE(mgr_->GetReportContent(c.order, content, FALSE)) << c.what;
        EXPECT_STREQ(content.strStatus, c.status) << c.what;
        EXPECT_STREQ(content.strNames, c.names) << c.what;
        EXPECT_STREQ(content.strDetails, c.details) << c.what;
    }
    // Overseas price kinds 4, 7 and 54 show the trade library's type word in
    // place of the price; another kind shows its price.
    for (const int kind : {4, 7, 54, 0}) {
        COrder overseas = Order(VT_DEAL_OVERSEAS, 0x02, 'B', 1, "101.25");
        overseas.RecordFlag = true;
        overseas.PT = kind;
        overseas.Currency = "USD";
        CString word;
        CTradeFormatUtil::FormatGTCType(kind, overseas.Cond, word);
        CFrameMgr::CReportContent content;
        ASSERT_TRUE(mgr_->GetReportContent(overseas, content, FALSE)) << kind;
        // The two checks are opposites of each other: kind 4 must show the word and not 101.25,
        // kind 0 must show 101.25 and not the word.
        EXPECT_EQ(content.strDetails.Find(word) >= 0, kind != 0) << kind << " " << content.strDetails.GetString();
        EXPECT_EQ(content.strDetails.Find("101.25") >= 0, kind == 0) << kind << " " << content.strDetails.GetString();
    }
    CFrameMgr::CReportContent none;
    EXPECT_FALSE(mgr_->GetReportContent(Order(9, 0x02, 'B', 1, "1"), none, FALSE)) << "no card for another kind";
}

TEST_F(ActivityCards, TheUsersSettingsAndTheFilterChooseTheReports) {
    const COrder fill = Order(VT_DEAL_STOCK, 0x04, 'B', 1000, "612");
    const COrder newOrder = Order(VT_DEAL_STOCK, 0x02, 'B', 1000, "612");
    const COrder failedNew = Order(VT_DEAL_STOCK, 0x02 | 0x80, 'B', 1000, "612");
    const struct {
        const char* what;
        int automatic, warn;
        COrder order;
        // The result and the card count are separate answers. ShowActReport returns 1 for a report
        // the filter lets through even when the settings suppress its card, as in the first two
        // cases, and 0 for one the filter refuses.
        BOOL result;
        int cards;
    } cases[] = {
        {"cards off", 8, 3, fill, 1, 0},
        {"fill cards off", 10, 1, fill, 1, 0},
        {"a fill", 10, 2, fill, 1, 1},
        {"a successful new order is filtered out", 10, 3, newOrder, 0, 0},
        {"a failed new order passes", 10, 3, failedNew, 1, 1},
    };
    for (const auto& c : cases) {
        settings_->SetActReportAuto(c.automatic);
        settings_->SetActReportWarn(c.warn);
        // Cards of earlier cases stay open, so each case is measured by the change in the count
        // and not by the count itself.
        const int before = mgr_->GetActWarningCount();
        EXPECT_EQ(mgr_->ShowActReport(c.order), c.result) << c.what;
        EXPECT_EQ(mgr_->GetActWarningCount() - before, c.cards) << c.what;
    }
    // The pop-ups switched off (command 1910): the filter refuses the report.
    const int shownBefore = settings_->ShowPopup;
    settings_->SetActReportAuto(10);
    settings_->SetActReportWarn(3);
    settings_->ShowPopup = 0;
    int cardsBefore = mgr_->GetActWarningCount();
    EXPECT_EQ(mgr_->ShowActReport(fill), 0) << "pop-ups off";
    EXPECT_EQ(mgr_->GetActWarningCount(), cardsBefore);
    settings_->ShowPopup = 1;
    cardsBefore = mgr_->GetActWarningCount();
    EXPECT_EQ(mgr_->ShowActReport(fill), 1) << "pop-ups on";
    EXPECT_EQ(mgr_->GetActWarningCount() - cardsBefore, 1);
    settings_->ShowPopup = shownBefore;
    // Message 0x536 shows failed records only, with room for the list's line.
    const int before = mgr_->GetActWarningCount();
    COrderArray records;
    // The array is given the addresses of these locals. That holds because SendMessage returns
    // only after the manager has handled the message.
    COrder ok = fill, failed = failedNew;
    records.Add(&ok);
    records.Add(&failed);
    // The WPARAM is the threshold being tested: 99 shows nothing, while 100 with the same two
    // records shows one card, for the failed record alone.
    mgr_->SendMessage(WM_FRAMEMGR_REPORT_RECORDS, 99, reinterpret_cast<LPARAM>(&records));
    EXPECT_EQ(mgr_->GetActWarningCount(), before);
    mgr_->SendMessage(WM_FRAMEMGR_REPORT_RECORDS, 100, reinterpret_cast<LPARAM>(&records));
    ASSERT_EQ(mgr_->GetActWarningCount(), before + 1);
    // New cards go to the end of the list, so the old count is the index of the new one. Its
    // height of 198 is 30 more than the 168 of an ordinary card.
    EXPECT_EQ(mgr_->GetActWarning(before)->GetPopupSize(), CSize(282, 198));
}

TEST_F(ActivityCards, CardsStackAndTheirButtonsCloseThem) {
    COrder buy = Order(VT_DEAL_STOCK, 0x04, 'B', 2000, "612");
    buy.MatchVol = 2000;
    buy.TradeTime = 1797730245;   // 2026-12-20 09:30:45 in Taipei
    // The manager takes over the order it is given, so a copy of buy is passed and buy itself can
    // be used again below. These direct calls are not subject to the filter that ShowActReport
    // applies.
    ASSERT_TRUE(mgr_->ShowActWarnning(std::make_unique<COrder>(buy), FALSE));
    ASSERT_TRUE(mgr_->ShowActWarnning(std::make_unique<COrder>(Order(VT_DEAL_FUTURE, 0x02, 'S', 1, "17250")), FALSE));
    ASSERT_TRUE(mgr_->ShowActWarnning(std::make_unique<COrder>(Order(VT_DEAL_STOCK, 0x01, 'S', 1000, "600")), FALSE));
    ASSERT_EQ(mgr_->GetActWarningCount(), 3);
    CNoticePopup* first = mgr_->GetActWarning(0);
    CNoticePopup* second = mgr_->GetActWarning(1);
    EXPECT_EQ(first->GetPopupSize(), CSize(282, 168));
    EXPECT_EQ(first->GetShowDelay(), 0) << "stays until closed";
    // The stack grows upwards: the same x, and a y smaller by the full card height of 168.
    EXPECT_EQ(second->GetPopupPos(), CPoint(first->GetPopupPos().x, first->GetPopupPos().y - 168)) << "stacked above";
    if (const char* dir = std::getenv("SORVIK_NOTICE_PICTURES")) {
        // Lets the cards paint before their pictures are taken.
        win32ui::PumpPendingMessages();
        win32ui::RenderWindowToPng(first->GetSafeHwnd(), (std::string(dir) + "/actcard-buy.png").c_str());
        win32ui::RenderWindowToPng(second->GetSafeHwnd(), (std::string(dir) + "/actcard-sell.png").c_str());
    }
    // Its close button takes one card away; its details item opens the order
    // and closes it; close-all takes the rest.
    mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(ItemWithId(second, 6702)));
    ASSERT_EQ(mgr_->GetActWarningCount(), 2);
    EXPECT_EQ(mgr_->GetActWarning(0), first);
    mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK, reinterpret_cast<LPARAM>(ItemWithId(first, 6701)));
    ASSERT_EQ(mgr_->GetActWarningCount(), 1);
    mgr_->SendMessage(XTPWM_POPUPCONTROL_NOTIFY, XTP_PCN_ITEMCLICK,
                      reinterpret_cast<LPARAM>(ItemWithId(mgr_->GetActWarning(0), 6698)));
    EXPECT_EQ(mgr_->GetActWarningCount(), 0);

    settings_->SetActReportAutoClose(1);
    ASSERT_TRUE(mgr_->ShowActWarnning(std::make_unique<COrder>(buy), FALSE));
    // With auto-close on the card gets a delay of 3000, against the 0 of the cards above.
    EXPECT_EQ(mgr_->GetActWarning(0)->GetShowDelay(), 3000);
    mgr_->SetMiniMode(CFrameMgr::kMiniMini);
    COrder failed = Order(VT_DEAL_STOCK, 0x02 | 0x80, 'B', 1000, "612");
    // Outside mini mode a failed new order passes the filter, so the mode is what holds it back.
    // The one card counted is the one opened before the switch.
    mgr_->OnReportRecords(failed);
    EXPECT_EQ(mgr_->GetActWarningCount(), 1) << "no card in mini mode";
}

using FrameManagerMessages = ActivityCards;

TEST_F(FrameManagerMessages, AServiceThatIsNotServedIsSaid) {
    std::vector<std::string> shown;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes(qvSetMessageResponder, [&](const QvMessageBox& box) {
        shown.push_back(box.text);
        return IDOK;
    });
    EXPECT_EQ(mgr_->SendMessage(0x5C4, 0, reinterpret_cast<LPARAM>(mgr_->GetSafeHwnd())), 1);
    EXPECT_EQ(mgr_->SendMessage(0x5C4, 0, 0), 1) << "without an owner too";
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string(Str(41302)));
    // Without this check a missing string resource would make both sides of the comparison empty
    // and let it pass.
    EXPECT_FALSE(shown[0].empty());
}

TEST(PlacePopup, GoesAboveOrLeftOfTheCardsItWouldCover) {
    CXTPPopupControl lower, upper, card;
    lower.SetPopupSize(CSize(100, 50));
    lower.SetPopupPos(CPoint(1000, 700));
    upper.SetPopupSize(CSize(100, 50));
    upper.SetPopupPos(CPoint(1000, 650));
    // Stepping above an open card lowers y by 50, from 700 to 650 and past the second card to 600.
    // A card 630 high does not fit into the remaining 600, so it keeps y at 700 and moves left by
    // the width of 100, from x 1000 to 900.
    const struct {
        const char* what;
        int height;
        CPoint anchor;
        std::vector<CXTPPopupControl*> open;
        CPoint placed;
    } cases[] = {
        {"nothing open", 50, {1000, 700}, {}, {1000, 700}},
        {"above the one it covers", 50, {1000, 700}, {&lower}, {1000, 650}},
        {"above a stack", 50, {1000, 700}, {&lower, &upper}, {1000, 600}},
        {"left of a stack with no room above", 630, {1000, 700}, {&lower, &upper}, {900, 700}},
        {"beside nothing it covers", 50, {800, 700}, {&lower}, {800, 700}},
    };
    for (const auto& c : cases) {
        card.SetPopupSize(CSize(100, c.height));
        // The same card serves all cases and still has the position of the previous one, so the
        // anchor passed here must override it.
        PlacePopup(100, c.height, c.anchor.x, c.anchor.y, &card, c.open);
        EXPECT_EQ(card.GetPopupPos(), c.placed) << c.what;
    }
    // Without an anchor the card keeps its own.
    card.SetPopupPos(CPoint(640, 480));
    PlacePopup(100, 50, -1, -1, &card, {});
    EXPECT_EQ(card.GetPopupPos(), CPoint(640, 480));
}

} // namespace
