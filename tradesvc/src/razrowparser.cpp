#include "tshld/razrowparser.h"

#include "tshld/razlog.h"
#include "tsapi/tsobject.h"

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

void RAZAssignOver(CString& text, std::string_view value) { text.str().assign(value.data(), value.size()); }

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
        v.dirty = true;
        return;
    }
    v.texts[i].str().assign(text.data(), text.size());
    v.pending[i] = nullptr;
    v.dirty = true;
}

// A slot read from the answer: the value stays in the parse until asked for
// ("" when the attribute is absent). The slot exists (the table sized it).
template <class Slots>
inline void Keep(Slots& v, int index, const RAZAnswerAttr* attr, const char* text) {
    const size_t i = static_cast<size_t>(index);
    v.pending[i] = attr ? text + attr->valueAt : "";
    v.lengths[i] = attr ? attr->valueLength : 0;
}

// Every slot the steps fill, from the row's attributes at the plan's positions.
template <class Slots, class Step>
inline void KeepAll(Slots& v, const std::vector<Step>& steps, const std::int32_t* pos, const RAZAnswerAttr* attrs,
                    const char* text) {
    const char** pending = v.pending.data();
    std::uint32_t* lengths = v.lengths.data();
    for (const Step& s : steps) {
        const std::int32_t at = pos[s.entry];
        const size_t i = static_cast<size_t>(s.slot);
        if (at >= 0) {
            pending[i] = text + attrs[at].valueAt;
            lengths[i] = attrs[at].valueLength;
        } else {
            pending[i] = "";
            lengths[i] = 0;
        }
    }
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
    v.dirty = false;
}

// Sizes the slots as Size does, unless they are already so and no hook set
// one since: a table's slots are all read again from every row, and the
// others are still empty.
template <class Slots>
inline void Resize(Slots& v, int max) {
    const size_t n = max >= 0 ? static_cast<size_t>(max) + 1 : 0;
    if (v.dirty || v.texts.size() != n)
        Size(v, max);
}

// A value with none of these bytes goes into the records text as it is.
struct XmlSpecialBytes {
    bool table[256] = {};
    constexpr XmlSpecialBytes() {
        for (unsigned char c : {'&', '<', '>', '"', '\''})
            table[c] = true;
    }
};
constexpr XmlSpecialBytes kSpecial;

