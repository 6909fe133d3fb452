// Tables of cases for the text, number, URL and date helpers.
#include "qvcommon/qvcommon.h"
#include "resources/strings.h"
#include "win32/encoding.h"
#include "zirevu/exchauth.h"
#include "zirevu/frequency.h"
#include "zirevu/qvcutil.h"
#include "zirevu/textutil.h"
#include "scoped_responder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The loop takes one field per call and ends when the call returns false, with the text used up.
// An empty field counts when a separator follows it: "a,,c" gives "a", "" and "c", while "a,"
// gives just "a", because nothing remains after its comma.
TEST(StrUtil, GetNextFieldTakesFieldsOffTheFront) {
    struct Case {
        const char* text;
        char sep;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"", ',', {}},
        {"a", ',', {"a"}},
        {"a,b,c", ',', {"a", "b", "c"}},
        {"a,,c", ',', {"a", "", "c"}},
        {"a,", ',', {"a"}},                    // a trailing separator leaves nothing
        {",a", ',', {"", "a"}},
        {"台積電;鴻海", ';', {"台積電", "鴻海"}},   // separators never inside a character
        {"1|2", ',', {"1|2"}},
    };
    for (const Case& c : cases) {
        CString text(c.text), field;
        std::vector<std::string> got;
        while (CStrUtil::GetNextField(text, field, c.sep)) got.push_back(field.str());
        EXPECT_EQ(got, c.fields) << c.text;
        // The call that ends the loop also clears the output field, so the last field taken does
        // not linger in it.
        EXPECT_TRUE(field.IsEmpty());
    }
}

// The split is at the first separator, so "a;b;c" gives "a" and "b;c". Without a separator the
// whole text counts as before and the part after is empty.
TEST(StrUtil, SubstringBeforeAndAfter) {
    struct Case {
        const char* text;
        char sep;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", ';', "", ""},          {"abc", ';', "abc", ""},   {"a;b;c", ';', "a", "b;c"},
        {";x", ';', "", "x"},       {"x;", ';', "x", ""},      {"名稱|2330.TW", '|', "名稱", "2330.TW"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStrUtil::GetSubstringBefore(c.text, c.sep), c.before) << c.text;
        EXPECT_EQ(CStrUtil::GetSubstringAfter(c.text, c.sep), c.after) << c.text;
    }
}

// The limit counts bytes in the given code page, and a character that would cross it is dropped
// whole. With UTF-8 and a limit of 7, two characters take 6 bytes and a third would need 9, so two
// remain. Zero and negative limits give an empty text.
TEST(StrUtil, ShortTextNeverCutsACharacter) {
    struct Case {
        const char* text;
        int max;
        UINT codePage;
        const char* want;
    };
    // Named here because the table keeps a bare pointer into it; the string has to outlive the
    // loop that reads the table.
    const std::string longText(300, 'x');
    const Case cases[] = {
        {"", 5, CP_UTF8, ""},
        {"abcdef", 4, CP_UTF8, "abcd"},
        {"abc", 10, CP_UTF8, "abc"},
        {"abc", 0, CP_UTF8, ""},
        {"abc", -3, CP_UTF8, ""},
        {"國泰金控", 7, CP_UTF8, "國泰"},       // 3 bytes each in memory: 7 holds two
        {"國泰金控", 24, CP_UTF8, "國泰金控"},
        {"台積電ADR", 5, CP_BIG5, "台積"},      // 2 bytes each in Big5: 5 holds two
        {"台積電ADR", 7, CP_BIG5, "台積電A"},
        {"a台積", 2, CP_BIG5, "a"},
        {"台积电", 5, CP_GB2312, "台积"},
        {longText.c_str(), 16, CP_BIG5, "xxxxxxxxxxxxxxxx"},
    };
    for (const Case& c : cases) EXPECT_EQ(CStrUtil::GetShortText(c.text, c.max, c.codePage), c.want) << c.text << " " << c.max;
}

