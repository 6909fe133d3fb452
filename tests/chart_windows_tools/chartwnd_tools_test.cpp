// The K-line chart window as the host of the drawing tools: figures placed
// by the mouse, kept in the pane record's tool-data text, drawn by
// frequency and key, and reloaded by other windows of the key.
#include "chart/taobj.h"
#include "pages/records/tooldatastore.h"
#include "chart/modifytool.h"
#include "chart/toolmgr.h"
#include "chart/toolpanebase.h"
#include "kit/xtcolorpicker.h"
#include "chartwnd_fixture.h"
#include "pages/records/panerecord.h"
#include "win32/wndtest.h"

#include <cstdlib>
#include <functional>
#include <utility>
#include <string>

namespace {

class ChartTools : public ChartWindow {
protected:
    void SetUp() override {
        ChartWindow::SetUp();
        ASSERT_TRUE(tools.Create(nullptr));
        pane.record = &record;
        pane.tools = &tools;
    }
    void TearDown() override {
        if (chart && chart->GetSafeHwnd()) tools.CancelTool(chart);
        ChartWindow::TearDown();
    }
    // A day chart of the symbol at noon with the trend tool current.
    void OpenDayChart(int tool = CToolMgr::kTrend) {
        OpenMarket(12 * 3600);
        CreateChart(700, 420, 8);
        tools.SetCurrentTool(tool);
    }
    void Send(UINT msg, POINT p, WPARAM flags = 0) {
        chart->SendMessage(msg, flags, MAKELPARAM(p.x, p.y));
    }
    // A point inside the main chart's plot: fx, fy are fractions of it.
    POINT At(double fx, double fy) const {
        const RECT a = chart->GetAreaRect(0);
        const int right = a.right - CTAObj::kScaleWidth;
        const int top = a.top + CTAObj::kTitleHeight;
        return POINT{a.left + static_cast<int>((right - a.left) * fx), top + static_cast<int>((a.bottom - top) * fy)};
    }
    // Whether a row of the main chart is covered by one colour for most of
    // its width (a horizontal line).
    bool HasRowOf(CDC* dc, COLORREF colour) {
        const RECT a = chart->GetAreaRect(0);
        for (int y = a.top + 1; y < a.bottom - 1; ++y) {
            int n = 0;
            for (int x = a.left; x < a.right; ++x) n += dc->GetPixel(x, y) == colour;
            if (n > (a.right - a.left) * 8 / 10) return true;
        }
        return false;
    }

    CPaneRecord record;
    CToolMgr tools;
};

} // namespace

// Press, drag and release commit one trend line in chart terms; the mouse is
// captured from the press (code 2) to the release (code 3).
TEST_F(ChartTools, TrendLineByMouse) {
    OpenDayChart();
    const RECT last = chart->GetLastBarRect();
    const POINT start = At(0.2, 0.3);
    const POINT end{(last.left + last.right) / 2, At(0, 0.6).y};
    Send(WM_LBUTTONDOWN, start, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), chart->GetSafeHwnd());
    EXPECT_TRUE(chart->IsToolTracking());
    Send(WM_MOUSEMOVE, POINT{(start.x + end.x) / 2, (start.y + end.y) / 2}, MK_LBUTTON);
    EXPECT_FALSE(chart->GetValueCaptionText().IsEmpty()) << "the value caption follows the drag";
    Send(WM_MOUSEMOVE, end, MK_LBUTTON);
    Send(WM_LBUTTONUP, end);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(chart->IsToolTracking());

    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 1);
    EXPECT_STREQ(obj.key, "2");
    EXPECT_EQ(obj.frequency, 8);
    EXPECT_FALSE(obj.allSymbols);
    EXPECT_EQ(obj.pen.line, Color(269));
    // The end lies on the newest bar: today; the start on an earlier day.
    EXPECT_EQ(obj.Anchor(1).date, kDate);
    EXPECT_GT(obj.Anchor(0).date, 19000101);
    EXPECT_LT(obj.Anchor(0).date, kDate);
    EXPECT_EQ(obj.Anchor(0).timeKey, 0) << "day bars carry no time";
    // Higher on the screen is a higher price.
    EXPECT_GT(obj.Anchor(0).value, obj.Anchor(1).value);
    EXPECT_GT(obj.Anchor(1).value, 0.0);
    // Kept in the record's text under the symbol.
    CString key;
    record.GetToolDataKey(key);
    EXPECT_STREQ(key, "2317.TW");
    ToolDrawObjectList back;
    ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back.front() == obj);
}

