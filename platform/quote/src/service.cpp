// The quote service: stores fed from the simulated exchange, and the
// notification ring.
#include "service.h"

#include "market/tickrules.h"

#include "win32/winuser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <new>
#include <type_traits>

namespace qvq {

namespace {

// The next listing of a futures symbol's linked chain: a continuous month
// links to the contract it stands for on the trade date (`current`), a
// month contract to the same month of the other product on the same
// underlying (TX and MTX); empty when there is none.
std::string LinkedListingId(const IMarket& ex, int index, int current) {
    const market::Instrument& me = ex.At(index);
    if (me.rollRank >= 0) return current >= 0 ? ex.At(current).id : std::string();
    for (const market::Instrument& in : ex.Instruments())
        if (in.kind == market::Kind::Future && in.rollRank < 0 && in.product != me.product &&
            in.underlying == me.underlying && in.expiry == me.expiry)
            return in.id;
    return {};
}

// Folds seconds counted from 00:00 of the trade date into one day before formatting, because a
// session may begin on the evening before and its times are then negative. The double modulo is
// needed since % keeps the sign in C++: -32400 becomes 54000 and reads 1500. Seconds are dropped,
// and 86400 gives 0, which is why MakeStatic writes 2400 itself.
int Hhmm(int secs) {
    int s = ((secs % 86400) + 86400) % 86400;
    return s / 3600 * 100 + s / 60 % 60;
}

// The same folding as in Hhmm, kept in seconds. The time columns that the methods below write hold
// this value, while comparisons against the tape use the unfolded, possibly negative seconds.
int SecsOfDay(int secs) { return ((secs % 86400) + 86400) % 86400; }

// For n of zero or less the loop does not run and the result is 1. BasisAt relies on that when
// both instruments have the same number of decimals.
int Pow10(int n) {
    int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// time_t of 00:00 local time of a date
int32_t LocalMidnight(int date) {
    // Takes the yyyymmdd date apart: 20250814 gives year 125 (counted from 1900), month 7 (counted
    // from 0) and day 14. The -1 for daylight saving leaves it to mktime to find out whether it
    // applies on that date.
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    tm.tm_isdst = -1;
    return static_cast<int32_t>(std::mktime(&tm));
}

// The mask of one tick kind in dirtyKinds and reloadKinds. The one must be 64 bits wide, because a
// plain int shifted by a kind of 31 or more would not hold the bit; kinds have to stay below 64.
uint64_t Bit(int kind) { return 1ULL << static_cast<unsigned>(kind); }

// A market index's statistics at a moment, from its trades up to then: the
// volume traded, the last price against the reference and the trade count.
// Orders lean to the bid as the index rises.
struct IndexFigures {
    // IndexFiguresOf fills this from four inputs alone, so IndexStatsRow and ApplyCompanion get
    // equal figures for the same moment. upShare is the fraction of trading counted as done at the
    // ask.
    int32_t bidVol, bidOrders, askVol, askOrders, count;
    int32_t side1, side2;           // volumes traded at the bid and at the ask
    double upShare;
};
IndexFigures IndexFiguresOf(int64_t vol, int32_t price, int32_t ref, int trades) {
    // Worked example: price 10100 against 10000 is a ratio of 0.01, so upShare is 0.45 + 0.25 =
    // 0.70. With a volume of 100000, bidVol is about 109000, askVol about 101000, side1 about
    // 27000 and side2 about 68000. The two sides together make about 95 % of the volume, not the
    // whole.
    IndexFigures x{};
    double ratio = ref > 0 ? (static_cast<double>(price) - ref) / ref : 0;
    // The clamp keeps both sides present on extreme days: the upper bound is reached at a rise of
    // 1.8 % and the lower at a fall of 1.6 %. A reference of zero or less gives ratio 0 and so
    // 0.45.
    x.upShare = std::clamp(0.45 + ratio * 25, 0.05, 0.9);
    x.count = trades * 12;
    x.bidVol = static_cast<int32_t>(vol * (0.9 + 0.2 * x.upShare) + 5000);
    x.askVol = static_cast<int32_t>(vol * (1.1 - 0.2 * x.upShare) + 5000);
    x.bidOrders = x.bidVol / 3 + 100;
    x.askOrders = x.askVol / 3 + 100;
    x.side1 = static_cast<int32_t>(vol * (1 - x.upShare) * 0.9);
    x.side2 = static_cast<int32_t>(vol * x.upShare * 0.9 + vol * 0.05);
    return x;
}

// Fields that start empty on every trade date.
constexpr int kDayFields[] = {
    7,   8,   9,   14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,
    32,  33,  34,  35,  36,  39,  40,  41,  42,  43,  44,  47,  48,  49,  50,  51,  52,  53,  56,  57,  58,
    59,  60,  61,  72,  73,  74,  75,  77,  78,  79,  80,  82,  85,  97,  98,  101, 102, 103, 106, 107, 117,
    118, 119, 160, 163, 170, 171, 193, 194, 195, 196, 226, 227, 228, 229, 251, 252, 259, 260, 268, 269, 270,
    311, 347, 348, 349, 350, 351, 352, 353, 354, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406, 407, 408,
    409, 410, 411, 412, 413, 414, 415, 416, 467, 468, 469, 470, 473, 479, 480, 518, 528, 529};

// The next prices below and above a price: missing beyond the day's limits.
int32_t PriceBelow(const qv::SymbolData& d, market::TickRule rule, int32_t price) {
    // An instrument without a limit has QV_MISSING in the field, and the comparison is then left
    // out. A price standing exactly on the limit down has nothing below it and gives QV_MISSING,
    // which the callers store as an absent price.
    int32_t p = market::PriceDown(rule, price);
    int32_t down = d.Field(FID_LIMIT_DOWN);
    return down != QV_MISSING && p < down ? QV_MISSING : p;
}

int32_t PriceAbove(const qv::SymbolData& d, market::TickRule rule, int32_t price) {
    int32_t p = market::PriceUp(rule, price);
    int32_t up = d.Field(FID_LIMIT_UP);
    return up != QV_MISSING && p > up ? QV_MISSING : p;
}

// The format must consume one long long, and its output is cut to 47 characters. Callers build
// fixed-decimal texts from two calls, one for the whole part and one for the zero-padded fraction.
std::string Text(const char* fmt, long long v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The static record of a pseudo-symbol of the listed market (an alert
// symbol or a special list): its id, names and the sub-exchange that tells
// it from the listed shares.
qv::SymbolStatic PseudoSymbolStatic(const std::string& id, const std::string& name, const std::string& nameEn,
                                    const char* subExchange) {
    // The index member of the record is left as constructed, since a pseudo-symbol has no place in
    // the exchange's instrument table. An id without a dot becomes the code unchanged, because
    // find then returns npos and substr takes everything.
    qv::SymbolStatic st;
    st.id = id;
    st.code = id.substr(0, id.find('.'));
    st.name = name;
    st.nameEn = nameEn;
    st.exchId = 1;
    st.symbolType = 0;
    st.decimals = 2;
    st.subExchange = subExchange;
    st.currency = "TWD";
    st.sessions = {{900, 1330}};
    return st;
}

} // namespace

// A clock passed in is borrowed and must outlive its use here; without one the service creates and
// owns a wall clock. The clock has to be settled first, since makeMarket is given the current
// time.
QuoteService::QuoteService(const MarketFactory& makeMarket, market::Clock* clock) {
    if (clock) {
        clock_ = clock;
    } else {
        ownClock_ = std::make_unique<market::WallClock>();
        clock_ = ownClock_.get();
    }
    // Without a factory, or when it returns nothing, construction ends early: no ring is allocated
    // and no groups are built.
    if (makeMarket) exchange_ = makeMarket(clock_->NowMs());
    if (!exchange_) return;
    // The slots come from calloc and are never constructed or destroyed, which is valid only for
    // trivial types; the assertion stops the build if Slot gains a member that breaks this. The
    // zeroed memory also matters: a slot not yet used has handle 0, which QueueRecord never
    // issues.
    static_assert(std::is_trivially_copyable_v<Slot> && std::is_trivially_destructible_v<Slot>);
    ring_.reset(static_cast<Slot*>(std::calloc(kRing, sizeof(Slot))));
    if (!ring_) throw std::bad_alloc();
    pending_.resize(kRing);
    dirty_.reserve(512);
    active_.reserve(512);
    BuildGroups();
}

QuoteService::~QuoteService() = default;

int64_t QuoteService::NowMs() const { return clock_->NowMs(); }

// clock_ is pointed at the new clock before the owned one is destroyed, so it does not dangle in
// between. Null means back to wall time: an owned clock is kept if there is one, otherwise a new
// one is made.
void QuoteService::SetClock(market::Clock* clock) {
    if (clock) {
        clock_ = clock;
        ownClock_.reset();
    } else if (!ownClock_) {
        ownClock_ = std::make_unique<market::WallClock>();
        clock_ = ownClock_.get();
    }
}

int QuoteService::Find(std::string_view id) const { return exchange_->Find(id); }

// ---- notifications --------------------------------------------------------------------------

LPARAM QuoteService::QueueRecord(int kind, const void* record, size_t size) {
    // Stores a copy of the record in the ring and queues its handle for Flush. The slot is the
    // handle modulo kRing, so a record can be read until kRing more handles have been issued.
    // Anything longer than a slot is cut, and a null record gives an all-zero one.
    if (size > sizeof(Slot::bytes)) size = sizeof(Slot::bytes);
    uint32_t handle = nextHandle_++;
    // Zero is skipped when the 32-bit counter runs over, because GetRecord refuses handle 0.
    // handlesWrapped_ is set at that moment, since from then on a handle above nextHandle_ may be
    // an old but genuine one.
    if (handle == 0) {
        handlesWrapped_ = true;
        handle = nextHandle_++;
    }
    // The pending queue holds as many handles as the ring has slots. When full, its head is
    // dropped, because the slot of that handle is about to be taken over anyway.
    if (pendingCount_ == kRing) {        // the oldest record is overwritten
        pendingHead_ = (pendingHead_ + 1) % kRing;
        --pendingCount_;
    }
    Slot& slot = ring_[handle % kRing];
    slot.handle = handle;
    slot.kind = kind;
    if (record && size) std::memcpy(slot.bytes, record, size);
    else size = 0;
    std::memset(slot.bytes + size, 0, sizeof slot.bytes - size);   // nothing of the slot's last record stays
    pending_[(pendingHead_ + pendingCount_) % kRing] = handle;
    ++pendingCount_;
    return static_cast<LPARAM>(handle);
}

void QuoteService::QueueConnectState(int state) {
    int32_t s = state;
    QueueRecord(VDS_CONNECT_STATE, &s, sizeof s);
}

// Turns the handle of a notification back into its record. False means the handle was never valid.
// A handle that was valid but whose slot has been reused gives true with a null record and
// VDS_INVALID, so callers have to check the code and not just the result.
bool QuoteService::GetRecord(LPARAM handle, void** record, int* code) {
    uint32_t h = static_cast<uint32_t>(handle);
    if (h == 0 || static_cast<LPARAM>(h) != handle) return false;   // handles are 32-bit sequence numbers
    if (!handlesWrapped_ && h >= nextHandle_) return false;          // not issued yet
    Slot& slot = ring_[h % kRing];
    // The slot remembers which handle last wrote it, and that is how a reused slot is told from
    // the one asked for. recordsLost goes up on each such lookup, so asking twice for one lost
    // record counts twice.
    if (slot.handle != h) {
        ++recordsLost;
        if (record) *record = nullptr;
        if (code) *code = VDS_INVALID;
        return true;
    }
    // The pointer leads into the ring itself and is not a copy. The bytes change once the slot is
    // reused, so a reader that wants to keep them must copy them.
    if (record) *record = slot.bytes;
    if (code) *code = slot.kind;
    return true;
}

// Hands out the queued handles, oldest first, and returns how many were delivered. The callback
// takes precedence over the window. With neither set the handles are still taken off the queue,
// uncounted, and their records stay readable through GetRecord.
int QuoteService::Flush() {
    size_t n = pendingCount_;     // records queued while delivering wait for the next flush
    int delivered = 0;
    for (size_t i = 0; i < n && pendingCount_ > 0; ++i) {
        // The handle is taken off the queue before the callback runs. A callback may queue records
        // or flush again, and it then finds the queue in a consistent state; the pendingCount_
        // test in the loop covers the case that it emptied the queue.
        uint32_t h = pending_[pendingHead_];
        pendingHead_ = (pendingHead_ + 1) % kRing;
        --pendingCount_;
        const Slot& slot = ring_[h % kRing];
        // The record was overwritten while its handle waited, so there is nothing left to
        // announce.
        if (slot.handle != h) continue;
        if (callback) {
            callback(callbackContext, WM_QUOTE_NOTIFY, static_cast<WPARAM>(slot.kind), static_cast<LPARAM>(h));
            ++delivered;
        } else if (notifyWnd) {
            if (PostMessage(notifyWnd, WM_QUOTE_NOTIFY, static_cast<WPARAM>(slot.kind), static_cast<LPARAM>(h)))
                ++delivered;
        }
    }
    notesDelivered += delivered;
    return delivered;
}

// Layout of the 32 bytes: the symbol id in 0 to 19 with its terminating zero, the 16-bit value at
// 20 and the 32-bit date at 24. The gaps stay zero. memcpy is used because the byte array promises
// no alignment for the integers.
void QuoteService::QueueSymbolNotify(int kind, const qv::SymbolData& data, int value16, int date) {
    unsigned char rec[32] = {0};
    std::snprintf(reinterpret_cast<char*>(rec), 20, "%s", data.Id().c_str());
    int16_t v = static_cast<int16_t>(value16);
    std::memcpy(rec + 20, &v, 2);
    int32_t d = date;
    std::memcpy(rec + 24, &d, 4);
    QueueRecord(kind, rec, sizeof rec);
}

// Only two bytes are passed; QueueRecord zeroes the rest of the slot, so a reader that looks at
// more sees zeros.
void QuoteService::QueueValueNotify(int kind, int value16) {
    int16_t v = static_cast<int16_t>(value16);
    QueueRecord(kind, &v, sizeof v);
}

// Turns the flags collected on a feed into records and clears them. Reloads give one record per
// kind, then everything else goes into a single symbol record. inDirty is cleared first, so that a
// later change can enter the feed into dirty_ again.
void QuoteService::NotifyFeed(Feed& f) {
    f.inDirty = false;
    const std::string& id = f.data->Id();
    // reloaded kinds first: one kind-6 record each
    for (int k = 1; k < QV_TICK_KIND_COUNT && f.reloadKinds; ++k) {
        if (!(f.reloadKinds & Bit(k))) continue;
        f.reloadKinds &= ~Bit(k);
        unsigned char rec[32] = {0};
        // At most 19 characters are copied into the zeroed buffer, which leaves a terminating zero
        // in the 20-byte symbol field.
        std::memcpy(rec, id.c_str(), std::min<size_t>(id.size(), 19));
        int16_t kind = static_cast<int16_t>(k);
        std::memcpy(rec + 20, &kind, 2);
        const qv::TickSeries* s = f.data->Ticks(k);
        // Start and count span the whole series: a reload tells the reader to read all rows again,
        // from 0 to the present count. A kind without a series reports 0 rows.
        int32_t start = 0, count = s ? s->Count() : 0;
        std::memcpy(rec + 24, &start, 4);
        std::memcpy(rec + 28, &count, 4);
        QueueRecord(VDS_TICK_RELOAD, rec, sizeof rec);
    }
    if (!f.dirtyQuote && !f.dirtyKinds) return;
    VDSSymbolRecord rec;
    std::memset(&rec, 0, 176);
    std::memcpy(rec.symbol, id.c_str(), std::min<size_t>(id.size(), 19));
    int n = 0;
    for (int k = 1; k < QV_TICK_KIND_COUNT && n < QV_NOTIFY_MAX_KINDS; ++k) {
        if (!(f.dirtyKinds & Bit(k))) continue;
        rec.kinds[n] = static_cast<int16_t>(k);
        const qv::TickSeries* s = f.data->Ticks(k);
        // This is the total number of rows now, not the number added, so a reader finds the new
        // rows by comparing it with the count it saw last.
        rec.rows[n] = s ? s->Count() : 0;
        ++n;
    }
    rec.count = n;
    const qv::SymbolData& d = *f.data;
    rec.lastTime = d.Field(FID_TIME);
    rec.lastPrice = d.Field(FID_PRICE);
    rec.lastVolume = d.Field(FID_VOLUME);
    rec.lastTotal = d.Field(FID_TOTAL_VOLUME);
    rec.lastSide = d.Field(FID_SIDE);
    // The code depends on what changed: quote fields together with tick kinds give VDS_QUOTE_TICK,
    // quote fields alone VDS_QUOTE, tick kinds alone VDS_TICK. The last price fields are filled in
    // for all three.
    int kind = f.dirtyQuote ? (n ? VDS_QUOTE_TICK : VDS_QUOTE) : VDS_TICK;
    QueueRecord(kind, &rec, 176);
    f.dirtyKinds = 0;
    f.dirtyQuote = false;
}

// One step of the service: timers, then the subscribed feeds up to the present time, news and
// html, background results, and last the notifications. now is read once, so the feeds all advance
// to the same moment. Without rtConnected the feeds stand still, but timers, background work and
// queued records still go through.
int QuoteService::Pump() {
    int64_t now = NowMs();
    RunTimers(now);
    if (rtConnected) {
        for (size_t i = 0; i < active_.size(); ++i)
            if (active_[i]->index < 0 || RtGranted(active_[i]->index, false)) Advance(*active_[i], now, true);
        CheckNews(now);
        CheckHtml(now);
    }
    RunBackProcs();
    DeliverWorkerNotes();
    if (!dirty_.empty()) {
        ++framesReceived;
        lastFrameMs = now;
    }
    for (Feed* f : dirty_) NotifyFeed(*f);
    // Emptied before Flush, because a callback may fetch a symbol and so put a feed into dirty_
    // again. Such an entry must survive until the next pump.
    dirty_.clear();
    return Flush();
}

// ---- stores ------------------------------------------------------------------------------------

qv::SymbolStatic QuoteService::MakeStatic(int index) const {
    // Translates an instrument of the exchange into the static record the windows read. The fields
    // are copies, apart from lot size, strike, exchange texts and sessions, which are worked out
    // below.
    const market::Instrument& in = exchange_->At(index);
    qv::SymbolStatic st;
    st.id = in.id;
    st.code = in.code;
    st.name = in.name;
    st.nameEn = in.nameEn;
    st.industry = in.industry;
    if (in.underlying >= 0) {
        st.underlying = exchange_->At(in.underlying).id;
        st.underlyingDecimals = exchange_->At(in.underlying).decimals;
    }
    st.exchId = in.exch;
    st.symbolType = in.symbolType;
    st.subType = in.subType;
    st.decimals = in.decimals;
    st.tickRule = static_cast<int>(in.rule);
    st.volUnit = in.volUnit;
    // For Hong Kong shares the lot is kept in the instrument's multiplier; for the others it is
    // the volume unit.
    st.lotSize = in.kind == market::Kind::HongKong ? in.multiplier : in.volUnit;
    st.hasLimits = in.hasLimits;
    st.strike = in.strike ? in.strike : QV_MISSING;
    st.expiry = in.expiry;
    st.right = in.right;
    st.multiplier = in.multiplier;
    st.product = in.product;
    st.index = index;
    switch (in.exch) {
    case 1: st.subExchange = "TSE"; st.currency = "TWD"; break;
    case 2: st.subExchange = "OTC"; st.currency = "TWD"; break;
    case 3: st.subExchange = "EMG"; st.currency = "TWD"; break;
    case 4: st.subExchange = "TAIFEX"; st.currency = "TWD"; break;
    case 12: st.subExchange = "HKEX"; st.currency = "HKD"; break;
    case 13: st.subExchange = "FX"; st.currency = "USD"; break;
    default: break;
    }
    for (size_t i = 0; i < in.sessions.size(); ++i) {
        int end = in.sessions[i].end;
        // When the instrument has a closing time later than its last session, as with a closing
        // auction, the last session is shown as lasting until then. Earlier sessions keep their
        // own end.
        if (i + 1 == in.sessions.size() && in.closeTime != market::kNone && in.closeTime >= end) end = in.closeTime;
        // Ends at midnight are written 2400, because Hhmm would fold 86400 to 0 and the session
        // would seem to end before it began. A start of -32400 and an end of 18000, an overnight
        // session, give the pair 1500 and 500.
        st.sessions.emplace_back(Hhmm(in.sessions[i].start), end % 86400 == 0 && end > 0 ? 2400 : Hhmm(end));
    }
    if (in.kind == market::Kind::Stock) st.shares = in.shares;
    return st;
}

// Answers one attribute group as "V1=...;V2=..." text, or an empty string when the instrument has
// nothing to say on it. CreateFeed asks for the groups once per feed and keeps the non-empty
// answers.
std::string QuoteService::ExtAttrText(int index, int group) const {
    if (AlertOf(index) >= 0) return {};
    const market::Instrument& in = exchange_->At(index);
    char buf[160];
    switch (group) {
    case EXTATTR_OPTION:
        if (in.kind != market::Kind::Option) return {};
        // year, two-digit month, strike text, right; a weekly series would add
        // its week code as V5 and V6, the standard monthly series has none
        if (in.strike % 10)
            std::snprintf(buf, sizeof buf, "V1=%d;V2=%02d;V3=%d.%d;V4=%c", in.expiry / 10000, in.expiry / 100 % 100,
                          in.strike / 10, in.strike % 10, in.right);
        else
            std::snprintf(buf, sizeof buf, "V1=%d;V2=%02d;V3=%d;V4=%c", in.expiry / 10000, in.expiry / 100 % 100,
                          in.strike / 10, in.right);
        return buf;
    case EXTATTR_NO_RATIO_BAR:
        return in.kind == market::Kind::HongKong ? "V1=1" : std::string();
    case EXTATTR_BOOK_DEPTH:
        return in.kind == market::Kind::HongKong ? "V1=5" : std::string();
    case EXTATTR_RELATED_GROUP:
        // Group 16 of a Taiwan stock: its code on the company web pages
        // ("2330.TW"), which the symbol menus offer as the company's web page.
        if (in.kind == market::Kind::Stock && in.exch >= 1 && in.exch <= 3) return "V1=" + in.id;
        return {};
    case EXTATTR_MEMBER_GROUP: {
        if (in.kind == market::Kind::Index && !in.members.empty()) {
            if (in.id == "TSE.TW") return "V1=TSE";
            if (in.id == "OTC.TW") return "V1=OTC";
            if (in.id == "HSI.HK") return "V1=HK";
            // Matches the five-character codes of the industry indexes by their prefix: code TSE23
            // gives "V1=TSE23". Index codes of another form have no member group.
            if (in.code.size() == 5 && in.code.compare(0, 3, "TSE") == 0) return "V1=TSE" + in.code.substr(3);
            return {};
        }
        return {};
    }
    case EXTATTR_INDUSTRY:
        return in.industry.empty() ? std::string() : "V1=" + in.industry;
    case EXTATTR_MEMBERS: {
        if (in.members.empty()) return {};
        // Built as a string and not in buf, since the list grows with the number of members and
        // may be far longer than the buffer.
        std::string s = "V1=";
        for (size_t i = 0; i < in.members.size(); ++i) {
            if (i) s += ',';
            s += exchange_->At(in.members[i]).id;
        }
        return s;
    }
    case EXTATTR_LINKED_FUTURES:
        // The option product names its futures by the exchange's product
        // code and the month rank ("TXF*1.TF"): the month contract of a
        // series is that code and the series' month code.
        if (in.product == "TXO") return "V1=TXF*1.TF";
        if (in.id == "TSE.TW") return "V1=TX00.TF";
        return {};
    case EXTATTR_SIM_SESSION:
        if (in.preOpen == market::kNone || in.sessions.empty()) return {};
        if (in.kind != market::Kind::Stock && in.kind != market::Kind::Option && in.kind != market::Kind::Future) return {};
        // Two four-digit times run together, start of the pre-opening and opening of the session:
        // 30600 and 32400 give "V1=08300900". The zero padding is what lets a reader split them.
        std::snprintf(buf, sizeof buf, "V1=%04d%04d", Hhmm(in.preOpen), Hhmm(in.sessions.front().start));
        return buf;
    case EXTATTR_WARRANT_GROUP:
        // The group is offered only if it really exists under the stock's code, so a stock without
        // warrants gives an empty answer and no link to nothing.
        if (in.kind != market::Kind::Stock || !FindGroup("WRT" + in.code)) return {};
        return "V1=WRT" + in.code;
    case EXTATTR_WARRANT:
        if (in.kind != market::Kind::Warrant) return {};
        std::snprintf(buf, sizeof buf, "V1=%s;V4=%c", exchange_->At(in.underlying).id.c_str(), in.right);
        return buf;
    default:
        return {};
    }
}

// Finds or builds the feed of an id. Listed instruments come first, then special lists, ranking
// ids and alert symbols; null means that none of them knows the id. Feeds stay in feeds_ once
// created, so the raw pointers in active_ and dirty_ stay valid when the map grows: the map holds
// owning pointers and the Feed objects do not move.
QuoteService::Feed* QuoteService::CreateFeed(std::string_view id) {
    std::string key = Upper(id);
    auto it = feeds_.find(key);
    if (it != feeds_.end()) return it->second.get();
    int index = exchange_->Find(id);
    auto f = std::make_unique<Feed>();
    // Exactly one of index, special, alert or rankId identifies what a feed is, and Advance
    // chooses its path by them. The pseudo-symbols get their tick series here, since they do not
    // pass through SetupDay.
    if (index < 0 && FindSpecial(key) >= 0) {
        const int special = FindSpecial(key);
        const SpecialList& l = SpecialLists()[static_cast<size_t>(special)];
        f->data = std::make_shared<qv::SymbolData>(PseudoSymbolStatic(l.id, l.name, l.nameEn, "SPECIAL"));
        f->special = special;
        // one member's symbol id a row (a text)
        f->data->SetTicks(kTickSpecialMembers, std::make_unique<qv::TickSeries>(
                                                   kTickSpecialMembers, std::vector<int16_t>{kFidSpecialMember},
                                                   std::vector<bool>{true}));
        f->data->SetText(FID_CODE, f->data->Static().code);
        f->data->SetText(FID_NAME, f->data->Static().name);
        f->data->SetText(FID_NAME_EN, f->data->Static().nameEn);
        // The address is taken before the owner is moved into the map, because f is null
        // afterwards.
        Feed* raw = f.get();
        feeds_.emplace(std::move(key), std::move(f));
        return raw;
    }
    if (index < 0) {
        auto r = rankingIds_.find(key);
        if (r == rankingIds_.end()) {
            int alert = exchange_->FindAlert(key);
            if (alert < 0) return nullptr;
            const market::AlertSymbol& a = exchange_->Alerts()[static_cast<size_t>(alert)];
            f->data = std::make_shared<qv::SymbolData>(PseudoSymbolStatic(a.id, a.name, a.nameEn, "ALERT"));
            f->alert = alert;
            // time, reference, price, single and total volume, side, the
            // stock's average trade volume and the stock's id (a text)
            std::vector<int16_t> cols = {FID_TIME, FID_REF, FID_PRICE, FID_VOLUME, FID_TOTAL_VOLUME, FID_SIDE,
                                         FID_REF_VOLUME, FID_SIGNAL_TARGET};
            std::vector<bool> texts = {false, false, false, false, false, false, false, true};
            for (int k : {TICK_SIGNAL_UP, TICK_SIGNAL_DOWN})
                f->data->SetTicks(k, std::make_unique<qv::TickSeries>(k, cols, texts));
            f->data->SetText(FID_CODE, f->data->Static().code);
            f->data->SetText(FID_NAME, f->data->Static().name);
            f->data->SetText(FID_NAME_EN, f->data->Static().nameEn);
            Feed* raw = f.get();
            feeds_.emplace(std::move(key), std::move(f));
            return raw;
        }
        qv::SymbolStatic st;
        st.id = key;
        st.code = key.substr(0, key.find('.'));
        st.name = r->second[0];
        st.nameEn = r->second[1];
        st.exchId = 21;
        st.symbolType = 5;
        // The first two characters of the code are read as a number: a code starting with 02 has
        // subtype 2. The same prefix decides below whether the ranking also has a series of
        // members.
        st.subType = std::atoi(st.code.substr(0, 2).c_str());
        st.decimals = 2;
        st.subExchange = "RANK";
        st.sessions = {{930, 1130}, {1300, 1500}};
        f->data = std::make_shared<qv::SymbolData>(std::move(st));
        f->rankId = key;
        // code, time text, price, lots, amount and its scale, orders, members
        std::vector<int16_t> cols = {FID_CODE, FID_RANK_NAME, FID_PRICE, FID_VOLUME, FID_RANK_ASK, FID_RANK_BID,
                                     FID_RANK_VALUE, FID_RANK_MEMBERS};
        std::vector<bool> texts = {true, true};
        f->data->SetTicks(TICK_TRADE, std::make_unique<qv::TickSeries>(TICK_TRADE, cols, texts));
        if (key.rfind("02", 0) == 0)
            f->data->SetTicks(kTickRankMembers, std::make_unique<qv::TickSeries>(
                                                    kTickRankMembers, std::vector<int16_t>{FID_CODE, FID_VOLUME},
                                                    std::vector<bool>{true}));
        f->data->SetText(FID_CODE, f->data->Static().code);
        f->data->SetText(FID_NAME, f->data->Static().name);
    } else {
        f->index = index;
        f->data = std::make_shared<qv::SymbolData>(MakeStatic(index));
        qv::SymbolData& d = *f->data;
        const qv::SymbolStatic& st = d.Static();
        d.SetText(FID_CODE, st.code);
        d.SetText(FID_NAME, st.name);
        d.SetText(FID_NAME_EN, st.nameEn);
        d.SetText(FID_NAME_SHORT, st.name.substr(0, std::min<size_t>(st.name.size(), 12)));
        d.SetText(FID_NAME_FULL, st.name + (st.symbolType == 1 && st.subType == 0 ? "股份有限公司" : ""));
        d.SetText(FID_CODE_NAME, st.code + " " + st.name);
        if (!st.industry.empty()) d.SetText(FID_INDUSTRY, st.industry);
        if (!st.underlying.empty()) d.SetText(FID_UNDERLYING, st.underlying);
        if (!st.product.empty()) d.SetText(FID_COMMODITY, st.product);
        d.SetText(FID_AREA_CODE, st.exchId == 12 ? "A-HK" : (st.exchId == 13 ? "A-US" : "A-TW"));
        d.SetText(FID_MARKET_CATEGORY, "");
        if (st.right) d.SetText(FID_RIGHT, std::string(1, st.right));
        if (st.exchId == 12) d.SetText(FID_HK_CURRENCY, "HKD");
        for (int g : {EXTATTR_OPTION, EXTATTR_NO_RATIO_BAR, EXTATTR_BOOK_DEPTH, EXTATTR_MEMBER_GROUP, EXTATTR_INDUSTRY,
                      EXTATTR_MEMBERS, EXTATTR_RELATED_GROUP, EXTATTR_LINKED_FUTURES, EXTATTR_SIM_SESSION,
                      EXTATTR_WARRANT, EXTATTR_WARRANT_GROUP}) {
            // Empty answers are not stored, so the presence of a group in extAttrs already says
            // that the attribute applies.
            std::string t = ExtAttrText(index, g);
            if (!t.empty()) d.extAttrs.emplace_back(g, std::move(t));
        }
    }
    Feed* raw = f.get();
    feeds_.emplace(std::move(key), std::move(f));
    return raw;
}

// Maps a store back to its feed. The id alone is not enough: the address is compared too, so a
// store with the same id that did not come from this feed gives null.
QuoteService::Feed* QuoteService::FeedOf(const qv::SymbolData& data) {
    auto it = feeds_.find(Upper(data.Id()));
    if (it == feeds_.end() || it->second->data.get() != &data) return nullptr;
    return it->second.get();
}

// Common path of subscribed and one-time access: finds the feed, counts the holder if asked, and
// brings the store up to the present before returning it. So a caller sees current data at once
// and need not wait for a pump.
std::shared_ptr<qv::SymbolData> QuoteService::Store(std::string_view id, bool subscribe) {
    Feed* f = id.empty() ? nullptr : CreateFeed(id);
    if (!f) {
        lastError = id.empty() ? "no symbol given" : "unknown symbol \"" + std::string(id) + "\"";
        return nullptr;
    }
    // Pseudo-symbols have no listing to check the grant against and pass. The check stands before
    // the reference count, so a refusal leaves refs and active_ as they were.
    if (f->index >= 0 && !RtGranted(f->index)) return nullptr;
    if (subscribe) {
        // Only the first holder puts the feed into active_, the list Pump advances; later ones
        // just raise the count. Release undoes this in the same way.
        if (f->refs++ == 0) {
            f->active = true;
            active_.push_back(f);
        }
    }
    // A symbol someone already holds is brought up to date with a notification
    // at the next pump; a symbol nobody held starts silently.
    bool held = f->active && !(subscribe && f->refs == 1);
    Advance(*f, NowMs(), held);
    // The new reader is about to read the whole store, so the changes that brought it up to date
    // would only announce what it already has. The flags must be cleared here, because otherwise
    // the next change would carry them along.
    if (!held) {
        f->dirtyKinds = 0;
        f->reloadKinds = 0;
        f->dirtyQuote = false;
    }
    return f->data;
}

std::shared_ptr<qv::SymbolData> QuoteService::Acquire(std::string_view id) { return Store(id, true); }

// Gives back one Acquire. Null, a store of no feed here and a feed without holders are ignored. At
// zero holders the feed is no longer advanced, but it stays in feeds_ with its data and catches up
// from there when it is fetched again.
void QuoteService::Release(qv::SymbolData* data) {
    if (!data) return;
    Feed* f = FeedOf(*data);
    if (!f || f->refs <= 0) return;
    if (--f->refs == 0) {
        f->active = false;
        auto it = std::find(active_.begin(), active_.end(), f);
        // Removal by moving the last entry into the gap, which is cheap but does not keep the
        // order of active_.
        if (it != active_.end()) {
            *it = active_.back();
            active_.pop_back();
        }
        // A feed nobody holds must not be announced at the next pump. inDirty has to be reset
        // along with the removal, or the feed could not enter dirty_ again after a new
        // subscription.
        auto d = std::find(dirty_.begin(), dirty_.end(), f);
        if (d != dirty_.end()) dirty_.erase(d);
        f->inDirty = false;
    }
}

// Reads the instrument table alone and creates no feed, so it costs nothing later. Rankings,
// alerts and special lists are not in that table and give false. A null out serves as a test for
// existence.
bool QuoteService::Describe(std::string_view id, qv::SymbolStatic* out) {
    int index = exchange_->Find(id);
    if (index < 0) return false;
    if (out) *out = MakeStatic(index);
    return true;
}

int QuoteService::TradingDate(const qv::SymbolData& data) {
    // A store that has been set up answers with its own date, which may differ from the calendar
    // date for an overnight session. Before that the date comes from the instrument's calendar, or
    // from the clock for a symbol outside the table.
    if (data.tradeDate) return data.tradeDate;
    int index = data.Static().index;
    return index >= 0 ? exchange_->TradeDateAt(index, NowMs()) : market::DateOfMs(NowMs());
}

int QuoteService::EndDate(const qv::SymbolData& data) {
    // quoteValid is false when the exchange has no tape for the trade date, and then there is no
    // day to name.
    if (!data.quoteValid) return QV_MISSING;
    return TradingDate(data);
}

int QuoteService::ServerDate() { return market::DateOfMs(NowMs()); }

int QuoteService::ServerTime() {
    int s = market::SecsOfMs(NowMs());
    // The form is hhmmss as a plain number: 34205 seconds, 09:30:05, give 93005, with no leading
    // zero.
    return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60;
}

// ---- the day of a feed ------------------------------------------------------------------------------

void QuoteService::SetupDay(Feed& f, int td) {
    // Prepares a feed for trade date td: resets the progress marks, empties the series, makes sure
    // the needed ones exist, and fills the fields known before the first trade. Advance calls it
    // when the date changes, and then replays the tape from its beginning.
    const IMarket& ex = *exchange_;
    qv::SymbolData& d = *f.data;
    const market::Instrument& in = ex.At(f.index);
    f.tradeDate = td;
    f.tape = ex.Tape(f.index, td);
    f.tradesDone = 0;
    f.trialsDone = 0;
    f.trialTradesDone = 0;
    f.trialTradesComplete = false;
    // The lowest value stands for "nothing done yet". Zero or -1 would not do, since sessions that
    // start the evening before have negative times and buckets.
    f.bookBucket = f.statBucket = f.minuteStat = f.oddMinute = INT64_MIN;
    f.statTrades = 0;
    f.statVolume = 0;
    f.members.clear();
    f.memberMinute = INT64_MIN;
    f.snapSecs = INT64_MIN;
    f.openTrialsDone = f.trialsComplete = false;
    f.shareMarket = ShareMarketOf(f.index);
    f.shareTape = f.shareMarket >= 0 ? ex.Tape(f.shareMarket, td) : nullptr;
    f.shareDone = 0;
    f.shareAmount = 0;
    f.up.Attach(f.data.get());
    f.up.StartDay(td);
    f.up.dirtyQuote = false;
    d.SetUpAgain();
    d.tradeDate = td;
    // Without a tape the day has no quotes. Reference and dates are still filled in below, but
    // Advance applies nothing to the feed.
    d.quoteValid = f.tape != nullptr;
    for (int k = 1; k < QV_TICK_KIND_COUNT; ++k) {
        // The series objects are kept and only emptied, so readers holding the store need no new
        // pointer. The reload flag tells them that the rows they have counted are gone.
        if (qv::TickSeries* s = d.Ticks(k)) {
            s->Clear();
            f.reloadKinds |= Bit(k);
        }
    }
    // The list of series this instrument fills. The Apply methods look a series up and leave out
    // what is not there, so a kind missing from this list switches its output off without an
    // error.
    std::vector<int> kinds = {TICK_TRADE, TICK_PRICE_LEVELS, TICK_MINUTE_SERIES, TICK_MINUTE_BARS, TICK_HT_TRADES};
    if (in.kind != market::Kind::Index && in.kind != market::Kind::Fx && in.kind != market::Kind::Rate) {
        kinds.push_back(TICK_BID_QUEUE);
        kinds.push_back(TICK_ASK_QUEUE);
        for (int k : {TICK_HT_ORDER_STATS, TICK_HT_FILLS, TICK_HT_BOOK_ORDERS, TICK_HT_BEST}) kinds.push_back(k);
    }
    // an index's members' best prices, one row each
    if (in.kind == market::Kind::Index && !in.members.empty()) kinds.push_back(TICK_HT_BEST);
    if (in.kind == market::Kind::Stock && (in.exch == 8 || in.exch == 9)) kinds.push_back(TICK_SINGLE_ORDERS);
    if (in.kind == market::Kind::HongKong) {
        kinds.push_back(TICK_BROKER_QUEUE);
        kinds.push_back(TICK_BROKER_STEPS);
        if (in.preOpen != market::kNone) kinds.push_back(TICK_NOTES);
    }
    if (in.symbolType == market::kDealerQuotedSymbolType) kinds.push_back(TICK_BROKER_QUEUE);
    if (in.preOpen != market::kNone && in.kind != market::Kind::Index) kinds.push_back(TICK_TRIAL);
    if (in.closeAuction != market::kNone && in.kind != market::Kind::Index) kinds.push_back(TICK_CLOSE_TRIAL);
    if (in.symbolType == 2) {
        kinds.push_back(TICK_MARKET_STATS);
        kinds.push_back(TICK_SIDE_VOLUME);
        kinds.push_back(TICK_MINUTE_STATS);
        kinds.push_back(TICK_ADV_DECL);
        for (int k : {TICK_SUB_MARKET1, TICK_SUB_MARKET2, TICK_REGULAR_SIDES, TICK_REGULAR_ADV_DECL, TICK_STATS_WHOLE,
                      TICK_STATS_AT_BID, TICK_STATS_AT_ASK})
            kinds.push_back(k);
    }
    if (in.kind == market::Kind::Index && !in.members.empty()) {
        for (int k : {TICK_MEMBER_TRADES, TICK_MEMBER_COUNTS, TICK_MEMBER_VOLUMES, TICK_MEMBER_BEST_BOOK,
                      TICK_MEMBER_DEEP_BOOK})
            kinds.push_back(k);
        // the market indexes keep their own side volumes and minute statistics
        if (in.symbolType != 2) {
            kinds.push_back(TICK_SIDE_VOLUME);
            kinds.push_back(TICK_MINUTE_STATS);
        }
    }
    if (in.kind == market::Kind::Index && in.underlying >= 0 && in.product.empty()) {
        for (int k : {TICK_SNAP_TRADE, TICK_SNAP_MEMBER_TRADES, TICK_SNAP_SIDE_VOLUME, TICK_SNAP_BOOK, TICK_SNAP_BEST_BOOK,
                      TICK_SNAP_DEEP_BOOK, TICK_SNAP_COUNTS, TICK_SNAP_VOLUMES, TICK_SNAP_ADV_DECL})
            kinds.push_back(k);
    }
    if (in.equalWeightGain > 0) kinds.push_back(TICK_EQUAL_WEIGHT);
    // The bills market's deal series carries each trade's deal data in five
    // more columns of its trade ticks.
    f.billDeals = ex.BillDeals(f.index, td);
    const qv::TickSeries* trades = d.Ticks(TICK_TRADE);
    // The wider trade series replaces the plain one once; on later dates the column test finds it
    // already in place. It has to be done before the loop that ensures the series of each kind.
    if (in.symbolType == market::kRateSymbolType && in.subType == market::kBillDealSubType &&
        (!trades || trades->Column(FID_DEAL_NUMBER) < 0)) {
        std::vector<int16_t> cols = qv::TickKindFields(TICK_TRADE);
        for (int16_t fid : {FID_DEAL_NUMBER, FID_DEAL_KIND, FID_DEAL_CLASS, FID_DEAL_DAYS, FID_DEAL_STATUS})
            cols.push_back(fid);
        d.SetTicks(TICK_TRADE, std::make_unique<qv::TickSeries>(TICK_TRADE, cols));
    }
    for (int k : kinds) {
        qv::TickSeries* s = d.EnsureTicks(k);
        // Room for one and a half times the usual number of trades, 6000 rows for 4000 a day, so
        // that appending seldom has to move the rows.
        if (s && k == TICK_TRADE && in.tradesPerDay > 0) s->Reserve(in.tradesPerDay + in.tradesPerDay / 2);
    }
    // This must come before the fields below are set, as several of those filled in afterwards are
    // meant to start from a clean day.
    for (int fid : kDayFields) d.SetField(fid, QV_MISSING);
    d.SetText(FID_TRADE_GLYPHS, "");
    d.SetText(FID_MINUTE_GLYPHS, "");
    d.SetText(FID_TIME_TEXT, "");

    // The tape carries the reference its trades were made with and is preferred; the exchange is
    // asked only on a day without one.
    int32_t ref = f.tape ? f.tape->ref : ex.RefPrice(f.index, td);
    d.SetField(FID_REF, ref);
    d.SetField(FID_LIMIT_UP, f.tape ? f.tape->limitUp : QV_MISSING);
    d.SetField(FID_LIMIT_DOWN, f.tape ? f.tape->limitDown : QV_MISSING);
    d.SetField(FID_TRADE_DATE, LocalMidnight(td));
    d.SetField(FID_TICK_DATE, td);
    int prev = ex.PrevTradingDay(f.index, td);
    // Options, warrants and instruments not yet listed on the previous day get an empty bar. Its
    // date of zero is the test used below, and it turns the previous day's figures into
    // QV_MISSING, not into zeros.
    market::DailyBar pd = in.kind == market::Kind::Option || in.kind == market::Kind::Warrant || !ex.IsListed(f.index, prev)
                           ? market::DailyBar{}
                           : ex.Daily(f.index, prev);
    d.SetField(FID_REF_VOLUME, pd.date ? static_cast<int32_t>(std::min<int64_t>(pd.volume, INT32_MAX)) : QV_MISSING);
    {
        // the average day volume of the five trading days before this one
        int64_t sum = 0;
        int days = 0;
        for (int day = prev; pd.date && days < 5 && ex.IsListed(f.index, day); day = ex.PrevTradingDay(f.index, day)) {
            sum += ex.Daily(f.index, day).volume;
            ++days;
        }
        // An average needs all five days. A listing with a shorter history gets 0 here, not the
        // mean of the days it has.
        f.up.SetAverageVolume5(days == 5 ? sum / 5 : 0);
    }
    {
        // the bases of the week's, month's and quarter's change ratios: the
        // close of the last trading day before the period began (Monday, the
        // first of the month, the first of the quarter's first month)
        auto closeBefore = [&](int start) -> int32_t {
            if (!pd.date) return QV_MISSING;
            const int day = ex.PrevTradingDay(f.index, start);
            if (day <= 0 || !ex.IsListed(f.index, day)) return QV_MISSING;
            const market::DailyBar bar = ex.Daily(f.index, day);
            return bar.date && bar.close != market::kNone ? bar.close : QV_MISSING;
        };
        // Adding 6 modulo 7 turns the weekday number into the days since Monday: 1 gives 0, 3
        // gives 2, and 0 gives 6, which counts Sunday into the week that is ending.
        const int monday = market::AddDays(td, -((market::Weekday(td) + 6) % 7));
        const int month = td / 100 % 100;
        // For 20250814 the month starts at 20250801. The quarter's first month is (8 - 1) / 3 * 3
        // + 1 = 7, so it starts at 20250701. The start need not be a trading day, since
        // closeBefore steps back to the one before it.
        f.up.SetPeriodCloses(closeBefore(monday), closeBefore(td / 100 * 100 + 1),
                             closeBefore(td / 10000 * 10000 + ((month - 1) / 3 * 3 + 1) * 100 + 1));
    }
    d.SetField(FID_PREV_HIGH, pd.date ? pd.high : QV_MISSING);
    d.SetField(FID_PREV_LOW, pd.date ? pd.low : QV_MISSING);
    // Volumes are kept in the units they are shown in (lots of Taiwan stocks,
    // contracts, shares of Hong Kong stocks): the multiplier the windows'
    // formatters apply to them is 1. The lot size is the symbol table's.
    d.SetField(FID_VOLUME_UNIT, 1);
    d.SetField(FID_ENTITLEMENT, 0);
    d.SetField(FID_TRADE_MODE, '0');
    d.SetField(FID_TOTAL_VOLUME, 0);
    d.SetField(FID_TRADE_COUNT, 0);
    if (in.kind != market::Kind::Index && in.kind != market::Kind::Fx && in.kind != market::Kind::Rate) {
        d.SetField(FID_SIDE1_VOLUME, 0);
        d.SetField(FID_SIDE2_VOLUME, 0);
    }
    if (in.kind == market::Kind::Stock && in.subType == 0) {
        if (in.exch <= 2) d.SetField(FID_ODD_VOLUME, 0);     // emerging stocks have no odd-lot trading
        uint64_t h = std::hash<std::string>()(in.id + std::to_string(td));
        // The ratio is drawn from the id alone and stays the same from day to day, between 1500
        // and 6499. The day before differs by at most 20 either way, drawn from the id and the
        // date, so setting up the same day again gives the same pair.
        int ratio = static_cast<int>(1500 + std::hash<std::string>()(in.id) % 5000);
        int prevRatio = ratio + static_cast<int>(h % 41) - 20;
        d.SetField(FID_FOREIGN_RATIO, ratio);
        // the previous day's ratio as a fraction (0.1520 for 15.20 %)
        d.SetText(FID_PREV_FOREIGN_RATIO, Text("%lld", prevRatio / 10000) + "." + Text("%04lld", std::abs(prevRatio % 10000)));
    }
    if (f.shareMarket >= 0) {
        // the share of the market's turnover: none before the first trade;
        // the previous day's share as a fraction text with four decimals
        d.SetField(FID_FOREIGN_RATIO, QV_MISSING);
        d.SetText(FID_PREV_FOREIGN_RATIO, "");
        if (pd.date && ex.IsListed(f.shareMarket, prev)) {
            const int64_t market = ex.Daily(f.shareMarket, prev).volume;
            if (market > 0 && pd.volume >= 0 && pd.volume <= market) {
                // Half the divisor is added so that the division rounds: 1234567 of 10000000 is
                // 1235 and reads "0.1235". A share of the whole market gives 10000 and reads
                // "1.0000".
                const int64_t bp = (pd.volume * 10000 + market / 2) / market;
                d.SetText(FID_PREV_FOREIGN_RATIO, Text("%lld", bp / 10000) + "." + Text("%04lld", bp % 10000));
            }
        }
    }
    if (in.kind == market::Kind::Future || in.kind == market::Kind::Option) {
        d.SetField(FID_OPEN_INTEREST, ex.OpenInterest(f.index, prev));
        d.SetField(FID_RATE, 150);
    }
    const bool futures = in.kind == market::Kind::Future || in.kind == market::Kind::Spread;
    // A negative start means trading begins on the evening before the trade date. The two calendar
    // days the session covers are then stored, the first being the previous trading day.
    if (futures && !in.sessions.empty() && in.sessions.front().start < 0) {
        d.SetField(FID_FIRST_DAY, ex.PrevTradingDay(f.index, td));
        d.SetField(FID_SECOND_DAY, td);
    }
    // a continuous month reads as the contract month current on this date,
    // with that contract's expiry
    int current = in.rollRank >= 0 ? ex.CurrentContract(f.index, td) : -1;
    if (in.rollRank >= 0) d.SetReadId(current >= 0 ? ex.At(current).id : std::string());
    if (in.kind == market::Kind::Future) d.SetNextLinked(LinkedListingId(ex, f.index, current));
    if (in.kind == market::Kind::Option || in.kind == market::Kind::Warrant) {
        d.SetField(FID_STRIKE, in.strike);
        d.SetField(FID_LAST_TRADING_DATE, in.expiry);
        // Calendar days, not trading days: the difference of two day numbers, which is 0 on the
        // last trading day itself.
        d.SetField(FID_DAYS_LEFT, market::DayNumber(in.expiry) - market::DayNumber(td));
        d.SetField(FID_RATE, 150);
        // Written as a percentage with two decimals from two truncated parts: 0.1875 gives 18 and
        // 1875 % 100 = 75, so "18.75".
        d.SetText(FID_UNDERLYING_VOL, Text("%lld", static_cast<long long>(in.volatility * 100)) + "." +
                                          Text("%02lld", static_cast<long long>(in.volatility * 10000) % 100));
    }
    if (futures) {
        // A continuous month takes the expiry of its current contract, a month contract its own. A
        // continuous month with no current contract gets 0, which becomes QV_MISSING in both
        // fields.
        int expiry = current >= 0 ? ex.At(current).expiry : (in.rollRank >= 0 ? 0 : in.expiry);
        d.SetField(FID_LAST_TRADING_DATE, expiry ? expiry : QV_MISSING);
        d.SetField(FID_DAYS_LEFT, expiry ? market::DayNumber(expiry) - market::DayNumber(td) : QV_MISSING);
    }
    if (in.kind == market::Kind::HongKong) {
        d.SetField(FID_HK_LOT, in.multiplier);
        d.SetField(FID_HK_SPREAD, market::TickSize(in.rule, ref == QV_MISSING ? 0 : ref));
        d.SetField(FID_HK_VCM_REF, ref);
        // The band lies 10 % on either side of the reference, in whole price units and rounded
        // down: 12345 gives 11110 and 13579. A missing reference has to be tested first, since the
        // marker would otherwise be calculated with as if it were a price.
        d.SetField(FID_HK_VCM_LOW, ref == QV_MISSING ? QV_MISSING : ref * 90 / 100);
        d.SetField(FID_HK_VCM_HIGH, ref == QV_MISSING ? QV_MISSING : ref * 110 / 100);
        d.SetField(FID_HK_CAS_REF, QV_MISSING);
        d.SetText(FID_HK_SHORT_SELL, "S");
        d.SetField(FID_HK_NOMINAL, ref);
        d.SetField(FID_HK_PREV_CLOSE, ref);
    }
    // A starting value only. Where there is a tape, Advance sets the status for the real phase in
    // the same call, after the trades and the book have been applied.
    SetStatus(f, market::Phase::BeforeOpen, 0);
    f.dirtyQuote = true;
}

// Derives the status from the phase and, during continuous trading, from price and book. It reads
// fields that trades and book write, so it has to run after them. A phase without a case of its
// own reads as trading.
void QuoteService::SetStatus(Feed& f, market::Phase phase, int secs) {
    (void)secs;
    qv::SymbolData& d = *f.data;
    int status = QVSTATUS_TRADING;
    switch (phase) {
    case market::Phase::BeforeOpen: status = QVSTATUS_NOT_OPEN; break;
    case market::Phase::PreOpen: status = QVSTATUS_PREOPEN; break;
    case market::Phase::ClosingAuction: status = QVSTATUS_CLOSING_AUCTION; break;
    case market::Phase::Continuous: {
        int last = d.Field(FID_PRICE);
        // Locked at the limit takes both conditions: the last price stands on the limit and the
        // other side of the book is empty. A last price at the limit up with asks still present is
        // ordinary trading. The missing test keeps an absent price from matching an absent limit.
        if (last != QV_MISSING && last == d.Field(FID_LIMIT_UP) && d.Field(FID_ASK) == QV_MISSING)
            status = QVSTATUS_LOCKED_UP;
        else if (last != QV_MISSING && last == d.Field(FID_LIMIT_DOWN) && d.Field(FID_BID) == QV_MISSING)
            status = QVSTATUS_LOCKED_DOWN;
        break;
    }
    default: break;
    }
    // Written and flagged only on a change; otherwise each pump would announce every symbol
    // without need.
    if (d.Field(FID_STATUS) != status) {
        d.SetField(FID_STATUS, status);
        f.dirtyQuote = true;
    }
}

// The futures price less the underlying's price at the same second, in the futures' decimals.
// Anything that is not a future with an underlying, and any missing price or tape, gives
// QV_MISSING.
int32_t QuoteService::BasisAt(int index, int td, int secs, int32_t price) {
    const market::Instrument& in = exchange_->At(index);
    if (in.kind != market::Kind::Future || in.underlying < 0 || price == QV_MISSING) return QV_MISSING;
    auto ut = exchange_->Tape(in.underlying, td);
    if (!ut) return QV_MISSING;
    // TradesUntil gives the number of trades up to that second, so the last of them is at k - 1.
    // Before the underlying's first trade its reference stands in.
    int k = ut->TradesUntil(secs);
    int32_t up = k > 0 ? ut->trades[static_cast<size_t>(k - 1)].price : ut->ref;
    if (up == market::kNone) return QV_MISSING;
    // the underlying's price in the futures' decimals, rounded half away from zero
    int shift = exchange_->At(in.underlying).decimals - in.decimals;
    // With 2 decimals against 0 the shift is 2: 1812350 becomes (1812350 + 50) / 100 = 18124, and
    // a future at 18130 has a basis of 6. With a shift of zero or less the price is multiplied
    // instead, by 1 when the decimals agree.
    int64_t p = shift > 0 ? (static_cast<int64_t>(up) + Pow10(shift) / 2) / Pow10(shift)
                          : static_cast<int64_t>(up) * Pow10(-shift);
    return static_cast<int32_t>(price - p);
}

void QuoteService::ApplyTrade(Feed& f, const market::Trade& t, int td) {
    // The basis is handed over before the trade it belongs to, measured at the trade's own second
    // and not at the present one. A replay after a late subscription so gives each trade the basis
    // it had.
    if (f.index >= 0 && exchange_->At(f.index).kind == market::Kind::Future)
        f.up.SetBasis(BasisAt(f.index, td, t.secs, t.price));
    // The exchange marks an absent price with market::kNone and the store with QV_MISSING. The bid
    // and ask are translated here, on the way from one to the other.
    qv::TradeUpdate u{t.secs, t.price, t.volume, t.side, t.bid == market::kNone ? QV_MISSING : t.bid,
                      t.ask == market::kNone ? QV_MISSING : t.ask};
    f.up.ApplyTrade(u);
    // The flags raised by the update are moved to the feed, where NotifyFeed reads them, and then
    // cleared at the source so that the same change is not taken over again with the next trade.
    f.dirtyKinds |= f.up.dirtyKinds;
    f.dirtyQuote = f.dirtyQuote || f.up.dirtyQuote;
    f.up.dirtyKinds = 0;
    f.up.dirtyQuote = false;
}

// Fills the deal columns of the newest trade row. It has to be called straight after the
// ApplyTrade of the same trade, since it finds its row by being the last one.
void QuoteService::ApplyBillDeal(Feed& f, const market::BillDeal& deal) {
    qv::TickSeries* s = f.data->Ticks(TICK_TRADE);
    if (!s || s->Count() == 0) return;
    int32_t* r = s->RowData(s->Count() - 1);
    const std::pair<int, int32_t> values[] = {{FID_DEAL_NUMBER, deal.deal}, {FID_DEAL_KIND, deal.kind},
                                              {FID_DEAL_CLASS, deal.cls},    {FID_DEAL_DAYS, deal.days},
                                              {FID_DEAL_STATUS, deal.status}};
    for (const auto& [fid, value] : values)
        if (const int c = s->Column(fid); c >= 0) r[c] = value;
}

void QuoteService::ApplyBook(Feed& f, const market::Book& b, int secs) {
    // All five levels of both sides are passed on, the absent ones with QV_MISSING as price, so
    // that a level that has vanished is cleared and does not keep its former price.
    qv::BookUpdate u;
    u.secs = secs;
    for (int i = 0; i < 5; ++i) {
        u.bid[i] = {b.bid[i].price == market::kNone ? QV_MISSING : b.bid[i].price, b.bid[i].volume, b.bid[i].orders};
        u.ask[i] = {b.ask[i].price == market::kNone ? QV_MISSING : b.ask[i].price, b.ask[i].volume, b.ask[i].orders};
    }
    f.up.ApplyBook(u);
    f.dirtyKinds |= f.up.dirtyKinds;
    f.dirtyQuote = f.dirtyQuote || f.up.dirtyQuote;
    f.up.dirtyKinds = 0;
    f.up.dirtyQuote = false;
}

void QuoteService::ApplyBrokers(Feed& f, const std::vector<market::BrokerEntry>& queue) {
    // the queue as it stands now: rows replaced as a whole
    qv::TickSeries* s = f.data->Ticks(TICK_BROKER_QUEUE);
    if (!s) return;
    s->Clear();
    // The first pass adds up each level so that the second can give every broker its part of it:
    // quantities of 300 and 100 on one level become 7500 and 2500, in hundredths of a percent. The
    // array is indexed by side, up to 2, and level, 0 or 1, so the queue passed in must stay
    // within these.
    int32_t levelVolume[3][2] = {};
    for (const market::BrokerEntry& e : queue) levelVolume[e.side][e.level] += e.quantity;
    const int code = s->Column(FID_BROKER_CODE), qty = s->Column(FID_BROKER_QTY), share = s->Column(FID_ODD_LAST_VOLUME),
              price = s->Column(FID_PRICE), side = s->Column(FID_LEVEL_SIDE);
    for (const market::BrokerEntry& e : queue) {
        int32_t* r = s->AppendRow();
        r[qty] = e.quantity;
        // Multiplied in 64 bits, because a large quantity times 10000 does not fit into 32.
        r[share] = static_cast<int32_t>(static_cast<int64_t>(e.quantity) * 10000 / levelVolume[e.side][e.level]);
        r[price] = e.price;
        r[side] = e.side == 1 ? '0' : '1';
        s->SetText(s->Count() - 1, code, std::to_string(e.broker));
    }
    // The rows were replaced and not added to, so the kind goes out as a reload. A dirty flag
    // would leave a reader comparing row counts that may well be the same.
    f.reloadKinds |= Bit(TICK_BROKER_QUEUE);
}

void QuoteService::ApplyDealerQuotes(Feed& f, const std::vector<market::DealerQuote>& quotes) {
    // the dealers' quotes as they stand now: rows replaced as a whole, bid
    // side ('0') first
    qv::TickSeries* s = f.data->Ticks(TICK_BROKER_QUEUE);
    if (!s) return;
    // Uses the same series and columns as the broker queue, with the dealer's code in place of the
    // broker number and no share of the level. An instrument of the dealer-quoted type gets this
    // series in SetupDay.
    s->Clear();
    const int code = s->Column(FID_BROKER_CODE), qty = s->Column(FID_BROKER_QTY), share = s->Column(FID_ODD_LAST_VOLUME),
              price = s->Column(FID_PRICE), side = s->Column(FID_LEVEL_SIDE);
    const auto& names = exchange_->DealerNames();
    for (const market::DealerQuote& q : quotes) {
        // A quote whose dealer is not in the name table has no code to show and is left out before
        // a row is appended, so no half-filled row remains.
        if (q.dealer < 0 || static_cast<size_t>(q.dealer) >= names.size()) continue;
        int32_t* r = s->AppendRow();
        r[qty] = q.quantity;
        r[share] = 0;
        r[price] = q.price;
        r[side] = q.side == 1 ? '0' : '1';
        s->SetText(s->Count() - 1, code, names[static_cast<size_t>(q.dealer)].first);
    }
    f.reloadKinds |= Bit(TICK_BROKER_QUEUE);
}

void QuoteService::ApplyBrokerSteps(Feed& f, const market::Book& book, const std::vector<market::BrokerEntry>& queue,
                                    int secs) {
    // Writes book and brokers as one run of numbers, one per row in a single column. The order is
    // time, both level counts, best prices, volume and orders of each level, broker counts, then
    // the brokers. With 2 bid levels and 1 ask level that is 3 + 2 + 6 + 3 = 14 numbers before the
    // first broker.
    qv::TickSeries* s = f.data->Ticks(TICK_BROKER_STEPS);
    if (!s) return;
    s->Clear();
    const int column = s->Column(FID_PRICE);
    if (column < 0) return;
    const market::BookLevel* sides[2] = {book.bid, book.ask};
    int levels[2] = {0, 0};
    // Counting stops at the first empty level, so levels behind a gap are not included. The reader
    // needs these two counts to find its way through the rest of the run.
    for (int side = 0; side < 2; ++side)
        while (levels[side] < 5 && sides[side][levels[side]].price != market::kNone) ++levels[side];
    std::vector<int32_t> run;
    const int day = ((secs % 86400) + 86400) % 86400;
    // The time is written as hhmmss, unlike the seconds used in the other series.
    run.push_back(day / 3600 * 10000 + day / 60 % 60 * 100 + day % 60);
    run.push_back(levels[0]);
    run.push_back(levels[1]);
    // the best prices, then (volume, orders) of each level
    for (int side = 0; side < 2; ++side)
        if (levels[side] > 0) run.push_back(sides[side][0].price);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < levels[side]; ++k) {
            run.push_back(sides[side][k].volume);
            run.push_back(sides[side][k].orders);
        }
    // each level's broker count, then its brokers, bid levels first
    std::vector<int32_t> brokers[2][5];
    // Sides are numbered 1 and 2 in the queue and 0 and 1 here. Entries on a level that the book
    // does not have are dropped, since the run has no place for them.
    for (const market::BrokerEntry& e : queue)
        if ((e.side == 1 || e.side == 2) && e.level >= 0 && e.level < levels[e.side - 1])
            brokers[e.side - 1][e.level].push_back(e.broker);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < levels[side]; ++k) run.push_back(static_cast<int32_t>(brokers[side][k].size()));
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < levels[side]; ++k)
            for (int32_t b : brokers[side][k]) run.push_back(b);
    // Appended in the order of the run: the position of a row is its only meaning, so a change in
    // the order above changes the format for each reader.
    for (int32_t v : run) s->AppendRow()[column] = v;
    f.reloadKinds |= Bit(TICK_BROKER_STEPS);
}

void QuoteService::ApplyIndexStats(Feed& f, int secs, int tradesDone, const market::DayTape& tape) {
    (void)tradesDone;
    // One statistics row per five seconds of the day up to now, each from the
    // tape as it stood then: the same moment gives the same rows however
    // often the service is pumped and whenever the index was subscribed.
    int64_t bucket = secs >= 0 ? secs / 5 : -((-secs + 4) / 5);
    if (bucket <= f.statBucket) return;
    // The first call of a day starts at the first trade and not at the present moment, so that a
    // late subscriber gets the earlier rows too. Later calls go on after the last bucket done.
    int64_t first = f.statBucket == INT64_MIN ? (tape.trades.empty() ? bucket : tape.trades.front().secs / 5)
                                              : f.statBucket + 1;
    // The limit of 20000 buckets is 100000 seconds, more than a whole day, so it bounds the loop
    // without cutting a normal session.
    for (int64_t b = std::max(first, bucket - 20000); b <= bucket; ++b) {
        // The row is taken at the start of the bucket. A first trade at 32402 falls into bucket
        // 6480, which starts at 32400 where no trade has been made yet, so k is 0 and the first
        // row comes with the next bucket.
        int at = static_cast<int>(b * 5);
        int k = tape.TradesUntil(at);
        while (f.statTrades < static_cast<size_t>(k)) f.statVolume += tape.trades[f.statTrades++].volume;
        if (k > 0) IndexStatsRow(f, at, tape.trades[static_cast<size_t>(k - 1)].price, tape.ref, k);
    }
    f.statBucket = bucket;
}

void QuoteService::IndexStatsRow(Feed& f, int at, int32_t price, int32_t ref, int trades) {
    // Writes one moment's statistics into the quote fields and appends a row to the series built
    // from them. It takes the volume from f.statVolume, which ApplyIndexStats must have brought up
    // to this moment before calling.
    qv::SymbolData& d = *f.data;
    const IndexFigures x = IndexFiguresOf(f.statVolume, price, ref, trades);
    const double upShare = x.upShare;
    // the members as they stand at this moment, from their own trades
    const market::MemberCounts members = exchange_->MembersAt(f.index, f.tradeDate, at);
    const int adv = members.advancing, decl = members.declining;
    d.SetField(FID_ADVANCING, adv);
    d.SetField(FID_DECLINING, decl);
    d.SetField(FID_UNCHANGED, members.unchanged);
    d.SetField(FID_LIMIT_UP_COUNT, members.limitUp);
    d.SetField(FID_LIMIT_DOWN_COUNT, members.limitDown);
    int64_t vol = f.statVolume;
    const int32_t count = x.count;
    const int32_t bidVol = x.bidVol, askVol = x.askVol;
    const int32_t bidOrders = x.bidOrders, askOrders = x.askOrders;
    d.SetField(FID_STAT_BID_VOLUME, bidVol);
    d.SetField(FID_STAT_BID_ORDERS, bidOrders);
    d.SetField(FID_STAT_ASK_VOLUME, askVol);
    d.SetField(FID_STAT_ASK_ORDERS, askOrders);
    d.SetField(FID_STAT_TRADE_VOLUME, static_cast<int32_t>(vol));
    d.SetField(FID_STAT_TRADE_COUNT, count);
    // Averages are kept in hundredths, hence the factor 100: a volume of 5000 in 24 trades gives
    // 20833, that is 208.33. Without any count there is no average, and the field is missing.
    d.SetField(FID_AVG_TRADE, count ? static_cast<int32_t>(vol * 100 / count) : QV_MISSING);
    d.SetField(FID_AVG_BID_ORDER, bidOrders ? static_cast<int32_t>(static_cast<int64_t>(bidVol) * 100 / bidOrders) : QV_MISSING);
    d.SetField(FID_AVG_ASK_ORDER, askOrders ? static_cast<int32_t>(static_cast<int64_t>(askVol) * 100 / askOrders) : QV_MISSING);
    d.SetField(FID_REGULAR_VOLUME, static_cast<int32_t>(vol * 97 / 100));
    // The other part is what remains after the 97 %, not 3 % worked out on its own, so the two add
    // up to the volume in spite of the rounding.
    d.SetField(FID_OTHER_VOLUME, static_cast<int32_t>(vol - vol * 97 / 100));
    d.SetField(FID_SIDE1_VOLUME, x.side1);
    d.SetField(FID_SIDE2_VOLUME, x.side2);
    const int tod = SecsOfDay(at);
    if (qv::TickSeries* s = d.Ticks(TICK_MARKET_STATS)) {
        int32_t* r = s->AppendRow();
        r[0] = tod; r[1] = bidVol; r[2] = bidOrders; r[3] = askVol; r[4] = askOrders;
        r[5] = static_cast<int32_t>(vol); r[6] = count;
        // The averages are read back from the fields, so these must have been set above before the
        // row is filled.
        r[7] = d.Field(FID_AVG_BID_ORDER); r[8] = d.Field(FID_AVG_ASK_ORDER);
        f.dirtyKinds |= Bit(TICK_MARKET_STATS);
    }
    // The whole market's statistics, and their parts traded at the ask (the
    // rising share) and at the bid (the rest); the volumes traded at each
    // side are also the quote's accumulated ask and bid volumes.
    {
        const int32_t whole[] = {bidVol, bidOrders, askVol, askOrders, static_cast<int32_t>(vol), count};
        int32_t atAsk[6], atBid[6];
        for (size_t i = 0; i < 6; ++i) {
            // Only the part at the ask is rounded, and the rest goes to the bid: 1001 with an
            // upShare of 0.7 gives 701 and 300. The two parts therefore always make up the whole.
            atAsk[i] = static_cast<int32_t>(std::llround(whole[i] * upShare));
            atBid[i] = whole[i] - atAsk[i];
        }
        d.SetField(FID_ACC_ASK_VOLUME, atAsk[4]);
        d.SetField(FID_ACC_BID_VOLUME, atBid[4]);
        for (auto [kind, values] : {std::pair<int, const int32_t*>{TICK_STATS_WHOLE, whole}, {TICK_STATS_AT_ASK, atAsk},
                                    {TICK_STATS_AT_BID, atBid}}) {
            if (qv::TickSeries* s = d.Ticks(kind)) {
                int32_t* r = s->AppendRow();
                r[0] = tod;
                for (size_t i = 0; i < 6; ++i) r[i + 1] = values[i];
                f.dirtyKinds |= Bit(kind);
            }
        }
    }
    // The index's figures are its members' regular trading alone: the same
    // side volumes and counts for regular trading, nothing from the other
    // sub-markets.
    for (int kind : {TICK_SIDE_VOLUME, TICK_REGULAR_SIDES}) {
        if (qv::TickSeries* s = d.Ticks(kind)) {
            int32_t* r = s->AppendRow();
            r[0] = tod; r[1] = d.Field(FID_SIDE1_VOLUME); r[2] = d.Field(FID_SIDE2_VOLUME);
            f.dirtyKinds |= Bit(kind);
        }
    }
    for (int kind : {TICK_SUB_MARKET1, TICK_SUB_MARKET2}) {
        if (qv::TickSeries* s = d.Ticks(kind)) {
            int32_t* r = s->AppendRow();
            // Rows of zeros are still written, so that these series have a row for each moment
            // that the others have.
            r[0] = tod; r[1] = 0; r[2] = 0; r[3] = 0; r[4] = 0; r[5] = 0; r[6] = 0;
            f.dirtyKinds |= Bit(kind);
        }
    }
    if (qv::TickSeries* s = d.Ticks(TICK_REGULAR_ADV_DECL)) {
        int32_t* r = s->AppendRow();
        r[0] = tod; r[1] = adv; r[2] = decl; r[3] = members.unchanged; r[4] = members.limitUp; r[5] = members.limitDown;
        f.dirtyKinds |= Bit(TICK_REGULAR_ADV_DECL);
    }
    // The minute series get a row from the first five-second moment that falls into a new minute;
    // the moments after it in the same minute are passed over.
    int64_t minute = at >= 0 ? at / 60 : -((-at + 59) / 60);
    if (minute != f.minuteStat) {
        f.minuteStat = minute;
        if (qv::TickSeries* s = d.Ticks(TICK_MINUTE_STATS)) {
            int32_t* r = s->AppendRow();
            r[0] = tod; r[1] = bidVol * 3; r[2] = bidOrders * 3; r[3] = askVol * 3; r[4] = askOrders * 3;
            f.dirtyKinds |= Bit(TICK_MINUTE_STATS);
        }
        if (qv::TickSeries* s = d.Ticks(TICK_ADV_DECL)) {
            int32_t* r = s->AppendRow();
            r[0] = tod; r[1] = adv; r[2] = decl;
            f.dirtyKinds |= Bit(TICK_ADV_DECL);
        }
    }
    f.dirtyQuote = true;
}

// An index's members, one row a minute from the first trading minute: each
// member's trades and volumes up to the minute's start, its state then
// (against its reference, as MembersAt counts it) and its book then.
void QuoteService::ApplyMemberStats(Feed& f, int secs) {
    // Brings the member series up to the last full minute. As with the index statistics, minutes
    // missed between pumps or before the subscription are made up one by one: at 09:03:20 with an
    // opening at 09:00 there are four rows, for 540 to 543.
    const market::Instrument& in = exchange_->At(f.index);
    if (in.sessions.empty()) return;
    const int64_t first = in.sessions.front().start >= 0 ? in.sessions.front().start / 60
                                                          : -((-in.sessions.front().start + 59) / 60);
    // The end of the session is exclusive: an end of 48600 makes 809, 13:29, the last minute.
    // After that last stays put, and the test below ends the work for the day.
    const int64_t last = std::min<int64_t>(secs >= 0 ? secs / 60 : -((-secs + 59) / 60),
                                           (in.sessions.back().end - 1) / 60);
    if (last < first || last <= f.memberMinute) return;
    // The cursors are created once a day, as SetupDay empties the list. Members without a tape on
    // this date are left out here and so need no test later.
    if (f.members.empty()) {
        for (int m : in.members) {
            Feed::MemberCursor c;
            c.index = m;
            c.tape = exchange_->Tape(m, f.tradeDate);
            if (c.tape) f.members.push_back(std::move(c));
        }
    }
    for (int64_t m = std::max(first, f.memberMinute == INT64_MIN ? first : f.memberMinute + 1); m <= last; ++m)
        MemberStatsRow(f, static_cast<int>(m * 60));
    f.memberMinute = last;
}

// Moves each member's cursor on to the second at and adds up the state of all of them. Cursors
// only go forward, so at must not decrease from call to call within a day. The figures are added
// to out, which is why the callers pass a new one each time.
void QuoteService::CountMembers(Feed& f, int at, MemberFigures& out, std::vector<MemberBest>* bests) {
    int64_t* const byState = out.byState;
    int32_t* const counts = out.counts;
    int64_t& bidTrades = out.bidTrades;
    int64_t& askTrades = out.askTrades;
    int64_t& bidVolume = out.bidVolume;
    int64_t& askVolume = out.askVolume;
    int64_t* const best = out.best;
    int64_t* const deep = out.deep;
    if (bests) bests->reserve(f.members.size());
    for (Feed::MemberCursor& c : f.members) {
        const market::DayTape& tape = *c.tape;
        // The cursor keeps the totals of the trades already seen, so a call costs only the trades
        // since the last one. A trade whose side is neither 1 nor 2 counts in the volume but in
        // neither side's total.
        while (c.done < static_cast<int>(tape.trades.size()) && tape.trades[static_cast<size_t>(c.done)].secs <= at) {
            const market::Trade& t = tape.trades[static_cast<size_t>(c.done++)];
            c.volume += t.volume;
            if (t.side == 1) { ++c.bidTrades; c.bidVolume += t.volume; }
            else if (t.side == 2) { ++c.askTrades; c.askVolume += t.volume; }
        }
        bidTrades += c.bidTrades; askTrades += c.askTrades;
        bidVolume += c.bidVolume; askVolume += c.askVolume;
        const int32_t price = c.done > 0 ? tape.trades[static_cast<size_t>(c.done - 1)].price : market::kNone;
        if (price == market::kNone || tape.ref == market::kNone || price == tape.ref) {
            // The two arrays are ordered differently. counts holds rising, falling, unchanged,
            // limit up, limit down; byState holds rising, falling, limit up, limit down,
            // unchanged. A member without a trade or a reference counts as unchanged.
            ++counts[2]; byState[4] += c.volume;
        } else if (price > tape.ref) {
            ++counts[0]; byState[0] += c.volume;
            // Members at the limit are counted twice on purpose of the format: as rising and again
            // as limit up. Rising, falling and unchanged alone therefore make up all the members.
            if (price == tape.limitUp) { ++counts[3]; byState[2] += c.volume; }
        } else {
            ++counts[1]; byState[1] += c.volume;
            if (price == tape.limitDown) { ++counts[4]; byState[3] += c.volume; }
        }
        const market::Book book = exchange_->BookAt(c.index, tape, at, c.done);
        if (bests) bests->push_back({c.index, book.bid[0], book.ask[0]});
        for (int level = 0; level < 5; ++level) {
            // The first level goes into best and the other four into deep, so the two have to be
            // added for the whole book. Both are ordered bid volume, bid orders, ask volume, ask
            // orders.
            int64_t* into = level == 0 ? best : deep;
            if (book.bid[level].price != market::kNone) { into[0] += book.bid[level].volume; into[1] += book.bid[level].orders; }
            if (book.ask[level].price != market::kNone) { into[2] += book.ask[level].volume; into[3] += book.ask[level].orders; }
        }
    }
}

// Writes the rows of one minute from a single pass over the members, so the series agree with one
// another. Fetching the best prices in that pass saves asking for each book twice.
void QuoteService::MemberStatsRow(Feed& f, int at) {
    qv::SymbolData& d = *f.data;
    MemberFigures m;
    std::vector<MemberBest> bests;
    CountMembers(f, at, m, &bests);
    const int64_t* const byState = m.byState;
    const int32_t* const counts = m.counts;
    const int64_t* const best = m.best;
    const int64_t* const deep = m.deep;
    const int64_t bidTrades = m.bidTrades, askTrades = m.askTrades, bidVolume = m.bidVolume, askVolume = m.askVolume;
    // The sums are kept in 64 bits and the rows in 32; a sum too large for a row is held at the
    // largest value and does not turn negative.
    auto clip = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    const int tod = SecsOfDay(at);
    auto row = [&](int kind, std::initializer_list<int64_t> values) {
        qv::TickSeries* s = d.Ticks(kind);
        if (!s) return;
        int32_t* r = s->AppendRow();
        r[0] = tod;
        int i = 1;
        for (int64_t v : values) r[i++] = clip(v);
        f.dirtyKinds |= Bit(kind);
    };
    // the members' best prices as they stand at the minute, replaced as a
    // whole (announced as a changed kind: only its readers reload it)
    if (qv::TickSeries* s = d.Ticks(TICK_HT_BEST)) {
        // When several minutes are made up in one call this list is replaced for each, and the
        // members' prices of the latest minute remain. The other series keep a row for every
        // minute.
        s->Clear();
        for (const MemberBest& m : bests) {
            int32_t* r = s->AppendRow();
            const bool hasBid = m.bid.price != market::kNone, hasAsk = m.ask.price != market::kNone;
            r[1] = hasBid ? m.bid.price : QV_MISSING;
            r[2] = hasBid ? m.bid.volume : QV_MISSING;
            r[3] = hasAsk ? m.ask.price : QV_MISSING;
            r[4] = hasAsk ? m.ask.volume : QV_MISSING;
            s->SetText(s->Count() - 1, 0, exchange_->At(m.index).id);
        }
        f.dirtyKinds |= Bit(TICK_HT_BEST);
    }
    row(TICK_MEMBER_TRADES, {bidTrades, askTrades});
    row(TICK_MEMBER_COUNTS, {counts[0], counts[1], counts[2], counts[3], counts[4]});
    row(TICK_MEMBER_VOLUMES, {byState[0], byState[1], byState[2], byState[3], byState[4]});
    row(TICK_MEMBER_BEST_BOOK, {best[0], best[1], best[2], best[3]});
    row(TICK_MEMBER_DEEP_BOOK, {deep[0], deep[1], deep[2], deep[3]});
    // For the market indexes IndexStatsRow already writes these two series. Writing them here as
    // well would mix two sources in one series.
    if (exchange_->At(f.index).symbolType != 2) {
        // the other indexes' side volumes and book totals are their members'
        row(TICK_SIDE_VOLUME, {bidVolume, askVolume});
        row(TICK_MINUTE_STATS, {best[0] + deep[0], best[1] + deep[1], best[2] + deep[2], best[3] + deep[3]});
    }
}

// The companion of a market index: at every second of the index's sessions
// one row of each snapshot kind, replaced, with the index's statistics at
// that second. The statistics follow the rules of the index's own rows
// (IndexStatsRow, MemberStatsRow), so that a snapshot taken at a minute's
// start equals the index's row of that minute.
void QuoteService::ApplyCompanion(Feed& f, const market::DayTape& tape, int secs) {
    const market::Instrument& in = exchange_->At(f.index);
    if (in.sessions.empty() || in.underlying < 0) return;
    // After the close the moment stays at the last second of the session. The comparison with
    // snapSecs then ends the work, and the last snapshot remains.
    const int at = std::min(secs, in.sessions.back().end - 1);
    if (at < in.sessions.front().start || at <= f.snapSecs) return;
    f.snapSecs = at;
    // The members are those of the underlying index, since the companion is measured by them and
    // not by a list of its own.
    if (f.members.empty()) {
        for (int m : exchange_->At(in.underlying).members) {
            Feed::MemberCursor c;
            c.index = m;
            c.tape = exchange_->Tape(m, f.tradeDate);
            if (c.tape) f.members.push_back(std::move(c));
        }
    }
    // statTrades and statVolume carry the sum of the trades seen so far, so each second adds only
    // the new ones. Before the first trade there is nothing to show, and no snapshot is written.
    const int k = tape.TradesUntil(at);
    while (f.statTrades < static_cast<size_t>(k)) f.statVolume += tape.trades[f.statTrades++].volume;
    if (k <= 0) return;
    const market::Trade& last = tape.trades[static_cast<size_t>(k - 1)];
    const IndexFigures x = IndexFiguresOf(f.statVolume, last.price, tape.ref, k);
    MemberFigures m;
    CountMembers(f, at, m, nullptr);
    qv::SymbolData& d = *f.data;
    auto clip = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    const int tod = SecsOfDay(at);
    auto snap = [&](int kind, std::initializer_list<int64_t> values) {
        qv::TickSeries* s = d.Ticks(kind);
        if (!s) return;
        // Cleared and written again, so each of these series has one row at most. Its row count
        // does not tell a reader that anything changed; the notification does.
        s->Clear();
        int32_t* r = s->AppendRow();
        r[0] = tod;
        int i = 1;
        for (int64_t v : values) r[i++] = clip(v);
        f.dirtyKinds |= Bit(kind);
    };
    snap(TICK_SNAP_TRADE, {last.price, last.volume, f.statVolume});
    snap(TICK_SNAP_MEMBER_TRADES, {m.bidTrades, m.askTrades});
    snap(TICK_SNAP_SIDE_VOLUME, {x.side1, x.side2});
    // The factor 3 matches the minute statistics in IndexStatsRow. It is applied in 64 bits and
    // then clipped.
    snap(TICK_SNAP_BOOK, {int64_t{x.bidVol} * 3, int64_t{x.bidOrders} * 3, int64_t{x.askVol} * 3,
                          int64_t{x.askOrders} * 3});
    snap(TICK_SNAP_BEST_BOOK, {m.best[0], m.best[1], m.best[2], m.best[3]});
    snap(TICK_SNAP_DEEP_BOOK, {m.deep[0], m.deep[1], m.deep[2], m.deep[3]});
    snap(TICK_SNAP_COUNTS, {m.counts[0], m.counts[1], m.counts[2], m.counts[3], m.counts[4]});
    snap(TICK_SNAP_VOLUMES, {m.byState[0], m.byState[1], m.byState[2], m.byState[3], m.byState[4]});
    snap(TICK_SNAP_ADV_DECL, {m.counts[0], m.counts[1]});
    // the snapshot goes out with the companion's quote (notification 4)
    f.dirtyQuote = true;
}

// A mainland index's equal-weight line beside each trade: the trade's
// distance from the reference, times the instrument's gain.
void QuoteService::ApplyEqualWeight(Feed& f, const market::DayTape& tape, const market::Trade& t) {
    qv::TickSeries* s = f.data->Ticks(TICK_EQUAL_WEIGHT);
    if (!s || tape.ref == market::kNone || tape.ref <= 0) return;
    const double gain = exchange_->At(f.index).equalWeightGain;
    // With a reference of 10000, a price of 10100 and a gain of 1.2 the line stands at 10120. A
    // gain of 1 would give the price itself, and without a positive reference no row is written.
    const double line = tape.ref + (static_cast<double>(t.price) - tape.ref) * gain;
    int32_t* r = s->AppendRow();
    r[0] = SecsOfDay(t.secs);
    r[1] = static_cast<int32_t>(std::lround(line));
    r[2] = t.volume;
    // Read from the store as it stands after ApplyTrade has handled the same trade, which is the
    // order Advance keeps.
    r[3] = f.data->Field(FID_TOTAL_VOLUME);
    f.dirtyKinds |= Bit(TICK_EQUAL_WEIGHT);
}

// A Hong Kong stock's pre-opening session publishes its trial match once a
// minute in the trade list, each with a note (kind 28) that marks it as a
// trial match: the day's volume, prices and minute bars leave it out, and the
// charts and lists that read the trades know it by the note.
void QuoteService::ApplyTrialTrades(Feed& f, const market::DayTape& tape, int secs) {
    const market::Instrument& in = exchange_->At(f.index);
    qv::SymbolData& d = *f.data;
    qv::TickSeries* trades = d.Ticks(TICK_TRADE);
    qv::TickSeries* notes = d.Ticks(TICK_NOTES);
    const int open = in.sessions.empty() ? secs : in.sessions.front().start;
    // Once a real trade is in the list no trial may be added, because it would stand behind trades
    // that came later. The work is then marked complete, as it also is when the opening has
    // passed.
    if (!trades || !notes || in.preOpen == market::kNone || f.tradesDone > 0) {
        f.trialTradesComplete = secs >= open || f.tradesDone > 0;
        return;
    }
    const std::vector<market::TrialMatch> trials = exchange_->TrialMatches(f.index, tape, std::min(secs, open - 1));
    CString mark;
    mark.LoadString(39136);
    const int32_t ref = d.Field(FID_REF);
    // The whole list of trials is fetched and walked through each time, so the previous total is
    // built up again from the start. Trials already listed pass through this without being written
    // a second time.
    int32_t prevTotal = 0;
    for (size_t i = 0; i < trials.size(); ++i) {
        const market::TrialMatch& t = trials[i];
        const int at = SecsOfDay(t.secs);
        // Only trials on a full minute before the opening are listed. The volume of a listed one
        // is the increase over the last listed one, not over those left out between them.
        const bool listed = at < open && at % 60 == 0;
        if (i >= f.trialTradesDone && listed) {
            const int row = trades->Count();
            int32_t* r = trades->AppendRow();
            const int32_t change = ref == QV_MISSING ? QV_MISSING : t.price - ref;
            const std::pair<int, int32_t> values[] = {
                {FID_TIME, at},
                {FID_PRICE, t.price},
                {FID_BID, QV_MISSING},
                {FID_ASK, QV_MISSING},
                {FID_VOLUME, std::max<int32_t>(t.volume - prevTotal, 0)},
                {FID_TOTAL_VOLUME, 0},
                {FID_SIDE, QV_MISSING},
                {FID_CHANGE, change},
                {FID_CHANGE_RATIO, ref == QV_MISSING || ref == 0
                                       ? QV_MISSING
                                       : static_cast<int32_t>((static_cast<int64_t>(change) * 10000) / ref)},
                {FID_TICK_DATE, f.tradeDate}};
            for (const auto& [fid, value] : values)
                if (const int c = trades->Column(fid); c >= 0) r[c] = value;
            int32_t* n = notes->AppendRow();
            // The note points to the trade by its row number. This holds because rows are only
            // appended during the day and the two series are cleared together by SetupDay.
            if (const int c = notes->Column(FID_NOTE_TRADE); c >= 0) n[c] = row;
            if (const int c = notes->Column(FID_NOTE_TEXT); c >= 0) notes->SetText(notes->Count() - 1, c, mark.GetString());
            f.dirtyKinds |= Bit(TICK_TRADE) | Bit(TICK_NOTES);
        }
        if (listed) prevTotal = t.volume;
    }
    f.trialTradesDone = std::max(f.trialTradesDone, trials.size());
    if (secs >= open) f.trialTradesComplete = true;
}

// Appends the trials that have come since the last call and leaves the latest in the quote fields.
// trialsDone marks how far the list has been worked through, so the call may be repeated with the
// same time without effect.
void QuoteService::ApplyTrials(Feed& f, const market::DayTape& tape, int secs) {
    qv::SymbolData& d = *f.data;
    std::vector<market::TrialMatch> trials = exchange_->TrialMatches(f.index, tape, secs);
    if (trials.size() <= f.trialsDone) return;
    qv::TickSeries* s = d.Ticks(TICK_TRIAL);
    const int32_t ref = d.Field(FID_REF);
    const market::Instrument& in = exchange_->At(f.index);
    for (size_t i = f.trialsDone; i < trials.size(); ++i) {
        const market::TrialMatch& t = trials[i];
        // The volume of a trial is a running total, and the row shows what was added. A smaller
        // total means a new auction has begun, and then the whole counts as new: totals of 100,
        // 250 and 80 give 100, 150 and 80.
        int32_t prevTotal = i > 0 && trials[i - 1].secs < t.secs && t.volume >= trials[i - 1].volume ? trials[i - 1].volume : 0;
        int32_t prevPrice = i > 0 ? trials[i - 1].price : ref;
        // The side follows the price: equal to or above the previous trial is '2', below it '1'.
        // The first trial is compared with the reference, and without one it counts as '2'.
        int side = prevPrice == QV_MISSING || t.price >= prevPrice ? '2' : '1';
        // Each trial with the prices a tick below and above it; those of the
        // closing auction also in a list of their own.
        const bool closing = in.closeAuction != market::kNone && SecsOfDay(t.secs) >= SecsOfDay(in.closeAuction);
        for (qv::TickSeries* list : {s, closing ? d.Ticks(TICK_CLOSE_TRIAL) : nullptr}) {
            if (!list) continue;
            int32_t* r = list->AppendRow();
            r[0] = SecsOfDay(t.secs);
            r[1] = t.price;
            r[2] = t.volume - prevTotal;
            r[3] = t.volume;
            r[4] = side;
            r[5] = PriceBelow(d, in.rule, t.price);
            r[6] = PriceAbove(d, in.rule, t.price);
            f.dirtyKinds |= Bit(list->Kind());
        }
        // Set for every trial in turn, so after the loop the fields describe the last one, while
        // the series keeps them all.
        d.SetField(FID_TRIAL_TIME, SecsOfDay(t.secs));
        d.SetField(FID_TRIAL_PRICE_ALT, t.price);
        d.SetField(FID_TRIAL_PRICE, t.price);
        d.SetField(FID_TRIAL_VOLUME, t.volume - prevTotal);
        d.SetField(FID_TRIAL_TOTAL, t.volume);
        d.SetField(FID_TRIAL_SIDE, side);
        d.SetField(FID_TRIAL_BID, PriceBelow(d, in.rule, t.price));
        d.SetField(FID_TRIAL_ASK, PriceAbove(d, in.rule, t.price));
        if (ref != QV_MISSING && ref != 0) {
            d.SetField(FID_TRIAL_CHANGE, t.price - ref);
            d.SetField(FID_TRIAL_RATIO, static_cast<int32_t>(static_cast<int64_t>(t.price - ref) * 10000 / ref));
        }
    }
    f.trialsDone = trials.size();
    f.dirtyQuote = true;
}

void QuoteService::ApplyOddLots(Feed& f, const market::DayTape& tape, int secs) {
    // Odd-lot matches once a minute from 09:10 to 13:30, each of a size drawn
    // from the symbol, the day and the minute: every minute of the day up to
    // now counts, whenever the symbol was subscribed.
    qv::SymbolData& d = *f.data;
    // Counted in minutes of the day: 550 is 09:10 and 810 is 13:30. Later calls are held at 810,
    // so after the last match the comparison with oddMinute returns at once.
    constexpr int64_t kFirst = (9 * 3600 + 10 * 60) / 60, kLast = (13 * 3600 + 30 * 60) / 60;
    int64_t minute = std::min<int64_t>(secs / 60, kLast);
    if (secs < 0 || minute < kFirst || minute <= f.oddMinute) return;
    const market::Instrument& in = exchange_->At(f.index);
    int total = d.Field(FID_ODD_VOLUME);
    if (total == QV_MISSING) total = 0;
    int shares = 0;
    // A subscriber at 09:12 gets the matches of 550, 551 and 552 added up in one go, the same
    // total that a feed followed since the morning has reached.
    for (int64_t m = std::max(kFirst, f.oddMinute == INT64_MIN ? kFirst : f.oddMinute + 1); m <= minute; ++m) {
        uint64_t h = std::hash<std::string>()(in.id + ":" + std::to_string(f.tradeDate) + ":" + std::to_string(m));
        // Between 1 and 999 shares. The same symbol, date and minute give the same size, so no
        // record of earlier matches is needed.
        shares = static_cast<int>(1 + h % 999);
        total += shares;
    }
    f.oddMinute = minute;
    int k = tape.TradesUntil(static_cast<int>(minute * 60 + 59));
    int32_t price = k > 0 ? tape.trades[static_cast<size_t>(k - 1)].price : d.Field(FID_PRICE);
    if (price == QV_MISSING || price == market::kNone) return;
    d.SetField(FID_ODD_PRICE, price);
    d.SetField(FID_ODD_BID, PriceBelow(d, in.rule, price));
    d.SetField(FID_ODD_ASK, PriceAbove(d, in.rule, price));
    d.SetField(FID_ODD_LAST_VOLUME, shares);
    d.SetField(FID_ODD_VOLUME, total);
    f.dirtyQuote = true;
}

// Computes the fields that follow from others. Advance calls it last, after trades, book and
// status, and only if something changed.
void QuoteService::Derive(Feed& f, int secs) {
    qv::SymbolData& d = *f.data;
    const qv::SymbolStatic& st = d.Static();
    const int32_t price = d.Field(FID_PRICE);
    int total = 0, elapsed = 0;
    if (f.index >= 0) {
        // Trading seconds gone and in total, with breaks left out: for 09:30 to 12:00 and 13:00 to
        // 16:00, 12:30 gives 9000 of 19800. The clamp makes a session not yet begun count 0 and a
        // finished one its full length.
        for (const market::Session& s : exchange_->At(f.index).sessions) {
            total += s.end - s.start;
            elapsed += std::clamp(secs - s.start, 0, s.end - s.start);
        }
    }
    f.up.Derive(elapsed, total);
    // The feed has its dirty flag already when this runs, or a trade was applied, so the flag
    // raised by deriving adds nothing and is dropped.
    f.up.dirtyQuote = false;
    // the underlying of a derivative at the same moment
    if (f.index >= 0) {
        const market::Instrument& in = exchange_->At(f.index);
        if (in.underlying >= 0) {
            auto ut = exchange_->Tape(in.underlying, f.tradeDate);
            if (ut && !ut->trades.empty()) {
                // The underlying is read from its own tape at the same second, not from its store.
                // So the result does not depend on whether the underlying is subscribed or which
                // feed was advanced first.
                int k = ut->TradesUntil(secs);
                int32_t up = k > 0 ? ut->trades[static_cast<size_t>(k - 1)].price : ut->ref;
                d.SetField(FID_UNDERLYING_PRICE, up);
                if (up != market::kNone && ut->ref != market::kNone && ut->ref != 0) {
                    d.SetField(FID_UNDERLYING_CHANGE, up - ut->ref);
                    // In hundredths of a percent: a rise of 50 on a reference of 2000 gives 250,
                    // that is 2.50 %. The product is formed in 64 bits.
                    d.SetField(FID_UNDERLYING_RATIO, static_cast<int32_t>(static_cast<int64_t>(up - ut->ref) * 10000 / ut->ref));
                }
                if (in.kind == market::Kind::Future && up != market::kNone && price != QV_MISSING)
                    d.SetField(FID_MIN_BASIS, BasisAt(f.index, f.tradeDate, secs, price));
            }
        }
    }
    // The settlement price is known only once the last session is over; until then the field stays
    // as SetupDay left it.
    if ((st.symbolType == 6 || st.symbolType == 9) && f.tape && secs >= exchange_->At(f.index).sessions.back().end)
        d.SetField(FID_SETTLEMENT, f.tape->close);
}

// The listed market's and the OTC market's indexes with members (the market
// indexes themselves, the industry indexes, Taiwan 50) are measured against
// the market index of their exchange.
int QuoteService::ShareMarketOf(int index) const {
    // Gives the index of the market index to measure against, or -1 for none. SetupDay stores it
    // for the day, and a value of -1 leaves shareTape empty, so that ApplyShare is not called.
    if (index < 0 || index >= exchange_->Count()) return -1;
    const market::Instrument& in = exchange_->At(index);
    if (in.kind != market::Kind::Index || in.calendar != market::Calendar::Taiwan || in.members.empty()) return -1;
    if (in.symbolType < 2 || in.symbolType > 4) return -1;
    // The market index itself also comes here and is then compared with itself, which gives it the
    // full share once it has traded.
    if (in.exch == 1) return exchange_->Find("TSE.TW");
    if (in.exch == 2) return exchange_->Find("OTC.TW");
    return -1;
}

// Field 159 in hundredths of a percent: the index's traded amount so far
// over what its market index has traded up to the same second.
void QuoteService::ApplyShare(Feed& f, int secs) {
    const market::DayTape& market = *f.shareTape;
    const int n = market.TradesUntil(secs);
    // Fewer trades than already added means that the clock has gone back. The sum cannot be
    // reduced trade by trade from here, so it is started again.
    if (n < f.shareDone) {
        f.shareDone = 0;
        f.shareAmount = 0;
    }
    for (int i = f.shareDone; i < n; ++i) f.shareAmount += market.trades[static_cast<size_t>(i)].volume;
    f.shareDone = n;
    qv::SymbolData& d = *f.data;
    const int32_t own = d.Field(FID_TOTAL_VOLUME);
    int32_t share = QV_MISSING;
    // With 2500 of its own against 10000 the result is 2500, that is 25.00 %. Half the divisor is
    // added for rounding, and 10000 is the ceiling. Before either side has traded there is no
    // share, which is not the same as 0.
    if (own != QV_MISSING && own > 0 && f.shareAmount > 0)
        share = static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(own) * 10000 + f.shareAmount / 2) / f.shareAmount, 10000));
    if (d.Field(FID_FOREIGN_RATIO) != share) {
        d.SetField(FID_FOREIGN_RATIO, share);
        f.dirtyQuote = true;
    }
}

