// The quote and tick calls of a web page: its quote list and tick streams,
// their reads as text and as JSON, and the page's change events.
#include "info/htmlviewwnd.h"
#include "info/stringappender.h"

#include "common/base/appidentity.h"
#include "common/base/appservices.h"
#include "common/stock/stockmgr.h"
#include "qvlog/qvlog.h"
#include "qvstock/qvdefs.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtrade/dealmgr.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

CQVLog& PageQuoteLog()
{
    static CQVLog log("CHtmlViewWnd");
    return log;
}

CHtmlViewWnd::TradeUserLookup g_pageQuoteTradeUser = nullptr;

constexpr int kPageQuoteLastTickType = 53;

// The parts of a text between its commas; with `dropEmpty` the empty ones go.
void PageQuoteSplit(const CString& text, CStringArray& out, bool dropEmpty)
{
    out.RemoveAll();
    int start = 0;
    const int length = text.GetLength();
    while (start <= length) {
        int end = text.Find(',', start);
        if (end < 0)
            end = length;
        const CString part = text.Mid(start, end - start);
        if (!dropEmpty || !part.IsEmpty())
            out.Add(part);
        start = end + 1;
    }
}

// The decimal numbers of a comma-separated text (empty parts dropped).
void PageQuoteNumbers(const CString& text, CUIntArray& out)
{
    CStringArray parts;
    PageQuoteSplit(text, parts, true);
    out.RemoveAll();
    for (int i = 0; i < parts.GetSize(); ++i)
        out.Add(static_cast<UINT>(std::atoi(parts[i])));
}

// The digits of a text taken in order as one number (0 without any).
UINT PageQuoteDigitsValue(const CString& text)
{
    UINT value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<UINT>(c - '0');
    }
    return value;
}

// Only the commas and decimal digits of a text.
CString PageQuoteDigitsAndCommas(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ',')
            out += c;
    }
    return out;
}

// The value of an object's first member in member-name order (null when
// the value is no object or has none).
const Json::Value& PageQuoteFirstMember(const Json::Value& root)
{
    static const Json::Value none;
    if (!root.isObject() || root.empty())
        return none;
    return root[root.getMemberNames().front()];
}

const Json::Value& PageQuoteMember(const Json::Value& object, const char* name)
{
    static const Json::Value none;
    return object.isObject() && object.isMember(name) ? object[name] : none;
}

// A request's integer: a whole number as it is, held to the int range (a
// page may send any size), a real number without its fraction; 0 for
// anything else.
int PageQuoteInt(const Json::Value& value)
{
    if (value.isInt())
        return value.asInt();
    if (value.isUInt64())
        return INT_MAX;
    if (value.isInt64())
        return INT_MIN;
    if (value.isDouble()) {
        const double d = value.asDouble();
        if (!(d == d))
            return 0;
        return d >= static_cast<double>(INT_MAX) ? INT_MAX : d <= static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(d);
    }
    return 0;
}

bool PageQuoteIsWhole(const Json::Value& value)
{
    return value.isIntegral() && !value.isBool();
}

// A request's whole number, or its array of numbers, into `out`; an element
// of the array that is no whole number counts as its integer value (0 for
// no number) with `keepOthers`, else it is skipped.
void PageQuoteIntList(const Json::Value& value, CUIntArray& out, bool keepOthers)
{
    if (PageQuoteIsWhole(value)) {
        out.Add(static_cast<UINT>(PageQuoteInt(value)));
        return;
    }
    if (!value.isArray())
        return;
    for (const Json::Value& element : value)
        if (keepOthers || PageQuoteIsWhole(element))
            out.Add(static_cast<UINT>(PageQuoteInt(element)));
}

// A tick field's text as the quote library writes it ("--" when missing);
// a text column answers its text.
CString PageQuoteTickText(const CStockKey* key, int type, int row, UINT fid)
{
    CString text;
    key->GetTickFieldString(type, row, static_cast<int>(fid), text, 0);
    return text;
}

// A value quoted for a JSON answer, its '"' and '\' escaped.
CString PageQuoteJsonText(const CString& text)
{
    CString quoted = "\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The end of a page's row range: a negative start or count reads from row 0
// or nothing, and the sum never overflows.
int PageQuoteRangeEnd(int& start, int count, int current)
{
    start = std::max(start, 0);
    return static_cast<int>(std::min<long long>(static_cast<long long>(start) + std::max(count, 0), current));
}

} // namespace

