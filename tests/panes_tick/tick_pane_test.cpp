// The tick pane in a pane frame on the simulated exchange: the sub-mode
// lists it offers, the children it tells about quote notifications, the price
// of its title at the daily limit and its status mark, and its pictures.
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include "panes/tick/pane/ticksubmodetab.h"
#include "panes/tick/quote/tickquotewnd.h"
#include "panes/tick/pane/tickmodedata.h"
#include "panes/tick/pane/tickpanerules.h"
#include "common/symbol/chartquickcode.h"
#include "dizi/fontref.h"
#include "dizi/qviconbutton.h"
#include "win32/ctrl.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/tooltip.h"
#include <algorithm>

#include "win32/wndtest.h"

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace ticktest;
using sorvik::test::ClientPicture;

namespace {

class TickPane : public TickPaneFixture {};

// The layout alone decides the list. A kind that has a fixed place in the layout is not offered:
// layout 2 keeps kind 1 at position 0 and offers 2 and 3, layout 4 has the quote table, kind 2, at
// position 1 and offers only 3.
TEST_F(TickPane, OffersTheSubModesOfItsLayout) {
    struct Case {
        int layout;
        std::vector<UINT> expected;
    } cases[] = {{4, {3}}, {2, {2, 3}}, {1, {1, 2, 3}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(MakePane("2330.TW", c.layout, true)) << c.layout;
        EXPECT_EQ(pane->GetAllowedKinds(), c.expected) << "layout " << c.layout;
        // The longest list here has three entries, so index 9 is past the end for each layout.
        EXPECT_EQ(pane->GetAllowedKind(9), 9) << "past the end gives the index itself";
        TearDownPane();
    }
}

// Follows one strip through its states: without tabs, repaired from a stored kind that is not
// offered, moved through the pane, moved directly, and finally a strip that has no pane.
TEST_F(TickPane, TheSubModeStripHasATabPerOfferedKindAndMendsAStoredKind) {
    // One sub-mode: no tabs.
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    CTickSubModeTabCtrl* strip = pane->GetSubModeTabs();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->HasTabs());
    EXPECT_EQ(strip->GetTabCount(), 0);
    // The strip has a current kind even with no tabs: the single kind that layout 4 offers.
    EXPECT_EQ(strip->GetCurrentSubMode(), 3);
    TearDownPane();

    // A stored kind the pane does not offer: the layout's default is shown.
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    // The earlier pointer belonged to the pane just torn down, so the strip is fetched again from
    // the new one.
    strip = pane->GetSubModeTabs();
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    // Kind 9 is neither of the two that layout 2 offers. After Refresh both the strip and the
    // pane's position 1 must stand on kind 2, so the two cannot disagree about what is shown.
    data->SetSubchart(9);
    ASSERT_TRUE(strip->Refresh());
    EXPECT_TRUE(strip->HasTabs());
    ASSERT_EQ(strip->GetTabCount(), 2);
    EXPECT_EQ(strip->GetTabData(0), 2);
    CString title;
    // A tab's text is the string resource 39050 plus its kind. Tab 1 holds kind 3, so its text is
    // string 39053.
    title.LoadString(39050 + 3);
    EXPECT_EQ(strip->GetTabText(1), title);
    EXPECT_EQ(strip->GetCurrentSubMode(), 2);
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(pane->GetPositionKind(1), 2);
    // Picking a tab goes through the pane; an unlisted kind selects the
    // first tab and makes its kind current.
    ASSERT_TRUE(pane->SetSubMode(3));
    EXPECT_EQ(strip->GetCurSel(), 1);
    EXPECT_EQ(strip->GetCurrentSubMode(), 3);
    // The strip stands on tab 1 with kind 3 at this point, so reaching tab 0 and kind 2 shows that
    // the call really moved it. 17 is not in the offered list {2, 3}.
    EXPECT_TRUE(strip->SelectSubMode(2, 17));
    EXPECT_EQ(strip->GetCurSel(), 0);
    EXPECT_EQ(strip->GetCurrentSubMode(), 2);

    // Without a pane: the fallbacks, and nothing to refresh.
    CTickSubModeTabCtrl loose;
    EXPECT_EQ(loose.GetSettings(), nullptr);
    // With no pane there is no layout to ask, so index and kind map onto themselves (5 gives 5, 7
    // gives 7) over a range of 19, and the default kind is 3.
    EXPECT_EQ(loose.GetSubModeCount(), 19);
    EXPECT_EQ(loose.GetTabCountForLayout(), 19);
    EXPECT_EQ(loose.GetSubModeAt(5), 5);
    EXPECT_EQ(loose.FindSubMode(7), 7);
    EXPECT_EQ(loose.GetDefaultSubMode(), 3);
    EXPECT_FALSE(loose.Refresh());
    EXPECT_FALSE(loose.Reselect());
}

// Adapts to how many kinds are built: it looks for a kind that still uses the pending class and
// checks it only if there is one.
TEST_F(TickPane, KindsStillToComeAreNeverOffered) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false));
    // Layout 1's kinds 1, 2 and 3 are built: the tick chart, the quote
    // table and the time-and-sales list.
    EXPECT_EQ(pane->GetAllowedKinds(), (std::vector<UINT>{1, 2, 3}));
    // Valid kinds run from 1 to kKindCount. Zero and the numbers above the range have no class, so
    // a caller must be ready for null.
    EXPECT_EQ(pane->GetChildClass(0), nullptr);
    EXPECT_EQ(pane->GetChildClass(tickpane::kKindCount + 1), nullptr);
    EXPECT_EQ(pane->GetChildClass(tickpane::kKindCount + 2), nullptr);
    // Layout 1 shows its sub-mode, the time-and-sales list.
    ASSERT_NE(pane->GetChildAt(0), nullptr);
    EXPECT_EQ(pane->GetPositionKind(0), 3);
    EXPECT_TRUE(pane->GetChildAt(0)->IsAvailable());
    // Kinds still to come share the pending child's class.
    int pendingKind = 0;
    // Runs from the highest kind downwards and stops at the first one whose class is the pending
    // child. pendingKind stays 0 when no kind is pending, and the test then ends as passed on the
    // next check.
    for (int k = tickpane::kKindCount; k >= 1 && !pendingKind; --k)
        if (pane->GetChildClass(k) == RUNTIME_CLASS(CTickPendingChildWnd)) pendingKind = k;
    if (pendingKind == 0) return;
    EXPECT_NE(pane->GetChildClass(1), pane->GetChildClass(pendingKind));
    // A kind still to come is the pending child, never available.
    ASSERT_NE(pane->GetChild(pendingKind), nullptr);
    EXPECT_FALSE(pane->GetChild(pendingKind)->IsAvailable());
    // CreateObject makes a new object on the heap that the caller owns, hence the delete below. It
    // has no window, so this also shows that IsAvailable answers false before any window is
    // created.
    CObject* pending = pane->GetChildClass(pendingKind)->CreateObject();
    auto* child = dynamic_cast<CTickChildWnd*>(pending);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->IsAvailable());
    delete pending;
}

