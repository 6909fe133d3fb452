#pragma once
// RAZRowParser: reads the Row elements of an answer's Data element by a column
// table, calls the request's row hooks, optionally sorts the rows and writes
// them as the records (or summary) text of the result XML. Rows are views of
// the parsed answer (razrowview.h): each row's attributes are walked once and
// matched to the table's columns.
#include "tshld/razresult.h"
#include "tshld/razrowview.h"
#include "tshld/razxml.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One column of a table; a table ends with a descriptor whose name is empty.
struct ColumnDesc {
    char name[256];
    int optional;  // 1: may be absent (reads as empty); 0: absence asks the sink
    int column;    // visible column 0 and up, or -1
    int hidden;    // with column -1: hidden slot 0 and up, or -1 (read and dropped)
};

class RAZRowParser;

// The row hooks; the request base implements them.
class ITSRowSink {
public:
    virtual int OnRowBegin(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) = 0;
    virtual int OnRowMissing(const RAZRowView& row, const ColumnDesc& desc, int tag, int rowIndex,
                             RAZRowParser* parser) = 0;
    virtual int OnRowEnd(const RAZRowView& row, int tag, int rowIndex, RAZRowParser* parser) = 0;
    virtual int OnDetailBegin(const RAZRowView& detail, int tag, int rowIndex, int detailIndex,
                              RAZRowParser* parser) = 0;
    virtual int OnDetailMissing(const RAZRowView& detail, const ColumnDesc& desc, int tag,
                                int rowIndex, int detailIndex, RAZRowParser* parser) = 0;
    virtual int OnDetailEnd(const RAZRowView& detail, int tag, int rowIndex, int detailIndex,
                            RAZRowParser* parser) = 0;

protected:
    ~ITSRowSink() = default;
};

// A row's sort key, read once per row: the rows are ordered by `a`, then `b`,
// then `text` byte by byte (null reads as the empty text).
struct RAZRowKey {
    long long a = 0;
    long long b = 0;
    const char* text = nullptr;
};

// Row order for sorting: negative, 0 or positive.
class ITSRowCompare {
public:
    virtual int CompareRows(const int* context, const RAZRowView& a, const RAZRowView& b) = 0;
    // Fills the row's key and returns 1 when rows of this context are ordered
    // by keys; 0 (the default) orders them by CompareRows.
    virtual int RowSortKey(const int* context, const RAZRowView& row, RAZRowKey& key);

protected:
    ~ITSRowCompare() = default;
};

enum : int {
    RAZ_PARSE_NONE = 0,
    RAZ_PARSE_RECORDS = 1,
    RAZ_PARSE_SUMMARY = 2,
};

class RAZRowParser {
public:
    // With `textMode` the parser writes the records text; otherwise it keeps
    // only the arrays and calls the hooks.
    explicit RAZRowParser(int textMode = 1);
    virtual ~RAZRowParser();
    RAZRowParser(const RAZRowParser&) = delete;
    RAZRowParser& operator=(const RAZRowParser&) = delete;

    virtual void SetColumn(int column, const char* text);
    // The texts of the current row (the empty text out of range); valid until
    // the next row or the next SetColumn of a column beyond the row's width.
    // A value read from the answer is copied only when it is asked for.
    virtual const CString& GetColumn(int index) const;
    virtual const CString& GetHidden(int index) const;
    // The same texts without a copy: a value read from the answer straight
    // from the parse, a value a hook set from its slot ("" out of range);
    // valid as long as the references above.
    const char* ColumnText(int index) const { return TextOf(visible_, index); }
    const char* HiddenText(int index) const { return TextOf(hidden_, index); }
    const char* DetailColumnText(int index) const { return TextOf(detailVisible_, index); }
    const char* DetailHiddenText(int index) const { return TextOf(detailHidden_, index); }
    // Hidden values as views, their lengths known from the parse.
    std::string_view HiddenView(int index) const { return ViewOf(hidden_, index); }
    std::string_view DetailHiddenView(int index) const { return ViewOf(detailHidden_, index); }
    virtual void SetDetailColumn(int column, const char* text);
    virtual const CString& GetDetailColumn(int index) const;
    virtual const CString& GetDetailHidden(int index) const;
    virtual void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    virtual RAZResult* GetResult() const { return result_; }
    virtual void AppendColumnsTo(RAZTextList& list) const;

