// The point-and-figure chart as the host of the drawing tools: its one area
// (key "3"), points as columns and prices and back, anchors found by the
// column's date and sequence, and a trend line placed, drawn and erased.
#include "chart/datawindowitem.h"
#include "chart/oxchartwnd.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "common/symbol/symboleditbar.h"
#include "pages/records/panerecord.h"
#include "pages/records/tooldraw.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

class OXChartTools : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
        OpenMarket(12 * 3600);
        pane.freq = 8;
        pane.settings.chart.main.type = 3;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 840, 540), nullptr, 0));
        ox = new COXChartWnd;
        ASSERT_TRUE(ox->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &pane, 103));
        ox->ApplySettings();
        ASSERT_TRUE(ox->GetEngine()->HasColumns());
    }
    void TearDown() override {
        if (ox && ox->GetSafeHwnd()) tools.CancelTool(ox);
        ChartWindow::TearDown();
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { ox->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }
    // The centre of the cell of a visible column and a row.
    POINT Cell(int column, int row) const {
        const int cell = ox->GetCell();
        return POINT{ox->ColumnLeft(column) + cell / 2, ox->RowTop(row) + cell / 2};
    }

    CPaneRecord record;
    CToolMgr tools;
    COXChartWnd* ox = nullptr;
};

} // namespace

// One area under the key "3"; a point maps to its column and row, clamped
// into the chart, and the column's centre maps back to the point.
TEST_F(OXChartTools, PointsAreColumnsAndPrices) {
    CString key;
    ASSERT_TRUE(ox->GetAreaKey(0, &key));
    EXPECT_STREQ(key, "3");
    EXPECT_EQ(ox->FindAreaByKey("3", TRUE), 0);
    EXPECT_EQ(ox->FindAreaByKey("2", TRUE), -1);
    EXPECT_FALSE(ox->GetAreaKey(1, &key));
    const RECT chart = ox->GetChartRect();
    const int vis = ox->GetEngine()->GetVisibleCount();
    const int rows = ox->GetRowsFit();
    struct Case {
        POINT at;
        int column, row;
    };
    const Case cases[] = {
        {Cell(2, 3), 2, 3},
        {POINT{chart.left - 30, Cell(0, 5).y}, 0, 5},                 // left of the chart: column 0
        {POINT{Cell(1, 0).x, chart.bottom + 40}, 1, rows - 1},          // below: the last row's price
        {Cell(vis - 1, 0), vis - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 1000 + c.row);
        POINT at = c.at;
        ToolPoint tp;
        ASSERT_TRUE(ox->PointToToolPoint(0, &at, &tp));
        EXPECT_EQ(tp.barIndex, c.column);
        EXPECT_EQ(tp.value, ox->PriceOfRow(c.row));
        const OXColumn* col = ox->GetEngine()->GetVisibleColumn(c.column);
        EXPECT_EQ(tp.tradeDate, col->date);
        EXPECT_EQ(tp.timeKey, col->sequence);
        POINT back;
        BOOL found = FALSE;
        EXPECT_TRUE(ox->ToolPointToClient(0, &back, &tp, FALSE, &found));
        EXPECT_TRUE(found);
        EXPECT_EQ(back.x, Cell(c.column, 0).x);
        EXPECT_EQ(back.y, ox->RowTop(c.row));
    }
}

