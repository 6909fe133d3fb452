// The clock, the Windows time calls and MFC's time classes.
#include "win32/timeutil.h"
#include "win32/localmoment.h"

#include "market/civildate.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

namespace {

using market::CivilFromDays;
using market::DaysFromCivil;

std::mutex g_clockMutex;
std::atomic<bool> g_testClock{false};
int64_t g_testNow = 0;       // guarded by g_clockMutex
uint64_t g_testSteady = 0;   // microseconds

int64_t RealNowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

uint64_t RealSteadyMicros() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// OLE dates: the integer part counts days from 1899-12-30 and the fraction is
// the time of day, also for negative days (-1.25 is 1899-12-29 06:00). The
// "linear" value counts days continuously.
constexpr int64_t kOleEpochDays = -25569;  // 1899-12-30 in days since 1970

double LinearFromOle(double dt) {
    double whole = std::trunc(dt);
    return whole + std::fabs(dt - whole);
}

double OleFromLinear(double lin) {
    double day = std::floor(lin);
    double frac = lin - day;
    return day < 0 && frac > 0 ? day - frac : lin;
}

struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

bool FieldsFromOle(double dt, Fields& f) {
    if (!std::isfinite(dt) || dt < -657435.0 || dt > 2958466.0)
        return false;
    double lin = LinearFromOle(dt);
    int64_t totalSec = std::llround(lin * 86400.0);
    int64_t days = FloorDiv(totalSec, 86400);
    int64_t secs = totalSec - days * 86400;
    CivilFromDays(days + kOleEpochDays, f.year, f.month, f.day);
    f.hour = static_cast<int>(secs / 3600);
    f.minute = static_cast<int>(secs / 60 % 60);
    f.second = static_cast<int>(secs % 60);
    int64_t unixDays = days + kOleEpochDays;
    f.dayOfWeek = static_cast<int>(((unixDays % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
    f.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(f.year, 1, 1)) + 1;
    return true;
}

bool OleFromFields(int year, int month, int day, int hour, int minute, int second, double& dt) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpochDays;
    double lin = static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
    dt = OleFromLinear(lin);
    return true;
}

// strftime with Windows' '#' flag turned into glibc's '-'.
std::string FormatTm(const char* format, const struct tm& tm) {
    if (!format || !*format)
        return std::string();
    std::string fmt;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == '#') {
            fmt += "%-";
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            fmt += "%%";
            ++p;
        } else {
            fmt += *p;
        }
    }
    // A leading character keeps an empty result apart from a failure.
    fmt.insert(0, 1, 'x');
    std::string buf(256, '\0');
    for (int i = 0; i < 8; ++i) {
        size_t n = std::strftime(buf.data(), buf.size(), fmt.c_str(), &tm);
        if (n > 0)
            return buf.substr(1, n - 1);
        buf.resize(buf.size() * 4);
    }
    return std::string();
}

