#pragma once
// RAZRowParser: reads the Row elements of an answer's Data element by a column
// table, calls the request's row hooks, optionally sorts the rows and writes
// them as the records (or summary) text of the result XML.
#include "tshld/razresult.h"
#include "tshld/razxml.h"

#include <cstdarg>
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
    virtual int OnRowBegin(const MSXML2::IXMLDOMElementPtr& row, int tag, int rowIndex, RAZRowParser* parser) = 0;
    virtual int OnRowMissing(const MSXML2::IXMLDOMElementPtr& row, const ColumnDesc& desc, int tag, int rowIndex,
                             RAZRowParser* parser) = 0;
    virtual int OnRowEnd(const MSXML2::IXMLDOMElementPtr& row, int tag, int rowIndex, RAZRowParser* parser) = 0;
    virtual int OnDetailBegin(const MSXML2::IXMLDOMElementPtr& detail, int tag, int rowIndex, int detailIndex,
                              RAZRowParser* parser) = 0;
    virtual int OnDetailMissing(const MSXML2::IXMLDOMElementPtr& detail, const ColumnDesc& desc, int tag,
                                int rowIndex, int detailIndex, RAZRowParser* parser) = 0;
    virtual int OnDetailEnd(const MSXML2::IXMLDOMElementPtr& detail, int tag, int rowIndex, int detailIndex,
                            RAZRowParser* parser) = 0;

protected:
    ~ITSRowSink() = default;
};

// Row order for sorting: negative, 0 or positive.
class ITSRowCompare {
public:
    virtual int CompareRows(const int* context, const MSXML2::IXMLDOMElementPtr& a,
                            const MSXML2::IXMLDOMElementPtr& b) = 0;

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
    virtual CString GetColumn(int index) const;
    virtual CString GetHidden(int index) const;
    virtual void SetDetailColumn(int column, const char* text);
    virtual CString GetDetailColumn(int index) const;
    virtual CString GetDetailHidden(int index) const;
    virtual void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    virtual RAZResult* GetResult() const { return result_; }
    virtual void AppendColumnsTo(RAZTextList& list) const;

    void SetResult(RAZResult* result) { result_ = result; }
    void SetSort(ITSRowCompare* comparator, int on, int direction);

    // Selects "/Result/Data" under the answer node and parses its rows with tag 0.
    int ParseRows(const MSXML2::IXMLDOMNodePtr& answer, const ColumnDesc* table, ITSRowSink* sink, int mode,
                  const ColumnDesc* detailTable);
    int ParseDataNode(const MSXML2::IXMLDOMNodePtr& data, const ColumnDesc* table, ITSRowSink* sink, int tag,
                      int mode, const ColumnDesc* detailTable);
    const char* GetText();

private:
    using Elements = std::vector<MSXML2::IXMLDOMElementPtr>;
    int ParseRow(const MSXML2::IXMLDOMElementPtr& row, const ColumnDesc* table, ITSRowSink* sink, int tag, int index,
                 const ColumnDesc* detailTable);
    int ParseDetail(const MSXML2::IXMLDOMElementPtr& detail, const ColumnDesc* table, ITSRowSink* sink, int tag,
                    int rowIndex, int detailIndex);
    void Sort(Elements& rows, int tag);

    std::vector<CString> hidden_;
    std::vector<CString> visible_;
    std::vector<CString> detailHidden_;
    std::vector<CString> detailVisible_;
    int textMode_;
    RAZTextBuffer out_{1024, 1024};
    RAZTextBuffer row_{1024, 1024};
    RAZTextBuffer detail_{1024, 1024};
    RAZResult* result_ = nullptr;
    int noDetail_ = 0;
    int rowColumns_ = 0;
    int sortOn_ = 0;
    int direction_ = -1;
    ITSRowCompare* comparator_ = nullptr;
};

// Largest `column` and `hidden` values of a table (-1 when there are none).
void RAZTableExtent(const ColumnDesc* table, int& maxColumn, int& maxHidden);
