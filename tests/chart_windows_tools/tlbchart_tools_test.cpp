// The three-line-break chart as the host of the drawing tools: points to
// lines and values and back, lines found by their end date, figures placed
// on the chart under the key "5", the data window rows and the status text.
#include "chart/datawindowitem.h"
#include "chart/tatlbobj.h"
#include "chart/tlbchartwnd.h"
#include "chart/tool.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "chartwnd_fixture.h"
#include "pages/records/panerecord.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// An engine over daily bars with the given closes, lines built, the first
// line visible and a main range of 0..100.
struct Lines {
    explicit Lines(const std::vector<int>& closes) {
        settings.tlbLines = 3;
        engine.SetSettings(&settings, 8);
        int day = 20240102;
        for (int c : closes) {
            QVHistData b{};
            b.tradeDate = b.date = day++;
            b.open = b.high = b.low = b.close = c;
            b.volume = 10;
            b.seq = QV_MISSING;
            bars.push_back(b);
        }
        engine.SetHistory(bars.data(), static_cast<int>(bars.size()));
        engine.BuildLines();
    }
    KChartViewSettings settings;
    CTATLBObj engine;
    std::vector<QVHistData> bars;
};

TEST(TLBToolPoints, LinesByDateAndTheirRange) {
    Lines t({10, 11, 12, 13, 9, 8});
    CTATLBObj& e = t.engine;
    ASSERT_EQ(e.GetLineCount(), 5);
    const std::vector<TLBLine>& lines = e.GetLines();
    // Found by the end date: the point carries the slot and the line's prices.
    ToolPoint p{};
    BOOL valid = FALSE;
    ASSERT_TRUE(e.AnchorToToolPoint(nullptr, TRUE, lines[2].endTradeDate, 0, 12, &p, &valid));
    EXPECT_TRUE(valid);
    EXPECT_EQ(p.barIndex, 2);
    EXPECT_EQ(p.close, lines[2].close);
    EXPECT_EQ(p.high, static_cast<int>(lines[2].Top()));
    EXPECT_FALSE(e.AnchorToToolPoint(nullptr, TRUE, 20300101, 0, 12, &p, &valid));
    EXPECT_FALSE(valid);
    // Lines between two dates, in order; none when the second lies first.
    const auto between = e.GetBarsBetween(nullptr, lines[1].endTradeDate, 0, lines[3].endTradeDate, 0);
    ASSERT_EQ(between.size(), 3u);
    EXPECT_EQ(between[0].barIndex, 1);
    EXPECT_EQ(between[2].value, lines[3].close);
    EXPECT_TRUE(e.GetBarsBetween(nullptr, lines[3].endTradeDate, 0, lines[1].endTradeDate, 0).empty());
    EXPECT_TRUE(e.IsLastLine(nullptr, lines[4].endTradeDate, 0));
    EXPECT_FALSE(e.IsLastLine(nullptr, lines[3].endTradeDate, 0));
    EXPECT_EQ(CTATLBObj::FilledSlots(10, 0, 5), 5);
    EXPECT_EQ(CTATLBObj::FilledSlots(3, 4, 5), 1);
    EXPECT_EQ(CTATLBObj::FilledSlots(3, 6, 5), 0);
}

// The time caption names the line of the slot in the form of the frequency;
// a slot past the last line names the last line.
TEST(TLBToolPoints, CaptionTexts) {
    Lines t({10, 11, 12, 13, 9, 8});
    const RECT plot{10, 10, 410, 210}, axis{410, 10, 470, 210};
    const struct { int freq; int slot; const char* time; } cases[] = {
        {8, 2, "2024/01/05"}, {10, 2, "2024/01/05"}, {12, 2, "2024/01/05"}, {14, 2, "2024/01"},
        {16, 2, "2024"},      {2, 2, "01/05 00:00"}, {8, 40, "2024/01/07"},
    };
    for (const auto& c : cases) {
        t.engine.SetSettings(&t.settings, c.freq);
        CString price, time;
        POINT pp{}, tp{};
        ASSERT_TRUE(t.engine.GetCaptionTexts(nullptr, 0, 12, c.slot, 10, plot, axis, &price, &pp, &time, &tp)) << c.freq;
        EXPECT_STREQ(time, c.time) << c.freq << " slot " << c.slot;
        EXPECT_EQ(tp.y, plot.bottom + 2);
        EXPECT_EQ(pp.x, axis.left);
        const int line = std::min(c.slot, t.engine.GetLineCount() - 1);
        EXPECT_EQ(tp.x, CTATLBObj::IndexToX(&plot, line, 0, 9));
    }
    CString price, time;
    POINT pp{}, tp{};
    EXPECT_FALSE(t.engine.GetCaptionTexts(nullptr, 1, 12, 0, 10, plot, axis, &price, &pp, &time, &tp));
}

