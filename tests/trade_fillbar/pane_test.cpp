// The fill-report pane (mode 14) in a pane frame on the simulated quote
// service: the grid takes the pane's fonts, shows the message service's
// stock records and follows the title and font commands.
#include "trade/fillbar/matchreportpanewnd.h"

#include "common/managers/msgsymbol.h"
#include "common/paint/fontmgr.h"
#include "pages/modes/matchreportmodedata.h"
#include "resources/strings.h"
#include "pane_fixtures.h"
#include "simnotice/notice_server.h"
#include "trade/fillbar/matchreportgridwnd.h"
#include "trade/fillbar/matchreportmarquee.h"
#include "win32/gdi.h"
#include "win32/wndtest.h"
#include "kit/xtpcommandbars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// A wheel notch turns the list by a page; keys pressed in the pane go to
// the list, but not the two the list hands back to the pane.
TEST_F(FillPane, WheelAndKeysReachTheList) {
    auto* data = new CMatchReportModeData;
    data->Normalize();
    data->SetShowTitle(0);
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 900, 50, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportPaneGridWnd* grid = pane->GetGrid();
    grid->ApplyMessage(Records());
    CRect list;
    grid->GetClientRect(&list);
    ASSERT_TRUE(grid->HasMoreRowsThanFit()) << "two rows in a low list: " << list.Height() << " for rows of "
                                            << grid->GetRowHeight() << " under a header of " << grid->GetHeaderHeight();
    ASSERT_EQ(grid->GetTopRow(), 0);
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_GT(grid->GetTopRow(), 0) << "a page down";
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(grid->GetTopRow(), 0) << "a page up";
    win32ui::PumpPendingMessages();
    pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    MSG posted{};
    ASSERT_TRUE(::PeekMessage(&posted, grid->m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the key went to the list";
    EXPECT_EQ(posted.wParam, static_cast<WPARAM>(VK_DOWN));
    EXPECT_EQ(posted.lParam, 0);
    // the keys the list hands back to its parent end there
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(::PeekMessage(&posted, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) << "no key goes round";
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

// Ten pixels left over: with columns 0 to 2 shown each takes 3 and the last
// pixel goes to nobody; with all nine shown each takes 1 and column 8 the
// remaining one too.
TEST_F(FillPane, TheLeftoverWidthIsSharedByTheShownColumns) {
    auto* data = new CMatchReportModeData;
    data->Normalize();
    data->SetShowTitle(0);
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 900, 200, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportPaneGridWnd* grid = pane->GetGrid();
    CRect r;
    grid->GetWindowRect(&r);
    pane->ScreenToClient(&r);
    // too narrow for any leftover: every column at its least width
    grid->MoveWindow(r.left, r.top, 60, r.Height());
    grid->RefreshLayout();
    CUIntArray least;
    grid->GetColumnWidths(least);
    ASSERT_EQ(least.GetSize(), CMatchReportGridWnd::kColumns);
    struct Case {
        int shown;
        int each;
        int toLast;
    };
    for (const Case& k : {Case{3, 3, 0}, Case{9, 1, 1}}) {
        int width = 10;
        for (int c = 0; c < k.shown; ++c) width += static_cast<int>(least[c]);
        grid->MoveWindow(r.left, r.top, width, r.Height());
        grid->RefreshLayout();
        ASSERT_FALSE(grid->HasMoreRowsThanFit());
        CUIntArray widths;
        grid->GetColumnWidths(widths);
        for (int c = 0; c < CMatchReportGridWnd::kColumns; ++c) {
            EXPECT_EQ(grid->IsColumnShown(c), c < k.shown) << k.shown << " " << c;
            if (c >= k.shown) continue;
            const int extra = k.each + (c == 8 ? k.toLast : 0);
            EXPECT_EQ(static_cast<int>(widths[c]), static_cast<int>(least[c]) + extra) << k.shown << " " << c;
        }
    }
}

// Wherever the list has room for columns 0 to 2, the columns it shows hold
// their texts whole in both editions: the link, the titles and the row texts
// are never cut to "...", and a hidden column draws nothing (its centred text
// once leaked into the row's left edge).
TEST_F(FillPane, ShownColumnsHoldTheirTextsAndHiddenOnesDrawNothing) {
    auto* data = new CMatchReportModeData;
    data->Normalize();
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 900, 120, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportPaneGridWnd* grid = pane->GetGrid();
    grid->ApplyMessage(Records());
    for (const bool simplified : {false, true}) {
        sorvik::res::SelectEdition(simplified ? sorvik::res::Edition::Simplified : sorvik::res::Edition::Traditional);
        grid->Reset();
        const CString link = CStrUtil::LoadResourceString(50262);
        for (int width : {200, 260, 330, 420, 520, 640, 900}) {
            const std::string at = std::to_string(width) + (simplified ? " simplified" : "");
            pane->MoveWindow(0, 0, width, 120);
            grid->RefreshLayout();
            CRect client;
            grid->GetClientRect(&client);
            CUIntArray widths;
            grid->GetColumnWidths(widths);
            int shownWidth = 0;
            for (int c = 0; c < CMatchReportGridWnd::kColumns; ++c)
                if (grid->IsColumnShown(c)) shownWidth += static_cast<int>(widths[c]);
            ASSERT_LE(shownWidth, client.Width()) << at << ": the shown columns fit";
            CDC mem;
            ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
            CBitmap* old = mem.SelectObject(&bitmap);
            std::vector<win32ui::DrawnText> drawn;
            win32ui::SetTextRecorder([&](const win32ui::DrawnText& t) { drawn.push_back(t); });
            grid->OnDraw(&mem);
            win32ui::SetTextRecorder(nullptr);
            CRect cell;
            ASSERT_TRUE(grid->GetCellRect(0, 0, &cell));
            const COLORREF row = grid->GetColorSet()->GetColor(58);
            for (int y = cell.top; y < cell.bottom; ++y)
                EXPECT_EQ(mem.GetPixel(0, y), row) << at << ": nothing left of the link, line " << y;
            mem.SelectObject(old);
            int links = 0;
            for (const win32ui::DrawnText& t : drawn) {
                EXPECT_FALSE(t.ellipsis) << at << ": \"" << t.text << "\" cut";
                EXPECT_GT(t.cell.right, t.cell.left) << at << ": \"" << t.text << "\" drawn into no cell";
                if (t.text == link.GetString()) ++links;
            }
            EXPECT_EQ(links, 2) << at << ": one link for each report";
            if (width == 330)
                SavePicture(pane->m_hWnd, simplified ? "fillbar-pane-narrow-cn.png" : "fillbar-pane-narrow.png");
        }
    }
    sorvik::res::SelectEdition(sorvik::res::Edition::Traditional);
}

// A strip item's price: on colour 28 at the first reference price (limit
// up), on 29 at the second, plain otherwise; " *" only beside a quantity;
// the symbol name answers the tip with the symbol's id.
TEST_F(FillPane, AStripItemMarksLimitPricesAndTipsTheSymbolId) {
    CMatchReportModeData data;
    data.Normalize();
    CColorSet* colours = scheme.get();
    struct Case {
        int price, ref1, ref2;
        const char* quantity;
        int background;   // scheme entry under the price, 0 none
        bool mark;
    } cases[] = {
        {58000, 58000, 52000, "1", 28, true},
        {52000, 58000, 52000, "1", 29, true},
        {55000, 58000, 52000, "", 0, false},
        {0, 0, 52000, "2", 0, true},   // a price of 0 is never marked
        {58000, 58000, 52000, "", 28, false},   // no quantity: the mark's slot is not taken
    };
    for (const Case& c : cases) {
        CMatchReportRow row;
        row.timeText = "10:15:02";
        row.accountText = "9800001";
        row.symbol = "2330.TW";
        row.symbolText = "2330";
        row.sideText = "B";
        row.reportText = "F";
        row.price = c.price;
        row.refPrice1 = c.ref1;
        row.refPrice2 = c.ref2;
        row.priceText = "580.00";
        row.quantityText = c.quantity;
        CMatchReportMarqueeItem item;
        item.SetRecord(row);
        EXPECT_EQ(item.GetWidth(), 200) << "never measured: 20 x 10";
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(600, 40, 1, 32, nullptr));
        CBitmap* old = mem.SelectObject(&bitmap);
        const COLORREF ground = RGB(1, 2, 3);
        mem.FillSolidRect(0, 0, 600, 40, ground);
        item.Measure(&mem, data.GetFont(0), data.GetFont(1));
        EXPECT_EQ(item.m_timeRect.left, 50) << "a 50-pixel gap first";
        EXPECT_EQ(item.m_accountRect.left, item.m_timeRect.right + 5);
        EXPECT_EQ(item.HasPriceMark(), c.mark);
        EXPECT_EQ(item.GetWidth(), item.m_noteRect.right);
        item.Draw(&mem, colours, RECT{0, 0, 600, 40}, 0, 0, 0, data.GetFont(0)->GetFont(), data.GetFont(1)->GetFont());
        const COLORREF under = mem.GetPixel(item.m_priceRect.left, item.m_priceRect.top);
        EXPECT_EQ(under, c.background ? colours->GetColor(c.background) : ground) << c.price;
        if (c.background && !c.mark) {
            EXPECT_EQ(mem.GetPixel(item.m_priceRect.right - 1, item.m_priceRect.top), colours->GetColor(c.background))
                << "the whole price is marked";
        }
        mem.SelectObject(old);
        EXPECT_EQ(item.HitTest(item.m_nameRect.left + 1, item.m_nameRect.top + 1), 1);
        EXPECT_EQ(item.HitTest(item.m_timeRect.left + 1, item.m_timeRect.top + 1), 0);
        EXPECT_STREQ(item.GetToolTipText(1).GetString(), "2330.TW");
        EXPECT_STREQ(item.GetToolTipText(2).GetString(), "No ToolTip");
    }
}

// With no report the strip shows the placeholder; speed 2 moves 2 pixels a step.
TEST_F(FillPane, AnEmptyStripShowsThePlaceholderAtTheChosenSpeed) {
    auto* data = new CMatchReportModeData;
    data->SetShowType(1);
    data->SetSpeed(2);
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 700, 60, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    CMatchReportMarqueeWnd* ticker = pane->GetTicker();
    ASSERT_NE(ticker, nullptr);
    pane->ShowWindow(SW_SHOW);
    EXPECT_FALSE(ticker->IsPaused());
    EXPECT_EQ(ticker->GetSpeedData().GetStepPixels(), 2);
    for (int i = 0; i < 10 && !ticker->IsLoaded(); ++i) ticker->Step();
    ASSERT_TRUE(ticker->IsLoaded());
    ASSERT_EQ(ticker->GetSegment(0).size(), 1u);
    auto* item = static_cast<CMatchReportMarqueeItem*>(ticker->GetSegment(0)[0]);
    EXPECT_EQ(item->GetRecord().extraText, CStrUtil::LoadResourceString(47461));
    const int before = ticker->GetScrollOffset();
    ticker->Step();
    EXPECT_EQ(ticker->GetScrollOffset(), before + 2);
    ticker->SetScrollOffset(-150);
    ticker->Invalidate();
    ticker->UpdateWindow();
    SavePicture(pane->m_hWnd, "fillpane-strip-empty.png");

    // Fills come in at the next refill points, newest first.
    CMatchReportRowStore rows;
    const char* quantities[] = {"3", ""};
    for (int i = 0; i < 2; ++i) {
        CMatchReportRow row;
        row.time = 101500 + i;
        row.timeText.Format("10:15:0%d", i);
        row.accountText = "9800001";
        row.symbol = "2330.TW";
        row.symbolText = "台積電";
        row.sideText = "買進";
        row.sideClass = 1;
        row.reportText = "成交";
        row.price = 58000;
        row.refPrice1 = i == 1 ? 58000 : 63800;
        row.refPrice2 = 52200;
        row.priceText = "580.00";
        row.quantityText = quantities[i];
        row.msgId.Format("m%d", i);
        ASSERT_TRUE(rows.InsertRow(row));
    }
    ticker->LoadFills(rows);
    for (int i = 0; i < 3000 && ticker->GetSegment(0).size() < 3; ++i) ticker->Step();
    ASSERT_GE(ticker->GetSegment(0).size(), 3u);
    auto* fill = static_cast<CMatchReportMarqueeItem*>(ticker->GetSegment(0)[1]);
    EXPECT_EQ(fill->GetRecord().timeText, CString("10:15:01"));
    EXPECT_FALSE(fill->HasPriceMark());
    int start = 0;
    for (int i = 0; i < 1; ++i) start += ticker->GetSegment(0)[static_cast<size_t>(i)]->GetWidth();
    ticker->SetScrollOffset(start - 10);
    ticker->Invalidate();
    ticker->UpdateWindow();
    SavePicture(pane->m_hWnd, "fillpane-strip-fills.png");
}

// The right-click menu, on the pane and on its strip: the view, speed,
// title, font and settings items; the chosen view is taken, the strip is
// held while the menu is open and runs again afterwards.
TEST_F(FillPane, TheContextMenuSwitchesTheView) {
    auto* data = new CMatchReportModeData;
    data->Normalize();
    auto* pane = MakePane<CMatchReportPaneWnd>(14, data, 700, 200, "fill-report pane");
    ASSERT_NE(pane, nullptr);
    pane->ShowWindow(SW_SHOW);
    CMatchReportMarqueeWnd* ticker = pane->GetTicker();
    std::vector<UINT> offered;
    BOOL busyWhileOpen = FALSE;
    int answer = 9226;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        offered.clear();
        for (UINT id : {9225u, 9226u, 9224u, 6105u, 6106u, 6107u, 6115u})
            if (popup->FindControl(id)) offered.push_back(id);
        busyWhileOpen = ticker->IsBusy();
        return answer;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 20, r.top + 40));
    for (UINT id : {9225u, 9226u, 9224u, 6105u, 6106u, 6107u, 6115u})
        EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    EXPECT_TRUE(busyWhileOpen);
    EXPECT_EQ(pane->GetSettings()->GetShowType(), 1) << "the strip chosen";
    EXPECT_TRUE(ticker->IsWindowVisible());
    EXPECT_FALSE(pane->GetGrid()->IsWindowVisible());
    EXPECT_FALSE(ticker->IsBusy()) << "running again after the menu";
    // the strip's own right-click brings the same menu: back to the list
    answer = 9225;
    offered.clear();
    ticker->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(ticker->m_hWnd), MAKELPARAM(r.left + 20, r.top + 40));
    EXPECT_FALSE(offered.empty());
    EXPECT_EQ(pane->GetSettings()->GetShowType(), 0);
    EXPECT_TRUE(pane->GetGrid()->IsWindowVisible());
    EXPECT_TRUE(ticker->IsPaused());
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_TRUE(pane->GetStyle() & WS_CLIPCHILDREN);
}

} // namespace
