#pragma once
// What the stock order classes (new order, change, multi-order, multi-cancel)
// share: the work-slot columns of their answers and the completion of an
// order record from an answer row.
#include "tsstock.h"

namespace tsstock {

// Work slots of an order acknowledgement row.
enum OrderSlot : int {
    kMode = 0,
    kIsPreOrder,
    kUpdateTime,
    kType,
    kCreateTime,
    kTT,
    kOT,
    kClosed,
    kBS,
    kStockID,
    kQoriginal,
    kPrice,
    kPriceType,
    kQcurrent,
    kQnext,
    kQmatched,
    kConfirmTime,
    kCode,
    kCodeMsg,
    kCanCancel,
    kCanModify,
    kSource,
    kPayType,
    kAvgPrice,
    kState,
    kStateMsg,
    // Slot 26 is "PromoteBroker" in new-order answers; "CID" follows it there
    // (27) and takes its place in change and cancel answers (26).
};

// Appends the work-slot columns of a new-order answer (26 to "PromoteBroker",
// 27 to "CID") or of a change/cancel answer (no "PromoteBroker", "CID" in 26).
void AddOrderSlots(TableBuilder& table, bool newOrder);

// F0 of a new order: "Type", or "1"/"0" from "IsPreOrder" when it is empty.
CString NewOrderType(RAZRowParser* parser);

// Completes a new order's record from the row: the mode-1 texts (the order's
// whole state). `qtyDiffOnly`: the cancelled quantity is Qoriginal - Qnext
// whatever the state (multi-order) instead of the state rule.
void CompleteNewOrderState(TSOrderRecord& record, RAZRowParser* parser, bool qtyDiffOnly);

// Completes a changed or cancelled order's record: mode, order type flag,
// update time, and in mode 1 the current quantity, creation time and code.
void CompleteChange(TSOrderRecord& record, RAZRowParser* parser, const CString& type);

// The record of a new order from the host's item (fields: trade type, order
// type, side, symbol, quantity, price type at the given positions).
struct NewOrderFields {
    size_t tt, ot, bs, symbol, qty, priceType;
};
std::unique_ptr<TSOrderRecord> NewOrderRecord(const RAZTextList& row, const NewOrderFields& f);

} // namespace tsstock