// An anchor dragged between two slots moves by their difference, held at
// the first line and at the scroll limit less the reserve; the flags name a
// move past the last filled slot or the first one.
TEST(TLBToolPoints, AnchorsDraggedBySlots) {
    Lines t({10, 11, 12, 13, 9, 8});
    CTATLBObj& e = t.engine;
    ASSERT_EQ(e.GetLineCount(), 5);
    const RECT area{0, 0, 500, 200};
    const RECT plot = CTATLBObj::PlotRect(area, 0);
    auto x = [&](int slot) { return CTATLBObj::IndexToX(&plot, slot, 0, 9); };
    const struct { int reserve, from, to, in, out; BOOL moved; int flags; } cases[] = {
        {0, 1, 3, 1, 3, TRUE, 0},
        {0, 4, 2, 2, 0, TRUE, 0},
        {0, 5, 8, 3, 4, FALSE, 0},
        {0, 5, 6, 4, 4, FALSE, CTATLBObj::kDragAtEnd},
        {0, 3, 2, 0, 0, FALSE, CTATLBObj::kDragAtStart},
        {1, 2, 5, 1, 3, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in << " by " << c.to - c.from);
        e.SetReserveCount(c.reserve);
        ToolPoint in{}, out{};
        in.barIndex = c.in;
        in.value = 12;
        POINT to{x(c.to), 50};
        int flags = -1;
        EXPECT_EQ(e.DragToolPoint(0, area, 0, 10, 4, POINT{x(c.from), 50}, &to, in, &out, &flags), c.moved);
        EXPECT_EQ(out.barIndex, c.out);
        EXPECT_EQ(out.value, 12);
        EXPECT_EQ(flags, c.flags);
        // A held anchor takes the cursor back by the slots it did not go.
        EXPECT_EQ(to.x, x(c.from + c.out - c.in));
    }
}

// A moved anchor takes the end date of the line it lies on while that line
// is shown; elsewhere it keeps its date.
TEST(TLBToolPoints, MovedAnchorsTakeTheirLinesDate) {
    Lines t({10, 11, 12, 13, 9, 8});
    const std::vector<TLBLine>& lines = t.engine.GetLines();
    const struct { int bar; BOOL settled; } cases[] = {{1, TRUE}, {3, TRUE}, {0, FALSE}, {4, FALSE}, {-1, FALSE}};
    for (const auto& c : cases) {
        ToolAnchor a;
        a.barIndex = c.bar;
        a.date = 7;
        a.timeKey = 9;
        // The view shows lines 1 to 3.
        EXPECT_EQ(t.engine.GetSlotDate(nullptr, 1, 3, &a), c.settled) << c.bar;
        EXPECT_EQ(a.date, c.settled ? lines[static_cast<size_t>(c.bar)].endTradeDate : 7) << c.bar;
        EXPECT_EQ(a.timeKey, c.settled ? 0 : 9) << c.bar;
    }
}

// ---- the window on the simulated market ----

class TLBChartTools : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
        OpenMarket(12 * 3600);
        pane.freq = 8;
        pane.settings.chart.main.type = 6;
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_OVERLAPPED, CRect(0, 0, 940, 540), nullptr, 0));
        tlb = new CTLBChartWnd;
        ASSERT_TRUE(tlb->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 900, 500), &pane, 106));
        tlb->ApplySettings();
        ASSERT_GT(tlb->GetEngine()->GetLineCount(), 3);
    }
    void TearDown() override {
        if (tlb && tlb->GetSafeHwnd()) tools.CancelTool(tlb);
        ChartWindow::TearDown();
    }
    // A point of the plot at fractions of its width and height.
    POINT At(double fx, double fy) const {
        const RECT plot = CTATLBObj::PlotRect(tlb->GetChartRect(), tlb->GetLeftGap());
        return POINT{plot.left + static_cast<int>((plot.right - plot.left) * fx),
                     plot.top + static_cast<int>((plot.bottom - plot.top) * fy)};
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) { tlb->SendMessage(msg, flags, MAKELPARAM(p.x, p.y)); }

    CPaneRecord record;
    CToolMgr tools;
    CTLBChartWnd* tlb = nullptr;
};

