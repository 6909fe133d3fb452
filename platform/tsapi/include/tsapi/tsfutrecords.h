#pragma once
// Records that the futures and options request classes hand to the host in
// its record list (the caller block's `records`, tsstockrecords.h).
//
// Every record is a `TSRecordBase` (texts 1 to 4: account, error code and
// error message within a multi-item answer, record kind; a virtual destructor
// and two virtual number getters). Members are numbered from 1 in declaration
// order, the base's four texts first, and the host reads the texts by
// position through Member(n). Records kept in an order record's action list or a
// conditional order's child list derive from `TSChildRecordBase` and belong
// to the record that lists them.
//
// Defined wholly here (no library code needed), so that the host and the
// library have the same record types.
#include "tsapi/tsstockrecords.h"

// One futures or options order: texts 1 to 42 and 44 to 46; member 43 is an
// integer (`Reserved43`, 0, never used here; the text slot 43 stays empty);
// member 47 is the action list (`Details()`, owned, null until the first
// action is attached). The first number getter is the creation date (text 23),
// the second the creation time (text 24). Quantities are contracts.
class TSFutOrderRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Kind = 4,
        TDate = 5,
        ProductType = 6,
        CommID = 7,
        CommName = 8,
        BS = 9,
        PriceType = 10,
        Price = 11,
        Qoriginal = 12,
        Offset = 13,
        Cond = 14,
        CommID2 = 15,
        CommName2 = 16,
        BS2 = 17,
        Type = 18,
        OrderNo = 19,
        Qmatched = 20,
        Qcancel = 21,
        Permissions = 22,
        CreateDate = 23,
        CreateClock = 24,
        StateMark = 25,
        State = 26,
        StateMsg = 27,
        OID = 28,
        Source = 29,
        CID = 30,
        Qcurrent = 31,
        Qremain = 32,
        AvgPrice = 33,
        UpdateDate = 34,
        UpdateClock = 35,
        Mode = 36,
        Reserved37 = 37,
        Code = 38,
        CodeMsg = 39,
        Amt = 40,
        ConfirmDate = 41,
        ConfirmClock = 42,
        OrgPrice = 44,
        OrgPriceType = 45,
        OrgCond = 46,
    };

    TSFutOrderRecord() : TSRecordBase(46) {}
    ~TSFutOrderRecord() override { delete details_; }
    TSFutOrderRecord(const TSFutOrderRecord&) = delete;
    TSFutOrderRecord& operator=(const TSFutOrderRecord&) = delete;

    long GetDate() const override { return MemberAsNumber(CreateDate); }
    long GetTime() const override { return MemberAsNumber(CreateClock); }

    // The action list (member 47): TSFutOrderActionRecords in arrival order.
    TSDetailList* Details() const { return details_; }
    TSChildRecordBase* AddDetail(std::unique_ptr<TSChildRecordBase> record) {
        if (!record)
            return nullptr;
        if (!details_)
            details_ = TSNewDetailList();
        details_->push_back(std::move(record));
        return details_->back().get();
    }

    int Reserved43 = 0;

private:
    TSDetailList* details_ = nullptr;
};

// One action of a futures order (placement, change, cancel, fill), kept in its
// order record's action list: texts 1 to 35. Text 1 the action code, 2 and 3
// the creation date and time, 4 Qcancel, 5 Qcurrent, 6 ODID, 7 TDate,
// 8 ProductType, 9 CommID, 10 CommName, 11 side number, 12 PriceMatch,
// 13 QtyMatch, 14 Offset, 15 CommID2, 16 CommName2, 17 second side number,
// 18 PriceMatch2, 19 QtyMatch2, 20 OrderNo, 21 MatchTime, 22 Fee, 23 Tax,
// 24 Currency, 25 OID, 26 OMID, 27 CID, 28 Source, 29 and 30 the
// confirmation date and time, 31 PriceBefore, 32 PriceAfter, 33 PriceType,
// 34 condition code, 35 Price.
class TSFutOrderActionRecord : public TSChildRecordBase {
public:
    enum : int {
        Action = 1,
        CreateDate = 2,
        CreateClock = 3,
        Qcancel = 4,
        Qcurrent = 5,
        ODID = 6,
        TDate = 7,
        ProductType = 8,
        CommID = 9,
        CommName = 10,
        BS = 11,
        PriceMatch = 12,
        QtyMatch = 13,
        Offset = 14,
        CommID2 = 15,
        CommName2 = 16,
        BS2 = 17,
        PriceMatch2 = 18,
        QtyMatch2 = 19,
        OrderNo = 20,
        MatchTime = 21,
        Fee = 22,
        Tax = 23,
        Currency = 24,
        OID = 25,
        OMID = 26,
        CID = 27,
        Source = 28,
        ConfirmDate = 29,
        ConfirmClock = 30,
        PriceBefore = 31,
        PriceAfter = 32,
        PriceType = 33,
        Cond = 34,
        Price = 35,
    };

    TSFutOrderActionRecord() : TSChildRecordBase(35) {}
};

