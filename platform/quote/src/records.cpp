// Groups, symbol records, quote lists, background processing, timer events,
// news and rankings of the quote service.
#include "service.h"
#include "win32/encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

namespace qvq {

// Copies UTF-8 text into a fixed field, cut at a character boundary, zero-terminated.
void CopyText(char* dst, size_t size, const std::string& text) {
    win32::CopyUtf8Field(dst, size, text);
}

QVStockNews StockNewsRecord(const std::string& symbolId, const market::NewsItem& n) {
    QVStockNews r{};
    CopyText(r.symbol, sizeof r.symbol, symbolId);
    CopyText(r.provider, sizeof r.provider, n.provider);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", n.date);
    CopyText(r.date, sizeof r.date, buf);
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", n.secs / 3600, n.secs / 60 % 60, n.secs % 60);
    CopyText(r.time, sizeof r.time, buf);
    r.serial = static_cast<int16_t>(n.serial);
    CopyText(r.title, sizeof r.title, n.title);
    return r;
}

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

std::vector<std::string> SplitIds(const char* ids) {
    std::vector<std::string> out;
    if (!ids) return out;
    std::string_view all(ids);
    while (!all.empty()) {
        size_t comma = all.find(',');
        std::string_view one = all.substr(0, comma);
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.front()))) one.remove_prefix(1);
        while (!one.empty() && std::isspace(static_cast<unsigned char>(one.back()))) one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        if (comma == std::string_view::npos) break;
        all.remove_prefix(comma + 1);
    }
    return out;
}

namespace {

uint64_t Bit(int kind) { return 1ULL << static_cast<unsigned>(kind); }

} // namespace

// ---- groups ------------------------------------------------------------------------------------