struct tm LocalTm(std::time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

// FILETIME counts 100 ns ticks from 1601-01-01 UTC.
constexpr uint64_t kTicksPerSecond = 10000000;
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;

uint64_t TicksOf(const FILETIME& ft) {
    return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

int64_t UnixSecondsOf(const FILETIME& ft) {
    return static_cast<int64_t>(TicksOf(ft) / kTicksPerSecond) - kSecondsFrom1601To1970;
}

// Moves a file time by the local zone's offset from UTC at that moment
// (direction 1: UTC to local, -1: back). False when the result would leave
// the FILETIME range (the top bit is never set).
bool ShiftByZoneOffset(const FILETIME& in, int direction, FILETIME& out) {
    uint64_t ticks = TicksOf(in);
    if (ticks > static_cast<uint64_t>(INT64_MAX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    struct tm tm = LocalTm(static_cast<std::time_t>(UnixSecondsOf(in)));
    int64_t shifted;
    if (__builtin_add_overflow(static_cast<int64_t>(ticks),
                               direction * static_cast<int64_t>(tm.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond),
                               &shifted) ||
        shifted < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    out.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(shifted) & 0xFFFFFFFFu);
    out.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(shifted) >> 32);
    return true;
}

void SystemTimeFromTm(const struct tm& tm, int ms, SYSTEMTIME* st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms);
}

// ---- parsing ----

struct Cursor {
    const char* p;
    void SkipSpaces() {
        while (*p == ' ' || *p == '\t' || *p == ',')
            ++p;
    }
    bool Number(int& value, int& digits) {
        value = 0;
        digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 9) {
            value = value * 10 + (*p - '0');
            ++p;
            ++digits;
        }
        return digits > 0;
    }
    bool Take(const char* word, bool ignoreCase = false) {
        size_t n = std::strlen(word);
        if (ignoreCase ? strncasecmp(p, word, n) != 0 : std::strncmp(p, word, n) != 0)
            return false;
        p += n;
        return true;
    }
};

// -1 none, 0 morning, 1 afternoon
int TakeMeridiem(Cursor& c) {
    if (c.Take("AM", true) || c.Take("上午") || c.Take("A.M.", true))
        return 0;
    if (c.Take("PM", true) || c.Take("下午") || c.Take("P.M.", true))
        return 1;
    return -1;
}

bool ParseTime(Cursor& c, int& h, int& m, int& s) {
    c.SkipSpaces();
    int mer = TakeMeridiem(c);
    c.SkipSpaces();
    int digits;
    if (!c.Number(h, digits) || digits > 2)
        return false;
    if (!c.Take(":"))
        return false;
    if (!c.Number(m, digits) || digits != 2)
        return false;
    s = 0;
    if (c.Take(":")) {
        if (!c.Number(s, digits) || digits != 2)
            return false;
        if (*c.p == '.') {
            ++c.p;
            int frac;
            if (!c.Number(frac, digits))
                return false;
        }
    }
    c.SkipSpaces();
    if (mer < 0)
        mer = TakeMeridiem(c);
    if (mer >= 0) {
        if (h < 1 || h > 12)
            return false;
        h = h % 12 + (mer == 1 ? 12 : 0);
    }
    return h <= 23 && m <= 59 && s <= 59;
}

bool ParseDate(Cursor& c, int& y, int& mo, int& d) {
    const char* start = c.p;
    int a, da;
    if (!c.Number(a, da))
        return false;
    if (da == 8 && !(*c.p >= '0' && *c.p <= '9') && *c.p != ':') {
        y = a / 10000;
        mo = a / 100 % 100;
        d = a % 100;
        return true;
    }
    char sep = *c.p;
    if (sep != '/' && sep != '-' && sep != '.') {
        if (c.Take("年")) {
            int b, db, e, de;
            if (!c.Number(b, db) || !c.Take("月") || !c.Number(e, de))
                return false;
            c.Take("日");
            y = a; mo = b; d = e;
            return true;
        }
        c.p = start;
        return false;
    }
    ++c.p;
    int b, db, e, de;
    if (!c.Number(b, db) || *c.p != sep)
        { c.p = start; return false; }
    ++c.p;
    if (!c.Number(e, de))
        { c.p = start; return false; }
    if (da == 4) {
        y = a; mo = b; d = e;
    } else if (de == 4) {
        y = e; mo = a; d = b;   // month first
    } else {
        c.p = start;
        return false;
    }
    return true;
}

} // namespace

// ---- clock ----

namespace win32 {

int64_t Clock::NowMicros() {
    if (g_testClock.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lk(g_clockMutex);
        if (g_testClock.load())
            return g_testNow;
    }
    return RealNowMicros();
}

uint64_t Clock::SteadyMicros() {
    if (g_testClock.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lk(g_clockMutex);
        if (g_testClock.load())
            return g_testSteady;
    }
    return RealSteadyMicros();
}

uint64_t Clock::SteadyMillis() { return SteadyMicros() / 1000; }

void Clock::SetTestTime(int64_t unixMicros) {
    std::lock_guard<std::mutex> lk(g_clockMutex);
    if (!g_testClock.load())
        g_testSteady = RealSteadyMicros();
    g_testNow = unixMicros;
    g_testClock.store(true, std::memory_order_release);
}

void Clock::SetTestLocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t t = mktime(&tm);
    SetTestTime(static_cast<int64_t>(t) * 1000000);
}

