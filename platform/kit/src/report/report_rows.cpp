// Rows: drawing, metrics, hit testing; row lists and the selection.
#include "kit/xtpreportcontrol.h"

#include <algorithm>
#include <unordered_set>

IMPLEMENT_DYNCREATE(CXTPReportRow, CCmdTarget)
IMPLEMENT_DYNCREATE(CXTPReportGroupRow, CXTPReportRow)
IMPLEMENT_DYNAMIC(CXTPReportRows, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPReportSelectedRows, CCmdTarget)

namespace {
constexpr int kExpandButton = 9;  // size of the expand button

// Depth among record rows (group rows above are not counted).
int RecordDepth(const CXTPReportRow* pRow) {
    int d = 0;
    for (CXTPReportRow* p = pRow->GetParentRow(); p; p = p->GetParentRow())
        if (!p->IsGroupRow()) ++d;
    return d;
}
} // namespace

CXTPReportRow::CXTPReportRow() = default;

CXTPReportRow::~CXTPReportRow() { delete m_pChilds; }

void CXTPReportRow::InitRow(CXTPReportControl* pControl, CXTPReportRecord* pRecord) {
    m_pControl = pControl;
    m_pRecord = pRecord;
    if (pRecord) m_bExpanded = pRecord->IsExpanded();
}

BOOL CXTPReportRow::IsSelected() const {
    return m_pControl && m_nIndex >= 0 && m_pControl->GetSelectedRows()->ContainsIndex(m_nIndex);
}

void CXTPReportRow::SetSelected(BOOL bSelected) {
    if (!m_pControl || m_nIndex < 0) return;
    if (bSelected)
        m_pControl->GetSelectedRows()->AddIndexRange(m_nIndex, m_nIndex);
    else
        m_pControl->GetSelectedRows()->RemoveIndexRange(m_nIndex, m_nIndex);
}

BOOL CXTPReportRow::IsFocused() const { return m_pControl && m_nIndex >= 0 && m_pControl->m_nFocusedRow == m_nIndex; }

BOOL CXTPReportRow::HasChildren() const { return m_pChilds && m_pChilds->GetCount() > 0; }

CXTPReportRows* CXTPReportRow::GetChilds() {
    if (!m_pChilds) m_pChilds = new CXTPReportRows(TRUE);
    return m_pChilds;
}

void CXTPReportRow::SetExpanded(BOOL bExpanded) {
    if (m_bExpanded == bExpanded) return;
    m_bExpanded = bExpanded;
    if (m_pRecord && !IsGroupRow()) m_pRecord->SetExpanded(bExpanded);
    if (m_pControl) m_pControl->OnRowExpanded(this);
}

BOOL CXTPReportRow::HasParent(const CXTPReportRow* pRow) const {
    for (CXTPReportRow* p = m_pParentRow; p; p = p->m_pParentRow)
        if (p == pRow) return TRUE;
    return FALSE;
}

int CXTPReportRow::GetHeight(CDC* pDC, int nWidth) {
    if (!m_pControl) return 0;
    return m_pControl->GetPaintManager()->GetRowHeight(pDC, this, nWidth);
}

CRect CXTPReportRow::GetExpandButtonRect() const {
    if (!m_pControl) return CRect();
    int indent = m_pControl->GetPaintManager()->GetTreeIndent();
    int itemHeight = m_pControl->GetPaintManager()->GetRowHeight(nullptr, const_cast<CXTPReportRow*>(this));
    int top = m_rcRow.top + (std::min(itemHeight, m_rcRow.Height()) - kExpandButton) / 2;
    int left;
    if (IsGroupRow()) {
        left = m_rcRow.left + m_nRowLevel * indent + 4;
    } else {
        CXTPReportColumn* tree = nullptr;
        for (int i = 0; i < m_pControl->GetColumns()->GetCount(); ++i) {
            CXTPReportColumn* c = m_pControl->GetColumns()->GetAt(i);
            if (c->IsVisible() && c->IsTreeColumn()) {
                tree = c;
                break;
            }
        }
        if (!tree) return CRect();
        CRect cell = m_pControl->GetCellRect(const_cast<CXTPReportRow*>(this), tree);
        left = cell.left + RecordDepth(this) * indent + 4;
    }
    return CRect(left, top, left + kExpandButton, top + kExpandButton);
}