void QuoteService::BuildGroups() {
    const auto& all = exchange_->Instruments();
    // The place of each group in groups_ by its id (no two groups share one).
    std::unordered_map<std::string, size_t> placeOf;
    placeOf.reserve(128);
    for (size_t i = 0; i < groups_.size(); ++i) placeOf.emplace(groups_[i].id, i);
    auto add = [&](const std::string& id, const std::string& caption, const std::string& parent) -> Group& {
        Group g;
        g.id = id;
        g.caption = caption;
        g.parent = parent;
        groups_.push_back(std::move(g));
        placeOf.emplace(id, groups_.size() - 1);
        if (!parent.empty())
            if (auto p = placeOf.find(parent); p != placeOf.end()) groups_[p->second].children.push_back(id);
        return groups_.back();
    };
    add("TSE", "上市", "");
    add("OTC", "上櫃", "");
    add("EMG", "興櫃", "");
    add("ETF", "指數股票型基金", "");
    add("WRT", "權證", "");
    add("IDX", "指數", "");
    add("FUT", "期貨", "");
    add("OPT", "選擇權", "");
    add("SHA", "滬市A股", "");
    add("SZA", "深市A股", "");
    add("HK", "港股", "");
    add("FX", "外匯", "");
    add("RATE", "票券利率", "");
    auto groupOf = [&](const std::string& id) -> Group* {
        auto p = placeOf.find(id);
        return p == placeOf.end() ? nullptr : &groups_[p->second];
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        int idx = static_cast<int>(i);
        // An option product names its contracts; it is no index of the lists.
        if (in.kind == market::Kind::Index && !in.product.empty()) continue;
        std::string top;
        std::string sub;
        std::string subCaption;
        switch (in.kind) {
        case market::Kind::Stock:
            if (in.subType == 1) { top = "ETF"; break; }
            top = in.exch == 1 ? "TSE" : in.exch == 3 ? "EMG" : in.exch == 8 ? "SHA" : in.exch == 9 ? "SZA" : "OTC";
            sub = top + (in.industryCode < 10 ? "0" : "") + std::to_string(in.industryCode);
            subCaption = in.industry;
            break;
        case market::Kind::Warrant:
            // one sub-group per underlying: the warrants issued on that stock
            top = "WRT";
            if (in.underlying >= 0) {
                const market::Instrument& u = all[static_cast<size_t>(in.underlying)];
                sub = "WRT" + u.code;
                subCaption = u.name + "權證";
            }
            break;
        case market::Kind::Index: top = "IDX"; break;
        case market::Kind::Future:
        case market::Kind::Spread: top = "FUT"; break;
        case market::Kind::Option:
            top = "OPT";
            sub = "OPT" + std::to_string(in.expiry / 100);
            subCaption = "臺指選擇權" + std::to_string(in.expiry / 100 % 100) + "月";
            break;
        case market::Kind::HongKong:
            // Hong Kong shares traded through Shanghai stand with its shares
            if (in.exch == 8) {
                top = "SHA";
                sub = "SHAHK";
                subCaption = in.industry;
                break;
            }
            top = "HK";
            break;
        case market::Kind::Fx: top = "FX"; break;
        case market::Kind::Rate: top = "RATE"; break;
        }
        if (Group* g = groupOf(top)) g->members.push_back(idx);
        if (!sub.empty()) {
            Group* s = groupOf(sub);
            if (!s) s = &add(sub, subCaption, top);
            s->members.push_back(idx);
        }
    }
    // the Hong Kong indexes: the market-wide ones and all of them, two
    // sub-groups of one index group below the market's group
    add("G03010", "港股指數", "HK");
    add("G13010010", "大市指數", "G03010");
    add("G13010015", "全部指數", "G03010");
    // (looked up after both are added: an add may move every group)
    Group& board = *groupOf("G13010010");
    Group& every = *groupOf("G13010015");
    for (const char* id : {"HSI.HK", "GEM.HK"})
        if (int at = exchange_->Find(id); at >= 0) board.members.push_back(at);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == market::Kind::Index && all[i].exch == 12) every.members.push_back(static_cast<int>(i));
    // the Taiwan indexes: the listed market's industry indexes, one
    // sub-group of one index group below the index group
    add("G00010", "台股指數", "IDX");
    Group& industries = add("G10010050", "上市類股指數", "G00010");
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == market::Kind::Index && all[i].exch == 1 && all[i].symbolType == 3 && !all[i].members.empty())
            industries.members.push_back(static_cast<int>(i));
    // the Taiwan index futures and options: one group below the futures
    // group whose two sub-groups hold the index futures and the near-month
    // index options (strikes in order, each call before its put)
    add("G01010", "臺指期權", "FUT");
    add("G11010010", "臺指期貨", "G01010");
    add("G11010110", "臺指選擇權近月", "G01010");
    Group& indexFutures = *groupOf("G11010010");
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == market::Kind::Future && (all[i].product == "TX" || all[i].product == "MTX"))
            indexFutures.members.push_back(static_cast<int>(i));
    int nearExpiry = 0;
    for (const market::Instrument& in : all)
        if (in.kind == market::Kind::Option && in.product == "TXO" && in.expiry > 0 &&
            (nearExpiry == 0 || in.expiry < nearExpiry))
            nearExpiry = in.expiry;
    Group& nearOptions = *groupOf("G11010110");
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == market::Kind::Option && all[i].product == "TXO" && all[i].expiry == nearExpiry)
            nearOptions.members.push_back(static_cast<int>(i));
    // the numbered text pages (group type 7): one top group whose sub-group
    // lists the page symbols, the tree the teletext view finds pages in
    add("PAGE", "資訊頁", "").type = 7;
    Group& text = add("PAGEHK", "港股文字頁", "PAGE");
    text.type = 7;
    for (const market::FixPage& p : exchange_->FixPages())
        if (p.text) text.pages.push_back(p.symbol);
    // the alert categories (group type 12): the Taiwan market's, whose one
    // sub-category holds the alert pseudo-symbols
    add("ALTW", "台灣盤中警示", "").type = 12;
    Group& alerts = add("ALTW01", "個股警示", "ALTW");
    alerts.type = 12;
    for (size_t a = 0; a < exchange_->Alerts().size(); ++a)
        alerts.members.push_back(kAlertBase - static_cast<int>(a));
    // the statistics symbols of the bid/ask pane (group type 4): one group
    // whose sub-groups each hold one market's index
    add("BAS", "委買賣統計", "").type = 4;
    for (const char* market : {"TSE", "OTC"}) {
        const std::string index = std::string(market) + ".TW";
        Group& sub = add(std::string("BAS") + market, std::string(market) == "TSE" ? "集中市場" : "櫃買市場", "BAS");
        sub.type = 4;
        const int at = exchange_->Find(index);
        if (at >= 0) sub.members.push_back(at);
    }
    // the special lists (group type 3): one top group whose sub-groups each
    // hold one pseudo-symbol naming the list's members
    add("SPC", "特殊清單", "").type = 3;
    for (const SpecialList& l : SpecialLists()) {
        const std::string id(l.id);
        Group& sub = add(id.substr(0, id.find('.')), l.name, "SPC");
        sub.type = 3;
        sub.specials.push_back(id);
    }
    // ranking pseudo-symbols of the Shanghai (A) and Shenzhen (B) shares
    const char* kTables[][2] = {{"委買總量排行", "Bid orders ranking"}, {"委賣總量排行", "Ask orders ranking"},
                                {"類股成交值排行", "Industry turnover ranking"},
                                {"單筆刪買排行", "Single bid cancellations"}, {"單筆刪賣排行", "Single ask cancellations"},
                                {"累計刪買排行", "Accumulated bid cancellations"},
                                {"累計刪賣排行", "Accumulated ask cancellations"}};
    for (char e : {'A', 'B'}) {
        std::string ex(1, e);
        rankingIds_["01" + ex + "B.SH"] = {kTables[0][0], kTables[0][1]};
        rankingIds_["01" + ex + "A.SH"] = {kTables[1][0], kTables[1][1]};
        rankingIds_["02" + ex + ".SH"] = {kTables[2][0], kTables[2][1]};
        rankingIds_["03" + ex + "B.SH"] = {kTables[3][0], kTables[3][1]};
        rankingIds_["03" + ex + "A.SH"] = {kTables[4][0], kTables[4][1]};
        rankingIds_["04" + ex + "B.SH"] = {kTables[5][0], kTables[5][1]};
        rankingIds_["04" + ex + "A.SH"] = {kTables[6][0], kTables[6][1]};
    }
}

