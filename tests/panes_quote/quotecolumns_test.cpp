// The quote-list pane's columns sized from the grids: a header border
// dragged to a new width, a border double-click that fits the column, and
// the timers that wait while a border is dragged; and the cycle and
// partial-sort buttons by the scroll bar.
#include "quotepane_fixture.h"

#include "common/controls/gridbasewnd.h"
#include "dizi/flatscrollbar.h"
#include "dizi/qvtooltip.h"
#include "dizi/qvtwostatebtn.h"
#include "resources/strings.h"
#include "quote/vdapi.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace panetest {
namespace {

using QuoteColumns = QuotePaneFixture;

CGridBaseWnd::Column ColumnOf(CQuoteGridWnd* grid, int column) {
    CGridBaseWnd::Column info;
    grid->GetColumnInfo(column, &info);
    return info;
}

// A point on the header border at the right of a column.
LPARAM BorderPoint(CQuoteGridWnd* grid, int column, int dx = 0) {
    const CGridBaseWnd::Column info = ColumnOf(grid, column);
    return MAKELPARAM(info.rect.right + dx, grid->GetHeaderHeight() / 2);
}

TEST_F(QuoteColumns, ADraggedBorderSizesTheColumnInEveryGridAndTheSettings) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    CQuoteGridWnd* first = pane->GetGrid(0);
    const int column = 4;
    const int before = ColumnOf(first, column).width;
    ASSERT_GT(before, 30);
    const struct {
        int dx, expected;
    } cases[] = {{-20, before - 20}, {25, before + 5}, {-500, CGridBaseWnd::kMinColumnWidth}};
    int width = before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        const CGridBaseWnd::Column info = ColumnOf(first, column);
        first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, BorderPoint(first, column));
        EXPECT_TRUE(pane->IsColumnDragging());
        const LPARAM to = MAKELPARAM(info.rect.right + c.dx, first->GetHeaderHeight() / 2);
        first->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, to);
        first->SendMessage(WM_LBUTTONUP, 0, to);
        EXPECT_FALSE(pane->IsColumnDragging());
        width = c.expected;
        for (int g = 0; g < pane->GetGridCount(); ++g) EXPECT_EQ(ColumnOf(pane->GetGrid(g), column).width, width);
        EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
        EXPECT_EQ(pane->GetQuoteModeData()->GetAutoFit(), 0);
    }
    // New rows in view do not widen the column again.
    pane->ScrollToRow(100);
    Run(5);
    EXPECT_EQ(ColumnOf(first, column).width, width);
    EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
}

TEST_F(QuoteColumns, ABorderDoubleClickFitsTheColumnToItsTexts) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    Run(5);
    CQuoteGridWnd* first = pane->GetGrid(0);
    const int column = 1;   // the names
    const int fitted = ColumnOf(first, column).width;
    // Narrowed by hand, then fitted again by a double click on its border.
    // The hand's width is saved from then on.
    pane->GetQuoteModeData()->SetDefaultWidths(1);
    pane->ApplyResizedColumn(column, 12);
    ASSERT_EQ(ColumnOf(first, column).width, 12);
    EXPECT_EQ(pane->GetQuoteModeData()->GetDefaultWidths(), 0);
    EXPECT_EQ(pane->GetQuoteModeData()->GetAutoFit(), 0);
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, BorderPoint(first, column));
    const int width = ColumnOf(first, column).width;
    EXPECT_GT(width, 12);
    // Room for the widest name in view again (the first fit also measured
    // the names of rows out of view).
    EXPECT_LE(width, fitted);
    {
        CClientDC dc(pane);
        EXPECT_EQ(width, pane->MeasureColumn(column, &dc)) << "room for the names again";
    }
    for (int g = 0; g < pane->GetGridCount(); ++g) EXPECT_EQ(ColumnOf(pane->GetGrid(g), column).width, width);
    EXPECT_EQ(static_cast<int>(pane->GetQuoteModeData()->GetColumnWidths()[column]), width);
    // A second double click finds the column fitted already.
    first->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, BorderPoint(first, column));
    EXPECT_EQ(ColumnOf(first, column).width, width);
    // A border beyond the columns changes nothing.
    pane->FitColumn(first->GetColumnCount() + 3);
    EXPECT_EQ(ColumnOf(first, column).width, width);
}

