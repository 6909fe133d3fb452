// The trade dates of a trading service: the store, the worker's trade-date
// queries and the dates of a login.
#include "trade/connection/tradedates.h"

#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "trade/connection/tradesvcqvc2.h"
#include "win32/sync.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

namespace {

// Keeps the trade dates of a service by type and by account type, publishes them to the trade
// library and the session, and decides when they must be asked for again. Records come in with a
// login result or with the answer to a worker's query, and both convert the server's times to the
// local clock by an offset. On idle turns the worker looks for a record that is due and queries
// its account type, after which the next check is moved on. One mutex guards both maps, so a
// method holding it must not call another that takes it.
CQVLog g_log("CTradeSvcQvc2");
constexpr int kLogError = 8;
constexpr int kLogDate = 64;
constexpr int kRecheckAfterOk = 1800;   // seconds

long long Now() { return static_cast<long long>(std::time(nullptr)); }

// Releases a proxy object at the end of a scope.
template <class T>
struct Held {
    // Starts null because the proxy calls fill it through its address. A holder must not be
    // copied, or both copies would release the same object.
    T* p = nullptr;
    ~Held() {
        if (p)
            p->Release();
    }
};

// "yyyymmdd-hhmmss" of a local time, for the log.
void LogExpiry(const char* what, int type, long long when) {
    const std::time_t t = static_cast<std::time_t>(when);
    std::tm lt{};
    // The reentrant form writes into the local buffer, so other threads' time conversions cannot
    // disturb it.
    localtime_r(&t, &lt);
    g_log.Write(kLogDate, "%s: NextAdjust Expire: %s=%d AdjustTime=%04d%02d%02d-%02d%02d%02d",
                std::strcmp(what, "AccType") == 0 ? "CTradeSvcQvc2::CheckNextAccTDate()"
                                                   : "CTradeSvcQvc2::CheckNextTDate()",
                what, type, lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}

// The session's trade date of a record: the date (local midnight), its value
// and the previous trade date.
QVS_TDATE Published(int date, int value, int last) {
    QVS_TDATE out{};
    out.Date = static_cast<LONG>(CTradeDates::LocalMidnight(date));
    out.Value = value;
    out.Last = static_cast<LONG>(CTradeDates::LocalMidnight(last));
    return out;
}

} // namespace

// ---- the store ----------------------------------------------------------------------

long long CTradeDates::LocalMidnight(int yyyymmdd) {
    // Returns -1 for anything that is not a date. 20240315 splits into 2024, 3 and 15; zero and
    // negative numbers are turned away before the split.
    if (yyyymmdd <= 0)
        return -1;
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        return -1;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // A negative value lets mktime work out whether daylight saving time applies on that day; a
    // fixed 0 could shift midnight by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // A day the month does not have (31 April) is not a date.
    if (t < 0 || tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day)
        return -1;
    return static_cast<long long>(t);
}

// Gives 0 to 59 seconds, both included. Each thread has its own generator, so no lock is needed.
int CTradeDates::RandomDelay() {
    thread_local std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 59)(gen);
}

