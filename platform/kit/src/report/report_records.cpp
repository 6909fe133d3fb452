// Records and record lists.
#include "kit/xtpreportcontrol.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPReportRecord, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportRecords, CCmdTarget)

CXTPReportRecord::CXTPReportRecord() = default;

CXTPReportRecord::~CXTPReportRecord() {
    RemoveAll();
    delete m_pChildren;
}

CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* pItem) {
    if (!pItem) return nullptr;
    pItem->m_pRecord = this;
    pItem->m_nIndex = GetItemCount();
    m_arrItems.push_back(pItem);
    return pItem;
}

void CXTPReportRecord::RemoveAll() {
    for (auto* p : m_arrItems) delete p;
    m_arrItems.clear();
    delete m_pPreviewItem;
    m_pPreviewItem = nullptr;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int nIndex) const {
    return nIndex >= 0 && nIndex < GetItemCount() ? m_arrItems[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* pColumn) const {
    return pColumn ? GetItem(pColumn->GetItemIndex()) : nullptr;
}

int CXTPReportRecord::IndexOf(const CXTPReportRecordItem* pItem) const {
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        if (m_arrItems[i] == pItem) return static_cast<int>(i);
    return -1;
}

void CXTPReportRecord::SetPreviewItem(CXTPReportRecordItemPreview* pItemPreview) {
    if (pItemPreview == m_pPreviewItem) return;
    delete m_pPreviewItem;
    m_pPreviewItem = pItemPreview;
    if (m_pPreviewItem) m_pPreviewItem->m_pRecord = this;
}

CXTPReportRecords* CXTPReportRecord::GetChilds() {
    if (!m_pChildren) {
        m_pChildren = new CXTPReportRecords(TRUE);
        m_pChildren->m_pOwnerRecord = this;
    }
    return m_pChildren;
}

BOOL CXTPReportRecord::HasChildren() const { return m_pChildren && m_pChildren->GetCount() > 0; }

// ---------------------------------------------------------------------------

CXTPReportRecords::CXTPReportRecords(BOOL bOwner) : m_bOwner(bOwner) {}

CXTPReportRecords::~CXTPReportRecords() { RemoveAll(); }

CXTPReportRecord* CXTPReportRecords::GetAt(int nIndex) const {
    if (m_pVirtualRecord) return nIndex >= 0 && nIndex < m_nVirtualCount ? m_pVirtualRecord : nullptr;
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[static_cast<size_t>(nIndex)] : nullptr;
}

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* pRecord) {
    if (!pRecord) return nullptr;
    InsertAt(GetCount(), pRecord);
    return pRecord;
}

void CXTPReportRecords::InsertAt(int nIndex, CXTPReportRecord* pRecord) {
    if (!pRecord) return;
    nIndex = std::max(0, std::min(nIndex, static_cast<int>(m_arr.size())));
    m_arr.insert(m_arr.begin() + nIndex, pRecord);
    if (m_bOwner) {
        pRecord->m_pRecords = this;
        pRecord->m_pParentRecord = m_pOwnerRecord;
    }
    Reindex(nIndex);
}

void CXTPReportRecords::RemoveAt(int nIndex) {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arr.size())) return;
    CXTPReportRecord* p = m_arr[static_cast<size_t>(nIndex)];
    m_arr.erase(m_arr.begin() + nIndex);
    if (m_bOwner) delete p;
    Reindex(nIndex);
}

int CXTPReportRecords::RemoveRecord(CXTPReportRecord* pRecord) {
    int i = IndexOf(pRecord);
    if (i >= 0) RemoveAt(i);
    return i;
}

void CXTPReportRecords::RemoveAll() {
    if (m_bOwner)
        for (auto* p : m_arr) delete p;
    m_arr.clear();
}

int CXTPReportRecords::IndexOf(const CXTPReportRecord* pRecord) const {
    if (!pRecord) return -1;
    if (m_bOwner && pRecord->m_pRecords == this) {
        int i = pRecord->m_nIndex;
        if (i >= 0 && i < static_cast<int>(m_arr.size()) && m_arr[static_cast<size_t>(i)] == pRecord) return i;
    }
    for (size_t i = 0; i < m_arr.size(); ++i)
        if (m_arr[i] == pRecord) return static_cast<int>(i);
    return -1;
}

void CXTPReportRecords::Reindex(int from) {
    if (!m_bOwner) return;
    for (size_t i = static_cast<size_t>(std::max(0, from)); i < m_arr.size(); ++i) m_arr[i]->m_nIndex = static_cast<int>(i);
}