TEST_F(QuoteColumns, TheCycleTimerWaitsWhileABorderIsDragged) {
    ASSERT_NE(MakePane("Q200", 2, 1, 20), nullptr);
    pane->GetQuoteModeData()->SetCycleMode(1);
    CQuoteGridWnd* first = pane->GetGrid(0);
    first->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, BorderPoint(first, 3));
    ASSERT_TRUE(pane->IsColumnDragging());
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kCycleTimer, 0);
    EXPECT_EQ(pane->GetTopRow(), 0) << "no page turned during the drag";
    first->SendMessage(WM_LBUTTONUP, 0, BorderPoint(first, 3));
    pane->SendMessage(WM_TIMER, CQuotePaneWnd::kCycleTimer, 0);
    EXPECT_EQ(pane->GetTopRow(), 40);
}

CRect RectIn(CWnd* parent, CWnd* child) {
    CRect rect;
    child->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return rect;
}

void Click(CWnd* button) {
    win32ui::SimulateMouse(button->m_hWnd, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    win32ui::SimulateMouse(button->m_hWnd, WM_LBUTTONUP, 8, 8, 0);
}

bool Shown(CWnd* wnd) { return (wnd->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(QuoteColumns, TheCycleAndPartialSortButtonsSitBelowTheScrollBar) {
    const struct {
        const char* list;
        int rowsPerGrid;
        bool fit, partial;
    } cases[] = {{"Q200", 20, false, false}, {"QSUB", 10, false, true}, {"QSUB", 40, true, true},
                 {"Q200", 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " " << c.rowsPerGrid);
        ASSERT_NE(MakePane(c.list, 1, 1, c.rowsPerGrid), nullptr);
        CRect client;
        pane->GetClientRect(&client);
        CQVTwoStateBtn* cycle = pane->GetCycleButton();
        CQVTwoStateBtn* partial = pane->GetPartialSortButton();
        CFlatScrollbar* bar = pane->GetScrollBar();
        ASSERT_TRUE(cycle && partial && bar);
        EXPECT_EQ(pane->IsPartialSortButtonWanted(), c.partial);
        EXPECT_EQ(Shown(cycle), !c.fit);
        EXPECT_EQ(Shown(bar), !c.fit);
        EXPECT_EQ(Shown(partial), c.partial);
        const CRect grid = RectIn(pane, pane->GetGrid(0));
        if (!c.fit) {
            const CRect cycleRect = RectIn(pane, cycle), barRect = RectIn(pane, bar);
            EXPECT_EQ(cycleRect, CRect(client.right - 16, client.bottom - 16, client.right, client.bottom));
            const int above = c.partial ? 32 : 16;
            EXPECT_EQ(barRect.bottom, client.bottom - above) << "the bar ends above the buttons";
            if (c.partial)
                EXPECT_EQ(RectIn(pane, partial), CRect(client.right - 16, client.bottom - 32, client.right,
                                                       client.bottom - 16));
        } else if (c.partial) {
            EXPECT_EQ(RectIn(pane, partial), CRect(client.right - 16, grid.top, client.right, grid.top + 16));
        }
        // (each grid leaves a 2-pixel line at its right)
        EXPECT_EQ(grid.right + 2, c.fit && !c.partial ? client.right : client.right - 16);
        TearDownPane();
    }
}

TEST_F(QuoteColumns, TheButtonsToggleTheCycleModeAndThePartialSort) {
    ASSERT_NE(MakePane("QSUB", 1, 1, 10), nullptr);
    CQuoteModeData* data = pane->GetQuoteModeData();
    CQVTwoStateBtn* cycle = pane->GetCycleButton();
    CQVTwoStateBtn* partial = pane->GetPartialSortButton();
    ASSERT_TRUE(cycle && partial && pane->GetButtonTips());
    data->SetCycleMode(0);
    pane->ApplyButtons();
    EXPECT_EQ(cycle->GetCheck(), BST_UNCHECKED);
    CString tip;
    pane->GetButtonTips()->GetText(tip, cycle);
    EXPECT_EQ(tip, CStrUtil::LoadResourceString(43671));
    for (int cycleMode : {1, 0}) {
        Click(cycle);
        EXPECT_EQ(data->GetCycleMode(), cycleMode);
        EXPECT_EQ(cycle->GetCheck(), cycleMode ? BST_CHECKED : BST_UNCHECKED);
    }
    // Checked while the whole list sorts as one; the tip says which sort runs.
    const bool start = data->GetPartialSort();
    for (bool expected : {!start, start}) {
        Click(partial);
        EXPECT_EQ(data->GetPartialSort(), expected);
        EXPECT_EQ(partial->GetCheck(), expected ? BST_UNCHECKED : BST_CHECKED);
        pane->GetButtonTips()->GetText(tip, partial);
        EXPECT_EQ(tip, CStrUtil::LoadResourceString(expected ? 40131 : 40130));
    }
    // The menu commands move the buttons with them.
    pane->SendMessage(WM_COMMAND, 8032, 0);
    EXPECT_EQ(partial->GetCheck(), BST_CHECKED);
    pane->SendMessage(WM_COMMAND, 8057, 0);
    EXPECT_EQ(cycle->GetCheck(), BST_CHECKED);

    const char* folder = std::getenv("SORVIK_PICTURES");
    if (!folder || !*folder) return;
    host->ShowWindow(SW_SHOW);
    pane->ShowWindow(SW_SHOW);
    pane->Invalidate(FALSE);
    win32ui::PumpPendingMessages();
    pane->UpdateWindow();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane->m_hWnd, (std::string(folder) + "/quote_pane_side_buttons.png").c_str()));
    host->ShowWindow(SW_HIDE);
}


// A list of options: their codes and names, longer than a stock's, get the
// width they need when the columns are first fitted.
class QuoteOptionColumns : public QuotePaneFixture {
protected:
    void BeforeStockMgr() override {
        QuotePaneFixture::BeforeStockMgr();
        const auto file = home.path() / "SymbolList.xml";
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t end = text.rfind("</SymbolList>");
        ASSERT_NE(end, std::string::npos);
        // a few options of the simulated exchange's option group, and a stock
        std::string list;
        void* recs = nullptr;
        int n = 0;
        ASSERT_TRUE(VDGetGroupSymbol("OPT", "", &recs, &n, 1));
        const auto* infos = static_cast<const SymbolInfo*>(recs);
        for (int i = 0; i < n && i < 6; ++i) {
            char sid[21] = {};
            std::memcpy(sid, infos[i].id, 20);
            std::string id(sid);
            while (!id.empty() && id.back() == ' ') id.pop_back();
            list += id + ",";
        }
        VDFree(recs);
        ASSERT_FALSE(list.empty());
        text.insert(end, "<List Type=\"1\" ID=\"QOPT\" Name=\"Options\">" + list + ids[0] + "</List>");
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(QuoteOptionColumns, ALongOptionCodeAndNameGetTheirWidth) {
    ASSERT_NE(MakePane("QOPT", 1, 1, 10), nullptr);
    Run(5);
    CQuoteGridWnd* grid = pane->GetGrid(0);
    CClientDC dc(pane);
    for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        // the widest text of the column's rows, with the cell's margins
        const int needed = pane->MeasureColumn(column, &dc);
        ASSERT_GT(needed, pane->GetHeaderWidth(column, &dc) + 4) << "the rows' texts are measured";
        EXPECT_GE(ColumnOf(grid, column).width, needed);
    }
}

} // namespace
} // namespace panetest