// A press and release on one pixel commits nothing; a press outside every
// area does not start a figure.
TEST_F(ChartTools, OnePixelOrOutsideCommitsNothing) {
    OpenDayChart();
    const POINT p = At(0.5, 0.5);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    Send(WM_LBUTTONUP, p);
    EXPECT_EQ(record.GetToolCount(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    const RECT title = chart->GetTitleStrip();
    Send(WM_LBUTTONDOWN, POINT{title.left + 5, title.top + 2}, MK_LBUTTON);
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_EQ(::GetCapture(), nullptr);
}

// Stored figures are drawn only on charts of their frequency; a record's
// figures of unknown kinds or short records are not drawn and the text
// stays as it was.
TEST_F(ChartTools, FiguresByFrequencyAndBadText) {
    OpenDayChart(0);
    CDC* dc = Paint();
    EXPECT_FALSE(HasRowOf(dc, Color(271)));
    const double price = key.GetField(48);
    char text[512];
    std::snprintf(text, sizeof text,
                  "[1101.TW]3:2:8:0:0#0#%f#0;0#0#0#0;0#0#0#0:-1:0#1#-1#-1"
                  "[2317.TW]3:2:9:0:%d#0#%f#0;0#0#0#0;0#0#0#0:-1:0#1#-1#-1|77:2:8:0:%d#0#%f#0:-1:0#1#-1#-1|3:2|",
                  price, kDate, price, kDate, price);
    record.SetToolDataCommand(text);
    record.SetToolKey("2317.TW");
    ASSERT_EQ(record.GetToolCount(), 3) << "every record of the section is read";
    dc = Paint();
    EXPECT_FALSE(HasRowOf(dc, Color(271))) << "a weekly line is not drawn on the day chart";
    EXPECT_STREQ(record.GetToolDataCommand(), text) << "drawing keeps the text";
    // The same line drawn on day bars shows across the main chart in its
    // kind's colour.
    record.GetToolList()->front().frequency = 8;
    dc = Paint();
    EXPECT_TRUE(HasRowOf(dc, Color(271)));
}

// After a figure is committed, another window of the same tool-data key
// reloads its figures from its record; the sender keeps its list.
TEST_F(ChartTools, OtherWindowOfTheKeyReloads) {
    OpenDayChart();
    TestChartPane otherPane;
    CPaneRecord otherRecord;
    otherPane.settings = pane.settings;
    otherPane.key = &key;
    otherPane.colors = &colors;
    otherPane.record = &otherRecord;
    otherPane.tools = &tools;
    ASSERT_TRUE(otherPane.CreateEx(0, nullptr, "other", WS_OVERLAPPED, CRect(0, 0, 400, 300), nullptr, 0));
    auto* other = new CTAChartWnd;
    ASSERT_TRUE(other->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 380, 280), &otherPane, 102));
    other->ApplySettings();
    CString otherKey;
    otherRecord.GetToolDataKey(otherKey);
    EXPECT_STREQ(otherKey, "2317.TW");
    // Both lists hold a figure that was never stored.
    ToolDrawObject loose;
    loose.kind = 3;
    loose.key = "2";
    otherRecord.GetToolList()->push_back(loose);
    record.GetToolList()->push_back(loose);
    // The message of a commit reaches the other window, not the sender.
    chart->SendMessage(kToolObjectsChangedMsg, reinterpret_cast<WPARAM>("2317.tw"), reinterpret_cast<LPARAM>(chart));
    other->SendMessage(kToolObjectsChangedMsg, reinterpret_cast<WPARAM>("2317.tw"), reinterpret_cast<LPARAM>(chart));
    EXPECT_EQ(record.GetToolCount(), 1) << "the sender does not reload";
    EXPECT_EQ(otherRecord.GetToolCount(), 0) << "the other window reloads its stored figures";
    // Another key changes nothing.
    otherRecord.GetToolList()->push_back(loose);
    other->SendMessage(kToolObjectsChangedMsg, reinterpret_cast<WPARAM>("1101.TW"), reinterpret_cast<LPARAM>(chart));
    EXPECT_EQ(otherRecord.GetToolCount(), 1);
    otherPane.DestroyWindow();
}

