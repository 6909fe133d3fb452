#include "tshld/razrequest.h"

#include "tshld/razparam.h"
#include "tshld/razservice.h"
#include "tshld/razstrings.h"
#include "tsapi/tsstockrecords.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

RAZRequest::RAZRequest() = default;
RAZRequest::~RAZRequest() = default;

// ---------------------------------------------------------------------------
// Row hooks

int RAZRequest::OnRowBegin(const RAZRowView&, int, int, RAZRowParser*) { return 1; }
int RAZRequest::OnRowMissing(const RAZRowView&, const ColumnDesc&, int, int, RAZRowParser*) {
    return 0;
}
int RAZRequest::OnRowEnd(const RAZRowView&, int, int, RAZRowParser*) { return 1; }
int RAZRequest::OnDetailBegin(const RAZRowView&, int, int, int, RAZRowParser*) { return 1; }
int RAZRequest::OnDetailMissing(const RAZRowView&, const ColumnDesc&, int, int, int,
                                RAZRowParser*) {
    return 0;
}
int RAZRequest::OnDetailEnd(const RAZRowView&, int, int, int, RAZRowParser*) { return 1; }

int RAZRequest::CompareRows(const int*, const RAZRowView&, const RAZRowView&) {
    return 0;
}

// ---------------------------------------------------------------------------
// Yes/no answers of the base

int RAZRequest::ParseLegacyAnswer(const char*) { return 0; }
int RAZRequest::FillLegacyResult(RAZResult*) { return 0; }
CString RAZRequest::GetPageName() const { return CString(); }
CString RAZRequest::GetApiName() const { return CString(); }
int RAZRequest::SendsPasswordHash(int pwdLevel) const { return pwdLevel == 1 ? 1 : 0; }
int RAZRequest::AllowsMultiAccount() const { return 0; }
int RAZRequest::HasRowListParams() const { return 0; }
int RAZRequest::NeedsCertificate() const { return 0; }
int RAZRequest::AllowsEncryption() const { return 1; }
int RAZRequest::IsTradeRequest() const { return 0; }
int RAZRequest::IsQueryAllKind() const { return 0; }
void RAZRequest::PrepareRow(RAZTextList&, const RAZRowContext&, RAZResult*) {}
int RAZRequest::HasXmlAnswer() const { return 0; }
int RAZRequest::ParseRows(const RAZRowView&, RAZResult*) { return 1; }

void RAZRequest::Reset() {
    errCode_.Empty();
    errMsg_.Empty();
    text3_.Empty();
    serverTime_.Empty();
}

// ---------------------------------------------------------------------------
// Building

int RAZRequest::Build(int pwdLevel, const char* server, const RAZAccountList* accounts, const RAZTextList* ca,
                      const RAZRowList* rows, RAZResult* result) {
    url_ = CString(server ? server : "") + GetPageName();
    params_ = BuildParams(pwdLevel, accounts, ca, rows, result, 0);
    return 1;
}

namespace razrequest_detail {

void WriteAccounts(RAZRequest& r, RAZParamBuilder& b, int pwdLevel, const RAZAccountList* accounts) {
    size_t n = accounts ? accounts->size() : 0;
    if (n == 1)
        b.AddAccountBlock(accounts, r.SendsPasswordHash(pwdLevel) != 0);
    else if (n > 1 && r.AllowsMultiAccount())
        b.AddMultiAccountBlock(accounts, r.SendsPasswordHash(pwdLevel) != 0);
}

inline const CString& TextAt(const RAZTextList& list, size_t i) {
    static const CString empty;
    return i < list.size() ? list[i] : empty;
}

} // namespace razrequest_detail

