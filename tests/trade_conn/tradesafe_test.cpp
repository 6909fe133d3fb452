// The trade-safety settings: which new orders each switch refuses, the
// settings file, and the sheet's pages (their checks, refusals and reset).
#include "trade/connection/tradesafedlg.h"

#include "qvcommon/qvcommon.h"
#include "qvs/qvsapi.h"
#include "qvtrade/dealmgr.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "scoped_responder.h"
#include "test_home.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Builds one order for the checks below. Without further arguments it is a limit buy. A null price
// skips FromText, so o.Price keeps the state the constructor gave it; the cases use this for an
// order whose price is not known.
COrder Order(int deal, int tt, const char* id, std::int64_t vol, const char* price, char bs = VT_BS_BUY,
             int pt = VT_PT_LIMIT) {
    COrder o;
    o.DealType = deal;
    o.TT = tt;
    o.ID = id;
    o.Vol = vol;
    o.BS = bs;
    o.PT = pt;
    if (price)
        VTPrice::FromText(price, &o.Price);
    return o;
}

// The settings the table of cases is checked against, with the stock, futures and overseas
// switches on together. An order can therefore break more than one rule, and each refused case
// keeps its other values inside the limits so that one refusal is expected.
CTradeSafeSetting Safe() {
    CTradeSafeSetting s;
    s.stockFlags = 0x3F;
    // Counted in lots of 1000 shares: the cases take a volume of 10000 and refuse 11000.
    s.stockLimitA = 10;
    s.stockLimitB = 50;   // 500,000
    s.stockExtra = 0xF;
    s.futFlags = 0x7;
    s.futLimit = 5;
    s.futExtra = CTradeSafeSetting::kNoOptions;
    s.hkFlags = 1;
    s.hkMode = 1;
    CStringArray no, use;
    no.Add("2317");
    use.Add("2330");
    use.Add("2317");   // set later: leaves the blocked list
    // The blocked list goes in before the allowed one, because a product named in both belongs to
    // the list set last. Swapping the two calls would leave 2317 blocked and fail the
    // MovedToTheAllowedList case.
    s.SetArNoProd(no);
    s.SetArUseProd(use);
    return s;
}

// One row of the table: an order and the id of the refusal expected for it, 0 when the order may
// pass. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct CheckCase {
    const char* name;
    COrder order;
    UINT refusal;
};

class SafeCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SafeCheck, RefusesWhatTheSwitchesSay) {
    // The loaders come first because the test also looks at the refusal text, which must be there
    // exactly when the order is refused.
    sorvik::res::InstallResourceLoaders();
    CTradeSafeSetting s = Safe();
    CString why;
    EXPECT_EQ(s.Check(GetParam().order, &why), GetParam().refusal);
    EXPECT_EQ(why.IsEmpty(), GetParam().refusal == 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, SafeCheck,
    ::testing::Values(
        CheckCase{"WithinEveryLimit", Order(VT_DEAL_STOCK, VT_TT_CASH, "2330", 10000, "50"), 0},
        CheckCase{"MoreLotsThanTheLimit", Order(VT_DEAL_STOCK, VT_TT_CASH, "2330", 11000, "1"), 62730},
        CheckCase{"AboveTheAmount", Order(VT_DEAL_STOCK, VT_TT_CASH, "2330", 2000, "250.5"), 62731},
        CheckCase{"MarketPriceUnknownUnderTheAmount",
                  Order(VT_DEAL_STOCK, VT_TT_CASH, "2330", 1000, nullptr, VT_BS_BUY, VT_PT_LIMIT), 62731},
        CheckCase{"Margin", Order(VT_DEAL_STOCK, VT_TT_MARGIN, "2330", 1000, "50"), 62732},
        CheckCase{"Short", Order(VT_DEAL_STOCK, VT_TT_SHORT, "2330", 1000, "50", VT_BS_SELL), 62733},
        CheckCase{"OddLot", Order(VT_DEAL_STOCK, VT_TT_ODDLOT, "2330", 10, "50"), 62734},
        CheckCase{"StockAtMarket", Order(VT_DEAL_STOCK, VT_TT_CASH, "2330", 1000, "50", VT_BS_BUY, VT_PT_MARKET), 62735},
        CheckCase{"MovedToTheAllowedList", Order(VT_DEAL_STOCK, VT_TT_CASH, "2317", 1000, "50"), 0},
        CheckCase{"NotAllowed", Order(VT_DEAL_STOCK, VT_TT_CASH, "2454", 1000, "50"), 62737},
        CheckCase{"FuturesWithinTheLimit", Order(VT_DEAL_FUTURE, VT_TT_FUTURE, "TXFF4", 5, "17000"), 0},
        CheckCase{"FuturesAboveTheLimit", Order(VT_DEAL_FUTURE, VT_TT_FUTURE, "TXFF4", 6, "17000"), 62738},
        CheckCase{"FuturesAtMarket", Order(VT_DEAL_FUTURE, VT_TT_FUTURE, "TXFF4", 1, nullptr, VT_BS_BUY, VT_PT_MARKET),
                  62735},
        CheckCase{"Options", Order(VT_DEAL_OPTION, VT_TT_OPTION, "TXO17500F4", 1, "50"), 62740},
        CheckCase{"OverseasBuyWhenSellOnly", Order(VT_DEAL_OVERSEAS, 0, "0700", 100, "300"), 62742},
        CheckCase{"OverseasSell", Order(VT_DEAL_OVERSEAS, 0, "0700", 100, "300", VT_BS_SELL), 0}),
    [](const ::testing::TestParamInfo<CheckCase>& i) { return std::string(i.param.name); });

TEST(SafeSetting, NoSwitchRefusesNothingAndTheFileKeepsEverySwitch) {
    // Settings as constructed have no switch on, so even 999 lots on margin without a price pass.
    // The same order would break several rules of Safe().
    EXPECT_EQ(CTradeSafeSetting().Check(Order(VT_DEAL_STOCK, VT_TT_MARGIN, "2330", 999000, nullptr)), 0u);
    sorvik::test::TempHome home;
    const std::string path = (home.path() / "TradePriceSetting.txt").string();
    CTradePriceSetting a;
    a.safe = Safe();
    CStringArray bad;
    bad.Add("23,30");   // never a trade id
    bad.Add("2603");
    // This replaces the blocked list that Safe() left. Of the two entries the one with a comma is
    // dropped and 2603 stays, hence the size of 1 after loading. The allowed list is untouched and
    // comes back with its two products.
    a.safe.SetArNoProd(bad);
    ASSERT_TRUE(a.Save(path));
    CTradePriceSetting b;
    ASSERT_TRUE(b.Load(path));
    EXPECT_EQ(b.safe.stockFlags, 0x3F);
    EXPECT_EQ(b.safe.stockLimitB, 50);
    EXPECT_EQ(b.safe.futExtra, CTradeSafeSetting::kNoOptions);
    EXPECT_EQ(b.safe.hkMode, 1);
    ASSERT_EQ(b.safe.NoProducts().size(), 1u);
    EXPECT_EQ(b.safe.NoProducts()[0], CString("2603"));
    EXPECT_EQ(b.safe.UseProducts().size(), 2u);
}

// The sheet, run modally with a responder that works its pages.
class Sheet : public ::testing::Test {
protected:
    // The message responder answers Yes and records each text, so a refusal or a question from the
    // sheet doesn't stop the test and can be compared afterwards.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        boxes.Install(qvSetMessageResponder, sorvik::test::Answer(IDYES, &texts));
    }
    // The dialog responder set in Run captures that call's locals by reference. It is cleared here
    // so that no later dialog can call it after they are gone.
    void TearDown() override { win32ui::SetDialogResponder({}); }
    // Shows the sheet modally and hands it to the work callback, which has to end it with OK or
    // Cancel, or DoModal doesn't return. Dialogs of another type are passed over. The sheet gets
    // the address of the caller's setting, so the tests read the outcome from their own object
    // after the return.
    int Run(CTradePriceSetting& setting, int pages, std::function<void(HWND, CTradeSafeSettingDlg*)> work) {
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
            auto* sheet = dynamic_cast<CTradeSafeSettingDlg*>(e.dialog);
            if (!sheet)
                return;
            work(e.hDlg, sheet);
        });
        CTradeSafeSettingDlg sheet("交易安全設定", nullptr, pages);
        sheet.SetSetting(&setting);
        return static_cast<int>(sheet.DoModal());
    }
    // The window of the page active at the moment of the call. After SetActivePage it has to be
    // asked for again, as a handle kept from before still names the earlier page.
    static HWND Page(CTradeSafeSettingDlg* sheet) { return sheet->GetActivePage()->GetSafeHwnd(); }
    static std::string Text(UINT id) {
        CString s;
        s.LoadString(id);
        return s.GetString();
    }
    // Declared before boxes, so it is destroyed after the responder that holds its address.
    std::vector<std::string> texts;
    sorvik::test::ScopedResponder<QvMessageResponder> boxes;
};

