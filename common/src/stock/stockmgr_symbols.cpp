// CStockMgr: symbol-table look-ups, exchange rights, quote keys, list ids,
// benchmark and related lists, column sets and information table 17.
#include "common/stock/grouplist.h"
#include "common/symbol/quotetitleref.h"
#include "common/stock/pseudosymbollist.h"
#include "common/stock/stocklist.h"
#include "common/stock/stockmgr.h"
#include "common/stock/stockmgrtools.h"

#include "common/managers/managerregistry.h"
#include "quote/vdapi.h"
#include "qvlog/qvlog.h"
#include "qvs/qvsapi.h"
#include "qvstock/stockkey.h"
#include "qvsymbol/qvsymbol.h"
#include "qvtitle/qvtitle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
CQVLog g_log("StockMgr");

// A factory that follows more redirections than this has met a loop.
constexpr int kMaxRedirections = 8;

CString VersionKey() {
    IManagerRegistry* mgr = GetManagerRegistry();
    return mgr ? mgr->GetVersionKey() : CString();
}

// The exchange id of an exchange code ("TW"), -1 when no exchange has it.
int ExchIdOfCode(const char* code) {
    int count = 0;
    const auto* exch = static_cast<const QVExchRecord*>(CStockKey::GetExchInfo(&count));
    if (!exch || !code || !*code) return -1;
    for (int i = 0; i < count; ++i) {
        char text[sizeof exch[i].code + 1] = {};
        std::memcpy(text, exch[i].code, sizeof exch[i].code);
        if (std::strcmp(text, code) == 0) return exch[i].exchId;
    }
    return -1;
}

// Makes the list object of a list type (none for unknown types).
CStockList* NewListOfType(int type) {
    switch (type) {
    case LISTTYPE_DEFAULT:
    case LISTTYPE_USER:
    case LISTTYPE_ALL:
    case LISTTYPE_ADHOC:
    case LISTTYPE_TS: return new CStockList();
    case LISTTYPE_GROUP:
    case LISTTYPE_GROUP2: return new CGroupList();
    case LISTTYPE_SPECIAL: return new CSpecialList();
    default: return nullptr;
    }
}

const CArray<CStringArray>* InfoTable17() { return CStockKey::GetInfoArray(17); }
} // namespace

// ---- symbol table ------------------------------------------------------------------------

BOOL CStockMgr::LookUpSymbolGetValue(int field, const char* symbol, const char* second, long* out) {
    CSymbolTableMgr* table = GetSymbolTableMgr();
    return table ? table->LookUpSymbolGetValue(field, symbol, second, out) : FALSE;
}

BOOL CStockMgr::LookUpSymbolGetString(int field, const char* symbol, const char* second, CString& out) {
    CSymbolTableMgr* table = GetSymbolTableMgr();
    return table ? table->LookUpSymbolGetString(field, symbol, second, out) : FALSE;
}

BOOL CStockMgr::LookUpSymbolText(int kind, const char* symbol, const char* text, CString& out) {
    out.Empty();
    if (!symbol || !*symbol) return FALSE;
    if (LookUpSymbolGetString(kind, symbol, text ? text : "", out)) return TRUE;
    out.Empty();
    return FALSE;
}

BOOL CStockMgr::LookUpSymbolGetInt(int field, const char* symbol, const char* second, int* out) {
    CSymbolTableMgr* table = GetSymbolTableMgr();
    return table ? table->LookUpSymbolGetInt(field, symbol, second, out) : FALSE;
}

BOOL CStockMgr::LookUpNameGetSymbolID(const char* name, CString& symbol) {
    CSymbolTableMgr* table = GetSymbolTableMgr();
    return table ? table->LookUpNameGetSymbolID(name, symbol) : FALSE;
}

CString CStockMgr::HandleDefaultExchangeSymbol(const char* symbol) {
    CSymbolTableMgr* table = GetSymbolTableMgr();
    if (!table) return CString();
    CString out;
    if (!table->HandleDefaultExchangeSymbol(symbol, out)) out = symbol ? symbol : "";
    return out;
}

// ---- exchange rights ---------------------------------------------------------------------