// Appends F<column>='value' straight from a value of the parse, escaped; the
// prefix "F<column>='" is the table entry's, made once per block.
template <class Prefix>
inline void AppendField(RAZTextBuffer& out, const Prefix& prefix, const RAZAnswerAttr* value, const char* text) {
    const size_t n = value ? value->valueLength : 0;
    // The prefix is copied whole (its 16 bytes) and counted by its length.
    char* w = out.Room(sizeof prefix.text + n + 2);
    std::memcpy(w, prefix.text, sizeof prefix.text);
    size_t i = 0;
    const unsigned char* v = value ? reinterpret_cast<const unsigned char*>(text + value->valueAt) : nullptr;
    while (i < n && !kSpecial.table[v[i]])
        ++i;
    if (i == n) {
        char* t = w + prefix.length;
        if (n)
            std::memcpy(t, v, n);
        t[n] = '\'';
        t[n + 1] = ' ';
        out.Commit(prefix.length + n + 2);
        return;
    }
    out.Commit(prefix.length);
    XmlEscapeAppend(out, value->Value(text));
    out.Append("' ", 2);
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

// A table prepared for one Data block: each table entry is given the position
// of its attribute in the row (the first attribute of its name), or -1 when
// the row lacks it. Rows of one block nearly always list the same attributes
// in the same order; the parse marks such elements with one shape number, so
// the positions are worked out only when a row's shape differs from the row
// before, and a row of the same shape is read without looking at any name.
// When the shape differs, the name seen at each attribute position on the
// row before is tried first (one comparison per attribute), else the table is
// searched.
struct RAZRowParser::Plan {
    const ColumnDesc* table = nullptr;
    std::vector<int> first;            // per entry: the first entry of the same name
    std::vector<std::int32_t> posOf;   // per first entry: the attribute's position, -1 when absent
    std::vector<std::int32_t> pos;     // per entry: posOf of its first entry
    // "F<column>='" of each entry, for the records text.
    struct Prefix {
        char text[16];
        std::uint32_t length;
    };
    std::vector<Prefix> prefixes;
    struct Seen {
        std::string_view name;         // the attribute name last seen at this position
        int entry = -1;                // its first entry, -1 for none
    };
    std::vector<Seen> seen;
    // The entries that fill a slot, in table order (a later entry of the
    // same slot wins, as it does entry by entry): a table of optional
    // entries is read through these alone when no records text is written.
    struct Step {
        std::int32_t entry;
        std::int32_t slot;
    };
    std::vector<Step> hiddenSteps;
    std::vector<Step> visibleSteps;
    bool allOptional = true;
    std::uint32_t shape = 0;           // the shape the positions are for (0: none yet)
    int maxColumn = -1;
    int maxHidden = -1;

    void Prepare(const ColumnDesc* t) {
        table = t;
        first.clear();
        seen.clear();
        prefixes.clear();
        hiddenSteps.clear();
        visibleSteps.clear();
        allOptional = true;
        shape = 0;
        size_t n = 0;
        for (const ColumnDesc* d = t; d->name[0]; ++d, ++n) {
            int f = static_cast<int>(n);
            for (size_t k = 0; k < n; ++k)
                if (std::strcmp(t[k].name, d->name) == 0) {
                    f = static_cast<int>(k);
                    break;
                }
            first.push_back(f);
            Prefix p{};
            if (d->column >= 0) {
                char* e = p.text + sizeof p.text;
                char* b = e;
                *--b = '\'';
                *--b = '=';
                unsigned v = static_cast<unsigned>(d->column);
                do {
                    *--b = static_cast<char>('0' + v % 10);
                    v /= 10;
                } while (v);
                *--b = 'F';
                p.length = static_cast<std::uint32_t>(e - b);
                std::memmove(p.text, b, p.length);
            }
            prefixes.push_back(p);
            if (d->column >= 0)
                visibleSteps.push_back(Step{static_cast<std::int32_t>(n), d->column});
            else if (d->hidden >= 0)
                hiddenSteps.push_back(Step{static_cast<std::int32_t>(n), d->hidden});
            if (!d->optional)
                allOptional = false;
        }
        posOf.assign(n, -1);
        pos.assign(n, -1);
        RAZTableExtent(t, maxColumn, maxHidden);
    }

    int Lookup(const char* name) const {
        for (size_t k = 0; k < first.size(); ++k)
            if (first[k] == static_cast<int>(k) && std::strcmp(table[k].name, name) == 0)
                return static_cast<int>(k);
        return -1;
    }

    // Makes `pos` fit the element's attributes.
    void Read(const RAZRowView& row) {
        const std::uint32_t s = row.Node()->shape;
        if (s && s == shape)
            return;
        Match(row);
        shape = s;
    }

    void Match(const RAZRowView& row) {
        std::fill(posOf.begin(), posOf.end(), -1);
        size_t at = 0;
        const char* text = row.Text();
        for (const RAZAnswerAttr *b = row.AttrBegin(), *a = b, *e = row.AttrEnd(); a != e; ++a) {
            if (at == seen.size())
                seen.emplace_back();
            Seen& s = seen[at++];
            const std::string_view name = a->Name(text);
            if (s.name.size() != name.size() || !razsame::SameBytes(s.name.data(), name.data(), name.size())) {
                s.name = name;
                s.entry = Lookup(name.data());
            }
            if (s.entry >= 0 && posOf[static_cast<size_t>(s.entry)] < 0)
                posOf[static_cast<size_t>(s.entry)] = static_cast<std::int32_t>(a - b);  // the first of a repeated name counts
        }
        for (size_t k = 0; k < pos.size(); ++k)
            pos[k] = posOf[static_cast<size_t>(first[k])];
    }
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

namespace {

// The rows' order by their keys: a stable sort of their indexes. Rows the
// server already lists in that order (no key sorts before the one ahead of
// it) keep their order, and rows it lists in exactly the opposite one (every
// key sorts before the one ahead of it, so no two are equal) are turned
// round, without a sort: the stable sort gives the same order for both.
std::vector<unsigned> KeyOrder(const std::vector<RAZRowKey>& keys, int dir) {
    const size_t n = keys.size();
    std::vector<unsigned> order(n);
    auto before = [&keys, dir](size_t x, size_t y) {
        int r = razrowparser_detail::CompareKeys(keys[x], keys[y]);
        return dir == 1 ? r < 0 : r > 0;
    };
    size_t ordered = 1;
    while (ordered < n && !before(ordered, ordered - 1))
        ++ordered;
    if (ordered >= n) {
        for (size_t i = 0; i < n; ++i)
            order[i] = static_cast<unsigned>(i);
        return order;
    }
    if (ordered == 1) {
        size_t reversed = 1;
        while (reversed < n && before(reversed, reversed - 1))
            ++reversed;
        if (reversed == n) {
            for (size_t i = 0; i < n; ++i)
                order[i] = static_cast<unsigned>(n - 1 - i);
            return order;
        }
    }
    for (size_t i = 0; i < n; ++i)
        order[i] = static_cast<unsigned>(i);
    std::stable_sort(order.begin(), order.end(), [&before](unsigned x, unsigned y) { return before(x, y); });
    return order;
}

} // namespace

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
        const std::vector<unsigned> order = KeyOrder(keys, dir);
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
    Rows rows;
    for (RAZRowView r = data.Child("Row"); r; r = r.Next("Row"))
        rows.push_back(r);
    if (rows.empty())
        return 1;
    if (mode != RAZ_PARSE_RECORDS && mode != RAZ_PARSE_SUMMARY) {
        // Mode 0 reads nothing; any other mode is refused. Either way the
        // rows' text starts again.
        if (textMode_)
            out_.Reset();
        return mode == RAZ_PARSE_NONE ? 1 : 0;
    }

    Plan& plan = PlanFor(table, 0);
    Plan* detailPlan = detailTable ? &PlanFor(detailTable, 1) : nullptr;
    razrowparser_detail::Size(visible_, plan.maxColumn);
    razrowparser_detail::Size(hidden_, plan.maxHidden);
    // The detail slots are sized afresh at the block's first detail.
    detailVisible_.dirty = true;
    detailHidden_.dirty = true;
    rowColumns_ = plan.maxColumn + 1;

    if (sortOn_ && comparator_ && rows.size() > 1) {
        // Rows ordered by keys may be read in the answer's order
        // (SetReadInAnswerOrder), their keys read as each row is.
        RAZCallerBlock* block = result_ ? result_->GetCallerBlock() : nullptr;
        if (answerOrder_ && !textMode_ && mode == RAZ_PARSE_RECORDS && block &&
            (direction_ == 1 || direction_ == -1)) {
            RAZRowKey first;
            int keyed;
            try {
                keyed = comparator_->RowSortKey(&tag, rows[0], first);
            } catch (const std::exception&) {
                return 0;
            }
            if (keyed)
                return ParseInAnswerOrder(rows, first, plan, sink, tag, detailPlan);
        }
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
        // The one row of a summary is row 0 of tag 0, whatever block it came from.
        if (!ParseRow(rows[0], plan, sink, 0, 0, nullptr)) {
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

// Each row is read where it lies in the answer, its key read just before
// its hooks run (while its attributes are fresh), and told its index in the
// answer; the records each row appended to the host's list are then moved
// into the rows' sorted order. A failing row (its hooks throw) ends the list
// where a read in sorted order would have stopped: the records of the rows
// sorted after it are freed. A key that cannot be read fails the block before
// any of its records reach the host, as a failed sort does.
int RAZRowParser::ParseInAnswerOrder(const Rows& rows, const RAZRowKey& firstKey, Plan& plan, ITSRowSink* sink,
                                     int tag, Plan* detailPlan) {
    std::vector<std::unique_ptr<RAZRecord>>& list = result_->GetCallerBlock()->records;
    const size_t n = rows.size();
    const size_t base = list.size();
    std::vector<RAZRowKey> keys(n);
    keys[0] = firstKey;
    // Per row: its records in the list, [first, end).
    std::vector<std::pair<size_t, size_t>> made(n, {0, 0});
    std::vector<char> failed(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            try {
                comparator_->RowSortKey(&tag, rows[i], keys[i]);
            } catch (const std::exception&) {
                list.resize(base);
                return 0;
            }
        }
        const size_t before = list.size();
        noDetail_ = 1;
        try {
            ParseRow(rows[i], plan, sink, tag, static_cast<int>(i), detailPlan);
        } catch (const std::exception&) {
            failed[i] = 1;
        }
        made[i] = {before, list.size()};
    }
    const std::vector<unsigned> order = KeyOrder(keys, direction_);
    std::vector<std::unique_ptr<RAZRecord>> sorted;
    sorted.reserve(list.size() - base);
    bool ok = true;
    for (size_t k = 0; k < n && ok; ++k) {
        const size_t i = order[k];
        for (size_t j = made[i].first; j < made[i].second; ++j)
            sorted.push_back(std::move(list[j]));
        ok = !failed[i];
    }
    list.resize(base);   // frees the records of rows sorted after a failing one
    for (std::unique_ptr<RAZRecord>& r : sorted)
        list.push_back(std::move(r));
    return ok ? 1 : 0;
}

int RAZRowParser::ParseRow(const RAZRowView& row, Plan& plan, ITSRowSink* sink, int tag, int index,
                           Plan* detailPlan) {
    // Columns that a hook set beyond the table on an earlier row never leak
    // into this one.
    razrowparser_detail::Resize(visible_, rowColumns_ - 1);
    if (sink && !sink->OnRowBegin(row, tag, index, this))
        return 0;
    plan.Read(row);
    const ColumnDesc* table = plan.table;
    const RAZAnswerAttr* attrs = row.AttrBegin();
    const char* text = row.Text();
    const std::int32_t* pos = plan.pos.data();
    if (!textMode_ && plan.allOptional) {
        razrowparser_detail::KeepAll(visible_, plan.visibleSteps, pos, attrs, text);
        razrowparser_detail::KeepAll(hidden_, plan.hiddenSteps, pos, attrs, text);
    } else {
        for (size_t e = 0; table[e].name[0]; ++e) {
            const ColumnDesc& d = table[e];
            const RAZAnswerAttr* value = pos[e] >= 0 ? attrs + pos[e] : nullptr;
            if (!value && !d.optional) {
                if (!sink || !sink->OnRowMissing(row, d, tag, index, this))
                    return 0;
            }
            if (d.column >= 0) {
                if (textMode_)
                    razrowparser_detail::AppendField(out_, plan.prefixes[e], value, text);
                razrowparser_detail::Keep(visible_, d.column, value, text);
            } else if (d.hidden >= 0) {
                razrowparser_detail::Keep(hidden_, d.hidden, value, text);
            }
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
                    // Emptied once per row: a row's first detail never sees
                    // the values of the row before.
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
    const RAZAnswerAttr* attrs = detail.AttrBegin();
    const char* text = detail.Text();
    const std::int32_t* pos = plan.pos.data();
    if (!textMode_ && plan.allOptional) {
        razrowparser_detail::KeepAll(detailVisible_, plan.visibleSteps, pos, attrs, text);
        razrowparser_detail::KeepAll(detailHidden_, plan.hiddenSteps, pos, attrs, text);
    } else {
        for (size_t e = 0; table[e].name[0]; ++e) {
            const ColumnDesc& d = table[e];
            const RAZAnswerAttr* value = pos[e] >= 0 ? attrs + pos[e] : nullptr;
            if (!value && !d.optional) {
                if (!sink || !sink->OnDetailMissing(detail, d, tag, rowIndex, detailIndex, this))
                    return 0;
            }
            if (d.column >= 0) {
                if (textMode_)
                    razrowparser_detail::AppendField(out_, plan.prefixes[e], value, text);
                razrowparser_detail::Keep(detailVisible_, d.column, value, text);
            } else if (d.hidden >= 0) {
                razrowparser_detail::Keep(detailHidden_, d.hidden, value, text);
            }
        }
    }
    if (sink && !sink->OnDetailEnd(detail, tag, rowIndex, detailIndex, this))
        return 0;
    return 1;
}
