// The sector pane in a pane frame over the simulated exchange with a stock
// manager: the group from a legacy id, its rows and bars against the quotes,
// header sorting, value types by keys and rotation, live updates with their
// marks, the layout rules, printing, and the pure rules of the member list
// and the bar chart by tables.
#include "panes/sector/sectormodedata.h"
#include "panes/sector/sectorpanewnd.h"
#include "panes/sector/sectorsheet.h"
#include "qvcommon/qvcommon.h"

#include "common/base/appwnd.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "dizi/fontref.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "ridaravir/drawfunc.h"
#include "pane_fixtures.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tests share one route: MakePane builds a settings record and a framed pane, Run moves the
// simulated exchange on, and the checks then read the pane's list, chart and settings. Input goes
// in through SendMessage, which returns only after the handler is done, so a result can be checked
// on the next line. Tests which need valid quotes or moving prices call Run before they compare.
class SectorPane : public sorvik::test::PaneFrameFixture {
protected:
    SectorPane() : PaneFrameFixture({.afterConnect = false}) {}
    // A sector pane in a frame under a frame manager (grids count rows only there).
    CSectorPaneWnd* MakePane(const char* groupId, const char* groupIdx, const char* subIdx, int layout,
                             int width = 760, int height = 520) {
        // The settings must be complete before the pane exists, as the group is resolved while it
        // is being made: the tests find sectors right after this call. Nothing here deletes the
        // record; tests reach the pane's settings through GetSettings.
        auto* data = new CSectorModeData;
        data->SetInit(1);
        // The commands test relies on this 14: it expects a larger size after the enlarging
        // command and exactly 14 after the reducing one.
        data->SetFontSize(14);
        data->SetTextFontFace(CStrUtil::LoadResourceString(36021));
        data->SetDigitFontFace(CStrUtil::LoadResourceString(36022));
        // Either a legacy id is passed with both indexes empty, or an empty id with both indexes,
        // such as "1" and "1,1".
        data->SetGroupID(groupId);
        data->SetGroupIdx(groupIdx);
        data->SetGroupSubIdx(subIdx);
        // Layout 1 shows the list alone with its bar column, layout 2 the list with the chart
        // below it.
        data->SetLayout(layout);
        return PaneFrameFixture::MakePane<CSectorPaneWnd>(9, data, width, height, "sector pane");
    }
    // Imitates the grid's own header notice. The notification code travels in wParam and the
    // record in lParam. The record may live on the stack because SendMessage is synchronous.
    static void ClickHeader(CSectorPaneWnd* pane, int column) {
        GRIDNOTIFY record{pane->GetMemberList().m_hWnd, CSectorPaneWnd::kListId, static_cast<UINT>(column)};
        pane->SendMessage(WM_NOTIFY, GN_HEADERCLICK, reinterpret_cast<LPARAM>(&record));
    }
    // Reads the ids by display position, not by position in the group, so comparing two results
    // shows whether a sort has moved anything.
    static std::vector<std::string> DisplayIds(CSectorPaneWnd* pane) {
        std::vector<std::string> ids;
        for (int i = 0; i < pane->GetSectorCount(); ++i) {
            CString id;
            pane->GetSectorID(i, id);
            ids.emplace_back(id.GetString());
        }
        return ids;
    }
    // GetWindowRect answers in screen coordinates, so the rectangle is mapped back into the pane's
    // client area, where the layout rules are stated and where the printed picture has its origin.
    static CRect ChildRect(CSectorPaneWnd* pane, CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        pane->ScreenToClient(&r);
        return r;
    }
    // Counts exact matches only, with right and bottom exclusive as in any Windows rectangle. A 10
    // by 5 rectangle filled with the colour gives 50.
    int CountColour(CDC* dc, const CRect& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += dc->GetPixel(x, y) == colour;
        return n;
    }
    static void SavePicture(CSectorPaneWnd* pane, const char* name) {
        PaneFrameFixture::SavePicture(pane->m_hWnd, name);
    }
};

TEST_F(SectorPane, ALegacyGroupIdLoadsTheMarketIndexesWithTheirQuotes) {
    // The id is in lower case here and in upper case in other tests; both must find the same
    // group.
    CSectorPaneWnd* pane = MakePane("g10010025", "", "", 2);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    // The legacy id is converted once: it becomes group "1" with sub-group key "1,2", and the id
    // itself is emptied so that only the new form remains.
    EXPECT_EQ(settings->GetGroupIdx(), "1");
    EXPECT_EQ(settings->GetGroupSubIdx(), "1,2");
    EXPECT_EQ(settings->GetGroupID(), "");
    EXPECT_EQ(pane->GetTitle(), "上市類股市場指數");
    EXPECT_EQ(DisplayIds(pane), (std::vector<std::string>{"TSE.TW", "OTC.TW", "TW50.TW"}));
    EXPECT_EQ(pane->GetSectorName(0), "加權指數");
    ASSERT_NE(pane->GetBenchmarkKey(0), nullptr);  // listed market: the weighted index
    EXPECT_EQ(pane->GetBenchmarkKey(1), nullptr);
    EXPECT_TRUE(pane->HasSubscription());
    CString title;
    pane->GetPaneTitle(&title, FALSE);
    EXPECT_EQ(title, "上市類股市場指數 類股");

    // The comparisons below need a valid quote on each key, so the exchange runs first.
    Run(30);
    CSectorMemberListWnd& list = pane->GetMemberList();
    ASSERT_EQ(list.GetRowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        CStockKey* key = pane->GetSectorKey(row);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->IsQuoteValid());
        CString price;
        // The row has to show the very text the key formats, so the expected value is taken from
        // the key rather than written down; simulated prices move.
        key->GetFieldString(48, price, 0);
        EXPECT_EQ(list.GetRow(row)->price, price) << row;
        // Field 79 holds hundredths of a percent as an integer: 327 is a bar value of 3.27.
        const int ratio = key->GetField(79);
        EXPECT_DOUBLE_EQ(pane->GetBarChart().GetValue(row), ratio * 0.01) << row;
    }
    // The share of the market's turnover, yesterday's share and the change
    // between them: the weighted index holds its whole market.
    for (int row = 0; row < 3; ++row) {
        CStockKey* key = pane->GetSectorKey(row);
        // Field 159 is in hundredths of a percent, so 2550 means 25.5. Field 177 is read as text
        // holding a fraction, so "0.25" means 25 percent. Both are brought to percent before they
        // are compared with the columns.
        const double share = key->GetField(159) * 0.01;
        CString before;
        key->GetFieldString(177, before, 0);
        EXPECT_GT(share, 0) << row;
        EXPECT_DOUBLE_EQ(list.GetColumnValue(0, row), share) << row;
        EXPECT_DOUBLE_EQ(list.GetColumnValue(1, row), std::atof(before.GetString()) * 100) << row;
        // The change is a difference of two rounded doubles, so it gets a small tolerance, while
        // the two shares must match to double precision.
        EXPECT_NEAR(list.GetColumnValue(2, row), share - std::atof(before.GetString()) * 100, 1e-9) << row;
    }
    // Row 0 is TSE.TW, the weighted index, in the order checked above.
    EXPECT_DOUBLE_EQ(list.GetColumnValue(0, 0), 100.0);
    EXPECT_DOUBLE_EQ(list.GetColumnValue(1, 0), 100.0);
}