// Compares the pane's own membership answer with the list obtained by parsing the same text, so
// the test holds whatever the configuration says for the symbol.
TEST_F(TickPane, AnswersWhetherAKindIsInTheTickModeTextAndWhichWindowsAreToolPanes) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false));
    // The symbol's "TickMode" text, or "1,2,3" when the configuration has
    // none for it: every number of it is in the list, nothing else is.
    CString text;
    ASSERT_TRUE(pane->GetTickModeText(text));
    ASSERT_FALSE(text.IsEmpty());
    std::set<int> listed;
    // The set drops order and duplicates; only membership matters for the comparison.
    for (UINT kind : tickpane::ParseTickModeText(text, true)) listed.insert(static_cast<int>(kind));
    // The loop takes one number below and one above the valid kinds, so it also covers numbers
    // that are no kind at all.
    for (int kind = 0; kind <= tickpane::kKindCount + 1; ++kind)
        EXPECT_EQ(pane->IsKindInTickModeList(kind) != FALSE, listed.count(kind) == 1) << kind << " in " << text.GetString();

    // A kind's child window counts as a tool pane. The pane itself, its tab strip and null do not,
    // although the strip is a window of the pane too.
    EXPECT_TRUE(pane->IsToolPaneWindow(pane->GetChild(tickpane::kTickChartKind)));
    EXPECT_TRUE(pane->IsToolPaneWindow(pane->GetChild(3)));
    EXPECT_FALSE(pane->IsToolPaneWindow(pane));
    EXPECT_FALSE(pane->IsToolPaneWindow(pane->GetSubModeTabs()));
    EXPECT_FALSE(pane->IsToolPaneWindow(nullptr));
}