const Group* QuoteService::FindGroup(std::string_view id) const {
    std::string u = Upper(id);
    for (const Group& g : groups_)
        if (g.id == u) return &g;
    return nullptr;
}

void QuoteService::FillInfo(int index, SymbolInfo& out) const {
    std::memset(&out, 0, sizeof out);
    if (int alert = AlertOf(index); alert >= 0) {
        const market::AlertSymbol& a = exchange_->Alerts()[static_cast<size_t>(alert)];
        out.exchId = 1;
        CopyText(out.id, sizeof out.id, a.id);
        CopyText(out.code2, sizeof out.code2, a.id.substr(0, a.id.find('.')));
        CopyText(out.name, sizeof out.name, a.name);
        return;
    }
    const market::Instrument& in = exchange_->At(index);
    out.exchId = static_cast<int16_t>(in.exch);
    CopyText(out.id, sizeof out.id, in.id);
    CopyText(out.code2, sizeof out.code2, in.code);
    CopyText(out.name, sizeof out.name, in.name);
    out.value = static_cast<int16_t>(in.symbolType);
}

void QuoteService::FillBaseAttr(int index, QVBaseAttr& out) const {
    std::memset(&out, 0, sizeof out);
    FillInfo(index, out.info);
    if (int alert = AlertOf(index); alert >= 0) {
        // an alert's colour class is the direction of its signals
        out.colorClass = static_cast<int16_t>(exchange_->Alerts()[static_cast<size_t>(alert)].direction);
        out.decimals = 2;
        out.lotSize = 1;
        out.ref = out.limitUp = out.limitDown = QV_MISSING;
        return;
    }
    const market::Instrument& in = exchange_->At(index);
    out.colorClass = static_cast<int16_t>(in.kind == market::Kind::Stock ? (in.exch == 1 ? 0 : 1) : 2);
    out.symbolType = static_cast<int16_t>(in.symbolType);
    out.subType = static_cast<int16_t>(in.subType);
    out.decimals = in.decimals;
    out.lotSize = in.kind == market::Kind::HongKong ? in.multiplier : in.volUnit;
    int td = exchange_->TradeDateAt(index, NowMs());
    // the day's reference and limits, without generating the day's trades
    int32_t ref = 0, up = 0, down = 0;
    if (exchange_->DayLimits(index, td, &ref, &up, &down)) {
        out.ref = ref;
        out.limitUp = up;
        out.limitDown = down;
        out.limitDate = td;
    } else {
        out.ref = exchange_->RefPrice(index, td);
        out.limitUp = QV_MISSING;
        out.limitDown = QV_MISSING;
    }
    if (in.underlying >= 0) CopyText(out.underlying, sizeof out.underlying, exchange_->At(in.underlying).id);
    CopyText(out.nameEn, sizeof out.nameEn, in.nameEn);
    CopyText(out.industry, sizeof out.industry, in.industry);
}

