// Columns, the column list and the sort and group orders.
#include "kit/xtpreportcontrol.h"

#include <algorithm>

// The list owns its columns in display order, while the sort order and the group order only point
// to columns of that list. A column reaches the control through the list, so before it is added
// its setters just store values. Changes made through the list or a column mark the control's
// layout as out of date. The direction is kept in the column itself, so sorting and grouping by
// the same column share it.
IMPLEMENT_DYNAMIC(CXTPReportColumn, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportColumnOrder, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportColumns, CCmdTarget)

CXTPReportColumn::CXTPReportColumn(int nItemIndex, LPCTSTR strCaption, int nWidth, BOOL bAutoSize, int nIconID,
                                   BOOL bSortable, BOOL bVisible)
    : m_nItemIndex(nItemIndex),
      m_strCaption(strCaption ? strCaption : ""),
      m_nIconID(nIconID),
      m_nWidth(std::max(0, nWidth)),
      m_bAutoSize(bAutoSize),
      m_bVisible(bVisible),
      m_bSortable(bSortable) {}

CXTPReportColumn::~CXTPReportColumn() { delete m_pEditOptions; }

int CXTPReportColumn::GetIndex() const { return m_pColumns ? m_pColumns->IndexOf(this) : -1; }

CXTPReportControl* CXTPReportColumn::GetControl() const { return m_pColumns ? m_pColumns->GetControl() : nullptr; }

void CXTPReportColumn::SetCaption(LPCTSTR strCaption) {
    m_strCaption = strCaption ? strCaption : "";
    if (CXTPReportControl* c = GetControl()) c->RedrawControl();
}

int CXTPReportColumn::SetWidth(int nWidth) {
    int old = GetWidth();
    m_nWidth = std::max(0, nWidth);
    m_nShownWidth = -1;
    if (CXTPReportControl* c = GetControl()) {
        c->InvalidateLayout();
        c->RedrawControl();
    }
    return old;
}

void CXTPReportColumn::SetMinWidth(int nMinWidth) { m_nMinWidth = std::max(0, nMinWidth); }

void CXTPReportColumn::SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }

void CXTPReportColumn::SetVisible(BOOL bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    m_nShownWidth = -1;
    if (CXTPReportControl* c = GetControl()) {
        c->InvalidateLayout();
        c->RedrawControl();
    }
}

// A column outside a list counts as neither sorted nor grouped. The cast is there because this
// const method asks for the order through a non-const list.
BOOL CXTPReportColumn::IsSorted() const {
    return m_pColumns && const_cast<CXTPReportColumns*>(m_pColumns)->GetSortOrder()->IndexOf(this) >= 0;
}

BOOL CXTPReportColumn::IsGrouped() const {
    return m_pColumns && const_cast<CXTPReportColumns*>(m_pColumns)->GetGroupsOrder()->IndexOf(this) >= 0;
}

// Made on first use and then kept. The column owns the options and frees them in its destructor.
CXTPReportRecordItemEditOptions* CXTPReportColumn::GetEditOptions() {
    if (!m_pEditOptions) m_pEditOptions = new CXTPReportRecordItemEditOptions;
    return m_pEditOptions;
}

// ---------------------------------------------------------------------------

int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn, BOOL bSortIncreasing) {
    if (!pColumn) return -1;
    pColumn->SetSortIncreasing(bSortIncreasing);
    return Add(pColumn);
}

// A column stands in an order at most once, so adding it again moves it to the end: A, B, C with A
// added gives B, C, A and returns 2.
int CXTPReportColumnOrder::Add(CXTPReportColumn* pColumn) {
    if (!pColumn) return -1;
    Remove(pColumn);
    m_arr.push_back(pColumn);
    return GetCount() - 1;
}

// The index counts after the column has been taken out. With A, B, C, inserting A at 3 leaves B,
// C, cuts 3 to 2 and gives B, C, A.
int CXTPReportColumnOrder::InsertAt(int nIndex, CXTPReportColumn* pColumn) {
    if (!pColumn) return -1;
    Remove(pColumn);
    nIndex = std::max(0, std::min(nIndex, GetCount()));
    m_arr.insert(m_arr.begin() + nIndex, pColumn);
    return nIndex;
}

void CXTPReportColumnOrder::Clear() { m_arr.clear(); }

CXTPReportColumn* CXTPReportColumnOrder::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[static_cast<size_t>(nIndex)] : nullptr;
}

int CXTPReportColumnOrder::IndexOf(const CXTPReportColumn* pColumn) const {
    for (size_t i = 0; i < m_arr.size(); ++i)
        if (m_arr[i] == pColumn) return static_cast<int>(i);
    return -1;
}

void CXTPReportColumnOrder::RemoveAt(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount()) m_arr.erase(m_arr.begin() + nIndex);
}

