// The links of the navigation view: the rights mask against the user's
// account-query level and the exchange mark of the address against the
// user's exchanges.
#include "app_fixture.h"
#include "pages/view/navigationview.h"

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

TEST_F(AppTest, AnAddressIsAuthorizedByItsFunctionAndExchangeTags)
{
    SetExtras("<Features>KS09;A1</Features>");
    SetUserInfo(0, "1,2");
    struct Case {
        const char* address;
        bool allowed;
    } const cases[] = {
        {"", false},
        {"page://Quotes", true},
        {"page://Quotes;FUNC:A1", true},
        {"page://Quotes;FUNC:B2", false},
        {"page://Quotes;FUNC:A1;EXCHAUTH:2", true},
        {"page://Quotes;FUNC:A1;EXCHAUTH:5", false},
        {"page://Quotes;EXCHAUTH:5;FUNC:KS09", false},
        {"page://Quotes;EXCHAUTH:1;FUNC:KS09", true},
        {"page://Quotes;FUNC:B2;EXCHAUTH:1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(!!app_->IsAddressAuthorized(c.address), c.allowed) << c.address;
    // A navigation link marked for a function the user lacks is not listed.
    EXPECT_FALSE(CNavigationViewWnd::IsLinkShown(0, 0, "page://TW;EXCHAUTH:1;FUNC:B2"));
}

} // namespace