// A horizontal line is placed by one press and release; a second one at the
// same price is a duplicate and is not stored.
TEST_F(ChartTools, HorizontalLineAndDuplicate) {
    OpenDayChart(CToolMgr::kHorz);
    const POINT p = At(0.5, 0.4);
    for (int i = 0; i < 2; ++i) {
        Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
        EXPECT_EQ(::GetCapture(), chart->GetSafeHwnd());
        Send(WM_LBUTTONUP, p);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_EQ(record.GetToolList()->front().kind, 3);
    EXPECT_EQ(record.GetToolList()->front().pen.line, Color(271));
    CDC* dc = Paint();
    EXPECT_TRUE(HasRowOf(dc, Color(271)));
}

// The picture: a stored horizontal line, vertical line and channel beside a
// trend line
// being dragged,
// with the cross-hair and the value captions.
TEST_F(ChartTools, Picture) {
    const char* dir = std::getenv("SORVIK_PICS_DIR");
    if (!dir || !*dir) return;
    OpenDayChart(CToolMgr::kHorz);
    pane.ShowWindow(SW_SHOW);
    Send(WM_LBUTTONDOWN, At(0.4, 0.25), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.4, 0.25));
    tools.SetCurrentTool(CToolMgr::kVert);
    Send(WM_LBUTTONDOWN, At(0.62, 0.5), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.62, 0.5));
    tools.SetCurrentTool(CToolMgr::kParallel);
    Send(WM_LBUTTONDOWN, At(0.05, 0.85), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.3, 0.75), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.3, 0.75));
    Send(WM_LBUTTONDOWN, At(0.2, 0.65), MK_LBUTTON);
    win32ui::PumpPendingMessages();
    tools.SetCurrentTool(CToolMgr::kTrend);
    Send(WM_LBUTTONDOWN, At(0.15, 0.7), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.5, 0.5), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.75, 0.35), MK_LBUTTON);
    // The cursor is where the mouse went (the rubber band follows it when
    // the chart repaints).
    POINT cursor = At(0.75, 0.35);
    chart->ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_tools.png").c_str()));
    Send(WM_LBUTTONUP, At(0.75, 0.35));
    EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(), (std::string(dir) + "/chart_tools_done.png").c_str()));
}

// A channel: press, drag and release fix the base line while the mouse
// stays captured; the next press sets the spacing and commits it. Esc while
// the spacing is placed cancels.
TEST_F(ChartTools, ParallelChannelByMouse) {
    OpenDayChart(CToolMgr::kParallel);
    const POINT a = At(0.2, 0.6), b = At(0.6, 0.4), c = At(0.4, 0.3);
    Send(WM_LBUTTONDOWN, a, MK_LBUTTON);
    Send(WM_MOUSEMOVE, b, MK_LBUTTON);
    Send(WM_LBUTTONUP, b);
    EXPECT_EQ(::GetCapture(), chart->GetSafeHwnd()) << "the base line is fixed, the spacing is next";
    EXPECT_EQ(record.GetToolCount(), 0);
    Send(WM_MOUSEMOVE, c);
    Send(WM_LBUTTONDOWN, c, MK_LBUTTON);
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 4);
    EXPECT_STREQ(obj.key, "2");
    EXPECT_LT(obj.Anchor(0).date, obj.Anchor(1).date);
    EXPECT_GT(obj.Anchor(2).value, obj.Anchor(1).value) << "the third point lies above";
    EXPECT_EQ(obj.pen.line, Color(272));
    // Cancelled while placing the spacing: nothing more is stored.
    Send(WM_LBUTTONDOWN, At(0.1, 0.5), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.5, 0.7));
    ASSERT_TRUE(chart->IsToolTracking());
    chart->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(record.GetToolCount(), 1);
    // Put away while placing the spacing (a page change, another window):
    // the cursor is free again.
    Send(WM_LBUTTONDOWN, At(0.1, 0.5), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.5, 0.7));
    ASSERT_TRUE(chart->IsToolTracking());
    RECT confined{};
    ASSERT_TRUE(::GetClipCursor(&confined));
    RECT area = chart->GetAreaRect(0);
    chart->ClientToScreen(&area);
    EXPECT_LE(confined.right - confined.left, area.right - area.left) << "confined to the channel's area";
    chart->CancelTool();
    EXPECT_FALSE(chart->IsToolTracking());
    RECT freed{};
    ASSERT_TRUE(::GetClipCursor(&freed));
    EXPECT_GT(freed.right - freed.left, area.right - area.left);
    EXPECT_EQ(record.GetToolCount(), 1);
}