void CXTPReportRow::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
    if (!pDrawArgs || !pItemMetrics || !m_pControl) return;
    CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
    CXTPReportRecordItem* pItem = pDrawArgs->pItem;
    CXTPReportColumn* pColumn = pDrawArgs->pColumn;
    if (pItem) {
        pItemMetrics->bBold = pItem->IsBold();
        pItemMetrics->pFont = pItem->GetFont() ? pItem->GetFont() : (pItem->IsBold() ? pm->GetTextFontBold() : pm->GetTextFont());
        pItemMetrics->clrForeground = pItem->GetTextColor();
        pItemMetrics->clrBackground = pItem->GetBackgroundColor();
        pItemMetrics->strText = pItem->GetCaption(pColumn);
        pItemMetrics->nItemIcon = pItem->GetIconIndex();
        int align = pItem->GetAlignment();
        pItemMetrics->nColumnAlignment = align >= 0 ? align : (pColumn ? pColumn->GetAlignment() : DT_LEFT);
    } else {
        pItemMetrics->pFont = pm->GetTextFont();
        pItemMetrics->nColumnAlignment = pColumn ? pColumn->GetAlignment() : DT_LEFT;
    }
    if (m_pRecord) m_pRecord->GetItemMetrics(pDrawArgs, pItemMetrics);
    if (pItem) pItem->GetItemMetrics(pDrawArgs, pItemMetrics);
    if (m_pControl->IsItemMetricsNotify()) {
        XTP_NM_REPORTITEMMETRICS nm{};
        nm.pDrawArgs = pDrawArgs;
        nm.pItemMetrics = pItemMetrics;
        m_pControl->SendNotifyMessage(XTP_NM_REPORT_GETITEMMETRICS, &nm.hdr);
    }
    if (!pItemMetrics->pFont) pItemMetrics->pFont = pItemMetrics->bBold ? pm->GetTextFontBold() : pm->GetTextFont();
}