TEST_F(SectorPane, ClicksOnANameOrABarSelectTheSector) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    Run(10);
    CSectorMemberListWnd& list = pane->GetMemberList();
    RECT cell;
    // The cell's position is asked from the list, so the test does not depend on font or column
    // widths.
    ASSERT_TRUE(list.GetCellRect(2, 0, &cell));
    const CPoint onName((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // The move comes before the button, as with a real mouse, and sets the hover row on its own
    // without selecting anything yet.
    list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(onName.x, onName.y));
    EXPECT_EQ(list.GetHoverRow(), 2);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onName.x, onName.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onName.x, onName.y));
    CString id;
    pane->GetSectorID(2, id);
    // The click has to reach three places: the id stored in the settings, the list's selected row
    // and its cursor row. The last two agree here because the list is still at its top.
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(0), id);
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_EQ(list.GetCursorRow(), 2);

    // The chart lays out its slots when drawn; a click on a bar's middle half.
    CSectorBarChartWnd& chart = pane->GetBarChart();
    CRect area;
    chart.GetClientRect(&area);
    CMemDC mem;
    CDC* dc = mem.GetDC(area.Width(), area.Height());
    ASSERT_NE(dc, nullptr);
    chart.DrawTo(dc);
    RECT slot;
    chart.GetSlotRect(5, &slot);
    // An empty slot would make the midpoint below meaningless, so the test stops here if the
    // drawing produced none.
    ASSERT_FALSE(::IsRectEmpty(&slot));
    const CPoint onBar((slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2);
    // With a slot from 100 to 140 the middle half is 110 to 130: the centre at 120 hits the bar,
    // and the left edge at 100 misses it.
    EXPECT_EQ(chart.HitTestBar(onBar), 5);
    EXPECT_EQ(chart.HitTestBar(CPoint(slot.left, onBar.y)), -1);  // outside the middle half
    // The chart acts on the button press alone; no release is sent. The choice goes through to the
    // settings and also moves the list's selection.
    chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onBar.x, onBar.y));
    pane->GetSectorID(5, id);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(0), id);
    EXPECT_EQ(list.GetSelectedRow(), 5);
    // Its tip names the sector and its value.
    const CString tip = chart.GetTipText(5);
    // Find gives -1 when the text does not occur, so anything else means the tip contains it.
    EXPECT_NE(tip.Find(pane->GetSectorName(5)), -1) << tip.GetString();
    EXPECT_NE(tip.Find("漲跌幅"), -1) << tip.GetString();
}

TEST_F(SectorPane, AClickTellsThePaneOnlyWhenTheSelectionMovesToAnotherSector) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    Run(10);
    CSectorMemberListWnd& list = pane->GetMemberList();
    CSectorModeData* settings = pane->GetSettings();
    // The lambda returns nothing because ASSERT_TRUE needs a void function. If the assertion
    // fails, it leaves the lambda and not the test.
    auto clickName = [&](int row) {
        RECT cell;
        ASSERT_TRUE(list.GetCellRect(row, 0, &cell));
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        list.SendMessage(WM_MOUSEMOVE, 0, at);
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list.SendMessage(WM_LBUTTONUP, 0, at);
    };
    // The ids are read before any click so that the later checks compare against fixed values.
    // Despite the names, these are display rows 2 and 4, counted from 0.
    CString second, fourth;
    pane->GetSectorID(2, second);
    pane->GetSectorID(4, fourth);
    clickName(2);
    ASSERT_EQ(settings->GetActiveSymbolID(0), second);
    // The pane selects another sector by itself (a linked page's symbol):
    // a click back on the earlier one is a new choice and is stored.
    list.SelectSymbol(fourth);
    ASSERT_EQ(list.GetSelectedRow(), 4);
    // The stored id is brought in line with the selection by hand, so the next check can only pass
    // if the click itself stores row 2 again.
    settings->SetActiveSymbolID(0, fourth);
    clickName(2);
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_EQ(settings->GetActiveSymbolID(0), second);
    // A click on the sector already selected stores nothing again.
    settings->SetActiveSymbolID(0, "");
    clickName(2);
    EXPECT_EQ(settings->GetActiveSymbolID(0), "");
    // Nor does a key that leaves the selection where it is.
    list.SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
    list.SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
    EXPECT_EQ(settings->GetActiveSymbolID(0), "");
    // A key that does move the selection counts like a click: it goes from row 2 to row 3, and the
    // new id is stored.
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    CString third;
    pane->GetSectorID(3, third);
    EXPECT_EQ(settings->GetActiveSymbolID(0), third);
}

TEST_F(SectorPane, HeaderClicksSortDescendingAscendingThenListOrder) {
    CSectorPaneWnd* pane = MakePane("G10010025", "", "", 2);
    ASSERT_NE(pane, nullptr);
    Run(5);
    // Taken before the first header click, this is the order the third click has to restore.
    const std::vector<std::string> listOrder = DisplayIds(pane);
    // The raw integer of field 48 is sorted, not its text, because as text "99.50" would come
    // after "100.00".
    std::vector<std::pair<int, std::string>> prices;
    for (int i = 0; i < 3; ++i)
        prices.emplace_back(pane->GetSectorKey(i)->GetField(48), listOrder[static_cast<size_t>(i)]);
    std::sort(prices.begin(), prices.end());
    std::vector<std::string> ascending;
    for (auto& p : prices)
        ascending.push_back(p.second);
    // Built by walking the ascending order backwards, so the two expectations are exact mirrors.
    const std::vector<std::string> descending(ascending.rbegin(), ascending.rend());

    // Each entry is the state after one more click on the same header: 1 is larger first, 2 is
    // smaller first, and 0 is unsorted, for which the column becomes -1.
    struct Step {
        int direction;
        int column;
        std::vector<std::string> order;
    } steps[] = {{1, 2, descending}, {2, 2, ascending}, {0, -1, listOrder}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.direction);
        ClickHeader(pane, 2);
        // The direction and column are kept in the settings, and the list holds the sorted column
        // too; both have to change with each click.
        EXPECT_EQ(pane->GetSettings()->GetSortType(), s.direction);
        EXPECT_EQ(pane->GetSettings()->GetSortColumn(), s.column);
        EXPECT_EQ(pane->GetMemberList().GetSortColumn(), s.column);
        EXPECT_EQ(DisplayIds(pane), s.order);
        // The rows follow the display order.
        CString price;
        // Checking the first row's price against the first key shows that rows were refilled after
        // the keys moved. Without that the ids could be right and the texts stale.
        pane->GetSectorKey(0)->GetFieldString(48, price, 0);
        EXPECT_EQ(pane->GetMemberList().GetRow(0)->price, price);
    }
    // A reload of the symbol tables keeps the order the list is sorted in.
    ClickHeader(pane, 2);
    // The list was unsorted after the third click, so this fourth one starts the cycle again with
    // larger values first.
    ASSERT_EQ(DisplayIds(pane), descending);
    // The notice is sent straight to the pane, so the reload is finished before the next line.
    pane->SendMessage(WM_QUOTE_NOTIFY, VDS_SYMBOL_TABLE, 0);
    EXPECT_EQ(DisplayIds(pane), descending);
    EXPECT_EQ(pane->GetMemberList().GetSortColumn(), 2);
    EXPECT_EQ(pane->GetSettings()->GetSortType(), 1);
}