    void SetResult(RAZResult* result) { result_ = result; }
    void SetSort(ITSRowCompare* comparator, int on, int direction);
    // For hooks whose work on a row depends on that row alone: sorted rows
    // (by keys) of a parse without records text into the host's record list
    // are read in the order they lie in the answer, which walks its memory
    // once from start to end, each row's key read with it, and the records
    // they made are then put into the rows' sorted order. The hooks are told
    // each row's index in the answer; the list ends as a read in sorted order
    // leaves it, after a failing row too.
    void SetReadInAnswerOrder(bool on) { answerOrder_ = on; }

    // Parses the rows of the first "Data" child of the answer's Result
    // element with tag 0 (`answer` is the Result element).
    int ParseRows(const RAZRowView& answer, const ColumnDesc* table, ITSRowSink* sink, int mode,
                  const ColumnDesc* detailTable);
    // Parses the "Row" children of a Data element.
    int ParseDataNode(const RAZRowView& data, const ColumnDesc* table, ITSRowSink* sink, int tag, int mode,
                      const ColumnDesc* detailTable);
    const char* GetText();

    // A column table prepared for matching: each attribute name to the first
    // entry of that name (kept from one call to the next for the same table).
    struct Plan;

private:
    using Rows = std::vector<RAZRowView>;
    int ParseRow(const RAZRowView& row, Plan& plan, ITSRowSink* sink, int tag, int index, Plan* detailPlan);
    int ParseDetail(const RAZRowView& detail, Plan& plan, ITSRowSink* sink, int tag, int rowIndex,
                    int detailIndex);
    int Sort(Rows& rows, int tag);
    int ParseInAnswerOrder(const Rows& rows, const RAZRowKey& firstKey, Plan& plan, ITSRowSink* sink, int tag,
                           Plan* detailPlan);
    Plan& PlanFor(const ColumnDesc* table, int slot);

    // A row's texts. A slot read from the answer keeps only the value's
    // place in the parse (`pending`) and is copied into its text the first
    // time a hook asks for it; a slot a hook sets owns its text.
    struct Slots {
        mutable std::vector<CString> texts;
        mutable std::vector<const char*> pending;  // per slot: the value not yet copied, or null
        std::vector<std::uint32_t> lengths;        // per pending slot: its value's length
        bool dirty = false;                        // a hook set a slot since the slots were sized
    };
    // A slot's value without a copy ("" out of range).
    static const char* TextOf(const Slots& v, int index) {
        if (index < 0 || static_cast<size_t>(index) >= v.texts.size())
            return "";
        const size_t i = static_cast<size_t>(index);
        if (const char* pending = v.pending[i])
            return pending;
        return v.texts[i].GetString();
    }
    // The same as a view, its length known without a scan.
    static std::string_view ViewOf(const Slots& v, int index) {
        if (index < 0 || static_cast<size_t>(index) >= v.texts.size())
            return {};
        const size_t i = static_cast<size_t>(index);
        if (const char* pending = v.pending[i])
            return {pending, v.lengths[i]};
        return v.texts[i].str();
    }

    Slots hidden_;
    Slots visible_;
    Slots detailHidden_;
    Slots detailVisible_;
    int textMode_;
    // The records text; a row (and each detail) is written straight into it
    // and cut off again when a hook drops it.
    RAZTextBuffer out_{1024, 1024};
    RAZResult* result_ = nullptr;
    int noDetail_ = 0;
    int rowColumns_ = 0;
    int sortOn_ = 0;
    int direction_ = -1;
    bool answerOrder_ = false;
    ITSRowCompare* comparator_ = nullptr;
    std::unique_ptr<Plan> plans_[2];  // the row table's and the detail table's
};

// Replaces a text that already holds one (the rare case of RAZAssign).
void RAZAssignOver(CString& text, std::string_view value);

// Sets a text from a view (a value of the answer, its length already known).
// A text still empty (a new record's) takes the value by an append, which
// need not allow for the value overlapping the text.
inline void RAZAssign(CString& text, std::string_view value) {
    std::string& s = text.str();
    if (__builtin_expect(!s.empty(), 0)) {
        RAZAssignOver(text, value);
        return;
    }
    s.append(value.data(), value.size());
}

// Largest `column` and `hidden` values of a table (-1 when there are none).
void RAZTableExtent(const ColumnDesc* table, int& maxColumn, int& maxHidden);