void CXTPReportRow::Draw(CDC* pDC, CRect rcRow, int nLeftOffset) {
    if (!pDC || !m_pControl) return;
    CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
    CXTPReportColumns* cols = m_pControl->GetColumns();
    pm->FillRow(pDC, this, rcRow);

    int itemHeight = pm->GetRowHeight(pDC, this);
    if (itemHeight > rcRow.Height()) itemHeight = rcRow.Height();
    CRect rcArea = m_pControl->GetReportRectangle();
    CRect clip;
    pDC->GetClipBox(&clip);

    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = pDC;
    args.pControl = m_pControl;
    args.pRow = this;

    int frozen = m_pControl->GetFreezeColumnsCount();
    int frozenRight = rcArea.left;
    int visibleIndex = 0;
    for (int i = 0; i < cols->GetCount(); ++i) {
        CXTPReportColumn* c = cols->GetAt(i);
        if (!c->IsVisible()) continue;
        if (visibleIndex++ < frozen) frozenRight = std::max(frozenRight, c->GetRect().right);
    }
    // Scrolled columns first, then the frozen ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        visibleIndex = 0;
        for (int i = 0; i < cols->GetCount(); ++i) {
            CXTPReportColumn* pColumn = cols->GetAt(i);
            if (!pColumn->IsVisible()) continue;
            bool isFrozen = visibleIndex++ < frozen;
            if (isFrozen != (pass == 1)) continue;
            CRect rcCell = m_pControl->GetCellRect(this, pColumn);
            rcCell.bottom = rcRow.top + itemHeight;
            if (rcCell.right <= clip.left || rcCell.left >= clip.right || rcCell.IsRectEmpty()) continue;
            if (!isFrozen && rcCell.right <= frozenRight) continue;
            if (isFrozen) pm->FillRow(pDC, this, CRect(rcCell.left, rcRow.top, rcCell.right, rcRow.bottom));
            CRect rcItem = rcCell;
            if (pColumn->IsTreeColumn()) {
                int indent = pm->GetTreeIndent();
                int level = RecordDepth(this);
                if (HasChildren()) pm->DrawTreeButton(pDC, GetExpandButtonRect(), m_bExpanded);
                rcItem.left = std::min(rcItem.right, rcItem.left + level * indent + indent);
            }
            args.pColumn = pColumn;
            args.pItem = m_pRecord ? m_pRecord->GetItem(pColumn) : nullptr;
            args.rcItem = rcItem;
            if (args.pItem) {
                args.pItem->Draw(&args);
            } else if (IsSelected() && m_pControl->IsSelectionEnabled()) {
                BOOL focused = ::GetFocus() == m_pControl->GetSafeHwnd();
                if (focused || !pm->m_bHideSelection)
                    pDC->FillSolidRect(&rcItem, focused ? pm->m_clrHighlight : pm->m_clrSelectedRow);
            }
            pm->DrawGrid(pDC, TRUE, rcCell);
        }
    }
    // Preview text under the cells.
    if (m_pControl->IsPreviewMode() && m_pRecord && m_pRecord->GetItemPreview() && rcRow.Height() > itemHeight) {
        CRect rcPreview(rcRow.left, rcRow.top + itemHeight, rcRow.right, rcRow.bottom);
        rcPreview.left = std::max(rcPreview.left, rcArea.left) - nLeftOffset + 24;
        pm->DrawPreviewText(pDC, this, rcPreview, m_pRecord->GetItemPreview()->GetPreviewText());
    }
    pm->DrawGrid(pDC, FALSE, rcRow);
    if (IsFocused() && ::GetFocus() == m_pControl->GetSafeHwnd()) {
        CRect rcFocus(rcArea.left, rcRow.top, std::min(rcArea.right, std::max(rcArea.left, rcRow.right)), rcRow.bottom);
        if (m_pControl->IsFocusSubItems() && m_pControl->GetFocusedColumn())
            rcFocus = m_pControl->GetCellRect(this, m_pControl->GetFocusedColumn());
        pm->DrawFocusedRow(pDC, rcFocus);
    }
}

CXTPReportRecordItem* CXTPReportRow::HitTest(CPoint ptPoint, CRect* pRectItem, CXTPReportColumn** ppColumn) const {
    if (!m_pControl || !m_rcRow.PtInRect(ptPoint)) return nullptr;
    CXTPReportColumns* cols = m_pControl->GetColumns();
    int frozen = m_pControl->GetFreezeColumnsCount();
    // Frozen columns lie over the scrolled ones: look at them first.
    for (int pass = 0; pass < 2; ++pass) {
        int visibleIndex = 0;
        for (int i = 0; i < cols->GetCount(); ++i) {
            CXTPReportColumn* c = cols->GetAt(i);
            if (!c->IsVisible()) continue;
            bool isFrozen = visibleIndex++ < frozen;
            if (isFrozen != (pass == 0)) continue;
            CRect rc = m_pControl->GetCellRect(const_cast<CXTPReportRow*>(this), c);
            if (rc.PtInRect(ptPoint)) {
                if (pRectItem) *pRectItem = rc;
                if (ppColumn) *ppColumn = c;
                return m_pRecord ? m_pRecord->GetItem(c) : nullptr;
            }
        }
    }
    return nullptr;
}

CRect CXTPReportRow::GetItemRect(CXTPReportRecordItem* pItem) const {
    if (!m_pControl || !pItem) return CRect();
    CXTPReportColumn* c = m_pControl->GetColumns()->Find(pItem->GetIndex());
    return c && c->IsVisible() ? m_pControl->GetCellRect(const_cast<CXTPReportRow*>(this), c) : CRect();
}

