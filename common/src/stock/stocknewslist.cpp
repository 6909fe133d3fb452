// The quote service's news of one symbol.
#include "common/stock/stocknewslist.h"

#include "common/managers/managerregistry.h"
#include "quote/vdapi.h"

#include <cstring>
#include <new>

namespace {

// Keeps a local copy of the headlines the quote service returns for one symbol, tied to one
// service handle. Open drops the previous request, asks for a new handle and has LoadHeadlines
// copy the records into m_items, after which the service's buffer is freed. Release gives the
// handle back; Close also clears the headlines at the service first. The look-ups and comparisons
// work on the copied records alone and never call the service.
bool SameText(const char* a, const char* b, size_t size) { return strncmp(a, b, size) == 0; }

} // namespace

CStockNewsList::~CStockNewsList() { Release(); }

BOOL CStockNewsList::Open(const char* symbol, const char* second, int count) {
    if (!symbol || !*symbol || !second || !*second || count <= 0) return FALSE;
    Release();
    m_symbol = symbol;
    m_second = second;
    m_count = count;
    // A handle of 0 means failure. If the load fails instead, Release returns the handle just
    // obtained, so a failed Open leaves none behind.
    m_handle = VDGetStockNewsSymbol(symbol, second, count);
    if (m_handle == 0 || !LoadHeadlines()) {
        Release();
        return FALSE;
    }
    return TRUE;
}

BOOL CStockNewsList::LoadHeadlines() {
    m_items.clear();
    if (m_handle == 0) return FALSE;
    void* records = nullptr;
    int count = 0;
    IManagerRegistry* qvc = GetManagerRegistry();
    const CString version = qvc ? qvc->GetVersionKey() : CString();
    if (!VDGetStockNewsHeadline(m_handle, version, &records, &count) || count < 0 || (count > 0 && !records)) {
        // A call that reports failure may still have set the buffer, so it is freed on this path
        // too.
        if (records) VDFree(records);
        return FALSE;
    }
    try {
        const auto* items = static_cast<const QVStockNews*>(records);
        // The assignment allocates and can throw; the catch frees the service's buffer before
        // returning FALSE.
        m_items.assign(items, items + count);
    } catch (const std::bad_alloc&) {
        m_items.clear();
        if (records) VDFree(records);
        return FALSE;
    }
    if (records) VDFree(records);
    return TRUE;
}

void CStockNewsList::Release() {
    m_items.clear();
    if (m_handle != 0) VDReleaseStockNewsSymbol(m_handle);
    // Zeroing the handle makes a second Release, such as the destructor's after Close, do nothing
    // at the service.
    m_handle = 0;
    m_count = 0;
}

void CStockNewsList::Close() {
    // Must come before Release, which gives up the handle this call needs.
    if (m_handle != 0) VDClearStockNewsHeadline(m_handle, 0);
    Release();
}

BOOL CStockNewsList::GetHeadline(int index, QVStockNews* out) const {
    const QVStockNews* e = GetEntry(index);
    if (!out || !e) return FALSE;
    *out = *e;
    return TRUE;
}

// Text fields are compared up to their full size, so a field that fills its array needs no
// terminating zero.
bool CStockNewsList::SameHeadline(const QVStockNews& a, const QVStockNews& b) {
    return SameText(a.symbol, b.symbol, sizeof a.symbol) && SameText(a.provider, b.provider, sizeof a.provider) &&
           SameText(a.date, b.date, sizeof a.date) && SameText(a.time, b.time, sizeof a.time) &&
           a.serial == b.serial && SameText(a.title, b.title, sizeof a.title);
}

int CStockNewsList::FindHeadline(const QVStockNews* record) const {
    if (!record) return -1;
    for (int i = 0; i < GetCount(); ++i)
        if (SameHeadline(m_items[static_cast<size_t>(i)], *record)) return i;
    return -1;
}

BOOL CStockNewsList::IsSameList(const CStockNewsList* other) const {
    if (!other || other->GetCount() != GetCount()) return FALSE;
    for (int i = 0; i < GetCount(); ++i)
        if (!SameHeadline(m_items[static_cast<size_t>(i)], other->m_items[static_cast<size_t>(i)])) return FALSE;
    return TRUE;
}
