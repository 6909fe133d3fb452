#include "hkbatch.h"

#include "tshld/razxml.h"

#include <cstring>
#include <exception>

std::vector<ColumnDesc> HKBuildTable(std::initializer_list<std::pair<const char*, int>> visible,
                                     std::initializer_list<const char*> hidden) {
    std::vector<ColumnDesc> table;
    auto add = [&table](const char* name, int column, int slot) {
        ColumnDesc d{};
        std::strncpy(d.name, name, sizeof d.name - 1);
        d.optional = 1;
        d.column = column;
        d.hidden = slot;
        table.push_back(d);
    };
    for (const auto& v : visible)
        add(v.first, v.second, -1);
    int slot = 0;
    for (const char* h : hidden)
        add(h, -1, slot++);
    ColumnDesc end{};
    end.column = -1;
    end.hidden = -1;
    table.push_back(end);
    return table;
}

int RAZCrossMarketBatch::GroupKind(const RAZRowContext& context) {
    return context.groups && !context.groups->empty() ? (*context.groups)[0].kind : 0;
}

RAZRecord* RAZCrossMarketBatch::StoredOrder(RAZResult* result, int rowIndex) {
    if (!result || rowIndex < 0)
        return nullptr;
    RAZCallerEntry* entry = result->GetCallerEntry(result->GetCurrentEntryIndex());
    if (!entry || static_cast<size_t>(rowIndex) >= entry->records.size())
        return nullptr;
    return entry->records[static_cast<size_t>(rowIndex)].get();
}

bool RAZCrossMarketBatch::AppendToEntry(RAZResult* result, std::unique_ptr<RAZRecord> record) {
    RAZCallerEntry* entry = result ? result->GetCallerEntry(-1) : nullptr;
    if (!entry || !record)
        return false;
    entry->records.push_back(std::move(record));
    return true;
}

void RAZCrossMarketBatch::CopyTexts(RAZRecord& record, const RAZTextList& row, const Copy* copies, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (copies[i].member <= record.MemberCount())
            record.Member(copies[i].member) = hk::TextAt(row, static_cast<size_t>(copies[i].text));
}

bool RAZCrossMarketBatch::SetOutcome(RAZRowParser* parser) {
    bool failed = !parser->GetColumn(1).IsEmpty() || !parser->GetColumn(2).IsEmpty();
    parser->SetColumn(0, failed ? "8200" : "0");
    return failed;
}

void RAZCrossMarketBatch::SetCodeFields(RAZRowParser* parser, const CString& code, const CString& codeMessage) {
    parser->SetColumn(8, !code.IsEmpty() && code != "0" ? "0" : "1");
    parser->SetColumn(9, code);
    parser->SetColumn(10, codeMessage);
}

void RAZCrossMarketBatch::SplitInto(RAZRecord& record, int dateMember, int timeMember, const CString& text) {
    CString date, time;
    if (SplitDateTime(text, date, time)) {
        record.Member(dateMember) = date;
        record.Member(timeMember) = time;
    }
}

CString RAZCrossMarketBatch::MemberOr(const RAZRecord* record, int member) {
    if (!record || member < 1 || member > record->MemberCount())
        return CString();
    return record->Member(member);
}

int RAZCrossMarketBatch::ParseOrderBlocks(const RAZRowView& root, RAZResult* result, const ColumnDesc* const tables[3]) {
    RAZRowParser parser(0);
    parser.SetResult(result);
    long i = 0;
    for (RAZRowView data = RAZResultData(root); data; data = data.Next("Data"), ++i) {
        CString id = data.Attr("id");
        CString mark = data.Attr("mk");
        if (result) {
            result->AddOrderBlock(id, mark);
            result->SetCurrentEntryIndex(static_cast<int>(i));
            RAZCallerBlock* block = result->GetCallerBlock();
            if (block && !block->entries.empty()) {
                RAZCallerEntry* entry = result->GetCallerEntry(static_cast<int>(i));
                entry->text[0] = id;
                entry->text[1] = mark;
            }
        }
        int kind = mark.CompareNoCase("S") == 0 ? 1 : mark.CompareNoCase("F") == 0 ? 2 : mark.CompareNoCase("HK") == 0 ? 3 : 0;
        if (!kind)
            continue;
        // A row that cannot be read fails the call: the host must never take
        // an unread order for an answered one.
        if (!parser.ParseDataNode(data, tables[kind - 1], this, kind, RAZ_PARSE_RECORDS, nullptr))
            return 0;
    }
    return 1;
}

int RAZCrossMarketBatch::FinishRow(int kind, int rowIndex, RAZRowParser* parser) {
    RAZTextList fields;
    parser->AppendColumnsTo(fields);
    RAZResult* result = parser->GetResult();
    if (result)
        if (std::vector<RAZTextList>* records = result->GetLastOrderBlockRecords())
            records->push_back(std::move(fields));
    MergeBatchAnswer(result, rowIndex, parser, kind);
    return 1;
}