// ---- quote lists -----------------------------------------------------------------------------------

int QuoteService::AddQuoteList(const char* ids) {
    std::vector<std::string> held;
    for (const std::string& id : SplitIds(ids))
        if (Acquire(id)) held.push_back(id);
    if (held.empty()) {
        if (!ids || !*ids) lastError = "no symbol given";
        return 0;
    }
    int h = nextList_++;
    lists_.emplace(h, std::move(held));
    return h;
}

bool QuoteService::UpdateQuoteList(int handle, const char* ids) {
    auto it = lists_.find(handle);
    if (it == lists_.end()) return false;
    std::vector<std::string> held;
    for (const std::string& id : SplitIds(ids))
        if (Acquire(id)) held.push_back(id);
    for (const std::string& id : it->second)
        if (auto d = Store(id, false)) Release(d.get());
    it->second = std::move(held);
    return true;
}

bool QuoteService::RemoveQuoteList(int handle) {
    auto it = lists_.find(handle);
    if (it == lists_.end()) return false;
    for (const std::string& id : it->second)
        if (auto d = Store(id, false)) Release(d.get());
    lists_.erase(it);
    return true;
}

// ---- background processing -------------------------------------------------------------------------

int QuoteService::StartBackProc(const char* ids) {
    BackProc p;
    p.handle = nextBackProc_++;
    p.ids = SplitIds(ids);
    backProcs_.push_back(std::move(p));
    return backProcs_.back().handle;
}

bool QuoteService::AbortBackProc(int handle) {
    for (BackProc& p : backProcs_) {
        if (p.handle == handle && !p.aborted) {
            p.aborted = true;
            return true;
        }
    }
    return false;
}

void QuoteService::RunBackProcs() {
    for (auto it = backProcs_.begin(); it != backProcs_.end();) {
        BackProc& p = *it;
        size_t step = 0;
        while (!p.aborted && p.done < p.ids.size() && step < 50) {
            Store(p.ids[p.done], false);
            ++p.done;
            ++step;
        }
        VDSBackProgress rec{static_cast<int32_t>(p.ids.size()), static_cast<int32_t>(p.done), p.handle, 0};
        bool finished = p.aborted || p.done >= p.ids.size();
        rec.finished = finished ? 1 : 0;
        QueueRecord(VDS_BACK_PROGRESS, &rec, sizeof rec);
        if (finished) it = backProcs_.erase(it);
        else ++it;
    }
}

// ---- timer events -------------------------------------------------------------------------------------

int QuoteService::AddTimer(int ms, VDTimerProc proc, void* context) {
    if (ms <= 0 || !proc) return 0;
    int id = nextTimer_++;
    timers_.push_back(Timer{id, ms, NowMs() + ms, proc, context});
    return id;
}

bool QuoteService::RemoveTimer(int id) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void QuoteService::RunTimers(int64_t now) {
    std::vector<int> due;
    for (const Timer& t : timers_)
        if (t.due <= now) due.push_back(t.id);
    for (int id : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;     // removed by an earlier callback
        it->due = now + it->ms;
        VDTimerProc proc = it->proc;
        void* ctx = it->context;
        proc(ctx, id);
    }
}

// ---- news ---------------------------------------------------------------------------------------------

int QuoteService::NewsDate() const { return market::DateOfMs(clock_->NowMs()); }

std::vector<market::NewsItem> QuoteService::NewsUntilNow(int date) {
    std::vector<market::NewsItem> items = exchange_->News(date);
    int64_t now = NowMs();
    if (date == market::DateOfMs(now)) {
        int secs = market::SecsOfMs(now);
        items.erase(std::remove_if(items.begin(), items.end(), [secs](const market::NewsItem& n) { return n.secs > secs; }),
                    items.end());
    } else if (date > market::DateOfMs(now)) {
        items.clear();
    }
    return items;
}

