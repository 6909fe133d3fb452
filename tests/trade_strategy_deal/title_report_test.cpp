// The titled grid view base and the colour check box on their own: the grid
// in the placeholder's place, clearing with and without giving the quote
// keys back, live prices into the rows of a symbol only, the grid's tip and
// command questions, and the check box's colours.
#include "trade/views/viewstrategytitlereport.h"
#include "trade/strategy/colorcheckbutton.h"

#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrecorditem.h"
#include "qvreport/customheader.h"
#include "qvreport/datrecitem.h"
#include "qvreport/datreportcol.h"
#include "qvreport/datreportctrl.h"
#include "qvreport/stocktraderec.h"
#include "qvstock/stockkey.h"
#include "qvtrade/stockmgr.h"
#include "win32/afxwin.h"
#include "win32/dlgtemplate.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

// A view with hooks that count what the base asks of them.
class ProbeView : public CViewStrategyTitleReport {
public:
    ProbeView() : CViewStrategyTitleReport(421) {}
    // Both counters run for the life of one view and are not reset, so a test reads them as totals
    // over its calls so far.
    int comboAsked = 0;
    int afterAsked = 0;
    // No test changes this, so a two-leg row reports no change from its hook.
    BOOL comboChanges = FALSE;
    std::optional<CString> tip;
    // Leaves the row untouched, so a two-leg row's price cell stays NaN and can be told apart from
    // a cell the base has filled.
    BOOL UpdateComboOrderQuote(CStockKey*, CStockTradeRec*) override {
        ++comboAsked;
        return comboChanges;
    }
    BOOL OnOrderQuoteUpdated(COrder*, CStockTradeRec*, CStockKey*) override {
        ++afterAsked;
        return FALSE;
    }
    std::optional<CString> GetItemToolTip(COrder*, int, int, int) override { return tip; }
};

// Each test gets its own hidden host window with the view as its child and a two-column grid
// header. The grid is already there after Create, so SetUp can fill its header before any test
// calls OnInitialUpdate.
class TitleReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500),
                                     nullptr, 0));
        // The fixture must not delete this pointer, and it is not to be used once the host window
        // is destroyed.
        view_ = new ProbeView;  // deletes itself with its window
        ASSERT_TRUE(view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1, nullptr));
        // The columns match the items AddRow adds: the text first, the price second.
        static const SorvikFieldReport columns[] = {
            {RUNTIME_CLASS(CDatReportCol), 0, 38123, 120, -1, 1, DT_LEFT, 0, 1, 0},
            {RUNTIME_CLASS(CDatReportCol), 1, 38125, 80, -1, 1, DT_RIGHT, 0, 1, 0},
        };
        ASSERT_TRUE(CCustomReportHeader::InitHeader(view_->GetReport(), columns, 2));
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp has failed, so the host may not exist here.
        if (parent_.GetSafeHwnd())
            parent_.DestroyWindow();
        // Handles what the destruction left in the queue, so that it does not reach the next test.
        win32ui::PumpPendingMessages();
    }
    // A row showing an order on a symbol (held in the quote pool).
    CStockTradeRec* AddRow(const char* symbol, int deal = VT_DEAL_OPTION, const char* second = "") {
        // The order is handed to the row and the row to the grid; no test frees either. No quote
        // key is added here, so a test that needs prices must add its keys to the pool first.
        auto* order = new COrder;
        order->StockID = symbol;
        order->DealType = deal;
        order->Leg2StockID = second;
        auto* row = new CStockTradeRec(FALSE, nullptr, order, nullptr);
        row->AddItem(new CXTPReportRecordItemText(symbol));
        // NaN marks a price that has not been written. It equals nothing, not even itself, so the
        // tests ask std::isnan.
        row->AddItem(new CReportRecordItemNumber(std::nan(""), 1));
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(view_->GetReport()->AddRecord2(row, 1, -1));
        return row;
    }
    double Price(CStockTradeRec* row) {
        // The cast is unchecked: item 1 must be the number item AddRow put there.
        return static_cast<CXTPReportRecordItemNumber*>(row->GetItem(1))->GetValue();
    }

    CWnd parent_;
    ProbeView* view_ = nullptr;
};

