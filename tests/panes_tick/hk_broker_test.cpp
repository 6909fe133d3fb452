// The Hong Kong broker queue: its two layouts and display lists, the broker
// row record, and the Hong Kong page's volume table (kind 5) and broker
// queue window (kind 8) on the simulated market.
#include "tick_pane_fixture.h"

#include "common/base/appwnd.h"
#include "common/paint/colorset.h"
#include "common/paint/quoteformat.h"
#include "dizi/flatscrollbar.h"
#include "kit/xtpcommandbars.h"
#include "kit/xtpcommandbarsbar.h"
#include "kit/xtpcommandbarscontrols.h"
#include "panes/tick/hk/hkbrokerqueue.h"
#include "panes/tick/hk/hkmoduleview.h"
#include "panes/tick/hk/tickhkbroker.h"
#include "qvstock/qvstock.h"
#include "resources/strings.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

using namespace ticktest;

namespace {

std::string HkBrokerStr(const CString& s) { return s.GetString(); }

// The lowest int, -2147483648, marks a missing number in these tests, be it a broker, a price or a
// volume. It must be tested for before any arithmetic, since one step down would overflow.
constexpr int kMissing = static_cast<int>(0x80000000u);

// Steps of one price unit.
int Down(int p) { return p - 1; }
int Up(int p) { return p + 1; }

// The listed layout starts with the numbers of bid and ask levels, then has a triple of price,
// value and broker count per level, bids first. The brokers follow in the same order, then the
// level counts. Here the triples are (100, 7, 2), (99, 8, 1) and (101, 9, 1); 11 and 12 belong to
// the first bid, 13 to the second and 21 to the ask.
TEST(HKBrokerQueue, ListedLayout) {
    CHKBrokerQueue q;
    // two bid levels (2 and 1 brokers), one ask level (1 broker), then the
    // four brokers and the per-level counts
    ASSERT_TRUE(q.DecodeListed({2, 1, 100, 7, 2, 99, 8, 1, 101, 9, 1, 11, 12, 13, 21, 5, 6}));
    EXPECT_FALSE(q.IsStepped());
    EXPECT_EQ(q.GetLevelCountOf(0), 2);
    EXPECT_EQ(q.GetLevelCountOf(1), 1);
    struct Case {
        // Side 0 is the bid and 1 the ask. The kMissing rows ask for a third broker where a level
        // has two, a second ask level where there is one, and a side 2, none of which exist.
        int level, side, i, broker;
    } brokers[] = {{0, 0, 0, 11}, {0, 0, 1, 12}, {0, 0, 2, kMissing}, {1, 0, 0, 13},
                   {0, 1, 0, 21}, {1, 1, 0, kMissing}, {0, 2, 0, kMissing}};
    for (const Case& c : brokers) {
        SCOPED_TRACE(c.level * 10 + c.side);
        EXPECT_EQ(q.GetBroker(c.level, c.side, c.i), c.broker);
    }
    CString text;
    EXPECT_EQ(q.GetLevelValueText(1, 0, text), 8);
    EXPECT_EQ(HkBrokerStr(text), "8");
    EXPECT_EQ(q.GetLevelValueText(3, 0, text), kMissing);
    EXPECT_EQ(HkBrokerStr(text), "--");
    EXPECT_EQ(q.GetLevelCount(0, 0), 5) << "the per-level counts run to the end";
    EXPECT_EQ(q.GetLevelCount(1, 0), 6);
    // The run ends with two counts and both went to the bid levels, so the ask level has none and
    // reads as 0, not as missing.
    EXPECT_EQ(q.GetLevelCount(0, 1), 0);
    EXPECT_EQ(q.GetLevelPriceText(nullptr, 0, 0, text), kMissing) << "no price without the symbol";
    EXPECT_EQ(HkBrokerStr(text), "--");

    // no bid levels: the ask triples start at index 2
    ASSERT_TRUE(q.DecodeListed({0, 2, 50, 1, 1, 51, 2, 0, 77}));
    EXPECT_EQ(q.GetLevelCountOf(0), 0);
    ASSERT_NE(q.GetLevel(1, 1), nullptr);
    EXPECT_EQ(q.GetLevel(1, 1)->price, 51);
    EXPECT_EQ(q.GetBroker(0, 1, 0), 77);
    // a broker run that ends early fails as a whole
    EXPECT_FALSE(q.DecodeListed({1, 0, 100, 7, 3, 11, 12}));
    // The level claims three brokers and the run holds two. The bid read before that point is
    // dropped too, so a caller does not see half a queue.
    EXPECT_EQ(q.GetLevelCountOf(0), 0);
    EXPECT_FALSE(q.DecodeListed({}));
}

// In the stepped layout indexes 1 and 2 hold the level numbers of bid and ask, and just the best
// price of a side is stored; the further prices are stepped from it. A pair of value and count per
// level follows, then how many brokers each level lists, then the brokers. In the first run the
// pairs are (10, 1), (20, 2) and (30, 3) and the levels list 2, 0 and 1 brokers, so 1003 belongs
// to the third.
TEST(HKBrokerQueue, SteppedLayout) {
    CHKBrokerQueue q;
    // three bid levels, no ask: prices from v[3] stepping down, pairs from 4
    ASSERT_TRUE(q.DecodeStepped({0, 3, 0, 500, 10, 1, 20, 2, 30, 3, 2, 0, 1, 1001, 1002, 1003}, Down, Up));
    EXPECT_TRUE(q.IsStepped());
    ASSERT_EQ(q.GetLevelCountOf(0), 3);
    EXPECT_EQ(q.GetLevel(0, 0)->price, 500);
    EXPECT_EQ(q.GetLevel(2, 0)->price, 498);
    EXPECT_EQ(q.GetLevel(1, 0)->value, 20);
    // A level's count and the number of brokers listed for it are separate figures: the third
    // level has a count of 3 but one broker.
    EXPECT_EQ(q.GetLevelCount(2, 0), 3);
    EXPECT_EQ(q.GetLevelBrokerCount(1, 0), 0);
    EXPECT_EQ(q.GetBroker(2, 0, 0), 1003);
    // both sides: the ask price at 4, pairs from 5, the ask rising
    ASSERT_TRUE(q.DecodeStepped({0, 1, 2, 500, 501, 9, 1, 8, 2, 7, 3, 1, 1, 0, 1100, 1200}, Down, Up));
    EXPECT_EQ(q.GetLevel(1, 1)->price, 502);
    EXPECT_EQ(q.GetLevelCount(1, 1), 3);
    EXPECT_EQ(q.GetBroker(0, 0, 0), 1100);
    EXPECT_EQ(q.GetBroker(0, 1, 0), 1200);
    EXPECT_EQ(q.GetLevelBrokerCount(1, 1), 0);
    // a missing best price stays missing on the further levels
    ASSERT_TRUE(q.DecodeStepped({0, 2, 0, kMissing, 1, 1, 1, 1, 0, 0}, Down, Up));
    // The decoder must notice the missing price before it calls Down, since kMissing - 1 overflows
    // an int.
    EXPECT_EQ(q.GetLevel(1, 0)->price, kMissing);
    // counts read past the end of the run fail the decode
    EXPECT_FALSE(q.DecodeStepped({0, 1, 0, 500, 4, 1, 3, 1001}, Down, Up));
    // Three brokers are announced and one is there. The two levels of the decode before are gone
    // as well, so a failed decode leaves an empty queue, not the last good one.
    EXPECT_EQ(q.GetLevelCountOf(0), 0);
}

// BuildSideList turns one side into two lists of equal length, broker numbers and names, so that
// an index means the same row in both. Levels after the first are opened by a mark, such as "-1s"
// for the second bid, which is written to both lists.
TEST(HKBrokerQueue, DisplayListsWithSeparatorsAndNames) {
    CArray<CStringArray> table;
    auto row = [&table](std::initializer_list<const char*> texts) {
        CStringArray r;
        for (const char* t : texts) r.Add(t);
        table.Add(r);
    };
    row({"0010", "0019", "Firm A"});
    row({"0020", "0029"});   // two texts: an empty name in place
    row({"1000", "1099", "Firm B"});
    CHKBrokerQueue q;
    // bid levels of 3, 0 and 2 brokers
    ASSERT_TRUE(q.DecodeListed({3, 0, 10, 0, 3, 9, 0, 0, 8, 0, 2, 12, 25, 1050, 12345, 7}));
    std::vector<CString> texts, names;
    CHKBrokerQueue::BuildSideList(q, 0, &table, texts, names);
    // Numbers are padded to four digits, so 7 becomes 0007, and longer ones are not cut. The
    // second level has no broker and gets an empty entry between the marks. 25 falls in the row
    // without a name, and 12345 and 0007 in no row, so their names are empty.
    const char* want[] = {"0012", "0025", "1050", "-1s", "", "-2s", "12345", "0007"};
    const char* wantNames[] = {"Firm A", "", "Firm B", "-1s", "", "-2s", "", ""};
    ASSERT_EQ(texts.size(), 8u);
    ASSERT_EQ(names.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(HkBrokerStr(texts[i]), want[i]);
        EXPECT_EQ(HkBrokerStr(names[i]), wantNames[i]);
    }
    // the ask side of the same queue is empty; one ask level gives "+" marks
    CHKBrokerQueue::BuildSideList(q, 1, &table, texts, names);
    // Both vectors held eight entries from the call before, so BuildSideList replaces their
    // contents rather than adding to them.
    EXPECT_TRUE(texts.empty());
    ASSERT_TRUE(q.DecodeListed({0, 2, 10, 0, 1, 11, 0, 1, 1001, 1002}));
    CHKBrokerQueue::BuildSideList(q, 1, &table, texts, names);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(HkBrokerStr(texts[1]), "+1s");
    EXPECT_EQ(HkBrokerStr(names[2]), "Firm B");
}

TEST(HKBrokerRow, NamesTextsAndColours) {
    struct Cut {
        const char* name;
        const char* kept;
    } cuts[] = {{"匯豐控股有限公司", "匯豐控股"}, {"AB匯豐控股公司", "AB匯豐控股"}, {"匯豐", "匯豐"}, {"HSBC", "HSBC"}};
    // Wide characters alone use up the four: the narrow AB is kept on top of them, and a name with
    // fewer than four wide ones is unchanged.
    for (const Cut& c : cuts) EXPECT_EQ(HkBrokerStr(CBrokerRow::CutAfterFourWide(c.name)), c.kept) << c.name;

    CBrokerRow row;
    EXPECT_EQ(row.GetPrice(), kMissing);
    EXPECT_EQ(row.GetInfoKind(), 1);
    row.SetValues("1234", 1234.6, kMissing);
    CStringArray out;
    row.GetDisplayTexts(out, FALSE, nullptr);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(HkBrokerStr(out[1]), "1235") << "volumes of ordinary stocks without decimals";
    row.SetInfoKind(5);
    row.GetDisplayTexts(out, FALSE, nullptr);
    EXPECT_EQ(out.GetSize(), 2) << "no price text without the symbol";
    row.Reset();
    EXPECT_EQ(row.GetInfoKind(), 1);
}

class HKBroker : public TickPaneFixture {
protected:
    // Returns null when the child is of another class or has no module view, so tests check the
    // page before using it. The pump's condition is always false, which makes it run for the full
    // 100 ms.
    CHKPageWnd* ShowPage(const char* symbol) {
        auto* child = dynamic_cast<CTickHKWnd*>(ShowSubKind(symbol, CTickHKWnd::kKind, 1));
        if (!child || !child->GetModuleView()) return nullptr;
        host.ShowWindow(SW_SHOW);
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        return &child->GetModuleView()->GetPage();
    }
    // Moves the simulated clock and sends the page what is in relayed after the pump. relayed is
    // cleared first, or records of the last call would be sent again. SendMessage returns after
    // the page has handled a record, so the pointer into relayed need not outlive the call.
    void Run(CHKPageWnd& page, int seconds) {
        clock.Advance(static_cast<int64_t>(seconds) * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            page.SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    }
    // Repaints and pumps in all runs, so the window is drawn even when no picture is wanted; the
    // PNG is written when SORVIK_PICS names a directory.
    void Picture(CWnd* w, const char* name) {
        w->InvalidateRect(nullptr, TRUE);
        win32ui::PumpMessagesUntil([] { return false; }, 150);
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(win32ui::RenderWindowToPng(w->m_hWnd, (std::string(dir) + "/" + name).c_str()));
        }
    }
};

// The page's queue is the book's: its levels' prices and volumes are the
// quote's five levels a side, its first two levels' brokers those of the
// broker rows (tick kind 9), and the names come from the broker table.
TEST_F(HKBroker, QueueFollowsTheBookAndTheBrokerRows) {
    CHKPageWnd* page = ShowPage("0005.HK");
    ASSERT_NE(page, nullptr);
    Run(*page, 30);
    auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page->GetChild(8));
    ASSERT_NE(brokers, nullptr);
    ASSERT_TRUE(brokers->GetSafeHwnd());
    CStockKey* key = page->GetStockKey();
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(brokers->ReloadQueue());
    const CHKBrokerQueue& q = brokers->GetQueue();
    EXPECT_TRUE(q.IsStepped());
    ASSERT_EQ(q.GetLevelCountOf(0), 5);
    ASSERT_EQ(q.GetLevelCountOf(1), 5);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(q.GetLevel(k, 0)->price, key->GetField(FID_BID1 + k));
        EXPECT_EQ(q.GetLevel(k, 1)->price, key->GetField(FID_ASK1 + k));
        EXPECT_EQ(q.GetLevel(k, 0)->value, key->GetField(FID_BIDVOL1 + k));
        EXPECT_GT(q.GetLevelBrokerCount(k, 0), 0);
    }
    std::multimap<std::pair<int, int>, int> rows, decoded;
    key->UpdateTick(TICK_BROKER_QUEUE);
    for (int i = 0; i < key->GetTickCurrentIndex(TICK_BROKER_QUEUE); ++i) {
        CString code;
        key->GetTickFieldString(TICK_BROKER_QUEUE, i, FID_BROKER_CODE, code);
        const int side = key->GetTickField(TICK_BROKER_QUEUE, i, FID_LEVEL_SIDE) == '0' ? 0 : 1;
        const int price = key->GetTickField(TICK_BROKER_QUEUE, i, FID_PRICE);
        rows.insert({{side, price}, std::atoi(code)});
    }
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < q.GetLevelBrokerCount(k, side); ++i)
                decoded.insert({{side, q.GetLevel(k, side)->price}, q.GetBroker(k, side, i)});
    // Equal keys in a multimap keep their insertion order, so this compares the order of the
    // brokers within a level as well as their numbers.
    EXPECT_EQ(rows, decoded);
    const std::vector<CString>& texts = brokers->GetTexts(0);
    const std::vector<CString>& names = brokers->GetNames(0);
    ASSERT_EQ(texts.size(), names.size());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(HkBrokerStr(names[0]), HkBrokerStr(CHKBrokerQueue::FindBrokerName(CStockKey::GetInfoArray(7), texts[0])));
    EXPECT_FALSE(names[0].IsEmpty());
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const CString& t) { return t.Find('s') >= 0; }), 4);
}