// The offset is local time minus server time. With local 1007 and server 1000 it is 7, and an
// adjust time of 1600 on the server is due at 1607 here. A date of 0 means no entry and is dropped
// without a log line. The result is 1 only if both libraries took the date; after a failed publish
// the record is nevertheless in the store.
int CTradeDates::SetTDate(int type, const VTP_TDATE& entry, long long clockOffset) {
    if (entry.date == 0)
        return 0;
    // All three dates must be valid, since the next and previous ones are published too; a record
    // with one bad date leaves the stored one untouched.
    if (LocalMidnight(entry.date) < 0 || LocalMidnight(entry.dateNext) < 0 || LocalMidnight(entry.dateLast) < 0) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetTDate() date/dateNext/dateLast is invalid.date=%d dateNext=%d dateLast=%d",
                    entry.date, entry.dateNext, entry.dateLast);
        return 0;
    }
    VTP_TDATE stored = entry;
    if (stored.nextAdjust == 0) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetTDate() timeNext is invalid.");
        // On the broker's clock, so that the offset below brings it back to now.
        stored.nextAdjust = static_cast<int>(Now() - clockOffset + RandomDelay());
    }
    {
        // The lock covers just the map update and is released before the library calls. The
        // record's next check time is not set here; callers set it afterwards.
        std::lock_guard<std::mutex> hold(m_lock);
        CTradeDateRecord& r = m_dates[static_cast<short>(type)];
        r.tdate = stored;
        r.localAdjust = static_cast<long long>(stored.nextAdjust) + clockOffset;
    }
    // The trade library first: it keeps only the date, the session then gets
    // the whole record.
    if (!VTSetTDate(m_strServiceID.GetString(), type, stored.date)) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetTDate() VTSetTDate fail.");
        return 0;
    }
    const QVS_TDATE published = Published(stored.date, stored.dateValue, stored.dateLast);
    if (!QVSSetTDate(m_strServiceID.GetString(), type, &published)) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetTDate() QVSSetTDate fail.");
        return 0;
    }
    g_log.Write(kLogDate, "CTradeSvcQvc2::SetTDate() Type=%d Date=%d Next=%d Last=%d AccType=%d", type, stored.date,
                stored.dateNext, stored.dateLast, stored.accountType);
    return 1;
}

// Works like SetTDate, but the record has a single date to check, and it is published to the
// session only, not to the trade library.
int CTradeDates::SetAccTDate(int accountType, const VTP_ACCTDATE& entry, long long clockOffset) {
    if (entry.date == 0)
        return 0;
    if (LocalMidnight(entry.date) < 0) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetAccTDate() date is invalid.date=%d", entry.date);
        return 0;
    }
    VTP_ACCTDATE stored = entry;
    if (stored.nextAdjust == 0) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetAccTDate() timeNext is invalid.");
        // Subtracting the offset here cancels the addition below, which leaves the local time plus
        // the delay.
        stored.nextAdjust = static_cast<int>(Now() - clockOffset + RandomDelay());
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        CAccTradeDateRecord& r = m_accDates[static_cast<short>(accountType)];
        r.acc = stored;
        r.localAdjust = static_cast<long long>(stored.nextAdjust) + clockOffset;
    }
    QVS_ACCTDATE published{};
    published.Date = static_cast<LONG>(LocalMidnight(stored.date));
    if (!QVSSetAccTDate(m_strServiceID.GetString(), accountType, &published)) {
        g_log.Write(kLogError, "CTradeSvcQvc2::SetAccTDate() QVSSetAccTDate fail.");
        return 0;
    }
    return 1;
}

// Returns 1 for the first record found due, with the account type to query in outType; further due
// records wait for later calls. With nothing due it returns 0 and leaves outType alone.
int CTradeDates::CheckNextTDate(long long now, int& outType) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (auto& [type, r] : m_dates) {
            if (r.tdate.date <= 0)
                continue;
            // The switch time has come: the next date is published at once from the stored record,
            // without waiting for a query.
            if (now >= r.localAdjust) {
                const QVS_TDATE next = Published(r.tdate.dateNext, r.tdate.nextValue, r.tdate.dateLast);
                if (!QVSSetTDate(m_strServiceID.GetString(), type, &next))
                    g_log.Write(kLogError, "CTradeSvcQvc2::CheckNextTDate() QVSSetTDate fail.");
                LogExpiry("Type", type, r.localAdjust);
                outType = r.tdate.accountType;
                // Moved on by up to 59 seconds, so the record comes due again if the query that
                // follows brings no new one.
                r.localAdjust = now + RandomDelay();
                return 1;
            }
            // A plain recheck publishes nothing and does not move its own time. The caller has to
            // do that through SetNextCheck, or the same record would be returned on each call.
            if (now >= r.nextCheck) {
                outType = r.tdate.accountType;
                return 1;
            }
        }
    }
    // Called after the block above has released the lock, because it takes the same non-recursive
    // mutex and would otherwise deadlock.
    return CheckNextAccTDate(now, outType);
}