// One futures or options fill: texts 1 to 28. Text 1 AID, 5 TDate,
// 6 ProductType, 7 CommID, 8 CommName, 9 side number, 10 empty, 11 PriceMatch,
// 12 QtyMatch, 13 Offset, 14 Cond, 15 CommID2, 16 CommName2, 17 second side
// number, 18 PriceMatch2, 19 QtyMatch2, 20 OrderNo, 21 MatchTime, 22 Fee,
// 23 Tax, 24 Currency, 25 OID, 26 OMID, 27 Source, 28 CID. Text 4 is "1" when
// the combined trade query made it. The number getters are the trade date
// (text 5) and the match time (text 21).
class TSFutMatchRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Kind = 4,
        TDate = 5,
        ProductType = 6,
        CommID = 7,
        CommName = 8,
        BS = 9,
        Reserved10 = 10,
        PriceMatch = 11,
        QtyMatch = 12,
        Offset = 13,
        Cond = 14,
        CommID2 = 15,
        CommName2 = 16,
        BS2 = 17,
        PriceMatch2 = 18,
        QtyMatch2 = 19,
        OrderNo = 20,
        MatchTime = 21,
        Fee = 22,
        Tax = 23,
        Currency = 24,
        OID = 25,
        OMID = 26,
        Source = 27,
        CID = 28,
    };

    TSFutMatchRecord() : TSRecordBase(28) {}
    long GetDate() const override { return MemberAsNumber(TDate); }
    long GetTime() const override { return MemberAsNumber(MatchTime); }
};

// One open futures or options position line (a contract, or a two-leg
// combination whose second leg has the texts named "...2"): texts 1 to 41.
// Text 5 ProductType, 6 CommID, 7 CommName, 8 side number, 9 CommID2,
// 10 CommName2, 11 second side number, 12 Qty, 13 AvgPrice, 14 Gain,
// 15 RefPrice, 16 deposit, 17 TDate, 18 Qty2, 19 AvgPrice2, 20 Gain2,
// 21 RefPrice2, 22 Deposit2, 23 PreTDate, 24 Cost, 25 Cost2, 26 Currency,
// 27 Symb, 28 Symb2, 29 BQty, 30 SQty, 31 BMQty, 32 SMQty, 33 ChargeQty,
// 34 MixQty, 35 SetQty, 36 CID, 37 Source, 38 CurPrice, 39 Offset,
// 40 OrderNo, 41 OrderNo2. Text 4 is "2" when the combined trade query made
// it. Both number getters answer 0.
class TSFutPositionRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Kind = 4,
        ProductType = 5,
        CommID = 6,
        CommName = 7,
        BS = 8,
        CommID2 = 9,
        CommName2 = 10,
        BS2 = 11,
        Qty = 12,
        AvgPrice = 13,
        Gain = 14,
        RefPrice = 15,
        Deposit = 16,
        TDate = 17,
        Qty2 = 18,
        AvgPrice2 = 19,
        Gain2 = 20,
        RefPrice2 = 21,
        Deposit2 = 22,
        PreTDate = 23,
        Cost = 24,
        Cost2 = 25,
        Currency = 26,
        Symb = 27,
        Symb2 = 28,
        BQty = 29,
        SQty = 30,
        BMQty = 31,
        SMQty = 32,
        ChargeQty = 33,
        MixQty = 34,
        SetQty = 35,
        CID = 36,
        Source = 37,
        CurPrice = 38,
        Offset = 39,
        OrderNo = 40,
        OrderNo2 = 41,
    };

    TSFutPositionRecord() : TSRecordBase(41) {}
};

// One contract's position summary: texts 1 to 27, text 5 + k holding output
// field k of the summary row (5 ProductType, 6 CommID, 7 CommName, 8 side
// number, 9 QtyPreB, 10 QtyPreS, 11 QtyOrderB, 12 QtyOrderS, 13 QtyMatchB,
// 14 QtyMatchS, 15 Qty, 16 AvgCost, 17 Gain, 18 CommID2, 19 CommName2,
// 20 second side number, 21 Qty2, 22 AvgCost2, 23 Gain2, 24 CurPrice,
// 25 Currency, 26 MPrice1, 27 MPrice2). Both number getters answer 0.
class TSFutPositionSumRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        ProductType = 5,
        CommID = 6,
        CommName = 7,
        BS = 8,
        QtyPreB = 9,
        QtyPreS = 10,
        QtyOrderB = 11,
        QtyOrderS = 12,
        QtyMatchB = 13,
        QtyMatchS = 14,
        Qty = 15,
        AvgCost = 16,
        Gain = 17,
        CommID2 = 18,
        CommName2 = 19,
        BS2 = 20,
        Qty2 = 21,
        AvgCost2 = 22,
        Gain2 = 23,
        CurPrice = 24,
        Currency = 25,
        MPrice1 = 26,
        MPrice2 = 27,
    };

    TSFutPositionSumRecord() : TSRecordBase(27) {}
};