// ScrollResult gives the new first row. The table has five rows, so with three visible the last
// possible first row is 2: a page down from 0 would reach 3 and is held there. A page up from 1 is
// held at 0, while a line up from 0 gives -1. Tracking the thumb leaves the row as it was; the
// final thumb position is returned as passed, here 3.
TEST(HKBidAsk, ScrollRulesAndCountText) {
    struct Case {
        int first, visible;
        UINT code;
        int want;
    } cases[] = {{0, 3, SB_PAGEDOWN, 2}, {2, 3, SB_LINEDOWN, 2}, {1, 3, SB_PAGEUP, 0}, {0, 3, SB_LINEUP, -1},
                 {0, 3, SB_LINEDOWN, 1}, {1, 3, SB_THUMBTRACK, 1}, {0, 1, SB_PAGEDOWN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first * 100 + static_cast<int>(c.code));
        EXPECT_EQ(CTickBidAskWnd::ScrollResult(c.first, c.visible, c.code, 3), c.want);
    }
    EXPECT_EQ(CTickBidAskWnd::ScrollResult(0, 3, SB_THUMBPOSITION, 3), 3);
    EXPECT_EQ(HkBrokerStr(CTickBidAskWnd::CountText(7)), "  7)");
}

TEST(HKBrokerWnd, RowsScrollLengthAndTips) {
    struct Length {
        // Mode 1 agrees with counting whole screens: 25 entries fit the 40 cells of 10 rows by 4
        // columns and give 10, while 100 need three screens and give 30. Mode 2 gives the entry
        // count, 20. With no rows or columns there is nothing to divide by, and the count comes
        // back too.
        int n, rows, columns, mode, want;
    } lengths[] = {{25, 10, 4, 1, 10}, {100, 10, 4, 1, 30}, {20, 8, 2, 2, 20}, {5, 0, 0, 1, 5}};
    for (const Length& c : lengths) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(CTickHKBrokerWnd::ScrollLengthFor(c.n, c.rows, c.columns, c.mode), c.want);
    }
    // Both start at -1 so that a result left unwritten would show.
    int rows = -1, gap = -1;
    CTickHKBrokerWnd::CountRowsFor(0, 200, 16, 18, rows, gap);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(gap, 0);
    CTickHKBrokerWnd::CountRowsFor(0, 400, 16, 18, rows, gap);
    EXPECT_EQ(rows, 10) << "at most ten rows";
    EXPECT_EQ(gap, 19) << "the room left spread over the rows";
    struct Tip {
        // A text is taken for a mark when it holds an s together with the side's sign, - on side 0
        // and + on side 1, at any place. Sun-s Ltd therefore gets no tip on side 0 but does on
        // side 1. Side 2 has no tips.
        int side;
        const char* text;
        BOOL shown;
    } tips[] = {{0, "-1s", FALSE}, {1, "+2s", FALSE}, {0, "Sun-s Ltd", FALSE},
                {1, "Sun-s Ltd", TRUE}, {0, "Firm A", TRUE}, {2, "Firm A", FALSE}};
    for (const Tip& t : tips) EXPECT_EQ(CTickHKBrokerWnd::IsTipShown(t.side, t.text), t.shown) << t.text;
}

