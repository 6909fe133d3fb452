// The bills-rate tick chart modules: their texts and labels, the module view
// with its pane and chart, the two tenor strips, on the simulated market.
#include "tick_pane_fixture.h"

#include "panes/tick/chart/tickchartmodule.h"

#include "app/doc/qvdoc.h"
#include "chart/datawindowitem.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace ticktest;

namespace {

// Checks the two bills-rate chart modules from the bottom up: first the free text, label and
// lookup rules, which need no window, then complete module views on a simulated market. The
// fixture sets the exchange clock and makes a host window, and Open puts a view into it, lets
// trades arrive and hands it to the test. From there a test presses buttons or sends messages to
// the tenor strip and reads the result back from the view's symbol, the pane's stock key, the
// chart and the strip's date text. A view deletes itself with its window, so references into it
// end at DestroyWindow.
std::string S(const CString& s) { return s.GetString(); }

TEST(RateModule, TextsTenorsAndModuleClasses) {
    struct Rate {
        int value, decimals, places;
        const char* text;
    } rates[] = {{1450, 5, 3, "1.450"}, {1450, 5, 4, "1.4500"}, {14567, 6, 4, "1.4567"}, {0, 5, 3, "0.000"},
                 {-1, 5, 4, "--"},      {QV_MISSING, 5, 4, "--"}};
    // The decimals argument counts two places more than the rate has, so the divisor is
    // 10^(decimals - 2): 1450 with 5 is 1450 / 1000 = 1.450, and 14567 with 6 is 14567 / 10000 =
    // 1.4567. Zero is a real rate, while a negative value reads as missing.
    for (const Rate& r : rates) EXPECT_EQ(S(ratechart::FormatRate(r.value, r.decimals, r.places)), r.text) << r.value;
    EXPECT_EQ(S(ratechart::FormatRateChange(12, 5, 4)), "+0.0120") << "a rise reads with its sign";
    EXPECT_EQ(S(ratechart::FormatRateChange(0, 5, 4)), "0.0000") << "no change reads without one";
    // Unlike a rate, a change may be negative and keeps its value; only the missing marker gives
    // dashes.
    EXPECT_EQ(S(ratechart::FormatRateChange(-12, 5, 4)), "-0.0120");
    EXPECT_EQ(S(ratechart::FormatRateChange(QV_MISSING, 5, 4)), "--");

    // mktime reads these fields as local time, with months counted from 0, so 5 is June. The
    // zeroed structure also says "no daylight time", which can move the moment by an hour where
    // that applies; at noon such a shift can't reach another date.
    std::tm noon{};
    noon.tm_year = 2024 - 1900;
    noon.tm_mon = 5;
    noon.tm_mday = 5;
    noon.tm_hour = 12;
    EXPECT_EQ(S(ratechart::FormatDataDate(static_cast<int>(std::mktime(&noon)))), "2024/06/05");
    EXPECT_EQ(S(ratechart::FormatDataDate(0)), "--/--/--");
    EXPECT_EQ(S(ratechart::FormatDataDate(QV_MISSING)), "--/--/--");

    // The lookup ignores case but depends on the module type: ri06 belongs to the accumulated
    // table and gives -1 for the tenor type. A plain chart has no table, so even rit01 gives -1.
    struct Tenor {
        int type;
        const char* symbol;
        int index;
    } tenors[] = {{ratechart::kTenorRate, "RIT06.tw", 2}, {ratechart::kTenorRate, "rit12.TW", 4},
                  {ratechart::kTenorRate, "ri06.tw", -1},  {ratechart::kAccRate, "RI01.TW", 0},
                  {ratechart::kAccRate, "2330.TW", -1},    {ratechart::kPlain, "rit01.tw", -1}};
    for (const Tenor& t : tenors) EXPECT_EQ(ratechart::TenorIndexOf(t.type, t.symbol), t.index) << t.symbol;
    // These presets end in upper-case .TW while the tenor tables use .tw. The view tests below
    // rely on that difference to tell a preset symbol from one chosen through the strip.
    EXPECT_EQ(S(ratechart::DefaultModuleSymbol(ratechart::kChequeRate)), "SIRQ.TW");
    EXPECT_EQ(S(ratechart::DefaultModuleSymbol(ratechart::kTenorRate)), "rit01.TW");
    EXPECT_EQ(S(ratechart::DefaultModuleSymbol(ratechart::kAccRate)), "ri01.TW");
    EXPECT_EQ(S(ratechart::DefaultModuleSymbol(ratechart::kPlain)), "");

    EXPECT_EQ(CqvDoc::GetModuleViewClass(20), RUNTIME_CLASS(CTickChartChequeSymbolRateBaseModuleWnd));
    EXPECT_EQ(CqvDoc::GetModuleViewClass(21), RUNTIME_CLASS(CTickChartChequeAccRateBaseModuleWnd));
    EXPECT_FALSE(CTickChartBaseModuleWnd::AcceptsSymbolInput());
    // 4500 / 600 is 7.5 and is cut to 7, a whole factor. The height would allow 16, so the smaller
    // direction decides.
    EXPECT_EQ(CTickChartBaseModuleWnd::PrintFactor(4800, 6800, 600, 400, 400, 300), 7) << "across: (4800 - 300) / 600";
    // Here the margin is larger than the page, so the plain quotient would be negative.
    EXPECT_EQ(CTickChartBaseModuleWnd::PrintFactor(100, 100, 600, 400, 400, 300), 1) << "never below 1";
}

TEST(RateModule, LabelsKeepALineApartAndEndAtTheTop) {
    // 10 pixels a unit from 1000 (y 500) up to 1040 (y 100).
    const auto yOf = [](int v) { return 500 - (v - 1000) * 10; };
    // With step 5 a label lies 50 pixels above the last, less than the 55 needed, so 1005 is
    // dropped and 1010, at 100 pixels, stays. With step 15 the value 1030 lies exactly 100 pixels
    // below the top and is still dropped: a gap equal to the line height is not enough there. The
    // top value itself ends the list even when no step lands on it.
    struct Case {
        int step, lineHeight;
        std::vector<int> want;
    } cases[] = {
        {10, 12, {1000, 1010, 1020, 1030, 1040}},
        {5, 55, {1000, 1010, 1020, 1030, 1040}},   // every other step is too close to the one below
        {15, 100, {1000, 1015, 1040}},             // 1030 is too close to the top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step * 1000 + c.lineHeight);
        EXPECT_EQ(ratechart::RateLabelValues(1000, 1040, c.step, 40 / c.step, c.lineHeight, yOf), c.want);
    }
    EXPECT_TRUE(ratechart::RateLabelValues(1000, 1000, 5, 0, 12, yOf).empty()) << "a flat range has none";
}

// Hosts a complete module view in a top-level window that stays hidden unless a picture is asked
// for. Tests get their view from Open and must check it for null before using it.
class RateModuleView : public TickPaneFixture {
protected:
    void SetUp() override {
        TickPaneFixture::SetUp();
        // The clock is set to 11:00 exchange time on the fixture's date before any view exists, so
        // the views open in the middle of that day; the date texts expected below follow from it.
        clock.Set(sim::ExchangeMs(kDate, 11 * 3600));
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "rate module", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CRect(0, 0, 900, 600), nullptr, 0));
    }
    void TearDown() override {
        // The pointer leads into the view that Open made, which does not outlive its window, so it
        // is cleared before the base class cleans up.
        pane = nullptr;
        TickPaneFixture::TearDown();
    }
    // A module view as a page view makes it; it deletes itself when its
    // window goes.
    template <class View>
    View* Open() {
        auto* view = new View;
        if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &host, 1)) {
            delete view;
            return nullptr;
        }
        // In a running MFC program the frame triggers this call; here there is no frame, so it is
        // made by hand.
        view->OnInitialUpdate();
        pane = &view->GetPane();
        Run(180);   // a few trades of the rates
        // A pane without a stock key counts as a failure too, so one null check in the test covers
        // both a failed creation and a missing symbol.
        return view->GetPane().GetStockKey() ? view : nullptr;
    }
    void Picture(CWnd& view, const char* name) {
        const char* dir = std::getenv("SORVIK_PICS");
        // Pictures are optional: without the environment variable nothing is shown or written, and
        // the test's other checks are unaffected.
        if (!dir || !*dir) return;
        host.ShowWindow(SW_SHOW);
        view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        win32ui::PumpPendingMessages();
        EXPECT_TRUE(win32ui::RenderWindowToPng(view.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
    }
    static CString Symbol(CTickChartBaseModuleWnd& view) {
        CString symbol;
        view.GetViewSymbol(symbol);
        return symbol;
    }
};

TEST_F(RateModuleView, AccumulatedModuleChoosesTenorsFromItsButtonStrip) {
    auto* made = Open<CTickChartChequeAccRateBaseModuleWnd>();
    ASSERT_NE(made, nullptr);
    CTickChartChequeAccRateBaseModuleWnd& view = *made;
    CbtnWnd& bar = view.GetTenorBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(CbtnWnd::kControlId));
    // The preset symbol stays until a button is pressed; its button is checked.
    EXPECT_EQ(S(Symbol(view)), "ri01.TW");
    EXPECT_EQ(bar.GetSelectedIndex(), 0);
    EXPECT_EQ(bar.GetButton(0).GetCheck(), BST_CHECKED);
    auto* chart = dynamic_cast<CTickChartChequeAccRateModuleWnd*>(view.GetPane().GetChart());
    ASSERT_NE(chart, nullptr) << "module type 3 makes the accumulated chart";
    const CString date = chart->GetDataDateText();
    EXPECT_EQ(S(date), "2024/06/05");
    EXPECT_EQ(S(bar.GetDateText()), S(CStrUtil::LoadResourceString(60323) + date)) << "the chart writes the date";
    // The strip sits on top, the pane under it.
    CRect barRect, paneRect;
    bar.GetWindowRect(&barRect);
    view.GetPane().GetWindowRect(&paneRect);
    EXPECT_GT(barRect.Height(), 0);
    EXPECT_EQ(paneRect.top, barRect.bottom);
    // Axis labels are rates with three decimals.
    ASSERT_NE(chart->GetPriceLabels()[0], QV_MISSING);
    Picture(view, "rate_module_acc.png");

    // BM_CLICK is sent, not posted, so the button has notified its parent by the time this returns
    // and the new symbol can be read at once. The lower-case suffix shows that the text now comes
    // from the tenor table.
    bar.GetButton(2).SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(S(Symbol(view)), "ri06.tw");
    ASSERT_NE(view.GetPane().GetStockKey(), nullptr);
    EXPECT_EQ(S(view.GetPane().GetStockKey()->GetID()).substr(0, 4), "RI06");
    EXPECT_EQ(bar.GetSelectedIndex(), 2);

    // Tab from the focused button: the next one, the fifth to the first.
    struct Tab {
        // The focused button decides, not the selected one: next is (focused + 1) % 5. The two
        // differ in each row, so stepping from the selection would fail; in the first row it would
        // give 3 instead of 0.
        int focused, current, next;
    } tabs[] = {{4, 2, 0}, {1, 0, 2}, {2, CbtnWnd::kNoSelection, 3}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.focused);
        bar.SetSelectedIndex(t.current);
        bar.GetButton(t.focused).SetFocus();
        MSG msg{};
        msg.hwnd = bar.GetButton(t.focused).GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_TAB;
        EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << "Tab goes no further";
        EXPECT_EQ(bar.GetSelectedIndex(), t.next);
        EXPECT_EQ(CWnd::GetFocus(), &bar.GetButton(t.next));
        EXPECT_EQ(bar.GetButton(t.next).GetCheck(), BST_CHECKED);
        // kNoSelection names no button, so there is no earlier one to look at in that case.
        if (t.current != CbtnWnd::kNoSelection) EXPECT_EQ(bar.GetButton(t.current).GetCheck(), BST_UNCHECKED);
        EXPECT_EQ(S(Symbol(view)), ratechart::TenorSymbols(ratechart::kAccRate)[static_cast<size_t>(t.next)]);
    }
    // With the focus anywhere but on a series button Tab changes nothing:
    // a label, a window of another id (11089 and 11084 would map to the
    // first button by the id rule) or the strip itself (id 10009, whose
    // distance from 11089 is a multiple of 5).
    std::vector<CWnd*> elsewhere;
    for (UINT id : {CbtnWnd::kDateId, CbtnWnd::kCaptionId, CbtnWnd::kHeadingId})
        elsewhere.push_back(bar.GetDlgItem(static_cast<int>(id)));
    CStatic probes[2];
    // The distances from 11089 are 0 and 5, and 1080 for the strip's own id 10009, all multiples
    // of 5. A rule based on the remainder alone would take each of these windows for the first
    // button.
    const UINT probeIds[2] = {11089, 11084};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(probes[i].Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 4, 4), &bar, probeIds[i]));
        elsewhere.push_back(&probes[i]);
    }
    elsewhere.push_back(&bar);
    for (CWnd* w : elsewhere) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->GetDlgCtrlID());
        // Starting from button 3 makes a wrong match visible: stepping on from the first button
        // would move the selection to 1.
        bar.SetSelectedIndex(3);
        bar.GetButton(3).SetCheck(BST_CHECKED);
        const CString before = Symbol(view);
        w->SetFocus();
        // If the window did not take the focus, the unchanged focus checked below would prove
        // nothing.
        ASSERT_EQ(CWnd::GetFocus(), w);
        MSG msg{};
        msg.hwnd = w->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_TAB;
        EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << "Tab is consumed all the same";
        EXPECT_EQ(bar.GetSelectedIndex(), 3);
        EXPECT_EQ(CWnd::GetFocus(), w);
        EXPECT_EQ(bar.GetButton(3).GetCheck(), BST_CHECKED);
        EXPECT_EQ(S(Symbol(view)), S(before));
    }
    for (CStatic& p : probes) p.DestroyWindow();
    bar.SetSelectedIndex(1);
    // The button after 3 now has no window. Tab neither selects it nor skips on to the first one:
    // the selection stays at 1 and the focus on button 3.
    bar.GetButton(4).DestroyWindow();
    bar.GetButton(3).SetFocus();
    MSG msg{};
    msg.hwnd = bar.GetButton(3).GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    EXPECT_TRUE(bar.PreTranslateMessage(&msg)) << "Tab is handled even when it selects nothing";
    EXPECT_EQ(bar.GetSelectedIndex(), 1);
    EXPECT_EQ(CWnd::GetFocus(), &bar.GetButton(3));
    view.DestroyWindow();
}