// The main chart's figures carry "5"; a sub chart's key (never laid out
// here) names its area by its last character when it has four commas, else
// by the shown sub chart with that indicator and parameters.
TEST_F(TLBChartTools, AreaKeys) {
    KChartViewSettings& s = pane.settings;
    ASSERT_EQ(s.chart.subs.size(), 1u);
    s.chart.subs[0].indicatorId = 2001;
    s.chart.subs[0].params[0] = 5;
    s.chart.subs[0].params[1] = 10;
    s.chart.subs[0].params[2] = 20;
    const struct { const char* key; int area; } cases[] = {
        {"5", 0},        {"2", -1},          {"4", -1},           {"", -1},          {"3,1,2,3,1", 1},
        {"9,9,9,9,4", 4}, {"38,AB,1,2,3", 3}, {"2001,5,10,20", 1}, {"2001,5,10,21", -1}};
    for (const auto& c : cases) EXPECT_EQ(tlb->FindAreaByKey(c.key, TRUE), c.area) << c.key;
    CString key;
    ASSERT_TRUE(tlb->GetAreaKey(0, &key));
    EXPECT_STREQ(key, "5");
    ASSERT_TRUE(tlb->GetAreaKey(1, &key));
    EXPECT_STREQ(key, "2001,5,10,20,1");
    s.chart.subs[0].indicatorId = 38;
    s.chart.subs[0].paramText = "AL01";
    ASSERT_TRUE(tlb->GetAreaKey(1, &key));
    EXPECT_STREQ(key, "38,AL01,10,20,1");
    EXPECT_FALSE(tlb->GetAreaKey(2, &key));
    s.chart.subs[0].shown = false;
    EXPECT_FALSE(tlb->GetAreaKey(1, &key));
    CString k = "5";
    tlb->NormaliseKey(&k);
    EXPECT_STREQ(k, "5");
    k = "3,1,2,3,1";
    tlb->NormaliseKey(&k);
    EXPECT_STREQ(k, "3,1,2,3");
}

// A point maps to the line of its slot and back to the slot's x; a point
// right of the last line takes the last line.
TEST_F(TLBChartTools, PointsToLinesAndBack) {
    CTATLBObj* e = tlb->GetEngine();
    const int lines = e->GetLineCount();
    ToolPoint tp{};
    POINT p = At(0.5, 0.5);
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &tp));
    const int line = tlb->GetFirstVisible() + tp.barIndex;
    ASSERT_LT(line, lines);
    EXPECT_EQ(tp.tradeDate, e->GetLines()[static_cast<size_t>(line)].endTradeDate);
    POINT back{};
    ASSERT_TRUE(tlb->ToolPointToPoint(0, &tp, &back));
    const RECT plot = CTATLBObj::PlotRect(tlb->GetChartRect(), tlb->GetLeftGap());
    EXPECT_EQ(back.x, CTATLBObj::IndexToX(&plot, line, tlb->GetFirstVisible(), tlb->GetLastVisible()));
    EXPECT_LE(std::abs(back.y - p.y), 1);
    POINT right{tlb->GetChartRect().right - 2, p.y};
    ASSERT_TRUE(tlb->PointToToolPoint(0, &right, &tp));
    EXPECT_EQ(tlb->GetFirstVisible() + tp.barIndex, lines - 1);
    EXPECT_EQ(tp.tradeDate, e->GetLines().back().endTradeDate);
    // The anchor of that line is found again and shown.
    ToolPoint again{};
    BOOL found = FALSE;
    ASSERT_TRUE(tlb->AnchorToToolPoint(0, 8, tp.tradeDate, tp.timeKey, tp.value, &again, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(again.barIndex, tp.barIndex);
    EXPECT_TRUE(tlb->IsToolPointVisible(&again, 8, 0));
    // A figure being moved stays within the shown lines, its value kept and
    // the view still.
    const int first = tlb->GetFirstVisible();
    for (const auto& [step, slot] : {std::pair{-100000, 0}, std::pair{100000, lines - 1 - first}, std::pair{0, tp.barIndex}}) {
        ToolPoint moved{};
        ASSERT_TRUE(tlb->ShiftToolPoint(0, &tp, &moved, step));
        EXPECT_EQ(moved.barIndex, slot) << step;
        EXPECT_EQ(moved.value, tp.value) << step;
        EXPECT_EQ(tlb->GetFirstVisible(), first) << step;
    }
}

// A trend line dragged on the chart is kept under the key "5" with the end
// dates of the lines under its ends, and is hit where it lies.
TEST_F(TLBChartTools, TrendLineOnTheChart) {
    tools.SetCurrentTool(CToolMgr::kTrend);
    const POINT from = At(0.3, 0.3), to = At(0.7, 0.6);
    Send(WM_LBUTTONDOWN, from, MK_LBUTTON);
    EXPECT_TRUE(tlb->IsToolTracking());
    Send(WM_MOUSEMOVE, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
    Send(WM_MOUSEMOVE, to, MK_LBUTTON);
    Send(WM_LBUTTONUP, to);
    EXPECT_FALSE(tlb->IsToolTracking());
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 1);
    EXPECT_STREQ(obj.key, "5");
    EXPECT_EQ(obj.frequency, 8);
    ToolPoint a{}, b{};
    POINT pa = from, pb = to;
    ASSERT_TRUE(tlb->PointToToolPoint(0, &pa, &a));
    ASSERT_TRUE(tlb->PointToToolPoint(0, &pb, &b));
    EXPECT_EQ(obj.Anchor(0).date, a.tradeDate);
    EXPECT_EQ(obj.Anchor(1).date, b.tradeDate);
    ToolDrawObject copy = obj;
    POINT mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    EXPECT_TRUE(tools.GetTool(1)->HitTest(tlb, &mid, &copy, FALSE, TRUE));
    // The figure is drawn on the chart in its colour.
    CDC* dc = mem.GetDC(900, 500);
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    int n = 0;
    for (int x = from.x; x <= to.x; ++x)
        for (int y = from.y - 3; y <= to.y + 3; ++y) n += dc->GetPixel(x, y) == obj.pen.line;
    EXPECT_GT(n, (to.x - from.x) / 2);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        tlb->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tlb->GetSafeHwnd(), (std::string(dir) + "/tlb_trend.png").c_str()));
    }
}

