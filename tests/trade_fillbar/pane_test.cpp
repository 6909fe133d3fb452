// The fill-report pane (mode 14) in a pane frame on the simulated quote
// service: the grid takes the pane's fonts, shows the message service's
// stock records and follows the title and font commands.
#include "trade/fillbar/matchreportpanewnd.h"

#include "app/managers/msgsymbol.h"
#include "common/fontmgr.h"
#include "pages/matchreportmodedata.h"
#include "pane_fixtures.h"
#include "simnotice/notice_server.h"
#include "trade/fillbar/matchreportgridwnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvik::test::PaneFrameFixture;

class FillPane : public PaneFrameFixture {
protected:
    void SetUp() override {
        PaneFrameFixture::SetUp();
        fonts.Init();
        previousFonts = g_pFontMgr;
        g_pFontMgr = &fonts;
    }
    void TearDown() override {
        PaneFrameFixture::TearDown();
        g_pFontMgr = previousFonts;
        fonts.Term();
    }
    // The stream records the broker's message server writes for one order
    // and its fill.
    CMatchReportMessage Records() {
        sim::StockEventRecord r;
        r.account = "9800001";
        r.orderNo = "A1234";
        r.tradeType = "0";
        r.side = "B";
        r.symbol = "2330";
        r.price = 580;
        r.quantity = 2;
        r.time = "20240605 101500";
        r.event = "01";
        r.seq = 1;
        items.Add(sim::FormatStockRecord(r).c_str());
        r.event = "88";
        r.quantity = 1;
        r.quantity2 = 1;
        r.time = "20240605 101502";
        r.seq = 2;
        items.Add(sim::FormatStockRecord(r).c_str());
        CMatchReportMessage m;
        m.msgId = "TS";
        m.msgKey = "9800001";
        m.items = &items;
        m.newCount = static_cast<int>(items.GetSize());
        return m;
    }
    CStringArray items;
    CFontMgr fonts;
    CFontMgr* previousFonts = nullptr;
};

TEST_F(FillPane, TheGridShowsTheRecordsInThePanesFonts) {
    auto* data = new CMatchReportModeData;
    data->Normalize();
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 900, 260, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportPaneGridWnd* grid = pane->GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), CMatchReportGridWnd::kColumns);
    EXPECT_GT(grid->GetRowHeight(), 3) << "the pane's fonts measure the rows";
    grid->ApplyMessage(Records());
    ASSERT_EQ(grid->GetRows().GetCount(), 2);
    EXPECT_EQ(grid->GetRows().RowAt(0)->reportClass, 2) << "the fill, newer, first";
    EXPECT_STREQ(grid->GetRows().RowAt(0)->priceText.GetString(), "580.00");
    CRect title;
    grid->GetWindowRect(&title);
    pane->ScreenToClient(&title);
    EXPECT_GT(title.top, 0) << "below the title line";
    SavePicture(pane->m_hWnd, "fillbar-pane.png");

    // the title line off: the grid takes the whole pane
    pane->SendMessage(WM_COMMAND, 9224, 0);
    CRect full;
    grid->GetWindowRect(&full);
    pane->ScreenToClient(&full);
    EXPECT_EQ(full.top, 0);
    // a larger font: taller rows
    const int before = grid->GetRowHeight();
    pane->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(grid->GetRowHeight(), before);
    // the quote service starting again empties the rows
    pane->SendMessage(WM_QUOTE_NOTIFY, 1, 0);
    EXPECT_EQ(grid->GetRows().GetCount(), 0);
}

// Columns that do not fit go from the right; 0 to 2 always stay.
TEST_F(FillPane, NarrowGridsHideColumnsFromTheRight) {
    auto* pane = MakePane<CMatchReportPaneWnd>(14, new CMatchReportModeData, 900, 200, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportPaneGridWnd* grid = pane->GetGrid();
    for (int width : {900, 420, 120}) {
        pane->MoveWindow(0, 0, width, 200);
        grid->RefreshLayout();
        int last = -1;
        for (int c = 0; c < CMatchReportGridWnd::kColumns; ++c)
            if (grid->IsColumnShown(c)) last = c;
        for (int c = 0; c <= 2; ++c) EXPECT_TRUE(grid->IsColumnShown(c)) << width << " " << c;
        for (int c = 0; c <= last; ++c) EXPECT_TRUE(grid->IsColumnShown(c)) << "hidden from the right " << width;
        if (width == 900) EXPECT_EQ(last, 8);
        if (width == 120) EXPECT_EQ(last, 2);
    }
}

} // namespace
