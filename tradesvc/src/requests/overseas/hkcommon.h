#pragma once
// Shared pieces of the overseas (sub-brokerage) request classes: the parse
// call over a column table (optionally sorted), a base for the plain table
// queries, and small text helpers used by the row hooks.
//
// Column tables are arrays of ColumnDesc: {name, optional, column, hidden},
// ended by an entry with an empty name. A visible column is {"TDate", 1, 0, -1};
// a value only the hooks read is {"BS", 1, -1, 0}.
#include "tshld/razrequest.h"

#include <memory>

namespace hk {

// Runs the row parser over the answer's Data rows with `table` and `request`
// as the row sink; with a direction (1 ascending, -1 descending) the rows are
// first sorted by the request's CompareRows. On success the records text goes
// into the result. 0 when the parser fails.
int ParseRecords(RAZRequest& request, const RAZRowView& root, RAZResult* result,
                 const ColumnDesc* table, int direction = 0);

// Appends a typed record to the record list of the host's caller block; the
// record is dropped when the call has no caller block.
void AddTypedRecord(RAZResult* result, std::unique_ptr<RAZRecord> record);

// Text i of a list, empty past its end.
const CString& TextAt(const RAZTextList& list, size_t i);
// Replaces text i (when present) by the server's letters of the host's side code.
void ConvertSide(RAZTextList& row, size_t i);
// The text, or "0" when it is empty.
CString OrZero(const CString& text);
// Whether the text is "Y" (case ignored).
bool IsYes(const CString& text);
// Writes the date and the time of a "YYYYMMDD hhmmss" text into two columns;
// nothing for a text of another form.
void SetDateTimeColumns(RAZRowParser* parser, int dateColumn, int timeColumn, const CString& text);
// Date and time of such a text as decimals (0 and 0 for another form).
void DateTimeNumbers(const CString& text, long& date, long& time);
// An attribute of a row element (empty when absent).
CString RowAttr(const RAZRowView& row, const char* name);

} // namespace hk

// A plain overseas query: one page, one column table, records in answer order.
class RAZHKTableRequest : public RAZRequest {
public:
    RAZHKTableRequest(const char* page, const ColumnDesc* table) : page_(page), table_(table) {}
    CString GetPageName() const override { return page_; }
    int HasXmlAnswer() const override { return 1; }
    int ParseRows(const RAZRowView& root, RAZResult* result) override {
        return hk::ParseRecords(*this, root, result, table_);
    }

private:
    const char* page_;
    const ColumnDesc* table_;
};
