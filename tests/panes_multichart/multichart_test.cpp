// The multi-chart pane (mode 12): the mini chart's mappings and scales, the
// grid on the simulated market (pages, scroll bars, keys, timer and wheel,
// the shared scale, repaints, linked symbols and lists, hiding the tab, the
// name links, menus and tips) with its pictures, and the settings sheet.
#include "full_interface.h"
#include "pane_fixtures.h"
#include "pages/records/defaultpanerecord.h"
#include "pages/records/panerecord.h"
#include "client_picture.h"
#include "common/base/appwnd.h"
#include "common/stock/stocklist.h"
#include "common/symbol/symbolinput.h"
#include "dizi/fontref.h"
#include "kit/xtpcommandbars.h"
#include "pages/modes/modeclasstable.h"
#include "common/paint/quoteformat.h"
#include "pages/records/tatoolpoint.h"
#include "pages/modes/multichartmodedata.h"
#include "pages/view/paneservices.h"
#include "panes/multichart/multichartpanewnd.h"
#include "panes/multichart/multichartsheet.h"
#include "qvcommon/qvcommon.h"
#include "qvstock/qvdefs.h"
#include "qvsymbolui/qvsymbolui.h"
#include "resources/strings.h"
#include "win32/msgbox.h"
#include "zirevu/exchauth.h"
#include "win32/dlg.h"
#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using sorvik::test::ClientPicture;
using sorvik::test::PaneFrameFixture;

constexpr int H(int h, int m = 0) { return h * 3600 + m * 60; }

// ---- the mini chart alone ----

TEST(MultiChartItem, TimeRunsAcrossTheSessionsOnly) {
    CMultiChartItem day;
    const int ds[4] = {H(9), 0, 0, 0}, de[4] = {H(13, 30), 0, 0, 0};
    day.SetSessions(20261220, 20261220, ds, de);
    const RECT area{100, 0, 371, 50};   // R - 1 - L = 270 = 4.5 hours in minutes
    struct Case {
        int t;
        int x;
    };
    // without a symbol's first trade the times outside the session lie at the left edge
    const Case dayCases[] = {{H(9), 100}, {H(11, 15), 235}, {H(13, 30), 370}, {H(14), 100}, {H(8, 59), 100}};
    for (const Case& c : dayCases) EXPECT_EQ(day.TimeToX(area, c.t, nullptr), c.x) << c.t;

    // a night session: 08:45-13:45, 15:00-24:00 and 00:00-05:00 run on without a gap at midnight
    CMultiChartItem night;
    const int ns[4] = {H(8, 45), H(15), 0, 0}, ne[4] = {H(13, 45), H(24), H(5), 0};
    night.SetSessions(20261219, 20261220, ns, ne);
    const RECT wide{0, 0, 1141, 50};   // 19 hours over 1140 pixels
    EXPECT_EQ(night.TimeToX(wide, H(13, 45), nullptr), 300);
    EXPECT_EQ(night.TimeToX(wide, H(15), nullptr), 300);
    EXPECT_EQ(night.TimeToX(wide, H(24), nullptr), night.TimeToX(wide, 0, nullptr));
    EXPECT_EQ(night.TimeToX(wide, H(2), nullptr), 960);
    // the part after midnight lies on the next day's tag
    int tag = 0, start = 0, end = 0;
    night.GetSession(2, &tag, &start, &end);
    EXPECT_EQ(tag, 20261220);
    night.GetSession(0, &tag, &start, &end);
    EXPECT_EQ(tag, 20261219);
    EXPECT_TRUE(night.HasOverlappingSession(20261220, H(1), H(2)));
    EXPECT_FALSE(night.HasOverlappingSession(20261219, H(1), H(2)));
}

TEST(MultiChartItem, VolumeScaleLineWidthsAndSegmentTests) {
    const std::pair<int, int> tops[] = {{0, 6}, {1, 2}, {4, 5}, {10, 12}, {5, 6}, {100, 120}};
    for (auto [largest, top] : tops) EXPECT_EQ(CMultiChartItem::VolumeScaleTop(largest), top) << largest;

    struct Width {
        int set, price, mark;
    };
    const Width widths[] = {{0, 2, 1}, {1, 1, 1}, {3, 3, 2}, {5, 5, 4}, {6, 2, 1}};
    for (const Width& w : widths) {
        CMultiChartItem item;
        item.SetLineWidth(w.set);
        EXPECT_EQ(item.GetPricePenWidth(), w.price) << w.set;
        EXPECT_EQ(item.GetMarkPenWidth(), w.mark) << w.set;
    }

    const RECT probe{10, 10, 12, 12};
    EXPECT_TRUE(CMultiChartItem::SegmentCrossesRect(0, 0, 20, 20, probe));
    EXPECT_TRUE(CMultiChartItem::SegmentCrossesRect(11, 0, 11, 30, probe));
    EXPECT_FALSE(CMultiChartItem::SegmentCrossesRect(0, 20, 5, 40, probe));   // beside, below
    EXPECT_FALSE(CMultiChartItem::SegmentCrossesRect(0, 0, 20, 0, probe));    // above
}

// Values run up the price area from its last row to its top row; the way
// back stays within the bounds; x back to a time spans the first two sessions.
TEST(MultiChartItem, ValuesToRowsAndPixelsToTimes) {
    CMultiChartItem item;
    item.GetLayout().m_price = CRect(0, 10, 100, 111);   // rows 10..110
    const double top = 110, bottom = 90;
    const std::pair<double, int> rows[] = {{110, 10}, {90, 110}, {100, 60}, {130, 10}, {50, 110}, {95.1, 84}};
    for (auto [v, y] : rows) EXPECT_EQ(item.ValueToY(v, &top, &bottom), y) << v;
    const double flat = 100;
    EXPECT_EQ(item.ValueToY(100, &flat, &flat), 10);
    double v = 0;
    EXPECT_FALSE(item.YToValue(50, &flat, &flat, &v));
    ASSERT_TRUE(item.YToValue(60, &top, &bottom, &v));
    EXPECT_DOUBLE_EQ(v, 100);
    ASSERT_TRUE(item.YToValue(200, &top, &bottom, &v));
    EXPECT_DOUBLE_EQ(v, 90);

    // 09:00-13:30 and 14:00-15:00 over 331 pixels: 5.5 hours in minutes
    const int s[4] = {H(9), H(14), 0, 0}, e[4] = {H(13, 30), H(15), 0, 0};
    item.SetSessions(20261220, 20261220, s, e);
    const std::pair<double, int> times[] = {{0, H(9)}, {-5, H(9)}, {270, H(13, 30)}, {300, H(14, 30)}, {330, H(15)}};
    for (auto [x, t] : times) EXPECT_EQ(item.XToTime(x, 0, 331), t) << x;
    for (int t : {H(9), H(10, 15), H(14, 30), H(15)}) EXPECT_EQ(item.XToTime(item.TimeToX(CRect(0, 0, 331, 9), t, nullptr), 0, 331), t);
    // a day without a second session ends with the first
    const int s1[4] = {H(9), 0, 0, 0}, e1[4] = {H(13, 30), 0, 0, 0};
    item.SetSessions(20261220, 20261220, s1, e1);
    EXPECT_EQ(item.XToTime(400, 0, 331), H(13, 30));
}

// ---- the pane on the market ----