BOOL CStockMgr::IsExchAuthorized(const char* exchCode, BOOL* authorized) {
    BOOL flag = FALSE;
    CSymbolTableMgr* table = GetSymbolTableMgr();
    if (exchCode && *exchCode && table) {
        const int id = ExchIdOfCode(exchCode);
        flag = id >= 0 && table->IsAuthorizedExch(id);
    }
    if (flag) {
        // a right record of the user may still withhold the exchange
        if (const QVS_AUTHINFO* right = GetExchangeRight(exchCode)) flag = right->Valid != 0;
    }
    if (authorized) *authorized = flag;
    return TRUE;
}

BOOL CStockMgr::IsAnyExchAuthorized(const char* exchCodes, BOOL* authorized) {
    if (authorized) *authorized = FALSE;
    if (!exchCodes || !*exchCodes) return FALSE;
    CString codes(exchCodes);
    int start = 0;
    while (start <= codes.GetLength()) {
        int comma = codes.Find(',', start);
        if (comma < 0) comma = codes.GetLength();
        BOOL flag = FALSE;
        IsExchAuthorized(codes.Mid(start, comma - start), &flag);
        if (flag) {
            if (authorized) *authorized = TRUE;
            break;
        }
        start = comma + 1;
    }
    return TRUE;
}

BOOL CStockMgr::IsSymbolExchAuthorized(const char* symbol, BOOL* authorized) {
    CString code;
    const BOOL found = LookUpSymbolGetString(SYMFLD_EXCH, symbol, "", code);
    if (!code.IsEmpty()) IsExchAuthorized(code, authorized);
    else if (authorized) *authorized = FALSE;
    return found;
}

// ---- quote keys --------------------------------------------------------------------------

BOOL CStockMgr::NewStockKey(const char* symbol, CStockKey** out, int flags) {
    if (out) *out = nullptr;
    if (!symbol || !*symbol) return FALSE;
    auto key = std::make_unique<CStockKey>();
    if (!key->Setup(symbol, flags, nullptr, VersionKey(), 1)) return FALSE;
    if (out) *out = key.release();
    return TRUE;
}

BOOL CStockMgr::NewFixPageStockKey(const char* page, CStockKey** out) {
    if (out) *out = nullptr;
    if (!page || !*page) return FALSE;
    auto key = std::make_unique<CStockKey>();
    if (!key->SetupFixPage(page, VersionKey())) return FALSE;
    if (out) *out = key.release();
    return TRUE;
}

// ---- list ids ----------------------------------------------------------------------------

BOOL CStockMgr::GetDefaultListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) {
    if (!listMgr || !listId) return FALSE;
    int index = -1;
    if (!listMgr->GetDefaultListIdx(&index) || index < 0) return FALSE;
    QVSymbolListInfo info{};
    if (!listMgr->GetQVSymbolListInfo(index, &info, LISTTYPE_USER)) return FALSE;
    listId->SetData(LISTTYPE_USER, info.id, flag);
    return TRUE;
}

