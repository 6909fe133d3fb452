// The broker's report texts as rows (without the quote service: codes stay
// as sent and prices are not formatted), the row store's order, bound and
// duplicates, the feed's lists and the text colours.
#include "trade/fillbar/matchreportcolors.h"
#include "trade/fillbar/matchreportmarquee.h"
#include "trade/fillbar/matchreportrow.h"

#include "resources/strings.h"
#include "resources/ui.h"
#include "win32/app.h"
#include "win32/wndtest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes text over the columns from at, first padding s with blanks when it is too short, so the
// replace never starts past the end. Other columns keep their content: putting "MXFF4     " at 21
// swaps the contract and nothing else.
void Put(std::string& s, size_t at, const std::string& text) {
    if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
    s.replace(at, text.size(), text);
}

// A stock report text: type, account, order number, market, side, code,
// price, quantity, date, time, serial.
std::string Stock(const char* type, const char* market, const char* side, const char* time, int serial = 1,
                  const char* qty = "00001000", const char* price = "00002500") {
    // The record is fixed-width, so everything starts as blanks and each field is put at its own
    // column. A value shorter than its field leaves blanks behind it. A longer one runs into the
    // next column, though a field written later covers the spill.
    std::string s(128, ' ');
    Put(s, 0, "10");
    Put(s, 2, type);
    Put(s, 4, "9800001");
    Put(s, 11, "A0001");
    Put(s, 16, market);
    Put(s, 17, "0");
    Put(s, 18, side);
    Put(s, 19, "2330  ");
    // Eight digits in hundredths: "00002500" is 25.00.
    Put(s, 25, price);
    Put(s, 33, qty);
    Put(s, 55, "20240605");
    Put(s, 63, time);
    // Eight digits and the terminator; the zero padding keeps the serial in columns 69 to 76.
    char n[9];
    std::snprintf(n, sizeof n, "%08d", serial);
    Put(s, 69, n);
    return s;
}

// A futures report text; a second leg when `leg2` is given.
std::string Futures(const char* type, const char* time, const char* leg2 = nullptr) {
    // The same scheme as the stock text but with other columns: the codes are ten wide and the
    // prices are ten digits in thousandths, so "0018000000" is 18000.
    std::string s(128, ' ');
    Put(s, 0, "11");
    Put(s, 2, "F");
    Put(s, 3, type);
    Put(s, 5, "9800001");
    Put(s, 12, "F0001");
    Put(s, 17, "B");
    Put(s, 18, "0");
    Put(s, 19, "R");
    Put(s, 20, "0");
    Put(s, 21, "TXFF4     ");
    Put(s, 31, "B");
    Put(s, 32, "0018000000");
    // Without a second leg columns 42 to 62 stay blank. With one, leg2 should be padded to ten
    // characters like the first code; the quantity, date, time and serial that follow are written
    // once for both legs.
    if (leg2) {
        Put(s, 42, leg2);
        Put(s, 52, "S");
        Put(s, 53, "0018100000");
    }
    Put(s, 63, "0002");
    Put(s, 72, "20240605");
    Put(s, 80, time);
    Put(s, 86, "00000001");
    return s;
}

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

class Rows : public ::testing::Test {
protected:
    // The rows take their report, side and market-order texts from the string resources, and the
    // expectations load the same strings through Str, so the application and the loaders must be
    // in place before a test body runs.
    void SetUp() override {
        win32ui::EnsureTestApplication();
        sorvik::res::InstallResourceLoaders();
    }
    // A record of one stream with the given texts, all new.
    CMatchReportMessage Message(const std::vector<std::string>& texts, int first = 0) {
        // The message only points at the fixture's one array, and each call refills it. Hand a
        // message to a store before calling again, or it will show the later texts.
        items.RemoveAll();
        for (const std::string& t : texts) items.Add(t.c_str());
        CMatchReportMessage m;
        m.msgId = "TS";
        m.msgKey = "9800001";
        m.items = &items;
        m.firstNew = first;
        // Counts the texts from first to the end: three texts with first = 1 announce two new
        // ones.
        m.newCount = static_cast<int>(texts.size()) - first;
        return m;
    }
    CStringArray items;
};