class MultiChartPane : public PaneFrameFixture {
protected:
    void SetUp() override {
        PaneFrameFixture::SetUp();
        qvSetMessageResponder([this](const QvMessageBox& box) {
            messages.push_back(box.text);
            return IDOK;
        });
    }
    void TearDown() override {
        win32ui::SetDialogResponder(nullptr);
        qvSetMessageResponder(nullptr);
        PaneFrameFixture::TearDown();
    }
    // The ids of a group list of the market.
    std::vector<CString> GroupIds(const char* group) {
        std::vector<CString> ids;
        CListID id(LISTTYPE_GROUP, group);
        CStockList* list = nullptr;
        if (!mgr->CreateStockList(&id, &list, FALSE) || !list) return ids;
        for (int i = 0; i < list->GetCount(); ++i) {
            CString s;
            list->GetSymbolIdString(i, s, FALSE);
            ids.push_back(s);
        }
        list->Release();
        return ids;
    }
    // An ad-hoc list of the first `n` stocks of the semiconductor and computer groups.
    CListID FirstStocks(size_t n) {
        std::vector<CString> ids = GroupIds("TSE23");
        for (const CString& s : GroupIds("TSE24")) ids.push_back(s);
        EXPECT_GE(ids.size(), n);
        ids.resize(std::min(n, ids.size()));
        CString text;
        for (const CString& s : ids) text += (text.IsEmpty() ? "" : ",") + s;
        return CListID(LISTTYPE_ADHOC, text.GetString());
    }
    CMultiChartPaneWnd* Make(const CListID& list, int cols, int rows,
                             const std::function<void(CMultiChartModeData&)>& adjust = nullptr, int width = 640,
                             int height = 420) {
        auto* data = new CMultiChartModeData;
        data->SetFontSize(12);
        CListID copy = list;
        data->SetListID(copy);
        data->SetCols(cols);
        data->SetRows(rows);
        if (adjust) adjust(*data);
        data->Normalize();
        return MakePane<CMultiChartPaneWnd>(12, data, width, height, "multi-chart pane");
    }
    static void Paint(CWnd* wnd) {
        wnd->Invalidate(FALSE);
        wnd->UpdateWindow();
        win32ui::PumpMessagesUntil([] { return false; }, 30);
    }
    static std::vector<std::string> MenuItems(CMenu* menu) {
        std::vector<std::string> out;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            out.push_back(text.GetString());
        }
        return out;
    }
    static std::vector<UINT> MenuIds(CMenu* menu) {
        std::vector<UINT> out;
        for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) out.push_back(menu->GetMenuItemID(i));
        return out;
    }
    void RunSettings(CMultiChartPaneWnd* pane, const std::function<void(CMultiChartModeSheet&, HWND)>& act) {
        int runs = 0;
        win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
            auto* sheet = dynamic_cast<CMultiChartModeSheet*>(ev.dialog);
            ASSERT_NE(sheet, nullptr);
            ++runs;
            act(*sheet, ev.hDlg);
            if (!sheet->IsEnded()) win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
        });
        pane->SendMessage(WM_COMMAND, CMultiChartPaneWnd::kCmdSettings, 0);
        win32ui::SetDialogResponder(nullptr);
        EXPECT_EQ(runs, 1);
    }
    static void Key(CMultiChartPaneWnd* pane, UINT key) { pane->SendMessage(WM_KEYDOWN, key, 0); }
    static int Start(CMultiChartPaneWnd* pane) { return pane->GetMultiChartModeData()->GetScreenStart(); }
    std::vector<std::string> messages;
};

// 20 symbols on 3 x 3: pages start at 0, 9 and 11; the pool holds the shown
// page only; Page Down at the end stays, the timer's next page after the
// end is the first; the wheel pages, a partial wheel turn does not.
TEST_F(MultiChartPane, PagesOfTwentySymbolsOnNineCells) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(20), 3, 3);
    ASSERT_TRUE(pane);
    EXPECT_EQ(GetPaneClass(12), RUNTIME_CLASS(CMultiChartPaneWnd));
    CMultiChartBase& grid = pane->GetGrid();
    ASSERT_EQ(grid.GetCount(), 20);
    EXPECT_EQ(grid.GetVisibleCount(), 9);
    EXPECT_TRUE(grid.GetVScroll().IsWindowVisible());
    EXPECT_FALSE(grid.GetHScroll().IsWindowVisible());
    EXPECT_TRUE(grid.GetCycleButton().IsWindowVisible());
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 9);

    std::vector<int> starts{Start(pane)};
    Key(pane, VK_NEXT);
    starts.push_back(Start(pane));
    Key(pane, VK_NEXT);
    starts.push_back(Start(pane));
    Key(pane, VK_NEXT);
    starts.push_back(Start(pane));
    EXPECT_EQ(starts, (std::vector<int>{0, 9, 11, 11}));
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 9);
    CString last;
    grid.GetList()->GetSymbolIdString(19, last, FALSE);
    EXPECT_TRUE(grid.GetSubscribedIds().count(last));
    EXPECT_EQ(grid.GetCellKey(8)->GetID(), last);

    pane->GetMultiChartModeData()->SetCycleMode(1);
    grid.ApplyCycleMode();
    EXPECT_EQ(grid.GetCycleButton().GetCheck(), 1);
    grid.SendMessage(WM_TIMER, CMultiChartBase::kCycleTimer, 0);
    EXPECT_EQ(Start(pane), 0);
    grid.SendMessage(WM_TIMER, CMultiChartBase::kCycleTimer, 0);
    EXPECT_EQ(Start(pane), 9);

    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(Start(pane), 11);
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Start(pane), 2);
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(Start(pane), 2);
    // Up steps one symbol back; Left and Right do nothing with three columns
    Key(pane, VK_UP);
    EXPECT_EQ(Start(pane), 1);
    Key(pane, VK_LEFT);
    EXPECT_EQ(Start(pane), 1);
}

// One row with more symbols than columns pages sideways with a bar at the
// bottom; a start beyond the list's end is stored as 0. A grid that holds
// every symbol has no bar, no button and no keys.
TEST_F(MultiChartPane, OneRowPagesSideways) {
    CMultiChartPaneWnd* row = Make(FirstStocks(7), 4, 1, [](CMultiChartModeData& d) { d.SetScreenStart(30); });
    ASSERT_TRUE(row);
    CMultiChartBase& grid = row->GetGrid();
    EXPECT_EQ(Start(row), 0);
    EXPECT_TRUE(grid.UsesHorzPaging());
    EXPECT_TRUE(grid.GetHScroll().IsWindowVisible());
    EXPECT_FALSE(grid.GetVScroll().IsWindowVisible());
    CRect client, bar;
    grid.GetClientRect(&client);
    grid.GetHScroll().GetWindowRect(&bar);
    grid.ScreenToClient(&bar);
    EXPECT_EQ(bar.top, client.bottom - CMultiChartBase::kBarSize);
    EXPECT_LE(grid.GetItem(0).GetCellRect().bottom, bar.top);
    Key(row, VK_RIGHT);
    Key(row, VK_DOWN);
    EXPECT_EQ(Start(row), 2);
    Key(row, VK_LEFT);
    EXPECT_EQ(Start(row), 1);
    Key(row, VK_NEXT);
    EXPECT_EQ(Start(row), 3);   // the last full page
}

TEST_F(MultiChartPane, GridHoldingEverySymbolDoesNotPage) {
    CMultiChartPaneWnd* all = Make(FirstStocks(5), 3, 2);
    ASSERT_TRUE(all);
    CMultiChartBase& whole = all->GetGrid();
    EXPECT_EQ(whole.GetVisibleCount(), 5);
    EXPECT_FALSE(whole.GetVScroll().IsWindowVisible());
    EXPECT_FALSE(whole.GetHScroll().IsWindowVisible());
    EXPECT_FALSE(whole.GetCycleButton().IsWindowVisible());
    Key(all, VK_NEXT);
    all->GetMultiChartModeData()->SetCycleMode(1);
    whole.SendMessage(WM_TIMER, CMultiChartBase::kCycleTimer, 0);
    EXPECT_EQ(Start(all), 0);
}