void Clock::Advance(int64_t micros) {
    std::lock_guard<std::mutex> lk(g_clockMutex);
    if (!g_testClock.load()) {
        g_testNow = RealNowMicros();
        g_testSteady = RealSteadyMicros();
        g_testClock.store(true, std::memory_order_release);
    }
    g_testNow += micros;
    if (micros > 0)
        g_testSteady += static_cast<uint64_t>(micros);
}

void Clock::ClearTestTime() { g_testClock.store(false, std::memory_order_release); }

bool Clock::IsTestTime() { return g_testClock.load(); }

} // namespace win32

// ---- Windows calls ----

DWORD GetTickCount() { return static_cast<DWORD>(win32::Clock::SteadyMillis()); }
ULONGLONG GetTickCount64() { return win32::Clock::SteadyMillis(); }
DWORD timeGetTime() { return static_cast<DWORD>(win32::Clock::SteadyMillis()); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count)
        return FALSE;
    count->QuadPart = static_cast<LONGLONG>(win32::Clock::SteadyMicros());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency)
        return FALSE;
    frequency->QuadPart = 1000000;
    return TRUE;
}

void GetLocalTime(SYSTEMTIME* st) {
    if (!st)
        return;
    int64_t us = win32::Clock::NowMicros();
    std::time_t secs = static_cast<std::time_t>(FloorDiv(us, 1000000));
    int ms = static_cast<int>((us - static_cast<int64_t>(secs) * 1000000) / 1000);
    SystemTimeFromTm(LocalTm(secs), ms, st);
}

void GetSystemTime(SYSTEMTIME* st) {
    if (!st)
        return;
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    FileTimeToSystemTime(&ft, st);
}

void GetSystemTimeAsFileTime(FILETIME* ft) {
    if (ft)
        *ft = win32::FileTimeFromUnixNanos(win32::Clock::NowMicros() * 1000);
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
    if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
        st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Milliseconds since 1601 in 100 ns ticks: up to the year 30827 this fits,
    // where nanoseconds since 1970 would not (after 2262).
    int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay);
    int64_t ms = ((days * 24 + st->wHour) * 60 + st->wMinute) * 60000 + st->wSecond * 1000 + st->wMilliseconds;
    uint64_t ticks = static_cast<uint64_t>(ms + kSecondsFrom1601To1970 * 1000) * (kTicksPerSecond / 1000);
    ft->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
    if (!ft || !st || (ft->dwHighDateTime & 0x80000000u)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // 100 ns ticks since 1601 to milliseconds since 1970.
    int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime);
    int64_t ms = ticks / 10000 - 11644473600000LL;
    int64_t days = FloorDiv(ms, 86400000);
    int64_t rest = ms - days * 86400000;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    st->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
    st->wHour = static_cast<WORD>(rest / 3600000);
    st->wMinute = static_cast<WORD>(rest / 60000 % 60);
    st->wSecond = static_cast<WORD>(rest / 1000 % 60);
    st->wMilliseconds = static_cast<WORD>(rest % 1000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
    return ft && local && ShiftByZoneOffset(*ft, 1, *local);
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
    return local && ft && ShiftByZoneOffset(*local, -1, *ft);
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    uint64_t x = (static_cast<uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    uint64_t y = (static_cast<uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    return x < y ? -1 : x > y ? 1 : 0;
}

// ---- CTimeSpan / CTime ----

CString CTimeSpan::Format(LPCSTR format) const {
    std::string out;
    if (!format)
        return CString();
    char buf[32];
    for (const char* p = format; *p; ++p) {
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        switch (*++p) {
        case 'D': std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(GetDays())); out += buf; break;
        case 'H': std::snprintf(buf, sizeof buf, "%02d", GetHours()); out += buf; break;
        case 'M': std::snprintf(buf, sizeof buf, "%02d", GetMinutes()); out += buf; break;
        case 'S': std::snprintf(buf, sizeof buf, "%02d", GetSeconds()); out += buf; break;
        case '%': out += '%'; break;
        default: out += '%'; out += *p; break;
        }
    }
    return CString(out);
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = dst;
    std::time_t t = mktime(&tm);
    m_time = t == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(t);
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

CTime::CTime(const FILETIME& ft, int) { m_time = UnixSecondsOf(ft); }

CTime CTime::GetCurrentTime() {
    return CTime(static_cast<std::time_t>(FloorDiv(win32::Clock::NowMicros(), 1000000)));
}

bool CTime::IsValidFILETIME(const FILETIME& ft) {
    SYSTEMTIME st;
    return FileTimeToSystemTime(&ft, &st) != FALSE;
}

int CTime::GetYear() const { return LocalTm(GetTime()).tm_year + 1900; }
int CTime::GetMonth() const { return LocalTm(GetTime()).tm_mon + 1; }
int CTime::GetDay() const { return LocalTm(GetTime()).tm_mday; }
int CTime::GetHour() const { return LocalTm(GetTime()).tm_hour; }
int CTime::GetMinute() const { return LocalTm(GetTime()).tm_min; }
int CTime::GetSecond() const { return LocalTm(GetTime()).tm_sec; }
int CTime::GetDayOfWeek() const { return LocalTm(GetTime()).tm_wday + 1; }

struct tm* CTime::GetLocalTm(struct tm* out) const {
    if (!out)
        return nullptr;
    std::time_t t = GetTime();
    return localtime_r(&t, out);
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
    if (!out)
        return nullptr;
    std::time_t t = GetTime();
    return gmtime_r(&t, out);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm tm {};
    if (!GetLocalTm(&tm))
        return false;
    SystemTimeFromTm(tm, 0, &st);
    return true;
}

CString CTime::Format(LPCSTR format) const { return CString(FormatTm(format, LocalTm(GetTime()))); }

CString CTime::FormatGmt(LPCSTR format) const {
    struct tm tm {};
    GetGmtTm(&tm);
    return CString(FormatTm(format, tm));
}

// ---- COleDateTimeSpan ----

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
    m_span = days + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
    m_status = valid;
}

static int64_t SpanSeconds(double span) { return std::llround(span * 86400.0); }

LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(SpanSeconds(m_span) / 86400); }
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(SpanSeconds(m_span) / 3600 % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(SpanSeconds(m_span) / 60 % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(SpanSeconds(m_span) % 60); }

// ---- COleDateTime ----

COleDateTime& COleDateTime::operator=(std::time_t t) {
    struct tm tm = LocalTm(t);
    double dt;
    if (OleFromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, dt)) {
        m_dt = dt;
        m_status = valid;
    } else {
        m_dt = 0;
        m_status = invalid;
    }
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
    return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
    FILETIME local;
    SYSTEMTIME st;
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st))
        return *this = st;
    m_dt = 0;
    m_status = invalid;
    return *this;
}