// A vertical line marks one bar for every symbol of the frequency; a second
// line on the same bar is not stored.
TEST_F(ChartTools, VerticalLineForEverySymbol) {
    OpenDayChart(CToolMgr::kVert);
    const RECT last = chart->GetLastBarRect();
    const POINT p{(last.left + last.right) / 2, At(0, 0.5).y};
    for (int i = 0; i < 2; ++i) {
        Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
        Send(WM_LBUTTONUP, p);
    }
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolDrawObject& obj = record.GetToolList()->front();
    EXPECT_EQ(obj.kind, 2);
    EXPECT_TRUE(obj.allSymbols);
    EXPECT_EQ(obj.Anchor(0).date, kDate);
    EXPECT_EQ(obj.pen.line, Color(270));
    // Drawn down the chart at the bar's column.
    CDC* dc = Paint();
    const RECT a = chart->GetAreaRect(0);
    int hits = 0;
    for (int y = a.top + CTAObj::kTitleHeight; y < a.bottom; ++y) hits += dc->GetPixel(p.x, y) == Color(270);
    EXPECT_GT(hits, (a.bottom - a.top) / 2);
}

// The select-and-edit tool: a right click on a stored trend line shows its
// line menu; line style (25154) and line colour (25153) restyle the figure
// through their dialogs and store it; Delete removes it. With a drawing tool
// current or nothing selected the commands open no dialog.
TEST_F(ChartTools, SelectedFigurePenDialogs) {
    OpenDayChart();
    const POINT start = At(0.2, 0.3), end = At(0.6, 0.6);
    Send(WM_LBUTTONDOWN, start, MK_LBUTTON);
    Send(WM_MOUSEMOVE, end, MK_LBUTTON);
    Send(WM_LBUTTONUP, end);
    ASSERT_EQ(record.GetToolCount(), 1);
    const POINT mid{(start.x + end.x) / 2, (start.y + end.y) / 2};

    int dialogs = 0;
    std::function<void(HWND)> answer;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++dialogs;
        if (answer) answer(e.hDlg);
        else win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    // A drawing tool is current: no dialog.
    chart->SendMessage(WM_COMMAND, kToolLineStyleCmd, 0);
    EXPECT_EQ(dialogs, 0);

    tools.SetCurrentTool(CToolMgr::kModify);
    chart->SendMessage(WM_COMMAND, kToolLineStyleCmd, 0);
    EXPECT_EQ(dialogs, 0) << "nothing selected";
    // A right click away from the line selects nothing and shows no menu.
    int menus = 0;
    UINT choice = 0;
    win32ui::SetPopupMenuResponder([&](HMENU menu) {
        ++menus;
        EXPECT_EQ(::GetMenuItemID(menu, 0), kToolLineColourCmd);
        EXPECT_EQ(::GetMenuItemID(menu, 1), kToolLineStyleCmd);
        return choice;
    });
    Send(WM_RBUTTONDOWN, At(0.9, 0.1), MK_RBUTTON);
    Send(WM_RBUTTONUP, At(0.9, 0.1));
    EXPECT_EQ(menus, 0);

    // Line style 3 (dash-dot), width 4 from the menu on the line.
    choice = kToolLineStyleCmd;
    answer = [](HWND h) {
        for (auto [id, index] : {std::pair{1276, 3}, std::pair{1275, 3}}) {
            HWND combo = ::GetDlgItem(h, id);
            ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            ::SendMessage(h, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        }
        win32ui::ClickDlgItem(h, IDOK);
    };
    Send(WM_RBUTTONDOWN, mid, MK_RBUTTON);
    Send(WM_RBUTTONUP, mid);
    win32ui::PumpPendingMessages();
    EXPECT_EQ(menus, 1);
    ASSERT_EQ(dialogs, 1);
    ToolDrawObject obj = record.GetToolList()->front();
    EXPECT_EQ(obj.pen.style, 3);
    EXPECT_EQ(obj.pen.width, 4);
    EXPECT_EQ(obj.pen.line, Color(269)) << "the colour stays";

    // Line colour: a trend line has no fill to colour.
    answer = [](HWND h) {
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, 1102)));
        ::SendMessage(::GetDlgItem(h, 1101), CPN_XT_SELENDOK, RGB(0, 0, 255), 0);
        win32ui::ClickDlgItem(h, IDOK);
    };
    chart->SendMessage(WM_COMMAND, kToolLineColourCmd, 0);
    ASSERT_EQ(dialogs, 2);
    obj = record.GetToolList()->front();
    EXPECT_EQ(obj.pen.line, RGB(0, 0, 255));
    EXPECT_EQ(obj.pen.style, 3);
    CString key;
    record.GetToolDataKey(key);
    ToolDrawObjectList back;
    ASSERT_TRUE(CToolDataStore::ParseToolSection(key, record.GetToolDataCommand(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back.front() == obj) << "the restyled figure is stored";
    if (const char* dir = std::getenv("SORVIK_PICS_DIR"); dir && *dir) {
        pane.ShowWindow(SW_SHOW);
        chart->UpdateWindow();
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane.GetSafeHwnd(),
                                               (std::string(dir) + "/chart_tools_restyled.png").c_str()));
    }

    // A released Delete key removes the figure (as a typed full stop, the
    // same key value, does).
    chart->SendMessage(WM_KEYUP, VK_DELETE, 0);
    EXPECT_EQ(record.GetToolCount(), 0);
    chart->SendMessage(WM_COMMAND, kToolLineColourCmd, 0);
    EXPECT_EQ(dialogs, 2) << "nothing selected any more";
    win32ui::SetPopupMenuResponder(nullptr);
    win32ui::SetDialogResponder(nullptr);
}

