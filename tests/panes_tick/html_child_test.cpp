// The tick pane's web-page children: the page kind of each sub-chart, the
// page address and the symbols the basic information page is offered for.
#include "panes/tick/info/tickhtmlsink.h"

#include <gtest/gtest.h>

TEST(TickHtmlChild, PageKindOfEachSubchart) {
    const struct {
        int subchart, kind;
    } cases[] = {{10, 3},  {11, 4},  {14, 41}, {15, 5},  {16, 7},  {17, 8},  {20, 10}, {22, 11}, {23, 12}, {24, 13},
                 {25, 14}, {29, 39}, {32, 19}, {33, 20}, {34, 18}, {35, 21}, {36, 40}, {41, 45}, {44, 46},
                 // sub-charts that are no web page
                 {1, 0},   {9, 0},   {21, 0},  {45, 0},  {0, 0},   {-3, 0},  {99, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.kind, CTickHtmlSinkBaseWnd::HtmlKindOf(c.subchart)) << c.subchart;
}

TEST(TickHtmlChild, PageAddressFromTheTemplate) {
    const CString format = "http://h/SORVIKWeb/tick/tickpage.aspx?kind=%d&type=%d&sub=%d&symbol=[SORVIK.SYMBOL]";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=7&type=1&sub=2&symbol=[SORVIK.SYMBOL]",
                 CTickHtmlSink::FormatPageAddress(format, 7, 1, 2, FALSE, -1))
        << "no rotation list: no support flag";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=3&type=-1&sub=-1&symbol=[SORVIK.SYMBOL]&support=1",
                 CTickHtmlSink::FormatPageAddress(format, 3, 1, 2, TRUE, 1))
        << "the market index symbol names no type";
    EXPECT_STREQ("http://h/SORVIKWeb/tick/tickpage.aspx?kind=46&type=1&sub=0&symbol=[SORVIK.SYMBOL]&support=0",
                 CTickHtmlSink::FormatPageAddress(format, 46, 1, 0, FALSE, 0));
}

TEST(TickHtmlChild, ListedSubcharts) {
    EXPECT_TRUE(CTickHtmlSink::IsListedSubchart("39,40,16", 16));
    EXPECT_TRUE(CTickHtmlSink::IsListedSubchart(" 16 ", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart("39,40,160", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart("", 16));
    EXPECT_FALSE(CTickHtmlSink::IsListedSubchart(",,", 0));
}

TEST(TickHtmlChild, BasicInformationIsNotOfferedForSomeType16Symbols) {
    const struct {
        int type, sub;
        BOOL offered;
    } cases[] = {{16, 102, FALSE}, {16, 201, FALSE}, {16, 203, FALSE}, {16, 101, TRUE},
                 {16, 202, TRUE},  {1, 201, TRUE},   {2, 102, TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.offered, CTickBasicInfoWnd::IsOfferedFor(c.type, c.sub)) << c.type << "/" << c.sub;
}