void CXTPReportColumnOrder::Remove(CXTPReportColumn* pColumn) { RemoveAt(IndexOf(pColumn)); }

// ---------------------------------------------------------------------------

CXTPReportColumns::CXTPReportColumns(CXTPReportControl* pControl)
    : m_pControl(pControl), m_sortOrder(this), m_groupsOrder(this) {}

CXTPReportColumns::~CXTPReportColumns() { Clear(); }

// The list takes ownership here. A column it already holds is handed back unchanged, so it can't
// be listed, and later freed, twice.
CXTPReportColumn* CXTPReportColumns::Add(CXTPReportColumn* pColumn) {
    if (!pColumn) return nullptr;
    if (IndexOf(pColumn) >= 0) return pColumn;
    pColumn->m_pColumns = this;
    m_arr.push_back(pColumn);
    if (m_pControl) m_pControl->InvalidateLayout();
    return pColumn;
}

void CXTPReportColumns::Remove(CXTPReportColumn* pColumn) {
    int i = IndexOf(pColumn);
    if (i < 0) return;
    // Out of both orders and the list before the control is told: OnColumnsChanged looks the
    // focused column up in the list and drops it when it is missing. The delete comes last.
    m_sortOrder.Remove(pColumn);
    m_groupsOrder.Remove(pColumn);
    m_arr.erase(m_arr.begin() + i);
    if (m_pControl) m_pControl->OnColumnsChanged(xtpReportColumnHidden, nullptr);
    delete pColumn;
}

void CXTPReportColumns::Clear() {
    m_sortOrder.Clear();
    m_groupsOrder.Clear();
    std::vector<CXTPReportColumn*> old;
    // The control is told while the list is already empty but the columns still exist, so it can
    // let go of its pointers before they are freed.
    old.swap(m_arr);
    if (m_pControl) m_pControl->OnColumnsChanged(xtpReportColumnHidden, nullptr);
    for (auto* c : old) delete c;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_arr[static_cast<size_t>(nIndex)] : nullptr;
}

int CXTPReportColumns::IndexOf(const CXTPReportColumn* pColumn) const {
    for (size_t i = 0; i < m_arr.size(); ++i)
        if (m_arr[i] == pColumn) return static_cast<int>(i);
    return -1;
}

// Gives the first match in display order when several columns share an item index.
CXTPReportColumn* CXTPReportColumns::Find(int nItemIndex) const {
    for (auto* c : m_arr)
        if (c->GetItemIndex() == nItemIndex) return c;
    return nullptr;
}

CXTPReportColumn* CXTPReportColumns::Find(LPCTSTR lpszCaption) const {
    if (!lpszCaption) return nullptr;
    for (auto* c : m_arr)
        if (c->GetCaption() == lpszCaption) return c;
    return nullptr;
}

void CXTPReportColumns::ChangeColumnOrder(int nNewIndex, int nOldIndex) {
    if (nOldIndex < 0 || nOldIndex >= GetCount()) return;
    // The new index is the place the column ends up at. With A, B, C, D, moving 0 to 2 takes A out
    // and inserts it at 2, which gives B, C, A, D.
    nNewIndex = std::max(0, std::min(nNewIndex, GetCount() - 1));
    if (nNewIndex == nOldIndex) return;
    CXTPReportColumn* c = m_arr[static_cast<size_t>(nOldIndex)];
    m_arr.erase(m_arr.begin() + nOldIndex);
    m_arr.insert(m_arr.begin() + nNewIndex, c);
    if (m_pControl) {
        m_pControl->InvalidateLayout();
        m_pControl->RedrawControl();
    }
}

int CXTPReportColumns::GetVisibleColumnsCount() const {
    int n = 0;
    for (auto* c : m_arr)
        if (c->IsVisible()) ++n;
    return n;
}

// Counts down over the visible columns. With B hidden among A, B, C, index 1 gives C; an index
// past the last visible column gives null.
CXTPReportColumn* CXTPReportColumns::GetVisibleAt(int nIndex) const {
    for (auto* c : m_arr) {
        if (!c->IsVisible()) continue;
        if (nIndex-- == 0) return c;
    }
    return nullptr;
}

CXTPReportColumn* CXTPReportColumns::GetFirstVisibleColumn() const { return GetVisibleAt(0); }

CXTPReportColumn* CXTPReportColumns::GetLastVisibleColumn() const {
    for (auto it = m_arr.rbegin(); it != m_arr.rend(); ++it)
        if ((*it)->IsVisible()) return *it;
    return nullptr;
}

CXTPReportHeader* CXTPReportColumns::GetReportHeader() const {
    return m_pControl ? m_pControl->GetReportHeader() : nullptr;
}