// Zeros are dropped at the end of a decimal part, so "100" keeps its zeros and "250." loses its
// point. A zero result loses its minus sign. Text that is not one plain number, such as "1.2.3" or
// "1,000.50", comes back unchanged.
TEST(StrUtil, TrimNumberString) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"12.500", "12.5"}, {"3.00", "3"},     {" 7.10 ", "7.1"},  {"100", "100"},
        {"-0.50", "-0.5"},  {"-0.0", "0"},      {"0.000", "0"},    {"abc", "abc"},     {"1.2.3", "1.2.3"},
        {"1,000.50", "1,000.50"}, {"250.", "250"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(CStrUtil::TrimNumberString(in), want) << in;
}

// A mode of -1 keeps the decimals as given, and 0 or more rounds to that many places, with halves
// going away from zero. Rounding has to come before grouping: 999.995 at two places carries to
// 1000.00 and then needs a comma. The 20-digit case exceeds a signed 64-bit integer and the exact
// range of a double, yet every digit must survive. Text that is no number is returned as it
// stands.
TEST(NumberUtil, ConvertNumberGroupsAndRounds) {
    struct Case {
        const char* text;
        int mode;
        const char* want;
    };
    const Case cases[] = {
        {"", -1, ""},
        {"0", -1, "0"},
        {"999", -1, "999"},
        {"1000", -1, "1,000"},
        {"1234567.891", -1, "1,234,567.891"},
        {"-1234", -1, "-1,234"},
        {"  56789 ", -1, "56,789"},
        {"12.345", 2, "12.35"},
        {"-12.345", 2, "-12.35"},
        {"999.995", 2, "1,000.00"},
        {"5", 2, "5.00"},
        {"0.4", 0, "0"},
        {"-0.4", 0, "0"},
        {"12a", -1, "12a"},
        {"--", -1, "--"},
        {"12345678901234567890", -1, "12,345,678,901,234,567,890"},
    };
    for (const Case& c : cases) EXPECT_EQ(CNumberUtil::ConvertNumber(c.text, c.mode), c.want) << c.text << " " << c.mode;
}

// Escaping works on the bytes of the chosen code page, not on characters. Decoding therefore has
// to gather the bytes first and convert them together: in "%A5x" the x is the second half of a
// character, not a letter.
TEST(UrlEncoder, EncodeAndDecode) {
    struct Case {
        const char* text;
        UINT codePage;
        const char* encoded;
    };
    const Case cases[] = {
        {"", CP_UTF8, ""},
        {"abc-_.~", CP_UTF8, "abc-_.~"},
        {"a b&c=d", CP_UTF8, "a%20b%26c%3Dd"},
        {"台", CP_UTF8, "%E5%8F%B0"},
        {"台", CP_BIG5, "%A5x"},   // Big5 A578: the second byte is the letter x
        {"100%", CP_UTF8, "100%25"},
    };
    for (const Case& c : cases) {
        BOOL ok = FALSE;
        EXPECT_EQ(CUrlEncoder::Encode(c.text, c.codePage, &ok), c.encoded) << c.text;
        EXPECT_TRUE(ok);
        EXPECT_EQ(CUrlEncoder::Decode(c.encoded, c.codePage), c.text) << c.encoded;
    }
    // A character the code page lacks is a failure, not a '?'.
    BOOL ok = TRUE;
    // The flag starts as TRUE, so finding it FALSE afterwards proves that the call wrote it. The
    // result is empty rather than a partial encoding.
    EXPECT_EQ(CUrlEncoder::Encode("한", CP_BIG5, &ok), "");
    EXPECT_FALSE(ok);
    // Decoding: '+' is a blank, a broken escape stays as written.
    const std::pair<const char*, const char*> decodes[] = {{"a+b", "a b"}, {"%4", "%4"}, {"%zz1", "%zz1"}, {"%41%42", "AB"}, {"50%", "50%"}};
    for (const auto& [in, want] : decodes) EXPECT_EQ(CUrlEncoder::Decode(in), want) << in;
}