TEST_F(SectorPane, ValueTypesStepByKeysAndRotateOnTheTimer) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    ASSERT_GE(pane->GetSectorCount(), 10);
    // Type numbers start at 1 and tab indexes at 0, so type 2 belongs to tab 1 throughout this
    // test.
    EXPECT_EQ(pane->GetTabCtrl().GetTabCount(), 3);
    EXPECT_EQ(settings->GetType(), 1);
    // The message is only put before the filter and not dispatched. Space must be claimed by the
    // pane, while a digit must stay free for typing a symbol.
    MSG typed{pane->m_hWnd, WM_CHAR, ' ', 0, 0, {0, 0}};
    EXPECT_TRUE(pane->WantsMessage(&typed));  // not taken for symbol entry
    typed.wParam = '2';
    EXPECT_FALSE(pane->WantsMessage(&typed));
    pane->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), 1);
    // Backspace steps down and wraps: from 2 the first press gives 1 and the second gives 3.
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(settings->GetType(), 3);
    EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), 2);

    // Rotation off: the timer leaves the type alone.
    pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
    EXPECT_EQ(settings->GetType(), 3);
    // The strip's rotation button switches it on; then 3 -> 1 -> 2 -> 3.
    pane->SendMessage(WM_COMMAND, MAKEWPARAM(CSectorPaneWnd::kTabId, CQVTabCtrl::kRotateSwitched), 0);
    ASSERT_EQ(settings->GetChartRotate(), 1);
    // The type is still 3 from the backspaces, so the first tick has to wrap to 1.
    for (int expected : {1, 2, 3, 1}) {
        pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
        EXPECT_EQ(settings->GetType(), expected);
        EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), expected - 1);
    }
    // Type 2 draws the fixed 0..100 share axis.
    settings->SetType(2);
    // SetType changes only the record; the chart takes its new range when it is refreshed.
    pane->GetBarChart().Refresh();
    EXPECT_EQ(pane->GetBarChart().GetRangeMax(), 100);
    EXPECT_EQ(pane->GetBarChart().GetRangeMin(), 0);
}

// The value-type strip follows the settings' Type within its tabs: a Type of
// 0 or beyond the tabs keeps the selection, a national index has one tab,
// and a strip whose parent is no pane keeps its selection.
TEST_F(SectorPane, TheTabStripFollowsTheTypeWithinItsTabs) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    CSectorTabCtrl& tabs = pane->GetTabCtrl();
    settings->SetType(2);
    // The argument picks the set of tabs: 0 gives the three value types, 1 the single tab of a
    // national index. Filling also selects the tab for the current type, here index 1 for type 2.
    tabs.FillTabs(0);
    ASSERT_EQ(tabs.GetTabCount(), 3);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // Three tabs accept types 1 to 3. Type 0 would be index -1 and type 4 index 3, so neither may
    // move the selection.
    for (int type : {0, 4, -1}) {
        settings->SetType(type);
        tabs.SelectTypeTab();
        EXPECT_EQ(tabs.GetCurSel(), 1) << type;
    }
    settings->SetType(1);
    tabs.FillTabs(1);
    ASSERT_EQ(tabs.GetTabCount(), 1);
    EXPECT_EQ(tabs.GetTabText(0), CStrUtil::LoadResourceString(40311));
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Type 3 is valid in general but would be index 2 in a strip with one tab, so the limit must
    // come from the actual tab count.
    settings->SetType(3);
    tabs.SelectTypeTab();
    EXPECT_EQ(tabs.GetCurSel(), 0);

    CSectorTabCtrl loose;
    // The strip is created under the pane's parent instead of the pane, so it finds no settings.
    // Filling and selecting must cope with that null.
    ASSERT_TRUE(loose.Create(WS_CHILD, CRect(0, 0, 200, 18), pane->GetParent(), 9999));
    EXPECT_EQ(loose.GetSettings(), nullptr);
    loose.FillTabs(0);
    loose.SetCurSel(2);
    loose.SelectTypeTab();
    EXPECT_EQ(loose.GetCurSel(), 2);
    // The window is destroyed explicitly while its object and its parent still exist.
    loose.DestroyWindow();
}

TEST_F(SectorPane, LiveQuotesRefreshRowsAndMarksExpire) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    CSectorMemberListWnd& list = pane->GetMemberList();
    // Only rows on the shown page take marks, so the search below is limited to them.
    const int visible = list.GetVisibleRowCount();
    ASSERT_GT(visible, 0);
    bool marked = false;
    // When a price will change is not known in advance, so the exchange advances one step at a
    // time, up to 20, and the search ends at the first mark in the price column.
    for (int s = 0; s < 20 && !marked; ++s) {
        Run(1);
        // The smaller of the two counts is used because a page can have room for more rows than
        // the list holds.
        for (int row = 0; row < std::min(visible, list.GetRowCount()); ++row)
            marked = marked || list.IsMarked(row, 2);
    }
    EXPECT_TRUE(marked);
    // Every shown text is the key's own.
    for (int row = 0; row < list.GetRowCount(); ++row) {
        CString price;
        pane->GetSectorKey(row)->GetFieldString(48, price, 0);
        EXPECT_EQ(list.GetRow(row)->price, price) << row;
    }
    // Marks live one to two seconds.
    const long long now = static_cast<long long>(CTime::GetCurrentTime().GetTime());
    // Time is counted in whole seconds, so two seconds past now lies beyond the life of any mark
    // set up to this point.
    list.ExpireMarks(now + 2);
    for (int row = 0; row < list.GetRowCount(); ++row)
        for (int column = 0; column < 10; ++column)
            EXPECT_FALSE(list.IsMarked(row, column)) << row << "," << column;
    // A row off the shown page takes no mark.
    if (list.GetRowCount() > visible) {
        // Visible rows run from 0 to visible - 1, so this index is the first one below the page.
        EXPECT_FALSE(list.FlashCell(visible, -1));
    }
    // A column of -1 is accepted, while 10 is refused because the columns run from 0 to 9.
    EXPECT_TRUE(list.FlashCell(0, -1));
    EXPECT_FALSE(list.FlashCell(0, 10));

    // The tab left and shown again: the sectors are subscribed anew and keep updating.
    pane->SetSubscribed(FALSE);
    Run(2);
    pane->SetSubscribed(TRUE);
    // Marks left from before the pause are expired first, so a mark found below must come from the
    // new subscription.
    list.ExpireMarks(static_cast<long long>(CTime::GetCurrentTime().GetTime()) + 2);
    marked = false;
    for (int s = 0; s < 20 && !marked; ++s) {
        Run(1);
        for (int row = 0; row < std::min(visible, list.GetRowCount()); ++row)
            marked = marked || list.IsMarked(row, 2);
    }
    EXPECT_TRUE(marked);
    // The benchmark key must be back as well, not only the sectors' own keys.
    EXPECT_NE(pane->GetBenchmarkKey(0), nullptr);
}

