// The simulated exchange: calendars, day-to-day prices, the trades of a day and
// everything derived from them.
#include "sim/exchange.h"

#include "rng.h"
#include "universe.h"

#include <algorithm>
#include <map>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace sim {

using detail::Mix;
using detail::Rng;
using detail::Signed;
using detail::Unit;

namespace {

// ---- calendars ------------------------------------------------------------------

constexpr int kTaiwanHolidays[] = {101, 228, 404, 405, 501, 1010};
constexpr int kHongKongHolidays[] = {101, 501, 701, 1001, 1225, 1226};

bool IsHoliday(Calendar cal, int date) {
    int w = Weekday(date);
    if (w == 0 || w == 6) return true;
    int md = date % 10000;
    if (cal == Calendar::Taiwan) {
        for (int h : kTaiwanHolidays) if (h == md) return true;
    } else if (cal == Calendar::HongKong) {
        for (int h : kHongKongHolidays) if (h == md) return true;
    }
    return false;
}

int WeekdaysBefore(int dayNumber) {
    // weekdays in [0, dayNumber) counting from 1970-01-01 (a Thursday)
    int64_t n = dayNumber;
    int64_t weeks = n >= 0 ? n / 7 : -((-n + 6) / 7);
    int64_t rem = n - weeks * 7;
    int64_t count = weeks * 5;
    for (int64_t i = 0; i < rem; ++i) {
        int w = static_cast<int>((weeks * 7 + i + 4) % 7);
        if (w < 0) w += 7;
        if (w != 0 && w != 6) ++count;
    }
    return static_cast<int>(count);
}

int HolidaysOnWeekdays(Calendar cal, int year) {
    const int* table = nullptr;
    int n = 0;
    if (cal == Calendar::Taiwan) { table = kTaiwanHolidays; n = 6; }
    else if (cal == Calendar::HongKong) { table = kHongKongHolidays; n = 6; }
    int c = 0;
    for (int i = 0; i < n; ++i) {
        int w = Weekday(year * 10000 + table[i]);
        if (w != 0 && w != 6) ++c;
    }
    return c;
}

// Holidays on weekdays in the years [1970, year), from a table made once.
constexpr int kFirstYear = 1970, kLastYear = 2101;

int HolidaysOnWeekdaysBefore(Calendar cal, int year) {
    using Table = std::array<int, kLastYear - kFirstYear + 2>;
    static const std::array<Table, 2> sums = [] {
        std::array<Table, 2> t{};
        for (int c = 0; c < 2; ++c) {
            const Calendar k = c == 0 ? Calendar::Taiwan : Calendar::HongKong;
            for (int y = kFirstYear; y <= kLastYear; ++y)
                t[c][static_cast<size_t>(y - kFirstYear + 1)] = t[c][static_cast<size_t>(y - kFirstYear)] + HolidaysOnWeekdays(k, y);
        }
        return t;
    }();
    if (year <= kFirstYear) return 0;
    const Table& t = sums[cal == Calendar::Taiwan ? 0 : 1];
    if (year <= kLastYear + 1) return t[static_cast<size_t>(year - kFirstYear)];
    int n = t.back();
    for (int y = kLastYear + 1; y < year; ++y) n += HolidaysOnWeekdays(cal, y);
    return n;
}

// Number of trading days before `date` counted from 1970-01-01.
int PlainTradingIndex(Calendar cal, int date) {
    int dn = DayNumber(date);
    int idx = WeekdaysBefore(dn);
    if (cal == Calendar::Fx) return idx;
    int year = date / 10000;
    idx -= HolidaysOnWeekdaysBefore(cal, year);
    const int* table = cal == Calendar::Taiwan ? kTaiwanHolidays : kHongKongHolidays;
    for (int i = 0; i < 6; ++i) {
        int h = year * 10000 + table[i];
        if (h < date) {
            int w = Weekday(h);
            if (w != 0 && w != 6) --idx;
        }
    }
    return idx;
}

int PlainNextTrading(Calendar cal, int date) {
    int d = AddDays(date, 1);
    for (int i = 0; i < 30 && IsHoliday(cal, d); ++i) d = AddDays(d, 1);
    return d;
}

int PlainPrevTrading(Calendar cal, int date) {
    int d = AddDays(date, -1);
    for (int i = 0; i < 30 && IsHoliday(cal, d); ++i) d = AddDays(d, -1);
    return d;
}

// The trading index and the trading dates before and after of the dates asked
// last on this thread, by calendar: the prices of a day's instruments ask the
// same few dates of the same calendars over and over.
std::atomic<bool> g_calendarMemo{true};

struct CalendarMemo {
    struct Entry {
        int date = 0;   // 0: empty
        int index = 0;
        int prev = 0;
        int next = 0;
        bool hasIndex = false;
        bool hasPrev = false;
        bool hasNext = false;
    };
    static constexpr int kSlots = 16;
    std::array<Entry, 3 * kSlots> entries;

    Entry& At(Calendar cal, int date) {
        Entry& e = entries[static_cast<size_t>(static_cast<int>(cal) * kSlots + (date & (kSlots - 1)))];
        if (e.date != date) e = Entry{date};
        return e;
    }
};

CalendarMemo& Memo() {
    thread_local CalendarMemo memo;
    return memo;
}

// The answer kept in `value` for (cal, date), worked out by `plain` the first
// time it is asked.
template <int CalendarMemo::Entry::*value, bool CalendarMemo::Entry::*known>
int Remembered(Calendar cal, int date, int (*plain)(Calendar, int)) {
    if (!g_calendarMemo.load(std::memory_order_relaxed)) return plain(cal, date);
    CalendarMemo::Entry& e = Memo().At(cal, date);
    if (!(e.*known)) {
        e.*value = plain(cal, date);
        e.*known = true;
    }
    return e.*value;
}

int TradingIndex(Calendar cal, int date) {
    return Remembered<&CalendarMemo::Entry::index, &CalendarMemo::Entry::hasIndex>(cal, date, PlainTradingIndex);
}

int PrevTrading(Calendar cal, int date) {
    return Remembered<&CalendarMemo::Entry::prev, &CalendarMemo::Entry::hasPrev>(cal, date, PlainPrevTrading);
}

int NextTrading(Calendar cal, int date) {
    return Remembered<&CalendarMemo::Entry::next, &CalendarMemo::Entry::hasNext>(cal, date, PlainNextTrading);
}

// ---- day-to-day movement ------------------------------------------------------
//
// The log price is a sum of smooth random functions of the trading-day index
// with periods of 1, 5, 21, 63, 250 and 1000 days. The amplitudes bound the
// move between two trading days to about 4.7 % (times the instrument's scale,
// at most 1.35), far inside the daily limits.

constexpr double kAmp[] = {0.011, 0.018, 0.045, 0.09, 0.22, 0.35};
constexpr int kPeriod[] = {1, 5, 21, 63, 250, 1000};

double Smooth(double f) { return f * f * (3 - 2 * f); }

double OctaveNoise(uint64_t seed, uint64_t key, int octave, int t) {
    int p = kPeriod[octave];
    if (p == 1) return Signed(Mix(seed, key, static_cast<uint64_t>(octave), static_cast<uint64_t>(t)));
    int j = t >= 0 ? t / p : -((-t + p - 1) / p);
    double f = static_cast<double>(t - j * p) / p;
    double a = Signed(Mix(seed, key, static_cast<uint64_t>(octave), static_cast<uint64_t>(j)));
    double b = Signed(Mix(seed, key, static_cast<uint64_t>(octave), static_cast<uint64_t>(j + 1)));
    return a + (b - a) * Smooth(f);
}

double LogMove(uint64_t seed, const Instrument& in, int t) {
    double s = 0;
    for (int k = 0; k < 6; ++k) s += kAmp[k] * OctaveNoise(seed, in.key, k, t);
    return in.amp * s;
}

// Black-Scholes value of a European option.
double NormCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

double BlackScholes(bool call, double s, double k, double t, double vol, double rate) {
    if (s <= 0 || k <= 0) return 0;
    if (t <= 1e-6) return std::max(0.0, call ? s - k : k - s);
    double sq = vol * std::sqrt(t);
    double d1 = (std::log(s / k) + (rate + 0.5 * vol * vol) * t) / sq;
    double d2 = d1 - sq;
    if (call) return s * NormCdf(d1) - k * std::exp(-rate * t) * NormCdf(d2);
    return k * std::exp(-rate * t) * NormCdf(-d2) - s * NormCdf(-d1);
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

int32_t Clamp(int32_t p, int32_t lo, int32_t hi) {
    if (lo != kNone && p < lo) p = lo;
    if (hi != kNone && p > hi) p = hi;
    return p;
}

// Daily bars of one market (a seed and a listing date), kept for the whole
// process: an exchange made again on the same market (the quote service
// started anew, every test of a program) finds the history already generated
// instead of generating its days again. Every exchange of the market gives the
// same bars, so which one made a bar does not matter.
class DailyStore {
public:
    static std::shared_ptr<DailyStore> Of(uint64_t seed, int listingDate);

    bool Find(uint64_t key, DailyBar* out) {
        std::lock_guard<std::mutex> lock(mu_);
        auto it = bars_.find(key);
        if (it == bars_.end()) return false;
        *out = it->second;
        return true;
    }
    void Put(uint64_t key, const DailyBar& bar) {
        std::lock_guard<std::mutex> lock(mu_);
        if (bars_.size() < kMaxBars) bars_.emplace(key, bar);
    }

private:
    static constexpr size_t kMaxBars = 400000;
    std::mutex mu_;
    std::unordered_map<uint64_t, DailyBar> bars_;
};

std::shared_ptr<DailyStore> DailyStore::Of(uint64_t seed, int listingDate) {
    // the stores of the markets used last, the most recent first; of those no
    // exchange holds any more, only the newest few are kept
    constexpr size_t kKeptUnused = 4;
    struct Entry {
        uint64_t seed;
        int listingDate;
        std::shared_ptr<DailyStore> store;
    };
    static std::mutex mu;
    static std::list<Entry> stores;
    std::lock_guard<std::mutex> lock(mu);
    for (auto it = stores.begin(); it != stores.end(); ++it) {
        if (it->seed != seed || it->listingDate != listingDate) continue;
        stores.splice(stores.begin(), stores, it);
        return stores.front().store;
    }
    stores.push_front(Entry{seed, listingDate, std::make_shared<DailyStore>()});
    size_t unused = 0;
    for (auto it = stores.begin(); it != stores.end();) {
        if (it->store.use_count() == 1 && ++unused > kKeptUnused) it = stores.erase(it);
        else ++it;
    }
    return stores.front().store;
}

} // namespace

void SetCalendarMemo(bool on) { g_calendarMemo.store(on); }

// ---- implementation ---------------------------------------------------------------

struct Exchange::Impl {
    uint64_t seed = 0;
    int listingDate = 0;
    std::vector<Instrument> inst;
    std::unordered_map<std::string, int> byId;

