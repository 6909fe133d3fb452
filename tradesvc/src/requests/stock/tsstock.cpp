/*
 * Holds the common ground of the stock requests: text and number helpers, the builder of column
 * tables, the sort keys of answer rows and the base classes. On the way out BuildParams resets the
 * item counter, and PrepareRow lets the class fill an item and then makes its texts fit the wire
 * encoding. On the way back the Read methods parse or copy the answer and store the text in the
 * result. Sorting starts from a class's SortKey: KeyOf reads the key of a row and CompareKeys
 * orders two of them.
 */
#include "tsstock.h"

#include "tshld/razxml.h"
#include "win32/encoding.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace tsstock {

// An index past the end gives one shared empty text, so callers may ask for fields a short row
// lacks. The reference into a row is good only as long as the row is.
const CString& Field(const RAZTextList& row, size_t i) {
    static const CString empty;
    return i < row.size() ? row[i] : empty;
}

// A position past the end is ignored; the row does not grow.
void SetField(RAZTextList& row, size_t i, const CString& text) {
    if (i < row.size())
        row[i] = text;
}

long long Int(const char* text) { return TSTextInt(text); }

CString Dec(long long value) {
    // The longest value takes 20 characters with its sign. to_chars writes no terminating zero, so
    // the length comes from the end pointer.
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return CString(std::string_view(buf, static_cast<size_t>(end - buf)));
}