CString RAZRequest::BuildParams(int pwdLevel, const RAZAccountList* accounts, const RAZTextList* ca,
                                const RAZRowList* rows, RAZResult* result, int /*socketFlag*/) {
    RAZParamBuilder b;
    b.SetClientTag(clientTag_);
    b.MergeClientLists(&list1_, &list2_, clientText_);
    razrequest_detail::WriteAccounts(*this, b, pwdLevel, accounts);
    if (NeedsCertificate() && ca && !ca->empty() && !(*ca)[0].IsEmpty())
        b.AddCABlock(ca);
    RAZRowContext ctx;
    ctx.accounts = accounts;
    size_t n = rows ? rows->size() : 0;
    if (HasRowListParams()) {
        b.AddIntField("p0", static_cast<int>(n));
        char name[24];
        for (size_t i = 0; i < n; ++i) {
            SelectRow(static_cast<int>(i));
            RAZTextList row = (*rows)[i];
            PrepareRow(row, ctx, result);
            std::snprintf(name, sizeof name, "p%zu", i + 1);
            b.AddJoinedField(name, &row);
        }
    } else if (n == 1) {
        SelectRow(0);
        RAZTextList row = (*rows)[0];
        PrepareRow(row, ctx, result);
        b.AddRowFields(&row);
    }
    unencodable_ = b.GetUnencodable();
    return b.GetTextCopy();
}

int RAZRequest::BuildBatch(int pwdLevel, const char* server, const RAZAccountList* accounts,
                           const RAZRowList* rows, RAZBatchMap* batchMap, RAZResult* result) {
    using razrequest_detail::TextAt;
    url_ = CString(server ? server : "") + GetPageName();
    RAZParamBuilder b;
    b.SetClientTag(clientTag_);
    b.MergeClientLists(&list1_, &list2_, clientText_);
    razrequest_detail::WriteAccounts(*this, b, pwdLevel, accounts);

    if (batchMode_.IsEmpty()) {
        RAZTextBuffer xml(4096, 4096);
        size_t count = batchMap ? batchMap->size() : 0;
        char key[24];
        for (size_t k = 0; k < count; ++k) {
            std::snprintf(key, sizeof key, "%zu", k);
            auto it = batchMap->find(CString(key));
            if (it == batchMap->end())
                continue;
            RAZBatchGroup& group = it->second;
            SetRowList(&group.extras);
            if (result)
                result->NewRecordBlock();
            RAZRowContext ctx;
            ctx.groups = &group.descs;
            RAZTextBuffer rowsXml(1024, 1024);
            for (size_t i = 0; i < group.rows.size(); ++i) {
                SelectRow(static_cast<int>(i));
                RAZTextList& row = group.rows[i];
                PrepareRow(row, ctx, result);
                // Values are escaped: a quote or markup in a value cannot
                // change the document the server reads.
                rowsXml.Append("<Row aid='");
                XmlEscapeAppend(rowsXml, TextAt(row, 0).str());
                rowsXml.Append("' ");
                for (size_t j = 1; j < row.size(); ++j) {
                    rowsXml.AppendFormat(" p%zu='", j - 1);
                    XmlEscapeAppend(rowsXml, row[j].str());
                    rowsXml.AppendByte('\'');
                }
                rowsXml.Append(" />");
            }
            static const int caOrder[7] = {3, 0, 1, 5, 2, 6, 4};
            static const char* caNames[7] = {"CA0", "CA1", "CA2", "CA3", "CA5", "CA6", "CA7"};
            for (int c = 0; c < 7; ++c) {
                rowsXml.AppendFormat("<%s>", caNames[c]);
                XmlEscapeAppend(rowsXml, TextAt(group.ca, static_cast<size_t>(caOrder[c])).str());
                rowsXml.AppendFormat("</%s>", caNames[c]);
            }
            const char* mark = "";
            CString id;
            if (!group.descs.empty()) {
                id = group.descs[0].id;
                switch (group.descs[0].kind) {
                case 1: mark = "S"; break;
                case 2: mark = "F"; break;
                case 3: mark = "HK"; break;
                default: break;
                }
            }
            xml.Append("<Data id='");
            XmlEscapeAppend(xml, id.str());
            xml.Append("' mk='");
            xml.Append(mark);
            xml.Append("'>");
            xml.Append(rowsXml.View());
            xml.Append("</Data>");
        }
        std::string whole = "<Result>" + std::string(xml.View()) + "</Result>";
        b.AddField("p0", whole.c_str());
    } else {
        size_t n = rows ? rows->size() : 0;
        if (n == 1) {
            SelectRow(0);
            RAZTextList row = (*rows)[0];
            RAZRowContext ctx;
            ctx.accounts = accounts;
            PrepareRow(row, ctx, result);
            b.AddRowFields(&row);
        }
    }
    params_ = b.GetTextCopy();
    unencodable_ = b.GetUnencodable();
    return 1;
}

