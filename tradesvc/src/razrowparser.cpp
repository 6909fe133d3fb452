#include "tshld/razrowparser.h"

#include "tshld/razlog.h"

#include <algorithm>
#include <cstdio>
#include <exception>

void RAZTableExtent(const ColumnDesc* table, int& maxColumn, int& maxHidden) {
    maxColumn = -1;
    maxHidden = -1;
    if (!table)
        return;
    for (const ColumnDesc* d = table; d->name[0]; ++d) {
        if (d->column > maxColumn)
            maxColumn = d->column;
        if (d->column < 0 && d->hidden > maxHidden)
            maxHidden = d->hidden;
    }
}

namespace razrowparser_detail {

inline CString At(const std::vector<CString>& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.size())
        return CString();
    return v[static_cast<size_t>(index)];
}

inline void Store(std::vector<CString>& v, int index, std::string_view text) {
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= v.size())
        v.resize(static_cast<size_t>(index) + 1);
    v[static_cast<size_t>(index)].str().assign(text.data(), text.size());
}

inline std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

inline void AppendField(RAZTextBuffer& out, int column, std::string_view text) {
    char buf[24];
    char* p = buf + sizeof buf;
    *--p = '\'';
    *--p = '=';
    unsigned v = static_cast<unsigned>(column);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    *--p = 'F';
    out.Append(p, static_cast<long>(buf + sizeof buf - p));
    XmlEscapeAppend(out, text);
    out.Append("' ", 2);
}

// Sizes the list to slots 0..max, every slot empty (their buffers are kept for
// the next row).
inline void Size(std::vector<CString>& v, int max) {
    v.resize(max >= 0 ? static_cast<size_t>(max) + 1 : 0);
    for (CString& s : v)
        s.Empty();
}

// Reads the attribute into `value` (emptied when absent); true when present.
inline bool ReadAttribute(const MSXML2::IXMLDOMElementPtr& element, const char* name, CString& value) {
    if (element->getAttribute(name, &value) == S_OK)
        return true;
    value.Empty();
    return false;
}

} // namespace razrowparser_detail

RAZRowParser::RAZRowParser(int textMode) : textMode_(textMode) {}
RAZRowParser::~RAZRowParser() = default;

void RAZRowParser::SetColumn(int column, const char* text) {
    std::string_view value = razrowparser_detail::View(text);
    razrowparser_detail::Store(visible_, column, value);
    if (textMode_ && column >= 0)
        razrowparser_detail::AppendField(row_, column, value);
}

CString RAZRowParser::GetColumn(int index) const { return razrowparser_detail::At(visible_, index); }
CString RAZRowParser::GetHidden(int index) const { return razrowparser_detail::At(hidden_, index); }

void RAZRowParser::SetDetailColumn(int column, const char* text) {
    std::string_view value = razrowparser_detail::View(text);
    razrowparser_detail::Store(detailVisible_, column, value);
    if (textMode_ && column >= 0)
        razrowparser_detail::AppendField(detail_, column, value);
}

CString RAZRowParser::GetDetailColumn(int index) const { return razrowparser_detail::At(detailVisible_, index); }
CString RAZRowParser::GetDetailHidden(int index) const { return razrowparser_detail::At(detailHidden_, index); }

void RAZRowParser::Log(int level, const char* format, ...) {
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    RAZLogQV().WriteText(level, buf);
}

void RAZRowParser::AppendColumnsTo(RAZTextList& list) const {
    for (const CString& v : visible_)
        list.push_back(v);
}

void RAZRowParser::SetSort(ITSRowCompare* comparator, int on, int direction) {
    comparator_ = comparator;
    sortOn_ = on;
    direction_ = direction;
}

const char* RAZRowParser::GetText() { return out_.GetText(); }

int RAZRowParser::ParseRows(const MSXML2::IXMLDOMNodePtr& answer, const ColumnDesc* table, ITSRowSink* sink,
                            int mode, const ColumnDesc* detailTable) {
    if (answer == nullptr || !table)
        return 0;
    MSXML2::IXMLDOMNodePtr data;
    try {
        data = answer->selectSingleNode("/Result/Data");
    } catch (const std::exception&) {
        return 0;  // the answer could not be read: an error, never "no rows"
    }
    if (data == nullptr)
        return 1;
    return ParseDataNode(data, table, sink, 0, mode, detailTable);
}

void RAZRowParser::Sort(Elements& rows, int tag) {
    if (direction_ != 1 && direction_ != -1)
        return;
    // A merge sort: O(n log n) whatever the order the rows came in, and safe
    // with any comparator.
    ITSRowCompare* cmp = comparator_;
    int dir = direction_;
    std::stable_sort(rows.begin(), rows.end(),
                     [cmp, dir, &tag](const MSXML2::IXMLDOMElementPtr& a, const MSXML2::IXMLDOMElementPtr& b) {
                         int r = cmp->CompareRows(&tag, a, b);
                         return dir == 1 ? r < 0 : r > 0;
                     });
}