TEST_F(TitleReport, TheGridTakesThePlaceholdersPlaceAboveTheFooter) {
    view_->OnInitialUpdate();
    EXPECT_EQ(view_->GetDlgItem(kTitleReportPlaceholderId), nullptr) << "the placeholder is gone";
    CRect grid;
    view_->GetReport()->GetWindowRect(&grid);
    // The grid's rectangle comes in screen coordinates and must be in the view's own before it is
    // compared with the client area.
    view_->ScreenToClient(&grid);
    CRect client;
    view_->GetClientRect(&client);
    EXPECT_GT(grid.top, 0);
    EXPECT_EQ(grid.Width(), client.Width());
    EXPECT_EQ(grid.bottom, client.bottom - view_->GetFooterWndHeight());
    // SWP_NOMOVE makes the two zeros count for nothing; only the size changes. With a height of
    // 400 the grid must end at 400 less the footer.
    view_->SetWindowPos(nullptr, 0, 0, 700, 400, SWP_NOZORDER | SWP_NOMOVE);
    view_->GetReport()->GetWindowRect(&grid);
    view_->ScreenToClient(&grid);
    EXPECT_EQ(grid.Width(), 700);
    EXPECT_EQ(grid.bottom, 400 - view_->GetFooterWndHeight());
}

TEST_F(TitleReport, AQuoteReachesOnlyTheRowsOfItsSymbol) {
    // The quote layer and the pool are the test program's (deal_test.cpp).
    ASSERT_NE(StockMgr(), nullptr);
    // One hold on each symbol, which the release at the end of this test counts on.
    ASSERT_TRUE(StockMgr()->AddPoolStockKey("2330.TW"));
    ASSERT_TRUE(StockMgr()->AddPoolStockKey("2317.TW"));
    CStockTradeRec* tsmc = AddRow("2330.TW");
    CStockTradeRec* other = AddRow("2317.TW");
    CStockTradeRec* combo = AddRow("2330.TW", VT_DEAL_OPTION_COMBO, "2317.TW");
    view_->GetReport()->Populate();
    // Starts as TRUE so that the FALSE below shows the refused call wrote it.
    BOOL changed = TRUE;
    EXPECT_FALSE(view_->UpdateQuotePrice("", 1, view_->GetReport(), &changed));
    EXPECT_FALSE(changed);
    EXPECT_FALSE(view_->UpdateQuotePrice("2330.TW", -1, view_->GetReport()));
    EXPECT_FALSE(view_->UpdateQuotePrice("1101.TW", 1, view_->GetReport())) << "a symbol no row shows";
    EXPECT_TRUE(std::isnan(Price(tsmc)));

    EXPECT_TRUE(view_->UpdateQuotePrice("2330.TW", 1, view_->GetReport(), &changed));
    EXPECT_TRUE(changed);
    VTPrice now;
    // The expected price is read from the pool, so the test does not depend on a fixed quote.
    ASSERT_TRUE(StockMgr()->GetPriceNow("2330.TW", &now));
    EXPECT_EQ(Price(tsmc), now.ToDouble());
    EXPECT_EQ(tsmc->GetOrder()->PriceNow, now);
    EXPECT_TRUE(std::isnan(Price(other)));
    EXPECT_EQ(view_->comboAsked, 1) << "the two-leg row asks its hook";
    EXPECT_TRUE(std::isnan(Price(combo)));
    // Two rows have 2330.TW as their StockID, the single one and the two-leg one. The second
    // counts although its combo hook returned FALSE; the refused calls and the 2317.TW row add
    // nothing.
    EXPECT_EQ(view_->afterAsked, 2);

    // Clearing without the release flag keeps the quote keys; with it both
    // legs of a two-leg row are given back.
    view_->ResetView();
    EXPECT_EQ(view_->GetReport()->GetRecords()->GetCount(), 0);
    EXPECT_NE(StockMgr()->GetPoolStockKey("2317.TW"), nullptr);
    // The second hold on 2317.TW: the reset below takes it from 2 to 1, while 2330.TW goes from 1
    // to 0.
    ASSERT_TRUE(StockMgr()->AddPoolStockKey("2317.TW"));
    AddRow("2330.TW", VT_DEAL_OPTION_COMBO, "2317.TW");
    view_->SetReleaseQuoteKeys(1);
    view_->ResetView();
    EXPECT_NE(StockMgr()->GetPoolStockKey("2317.TW"), nullptr) << "held once more than the row's";
    // Gives back the last hold; the key being gone afterwards shows that the reset released
    // exactly one.
    EXPECT_TRUE(StockMgr()->DelPoolStockKey("2317.TW"));
    EXPECT_EQ(StockMgr()->GetPoolStockKey("2317.TW"), nullptr);
    EXPECT_EQ(StockMgr()->GetPoolStockKey("2330.TW"), nullptr) << "the row's own hold was given back";
}

