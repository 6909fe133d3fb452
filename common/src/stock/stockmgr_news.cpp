// The stock manager's news services: it lends its news service to the news
// windows.
#include "common/stock/stockmgr.h"
#include "common/stock/stockmgrtools.h"
#include "common/stock/newscage.h"
#include "common/stock/stocknewslist.h"
#include "common/stock/newslists.h"

#include <new>

BOOL CStockMgr::CreateNewsTitleList(CNewsTitleList** out) {
    if (!out || !m_pNewsCage) return FALSE;
    auto* list = new (std::nothrow) CNewsTitleList();
    if (!list) return FALSE;
    list->Attach(m_pNewsCage);
    *out = list;
    return TRUE;
}

CNewsTitleList* CStockMgr::NewNewsTitleList() {
    CNewsTitleList* list = nullptr;
    return CreateNewsTitleList(&list) ? list : nullptr;
}

BOOL CStockMgr::FillNewsFilterList(CNewsFilterList* list) {
    return m_pNewsCage ? m_pNewsCage->FillFilterList(list) : FALSE;
}

CNewsFilterList* CStockMgr::NewNewsFilterList() {
    auto* list = new (std::nothrow) CNewsFilterList();
    if (!list) return nullptr;
    if (!FillNewsFilterList(list)) {
        delete list;
        return nullptr;
    }
    return list;
}

BOOL CStockMgr::GetNewsDetail(const QVNewsHeadline* record, CString* text, CString* extra) {
    return m_pNewsCage ? m_pNewsCage->GetDetail(record, text, extra) : FALSE;
}

BOOL CStockMgr::GetNewsLatestDay(CString& text) {
    text.Empty();
    return m_pNewsCage ? m_pNewsCage->GetLatestDay(text) : FALSE;
}

BOOL CStockMgr::GetNewsEarliestDay(CString& text) {
    text.Empty();
    return m_pNewsCage ? m_pNewsCage->GetEarliestDay(text) : FALSE;
}

BOOL CStockMgr::GetNewsOldestDate(CString& text) {
    text.Empty();
    return m_pNewsCage ? m_pNewsCage->GetOldestDate(text) : FALSE;
}

void CStockMgr::SyncNews() {
    if (m_pNewsCage) m_pNewsCage->Sync("");
}

void CStockMgr::ClearNews() {
    if (m_pNewsCage) m_pNewsCage->ClearTitles();
}

void CStockMgr::RemoveProviderNews(const char* providerCode) {
    if (m_pNewsCage) m_pNewsCage->RemoveProviderTitles(providerCode);
}

void RemoveNewsHeadlines(CStockMgr* mgr, const char* key) {
    if (CNewsCage* cage = mgr ? mgr->GetNewsCage() : nullptr) cage->RemoveHeadlines(key);
}

void CStockMgr::AddNews(const char* providerCode) {
    if (m_pNewsCage) m_pNewsCage->AddNews(providerCode);
}

void CStockMgr::RemoveNews(const char* providerCode) {
    if (m_pNewsCage) m_pNewsCage->RemoveNews(providerCode);
}

BOOL CStockMgr::QueryStockNews(const char* symbol, const char* start, int days, CStockNewsList** out) {
    if (!out) return FALSE;
    *out = nullptr;
    auto* list = new (std::nothrow) CStockNewsList();
    if (!list) return FALSE;
    if (!list->Open(symbol, start, days)) {
        delete list;
        return FALSE;
    }
    *out = list;
    return TRUE;
}