// An anchor finds its column by date and sequence; with the date -10 the
// first column whose boxes hold the price; a column that is not shown, none.
TEST_F(OXChartTools, AnchorsFindTheirColumns) {
    COXChartEngine* engine = ox->GetEngine();
    const int vis = engine->GetVisibleCount();
    ASSERT_GE(vis, 3);
    const OXColumn* c2 = engine->GetVisibleColumn(2);
    ToolPoint tp;
    BOOL found = FALSE;
    ASSERT_TRUE(ox->AnchorToToolPoint(0, 8, c2->date, c2->sequence, c2->highBox, &tp, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(tp.barIndex, 2);
    int firstHolding = -1;
    for (int i = 0; i < vis && firstHolding < 0; ++i) {
        const OXColumn* c = engine->GetVisibleColumn(i);
        if (c->lowBox <= c2->lowBox && c2->lowBox <= c->highBox) firstHolding = i;
    }
    ASSERT_TRUE(ox->AnchorToToolPoint(0, 8, -10, 0, c2->lowBox + 0.7, &tp, &found));
    EXPECT_EQ(tp.barIndex, firstHolding);
    EXPECT_EQ(tp.value, c2->lowBox) << "the price is taken whole";
    EXPECT_FALSE(ox->AnchorToToolPoint(0, 8, 19000101, 0, c2->lowBox, &tp, &found));
    EXPECT_FALSE(found);
}

// A trend line dragged over the columns is stored under the key "3" with the
// columns' dates, is drawn in its colour inside the chart and goes again
// with the eraser.
TEST_F(OXChartTools, TrendLineOnTheColumns) {
    const int vis = ox->GetEngine()->GetVisibleCount();
    const POINT from = Cell(1, ox->GetRowsFit() - 2), to = Cell(vis - 2, 1);
    tools.SetCurrentTool(CToolMgr::kTrend);
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    ASSERT_TRUE(ox->IsToolTracking());
    Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, to, MK_LBUTTON);
    char price[32];
    std::snprintf(price, sizeof price, "%.4f", ox->PriceOfRow(1) * 0.0001);
    EXPECT_STREQ(ox->GetValueCaptionText(), price) << "the caption follows the drag";
    Send(WM_LBUTTONUP, to);
    EXPECT_FALSE(ox->IsToolTracking());
    EXPECT_TRUE(ox->GetValueCaptionText().IsEmpty()) << "and goes with the placing";
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 1);
    EXPECT_STREQ(obj.key, "3");
    EXPECT_EQ(obj.frequency, 8);
    EXPECT_EQ(obj.Anchor(0).date, ox->GetEngine()->GetVisibleColumn(1)->date);
    EXPECT_EQ(obj.Anchor(1).date, ox->GetEngine()->GetVisibleColumn(vis - 2)->date);
    EXPECT_GT(obj.Anchor(1).value, obj.Anchor(0).value) << "higher on the screen is a higher price";

    CDC* dc = mem.GetDC(800, 500);
    ox->DrawChart(dc);
    const RECT chart = ox->GetChartRect();
    // The title line's quote texts may share the line's colour: the line is
    // looked for below the title.
    const RECT title = ox->GetTitleRect();
    int lit = 0, outside = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x) {
            if (dc->GetPixel(x, y) != Color(269)) continue;
            if (x >= chart.left && x < chart.right && y >= chart.top && y < chart.bottom) ++lit;
            else if (!PtInRect(&title, POINT{x, y})) ++outside;
        }
    EXPECT_GT(lit, 50) << "the line shows";
    EXPECT_EQ(outside, 0) << "only inside the chart";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        ox->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(ox->GetSafeHwnd(), (std::string(dir) + "/ox_chart_trend.png").c_str()));
    }

    // The anchor stands on its row's price line.
    tools.SetCurrentTool(14);
    const POINT anchor{from.x, ox->RowTop(ox->GetRowsFit() - 2)};
    Send(WM_LBUTTONDOWN, anchor, MK_LBUTTON);
    Send(WM_LBUTTONUP, anchor);
    EXPECT_EQ(record.GetToolCount(), 0) << "the eraser removes it";
}

// The arrow keys' steps: a column step lands on the new column's end box (the
// high box of an X column, the low box of an O column), a row step moves the
// price by boxes, and the first and last shown columns are not passed.
TEST_F(OXChartTools, StepsByColumnsAndBoxes) {
    COXChartEngine* engine = ox->GetEngine();
    const int vis = engine->GetVisibleCount();
    const int box = ox->GetBoxSize();
    ASSERT_GE(vis, 4);
    const int mid = ox->PriceOfRow(ox->GetRowsFit() / 2);
    struct Case {
        int from, columns, rows;
        int index;
        int price;   // 0: the end box of the column
    };
    const Case cases[] = {
        {2, 1, 0, 3, 0},
        {2, -1, 0, 1, 0},
        {2, 0, 1, 2, mid - box},
        {2, 0, -2, 2, mid + 2 * box},
        {vis - 1, 1, 0, vis - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.columns * 10 + c.rows);
        ToolPoint in;
        POINT at = Cell(c.from, ox->GetRowsFit() / 2);
        ASSERT_TRUE(ox->PointToToolPoint(0, &at, &in));
        ToolPoint out;
        ASSERT_TRUE(ox->MoveToolPoint(0, &in, &out, c.columns, c.rows));
        EXPECT_EQ(out.barIndex, c.index);
        const OXColumn* col = engine->GetVisibleColumn(out.barIndex);
        const int want = c.price ? c.price : (col->direction == 1 ? col->highBox : col->lowBox);
        EXPECT_EQ(static_cast<int>(out.value), want);
        EXPECT_EQ(out.tradeDate, col->date);
    }
}

