#include "tshld/razrowparser.h"

#include "tshld/razlog.h"

#include "razsame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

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

const CString& Empty() {
    static const CString empty;
    return empty;
}

// A slot's text; a value still pending in the parse is copied now.
template <class Slots>
inline const CString& At(const Slots& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.texts.size())
        return Empty();
    size_t i = static_cast<size_t>(index);
    if (const char* pending = v.pending[i]) {
        v.texts[i].str().assign(pending, v.lengths[i]);
        v.pending[i] = nullptr;
    }
    return v.texts[i];
}

// A slot's value without a copy.
template <class Slots>
inline const char* TextAt(const Slots& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.texts.size())
        return "";
    size_t i = static_cast<size_t>(index);
    if (const char* pending = v.pending[i])
        return pending;
    return v.texts[i].GetString();
}

// The same as a view (its length known without a scan).
template <class Slots>
inline std::string_view ViewAt(const Slots& v, int index) {
    if (index < 0 || static_cast<size_t>(index) >= v.texts.size())
        return {};
    size_t i = static_cast<size_t>(index);
    if (const char* pending = v.pending[i])
        return {pending, v.lengths[i]};
    return v.texts[i].str();
}

// A slot that owns its text (a hook's value).
template <class Slots>
inline void Store(Slots& v, int index, std::string_view text) {
    if (index < 0)
        return;
    size_t i = static_cast<size_t>(index);
    if (i >= v.texts.size()) {
        // The text may be one of the slots (a hook copying a column): copied
        // before the slots move.
        std::string copy(text);
        v.texts.resize(i + 1);
        v.pending.resize(i + 1, nullptr);
        v.lengths.resize(i + 1, 0);
        v.texts[i].str().assign(copy);
        return;
    }
    v.texts[i].str().assign(text.data(), text.size());
    v.pending[i] = nullptr;
}

