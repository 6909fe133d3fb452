// The report header: column widths, captions, group-by area, footer, and the
// column actions of the mouse.
#include "kit/xtpreportcontrol.h"

#include <algorithm>
#include <cstdlib>

// Lays out, draws and hit-tests the report's column header, group-by area and footer, and turns
// mouse input into column actions. The column list owns the order, and each column's m_rcColumn is
// the shared geometry that drawing and hit tests both read, so layout must be up to date before
// either. A press picks an active column and a mode, moves turn Press into Drag or apply a Resize
// live, and the release carries out the action and resets the state. Changes are then passed to
// the control, which repopulates, redraws or notifies the parent.
IMPLEMENT_DYNAMIC(CXTPReportHeader, CCmdTarget)

namespace {
constexpr int kGripWidth = 4;   // pixels each side of a column edge that start a resize
constexpr int kDragStart = 5;   // pixels the mouse moves before a press becomes a drag
constexpr int kGroupBoxGap = 6; // between the boxes of the group-by area
} // namespace

CXTPReportHeader::CXTPReportHeader(CXTPReportControl* pControl, CXTPReportColumns* pColumns)
    : m_pControl(pControl), m_pColumns(pColumns) {}

CXTPReportHeader::~CXTPReportHeader() = default;

CXTPReportPaintManager* CXTPReportHeader::GetPaintManager() const {
    return m_pControl ? m_pControl->GetPaintManager() : nullptr;
}

void CXTPReportHeader::SetAutoColumnSizing(BOOL bAutoColumnSizing) {
    m_bAutoColumnSizing = bAutoColumnSizing;
    if (m_pControl) {
        m_pControl->InvalidateLayout();
        m_pControl->RedrawControl();
    }
}

// Gives every visible column its shown width and leaves the asked width m_nWidth alone. Fixed
// columns take what they ask for; auto-size columns share what remains of nTotalWidth. With no
// auto-size columns the sum may fall short of the total or exceed it.
void CXTPReportHeader::AdjustColumnsWidth(int nTotalWidth) {
    if (!m_pColumns) return;
    std::vector<CXTPReportColumn*> autos;
    int fixedSum = 0;
    int autoReq = 0;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (!c->IsVisible()) {
            c->m_nShownWidth = -1;
            continue;
        }
        int req = std::max(c->m_nWidth, c->GetMinWidth());
        if (m_bAutoColumnSizing && c->IsAutoSize()) {
            autos.push_back(c);
            autoReq += req;
        } else {
            c->m_nShownWidth = req;
            fixedSum += req;
        }
    }
    if (autos.empty()) return;
    // Fixed columns may already exceed the total. The shares then start from 0 and each auto-size
    // column falls back to its minimum width.
    int avail = std::max(0, nTotalWidth - fixedSum);
    // Shares in the ratio of the asked widths; the minimum widths win, and the
    // last column takes what rounding left.
    int left = avail;
    // With 100 pixels for three columns asking 50 each, the first two get 100 * 50 / 150 = 33 and
    // the last gets the remaining 34. The product is taken in 64 bits so large widths cannot
    // overflow, and the equal split avoids dividing by zero when no width was asked for.
    for (size_t i = 0; i < autos.size(); ++i) {
        CXTPReportColumn* c = autos[i];
        int req = std::max(c->m_nWidth, c->GetMinWidth());
        int share;
        if (i + 1 == autos.size())
            share = left;
        else
            share = autoReq > 0 ? static_cast<int>(static_cast<long long>(avail) * req / autoReq)
                                : avail / static_cast<int>(autos.size());
        // Raising a share to the minimum can use more than is left, so the shown widths may add up
        // to more than the total.
        share = std::max(share, c->GetMinWidth());
        c->m_nShownWidth = share;
        left -= share;
        // Earlier minimums can push the remainder below zero; the last column then starts from 0
        // and gets its own minimum.
        if (i + 1 < autos.size()) left = std::max(left, 0);
    }
}

int CXTPReportHeader::GetWidth() const {
    int w = 0;
    if (!m_pColumns) return 0;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (c->IsVisible()) w += c->GetWidth();
    }
    return w;
}

