#include "hkcommon.h"

#include "tshld/razxml.h"

namespace hk {

int ParseRecords(RAZRequest& request, const RAZRowView& root, RAZResult* result,
                 const ColumnDesc* table, int direction) {
    RAZRowParser parser(1);
    parser.SetResult(result);
    if (direction)
        parser.SetSort(&request, 1, direction);
    if (!parser.ParseRows(root, table, &request, RAZ_PARSE_RECORDS, nullptr))
        return 0;
    if (result)
        result->SetRecordsText(parser.GetText());
    return 1;
}

void AddTypedRecord(RAZResult* result, std::unique_ptr<RAZRecord> record) {
    RAZCallerBlock* block = result ? result->GetCallerBlock() : nullptr;
    if (block && record)
        block->records.push_back(std::move(record));
}

const CString& TextAt(const RAZTextList& list, size_t i) {
    static const CString empty;
    return i < list.size() ? list[i] : empty;
}

void ConvertSide(RAZTextList& row, size_t i) {
    if (i < row.size())
        row[i] = RAZRequest::CodeToSide(row[i]);
}

CString OrZero(const CString& text) { return text.IsEmpty() ? CString("0") : text; }

bool IsYes(const CString& text) { return text == "Y" || text == "y"; }

void SetDateTimeColumns(RAZRowParser* parser, int dateColumn, int timeColumn, const CString& text) {
    CString date, time;
    if (parser && RAZRequest::SplitDateTime(text, date, time)) {
        parser->SetColumn(dateColumn, date);
        parser->SetColumn(timeColumn, time);
    }
}

void DateTimeNumbers(const CString& text, long& date, long& time) {
    CString d, t;
    if (RAZRequest::SplitDateTime(text, d, t)) {
        date = LeadingInt(d);
        time = LeadingInt(t);
    } else {
        date = 0;
        time = 0;
    }
}

CString RowAttr(const RAZRowView& row, const char* name) { return row.Attr(name); }

} // namespace hk