// The page's two bid/ask children on screen: the volume table shows the
// levels' counts, the broker window switches between its modes and scrolls.
TEST_F(HKBroker, VolumeTableAndBrokerWindowOnThePage) {
    CHKPageWnd* page = ShowPage("0005.HK");
    ASSERT_NE(page, nullptr);
    Run(*page, 30);
    auto* table = dynamic_cast<CTickBidAskWnd*>(page->GetChild(5));
    auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page->GetChild(8));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(brokers, nullptr);
    ASSERT_TRUE(table->GetSafeHwnd());
    CStockKey* key = page->GetStockKey();
    // five rows fit in 200 pixels: no scroll bar; three rows show one
    table->MoveWindow(0, 0, 220, 200, TRUE);
    EXPECT_EQ(table->GetVisibleRows(), 5);
    EXPECT_FALSE(table->NeedsScrollBar());
    const int askRight = table->GetAskRow(0).right;
    CClientDC dc(table);
    const int line = table->GetLineHeight(&dc, 1, FALSE, FALSE);
    // The height is built from the price cell and the line height, not from fixed pixels, so three
    // rows fit whatever the font.
    table->MoveWindow(0, 0, 220, table->GetBidPriceCell().bottom + 3 * line + 2, TRUE);
    EXPECT_EQ(table->GetVisibleRows(), 3);
    ASSERT_NE(table->GetScrollBar(), nullptr);
    EXPECT_TRUE((table->GetScrollBar()->GetStyle() & WS_VISIBLE) != 0);
    EXPECT_EQ(table->GetAskRow(0).right, askRight - 16);
    Picture(table, "hk_bidask_three_rows.png");
    table->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(table->GetFirstRow(), 2);
    EXPECT_EQ(table->GetScrollBar()->GetScrollPos(), 2);
    CString volume;
    FormatQuoteValue(key->GetID(), key->GetSymbolType(), key->GetSubType(), &volume, key->GetField(FID_BIDVOL1 + 2), 72,
                     key->GetField(13), key->GetField(128), nullptr, 0);
    // The table is scrolled to row 2 here and VolumeText(2, 0) still gives the third level, so its
    // index counts levels, not visible rows.
    EXPECT_EQ(HkBrokerStr(table->VolumeText(2, 0)), HkBrokerStr(volume));
    table->ReloadQueue();
    EXPECT_GT(table->GetLevelCount(0, 0), 0) << "the orders at the best bid";
    EXPECT_GT(table->GetLevelCount(0, 1), 0) << "the orders at the best ask";
    table->MoveWindow(0, 0, 220, 200, TRUE);
    Picture(table, "hk_bidask_table.png");

    // list mode: one broker a row; grid mode: numbers in sub-columns with tips
    EXPECT_EQ(brokers->GetMode(), CTickHKBrokerWnd::kModeList);
    EXPECT_EQ(brokers->GetColumns(), 2);
    brokers->SendMessage(WM_COMMAND, CTickHKBrokerWnd::kCmdGrid, 0);
    EXPECT_EQ(brokers->GetMode(), CTickHKBrokerWnd::kModeGrid);
    EXPECT_GE(brokers->GetColumns(), 1);
    brokers->UpdateWindow();
    Picture(brokers, "hk_broker_grid.png");
    ASSERT_FALSE(brokers->GetTips().empty());
    // A reference into the tip list holds until the list is filled again, so its checks are done
    // before the window is resized.
    const CTickHKBrokerWnd::Tip& first = brokers->GetTips().front();
    CString tip;
    EXPECT_TRUE(brokers->GetTipText(first.id, tip));
    EXPECT_EQ(HkBrokerStr(tip), HkBrokerStr(brokers->GetNames(0)[0]));
    TOOLINFO info{};
    EXPECT_EQ(brokers->OnToolHitTest(first.rect.CenterPoint(), &info), first.id);
    EXPECT_EQ(CRect(info.rect), first.rect);
    // a long queue scrolls in a short window
    brokers->MoveWindow(0, 0, 300, 90, TRUE);
    // Whether 90 pixels are too few depends on the length of the simulated queue, so scrolling is
    // checked when a bar is needed and passed over otherwise.
    if (brokers->NeedsScrollBar()) {
        ASSERT_NE(brokers->GetScrollBar(), nullptr);
        brokers->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(brokers->GetScrollBar()->GetScrollPos(), 1);
    }
    brokers->SendMessage(WM_COMMAND, CTickHKBrokerWnd::kCmdList, 0);
    EXPECT_EQ(brokers->GetMode(), CTickHKBrokerWnd::kModeList);
    EXPECT_FALSE(brokers->GetTips().empty()) << "the last grid tips stay";
    EXPECT_EQ(brokers->SendMessage(0x607, 0, 0), 0);
    brokers->MoveWindow(0, 0, 300, 240, TRUE);
    Picture(brokers, "hk_broker_list.png");
}