// A horizontal line placed by a click is kept with its price and shows its
// price label in the chart's value font set (the chart has no value font of
// its own).
TEST_F(TLBChartTools, HorizontalLineWithItsPriceLabel) {
    tools.SetCurrentTool(CToolMgr::kHorz);
    const POINT at = At(0.5, 0.4);
    Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
    EXPECT_TRUE(tlb->IsToolTracking());
    Send(WM_LBUTTONUP, at);
    EXPECT_FALSE(tlb->IsToolTracking());
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 3);
    ToolPoint tp{};
    POINT p = at;
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &tp));
    EXPECT_NEAR(obj.Anchor(0).value, tp.value, 1e-5);
    CDC* dc = mem.GetDC(900, 500);
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    int ink = 0;
    for (int x = 0; x < 900; ++x) ink += dc->GetPixel(x, at.y) == obj.pen.line;
    EXPECT_GT(ink, 100) << "the line across the chart";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        tlb->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tlb->GetSafeHwnd(), (std::string(dir) + "/tlb_horizontal.png").c_str()));
    }
}

// A trend line dragged whole with the select-and-edit tool moves by the
// lines between the press and the release, each end taking the date of the
// line it lands on; dragged past the newest line it stops there and keeps
// its length.
TEST_F(TLBChartTools, TrendLineDraggedWhole) {
    tools.SetCurrentTool(CToolMgr::kTrend);
    Send(WM_LBUTTONDOWN, At(0.3, 0.3), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.6, 0.6), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.6, 0.6));
    ASSERT_EQ(record.GetToolCount(), 1);
    tools.SetCurrentTool(CToolMgr::kModify);
    const std::vector<TLBLine>& lines = tlb->GetEngine()->GetLines();
    const RECT plot = CTATLBObj::PlotRect(tlb->GetChartRect(), tlb->GetLeftGap());
    const int slot = (plot.right - plot.left) / tlb->GetVisibleSlots();
    auto drag = [&](int dx, int dy) {
        const ToolDrawObject& f = record.GetToolList()->front();
        ToolPoint a{}, b{};
        BOOL found = FALSE;
        EXPECT_TRUE(tlb->AnchorToToolPoint(0, 8, f.Anchor(0).date, f.Anchor(0).timeKey, f.Anchor(0).value, &a, &found));
        EXPECT_TRUE(tlb->AnchorToToolPoint(0, 8, f.Anchor(1).date, f.Anchor(1).timeKey, f.Anchor(1).value, &b, &found));
        POINT pa{}, pb{};
        EXPECT_TRUE(tlb->ToolPointToPoint(0, &a, &pa));
        EXPECT_TRUE(tlb->ToolPointToPoint(0, &b, &pb));
        const POINT press{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
        Send(WM_LBUTTONDOWN, press, MK_LBUTTON);
        Send(WM_MOUSEMOVE, POINT{press.x + dx, press.y + dy}, MK_LBUTTON);
        Send(WM_LBUTTONUP, POINT{press.x + dx, press.y + dy});
    };
    const ToolDrawObject before = record.GetToolList()->front();
    const int length = before.Anchor(1).barIndex - before.Anchor(0).barIndex;
    ASSERT_GT(length, 0);
    drag(-2 * slot, -20);
    const ToolDrawObject moved = record.GetToolList()->front();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(moved.Anchor(i).barIndex, before.Anchor(i).barIndex - 2) << i;
        EXPECT_EQ(moved.Anchor(i).date, lines[static_cast<size_t>(moved.Anchor(i).barIndex)].endTradeDate) << i;
        EXPECT_GT(moved.Anchor(i).value, before.Anchor(i).value) << i;
    }
    EXPECT_DOUBLE_EQ(moved.Anchor(1).value - moved.Anchor(0).value, before.Anchor(1).value - before.Anchor(0).value);
    // Far to the right: the second end stops on the newest line.
    drag(plot.right - plot.left, 0);
    const ToolDrawObject held = record.GetToolList()->front();
    EXPECT_EQ(held.Anchor(1).barIndex, static_cast<int>(lines.size()) - 1);
    EXPECT_EQ(held.Anchor(1).date, lines.back().endTradeDate);
    EXPECT_EQ(held.Anchor(1).barIndex - held.Anchor(0).barIndex, length);
}