// The cell's rectangles for the axis font and the title height: the title on
// top, the hour labels at the bottom, the price area between them with the
// volume bars in its lower half; a cell too low for both keeps them empty.
TEST_F(MultiChartPane, ItemLayoutOfTheCellAndItsTooLowForm) {
    CFontRef* font = CFontRef::Acquire("Arial", 12, FW_NORMAL);
    ASSERT_TRUE(font);
    const CSize ext = font->CalcTextSizeCached(nullptr, "00:00");
    const int lineH = 17;
    CMultiChartItem item;
    EXPECT_FALSE(item.Layout(nullptr, font, lineH, TRUE));   // no cell yet
    item.GetLayout().SetHorzEdges(10, 210);
    item.GetLayout().SetVertEdges(20, 170);
    item.SetShowIcon(TRUE);
    ASSERT_TRUE(item.Layout(nullptr, font, lineH, TRUE));
    const int left = 11 + ext.cx / 2;
    EXPECT_EQ(CRect(item.GetIconRect()), CRect(left + 1, 22, left + lineH - 1, 21 + lineH - 1));
    EXPECT_EQ(CRect(item.GetTitleRect()), CRect(left + lineH, 21, 209, 21 + lineH));
    const CRect axis(item.GetLayout().m_axis);
    EXPECT_EQ(axis, CRect(11, 169 - ext.cy, 209, 169));
    const CRect price(item.GetPriceRect());
    EXPECT_EQ(price, CRect(left, 21 + lineH + 2, 209, axis.top - ext.cy / 2));
    EXPECT_EQ(CRect(item.GetSecondRect()), CRect(left, price.top + 1, 209, price.top + 1 + lineH));
    EXPECT_EQ(CRect(item.GetVolumeRect()), CRect(left, price.bottom - price.Height() / 2, 209, price.bottom));
    EXPECT_EQ(CRect(item.GetTitleArea(TRUE)), CRect(left, 21, 209, price.top + 1 + lineH));

    // without volume the lower half stays empty; a low cell draws nothing
    ASSERT_TRUE(item.Layout(nullptr, font, lineH, FALSE));
    EXPECT_TRUE(CRect(item.GetVolumeRect()).IsRectEmpty());
    item.GetLayout().SetVertEdges(20, 22 + lineH + 2 * ext.cy - 1);
    ASSERT_TRUE(item.Layout(nullptr, font, lineH, TRUE));
    for (const RECT* r : {&item.GetTitleRect(), &item.GetPriceRect(), &item.GetIconRect(), &item.GetSecondRect()})
        EXPECT_TRUE(CRect(*r).IsRectEmpty());
    item.GetLayout().SetVertEdges(20, 22 + lineH + 2 * ext.cy);
    ASSERT_TRUE(item.Layout(nullptr, font, lineH, TRUE));
    EXPECT_FALSE(CRect(item.GetTitleRect()).IsRectEmpty());

    // Reset keeps the rectangles only when asked to
    item.Reset(nullptr, TRUE);
    EXPECT_FALSE(CRect(item.GetCellRect()).IsRectEmpty());
    item.Reset(nullptr, FALSE);
    EXPECT_TRUE(CRect(item.GetCellRect()).IsRectEmpty());
    EXPECT_TRUE(CRect(item.GetTitleRect()).IsRectEmpty());
    font->Release();
}

// Across a night session the hours are marked under the price area from 9
// to 13, from 15 to 24 and on after midnight; the last hour, at the right
// edge, has no room for its label and gets no mark.
TEST_F(MultiChartPane, ItemHourMarksAcrossMidnight) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(4), 2, 2, nullptr, 1300, 200);   // about 68 pixels an hour
    ASSERT_TRUE(pane);
    CFontRef* font = CFontRef::Acquire("Arial", 12, FW_NORMAL);
    ASSERT_TRUE(font);
    CMultiChartItem item;
    item.Reset(GetColorSetOfWnd(pane), FALSE);
    const int ns[4] = {H(8, 45), H(15), 0, 0}, ne[4] = {H(13, 45), H(24), H(5), 0};
    item.SetSessions(20261219, 20261220, ns, ne);
    ClientPicture picture(pane, item.Color(20));
    const CRect client = picture.client();
    item.GetLayout().SetHorzEdges(0, client.Width());
    item.GetLayout().SetVertEdges(0, client.Height());
    ASSERT_TRUE(item.Layout(&picture.dc(), font, 17, FALSE));
    ASSERT_NE(item.Color(74), item.Color(20));
    item.DrawTimeAxis(&picture.dc(), font, nullptr);
    const CRect P(item.GetPriceRect());
    auto marked = [&](int hour) { return picture.Pixel(item.TimeToX(P, H(hour), nullptr), P.bottom + 2) == item.Color(74); };
    for (int hour : {9, 10, 13, 15, 20, 24, 1, 4}) EXPECT_TRUE(marked(hour)) << hour;
    EXPECT_FALSE(marked(5));
    // no mark between the hours; narrower, every other hour keeps its label
    EXPECT_NE(picture.Pixel((item.TimeToX(P, H(10), nullptr) + item.TimeToX(P, H(11), nullptr)) / 2, P.bottom + 2),
              item.Color(74));
    picture.dc().FillSolidRect(&client, item.Color(20));
    item.GetLayout().SetHorzEdges(0, client.Width() / 2);
    ASSERT_TRUE(item.Layout(&picture.dc(), font, 17, FALSE));
    item.DrawTimeAxis(&picture.dc(), font, nullptr);
    const CRect Q(item.GetPriceRect());
    auto markedQ = [&](int hour) { return picture.Pixel(item.TimeToX(Q, H(hour), nullptr), Q.bottom + 2) == item.Color(74); };
    EXPECT_TRUE(markedQ(9));
    EXPECT_FALSE(markedQ(10));
    EXPECT_TRUE(markedQ(11));
    font->Release();
}

// With a symbol that has traded, a time after the close lies at the right
// edge, a time before its first trade at the left, and a time in the break
// after trading began at the start of the next session.
TEST_F(MultiChartPane, ItemTimesOutsideTheSessionsOfATradedSymbol) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(4), 2, 2);
    ASSERT_TRUE(pane);
    Run(30, 5);
    CStockKey* key = pane->GetGrid().GetCellKey(0);
    ASSERT_TRUE(key);
    ASSERT_GT(key->GetTickCurrentIndex(CMultiChartItem::kMinuteSeries), 0);
    const int first = key->GetTickField(CMultiChartItem::kMinuteSeries, 0, 47);
    ASSERT_GE(first, H(9));
    ASSERT_LT(first, H(10, 30));
    const RECT area{100, 0, 371, 50};
    CMultiChartItem day;
    const int ds[4] = {H(9), 0, 0, 0}, de[4] = {H(13, 30), 0, 0, 0};
    day.SetSessions(20261220, 20261220, ds, de);
    EXPECT_EQ(day.TimeToX(area, H(13, 30), key), 370);
    EXPECT_EQ(day.TimeToX(area, H(14), key), 370);
    EXPECT_EQ(day.TimeToX(area, H(8, 59), key), 100);
    // 09:00-10:30 and 12:00-13:30: 12:00 and the break before it share one x
    CMultiChartItem split;
    const int ss[4] = {H(9), H(12), 0, 0}, se[4] = {H(10, 30), H(13, 30), 0, 0};
    split.SetSessions(20261220, 20261220, ss, se);
    EXPECT_EQ(split.TimeToX(area, H(11), key), 235);
    EXPECT_EQ(split.TimeToX(area, H(12), key), 235);
    EXPECT_EQ(split.TimeToX(area, H(11), nullptr), 100);
}

// After trading, every chart sits inside one scale of whole percents, the
// smallest that holds the largest move; a tick repaints the cells it
// touched; the cells' pictures are laid out side by side, one pixel apart.
TEST_F(MultiChartPane, SharedScaleLayoutAndRepaints) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(12), 3, 3, [](CMultiChartModeData& d) { d.SetVolChart(1); });
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    grid.RecomputeScale();
    grid.Relayout();
    const int top = static_cast<int>(grid.GetScaleMax());
    ASSERT_GT(top, 0);
    EXPECT_EQ(top % 100, 0);
    EXPECT_EQ(grid.GetScaleMin(), -top);
    double widest = 0;
    for (int i = 0; i < grid.GetVisibleCount(); ++i) {
        double hi = 0, lo = 0;
        ASSERT_TRUE(grid.GetItem(i).GetChangeRange(grid.GetCellKey(i), &hi, &lo)) << i;
        widest = std::max({widest, hi, -lo});
    }
    EXPECT_GT(widest, top - 100);
    EXPECT_LE(widest, top);

    // cells: columns one pixel apart, rows too, titles above their price areas
    const RECT& a = grid.GetItem(0).GetCellRect();
    const RECT& b = grid.GetItem(1).GetCellRect();
    const RECT& d = grid.GetItem(3).GetCellRect();
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(d.top, a.bottom);
    for (int i = 0; i < 9; ++i) {
        const CMultiChartItem& item = grid.GetItem(i);
        EXPECT_LT(item.GetTitleRect().bottom, item.GetPriceRect().top) << i;
        EXPECT_EQ(item.GetVolumeRect().bottom, item.GetPriceRect().bottom) << i;
        EXPECT_GT(item.GetBucketCount(), 0) << i;
    }
    Paint(&grid);
    EXPECT_TRUE(grid.GetDirtyCells().empty());
    // a quiet notification of a symbol that is not shown changes nothing
    char record[64] = "9999.TW";
    EXPECT_EQ(grid.OnQuoteNotify(5, reinterpret_cast<LPARAM>(record)), 0);
    EXPECT_TRUE(grid.GetDirtyCells().empty());
    // the market's next minutes mark the cells they reach
    bool marked = false;
    for (int i = 0; i < 30 && !marked; ++i) {
        Run(10, 5);
        marked = !grid.GetDirtyCells().empty();
    }
    EXPECT_TRUE(marked);
}