// ---------------------------------------------------------------------------
// Answers

int RAZRequest::ParseAnswer(RAZJob* job, RAZResult* result) {
    if (!job || !result)
        return 0;
    Reset();
    if (HasXmlAnswer()) {
        if (ParseXmlAnswer(job->answer, result))
            return 1;
        job->clientError = result->GetCode();
        return 0;
    }
    int parsed = ParseLegacyAnswer(job->answer);
    UINT failure = 0;
    if (parsed == 1) {
        if (!errCode_.IsEmpty() || !errMsg_.IsEmpty()) {
            job->clientError = RAZ_CODE_TRANSPORT;
            PushError(result, RAZ_CODE_TRANSPORT);
            return 0;
        }
        if (FillLegacyResult(result))
            return 1;
        failure = IDS_TS_E004_UNEXPECTED;
    } else {
        failure = IDS_TS_E003_BAD_FORMAT;
    }
    CString text = RAZLoadString(failure);
    job->clientError = RAZ_CODE_TRANSPORT;
    job->clientMessage = text;
    SetClientErrorText(result, RAZ_CODE_TRANSPORT, text);
    return 0;
}

int RAZRequest::ParseXmlAnswer(std::string_view answer, RAZResult* result) {
    // One in-place parse of the decoded text; the rows are read from it as
    // views, without a DOM.
    RAZAnswerText doc;
    // The text's length is known: no pass over it to find its end. The load
    // refuses a NUL byte; a text with one is read up to it instead.
    int loaded = doc.Load(answer.data(), answer.size());
    if (!loaded) {
        if (const void* nul = std::memchr(answer.data(), 0, answer.size()))
            loaded = doc.Load(answer.data(), static_cast<size_t>(static_cast<const char*>(nul) - answer.data()));
    }
    if (!loaded) {
        SetClientError(result, RAZ_CODE_TRANSPORT, IDS_TS_E003_BAD_FORMAT);
        return 0;
    }
    RAZRowView root = doc.Root();
    if (ReadCommonFields(root)) {
        PushError(result, RAZ_CODE_TRANSPORT);
        return 0;
    }
    if (std::strcmp(root.Name(), "Result") != 0) {
        // A well-formed answer that is not a result (an error page of a proxy,
        // say) is not the server's answer: never a success.
        SetClientError(result, RAZ_CODE_TRANSPORT, IDS_TS_E003_BAD_FORMAT);
        return 0;
    }
    try {
        ReadServerTime(root);
        if (result)
            result->SetServerTime(serverTime_);
        if (!ParseRows(root, result)) {
            SetClientError(result, RAZ_CODE_TRANSPORT, IDS_TS_E004_UNEXPECTED);
            return 0;
        }
    } catch (const std::exception&) {
        SetClientError(result, RAZ_CODE_TRANSPORT, IDS_TS_E004_UNEXPECTED);
        return 0;
    }
    return 1;
}

int RAZRequest::MatchesLogLevel(int mask) const {
    if ((mask & 1) && IsTradeRequest())
        return 1;
    if ((mask & 2) && NeedsCertificate())
        return 1;
    if ((mask & 4) && IsQueryAllKind())
        return 1;
    return 0;
}

int RAZRequest::ReadCommonFields(const RAZRowView& top) {
    if (top.IsNull() || std::strcmp(top.Name(), "Result") != 0)
        return 0;
    RAZRowView first = top.Child("Error");
    if (first.IsNull())
        return 0;
    errCode_ = first.Attr("Code");
    errMsg_ = first.Attr("Msg");
    return (!errCode_.IsEmpty() || !errMsg_.IsEmpty()) ? 1 : 0;
}