// The data window rows of a line: date, symbol, prices, the value, the
// line's state and its start, end, top and bottom; the status text names
// the symbol.
TEST_F(TLBChartTools, DataWindowRowsAndStatusText) {
    ToolPoint tp{};
    POINT p = At(0.5, 0.5);
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &tp));
    InspectItem items[20];
    const int n = tlb->InspectAt(0, tp, items, 20);
    ASSERT_EQ(n, 12);
    const UINT labels[] = {39003, 39016, 41051, 41052, 41053, 41054, 39018};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i].Label, CStrUtil::LoadResourceString(labels[i])) << i;
    EXPECT_EQ(items[1].Value, key.GetName());
    EXPECT_EQ(items[11].Label, CStrUtil::LoadResourceString(41233));
    EXPECT_EQ(tlb->InspectAt(0, tp, items, 3), 3) << "no more rows than room";
    ToolPoint stale = tp;
    stale.tradeDate = 19000101;
    // No line ends on the point: only its own date (and the symbol).
    ASSERT_EQ(tlb->InspectAt(0, stale, items, 20), 2);
    EXPECT_EQ(items[0].Value, "1900/01/01");
    CString text;
    tlb->FormatToolPoint(0, &tp, &text);
    EXPECT_NE(std::string(text).find(std::string(key.GetName())), std::string::npos) << text.GetString();
}

// Ticks of the trading day reach the lines: after half an hour of trading
// the live chart holds the same day's bar and lines as a chart opened then.
TEST_F(TLBChartTools, TicksExtendTheLines) {
    CTATLBObj* e = tlb->GetEngine();
    const QVHistData before = e->GetBarCopy().back();
    notes.clear();
    clock->Advance(1800 * 1000);
    VDPump();
    int ticks = 0;
    for (auto [kind, handle] : notes) {
        void* data = nullptr;
        int code = 0;
        if (!VDGetNotify(handle, &data, &code, kind) || code == VDS_INVALID) continue;
        const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(data)) ? TRUE : FALSE;
        ticks += kind == VDS_TICK || kind == VDS_QUOTE_TICK;
        tlb->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(data), handled);
    }
    ASSERT_GT(ticks, 0);
    auto* fresh = new CTLBChartWnd;
    ASSERT_TRUE(fresh->CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 900, 500), &pane, 107));
    fresh->ApplySettings();
    const QVHistData now = e->GetBarCopy().back(), want = fresh->GetEngine()->GetBarCopy().back();
    ASSERT_NE(before.close, want.close) << "the price moved in the half hour";
    EXPECT_EQ(now.tradeDate, before.tradeDate);
    EXPECT_EQ(now.close, want.close);
    EXPECT_EQ(now.high, want.high);
    EXPECT_EQ(now.low, want.low);
    ASSERT_EQ(e->GetLineCount(), fresh->GetEngine()->GetLineCount());
    EXPECT_EQ(e->GetLines().back().close, fresh->GetEngine()->GetLines().back().close);
    EXPECT_EQ(tlb->GetLastVisible(), tlb->GetTotalSlots() - 1) << "the view follows the end";
    fresh->DestroyWindow();
}

// The news query of this chart has nothing to ask: with the news area on and
// no drawing tool current it only takes the engine's current line back to
// the newest record.
TEST_F(TLBChartTools, NewsQueryTakesTheCurrentLineToTheNewest) {
    CTATLBObj* e = tlb->GetEngine();
    const int newest = std::min(e->GetWindowFetch() + e->GetWindowReserve(), static_cast<int>(e->GetHistory().size())) - 1;
    ASSERT_GT(newest, 0);
    const ToolPoint first = [&] {
        ToolPoint pt;
        e->FillToolPoint(&key, tlb->GetFirstVisible(), 0.0, &pt);
        return pt;
    }();
    auto moveAway = [&] {
        std::vector<InspectGroup> rows;
        e->GetInspectValues(&key, first, &rows, 6);
        ASSERT_NE(e->GetInspectLine(), newest);
    };
    const struct {
        bool news;
        int tool;
        bool toNewest;
    } cases[] = {{true, 0, true}, {false, 0, false}, {true, CToolMgr::kTrend, false}};
    for (const auto& c : cases) {
        moveAway();
        const int before = e->GetInspectLine();
        pane.settings.newsShown = c.news;
        tools.SetCurrentTool(c.tool);
        tlb->UpdateNewsQuery();
        EXPECT_EQ(e->GetInspectLine(), c.toNewest ? newest : before) << c.news << " " << c.tool;
        tools.CancelTool(tlb);
        tools.SetCurrentTool(0);
    }
    pane.settings.newsShown = false;
}

