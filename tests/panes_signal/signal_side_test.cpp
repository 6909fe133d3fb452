// The signal table's side controls in the signal pane over the simulated
// market: the scroll bar and the newest-row button while rows do not fit, the
// column arrows while columns do not fit, the row tips, and a picture.
#include "panes/signal/signalmodedata.h"
#include "panes/signal/signalpanewnd.h"

#include "common/paint/colorset.h"
#include "dizi/fontref.h"
#include "resources/strings.h"
#include "ridaravir/drawfunc.h"
#include "signal_fixture.h"
#include "win32/tooltip.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class SignalSide : public signaltest::SignalPaneFixture {};

CRect PaneRect(CSignalPaneWnd* pane, CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    pane->ScreenToClient(&r);
    return r;
}

// Rows beyond the view: the scroll bar and the newest-row button stand at
// the pane's right edge, the table gives up their width; the bar pages the
// table and the button brings back the newest row.
TEST_F(SignalSide, ScrollBarAndNewestButtonFollowTheRows) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 760, 260);
    ASSERT_NE(pane, nullptr);
    Run(600);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_TRUE(table.RowsExceedView());
    CRect client;
    pane->GetClientRect(&client);
    CSignalScrollBar& bar = table.GetScrollBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    ASSERT_TRUE(table.GetTopButton().IsWindowVisible());
    EXPECT_EQ(PaneRect(pane, bar).left, client.right - 16);
    EXPECT_EQ(PaneRect(pane, table).Width(), client.Width() - 16);
    EXPECT_EQ(PaneRect(pane, table.GetTopButton()).bottom, PaneRect(pane, bar).top);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(bar.GetScrollInfo(&info));
    EXPECT_EQ(info.nMax, table.GetSource().GetRowCount() - 1);
    EXPECT_EQ(static_cast<int>(info.nPage), table.GetVisibleRowCount());
    EXPECT_EQ(info.nPos, 0);

    // The bar's page-down reaches the pane, which hands it to the table.
    const int n = table.GetSource().GetRowCount();
    const int v = table.GetVisibleRowCount();
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(table.GetTopRow(), n - v < v ? n - v : v);
    ASSERT_TRUE(bar.GetScrollInfo(&info));
    EXPECT_EQ(info.nPos, table.GetTopRow());
    pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), reinterpret_cast<LPARAM>(bar.m_hWnd));
    EXPECT_EQ(table.GetTopRow(), std::min(7, n - v));
    table.GetTopButton().SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(table.GetTopRow(), 0);
    SavePicture(pane, "signal-table-side.png");

    // The scrolling view hides every side control; the table comes back with them.
    CSignalModeData edited;
    edited.CopyFrom(*pane->GetSignalModeData());
    edited.SetType(2);
    pane->ApplyModeData(&edited);
    for (CWnd* side : {static_cast<CWnd*>(&bar), static_cast<CWnd*>(&table.GetTopButton()),
                       static_cast<CWnd*>(&table.GetArrowButton(0)), static_cast<CWnd*>(&table.GetArrowButton(1))})
        EXPECT_FALSE(side->IsWindowVisible());
    edited.SetType(1);
    pane->ApplyModeData(&edited);
    EXPECT_TRUE(bar.IsWindowVisible());

    // Tall enough for every row: no bar, no button, the full width.
    const int tall = (n + 4) * table.GetRowHeight() + 200;
    pane->GetParent()->MoveWindow(0, 0, 760, tall, FALSE);
    pane->MoveWindow(0, 0, 760, tall, TRUE);
    ASSERT_FALSE(table.RowsExceedView());
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_FALSE(table.GetTopButton().IsWindowVisible());
    EXPECT_EQ(PaneRect(pane, table).Width(), 760);
    // No rows at all: still hidden, the bar's range ends at 0.
    table.Reset();
    ASSERT_EQ(table.GetSource().GetRowCount(), 0);
    table.UpdateScrollBar();
    EXPECT_FALSE(bar.IsWindowVisible());
    ASSERT_TRUE(bar.GetScrollInfo(&info));
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 0);
    EXPECT_EQ(info.nPos, 0);
}

