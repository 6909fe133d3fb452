/*
 * Checks splitting, extraction, formatting, replacing and direct buffer access of CString, mostly
 * at the edges where an index or length lies outside the text or an argument points into the
 * string being changed.
 */
#include "win32/cstring.h"

#include <gtest/gtest.h>

TEST(CString, TokenizeSkipsEmptyFieldsAndEnds) {
    CString s("a,,b;c,");
    int pos = 0;
    std::vector<std::string> parts;
    // The end shows in pos and not in the returned text, so pos is tested before the token is
    // stored. After "c" it is not yet -1; only the call that finds no further token sets it.
    for (CString t = s.Tokenize(",;", pos); pos != -1; t = s.Tokenize(",;", pos))
        parts.push_back(t.GetString());
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CString, ExtractionClampsOutOfRange) {
    CString s("2330.TW");
    EXPECT_EQ(s.Left(4), "2330");
    EXPECT_EQ(s.Mid(5), "TW");
    EXPECT_EQ(s.Mid(5, 100), "TW");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Right(100), "2330.TW");
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.ReverseFind('.'), 4);
    EXPECT_EQ(s.Find("TW"), 5);
    // From index 6 only "W" is left, so "TW" cannot match.
    EXPECT_EQ(s.Find("TW", 6), -1);
    EXPECT_EQ(s.GetAt(99), '\0');
}

TEST(CString, FormatMayReadItsOwnText) {
    CString s("abc");
    // The arguments point into the text being replaced, so the result has to be complete before
    // the old text is given up.
    s.Format("%s-%s", s.GetString(), s.GetString());
    EXPECT_EQ(s, "abc-abc");
    std::string longText(1000, 'x');
    s = longText.c_str();
    s.AppendFormat("%s%d", s.GetString(), 7);
    EXPECT_EQ(s.GetLength(), 2001);
    EXPECT_EQ(s.Right(2), "x7");
}

TEST(CString, ReplaceTrimAndCase) {
    CString s("  a&b&c  ");
    s.Trim();
    // The inserted "&amp;" holds an "&" itself and must not be searched again.
    EXPECT_EQ(s.Replace("&", "&amp;"), 2);
    EXPECT_EQ(s, "a&amp;b&amp;c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    CString t("xxhixx");
    t.Trim('x');
    EXPECT_EQ(t, "hi");
}

TEST(CString, BufferRoundTrip) {
    CString s;
    char* p = s.GetBuffer(16);
    std::snprintf(p, 16, "%d", 42);
    // Without a length, the new length is taken from the terminating zero, here 2 of the 16
    // characters.
    s.ReleaseBuffer();
    EXPECT_EQ(s, "42");
    EXPECT_EQ(s.GetLength(), 2);
}
