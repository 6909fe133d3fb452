/*
 * Checks the clock, CTime, COleDateTime and FILETIME conversions against fixed dates. The fixture
 * pins the zone to UTC+8, so local and UTC results differ by a known eight hours, and tests that
 * need "now" set a test clock and move it by hand. Many checks are round trips, from one type to
 * another and back, and the later ones probe the limits where a 64-bit count would overflow.
 */
#include "win32/timeutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the tests in Taiwan's time zone and clears the test clock afterwards.
class Time : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Kept apart from the text so that a TZ that was set but empty is restored as such and not
        // removed.
        hadTz_ = tz != nullptr;
        if (tz)
            oldTz_ = tz;
        setenv("TZ", "Asia/Taipei", 1);
        // The C library takes up the changed TZ here; TearDown does the same after restoring it.
        tzset();
    }
    void TearDown() override {
        // The test clock outlives a single test, so it has to be cleared even when the test
        // failed.
        win32::Clock::ClearTestTime();
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool hadTz_ = false;
    std::string oldTz_;
};

} // namespace

TEST_F(Time, TestClockDrivesEveryTimeCall) {
    // The arguments are local time: 13:45:30 in Taipei is 05:45:30 UTC, which GetSystemTime has to
    // show.
    win32::Clock::SetTestLocalTime(2024, 1, 5, 13, 45, 30);
    SYSTEMTIME st;
    GetLocalTime(&st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wDayOfWeek, 5);  // Friday
    GetSystemTime(&st);
    EXPECT_EQ(st.wHour, 5);       // UTC+8
    EXPECT_EQ(CTime::GetCurrentTime().Format("%Y%m%d %H:%M:%S"), "20240105 13:45:30");
    EXPECT_EQ(COleDateTime::GetCurrentTime().Format("%Y/%m/%d %H:%M:%S"), "2024/01/05 13:45:30");

    DWORD t0 = GetTickCount();
    ULONGLONG t64 = GetTickCount64();
    win32::Clock::AdvanceMillis(1500);
    EXPECT_EQ(GetTickCount() - t0, 1500u);
    EXPECT_EQ(GetTickCount64() - t64, 1500u);
    // 30 s plus 1500 ms is 31.5 s, and the half second is cut off.
    EXPECT_EQ(CTime::GetCurrentTime().GetSecond(), 31);
    LARGE_INTEGER f, c1, c2;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c1);
    // Advance counts microseconds. The difference is multiplied by 1000000 before the division, so
    // that a coarse counter frequency does not round it to zero.
    win32::Clock::Advance(250);
    QueryPerformanceCounter(&c2);
    EXPECT_EQ((c2.QuadPart - c1.QuadPart) * 1000000 / f.QuadPart, 250);
    // Across midnight.
    win32::Clock::SetTestLocalTime(2024, 2, 28, 23, 59, 59);
    // One second past 28 February leads to the 29th, as 2024 is a leap year.
    win32::Clock::AdvanceMillis(1000);
    EXPECT_EQ(CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S"), "2024-02-29 00:00:00");
}

TEST_F(Time, CTimeFieldsFormatAndArithmetic) {
    CTime t(2024, 3, 9, 8, 5, 7);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 9);
    // CTime counts Sunday as 1, whereas wDayOfWeek in a SYSTEMTIME counts it as 0; Saturday is 7
    // here and would be 6 there.
    EXPECT_EQ(t.GetDayOfWeek(), 7);  // Saturday
    struct Case {
        const char* format;
        const char* expected;
    };
    // "#" drops leading zeros, and %j is the day of the year: 31 + 29 + 9 = 69.
    const Case cases[] = {
        {"%Y%m%d", "20240309"},
        {"%H:%M:%S", "08:05:07"},
        {"%#m/%#d %#H", "3/9 8"},
        {"%y-%j %%", "24-069 %"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Format(c.format), c.expected) << c.format;
    // 08:05 local is 00:05 UTC.
    EXPECT_EQ(t.FormatGmt("%H"), "00");

    CTimeSpan span(1, 2, 3, 4);
    // 86400 + 2 * 3600 + 3 * 60 + 4 = 93784.
    EXPECT_EQ(span.GetTotalSeconds(), 93784);
    EXPECT_EQ(span.Format("%D %H:%M:%S"), "1 02:03:04");
    CTime later = t + span;
    EXPECT_EQ(later.Format("%Y%m%d %H%M%S"), "20240310 100811");
    EXPECT_EQ((later - t).GetTotalSeconds(), 93784);
    EXPECT_TRUE(later > t);
    SYSTEMTIME st;
    ASSERT_TRUE(later.GetAsSystemTime(st));
    EXPECT_EQ(CTime(st), later);
}

