#pragma once
// Stock conditional orders that the server keeps and works: entry, execute,
// cancel and multi-cancel. The records are TSCondOrderRecords; execute,
// cancel and multi-cancel send the item's market as its letter.
#include "tsstock.h"

// "eIOrderSet.aspx" (type 2, sub-command 28): enters one conditional order.
class CPageReq_eIOrderSet : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIOrderSet.aspx"; }
    CString GetApiName() const override { return "eIOrderSet"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
};

// "eIExecute.aspx" (type 2, sub-command 31): has one conditional order
// executed at once; item field 1 the order date, 2 the market, 3 its id.
class CPageReq_eIExecute : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIExecute.aspx"; }
    CString GetApiName() const override { return "eIExecute"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
};

// "eIOrderCancel.aspx" (type 2, sub-command 32): cancels one conditional
// order; item field 1 the market. Keeps no record.
class CPageReq_eIOrderCancel : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIOrderCancel.aspx"; }
    CString GetApiName() const override { return "eIOrderCancel"; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
};

// "eIOrderMultiCancel.aspx" (type 2, sub-command 35): cancels several
// conditional orders; item field 0 the order date, 1 the market, 2 the id.
class CPageReq_eIOrderMultiCancel : public TSStockTradeRequest {
public:
    CString GetPageName() const override { return "eIOrderMultiCancel.aspx"; }
    CString GetApiName() const override { return "eIOrderMultiCancel"; }
    int AllowsMultiAccount() const override { return 1; }
    int HasRowListParams() const override { return 1; }

protected:
    void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result) override;
    int ParseRows(const RAZRowView& root, RAZResult* result) override;
    int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) override;
};