// Blanks around a number are accepted, and 4294967295 is the largest value that fits a UINT. One
// more, 4294967296, is refused instead of wrapping to 0. Empty text is a valid empty list, but an
// empty piece between or after commas is an error.
TEST(UIntArray2, WritesWhatItReadsAndRefusesBadPieces) {
    const std::pair<const char*, std::vector<UINT>> good[] = {
        {"", {}}, {"7", {7}}, {"1,22,333", {1, 22, 333}}, {" 4 , 5 ", {4, 5}}, {"4294967295", {4294967295u}}};
    for (const auto& [text, want] : good) {
        CUIntArray2 a;
        ASSERT_TRUE(a.FromString(text)) << text;
        std::vector<UINT> got;
        for (INT_PTR i = 0; i < a.GetSize(); ++i) got.push_back(a[i]);
        EXPECT_EQ(got, want) << text;
        CUIntArray2 b;
        ASSERT_TRUE(b.FromString(a.ToString()));
        EXPECT_EQ(b.ToString(), a.ToString());
    }
    for (const char* bad : {"1,,2", "1,x", "-1", "4294967296", "1,", "3.5"}) {
        CUIntArray2 a;
        // The 9 put in beforehand shows that a failed parse empties the array. For "1,x" neither
        // the old 9 nor the 1 already read may remain.
        a.Add(9);
        EXPECT_FALSE(a.FromString(bad)) << bad;
        EXPECT_EQ(a.GetSize(), 0) << bad;
    }
}

// The number returned is the reason: 0 accepted, 1 blank, 2 longer than 200, 3 a forbidden
// character, 4 a dot or blank at the end, 5 a reserved device name. Order matters: three blanks
// also end in a blank, yet they give 1, not 4. Device names match without regard to case or
// extension, so "con.txt" is refused, but the match covers the whole name, so "CONSOLE" passes.
TEST(CheckFileName, Rules) {
    const std::string long201(201, 'a'), long200(200, 'a');
    const std::pair<const char*, int> cases[] = {
        {"報價表", 0}, {"my list.xml", 0}, {"", 1}, {"   ", 1}, {long201.c_str(), 2},
        {long200.c_str(), 0}, {"a/b", 3}, {"a\\b", 3}, {"a:b", 3}, {"what?", 3}, {"tab\there", 3},
        {"name.", 4}, {"name ", 4}, {"..", 4}, {"CON", 5}, {"con.txt", 5}, {"LPT1", 5}, {"COM0", 0}, {"CONSOLE", 0},
    };
    for (const auto& [name, reason] : cases) EXPECT_EQ(CCheckFileName::CheckName(name), reason) << name;
}

TEST(CheckFileName, RefusalWithAnOwnerShowsAMessage) {
    std::vector<std::string> shown;
    sorvik::test::ScopedResponder responder(qvSetMessageResponder, sorvik::test::Answer(IDOK, &shown));
    // A made-up handle with no window behind it. It serves to be non-null, since the responder
    // answers in place of a real message box.
    HWND owner = reinterpret_cast<HWND>(static_cast<INT_PTR>(1));
    EXPECT_TRUE(CCheckFileName::IsValidName(owner, "ok", 0));
    EXPECT_FALSE(CCheckFileName::IsValidName(owner, "a|b", 1));
    EXPECT_FALSE(CCheckFileName::IsValidName(static_cast<HWND>(nullptr), "a|b", 0));   // no owner: no message
    responder.Restore();
    // One message in total: the accepted name and the refusal without an owner add nothing, so it
    // must come from the middle call. Its text names the offending character.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("|"), std::string::npos);
}

// Dates are integers of the form yyyymmdd, and weekdays count from Sunday as 0, so Sunday
// 2000/12/31 gives 0. The year 1900 is divisible by 100 but not by 400, so it has no 29 February.
// An invalid date formats as empty text and has weekday -1.
TEST(TarvelDateTime, Dates) {
    struct Case {
        int date;
        bool valid;
        const char* text;
        int weekday;
    };
    const Case cases[] = {
        {20240229, true, "2024/02/29", 4}, {20230229, false, "", -1}, {20001231, true, "2000/12/31", 0},
        {19000228, true, "1900/02/28", 3}, {19000229, false, "", -1}, {20241301, false, "", -1},
        {20240100, false, "", -1},        {0, false, "", -1},        {-20240101, false, "", -1},
        {20261217, true, "2026/12/17", 4},
    };
    for (const Case& c : cases) {
        CTarvelDateTime d(c.date);
        EXPECT_EQ(static_cast<bool>(d.IsValid()), c.valid) << c.date;
        EXPECT_EQ(d.Format(), c.text) << c.date;
        EXPECT_EQ(d.GetDayOfWeek(), c.weekday) << c.date;
    }
}