void CHtmlViewWnd::SetTradeUserLookup(TradeUserLookup lookup)
{
    g_pageQuoteTradeUser = lookup;
}

void CHtmlViewWnd::InitQuotePools()
{
    IAppServices* app = GetAppServices();
    const CString name = app ? app->GetIdentity().strAppId : CString();
    m_quotePool.Init(name);
    m_tickPool.Init(name);
}

// ---------------------------------------------------------------- JSON

BOOL CHtmlViewWnd::ParseJson(const CString& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    std::string errors;
    std::istringstream in(std::string(text.GetString(), static_cast<size_t>(text.GetLength())));
    return Json::parseFromStream(builder, in, &out, &errors) ? TRUE : FALSE;
}

BOOL CHtmlViewWnd::ValueToText(const Json::Value& value, CString& text)
{
    if (value.isArray())
        return FALSE;
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            if (!ValueToText(value[name], text))
                return FALSE;
        }
        return TRUE;
    }
    text = value.isString() ? CString(value.asCString()) : CString();
    return TRUE;
}

BOOL CHtmlViewWnd::ParseKeyValues(const Json::Value& value, CString& ids, CString& fields, CString& range)
{
    if (!value.isObject())
        return FALSE;
    for (const std::string& name : value.getMemberNames()) {
        CString text;
        if (!ValueToText(value[name], text))
            return FALSE;
        if (name == "IDS")
            ids = text;
        else if (name == "Field" || name == "TickID")
            fields = PageQuoteDigitsAndCommas(text);
        else if (name == "TickInfo")
            range = PageQuoteDigitsAndCommas(text);
    }
    return TRUE;
}

// ---------------------------------------------------------------- quote list

int CHtmlViewWnd::SubscribeQuoteList(const CString& ids)
{
    if (m_nQuoteList == 0) {
        // A list the quote library refuses leaves the page without one.
        const int handle = m_quotePool.AddQuoteListWithData(ids, true, false, true);
        if (handle == 0)
            return 0;
        m_strQuoteList = ids;
        m_nQuoteList = static_cast<DWORD>(handle);
        return 1;
    }
    // The text follows the list, so that a refresh reloads the symbols the
    // page holds now.
    if (!m_quotePool.UpdateQuoteListWithData(static_cast<int>(m_nQuoteList), ids, true, false))
        return 0;
    m_strQuoteList = ids;
    return 1;
}

void CHtmlViewWnd::ReleaseQuoteList()
{
    if (m_nQuoteList != 0)
        m_quotePool.RemoveQuoteListWithData(static_cast<int>(m_nQuoteList));
    m_strQuoteList.Empty();
    m_nQuoteList = 0;
}

int CHtmlViewWnd::SubscribeQuotes(CString& symbols)
{
    return SubscribeQuoteList(symbols);
}

int CHtmlViewWnd::ReadSymbolQuoteJSON(CString& json)
{
    Json::Value root;
    if (!ParseJson(json, root)) {
        PageQuoteLog().Write(8, "CHtmlViewWnd::ReadSymbolQuoteJSON: %s", json.GetString());
        return 0;
    }
    const Json::Value& ids = PageQuoteMember(root, "IDS");
    return SubscribeQuoteList(ids.isString() ? CString(ids.asCString()) : CString());
}

void CHtmlViewWnd::ReleaseQuotes()
{
    ReleaseQuoteList();
}

void CHtmlViewWnd::ReleaseSymbolQuoteJSON()
{
    ReleaseQuoteList();
}