// Moving a whole figure with the select-and-edit tool past the first or the
// last shown column stops the figure at that column: the chart neither
// scrolls sideways nor to other rows, and the figure keeps its prices.
TEST_F(OXChartTools, MovingAFigureDoesNotScroll) {
    // Older and newer columns out of sight on both sides.
    for (int i = 0; i < 4; ++i) ox->OnHScroll(SB_LINELEFT, 0, nullptr);
    COXChartEngine* engine = ox->GetEngine();
    const int vis = engine->GetVisibleCount();
    ASSERT_GE(vis, 6);
    ASSERT_GT(ox->GetScrollPos(), ox->GetHScrollInfo().nMin) << "older columns to scroll to";
    ASSERT_LT(ox->GetLastIndex(), ox->GetHScrollInfo().nMax) << "newer columns to scroll to";
    const int row = ox->GetRowsFit() / 2;
    struct Case {
        int first, second;   // the line's columns
        int columns;         // the drag in columns
        int firstAfter;      // where the first anchor ends
    };
    const Case cases[] = {
        {1, 3, -4, 0},
        {vis - 4, vis - 2, 4, vis - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        record.GetToolList()->clear();
        tools.SetCurrentTool(CToolMgr::kTrend);
        Send(WM_LBUTTONDOWN, Cell(c.first, row), MK_LBUTTON);
        Send(WM_MOUSEMOVE, Cell(c.second, row), MK_LBUTTON);
        Send(WM_LBUTTONUP, Cell(c.second, row));
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject before = record.GetToolList()->front();
        const int hPos = ox->GetScrollPos(), firstVisible = engine->GetFirstVisible(), firstRow = ox->GetFirstRow();
        const int lastIndex = ox->GetLastIndex();
        tools.SetCurrentTool(CToolMgr::kModify);
        const POINT press{(Cell(c.first, row).x + Cell(c.second, row).x) / 2, ox->RowTop(row)};
        Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
        ASSERT_TRUE(ox->IsToolTracking()) << "the press takes the line";
        const int step = ox->GetCell() * (c.columns > 0 ? 1 : -1);
        POINT at = press;
        for (int i = 0; i < std::abs(c.columns); ++i) {
            at.x += step;
            Send(WM_MOUSEMOVE, at, MK_LBUTTON);
        }
        Send(WM_LBUTTONUP, at);
        EXPECT_EQ(ox->GetScrollPos(), hPos);
        EXPECT_EQ(engine->GetFirstVisible(), firstVisible);
        EXPECT_EQ(ox->GetLastIndex(), lastIndex);
        EXPECT_EQ(ox->GetFirstRow(), firstRow);
        ASSERT_EQ(record.GetToolCount(), 1);
        const ToolDrawObject& after = record.GetToolList()->front();
        EXPECT_EQ(after.Anchor(0).date, engine->GetVisibleColumn(c.firstAfter)->date);
        EXPECT_EQ(after.Anchor(0).timeKey, engine->GetVisibleColumn(c.firstAfter)->sequence);
        EXPECT_EQ(after.Anchor(0).value, before.Anchor(0).value);
        EXPECT_EQ(after.Anchor(1).value, before.Anchor(1).value);
    }
}

// The inspector's lines of a column: its date, the symbol, the open, the box
// range, the last price and the price at the point; none for a point whose
// column is no longer there.
TEST_F(OXChartTools, InspectorLinesOfAColumn) {
    ASSERT_TRUE(ox->SupportsInspector());
    POINT at = Cell(2, 4);
    ToolPoint tp;
    ASSERT_TRUE(ox->PointToToolPoint(0, &at, &tp));
    InspectItem items[12];
    ASSERT_EQ(ox->InspectAt(0, tp, items, 12), 7);
    const OXColumn* c = ox->GetEngine()->GetVisibleColumn(2);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", c->date / 10000, c->date / 100 % 100, c->date % 100);
    const int decimals = ox->GetEngine()->GetDecimals();
    auto price = [&](int p) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, p * 0.0001);
        return std::string(buf);
    };
    const struct {
        UINT label;
        std::string value;
    } want[] = {{39003, date},           {39016, std::string(key.GetName())}, {41051, price(c->open)},
                {41052, price(c->highBox)}, {41053, price(c->lowBox)},           {41054, price(c->last)}};
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(std::string(items[i].Label), std::string(CStrUtil::LoadResourceString(want[i].label))) << i;
        EXPECT_EQ(std::string(items[i].Value), want[i].value) << i;
        EXPECT_EQ(items[i].Color, Color(21)) << i;
    }
    EXPECT_EQ(std::string(items[6].Label), std::string(CStrUtil::LoadResourceString(39018)));
    EXPECT_FALSE(std::string(items[6].Value).empty());
    ToolPoint stale = tp;
    stale.tradeDate = 19000101;
    EXPECT_EQ(ox->InspectAt(0, stale, items, 12), 0);
    EXPECT_EQ(ox->InspectAt(0, tp, items, 3), 3) << "no more lines than room";
    // The status-bar text of the point names the symbol, the date and the
    // column's prices; a stale point gives none.
    CString text;
    ox->FormatToolPoint(0, &tp, &text);
    EXPECT_NE(std::string(text).find(std::string(key.GetName())), std::string::npos) << text.GetString();
    EXPECT_NE(std::string(text).find(date), std::string::npos) << text.GetString();
    EXPECT_NE(std::string(text).find(price(c->last)), std::string::npos) << text.GetString();
    CString none;
    ox->FormatToolPoint(0, &stale, &none);
    EXPECT_TRUE(none.IsEmpty());
}

