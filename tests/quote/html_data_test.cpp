// HTML data channels and information pages of the quote service.
#include "quote_fixture.h"
#include <algorithm>
#include <cstdio>
#include <set>

namespace quotetest {
namespace {

using HtmlData = QuoteFixture;

// Drives the service's HTML calls and checks both the text they return and the changes they
// announce. Read fetches a page, copies it and frees the service's buffer, giving "(refused)" when
// the call fails, so that tests compare plain strings. Changes counts collected notifications by
// their first name. The channel tests register a channel, clear the notes, advance the clock with
// Run and then count, so a count covers just the steps since the last clear. The table tests ask
// for information types by number and look for known cells in the markup.
std::string Read(const char* a, const char* b, const char* c) {
    void* buffer = nullptr;
    int length = -1;
    if (!VDGetHtmlData(a, b, c, &buffer, &length, "test")) return "(refused)";
    std::string text(static_cast<const char*>(buffer), static_cast<size_t>(length));
    VDFree(buffer);
    return text;
}

// Notifications 39 of a channel since the last clear of `notes`.
int Changes(const std::vector<Note>& notes, const std::string& name1) {
    int n = 0;
    for (const Note& note : notes) {
        void* rec = nullptr;
        int code = 0;
        // The kind is tested first, so a handle is resolved only for a note of this kind; a note
        // whose record cannot be fetched is passed over and not counted.
        if (note.kind != VDS_HTML_DATA || !VDGetNotify(note.handle, &rec, &code, note.kind) || !rec) continue;
        // The record opens with three terminated texts at fixed offsets 0, 20 and 37, which leaves
        // the first room for 19 characters and the second for 16.
        const char* r = static_cast<const char*>(rec);
        EXPECT_EQ(std::string(r + 20), "QUOTE");
        EXPECT_EQ(std::string(r + 37), "");
        if (std::string(r) == name1) ++n;
    }
    return n;
}

TEST_F(HtmlData, AQuoteChannelShowsTheLastPrice) {
    CStockKey key("2330.TW");
    ASSERT_TRUE(key.IsBound());
    CString price;
    key.GetFieldString(FID_PRICE, price);
    // The clock stands still between the price read and this one, so both show the same moment and
    // the texts can be compared exactly.
    std::string html = Read("2330.TW", "QUOTE", "");
    EXPECT_NE(html.find("<td>2330</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>" + std::string(price.GetString()) + "</td>"), std::string::npos) << html;
    std::string market = Read("market", "summary", "");
    EXPECT_NE(market.find("<td>TSE</td>"), std::string::npos);
    EXPECT_NE(market.find("<td>TX00</td>"), std::string::npos);
}

TEST_F(HtmlData, RegisteredChannelsAnnounceTheirChangesUntilRemoved) {
    ASSERT_TRUE(VDAddHtmlData("2330.TW", "QUOTE", "", 0));
    // Registrations are counted, not merged: two adds need two removes, and the third remove below
    // is refused.
    ASSERT_TRUE(VDAddHtmlData("2330.TW", "QUOTE", "", 0));     // a second holder
    notes.clear();
    // Twelve steps of 5 seconds pump the service twelve times within the minute; a single Run(60)
    // would pump it once.
    for (int i = 0; i < 12; ++i) Run(5);
    EXPECT_GT(Changes(notes, "2330.TW"), 3);     // the busiest stock changes price within a minute
    ASSERT_TRUE(VDRemoveHtmlData("2330.TW", "QUOTE", ""));
    notes.clear();
    for (int i = 0; i < 12; ++i) Run(5);
    EXPECT_GT(Changes(notes, "2330.TW"), 0);     // still held once
    ASSERT_TRUE(VDRemoveHtmlData("2330.TW", "QUOTE", ""));
    notes.clear();
    for (int i = 0; i < 12; ++i) Run(5);
    EXPECT_EQ(Changes(notes, "2330.TW"), 0);
    EXPECT_FALSE(VDRemoveHtmlData("2330.TW", "QUOTE", ""));
}

TEST_F(HtmlData, AClearedChannelIsAnnouncedAgain) {
    // after the close nothing changes, so only the clear makes a notification
    clock.Set(sim::ExchangeMs(kDate, 15 * 3600));
    ASSERT_TRUE(VDAddHtmlData("1101.TW", "QUOTE", "", 0));
    notes.clear();
    Run(10);
    EXPECT_EQ(Changes(notes, "1101.TW"), 0);
    ASSERT_TRUE(VDClearHtmlData("1101.TW", "QUOTE", ""));
    // Clearing the notes after the channel is cleared loses nothing: the announcement comes with
    // the pump inside the next Run, which is why exactly one is counted there.
    notes.clear();
    Run(10);
    EXPECT_EQ(Changes(notes, "1101.TW"), 1);
    ASSERT_TRUE(VDRemoveHtmlData("1101.TW", "QUOTE", ""));
}

TEST_F(HtmlData, UnknownChannelsAreRefused) {
    // Each row breaks one thing: an unknown second name, an unlisted symbol, an unknown news
    // source, an empty first name, a third name where none belongs, and a first name of 20
    // characters, one more than the 19 a notification record can hold.
    const char* bad[][3] = {{"2330.TW", "PRICE", ""}, {"9999.TW", "QUOTE", ""}, {"NEWS", "ZZ", ""},
                            {"", "QUOTE", ""},        {"MARKET", "SUMMARY", "x"}, {"12345678901234567890", "QUOTE", ""}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b[0]);
        EXPECT_EQ(Read(b[0], b[1], b[2]), "(refused)");
        // The error text is checked straight after the read, before the add and clear calls below
        // can set one of their own.
        EXPECT_STRNE(VDLastError(), "");
        EXPECT_FALSE(VDAddHtmlData(b[0], b[1], b[2], 0));
        EXPECT_FALSE(VDClearHtmlData(b[0], b[1], b[2]));
    }
}

TEST_F(HtmlData, NewsChannelListsTheProvidersHeadlinesOfToday) {
    clock.Set(sim::ExchangeMs(kDate, 20 * 3600));
    std::string html = Read("NEWS", "INTL", "");
    // A search backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(html.rfind("<ul class=\"news\">", 0), 0u);
    EXPECT_NE(html.find("<li>"), std::string::npos);
}

TEST_F(HtmlData, InformationTablesComeAsPages) {
    void* buffer = nullptr;
    int length = 0;
    ASSERT_TRUE(VDGetInfoData(INFO_INDUSTRIES, &buffer, &length));
    std::string xml(static_cast<const char*>(buffer), static_cast<size_t>(length));
    VDFree(buffer);
    EXPECT_EQ(xml.find("<Info Type=\"25\"><![CDATA[<table"), xml.find("<Info"));
    EXPECT_NE(xml.find("<tr><td>23</td><td>半導體業</td></tr>"), std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 10), "]]></Info>");
    // The two variables still hold the freed page's pointer and length here, so null and 0
    // afterwards prove that the refused call resets both.
    EXPECT_FALSE(VDGetInfoData(999, &buffer, &length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0);
}

// The indicator tables the indicator searches list: rows of category,
// category code, indicator code and Chinese name (option rows also the
// label kind), every code once.
TEST_F(HtmlData, IndicatorTablesListCodedIndicators) {
    struct Case {
        int type;
        int columns;
        const char* code;       // one indicator the market is known to publish
        const char* name;
    };
    const Case cases[] = {{INFO_FIN_INDICATORS, 4, "ROE", "股東權益報酬率"},
                          {INFO_COMMODITY_INDICATORS, 4, "BRENT", "布蘭特原油"},
                          {INFO_OPTION_INDICATORS, 5, "PCR", "賣買權未平倉比"},
                          {INFO_MACRO_INDICATORS, 4, "PMI", "製造業採購經理人指數"}};
    CStockKey::FreeInfoData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CArray<CStringArray>* table = CStockKey::GetInfoArray(c.type);
        ASSERT_NE(table, nullptr);
        EXPECT_GE(table->GetSize(), 10);
        std::set<std::string> codes;
        std::string found;
        for (INT_PTR i = 0; i < table->GetSize(); ++i) {
            const CStringArray& r = table->GetAt(i);
            ASSERT_EQ(r.GetSize(), c.columns);
            std::string code = r.GetAt(2).GetString();
            // insert reports false in second when the code is already in the set, which is how a
            // repeated code shows up.
            EXPECT_TRUE(codes.insert(code).second) << code;
            EXPECT_FALSE(code.empty());
            for (INT_PTR k : {0, 3}) {   // category and name are Chinese
                std::string t = r.GetAt(k).GetString();
                // Bytes of 0x80 and above belong to non-ASCII characters. The cast matters where
                // char is signed: such bytes would be negative there and the comparison would
                // never hold.
                EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
                    << t;
            }
            if (c.columns == 5) {
                EXPECT_EQ(std::string(r.GetAt(4).GetString()).find_first_not_of("0123456789"), std::string::npos);
            }
            // If the code is never listed, found stays empty and the name comparison after the
            // loop fails, so one check covers both an absent row and a wrong name.
            if (code == c.code) found = r.GetAt(3).GetString();
        }
        EXPECT_EQ(found, c.name);
        void* buffer = nullptr;
        int length = 0;
        ASSERT_TRUE(VDGetInfoData(c.type, &buffer, &length));
        std::string xml(static_cast<const char*>(buffer), static_cast<size_t>(length));
        VDFree(buffer);
        // The page must agree with the array: the code cell stands directly before the name cell,
        // as columns 2 and 3 do in the table.
        EXPECT_NE(xml.find(std::string("<td>") + c.code + "</td><td>" + c.name + "</td>"), std::string::npos);
    }
    CStockKey::FreeInfoData();
}