    mutable std::mutex mu;
    // Least recently used day tapes.
    mutable std::list<uint64_t> tapeOrder;
    mutable std::unordered_map<uint64_t, std::pair<std::shared_ptr<const DayTape>, std::list<uint64_t>::iterator>> tapes;
    static constexpr size_t kMaxTapes = 3000;
    // Daily bars, shared with the other exchanges of the same market.
    std::shared_ptr<DailyStore> dailies;

    static uint64_t Key(int idx, int date) { return (static_cast<uint64_t>(idx) << 32) | static_cast<uint32_t>(date); }

    // The month contract a continuous month stands for on a date: the
    // rank-th of the months listed then and not expired, by expiry.
    int CurrentContract(const Instrument& in, int date) const {
        int rank = 0;
        for (int m : in.rollMonths) {
            const Instrument& c = inst[static_cast<size_t>(m)];
            if (date < c.listDate || date > c.expiry) continue;
            if (rank++ == in.rollRank) return m;
        }
        return -1;
    }

    // -- prices of a date --
    int32_t CloseOf(const Instrument& in, int date) const {
        switch (in.kind) {
        case Kind::Future: {
            if (in.rollRank >= 0) {
                int c = CurrentContract(in, date);
                if (c >= 0) return CloseOf(inst[static_cast<size_t>(c)], date);
            }
            if (in.underlying < 0) return kNone;
            const Instrument& u = inst[in.underlying];
            double index = BaseRaw(u, date) / 100.0;     // points
            int t = TradingIndex(in.calendar, date);
            double basis = 0.003 * Signed(Mix(seed, in.key, 77, static_cast<uint64_t>(t)));
            double carry = 0.0004 * std::max(0, DayNumber(in.expiry ? in.expiry : date) - DayNumber(date)) / 30.0;
            return RoundToTick(in.rule, static_cast<int>(std::lround(index * (1 + basis + carry))));
        }
        case Kind::Spread: {
            // the far month's close less the near month's
            const int32_t nearClose = CloseOf(inst[static_cast<size_t>(in.nearLeg)], date);
            const int32_t farClose = CloseOf(inst[static_cast<size_t>(in.farLeg)], date);
            return nearClose == kNone || farClose == kNone ? kNone : farClose - nearClose;
        }
        case Kind::Option:
        case Kind::Warrant: {
            if (in.underlying < 0) return kNone;
            int32_t s = CloseOf(inst[in.underlying], date);
            return DerivativePrice(in, s, date, 86400);
        }
        case Kind::Index:
            // an option product stands at the level of its underlying index
            if (in.underlying >= 0) return CloseOf(inst[static_cast<size_t>(in.underlying)], date);
            [[fallthrough]];
        default: {
            double raw = BaseRaw(in, date);
            return RoundToTick(in.rule, static_cast<int>(std::lround(raw)));
        }
        }
    }

    double BaseRaw(const Instrument& in, int date) const {
        int t = TradingIndex(in.calendar, date);
        return in.basePrice * std::exp(LogMove(seed, in, t));
    }

    int32_t DerivativePrice(const Instrument& in, int32_t underlyingPrice, int date, int secs) const {
        if (underlyingPrice == kNone || underlyingPrice <= 0) return kNone;
        const Instrument& u = inst[in.underlying];
        double days = DayNumber(in.expiry) - DayNumber(date) + (86400.0 - std::clamp(secs, 0, 86400)) / 86400.0;
        double t = std::max(days, 0.0) / 365.0;
        double scaleU = std::pow(10.0, u.decimals);
        double scaleD = std::pow(10.0, in.decimals);
        double s = underlyingPrice / scaleU;
        double k = in.strike / (in.kind == Kind::Option ? scaleD : std::pow(10.0, u.decimals));
        double v = BlackScholes(in.right != 'P', s, k, t, in.volatility, 0.015);
        if (in.kind == Kind::Warrant) v /= in.multiplier;
        int32_t p = static_cast<int32_t>(std::lround(v * scaleD));
        p = RoundToTick(in.rule, std::max(p, 1));
        return p;
    }

    // `underlyingRef`, when given, is an option's underlying's close before the day.
    void LimitsOf(const Instrument& in, int date, int32_t ref, int32_t* up, int32_t* down,
                  const int32_t* underlyingRef = nullptr) const {
        *up = kNone;
        *down = kNone;
        if (!in.hasLimits || ref == kNone) return;
        if (in.kind == Kind::Option) {
            // premium band: the underlying's reference times 10 %, in option units
            const Instrument& u = inst[in.underlying];
            int32_t uref = underlyingRef ? *underlyingRef : CloseOf(u, PrevTrading(u.calendar, date));
            int64_t band = static_cast<int64_t>(uref) * 10 / 100;             // index units (2 decimals)
            band = band * static_cast<int64_t>(std::pow(10.0, in.decimals)) / static_cast<int64_t>(std::pow(10.0, u.decimals));
            *up = RoundToTick(in.rule, static_cast<int32_t>(ref + band));
            int32_t d = static_cast<int32_t>(ref - band);
            *down = d < TickSize(in.rule, 0) ? TickSize(in.rule, 0) : RoundToTick(in.rule, d);
            return;
        }
        DailyLimits(in.rule, ref, up, down);
    }

    bool Listed(const Instrument& in, int date) const {
        if (in.listDate && date < in.listDate) return false;
        // month contracts, options and warrants stop after their last trading date;
        // continuous months roll and never expire
        bool expires = in.kind == Kind::Option || in.kind == Kind::Warrant || in.kind == Kind::Spread ||
                       (in.kind == Kind::Future && in.listDate);
        if (expires && in.expiry && date > in.expiry) return false;
        return true;
    }

    int DayStart(const Instrument& in) const {
        int first = in.sessions.empty() ? 0 : in.sessions.front().start;
        if (in.preOpen != kNone && in.preOpen < first) first = in.preOpen;
        return first - 1800;
    }

    int DayEnd(const Instrument& in) const {
        int last = in.sessions.empty() ? 0 : in.sessions.back().end;
        if (in.closeTime != kNone && in.closeTime + 1 > last) last = in.closeTime + 1;
        return last;
    }

    // A day's tape before its trades: reference, limits and the close inside them.
    std::shared_ptr<DayTape> StartTape(const Instrument& in, int date) const {
        auto tape = std::make_shared<DayTape>();
        tape->date = date;
        tape->ref = RefOf(in, date);
        LimitsOf(in, date, tape->ref, &tape->limitUp, &tape->limitDown);
        tape->close = Clamp(CloseOf(in, date), tape->limitDown, tape->limitUp);
        return tape;
    }