COleDateTime COleDateTime::GetCurrentTime() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return COleDateTime(st);
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    double dt;
    if (!OleFromFields(year, month, day, hour, minute, second, dt)) {
        m_dt = 0;
        m_status = invalid;
        return 1;
    }
    m_dt = dt;
    m_status = valid;
    return 0;
}

#define SORVIK_OLE_FIELD(name, member)                      \
    int COleDateTime::name() const {                        \
        Fields f;                                           \
        if (m_status != valid || !FieldsFromOle(m_dt, f))   \
            return -1;                                      \
        return f.member;                                    \
    }
SORVIK_OLE_FIELD(GetYear, year)
SORVIK_OLE_FIELD(GetMonth, month)
SORVIK_OLE_FIELD(GetDay, day)
SORVIK_OLE_FIELD(GetHour, hour)
SORVIK_OLE_FIELD(GetMinute, minute)
SORVIK_OLE_FIELD(GetSecond, second)
SORVIK_OLE_FIELD(GetDayOfYear, dayOfYear)
#undef SORVIK_OLE_FIELD

int COleDateTime::GetDayOfWeek() const {
    Fields f;
    if (m_status != valid || !FieldsFromOle(m_dt, f))
        return -1;
    return f.dayOfWeek + 1;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
    Fields f;
    if (m_status != valid || !FieldsFromOle(m_dt, f))
        return false;
    st.wYear = static_cast<WORD>(f.year);
    st.wMonth = static_cast<WORD>(f.month);
    st.wDay = static_cast<WORD>(f.day);
    st.wDayOfWeek = static_cast<WORD>(f.dayOfWeek);
    st.wHour = static_cast<WORD>(f.hour);
    st.wMinute = static_cast<WORD>(f.minute);
    st.wSecond = static_cast<WORD>(f.second);
    st.wMilliseconds = 0;
    return true;
}

