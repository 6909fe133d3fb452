/*
 * Checks how texts are found by id in the edition the program runs in, and how the tables behind
 * them are parsed. Tests of the lookup select an edition, which is state shared by the whole
 * process, and then read the same id through CString, CStrUtil and FindString. Tests of the parser
 * feed small tables to both forms of ParseStringTable, one filling a std::map and one a sorted
 * StringTable, and require the same entries and the same errors from both. The last test joins the
 * two halves by comparing the built-in tables with what FindString returns for every possible id.
 */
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
    // The selected edition holds for the whole process, so it is saved here and put back in
    // TearDown even when a test fails.
    void SetUp() override { saved_ = sorvik::res::CurrentEdition(); }
    void TearDown() override { sorvik::res::SelectEdition(saved_); }
    Edition saved_ = Edition::Traditional;
};

// Sets or removes one environment variable for the length of a scope. It keeps the name as a
// pointer, so the name has to outlive the object; string literals do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, as setenv may invalidate the pointer. had_ tells a variable
        // that was empty from one that was not set, so that the destructor can restore either.
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        // A null value stands for "not set" and removes the variable.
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
    // Id 60108 has a different text in each edition and so shows that the selection counts. Id
    // 36076 reads "big5" even in the Simplified edition: the text belongs to the id, not to the
    // edition's own encoding.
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
        // FindString is told the edition and doesn't depend on the one selected.
        EXPECT_TRUE(sorvik::res::FindString(c.edition, c.id, direct));
        EXPECT_EQ(direct, c.text);
    }
}

TEST_F(StringsTest, UnknownIdFails) {
    for (Edition e : {Edition::Traditional, Edition::Simplified}) {
        sorvik::res::SelectEdition(e);
        // The ways to load differ on failure: LoadString leaves the old text alone, while the
        // CStrUtil form with a target empties it and the one without returns an empty string.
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
    // Selecting an edition also switches the code page that GetACP reports, so text conversions
    // that ask for it follow along. The second half switches over to show that a later selection
    // replaces the earlier one.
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
    // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES,
    // LANG. With LC_MESSAGES at zh_SG and LANG at zh_TW the answer is Simplified; an empty LC_ALL
    // is passed over and LANG decides. No locale at all, or "C", gives Traditional.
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
        // All three are set or removed for each case, so the locale of the machine running the
        // test can't leak in. They are restored at the end of each pass.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(sorvik::res::SystemEdition(), c.want)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(StringTable, ParsesIdsTextsAndEscapes) {
    // A byte order mark, a comment and an empty line come first. In the entry for id 1 the
    // written-out \r becomes part of the text, while the real carriage return before the line feed
    // is dropped. A # counts as a comment only at the start of a line, and the ids are
    // deliberately out of order.
    const char* text = "\xEF\xBB\xBF# comment\r\n\r\n"
                       "1\ta\\tb\\nc\\\\d\\r\r\n"
                       "65535\t\xE5\x9C\x8B # not a comment\n"
                       "7\t\\\\\n"
                       "200\tlast line without a line feed";
    const std::map<UINT, std::string> want = {
        {1, "a\tb\nc\\d\r"},
        {7, "\\"},
        {200, "last line without a line feed"},
        {65535, "\xE5\x9C\x8B # not a comment"},
    };
    std::map<UINT, std::string> t;
    std::string error;
    ASSERT_TRUE(sorvik::res::ParseStringTable(text, t, &error)) << error;
    EXPECT_EQ(t, want);

    sorvik::res::StringTable parsed;
    ASSERT_TRUE(sorvik::res::ParseStringTable(text, parsed, &error)) << error;
    // The table is kept by moving it; the unescaped texts move with it.
    const sorvik::res::StringTable table = std::move(parsed);
    std::map<UINT, std::string> read;
    for (const auto& e : table.Entries())
        read.emplace(e.id, std::string(e.text));
    EXPECT_EQ(read, want);
    EXPECT_EQ(table.size(), want.size());
    EXPECT_EQ(table.Entries().front().line, 3u);
    for (const auto& [id, value] : want)
        EXPECT_EQ(table.Find(id), value) << id;
    // Neighbours of stored ids and values outside the range 1 to 65535. An empty result is clear
    // enough as "not found", because the parser refuses entries with empty text.
    for (UINT id : {0u, 2u, 199u, 201u, 65534u, 65536u})
        EXPECT_TRUE(table.Find(id).empty()) << id;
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
        {"123456\ttext\n", "line 1: bad id"},
        {"0\ttext\n", "line 1: id out of range"},
        {"65536\ttext\n", "line 1: id out of range"},
        {"1\ta\n2\tb\n1\tc\n", "line 3: id 1 appears twice"},
        {"5\ta\n3\tb\n3\tc\n5\td\n", "line 3: id 3 appears twice"},
        {"5\ta\n3\tb\n5\tc\n3\td\n", "line 3: id 5 appears twice"},
        // The first fault from the top wins, a repeat or a bad line.
        {"2\ta\n1\tb\n2\tc\n1\tbad \\q\n", "line 3: id 2 appears twice"},
        {"2\ta\n1\tbad \\q\n2\tc\n", "line 2: unknown escape \\q"},
        {"1\t\n", "line 1: empty text"},
        {"1\t\r\n", "line 1: empty text"},
        {"1\tbad \\q escape\n", "line 1: unknown escape \\q"},
        {"#\n1\tends in \\", "line 2: backslash at the end"},
    };
    for (const Case& c : cases) {
        std::map<UINT, std::string> t;
        std::string error;
        EXPECT_FALSE(sorvik::res::ParseStringTable(c.text, t, &error)) << c.text;
        // Finding the reason at position 0 makes this a test of the beginning only; the message
        // may go on after it.
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;

        sorvik::res::StringTable table;
        // The table is filled first, so that the check at the end proves a failed parse empties
        // it. The null error pointer shows that the message is optional.
        ASSERT_TRUE(sorvik::res::ParseStringTable("9\tleft from before\n", table, nullptr));
        std::string tableError;
        EXPECT_FALSE(sorvik::res::ParseStringTable(c.text, table, &tableError)) << c.text;
        EXPECT_EQ(tableError, error) << c.text;
        EXPECT_TRUE(table.empty()) << c.text;
    }
}