// Works the stock page through three refused OKs and a fourth that succeeds. The limits 0 and 500
// are refused and 499 is taken, which fixes both ends of the range.
TEST_F(Sheet, AStockLimitOutOfRangeKeepsTheSheetOpenAndAGoodOneIsTaken) {
    CTradePriceSetting s;
    s.safe.stockLimitB = 77;
    const int result = Run(s, 0, [&](HWND hDlg, CTradeSafeSettingDlg* sheet) {
        // A page mask of 0 gives the full set of four pages, not an empty sheet.
        EXPECT_EQ(sheet->GetPageCount(), 4);
        HWND page = Page(sheet);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page, 1121)));
        win32ui::ClickDlgItem(page, 1198);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 1121)));
        ::SetDlgItemText(page, 1121, "0");
        win32ui::ClickDlgItem(hDlg, IDOK);
        ::SetDlgItemText(page, 1121, "500");
        win32ui::ClickDlgItem(hDlg, IDOK);
        win32ui::ClickDlgItem(page, 1200);   // credit switch without a choice
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page, 1752)));
        EXPECT_TRUE(::IsWindow(::GetDlgItem(hDlg, CTradeSafeSettingDlg::IDC_RESET)));
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, CTradeSafeSettingDlg::IDC_RESET)));
        ::SetDlgItemText(page, 1121, "499");
        win32ui::ClickDlgItem(hDlg, IDOK);
        // The list holds the refusals in the order they came: the limit 0, the limit 500, then the
        // credit switch with nothing chosen under it. The last appears although 499 is a good
        // limit, so one valid field isn't enough to close the sheet.
        EXPECT_EQ(texts, (std::vector<std::string>{Text(62706), Text(62703), Text(62893)}));
        // Pending paint messages are handled first, so that the optional picture shows the current
        // state of the controls.
        win32ui::PumpPendingMessages();
        if (const char* dir = std::getenv("SORVIK_TRADESAFE_PNG"))
            win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/tradesafe.png").c_str());
        win32ui::ClickDlgItem(page, 1752);
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(s.safe.stockFlags, CTradeSafeSetting::kStockMaxLots | CTradeSafeSetting::kStockCredit);
    EXPECT_EQ(s.safe.stockLimitA, 499);
    EXPECT_EQ(s.safe.stockLimitB, 77);   // its switch off: not written
    EXPECT_EQ(s.safe.stockExtra, CTradeSafeSetting::kNoMargin);
}