TEST_F(Time, OleDateTimeValuesAndStatus) {
    COleDateTime d(2024, 1, 5, 12, 0, 0);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    // Whole days since 30 December 1899 plus the part of the day, where noon is 0.5.
    EXPECT_DOUBLE_EQ(d.m_dt, 45296.5);
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
    // Before day 0 the fraction still counts forward: -1.25 is 29 Dec 06:00.
    COleDateTime before(-1.25);
    EXPECT_EQ(before.Format("%Y-%m-%d %H:%M"), "1899-12-29 06:00");
    EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);

    COleDateTime bad;
    // 30 February is refused with a nonzero result, and the object turns invalid: fields read -1
    // and Format gives a fixed text in place of a date.
    EXPECT_EQ(bad.SetDateTime(2024, 2, 30, 0, 0, 0), 1);
    EXPECT_EQ(bad.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(bad.GetYear(), -1);
    EXPECT_EQ(bad.Format("%Y"), "Invalid DateTime");

    // Noon on the 5th plus 37 hours is 01:00 on the 7th.
    COleDateTime next = d + COleDateTimeSpan(1, 13, 0, 0);
    EXPECT_EQ(next.Format("%Y/%m/%d %H:%M"), "2024/01/07 01:00");
    // Hours are fractions of a day in a double, so the difference is compared with a tolerance.
    EXPECT_NEAR((next - d).GetTotalHours(), 37.0, 1e-9);
    EXPECT_EQ(next.GetDayOfWeek(), 1);  // Sunday
    EXPECT_EQ(next.GetDayOfYear(), 7);
    EXPECT_EQ(d.Format(), "2024/01/05 12:00:00");
    // At exactly midnight the default format leaves the time out.
    EXPECT_EQ(COleDateTime(2024, 1, 5, 0, 0, 0).Format(), "2024/01/05");
    EXPECT_EQ(d.Format(VAR_TIMEVALUEONLY), "12:00:00");

    // From time_t and back, in local time.
    std::time_t tt = CTime(2024, 6, 1, 9, 30, 0).GetTime();
    COleDateTime fromT(tt);
    EXPECT_EQ(fromT.Format("%H:%M"), "09:30");
    std::time_t back = 0;
    ASSERT_TRUE(fromT.GetAsTime(back));
    EXPECT_EQ(back, tt);
}

TEST_F(Time, OleDateTimeParsesCommonForms) {
    struct Case {
        const char* text;
        DWORD flags;
        const char* expected;  // nullptr: not a date
    };
    // Year-first and month-first dates are both read. A time alone lands on day 0, 30 December
    // 1899, and 下午 marks the afternoon, so 01:45 becomes 13:45. Text left over after a valid date
    // makes the whole input invalid.
    const Case cases[] = {
        {"2024/1/5", 0, "2024-01-05 00:00:00"},
        {"2024-01-05 13:45:30", 0, "2024-01-05 13:45:30"},
        {"2024.01.05 13:45", 0, "2024-01-05 13:45:00"},
        {"2024-01-05T08:00:01", 0, "2024-01-05 08:00:01"},
        {"20240105", 0, "2024-01-05 00:00:00"},
        {"1/5/2024 1:05:00 PM", 0, "2024-01-05 13:05:00"},
        {"下午 01:45:00", 0, "1899-12-30 13:45:00"},
        {"2024年1月5日", 0, "2024-01-05 00:00:00"},
        {"  13:45  ", 0, "1899-12-30 13:45:00"},
        {"2024/01/05 13:45", VAR_DATEVALUEONLY, "2024-01-05 00:00:00"},
        {"2024/02/30", 0, nullptr},
        {"25:00", 0, nullptr},
        {"abc", 0, nullptr},
        {"2024/01/05 junk", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const auto& c : cases) {
        COleDateTime d;
        bool ok = d.ParseDateTime(c.text, c.flags);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.text;
            EXPECT_EQ(d.Format("%Y-%m-%d %H:%M:%S"), c.expected) << c.text;
        } else {
            EXPECT_FALSE(ok) << c.text;
            EXPECT_EQ(d.GetStatus(), COleDateTime::invalid) << c.text;
        }
    }
}