// Columns wider than the pane: the arrows stand in the header's height at
// the right; next scrolls a column on and enables previous; the tab keeps
// its start column.
TEST_F(SignalSide, ColumnArrowsStepTheScrolledColumns) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 300, 420);
    ASSERT_NE(pane, nullptr);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_TRUE(table.ColumnsExceedWidth());
    CSignalArrowButton& prev = table.GetArrowButton(0);
    CSignalArrowButton& next = table.GetArrowButton(1);
    ASSERT_TRUE(prev.IsWindowVisible());
    ASSERT_TRUE(next.IsWindowVisible());
    EXPECT_EQ(PaneRect(pane, next).top, PaneRect(pane, prev).bottom);
    EXPECT_FALSE(prev.IsWindowEnabled());
    EXPECT_TRUE(next.IsWindowEnabled());
    const int first = table.GetScrollColumn();
    const int last = table.GetColumnCount() - 1;
    ASSERT_FALSE(table.GetColumn(last)->fullyVisible);
    // Next steps on until the last column shows whole.
    for (int i = 0; i < 8 && next.IsWindowEnabled(); ++i)
        next.SendMessage(BM_CLICK, 0, 0);
    EXPECT_TRUE(table.GetColumn(last)->fullyVisible);
    EXPECT_FALSE(next.IsWindowEnabled());
    EXPECT_TRUE(prev.IsWindowEnabled());
    CSignalModeData* settings = pane->GetSignalModeData();
    ASSERT_GT(settings->GetStartColumn().GetSize(), 0);
    EXPECT_EQ(static_cast<int>(settings->GetStartColumn()[0]), table.GetScrollColumn());
    SavePicture(pane, "signal-table-arrows.png");
    // The strip's tab menu names the tabs as the pane does.
    EXPECT_EQ(pane->GetTabCtrl().GetMenuText(0), CStrUtil::LoadResourceString(47331));
    EXPECT_EQ(pane->GetTabCtrl().GetMenuText(2), CString("盤中創新低"));
    for (int i = 0; i < 8 && prev.IsWindowEnabled(); ++i)
        prev.SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(table.GetScrollColumn(), first);
    EXPECT_FALSE(table.GetColumn(last)->fullyVisible);

    // Wide enough: no arrows.
    pane->GetParent()->MoveWindow(0, 0, 2000, 420, FALSE);
    pane->MoveWindow(0, 0, 2000, 420, TRUE);
    EXPECT_FALSE(table.ColumnsExceedWidth());
    EXPECT_FALSE(next.IsWindowVisible());
}