int RAZRequest::ReadErrFields(const RAZRowView& element, CString& code, CString& message) {
    element.Get("ErrCode", code);
    element.Get("ErrMsg", message);
    return (!code.IsEmpty() || !message.IsEmpty()) ? 1 : 0;
}

void RAZRequest::ReadServerTime(const RAZRowView& root) {
    if (const char* t = root.Find("ServerTime"))
        serverTime_ = t;
}

void RAZRequest::PushError(RAZResult* result, int number) {
    if (!result)
        return;
    result->SetCode(number, 0);
    result->SetErrCode(errCode_);
    result->SetMessage(errMsg_);
}

void RAZRequest::SetClientError(RAZResult* result, int number, UINT stringId) {
    SetClientErrorText(result, number, RAZLoadString(stringId));
}

void RAZRequest::SetClientErrorText(RAZResult* result, int number, const char* text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", number);
    errCode_ = buf;
    errMsg_ = text ? text : "";
    PushError(result, number);
}

// ---------------------------------------------------------------------------
// Client lists, row cursor, service values

void RAZRequest::TakeClientLists(const RAZTextList* list1, const RAZTextList* list2, const char* text) {
    RAZMergeUnique(list1_, list1);
    RAZMergeUnique(list2_, list2);
    clientText_ = text ? text : "";
}

int RAZRequest::SetRowList(RAZRowList* list) {
    if (!list)
        return 0;
    rowList_ = list;
    return 1;
}

int RAZRequest::SelectRow(int index) {
    selected_ = -1;
    if (!rowList_)
        return 0;
    if (index < 0 || static_cast<size_t>(index) >= rowList_->size())
        return 0;
    selected_ = index;
    return 1;
}

RAZTextList* RAZRequest::GetRow(int index) const {
    if (!rowList_)
        return nullptr;
    if (index == -1)
        index = selected_;
    if (index < 0 || static_cast<size_t>(index) >= rowList_->size())
        return nullptr;
    return &(*rowList_)[static_cast<size_t>(index)];
}

CString RAZRequest::GetBrokerCode() { return RAZService::Instance().BrokerCode(); }

int RAZRequest::GetLotSize(int market, const char* symbol) { return RAZService::Instance().GetLotSize(market, symbol); }

// ---------------------------------------------------------------------------
// Value converters

namespace razrequest_detail {

// The same value as strtoll (blanks, sign, saturation), plain digit strings
// read without the C library's locale-aware path.
inline long long Dec(const char* text) { return TSTextInt(text); }

// Sums and differences of the server's numbers, which are outside input:
// held at the ends of the range instead of overflowing.
inline long long Plus(long long a, long long b) {
    long long r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}
inline long long Minus(long long a, long long b) {
    long long r;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}

inline CString Num(long long v) {
    char buf[24];
    char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return CString(std::string_view(buf, static_cast<size_t>(end - buf)));
}

inline bool IsYes(const char* t) { return t && (t[0] == 'Y' || t[0] == 'y') && t[1] == '\0'; }

inline bool In(long long v, std::initializer_list<long long> set) {
    for (long long s : set)
        if (s == v)
            return true;
    return false;
}

} // namespace razrequest_detail

CString RAZRequest::SideToCode(const char* side) {
    static const char* sides[] = {"B", "S", "MB", "MS", "OB", "OS"};
    if (side)
        for (int i = 0; i < 6; ++i)
            if (std::strcmp(side, sides[i]) == 0)
                return razrequest_detail::Num(i + 1);
    return CString();
}

CString RAZRequest::CodeToSide(const char* code) {
    static const char* sides[] = {"B", "S", "MB", "MS", "OB", "OS"};
    long long v = razrequest_detail::Dec(code);
    if (v >= 1 && v <= 6)
        return CString(sides[v - 1]);
    return CString();
}

CString RAZRequest::OneTwoToCode(const char* text) {
    if (text && std::strcmp(text, "1") == 0)
        return CString("1");
    if (text && std::strcmp(text, "2") == 0)
        return CString("2");
    return CString("0");
}

