// The stock fill rows on the quote service of the simulated exchange: the
// symbol's name with a link, live price cells, limit marks by value and by
// quote, the change colour; and pictures of a fill report in both colour
// sets.
#include "fixture.h"

#include "common/stock/stockmgr.h"
#include "kit/xtpreportcolumn.h"
#include "kit/xtpreportrow.h"
#include "qvlog/qvlog.h"
#include "qvreport/customheader.h"
#include "qvstock/stockkey.h"
#include "quote/vdapi.h"
#include "sim/exchange.h"
#include "trade/acct/acctfutoptwnd.h"
#include "trade/acct/acctmatchwnd.h"
#include "trade/acct/acctoiwnd.h"
#include "trade/acct/acctqueryrows.h"
#include "trade/acct/acctschema.h"
#include "sim/quotemarket.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// The simulated exchange and the manual clock both use this date, so the service's time falls on
// the day the exchange serves.
constexpr int kQuoteDate = 20240605;

// Does nothing with the notifications: the tests call VDPump themselves and then read the keys.
void QuoteRelay(void*, UINT, WPARAM, LPARAM) {}

// Runs a quote service on a simulated exchange and a hand-driven clock under the row tests. SetUp
// builds from the bottom up, log, exchange, service, stock manager, and TearDown takes it down
// from the rows to the log. Tests ask Key for a symbol and compare what a row shows with the
// values of that key, since the quoted prices are not fixed here.
class AcctRowsQuote : public AcctRowsTest {
protected:
    void SetUp() override {
        QVLogInit((home.str() + "/Log").c_str(), 4, 0xFFFFFFFF, FALSE, FALSE, 0);
        ASSERT_TRUE(notify.CreateEx(0, nullptr, "frame", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr));
        // The exchange, the clock and the callback are in place before VDInit, so the service
        // never starts on the real time.
        sim::SetQuoteExchange(kQuoteDate, kQuoteDate);
        VDSetClock(&clock);
        VDSetNotifyCallback(&QuoteRelay, nullptr);
        ASSERT_TRUE(VDInit(nullptr, "", "", ""));
        ASSERT_TRUE(VDInitData("", "test", "TW"));
        VDRTConnectInfo info;
        ASSERT_TRUE(VDRTConnect(&info));
        VDPump();
        mgr = new CStockMgr();
        // The manager is made global before CreateNotifyWnd and Init run, and TearDown compares
        // against this pointer before deleting.
        g_pStockMgr = mgr;
        ASSERT_TRUE(mgr->CreateNotifyWnd(&notify));
        mgr->SetUserDataFolder(home.str().c_str());
        ASSERT_TRUE(mgr->Init());
        VDPump();
    }
    void TearDown() override {
        // The windows go first: the records in the control were given plain pointers to keys,
        // which the next line deletes.
        AcctRowsTest::TearDown();
        // The keys came from the manager, so they are deleted while it still exists.
        keys.clear();
        // The manager is deleted just when the global still points to the one SetUp made; the
        // global is cleared in either case.
        if (g_pStockMgr == mgr)
            delete mgr;
        g_pStockMgr = nullptr;
        VDFini();
        VDSetNotifyCallback(nullptr, nullptr);
        // The clock is a member of this fixture, so the service must let go of its address before
        // the fixture is destroyed.
        VDSetClock(nullptr);
        notify.DestroyWindow();
        QVLogFini();
    }
    // The subscribed key of a symbol id, its quote in.
    CStockKey* Key(const char* id) {
        // A second request for an id returns the same key, so a symbol is subscribed once per
        // test. The map owns the key; callers must not delete it.
        auto found = keys.find(id);
        if (found != keys.end())
            return found->second.get();
        CStockKey* key = nullptr;
        if (!mgr->NewStockKey(id, &key, 0) || !key)
            return nullptr;
        keys[id].reset(key);
        // Waits in simulated time, at most five steps of 1000 ms with a pump after each, and stops
        // as soon as the quote is valid. The key is returned even if no quote came, which is why
        // the tests check IsQuoteValid themselves.
        for (int i = 0; i < 5 && !key->IsQuoteValid(); ++i) {
            clock.Advance(1000);
            VDPump();
        }
        return key;
    }