// Where two figures cross, the one drawn later is selected; a press away from
// every figure selects nothing.
TEST_F(ChartTools, LaterFigureWinsSelection) {
    OpenDayChart();
    const POINT start = At(0.2, 0.3), end = At(0.6, 0.6);
    Send(WM_LBUTTONDOWN, start, MK_LBUTTON);
    Send(WM_MOUSEMOVE, end, MK_LBUTTON);
    Send(WM_LBUTTONUP, end);
    const POINT mid{(start.x + end.x) / 2, (start.y + end.y) / 2};
    tools.SetCurrentTool(CToolMgr::kHorz);
    Send(WM_LBUTTONDOWN, mid, MK_LBUTTON);
    Send(WM_LBUTTONUP, mid);
    ASSERT_EQ(record.GetToolCount(), 2);
    tools.SetCurrentTool(CToolMgr::kModify);
    auto* modify = dynamic_cast<CModifyTool*>(tools.GetTool(CToolMgr::kModify).get());
    ASSERT_NE(modify, nullptr);
    Send(WM_LBUTTONDOWN, mid, MK_LBUTTON);
    Send(WM_LBUTTONUP, mid);
    EXPECT_EQ(modify->GetSelected(), 1) << "the horizontal line, drawn last";
    const POINT onTrend{start.x + 2, start.y + (end.y - start.y) * 2 / (end.x - start.x)};
    Send(WM_LBUTTONDOWN, onTrend, MK_LBUTTON);
    Send(WM_LBUTTONUP, onTrend);
    EXPECT_EQ(modify->GetSelected(), 0) << "the trend line alone";
    Send(WM_LBUTTONDOWN, At(0.9, 0.05), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.9, 0.05));
    EXPECT_EQ(modify->GetSelected(), -1);
}