TEST_F(SectorPane, LayoutGivesTheListItsRowsAndTheChartTheRest) {
    // Three rows in a 600 pixel pane leave room for both parts, which makes this the case where
    // the list gets its full height.
    CSectorPaneWnd* pane = MakePane("G10010025", "", "", 2, 700, 600);
    ASSERT_NE(pane, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    const int t = pane->GetTitleHeight();
    ASSERT_GT(t, 0);
    CSectorMemberListWnd& list = pane->GetMemberList();
    const CRect tabs = ChildRect(pane, pane->GetTabCtrl());
    const CRect rows = ChildRect(pane, list);
    const CRect chart = ChildRect(pane, pane->GetBarChart());
    EXPECT_EQ(tabs.Height(), CSectorPaneWnd::kTabHeight);
    EXPECT_EQ(tabs.bottom, client.bottom);
    EXPECT_EQ(rows.top, t);
    // With a title of 20 and a full list height of 80, f is 120, and the list from 20 to 120 is
    // 100 high, which is 80 + 20.
    EXPECT_EQ(rows.Height(), list.GetFullHeight() + t);  // f = full + 2t, the list from t to f
    // List, chart and tab strip must meet edge to edge, with neither gap nor overlap.
    EXPECT_EQ(chart.top, rows.bottom);
    EXPECT_EQ(chart.bottom, tabs.top);
    EXPECT_TRUE(pane->GetBarChart().IsWindowVisible());

    // Too low for a chart of more than six text lines: the list takes it all.
    pane->RecalcLayout(client.Width(), 150);
    EXPECT_FALSE(pane->GetBarChart().IsWindowVisible());
    EXPECT_FALSE(pane->GetTabCtrl().IsWindowVisible());
    // The strip's height is still taken off although the strip is hidden along with the chart.
    EXPECT_EQ(ChildRect(pane, list).Height(), 150 - CSectorPaneWnd::kTabHeight - t);

    // Layout 1: the list alone, with the bar column.
    pane->GetSettings()->SetLayout(1);
    pane->RecalcLayout(client.Width(), client.Height());
    EXPECT_EQ(list.GetColumnCount(), 10);
    EXPECT_TRUE(list.IsColumnShown(9));
    // Without a chart the list runs from the title down to the tab strip, whatever its rows need.
    EXPECT_EQ(ChildRect(pane, list).Height(), client.Height() - CSectorPaneWnd::kTabHeight - t);

    // A narrow list drops its columns in the fixed order, never the name.
    pane->GetSettings()->SetLayout(2);
    pane->RecalcLayout(120, client.Height());
    EXPECT_TRUE(list.IsColumnShown(0));
    EXPECT_FALSE(list.IsColumnShown(1));
    EXPECT_FALSE(list.IsColumnShown(3));
}

TEST_F(SectorPane, PrintsAndPaintsRisingRedAndFallingGreen) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2, 760, 560);
    ASSERT_NE(pane, nullptr);
    // A longer run gives prices time to leave their reference, since the colour checks need bars
    // that are not zero.
    Run(90);
    CRect client;
    pane->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    // This odd colour marks pixels nobody has painted. If fewer than a tenth of a child's area
    // still has it, the child was printed.
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 100);
    const CRect rows = ChildRect(pane, pane->GetMemberList());
    const CRect chart = ChildRect(pane, pane->GetBarChart());
    EXPECT_LT(CountColour(dc, rows, RGB(1, 2, 3)), rows.Width() * rows.Height() / 10);  // the list printed
    EXPECT_LT(CountColour(dc, chart, RGB(1, 2, 3)), chart.Width() * chart.Height() / 10);  // the chart printed
    int rising = 0;
    int falling = 0;
    // The simulation decides which directions occur, so the signs are counted first and a colour
    // is demanded only for a direction that is present.
    for (int i = 0; i < pane->GetSectorCount(); ++i) {
        const double v = pane->GetBarChart().GetValue(i);
        rising += v > 0;
        falling += v < 0;
    }
    ASSERT_GT(rising + falling, 0);
    // Entries 28 and 29 of the colour scheme are the rising and falling colours; they are looked
    // up so the test follows the scheme.
    const COLORREF up = scheme.get()->GetColor(28);
    const COLORREF down = scheme.get()->GetColor(29);
    if (rising) {
        EXPECT_GT(CountColour(dc, chart, up), 0);
    }
    if (falling) {
        EXPECT_GT(CountColour(dc, chart, down), 0);
    }
    SavePicture(pane, "sector-pane.png");
    // A pane on a page that is not shown prints the same children.
    pane->GetParent()->ShowWindow(SW_HIDE);
    // The earlier picture is wiped first; otherwise its pixels would satisfy the checks below.
    dc->FillSolidRect(&client, RGB(1, 2, 3));
    pane->DrawContent(dc, 100);
    EXPECT_LT(CountColour(dc, rows, RGB(1, 2, 3)), rows.Width() * rows.Height() / 10);
    EXPECT_LT(CountColour(dc, chart, RGB(1, 2, 3)), chart.Width() * chart.Height() / 10);
    pane->GetParent()->ShowWindow(SW_SHOW);
    pane->GetSettings()->SetLayout(1);
    pane->RecalcLayout(client.Width(), client.Height());
    // After a change of layout the list is refilled and invalidated before the picture is taken,
    // so that it shows the new columns.
    pane->GetMemberList().RefreshAll(TRUE);
    pane->GetMemberList().Invalidate();
    SavePicture(pane, "sector-pane-layout1.png");
    // The share of the market's turnover as bars of the chart.
    pane->GetSettings()->SetLayout(2);
    pane->GetSettings()->SetType(2);
    pane->RecalcLayout(client.Width(), client.Height());
    pane->GetMemberList().RefreshAll(TRUE);
    // The chart keeps its computed values until Refresh, so this has to come after the new type
    // and before GetValue.
    pane->GetBarChart().Refresh();
    pane->Invalidate();
    EXPECT_GT(pane->GetBarChart().GetValue(0), 0);
    SavePicture(pane, "sector-pane-share.png");
}

TEST_F(SectorPane, AnUnknownGroupShowsNoSectorsSafely) {
    CSectorPaneWnd* pane = MakePane("", "9", "9,9", 2);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetSectorCount(), 0);
    EXPECT_EQ(pane->GetMemberList().GetRowCount(), 0);
    // Refresh returns false when there is nothing to chart.
    EXPECT_FALSE(pane->GetBarChart().Refresh());
    Run(3);
    // Keys, header clicks and printing are sent to the empty pane without a check on each: the
    // test passes if they return and no slot appears.
    pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ClickHeader(pane, 1);
    CRect client;
    pane->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    pane->DrawContent(dc, 100);
    RECT slot;
    // The rectangle is not initialised here, so GetSlotRect must write an empty one even when the
    // slot does not exist.
    pane->GetBarChart().GetSlotRect(0, &slot);
    EXPECT_TRUE(::IsRectEmpty(&slot));
}