long long SatAdd(long long a, long long b) {
    long long r;
    // A sum overflows only when both numbers have the same sign, so the sign of b alone tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}

// For trade types 0 and 2 the quantity counts lots and is multiplied by the symbol's lot size: 3
// lots of 1000 give "3000". For other types the text is returned unchanged.
CString Shares(const CString& tt, const CString& quantity, const CString& symbol) {
    long long t = Int(tt);
    if (t != 0 && t != 2)
        return quantity;
    long long unit = RAZRequest::GetLotSize(1, symbol);
    long long q = Int(quantity);
    long long shares;
    // Absurd quantities saturate instead of wrapping around.
    if (__builtin_mul_overflow(q, unit, &shares))
        shares = (q < 0) != (unit < 0) ? LLONG_MIN : LLONG_MAX;
    return Dec(shares);
}

// The second field of the first account; empty when there is no list, no entry or a null first
// entry.
CString FirstAccount(const RAZRowContext& context) {
    if (!context.accounts || context.accounts->empty() || !(*context.accounts)[0])
        return CString();
    return Field(*(*context.accounts)[0], 1);
}

// Takes exactly one letter, so "Yes" is not a yes. The second character is read only after the
// first has matched, hence never past the end of an empty text.
bool IsYes(const char* text) { return text && (text[0] == 'Y' || text[0] == 'y') && text[1] == '\0'; }

CString OrZero(const CString& text) { return text.IsEmpty() ? CString("0") : text; }

// An empty code and "0" both mean success and give "1". The comparison is by text, so "00" gives
// "0".
CString CodeOk(const CString& code) { return (!code.IsEmpty() && code != "0") ? CString("0") : CString("1"); }

// Any text in either argument sets the mark, even a code of "0", which CodeOk counts as success.
CString ErrorMark(const CString& code, const CString& message) {
    return (!code.IsEmpty() || !message.IsEmpty()) ? CString("8200") : CString("0");
}

CString Left6(const CString& text) { return text.GetLength() > 6 ? text.Left(6) : text; }

CString ReachFlag(const CString& text) { return text.CompareNoCase("10") == 0 ? CString("1") : CString("0"); }

bool SplitInto(const char* text, CString& date, CString& time) {
    return RAZRequest::SplitDateTime(text, date, time) != 0;
}

void DateTimeKey(const char* text, long long& date, long long& time) {
    // The usual "YYYYMMDD HHMMSS" is read in place; any other form takes the
    // general way below, which gives the same numbers for this one.
    // (byte by byte: nothing is read past the text's end)
    if (text) {
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        long long d = 0, t = 0;
        int i = 0;
        for (; i < 8 && digit(text[i]); ++i)
            d = d * 10 + (text[i] - '0');
        // Reached with i at 8 only after eight digits, so text[8] is at worst the terminating
        // zero. A clock of "093000" becomes 93000.
        if (i == 8 && text[8] == ' ') {
            for (i = 9; i < 15 && digit(text[i]); ++i)
                t = t * 10 + (text[i] - '0');
            // The text must end right here; anything after the sixth digit of the time sends it
            // the general way.
            if (i == 15 && text[15] == 0) {
                date = d;
                time = t;
                return;
            }
        }
    }
    // The CString picks the other overload; passing the bare pointer would call this function
    // again without end. Null is treated as an empty text.
    DateTimeKey(CString(text ? text : ""), date, time);
}

void DateTimeKey(const CString& text, long long& date, long long& time) {
    CString d, t;
    if (SplitInto(text, d, t)) {
        date = Int(d);
        time = Int(t);
    } else {
        date = 0;
        time = 0;
    }
}

// Compares numbers, not characters, so "093000" and "93000" are the same time. The date decides
// first and the time only within one date.
int CompareDateTimeTexts(const CString& dateA, const CString& timeA, const CString& dateB, const CString& timeB) {
    long long da = Int(dateA), ta = Int(timeA), db = Int(dateB), tb = Int(timeB);
    if (da == db && ta == tb)
        return 0;
    if (da < db || (da == db && ta < tb))
        return -1;
    return 1;
}

namespace {

using win32::Utf8SeqLen;

// Decodes the n-byte UTF-8 sequence at i, which must lie wholly within s. The mask keeps the
// payload bits of the lead byte and later bytes add six bits each: E4 B8 AD gives 4, then 138,
// then 4E2D (hex).
unsigned CodePoint(const std::string& s, size_t i, size_t n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 1)
        return c;
    unsigned cp = c & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

} // namespace

// Replaces characters that the wire encoding lacks by decimal character references, so that
// U+1F600 goes out as &#128512; and is not lost. Fields that can be encoded whole are left
// untouched.
void WireSafe(RAZTextList& row) {
    for (CString& field : row) {
        const std::string& s = field.str();
        if (win32::IsEncodable(s))
            continue;
        std::string out;
        out.reserve(s.size() + 16);
        for (size_t i = 0; i < s.size();) {
            size_t n = Utf8SeqLen(s, i);
            std::string_view piece(s.data() + i, n);
            // Tested sequence by sequence, so the encodable characters around a replaced one stay
            // as they are. A single byte is copied whatever the test would say.
            if (n > 1 && !win32::IsEncodable(piece)) {
                char ref[24];
                std::snprintf(ref, sizeof ref, "&#%u;", CodePoint(s, i, n));
                out += ref;
            } else {
                out.append(piece);
            }
            i += n;
        }
        // `s` refers to the text inside `field`, so the field may be overwritten only after the
        // loop has finished reading it.
        field = CString(std::move(out));
    }
}

bool HasSeparator(const RAZTextList& row) {
    for (const CString& text : row)
        if (text.Find('|') >= 0)
            return true;
    return false;
}

CString CData(const CString& text) {
    CString inner = text;
    // An end mark inside the text would close the section early. It is cut after its two brackets
    // and spread over two sections, which read back as the original text.
    inner.Replace("]]>", "]]]]><![CDATA[>");
    return "<![CDATA[" + inner + "]]>";
}

// Adds a column that goes to a result field and, through the -1, to no work slot. It is optional,
// and a name longer than the descriptor's buffer is cut.
TableBuilder& TableBuilder::Field(const char* name, int field) {
    ColumnDesc d{};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.optional = 1;
    d.column = field;
    d.hidden = -1;
    columns_.push_back(d);
    return *this;
}

// The counterpart of Field: the value goes to a work slot, where the row hooks can read it, and to
// no result field.
TableBuilder& TableBuilder::Slot(const char* name, int slot) {
    ColumnDesc d{};
    std::snprintf(d.name, sizeof d.name, "%s", name);
    d.optional = 1;
    d.column = -1;
    d.hidden = slot;
    columns_.push_back(d);
    return *this;
}

// Numbers run on from `first`: three names from 5 take fields 5, 6 and 7.
TableBuilder& TableBuilder::Fields(std::initializer_list<const char*> names, int first) {
    for (const char* n : names)
        Field(n, first++);
    return *this;
}

TableBuilder& TableBuilder::Slots(std::initializer_list<const char*> names, int first) {
    for (const char* n : names)
        Slot(n, first++);
    return *this;
}

// Returns a copy closed by a blank entry. Readers get a bare pointer without a length, so the
// table needs this end mark.
std::vector<ColumnDesc> TableBuilder::Done() const {
    std::vector<ColumnDesc> out = columns_;
    ColumnDesc end{};
    end.column = -1;
    end.hidden = -1;
    out.push_back(end);
    return out;
}

} // namespace tsstock

