// The trade library's copy of the server clock (qvtrade/servertime.h).
#include "qvtrade/servertime.h"
#include "win32/localmoment.h"

#include <atomic>
#include <ctime>

namespace {
// Seconds to add to the machine's clock for the server's; valid once set.
std::atomic<long long> g_offset{0};
std::atomic<bool> g_known{false};

bool SplitLocal(long long seconds, int* date, int* time) {
    return win32::SplitLocalMoment(static_cast<std::time_t>(seconds), date, time);
}
} // namespace

BOOL VTSetServerTime(int date, int time) {
    std::time_t moment = 0;
    if (!win32::LocalMomentOf(date, time, &moment)) return FALSE;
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