// Takes two genuine notifications from the quote service, one for the pane's symbol and one for
// another, and sends them to the pane by hand to compare which children are told and which are
// repainted.
TEST_F(TickPane, ATradeRepaintsTheShownChildrenAndAnotherSymbolsDoesNot) {
    // The flag true gives the pane CCountingChild children. The static_casts below rely on it.
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CStockKey other("2317.TW");   // a second subscription, so that its trades are announced too
    ASSERT_TRUE(other.IsBound());
    for (int p = 0; p < 3; ++p) ASSERT_NE(pane->GetChildAt(p), nullptr) << p;

    clock.Advance(5000);
    // Cleared after the clock has moved and before the pump, so that relayed holds only what these
    // five seconds bring.
    relayed.clear();
    VDPump();
    std::vector<unsigned char> own, foreign;
    int ownKind = 0, foreignKind = 0;
    for (auto& [code, bytes] : relayed) {
        // Only codes from VDS_QUOTE to VDS_TICK are taken; other notifications are passed over
        // before their bytes are read as a symbol.
        if (code < VDS_QUOTE || code > VDS_TICK) continue;
        // The payload starts with the symbol as a zero-terminated text, so the string stops at the
        // end of the symbol whatever follows it.
        const std::string id(reinterpret_cast<const char*>(bytes.data()));
        // The first matching notification is kept. The comma keeps the bytes and their code under
        // the same condition, so the two stay a pair.
        if (id == "2330.TW" && own.empty()) own = bytes, ownKind = code;
        if (id == "2317.TW" && foreign.empty()) foreign = bytes, foreignKind = code;
    }
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(foreign.empty());

    auto validateAll = [&] {
        // Empties each child's update region. Without this, rectangles left from creating the
        // windows would be counted as repaints caused by the message.
        for (int p = 0; p < 3; ++p) pane->GetChildAt(p)->ValidateRect(nullptr);
    };
    auto invalidCount = [&] {
        int n = 0;
        for (int p = 0; p < 3; ++p) {
            CRect r;
            if (pane->GetChildAt(p)->GetUpdateRect(&r) && !r.IsRectEmpty()) ++n;
        }
        return n;
    };
    validateAll();
    // The foreign message is sent first, while nothing is invalid. SendMessage returns only after
    // the pane has handled it, so the pointer into the vector stays valid for the whole call. The
    // result tells whether the trade concerned the pane.
    EXPECT_FALSE(pane->SendMessage(WM_QUOTE_NOTIFY, foreignKind, reinterpret_cast<LPARAM>(foreign.data())));
    EXPECT_EQ(invalidCount(), 0) << "another symbol's trade repaints nothing";
    for (int p = 0; p < 3; ++p) {
        auto* child = static_cast<CCountingChild*>(pane->GetChildAt(p));
        // Exactly 1 holds only if the pump above reached none of the children and the message sent
        // here reached each of them once. Hearing a notification and being concerned by it are
        // counted apart.
        EXPECT_EQ(child->notified, 1) << "every shown child hears it";
        EXPECT_EQ(child->concerned, 0);
    }
    EXPECT_TRUE(pane->SendMessage(WM_QUOTE_NOTIFY, ownKind, reinterpret_cast<LPARAM>(own.data())));
    EXPECT_EQ(invalidCount(), 3) << "the pane's own trade repaints every shown child";
    for (int p = 0; p < 3; ++p) EXPECT_EQ(static_cast<CCountingChild*>(pane->GetChildAt(p))->concerned, 1);
}

