#pragma once
// The cross-market batches (type 6): orders or cancellations of several
// accounts and three markets (kind 1 Taiwan stock "S", kind 2 futures and
// options "F", kind 3 overseas stock "HK") in one POST. The base keeps what
// both classes share: a typed copy of every row in the caller entry of its
// group, the conversion of host codes before the row is written, and the
// answer read as one order block per Data element, whose records complete the
// typed copies.
#include "hkcommon.h"

#include <vector>

class RAZCrossMarketBatch : public RAZRequest {
public:
    int SendsPasswordHash(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1 ? 1 : 0; }
    int AllowsMultiAccount() const override { return 1; }
    int IsTradeRequest() const override { return 1; }
    int HasXmlAnswer() const override { return 1; }

protected:
    // Each class's own hooks: PrepareRow (StoreBatchOrder, then the code
    // conversion of its market), ParseRows (ParseOrderBlocks with its tables)
    // and OnRowEnd (its outcome fields, then FinishRow).
    //
    // Stores the typed copy of a row (as the host gave it) in the current
    // caller entry.
    virtual void StoreBatchOrder(RAZResult* result, const RAZTextList& row, int kind) = 0;
    // Completes stored order `rowIndex` with the answer row; 0 when there is
    // nothing to complete.
    virtual int MergeBatchAnswer(RAZResult* result, int rowIndex, RAZRowParser* parser, int kind) = 0;

    // The market kind of the group being built (its first descriptor).
    static int GroupKind(const RAZRowContext& context);
    // Reads every Data element of the answer as an order block (its id and
    // mark also name the group's caller entry), its rows by the table of its
    // market (tables[0] "S", [1] "F", [2] "HK") with this request as the row
    // sink. 0 when a row cannot be read.
    int ParseOrderBlocks(const RAZRowView& root, RAZResult* result, const ColumnDesc* const tables[3]);
    // Takes the answer row into the current order block and completes its
    // stored order (MergeBatchAnswer). Returns 1.
    int FinishRow(int kind, int rowIndex, RAZRowParser* parser);

    // Record `rowIndex` of the caller entry of the group being read (null
    // when there is none).
    static RAZRecord* StoredOrder(RAZResult* result, int rowIndex);
    // Appends a new typed record to the current (last) caller entry; false
    // when the call has no caller block or entry.
    static bool AppendToEntry(RAZResult* result, std::unique_ptr<RAZRecord> record);
    // Copies row texts into record members by (row index, member) pairs.
    struct Copy {
        int text;
        int member;
    };
    static void CopyTexts(RAZRecord& record, const RAZTextList& row, const Copy* copies, size_t count);
    // F0: "8200" when the row carries ErrCode or ErrMsg, else "0"; returns
    // whether it does.
    static bool SetOutcome(RAZRowParser* parser);
    // F8 to F10 from the row's Code and CodeMsg.
    static void SetCodeFields(RAZRowParser* parser, const CString& code, const CString& codeMessage);
    // Writes the date and the time of a "YYYYMMDD hhmmss" text into two members.
    static void SplitInto(RAZRecord& record, int dateMember, int timeMember, const CString& text);
    // A member of a record, empty for a number the record lacks.
    static CString MemberOr(const RAZRecord* record, int member);
};

// Builds a column table: visible fields as (attribute, field) pairs, then the
// hidden values in slot order.
std::vector<ColumnDesc> HKBuildTable(std::initializer_list<std::pair<const char*, int>> visible,
                                     std::initializer_list<const char*> hidden);