void CXTPReportHeader::Draw(CDC* pDC, CRect rcHeader, int nLeftOffset) {
    CXTPReportPaintManager* pm = GetPaintManager();
    // GetPaintManager gives null without a control, so this test also covers the uses of
    // m_pControl below.
    if (!pm || !pDC) return;
    pm->FillHeaderControl(pDC, rcHeader);
    int frozen = m_pControl->GetFreezeColumnsCount();
    int frozenRight = rcHeader.left;
    int visibleIndex = 0;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        // Frozen columns are counted among the visible ones only, so a hidden column does not use
        // up a frozen place.
        if (c->IsVisible() && visibleIndex++ < frozen) frozenRight = std::max(frozenRight, static_cast<int>(c->m_rcColumn.right));
    }
    CRect clip;
    pDC->GetClipBox(&clip);
    // Scrolled columns are painted in the first pass and frozen ones in the second, so frozen
    // columns end up on top where they overlap. HitTest has to look in the opposite order.
    for (int pass = 0; pass < 2; ++pass) {
        visibleIndex = 0;
        for (int i = 0; i < m_pColumns->GetCount(); ++i) {
            CXTPReportColumn* c = m_pColumns->GetAt(i);
            if (!c->IsVisible()) continue;
            bool isFrozen = visibleIndex++ < frozen;
            if (isFrozen != (pass == 1)) continue;
            CRect rc(c->m_rcColumn.left, rcHeader.top, c->m_rcColumn.right, rcHeader.bottom - 1);
            if (rc.right <= clip.left || rc.left >= clip.right || rc.IsRectEmpty()) continue;
            // A scrolled column lying wholly under the frozen block would be painted over anyway.
            if (!isFrozen && rc.right <= frozenRight) continue;
            // Wipes whatever a scrolled column painted here in the first pass, before the frozen
            // caption is drawn.
            if (isFrozen) pm->FillHeaderControl(pDC, CRect(rc.left, rcHeader.top, rc.right, rcHeader.bottom));
            if (m_mode == Mode::Drag && c == m_pActiveColumn) pDC->FillSolidRect(&rc, pm->m_clrSelectedRow);
            pm->DrawColumn(pDC, c, this, rc, FALSE);
        }
    }
}

// Finds a box by walking all boxes before it, since each one's left edge depends on the earlier
// widths. Box widths are held between 60 and 180, and each box sits 3 pixels lower than the one
// before. For columns 40 and 250 wide, the boxes start at area.left + 8 and area.left + 74 and are
// 60 and 180 wide. An index out of range gives an empty rectangle.
CRect CXTPReportHeader::GetGroupByBoxRect(int nGroupIndex) const {
    CXTPReportColumnOrder* order = m_pColumns->GetGroupsOrder();
    if (!m_pControl || nGroupIndex < 0 || nGroupIndex >= order->GetCount()) return CRect();
    CRect area = m_pControl->GetGroupByRectangle();
    int h = GetPaintManager()->GetHeaderHeight();
    int x = area.left + 8;
    int y = area.top + (area.Height() - h) / 2;
    for (int i = 0; i <= nGroupIndex; ++i) {
        CXTPReportColumn* c = order->GetAt(i);
        int w = std::max(60, std::min(180, c->GetWidth()));
        CRect rc(x, y + i * 3, x + w, y + i * 3 + h);
        if (i == nGroupIndex) return rc;
        x += w + kGroupBoxGap;
    }
    return CRect();
}

void CXTPReportHeader::DrawGroupByControl(CDC* pDC, CRect rcGroupBy) {
    CXTPReportPaintManager* pm = GetPaintManager();
    if (!pm || rcGroupBy.IsRectEmpty()) return;
    pm->FillGroupByControl(pDC, rcGroupBy);
    CXTPReportColumnOrder* order = m_pColumns->GetGroupsOrder();
    if (order->GetCount() == 0) {
        pm->DrawNoGroupByText(pDC, rcGroupBy);
        return;
    }
    // Uses the same rectangles as HitTestGroupByColumn, so a click lands on the box that is seen.
    for (int i = 0; i < order->GetCount(); ++i) pm->DrawColumn(pDC, order->GetAt(i), this, GetGroupByBoxRect(i), TRUE);
}

void CXTPReportHeader::DrawFooter(CDC* pDC, CRect rcFooter, int nLeftOffset) {
    CXTPReportPaintManager* pm = GetPaintManager();
    if (!pm || rcFooter.IsRectEmpty()) return;
    pm->FillFooter(pDC, rcFooter);
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (!c->IsVisible()) continue;
        pm->DrawColumnFooter(pDC, c, CRect(c->m_rcColumn.left, rcFooter.top, c->m_rcColumn.right, rcFooter.bottom));
    }
}