// Searches the simulated market for a moment at which the latest price is the upper limit, sets
// the clock there, and checks the title and then the quote table, both by colour entry and by
// pixels.
TEST_F(TickPane, PriceAtTheDailyLimitIsDrawnInTheLimitBox) {
    // A day on which a listed stock trades at its upper limit, and the time of
    // the first such trade.
    sim::Exchange exchange(kSeed, kDate);
    std::string symbol;
    int date = 0, secs = 0;
    // Goes back through at most 40 trading days. A nonzero date marks a hit and ends both outer
    // loops.
    for (int d = kDate, tries = 0; !date && tries < 40; ++tries) {
        for (int i = 0; i < exchange.Count() && !date; ++i) {
            const sim::Instrument& in = exchange.At(i);
            if (in.kind != sim::Kind::Stock || in.exch != 1 || !in.hasLimits || !exchange.IsTradingDay(i, d)) continue;
            const sim::DailyBar bar = exchange.Daily(i, d);
            // A trade at the limit requires the day's high to be there too, so this check on the
            // daily bar spares fetching the tape for the other days.
            if (bar.date == 0 || bar.high != bar.limitUp) continue;
            // trades refers into the tape, so tape has to stay alive for as long as the loop reads
            // it.
            auto tape = exchange.Tape(i, d);
            const auto& trades = tape->trades;
            for (size_t j = 0; j < trades.size(); ++j) {
                // The last trade until a second later is at the limit.
                const bool lastForASecond = j + 1 == trades.size() || trades[j + 1].secs > trades[j].secs + 1;
                // The clock is later set to one second after this trade, so no trade may follow by
                // then. With a trade at second 100, a next one at 101 would already be the latest
                // price and disqualify it; a next one at 102 would not.
                if (trades[j].price == tape->limitUp && lastForASecond) {
                    symbol = in.id;
                    date = d;
                    secs = trades[j].secs;
                    break;
                }
            }
        }
        // Instrument 0 supplies the calendar for stepping back; whether the stock itself trades on
        // that day is checked inside the loop.
        d = exchange.PrevTradingDay(0, d);
    }
    ASSERT_NE(date, 0) << "the simulated market reaches a limit on some day";
    // The clock goes to the found moment before the pane exists, so that the pane starts with the
    // quotes of that day.
    clock.Set(sim::ExchangeMs(date, secs + 1));
    VDPump();
    ASSERT_TRUE(MakePane(symbol.c_str(), 1, false));
    Run(0);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    // Confirms that the quote service agrees with the search: field 48, the last price, equals
    // field 10, the upper limit. The colour checks below would mean nothing otherwise.
    ASSERT_EQ(key->GetField(48), key->GetField(10)) << symbol << " " << date << " " << secs;

    int text = 0, back = 0;
    // The last two arguments are outputs: the colour scheme's entry for the text and the one for
    // the box behind it. Field 6 is the reference price.
    CTickPaneWnd::GetTitlePriceColors(key->GetField(48), key->GetField(10), key->GetField(11), key->GetField(6), text,
                                      back);
    EXPECT_EQ(text, 347);
    EXPECT_EQ(back, 31);

    // The title drawn into a memory DC shows the box colour.
    CClientDC screen(pane);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    const CRect title = pane->GetTitleRect();
    ASSERT_FALSE(title.IsRectEmpty());
    // Sized to the title's right and bottom edges rather than its width and height, because the
    // title is drawn at its place in the pane and not at the origin.
    bitmap.CreateCompatibleBitmap(&screen, title.right, title.bottom);
    CBitmap* old = mem.SelectObject(&bitmap);
    pane->DrawTitle(&mem, title);
    int boxPixels = 0;
    for (int y = title.top; y < title.bottom; ++y)
        for (int x = title.left; x < title.right; ++x)
            if (mem.GetPixel(x, y) == scheme.get()->GetColor(31)) ++boxPixels;
    // A bitmap must not be destroyed while it is selected into a DC, so the old one goes back
    // before bitmap leaves its scope.
    mem.SelectObject(old);
    EXPECT_GT(boxPixels, 0);
    TearDownPane();

    // The quote table's last price in the same box.
    ASSERT_TRUE(MakePane(symbol.c_str(), 4, false));
    Run(0);
    // The flag false gives real children; position 1 of layout 4 is the quote table.
    auto* table = dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1));
    ASSERT_NE(table, nullptr);
    CRect client;
    table->GetClientRect(&client);
    CDC tableDC;
    tableDC.CreateCompatibleDC(&screen);
    CBitmap tableBitmap;
    tableBitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* oldTable = tableDC.SelectObject(&tableBitmap);
    // The table is drawn first because the cell looked up next must be the one in this picture:
    // its rectangle is used below to scan the same DC.
    table->DrawToDC(&tableDC, 1);
    const CTickQuoteWnd::PaintedCell* last = table->FindPaintedCell(48);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textEntry, 347);
    EXPECT_EQ(last->boxEntry, 31);
    int cellBox = 0;
    for (int y = last->rect.top; y < last->rect.bottom; ++y)
        for (int x = last->rect.left; x < last->rect.right; ++x)
            if (tableDC.GetPixel(x, y) == scheme.get()->GetColor(31)) ++cellBox;
    tableDC.SelectObject(oldTable);
    EXPECT_GT(cellBox, 0);
}

// Status 53 (trial matching in the closing call) puts "#" after the title's
// price; its cell holds the whole mark, as much ink as "#" drawn unclipped at
// the same place in the title font.
TEST_F(TickPane, TheTitlesPriceShowsTheClosingCallMarkWhole) {
    ASSERT_TRUE(MakePane("2330.TW", 1, false));
    Run(60);
    CStockKey* key = pane->GetStockKey();
    ASSERT_NE(key, nullptr);
    // The status is forced by writing into the symbol's stored data, which the key hands out as
    // const. This avoids waiting for the market to reach the closing call.
    auto* store = const_cast<qv::SymbolData*>(key->GetData());
    ASSERT_NE(store, nullptr);
    store->SetField(5, 53);
    CString price;
    ASSERT_GT(key->GetFieldString(48, price), 0) << "the symbol has traded";
    CFontRef* font = pane->GetTickModeData(1)->GetLargerFont(0);
    ASSERT_NE(font, nullptr);

    CClientDC screen(pane);
    const CRect line(0, 0, 300, 30);
    // A colour that no drawing here is expected to use, so that each pixel differing from it
    // counts as ink.
    const COLORREF paper = RGB(1, 2, 3);
    // The ink right of the price text, after `draw` on a clean picture.
    auto inkAfterPrice = [&](auto draw) {
        CDC mem;
        mem.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, line.Width(), line.Height());
        CBitmap* old = mem.SelectObject(&bitmap);
        mem.FillSolidRect(&line, paper);
        draw(mem);
        const int from = static_cast<int>(font->CalcTextSizeCached(&mem, price).cx);
        int ink = 0;
        for (int y = line.top; y < line.bottom; ++y)
            for (int x = from; x < line.right; ++x)
                if (mem.GetPixel(x, y) != paper) ++ink;
        mem.SelectObject(old);
        return ink;
    };
    const int drawn = inkAfterPrice([&](CDC& dc) { pane->DrawQuoteItem(&dc, font, nullptr, 0, line, FALSE, 48); });
    // The yardstick draws the mark alone, two pixels right of the price's width, in a rectangle
    // reaching to the end of the line so that nothing can clip it.
    const int whole = inkAfterPrice([&](CDC& dc) {
        CFont* old = dc.SelectObject(font->GetFont());
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(scheme.get()->GetColor(474));
        CRect r(static_cast<int>(font->CalcTextSizeCached(&dc, price).cx) + 2, line.top, line.right, line.bottom);
        dc.DrawText("#", &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    });
    // Without this, two empty pictures would count as equal and the comparison below would pass
    // with no mark drawn at all.
    EXPECT_GT(whole, 0);
    EXPECT_EQ(drawn, whole) << "the mark after " << price.GetString() << " is cut";
}

