#pragma once
// What the user may see of each exchange's quotes, and the trading-time test
// of a quote's status.
//
// The rights come from the session: after a login the session service calls
// CExchAuthUtil::SetRights with one entry per exchange the user's account
// covers (and ClearRights at logout). An exchange without an entry is shown
// as its quotes say (their entitlement field). Reads are safe from any
// thread while the session changes the rights.
#include "win32/afx.h"

#include <map>

class CExchAuthUtil {
public:
    // Entitlement of a quote (quote field 714) or of a right.
    enum Entitlement {
        kRealTime = 0,
        kDelayed = 1,
        kEndOfDay = 2,
        kNoRight = 3,   // the user may not see this market's quotes
    };
    struct Right {
        int entitlement = kRealTime;
        int delayMinutes = 0;   // for kDelayed
    };

    static void SetRights(const std::map<int, Right>& rights);   // exchange id -> right
    static void SetRight(int nExchange, const Right& right);
    static void ClearRights();
    // The user's right for an exchange; FALSE when the session gave none.
    static BOOL GetRight(int nExchange, Right& right);

    // End-of-day data only: the quote says so or the user's right is end of day.
    static BOOL IsEOD(int nExchange, int nEntitlement);
    // Delayed data: the quote says so or the user's right is delayed; the
    // delay in minutes (0 when unknown) goes to pnDelay.
    static BOOL IsDelay(int nExchange, int nEntitlement, int* pnDelay = nullptr);
    // A Taiwan market (exchanges 1, 2 and 4) closed to this user: the right
    // or the quote says kNoRight.
    static BOOL IsTWClose(int nExchange, int nEntitlement);
    // Whether a quote status (quote field 5) falls in the trading session:
    // continuous trading '0', halted '2', the trial states '4' and '5', and
    // locked at a limit (10, 11). Not yet open '1' and anything else: FALSE.
    static BOOL IsInTradingTime(int nStatus);
};
