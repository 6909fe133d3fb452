#pragma once
// Reading records out of the market books' tables, shared by the books of
// every market: the first row or every row of a query turned into records by
// a reader, work run once the tables exist or once an account is open in
// the books, a record kept only when it belongs to one of the caller's
// accounts, and the order look-up by order number or order id.
#include "page_numbers.h"
#include "sqlite/sqlite.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sim::pages {

// Runs `work` on a store's database once `ensureTables` has made the books'
// tables; false when either fails.
template <class Store, class Work>
bool WithTables(Store& store, bool (*ensureTables)(sqlite::Database&), Work&& work) {
    return store.WithDatabase([&](sqlite::Database& db) { return ensureTables(db) && work(db); });
}

// Runs `work` on a store's database once `ensureAccount` has opened the
// account in the market's books (its tables made first); false when either
// fails.
template <class Store, class Work>
bool WithAccount(Store& store, bool (*ensureAccount)(sqlite::Database&, const std::string&),
                 const std::string& accountId, Work&& work) {
    return store.WithDatabase([&](sqlite::Database& db) { return ensureAccount(db, accountId) && work(db); });
}

// The record type a reader makes of a row.
template <class Read>
using RowOf = std::invoke_result_t<Read&, const sqlite::Statement&>;

// The first row of the query as a record, or nothing.
template <class Read, class... A>
std::optional<RowOf<Read>> FirstRow(sqlite::Database& db, std::string_view sql, Read read, const A&... args) {
    sqlite::Statement q = db.Query(sql, args...);
    if (!q || q.Step() != sqlite::StepResult::Row)
        return std::nullopt;
    return read(q);
}

// Every row of the query as records, in the query's order.
template <class Read, class... A>
std::vector<RowOf<Read>> AllRows(sqlite::Database& db, std::string_view sql, Read read, const A&... args) {
    std::vector<RowOf<Read>> out;
    sqlite::Statement q = db.Query(sql, args...);
    while (q && q.Step() == sqlite::StepResult::Row)
        out.push_back(read(q));
    return out;
}

// `row` when its `owner` member names one of `accounts`; nothing otherwise.
template <class Row>
std::optional<Row> OwnedBy(std::optional<Row> row, const std::vector<std::string>& accounts,
                           std::string Row::*owner) {
    if (row && std::find(accounts.begin(), accounts.end(), (*row).*owner) == accounts.end())
        return std::nullopt;
    return row;
}

// The order named by its number, or by its id (a count of at most `idDigits`
// digits) when the number is empty; when both are given they must name the
// same order. `select` ends where a WHERE clause on the order columns
// `o.order_no` and `o.id` can follow.
template <class Read>
std::optional<RowOf<Read>> FindOrderByNumberOrId(sqlite::Database& db, const std::string& select, Read read,
                                                 const std::string& oid, const std::string& orderNo,
                                                 size_t idDigits) {
    std::optional<RowOf<Read>> o;
    std::int64_t id = 0;
    if (!orderNo.empty())
        o = FirstRow(db, select + "WHERE o.order_no = ?", read, orderNo);
    else if (ParseCount(oid, idDigits, id))
        o = FirstRow(db, select + "WHERE o.id = ?", read, static_cast<long long>(id));
    if (o && !oid.empty() && std::to_string(o->id) != oid)
        return std::nullopt;
    return o;
}

} // namespace sim::pages
