#include "resources/strings.h"

#include "win32/cstring.h"
#include "win32/encoding.h"

#include <cstdlib>
#include <map>
#include <string>

#include <gtest/gtest.h>

using sorvik::res::Edition;

namespace {

// Restores the chosen edition and the locale variables after each test.
class StringsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = sorvik::res::CurrentEdition(); }
    void TearDown() override { sorvik::res::SelectEdition(saved_); }
    Edition saved_ = Edition::Traditional;
};

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST_F(StringsTest, CStringLoadsFromTheChosenEdition) {
    struct Case {
        Edition edition;
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {Edition::Traditional, 60108, "TW"},
        {Edition::Simplified, 60108, "CN"},
        {Edition::Traditional, 36075, "<?xml version='1.0' encoding='%s' ?>\n"},
        {Edition::Simplified, 36076, "big5"},
        {Edition::Simplified, 36077, "gb2312"},
    };
    for (const Case& c : cases) {
        sorvik::res::SelectEdition(c.edition);
        CString s;
        ASSERT_TRUE(s.LoadString(c.id)) << c.id;
        EXPECT_EQ(s, c.text);
        EXPECT_EQ(CStrUtil::LoadResourceString(c.id), c.text);
        std::string direct;
        EXPECT_TRUE(sorvik::res::FindString(c.edition, c.id, direct));
        EXPECT_EQ(direct, c.text);
    }
}

TEST_F(StringsTest, UnknownIdFails) {
    for (Edition e : {Edition::Traditional, Edition::Simplified}) {
        sorvik::res::SelectEdition(e);
        CString s("kept");
        EXPECT_FALSE(s.LoadString(59999));
        EXPECT_EQ(s, "kept");
        CString t("x");
        EXPECT_FALSE(CStrUtil::LoadResourceString(0, t));
        EXPECT_TRUE(t.IsEmpty());
        EXPECT_TRUE(CStrUtil::LoadResourceString(65535).IsEmpty());
    }
}

TEST_F(StringsTest, EditionChoosesTheCodePageAndRegion) {
    sorvik::res::SelectEdition(Edition::Simplified);
    EXPECT_EQ(win32::GetACP(), static_cast<UINT>(CP_GB2312));
    EXPECT_STREQ(sorvik::res::EditionRegion(sorvik::res::CurrentEdition()), "CN");
    sorvik::res::SelectEdition(Edition::Traditional);
    EXPECT_EQ(win32::GetACP(), static_cast<UINT>(CP_BIG5));
    EXPECT_STREQ(sorvik::res::EditionRegion(sorvik::res::CurrentEdition()), "TW");
}

TEST_F(StringsTest, BothTablesHoldTheSameIds) {
    for (UINT id : {36075u, 36076u, 36077u, 60108u}) {
        std::string a, b;
        EXPECT_TRUE(sorvik::res::FindString(Edition::Traditional, id, a)) << id;
        EXPECT_TRUE(sorvik::res::FindString(Edition::Simplified, id, b)) << id;
    }
}

TEST(SystemEdition, FollowsTheLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Edition want;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Edition::Traditional},
        {nullptr, nullptr, "zh_CN.UTF-8", Edition::Simplified},
        {nullptr, nullptr, "zh_TW.UTF-8", Edition::Traditional},
        {nullptr, "zh_SG.UTF-8", "zh_TW.UTF-8", Edition::Simplified},
        {"zh_TW.Big5", "zh_CN.UTF-8", nullptr, Edition::Traditional},
        {"", nullptr, "zh-Hans", Edition::Simplified},
        {nullptr, nullptr, "C", Edition::Traditional},
    };
    for (const Case& c : cases) {
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(sorvik::res::SystemEdition(), c.want)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(StringTable, ParsesIdsTextsAndEscapes) {
    std::map<UINT, std::string> t;
    std::string error;
    ASSERT_TRUE(sorvik::res::ParseStringTable("\xEF\xBB\xBF# comment\r\n\r\n"
                                              "1\ta\\tb\\nc\\\\d\\r\r\n"
                                              "65535\t\xE5\x9C\x8B # not a comment\n"
                                              "200\tlast line without a line feed",
                                              t, &error))
        << error;
    EXPECT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1], "a\tb\nc\\d\r");
    EXPECT_EQ(t[65535], "\xE5\x9C\x8B # not a comment");
    EXPECT_EQ(t[200], "last line without a line feed");
}

TEST(StringTable, RejectsBadLines) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"1 no tab\n", "line 1: no TAB"},
        {"x1\ttext\n", "line 1: bad id"},
        {"\ttext\n", "line 1: bad id"},
        {"0\ttext\n", "line 1: id out of range"},
        {"65536\ttext\n", "line 1: id out of range"},
        {"1\ta\n2\tb\n1\tc\n", "line 3: id 1 appears twice"},
        {"1\t\n", "line 1: empty text"},
        {"1\tbad \\q escape\n", "line 1: unknown escape \\q"},
        {"#\n1\tends in \\", "line 2: backslash at the end"},
    };
    for (const Case& c : cases) {
        std::map<UINT, std::string> t;
        std::string error;
        EXPECT_FALSE(sorvik::res::ParseStringTable(c.text, t, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    }
}

} // namespace