void QuoteService::CheckNews(int64_t now) {
    int date = market::DateOfMs(now);
    if (date != newsDate_) {
        // a new day: every subscribed provider has a new day stream
        if (newsDate_ != 0) {
            for (const std::string& p : newsProviders) {
                QVNewsNotify rec{};
                CopyText(rec.provider, sizeof rec.provider, p);
                std::snprintf(rec.date, sizeof rec.date, "%08d", date);
                QueueRecord(VDS_NEWS_DAYS, &rec, sizeof rec);
            }
        }
        newsDate_ = date;
        newsSeen_ = 0;
        // headlines that appeared before the service looked are not announced again
        newsSeen_ = static_cast<int>(NewsUntilNow(date).size());
        return;
    }
    if (newsCacheDate_ != date) {
        newsCache_ = exchange_->News(date);
        newsCacheDate_ = date;
    }
    const std::vector<market::NewsItem>& cached = newsCache_;
    int secs = market::SecsOfMs(now);
    while (newsSeen_ < static_cast<int>(cached.size()) && cached[static_cast<size_t>(newsSeen_)].secs <= secs) {
        const market::NewsItem& n = cached[static_cast<size_t>(newsSeen_)];
        if (newsProviders.count(n.provider)) {
            QVNewsNotify rec{};
            CopyText(rec.provider, sizeof rec.provider, n.provider);
            std::snprintf(rec.date, sizeof rec.date, "%08d", n.date);
            rec.firstSerial = n.serial;
            rec.count = 1;
            QueueRecord(VDS_NEWS_HEADLINE, &rec, sizeof rec);
        }
        if (n.symbol >= 0) {
            // The symbol's own news changed: the new item, as a listing gives it.
            const QVStockNews rec = StockNewsRecord(exchange_->At(n.symbol).id, n);
            QueueRecord(VDS_STOCK_NEWS, &rec, sizeof rec);
        }
        ++newsSeen_;
    }
}

// ---- rankings -------------------------------------------------------------------------------------------

namespace {

uint64_t RankMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t RankHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// One cancelled order of a share: when, at which price, how many lots.
struct Cancel {
    int secs = 0;
    int32_t price = QV_MISSING;
    int32_t volume = 0;
};

} // namespace

// The cancelled orders of one side of a share's book up to `secs` of the
// day: in every trading minute that had trades, one order in five on each
// side is cancelled, a few ticks away from the minute's last price, of one
// to sixty times the share's usual trade size. Drawn from the share's id,
// the date, the minute and the side, so the same moment gives the same
// cancellations.
static std::vector<Cancel> CancelledOrders(const market::Instrument& in, const market::DayTape& tape, int date, int secs,
                                           bool bid) {
    std::vector<Cancel> out;
    const uint64_t base = RankHash(in.id) ^ (static_cast<uint64_t>(date) << 20) ^ (bid ? 0x5151u : 0xA3A3u);
    for (const market::Bar& m : tape.minutes) {
        int minuteStart = m.secs / 60 * 60;
        if (minuteStart > secs) break;
        uint64_t h = RankMix(base + static_cast<uint64_t>(minuteStart));
        if (h % 5 != 0) continue;
        Cancel c;
        c.secs = minuteStart + static_cast<int>((h >> 8) % 60);
        if (c.secs > secs) continue;
        int ticks = 1 + static_cast<int>((h >> 16) % 4);
        int32_t step = std::max(1, m.close / 1000);
        c.price = m.close + (bid ? -ticks : ticks) * step;
        c.volume = static_cast<int32_t>(std::max(1.0, in.lotsPerTrade * static_cast<double>(1 + (h >> 24) % 60)));
        out.push_back(c);
    }
    return out;
}

