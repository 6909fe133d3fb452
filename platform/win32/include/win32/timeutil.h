#pragma once
// Time: one clock for every time call (tests can set and advance it), the
// Windows time calls, and MFC's CTime, CTimeSpan, COleDateTime and
// COleDateTimeSpan. Local time follows the system's time zone (TZ).
#include "win32/cstring.h"
#include "win32/types.h"
#include "win32/winbase.h"

#include <cstdint>
#include <ctime>

namespace win32 {

// The one source of the current time. Normally the system's clocks; a test
// can freeze it at a chosen time and move it on by hand, which moves the wall
// clock (GetLocalTime, CTime, COleDateTime) and the tick counts (GetTickCount,
// timeGetTime, QueryPerformanceCounter) together. Sleep and waits keep real time.
class Clock {
public:
    // Microseconds since 1970-01-01 UTC.
    static int64_t NowMicros();
    // Milliseconds of a steady clock (arbitrary start).
    static uint64_t SteadyMillis();
    // Microseconds of a steady clock (arbitrary start).
    static uint64_t SteadyMicros();

    // Freezes the clock at a Unix time in microseconds.
    static void SetTestTime(int64_t unixMicros);
    // Freezes the clock at a local date and time.
    static void SetTestLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Moves a frozen clock on (or, for negative values, the wall clock back;
    // the tick counts never go back).
    static void Advance(int64_t micros);
    static void AdvanceMillis(int64_t millis) { Advance(millis * 1000); }
    // Back to the system's clocks.
    static void ClearTestTime();
    static bool IsTestTime();
};

} // namespace win32

DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
using ULARGE_INTEGER = union {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
// Microsecond counts: the frequency is 1,000,000.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);
void GetSystemTimeAsFileTime(FILETIME* ft);
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
void Sleep(DWORD milliseconds);

// ---- CTimeSpan / CTime ----

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::time_t seconds) : m_span(static_cast<LONGLONG>(seconds)) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((static_cast<LONGLONG>(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}
    LONGLONG GetDays() const { return m_span / 86400; }
    LONGLONG GetTotalHours() const { return m_span / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_span / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_span; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    std::time_t GetTimeSpan() const { return static_cast<std::time_t>(m_span); }
    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCSTR format) const;

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(static_cast<std::time_t>(m_span + o.m_span)); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(static_cast<std::time_t>(m_span - o.m_span)); }
    CTimeSpan& operator+=(CTimeSpan o) { m_span += o.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan o) { m_span -= o.m_span; return *this; }
    bool operator==(CTimeSpan o) const { return m_span == o.m_span; }
    bool operator!=(CTimeSpan o) const { return m_span != o.m_span; }
    bool operator<(CTimeSpan o) const { return m_span < o.m_span; }
    bool operator>(CTimeSpan o) const { return m_span > o.m_span; }
    bool operator<=(CTimeSpan o) const { return m_span <= o.m_span; }
    bool operator>=(CTimeSpan o) const { return m_span >= o.m_span; }

private:
    LONGLONG m_span = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::time_t t) : m_time(static_cast<int64_t>(t)) {}
    // A local date and time; out-of-range fields are carried over as mktime does.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
    CTime(const SYSTEMTIME& st, int dst = -1);
    CTime(const FILETIME& ft, int dst = -1);

    static CTime GetCurrentTime();
    static bool IsValidFILETIME(const FILETIME& ft);

    std::time_t GetTime() const { return static_cast<std::time_t>(m_time); }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    struct tm* GetLocalTm(struct tm* out) const;
    struct tm* GetGmtTm(struct tm* out) const;
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    // strftime codes in local time ('#' after '%' drops leading zeros).
    CString Format(LPCSTR format) const;
    CString FormatGmt(LPCSTR format) const;

    CTimeSpan operator-(CTime o) const { return CTimeSpan(static_cast<std::time_t>(m_time - o.m_time)); }
    CTime operator+(CTimeSpan s) const { return CTime(static_cast<std::time_t>(m_time + s.GetTotalSeconds())); }
    CTime operator-(CTimeSpan s) const { return CTime(static_cast<std::time_t>(m_time - s.GetTotalSeconds())); }
    CTime& operator+=(CTimeSpan s) { m_time += s.GetTotalSeconds(); return *this; }
    CTime& operator-=(CTimeSpan s) { m_time -= s.GetTotalSeconds(); return *this; }
    bool operator==(CTime o) const { return m_time == o.m_time; }
    bool operator!=(CTime o) const { return m_time != o.m_time; }
    bool operator<(CTime o) const { return m_time < o.m_time; }
    bool operator>(CTime o) const { return m_time > o.m_time; }
    bool operator<=(CTime o) const { return m_time <= o.m_time; }
    bool operator>=(CTime o) const { return m_time >= o.m_time; }

private:
    int64_t m_time = 0;
};

