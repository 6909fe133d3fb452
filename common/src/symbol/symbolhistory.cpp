// The recently used symbols, kept in the application's profile.
//
// Profile layout (the application's registry key):
//   SorvikSymbolEntry\SorvikSymbol #1 .. #50   one symbol id each, most recent first
//   SymbolWindowHeight                         drop-down height in pixels (in the key itself)
#include "common/symbol/symbolhistory.h"

#include "common/stock/stockmgr.h"
#include "qvsymbol/qvsymbol.h"
#include "win32/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr const char* kSection = "SorvikSymbolEntry";
constexpr const char* kEntryFormat = "SorvikSymbol #%d";
constexpr const char* kWindowHeight = "SymbolWindowHeight";
constexpr int kMaxIdLength = 259;

// Whether a stored id still names a symbol. Before the symbol table has
// been read (the history is loaded when the frame manager starts, the table
// at login) nothing can be checked, and an id with an exchange part is kept.
bool IsKnownSymbol(const CString& id) {
    CSymbolTableMgr* table = g_pStockMgr ? g_pStockMgr->GetSymbolTableMgr() : nullptr;
    CString code, exchange;
    int exchId = 0;
    if (table && table->GetCount() > 0 && table->GetSymbolAndExchID(id, code, exchId)) {
        const int dot = id.ReverseFind('.');
        exchange = dot > 0 ? id.Mid(dot + 1) : CString();
    } else {
        const int dot = id.Find('.');
        if (dot > 0) {
            code = id.Left(dot);
            exchange = id.Mid(dot + 1);
        }
    }
    if (exchange.IsEmpty()) return false;
    if (!g_pStockMgr || !table || table->GetCount() == 0) return true;
    CString name;
    return table->LookUpSymbolGetString(SYMFLD_NAME, code, exchange, name) != FALSE;
}

} // namespace

CSymbolHistoryList::CSymbolHistoryList() : CRecentFileList(1, kSection, kEntryFormat, kSize, 30) {}

void CSymbolHistoryList::Add(LPCSTR lpszSymbol) {
    if (!lpszSymbol || m_nSize <= 0) return;
    char id[kMaxIdLength + 1] = {};
    std::strncpy(id, lpszSymbol, kMaxIdLength);
    int found = m_nSize - 1;
    if (m_nSize >= 2) {
        for (int i = 0; i < m_nSize - 1; ++i) {
            if (m_arrNames[static_cast<size_t>(i)].CompareNoCase(id) == 0) {
                found = i;
                break;
            }
        }
    }
    for (int i = found; i > 0; --i) m_arrNames[static_cast<size_t>(i)] = m_arrNames[static_cast<size_t>(i - 1)];
    m_arrNames[0] = id;
}

void CSymbolHistoryList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    int next = 0;
    for (int i = 1; i <= kSize; ++i) {
        char entry[64];
        std::snprintf(entry, sizeof entry, kEntryFormat, i);
        CString id = app->GetProfileString(kSection, entry, "");
        if (!id.IsEmpty() && IsKnownSymbol(id)) m_arrNames[static_cast<size_t>(next++)] = id;
    }
    for (int i = next; i < m_nSize; ++i) m_arrNames[static_cast<size_t>(i)].Empty();
}

CSymbolHistory::~CSymbolHistory() {
    if (m_list) Save();
}

BOOL CSymbolHistory::Rebuild() {
    std::unique_ptr<CSymbolHistoryList> fresh(new (std::nothrow) CSymbolHistoryList);
    if (!fresh) {
        m_list.reset();
        return FALSE;
    }
    if (m_list) {
        const int n = std::min(m_list->GetSize(), CSymbolHistoryList::kSize);
        // Re-added from the oldest to the most recent: the same order.
        for (int i = n - 1; i >= 0; --i) {
            const CString& id = (*m_list)[i];
            if (!id.IsEmpty()) fresh->Add(id);
        }
    }
    m_list = std::move(fresh);
    return TRUE;
}

BOOL CSymbolHistory::Load() {
    if (!Rebuild()) return FALSE;
    m_list->ReadList();
    return TRUE;
}

BOOL CSymbolHistory::Save() {
    if (!m_list || !Rebuild()) return FALSE;
    m_list->WriteList();
    return TRUE;
}

BOOL CSymbolHistory::Recheck() {
    if (!m_list || !Save()) return FALSE;
    return Load();
}

BOOL CSymbolHistory::Close() {
    const BOOL saved = Save();
    m_list.reset();
    return saved;
}

BOOL CSymbolHistory::Add(LPCSTR lpszSymbol) {
    if (!lpszSymbol || !*lpszSymbol) return FALSE;
    if (!m_list && !Rebuild()) return FALSE;
    m_list->Add(lpszSymbol);
    return TRUE;
}

void CSymbolHistory::Clear() {
    if (!m_list) return;
    for (int i = m_list->GetSize() - 1; i >= 0; --i) m_list->Remove(i);
}

int CSymbolHistory::GetCount() const {
    if (!m_list) return 0;
    int n = 0;
    for (int i = 0; i < m_list->GetSize(); ++i)
        if (!(*m_list)[i].IsEmpty()) ++n;
    return n;
}

CString CSymbolHistory::GetAt(int index) const {
    if (!m_list || index < 0) return CString();
    for (int i = 0; i < m_list->GetSize(); ++i) {
        if ((*m_list)[i].IsEmpty()) continue;
        if (index-- == 0) return (*m_list)[i];
    }
    return CString();
}

int CSymbolHistory::GetWindowHeight() const {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    return static_cast<int>(app->GetProfileInt("", kWindowHeight, -1));
}

void CSymbolHistory::SaveWindowHeight(int pixels) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt("", kWindowHeight, pixels);
}

CSymbolHistory& GetSymbolHistory() {
    static CSymbolHistory history;
    return history;
}