// The rankings of the Shanghai (A, exchange 8) and Shenzhen (B, exchange 9)
// shares, replaced every ten seconds: "01xB"/"01xA" the shares with the most
// volume waiting in the bid / ask half of the book (field 51 the lots, 255
// the orders, 150 x 149 the amount in yuan), "03xB"/"03xA" the largest single
// cancelled bid / ask orders of the day (51 the lots, 48 the price, 258 the
// time), "04xB"/"04xA" the shares with the most cancelled bid / ask lots of
// the day (51 the lots, 48 the last price), "02x" the industries by turnover
// (1 the industry code, 51 the turnover in hundreds of yuan, 256 the members,
// whose rows follow in tick kind 28 in the same order, each with its own
// turnover in 51).
void QuoteService::AdvanceRanking(Feed& f, int64_t now) {
    int64_t bucket = now / 10000;
    if (bucket == f.rankBucket) return;
    f.rankBucket = bucket;
    const std::string& id = f.rankId;        // "01AB.SH"
    const int table = std::atoi(id.substr(0, 2).c_str());
    const int exch = id.size() > 2 && id[2] == 'B' ? 9 : 8;
    const bool bid = id.size() > 3 && id[3] == 'B';
    const auto& all = exchange_->Instruments();
    struct Row {
        std::string code, text;
        int32_t price = QV_MISSING, volume = QV_MISSING, orders = QV_MISSING, amount = QV_MISSING,
                scale = QV_MISSING, members = QV_MISSING;
        int64_t key = 0;
        std::vector<std::pair<std::string, int64_t>> shares;   // an industry's members
    };
    std::vector<Row> rows;
    std::map<int, Row> industries;
    int date = 0, secs = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        if (in.kind != market::Kind::Stock || in.exch != exch) continue;
        const int idx = static_cast<int>(i);
        date = exchange_->TradeDateAt(idx, now);
        secs = static_cast<int>((now - market::ExchangeMs(date, 0)) / 1000);
        auto tape = exchange_->Tape(idx, date);
        if (!tape) continue;
        const int done = tape->TradesUntil(secs);
        const int32_t last = done ? tape->trades[static_cast<size_t>(done - 1)].price : tape->ref;
        switch (table) {
        case 1: {
            if (!done) continue;
            market::Book book = exchange_->BookAt(idx, *tape, secs, done);
            Row r;
            r.code = in.code;
            int64_t volume = 0, orders = 0, amount = 0;
            for (const market::BookLevel& l : bid ? book.bid : book.ask) {
                if (l.price == market::kNone || l.volume <= 0) continue;
                volume += l.volume;
                orders += l.orders;
                amount += static_cast<int64_t>(l.price) * l.volume * in.volUnit / 100;
            }
            if (volume == 0) continue;
            r.volume = static_cast<int32_t>(std::min<int64_t>(volume, INT32_MAX));
            r.orders = static_cast<int32_t>(std::min<int64_t>(orders, INT32_MAX));
            r.scale = 1;
            while (amount / r.scale > INT32_MAX) r.scale *= 10;
            r.amount = static_cast<int32_t>(amount / r.scale);
            r.key = volume;
            rows.push_back(std::move(r));
            break;
        }
        case 3:
            for (const Cancel& c : CancelledOrders(in, *tape, date, secs, bid)) {
                Row r;
                r.code = in.code;
                r.price = c.price;
                r.volume = c.volume;
                char t[16];
                std::snprintf(t, sizeof t, "%02d:%02d:%02d", c.secs / 3600, c.secs / 60 % 60, c.secs % 60);
                r.text = t;
                r.key = c.volume;
                rows.push_back(std::move(r));
            }
            break;
        case 4: {
            int64_t sum = 0;
            for (const Cancel& c : CancelledOrders(in, *tape, date, secs, bid)) sum += c.volume;
            if (sum == 0) continue;
            Row r;
            r.code = in.code;
            r.price = last;
            r.volume = static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
            r.key = sum;
            rows.push_back(std::move(r));
            break;
        }
        case 2: {
            int64_t turnover = 0;
            for (int t = 0; t < done; ++t)
                turnover += static_cast<int64_t>(tape->trades[static_cast<size_t>(t)].price) *
                            tape->trades[static_cast<size_t>(t)].volume * in.volUnit / 100;
            Row& g = industries[in.industryCode];
            g.code = std::to_string(in.industryCode);
            g.key += turnover;
            g.shares.emplace_back(in.code, turnover);
            break;
        }
        default: break;
        }
    }
    if (table == 2)
        for (auto& [code, g] : industries) {
            g.volume = static_cast<int32_t>(std::min<int64_t>(g.key / 100, INT32_MAX));
            g.members = static_cast<int32_t>(g.shares.size());
            std::stable_sort(g.shares.begin(), g.shares.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            rows.push_back(std::move(g));
        }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key > b.key; });
    if (rows.size() > 30) rows.resize(30);
    qv::SymbolData& d = *f.data;
    qv::TickSeries* s = d.Ticks(TICK_TRADE);
    s->Clear();
    qv::TickSeries* members = d.Ticks(kTickRankMembers);
    if (members) members->Clear();
    for (const Row& r : rows) {
        int32_t* v = s->AppendRow();
        v[2] = r.price;
        v[3] = r.volume;
        v[4] = r.amount;
        v[5] = r.scale;
        v[6] = r.orders;
        v[7] = r.members;
        s->SetText(s->Count() - 1, 0, r.code);
        s->SetText(s->Count() - 1, 1, r.text);
        if (members)
            for (const auto& [code, turnover] : r.shares) {
                int32_t* m = members->AppendRow();
                m[1] = static_cast<int32_t>(std::min<int64_t>(turnover / 100, INT32_MAX));
                members->SetText(members->Count() - 1, 0, code);
            }
    }
    d.tradeDate = date;
    d.quoteValid = true;
    d.SetField(FID_TIME, ((secs % 86400) + 86400) % 86400);
    f.reloadKinds |= Bit(TICK_TRADE);
    if (members) f.reloadKinds |= Bit(kTickRankMembers);
    f.dirtyQuote = true;
}

