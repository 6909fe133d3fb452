#pragma once
// The trade dates of one trading service: the current, next and previous
// trade date of each trade-date type and the date of each account type, as
// the broker's calendar gives them. Stored dates are published to the
// session (QVSSetTDate, QVSSetAccTDate) and the trade library (VTSetTDate);
// each date knows when its next trade date takes effect and when its
// account type is to be asked again. The service and its worker share one
// store; every operation takes the store's lock.
#include "qvtradeproxy/tradeproxy.h"
#include "win32/cstring.h"

#include <map>
#include <mutex>

// The trade date of one trade-date type: the broker's record and two times
// on the local clock.
struct CTradeDateRecord {
    VTP_TDATE tdate{};
    long long localAdjust = 0;   // the next adjust time on the local clock
    long long nextCheck = 0;     // local time of the next query of its account type
};

// The trade date of one account type.
struct CAccTradeDateRecord {
    VTP_ACCTDATE acc{};
    long long localAdjust = 0;
};

class CTradeDates {
public:
    explicit CTradeDates(const CString& serviceId) : m_strServiceID(serviceId) {}
    CTradeDates(const CTradeDates&) = delete;
    CTradeDates& operator=(const CTradeDates&) = delete;

    // Stores and publishes the date of a trade-date type; clockOffset is
    // local time minus the broker's. 0 (nothing stored) for a date 0, an
    // entry whose dates are not valid, or a publication that failed.
    int SetTDate(int type, const VTP_TDATE& entry, long long clockOffset);
    int SetAccTDate(int accountType, const VTP_ACCTDATE& entry, long long clockOffset);

    // 1 and the account type to query when a date is due at `now`: a next
    // trade date that took effect (published at once), a date whose next
    // check came, then an account type's date that changed.
    int CheckNextTDate(long long now, int& outType);
    int CheckNextAccTDate(long long now, int& outType);

    // The next check of the dates of an account type (-1: every one) or of
    // one trade-date type; only dates above 0 are checked.
    void SetNextCheck(int accountType, long long when);
    void SetNextCheckOfType(int type, long long when);

    // Copies of the stored records; FALSE when there is none.
    BOOL GetTDate(int type, CTradeDateRecord* out) const;
    BOOL GetAccTDate(int accountType, CAccTradeDateRecord* out) const;
    BOOL IsEmpty() const;
    void Clear();

    // Local midnight of a yyyymmdd date as seconds since 1970; -1 for a date
    // that is not a calendar date or lies before 1970.
    static long long LocalMidnight(int yyyymmdd);
    // A random delay of 0 to 59 seconds (spreads many clients' re-queries).
    static int RandomDelay();

private:
    mutable std::mutex m_lock;
    CString m_strServiceID;
    std::map<short, CTradeDateRecord> m_dates;
    std::map<short, CAccTradeDateRecord> m_accDates;
};