    // The corporate action of a stock in a year, if it has one: one ex-date a
    // year in July or August, a cash dividend of 1 to 5 % of the price and in
    // about one year of four a stock dividend; some years pay nothing.
    bool ActionOfYear(const Instrument& in, int year, CorporateAction* out) const {
        uint64_t h = 0;
        const int d = ActionDate(in, year, &h);
        if (!d) return false;
        CorporateAction a;
        a.date = d;
        a.prevClose = CloseOf(in, PrevTrading(in.calendar, d));
        if (a.prevClose == kNone || a.prevClose <= 0) return false;
        double yield = 0.01 + 0.04 * Unit(Mix(h, 3));
        a.cash = static_cast<int32_t>(std::lround(a.prevClose * yield));
        if (in.subType == 0 && Unit(Mix(h, 4)) < 0.25) a.stockPerMille = 10 * (1 + static_cast<int>(Mix(h, 5) % 10));
        double ref = (a.prevClose - a.cash) / (1.0 + a.stockPerMille / 1000.0);
        a.ref = RoundToTick(in.rule, static_cast<int>(std::lround(ref)));
        if (out) *out = a;
        return true;
    }

    // The ex-date of ActionOfYear's action (0 when the year has none) and the
    // year's draw.
    int ActionDate(const Instrument& in, int year, uint64_t* draw) const {
        if (in.kind != Kind::Stock || in.exch > 2 || year < 1990) return 0;
        uint64_t h = Mix(seed, in.key, 0x646976ULL, static_cast<uint64_t>(year));
        if (Unit(Mix(h, 1)) < 0.12) return 0;
        int d = AddDays(year * 10000 + 701, static_cast<int>(Mix(h, 2) % 55));
        if (IsHoliday(in.calendar, d)) d = NextTrading(in.calendar, d);
        *draw = h;
        return d;
    }

    // The reference price of a trading date: the close before, or the
    // ex-rights reference on an ex-date.
    int32_t RefOf(const Instrument& in, int date) const {
        CorporateAction a;
        uint64_t h = 0;
        if (in.kind == Kind::Stock && ActionDate(in, date / 10000, &h) == date && ActionOfYear(in, date / 10000, &a))
            return a.ref;
        return CloseOf(in, PrevTrading(in.calendar, date));
    }

    // Whether Generate gives a tape, and the tape's reference and limits,
    // without generating any trade.
    bool DayLimits(int idx, int date, int32_t* ref, int32_t* up, int32_t* down) const;

    // What a generation keeps: the whole tape, or only its daily bar (the
    // trades are made and summed up one by one but not stored), which is all a
    // walk over daily history needs.
    enum class Keep : uint8_t { Tape, DailyOnly };