// Draws the real quote table once and compares the painted cells with the key's fields. The
// volumes by trade side are added up here independently from the ticks.
TEST_F(TickPane, TheQuoteTableShowsTheStockListAndFiveLevels) {
    ASSERT_TRUE(MakePane("2330.TW", 4, false));
    Run(2);
    auto* table = dynamic_cast<CTickQuoteWnd*>(pane->GetChildAt(1));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(pane->GetPositionKind(1), 2);
    ClientPicture picture(table);
    table->DrawToDC(&picture.dc(), 1);
    // A listed stock: the hand-made list, the bar and the book.
    for (int field : {48, 78, 79, 8, 9, 77, 225, 14, 96, 47, 51, 52, 13, 6, 7, 158, 15, 206, 106, 107})
        EXPECT_NE(table->FindPaintedCell(field), nullptr) << field;
    // Each level paints four fields, taken from four runs of five. Level 1 gives 22, 17, 27 and
    // 32; level 5 gives 26, 21, 31 and 36.
    for (int level = 1; level <= 5; ++level)
        for (int field : {21 + level, 16 + level, 26 + level, 31 + level})
            EXPECT_NE(table->FindPaintedCell(field), nullptr) << field;
    EXPECT_EQ(table->GetLastBookLevels(), 5);
    EXPECT_EQ(table->GetLastBookColumns(), 6) << "volumes on the levels and room for bars";
    CStockKey* key = pane->GetStockKey();
    CString price;
    key->GetFieldString(17, price);
    EXPECT_EQ(table->FindPaintedCell(17)->text, price);
    const int reference = key->GetField(6);
    const int bid = key->GetField(17);
    // A price is coloured against the reference in field 6: entry 28 above it, 29 below it and 27
    // when equal.
    EXPECT_EQ(table->FindPaintedCell(17)->textEntry, bid > reference ? 28 : bid < reference ? 29 : 27);
    // The centre of a painted value gives back its field. The same height at x = 1 lies on the
    // row's label and gives 0, the answer for no field.
    const CRect cell = table->FindPaintedCell(52)->rect;
    EXPECT_EQ(table->HitTest(cell.CenterPoint()), 52);
    EXPECT_EQ(table->HitTest(CPoint(1, cell.CenterPoint().y)), 0) << "labels are not in the hit list";
    ASSERT_EQ(table->GetTradeSideValues().size(), 4u);
    EXPECT_EQ(table->GetTradeSideValues()[0], key->GetField(14));
    // The window: both sides' volumes of the trades of the last sixteen
    // minutes, counted here from the trades themselves.
    const int last = key->GetTickCurrentIndex(1) - 1;   // the count of trades less one
    ASSERT_GT(last, 0);
    // Tick field 47 is a time in seconds, so dividing by 60 gives the minute that the window is
    // measured in.
    const int lastMinute = key->GetTickField(1, last, 47) / 60;
    int side1 = 0, side2 = 0;
    for (int i = 0; i <= last; ++i) {
        // Counts whole minutes, the last one included. If the last minute is 600, minutes 585 to
        // 600 are counted and 584 is skipped, however many seconds into minute 600 the last trade
        // falls.
        if (key->GetTickField(1, i, 47) / 60 <= lastMinute - 16) continue;
        CString side;
        // The side is read as text and trimmed before comparing. A tick whose side is neither 1
        // nor 2 is added to neither sum.
        key->GetTickFieldString(1, i, 53, side);
        side.Trim();
        const int volume = key->GetTickField(1, i, 51);
        if (side == "1") side1 += volume;
        if (side == "2") side2 += volume;
    }
    EXPECT_EQ(table->GetTradeSideValues()[2], side1);
    EXPECT_EQ(table->GetTradeSideValues()[3], side2);
}