bool COleDateTime::GetAsTime(std::time_t& t) const {
    Fields f;
    if (m_status != valid || !FieldsFromOle(m_dt, f))
        return false;
    CTime ct(f.year, f.month, f.day, f.hour, f.minute, f.second);
    t = ct.GetTime();
    return true;
}

CString COleDateTime::Format(LPCSTR format) const {
    if (m_status == null)
        return CString();
    Fields f;
    if (m_status != valid || !FieldsFromOle(m_dt, f))
        return CString("Invalid DateTime");
    struct tm tm {};
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = f.second;
    tm.tm_wday = f.dayOfWeek;
    tm.tm_yday = f.dayOfYear - 1;
    tm.tm_isdst = -1;
    return CString(FormatTm(format, tm));
}

CString COleDateTime::Format(DWORD flags, LCID) const {
    if (m_status == null)
        return CString();
    Fields f;
    if (m_status != valid || !FieldsFromOle(m_dt, f))
        return CString("Invalid DateTime");
    bool hasTime = f.hour != 0 || f.minute != 0 || f.second != 0;
    bool hasDate = !(f.year == 1899 && f.month == 12 && f.day == 30);
    if (flags & VAR_DATEVALUEONLY)
        return Format("%Y/%m/%d");
    if (flags & VAR_TIMEVALUEONLY)
        return Format("%H:%M:%S");
    if (hasDate && hasTime)
        return Format("%Y/%m/%d %H:%M:%S");
    if (hasTime)
        return Format("%H:%M:%S");
    return Format("%Y/%m/%d");
}

bool COleDateTime::ParseDateTime(LPCSTR text, DWORD flags, LCID) {
    m_dt = 0;
    m_status = invalid;
    if (!text)
        return false;
    Cursor c{text};
    c.SkipSpaces();
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    bool haveDate = ParseDate(c, y, mo, d);
    bool haveTime = false;
    if (haveDate) {
        if (*c.p == 'T' || *c.p == 't')
            ++c.p;
        const char* save = c.p;
        c.SkipSpaces();
        if (*c.p) {
            haveTime = ParseTime(c, h, mi, s);
            if (!haveTime)
                c.p = save;
        }
    } else {
        haveTime = ParseTime(c, h, mi, s);
    }
    c.SkipSpaces();
    if ((!haveDate && !haveTime) || *c.p != '\0')
        return false;
    if (flags & VAR_DATEVALUEONLY) {
        if (!haveDate)
            return false;
        h = mi = s = 0;
    }
    if (flags & VAR_TIMEVALUEONLY) {
        if (!haveTime)
            return false;
        y = 1899; mo = 12; d = 30;
    }
    return SetDateTime(y, mo, d, h, mi, s) == 0;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
    COleDateTime r;
    if (m_status != valid || s.m_status != COleDateTimeSpan::valid) {
        r.m_status = invalid;
        return r;
    }
    r.m_dt = OleFromLinear(LinearFromOle(m_dt) + s.m_span);
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& o) const {
    COleDateTimeSpan r(LinearFromOle(m_dt) - LinearFromOle(o.m_dt));
    if (m_status != valid || o.m_status != valid)
        r.m_status = COleDateTimeSpan::invalid;
    return r;
}

bool COleDateTime::operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }

bool COleDateTime::operator<(const COleDateTime& o) const { return LinearFromOle(m_dt) < LinearFromOle(o.m_dt); }

namespace win32 {

bool LocalMomentOf(int date, int time, std::time_t* moment) {
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    const int hour = time / 10000, minute = time / 100 % 100, second = time % 100;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || time < 0 || hour > 23 || minute > 59 ||
        second > 59)
        return false;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t at = std::mktime(&local);
    if (at == static_cast<std::time_t>(-1)) return false;
    if (moment) *moment = at;
    return true;
}

bool SplitLocalMoment(std::time_t moment, int* date, int* time) {
    std::tm local{};
    if (!localtime_r(&moment, &local)) return false;
    if (date) *date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    if (time) *time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
    return true;
}

} // namespace win32
