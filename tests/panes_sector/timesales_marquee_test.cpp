// The time-and-sales ticker: the store's bound and order, rows without a
// reference, the status item, colour states and hits; with SORVIK_PICS set,
// a picture of the tape.
#include "panes/timesales/timesalesmarquee.h"
#include "panes/timesales/timesalesmodedata.h"
#include "panes/timesales/timesalesrows.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/stock/stocklist.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "resources/strings.h"
#include "resources/ui.h"
#include "sim/exchange.h"
#include "pane_test_env.h"
#include "test_home.h"
#include "win32/wndtest.h"
#include "sim/quotemarket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Drives the ticker at three levels: the trade store alone, marquee items filled from it, and a
// live tape window stepped by hand. The fixture starts the quote service on a fixed clock and
// gives the store a twelve-symbol list and a key pool. A trade enters by its list index, becomes a
// formatted row and is handed to items newest first. Queued rows are used up once, while recent
// rows stay and can come round again. The list, the pool and the ids share one order, so a row's
// symbolIndex is also an index into ids.
constexpr int kMarqueeDate = 20240605;
class TimeSalesTape : public ::testing::Test {
protected:
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
        ASSERT_TRUE(scheme.ok());

        sim::SetQuoteExchange(20240605, kMarqueeDate);
        VDSetClock(&clock);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        // Twelve symbols: two stocks and ten industry indexes.
        ids = {"2330.TW", "2317.TW"};
        const CArray<CStringArray>* sectors = CStockKey::GetInfoArray(INFO_SECTORS);
        ASSERT_NE(sectors, nullptr);
        // The two stocks leave ten places, filled from column 5 of the sector table. The size
        // check after the loop stops the setup if the table is too short, since tests use indexes
        // up to 10 and rely on 40 being outside the list.
        for (INT_PTR i = 0; i < sectors->GetSize() && ids.size() < 12; ++i)
            ids.push_back(sectors->GetAt(i).GetAt(5).GetString());
        ASSERT_EQ(ids.size(), 12u);
        std::vector<SymbolInfo> recs(ids.size());
        for (size_t i = 0; i < ids.size(); ++i)
            std::strcpy(recs[i].id, ids[i].c_str());
        // Records go in by the order of ids, which is what lets a test compare row.symbolId with
        // ids[symbolIndex].
        ASSERT_TRUE(list.SetItemsFromRecords(recs.data(), static_cast<int>(recs.size())));
        ASSERT_TRUE(pool.Init("tape"));
        for (const std::string& id : ids)
            ASSERT_TRUE(pool.AddPoolStockKey(id.c_str()));
        VDPump();
        store.SetStockList(&list);
        store.SetKeyPool(&pool);
        settings.SetInit(1);
        settings.SetFontSize(14);
        settings.Normalize();
    }
    void TearDown() override {
        // The keys are released while the quote service still runs, and the clock is detached only
        // after VDFini, because the clock is a fixture member and is destroyed soon after this
        // method.
        pool.ClearPoolStockKey();
        VDFini();
        VDSetClock(nullptr);
    }
    // Builds a trade a signed number of price steps away from the symbol's reference price, with
    // the step size taken at that reference. The time is in seconds since midnight: 34200 is
    // 09:30:00. Without a pool key the reference is 0 and the step 1, so the price equals
    // offsetTicks.
    RAZTradeData Trade(int index, int offsetTicks, int time) {
        CStockKey* key = pool.GetPoolStockKey(ids[static_cast<size_t>(index)].c_str());
        RAZTradeData t;
        t.refPrice = key ? key->GetField(6) : 0;
        t.price = t.refPrice + offsetTicks * (key ? key->FindSpread(t.refPrice) : 1);
        t.bid = t.price;
        t.time = time;
        return t;
    }

    sorvik::test::TempHome home;
    sim::ManualClock clock{sim::ExchangeMs(kMarqueeDate, 10 * 3600)};
    sorvik::test::TestColorScheme scheme;
    std::vector<std::string> ids;
    CStockList list;
    CStockkeyPoolMgr pool;
    // Declared after the list and the pool whose addresses it is given, so it is destroyed before
    // them.
    RAZTradeStore store;
    RAZModeData settings;
};