// Pictures of the pane in layouts 1, 4 and 5 (and an index in layout 4) when
// SORVIK_PICS names a folder.
TEST_F(TickPane, CreationMakesTheGroupButtonItsPicturesTheQuickCodesAndTheTip) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    CQVIconButton* button = pane->GetGroupButton();
    ASSERT_TRUE(button && button->GetSafeHwnd());
    EXPECT_EQ(button->GetDlgCtrlID(), 8987);
    // There are exactly two icon lists, 0 and 1; asking for list 2 gives null.
    for (int list = 0; list < 2; ++list) {
        CImageList* icons = pane->GetGroupIcons(list);
        ASSERT_TRUE(icons) << list;
        EXPECT_EQ(icons->GetImageCount(), 3) << "one picture per colour preset";
        int cx = 0, cy = 0;
        ImageList_GetIconSize(*icons, &cx, &cy);
        EXPECT_EQ(cx, 13);
        EXPECT_EQ(cy, 13);
    }
    EXPECT_EQ(pane->GetGroupIcons(2), nullptr);
    ASSERT_TRUE(pane->GetQuickCodes());
    EXPECT_GT(pane->GetQuickCodes()->GetCount(), 0);
    ASSERT_TRUE(pane->GetPaneToolTip());
    EXPECT_TRUE(pane->GetPaneToolTip()->GetSafeHwnd());
    // The colour scheme's change gives the button the pictures again.
    pane->SendMessage(0x604, 0, 0);
    EXPECT_TRUE(button->GetSafeHwnd());
}

// Draws the pane through both of its entry points, DrawContent and DrawToDC, and requires each to
// include the title and the two children of layout 2.
TEST_F(TickPane, ThePictureHoldsTheTitleTheChildrenAndTheTabStrip) {
    ASSERT_TRUE(MakePane("2330.TW", 2, false));
    Run(1);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_TRUE(data);
    data->SetShowTab(1);
    data->SetShowTitle(1);
    pane->UpdateTabCtrl();
    CClientDC screen(nullptr);
    CRect client;
    pane->GetClientRect(&client);
    // Showing the title and the tabs changes the room left for the children, so they are placed
    // again before their rectangles are read.
    pane->ArrangeChildren(&screen, data->GetLayout());
    const COLORREF back = scheme.get()->GetColor(20);
    // Counts the pixels of a rectangle that are not the background.
    const auto drawn = [&](const ClientPicture& picture, const CRect& r) {
        // Looks at every second pixel in both directions, about a quarter of the area. That is
        // enough, since the result is only compared with zero.
        int n = 0;
        for (int y = r.top; y < r.bottom; y += 2)
            for (int x = r.left; x < r.right; x += 2)
                if (picture.Pixel(x, y) != back) ++n;
        return n;
    };
    for (const bool content : {false, true}) {
        ClientPicture picture(pane, RGB(1, 2, 3));
        if (content)
            pane->DrawContent(&picture.dc(), 1);
        else
            pane->DrawToDC(&picture.dc(), 1);
        EXPECT_GT(drawn(picture, pane->GetTitleRect()), 0) << "title, " << content;
        for (int p = 0; p < 2; ++p) {
            CTickChildWnd* child = pane->GetChildAt(p);
            ASSERT_TRUE(child && child->GetSafeHwnd()) << p;
            CRect r;
            child->GetWindowRect(&r);
            // GetWindowRect answers in screen coordinates, but the picture starts at the pane's
            // client origin, so the rectangle is converted before it is scanned.
            pane->ScreenToClient(&r);
            EXPECT_GT(drawn(picture, r), 0) << "child " << p << ", " << content;
        }
        // Nothing of the page under the pane is left: the picture fills it.
        EXPECT_EQ(picture.Pixel(client.right - 1, client.bottom - 1) == RGB(1, 2, 3), false) << content;
    }
}

TEST_F(TickPane, Pictures) {
    const char* folder = std::getenv("SORVIK_PICS");
    // Without the variable the test ends at once and counts as passed.
    if (!folder) return;
    const struct {
        const char* symbol;
        int layout;
        const char* name;
    } shots[] = {{"2330.TW", 1, "layout1"}, {"2330.TW", 4, "layout4"}, {"2330.TW", 5, "layout5"},
                 {"TSE.TW", 4, "index-layout4"}};
    for (const auto& shot : shots) {
        ASSERT_TRUE(MakePane(shot.symbol, shot.layout, false));
        Run(1);
        host.ShowWindow(SW_SHOW);
        pane->InvalidateRect(nullptr, TRUE);
        // The condition never becomes true, so messages are pumped until the limit of 100, which
        // gives the invalidated windows a chance to paint before the picture is taken.
        win32ui::PumpMessagesUntil([] { return false; }, 100);
        const std::string path = std::string(folder) + "/tick-pane-" + shot.name + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), path.c_str()));
        TearDownPane();
    }
}

// A pattern passes only with one %s followed by two %d, where %% counts as plain text. Such a
// pattern goes to a printf-style formatter, and there a missing, extra or swapped conversion would
// read arguments that do not match it, which is undefined behaviour.
TEST(TickPaneRules, TheProfileAddressIsFormattedOnlyAsATextAndTwoNumbers) {
    const struct {
        const char* pattern;
        bool ok;
    } cases[] = {
        {"http-F10://h/f10/profile.aspx?@symbolid=%s&@funcid=0001&area=TW&type=%d&sub=%d", true},
        {"a%sb%dc%d", true},
        {"100%% %s %d %d", true},
        {"%s %d", false},
        {"%d %s %d", false},
        {"%s %d %d %s", false},
        {"%s %s %d", false},
        {"%s %d %n", false},
        {"%s %d %d%", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tickpane::IsProfileUrlPattern(c.pattern), c.ok) << c.pattern;
}

} // namespace