void CXTPReportRow::OnClick(CPoint ptClicked) {
    if (!m_pControl) return;
    CRect rcItem;
    CXTPReportColumn* pColumn = nullptr;
    CXTPReportRecordItem* pItem = HitTest(ptClicked, &rcItem, &pColumn);
    if (!pItem) return;
    XTP_REPORTRECORDITEM_CLICKARGS args;
    args.pControl = m_pControl;
    args.pRow = this;
    args.pColumn = pColumn;
    args.pItem = pItem;
    args.rcItem = rcItem;
    args.ptClient = ptClicked;
    pItem->OnClick(&args);
}

void CXTPReportRow::OnDblClick(CPoint ptClicked) {
    if (!m_pControl) return;
    CRect rcItem;
    CXTPReportColumn* pColumn = nullptr;
    CXTPReportRecordItem* pItem = HitTest(ptClicked, &rcItem, &pColumn);
    if (!pItem) return;
    XTP_REPORTRECORDITEM_CLICKARGS args;
    args.pControl = m_pControl;
    args.pRow = this;
    args.pColumn = pColumn;
    args.pItem = pItem;
    args.rcItem = rcItem;
    args.ptClient = ptClicked;
    pItem->OnDblClick(&args);
}

void CXTPReportRow::OnMouseMove(UINT nFlags, CPoint point) {
    CXTPReportRecordItem* pItem = HitTest(point);
    if (pItem) pItem->OnMouseMove(nFlags, point, m_pControl);
}

// ---------------------------------------------------------------------------
// Group rows

int CXTPReportGroupRow::GetHeight(CDC* pDC, int nWidth) {
    if (!m_pControl) return 0;
    return m_pControl->GetPaintManager()->GetRowHeight(pDC, this, nWidth);
}

void CXTPReportGroupRow::Draw(CDC* pDC, CRect rcRow, int nLeftOffset) {
    if (!pDC || !m_pControl) return;
    XTP_REPORTRECORDITEM_METRICS metrics;
    CXTPReportPaintManager* pm = m_pControl->GetPaintManager();
    metrics.pFont = pm->GetTextFontBold();
    metrics.clrForeground = pm->m_clrGroupRowText;
    metrics.clrBackground = pm->m_clrGroupShadeBack;
    metrics.strText = GetCaption();
    CRect rc = rcRow;
    rc.left = m_pControl->GetReportRectangle().left;
    pm->DrawGroupRow(pDC, this, rc, &metrics);
    if (IsFocused() && ::GetFocus() == m_pControl->GetSafeHwnd()) pm->DrawFocusedRow(pDC, rc);
}

CXTPReportRecordItem* CXTPReportGroupRow::HitTest(CPoint ptPoint, CRect* pRectItem, CXTPReportColumn** ppColumn) const {
    if (pRectItem) *pRectItem = m_rcRow;
    if (ppColumn) *ppColumn = nullptr;
    return nullptr;
}