    // Starts at ten in the morning, 10 * 3600 seconds into the day, and moves on only when Key
    // advances it.
    sim::ManualClock clock{sim::ExchangeMs(kQuoteDate, 10 * 3600)};
    CStockMgr* mgr = nullptr;
    CWnd notify;
    std::map<std::string, std::unique_ptr<CStockKey>> keys;
};

TEST_F(AcctRowsQuote, SymbolCellsLinkTheNameAndPricesAreMarkedAtTheLimits) {
    CStockKey* key = Key("2330.TW");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->IsQuoteValid());
    // Fields 10 and 11 hold the limit-up and limit-down prices in the quote's whole units;
    // UnitsToPrice turns them into the prices the records carry.
    const int up = key->GetField(10), down = key->GetField(11);
    ASSERT_NE(up, QuoteValueText::kMissing);
    auto colors = std::make_shared<CMatchColorSet>(1);
    CSorvikReportPaintManager* pm = CreateControl(900, 200, *colors);

    AuthMatchData rec;
    rec.AuthNo = "A0100";
    rec.Symbol = "2330";
    rec.Market = ACCT_MARKET_TWSTOCK;
    rec.TradeClass = 0;
    rec.Side = 'B';
    rec.Status = ACCT_STATUS_PARTLY;
    // The asked price sits at limit-up and the fill price at limit-down, so a single row shows
    // both marks in different cells.
    rec.Price = UnitsToPrice(key, up);
    rec.Qty = 2000;
    rec.FillPrice = UnitsToPrice(key, down);
    rec.FilledQty = 1000;
    rec.Time = 1717551000;
    auto* row = new CMatchSortRec(rec, key, colors);
    ctrl.AddRecord(row);
    AuthMatchData plain = rec;
    plain.AuthNo = "A0101";
    // Five units below the limit is enough to lose the mark. The subtraction is done in units,
    // before the conversion, so the result is again a price made from whole units.
    plain.Price = UnitsToPrice(key, up - 5);
    plain.FillPrice = 0;
    plain.FilledQty = 0;
    plain.Status = ACCT_STATUS_PENDING;
    auto* row2 = new CMatchSortRec(plain, key, colors);
    ctrl.AddRecord(row2);
    // One column per item, with the item's index as its number, so the control can show the
    // records; the captions do not matter.
    for (int i = 0; i < MSC_COUNT; ++i) ctrl.AddColumn(new CXTPReportColumn(i, "欄", 60, FALSE));
    ctrl.Populate();

    // the symbol's name, linked, sorting by the symbol id
    auto* symbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(row->GetItem(MSC_ID));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetCaption(nullptr), key->GetName());
    EXPECT_EQ(symbol->GetCompareKey(), key->GetID(0));
    EXPECT_EQ(symbol->GetTooltip(), CString("2330.TW"));
    ASSERT_EQ(symbol->GetHyperlinksCount(), 1);
    EXPECT_EQ(symbol->GetHyperlinks()->GetAt(0)->m_nHyperTextLen, key->GetName().GetLength());
    // a linked name is drawn in its cell's colour
    CXTPReportRow* shown = ctrl.GetRows()->GetAt(0);
    ASSERT_EQ(shown->GetRecord(), row);
    // The metrics are asked for before the hyperlink colour is compared: CreateControl sets no
    // such colour, so the value comes from the rows' own drawing work.
    EXPECT_EQ(Metrics(shown, MSC_ID).clrForeground, colors->GetColor(23));
    EXPECT_EQ(pm->m_clrHyperlink.GetValue(), colors->GetColor(23));

    // the asked price at limit-up, the fill price at limit-down
    XTP_REPORTRECORDITEM_METRICS m = Metrics(shown, MSC_ASKPRICE);
    EXPECT_EQ(m.clrBackground, colors->GetCellBkColor(kMatchClrLimitUpBack));
    EXPECT_EQ(m.clrForeground, colors->GetColor(kMatchClrContrastText));
    m = Metrics(shown, MSC_BIDPRICE);
    EXPECT_EQ(m.clrBackground, colors->GetCellBkColor(kMatchClrLimitDownBack));
    EXPECT_EQ(m.clrForeground, colors->GetColor(kMatchClrContrastText));
    // a price off the limits: the row's colours
    CXTPReportRow* shown2 = ctrl.GetRows()->GetAt(1);
    m = Metrics(shown2, MSC_ASKPRICE);
    // The second row is odd, so its ground is colour 20, the second one CreateControl passed to
    // SetRowColors; the first row has colour 19.
    EXPECT_EQ(m.clrBackground, colors->GetColor(20));
    EXPECT_EQ(m.clrForeground, colors->GetColor(29)) << "buy, pending";
    // the current price follows the quote: the limit marks or the change colour
    const QuoteValueText last = GetLastPriceText(key);
    EXPECT_EQ(row->GetItem(MSC_PRICE)->GetCaption(nullptr), last.Text);
    m = Metrics(shown, MSC_PRICE);
    // Field 78 is the change, and its sign picks the colour: 39 above zero, 40 at zero, 41 below.
    const int change = key->GetField(78);
    // The last price comes from the simulated market and may sit at a limit, so the expectation is
    // chosen from the key. A limit mark wins over the change colour.
    if (IsAtLimitUp(key)) {
        EXPECT_EQ(m.clrBackground, colors->GetCellBkColor(kMatchClrLimitUpBack));
        EXPECT_EQ(m.clrForeground, colors->GetColor(1));
    } else if (IsAtLimitDown(key)) {
        EXPECT_EQ(m.clrBackground, colors->GetCellBkColor(kMatchClrLimitDownBack));
    } else {
        EXPECT_EQ(m.clrBackground, colors->GetColor(19));
        EXPECT_EQ(m.clrForeground, colors->GetColor(change == 0 ? 40 : (change > 0 ? 39 : 41)));
    }
    // a live price rewritten into the cell
    row->GetItem(MSC_PRICE)->SetCaption("x");
    // UpdateQuote takes the text from the key again, so the foreign "x" disappears although the
    // quote itself has not changed.
    row->UpdateQuote();
    EXPECT_EQ(row->GetItem(MSC_PRICE)->GetCaption(nullptr), last.Text);
    // the quantity unit of the symbol's board lot
    EXPECT_EQ(CAuthMatchReportRec::GetUnit(rec), CReportRecordModel::GetLotSize(0, 0, "2330.TW"));
}

