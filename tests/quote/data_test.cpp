// Stored data, information tables, extended attributes, derivatives, rankings,
// news and the night session, read through the quote data library.
#include "quote_fixture.h"

#include <cmath>

using quotetest::kDate;
using quotetest::QuoteFixture;

namespace {

struct ExtCase {
    const char* text;
    const char* item;
    bool found;
    const char* value;
};

TEST(ExtendedAttributes, ItemsAreParsed) {
    const ExtCase cases[] = {
        {"V1=TXO;V2=2024;V4=C", "V4", true, "C"},   {"V1=TXO;V2=2024;V4=C", "v2", true, "2024"},
        {"V1=2330.TW,2317.TW", "V1", true, "2330.TW,2317.TW"}, {"V1=;V2=x", "V1", true, ""},
        {"V10=x", "V1", false, ""},                  {"", "V1", false, ""},
    };
    for (const ExtCase& c : cases) {
        CString v = "stale";
        EXPECT_EQ(CStockKey::ParseExtAttr(c.text, c.item, v) != FALSE, c.found) << c.text << " " << c.item;
        EXPECT_EQ(v, c.value) << c.text;
    }
    CString v;
    EXPECT_FALSE(CStockKey::ParseExtAttr(nullptr, "V1", v));
}

class QuoteData : public QuoteFixture {};

TEST_F(QuoteData, StoredDataArrivesWithANotification) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.UpdateDBData(DB_PRICE_LEVELS, ""));
    int n = key.GetDBItemCount(DB_PRICE_LEVELS, "");
    ASSERT_GE(n, 8);
    const CStringArray* first = key.GetDBItemStringArrayAt(DB_PRICE_LEVELS, 0, "");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSize(), 2);
    EXPECT_EQ(first->GetAt(0), "REF");
    CString ref;
    key.GetFieldString(FID_REF, ref);
    EXPECT_EQ(first->GetAt(1), ref) << "the reference level is the quote's reference price";
    CStringArray names;
    ASSERT_TRUE(CStockKey::GetInfoStringArray(INFO_LEVEL_NAMES, "CDP", names, nullptr, 2));
    EXPECT_EQ(names.GetAt(1), "CDP");
    EXPECT_EQ(key.GetDBItemStringArrayAt(DB_PRICE_LEVELS, n, ""), nullptr);
    EXPECT_FALSE(key.UpdateDBData(999, "")) << "an unknown data kind";

    notes.clear();
    VDPump();
    bool found = false;
    for (const auto& note : notes) {
        void* rec = nullptr;
        int code = 0;
        VDGetNotify(note.handle, &rec, &code, note.kind);
        if (code != VDS_DB_DATA) continue;
        int16_t kind = 0;
        std::memcpy(&kind, static_cast<char*>(rec) + VDS_OFS_KIND16, 2);
        int32_t date = 0;
        std::memcpy(&date, static_cast<char*>(rec) + VDS_OFS_DATE, 4);
        EXPECT_EQ(SymbolOf(rec), "2330.TW");
        EXPECT_EQ(kind, DB_PRICE_LEVELS);
        EXPECT_EQ(date, kDate);
        found = true;
    }
    EXPECT_TRUE(found);

    ASSERT_TRUE(key.UpdateDBData(DB_DAILY_60, ""));
    ASSERT_EQ(key.GetDBItemCount(DB_DAILY_60, ""), 60);
    EXPECT_EQ(key.GetDBItemStringArrayAt(DB_DAILY_60, 59, "")->GetAt(0), "20240604") << "the day before today";
}

TEST_F(QuoteData, InformationTablesAndExtendedAttributes) {
    ASSERT_TRUE(CStockKey::AddInfoData(INFO_OPTION_PRODUCTS));
    const CArray<CStringArray>* products = CStockKey::GetInfoArray(INFO_OPTION_PRODUCTS);
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(products->GetSize(), 1);
    EXPECT_EQ(products->GetAt(0).GetAt(4), "TXO");
    EXPECT_FALSE(CStockKey::AddInfoData(63)) << "an unknown table";
    EXPECT_NE(CStockKey::GetInfoArray(INFO_SECTORS), nullptr);

    CStockKey index("TSE23.TW");
    CString members;
    ASSERT_TRUE(index.GetExtAttrField(EXTATTR_MEMBERS, "V1", members));
    EXPECT_NE(members.Find("2330.TW"), -1);
    CString none;
    EXPECT_FALSE(index.GetExtAttrField(EXTATTR_OPTION, "V4", none));
    int count = 0;
    const void* exch = CStockKey::GetExchInfo(&count);
    ASSERT_NE(exch, nullptr);
    EXPECT_GE(count, 5);
    EXPECT_EQ(static_cast<const QVExchRecord*>(exch)[0].exchId, 1);
}