// A futures night session, which the quote library gives as one section
// from 15:00 to 05:00, runs to 24:00 and on from 00:00 on the next day's tag;
// the day session after it carries the closing extension.
TEST_F(MultiChartPane, NightSessionRunsOnPastMidnight) {
    CMultiChartPaneWnd* pane = Make(CListID(LISTTYPE_ADHOC, "TX00.TF"), 1, 1);
    ASSERT_TRUE(pane);
    CMultiChartBase& grid = pane->GetGrid();
    ASSERT_NE(grid.GetCellKey(0), nullptr);
    const CMultiChartItem& item = grid.GetItem(0);
    std::vector<std::pair<int, int>> sessions;
    std::vector<int> tags;
    for (int i = 0; i < 3; ++i) {
        int tag = 0, start = 0, end = 0;
        item.GetSession(i, &tag, &start, &end);
        sessions.emplace_back(start, end);
        tags.push_back(tag);
    }
    EXPECT_EQ(sessions, (std::vector<std::pair<int, int>>{{H(15), H(24)}, {0, H(5)}, {H(8, 45), H(13, 52)}}));
    EXPECT_EQ(tags[1], tags[2]);
    const RECT& P = item.GetPriceRect();
    EXPECT_EQ(item.TimeToX(P, H(24), nullptr), item.TimeToX(P, 0, nullptr));
    EXPECT_LT(item.TimeToX(P, H(4), nullptr), item.TimeToX(P, H(9), nullptr));
    // the night's minutes lie left of the day's
    CStockKey* key = grid.GetCellKey(0);
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kMinuteSeries);
    ASSERT_GT(n, 1);
    const int first = key->GetTickField(CMultiChartItem::kMinuteSeries, 0, FID_TIME);
    const int last = key->GetTickField(CMultiChartItem::kMinuteSeries, n - 1, FID_TIME);
    EXPECT_GE(first, H(15));
    EXPECT_LT(item.TimeToX(P, first, key), item.TimeToX(P, last, key));
    EXPECT_NEAR(item.TimeToX(P, last, key), item.TimeToX(P, H(10), key), 2);
}

// A linked symbol on another page moves the grid to its page, one on the
// page or outside the list changes nothing; a list from a linked pane is
// taken unless the symbols are locked; a hidden tab holds no subscriptions.
TEST_F(MultiChartPane, LinkedSymbolsListsAndHiddenTabs) {
    const CListID twenty = FirstStocks(20);
    CMultiChartPaneWnd* pane = Make(twenty, 3, 3);
    ASSERT_TRUE(pane);
    CMultiChartBase& grid = pane->GetGrid();
    CString tenth, second;
    grid.GetList()->GetSymbolIdString(13, tenth, FALSE);
    grid.GetList()->GetSymbolIdString(1, second, FALSE);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(second.GetString()), 0);
    EXPECT_EQ(Start(pane), 0);
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>(tenth.GetString()), 0);
    EXPECT_EQ(Start(pane), 9);
    EXPECT_FALSE(pane->CanTakeSymbol("9999.TW"));
    EXPECT_TRUE(pane->CanTakeSymbol(tenth));
    pane->SendMessage(kMsgPaneSymbol, reinterpret_cast<WPARAM>("9999.TW"), 0);
    EXPECT_EQ(Start(pane), 9);

    CListID four = FirstStocks(4);
    pane->GetMultiChartModeData()->SetLockSymbol(1);
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&four), 0);
    EXPECT_EQ(grid.GetCount(), 20);
    pane->GetMultiChartModeData()->SetLockSymbol(0);
    pane->SendMessage(kMsgPaneSymbolList, reinterpret_cast<WPARAM>(&four), 0);
    EXPECT_EQ(grid.GetCount(), 4);
    EXPECT_EQ(Start(pane), 0);
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 4);

    pane->SetSubscribed(FALSE);
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 0);
    pane->SetSubscribed(TRUE);
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 4);
    EXPECT_NE(grid.GetCellKey(3), nullptr);
}

// The pointer on a chart's name underlines it, a right click then gives the
// symbol's menu with 加入自選股; elsewhere the pane's own menu; a line under
// the pointer names its symbol in the tip, the benchmark's too.
TEST_F(MultiChartPane, NameLinksMenusAndTips) {
    CString markId;
    CMultiChartPaneWnd* pane = Make(FirstStocks(4), 2, 2, [&](CMultiChartModeData& d) {
        d.SetMark(1);
        d.SetMarkID("TSE23.TW");
    });
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    grid.RefreshMark();
    Paint(&grid);
    ASSERT_NE(grid.GetMarkKey(), nullptr);

    CMenu holder;
    std::unique_ptr<CMenu> owned;
    CPoint at(5, 5);
    int cell = 0;
    CMenu* own = pane->BuildPaneMenu(&at, &cell, holder, owned);
    ASSERT_TRUE(own);
    EXPECT_EQ(cell, -1);
    const std::vector<UINT> ownIds = MenuIds(own);
    for (UINT id : {6105u, 6106u, 6107u, 6198u, 6120u, 6115u})
        EXPECT_NE(std::find(ownIds.begin(), ownIds.end(), id), ownIds.end()) << id;

    const RECT title = grid.GetItem(1).GetTitleRect();
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.left + 3, (title.top + title.bottom) / 2));
    EXPECT_EQ(grid.GetHoverCell(), 1);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.right - 1, (title.top + title.bottom) / 2));
    EXPECT_EQ(grid.GetHoverCell(), -1);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(title.left + 3, (title.top + title.bottom) / 2));
    EXPECT_EQ(grid.GetItem(1).GetNameHover(), 1);
    // the symbol's menu comes from the main frame; without one the pane's own
    // menu shows, and the named cell is kept for 加入自選股
    int hovered = -1;
    POINT under{};
    EXPECT_EQ(grid.BuildContextMenu(&hovered, &under), nullptr);
    EXPECT_EQ(hovered, 1);
    EXPECT_EQ(grid.GetContextCell(), 1);
    // 加入自選股 there opens the add dialog for that chart's symbol (not the
    // page's first), on the user's default list
    int dialogs = 0;
    CString named;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& e) {
        ++dialogs;
        EXPECT_EQ(e.templateId, 9103u);
        ::GetDlgItemText(e.hDlg, 1000, named.GetBuffer(256), 256);
        named.ReleaseBuffer();
        win32ui::ClickDlgItem(e.hDlg, IDCANCEL);
    });
    pane->SendMessage(WM_COMMAND, CMultiChartPaneWnd::kCmdAddToList, 0);
    win32ui::SetDialogResponder(nullptr);
    EXPECT_EQ(dialogs, 1);
    ASSERT_NE(grid.GetCellKey(1), nullptr);
    EXPECT_GE(named.Find(grid.GetCellKey(1)->GetName()), 0) << named.GetString();
    EXPECT_LT(named.Find(grid.GetCellKey(0)->GetName()), 0) << named.GetString();
    CPoint expected(title.left, title.bottom);
    grid.ClientToScreen(&expected);
    EXPECT_EQ(CPoint(under), expected);
    grid.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid.GetHoverCell(), -1);

    // a point on the last minute's price of cell 0 names its symbol
    CStockKey* key = grid.GetCellKey(0);
    const CMultiChartItem& item = grid.GetItem(0);
    const int n = key->GetTickCurrentIndex(CMultiChartItem::kMinuteSeries);
    ASSERT_GT(n, 1);
    double topPrice = 0, bottomPrice = 0;
    ASSERT_TRUE(CMultiChartItem::GetPriceBounds(key, CMultiChartItem::GetReferencePrice(key), grid.GetScaleMax(),
                                                &topPrice, &bottomPrice));
    const int x = item.TimeToX(item.GetPriceRect(), key->GetTickField(50, n - 1, FID_TIME), key);
    const int y = item.ValueToY(key->GetTickField(50, n - 1, 514), &topPrice, &bottomPrice);
    const int code = grid.HitTestLines(CRect(x - 1, y - 1, x + 1, y + 1), x, y);
    ASSERT_EQ(code / 100, 1);
    EXPECT_EQ(code % 10, 1);
    const UINT_PTR id = static_cast<UINT_PTR>(code) * 10000 + ((y / 3) % 100) * 100 + (x / 3) % 100;
    const CString tip = grid.GetTipText(id, POINT{x, y});
    EXPECT_NE(std::string(tip.GetString()).find(key->GetName().GetString()), std::string::npos) << tip.GetString();
    EXPECT_EQ(grid.GetTipText(110 * 10000 + 1, POINT{0, 0}), grid.GetMarkKey()->GetName());
    const CString both = grid.GetTipText(111 * 10000 + 1, POINT{0, 0});
    EXPECT_EQ(both, key->GetName() + "\r\n" + grid.GetMarkKey()->GetName());
}