TEST_F(Sheet, TheSharedPageSetsTheConfirmationAndTheResetLeavesOverseasAlone) {
    CTradePriceSetting s;
    s.words[0] = CTradePriceSetting::kConfirm;
    s.words[1] = s.words[2] = 0;
    s.safe.hkFlags = 1;
    s.safe.hkMode = 1;
    // The sheet below has no stock page, yet these switches are expected to be 0 afterwards: the
    // reset reaches settings whose page isn't shown. The overseas values set above have to survive
    // it.
    s.safe.stockFlags = 0x3;
    QVSSetUserInfo(kAutoTradeSlot, "1");
    const int result = Run(s, CTradeSafeSettingDlg::kPageHK | CTradeSafeSettingDlg::kPageShare,
                           [&](HWND hDlg, CTradeSafeSettingDlg* sheet) {
        EXPECT_EQ(sheet->GetPageCount(), 2);
        EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1179), BST_CHECKED);
        sheet->SetActivePage(1);
        EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1198), BST_CHECKED);   // bit 0x1 alone shows it
        EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1199), BST_CHECKED);   // the automatic-trade value
        win32ui::ClickDlgItem(hDlg, CTradeSafeSettingDlg::IDC_RESET);
        EXPECT_EQ(texts.size(), 1u);   // asked first
        EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1198), BST_CHECKED);   // 0x1 stays
        EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1199), BST_UNCHECKED);
        EXPECT_EQ(TradeSafeAutoTrade(), 0);   // the reset writes it at once
        win32ui::ClickDlgItem(hDlg, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(s.safe.stockFlags, 0);
    EXPECT_EQ(s.safe.hkFlags, 1);
    EXPECT_EQ(s.safe.hkMode, 1);
    // The checked box is written on OK as kConfirm2 into the words. The kConfirm bit is neither
    // removed from word 0 nor added to word 1, which started at 0 and ends with kConfirm2 alone.
    EXPECT_EQ(s.words[0], CTradePriceSetting::kConfirm | CTradePriceSetting::kConfirm2);
    EXPECT_EQ(s.words[1], CTradePriceSetting::kConfirm2);
}

// The second check of the page of all markets is the login service's
// automatic-trade value: shown from it, and written as "0" or "1" on OK only.
TEST_F(Sheet, TheSharedPageKeepsTheAutomaticTradeValue) {
    // The row with "7" isn't clicked and still ends as "1": a value other than the two written
    // ones is shown as checked and normalised on OK.
    const struct {
        const char* stored;
        bool shown;
        bool click;
        const char* written;
    } cases[] = {
        {"0", false, true, "1"}, {"1", true, true, "0"}, {"7", true, false, "1"}, {nullptr, false, false, "0"},
    };
    for (const auto& c : cases) {
        // The slot outlives the sheet and holds what the previous pass wrote, so each pass sets
        // its own start value.
        QVSSetUserInfo(kAutoTradeSlot, c.stored ? c.stored : "");
        CTradePriceSetting s;
        const int result = Run(s, CTradeSafeSettingDlg::kPageShare, [&](HWND hDlg, CTradeSafeSettingDlg* sheet) {
            EXPECT_EQ(::IsDlgButtonChecked(Page(sheet), 1199) == BST_CHECKED, c.shown) << (c.stored ? c.stored : "-");
            if (c.click)
                win32ui::ClickDlgItem(Page(sheet), 1199);
            if (const char* dir = std::getenv("SORVIK_TRADESAFE_PNG"); dir && c.stored && *c.stored == '1')
                win32ui::RenderWindowToPng(hDlg, (std::string(dir) + "/tradesafe-share.png").c_str());
            win32ui::ClickDlgItem(hDlg, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        char value[8] = "";
        // The length passed is one short of the buffer, which leaves the last zeroed byte as the
        // terminator EXPECT_STREQ needs.
        ASSERT_TRUE(QVSGetUserInfo(kAutoTradeSlot, value, sizeof value - 1));
        EXPECT_STREQ(value, c.written) << (c.stored ? c.stored : "-");
    }
    // Cancel leaves the value as it was.
    QVSSetUserInfo(kAutoTradeSlot, "1");
    CTradePriceSetting s;
    Run(s, CTradeSafeSettingDlg::kPageShare, [&](HWND hDlg, CTradeSafeSettingDlg* sheet) {
        // The click clears the box, so OK would have written "0". The value 1 read afterwards
        // shows that Cancel wrote nothing.
        win32ui::ClickDlgItem(Page(sheet), 1199);
        win32ui::ClickDlgItem(hDlg, IDCANCEL);
    });
    EXPECT_EQ(TradeSafeAutoTrade(), 1);
}

}  // namespace
