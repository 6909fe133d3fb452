// Subscription items of the EC-centre text and the login rights that end
// soon or have ended.
#include "app/framemgr/subscription.h"
#include "qvs/qvsapi.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Semicolons separate positions within an item and commas separate the IDs it covers. The first
// item has three costs but two sub-rights, and the item under Other must not turn up in the
// result.
const char kEcCentre[] =
    "<ECCenter><ECURL>x</ECURL>"
    "<Exch><Item ID='台股即時' IDList='1,2' Display='TW' Cost='100;200;300' SubDisplay='月;季;年' "
    "SubIDList='Q;Y' StartDate='20260101' EndDate='20261231'/></Exch>"
    "<Other><Item ID='ignored' IDList='9'/></Other>"
    "<News><Item ID='中央社' IDList='CNA' Cost='50'/><Item ID='期貨新聞' IDList='FUT,FX' SubDisplay='全'/></News>"
    "</ECCenter>";

// The end time is written as local time down to the minute, so seconds in `end` are lost; callers
// therefore count from a whole minute. With `valid` 0 the record keeps its end date but the
// functions under test pass it over.
QVS_AUTHINFO Right(const char* id, std::time_t end, const char* sub = "", long valid = 1) {
    QVS_AUTHINFO r{};
    std::snprintf(r.ID, sizeof r.ID, "%s", id);
    std::tm t{};
    localtime_r(&end, &t);
    std::strftime(r.EndDate, sizeof r.EndDate, "%Y%m%d%H%M", &t);
    std::snprintf(r.Substitute, sizeof r.Substitute, "%s", sub);
    r.Valid = valid;
    return r;
}