TEST_F(AcctRowsQuote, PictureOfFillRowsInBothColourSets) {
    // Set 1 gives the light picture and set 0 the dark one; both passes use the same keys and
    // quote service.
    for (int set : {1, 0}) {
        auto colors = std::make_shared<CMatchColorSet>(set);
        CreateControl(1000, 240, *colors);
        ctrl.Clear();
        int n = 0;
        const SorvikFieldReport* table = GetAcctColumnTable(AcctReportKind::MatchSort, &n);
        ASSERT_TRUE(CCustomReportHeader::InitHeader(&ctrl, table, n));
        std::vector<AuthMatchData> lines = DayLines();
        // a line at the symbol's limit-up price
        CStockKey* key = Key("2330.TW");
        ASSERT_NE(key, nullptr);
        // Copies the first line and strips its fills, which turns it into a pending order whose
        // asked price alone is at limit-up.
        AuthMatchData atLimit = lines.front();
        atLimit.AuthNo = "A0006";
        atLimit.Price = UnitsToPrice(key, key->GetField(10));
        atLimit.SubLines.clear();
        atLimit.FillPrice = 0;
        atLimit.FilledQty = 0;
        atLimit.Status = ACCT_STATUS_PENDING;
        lines.push_back(atLimit);
        for (const auto& l : lines) ctrl.AddRecord(new CMatchSortRec(l, Key(l.Symbol.GetString()), colors));
        ApplyLayoutSort(&ctrl, {0, 1});
        ctrl.Populate();
        // The order filled in two lines has child rows, which would stay out of the picture if
        // they were not expanded.
        ctrl.ExpandAll();
        ctrl.AdjustColWidth(true, {-1, 10});
        ctrl.UpdateWindow();
        const std::string name = set == 0 ? "acct_fill_rows_dark.png" : "acct_fill_rows_light.png";
        const std::string path = home.str() + "/" + name;
        ASSERT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), path.c_str()));
        // The size is a coarse check that a real picture was written; its content is not compared.
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
        // With SORVIK_PICS set to a folder, a second copy goes there, where it can be looked at
        // outside the test's own home folder.
        if (const char* dir = std::getenv("SORVIK_PICS"); dir && *dir) {
            EXPECT_TRUE(win32ui::RenderWindowToPng(ctrl.GetSafeHwnd(), (std::string(dir) + "/" + name).c_str()));
        }
        // The base version is called by name: it destroys the windows so the next pass can create
        // them again, while the overriding one would also delete the keys and stop the service
        // that pass needs. The later regular TearDown skips windows that are already gone.
        AcctRowsTest::TearDown();
    }
}

