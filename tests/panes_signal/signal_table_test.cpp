// The signal table on its own: scroll requests and keys sent to it, the
// column widths it keeps per tab, its row colours and its context menus.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"

#include "common/base/threadtooltip.h"
#include "common/paint/colorset.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "signal_fixture.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class SignalTable : public signaltest::SignalPaneFixture {};

// A scroll request sent to the table itself scrolls it as the bar does; the
// keys scroll it and still reach the default handling.
TEST_F(SignalTable, ScrollRequestsAndKeysSentToTheTable) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 760, 260);
    ASSERT_NE(pane, nullptr);
    Run(600);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_TRUE(table.RowsExceedView());
    const int n = table.GetSource().GetRowCount();
    const int v = table.GetVisibleRowCount();
    table.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(table.GetTopRow(), n - v < v ? n - v : v);
    table.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(table.GetTopRow(), (n - v < v ? n - v : v) - 1);
    table.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    EXPECT_EQ(table.GetTopRow(), 3);
    table.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(table.GetTopRow(), n - v);
    table.SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(table.GetTopRow(), 0);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(table.GetScrollBar().GetScrollInfo(&info));
    EXPECT_EQ(info.nPos, 0);
    // the cursor row's setter ignores negative rows
    table.SetCursorRow(4);
    table.SetCursorRow(-1);
    EXPECT_EQ(table.GetCursorRow(), 4);
    EXPECT_FALSE(table.SetMenuFlag(TRUE));
    EXPECT_TRUE(table.SetMenuFlag(FALSE));
}

// Resetting one column puts only its automatic width into a full set; with
// no set for the tab, the eight automatic widths become it. A width value
// changes the grid's column without a new layout.
TEST_F(SignalTable, ResetColumnWidthTouchesOneColumnOfAFullSet) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    CSignalModeData* settings = pane->GetSignalModeData();
    const int tab = table.GetSelectedTab();
    settings->SetColumnWidths(tab, CUIntArray());
    table.ResetColumnWidth(0);
    const std::vector<CUIntArray>& sets = settings->GetColumnWidthSets();
    ASSERT_LT(tab, static_cast<int>(sets.size()));
    ASSERT_EQ(sets[static_cast<size_t>(tab)].GetSize(), 8);
    std::vector<UINT> autos;
    for (int k = 0; k < 8; ++k) {
        autos.push_back(sets[static_cast<size_t>(tab)][k]);
        EXPECT_EQ(autos.back() == 0, !table.IsColumnShown(k)) << k;
    }
    CUIntArray wide;
    for (int k = 0; k < 8; ++k) wide.Add(table.IsColumnShown(k) ? 120 : 0);
    settings->SetColumnWidths(tab, wide);
    table.ResetColumnWidth(1);
    const CUIntArray& after = settings->GetColumnWidthSets()[static_cast<size_t>(tab)];
    for (int k = 0; k < 8; ++k) EXPECT_EQ(after[k], k == 1 ? autos[1] : wide[k]) << k;
    table.ResetColumnWidth(8);   // outside the columns: nothing
    EXPECT_EQ(settings->GetColumnWidthSets()[static_cast<size_t>(tab)][1], autos[1]);

    table.SetColumnWidthValue(0, 77);
    CGridBaseWnd::Column column;
    ASSERT_TRUE(table.GetColumnInfo(0, &column));
    EXPECT_EQ(column.width, 77);
    table.SetColumnWidthValue(9, 55);   // ignored
}

// Even visible rows take colour entry 58, odd ones keep the background
// (entry 20): the schemes' entry 59 is a light grey the texts do not read on.
TEST_F(SignalTable, RowsAlternateTheirTwoColours) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_GT(table.GetSource().GetRowCount(), 2);
    CColorSet* scheme = GetColorSetOfWnd(&table);
    ASSERT_NE(scheme, nullptr);
    CMemDC mem;
    CRect client;
    table.GetClientRect(&client);
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    table.PrintTo(dc);
    for (int r = 0; r < 3; ++r) {
        RECT cell;
        ASSERT_TRUE(table.GetCellRect(r, 0, &cell));
        EXPECT_EQ(dc->GetPixel(cell.left + 1, cell.top), scheme->GetColor(r % 2 == 0 ? 58 : 20)) << r;
    }
    SavePicture(pane, "signal-table-rows.png");
}