BOOL CStockMgr::GetDefaultGroupListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) {
    if (!listMgr || !listId) return FALSE;
    const int tops = listMgr->GetGroupCount(1, nullptr);
    for (int i = 0; i < tops; ++i) {
        GroupInfo top{};
        if (!listMgr->GetGroupInfo(1, nullptr, i, &top)) continue;
        void* topHandle = nullptr;
        if (!listMgr->GetGroupHandle(1, top.id, &topHandle, 1) || !topHandle) continue;
        const int subs = listMgr->GetGroupCount(1, topHandle);
        for (int j = 0; j < subs; ++j) {
            GroupInfo sub{};
            if (!listMgr->GetGroupInfo(1, topHandle, j, &sub)) continue;
            void* subHandle = nullptr;
            if (!listMgr->GetGroupHandle(1, sub.id, &subHandle, 1) || !subHandle) continue;
            if (listMgr->GetGroupSymbolCount(subHandle) == 0) continue;
            // the symbol library names a group by its own id, unique over
            // the whole tree (what the list chooser hands out too)
            listId->SetData(LISTTYPE_GROUP, sub.id, flag);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CStockMgr::GetValidListID(CQVSymbolListMgr* listMgr, CListID* listId, BOOL flag) {
    if (!listMgr || !listId) return FALSE;
    switch (listId->GetType()) {
    case LISTTYPE_ADHOC: return TRUE;
    case LISTTYPE_TS:
        if (listId->GetID().IsEmpty() || !listMgr->CheckSymbolListExist(listId->GetID(), LISTTYPE_TS)) {
            QVSymbolListInfo info{};
            if (listMgr->GetQVSymbolListInfo(0, &info, LISTTYPE_TS)) listId->SetData(LISTTYPE_TS, info.id, flag);
        }
        return TRUE;
    case LISTTYPE_DEFAULT:
    case LISTTYPE_USER: {
        if (BOOL valid = listMgr->CheckValidSymbolList(listId->GetID(), listId->GetType())) return valid;
        if (BOOL found = GetDefaultListID(listMgr, listId, flag)) return found;
        g_log.Write(QVLOG_INFO, "CStockMgr::GetValidListID call GetDefaultGroupListID Type=%d, ID=%s",
                    listId->GetType(), static_cast<const char*>(listId->GetID()));
        return GetDefaultGroupListID(listMgr, listId, flag);
    }
    default: return FALSE;
    }
}

BOOL CStockMgr::GetValidSymbolID(CString& symbol, CListID* listId) {
    symbol.Empty();
    CListID working;
    int state = 1;
    if (listId) {
        working = *listId;
        state = 0;
    } else {
        working.SetData(LISTTYPE_USER, "", TRUE);
    }
    BOOL result = FALSE;
    bool remembered = false;
    CListID first;
    for (; state <= 2 && symbol.IsEmpty(); ++state) {
        if (state == 1) {
            GetDefaultListID(m_pSymbolListMgr, &working, TRUE);
        } else if (state == 2) {
            g_log.Write(QVLOG_INFO,
                        "CStockMgr::GetValidSymbolID nCheckState == 2 call GetDefaultGroupListID Type=%d, ID=%s",
                        working.GetType(), static_cast<const char*>(working.GetID()));
            GetDefaultGroupListID(m_pSymbolListMgr, &working, TRUE);
        }
        CStockList* list = nullptr;
        result = CreateStockList(&working, &list, TRUE);
        if (!result || !list) continue;
        if (!remembered) {
            first = working;
            remembered = true;
        }
        if (list->GetCount() > 0) list->GetSymbolIdString(0, symbol, FALSE);
        list->Release();
    }
    if (listId && remembered) listId->SetData(first.GetType(), first.GetID(), TRUE);
    if (symbol.IsEmpty()) symbol = "TSE.TW";
    return result;
}

BOOL CStockMgr::AddSymbolList(const CListID* listId) {
    if (!listId || !m_pSymbolListMgr || listId->GetType() != LISTTYPE_USER) return FALSE;
    return m_pSymbolListMgr->AddSymbolList(listId->GetID(), LISTTYPE_USER, listId->GetName(), listId->GetSymbolList(),
                                           1);
}

// ---- stock lists -------------------------------------------------------------------------

BOOL CStockMgr::CreateStockList(CListID* listId, CStockList** out, BOOL fallback) {
    if (out) *out = nullptr;
    if (!GetSafeHwnd() || !m_pSymbolListMgr || !listId || !out) return FALSE;
    // A list that cannot load redirects to the default group; a redirection
    // that comes back to an id already tried (a default group that itself
    // cannot load) ends the walk instead of going round for ever.
    std::vector<CListID> tried;
    for (;;) {
        std::unique_ptr<CStockList> list(NewListOfType(listId->GetType()));
        if (!list) return FALSE;
        BOOL redirect = FALSE;
        tried.push_back(*listId);
        if (!list->Setup(this, m_pSymbolListMgr, listId, &redirect, fallback)) return FALSE;
        if (!redirect) {
            *out = list.release();
            return TRUE;
        }
        for (const CListID& id : tried)
            if (id == *listId) {
                g_log.Write(QVLOG_INFO, "CStockMgr::CreateStockList redirection loop at Type=%d, ID=%s",
                            listId->GetType(), static_cast<const char*>(listId->GetID()));
                return FALSE;
            }
        if (static_cast<int>(tried.size()) >= kMaxRedirections) return FALSE;
    }
}

BOOL CStockMgr::CreateNumberedList(int number, CStockList** out, BOOL fallback) {
    if (out) *out = nullptr;
    if (!GetSafeHwnd() || !m_pSymbolListMgr || !out) return FALSE;
    CString text;
    text.Format("ID_%d", number);
    CListID id(LISTTYPE_USER, text);
    auto list = std::make_unique<CStockList>();
    BOOL redirect = FALSE;
    if (!list->Setup(this, m_pSymbolListMgr, &id, &redirect, fallback)) return FALSE;
    *out = list.release();
    return TRUE;
}

namespace {
// A symbol id in the 20-byte blank-padded form the quote calls take.
void PaddedId(const CStockAttr* attr, char (&buffer)[20]) {
    std::memset(buffer, ' ', 19);
    buffer[19] = '\0';
    const CString id = attr ? attr->GetID() : CString();
    std::memcpy(buffer, static_cast<const char*>(id), std::min(19, id.GetLength()));
}

CString Trimmed(const char* text) {
    CString s(text);
    s.Trim();
    return s;
}
} // namespace

BOOL CStockMgr::CreateBenchmarkList(const CStockAttr* attr, CStockList** out) {
    if (out) *out = nullptr;
    if (!attr || !out) return FALSE;
    char padded[20];
    PaddedId(attr, padded);
    const int handle = VDGetSymbol(padded);
    if (!handle) return FALSE;
    void* records = nullptr;
    int count = 0;
    BOOL ok = VDGetSymbolBenchmark(Trimmed(padded), &records, &count);
    if (ok) {
        auto list = std::make_unique<CStockList>();
        ok = list->SetItemsFromBenchmark(records, count);
        if (ok) *out = list.release();
    }
    if (records) VDFree(records);
    VDReleaseSymbol(handle);
    return ok;
}

BOOL CStockMgr::CreateRelationList(const CStockAttr* attr, int kind, CStockList** out) {
    if (out) *out = nullptr;
    if (!attr || !out || kind < 1 || kind > 7) return FALSE;
    char padded[20];
    PaddedId(attr, padded);
    const int handle = VDGetSymbol(padded);
    if (!handle) return FALSE;
    void* records = nullptr;
    int count = 0;
    BOOL ok = VDGetSymbolRelation(Trimmed(padded), kind, &records, &count);
    if (ok) {
        auto list = std::make_unique<CStockList>();
        ok = list->SetItemsFromRecords(static_cast<const SymbolInfo*>(records), count);
        if (ok) *out = list.release();
    }
    if (records) VDFree(records);
    VDReleaseSymbol(handle);
    return ok;
}

BOOL CStockMgr::GetBenchmarkSymbol(const char* symbol, CString& benchmark) {
    benchmark.Empty();
    if (!symbol || !*symbol) return FALSE;
    void* records = nullptr;
    int count = 0;
    BOOL ok = VDGetSymbolBenchmark(symbol, &records, &count) && records && count > 0;
    if (ok) {
        const auto* info = static_cast<const SymbolInfo*>(records);
        benchmark = SymbolRecordText(info->id, sizeof info->id);
        ok = !benchmark.IsEmpty();
    }
    if (records) VDFree(records);
    return ok;
}

BOOL CStockMgr::GetRelationIDs(const char* symbol, int kind, CStringArray& ids) {
    if (kind < 1 || kind > 7) return FALSE;
    ids.RemoveAll();
    if (!symbol || !*symbol) return FALSE;
    char padded[20];
    std::memset(padded, ' ', 19);
    padded[19] = '\0';
    std::memcpy(padded, symbol, std::min<size_t>(19, std::strlen(symbol)));
    const int handle = VDGetSymbol(padded);
    if (!handle) return FALSE;
    void* codes = nullptr;
    int count = 0;
    const BOOL ok = VDGetSymbolRelationID(handle, kind, &codes, &count);
    if (ok && codes) {
        const char* field = static_cast<const char*>(codes);
        for (int i = 0; i < count; ++i, field += 19) {
            if (field[0] == ' ') continue;
            CString text(field, 19);
            text.Trim();
            ids.Add(text);
        }
    }
    if (codes) VDFree(codes);
    VDReleaseSymbol(handle);
    return ok;
}

// ---- column sets -------------------------------------------------------------------------

BOOL CStockMgr::HasTitle(const char* titleId) {
    if (!titleId || !*titleId || !m_pTitleMgr) return FALSE;
    return m_pTitleMgr->GetTitle(titleId, FALSE) != nullptr;
}

BOOL CStockMgr::GetDefaultTitleID(CString& titleId) {
    titleId.Empty();
    if (m_pTitleMgr)
        if (const CQVTitle* title = m_pTitleMgr->GetDefault()) titleId = title->GetID();
    return !titleId.IsEmpty();
}

BOOL CStockMgr::CreateTitleRefByName(const char* name, CQuoteTitleRef** out, BOOL byName) {
    if (out) *out = nullptr;
    if (!out || !GetSafeHwnd() || !m_pTitleMgr) return FALSE;
    auto ref = std::make_unique<CQuoteTitleRef>(this, m_pTitleMgr);
    if (!ref->SelectByName(name, byName)) return FALSE;
    *out = ref.release();
    return TRUE;
}

BOOL CStockMgr::CreateTitleRefByIndex(int index, CQuoteTitleRef** out) {
    if (out) *out = nullptr;
    if (!out || !GetSafeHwnd() || !m_pTitleMgr) return FALSE;
    auto ref = std::make_unique<CQuoteTitleRef>(this, m_pTitleMgr);
    if (!ref->SelectByIndex(index)) return FALSE;
    *out = ref.release();
    return TRUE;
}

BOOL DoSymbolListUI(CStockMgr* mgr, CWnd* parent) {
    if (!mgr || !mgr->GetSymbolListMgr()) return FALSE;
    return CQVSymbolListMgr::DoSymbolListUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(),
                                            parent ? parent->GetSafeHwnd() : nullptr);
}

BOOL DoTitleListUI(CStockMgr* mgr, CWnd* parent) {
    RODIvuviRer* titles = mgr ? mgr->GetTitleMgr() : nullptr;
    return titles ? titles->DoTitleListUI(parent ? parent->GetSafeHwnd() : nullptr) : FALSE;
}

// ---- information table 17 ----------------------------------------------------------------

BOOL CStockMgr::FindInfoRow(const char* key, CStringArray& row) {
    const CArray<CStringArray>* table = InfoTable17();
    if (!table || !key) return FALSE;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& r = table->GetAt(i);
        if (r.GetSize() > 4 && r[4] == key) {
            for (INT_PTR f = 0; f < r.GetSize(); ++f) row.Add(r[f]);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CStockMgr::GetInfoPairs(CStringArray& first, CStringArray& second) {
    const CArray<CStringArray>* table = InfoTable17();
    if (!table) return TRUE;
    std::vector<CString> seen;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& r = table->GetAt(i);
        if (r.GetSize() <= 4) continue;
        if (std::find(seen.begin(), seen.end(), r[0]) != seen.end()) continue;
        seen.push_back(r[0]);
        first.Add(r[0]);
        second.Add(r[1]);
    }
    return TRUE;
}

BOOL CStockMgr::GetInfoThirdFields(const char* key, CStringArray& out) {
    const CArray<CStringArray>* table = InfoTable17();
    if (!table || !key) return TRUE;
    std::vector<CString> seen;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& r = table->GetAt(i);
        if (r.GetSize() <= 4 || r[1] != key) continue;
        if (std::find(seen.begin(), seen.end(), r[2]) != seen.end()) continue;
        seen.push_back(r[2]);
        out.Add(r[2]);
    }
    return TRUE;
}

BOOL CStockMgr::GetInfoItems(const char* key1, const char* key2, CStringArray& third, CStringArray& fourth) {
    const CArray<CStringArray>* table = InfoTable17();
    if (!table || !key1 || !key2) return TRUE;
    for (INT_PTR i = 0; i < table->GetSize(); ++i) {
        const CStringArray& r = table->GetAt(i);
        if (r.GetSize() <= 4) continue;
        if (r.GetSize() > 5 && std::atoi(r[5]) == 1) continue;
        if (r[1] != key1 || r[2] != key2) continue;
        third.Add(r[3]);
        fourth.Add(r[4]);
    }
    return TRUE;
}

BOOL NormalizeSymbolID(CStockMgrBase* mgr, CString& symbol) {
    CString id = symbol;
    id.Trim();
    if (!mgr || id.IsEmpty()) return FALSE;
    CString table;
    if (!mgr->LookUpSymbolGetString(SYMFLD_EXISTS, id, "", table) || table.IsEmpty()) return FALSE;
    symbol = table;
    return TRUE;
}
