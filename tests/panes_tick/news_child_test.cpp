// The news child of the tick pane (kind 9): the dates of its 31-day period,
// and the child on the simulated market (the headlines of the index, which
// the exchange reports every day): moving through the list, opening an item,
// notifications, a new headline and a symbol change.
#include "pane_fixtures.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanewnd.h"

#include "common/stock/stocknewslist.h"
#include "common/stock/newscage.h"
#include "common/stock/newslists.h"
#include "panes/tick/lists/ticknewsgrid.h"
#include "panes/tick/lists/ticknewslist.h"
#include "panes/tick/lists/ticknewswnd.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(TickNewsRules, ThePeriodEndsOnTheQuotesDateOrALaterNewsDay) {
    // Without a quote: the news service's latest day, else "0".
    const struct {
        const char* latest;
        const char* expected;
    } cases[] = {{"20240605", "20240605"}, {"", "0"}, {"2024", "0"}, {"20241301", "0"}};
    for (const auto& c : cases) EXPECT_STREQ(CTickNewsWnd::ComputeBaseDate(nullptr, c.latest).GetString(), c.expected) << c.latest;
}

TEST(TickNewsRules, TheNewsServiceTakesItsDaysAndTheQuoteServiceTheOlderOnes) {
    const struct {
        const char* base;
        const char* earliest;
        const char* headlineFrom;
        const char* headlineTo;
        const char* stockStart;
        int stockDays;
    } cases[] = {
        // Ten days of headlines: the quote service the 20 days before them.
        {"20240610", "20240531", "20240531", "20240610", "20240530", 20},
        // Forty days: the last 31 of them, nothing from the quote service.
        {"20240610", "20240501", "20240511", "20240610", "", 0},
        // Exactly 31 days.
        {"20240610", "20240510", "20240510", "20240610", "", 0},
        // No earliest day: the base day, and the 30 days before it.
        {"20240610", "", "20240610", "20240610", "20240609", 30},
        // No base date: the quote service gets the whole query.
        {"0", "20240501", "0", "0", "0", 31},
    };
    for (const auto& c : cases) {
        const TickNewsDates d = CTickNewsWnd::SplitDates(c.base, c.earliest);
        EXPECT_STREQ(d.base.GetString(), c.base);
        EXPECT_STREQ(d.headlineFrom.GetString(), c.headlineFrom) << c.base << " " << c.earliest;
        EXPECT_STREQ(d.headlineTo.GetString(), c.headlineTo) << c.base << " " << c.earliest;
        EXPECT_STREQ(d.stockStart.GetString(), c.stockStart) << c.base << " " << c.earliest;
        EXPECT_EQ(d.stockDays, c.stockDays) << c.base << " " << c.earliest;
    }
}

TEST(TickNewsRules, AnItemsTipIsItsTimeAndTitleInAtMostEightyBytes) {
    const std::string longTitle(100, 'N');
    // Two-byte letters across the limit: the cut stays before a whole one.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\xC3\xA9";
    const struct {
        const char* date;
        const char* time;
        std::string title;
        std::string expected;
    } cases[] = {
        {"20240605", "093000", "Index up   ", "06/05 09:30 Index up"},
        {"20240605", "093000", longTitle, "06/05 09:30 " + longTitle.substr(0, 68)},
        {"20240605", "093000", wide, "06/05 09:30 " + wide.substr(0, 68)},
        {"20240605", "093000", "", "06/05 09:30"},
    };
    for (const auto& c : cases) {
        TickNewsRow row{};
        row.kind = CTickNewsList::kHeadline;
        std::snprintf(row.key2, sizeof row.key2, "%s", c.date);
        std::snprintf(row.key3, sizeof row.key3, "%s", c.time);
        std::snprintf(row.title, sizeof row.title, "%s", c.title.c_str());
        const CString tip = CTickNewsGrid::TipText(row);
        EXPECT_EQ(std::string(tip.GetString()), c.expected) << c.title;
        EXPECT_LE(tip.GetLength(), 80);
    }
    // A cut inside a two-byte letter moves back to its start.
    TickNewsRow row{};
    std::snprintf(row.key2, sizeof row.key2, "20240605");
    std::snprintf(row.key3, sizeof row.key3, "093000");
    std::snprintf(row.title, sizeof row.title, "x%s", wide.c_str());
    EXPECT_EQ(std::string(CTickNewsGrid::TipText(row).GetString()), "06/05 09:30 x" + wide.substr(0, 66));
}

