#pragma once
// The combined stock trade query: one answer with blocks of orders (Type 0,
// with their actions), fills (Type 1) and holdings (Type 2), each block
// sorted by itself and turned into records for the host (order records with
// action records, fill records, holding records), text 4 giving the kind.
// No rows go into the result XML.
#include "positions.h"

class TSQueryTradeRequest : public TSStockRequest {
public:
    int IsQueryAllKind() const override { return 1; }

protected:
    // `holdingAccounts`: the holding rows name their account ("AID" after "AMT").
    explicit TSQueryTradeRequest(bool holdingAccounts) : holdingAccounts_(holdingAccounts) {}

    int SortKey(int kind) const override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int kind, int rowIndex, RAZRowParser* parser) override;
    int OnDetailEnd(const RAZRowView& detail, int kind, int rowIndex, int detailIndex,
                    RAZRowParser* parser) override;

private:
    void OrderRow(RAZRowParser* p);
    void FillRow(RAZRowParser* p);
    void HoldingRow(RAZRowParser* p);

    bool holdingAccounts_;
    TSOrderRecord* current_ = nullptr;
};