int RAZRowParser::ParseDataNode(const MSXML2::IXMLDOMNodePtr& data, const ColumnDesc* table, ITSRowSink* sink,
                                int tag, int mode, const ColumnDesc* detailTable) {
    if (data == nullptr || !table)
        return 0;
    if (mode == RAZ_PARSE_NONE)
        return 1;
    if (mode != RAZ_PARSE_RECORDS && mode != RAZ_PARSE_SUMMARY)
        return 0;
    Elements rows;
    try {
        MSXML2::IXMLDOMNodeListPtr list = data->selectNodes("Row");
        if (list == nullptr || list->length() == 0)
            return 1;
        long n = list->length();
        rows.reserve(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i) {
            MSXML2::IXMLDOMElementPtr el = list->item(i);
            if (el != nullptr)
                rows.push_back(el);
        }
    } catch (const std::exception&) {
        return 0;  // the rows could not be read: an error, never "no rows"
    }
    if (rows.empty())
        return 1;

    int maxColumn = -1, maxHidden = -1;
    RAZTableExtent(table, maxColumn, maxHidden);
    razrowparser_detail::Size(visible_, maxColumn);
    razrowparser_detail::Size(hidden_, maxHidden);
    rowColumns_ = maxColumn + 1;

    if (sortOn_ && comparator_) {
        try {
            Sort(rows, tag);
        } catch (const std::exception&) {
            return 0;
        }
    }
    if (textMode_)
        out_.Reset();

    if (mode == RAZ_PARSE_RECORDS) {
        if (textMode_)
            out_.Append("<Records>");
        for (size_t i = 0; i < rows.size(); ++i) {
            if (textMode_) {
                row_.Reset();
                row_.Append("<Record ");
            }
            noDetail_ = 1;
            int ok;
            try {
                ok = ParseRow(rows[i], table, sink, tag, static_cast<int>(i), detailTable);
            } catch (const std::exception&) {
                if (textMode_)
                    out_.Append("</Records>");
                return 0;
            }
            if (ok && textMode_) {
                row_.Append(noDetail_ ? " />" : "</Record>");
                out_.Append(row_.View());
            }
        }
        if (textMode_)
            out_.Append("</Records>");
        return 1;
    }

    // Summary: exactly one row.
    if (rows.size() != 1)
        return 1;
    try {
        if (textMode_) {
            row_.Reset();
            row_.Append("<Summary ");
        }
        noDetail_ = 1;
        if (!ParseRow(rows[0], table, sink, tag, 0, nullptr))
            return 0;
        if (textMode_) {
            row_.Append(" />");
            out_.Append(row_.View());
        }
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int RAZRowParser::ParseRow(const MSXML2::IXMLDOMElementPtr& row, const ColumnDesc* table, ITSRowSink* sink, int tag,
                           int index, const ColumnDesc* detailTable) {
    // Columns that a hook set beyond the table on an earlier row never leak
    // into this one.
    razrowparser_detail::Size(visible_, rowColumns_ - 1);
    if (sink && !sink->OnRowBegin(row, tag, index, this))
        return 0;
    CString value;  // one buffer for every attribute of the row
    for (const ColumnDesc* d = table; d->name[0]; ++d) {
        bool present = razrowparser_detail::ReadAttribute(row, d->name, value);
        if (!present && !d->optional) {
            if (!sink || !sink->OnRowMissing(row, *d, tag, index, this))
                return 0;
        }
        if (d->column >= 0)
            SetColumn(d->column, value);
        else if (d->hidden >= 0)
            razrowparser_detail::Store(hidden_, d->hidden, value.str());
    }
    if (sink && !sink->OnRowEnd(row, tag, index, this))
        return 0;

    if (detailTable) {
        MSXML2::IXMLDOMNodeListPtr details;
        try {
            details = row->selectNodes("Detail/Subrow");
        } catch (const std::exception&) {
            details = nullptr;
        }
        if (details != nullptr && details->length() > 0) {
            int maxColumn = -1, maxHidden = -1;
            RAZTableExtent(detailTable, maxColumn, maxHidden);
            razrowparser_detail::Size(detailVisible_, maxColumn);
            razrowparser_detail::Size(detailHidden_, maxHidden);
            long n = details->length();
            for (long j = 0; j < n; ++j) {
                MSXML2::IXMLDOMElementPtr el = details->item(j);
                if (el == nullptr)
                    continue;
                if (textMode_) {
                    detail_.Reset();
                    detail_.Append("<Detail ");
                }
                if (!ParseDetail(el, detailTable, sink, tag, index, static_cast<int>(j)))
                    continue;
                if (textMode_) {
                    if (noDetail_)
                        row_.Append(" >");
                    detail_.Append(" />");
                    row_.Append(detail_.View());
                }
                noDetail_ = 0;
            }
        }
    }
    return 1;
}

int RAZRowParser::ParseDetail(const MSXML2::IXMLDOMElementPtr& detail, const ColumnDesc* table, ITSRowSink* sink,
                              int tag, int rowIndex, int detailIndex) {
    if (sink && !sink->OnDetailBegin(detail, tag, rowIndex, detailIndex, this))
        return 0;
    CString value;
    for (const ColumnDesc* d = table; d->name[0]; ++d) {
        bool present = razrowparser_detail::ReadAttribute(detail, d->name, value);
        if (!present && !d->optional) {
            if (!sink || !sink->OnDetailMissing(detail, *d, tag, rowIndex, detailIndex, this))
                return 0;
        }
        if (d->column >= 0)
            SetDetailColumn(d->column, value);
        else if (d->hidden >= 0)
            razrowparser_detail::Store(detailHidden_, d->hidden, value.str());
    }
    if (sink && !sink->OnDetailEnd(detail, tag, rowIndex, detailIndex, this))
        return 0;
    return 1;
}