int CTradeDates::CheckNextAccTDate(long long now, int& outType) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [type, r] : m_accDates) {
        if (r.acc.date <= 0 || now < r.localAdjust)
            continue;
        LogExpiry("AccType", type, r.localAdjust);
        outType = r.acc.value;
        // As for the trade dates, an unanswered query is repeated after a short delay.
        r.localAdjust = now + RandomDelay();
        return 1;
    }
    return 0;
}

// An account type of -1 addresses all records that have a date. Several types can share an account
// type, and all of them are moved together.
void CTradeDates::SetNextCheck(int accountType, long long when) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& [type, r] : m_dates)
        if (r.tdate.date > 0 && (accountType == -1 || r.tdate.accountType == accountType))
            r.nextCheck = when;
}

// Does nothing for a type that is not stored, for instance after SetTDate rejected its first
// entry.
void CTradeDates::SetNextCheckOfType(int type, long long when) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_dates.find(static_cast<short>(type));
    if (it != m_dates.end())
        it->second.nextCheck = when;
}

// Copies the record under the lock, so the caller holds a snapshot that later updates do not
// change. A null output merely tests whether the type is stored.
BOOL CTradeDates::GetTDate(int type, CTradeDateRecord* out) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_dates.find(static_cast<short>(type));
    if (it == m_dates.end())
        return FALSE;
    if (out)
        *out = it->second;
    return TRUE;
}

BOOL CTradeDates::GetAccTDate(int accountType, CAccTradeDateRecord* out) const {
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_accDates.find(static_cast<short>(accountType));
    if (it == m_accDates.end())
        return FALSE;
    if (out)
        *out = it->second;
    return TRUE;
}

// Looks at the dates by type only; account dates alone still count as empty, and the worker then
// queries at its start.
BOOL CTradeDates::IsEmpty() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_dates.empty() ? TRUE : FALSE;
}

void CTradeDates::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_dates.clear();
    m_accDates.clear();
}

// ---- the service's dates ------------------------------------------------------------

int CTradeSvcQvc2::SetTDate(int type, const VTP_TDATE& record, long long clockOffset) {
    return m_dates->SetTDate(type, record, clockOffset);
}

int CTradeSvcQvc2::SetAccTDate(int accountType, const VTP_ACCTDATE& record, long long clockOffset) {
    return m_dates->SetAccTDate(accountType, record, clockOffset);
}

int CTradeSvcQvc2::CheckNextTDate(long long now, int& outType) { return m_dates->CheckNextTDate(now, outType); }

int CTradeSvcQvc2::CheckNextAccTDate(long long now, int& outType) {
    return m_dates->CheckNextAccTDate(now, outType);
}

void CTradeSvcQvc2::StoreLoginTDates(ITSResultLogin* result) {
    if (!result)
        return;
    const long long now = Now();
    const long serverTime = result->GetServerTime();
    // Without a server time the clocks are taken as equal.
    const long long offset = serverTime > 0 ? now - serverTime : 0;
    for (int i = 0; i < result->GetTDateCount(); ++i) {
        VTP_TDATE_ENTRY e{};
        // Entries of an account type that FindAccountType does not find are left out.
        if (!result->GetTDate(i, &e) || !FindAccountType(e.date.accountType, TRUE))
            continue;
        m_dates->SetTDate(e.type, e.date, offset);
        // Must follow SetTDate, which creates the record. The dates are fresh from the login, so
        // the next check is 1800 seconds away.
        m_dates->SetNextCheckOfType(e.type, now + kRecheckAfterOk);
    }
}