// A figure dragged past the newest column stops with its leading anchor on
// the last shown column; every anchor moves by the same shortened offset,
// the drag's end point is pulled back by what was cut, and the anchors take
// their new columns' dates and sequences.
TEST_F(OXChartTools, DraggedFigureStopsAtTheNewestColumn) {
    COXChartEngine* engine = ox->GetEngine();
    const int vis = engine->GetVisibleCount();
    ASSERT_GE(vis, 6);
    const int cell = ox->GetCell();
    const int box = ox->GetBoxSize();
    const int row = ox->GetRowsFit() / 2;
    ToolDrawObject obj;
    obj.kind = CToolMgr::kTrend;
    obj.key = "3";
    obj.frequency = 8;
    obj.anchors.clear();
    for (int column : {vis - 4, vis - 2}) {
        ToolPoint tp;
        POINT at = Cell(column, row);
        ASSERT_TRUE(ox->PointToToolPoint(0, &at, &tp));
        ToolAnchor a;
        a.date = tp.tradeDate;
        a.timeKey = tp.timeKey;
        a.value = tp.value;
        a.barIndex = -1;   // not resolved: the column is found by date and sequence
        obj.anchors.push_back(a);
    }
    const double before0 = obj.Anchor(0).value, before1 = obj.Anchor(1).value;
    // Five columns right and one box up: only one column is free on the right.
    const POINT from = Cell(vis - 3, row);
    POINT to{from.x + 5 * cell, from.y - cell};
    ASSERT_TRUE(ox->MoveObjectAnchors(&obj, from, &to));
    EXPECT_EQ(to.x, from.x + cell) << "the offset shrinks to what the anchors could take";
    EXPECT_EQ(to.y, from.y - cell);
    const OXColumn* c0 = engine->GetVisibleColumn(vis - 3);
    const OXColumn* c1 = engine->GetVisibleColumn(vis - 1);
    EXPECT_EQ(obj.Anchor(0).date, c0->date);
    EXPECT_EQ(obj.Anchor(0).timeKey, c0->sequence);
    EXPECT_EQ(obj.Anchor(1).date, c1->date);
    EXPECT_EQ(obj.Anchor(1).timeKey, c1->sequence);
    EXPECT_EQ(obj.Anchor(0).value, before0 + box);
    EXPECT_EQ(obj.Anchor(1).value, before1 + box);
    // Above the price window the move is held at its top row.
    POINT high{from.x, from.y - (row + 10) * cell};
    ASSERT_TRUE(ox->MoveObjectAnchors(&obj, from, &high));
    EXPECT_EQ(static_cast<int>(obj.Anchor(0).value), ox->WindowTopPrice());
    EXPECT_EQ(high.y, from.y - (ox->WindowTopPrice() - static_cast<int>(before0 + box)) / box * cell);
}

