// The wait after wrong passwords of an account-query id, as text.
#include "trade/connection/querywait.h"

#include "resources/strings.h"

#include <cstring>

namespace {

enum : unsigned {
    IDS_STATUS_9 = 50302,             // the service refused the password
    IDS_WAIT_MINUTES = 52103,         // the id waits, with the minutes
    IDS_WAIT_SECONDS = 52104,         // ... with the seconds
    IDS_HERE_WAIT_SECONDS = 52105,    // this program's own wrong passwords, with the seconds
    IDS_ADDRESS_WAIT_SECONDS = 52107, // wrong passwords from this address, with the seconds
    IDS_ADDRESS_WAIT_MINUTES = 52108, // ... with the minutes
};

bool Is(const char* cause, const char* name) { return cause && std::strcmp(cause, name) == 0; }

} // namespace

CString QueryWaitText(int seconds, const char* cause) {
    if (seconds <= 0) return CStrUtil::LoadResourceString(IDS_STATUS_9);
    const bool minutes = seconds >= 120;
    const int count = minutes ? (seconds + 59) / 60 : seconds;
    CString text;
    if (Is(cause, "device"))
        text.Format(CStrUtil::LoadResourceString(IDS_HERE_WAIT_SECONDS), seconds);
    else if (Is(cause, "address"))
        text.Format(CStrUtil::LoadResourceString(minutes ? IDS_ADDRESS_WAIT_MINUTES : IDS_ADDRESS_WAIT_SECONDS), count);
    else
        text.Format(CStrUtil::LoadResourceString(minutes ? IDS_WAIT_MINUTES : IDS_WAIT_SECONDS), count);
    return text;
}