// The tip request: an entry's name, nothing for a separator's, an empty
// text past the entries; the mode button shows its picture and the menu
// anchor sits right of the ask label.
TEST_F(HKBroker, BrokerTipsAndTheModeButton) {
    CHKPageWnd* page = ShowPage("0005.HK");
    ASSERT_NE(page, nullptr);
    Run(*page, 30);
    auto* brokers = dynamic_cast<CTickHKBrokerWnd*>(page->GetChild(8));
    ASSERT_NE(brokers, nullptr);
    brokers->MoveWindow(0, 0, 320, 240, TRUE);
    brokers->SendMessage(WM_COMMAND, CTickHKBrokerWnd::kCmdGrid, 0);
    brokers->InvalidateRect(nullptr, TRUE);
    brokers->UpdateWindow();
    const std::vector<CHKBrokerTip>& tips = brokers->GetTips();
    ASSERT_FALSE(tips.empty());
    // Tooltip requests come in an ANSI and a wide form with different structures, which the
    // handler tells apart by the code. The third case asks for an id past the list: it is still
    // answered, but with an empty text.
    struct Ask {
        UINT_PTR id;
        UINT code;
        BOOL answered;
        bool empty;
    } asks[] = {{static_cast<UINT_PTR>(tips.front().id), TTN_NEEDTEXTA, TRUE, false},
                {static_cast<UINT_PTR>(tips.front().id), TTN_NEEDTEXTW, TRUE, false},
                {tips.size() + 5, TTN_NEEDTEXTA, TRUE, true}};
    for (const Ask& a : asks) {
        SCOPED_TRACE(a.id);
        NMTTDISPINFOW wide{};
        NMTTDISPINFOA narrow{};
        // Both structures begin with an NMHDR, so one pointer serves for either form.
        NMHDR* header = a.code == TTN_NEEDTEXTW ? &wide.hdr : &narrow.hdr;
        header->code = a.code;
        header->idFrom = a.id;
        LRESULT result = 1;
        EXPECT_EQ(brokers->OnNeedToolTipText(0, header, &result), a.answered);
        const bool empty = a.code == TTN_NEEDTEXTW ? (!wide.lpszText || !*wide.lpszText)
                                                    : (!narrow.lpszText || !*narrow.lpszText);
        EXPECT_EQ(empty, a.empty);
    }
    // a separator's tip is never shown
    for (const CHKBrokerTip& t : tips)
        if (t.name.Find('s') >= 0 && t.name.Find(t.side == 0 ? '-' : '+') >= 0) {
            CString text;
            EXPECT_FALSE(brokers->GetTipText(t.id, text)) << HkBrokerStr(t.name);
        }
    // the mode button's menu: the shown mode checked, a choice taken
    struct Pick {
        UINT chosen;
        UINT checkedBefore;
        int mode;
    } picks[] = {{CTickHKBrokerWnd::kCmdList, CTickHKBrokerWnd::kCmdGrid, CTickHKBrokerWnd::kModeList},
                 {CTickHKBrokerWnd::kCmdGrid, CTickHKBrokerWnd::kCmdList, CTickHKBrokerWnd::kModeGrid},
                 {0, CTickHKBrokerWnd::kCmdGrid, CTickHKBrokerWnd::kModeGrid}};
    // The picks depend on their order. The window is in grid mode from above, the first pick turns
    // it to the list, the second back to the grid, and the third answers 0, which is no choice and
    // leaves the grid.
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.chosen);
        UINT checked = 0;
        int items = 0;
        // The responder plays the user: it gets the menu and returns the chosen command. It holds
        // references to locals of this loop, so it is taken out again before they go.
        xtpkit::SetPopupBarResponder([&](CXTPPopupBar* popup) {
            items = popup->GetControlCount();
            for (int i = 0; i < popup->GetControlCount(); ++i)
                if (CXTPControl* item = popup->GetControl(i); item && item->GetChecked())
                    checked = static_cast<UINT>(item->GetID());
            return static_cast<int>(p.chosen);
        });
        brokers->SendMessage(WM_COMMAND, MAKEWPARAM(CTickHKBrokerWnd::kButtonId, BN_CLICKED), 0);
        xtpkit::SetPopupBarResponder(nullptr);
        EXPECT_EQ(items, 2);
        EXPECT_EQ(checked, p.checkedBefore);
        EXPECT_EQ(brokers->GetMode(), p.mode);
    }
    const CRect button = brokers->GetButtonRect();
    EXPECT_EQ(button.Width(), 16);
    EXPECT_EQ(button.Height(), 16);
    EXPECT_GE(button.left, brokers->GetCell(1, 0, 0).left) << "the button stays right of the ask side's start";
    CRect client;
    brokers->GetClientRect(&client);
    EXPECT_LE(button.right, client.right);
    Picture(brokers, "hk_broker_grid_tips.png");
}

