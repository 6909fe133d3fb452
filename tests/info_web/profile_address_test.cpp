// The address forms of the company-profile view and the web page view, the
// quote strip's colour entries and the quote-field predicates.
#include "info/f10profileview.h"
#include "info/htmlviewwnd.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The cast gives the lowest 32-bit int, -2147483648, which the colour tests pass as a missing
// price or change. It is an ordinary negative number, so code that looks at the sign or compares
// for equality has to rule it out first.
constexpr int kMissing = static_cast<int>(0x80000000);

// ProfileListId() is static and hands out a reference, so a list set in one test would still be
// there in the next. The fixture gives each test the same start and leaves nothing behind.
class ProfileAddress : public ::testing::Test {
protected:
    // The marker makes "left alone" visible: a row that still expects OLD shows the call did not
    // touch the list, which an empty start could not tell from clearing it.
    void SetUp() override { CF10ProfileView::ProfileListId() = "OLD"; }
    void TearDown() override { CF10ProfileView::ProfileListId().Empty(); }
};

// Both calls edit the same string in place, and the rows check their joint result. In
// "2330.TW|1,AL1;SetSymbolToDoc" the symbol stays in the address and AL1 becomes the list; the
// part before the comma and the part from the semicolon on are dropped.
TEST_F(ProfileAddress, WebFormDropsSchemeSuffixAndListAndTakesTheList)
{
    struct Row {
        const char* address;
        const char* web;
        const char* list;
    } rows[] = {
        {"http-F10://h/p.aspx?@symbolid=2330.TW|AL000134.TW&@funcid=0001", "http://h/p.aspx?@symbolid=2330.TW&@funcid=0001",
         "AL000134.TW"},
        {"http-F10://h/p.aspx?@symbolid=2330.TW|1,AL1;SetSymbolToDoc", "http://h/p.aspx?@symbolid=2330.TW", "AL1"},
        {"http-F10://h/p.aspx?a=1&amp;b=2", "http://h/p.aspx?a=1&b=2", "OLD"},
        // only the address's own scheme changes, not an address in its query
        {"http-F10://h/p.aspx?back=http-F10://k/q", "http://h/p.aspx?back=http-F10://k/q", "OLD"},
        {"", "", "OLD"},
    };
    for (const Row& r : rows) {
        // Set again for each row, because a row with a list overwrites it: without this the third
        // row would find AL1 instead of OLD.
        CF10ProfileView::ProfileListId() = "OLD";
        CString address = r.address;
        CF10ProfileView::ToWebForm(address);
        CF10ProfileView::ExtractSymbolAndList(address);
        EXPECT_STREQ(address, r.web) << r.address;
        EXPECT_STREQ(CF10ProfileView::ProfileListId(), r.list) << r.address;
    }
}

// The list goes right behind the symbol, before the next "&". An address that already carries a
// list keeps its own (X, not L1), one without @symbolid changes its scheme only, and an empty list
// adds no bar.
TEST_F(ProfileAddress, F10FormPutsTheListBeforeTheFunction)
{
    struct Row {
        const char* address;
        const char* list;
        const char* f10;
    } rows[] = {
        {"http://h/p?@symbolid=2330.TW&@funcid=0001", "L1", "http-F10://h/p?@symbolid=2330.TW|L1&@funcid=0001"},
        {"http://h/p?@symbolid=2330.TW", "L1", "http-F10://h/p?@symbolid=2330.TW|L1"},
        {"http-F10://h/p?@symbolid=2330.TW|X&@funcid=1", "L1", "http-F10://h/p?@symbolid=2330.TW|X&@funcid=1"},
        {"http://h/p?b=2330.TW", "L1", "http-F10://h/p?b=2330.TW"},
        {"http://h/p?@symbolid=2330.TW", "", "http-F10://h/p?@symbolid=2330.TW"},
        {"http://h/p?to=https://k/q&@symbolid=2330.TW", "", "http-F10://h/p?to=https://k/q&@symbolid=2330.TW"},
        {"https://h/p?@symbolid=2330.TW", "", "http-F10s://h/p?@symbolid=2330.TW"},
    };
    for (const Row& r : rows) {
        // Here the list is an input: ToF10Form gets only the address and takes the list from the
        // shared id.
        CF10ProfileView::ProfileListId() = r.list;
        CString address = r.address;
        CF10ProfileView::ToF10Form(address);
        EXPECT_STREQ(address, r.f10) << r.address;
    }
}