// The text is read as local time eight hours ahead of UTC. A date alone means local midnight,
// which is 16:00 UTC on the day before; hence the 8 * 3600 seconds taken off. Digits without
// separators are accepted in lengths of 8, 12 and 14; seven digits fail.
TEST(QvcUtil, ConvertTimeStringReadsUtcPlus8) {
    struct Case {
        const char* text;
        bool ok;
        time_t utc;
    };
    const Case cases[] = {
        {"20240101080000", true, 1704067200},        // 08:00 in Taipei is midnight UTC
        {"2024/01/01 08:00:00", true, 1704067200},
        {"2024-01-01 08:00", true, 1704067200},
        {"20240101", true, 1704067200 - 8 * 3600},
        {"202401010800", true, 1704067200},
        {"2024/02/30", false, 0},
        {"2024013", false, 0},
        {"", false, 0},
        {"2024/01/01 25:00:00", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        time_t t = 0;
        EXPECT_EQ(static_cast<bool>(CQvcUtil::ConvertTimeString(c.text, t)), c.ok) << c.text;
        // The time is compared after a success only; the value left behind by a failed conversion
        // is not laid down here.
        if (c.ok) {
            EXPECT_EQ(t, c.utc) << c.text;
        }
    }
}

TEST(QvcUtil, VersionComparison) {
    struct Case {
        const char* a;
        const char* b;
        bool larger;
        bool sameMajor;
    };
    const Case cases[] = {
        {"5.12.0.3", "5.12.0.2", true, true}, {"5.12", "5.12.0.0", false, true}, {"6.0", "5.99.99", true, false},
        {"5.9", "5.10", false, true},         {"", "0", false, true},             {"1.0.1", "1.0", true, true},
    };
    for (const Case& c : cases) {
        BOOL same = FALSE;
        EXPECT_EQ(static_cast<bool>(CQvcUtil::VerStrLarger(c.a, c.b, &same)), c.larger) << c.a << " " << c.b;
        EXPECT_EQ(static_cast<bool>(same), c.sameMajor) << c.a << " " << c.b;
    }
}

TEST(QvcUtil, DigestsAndBase64) {
    BYTE digest[16];
    ASSERT_EQ(CQvcUtil::EncryptMD5("abc", digest, 16), 1);
    EXPECT_EQ(digest[0], 0x90);   // 900150983cd24fb0d6963f7d28e17f72
    EXPECT_EQ(digest[15], 0x72);
    // An MD5 digest is 16 bytes, so a buffer of 15 is refused with 0 rather than filled in part.
    EXPECT_EQ(CQvcUtil::EncryptMD5("abc", digest, 15), 0);
    const std::pair<const char*, const char*> b64[] = {{"", ""}, {"f", "Zg=="}, {"foob", "Zm9vYg=="}, {"使用者", "5L2/55So6ICF"}};
    for (const auto& [plain, enc] : b64) {
        EXPECT_EQ(CQvcUtil::Base64Enc(plain), enc);
        CString back;
        EXPECT_TRUE(CQvcUtil::Base64Dec(enc, back));
        EXPECT_EQ(back, plain);
    }
    // A failed decode clears the output, so neither the earlier "x" nor a partly decoded text can
    // be mistaken for a result.
    CString bad("x");
    EXPECT_FALSE(CQvcUtil::Base64Dec("a$==", bad));
    EXPECT_TRUE(bad.IsEmpty());
    CEncryptEngine engine;
    CString d1, d2;
    engine.Init();
    engine.HashMessage("content", d1);
    // The same engine hashes the same text twice: nothing of the first message may carry over into
    // the second digest.
    engine.HashMessage("content", d2);
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(d1.GetLength(), 40);
    EXPECT_EQ(d1.Find('<'), -1);
}

TEST(Frequency, ClassesCommandsAndTexts) {
    int classes = 0;
    for (int f = 1; f <= 22; ++f) {
        ASSERT_TRUE(CFrequencyUtility::IsValid(f));
        // Every frequency is in exactly one class.
        classes = CFrequencyUtility::IsTick(f) + CFrequencyUtility::IsMin(f) + CFrequencyUtility::IsDWM(f) +
                  CFrequencyUtility::IsAdjustDWM(f) + CFrequencyUtility::IsQHY(f);
        EXPECT_EQ(classes, 1) << f;
        UINT cmd = CFrequencyUtility::SwitchKChartPopupID(f);
        EXPECT_GE(cmd, 8582u);
        EXPECT_LE(cmd, 8603u);
        // The round trip also proves that commands are not shared, since one command could not
        // lead back to two frequencies. With 22 frequencies and 22 numbers from 8582 to 8603, the
        // range is filled exactly.
        EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(cmd), f);
        EXPECT_FALSE(CFrequencyUtility::GetDlgString(f).IsEmpty());
    }
    EXPECT_FALSE(CFrequencyUtility::IsValid(0));
    EXPECT_FALSE(CFrequencyUtility::IsValid(23));
    EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8581), 0);
    EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8604), 0);
    // 8595-8597 plain and 8598-8600 adjusted day, week, month.
    const int dayWeekMonth[6] = {8, 9, 10, 11, 12, 13};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8595 + i), dayWeekMonth[i]);
    // These checks accept the plain and the adjusted variant alike: 11 and 13 are the adjusted day
    // and month, while 9 is the plain week.
    EXPECT_TRUE(CFrequencyUtility::IsDAdjustD(11) && CFrequencyUtility::IsWAdjustW(9) && CFrequencyUtility::IsMAdjustM(13));
    EXPECT_TRUE(CFrequencyUtility::GetDlgString(0).IsEmpty());
}

