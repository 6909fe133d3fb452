// Fixed pages of the simulated market: page keys, their records and
// attributes, page contents against the member quotes, updates and their
// announcement, the information lines of Hong Kong stocks and the page templates.
#include "fixture.h"
#include "qvstock/stockkey.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using FixPages = qvstocktest::QuoteFixture;

// Turns a stored integer price into the text a page prints, so the tests can compare pages with
// quotes. The value counts units of the last decimal: 12345 with 2 decimals gives 123.45, 5 with 3
// decimals gives 0.005, and a missing value gives two dashes.
std::string PriceText(int v, int decimals) {
    if (v == QV_MISSING) return "--";
    int scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    char buf[32];
    // Zero decimals need their own format, as the other branch would turn 7 into 7.0. That branch
    // writes the sign apart from the digits because -5 / 100 is 0 and would lose it: -5 with 2
    // decimals gives -0.05.
    if (decimals == 0) std::snprintf(buf, sizeof buf, "%d", v);
    else std::snprintf(buf, sizeof buf, "%s%d.%0*d", v < 0 ? "-" : "", std::abs(v) / scale, decimals, std::abs(v) % scale);
    return buf;
}

// The refused symbols come first, so that the key is seen to stay a non-page key after a failed
// setup.
TEST_F(FixPages, PageKeysAreSetUpByPageSymbol) {
    CStockKey key;
    EXPECT_FALSE(key.SetupFixPage(""));
    EXPECT_FALSE(key.SetupFixPage("9999.HK"));
    EXPECT_NE(key.GetLastError().Find("9999.HK"), -1);
    EXPECT_FALSE(key.IsFixPageKey());
    // Blanks around the symbol are dropped and its letters raised to upper case before the page is
    // looked up. The second argument is what GetAppID returns.
    ASSERT_TRUE(key.SetupFixPage(" 0100.hk ", "sorvikhld"));
    EXPECT_TRUE(key.IsFixPageKey());
    EXPECT_STREQ(key.GetID().GetString(), "0100.HK");
    EXPECT_STREQ(key.GetAppID(), "sorvikhld");
    // a symbol set up later is a plain symbol key again
    ASSERT_TRUE(key.Setup("2330.TW"));
    EXPECT_FALSE(key.IsFixPageKey());
    EXPECT_EQ(key.GetFixPageAttrCount(), 0);
}

// A page key has one record, a text of parameters, and one attribute: type, number of fields,
// bytes per field and columns. The text page counts single bytes, 80 * 23 = 1840 fields; a field
// page counts its members times 5, so 7 members make 35 fields of 26 bytes.
TEST_F(FixPages, RecordsAndAttributesOfTextAndFieldPages) {
    const struct {
        const char* page;
        const char* record;
        FixPageAttr attr;
    } cases[] = {
        {"0100.HK", "Type=\"1\" V1=\"0\" V2=\"-1\" V3=\"80\" V4=\"23\"", {1, 80 * 23, 1, 80}},
        {"MKT01.FP", "Type=\"0\" V1=\"0\" V2=\"40\" V3=\"0\" V4=\"0\"", {0, 7 * 5, 26, 24}},
        {"MKT02.FP", "Type=\"0\" V1=\"0\" V2=\"41\" V3=\"0\" V4=\"0\"", {0, 16 * 5, 26, 24}},
    };
    for (const auto& c : cases) {
        CStockKey key;
        ASSERT_TRUE(key.SetupFixPage(c.page));
        const ExtendedAttr* records = nullptr;
        int count = 0;
        ASSERT_TRUE(key.ReadExtendAttr(&records, &count));
        ASSERT_EQ(count, 1);
        EXPECT_EQ(records[0].type, 201);
        EXPECT_STREQ(records[0].text, c.record);
        ASSERT_EQ(key.GetFixPageAttrCount(), 1);
        FixPageAttr attr{};
        ASSERT_TRUE(key.GetFixPageAttr(0, &attr));
        // The bytewise compare checks the whole attribute at once. It was zeroed above, so a
        // member the call leaves unset is compared as zero.
        EXPECT_EQ(std::memcmp(&attr, &c.attr, sizeof attr), 0) << c.page << " " << attr.type << " " << attr.count
                                                               << " " << attr.size << " " << attr.columns;
        EXPECT_FALSE(key.GetFixPageAttr(1, &attr));
        EXPECT_FALSE(key.GetFixPageAttr(-1, &attr));
    }
    // a symbol key lists its attribute groups
    CStockKey stock("2330.TW");
    const ExtendedAttr* records = nullptr;
    // Starting at -1 makes a call that leaves the count alone fail the compare with the size.
    int count = -1;
    ASSERT_TRUE(stock.ReadExtendAttr(&records, &count));
    ASSERT_EQ(count, static_cast<int>(stock.GetData()->extAttrs.size()));
    for (int i = 0; i < count; ++i) EXPECT_EQ(records[i].type, stock.GetData()->extAttrs[static_cast<size_t>(i)].first);
    CStockKey none;
    EXPECT_FALSE(none.ReadExtendAttr(&records, &count));
}