TEST_F(SectorPane, CommandsToggleTheSwitchesAndTheFontSize) {
    CSectorPaneWnd* pane = MakePane("G10010025", "", "", 2);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    CSectorMemberListWnd& list = pane->GetMemberList();
    ASSERT_GT(pane->GetTitleHeight(), 0);
    // Switches start on and each command flips one. With the title off its height is 0, and the
    // list must move up to the top edge.
    pane->SendMessage(WM_COMMAND, 7502, 0);
    EXPECT_EQ(settings->GetShowTitle(), 0);
    EXPECT_EQ(pane->GetTitleHeight(), 0);
    EXPECT_EQ(ChildRect(pane, list).top, 0);
    pane->SendMessage(WM_COMMAND, 7503, 0);
    EXPECT_EQ(settings->GetShowHeader(), 0);
    EXPECT_FALSE(list.IsHeaderShown());
    pane->SendMessage(WM_COMMAND, 7505, 0);
    EXPECT_EQ(settings->GetShowUpDownSymbol(), 0);
    pane->SendMessage(WM_COMMAND, 7506, 0);
    EXPECT_EQ(settings->GetShowSuttle(), 0);
    // Measured after the other switches, so that only the font command can account for a taller
    // row.
    const int rowHeight = list.GetRowHeight();
    pane->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(settings->GetFontSize(), 14);
    EXPECT_GT(list.GetRowHeight(), rowHeight);
    // One step down must undo one step up exactly, back to the 14 set by MakePane.
    pane->SendMessage(WM_COMMAND, 6106, 0);
    EXPECT_EQ(settings->GetFontSize(), 14);
}

TEST_F(SectorPane, TheMenuPausesRotationAndRunsTheChosenCommand) {
    CSectorPaneWnd* pane = MakePane("G10010025", "", "", 2);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    settings->SetChartRotate(1);
    int typeDuringMenu = 0;
    bool pausedDuringMenu = false;
    // The responder stands in for the user: it is called while the menu is open, and the id it
    // returns is the chosen command. Sending the timer message from inside it tests the pause at
    // the moment it matters.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        pausedDuringMenu = pane->IsRotationPaused() != FALSE;
        pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
        typeDuringMenu = settings->GetType();
        return 7502;
    });
    CRect r;
    pane->GetWindowRect(&r);
    // A context menu message carries screen coordinates, hence the window rectangle; 5 pixels in
    // lies inside the pane.
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_TRUE(pausedDuringMenu);
    EXPECT_EQ(typeDuringMenu, 1);      // no rotation while the menu is open
    EXPECT_EQ(settings->GetShowTitle(), 0);  // the chosen command ran
    EXPECT_FALSE(pane->IsRotationPaused());

    // A sector row's menu: the sector becomes the menu symbol.
    xtpkit::SetPopupBarResponder([](CXTPPopupBar*) { return 0; });
    RECT cell{0, 20, 80, 40};
    pane->ShowRowMenu(&pane->GetMemberList(), CPoint(r.left + 5, r.top + 30), 1, 0, cell);
    CString id;
    pane->GetSectorID(1, id);
    EXPECT_EQ(pane->GetMenuSymbol(), id);
    // The responder is global, so it is removed before the test ends and later menus do not call
    // it.
    xtpkit::SetPopupBarResponder(nullptr);
    // With both menus closed the rotation works again: one tick takes type 1 to 2.
    pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
    EXPECT_EQ(settings->GetType(), 2);
}

TEST_F(SectorPane, NewSettingsReloadTheGroupAndKeepTheEditedSwitches) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    // The sort is set up first so that the change of group has something to reset.
    ClickHeader(pane, 2);
    ASSERT_EQ(pane->GetSettings()->GetSortType(), 1);
    CSectorModeData edited;
    edited = *pane->GetSettings();
    // The edits are made on a separate record, so the pane sees none of them until ApplyModeData.
    edited.CopyFrom(*pane->GetSettings());
    edited.SetGroupSubIdx("1,2");
    edited.SetShowHeader(0);
    edited.SetShowUpDownSymbol(0);
    edited.SetType(3);
    // The group changes from "1,1" to "1,2". That reloads the sectors, clears the sort and makes
    // the first sector active, while the switches and the type come from the edited record.
    pane->ApplyModeData(&edited);
    CSectorModeData* settings = pane->GetSettings();
    EXPECT_EQ(DisplayIds(pane), (std::vector<std::string>{"TSE.TW", "OTC.TW", "TW50.TW"}));
    EXPECT_EQ(pane->GetMemberList().GetRowCount(), 3);
    EXPECT_EQ(settings->GetSortType(), 0);
    EXPECT_EQ(settings->GetSortColumn(), -1);
    EXPECT_EQ(settings->GetShowHeader(), 0);
    EXPECT_FALSE(pane->GetMemberList().IsHeaderShown());
    EXPECT_EQ(settings->GetShowUpDownSymbol(), 0);
    EXPECT_EQ(pane->GetTabCtrl().GetCurSel(), 2);
    EXPECT_EQ(settings->GetActiveSymbolID(0), "TSE.TW");
    EXPECT_EQ(pane->GetTitle(), "上市類股市場指數");
}

TEST_F(SectorPane, TheSimplifiedEditionShowsItsOwnTitles) {
    struct Edition {
        // The edition is chosen before the pane is made, so its titles are loaded from the right
        // strings. The destructor switches back even if an assertion ends the test early, which
        // keeps later tests on the traditional edition.
        Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Simplified); }
        ~Edition() { sorvik::res::SelectEdition(sorvik::res::Edition::Traditional); }
    } simplified;
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 1, 760, 480);
    ASSERT_NE(pane, nullptr);
    Run(20);
    CGridBaseWnd::Column column;
    ASSERT_TRUE(pane->GetMemberList().GetColumnInfo(0, &column));
    EXPECT_EQ(column.title, "板块名称");
    ASSERT_TRUE(pane->GetMemberList().GetColumnInfo(9, &column));
    EXPECT_EQ(column.title, "涨跌幅");
    // Tab 2 belongs to value type 3.
    EXPECT_EQ(pane->GetTabCtrl().GetTabText(2), "比重变化");
    SavePicture(pane, "sector-pane-cn-layout1.png");
}

// A group of 120 sectors (more than the chart's 100 slots), added to the
// classification table the quote library holds.
class BigSectorGroup : public SectorPane {
protected:
    void SetUp() override {
        // The base comes first, since the code below uses the stock manager and the tables.
        SectorPane::SetUp();
        // The library hands the table out as const. The cast is needed to append rows, and the
        // change outlives this pane, which is why TearDown frees the table.
        auto* table = const_cast<CArray<CStringArray>*>(CStockKey::GetInfoArray(INFO_SECTORS));
        ASSERT_NE(table, nullptr);
        CListID all(LISTTYPE_ALL, "");
        CStockList* list = nullptr;
        ASSERT_TRUE(mgr->CreateStockList(&all, &list, FALSE));
        for (int i = 0; i < list->GetCount() && static_cast<int>(ids.size()) < 120; ++i) {
            CString id;
            list->GetSymbolIdString(i, id, FALSE);
            // Only seven-character ids ending in .TW are taken: "1234.TW" passes, while "TSE.TW"
            // with six characters does not.
            if (id.Right(3) != ".TW" || id.GetLength() != 7)
                continue;
            ids.push_back(id);
            CStringArray row;
            // The columns are group name, group id, a flag for having sub-groups, sub-group name
            // and sub-group id. The symbol and its display name follow. Group "8" with key "8,1"
            // is what the tests open.
            for (const char* text : {"大型測試", "8", "1", "全部", "1"})
                row.Add(text);
            row.Add(id);
            row.Add("測試" + id.Left(4));
            table->Add(row);
        }
        // CreateStockList handed out a reference, which is given back once the ids are copied.
        list->Release();
        // The tests count on exactly 120 rows, so too few matching symbols must stop them here.
        ASSERT_EQ(ids.size(), 120u);
    }
    void TearDown() override {
        // Drops the table with its added rows, so the next test does not find group 8, before the
        // base takes down the environment.
        CStockKey::FreeInfoData();
        SectorPane::TearDown();
    }
    std::vector<CString> ids;
};