// The fixed pages of fields read their HTML template as information types
// 40-42: a document whose first node holds the page, one element per field.
TEST_F(HtmlData, FixedPageTemplatesComeAsTheirDocuments) {
    struct Case {
        int type;
        int fields;     // five a member: the page's members x 5
    };
    const Case cases[] = {{40, 7 * 5}, {41, 16 * 5}, {42, 6 * 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        void* buffer = nullptr;
        int length = 0;
        ASSERT_TRUE(VDGetInfoData(c.type, &buffer, &length));
        ASSERT_GT(length, 0);
        std::string xml(static_cast<const char*>(buffer), static_cast<size_t>(length));
        VDFree(buffer);
        size_t body = xml.find("?><page><![CDATA[<html>");
        EXPECT_NE(body, std::string::npos);
        EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
        EXPECT_EQ(xml.substr(xml.size() - 10), "]]></page>");
        char last[32], beyond[32];
        // Ids are numbered from 001 without a break in the count: type 40 has 7 x 5 = 35 fields,
        // so sp035 must occur and sp036 must not.
        std::snprintf(last, sizeof last, "id=\"sp%03d\"", c.fields);
        std::snprintf(beyond, sizeof beyond, "id=\"sp%03d\"", c.fields + 1);
        EXPECT_NE(xml.find("id=\"sp001\""), std::string::npos);
        EXPECT_NE(xml.find(last), std::string::npos);
        EXPECT_EQ(xml.find(beyond), std::string::npos);
    }
    void* buffer = nullptr;
    int length = 0;
    EXPECT_FALSE(VDGetInfoData(43, &buffer, &length));
    EXPECT_STRNE(VDLastError(), "");
}

} // namespace
} // namespace quotetest