// A tick that adds no line, moves no slot and leaves the value range repaints
// only the title row, the indicator titles' band at the top of the chart, the
// strip above its bottom edge and the right end from the chart's top to the
// date axis; a new line repaints everything.
TEST_F(TLBChartTools, TickRepaintsOnlyTheStrips) {
    CTATLBObj* e = tlb->GetEngine();
    int partial = 0;
    for (int second = 0; second < 120 && partial < 3; ++second) {
        const int lines = e->GetLineCount(), first = tlb->GetFirstVisible(), last = tlb->GetLastVisible();
        const double high = e->GetAreaHigh(0), low = e->GetAreaLow(0);
        tlb->ValidateRect(nullptr);
        notes.clear();
        clock->Advance(1000);
        VDPump();
        bool tick = false;
        for (auto [kind, handle] : notes) {
            void* data = nullptr;
            int code = 0;
            if (!VDGetNotify(handle, &data, &code, kind) || code == VDS_INVALID) continue;
            const BOOL handled = key.OnVDSDataNotify(kind, reinterpret_cast<LPARAM>(data)) ? TRUE : FALSE;
            // Only the ticks: a quote notification reloads the whole chart.
            if (kind != VDS_TICK && kind != VDS_QUOTE_TICK) continue;
            tick = tick || handled;
            tlb->OnVDDataNotify(static_cast<int>(kind), static_cast<const char*>(data), handled);
        }
        if (!tick || !e->IsTickUpdated(&key, 8)) continue;
        RECT dirty{};
        ASSERT_TRUE(tlb->GetUpdateRect(&dirty));
        if (e->GetLineCount() != lines || tlb->GetFirstVisible() != first || tlb->GetLastVisible() != last ||
            e->GetAreaHigh(0) != high || e->GetAreaLow(0) != low)
            continue;
        const RECT chart = tlb->GetChartRect();
        RECT area{};
        ASSERT_TRUE(tlb->GetAreaRect(&area, 0));
        RECT strip{};
        ASSERT_TRUE(e->GetUpdateRect(chart, first, last, tlb->GetLeftGap(), &strip));
        EXPECT_GT(strip.left, (chart.left + chart.right) / 2) << "the right end only";
        // Validating what may change leaves nothing to paint.
        const RECT title = tlb->GetTitleRect();
        const RECT band{area.left, area.top, area.right, area.top + 40};
        const RECT bottom{area.left, area.bottom - 9, area.right, area.bottom};
        const RECT right{strip.left, chart.top, strip.right, tlb->GetTimeAxisRect().bottom};
        for (const RECT& r : {title, band, bottom, right}) tlb->ValidateRect(&r);
        EXPECT_FALSE(tlb->GetUpdateRect(&dirty)) << dirty.left << "," << dirty.top << " " << dirty.right << ","
                                                 << dirty.bottom;
        ++partial;
    }
    EXPECT_GT(partial, 0) << "no quiet tick in two minutes of trading";
}