// Brings one feed to the moment now by working through what has happened since the last call. The
// marks in the feed say how far each part has come, so the result does not depend on how often it
// is called. notify only decides whether the feed is put into dirty_.
void QuoteService::Advance(Feed& f, int64_t now, bool notify) {
    if (f.index < 0 && f.alert >= 0) {
        AdvanceAlert(f, now);
    } else if (f.index < 0 && f.special >= 0) {
        AdvanceSpecial(f, now);
    } else if (f.index < 0) {
        AdvanceRanking(f, now);
    } else {
        const IMarket& ex = *exchange_;
        int td = ex.TradeDateAt(f.index, now);
        // The trade date comes from the instrument's own calendar and can change in the evening,
        // well before midnight, where there is an overnight session.
        if (td != f.tradeDate) SetupDay(f, td);
        if (f.tape) {
            const market::DayTape& tape = *f.tape;
            const market::Instrument& in = ex.At(f.index);
            int64_t rel = (now - market::ExchangeMs(td, 0));
            // Seconds from 00:00 of the trade date, rounded down before it too: -500 ms give
            // -((500 + 999) / 1000) = -1. Rounding towards zero would count the last second of the
            // day before as midnight.
            int secs = static_cast<int>(rel >= 0 ? rel / 1000 : -((-rel + 999) / 1000));
            int n = tape.TradesUntil(secs);
            // the pre-opening trials listed as trades come before the day's trades
            if (in.kind == market::Kind::HongKong && !f.trialTradesComplete) ApplyTrialTrades(f, tape, secs);
            // Each trade is applied on its own even when many have piled up, because the
            // equal-weight row and the deal data belong to the single trade and must follow it
            // directly.
            for (int i = f.tradesDone; i < n; ++i) {
                ApplyTrade(f, tape.trades[static_cast<size_t>(i)], td);
                if (in.equalWeightGain > 0) ApplyEqualWeight(f, tape, tape.trades[static_cast<size_t>(i)]);
                if (static_cast<size_t>(i) < f.billDeals.size()) ApplyBillDeal(f, f.billDeals[static_cast<size_t>(i)]);
            }
            bool traded = n > f.tradesDone;
            f.tradesDone = n;
            market::Phase phase = ex.PhaseAt(f.index, td, secs);
            // trial matches come in the auctions; after one, whatever the
            // pumps missed is caught up once
            bool auction = phase == market::Phase::PreOpen || phase == market::Phase::ClosingAuction;
            // The time after which no more trials come: the close when there is a closing auction,
            // otherwise the opening.
            int trialEnd = in.closeAuction != market::kNone ? in.closeTime : in.sessions.front().start;
            // Fetching the trials is repeated only while an auction runs. Outside it the flags
            // allow one more pass after the opening and one after the close, so that trials
            // between two pumps are not lost and quiet hours cost nothing.
            if (in.preOpen != market::kNone && in.kind != market::Kind::Index && phase != market::Phase::BeforeOpen &&
                (auction || f.trialsDone == 0 || (secs >= trialEnd && !f.trialsComplete) ||
                 (secs >= in.sessions.front().start && !f.openTrialsDone))) {
                ApplyTrials(f, tape, secs);
                if (secs >= in.sessions.front().start) f.openTrialsDone = true;
                if (secs >= trialEnd) f.trialsComplete = true;
            }
            if (in.kind != market::Kind::Index && in.kind != market::Kind::Rate && phase != market::Phase::BeforeOpen) {
                int endSecs = in.sessions.back().end;
                // The book is followed until one second after the closing time, so that the state
                // after the closing match is still taken.
                if (in.closeTime != market::kNone && in.closeTime + 1 > endSecs) endSecs = in.closeTime + 1;
                int bookSecs = std::min(secs, endSecs);
                int64_t bucket = bookSecs >= 0 ? bookSecs / 5 : -((-bookSecs + 4) / 5);
                // A new book at most once in five seconds. After the end bookSecs stands still and
                // so does the bucket, which leaves the final book in place.
                if (bucket != f.bookBucket) {
                    f.bookBucket = bucket;
                    market::Book book = ex.BookAt(f.index, tape, bookSecs, n);
                    ApplyBook(f, book, bookSecs);
                    if (in.kind == market::Kind::HongKong) {
                        // The queue is asked for twice, because the step series needs more levels
                        // than the list. Both follow from the same book and second and so fit
                        // together.
                        ApplyBrokers(f, ex.BrokerQueue(f.index, book, td, bookSecs));
                        ApplyBrokerSteps(f, book, ex.BrokerQueue(f.index, book, td, bookSecs, 5), bookSecs);
                    }
                    if (in.symbolType == market::kDealerQuotedSymbolType)
                        ApplyDealerQuotes(f, ex.DealerQuotes(f.index, book, td, bookSecs));
                }
            }
            if (in.symbolType == 2) {
                // The market indexes get their member counts from the statistics rows; the branch
                // below does the same for the other indexes, which have no such rows.
                ApplyIndexStats(f, secs, n, tape);
            } else if (in.kind == market::Kind::Index && !in.members.empty() && phase != market::Phase::BeforeOpen) {
                // the other indexes' member counts, every five seconds as the members trade
                int64_t bucket = secs >= 0 ? secs / 5 : -((-secs + 4) / 5);
                if (bucket != f.statBucket) {
                    f.statBucket = bucket;
                    const market::MemberCounts c = ex.MembersAt(f.index, td, static_cast<int>(bucket * 5));
                    qv::SymbolData& d = *f.data;
                    d.SetField(FID_ADVANCING, c.advancing);
                    d.SetField(FID_DECLINING, c.declining);
                    d.SetField(FID_UNCHANGED, c.unchanged);
                    d.SetField(FID_LIMIT_UP_COUNT, c.limitUp);
                    d.SetField(FID_LIMIT_DOWN_COUNT, c.limitDown);
                    f.dirtyQuote = true;
                }
            }
            if (in.kind == market::Kind::Index && !in.members.empty() && phase != market::Phase::BeforeOpen)
                ApplyMemberStats(f, secs);
            if (in.kind == market::Kind::Index && in.underlying >= 0 && in.product.empty()) ApplyCompanion(f, tape, secs);
            if (in.kind == market::Kind::Stock && in.subType == 0 && in.exch <= 2) ApplyOddLots(f, tape, secs);
            if (f.shareTape) ApplyShare(f, secs);
            // Placed after trades and book, since the locked states depend on both, and before
            // Derive, because a change of status also sets dirtyQuote.
            SetStatus(f, phase, secs);
            if (traded || f.dirtyQuote) Derive(f, secs);
        }
    }
    // With notify off the flags stay raised, and Store clears them. inDirty keeps a feed from
    // entering dirty_ twice, which would matter to Release, as it removes a single entry.
    if (notify && (f.dirtyQuote || f.dirtyKinds || f.reloadKinds) && !f.inDirty) {
        f.inDirty = true;
        dirty_.push_back(&f);
    }
}