// ---- COleDateTime / COleDateTimeSpan ----

using DATE = double;
using LCID = DWORD;
#define VAR_TIMEVALUEONLY 0x00000001u
#define VAR_DATEVALUEONLY 0x00000002u
#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define LANG_USER_DEFAULT 0x0400u
#define LOCALE_USER_DEFAULT 0x0400u

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };
    COleDateTimeSpan() = default;
    COleDateTimeSpan(double days) : m_span(days) {}
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) { SetDateTimeSpan(days, hours, minutes, seconds); }
    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);
    void SetStatus(DateTimeSpanStatus s) { m_status = s; }
    DateTimeSpanStatus GetStatus() const { return m_status; }
    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;
    operator double() const { return m_span; }
    COleDateTimeSpan operator+(const COleDateTimeSpan& o) const { return COleDateTimeSpan(m_span + o.m_span); }
    COleDateTimeSpan operator-(const COleDateTimeSpan& o) const { return COleDateTimeSpan(m_span - o.m_span); }
    COleDateTimeSpan operator-() const { return COleDateTimeSpan(-m_span); }
    bool operator==(const COleDateTimeSpan& o) const { return m_span == o.m_span; }
    bool operator<(const COleDateTimeSpan& o) const { return m_span < o.m_span; }
    bool operator>(const COleDateTimeSpan& o) const { return m_span > o.m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class COleDateTime {
public:
    enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    COleDateTime(DATE dt) : m_dt(dt) {}
    COleDateTime(std::time_t t) { *this = t; }
    COleDateTime(const SYSTEMTIME& st) { *this = st; }
    COleDateTime(const FILETIME& ft) { *this = ft; }
    COleDateTime(int year, int month, int day, int hour, int minute, int second) {
        SetDateTime(year, month, day, hour, minute, second);
    }
    COleDateTime& operator=(DATE dt) { m_dt = dt; m_status = valid; return *this; }
    COleDateTime& operator=(std::time_t t);          // local time
    COleDateTime& operator=(const SYSTEMTIME& st);
    COleDateTime& operator=(const FILETIME& ft);     // UTC file time, shown in local time
    COleDateTime& operator=(const CTime& t) { return *this = t.GetTime(); }

    // The local date and time now.
    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus s) { m_status = s; }
    // 0 when set; 1 (and status invalid) for fields out of range (years 100
    // to 9999).
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }

    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday
    int GetDayOfYear() const;  // 1 = 1 January
    bool GetAsSystemTime(SYSTEMTIME& st) const;
    bool GetAsUDATE(SYSTEMTIME& st) const { return GetAsSystemTime(st); }
    // Seconds since 1970 of the local date and time; false when not valid.
    bool GetAsTime(std::time_t& t) const;

    // strftime codes ('#' after '%' drops leading zeros); an invalid date
    // gives "Invalid DateTime", a null one an empty text.
    CString Format(LPCSTR format) const;
    // The default form "%Y/%m/%d %H:%M:%S": without the time at midnight,
    // without the date on day 0 (1899/12/30); flags VAR_DATEVALUEONLY and
    // VAR_TIMEVALUEONLY keep one part.
    CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;

    // Reads a date and/or time: "2024/1/5", "2024-01-05", "2024.01.05",
    // "20240105", "1/5/2024" (month first), each optionally followed by a time
    // (also after 'T'); a time alone ("13:45", "1:45:30 PM", "下午 01:45:00")
    // is on day 0. False, with status invalid, when the text is not a date.
    bool ParseDateTime(LPCSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

    operator DATE() const { return m_dt; }

    COleDateTime operator+(const COleDateTimeSpan& s) const;
    COleDateTime operator-(const COleDateTimeSpan& s) const;
    COleDateTime& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
    COleDateTime& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
    COleDateTimeSpan operator-(const COleDateTime& o) const;
    bool operator==(const COleDateTime& o) const;
    bool operator!=(const COleDateTime& o) const { return !(*this == o); }
    bool operator<(const COleDateTime& o) const;
    bool operator>(const COleDateTime& o) const { return o < *this; }
    bool operator<=(const COleDateTime& o) const { return !(o < *this); }
    bool operator>=(const COleDateTime& o) const { return !(*this < o); }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};