int CXTPReportGroupRow::GetRecordCount() const {
    if (!m_pChilds) return 0;
    int n = 0;
    for (int i = 0; i < m_pChilds->GetCount(); ++i) {
        CXTPReportRow* r = m_pChilds->m_arr[static_cast<size_t>(i)];
        n += r->IsGroupRow() ? static_cast<CXTPReportGroupRow*>(r)->GetRecordCount() : 1;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Row lists

CXTPReportRows::CXTPReportRows(BOOL bOwner) : m_bOwner(bOwner) {}

CXTPReportRows::~CXTPReportRows() { Clear(); }

int CXTPReportRows::GetCount() const {
    return m_pVirtualRecord ? m_nVirtualCount : static_cast<int>(m_arr.size());
}

CXTPReportRow* CXTPReportRows::GetAt(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    if (!m_pVirtualRecord) return m_arr[static_cast<size_t>(nIndex)];
    // Virtual rows are made when touched and kept while on screen or among
    // the most recently made.
    auto it = m_virtualRows.find(nIndex);
    if (it != m_virtualRows.end()) return it->second;
    CXTPReportRow* row = m_pVirtualControl->CreateRow();
    row->InitRow(m_pVirtualControl, m_pVirtualRecord);
    row->m_nIndex = nIndex;
    m_virtualRows.emplace(nIndex, row);
    m_virtualOrder.push_back(nIndex);
    if (m_virtualRows.size() > kVirtualRowCache) TrimVirtualRows();
    return row;
}

void CXTPReportRows::TrimVirtualRows() {
    // Rows the control holds (on screen, under the mouse, being edited) stay.
    std::unordered_set<const CXTPReportRow*> held;
    int focused = -1, anchor = -1;
    if (CXTPReportControl* c = m_pVirtualControl) {
        held.insert(c->m_arrScreenRows.begin(), c->m_arrScreenRows.end());
        held.insert(c->m_pHotRow);
        held.insert(c->m_editArgs.pRow);
        focused = c->m_nFocusedRow;
        anchor = c->m_nAnchorRow;
    }
    size_t turns = m_virtualOrder.size();
    while (m_virtualRows.size() > kVirtualRowCache / 2 && turns-- > 0) {
        int index = m_virtualOrder.front();
        m_virtualOrder.pop_front();
        auto it = m_virtualRows.find(index);
        if (it == m_virtualRows.end()) continue;
        if (held.count(it->second) || index == focused || index == anchor) {
            m_virtualOrder.push_back(index);
            continue;
        }
        delete it->second;
        m_virtualRows.erase(it);
    }
}

int CXTPReportRows::Add(CXTPReportRow* pRow) {
    if (!pRow) return -1;
    m_arr.push_back(pRow);
    return static_cast<int>(m_arr.size()) - 1;
}

void CXTPReportRows::InsertAt(int nIndex, CXTPReportRow* pRow) {
    if (!pRow) return;
    nIndex = std::max(0, std::min(nIndex, static_cast<int>(m_arr.size())));
    m_arr.insert(m_arr.begin() + nIndex, pRow);
}

void CXTPReportRows::Clear() {
    if (m_bOwner || m_pVirtualRecord)
        for (auto* r : m_arr) delete r;
    m_arr.clear();
    for (auto& [index, row] : m_virtualRows) delete row;
    m_virtualRows.clear();
    m_virtualOrder.clear();
}

int CXTPReportRows::IndexOf(const CXTPReportRow* pRow) const {
    if (!pRow) return -1;
    if (m_pVirtualRecord) return pRow->m_nIndex;
    for (size_t i = 0; i < m_arr.size(); ++i)
        if (m_arr[i] == pRow) return static_cast<int>(i);
    return -1;
}

CXTPReportRow* CXTPReportRows::Find(const CXTPReportRecord* pRecord) {
    if (m_pVirtualRecord) return nullptr;
    for (auto* r : m_arr)
        if (r->GetRecord() == pRecord) return r;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Selection

int CXTPReportSelectedRows::GetCount() const {
    int n = 0;
    for (auto& r : m_ranges) n += r.second - r.first + 1;
    return n;
}

CXTPReportRow* CXTPReportSelectedRows::GetAt(int nIndex) const {
    if (nIndex < 0) return nullptr;
    for (auto& r : m_ranges) {
        int len = r.second - r.first + 1;
        if (nIndex < len) return m_pControl->GetRows()->GetAt(r.first + nIndex);
        nIndex -= len;
    }
    return nullptr;
}

BOOL CXTPReportSelectedRows::Contains(const CXTPReportRow* pRow) const {
    return pRow && pRow->GetControl() == m_pControl && ContainsIndex(pRow->GetIndex());
}

BOOL CXTPReportSelectedRows::ContainsIndex(int nRowIndex) const {
    if (nRowIndex < 0 || m_ranges.empty()) return FALSE;
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), nRowIndex,
                               [](int v, const std::pair<int, int>& r) { return v < r.first; });
    if (it == m_ranges.begin()) return FALSE;
    --it;
    return nRowIndex <= it->second;
}

void CXTPReportSelectedRows::Add(CXTPReportRow* pRow) {
    if (pRow && pRow->GetIndex() >= 0) AddIndexRange(pRow->GetIndex(), pRow->GetIndex());
}

void CXTPReportSelectedRows::Remove(CXTPReportRow* pRow) {
    if (pRow && pRow->GetIndex() >= 0) RemoveIndexRange(pRow->GetIndex(), pRow->GetIndex());
}

void CXTPReportSelectedRows::Select(CXTPReportRow* pRow) {
    if (!pRow || pRow->GetIndex() < 0) {
        Clear();
        return;
    }
    int i = pRow->GetIndex();
    if (m_ranges.size() == 1 && m_ranges[0].first == i && m_ranges[0].second == i) return;
    m_ranges.assign(1, {i, i});
    m_bChanged = true;
}

void CXTPReportSelectedRows::AddBlock(int nFirstIndex, int nLastIndex) {
    if (nFirstIndex > nLastIndex) std::swap(nFirstIndex, nLastIndex);
    AddIndexRange(std::max(0, nFirstIndex), nLastIndex);
}

void CXTPReportSelectedRows::Clear() {
    if (m_ranges.empty()) return;
    m_ranges.clear();
    m_bChanged = true;
}

POSITION CXTPReportSelectedRows::GetFirstSelectedRowPosition() const {
    if (m_ranges.empty()) return nullptr;
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(m_ranges.front().first) + 1);
}

