// Command texts of the K-line chart settings: "symbol|list;params".
//
// The list part is a symbol, a list id ("type,id...") or "symbol|list id";
// the parameter part is a comma-separated list of tokens:
//   M_type_coord                    main chart of the day frequency (a missing
//                                   field counts as 1; a type outside 0-6 or a
//                                   coord other than 1 and 2 reads as 1)
//   S<i>_id_p0_p1_p2_p3_text        sub chart i (0-5) of the day frequency
//                                   shows indicator id (27 when missing) with
//                                   the four parameters (0 when missing) and
//                                   the text (that of the last earlier S token
//                                   with one when missing); the first S token
//                                   hides every sub chart of the day frequency
//   N                               the sixth chart area of the current
//                                   frequency is shown
#include "chart/kchartmodedata.h"

#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator, bool dropEmpty)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!(dropEmpty && part.empty()))
            parts.push_back(std::move(part));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// Field i of a '_'-separated token as a number; `missing` when absent.
int NumberField(const std::vector<std::string>& fields, size_t i, int missing)
{
    return i < fields.size() ? std::atoi(fields[i].c_str()) : missing;
}

// The first symbol of a list id's stock list (a user list, a group ...).
// Empty when it has none.
CString FirstSymbolOf(CListID id)
{
    CStockList* list = nullptr;
    if (!g_pStockMgr || !g_pStockMgr->CreateStockList(&id, &list, TRUE) || !list)
        return CString();
    CString symbol;
    if (list->GetCount() > 0)
        list->GetSymbolIdString(0, symbol, TRUE);
    list->Release();
    return symbol;
}

} // namespace

// The symbol and list of a list part: "symbol|list", a list id or a symbol.
// A list id becomes the record's list; its first symbol is the symbol when
// none was given.
static CString TakeListPart(CKChartModeData& data, const CString& text)
{
    CString symbol;
    CString list = text;
    const int bar = text.Find('|');
    if (bar > 0) {
        symbol = text.Left(bar);
        list = text.Mid(bar + 1);
    }
    if (list.Find(',') > 0) {
        CListID id;
        if (id.FromString(list)) {
            data.SetListID(id);
            if (symbol.IsEmpty())
                symbol = FirstSymbolOf(id);
        }
    } else if (symbol.IsEmpty()) {
        symbol = list;
    }
    return symbol;
}

void CKChartModeData::ApplyCommandText(const CString& text, int lockFlag)
{
    const int semi = text.Find(';');
    const CString listPart = semi < 0 ? text : text.Left(semi);
    const CString paramPart = semi < 0 ? CString() : text.Mid(semi + 1);
    const CString symbol = TakeListPart(*this, listPart);
    if (!symbol.IsEmpty() && (lockFlag == 0 || !m_lockSymbol) && symbol.CompareNoCase(m_symbolID) != 0)
        SetSymbol(symbol, FALSE, TRUE);
    if (!paramPart.IsEmpty())
        ApplyParamText(paramPart);
}

void CKChartModeData::ApplyListText(const CString& text)
{
    const CString symbol = TakeListPart(*this, text);
    if (!symbol.IsEmpty() && symbol.CompareNoCase(m_symbolID) != 0 && SetSymbol(symbol, FALSE, TRUE))
        EnsureCompareSymbol();
}

void CKChartModeData::ApplyParamText(const CString& text)
{
    const std::vector<std::string> tokens = Split(text.GetString(), ',', true);
    size_t mCount = 0;
    size_t sCount = 0;
    size_t nCount = 0;
    for (const std::string& t : tokens) {
        mCount += t[0] == 'M';
        sCount += t[0] == 'S';
        nCount += t[0] == 'N';
    }
    if (mCount > 0) {
        int type = 1;
        int coord = 1;
        if (tokens[0][0] == 'M') {
            const std::vector<std::string> fields = Split(tokens[0], '_', false);
            type = NumberField(fields, 1, 1);
            coord = NumberField(fields, 2, 1);
            if (type < 0 || type > 6)
                type = 1;
            if (coord != 1 && coord != 2)
                coord = 1;
        }
        MainSettings* main = GetMainSettings(kDefaultFreq);
        main->SetType(type);
        main->SetCoord(coord);
    }
    if (sCount > 0) {
        for (int j = 0; j < kSubCount; ++j)
            GetSubChart(kDefaultFreq, j)->SetShown(FALSE);
        CString lastText;
        for (size_t k = mCount; k < mCount + sCount && k < tokens.size(); ++k) {
            const std::vector<std::string> fields = Split(tokens[k], '_', false);
            const std::string& head = fields[0];
            const int index = head.size() >= 2 && head[1] >= '0' && head[1] <= '9' ? head[1] - '0' : -1;
            CString paramText = lastText;
            if (fields.size() > 6) {
                paramText = fields[6].c_str();
                lastText = paramText;
            }
            SubChart* sub = GetSubChart(kDefaultFreq, index);
            if (!sub)
                continue;
            const int id = NumberField(fields, 1, 27);
            sub->SetShown(TRUE);
            sub->SetIndicatorID(0, GetCategoryForIndicator(id));
            sub->SetIndicatorID(1, id);
            for (int p = 0; p < 4; ++p)
                sub->SetParam(p, NumberField(fields, static_cast<size_t>(2 + p), 0));
            sub->SetParamText(paramText);
        }
    }
    if (nCount > 0)
        GetSubChart(m_freq, 5)->SetShown(TRUE);
}