// A slot read from the answer: the value stays in the parse until asked for
// ("" when the attribute is absent). The slot exists (the table sized it).
template <class Slots>
inline void Keep(Slots& v, int index, const RAZAnswerAttr* attr) {
    const size_t i = static_cast<size_t>(index);
    v.pending[i] = attr ? attr->value : "";
    v.lengths[i] = attr ? attr->valueLength : 0;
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

// Sizes the slots to 0..max, every slot empty (their buffers are kept for
// the next row).
template <class Slots>
inline void Size(Slots& v, int max) {
    size_t n = max >= 0 ? static_cast<size_t>(max) + 1 : 0;
    v.texts.resize(n);
    for (CString& s : v.texts)
        s.Empty();
    v.pending.assign(n, nullptr);
    v.lengths.resize(n);
}

// Appends F<column>='value' straight from a value of the parse, escaped.
inline void AppendField(RAZTextBuffer& out, int column, const RAZAnswerAttr* value) {
    AppendField(out, column, value ? value->Value() : std::string_view());
}

int CompareKeys(const RAZRowKey& x, const RAZRowKey& y) {
    if (x.a != y.a)
        return x.a < y.a ? -1 : 1;
    if (x.b != y.b)
        return x.b < y.b ? -1 : 1;
    if (x.text == y.text)
        return 0;
    int r = std::strcmp(x.text ? x.text : "", y.text ? y.text : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace razrowparser_detail

// A table prepared for one Data block: the row's attributes are walked once,
// each matched to the first table entry of its name. Rows of one block nearly
// always list their attributes in the same order, so the entry found at each
// attribute position is remembered and tried first on the next row (one
// comparison per attribute); otherwise the table is searched.
struct RAZRowParser::Plan {
    const ColumnDesc* table = nullptr;
    std::vector<int> first;            // per entry: the first entry of the same name
    std::vector<const RAZAnswerAttr*> values;  // per first entry: the row's attribute, null when absent
    struct Seen {
        std::string_view name;         // the attribute name last seen at this position
        int entry = -1;                // its first entry, -1 for none
    };
    std::vector<Seen> seen;
    int maxColumn = -1;
    int maxHidden = -1;

    void Prepare(const ColumnDesc* t) {
        table = t;
        first.clear();
        seen.clear();
        size_t n = 0;
        for (const ColumnDesc* d = t; d->name[0]; ++d, ++n) {
            int f = static_cast<int>(n);
            for (size_t k = 0; k < n; ++k)
                if (std::strcmp(t[k].name, d->name) == 0) {
                    f = static_cast<int>(k);
                    break;
                }
            first.push_back(f);
        }
        values.assign(n, nullptr);
        RAZTableExtent(t, maxColumn, maxHidden);
    }

    int Lookup(const char* name) const {
        for (size_t k = 0; k < first.size(); ++k)
            if (first[k] == static_cast<int>(k) && std::strcmp(table[k].name, name) == 0)
                return static_cast<int>(k);
        return -1;
    }

    // Reads the element's attributes into `values`.
    void Read(const RAZRowView& row) {
        std::fill(values.begin(), values.end(), nullptr);
        size_t pos = 0;
        for (const RAZAnswerAttr *a = row.AttrBegin(), *e = row.AttrEnd(); a != e; ++a) {
            if (pos == seen.size())
                seen.emplace_back();
            Seen& s = seen[pos++];
            if (s.name.size() != a->nameLength || !razsame::SameBytes(s.name.data(), a->name, a->nameLength)) {
                s.name = a->Name();
                s.entry = Lookup(a->name);
            }
            if (s.entry >= 0 && !values[static_cast<size_t>(s.entry)])
                values[static_cast<size_t>(s.entry)] = a;  // the first of a repeated name counts
        }
    }

    const RAZAnswerAttr* ValueOf(size_t entry) const { return values[static_cast<size_t>(first[entry])]; }
};

int ITSRowCompare::RowSortKey(const int*, const RAZRowView&, RAZRowKey&) { return 0; }

RAZRowParser::RAZRowParser(int textMode) : textMode_(textMode) {}
RAZRowParser::~RAZRowParser() = default;

void RAZRowParser::SetColumn(int column, const char* text) {
    std::string_view value = razrowparser_detail::View(text);
    if (textMode_ && column >= 0)
        razrowparser_detail::AppendField(out_, column, value);
    razrowparser_detail::Store(visible_, column, value);
}

const CString& RAZRowParser::GetColumn(int index) const { return razrowparser_detail::At(visible_, index); }
const CString& RAZRowParser::GetHidden(int index) const { return razrowparser_detail::At(hidden_, index); }
const char* RAZRowParser::ColumnText(int index) const { return razrowparser_detail::TextAt(visible_, index); }
const char* RAZRowParser::HiddenText(int index) const { return razrowparser_detail::TextAt(hidden_, index); }
const char* RAZRowParser::DetailColumnText(int index) const {
    return razrowparser_detail::TextAt(detailVisible_, index);
}
const char* RAZRowParser::DetailHiddenText(int index) const {
    return razrowparser_detail::TextAt(detailHidden_, index);
}
std::string_view RAZRowParser::HiddenView(int index) const { return razrowparser_detail::ViewAt(hidden_, index); }
std::string_view RAZRowParser::DetailHiddenView(int index) const {
    return razrowparser_detail::ViewAt(detailHidden_, index);
}

void RAZRowParser::SetDetailColumn(int column, const char* text) {
    std::string_view value = razrowparser_detail::View(text);
    if (textMode_ && column >= 0)
        razrowparser_detail::AppendField(out_, column, value);
    razrowparser_detail::Store(detailVisible_, column, value);
}

const CString& RAZRowParser::GetDetailColumn(int index) const {
    return razrowparser_detail::At(detailVisible_, index);
}
const CString& RAZRowParser::GetDetailHidden(int index) const {
    return razrowparser_detail::At(detailHidden_, index);
}

void RAZRowParser::Log(int level, const char* format, ...) {
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    RAZLogQV().WriteText(level, buf);
}

void RAZRowParser::AppendColumnsTo(RAZTextList& list) const {
    for (size_t i = 0; i < visible_.texts.size(); ++i)
        list.push_back(razrowparser_detail::At(visible_, static_cast<int>(i)));
}

void RAZRowParser::SetSort(ITSRowCompare* comparator, int on, int direction) {
    comparator_ = comparator;
    sortOn_ = on;
    direction_ = direction;
}

const char* RAZRowParser::GetText() { return out_.GetText(); }

RAZRowParser::Plan& RAZRowParser::PlanFor(const ColumnDesc* table, int slot) {
    std::unique_ptr<Plan>& p = plans_[slot];
    if (!p)
        p = std::make_unique<Plan>();
    p->Prepare(table);
    return *p;
}

int RAZRowParser::ParseRows(const RAZRowView& answer, const ColumnDesc* table, ITSRowSink* sink, int mode,
                            const ColumnDesc* detailTable) {
    if (answer.IsNull() || !table)
        return 0;
    RAZRowView data = RAZResultData(answer);
    if (data.IsNull())
        return 1;
    return ParseDataNode(data, table, sink, 0, mode, detailTable);
}

int RAZRowParser::Sort(Rows& rows, int tag) {
    if (direction_ != 1 && direction_ != -1)
        return 1;
    ITSRowCompare* cmp = comparator_;
    const int dir = direction_;
    // Every sort is a stable merge sort: O(n log n) whatever the order the
    // rows came in, equal rows keep the server's order, and any comparator is
    // safe. Keys, where the comparer gives them, are read once per row.
    RAZRowKey key;
    if (cmp->RowSortKey(&tag, rows[0], key)) {
        std::vector<RAZRowKey> keys(rows.size());
        keys[0] = key;
        for (size_t i = 1; i < rows.size(); ++i)
            cmp->RowSortKey(&tag, rows[i], keys[i]);
        std::vector<unsigned> order(rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<unsigned>(i);
        std::stable_sort(order.begin(), order.end(), [&keys, dir](unsigned x, unsigned y) {
            int r = razrowparser_detail::CompareKeys(keys[x], keys[y]);
            return dir == 1 ? r < 0 : r > 0;
        });
        Rows sorted;
        sorted.reserve(rows.size());
        for (unsigned i : order)
            sorted.push_back(rows[i]);
        rows.swap(sorted);
        return 1;
    }
    std::stable_sort(rows.begin(), rows.end(), [cmp, dir, &tag](const RAZRowView& a, const RAZRowView& b) {
        int r = cmp->CompareRows(&tag, a, b);
        return dir == 1 ? r < 0 : r > 0;
    });
    return 1;
}

int RAZRowParser::ParseDataNode(const RAZRowView& data, const ColumnDesc* table, ITSRowSink* sink, int tag,
                                int mode, const ColumnDesc* detailTable) {
    if (data.IsNull() || !table)
        return 0;
    if (mode == RAZ_PARSE_NONE)
        return 1;
    if (mode != RAZ_PARSE_RECORDS && mode != RAZ_PARSE_SUMMARY)
        return 0;
    Rows rows;
    for (RAZRowView r = data.Child("Row"); r; r = r.Next("Row"))
        rows.push_back(r);
    if (rows.empty())
        return 1;

    Plan& plan = PlanFor(table, 0);
    Plan* detailPlan = detailTable ? &PlanFor(detailTable, 1) : nullptr;
    razrowparser_detail::Size(visible_, plan.maxColumn);
    razrowparser_detail::Size(hidden_, plan.maxHidden);
    rowColumns_ = plan.maxColumn + 1;

    if (sortOn_ && comparator_ && rows.size() > 1) {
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
            const size_t mark = out_.GetLength();
            if (textMode_)
                out_.Append("<Record ");
            noDetail_ = 1;
            int ok;
            try {
                ok = ParseRow(rows[i], plan, sink, tag, static_cast<int>(i), detailPlan);
            } catch (const std::exception&) {
                if (textMode_) {
                    out_.Truncate(mark);
                    out_.Append("</Records>");
                }
                return 0;
            }
            if (textMode_) {
                if (ok)
                    out_.Append(noDetail_ ? " />" : "</Record>");
                else
                    out_.Truncate(mark);   // a row its hooks dropped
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
        if (textMode_)
            out_.Append("<Summary ");
        noDetail_ = 1;
        if (!ParseRow(rows[0], plan, sink, tag, 0, nullptr)) {
            out_.Reset();
            return 0;
        }
        if (textMode_)
            out_.Append(" />");
        return 1;
    } catch (const std::exception&) {
        out_.Reset();
        return 0;
    }
}

int RAZRowParser::ParseRow(const RAZRowView& row, Plan& plan, ITSRowSink* sink, int tag, int index,
                           Plan* detailPlan) {
    // Columns that a hook set beyond the table on an earlier row never leak
    // into this one.
    razrowparser_detail::Size(visible_, rowColumns_ - 1);
    if (sink && !sink->OnRowBegin(row, tag, index, this))
        return 0;
    plan.Read(row);
    const ColumnDesc* table = plan.table;
    for (size_t e = 0; table[e].name[0]; ++e) {
        const ColumnDesc& d = table[e];
        const RAZAnswerAttr* value = plan.ValueOf(e);
        if (!value && !d.optional) {
            if (!sink || !sink->OnRowMissing(row, d, tag, index, this))
                return 0;
        }
        if (d.column >= 0) {
            if (textMode_)
                razrowparser_detail::AppendField(out_, d.column, value);
            razrowparser_detail::Keep(visible_, d.column, value);
        } else if (d.hidden >= 0) {
            razrowparser_detail::Keep(hidden_, d.hidden, value);
        }
    }
    if (sink && !sink->OnRowEnd(row, tag, index, this))
        return 0;

    if (detailPlan) {
        bool sized = false;
        int j = 0;
        for (RAZRowView group = row.Child("Detail"); group; group = group.Next("Detail")) {
            for (RAZRowView el = group.Child("Subrow"); el; el = el.Next("Subrow"), ++j) {
                if (!sized) {
                    razrowparser_detail::Size(detailVisible_, detailPlan->maxColumn);
                    razrowparser_detail::Size(detailHidden_, detailPlan->maxHidden);
                    sized = true;
                }
                // The detail goes straight after the row's fields (after " >"
                // for the first), and is cut off again when its hooks drop it.
                const size_t mark = out_.GetLength();
                if (textMode_) {
                    if (noDetail_)
                        out_.Append(" >");
                    out_.Append("<Detail ");
                }
                if (!ParseDetail(el, *detailPlan, sink, tag, index, j)) {
                    if (textMode_)
                        out_.Truncate(mark);
                    continue;
                }
                if (textMode_)
                    out_.Append(" />");
                noDetail_ = 0;
            }
        }
    }
    return 1;
}

int RAZRowParser::ParseDetail(const RAZRowView& detail, Plan& plan, ITSRowSink* sink, int tag, int rowIndex,
                              int detailIndex) {
    if (sink && !sink->OnDetailBegin(detail, tag, rowIndex, detailIndex, this))
        return 0;
    plan.Read(detail);
    const ColumnDesc* table = plan.table;
    for (size_t e = 0; table[e].name[0]; ++e) {
        const ColumnDesc& d = table[e];
        const RAZAnswerAttr* value = plan.ValueOf(e);
        if (!value && !d.optional) {
            if (!sink || !sink->OnDetailMissing(detail, d, tag, rowIndex, detailIndex, this))
                return 0;
        }
        if (d.column >= 0) {
            if (textMode_)
                razrowparser_detail::AppendField(out_, d.column, value);
            razrowparser_detail::Keep(detailVisible_, d.column, value);
        } else if (d.hidden >= 0) {
            razrowparser_detail::Keep(detailHidden_, d.hidden, value);
        }
    }
    if (sink && !sink->OnDetailEnd(detail, tag, rowIndex, detailIndex, this))
        return 0;
    return 1;
}