// Only a Hong Kong stock has a queue: a stock of another exchange or no
// symbol decodes nothing and leaves the queue empty.
TEST_F(HKBroker, OnlyHongKongStocksHaveAQueue) {
    CHKPageWnd* page = ShowPage("0005.HK");
    ASSERT_NE(page, nullptr);
    Run(*page, 30);
    CHKBrokerQueue queue;
    EXPECT_TRUE(queue.Load(page->GetStockKey(), 9));
    EXPECT_GT(queue.GetLevelCountOf(0), 0);
    CStockKey other;
    ASSERT_TRUE(other.Setup("2317.TW"));
    // The queue object is the one filled by the load before, so the two zero counts show that a
    // refused load empties it.
    EXPECT_FALSE(queue.Load(&other, 9));
    EXPECT_EQ(queue.GetLevelCountOf(0), 0);
    EXPECT_EQ(queue.GetLevelCountOf(1), 0);
    EXPECT_FALSE(queue.Load(nullptr, 9));
}

// A row priced at the limit-up price takes its colours; a missing price
// never counts as a missing limit price.
TEST_F(HKBroker, BrokerRowColoursAgainstTheQuote) {
    CHKPageWnd* page = ShowPage("0005.HK");
    ASSERT_NE(page, nullptr);
    CStockKey* key = page->GetStockKey();
    ASSERT_NE(key, nullptr);
    CColorSet* scheme = GetColorSetOfWnd(page);
    ASSERT_NE(scheme, nullptr);
    // Field 6 is the price the row is measured against: text colour 27 at that price and for a
    // missing or zero one, 28 above it and 29 below.
    const int ref = key->GetField(6);
    struct Case {
        int price;
        int text, back;
    } cases[] = {{kMissing, 27, 20}, {0, 27, 20}, {ref, 27, 20}, {ref + 1, 28, 20}, {ref - 1, 29, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // At field 10 the row takes colours of its own, checked after the loop, so a case that
        // happens to equal field 10 or 11 is passed over.
        if (c.price == key->GetField(10) || c.price == key->GetField(11)) continue;
        CBrokerRow row;
        row.SetValues("1234", 10, c.price);
        COLORREF text = 0, back = 0;
        row.GetColors(scheme, key, text, back);
        EXPECT_EQ(text, scheme->GetColor(c.text));
        EXPECT_EQ(back, scheme->GetColor(c.back));
    }
    if (key->GetField(10) != kMissing && key->GetField(10) != 0) {
        CBrokerRow row;
        row.SetValues("1234", 10, key->GetField(10));
        COLORREF text = 0, back = 0;
        row.GetColors(scheme, key, text, back);
        EXPECT_EQ(text, scheme->GetColor(347));
        EXPECT_EQ(back, scheme->GetColor(31));
    }
}

} // namespace