// Asks for the dates of one account type and waits for the answer. Returns 1 when an answer was
// read, 0 on failure and -1 when the worker was stopped during the wait; UpdateTDates tells the
// three apart.
int CTradeSvcQvc2::UpdateTDate(Worker& w, int accountType) {
    Held<ITSRequest> request;
    VTP_TDATE_Param param{accountType};
    if (!w.object || !VTPRequest_TDate(w.object, &request.p, &param) || !request.p) {
        g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() VTPRequest_TDate fail.");
        return 0;
    }
    w.tdateQueries.fetch_add(1);
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (!done)
        return 0;
    // The event travels as the notification's parameter.
    VTP_NOTIFYPARAM notify{nullptr, 0, reinterpret_cast<LPARAM>(done)};
    // Registered with the worker before the call starts, so the pending request can be taken back
    // from it if the wait fails. Each later path clears or takes it again.
    w.SetRequest(request.p);
    if (request.p->Call(&notify) < 0) {
        w.SetRequest(nullptr);
        CloseHandle(done);
        g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() Call fail.");
        return 0;
    }
    const DWORD got = WaitForAnswer(w, done, w.tdateWaitMs);
    CloseHandle(done);
    if (got != WAIT_OBJECT_0) {
        // Neither a timeout nor a stop brings an answer, so the request is cancelled and the
        // reference taken from the worker released. A null result leaves nothing to cancel.
        if (ITSRequest* r = w.TakeRequest()) {
            r->Cancel();
            r->Release();
        }
        if (!w.stop.load())
            g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() no answer in %d ms.", w.tdateWaitMs);
        return w.stop.load() ? -1 : 0;
    }
    w.SetRequest(nullptr);
    Held<ITSResult> result;
    if (!request.p->GetResult(&result.p) || !result.p) {
        g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() GetResult fail.");
        return 0;
    }
    if (const int code = result.p->GetResultCode(); code != 0) {
        g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() GetResultCode() is %d", code);
        return 0;
    }
    VTP_TDATE_RESULT answer;
    if (!VTPResult_TDate(result.p, &answer)) {
        g_log.Write(kLogError, "CTradeSvcQvc2::UpdateTDate() VTPResult_TDate fail.");
        return 0;
    }
    const long long now = Now();
    // A missing server time is replaced by the local one, which makes the offset 0.
    const long long serverTime = answer.serverTime > 0 ? answer.serverTime : now;
    const long long offset = now - serverTime;
    // Entries are checked one by one, so a rejected entry does not keep the others from being
    // stored.
    for (const VTP_TDATE_ENTRY& e : answer.dates)
        w.dates->SetTDate(e.type, e.date, offset);
    for (const VTP_ACCTDATE_ENTRY& e : answer.accountDates)
        w.dates->SetAccTDate(e.accountType, e.date, offset);
    return 1;
}

// Queries one account type, or all the service has for -1, one after another. A stop ends the pass
// without counting it.
void CTradeSvcQvc2::UpdateTDates(Worker& w, int accountType) {
    bool asked = false;
    for (int type : w.accountTypes) {
        if (w.stop.load())
            return;
        if (accountType != -1 && type != accountType)
            continue;
        asked = true;
        const int r = UpdateTDate(w, type);
        if (r < 0)
            return;   // stopped: the rest is not asked
        // A good answer is rechecked after 1800 seconds, a failed query within a minute. This also
        // moves on the time that CheckNextTDate leaves unchanged.
        w.dates->SetNextCheck(type, Now() + (r == 1 ? kRecheckAfterOk : CTradeDates::RandomDelay()));
    }
    // A date of an account type the service does not query would come due
    // again every second: its next check moves on as after a failed query.
    if (!asked && accountType != -1)
        w.dates->SetNextCheck(accountType, Now() + 1 + CTradeDates::RandomDelay());
    w.tdatePasses.fetch_add(1);
}

void CTradeSvcQvc2::TradeDataTask(Worker& w, int reason) {
    switch (reason) {
    case Worker::kStart:
        // Dates already stored, such as those of the login, spare the query at the start.
        if (w.dates->IsEmpty())
            UpdateTDates(w, -1);
        if (!w.stop.load())
            HoldingsTask(w, reason);
        break;
    case Worker::kTradeDate:
        UpdateTDates(w, -1);
        break;
    case Worker::kIdle: {
        HoldingsTask(w, reason);
        int type = 0;
        // Queries at most one due account type per idle turn, and only after the holdings work.
        if (!w.stop.load() && w.dates->CheckNextTDate(Now(), type))
            UpdateTDates(w, type);
        break;
    }
    default:
        HoldingsTask(w, reason);
        break;
    }
}