// More rows than the client holds: the chart keeps twelve text lines, the
// list takes the rest below the title.
TEST_F(BigSectorGroup, TheChartKeepsTwelveLinesBelowALongList) {
    CSectorPaneWnd* pane = MakePane("", "8", "8,1", 2, 760, 520);
    ASSERT_NE(pane, nullptr);
    CRect client;
    pane->GetClientRect(&client);
    const int h = pane->GetSettings()->GetFont(0)->GetHeight();
    const int t = pane->GetTitleHeight();
    // The rule for long lists applies only if the rows need more than the client has, so that is
    // checked first.
    ASSERT_GT(pane->GetMemberList().GetFullHeight(), client.Height());
    pane->RecalcLayout(client.Width(), client.Height());
    const int cy = client.Height() - CSectorPaneWnd::kTabHeight;
    const CRect rows = ChildRect(pane, pane->GetMemberList());
    const CRect chart = ChildRect(pane, pane->GetBarChart());
    EXPECT_EQ(rows.top, t);
    // With a font height of 16 and cy at 500, the chart is 192 high and starts at 308, where the
    // list ends.
    EXPECT_EQ(chart.Height(), 12 * h);
    EXPECT_EQ(chart.top, cy - 12 * h);
    EXPECT_EQ(rows.bottom, chart.top);
    EXPECT_EQ(ChildRect(pane, pane->GetTabCtrl()).top, cy);
}

TEST_F(BigSectorGroup, TheWheelPagesTheListOnlyWhenItScrolls) {
    CSectorPaneWnd* pane = MakePane("", "8", "8,1", 2, 760, 520);
    ASSERT_NE(pane, nullptr);
    CSectorMemberListWnd& list = pane->GetMemberList();
    ASSERT_TRUE(list.NeedsScrollBar());
    const int page = list.GetVisibleRowCount();
    ASSERT_GT(page, 0);
    // The delta is a signed value in the high word, so it is cast through WORD to keep its bit
    // pattern: -120 travels as 0xFF88.
    auto wheel = [&](short delta) {
        return pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    };
    EXPECT_EQ(list.GetTopRow(), 0);
    wheel(-120);
    const int down = list.GetTopRow();
    EXPECT_GT(down, 0);
    wheel(0);  // no delta counts as downwards
    EXPECT_GT(list.GetTopRow(), down);
    wheel(120);
    // One notch up must undo exactly one step, so the top row returns to where the first notch had
    // left it.
    EXPECT_EQ(list.GetTopRow(), down);
}

TEST_F(SectorPane, TheWheelLeavesAListWhoseRowsAllFit) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 1, 760, 900);
    ASSERT_NE(pane, nullptr);
    Run(30);
    ASSERT_FALSE(pane->GetMemberList().NeedsScrollBar());
    // The pane reports the message as handled although nothing scrolls.
    EXPECT_EQ(pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), TRUE);
    EXPECT_EQ(pane->GetMemberList().GetTopRow(), 0);
}

TEST_F(BigSectorGroup, MoreSectorsThanBarsAreListedAndChartedSafely) {
    CSectorPaneWnd* pane = MakePane("", "8", "8,1", 2, 760, 520);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetSectorCount(), 120);
    EXPECT_EQ(pane->GetBenchmarkKey(0), nullptr);  // a group without a benchmark of its own
    CSectorMemberListWnd& list = pane->GetMemberList();
    EXPECT_EQ(list.GetRowCount(), 120);
    pane->GetSettings()->SetType(1);
    pane->GetBarChart().Refresh();
    CRect client;
    pane->GetClientRect(&client);
    CMemDC mem;
    CDC* dc = mem.GetDC(client.Width(), client.Height());
    ASSERT_NE(dc, nullptr);
    pane->DrawContent(dc, 100);
    RECT slot;
    pane->GetBarChart().GetSlotRect(110, &slot);
    // The chart has slots 0 to 99, so sector 110 is listed but has no slot, and its bar value in
    // the list is 0.
    EXPECT_TRUE(::IsRectEmpty(&slot));
    EXPECT_EQ(list.GetBarValue(110), 0);
    // Keys and paging over a list that scrolls.
    const int page = list.GetVisibleRowCount();
    ASSERT_GT(page, 0);
    ASSERT_LT(page, 120);
    EXPECT_TRUE(list.NeedsScrollBar());
    list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    // The selection starts at row 0, so one page down selects the row whose index equals the page
    // size.
    EXPECT_EQ(list.GetSelectedRow(), page);
    // The selected row counts from the start of the list and the cursor row from the top of the
    // page, so they differ by the top row.
    EXPECT_EQ(list.GetSelectedRow() - list.GetTopRow(), list.GetCursorRow());
    CString id;
    pane->GetSectorID(page, id);
    EXPECT_EQ(pane->GetSettings()->GetActiveSymbolID(0), id);
    list.SendMessage(WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(list.GetSelectedRow(), page - 1);
    list.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    // From page - 1 a whole page up would pass the start, so the selection stops at 0.
    EXPECT_EQ(list.GetSelectedRow(), 0);
    EXPECT_EQ(list.GetTopRow(), 0);
    // Cycling pages on and wraps from the last page to the first.
    list.SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
    ASSERT_TRUE(list.IsCycling());
    EXPECT_EQ(pane->GetSettings()->GetCycleMode(), 1);
    std::vector<int> tops;
    // Enough ticks for a full round at any page size: with 13 rows it is 17 ticks, while the pages
    // reach the end in about 10.
    for (int i = 0; i < 200 / page + 2; ++i) {
        list.SendMessage(WM_TIMER, CSectorMemberListWnd::kCycleTimer, 0);
        tops.push_back(list.GetTopRow());
    }
    EXPECT_EQ(tops.front(), page);
    // With 13 rows the tops run 13, 26 and so on to 104 and then stop at 107, not 117, so the last
    // page has no empty rows.
    EXPECT_NE(std::find(tops.begin(), tops.end(), 120 - page), tops.end());  // a full last page
    EXPECT_NE(std::find(tops.begin() + 1, tops.end(), 0), tops.end());       // back to the top
    // Sorting by the bar column or a quote column past the chart's slots.
    ClickHeader(pane, 9);
    ClickHeader(pane, 4);
    EXPECT_EQ(pane->GetSettings()->GetSortColumn(), 4);
    pane->DrawContent(dc, 100);
}