// While a tool reports a value the cross-hair shows its price on the price
// axis and the date of its line under the plot, inside the chart.
TEST_F(TLBChartTools, CrossHairCaptions) {
    CTATLBObj* e = tlb->GetEngine();
    // Both captions are made with the window, hidden until a tool reports.
    for (CWnd* caption : {tlb->GetValueCaptionWnd(), tlb->GetTimeCaptionWnd()}) {
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetDlgCtrlID(), 9000);
        EXPECT_FALSE(caption->GetStyle() & WS_VISIBLE);
    }
    pane.ShowWindow(SW_SHOW);
    ToolPoint tp{};
    POINT p = At(0.5, 0.5);
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &tp));
    const TLBLine& line = e->GetLines()[static_cast<size_t>(tlb->GetFirstVisible() + tp.barIndex)];
    const int d = line.endDate > 0 ? line.endDate : line.endTradeDate;
    CString date;
    date.Format("%d/%02d/%02d", d / 10000, d / 100 % 100, d % 100);
    tlb->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
    EXPECT_STREQ(tlb->GetTimeCaptionText(), date);
    EXPECT_FALSE(tlb->GetValueCaptionText().IsEmpty());
    CWnd* value = tlb->GetValueCaptionWnd();
    CWnd* time = tlb->GetTimeCaptionWnd();
    ASSERT_TRUE(value && time);
    EXPECT_TRUE(value->IsWindowVisible());
    EXPECT_TRUE(time->IsWindowVisible());
    CRect vr, tr;
    value->GetWindowRect(&vr);
    time->GetWindowRect(&tr);
    tlb->ScreenToClient(&vr);
    tlb->ScreenToClient(&tr);
    const RECT plot = CTATLBObj::GetPlotRect(tlb->GetChartRect(), tlb->GetLeftGap());
    EXPECT_EQ(vr.left, tlb->GetPriceAxisRect().left);
    EXPECT_LE(std::abs((vr.top + vr.bottom) / 2 - p.y), 2);
    EXPECT_EQ(tr.top, plot.bottom + 2);
    EXPECT_LE(std::abs((tr.left + tr.right) / 2 - p.x), tlb->GetBarWidth() + 2);
    // At the right end the time caption stays left of the price axis.
    ToolPoint last = tp;
    last.barIndex = tlb->GetVisibleSlots() - 1;
    tlb->ShowValueCaption(tp.value, 0, last, 0, TRUE);
    time->GetWindowRect(&tr);
    tlb->ScreenToClient(&tr);
    EXPECT_LE(tr.right, tlb->GetPriceAxisRect().left);
    EXPECT_GE(tr.left, plot.left);
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        tlb->ShowValueCaption(tp.value, 0, tp, 0, TRUE);
        tlb->Invalidate(FALSE);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tlb->GetSafeHwnd(), (std::string(dir) + "/tlb_crosshair.png").c_str()));
    }
    tlb->ShowValueCaption(tp.value, 0, tp, 0, FALSE);
    EXPECT_FALSE(value->IsWindowVisible());
    EXPECT_FALSE(time->IsWindowVisible());
    EXPECT_TRUE(tlb->GetTimeCaptionText().IsEmpty());
}

