// Headers of the report grid: columns from a table, three-step sorting, and
// group captions from a tree table.
#include "qvreport/customheader.h"
#include "qvreport/datreportcol.h"
#include "kit/xtpreportcontrol.h"

#include <algorithm>
#include <functional>
#include <memory>

// Builds a grid's columns from a table of field descriptions and puts in header objects that sort
// on a click and, in the tree form, draw group captions above the columns. Both set-up functions
// make all the columns first and replace the grid's old ones only when that worked. The tree
// set-up flattens its table into a list of groups with the leaf range each covers and, for each
// leaf, the chain of groups above it. Drawing, hit testing and the column path read these lists by
// column index, so leaf n stands for the column at index n.
IMPLEMENT_DYNAMIC(CCustomReportHeader, CXTPReportHeader)
IMPLEMENT_DYNAMIC(CTreeReportHeader, CCustomReportHeader)

namespace {

// Makes the columns of a table; empty when an entry names a class that is no
// column of the library (nothing is kept then).
std::vector<std::unique_ptr<CDatReportCol>> MakeColumns(const SorvikFieldReport* pFields, int nCount) {
    std::vector<std::unique_ptr<CDatReportCol>> out;
    if (!pFields || nCount <= 0) return out;
    for (int i = 0; i < nCount; ++i) {
        const SorvikFieldReport& f = pFields[i];
        // An entry without a class gets the plain column class. A given class must derive from it,
        // because Init is called through a CDatReportCol pointer.
        CRuntimeClass* cls = f.pClass ? f.pClass : RUNTIME_CLASS(CDatReportCol);
        // Returning an empty list destroys the columns made so far, so a caller gets either all
        // the columns or none.
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(CDatReportCol))) return {};
        CObject* obj = cls->CreateObject();
        auto* col = dynamic_cast<CDatReportCol*>(obj);
        // CreateObject gives null for a class that cannot be created dynamically; the cast then
        // gives null too, and deleting null does nothing.
        if (!col) {
            delete obj;
            return {};
        }
        CString caption;
        if (f.nCaptionID != 0) caption.LoadString(f.nCaptionID);
        col->Init(f.nItemIndex, caption, f.nWidth, 0, f.nIconID, f.bSortable, f.nAlignment, f.bEditable, f.bVisible,
                  f.bAutoSize);
        out.emplace_back(col);
    }
    return out;
}

// Empties the vector's pointers: release() gives each column up to the control, so the caller must
// not use the entries afterwards. Populate runs once, when all new columns are in.
void InstallColumns(CXTPReportControl* pControl, std::vector<std::unique_ptr<CDatReportCol>>& cols) {
    pControl->GetColumns()->Clear();
    pControl->OnColumnsChanged(0, nullptr);
    for (auto& c : cols) pControl->AddColumn(c.release());
    pControl->Populate();
}

} // namespace

// ---------------------------------------------------------------------------
// CCustomReportHeader

CCustomReportHeader::CCustomReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nFlags)
    : CXTPReportHeader(pControl, pColumns), m_nFlags(nFlags) {}

// The columns are made before the control is touched, so a bad table returns FALSE and leaves the
// grid as it was. A header that already is a CCustomReportHeader stays in place.
BOOL CCustomReportHeader::InitHeader(CXTPReportControl* pControl, const SorvikFieldReport* pFields, int nCount) {
    if (!pControl) return FALSE;
    auto cols = MakeColumns(pFields, nCount);
    if (cols.empty()) return FALSE;
    if (!dynamic_cast<CCustomReportHeader*>(pControl->GetReportHeader()))
        pControl->SetReportHeader(new CCustomReportHeader(pControl, pControl->GetColumns(), 19));
    InstallColumns(pControl, cols);
    return TRUE;
}

// Reads only the first column of the sort order: 1 for increasing, -1 for decreasing, 0 for no
// sort.
int CCustomReportHeader::GetSortStatus() const {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    if (order->GetCount() == 0) return 0;
    return order->GetAt(0)->IsSortedIncreasing() ? 1 : -1;
}