// Over a status icon the tip explains the status and wins over a line: the
// hit test names tool 1 with the icon's rectangle, and the icon's text takes
// the place of a line's names.
TEST_F(MultiChartPane, StatusIconTipWinsOverTheLine) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(4), 2, 2);
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    CStockKey* key = grid.GetCellKey(0);
    ASSERT_TRUE(key);
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    const int status = key->GetField(FID_STATUS), mode = key->GetField(FID_TRADE_MODE);
    struct Case {
        int field, value;
        UINT text;
    };
    for (const Case c : {Case{FID_STATUS, QVSTATUS_HALTED, 40114u}, Case{FID_TRADE_MODE, '2', 64628u}}) {
        store->SetField(FID_STATUS, c.field == FID_STATUS ? c.value : status);
        store->SetField(FID_TRADE_MODE, c.field == FID_TRADE_MODE ? c.value : mode);
        grid.Invalidate(FALSE);
        Paint(&grid);
        const CRect icon(grid.GetItem(0).GetIconRect());
        ASSERT_FALSE(icon.IsRectEmpty()) << c.text;
        const CPoint at = icon.CenterPoint();
        TOOLINFO ti{};
        ti.cbSize = sizeof(ti);
        EXPECT_EQ(grid.OnToolHitTest(at, &ti), 1) << c.text;
        EXPECT_EQ(CRect(ti.rect), icon);
        EXPECT_EQ(ti.hwnd, grid.m_hWnd);
        const CString text = CStrUtil::LoadResourceString(c.text);
        EXPECT_EQ(grid.GetTipText(1, at), text);
        EXPECT_EQ(grid.GetTipText(101 * 10000 + 1, at), text);
    }
    SavePicture(grid.m_hWnd, "multichart-status-icon.png");
    store->SetField(FID_STATUS, status);
    store->SetField(FID_TRADE_MODE, mode);
}

// The pane's own menu reaches the pane's commands; the paging keys stay the
// pane's while a drawing tool is current; a colour change keeps every chart's
// data and subscriptions; a symbol change names the charts it concerns.
TEST_F(MultiChartPane, MenuKeysColoursAndSymbolChanges) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(12), 3, 3);
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    grid.RecomputeScale();
    Paint(&grid);
    CMultiChartModeData* data = pane->GetMultiChartModeData();

    // a right click away from the names opens the pane's own menu, whose
    // font command the pane carries out
    int opened = 0;
    xtpkit::SetPopupBarResponder([&](CXTPPopupBar*) {
        ++opened;
        return 0;
    });
    CPoint at(2, 2);
    pane->ClientToScreen(&at);
    pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->m_hWnd), MAKELPARAM(at.x, at.y));
    win32ui::PumpPendingMessages();
    xtpkit::SetPopupBarResponder(nullptr);
    EXPECT_EQ(opened, 1);
    const int size = data->GetFontSize();
    pane->SendMessage(WM_COMMAND, 6105, 0);
    EXPECT_GT(data->GetFontSize(), size);

    MSG key{};
    key.message = WM_KEYDOWN;
    key.wParam = VK_NEXT;
    EXPECT_FALSE(pane->WantsMessage(&key));

    const double top = grid.GetScaleMax();
    ASSERT_GT(top, 0);
    const size_t pooled = pane->GetPool().GetPoolCount();
    const int high = grid.GetItem(0).GetHigh();
    pane->SendMessage(kMsgPaneColorsChanged, 0, 0);
    EXPECT_EQ(grid.GetScaleMax(), top);
    EXPECT_EQ(grid.GetItem(0).GetHigh(), high);
    EXPECT_EQ(pane->GetPool().GetPoolCount(), pooled);
    EXPECT_EQ(grid.GetItem(0).GetScheme(), GetColorSetOfWnd(&grid));

    // a changed symbol of the page is made again; one of another exchange,
    // or not on the page, leaves the page alone
    CStockKey* key4 = grid.GetCellKey(4);
    ASSERT_NE(key4, nullptr);
    struct Change {
        const char* id;
        int exch;
        bool concerns;
    };
    CString other;
    grid.GetList()->GetSymbolIdString(11, other, FALSE);
    const CString id4 = key4->GetID();
    const Change changes[] = {{id4.GetString(), key4->GetExchID(), true},
                              {id4.GetString(), key4->GetExchID() + 1, false},
                              {other.GetString(), key4->GetExchID(), false}};
    for (const Change& c : changes) {
        Paint(&grid);
        VDSExchSymbolChange rec{};
        rec.count = 1;
        std::snprintf(rec.text, sizeof rec.text, "%s", c.id);
        rec.exchId = static_cast<int16_t>(c.exch);
        grid.OnQuoteNotify(VDS_EXCH_SYMBOL_CHANGE, reinterpret_cast<LPARAM>(&rec));
        EXPECT_EQ(grid.GetDirtyCells().count(4) == 1, c.concerns) << c.id << " " << c.exch;
        if (c.concerns) {
            EXPECT_EQ(grid.GetDirtyCells().size(), 1u);
            ASSERT_NE(grid.GetCellKey(4), nullptr);
            EXPECT_GT(grid.GetItem(4).GetHigh(), 0);
        }
    }
}

// A list that shows no chart yet follows a group change once it differs
// from the library's: the page then subscribes its symbols.
TEST_F(MultiChartPane, EmptyListFollowsAGroupChange) {
    CQVSymbolListMgr* lists = mgr->GetSymbolListMgr();
    ASSERT_TRUE(lists);
    ASSERT_TRUE(lists->AddSymbolList("MCEMPTY", LISTTYPE_USER, "空清單", "", 0));
    CMultiChartPaneWnd* pane = Make(CListID(LISTTYPE_USER, "MCEMPTY"), 2, 2);
    ASSERT_TRUE(pane);
    CMultiChartBase& grid = pane->GetGrid();
    ASSERT_EQ(grid.GetCount(), 0);
    char record[64] = {};
    // unchanged: nothing to repaint
    EXPECT_EQ(grid.OnQuoteNotify(VDS_GROUP, reinterpret_cast<LPARAM>(record)), 0);
    std::vector<CString> ids = GroupIds("TSE23");
    ASSERT_GE(ids.size(), 3u);
    ASSERT_TRUE(lists->AddSymbolList("MCEMPTY", LISTTYPE_USER, "空清單",
                                     (ids[0] + "," + ids[1] + "," + ids[2]).GetString(), 0));
    EXPECT_EQ(grid.OnQuoteNotify(VDS_GROUP, reinterpret_cast<LPARAM>(record)), 1);
    EXPECT_EQ(grid.GetCount(), 3);
    EXPECT_EQ(pane->GetPool().GetPoolCount(), 3);
    EXPECT_NE(grid.GetCellKey(2), nullptr);
}

