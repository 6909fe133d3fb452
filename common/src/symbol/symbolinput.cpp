// Typed symbol text to one symbol id: symbol table, quote-service search,
// then the symbol search dialog; and the small symbol texts around it.
#include "common/symbol/symbolinput.h"

#include "common/stock/stockmgr.h"
#include "common/base/sysparam.h"
#include "quote/vdapi.h"
#include "qvsymbol/qvsymbol.h"

#include <cstring>
#include <string>

namespace {

CQVSymbolListMgr* SymbolListMgr() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

CSymbolTableMgr* SymbolTable() { return g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr; }

BOOL LookUp(int field, const CString& symbol, const CString& exchange, CString& out) {
    return g_pStockMgr ? g_pStockMgr->LookUpSymbolGetString(field, symbol, exchange, out) : FALSE;
}

// The symbol table's split of a symbol text into its code and exchange part
// ("2330.TW" -> "2330", "TW"; a bare code known to a default exchange gets
// that exchange). FALSE when the table does not know the symbol.
BOOL TableSplit(CSymbolTableMgr* table, const CString& text, CString& code, CString& exchange) {
    CString full;
    int exchId = 0;
    if (!table || text.IsEmpty() || !table->HandleDefaultExchangeSymbol(text, full)) return FALSE;
    if (!table->GetSymbolAndExchID(full, code, exchId)) return FALSE;
    const int dot = full.ReverseFind('.');
    exchange = dot > 0 ? full.Mid(dot + 1) : CString();
    return TRUE;
}

// The split by the last "." (taken only after the first character).
void DotSplit(const CString& text, CString& code, CString& exchange) {
    const int dot = text.ReverseFind('.');
    if (dot > 0) {
        code = text.Left(dot);
        exchange = text.Mid(dot + 1);
    } else {
        code = text;
        exchange.Empty();
    }
}

// The exchange part after the first "." (none when the "." comes first).
CString ExchangeAfterFirstDot(const CString& id) {
    const int dot = id.Find('.');
    return dot > 0 ? id.Mid(dot + 1) : CString();
}

CString Trimmed(const char* text, size_t max) {
    size_t n = 0;
    while (n < max && text[n]) ++n;
    while (n > 0 && text[n - 1] == ' ') --n;
    return CString(std::string(text, n).c_str());
}

// The quote service's search: the one record that the code and name part
// name, or FALSE.
BOOL SearchOneRecord(const CString& code, const CString& namePart, CString& result) {
    void* records = nullptr;
    int count = 0;
    if (code.IsEmpty() || !VDFindSymbol(code, &records, &count, 0, 0) || !records) return FALSE;
    const auto* infos = static_cast<const SymbolInfo*>(records);
    int matches = 0;
    CString found;
    const CString prefix = code + ".";
    for (int i = 0; i < count; ++i) {
        const CString id = Trimmed(infos[i].id, sizeof infos[i].id);
        const CString name = Trimmed(infos[i].name, sizeof infos[i].name);
        bool counts;
        if (namePart.IsEmpty())
            counts = name.CompareNoCase(code) == 0 || id.CompareNoCase(code) == 0;
        else
            counts = name.CompareNoCase(namePart) == 0 && std::strncmp(id, prefix, prefix.GetLength()) == 0;
        if (counts && ++matches == 1) found = id;
    }
    VDFree(records);
    if (matches != 1) return FALSE;
    result = found;
    return TRUE;
}

} // namespace

BOOL ResolveSymbolInput(HWND hParent, const CString& input, CString& symbolId) {
    CQVSymbolListMgr* listMgr = SymbolListMgr();
    if (!listMgr) return FALSE;
    CString text = input;
    text.Trim();
    const int blank = text.Find(' ');

    // Code, exchange part and name part of the text.
    CString code, exchange, namePart;
    CSymbolTableMgr* table = SymbolTable();
    if (table) {
        const CString head = blank >= 0 ? text.Left(blank) : text;
        if (!TableSplit(table, head, code, exchange)) DotSplit(head, code, exchange);
        namePart = blank > 0 ? text.Mid(blank + 1) : code;
    } else {
        const int dot = text.ReverseFind('.');
        if (dot > 0 && (blank < 0 || dot < blank)) {
            code = text.Left(dot);
            exchange = blank > 0 ? text.Mid(dot + 1, blank - dot - 1) : text.Mid(dot + 1);
            namePart = blank > 0 ? text.Mid(blank + 1) : CString();
        } else if (blank <= 0) {
            code = namePart = text;
        } else {
            code = text.Left(blank);
            namePart = text.Mid(blank + 1);
        }
    }
    namePart.Trim();

    CString result;
    BOOL found = FALSE;
    if (!exchange.IsEmpty()) {
        found = LookUp(SYMFLD_EXISTS, code, exchange, result);
    } else {
        found = LookUp(SYMFLD_EXISTS, code, CString(), result);
        if (!found) found = SearchOneRecord(code, namePart, result);
    }

    if (!found) {
        // The user chooses, in the exchange order of the system parameters.
        CUIntArray order;
        if (g_pSysParam) g_pSysParam->GetUserDefExchOrder(order);
        CString orderText;
        for (INT_PTR i = 0; i < order.GetSize(); ++i) orderText.AppendFormat(i ? ",%u" : "%u", order[i]);
        if (!orderText.IsEmpty()) listMgr->LoadDefExchOrder(orderText);
        SymbolInfo info{};
        if (!CQVSymbolListMgr::DoSearchUI(listMgr, table, hParent, text, &info, 0, nullptr)) return FALSE;
        result = Trimmed(info.id, sizeof info.id);
        if (result.IsEmpty()) return FALSE;
    }
    symbolId = result;
    return TRUE;
}