// The arrow images: column direction + 2 x style, row 1 when disabled.
TEST(SignalArrowButton, CellsFollowDirectionStyleAndState) {
    struct Case {
        int direction, style;
        BOOL enabled;
        CPoint cell;
    } cases[] = {
        {0, 0, TRUE, {0, 0}},   {1, 0, TRUE, {16, 0}},  {0, 1, TRUE, {32, 0}},
        {0, 2, TRUE, {64, 0}},  {1, 2, FALSE, {80, 9}}, {1, 4, TRUE, {48, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSignalArrowButton::CellOf(c.direction, c.style, c.enabled), c.cell)
            << c.direction << " " << c.style << " " << c.enabled;
}

// A row's tip: one "title :  value" line per shown column, the change ratio
// with its percent sign, the caption without its id, the message last.
TEST_F(SignalSide, RowTipListsTheShownColumns) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    ASSERT_GT(table.GetSource().GetRowCount(), 0);
    RECT cell;
    ASSERT_TRUE(table.GetCellRect(0, 0, &cell));
    TOOLINFO info{};
    EXPECT_EQ(table.OnToolHitTest(CPoint(cell.left + 2, (cell.top + cell.bottom) / 2), &info), 0);
    ASSERT_TRUE(table.GetCellRect(1, 2, &cell));
    EXPECT_EQ(table.OnToolHitTest(CPoint(cell.left + 2, (cell.top + cell.bottom) / 2), &info), 1002);
    EXPECT_EQ(table.OnToolHitTest(CPoint(2, 2), &info), -1) << "the header has no tip";

    const CSignalRecord& row = table.GetSource().GetRow(0);
    const std::string tip = table.GetTipText(0).GetString();
    const std::string time = std::string(CStrUtil::LoadResourceString(42051).GetString()) + " :  " +
                             row.timeText.GetString() + "\r";
    EXPECT_EQ(tip.rfind(time, 0), 0u) << tip;
    CString ratio = CStrUtil::LoadResourceString(42055);
    ratio.Remove('%');
    EXPECT_NE(tip.find(std::string(ratio.GetString()) + " :  " + row.ratioText.GetString() + "%\r"),
              std::string::npos)
        << tip;
    CString name = row.caption;
    if (name.Find('(') >= 0) name = name.Left(name.Find('('));
    EXPECT_NE(tip.find(std::string(" :  ") + name.GetString() + "\r"), std::string::npos) << tip;
    const std::string message = row.message.GetString();
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(tip.substr(tip.size() - message.size()), message);
}

// The name under the pointer is underlined in its colour until the pointer
// leaves it (another cell, the window, or found gone by the hover timer);
// the blank part of the cell after the name is no name.
TEST_F(SignalSide, NameUnderThePointerIsUnderlinedUntilItLeaves) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    Run(60);
    CSignalTableWnd& table = pane->GetTable();
    CSignalTableSource& rows = table.GetSource();
    int nameColumn = -1;
    for (int k = 0; k < table.GetColumnCount(); ++k)
        if (table.FieldAt(k) == 1)
            nameColumn = k;
    ASSERT_GE(nameColumn, 0);
    // a row whose name leaves blank room after it in the cell
    CClientDC screen(&table);
    CFontRef* font = pane->GetSignalModeData()->GetFont(0);
    ASSERT_NE(font, nullptr);
    RECT cell{};
    int row = -1;
    for (int r = 0; r < std::min(table.GetVisibleRowCount(), rows.GetRowCount()) && row < 0; ++r) {
        ASSERT_TRUE(table.GetCellRect(r, nameColumn, &cell));
        if (font->CalcTextSize(&screen, rows.GetRow(table.GetTopRow() + r).caption).cx + 8 < cell.right - cell.left)
            row = r;
    }
    ASSERT_GE(row, 0) << "every name fills its cell";
    const int middle = (cell.top + cell.bottom) / 2;
    const CPoint onName(cell.left + 4, middle);
    const CPoint blank(cell.right - 3, middle);
    CColorSet* scheme = GetColorSetOfWnd(&table);
    ASSERT_NE(scheme, nullptr);
    const COLORREF colour = GetSymbolNameColor(rows.GetRow(table.GetTopRow() + row).targetId, scheme);
    CMemDC mem;
    CRect client;
    table.GetClientRect(&client);
    // pixels of the name colour on the line two pixels above the cell's bottom
    auto underline = [&] {
        CDC* dc = mem.GetDC(client.Width(), client.Height());
        table.PrintTo(dc);
        int n = 0;
        for (int x = cell.left; x < cell.right; ++x)
            n += dc->GetPixel(x, cell.bottom - 2) == colour;
        return n;
    };
    const int plain = underline();

    table.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
    EXPECT_EQ(table.GetHoverRow(), row);
    EXPECT_EQ(table.NameRowAt(onName), table.GetTopRow() + row);
    EXPECT_GT(underline(), plain + 4);

    table.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(blank.x, blank.y));
    EXPECT_EQ(table.GetHoverRow(), -1) << "the blank after the name";
    EXPECT_EQ(table.NameRowAt(blank), -1) << "a click there is no click on the name";
    EXPECT_EQ(underline(), plain);

    table.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
    ASSERT_EQ(table.GetHoverRow(), row);
    table.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(table.GetHoverRow(), -1) << "the pointer left the table";

    // the hover timer finds the pointer elsewhere (the header) and clears it
    table.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
    ASSERT_EQ(table.GetHoverRow(), row);
    CPoint header(onName.x, 2);
    table.ClientToScreen(&header);
    ::SetCursorPos(header.x, header.y);
    table.SendMessage(WM_TIMER, CSignalTableWnd::kHoverTimer, 0);
    EXPECT_EQ(table.GetHoverRow(), -1);
    // while the pointer stays on the name the timer keeps it
    CPoint back = onName;
    table.ClientToScreen(&back);
    ::SetCursorPos(back.x, back.y);
    table.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
    table.SendMessage(WM_TIMER, CSignalTableWnd::kHoverTimer, 0);
    EXPECT_EQ(table.GetHoverRow(), row);
    SavePicture(pane, "signal-table-hover.png");
}