TEST_F(QuoteData, OptionValuesFollowTheUnderlying) {
    // the at-the-money call of the nearest month
    void* recs = nullptr;
    int n = 0;
    ASSERT_TRUE(VDGetGroupSymbol("OPT", "", &recs, &n, 1));
    ASSERT_GT(n, 10);
    std::string id;
    CStockKey index("TSE.TW");
    double spot = index.GetField(FID_PRICE) / 100.0;
    double best = 1e9;
    int nearest = INT32_MAX;
    for (int i = 0; i < n; ++i) {
        CStockKey k(static_cast<const SymbolInfo*>(recs)[i].id);
        CString right;
        k.GetExtAttrField(EXTATTR_OPTION, "V4", right);
        if (right != "C") continue;
        int expiry = k.GetField(FID_LAST_TRADING_DATE);
        double d = std::fabs(k.GetField(FID_STRIKE) / 10.0 - spot);
        if (expiry < nearest || (expiry == nearest && d < best)) {
            nearest = expiry;
            best = d;
            id = k.GetID().str();
        }
    }
    VDFree(recs);
    CStockKey opt(id.c_str());
    ASSERT_TRUE(opt.IsQuoteValid()) << id;
    CString text;
    std::vector<double> params;
    double delta = opt.GetOptFieldString(FID_OPT_DELTA, params, &index, text);
    EXPECT_GT(delta, 0.2);
    EXPECT_LT(delta, 0.8);
    double theory = opt.GetOptFieldString(FID_OPT_THEORY, params, &index, text);
    EXPECT_GT(theory, 0);
    double iv = opt.GetOptFieldString(FID_OPT_IMPLIED_VOL, params, &index, text);
    ASSERT_NE(iv, QV_MISSING_DBL);
    EXPECT_GT(iv, 0.05);
    EXPECT_LT(iv, 0.6);
    CStockKey stock("2330.TW");
    EXPECT_EQ(stock.GetOptFieldString(FID_OPT_DELTA, params, &index, text), QV_MISSING_DBL) << "not an option";
    EXPECT_EQ(text, "--");
}

TEST_F(QuoteData, RankingsAreTickRowsOfPseudoSymbols) {
    // The Shanghai shares with the most lots waiting on the bid side.
    CStockKey rank("01AB.SH");
    ASSERT_TRUE(rank.IsBound()) << rank.GetLastError().GetString();
    EXPECT_EQ(rank.GetSymbolType(), 5);
    int rows = rank.GetTickCurrentIndex(TICK_TRADE);
    ASSERT_GE(rows, 5);
    EXPECT_LE(rows, 30);
    for (int i = 1; i < rows; ++i)
        EXPECT_GE(rank.GetTickField(TICK_TRADE, i - 1, FID_VOLUME), rank.GetTickField(TICK_TRADE, i, FID_VOLUME));
    EXPECT_GT(rank.GetTickField(TICK_TRADE, 0, FID_RANK_VALUE), 0) << "orders";
    EXPECT_GT(rank.GetTickField(TICK_TRADE, 0, FID_RANK_ASK), 0) << "amount";
    EXPECT_GE(rank.GetTickField(TICK_TRADE, 0, FID_RANK_BID), 1) << "its scale";
    CString code;
    rank.GetTickFieldString(TICK_TRADE, 0, FID_CODE, code);
    EXPECT_EQ(code.GetLength(), 6);
    CStockKey top((code + ".SH").GetString());
    ASSERT_TRUE(top.IsBound());
    EXPECT_EQ(top.GetExchID(), 8);

    // Shenzhen's largest single cancelled ask orders: a time, a price above
    // the share's last price and lots in rank order.
    CStockKey cancels("03BA.SH");
    rows = cancels.GetTickCurrentIndex(TICK_TRADE);
    ASSERT_GE(rows, 5);
    for (int i = 1; i < rows; ++i)
        EXPECT_GE(cancels.GetTickField(TICK_TRADE, i - 1, FID_VOLUME), cancels.GetTickField(TICK_TRADE, i, FID_VOLUME));
    CString time;
    cancels.GetTickFieldString(TICK_TRADE, 0, FID_RANK_NAME, time);
    EXPECT_EQ(time.GetLength(), 8);
    EXPECT_LE(time, CString("10:00:00"));
    cancels.GetTickFieldString(TICK_TRADE, 0, FID_CODE, code);
    CStockKey cancelled((code + ".SZ").GetString());
    ASSERT_TRUE(cancelled.IsBound());
    EXPECT_EQ(cancelled.GetExchID(), 9);
    EXPECT_GT(cancels.GetTickField(TICK_TRADE, 0, FID_PRICE), 0);

    // The accumulated cancellations of a share are at least its largest one.
    CStockKey acc("04BA.SH");
    ASSERT_GE(acc.GetTickCurrentIndex(TICK_TRADE), 1);
    EXPECT_GE(acc.GetTickField(TICK_TRADE, 0, FID_VOLUME), cancels.GetTickField(TICK_TRADE, 0, FID_VOLUME));

    // Industries by turnover, their members in tick kind 28 in the same order.
    CStockKey industries("02A.SH");
    rows = industries.GetTickCurrentIndex(TICK_TRADE);
    ASSERT_EQ(rows, 3);
    int members = 0;
    for (int i = 0; i < rows; ++i) members += industries.GetTickField(TICK_TRADE, i, FID_RANK_MEMBERS);
    EXPECT_EQ(members, 9);
    EXPECT_EQ(industries.GetTickCurrentIndex(28), members);
    int64_t sum = 0;
    for (int k = 0; k < industries.GetTickField(TICK_TRADE, 0, FID_RANK_MEMBERS); ++k)
        sum += industries.GetTickField(28, k, FID_VOLUME);
    EXPECT_NEAR(static_cast<double>(sum), industries.GetTickField(TICK_TRADE, 0, FID_VOLUME), 3.0);

    notes.clear();
    Run(15);
    bool reloaded = false;
    for (const auto& note : notes) {
        void* rec = nullptr;
        int code6 = 0;
        VDGetNotify(note.handle, &rec, &code6, note.kind);
        if (code6 == VDS_TICK_RELOAD && SymbolOf(rec) == "01AB.SH") reloaded = true;
    }
    EXPECT_TRUE(reloaded) << "a new ranking replaces the rows";
}