    std::shared_ptr<const DayTape> Generate(int idx, int date) const;
    // The daily bar Generate's tape would hold (date 0 when it would be null).
    DailyBar GenerateDaily(int idx, int date) const;
    DailyBar DailyOf(int idx, int date) const;   // from the cache, else GenerateDaily
    std::shared_ptr<const DayTape> GenerateBase(int idx, int date, Keep keep) const;
    // What an index's members traded on a date: in 10^4 of the currency by
    // row of the index's tape (with Keep::Tape) and for the day, and the
    // day's amount in the currency.
    struct MemberAmounts {
        std::vector<int32_t> rows;
        int64_t total = 0;
        int64_t amount = 0;
    };
    MemberAmounts MemberAmountsOf(const Instrument& in, int date, const std::vector<int>& rowSecs, Keep keep) const;
    std::shared_ptr<const DayTape> GenerateDerivative(int idx, int date) const;
    std::shared_ptr<const DayTape> GenerateSpread(int idx, int date) const;
    std::shared_ptr<const DayTape> GetTape(int idx, int date) const;
    static void Aggregate(DayTape& tape);
};

namespace {

// Maps a fraction of the continuous trading time to seconds.
int SecsAtFraction(const std::vector<Session>& sessions, int total, double f) {
    int64_t at = static_cast<int64_t>(f * total);
    if (at >= total) at = total - 1;
    for (const Session& s : sessions) {
        int len = s.end - s.start;
        if (at < len) return s.start + static_cast<int>(at);
        at -= len;
    }
    return sessions.back().end - 1;
}

int TotalSeconds(const std::vector<Session>& sessions) {
    int t = 0;
    for (const Session& s : sessions) t += s.end - s.start;
    return t;
}

double VolumeShape(double f) { return 1.0 + 1.5 * (std::exp(-f * 8) + std::exp(-(1 - f) * 8)); }

// The best bid and ask right after a trade: the trade's price on its own side,
// the next price on the other (none below the lowest price), never beyond the
// daily limits.
void SetBestPrices(Trade& t, TickRule rule, int32_t up, int32_t down) {
    const int32_t p = t.price;
    if (t.side == 2) {
        t.ask = p;
        t.bid = p > TickSize(rule, 0) ? PriceDown(rule, p) : kNone;
    } else {
        t.bid = p;
        t.ask = PriceUp(rule, p);
    }
    if (up != kNone && t.ask != kNone && t.ask > up) t.ask = kNone;
    if (down != kNone && t.bid != kNone && t.bid < down) t.bid = kNone;
}

// The daily bar of a day's trades, summed up one trade at a time.
class DayTotals {
public:
    explicit DayTotals(const DayTape& tape) {
        d_.date = tape.date;
        d_.ref = tape.ref;
        d_.limitUp = tape.limitUp;
        d_.limitDown = tape.limitDown;
    }
    void Add(int32_t price, int32_t volume, int8_t side) {
        if (d_.open == kNone) d_.open = d_.high = d_.low = price;
        if (price > d_.high) d_.high = price;
        if (price < d_.low) d_.low = price;
        d_.close = price;
        d_.volume += volume;
        if (side == 1) d_.volume1 += volume;
        else if (side == 2) d_.volume2 += volume;
        d_.turnover += static_cast<int64_t>(price) * volume;
        d_.trades += 1;
    }
    const DailyBar& Daily() const { return d_; }
private:
    DailyBar d_;
};

} // namespace

void Exchange::Impl::Aggregate(DayTape& tape) {
    tape.minutes.clear();
    DayTotals totals(tape);
    const Trade* t = tape.trades.data();
    const Trade* const end = t + tape.trades.size();
    Bar bar{};
    bool open = false;
    for (; t != end; ++t) {
        const int32_t p = t->price;
        const int32_t m = static_cast<int32_t>(FloorDiv(t->secs, 60) * 60);
        if (!open || bar.secs != m) {
            if (open) tape.minutes.push_back(bar);
            bar = Bar{m, p, p, p, p, 0, 0};
            open = true;
        }
        if (p > bar.high) bar.high = p;
        if (p < bar.low) bar.low = p;
        bar.close = p;
        bar.volume += t->volume;
        bar.trades += 1;
        totals.Add(p, t->volume, t->side);
    }
    if (open) tape.minutes.push_back(bar);
    tape.daily = totals.Daily();
}

std::shared_ptr<const DayTape> Exchange::Impl::Generate(int idx, int date) const {
    const Instrument& in = inst[idx];
    if (IsHoliday(in.calendar, date) || !Listed(in, date)) return nullptr;
    if (in.kind == Kind::Option || in.kind == Kind::Warrant) return GenerateDerivative(idx, date);
    if (in.kind == Kind::Spread) return GenerateSpread(idx, date);
    if (in.rollRank >= 0) {
        // a continuous month trades as the contract it stands for
        int c = CurrentContract(in, date);
        if (c >= 0) return GetTape(c, date);
    }
    // an option product trades as the index its contracts are listed on
    if (in.kind == Kind::Index && in.underlying >= 0) return GetTape(in.underlying, date);
    return GenerateBase(idx, date, Keep::Tape);
}

DailyBar Exchange::Impl::GenerateDaily(int idx, int date) const {
    // the same choices as Generate
    const Instrument& in = inst[static_cast<size_t>(idx)];
    if (IsHoliday(in.calendar, date) || !Listed(in, date)) return DailyBar{};
    if (in.kind == Kind::Option || in.kind == Kind::Warrant) {
        auto tape = GenerateDerivative(idx, date);   // priced along its underlying's trades
        return tape ? tape->daily : DailyBar{};
    }
    if (in.kind == Kind::Spread) {
        auto tape = GenerateSpread(idx, date);       // priced along its legs' trades
        return tape ? tape->daily : DailyBar{};
    }
    if (in.rollRank >= 0) {
        int c = CurrentContract(in, date);
        if (c >= 0) return DailyOf(c, date);
    }
    if (in.kind == Kind::Index && in.underlying >= 0) return DailyOf(in.underlying, date);
    return GenerateBase(idx, date, Keep::DailyOnly)->daily;
}

bool Exchange::Impl::DayLimits(int idx, int date, int32_t* ref, int32_t* up, int32_t* down) const {
    // the same choices as Generate, GenerateBase and GenerateDerivative; with
    // no `ref` only whether the day has trades
    const Instrument& in = inst[static_cast<size_t>(idx)];
    if (IsHoliday(in.calendar, date) || !Listed(in, date)) return false;
    if (in.sessions.empty()) return false;   // a day without trading time has no trades
    if (in.kind == Kind::Option || in.kind == Kind::Warrant) {
        // a derivative trades on the days its underlying has trades
        if (in.underlying < 0 || !DayLimits(in.underlying, date, nullptr, nullptr, nullptr)) return false;
    } else if (in.kind == Kind::Spread) {
        // a spread trades on the days both its legs have trades
        if (!DayLimits(in.nearLeg, date, nullptr, nullptr, nullptr) ||
            !DayLimits(in.farLeg, date, nullptr, nullptr, nullptr))
            return false;
    } else if (in.rollRank >= 0) {
        int c = CurrentContract(in, date);
        if (c >= 0) return DayLimits(c, date, ref, up, down);
    } else if (in.kind == Kind::Index && in.underlying >= 0) {
        return DayLimits(in.underlying, date, ref, up, down);
    }
    if (!ref) return true;
    if (in.kind == Kind::Option && inst[static_cast<size_t>(in.underlying)].calendar == in.calendar) {
        // the option's reference (RefOf) and its premium band (LimitsOf) both
        // start from the underlying's close of the trading date before
        const int prev = PrevTrading(in.calendar, date);
        const int32_t uref = CloseOf(inst[static_cast<size_t>(in.underlying)], prev);
        *ref = DerivativePrice(in, uref, prev, 86400);
        LimitsOf(in, date, *ref, up, down, &uref);
        return true;
    }
    *ref = RefOf(in, date);
    LimitsOf(in, date, *ref, up, down);
    return true;
}

std::shared_ptr<const DayTape> Exchange::Impl::GenerateBase(int idx, int date, Keep keep) const {
    const Instrument& in = inst[idx];
    auto tape = StartTape(in, date);
    const int32_t up = tape->limitUp, down = tape->limitDown;
    const int32_t close = tape->close;

    Rng r(Mix(seed, in.key, static_cast<uint64_t>(date), 1));
    double gap = r.Normal() * 0.35 * in.intraVol;
    int32_t open = tape->ref == kNone ? close
                                      : RoundToTick(in.rule, static_cast<int>(std::lround(tape->ref * std::exp(gap))));
    open = Clamp(open, down, up);
    tape->open = open;

    const int total = TotalSeconds(in.sessions);
    std::vector<int> times;
    if (in.kind == Kind::Index) {
        for (const Session& s : in.sessions)
            for (int t = s.start; t < s.end; t += 5) times.push_back(t);
    } else {
        double n = in.tradesPerDay * std::exp(0.25 * r.Normal());
        int count = std::max(2, static_cast<int>(n));
        if (in.tradesPerDay >= kBusyTrades) count = std::max(count, kBusyTrades);
        // draw the seconds into per-second counts: a counting sort
        std::vector<uint16_t> perSecondCounts(static_cast<size_t>(total), 0);
        uint16_t* const perSecond = perSecondCounts.data();
        for (int i = 0; i < count; ++i) {
            double u = r.Uniform();
            if (u < 0.35) {   // busier at both ends of the day
                double v = u / 0.35;
                double e = v * v * v * 0.5;
                u = (static_cast<int>(v * 1024) & 1) ? e : 1 - e;
            } else {
                u = r.Uniform();
            }
            int64_t at = static_cast<int64_t>(u * total);
            if (at >= total) at = total - 1;
            if (perSecond[at] < 0xffff) ++perSecond[at];
        }
        // every minute of continuous trading has at least one trade
        for (int m = 0; m < total; m += 60) {
            int end = std::min(total, m + 60);
            bool any = false;
            for (int at = m; at < end && !any; ++at) any = perSecond[at] != 0;
            if (!any) perSecond[m + r.Below(end - m)] = 1;
        }
        size_t drawn = 0;
        for (int at = 0; at < total; ++at) drawn += perSecond[at];
        times.resize(drawn);
        int* next = times.data();
        for (int at = 0; at < total; ++at) {
            int c = perSecond[at];
            if (c == 0) continue;
            int secs = SecsAtFraction(in.sessions, total, (at + 0.5) / total);
            for (int k = 0; k < c; ++k) *next++ = secs;
        }
        if (in.preOpen != kNone) times.front() = in.sessions.front().start;   // opening auction
    }
    const size_t n = times.size();
    const int* const at = times.data();
    // An index with members: what they traded, row by row or for the day.
    const bool byMembers = in.kind == Kind::Index && !in.members.empty();
    MemberAmounts members;
    if (byMembers) members = MemberAmountsOf(in, date, times, keep);

    // Price path: a random walk bent into a bridge from the open to the close,
    // with a hump towards a daily limit on a few days.
    std::vector<double> walk(n);
    double* const x = walk.data();
    double step = in.intraVol / std::sqrt(static_cast<double>(std::max<size_t>(n, 1)));
    x[0] = 0;
    for (size_t i = 1; i < n; ++i) x[i] = x[i - 1] + step * r.Gauss();
    double target = std::log(static_cast<double>(close) / open);
    double hump = 0;
    if (in.hasLimits && in.kind == Kind::Stock && up != kNone && r.Uniform() < 0.04) {
        bool toUp = r.Uniform() < 0.5;
        double edge = toUp ? std::log(static_cast<double>(up) / open) : std::log(static_cast<double>(down) / open);
        hump = edge + (toUp ? 0.01 : -0.01);
    }
    const double t0 = at[0];
    const double span = std::max(1.0, static_cast<double>(at[n - 1]) - t0);
    // the tape's trades, or the daily bar they sum up to
    const bool keepTrades = keep == Keep::Tape;
    if (keepTrades) tape->trades.resize(n + (in.closeTime != kNone ? 1 : 0));
    Trade* out = tape->trades.data();
    DayTotals totals(*tape);
    int32_t prev = kNone;
    int8_t side = r.Uniform() < 0.5 ? 1 : 2;
    // The volume shape of the last second seen: a busy stock's trades come a
    // few to a second, and the shape is the same for all of them.
    int shapeSecs = 0;
    double shape = 0;
    bool shapeKnown = false;
    for (size_t i = 0; i < n; ++i) {
        double f = (at[i] - t0) / span;
        double y = x[i] - f * x[n - 1] + f * target;
        if (!shapeKnown || at[i] != shapeSecs) {
            shape = VolumeShape(f);
            shapeSecs = at[i];
            shapeKnown = true;
        }
        if (hump != 0) {
            double s = std::sin(3.141592653589793 * f);
            y += (hump - f * target) * s * s * 1.0;
        }
        int32_t p;
        if (i == 0) p = open;
        else if (i + 1 == n && in.closeTime == kNone) p = close;
        else p = Clamp(RoundToTick(in.rule, static_cast<int>(std::lround(open * std::exp(y)))), down, up);

        int32_t vol;
        if (byMembers) {
            vol = keepTrades ? members.rows[i] : 0;
        } else if (in.kind == Kind::Index) {
            // the market's amount of the five seconds, about its mean over the day
            constexpr double kMeanRow = 1.375 * 1.0833;   // mean of VolumeShape times that of e^(0.4 g)
            const double amount = in.lotsPerTrade * shape * std::exp(0.4 * r.Gauss()) / kMeanRow;
            vol = std::max(1, static_cast<int>(std::min(std::lround(amount), static_cast<long>(INT32_MAX))));
        } else if (in.kind == Kind::Fx) {
            vol = 1;
        } else {
            double lots = in.lotsPerTrade * std::exp(0.7 * r.Gauss()) * shape;
            if (i == 0 && in.preOpen != kNone) lots *= 8;
            if (in.kind == Kind::HongKong) {
                int lot = std::max(1, in.multiplier);
                vol = std::max(1, static_cast<int>(std::lround(lots / lot))) * lot;
            } else {
                vol = std::max(1, static_cast<int>(std::lround(lots)));
            }
        }
        if (prev != kNone) {
            if (p > prev) side = 2;
            else if (p < prev) side = 1;
        }
        Trade t{at[i], p, vol, in.kind == Kind::Index ? int8_t(0) : side, kNone, kNone};
        if (in.kind == Kind::Fx || in.kind == Kind::Rate) t.side = 0;
        if (keepTrades) {
            if (in.kind == Kind::Fx) {
                t.bid = p;
                t.ask = p + 10;
            } else if (in.kind != Kind::Index && in.kind != Kind::Rate) {
                SetBestPrices(t, in.rule, up, down);
            }
            *out++ = t;
        } else {
            totals.Add(t.price, t.volume, t.side);
        }
        prev = p;
    }
    if (in.closeTime != kNone) {
        double lots = in.lotsPerTrade * 10 * std::exp(0.5 * r.Normal());
        int32_t vol;
        if (in.kind == Kind::HongKong) {
            int lot = std::max(1, in.multiplier);
            vol = std::max(1, static_cast<int>(std::lround(lots / lot))) * lot;
        } else {
            vol = std::max(1, static_cast<int>(std::lround(lots)));
        }
        int8_t s = close >= prev ? 2 : 1;
        Trade t{in.closeTime, close, vol, s, kNone, kNone};
        if (keepTrades) {
            SetBestPrices(t, in.rule, up, down);
            *out++ = t;
        } else {
            totals.Add(t.price, t.volume, t.side);
        }
    }
    if (keepTrades) Aggregate(*tape);
    else tape->daily = totals.Daily();
    if (byMembers) {
        tape->daily.volume = members.total;
        tape->daily.turnover = members.amount;
    }
    return tape;
}

// The members' amount of each row of an index (with `keep` Tape), each
// member trade in the first row at or after it (those after the last row in
// the last one), in 10^4 of the currency: each row the rounded running sum
// less the rounded sum before it, so that the rows up to any moment add up
// to what the members traded until then. With DailyOnly, the day's sums of
// the members' daily bars alone.
Exchange::Impl::MemberAmounts Exchange::Impl::MemberAmountsOf(const Instrument& in, int date, const std::vector<int>& rowSecs,
                                                             Keep keep) const {
    MemberAmounts out;
    // amounts in thousandths of the currency: exact sums of price times volume
    auto scale = [&](const Instrument& m) {
        int64_t f = std::max(1, m.volUnit);
        for (int d = m.decimals; d < 3; ++d) f *= 10;
        return f;
    };
    auto scaleDown = [](const Instrument& m) {
        int64_t f = 1;
        for (int d = 3; d < m.decimals; ++d) f *= 10;
        return f;
    };
    int64_t milli = 0;
    if (keep == Keep::Tape) {
        std::vector<int64_t> perRow(rowSecs.size(), 0);
        for (int m : in.members) {
            auto tape = GetTape(m, date);
            if (!tape) continue;
            const Instrument& s = inst[static_cast<size_t>(m)];
            const int64_t up = scale(s), down = scaleDown(s);
            size_t row = 0;
            for (const Trade& t : tape->trades) {
                while (row + 1 < rowSecs.size() && rowSecs[row] < t.secs) ++row;
                perRow[row] += static_cast<int64_t>(t.price) * t.volume * up / down;
            }
        }
        out.rows.resize(rowSecs.size());
        int64_t shown = 0;
        for (size_t i = 0; i < perRow.size(); ++i) {
            milli += perRow[i];
            const int64_t now = (milli + 5'000'000) / 10'000'000;
            out.rows[i] = static_cast<int32_t>(std::min<int64_t>(now - shown, INT32_MAX));
            shown = now;
        }
    } else {
        for (int m : in.members) {
            const DailyBar d = DailyOf(m, date);
            if (!d.date) continue;
            const Instrument& s = inst[static_cast<size_t>(m)];
            milli += d.turnover * scale(s) / scaleDown(s);
        }
    }
    out.total = (milli + 5'000'000) / 10'000'000;
    out.amount = (milli + 500) / 1000;
    return out;
}

std::shared_ptr<const DayTape> Exchange::Impl::GenerateDerivative(int idx, int date) const {
    const Instrument& in = inst[idx];
    auto under = GetTape(in.underlying, date);
    if (!under || under->trades.empty()) return nullptr;
    auto tape = StartTape(in, date);
    const int32_t up = tape->limitUp, down = tape->limitDown;

    Rng r(Mix(seed, in.key, static_cast<uint64_t>(date), 2));
    const int total = TotalSeconds(in.sessions);
    int count = std::max(2, static_cast<int>(in.tradesPerDay * std::exp(0.3 * r.Normal())));
    std::vector<int> times(static_cast<size_t>(count));
    for (int& t : times) t = SecsAtFraction(in.sessions, total, r.Uniform());
    std::sort(times.begin(), times.end());
    if (in.preOpen != kNone) times.front() = in.sessions.front().start;
    const int lastSecs = in.closeTime != kNone ? in.closeTime : in.sessions.back().end - 1;
    if (in.closeTime == kNone) times.back() = lastSecs;

    auto underlyingAt = [&](int secs) {
        int k = under->TradesUntil(secs);
        return k == 0 ? under->trades.front().price : under->trades[static_cast<size_t>(k - 1)].price;
    };
    int32_t prev = kNone;
    int8_t side = 2;
    for (size_t i = 0; i < times.size(); ++i) {
        int32_t p;
        if (i + 1 == times.size() && in.closeTime == kNone) {
            p = tape->close;
        } else {
            p = DerivativePrice(in, underlyingAt(times[i]), date, times[i]);
            int jitter = r.Below(3) - 1;
            if (jitter > 0) p = PriceUp(in.rule, p);
            else if (jitter < 0 && p > TickSize(in.rule, 0)) p = PriceDown(in.rule, p);
            p = Clamp(p, down, up);
        }
        if (prev != kNone) {
            if (p > prev) side = 2;
            else if (p < prev) side = 1;
        }
        int32_t vol = std::max(1, static_cast<int>(std::lround(in.lotsPerTrade * std::exp(0.8 * r.Normal()))));
        Trade t{times[i], p, vol, side, kNone, kNone};
        SetBestPrices(t, in.rule, up, down);
        tape->trades.push_back(t);
        prev = p;
    }
    if (in.closeTime != kNone) {
        int8_t s = tape->close >= prev ? 2 : 1;
        Trade t{in.closeTime, tape->close, std::max(1, static_cast<int>(in.lotsPerTrade * 3)), s, kNone, kNone};
        SetBestPrices(t, in.rule, up, down);
        tape->trades.push_back(t);
    }
    tape->open = tape->trades.front().price;
    Aggregate(*tape);
    return tape;
}

// A calendar spread trades when its far month does, at the far month's price
// less the near month's last one, with the best prices both legs give it:
// bought at the far month's ask and the near month's bid, sold at the far
// month's bid and the near month's ask. The day's last trade pairs the two
// legs' last trades.
std::shared_ptr<const DayTape> Exchange::Impl::GenerateSpread(int idx, int date) const {
    const Instrument& in = inst[static_cast<size_t>(idx)];
    auto nearTape = GetTape(in.nearLeg, date);
    auto farTape = GetTape(in.farLeg, date);
    if (!nearTape || !farTape || nearTape->trades.empty() || farTape->trades.empty()) return nullptr;
    auto tape = std::make_shared<DayTape>();
    tape->date = date;
    if (nearTape->ref != kNone && farTape->ref != kNone) tape->ref = farTape->ref - nearTape->ref;
    auto less = [](int32_t a, int32_t b) { return a == kNone || b == kNone ? kNone : a - b; };
    int32_t prev = kNone;
    int8_t side = 2;
    auto add = [&](int secs, const Trade& nearT, const Trade& farT) {
        const int32_t p = farT.price - nearT.price;
        if (prev != kNone) {
            if (p > prev) side = 2;
            else if (p < prev) side = 1;
        }
        const int32_t vol = std::max(1, std::min(nearT.volume, farT.volume) / 2);
        tape->trades.push_back(Trade{secs, p, vol, side, less(farT.bid, nearT.ask), less(farT.ask, nearT.bid)});
        prev = p;
    };
    for (const Trade& f : farTape->trades) {
        const int k = nearTape->TradesUntil(f.secs);
        if (k > 0) add(f.secs, nearTape->trades[static_cast<size_t>(k - 1)], f);
    }
    const Trade& nearLast = nearTape->trades.back();
    const Trade& farLast = farTape->trades.back();
    if (nearLast.secs > farLast.secs) add(nearLast.secs, nearLast, farLast);
    if (tape->trades.empty()) return nullptr;
    tape->open = tape->trades.front().price;
    tape->close = tape->trades.back().price;
    Aggregate(*tape);
    return tape;
}

std::shared_ptr<const DayTape> Exchange::Impl::GetTape(int idx, int date) const {
    uint64_t k = Key(idx, date);
    {
        std::lock_guard<std::mutex> lock(mu);
        auto it = tapes.find(k);
        if (it != tapes.end()) {
            tapeOrder.splice(tapeOrder.begin(), tapeOrder, it->second.second);
            return it->second.first;
        }
    }
    auto tape = Generate(idx, date);
    if (!tape) return nullptr;
    std::lock_guard<std::mutex> lock(mu);
    auto it = tapes.find(k);
    if (it != tapes.end()) return it->second.first;
    tapeOrder.push_front(k);
    tapes.emplace(k, std::make_pair(tape, tapeOrder.begin()));
    dailies->Put(k, tape->daily);
    while (tapes.size() > kMaxTapes) {
        tapes.erase(tapeOrder.back());
        tapeOrder.pop_back();
    }
    return tape;
}

DailyBar Exchange::Impl::DailyOf(int idx, int date) const {
    uint64_t k = Key(idx, date);
    DailyBar d;
    if (dailies->Find(k, &d)) return d;
    d = GenerateDaily(idx, date);    // no tape kept: history walks would evict the live days
    if (!d.date) return DailyBar{};
    dailies->Put(k, d);
    return d;
}

// ---- public interface -------------------------------------------------------------

Exchange::Exchange(uint64_t seed, int listingDate, int extraListedStocks) : impl_(std::make_unique<Impl>()) {
    impl_->seed = seed;
    if (listingDate == 0) listingDate = DateOfMs(WallClock().NowMs());
    impl_->listingDate = listingDate;
    impl_->dailies = DailyStore::Of(seed, listingDate);
    Impl* p = impl_.get();
    auto closeOf = [p](const std::vector<Instrument>& list, int idx, int date) {
        const Instrument& in = list[static_cast<size_t>(idx)];
        Calendar cal = in.calendar;
        int d = IsHoliday(cal, date) ? PrevTrading(cal, date) : date;
        double raw = in.basePrice * std::exp(LogMove(p->seed, in, TradingIndex(cal, d)));
        return RoundToTick(in.rule, static_cast<int>(std::lround(raw)));
    };
    auto next = [](int cal, int date) { return NextTrading(static_cast<Calendar>(cal), date); };
    impl_->inst = detail::BuildUniverse(listingDate, closeOf, next, extraListedStocks);
    for (size_t i = 0; i < impl_->inst.size(); ++i) impl_->byId.emplace(Upper(impl_->inst[i].id), static_cast<int>(i));
    // the quote service's name of the option product's quote
    if (auto txo = impl_->byId.find("TXO"); txo != impl_->byId.end()) impl_->byId.emplace("TXO00.TF", txo->second);
    // the month contracts of the index futures also by their product code and
    // two-digit month ("TXF01.TF" for TXFA7.TF), the name an option series'
    // month gives its futures
    for (size_t i = 0; i < impl_->inst.size(); ++i) {
        const Instrument& c = impl_->inst[i];
        if (c.kind != Kind::Future || !c.listDate || !c.expiry || c.code.size() < 3) continue;
        char alias[32];
        std::snprintf(alias, sizeof alias, "%s%02d.TF", c.code.substr(0, c.code.size() - 2).c_str(), c.expiry / 100 % 100);
        impl_->byId.emplace(Upper(alias), static_cast<int>(i));
    }
    // continuous months and the month contracts they roll through
    auto& all = impl_->inst;
    for (Instrument& c : all) {
        if (c.kind != Kind::Future || c.listDate || c.code.size() < 2) continue;
        if (c.rollRank < 0) {   // the quote service's own names come with their rank
            std::string tail = c.code.substr(c.code.size() - 2);
            c.rollRank = tail == "00" ? 0 : (tail == "01" ? 1 : -1);
        }
        if (c.rollRank < 0) continue;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].kind == Kind::Future && all[i].listDate && all[i].product == c.product)
                c.rollMonths.push_back(static_cast<int>(i));
        std::sort(c.rollMonths.begin(), c.rollMonths.end(),
                  [&](int a, int b) { return all[static_cast<size_t>(a)].expiry < all[static_cast<size_t>(b)].expiry; });
    }
}