// A minute boundary, so that end times written to the minute are exact.
std::time_t Now() {
    // Seconds stay 0 from the initialiser, and a tm_isdst of -1 lets mktime work out daylight
    // saving itself.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 9;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

CString Str(UINT id) { return CStrUtil::LoadResourceString(id); }

// The first cost and display stay on the item, with no sub-right. The rest pair up with the
// sub-rights one position behind: "100;200;300" and "Q;Y" give 100 alone, 200 with Q and 300 with
// Y. Sub-items take over the item's ID and end date.
TEST(SubscriptionItems, CostsDisplaysAndSubRightsMakeSubItems) {
    const std::vector<CSubscriptionItem> items = ParseSubscriptionItems(kEcCentre);
    ASSERT_EQ(items.size(), 3u);
    const CSubscriptionItem& tw = items[0];
    EXPECT_STREQ(tw.strCost, "100");
    EXPECT_STREQ(tw.strSubDisplay, "月");
    EXPECT_STREQ(tw.strSubIDList, "");
    ASSERT_EQ(tw.subItems.size(), 2u);
    struct {
        const char *cost, *display, *sub;
    } expected[] = {{"200", "季", "Q"}, {"300", "年", "Y"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_STREQ(tw.subItems[i].strCost, expected[i].cost);
        EXPECT_STREQ(tw.subItems[i].strSubDisplay, expected[i].display);
        EXPECT_STREQ(tw.subItems[i].strSubIDList, expected[i].sub);
        EXPECT_STREQ(tw.subItems[i].strID, "台股即時");
        EXPECT_STREQ(tw.subItems[i].strEndDate, "20261231");
    }
    EXPECT_STREQ(items[1].strID, "中央社");
    EXPECT_TRUE(items[1].subItems.empty());
    // Broken XML, another root and a root without items all give an empty list.
    for (const char* bad : {"", "<ECCenter>", "<Other/>", "<ECCenter/>"})
        EXPECT_TRUE(ParseSubscriptionItems(bad).empty()) << bad;
}

// Any ID in an item's list finds it, so "1" and "2" lead to the same name, and the sub-right then
// picks the display in brackets. An unknown sub-right such as "Z" gives empty text and does not
// fall back to the item's own display.
TEST(SubscriptionItems, DisplayOfARight) {
    const std::vector<CSubscriptionItem> items = ParseSubscriptionItems(kEcCentre);
    struct {
        const char *right, *sub, *display;
    } cases[] = {
        {"1", "", "台股即時(月)"},   {"2", "Y", "台股即時(年)"}, {"2", "Q", "台股即時(季)"},
        {"CNA", "", "中央社"},       {"FX", "", "期貨新聞(全)"}, {"9", "", ""},
        {"", "", ""},                {"1", "Z", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(FindSubscriptionDisplay(items, c.right, c.sub), c.display) << c.right;
}

TEST(LoginRights, EndTimeReadsTheDateAndTheMinute) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 13;
    t.tm_min = 30;
    t.tm_isdst = -1;
    EXPECT_EQ(RightEndTime("202612311330"), std::mktime(&t));
    // A date without a time means midnight at the start of that day, so such a right ends before
    // the day itself begins to count.
    t.tm_hour = 0;
    t.tm_min = 0;
    EXPECT_EQ(RightEndTime("20261231"), std::mktime(&t));
    // Text too short for a date gives 0.
    EXPECT_EQ(RightEndTime("2026"), 0);
}

// Expected lines are built from the same string resources as the result, so a change of wording
// does not break them. Three formats are in play: 3 h 20 min uses hours and minutes, exactly 2 h
// only hours, and 40 min only minutes. The cases place the limit somewhere above 3 h 20 min and no
// later than 6 h. For the order of names, the expected text compares the bytes itself.
TEST(LoginRights, ExpiringRightsOneLinePerItem) {
    const std::vector<CSubscriptionItem> items = ParseSubscriptionItems(kEcCentre);
    const std::time_t now = Now();
    CString both, hoursOnly, minutesOnly;
    both.Format(Str(63754).GetString(), 3, 20);
    hoursOnly.Format(Str(63758).GetString(), 2);
    minutesOnly.Format(Str(63757).GetString(), 40);
    struct Case {
        std::vector<QVS_AUTHINFO> list0, list1;
        CString text;
    } cases[] = {
        {{Right("1", now + 3 * 3600 + 20 * 60)}, {}, "台股即時(月)" + both + "\r\n"},
        {{}, {Right("CNA", now + 40 * 60)}, "中央社" + minutesOnly + "\r\n"},
        {{Right("1", now + 2 * 3600)}, {}, "台股即時(月)" + hoursOnly + "\r\n"},
        // Six hours away, ended, ending now, without an end, of no item: none.
        {{Right("1", now + 6 * 3600), Right("2", now - 60), Right("1", now), Right("1", now + 60, "", 0)},
         {Right("9", now + 60)},
         ""},
        // Two rights of one item: one line, the later record's time.
        {{Right("1", now + 3 * 3600 + 20 * 60), Right("2", now + 2 * 3600)}, {}, "台股即時(月)" + hoursOnly + "\r\n"},
        // Names in byte order.
        {{Right("1", now + 40 * 60)},
         {Right("CNA", now + 40 * 60)},
         CString(std::string("中央社") < std::string("台股即時") ? "中央社" : "台股即時(月)") + minutesOnly + "\r\n" +
             CString(std::string("中央社") < std::string("台股即時") ? "台股即時(月)" : "中央社") + minutesOnly + "\r\n"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ExpiringRightsText(items, c.list0, c.list1, now), c.text);
}

// A right ending exactly now counts as expired here, while the expiring text leaves it out, so the
// two never both report it. Either list can make the result true, but only IDs from the first are
// named: an expired "CNA" in the second returns true with empty names.
TEST(LoginRights, ExpiredRights) {
    const std::time_t now = Now();
    struct Case {
        std::vector<QVS_AUTHINFO> list0, list1;
        bool expired;
        const char* names;
    } cases[] = {
        {{Right("1", now), Right("2", now + 60), Right("4", now - 3600)}, {}, true, "1,4"},
        {{Right("1", now + 60)}, {Right("CNA", now - 1)}, true, ""},
        {{Right("1", now + 60), Right("3", now - 60, "", 0)}, {Right("CNA", now + 60)}, false, ""},
        {{}, {}, false, ""},
    };
    for (const Case& c : cases) {
        // The starting text proves that the function overwrites the names even when it has none to
        // give.
        CString names = "unchanged";
        EXPECT_EQ(FindExpiredRights(c.list0, c.list1, now, &names), c.expired);
        EXPECT_STREQ(names, c.names);
    }
}

} // namespace