// A figure being placed on a minute chart survives trades inside the running
// minute; a new minute moves the bars under it and ends the placing, with
// nothing stored.
TEST_F(ChartTools, NewBarEndsThePlacing) {
    OpenMarket(12 * 3600 + 5);
    pane.settings.nullSize = 0;
    CreateChart(900, 600, 2);
    tools.SetCurrentTool(CToolMgr::kTrend);
    Send(WM_LBUTTONDOWN, At(0.3, 0.4), MK_LBUTTON);
    ASSERT_TRUE(chart->IsToolTracking());
    const int last = chart->GetLast();
    pane.ShowWindow(SW_SHOW);
    Send(WM_MOUSEMOVE, At(0.5, 0.5), MK_LBUTTON);
    ASSERT_TRUE(chart->IsValueCaptionShown());
    Run(20);
    EXPECT_EQ(chart->GetLast(), last);
    EXPECT_TRUE(chart->IsToolTracking()) << "the bars stayed in place";
    EXPECT_FALSE(chart->IsValueCaptionShown()) << "the caption of the old scale is put away";
    EXPECT_EQ(::GetCapture(), chart->GetSafeHwnd());
    Run(60);
    ASSERT_EQ(chart->GetLast(), last + 1);
    EXPECT_FALSE(chart->IsToolTracking());
    EXPECT_EQ(::GetCapture(), nullptr);
    Send(WM_LBUTTONUP, At(0.6, 0.5));
    EXPECT_EQ(record.GetToolCount(), 0);
}

// Each tool has its own cursor over the chart, from the cursor set of the
// chart's colour preset.
TEST_F(ChartTools, EachToolHasItsCursor) {
    OpenDayChart();
    const int base = colors.GetToolCursorResBase();
    ASSERT_GT(base, 0);
    HCURSOR cross = ::LoadCursor(nullptr, IDC_CROSS);
    for (int id : {1, 8, 12, 17, 19}) {
        SCOPED_TRACE(id);
        auto* tool = dynamic_cast<CBaseTool*>(tools.GetTool(id).get());
        ASSERT_NE(tool, nullptr);
        HCURSOR want = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(base + id - 1));
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(tool->ToolCursor(chart), want);
        EXPECT_NE(tool->ToolCursor(chart), cross);
    }
}

// The newest shown bar's value by area: today's bar with its close on the
// price chart and a value on the first sub chart; none for an area that is
// not shown.
TEST_F(ChartTools, ToolValueOfTheNewestShownBar) {
    OpenDayChart();
    double value = 0;
    int date = 0, time = -1;
    ASSERT_TRUE(chart->GetToolValue(0, &value, &date, &time));
    EXPECT_EQ(date, kDate);
    EXPECT_EQ(time, 0);
    EXPECT_GT(value, 0.0);
    if (const RECT sub = chart->GetAreaRect(1); !IsRectEmpty(&sub)) {
        date = 0;
        EXPECT_TRUE(chart->GetToolValue(1, &value, &date, &time));
        EXPECT_EQ(date, kDate);
    }
    EXPECT_FALSE(chart->GetToolValue(7, &value, &date, &time));
    EXPECT_FALSE(chart->GetToolValue(-1, &value, &date, &time));
}

// A pixel step that reaches the bottom row of the main chart's plot names
// the sub chart below as where the point went; a step inside stays.
TEST_F(ChartTools, PixelStepPastTheMainChartGoesIntoTheSubChart) {
    OpenDayChart();
    ASSERT_GT(chart->GetAreaCount(), 1);
    POINT p = At(0.5, 0.5);
    ToolPoint in{}, out{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &p, &in));
    CToolPaneBase::ToolStepArea where;
    chart->MoveToolPointAcross(0, &in, &out, 0, 3, &where);
    EXPECT_EQ(where.area, 0);
    EXPECT_FALSE(where.intoBelow);
    chart->MoveToolPointAcross(0, &in, &out, 0, 5000, &where);
    EXPECT_EQ(where.area, 1);
    EXPECT_TRUE(where.intoBelow);
    EXPECT_FALSE(where.intoAbove);
    EXPECT_LT(out.value, in.value);
}