// The two query forms differ when the symbol has no list: @symbolid then reports the current
// profile list (OLD), while b= reports an empty one. A query without a symbol gives two empty
// texts in both forms, even with OLD set.
TEST_F(ProfileAddress, SymbolAndListOfTheQuery)
{
    struct Row {
        const char* query;
        bool bForm;
        const char* symbol;
        const char* list;
    } rows[] = {
        {"@symbolid=2330.TW|AL000134.TW&@funcid=0001", false, "2330.TW", "AL000134.TW"},
        {"@symbolid=2317.TW", false, "2317.TW", "OLD"},
        {"@symbolid=2317.TW;@funcid=1", false, "2317.TW", "OLD"},
        {"x=1", false, "", ""},
        {"a=1&b=2330.TW|L5", true, "2330.TW", "L5"},
        {"a=1&b=2330.TW", true, "2330.TW", ""},
        {"a=1", true, "", ""},
    };
    for (const Row& r : rows) {
        CString symbol, list;
        if (r.bForm)
            CF10ProfileView::ParseBParam(r.query, symbol, list);
        else
            CF10ProfileView::ParseSymbolParam(r.query, symbol, list);
        EXPECT_STREQ(symbol, r.symbol) << r.query;
        EXPECT_STREQ(list, r.list) << r.query;
    }
}

