#pragma once
// What the stock order queries share: the action (detail) rows of an order.
#include "tsstock.h"

namespace tsstock {

// Detail work slots of an action row of the order status and history queries.
enum ActionSlot : int {
    dAction = 0,
    dCreateTime,
    dQcancel,
    dQcurrent,
    dODID,
    dTDate,
    dTT,
    dStockID,
    dBS,
    dOT,
    dPrice,
    dQmatched,
    dOrderNo,
    dMatchTime,
    dFee,
    dTax,
    dOID,
    dOMID,
    dCID,
    dSource,
    dConfirmTime,
};

// The action table of those queries (21 detail work slots).
const ColumnDesc* ActionTable();

// What the detail fields of an action row hold.
struct ActionFields {
    CString action;        // normalised action code
    CString createDate, createTime;
    CString confirmDate, confirmTime;
};

// Writes detail fields F0 to F10 of an action row (F11, the match time, only
// with `withMatchTime`) and returns what they hold.
ActionFields WriteActionFields(RAZRowParser* parser, bool withMatchTime);

} // namespace tsstock