TEST_F(FixPages, TextPageShowsTheMemberQuotes) {
    CStockKey page;
    ASSERT_TRUE(page.SetupFixPage("0100.HK"));
    const char* bytes = nullptr;
    ASSERT_EQ(page.ReadFixPageField(0, 0, 80 * 23, &bytes), 80 * 23);
    std::string whole(bytes, 80 * 23);
    // line 3 is the index, line 4 the first constituent
    CStockKey hsi("HSI.HK"), first("0001.HK");
    ASSERT_TRUE(hsi.IsQuoteValid() && first.IsQuoteValid());
    std::string line3 = whole.substr(3 * 80, 80), line4 = whole.substr(4 * 80, 80);
    EXPECT_EQ(line3.find(" HSI "), 0u) << line3;
    // The blanks around the price make it match a whole column; without them 12.34 would also be
    // found inside 112.34. The index is printed with 2 decimals, the stock below with 3.
    EXPECT_NE(line3.find(" " + PriceText(hsi.GetField(FID_PRICE), 2) + " "), std::string::npos) << line3;
    EXPECT_EQ(line4.find(" 0001 "), 0u) << line4;
    EXPECT_NE(line4.find(" " + PriceText(first.GetField(FID_PRICE), 3) + " "), std::string::npos) << line4;
    EXPECT_NE(line4.find(std::to_string(first.GetField(FID_TOTAL_VOLUME))), std::string::npos) << line4;
    // the last lines are blank
    EXPECT_EQ(whole.substr(22 * 80), std::string(80, ' '));

    // a part of the page: offset 85 is line 1, column 5; the page's end cuts a read
    const char* part = nullptr;
    ASSERT_EQ(page.ReadFixPageField(0, 4 * 80 + 5, 10, &part), 10);
    EXPECT_EQ(std::string(part, 10), whole.substr(4 * 80 + 5, 10));
    // The read starts at 1836 and the page ends at 1840, so 4 of the 10 bytes come back. A start
    // at the end, a negative offset, an unknown page number and a length of zero all give 0.
    EXPECT_EQ(page.ReadFixPageField(0, 80 * 23 - 4, 10, &part), 4);
    EXPECT_EQ(page.ReadFixPageField(0, 80 * 23, 1, &part), 0);
    EXPECT_EQ(part, nullptr);
    EXPECT_EQ(page.ReadFixPageField(0, -1, 1, &part), 0);
    EXPECT_EQ(page.ReadFixPageField(1, 0, 1, &part), 0);
    EXPECT_EQ(page.ReadFixPageField(0, 0, 0, &part), 0);
}

