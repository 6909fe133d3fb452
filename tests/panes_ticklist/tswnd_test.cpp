// The tick pane's time-and-sales list (child kind 3) on the simulated
// exchange: its rows and columns, a view scrolled back that stays, the
// newest-first switch saved with the page, the limit colours, notifications
// it must ignore, and its pictures.
#include "tick_pane_fixture.h"
#include "client_picture.h"

#include "common/paint/quoteformat.h"
#include "dizi/flatscrollbar.h"
#include "dizi/fontref.h"
#include "dizi/qvtwostatebtn.h"
#include "panes/tick/lists/ticktswnd.h"
#include "resources/strings.h"
#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"
#include "win32/wndtest.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

using namespace ticktest;
using sorvik::test::ClientPicture;

namespace {

class TickTS : public TickPaneFixture {
protected:
    // The pane on `symbol` in `layout` with its time-and-sales child.
    CTickTSWnd* MakeList(const char* symbol, int layout, int width = 900, int height = 560) {
        if (!MakePane(symbol, layout, false, width, height)) return nullptr;
        for (int p = 0; p < 8; ++p)
            if (pane->GetPositionKind(p) == 3)
                if (auto* ts = dynamic_cast<CTickTSWnd*>(pane->GetChildAt(p)); ts && ts->GetSafeHwnd()) return ts;
        ADD_FAILURE() << "no time-and-sales child in layout " << layout;
        return nullptr;
    }

    // The trades of the pane's symbol with a valid time.
    int ValidTrades() {
        CStockKey* key = pane->GetStockKey();
        int n = 0;
        for (int i = 0; i < key->GetTickCurrentIndex(1); ++i) {
            const int t = key->GetTickField(1, i, 47);
            if (t >= 1 && t <= 86400) ++n;
        }
        return n;
    }

    // A 1124 record of kind 5 naming `symbol` with tick kind 1 changed.
    static std::vector<unsigned char> TickRecord(const char* symbol) {
        std::vector<unsigned char> rec(512, 0);
        std::memcpy(rec.data(), symbol, std::strlen(symbol));
        const unsigned short kind = 1;
        std::memcpy(rec.data() + 24, &kind, sizeof(kind));
        return rec;
    }
};

TEST_F(TickTS, OneRowPerTradeInColumnsOfTheSymbolType) {
    struct Case {
        const char* symbol;
        int layout;
        std::vector<int> columns;
        UINT priceTitle;
    } cases[] = {
        {"2330.TW", 0, {47, 49, 50, 48, 51, 52}, 39001},
        {"TX00.TF", 0, {47, 49, 50, 48, 51, 52}, 39001},
        {"TSE.TW", 1, {47, 48, 51, 52}, 39004},
    };
    for (const Case& c : cases) {
        CTickTSWnd* ts = MakeList(c.symbol, 4);
        ASSERT_TRUE(ts) << c.symbol;
        Run(0);
        EXPECT_TRUE(ts->IsAvailable());
        EXPECT_EQ(ts->GetLayoutIndex(), c.layout) << c.symbol;
        std::vector<int> columns;
        for (int i = 0; i < ts->GetColumnCount(); ++i) columns.push_back(ts->GetColumnCode(i));
        EXPECT_EQ(columns, c.columns) << c.symbol;
        EXPECT_EQ(std::string(ts->GetColumnTitle(48)), std::string(CStrUtil::LoadResourceString(c.priceTitle)));
        ASSERT_GT(ValidTrades(), 0) << c.symbol;
        EXPECT_EQ(ts->GetRows().GetRowCount(), ValidTrades()) << c.symbol;
        // Rows are the trades in time order, the oldest first.
        EXPECT_EQ(ts->GetRows().GetEntry(0), 0);
        for (int w : ts->GetColumnWidths()) EXPECT_GE(w, 0);
        EXPECT_GT(ts->GetColumnWidths()[0], 0);
        TearDownPane();
    }
}

TEST_F(TickTS, AScrolledBackViewStaysAndTheNewestFollow) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(0);
    ASSERT_TRUE(ts->IsScrollable());
    const int page = ts->GetScrollPage();
    ASSERT_GT(page, 1);
    // At the end the view follows new trades.
    EXPECT_EQ(ts->GetScrollPosition(), ts->GetRows().GetRowCount() - page);
    Run(120);
    const int rows = ts->GetRows().GetRowCount();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(ts->GetScrollPosition(), rows - page);