CXTPReportColumn* CXTPReportHeader::HitTest(CPoint ptPoint) const {
    if (!m_pControl || !m_pControl->GetHeaderRectangle().PtInRect(ptPoint)) return nullptr;
    int frozen = m_pControl->GetFreezeColumnsCount();
    // Frozen columns are tried first because they are drawn over the scrolled ones. The right edge
    // is exclusive, so a point on a shared edge belongs to the column on its right.
    for (int pass = 0; pass < 2; ++pass) {
        int visibleIndex = 0;
        for (int i = 0; i < m_pColumns->GetCount(); ++i) {
            CXTPReportColumn* c = m_pColumns->GetAt(i);
            if (!c->IsVisible()) continue;
            bool isFrozen = visibleIndex++ < frozen;
            if (isFrozen != (pass == 0)) continue;
            if (ptPoint.x >= c->m_rcColumn.left && ptPoint.x < c->m_rcColumn.right) return c;
        }
    }
    return nullptr;
}

CXTPReportColumn* CXTPReportHeader::HitTestResizeGrip(CPoint ptPoint) const {
    if (!m_pControl || !m_pControl->GetHeaderRectangle().PtInRect(ptPoint)) return nullptr;
    CXTPReportColumn* found = nullptr;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (!c->IsVisible() || !c->IsResizable()) continue;
        // An edge at x = 200 is caught from 196 to 204, so the grip also covers the first pixels
        // of the next column.
        if (std::abs(ptPoint.x - c->m_rcColumn.right) <= kGripWidth) found = c;  // the last one wins at a shared edge
    }
    return found;
}

CXTPReportColumn* CXTPReportHeader::HitTestGroupByColumn(CPoint ptPoint) const {
    CXTPReportColumnOrder* order = m_pColumns->GetGroupsOrder();
    for (int i = 0; i < order->GetCount(); ++i)
        if (GetGroupByBoxRect(i).PtInRect(ptPoint)) return order->GetAt(i);
    return nullptr;
}

// Returns an index into the whole list, hidden columns included, as it stood before the dragged
// column is taken out; MoveColumn corrects for that. With no visible column the result is 0.
int CXTPReportHeader::CalcDropIndex(CPoint pt) const {
    // The position in the column list before which the dragged column lands.
    int last = -1;
    for (int i = 0; i < m_pColumns->GetCount(); ++i) {
        CXTPReportColumn* c = m_pColumns->GetAt(i);
        if (!c->IsVisible()) continue;
        // The middle of a column decides the side. With columns at 0-100 and 100-200, x = 120
        // gives 1 and x = 160 gives 2.
        if (pt.x < (c->m_rcColumn.left + c->m_rcColumn.right) / 2) return i;
        last = i;
    }
    return last + 1;
}

void CXTPReportHeader::OnLButtonDown(CPoint ptClick) {
    if (!m_pControl) return;
    m_ptStart = ptClick;
    m_nDropIndex = -1;
    m_bDropToGroupBy = FALSE;
    // The group-by area is handled completely here; a press between its boxes starts nothing.
    if (m_pControl->IsGroupByVisible() && m_pControl->GetGroupByRectangle().PtInRect(ptClick)) {
        m_pActiveColumn = HitTestGroupByColumn(ptClick);
        m_mode = m_pActiveColumn ? Mode::Press : Mode::None;
        if (m_pActiveColumn) m_pControl->SetCapture();
        return;
    }
    if (m_bAllowColumnResize) {
        // Grips are tested before column bodies because they overlap them; the other way round, a
        // press near an edge would always count as a click on the column.
        if (CXTPReportColumn* c = HitTestResizeGrip(ptClick)) {
            m_pActiveColumn = c;
            m_nStartWidth = c->GetWidth();
            m_mode = Mode::Resize;
            // With the capture held, moves and the release still arrive when the mouse leaves the
            // window.
            m_pControl->SetCapture();
            return;
        }
    }
    m_pActiveColumn = HitTest(ptClick);
    m_mode = m_pActiveColumn ? Mode::Press : Mode::None;
    if (m_pActiveColumn) m_pControl->SetCapture();
}