// Offset and length count fields on this page, but the return value counts bytes: 35 fields give
// 35 * 26 = 910. Field f of member m is number m * 5 + f, so the members listed below must stand
// in the page's row order.
TEST_F(FixPages, FieldPageGivesTextAndMarkOfEachField) {
    CStockKey page;
    ASSERT_TRUE(page.SetupFixPage("MKT01.FP"));
    const char* bytes = nullptr;
    ASSERT_EQ(page.ReadFixPageField(0, 0, 35, &bytes), 35 * 26);
    const char* members[] = {"TSE.TW", "OTC.TW", "TW50.TW", "TX00.TF", "MTX00.TF", "2330.TW", "2317.TW"};
    for (int m = 0; m < 7; ++m) {
        CStockKey key(members[m]);
        ASSERT_TRUE(key.IsQuoteValid()) << members[m];
        int last = key.GetField(FID_PRICE), ref = key.GetField(FID_REF);
        // The expected mark is the direction against the reference price: 0 unchanged, 1 above, 2
        // below.
        int mark = last == ref ? 0 : last > ref ? 1 : 2;
        auto field = [&](int f) { return std::string(bytes + (m * 5 + f) * 26); };   // zero padded
        auto markOf = [&](int f) {
            int16_t v;
            // The mark fills the last 2 of the 26 bytes, after 24 bytes of text. Copying it out
            // avoids any demand on the alignment of the char buffer.
            std::memcpy(&v, bytes + (m * 5 + f) * 26 + 24, 2);
            return static_cast<int>(v);
        };
        EXPECT_EQ(field(0), key.GetName().GetString());
        EXPECT_EQ(field(1), PriceText(last, key.GetDecimalPt())) << members[m];
        EXPECT_EQ(markOf(0), 0);
        EXPECT_EQ(markOf(1), mark) << members[m];
        EXPECT_EQ(markOf(2), mark);
        EXPECT_EQ(field(4), std::to_string(key.GetField(FID_TOTAL_VOLUME)));
    }
    // one field alone, as a row update reads it
    const char* one = nullptr;
    // With 5 fields a member, field 5 is the first one of the second member, the name of OTC.TW.
    ASSERT_EQ(page.ReadFixPageField(0, 5, 1, &one), 26);
    CStockKey otc("OTC.TW");
    EXPECT_STREQ(one, otc.GetName().GetString());
}

// The steps depend on their order: register the page, read it, let quotes change, relay the quote
// notifications, then run once more. One announcement follows, and the page stays silent until it
// is read again.
TEST_F(FixPages, UpdatesAreSeenAndAnnouncedOncePerRead) {
    CStockKey page;
    ASSERT_TRUE(page.SetupFixPage("0100.HK"));
    EXPECT_TRUE(page.IsFixPageUpdated(0));     // never read
    EXPECT_FALSE(page.IsFixPageUpdated(1));
    ASSERT_TRUE(page.AddFixPage(0));
    ASSERT_TRUE(page.AddFixPage(0));           // twice changes nothing
    const char* bytes = nullptr;
    ASSERT_GT(page.ReadFixPageField(0, 0, 80 * 23, &bytes), 0);
    EXPECT_FALSE(page.IsFixPageUpdated(0));
    std::string before(bytes, 80 * 23);

    // the stock manager relays every notification to the library's entry
    auto relay = [&]() {
        size_t quotes = 0;
        for (int kind : {VDS_QUOTE, VDS_QUOTE_TICK})
            for (const unsigned char* rec : Records(kind)) {
                qvStockVDSDataNotify(nullptr, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(rec));
                ++quotes;
            }
        // Emptying the notes after the relay means that page records counted later come from the
        // runs that follow it.
        notes.clear();
        return quotes;
    };
    Run(60);
    // The flag is already set before the relay; the announcement is looked for after it.
    EXPECT_TRUE(page.IsFixPageUpdated(0));
    ASSERT_GT(relay(), 0u);
    Run(1);
    std::vector<const unsigned char*> pages = Records(VDS_FIX_PAGE);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(pages[0]), "0100.HK");
    int16_t number;
    // The record holds the page symbol from byte 0, the page number as 16 bits at byte 20, and the
    // start of the row list at byte 22.
    std::memcpy(&number, pages[0] + 20, 2);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(pages[0][22], 0);                 // no row list: the whole page is read again
    EXPECT_NE(page.OnVDSDataNotify(VDS_FIX_PAGE, reinterpret_cast<LPARAM>(pages[0])), 0);
    CStockKey other("2330.TW");
    EXPECT_EQ(other.OnVDSDataNotify(VDS_FIX_PAGE, reinterpret_cast<LPARAM>(pages[0])), 0);

    // no second announcement until the page is read
    relay();
    Run(60);
    relay();
    Run(1);
    EXPECT_TRUE(Records(VDS_FIX_PAGE).empty());
    // Reading the page takes in the change and lets the next one be announced again.
    ASSERT_GT(page.ReadFixPageField(0, 0, 80 * 23, &bytes), 0);
    EXPECT_NE(std::string(bytes, 80 * 23), before);
    Run(60);
    relay();
    Run(1);
    EXPECT_EQ(Records(VDS_FIX_PAGE).size(), 1u);

    // a removed page is no longer announced
    ASSERT_GT(page.ReadFixPageField(0, 0, 80 * 23, &bytes), 0);
    // The two additions above were not counted: a single removal takes the page out, and a second
    // finds nothing to remove.
    EXPECT_TRUE(page.RemoveFixPage(0));
    EXPECT_FALSE(page.RemoveFixPage(0));
    notes.clear();
    Run(60);
    relay();
    Run(1);
    EXPECT_TRUE(Records(VDS_FIX_PAGE).empty());
}