int CCustomReportHeader::GetSortItem() const {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    return order->GetCount() ? order->GetAt(0)->GetItemIndex() : -1;
}

void CCustomReportHeader::DoSortReset() { m_pColumns->GetSortOrder()->Clear(); }

// Replaces the whole sort order with at most one column. Because the order is cleared first, an
// unknown item index or a status of 0 leaves the grid unsorted. Nothing is repainted here;
// OnColumnClick does that itself after the call.
void CCustomReportHeader::SetSort(int nItemIndex, int nStatus) {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    order->Clear();
    CXTPReportColumn* col = m_pColumns->Find(nItemIndex);
    if (!col || nStatus == 0) return;
    order->Add(col, nStatus > 0);
    col->SetSortIncreasing(nStatus > 0);
}

// Stores the state that DoSortPos compares with, so it has to run before the sort order is
// changed.
void CCustomReportHeader::DoSortPre() {
    m_nPreSortItem = GetSortItem();
    m_nPreSortStatus = GetSortStatus();
}

BOOL CCustomReportHeader::DoSortPos() { return GetSortItem() != m_nPreSortItem || GetSortStatus() != m_nPreSortStatus; }

void CCustomReportHeader::OnColumnClick(CXTPReportColumn* pColumn, BOOL) {
    if (!pColumn || !pColumn->IsSortable() || !m_bAllowColumnSort) return;
    // First direction, the other, then no sort (the rows in list order).
    int first = m_bAscendingFirst ? 1 : -1;
    // A click on a column other than the sorted one counts as status 0, so that column begins with
    // the first direction.
    int status = GetSortItem() == pColumn->GetItemIndex() ? GetSortStatus() : 0;
    // With m_bAscendingFirst set, repeated clicks on one column go 0, 1, -1, 0; without it they go
    // 0, -1, 1, 0.
    int next = status == 0 ? first : (status == first ? -first : 0);
    SetSort(pColumn->GetItemIndex(), next);
    if (m_pControl->IsVirtualMode())
        m_pControl->RedrawControl();
    else
        m_pControl->Populate();
    CPoint pt = m_ptStart;
    // Sent last, so a parent that asks for the sort item or status in its handler gets the new
    // state.
    m_pControl->SendMessageToParent(nullptr, nullptr, pColumn, XTP_NM_REPORT_SORTORDERCHANGED, &pt);
}

// ---------------------------------------------------------------------------
// CTreeReportHeader

CTreeReportHeader::CTreeReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns, int nFlags)
    : CCustomReportHeader(pControl, pColumns, nFlags) {}