// The cases vary type, market and side together. The fill "88" sold gives side class 2, while the
// other types give 3 for B and 4 for S. Markets "0" and "1" group the quantity as "1,000"; "2" and
// "3" show it as "@1000". A stock time of "000000" leaves the time text empty.
TEST_F(Rows, StockTextsGiveTheirFields) {
    struct Case {
        const char* type;
        const char* market;
        const char* side;
        const char* time;
        UINT report;
        int sideClass;
        const char* timeText;
        const char* quantity;
        int marketCode;
    } cases[] = {
        {"01", "0", "B", "093015", 47456, 3, "09:30:15", "1,000", 3},
        {"88", "2", "S", "133000", 47457, 2, "13:30:00", "@1000", 1},
        {"04", "1", "B", "000000", 47458, 3, "", "1,000", 2},
        {"03", "3", "S", "101010", 47459, 4, "10:10:10", "@1000", 9},
    };
    for (const Case& c : cases) {
        CMatchReportRow row;
        const std::string text = Stock(c.type, c.market, c.side, c.time);
        // The second argument comes back as itemIndex, and the null last argument stands for
        // having no quote service.
        ASSERT_TRUE(ParseStockReport(text.c_str(), 4, "TS", row, nullptr)) << c.type;
        EXPECT_STREQ(row.reportText.GetString(), Str(c.report).GetString()) << c.type;
        EXPECT_EQ(row.sideClass, c.sideClass) << c.type;
        EXPECT_STREQ(row.timeText.GetString(), c.timeText) << c.type;
        EXPECT_STREQ(row.quantityText.GetString(), c.quantity) << c.type;
        EXPECT_EQ(row.marketCode, c.marketCode) << c.type;
        EXPECT_STREQ(row.accountText.GetString(), "9800001");
        EXPECT_STREQ(row.orderNo.GetString(), "A0001");
        EXPECT_STREQ(row.symbol.GetString(), "2330");
        EXPECT_EQ(row.date, 20240605);
        EXPECT_EQ(row.itemIndex, 4);
        EXPECT_EQ(row.price, kMatchReportMissingPrice) << "no quote library: no price";
        EXPECT_TRUE(row.priceText.IsEmpty());
    }
    CMatchReportRow market;
    // The all-zero price gets its text from the resources, so it needs no quote service, unlike
    // the priced texts above, whose price text stays empty.
    ASSERT_TRUE(ParseStockReport(Stock("01", "0", "B", "093015", 1, "00001000", "00000000").c_str(), 0, "TS", market, nullptr));
    EXPECT_STREQ(market.priceText.GetString(), Str(37229).GetString()) << "price 0 is a market order";
    CMatchReportRow unknown;
    // An unknown type returns false only after part of the row has been filled, so a caller must
    // go by the result and not by whether the row looks empty.
    EXPECT_FALSE(ParseStockReport(Stock("07", "0", "B", "093015").c_str(), 0, "TS", unknown, nullptr));
    EXPECT_TRUE(unknown.reportText.IsEmpty());
    EXPECT_STREQ(unknown.timeText.GetString(), "09:30:15") << "the fields before the type stay";
}

