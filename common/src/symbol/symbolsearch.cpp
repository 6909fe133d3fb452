// Background symbol search of the symbol boxes (see symbolsearch.h).
#include "common/symbol/symbolsearch.h"

#include "common/paint/splitstring.h"
#include "common/stock/stockmgr.h"
#include "common/base/threadpool.h"
#include "quote/vdapi.h"
#include "qvstock/qvdefs.h"
#include "qvsymbol/qvsymbol.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

// The gate between the running searches and the services they read.
std::mutex g_searchGate;
std::condition_variable g_searchesEnded;
unsigned g_servicesLifetime = 1;
int g_runningSearches = 0;
// Held while a result is posted and while a request forgets its window.
std::mutex g_postGate;

unsigned CurrentLifetime() {
    std::lock_guard<std::mutex> lock(g_searchGate);
    return g_servicesLifetime;
}

// The symbol id of a record: a text ended by a zero byte at byte 2.
CString RecordId(const void* records, int index) {
    const auto* info = static_cast<const SymbolInfo*>(records) + index;
    return CString(info->id, static_cast<int>(strnlen(info->id, sizeof info->id)));
}

BOOL LookUpName(const CString& id, CString* name) {
    if (g_pStockMgr) return g_pStockMgr->LookUpSymbolGetString(2, id, nullptr, *name);
    return FALSE;
}

} // namespace

void CSymbolSearchRequest::Split(const CString& text, CString* code, CString* exchange) {
    const int dot = text.ReverseFind('.');
    if (dot > 0) {
        *code = text.Left(dot);
        *exchange = text.Mid(dot + 1);
    } else {
        *code = text;
        exchange->Empty();
    }
}

CString SymbolMatchText(const CString& id) {
    CString code, exchange;
    CSymbolSearchRequest::Split(id, &code, &exchange);
    if (exchange.IsEmpty()) {
        CString upper = id;
        return upper.MakeUpper();
    }
    CString name, text;
    if (LookUpName(id, &name))
        text.Format("%s%s%s", code.GetString(), exchange.GetString(), name.GetString());
    else
        text.Format("%s%s", code.GetString(), exchange.GetString());
    return text.MakeUpper();
}

CString SymbolSearchKey(const CString& text, const CSymbolTableMgr* table) {
    if (!table) return CString();
    CString code, exchange;
    CSymbolSearchRequest::Split(text, &code, &exchange);
    CString key = code + exchange;
    return key.MakeUpper();
}

namespace {

// The code part of a symbol id: as the symbol table splits it, else the text
// before the last "." (the whole id without one or with "." first).
CString SymbolCodeOf(const CString& id, const CSymbolTableMgr* table) {
    CString code;
    int exchange = 0;
    if (table && table->GetSymbolAndExchID(id, code, exchange) && !code.IsEmpty()) return code;
    CString rest;
    CSymbolSearchRequest::Split(id, &code, &rest);
    return code;
}

} // namespace