// The page's picture holds the charts with the paging bar and the
// auto-paging button at their places; the button switches auto paging.
TEST_F(MultiChartPane, PrintedPictureAndAutoPagingButton) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(20), 3, 3, nullptr, 640, 420);
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    grid.Rebuild();
    ClientPicture picture(pane, RGB(1, 2, 3));
    pane->DrawContent(&picture.dc(), 1);
    CRect button, bar;
    grid.GetCycleButton().GetWindowRect(&button);
    grid.GetVScroll().GetWindowRect(&bar);
    grid.ScreenToClient(&button);
    grid.ScreenToClient(&bar);
    const COLORREF back = GetColorSetOfWnd(&grid)->GetColor(20);
    auto drawn = [&](const CRect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (picture.Pixel(x, y) != back && picture.Pixel(x, y) != RGB(1, 2, 3)) return true;
        return false;
    };
    EXPECT_TRUE(drawn(button));
    EXPECT_TRUE(drawn(bar));
    EXPECT_TRUE(drawn(CRect(grid.GetItem(4).GetPriceRect())));
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        picture.SavePng(std::string(dir) + "/multichart-printed.png");

    CMultiChartModeData* data = pane->GetMultiChartModeData();
    ASSERT_EQ(data->GetCycleMode(), 0);
    grid.SendMessage(WM_COMMAND, MAKEWPARAM(CMultiChartBase::kCycleButtonID, BN_CLICKED),
                     reinterpret_cast<LPARAM>(grid.GetCycleButton().m_hWnd));
    EXPECT_EQ(data->GetCycleMode(), 1);
    EXPECT_EQ(grid.GetCycleButton().GetCheck(), 1);
    // Scroll Lock switches it only in the page's active area (this frame
    // stands in no page)
    ASSERT_FALSE(frame->IsActiveFrame());
    Key(pane, VK_SCROLL);
    EXPECT_EQ(data->GetCycleMode(), 1);
    grid.OnToggleCycle();
    EXPECT_EQ(data->GetCycleMode(), 0);
    EXPECT_EQ(grid.GetCycleButton().GetCheck(), 0);
}

// A chart of an exchange the user sees at end of day only shows the notice
// 盤後資料 in place of its chart; the other chart draws as always.
TEST_F(MultiChartPane, EndOfDayExchangeShowsItsNotice) {
    std::vector<CString> ids = GroupIds("TSE23");
    ASSERT_FALSE(ids.empty());
    CMultiChartPaneWnd* pane = Make(CListID(LISTTYPE_ADHOC, (ids[0] + ",TX00.TF").GetString()), 2, 1, nullptr, 520, 240);
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    CStockKey* future = grid.GetCellKey(1);
    ASSERT_NE(future, nullptr);
    ASSERT_NE(grid.GetCellKey(0)->GetExchID(), future->GetExchID());
    CExchAuthUtil::SetRight(future->GetExchID(), CExchAuthUtil::Right{CExchAuthUtil::kEndOfDay, 0});
    grid.Rebuild();
    ClientPicture picture(pane);
    pane->DrawContent(&picture.dc(), 1);
    CColorSet* colors = GetColorSetOfWnd(&grid);
    auto count = [&](const RECT& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += picture.Pixel(x, y) == c;
        return n;
    };
    // the border (colour 70) and the hour axis only round the chart that draws
    const CMultiChartItem& dayItem = grid.GetItem(0);
    const CMultiChartItem& eodItem = grid.GetItem(1);
    CRect day(dayItem.GetPriceRect()), eod(eodItem.GetPriceRect());
    day.InflateRect(1, 1);
    eod.InflateRect(1, 1);
    EXPECT_GT(count(day, colors->GetColor(70)), 0);
    EXPECT_EQ(count(eod, colors->GetColor(70)), 0);
    EXPECT_GT(count(eod, colors->GetColor(21)), 0);
    EXPECT_GT(count(dayItem.GetLayout().m_axis, colors->GetColor(74)), 0);
    EXPECT_EQ(count(eodItem.GetLayout().m_axis, colors->GetColor(74)), 0);
    if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir)
        picture.SavePng(std::string(dir) + "/multichart-eod.png");
    CExchAuthUtil::ClearRights();
}

// The drawing tools' reading of a chart: a point inside the data area gets
// the tick under it and the change ratio of its height, comes back to the
// same column, and its value text names the symbol with its volumes in the
// symbol's own units; a point outside the cells finds no area.
TEST_F(MultiChartPane, ToolHostPointsAndValueText) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(4), 2, 2);
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    Paint(&grid);
    CStockKey* key = grid.GetCellKey(0);
    ASSERT_TRUE(key);
    const RECT C = grid.GetItem(0).GetCellRect();
    const CRect D(grid.GetItem(0).GetDataRect(C, key, 0));
    ASSERT_FALSE(D.IsRectEmpty());
    POINT at{(D.left + D.right) / 2, (D.top + D.bottom) / 2};
    ChartAreaInfo info{};
    EXPECT_EQ(grid.HitTestArea(&at, &info, FALSE), 0);
    ToolPoint tp{};
    ASSERT_TRUE(grid.PointToToolPoint(0, &at, &tp));
    EXPECT_EQ(tp.barIndex, tp.timeKey);
    POINT back{};
    grid.ToolPointToPoint(0, &tp, &back);
    EXPECT_NEAR(back.x, at.x, 3);
    CString text;
    grid.FormatToolPoint(0, &tp, &text);
    EXPECT_EQ(text.Find(key->GetName()), 0) << text.GetString();
    const int volume = key->GetTickField(CMultiChartItem::kTradeSeries, tp.timeKey, FID_VOLUME);
    CString shown("0");
    if (volume != QV_MISSING)
        FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &shown, volume, FID_VOLUME,
                         key->GetField(FID_REF_VOLUME), key->GetField(FID_VOLUME_UNIT), nullptr, 0);
    EXPECT_GE(text.Find(" " + shown + " "), 0) << text.GetString();
    POINT outside{-5, -5};
    EXPECT_EQ(grid.HitTestArea(&outside, &info, FALSE), -1);
    EXPECT_FALSE(grid.GetAreaInfo(7, &info));
}

TEST_F(MultiChartPane, PictureThreeByThreeWithVolumes) {
    CMultiChartPaneWnd* nine = Make(FirstStocks(20), 3, 3, [](CMultiChartModeData& d) { d.SetVolChart(1); }, 760, 520);
    ASSERT_TRUE(nine);
    Run(120, 5);
    nine->GetGrid().Rebuild();
    Paint(nine);
    for (int i = 0; i < 9; ++i) EXPECT_NE(nine->GetGrid().GetCellKey(i), nullptr) << i;
    SavePicture(nine->m_hWnd, "multichart-3x3.png");
}

// Twenty-two small charts on 5 x 5: every title and chart stays inside its cell.
TEST_F(MultiChartPane, PictureFiveByFiveSmallCells) {
    CMultiChartPaneWnd* grid = Make(FirstStocks(22), 5, 5, nullptr, 760, 520);
    ASSERT_TRUE(grid);
    Run(60, 5);
    grid->GetGrid().Rebuild();
    Paint(grid);
    ASSERT_EQ(grid->GetGrid().GetVisibleCount(), 22);
    for (int i = 0; i < 22; ++i) {
        const CMultiChartItem& item = grid->GetGrid().GetItem(i);
        CRect cell(item.GetCellRect()), inside;
        for (const RECT& part : {item.GetTitleRect(), item.GetPriceRect()}) {
            EXPECT_FALSE(CRect(part).IsRectEmpty()) << i;
            EXPECT_TRUE(inside.IntersectRect(&cell, &part) && inside == CRect(part)) << i;
        }
    }
    SavePicture(grid->m_hWnd, "multichart-5x5.png");
}