// Checks the tree, flattens it and makes the columns before anything in the control is changed, so
// a FALSE return leaves the old header and columns in place. The number of leaves must equal
// nColumns, and pColumns must list the columns in the depth-first order of the leaves.
BOOL CTreeReportHeader::InitTreeReportHeader(CXTPReportControl* pControl, const TreeReportHeaderField* pTree,
                                             int nTree, const SorvikFieldReport* pColumns, int nColumns) {
    if (!pControl || !pTree || nTree <= 0 || !pColumns || nColumns <= 0) return FALSE;
    // Parents by index; exactly one root; no cycles.
    std::vector<int> parent(static_cast<size_t>(nTree), -1);
    int root = -1;
    for (int i = 0; i < nTree; ++i) {
        const TreeReportHeaderField* p = pTree[i].pParent;
        if (!p) {
            if (root >= 0) return FALSE;
            root = i;
            continue;
        }
        // A parent has to be an element of the same table, since its distance from pTree becomes
        // its index.
        if (p < pTree || p >= pTree + nTree) return FALSE;
        parent[static_cast<size_t>(i)] = static_cast<int>(p - pTree);
    }
    if (root < 0) return FALSE;
    // A way up to the root has fewer than nTree steps, so a longer one runs in a loop. Nodes in a
    // loop would otherwise just be missed, because the walk below starts at the root.
    for (int i = 0; i < nTree; ++i) {
        int steps = 0;
        for (int k = i; k != root; k = parent[static_cast<size_t>(k)])
            if (k < 0 || ++steps > nTree) return FALSE;
    }
    // Filled in table order, which makes the order of the entries in the table the order of the
    // captions from left to right.
    std::vector<std::vector<int>> children(static_cast<size_t>(nTree));
    for (int i = 0; i < nTree; ++i)
        if (i != root) children[static_cast<size_t>(parent[static_cast<size_t>(i)])].push_back(i);

    // Depth first: leaves in order, groups with their leaf spans.
    auto header = std::make_unique<CTreeReportHeader>(pControl, pControl->GetColumns(), 19);
    int leaves = 0;
    std::vector<int> chain;  // group indexes from the top level down
    bool tooMany = false;
    // Example: the root has a leaf A and a group G with the leaves B and C. The chains become {},
    // {0}, {0}; G gets level 0, firstLeaf 1 and lastLeaf 2; and B and C, at depth 2, need two
    // caption rows.
    std::function<void(int, int)> walk = [&](int node, int depth) {
        const std::vector<int>& kids = children[static_cast<size_t>(node)];
        // The root is neither a leaf nor a group. Alone in the table it yields 0 leaves and fails
        // the count check after the walk.
        if (node != root && kids.empty()) {
            if (leaves >= nColumns) {
                tooMany = true;
                return;
            }
            header->m_leafGroups.push_back(chain);
            header->m_nLevels = std::max(header->m_nLevels, depth);
            ++leaves;
            return;
        }
        int g = -1;
        if (node != root) {
            const SorvikFieldReport& f = pTree[node].field;
            Group grp;
            if (f.nCaptionID) grp.caption.LoadString(f.nCaptionID);
            grp.level = depth - 1;
            grp.firstLeaf = leaves;
            grp.lastLeaf = leaves;
            // DT_LEFT is 0 and cannot be tested as a bit, so it is what remains when not exactly
            // one of the other two is set.
            int h = f.nAlignment & (DT_CENTER | DT_RIGHT);
            grp.alignment = h == DT_RIGHT ? DT_RIGHT : (h == DT_CENTER ? DT_CENTER : DT_LEFT);
            header->m_groups.push_back(grp);
            // The index is kept instead of a reference, because the recursion adds groups and the
            // vector may move its elements.
            g = static_cast<int>(header->m_groups.size()) - 1;
            chain.push_back(g);
        }
        for (int k : kids) walk(k, depth + 1);
        if (g >= 0) {
            header->m_groups[static_cast<size_t>(g)].lastLeaf = leaves - 1;
            chain.pop_back();
        }
    };
    walk(root, 0);
    if (tooMany || leaves != nColumns) return FALSE;
    auto cols = MakeColumns(pColumns, nColumns);
    if (cols.empty()) return FALSE;

    // Each level is one caption row high.
    CXTPReportPaintManager* pm = pControl->GetPaintManager();
    // Setting 0 before reading keeps a height multiplied by an earlier call out of the product. A
    // single row of 20 with three levels gives 60.
    pm->SetHeaderHeight(0);
    int single = pm->GetHeaderHeight();
    pm->SetHeaderHeight(single * header->m_nLevels);
    pControl->SetReportHeader(header.release());
    InstallColumns(pControl, cols);
    return TRUE;
}

// Groups "Price" and "Day" above a column "High" give "Price - Day - High". A group without a
// caption is left out together with its separator, and a column beyond the known leaves gives just
// its own caption.
CString CTreeReportHeader::GetColumnPath(CXTPReportColumn* pColumn) const {
    if (!pColumn) return CString();
    int leaf = m_pColumns->IndexOf(pColumn);
    CString path;
    if (leaf >= 0 && leaf < static_cast<int>(m_leafGroups.size()))
        for (int g : m_leafGroups[static_cast<size_t>(leaf)]) {
            const CString& c = m_groups[static_cast<size_t>(g)].caption;
            if (c.IsEmpty()) continue;
            path += c;
            path += " - ";
        }
    return path + pColumn->GetCaption();
}