namespace {

// Two seconds after the open.
class TradeSide : public TickPaneFixture {
protected:
    // The constructor runs before the fixture's SetUp, so the time is already in place when the
    // set-up starts.
    TradeSide() { clock.Set(sim::ExchangeMs(kDate, 9 * 3600 + 2)); }
};

// Covers a request for more minutes than there are ticks: the window must then reach back to the
// first tick and no further.
TEST_F(TradeSide, FewerTicksThanMinutesCountEveryTick) {
    CStockKey key("1101.TW");
    ASSERT_TRUE(key.IsBound());
    VDPump();
    const int count = key.GetTickCurrentIndex(1);
    ASSERT_GT(count, 0);
    ASSERT_LT(count, 15) << "fewer ticks than the minutes asked for ";
    int expected1 = 0, expected2 = 0;
    // Each tick goes to one of the two sums, side 1 to the first and whatever else to the second,
    // so together they hold the volume of all ticks.
    for (int i = 0; i < count; ++i) {
        CString side;
        key.GetTickFieldString(1, i, 53, side);
        (side == "1" ? expected1 : expected2) += key.GetTickField(1, i, 51);
    }
    // Starting at -1 makes an output left unwritten fail the comparison, even if the expected sum
    // is 0.
    int side1 = -1, side2 = -1;
    CTickChildWnd::GetTradeSideVolumesInMinutes(&key, 15, side1, side2);
    EXPECT_EQ(side1, expected1);
    EXPECT_EQ(side2, expected2);

    std::vector<int> stats;
    ASSERT_TRUE(CTickChildWnd::GetTradeSideStats(&key, &stats));
    ASSERT_EQ(stats.size(), 4u);
    // Entries 2 and 3 of the statistics are the two sides' volumes in the recent window; here they
    // equal the sums over all ticks because the day has just begun.
    EXPECT_EQ(stats[2], expected1);
    EXPECT_EQ(stats[3], expected2);
    EXPECT_FALSE(CTickChildWnd::GetTradeSideStats(nullptr, &stats));
}

} // namespace