// ---- alert symbols ---------------------------------------------------------------------------------

// An alert symbol follows the Taiwan stock calendar: its day's signals are
// read once per trade date and handed out as the clock passes their times.
void QuoteService::AdvanceAlert(Feed& f, int64_t now) {
    // The calendar is taken from the listed market's index, because an alert symbol has no
    // instrument of its own. Without that index the feed stays empty.
    int tse = exchange_->Find("TSE.TW");
    if (tse < 0) return;
    qv::SymbolData& d = *f.data;
    int td = exchange_->TradeDateAt(tse, now);
    if (td != f.tradeDate) {
        f.tradeDate = td;
        d.tradeDate = td;
        d.SetUpAgain();
        d.quoteValid = true;
        // The whole day is fetched at once, including signals still to come; alertsDone separates
        // those already handed out from the rest.
        f.alertEvents = exchange_->AlertEvents(f.alert, td);
        f.alertsDone = 0;
        for (int k : {TICK_SIGNAL_UP, TICK_SIGNAL_DOWN}) {
            if (qv::TickSeries* s = d.Ticks(k)) s->Clear();
            f.reloadKinds |= Bit(k);
        }
        d.SetField(FID_TRADE_DATE, LocalMidnight(td));
    d.SetField(FID_TICK_DATE, td);
        d.SetField(FID_STATUS, QVSTATUS_TRADING);
        f.dirtyQuote = true;
    }
    int64_t rel = now - market::ExchangeMs(td, 0);
    int secs = static_cast<int>(rel >= 0 ? rel / 1000 : -((-rel + 999) / 1000));
    // Stops at the first signal whose time has not come, so the events have to be in order of
    // time. All signals that fell due since the last call are written in one go.
    while (f.alertsDone < f.alertEvents.size() && f.alertEvents[f.alertsDone].secs <= secs) {
        const market::AlertEvent& e = f.alertEvents[f.alertsDone++];
        // An event of a kind without a series is passed over; alertsDone has moved on already, so
        // it does not hold up those behind it.
        qv::TickSeries* s = d.Ticks(e.kind);
        if (!s) continue;
        int32_t* r = s->AppendRow();
        // The columns are used without a test, since CreateFeed gives both signal series all of
        // them. A column taken out there must go here as well.
        r[s->Column(FID_TIME)] = SecsOfDay(e.secs);
        r[s->Column(FID_REF)] = e.ref == market::kNone ? QV_MISSING : e.ref;
        r[s->Column(FID_PRICE)] = e.price == market::kNone ? QV_MISSING : e.price;
        r[s->Column(FID_VOLUME)] = e.volume;
        r[s->Column(FID_TOTAL_VOLUME)] = e.total;
        // 49 and 50 are the characters '1' and '2', the form in which the side is kept in the
        // other series too.
        r[s->Column(FID_SIDE)] = e.side == 1 ? 49 : 50;
        r[s->Column(FID_REF_VOLUME)] = e.avgVolume;
        s->SetText(s->Count() - 1, s->Column(FID_SIGNAL_TARGET), exchange_->At(e.target).id);
        // The quote's time is that of the latest signal, not of the clock, so it stands still
        // while nothing happens.
        d.SetField(FID_TIME, SecsOfDay(e.secs));
        f.dirtyKinds |= Bit(e.kind);
        f.dirtyQuote = true;
    }
}

} // namespace qvq