int Exchange::CurrentContract(int index, int date) const { return impl_->CurrentContract(At(index), date); }

Exchange::~Exchange() = default;

uint64_t Exchange::Seed() const { return impl_->seed; }
int Exchange::ListingDate() const { return impl_->listingDate; }
const std::vector<Instrument>& Exchange::Instruments() const { return impl_->inst; }
const Instrument& Exchange::At(int index) const { return impl_->inst.at(static_cast<size_t>(index)); }
int Exchange::Count() const { return static_cast<int>(impl_->inst.size()); }

int Exchange::Find(std::string_view id) const {
    auto it = impl_->byId.find(Upper(id));
    return it == impl_->byId.end() ? -1 : it->second;
}

bool Exchange::IsTradingDay(int index, int date) const { return !IsHoliday(At(index).calendar, date); }
int Exchange::PrevTradingDay(int index, int date) const { return PrevTrading(At(index).calendar, date); }
int Exchange::NextTradingDay(int index, int date) const { return NextTrading(At(index).calendar, date); }
bool Exchange::IsListed(int index, int date) const { return impl_->Listed(At(index), date); }

int Exchange::TradeDateAt(int index, int64_t ms) const {
    const Instrument& in = At(index);
    int start = impl_->DayStart(in);
    auto startMs = [&](int d) { return ExchangeMs(d, start); };
    int d = DateOfMs(ms);
    if (IsHoliday(in.calendar, d)) d = NextTrading(in.calendar, d);
    // latest trading date whose day has begun
    for (int i = 0; i < 3 && startMs(NextTrading(in.calendar, d)) <= ms; ++i) d = NextTrading(in.calendar, d);
    for (int i = 0; i < 40 && startMs(d) > ms; ++i) d = PrevTrading(in.calendar, d);
    return d;
}