TEST_F(TimeSalesTape, TheEleventhSymbolPushesTheOldestOut) {
    for (int i = 0; i < 11; ++i)
        store.AddTrade(i, Trade(i, 1, 34200 + i));
    // Indexes 0 to 10 make eleven trades; both lists hold ten, so index 0 is gone from each.
    EXPECT_EQ(store.GetQueueCount(), 10);
    EXPECT_EQ(store.GetRecentCount(), 10);
    RAZTradeRow row;
    ASSERT_TRUE(store.PopNewest(row));
    EXPECT_EQ(row.symbolIndex, 10);
    // 34200 + 10 seconds.
    EXPECT_EQ(row.timeText, "09:30:10");
    EXPECT_EQ(row.symbolId, CString(ids[10].c_str()));
    // Removing a symbol drops its rows from both lists.
    store.RemoveSymbol(9);
    // The pop took row 10 from the queue only, leaving 9 there and 10 recent rows; dropping symbol
    // 9 then gives 8 and 9.
    EXPECT_EQ(store.GetQueueCount(), 8);
    EXPECT_EQ(store.GetRecentCount(), 9);
    // A symbol outside the list gives no row.
    store.AddTrade(40, Trade(0, 1, 1));
    EXPECT_EQ(store.GetRecentCount(), 9);
}

TEST_F(TimeSalesTape, ItemsTakeQueuedRowsThenRecentOnesThenTheStatus) {
    RAZMarqueeItem a, b;
    CMarqueeItemArray items{&a, &b};
    EXPECT_EQ(store.FillItems(items), 0);  // nothing traded
    store.FillStatusItems(items);
    EXPECT_EQ(a.GetRowIndex(), -1);
    EXPECT_EQ(a.m_text, CStrUtil::LoadResourceString(47248));  // no login here
    EXPECT_EQ(a.HitTest(a.m_rect.left + 1, 1), 0);          // a status item is never hit

    store.AddTrade(0, Trade(0, 2, 34200));
    store.AddTrade(1, Trade(1, -1, 34260));
    // Both items receive a row, yet the result is 1, so it must not be read as the number of items
    // filled.
    EXPECT_EQ(store.FillItems(items), 1);
    EXPECT_EQ(a.GetRowIndex(), 1);  // newest first
    EXPECT_EQ(b.GetRowIndex(), 0);
    // Item a holds the trade one step below its reference, state 3; item b holds the one two steps
    // above, state 2.
    EXPECT_EQ(a.GetColourState(), 3);
    EXPECT_EQ(b.GetColourState(), 2);
    // Nothing queued: the recent rows come round again.
    EXPECT_EQ(store.FillItems(items), 1);
    EXPECT_EQ(a.GetRowIndex(), 1);
}

// Topping up copies rows from the source's head to the destination's tail;
// TRUE only when as many rows as asked for were there.
TEST(TimeSalesTradeStore, TopUpCopiesFromTheHead) {
    std::deque<RAZTradeRow> source(3);
    for (int i = 0; i < 3; ++i)
        source[static_cast<size_t>(i)].symbolIndex = i;
    struct Case {
        int n;
        BOOL full;
        std::vector<int> tail;
    } cases[] = {{0, TRUE, {}}, {2, TRUE, {0, 1}}, {3, TRUE, {0, 1, 2}}, {5, FALSE, {0, 1, 2}}};
    for (const Case& c : cases) {
        // The row marked 9 is there beforehand, so the checks show that copies go behind it and
        // leave it in place. Asking for 5 of 3 rows still copies all three, but returns FALSE.
        std::deque<RAZTradeRow> destination(1);
        destination[0].symbolIndex = 9;
        EXPECT_EQ(RAZTradeStore::TopUp(destination, source, c.n), c.full) << c.n;
        ASSERT_EQ(destination.size(), c.tail.size() + 1) << c.n;
        EXPECT_EQ(destination[0].symbolIndex, 9);
        for (size_t i = 0; i < c.tail.size(); ++i)
            EXPECT_EQ(destination[i + 1].symbolIndex, c.tail[i]) << c.n;
    }
    // The source keeps its rows: they are copied, not moved.
    EXPECT_EQ(source.size(), 3u);
}

