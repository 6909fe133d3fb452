#pragma once
// Records that the Taiwan stock (and futures) request classes hand to the
// host in its record list, the caller block's `records` (tsobject.h).
//
// Every record is a `TSRecordBase`: texts 1 to 4 (account, error code and
// error message of the record within a multi-item answer, record kind), a
// virtual destructor and two virtual number getters. Members are numbered
// from 1 in declaration order, the base's four texts first, and the host
// reads them by position through Member(n). A record appended to the host's list
// belongs to the host from then on and is deleted through its virtual
// destructor.
//
// Records kept in an order record's detail list (its member 40) derive from
// `TSChildRecordBase` (texts 1 to 3 and a virtual destructor); the order
// record owns its detail list and every record in it.
//
// Defined wholly here (no library code needed), so that the host and the
// library have the same record types.
#include "tsapi/tsobject.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

// The base of every record of the host's record list.
using TSRecordBase = RAZRecord;
// The host's record list: the caller block whose `records` the requests
// append to (at the end only) and read by position.
using TSRecordList = RAZCallerBlock;

// The integer of a text: leading blanks, an optional sign and the leading
// decimal digits; 0 when there are none (64-bit, so no overflow on long
// digit strings that fit; longer ones saturate).
inline long long TSTextInt(const char* text) {
    if (!text)
        return 0;
    // A plain string of up to 18 digits (nearly every value) is read here;
    // anything else (blanks, a sign, longer strings) by the library.
    long long v = 0;
    int n = 0;
    while (n < 18 && text[n] >= '0' && text[n] <= '9') {
        v = v * 10 + (text[n] - '0');
        ++n;
    }
    if (n > 0 && !(text[n] >= '0' && text[n] <= '9'))
        return v;
    return std::strtoll(text, nullptr, 10);
}

// The base of every record kept in an order record's detail list.
class TSChildRecordBase {
public:
    RAZ_RECORD_MEMORY
    TSChildRecordBase() : texts_(3) {}
    virtual ~TSChildRecordBase() = default;
    TSChildRecordBase(const TSChildRecordBase&) = delete;
    TSChildRecordBase& operator=(const TSChildRecordBase&) = delete;

    // Text n (1-based). Throws std::out_of_range for a number the record lacks.
    CString& Member(int n) { return texts_.at(static_cast<size_t>(n - 1)); }
    const CString& Member(int n) const { return texts_.at(static_cast<size_t>(n - 1)); }
    int MemberCount() const { return static_cast<int>(texts_.size()); }

protected:
    explicit TSChildRecordBase(int textCount) : texts_(static_cast<size_t>(textCount < 3 ? 3 : textCount)) {}

private:
    RAZRecordTexts texts_;
};

// An order record's detail list: the records it owns, in arrival order.
using TSDetailList = std::vector<std::unique_ptr<TSChildRecordBase>>;

// A new, empty detail list, with room for the few records an order has.
inline TSDetailList* TSNewDetailList() {
    auto* list = new TSDetailList();
    list->reserve(4);
    return list;
}