int CHtmlViewWnd::ReadQuote(CString& symbols, CString& fields, CString& out)
{
    out.Empty();
    if (m_nQuoteList == 0) {
        out = "failed";
        return 0;
    }
    CStringArray ids;
    PageQuoteSplit(symbols, ids, true);
    CUIntArray fids;
    PageQuoteNumbers(fields, fids);
    CString answer;
    {
        // One group per symbol: "id:value,value,...;".
        CStringAppender groups(answer);
        for (int i = 0; i < ids.GetSize(); ++i) {
            CStockKey* key = m_quotePool.GetPoolStockKey(ids[i].GetString());
            if (!key)
                continue;
            groups.Append(ids[i].GetString());
            groups.Append(":");
            for (int f = 0; f < fids.GetSize(); ++f) {
                CString text;
                key->GetFieldString(static_cast<int>(fids[f]), text, 0);
                if (f > 0)
                    groups.Append(",");
                groups.Append(text.GetString());
            }
            groups.Append(";");
        }
        if (groups.GetText().IsEmpty()) {
            out = "failed";
            return 0;
        }
    }
    out = answer;
    return 1;
}

int CHtmlViewWnd::ReadQuoteJSON(CString& json, CString& out)
{
    Json::Value root;
    if (!ParseJson(json, root)) {
        PageQuoteLog().Write(8, "CHtmlViewWnd::ReadSymbolQuoteJSON: %s", json.GetString());
        return 0;
    }
    return ReadQuoteValue(root, out);
}

int CHtmlViewWnd::ReadQuoteValue(const Json::Value& root, CString& out)
{
    if (m_nQuoteList == 0)
        return 0;
    const Json::Value& request = PageQuoteMember(root, "ReadQuote");
    CStringArray ids;
    const Json::Value& idText = PageQuoteMember(request, "IDS");
    if (idText.isString()) {
        CString text = idText.asCString();
        text.TrimRight(',');
        // An empty part between two commas stays: no key matches it.
        if (!text.IsEmpty())
            PageQuoteSplit(text, ids, false);
    }
    CUIntArray fields;
    const Json::Value& fieldText = PageQuoteMember(request, "Field");
    if (fieldText.isString()) {
        CStringArray parts;
        PageQuoteSplit(fieldText.asCString(), parts, false);
        for (int i = 0; i < parts.GetSize(); ++i)
            fields.Add(PageQuoteDigitsValue(parts[i]));
    }
    out = BuildQuoteJson(ids, fields);
    return 1;
}

CString CHtmlViewWnd::BuildQuoteJson(const CStringArray& ids, const CUIntArray& fields)
{
    CString answer;
    for (int i = 0; i < ids.GetSize(); ++i) {
        CStockKey* key = ids[i].IsEmpty() ? nullptr : m_quotePool.GetPoolStockKey(ids[i].GetString());
        if (!key)
            continue;
        answer += answer.IsEmpty() ? "{" : ",";
        answer += PageQuoteJsonText(ids[i]) + ":[";
        for (int f = 0; f < fields.GetSize(); ++f) {
            CString text;
            key->GetFieldString(static_cast<int>(fields[f]), text, 0);
            if (f > 0)
                answer += ",";
            answer += PageQuoteJsonText(text);
        }
        answer += "]";
    }
    if (answer.IsEmpty())
        return "failed";
    return answer + "}";
}

// ---------------------------------------------------------------- ticks

int CHtmlViewWnd::AddTickSymbol(const CString& symbol, const CUIntArray& tickTypes)
{
    CString ordinal;
    if (symbol.IsEmpty() || m_tickSymbols.Lookup(symbol, ordinal))
        return 0;
    const BOOL added = m_tickPool.AddPoolStockKey(symbol, false);
    // The symbol is recorded also when the pool refused it (a later add of
    // it answers 0, as for one already added).
    ordinal.Format("%d", static_cast<int>(m_tickSymbols.GetCount()) + 1);
    m_tickSymbols.SetAt(symbol, ordinal);
    CStockKey* key = added ? m_tickPool.GetPoolStockKey(symbol.GetString()) : nullptr;
    if (!key)
        return 0;
    for (int i = 0; i < tickTypes.GetSize(); ++i) {
        key->UpdateTick(static_cast<int>(tickTypes[i]), 0, 0);
        key->UpdateQuote();
    }
    return 1;
}

int CHtmlViewWnd::AddTick(CString& symbol, CString& tickTypes)
{
    CUIntArray types;
    PageQuoteNumbers(tickTypes, types);
    return AddTickSymbol(symbol, types);
}

