#pragma once
// What the futures and options request classes share. They build on the
// stock request bases (tsstock.h): answers read by column tables, the item
// hook run on the copy of each host item that is sent, order records made per
// item and completed from the answer row of the same position, server errors
// copied into those records, and "|"-safe multi-item forms.
#include "../stock/tsstock.h"
#include "tsapi/tsfutrecords.h"

namespace tsfut {

using tsstock::CodeOk;
using tsstock::Dec;
using tsstock::ErrorMark;
using tsstock::Field;
using tsstock::FirstAccount;
using tsstock::Int;
using tsstock::IsYes;
using tsstock::OrZero;
using tsstock::SetField;
using tsstock::SplitInto;
using tsstock::TableBuilder;

// "1" when the text is "Y" in either case, else "0".
CString YesFlag(const char* text);
// Integer of a minus integer of b, as a signed decimal.
CString Minus(const char* a, const char* b);

// An attribute of a row element (empty when absent).
CString Attr(const RAZRowView& row, const char* name);

// Rows by "CreateTime" (date, then time; a text that does not split is 0, 0).
int CompareCreateTime(const RAZRowView& a, const RAZRowView& b);
// Rows by the integers of "TDate", then of "MatchTime".
int CompareFillTime(const RAZRowView& a, const RAZRowView& b);
// The same orders as sort keys read once per row (RowSortKey); return 1.
int CreateTimeKey(const RAZRowView& row, RAZRowKey& key);
int FillTimeKey(const RAZRowView& row, RAZRowKey& key);

// Reads the rows of the first "/Result/Data" with `table` (and `detail` for
// their "Detail/Subrow" children), `request` answering the row hooks, into
// the result's records text; `direction` 1 ascending, -1 descending by the
// request's CompareRows, 0 the answer's order. 0 when the reader fails.
int ReadRows(RAZRequest& request, const RAZRowView& root, RAZResult* result, const ColumnDesc* table,
             const ColumnDesc* detail = nullptr, int direction = 0);

// The position ordering: product types 0 and 3 before 1 and 2, each group by
// "CommID" (byte order); 0 when the first row's product type is in neither
// group.
int ComparePositions(const RAZRowView& a, const RAZRowView& b);
// True when every "Row" of the Data element has a product type of one of the
// two groups: ComparePositions then orders them as PositionKey's keys do.
bool PositionsKeyed(const RAZRowView& data);
// The position ordering as a sort key (the group, then "CommID"); returns 1.
// Only for rows that PositionsKeyed accepts.
int PositionKey(const RAZRowView& row, RAZRowKey& key);

// Work slots of the order acknowledgement rows of the new-order, multi-order
// and multi-cancel pages (the slots after "StateMsg" differ per page).
enum OrderSlot : int {
    kType = 0,
    kMode,
    kIsPreOrder,
    kUpdateTime,
    kProductType,
    kCommID,
    kCommName,
    kBS,
    kCommID2,
    kCommName2,
    kBS2,
    kPriceType,
    kPrice,
    kCreateTime,
    kCond,
    kOffset,
    kQoriginal,
    kQcurrent,
    kQmatched,
    kConfirmTime,
    kCode,
    kCodeMsg,
    kCanCancel,
    kCanModify,
    kSource,
    kOrgID,
    kAvgPrice,
    kState,
    kStateMsg,
};

// Appends the work-slot columns "Type" to "StateMsg" (slots 0 to 28).
void AddOrderSlots(TableBuilder& table);

// The mode-1 completion of a new order's record from its acknowledgement row:
// the whole order as the answer carries it. `multi`: the multi-order form
// (reduced quantity as the plain difference, "Offset" not taken).
void CompleteNewOrder(TSFutOrderRecord& record, RAZRowParser* parser, int cidSlot, bool multi);

} // namespace tsfut

// A futures query. When its answer cannot be read, the records it appended
// while reading are taken back out of the host's list, so that the host never
// holds part of an answer that the call reports as failed.
class TSFutQuery : public TSStockRequest {
public:
    int ParseXmlAnswer(std::string_view answer, RAZResult* result) override;
};

// A plain futures query: one page, one column table, one result row per
// answer row in the server's order.
class TSFutTableQuery : public TSFutQuery {
public:
    TSFutTableQuery(const char* page, const std::vector<ColumnDesc>& table) : page_(page), table_(table) {}
    CString GetPageName() const override { return page_; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return tsfut::ReadRows(*this, root, result, table_.data());
    }

private:
    const char* page_;
    const std::vector<ColumnDesc>& table_;
};

// A futures query whose answer's text is handed to the host whole, in a
// character-data section of the records part.
class TSFutTextQuery : public TSFutQuery {
public:
    explicit TSFutTextQuery(const char* page) : page_(page) {}
    CString GetPageName() const override { return page_; }

protected:
    int ParseRows(const RAZRowView& root, RAZResult* result) override { return ReadWholeText(root, result); }

private:
    const char* page_;
};
