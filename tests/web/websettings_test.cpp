// Trusted hosts and page addresses of the HTML controls.
#include "web/websettings.h"
#include "win32/files.h"
#include "win32/profile.h"

#include <gtest/gtest.h>

#include "test_home.h"

// Checks which addresses count as trusted and where the named page addresses come from. Each
// TrustCase is run against the same two-entry host list, while the address test starts from an
// empty home and then adds a web.ini.
struct TrustCase {
    const char* name;
    const char* url;
    bool trusted;
};

class TrustTest : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustTest, OnlyListedHostsOverHttp) {
    // One entry without a port and one with: the first matches on any port, the second only on
    // 8080. The capitals show that case does not matter.
    web::SetTrustedHosts({"Maker.Example", "127.0.0.1:8080"});
    EXPECT_EQ(GetParam().trusted, web::IsTrustedUrl(GetParam().url)) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Urls, TrustTest,
    ::testing::Values(TrustCase{"AnyPortOfNamedHost", "http://maker.example:81/SORVIKWeb/a.aspx", true},
                      TrustCase{"HttpsToo", "https://MAKER.example/x", true},
                      TrustCase{"ListedPort", "http://127.0.0.1:8080/news", true},
                      TrustCase{"OtherPort", "http://127.0.0.1:8081/news", false},
                      TrustCase{"Subdomain", "http://evil.maker.example/", false},
                      TrustCase{"LookAlikeSuffix", "http://maker.example.evil.net/", false},
                      TrustCase{"UserInfoTrick", "http://maker.example@evil.net/", false},
                      TrustCase{"FileScheme", "file://maker.example/etc/passwd", false},
                      TrustCase{"NoScheme", "maker.example/x", false},
                      TrustCase{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageAddressTest, SimulatorPagesUnlessSettingsSayOtherwise) {
    sorvik::test::TempHome home;
    EXPECT_EQ("http://[SORVIK.HTMLSERVER]/SORVIKWeb/news/detail.aspx?id=%s", web::PageAddress("NewsDetail"));
    EXPECT_EQ("http://[SORVIK.HTMLSERVER]/broker/weblogin.aspx", web::PageAddress("BrokerLogin"));
    EXPECT_EQ("", web::PageAddress("Nothing"));
    const std::string ini = win32::HomeFolder() + "/web.ini";
    ASSERT_TRUE(WritePrivateProfileString("WebPages", "BrokerLogin", "https://broker.example/login", ini.c_str()));
    EXPECT_EQ("https://broker.example/login", web::PageAddress("BrokerLogin"));
    // Overriding one page leaves the others at their defaults.
    EXPECT_EQ("http://[SORVIK.HTMLSERVER]/SORVIKWeb/help/index.htm", web::PageAddress("Help"));
}
