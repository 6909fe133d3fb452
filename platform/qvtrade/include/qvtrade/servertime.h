#pragma once
// The server's clock as the trade library knows it. The stock manager hands
// on every server-time notice of the quote service (local date yyyymmdd and
// time hhmmss); the library keeps the distance between that moment and the
// machine's clock, so that its dates (an order's trade date when the trading
// service gives none, the first day of a good-till-date order) follow the
// server's day and not a machine clock that is wrong.
#include "win32/types.h"

// Takes the server's local date (yyyymmdd) and time (hhmmss). A date or time
// that is not one (month 13, hour 24, ...) is ignored. FALSE then.
BOOL VTSetServerTime(int date, int time);
// The server's local date and time now (the machine's clock moved by the
// distance last taken); FALSE, and nothing written, before the first notice.
BOOL VTGetServerTime(int* date, int* time);
// The server's local date now, else the machine's (yyyymmdd).
long VTToday();
// Forgets the server's clock (tests; a new session).
void VTResetServerTime();