// Stored anchors without a bar index get theirs again from their date; with
// the refresh every anchor of a figure the records do not hold is mapped.
TEST_F(ChartTools, StoredAnchorsGetTheirBarIndexes) {
    OpenDayChart();
    Send(WM_LBUTTONDOWN, At(0.2, 0.3), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.5, 0.5), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.6, 0.6));
    ASSERT_EQ(record.GetToolCount(), 1);
    ToolDrawObject& obj = record.GetToolList()->front();
    const int first = obj.Anchor(0).barIndex, second = obj.Anchor(1).barIndex;
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    obj.Anchor(0).barIndex = -1;
    obj.Anchor(1).barIndex = second + 5;
    chart->UpdateToolData(FALSE);
    EXPECT_EQ(obj.Anchor(0).barIndex, first);
    EXPECT_EQ(obj.Anchor(1).barIndex, second + 5) << "an anchor with an index is left alone";
    // A figure unlike the stored records is mapped whole.
    obj.Anchor(1).value += 1.0;
    chart->UpdateToolData(TRUE);
    EXPECT_EQ(obj.Anchor(1).barIndex, second);
}

// The data window tool switched on starts at the newest shown bar and the
// chart follows the newest bar.
TEST_F(ChartTools, DataWindowToolStartsAtTheNewestBar) {
    OpenDayChart(13);
    if (!tools.GetTool(13)) GTEST_SKIP() << "no data window tool";
    chart->SetFollowLatest(FALSE);
    chart->OnToolChanged(TRUE);
    EXPECT_EQ(tools.GetToolPane(), chart);
    EXPECT_TRUE(chart->IsFollowLatest());
    EXPECT_EQ(chart->RefreshToolValue(), 13);
}

// A bar step past the first visible bar scrolls the chart back by the step
// and the point lands on the bar before; at the first bar of the history,
// and at the newest bar, the view stays.
TEST_F(ChartTools, BarStepPastTheViewScrollsTheChart) {
    OpenDayChart();
    ASSERT_GT(chart->GetSpan(), chart->GetCapacity());
    POINT p = At(0.0, 0.5);
    ToolPoint in{}, out{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &p, &in));
    ASSERT_EQ(in.barIndex, 0) << "on the first visible bar";
    const int first = chart->GetFirst();
    CToolPaneBase::ToolStepArea where;
    ASSERT_TRUE(chart->MoveToolPointAcross(0, &in, &out, -1, 0, &where));
    EXPECT_EQ(chart->GetFirst(), first - 1);
    EXPECT_EQ(out.barIndex, 0);
    EXPECT_LT(out.tradeDate, in.tradeDate) << "the bar before the old first one";
    // The newest bar: a step right leaves the view alone.
    ASSERT_TRUE(chart->ScrollBars(10000) || chart->GetLast() == chart->GetSpan() - 1);
    const int last = chart->GetLast();
    ToolPoint newest{};
    int date = 0, time = 0;
    double value = 0;
    ASSERT_TRUE(chart->GetToolValue(0, &value, &date, &time));
    BOOL found = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 8, date, time, value, &newest, &found));
    ASSERT_TRUE(found);
    chart->MoveToolPointAcross(0, &newest, &out, 1, 0, &where);
    EXPECT_EQ(chart->GetLast(), last);
}

// A chart that loses its symbol ends the tool on it: the tool lets go of
// the chart and no value caption stays up.
TEST_F(ChartTools, LosingTheSymbolEndsTheTool) {
    OpenDayChart(13);
    if (!tools.GetTool(13)) GTEST_SKIP() << "no data window tool";
    chart->OnToolChanged(TRUE);
    ASSERT_EQ(tools.GetToolPane(), chart);
    pane.key = nullptr;
    chart->OnSymbolChanged();
    EXPECT_EQ(chart->GetSpan(), 0);
    EXPECT_NE(tools.GetToolPane(), chart);
    EXPECT_FALSE(chart->IsValueCaptionShown());
    EXPECT_TRUE(chart->GetValueCaptionText().IsEmpty());
}