Phase Exchange::PhaseAt(int index, int date, int secs) const {
    (void)date;
    const Instrument& in = At(index);
    if (in.sessions.empty()) return Phase::Closed;
    int first = in.sessions.front().start;
    if (in.preOpen != kNone && secs >= in.preOpen && secs < first) return Phase::PreOpen;
    if (secs < first) return Phase::BeforeOpen;
    for (const Session& s : in.sessions)
        if (secs >= s.start && secs < s.end) return Phase::Continuous;
    if (in.closeAuction != kNone && secs >= in.closeAuction && secs < in.closeTime) return Phase::ClosingAuction;
    if (secs >= impl_->DayEnd(in)) return Phase::Closed;
    return Phase::Break;
}

int32_t Exchange::ClosePrice(int index, int date) const { return impl_->CloseOf(At(index), date); }

int32_t Exchange::RefPrice(int index, int date) const { return impl_->RefOf(At(index), date); }

std::vector<CorporateAction> Exchange::CorporateActions(int index, int from, int to) const {
    std::vector<CorporateAction> out;
    if (index < 0 || index >= Count() || !IsValidDate(from) || !IsValidDate(to)) return out;
    const Instrument& in = At(index);
    for (int y = from / 10000; y <= to / 10000; ++y) {
        CorporateAction a;
        if (impl_->ActionOfYear(in, y, &a) && a.date >= from && a.date <= to && impl_->Listed(in, a.date)) out.push_back(a);
    }
    return out;
}

std::shared_ptr<const DayTape> Exchange::Tape(int index, int date) const {
    if (index < 0 || index >= Count() || !IsValidDate(date)) return nullptr;
    return impl_->GetTape(index, date);
}

bool Exchange::DayLimits(int index, int date, int32_t* ref, int32_t* limitUp, int32_t* limitDown) const {
    if (index < 0 || index >= Count() || !IsValidDate(date)) return false;
    int32_t r = kNone, u = kNone, d = kNone;
    if (!impl_->DayLimits(index, date, &r, &u, &d)) return false;
    if (ref) *ref = r;
    if (limitUp) *limitUp = u;
    if (limitDown) *limitDown = d;
    return true;
}

DailyBar Exchange::Daily(int index, int date) const {
    if (index < 0 || index >= Count() || !IsValidDate(date)) return DailyBar{};
    return impl_->DailyOf(index, date);
}

std::vector<DailyBar> Exchange::Dailies(int index, const std::vector<int>& dates) const {
    std::vector<DailyBar> out(dates.size());
    if (index < 0 || index >= Count()) return out;
    std::vector<size_t> missing;
    for (size_t i = 0; i < dates.size(); ++i)
        if (IsValidDate(dates[i]) && !impl_->dailies->Find(Impl::Key(index, dates[i]), &out[i])) missing.push_back(i);
    // Every day is a function of the seed and the date alone, so the days are
    // made in any order; a few of them are not worth a thread.
    constexpr size_t kMaxWorkers = 8, kDaysPerWorker = 4;
    // (The cores are counted only when helpers could be worth it: counting
    // them reads the system's files.)
    const size_t cores =
        missing.size() < 2 * kDaysPerWorker ? 1 : std::max(1u, std::thread::hardware_concurrency());
    const size_t workers = std::min({kMaxWorkers, cores, missing.size() / kDaysPerWorker});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k = next++; k < missing.size(); k = next++) out[missing[k]] = impl_->DailyOf(index, dates[missing[k]]);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < workers; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;      // no more threads: the ones there are do the rest
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
    return out;
}

