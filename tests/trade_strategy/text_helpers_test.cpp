// Splitting settings texts into tokens, and building long texts in blocks.
#include "info/stringappender.h"
#include "trade/strategy/tokeniterator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks two text helpers: TokenIterator, which walks the tokens of a character range, and
// CStringAppender, which collects pieces in a buffer that grows by blocks. Tokens shows the
// iterator's order of calls: IsEnd before GetToken, then Advance. An appender is bound to a target
// string, and the tests read that target only after Release or after the appender has gone out of
// scope.
std::vector<std::string> Tokens(const std::string& text, const char* delimiters) {
    std::vector<std::string> out;
    for (TokenIterator it(text.data(), text.data() + text.size(), delimiters); !it.IsEnd(); it.Advance())
        out.push_back(it.GetToken().GetString());
    return out;
}

TEST(TokenIterator, SplitsOnAnyDelimiterWithoutEmptyTokens) {
    // Each character of delimiters separates on its own, and a run of them counts as one break: in
    // "1;2, 3" the comma and the blank together part 2 from 3.
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {",a,,b,", ",", {"a", "b"}},
        {"", ",", {}},
        {",,,", ",", {}},
        {"abc", ",", {"abc"}},
        {"1;2, 3", ";, ", {"1", "2", "3"}},
        {"\"a,b\"", ",", {"\"a", "b\""}},             // quotes mean nothing
        {"台積電,聯發科", ",", {"台積電", "聯發科"}},  // multi-byte text passes through
        {"a b", "", {"a b"}},                          // no delimiters: the whole range
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text, c.delimiters), c.tokens) << c.text;
}

TEST(TokenIterator, ATokenKeepsEveryByteOfItsRange) {
    // The array has no terminating null, so the iterator must stop at the end pointer, 5 bytes on.
    const char text[] = {'a', '\0', 'b', ',', 'c'};
    TokenIterator it(text, text + sizeof text, ",");
    ASSERT_FALSE(it.IsEnd());
    EXPECT_EQ(it.GetToken().GetLength(), 3);
    // The explicit length 3 is needed, since a plain C string would end at the null after a.
    EXPECT_EQ(std::string(it.GetToken().GetString(), 3), std::string("a\0b", 3));
    it.Advance();
    EXPECT_STREQ(it.GetToken().GetString(), "c");
}

TEST(TokenIterator, EndMarkerAndSkip) {
    EXPECT_TRUE(TokenIterator().IsEnd());
    const char text[] = ",, x";
    // Offsets 0 to 2 are delimiters and x is at 3. The next call ends its range at 2, and the
    // result is that end.
    EXPECT_EQ(SkipDelimiters(text, text + 4, ", "), text + 3);
    EXPECT_EQ(SkipDelimiters(text, text + 2, ","), text + 2);
}

TEST(StringAppender, GrowsInBlocks) {
    CString target;
    CStringAppender out(target);
    EXPECT_TRUE(out.GetText().IsEmpty());  // nothing appended yet
    // Three pieces make 1023 characters, the most a capacity of 1024 takes; the one after that
    // adds a second block.
    const std::string piece(341, 'x');
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(out.Append(piece.c_str()), 1);
    EXPECT_EQ(out.GetLength(), 1023);
    EXPECT_EQ(out.GetCapacity(), 1024);
    ASSERT_EQ(out.Append("y"), 1);
    EXPECT_EQ(out.GetLength(), 1024);
    EXPECT_EQ(out.GetCapacity(), 2048);
    EXPECT_EQ(out.GetText().GetLength(), 1024);
}

TEST(StringAppender, TargetHoldsExactlyTheTextAfterward) {
    CString target;
    {
        // The inner scope ends the appender, which hands its text to target before the comparison.
        CStringAppender out(target);
        out.Append("[");
        // 1 + 8 + 499 x 9 + 1 = 4501 characters, so the buffer grows several times and its spare
        // room must not show in the target.
        for (int i = 0; i < 500; ++i)
            out.Append(i ? ",{\"id\":1}" : "{\"id\":1}");
        out.Append("]");
    }
    std::string expected = "[";
    for (int i = 0; i < 500; ++i)
        expected += i ? ",{\"id\":1}" : "{\"id\":1}";
    expected += "]";
    EXPECT_EQ(std::string(target.GetString()), expected);

    CString again;
    CStringAppender out(again);
    out.Append("2330:");
    // Release hands the text over while the appender lives on, with its length back at 0.
    out.Release();
    EXPECT_STREQ(again.GetString(), "2330:");
    EXPECT_EQ(out.GetLength(), 0);
}

TEST(StringAppender, APieceAfterAReleaseGoesAfterTheText) {
    CString target;
    CStringAppender out(target);
    out.Append("2330:1,2;");
    out.Release();
    // The first piece after a release continues from the target's text: 9 kept characters and 9
    // new ones.
    ASSERT_EQ(out.Append("2317:3,4;"), 1);
    EXPECT_EQ(out.GetLength(), 18);
    EXPECT_STREQ(out.GetText().GetString(), "2330:1,2;2317:3,4;");
    out.Release();
    EXPECT_STREQ(target.GetString(), "2330:1,2;2317:3,4;");

    // The blocks still grow from the whole text: 1000 kept, 100 more.
    CString kept(std::string(1000, 'k').c_str());
    {
        CStringAppender more(kept);
        ASSERT_EQ(more.Append(std::string(100, 'm').c_str()), 1);
        EXPECT_EQ(more.GetLength(), 1100);
        EXPECT_EQ(more.GetCapacity(), 2048);
    }
    EXPECT_EQ(kept.GetLength(), 1100);
    // Characters 995 to 999 are the last of the kept text and 1000 to 1004 the first appended, so
    // the seam is checked.
    EXPECT_EQ(std::string(kept.GetString()).substr(995, 10), "kkkkkmmmmm");
}

TEST(StringAppender, ATextThatCannotFitIsRefusedAndTheTargetKept) {
    // Block sizes so large that the grown buffer would pass the largest string.
    for (const int block : {INT_MAX, INT_MAX - 1, INT_MAX - 4}) {
        CString target("2330:");
        CStringAppender out(target, block);
        EXPECT_EQ(out.Append("1,2;"), 0) << block;
        EXPECT_EQ(out.GetCapacity(), 0) << block;
        EXPECT_TRUE(out.GetText().IsEmpty()) << block;
        // After a refused piece there is nothing to hand over, so this release must not empty the
        // target.
        out.Release();
        EXPECT_STREQ(target.GetString(), "2330:") << block;
    }
}

} // namespace