// One Taiwan stock order. Texts 1 to 39; member 40 is the detail list
// (`ptr40`, a `TSDetailList*`, null until the first action is attached and
// owned by the record); member 41 (`ptr41`) is never set, read or freed here.
// The first number getter is the creation date (text 18), the second the
// creation time of day (text 19). Quantities are in shares.
class TSOrderRecord : public RAZStockOrderRecord {
public:
    // Member numbers.
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Kind = 4,
        TDate = 5,
        TT = 6,
        StockID = 7,
        BS = 8,
        OT = 9,
        PriceType = 10,
        Price = 11,
        Qoriginal = 12,
        OrderNo = 13,
        Type = 14,
        Qmatched = 15,
        Qcancel = 16,
        Permissions = 17,
        CreateDate = 18,
        CreateClock = 19,
        StateMark = 20,
        State = 21,
        StateMsg = 22,
        OID = 23,
        Source = 24,
        CID = 25,
        Code = 26,
        CodeMsg = 27,
        Qcurrent = 28,
        Qremain = 29,
        PayType = 30,
        AvgPrice = 31,
        UpdateDate = 32,
        UpdateClock = 33,
        Mode = 34,
        Reserved35 = 35,
        PromoteBroker = 36,
        Amt = 37,
        ConfirmDate = 38,
        ConfirmClock = 39,
    };

    TSOrderRecord() = default;
    ~TSOrderRecord() override {
        delete Details();
        ptr40 = nullptr;
    }
    TSOrderRecord(const TSOrderRecord&) = delete;
    TSOrderRecord& operator=(const TSOrderRecord&) = delete;

    // The detail list (member 40); null until the first record is attached.
    TSDetailList* Details() const { return static_cast<TSDetailList*>(ptr40); }
    // Appends a record to the detail list, creating the list first.
    TSChildRecordBase* AddDetail(std::unique_ptr<TSChildRecordBase> record) {
        if (!record)
            return nullptr;
        if (!ptr40)
            ptr40 = TSNewDetailList();
        TSDetailList* list = Details();
        list->push_back(std::move(record));
        return list->back().get();
    }
};

// One action of a stock order (kept in its order record's detail list):
// texts 1 to 23. Text 1 the normalised action code, 2 and 3 the creation date
// and time, 4 to 21 Qcancel, Qcurrent, ODID, TDate, TT, StockID, BS, OT,
// Price, Qmatched, OrderNo, MatchTime, Fee, Tax, OID, OMID, CID, Source as
// they arrived, 22 and 23 the confirmation date and time.
class TSOrderActionRecord : public TSChildRecordBase {
public:
    TSOrderActionRecord() : TSChildRecordBase(23) {}
};

// One stock fill: texts 1 to 23. Text 4 is "1" when the combined trade query
// made it. The first number getter is the fill date (text 15), the second
// the fill time of day (text 16).
class TSMatchRecord : public TSRecordBase {
public:
    TSMatchRecord() : TSRecordBase(23) {}
    long GetDate() const override { return MemberAsNumber(15); }
    long GetTime() const override { return MemberAsNumber(16); }
};

// One stock holding: texts 1 to 42. Texts 8 to 13, 14 to 19 and 20 to 25 are
// the three quantity groups, each Info1 total, net quantity, Info2, Info4,
// Info3 and Info5 totals in this order. Text 4 is "2" when the combined trade
// query made it. Both number getters answer 0.
class TSPositionRecord : public TSRecordBase {
public:
    // First text of quantity group g (1 to 3).
    static constexpr int GroupFirst(int g) { return 8 + (g - 1) * 6; }

    TSPositionRecord() : TSRecordBase(42) {}
};

// One child order of a conditional or SA order: texts 1 to 30, kept in the
// detail list of its TSCondOrderRecord.
class TSChildOrderRecord : public TSChildRecordBase {
public:
    TSChildOrderRecord() : TSChildRecordBase(30) {}
};

// One conditional or SA order that the server keeps and works: texts 1 to 40
// and 42 to 56; member 41 is the detail list of its child orders
// (`Details()`, owned, null until the first child arrives; the text at 41 is
// never used). The first number getter is the creation date (text 21), the
// second the creation time of day (text 22). Quantities are in shares.
class TSCondOrderRecord : public TSRecordBase {
public:
    TSCondOrderRecord() : TSRecordBase(56) {}
    ~TSCondOrderRecord() override { delete details_; }
    TSCondOrderRecord(const TSCondOrderRecord&) = delete;
    TSCondOrderRecord& operator=(const TSCondOrderRecord&) = delete;

    long GetDate() const override { return MemberAsNumber(21); }
    long GetTime() const override { return MemberAsNumber(22); }

    TSDetailList* Details() const { return details_; }
    TSChildRecordBase* AddDetail(std::unique_ptr<TSChildRecordBase> record) {
        if (!record)
            return nullptr;
        if (!details_)
            details_ = TSNewDetailList();
        details_->push_back(std::move(record));
        return details_->back().get();
    }

private:
    TSDetailList* details_ = nullptr;
};