int CHtmlViewWnd::AddTickJSON(CString& json)
{
    Json::Value root;
    if (!ParseJson(json, root))
        return 0;
    const Json::Value& request = PageQuoteFirstMember(root);
    const Json::Value& ids = PageQuoteMember(request, "IDS");
    const Json::Value& tid = PageQuoteMember(request, "TID");
    CUIntArray types;
    PageQuoteIntList(tid, types, true);
    return AddTickSymbol(ids.isString() ? CString(ids.asCString()) : CString(), types);
}

void CHtmlViewWnd::RemoveTick(CString& symbol, CString&)
{
    m_tickPool.DelPoolStockKey(symbol.GetString());
    m_tickSymbols.RemoveKey(symbol);
}

void CHtmlViewWnd::ReleaseTickPool()
{
    m_tickPool.ClearPoolStockKey();
    m_tickSymbols.RemoveAll();
}

void CHtmlViewWnd::ReleaseSubscriptions(BOOL flag)
{
    if (flag)
        return;
    ReleaseTickPool();
    ReleaseQuoteList();
}

int CHtmlViewWnd::ReadTick(CString& symbol, CString& fields, CString& range, CString& out)
{
    out.Empty();
    CStockKey* key = m_tickPool.GetPoolStockKey(symbol.GetString());
    if (!key) {
        out = "failed";
        return 0;
    }
    CUIntArray numbers;
    PageQuoteNumbers(range, numbers);
    CUIntArray fids;
    PageQuoteNumbers(fields, fids);
    const int type = numbers.GetSize() > 0 ? static_cast<int>(numbers[0]) : 0;
    int start = numbers.GetSize() > 1 ? static_cast<int>(numbers[1]) : 0;
    int last = 0;
    if (numbers.GetSize() == 1)
        last = key->GetTickCurrentIndex(type);
    else if (numbers.GetSize() >= 3)
        last = PageQuoteRangeEnd(start, static_cast<int>(numbers[2]), key->GetTickCurrentIndex(type));
    CString answer;
    for (int row = start; row < last; ++row) {
        CString line;
        line.Format("%d:", row);
        for (int f = 0; f < fids.GetSize(); ++f) {
            if (f > 0)
                line += ",";
            line += PageQuoteTickText(key, type, row, fids[f]);
        }
        answer += line + ";";
    }
    if (answer.IsEmpty())
        return 0;
    out = answer;
    return 1;
}

int CHtmlViewWnd::ReadTickJSON(CString& json, CString& out)
{
    Json::Value root;
    if (!ParseJson(json, root))
        return 0;
    return ReadTickValue(root, out);
}

int CHtmlViewWnd::ReadTickValue(const Json::Value& root, CString& out)
{
    const Json::Value& request = PageQuoteFirstMember(root);
    const Json::Value& ids = PageQuoteMember(request, "IDS");
    const Json::Value& field = PageQuoteMember(request, "Field");
    CUIntArray fields;
    PageQuoteIntList(field, fields, false);
    out = BuildTickJson(ids.isString() ? CString(ids.asCString()) : CString(),
                        PageQuoteInt(PageQuoteMember(request, "TID")), PageQuoteInt(PageQuoteMember(request, "Start")),
                        PageQuoteInt(PageQuoteMember(request, "Cnt")), fields);
    return 1;
}

CString CHtmlViewWnd::BuildTickJson(const CString& symbol, int type, int start, int count, const CUIntArray& fields)
{
    CStockKey* key = symbol.IsEmpty() ? nullptr : m_tickPool.GetPoolStockKey(symbol.GetString());
    if (!key)
        return "failed";
    const int last = PageQuoteRangeEnd(start, count, key->GetTickCurrentIndex(type));
    CString answer;
    {
        // A JSON array of one object per row: [{"row":[values]},...].
        CStringAppender json(answer);
        json.Append("[");
        for (int row = start; row < last; ++row) {
            CString member;
            member.Format("{\"%d\":[", row);
            if (row > start)
                json.Append(",");
            json.Append(member.GetString());
            for (int f = 0; f < fields.GetSize(); ++f) {
                if (f > 0)
                    json.Append(",");
                json.Append(PageQuoteJsonText(PageQuoteTickText(key, type, row, fields[f])).GetString());
            }
            json.Append("]}");
        }
        json.Append("]");
    }
    return answer;
}

// ---------------------------------------------------------------- refresh and notifications

