// The texts of the news story page: style sheet, related links and the page
// around the article.
#include "info/newsdetailhtml.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(NewsDetailPage, ColoursAreWrittenRedFirst) {
    EXPECT_STREQ(NewsHtmlColour(RGB(255, 0, 0)), "ff0000");
    // A colour value keeps red in its lowest byte, so this one is 0x00ab12 as a number, and
    // writing it out directly would swap red and blue. Each part also needs its leading zero.
    EXPECT_STREQ(NewsHtmlColour(RGB(0, 0x12, 0xab)), "0012ab");
    const CString style = BuildNewsStyleSheet(RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 128, 255), "Noto Sans", 14);
    EXPECT_EQ(style.Find("<STYLE type=\"text/css\"><!--\n"), 0);
    EXPECT_NE(style.Find("BODY{BACKGROUND:#000000;COLOR:#ffffff;FONT-FAMILY:Noto Sans;FONT-SIZE:14px;"), -1);
    // The third colour is used for links under the pointer: 0, 128, 255 becomes 0080ff.
    EXPECT_NE(style.Find("A:hover{COLOR: #0080ff;TEXT-DECORATION: underline;}"), -1);
    EXPECT_EQ(style.Right(12), CString("--></STYLE>\n"));
}

TEST(NewsDetailPage, AFaceCannotEndTheStyleSheet) {
    const CString style = BuildNewsStyleSheet(0, 0, 0, "x;}</STYLE><script>", 12);
    EXPECT_EQ(style.Find("<script>"), -1);
    // The sheet's own closing tag is followed by a line break, so this sequence could only come
    // from the face text.
    EXPECT_EQ(style.Find("</STYLE><"), -1);
}

NewsSymbolNamer Namer() {
    // Static, so the lambda can use the map without capturing it and the map outlives this
    // function; the namer is called after the return.
    static const std::map<std::string, std::string> names{
        {"2330.TW", "台積電"}, {"6488.TWO", "環球晶"}, {"9999.TW", "<b>A&B</b>"}};
    NewsSymbolNamer namer;
    namer.name = [](const CString& id, CString& name) {
        auto it = names.find(id.GetString());
        // An unknown code reports failure and leaves the name untouched, which makes the link
        // builder leave that symbol out.
        if (it == names.end()) return FALSE;
        name = it->second.c_str();
        return TRUE;
    };
    // TW is the default exchange of every code here.
    namer.shownCode = [](const CString& id) { return id.Right(3) == ".TW" ? id.Left(id.GetLength() - 3) : id; };
    return namer;
}

TEST(NewsDetailPage, RelatedLinksNameTheirSymbols) {
    struct Case {
        const char* symbols;
        const char* links;
    } cases[] = {
        {"", ""},
        {"1234.TW", ""},   // unknown to the symbol table
        {"2330.TW", "相關：<a href=TarvelEvent>台積電(2330)</a> "},
        {",2330.TW,,6488.TWO,1234.TW",
         "相關：<a href=TarvelEvent>台積電(2330)</a> <a href=TarvelEvent>環球晶(6488.TWO)</a> "},
        // a name is text, never markup
        {"9999.TW", "相關：<a href=TarvelEvent>&lt;b&gt;A&amp;B&lt;/b&gt;(9999)</a> "},
    };
    // The label appears only if at least one symbol is known. Empty parts between commas are
    // skipped, and each link ends with a space, including the last.
    for (const Case& c : cases)
        EXPECT_STREQ(BuildNewsRelatedLinks(c.symbols, "相關：", Namer()), c.links) << c.symbols;
}

TEST(NewsDetailPage, ThePageAroundTheArticle) {
    const CString style = "<STYLE>s</STYLE>";
    const CString links = "L ";
    // Text after links is wrapped in a paragraph unless it already is one; without links, plain
    // text stays bare. An article with the marked DIV brings its own look, so the style sheet is
    // left out and it is wrapped even without links.
    struct Case {
        const char* name;
        const char* links;
        const char* article;   // null: nothing fetched
        const char* page;
    } cases[] = {
        {"NothingFetched", "L ", nullptr, "<html><head><STYLE>s</STYLE></head></html>"},
        {"EmptyParagraph", "", "  <P>&nbsp;</P> ", "<html><head><STYLE>s</STYLE></head><body> 無內容</body></html>"},
        {"EmptyText", "", "", "<html><head><STYLE>s</STYLE></head><body> 無內容</body></html>"},
        {"LinksAndAParagraph", "L ", "<P>a</P>", "<html><head><STYLE>s</STYLE></head><body>L  <P>a</P></body></html>"},
        {"LinksAndText", "L ", "a&b", "<html><head><STYLE>s</STYLE></head><body>L  <P>a&b</P></body></html>"},
        {"TextWithoutLinks", "", "a", "<html><head><STYLE>s</STYLE></head><body> a</body></html>"},
        {"OwnLook", "L ", "<DIV id=z-vmn>x</DIV>", "<html><head></head><body>L  <P><DIV id=z-vmn>x</DIV></P></body></html>"},
        {"OwnLookParagraph", "", "<P><DIV id=z-vmn>x</DIV></P>", "<html><head></head><body> <P><DIV id=z-vmn>x</DIV></P></body></html>"},
        // placeholders in an article are not expanded
        {"Placeholder", "", "%USERID% {UID}", "<html><head><STYLE>s</STYLE></head><body> %USERID% {UID}</body></html>"},
    };
    (void)links;
    for (const Case& c : cases) {
        const CString article = c.article ? c.article : "";
        // A null article means nothing was fetched and gives a page without a body; an empty one
        // gives the no-content text. The two must stay distinct.
        EXPECT_STREQ(BuildNewsArticlePage(style, c.links, c.article ? &article : nullptr, "無內容"), c.page) << c.name;
    }
}

TEST(NewsDetailPage, LinkTextsGiveTheirCodes) {
    // The code is what stands between the brackets, even with a space after them. A text without
    // brackets, or with nothing inside them, comes back whole.
    EXPECT_STREQ(NewsLinkCode("台積電(2330)"), "2330");
    EXPECT_STREQ(NewsLinkCode("環球晶(6488.TWO) "), "6488.TWO");
    EXPECT_STREQ(NewsLinkCode("2330"), "2330");
    EXPECT_STREQ(NewsLinkCode("()"), "()");
}

// Tips keep whole characters: a cut never splits one.
TEST(NewsDetailPage, TipsKeepWholeCharacters) {
    // Counts are characters, not bytes: two of the mixed text keep the Latin letter and the whole
    // Chinese one. A count beyond the end returns the full text.
    const struct { const char* text; int count; const char* left; } cases[] = {
        {"abc", 2, "ab"}, {"abc", 5, "abc"}, {"台積電漲停", 2, "台積"}, {"a台b", 2, "a台"}, {"", 3, ""}, {"台", 0, ""}};
    for (const auto& c : cases) EXPECT_STREQ(NewsLeftCharacters(c.text, c.count), c.left) << c.text << " " << c.count;
}

} // namespace