// Each row text is made on its own when it is empty: a row that already has
// its price text still gets its volumes, and painting again neither redoes
// them nor multiplies the volume by the lot size again.
TEST_F(SignalTable, RowTextsAreMadeOnceEach) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    CSignalTableSource& rows = table.GetSource();
    ASSERT_GT(rows.GetRowCount(), 0);
    CSignalRecord rec = rows.GetRow(0);
    rec.priceText = "10.00";
    rec.volumeText.Empty();
    rec.totalText.Empty();
    rec.volume = 7;
    rec.total = 1234;
    rows.SetRow(0, rec);
    const long lot = std::max(1L, rows.LotSize(rec.targetId));
    CMemDC mem;
    CRect client;
    table.GetClientRect(&client);
    for (int paint = 0; paint < 3; ++paint) table.PrintTo(mem.GetDC(client.Width(), client.Height()));
    const CSignalRecord& painted = rows.GetRow(0);
    EXPECT_EQ(painted.priceText, "10.00");
    EXPECT_EQ(painted.volumeText, "7");
    EXPECT_EQ(painted.volume, static_cast<int>(7 * lot));
    EXPECT_EQ(painted.totalText, "1234");
}

// The pointer resting on a row shows the thread's tip with the row's lines;
// the tip breaks only where the text does.
TEST_F(SignalTable, ThePointerOnARowShowsItsTip) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_GT(table.GetSource().GetRowCount(), 1);
    RECT cell;
    ASSERT_TRUE(table.GetCellRect(1, 0, &cell));
    const CPoint at(cell.left + 6, (cell.top + cell.bottom) / 2);
    HWND shown = nullptr;
    TOOLINFO current{};
    win32ui::SimulateMouse(table.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    win32ui::SimulateMouse(table.m_hWnd, WM_MOUSEMOVE, at.x, at.y);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] {
        shown = GetThreadToolTip();
        current = TOOLINFO{};
        current.cbSize = sizeof current;
        return shown && ::IsWindowVisible(shown) &&
               ::SendMessage(shown, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)) && current.uId == 1000;
    }, 5000));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(::SendMessage(shown, TTM_GETMAXTIPWIDTH, 0, 0), 32767);
    CRect tipRect;
    ::GetWindowRect(shown, &tipRect);
    EXPECT_GT(tipRect.Height(), 4 * 12) << "one line per shown column";
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        win32ui::RenderWindowToPng(shown, (std::string(dir) + "/signal-table-row-tip.png").c_str());
}

// A right click on a stock name opens that symbol's menu; on the blank part
// of the name cell, the pane's menu.
TEST_F(SignalTable, RightClickOnANameOpensItsSymbolMenu) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    int nameColumn = -1;
    for (int k = 0; k < table.GetColumnCount(); ++k)
        if (table.FieldAt(k) == 1) nameColumn = k;
    ASSERT_GE(nameColumn, 0);
    RECT cell;
    ASSERT_TRUE(table.GetCellRect(0, nameColumn, &cell));
    std::vector<std::vector<int>> menus;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
        std::vector<int> ids;
        for (int i = 0; i < popup->GetControlCount(); ++i) ids.push_back(popup->GetControl(i)->GetID());
        menus.push_back(ids);
        return 0;
    });
    const int middle = (cell.top + cell.bottom) / 2;
    for (CPoint at : {CPoint(cell.left + 4, middle), CPoint(cell.right - 2, middle)}) {
        table.ClientToScreen(&at);
        table.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(table.m_hWnd), MAKELPARAM(at.x, at.y));
    }
    xtpkit::SetPopupBarResponder(nullptr);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_NE(std::find(menus[0].begin(), menus[0].end(), 6426), menus[0].end());
    EXPECT_EQ(std::find(menus[1].begin(), menus[1].end(), 6426), menus[1].end());
}