TEST_F(Rows, FuturesTextsGiveOneRowPerLeg) {
    CMatchReportRow leg;
    // Leg index 0 reads the first code, side and price. Midnight is shown here, whereas a stock
    // text with the same time gives an empty time text.
    ASSERT_TRUE(ParseFutOptLeg(Futures("01", "000000").c_str(), 0, 0, "TF", leg, nullptr));
    EXPECT_STREQ(leg.timeText.GetString(), "00:00:00") << "leg 1 always has its time";
    EXPECT_EQ(leg.marketCode, 5);
    EXPECT_STREQ(leg.symbol.GetString(), "TXFF4");
    EXPECT_STREQ(leg.priceText.GetString(), "18000") << "without the quote library: thousandths";
    EXPECT_STREQ(leg.quantityText.GetString(), "2");
    EXPECT_NE(leg.sideText.Find(Str(47478 + 2)), -1) << "the order kind R";

    CMatchReportRowStore store;
    // One text with a second leg becomes two rows, the first leg above the second. The second
    // takes its code from column 42 and its price from column 53: "0018100000" in thousandths is
    // 18100.
    store.AddMessage(Message({Futures("88", "100000", "TXFG4     ")}), nullptr);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.RowAt(1)->secondLeg, 1);
    EXPECT_STREQ(store.RowAt(1)->symbol.GetString(), "TXFG4");
    EXPECT_STREQ(store.RowAt(1)->priceText.GetString(), "18100") << "a fill's second leg has its price";

    CMatchReportFillStore feed;
    feed.AddMessage(Message({Futures("88", "100000", "TXFG4     ")}), nullptr);
    ASSERT_EQ(feed.GetLatestCount(), 1) << "the feed makes one row of both legs";
    // The joined text is the first code and its string, a slash, then the second code and its
    // string.
    EXPECT_STREQ(feed.Latest().GetAt(0)->symbolText.GetString(), (CString("TXFF4") + Str(47481) + "/TXFG4" + Str(47482)).GetString());
}

// A quote service that knows the codes "2330" and "TXFF4" with the given
// decimals and reference prices of the texts' day.
class KnownSymbols : public IMatchReportSymbols {
public:
    KnownSymbols(int decimals, int ref1, int ref2) : m_decimals(decimals), m_ref1(ref1), m_ref2(ref2) {}
    // The comparison is exact, so the parser has to strip the blanks that pad a code in the texts
    // before asking. "2330" gives "2330.TW"; for any other code than the two known ones id is left
    // untouched.
    BOOL ToSymbolId(const CString& code, CString& id) override {
        if (code != "2330" && code != "TXFF4") return FALSE;
        id = code + (code == "2330" ? ".TW" : ".TF");
        return TRUE;
    }
    BOOL GetDecimals(const CString&, int& decimals) override {
        decimals = m_decimals;
        return TRUE;
    }
    // Prints the bare integer without a decimal point, so a test can compare the price text
    // directly with the scaled value.
    CString FormatPrice(const CString&, int value) override {
        CString t;
        t.Format("%d", value);
        return t;
    }
    BOOL GetRefPrices(const CString&, int& day, int& ref1, int& ref2) override {
        // The same day that Stock and Futures write into their texts.
        day = 20240605;
        ref1 = m_ref1;
        ref2 = m_ref2;
        return TRUE;
    }
    CString GetCaption(const CString& id) override { return id; }

private:
    int m_decimals, m_ref1, m_ref2;
};

TEST_F(Rows, PricesTakeTheSymbolsDecimalsLikeItsReferencePrices) {
    struct Case {
        bool futures;
        int decimals;
        int price;
    } cases[] = {{false, 2, 2500}, {false, 1, 250}, {false, 0, 25},
                 {true, 3, 18000000}, {true, 2, 1800000}, {true, 0, 18000}};
    for (const Case& c : cases) {
        // The first reference price equals the expected scaled price and the second is one higher,
        // so the check on refPrice1 fails if the two are swapped or if the price stays in the
        // text's own unit. With one decimal, 2500 hundredths must become 250.
        KnownSymbols symbols(c.decimals, c.price, c.price + 1);
        CMatchReportRow row;
        const std::string text = c.futures ? Futures("88", "100000") : Stock("88", "0", "B", "100000");
        ASSERT_TRUE(c.futures ? ParseFutOptLeg(text.c_str(), 0, 0, "T", row, &symbols)
                              : ParseStockReport(text.c_str(), 0, "T", row, &symbols));
        EXPECT_EQ(row.price, c.price) << c.futures << " " << c.decimals;
        EXPECT_STREQ(row.priceText.GetString(), std::to_string(c.price).c_str()) << c.futures << " " << c.decimals;
        EXPECT_EQ(row.refPrice1, row.price) << "the limit price is recognised";
    }
    // This service would give 0 decimals, but it does not know "MXFF4", so no scaling may happen.
    // The price shows the difference: scaled it would be 18000, unscaled it is 18000000. The text
    // reads "18000" either way.
    KnownSymbols none(0, 0, 0);
    CMatchReportRow unknown;
    std::string text = Futures("88", "100000");
    Put(text, 21, "MXFF4     ");
    ASSERT_TRUE(ParseFutOptLeg(text.c_str(), 0, 0, "T", unknown, &none));
    EXPECT_EQ(unknown.price, 18000000) << "an unknown contract keeps the price as sent";
    EXPECT_STREQ(unknown.priceText.GetString(), "18000");
}

