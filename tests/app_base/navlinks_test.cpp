// The links of the navigation view: the rights mask against the user's
// account-query level and the exchange mark of the address against the
// user's exchanges.
#include "app_fixture.h"
#include "pages/navigationview.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace {

TEST_F(AppTest, NavigationLinksFollowTheMaskAndTheExchangeMark)
{
    SetUserInfo(0, "1,2");
    struct Case {
        int mask, level;
        const char* address;
        bool shown;
    } const cases[] = {
        {0, 0, "page://Quotes", true},
        {2, 1, "page://Quotes", false},
        {0, 0, "page://Quotes;EXCHAUTH:9,2", true},
        {0, 0, "page://HK;EXCHAUTH:5;tab=1", false},
        {1, 1, "page://TW;EXCHAUTH:1", true},
        {2, 1, "page://TW;EXCHAUTH:1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!!CNavigationViewWnd::IsLinkShown(c.mask, c.level, c.address), c.shown) << c.address << " " << c.mask;
}

} // namespace
