/*
 * Checks conversion between UTF-8 and the Big5, GB2312 and UTF-8 code pages, and the helpers that
 * shorten text without splitting a character. Conversions return whether everything could be
 * represented and still fill the output when something was lost. Most calls name their code page;
 * the short form of FromUtf8 uses the one set by SetACP, which is shared state that a test must
 * put back.
 */
#include "win32/encoding.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace win32;

namespace {

struct RoundTrip {
    UINT codePage;
    const char* utf8;
    const char* bytes;
};

// In the second row the literal is split after \xD1, since the digits that follow would otherwise
// be read as part of the hex escape.
const RoundTrip kRoundTrips[] = {
    {CP_BIG5, "台積電", "\xA5\x78\xBF\x6E\xB9\x71"},
    {CP_BIG5, "A股2330", "A\xAA\xD1" "2330"},
    {CP_BIG5, "碁", "\xF9\xD6"},            // an extension character of code page 950
    {CP_GB2312, "中国银行", "\xD6\xD0\xB9\xFA\xD2\xF8\xD0\xD0"},
    {CP_GB2312, "x", "x"},
    {CP_UTF8, "台", "\xE5\x8F\xB0"},
};

} // namespace

TEST(Encoding, RoundTripsInEachCodePage) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.utf8);
        std::string bytes;
        EXPECT_TRUE(FromUtf8(c.utf8, c.codePage, bytes));
        EXPECT_EQ(bytes, c.bytes);
        std::string back;
        EXPECT_TRUE(ToUtf8(bytes, c.codePage, back));
        EXPECT_EQ(back, c.utf8);
    }
}

TEST(Encoding, LossyConversionsAreReported) {
    std::string out;
    EXPECT_FALSE(FromUtf8("a😀b", CP_BIG5, out));
    // The emoji takes four bytes in UTF-8 but is replaced by a single "?".
    EXPECT_EQ(out, "a?b");
    EXPECT_FALSE(IsEncodable("😀", CP_GB2312));
    EXPECT_TRUE(IsEncodable("國", CP_BIG5));
    // A lead byte with no trail byte at the end.
    EXPECT_FALSE(ToUtf8("ab\xA5", CP_BIG5, out));
    // EF BF BD is the UTF-8 form of the replacement character U+FFFD, put in place of the lone
    // lead byte.
    EXPECT_EQ(out, "ab\xEF\xBF\xBD");
}

TEST(Encoding, CodePageDefaultsToBig5AndCanBeSwitched) {
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_BIG5));
    EXPECT_EQ(FromUtf8("台"), "\xA5\x78");
    SetACP(CP_GB2312);
    EXPECT_EQ(FromUtf8("中"), "\xD6\xD0");
    // Restores the default that the first line of this test expects.
    SetACP(CP_BIG5);
}

TEST(Encoding, ByteLimitsNeverCutACharacter) {
    struct Case {
        UINT cp;
        const char* utf8;
        size_t max;
        const char* expected;
    };
    // The limit counts bytes in the code page, though text goes in and comes out as UTF-8. In Big5
    // "ab台積" takes 1+1+2+2 = 6 bytes, so a limit of 5 would split 積 and only the first 4 bytes'
    // worth is kept.
    const Case cases[] = {
        {CP_BIG5, "ab台積", 3, "ab"},
        {CP_BIG5, "ab台積", 4, "ab台"},
        {CP_BIG5, "ab台積", 5, "ab台"},
        {CP_BIG5, "ab台積", 6, "ab台積"},
        {CP_BIG5, "台", 1, ""},
        {CP_BIG5, "台", 0, ""},
        {CP_GB2312, "中国x", 3, "中"},
        {CP_UTF8, "台x", 2, ""},
        {CP_UTF8, "台x", 3, "台"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.utf8) + " max " + std::to_string(c.max));
        EXPECT_EQ(LimitBytes(c.utf8, c.cp, c.max), c.expected);
        EXPECT_LE(FromUtf8(LimitBytes(c.utf8, c.cp, c.max), c.cp).size(), c.max);
    }
}

TEST(Encoding, EncodedBoundaryKeepsDoubleBytePairs) {
    // Characters start at 0, 1 and 3, and the text ends at 5. Offset 2 falls between A5 and 78 and
    // steps back to 1. The byte 78 is also the letter x, so a trail byte cannot be told by its
    // value alone.
    const std::string big5 = "a\xA5\x78\xBF\x6E";  // a台積
    EXPECT_EQ(EncodedBoundary(big5, CP_BIG5, 1), 1u);
    EXPECT_EQ(EncodedBoundary(big5, CP_BIG5, 2), 1u);
    EXPECT_EQ(EncodedBoundary(big5, CP_BIG5, 3), 3u);
    EXPECT_EQ(EncodedBoundary(big5, CP_BIG5, 4), 3u);
    EXPECT_EQ(EncodedBoundary(big5, CP_BIG5, 99), 5u);
    EXPECT_EQ(EncodedBoundary("\xE5\x8F\xB0z", CP_UTF8, 2), 0u);
}

TEST(Encoding, Utf8CutsStepBackToACharacterStart) {
    // "a台z": 'a' at 0, 台 = E5 8F B0 at 1-3, 'z' at 4.
    const std::string text = "a\xE5\x8F\xB0z";
    const size_t boundaries[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {99, 5}};
    for (const auto& b : boundaries)
        EXPECT_EQ(Utf8Boundary(text, b[0]), b[1]) << "max " << b[0];
    EXPECT_EQ(Utf8SeqLen(text, 0), 1u);
    EXPECT_EQ(Utf8SeqLen(text, 1), 3u);
    EXPECT_EQ(Utf8SeqLen(text, 2), 1u);                 // a continuation byte alone
    EXPECT_EQ(Utf8SeqLen("\xE5\x8F", 0), 1u);          // cut short
    EXPECT_EQ(Utf8SeqLen("\xF0\x9F\x98\x80", 0), 4u);

    char field[5];
    // The fill makes both the zeroed rest and a write past the given size visible.
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(CopyUtf8Field(field, sizeof field, text), 4u);
    EXPECT_EQ(std::string(field), "a\xE5\x8F\xB0");
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(CopyUtf8Field(field, 4, text), 1u);       // 台 does not fit before the zero
    EXPECT_EQ(std::string(field), "a");
    EXPECT_EQ(field[3], '\0');                          // the rest of the field is zeroed
    EXPECT_EQ(field[4], 'x');                            // and nothing past it
    // With size 0 there is no room even for the closing zero.
    EXPECT_EQ(CopyUtf8Field(field, 0, text), 0u);
}

TEST(Encoding, Utf16RoundTrip) {
    std::u16string w = Utf8ToUtf16("台a😀");
    // 台 and a take one unit each and the emoji a surrogate pair, 4 in all.
    EXPECT_EQ(w.size(), 4u);
    EXPECT_EQ(Utf16ToUtf8(w), "台a😀");
}