Book Exchange::BookAt(int index, const DayTape& tape, int secs, int tradesDone) const {
    const Instrument& in = At(index);
    Book b;
    if (in.kind == Kind::Index || in.kind == Kind::Rate) return b;   // no order book
    if (in.kind == Kind::Spread) return SpreadBookAt(index, tape.date, secs);
    int32_t bid1, ask1, last;
    if (tradesDone <= 0 || tape.trades.empty()) {
        last = tape.open != kNone ? tape.open : tape.ref;
        if (last == kNone) return b;
        bid1 = PriceDown(in.rule, last);
        ask1 = last;
    } else {
        const Trade& t = tape.trades[static_cast<size_t>(std::min<int>(tradesDone, static_cast<int>(tape.trades.size())) - 1)];
        last = t.price;
        bid1 = t.bid;
        ask1 = t.ask;
        if (bid1 == kNone && ask1 == kNone) { bid1 = PriceDown(in.rule, last); ask1 = PriceUp(in.rule, last); }
    }
    Rng r(Mix(impl_->seed, in.key, static_cast<uint64_t>(tape.date), 3 + static_cast<uint64_t>(FloorDiv(secs, 5))));
    if (in.kind == Kind::Fx) {
        b.bid[0] = {last, 1 + r.Below(20), 1};
        b.ask[0] = {last + 10, 1 + r.Below(20), 1};
        return b;
    }
    double base = std::max(1.0, in.lotsPerTrade * 2);
    // a busy name's trades are small, its book deep: some 1/300 of a day's lots a level
    if (in.kind == Kind::Stock && in.tradesPerDay >= kBusyTrades)
        base = std::max(base, in.tradesPerDay * in.lotsPerTrade * 1.76 / 300);
    if (in.kind == Kind::HongKong) base /= std::max(1, in.multiplier);
    bool lockedUp = tape.limitUp != kNone && last == tape.limitUp && ask1 == kNone;
    bool lockedDown = tape.limitDown != kNone && last == tape.limitDown && bid1 == kNone;
    int32_t p = bid1;
    for (int i = 0; i < 5; ++i) {
        if (p == kNone || p <= 0 || (tape.limitDown != kNone && p < tape.limitDown)) break;
        double v = base * (1 + 0.4 * i) * std::exp(0.6 * r.Normal());
        if (lockedUp && i == 0) v *= 40;
        int32_t vol = std::max(1, static_cast<int>(std::lround(v)));
        if (in.kind == Kind::HongKong) vol *= std::max(1, in.multiplier);
        b.bid[i] = {p, vol, 1 + static_cast<int>(std::lround(v / 3))};
        int32_t below = PriceDown(in.rule, p);
        if (below >= p) break;          // the lowest price there is: no level below
        p = below;
    }
    p = ask1;
    for (int i = 0; i < 5; ++i) {
        if (p == kNone || (tape.limitUp != kNone && p > tape.limitUp)) break;
        double v = base * (1 + 0.4 * i) * std::exp(0.6 * r.Normal());
        if (lockedDown && i == 0) v *= 40;
        int32_t vol = std::max(1, static_cast<int>(std::lround(v)));
        if (in.kind == Kind::HongKong) vol *= std::max(1, in.multiplier);
        b.ask[i] = {p, vol, 1 + static_cast<int>(std::lround(v / 3))};
        p = PriceUp(in.rule, p);
    }
    return b;
}

// A spread's book as its legs' books make it: a bid of the far month's bid
// less the near month's ask at each level, an ask of the far month's ask less
// the near month's bid, each for the volume both levels have.
Book Exchange::SpreadBookAt(int index, int date, int secs) const {
    const Instrument& in = At(index);
    Book b;
    auto legBook = [&](int leg, Book* out) {
        auto t = Tape(leg, date);
        if (!t) return false;
        *out = BookAt(leg, *t, secs, t->TradesUntil(secs));
        return true;
    };
    Book nearBook, farBook;
    if (!legBook(in.nearLeg, &nearBook) || !legBook(in.farLeg, &farBook)) return b;
    auto pair = [](const BookLevel& farL, const BookLevel& nearL, BookLevel* out) {
        if (farL.price == kNone || nearL.price == kNone) return false;
        *out = {farL.price - nearL.price, std::min(farL.volume, nearL.volume), std::min(farL.orders, nearL.orders)};
        return true;
    };
    for (int i = 0; i < 5 && pair(farBook.bid[i], nearBook.ask[i], &b.bid[i]); ++i) {}
    for (int i = 0; i < 5 && pair(farBook.ask[i], nearBook.bid[i], &b.ask[i]); ++i) {}
    return b;
}

std::vector<BrokerEntry> Exchange::BrokerQueue(int index, const Book& book, int date, int secs, int levels) const {
    const Instrument& in = At(index);
    std::vector<BrokerEntry> out;
    if (in.kind != Kind::HongKong) return out;
    const int lot = std::max(1, in.multiplier);
    levels = std::clamp(levels, 0, 5);
    const uint64_t bucket = static_cast<uint64_t>(FloorDiv(secs, 5));
    for (int side = 1; side <= 2; ++side) {
        for (int level = 0; level < levels; ++level) {
            const BookLevel& l = side == 1 ? book.bid[level] : book.ask[level];
            if (l.price == kNone || l.volume <= 0) continue;
            Rng r(Mix(impl_->seed, in.key, static_cast<uint64_t>(date), 9 + bucket * 16 + static_cast<uint64_t>(side * 5 + level)));
            int lots = std::max(1, l.volume / lot);
            int brokers = std::min(lots, 1 + r.Below(6));
            int left = lots;
            for (int b = 0; b < brokers; ++b) {
                int take = b + 1 == brokers ? left : 1 + r.Below(std::max(1, left - (brokers - b - 1)));
                take = std::min(take, left - (brokers - b - 1));
                left -= take;
                out.push_back(BrokerEntry{static_cast<int8_t>(side), static_cast<int8_t>(level), l.price,
                                          1000 + r.Below(10) * 100 + r.Below(100), take * lot});
            }
        }
    }
    return out;
}

const std::vector<std::pair<std::string, std::string>>& Exchange::DealerNames() {
    static const std::vector<std::pair<std::string, std::string>> kDealers = {
        {"6F01", "大安證券"}, {"6F02", "信義證券"}, {"6F03", "中山證券"}, {"6F04", "松山證券"},
        {"6F05", "南港證券"}, {"6F06", "士林證券"}, {"6F07", "北投證券"}, {"6F08", "內湖證券"},
        {"6F09", "萬華證券"}, {"6F10", "文山證券"},
    };
    return kDealers;
}

std::vector<DealerQuote> Exchange::DealerQuotes(int index, const Book& book, int date, int secs) const {
    const Instrument& in = At(index);
    std::vector<DealerQuote> out;
    if (in.symbolType != kDealerQuotedSymbolType) return out;
    const int dealers = static_cast<int>(DealerNames().size());
    const uint64_t bucket = static_cast<uint64_t>(FloorDiv(secs, 5));
    for (int side = 1; side <= 2; ++side) {
        const BookLevel& best = side == 1 ? book.bid[0] : book.ask[0];
        if (best.price == kNone || best.price <= 0) continue;
        // The dealers of a side stay the same all day; their prices and
        // quantities move with the book.
        Rng day(Mix(impl_->seed, in.key, static_cast<uint64_t>(date), 27 + static_cast<uint64_t>(side)));
        const int count = 3 + day.Below(4);
        const int first = day.Below(dealers);
        Rng now(Mix(impl_->seed, in.key, static_cast<uint64_t>(date), 29 + bucket * 4 + static_cast<uint64_t>(side)));
        for (int k = 0; k < count; ++k) {
            int32_t price = best.price;
            const int behind = k == 0 ? 0 : now.Below(4);
            for (int s = 0; s < behind; ++s) {
                const int32_t next = side == 1 ? PriceDown(in.rule, price) : PriceUp(in.rule, price);
                if (next <= 0 || next == price) break;
                price = next;
            }
            const int32_t lots = 5 * (1 + now.Below(10));   // quotes come in lots of five
            out.push_back(DealerQuote{static_cast<int8_t>(side), price, (first + k * 3) % dealers, lots});
        }
    }
    // Bids from the highest price, asks from the lowest.
    std::stable_sort(out.begin(), out.end(), [](const DealerQuote& a, const DealerQuote& b) {
        if (a.side != b.side) return a.side < b.side;
        return a.side == 1 ? a.price > b.price : a.price < b.price;
    });
    return out;
}

std::vector<TrialMatch> Exchange::TrialMatches(int index, const DayTape& tape, int untilSecs) const {
    const Instrument& in = At(index);
    std::vector<TrialMatch> out;
    if (tape.trades.empty()) return out;
    auto add = [&](int from, int to, int32_t target, uint64_t salt) {
        Rng r(Mix(impl_->seed, in.key, static_cast<uint64_t>(tape.date), salt));
        int32_t acc = 0;
        for (int s = from; s < to && s <= untilSecs; s += 10) {
            double left = static_cast<double>(to - s) / std::max(1, to - from);
            int32_t p = RoundToTick(in.rule, static_cast<int>(std::lround(target * std::exp(0.01 * left * r.Normal()))));
            p = Clamp(p, tape.limitDown, tape.limitUp);
            acc += std::max(1, static_cast<int>(in.lotsPerTrade * (1 + r.Below(5))));
            out.push_back(TrialMatch{s, p, acc});
        }
    };
    if (in.preOpen != kNone && in.kind != Kind::Index)
        add(in.preOpen, in.sessions.front().start, tape.open, 11);
    if (in.closeAuction != kNone)
        add(in.closeAuction, in.closeTime, tape.close, 12);
    return out;
}

int32_t Exchange::OpenInterest(int index, int date) const {
    const Instrument& in = At(index);
    if (in.kind != Kind::Future && in.kind != Kind::Option) return kNone;
    int t = TradingIndex(in.calendar, date);
    double base = in.kind == Kind::Future ? 60000 : 3000;
    double v = base * (1 + 0.3 * OctaveNoise(impl_->seed, in.key, 3, t) + 0.1 * OctaveNoise(impl_->seed, in.key, 1, t));
    return static_cast<int32_t>(std::lround(v));
}