TEST_F(Time, FileTimesConvert) {
    // The third field is the weekday. It is given as 0, which is wrong for this Friday, and must
    // be ignored: the way back computes 5.
    SYSTEMTIME st{2024, 1, 0, 5, 5, 45, 30, 250};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wHour, 5);
    EXPECT_EQ(back.wMilliseconds, 250);
    EXPECT_EQ(back.wDayOfWeek, 5);
    FILETIME local;
    FileTimeToLocalFileTime(&ft, &local);
    FileTimeToSystemTime(&local, &back);
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(CTime(ft).Format("%H:%M:%S"), "13:45:30");
    // Month 13 must be refused, not carried into the next year.
    SYSTEMTIME badTime{2024, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&badTime, &ft));
}

TEST_F(Time, FileTimesAtTheEndsOfTheirRange) {
    // A zeroed FILETIME is 1601-01-01 00:00 UTC; the largest one lies in the
    // year 30828. Neither may overflow on the way through the conversions.
    FILETIME zero{0, 0};
    EXPECT_EQ(CTime(zero).FormatGmt("%Y-%m-%d %H:%M:%S"), "1601-01-01 00:00:00");
    FILETIME local;
    ASSERT_TRUE(FileTimeToLocalFileTime(&zero, &local));
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&local, &st));
    EXPECT_EQ(st.wYear, 1601);
    // Local to UTC subtracts eight hours, which would take the zero time below zero.
    EXPECT_FALSE(LocalFileTimeToFileTime(&zero, &local));  // before 1601 in UTC
    // 1601 lies further from 1970 than 64-bit nanoseconds reach, so the result is held at the
    // limit, rounded to the 100 ns step of a FILETIME.
    EXPECT_EQ(win32::UnixNanosFromFileTime(zero), -(LLONG_MAX / 100) * 100);

    FILETIME top{0xFFFFFFFFu, 0x7FFFFFFFu};
    EXPECT_FALSE(FileTimeToLocalFileTime(&top, &local));   // past the last FILETIME
    // Subtracting eight hours from the top still fits, and the result must compare as earlier.
    ASSERT_TRUE(LocalFileTimeToFileTime(&top, &local));
    EXPECT_EQ(CompareFileTime(&local, &top), -1);
    EXPECT_EQ(win32::UnixNanosFromFileTime(top), LLONG_MAX / 100 * 100);
    EXPECT_GT(CTime(top).GetTime(), 0);
    COleDateTime ole(top);
    // The year 30828 is more than a COleDateTime can hold, so it becomes invalid instead of
    // wrapping.
    EXPECT_EQ(ole.GetStatus(), COleDateTime::invalid);

    // With the top bit set the count is negative as a signed 64-bit number, and the call has to
    // refuse it.
    FILETIME negative{0, 0x80000000u};
    EXPECT_FALSE(FileTimeToLocalFileTime(&negative, &local));

    // The last day that programs use for "never" converts both ways.
    SYSTEMTIME never{9999, 12, 0, 31, 23, 59, 59, 999};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&never, &ft));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, 9999);
    EXPECT_EQ(back.wMonth, 12);
    EXPECT_EQ(back.wDay, 31);
    EXPECT_EQ(back.wMilliseconds, 999);
    // The first moment of 1601 maps to exactly zero, the reverse of the zeroed value above.
    SYSTEMTIME first{1601, 1, 0, 1, 0, 0, 0, 0};
    ASSERT_TRUE(SystemTimeToFileTime(&first, &ft));
    EXPECT_EQ(ft.dwLowDateTime, 0u);
    EXPECT_EQ(ft.dwHighDateTime, 0u);
}