TEST_F(MultiChartPane, PictureFourByTwoWithBenchmark) {
    CMultiChartPaneWnd* row = Make(FirstStocks(12), 4, 2,
                                   [](CMultiChartModeData& d) {
                                       d.SetMark(1);
                                       d.SetMarkID("TSE.TW");
                                       d.SetShowSymbolID(1);
                                       d.SetLineWidth(1);
                                   },
                                   900, 380);
    ASSERT_TRUE(row);
    Run(120, 5);
    row->GetGrid().Rebuild();
    Paint(row);
    SavePicture(row->m_hWnd, "multichart-4x2-mark.png");
}

// Only the line width changed: the page and its charts' data stay as they were.
TEST_F(MultiChartPane, OnlyTheLineWidthChangedKeepsThePageAndItsData) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(20), 3, 3, [](CMultiChartModeData& d) { d.SetScreenStart(9); });
    ASSERT_TRUE(pane);
    Run(60, 5);
    CMultiChartBase& grid = pane->GetGrid();
    CMultiChartModeData* data = pane->GetMultiChartModeData();
    const int start = Start(pane);
    ASSERT_GT(start, 0);
    CStockKey* key = grid.GetCellKey(0);
    ASSERT_NE(key, nullptr);
    const int high = grid.GetItem(0).GetHigh();
    CMultiChartModeData edited;
    edited.Assign(*data);
    edited.CopyFrom(*data);
    edited.SetLineWidth(data->GetLineWidth() + 1);
    EXPECT_TRUE(pane->ApplySettings(data, edited));
    EXPECT_EQ(data->GetLineWidth(), edited.GetLineWidth());
    EXPECT_EQ(Start(pane), start);
    EXPECT_EQ(grid.GetCellKey(0), key);
    EXPECT_EQ(grid.GetItem(0).GetHigh(), high);
}

// The sheet: the record's values shown, cycling enabling its interval, the
// benchmark refused without a symbol, and what OK changes in the pane.
TEST_F(MultiChartPane, SettingsSheet) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(20), 3, 3, [](CMultiChartModeData& d) {
        d.SetLineWidth(3);
        d.SetScreenStart(9);
    });
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
        CMultiChartGeneralPage& page = sheet.GetGeneralPage();
        ASSERT_TRUE(page.IsInitialized());
        SavePicture(h, "multichart-sheet.png");
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), 2);
        EXPECT_EQ(page.GetLineWidthCombo().GetCount(), 5);
        EXPECT_EQ(page.GetRowsSpin().GetValue(), 3);
        EXPECT_FALSE(page.GetIntervalSpin().IsWindowEnabled());
        CheckDlgButton(page.m_hWnd, 1202, BST_CHECKED);
        page.OnCycleClicked();
        EXPECT_TRUE(page.GetIntervalSpin().IsWindowEnabled());
        EXPECT_EQ(sheet.GetRecord().GetCycleMode(), 1);
        // the benchmark on without a symbol is refused
        CheckDlgButton(page.m_hWnd, 1199, BST_CHECKED);
        page.OnCheckClicked(1199);
        EXPECT_FALSE(page.ApplyChanges());
        page.GetColsSpin().SetValue(4);
        page.GetIntervalSpin().SetValue(10);
        CheckDlgButton(page.m_hWnd, 1199, BST_UNCHECKED);
        page.OnCheckClicked(1199);
        win32ui::ClickDlgItem(h, IDOK);
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], CStrUtil::LoadResourceString(CMultiChartGeneralPage::kStrMarkMissing).GetString());
    CMultiChartModeData* data = pane->GetMultiChartModeData();
    EXPECT_EQ(data->GetCols(), 4);
    EXPECT_EQ(data->GetCycleMode(), 1);
    EXPECT_EQ(data->GetCycleTime(), 10);
    EXPECT_EQ(data->GetScreenStart(), 0);   // a new grid starts at the first page
    EXPECT_EQ(pane->GetGrid().GetColumns(), 4);
    EXPECT_EQ(pane->GetGrid().GetVisibleCount(), 12);

    // only the line width: the page stays
    Key(pane, VK_NEXT);
    const int start = Start(pane);
    ASSERT_GT(start, 0);
    RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
        sheet.GetGeneralPage().GetLineWidthCombo().SetCurSel(0);
        sheet.GetGeneralPage().OnLineWidthChanged();
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(data->GetLineWidth(), 1);
    EXPECT_EQ(pane->GetGrid().GetItem(0).GetPricePenWidth(), 1);
    EXPECT_EQ(Start(pane), start);
}

// With cycling off the interval is neither checked nor stored; with the
// benchmark off applying never changes the stored symbol; an emptied symbol
// edit shows the stored symbol again when the page is left; an unknown group
// leaves the list name as it was.
TEST_F(MultiChartPane, SheetKeepsWhatIsSwitchedOff) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(9), 3, 3, [](CMultiChartModeData& d) {
        d.SetCycleMode(0);
        d.SetCycleTime(20);
        d.SetMark(0);
        d.SetMarkID("TSE.TW");
    });
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
        CMultiChartGeneralPage& page = sheet.GetGeneralPage();
        ASSERT_TRUE(page.IsInitialized());
        CString shown;
        page.GetDlgItemText(1125, shown);
        ASSERT_FALSE(shown.IsEmpty());
        EXPECT_EQ(page.GetResolvedMark(), CString("TSE.TW"));
        page.SetDlgItemText(1125, "");
        EXPECT_TRUE(page.OnKillActive());
        CString again;
        page.GetDlgItemText(1125, again);
        EXPECT_EQ(again, shown) << "the stored symbol is shown again";
        page.GetIntervalSpin().SetValue(7);
        EXPECT_TRUE(page.ApplyChanges());
        EXPECT_EQ(sheet.GetRecord().GetCycleTime(), 20);
        EXPECT_EQ(sheet.GetRecord().GetMarkID(), CString("TSE.TW"));
        CString name;
        EXPECT_FALSE(MultiChartListName(2, "NO-SUCH-GROUP", name)) << "the shown name stays";
        EXPECT_TRUE(MultiChartListName(1, "", name));
        win32ui::ClickDlgItem(h, IDOK);
    });
    EXPECT_EQ(pane->GetMultiChartModeData()->GetCycleTime(), 20);
    EXPECT_EQ(pane->GetMultiChartModeData()->GetMarkID(), CString("TSE.TW"));
}