TEST_F(RateModuleView, AccumulatedStripWrapsAndSpansWhenNarrow) {
    auto* made = Open<CTickChartChequeAccRateBaseModuleWnd>();
    ASSERT_NE(made, nullptr);
    CTickChartChequeAccRateBaseModuleWnd& view = *made;
    CbtnWnd& bar = view.GetTenorBar();
    const CRect wide = bar.Layout(0, 0, 900, 600, FALSE);
    const CRect narrow = bar.Layout(0, 0, 260, 600, FALSE);
    // The child positions read below are those left by this last call, the one that passes TRUE.
    const CRect tiny = bar.Layout(0, 0, 40, 600, TRUE);
    EXPECT_GT(narrow.bottom, wide.bottom) << "the buttons wrap onto further rows";
    EXPECT_GT(tiny.bottom, narrow.bottom);
    CRect caption;
    bar.GetDlgItem(CbtnWnd::kCaptionId)->GetWindowRect(&caption);
    // The caption's rectangle comes in screen coordinates and has to be turned into the strip's
    // before it can be compared with 0 and 40.
    bar.ScreenToClient(&caption);
    EXPECT_EQ(caption.left, 0) << "too narrow to centre: the caption spans the strip";
    EXPECT_EQ(caption.right, 40);
    view.DestroyWindow();
}