namespace {

class TickPaneSettings : public TickPaneFixture {};

// Shows how settings are changed: copy the current data, edit the copy and hand it to
// ApplyModeData. The values arrive in the object the pane already had, so the pointer current sees
// them.
TEST_F(TickPaneSettings, AnEditedLayoutTakesEffect) {
    ASSERT_TRUE(MakePane("2330.TW", 4, true));
    CTickModeData* current = pane->GetTickModeData(1);
    CTickModeData edited;
    edited.CopyFrom(*current);
    edited.SetLayout(2);
    edited.SetSubchart(3);
    edited.SetShowTitle(0);
    pane->ApplyModeData(&edited);
    EXPECT_EQ(current->GetLayout(), 2);
    EXPECT_EQ(current->GetShowTitle(), 0);
    EXPECT_EQ(pane->GetPositionKind(0), 1) << "the tick chart over the sub-mode child";
    EXPECT_EQ(pane->GetPositionKind(1), 3);
    // Layout 2 has two positions, so the third one that layout 4 filled must now report kind 0.
    EXPECT_EQ(pane->GetPositionKind(2), 0);
    EXPECT_TRUE(pane->GetTitleRect().IsRectEmpty());
    CRect chart, sub;
    pane->GetChildAt(0)->GetWindowRect(&chart);
    pane->GetChildAt(1)->GetWindowRect(&sub);
    // Both rectangles are in screen coordinates, so their difference is the gap itself, wherever
    // the host window stands.
    EXPECT_EQ(sub.top - chart.bottom, 10) << "a gap of ten pixels";
}

TEST_F(TickPaneSettings, AnEditedWatchListIsBoundAndTheRotationMarkFollows) {
    ASSERT_TRUE(MakePane("2330.TW", 2, true));
    CTickModeData* current = pane->GetTickModeData(1);
    const CListID before = current->GetWatchListID();
    CTickModeData edited;
    edited.CopyFrom(*current);
    CListID list(2, "AL000134.TW");
    // If the new list were the old one, the checks below would pass without anything having been
    // applied.
    ASSERT_NE(list, before);
    edited.SetListID(list);
    edited.SetRotate(1);
    pane->ApplyModeData(&edited);
    EXPECT_EQ(current->GetWatchListID(), list);
    // A missing list is compared as an empty CListID, so the test reports a failure instead of
    // following a null pointer.
    EXPECT_EQ(pane->GetSymbolList() ? *pane->GetSymbolList() : CListID(), list);
    EXPECT_TRUE(pane->IsRotateOn());
    ASSERT_TRUE(pane->GetSubModeTabs());
    EXPECT_TRUE(pane->GetSubModeTabs()->GetTabRotate());
    // The same list again changes nothing.
    pane->ApplyModeData(&edited);
    EXPECT_EQ(current->GetWatchListID(), list);
}

// A chosen rotation of as many kinds as before but other ones is a change:
// the strip offers the new kinds.
TEST_F(TickPaneSettings, AnotherRotationOfTheSameSizeRebuildsTheStrip) {
    ASSERT_TRUE(MakePane("2330.TW", 2, true));
    CTickModeData* current = pane->GetTickModeData(1);
    CUIntArray first;
    first.Add(2);
    first.Add(3);
    current->SetSelectRotatePaneIDs(first);
    pane->UpdateTabCtrl();
    // Taken as a copy, since applying the edited data changes the pane's own list and the
    // comparison needs the earlier one.
    const std::vector<UINT> before = pane->GetAllowedKinds();
    CTickModeData edited;
    edited.CopyFrom(*current);
    CUIntArray other;
    other.Add(3);
    other.Add(8);
    edited.SetSelectRotatePaneIDs(other);
    pane->ApplyModeData(&edited);
    const std::vector<UINT>& after = pane->GetAllowedKinds();
    EXPECT_NE(after, before);
    // The chosen kinds go from {2, 3} to {3, 8}: 8 must appear and 2 must be gone. Comparing only
    // the number of kinds would see two before and two after and keep the old tabs.
    EXPECT_NE(std::find(after.begin(), after.end(), 8u), after.end());
    EXPECT_EQ(std::find(after.begin(), after.end(), 2u), after.end());
}

// Draws the bar straight into a bitmap with no pane behind it, so the test sets up the application
// and the colour presets itself.
TEST(RatioBar, EmptyValuesFrameTheBarAndTheBandKeepsFourPixels) {
    win32ui::EnsureTestApplication();
    CColorSet::LoadPresets(141);
    CColorSet scheme;
    scheme.SelectPreset(0);
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CClientDC screen(nullptr);
    // Made compatible with the screen, not with mem: a new memory DC holds a monochrome bitmap,
    // and one compatible with it could not show the colours read below.
    bitmap.CreateCompatibleBitmap(&screen, 100, 12);
    CBitmap* old = mem.SelectObject(&bitmap);
    const CRect bar(0, 0, 100, 9);

    CTickChildWnd::DrawRatioBar(&mem, &scheme, 0, 0, 0, 0, bar);
    // When all four values are 0 there is no ratio to divide by: the bar gets a frame in entry 301
    // and a filling in entry 302.
    EXPECT_EQ(mem.GetPixel(0, 0), scheme.GetColor(301));
    EXPECT_EQ(mem.GetPixel(50, 4), scheme.GetColor(302));

    // 30 / 70 below a 50 / 50 band of four pixels (a third of 9 is 3).
    CTickChildWnd::DrawRatioBar(&mem, &scheme, 30, 70, 50, 50, bar);
    // The band takes rows 0 to 3 and the main bar the rows below, so row 2 tests the band and row
    // 6 the main bar. On 100 pixels the main bar changes sides near x = 30 and the band near x =
    // 50.
    EXPECT_EQ(mem.GetPixel(10, 2), scheme.GetColor(33)) << "band, side 1";
    EXPECT_EQ(mem.GetPixel(80, 2), scheme.GetColor(28)) << "band, side 2";
    EXPECT_EQ(mem.GetPixel(10, 6), scheme.GetColor(33)) << "main, side 1";
    EXPECT_EQ(mem.GetPixel(60, 6), scheme.GetColor(28)) << "main, side 2 from 30 %";
    mem.SelectObject(old);
}

} // namespace

// The quote area of a stock or a futures symbol (types 1 and 16) by the
// depth of its order book: no depth row, one row (the symbol of string 60085
// takes no extra line), and five rows below the ratio bar or without it.
TEST(QuoteAreaHeight, DepthRowsOfTypesOneAndSixteen) {
    struct Case {
        int a, e, m, n;
        bool oneRowSymbol;
        int expected;
    };
    // Line height 15, digit line height 14.
    const Case cases[] = {
        {9, 1, 1, -1, false, 5 + 10 * 15},
        {9, 1, 1, 0, false, 5 + 9 * 15},
        {9, 1, 1, 1, false, 5 + 11 * 15},
        {9, 1, 1, 1, true, 5 + 10 * 15},
        {8, 2, 1, 1, false, 5 + 11 * 15},
        {9, 1, 1, 5, false, 5 + 5 * 14 + 11 * 15},
        {8, 1, 0, 5, false, 5 + 5 * 14 + 9 * 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTickChildWnd::DepthQuoteAreaHeight(c.a, c.e, c.m, c.n, 15, 14, c.oneRowSymbol), c.expected)
            << "a " << c.a << " e " << c.e << " m " << c.m << " n " << c.n << " one-row " << c.oneRowSymbol;
}
