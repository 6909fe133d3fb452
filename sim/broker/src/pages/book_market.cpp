// What the books of the markets on the simulated exchange share.
#include "book_market.h"

#include "simbroker/store.h"

namespace sim::pages {

int ListedInstrument(const Exchange& ex, const std::string& id, const char* suffix,
                     bool (*accepts)(const Instrument& in, const std::string& id)) {
    if (id.empty())
        return -1;
    int index = ex.Find(id + suffix);
    if (index < 0)
        return -1;
    return accepts(ex.At(index), id) ? index : -1;
}

// Adds the missing decimals as factors of ten: a price with one decimal less than kPriceDecimals
// is multiplied by 10 once, one that has them already stays as it is.
std::int64_t UnitsOf(const Instrument& in, std::int32_t price) {
    std::int64_t units = price;
    for (int d = in.decimals; d < kPriceDecimals; ++d)
        units *= 10;
    return units;
}

int SecsOn(int date, std::int64_t ms) {
    std::int64_t rel = ms - ExchangeMs(date, 0);
    // Division truncates toward zero, so instants before the date's midnight are rounded by hand:
    // -1 ms gives -(1000 / 1000) = -1 and -1001 ms gives -(2000 / 1000) = -2. Plain division would
    // put -1 ms in second 0, after midnight.
    return static_cast<int>(rel >= 0 ? rel / 1000 : -((-rel + 999) / 1000));
}

std::optional<Work> LoadWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId) {
    sqlite::Statement q = db.Query(table.load, static_cast<long long>(orderId));
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    // Columns are read by position, and the optional ones shift those after them, so
    // table.matching and table.took must agree with the columns table.load selects.
    Work w;
    int i = 0;
    w.session.date = static_cast<int>(q.GetInt64(i++));
    w.session.accept = static_cast<int>(q.GetInt64(i++));
    w.session.start = static_cast<int>(q.GetInt64(i++));
    w.session.end = static_cast<int>(q.GetInt64(i++));
    if (table.matching) {
        w.session.matching = static_cast<OrderMatching>(q.GetInt64(i++));
        w.session.period = static_cast<int>(q.GetInt64(i++));
    }
    w.seenMs = q.GetInt64(i++);
    if (table.took)
        w.took = q.GetInt64(i++) != 0;
    return w;
}

// Picks the argument list by the two flags, because the values bound must match the placeholders
// of table.save in number and order; LoadWork reads the same order without the id.
bool SaveWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId, const Work& w) {
    const long long id = static_cast<long long>(orderId), seen = static_cast<long long>(w.seenMs);
    if (table.matching && table.took)
        return db.Execute(table.save, id, w.session.date, w.session.accept, w.session.start, w.session.end,
                          static_cast<int>(w.session.matching), w.session.period, seen, w.took ? 1 : 0);
    if (table.matching)
        return db.Execute(table.save, id, w.session.date, w.session.accept, w.session.start, w.session.end,
                          static_cast<int>(w.session.matching), w.session.period, seen);
    if (table.took)
        return db.Execute(table.save, id, w.session.date, w.session.accept, w.session.start, w.session.end, seen,
                          w.took ? 1 : 0);
    return db.Execute(table.save, id, w.session.date, w.session.accept, w.session.start, w.session.end, seen);
}

bool DropWork(sqlite::Database& db, const WorkTable& table, std::int64_t orderId) {
    return db.Execute(table.drop, static_cast<long long>(orderId));
}

} // namespace sim::pages