TEST_F(RateModuleView, TenorModuleSwitchesToTheTableSymbolAndReportsTheDateOnce) {
    auto* made = Open<CTickChartChequeSymbolRateBaseModuleWnd>();
    ASSERT_NE(made, nullptr);
    CTickChartChequeSymbolRateBaseModuleWnd& view = *made;
    CCtrlWnd& bar = view.GetTenorBar();
    // The view's own choice at creation switched the pane to the table's text.
    EXPECT_EQ(S(Symbol(view)), "rit01.tw");
    EXPECT_EQ(bar.GetChoice(), 0);
    auto* chart = dynamic_cast<CTickChartChequeSymbolRateModuleWnd*>(view.GetPane().GetChart());
    ASSERT_NE(chart, nullptr) << "module type 2 makes the tenor chart";
    EXPECT_EQ(S(chart->GetLastDate()), "2024/06/05");
    EXPECT_EQ(S(bar.GetDateText()), S(CStrUtil::LoadResourceString(60202)) + "2024/06/05");
    CRect barRect, paneRect;
    bar.GetWindowRect(&barRect);
    view.GetPane().GetWindowRect(&paneRect);
    EXPECT_EQ(paneRect.top, barRect.bottom);
    EXPECT_EQ(barRect.Height(), bar.GetUsedArea().bottom);
    Picture(view, "rate_module_tenor.png");

    // Printed: the strip at the top, the pane's chart (its curve area's
    // colour) under it.
    {
        CClientDC screen(&view);
        CDC mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        // The bitmap is made from the screen's context, not the memory one: a new memory context
        // holds a monochrome bitmap, and one compatible with it would have no colours to compare.
        bitmap.CreateCompatibleBitmap(&screen, 900, 600);
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(0, 0, 900, 600, RGB(255, 255, 255));
        view.PrintView(&mem, 0, 1, 1);
        const COLORREF curve = scheme.get()->GetColor(41);
        int chartPixels = 0;
        // Sampling every seventh pixel gives 129 points a row, so the count asked for below is
        // less than one full row of curve background. Starting under the strip keeps its colours
        // out of the count.
        for (int y = barRect.Height() + 1; y < 600; y += 7)
            for (int x = 0; x < 900; x += 7)
                if (mem.GetPixel(x, y) == curve) ++chartPixels;
        // GDI can't delete a bitmap that is still selected, and the bitmap is destroyed before the
        // context because it was declared after it.
        mem.SelectObject(old);
        EXPECT_GT(chartPixels, 100);
    }

    // The date goes to the view only when it changes.
    bar.SetDate("x");
    Run(5);
    EXPECT_EQ(S(bar.GetDateText()), S(CStrUtil::LoadResourceString(60202)) + "x") << "same date: not sent again";

    // The command's offset from the first tenor command is the table index, so 3 selects the
    // nine-month entry between rit06 at 2 and rit12 at 4.
    view.SendMessage(WM_COMMAND, CTickChartChequeSymbolRateBaseModuleWnd::kFirstTenorCmd + 3, 0);
    EXPECT_EQ(S(Symbol(view)), "rit09.tw");
    ASSERT_NE(view.GetPane().GetStockKey(), nullptr);
    EXPECT_EQ(S(view.GetPane().GetStockKey()->GetID()).substr(0, 5), "RIT09");
    // The larger font makes the strip taller.
    const int before = bar.GetUsedArea().bottom;
    view.SendMessage(WM_COMMAND, 6105, 0);
    view.SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(bar.GetUsedArea().bottom, before);
    view.DestroyWindow();
}

} // namespace