double Exchange::SmoothSeries(int index, int stream, int octave, int date) const {
    if (index < 0 || index >= Count()) return 0;
    const Instrument& in = At(index);
    const int t = TradingIndex(in.calendar, date);
    return OctaveNoise(impl_->seed, Mix(in.key, 0x5eed0000ULL + static_cast<uint64_t>(stream)),
                       std::clamp(octave, 1, 5), t);
}

double Exchange::DaySeries(int index, int stream, int date) const {
    if (index < 0 || index >= Count()) return 0;
    const Instrument& in = At(index);
    const int t = TradingIndex(in.calendar, date);
    return OctaveNoise(impl_->seed, Mix(in.key, 0x5eed0000ULL + static_cast<uint64_t>(stream)), 0, t);
}

std::vector<BillDeal> Exchange::BillDeals(int index, int date) const {
    std::vector<BillDeal> out;
    if (index < 0 || index >= Count() || !IsValidDate(date)) return out;
    const Instrument& in = At(index);
    if (in.symbolType != kRateSymbolType || in.subType != kBillDealSubType) return out;
    auto tape = Tape(index, date);
    if (!tape) return out;
    const size_t n = tape->trades.size();
    out.resize(n);
    int32_t next = 1;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t h = Mix(in.key, static_cast<uint64_t>(date), i);
        BillDeal& d = out[i];
        // The kinds' shares: commercial paper most, treasury bills least;
        // repurchase deals half of the day; short maturities most often.
        static constexpr int kKindOf[20] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5};
        d.kind = kKindOf[h % 20];
        d.cls = (h >> 8) % 2 == 0 ? 1 : 2;
        const int days = static_cast<int>((h >> 16) % 100);
        d.days = days < 55 ? 1 + days % 30 : (days < 85 ? 31 + (days - 55) * 3 : 91 + (days - 85) * 18);
        // Now and then a record corrects or cancels one of the last few
        // deals instead of making one (never the first records of the day).
        const int fix = static_cast<int>((h >> 32) % 40);
        if (i >= 8 && fix < 2) {
            const size_t back = 1 + (h >> 40) % 6;
            const BillDeal& old = out[i - back];
            d = old;
            d.status = fix == 0 ? 1 : 2;
            if (old.status != 0) d.status = 0, d.deal = next++;
        } else {
            d.deal = next++;
        }
    }
    return out;
}

MemberCounts Exchange::MembersAt(int index, int date, int secs) const {
    MemberCounts c;
    if (index < 0 || index >= Count() || !IsValidDate(date)) return c;
    for (int m : At(index).members) {
        auto tape = Tape(m, date);
        if (!tape) continue;
        const int k = tape->TradesUntil(secs);
        const int32_t last = k > 0 ? tape->trades[static_cast<size_t>(k - 1)].price : kNone;
        if (last == kNone || tape->ref == kNone || last == tape->ref) {
            ++c.unchanged;
        } else if (last > tape->ref) {
            ++c.advancing;
            if (last == tape->limitUp) ++c.limitUp;
        } else {
            ++c.declining;
            if (last == tape->limitDown) ++c.limitDown;
        }
    }
    return c;
}

int32_t Exchange::OptionPrice(int index, int32_t underlyingPrice, int date, int secs) const {
    const Instrument& in = At(index);
    if (in.kind != Kind::Option && in.kind != Kind::Warrant) return kNone;
    return impl_->DerivativePrice(in, underlyingPrice, date, secs);
}

// ---- news -------------------------------------------------------------------------

namespace {
const char* const kIntl[] = {"美股四大指數漲跌互見，科技股回檔", "歐洲央行維持利率不變，市場關注通膨數據",
                             "國際油價震盪，布蘭特原油收高", "日經指數收漲，出口類股走強",
                             "美國公債殖利率回落，金價走揚", "亞洲股市多數收紅，外資回流"};
}

std::vector<NewsItem> Exchange::News(int date) const {
    std::vector<NewsItem> out;
    if (!IsValidDate(date)) return out;
    int w = Weekday(date);
    Rng r(Mix(impl_->seed, 0x4e657773ULL, static_cast<uint64_t>(date)));
    int count = (w == 0 || w == 6) ? 4 + r.Below(4) : 18 + r.Below(12);
    std::vector<int> times;
    for (int i = 0; i < count; ++i) times.push_back(7 * 3600 + r.Below(13 * 3600));
    std::sort(times.begin(), times.end());
    const auto& inst = impl_->inst;
    int tse = Find("TSE.TW");
    int twd = Find("TWD.FX");
    int tx = Find("TX00.TF");
    std::vector<int> stocks;
    for (size_t i = 0; i < inst.size(); ++i)
        if (inst[i].kind == Kind::Stock && inst[i].subType == 0 && inst[i].exch <= 2) stocks.push_back(static_cast<int>(i));
    char buf[256];
    bool trading = !IsHoliday(Calendar::Taiwan, date);
    for (int i = 0; i < count; ++i) {
        NewsItem n;
        n.serial = i + 1;
        n.date = date;
        n.secs = times[static_cast<size_t>(i)];
        int pick = r.Below(10);
        if (!trading) pick = 9;
        if (pick < 5 && !stocks.empty()) {
            int s = stocks[static_cast<size_t>(r.Below(static_cast<int>(stocks.size())))];
            const Instrument& in = inst[static_cast<size_t>(s)];
            n.category = 2;
            n.provider = "CO";
            n.symbol = s;
            int kind = r.Below(3);
            if (kind == 0) std::snprintf(buf, sizeof buf, "%s公布上月營收，年增%d.%d%%", in.name.c_str(), r.Below(40), r.Below(10));
            else if (kind == 1) std::snprintf(buf, sizeof buf, "%s董事會通過每股配發現金股利%d.%d元", in.name.c_str(), 1 + r.Below(8), r.Below(10));
            else std::snprintf(buf, sizeof buf, "%s擴大產能，新廠預計明年量產", in.name.c_str());
            n.title = buf;
        } else if (pick < 7 && tse >= 0) {
            n.category = 1;
            n.provider = "MKT";
            DailyBar d = n.secs >= 13 * 3600 + 30 * 60 ? Daily(tse, date) : DailyBar{};
            if (d.date) {
                int diff = (d.close - d.ref) / 100;
                std::snprintf(buf, sizeof buf, "台股終場%s%d點，收%d點", diff >= 0 ? "上漲" : "下跌", std::abs(diff), d.close / 100);
            } else {
                std::snprintf(buf, sizeof buf, "台股盤中震盪，%s類股表現相對強勢", inst[static_cast<size_t>(stocks[static_cast<size_t>(r.Below(static_cast<int>(stocks.size())))])].industry.c_str());
            }
            n.title = buf;
            n.symbol = tse;
        } else if (pick < 8 && tx >= 0) {
            n.category = 3;
            n.provider = "FUT";
            std::snprintf(buf, sizeof buf, "臺指期%s，未平倉量%d口", r.Below(2) ? "逆價差擴大" : "正價差收斂", OpenInterest(tx, date));
            n.title = buf;
            n.symbol = tx;
        } else if (pick < 9 && twd >= 0) {
            n.category = 5;
            n.provider = "FX";
            int32_t p = ClosePrice(twd, date);
            std::snprintf(buf, sizeof buf, "新台幣兌美元收%d.%03d元", p / 10000, p % 10000 / 10);
            n.title = buf;
            n.symbol = twd;
        } else {
            n.category = 4;
            n.provider = "INTL";
            n.title = kIntl[r.Below(static_cast<int>(sizeof(kIntl) / sizeof(kIntl[0])))];
        }
        out.push_back(std::move(n));
    }
    // each provider numbers its headlines of the day from 1
    std::map<std::string, int> serials;
    for (NewsItem& n : out) n.serial = ++serials[n.provider];
    return out;
}

std::string Exchange::NewsDetail(int date, std::string_view provider, int serial) const {
    std::vector<NewsItem> items = News(date);
    for (const NewsItem& n : items) {
        if (n.serial != serial || n.provider != provider) continue;
        std::string text = n.title + "。";
        char buf[256];
        std::snprintf(buf, sizeof buf, "（%04d/%02d/%02d %02d:%02d 綜合報導）", date / 10000, date / 100 % 100, date % 100,
                      n.secs / 3600, n.secs / 60 % 60);
        text += buf;
        if (n.symbol >= 0) {
            const Instrument& in = At(n.symbol);
            int32_t ref = RefPrice(n.symbol, date);
            if (ref != kNone) {
                double scale = std::pow(10.0, in.decimals);
                std::snprintf(buf, sizeof buf, "%s（%s）前一交易日收在%.*f。", in.name.c_str(), in.code.c_str(), in.decimals,
                              ref / scale);
                text += buf;
            }
        }
        text += "市場人士表示，後續仍須留意國際情勢與資金動向。";
        return text;
    }
    return std::string();
}

} // namespace sim