// Every shown tab of the strip has a tip: "全部" for tab 0, the alert
// symbol's name with its values for the others, asked when the tip shows.
TEST_F(SignalSide, EveryTabHasTheTipThePaneGivesIt) {
    CSignalPaneWnd* pane = MakePane({"AL000001.TW", "AL000002.TW"}, 900, 420);
    ASSERT_NE(pane, nullptr);
    CSignalTabCtrl& tabs = pane->GetTabCtrl();
    ASSERT_EQ(tabs.GetTabCount(), 3);
    CQVToolTip& tips = tabs.GetTabTips();
    ASSERT_TRUE(tips.GetSafeHwnd());
    EXPECT_EQ(tips.GetToolCount(), 3);
    for (int i = 0; i < tabs.GetTabCount(); ++i) {
        SCOPED_TRACE(i);
        const CRect r = tabs.GetTabTipRect(i);
        ASSERT_FALSE(r.IsRectEmpty());
        // the tool of the tab lies where a click picks the tab
        const CPoint inside(r.left + r.Width() / 2 + 2, r.top + r.Height() / 2);
        EXPECT_EQ(tabs.HitTestTab(inside, nullptr), i);
        TOOLINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(tips.HitTest(&tabs, inside, &info));
        EXPECT_EQ(info.uId, static_cast<UINT_PTR>(i) + 1);
        // the text the tip asks for
        NMTTDISPINFOA ask{};
        ask.hdr.hwndFrom = tips.GetSafeHwnd();
        ask.hdr.idFrom = info.uId;
        ask.hdr.code = TTN_NEEDTEXTA;
        tabs.SendMessage(WM_NOTIFY, info.uId, reinterpret_cast<LPARAM>(&ask));
        CString expected;
        ASSERT_TRUE(pane->GetTabText(i, expected));
        ASSERT_NE(ask.lpszText, nullptr);
        EXPECT_STREQ(ask.lpszText, expected.GetString());
    }
    // the pointer resting on tab 2 shows its tip
    const CRect second = tabs.GetTabTipRect(2);
    tips.SendMessage(TTM_SETDELAYTIME, TTDT_INITIAL, 20);
    win32ui::SimulateMouse(tabs.m_hWnd, WM_MOUSEMOVE, second.CenterPoint().x, second.CenterPoint().y);
    EXPECT_TRUE(win32ui::PumpMessagesUntil([&] { return tips.IsWindowVisible() != FALSE; }, 3000));
    TOOLINFO current{};
    current.cbSize = sizeof(current);
    ASSERT_TRUE(tips.SendMessage(TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&current)));
    EXPECT_EQ(current.uId, 3u);
    // laying the strip out again with the tabs in place keeps the tip
    tabs.RecalcTabLayout();
    EXPECT_TRUE(tips.IsWindowVisible());
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir && tips.IsWindowVisible()) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tips.m_hWnd, (std::string(dir) + "/signal-tab-tip.png").c_str()));
    }

    CString first;
    pane->GetTabText(0, first);
    EXPECT_EQ(first, CStrUtil::LoadResourceString(47331));
    CString low;
    pane->GetTabText(2, low);
    EXPECT_NE(low.Find("盤中創新低"), -1) << low.GetString();

    // a strip too narrow for every tab: only the shown tabs have tips
    pane->MoveWindow(0, 0, 90, 300);
    EXPECT_LT(tabs.GetVisibleCount(), tabs.GetTabCount());
    EXPECT_EQ(tips.GetToolCount(), tabs.GetVisibleCount());
}

} // namespace