TEST_F(Rows, TheStoreKeepsTimeOrderWithoutDuplicates) {
    CMatchReportRowStore store;
    // The texts arrive as 09:00, 10:00, 09:30 and must be stored as 10:00, 09:30, 09:00. Times are
    // kept as plain numbers, so "090000" is 90000.
    store.AddMessage(Message({Stock("01", "0", "B", "090000", 1), Stock("01", "0", "B", "100000", 2),
                              Stock("01", "0", "B", "093000", 3)}),
                     nullptr);
    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.RowAt(0)->time, 100000);
    EXPECT_EQ(store.RowAt(2)->time, 90000);
    // the same report again is dropped; another quantity at the same time is not
    store.AddMessage(Message({Stock("01", "0", "B", "100000", 2)}), nullptr);
    EXPECT_EQ(store.GetCount(), 3);
    // Type, time and serial all match a stored row, so for an order report the quantity is part of
    // what makes it a duplicate. The fills below differ in quantity too, yet count as one.
    store.AddMessage(Message({Stock("01", "0", "B", "100000", 2, "00002000")}), nullptr);
    EXPECT_EQ(store.GetCount(), 4);
    EXPECT_EQ(store.RowAt(0)->quantity, 2000) << "the newest arrival first";
    // fills with one serial are one report whatever the quantity
    store.AddMessage(Message({Stock("88", "0", "B", "100000", 9, "00001000")}), nullptr);
    store.AddMessage(Message({Stock("88", "0", "B", "100000", 9, "00003000")}), nullptr);
    EXPECT_EQ(store.GetCount(), 5);
    // a stock text of an unknown market ends the record
    store.RemoveAll();
    // The third text is well formed but is never reached, so only the first gives a row. A text
    // that is too short is merely skipped, as the next test shows.
    store.AddMessage(Message({Stock("01", "0", "B", "090000", 1), Stock("01", "7", "B", "090100", 2),
                              Stock("01", "0", "B", "090200", 3)}),
                     nullptr);
    EXPECT_EQ(store.GetCount(), 1);
}

TEST_F(Rows, AShortOrEmptyTextIsSkippedAndTheRecordGoesOn) {
    // Texts that stop before the market character, before the serial, or
    // are empty give no row; the reports after them still come, in the
    // store and in the feed.
    const std::vector<std::string> texts = {Stock("01", "0", "B", "090000", 1), "1001",
                                            Stock("01", "0", "B", "090100", 2).substr(0, 60), "",
                                            Stock("01", "0", "B", "090200", 3)};
    // "1001" ends long before the market at column 16, and the 60-character text breaks off inside
    // the date, which starts at 55. Serials 1 and 3 are left, the later time first.
    CMatchReportRowStore store;
    store.AddMessage(Message(texts), nullptr);
    ASSERT_EQ(store.GetCount(), 2);
    EXPECT_EQ(store.RowAt(0)->serial, 3);
    EXPECT_EQ(store.RowAt(1)->serial, 1);
    CMatchReportFillStore feed;
    feed.AddMessage(Message(texts), nullptr);
    EXPECT_EQ(feed.GetLatestCount(), 2);
}