// An inventory row with its symbol's quote: the linked caption, the price
// and change ratio of the quote, the live cells in the change colour (or
// marked at the limits), the quantities in the row's text colour.
TEST_F(AcctRowsQuote, InventoryRowShowsTheQuoteInTheChangeColour) {
    // The row is asked directly for its captions and colours and is never added to a control.
    CStockKey* key = Key("2330.TW");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->IsQuoteValid());
    auto colors = std::make_shared<CMatchColorSet>(1);
    StoreItemData line;
    line.Symbol = "2330";
    // This quantity serves as the cell that does not follow the quote; at the end it must still be
    // 1000.
    line.Cash.Pre = 1000;
    CStoreQueryOtherRec row(line, key, colors);
    auto* symbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(row.GetItem(SQC_ID));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetTooltip(), CString(key->GetID(0)));
    ASSERT_EQ(symbol->GetHyperlinksCount(), 1);
    EXPECT_EQ(symbol->GetHyperlinks()->GetAt(0)->m_nHyperTextLen, symbol->GetCaption(nullptr).GetLength())
        << "linked over the whole text";
    EXPECT_EQ(row.GetItem(SQC_PRICERT)->GetCaption(nullptr), GetLastPriceText(key).Text);
    EXPECT_EQ(row.GetItem(SQC_PRICECHANGERATIO)->GetCaption(nullptr), GetChangeRatioText(key).Text);

    const int change = key->GetField(78);
    const bool limit = IsAtLimitUp(key) || IsAtLimitDown(key);
    // Passed in as the row's ground: a cell without a mark must hand it back unchanged, and a
    // marked one must replace it.
    const COLORREF rowBk = colors->GetColor(142);
    for (int live : {SQC_PRICERT, SQC_PRICECHANGERATIO}) {
        CXTPReportRecordItem* cell = row.GetItem(live);
        // The default text colour (1, 2, 3) is not expected anywhere, so a row that merely passed
        // the default on would fail.
        const COLORREF text = row.GetItemTextColor(cell, nullptr, RGB(1, 2, 3));
        const COLORREF bk = row.GetItemBkColor(cell, rowBk);
        if (limit) {
            EXPECT_EQ(text, colors->GetColor(1)) << live;
            EXPECT_EQ(bk, colors->GetCellBkColor(IsAtLimitUp(key) ? kMatchClrLimitUpBack : kMatchClrLimitDownBack));
        } else {
            // The rule is the same as for fill rows but with its own colours: 145 for a rise, 146
            // for no change, 147 for a fall.
            EXPECT_EQ(text, colors->GetColor(change == 0 ? 146 : change > 0 ? 145 : 147)) << live;
            EXPECT_EQ(bk, rowBk) << live;
        }
    }
    EXPECT_EQ(row.GetItemTextColor(row.GetItem(SQC_CASHPRE), nullptr, RGB(1, 2, 3)), colors->GetColor(144));
    EXPECT_EQ(row.GetItemBkColor(row.GetItem(SQC_CASHPRE), rowBk), rowBk);
    // a new quote value rewritten into a live cell; other cells take none
    QuoteValueText quote;
    // The cell shows Text as it is given and does not format Value, hence 12345 next to "123.45".
    quote.Value = 12345;
    quote.Text = "123.45";
    // The result tells whether the cell changed: true for the first call, false when the same
    // quote comes again.
    EXPECT_TRUE(row.SetQuoteCell(SQC_PRICERT, quote));
    EXPECT_FALSE(row.SetQuoteCell(SQC_PRICERT, quote)) << "unchanged";
    EXPECT_EQ(row.GetItem(SQC_PRICERT)->GetCaption(nullptr), CString("123.45"));
    // A column that does not follow the quote refuses the value, and its number stays as it was.
    EXPECT_FALSE(row.SetQuoteCell(SQC_CASHPRE, quote));
    EXPECT_DOUBLE_EQ(dynamic_cast<CXTPReportRecordItemNumber*>(row.GetItem(SQC_CASHPRE))->GetValue(), 1000);
}