// The tick pane over the stock manager (the news sources are its), with
// the news child in the sub-mode place of layout 2.
class TickNewsChild : public sorvik::test::PaneFrameFixture {
protected:
    CTickNewsWnd* ShowChild(const char* symbol) {
        auto* data = new CTickModeData;
        data->SetInit(1);
        data->SetSymbol(symbol, TRUE, FALSE);
        data->SetLayout(2);
        data->SetFontSize(14);
        CUIntArray kinds;
        kinds.Add(3);
        kinds.Add(9);
        data->SetRotatePaneIDs(kinds);
        data->Normalize();
        pane = MakePane<CTickPaneWnd>(1, data, 900, 560, "tick pane");
        if (!pane) return nullptr;
        pane->UpdateTabCtrl();
        if (!pane->SetSubMode(9)) return nullptr;
        return dynamic_cast<CTickNewsWnd*>(pane->GetChild(9));
    }
    CTickPaneWnd* pane = nullptr;
};

std::string TitleAt(const CTickNewsList* list, int index) {
    TickNewsRow row{};
    return list && list->GetAt(index, &row) ? std::string(row.title, strnlen(row.title, sizeof row.title)) : "";
}

TEST_F(TickNewsChild, ListsTheSymbolsHeadlinesOfTheLastMonthAndMovesThroughThem) {
    CTickNewsWnd* w = ShowChild("TSE.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(w->IsAvailable()) << "the menu offers the child";
    CStockKey* key = w->GetStockKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(w->GetSymbolId(), CString("TSE.TW"));
    EXPECT_GE(std::atoi(w->GetBaseDate()), key->GetTradingDate()) << w->GetBaseDate().GetString();
    EXPECT_EQ(w->GetDates().headlineTo, w->GetBaseDate());
    const CTickNewsList* items = w->GetNewsItemList();
    ASSERT_NE(items, nullptr);
    const int count = items->GetCount();
    ASSERT_GT(count, 0) << "the exchange reports news of the index every day";
    CTickNewsGrid& grid = w->GetGrid();
    const int rows = grid.GetVisibleRowCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(w->IsScrollBarShown(), count > rows) << "the bar only while the items outnumber the rows";
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_FALSE(grid.IsHeaderShown());
    SavePicture(pane->m_hWnd, "tick-news.png");

    // The arrows and pages move the cursor (the view follows it); End and
    // Home show the ends of the list and leave the cursor on its item.
    const struct {
        UINT key;
        int cursor;
        int top;   // -1: the view follows the cursor
    } keys[] = {{VK_DOWN, 1, -1}, {VK_UP, 0, -1}, {VK_UP, 0, 0}, {VK_NEXT, std::min(rows, count - 1), -1},
                {VK_PRIOR, 0, -1}, {VK_END, 0, std::max(count - rows, 0)}, {VK_HOME, 0, 0}};
    for (const auto& k : keys) {
        w->SendMessage(WM_KEYDOWN, k.key, 1);
        EXPECT_EQ(grid.GetCursorIndex(), k.cursor) << k.key;
        if (k.top >= 0) {
            EXPECT_EQ(grid.GetTopIndex(), k.top) << k.key;
            continue;
        }
        EXPECT_LE(grid.GetTopIndex(), grid.GetCursorIndex()) << k.key;
        EXPECT_GT(grid.GetTopIndex() + rows, grid.GetCursorIndex()) << k.key;
    }
    if (count > rows) {
        // Down from the last shown row scrolls by one row, keeping the cursor
        // on the last row; the painted rows move with it.
        for (int i = 0; i < rows - 1; ++i) w->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        ASSERT_EQ(grid.GetCursorIndex(), rows - 1);
        ASSERT_EQ(grid.GetTopIndex(), 0);
        grid.UpdateWindow();
        const CRect timeOfRow0 = grid.GetHitRect(1, 0);
        ASSERT_FALSE(timeOfRow0.IsRectEmpty()) << "painting records the time cells";
        ASSERT_FALSE(grid.GetHitRect(1, 1).IsRectEmpty());
        w->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        EXPECT_EQ(grid.GetCursorIndex(), rows);
        EXPECT_EQ(grid.GetTopIndex(), 1);
        EXPECT_EQ(grid.GetHitRect(1, 0), timeOfRow0) << "the second item's time cell moved up a row";
        EXPECT_EQ(grid.HitTest(timeOfRow0.CenterPoint()), 1);
        w->SendMessage(WM_KEYDOWN, VK_HOME, 1);
        w->SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
        ASSERT_EQ(grid.GetCursorIndex(), 0);
    }
    if (count > rows) {
        // The scroll bar moves the view, not the cursor.
        w->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_EQ(grid.GetTopIndex(), std::min(rows, count - rows));
        EXPECT_EQ(grid.GetCursorIndex(), 0);
        w->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1), 0);
        EXPECT_EQ(grid.GetTopIndex(), 1);
        w->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        EXPECT_EQ(grid.GetTopIndex(), 0);
    }

    // Enter opens the cursor item: a headline of the news service.
    w->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    w->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    TickNewsRow cursor{};
    ASSERT_TRUE(items->GetAt(grid.GetCursorIndex(), &cursor));
    EXPECT_EQ(grid.GetOpenedKind(), cursor.kind == CTickNewsList::kHeadline ? CTickNewsGrid::kOpenedHeadline
                                                                          : CTickNewsGrid::kOpenedStockNews);
    EXPECT_STREQ(grid.GetOpenedItem().title, cursor.title);

    // A notification that gives a list of as many items changes nothing.
    w->OnVDDataNotify(VDS_NEWS_HEADLINES, 0, TRUE);
    EXPECT_EQ(w->GetNewsItemList(), items);
    EXPECT_EQ(grid.GetCursorIndex(), 1);

    // Another symbol: the list is loaded for it, from the first item.
    pane->SendMessage(0x601, reinterpret_cast<WPARAM>("2330.TW"), 0);
    EXPECT_EQ(w->GetSymbolId(), CString("2330.TW"));
    EXPECT_EQ(grid.GetCursorIndex(), 0);
    EXPECT_EQ(grid.GetTopIndex(), 0);
}

