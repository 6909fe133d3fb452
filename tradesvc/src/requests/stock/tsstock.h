#pragma once
// What the Taiwan stock request classes share: value helpers, the request
// base (XML answers read by a column table into the result, the item hook run
// on the copy of each host item that is sent) and the trade-request base of
// the order classes (records per item, server errors copied into them).
#include "tshld/razfactory.h"
#include "tshld/tsstockrecordlist.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace tsstock {

// Item field i, the empty text beyond the item's end.
const CString& Field(const RAZTextList& row, size_t i);
// Replaces field i when the item has it (a field is never created).
void SetField(RAZTextList& row, size_t i, const CString& text);

// The integer of a text: leading blanks, an optional sign and the leading
// digits; 0 when there are none.
long long Int(const char* text);
CString Dec(long long value);
// a + b, saturated at the ends of the range.
long long SatAdd(long long a, long long b);

// The quantity in shares: for trade types 0 and 2 (the integer of `tt`) the
// quantity is in trading units and is multiplied by the symbol's unit size;
// otherwise it is returned as it is.
CString Shares(const CString& tt, const CString& quantity, const CString& symbol);

// The identifying text of the call's first account (what "u0" carries), empty
// without one.
CString FirstAccount(const RAZRowContext& context);

// "Y" in either case.
bool IsYes(const char* text);
// The text, or "0" when it is empty.
CString OrZero(const CString& text);
// "0" when a result code is set and is not "0", else "1".
CString CodeOk(const CString& code);
// "8200" when an error code or message is set, else "0".
CString ErrorMark(const CString& code, const CString& message);
// The first six characters (all of a shorter text).
CString Left6(const CString& text);
// "1" when the text equals "10" (ignoring case), else "0".
CString ReachFlag(const CString& text);

// Splits "YYYYMMDD HHMMSS" into the two texts; false (both unchanged) for a
// text of another form.
bool SplitInto(const char* text, CString& date, CString& time);
// Compares two rows by the integers of a date and a time.
int CompareDateTimeTexts(const CString& dateA, const CString& timeA, const CString& dateB, const CString& timeB);
// Splits a "YYYYMMDD HHMMSS" text into integers (0 and 0 when it does not split).
void DateTimeKey(const CString& text, long long& date, long long& time);
void DateTimeKey(const char* text, long long& date, long long& time);

// Characters that the wire's code page lacks are written as numeric
// character references ("&#131083;"), so that they reach the server intact
// instead of as "?"; the server reads such references back.
void WireSafe(RAZTextList& row);
// True when a field holds the "|" that joins the fields of an item in the
// multi-item form.
bool HasSeparator(const RAZTextList& row);

// Wraps a text in a character-data section; a "]]>" inside it is split over
// two sections so that the host reads the text unchanged.
CString CData(const CString& text);

// Builds a column table (every column optional), ended by the empty entry.
class TableBuilder {
public:
    // One attribute into output field `field`.
    TableBuilder& Field(const char* name, int field);
    // One attribute into work slot `slot`.
    TableBuilder& Slot(const char* name, int slot);
    // Attributes into consecutive output fields from `first`.
    TableBuilder& Fields(std::initializer_list<const char*> names, int first = 0);
    // Attributes into consecutive work slots from `first`.
    TableBuilder& Slots(std::initializer_list<const char*> names, int first = 0);
    std::vector<ColumnDesc> Done() const;

private:
    std::vector<ColumnDesc> columns_;
};

} // namespace tsstock

class TSStockRequest : public RAZRequest {
public:
    int HasXmlAnswer() const override { return 1; }
    // Compares two rows by the sort key of the read's kind (SortKey).
    int CompareRows(const int* kind, const RAZRowView& a, const RAZRowView& b) override;
    // The key of SortKey, read once per row when rows are sorted.
    int RowSortKey(const int* kind, const RAZRowView& row, RAZRowKey& key) override;
    CString BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca, const RAZRowList* rows,
                        RAZResult* result, int socketFlag) override;
    // Runs BuildItem on the copy of the host's item that is sent, then makes
    // it safe for the wire.
    void PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult* result) final;

protected:
    // What rows of a kind are ordered by.
    enum SortKeyKind : int {
        kNoKey,           // not sorted
        kCreateTimeKey,   // "CreateTime" split into date and time
        kFillTimeKey,     // the integers of "TDate", then of "MatchTime"
        kStockIdKey,      // "StockID", byte by byte
    };
    virtual int SortKey(int kind) const;

    // The class's work on one item before it is sent (records, conversions);
    // `row` holds the host's values.
    virtual void BuildItem(RAZTextList& row, const RAZRowContext& context, RAZResult* result);

    // Reads the rows of the first "/Result/Data" with `table` (and `detail`
    // for "Detail/Subrow" children) into the result's records text; `sort`:
    // 0 document order, 1 ascending, -1 descending by CompareRows.
    int ReadRecords(const RAZRowView& root, RAZResult* result, const ColumnDesc* table,
                    const ColumnDesc* detail = nullptr, int sort = 0);
    // The one row of the first "/Result/Data" as the result's summary text.
    int ReadSummary(const RAZRowView& root, RAZResult* result, const ColumnDesc* table);
    // The "Data" child of the result element, whole, as the result's info.
    int ReadInfoData(const RAZRowView& root, RAZResult* result);
    // The text content of the result element, whole, in a character-data
    // section of the records text.
    int ReadWholeText(const RAZRowView& root, RAZResult* result);

    // Position of the item being built (0 for the first item of the call).
    int itemIndex_ = 0;
};

// The order classes: trade requests to the trade server with the
// certificate block and the password at levels 0 and 1. Records made while
// building are completed from the answer row of the same position; when the
// answer is a server error, the error reaches the records too.
class TSStockTradeRequest : public TSStockRequest {
public:
    int IsTradeRequest() const override { return 1; }
    int NeedsCertificate() const override { return 1; }
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }
    int ParseXmlAnswer(std::string_view answer, RAZResult* result) override;

protected:
    template <class Record>
    Record* RecordForRow(RAZRowParser* parser, int row) const {
        return dynamic_cast<Record*>(cursor_.ForRow(parser ? parser->GetResult() : nullptr, row));
    }

    TSOrderRecordCursor cursor_;
};

// Row comparers by the sort keys above, for classes that compare rows
// themselves.
namespace tsstock {
// By the "CreateTime" attribute (date, then time).
int CompareCreateTime(const RAZRowView& a, const RAZRowView& b);
// By the integers of "TDate", then of "MatchTime".
int CompareFillTime(const RAZRowView& a, const RAZRowView& b);
// By "StockID", byte by byte.
int CompareStockId(const RAZRowView& a, const RAZRowView& b);
} // namespace tsstock