void CXTPReportHeader::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_pControl || !m_pActiveColumn) return;
    if (m_mode == Mode::Resize) {
        CXTPReportColumn* c = m_pActiveColumn;
        // Measured from the press, not from the previous move, so stopping at the minimum width
        // builds up no drift. A start width of 100 with the mouse 40 pixels to the right gives
        // 140.
        int newWidth = std::max(c->GetMinWidth(), m_nStartWidth + point.x - m_ptStart.x);
        int delta = newWidth - c->GetWidth();
        if (delta == 0) return;
        if (m_bAutoColumnSizing) {
            // The shown widths become the asked ones; the auto-size columns to
            // the right give or take the difference so the edge follows the mouse.
            std::vector<CXTPReportColumn*> right;
            bool after = false;
            for (int i = 0; i < m_pColumns->GetCount(); ++i) {
                CXTPReportColumn* x = m_pColumns->GetAt(i);
                if (!x->IsVisible()) continue;
                // Freezing the shown widths as asked widths makes AdjustColumnsWidth hand back the
                // same widths while the total stays the same. Otherwise it would share out by the
                // old ratios and columns left of the edge would move too.
                x->m_nWidth = x->GetWidth();
                if (after && x->IsAutoSize()) right.push_back(x);
                if (x == c) after = true;
            }
            if (c->IsAutoSize() && !right.empty()) {
                int room = 0;
                for (auto* x : right) room += x->GetWidth() - x->GetMinWidth();
                // The column cannot grow by more than the columns to its right can shrink. A
                // negative delta passes this test and makes them wider instead.
                if (delta > room) delta = room;
                int rest = delta;
                for (size_t i = 0; i < right.size() && rest != 0; ++i) {
                    CXTPReportColumn* x = right[i];
                    // Each column gives an equal part of what is still open, limited by its slack.
                    // For a delta of 30 and two columns with slack 5 and 100, the first gives 5
                    // and the second 25.
                    int give = i + 1 == right.size() ? rest : rest / static_cast<int>(right.size() - i);
                    give = std::min(give, x->GetWidth() - x->GetMinWidth());
                    x->m_nWidth -= give;
                    rest -= give;
                }
                // What the right-hand columns did not absorb is withheld from this column too,
                // which keeps the sum of the widths unchanged.
                delta -= rest;
            }
            c->m_nWidth = c->GetWidth() + delta;
        } else {
            c->m_nWidth = newWidth;
        }
        m_pControl->InvalidateLayout();
        m_pControl->AdjustLayout();
        m_pControl->Invalidate(FALSE);
        return;
    }
    if (m_mode == Mode::Press) {
        // Movement below the threshold on both axes is treated as an unsteady click.
        if (std::abs(point.x - m_ptStart.x) < kDragStart && std::abs(point.y - m_ptStart.y) < kDragStart) return;
        // The mode stays Press when dragging is not allowed, so the release still counts as a
        // click however far the mouse went.
        if (!m_bAllowColumnReorder || !m_pActiveColumn->IsAllowDrag()) return;
        m_mode = Mode::Drag;
    }
    if (m_mode == Mode::Drag) {
        // A grouped column may also be dragged by its header, so the press point decides which of
        // the two was picked up. A drag from a group box sets no drop target here; OnLButtonUp
        // only checks whether it ended outside the area.
        bool fromGroupBy = m_pActiveColumn->IsGrouped() && m_pControl->GetGroupByRectangle().PtInRect(m_ptStart);
        m_bDropToGroupBy = m_pControl->IsGroupByVisible() && m_pControl->GetGroupByRectangle().PtInRect(point) &&
                           !fromGroupBy && m_pActiveColumn->IsGroupable();
        m_nDropIndex = (!fromGroupBy && m_pControl->GetHeaderRectangle().PtInRect(point)) ? CalcDropIndex(point) : -1;
        m_pControl->Invalidate(FALSE);
    }
}