TEST_F(TickNewsChild, AClickOpensTheRowsItemAndTheTipShowsItsWholeHeadline) {
    CTickNewsWnd* w = ShowChild("TSE.TW");
    ASSERT_NE(w, nullptr);
    const CTickNewsList* items = w->GetNewsItemList();
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->GetCount(), 1);
    CTickNewsGrid& grid = w->GetGrid();
    RECT cell{};
    ASSERT_TRUE(grid.GetCellRect(1, 2, &cell));
    const CPoint inside((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
    EXPECT_EQ(grid.GetCursorIndex(), grid.GetTopIndex() + 1);
    TickNewsRow clicked{};
    ASSERT_TRUE(items->GetAt(grid.GetCursorIndex(), &clicked));
    EXPECT_NE(grid.GetOpenedKind(), CTickNewsGrid::kOpenedNone) << "the click opens the item";
    EXPECT_STREQ(grid.GetOpenedItem().title, clicked.title);

    // The tip of the row under the mouse; the mark column has none.
    grid.UpdateWindow();
    RECT time{};
    ASSERT_TRUE(grid.GetCellRect(1, 1, &time));
    const CPoint onTime((time.left + time.right) / 2, (time.top + time.bottom) / 2);
    EXPECT_EQ(grid.HitTest(onTime), grid.GetTopIndex() + 1);
    TOOLINFO info{};
    const INT_PTR id = grid.OnToolHitTest(onTime, &info);
    ASSERT_GE(id, 0);
    NMTTDISPINFOA tip{};
    tip.hdr.hwndFrom = grid.m_hWnd;
    tip.hdr.idFrom = static_cast<UINT_PTR>(id);
    tip.hdr.code = TTN_NEEDTEXTA;
    grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_STREQ(tip.lpszText, CTickNewsGrid::TipText(clicked).GetString());
    RECT mark{};
    ASSERT_TRUE(grid.GetCellRect(1, 0, &mark));
    EXPECT_LT(grid.OnToolHitTest(CPoint(mark.left + 1, (mark.top + mark.bottom) / 2), nullptr), 0);
    SavePicture(pane->m_hWnd, "tick-news-cursor.png");

    // Page up moves the view with the cursor; page down near the end shows
    // the last page with the cursor on the last item.
    const int count = items->GetCount(), rows = grid.GetVisibleRowCount();
    ASSERT_GT(count, rows + 1);
    while (grid.GetCursorIndex() < count - 1) grid.Navigate(CTickNewsGrid::kCursorPageDown);
    grid.Navigate(CTickNewsGrid::kCursorPageUp);
    EXPECT_EQ(grid.GetCursorIndex(), count - 1 - rows);
    EXPECT_EQ(grid.GetTopIndex(), std::min(count - 1 - rows, count - rows));
    grid.Navigate(CTickNewsGrid::kCursorPageDown);
    EXPECT_EQ(grid.GetCursorIndex(), count - 1);
    EXPECT_EQ(grid.GetTopIndex(), count - rows);
}

// Stores a headline about the index in the news service, on `date` at `time`.
void StoreIndexHeadline(CStockMgr* mgr, const char* date, const char* time, int serial, const char* title) {
    QVNewsHeadline record{};
    std::snprintf(record.provider, sizeof record.provider, "MKT");
    std::snprintf(record.date, sizeof record.date, "%s", date);
    std::snprintf(record.time, sizeof record.time, "%s", time);
    std::snprintf(record.title, sizeof record.title, "%s", title);
    record.serial = static_cast<int16_t>(serial);
    record.codes = new char[19];
    std::memset(record.codes, ' ', 19);
    std::memcpy(record.codes, "TSE.TW", 6);
    record.codeCount = 1;
    ASSERT_TRUE(StoreLoadedHeadline(mgr->GetNewsCage()->GetTitleStore(), 0, record));
}

TEST_F(TickNewsChild, HeadlinesComeBeforeTheQuoteServicesNewsAndANewOneFirst) {
    CTickNewsWnd* w = ShowChild("TSE.TW");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->GetNewsItemList(), nullptr);
    const int stockNews = w->GetNewsItemList()->GetCount();
    const CString day = w->GetBaseDate();
    // The quote service's news shows the day and time each item came out.
    ASSERT_GT(stockNews, 0);
    for (int i = 0; i < stockNews; ++i) {
        TickNewsRow row{};
        ASSERT_TRUE(w->GetNewsItemList()->GetAt(i, &row));
        EXPECT_EQ(row.kind, CTickNewsList::kStockNews);
        EXPECT_EQ(CTickNewsGrid::ItemStamp(row).Find('-'), -1) << CTickNewsGrid::ItemStamp(row).GetString();
    }

    // A headline of the base day, then the news service's days change: the
    // child loads anew, the headline in front of the quote service's news.
    StoreIndexHeadline(mgr, day, "090000", 1, "Index opens");
    w->OnVDDataNotify(VDS_NEWS_DAYS, 0, FALSE);
    const CTickNewsList* items = w->GetNewsItemList();
    ASSERT_EQ(items->GetCount(), stockNews + 1);
    EXPECT_EQ(TitleAt(items, 0), "Index opens");
    EXPECT_EQ(items->FindFirstOfKind(1), 0);

    // A later headline is announced: it comes first, the view stays at the top.
    StoreIndexHeadline(mgr, day, "235959", 2, "Late index note");
    QVNewsNotify notify{};
    std::snprintf(notify.provider, sizeof notify.provider, "MKT");
    std::snprintf(notify.date, sizeof notify.date, "%s", day.GetString());
    notify.firstSerial = 2;
    w->OnVDDataNotify(VDS_NEWS_HEADLINE, reinterpret_cast<LPARAM>(&notify), FALSE);
    items = w->GetNewsItemList();
    ASSERT_EQ(items->GetCount(), stockNews + 2);
    EXPECT_EQ(TitleAt(items, 0), "Late index note");
    EXPECT_EQ(TitleAt(items, 1), "Index opens");
    EXPECT_EQ(w->GetGrid().GetTopIndex(), 0);
    // The same headline again is listed already.
    w->OnVDDataNotify(VDS_NEWS_HEADLINE, reinterpret_cast<LPARAM>(&notify), FALSE);
    EXPECT_EQ(w->GetNewsItemList()->GetCount(), stockNews + 2);

    // Enter on the first item opens that headline.
    w->SendMessage(WM_KEYDOWN, VK_PRIOR, 1);
    w->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(w->GetGrid().GetOpenedKind(), CTickNewsGrid::kOpenedHeadline);
    EXPECT_STREQ(w->GetGrid().GetOpenedItem().title, "Late index note");

    // The row under the mouse is marked until the mouse leaves the list.
    CTickNewsGrid& grid = w->GetGrid();
    grid.UpdateWindow();
    const CRect time = grid.GetHitRect(1, 1);
    ASSERT_FALSE(time.IsRectEmpty());
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(time.left + 2, time.top + 2));
    EXPECT_EQ(grid.GetHoverRow(), 1);
    EXPECT_EQ(grid.GetHoverIndex(), grid.GetTopIndex() + 1);
    SavePicture(pane->m_hWnd, "tick-news-headlines.png");
    grid.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(grid.GetHoverRow(), -1);
}

} // namespace