// One position total of the combined trade query: texts 1 to 30. Text 4 "3",
// 5 ProductType, 6 CommID, 7 side number, 8 CommLongName, 9 CommName, 10 Qty,
// 11 AvgPrice, 12 Gain, 13 RefPrice, 14 Deposit, 15 CommID2, 16 second side
// number, 17 CommLongName2, 18 CommName2, 19 Qty2, 20 AvgPrice2, 21 Gain2,
// 22 RefPrice2, 23 Deposit2, 24 ChargeQty, 25 MixQty, 26 SetQty, 27 CID,
// 28 Source, 29 Currency, 30 SortKey. Both number getters answer 0.
class TSFutPositionTotalRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Kind = 4,
        ProductType = 5,
        CommID = 6,
        BS = 7,
        CommLongName = 8,
        CommName = 9,
        Qty = 10,
        AvgPrice = 11,
        Gain = 12,
        RefPrice = 13,
        Deposit = 14,
        CommID2 = 15,
        BS2 = 16,
        CommLongName2 = 17,
        CommName2 = 18,
        Qty2 = 19,
        AvgPrice2 = 20,
        Gain2 = 21,
        RefPrice2 = 22,
        Deposit2 = 23,
        ChargeQty = 24,
        MixQty = 25,
        SetQty = 26,
        CID = 27,
        Source = 28,
        Currency = 29,
        SortKey = 30,
    };

    TSFutPositionTotalRecord() : TSRecordBase(30) {}
};

// One child order of a futures conditional order, kept in its conditional
// order's child list: texts 1 to 31 (texts 4 to 31 the child row's "AID",
// "TDate", "OrderNo", "TT", "ProductType", "CommID", "CommName", "BS",
// "CommID2", "CommName2", "BS2", "PriceType", "Price", "CreateTime", "Cond",
// "Offset", "Qoriginal", "Qcurrent", "Qmatched", "ConfirmTime", "Code",
// "CodeMsg", "Source", "OrgID", "UpdateTime", "State", "StateMsg",
// "LastStatus" as they arrived).
class TSFutChildOrderRecord : public TSChildRecordBase {
public:
    enum : int {
        AID = 4,
        TDate = 5,
        OrderNo = 6,
        TT = 7,
        ProductType = 8,
        CommID = 9,
        CommName = 10,
        BS = 11,
        CommID2 = 12,
        CommName2 = 13,
        BS2 = 14,
        PriceType = 15,
        Price = 16,
        CreateTime = 17,
        Cond = 18,
        Offset = 19,
        Qoriginal = 20,
        Qcurrent = 21,
        Qmatched = 22,
        ConfirmTime = 23,
        Code = 24,
        CodeMsg = 25,
        Source = 26,
        OrgID = 27,
        UpdateTime = 28,
        State = 29,
        StateMsg = 30,
        LastStatus = 31,
    };

    TSFutChildOrderRecord() : TSChildRecordBase(31) {}
};

// One futures or options conditional order that the server keeps and works:
// texts 1 to 42 and 44 to 52; member 43 is the child list (`Details()`,
// owned, null until the first child arrives; the text slot 43 stays empty).
// The first number getter is the creation date (text 25), the second the
// creation time (text 26).
class TSFutCondOrderRecord : public TSRecordBase {
public:
    enum : int {
        AID = 1,
        ErrCode = 2,
        ErrMsg = 3,
        Date = 5,
        FromDate = 6,
        EndDate = 7,
        ProductType = 8,
        CommID = 9,
        CommName = 10,
        BS = 11,
        PriceType = 12,
        Price = 13,
        Qoriginal = 14,
        Offset = 15,
        Cond = 16,
        CommID2 = 17,
        CommName2 = 18,
        BS2 = 19,
        PreOrder = 20,
        IOID = 21,
        Qmatched = 22,
        Qcancel = 23,
        Permissions = 24,
        CreateDate = 25,
        CreateClock = 26,
        StateMark = 27,
        State = 28,
        StateMsg = 29,
        Source = 31,
        Qcurrent = 33,
        Qremain = 34,
        AvgPrice = 35,
        UpdateDate = 36,
        UpdateClock = 37,
        TargetTime = 38,
        Mode = 39,
        Code = 41,
        CodeMsg = 42,
        TTime = 44,
        Reach = 45,
        ComparePrice = 46,
        CompareQty = 47,
        TQty = 48,
        TSec = 49,
        Exch = 50,
        Qfail = 51,
        State2 = 52,
    };

    TSFutCondOrderRecord() : TSRecordBase(52) {}
    ~TSFutCondOrderRecord() override { delete details_; }
    TSFutCondOrderRecord(const TSFutCondOrderRecord&) = delete;
    TSFutCondOrderRecord& operator=(const TSFutCondOrderRecord&) = delete;

    long GetDate() const override { return MemberAsNumber(CreateDate); }
    long GetTime() const override { return MemberAsNumber(CreateClock); }

    // The child list (member 43): TSFutChildOrderRecords in arrival order.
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