// ---------------------------------------------------------------------------
// TSStockRequest

namespace {

// The same for the keys of rows sorted one after the other: the names are
// looked for where the row before of the same shape had them.
const char* KeyValue(const RAZRowView& row, const char* name, RAZFindHint& hint) {
    const char* v = row.Find(name, hint);
    return v ? v : "";
}

// The sort key of a row: two integers, or a text (a value of the row, valid
// while the answer is).
RAZRowKey KeyOf(int keyKind, const RAZRowView& row) {
    RAZRowKey k;
    switch (keyKind) {
    case 1: {  // creation time; one that does not split is date 0, time 0
        // The hint outlives the call so that the next row can profit from it, and is thread_local
        // so that parses on different threads do not share it. Each column has its own.
        thread_local RAZFindHint created;
        tsstock::DateTimeKey(KeyValue(row, "CreateTime", created), k.a, k.b);
        break;
    }
    case 2: {  // fill date and fill time
        thread_local RAZFindHint date, time;
        k.a = tsstock::Int(KeyValue(row, "TDate", date));
        k.b = tsstock::Int(KeyValue(row, "MatchTime", time));
        break;
    }
    case 3: {
        thread_local RAZFindHint stock;
        k.text = KeyValue(row, "StockID", stock);
        break;
    }
    default:
        break;
    }
    return k;
}

// The numbers decide first, and the text counts only when both are equal. A null text compares as
// an empty one.
int CompareKeys(const RAZRowKey& x, const RAZRowKey& y) {
    if (x.a != y.a)
        return x.a < y.a ? -1 : 1;
    if (x.b != y.b)
        return x.b < y.b ? -1 : 1;
    int r = std::strcmp(x.text ? x.text : "", y.text ? y.text : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

// By default a class has no key, and CompareRows then calls all rows equal.
int TSStockRequest::SortKey(int) const { return kNoKey; }

namespace tsstock {

int CompareCreateTime(const RAZRowView& a, const RAZRowView& b) { return CompareKeys(KeyOf(1, a), KeyOf(1, b)); }

int CompareFillTime(const RAZRowView& a, const RAZRowView& b) { return CompareKeys(KeyOf(2, a), KeyOf(2, b)); }

int CompareStockId(const RAZRowView& a, const RAZRowView& b) { return CompareKeys(KeyOf(3, a), KeyOf(3, b)); }

} // namespace tsstock

// A null `kind` is taken as kind 0.
int TSStockRequest::CompareRows(const int* kind, const RAZRowView& a, const RAZRowView& b) {
    int keyKind = SortKey(kind ? *kind : 0);
    if (keyKind == kNoKey)
        return 0;
    return CompareKeys(KeyOf(keyKind, a), KeyOf(keyKind, b));
}

// Returns 0 and leaves `key` untouched when the kind has no key.
int TSStockRequest::RowSortKey(const int* kind, const RAZRowView& row, RAZRowKey& key) {
    int keyKind = SortKey(kind ? *kind : 0);
    if (keyKind == kNoKey)
        return 0;
    key = KeyOf(keyKind, row);
    return 1;
}

CString TSStockRequest::BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca,
                                    const RAZRowList* rows, RAZResult* result, int socketFlag) {
    // PrepareRow counts upwards from here; without the reset a second call on the same object
    // would go on from the old count.
    itemIndex_ = 0;
    return RAZRequest::BuildParams(pwdLevel, accounts, ca, rows, result, socketFlag);
}

void TSStockRequest::PrepareRow(RAZTextList& row, const RAZRowContext& context, RAZResult* result) {
    // The class fills the item first, while itemIndex_ is still this item's own number. WireSafe
    // and the separator test come after, so they also see what BuildItem wrote.
    BuildItem(row, context, result);
    ++itemIndex_;
    tsstock::WireSafe(row);
    // In the multi-item text form a "|" inside a value would shift every
    // later value of its item on the server: such an item goes out empty, and
    // the server answers it with that item's error. The several-accounts form
    // carries every value as an XML attribute, where "|" is safe.
    if (HasRowListParams() && !context.groups && tsstock::HasSeparator(row))
        row.clear();
}

void TSStockRequest::BuildItem(RAZTextList&, const RAZRowContext&, RAZResult*) {}

// Fails without a root or a table, or when the rows cannot be parsed. An answer without a data
// element is a success whose record text holds no parsed rows. A `sort` of 0 sets no sort on the
// parser.
int TSStockRequest::ReadRecords(const RAZRowView& root, RAZResult* result, const ColumnDesc* table,
                                const ColumnDesc* detail, int sort) {
    if (root.IsNull() || !table)
        return 0;
    RAZRowParser parser(1);
    parser.SetResult(result);
    // Rows are ordered by the class's keys (SortKey), read once per row, or
    // else by its own CompareRows.
    if (sort != 0)
        parser.SetSort(this, 1, sort);
    RAZRowView data = RAZResultData(root);
    if (data && !parser.ParseDataNode(data, table, this, 0, RAZ_PARSE_RECORDS, detail))
        return 0;
    if (result)
        result->SetRecordsText(parser.GetText());
    return 1;
}

// Parses the root itself, not its data element, and sets no sort.
int TSStockRequest::ReadSummary(const RAZRowView& root, RAZResult* result, const ColumnDesc* table) {
    RAZRowParser parser(1);
    parser.SetResult(result);
    if (!parser.ParseRows(root, table, this, RAZ_PARSE_SUMMARY, nullptr))
        return 0;
    if (result)
        result->SetSummaryText(parser.GetText());
    return 1;
}

int TSStockRequest::ReadInfoData(const RAZRowView& root, RAZResult* result) {
    // Settles a missing "Data" before a DOM is asked for.
    if (root.IsNull() || root.Child("Data").IsNull())
        return 0;
    // The Data element goes to the host as the DOM writes it.
    MSXML2::IXMLDOMElementPtr dom = root.Dom();
    if (dom == nullptr)
        return 0;
    MSXML2::IXMLDOMNodePtr data;
    try {
        data = dom->selectSingleNode("Data");
    } catch (const std::exception&) {
        return 0;
    }
    if (data == nullptr)
        return 0;
    CString markup = NodeXml(data);
    if (markup.IsEmpty())
        return 0;
    // With a null result nothing is stored, but the return value still tells whether the data
    // could be read.
    if (result)
        result->SetInfoText("<Info>" + markup + "</Info>");
    return 1;
}

// Passes the text of the whole answer on as one value. The CData wrapping keeps characters such as
// "<" in it from being taken for markup.
int TSStockRequest::ReadWholeText(const RAZRowView& root, RAZResult* result) {
    if (root.IsNull())
        return 0;
    MSXML2::IXMLDOMElementPtr dom = root.Dom();
    if (dom == nullptr)
        return 0;
    CString text;
    try {
        text = dom->text();
    } catch (const std::exception&) {
        return 0;
    }
    if (result)
        result->SetRecordsText("<Info><Data>" + tsstock::CData(text) + "</Data></Info>");
    return 1;
}

// ---------------------------------------------------------------------------
// TSStockTradeRequest

int TSStockTradeRequest::ParseXmlAnswer(std::string_view answer, RAZResult* result) {
    // The base goes first, because the error texts tested next are only known after it has read
    // the answer.
    int ok = RAZRequest::ParseXmlAnswer(answer, result);
    if (ok || (errCode_.IsEmpty() && errMsg_.IsEmpty()) || cursor_.Count() == 0)
        return ok;
    // The order went nowhere: the records that no answer row completed carry
    // the error, so that a host reading only its records sees it.
    for (size_t i = 0; i < cursor_.Count(); ++i) {
        TSRecordBase* record = cursor_.ForRow(result, static_cast<int>(i));
        // A record that already has a code or a message keeps its own; a missing record is passed
        // over.
        if (!record || !record->Member(2).IsEmpty() || !record->Member(3).IsEmpty())
            continue;
        record->Member(2) = errCode_;
        record->Member(3) = errMsg_;
    }
    // Still the base's failure value: marking the records does not turn the call into a success.
    return ok;
}