// The accumulated-rate chart's inspector rows and status text read rates:
// the trade's rate with four decimals, its change with its sign.
TEST_F(RateModuleView, InspectorRowsReadRates) {
    auto* made = Open<CTickChartChequeAccRateBaseModuleWnd>();
    ASSERT_NE(made, nullptr);
    auto* chart = dynamic_cast<CTickChartRateModuleWnd*>(made->GetPane().GetChart());
    ASSERT_NE(chart, nullptr);
    CStockKey* key = made->GetPane().GetStockKey();
    const int n = key->GetTickCurrentIndex(1);
    ASSERT_GT(n, 0);
    const int d = key->GetDecimalPt();
    const struct {
        // Values are built from the symbol's own decimals, since 10^(d - 2) stands for a rate of
        // 1. With d = 5 that gives 1500 for 1.5000 and 10 for +0.0100. The division by 100 needs d
        // to be at least 4, or the change becomes 0. A negative value is missing as a rate but
        // valid as a change.
        int value;
        BOOL sign;
        const char* text;
    } texts[] = {{static_cast<int>(std::pow(10.0, d - 2)) * 3 / 2, FALSE, "1.5000"},
                 {static_cast<int>(std::pow(10.0, d - 2)) / 100, TRUE, "+0.0100"},
                 {-static_cast<int>(std::pow(10.0, d - 2)) / 100, TRUE, "-0.0100"},
                 {-5, FALSE, "--"},
                 {QV_MISSING, TRUE, "--"}};
    for (const auto& t : texts) EXPECT_EQ(S(CTickChartRateModuleWnd::RateText(key, t.value, t.sign)), t.text) << t.value;

    ToolPoint tp{};
    BOOL inside = FALSE;
    const int price = key->GetTickField(1, n - 1, 48);
    // The last trade is turned into a chart point and then looked up again through that point, so
    // the rows below match only if both directions agree on the trade.
    ASSERT_TRUE(chart->AnchorToToolPoint(0, 1, chart->TradeDate(key), n - 1, price, &tp, &inside));
    InspectItem rows[20];
    const int count = chart->InspectAt(0, tp, rows, 20);
    // Must stop the test here, because rows 2 and 3 are read next and hold nothing useful if fewer
    // were filled.
    ASSERT_GE(count, 5);
    EXPECT_EQ(S(rows[2].Value), S(CTickChartRateModuleWnd::RateText(key, price, FALSE)));
    EXPECT_EQ(S(rows[3].Value), S(CTickChartRateModuleWnd::RateText(key, key->GetTickField(1, n - 1, 78), TRUE)));
    CString text;
    chart->FormatToolPoint(0, &tp, &text);
    // The status text holds more than the rate, so only its presence is checked.
    EXPECT_NE(S(text).find(S(CTickChartRateModuleWnd::RateText(key, price, FALSE))), std::string::npos) << S(text);
}