void CTreeReportHeader::Draw(CDC* pDC, CRect rcHeader, int nLeftOffset) {
    CXTPReportPaintManager* pm = GetPaintManager();
    if (!pm || !pDC) return;
    CCustomReportHeader::Draw(pDC, rcHeader, nLeftOffset);  // lays the columns out
    if (m_nLevels <= 1) return;
    // Pixels left over by the division go to the leaf captions, which reach down to the bottom of
    // the header.
    int h = rcHeader.Height() / m_nLevels;
    int n = std::min(m_pColumns->GetCount(), static_cast<int>(m_leafGroups.size()));
    // Leaves under groups: their caption moves below the groups.
    for (int i = 0; i < n; ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        int depth = static_cast<int>(m_leafGroups[static_cast<size_t>(i)].size());
        if (!c->IsVisible() || depth == 0) continue;
        CRect rc = c->GetRect();
        rc.top = rcHeader.top;
        rc.bottom = rcHeader.bottom - 1;
        if (rc.IsRectEmpty()) continue;
        // Wipes the full-height caption the base class has drawn, before the column is drawn again
        // in the rows below its groups. With depth 1 and rows of 20, it starts 20 pixels down.
        pm->FillHeaderControl(pDC, rc);
        rc.top = rcHeader.top + depth * h;
        pm->DrawColumn(pDC, c, this, rc, FALSE);
    }
    // Group captions across the visible columns under them.
    CFont* old = pDC->SelectObject(pm->GetCaptionFont());
    pDC->SetBkMode(TRANSPARENT);
    for (const Group& g : m_groups) {
        // These start values stay as they are when no column under the group is visible, and left
        // >= right then skips the group.
        int left = INT_MAX, right = INT_MIN;
        for (int i = g.firstLeaf; i <= g.lastLeaf && i < n; ++i) {
            CXTPReportColumn* c = m_pColumns->GetAt(i);
            if (!c->IsVisible() || c->GetRect().IsRectEmpty()) continue;
            left = std::min(left, static_cast<int>(c->GetRect().left));
            right = std::max(right, static_cast<int>(c->GetRect().right));
        }
        if (left >= right) continue;
        CRect rc(left, rcHeader.top + g.level * h, right, rcHeader.top + (g.level + 1) * h);
        pm->FillHeaderControl(pDC, rc);
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pm->m_clrHeaderSeparator);
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pm->m_clrHeaderSeparator);
        pDC->SetTextColor(pm->m_clrCaptionText);
        CRect text = rc;
        text.DeflateRect(4, 0);
        pDC->DrawText(g.caption, &text, static_cast<UINT>(g.alignment) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
}

// Uses the same row height rule as Draw. In a header 60 high with three levels, a leaf under one
// group begins at 20: a point 12 down gives null, one 30 down gives the column. A leaf without
// groups answers over the full height.
CXTPReportColumn* CTreeReportHeader::HitTest(CPoint ptPoint) const {
    CXTPReportColumn* c = CCustomReportHeader::HitTest(ptPoint);
    if (!c || m_nLevels <= 1 || !m_pControl) return c;
    // A point on a group caption is no column.
    int leaf = m_pColumns->IndexOf(c);
    if (leaf < 0 || leaf >= static_cast<int>(m_leafGroups.size())) return c;
    CRect area = m_pControl->GetHeaderRectangle();
    int h = area.Height() / m_nLevels;
    int top = area.top + static_cast<int>(m_leafGroups[static_cast<size_t>(leaf)].size()) * h;
    return ptPoint.y >= top ? c : nullptr;
}