TEST_F(Rows, TheStoreHoldsThreeHundredRows) {
    CMatchReportRowStore store;
    // The times run from 09:00:00 to 09:04:59, one second apart, so no row is a duplicate and each
    // new one belongs at the front.
    for (int i = 0; i < 300; ++i) {
        char t[7];
        std::snprintf(t, sizeof t, "%02d%02d%02d", 9 + i / 3600, i / 60 % 60, i % 60);
        ASSERT_TRUE(store.InsertRow([&] {
            CMatchReportRow r;
            ParseStockReport(Stock("01", "0", "B", t, i + 1).c_str(), i, "TS", r, nullptr);
            return r;
        }()));
    }
    ASSERT_EQ(store.GetCount(), 300);
    CMatchReportRow newer, older;
    ParseStockReport(Stock("01", "0", "B", "140000", 999).c_str(), 0, "TS", newer, nullptr);
    ParseStockReport(Stock("01", "0", "B", "080000", 998).c_str(), 0, "TS", older, nullptr);
    // Keeps the value, not the row, because the next insert changes what position 299 holds:
    // 09:00:00 leaves and 09:00:01 moves there.
    const int oldest = store.RowAt(299)->time;
    EXPECT_TRUE(store.InsertRow(newer));
    EXPECT_EQ(store.GetCount(), 300);
    EXPECT_EQ(store.RowAt(0)->time, 140000);
    EXPECT_NE(store.RowAt(299)->time, oldest) << "the oldest left";
    // In a full store a row that would sort behind the last one is refused, and the result tells
    // the caller so.
    EXPECT_FALSE(store.InsertRow(older)) << "older than all 300";
}