TEST_F(TimeSalesTape, LimitsAndMissingReferences) {
    RAZTradeData up = Trade(0, 3, 34200);
    // Three steps up would otherwise be a plain rise; a price equal to the limit takes state 4
    // instead of 2.
    up.limitUp = up.price;
    RAZTradeRow row;
    row.symbolIndex = 0;
    ASSERT_TRUE(store.FormatRow(row, up));
    RAZMarqueeItem item;
    item.SetRow(row);
    EXPECT_EQ(item.GetColourState(), 4);

    // Zero price, reference and time still format successfully, but as empty texts rather than "0"
    // or "00:00:00", and the item falls to state 1.
    RAZTradeData none = Trade(0, 0, 0);
    none.refPrice = 0;
    none.price = 0;
    none.bid = 0;
    // A fresh row, so no text from the first call is left to affect the empty checks.
    row = RAZTradeRow{};
    ASSERT_TRUE(store.FormatRow(row, none));
    EXPECT_EQ(row.priceText, "");
    EXPECT_EQ(row.timeText, "");
    item.SetRow(row);
    EXPECT_EQ(item.GetColourState(), 1);
}

TEST_F(TimeSalesTape, TheTapeLoadsTheNewestTradeAndAppendsTheNext) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "tape", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CRect(0, 0, 900, 40), nullptr, 0));
    host.ShowWindow(SW_SHOW);
    RAZMarqueeWnd tape;
    tape.SetModeData(&settings);
    ASSERT_TRUE(tape.Create(&host, 9031));
    tape.MoveWindow(0, 0, 900, 28);
    tape.SetStockList(&list);
    tape.SetKeyPool(&pool);
    tape.SetActive(TRUE);
    // The offsets cycle through -1, 0 and 1 step, one trade a minute from 09:30 to 09:35.
    for (int i = 0; i < 6; ++i)
        tape.OnTrade(i, Trade(i, i % 3 - 1, 34200 + 60 * i));
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    // One step loads a single item, the newest of the six trades; older ones are appended only as
    // scrolling makes room.
    ASSERT_EQ(tape.GetSegment(0).size(), 1u);
    auto* first = dynamic_cast<RAZMarqueeItem*>(tape.GetSegment(0)[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetRowIndex(), 5);
    EXPECT_GT(first->GetWidth(), first->GetTextWidth());
    // Step until the content's end comes into view: the next trade follows.
    for (int i = 0; i < 2000 && tape.GetSegment(0).size() < 6; ++i)
        tape.Step();
    ASSERT_GE(tape.GetSegment(0).size(), 6u);
    EXPECT_EQ(dynamic_cast<RAZMarqueeItem*>(tape.GetSegment(0)[1])->GetRowIndex(), 4);

    const char* dir = std::getenv("SORVIK_PICS");
    if (dir && *dir) {
        // Offset 0 puts the start of the content at the left edge, so the picture does not depend
        // on how far the loop scrolled.
        tape.SetScrollOffset(0);
        tape.Invalidate();
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(win32ui::RenderWindowToPng(tape.m_hWnd, (std::string(dir) + "/timesales-tape.png").c_str()));
    }
    // The pane's speed setting; an emptied tape loads again on the next step
    // and its items enter at the right edge.
    RAZModeData fast;
    fast.SetMarqueeSpeed(0);
    tape.SetMarqueeData(fast.GetMarqueeData());
    // Speed setting 0 means 4 pixels a step.
    EXPECT_EQ(tape.GetSpeedData().GetStepPixels(), 4);
    tape.SetMarqueeData(settings.GetMarqueeData());
    tape.Reset();
    EXPECT_EQ(tape.GetStore().GetRecentCount(), 0);
    EXPECT_EQ(tape.GetSegmentCount(), 0);
    EXPECT_FALSE(tape.IsLoaded());
    tape.OnTrade(2, Trade(2, 1, 34500));
    tape.Step();
    ASSERT_TRUE(tape.IsLoaded());
    ASSERT_EQ(tape.GetSegmentCount(), 1);
    ASSERT_EQ(tape.GetSegment(0).size(), 1u);
    EXPECT_EQ(dynamic_cast<RAZMarqueeItem*>(tape.GetSegment(0)[0])->GetRowIndex(), 2);
    // The tape is 900 pixels wide, so an offset of -900 places the content's start exactly at its
    // right edge.
    EXPECT_EQ(tape.GetScrollOffset(), -900);
    EXPECT_GT(tape.GetContentWidth(), 1);
    // Only one trade exists after the reset, so reaching six items requires the same recent row to
    // be reused.
    for (int i = 0; i < 2000 && tape.GetSegment(0).size() < 6; ++i)
        tape.Step();
    EXPECT_GE(tape.GetSegment(0).size(), 6u) << "the trade comes round again";

    // The child goes before its host, both while their C++ objects still exist; the pump then
    // handles messages left in the queue before the next test.
    tape.DestroyWindow();
    host.DestroyWindow();
    win32ui::PumpPendingMessages();
}

} // namespace