CXTPReportRow* CXTPReportSelectedRows::GetNextSelectedRow(POSITION& pos) const {
    if (!pos) return nullptr;
    int index = static_cast<int>(reinterpret_cast<intptr_t>(pos)) - 1;
    CXTPReportRow* row = m_pControl->GetRows()->GetAt(index);
    // The next selected index after this one.
    int next = -1;
    for (auto& r : m_ranges) {
        if (index + 1 >= r.first && index + 1 <= r.second) {
            next = index + 1;
            break;
        }
        if (r.first > index) {
            next = r.first;
            break;
        }
    }
    pos = next >= 0 ? reinterpret_cast<POSITION>(static_cast<intptr_t>(next) + 1) : nullptr;
    return row;
}

void CXTPReportSelectedRows::AddIndexRange(int first, int last) {
    if (first > last || last < 0) return;
    first = std::max(0, first);
    // Already inside one range: nothing to do (and nothing allocated).
    auto inside = std::upper_bound(m_ranges.begin(), m_ranges.end(), first,
                                   [](int v, const std::pair<int, int>& r) { return v < r.first; });
    if (inside != m_ranges.begin() && (inside - 1)->second >= last) return;
    // Merge with every range that overlaps or touches [first, last].
    std::vector<std::pair<int, int>> out;
    out.reserve(m_ranges.size() + 1);
    bool placed = false;
    int oldCount = GetCount();
    for (auto& r : m_ranges) {
        if (r.second + 1 < first) {
            out.push_back(r);
        } else if (r.first > last + 1) {
            if (!placed) {
                out.push_back({first, last});
                placed = true;
            }
            out.push_back(r);
        } else {
            first = std::min(first, r.first);
            last = std::max(last, r.second);
        }
    }
    if (!placed) out.push_back({first, last});
    m_ranges.swap(out);
    if (GetCount() != oldCount) m_bChanged = true;
}

void CXTPReportSelectedRows::RemoveIndexRange(int first, int last) {
    if (first > last || m_ranges.empty()) return;
    bool overlaps = false;
    for (auto& r : m_ranges)
        if (!(r.second < first || r.first > last)) {
            overlaps = true;
            break;
        }
    if (!overlaps) return;
    std::vector<std::pair<int, int>> out;
    out.reserve(m_ranges.size() + 1);
    bool changed = false;
    for (auto& r : m_ranges) {
        if (r.second < first || r.first > last) {
            out.push_back(r);
            continue;
        }
        changed = true;
        if (r.first < first) out.push_back({r.first, first - 1});
        if (r.second > last) out.push_back({last + 1, r.second});
    }
    if (changed) {
        m_ranges.swap(out);
        m_bChanged = true;
    }
}