BOOL SortSymbolIdsByCode(const CStringArray& ids, CStringArray& out) {
    const int count = static_cast<int>(ids.GetSize());
    if (count == 0) return FALSE;
    if (count == 1) {
        out.Add(ids.GetAt(0));
        return TRUE;
    }
    try {
        const CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
        struct Record {
            int position;
            CString code;
        };
        std::vector<Record> records;
        records.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) records.push_back({i, SymbolCodeOf(ids.GetAt(i), table)});
        std::stable_sort(records.begin(), records.end(),
                         [](const Record& a, const Record& b) { return a.code.CompareNoCase(b.code) < 0; });
        for (const Record& r : records) out.Add(ids.GetAt(r.position));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

void SortSymbolIdsByCode(CStringArray& ids) {
    if (ids.GetSize() < 2) return;
    CStringArray sorted;
    if (!SortSymbolIdsByCode(ids, sorted)) return;
    ids.RemoveAll();
    for (int i = 0; i < sorted.GetSize(); ++i) ids.Add(sorted.GetAt(i));
}

CSymbolSearchRequest::CSymbolSearchRequest(CWnd* target, const CString& text, CQVSymbolListMgr* listMgr,
                                           CSymbolTableMgr* table, int limit)
    : m_strText(text), m_pListMgr(listMgr), m_pTable(table), m_hTarget(target ? target->GetSafeHwnd() : nullptr), m_nLimit(limit),
      m_nLifetime(CurrentLifetime()) {}

CSymbolSearchRequest::CSymbolSearchRequest(const CSymbolSearchRequest& other) { *this = other; }

CSymbolSearchRequest& CSymbolSearchRequest::operator=(const CSymbolSearchRequest& other) {
    if (this == &other) return *this;
    ReleaseBuffer();
    // Copied only before it runs: the buffer is never shared.
    m_strText = other.m_strText;
    m_pListMgr = other.m_pListMgr;
    m_pTable = other.m_pTable;
    m_hTarget = other.m_hTarget;
    m_nLimit = other.m_nLimit;
    m_strExchOrder = other.m_strExchOrder;
    m_strAllowed = other.m_strAllowed;
    m_nLifetime = other.m_nLifetime;
    return *this;
}

CSymbolSearchRequest::~CSymbolSearchRequest() { ReleaseBuffer(); }

void CSymbolSearchRequest::ReleaseBuffer() {
    if (m_pBuffer) VDFree(m_pBuffer);
    m_pBuffer = nullptr;
    m_nCount = 0;
}

void CSymbolSearchRequest::Filter(const CString& source, void* records, int count, CStringArray* ids) const {
    const CString key = SymbolSearchKey(source, m_pTable);
    CStringArray found;
    for (int i = 0; records && i < count; ++i) {
        const CString id = RecordId(records, i);
        if (id.IsEmpty()) continue;
        if (SymbolMatchText(id).Find(key) >= 0) found.Add(id);
    }
    SortSymbolIdsByCode(found);
    for (int i = 0; i < found.GetSize(); ++i) ids->Add(found.GetAt(i));
}

void CSymbolSearchRequest::Post(const CStringArray& ids) {
    auto* result = new CSymbolSearchResult;
    result->m_strText = m_strText;
    result->m_ids.Copy(ids);
    std::lock_guard<std::mutex> lock(g_postGate);
    if (!m_hTarget || !::PostMessage(m_hTarget, WM_SYMBOLSEARCH_RESULT, reinterpret_cast<WPARAM>(result), 0))
        delete result;
}

void CSymbolSearchRequest::DetachTarget() {
    std::lock_guard<std::mutex> lock(g_postGate);
    m_hTarget = nullptr;
}

void DiscardQueuedSearchResults(HWND window) {
    if (!window) return;
    // Looked at first, then taken: only the results themselves leave the
    // queue, never a quit request.
    MSG msg;
    while (::PeekMessage(&msg, window, WM_SYMBOLSEARCH_RESULT, WM_SYMBOLSEARCH_RESULT, PM_NOREMOVE) &&
           msg.message == WM_SYMBOLSEARCH_RESULT &&
           ::PeekMessage(&msg, window, WM_SYMBOLSEARCH_RESULT, WM_SYMBOLSEARCH_RESULT, PM_REMOVE))
        delete reinterpret_cast<CSymbolSearchResult*>(msg.wParam);
}

BOOL CSymbolSearchRequest::Run() {
    CStringArray ids;
    if (!m_pListMgr || !m_pTable) {
        Post(ids);
        return FALSE;
    }
    ReleaseBuffer();
    const CString& text = m_strText;
    // A last call that gave records ends the search before the exchanges.
    auto call = [this](BOOL ok) {
        if (!ok) ReleaseBuffer();
        return ok && m_nCount > 0;
    };
    if (!text.IsEmpty() && text[0] == '.') {
        if (text.GetLength() > 1 && call(VDEX2TarvelID2(-1, text.Mid(1), &m_pBuffer, &m_nCount)))
            Filter(text, m_pBuffer, m_nCount, &ids);
        ReleaseBuffer();
        Post(ids);
        return TRUE;
    }
    bool found = false;
    if (!text.IsEmpty()) {
        CString code, exchange;
        Split(text, &code, &exchange);
        if (!exchange.IsEmpty()) {
            if (!m_strAllowed.IsEmpty()) {
                CStringArray pieces;
                SplitString(m_strAllowed, pieces, ',', FALSE);
                bool allowed = false;
                for (int i = 0; i < pieces.GetSize() && !allowed; ++i)
                    allowed = pieces.GetAt(i).CompareNoCase(exchange) == 0;
                if (!allowed) {
                    Post(ids);
                    return TRUE;
                }
            }
            CString exists;
            if (m_pTable->LookUpSymbolGetString(1, code, exchange, exists) &&
                call(VDGetSymbolInfos(text, &m_pBuffer, &m_nCount))) {
                found = true;
                Filter(text, m_pBuffer, m_nCount, &ids);
            }
            ReleaseBuffer();
        }
    }
    if (!found && !text.IsEmpty()) {
        std::vector<int> order;
        CString orderText = m_strExchOrder;
        if (orderText.IsEmpty()) orderText = m_pListMgr->GetDefExchOrder();
        if (!orderText.IsEmpty()) {
            CStringArray pieces;
            SplitString(orderText, pieces, ',', FALSE);
            for (int i = 0; i < pieces.GetSize(); ++i) order.push_back(std::atoi(pieces.GetAt(i)));
        }
        if (order.empty()) {
            if (call(VDFindSymbol(text, &m_pBuffer, &m_nCount, 0, 0))) Filter(text, m_pBuffer, m_nCount, &ids);
            ReleaseBuffer();
        }
        for (int exch : order) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", exch);
            if (call(VDFindSymbol2(text, number, &m_pBuffer, &m_nCount, 0, 0)))
                Filter(text, m_pBuffer, m_nCount, &ids);
            ReleaseBuffer();
            if (m_nLimit > 0 && ids.GetSize() >= m_nLimit) break;
        }
    }
    Post(ids);
    return TRUE;
}

BOOL CSymbolSearchRequest::RunFromPool(uintptr_t, uintptr_t request) {
    auto* self = reinterpret_cast<CSymbolSearchRequest*>(request);
    if (!self) return FALSE;
    {
        std::lock_guard<std::mutex> lock(g_searchGate);
        if (self->m_nLifetime != g_servicesLifetime) {
            self->Post(CStringArray());
            return FALSE;
        }
        ++g_runningSearches;
    }
    self->Run();
    {
        std::lock_guard<std::mutex> lock(g_searchGate);
        --g_runningSearches;
    }
    g_searchesEnded.notify_all();
    return TRUE;
}

void CloseSymbolSearches() {
    std::unique_lock<std::mutex> lock(g_searchGate);
    ++g_servicesLifetime;
    g_searchesEnded.wait(lock, [] { return g_runningSearches == 0; });
}

namespace {
void PoolProc(uintptr_t value, uintptr_t request) { CSymbolSearchRequest::RunFromPool(value, request); }
} // namespace

BOOL CSymbolSearchRequest::Submit() {
    POOLJOB job;
    job.nArg1 = kPoolValue;
    job.pfnProc = &PoolProc;
    job.nArg2 = reinterpret_cast<uintptr_t>(this);
    return CThreadPool::Instance().Submit(&job) ? TRUE : FALSE;
}