    // Scrolled back, it stays, while the rows grow.
    ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 3), 0);
    ASSERT_EQ(ts->GetScrollPosition(), 3);
    Run(120);
    EXPECT_GT(ts->GetRows().GetRowCount(), rows);
    EXPECT_EQ(ts->GetScrollPosition(), 3);
    int first = -1, last = -1;
    ts->GetVisibleRowRange(TRUE, first, last);
    EXPECT_EQ(first, 3);

    // The tick chart's cursor on a trade brings it to the top of the view.
    const int tick = ts->GetRows().GetEntry(10);
    ts->SyncToTickIndex(tick);
    EXPECT_EQ(ts->GetScrollPosition(), 10);
    ts->SyncToTickIndex(-12345);   // not a row: the view stays
    EXPECT_EQ(ts->GetScrollPosition(), 10);

    // Page Down on the last page stays at the last page.
    ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, ts->GetRows().GetRowCount() - page - 2), 0);
    ts->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    ts->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(ts->GetScrollPosition(), ts->GetRows().GetRowCount() - page);
}

TEST_F(TickTS, NewestFirstArrivesAsCommandAndIsSavedWithThePage) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(60);
    ASSERT_FALSE(ts->IsLatestAtTop());
    ASSERT_TRUE(ts->GetOrderButton() && ts->GetOrderButton()->GetSafeHwnd());
    // The button's click: its id 105000 as the command id of 16 bits.
    EXPECT_EQ(CTickTSWnd::kOrderCommand, 39464u);
    ts->SendMessage(WM_COMMAND, MAKEWPARAM(CTickTSWnd::kOrderButtonId & 0xFFFF, BN_CLICKED),
                    reinterpret_cast<LPARAM>(ts->GetOrderButton()->GetSafeHwnd()));
    EXPECT_TRUE(ts->IsLatestAtTop());
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetLatestAtTop(), 1);
    // The newest row at the top.
    EXPECT_EQ(ts->GetScrollPosition(), 0);
    int first = -1, last = -1;
    ts->GetVisibleRowRange(ts->IsScrollable(), first, last);
    EXPECT_EQ(first, ts->GetRows().GetRowCount() - 1);

    // Scrolled back in this order too, the view keeps its trades.
    ts->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    ts->GetVisibleRowRange(TRUE, first, last);
    const int shown = first;
    Run(120);
    ts->GetVisibleRowRange(TRUE, first, last);
    EXPECT_EQ(first, shown);

    CXmlDoc doc;
    ASSERT_TRUE(doc.LoadString("<Mode/>"));
    IAttrSetPtr set(CXmlAttrSet::Create(doc.GetRoot(), TRUE), false);
    ASSERT_TRUE(data->Save(set, 116));
    EXPECT_NE(std::string(set->GetXml()).find("LatestAtTop=\"1\""), std::string::npos);

    // Clicked again: oldest first, and the key is no longer written.
    ts->SendMessage(WM_COMMAND, MAKEWPARAM(CTickTSWnd::kOrderCommand, BN_CLICKED), 0);
    EXPECT_FALSE(ts->IsLatestAtTop());
    EXPECT_EQ(data->GetLatestAtTop(), 0);
}

TEST_F(TickTS, NotificationsOfAnotherSymbolOrKindAreIgnored) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(0);
    // New trades reach the pane's key, but the list is not told yet.
    clock.Advance(120 * 1000);
    relayed.clear();
    VDPump();
    CStockKey* key = pane->GetStockKey();
    for (auto& [code, bytes] : relayed)
        if (std::string(reinterpret_cast<const char*>(bytes.data())) == "2330.TW")
            key->OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
    ASSERT_TRUE(key->IsTickUpdated(1));
    const int before = ts->GetRows().GetRowCount();
    auto other = TickRecord("2317.TW");
    auto own = TickRecord("2330.TW");
    struct Case {
        WPARAM kind;
        unsigned char* record;
    } ignored[] = {{5, other.data()}, {4, other.data()}, {0, own.data()}, {7, own.data()}, {9, own.data()}};
    for (const Case& c : ignored) {
        ts->OnVDDataNotify(c.kind, reinterpret_cast<LPARAM>(c.record), TRUE);
        EXPECT_EQ(ts->GetRows().GetRowCount(), before) << "kind " << c.kind;
    }
    ts->OnVDDataNotify(5, reinterpret_cast<LPARAM>(own.data()), FALSE);
    EXPECT_EQ(ts->GetRows().GetRowCount(), before) << "not for this symbol";
    ts->OnVDDataNotify(5, reinterpret_cast<LPARAM>(own.data()), TRUE);
    EXPECT_GT(ts->GetRows().GetRowCount(), before);
    EXPECT_EQ(ts->GetRows().GetRowCount(), ValidTrades());
}