void CXTPReportHeader::OnLButtonUp(UINT nFlags, CPoint ptClick) {
    if (!m_pControl) return;
    Mode mode = m_mode;
    CXTPReportColumn* c = m_pActiveColumn;
    // The mode, column and drop index are copied and reset before the capture is released, because
    // ReleaseCapture sends WM_CAPTURECHANGED at once and code run by it should find no action in
    // progress.
    m_mode = Mode::None;
    m_pActiveColumn = nullptr;
    int drop = m_nDropIndex;
    m_nDropIndex = -1;
    if (::GetCapture() == m_pControl->GetSafeHwnd()) ::ReleaseCapture();
    if (!c) return;
    bool inGroupBy = m_pControl->GetGroupByRectangle().PtInRect(m_ptStart);
    switch (mode) {
    case Mode::Resize:
        // The width was already applied during the moves; the release only reports it.
        m_pControl->OnColumnsChanged(xtpReportColumnWidthChanged, c);
        break;
    case Mode::Press:
        if (inGroupBy) {
            // A click on a group box flips the group's direction.
            c->SetSortIncreasing(!c->IsSortedIncreasing());
            if (!m_pControl->IsVirtualMode()) m_pControl->Populate();
            m_pControl->SendMessageToParent(nullptr, nullptr, c, XTP_NM_REPORT_SORTORDERCHANGED, &ptClick);
        } else if (m_bAllowColumnSort && c->IsSortable()) {
            OnColumnClick(c, (nFlags & MK_SHIFT) != 0);
        }
        break;
    case Mode::Drag:
        if (inGroupBy && c->IsGrouped()) {
            // Dropping a group box outside the group-by area ungroups the column; dropping it back
            // inside changes nothing.
            if (!m_pControl->GetGroupByRectangle().PtInRect(ptClick)) {
                m_pColumns->GetGroupsOrder()->Remove(c);
                m_pControl->OnColumnsChanged(xtpReportColumnRemovedFromGroupby, c);
            }
        } else if (m_bDropToGroupBy) {
            m_pColumns->GetGroupsOrder()->Add(c);
            m_pControl->OnColumnsChanged(xtpReportColumnAddedToGroupby, c);
        } else if (drop >= 0) {
            MoveColumn(c, drop);
        }
        m_bDropToGroupBy = FALSE;
        m_pControl->Invalidate(FALSE);
        break;
    case Mode::None:
        break;
    }
}

void CXTPReportHeader::MoveColumn(CXTPReportColumn* pColumn, int nDropIndex) {
    int from = m_pColumns->IndexOf(pColumn);
    if (from < 0) return;
    // Taking the column out shifts those behind it one place to the left. From 1, a drop at 4
    // becomes 3, while drops at 1 and 2 both leave the column where it is.
    int to = nDropIndex > from ? nDropIndex - 1 : nDropIndex;
    if (to == from) return;
    m_pColumns->ChangeColumnOrder(to, from);
    m_pControl->OnColumnsChanged(xtpReportColumnChangeOrder, pColumn);
}

// A plain click makes the column the only sort key, or flips its direction if it already is. With
// Shift the other keys stay: a column already in the order flips and keeps its place, a new one is
// added.
void CXTPReportHeader::OnColumnClick(CXTPReportColumn* pColumn, BOOL bShift) {
    CXTPReportColumnOrder* order = m_pColumns->GetSortOrder();
    if (bShift && order->IndexOf(pColumn) >= 0) {
        pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
    } else if (bShift) {
        order->Add(pColumn, TRUE);
    } else if (order->GetCount() == 1 && order->GetAt(0) == pColumn) {
        pColumn->SetSortIncreasing(!pColumn->IsSortedIncreasing());
    } else {
        order->Clear();
        order->Add(pColumn, TRUE);
    }
    if (m_pControl->IsVirtualMode())
        m_pControl->RedrawControl();
    else
        m_pControl->Populate();
    // Reports where the button went down, unlike a click on a group box, which reports where it
    // was released.
    CPoint pt = m_ptStart;
    m_pControl->SendMessageToParent(nullptr, nullptr, pColumn, XTP_NM_REPORT_SORTORDERCHANGED, &pt);
}

void CXTPReportHeader::OnContextMenu(CPoint ptClick) {
    if (!m_pControl) return;
    CXTPReportColumn* c = HitTest(ptClick);
    // The parent is told even when no column was hit; the column is then null.
    m_pControl->SendMessageToParent(nullptr, nullptr, c, XTP_NM_REPORT_HEADER_RCLICK, &ptClick);
}

// Drops the action without carrying it out or notifying anyone. Widths already changed by a resize
// stay, and the mouse capture is not released here.
void CXTPReportHeader::CancelMouseMode() {
    m_mode = Mode::None;
    m_pActiveColumn = nullptr;
    m_nDropIndex = -1;
    m_bDropToGroupBy = FALSE;
}