// ---- special lists ----------------------------------------------------------------------------

const std::vector<QuoteService::SpecialList>& QuoteService::SpecialLists() {
    static const std::vector<SpecialList> lists = {
        {"SPC01.TW", "漲幅前二十名", "Top 20 gainers", 1},
        {"SPC02.TW", "跌幅前二十名", "Top 20 losers", 2},
        {"SPC03.TW", "成交量前二十名", "Top 20 by volume", 3},
    };
    return lists;
}

int QuoteService::FindSpecial(std::string_view id) {
    const std::string u = Upper(id);
    const auto& lists = SpecialLists();
    for (size_t i = 0; i < lists.size(); ++i)
        if (u == lists[i].id) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> QuoteService::SpecialMembers(int special, int64_t now, int* date, int* secs) const {
    struct Row {
        int index;
        int64_t key;     // change in millionths of the reference, or volume
    };
    std::vector<Row> rows;
    const int rule = SpecialLists()[static_cast<size_t>(special)].rule;
    const auto& all = exchange_->Instruments();
    for (size_t i = 0; i < all.size(); ++i) {
        const market::Instrument& in = all[i];
        if (in.kind != market::Kind::Stock || in.exch != 1 || in.subType != 0) continue;
        const int idx = static_cast<int>(i);
        const int td = exchange_->TradeDateAt(idx, now);
        const int at = static_cast<int>((now - market::ExchangeMs(td, 0)) / 1000);
        auto tape = exchange_->Tape(idx, td);
        if (!tape) continue;
        if (date) *date = td;
        if (secs) *secs = at;
        const int done = tape->TradesUntil(at);
        if (done <= 0) continue;
        int64_t key = 0;
        if (rule == 3) {
            for (int t = 0; t < done; ++t) key += tape->trades[static_cast<size_t>(t)].volume;
        } else {
            if (tape->ref == market::kNone || tape->ref <= 0) continue;
            const int64_t last = tape->trades[static_cast<size_t>(done - 1)].price;
            key = (last - tape->ref) * 1000000 / tape->ref;
            if (rule == 2) key = -key;
        }
        rows.push_back({idx, key});
    }
    // the larger key first; equal keys by the instruments' order
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key > b.key; });
    if (rows.size() > static_cast<size_t>(kSpecialListSize)) rows.resize(static_cast<size_t>(kSpecialListSize));
    std::vector<std::string> ids;
    ids.reserve(rows.size());
    for (const Row& r : rows) ids.push_back(exchange_->At(r.index).id);
    return ids;
}

// A special list's pseudo-symbol, renewed every ten seconds: its tick rows
// of kind 10 are replaced (one reload) when the members changed.
void QuoteService::AdvanceSpecial(Feed& f, int64_t now) {
    const int64_t bucket = now / 10000;
    if (bucket == f.rankBucket) return;
    f.rankBucket = bucket;
    int date = 0, secs = 0;
    std::vector<std::string> members = SpecialMembers(f.special, now, &date, &secs);
    qv::SymbolData& d = *f.data;
    const bool first = !d.quoteValid;
    if (date && date != f.tradeDate) {
        f.tradeDate = date;
        d.tradeDate = date;
        d.SetField(FID_STATUS, QVSTATUS_TRADING);
    }
    d.quoteValid = true;
    if (!first && members == f.specialMembers) return;
    f.specialMembers = std::move(members);
    qv::TickSeries* s = d.Ticks(kTickSpecialMembers);
    s->Clear();
    for (const std::string& id : f.specialMembers) {
        s->AppendRow();
        s->SetText(s->Count() - 1, 0, id);
    }
    d.SetField(FID_TIME, ((secs % 86400) + 86400) % 86400);
    f.reloadKinds |= Bit(kTickSpecialMembers);
    f.dirtyQuote = true;
}

} // namespace qvq