TEST(ExchAuth, RightsAndQuoteEntitlements) {
    // Rights are held statically and shared by the whole process, so the test clears them before
    // it starts and again before its last checks.
    CExchAuthUtil::ClearRights();
    // Without rights the quote's own entitlement decides.
    EXPECT_TRUE(CExchAuthUtil::IsEOD(1, CExchAuthUtil::kEndOfDay));
    EXPECT_FALSE(CExchAuthUtil::IsEOD(1, CExchAuthUtil::kRealTime));
    int delay = -1;
    EXPECT_TRUE(CExchAuthUtil::IsDelay(12, CExchAuthUtil::kDelayed, &delay));
    EXPECT_EQ(delay, 0);
    CExchAuthUtil::SetRights({{12, {CExchAuthUtil::kDelayed, 15}}, {4, {CExchAuthUtil::kNoRight, 0}}, {2, {CExchAuthUtil::kEndOfDay, 0}}});
    // A right that is set overrides what the quote says: the quote claims real time, but market 12
    // is held as delayed, and its delay of 15 replaces the earlier 0.
    EXPECT_TRUE(CExchAuthUtil::IsDelay(12, CExchAuthUtil::kRealTime, &delay));
    EXPECT_EQ(delay, 15);
    EXPECT_TRUE(CExchAuthUtil::IsTWClose(4, CExchAuthUtil::kRealTime));
    EXPECT_FALSE(CExchAuthUtil::IsTWClose(12, CExchAuthUtil::kNoRight));   // not a Taiwan market
    EXPECT_TRUE(CExchAuthUtil::IsEOD(2, CExchAuthUtil::kRealTime));
    // Market 1 has no entry in the table just set, so the quote's own real-time entitlement still
    // applies.
    EXPECT_FALSE(CExchAuthUtil::IsEOD(1, CExchAuthUtil::kRealTime));
    CExchAuthUtil::ClearRights();
    EXPECT_FALSE(CExchAuthUtil::IsTWClose(4, CExchAuthUtil::kRealTime));
    // The states mix digit characters with plain integers: '0' is the code 48 and counts as
    // trading, while the integer 0 does not.
    for (int s : std::vector<int>{'0', '2', '4', '5', 10, 11}) EXPECT_TRUE(CExchAuthUtil::IsInTradingTime(s)) << s;
    for (int s : std::vector<int>{'1', 0, -1, '3', 0x7FFFFFFF}) EXPECT_FALSE(CExchAuthUtil::IsInTradingTime(s)) << s;
}

} // namespace