// The caption hands the symbol to the linked panes (a double click opens its
// page) and starts no drawing tool; a double click in the chart switches the
// data window tool.
TEST_F(TLBChartTools, CaptionAndChartClicks) {
    pane.settings.symbol = "2317";
    tools.SetCurrentTool(CToolMgr::kTrend);
    const RECT caption = tlb->GetCaptionRect();
    ASSERT_FALSE(IsRectEmpty(&caption));
    const POINT onCaption{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
    Send(WM_LBUTTONDOWN, onCaption, MK_LBUTTON);
    EXPECT_FALSE(tlb->IsToolTracking());
    Send(WM_LBUTTONUP, onCaption);
    Send(WM_LBUTTONDBLCLK, onCaption, MK_LBUTTON);
    ASSERT_EQ(pane.links.size(), 2u);
    EXPECT_STREQ(pane.links[0].first, key.GetID());
    EXPECT_FALSE(pane.links[0].second);
    EXPECT_TRUE(pane.links[1].second);
    EXPECT_TRUE(pane.commands.empty());
    tools.SetCurrentTool(CToolMgr::kModify);
    Send(WM_LBUTTONDBLCLK, At(0.5, 0.5), MK_LBUTTON);
    ASSERT_EQ(pane.commands.size(), 1u);
    EXPECT_EQ(pane.commands[0], CTLBChartWnd::kDataWindowCommand);
    EXPECT_EQ(pane.links.size(), 2u);
    // A right press selects the area under it; a release marks the page.
    pane.settings.selectedArea = 3;
    pane.modified = 0;
    Send(WM_RBUTTONDOWN, At(0.5, 0.5), MK_RBUTTON);
    EXPECT_EQ(pane.settings.selectedArea, 0);
    Send(WM_RBUTTONUP, At(0.5, 0.5));
    Send(WM_LBUTTONUP, At(0.5, 0.5));
    EXPECT_EQ(pane.modified, 1);
}

// The main chart is maximised and restored in turn; with the news area shown
// nothing is maximised; the one area stays selected.
TEST_F(TLBChartTools, MaximiseAndSelectTheArea) {
    KChartViewSettings& s = pane.settings;
    const RECT chart = tlb->GetChartRect();
    tlb->ToggleAreaMaximized();
    EXPECT_EQ(s.maximized, 0);
    EXPECT_TRUE(s.IsAreaMaximized());
    EXPECT_FALSE(s.layoutChanged);
    const RECT maximised = tlb->GetChartRect();
    EXPECT_TRUE(EqualRect(&chart, &maximised));
    tlb->SelectNextArea(TRUE);
    EXPECT_EQ(s.selectedArea, 0);
    tlb->ToggleAreaMaximized();
    EXPECT_EQ(s.maximized, -1);
    s.SetSubChartShown(kTANewsSlot, true);
    tlb->ToggleAreaMaximized();
    EXPECT_EQ(s.maximized, -1);
    for (BOOL forward : {TRUE, FALSE}) {
        tlb->SelectNextArea(forward);
        EXPECT_EQ(s.selectedArea, 0);
    }
}

// The pane's data-inspection window: told where the one area is, shown the
// line of the last filled slot at every paint (not while the inspector is
// the tool), and the line under an inspected point; the tools leave their
// own data window out while it is shown.
TEST_F(TLBChartTools, PaneInspectionWindowFollowsTheChart) {
    EXPECT_TRUE(tlb->ToolQueryFlag());
    CDC* dc = mem.GetDC(900, 500);
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    EXPECT_EQ(pane.inspectFeeds, 0) << "not shown";
    pane.inspectShown = TRUE;
    EXPECT_FALSE(tlb->ToolQueryFlag());
    tlb->ResetLayout();
    ASSERT_EQ(pane.inspectAreas.size(), 1u);
    const RECT chart = tlb->GetChartRect();
    EXPECT_TRUE(EqualRect(&pane.inspectAreas[0], &chart));
    EXPECT_TRUE(pane.inspectMain);
    tools.SetCurrentTool(CToolMgr::kModify);
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    ASSERT_GT(pane.inspectFeeds, 0);
    ASSERT_FALSE(pane.inspectGroups.empty());
    const std::vector<InspectGroup> last = pane.inspectGroups;
    // The inspector shows what it points at; a paint leaves that alone.
    tools.SetCurrentTool(CToolMgr::kInspector);
    int feeds = pane.inspectFeeds;
    tlb->DrawChart(dc, RECT{0, 0, 900, 500});
    EXPECT_EQ(pane.inspectFeeds, feeds);
    ToolPoint pt{};
    POINT at = At(0.2, 0.5);
    ASSERT_TRUE(tlb->PointToToolPoint(0, &at, &pt));
    InspectItem items[40];
    tlb->InspectAt(0, pt, items, 40);
    EXPECT_EQ(pane.inspectFeeds, feeds + 1);
    ASSERT_FALSE(pane.inspectGroups.empty());
    // Another line than the last one: some value differs.
    auto values = [](const std::vector<InspectGroup>& groups) {
        std::vector<std::string> out;
        for (const InspectGroup& g : groups)
            for (const InspectItem& i : g.Items) out.emplace_back(i.Value.GetString());
        return out;
    };
    EXPECT_NE(values(pane.inspectGroups), values(last));
}

// A key step of a tool point inside the view moves it by lines; a step past
// the first visible line scrolls the view by that step and takes the point
// on the line that came in; at the newest line the point follows the latest.
TEST_F(TLBChartTools, KeyStepsOfAPointScrollAtTheEnds) {
    CTATLBObj* e = tlb->GetEngine();
    const int lines = e->GetLineCount();
    ASSERT_GT(tlb->GetFirstVisible(), 2) << "more lines than the view holds";
    ToolPoint tp{};
    POINT p = At(0.5, 0.5);
    ASSERT_TRUE(tlb->PointToToolPoint(0, &p, &tp));
    const int first = tlb->GetFirstVisible();
    ToolPoint moved{};
    ASSERT_TRUE(tlb->MoveToolPoint(0, &tp, &moved, -1, 0));
    EXPECT_EQ(moved.barIndex, tp.barIndex - 1);
    EXPECT_EQ(moved.tradeDate, e->GetLines()[static_cast<size_t>(first + tp.barIndex - 1)].endTradeDate);
    EXPECT_EQ(tlb->GetFirstVisible(), first) << "inside the view it stays";
    // At the first visible line a step back scrolls.
    tp.barIndex = 0;
    ASSERT_TRUE(tlb->MoveToolPoint(0, &tp, &moved, -1, 0));
    EXPECT_EQ(tlb->GetFirstVisible(), first - 1);
    EXPECT_EQ(pane.scroll.nPos, first - 1);
    EXPECT_EQ(moved.barIndex, 0);
    EXPECT_EQ(moved.tradeDate, e->GetLines()[static_cast<size_t>(first - 1)].endTradeDate);
    EXPECT_FALSE(tlb->IsFollowLatest());
    // Back at the end: the newest line's point follows the latest.
    tlb->ScrollBy(lines);
    const int last = lines - 1 - tlb->GetFirstVisible();
    tp.barIndex = last - 1;
    ASSERT_TRUE(tlb->MoveToolPoint(0, &tp, &moved, 1, 0));
    EXPECT_EQ(moved.barIndex, last);
    EXPECT_TRUE(tlb->IsFollowLatest());
}

} // namespace