// A figure's anchor dragged by the select-and-edit tool moves by the slots
// and values between the two client points and takes the date of the bar it
// lands on; past the newest bar it stops there, and the target point is
// pulled back onto that bar.
TEST_F(ChartTools, AnchorDragMovesBySlotsAndValues) {
    OpenDayChart();
    Send(WM_LBUTTONDOWN, At(0.2, 0.3), MK_LBUTTON);
    Send(WM_MOUSEMOVE, At(0.5, 0.5), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.5, 0.5));
    ASSERT_EQ(record.GetToolCount(), 1);
    const ToolAnchor a = record.GetToolList()->front().Anchor(0);
    ASSERT_GE(a.barIndex, 0);
    const int bar = chart->GetBarWidth() + 1;   // one slot in pixels, at least
    ToolPoint tp{};
    BOOL found = FALSE;
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 8, a.date, a.timeKey, a.value, &tp, &found));
    POINT from{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &tp, &from));
    // Three slots to the right and 30 pixels up.
    ToolPoint three = tp;
    ASSERT_TRUE(chart->MoveToolPoint(0, &tp, &three, 3, 0));
    POINT threeAt{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &three, &threeAt));
    POINT to{threeAt.x, from.y - 30};
    ToolAnchor out;
    int state = 0;
    ASSERT_TRUE(chart->MoveAnchorByOffset(0, a, &out, from, &to, &state));
    EXPECT_EQ(out.barIndex, a.barIndex + 3);
    EXPECT_GT(out.value, a.value) << "up is a higher price";
    EXPECT_EQ(to.x, threeAt.x);
    ASSERT_TRUE(chart->SettleMovedAnchor(0, &out));
    EXPECT_EQ(out.date, three.tradeDate);
    // Far past the newest bar: held there, the target pulled back onto it.
    const RECT last = chart->GetLastBarRect();
    to = POINT{from.x + 400 * bar, from.y};
    ASSERT_TRUE(chart->MoveAnchorByOffset(0, a, &out, from, &to, &state));
    ASSERT_TRUE(chart->SettleMovedAnchor(0, &out));
    EXPECT_EQ(out.date, kDate) << "the newest bar";
    EXPECT_NEAR(to.x, (last.left + last.right) / 2, bar);
    EXPECT_NEAR(out.value, a.value, 1e-6);
}

// Holding A while pressing puts the trend line's start on the bar's low; the
// tracker then stands at the snapped point, where the next move takes the
// cross-hair away from.
TEST_F(ChartTools, HeldKeySnapsTheStartToTheLow) {
    OpenDayChart();
    POINT p = At(0.3, 0.2);
    ToolPoint tp{};
    ASSERT_TRUE(chart->PointToToolPoint(0, &p, &tp));
    ASSERT_NE(tp.low, static_cast<int>(tp.value));
    win32ui::SimulateKey(chart->GetSafeHwnd(), 'A', true);
    Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
    auto trend = tools.GetTool(CToolMgr::kTrend);
    const ToolAnchor start = trend->GetObject().Anchor(0);
    EXPECT_EQ(start.date, tp.tradeDate);
    EXPECT_NEAR(start.value, tp.low, 1e-6) << "the bar's third price";
    ToolPoint low = tp;
    low.value = tp.low;
    POINT lowAt{};
    ASSERT_TRUE(chart->ToolPointToPoint(0, &low, &lowAt));
    POINT last = trend->GetLastPoint();
    chart->ScreenToClient(&last);
    EXPECT_EQ(last.y, lowAt.y) << "pressed at " << p.y;
    win32ui::SimulateKey(chart->GetSafeHwnd(), 'A', false);
    Send(WM_MOUSEMOVE, At(0.6, 0.6), MK_LBUTTON);
    Send(WM_LBUTTONUP, At(0.6, 0.6));
    ASSERT_EQ(record.GetToolCount(), 1);
    EXPECT_NEAR(record.GetToolList()->front().Anchor(0).value, tp.low, 1e-5);
}