CString RAZRequest::TifToCode(const char* text) {
    char c = text ? text[0] : '\0';
    if (c == 'R')
        return CString("0");
    if (c == 'F')
        return CString("1");
    if (c == 'I')
        return CString("2");
    return CString("99");
}

CString RAZRequest::CodeToTif(const char* code) {
    switch (razrequest_detail::Dec(code)) {
    case 0: return CString("R");
    case 1: return CString("F");
    case 2: return CString("I");
    default: return CString();
    }
}

CString RAZRequest::MarketToCode(const char* code) {
    switch (razrequest_detail::Dec(code)) {
    case 0: return CString("S");
    case 1: return CString("F");
    default: return CString();
    }
}

CString RAZRequest::DatePart(const char* text) {
    CString t(text ? text : "");
    int blank = t.Find(' ');
    return blank < 0 ? t : t.Left(blank);
}

CString RAZRequest::TimePart(const char* text) {
    CString t(text ? text : "");
    int blank = t.Find(' ');
    return blank < 0 ? t : t.Mid(blank + 1);
}

int RAZRequest::SplitDateTime(const char* text, CString& date, CString& time) {
    // Exactly fifteen bytes, the first blank at the ninth: checked byte by
    // byte, never past the text's end.
    if (!text)
        return 0;
    for (int i = 0; i < 8; ++i)
        if (text[i] == 0 || text[i] == ' ')
            return 0;
    if (text[8] != ' ')
        return 0;
    for (int i = 9; i < 15; ++i)
        if (text[i] == 0)
            return 0;
    if (text[15] != 0)
        return 0;
    RAZAssign(date, std::string_view(text, 8));
    RAZAssign(time, std::string_view(text + 9, 6));
    return 1;
}

CString RAZRequest::CentsToText(const char* number) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(razrequest_detail::Dec(number)) * 0.01);
    return CString(buf);
}

namespace razrequest_detail {

// A plain decimal ("1250", "10.25": digits, then at most a point and more
// digits, nothing else) as its digits without the point and the number of
// digits after it; false for any other text or one of more than 15 digits.
inline bool PlainDecimal(const char* t, unsigned long long& digits, int& decimals) {
    unsigned long long v = 0;
    int n = 0;
    decimals = 0;
    const char* p = t;
    for (; *p >= '0' && *p <= '9'; ++p, ++n)
        v = v * 10 + static_cast<unsigned>(*p - '0');
    if (n == 0)
        return false;
    if (*p == '.') {
        const char* f = ++p;
        for (; *p >= '0' && *p <= '9'; ++p, ++n)
            v = v * 10 + static_cast<unsigned>(*p - '0');
        decimals = static_cast<int>(p - f);
        if (decimals == 0)
            return false;
    }
    if (*p != 0 || n > 15)
        return false;
    digits = v;
    return true;
}

// The product of two plain decimals with at most two decimals between them
// and under 10^13 cents in all, exact in whole cents. The product of the
// nearest doubles is then far less than half a cent from it, so its
// two-decimal text is this one.
bool ExactCentsProduct(const char* a, const char* b, CString& out) {
    unsigned long long da, db, cents;
    int fa, fb;
    if (!a || !b || !PlainDecimal(a, da, fa) || !PlainDecimal(b, db, fb) || fa + fb > 2)
        return false;
    if (__builtin_mul_overflow(da, db, &cents) || cents >= 10000000000000ULL)
        return false;
    for (int f = fa + fb; f < 2; ++f)
        cents *= 10;
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, cents / 100).ptr;
    *end++ = '.';
    *end++ = static_cast<char>('0' + cents % 100 / 10);
    *end++ = static_cast<char>('0' + cents % 10);
    out.str().assign(buf, static_cast<size_t>(end - buf));
    return true;
}

} // namespace razrequest_detail

CString RAZRequest::ProductText(const char* a, const char* b) {
    // A price times a quantity as the server sends them is worked out in
    // whole cents.
    CString exact;
    if (razrequest_detail::ExactCentsProduct(a, b, exact))
        return exact;
    // Two decimals, as printf's "%.2f" writes them (to_chars rounds the same
    // way), without its format parsing; room for the largest double.
    char buf[400];
    double v = std::atof(a ? a : "") * std::atof(b ? b : "");
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (r.ec != std::errc())
        return CString();
    return CString(std::string(buf, r.ptr));
}