// With three entries, 2 + 1 wraps to 0 and 0 - 1 to 2. Index -1 stepped forward gives the first
// entry. A count of 0 also gives 0, so a caller must check for an empty list before using the
// result as an index.
TEST(ProfileStep, WrapsAtBothEnds)
{
    struct Row {
        int index, count, direction, next;
    } rows[] = {{0, 3, 1, 1}, {2, 3, 1, 0}, {0, 3, -1, 2}, {1, 3, -1, 0}, {-1, 3, 1, 0}, {0, 0, 1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(CF10ProfileView::StepIndex(r.index, r.count, r.direction), r.next)
            << r.index << " of " << r.count << " by " << r.direction;
}

// A further conversion would make a printf-style call read an argument that was not passed. "%%"
// is plain text and costs no argument, but percent-encoded text such as %E5 reads as a conversion
// and is refused, as is a lone % at the end.
TEST(ProfileAddressTemplate, TakesAtMostTheSymbolAndTwoNumbers)
{
    struct Row {
        const char* pattern;
        BOOL ok;
    } rows[] = {{"http-F10://h/p?@symbolid=%s&kind=%d&sub=%d", TRUE},
                {"http-F10://h/p?@symbolid=%s", TRUE},
                {"http-F10://h/p?q=100%%&@symbolid=%s&k=%d&s=%d", TRUE},
                {"http-F10://h/p?@symbolid=%s&k=%d&s=%d&x=%d", FALSE},
                {"http-F10://h/p?@symbolid=%s&name=%s", FALSE},
                {"http-F10://h/p?@symbolid=%d", FALSE},
                {"http-F10://h/p?n=%E5%8F%B0&@symbolid=%s", FALSE},
                {"http-F10://h/p?@symbolid=%s%", FALSE}};
    for (const Row& r : rows)
        EXPECT_EQ(CF10ProfileView::IsProfileAddressTemplate(r.pattern), r.ok) << r.pattern;
}

// The predicates are not complements of each other: 81 is a text field without being a label, and
// 102 is none of the three.
TEST(QuoteFieldPredicates, TextLabelAndOwnColourFields)
{
    struct Row {
        int field;
        BOOL text, label, own;
    } rows[] = {{157, TRUE, TRUE, FALSE}, {81, TRUE, FALSE, FALSE}, {103, FALSE, FALSE, TRUE},
                {102, FALSE, FALSE, FALSE}, {48, FALSE, FALSE, TRUE},  {270, FALSE, FALSE, TRUE},
                {2, TRUE, TRUE, FALSE}};
    for (const Row& r : rows) {
        EXPECT_EQ(CF10ProfileView::IsTextField(r.field), r.text) << r.field;
        EXPECT_EQ(CF10ProfileView::IsLabelField(r.field), r.label) << r.field;
        EXPECT_EQ(CF10ProfileView::IsOwnColorField(r.field), r.own) << r.field;
    }
}

TEST(QuoteStrip, PriceBackgroundAndChangeColourEntries)
{
    EXPECT_EQ(CBaseAttrWnd::PriceBackgroundEntry(100, 100, 90), 31);
    EXPECT_EQ(CBaseAttrWnd::PriceBackgroundEntry(100, 100, 100), 33) << "the limit down wins";
    EXPECT_EQ(CBaseAttrWnd::PriceBackgroundEntry(100, 110, 90), 20);
    // The three values are equal here, so a bare comparison would report a limit; entry 20
    // requires the missing value to be excluded before comparing.
    EXPECT_EQ(CBaseAttrWnd::PriceBackgroundEntry(kMissing, kMissing, kMissing), 20) << "missing limits never match";
    // The entry follows the sign of the change. The missing value is negative as an int, yet must
    // give the neutral 21 and not the 29 of a fall.
    const struct {
        int change, entry;
    } changes[] = {{5, 28}, {-5, 29}, {0, 21}, {kMissing, 21}};
    for (const auto& c : changes)
        EXPECT_EQ(CBaseAttrWnd::ChangeEntry(c.change), c.entry) << c.change;
}

// The tag runs from "|" to the next "&". Without a following "&" nothing is cut, so "x|tag" stays
// whole.
TEST(WebPageAddress, TagIsStrippedUpToTheCommand)
{
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {{"http://h/p?x|tag&c=1", "http://h/p?x&c=1"},
                {"http://h/p?x|tag", "http://h/p?x|tag"},
                {"http://h/p?x&c=1", "http://h/p?x&c=1"}};
    for (const Row& r : rows) {
        CString address = r.in;
        CHtmlViewWnd::StripAddressTag(address);
        EXPECT_STREQ(address, r.out) << r.in;
    }
}

// Items are parted by commas and read "page;code", and the code becomes the key. The empty item,
// "bad" without a code and ";US" without a page are skipped, and the OLD entry has to be gone
// afterwards.
TEST(WebPageAddress, PageKeyMapByExchangeCode)
{
    std::map<CString, CString> keys{{"OLD", "x"}};
    CHtmlViewWnd::ParsePageKeyMap("f10/a.aspx;TW,,hk/b.aspx;HK,bad,;US", keys);
    // Checked before the lookups, since operator[] on a map inserts a missing key and would change
    // the size.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_STREQ(keys["TW"], "f10/a.aspx");
    EXPECT_STREQ(keys["HK"], "hk/b.aspx");
    EXPECT_STREQ(CHtmlViewWnd::ChannelKey("MARKET", "SUMMARY", ""), "[MARKET][SUMMARY][]");
}

// Each "from$to" entry replaces its text wherever it occurs in the address. An entry without "$",
// with nothing behind it, or with two "$" as in A$B$C removes the text; an entry with an empty
// first part does nothing.
TEST(WebPageAddress, LinkListRewritesTheMenuAddress)
{
    struct Row {
        const char* address;
        const char* list;
        const char* out;
    } rows[] = {
        {"http://h/p.aspx?id=SYM&lang=LNG", "SYM$2330,LNG$tw", "http://h/p.aspx?id=2330&lang=tw"},
        {"http://h/OLD/p.aspx?OLD=1", "OLD", "http://h//p.aspx?=1"},
        {"http://h/p.aspx?A=1&k=A", "A$B$C", "http://h/p.aspx?=1&k="},
        {"http://h/p.aspx?id=SYM", "SYM$", "http://h/p.aspx?id="},
        {"http://h/p.aspx?id=SYM", ",,$,SYM$1101,", "http://h/p.aspx?id=1101"},
        {"http://h/p.aspx?id=SYM", "NONE$1", "http://h/p.aspx?id=SYM"},
        {"http://h/p.aspx", "", "http://h/p.aspx"},
    };
    CHtmlMenuRecord record;
    for (const Row& r : rows)
        EXPECT_STREQ(record.ExpandAddress(r.address, r.list), r.out) << r.address << " " << r.list;
}

TEST(WebPageAddress, LinkRecordResetClearsItsTexts)
{
    CHtmlMenuRecord record;
    EXPECT_STREQ(record.m_strItem, "-1");
    EXPECT_STREQ(record.m_strGroup, "-1");
    // All five texts get values unlike their cleared state, so Reset has to write every one of
    // them to pass.
    record.m_strItem = "3";
    record.m_strGroup = "7";
    record.m_strContent = "menu";
    record.m_strSubstitutions = "SYM$2330";
    record.m_strSecondContent = "second";
    record.Reset();
    EXPECT_STREQ(record.m_strItem, "-1");
    EXPECT_STREQ(record.m_strGroup, "-1");
    EXPECT_TRUE(record.m_strContent.IsEmpty());
    EXPECT_TRUE(record.m_strSubstitutions.IsEmpty());
    EXPECT_TRUE(record.m_strSecondContent.IsEmpty());
}

} // namespace

// The %s places are filled from the left with area, symbol and mode, so a template with a single
// %s receives the area TW and not the symbol.
TEST(WebPageAddress, SymbolPageTemplateTakesAreaSymbolAndModeOnly)
{
    const struct {
        const char* format;
        BOOL ok;
        const char* address;
    } cases[] = {
        {"http://[SORVIK.HTMLSERVER]/q.aspx?a=%s&s=%s&m=%s", TRUE, "http://[SORVIK.HTMLSERVER]/q.aspx?a=TW&s=2330.TW&m=K"},
        {"http://h/q.aspx?a=%s&s=%s", TRUE, "http://h/q.aspx?a=TW&s=2330.TW"},
        {"http://h/q.aspx?p=100%%&s=%s", TRUE, "http://h/q.aspx?p=100%&s=TW"},
        {"http://h/q.aspx", TRUE, "http://h/q.aspx"},
        {"http://h/q.aspx?a=%s&s=%s&m=%s&x=%s", FALSE, ""},
        {"http://h/q.aspx?a=%d&s=%s", FALSE, ""},
        {"http://h/q.aspx?a=%s&n=%n", FALSE, ""},
        {"http://h/q.aspx?a=%", FALSE, ""},
    };
    for (const auto& c : cases) {
        // The preset text shows that a refused template empties the output instead of leaving the
        // old address in it.
        CString out = "before";
        EXPECT_EQ(CHtmlViewWnd::FillSymbolAddress(c.format, "TW", "2330.TW", "K", out), c.ok) << c.format;
        EXPECT_STREQ(out, c.address) << c.format;
    }
}
