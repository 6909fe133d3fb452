/*
 * Checks how address text is split into kind, qualifier, address and query, rebuilt from those
 * parts, compared, and stored in and read back from an XML attribute set. The broad checks are
 * tables whose rows each become one run of a parameterised test on a fresh record, so runs share
 * nothing but constant data. Single tests cover what a table cannot show, such as what a filled
 * record holds after a refused change. In those the order counts: the record is filled by a
 * successful Parse before the step that must leave it alone or replace it.
 */
#include "pages/records/pageurl.h"

#include "zirevu/attrset.h"
#include "zirevu/xmldoc.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    UrlKind kind;
    const char* qualifier;
    const char* address;
    const char* query;
};

const ParseCase kParse[] = {
    {"page://Abc.xml?2330.TW", true, 1, "", "Abc.xml", "2330.TW"},
    {"PAGE://Abc.xml", true, 1, "", "Abc.xml", ""},
    {"ohttp/help://host/a/b?x=1&y=2", true, 4, "help", "host/a/b", "x=1&y=2"},
    {"ohttps://secure.example/p", true, 5, "", "secure.example/p", ""},
    {"page://a?b?c", true, 1, "", "a", "b?c"},
    {"page://a?", true, 1, "", "a", ""},
    {"http-f10://x", true, 6, "", "x", ""},
    {"HTTP2://h/p?q", true, 7, "", "h/p", "q"},
    {"module://17?", true, 3, "", "17", ""},
    {"http://", true, 2, "", "", ""},
    {"ftp://x", false, 0, "", "", ""},
    {"://x", false, 0, "", "", ""},
    {"page:/x", false, 0, "", "", ""},
    {"/help://x", false, 0, "", "", ""},
    {"", false, 0, "", "", ""},
};

class PageUrlParse : public ::testing::TestWithParam<ParseCase> {};

// The tag is set before Parse so that its survival shows that neither outcome touches it. On
// success GetUrl returns the text exactly as given, including the case of the scheme and a
// trailing "?".
TEST_P(PageUrlParse, ClassifiesAndSplits) {
    const ParseCase& c = GetParam();
    CPageUrl url;
    url.SetTag("SET_TITLE");
    ASSERT_EQ(url.Parse(c.text), c.ok);
    EXPECT_EQ(url.GetKind(), c.kind);
    EXPECT_STREQ(url.GetQualifier(), c.qualifier);
    EXPECT_STREQ(url.GetAddress(), c.address);
    EXPECT_STREQ(url.GetQuery(), c.query);
    EXPECT_STREQ(url.GetUrl(), c.ok ? c.text : "");
    EXPECT_STREQ(url.GetTag(), "SET_TITLE");
}

INSTANTIATE_TEST_SUITE_P(Table, PageUrlParse, ::testing::ValuesIn(kParse));

// Failing rows of the table start from an empty record and cannot tell "kept" from "cleared"; a
// filled record can.
TEST(PageUrl, FailedParseKeepsTheRecord) {
    CPageUrl url;
    ASSERT_TRUE(url.Parse("page://keep?me"));
    EXPECT_FALSE(url.Parse("ftp://x"));
    EXPECT_STREQ(url.GetUrl(), "page://keep?me");
    EXPECT_EQ(url.GetKind(), URL_PAGE);
    EXPECT_STREQ(url.GetQuery(), "me");
}

struct BuildCase {
    UrlKind kind;
    const char* address;
    const char* query;
    const char* text;
};

// Kinds 4 and 5 are written as plain "http" and "https". An empty query adds no "?". Kind 6 parses
// but builds no text, the same result as for the values outside 1 to 7.
const BuildCase kBuild[] = {
    {1, "a.xml", "2330.TW", "page://a.xml?2330.TW"},
    {1, "a", "", "page://a"},
    {2, "h/p", "x=1", "http://h/p?x=1"},
    {3, "17", "", "module://17"},
    {4, "host/a/b", "x=1&y=2", "http://host/a/b?x=1&y=2"},
    {5, "host", "", "https://host"},
    {6, "x", "q", ""},
    {7, "h", "", "http2://h"},
    {0, "a", "b", ""},
    {8, "a", "b", ""},
    {-1, "a", "", ""},
};

class PageUrlBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(PageUrlBuild, RebuildsText) {
    const BuildCase& c = GetParam();
    EXPECT_STREQ(BuildUrlText(c.kind, c.address, c.query), c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, PageUrlBuild, ::testing::ValuesIn(kBuild));

TEST(PageUrl, SchemeTableAndHelpers) {
    EXPECT_EQ(FindUrlScheme("HTTP-F10"), URL_HTTP_F10);
    EXPECT_EQ(FindUrlScheme("ohttps"), URL_OHTTPS);
    EXPECT_EQ(FindUrlScheme(""), URL_NONE);
    EXPECT_EQ(FindUrlScheme("gopher"), URL_NONE);
    // Lookup ignores case, but the text returned has one fixed spelling with a capital F.
    EXPECT_STREQ(GetUrlSchemeText(URL_HTTP_F10), "http-F10");
    EXPECT_STREQ(GetUrlSchemeText(URL_NONE), "");
    EXPECT_FALSE(IsUrlText("://x"));
    // Some text before "://" is enough here; the scheme need not be one that Parse accepts.
    EXPECT_TRUE(IsUrlText("a://x"));
    EXPECT_FALSE(IsUrlText("C:\\pages\\a.xml"));
    EXPECT_STREQ(BuildHelpUrl("host/help", ""), "ohttp/help://host/help");
    EXPECT_STREQ(BuildHelpUrl("host/help", "id=3"), "ohttp/help://host/help?id=3");
}

TEST(PageUrl, HelpAddressReparsesToBrowserKind) {
    CPageUrl url;
    ASSERT_TRUE(url.Parse(BuildHelpUrl("h/x", "a=1")));
    EXPECT_EQ(url.GetKind(), URL_OHTTP);
    EXPECT_STREQ(url.GetQualifier(), "help");
    EXPECT_STREQ(BuildUrlText(url.GetKind(), url.GetAddress(), url.GetQuery()), "http://h/x?a=1");
}

TEST(PageUrl, SetOnlyForOpenableKinds) {
    CPageUrl url;
    ASSERT_TRUE(url.Parse("ohttp/help://h?q"));
    url.SetTag("T");
    // A refused kind must leave the whole record as it was, so each pass can reuse the same one.
    for (UrlKind kind : {0, 4, 5, 6, 8}) {
        EXPECT_FALSE(url.Set(kind, "other", "x")) << kind;
        EXPECT_STREQ(url.GetUrl(), "ohttp/help://h?q");
        EXPECT_EQ(url.GetKind(), URL_OHTTP);
    }
    ASSERT_TRUE(url.Set(URL_PAGE, "b.xml", "2317.TW"));
    EXPECT_STREQ(url.GetUrl(), "page://b.xml?2317.TW");
    // Set replaces kind, address and query only: the qualifier of the earlier Parse stays,
    // although the new URL text no longer shows it.
    EXPECT_STREQ(url.GetQualifier(), "help");
    EXPECT_STREQ(url.GetTag(), "T");
    ASSERT_TRUE(url.Set(URL_MODULE, "17"));
    EXPECT_STREQ(url.GetUrl(), "module://17");
    url.Reset();
    EXPECT_EQ(url.GetKind(), URL_NONE);
    EXPECT_STREQ(url.GetTag(), "");
}

struct EqualCase {
    const char* a;
    const char* b;
    bool equal;
};

const EqualCase kEqual[] = {
    {"page://A?B", "page://a?b", true},
    {"page://a", "http://a", false},
    {"page://a?1", "page://a?2", false},
    {"page://a", "PAGE://a?", true},
    {"ohttp/help://h", "ohttp/other://h", true},
    {"page://a", "ftp://a", false},
    {"page://台積電?x", "page://台積電?X", true},
};

class PageUrlEqual : public ::testing::TestWithParam<EqualCase> {};

TEST_P(PageUrlEqual, ComparesKindAddressQuery) {
    const EqualCase& c = GetParam();
    CPageUrl a;
    ASSERT_TRUE(a.Parse(c.a));
    EXPECT_EQ(a == CString(c.b), c.equal);
    EXPECT_EQ(a != CString(c.b), !c.equal);
    // The comparison with text above also covers text that fails to parse; two records can be
    // compared only when the second one parses.
    CPageUrl b;
    if (b.Parse(c.b)) {
        EXPECT_EQ(a == b, c.equal);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PageUrlEqual, ::testing::ValuesIn(kEqual));

// A record without a kind is unequal even to its own copy, so equality cannot be used to find or
// recognise empty records.
TEST(PageUrl, EmptyRecordEqualsNothing) {
    CPageUrl empty;
    const CPageUrl copy(empty);
    EXPECT_FALSE(empty == copy);
    EXPECT_TRUE(empty != copy);
    EXPECT_FALSE(empty == CString("page://a"));
}

// EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a value.
// Callers declare the document before the set, so the set is destroyed first.
IAttrSetPtr SetOver(CXmlDoc& doc, const char* xml, BOOL writing) {
    EXPECT_TRUE(doc.LoadString(xml));
    return IAttrSetPtr(CXmlAttrSet::Create(doc.GetRoot(), writing), false);
}

TEST(PageUrl, StoredFormRoundTrip) {
    CPageUrl url;
    ASSERT_TRUE(url.Parse("page://Dir/A.xml?2330.TW"));
    CXmlDoc out;
    IAttrSetPtr w = SetOver(out, "<Doc/>", TRUE);
    ASSERT_TRUE(url.Save(w));
    CString version;
    ASSERT_TRUE(w->GetAttribute("Version", version));
    EXPECT_STREQ(version, "100");

    CXmlDoc in;
    IAttrSetPtr r = SetOver(in, w->GetXml(), FALSE);
    CPageUrl back;
    ASSERT_TRUE(back.Load(r));
    EXPECT_TRUE(back == url);
    // Equality ignores case, so only this check proves that "Dir/A.xml" kept its capitals.
    EXPECT_STREQ(back.GetUrl(), "page://Dir/A.xml?2330.TW");
}

struct LoadCase {
    const char* xml;
    bool ok;
    bool untouched;
};

// The version is checked before the record is changed: "99", a missing version and "1OO", written
// with letters O, leave it untouched. With a good version, a missing Param, a missing Url or an
// unparsable Url still fails, and for those rows nothing is claimed about what the record then
// holds.
const LoadCase kLoad[] = {
    {R"(<Doc Version="100"><Param Url="http://h/p?q"/></Doc>)", true, false},
    {R"(<Doc Version="99"><Param Url="http://h/p"/></Doc>)", false, true},
    {R"(<Doc><Param Url="http://h/p"/></Doc>)", false, true},
    {R"(<Doc Version="1OO"><Param Url="http://h/p"/></Doc>)", false, true},
    {R"(<Doc Version="100"/>)", false, false},
    {R"(<Doc Version="100"><Param/></Doc>)", false, false},
    {R"(<Doc Version="100"><Param Url="c:\pages\a.xml"/></Doc>)", false, false},
};

class PageUrlLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PageUrlLoad, ChecksVersionAndParam) {
    const LoadCase& c = GetParam();
    CPageUrl url;
    ASSERT_TRUE(url.Parse("page://before"));
    CXmlDoc doc;
    IAttrSetPtr set = SetOver(doc, c.xml, FALSE);
    EXPECT_EQ(url.Load(set), c.ok);
    if (c.untouched) {
        EXPECT_STREQ(url.GetUrl(), "page://before");
    }
    if (c.ok) {
        EXPECT_EQ(url.GetKind(), URL_HTTP);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PageUrlLoad, ::testing::ValuesIn(kLoad));

} // namespace