// A trade record names the list's symbol only by its whole id, in any letter
// case: ids that share its first letters, or run longer or shorter, are other
// symbols.
TEST_F(TickTS, ATradeRecordNamesTheSymbolByItsWholeIdInAnyCase) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(0);
    CStockKey* key = pane->GetStockKey();
    const std::string full24 = "2330.TW" + std::string(17, 'X');
    struct Case {
        std::string id;
        bool own;
    } cases[] = {{"2330.T", false}, {"2330.TWX", false}, {"2330", false}, {full24, false},
                 {"2330.twX", false}, {"2330.tW", true},  {"2330.tw", true}, {"2330.Tw", true},
                 {"2330.TW", true}};
    for (const Case& c : cases) {
        // New trades reach the key; the list learns of them from the record.
        clock.Advance(60 * 1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed)
            if (std::string(reinterpret_cast<const char*>(bytes.data())) == "2330.TW")
                key->OnVDSDataNotify(static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
        ASSERT_TRUE(key->IsTickUpdated(1));
        const int before = ts->GetRows().GetRowCount();
        std::vector<unsigned char> record(512, 0);
        std::memcpy(record.data(), c.id.data(), c.id.size());
        const unsigned short kind = 1;
        std::memcpy(record.data() + 24, &kind, sizeof(kind));
        ts->OnVDDataNotify(5, reinterpret_cast<LPARAM>(record.data()), TRUE);
        if (c.own)
            EXPECT_EQ(ts->GetRows().GetRowCount(), ValidTrades()) << c.id;
        else
            EXPECT_EQ(ts->GetRows().GetRowCount(), before) << c.id;
    }
}

// New trades measure only their own rows; the widths still cover every row in
// view as a fresh measuring does, and a larger font measures everything again.
TEST_F(TickTS, ColumnWidthsFollowNewTradesAndTheFont) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(0);
    auto freshWidths = [&] {
        const std::vector<int> kept = ts->GetColumnWidths();
        ts->ResetColumnWidths();
        ts->RecalcColumnWidths(TRUE, TRUE);
        const std::vector<int> fresh = ts->GetColumnWidths();
        ts->ResetColumnWidths();
        ts->RecalcColumnWidths(TRUE, TRUE);
        EXPECT_EQ(ts->GetColumnWidths(), fresh) << "measuring twice gives the same widths";
        return std::make_pair(kept, fresh);
    };
    // The widths only grow: after new trades, a few or many, each is at
    // least what it was and what the rows in view measure afresh.
    const int seconds[] = {300, 1, 1, 5, 300, 2, 300};
    for (int step = 0; step < static_cast<int>(std::size(seconds)); ++step) {
        const std::vector<int> was = ts->GetColumnWidths();
        Run(seconds[step]);
        const auto [kept, fresh] = freshWidths();
        for (int i = 0; i < ts->GetColumnCount(); ++i) {
            EXPECT_GE(kept[static_cast<size_t>(i)], fresh[static_cast<size_t>(i)]) << "column " << i << " step " << step;
            EXPECT_GE(kept[static_cast<size_t>(i)], was[static_cast<size_t>(i)]) << "column " << i << " step " << step;
        }
    }
    // Measured again with nothing new: nothing changes.
    const std::vector<int> before = ts->GetColumnWidths();
    EXPECT_FALSE(ts->RecalcColumnWidths(TRUE, TRUE));
    EXPECT_EQ(ts->GetColumnWidths(), before);

    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    CTickModeData edited(*data);
    edited.SetFontSize(data->GetFontSize() + 8);
    pane->ApplyModeData(&edited);
    const std::vector<int> larger = ts->GetColumnWidths();
    for (int i = 0; i < ts->GetColumnCount(); ++i)
        EXPECT_GT(larger[static_cast<size_t>(i)], before[static_cast<size_t>(i)]) << "column " << i;
}