void CHtmlViewWnd::RefreshQuoteData()
{
    if (m_nQuoteList != 0)
        m_quotePool.UpdateStocksData(1, m_strQuoteList);
    POSITION pos = m_tickSymbols.GetStartPosition();
    while (pos) {
        CString symbol, ordinal;
        m_tickSymbols.GetNextAssoc(pos, symbol, ordinal);
        if (CStockKey* key = m_tickPool.GetPoolStockKey(symbol.GetString())) {
            key->ClearBuffer(1);
            key->UpdateQuote();
            key->UpdateData(1);
        }
    }
}

LRESULT CHtmlViewWnd::HandleQuoteNotify(WPARAM kind, LPARAM record)
{
    if (kind == 39) {
        OnHtmlDataNotify(reinterpret_cast<const char*>(record));
        return 1;
    }
    const char* bytes = reinterpret_cast<const char*>(record);
    CString symbol;
    if (bytes && kind >= VDS_QUOTE && kind <= VDS_TICK_RELOAD)
        symbol = CString(bytes, static_cast<int>(strnlen(bytes, 19)));
    if (symbol.IsEmpty())
        return 1;
    if (m_nQuoteList != 0) {
        CStockKey* key = m_quotePool.GetPoolStockKey(symbol.GetString());
        if (key && key->OnVDSDataNotify(kind, record) && kind <= VDS_TICK) {
            key->UpdateQuote();
            CStringArray args;
            args.Add(symbol);
            CString text;
            text.Format("%d", static_cast<int>(kind));
            args.Add(text);
            args.Add(CString());
            FireEvent("OnSymbolQuoteChange", args);
        }
    }
    CStockKey* key = m_tickPool.GetPoolStockKey(symbol.GetString());
    if (!key || !key->OnVDSDataNotify(kind, record))
        return 1;
    CString change;
    bool any = false;
    if (kind == VDS_QUOTE) {
        key->UpdateQuote();
        change = "3:";
        any = true;
    } else if (kind == VDS_TICK) {
        change = "5:";
        const auto* rec = reinterpret_cast<const VDSSymbolRecord*>(record);
        const int listed = std::clamp(static_cast<int>(rec->count), 0, QV_NOTIFY_MAX_KINDS);
        for (int type = 1; type <= kPageQuoteLastTickType; ++type) {
            if (!key->IsTickUpdated(type))
                continue;
            key->UpdateTick(type, 0, 0);
            CString part;
            part.Format("%d,", type);
            change += part;
            // The row count of the type where the record lists it.
            for (int place = 0; place < listed; ++place) {
                if (rec->kinds[place] != type)
                    continue;
                std::int32_t rows = 0;
                std::memcpy(&rows, bytes + 68 + 4 * place, sizeof rows);
                part.Format("%d;", static_cast<int>(rows));
                change += part;
                any = true;
                break;
            }
        }
    } else if (kind == VDS_TICK_RELOAD) {
        change = "6:";
        std::int32_t first = 0, second = 0;
        std::memcpy(&first, bytes + 24, sizeof first);
        std::memcpy(&second, bytes + 28, sizeof second);
        for (int type = 1; type <= kPageQuoteLastTickType; ++type) {
            if (!key->IsTickUpdated(type))
                continue;
            key->UpdateTick(type, 0, 0);
            CString part;
            part.Format("%d,%d,%d;", type, static_cast<int>(first), static_cast<int>(second));
            change += part;
            any = true;
        }
    }
    if (any) {
        CStringArray args;
        args.Add(symbol);
        args.Add(change);
        FireEvent("OnSymbolTickChange", args);
    }
    return 1;
}

// ---------------------------------------------------------------- holdings

void CHtmlViewWnd::GetAccountHoldings(CString& account, CString& out)
{
    // Only the active trading account's holdings are given.
    if (!account.IsEmpty() || !g_pStockMgr || !g_pageQuoteTradeUser)
        return;
    CQVSymbolListMgr* lists = g_pStockMgr->GetSymbolListMgr();
    CDealMgr* deals = DealMgr();
    if (!lists || !deals)
        return;
    const CString serviceId = deals->GetActServiceTSID();
    CString userId;
    if (!g_pageQuoteTradeUser(serviceId, userId))
        return;
    lists->GetTSAccHodling(serviceId, userId, out);
}