// The drawing tools follow the newest column: a tool going on is handed it
// and the chart follows; a step onto the last column at the right end keeps
// following, a step away from it stops.
TEST_F(OXChartTools, ToolsFollowTheNewestColumn) {
    COXChartEngine* engine = ox->GetEngine();
    const int vis = engine->GetVisibleCount();
    int right = -1;
    ASSERT_TRUE(engine->HasNewer(&right));
    ASSERT_EQ(right, 0) << "the window at the right end";
    tools.SetCurrentTool(CToolMgr::kInspector);
    ASSERT_TRUE(ox->AttachTool());
    ox->OnToolChanged(TRUE);
    EXPECT_TRUE(ox->IsFollowLatest());
    ox->OnToolChanged(FALSE);
    EXPECT_FALSE(ox->IsFollowLatest());
    ToolPoint in, out;
    POINT at = Cell(vis - 2, ox->GetRowsFit() / 2);
    ASSERT_TRUE(ox->PointToToolPoint(0, &at, &in));
    ASSERT_TRUE(ox->MoveToolPoint(0, &in, &out, 1, 0));
    EXPECT_EQ(out.barIndex, vis - 1);
    EXPECT_TRUE(ox->IsFollowLatest());
    ASSERT_TRUE(ox->MoveToolPoint(0, &out, &in, -1, 0));
    EXPECT_FALSE(ox->IsFollowLatest());
    // Selecting the last column follows too.
    const OXColumn* last = engine->GetVisibleColumn(vis - 1);
    ox->OnToolObjectSelect(0, 8, last->date, last->sequence, last->highBox);
    EXPECT_TRUE(ox->IsFollowLatest());
}

// The title hands the symbol to the linked panes (a double click opens its
// page); a double click on the chart without a drawing tool switches the
// data inspector; the symbol-entry bar comes over the title when its delay
// is due while the mouse rests there, and goes on the release.
TEST_F(OXChartTools, TitleClicksSymbolBarAndInspector) {
    pane.settings.symbol = "2317.TW";
    const RECT caption = ox->GetCaptionRect();
    ASSERT_FALSE(IsRectEmpty(&caption));
    const POINT onCaption{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    Send(WM_LBUTTONDOWN, onCaption, MK_LBUTTON);
    Send(WM_LBUTTONUP, onCaption);
    Send(WM_LBUTTONDBLCLK, onCaption, MK_LBUTTON);
    ASSERT_EQ(pane.links.size(), 2u);
    EXPECT_STREQ(pane.links[0].first, "2317.TW");
    EXPECT_FALSE(pane.links[0].second);
    EXPECT_TRUE(pane.links[1].second);
    EXPECT_TRUE(pane.commands.empty());
    tools.SetCurrentTool(CToolMgr::kModify);
    Send(WM_LBUTTONDBLCLK, Cell(2, 2), MK_LBUTTON);
    ASSERT_EQ(pane.commands.size(), 1u);
    EXPECT_EQ(pane.commands[0], 7163u);

    // Not hovering: the bar's delay is not due.
    EXPECT_EQ(ox->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0);
    Send(WM_MOUSEMOVE, onCaption);
    ASSERT_TRUE(ox->IsCaptionHover());
    CQVSymbolEditToolBar* bar = ox->GetSymbolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsDelayArmed());
    EXPECT_EQ(ox->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 1);
    EXPECT_TRUE(ox->IsTitleEditing());
    EXPECT_TRUE(bar->GetStyle() & WS_VISIBLE);
    EXPECT_STREQ(bar->GetSymbolText(), "2317.TW");
    CRect placed;
    bar->GetWindowRect(&placed);
    ox->ScreenToClient(&placed);
    EXPECT_EQ(placed.left, caption.left);
    EXPECT_LE(placed.bottom, ox->GetTitleRect().bottom) << "the title is tall enough for the bar";
    EXPECT_EQ(ox->SendMessage(WM_SHOW_SYMBOL_BAR, 0, 0), 0) << "already being edited";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        ox->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(win32ui::RenderWindowToPng(ox->GetSafeHwnd(), (std::string(dir) + "/ox_symbol_bar.png").c_str()));
    }
    Send(WM_LBUTTONUP, Cell(2, 2));
    EXPECT_FALSE(ox->IsTitleEditing());
    EXPECT_FALSE(bar->GetStyle() & WS_VISIBLE);
    // The status icon's tip answers only over the icon.
    TOOLINFO info{};
    EXPECT_EQ(ox->OnToolHitTest(CPoint(Cell(2, 2).x, Cell(2, 2).y), &info), -1);
}