// The list measures its cells on a memory DC of its own and past the font's
// text cache: each text's width is the one the cache gives on the window's
// own DC, in both fonts and for digits, separators, signs and the mark.
TEST_F(TickTS, CellsMeasuredOnTheKeptDCAreAsWideAsOnTheWindowsDC) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(300);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CClientDC window(ts);
    const char* texts[] = {"09:00:01", "13:30:00", "1,234,567", "7", "-0.50", "+12.35", "1005.00",
                           "588.00 \xe5\x9c\x8b", "\xe5\x9c\x8b", "99999999"};
    for (const int kind : {0, 1}) {
        CFontRef* font = data->GetSmallerFont(kind);
        ASSERT_NE(font, nullptr);
        for (const char* t : texts) {
            const CString text(t);
            EXPECT_EQ(font->CalcTextSize(&memory, text).cx, font->CalcTextSizeCached(&window, text).cx)
                << kind << " " << t;
        }
    }
}

// A new row's cells are measured from the font's kept character advances:
// for the list's fonts and fonts of other faces and sizes, every text of the
// table is as wide as the measuring call makes it (texts with other
// characters, such as the mark, are measured by the call).
TEST_F(TickTS, WidthsFromTheAdvancesAreThoseOfTheMeasuringCall) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    Run(30);
    CTickModeData* data = pane->GetTickModeData(1);
    ASSERT_NE(data, nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    std::vector<CFontRef*> fonts = {data->GetSmallerFont(0), data->GetSmallerFont(1), data->GetLargerFont(1)};
    for (const char* face : {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono", "Noto Sans CJK TC"})
        for (const int height : {-11, -13, -16, -23})
            for (const int weight : {FW_NORMAL, FW_BOLD})
                fonts.push_back(CFontRef::Acquire(face, height, weight));
    const char* texts[] = {"09:00:01", "13:30:00", "1,234,567", "7", "-0.50", "+12.35", "1005.00", "99999999",
                           "0.05%", "1/2", " ", "11111111111111111111", "-", "+1,000.05 %",
                           "588.00 \xe5\x9c\x8b", "\xe5\x9c\x8b", "ABC 12", "12.5x"};
    int tabled = 0;
    for (size_t f = 0; f < fonts.size(); ++f) {
        CFontRef* font = fonts[f];
        ASSERT_NE(font, nullptr) << f;
        CTickTextAdvances advances;
        if (advances.UsesTable(&memory, font)) ++tabled;
        for (const char* t : texts) {
            const int length = static_cast<int>(std::strlen(t));
            EXPECT_EQ(advances.Width(&memory, font, t, length), font->CalcTextSize(&memory, t, length).cx)
                << "font " << f << " \"" << t << "\"";
        }
    }
    for (size_t f = 3; f < fonts.size(); ++f) fonts[f]->Release();
    // The table is what measures: most fonts take it.
    EXPECT_GE(tabled, static_cast<int>(fonts.size()) / 2);
}

// A row's time and prices are made in place for measuring: for symbols of
// several kinds and decimals, every trade's cells read as the key writes
// them, and prices of a table of values (signs, zero, the largest) as the
// key's own price texts.
TEST_F(TickTS, CellsMadeInPlaceReadAsTheKeyWritesThem) {
    int checked = 0;
    std::set<int> decimalsSeen;
    for (const char* symbol : {"2330.TW", "TX00.TF", "TSE.TW", "0005.HK", "0700.HK"}) {
        ASSERT_TRUE(MakePane(symbol, 4, false, 900, 560)) << symbol;
        Run(120);
        CStockKey* key = pane->GetStockKey();
        ASSERT_NE(key, nullptr) << symbol;
        decimalsSeen.insert(key->GetDecimalPt());
        const int trades = key->GetTickCurrentIndex(1);
        EXPECT_GT(trades, 0) << symbol;
        char cell[kTickCellRoom];
        for (int i = 0; i < trades; ++i)
            for (const int field : {47, 48, 49, 50}) {
                const int length = FormatTickCell(*key, 1, i, field, cell);
                CString text;
                const int value = key->GetTickFieldString(1, i, field, text, 0);
                if (value == QV_MISSING) {
                    EXPECT_EQ(length, 0) << symbol << " " << i << " " << field;
                    continue;
                }
                if (field == 47 && (value < 0 || value > 86400)) continue;
                ASSERT_GT(length, 0) << symbol << " " << i << " " << field;
                EXPECT_EQ(std::string(cell, static_cast<size_t>(length)), std::string(text.GetString()))
                    << symbol << " " << i << " " << field;
                ++checked;
            }
        for (const int value : {0, 1, -1, 5, -5, 99, 100, 101, 12345, -12345, 1000000, 2147483647, -2147483647}) {
            CString text;
            key->GetPriceString(value, text, 0);
            const int length = FormatTickPrice(value, key->GetDecimalPt(), cell);
            EXPECT_EQ(std::string(cell, static_cast<size_t>(length)), std::string(text.GetString()))
                << symbol << " " << value;
        }
        TearDownPane();
    }
    EXPECT_GT(checked, 1000);
    EXPECT_GE(decimalsSeen.size(), 2u) << "symbols of more than one number of decimals";
    // Fields it leaves to the key.
    char cell[kTickCellRoom];
    ASSERT_TRUE(MakePane("2330.TW", 4, false, 900, 560));
    Run(30);
    EXPECT_EQ(FormatTickCell(*pane->GetStockKey(), 1, 0, 51, cell), 0);
    EXPECT_EQ(FormatTickCell(*pane->GetStockKey(), 1, pane->GetStockKey()->GetTickCurrentIndex(1), 48, cell), 0);
}

// A row's volumes are made in place for the symbol types whose volumes are
// plain whole numbers: as FormatQuoteValue writes them for every value and
// multiplier of the table; the other types are left to it.
TEST(TickCellText, VolumesMadeInPlaceReadAsTheQuoteFormatWritesThem) {
    const int values[] = {0, 1, -1, 7, 999, 1000, 123456789, 2147483647, -2147483647};
    const int multipliers[] = {1, 1000, 0, -1, 3, 2147483647, QV_MISSING};
    int made = 0;
    for (const int type : {1, 6, 9, 13, 18, 27, 2, 3, 4, 12, 15, 16, 17, 31, 32}) {
        const bool own = type == 2 || type == 3 || type == 4 || type == 12 || type == 15 || type == 16 ||
                         type == 17 || type == 31 || type == 32;
        char cell[kTickCellRoom];
        EXPECT_EQ(FormatTickVolume(type, QV_MISSING, 1, cell), 0) << type;
        for (const int value : values)
            for (const int multiplier : multipliers) {
                const int length = FormatTickVolume(type, value, multiplier, cell);
                if (own) {
                    EXPECT_EQ(length, 0) << type;
                    continue;
                }
                CString text;
                FormatQuoteValue("2330.TW", type, 0, &text, value, 51, 0, multiplier, nullptr, 0);
                ASSERT_GT(length, 0) << type << " " << value << " " << multiplier;
                EXPECT_EQ(std::string(cell, static_cast<size_t>(length)), std::string(text.GetString()))
                    << type << " " << value << " x " << multiplier;
                ++made;
            }
    }
    EXPECT_GT(made, 300);
}

// New trades lay the list out again only when they change whether its rows
// fit; after trades, a resize and a font change the title, the body and the
// scroll bar stand where a fresh layout puts them.
class TickTSAtTheOpen : public TickTS {
protected:
    // The service starts at the open, when the first trades fit the list.
    TickTSAtTheOpen() { clock.Set(sim::ExchangeMs(kDate, 9 * 3600 + 2)); }
};

TEST_F(TickTSAtTheOpen, NewTradesKeepThePlacesAFreshLayoutGives) {
    CTickTSWnd* ts = MakeList("TSE.TW", 4);
    ASSERT_TRUE(ts);
    Run(0);
    ASSERT_FALSE(ts->IsScrollable()) << "the first trades fit: " << ts->GetRows().GetRowCount() << " rows";
    const auto barShown = [&] { return (ts->GetScrollBar()->GetStyle() & WS_VISIBLE) != 0; };
    const auto check = [&](const std::string& what) {
        const CRect body = ts->GetBodyRect();
        const bool bar = barShown();
        const std::vector<int> widths = ts->GetColumnWidths();
        CRect client;
        ts->GetClientRect(&client);
        ts->LayoutParts(client.Width(), client.Height());
        EXPECT_EQ(body, ts->GetBodyRect()) << what;
        EXPECT_EQ(bar, barShown()) << what;
        EXPECT_EQ(bar, ts->IsScrollable() != FALSE) << what;
        EXPECT_EQ(widths, ts->GetColumnWidths()) << what;
    };
    for (int step = 0; step < 60 && !ts->IsScrollable(); ++step) {
        Run(5);
        check("trades, step " + std::to_string(step));
    }
    ASSERT_TRUE(ts->IsScrollable()) << "the trades outgrew the list";
    // The widths the new trades grew cover what the rows in view measure.
    const std::vector<int> grown = ts->GetColumnWidths();
    ts->ResetColumnWidths();
    ts->RecalcColumnWidths(TRUE, TRUE);
    for (int i = 0; i < ts->GetColumnCount(); ++i)
        EXPECT_GE(grown[static_cast<size_t>(i)], ts->GetColumnWidths()[static_cast<size_t>(i)]) << "column " << i;
    Run(30);
    check("trades past the page");
    pane->MoveWindow(CRect(0, 0, 700, 900), TRUE);
    Run(5);
    check("a taller pane");
    CTickModeData edited(*pane->GetTickModeData(1));
    edited.SetFontSize(edited.GetFontSize() + 6);
    pane->ApplyModeData(&edited);
    Run(5);
    check("a larger font");
}

// Most notifications about the symbol change its book, not its trades. One
// that finds the trades as the list last took them leaves its rows, widths,
// scroll bar and update region as they were; after every paint the picture
// equals a full paint.
TEST_F(TickTSAtTheOpen, ANotificationWithoutNewTradesRepaintsNothing) {
    CTickTSWnd* ts = MakeList("2330.TW", 4);
    ASSERT_TRUE(ts);
    const qv::SymbolData* data = pane->GetStockKey()->GetData();
    ASSERT_NE(data, nullptr);
    const auto tradesVersion = [data] {
        const qv::TickSeries* trades = data->Ticks(1);
        return trades ? trades->Version() : 0u;
    };
    const auto picture = [this](CWnd* wnd) {
        const std::string path = home.str() + "/picture.png";
        if (!win32ui::RenderWindowToPng(wnd->GetSafeHwnd(), path.c_str())) return std::string();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto barState = [ts] {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ts->GetScrollBar()->GetScrollInfo(&info);
        return std::vector<int>{info.nMin, info.nMax, static_cast<int>(info.nPage), info.nPos,
                                (ts->GetScrollBar()->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0};
    };
    picture(ts);
    int unchanged = 0, changed = 0, paints = 0;
    uint32_t last = ~0u;
    for (int second = 0; second < 150; ++second) {
        clock.Advance(1000);
        relayed.clear();
        VDPump();
        for (auto& [code, bytes] : relayed) {
            const bool own = code == VDS_QUOTE_TICK &&
                             std::strcmp(reinterpret_cast<const char*>(bytes.data()), "2330.TW") == 0;
            const uint32_t now = tradesVersion();
            // A change of the book is a record of the symbol while its rows
            // stay: the same record again is one too.
            for (int copy = 0; copy < (own ? 2 : 1); ++copy) {
                const int rows = ts->GetRows().GetRowCount();
                const std::vector<int> widths = ts->GetColumnWidths();
                const std::vector<int> bar = barState();
                CRect before, after;
                const BOOL pendingBefore = ts->GetUpdateRect(&before, FALSE);
                pane->SendMessage(WM_QUOTE_NOTIFY, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(bytes.data()));
                if (!own) continue;
                if (now == last) {
                    ++unchanged;
                    EXPECT_EQ(rows, ts->GetRows().GetRowCount()) << "second " << second;
                    EXPECT_EQ(widths, ts->GetColumnWidths()) << "second " << second;
                    EXPECT_EQ(bar, barState()) << "second " << second;
                    const BOOL pendingAfter = ts->GetUpdateRect(&after, FALSE);
                    EXPECT_EQ(pendingBefore, pendingAfter) << "second " << second;
                    if (pendingBefore && pendingAfter) EXPECT_EQ(before, after) << "second " << second;
                } else {
                    ++changed;
                }
                last = now;
            }
        }
        if ((second + 1) % 3 != 0) continue;
        const std::string incremental = picture(ts);
        ts->InvalidateRect(nullptr, TRUE);
        const std::string full = picture(ts);
        ASSERT_FALSE(full.empty());
        ASSERT_TRUE(incremental == full) << "after second " << second << " the picture differs from a full paint";
        ++paints;
    }
    EXPECT_TRUE(ts->IsScrollable()) << "the trades outgrew the list";
    EXPECT_GT(changed, 20) << "few notifications with new trades";
    EXPECT_GT(unchanged, changed) << "few notifications without new trades";
    EXPECT_GT(paints, 0);
}

TEST_F(TickTS, PriceAtTheLimitIsBoxed) {
    // A day on which a listed stock trades at its upper limit.
    sim::Exchange exchange(kSeed, kDate);
    std::string symbol;
    int date = 0, secs = 0;
    for (int d = kDate, tries = 0; !date && tries < 40; ++tries) {
        for (int i = 0; i < exchange.Count() && !date; ++i) {
            const sim::Instrument& in = exchange.At(i);
            if (in.kind != sim::Kind::Stock || in.exch != 1 || !in.hasLimits || !exchange.IsTradingDay(i, d)) continue;
            const sim::DailyBar bar = exchange.Daily(i, d);
            if (bar.date == 0 || bar.high != bar.limitUp) continue;
            auto tape = exchange.Tape(i, d);
            for (const auto& t : tape->trades)
                if (t.price == tape->limitUp) {
                    symbol = in.id;
                    date = d;
                    secs = t.secs;
                    break;
                }
        }
        d = exchange.PrevTradingDay(0, d);
    }
    ASSERT_NE(date, 0);
    clock.Set(sim::ExchangeMs(date, secs));
    VDPump();
    CTickTSWnd* ts = MakeList(symbol.c_str(), 4);
    ASSERT_TRUE(ts);
    Run(0);
    CStockKey* key = pane->GetStockKey();
    const int rows = ts->GetRows().GetRowCount();
    ASSERT_GT(rows, 0);
    // The last trade shown is at the limit: its price cell is boxed in 31.
    const int lastEntry = ts->GetRows().GetEntry(rows - 1);
    ASSERT_EQ(key->GetTickField(1, lastEntry, 48), key->GetField(10)) << symbol;
    int first = -1, last = -1;
    ts->GetVisibleRowRange(ts->IsScrollable(), first, last);
    ASSERT_EQ(last, rows - 1);
    const CRect cell = ts->GetCellRect(3, last - first);
    ASSERT_FALSE(cell.IsRectEmpty());

    ClientPicture picture(ts);
    ts->DrawToDC(&picture.dc(), 1);
    int boxed = 0, elsewhere = 0;
    const COLORREF box = scheme.get()->GetColor(31);
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            if (picture.Pixel(x, y) == box) ++boxed;
    // The time column is never boxed.
    const CRect timeCell = ts->GetCellRect(0, last - first);
    for (int y = timeCell.top; y < timeCell.bottom; ++y)
        for (int x = timeCell.left; x < timeCell.right; ++x)
            if (picture.Pixel(x, y) == box) ++elsewhere;
    EXPECT_GT(boxed, 0);
    EXPECT_EQ(elsewhere, 0);
}

// Pictures of the list of a stock and of a futures when SORVIK_PICS names a folder.
TEST_F(TickTS, Pictures) {
    const char* folder = std::getenv("SORVIK_PICS");
    if (!folder) return;
    for (const char* symbol : {"2330.TW", "TX00.TF"}) {
        CTickTSWnd* ts = MakeList(symbol, 4);
        ASSERT_TRUE(ts);
        Run(600);
        const std::string path = std::string(folder) + "/ticklist-" + symbol + ".png";
        EXPECT_TRUE(win32ui::RenderWindowToPng(pane->GetSafeHwnd(), path.c_str()));
        TearDownPane();
    }
}

} // namespace