TEST_F(Rows, WithdrawnItemsAndAccountsLeave) {
    CMatchReportRowStore store;
    store.AddMessage(Message({Stock("01", "0", "B", "090000", 1), Stock("01", "0", "B", "090100", 2),
                              Stock("01", "0", "B", "090200", 3), Stock("01", "0", "B", "090300", 4)}),
                     nullptr);
    CMatchReportMessage m = Message({});
    // A message may carry withdrawals alone: there is no text array and newCount is 0. The
    // withdrawn numbers are matched against the rows' itemIndex, not against their serials.
    m.items = nullptr;
    m.withdrawn = {3};
    store.AddMessage(m, nullptr);
    ASSERT_EQ(store.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NE(store.RowAt(i)->itemIndex, 3);
    CStringArray ids, accounts;
    ids.Add("TS");
    accounts.Add("1234567");
    // A row leaves only if both its message id and its account are listed; here the id matches and
    // the account does not.
    store.RemoveByIdAndKey(ids, accounts, TRUE);
    EXPECT_EQ(store.GetCount(), 3) << "another account's rows only";
    accounts.Add("9800001");
    // The lists are not paired by position: the single id also goes with the second account.
    store.RemoveByIdAndKey(ids, accounts, TRUE);
    EXPECT_EQ(store.GetCount(), 0);
}

TEST_F(Rows, TheFeedKeepsTenAndHandsOutAPlaceholderWhenEmpty) {
    CMatchReportFillStore feed;
    // An empty feed still hands out a row, so the strip has something to show.
    CMatchReportRow first = feed.NextRow();
    EXPECT_STREQ(first.extraText.GetString(), Str(47461).GetString());
    std::vector<std::string> texts;
    for (int i = 0; i < 12; ++i) {
        char t[7];
        std::snprintf(t, sizeof t, "0900%02d", i);
        texts.push_back(Stock("01", "0", "B", t, i + 1));
    }
    feed.AddMessage(Message(texts), nullptr);
    // Of the twelve reports from 09:00:00 to 09:00:11 the two oldest are dropped.
    EXPECT_EQ(feed.GetLatestCount(), 10);
    EXPECT_EQ(feed.NextRow().time, 90011) << "the newest first";
    CMatchReportRowList list;
    // The limit of ten belongs to the feed, not to the list, which takes all 25. Without its tail
    // (24) and its head (0) it holds serials 1 to 23, so position 22 is serial 23.
    for (int i = 0; i < 25; ++i) {
        CMatchReportRow r;
        r.serial = i;
        list.AddTail(r);
    }
    list.RemoveTail();
    EXPECT_EQ(list.RemoveHead().serial, 0);
    EXPECT_EQ(list.GetCount(), 23);
    EXPECT_EQ(list.GetAt(22)->serial, 23);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
}

// The strip's items take the next rows from the last item to the first; an
// empty array or a missing item takes none.
TEST_F(Rows, TheFeedFillsTheStripsItemsFromTheLast) {
    CMatchReportFillStore feed;
    CMatchReportMarqueeItem a, b, c;
    EXPECT_FALSE(feed.FillItems({}));
    // The empty feed would have given a placeholder with an extra text, so the empty text in a
    // shows that the call was refused before any item was filled.
    EXPECT_FALSE(feed.FillItems({&a, nullptr}));
    EXPECT_TRUE(a.GetRecord().extraText.IsEmpty()) << "nothing taken when one item is missing";
    feed.AddMessage(Message({Stock("01", "0", "B", "090001", 1), Stock("01", "0", "B", "090002", 2),
                             Stock("01", "0", "B", "090003", 3)}),
                    nullptr);
    ASSERT_EQ(feed.GetPendingCount(), 3);
    // Two of the three waiting rows go out, 09:00:03 to b and 09:00:02 to a, which leaves
    // 09:00:01.
    EXPECT_TRUE(feed.FillItems({&a, &b}));
    EXPECT_EQ(b.GetRecord().time, 90003) << "the last item takes the newest";
    EXPECT_EQ(a.GetRecord().time, 90002);
    EXPECT_EQ(feed.GetPendingCount(), 1);
    // c takes the last waiting row. The feed then starts over from its latest rows, newest first,
    // so b and a get the same reports as before.
    EXPECT_TRUE(feed.FillItems({&a, &b, &c}));
    EXPECT_EQ(c.GetRecord().time, 90001);
    EXPECT_EQ(b.GetRecord().time, 90003) << "then the latest rows again";
    EXPECT_EQ(a.GetRecord().time, 90002);
}

// Needs no fixture, as no resource string is read. The value is divided by ten for each decimal
// the symbol has fewer than the text: 18000000 with base 3 and 2 decimals gives 1800000. All six
// cases divide evenly.
TEST(RowPrices, ScaledToTheSymbolsDecimals) {
    struct Case {
        int value, base, decimals, result;
    } cases[] = {{2500, 2, 2, 2500}, {2500, 2, 1, 250}, {2500, 2, 0, 25}, {18000000, 3, 3, 18000000},
                 {18000000, 3, 2, 1800000}, {18000000, 3, 0, 18000}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleReportPrice(c.value, c.base, c.decimals), c.result) << c.value << " " << c.decimals;
}

// Style 6 and column 0 both give 0, which as a colour is black. The two magentas differ by one in
// green, so neither entry can pass for the other.
TEST(RowColors, ByStyleColumnAndSide) {
    struct Case {
        int style, column, side;
        COLORREF color;
    } cases[] = {
        {0, 1, 1, RGB(255, 0, 0)},     {0, 1, 4, RGB(199, 225, 157)}, {2, 4, 3, RGB(0, 168, 235)},
        {5, 7, 1, RGB(98, 98, 98)},    {5, 7, 3, RGB(255, 1, 255)},   {0, 7, 2, RGB(255, 0, 255)},
        {3, 2, 2, RGB(0, 159, 60)},    {6, 1, 1, 0},                  {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no style carries over from the one before.
        CMatchReportColors colors;
        colors.SetStyle(c.style);
        EXPECT_EQ(colors.GetTextColor(c.column, c.side), c.color) << c.style << " " << c.column << " " << c.side;
    }
}

} // namespace