BOOL ResolveSymbolAndName(CWnd* pParent, const CString& text, CString& symbolId, CString& display) {
    CString id;
    CString shown;
    if (!ResolveSymbolInput(pParent ? pParent->GetSafeHwnd() : nullptr, text, id)) return FALSE;
    if (!GetSymbolInfoName(id, shown)) return FALSE;
    symbolId = id;
    display = shown;
    return TRUE;
}

BOOL ResolveSymbolInEdit(CWnd* pEdit, CWnd* pParent, const CString& text, CString& symbolId, CString& display) {
    if (pEdit && !pEdit->GetSafeHwnd()) return FALSE;
    CString typed = text;
    if (typed.IsEmpty() && pEdit) pEdit->GetWindowText(typed);
    if (!ResolveSymbolAndName(pParent, typed, symbolId, display)) return FALSE;
    if (pEdit) pEdit->SetWindowText(display);
    return TRUE;
}

CString FormatSymbolInfoText(const SymbolInfo& info) {
    CString id = Trimmed(info.id, sizeof info.id);
    const CString name = Trimmed(info.name, sizeof info.name);
    CQVSymbolListMgr* listMgr = SymbolListMgr();
    if (listMgr && listMgr->IsDefaultExchange(info.exchId)) {
        CString code, exchange;
        if (!TableSplit(SymbolTable(), id, code, exchange)) DotSplit(id, code, exchange);
        id = code;
    }
    CString text;
    text.Format("%s %s", static_cast<LPCSTR>(id), static_cast<LPCSTR>(name));
    return text;
}

BOOL GetSymbolInfoName(const CString& symbolId, CString& display) {
    CQVSymbolListMgr* listMgr = SymbolListMgr();
    if (!listMgr) return FALSE;
    SymbolInfo info;
    std::memset(&info, 0, sizeof info);
    if (!listMgr->GetSymbolInfo(symbolId, nullptr, 0, &info)) return FALSE;
    display = FormatSymbolInfoText(info);
    return TRUE;
}

BOOL GetSymbolName(CStockMgr* pStockMgr, const CString& symbolId, CString& name) {
    if (symbolId.IsEmpty() || !pStockMgr) return FALSE;
    return pStockMgr->LookUpSymbolGetString(SYMFLD_NAME, symbolId, "", name);
}

CString GetSymbolExchangePart(const CString& symbolId) {
    if (symbolId.IsEmpty()) return CString();
    CString code, exchange;
    if (TableSplit(SymbolTable(), symbolId, code, exchange)) return exchange;
    const int dot = symbolId.ReverseFind('.');
    return dot >= 0 ? symbolId.Mid(dot + 1) : CString();
}

CString GetSymbolCaption(const CString& symbolId, const CString& exchangeText, BOOL bWithID, BOOL bCheckExchange) {
    CString exchange = exchangeText;
    if (exchange.IsEmpty() && bCheckExchange) {
        // A full id carries its exchange part; a bare code takes the default
        // exchange the symbol table finds for it.
        exchange = ExchangeAfterFirstDot(symbolId);
        CString code;
        if (exchange.IsEmpty()) TableSplit(SymbolTable(), symbolId, code, exchange);
        if (exchange.IsEmpty()) return symbolId;
    }
    CString name;
    if (!LookUp(SYMFLD_NAME, symbolId, exchange, name)) return symbolId;
    if (!bWithID) return name;
    CString display;
    if (CSymbolTableMgr* table = SymbolTable()) table->HandleDefaultExchangeSymbol(symbolId, display);
    if (name.IsEmpty() && display.IsEmpty()) return CString();
    CString caption;
    const CString& first = name.IsEmpty() ? display : name;
    caption.Format("%s(%s)", static_cast<LPCSTR>(first), static_cast<LPCSTR>(display));
    return caption;
}

BOOL SearchFinancialIndicator(HWND hParent, const CString& text, CString& name, CString& code) {
    if (!SymbolListMgr()) return FALSE;
    CQVSymbolListMgr::DoSearchFinIndi(hParent, text, name, code);
    return TRUE;
}

BOOL SearchCommodityIndicator(HWND hParent, const CString& text, CString& name, CString& code, const CString& title,
                              const CString& prompt, int infoType) {
    if (!SymbolListMgr()) return FALSE;
    CQVSymbolListMgr::DoSearchCommIndi(hParent, text, name, code, title, prompt, infoType);
    return TRUE;
}

BOOL SearchOptionIndicator(HWND hParent, const CString& text, CString& name, CString& code, CString& extra) {
    if (!SymbolListMgr()) return FALSE;
    CQVSymbolListMgr::DoSearchOptionIndi(hParent, text, name, code, extra);
    return TRUE;
}