// Here a plain symbol key has pages of its own, two text pages, without SetupFixPage. Each text is
// padded with blanks to its 19 bytes.
TEST_F(FixPages, HongKongStocksCarryTheirInformationLines) {
    // 0005 trades in lots of 400 shares, 0700 of 100
    const struct {
        const char* id;
        const char* lot;
    } cases[] = {{"0005.HK", "每手股數 400"}, {"0700.HK", "每手股數 100"}};
    for (const auto& c : cases) {
        CStockKey key(c.id);
        ASSERT_EQ(key.GetFixPageAttrCount(), 2);
        FixPageAttr attr{};
        ASSERT_TRUE(key.GetFixPageAttr(0, &attr));
        EXPECT_EQ(attr.type, 1);
        // more than 38 bytes: two fields of 19 and the end
        ASSERT_EQ(attr.count * attr.size, 40);
        const char* bytes = nullptr;
        ASSERT_EQ(key.ReadFixPageField(0, 0, 40, &bytes), 40);
        std::string text(bytes, 40);
        // For a text of blanks alone the search gives npos, npos + 1 wraps to 0, and the result is
        // empty.
        auto trim = [](std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
        EXPECT_EQ(trim(text.substr(0, 19)), c.lot);
        EXPECT_EQ(trim(text.substr(19, 19)), "交易幣別 港幣");
        ASSERT_EQ(key.ReadFixPageField(1, 0, 40, &bytes), 40);
        EXPECT_EQ(trim(std::string(bytes, 19)), "收市競價 適用");
        EXPECT_FALSE(key.IsFixPageUpdated(0));   // read, and these lines do not change
        EXPECT_TRUE(key.AddFixPage(1));
        EXPECT_TRUE(key.RemoveFixPage(1));
    }
    CStockKey tw("2330.TW");
    EXPECT_EQ(tw.GetFixPageAttrCount(), 0);
    // A symbol without pages has no page 0 to register, so the call is refused.
    EXPECT_FALSE(tw.AddFixPage(0));
}

// The template is a document held in the first column of a single row. Field ids count from 1 with
// three digits, so 7 * 5 fields run from sp001 to sp035 and sp036 must be absent.
TEST_F(FixPages, FieldPagesHaveTheirTemplatesAsInformationData) {
    ASSERT_TRUE(CStockKey::AddInfoData(40));
    const CArray<CStringArray>* table = CStockKey::GetInfoArray(40);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetSize(), 1);
    std::string doc = table->GetAt(0).GetAt(0).GetString();
    EXPECT_EQ(doc.find("<?xml"), 0u);
    EXPECT_NE(doc.find("id=\"sp001\""), std::string::npos);
    EXPECT_NE(doc.find("id=\"sp035\""), std::string::npos);   // 7 members, 5 fields each
    EXPECT_EQ(doc.find("id=\"sp036\""), std::string::npos);
    EXPECT_TRUE(CStockKey::RemoveInfoData(40));
}

} // namespace
