#pragma once
// The host record-list contract as the request classes use it.
//
// The host passes its record list (the caller block, tsobject.h) with a call;
// the service attaches it to the call's RAZResult, where request classes reach
// it while building items and, through the row parser's result, while reading
// rows. Requests only append records to the end of the list and read records
// by position; they never remove, reorder or free entries. Without a list no
// record is made and everything else behaves as usual.
//
// Order requests make one record per input item while the parameters are
// built and complete record i from answer row i (TSOrderRecordCursor below
// keeps where the request's own records start, so that a list that was not
// empty is still completed correctly).
#include "tshld/razresult.h"
#include "tsapi/tsstockrecords.h"

#include <cstddef>
#include <memory>
#include <utility>

// The host's record list of a call, or null when the host passed none.
inline TSRecordList* TSGetRecordList(const RAZResult* result) {
    return result ? result->GetCallerBlock() : nullptr;
}

// Appends a record to the end of the host's list; the host owns it from then
// on. Returns the record, or null (and the record is freed) without a list.
template <class Record>
Record* TSAppendRecord(const RAZResult* result, std::unique_ptr<Record> record) {
    TSRecordList* list = TSGetRecordList(result);
    if (!list || !record)
        return nullptr;
    Record* raw = record.get();
    list->records.push_back(std::unique_ptr<RAZRecord>(record.release()));
    return raw;
}

// The record at a position of the host's list; null without a list or for a
// position outside it.
inline TSRecordBase* TSRecordAt(const RAZResult* result, long long position) {
    TSRecordList* list = TSGetRecordList(result);
    if (!list || position < 0 || static_cast<size_t>(position) >= list->records.size())
        return nullptr;
    return list->records[static_cast<size_t>(position)].get();
}

// Where a request's own records stand in the host's list. An order request
// that built records completes answer row i with its own record i (none for a
// row beyond them); a request that built none (the parse half of the host's
// socket channel, where another request object built them) completes the
// record at list position i, as the host passes an empty list with each call.
class TSOrderRecordCursor {
public:
    // Appends a record made while building an item.
    template <class Record>
    Record* Add(const RAZResult* result, std::unique_ptr<Record> record) {
        TSRecordList* list = TSGetRecordList(result);
        if (!list || !record)
            return nullptr;
        if (count_ == 0)
            first_ = list->records.size();
        ++count_;
        return TSAppendRecord(result, std::move(record));
    }
    // The record that answer row `row` completes, or null.
    TSRecordBase* ForRow(const RAZResult* result, int row) const {
        if (row < 0)
            return nullptr;
        if (count_ == 0)
            return TSRecordAt(result, row);
        if (static_cast<size_t>(row) >= count_)
            return nullptr;
        return TSRecordAt(result, static_cast<long long>(first_ + static_cast<size_t>(row)));
    }
    // The records this request made, in item order.
    size_t Count() const { return count_; }
    size_t First() const { return first_; }

private:
    size_t first_ = 0;
    size_t count_ = 0;
};