// The fills merged per order number on the quote service: the name from the
// quote with the id as tooltip, a fill price at limit-up on colour 3 with
// text colour 1 in both colour sets, the live price of quote field 48 in the
// change colour; a quote reaches only the rows of the visible page.
TEST_F(AcctRowsQuote, MergedViewMarksTheLimitsAndTakesQuotesOnTheVisiblePageOnly) {
    CStockKey* key = Key("2330.TW");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->IsQuoteValid());
    const int up = key->GetField(10);
    ASSERT_NE(up, QuoteValueText::kMissing);
    const int divisor = CReportRecordModel::GetPriceDivisor(ACCT_MARKET_TWSTOCK);
    // The records carry prices as whole numbers scaled by the divisor. Rounding is needed because
    // a floating product may end just below the whole number, and cutting it off would put the
    // price one step under the limit.
    const long long upDigits = std::llround(UnitsToPrice(key, up) * divisor);

    std::string block;
    int seq = 0, count = 0;
    // Adds one order as two records, "01" for the order and "88" for its fill. The fill alone has
    // the second quantity, the sequence number rises with each record, and count must match the
    // number of records in block, as LoadRecords is told it.
    auto add = [&](const std::string& no, const std::string& symbol, long long price) {
        for (const char* event : {"01", "88"}) {
            accttest::StockRec r;
            r.authNo = no;
            r.event = event;
            r.symbol = symbol;
            r.price = price;
            r.qty = 1;
            r.qty2 = std::string(event) == "88" ? 1 : 0;
            r.seq = ++seq;
            block += r.str();
            ++count;
        }
    };
    // ten symbols before 2330: its block comes last, below the first page
    for (int i = 0; i < 10; ++i) {
        // Each text fits its buffer of eight: "B0009" takes six characters with the closing zero,
        // "1109" five.
        char no[8], symbol[8];
        std::snprintf(no, sizeof no, "B%04d", i);
        std::snprintf(symbol, sizeof symbol, "11%02d", i);
        add(no, symbol, 10000);
    }
    // By order number A0001 would come before the B numbers; its block is expected last because
    // the blocks are ordered by symbol.
    add("A0001", "2330", upDigits);
    CReportRecordModel model;
    ASSERT_EQ(model.LoadRecords(block.data(), count, 128), 1);

    auto colors = std::make_shared<CMatchColorSet>(1);
    // A height of 160 is too small for all the rows, so the control needs a scroll bar and the
    // last block starts outside the page.
    CreateControl(700, 160, *colors);
    CReportFontSet fonts;
    CStockkeyPoolMgr pool;
    CMatchArrangeByAuthNoArranger view(ctrl, fonts);
    ASSERT_TRUE(view.InitColumns());
    ASSERT_TRUE(view.FillRows(model, pool, colors));
    ctrl.Populate();
    win32ui::PumpPendingMessages();
    EXPECT_EQ(colors->GetColorSetIndex(), 1) << "the colour set is restored";

    CXTPReportRecords* records = ctrl.GetRecords();
    ASSERT_EQ(records->GetCount(), 33) << "eleven blocks: a line, a buy subtotal, a blank line";
    // Ten blocks of three rows come before it, so row 30 is the fill line of 2330, followed by its
    // subtotal and its blank line.
    CXTPReportRecord* line = records->GetAt(30);
    // The view reads its quotes from the pool's key, so the expected name and prices are taken
    // from that one and not from the key of the fixture.
    CStockKey* pooled = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(line->GetItem(1)->GetCaption(nullptr), pooled->GetName());
    EXPECT_EQ(line->GetItem(1)->GetTooltip(), pooled->GetID());
    auto text = [&](int column) { return dynamic_cast<CAuthMatchReportRecordItemText*>(line->GetItem(column)); };
    ASSERT_NE(text(3), nullptr);
    // The items keep one text colour per colour set, so both lookups are compared, in the order of
    // the item's list.
    const std::vector<COLORREF> contrast{CMatchColorSet::LookupColor(1, true), CMatchColorSet::LookupColor(1, false)};
    EXPECT_EQ(text(3)->GetBackgroundColor(), colors->GetCellBkColor(3)) << "the fill price at limit-up";
    EXPECT_EQ(text(3)->GetColors(), contrast);
    EXPECT_EQ(text(2)->GetColors(),
              (std::vector<COLORREF>{CMatchColorSet::LookupColor(103, true), CMatchColorSet::LookupColor(103, false)}))
        << "a buy";
    CString last;
    ASSERT_GE(pooled->GetFieldString(48, last), 0);
    EXPECT_EQ(text(6)->GetCaption(nullptr), last);
    const int change = pooled->GetField(78);
    if (IsAtLimitUp(pooled)) {
        EXPECT_EQ(text(6)->GetBackgroundColor(), colors->GetCellBkColor(3));
        EXPECT_EQ(text(6)->GetColors(), contrast);
    } else if (!IsAtLimitDown(pooled)) {
        // The missing value is tested first, as it is an ordinary int and would otherwise be read
        // as a rise or a fall.
        const int id = change == QuoteValueText::kMissing ? 1 : change == 0 ? 111 : change > 0 ? 109 : 110;
        EXPECT_EQ(text(6)->GetColors(),
                  (std::vector<COLORREF>{CMatchColorSet::LookupColor(id, true), CMatchColorSet::LookupColor(id, false)}));
    }

    // the first page shows the first blocks only: a quote of 2330 changes nothing
    ASSERT_TRUE(ctrl.IsVScrollVisible());
    // The "x" marks the cell: it stays as long as no quote is written and gives way to the live
    // price once one is.
    text(6)->SetCaption("x");
    EXPECT_FALSE(view.HasSymbol(model, pool, "2330.TW"));
    view.UpdateQuote(model, pool, "2330.TW", colors);
    EXPECT_EQ(text(6)->GetCaption(nullptr), CString("x"));
    // at the bottom its rows are on the page
    ctrl.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    win32ui::PumpPendingMessages();
    // The same call was false at the top of the list; only the scroll position has changed since.
    EXPECT_TRUE(view.HasSymbol(model, pool, "2330.TW"));
    EXPECT_TRUE(view.UpdateQuote(model, pool, "2330.TW", colors));
    EXPECT_EQ(text(6)->GetCaption(nullptr), last);
    // every row, on the page or not, after a scroll
    text(6)->SetCaption("x");
    ctrl.SendMessage(WM_VSCROLL, SB_TOP, 0);
    // The list is back at the top, so row 30 is off the page again, yet this call reaches it,
    // unlike UpdateQuote before.
    EXPECT_TRUE(view.UpdateAllQuotes(model, pool, colors));
    EXPECT_EQ(text(6)->GetCaption(nullptr), last);
}

} // namespace