CString RAZRequest::SumText(const char* a, const char* b) {
    return razrequest_detail::Num(razrequest_detail::Plus(razrequest_detail::Dec(a), razrequest_detail::Dec(b)));
}

CString RAZRequest::DiffText(const char* a, const char* b) {
    return razrequest_detail::Num(razrequest_detail::Minus(razrequest_detail::Dec(a), razrequest_detail::Dec(b)));
}

CString RAZRequest::SumDiffText(const char* a, const char* b, const char* c) {
    using razrequest_detail::Dec;
    return razrequest_detail::Num(razrequest_detail::Minus(razrequest_detail::Plus(Dec(a), Dec(b)), Dec(c)));
}

CString RAZRequest::RemainText(const char* a, const char* b, const char* c, const char* d) {
    using razrequest_detail::Dec;
    long long dv = Dec(d);
    if (dv > 89)
        return razrequest_detail::In(dv, {97, 98, 99}) ? razrequest_detail::Num(razrequest_detail::Minus(Dec(a), Dec(c)))
                                                       : CString("0");
    if (dv < 30)
        return razrequest_detail::Num(razrequest_detail::Minus(Dec(a), Dec(b)));
    return razrequest_detail::Num(razrequest_detail::Minus(Dec(a), Dec(c)));
}

CString RAZRequest::RemainText2(const char* a, const char* b, const char* c) {
    using razrequest_detail::Dec;
    long long cv = Dec(c);
    if (cv < 90 || razrequest_detail::In(cv, {97, 98, 99}))
        return razrequest_detail::Num(razrequest_detail::Minus(Dec(a), Dec(b)));
    return CString("0");
}

CString RAZRequest::YesFlags4(const char* a, const char* b, const char* c, const char* d) {
    using razrequest_detail::IsYes;
    int v = (IsYes(a) ? 1 : 0) + (IsYes(b) ? 2 : 0) + (IsYes(c) ? 8 : 0) + (IsYes(d) ? 4 : 0);
    return razrequest_detail::Num(v);
}

CString RAZRequest::YesFlags3(const char* a, const char* b, const char* c) {
    using razrequest_detail::IsYes;
    int v = (IsYes(a) ? 1 : 0) + (IsYes(b) ? 2 : 0) + (IsYes(c) ? 4 : 0);
    return razrequest_detail::Num(v);
}

CString RAZRequest::TestStatusSetA(const char* text) {
    if (!text)
        return CString("0");
    char c = text[0];
    long long v = razrequest_detail::Dec(text);
    if (!(c >= 'A' && c <= 'Z') && v > 90 && !razrequest_detail::In(v, {97, 98, 99}))
        return CString("1");
    return CString("0");
}

CString RAZRequest::TestStatusSetB(const char* number) {
    return razrequest_detail::In(razrequest_detail::Dec(number), {0, 10, 15, 20, 25, 30, 50}) ? CString("0")
                                                                                               : CString("1");
}

CString RAZRequest::TestStatusSetC(const char* number) {
    return razrequest_detail::In(razrequest_detail::Dec(number), {0, 5, 10, 20, 90}) ? CString("0") : CString("1");
}

int RAZRequest::CheckCodeSetA(CString& text) {
    if (!text.IsEmpty() && razrequest_detail::In(razrequest_detail::Dec(text), {0, 10, 20, 30, 40, 50, 80, 90}))
        return 1;
    text = "99";
    return 0;
}

int RAZRequest::CheckCodeSetB(CString& text) {
    if (!text.IsEmpty() && razrequest_detail::In(razrequest_detail::Dec(text),
                                                 {0, 1, 3, 4, 5, 6, 9, 11, 31, 39, 41, 49, 61, 69}))
        return 1;
    text = "99";
    return 0;
}

void RAZRequest::UrlEncodeInto(const char* text, CString& out) { out = UrlEncode(text); }