TEST_F(QuoteData, TheFuturesNightSessionBelongsToTheNextTradeDate) {
    clock.Set(sim::ExchangeMs(kDate, 16 * 3600));
    CStockKey fut("TX00.TF");
    ASSERT_TRUE(fut.IsBound());
    EXPECT_EQ(fut.GetTradingDate(), 20240606);
    EXPECT_EQ(fut.GetField(FID_FIRST_DAY), kDate);
    EXPECT_GT(fut.GetTickCurrentIndex(TICK_TRADE), 0) << "the night session has begun";
    int t = fut.GetTickField(TICK_TRADE, 0, FID_TIME);
    EXPECT_EQ(t, 15 * 3600) << "its first trade at 15:00";
    EXPECT_EQ(fut.GetSegDate(t), kDate);
    EXPECT_EQ(fut.GetTradeTime(0), 15000500);
    EXPECT_EQ(fut.GetTradeTime(1), 8451345);
    EXPECT_NE(fut.GetReadID(), fut.GetID()) << "a continuous month reads as its contract";
}

} // namespace

TEST_F(QuoteData, ShanghaiAndShenzhenSharesPublishTheirSingleOrders) {
    CStockKey share("600000.SH");
    ASSERT_TRUE(share.IsBound()) << share.GetLastError().GetString();
    EXPECT_EQ(share.GetExchID(), 8);
    EXPECT_EQ(share.GetSymbolType(), 1);
    Run(300);
    share.UpdateTick(TICK_SINGLE_ORDERS, 0, 0);
    const int rows = share.GetTickCurrentIndex(TICK_SINGLE_ORDERS);
    ASSERT_GT(rows, 2);
    int last = 0;
    for (int i = 0; i < rows; ++i) {
        EXPECT_EQ(share.GetTickField(TICK_SINGLE_ORDERS, i, FID_NOTE_TRADE), i) << "the list position";
        EXPECT_GT(share.GetTickField(TICK_SINGLE_ORDERS, i, FID_PRICE), 0);
        EXPECT_GT(share.GetTickField(TICK_SINGLE_ORDERS, i, FID_VOLUME), 0);
        const int t = share.GetTickField(TICK_SINGLE_ORDERS, i, FID_TIME);
        EXPECT_GE(t, last);
        last = t;
    }
    CStockKey shenzhen("000002.SZ");
    ASSERT_TRUE(shenzhen.IsBound());
    EXPECT_EQ(shenzhen.GetExchID(), 9);
    EXPECT_GT(shenzhen.GetTickCurrentIndex(TICK_SINGLE_ORDERS), 0);
    CStockKey taiwan("2330.TW");
    EXPECT_EQ(taiwan.GetTickCurrentIndex(TICK_SINGLE_ORDERS), 0) << "only the mainland exchanges publish them";
}

TEST_F(QuoteData, HongKongSharesTradedThroughShanghaiCarryTheirBookFigures) {
    CStockKey share("00700.SH");
    ASSERT_TRUE(share.IsBound()) << share.GetLastError().GetString();
    EXPECT_EQ(share.GetExchID(), 8);
    EXPECT_EQ(share.GetSymbolType(), 16);
    EXPECT_EQ(share.GetSubType(), 2);
    Run(300);
    const int bid5 = share.GetField(FID_BID1 + 4), ask5 = share.GetField(FID_ASK1 + 4);
    ASSERT_NE(bid5, QV_MISSING);
    EXPECT_EQ(share.GetField(FID_DEEP_BID), bid5) << "the deepest bid of the book";
    EXPECT_EQ(share.GetField(FID_DEEP_ASK), ask5);
    EXPECT_EQ(share.GetField(FID_BOOK10_BID_VOLUME), 2 * share.GetField(FID_BID5_TOTAL));
    EXPECT_EQ(share.GetField(FID_BOOK10_ASK_VOLUME), 2 * share.GetField(FID_ASK5_TOTAL));
    CStockKey mainland("600000.SH");
    Run(5);
    EXPECT_EQ(mainland.GetField(FID_DEEP_BID), QV_MISSING) << "A shares have no such figures";
}