TEST_F(TitleReport, TipsOnlyForTaggedRowsAndCommandsAsked) {
    view_->OnInitialUpdate();
    AddRow("2330.TW");
    view_->GetReport()->Populate();
    view_->GetReport()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CXTPReportRow* row = view_->GetReport()->GetRows()->GetAt(0);
    ASSERT_NE(row, nullptr);
    POINT pt = row->GetItemRect(row->GetRecord()->GetItem(0)).CenterPoint();
    // The hit keeps the address of pt, so pt must outlive the message.
    DAT_TOOLHIT hit{&pt};
    char buffer[DAT_TOOLTIP_MAX] = {};
    TOOLINFO info{};
    info.lpszText = buffer;
    // The hook has a text ready, so the -1 below comes from the row and not from an empty answer.
    view_->tip = CString("tip");
    EXPECT_EQ(view_->SendMessage(WM_DATREPORT_TOOLTIP, reinterpret_cast<WPARAM>(&hit), reinterpret_cast<LPARAM>(&info)), -1)
        << "a row that is not a tagged order has no tip";
    EXPECT_EQ(view_->SendMessage(WM_DATREPORT_ROWHIT, DAT_HIT_CLICK, reinterpret_cast<LPARAM>(&pt)), 0);
    EXPECT_EQ(view_->SendMessage(WM_DATREPORT_COMMAND, 3, 0), -1);
    EXPECT_EQ(view_->SendMessage(WM_DATREPORT_COMMAND, 0, 0), 0) << "a value of 0 asks nothing";
}

// The band above the grid is painted off screen (a gradient of the trade
// colours 6 and 4) and reaches the window whole.
TEST_F(TitleReport, PictureOfTheBandAboveTheGrid) {
    view_->OnInitialUpdate();
    AddRow("2330.TW");
    view_->GetReport()->Populate();
    // Names the folder for the picture. Without it the test stops here as skipped, after the grid
    // has been filled.
    const char* dir = std::getenv("SORVIK_PICS");
    if (!dir)
        GTEST_SKIP() << "pictures only with SORVIK_PICS";
    // The host was created without WS_VISIBLE, so it is shown and painted with its children before
    // the picture is taken.
    parent_.ShowWindow(SW_SHOW);
    parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    win32ui::PumpPendingMessages();
    // Checks only that the picture was made; its pixels are left to the eye.
    EXPECT_TRUE(win32ui::RenderWindowToPng(view_->GetSafeHwnd(), (std::string(dir) + "/title-report-band.png").c_str()));
}

TEST(ColorCheckButton, DrawsItsTextInItsColoursOverTheParent) {
    // There is no fixture here, so the application is set up before the first window.
    win32ui::EnsureTestApplication();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 80), nullptr, 0));
    CColorCheckButton box;
    // The system colours hold before the box has a window and before any colour is set.
    EXPECT_EQ(box.GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(box.GetBackColor(), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(box.GetDisabledTextColor(), ::GetSysColor(COLOR_GRAYTEXT));
    ASSERT_TRUE(box.Create("保留", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(4, 4, 120, 24), &parent, 730));
    box.SetTextColors(RGB(200, 0, 0), RGB(0, 0, 40));
    // The colours are set on the DC sent with the message, so the test passes its own and reads
    // them back from it.
    CClientDC dc(&box);
    // Both passes share one DC, so the disabled pass must replace the red left by the first with
    // the system grey, which SetTextColors did not change.
    for (BOOL enabled : {TRUE, FALSE}) {
        box.EnableWindow(enabled);
        const LRESULT brush = parent.SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                 reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
        // The null brush and the transparent mode together leave the parent's background showing
        // behind the text.
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)));
        EXPECT_EQ(dc.GetTextColor(), enabled ? RGB(200, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT));
        EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    }
    parent.DestroyWindow();
}

} // namespace
