// The trade library's copy of the server clock (qvtrade/servertime.h).
#include "qvtrade/servertime.h"

#include <atomic>
#include <ctime>

namespace {
// Seconds to add to the machine's clock for the server's; valid once set.
std::atomic<long long> g_offset{0};
std::atomic<bool> g_known{false};

bool SplitLocal(long long seconds, int* date, int* time) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return false;
    if (date) *date = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    if (time) *time = local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec;
    return true;
}
} // namespace

BOOL VTSetServerTime(int date, int time) {
    const int year = date / 10000, month = date / 100 % 100, day = date % 100;
    const int hour = time / 10000, minute = time / 100 % 100, second = time % 100;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || time < 0 || hour > 23 || minute > 59 ||
        second > 59)
        return FALSE;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return FALSE;
    g_offset.store(static_cast<long long>(moment) - static_cast<long long>(std::time(nullptr)));
    g_known.store(true);
    return TRUE;
}

BOOL VTGetServerTime(int* date, int* time) {
    if (!g_known.load()) return FALSE;
    return SplitLocal(static_cast<long long>(std::time(nullptr)) + g_offset.load(), date, time) ? TRUE : FALSE;
}

long VTToday() {
    int date = 0;
    if (VTGetServerTime(&date, nullptr)) return date;
    SplitLocal(static_cast<long long>(std::time(nullptr)), &date, nullptr);
    return date;
}

void VTResetServerTime() {
    g_known.store(false);
    g_offset.store(0);
}