// The price cell: a price at the day's limit fills the cell (entry 28 up, 29
// down) unless the price or the reference is 0, which draws it flat on the
// row's own colour.
TEST_F(SignalTable, PriceCellFillsAtTheDaysLimits) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    CSignalTableSource& rows = table.GetSource();
    ASSERT_GT(rows.GetRowCount(), 0);
    CColorSet* scheme = GetColorSetOfWnd(&table);
    ASSERT_NE(scheme, nullptr);
    int priceColumn = -1;
    for (int k = 0; k < table.GetColumnCount(); ++k)
        if (table.FieldAt(k) == 2) priceColumn = k;
    ASSERT_GE(priceColumn, 0);
    ASSERT_TRUE(table.IsColumnShown(priceColumn));
    const struct {
        int price, ref, fill;
    } cases[] = {
        {1100000, 1000000, 28},   // at the upper limit
        {900000, 1000000, 29},    // at the lower limit
        {1050000, 1000000, 58},   // between them: the row's colour
        {1100000, 0, 58},         // no reference: flat, no fill
    };
    for (const auto& c : cases) {
        CSignalRecord rec = rows.GetRow(0);
        rec.price = c.price;
        rec.ref = c.ref;
        rec.limitUp = 1100000;
        rec.limitDown = 900000;
        rec.priceText = "1.00";
        rows.SetRow(0, rec);
        CMemDC mem;
        CRect client;
        table.GetClientRect(&client);
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        table.PrintTo(dc);
        RECT cell;
        ASSERT_TRUE(table.GetCellRect(0, priceColumn, &cell));
        EXPECT_EQ(dc->GetPixel(cell.left + 2, cell.top + 2), scheme->GetColor(c.fill)) << c.price << " / " << c.ref;
        if (c.fill == 28) SavePicture(pane, "signal-table-limit-up.png");
    }
}

// Scrolling by rows and pages stops at the last page; a row arriving on
// top while later rows are shown keeps the same rows in view.
TEST_F(SignalTable, ScrollStopsAtTheLastPageAndNewRowsKeepTheView) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 760, 200);
    ASSERT_NE(pane, nullptr);
    Run(600);
    CSignalTableWnd& table = pane->GetTable();
    const int n = table.GetSource().GetRowCount();
    const int v = table.GetVisibleRowCount();
    ASSERT_GT(v, 0);
    ASSERT_GE(n, std::max(2 * v + 2, v + 8)) << "rows " << n << ", view " << v;
    table.Scroll(6, 0);
    EXPECT_EQ(table.GetTopRow(), v) << "page down from the top";
    table.Scroll(12, 0);
    EXPECT_EQ(table.GetTopRow(), n - v);
    table.Scroll(2, 0);
    EXPECT_EQ(table.GetTopRow(), n - v) << "line down on the last page";
    table.Scroll(9, 5);
    EXPECT_EQ(table.GetTopRow(), 5);
    EXPECT_TRUE(table.OnAlertTicksAdded(0));
    EXPECT_EQ(table.GetTopRow(), 6);
    // a tab of the other alert: its rows are not touched
    table.SelectTab(1);
    EXPECT_FALSE(table.OnAlertTicksAdded(1));
    EXPECT_EQ(table.GetTopRow(), 6);
}

// A column narrower than "國..." shows "..." in its title and its cells.
TEST_F(SignalTable, ANarrowColumnShowsDots) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_GT(table.GetSource().GetRowCount(), 2);
    CSignalModeData* settings = pane->GetSignalModeData();
    int priceColumn = -1;
    CUIntArray widths;
    for (int k = 0; k < 8; ++k) {
        if (table.FieldAt(k) == 2) priceColumn = k;
        widths.Add(!table.IsColumnShown(k) ? 0 : table.FieldAt(k) == 2 ? 14 : 90);
    }
    ASSERT_GE(priceColumn, 0);
    settings->SetColumnWidths(table.GetSelectedTab(), widths);
    table.LayoutColumns();
    CGridBaseWnd::Column column;
    ASSERT_TRUE(table.GetColumnInfo(priceColumn, &column));
    ASSERT_EQ(column.width, 14);
    std::vector<win32ui::DrawnText> drawn;
    win32ui::SetTextRecorder([&](const win32ui::DrawnText& d) { drawn.push_back(d); });
    CMemDC mem;
    CRect client;
    table.GetClientRect(&client);
    table.PrintTo(mem.GetDC(client.Width(), client.Height()));
    win32ui::SetTextRecorder({});
    RECT cell;
    ASSERT_TRUE(table.GetCellRect(0, priceColumn, &cell));
    int dots = 0, other = 0;
    for (const win32ui::DrawnText& d : drawn) {
        if (d.cell.left < cell.left - 2 || d.cell.right > cell.right + 2 || d.text.empty()) continue;
        (d.text == "..." ? dots : other) += 1;
    }
    EXPECT_GE(dots, 3) << "the title and the rows";
    EXPECT_EQ(other, 0);
    SavePicture(pane, "signal-table-narrow.png");
}

} // namespace