// ---- rules by tables ----

struct VolumeCase {
    int value;
    const char* text;
};

class SectorVolumeText : public ::testing::TestWithParam<VolumeCase> {};

// Fifty is added to the raw value, and the result divided by 10000 is cut to two decimals. 12345
// becomes 12395 and shows 1.23; -12345 becomes -12295 and shows -1.22. The half is added for
// negative values as well, so the two signs are not mirror images.
TEST_P(SectorVolumeText, AddsHalfAHundredthAndTruncatesTowardZero) {
    EXPECT_EQ(CSectorMemberListWnd::FormatVolume(GetParam().value), GetParam().text);
}

// The pairs lie on either side of a rounding step: 49 gives 99 and stays 0.00, 50 gives 100 and
// becomes 0.01. The last value is the smallest int, which stands for a missing volume and shows as
// dashes.
INSTANTIATE_TEST_SUITE_P(Cases, SectorVolumeText,
                         ::testing::Values(VolumeCase{12345, "1.23"}, VolumeCase{-12345, "-1.22"},
                                           VolumeCase{12355, "1.24"}, VolumeCase{-12355, "-1.23"},
                                           VolumeCase{0, "0.00"}, VolumeCase{49, "0.00"}, VolumeCase{50, "0.01"},
                                           VolumeCase{static_cast<int>(0x80000000), "--"}));

// A positive change gets an explicit plus sign, zero gets no sign, and the special value kNoValue
// is shown as dashes instead of a number.
TEST(SectorShareChange, SignsAndColoursByValue) {
    EXPECT_EQ(CSectorMemberListWnd::FormatShareChange(1.2), "+1.20");
    EXPECT_EQ(CSectorMemberListWnd::FormatShareChange(-0.345), "-0.34");
    EXPECT_EQ(CSectorMemberListWnd::FormatShareChange(0), "0.00");
    EXPECT_EQ(CSectorMemberListWnd::FormatShareChange(CSectorMemberListWnd::kNoValue), "--");
}

// The first pair is the range found in the data, the second what the axis should span.
struct RangeCase {
    int type;
    double min, max;
    double roundedMin, roundedMax;
};

class SectorChartRange : public ::testing::TestWithParam<RangeCase> {};

// For types 1 and 3 the larger magnitude is rounded up to a whole number and used on both sides:
// -7.2 to 2.5 gives 8 and so -8 to 8. A range of 0 to 0 stays as it is, and type 2 keeps 0 to 100.
TEST_P(SectorChartRange, RoundsOutwardsAndSymmetric) {
    const RangeCase& c = GetParam();
    double lo = c.min;
    double hi = c.max;
    // The function changes its arguments in place, so copies are passed and the table's case stays
    // intact.
    CSectorBarChartWnd::RoundRange(c.type, lo, hi);
    EXPECT_EQ(lo, c.roundedMin);
    EXPECT_EQ(hi, c.roundedMax);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectorChartRange,
                         ::testing::Values(RangeCase{1, 0, 3.27, -4, 4}, RangeCase{1, -7.2, 2.5, -8, 8},
                                           RangeCase{1, 0, 0, 0, 0}, RangeCase{3, -1.5, 0, -2, 2},
                                           RangeCase{2, 0, 100, 0, 100}));

// The number of lines depends on how many text rows fit. A height of 264 holds 22 rows of 12 and
// gives 11 lines; one pixel less holds 21 and gives 5. Six rows still give 3 lines, five give
// none. A text height of 0 must give 0 instead of a division by zero.
TEST(SectorChartLines, ByTheRoomForTextRows) {
    struct Row {
        int height, text, lines;
    } rows[] = {{264, 12, 11}, {263, 12, 5}, {120, 12, 5}, {72, 12, 3}, {71, 12, 0}, {100, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(CSectorBarChartWnd::ValueLines(r.height, r.text), r.lines) << r.height << "/" << r.text;
}

} // namespace

namespace {

// Classification rows become groups and sub-group keys: a repeated
// sub-group row is skipped, a group without sub-groups has one key "<id>,",
// short rows are ignored.
TEST(SectorSheetGroups, FromClassificationRows) {
    CArray<CStringArray> rows;
    // Takes a row of any length, so that the short row can be built the same way.
    auto add = [&](std::vector<const char*> texts) {
        CStringArray row;
        for (const char* t : texts)
            row.Add(t);
        rows.Add(row);
    };
    // The third column tells whether the group has sub-groups. For G1 it is "1", so S1 and S2 each
    // give a key, and the second S1 row adds none. For G2 it is "0", so X and Y are ignored and
    // the only key is "G2,".
    add({"上市類股", "G1", "1", "產業", "S1", "TSE01.TW"});
    add({"上市類股", "G1", "1", "產業", "S1", "TSE02.TW"});
    add({"上市類股", "G1", "1", "市場", "S2", "TSE.TW"});
    add({"國際指數", "G2", "0", "", "X", "DJI.US"});
    add({"國際指數", "G2", "0", "亞洲", "Y", "N225.JP"});
    // This row has four columns and therefore no sub-group id or symbol, so G3 must not appear at
    // all.
    add({"短", "G3", "1", "缺"});
    CSectorGeneralPage page;
    page.BuildGroupTables(rows);
    EXPECT_EQ(page.GetGroupIds(), (std::vector<CString>{"G1", "G2"}));
    EXPECT_EQ(page.GetSubGroupKeys(), (std::vector<CString>{"G1,S1", "G1,S2", "G2,"}));
    EXPECT_EQ(page.GetKeysOfGroup("G2"), (std::vector<CString>{"G2,"}));
    EXPECT_TRUE(page.GetKeysOfGroup("G3").empty());
}

// 6115: the sheet edits a copy; OK applies it to the pane, Cancel leaves the
// pane's record as it was, and neither table nor chart keeps the sheet open.
TEST_F(SectorPane, SettingsSheetEditsACopyAppliedOnOk) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 1);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    // Table and chart are both switched on, so the last part can switch both off with one click
    // each.
    settings->SetShowChart(1);
    settings->SetShowTable(1);
    const int title = settings->GetShowTitle();
    std::vector<std::string> messages;
    // Message boxes are answered with OK at once and their texts kept, which lets the refusal be
    // checked later.
    qvSetMessageResponder([&](const QvMessageBox& box) {
        messages.push_back(box.text);
        return IDOK;
    });
    bool copyOnly = false;
    std::string caption;
    // The responder runs while the sheet is open, and the command below returns only after the
    // sheet has closed. It must therefore end the sheet itself.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CSectorModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        CSectorGeneralPage& page = sheet->GetGeneralPage();
        ASSERT_TRUE(page.IsInitialized());
        char text[128] = {};
        ::GetWindowText(ev.hDlg, text, sizeof text);
        caption = text;
        EXPECT_EQ(page.IsDlgButtonChecked(1201) == BST_CHECKED, title != 0);
        win32ui::ClickDlgItem(page.m_hWnd, 1201);   // title off/on
        win32ui::ClickDlgItem(page.m_hWnd, 1179);   // value type 2
        // Taken before OK is pressed: the sheet's record already has the edits while the pane's
        // still has the old values. After OK the two could not be told apart.
        copyOnly = sheet->GetRecord().GetType() == 2 && settings->GetType() != 2 &&
                   sheet->GetRecord().GetShowTitle() != title && settings->GetShowTitle() == title;
        // The picture is optional and is written only if the variable names a directory.
        const char* dir = std::getenv("SORVIK_PICS");
        if (dir && *dir) {
            std::filesystem::create_directories(dir);
            win32ui::RenderWindowToPng(ev.hDlg, (std::string(dir) + "/sector-sheet.png").c_str());
        }
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_TRUE(copyOnly);
    EXPECT_EQ(caption, (CStrUtil::LoadResourceString(36010) + CString("設定")).GetString());
    EXPECT_EQ(settings->GetType(), 2);
    // The title switch is compared with its flipped starting value, so the test works whichever
    // way it began.
    EXPECT_EQ(settings->GetShowTitle(), title ? 0 : 1);

    // Cancel: the edits are dropped.
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CSectorModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        win32ui::ClickDlgItem(sheet->GetGeneralPage().m_hWnd, 1178);
        win32ui::ClickDlgItem(sheet->GetGeneralPage().m_hWnd, 1201);
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    // These are the values left by the first OK; the clicks made before Cancel must not show in
    // them.
    EXPECT_EQ(settings->GetType(), 2);
    EXPECT_EQ(settings->GetShowTitle(), title ? 0 : 1);

    // Neither table nor chart: OK is refused with a message.
    bool keptOpen = false;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        auto* sheet = dynamic_cast<CSectorModeSheet*>(ev.dialog);
        ASSERT_NE(sheet, nullptr);
        HWND page = sheet->GetGeneralPage().m_hWnd;
        win32ui::ClickDlgItem(page, 1199);
        win32ui::ClickDlgItem(page, 1200);
        // Cleared just before OK, so the count below covers the refusal alone.
        messages.clear();
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
        // Must be read before Cancel, which is needed afterwards because the refused sheet would
        // otherwise stay open.
        keptOpen = !sheet->IsEnded();
        win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, 6115, 0);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(43504).GetString());
    EXPECT_EQ(settings->GetShowTable(), 1);
    EXPECT_EQ(settings->GetShowChart(), 1);
    // Both responders capture local variables by reference, so they are removed before those
    // variables go out of scope.
    win32ui::SetDialogResponder(nullptr);
    qvSetMessageResponder(nullptr);
}

