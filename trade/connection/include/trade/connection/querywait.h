#pragma once
// The text that tells the customer how long an account-query id waits after
// wrong passwords, and whose tries made the wait: the id's own (seconds, or
// minutes from two minutes on), this program's own ("device"), or this
// machine's address's ("address"). Without seconds the service's plain
// refusal text stands.
#include "win32/cstring.h"

CString QueryWaitText(int seconds, const char* cause);