namespace {

// Replaces the source of the open lots: GetList returns the list the test fills and ignores the
// model, which can therefore stay empty.
class COIDetailTestArranger : public CFXOPTOIClassificationArranger {
public:
    using CFXOPTOIClassificationArranger::CFXOPTOIClassificationArranger;
    // Must be filled before FillRows, which also writes to its entries: the short symbol becomes
    // the quote id.
    OIPairList list;
    const OIPairList& GetList(const CReportRecordModel&) const override { return list; }
};

// Open lots of one contract: the name from its key, a lot bought at the
// limit-up price marked on colour 3 with text colour 1 in both colour sets,
// and one quote notification giving both rows the live price.
TEST_F(AcctRowsQuote, OpenLotsOfOneContractTakeItsNameLimitMarksAndLivePrice) {
    CStockKey* key = Key("2330.TW");
    ASSERT_NE(key, nullptr);
    const int up = key->GetField(10);
    ASSERT_NE(up, QuoteValueText::kMissing);
    auto colors = std::make_shared<CMatchColorSet>(1);
    CreateControl(900, 200, *colors);
    CReportFontSet fonts;
    CStockkeyPoolMgr pool;
    CReportRecordModel model;
    COIDetailTestArranger view(ctrl, fonts);
    // Two lots of the same contract, the first bought exactly at limit-up and the second 5 below
    // it in price, so one row is marked and the other keeps its normal colour.
    for (double price : {UnitsToPrice(key, up), UnitsToPrice(key, up) - 5}) {
        auto pair = std::make_shared<FXOPTOIPair>();
        pair->First = std::make_unique<FXOPTOIData>();
        pair->First->Symbol = "2330";
        pair->First->Side = 'B';
        pair->First->Market = 1;
        pair->First->Value2 = price;
        view.list.push_back(pair);
    }
    ASSERT_TRUE(view.FillRows(model, pool, colors));
    ctrl.Populate();
    EXPECT_EQ(view.list.front()->First->Symbol, CString("2330.TW")) << "the quote id is written back";
    CXTPReportRecords* records = ctrl.GetRecords();
    ASSERT_EQ(records->GetCount(), 2);
    CStockKey* pooled = pool.GetPoolStockKey("2330.TW");
    ASSERT_NE(pooled, nullptr);
    // Gives null when the cell holds another kind of item.
    auto cell = [&](int row, int column) {
        return dynamic_cast<CAuthMatchReportRecordItemText*>(records->GetAt(row)->GetItem(column));
    };
    ASSERT_NE(cell(0, 6), nullptr);
    EXPECT_EQ(cell(0, 1)->GetCaption(nullptr), pooled->GetName());
    const std::vector<COLORREF> contrast{CMatchColorSet::LookupColor(1, true), CMatchColorSet::LookupColor(1, false)};
    EXPECT_EQ(cell(0, 6)->GetBackgroundColor(), colors->GetCellBkColor(3)) << "bought at limit-up";
    EXPECT_EQ(cell(0, 6)->GetColors(), contrast);
    // The lot below the limit takes colour 241, again one entry for each colour set.
    EXPECT_EQ(cell(1, 6)->GetColors(),
              (std::vector<COLORREF>{CMatchColorSet::LookupColor(241, true), CMatchColorSet::LookupColor(241, false)}));

    CString last;
    ASSERT_GE(pooled->GetFieldString(48, last), 0);
    cell(0, 9)->SetValue(CString("x"));
    cell(1, 9)->SetValue(CString("x"));
    // Makes sure the marker is really shown; otherwise the later comparison with the live price
    // could pass without any update.
    ASSERT_EQ(cell(1, 9)->GetCaption(nullptr), CString("x"));
    EXPECT_TRUE(view.HasSymbol(model, pool, "2330.TW"));
    // One call for the symbol has to reach both rows, as they show the same contract.
    EXPECT_TRUE(view.UpdateQuote(model, pool, "2330.TW", colors));
    EXPECT_EQ(cell(0, 9)->GetCaption(nullptr), last);
    EXPECT_EQ(cell(1, 9)->GetCaption(nullptr), last);
}

// A two-leg order: the second leg's row takes that leg's name, link, live
// price and limits; the further fills alternate between the legs' symbols.
TEST_F(AcctRowsQuote, TwoLegRowsTakeEachLegsSymbolPriceAndLimits) {
    CStockKey* leg1 = Key("2330.TW");
    CStockKey* leg2 = Key("2317.TW");
    // Both quotes are needed, since prices and limits are taken from each leg's own key.
    ASSERT_TRUE(leg1 && leg2);
    ASSERT_TRUE(leg1->IsQuoteValid() && leg2->IsQuoteValid());
    ASSERT_NE(leg1->GetSymbolType(), 6) << "rows of this type carry no limit marks";
    auto colors = std::make_shared<CMatchColorSet>(1);
    CreateControl(900, 200, *colors);

    AuthMatchData rec;
    rec.AuthNo = "F0001";
    rec.Market = ACCT_MARKET_FUTSPREAD;
    rec.Symbol = "2330";
    rec.Leg2Symbol = "2317";
    rec.Side = 'B';
    rec.Leg1Side = 'B';
    rec.Status = ACCT_STATUS_PARTLY;
    rec.Price = UnitsToPrice(leg1, leg1->GetField(10));
    rec.Qty = 2;
    // The order's own line carries the first leg's fill, so the further fills begin with the
    // second leg.
    rec.FillPrice = UnitsToPrice(leg1, leg1->GetField(10));
    rec.FilledQty = 1;
    // The order of the prices follows the legs: second at its limit-down, first 5 units under its
    // limit-up, second 5 units under its limit-up. A row tied to the wrong leg would show the
    // wrong name and miss its mark.
    const double fills[] = {UnitsToPrice(leg2, leg2->GetField(11)), UnitsToPrice(leg1, leg1->GetField(10) - 5),
                            UnitsToPrice(leg2, leg2->GetField(10) - 5)};
    for (double price : fills) {
        AuthMatchData sub;
        sub.FillPrice = price;
        sub.FilledQty = 1;
        sub.Leg1Side = 'S';
        rec.SubLines.push_back(sub);
    }
    auto* row = new CMatchFutOptQueryRec(rec, leg1, leg2, colors);
    ctrl.AddRecord(row);
    for (int i = 0; i < MFC_COUNT; ++i) ctrl.AddColumn(new CXTPReportColumn(i, "欄", 60, FALSE));
    ctrl.Populate();

    CXTPReportRecords* children = row->GetChilds();
    ASSERT_TRUE(children && children->GetCount() == 3);
    auto child = [&](int i) { return static_cast<CMatchFutOptQueryRec*>(children->GetAt(i)); };
    EXPECT_EQ(child(0)->GetStockAttr(), leg2) << "the second leg from the first sub-line";
    EXPECT_EQ(child(1)->GetStockAttr(), leg1);
    EXPECT_EQ(child(2)->GetStockAttr(), leg2);
    auto* symbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(child(0)->GetItem(MFC_ID));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->GetCaption(nullptr), leg2->GetName());
    EXPECT_EQ(symbol->GetHyperlinksCount(), 1);
    // The live price goes by the row's own leg, so parent and child of one order show different
    // quotes.
    EXPECT_EQ(child(0)->GetItem(MFC_PRICE)->GetCaption(nullptr), GetLastPriceText(leg2).Text);
    EXPECT_EQ(row->GetItem(MFC_PRICE)->GetCaption(nullptr), GetLastPriceText(leg1).Text);
    // each fill price in its own leg's price text
    EXPECT_EQ(child(1)->GetItem(MFC_BIDPRICE)->GetCaption(nullptr), FormatPrice(fills[1], leg1, "%.2f"));
    EXPECT_EQ(child(2)->GetItem(MFC_BIDPRICE)->GetCaption(nullptr), FormatPrice(fills[2], leg2, "%.2f"));