// The sorted table gives every id of the built-in tables the text the map
// form reads, and nothing for the ids they lack.
TEST(StringTable, BuiltInTablesReadAsTheMapForm) {
    for (Edition edition : {Edition::Traditional, Edition::Simplified}) {
        const std::string_view text = sorvik::res::BuiltInStringTable(edition);
        std::map<UINT, std::string> plain;
        std::string error;
        ASSERT_TRUE(sorvik::res::ParseStringTable(text, plain, &error)) << error;
        // Keeps the comparison from passing on empty tables.
        ASSERT_GT(plain.size(), 1000u);
        sorvik::res::StringTable table;
        ASSERT_TRUE(sorvik::res::ParseStringTable(text, table, &error)) << error;
        ASSERT_EQ(table.size(), plain.size());
        // Walks the map alongside the entries, which works only if the entries are in ascending id
        // order like the map. The size check before it keeps the iterator from running past the
        // end.
        auto it = plain.begin();
        for (const auto& e : table.Entries()) {
            EXPECT_EQ(e.id, it->first);
            EXPECT_EQ(e.text, it->second) << e.id;
            ++it;
        }
        std::string found;
        // Goes from 0 to 65536, one beyond the valid ids at each end.
        for (UINT id = 0; id <= 65536; ++id) {
            const auto p = plain.find(id);
            const std::string_view want = p == plain.end() ? std::string_view() : std::string_view(p->second);
            ASSERT_EQ(table.Find(id), want) << id;
            ASSERT_EQ(sorvik::res::FindString(edition, id, found), p != plain.end()) << id;
            // found is reused from one id to the next, so for a missing id this also proves that
            // FindString clears the text of the id before.
            ASSERT_EQ(found, want) << id;
        }
    }
}

} // namespace