// A list sorted by the value-type column follows the type as it rotates;
// the grid's column-drag notices reach its drag state; the pane menu offers
// the page's default fonts and the pane takes the command.
TEST_F(SectorPane, RotationResortsTheValueColumnAndTheGridKeepsItsDragState) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 1);
    ASSERT_NE(pane, nullptr);
    CSectorModeData* settings = pane->GetSettings();
    Run(5);
    ASSERT_GE(pane->GetSectorCount(), 10);
    ClickHeader(pane, 9);
    ASSERT_EQ(settings->GetSortType(), 1);
    ASSERT_EQ(settings->GetSortColumn(), 9);
    // Gives a missing volume, or one below -10000, the value 0, so the neighbours can be compared
    // as plain integers.
    auto volume = [&](int display) {
        const int v = pane->GetSectorKey(display)->GetField(52);
        return v == static_cast<int>(0x80000000) || v < -10000 ? 0 : v;
    };
    settings->SetChartRotate(1);
    // One tick moves the type from 1 to 2, which changes the meaning of column 9, so the list has
    // to be sorted anew.
    pane->SendMessage(WM_TIMER, CSectorPaneWnd::kRotationTimer, 0);
    ASSERT_EQ(settings->GetType(), 2);
    // Type 2 sorts by the share of the volume: larger shares first.
    for (int i = 1; i < pane->GetSectorCount(); ++i)
        EXPECT_GE(volume(i - 1), volume(i)) << i;
    // Keys step the type without sorting again.
    const std::vector<std::string> before = DisplayIds(pane);
    pane->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(settings->GetType(), 1);
    EXPECT_EQ(DisplayIds(pane), before);

    CSectorMemberListWnd& list = pane->GetMemberList();
    // The third field of the record, a column index in header clicks, carries the drag state here:
    // 1 starts the drag and 0 ends it.
    for (UINT state : {1u, 0u}) {
        GRIDNOTIFY record{list.m_hWnd, CSectorPaneWnd::kListId, state};
        pane->SendMessage(WM_NOTIFY, GN_COLUMNDRAG, reinterpret_cast<LPARAM>(&record));
        EXPECT_EQ(list.IsDragging() != FALSE, state == 1u);
    }

    std::vector<UINT> offered;
    // Collects the ids of the menu's controls, allowing for a null bar, and then chooses nothing.
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar* bar) {
        for (int i = 0; bar && i < bar->GetControlCount(); ++i)
            offered.push_back(static_cast<UINT>(bar->GetControl(i)->GetID()));
        return 0;
    });
    CRect r;
    pane->GetWindowRect(&r);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(r.left + 5, r.top + 5));
    xtpkit::SetPopupBarResponder(nullptr);
    // Every one of these commands has to be offered; further entries in the menu would not fail
    // the test.
    for (UINT id : {7502u, 7503u, 7505u, 7506u, 6105u, 6106u, 6107u, 6198u, 6115u})
        EXPECT_NE(std::find(offered.begin(), offered.end(), id), offered.end()) << id;
    // The handler is called directly because its return value, whether the pane took the command,
    // is what counts.
    EXPECT_TRUE(pane->OnCommand(6198, 0));
}

// A sector whose change is missing sorts after every falling one when the
// change column sorts larger values first.
TEST_F(SectorPane, AMissingChangeSortsLastWhenLargerValuesComeFirst) {
    CSectorPaneWnd* pane = MakePane("", "1", "1,1", 2);
    ASSERT_NE(pane, nullptr);
    Run(5);
    const int count = pane->GetSectorCount();
    ASSERT_GE(count, 3);
    // The id is kept because sorting moves the sector to another display position.
    const CString missingId = pane->GetSectorKey(0)->GetID();
    for (int i = 0; i < count; ++i) {
        auto* store = const_cast<qv::SymbolData*>(pane->GetSectorKey(i)->GetData());
        ASSERT_NE(store, nullptr);
        // With three sectors field 78 becomes missing, -10 and -20. The values are written
        // straight into the quote store, and Run is not called again because a live update could
        // replace them.
        store->SetField(78, i == 0 ? QV_MISSING : -10 * i);
    }
    ClickHeader(pane, 3);
    ASSERT_EQ(pane->GetSettings()->GetSortType(), 1);
    // Of the falling sectors -10 is the largest and comes first; the missing one must come after
    // even the lowest number.
    EXPECT_EQ(pane->GetSectorKey(0)->GetField(78), -10);
    EXPECT_EQ(pane->GetSectorKey(count - 1)->GetID(), missingId);
    ClickHeader(pane, 3);   // smaller values first: the missing one leads
    EXPECT_EQ(pane->GetSectorKey(0)->GetID(), missingId);
}

} // namespace