// The mark symbol from the keyboard: Enter in the edit resolves the typed
// code into the symbol's display text; leaving the edit for another control
// resolves; leaving it for Cancel does not; Alt+X works the search button.
TEST_F(MultiChartPane, MarkSymbolTypedEnterAndLeavingTheEdit) {
    const std::vector<CString> ids = GroupIds("TSE23");
    ASSERT_GE(ids.size(), 3u);
    auto code = [](const CString& id) { return id.Find('.') > 0 ? id.Left(id.Find('.')) : id; };
    CMultiChartPaneWnd* pane = Make(FirstStocks(9), 3, 3);
    ASSERT_TRUE(pane);
    RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
        CMultiChartGeneralPage& page = sheet.GetGeneralPage();
        ASSERT_TRUE(page.IsInitialized());
        CWnd* edit = page.GetDlgItem(1125);
        ASSERT_TRUE(edit);
        auto key = [](HWND to, UINT vk, UINT mods, const char* ch) {
            win32ui::SimulateKey(to, vk, true, mods, ch);
            win32ui::SimulateKey(to, vk, false, mods, ch);
            win32ui::PumpPendingMessages();
        };
        CString shown;
        CString expected;
        ASSERT_TRUE(GetSymbolInfoName(ids[0], expected));

        win32ui::PumpPendingMessages();   // the sheet's activation settles first
        edit->SetFocus();
        edit->SetWindowText(code(ids[0]));
        key(edit->m_hWnd, VK_RETURN, 0, "\r");
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, expected) << "Enter resolves the typed code";
        EXPECT_EQ(page.GetResolvedMark(), ids[0]);
        EXPECT_FALSE(sheet.IsEnded()) << "Enter in the edit does not end the sheet";

        ASSERT_TRUE(GetSymbolInfoName(ids[1], expected));
        edit->SetWindowText(code(ids[1]));
        page.GetDlgItem(1200)->SetFocus();
        win32ui::PumpPendingMessages();
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, expected) << "leaving the edit resolves";
        EXPECT_EQ(page.GetResolvedMark(), ids[1]);

        edit->SetFocus();
        edit->SetWindowText(code(ids[2]));
        ::SetFocus(::GetDlgItem(h, IDCANCEL));
        win32ui::PumpPendingMessages();
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, code(ids[2])) << "towards Cancel nothing is resolved";
        EXPECT_EQ(page.GetResolvedMark(), ids[1]);

        ASSERT_TRUE(GetSymbolInfoName(ids[2], expected));
        edit->SetFocus();
        constexpr UINT kAltKey = 0x20;
        key(edit->m_hWnd, 'X', kAltKey, "x");
        edit->GetWindowText(shown);
        EXPECT_EQ(shown, expected) << "Alt+X resolves a changed text";
        EXPECT_EQ(page.GetResolvedMark(), ids[2]);

        win32ui::ClickDlgItem(page.m_hWnd, 1199);   // the mark on
        win32ui::ClickDlgItem(h, IDOK);
    });
    CMultiChartModeData* data = pane->GetMultiChartModeData();
    EXPECT_EQ(data->GetMark(), 1);
    EXPECT_EQ(data->GetMarkID(), ids[2]);
}

// Typed grid and interval values: the spin boxes keep them to their ranges
// (rows and columns 1..5, interval 3..180), so OK stores the nearest limit;
// the interval is stored only while cycling is on.
TEST_F(MultiChartPane, TypedGridAndIntervalKeepToTheirRanges) {
    struct Case {
        int id;
        const char* text;
        int cycle;
        int stored;
    };
    const Case cases[] = {
        {1123, "0", 0, 1},   {1123, "6", 0, 5},    {1124, "9", 0, 5},   {1124, "2", 0, 2},
        {1122, "2", 1, 3},   {1122, "181", 1, 180}, {1122, "45", 1, 45}, {1122, "45", 0, 20},
    };
    CMultiChartPaneWnd* pane = Make(FirstStocks(9), 3, 3);
    ASSERT_TRUE(pane);
    CMultiChartModeData* data = pane->GetMultiChartModeData();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        data->SetCycleMode(c.cycle);
        data->SetCycleTime(20);
        messages.clear();
        bool ended = false;
        RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
            sheet.GetGeneralPage().SetDlgItemText(c.id, c.text);
            win32ui::ClickDlgItem(h, IDOK);
            ended = sheet.IsEnded();
        });
        EXPECT_TRUE(ended);
        EXPECT_TRUE(messages.empty());
        const int stored = c.id == 1123 ? data->GetRows() : c.id == 1124 ? data->GetCols() : data->GetCycleTime();
        EXPECT_EQ(stored, c.stored);
    }
}

// The list button opens the list chooser; the list picked there is named in
// the page at once and becomes the pane's watch list on OK.
TEST_F(MultiChartPane, ListButtonChoosesTheWatchList) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(9), 3, 3);
    ASSERT_TRUE(pane);
    std::string pickedName;
    CString shown;
    win32ui::SetDialogResponder([&](const win32ui::DialogEvent& ev) {
        if (auto* sheet = dynamic_cast<CMultiChartModeSheet*>(ev.dialog)) {
            HWND page = sheet->GetGeneralPage().m_hWnd;
            win32ui::ClickDlgItem(page, 1101);
            sheet->GetGeneralPage().GetDlgItemText(1121, shown);
            win32ui::ClickDlgItem(ev.hDlg, IDOK);
            return;
        }
        HWND list = ::GetDlgItem(ev.hDlg, qvsymbolui::kSelectList);
        if (!list || ::SendMessage(list, LVM_GETITEMCOUNT, 0, 0) < 1) {
            win32ui::ClickDlgItem(ev.hDlg, IDCANCEL);
            return;
        }
        char name[128] = {};
        LVITEM item{};
        item.iSubItem = 1;
        item.pszText = name;
        item.cchTextMax = sizeof name;
        ::SendMessage(list, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
        pickedName = name;
        LVITEM st{};
        st.stateMask = st.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
        win32ui::ClickDlgItem(ev.hDlg, IDOK);
    });
    pane->SendMessage(WM_COMMAND, CMultiChartPaneWnd::kCmdSettings, 0);
    win32ui::SetDialogResponder(nullptr);
    ASSERT_FALSE(pickedName.empty());
    EXPECT_EQ(std::string(shown.GetString()), pickedName);
    CListID* id = pane->GetMultiChartModeData()->GetListID(0);
    ASSERT_TRUE(id);
    EXPECT_NE(id->GetType(), LISTTYPE_ADHOC) << "the chosen list replaces the pane's own";
}

// The restore button on the tab strip: the stored defaults, repaired (rows
// and the interval out of range become 3), fill the page; OK hands them on.
TEST_F(MultiChartPane, RestoreDefaultButtonShowsTheRepairedDefaults) {
    CMultiChartPaneWnd* pane = Make(FirstStocks(20), 3, 3);
    ASSERT_TRUE(pane);
    sorvik::test::FullInterface ui(dynamic_cast<CFrameMgr*>(CWnd::FromHandlePermanent(hostHwnd)));
    ASSERT_TRUE(ui.ok());
    auto* defaults = dynamic_cast<CMultiChartModeData*>(GetDefaultPaneRecord()->GetModeData(12));
    ASSERT_NE(defaults, nullptr);
    CMultiChartModeData kept;
    kept = *defaults;
    defaults->SetRows(9);
    defaults->SetCols(2);
    defaults->SetCycleMode(1);
    defaults->SetCycleTime(500);
    defaults->SetLineWidth(4);
    defaults->SetVolChart(1);
    qvSetMessageResponder([](const QvMessageBox&) { return IDYES; });
    RunSettings(pane, [&](CMultiChartModeSheet& sheet, HWND h) {
        CMultiChartGeneralPage& page = sheet.GetGeneralPage();
        ASSERT_TRUE(::GetDlgItem(h, CModePropertySheet::kCmdRestoreDefault));
        ASSERT_TRUE(::GetDlgItem(h, CModePropertySheet::kCmdSaveDefault));
        SavePicture(h, "multichart-sheet-buttons.png");
        EXPECT_FALSE(page.GetIntervalSpin().IsWindowEnabled());
        win32ui::ClickDlgItem(h, CModePropertySheet::kCmdRestoreDefault);
        EXPECT_EQ(page.GetRowsSpin().GetValue(), 3);
        EXPECT_EQ(page.GetColsSpin().GetValue(), 2);
        EXPECT_EQ(page.GetIntervalSpin().GetValue(), 3);
        EXPECT_TRUE(page.GetIntervalSpin().IsWindowEnabled());
        EXPECT_EQ(page.IsDlgButtonChecked(1202), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(page.IsDlgButtonChecked(1200), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(page.GetLineWidthCombo().GetCurSel(), 3);
        EXPECT_EQ(page.GetLineWidthCombo().GetCount(), 5) << "the widths are listed once";
        EXPECT_EQ(pane->GetMultiChartModeData()->GetCols(), 3) << "the pane keeps its record until OK";
        win32ui::ClickDlgItem(h, IDOK);
    });
    CMultiChartModeData* data = pane->GetMultiChartModeData();
    EXPECT_EQ(data->GetRows(), 3);
    EXPECT_EQ(data->GetCols(), 2);
    EXPECT_EQ(data->GetCycleMode(), 1);
    EXPECT_EQ(data->GetCycleTime(), 3);
    EXPECT_EQ(data->GetLineWidth(), 4);
    EXPECT_EQ(pane->GetGrid().GetColumns(), 2);
    *defaults = kept;
}

} // namespace