    // limits by each row's own symbol: the order and its first fill at the
    // first leg's limit-up, the second leg's fill at its limit-down
    ctrl.ExpandAll();
    // After the expansion the children follow their parent, so row 0 is the order and row 1 its
    // first further fill; the asserts fix this before any colour is compared.
    CXTPReportRows* rows = ctrl.GetRows();
    ASSERT_GE(rows->GetCount(), 2);
    ASSERT_EQ(rows->GetAt(0)->GetRecord(), row);
    ASSERT_EQ(rows->GetAt(1)->GetRecord(), child(0));
    EXPECT_EQ(Metrics(rows->GetAt(0), MFC_ASKPRICE).clrBackground, colors->GetCellBkColor(kMatchClrLimitUpBack));
    EXPECT_EQ(Metrics(rows->GetAt(0), MFC_BIDPRICE).clrBackground, colors->GetCellBkColor(kMatchClrLimitUpBack));
    const XTP_REPORTRECORDITEM_METRICS down = Metrics(rows->GetAt(1), MFC_BIDPRICE);
    // The mark appears because the price is the second leg's limit-down; it is compared with that
    // leg's limits, not with those of the order's first symbol.
    EXPECT_EQ(down.clrBackground, colors->GetCellBkColor(kMatchClrLimitDownBack));
    EXPECT_EQ(down.clrForeground, colors->GetColor(kMatchClrContrastText));
    // without the second leg's symbol: its quote id, no link
    CMatchFutOptQueryRec bare(rec, leg1, nullptr, colors);
    auto* bareSymbol = dynamic_cast<CAuthMatchReportRecordItemProdID*>(
        static_cast<CMatchFutOptQueryRec*>(bare.GetChilds()->GetAt(0))->GetItem(MFC_ID));
    ASSERT_NE(bareSymbol, nullptr);
    EXPECT_EQ(bareSymbol->GetHyperlinksCount(), 0);
    // With no key to give a name, the caption is the quote id worked out from the leg's own symbol
    // text, and without a key there is nothing to link to.
    EXPECT_EQ(bareSymbol->GetCaption(nullptr), GetQuoteSymbolID("2317"));
}

} // namespace
